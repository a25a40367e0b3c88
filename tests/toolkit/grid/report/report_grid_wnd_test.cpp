// The report grid in a real window: the regroup table, the column registry,
// validation and its messages (through the message box's modal steps), the
// kept-visible rules, regrouping with the focus, the maximum group count,
// preview mode, the header-click and right-click paths, the initial style
// words, the column and row operations and the column header's painting
// (pixels through WM_PRINT into a 24-bit DIB; a recording paint manager).
#include <gtest/gtest.h>

#include "tests/support/modal_steps.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/page_keys_check.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/report/report_grid_wnd.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

typedef CExtReportGridItem Item;
typedef CTypedPtrArray<CPtrArray, CExtReportGridItem*> item_array_t;

// Glyphs and sort arrows asked for; no theme painting of the report parts.
class CReportRecordingTheme : public CExtPaintManager
{
public:
    std::vector<int> m_glyphs;
    int m_nSortArrowCalls = 0;
    void PaintGlyph(CDC* pDC, int x, int y, const GlyphImage& glyph, const COLORREF* pColorValues) override
    {
        for (int i = 0; i < kGlyphTableSize; ++i)
            if (g_pGlyphTable[i] == &glyph)
                m_glyphs.push_back(i);
        CExtPaintManager::PaintGlyph(pDC, x, y, glyph, pColorValues);
    }
    bool PaintHeaderSortArrow(CDC&, const RECT&, bool, CObject*, LPARAM) override
    {
        ++m_nSortArrowCalls;
        return false;
    }
};

class CTestReportGrid : public CExtReportGridWnd
{
public:
    bool CreateIn(HWND hParent)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 400, 300), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS, WS_CHILD | WS_VISIBLE);
    }
    CExtPaintManager* GetPaintManager() override { return &m_theme; }
    void OnCategoryAdded(LPCTSTR pszCategory) override { m_events.push_back(std::string("+") + pszCategory); }
    void OnCategoryRemoved(LPCTSTR pszCategory) override { m_events.push_back(std::string("-") + pszCategory); }
    bool TrackContextMenu(CWnd*, CExtReportGridColumn* pColumn, CPoint, const RECT*, const RECT*, UINT) override
    {
        m_menus.push_back(pColumn);
        return true;
    }
    void OnItemInserted(CExtReportGridItem* pItem) override { m_inserted.push_back(pItem); }
    // WM_APP + 1, posted to be dispatched inside a header drag, records
    // where the drag image shows on the screen.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 1)
        {
            m_rcDragImage.SetRectEmpty();
            if (::IsWindowVisible(m_wndDragImage.GetSafeHwnd()))
                ::GetWindowRect(m_wndDragImage.GetSafeHwnd(), &m_rcDragImage);
            return 0;
        }
        return CExtReportGridWnd::WindowProc(message, wParam, lParam);
    }
    // The edit marker, posted before an edit is asked for, reaches this hook
    // only from inside an editing loop: it records the editor and hides it,
    // which ends the loop.
    bool HookEditLoopMessage(int, int, int, int, int, int, const RECT&, const RECT&, const RECT&, CExtGridCell*,
                             HWND hWndEditor, const MSG& msg, bool&) override
    {
        if (msg.message != kEditMarker)
            return false;
        m_bEditorShown = ::IsWindowVisible(hWndEditor) != FALSE;
        ::ShowWindow(hWndEditor, SW_HIDE);
        return true;
    }
    static constexpr UINT kEditMarker = WM_APP + 2;
    bool m_bEditorShown = false;
    CRect m_rcDragImage;
    CReportRecordingTheme m_theme;
    std::vector<std::string> m_events;
    std::vector<CExtReportGridColumn*> m_menus;
    std::vector<CExtReportGridItem*> m_inserted;
};

std::string Text(const CExtGridCell* pCell)
{
    if (pCell == nullptr)
        return "-";
    CString str;
    pCell->GetText(str);
    return std::string(str);
}

// Columns Name, City, Kind (category ""); rows named with a city and a kind
// each.
class ReportGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        m_pName = m_grid.AddColumn("Name", nullptr, true, false);
        m_pCity = m_grid.AddColumn("City", nullptr, true, false);
        m_pKind = m_grid.AddColumn("Kind", nullptr, true, false);
        ASSERT_NE(nullptr, m_pName);
        ASSERT_NE(nullptr, m_pCity);
        ASSERT_NE(nullptr, m_pKind);
    }
    void TearDown() override { m_grid.DestroyWindow(); }
    // Rows "name city kind" separated by ';'.
    void AddRows(const char* pszRows)
    {
        std::vector<std::vector<std::string>> rows;
        std::string all(pszRows), row;
        size_t nStart = 0;
        while (nStart <= all.size())
        {
            const size_t nEnd = all.find(';', nStart);
            row = all.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
            std::vector<std::string> fields;
            size_t f = 0;
            while (f <= row.size())
            {
                const size_t g = row.find(' ', f);
                fields.push_back(row.substr(f, g == std::string::npos ? std::string::npos : g - f));
                if (g == std::string::npos)
                    break;
                f = g + 1;
            }
            rows.push_back(fields);
            if (nEnd == std::string::npos)
                break;
            nStart = nEnd + 1;
        }
        item_array_t items;
        items.SetSize(static_cast<INT_PTR>(rows.size()));
        ASSERT_TRUE(m_grid.InsertItems(items, false, false));
        CExtReportGridColumn* columns[3] = {m_pName, m_pCity, m_pKind};
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size() && c < 3; ++c)
            {
                CExtGridCellString cell;
                cell.SetText(rows[r][c].c_str());
                ASSERT_TRUE(m_grid.SetItemCell(columns[c], items[static_cast<INT_PTR>(r)], &cell));
            }
    }
    Item* FindItem(const char* pszName)
    {
        CExtReportGridDataProvider& provider = m_grid.GetReportProvider();
        for (ULONG i = 0; i < provider.GetPreorderNodeCount(); ++i)
        {
            Item* pItem = m_grid.ItemFromNode(provider.GetPreorderNodeAt(i));
            if (pItem->GetChildCount() == 0 &&
                Text(m_grid.GetItemCell(m_pName, pItem, nullptr, false, false)) == pszName)
                return pItem;
        }
        return nullptr;
    }
    // The first data row under a node.
    Item* FirstLeaf(CExtTreeGridCellNode* pNode)
    {
        while (pNode != nullptr && pNode->GetChildCount() > 0)
            pNode = pNode->GetChildAt(0);
        return m_grid.ItemFromNode(pNode);
    }
    // The displayed rows: a group row as [value] (its column's value in its
    // first data row), a data row by its name.
    std::string Rows()
    {
        std::string rows;
        for (int r = 0; r < m_grid.GetInnerRowCount(); ++r)
            rows += (r == 0 ? "" : " ") + RowText(m_grid.GetNodeAtRow(r));
        return rows;
    }
    std::string RowText(CExtTreeGridCellNode* pNode)
    {
        if (pNode->GetChildCount() == 0)
            return Text(m_grid.GetItemCell(m_pName, m_grid.ItemFromNode(pNode), nullptr, false, false));
        CExtReportGridColumn* pColumn = m_grid.GetSortOrder()->GetAt(static_cast<INT>(pNode->GetLevel()) - 1);
        return "[" + Text(m_grid.GetItemCell(pColumn, FirstLeaf(pNode), nullptr, false, false)) + "]";
    }
    bool GroupBy(std::initializer_list<CExtReportGridColumn*> groups,
                 std::initializer_list<CExtReportGridColumn*> sorts = {}, bool bMessages = false)
    {
        CExtReportGridSortOrder order;
        for (CExtReportGridColumn* pColumn : groups)
            order.Insert(pColumn, -1, true);
        for (CExtReportGridColumn* pColumn : sorts)
            order.Insert(pColumn, -1, true);
        order.SetGroupCount(static_cast<INT>(groups.size()));
        return m_grid.SetSortOrder(order, bMessages, false);
    }
    void PumpPosted()
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    void Print(test_support::PixelCapture& capture)
    {
        capture.CapturePrinted(m_grid.GetSafeHwnd(), PRF_CLIENT | PRF_ERASEBKGND);
    }

    test_support::TestWindow m_parent;
    CTestReportGrid m_grid;
    CExtReportGridColumn* m_pName = nullptr;
    CExtReportGridColumn* m_pCity = nullptr;
    CExtReportGridColumn* m_pKind = nullptr;
};

