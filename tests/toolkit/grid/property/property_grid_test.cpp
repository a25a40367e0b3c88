// The property-grid cells and the row synchronisation on a test tree grid
// that shows a store and offers the property grid's services.
#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_hit_test_info.h"
#include "toolkit/grid/property/property_grid.h"
#include "toolkit/grid/property/property_store.h"
#include "toolkit/grid/tree/tree_grid_wnd.h"
#include "toolkit/theme/core/paint_manager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The three colours differ from one another, so a pixel count of one of them in a capture tells
// which brush or background painted an area.
const COLORREF kPropertyCategoryBack = RGB(0, 160, 0);
const COLORREF kPropertyStripBack = RGB(0, 0, 160);
const COLORREF kPropertyGridBack = RGB(255, 255, 255);

// One object plays three parts: the window whose rows show the store, and the two service
// interfaces through which cells and sync calls reach those rows. Show fills the rows and both
// maps; afterwards the overrides look nodes and items up there and record what they were asked in
// m_expansions, m_updated and m_toggles for the tests to read.
class CPropertyTestGrid : public CExtTreeGridWnd,
                          public CExtPropertyGridWndServices,
                          public CExtPropertyGridCtrlServices
{
public:
    // One call of ExpandPropertyNode. bHeld is what the caller asked for, while bLockedMeanwhile
    // is what IsExpandLocked() answered before the lock was released.
    struct Expansion
    {
        bool bExpand, bHeld, bLockedMeanwhile;
    };
    bool CreateIn(HWND hParent)
    {
        // Set before Create, so the flag is already in place while the window is being made.
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 400, 300), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_ROWS,
                      WS_CHILD | WS_VISIBLE);
    }
    // The same colour for each cell and state, so category or strip pixels in a capture cannot
    // come from a cell background.
    COLORREF QueryCellBackColor(CDC&, int, int, int, int, int, int, DWORD, DWORD) override { return kPropertyGridBack; }
    // Rows for the item's children, column 0 an area cell with the name,
    // column 1 a copy of the value cell.
    void Show(CExtPropertyItem* pItem, CExtTreeGridCellNode* pParent)
    {
        for (int i = 0; i < pItem->GetChildCount(); ++i)
        {
            CExtPropertyItem* pChild = pItem->GetChildAt(i);
            // The node is appended before the recursion, so rows follow the store's order and the
            // child's own children find their parent node. A null pParent puts the rows at the top
            // level.
            CExtTreeGridCellNode* pNode = InsertNodes(pParent, -1, 1, false);
            m_items[pNode] = pChild;
            m_nodes[pChild] = pNode;
            GetNodeCell(pNode, 0, 0, RUNTIME_CLASS(CExtPropertyGridCellArea))->SetText(pChild->GetName());
            // An item without a value cell leaves column 1 as it is. For the others the row holds
            // a copy, so a later change to the store's cell reaches the row only through a sync.
            if (CExtGridCell* pValueCell = pChild->GetValueCell())
                SetNodeCell(pNode, 1, 0, pValueCell);
            Show(pChild, pNode);
        }
    }
    CExtPropertyItem* PropertyItemOfNode(CExtTreeGridCellNode* pNode) override
    {
        // find rather than operator[]: an unknown node gives null and adds no entry to the map.
        auto it = m_items.find(pNode);
        return it != m_items.end() ? it->second : nullptr;
    }
    CExtTreeGridCellNode* PropertyNodeOfItem(CExtPropertyItem* pItem) override
    {
        // Tests may overwrite entries of m_nodes to send another item, such as a mixed one, to an
        // existing row.
        auto it = m_nodes.find(pItem);
        return it != m_nodes.end() ? it->second : nullptr;
    }
    CExtGridCell* PropertyValueCellOfNode(CExtTreeGridCellNode* pNode) override
    {
        return GetNodeCell(pNode, 1, 0, nullptr, false, false);
    }
    bool IsPropertyNodeExpanded(CExtTreeGridCellNode* pNode) override { return pNode->IsExpanded(); }
    void ExpandPropertyNode(CExtTreeGridCellNode* pNode, bool bExpand, bool bHoldNotifications) override
    {
        // The lock goes on before the expansion and comes off after the record is written;
        // recording later would always show it released.
        if (bHoldNotifications)
            LockExpand(true);
        // Calls the base class directly, with 2 to expand and 1 to collapse.
        CExtTreeGridWnd::ExpandNode(pNode, bExpand ? 2 : 1, true);
        m_expansions.push_back({bExpand, bHoldNotifications, IsExpandLocked()});
        if (bHoldNotifications)
            LockExpand(false);
    }
    int OnPropertyItemUpdate(CExtPropertyItem* pItem, LPARAM) override
    {
        // Each reported item is kept in call order. The 1 returned here is the result the test
        // expects back from SyncGridRow.
        m_updated.push_back(pItem);
        return 1;
    }
    bool OnPropertyExpandToggle(bool bExpand, CExtTreeGridCellNode* pNode) override
    {
        // Only records the request and leaves the node as it is, so a test sees what the cell
        // asked for, not its effect on the tree.
        m_toggles.push_back({bExpand, pNode});
        return true;
    }
    HBRUSH GetPropertyGridBrush(int nIndex) override
    {
        // Any index other than BRUSH_CATEGORY gets the strip brush.
        return nIndex == BRUSH_CATEGORY ? m_brushCategory : m_brushStrip;
    }
    // RGB(1, 2, 3) is a marker: a cell answering with it took its text colour from this service.
    COLORREF GetPropertyGridColor(int nIndex) override { return nIndex == COLOR_CATEGORY_TEXT ? RGB(1, 2, 3) : 0; }
    DWORD GetPropertyGridOptions() override { return m_dwOptions; }
    void GetPropertyGridWindows(std::vector<CExtTreeGridWnd*>& windows) override { windows.push_back(this); }

    // Both maps hold plain pointers. The items belong to the store, so an entry is good only while
    // the store keeps its item.
    std::map<CExtTreeGridCellNode*, CExtPropertyItem*> m_items;
    std::map<CExtPropertyItem*, CExtTreeGridCellNode*> m_nodes;
    std::vector<Expansion> m_expansions;
    std::vector<CExtPropertyItem*> m_updated;
    std::vector<std::pair<bool, CExtTreeGridCellNode*>> m_toggles;
    // Both brushes live as long as the grid and are deleted in its destructor;
    // GetPropertyGridBrush lends the handles, and a cell must not delete them.
    HBRUSH m_brushCategory = ::CreateSolidBrush(kPropertyCategoryBack);
    HBRUSH m_brushStrip = ::CreateSolidBrush(kPropertyStripBack);
    // No option is set at first; the tests add bits before they ask a cell for its font or colour.
    DWORD m_dwOptions = 0;
    ~CPropertyTestGrid() override
    {
        ::DeleteObject(m_brushCategory);
        ::DeleteObject(m_brushStrip);
    }
};

