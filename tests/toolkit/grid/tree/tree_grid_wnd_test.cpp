// The tree grid window: focus rules, node joins, the outline's pixels
// through WM_PRINT, the expand glyphs a paint manager is asked for, clicks
// through SendInput and posted keys, focus following, header filters with a
// stand-in filter cell.
#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_header_filter.h"
#include "toolkit/grid/tree/tree_grid_wnd.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager.h"

#include <string>
#include <vector>

namespace {

typedef CExtTreeGridCellNode Node;
const COLORREF kLine = RGB(255, 0, 0);
const COLORREF kBack = RGB(255, 255, 255);

// The glyphs asked for, where; the outline's line colour red.
class CGlyphRecordingTheme : public CExtPaintManager
{
public:
    struct Glyph
    {
        int nIndex, x, y;
    };
    std::vector<Glyph> m_glyphs;
    void PaintGlyph(CDC* pDC, int x, int y, const GlyphImage& glyph, const COLORREF* pColorValues) override
    {
        for (int i = 0; i < kGlyphTableSize; ++i)
            if (g_pGlyphTable[i] == &glyph)
                m_glyphs.push_back({i, x, y});
        CExtPaintManager::PaintGlyph(pDC, x, y, glyph, pColorValues);
    }
    COLORREF GetColor(int nColor, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override
    {
        if (nColor == 1009)
            return kLine;
        return CExtPaintManager::GetColor(nColor, pHelperSrc, lParam);
    }
};

class CTestTreeGrid : public CExtTreeGridWnd
{
public:
    bool CreateIn(HWND hParent)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 400, 300), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                      WS_CHILD | WS_VISIBLE);
    }
    CExtPaintManager* GetPaintManager() override { return &m_theme; }
    COLORREF QueryCellBackColor(CDC&, int, int, int, int, int, int, DWORD, DWORD) override { return kBack; }
    CPoint SetFocusCell(const CPoint& ptNew, bool bEnsureColumn = true, bool bEnsureRow = true,
                        bool bSelectFocus = true, bool bInvalidate = true, bool* pbRefused = nullptr) override
    {
        ++m_nDepth;
        m_nMaxDepth = std::max(m_nMaxDepth, m_nDepth);
        const CPoint pt =
            CExtTreeGridWnd::SetFocusCell(ptNew, bEnsureColumn, bEnsureRow, bSelectFocus, bInvalidate, pbRefused);
        --m_nDepth;
        return pt;
    }
    void OnNodeDestroyed(CExtTreeGridCellNode* pNode) override { m_destroyed.push_back(pNode); }
    // With m_bRepaintOnHoverChange, a hover change asks for an immediate
    // repaint of the whole grid, as a cell's hover marks may.
    void OnHoverChanged(const CExtGridHitTestInfo& htOld, const CExtGridHitTestInfo& htNew, bool bEntering,
                        bool bHideTips) override
    {
        CExtTreeGridWnd::OnHoverChanged(htOld, htNew, bEntering, bHideTips);
        if (!m_bRepaintOnHoverChange)
            return;
        Invalidate();
        UpdateNow();
        m_nPaintsAtHoverChange = m_nPaints;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++m_nPaints;
        return CExtTreeGridWnd::WindowProc(message, wParam, lParam);
    }
    // The level queries: the root's band as m_bRootOutlined; the keys of
    // the outline refused below m_nParentKeyLevels / m_nExpandKeyLevels.
    bool IsLevelOutlined(ULONG nLevel) override { return m_bRootOutlined && CExtTreeGridWnd::IsLevelOutlined(nLevel); }
    bool CanFocusParentAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel) override
    {
        return nLevel <= m_nParentKeyLevels && CExtTreeGridWnd::CanFocusParentAtLevel(pNode, nLevel);
    }
    bool CanExpandByKeyAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel) override
    {
        return nLevel <= m_nExpandKeyLevels && CExtTreeGridWnd::CanExpandByKeyAtLevel(pNode, nLevel);
    }
    bool m_bRootOutlined = true;
    ULONG m_nParentKeyLevels = ULONG(-1), m_nExpandKeyLevels = ULONG(-1);
    CGlyphRecordingTheme m_theme;
    bool m_bRepaintOnHoverChange = false;
    int m_nPaints = 0, m_nPaintsAtHoverChange = -1;
    int m_nDepth = 0, m_nMaxDepth = 0;
    std::vector<CExtTreeGridCellNode*> m_destroyed;
};

