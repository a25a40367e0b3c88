// Tip windows, screen tips and key tips: where they appear against a
// monitor's edges, their delays and watches (timers through a recording
// clock), the screen tip's size and image at 96 and 144 dpi, and the key
// tip's centring and alpha; the caption-button tips of a skinned frame.
#include <gtest/gtest.h>

#include "toolkit/frame/ncw.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/popup_screen_tip_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include "../../support/pixel_capture.h"
#include "../../support/test_window.h"

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace {

// Records the timers the tips ask for; nothing fires unless the test sends
// WM_TIMER itself. The clock stands still.
class RecordingClock : public CClock, public CExtPopupTimer
{
public:
    // The clock is registered in two places: the CClock scope takes it as the time source and the
    // static popup timer pointer takes it for timer calls. Both hold this object's address, so it
    // must stay put for as long as it is registered.
    RecordingClock() : m_installed(this) { CExtPopupBaseWnd::SetPopupTimer(this); }
    // Clears the static pointer while the maps are still alive, because a destructor's body runs
    // before its members are destroyed. A tip that outlived the clock would no longer reach it.
    ~RecordingClock() override { CExtPopupBaseWnd::SetPopupTimer(nullptr); }
    RecordingClock(const RecordingClock&) = delete;
    RecordingClock& operator=(const RecordingClock&) = delete;

    // With time frozen, no delay can elapse on its own, so a test controls progress by the
    // WM_TIMER messages it sends.
    int64_t SteadyMilliseconds() override { return 0; }
    // Timers are keyed by id alone and the window is ignored, so two tips that use the same id
    // share one entry and the later call's delay replaces the earlier one.
    void SetTimer(HWND, UINT_PTR nId, UINT nElapse) override
    {
        m_running[nId] = nElapse;
        ++m_nSetCount[nId];
    }
    // Only the running entry goes. The set count stays, so a test can still compare it after a
    // kill.
    void KillTimer(HWND, UINT_PTR nId) override { m_running.erase(nId); }
    bool IsRunning(UINT_PTR nId) const { return m_running.count(nId) != 0; }
    // A stopped timer answers 0, so comparing this with a delay such as 500 also proves that the
    // timer is running.
    UINT Elapse(UINT_PTR nId) const { return IsRunning(nId) ? m_running.at(nId) : 0; }

    std::map<UINT_PTR, UINT> m_running;
    // Grows with each SetTimer and is never lowered, which tells a timer set again with the same
    // delay from one that was left alone.
    std::map<UINT_PTR, int> m_nSetCount;

private:
    // Declared after the maps and therefore destroyed before them, so the clock is uninstalled
    // while its records still exist.
    CClock::Scope m_installed;
};

// A tip whose cursor the test places (or hides: unknown position).
template <class Base>
class TestTip : public Base
{
public:
    // By default this reports failure, which keeps the real mouse pointer of the machine from
    // influencing a placement. The point is written even then, so the caller has to go by the
    // return value.
    bool QueryCursorPos(POINT& pt) override
    {
        pt = m_ptCursor;
        return m_bCursorKnown;
    }
    // A fixed height makes the expected position below the pointer computable whatever cursor the
    // system has set.
    int GetCursorHeight() override { return 20; }
    POINT m_ptCursor = {0, 0};
    bool m_bCursorKnown = false;
};

// Shadows switched off and the classic theme for each test; the screen's
// resolution as the test sets it.
class TipWnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global settings are saved ahead of the first assertion. If the theme cannot be
        // installed, SetUp stops there, but TearDown still runs and needs these values.
        m_bShadows = CExtPopupMenuWnd::g_bMenuWithShadows;
        CExtPopupMenuWnd::g_bMenuWithShadows = false;
        m_nDpiX = g_PaintManager.m_nDpiX;
        m_nDpiY = g_PaintManager.m_nDpiY;
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
        MonitorAreas areas;
        GetMonitorAreasFromHwnd(areas, m_owner);
        // The edge cases are laid out from this rectangle and compared with it, so it follows the
        // popup code's own switch between the work area and the whole monitor.
        m_rcMonitor = CExtPopupMenuWnd::g_bUseDesktopWorkArea ? areas.m_rcWorkArea : areas.m_rcMonitor;
        m_wndOwner.Attach(m_owner);
    }
    void TearDown() override
    {
        // The CWnd only borrows the handle that m_owner owns. It has to let go before its
        // destructor runs, since that would destroy a window still attached to it.
        m_wndOwner.Detach();
        // The resolution goes back first, so the theme installed at the end starts out with the
        // restored values.
        g_PaintManager.ApplyScreenDpi(m_nDpiX, m_nDpiY);
        CExtPopupMenuWnd::g_bMenuWithShadows = m_bShadows;
        // Installs the classic theme whatever was in force before, so a test that switched to an
        // Office 2007 theme leaves nothing behind for the next one.
        g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP));
    }
    static CRect WindowRect(CWnd& wnd)
    {
        // Screen coordinates, like the monitor rectangle and the targets, so the tests can compare
        // them without conversion.
        CRect rc;
        ::GetWindowRect(wnd.GetSafeHwnd(), &rc);
        return rc;
    }

    test_support::TestWindow m_owner{200, 100, false};
    CWnd m_wndOwner;
    CRect m_rcMonitor;
    // Declared after the owner window, so it goes before that window does. The tips are locals of
    // the test bodies and are gone before either.
    RecordingClock m_clock;
    bool m_bShadows = true;
    int m_nDpiX = 96, m_nDpiY = 96;
};

