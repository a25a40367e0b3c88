// CExtScrollItemWnd: 100 rows of 20 pixels and 3 columns of 100 in a client
// 410 pixels high, with a themed vertical bar: item scrolling, pixel steps,
// the virtual thumb, the scroll-state veto, the item-window style of a
// subclassed window, the painting walk over exactly the visible cells, and
// the bars of an exact fit in pixels.
#include <gtest/gtest.h>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroll_item_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "tests/support/test_window.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using SCROLL_STATE = CExtScrollItemWnd::SCROLL_STATE;

class CTestItemWnd : public CExtScrollItemWnd
{
public:
    int m_nRows = 100;
    int m_nColumns = 3;
    mutable CExtScrollBar m_barH;
    mutable CExtScrollBar m_barV;
    bool m_bVeto = false;
    int m_nStateChanges = 0;
    int m_nUpdateCalls = 0;
    std::vector<CPoint> m_contentMoves;
    // The walk: the visited (column, row) pairs, and where to stop.
    std::vector<std::pair<int, int>> m_visited;
    int m_nStopColumnAfter = INT_MAX;
    int m_nStopRowAfter = INT_MAX;

    bool CreateIn(CWnd* pParent, DWORD dwItemStyle)
    {
        if (!Create(pParent, CRect(0, 0, 317, 410), 1, dwItemStyle, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN) ||
            m_barV.GetSafeHwnd() == nullptr)
            return false;
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(317, 410));
        return true;
    }

    CSize GetTotalSize() override
    {
        const CSize sizeBase = CExtScrollItemWnd::GetTotalSize();
        return CSize(GetScrollModeH() == SCROLL_MODE_VIRTUAL ? sizeBase.cx : m_nColumns,
                     GetScrollModeV() == SCROLL_MODE_VIRTUAL ? sizeBase.cy : m_nRows);
    }
    // The bars are made with the window, before its first layout.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
        {
            if (CExtScrollItemWnd::WindowProc(message, wParam, lParam) != 0 ||
                !m_barH.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 0, 0), this, 2) ||
                !m_barV.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 3))
                return -1;
            return 0;
        }
        return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
    }
    CSize GetItemSize() override { return CSize(100, 20); }
    int GetColumnExtent(int, int& nBefore, int& nAfter) override
    {
        nBefore = nAfter = 1;
        return 100;
    }
    int GetRowExtent(int, int& nBefore, int& nAfter) override
    {
        nBefore = nAfter = 0;
        return 20;
    }
    CScrollBar* GetScrollBarCtrl(int nBar) const override
    {
        return nBar == SB_HORZ ? static_cast<CScrollBar*>(&m_barH) : static_cast<CScrollBar*>(&m_barV);
    }
    bool OnScrollStateChanging(const SCROLL_STATE&, const SCROLL_STATE&) override
    {
        ++m_nStateChanges;
        return !m_bVeto;
    }
    void UpdateScrollBars() override
    {
        ++m_nUpdateCalls;
        CExtScrollItemWnd::UpdateScrollBars();
    }
    void ScrollContent(int dx, int dy, const RECT* pRectScroll, const RECT* pRectClip) override
    {
        m_contentMoves.emplace_back(dx, dy);
        CExtScrollItemWnd::ScrollContent(dx, dy, pRectScroll, pRectClip);
    }
    bool VisitCell(CDC&, void*, int, int, int nColumn, int nRow, const RECT&, const RECT&, const RECT&,
                   bool& bStopColumnWalk, bool& bStopRowWalk, void*, bool) override
    {
        m_visited.emplace_back(nColumn, nRow);
        if (nColumn >= m_nStopColumnAfter)
            bStopColumnWalk = true;
        if (nRow >= m_nStopRowAfter)
            bStopRowWalk = true;
        return false;
    }
    // The cells a paint of the whole window visits.
    std::vector<std::pair<int, int>> Walk()
    {
        m_visited.clear();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return m_visited;
    }
};

class ScrollItemWndTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd())); }
    void TearDown() override
    {
        if (::IsWindow(m_wnd.GetSafeHwnd()))
            m_wnd.DestroyWindow();
        m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    int PosV() { return m_wnd.m_barV.GetScrollPos(); }

    test_support::TestWindow m_window{500, 500};
    CWnd m_parent;
    CTestItemWnd m_wnd;
};

std::vector<std::pair<int, int>> Cells(int nFirstColumn, int nLastColumn, int nFirstRow, int nLastRow,
                                       bool bColumnsFirst)
{
    std::vector<std::pair<int, int>> cells;
    if (bColumnsFirst)
    {
        for (int c = nFirstColumn; c <= nLastColumn; ++c)
            for (int r = nFirstRow; r <= nLastRow; ++r)
                cells.emplace_back(c, r);
    }
    else
    {
        for (int r = nFirstRow; r <= nLastRow; ++r)
            for (int c = nFirstColumn; c <= nLastColumn; ++c)
                cells.emplace_back(c, r);
    }
    return cells;
}

TEST_F(ScrollItemWndTest, ItemModeScrollsWholeRows)
{
    ASSERT_TRUE(m_wnd.CreateIn(&m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS));
    char szClass[64] = {};
    ::GetClassNameA(m_wnd.m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ(CExtScrollItemWnd::g_szClassName, szClass);
    // 410 pixels hold 20 whole rows: limit 80; the part row counts in the
    // stored page while rows follow.
    SCROLLINFO si = {sizeof(si)};
    ASSERT_TRUE(m_wnd.m_barV.GetScrollInfo(&si, SIF_ALL));
    EXPECT_EQ(99, si.nMax);
    EXPECT_EQ(20u, si.nPage);
    EXPECT_EQ(80, m_wnd.GetScrollBarLimit(SB_VERT));
    EXPECT_EQ(20, m_wnd.GetPageSize(0).cy);
    EXPECT_EQ(CSize(1, 1), m_wnd.GetLineSize(1));
    // Three columns fit: no horizontal bar.
    EXPECT_FALSE(m_wnd.m_barH.IsWindowVisible());
    const SCROLL_STATE& ss = m_wnd.GetScrollState();
    EXPECT_EQ(0, ss.vPos);
    EXPECT_EQ(80, ss.vLimit);
    EXPECT_EQ(21, ss.vPage);
    EXPECT_TRUE(ss.atStartV);
    EXPECT_FALSE(ss.atEndV);

    struct Step
    {
        UINT nCode;
        int nExpected;
    };
    const Step steps[] = {{SB_LINEDOWN, 1}, {SB_PAGEDOWN, 21}, {SB_PAGEUP, 1},
                          {SB_BOTTOM, 80},  {SB_PAGEDOWN, 80}, {SB_TOP, 0}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.nCode);
        m_wnd.ScrollByCode((step.nCode << 8) | 0xFF, 0, true);
        EXPECT_EQ(step.nExpected, PosV());
        EXPECT_EQ(step.nExpected, m_wnd.GetScrollState().vPos);
    }
    // At the end: the page is the whole rows only, and the end flag is up.
    m_wnd.ScrollByCode((SB_BOTTOM << 8) | 0xFF, 0, true);
    EXPECT_EQ(20, m_wnd.GetScrollState().vPage);
    EXPECT_TRUE(m_wnd.GetScrollState().atEndV);
    // A row moves the content by its 20 pixels.
    m_wnd.m_contentMoves.clear();
    m_wnd.ScrollByCode((SB_LINEUP << 8) | 0xFF, 0, true);
    ASSERT_FALSE(m_wnd.m_contentMoves.empty());
    EXPECT_EQ(CPoint(0, 20), m_wnd.m_contentMoves.back());
}