// A header-filter cell that rejects the text it names.
class CTreeFakeFilterCell : public CExtGridCellString, public IExtGridHeaderFilter
{
    DECLARE_DYNCREATE(CTreeFakeFilterCell)
public:
    explicit CTreeFakeFilterCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellString(pDataProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    void Assign(const CExtGridCell& other) override
    {
        CExtGridCellString::Assign(other);
        if (const auto* pOther = dynamic_cast<const CTreeFakeFilterCell*>(&other))
            m_strRejected = pOther->m_strRejected;
    }
    bool IsHeaderFilterActive() const override { return !m_strRejected.IsEmpty(); }
    void ResetHeaderFilter() override { m_strRejected.Empty(); }
    bool HeaderFilterFails(const CExtGridCell& cellData) const override
    {
        CString strText;
        cellData.GetText(strText);
        m_strAsked += (m_strAsked.empty() ? "" : " ") + std::string(strText);
        return strText == m_strRejected;
    }
    void SerializeHeaderFilterState(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_strRejected;
        else
            ar >> m_strRejected;
    }
    IExtGridHeaderFilter* NewHeaderFilterScratch() const override
    {
        auto* pScratch = new CTreeFakeFilterCell;
        pScratch->m_strRejected = m_strRejected;
        return pScratch;
    }
    void ApplyHeaderFilterScratch(const IExtGridHeaderFilter& scratch) override
    {
        m_strRejected = static_cast<const CTreeFakeFilterCell&>(scratch).m_strRejected;
    }
    CStringArray* GetHeaderFilterValueList() override { return &m_arrValues; }
    CString m_strRejected;
    CStringArray m_arrValues;
    // The texts the filter was asked about, in order.
    mutable std::string m_strAsked;
};
IMPLEMENT_DYNCREATE(CTreeFakeFilterCell, CExtGridCellString)

// The tree: A (expanded: A1, A2 (A21, collapsed)), B (collapsed: B1), C.
// Rows: A 0, A1 1, A2 2, B 3, C 4. Column 1 holds each node's name.
class TreeGridWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        m_grid.InsertColumns(0, 2, false);
        m_pA = Add(nullptr, "A");
        m_pA1 = Add(m_pA, "A1");
        m_pA2 = Add(m_pA, "A2");
        m_pA21 = Add(m_pA2, "A21");
        m_pB = Add(nullptr, "B");
        m_pB1 = Add(m_pB, "B1");
        m_pC = Add(nullptr, "C");
        m_grid.GetTreeProvider().ExpandNode(m_pA, 2);
        m_grid.UpdateScrollBars();
    }
    void TearDown() override { m_grid.DestroyWindow(); }
    Node* Add(Node* pParent, const char* pszName)
    {
        Node* pNode = m_grid.InsertNodes(pParent, -1, 1, false);
        CExtGridCellString cell;
        cell.SetText(pszName);
        m_grid.SetNodeCell(pNode, 1, 0, &cell);
        return pNode;
    }
    std::string Name(Node* pNode)
    {
        if (pNode == nullptr)
            return "-";
        CString text;
        if (CExtGridCell* pCell = m_grid.GetNodeCell(pNode, 1, 0, nullptr, false, false))
            pCell->GetText(text);
        return std::string(text);
    }
    std::string Rows()
    {
        std::string rows;
        for (int r = 0; r < m_grid.GetInnerRowCount(); ++r)
            rows += (r == 0 ? "" : " ") + Name(m_grid.GetNodeAtRow(r));
        return rows;
    }
    CRect CellRect(int nColumn, int nRow, CRect* pItem = nullptr)
    {
        CRect rcItem, rcCell;
        EXPECT_TRUE(m_grid.GetCellRect(nColumn, nRow, 0, 0, &rcItem, &rcCell));
        if (pItem != nullptr)
            *pItem = rcItem;
        return rcCell;
    }
    void Print(test_support::PixelCapture& capture)
    {
        capture.CapturePrinted(m_grid.GetSafeHwnd(), PRF_CLIENT | PRF_ERASEBKGND);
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
    void PostKey(UINT nKey)
    {
        m_grid.PostMessage(WM_KEYDOWN, nKey, 1);
        m_grid.PostMessage(WM_KEYUP, nKey, 0xC0000001);
        PumpPosted();
    }

    test_support::TestWindow m_parent{500, 400};
    CTestTreeGrid m_grid;
    Node *m_pA = nullptr, *m_pA1 = nullptr, *m_pA2 = nullptr, *m_pA21 = nullptr, *m_pB = nullptr, *m_pB1 = nullptr,
         *m_pC = nullptr;
};

