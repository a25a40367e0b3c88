// The toolkit's floating mini frame: it is the frame's floating-frame class
// after the docking set-up, hit-tests its borders and corners (fixed-size
// bars collapse the corners), shows the caption text of the bar a container
// holds, resizes itself in its own loop (a key cancels, the last step
// stays), shrinks into the work area, repaints the previously active mini
// frame when another one is activated, keeps checking that it is above its
// owner, and comes to the top under the cursor only with
// the class-wide option.
#include "tests/toolkit/docking/docking_test_support.h"

#include "tests/support/message_recorder.h"
#include "tests/support/modal_steps.h"
#include "tests/support/toolkit_fixture_res.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

using namespace docking_test;

namespace {

class MiniFrameTest : public DockingFixture
{
protected:
    // The bar floats at a point; its mini frame.
    CExtMiniDockFrameWnd* Float(CControlBar& bar, CPoint pt)
    {
        m_pFrame->FloatControlBar(&bar, pt);
        test_support::PumpPending();
        return DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, bar.GetParentFrame());
    }
    void SetUpBars()
    {
        for (CExtControlBar* pBar : {&m_history, &m_bids})
            pBar->m_sizeFloated = CSize(260, 180);
        ASSERT_TRUE(MakeBar(m_history, m_historyList, "Histórico", ID_HISTORY));
        ASSERT_TRUE(MakeBar(m_bids, m_bidsList, "Lista de Lances", ID_BIDS));
        ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    }
};

TEST_F(MiniFrameTest, FloatingFrameClassAndDockBar)
{
    SetUpBars();
    EXPECT_EQ(RUNTIME_CLASS(CExtMiniDockFrameWnd), m_pFrame->m_pFloatingFrameClass);
    CExtMiniDockFrameWnd* pMini = Float(m_bids, CPoint(120, 120));
    ASSERT_NE(nullptr, pMini);
    char szClass[64] = {};
    ::GetClassNameA(pMini->m_hWnd, szClass, sizeof szClass);
    EXPECT_STREQ("Talvex-MiniDockFrameWnd", szClass);
    EXPECT_NE(0u, pMini->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_EQ(0u, pMini->GetStyle() & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(pMini->GetFloatingDockBar()->IsKindOf(RUNTIME_CLASS(CExtDockBar)));
    EXPECT_TRUE(m_bids.IsFloating());
    EXPECT_EQ(&m_bids, pMini->FindFloatingBar());
    EXPECT_EQ(&m_bids, pMini->FindSingleVisibleBar());
    // The client area lies inside the theme's border and caption.
    int bx = 0, by = 0, ch = 0;
    pMini->GetFrameMetrics(bx, by, ch);
    CRect rcWnd, rcClient;
    pMini->GetWindowRect(&rcWnd);
    pMini->GetClientRect(&rcClient);
    pMini->ClientToScreen(&rcClient);
    EXPECT_EQ(rcWnd.left + bx, rcClient.left);
    EXPECT_EQ(rcWnd.top + by + ch, rcClient.top);
    EXPECT_EQ(rcWnd.bottom - by, rcClient.bottom);
    // The held bar's caption buttons stand in the frame's caption, and the
    // caption text keeps the caption's height left of them.
    pMini->SendMessage(WM_NCPAINT);
    const CRect rcCaption = pMini->m_rcFrameCaption;
    ASSERT_FALSE(rcCaption.IsRectEmpty());
    ASSERT_FALSE(m_bids.m_arrNcButtons.empty());
    CExtBarNcAreaButton* pClose = m_bids.m_arrNcButtons[0];
    ASSERT_TRUE(pClose->IsVisible());
    CRect rcInter;
    EXPECT_TRUE(rcInter.IntersectRect(&pClose->GetRect(), &rcCaption)) << "in the frame's caption";
    RECT rcText = rcCaption;
    m_bids.NcButtonsExcludeFromCaption(rcText);
    EXPECT_LE(rcText.right, pClose->GetRect().left);
    EXPECT_GT(rcText.bottom - rcText.top, rcCaption.Height() / 2);
    const CPoint ptClose = pClose->GetRect().CenterPoint() + rcWnd.TopLeft();
    EXPECT_NE(static_cast<LRESULT>(HTCLIENT), pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptClose.x, ptClose.y)));
    EXPECT_TRUE(m_bids.m_bNcHover);
}

