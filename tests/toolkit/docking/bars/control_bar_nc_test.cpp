// The non-client area of docked bars: which splitters a bar has in each
// side and row and what the hit test answers over them, the caption and its
// buttons (visibility, right-to-left mirroring, a click on Close, the tip),
// the caption and frame as painted through a theme of tag colours, and the
// caption and Close glyph in each of the themes.
#include "tests/toolkit/docking/docking_test_support.h"

#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"

using namespace docking_test;

namespace {

class BarNcTest : public DockingFixture
{
protected:
    // Docks the two bars at a side (top and left: one row, right and bottom:
    // a row each); with a fixed-size bar docked between them; or only the
    // history bar.
    void Arrange(UINT nSide, bool bFixedBetween, bool bHistoryOnly = false)
    {
        for (CExtControlBar* pBar : {&m_history, &m_bids})
        {
            pBar->m_sizeDockedH = CSize(300, 150);
            pBar->m_sizeDockedV = CSize(150, 300);
        }
        ASSERT_TRUE(MakeBar(m_history, m_historyList, "", ID_HISTORY));
        ASSERT_TRUE(MakeBar(m_bids, m_bidsList, "", ID_BIDS));
        ASSERT_TRUE(m_fixed.CreateBar("", m_pFrame, 77, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        m_fixed.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(m_history.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
        if (bFixedBetween)
            ASSERT_TRUE(m_fixed.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
        else
            m_fixed.ShowWindow(SW_HIDE);
        if (!bHistoryOnly)
            ASSERT_TRUE(m_bids.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
        else
            m_bids.ShowWindow(SW_HIDE);
        Layout();
    }
    // The hit code at the centre of a splitter (window coordinates).
    LRESULT HitAt(CExtControlBar& bar, const CRect& rcSplitter)
    {
        const CPoint pt = rcSplitter.CenterPoint() + ScreenRect(bar).TopLeft();
        return bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }

    CFixedBar m_fixed;
};

struct SplitterCase
{
    const char* pszName;
    UINT nSide;
    bool bFixedBetween;
    bool bHistoryOnly;
    bool bBids;     // the bids bar, else the history bar
    char cSplitter; // 'R' row, 'T' trailing, 'L' leading
    LRESULT lHit;   // -1: the bar has no such splitter
};

const SplitterCase kSplitterCases[] = {
    {"top alone: row below", AFX_IDW_DOCKBAR_TOP, false, true, false, 'R', HTBOTTOM},
    {"top alone: no trailing", AFX_IDW_DOCKBAR_TOP, false, true, false, 'T', -1},
    {"top alone: no leading", AFX_IDW_DOCKBAR_TOP, false, true, false, 'L', -1},
    {"top first of two: trailing", AFX_IDW_DOCKBAR_TOP, false, false, false, 'T', HTRIGHT},
    {"top last of two: no trailing", AFX_IDW_DOCKBAR_TOP, false, false, true, 'T', -1},
    {"top last of two: no leading", AFX_IDW_DOCKBAR_TOP, false, false, true, 'L', -1},
    {"top after a fixed bar: leading", AFX_IDW_DOCKBAR_TOP, true, false, true, 'L', HTLEFT},
    {"left: row at the right", AFX_IDW_DOCKBAR_LEFT, false, false, false, 'R', HTRIGHT},
    {"left first of two: trailing below", AFX_IDW_DOCKBAR_LEFT, false, false, false, 'T', HTBOTTOM},
    {"left after a fixed bar: leading", AFX_IDW_DOCKBAR_LEFT, true, false, true, 'L', HTTOP},
    {"right inner row", AFX_IDW_DOCKBAR_RIGHT, false, false, true, 'R', HTRIGHT},
    {"right outer row", AFX_IDW_DOCKBAR_RIGHT, false, false, false, 'R', HTRIGHT},
    {"right rows have no trailing", AFX_IDW_DOCKBAR_RIGHT, false, false, false, 'T', -1},
    {"bottom inner row", AFX_IDW_DOCKBAR_BOTTOM, false, false, true, 'R', HTBOTTOM},
    {"bottom outer row", AFX_IDW_DOCKBAR_BOTTOM, false, false, false, 'R', HTBOTTOM},
};

class BarSplitterTest : public BarNcTest, public ::testing::WithParamInterface<SplitterCase>
{};

TEST_P(BarSplitterTest, SplitterAndHitTest)
{
    const SplitterCase& c = GetParam();
    Arrange(c.nSide, c.bFixedBetween, c.bHistoryOnly);
    CExtControlBar& bar = c.bBids ? m_bids : m_history;
    const CRect rc = c.cSplitter == 'R'   ? bar.GetRowSplitterRect()
                     : c.cSplitter == 'T' ? bar.GetTrailingSplitterRect()
                                          : bar.GetLeadingSplitterRect();
    if (c.lHit < 0)
    {
        EXPECT_TRUE(rc.IsRectEmpty()) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
        return;
    }
    ASSERT_FALSE(rc.IsRectEmpty());
    EXPECT_EQ(c.lHit, HitAt(bar, rc));
    // Splitters lie along the window's edges, one frame extent thick.
    const CRect rcWnd = ScreenRect(bar);
    if (c.lHit == HTBOTTOM && c.cSplitter == 'R')
    {
        EXPECT_EQ(bar.GetFrameExtentVert(), rc.Height());
    }
    if (c.lHit == HTRIGHT || c.lHit == HTLEFT)
    {
        EXPECT_EQ(bar.GetFrameExtentHorz(), rc.Width());
    }
    EXPECT_TRUE(CRect(0, 0, rcWnd.Width(), rcWnd.Height()).PtInRect(rc.CenterPoint()));
}

INSTANTIATE_TEST_SUITE_P(Sides, BarSplitterTest, ::testing::ValuesIn(kSplitterCases),
                         [](const ::testing::TestParamInfo<SplitterCase>& info) {
                             std::string s = info.param.pszName;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

// The caption lies along the top; the client area starts one pixel below
// it; the caption buttons: Close only (no auto-hide areas, a resizable bar).
TEST_F(BarNcTest, CaptionAndButtonsOfADockedBar)
{
    Arrange(AFX_IDW_DOCKBAR_RIGHT, false);
    CExtControlBar& bar = m_bids;
    const CRect rcCaption = bar.GetCaptionRect();
    ASSERT_FALSE(rcCaption.IsRectEmpty());
    EXPECT_EQ(bar.GetCaptionExtentHorz(), rcCaption.Height());
    CRect rcClient;
    bar.GetClientRect(&rcClient);
    bar.ClientToScreen(&rcClient);
    rcClient.OffsetRect(-ScreenRect(bar).TopLeft());
    EXPECT_EQ(rcCaption.bottom + 1, rcClient.top);
    EXPECT_EQ(rcCaption.left, rcClient.left);
    ASSERT_EQ(3u, bar.m_arrNcButtons.size());
    CExtBarNcAreaButton* pClose = bar.m_arrNcButtons[0];
    EXPECT_TRUE(pClose->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonClose)));
    EXPECT_TRUE(pClose->IsVisible());
    EXPECT_FALSE(bar.m_arrNcButtons[1]->IsVisible()) << "auto hide: the frame has no auto-hide areas";
    EXPECT_FALSE(bar.m_arrNcButtons[2]->IsVisible()) << "options: fixed-size floating bars only";
    // A square at the caption's right end.
    const CRect rcClose = pClose->GetRect();
    EXPECT_EQ(rcCaption.right - 3, rcClose.right);
    EXPECT_EQ(rcClose.Width(), rcClose.Height());
    EXPECT_TRUE(rcCaption.PtInRect(rcClose.CenterPoint()));
    // A fixed-size docked bar shows no Close button.
    CFixedBar fixed;
    ASSERT_TRUE(fixed.CreateBar("", m_pFrame, 78, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    fixed.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(fixed.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, true));
    Layout();
    fixed.NcButtonsInit();
    for (CExtBarNcAreaButton* pButton : fixed.m_arrNcButtons)
        EXPECT_FALSE(pButton->IsVisible());
}

// Right to left: the buttons of a top caption stand mirrored at its left.
TEST_F(BarNcTest, RightToLeftMirrorsTheCaptionButtons)
{
    Arrange(AFX_IDW_DOCKBAR_RIGHT, false);
    CExtControlBar& bar = m_bids;
    const CRect rcCaption = bar.GetCaptionRect();
    const CRect rcLtr = bar.m_arrNcButtons[0]->GetRect();
    const int nSaved = g_ResourceManager->SetLayoutRTLOverride(1);
    bar.NcButtonsReposition();
    const CRect rcRtl = bar.m_arrNcButtons[0]->GetRect();
    g_ResourceManager->SetLayoutRTLOverride(nSaved);
    EXPECT_EQ(rcCaption.left + rcCaption.right - rcLtr.right, rcRtl.left);
    EXPECT_EQ(rcLtr.Width(), rcRtl.Width());
    EXPECT_EQ(rcLtr.top, rcRtl.top);
    bar.NcButtonsReposition();
    EXPECT_EQ(rcLtr, bar.m_arrNcButtons[0]->GetRect());
}

// Moving onto Close hovers it and shows its tip in the shared tip window; a
// click (press and release over it) hides the bar.
TEST_F(BarNcTest, CloseButtonHoverTipAndClick)
{
    Arrange(AFX_IDW_DOCKBAR_RIGHT, false);
    CExtControlBar& bar = m_bids;
    CExtBarNcAreaButton* pClose = bar.m_arrNcButtons[0];
    const CPoint ptClose = pClose->GetRect().CenterPoint() + ScreenRect(bar).TopLeft();
    MouseMoveTo(ptClose);
    test_support::Settle();
    auto* pTip = DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, CExtServices::Get<CExtFramePopupServices>().GetSharedTipWnd());
    ASSERT_NE(nullptr, pTip);
    EXPECT_TRUE(test_support::PumpUntil([&] { return pClose->IsHover() && pTip->GetText() == "Hide"; }, 5000));
    EXPECT_TRUE(pClose->IsHover());
    EXPECT_TRUE(bar.m_bNcHover);
    EXPECT_STREQ("Hide", pTip->GetText());
    // Press, release: the bar hides; the history bar fills the side alone.
    MouseButton(true);
    MouseButton(false);
    EXPECT_TRUE(test_support::PumpUntil([&] { return !bar.IsWindowVisible(); }, 5000));
    EXPECT_NE(bar.m_hWnd, ::GetCapture());
    MouseMoveTo(CPoint(5, 5));
    test_support::Settle();
}

// Requests for a non-client paint from the queue (as every move of a docked
// bar makes) are met by one WM_NCPAINT while none waits (a paint in between
// lets the next request post again), and it paints only when no paint came
// after the last request; what it leaves is what a fresh paint shows. The non-client area is spoilt before the queue runs: a paint
// restores it, a paint left out leaves it spoilt.
TEST_F(BarNcTest, QueuedNonClientPaintsComeOnceAndOnlyWhenNoPaintCameSince)
{
    Arrange(AFX_IDW_DOCKBAR_RIGHT, false);
    CExtControlBar& bar = m_bids;
    const CRect rcCaption = bar.GetCaptionRect();
    ASSERT_FALSE(rcCaption.IsRectEmpty());
    const CPoint ptCaption = rcCaption.CenterPoint();
    test_support::PixelCapture fresh;
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    test_support::PumpPending();
    ASSERT_TRUE(fresh.CaptureWindow(bar.m_hWnd, false));
    const struct
    {
        const char* pszSteps; // R: a request, S: a WM_NCPAINT sent
        int nQueued;          // WM_NCPAINT taken from the queue
        bool bPainted;
    } kCases[] = {{"RRR", 1, true}, {"RS", 1, false}, {"RSR", 2, true}, {"SRSRR", 2, true}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszSteps);
        test_support::MessageRecorder recorder;
        ASSERT_TRUE(recorder.Subclass(bar.m_hWnd));
        recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_NCPAINT}));
        for (const char* p = c.pszSteps; *p != '\0'; ++p)
        {
            if (*p == 'R')
                bar.PostNcPaint();
            else
                bar.SendMessage(WM_NCPAINT, 1);
        }
        {
            CWindowDC dc(&bar);
            dc.FillSolidRect(&rcCaption, RGB(255, 0, 255));
        }
        recorder.Clear();
        test_support::PumpPending();
        EXPECT_EQ(c.nQueued, recorder.Count(WM_NCPAINT));
        recorder.Unsubclass(bar.m_hWnd);
        test_support::PixelCapture screen;
        ASSERT_TRUE(screen.CaptureWindow(bar.m_hWnd, false));
        EXPECT_EQ(c.bPainted, screen.GetPixel(ptCaption.x, ptCaption.y) != RGB(255, 0, 255));
        if (!c.bPainted)
            continue;
        int nDiffer = 0;
        for (int y = 0; y < fresh.Height(); ++y)
            for (int x = 0; x < fresh.Width(); ++x)
                nDiffer += screen.GetPixel(x, y) != fresh.GetPixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, nDiffer);
    }
}

// Tag colours show what the theme was asked to paint: the frame in colour
// 1000, an active caption from the active-caption colour (2), an inactive
// one from the inactive-caption colour (3), a flashing one in the flash
// colour.
TEST_F(BarNcTest, CaptionAndFramePixels)
{
    TagThemeScope theme;
    Arrange(AFX_IDW_DOCKBAR_RIGHT, false);
    CExtControlBar& bar = m_bids;
    const auto Capture = [&](test_support::PixelCapture& cap) {
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        test_support::PumpPending();
        return cap.CaptureWindow(bar.m_hWnd, false);
    };
    const CRect rcCaption = bar.GetCaptionRect();
    const CRect rcRow = bar.GetRowSplitterRect();
    const CPoint ptCaption(rcCaption.left + 3, rcCaption.CenterPoint().y);
    const CPoint ptSplitter = rcRow.CenterPoint();

    // Inactive: the focus elsewhere.
    m_pFrame->SetFocus();
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(bar.IsCaptionActive());
    test_support::PixelCapture inactive;
    ASSERT_TRUE(Capture(inactive));
    EXPECT_TRUE(IsNear(inactive.GetPixel(ptSplitter.x, ptSplitter.y), Tag(1000), 0));
    EXPECT_TRUE(IsNear(inactive.GetPixel(ptCaption.x, ptCaption.y), Tag(COLOR_INACTIVECAPTION), 4))
        << std::hex << inactive.GetPixel(ptCaption.x, ptCaption.y);

    // Active: the focus in the bar's list.
    m_bidsList.SetFocus();
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(bar.IsCaptionActive());
    test_support::PixelCapture active;
    ASSERT_TRUE(Capture(active));
    EXPECT_TRUE(IsNear(active.GetPixel(ptCaption.x, ptCaption.y), Tag(COLOR_ACTIVECAPTION), 4))
        << std::hex << active.GetPixel(ptCaption.x, ptCaption.y);

    // Flashing: the phase on paints the flash colour over the whole caption.
    const COLORREF clrFlash = RGB(10, 200, 30);
    ASSERT_TRUE(bar.FlashCaption(3, 1000, RGB(255, 255, 255), clrFlash));
    bar.SendMessage(WM_TIMER, bar.m_nFlashTimerId);
    test_support::PixelCapture flashing;
    ASSERT_TRUE(Capture(flashing));
    EXPECT_EQ(clrFlash, flashing.GetPixel(ptCaption.x, ptCaption.y));
    EXPECT_EQ(clrFlash, flashing.GetPixel(rcCaption.CenterPoint().x - 10, rcCaption.CenterPoint().y));
    EXPECT_TRUE(IsNear(flashing.GetPixel(ptSplitter.x, ptSplitter.y), Tag(1000), 0));
    // The phase off: the normal look again.
    bar.SendMessage(WM_TIMER, bar.m_nFlashTimerId);
    test_support::PixelCapture off;
    ASSERT_TRUE(Capture(off));
    EXPECT_NE(clrFlash, off.GetPixel(ptCaption.x, ptCaption.y));
    bar.FlashCaption(0, 0);
}

// A caption state taken while the frame is hidden (the focus moving into a
// bar as a main frame is built) draws nothing then; showing the frame paints
// the caption in that state, as a full repaint of the shown frame does.
TEST_F(BarNcTest, CaptionStateTakenWhileHiddenIsDrawnOnShow)
{
    TagThemeScope theme;
    Arrange(AFX_IDW_DOCKBAR_RIGHT, false);
    CExtControlBar& bar = m_bids;
    m_pFrame->SetFocus();
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    ASSERT_FALSE(bar.IsCaptionActive());

    ::ShowWindow(m_hFrame, SW_HIDE);
    m_bidsList.SetFocus();
    test_support::MessageRecorder recorder;
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_NCPAINT}));
    ASSERT_TRUE(recorder.Subclass(bar.m_hWnd));
    ASSERT_TRUE(recorder.Subclass(bar.GetParent()->m_hWnd));
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(bar.IsCaptionActive());
    EXPECT_FALSE(recorder.Contains(WM_NCPAINT)) << recorder.Dump();
    recorder.Unsubclass(bar.m_hWnd);
    recorder.Unsubclass(bar.GetParent()->m_hWnd);

    ::SetWindowPos(m_hFrame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::UpdateWindow(m_hFrame);
    test_support::PumpPending();
    ASSERT_TRUE(bar.IsCaptionActive());
    test_support::PixelCapture shown;
    ASSERT_TRUE(shown.CaptureWindow(bar.m_hWnd, false));
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PumpPending();
    test_support::PixelCapture repainted;
    ASSERT_TRUE(repainted.CaptureWindow(bar.m_hWnd, false));
    ASSERT_EQ(shown.Width(), repainted.Width());
    ASSERT_EQ(shown.Height(), repainted.Height());
    int nDiffering = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            nDiffering += shown.GetPixel(x, y) != repainted.GetPixel(x, y) ? 1 : 0;
    EXPECT_EQ(0, nDiffering);
    const CRect rcCaption = bar.GetCaptionRect();
    EXPECT_TRUE(IsNear(shown.GetPixel(rcCaption.left + 3, rcCaption.CenterPoint().y), Tag(COLOR_ACTIVECAPTION), 4))
        << std::hex << shown.GetPixel(rcCaption.left + 3, rcCaption.CenterPoint().y);
}