// ---- regrouping --------------------------------------------------------------------------

TEST_F(ReportGridTest, RegroupTable)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("c1 Rio x;a1 Lima y;b1 Rio x;a2 Lima x");
    EXPECT_EQ("c1 a1 b1 a2", Rows());
    m_grid.m_inserted.clear();

    // Grouped by city: two groups (Lima 2, Rio 2), expanded; the group rows
    // told to the grid.
    ASSERT_TRUE(GroupBy({m_pCity}, {m_pName}));
    EXPECT_EQ("[Lima] a1 a2 [Rio] b1 c1", Rows());
    CExtTreeGridCellNode* pRoot = m_grid.GetRootNode();
    ASSERT_EQ(2u, pRoot->GetChildCount());
    EXPECT_EQ(2u, pRoot->GetChildAt(0)->GetChildCount());
    EXPECT_EQ(1, m_grid.GetExpandButtonState(pRoot->GetChildAt(0)));
    EXPECT_EQ(2u, m_grid.m_inserted.size());
    EXPECT_EQ(m_grid.ItemFromNode(pRoot->GetChildAt(0)), m_grid.m_inserted[0]);
    EXPECT_EQ(&m_grid, m_grid.m_inserted[0]->GetOwnerGrid());

    // The header marks: in the order, descending ones marked so.
    CExtReportGridSortOrder order(*m_grid.GetSortOrder());
    order.SetAt(m_pName, 1, false);
    ASSERT_TRUE(m_grid.SetSortOrder(order, false, false));
    EXPECT_EQ("[Lima] a2 a1 [Rio] c1 b1", Rows());
    EXPECT_EQ(0x100000u, m_pCity->GetStyle() & 0x300000);
    EXPECT_EQ(0x300000u, m_pName->GetStyle() & 0x300000);
    EXPECT_EQ(0u, m_pKind->GetStyle() & 0x300000);

    // Two levels: a, a, b under each city gives 2 + 1.
    ASSERT_TRUE(GroupBy({m_pCity, m_pKind}, {m_pName}));
    EXPECT_EQ("[Lima] [x] a2 [y] a1 [Rio] [x] b1 c1", Rows());
    ASSERT_TRUE(GroupBy({m_pKind}, {m_pName}));
    EXPECT_EQ("[x] a2 b1 c1 [y] a1", Rows());
    EXPECT_EQ(3u, pRoot->GetChildAt(0)->GetChildCount());
    EXPECT_EQ(1u, pRoot->GetChildAt(1)->GetChildCount());

    // One group of equal values holds every row.
    ASSERT_TRUE(GroupBy({m_pKind}, {m_pName}));
    // The empty order: no group rows, the data rows in storage order.
    ASSERT_TRUE(m_grid.SetSortOrder(CExtReportGridSortOrder(), false, false));
    EXPECT_EQ("a2 b1 c1 a1", Rows());
    EXPECT_EQ(4u, pRoot->GetChildCount());
    EXPECT_EQ(0u, m_pName->GetStyle() & 0x100000);
}

TEST_F(ReportGridTest, RegroupOfEqualValuesHiddenRowsAndEmptyGroups)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Rio x;c Rio y");
    ASSERT_TRUE(GroupBy({m_pCity}, {m_pName}));
    EXPECT_EQ("[Rio] a b c", Rows());
    ASSERT_EQ(1u, m_grid.GetRootNode()->GetChildCount());

    // A hidden data row stays hidden; a group all of whose rows are hidden
    // is hidden too.
    m_grid.SetNodeHidden(FindItem("b"), true, false);
    m_grid.SetNodeHidden(FindItem("c"), true, false);
    ASSERT_TRUE(GroupBy({m_pKind}, {m_pName}));
    EXPECT_EQ("[x] a", Rows());
    EXPECT_TRUE(FindItem("b")->IsHidden());
    EXPECT_TRUE(FindItem("c")->IsHidden());
    CExtTreeGridCellNode* pGroupY = FindItem("c")->GetParentNode();
    EXPECT_NE(m_grid.GetRootNode(), pGroupY);
    EXPECT_TRUE(pGroupY->IsHidden());
    EXPECT_EQ(2u, m_grid.GetRootNode()->GetChildCount());

    // An equal order does not regroup: a collapsed group stays collapsed.
    m_grid.SetNodeHidden(FindItem("b"), false, false);
    CExtTreeGridCellNode* pGroupX = FindItem("a")->GetParentNode();
    m_grid.ExpandNode(pGroupX, 1, false);
    CExtReportGridDataProvider& provider = m_grid.GetReportProvider();
    CExtReportGridSortOrder same(*provider.GetSortOrder());
    EXPECT_TRUE(provider.SetSortOrder(same, true, nullptr));
    EXPECT_EQ(2, m_grid.GetExpandButtonState(pGroupX));
}

TEST_F(ReportGridTest, RegroupFailsForAColumnTheProviderDoesNotHoldAfterMarksAndFlattening)
{
    AddRows("a Rio x;b Lima x");
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    ASSERT_TRUE(GroupBy({m_pCity}, {}));
    EXPECT_EQ("[Lima] b [Rio] a", Rows());
    CExtReportGridColumn stranger;
    CExtReportGridDataProvider& provider = m_grid.GetReportProvider();
    CExtReportGridSortOrder* pLive = provider.GetSortOrder();
    ASSERT_TRUE(pLive->Insert(m_pName, -1, false));
    ASSERT_TRUE(pLive->Insert(&stranger, -1, true));
    EXPECT_FALSE(provider.Regroup(&m_grid));
    // The marks are written and the group rows are gone.
    EXPECT_EQ(0x300000u, m_pName->GetStyle() & 0x300000);
    EXPECT_EQ(2u, m_grid.GetRootNode()->GetChildCount());
    EXPECT_EQ(0u, m_grid.GetRootNode()->GetChildAt(0)->GetChildCount());
    pLive->Remove(2, 1);
}

// ---- the registry ----------------------------------------------------------------------