// The new cell belongs to the caller, which here passes it on to a property value that adopts it.
CExtGridCell* PropertyGridTextCell(const char* pszText)
{
    CExtGridCell* pCell = new CExtGridCellString;
    pCell->SetText(pszText);
    return pCell;
}

// A store: category "g" (value "v" differing from its default, compound
// "p" with "x" and a compound "q" with "y").
class PropertyGridTest : public ::testing::Test
{
protected:
    // The order matters: the store is filled before Show, which copies its cells, and the window
    // and both columns exist before rows are put into them.
    void SetUp() override
    {
        auto* pCategory = new CExtPropertyCategory("g");
        m_store.InsertChild(pCategory, -1);
        // Value "1" against default "0" makes this the changed value of the font test. The values
        // "x" and "y" get no default cell.
        m_pValue = new CExtPropertyValue("v", PropertyGridTextCell("1"), PropertyGridTextCell("0"), false, false);
        pCategory->InsertChild(m_pValue, -1);
        m_pCompound = new CExtPropertyValueCompound("p");
        m_pCompound->InsertChild(new CExtPropertyValue("x", PropertyGridTextCell("2"), nullptr, false, false), -1);
        auto* pInner = new CExtPropertyValueCompound("q");
        pInner->InsertChild(new CExtPropertyValue("y", PropertyGridTextCell("3"), nullptr, false, false), -1);
        m_pCompound->InsertChild(pInner, -1);
        pCategory->InsertChild(m_pCompound, -1);
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        m_grid.InsertColumns(0, 2, false);
        m_grid.Show(&m_store, nullptr);
        // With the whole tree expanded the rows are g, v, p, x, q, y, so every item has a row that
        // Row and GetCellRect can work with.
        m_grid.ExpandSubtree(m_grid.GetRootNode(), 2, false);
        m_grid.UpdateScrollBars();
    }
    // Destroys the window while the store and the parent still exist. The members go afterwards in
    // reverse order, the store before the grid.
    void TearDown() override { m_grid.DestroyWindow(); }
    CExtTreeGridCellNode* Node(CExtPropertyItem* pItem) { return m_grid.PropertyNodeOfItem(pItem); }
    CExtGridCell* AreaCell(CExtPropertyItem* pItem) { return m_grid.GetNodeCell(Node(pItem), 0, 0, nullptr, false); }
    LONG Row(CExtPropertyItem* pItem) { return m_grid.GetNodeRow(Node(pItem)); }
    // Asks the area cell directly, with the same 100 by 20 rectangle for every item, so a
    // difference between two results comes from the item and not from the cell's size.
    RECT Margins(CExtPropertyItem* pItem)
    {
        CClientDC dc(&m_grid);
        RECT rcMargins = {};
        const CRect rc(0, 0, 100, 20);
        AreaCell(pItem)->GetTextMargins(rcMargins, &m_grid, dc, 0, Row(pItem), 0, Row(pItem), 0, 0, rc, rc, rc, 0, 0);
        return rcMargins;
    }
    HFONT Font(CExtPropertyItem* pItem)
    {
        // Starts as true, so the expectation below holds only if the cell clears it: the font is
        // lent, and the caller must not delete it.
        bool bDestroy = true;
        HFONT hFont = AreaCell(pItem)->OnQueryFont(&m_grid, 0, Row(pItem), 0, Row(pItem), 0, 0, 0, bDestroy);
        EXPECT_FALSE(bDestroy);
        return hFont;
    }

