// The overlay scroll bars of CExtScrollWnd: their geometry (thumb length and
// offset, a short track, one bar and two), hit testing with and without
// buttons, showing and hiding (a delay of 0, a scroll that shows them once,
// queued clicks kept when they hide), an arrow held with real input, a
// dragged thumb, the track drawn at alpha 96, and the sizes taken again
// when the theme changes.
#include <gtest/gtest.h>

#include "toolkit/controls/scroll_wnd.h"
#include "toolkit/text/rich_content_item.h"
#include "toolkit/theme/core/paint_manager.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

namespace {

using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::msgWParam;

// A scroll window whose ranges, positions and overlay area the test sets.
class COverlayWnd : public CExtScrollWnd
{
public:
    int m_nMin[2] = {0, 0}, m_nMax[2] = {99, 99}, m_nPage[2] = {10, 10}, m_nPos[2] = {0, 0};
    bool m_bEnabled[2] = {true, false};
    CRect m_rcArea = CRect(0, 0, 252, 120);

    void GetScrollBarData(int nBar, int* pnMin, int* pnMax, int* pnPage, int* pnPos, int* pnTrackPos) override
    {
        const int i = nBar == SB_HORZ ? 0 : 1;
        if (pnMin)
            *pnMin = m_nMin[i];
        if (pnMax)
            *pnMax = m_nMax[i];
        if (pnPage)
            *pnPage = m_nPage[i];
        if (pnPos)
            *pnPos = m_nPos[i];
        if (pnTrackPos)
            *pnTrackPos = m_nPos[i];
    }
    void SetScrollBarPos(int nBar, int nPos, bool) override
    {
        SetOverlayHover(true);
        m_nPos[nBar == SB_HORZ ? 0 : 1] = nPos;
    }
    bool IsScrollBarEnabled(bool bHorz) override { return m_bEnabled[bHorz ? 0 : 1]; }
    CRect GetOverlayArea(RECT& rc) override
    {
        rc = m_rcArea;
        return m_rcArea;
    }
    CSize GetLineSize(int) override { return CSize(1, 1); }
    CSize GetPageSize(int) override { return CSize(10, 10); }
    // The theme the window paints with when set, else the installed one.
    CExtPaintManager* m_pPM = nullptr;
    CExtPaintManager* GetPaintManager() override { return m_pPM != nullptr ? m_pPM : CExtScrollWnd::GetPaintManager(); }
};

// A theme whose scaling is a factor the test sets.
class CScalingTheme : public CExtPaintManager
{
public:
    explicit CScalingTheme(int nFactor) : m_nFactor(nFactor)
    {
        RefreshFontsAndSysColors();
        SetupThemeColors();
        SetupHelperBrushes();
    }
    int UiScale(int nValue, int) const override { return nValue * m_nFactor; }
    int m_nFactor;
};

class OverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd()));
        m_window.ShowAndPaint();
        ::SetForegroundWindow(m_window.hwnd());
        m_wnd.m_wScrollWndFlags |= CExtScrollWnd::OverlayScrollBars | CExtScrollWnd::HideScrollBars;
        ASSERT_TRUE(m_wnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 262, 130), &m_parent, 1));
    }
    void TearDown() override
    {
        if (::IsWindow(m_wnd.GetSafeHwnd()))
            m_wnd.DestroyWindow();
        m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    CPoint Screen(CPoint pt) const
    {
        ::ClientToScreen(m_wnd.m_hWnd, &pt);
        return pt;
    }
    void Rects(RECT (&arr)[14]) { m_wnd.CalcOverlayScrollBarRects(arr); }

    test_support::TestWindow m_window{300, 200};
    CWnd m_parent;
    COverlayWnd m_wnd;
};

// Indices of the fourteen rectangles (horizontal; +1 vertical).
enum
{
    BAR = 0,
    TRACK = 2,
    THUMB = 4,
    BUTTON1 = 6,
    BUTTON2 = 8,
    PAGE1 = 10,
    PAGE2 = 12,
};