TEST_F(ReportGridTest, RegistryInactiveColumnsRenamingAndLookups)
{
    CExtReportGridDataProvider& provider = m_grid.GetReportProvider();
    EXPECT_EQ(1u, provider.GetReservedColumnCount());
    EXPECT_EQ(3u, provider.GetActiveColumnCount());
    // A column added inactive goes to storage column 1.
    CExtReportGridColumn* pHidden = m_grid.AddColumn("Hidden", "More", false, false);
    ASSERT_NE(nullptr, pHidden);
    EXPECT_EQ(3u, provider.GetActiveColumnCount());
    EXPECT_EQ(1u, provider.GetInactiveColumnCount());
    EXPECT_EQ(1, provider.StorageColumnOf(pHidden));
    EXPECT_EQ(pHidden, provider.GetInactiveColumn(0));
    EXPECT_FALSE(pHidden->IsActive());
    EXPECT_EQ(4, m_grid.GetColumnCount(true, true));
    EXPECT_EQ(1, m_grid.GetColumnCount(false, true));
    // Columns added after an inactive one, active and inactive.
    CExtReportGridColumn* pAfterActive = m_grid.AddColumn("AfterActive", "More", true, false);
    ASSERT_NE(nullptr, pAfterActive);
    CExtReportGridColumn* pAfterInactive = m_grid.AddColumn("AfterInactive", "More", false, false);
    ASSERT_NE(nullptr, pAfterInactive);
    EXPECT_EQ(4u, provider.GetActiveColumnCount());
    EXPECT_EQ(2u, provider.GetInactiveColumnCount());
    EXPECT_EQ(pAfterActive, m_grid.FindColumn("AfterActive", "More"));
    EXPECT_EQ(pHidden, m_grid.FindColumn("Hidden", "More"));
    EXPECT_TRUE(m_grid.RemoveColumn(pAfterActive));
    EXPECT_TRUE(m_grid.RemoveColumn(pAfterInactive));
    EXPECT_EQ(3u, provider.GetActiveColumnCount());
    EXPECT_EQ(1u, provider.GetInactiveColumnCount());

    // Activating an active column at its own index changes nothing.
    EXPECT_TRUE(m_grid.ActivateColumn("City", nullptr, true, 1, false));
    EXPECT_EQ(m_pCity, provider.GetActiveColumn(1));
    // Moving one: City to the end.
    EXPECT_TRUE(m_grid.ActivateColumn("City", "", true, -1, false));
    EXPECT_EQ(m_pKind, provider.GetActiveColumn(1));
    EXPECT_EQ(m_pCity, provider.GetActiveColumn(2));

    // Renaming across categories: the category hooks in order.
    m_grid.m_events.clear();
    pHidden->SetCategory("Extra");
    EXPECT_EQ((std::vector<std::string>{"-More", "+Extra"}), m_grid.m_events);
    EXPECT_EQ(pHidden, m_grid.FindColumn("Hidden", "Extra"));
    EXPECT_EQ(nullptr, m_grid.FindColumn("Hidden", "More"));
    m_pCity->SetCategory("Extra");
    EXPECT_EQ((std::vector<std::string>{"-More", "+Extra"}), m_grid.m_events);
    m_pCity->SetName("Town");
    EXPECT_EQ(m_pCity, m_grid.FindColumn("Town", "Extra"));
    EXPECT_EQ(nullptr, m_grid.FindColumn("City", "Extra"));
    // Back to the empty category: the registry follows the column.
    m_pCity->SetCategory(nullptr);
    EXPECT_EQ(m_pCity, m_grid.FindColumn("Town", nullptr));
    EXPECT_EQ(nullptr, m_grid.FindColumn("Town", "Extra"));

    // Two equal names in two categories; lookups are case-sensitive and a
    // null category is "".
    CExtReportGridColumn* pOther = m_grid.AddColumn("Name", "Extra", true, false);
    ASSERT_NE(nullptr, pOther);
    EXPECT_EQ(m_pName, m_grid.FindColumn("Name", nullptr));
    EXPECT_EQ(m_pName, m_grid.FindColumn("Name", ""));
    EXPECT_EQ(pOther, m_grid.FindColumn("Name", "Extra"));
    EXPECT_EQ(nullptr, m_grid.FindColumn("name", nullptr));
    EXPECT_FALSE(m_grid.RenameColumn("", nullptr, "X", nullptr, false));

    // The enumeration by category and kind.
    CTypedPtrArray<CPtrArray, CExtReportGridColumn*> columns;
    m_grid.CollectColumns("Extra", columns, true, true);
    EXPECT_EQ(2, columns.GetSize());

    m_grid.CollectColumns(nullptr, columns, false, true);
    ASSERT_EQ(1, columns.GetSize());
    EXPECT_EQ(pHidden, columns[0]);
    m_grid.CollectColumns(nullptr, columns, false, false);
    EXPECT_EQ(0, columns.GetSize());

    // Removing the last column of a category removes the category.
    m_grid.m_events.clear();
    EXPECT_EQ(2, m_grid.RemoveColumns("Name", "Extra", false) + m_grid.RemoveColumns("Hidden", "Extra", false));
    EXPECT_EQ((std::vector<std::string>{"-Extra"}), m_grid.m_events);
    EXPECT_EQ(0u, provider.GetInactiveColumnCount());
    EXPECT_EQ(3u, provider.GetActiveColumnCount());

    // Renamed through the grid: the column's own name and category follow.
    m_grid.m_events.clear();
    EXPECT_TRUE(m_grid.RenameColumn("Kind", nullptr, "Sort", "Other", false));
    EXPECT_EQ(m_pKind, m_grid.FindColumn("Sort", "Other"));
    EXPECT_EQ(CString("Sort"), m_pKind->GetName());
    EXPECT_EQ(CString("Other"), m_pKind->GetCategory());
    EXPECT_EQ((std::vector<std::string>{"+Other"}), m_grid.m_events);
}

TEST_F(ReportGridTest, RemovingAGroupingColumnLowersTheGroupCount)
{
    AddRows("a Rio x;b Lima y");
    ASSERT_TRUE(GroupBy({m_pCity, m_pKind}, {m_pName}));
    EXPECT_EQ(2, m_grid.GetSortOrder()->GetGroupCount());
    ASSERT_TRUE(m_grid.RemoveColumn(m_pCity, true));
    EXPECT_EQ(1, m_grid.GetSortOrder()->GetGroupCount());
    EXPECT_EQ(2, m_grid.GetSortOrder()->GetCount());
    EXPECT_EQ("[x] a [y] b", Rows());
    // Removed without a regroup: the group rows stay, the order has none,
    // and every data row still reaches its own cells.
    ASSERT_TRUE(m_grid.RemoveColumn(m_pKind, false));
    EXPECT_EQ(0, m_grid.GetSortOrder()->GetGroupCount());
    EXPECT_EQ(2u, m_grid.GetRootNode()->GetChildCount());
    CExtTreeGridCellNode* pRoot = m_grid.GetRootNode();
    EXPECT_EQ("a", Text(m_grid.GetItemCell(m_pName, FirstLeaf(pRoot->GetChildAt(0)), nullptr, false, false)));
    EXPECT_EQ("b", Text(m_grid.GetItemCell(m_pName, FirstLeaf(pRoot->GetChildAt(1)), nullptr, false, false)));
    CExtReportGridColumn stranger;
    EXPECT_FALSE(m_grid.RemoveColumn(&stranger, false));
}

// ---- the window ---------------------------------------------------------------------------