    // Declared before the grid, which is created inside it, and so destroyed after it.
    test_support::TestWindow m_parent{500, 400};
    CPropertyTestGrid m_grid;
    CExtPropertyStore m_store;
    // This pointer and the next refer to items that m_store owns.
    CExtPropertyValue* m_pValue = nullptr;
    CExtPropertyValueCompound* m_pCompound = nullptr;
};

TEST_F(PropertyGridTest, CategoryRowsArePaintedWithTheCategoryBrush)
{
    CExtPropertyItem* pCategory = m_store.GetChildAt(0);
    CRect rcCategory, rcValue, rcItem;
    ASSERT_TRUE(m_grid.GetCellRect(1, Row(pCategory), 0, 0, &rcItem, &rcCategory));
    ASSERT_TRUE(m_grid.GetCellRect(0, Row(m_pValue), 0, 0, &rcItem, &rcValue));
    // Column 1 of the category row keeps its own cell (a plain one): paint
    // the category's area cell, whose row is the category row.
    test_support::PixelCapture capture;
    {
        CRect rcClient;
        m_grid.GetClientRect(&rcClient);
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
        // compatible with that would lose the colours being counted.
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rcClient.Width(), rcClient.Height());
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        // Printing into memory keeps the result free of whatever covers the window on the screen.
        m_grid.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_ERASEBKGND);
        // Must come before the old bitmap is selected back, while the painted one is still in the
        // memory DC.
        capture.CaptureDevice(hMem, rcClient);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMem);
        ::ReleaseDC(nullptr, hScreen);
    }
    CRect rcCategoryArea;
    ASSERT_TRUE(m_grid.GetCellRect(0, Row(pCategory), 0, 0, &rcItem, &rcCategoryArea));
    // More than half is enough, as the text and the outline take some of the area.
    EXPECT_GT(capture.CountColor(kPropertyCategoryBack, rcCategoryArea),
              rcCategoryArea.Width() * rcCategoryArea.Height() / 2);
    EXPECT_EQ(0, capture.CountColor(kPropertyCategoryBack, rcValue));
    // The strip left of a tree-column cell (the outline) takes the second brush.
    const CRect rcStrip(0, rcValue.top, rcValue.left, rcValue.bottom);
    // An empty strip would make the count below say nothing about the brush, so its width is
    // checked first.
    ASSERT_GT(rcStrip.Width(), 0);
    EXPECT_GT(capture.CountColor(kPropertyStripBack, rcStrip), 0);
}