// Each theme paints the docked bars of the client's arrangement: the Close
// glyph stands out of the caption of the active and of the inactive bar, and
// the active caption is not the colour of the list box under it. With
// LEILAO_TEST_DUMP_DIR set, a picture of the frame is kept for each theme.
// Left out: the Studio forms, which have no active caption colours of their
// own yet (an active caption looks inactive, its Close glyph barely shows),
// and the Office 2007/2010 forms other than Luna-Blue, which have no skin
// images yet (toolkit/THIN.md).
struct ThemeCase
{
    const char* pszName;
    CRuntimeClass* pRtc;
};

class BarThemeTest : public BarNcTest, public ::testing::WithParamInterface<ThemeCase>
{
protected:
    void TearDown() override
    {
        BarNcTest::TearDown();
        if (m_pSaved != nullptr)
            InstallTheme(m_pSaved);
    }
    CRuntimeClass* m_pSaved = nullptr;
};

TEST_P(BarThemeTest, CaptionAndCloseButton)
{
    const ThemeCase& c = GetParam();
    m_pSaved = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
    ASSERT_TRUE(InstallTheme(c.pRtc));
    Arrange(AFX_IDW_DOCKBAR_RIGHT, false);
    m_bids.SetWindowText("Lista de Lances");
    m_history.SetWindowText("Hist\xf3rico");
    for (int i = 0; i < 8; ++i)
        m_historyList.AddString("PREF-SP-012:012 / Lote: 1");
    m_bidsList.SetFocus();
    m_bids.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    m_history.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    Layout();

    test_support::PixelCapture frame;
    ASSERT_TRUE(frame.CaptureWindow(m_hFrame, false));
    frame.SaveForDebug((std::string("docked_bars_") + c.pszName).c_str());

    for (CExtControlBar* pBar : {&m_bids, &m_history})
    {
        test_support::PixelCapture shot;
        ASSERT_TRUE(shot.CaptureWindow(pBar->m_hWnd, false));
        const CRect rcCaption = pBar->GetCaptionRect();
        ASSERT_FALSE(rcCaption.IsRectEmpty());
        // The Close glyph: pixels unlike the button's corner.
        const CRect rcClose = pBar->m_arrNcButtons[0]->GetRect();
        ASSERT_FALSE(rcClose.IsRectEmpty());
        const COLORREF clrCorner = shot.GetPixel(rcClose.left, rcClose.top);
        EXPECT_LT(4, rcClose.Width() * rcClose.Height() - shot.CountColorNear(clrCorner, 24, rcClose))
            << "no Close glyph in " << c.pszName;
    }
    // The active caption is not the list box's window colour.
    EXPECT_TRUE(m_bids.IsCaptionActive());
    test_support::PixelCapture active;
    ASSERT_TRUE(active.CaptureWindow(m_bids.m_hWnd, false));
    const CRect rcCaption = m_bids.GetCaptionRect();
    const CPoint ptCaption(rcCaption.left + 1, rcCaption.CenterPoint().y);
    EXPECT_FALSE(IsNear(active.GetPixel(ptCaption.x, ptCaption.y), ::GetSysColor(COLOR_WINDOW), 4));
}

const ThemeCase kThemeCases[] = {
    {"Base", RUNTIME_CLASS(CExtPaintManager)},
    {"XP", RUNTIME_CLASS(CExtPaintManagerXP)},
    {"NativeXP", RUNTIME_CLASS(CExtPaintManagerNativeXP)},
    {"Office2003", RUNTIME_CLASS(CExtPaintManagerOffice2003)},
    {"Office2007LunaBlue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)},
};

INSTANTIATE_TEST_SUITE_P(Themes, BarThemeTest, ::testing::ValuesIn(kThemeCases),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return info.param.pszName; });

} // namespace