TEST_F(ReportGridTest, InitializationSetsTheStyleWordsOuterItemsAndScrollBars)
{
    EXPECT_TRUE(m_grid.IsInitialized());
    EXPECT_EQ(0x27042808u, m_grid.GetItemWndStyle() & 0x27042808u);
    EXPECT_EQ(0x820F0082u, m_grid.GetItemWndStyleEx() & 0x820F0082u);
    EXPECT_EQ(0x01800080u, m_grid.GetBehaviourWord());
    EXPECT_EQ(0x003054D2u, m_grid.GetSecondStyle() & 0x003054D2u);
    EXPECT_EQ(1, m_grid.GetLeftOuterColumnCount());
    EXPECT_EQ(1, m_grid.GetRightOuterColumnCount());
    EXPECT_EQ(0, m_grid.GetOuterColumnWidth(true, 0));
    EXPECT_EQ(0, m_grid.GetOuterColumnWidth(false, 0));
    EXPECT_EQ(1, m_grid.GetTopOuterRowCount());
    EXPECT_EQ(m_grid.GetDefaultRowHeight() + 3, m_grid.GetOuterRowHeight(true, 0));
    CScrollBar* pV = m_grid.GetScrollBarCtrl(SB_VERT);
    CScrollBar* pH = m_grid.GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(nullptr, pV);
    ASSERT_NE(nullptr, pH);
    EXPECT_EQ(1, pV->GetDlgCtrlID());
    EXPECT_EQ(2, pH->GetDlgCtrlID());
    // Child scroll bars, vertical and horizontal (they hide while not
    // needed).
    EXPECT_EQ(0x40000005u, pV->GetStyle() & 0x4000000Fu);
    EXPECT_EQ(0x40000004u, pH->GetStyle() & 0x4000000Fu);
    EXPECT_EQ(30u, m_grid.GetReportStyle());
    EXPECT_EQ(32767, m_grid.GetMaxGroupCount());
    // The companion windows are made hidden; the command profile name
    // carries the window's address.
    ASSERT_NE(nullptr, m_grid.GetGroupArea());
    EXPECT_EQ(7001, m_grid.GetGroupArea()->GetDlgCtrlID());
    EXPECT_FALSE(m_grid.IsGroupAreaVisible());
    CString strProfile;
    strProfile.Format("Talvex-Report-Grid-%p", static_cast<void*>(static_cast<CExtReportGridWnd*>(&m_grid)));
    EXPECT_EQ(strProfile, m_grid.GetCommandProfileName());
    // The header image of the Office look, shared.
    EXPECT_EQ(CSize(8, 22), CExtReportGridWnd::GetHeaderBitmap().GetSize());
    EXPECT_EQ(&CExtReportGridWnd::GetHeaderBitmap(), &m_grid.GetHeaderImage());
}

TEST_F(ReportGridTest, ValidationRefusesAndTellsWhy)
{
    AddRows("a Rio x;b Lima y");
    m_grid.SetMaxGroupCount(1, false);
    // One group more than the maximum: refused with text 30509.
    std::string strMessage;
    UINT nStyle = 0;
    const bool bApplied = test_support::ModalSteps::RunAround(
        [&] {
            return GroupBy({m_pCity, m_pKind}, {}, true);
        },
        {[&](HWND hWnd) {
            CExtMsgBox* pBox = static_cast<CExtMsgBox*>(CWnd::FromHandlePermanent(hWnd));
            strMessage = std::string(pBox->GetMsgText());
            nStyle = pBox->GetMsgBoxStyle();
            ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
        }});
    EXPECT_FALSE(bApplied);
    EXPECT_EQ("You cannot group items by more than 1 fields.", strMessage);
    EXPECT_EQ(UINT(MB_ICONINFORMATION), nStyle & MB_ICONMASK);
    EXPECT_EQ(0, m_grid.GetSortOrder()->GetCount());
    // As many groups as the maximum: accepted.
    EXPECT_TRUE(GroupBy({m_pCity}, {}, true));

    // A column that may not group, named in the message.
    m_pKind->SetGroupable(false);
    strMessage.clear();
    EXPECT_FALSE(test_support::ModalSteps::RunAround(
        [&] { return GroupBy({m_pKind}, {}, true); }, {[&](HWND hWnd) {
            strMessage = std::string(static_cast<CExtMsgBox*>(CWnd::FromHandlePermanent(hWnd))->GetMsgText());
            ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
        }}));
    EXPECT_EQ("You cannot group items by the \"Kind\" column.", strMessage);
    // Without messages nothing is shown; a column of another grid or twice
    // in the order is refused as well.
    EXPECT_FALSE(GroupBy({m_pKind}, {}, false));
    CExtReportGridSortOrder twice;
    twice.Insert(m_pName);
    CExtReportGridColumn stranger;
    twice.Insert(&stranger);
    EXPECT_FALSE(m_grid.ValidateSortOrder(twice, false));
}

TEST_F(ReportGridTest, GroupedColumnsLeaveTheHeaderUnlessKeptVisible)
{
    AddRows("a Rio x;b Lima y");
    CExtReportGridDataProvider& provider = m_grid.GetReportProvider();
    // Report style 0x40 off: grouping by City hides it.
    ASSERT_TRUE(GroupBy({m_pCity}, {}));
    EXPECT_FALSE(m_pCity->IsActive());
    EXPECT_EQ(2u, provider.GetActiveColumnCount());
    // The cell style bit 0x2000 keeps Kind.
    m_pKind->ModifyStyleEx(0x2000, 0);
    EXPECT_TRUE(m_grid.IsGroupedColumnKeptVisible("Kind", nullptr));
    ASSERT_TRUE(GroupBy({m_pCity, m_pKind}, {}));
    EXPECT_TRUE(m_pKind->IsActive());
    m_pKind->ModifyStyleEx(0, 0x2000);
    // The only active column stays unless style 0x80 lets it go.
    m_grid.ActivateColumn("Kind", nullptr, false, -1, false);
    EXPECT_EQ(1u, provider.GetActiveColumnCount());
    EXPECT_TRUE(m_grid.IsGroupedColumnKeptVisible("Name", nullptr));
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_HIDE_LAST_COLUMN, 0, false);
    EXPECT_FALSE(m_grid.IsGroupedColumnKeptVisible("Name", nullptr));
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    EXPECT_TRUE(m_grid.IsGroupedColumnKeptVisible("Name", nullptr));
    EXPECT_TRUE(m_grid.IsGroupedColumnKeptVisible("Nobody", nullptr));
    m_grid.ModifyReportStyle(0, CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, false);
    EXPECT_FALSE(m_grid.IsGroupedColumnKeptVisible("Nobody", nullptr));
}

// ---- the tree grid's queries ----------------------------------------------------------------

// Without groups the rows are a plain list (no band at the root, even for
// an item with an indent of its own); with groups the top group rows keep
// the root's band with their buttons, the data rows hang below them.
TEST_F(ReportGridTest, TheRootBandComesWithTheGroups)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y;c Rio y");
    FindItem("a")->SetIndent(16);
    auto fnCellOffset = [&](int nRow) {
        CRect rcItem, rcCell;
        EXPECT_TRUE(m_grid.GetCellRect(0, nRow, 0, 0, &rcItem, &rcCell));
        return rcCell.left - rcItem.left;
    };
    EXPECT_EQ(0, fnCellOffset(0)) << "a, no groups";
    ASSERT_TRUE(GroupBy({m_pCity}));
    ASSERT_EQ("[Lima] b [Rio] a c", Rows());
    EXPECT_EQ(19, fnCellOffset(1)) << "b under its group";
    EXPECT_EQ(19 + 16, fnCellOffset(3)) << "a under its group, its own indent";
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(0, 0, 0, 0, &rcItem, &rcCell));
    CExtGridHitTestInfo hit(CPoint(rcItem.left + 9, rcCell.CenterPoint().y));
    m_grid.HitTest(hit);
    EXPECT_NE(0u, hit.m_dwAreaFlags & CExtTreeGridWnd::HT_TREE_BUTTON) << "the group row's button";
}