TEST_F(PropertyGridTest, MarginsFontsAndColours)
{
    CExtPropertyItem* pX = m_pCompound->GetChildAt(0);
    CExtPropertyItem* pY = m_pCompound->GetChildAt(1)->GetChildAt(0);
    // Each compound level indents by 18: "x" lies one level below "p" and gets 18 more than "v",
    // while "y" lies in "q" inside "p" and gets 36 more.
    EXPECT_EQ(Margins(m_pValue).left + 18, Margins(pX).left);
    EXPECT_EQ(Margins(m_pValue).left + 36, Margins(pY).left);
    CExtPaintManager* pPM = m_grid.GetPaintManager();
    const HFONT hBold = static_cast<HFONT>(pPM->m_FontBold.GetSafeHandle());
    EXPECT_EQ(hBold, Font(m_store.GetChildAt(0)));
    EXPECT_NE(hBold, Font(m_pValue));
    m_grid.m_dwOptions = CExtPropertyGridWndServices::OPTION_BOLD_CHANGED_VALUES;
    // With the option set, "v" turns bold because "1" differs from "0"; "x" has no default cell to
    // differ from and stays as it was.
    EXPECT_EQ(hBold, Font(m_pValue));
    EXPECT_NE(hBold, Font(pX));
    CClientDC dc(&m_grid);
    const LONG nRow = Row(m_store.GetChildAt(0));
    EXPECT_EQ(RGB(1, 2, 3), AreaCell(m_store.GetChildAt(0))->GetTextColor(&m_grid, dc, 0, nRow, 0, nRow, 0, 0, 0, 0));
    // Added with |=, so the bold option stays on. The category text then no longer takes the
    // marker colour.
    m_grid.m_dwOptions |= CExtPropertyGridWndServices::OPTION_CATEGORY_PLAIN_COLOR;
    EXPECT_NE(RGB(1, 2, 3), AreaCell(m_store.GetChildAt(0))->GetTextColor(&m_grid, dc, 0, nRow, 0, nRow, 0, 0, 0, 0));
}

TEST_F(PropertyGridTest, AClickOnTheCheckTogglesThroughTheGrid)
{
    CExtGridCell* pCell = AreaCell(m_pCompound);
    ASSERT_TRUE(pCell->IsKindOf(RUNTIME_CLASS(CExtPropertyGridCellArea)));
    EXPECT_EQ(0x80000u, pCell->GetStyle() & 0x80000);
    pCell->ModifyStyle(0x10000, 0);
    // The point of the check part, found by the grid's own hit test.
    const LONG nRow = Row(m_pCompound);
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(0, nRow, 0, 0, &rcItem, &rcCell));
    CPoint ptCheck(-1, -1);
    // Walks along the middle of the cell from the left and stops at the first x that the hit test
    // reports as the check part. A ptCheck.x still at -1 means none was found.
    for (int x = rcCell.left; x < rcCell.right && ptCheck.x < 0; ++x)
    {
        CExtGridHitTestInfo hit(CPoint(x, rcCell.CenterPoint().y));
        m_grid.HitTest(hit);
        if ((hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_A) != 0)
            ptCheck = hit.m_ptClient;
    }
    ASSERT_GE(ptCheck.x, 0);
    // The focus starts at column 1 of row 0, so finding it at column 0 of the compound's row later
    // proves that the click moved it.
    m_grid.SetFocusCell(CPoint(1, 0));
    EXPECT_TRUE(m_grid.HandleCellMouseClick(1, 1, 0, ptCheck));
    ASSERT_EQ(1u, m_grid.m_toggles.size());
    // The row is expanded, so the toggle asks for a collapse. The grid only records this, and the
    // node stays expanded for the clicks below.
    EXPECT_FALSE(m_grid.m_toggles[0].first);
    EXPECT_EQ(Node(m_pCompound), m_grid.m_toggles[0].second);
    EXPECT_EQ(CPoint(0, nRow), m_grid.GetFocusCell());
    EXPECT_TRUE(m_grid.IsCellSelected(1, nRow));
    // With a modifier, or beside the check, the base cell takes the click.
    m_grid.HandleCellMouseClick(1, 1, MK_CONTROL, ptCheck);
    m_grid.HandleCellMouseClick(1, 1, 0, CPoint(rcCell.right - 3, ptCheck.y));
    EXPECT_EQ(1u, m_grid.m_toggles.size());
}

