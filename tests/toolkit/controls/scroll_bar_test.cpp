// CExtScrollBar: the bar type, what a bar does as it is made, the context
// menu and its commands, pairing with a bar of the other orientation, the
// layout answer (WM_SIZEPARENT) with attached windows and zero thickness,
// the metrics, the state-change messages and the notification rule of
// SetScrollPosition.
#include <gtest/gtest.h>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Bars are children of m_parent, which is attached to the test window. The fixture owns those made
// by MakeBar; a test that declares a bar of its own destroys it itself.
class ScrollBarTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd())); }
    void TearDown() override
    {
        // Windows go before their objects, and objects before the parent is detached. Bars that a
        // test has already destroyed are skipped.
        for (auto& pBar : m_bars)
            if (::IsWindow(pBar->GetSafeHwnd()))
                pBar->DestroyWindow();
        m_bars.clear();
        m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    // The reference stays valid when more bars are made, because the vector holds pointers and
    // only these move when it grows. The bar lives until TearDown, even if its window is destroyed
    // earlier.
    CExtScrollBar& MakeBar(DWORD dwStyle, const CRect& rc, UINT nID = 100)
    {
        m_bars.push_back(std::make_unique<CExtScrollBar>());
        CExtScrollBar& bar = *m_bars.back();
        EXPECT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | dwStyle, rc, &m_parent, nID));
        return bar;
    }
    // Sets range, page and position in one call. The highest position is then nMax - nPage + 1.
    static void SetInfo(CExtScrollBar& bar, int nMin, int nMax, UINT nPage, int nPos)
    {
        SCROLLINFO si = {sizeof(si), SIF_ALL, nMin, nMax, nPage, nPos, 0};
        bar.SetScrollInfo(&si);
    }
    // Bars are compared in the parent's client coordinates, the ones the layout rectangles use.
    CRect RectInParent(CWnd& wnd)
    {
        CRect rc;
        wnd.GetWindowRect(&rc);
        m_parent.ScreenToClient(&rc);
        return rc;
    }

    // Declared first so that it is destroyed last, after the parent object and the bars.
    test_support::TestWindow m_window{300, 200};
    CWnd m_parent;
    std::vector<std::unique_ptr<CExtScrollBar>> m_bars;
};

// The value 4 leaves the choice to the style; 0 to 3 are returned as they are, even if they do not
// fit the orientation, as with SBS_VERT and 0.
TEST_F(ScrollBarTest, BarTypeFromTheStyleUnlessSet)
{
    struct Case
    {
        DWORD dwStyle;
        int nBarType;
        int nExpected;
    };
    // From the style, a horizontal bar gives 0 at the top and 1 otherwise, a vertical one 2 at the
    // left and 3 otherwise. The top and left styles share one bit, as do bottom and right, so the
    // answer depends on SBS_VERT as well.
    const Case cases[] = {
        {SBS_HORZ, 4, 1},
        {SBS_HORZ | SBS_TOPALIGN, 4, 0},
        {SBS_HORZ | SBS_BOTTOMALIGN, 4, 1},
        {SBS_VERT, 4, 3},
        {SBS_VERT | SBS_LEFTALIGN, 4, 2},
        {SBS_VERT | SBS_RIGHTALIGN, 4, 3},
        {SBS_VERT, 0, 0},
        {SBS_HORZ, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style " << c.dwStyle << " type " << c.nBarType);
        CExtScrollBar& bar = MakeBar(c.dwStyle, CRect(0, 0, 100, 17));
        bar.m_nBarType = c.nBarType;
        EXPECT_EQ(c.nExpected, bar.GetBarType());
    }
}

// A dynamic bar that says when it is deleted.
class CNotingDynamicBar : public CExtScrollBarDynamic
{
public:
    // Keeps a reference to the caller's flag, which must therefore outlive the bar.
    explicit CNotingDynamicBar(bool& bDeleted) : m_bDeleted(bDeleted) {}
    ~CNotingDynamicBar() override { m_bDeleted = true; }

private:
    bool& m_bDeleted;
};

// What a bar does as it is made: a vertical bar takes the right side of the
// bar layout for its thickness, a click activates it, and it cross-fades its
// states (it is painted by the theme); a dynamic bar deletes itself with its
// window; the zoom form is a zoom slider to the theme.
TEST_F(ScrollBarTest, WhatABarDoesAsItIsMade)
{
    CExtScrollBar& bar = MakeBar(SBS_VERT, CRect(0, 0, 10, 10), 1);
    const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    // Sends the layout request to all children within a 300 by 200 area. No window here has the
    // leftover ID 0xE900, so only the bar is moved.
    m_parent.RepositionBars(0, 0xFFFF, 0xE900, reposDefault, nullptr, CRect(0, 0, 300, 200));
    // The bar was made 10 wide but takes the system's thickness: with 17 it lies at
    // (283,0)-(300,200).
    EXPECT_EQ(CRect(300 - cxBar, 0, 300, 200), RectInParent(bar));
    EXPECT_EQ(MA_ACTIVATE, bar.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_parent.m_hWnd),
                                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
    EXPECT_TRUE(bar.IsAnimationEnabled()) << "painted by the theme";

    bool bDeleted = false;
    // Never deleted by the test: the object goes with its window, so pDynamic must not be used
    // after DestroyWindow.
    CNotingDynamicBar* pDynamic = new CNotingDynamicBar(bDeleted);
    ASSERT_TRUE(pDynamic->Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 50, 17), &m_parent, 101));
    pDynamic->DestroyWindow();
    EXPECT_TRUE(bDeleted);

    // The answer belongs to the class, so no window is needed.
    CExtZoomScrollBar zoom;
    EXPECT_TRUE(zoom.IsZoomSlider());
    EXPECT_FALSE(bar.IsZoomSlider());
}