// With single-cell focus, Left on a data row below a group stays in its
// cells; a group row climbs and collapses as in the tree. With whole-row
// focus every row climbs.
TEST_F(ReportGridTest, OutlineKeysByFocusModeAndRowKind)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y;c Rio y");
    ASSERT_TRUE(GroupBy({m_pCity, m_pKind}));
    ASSERT_EQ("[Lima] [y] b [Rio] [x] a [y] c", Rows());
    struct
    {
        DWORD dwFocusUnit;
        int nFocusRow;
        UINT nKey;
        const char* pszRows;
        int nFocusedRow;
    } steps[] = {
        {GBS_FOCUS_UNIT_CELLS, 2, VK_LEFT, "[Lima] [y] b [Rio] [x] a [y] c", 2},
        {GBS_FOCUS_UNIT_ROWS, 2, VK_LEFT, "[Lima] [y] b [Rio] [x] a [y] c", 1},
        {GBS_FOCUS_UNIT_CELLS, 1, VK_LEFT, "[Lima] [y] [Rio] [x] a [y] c", 1},
        {GBS_FOCUS_UNIT_CELLS, 1, VK_RIGHT, "[Lima] [y] b [Rio] [x] a [y] c", 1},
        {GBS_FOCUS_UNIT_CELLS, 1, VK_SUBTRACT, "[Lima] [y] [Rio] [x] a [y] c", 1},
        {GBS_FOCUS_UNIT_CELLS, 1, VK_ADD, "[Lima] [y] b [Rio] [x] a [y] c", 1},
        {GBS_FOCUS_UNIT_CELLS, 1, VK_LEFT, "[Lima] [y] [Rio] [x] a [y] c", 1},
        {GBS_FOCUS_UNIT_CELLS, 1, VK_LEFT, "[Lima] [y] [Rio] [x] a [y] c", 0},
    };
    for (const auto& step : steps)
    {
        m_grid.ModifyItemWndStyle(step.dwFocusUnit, GBS_FOCUS_UNIT, false);
        ASSERT_TRUE(m_grid.FocusNode(m_grid.GetNodeAtRow(step.nFocusRow), 0, false) ||
                    m_grid.GetFocusCell() == CPoint(0, step.nFocusRow));
        m_grid.PostMessage(WM_KEYDOWN, step.nKey, 1);
        m_grid.PostMessage(WM_KEYUP, step.nKey, 0xC0000001);
        PumpPosted();
        EXPECT_EQ(step.pszRows, Rows()) << step.nFocusRow << " key " << step.nKey;
        EXPECT_EQ(CPoint(0, step.nFocusedRow), m_grid.GetFocusCell()) << step.nFocusRow << " key " << step.nKey;
    }
}

// Page Down from the top and Page Up from row 143 of 1,000 rows, five
// presses each, in both scroll modes, with a scroll area of twenty whole
// rows and of twenty and a half: each press takes the rows the user sees.
TEST_F(ReportGridTest, PageKeysMoveByThePageTheUserSees)
{
    CTypedPtrArray<CPtrArray, CExtReportGridItem*> arr;
    arr.SetSize(1000);
    ASSERT_TRUE(m_grid.InsertItems(arr, false, false));
    m_grid.UpdateScrollBars();
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(0, 0, 0, 0, &rcItem, &rcCell));
    const int nRowHeight = rcItem.Height();
    ASSERT_GT(nRowHeight, 0);
    m_parent.ShowAndPaint();
    for (int nMode : {CExtScrollItemWnd::SCROLL_MODE_ITEMS, CExtScrollItemWnd::SCROLL_MODE_PIXELS})
        for (int nExtra : {0, nRowHeight / 2})
            for (WORD vk : {WORD(VK_NEXT), WORD(VK_PRIOR)})
            {
                SCOPED_TRACE(std::string(nMode == CExtScrollItemWnd::SCROLL_MODE_PIXELS ? "pixels" : "items") +
                             " area of 20 rows and " + std::to_string(nExtra) + " px" +
                             (vk == VK_NEXT ? " Page Down" : " Page Up"));
                m_grid.SetScrollModeV(nMode, false);
                // The scroll area sized to twenty rows and nExtra pixels.
                for (int nTry = 0; nTry < 3; ++nTry)
                {
                    RECT rcArea;
                    m_grid.GetClientRectNoBars(rcArea);
                    const int nWant = 20 * nRowHeight + nExtra;
                    if (rcArea.bottom - rcArea.top == nWant)
                        break;
                    CRect rcWindow;
                    m_grid.GetWindowRect(&rcWindow);
                    m_grid.SetWindowPos(nullptr, 0, 0, rcWindow.Width(),
                                        rcWindow.Height() + nWant - (rcArea.bottom - rcArea.top),
                                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                    m_grid.RecalcScrollLayout();
                }
                ASSERT_EQ(20, grid_page_keys::WholeRowsOfArea(m_grid, nRowHeight));
                RECT rcArea;
                m_grid.GetClientRectNoBars(rcArea);
                ASSERT_EQ(nExtra, (rcArea.bottom - rcArea.top) % nRowHeight);
                m_grid.SetFocusCell(CPoint(0, vk == VK_NEXT ? 0 : 143), true, true, true, false);
                if (vk == VK_NEXT)
                    m_grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0));
                m_grid.SetFocus();
                test_support::Settle();
                const std::vector<int> vecRows = grid_page_keys::PressPagesAndCheck(m_grid, vk, 5, nRowHeight);
                if (vk == VK_NEXT)
                {
                    EXPECT_EQ(19, vecRows[0]);
                }
            }
}

// A header item's drag image hangs centred under the pointer, its bottom
// 4 pixels below it, wherever the item was taken.
TEST_F(ReportGridTest, HeaderDragImageHangsCentredUnderThePointer)
{
    AddRows("a Rio x;b Lima y");
    CRect rcItem, rcHeader;
    ASSERT_TRUE(m_grid.GetCellRect(1, 0, 0, -1, &rcItem, &rcHeader));
    const CPoint ptPress(rcHeader.left + 6, rcHeader.CenterPoint().y);
    CExtGridHitTestInfo hit(ptPress);
    m_grid.HitTest(hit, false, false, true);
    ASSERT_TRUE(hit.IsOuterHeaderItem());
    ASSERT_EQ(1, hit.m_nColNo);
    const CPoint ptMove(ptPress.x + 37, ptPress.y + 60);
    m_grid.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptMove.x, ptMove.y));
    m_grid.PostMessage(WM_APP + 1);
    m_grid.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    m_grid.DragHeaderItem(m_grid.GetCell(1, 0, 0, -1), hit, 1, 0);
    PumpPosted();
    CPoint ptScreen = ptMove;
    m_grid.ClientToScreen(&ptScreen);
    ASSERT_FALSE(m_grid.m_rcDragImage.IsRectEmpty());
    EXPECT_EQ(rcHeader.Width(), m_grid.m_rcDragImage.Width());
    EXPECT_EQ(ptScreen.x - rcHeader.Width() / 2, m_grid.m_rcDragImage.left);
    EXPECT_EQ(ptScreen.y + 4, m_grid.m_rcDragImage.bottom);
    EXPECT_EQ(nullptr, CExtGridWnd::GetDraggedHeaderCell());
    EXPECT_EQ(3, m_grid.GetColumnCount(true, false)) << "the cancelled drag changed nothing";
}

TEST_F(ReportGridTest, RegroupKeepsAFocusedDataRowButNotAGroupRow)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y;c Rio y");
    Item* pB = FindItem("b");
    ASSERT_TRUE(m_grid.FocusNode(pB, 2, false));
    ASSERT_TRUE(GroupBy({m_pCity}, {m_pName}));
    EXPECT_EQ("[Lima] b [Rio] a c", Rows());
    EXPECT_EQ(pB, m_grid.GetFocusedNode());
    EXPECT_EQ(CPoint(2, 1), m_grid.GetFocusCell());
    EXPECT_TRUE(m_grid.IsCellSelected(0, 1));
    // The grouped rows paint (as tree rows until the group painting).
    test_support::PixelCapture capture;
    Print(capture);
    EXPECT_FALSE(capture.Empty());
    // A focused group row is not kept.
    ASSERT_TRUE(m_grid.FocusNode(m_grid.GetNodeAtRow(2), 0, false));
    ASSERT_TRUE(GroupBy({m_pKind}, {m_pName}));
    EXPECT_EQ(nullptr, m_grid.GetFocusedNode());
}