// A click on the close button of the frame's caption hides the bar.
TEST_F(MiniFrameTest, CloseButtonInTheCaptionHidesTheBar)
{
    SetUpBars();
    CExtMiniDockFrameWnd* pMini = Float(m_bids, CPoint(150, 150));
    ASSERT_NE(nullptr, pMini);
    pMini->SetForegroundWindow();
    pMini->SendMessage(WM_NCPAINT);
    test_support::PumpPending();
    ASSERT_FALSE(m_bids.m_arrNcButtons.empty());
    CRect rcWnd;
    pMini->GetWindowRect(&rcWnd);
    const CPoint ptClose = m_bids.m_arrNcButtons[0]->GetRect().CenterPoint() + rcWnd.TopLeft();
    MouseMoveTo(ptClose);
    test_support::Settle();
    MouseButton(true);
    MouseButton(false);
    test_support::Settle();
    EXPECT_TRUE(test_support::PumpUntil([&] { return !m_bids.IsWindowVisible(); }, 5000));
    EXPECT_TRUE(::IsWindow(pMini->m_hWnd)) << "the frame stays for showing the bar again";
}

// The caption repaints only when the hover of its buttons changes: a hit
// test over the caption posts no paint (a paint posted per hit test comes
// ahead of the mouse input and swallowed the press on the caption), onto a
// button and off it again each post one.
TEST_F(MiniFrameTest, HitTestsPostACaptionPaintOnlyWhenTheButtonHoverChanges)
{
    SetUpBars();
    CExtMiniDockFrameWnd* pMini = Float(m_bids, CPoint(150, 150));
    ASSERT_NE(nullptr, pMini);
    pMini->SendMessage(WM_NCPAINT);
    test_support::PumpPending();
    ASSERT_FALSE(m_bids.m_arrNcButtons.empty());
    int bx = 0, by = 0, ch = 0;
    pMini->GetFrameMetrics(bx, by, ch);
    CRect rcWnd;
    pMini->GetWindowRect(&rcWnd);
    const CPoint ptCaption = rcWnd.TopLeft() + CSize(bx + 12, by + ch / 2);
    const CPoint ptClose = m_bids.m_arrNcButtons[0]->GetRect().CenterPoint() + rcWnd.TopLeft();
    // The real cursor away from the frame; the hover starts off.
    MouseMoveTo(rcWnd.BottomRight() + CSize(40, 40));
    test_support::Settle();
    pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y));
    const struct
    {
        CPoint pt;
        bool bPaintPosted;
    } kSteps[] = {{ptCaption, false}, {ptClose, true}, {ptClose, false}, {ptCaption, true}, {ptCaption, false}};
    for (const auto& step : kSteps)
    {
        MSG msg;
        while (::PeekMessage(&msg, pMini->m_hWnd, WM_NCPAINT, WM_NCPAINT, PM_REMOVE))
        {}
        pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(step.pt.x, step.pt.y));
        EXPECT_EQ(step.bPaintPosted, ::PeekMessage(&msg, pMini->m_hWnd, WM_NCPAINT, WM_NCPAINT, PM_NOREMOVE) != FALSE)
            << step.pt.x << "," << step.pt.y;
    }
}

// A double click on the caption toggles docking (a fixed-size bar goes back
// to its dock bar through its dock context).
TEST_F(MiniFrameTest, DoubleClickOnTheCaptionDocksTheBar)
{
    SetUpBars();
    // The bar second in its row, after another one.
    CFixedBar first(CSize(120, 26));
    ASSERT_TRUE(first.CreateBar("", m_pFrame, 4600, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    first.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&first, AFX_IDW_DOCKBAR_TOP);
    CFixedBar fixed(CSize(200, 26));
    ASSERT_TRUE(fixed.CreateBar("", m_pFrame, 4601, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    fixed.EnableDocking(CBRS_ALIGN_ANY);
    Layout();
    CRect rcFirst = ScreenRect(first);
    rcFirst.OffsetRect(rcFirst.Width(), 0);
    m_pFrame->DockControlBar(&fixed, AFX_IDW_DOCKBAR_TOP, &rcFirst);
    Layout();
    const CRect rcDocked = ScreenRect(fixed);
    ASSERT_EQ(rcDocked.top, ScreenRect(first).top) << "one row";
    // Floated by a double click on the docked bar.
    fixed.ToggleDocking();
    test_support::PumpPending();
    CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, fixed.GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    ASSERT_TRUE(fixed.IsFloating());
    CRect rcWnd;
    pMini->GetWindowRect(&rcWnd);
    int bx = 0, by = 0, ch = 0;
    pMini->GetFrameMetrics(bx, by, ch);
    const CPoint ptCaption(rcWnd.left + bx + 6, rcWnd.top + by + ch / 2);
    ASSERT_EQ(HTCAPTION, pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
    pMini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y));
    test_support::PumpPending();
    EXPECT_FALSE(fixed.IsFloating());
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), fixed.GetDockBarId());
    Layout();
    EXPECT_EQ(rcDocked, ScreenRect(fixed)) << "back where it was docked: " << ScreenRect(fixed).left << ","
                                           << ScreenRect(fixed).top << " for " << rcDocked.left << "," << rcDocked.top;
}