TEST_F(ScrollItemWndTest, PixelModeStepsThreePixelsAndPagesTheClient)
{
    m_wnd.m_nRows = 2000; // the pixel mode reads the total in pixels
    ASSERT_TRUE(m_wnd.CreateIn(&m_parent, CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS));
    CRect rc;
    m_wnd.GetClientRectNoBars(rc);
    EXPECT_EQ(CSize(3, 3), m_wnd.GetLineSize(1));
    EXPECT_EQ(rc.Size(), m_wnd.GetPageSize(1));
    m_wnd.ScrollByCode((SB_LINEDOWN << 8) | 0xFF, 0, true);
    EXPECT_EQ(3, PosV());
    m_wnd.ScrollByCode((SB_PAGEDOWN << 8) | 0xFF, 0, true);
    EXPECT_EQ(3 + rc.Height(), PosV());
}

TEST_F(ScrollItemWndTest, VirtualModeThumbShowsStartMiddleOrEnd)
{
    ASSERT_TRUE(m_wnd.CreateIn(&m_parent, CExtScrollItemWnd::SIWS_V_VIRTUAL));
    // Neither at the start nor at the end: the thumb in the middle.
    EXPECT_TRUE(m_wnd.m_barV.IsWindowEnabled());
    EXPECT_EQ(CExtScrollItemWnd::VIRTUAL_POS_MIDDLE, PosV());
    const int nLimit = m_wnd.GetScrollBarLimit(SB_VERT);
    EXPECT_EQ(CExtScrollItemWnd::VIRTUAL_MAXIMUM - 20 + 1, nLimit);
    // A page down near the largest int stops at the limit.
    m_wnd.SetScrollBarPos(SB_VERT, nLimit - 5, false);
    m_wnd.m_contentMoves.clear();
    EXPECT_TRUE(m_wnd.ScrollByCode((SB_PAGEDOWN << 8) | 0xFF, 0, true));
    EXPECT_EQ(nLimit, PosV());
    // A jump from the start to the end moves at most the client's height in
    // pixels (a full repaint), not a wrapped product.
    m_wnd.SetScrollBarPos(SB_VERT, 0, false);
    m_wnd.m_contentMoves.clear();
    EXPECT_TRUE(m_wnd.ScrollByCode((SB_THUMBPOSITION << 8) | 0xFF, 7, true));
    EXPECT_EQ(nLimit, PosV());
    ASSERT_EQ(1u, m_wnd.m_contentMoves.size());
    CRect rc;
    m_wnd.GetClientRectNoBars(rc);
    EXPECT_EQ(CPoint(0, -rc.Height()), m_wnd.m_contentMoves.back());
    // Thumb position 0: the start.
    EXPECT_TRUE(m_wnd.ScrollByCode((SB_THUMBPOSITION << 8) | 0xFF, 0, true));
    EXPECT_EQ(0, PosV());
    // Thumb tracking follows the themed bar; with its bit off it refuses.
    EXPECT_TRUE(m_wnd.IsThumbTrackEnabled(false));
    m_wnd.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_V_NO_THUMBTRACK, 0, false);
    EXPECT_FALSE(m_wnd.ScrollByCode((SB_THUMBTRACK << 8) | 0xFF, 3, true));
    EXPECT_EQ(0, PosV());
}

TEST_F(ScrollItemWndTest, RefusedScrollStateLeavesEverything)
{
    ASSERT_TRUE(m_wnd.CreateIn(&m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS));
    m_wnd.ScrollByCode((SB_LINEDOWN << 8) | 0xFF, 0, true);
    const SCROLL_STATE ssBefore = m_wnd.GetScrollState();
    m_wnd.m_bVeto = true;
    m_wnd.m_nStateChanges = 0;
    EXPECT_FALSE(m_wnd.ScrollByCode((SB_PAGEDOWN << 8) | 0xFF, 0, true));
    EXPECT_EQ(1, m_wnd.m_nStateChanges);
    EXPECT_EQ(1, PosV());
    EXPECT_TRUE(ssBefore == m_wnd.GetScrollState());
    // An unchanged state is not asked about.
    EXPECT_TRUE(m_wnd.ScrollByOffset(0, 0, true));
    EXPECT_EQ(1, m_wnd.m_nStateChanges);
    // SyncScrollState always asks.
    m_wnd.m_bVeto = false;
    EXPECT_TRUE(m_wnd.SyncScrollState(-1, 40, true));
    EXPECT_EQ(40, PosV());
    EXPECT_EQ(40, m_wnd.GetScrollState().vPos);
}

