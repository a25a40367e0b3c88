// CExtScrollWnd with a small derived window of known sizes (content 1000 by
// 2000, page 100 by 150, line 10 by 16) and two themed scroll-bar controls:
// the wheel, scrolling by code, which bars a content needs, disabling,
// HideScrollBars, the re-entry guard of UpdateScrollBars, the parent's
// WM_RECALCPARENT, and the pixels of the shifted origin and the corner box.
#include <gtest/gtest.h>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroll_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <vector>

namespace {

constexpr COLORREF kContent = RGB(255, 255, 255);
constexpr COLORREF kMark = RGB(200, 0, 0);
// Child ids of the two bar controls; the scroll window itself is created with id 1.
constexpr UINT kBarH = 2;
constexpr UINT kBarV = 3;

// The size queries return the same fields for both directions, so a test can work out each
// expected position by hand and can change a field between two steps. A changed total size needs
// Relayout before the bars follow it.
class CTestScrollWnd : public CExtScrollWnd
{
public:
    CSize m_sizeTotal = CSize(1000, 2000);
    CSize m_sizePage = CSize(100, 150);
    CSize m_sizeLine = CSize(10, 16);
    int m_nWheelLines = 3;
    bool m_bThumbTrack = true;
    // Mutable because GetScrollBarCtrl is const but hands out non-const pointers to these members.
    mutable CExtScrollBar m_barH;
    mutable CExtScrollBar m_barV;
    // Set before creation: the window's own bars (WS_HSCROLL, WS_VSCROLL)
    // instead of the two controls.
    bool m_bOwnBars = false;
    // The re-entry probe: ScrollToPosition runs UpdateScrollBars again.
    bool m_bReenter = false;
    // Counts each entry into UpdateScrollBars, while m_nUpdateRuns leaves out entries made when
    // m_nUpdateDepth is already above 1. The difference shows how many nested calls came in too
    // deep.
    int m_nUpdateCalls = 0;
    int m_nUpdateRuns = 0;

    // Returns false when the window or, in control mode, the vertical bar is not there. m_bOwnBars
    // must be set before the call, because it decides both the window style here and whether
    // WM_CREATE makes the controls. The closing Relayout gives the zero-sized bars their first
    // real place.
    bool CreateIn(CWnd* pParent, const CRect& rc)
    {
        const DWORD dwBars = m_bOwnBars ? WS_HSCROLL | WS_VSCROLL : 0;
        if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | dwBars, rc, pParent,
                      1) ||
            (!m_bOwnBars && m_barV.GetSafeHwnd() == nullptr))
            return false;
        Relayout();
        return true;
    }
    // What a resize does: lay out, update the bars (twice when a bar came or
    // went), refresh.
    void Relayout()
    {
        // The window keeps its size, so Windows sends no WM_SIZE by itself after a test changes
        // the content size or a flag. Sending the message with the current client size runs the
        // layout again.
        CRect rc;
        GetClientRect(&rc);
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    CRect ClientNoBars()
    {
        CRect rc;
        GetClientRectNoBars(rc);
        return rc;
    }

    CSize GetTotalSize() override { return m_sizeTotal; }
    CSize GetPageSize(int) override { return m_sizePage; }
    CSize GetLineSize(int) override { return m_sizeLine; }
    int QueryWheelScrollLines(UINT, short, CPoint) override { return m_nWheelLines; }
    bool IsThumbTrackEnabled(bool) override { return m_bThumbTrack; }
    CScrollBar* GetScrollBarCtrl(int nBar) const override
    {
        // Without a control the base class falls back on the bars that belong to the window, which
        // is why tests of that mode look at WS_HSCROLL and WS_VSCROLL.
        if (m_bOwnBars)
            return nullptr;
        return nBar == SB_HORZ ? static_cast<CScrollBar*>(&m_barH) : static_cast<CScrollBar*>(&m_barV);
    }
    void UpdateScrollBars() override
    {
        // The depth is read before the base class is entered, so the outermost call sees 0 and a
        // call nested in it sees 1. Both count as runs; an entry that sees 2 counts only as a
        // call.
        ++m_nUpdateCalls;
        if (m_nUpdateDepth <= 1)
            ++m_nUpdateRuns;
        CExtScrollWnd::UpdateScrollBars();
    }
    // With the probe on, the base class scrolls first and UpdateScrollBars is then entered again
    // from inside the scroll. The probe stays off by default, so ordinary scrolling in the other
    // tests does not re-enter.
    void ScrollToPosition(CPoint pt) override
    {
        CExtScrollWnd::ScrollToPosition(pt);
        if (m_bReenter)
            UpdateScrollBars();
    }
    // The bars are made with the window, before its first layout.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE && !m_bOwnBars)
        {
            // The base class handles WM_CREATE first, and the bars follow only if it succeeds.
            // Returning -1 makes CreateEx fail, so CreateIn reports a missing bar as a failed
            // creation. The empty rectangles are enough here because the layout places the bars
            // later.
            if (CExtScrollWnd::WindowProc(message, wParam, lParam) != 0 ||
                !m_barH.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, kBarH) ||
                !m_barV.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kBarV))
                return -1;
            return 0;
        }
        return CExtScrollWnd::WindowProc(message, wParam, lParam);
    }
    void PaintContent(CDC& dc) override
    {
        // Drawn in content coordinates with no regard to the scroll position: the base class has
        // to shift the origin. The mark covers 400 to 419 across and 600 to 619 down, so at
        // position (390, 590) it appears at client 10 to 29 in both directions.
        dc.FillSolidRect(0, 0, m_sizeTotal.cx, m_sizeTotal.cy, kContent);
        dc.FillSolidRect(400, 600, 20, 20, kMark);
    }
};

