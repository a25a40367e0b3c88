// The themed slider: custom draw offered to the theme, the background brush
// (solid, cached, the docker-background pattern without a leaked bitmap),
// refreshes that leave the focus and the enabled state alone, the swallowed
// UI-state message and the tips (its own, the shared one, and the one a
// parent tool bar gives it under the pointer).
#include "tests/toolkit/pickers/pickers_test_support.h"

#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/pickers/slider_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_xp.h"
#include "toolkit/toolbar/bar_button.h"
#include "toolkit/toolbar/tool_control_bar.h"

using namespace pickers_test;
using test_support::PumpUntil;

namespace {

constexpr COLORREF kDockerColour = RGB(0, 128, 255);

// The XP theme with a record of what the slider asked, and, when told, a
// docker background of its own for sliders.
class CSliderProbePM : public CExtPaintManagerXP
{
    DECLARE_DYNCREATE(CSliderProbePM)
public:
    static int s_nTicsAsked;
    static int s_nThumbsAsked;
    static int s_nChannelsAsked;
    static bool s_bLeftTop;
    static bool s_bRightBottom;
    static bool s_bInheritDocker;

    static void Reset()
    {
        s_nTicsAsked = s_nThumbsAsked = s_nChannelsAsked = 0;
        s_bLeftTop = s_bRightBottom = false;
    }

    bool PaintSliderTics(CDC& dc, const RECT& rc, bool bHorz, bool bEnabled, CObject* pHelperSrc,
                         LPARAM lParam) override
    {
        ++s_nTicsAsked;
        return CExtPaintManagerXP::PaintSliderTics(dc, rc, bHorz, bEnabled, pHelperSrc, lParam);
    }
    bool PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorz, bool bLeftTopTicks, bool bRightBottomTicks,
                          bool bEnabled, bool bPushed, bool bFocused, bool bHover, CObject* pHelperSrc,
                          LPARAM lParam) override
    {
        ++s_nThumbsAsked;
        s_bLeftTop = bLeftTopTicks;
        s_bRightBottom = bRightBottomTicks;
        return CExtPaintManagerXP::PaintSliderThumb(dc, rc, bHorz, bLeftTopTicks, bRightBottomTicks, bEnabled, bPushed,
                                                    bFocused, bHover, pHelperSrc, lParam);
    }
    bool PaintSliderChannel(CDC& dc, const RECT& rc, bool bHorz, bool bEnabled, CObject* pHelperSrc,
                            LPARAM lParam) override
    {
        ++s_nChannelsAsked;
        return CExtPaintManagerXP::PaintSliderChannel(dc, rc, bHorz, bEnabled, pHelperSrc, lParam);
    }
    bool IsDockerBackgroundInherited(CObject* pObject, LPARAM lParam) override
    {
        if (s_bInheritDocker && dynamic_cast<CExtSliderWnd*>(pObject) != nullptr)
            return true;
        return CExtPaintManagerXP::IsDockerBackgroundInherited(pObject, lParam);
    }
    bool PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam) override
    {
        if (s_bInheritDocker && dynamic_cast<CExtSliderWnd*>(pWnd) != nullptr)
        {
            CRect rc;
            pWnd->GetClientRect(&rc);
            pDC->FillSolidRect(&rc, kDockerColour);
            return true;
        }
        return CExtPaintManagerXP::PaintDockerBackground(bClientArea, pDC, pWnd, lParam);
    }
};

IMPLEMENT_DYNCREATE(CSliderProbePM, CExtPaintManagerXP)