TEST_F(TreeGridWndTest, NodesRowsAndTheProvider)
{
    EXPECT_EQ("A A1 A2 B C", Rows());
    EXPECT_EQ(nullptr, m_grid.GetNodeAtRow(-1));
    EXPECT_EQ(nullptr, m_grid.GetNodeAtRow(5));
    EXPECT_EQ(m_grid.GetRootNode(), m_grid.GetParentNode(m_pA));
    EXPECT_EQ(m_pB, m_grid.GetNextNodeInOrder(m_pA21, false, false, false));
    EXPECT_EQ(nullptr, m_grid.GetNextNodeInOrder(m_pC, false, false, false));
    EXPECT_EQ(m_pA2, m_grid.StepNodes(m_pA, 2, 0));
    auto* pProvider = dynamic_cast<CExtTreeGridMDP*>(&m_grid.GetDataProvider());
    ASSERT_NE(nullptr, pProvider);
    EXPECT_EQ(&m_grid, static_cast<CExtTreeGridWnd*>(pProvider->m_pOwnerWnd));
    // The window's MoveNode without move leaves the source and answers a copy.
    Node* pCopy = m_grid.MoveNode(m_pB, m_pC, -1, false, true, 2, false, false);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ("B", Name(pCopy));
    EXPECT_EQ(m_pC, pCopy->GetParentNode());
    EXPECT_EQ(3u, m_grid.GetRootNode()->GetChildCount());
    // Removing the root leaves no rows.
    m_grid.RemoveNode(m_grid.GetRootNode(), false, false);
    EXPECT_EQ(0, m_grid.GetInnerRowCount());
}

TEST_F(TreeGridWndTest, SortTreeTogglesASingleKeyAndRemovalTellsTheWindow)
{
    CExtGridDataSortOrder order;
    order.Add(1, false);
    ASSERT_TRUE(m_grid.SortTree(order, false, true, true, nullptr, false));
    EXPECT_EQ("C B A A2 A1", Rows());
    CExtGridDataSortOrder current;
    ASSERT_TRUE(m_grid.SortOrderGet(false, current));
    ASSERT_EQ(1, current.GetCount());
    EXPECT_EQ(1, current.GetItem(0).m_nRowColNo);
    EXPECT_FALSE(current.GetItem(0).IsAscending());
    // The same single column again with toggling: the other direction.
    ASSERT_TRUE(m_grid.SortTree(order, false, true, true, nullptr, false));
    EXPECT_EQ("A A1 A2 B C", Rows());
    ASSERT_TRUE(m_grid.SortOrderGet(false, current));
    EXPECT_TRUE(current.GetItem(0).IsAscending());
    // A removed subtree: the window hears of each node.
    m_grid.m_destroyed.clear();
    EXPECT_EQ(2u, m_grid.RemoveNode(m_pA2, false, false));
    EXPECT_EQ(2u, m_grid.m_destroyed.size());
}

TEST_F(TreeGridWndTest, HidingAndCollapsingMoveTheFocus)
{
    ASSERT_TRUE(m_grid.FocusNode(m_pA21, 1, false));
    EXPECT_EQ(m_pA21, m_grid.GetFocusedNode());
    EXPECT_EQ(CPoint(1, 3), m_grid.GetFocusCell());
    // Collapsing an ancestor of the focused node focuses it.
    m_grid.ExpandNode(m_pA2, 1, false);
    EXPECT_EQ(m_pA2, m_grid.GetFocusedNode());
    EXPECT_EQ(1, m_grid.GetFocusCell().x);
    // Hiding another node keeps the focus on its node.
    m_grid.SetNodeHidden(m_pA1, true, false);
    EXPECT_EQ(m_pA2, m_grid.GetFocusedNode());
    EXPECT_EQ(1, m_grid.GetFocusCell().y);
    // Hiding an ancestor of the focused node clears the focus.
    m_grid.SetNodeHidden(m_pA, true, false);
    EXPECT_EQ(CPoint(-1, -1), m_grid.GetFocusCell());
    EXPECT_EQ("B C", Rows());
    EXPECT_FALSE(m_grid.FocusNode(m_grid.GetRootNode(), 0, false));
}