TEST_F(ScrollItemWndTest, ItemWndStyleOperations)
{
    ASSERT_TRUE(m_wnd.CreateIn(&m_parent, CExtScrollItemWnd::SIWS_V_ITEMS));
    m_wnd.m_nUpdateCalls = 0;
    EXPECT_EQ(static_cast<DWORD>(CExtScrollItemWnd::SIWS_V_ITEMS), m_wnd.ModifyItemWndStyle(0, 0, true));
    EXPECT_EQ(0, m_wnd.m_nUpdateCalls);
    EXPECT_EQ(0u, m_wnd.ModifyItemWndStyleEx(CExtScrollItemWnd::SIWS_EX_THEME_COLORS | 0x10, 0, false));
    EXPECT_EQ(CExtScrollItemWnd::SIWS_EX_THEME_COLORS | 0x10, m_wnd.ModifyItemWndStyleEx(0, 0x10, false));
    EXPECT_EQ(CExtScrollItemWnd::SCROLL_MODE_ITEMS, m_wnd.SetScrollModeV(CExtScrollItemWnd::SCROLL_MODE_PIXELS));
    EXPECT_EQ(CExtScrollItemWnd::SCROLL_MODE_PIXELS, m_wnd.GetScrollModeV());
    EXPECT_GT(m_wnd.m_nUpdateCalls, 0);
    // The theme bit picks the theme's brush of each pair.
    CExtPaintManager* pPM = m_wnd.GetPaintManager();
    ASSERT_NE(nullptr, pPM);
    EXPECT_EQ(&pPM->m_brushDarker, &m_wnd.GetItemHelperBrush(-2));
    EXPECT_EQ(pPM->GetColor(COLOR_WINDOW, &m_wnd), m_wnd.GetItemColor(COLOR_WINDOW));
    m_wnd.ModifyItemWndStyleEx(0, CExtScrollItemWnd::SIWS_EX_THEME_COLORS, false);
    EXPECT_EQ(&pPM->m_brushDarkerSys, &m_wnd.GetItemHelperBrush(-2));
    EXPECT_EQ(&pPM->m_brushLightestSys, &m_wnd.GetItemHelperBrush(7));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), m_wnd.GetItemColor(COLOR_WINDOW));
}

TEST_F(ScrollItemWndTest, SubclassedWindowTakesItsLowStyleWord)
{
    ASSERT_TRUE(CExtScrollItemWnd::RegisterScrollItemWndClass());
    const HWND hWnd = ::CreateWindowExA(0, CExtScrollItemWnd::g_szClassName, "", WS_CHILD | WS_VISIBLE | 0x0001, 0, 0,
                                        200, 100, m_window.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    CExtScrollItemWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(0x0001u, wnd.GetItemWndStyle());
    EXPECT_EQ(CExtScrollItemWnd::SCROLL_MODE_PIXELS, wnd.GetScrollModeH());
    EXPECT_EQ(0u, static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE)) & 0xFFFF);
    // Nothing to scroll (the base total is empty): positions stay 0.
    wnd.ScrollByCode(SB_LINERIGHT | 0xFF00, 0, true);
    EXPECT_EQ(CPoint(0, 0), wnd.GetScrollPositions());
    wnd.DestroyWindow();
}