// A parent that can answer WM_RECALCPARENT with a rectangle of its own.
class CTestParent : public CWnd
{
public:
    // While this is empty, WM_RECALCPARENT goes on to CWnd like other messages and the parent
    // offers no size.
    CRect m_rcRecalc = CRect(0, 0, 0, 0);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // lParam points to the sender's rectangle, which is overwritten in place; the result 1
        // tells the sender that it was answered.
        if (message == WM_RECALCPARENT && !m_rcRecalc.IsRectEmpty())
        {
            *reinterpret_cast<RECT*>(lParam) = m_rcRecalc;
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Each test gets a scroll window with a client area of 300 by 200 inside a subclassed test window.
// m_window is declared first so that it is destroyed last, after the two objects that live on its
// handle.
class ScrollWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // m_parent only borrows the handle of m_window. TearDown has to detach it again, because a
        // CWnd that still holds a handle destroys that window in its destructor.
        ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd()));
        ASSERT_TRUE(m_wnd.CreateIn(&m_parent, CRect(10, 10, 310, 210)));
        test_support::PumpPending();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when the window may not exist, and a test may
        // have destroyed it. Destroying it here, not in the destructor, lets the closing messages
        // still reach the overrides and the bar members.
        if (::IsWindow(m_wnd.GetSafeHwnd()))
            m_wnd.DestroyWindow();
        m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    // Read from the bar controls and not from the scroll window, so this has no meaning for a
    // window with m_bOwnBars set.
    CPoint Positions() { return CPoint(m_wnd.m_barH.GetScrollPos(), m_wnd.m_barV.GetScrollPos()); }
    // The largest positions: the content less the client area without bars.
    CPoint Limits()
    {
        // With bars 17 pixels thick the free area is 283 by 183, which gives (717, 1817). It
        // agrees with the bar's own rule: range 0 to 1999 and page 183 give 1999 - 182 = 1817.
        const CRect rc = m_wnd.ClientNoBars();
        return CPoint(m_wnd.m_sizeTotal.cx - rc.Width(), m_wnd.m_sizeTotal.cy - rc.Height());
    }
    // Looks at the window's own style bit. IsWindowVisible would also ask for visible parents, and
    // most tests never show the test window.
    static bool Shown(CWnd& wnd) { return (wnd.GetStyle() & WS_VISIBLE) != 0; }

    test_support::TestWindow m_window{400, 300};
    CTestParent m_parent;
    CTestScrollWnd m_wnd;
};