int CSliderProbePM::s_nTicsAsked = 0;
int CSliderProbePM::s_nThumbsAsked = 0;
int CSliderProbePM::s_nChannelsAsked = 0;
bool CSliderProbePM::s_bLeftTop = false;
bool CSliderProbePM::s_bRightBottom = false;
bool CSliderProbePM::s_bInheritDocker = false;

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CSliderProbePM)));
        CSliderProbePM::Reset();
        CSliderProbePM::s_bInheritDocker = false;
    }
    void TearDown() override
    {
        CSliderProbePM::s_bInheritDocker = false;
        InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP));
    }
    void Make(CExtSliderWnd& slider, DWORD dwStyle)
    {
        ASSERT_TRUE(
            slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, CRect(10, 10, 250, 50), &m_parent, 200));
        slider.SetRange(0, 10);
        slider.SetTicFreq(1);
    }
    // The brush the parent hands the control for its background.
    HBRUSH AskBrush(CExtSliderWnd& slider)
    {
        CClientDC dc(&slider);
        return reinterpret_cast<HBRUSH>(m_parent.SendMessage(
            WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(slider.m_hWnd)));
    }
    static LOGBRUSH BrushOf(HBRUSH hBrush)
    {
        LOGBRUSH lb = {};
        ::GetObjectA(hBrush, sizeof lb, &lb);
        return lb;
    }

    CNoticeParent m_parent;
};

// Every item is offered to the theme; the tick marks only to a slider with
// ticks (the trackbar asks for them with TBS_NOTICKS too).
TEST_F(SliderTest, CustomDrawOffersTheItemsToTheTheme)
{
    struct Case
    {
        DWORD dwStyle;
        bool bTicsAsked;
        bool bLeftTop, bRightBottom;
    } cases[] = {
        {TBS_AUTOTICKS | TBS_BOTTOM, true, false, true}, {TBS_AUTOTICKS | TBS_TOP, true, true, false},
        {TBS_AUTOTICKS | TBS_BOTH, true, true, true},    {TBS_NOTICKS, false, false, false},
        {TBS_NOTICKS | TBS_BOTH, false, false, false},
    };
    for (const Case& c : cases)
    {
        CExtSliderWnd slider;
        Make(slider, c.dwStyle);
        CSliderProbePM::Reset();
        slider.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_GT(CSliderProbePM::s_nChannelsAsked, 0) << c.dwStyle;
        EXPECT_GT(CSliderProbePM::s_nThumbsAsked, 0) << c.dwStyle;
        EXPECT_EQ(c.bTicsAsked, CSliderProbePM::s_nTicsAsked > 0) << c.dwStyle;
        EXPECT_EQ(c.bLeftTop, CSliderProbePM::s_bLeftTop) << c.dwStyle;
        EXPECT_EQ(c.bRightBottom, CSliderProbePM::s_bRightBottom) << c.dwStyle;
    }
}

TEST_F(SliderTest, TheBackgroundBrushIsSolidCachedOrTheDockerPattern)
{
    CExtSliderWnd slider;
    Make(slider, TBS_AUTOTICKS);
    EXPECT_EQ(COLORREF(-1), slider.SetBkColor(RGB(255, 0, 0)));
    const HBRUSH hRed = AskBrush(slider);
    ASSERT_NE(nullptr, hRed);
    EXPECT_EQ(static_cast<UINT>(BS_SOLID), BrushOf(hRed).lbStyle);
    EXPECT_EQ(RGB(255, 0, 0), BrushOf(hRed).lbColor);
    EXPECT_EQ(hRed, AskBrush(slider)) << "the same colour reuses the cached brush";

    EXPECT_EQ(RGB(255, 0, 0), slider.SetBkColor(COLORREF(-1)));
    const HBRUSH hTheme = AskBrush(slider);
    EXPECT_EQ(static_cast<UINT>(BS_SOLID), BrushOf(hTheme).lbStyle);
    EXPECT_EQ(slider.GetPaintManager()->GetColor(1000, &slider), BrushOf(hTheme).lbColor);

    // The docker background becomes a pattern brush; the bitmap it was made
    // from is gone once the brush is answered.
    CSliderProbePM::s_bInheritDocker = true;
    const HBRUSH hPattern = AskBrush(slider);
    const LOGBRUSH lb = BrushOf(hPattern);
    EXPECT_EQ(static_cast<UINT>(BS_PATTERN), lb.lbStyle);
    EXPECT_EQ(0u, ::GetObjectType(reinterpret_cast<HGDIOBJ>(lb.lbHatch))) << "no bitmap left behind";
    slider.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    // A solid colour after the pattern, even black, is a new solid brush.
    slider.SetBkColor(RGB(0, 0, 0));
    const HBRUSH hBlack = AskBrush(slider);
    EXPECT_EQ(static_cast<UINT>(BS_SOLID), BrushOf(hBlack).lbStyle);
    EXPECT_EQ(RGB(0, 0, 0), BrushOf(hBlack).lbColor);
}