struct HitCase
{
    const char* pszName;
    // The point: a corner of the window rectangle plus an offset in units of
    // (bx, by, ch) and pixels.
    bool bFromRight, bFromBottom;
    int nX, nY; // pixels from that corner (inwards positive)
    UINT nExpectResizable;
    UINT nExpectFixed;
};

// Top-right corner: the top band answers HTTOPRIGHT only in the rightmost
// by pixels; the right band answers it for the top ch pixels.
const HitCase kHitCases[] = {
    {"top band near the left", false, false, 1, 0, HTTOPLEFT, HTTOP},
    {"left band near the top", false, false, 0, 12, HTTOPLEFT, HTTOP},
    {"left band in the middle", false, false, 0, 90, HTLEFT, HTLEFT},
    {"top band in the middle", false, false, 120, 0, HTTOP, HTTOP},
    {"top band at the right end", true, false, 1, 0, HTTOPRIGHT, HTTOP},
    {"right band near the top", true, false, 0, 12, HTTOPRIGHT, HTTOP},
    {"bottom band near the left", false, true, 5, 0, HTBOTTOMLEFT, HTBOTTOM},
    {"bottom band at the right end", true, true, 1, 0, HTBOTTOMRIGHT, HTBOTTOM},
    {"right band near the bottom", true, true, 0, 12, HTBOTTOMRIGHT, HTBOTTOM},
    {"caption", false, false, 40, -1, HTCAPTION, HTCAPTION},
    {"client", false, false, 60, 60, HTCLIENT, HTCLIENT},
};

TEST_F(MiniFrameTest, HitTestBandsAndCorners)
{
    SetUpBars();
    CFixedBar fixed(CSize(250, 170));
    ASSERT_TRUE(fixed.CreateBar("", m_pFrame, 4501, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    fixed.EnableDocking(CBRS_ALIGN_ANY);
    fixed.m_sizeFloated = CSize(260, 180);
    CExtMiniDockFrameWnd* pResizable = Float(m_bids, CPoint(100, 100));
    CExtMiniDockFrameWnd* pFixed = Float(fixed, CPoint(420, 100));
    ASSERT_NE(nullptr, pResizable);
    ASSERT_NE(nullptr, pFixed);
    for (CExtMiniDockFrameWnd* pMini : {pResizable, pFixed})
    {
        int bx = 0, by = 0, ch = 0;
        pMini->GetFrameMetrics(bx, by, ch);
        ASSERT_GT(ch, 12);
        CRect W;
        pMini->GetWindowRect(&W);
        for (const HitCase& c : kHitCases)
        {
            CPoint pt(c.bFromRight ? W.right - 1 - c.nX : W.left + c.nX,
                      c.bFromBottom ? W.bottom - 1 - c.nY : W.top + c.nY);
            if (c.nY < 0)
                pt.y = W.top + by + ch / 2; // the caption band
            const UINT nExpect = pMini == pResizable ? c.nExpectResizable : c.nExpectFixed;
            EXPECT_EQ(nExpect, static_cast<UINT>(pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))))
                << c.pszName << (pMini == pFixed ? " (fixed size)" : "");
        }
        EXPECT_EQ(static_cast<UINT>(HTNOWHERE),
                  static_cast<UINT>(pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(W.right + 5, W.top))));
    }
    // The layout lock: no docking toggle, no hit.
    CExtControlBar::g_bDockingLocked = true;
    CRect W;
    pResizable->GetWindowRect(&W);
    EXPECT_EQ(static_cast<UINT>(HTNOWHERE),
              static_cast<UINT>(pResizable->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(W.left + 1, W.top))));
    CExtControlBar::g_bDockingLocked = false;
}