TEST_F(ScrollWndTest, NeededBarsFollowTheContent)
{
    // The client is 300 by 200; the bars are 17 pixels or so thick.
    struct Case
    {
        CSize sizeTotal;
        bool bHorz, bVert;
    };
    // The order matters. SetUp leaves both bars shown, the first case removes them, and only then
    // is 300 by 200 tried. In the last case 295 fits into 300, but a vertical bar 17 pixels wide
    // leaves 283, so the horizontal bar is needed too.
    const Case cases[] = {
        {CSize(100, 100), false, false}, {CSize(300, 200), false, false}, // fits exactly while no bar is shown
        {CSize(1000, 100), true, false}, {CSize(100, 1000), false, true},
        {CSize(1000, 1000), true, true}, {CSize(295, 1000), true, true}, // the vertical bar makes the width short
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sizeTotal.cx << "x" << c.sizeTotal.cy);
        m_wnd.m_sizeTotal = c.sizeTotal;
        m_wnd.Relayout();
        // A bar that is not needed must be both hidden and disabled, so the two states are
        // compared with the same expectation.
        EXPECT_EQ(c.bHorz, Shown(m_wnd.m_barH));
        EXPECT_EQ(c.bHorz, m_wnd.m_barH.IsWindowEnabled() != FALSE);
        EXPECT_EQ(c.bVert, Shown(m_wnd.m_barV));
        EXPECT_EQ(c.bVert, m_wnd.m_barV.IsWindowEnabled() != FALSE);
        // The bars sit at the bottom and right; with both, the earlier one
        // (the horizontal) leaves the corner free.
        CRect rcClient;
        m_wnd.GetClientRect(&rcClient);
        const CRect rcNoBars = m_wnd.ClientNoBars();
        if (c.bHorz)
        {
            CRect rc;
            // Window rectangles come in screen coordinates and are converted before they are
            // compared with the client rectangles.
            m_wnd.m_barH.GetWindowRect(&rc);
            m_wnd.ScreenToClient(&rc);
            EXPECT_EQ(rcClient.bottom, rc.bottom);
            EXPECT_EQ(rcNoBars.bottom, rc.top);
            // With a vertical bar the horizontal one ends where the content area ends; alone it
            // reaches the client edge.
            EXPECT_EQ(c.bVert ? rcNoBars.right : rcClient.right, rc.right);
        }
        if (c.bVert)
        {
            CRect rc;
            m_wnd.m_barV.GetWindowRect(&rc);
            m_wnd.ScreenToClient(&rc);
            EXPECT_EQ(rcClient.right, rc.right);
            // With no horizontal bar the content area ends at the client bottom, so this one check
            // covers both situations.
            EXPECT_EQ(rcNoBars.bottom, rc.bottom);
        }
        // The range and page the bars carry.
        if (c.bVert)
        {
            // The range includes its last value, hence the minus 1. Content 1000 high in a free
            // area of 200 gives a range of 0 to 999 and a page of 200, so the largest position is
            // 999 - 199 = 800.
            SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE};
            ASSERT_TRUE(m_wnd.m_barV.GetScrollInfo(&si, SIF_RANGE | SIF_PAGE));
            EXPECT_EQ(0, si.nMin);
            EXPECT_EQ(c.sizeTotal.cy - 1, si.nMax);
            EXPECT_EQ(static_cast<UINT>(rcNoBars.Height()), si.nPage);
        }
    }
}

// Once both bars are shown, a content that fits the whole client area makes
// both go again, and one that fits beside a bar keeps only that bar: with
// the two controls and with the window's own bars.
TEST_F(ScrollWndTest, ExactFitAfterTheBarsWereShown)
{
    for (bool bOwnBars : {false, true})
    {
        SCOPED_TRACE(bOwnBars ? "the window's own bars" : "bar controls");
        // A second window placed below the one from the fixture, because m_bOwnBars has to be set
        // before creation. It has the same 300 by 200 client area before bars are taken off.
        CTestScrollWnd wnd;
        wnd.m_bOwnBars = bOwnBars;
        ASSERT_TRUE(wnd.CreateIn(&m_parent, CRect(10, 220, 310, 420)));
        // The window's own bars have no handle to ask; whether they show is part of the window's
        // style.
        const auto shown = [&](bool bHorz) {
            if (bOwnBars)
                return (wnd.GetStyle() & (bHorz ? WS_HSCROLL : WS_VSCROLL)) != 0;
            return Shown(bHorz ? wnd.m_barH : wnd.m_barV);
        };
        // The two kinds of bars take their thickness from different sources, so the expected sizes
        // are computed from the kind in use.
        const int cxBar = bOwnBars ? ::GetSystemMetrics(SM_CXVSCROLL) : wnd.m_barV.GetVertBarWidth();
        const int cyBar = bOwnBars ? ::GetSystemMetrics(SM_CYHSCROLL) : wnd.m_barH.GetHorzBarHeight();
        ASSERT_GT(cxBar, 0);
        ASSERT_GT(cyBar, 0);
        struct Case
        {
            CSize sizeTotal;
            bool bHorz, bVert;
        };
        // Each case starts from the bars the one before left. With bars of 17 pixels, both shown
        // leave 283 by 183, where 300 by 200 does not fit; the bars go only if the fit is tested
        // against the full client area. A width of 283 fits exactly beside the vertical bar, while
        // 300 with a height of 1000 needs both.
        const Case cases[] = {
            {CSize(1000, 1000), true, true},         {CSize(300, 200), false, false},
            {CSize(1000, 1000), true, true},         {CSize(300 - cxBar, 1000), false, true},
            {CSize(1000, 200 - cyBar), true, false}, {CSize(300, 1000), true, true},
            {CSize(300, 200), false, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.sizeTotal.cx << "x" << c.sizeTotal.cy);
            wnd.m_sizeTotal = c.sizeTotal;
            wnd.Relayout();
            EXPECT_EQ(c.bHorz, shown(true));
            EXPECT_EQ(c.bVert, shown(false));
            const CRect rcNoBars = wnd.ClientNoBars();
            // Checks the space as well as the visibility: 283 by 183 with both bars of 17 pixels,
            // and the full 300 by 200 with none.
            EXPECT_EQ(CSize(300 - (c.bVert ? cxBar : 0), 200 - (c.bHorz ? cyBar : 0)), rcNoBars.Size());
        }
        wnd.DestroyWindow();
    }
}