// Style 6 prefers the place below its target and style 8 the place above. Each case works out from
// the tip's real height whether the preferred side has room and expects the other side when it has
// not.
TEST_F(TipWnd, RectangularTipAgainstMonitorEdges)
{
    const CRect M = m_rcMonitor;
    struct Case
    {
        const char* pszCase;
        int nStyle;
        CRect rcTarget;
    };
    // The 2-pixel distances leave no room on the side in question. For style 8 at the top edge the
    // tip would need its height plus 3 pixels above the target, where there are 2, so it has to go
    // below. At the right edge the tip must also move left to stay on the monitor.
    const Case cases[] = {
        {"middle", 6, CRect(M.CenterPoint(), CSize(40, 20))},
        {"right edge", 6, CRect(M.right - 30, M.top + 100, M.right - 2, M.top + 120)},
        {"bottom edge", 6, CRect(M.left + 100, M.bottom - 22, M.left + 140, M.bottom - 2)},
        {"bottom-right corner", 6, CRect(M.right - 30, M.bottom - 22, M.right - 2, M.bottom - 2)},
        {"above the target, top edge", 8, CRect(M.left + 100, M.top + 2, M.left + 140, M.top + 22)},
        {"above the target, middle", 8, CRect(M.CenterPoint(), CSize(40, 20))},
    };
    for (const Case& c : cases)
    {
        // A new tip for each case, so that no target or position is carried over from the one
        // before.
        TestTip<CExtPopupMenuTipWnd> tip;
        // Without a shadow the window rectangle is the tip's body, and the gaps of 13 and 3 pixels
        // below can be checked against its edges.
        tip.SetOwnShadowSize(0);
        tip.SetTipStyle(c.nStyle);
        tip.SetText("Lance mínimo: R$ 1.000,00");
        ASSERT_TRUE(tip.Show(&m_wndOwner, c.rcTarget, true, nullptr)) << c.pszCase;
        const CRect rc = WindowRect(tip);
        EXPECT_TRUE(::IsWindowVisible(tip.GetSafeHwnd())) << c.pszCase;
        EXPECT_FALSE(rc.IsRectEmpty()) << c.pszCase;
        // Inside the monitor and never over its target.
        CRect rcInside;
        // The intersection with the monitor equals the tip's rectangle just when no part of the
        // tip sticks out.
        rcInside.IntersectRect(rc, M);
        EXPECT_EQ(rc, rcInside) << c.pszCase;
        CRect rcOverlap;
        // Right and bottom are exclusive, so a tip that merely touches its target does not count
        // as overlapping it.
        EXPECT_FALSE(rcOverlap.IntersectRect(rc, c.rcTarget)) << c.pszCase << ": " << rc.left << "," << rc.top;
        const bool bBelow = rc.top >= c.rcTarget.bottom;
        const bool bAbove = rc.bottom <= c.rcTarget.top;
        // The comparison works in both directions: the preferred side must be taken if the tip
        // fits there and must not be if it does not. For a target ending at 700, a tip 20 high
        // needs the monitor to reach at least 733 to go below.
        if (c.nStyle == 6)
            EXPECT_EQ(c.rcTarget.bottom + 13 + rc.Height() <= M.bottom, bBelow) << c.pszCase;
        else
            EXPECT_EQ(c.rcTarget.top - rc.Height() - 3 >= M.top, bAbove) << c.pszCase;
        // Having no overlap would also be true of a tip beside its target, so this requires one of
        // the two vertical placements.
        EXPECT_TRUE(bBelow || bAbove) << c.pszCase;
    }
}

TEST_F(TipWnd, StyleFiveTipGoesBelowThePointer)
{
    const CRect rcTarget(m_rcMonitor.CenterPoint(), CSize(100, 40));
    TestTip<CExtPopupMenuTipWnd> tip;
    tip.SetOwnShadowSize(0);
    tip.SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE);
    tip.SetText("Abre o lote");
    tip.m_bCursorKnown = true;
    // The pointer stands 10 below the target's top and its image is 20 high, so it ends at top +
    // 30. The target ends at top + 40, which is the lower of the two and where the tip is expected
    // to begin.
    tip.m_ptCursor = CPoint(rcTarget.left + 30, rcTarget.top + 10);
    ASSERT_TRUE(tip.Show(&m_wndOwner, rcTarget, true, nullptr));
    const CRect rc = WindowRect(tip);
    EXPECT_EQ(tip.m_ptCursor.x, rc.left);
    EXPECT_EQ(rcTarget.bottom, rc.top) << "the pointer's image ends above the target's bottom";
    // Style 5 has an icon: it is at least 16 high and wider than the text.
    EXPECT_GE(rc.Height(), 16 + 2 * tip.m_nTextMarginY);

    // The pointer outside the target: the mouse watch hides the tip.
    tip.m_ptCursor = CPoint(rcTarget.right + 5, rcTarget.top);
    ::SendMessage(tip.GetSafeHwnd(), WM_TIMER, CExtPopupMenuTipWnd::ID_TIMER_TIP_MOUSE_WATCH, 0);
    // The clock fires nothing, so the message above stands in for the 200 ms watch. On receiving
    // it the tip asks for the pointer again and finds it 5 pixels to the right of the target.
    EXPECT_FALSE(::IsWindowVisible(tip.GetSafeHwnd()));
    // Hiding has to stop the watch as well, or it would go on ticking for a tip that is no longer
    // shown.
    EXPECT_FALSE(m_clock.IsRunning(CExtPopupMenuTipWnd::ID_TIMER_TIP_MOUSE_WATCH));
}