// A floating container of two bars, one of them hidden: the frame's caption
// is the visible bar's, and that bar shows no caption of its own.
TEST_F(MiniFrameTest, CaptionTextOfAHeldContainer)
{
    SetUpBars();
    auto* pContainer = new CExtDynControlBar;
    ASSERT_TRUE(pContainer->CreateBar("", m_pFrame, AFX_IDW_DOCKBAR_TOP, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    pContainer->EnableDocking(CBRS_ALIGN_ANY);
    pContainer->m_sizeFloated = CSize(300, 220);
    CExtMiniDockFrameWnd* pMini = Float(*pContainer, CPoint(140, 140));
    ASSERT_NE(nullptr, pMini);
    pContainer->m_pWndDockBar->DockControlBar(&m_history, nullptr, false, true);
    pContainer->m_pWndDockBar->DockControlBar(&m_bids, nullptr, false, true);
    CString sText;
    EXPECT_FALSE(pMini->GetCaptionText(sText)) << "two visible bars: no single caption";
    EXPECT_EQ(nullptr, pMini->FindSingleVisibleBar());
    EXPECT_EQ(pContainer, pMini->FindFloatingBar());
    EXPECT_TRUE(m_bids.IsCaptionVisible()) << "each of two bars shows its own caption";
    m_pFrame->ShowControlBar(&m_history, FALSE, FALSE);
    EXPECT_EQ(&m_bids, pMini->FindSingleVisibleBar());
    EXPECT_EQ(&m_bids, pMini->FindCaptionBar());
    EXPECT_FALSE(m_bids.IsCaptionVisible()) << "the frame's caption stands for the one bar left";
    ASSERT_TRUE(pMini->GetCaptionText(sText));
    EXPECT_STREQ("Lista de Lances", sText);
    EXPECT_EQ(&m_bids, pMini->FindFloatingBar()) << "the theme sees the bar shown";
    EXPECT_EQ(pContainer, pMini->FindFloatingBarImpl(true));
}

// A resize by the right border: the frame follows the cursor; a key during
// the resize cancels it and the size of the last step stays.
TEST_F(MiniFrameTest, KeyDuringAResizeCancelsAndKeepsTheLastStep)
{
    SetUpBars();
    CExtMiniDockFrameWnd* pMini = Float(m_bids, CPoint(150, 150));
    ASSERT_NE(nullptr, pMini);
    pMini->SetWindowPos(nullptr, 150, 150, 260, 200, SWP_NOZORDER);
    pMini->SetForegroundWindow();
    m_bidsList.SetFocus();
    test_support::PumpPending();
    CRect W;
    pMini->GetWindowRect(&W);
    const CPoint ptBorder(W.right - 1, W.top + W.Height() / 2);
    ASSERT_EQ(static_cast<UINT>(HTRIGHT),
              static_cast<UINT>(pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptBorder.x, ptBorder.y))));
    MouseMoveTo(ptBorder);
    test_support::Settle();
    // The resize loop runs inside the press's handling, on the input queued.
    MouseButton(true);
    MouseMoveTo(ptBorder + CPoint(20, 0));
    MouseMoveTo(ptBorder + CPoint(40, 0));
    KeyPress(VK_ESCAPE);
    test_support::Settle();
    EXPECT_FALSE(pMini->IsResizing());
    EXPECT_NE(pMini->m_hWnd, ::GetCapture());
    CRect rcAfter;
    pMini->GetWindowRect(&rcAfter);
    EXPECT_EQ(W.Width() + 40, rcAfter.Width()) << "the last step before the key";
    EXPECT_EQ(W.left, rcAfter.left);
    // Moves after the key resize nothing.
    MouseMoveTo(ptBorder + CPoint(90, 0));
    test_support::Settle();
    MouseButton(false);
    test_support::Settle();
    pMini->RecalcLayout();
    pMini->GetWindowRect(&rcAfter);
    EXPECT_EQ(W.Width() + 40, rcAfter.Width());
}