TEST_F(OverlayTest, GeometryOfThumbTrackAndBars)
{
    RECT arr[14];
    // 0..99, page 10: 90 positions over a 200-pixel track (252 - 2 * 4 inset
    // - 2 * (20 + 2)).
    struct Case
    {
        int nPos;
        int nThumbFrom, nThumbTo; // relative to the track's left edge
    };
    const Case cases[] = {{0, 0, 20}, {45, 90, 110}, {90, 180, 200}};
    for (const Case& c : cases)
    {
        m_wnd.m_nPos[0] = c.nPos;
        Rects(arr);
        const CRect rcTrack(arr[TRACK]), rcThumb(arr[THUMB]);
        EXPECT_EQ(200, rcTrack.Width());
        EXPECT_EQ(c.nThumbFrom, rcThumb.left - rcTrack.left) << c.nPos;
        EXPECT_EQ(c.nThumbTo, rcThumb.right - rcTrack.left) << c.nPos;
        EXPECT_EQ(CRect(4, 120 - 4 - 12, 248, 116), CRect(arr[BAR]));
        EXPECT_EQ(CRect(arr[PAGE1]).right, rcThumb.left);
        EXPECT_EQ(CRect(arr[PAGE2]).left, rcThumb.right);
        EXPECT_TRUE(::IsRectEmpty(&arr[BAR + 1]));
    }
    // A track shorter than the shortest thumb is lengthened to it.
    m_wnd.m_rcArea = CRect(0, 0, 8 + 44 + 3, 120);
    Rects(arr);
    EXPECT_EQ(6, CRect(arr[TRACK]).Width());
    EXPECT_GE(CRect(arr[THUMB]).Width(), 6);
    // Two bars stop short of the corner; one runs the whole length.
    m_wnd.m_rcArea = CRect(0, 0, 252, 120);
    m_wnd.m_bEnabled[1] = true;
    Rects(arr);
    EXPECT_EQ(248 - 2 - 12, CRect(arr[BAR]).right);
    EXPECT_EQ(CRect(248 - 12, 4, 248, 116 - 2 - 12), CRect(arr[BAR + 1]));
    // A direction without a range has no bar.
    m_wnd.m_nMax[1] = 9;
    Rects(arr);
    EXPECT_TRUE(::IsRectEmpty(&arr[BAR + 1]));
    EXPECT_EQ(248, CRect(arr[BAR]).right);
}

// The bars' sizes follow the theme: another theme, or the same one scaling
// differently once it says it changed, gives the bars their new thickness
// and inset.
TEST_F(OverlayTest, SizesAreTakenAgainAfterAThemeChange)
{
    CScalingTheme single(1), twice(2);
    RECT arr[14];
    m_wnd.m_pPM = &single;
    Rects(arr);
    EXPECT_EQ(CRect(4, 120 - 4 - 12, 248, 116), CRect(arr[BAR]));
    m_wnd.m_pPM = &twice;
    Rects(arr);
    EXPECT_EQ(CRect(8, 120 - 8 - 24, 244, 112), CRect(arr[BAR])) << "another theme";
    twice.m_nFactor = 3;
    m_wnd.OnPaintManagerChanged(&twice);
    Rects(arr);
    EXPECT_EQ(CRect(12, 120 - 12 - 36, 240, 108), CRect(arr[BAR])) << "the same theme after its change";
    m_wnd.m_pPM = nullptr;
}

TEST_F(OverlayTest, HitTestingFindsPartsAndOnlyThumbsWithoutButtons)
{
    RECT arr[14];
    m_wnd.m_nPos[0] = 45;
    Rects(arr);
    struct Case
    {
        int nIndex;
        int nPart;
    };
    const Case cases[] = {{BUTTON1, 1}, {BUTTON2, 2}, {THUMB, 3}, {PAGE1, 4}, {PAGE2, 5}};
    for (bool bButtons : {true, false})
    {
        if (!bButtons)
        {
            m_wnd.m_wScrollWndFlags |= CExtScrollWnd::OverlayWithoutButtons;
            Rects(arr);
            EXPECT_TRUE(::IsRectEmpty(&arr[BUTTON1]));
            EXPECT_TRUE(::IsRectEmpty(&arr[PAGE1]));
        }
        for (const Case& c : cases)
        {
            if (!bButtons && c.nPart != 3)
            {
                // Only the thumb; the rest of the bar is no hit.
                int nPart = 0;
                bool bHorz = false;
                EXPECT_FALSE(m_wnd.HitTestOverlayScrollBars(CPoint(8, 110), nPart, bHorz));
                EXPECT_EQ(-1, nPart);
                continue;
            }
            int nPart = 0;
            bool bHorz = false;
            EXPECT_TRUE(m_wnd.HitTestOverlayScrollBars(CRect(arr[c.nIndex]).CenterPoint(), nPart, bHorz));
            EXPECT_EQ(c.nPart, nPart);
            EXPECT_TRUE(bHorz);
        }
    }
    int nPart = 0;
    bool bHorz = false;
    EXPECT_FALSE(m_wnd.HitTestOverlayScrollBars(CPoint(100, 20), nPart, bHorz));
}