TEST_F(ScrollItemWndTest, PaintingWalkVisitsExactlyTheVisibleCells)
{
    m_window.ShowAndPaint();
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        int nFirstRow;
        int nStopColumnAfter, nStopRowAfter;
        std::vector<std::pair<int, int>> expected;
    };
    const DWORD dwItems = CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS;
    const DWORD dwColumnsFirst = dwItems | CExtScrollItemWnd::SIWS_COLUMNS_FIRST;
    std::vector<std::pair<int, int>> stopColumn;
    for (int r = 0; r <= 20; ++r)
        for (int c = 0; c <= 1; ++c)
            stopColumn.emplace_back(c, r);
    // Row-major: the row walk ends at the first cell of row 5; column-major: each
    // column's walk of rows ends at row 5 and the next column follows.
    std::vector<std::pair<int, int>> stopRow = Cells(0, 2, 0, 4, false);
    stopRow.emplace_back(0, 5);
    std::vector<std::pair<int, int>> stopRowColumnsFirst = Cells(0, 2, 0, 5, true);
    const Case cases[] = {
        {"rows first", dwItems, 0, INT_MAX, INT_MAX, Cells(0, 2, 0, 20, false)},
        {"rows first, scrolled", dwItems, 10, INT_MAX, INT_MAX, Cells(0, 2, 10, 30, false)},
        {"columns first", dwColumnsFirst, 0, INT_MAX, INT_MAX, Cells(0, 2, 0, 20, true)},
        {"column walk stops", dwItems, 0, 1, INT_MAX, stopColumn},
        {"row walk stops", dwItems, 0, INT_MAX, 5, stopRow},
        {"row walk stops, columns first", dwColumnsFirst, 0, INT_MAX, 5, stopRowColumnsFirst},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (::IsWindow(m_wnd.GetSafeHwnd()))
            m_wnd.DestroyWindow();
        ASSERT_TRUE(m_wnd.CreateIn(&m_parent, c.dwStyle));
        m_wnd.SyncScrollState(-1, c.nFirstRow, true);
        m_wnd.m_nStopColumnAfter = c.nStopColumnAfter;
        m_wnd.m_nStopRowAfter = c.nStopRowAfter;
        EXPECT_EQ(c.expected, m_wnd.Walk());
    }
    // Both directions without a mode: no bar, no walk.
    m_wnd.DestroyWindow();
    ASSERT_TRUE(m_wnd.CreateIn(&m_parent, 0));
    EXPECT_FALSE(m_wnd.m_barV.IsWindowVisible());
    EXPECT_TRUE(m_wnd.Walk().empty());
}

TEST(ScrollStateTest, PartsCopyResetAndCompare)
{
    SCROLL_STATE a;
    a.Assign(1, 2, 3, 4, 5, 6, true, false, false, true);
    SCROLL_STATE b;
    b.CopyVertPart(a);
    EXPECT_EQ(0, b.hPos);
    EXPECT_EQ(4, b.vPos);
    EXPECT_EQ(6, b.vPage);
    EXPECT_TRUE(b.atEndV);
    EXPECT_FALSE(a == b);
    b.CopyHorzPart(a);
    EXPECT_TRUE(a == b);
    b.atStartH = 0; // the flags are not compared by ==
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Compare(b, false, false, false, false, false, false, true, false, false, false));
    EXPECT_TRUE(a.Compare(b, true, true, true, true, true, true, false, true, true, true));
    b.ResetVertPart();
    EXPECT_EQ(0, b.vLimit);
    EXPECT_EQ(1, b.hPos);
    b.ResetHorzPart();
    EXPECT_TRUE(b == SCROLL_STATE());
}

} // namespace