TEST_F(TreeGridWndTest, JoiningNodeCells)
{
    for (Node* pNode : {m_pA, m_pB, m_pC})
        m_grid.GetNodeCell(pNode, 0, 0, RUNTIME_CLASS(CExtGridCellString));
    struct
    {
        LONG cx, cy;
        Node* pNode;
        LONG nColumn;
        bool bStrict;
        bool bExpected;
    } cases[] = {
        {1, 1, m_pA, 0, false, true},  {2, 2, m_pA, 0, false, true},     {2, 3, m_pA, 0, false, true},
        {1, 4, m_pA, 0, false, false}, {3, 1, m_pA, 0, false, false},    {1, 2, m_pC, 0, false, false},
        {0, 1, m_pA, 0, false, false}, {1, 1, nullptr, 0, false, false}, {2, 1, m_pA1, 0, true, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.bExpected,
                  m_grid.CanJoinNodeCells(each.cx, each.cy, each.pNode, each.nColumn, 0, each.bStrict, false))
            << each.cx << "x" << each.cy << " at " << Name(each.pNode);
    ASSERT_TRUE(m_grid.JoinNodeCells(2, 2, m_pA, 0));
    EXPECT_EQ(CSize(2, 2), m_grid.GetNodeCellJoin(m_pA, 0));
    EXPECT_EQ(CSize(-1, -1), m_grid.GetNodeCellJoin(m_pB, 1));
    Node* pAnchor = m_pB;
    LONG nColumn = 1;
    EXPECT_TRUE(m_grid.FindJoinAnchor(pAnchor, nColumn));
    EXPECT_EQ(m_pA, pAnchor);
    EXPECT_EQ(0, nColumn);
    // A join over a sibling's own join that reaches out is refused.
    EXPECT_FALSE(m_grid.CanJoinNodeCells(1, 2, m_pB, 0, 0, false, false) &&
                 m_grid.GetNodeCellJoin(m_pB, 0) == CSize(1, 1));
}

// Dotted lines: every even coordinate in [a, b) of the line red, the odd
// ones not.
void ExpectDotted(const test_support::PixelCapture& capture, bool bHorz, int nFixed, int a, int b, const char* pszWhat)
{
    for (int i = a; i < b; ++i)
    {
        const COLORREF clr = bHorz ? capture.GetPixel(i, nFixed) : capture.GetPixel(nFixed, i);
        EXPECT_EQ(i % 2 == 0, clr == kLine) << pszWhat << " at " << i;
    }
}

TEST_F(TreeGridWndTest, TheOutlinePaintsDottedLinesAndButtons)
{
    test_support::PixelCapture capture;
    Print(capture);
    CRect rcItem;
    const CRect rcA = CellRect(0, 0, &rcItem);
    EXPECT_EQ(rcItem.left + 19, rcA.left);
    EXPECT_EQ(rcItem.left + 38, CellRect(0, 1).left);
    // Row A: its own horizontal line right of the glyph, its vertical line
    // above the glyph (B follows).
    const int h = rcItem.Height(), ym = rcItem.top + std::min(19, h) / 2, xm = rcItem.left + 9;
    ExpectDotted(capture, true, ym, rcItem.left + 15, rcA.left, "A horizontal");
    ExpectDotted(capture, false, xm, rcItem.top, rcItem.top + 2, "A vertical");
    // Row A1 (between A and B): the ancestor's line over the whole row.
    CRect rcItemA1;
    CellRect(0, 1, &rcItemA1);
    ExpectDotted(capture, false, xm, rcItemA1.top, rcItemA1.bottom - 1, "A's line beside A1");
    // Row C, the last: the vertical line stops at the middle.
    CRect rcItemC;
    CellRect(0, 4, &rcItemC);
    const int ymC = rcItemC.top + std::min(19, rcItemC.Height()) / 2;
    ExpectDotted(capture, false, xm, rcItemC.top, ymC, "C vertical");
    for (int y = ymC + 1; y < rcItemC.bottom - 1; ++y)
        EXPECT_NE(kLine, capture.GetPixel(xm, y)) << y;
    ExpectDotted(capture, true, ymC, xm + 1, rcItemC.left + 19, "C horizontal");
    capture.SaveForDebug("tree_outline");
}

TEST_F(TreeGridWndTest, ExpandGlyphsAndIcons)
{
    test_support::PixelCapture capture;
    Print(capture);
    auto glyphsByRow = [&]() {
        std::vector<int> glyphs(5, -1);
        for (const auto& glyph : m_grid.m_theme.m_glyphs)
            for (int r = 0; r < 5; ++r)
            {
                CRect rcItem;
                CellRect(0, r, &rcItem);
                if (glyph.y >= rcItem.top && glyph.y < rcItem.bottom)
                    glyphs[size_t(r)] = glyph.nIndex;
            }
        m_grid.m_theme.m_glyphs.clear();
        return glyphs;
    };
    EXPECT_EQ((std::vector<int>{51, -1, 50, 50, -1}), glyphsByRow());
    m_grid.SetTreeStyle(0);
    Print(capture);
    EXPECT_EQ((std::vector<int>{25, -1, 24, 24, -1}), glyphsByRow());
    // Indent 0: a button only with style bit 1 (of the default indent).
    m_pA2->SetIndent(0);
    Print(capture);
    EXPECT_EQ(-1, glyphsByRow()[2]);
    const CRect rcA2 = CellRect(0, 2);
    EXPECT_EQ(CellRect(0, 0).left, rcA2.left);
    CExtGridHitTestInfo hit(CPoint(rcA2.left - 9, rcA2.CenterPoint().y));
    m_grid.HitTest(hit);
    EXPECT_EQ(DWORD(CExtTreeGridWnd::HT_TREE_OUTLINE), hit.m_dwAreaFlags & 0x1C00000);
    m_grid.SetTreeStyle(CExtTreeGridWnd::TREE_BUTTON_AT_ZERO_INDENT);
    Print(capture);
    EXPECT_EQ(24, glyphsByRow()[2]);
    hit = CExtGridHitTestInfo(CPoint(rcA2.left - 9, rcA2.CenterPoint().y));
    m_grid.HitTest(hit);
    EXPECT_EQ(DWORD(0x1C00000), hit.m_dwAreaFlags & 0x1C00000);
    m_pA2->SetIndent(-1);
    // Both icons set: drawn instead of the glyphs.
    const COLORREF kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 200);
    for (auto* pEach : {&m_grid.m_iconExpanded, &m_grid.m_iconCollapsed})
    {
        HDC hScreen = ::GetDC(nullptr);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 8, 8);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        HBRUSH hBrush = ::CreateSolidBrush(pEach == &m_grid.m_iconExpanded ? kGreen : kBlue);
        RECT rc = {0, 0, 8, 8};
        ::FillRect(hMem, &rc, hBrush);
        ::DeleteObject(hBrush);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        ::ReleaseDC(nullptr, hScreen);
        ASSERT_TRUE(pEach->AssignFromHBITMAP(hBitmap));
        ::DeleteObject(hBitmap);
    }
    Print(capture);
    EXPECT_EQ(-1, glyphsByRow()[0]);
    const CRect rcA = CellRect(0, 0), rcB = CellRect(0, 3);
    EXPECT_EQ(kGreen, capture.GetPixel(rcA.left - 10, rcA.top + 5));
    EXPECT_EQ(kBlue, capture.GetPixel(rcB.left - 10, rcB.top + 5));
}