// A frame larger than the work area shrinks to it at its next size change
// (timer 5) and moves into it; a frame moved below the work area keeps its
// caption reachable.
TEST_F(MiniFrameTest, OversizedFrameShrinksToTheWorkArea)
{
    SetUpBars();
    CExtMiniDockFrameWnd* pMini = Float(m_bids, CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    ASSERT_TRUE(::GetMonitorInfo(::MonitorFromWindow(pMini->m_hWnd, MONITOR_DEFAULTTONEAREST), &mi));
    const CRect rcWork(mi.rcWork);
    // The frame takes the size of its bar: a bar larger than the work area.
    pMini->SetWindowPos(nullptr, rcWork.left + 50, rcWork.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bids.m_sizeFloated = CSize(rcWork.Width() + 300, rcWork.Height() + 200);
    pMini->RecalcLayout();
    CRect rc;
    pMini->GetWindowRect(&rc);
    ASSERT_GT(rc.Width(), rcWork.Width());
    pMini->SendMessage(WM_TIMER, CExtMiniDockFrameWnd::TIMER_WORK_AREA);
    pMini->RecalcLayout();
    pMini->GetWindowRect(&rc);
    EXPECT_EQ(rcWork.Size(), rc.Size()) << "and stays so through the next layout";
    EXPECT_EQ(CPoint(rcWork.left + 50, rcWork.top + 20), rc.TopLeft()) << "it still touches the work area";
    // Completely off the work area: back into it.
    pMini->SetWindowPos(nullptr, rcWork.right + 500, rcWork.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pMini->SendMessage(WM_TIMER, CExtMiniDockFrameWnd::TIMER_WORK_AREA);
    pMini->GetWindowRect(&rc);
    EXPECT_EQ(rcWork.right, rc.right);
    // Moved below the work area: it comes back so that its caption ends at
    // the work area's bottom, still reachable.
    pMini->SetWindowPos(nullptr, rcWork.left + 40, rcWork.bottom + 60, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    int bx = 0, by = 0, ch = 0;
    pMini->GetFrameMetrics(bx, by, ch);
    pMini->GetWindowRect(&rc);
    EXPECT_EQ(rcWork.bottom, rc.top + by + ch);
    EXPECT_EQ(rcWork.left + 40, rc.left);
    // The maximum tracking size is the work area.
    MINMAXINFO mmi = {};
    pMini->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(CPoint(rcWork.Width(), rcWork.Height()), CPoint(mmi.ptMaxTrackSize));
}

// Activating a second mini frame repaints the first one's frame.
TEST_F(MiniFrameTest, ActivatingASecondFrameRepaintsTheFirst)
{
    SetUpBars();
    CExtMiniDockFrameWnd* pFirst = Float(m_history, CPoint(100, 100));
    CExtMiniDockFrameWnd* pSecond = Float(m_bids, CPoint(420, 100));
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    ASSERT_NE(pFirst, pSecond);
    pFirst->SendMessage(WM_NCACTIVATE, TRUE);
    EXPECT_TRUE(pFirst->m_bNcActive);
    test_support::PumpPending();
    pFirst->SendMessage(WM_NCACTIVATE, FALSE);
    EXPECT_FALSE(pFirst->m_bNcActive);
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(pFirst->m_hWnd));
    ASSERT_TRUE(recorder.Subclass(pSecond->m_hWnd));
    const HWND hFirst = pFirst->m_hWnd, hSecond = pSecond->m_hWnd;
    // The activation of the second frame and what reaches the first.
    recorder.SetFilter([hFirst, hSecond](const test_support::RecordedMessage& m) {
        return (m.message == WM_NCACTIVATE && m.hwnd == hSecond) || (m.message == WM_NCPAINT && m.hwnd == hFirst);
    });
    pSecond->SendMessage(WM_NCACTIVATE, TRUE);
    EXPECT_TRUE(pSecond->m_bNcActive);
    const std::vector<test_support::ExpectedMessage> expected = {
        {WM_NCACTIVATE, test_support::msgSent | test_support::msgWParam, TRUE, 0, hSecond},
        {WM_NCPAINT, test_support::msgSent, 0, 0, hFirst},
    };
    EXPECT_TRUE(recorder.Matches(expected)) << recorder.Dump();
    recorder.Unsubclass(pFirst->m_hWnd);
    recorder.Unsubclass(pSecond->m_hWnd);
}

// A modal dialog over the frame disables the frame's floating frames with it
// (a floating list took right clicks and opened its commands' questions over
// the dialog, which could outlive it): a right click on the floating list
// reaches nothing while the dialog runs; after the dialog the floating frame
// is enabled again and the click reaches the list. A floating frame the
// program disabled itself stays disabled.
TEST_F(MiniFrameTest, AModalDialogOverTheFrameDisablesItsFloatingFrames)
{
    SetUpBars();
    m_bidsList.AddString("Lance 1");
    m_bidsList.AddString("Lance 2");
    CExtMiniDockFrameWnd* pMini = Float(m_bids, CPoint(760, 100));
    CExtMiniDockFrameWnd* pDisabled = Float(m_history, CPoint(760, 420));
    ASSERT_NE(nullptr, pMini);
    ASSERT_NE(nullptr, pDisabled);
    ASSERT_NE(pMini, pDisabled);
    pDisabled->EnableWindow(FALSE);
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_bidsList.m_hWnd));
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}));
    CRect rcList;
    m_bidsList.GetWindowRect(&rcList);
    // The pointer stands over the list before the dialog comes.
    test_support::MoveOver(m_bidsList.m_hWnd, rcList.CenterPoint());
    const auto RightClick = [] {
        test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
        test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
        test_support::Settle();
    };
    CDialog dialog(IDD_TEST_RESIZABLE, m_pFrame);
    bool bDisabledMeanwhile = false, bOtherDisabledMeanwhile = false;
    bool bShown = false;
    test_support::ModalSteps::Run(dialog,
                                  {[&](HWND) {
                                       bDisabledMeanwhile = !pMini->IsWindowEnabled() && !m_pFrame->IsWindowEnabled();
                                       bOtherDisabledMeanwhile = !pDisabled->IsWindowEnabled();
                                       RightClick();
                                   },
                                   [&](HWND) {
                                       EXPECT_TRUE(recorder.Messages().empty()) << recorder.Dump();
                                       EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
                                       dialog.EndDialog(IDCANCEL);
                                   }},
                                  &bShown);
    ASSERT_TRUE(bShown);
    EXPECT_TRUE(bDisabledMeanwhile);
    EXPECT_TRUE(bOtherDisabledMeanwhile);
    EXPECT_TRUE(m_pFrame->IsWindowEnabled());
    EXPECT_TRUE(pMini->IsWindowEnabled()) << "enabled again with the frame";
    EXPECT_FALSE(pDisabled->IsWindowEnabled()) << "disabled by the program, not by the dialog";
    test_support::MoveOver(m_bidsList.m_hWnd, rcList.CenterPoint());
    RightClick();
    EXPECT_TRUE(recorder.Matches({{WM_RBUTTONDOWN}, {WM_RBUTTONUP}, {WM_CONTEXTMENU}})) << recorder.Dump();
    recorder.Unsubclass(m_bidsList.m_hWnd);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();

    // A question the floating list asks itself disables its own floating
    // frame with the frame, and gives both and the list's focus back.
    m_bidsList.SetFocus();
    CDialog question(IDD_TEST_RESIZABLE, &m_bidsList);
    bool bOwnerDisabled = false;
    bShown = false;
    test_support::ModalSteps::Run(question, {[&](HWND) {
                                      bOwnerDisabled = !pMini->IsWindowEnabled() && !m_pFrame->IsWindowEnabled();
                                      question.EndDialog(IDOK);
                                  }},
                                  &bShown);
    ASSERT_TRUE(bShown);
    EXPECT_TRUE(bOwnerDisabled);
    EXPECT_TRUE(pMini->IsWindowEnabled());
    EXPECT_TRUE(m_pFrame->IsWindowEnabled());
    EXPECT_EQ(m_bidsList.m_hWnd, ::GetFocus());
}