TEST_F(OverlayTest, ShowingHidingAndTheHoverDelay)
{
    // A scroll shows hidden bars once: a further one does not invalidate.
    CPoint ptAway(290, 190);
    ::ClientToScreen(m_window.hwnd(), &ptAway);
    MouseMoveTo(ptAway);
    test_support::Settle();
    m_wnd.SetOverlayHover(false);
    m_wnd.UpdateWindow();
    EXPECT_FALSE(m_wnd.IsScrollWndFlag(CExtScrollWnd::OverlayShown));
    m_wnd.SetScrollBarPos(SB_HORZ, 5, true);
    EXPECT_TRUE(m_wnd.IsScrollWndFlag(CExtScrollWnd::OverlayShown));
    EXPECT_TRUE(m_wnd.GetUpdateRect(nullptr));
    m_wnd.ValidateRect(nullptr);
    m_wnd.SetScrollBarPos(SB_HORZ, 6, true);
    EXPECT_FALSE(m_wnd.GetUpdateRect(nullptr));

    // The hover timer hides them when the pointer is off the bar; queued
    // moves are dropped, queued clicks kept.
    MouseMoveTo(Screen(CPoint(100, 20)));
    test_support::Settle();
    m_wnd.SetScrollBarPos(SB_HORZ, 7, true);
    ::PostMessage(m_wnd.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 20));
    ::PostMessage(m_wnd.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 20));
    m_wnd.SendMessage(WM_TIMER, m_wnd.m_nHoverTimerId, 0);
    EXPECT_FALSE(m_wnd.IsScrollWndFlag(CExtScrollWnd::OverlayShown));
    MSG msg = {};
    EXPECT_FALSE(::PeekMessage(&msg, m_wnd.m_hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
    EXPECT_TRUE(::PeekMessage(&msg, m_wnd.m_hWnd, WM_RBUTTONDOWN, WM_RBUTTONDOWN, PM_REMOVE));

    // With a delay of 0 the bars are always painted and hover changes
    // nothing.
    m_wnd.m_nHoverDelay = 0;
    m_wnd.UpdateWindow();
    m_wnd.ValidateRect(nullptr);
    m_wnd.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 20));
    EXPECT_FALSE(m_wnd.IsScrollWndFlag(CExtScrollWnd::OverlayShown));
    EXPECT_FALSE(m_wnd.GetUpdateRect(nullptr));
    test_support::PixelCapture shown;
    m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_TRUE(shown.CaptureWindow(m_wnd.m_hWnd));
    RECT arr[14];
    Rects(arr);
    const CPoint ptThumb = CRect(arr[THUMB]).CenterPoint();
    const CPoint ptAbove(ptThumb.x, 30);
    EXPECT_NE(shown.GetPixel(ptAbove.x, ptAbove.y), shown.GetPixel(ptThumb.x, ptThumb.y));
}