// With room on all sides a style 2 balloon lies up and to the left of its anchor, with the tail at
// its lower right. Near an edge the tail changes sides, horizontally and vertically on their own,
// so that the body turns back onto the monitor.
TEST_F(TipWnd, BalloonTailFollowsTheMonitorEdges)
{
    const CRect M = m_rcMonitor;
    struct Case
    {
        const char* pszCase;
        int nStyle;
        CRect rcTarget;
        bool bTailLeft;
        bool bTailTop;
    };
    // At the left edge the anchor is 8 pixels from the border (2 + 6), too little for a body
    // reaching left, and the same holds for the top edge. Style 4 keeps its tail on the left even
    // in the middle of the monitor.
    const Case cases[] = {
        {"middle", 2, CRect(M.CenterPoint(), CSize(40, 20)), false, false},
        {"left edge", 2, CRect(M.left + 2, M.top + 200, M.left + 42, M.top + 220), true, false},
        {"top edge", 2, CRect(M.left + 300, M.top + 2, M.left + 340, M.top + 22), false, true},
        {"tail always left", 4, CRect(M.CenterPoint(), CSize(40, 20)), true, false},
    };
    for (const Case& c : cases)
    {
        TestTip<CExtPopupMenuTipWnd> tip;
        tip.SetTipStyle(c.nStyle);
        tip.SetText("Prorrogação");
        ASSERT_TRUE(tip.Show(&m_wndOwner, c.rcTarget, true, nullptr)) << c.pszCase;
        EXPECT_EQ(c.bTailLeft, tip.IsTailLeft()) << c.pszCase;
        EXPECT_EQ(c.bTailTop, tip.IsTailTop()) << c.pszCase;
        const CRect rc = WindowRect(tip);
        EXPECT_EQ(1, tip.GetTipShapeKind());
        // The tail's point is the anchor, six pixels into the target.
        const CPoint ptAnchor(c.rcTarget.left + 6, c.rcTarget.top + 6);
        // Here the tail's point lies 12 pixels in from the window's right and 10 up from its
        // bottom. A target at (500, 300) has its anchor at (506, 306), so the window must end at x
        // = 518 and y = 316.
        if (!c.bTailLeft && !c.bTailTop)
        {
            EXPECT_EQ(ptAnchor.x, rc.right - 12) << c.pszCase;
            EXPECT_EQ(ptAnchor.y, rc.bottom - 10) << c.pszCase;
        }
        // With the tail on top only a lower bound is checked: the window must not begin above the
        // target's top.
        if (c.bTailTop)
        {
            EXPECT_GE(rc.top, c.rcTarget.top) << c.pszCase << ": below its anchor";
        }
        // Style 4 is left out because its tail is on the left by style, not because an edge pushed
        // it there.
        if (c.bTailLeft && c.nStyle == 2)
        {
            EXPECT_GE(rc.left, M.left) << c.pszCase;
        }
    }
}

// One tip goes through the whole sequence and each step starts from the state the last one left,
// so the steps cannot be reordered. The delay expected for a new target depends on whether the tip
// was visible when it was asked for.
TEST_F(TipWnd, DelaysAndRepeatedShows)
{
    TestTip<CExtPopupMenuTipWnd> tip;
    tip.SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
    tip.SetText("Dou-lhe uma");
    // Two targets of the same size, 100 pixels apart, so it is the position that makes them
    // different to the tip.
    const CRect rcA(100, 100, 140, 120), rcB(200, 100, 240, 120);
    ASSERT_TRUE(tip.ShowAtRect(&m_wndOwner, rcA, false));
    // Passing false asks for the delayed show. The tip's window exists from here on, because the
    // timer message is sent to it, but it stays hidden until that message arrives.
    EXPECT_EQ(500u, m_clock.Elapse(CExtPopupBaseWnd::ID_TIMER_TIP_SHOW));
    // Both watches run already during the wait, so a pointer that leaves or a change elsewhere can
    // be noticed before the tip has appeared.
    EXPECT_EQ(200u, m_clock.Elapse(CExtPopupMenuTipWnd::ID_TIMER_TIP_MOUSE_WATCH));
    EXPECT_EQ(200u, m_clock.Elapse(CExtPopupBaseWnd::ID_TIMER_TIP_WATCH));
    EXPECT_FALSE(::IsWindowVisible(tip.GetSafeHwnd()));
    ::SendMessage(tip.GetSafeHwnd(), WM_TIMER, CExtPopupBaseWnd::ID_TIMER_TIP_SHOW, 0);
    // The message above takes the place of the 500 ms passing.
    EXPECT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));

    // The same target again: nothing happens.
    const int nSets = m_clock.m_nSetCount[CExtPopupBaseWnd::ID_TIMER_TIP_SHOW];
    ASSERT_TRUE(tip.ShowAtRect(&m_wndOwner, rcA, false));
    // The delay alone would not show a timer set again with the same value, so the number of
    // SetTimer calls is compared instead.
    EXPECT_EQ(nSets, m_clock.m_nSetCount[CExtPopupBaseWnd::ID_TIMER_TIP_SHOW]);
    EXPECT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));

    // Another target while visible: hidden, back after the quick delay.
    ASSERT_TRUE(tip.ShowAtRect(&m_wndOwner, rcB, false));
    EXPECT_FALSE(::IsWindowVisible(tip.GetSafeHwnd()));
    // The tip was visible when the target changed, hence 20 ms in place of 500.
    EXPECT_EQ(20u, m_clock.Elapse(CExtPopupBaseWnd::ID_TIMER_TIP_SHOW));

    // Hidden, a new show waits the normal delay; the application losing
    // the activation hides the tip.
    tip.Hide();
    // Hiding also cancels a show that is still pending, otherwise the tip would come up after it
    // had been dismissed.
    EXPECT_FALSE(m_clock.IsRunning(CExtPopupBaseWnd::ID_TIMER_TIP_SHOW));
    ASSERT_TRUE(tip.ShowAtRect(&m_wndOwner, rcA, false));
    EXPECT_EQ(500u, m_clock.Elapse(CExtPopupBaseWnd::ID_TIMER_TIP_SHOW));
    ::SendMessage(tip.GetSafeHwnd(), WM_ACTIVATEAPP, FALSE, 0);
    // The application went inactive during the wait, before the tip was visible, so what has to be
    // undone is the pending timer and the remembered target.
    EXPECT_FALSE(m_clock.IsRunning(CExtPopupBaseWnd::ID_TIMER_TIP_SHOW));
    EXPECT_TRUE(tip.GetTargetRect().IsRectEmpty());

    // Style 0 only hides.
    tip.SetTipStyle(CExtPopupMenuTipWnd::__ETS_NONE);
    // Asking for a tip of this style counts as success although nothing appears, even with the
    // immediate show requested.
    EXPECT_TRUE(tip.ShowAtRect(&m_wndOwner, rcB, true));
    EXPECT_FALSE(::IsWindowVisible(tip.GetSafeHwnd()));

    // Screen tips wait longer.
    TestTip<CExtPopupScreenTipWnd> screenTip;
    screenTip.SetText("Abrir");
    ASSERT_TRUE(screenTip.ShowAtRect(&m_wndOwner, rcA, false));
    // The clock does not tell windows apart, but the first tip's show timer was killed above, so
    // the value read here was set by the screen tip.
    EXPECT_EQ(900u, m_clock.Elapse(CExtPopupBaseWnd::ID_TIMER_TIP_SHOW));
}