namespace {

// A window made by a framework create call: its class comes from
// PreCreateWindow and its initial update runs once WM_CREATE is through; a
// refused update fails the creation (no exception crosses the window
// procedure).
class CInitCountingWnd : public CExtScrollItemWnd
{
public:
    int m_nInitialUpdates = 0;
    bool m_bInitOk = true;
    bool OnInitialUpdate() override
    {
        ++m_nInitialUpdates;
        CExtScrollItemWnd::OnInitialUpdate();
        return m_bInitOk;
    }
};

TEST_F(ScrollItemWndTest, FrameworkCreateCallRunsTheInitialUpdateAfterCreation)
{
    for (bool bInitOk : {true, false})
    {
        SCOPED_TRACE(bInitOk ? "accepted" : "refused");
        CInitCountingWnd wnd;
        wnd.m_bInitOk = bInitOk;
        const BOOL bCreated =
            wnd.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | 0x0001, CRect(0, 0, 100, 100), &m_parent, 7);
        EXPECT_EQ(bInitOk, bCreated != FALSE);
        EXPECT_EQ(1, wnd.m_nInitialUpdates);
        if (!bCreated)
            continue;
        char szClass[64] = {};
        ::GetClassNameA(wnd.m_hWnd, szClass, sizeof(szClass));
        EXPECT_STREQ(CExtScrollItemWnd::g_szClassName, szClass);
        // Only a subclassed window takes its low style word.
        EXPECT_EQ(0u, wnd.GetItemWndStyle());
        wnd.DestroyWindow();
    }
}

} // namespace

namespace {

TEST_F(ScrollItemWndTest, KeptBarStaysVisibleButDisabledWhenNotNeeded)
{
    m_wnd.m_nRows = 10; // fewer than a page
    ASSERT_TRUE(m_wnd.CreateIn(&m_parent, CExtScrollItemWnd::SIWS_V_ITEMS | CExtScrollItemWnd::SIWS_V_KEEP_BAR));
    EXPECT_TRUE(m_wnd.m_barV.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(m_wnd.m_barV.IsWindowEnabled());
    // Without the keep bit the bar goes.
    m_wnd.ModifyItemWndStyle(0, CExtScrollItemWnd::SIWS_V_KEEP_BAR, true);
    m_wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(317, 410));
    EXPECT_FALSE(m_wnd.m_barV.GetStyle() & WS_VISIBLE);
}

// In pixels both ways with the two bar controls: once both bars are shown,
// a content that fits the whole client area lets both go, and one that
// fits beside the vertical bar keeps only that bar.
TEST_F(ScrollItemWndTest, ExactFitInPixelsAfterTheBarsWereShown)
{
    m_wnd.m_nColumns = m_wnd.m_nRows = 2000;
    ASSERT_TRUE(m_wnd.CreateIn(&m_parent, CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS));
    const auto shown = [](CWnd& bar) { return (bar.GetStyle() & WS_VISIBLE) != 0; };
    ASSERT_TRUE(shown(m_wnd.m_barH));
    ASSERT_TRUE(shown(m_wnd.m_barV));
    const int cxBar = m_wnd.m_barV.GetVertBarWidth();
    ASSERT_GT(cxBar, 0);
    const struct
    {
        int nColumns, nRows;
        bool bHorz, bVert;
    } cases[] = {{317, 410, false, false}, {2000, 2000, true, true}, {317 - cxBar, 2000, false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nColumns << "x" << c.nRows);
        m_wnd.m_nColumns = c.nColumns;
        m_wnd.m_nRows = c.nRows;
        m_wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(317, 410));
        EXPECT_EQ(c.bHorz, shown(m_wnd.m_barH));
        EXPECT_EQ(c.bVert, shown(m_wnd.m_barV));
    }
}

TEST_F(ScrollItemWndTest, ItemFontIsTheWindowsFontElseTheThemes)
{
    ASSERT_TRUE(m_wnd.CreateIn(&m_parent, CExtScrollItemWnd::SIWS_V_ITEMS));
    CExtPaintManager* pPM = m_wnd.GetPaintManager();
    ASSERT_NE(nullptr, pPM);
    EXPECT_EQ(static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle()), m_wnd.GetItemFont());
    const HFONT hFont = static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT));
    EXPECT_EQ(0, m_wnd.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE));
    EXPECT_EQ(reinterpret_cast<LRESULT>(hFont), m_wnd.SendMessage(WM_GETFONT));
    EXPECT_EQ(hFont, m_wnd.GetItemFont());
}

} // namespace