TEST_F(PropertyGridTest, CategoryRowsHaveNoDividerHits)
{
    for (CExtPropertyItem* pItem :
         {static_cast<CExtPropertyItem*>(m_store.GetChildAt(0)), static_cast<CExtPropertyItem*>(m_pValue)})
    {
        CRect rcItem, rcCell;
        ASSERT_TRUE(m_grid.GetCellRect(0, Row(pItem), 0, 0, &rcItem, &rcCell));
        // The last pixel inside the right edge. Probing the same place on both rows shows through
        // the value row that a divider is hit there, so the category's zero is not a missed point.
        CExtGridHitTestInfo hit(CPoint(rcItem.right - 1, rcItem.CenterPoint().y));
        m_grid.HitTest(hit);
        const bool bCategory = pItem == m_store.GetChildAt(0);
        EXPECT_EQ(bCategory ? 0u : DWORD(CExtGridHitTestInfo::HT_NEAR_RIGHT), hit.m_dwAreaFlags & 0xC0);
    }
}

TEST_F(PropertyGridTest, SyncGridRowExpandsUnderTheLockCollapsesAndGrowsTheRow)
{
    CExtTreeGridCellNode* pNode = Node(m_pCompound);
    // Goes to ExpandNode and not to ExpandPropertyNode, so this collapse leaves no record in
    // m_expansions.
    m_grid.ExpandNode(pNode, 1, false);
    // Item expanded, row collapsed: the sync has to bring the row to the item's state.
    m_pCompound->SetExpanded(true);
    CExtGridCell* pCell = m_grid.PropertyValueCellOfNode(pNode);
    ASSERT_NE(nullptr, pCell);
    // An extent of 2 is too small for the cell's content, so the sync must raise it to the
    // measured height.
    pNode->SetExtent(2);
    EXPECT_EQ(1, m_pCompound->SyncGridRow(&m_grid, pNode, 0, pCell));
    ASSERT_EQ(1u, m_grid.m_expansions.size());
    EXPECT_TRUE(m_grid.m_expansions[0].bExpand);
    EXPECT_TRUE(m_grid.m_expansions[0].bLockedMeanwhile);
    EXPECT_TRUE(pNode->IsExpanded());
    INT nExtent = 0;
    ASSERT_TRUE(pNode->GetExtent(nExtent));
    EXPECT_EQ(pCell->MeasureContent(&m_grid).cy, nExtent);
    EXPECT_GT(nExtent, 2);
    m_pCompound->SetExpanded(false);
    // A null cell is accepted: the row still collapses and the item is still reported as updated.
    m_pCompound->SyncGridRow(&m_grid, pNode, 0, nullptr);
    ASSERT_EQ(2u, m_grid.m_expansions.size());
    EXPECT_FALSE(m_grid.m_expansions[1].bExpand);
    EXPECT_FALSE(m_grid.m_expansions[1].bHeld);
    EXPECT_FALSE(pNode->IsExpanded());
    // One entry for each of the two calls: syncing a single row does not report the children.
    EXPECT_EQ((std::vector<CExtPropertyItem*>{m_pCompound, m_pCompound}), m_grid.m_updated);
}