TEST_F(ScrollWndTest, WheelScrollsLinesAndPagesBothWaysWithinOnePage)
{
    // Far enough from both ends that the largest step, a page of 150, is not cut off in either
    // direction.
    const CPoint ptStart(300, 500);
    struct Case
    {
        const char* name;
        short zDelta;
        UINT nFlags;
        int nLines;
        CSize sizeMove;
        bool bHandled;
    };
    // Steps are lines times line size: 3 x 16 = 48 down, or 3 x 10 = 30 across with Shift. A delta
    // of 40 is a third of a notch, so 3 lines become 1 and the move is 16. For 20 lines, 320 is
    // cut to the page of 150.
    const Case cases[] = {
        {"notch down, 3 lines of 16", -120, 0, 3, CSize(0, 48), true},
        {"notch up, 3 lines of 16", 120, 0, 3, CSize(0, -48), true},
        {"page setting down", -120, 0, CExtPmHolder::WHEEL_LINES_PAGE, CSize(0, 150), true},
        {"page setting up", 120, 0, CExtPmHolder::WHEEL_LINES_PAGE, CSize(0, -150), true},
        {"one-line setting down", -120, 0, 1, CSize(0, 16), true},
        // A computed -1 is one line up, not a page.
        {"one-line setting up", 120, 0, 1, CSize(0, -16), true},
        {"partial notch up", 40, 0, 3, CSize(0, -16), true},
        {"partial notch down", -40, 0, 3, CSize(0, 16), true},
        // 20 lines of 16 are more than a page of 150: a page, both ways.
        {"capped down", -120, 0, 20, CSize(0, 150), true},
        {"capped up", 120, 0, 20, CSize(0, -150), true},
        {"shift scrolls horizontally", -120, MK_SHIFT, 3, CSize(30, 0), true},
        {"ctrl is never handled", -120, MK_CONTROL, 3, CSize(0, 0), false},
        {"zero lines", -120, 0, 0, CSize(0, 0), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_wnd.ScrollToPosition(ptStart);
        // Stops here if the start was not reached, since each expected position is counted from
        // it.
        ASSERT_EQ(ptStart, Positions());
        m_wnd.m_nWheelLines = c.nLines;
        CPoint ptScreen(50, 50);
        m_wnd.ClientToScreen(&ptScreen);
        EXPECT_EQ(c.bHandled, m_wnd.HandleMouseWheel(c.nFlags, c.zDelta, ptScreen));
        // Cases that are not handled have a zero move, so this also checks that a refused wheel
        // leaves both positions alone.
        EXPECT_EQ(ptStart + c.sizeMove, Positions());
    }
    // The real message reaches the same handling.
    m_wnd.ScrollToPosition(ptStart);
    m_wnd.m_nWheelLines = 3;
    // The wheel delta travels in the high word of wParam as a signed 16-bit value, and the low
    // word carries the key flags, here none.
    m_wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(60, 60));
    EXPECT_EQ(CPoint(300, 548), Positions());
}

// The same wheel call is made on a window inside the menu and on one outside it, so the different
// results come from where the window sits and not from the arguments.
TEST_F(ScrollWndTest, WheelOnlyScrollsInsideATrackedPopupMenu)
{
    CExtPopupMenuWnd* pMenu =
        CExtPopupMenuWnd::InstantiatePopupMenu(m_parent.m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), nullptr);
    ASSERT_NE(nullptr, pMenu);
    ASSERT_TRUE(pMenu->InitPopupMenu(m_parent.m_hWnd));
    pMenu->ItemInsertSpecial(40001, -1, "Abrir", nullptr, 0, CExtCmdIcon(), m_parent.m_hWnd);
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 100, 100));
    // The menu has to be tracking before it can serve as the parent of inMenu, so messages are
    // pumped until GetTrackingMenu returns one.
    ASSERT_TRUE(test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; }));
    CExtPopupMenuWnd* pTop = CExtPopupMenuWnd::GetTrackingMenu();
    CTestScrollWnd inMenu;
    ASSERT_TRUE(inMenu.CreateIn(pTop, CRect(0, 0, 120, 80)));
    // Makes sure that there is something to scroll: the content of 1000 by 2000 needs bars in a
    // window of 120 by 80.
    ASSERT_TRUE(inMenu.IsScrollBarEnabled(false));
    const CPoint pt(0, 0);
    EXPECT_TRUE(inMenu.HandleMouseWheel(0, -120, pt));
    EXPECT_EQ(48, inMenu.m_barV.GetScrollPos());
    EXPECT_FALSE(m_wnd.HandleMouseWheel(0, -120, pt));
    EXPECT_EQ(0, m_wnd.m_barV.GetScrollPos());
    // inMenu is a child of the menu window, so it goes first; the menu's own end would otherwise
    // destroy its handle along with the menu.
    inMenu.DestroyWindow();
    CExtPopupMenuWnd::CancelMenuTracking();
    // Cancelling may need messages to finish, and the checks below expect that no menu is tracking
    // any more.
    test_support::PumpUntil([] { return !CExtPopupMenuWnd::IsAnyMenuTracking(); });
    // Without a menu the window scrolls again.
    EXPECT_TRUE(m_wnd.HandleMouseWheel(0, -120, pt));
    EXPECT_EQ(48, m_wnd.m_barV.GetScrollPos());
    // While a tool bar tracks its menu, the wheel scrolls nothing.
    CExtToolControlBar::g_bMenuTracking = true;
    EXPECT_FALSE(m_wnd.HandleMouseWheel(0, -120, pt));
    CExtToolControlBar::g_bMenuTracking = false;
    EXPECT_EQ(48, m_wnd.m_barV.GetScrollPos());
}