TEST_F(TipWnd, TextIsTrimmedAndUnknownStylesFail)
{
    // The plain class will do, as this tip is not meant to appear and the pointer plays no part.
    CExtPopupMenuTipWnd tip;
    tip.SetText("  Lote 3 \r\n");
    EXPECT_STREQ("Lote 3", tip.GetText());
    tip.SetText(nullptr);
    // A null text is stored as an empty string. The comparison would fail on a null pointer, so
    // callers of GetText can rely on getting a string.
    EXPECT_STREQ("", tip.GetText());
    tip.SetTipStyle(9);
    // A style number the tip does not know is accepted by the setter and turns into a failure when
    // the tip is shown.
    EXPECT_FALSE(tip.ShowAtRect(&m_wndOwner, CRect(10, 10, 20, 20), true));
}

// The screen tip's window is the theme's measure plus the shadow, and its
// image lies where the measure put it, at 96 and 144 dpi.
TEST_F(TipWnd, ScreenTipWithImageAt96And144Dpi)
{
    // As a COLORREF red is the low byte, while a 32-bit DIB pixel holds it in bits 16 to 23. The
    // 200 is 0xC8, so the search below looks for 0xC80000.
    const COLORREF kImage = RGB(200, 0, 0);
    for (int nDpi : {96, 144})
    {
        // The resolution is set before the tip is created and measured, so the window and the
        // expected size are worked out at the same dpi. TearDown puts the old one back.
        g_PaintManager.ApplyScreenDpi(nDpi, nDpi);
        CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
        TestTip<CExtPopupScreenTipWnd> tip;
        tip.SetOwnShadowSize(0);
        tip.m_cmdScreenTip.SetCaptionMain("Abrir lote");
        tip.m_cmdScreenTip.SetTextMain("Abre o lote selecionado.");
        tip.m_cmdScreenTip.GetBmpMain().CreateFilled(kImage, CSize(16, 16));
        const CRect rcTarget(m_rcMonitor.CenterPoint(), CSize(40, 20));
        ASSERT_TRUE(tip.Show(&m_wndOwner, rcTarget, true, nullptr)) << nDpi;

        CClientDC dcScreen(&tip);
        // Measured again with the tip's own record and window. The shadow is 0, so the window has
        // to be exactly this size.
        const CSize sizeMeasured = pPM->MeasureScreenTip(dcScreen, tip.m_cmdScreenTip, &tip);
        const CRect rcWnd = WindowRect(tip);
        EXPECT_EQ(sizeMeasured, rcWnd.Size()) << nDpi << " dpi";

        // Paint into a bitmap and find the image.
        CDC dcMem;
        dcMem.CreateCompatibleDC(&dcScreen);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = rcWnd.Width();
        // A negative height puts the top row first, so that pixel (x, y) is at y * width + x. At
        // 32 bits a pixel the rows have no padding.
        bmi.bmiHeader.biHeight = -rcWnd.Height();
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        // The pixel memory belongs to the bitmap, so it has to be read before the bitmap is
        // deleted. GDI may batch its drawing, which is why the flush comes between painting and
        // reading.
        HBITMAP hBitmap = ::CreateDIBSection(dcMem.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        ASSERT_NE(nullptr, hBitmap);
        HGDIOBJ hOld = ::SelectObject(dcMem.GetSafeHdc(), hBitmap);
        ::SendMessage(tip.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dcMem.GetSafeHdc()), PRF_CLIENT);
        ::GdiFlush();
        // Starts inside out, so the first matching pixel sets all four sides and later ones can
        // only widen the box.
        CRect rcImage(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        const DWORD* pPixels = static_cast<const DWORD*>(pBits);
        for (int y = 0; y < rcWnd.Height(); ++y)
            for (int x = 0; x < rcWnd.Width(); ++x)
                if ((pPixels[y * rcWnd.Width() + x] & 0xFFFFFF) == 0xC80000)
                {
                    rcImage.left = std::min(rcImage.left, static_cast<LONG>(x));
                    rcImage.top = std::min(rcImage.top, static_cast<LONG>(y));
                    // One past the pixel, to make the right and bottom exclusive: columns 7 to 22
                    // give 23 - 7 = 16.
                    rcImage.right = std::max(rcImage.right, static_cast<LONG>(x + 1));
                    rcImage.bottom = std::max(rcImage.bottom, static_cast<LONG>(y + 1));
                }
        ::SelectObject(dcMem.GetSafeHdc(), hOld);
        ::DeleteObject(hBitmap);

        // The bitmap has 16 x 16 pixels at either resolution, so at a higher dpi it has to be
        // stretched to the scaled size.
        const int nSide = pPM->UiScale(16, 0);
        EXPECT_EQ(CSize(nSide, nSide), rcImage.Size()) << nDpi << " dpi";
        // The two distances are scaled one at a time and then added, because each scaling rounds
        // by itself.
        EXPECT_EQ(pPM->UiScale(5, 0) + pPM->UiScale(2, 0), rcImage.left) << nDpi << " dpi";
        // Just a limit: the image must end above the bottom margin. The second argument picks the
        // direction, 0 for horizontal and 1 for vertical.
        EXPECT_LE(rcImage.bottom, rcWnd.Height() - pPM->UiScale(5, 1)) << nDpi << " dpi";
    }
}

// An empty screen tip (what the ribbon's buttons show without a record) is
// a plain tip of its text, its margins included.
TEST_F(TipWnd, EmptyScreenTipIsAPlainTip)
{
    TestTip<CExtPopupScreenTipWnd> screenTip;
    TestTip<CExtPopupMenuTipWnd> plainTip;
    // Both tips go through the same calls by way of their common base. The casts give the list a
    // single element type, which the loop needs.
    for (CExtPopupMenuTipWnd* pTip :
         {static_cast<CExtPopupMenuTipWnd*>(&screenTip), static_cast<CExtPopupMenuTipWnd*>(&plainTip)})
    {
        pTip->SetOwnShadowSize(0);
        pTip->SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
        pTip->SetText("Encerrar");
        ASSERT_TRUE(pTip->Show(&m_wndOwner, CRect(300, 300, 340, 320), true, nullptr));
    }
    // Both were shown with the same style, text and target and without a shadow, so any difference
    // in size would come from the screen tip's own measuring.
    EXPECT_EQ(WindowRect(plainTip).Size(), WindowRect(screenTip).Size());
}

// A key tip is centred on its point and not pushed back onto the monitor: the corner points are 2
// pixels from the edges, so part of the tip hangs over. It is shown almost invisible first and
// gets its final alpha in a second step.
TEST_F(TipWnd, KeyTipIsCentredAndTranslucentWhenDisabled)
{
    const CRect M = m_rcMonitor;
    struct Case
    {
        const char* pszCase;
        CPoint pt;
        bool bEnabled;
    };
    const Case cases[] = {
        {"middle, enabled", M.CenterPoint(), true},
        {"top-left corner, disabled", CPoint(M.left + 2, M.top + 2), false},
        {"bottom-right corner, enabled", CPoint(M.right - 2, M.bottom - 2), true},
    };
    for (const Case& c : cases)
    {
        CExtPopupKeyTipWnd keyTip;
        // No batch of window moves is open, so the tip has to be in place and visible when the
        // call returns, as the checks below expect.
        HDWP hDefer = nullptr;
        ASSERT_TRUE(keyTip.ShowKeyTip(&m_wndOwner, c.pt.x, c.pt.y, "L", c.bEnabled, &hDefer)) << c.pszCase;
        const CRect rc = WindowRect(keyTip);
        // One pixel of tolerance for halving an odd size: a tip 15 wide has its centre at 7 or 8
        // depending on the rounding.
        EXPECT_NEAR(c.pt.x, rc.left + rc.Width() / 2, 1) << c.pszCase;
        EXPECT_NEAR(c.pt.y, rc.top + rc.Height() / 2, 1) << c.pszCase;
        // The window itself is disabled in all cases. The case's bEnabled stands for the command
        // and shows in the alpha alone.
        EXPECT_FALSE(::IsWindowEnabled(keyTip.GetSafeHwnd())) << c.pszCase << ": clicks pass through";
        EXPECT_TRUE(::IsWindowVisible(keyTip.GetSafeHwnd())) << c.pszCase;
        EXPECT_EQ(0, keyTip.GetEffectiveShadowSize());
        if ((::GetWindowLongPtr(keyTip.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0)
        {
            BYTE nAlpha = 0;
            DWORD dwFlags = 0;
            ASSERT_TRUE(::GetLayeredWindowAttributes(keyTip.GetSafeHwnd(), nullptr, &nAlpha, &dwFlags));
            EXPECT_EQ(1, nAlpha) << c.pszCase << ": until all key tips get their alpha";
            // Works on the tips of the given class together, so a whole set of key tips can be put
            // in place at alpha 1 and then revealed at once.
            CExtPopupMenuTipWnd::ReapplyLayeredAlphaToAll(RUNTIME_CLASS(CExtPopupKeyTipWnd));
            ASSERT_TRUE(::GetLayeredWindowAttributes(keyTip.GetSafeHwnd(), nullptr, &nAlpha, &dwFlags));
            // A disabled command's tip ends at 128 of 255, about half transparent.
            EXPECT_EQ(c.bEnabled ? 255 : 128, nAlpha) << c.pszCase;
        }
        else
            ADD_FAILURE() << "layered windows are available under Wine";
    }
}

// The tip paints through the installed theme: the Office 2007 tip has the
// skin's text colour and loses its corner pixels.
TEST_F(TipWnd, TipPaintsThroughTheInstalledTheme)
{
    // Installed before the tip exists, so the tip is created, shaped and shown under this theme.
    // TearDown returns to the classic one.
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    TestTip<CExtPopupMenuTipWnd> tip;
    tip.SetOwnShadowSize(0);
    tip.SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
    tip.SetText("Lote 12");
    ASSERT_TRUE(tip.Show(&m_wndOwner, CRect(300, 300, 340, 320), true, nullptr));
    // GetWindowRgn copies into a region that must already exist, and returns ERROR for a window
    // without one. Passing the next check therefore means that the tip was given a shape.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(tip.GetSafeHwnd(), hRgn));
    const CRect rc = WindowRect(tip);
    EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
    // Region coordinates start at the window's own corner, so its last pixel is at width - 1 and
    // height - 1.
    EXPECT_FALSE(::PtInRegion(hRgn, rc.Width() - 1, rc.Height() - 1));
    // The neighbour of the corner still belongs to the window, so at this corner the top row loses
    // a single pixel.
    EXPECT_TRUE(::PtInRegion(hRgn, 1, 0));
    ::DeleteObject(hRgn);
}

// What a tip window paints, read back through WM_PRINTCLIENT: 0x00RRGGBB,
// top row first.
std::vector<DWORD> PrintTip(CWnd& tip, CSize& size)
{
    CRect rc;
    tip.GetClientRect(&rc);
    // Set before anything can fail. If no bitmap could be made the result is empty, which is why
    // callers compare the pixel count with this size before they index.
    size = rc.Size();
    std::vector<DWORD> pixels;
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = size.cx;
    bmi.bmiHeader.biHeight = -size.cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap != nullptr)
    {
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        ::SendMessage(tip.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
        ::GdiFlush();
        // The pixels are copied out because their memory goes with the bitmap. The top byte
        // carries no colour and is masked off, so that values can be compared directly.
        const DWORD* p = static_cast<const DWORD*>(pBits);
        for (int i = 0; i < size.cx * size.cy; ++i)
            pixels.push_back(p[i] & 0xFFFFFF);
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBitmap);
    }
    ::DeleteDC(hDC);
    return pixels;
}

DWORD Rgb(COLORREF clr)
{
    // A COLORREF keeps red in the low byte and a DIB pixel keeps blue there, so the two ends are
    // swapped: RGB(200, 40, 10) becomes 0xC8280A.
    return (static_cast<DWORD>(GetRValue(clr)) << 16) | (static_cast<DWORD>(GetGValue(clr)) << 8) | GetBValue(clr);
}

// The classic body (info colours, a dark frame) where the theme paints none,
// the theme's skin where it does.
TEST_F(TipWnd, TipBodyComesFromTheTheme)
{
    for (CRuntimeClass* pTheme :
         {RUNTIME_CLASS(CExtPaintManagerXP), RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)})
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(pTheme));
        const bool bSkinned = pTheme != RUNTIME_CLASS(CExtPaintManagerXP);
        TestTip<CExtPopupMenuTipWnd> tip;
        tip.SetOwnShadowSize(0);
        tip.SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
        tip.SetText("Lote 12");
        ASSERT_TRUE(tip.Show(&m_wndOwner, CRect(300, 300, 340, 320), true, nullptr));
        CSize size;
        const std::vector<DWORD> pixels = PrintTip(tip, size);
        ASSERT_EQ(static_cast<size_t>(size.cx * size.cy), pixels.size());
        // Column 0 at half height: on the frame and away from the corners, which a theme may cut
        // off.
        const DWORD clrEdge = pixels[static_cast<size_t>(size.cy / 2) * size.cx];
        // Column 1 of the last row but one: just inside the one-pixel frame at the lower left,
        // where no letter reaches.
        const DWORD clrInside = pixels[static_cast<size_t>(size.cy - 2) * size.cx + 1];
        CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
        // A skin's colours are the theme's own affair, so the skinned tip is only required to
        // differ from the classic background and to have a distinct edge. The classic body is
        // checked for its exact colours.
        if (bSkinned)
        {
            EXPECT_NE(Rgb(::GetSysColor(COLOR_INFOBK)), clrInside) << pTheme->m_lpszClassName;
            EXPECT_NE(clrEdge, clrInside) << pTheme->m_lpszClassName;
        }
        else
        {
            EXPECT_EQ(Rgb(pPM->GetColor(COLOR_3DDKSHADOW)), clrEdge);
            EXPECT_EQ(Rgb(::GetSysColor(COLOR_INFOBK)), clrInside);
        }
    }
}