TEST_F(TreeGridWndTest, ClicksOnAndBesideTheButton)
{
    test_support::TestWindow* pParent = &m_parent;
    pParent->ShowAndPaint();
    // Beside A2's button, in its ancestor's band: nothing.
    const CRect rcA2 = CellRect(0, 2);
    test_support::ClickClient(m_grid.m_hWnd, CPoint(rcA2.left - 30, rcA2.CenterPoint().y));
    EXPECT_FALSE(m_pA2->IsExpanded());
    // On A2's button: toggles.
    test_support::ClickClient(m_grid.m_hWnd, CPoint(rcA2.left - 9, rcA2.CenterPoint().y));
    EXPECT_TRUE(m_pA2->IsExpanded());
    test_support::ClickClient(m_grid.m_hWnd, CPoint(rcA2.left - 9, rcA2.CenterPoint().y));
    EXPECT_FALSE(m_pA2->IsExpanded());
    // A double click on a row with children in another column toggles it.
    const CRect rcB = CellRect(1, 3);
    test_support::MoveToClient(m_grid.m_hWnd, rcB.CenterPoint());
    for (int i = 0; i < 2; ++i)
    {
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    }
    test_support::Settle();
    PumpPosted();
    EXPECT_TRUE(m_pB->IsExpanded());
}

TEST_F(TreeGridWndTest, KeysExpandCollapseAndClimb)
{
    struct
    {
        Node** ppFocus;
        UINT nKey;
        const char* pszRows;
        Node** ppFocused;
    } steps[] = {
        {&m_pA, VK_LEFT, "A B C", &m_pA},
        {&m_pA, VK_RIGHT, "A A1 A2 B C", &m_pA},
        {&m_pA1, VK_LEFT, "A A1 A2 B C", &m_pA},
        {&m_pA1, VK_ADD, "A A1 A2 B C", &m_pA1},
        {&m_pB, VK_SUBTRACT, "A A1 A2 B C", &m_pB},
        {&m_pB, VK_ADD, "A A1 A2 B B1 C", &m_pB},
        {&m_pB, VK_SUBTRACT, "A A1 A2 B C", &m_pB},
        {&m_pA2, VK_RIGHT, "A A1 A2 A21 B C", &m_pA2},
        {&m_pA21, VK_LEFT, "A A1 A2 A21 B C", &m_pA2},
    };
    for (const auto& step : steps)
    {
        m_grid.FocusNode(*step.ppFocus, 0, false);
        PostKey(step.nKey);
        EXPECT_EQ(step.pszRows, Rows()) << Name(*step.ppFocus) << " key " << step.nKey;
        EXPECT_EQ(Name(*step.ppFocused), Name(m_grid.GetFocusedNode())) << Name(*step.ppFocus) << " key " << step.nKey;
    }
}