// The display can put a floating frame's owner over it at any time, later
// than what caused it and with no window message (a frame just floated came
// up under its owner under load and stayed there; the platform's own calls
// never put it there, so a test cannot either): the frame's check that it
// is above its owner runs all its life, just floated, active and inactive
// alike (a timer that exists is one KillTimer ends).
TEST_F(MiniFrameTest, TheAboveOwnerCheckRunsAllTheFramesLife)
{
    SetUpBars();
    CExtMiniDockFrameWnd* pMini = Float(m_bids, CPoint(200, 150));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->m_hWnd;
    ASSERT_EQ(m_pFrame->m_hWnd, ::GetWindow(hMini, GW_OWNER));
    const auto CheckRuns = [hMini] {
        if (!::KillTimer(hMini, CExtMiniDockFrameWnd::TIMER_ABOVE_OWNER))
            return false;
        ::SetTimer(hMini, CExtMiniDockFrameWnd::TIMER_ABOVE_OWNER, 100, nullptr);
        return true;
    };
    EXPECT_TRUE(CheckRuns()) << "just floated";
    pMini->SendMessage(WM_NCACTIVATE, TRUE);
    test_support::PumpPending();
    EXPECT_TRUE(CheckRuns()) << "active";
    pMini->SendMessage(WM_NCACTIVATE, FALSE);
    test_support::PumpPending();
    EXPECT_TRUE(CheckRuns()) << "inactive";
    // A tick with the frame above its owner leaves the window order alone.
    HWND hAbove = ::GetWindow(hMini, GW_HWNDPREV);
    pMini->SendMessage(WM_TIMER, CExtMiniDockFrameWnd::TIMER_ABOVE_OWNER);
    EXPECT_EQ(hAbove, ::GetWindow(hMini, GW_HWNDPREV));
}