// The text of a tip keeps clear of its frame on every side: two pixels or
// more between the one-pixel frame and the ink of its letters at the left
// and the right, one or more above and below (a parenthesis fills the
// text's cell), for a screen tip without a record as for a plain tip.
TEST_F(TipWnd, TheTextKeepsClearOfTheFrame)
{
    TestTip<CExtPopupScreenTipWnd> screenTip;
    TestTip<CExtPopupMenuTipWnd> plainTip;
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    // SetUp installed the classic theme, whose tip is one flat background colour in a one-colour
    // frame. That is what lets the loop below tell the letters apart.
    const DWORD clrFrame = Rgb(pPM->GetColor(COLOR_3DDKSHADOW)), clrBack = Rgb(::GetSysColor(COLOR_INFOBK));
    for (CExtPopupMenuTipWnd* pTip :
         {static_cast<CExtPopupMenuTipWnd*>(&screenTip), static_cast<CExtPopupMenuTipWnd*>(&plainTip)})
    {
        SCOPED_TRACE(pTip->GetRuntimeClass()->m_lpszClassName);
        pTip->SetOwnShadowSize(0);
        pTip->SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
        pTip->SetText("Sobre o Leilão (F1)");
        ASSERT_TRUE(pTip->Show(&m_wndOwner, CRect(300, 300, 340, 320), true, nullptr));
        CSize size;
        const std::vector<DWORD> pixels = PrintTip(*pTip, size);
        ASSERT_EQ(static_cast<size_t>(size.cx * size.cy), pixels.size());
        // Confirms that the frame starts at the very first pixel, so the scan can leave out the
        // outermost ring.
        ASSERT_EQ(clrFrame, pixels[0]);
        CRect rcInk(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 1; y + 1 < size.cy; ++y)
            for (int x = 1; x + 1 < size.cx; ++x)
            {
                const DWORD clr = pixels[static_cast<size_t>(y * size.cx + x)];
                // Whatever is neither background nor frame counts as ink, the blended edges of
                // smoothed letters included.
                if (clr == clrBack || clr == clrFrame)
                    continue;
                rcInk.left = std::min(rcInk.left, static_cast<LONG>(x));
                rcInk.top = std::min(rcInk.top, static_cast<LONG>(y));
                rcInk.right = std::max(rcInk.right, static_cast<LONG>(x + 1));
                rcInk.bottom = std::max(rcInk.bottom, static_cast<LONG>(y + 1));
            }
        // With no ink found the box is still inside out and left exceeds right, so the margins
        // below are not judged on an empty result.
        ASSERT_LT(rcInk.left, rcInk.right) << "no text was drawn";
        // Column 0 is the frame, 1 and 2 are the gap, and the ink may begin at 3.
        EXPECT_GE(rcInk.left, 3);
        // The right side is exclusive: ink may end in column cx - 4, leaving cx - 3 and cx - 2
        // free before the frame at cx - 1.
        EXPECT_LE(rcInk.right, size.cx - 3);
        EXPECT_GE(rcInk.top, 2);
        // The last row of ink may be cy - 3, with one free row before the frame at cy - 1.
        EXPECT_LE(rcInk.bottom, size.cy - 2);
    }
}

