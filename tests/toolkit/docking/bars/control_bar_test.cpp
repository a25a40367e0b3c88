// The control bar itself: its window class and creation rules, fixed mode
// in a dialog, the messages it answers in its own way (WM_CLOSE,
// WM_HELPHITTEST), the cursor over its caption, caption flashing, the layout
// lock, and the bar commands of the frame.
#include "tests/toolkit/docking/docking_test_support.h"

#include "tests/support/toolkit_fixture_res.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/docking_class_names.h"

#include <string>

using namespace docking_test;

namespace {

class ControlBarTest : public DockingFixture
{};

std::string ClassNameOf(HWND hWnd)
{
    char sz[64] = {};
    ::GetClassNameA(hWnd, sz, sizeof sz);
    return sz;
}

// The window text CreateBar gives for a text and an id.
TEST_F(ControlBarTest, CreateBarTextAndStyle)
{
    const char* kProfile = "DockingTestProfile";
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
    CExtCmdItem* pItem = g_CmdManager->AllocCommand(kProfile, ID_TEST_CMD_B);
    ASSERT_NE(nullptr, pItem);
    pItem->m_sMenuText = "&Lista de &Lances";
    struct Row
    {
        const char* pszText;
        UINT nID;
        const char* pszExpected;
    };
    const Row rows[] = {
        {"Histórico\nsegunda parte", 501, "Histórico"},
        {nullptr, 0, ""},
        {nullptr, static_cast<UINT>(-1), ""},
        {nullptr, ID_TEST_CMD_B, "Lista de Lances"},     // the command's text without "&"
        {nullptr, ID_TEST_CMD_A, "Conecta ao servidor"}, // no command: the string, cut at "\n"
        {nullptr, 43999, ""},                            // neither
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.nID);
        CExtControlBar bar;
        ASSERT_TRUE(bar.CreateBar(row.pszText, m_pFrame, row.nID,
                                  WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | 0x00010000));
        CString sText;
        bar.GetWindowText(sText);
        EXPECT_STREQ(row.pszExpected, sText);
        // The bar style keeps 0x0040FFFF: the gripper and the alignment, not
        // the window bits; the window gets no CBRS_GRIPPER but always
        // WS_CLIPCHILDREN.
        EXPECT_EQ(static_cast<DWORD>(CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS), bar.GetBarStyle());
        EXPECT_EQ(0u, bar.GetStyle() & CBRS_GRIPPER);
        EXPECT_NE(0u, bar.GetStyle() & WS_CLIPCHILDREN);
        EXPECT_NE(0u, bar.GetStyle() & 0x00010000u);
        EXPECT_EQ(ext_class_name::kWindowClassControlBar, ClassNameOf(bar.m_hWnd));
        EXPECT_FALSE(bar.m_bFixedMode);
        bar.DestroyWindow();
    }
    g_CmdManager->UnbindWindowFromProfile(m_hFrame);

    // The class, registered once per run, with its own style.
    WNDCLASSA wc;
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), ext_class_name::kWindowClassControlBar, &wc));
    EXPECT_EQ(0x400Bu, wc.style);
    EXPECT_EQ(CExtControlBar::g_hCursorArrow, wc.hCursor);
    EXPECT_EQ(nullptr, wc.hbrBackground);
    EXPECT_TRUE(CExtControlBar::g_bControlBarClassRegistered);
    CExtControlBar second;
    EXPECT_TRUE(CExtControlBar::RegisterBarClass());
}