TEST_F(ScrollWndTest, ScrollByCodeMovesEachDirection)
{
    const CPoint ptStart(300, 500);
    const CPoint ptLimit = Limits();
    struct Case
    {
        const char* name;
        UINT nCode;
        UINT nPos;
        bool bUseScrollInfo;
        bool bThumbTrack;
        CPoint ptExpected;
    };
    // A scroll code packs the horizontal part in the low byte and the vertical part in the high
    // byte, with 0xFF for a direction that stays put. V(SB_LINEDOWN) gives 0x01FF and
    // H(SB_PAGERIGHT) gives 0xFF03.
    auto V = [](UINT nCode) { return (nCode << 8) | 0x00FF; };
    auto H = [](UINT nCode) { return nCode | 0xFF00; };
    // From (300, 500) a vertical line is 16 and a page 150, so line up gives 484 and page down
    // 650. A horizontal line is 10 and a page 100, so line left gives 290 and page right 400.
    const Case cases[] = {
        {"line up", V(SB_LINEUP), 0, true, true, CPoint(300, 484)},
        {"line down", V(SB_LINEDOWN), 0, true, true, CPoint(300, 516)},
        {"page up", V(SB_PAGEUP), 0, true, true, CPoint(300, 350)},
        {"page down", V(SB_PAGEDOWN), 0, true, true, CPoint(300, 650)},
        {"top", V(SB_TOP), 0, true, true, CPoint(300, 0)},
        {"bottom ends at the limit", V(SB_BOTTOM), 0, true, true, CPoint(300, ptLimit.y)},
        // With scroll-info records the bar's own track position counts (it is
        // the position while nothing is dragged).
        {"thumb position from the bar", V(SB_THUMBPOSITION), 777, true, true, CPoint(300, 500)},
        {"thumb position from the message", V(SB_THUMBPOSITION), 777, false, true, CPoint(300, 777)},
        {"thumb track", V(SB_THUMBTRACK), 777, false, true, CPoint(300, 777)},
        {"thumb track disabled", V(SB_THUMBTRACK), 777, false, false, CPoint(300, 500)},
        {"end scroll changes nothing", V(SB_ENDSCROLL), 0, true, true, CPoint(300, 500)},
        {"horizontal line left", H(SB_LINELEFT), 0, true, true, CPoint(290, 500)},
        {"horizontal page right", H(SB_PAGERIGHT), 0, true, true, CPoint(400, 500)},
        {"horizontal right edge", H(SB_RIGHT), 0, true, true, CPoint(ptLimit.x, 500)},
        {"both at once", SB_LINERIGHT | (SB_LINEDOWN << 8), 0, true, true, CPoint(310, 516)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_wnd.ScrollToPosition(ptStart);
        // The flag word outlives a case, so each case sets or clears the bit itself. The cast is
        // needed because the bit operations give an int.
        m_wnd.m_wScrollWndFlags =
            static_cast<WORD>(c.bUseScrollInfo ? (m_wnd.m_wScrollWndFlags | CExtScrollWnd::UseScrollInfo)
                                               : (m_wnd.m_wScrollWndFlags & ~CExtScrollWnd::UseScrollInfo));
        m_wnd.m_bThumbTrack = c.bThumbTrack;
        const bool bMoved = m_wnd.ScrollByCode(c.nCode, c.nPos, true);
        // The result tells whether the position changed, not whether the code was known: a thumb
        // position equal to the current one returns false.
        EXPECT_EQ(c.ptExpected != ptStart, bMoved);
        EXPECT_EQ(c.ptExpected, Positions());
    }
    // The bars' own messages scroll through the same codes.
    m_wnd.m_wScrollWndFlags |= CExtScrollWnd::UseScrollInfo;
    m_wnd.ScrollToPosition(ptStart);
    // A bar control puts its own handle into lParam, and the window compares it with the bar of
    // that direction. Page left takes 100 from 300, and line down adds 16 to 500.
    m_wnd.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(m_wnd.m_barV.m_hWnd));
    m_wnd.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0), reinterpret_cast<LPARAM>(m_wnd.m_barH.m_hWnd));
    EXPECT_EQ(CPoint(200, 516), Positions());
    // Another window's bar is not ours.
    m_wnd.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(m_wnd.m_barH.m_hWnd));
    EXPECT_EQ(CPoint(200, 516), Positions());
}