TEST_F(OverlayTest, TrackIsDrawnAtAlpha96AndThePartsOpaque)
{
    m_wnd.m_nPos[0] = 45;
    RECT arr[14];
    Rects(arr);
    CClientDC dcWnd(&m_wnd);
    CDC dc;
    dc.CreateCompatibleDC(&dcWnd);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dcWnd, 252, 120);
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 252, 120, RGB(255, 255, 255));
    m_wnd.DrawOverlayScrollBars(dc);
    const CPoint ptTrack((arr[TRACK].left + arr[THUMB].left) / 2, (arr[TRACK].top + arr[TRACK].bottom) / 2);
    const CPoint ptThumb = CRect(arr[THUMB]).CenterPoint();
    const COLORREF clrTrack = dc.GetPixel(ptTrack.x, ptTrack.y);
    const COLORREF clrThumb = dc.GetPixel(ptThumb.x, ptThumb.y);
    // The platform's blend of the grey box's middle pixel over white at the
    // two constant alphas is the reference.
    const CExtBitmap& box = CExtRichContentItem::GetSharedGrayBoxBitmap();
    const auto reference = [&](BYTE nAlpha) {
        CDC dcRef;
        dcRef.CreateCompatibleDC(&dcWnd);
        CBitmap bmpRef;
        bmpRef.CreateCompatibleBitmap(&dcWnd, 32, 32);
        CBitmap* pOldRef = dcRef.SelectObject(&bmpRef);
        dcRef.FillSolidRect(0, 0, 32, 32, RGB(255, 255, 255));
        box.AlphaBlendAll(dcRef.GetSafeHdc(), CRect(0, 0, box.GetSize().cx, box.GetSize().cy), nAlpha);
        const COLORREF clr = dcRef.GetPixel(box.GetSize().cx / 2, box.GetSize().cy / 2);
        dcRef.SelectObject(pOldRef);
        return clr;
    };
    // The same skin pixel over white: at alpha 255 it darkens white by
    // d, at a constant alpha of 96 by d * 96 / 255.
    const int d = 255 - GetRValue(clrThumb);
    ASSERT_GT(d, 20);
    EXPECT_NEAR(255 - d * 96 / 255, GetRValue(clrTrack), 3);
    EXPECT_NEAR(GetRValue(reference(255)), GetRValue(clrThumb), 10);
    dc.SelectObject(pOld);
}

TEST_F(OverlayTest, HeldArrowNotifiesEachStepAndADraggedThumbMovesByItsShare)
{
    m_wnd.m_nHoverDelay = 0;
    test_support::MessageRecorder recorder;
    recorder.SetFilter([](const test_support::RecordedMessage& m) { return m.message == WM_HSCROLL; });
    ASSERT_TRUE(recorder.Subclass(m_wnd.m_hWnd));
    RECT arr[14];
    Rects(arr);
    const CPoint ptArrow = Screen(CRect(arr[BUTTON2]).CenterPoint());
    test_support::StepScript arrow;
    arrow.Add([&] { MouseMoveTo(ptArrow); });
    arrow.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    arrow.Add([&] { ::PostMessage(m_wnd.m_hWnd, WM_TIMER, 403, 0); });
    arrow.Add([&] {
        EXPECT_TRUE(m_wnd.IsScrollWndFlag(CExtScrollWnd::OverlayTracking));
        MouseButton(MOUSEEVENTF_LEFTUP);
    });
    arrow.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    // The press's own step and the posted tick's at least; the arrow's own
    // repeat timer may add steps on a busy machine before the release
    // comes. Each step moves one position and is notified, and the release
    // notifies the last position again, then the end.
    const std::vector<test_support::RecordedMessage>& sent = recorder.Messages();
    ASSERT_GE(sent.size(), 4u) << recorder.Dump();
    const int nSteps = static_cast<int>(sent.size()) - 2;
    for (int i = 0; i < nSteps; ++i)
        EXPECT_EQ(MAKEWPARAM(SB_THUMBPOSITION, i + 1), sent[size_t(i)].wParam) << i << "\n" << recorder.Dump();
    EXPECT_EQ(MAKEWPARAM(SB_THUMBPOSITION, nSteps), sent[sent.size() - 2].wParam) << recorder.Dump();
    EXPECT_EQ(WPARAM(SB_ENDSCROLL), sent.back().wParam) << recorder.Dump();
    EXPECT_EQ(nSteps, m_wnd.m_nPos[0]);
    EXPECT_FALSE(m_wnd.IsScrollWndFlag(CExtScrollWnd::OverlayTracking));

    // A drag of 50 pixels over a span of 180 moves 90 positions by 25.
    m_wnd.m_nPos[0] = 45;
    Rects(arr);
    recorder.Clear();
    const CPoint ptThumb = Screen(CRect(arr[THUMB]).CenterPoint());
    test_support::StepScript drag;
    drag.Add([&] { MouseMoveTo(ptThumb); });
    drag.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    drag.Add([&] { MouseMoveTo(ptThumb + CPoint(50, 0)); });
    drag.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    drag.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_EQ(70, m_wnd.m_nPos[0]);
    recorder.Unsubclass(m_wnd.m_hWnd);
}

} // namespace