// The commands are sent straight to the bar, without picking them in a menu, and each result is
// held between 0 and 91. Page down from 88 would reach 98 and stops at 91; page up from 5 would
// reach -5 and stops at 0.
TEST_F(ScrollBarTest, MenuCommandsMoveWithinTheBarsLimit)
{
    // Range 0..100, page 10: the bar holds at most 91.
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        CRect rc;
        UINT nCmd;
        int nStart;
        // Used only by the scroll-here cases.
        CPoint ptClick;
        int nExpected;
    };
    // Long enough to leave a clear track between the arrows. Point 108 is about the middle of 217
    // pixels, which is 50 in a range of 0 to 100.
    const CRect rcVert(0, 0, 17, 217), rcHorz(0, 0, 217, 17);
    const Case cases[] = {
        {"page down", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_PAGE_DOWN, 20, CPoint(), 30},
        {"page up", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_PAGE_UP, 20, CPoint(), 10},
        {"page up at 5", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_PAGE_UP, 5, CPoint(), 0},
        {"scroll down", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_LINE_DOWN, 20, CPoint(), 21},
        {"scroll up", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_LINE_UP, 20, CPoint(), 19},
        {"scroll up at 0", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_LINE_UP, 0, CPoint(), 0},
        {"top", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_TOP, 20, CPoint(), 0},
        {"bottom", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_BOTTOM, 20, CPoint(), 91},
        {"page down near the end", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_PAGE_DOWN, 88, CPoint(), 91},
        {"scroll here, vertical", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_HERE, 20, CPoint(8, 108), 50},
        {"scroll here, horizontal", SBS_HORZ, rcHorz, CExtScrollBar::ID_SCROLL_HERE, 20, CPoint(108, 8), 50},
        {"scroll here on the first arrow", SBS_VERT, rcVert, CExtScrollBar::ID_SCROLL_HERE, 20, CPoint(8, 2), 0},
        {"right edge", SBS_HORZ, rcHorz, CExtScrollBar::ID_SCROLL_BOTTOM, 0, CPoint(), 91},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtScrollBar& bar = MakeBar(c.dwStyle, c.rc);
        // The first argument removes flags and the second adds them. Without this flag the bar
        // ignores the commands, as the next test shows.
        bar.ModifyHostFlags(0, CExtScrollBar::ContextMenu);
        SetInfo(bar, 0, 100, 10, c.nStart);
        // Scroll here goes to the point of the last right press, so the press has to come before
        // the command.
        if (c.nCmd == CExtScrollBar::ID_SCROLL_HERE)
            bar.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(c.ptClick.x, c.ptClick.y));
        // Ends a menu the press may have opened, so that no menu is tracking when the command
        // arrives.
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        bar.SendMessage(WM_COMMAND, c.nCmd, 0);
        EXPECT_EQ(c.nExpected, bar.GetScrollPos());
        bar.DestroyWindow();
    }
}