TEST_F(ScrollWndTest, DisablingADirectionScrollsItBackToZero)
{
    m_wnd.ScrollToPosition(CPoint(300, 500));
    m_wnd.EnableScrollBarControl(SB_VERT, false);
    EXPECT_EQ(CPoint(300, 0), Positions());
    EXPECT_FALSE(m_wnd.m_barV.IsWindowEnabled());
    EXPECT_FALSE(Shown(m_wnd.m_barV));
    // A disabled direction does not move.
    EXPECT_FALSE(m_wnd.ScrollByOffset(0, 100, true));
    // One direction that can move is enough for true: x goes from 300 to 200, while the vertical
    // part of the same call is dropped.
    EXPECT_TRUE(m_wnd.ScrollByOffset(-100, 100, true));
    EXPECT_EQ(CPoint(200, 0), Positions());
    // Disabling the window disables both.
    m_wnd.EnableWindow(FALSE);
    EXPECT_EQ(CPoint(0, 0), Positions());
    EXPECT_FALSE(m_wnd.m_barH.IsWindowEnabled());
    m_wnd.EnableWindow(TRUE);
    // Enabling the window brings back both bars, even the vertical one that EnableScrollBarControl
    // had switched off above.
    EXPECT_TRUE(m_wnd.m_barH.IsWindowEnabled());
    EXPECT_TRUE(m_wnd.m_barV.IsWindowEnabled());
}

TEST_F(ScrollWndTest, HideScrollBarsKeepsScrolling)
{
    m_wnd.m_wScrollWndFlags |= CExtScrollWnd::HideScrollBars;
    // Changing the flag word alone does nothing to the bars; the new layout applies it.
    m_wnd.Relayout();
    CRect rcClient;
    m_wnd.GetClientRect(&rcClient);
    // The bars take no space and stay hidden, but enabled.
    EXPECT_EQ(rcClient, m_wnd.ClientNoBars());
    EXPECT_FALSE(Shown(m_wnd.m_barH));
    EXPECT_FALSE(Shown(m_wnd.m_barV));
    EXPECT_TRUE(m_wnd.m_barH.IsWindowEnabled());
    EXPECT_TRUE(m_wnd.m_barV.IsWindowEnabled());
    EXPECT_TRUE(m_wnd.m_barV.IsHostFlag(CExtScrollBar::ZeroThickness));
    // Scrolling starts at (0, 0) here. The vertical page down adds 150 and the Shift wheel below
    // adds 3 lines of 10, although neither bar can be seen.
    EXPECT_TRUE(m_wnd.ScrollByCode((SB_PAGEDOWN << 8) | 0xFF, 0, true));
    EXPECT_TRUE(m_wnd.HandleMouseWheel(MK_SHIFT, -120, CPoint(0, 0)));
    EXPECT_EQ(CPoint(30, 150), Positions());
    // Back: the bars show and take their space again.
    m_wnd.m_wScrollWndFlags = static_cast<WORD>(m_wnd.m_wScrollWndFlags & ~CExtScrollWnd::HideScrollBars);
    m_wnd.Relayout();
    EXPECT_TRUE(Shown(m_wnd.m_barV));
    EXPECT_FALSE(m_wnd.m_barV.IsHostFlag(CExtScrollBar::ZeroThickness));
    EXPECT_LT(m_wnd.ClientNoBars().Width(), rcClient.Width());
}

TEST_F(ScrollWndTest, UpdateScrollBarsRunsAtMostTwiceNested)
{
    m_wnd.m_bReenter = true;
    m_wnd.m_nUpdateCalls = m_wnd.m_nUpdateRuns = 0;
    // The outer call enters at depth 0, its scroll enters again at depth 1, and the scroll of that
    // one enters at depth 2, where the guard ends the chain. That gives two runs and more calls
    // than runs. The depth must be back at 0 afterwards, or later updates would be refused.
    m_wnd.UpdateScrollBars();
    m_wnd.m_bReenter = false;
    EXPECT_EQ(2, m_wnd.m_nUpdateRuns);
    EXPECT_GT(m_wnd.m_nUpdateCalls, m_wnd.m_nUpdateRuns);
    EXPECT_EQ(0, m_wnd.m_nUpdateDepth);
}

TEST_F(ScrollWndTest, ParentAnsweringRecalcParentGivesTheClientSize)
{
    // A parent that offers room for the whole content: no bar is needed.
    m_parent.m_rcRecalc = CRect(0, 0, 2000, 3000);
    m_wnd.Relayout();
    EXPECT_FALSE(Shown(m_wnd.m_barH));
    EXPECT_FALSE(Shown(m_wnd.m_barV));
    m_parent.m_rcRecalc.SetRectEmpty();
    m_wnd.Relayout();
    EXPECT_TRUE(Shown(m_wnd.m_barH));
    EXPECT_TRUE(Shown(m_wnd.m_barV));
}