// A mini frame comes to the top under the cursor only with the class-wide
// option: without it the frame has no auto-activation timer and the mouse
// over its caption leaves the z-order alone; with it the timer runs and the
// mouse brings the frame above the one that covered it.
class AutoActivationTest : public MiniFrameTest, public ::testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        CExtMiniDockFrameWnd::g_bAutoActivate = m_bSaved;
        MiniFrameTest::TearDown();
    }
    bool m_bSaved = CExtMiniDockFrameWnd::g_bAutoActivate;
};

TEST_P(AutoActivationTest, FrameComesToTheTopOnlyWithTheOption)
{
    const bool bOption = GetParam();
    CExtMiniDockFrameWnd::g_bAutoActivate = bOption;
    SetUpBars();
    CExtMiniDockFrameWnd* pUnder = Float(m_history, CPoint(100, 100));
    CExtMiniDockFrameWnd* pOver = Float(m_bids, CPoint(200, 160));
    ASSERT_TRUE(pUnder != nullptr && pOver != nullptr && pUnder != pOver);
    const HWND hUnder = pUnder->m_hWnd, hOver = pOver->m_hWnd;
    ::SetWindowPos(hOver, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(hUnder, hOver, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    test_support::PumpPending();
    const CRect rcUnder = ScreenRect(*pUnder), rcOver = ScreenRect(*pOver);
    CRect rcBoth;
    ASSERT_TRUE(rcBoth.IntersectRect(rcUnder, rcOver));
    const CPoint ptBoth = rcBoth.CenterPoint();
    auto topAtOverlap = [&] { return ::GetAncestor(::WindowFromPoint(ptBoth), GA_ROOT); };
    ASSERT_EQ(hOver, topAtOverlap());

    // KillTimer answers whether the timer was running (and stops it, so that
    // only the mouse below can raise the frame).
    EXPECT_EQ(bOption, ::KillTimer(hUnder, CExtMiniDockFrameWnd::TIMER_AUTO_ACTIVATE) != FALSE);
    EXPECT_EQ(bOption, ::KillTimer(hOver, CExtMiniDockFrameWnd::TIMER_AUTO_ACTIVATE) != FALSE);

    const CPoint ptCaption(rcUnder.left + 30, rcUnder.top + 6);
    ASSERT_FALSE(rcOver.PtInRect(ptCaption));
    MouseMoveTo(ptCaption);
    test_support::Settle();
    if (bOption)
    {
        EXPECT_TRUE(test_support::PumpUntil([&] { return topAtOverlap() == hUnder; }, 5000));
    }
    EXPECT_EQ(bOption ? hUnder : hOver, topAtOverlap());
    MouseMoveTo(CPoint(5, 5));
    test_support::PumpPending();
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, AutoActivationTest, ::testing::Bool());

} // namespace