TEST_F(ScrollBarTest, MenuCommandsNeedTheMenuAndARange)
{
    CExtScrollBar& bar = MakeBar(SBS_VERT, CRect(0, 0, 17, 217));
    SetInfo(bar, 0, 100, 10, 20);
    // Without the context-menu flag nothing moves.
    bar.SendMessage(WM_COMMAND, CExtScrollBar::ID_SCROLL_BOTTOM, 0);
    EXPECT_EQ(20, bar.GetScrollPos());
    // A page as long as the range: nothing to move.
    bar.ModifyHostFlags(0, CExtScrollBar::ContextMenu);
    // By the usual limit the last position would be 100 - 100 + 1 = 1, yet the command leaves the
    // bar at 0: a page as long as nMax - nMin counts as nothing to scroll.
    SetInfo(bar, 0, 100, 100, 0);
    bar.SendMessage(WM_COMMAND, CExtScrollBar::ID_SCROLL_BOTTOM, 0);
    EXPECT_EQ(0, bar.GetScrollPos());
    // The parent of a bar that stands in for a control's own bar hears the
    // position the bar really holds.
    SetInfo(bar, 0, 100, 10, 20);
    // Added to the context-menu flag, which stays set, so the command is still obeyed.
    bar.ModifyHostFlags(0, CExtScrollBar::NcHostBar);
    test_support::MessageRecorder recorder;
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_VSCROLL}));
    ASSERT_TRUE(recorder.Subclass(m_parent.m_hWnd));
    bar.SendMessage(WM_COMMAND, CExtScrollBar::ID_SCROLL_BOTTOM, 0);
    const unsigned f = test_support::msgWParam | test_support::msgLParam;
    // The message carries 91, the highest position, and not the range's end of 100. The last
    // parameter is the bar's handle, as with a real scroll bar control.
    EXPECT_TRUE(
        recorder.Matches({{WM_VSCROLL, f, MAKEWPARAM(SB_THUMBPOSITION, 91), reinterpret_cast<LPARAM>(bar.m_hWnd)}}));
    recorder.Unsubclass(m_parent.m_hWnd);
}

TEST_F(ScrollBarTest, ContextMenuOffersTheTextsOfTheOrientation)
{
    struct Case
    {
        DWORD dwStyle;
        CRect rc;
        // Empty texts stand for the separators, which count as items of the menu.
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {SBS_VERT,
         CRect(0, 0, 17, 150),
         {"Scroll Here", "", "Top", "Bottom", "", "Page Up", "Page Down", "", "Scroll Up", "Scroll Down"}},
        {SBS_HORZ,
         CRect(0, 0, 150, 17),
         {"Scroll Here", "", "Left Edge", "Right Edge", "", "Page Left", "Page Right", "", "Scroll Left",
          "Scroll Right"}},
    };
    for (const Case& c : cases)
    {
        CExtScrollBar& bar = MakeBar(c.dwStyle, c.rc);
        SetInfo(bar, 0, 100, 10, 20);
        CPoint pt(5, 5);
        // WM_CONTEXTMENU carries a screen point.
        bar.ClientToScreen(&pt);
        // Without the flag: no menu.
        bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(pt.x, pt.y));
        EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
        bar.ModifyHostFlags(0, CExtScrollBar::ContextMenu);
        bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(pt.x, pt.y));
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        ASSERT_NE(nullptr, pMenu);
        // The menu sends its commands to the bar itself, which is why the other tests can send
        // WM_COMMAND to it directly.
        EXPECT_EQ(bar.m_hWnd, pMenu->GetCmdReceiverHWND());
        std::vector<std::string> texts;
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
            texts.emplace_back(static_cast<const char*>(pMenu->ItemGetAt(i).GetText()));
        EXPECT_EQ(c.texts, texts);
        CExtPopupMenuWnd::CancelMenuTracking();
        // Waits until the menu has gone, since the next case starts by checking that none is
        // tracking.
        test_support::PumpUntil([] { return !CExtPopupMenuWnd::IsAnyMenuTracking(); });
        bar.DestroyWindow();
    }
}