TEST_F(ScrollWndTest, ContentPaintsAtTheShiftedOriginWithTheCornerBox)
{
    // The pixels are read from the window, so it has to be on screen first.
    m_window.ShowAndPaint();
    m_wnd.ScrollToPosition(CPoint(390, 590));
    m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(m_wnd.m_hWnd));
    // Content (400, 600) lies at client (10, 10).
    EXPECT_TRUE(capture.IsUniform(CRect(11, 11, 29, 29), kMark));
    EXPECT_EQ(kContent, capture.GetPixel(9, 9));
    EXPECT_EQ(kContent, capture.GetPixel(31, 31));
    // The corner box between the two bars.
    CRect rcH, rcV;
    m_wnd.m_barH.GetWindowRect(&rcH);
    m_wnd.m_barV.GetWindowRect(&rcV);
    // The corner takes its width from the vertical bar and its height from the horizontal one.
    CRect rcCorner(rcV.left, rcH.top, rcV.right, rcH.bottom);
    m_wnd.ScreenToClient(&rcCorner);
    ASSERT_FALSE(rcCorner.IsRectEmpty());
    CExtPaintManager* pPM = m_wnd.GetPaintManager();
    ASSERT_NE(nullptr, pPM);
    // An inherited background has no single colour to compare with. In that case only the check
    // below remains, which makes sure that the content, large enough to cover the corner, was not
    // painted over it.
    if (!pPM->IsDockerBackgroundInherited(&m_wnd))
    {
        EXPECT_TRUE(capture.IsUniform(rcCorner, pPM->GetColor(1000, &m_wnd)));
    }
    EXPECT_EQ(0, capture.CountColor(kContent, rcCorner));
}

TEST_F(ScrollWndTest, EnsurePointVisibleScrollsJustEnough)
{
    m_wnd.ScrollToPosition(CPoint(300, 500));
    CRect rcClient;
    m_wnd.GetClientRect(&rcClient);
    // The point is in client coordinates, and the edge that counts is that of the full client area
    // with the bars included. Being 20 past the right edge adds 20 to 300, and 30 above the top
    // takes 30 from 500.
    m_wnd.EnsurePointVisible(rcClient.right + 20, -30);
    EXPECT_EQ(CPoint(320, 470), Positions());
    // Inside: nothing moves.
    m_wnd.EnsurePointVisible(5, 5);
    EXPECT_EQ(CPoint(320, 470), Positions());
}

} // namespace

namespace {

TEST_F(ScrollWndTest, LimitIsTheBarsOwnLargestPosition)
{
    // The platform's limit: maximum - max(page - 1, 0); a page of 0 leaves
    // the maximum itself, so that the content ends where the bar does.
    struct Case
    {
        UINT nPage;
        bool bUseScrollInfo;
        int nLimit;
    };
    // With a maximum of 100, a page of 10 gives 100 - 9 = 91. A page of 1 takes nothing off, and
    // neither does a page of 0, which must not turn into 101. Both ways of reading the bar have to
    // agree.
    const Case cases[] = {{0, true, 100}, {1, true, 100}, {10, true, 91}, {0, false, 100}, {10, false, 91}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "page " << c.nPage << (c.bUseScrollInfo ? " info" : " 16-bit"));
        m_wnd.m_wScrollWndFlags =
            static_cast<WORD>(c.bUseScrollInfo ? (m_wnd.m_wScrollWndFlags | CExtScrollWnd::UseScrollInfo)
                                               : (m_wnd.m_wScrollWndFlags & ~CExtScrollWnd::UseScrollInfo));
        // Written straight to the bar, with no layout afterwards, because a layout would put the
        // range of the content back. The position is set to 0 each time, so scrolling to the
        // bottom has a real way to go.
        SCROLLINFO si = {sizeof(si), SIF_ALL | SIF_DISABLENOSCROLL, 0, 100, c.nPage, 0, 0};
        m_wnd.m_barV.SetScrollInfo(&si);
        EXPECT_EQ(c.nLimit, m_wnd.GetScrollBarLimit(SB_VERT));
        m_wnd.ScrollByCode((SB_BOTTOM << 8) | 0xFF, 0, true);
        EXPECT_EQ(c.nLimit, m_wnd.m_barV.GetScrollPos());
    }
}