// Without the root's band the top-level nodes start at the row's left edge
// and have no button there; deeper nodes keep their bands.
TEST_F(TreeGridWndTest, TheRootLevelQueryDecidesTheTopBand)
{
    for (const bool bOutlined : {true, false})
    {
        SCOPED_TRACE(bOutlined);
        m_grid.m_bRootOutlined = bOutlined;
        CRect rcItemA, rcItemA1;
        const CRect rcA = CellRect(0, 0, &rcItemA), rcA1 = CellRect(0, 1, &rcItemA1);
        EXPECT_EQ(rcA.left - rcItemA.left, bOutlined ? 19 : 0);
        EXPECT_EQ(rcA1.left - rcItemA1.left, bOutlined ? 38 : 19);
        CExtGridHitTestInfo hit(CPoint(rcItemA.left + 9, rcA.CenterPoint().y));
        m_grid.HitTest(hit);
        EXPECT_EQ((hit.m_dwAreaFlags & CExtTreeGridWnd::HT_TREE_BUTTON) != 0, bOutlined);
    }
}

// The keys of the outline ask the node's level: Left's climb to the parent
// and the expanding keys are each left to the grid below the level allowed.
TEST_F(TreeGridWndTest, TheLevelQueriesDecideTheOutlineKeys)
{
    struct
    {
        ULONG nParentLevels, nExpandLevels;
        Node** ppFocus;
        UINT nKey;
        const char* pszRows;
        Node** ppFocused;
    } steps[] = {
        {1, ULONG(-1), &m_pA1, VK_LEFT, "A A1 A2 B C", &m_pA1},
        {2, ULONG(-1), &m_pA1, VK_LEFT, "A A1 A2 B C", &m_pA},
        {ULONG(-1), 1, &m_pA2, VK_RIGHT, "A A1 A2 B C", &m_pA2},
        {ULONG(-1), 1, &m_pA2, VK_ADD, "A A1 A2 B C", &m_pA2},
        {ULONG(-1), 1, &m_pB, VK_ADD, "A A1 A2 B B1 C", &m_pB},
        {ULONG(-1), 2, &m_pA2, VK_RIGHT, "A A1 A2 A21 B B1 C", &m_pA2},
        {ULONG(-1), 1, &m_pA2, VK_LEFT, "A A1 A2 A21 B B1 C", &m_pA2},
        {ULONG(-1), 1, &m_pA2, VK_SUBTRACT, "A A1 A2 A21 B B1 C", &m_pA2},
        {ULONG(-1), 2, &m_pA2, VK_SUBTRACT, "A A1 A2 B B1 C", &m_pA2},
    };
    for (const auto& step : steps)
    {
        m_grid.m_nParentKeyLevels = step.nParentLevels;
        m_grid.m_nExpandKeyLevels = step.nExpandLevels;
        m_grid.FocusNode(*step.ppFocus, 0, false);
        PostKey(step.nKey);
        EXPECT_EQ(step.pszRows, Rows()) << Name(*step.ppFocus) << " key " << step.nKey;
        EXPECT_EQ(Name(*step.ppFocused), Name(m_grid.GetFocusedNode())) << Name(*step.ppFocus) << " key " << step.nKey;
    }
}

TEST_F(TreeGridWndTest, FocusFollowsTheTree)
{
    m_grid.SetTreeStyle(CExtTreeGridWnd::TREE_FOCUS_FOLLOWS | CExtTreeGridWnd::TREE_SECOND_GLYPHS);
    m_grid.FocusNode(m_pA, 0, false);
    EXPECT_TRUE(m_pA->IsExpanded());
    m_grid.m_nMaxDepth = 0;
    m_grid.FocusNode(m_pB, 0, false);
    EXPECT_FALSE(m_pA->IsExpanded());
    EXPECT_TRUE(m_pB->IsExpanded());
    EXPECT_EQ(m_pB, m_grid.GetFocusedNode());
    EXPECT_EQ("A B B1 C", Rows());
    EXPECT_EQ(1, m_grid.m_nMaxDepth);
    // Into the node's own subtree: nothing collapses.
    m_grid.FocusNode(m_pB1, 0, false);
    EXPECT_TRUE(m_pB->IsExpanded());
    EXPECT_EQ(m_pB1, m_grid.GetFocusedNode());
    // Collapsing the parent of the focused node: it stays collapsed with the
    // focus (the window's own focus moves follow nothing).
    m_grid.ExpandNode(m_pB, 1, false);
    EXPECT_FALSE(m_pB->IsExpanded());
    EXPECT_EQ(m_pB, m_grid.GetFocusedNode());
    PostKey(VK_RIGHT);
    EXPECT_TRUE(m_pB->IsExpanded());
    PostKey(VK_LEFT);
    EXPECT_FALSE(m_pB->IsExpanded());
}