// Pairing works out the corner flags from the visibility and z-order of that moment. They do not
// follow later changes, so each change here is followed by a new pairing.
TEST_F(ScrollBarTest, PairedBarsLeaveTheCornerToTheEarlierOne)
{
    // Created first, the horizontal bar is earlier in z-order.
    CExtScrollBar& horz = MakeBar(SBS_HORZ, CRect(0, 0, 10, 10), 1);
    CExtScrollBar& vert = MakeBar(SBS_VERT, CRect(0, 0, 10, 10), 2);
    // Both corner flags together, to single them out from the other style bits.
    const BYTE nCorner = CExtScrollBar::CornerAtStart | CExtScrollBar::CornerAtEnd;
    // Each bar is told about the other, because each sets only its own flags.
    auto fnPair = [&] {
        horz.PairWithScrollBar(&vert);
        vert.PairWithScrollBar(&horz);
    };
    fnPair();
    EXPECT_EQ(CExtScrollBar::CornerAtEnd, horz.m_nStyleA & nCorner);
    EXPECT_EQ(0, vert.m_nStyleA & nCorner);
    m_parent.RepositionBars(0, 0xFFFF, 0xE900);
    const int h = horz.GetHorzBarHeight(), w = vert.GetVertBarWidth();
    // The layout asks the children in z-order. The horizontal bar comes first, takes the bottom
    // and leaves the corner free; the vertical one gets what remains and so ends above it. With a
    // thickness of 17 they lie at (0,183)-(283,200) and (283,0)-(300,183).
    EXPECT_EQ(CRect(0, 200 - h, 300 - w, 200), RectInParent(horz));
    EXPECT_EQ(CRect(300 - w, 0, 300, 200 - h), RectInParent(vert));
    // Hidden, the other bar frees the corner on the next pairing.
    vert.ShowWindow(SW_HIDE);
    fnPair();
    EXPECT_EQ(0, horz.m_nStyleA & nCorner);
    m_parent.RepositionBars(0, 0xFFFF, 0xE900);
    // With the flag gone and the vertical bar hidden, the horizontal bar takes the full width.
    EXPECT_EQ(CRect(0, 200 - h, 300, 200), RectInParent(horz));
    vert.ShowWindow(SW_SHOW);
    fnPair();
    EXPECT_EQ(CExtScrollBar::CornerAtEnd, horz.m_nStyleA & nCorner);
    // A bar that never leaves the corner.
    horz.ModifyStyleA(0, CExtScrollBar::NoCornerSpace);
    fnPair();
    EXPECT_EQ(0, horz.m_nStyleA & nCorner);
    // A vertical bar on the left, earlier in z-order, pairs as the start.
    horz.ModifyStyleA(CExtScrollBar::NoCornerSpace, 0);
    ::SetWindowPos(vert.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Types 2 and 0 are the left and the top side, so the bars now meet at the start of each
    // instead of at the end.
    vert.m_nBarType = 2;
    horz.m_nBarType = 0;
    fnPair();
    EXPECT_EQ(CExtScrollBar::CornerAtStart, vert.m_nStyleA & nCorner);
    EXPECT_EQ(0, horz.m_nStyleA & nCorner);
}

// With arrows of 17 pixels the widths are 56, 66 and 76. The bar keeps 44 in the first case, more
// than its 34 for two arrows. In the second exactly 34 would be left, and that already hides the
// end window.
TEST_F(ScrollBarTest, LayoutPlacesOrHidesTheEndWindow)
{
    // A 100-pixel row; the end window keeps its width unless the bar would
    // be left shorter than its two arrows.
    const int nArrows = 2 * ::GetSystemMetrics(SM_CXHSCROLL);
    struct Case
    {
        int nEndWidth;
        bool bHidden;
    };
    const Case cases[] = {{100 - nArrows - 10, false}, {100 - nArrows, true}, {100 - nArrows + 10, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nEndWidth);
        CExtScrollBar& bar = MakeBar(SBS_HORZ, CRect(0, 0, 10, 10), 1);
        CWnd end;
        // The ID 0xF000 lies outside the range up to 0xEFFF that RepositionBars asks, so the end
        // window is placed by the bar and not by the layout.
        ASSERT_TRUE(end.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, c.nEndWidth, 10),
                                 &m_parent, 0xF000));
        bar.m_hWndEnd = end.m_hWnd;
        CRect rcLayout(0, 0, 100, 80);
        m_parent.RepositionBars(0, 0xEFFF, 0xE900, reposDefault, nullptr, &rcLayout);
        const int h = bar.GetHorzBarHeight();
        EXPECT_EQ(c.bHidden, (end.GetStyle() & WS_VISIBLE) == 0);
        // With the end window hidden, the bar takes the whole row.
        if (c.bHidden)
            EXPECT_EQ(CRect(0, 80 - h, 100, 80), RectInParent(bar));
        else
        {
            EXPECT_EQ(CRect(0, 80 - h, 100 - c.nEndWidth, 80), RectInParent(bar));
            EXPECT_EQ(CRect(100 - c.nEndWidth, 80 - h, 100, 80), RectInParent(end));
        }
        // The hide flag hides it whatever its size.
        if (!c.bHidden)
        {
            // This width was accepted a moment ago, so only the flag can hide the window now.
            bar.ModifyStyleB(0, CExtScrollBar::HideEndWindow);
            m_parent.RepositionBars(0, 0xEFFF, 0xE900, reposDefault, nullptr, &rcLayout);
            EXPECT_FALSE(end.GetStyle() & WS_VISIBLE);
            EXPECT_EQ(CRect(0, 80 - h, 100, 80), RectInParent(bar));
        }
        end.DestroyWindow();
        // A bar left over would take its share of the next round's layout.
        bar.DestroyWindow();
    }
}