// The painted shadow of a tip lies over what the screen showed there: under
// a tip over a window of one colour, the window's corners beside the ends
// of the shadow show that colour, and the shadow is that colour darkened.
TEST_F(TipWnd, TheShadowDarkensWhatLiesUnderTheTip)
{
    // Red and blue are 0, so darkening can change nothing but the green, and any red or blue found
    // in the shadow must have come from elsewhere.
    const COLORREF clrUnder = RGB(0, 160, 0);
    HBRUSH hBrush = ::CreateSolidBrush(clrUnder);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = hBrush;
    wc.lpszClassName = "TipWndTestUnder";
    ::RegisterClassA(&wc);
    // Topmost, so that other windows do not cover it, and large enough to extend beyond the tip on
    // all sides.
    HWND hUnder = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 250,
                                    280, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hUnder);
    ::UpdateWindow(hUnder);
    // The coloured window has to be on the screen before the tip appears over it, since the shadow
    // is laid over what is there at that moment.
    test_support::PumpPending();

    TestTip<CExtPopupScreenTipWnd> tip;
    const int s = 4;
    tip.SetOwnShadowSize(s);
    tip.SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
    tip.SetText("Cancelar Lote");
    ASSERT_TRUE(tip.Show(&m_wndOwner, CRect(300, 300, 340, 320), true, nullptr));
    // The fixture has switched menu shadows off globally. The size given to this tip must count
    // all the same, or the samples below would miss the shadow.
    ASSERT_EQ(s, tip.GetEffectiveShadowSize());
    ASSERT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));
    tip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    test_support::PumpPending();
    const CRect rc = WindowRect(tip);
    const CRect rcUnder(250, 280, 550, 480);
    // Makes sure that the whole tip lies over the coloured window, so that each sampled pixel has
    // the known colour beneath it.
    ASSERT_TRUE(rcUnder.PtInRect(rc.TopLeft()) && rcUnder.PtInRect(rc.BottomRight()));
    HDC hScreen = ::GetDC(nullptr);
    test_support::PixelCapture shot;
    // Read from the screen and not through PrintTip, because the question is how the tip looks
    // together with what lies under it.
    const bool bCaptured = shot.CaptureDevice(hScreen, rc);
    ::ReleaseDC(nullptr, hScreen);
    // The windows are removed before any result is judged, so that a failed check does not leave a
    // topmost window in the way of later tests.
    tip.Hide();
    ::DestroyWindow(hUnder);
    ::UnregisterClassA(wc.lpszClassName, wc.hInstance);
    ::DeleteObject(hBrush);
    ASSERT_TRUE(bCaptured);
    // The size of the body alone. The shadow takes the last s columns and rows of the window.
    const int W = rc.Width() - s, H = rc.Height() - s;
    EXPECT_EQ(clrUnder, shot.GetPixel(0, H + s - 1)) << "below the tip, left of the shadow";
    EXPECT_EQ(clrUnder, shot.GetPixel(W + s - 1, 0)) << "right of the tip, above the shadow";
    // One point in the strip just below the body and one in the strip just to its right, both well
    // away from the ends of the shadow.
    for (const CPoint pt : {CPoint(W / 2, H), CPoint(W, H / 2 + s)})
    {
        const COLORREF clr = shot.GetPixel(pt.x, pt.y);
        EXPECT_EQ(0, GetRValue(clr)) << pt.x << "," << pt.y;
        EXPECT_EQ(0, GetBValue(clr)) << pt.x << "," << pt.y;
        // Darker than the 160 underneath, but by the next check not near black: the colour below
        // has to shine through.
        EXPECT_LT(GetGValue(clr), 160) << pt.x << "," << pt.y;
        EXPECT_GT(GetGValue(clr), 60) << pt.x << "," << pt.y;
    }
}