// A theme change repaints the slider without moving the focus (an in-place
// slider's owner ends the editing on a focus change), and a disabled slider
// stays disabled.
TEST_F(SliderTest, RefreshesLeaveTheFocusAndTheEnabledStateAlone)
{
    CExtSliderWnd slider;
    Make(slider, TBS_AUTOTICKS);
    CExtSliderWnd other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(10, 60, 250, 100), &m_parent, 201));
    m_parent.SetForegroundWindow();
    slider.SetFocus();
    other.EnableWindow(FALSE);
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(slider.m_hWnd));
    ASSERT_TRUE(recorder.Subclass(m_parent.m_hWnd));
    ASSERT_TRUE(recorder.Subclass(other.m_hWnd));
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE}));
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
    slider.SetBkColor(RGB(255, 0, 0));
    other.SetBkColor(RGB(0, 255, 0));
    EXPECT_TRUE(recorder.Messages().empty()) << recorder.Dump();
    EXPECT_EQ(slider.m_hWnd, ::GetFocus());
    EXPECT_FALSE(other.IsWindowEnabled());

    // WM_UPDATEUISTATE is swallowed: the focus cues stay as they were.
    const LRESULT lBefore = slider.SendMessage(WM_QUERYUISTATE);
    slider.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL));
    EXPECT_EQ(lBefore, slider.SendMessage(WM_QUERYUISTATE));
}

TEST_F(SliderTest, TipsGoThroughTheSharedTipOrTheOwnTooltip)
{
    // Its own tooltip control (style 0): a text with "\r" wraps at 250 px.
    CExtSliderWnd own;
    Make(own, TBS_AUTOTICKS);
    own.SetTipStyle(0);
    own.SetTooltipText("um\rdois", true);
    ASSERT_NE(nullptr, own.GetToolTipCtrl().m_hWnd);
    EXPECT_EQ(1, own.GetToolTipCtrl().GetToolCount());
    EXPECT_EQ(CExtSliderWnd::TIP_MAX_WIDTH, own.GetToolTipCtrl().SendMessage(TTM_GETMAXTIPWIDTH));
    own.SetTooltipText("um", true);
    EXPECT_EQ(-1, own.GetToolTipCtrl().SendMessage(TTM_GETMAXTIPWIDTH));

    // The shared tip window (style 6) shows at the slider's window
    // rectangle while the tips are active.
    CExtSliderWnd shared;
    ASSERT_TRUE(shared.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(10, 60, 250, 100), &m_parent, 201));
    m_parent.SetForegroundWindow();
    shared.SetTooltipText("Lance", false);
    EXPECT_FALSE(shared.AreTipsActive());
    EXPECT_EQ(nullptr, own.GetTipWnd());
    shared.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    CExtPopupMenuTipWnd* pTip = CExtPopupMenuWnd::GetMenuSite().FindTipWnd();
    EXPECT_TRUE(pTip == nullptr || pTip->m_hWnd == nullptr || !::IsWindowVisible(pTip->m_hWnd))
        << "inactive tips are not shown";
    shared.ActivateTooltip(true);
    shared.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    pTip = shared.GetTipWnd();
    ASSERT_NE(nullptr, pTip);
    EXPECT_STREQ("Lance", pTip->GetText());
    EXPECT_EQ(CExtSliderWnd::DEFAULT_TIP_STYLE, pTip->GetTipStyle());
    pTip->Hide();
}