TEST_F(ScrollBarTest, ZeroThicknessClaimsNoSpace)
{
    CExtScrollBar& bar = MakeBar(SBS_VERT, CRect(0, 0, 10, 10), 1);
    CRect rcLeft;
    // The query moves nothing; it only gives the rectangle left over once the bars have claimed
    // their space.
    m_parent.RepositionBars(0, 0xFFFF, 0xE900, reposQuery, &rcLeft, CRect(0, 0, 300, 200));
    EXPECT_EQ(CRect(0, 0, 300 - ::GetSystemMetrics(SM_CXVSCROLL), 200), rcLeft);
    bar.ModifyHostFlags(0, CExtScrollBar::ZeroThickness);
    // The metrics are stored in the bar, so they have to be measured again after the flag changes.
    bar.MeasureParts();
    EXPECT_EQ(0, bar.GetVertBarWidth());
    // Only the thickness becomes zero; the arrows keep their length.
    EXPECT_EQ(::GetSystemMetrics(SM_CYVSCROLL), bar.GetVertButtonHeight());
    m_parent.RepositionBars(0, 0xFFFF, 0xE900, reposQuery, &rcLeft, CRect(0, 0, 300, 200));
    EXPECT_EQ(CRect(0, 0, 300, 200), rcLeft);
    // A bar that does not answer the layout takes no part in it.
    bar.ModifyHostFlags(CExtScrollBar::ZeroThickness, 0);
    bar.MeasureParts();
    // The thickness has been restored first, so the full rectangle can only come from the bar not
    // answering.
    bar.ModifyStyleA(CExtScrollBar::AnswerLayout, 0);
    m_parent.RepositionBars(0, 0xFFFF, 0xE900, reposQuery, &rcLeft, CRect(0, 0, 300, 200));
    EXPECT_EQ(CRect(0, 0, 300, 200), rcLeft);
}

// A theme that gives scroll bars metrics of its own.
class CMetricsPaintManager : public CExtPaintManager
{
public:
    // Six different numbers, so that two metrics mixed up by the bar would show. Returning true
    // says that the values are to be used.
    bool GetZoomScrollBarMetrics(int* pnHorzBarHeight, int* pnVertBarWidth, int* pnHorzButtonWidth,
                                 int* pnVertButtonHeight, int* pnMinThumbWidth, int* pnMinThumbHeight, CObject*,
                                 LPARAM) override
    {
        *pnHorzBarHeight = 11;
        *pnVertBarWidth = 12;
        *pnHorzButtonWidth = 13;
        *pnVertButtonHeight = 14;
        *pnMinThumbWidth = 15;
        *pnMinThumbHeight = 16;
        return true;
    }
};

class CThemedMetricsBar : public CExtScrollBar
{
public:
    CMetricsPaintManager m_pm;
    // Gives this one bar its own theme without changing the one the other bars use.
    CExtPaintManager* GetPaintManager() override { return &m_pm; }
};