// In-place editing opens only in data rows of the inner area: a group row
// and a text cell of an outer area (the left row header, given a width) are
// refused, even with the behaviour word opening every area.
TEST_F(ReportGridTest, InplaceEditingOpensOnlyInInnerDataRows)
{
    AddRows("a Rio x;b Lima y");
    ASSERT_TRUE(GroupBy({m_pCity}, {m_pName}));
    ASSERT_EQ("[Lima] b [Rio] a", Rows());
    m_grid.ModifyBehaviourWord(0x1F, 0, false);
    m_grid.SetOuterColumnWidth(true, 0, 40);
    CExtGridCell* pOuterCell = m_grid.GetCell(0, 1, -1, 0, RUNTIME_CLASS(CExtGridCellString));
    ASSERT_NE(nullptr, pOuterCell);
    pOuterCell->SetText("h");
    const struct
    {
        const char* pszName;
        int nColumn, nRow, nColumnType, nRowType;
        bool bEdited;
    } arrCases[] = {
        {"a data cell", 1, 1, 0, 0, true},
        {"a group row", 0, 0, 0, 0, false},
        {"an outer cell of a data row", 0, 1, -1, 0, false},
    };
    for (const auto& c : arrCases)
    {
        m_grid.m_bEditorShown = false;
        ::PostMessage(m_grid.m_hWnd, CTestReportGrid::kEditMarker, 0, 0);
        EXPECT_EQ(c.bEdited, m_grid.EditCell(c.nColumn, c.nRow, c.nColumnType, c.nRowType, false, nullptr))
            << c.pszName;
        EXPECT_EQ(c.bEdited, m_grid.m_bEditorShown) << c.pszName;
        MSG msg;
        while (
            ::PeekMessage(&msg, m_grid.m_hWnd, CTestReportGrid::kEditMarker, CTestReportGrid::kEditMarker, PM_REMOVE))
        {}
    }
    EXPECT_EQ(CPoint(-1, -1), m_grid.GetEditedCell());
}

TEST_F(ReportGridTest, MaxGroupCountBelowTheOrderTurnsGroupsIntoSortKeys)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y;c Rio y");
    ASSERT_TRUE(GroupBy({m_pCity, m_pKind, m_pName}, {}));
    EXPECT_EQ(3, m_grid.GetSortOrder()->GetGroupCount());
    EXPECT_EQ(1, m_grid.SetMaxGroupCount(1, true));
    EXPECT_EQ(3, m_grid.GetSortOrder()->GetCount());
    EXPECT_EQ(1, m_grid.GetSortOrder()->GetGroupCount());
    EXPECT_EQ("[Lima] b [Rio] a c", Rows());
    // Not below the count: nothing changes, the group count answers.
    EXPECT_EQ(1, m_grid.SetMaxGroupCount(5, true));
}

TEST_F(ReportGridTest, PreviewModeAndReportStyles)
{
    EXPECT_FALSE(m_grid.IsPreviewMode());
    m_grid.SetPreviewMode(true, true);
    EXPECT_TRUE(m_grid.IsPreviewMode());
    EXPECT_EQ(31u, m_grid.GetReportStyle());
    m_grid.SetPreviewMode(true, true);
    EXPECT_EQ(31u, m_grid.GetReportStyle());
    m_grid.SetPreviewMode(false, false);
    EXPECT_EQ(30u, m_grid.ModifyReportStyle(0x100, 0x2, false));
    EXPECT_EQ(0x11Cu, m_grid.GetReportStyle());
    EXPECT_EQ(0u, m_grid.ModifyReportStyleEx(5, 0, true));
    EXPECT_EQ(5u, m_grid.GetReportStyleEx());
}

TEST_F(ReportGridTest, HeaderClicksSortAndRegroup)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y;c Rio y");
    CExtGridHitTestInfo hit;
    const UINT kShift = MK_SHIFT, kCtrl = MK_CONTROL;
    struct Case
    {
        CExtReportGridColumn* pColumn;
        UINT nFlags;
        bool bReleased;
        const char* pszOrder; // after the click: name+/- per entry, '|' after the groups
    };
    auto describe = [&]() {
        std::string s;
        CExtReportGridSortOrder* pOrder = m_grid.GetSortOrder();
        for (INT i = 0; i < pOrder->GetCount(); ++i)
        {
            bool bAscending = true;
            CExtReportGridColumn* pColumn = pOrder->GetAt(i, &bAscending);
            if (i == pOrder->GetGroupCount() && i > 0)
                s += "|";
            s += std::string(pColumn->GetName()) + (bAscending ? "+" : "-");
        }
        return s;
    };
    const Case cases[] = {
        {m_pName, 0, true, "Name+"},           // a new column, alone, ascending
        {m_pName, 0, true, "Name-"},           // the only sort column flips
        {m_pKind, kShift, true, "Name-Kind+"}, // Shift appends ascending
        {m_pKind, kShift, true, "Name-Kind-"}, // Shift flips in place
        {m_pName, kCtrl, true, "Name-Kind-"},  // Ctrl does nothing
        {m_pName, 0, false, "Name-Kind-"},     // not released: nothing
        {m_pKind, 0, true, "Kind+"},           // plain: the others go
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(c.pColumn->OnHeaderSortClick(&m_grid, hit, 1, c.nFlags, c.bReleased, false));
        EXPECT_EQ(c.pszOrder, describe()) << c.pColumn->GetName() << " flags " << c.nFlags;
    }
    // With groups: a plain click keeps every grouping entry, drops the other
    // sort entries and appends the clicked column.
    ASSERT_TRUE(GroupBy({m_pCity}, {m_pKind}));
    EXPECT_TRUE(m_pName->OnHeaderSortClick(&m_grid, hit, 1, 0, true, false));
    EXPECT_EQ("City+|Name+", describe());
    EXPECT_EQ("[Lima] b [Rio] a c", Rows());
    // Already handled: false, nothing done.
    EXPECT_FALSE(m_pName->OnHeaderSortClick(&m_grid, hit, 1, 0, true, true));
    EXPECT_EQ("City+|Name+", describe());
    // The grid's header sort request by index.
    EXPECT_TRUE(m_grid.SortByIndex(0, false, false, false));
    EXPECT_EQ("City+|Name-", describe());
}

TEST_F(ReportGridTest, RightClickOnTheBlankHeaderReachesTheContextMenu)
{
    m_grid.ModifySecondStyle(0, CExtGridWnd::GSS_PROPORTIONAL_COLUMNS, true);
    m_grid.UpdateWindow();
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(2, 0, 0, -1, &rcItem, &rcCell));
    CPoint pt(std::min(static_cast<int>(rcCell.right) + 20, 390), rcCell.top + rcCell.Height() / 2);
    CExtGridHitTestInfo hit(pt);
    m_grid.HitTest(hit);
    ASSERT_EQ(0x101u, hit.m_dwAreaFlags);
    m_grid.ClientToScreen(&pt);
    test_support::MouseMoveTo(pt);
    test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
    test_support::Settle();
    PumpPosted();
    ASSERT_EQ(1u, m_grid.m_menus.size());
    EXPECT_EQ(nullptr, m_grid.m_menus[0]);
    // On a column header the column opens it with itself.
    CPoint ptColumn = rcCell.CenterPoint();
    m_grid.ClientToScreen(&ptColumn);
    test_support::MouseMoveTo(ptColumn);
    test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
    test_support::Settle();
    PumpPosted();
    ASSERT_EQ(2u, m_grid.m_menus.size());
    EXPECT_EQ(m_pKind, m_grid.m_menus[1]);
}