TEST_F(TreeGridWndTest, HeaderFiltersHideSubtrees)
{
    m_grid.SetTopOuterRowCount(1, false);
    EXPECT_EQ("A A1 A2 B C", Rows());
    auto* pFilter = dynamic_cast<CTreeFakeFilterCell*>(m_grid.GetCell(1, 0, 0, -1, RUNTIME_CLASS(CTreeFakeFilterCell)));
    ASSERT_NE(nullptr, pFilter);
    pFilter->m_strRejected = "A";
    EXPECT_TRUE(m_grid.FilterRows(0, true, nullptr, false));
    EXPECT_EQ("B C", Rows());
    EXPECT_TRUE(m_pA->IsHidden());
    EXPECT_FALSE(m_pA1->IsHidden()); // not visited
    pFilter->m_strRejected = "A1";
    m_grid.FilterRows(0, true, nullptr, false);
    EXPECT_EQ("A A2 B C", Rows());
    // Collected texts: hidden ones only when asked, leaves only when asked.
    CStringArray arrAll, arrShown, arrLeaves;
    m_grid.CollectColumnTexts(nullptr, arrAll, 1, false, true);
    m_grid.CollectColumnTexts(nullptr, arrShown, 1, false, false);
    m_grid.CollectColumnTexts(nullptr, arrLeaves, 1, true, true);
    auto join = [](const CStringArray& arr) {
        std::string s;
        for (INT_PTR i = 0; i < arr.GetSize(); ++i)
            s += (i == 0 ? "" : " ") + std::string(arr[i]);
        return s;
    };
    EXPECT_EQ("A A1 A2 A21 B B1 C", join(arrAll));
    EXPECT_EQ("A A2 A21 B B1 C", join(arrShown));
    EXPECT_EQ("A1 A21 B1 C", join(arrLeaves));
    // Clearing shows every node.
    EXPECT_TRUE(m_grid.ClearHeaderFilters());
    EXPECT_EQ("A A1 A2 B C", Rows());

    // Refilling the value lists: every node's text, hidden ones included,
    // into a column's filter cell when there is one; none is made.
    pFilter->m_arrValues.Add("stale");
    m_grid.RefreshColumnFilterValues(-1, true, 0);
    EXPECT_EQ("A A1 A2 A21 B B1 C", join(pFilter->m_arrValues));
    EXPECT_EQ(nullptr, dynamic_cast<CTreeFakeFilterCell*>(m_grid.GetCell(0, 0, 0, -1, nullptr, true, false)));
    // The row direction is disabled.
    m_grid.RefreshRowFilterValues(-1, true, 0);
    EXPECT_EQ(7, pFilter->m_arrValues.GetSize());
}

// The filter is asked about every node in tree order except the descendants
// of a rejected one, at any depth and with a collapsed subtree; clearing
// gives back the same rows with the expanded states untouched.
TEST_F(TreeGridWndTest, HeaderFilterSkipsRejectedSubtreesAndClearsBack)
{
    m_grid.SetTopOuterRowCount(1, false);
    auto* pFilter = dynamic_cast<CTreeFakeFilterCell*>(m_grid.GetCell(1, 0, 0, -1, RUNTIME_CLASS(CTreeFakeFilterCell)));
    ASSERT_NE(nullptr, pFilter);
    const struct
    {
        const char* pszRejected;
        const char* pszAsked;
        const char* pszRows;
    } kCases[] = {
        {"A", "A B B1 C", "B C"},
        {"A1", "A A1 A2 A21 B B1 C", "A A2 B C"},
        {"A2", "A A1 A2 B B1 C", "A A1 B C"},
        {"A21", "A A1 A2 A21 B B1 C", "A A1 A2 B C"},
        {"B", "A A1 A2 A21 B C", "A A1 A2 C"},
        {"C", "A A1 A2 A21 B B1 C", "A A1 A2 B"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszRejected);
        pFilter->m_strRejected = c.pszRejected;
        pFilter->m_strAsked.clear();
        EXPECT_TRUE(m_grid.FilterRows(0, true, nullptr, false));
        EXPECT_EQ(c.pszAsked, pFilter->m_strAsked);
        EXPECT_EQ(c.pszRows, Rows());
        EXPECT_TRUE(m_grid.ClearHeaderFilters());
        EXPECT_EQ("A A1 A2 B C", Rows());
        for (Node* pNode : {m_pA, m_pA1, m_pA2, m_pA21, m_pB, m_pB1, m_pC})
            EXPECT_FALSE(pNode->IsHidden()) << Name(pNode);
        EXPECT_TRUE(m_pA->IsExpanded());
        EXPECT_FALSE(m_pA2->IsExpanded());
        EXPECT_FALSE(m_pB->IsExpanded());
    }
}