TEST_F(ScrollWndTest, PrintPaintsTheContentAtTheOriginAndTheChildren)
{
    // At this position a shifted painting would put the mark at (10, 10), so finding the content
    // colour there shows that printing ignores the scroll position.
    m_wnd.ScrollToPosition(CPoint(390, 590));
    CRect rcClient;
    m_wnd.GetClientRect(&rcClient);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = rcClient.Width();
    // A negative height makes the bitmap top-down, with its first row at the top like the client
    // area.
    bmi.bmiHeader.biHeight = -rcClient.Height();
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    ASSERT_NE(nullptr, hBitmap);
    // The old bitmap is kept because a bitmap must be selected out of the device context before it
    // is deleted.
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    struct Case
    {
        LPARAM lFlags;
        bool bBarsPainted;
    };
    for (const Case& c : {Case{PRF_CLIENT, false}, Case{PRF_CLIENT | PRF_CHILDREN, true}})
    {
        // The bitmap is blacked out for each pass, so pixels from the pass before cannot count as
        // painted.
        SCOPED_TRACE(c.lFlags);
        ::PatBlt(hDC, 0, 0, rcClient.Width(), rcClient.Height(), BLACKNESS);
        EXPECT_EQ(1, m_wnd.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hDC), c.lFlags));
        test_support::PixelCapture capture;
        ASSERT_TRUE(capture.CaptureDevice(hDC, rcClient));
        // Not shifted: the mark at content (400, 600) is far outside.
        EXPECT_EQ(0, capture.CountColor(kMark));
        EXPECT_EQ(kContent, capture.GetPixel(10, 10));
        // The bar's rectangle is entirely content colour when only the client is printed. A
        // printed bar may still contain some pixels of that colour, so the check asks for less
        // than half and not for none.
        CRect rcBar;
        m_wnd.m_barV.GetWindowRect(&rcBar);
        m_wnd.ScreenToClient(&rcBar);
        // Without the children the content shows where the bar lies.
        EXPECT_EQ(c.bBarsPainted, capture.CountColor(kContent, rcBar) < rcBar.Width() * rcBar.Height() / 2);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
}

} // namespace

namespace {

TEST_F(ScrollWndTest, PreTranslateRoutesTheWheelUnderThePointer)
{
    m_window.ShowAndPaint();
    // The outer point lies 5 pixels up and left of the scroll window, but still inside the parent,
    // whose child starts at (10, 10).
    CPoint ptInside(60, 60), ptOutside(-5, -5);
    m_wnd.ClientToScreen(&ptInside);
    m_wnd.ClientToScreen(&ptOutside);
    // Routing depends on the window that is really under the point, so another window lying on top
    // would spoil the cases below.
    ASSERT_EQ(m_wnd.m_hWnd, ::WindowFromPoint(ptInside));
    struct Case
    {
        const char* name;
        CPoint pt;
        bool bTaken;
        int nPos;
    };
    const Case cases[] = {{"under the pointer", ptInside, true, 48}, {"elsewhere", ptOutside, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_wnd.ScrollToPosition(CPoint(0, 0));
        // The message is addressed to the scroll window in both cases; only the screen position in
        // lParam differs. A TRUE result means that the message is used up and must not be
        // dispatched again.
        MSG msg = {m_wnd.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(c.pt.x, c.pt.y)};
        EXPECT_EQ(c.bTaken, m_wnd.PreTranslateMessage(&msg) != FALSE);
        EXPECT_EQ(c.nPos, m_wnd.m_barV.GetScrollPos());
    }
}

TEST_F(ScrollWndTest, InvalidateContentLeavesTheBarsAlone)
{
    m_window.ShowAndPaint();
    m_wnd.UpdateWindow();
    // Empties the update region, so what is found in it below can only come from
    // InvalidateContent.
    m_wnd.ValidateRect(nullptr);
    m_wnd.InvalidateContent(false);
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 0, 0);
    // Copies the region without validating it, and FALSE keeps the background from being erased on
    // the way.
    ASSERT_NE(NULLREGION, ::GetUpdateRgn(m_wnd.m_hWnd, static_cast<HRGN>(rgn.GetSafeHandle()), FALSE));
    CRect rcBar;
    m_wnd.m_barV.GetWindowRect(&rcBar);
    m_wnd.ScreenToClient(&rcBar);
    const HRGN hRgn = static_cast<HRGN>(rgn.GetSafeHandle());
    EXPECT_FALSE(::PtInRegion(hRgn, rcBar.CenterPoint().x, rcBar.CenterPoint().y));
    EXPECT_TRUE(::PtInRegion(hRgn, 10, 10));
    // Without visible bars: the whole client area.
    m_wnd.m_barH.ShowWindow(SW_HIDE);
    m_wnd.m_barV.ShowWindow(SW_HIDE);
    // Hiding the bars invalidates the area they covered, so the region is emptied once more before
    // the second call. rcBar still holds the old place of the bar, which now has to be part of the
    // region.
    m_wnd.ValidateRect(nullptr);
    m_wnd.InvalidateContent(false);
    ::GetUpdateRgn(m_wnd.m_hWnd, hRgn, FALSE);
    EXPECT_TRUE(::PtInRegion(hRgn, rcBar.CenterPoint().x, rcBar.CenterPoint().y));
}

} // namespace