TEST_F(ReportGridTest, ALeftClickOnAHeaderSortsByItsColumn)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("b Rio x;a Lima y;c Rio y");
    m_grid.UpdateWindow();
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(0, 0, 0, -1, &rcItem, &rcCell));
    CPoint pt(rcCell.left + 4, rcCell.CenterPoint().y);
    m_grid.ClientToScreen(&pt);
    auto click = [&] {
        test_support::MouseMoveTo(pt);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        PumpPosted();
    };
    click();
    EXPECT_EQ("a b c", Rows());
    ASSERT_EQ(1, m_grid.GetSortOrder()->GetCount());
    EXPECT_TRUE(m_pName->IsSortAscending());
    // Again: the only sort column flips.
    click();
    EXPECT_EQ("c b a", Rows());
    EXPECT_FALSE(m_pName->IsSortAscending());
    EXPECT_EQ(0x300000u, m_pName->GetStyle() & 0x300000);
}

// A grid whose group area is a plain child window, made on the second
// request (the first creation fails).
class CCompanionReportGrid : public CTestReportGrid
{
public:
    CWnd* CreateGroupArea() override
    {
        if (++m_nAttempts < 2)
            return nullptr;
        CWnd* pWnd = new CWnd;
        pWnd->Create(nullptr, _T(""), WS_CHILD, CRect(0, 0, 0, 0), this, ID_GROUP_AREA);
        m_pOwned = pWnd;
        return pWnd;
    }
    ~CCompanionReportGrid() override { delete m_pOwned; }
    int m_nAttempts = 0;
    CWnd* m_pOwned = nullptr;
};

TEST(ReportGridCompanionTest, CompanionsAreMadeOnRequestAndShownWithoutActivation)
{
    test_support::TestWindow parent;
    CCompanionReportGrid grid;
    // Before the window exists nothing is made.
    EXPECT_EQ(nullptr, grid.GetGroupArea());
    EXPECT_EQ(0, grid.m_nAttempts);
    // The initialization asks once (it fails), the next request makes it.
    ASSERT_TRUE(grid.CreateIn(parent));
    EXPECT_EQ(1, grid.m_nAttempts);
    CWnd* pArea = grid.GetGroupArea();
    ASSERT_NE(nullptr, pArea);
    EXPECT_EQ(2, grid.m_nAttempts);
    EXPECT_EQ(pArea, grid.GetGroupArea());
    EXPECT_FALSE(grid.IsGroupAreaVisible());
    grid.ShowGroupArea(true);
    EXPECT_TRUE(grid.IsGroupAreaVisible());
    EXPECT_TRUE((pArea->GetStyle() & WS_VISIBLE) != 0);
    grid.ShowGroupArea(false);
    EXPECT_FALSE(grid.IsGroupAreaVisible());
    grid.DestroyWindow();
}

// ---- column and row operations -------------------------------------------------------

TEST_F(ReportGridTest, RemovingTheLastRowOfAGroupRemovesEmptyGroupsUpwards)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y;c Rio y");
    ASSERT_TRUE(GroupBy({m_pCity, m_pKind}, {m_pName}));
    EXPECT_EQ("[Lima] [y] b [Rio] [x] a [y] c", Rows());
    ASSERT_TRUE(m_grid.RemoveItem(FindItem("b"), true, true));
    EXPECT_EQ("[Rio] [x] a [y] c", Rows());
    ASSERT_TRUE(m_grid.RemoveItem(FindItem("a"), true, true));
    EXPECT_EQ("[Rio] [y] c", Rows());
    EXPECT_FALSE(m_grid.RemoveItem(m_grid.ItemFromNode(m_grid.GetRootNode()), true, true));
    EXPECT_FALSE(m_grid.RemoveItem(nullptr, true, true));
    EXPECT_EQ(3, m_grid.RemoveAllItems(true));
    EXPECT_EQ(0, m_grid.GetInnerRowCount());
}

TEST_F(ReportGridTest, TextAlignmentChangesTheHeaderAndExistingCellsOnly)
{
    AddRows("a Rio;b Lima");
    Item* pA = FindItem("a");
    Item* pB = FindItem("b");
    // b has no Kind cell yet.
    ASSERT_EQ(nullptr, m_grid.GetItemCell(m_pKind, pB, nullptr, false, false));
    CExtGridCellString cell;
    cell.SetText("x");
    ASSERT_TRUE(m_grid.SetItemCell(m_pKind, pA, &cell));
    m_grid.SetColumnTextAlignH(m_pKind, 3, true);
    EXPECT_EQ(3u, m_pKind->GetStyle() & 3);
    EXPECT_EQ(3u, m_grid.GetItemCell(m_pKind, pA, nullptr, false, false)->GetStyle() & 3);
    CExtGridCell* pLater = m_grid.GetItemCell(m_pKind, pB, RUNTIME_CLASS(CExtGridCellString));
    ASSERT_NE(nullptr, pLater);
    EXPECT_EQ(0u, pLater->GetStyle() & 3);
    // Values outside the mask are ignored; the other fields are separate.
    m_grid.ModifyColumnStyle(m_pKind, 0x4, 0x3, false, true);
    EXPECT_EQ(3u, m_pKind->GetStyle() & 3);
    m_grid.SetColumnTextAlignV(m_pKind, 0x20, true);
    EXPECT_EQ(0x20u, m_pKind->GetStyle() & 0x30);
    EXPECT_EQ(3, m_grid.ApplyStyleToColumnCells(m_pKind, nullptr, 0x1, 0x3, false) + 1);
}

TEST_F(ReportGridTest, ExtendSelectionToGroupsCollapsedAndExpanded)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y;c Rio y;d Sao x");
    ASSERT_TRUE(GroupBy({m_pCity}, {m_pName}));
    ASSERT_EQ("[Lima] b [Rio] a c [Sao] d", Rows());
    const int nColumns = m_grid.GetInnerColumnCount();
    // A collapsed group row stands alone.
    m_grid.ExpandNode(m_grid.GetNodeAtRow(0), 1, false);
    ASSERT_EQ("[Lima] [Rio] a c [Sao] d", Rows());
    m_grid.SelectRange(CRect(0, 0, nColumns - 1, 0), true, false, false);
    CExtReportGridItem* pNext = nullptr;
    ASSERT_TRUE(m_grid.ExtendSelectionToGroups(true, &pNext));
    EXPECT_TRUE(m_grid.IsCellSelected(0, 0));
    EXPECT_FALSE(m_grid.IsCellSelected(0, 1));
    EXPECT_EQ(m_grid.GetNodeAtRow(1), pNext);
    // An expanded one takes its displayed rows.
    m_grid.SelectRange(CRect(0, 1, nColumns - 1, 1), true, false, false);
    ASSERT_TRUE(m_grid.ExtendSelectionToGroups(true, &pNext));
    EXPECT_TRUE(m_grid.IsCellSelected(0, 2));
    EXPECT_TRUE(m_grid.IsCellSelected(0, 3));
    EXPECT_FALSE(m_grid.IsCellSelected(0, 4));
    EXPECT_EQ(m_grid.GetNodeAtRow(4), pNext);
    m_grid.ClearSelection(false, false);
    EXPECT_FALSE(m_grid.ExtendSelectionToGroups(true, &pNext));
    EXPECT_EQ(nullptr, pNext);
}