// A tip shown for another owner gets a new window of that owner.
TEST_F(TipWnd, AnotherOwnerMakesANewWindow)
{
    test_support::TestWindow otherOwner(100, 50, false);
    CWnd wndOther;
    wndOther.Attach(otherOwner);
    TestTip<CExtPopupMenuTipWnd> tip;
    tip.SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
    tip.SetText("Dou-lhe duas");
    ASSERT_TRUE(tip.ShowAtRect(&m_wndOwner, CRect(100, 100, 140, 120), true));
    // For a popup window GetParent returns its owner.
    EXPECT_EQ(m_owner.hwnd(), ::GetParent(tip.GetSafeHwnd()));
    ASSERT_TRUE(tip.ShowAtRect(&wndOther, CRect(200, 100, 240, 120), true));
    EXPECT_EQ(otherOwner.hwnd(), ::GetParent(tip.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));
    // As in TearDown, the handle is released before wndOther's destructor could destroy a window
    // that otherOwner still owns.
    wndOther.Detach();
}

// A skinned frame's caption buttons show their tips in a rectangular toolkit
// tip of the frame's own, not in a platform tool tip; it goes with the frame.
TEST_F(TipWnd, CaptionButtonTipsAreToolkitTipsOfTheFrame)
{
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    // Derived from plain CWnd, this frame does not delete itself when its window is destroyed, so
    // the test has to do both.
    CExtNCW<CWnd>* pFrame = new CExtNCW<CWnd>;
    ASSERT_TRUE(pFrame->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "Leilão",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 60, 410, 300), nullptr, 0));
    // The button rectangles are read straight from the frame, so the layout has to be computed
    // first.
    pFrame->RecalcCaptionLayout();
    CRect rcWnd;
    pFrame->GetWindowRect(&rcWnd);
    const CRect rcClose(pFrame->m_rcButtonClose);
    // The button rectangles are relative to the window, the mouse message wants screen
    // coordinates. With the window at (50, 60) a button centre at (340, 15) is sent as (390, 75).
    const CPoint ptClose(rcWnd.left + rcClose.CenterPoint().x, rcWnd.top + rcClose.CenterPoint().y);
    // The list of tips is shared by the whole program, so the test counts relative to what is
    // already in it.
    const size_t nTipsBefore = CExtPopupMenuTipWnd::GetAllTips().size();

    // The hit code says caption, not close button, so the frame has to find the button from the
    // point.
    pFrame->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(ptClose.x, ptClose.y));
    ASSERT_EQ(nTipsBefore + 1, CExtPopupMenuTipWnd::GetAllTips().size());
    // The list has grown by one, so its last entry is the new tip. It goes with the frame, and the
    // pointer must not be used after the frame is destroyed.
    CExtPopupMenuTipWnd* pTip = CExtPopupMenuTipWnd::GetAllTips().back();
    EXPECT_STREQ(pFrame->CaptionButtonTipText(SC_CLOSE), pTip->GetText());
    EXPECT_EQ(int(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON), pTip->GetTipStyle());
    EXPECT_TRUE(::IsWindowVisible(pTip->GetSafeHwnd()));
    EXPECT_EQ(nullptr, pFrame->m_hWndTip) << "no platform tool tip";

    // Off the buttons: hidden; the frame gone: the tip too.
    const CPoint ptCaption(rcWnd.left + 40, rcWnd.top + pFrame->m_rcButtonClose.top + 2);
    pFrame->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y));
    EXPECT_FALSE(::IsWindowVisible(pTip->GetSafeHwnd()));
    // If the frame took the mouse capture while tracking its buttons, it is given back before the
    // window goes.
    if (::GetCapture() == pFrame->GetSafeHwnd())
        ::ReleaseCapture();
    pFrame->DestroyWindow();
    delete pFrame;
    EXPECT_EQ(nTipsBefore, CExtPopupMenuTipWnd::GetAllTips().size());
}

} // namespace