// Registered messages are registered once, under their names.
TEST_F(ControlBarTest, RegisteredMessagesAreDistinct)
{
    const UINT ids[] = {CExtControlBar::g_nMsgCustomNcAreaQuery,  CExtControlBar::g_nMsgQueryFocusChangingEnabled,
                        CExtControlBar::g_nMsgConstructPopupMenu, CExtControlBar::g_nMsgPutToPopupMenu,
                        CExtControlBar::g_nMsgQueryIcon,          CExtControlBar::g_nMsgCreateTabbedBar,
                        CExtControlBar::g_nMsgDrawTrackedArea,    CExtControlBar::g_nMsgQueryRepositionCalcEffect};
    for (size_t i = 0; i < std::size(ids); ++i)
    {
        EXPECT_GE(ids[i], 0xC000u);
        for (size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    EXPECT_EQ(CExtControlBar::g_nMsgDrawTrackedArea, ::RegisterWindowMessageA("CExtControlBar::g_nMsgDrawTrackedArea"));
}

// A bar in a dialog lives outside docking: fixed mode, no dock bars made for
// the dialog, no non-client area, the class cursor, clicks left to the
// default processing.
TEST_F(ControlBarTest, BarInADialogIsInFixedMode)
{
    test_support::TestWindow host(300, 200);
    CWnd* pHost = CWnd::FromHandle(host.hwnd());
    // A permanent parent window that is neither a frame nor a bar.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), pHost, 1));
    CExtControlBar bar;
    ASSERT_TRUE(bar.CreateBar("Lista de Lances", &parent, 7, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    EXPECT_TRUE(bar.m_bFixedMode);
    EXPECT_EQ(nullptr, bar.m_pDockSite);
    bar.SetWindowPos(nullptr, 0, 0, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    CRect rcWnd, rcClient;
    bar.GetWindowRect(&rcWnd);
    bar.GetClientRect(&rcClient);
    EXPECT_EQ(rcWnd.Size(), rcClient.Size()) << "no caption, no splitters";
    EXPECT_TRUE(bar.GetCaptionRect().IsRectEmpty());
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_TRUE(bar.IsDocked());
    // The class cursor over the bar (the arrow).
    ::SetCursor(CExtControlBar::g_hCursorSizeAll);
    bar.UpdateCursor(CPoint(10, 10));
    EXPECT_EQ(CExtControlBar::g_hCursorArrow, ::GetCursor());
    bar.DestroyWindow();
    parent.DestroyWindow();
}

// A bar whose ancestors hold no CFrameWnd makes no dock bars (and, with a
// parent that is no permanent window, is not in fixed mode either).
TEST_F(ControlBarTest, BarWithoutFrameAncestorMakesNoDockBars)
{
    test_support::TestWindow host(200, 200);
    CExtControlBar bar;
    ASSERT_TRUE(bar.CreateBar("x", CWnd::FromHandle(host.hwnd()), 8, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    EXPECT_FALSE(bar.m_bFixedMode);
    EXPECT_EQ(nullptr, m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    int nDockBars = 0;
    for (HWND h = ::GetWindow(host.hwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        nDockBars += ClassNameOf(h) == ext_class_name::kWindowClassDockBar ? 1 : 0;
    EXPECT_EQ(0, nDockBars);
    bar.DestroyWindow();
}

// A bar created in a frame gives the frame the toolkit's four dock bars.
TEST_F(ControlBarTest, BarCreatedInAFrameBringsTheOuterDockBars)
{
    ASSERT_TRUE(MakeBar(m_history, m_historyList, "Histórico", ID_HISTORY));
    for (UINT nSide : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
    {
        CControlBar* pDockBar = m_pFrame->GetControlBar(nSide);
        ASSERT_NE(nullptr, pDockBar) << nSide;
        EXPECT_TRUE(pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar))) << nSide;
        EXPECT_EQ(ext_class_name::kWindowClassDockBar, ClassNameOf(pDockBar->m_hWnd));
        EXPECT_EQ(0u, static_cast<CExtDockBar*>(pDockBar)->GetCircleNo());
    }
}

// WM_CLOSE never closes a bar.
TEST_F(ControlBarTest, CloseMessageKeepsTheBar)
{
    DockBoth();
    EXPECT_EQ(0, m_bids.SendMessage(WM_CLOSE));
    EXPECT_TRUE(::IsWindow(m_bids.m_hWnd));
    EXPECT_TRUE(m_bids.IsWindowVisible());
}

// The help hit test maps the bar's answer.
class CHelpBar : public CExtControlBar
{
public:
    INT_PTR m_nAnswer = -1;
    INT_PTR OnHelpHitTest(CPoint) override { return m_nAnswer; }
};

TEST_F(ControlBarTest, HelpHitTestMapping)
{
    CHelpBar bar;
    ASSERT_TRUE(bar.CreateBar("x", m_pFrame, 9, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    struct Row
    {
        INT_PTR nAnswer;
        LRESULT lExpected;
    };
    const Row rows[] = {{-3, 0}, {-2, -1}, {-1, -1}, {0, 0x10000}, {7, 0x10007}};
    for (const Row& row : rows)
    {
        bar.m_nAnswer = row.nAnswer;
        EXPECT_EQ(row.lExpected, bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(3, 3))) << row.nAnswer;
    }
    // A bar holding the capture lets it go first.
    ::SetCapture(bar.m_hWnd);
    bar.SendMessage(WM_HELPHITTEST, 0, 0);
    EXPECT_NE(bar.m_hWnd, ::GetCapture());
    bar.DestroyWindow();
}

// The cursor over the caption of a docked bar: the arrow for a resizable
// bar, size-all for a fixed-size one, the arrow while the layout is locked,
// the button's own over a caption button.
TEST_F(ControlBarTest, CursorOverTheCaption)
{
    DockBoth();
    CFixedBar fixed;
    ASSERT_TRUE(fixed.CreateBar("f", m_pFrame, 77, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    fixed.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(fixed.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, true));
    Layout();
    const auto CursorAt = [](CExtControlBar& bar, CPoint ptWnd) {
        ::SetCursor(nullptr);
        CRect rcWnd;
        bar.GetWindowRect(&rcWnd);
        CPoint pt = ptWnd + rcWnd.TopLeft();
        bar.ScreenToClient(&pt);
        bar.UpdateCursor(pt);
        return ::GetCursor();
    };
    const CRect rcCaption = m_bids.GetCaptionRect();
    ASSERT_FALSE(rcCaption.IsRectEmpty());
    const CPoint ptCaption(rcCaption.left + 4, rcCaption.CenterPoint().y);
    EXPECT_EQ(CExtControlBar::g_hCursorArrow, CursorAt(m_bids, ptCaption));
    CExtBarNcAreaButton* pClose = m_bids.m_arrNcButtons.front();
    ASSERT_TRUE(pClose->IsVisible());
    EXPECT_EQ(CExtControlBar::g_hCursorArrow, CursorAt(m_bids, pClose->GetRect().CenterPoint()));
    // Outside the caption: the class cursor.
    EXPECT_EQ(CExtControlBar::g_hCursorArrow, CursorAt(m_bids, CPoint(rcCaption.left + 4, rcCaption.bottom + 20)));
    // A fixed-size bar's caption: size-all, but the arrow while locked.
    const CRect rcFixedCaption = fixed.GetCaptionRect();
    if (!rcFixedCaption.IsRectEmpty())
    {
        EXPECT_EQ(CExtControlBar::g_hCursorSizeAll, CursorAt(fixed, rcFixedCaption.CenterPoint()));
        CExtControlBar::g_bDockingLocked = true;
        EXPECT_EQ(CExtControlBar::g_hCursorArrow, CursorAt(fixed, rcFixedCaption.CenterPoint()));
        CExtControlBar::g_bDockingLocked = false;
    }
    // While a row is resized: size-WE for a bar docked at the side.
    m_bids.m_bRowResizing = true;
    EXPECT_EQ(CExtControlBar::g_hCursorSizeWE, CursorAt(m_bids, ptCaption));
    m_bids.m_bRowResizing = false;
    m_bids.m_bBarResizing = true;
    EXPECT_EQ(CExtControlBar::g_hCursorSizeNS, CursorAt(m_bids, ptCaption));
    m_bids.m_bBarResizing = false;
}

// The seven permission queries and the bar menus follow the layout lock.
TEST_F(ControlBarTest, LayoutLockAnswersEveryPermission)
{
    DockBoth();
    CExtControlBar& bar = m_bids;
    for (bool bLocked : {false, true})
    {
        CExtControlBar::g_bDockingLocked = bLocked;
        EXPECT_EQ(!bLocked, bar.IsRowResizingEnabled(&bar));
        EXPECT_EQ(!bLocked, bar.IsBarResizingEnabled(&bar));
        EXPECT_EQ(!bLocked, bar.IsDraggingEnabled(&bar));
        EXPECT_EQ(!bLocked, bar.IsDockingToggleEnabled(&bar));
        EXPECT_EQ(!bLocked, bar.IsOptionsButtonEnabled(&bar));
        EXPECT_EQ(!bLocked, bar.IsCloseEnabled(&bar));
        EXPECT_EQ(!bLocked, bar.IsAutoHideEnabled(&bar));
    }
    // Locked: the splitters answer nothing and the Close button is gone.
    bar.RecalcNcFrame();
    const CRect rcWnd = ScreenRect(bar);
    const CPoint ptRow = bar.GetRowSplitterRect().CenterPoint() + rcWnd.TopLeft();
    EXPECT_EQ(HTNOWHERE, bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptRow.x, ptRow.y)));
    for (CExtBarNcAreaButton* pButton : bar.m_arrNcButtons)
        EXPECT_FALSE(pButton->IsVisible());
    CExtControlBar::g_bDockingLocked = false;
    EXPECT_EQ(HTRIGHT, bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptRow.x, ptRow.y)));
}

// FlashCaption: steps of on-off cycles on timer 99; zero steps stop it at
// once, the timer dying at its next tick.
TEST_F(ControlBarTest, FlashCaptionStartAndStop)
{
    DockBoth();
    CExtControlBar& bar = m_bids;
    bool bPhase = true;
    EXPECT_FALSE(bar.IsFlashCaptionActive(&bPhase));
    CExtControlBar unborn;
    EXPECT_FALSE(unborn.FlashCaption(3, 100));
    EXPECT_FALSE(unborn.IsFlashCaptionActive());

    ASSERT_TRUE(bar.FlashCaption(2, 1000, RGB(255, 0, 0), RGB(0, 0, 255)));
    EXPECT_TRUE(bar.IsFlashCaptionActive(&bPhase));
    EXPECT_FALSE(bPhase);
    const bool expected[] = {true, false, true, false};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        bar.SendMessage(WM_TIMER, bar.m_nFlashTimerId);
        const bool bActive = bar.IsFlashCaptionActive(&bPhase);
        if (i + 1 < std::size(expected))
        {
            EXPECT_TRUE(bActive) << i;
            EXPECT_EQ(expected[i], bPhase) << i;
        }
        else
            EXPECT_FALSE(bActive) << "two cycles ran";
    }
    EXPECT_FALSE(bar.KillTimer(bar.m_nFlashTimerId)) << "the timer died with the last step";

    // Stopping a running flash.
    ASSERT_TRUE(bar.FlashCaption(5, 1000));
    bar.SendMessage(WM_TIMER, bar.m_nFlashTimerId);
    EXPECT_TRUE(bar.IsFlashCaptionActive(&bPhase));
    EXPECT_TRUE(bPhase);
    ASSERT_TRUE(bar.FlashCaption(0, 0));
    EXPECT_FALSE(bar.IsFlashCaptionActive());
    bar.SendMessage(WM_TIMER, bar.m_nFlashTimerId);
    EXPECT_FALSE(bar.KillTimer(bar.m_nFlashTimerId)) << "killed at the next tick";
    EXPECT_FALSE(bar.IsFlashCaptionActive());
}

// The frame's bar commands: with toggle on they show and hide a bar and
// check its item while it is visible; with toggle off they only show and
// focus a resizable bar and never check its item; without a bar the command
// passes on.
TEST_F(ControlBarTest, BarCommandsShowAndHideTheBars)
{
    DockBoth();
    struct CCheckUI : CCmdUI
    {
        int nCheck = -1;
        int nEnable = -1;
        void SetCheck(int n) override { nCheck = n; }
        void Enable(BOOL b) override { nEnable = b ? 1 : 0; }
    };
    const auto Update = [this](bool bToggle) {
        CCheckUI ui;
        ui.m_nID = ID_BIDS;
        CExtControlBar::DoFrameBarCheckUpdate(m_pFrame, &ui, bToggle);
        return ui;
    };
    EXPECT_TRUE(m_bids.IsWindowVisible());
    EXPECT_EQ(1, Update(true).nCheck);
    EXPECT_EQ(1, Update(true).nEnable);
    EXPECT_TRUE(CExtControlBar::DoFrameBarCheckCmd(m_pFrame, ID_BIDS, true));
    EXPECT_FALSE(m_bids.IsWindowVisible());
    EXPECT_EQ(0, Update(true).nCheck);
    EXPECT_TRUE(CExtControlBar::DoFrameBarCheckCmd(m_pFrame, ID_BIDS, true));
    EXPECT_TRUE(m_bids.IsWindowVisible());
    EXPECT_EQ(1, Update(true).nCheck);
    // Toggle off: a visible bar stays and takes the focus (its list box).
    m_pFrame->SetFocus();
    EXPECT_TRUE(CExtControlBar::DoFrameBarCheckCmd(m_pFrame, ID_BIDS, false));
    EXPECT_TRUE(m_bids.IsWindowVisible());
    EXPECT_TRUE(::GetFocus() == m_bids.m_hWnd || ::IsChild(m_bids.m_hWnd, ::GetFocus()));
    EXPECT_EQ(-1, Update(false).nCheck) << "no check mark";
    EXPECT_FALSE(CExtControlBar::DoFrameBarCheckCmd(m_pFrame, 137)) << "no bar with that id";
    CCheckUI none;
    none.m_nID = 32801;
    CExtControlBar::DoFrameBarCheckUpdate(m_pFrame, &none);
    EXPECT_EQ(-1, none.nCheck);
    EXPECT_TRUE(none.m_bContinueRouting);
    EXPECT_FALSE(CExtControlBar::SaveBarStateToRegistry(m_pFrame, "LeilaoTests", "toolkit_docking_tests",
                                                        "toolkit_docking_tests"))
        << "a frame without a command profile stores no docking state";
}

// The themes' questions: a plain resizable bar docked at a side.
TEST_F(ControlBarTest, ThemeServicesOfADockedBar)
{
    DockBoth();
    const CExtControlBarThemeServices& services = m_bids;
    EXPECT_TRUE(services.IsDockedVertically());
    EXPECT_FALSE(services.IsDockedHorizontally());
    EXPECT_FALSE(services.IsFloating());
    EXPECT_FALSE(services.IsFixedSizeBar());
    EXPECT_TRUE(services.IsBarWithGripper());
    EXPECT_EQ(0x01u | 0x08u | 0x40u, services.GetDockingStateBits() & ~0x80u);
    // Auto-hide needs the frame's auto-hide areas (none yet).
    EXPECT_FALSE(m_bids.AutoHideModeSet(true, true, false));
    EXPECT_FALSE(m_bids.AutoHideModeGet());
}

} // namespace