// SelectItemRows adds the item's row and, through expanded groups only, the
// rows of its descendants to the selection (a collapsed inner group adds its
// own row), keeps what was selected, and answers the last row it reached.
TEST_F(ReportGridTest, SelectItemRowsWalksExpandedGroupsOnly)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y;c Rio y;d Sao x;e Rio x");
    ASSERT_TRUE(GroupBy({m_pCity, m_pKind}, {m_pName}));
    ASSERT_EQ("[Lima] [y] b [Rio] [x] a e [y] c [Sao] [x] d", Rows());
    m_grid.ExpandNode(m_grid.GetNodeAtRow(7), 1, false);
    ASSERT_EQ("[Lima] [y] b [Rio] [x] a e [y] [Sao] [x] d", Rows());
    m_grid.ClearSelection(false, false);
    m_grid.SelectRange(CRect(0, 10, m_grid.GetInnerColumnCount() - 1, 10), true, false, false);

    EXPECT_EQ(7, m_grid.SelectItemRows(m_grid.ItemFromNode(m_grid.GetNodeAtRow(3))));
    std::string strSelected;
    for (int r = 0; r < m_grid.GetInnerRowCount(); ++r)
        strSelected += m_grid.IsCellSelected(0, r) ? "1" : "0";
    EXPECT_EQ("00011111001", strSelected);
    // A data row: its own row.
    EXPECT_EQ(2, m_grid.SelectItemRows(m_grid.ItemFromNode(m_grid.GetNodeAtRow(2))));
    EXPECT_TRUE(m_grid.IsCellSelected(0, 2));
    EXPECT_FALSE(m_grid.IsCellSelected(0, 1));
}

TEST_F(ReportGridTest, DeleteSelectedItemsTakesGroupsAndMovesTheFocus)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y;c Rio y;d Sao x");
    ASSERT_TRUE(GroupBy({m_pCity}, {m_pName}));
    ASSERT_EQ("[Lima] b [Rio] a c [Sao] d", Rows());
    const int nColumns = m_grid.GetInnerColumnCount();
    // The Rio group: its rows go with it; the focus goes to the row after.
    m_grid.SelectRange(CRect(0, 2, nColumns - 1, 2), true, false, false);
    ASSERT_TRUE(m_grid.DeleteSelectedItems(true));
    EXPECT_EQ("[Lima] b [Sao] d", Rows());
    EXPECT_EQ(2, m_grid.GetFocusCell().y);
    // The last data row of the last group: its emptied group goes too and
    // the focus falls back to the last row.
    m_grid.SelectRange(CRect(0, 3, nColumns - 1, 3), true, false, false);
    ASSERT_TRUE(m_grid.DeleteSelectedItems(true));
    EXPECT_EQ("[Lima] b", Rows());
    EXPECT_EQ(1, m_grid.GetFocusCell().y);
    m_grid.ClearSelection(false, false);
    EXPECT_FALSE(m_grid.DeleteSelectedItems(true));
}

TEST_F(ReportGridTest, DataRowsNeverGetChildren)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_KEEP_GROUPED_VISIBLE, 0, false);
    AddRows("a Rio x;b Lima y");
    Item* pA = FindItem("a");
    Item* pB = FindItem("b");
    EXPECT_EQ(nullptr, m_grid.InsertNodes(pA, -1, 1, false));
    EXPECT_FALSE(m_grid.CanMoveNode(pB, pA, -1));
    EXPECT_EQ(nullptr, m_grid.MoveNode(pB, pA, -1, true, true, 2, false, false));
    EXPECT_EQ(nullptr, m_grid.MoveNode(pB, pA, -1, false, true, 2, false, false));
    // So a regroup keeps every data row's cells.
    ASSERT_TRUE(GroupBy({m_pCity}, {m_pName}));
    EXPECT_EQ("[Lima] b [Rio] a", Rows());
    EXPECT_EQ("Rio", Text(m_grid.GetItemCell(m_pCity, FindItem("a"), nullptr, false, false)));
}

// ---- the column's painting ----------------------------------------------------------------

TEST_F(ReportGridTest, ColumnHeaderSeparatorsFaceAndSortGlyphs)
{
    m_grid.ModifySecondStyle(0, CExtGridWnd::GSS_PROPORTIONAL_COLUMNS, false);
    AddRows("a Rio x;b Lima y");
    CExtReportGridSortOrder order;
    order.Insert(m_pName, -1, true);
    order.Insert(m_pCity, -1, false);
    ASSERT_TRUE(m_grid.SetSortOrder(order, false, true));
    for (CExtReportGridColumn* pColumn : {m_pName, m_pCity, m_pKind})
    {
        INT nWidth = 90;
        pColumn->AccessExtent(nWidth, false, 0);
    }
    m_grid.InvalidateExtentCache();
    m_grid.RecalcScrollLayout();
    CRect rcName, rcCity, rcKind, rcItem;
    ASSERT_TRUE(m_grid.GetCellRect(0, 0, 0, -1, &rcItem, &rcName));
    ASSERT_TRUE(m_grid.GetCellRect(1, 0, 0, -1, &rcItem, &rcCity));
    ASSERT_TRUE(m_grid.GetCellRect(2, 0, 0, -1, &rcItem, &rcKind));

    // The Office look: a dark line at the right edge of a column (not the
    // last) and a white one at its left, from 2 below the top to 4 above the
    // bottom.
    m_grid.m_theme.m_glyphs.clear();
    test_support::PixelCapture office;
    Print(office);
    ASSERT_EQ(90, rcName.Width());
    const int yMid = (rcName.top + rcName.bottom) / 2;
    EXPECT_EQ(RGB(0xAC, 0xA8, 0x99), office.GetPixel(rcName.right - 1, yMid));
    EXPECT_EQ(RGB(0xAC, 0xA8, 0x99), office.GetPixel(rcName.right - 1, rcName.top + 2));
    EXPECT_EQ(RGB(0xAC, 0xA8, 0x99), office.GetPixel(rcName.right - 1, rcName.bottom - 5));
    EXPECT_NE(RGB(0xAC, 0xA8, 0x99), office.GetPixel(rcName.right - 1, rcName.bottom - 4));
    EXPECT_EQ(RGB(255, 255, 255), office.GetPixel(rcCity.left, yMid));
    EXPECT_EQ(RGB(255, 255, 255), office.GetPixel(rcName.left, yMid));
    // The last column: the dark line and a white one right of it.
    EXPECT_EQ(RGB(0xAC, 0xA8, 0x99), office.GetPixel(rcKind.right - 1, yMid));
    EXPECT_EQ(RGB(255, 255, 255), office.GetPixel(rcKind.right, yMid));
    // The sort glyphs by the marks: Name ascending 41, City descending 42;
    // the theme's sort arrow asked first each time.
    EXPECT_EQ((std::vector<int>{41, 42}), m_grid.m_theme.m_glyphs);
    EXPECT_EQ(2, m_grid.m_theme.m_nSortArrowCalls);

    // The classic look: the button face framed in 3-D.
    m_grid.ModifyReportStyle(0, CExtReportGridWnd::REPORT_OFFICE_LOOK, false);
    test_support::PixelCapture classic;
    Print(classic);
    const COLORREF clrFace = m_grid.GetGridColor(COLOR_BTNFACE);
    EXPECT_EQ(clrFace, classic.GetPixel(rcKind.left + 3, rcKind.bottom - 3));
    EXPECT_EQ(m_grid.GetGridColor(COLOR_BTNHIGHLIGHT), classic.GetPixel(rcKind.left, yMid));
    EXPECT_EQ(m_grid.GetGridColor(COLOR_BTNSHADOW), classic.GetPixel(rcKind.right - 1, yMid));
}

} // namespace