TEST_F(PropertyGridTest, AMixedRowWithDisagreeingSourcesShowsNoValue)
{
    CExtPropertyStore other, combined;
    auto* pCategory = new CExtPropertyCategory("g");
    other.InsertChild(pCategory, -1);
    pCategory->InsertChild(new CExtPropertyValue("v", PropertyGridTextCell("1"), nullptr, false, false), -1);
    combined.Combine(&m_store);
    combined.Combine(&other);
    // Keeps what both stores have. "p" exists only in the fixture's store and is dropped, which
    // leaves "v" as the single child of "g".
    combined.PruneIncomplete(2);
    CExtPropertyItem* pMixed = combined.GetChildAt(0)->GetChildAt(0);
    ASSERT_NE(nullptr, pMixed);
    // The mixed item is in neither map, so the row of the first store's "v" is passed in by hand.
    CExtTreeGridCellNode* pNode = Node(m_pValue);
    CExtGridCell* pCell = m_grid.PropertyValueCellOfNode(pNode);
    pMixed->SyncGridRow(&m_grid, pNode, 0, pCell);
    EXPECT_EQ(0u, pCell->GetStyleEx() & 0x8);
    // Now the sources say "1" and "2", and the next sync has to set the bit that was clear while
    // they agreed.
    other.GetChildAt(0)->GetChildAt(0)->GetValueCell()->SetText("2");
    pMixed->SyncGridRow(&m_grid, pNode, 0, pCell);
    EXPECT_EQ(0x8u, pCell->GetStyleEx() & 0x8);
}

TEST_F(PropertyGridTest, AMixedCompoundSyncsItsFirstMixedChildAndItsAgreedText)
{
    CExtPropertyStore other, combined;
    auto* pCategory = new CExtPropertyCategory("g");
    other.InsertChild(pCategory, -1);
    auto* pCompound = new CExtPropertyValueCompound("p");
    // "x" is 5 here and 2 in the fixture's store, while "y" is 3 in both, so the compounds
    // disagree through "x" alone.
    pCompound->InsertChild(new CExtPropertyValue("x", PropertyGridTextCell("5"), nullptr, false, false), -1);
    auto* pInner = new CExtPropertyValueCompound("q");
    pInner->InsertChild(new CExtPropertyValue("y", PropertyGridTextCell("3"), nullptr, false, false), -1);
    pCompound->InsertChild(pInner, -1);
    pCategory->InsertChild(pCompound, -1);
    combined.Combine(&m_store);
    combined.Combine(&other);
    combined.PruneIncomplete(2);
    auto* pMixed =
        dynamic_cast<CExtPropertyValueMixedCompound*>(combined.GetChildAt(0)->FindChildByName("p", nullptr, nullptr));
    ASSERT_NE(nullptr, pMixed);
    // The mixed rows take the places of the first store's rows.
    m_grid.m_nodes[pMixed] = Node(m_pCompound);
    m_grid.m_nodes[pMixed->GetMixedChildAt(0)] = Node(m_pCompound->GetChildAt(0));
    CExtGridCell* pRowP = m_grid.PropertyValueCellOfNode(Node(m_pCompound));
    CExtGridCell* pRowX = m_grid.PropertyValueCellOfNode(Node(m_pCompound->GetChildAt(0)));
    // Writes both mapped rows: "x" gets the 0x8 bit, and the row of "p" an empty text because its
    // sources disagree.
    pMixed->SyncGridWindow(&m_grid, false, true);
    EXPECT_EQ(0x8u, pRowX->GetStyleEx() & 0x8);
    CString strText;
    pRowP->GetText(strText);
    EXPECT_EQ("", std::string(strText));
    // Brings "x" to 2 in both stores. The rows hold copies and change only with the sync that
    // follows.
    pCompound->GetChildAt(0)->GetValueCell()->SetText("2");
    pMixed->SyncGridWindow(&m_grid, false, true);
    EXPECT_EQ(0u, pRowX->GetStyleEx() & 0x8);
    pRowP->GetText(strText);
    EXPECT_EQ(std::string(m_pCompound->GetValueText()), std::string(strText));
    EXPECT_FALSE(strText.IsEmpty());
}