// A slider on a tool bar, in a button's place: the pointer resting on it
// goes through the framework's tip filter to the slider's tool hit test,
// which asks the bar for the tip of the button under it, and the shared tip
// window shows the command's tip text for the slider.
TEST_F(SliderTest, OnAToolBarTheTipIsTheBarsButtonTip)
{
    constexpr char kProfile[] = "slider_bar_tip";
    constexpr UINT kCmdZoom = 7301;
    constexpr char kTip[] = "Zoom da previa";
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Barra", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 560, 360)));
    const HWND hFrame = pFrame->m_hWnd;
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, hFrame));
    CExtCmdItem* pItem = g_CmdManager->AllocCommand(kProfile, kCmdZoom);
    ASSERT_NE(nullptr, pItem);
    pItem->m_sToolbarText = "Zoom";
    pItem->m_sTipTool = kTip;
    CExtToolControlBar bar;
    bar.m_bFixedMode = true;
    ASSERT_TRUE(bar.CreateBar("", pFrame, 4502, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    bar.SetOwner(pFrame);
    bar.MoveWindow(0, 0, 400, 40);
    ASSERT_TRUE(bar.InsertButtonById(-1, kCmdZoom));
    CExtSliderWnd slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_NOTICKS, CRect(0, 0, 120, 24), &bar, kCmdZoom));
    CExtBarButton* pButton = bar.GetButton(0);
    ASSERT_NE(nullptr, pButton);
    pButton->AttachCtrl(slider.m_hWnd, true);
    bar.RecalcButtonsLayout();
    const CRect rcButton = pButton->GetRect();
    ASSERT_FALSE(rcButton.IsRectEmpty());
    slider.MoveWindow(&rcButton);
    pFrame->SetForegroundWindow();
    test_support::PumpPending();
    EXPECT_TRUE(slider.GetTipText().IsEmpty()) << "no text before the pointer comes";

    // The pointer moves onto the slider; the messages go through the
    // pre-translation chain as the application's loop sends them.
    CPoint ptSlider = rcButton.CenterPoint();
    bar.ClientToScreen(&ptSlider);
    CRect rcSlider;
    slider.GetWindowRect(&rcSlider);
    // The shared tip shown for the slider (after its delay).
    auto aimedTip = [&]() -> CExtPopupMenuTipWnd* {
        CExtPopupMenuTipWnd* pTip = CExtPopupMenuWnd::GetMenuSite().FindTipWnd();
        return pTip != nullptr && pTip->m_hWnd != nullptr && ::IsWindowVisible(pTip->m_hWnd) &&
                       pTip->GetTargetRect() == rcSlider
                   ? pTip
                   : nullptr;
    };
    auto pumpTranslated = [] {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (CWnd::WalkPreTranslateTree(nullptr, &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    };
    // Not PumpUntil: its own pump would dispatch the moves untranslated.
    bool bAimed = false;
    const DWORD dwStart = ::GetTickCount();
    for (int nRound = 0; !bAimed && ::GetTickCount() - dwStart < 5000; ++nRound)
    {
        // A small move now and then while the slider has no text yet (more
        // input would hold back the tip's timer messages).
        if (slider.GetTipText().IsEmpty() && nRound % 20 == 0)
            test_support::MouseMoveTo(CPoint(ptSlider.x + (nRound / 20) % 2, ptSlider.y));
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        pumpTranslated();
        bAimed = aimedTip() != nullptr;
    }
    ASSERT_TRUE(bAimed) << "no tip shown for the slider on the bar";
    EXPECT_STREQ(kTip, slider.GetTipText());
    EXPECT_TRUE(slider.AreTipsActive());
    CExtPopupMenuTipWnd* pTip = aimedTip();
    ASSERT_NE(nullptr, pTip);
    EXPECT_STREQ(kTip, pTip->GetText());
    EXPECT_EQ(CExtSliderWnd::DEFAULT_TIP_STYLE, pTip->GetTipStyle());
    pTip->Hide();

    test_support::MouseMoveTo(CPoint(ptSlider.x, ptSlider.y + 200));
    pButton->AttachCtrl(nullptr, true); // destroys the slider's window, keeps the object
    if (slider.m_hWnd != nullptr)
        slider.DestroyWindow();
    ::DestroyWindow(hFrame);
    g_CmdManager->RemoveProfile(kProfile, true);
    test_support::PumpPending();
}

} // namespace
