// The system menu of a skinned dialog as the popup menus run it: Alt+Space,
// typed on the keyboard, opens the toolkit menu with its first item selected
// and sends no key of its own, so closing the menu leaves the focus where it
// was; a right-to-left dialog's menu stands at its right edge, its shadow
// outside.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"
#include "tests/toolkit/menu/popup_menu_input_support.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace menu_input;
using test_support::ExpectedMessage;
using test_support::MessageRecorder;
using test_support::RecordedMessage;

namespace {

// What the menu showed while it tracked, read by a timer of the menu's loop,
// which then closes the menu with Escape.
struct TrackedMenu
{
    int nSelected = -2;
    int nFirstSelectable = -2;
    CRect rcWindow;
    int nShadow = 0;
};
TrackedMenu* g_pSeen = nullptr;

void CALLBACK LookAndEscape(HWND, UINT, UINT_PTR nId, DWORD)
{
    CExtPopupMenuWnd* pMenu = Site().GetActiveMenu();
    if (pMenu == nullptr || !pMenu->IsAnimationFinished() || g_pSeen == nullptr)
        return;
    ::KillTimer(nullptr, nId);
    g_pSeen->nSelected = pMenu->GetCurrentIndex();
    g_pSeen->nFirstSelectable = -1;
    for (int i = 0; i < pMenu->ItemGetCount() && g_pSeen->nFirstSelectable < 0; ++i)
        if (!pMenu->ItemGetAt(i).IsSeparator() && pMenu->ItemIsEnabled(i))
            g_pSeen->nFirstSelectable = i;
    pMenu->GetWindowRect(&g_pSeen->rcWindow);
    g_pSeen->nShadow = pMenu->GetShadowSize();
    SendKey(VK_ESCAPE, false);
    SendKey(VK_ESCAPE, true);
}

class DialogSystemMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CClock::Install(&m_keyClock);
        m_pDlg = std::make_unique<CExtNCW<CExtResizableDialog>>(IDD_TEST_RESIZABLE);
        ASSERT_TRUE(m_pDlg->Create(IDD_TEST_RESIZABLE, nullptr));
        m_pDlg->SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_pDlg->ShowWindow(SW_SHOW);
        ::SetForegroundWindow(m_pDlg->m_hWnd);
        test_support::Settle();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::Settle();
        m_recorder.Unhook();
        if (m_pDlg->GetSafeHwnd() != nullptr)
            m_pDlg->DestroyWindow();
        CClock::Install(nullptr);
        g_pSeen = nullptr;
    }

    // Alt+Space typed on the keyboard, with the menu looked at and closed
    // from inside its loop; the loop runs on for a while, the dialog seeing
    // every message first as a modeless dialog does.
    TrackedMenu AltSpace()
    {
        TrackedMenu seen;
        g_pSeen = &seen;
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 30, LookAndEscape);
        SendKey(VK_MENU, false);
        SendKey(VK_SPACE, false);
        SendKey(VK_SPACE, true);
        SendKey(VK_MENU, true);
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < 300)
        {
            MSG queued;
            while (::PeekMessage(&queued, nullptr, 0, 0, PM_REMOVE))
            {
                if (m_pDlg->PreTranslateMessage(&queued))
                    continue;
                ::TranslateMessage(&queued);
                ::DispatchMessage(&queued);
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        ::KillTimer(nullptr, nTimer);
        g_pSeen = nullptr;
        return seen;
    }

    std::unique_ptr<CExtNCW<CExtResizableDialog>> m_pDlg;
    MessageRecorder m_recorder;
    TestKeyClock m_keyClock;
};

} // namespace

TEST_F(DialogSystemMenuTest, AltSpaceSelectsTheFirstItemAndLeavesTheFocusAlone)
{
    const HWND hDlg = m_pDlg->m_hWnd;
    const HWND hOk = ::GetDlgItem(hDlg, IDOK);
    ::SetFocus(hOk);
    ASSERT_EQ(hOk, ::GetFocus());
    ASSERT_TRUE(m_recorder.HookThread());
    m_recorder.SetFilter([hDlg](const RecordedMessage& m) {
        if (m.hwnd != hDlg && ::GetParent(m.hwnd) != hDlg)
            return false;
        return m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_SETFOCUS ||
               m.message == WM_KILLFOCUS || m.message == WM_SYSCOMMAND || m.message == WM_COMMAND;
    });

    const TrackedMenu seen = AltSpace();
    m_recorder.Unhook();

    ASSERT_GE(seen.nFirstSelectable, 0) << "the menu tracked";
    EXPECT_EQ(seen.nFirstSelectable, seen.nSelected) << "the first item is selected as the menu opens";
    // No key reaches the dialog's controls and the focus stays: only the
    // release of Escape may reach the button that keeps the focus.
    EXPECT_TRUE(m_recorder.Matches({
        ExpectedMessage(WM_KEYUP, test_support::msgOptional | test_support::msgWParam, VK_ESCAPE, 0, hOk),
    })) << m_recorder.Dump();
    EXPECT_EQ(hOk, ::GetFocus());
}

TEST_F(DialogSystemMenuTest, RightToLeftMenuStandsAtTheRightEdgeWithItsShadowOutside)
{
    const HWND hDlg = m_pDlg->m_hWnd;
    ::SetWindowLongPtr(hDlg, GWL_EXSTYLE, ::GetWindowLongPtr(hDlg, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    CRect rcDlg, rcClient;
    ::GetWindowRect(hDlg, &rcDlg);
    ::GetClientRect(hDlg, &rcClient);
    ::MapWindowPoints(hDlg, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    const int nEdge = rcDlg.right - ::GetSystemMetrics(SM_CXFRAME);
    // A layered shadow window stands beside the menu's window; without the
    // layered functions the menu paints its shadow inside its own window,
    // which then reaches past its body by the shadow's size.
    for (const bool bLayered : {true, false})
    {
        SCOPED_TRACE(bLayered ? "layered shadow" : "painted shadow");
        const auto pfnUpdate = g_PaintManager.m_pfnUpdateLayeredWindow;
        const auto pfnAttributes = g_PaintManager.m_pfnSetLayeredWindowAttributes;
        if (!bLayered)
        {
            g_PaintManager.m_pfnUpdateLayeredWindow = nullptr;
            g_PaintManager.m_pfnSetLayeredWindowAttributes = nullptr;
        }
        ::SetFocus(::GetDlgItem(hDlg, IDOK));
        const TrackedMenu seen = AltSpace();
        g_PaintManager.m_pfnUpdateLayeredWindow = pfnUpdate;
        g_PaintManager.m_pfnSetLayeredWindowAttributes = pfnAttributes;
        ASSERT_GE(seen.nFirstSelectable, 0) << "the menu tracked";
        if (!bLayered)
        {
            EXPECT_GT(seen.nShadow, 0);
        }
        EXPECT_EQ(nEdge, seen.rcWindow.right - seen.nShadow) << "the menu's body ends at the frame's inner edge";
        EXPECT_EQ(std::min(rcClient.top, rcClient.bottom), seen.rcWindow.top);
    }
}