TEST_F(ScrollBarTest, MetricsComeFromTheThemeWhenThemed)
{
    CThemedMetricsBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 17, 100), &m_parent, 1));
    EXPECT_EQ(11, bar.GetHorzBarHeight());
    EXPECT_EQ(12, bar.GetVertBarWidth());
    EXPECT_EQ(13, bar.GetHorzButtonWidth());
    EXPECT_EQ(14, bar.GetVertButtonHeight());
    // True asks for the horizontal length, here 15; false below asks for the vertical one.
    EXPECT_EQ(15, bar.GetScrollBarMinThumbLength(true));
    // Painted by the platform: the system's metrics.
    bar.ModifyStyleA(CExtScrollBar::ThemedPainting, 0);
    // Dropping the themed style alone would leave the theme's numbers in place until the next
    // measuring.
    bar.MeasureParts();
    EXPECT_EQ(::GetSystemMetrics(SM_CXVSCROLL), bar.GetVertBarWidth());
    EXPECT_EQ(::GetSystemMetrics(SM_CYVSCROLL), bar.GetVertButtonHeight());
    EXPECT_EQ(9, bar.GetScrollBarMinThumbLength(false));
    bar.DestroyWindow();
}

TEST_F(ScrollBarTest, StateChangesAreDrawnOnceByTheTheme)
{
    CExtScrollBar& bar = MakeBar(SBS_VERT, CRect(0, 0, 17, 150));
    // A hidden window gets no WM_PAINT, and the expected sequence ends with one.
    m_window.ShowAndPaint();
    test_support::MessageRecorder recorder;
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({SBM_SETSCROLLINFO, WM_SETREDRAW, WM_PAINT}));
    ASSERT_TRUE(recorder.Subclass(bar.m_hWnd));
    SetInfo(bar, 0, 100, 10, 30);
    // WM_PAINT comes only when the queue is read.
    test_support::PumpPending();
    const unsigned f = test_support::msgWParam;
    // Redraw is off while the new values are set and on again afterwards, so the change shows in a
    // single WM_PAINT. The first and last entries name only the message; their parameters are not
    // compared.
    EXPECT_TRUE(recorder.Matches({{SBM_SETSCROLLINFO}, {WM_SETREDRAW, f, FALSE}, {WM_SETREDRAW, f, TRUE}, {WM_PAINT}}));
    // Painted by the platform: no redraw switching.
    recorder.Clear();
    bar.ModifyStyleA(CExtScrollBar::ThemedPainting, 0);
    SetInfo(bar, 0, 100, 10, 40);
    EXPECT_EQ(0, recorder.Count(WM_SETREDRAW));
    EXPECT_EQ(40, bar.GetScrollPos());
    recorder.Unsubclass(bar.m_hWnd);
}

TEST_F(ScrollBarTest, SetScrollPositionNotifiesForTheThumbOrAHostedBar)
{
    CExtScrollBar& bar = MakeBar(SBS_HORZ, CRect(0, 0, 200, 17));
    SetInfo(bar, 0, 100, 10, 0);
    test_support::MessageRecorder recorder;
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_HSCROLL}));
    ASSERT_TRUE(recorder.Subclass(m_parent.m_hWnd));
    struct Case
    {
        const char* name;
        // bHosted sets the flag of a bar standing in for a control's own, bEnabled the window
        // state, and bTrack asks for a thumb-track step instead of a final position.
        bool bHosted, bEnabled, bTrack;
        std::vector<test_support::ExpectedMessage> expected;
    };
    const LPARAM lBar = reinterpret_cast<LPARAM>(bar.m_hWnd);
    const unsigned f = test_support::msgWParam | test_support::msgLParam;
    // Only a hosted bar that is enabled tells its parent. Tracking changes the code from
    // SB_THUMBPOSITION to SB_THUMBTRACK, and the position 42 is in the high word.
    const Case cases[] = {
        {"plain bar", false, true, false, {}},
        {"hosted bar", true, true, false, {{WM_HSCROLL, f, MAKEWPARAM(SB_THUMBPOSITION, 42), lBar}}},
        {"hosted bar, track", true, true, true, {{WM_HSCROLL, f, MAKEWPARAM(SB_THUMBTRACK, 42), lBar}}},
        {"hosted bar, disabled", true, false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder.Clear();
        // The flag is removed and then added again if wanted, so no case inherits it from the one
        // before.
        bar.ModifyHostFlags(CExtScrollBar::NcHostBar, c.bHosted ? CExtScrollBar::NcHostBar : 0);
        bar.EnableWindow(c.bEnabled ? TRUE : FALSE);
        bar.SetScrollPosition(42, c.bTrack, true, true);
        EXPECT_TRUE(recorder.Matches(c.expected));
        // A tracked position leaves the bar's own position alone.
        EXPECT_EQ(c.bTrack ? 0 : 42, bar.GetScrollPos());
        // Back to 0, so that the 0 expected after tracking means the position was left alone.
        SetInfo(bar, 0, 100, 10, 0);
    }
    recorder.Unsubclass(m_parent.m_hWnd);
}

} // namespace