TEST_F(PropertyGridTest, SyncGridCtrlWritesTheJoinedTextIntoTheRow)
{
    // Changes the store's cell only; the row's copy still shows "2" until the sync.
    m_pCompound->GetChildAt(0)->GetValueCell()->SetText("7");
    m_pCompound->SyncGridCtrl(&m_grid, false, true);
    CString strRow;
    m_grid.PropertyValueCellOfNode(Node(m_pCompound))->GetText(strRow);
    EXPECT_EQ(std::string(m_pCompound->GetValueText()), std::string(strRow));
    CString strX;
    // The sync reaches the compound's sub-rows as well, not just the row of the item it was called
    // on.
    m_grid.PropertyValueCellOfNode(Node(m_pCompound->GetChildAt(0)))->GetText(strX);
    EXPECT_EQ("7", std::string(strX));
}

// The area cell compares its texts case-sensitively, or ignoring letter
// case while its case flag is set; texts equal but for case are then
// equal, the styles deciding.
TEST_F(PropertyGridTest, AreaCellsCompareByTheCaseFlag)
{
    // nSensitive and nIgnoring are the exact results expected with the flag clear and set. For
    // "abc" and "ABD", 'a' sorts after 'A' by code and gives 1; without case the third letters
    // decide, c before d, and give -1.
    struct Case
    {
        const char* pszLeft;
        const char* pszRight;
        int nSensitive;
        int nIgnoring;
    };
    const Case cases[] = {
        {"Largura", "largura", -1, 0}, {"abc", "ABD", 1, -1}, {"Zeta", "alfa", -1, 1}, {"mesmo", "mesmo", 0, 0}};
    // Only the left cell needs the derived type: its flag alone is switched, and it decides how
    // the pair is compared.
    auto* pLeft = dynamic_cast<CExtPropertyGridCellArea*>(AreaCell(m_pValue));
    CExtGridCell* pRight = AreaCell(m_pCompound->GetChildAt(0));
    ASSERT_NE(pLeft, nullptr);
    ASSERT_NE(pRight, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszLeft) + " / " + c.pszRight);
        pLeft->SetCompareIgnoreCase(false);
        pLeft->SetText(c.pszLeft);
        pRight->SetText(c.pszRight);
        EXPECT_EQ(c.nSensitive, pLeft->CompareEx(*pRight, 0, 0));
        pLeft->SetCompareIgnoreCase(true);
        EXPECT_EQ(c.nIgnoring, pLeft->CompareEx(*pRight, 0, 0));
    }
    pLeft->SetCompareIgnoreCase(false);
}

// The case flag travels with the value: a clone and a cell assigned from
// the area cell compare as it does.
TEST_F(PropertyGridTest, TheCaseFlagTravelsWithClonesAndCopies)
{
    auto* pArea = dynamic_cast<CExtPropertyGridCellArea*>(AreaCell(m_pValue));
    ASSERT_NE(pArea, nullptr);
    // Both states are tried, since a flag that is dropped on the way would still look right in the
    // state a new cell starts with.
    for (bool bIgnore : {true, false})
    {
        SCOPED_TRACE(bIgnore ? "ignoring case" : "case-sensitive");
        pArea->SetCompareIgnoreCase(bIgnore);
        pArea->SetText("Largura");
        // A clone (on the heap: a cell without a provider and its text).
        CExtPropertyGridCellArea loose;
        loose.SetCompareIgnoreCase(bIgnore);
        std::unique_ptr<CExtGridCell> pClone(loose.Clone());
        auto* pCloned = dynamic_cast<CExtPropertyGridCellArea*>(pClone.get());
        ASSERT_NE(pCloned, nullptr);
        EXPECT_EQ(bIgnore, pCloned->IsCompareIgnoreCase());
        // A copy in the grid's provider, compared as the source compares.
        CExtPropertyGridCellArea copy(pArea->GetDataProvider());
        // Set to the opposite first, so the check passes only if Assign carries the flag over.
        copy.SetCompareIgnoreCase(!bIgnore);
        copy.Assign(*pArea);
        EXPECT_EQ(bIgnore, copy.IsCompareIgnoreCase());
        CExtGridCellString other;
        other.SetText("largura");
        // "Largura" against "largura" is 0 without case; otherwise 'L' sorts before 'l' and gives
        // -1. The plain string cell on the right has no say in it.
        EXPECT_EQ(bIgnore ? 0 : -1, copy.CompareEx(other, 0, 0));
    }
    pArea->SetCompareIgnoreCase(false);
}

} // namespace