// Ending the hover runs inside the update suspension: an immediate repaint
// asked for while the hovered cell lets go is held back (no WM_PAINT until
// the hover has ended), and the suspension's end lays the grid out again and
// leaves the redraw pending, which then paints once.
TEST_F(TreeGridWndTest, EndingTheHoverRedrawsAfterTheSuspension)
{
    m_grid.UpdateWindow();
    ::ValidateRect(m_grid.m_hWnd, nullptr);
    CExtGridHitTestInfo& hover = m_grid.GetHoverInfo();
    hover.Empty();
    hover.m_dwAreaFlags = CExtGridHitTestInfo::HT_INNER;
    hover.m_nColNo = 1;
    hover.m_nRowNo = 0;
    m_grid.m_bRepaintOnHoverChange = true;
    const int nPaintsBefore = m_grid.m_nPaints;
    m_grid.EndHover(false);
    m_grid.m_bRepaintOnHoverChange = false;
    EXPECT_EQ(nPaintsBefore, m_grid.m_nPaintsAtHoverChange);
    EXPECT_EQ(nPaintsBefore, m_grid.m_nPaints);
    RECT rcUpdate;
    EXPECT_TRUE(::GetUpdateRect(m_grid.m_hWnd, &rcUpdate, FALSE));
    m_grid.UpdateWindow();
    EXPECT_EQ(nPaintsBefore + 1, m_grid.m_nPaints);
    EXPECT_FALSE(::GetUpdateRect(m_grid.m_hWnd, &rcUpdate, FALSE));
}

// EnsureChildrenVisible: a node above the view is scrolled to the top; a
// node whose expanded block runs past the bottom shows its block, and its
// own row stays in view (at the top when the block is taller than the view);
// a block already in view scrolls nothing.
TEST_F(TreeGridWndTest, EnsureChildrenVisibleShowsTheNodesBlock)
{
    Node* pD = Add(nullptr, "D");
    for (int i = 0; i < 40; ++i)
        Add(pD, "D child");
    Node* pE = Add(nullptr, "E");
    Add(pE, "E1");
    Add(pE, "E2");
    for (int i = 0; i < 40; ++i)
        Add(nullptr, "tail");
    m_grid.GetTreeProvider().ExpandNode(pD, 2);
    m_grid.GetTreeProvider().ExpandNode(pE, 2);
    m_grid.UpdateScrollBars();
    const CRect rcFirst = m_grid.GetVisibleItemRange();
    ASSERT_LT(rcFirst.bottom - rcFirst.top, 40);

    // The tall block from the top: D ends at the top of the view.
    m_grid.EnsureRowVisible(0, false);
    m_grid.EnsureChildrenVisible(pD, false);
    EXPECT_EQ(m_grid.GetNodeRow(pD), m_grid.GetVisibleItemRange().top);

    // E's short block below the view: its last child at the bottom, E shown.
    m_grid.EnsureRowVisible(0, false);
    m_grid.EnsureChildrenVisible(pE, false);
    CRect rcView = m_grid.GetVisibleItemRange();
    const LONG nE = m_grid.GetNodeRow(pE);
    EXPECT_GE(rcView.bottom, nE + 2);
    EXPECT_LE(rcView.top, nE);
    EXPECT_GT(rcView.top, 0);

    // In view already: nothing scrolls.
    const CRect rcBefore = rcView;
    m_grid.EnsureChildrenVisible(pE, false);
    EXPECT_EQ(rcBefore, m_grid.GetVisibleItemRange());

    // A above the view: scrolled to the top of it.
    m_grid.EnsureChildrenVisible(m_pA, false);
    EXPECT_EQ(m_grid.GetNodeRow(m_pA), m_grid.GetVisibleItemRange().top);
}

} // namespace