namespace {

// A bar whose theme gives its cross-fades 5 steps of 40 ms.
class CAnimatedBar : public CExtScrollBar
{
public:
    const CExtAnimationParameters* GetAnimationParameters(int) override { return &g_AnimationParameters5x40; }
};

// The bar's look painted by PaintBar into a memory surface.
test_support::PixelCapture PaintedLook(CExtScrollBar& bar)
{
    // Calls PaintBar directly, so the result is the bar's own look for its present state, without
    // a cross-fade frame.
    CRect rc;
    bar.GetClientRect(&rc);
    CClientDC dcBar(&bar);
    CDC dc;
    dc.CreateCompatibleDC(&dcBar);
    CBitmap bmp;
    // Made from the window's device context: a new memory context holds a one-bit bitmap, and a
    // bitmap compatible with that would lose the colours.
    bmp.CreateCompatibleBitmap(&dcBar, rc.Width(), rc.Height());
    CBitmap* pOld = dc.SelectObject(&bmp);
    bar.PaintBar(dc);
    test_support::PixelCapture capture;
    // Read while the bitmap is still selected, since the capture takes its pixels from the
    // context.
    capture.CaptureDevice(dc.GetSafeHdc(), rc);
    // A bitmap cannot be deleted while it is selected, and bmp is destroyed before dc.
    dc.SelectObject(pOld);
    return capture;
}

// Walks over the first capture's size, so the second must be at least as large.
int CountDifferent(const test_support::PixelCapture& a, const test_support::PixelCapture& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
    return n;
}

TEST_F(ScrollBarTest, RunningCrossFadePaintsFirstAndASetPositionEndsIt)
{
    m_window.ShowAndPaint();
    CAnimatedBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(20, 20, 37, 170), &m_parent, 1));
    SetInfo(bar, 0, 100, 20, 0);
    bar.UpdateWindow();
    const test_support::PixelCapture lookEnabled = PaintedLook(bar);
    // The cross-fade needs two states: this call takes the one before the change, and the call
    // with true takes the one after it and starts the animation.
    ASSERT_TRUE(bar.CaptureHostState(false, 0));
    bar.EnableWindow(FALSE);
    const test_support::PixelCapture lookDisabled = PaintedLook(bar);
    // A precondition: if the two looks were nearly alike, the comparisons with the first frame
    // would prove nothing.
    ASSERT_GT(CountDifferent(lookEnabled, lookDisabled), 20);
    ASSERT_TRUE(bar.CaptureHostState(true, 0));
    ASSERT_TRUE(bar.IsAnimationRunning(0));
    // The first frame is neither look.
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    test_support::PixelCapture shown;
    ASSERT_TRUE(shown.CaptureWindow(bar.m_hWnd));
    // The window must differ from both ends of the fade, so a frame in between has been painted.
    EXPECT_GT(CountDifferent(shown, lookEnabled), 20);
    EXPECT_GT(CountDifferent(shown, lookDisabled), 20);
    // Setting the position stops the cross-fade: the bar's own look.
    bar.SetScrollPosition(10, false, true, false);
    EXPECT_FALSE(bar.IsAnimationRunning(0));
    // The captured states are dropped as well, not only the timer's run ended.
    EXPECT_TRUE(bar.IsAnimationStateEmpty());
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(shown.CaptureWindow(bar.m_hWnd));
    // The disabled look was taken at position 0 and the bar is now at 10, yet no pixel may differ:
    // a disabled bar shows no position.
    EXPECT_EQ(0, CountDifferent(shown, lookDisabled));
    // A bar painted by the platform does not animate.
    bar.ModifyStyleA(CExtScrollBar::ThemedPainting, 0);
    EXPECT_FALSE(bar.IsAnimationEnabled());
    // Without themed painting there is nothing to fade, so the capture is refused.
    EXPECT_FALSE(bar.CaptureHostState(false, 0));
    bar.DestroyWindow();
}

} // namespace
