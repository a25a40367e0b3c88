// A themed menu button opens its menu as a toolkit popup menu and the chosen
// command comes back: real input chooses the item while the menu tracks.
#include <gtest/gtest.h>

#include "popup_test_support.h"

#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "toolkit/frame/button.h"
#include "toolkit/menu/popup_menu_button_services.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <vector>

namespace {

class CCommandParent : public CWnd
{
public:
    std::vector<UINT> m_commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            m_commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void SendKey(WORD nVk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = nVk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof in[0]);
}

bool g_bMenuWasTracking = false;
std::vector<WORD> g_keys;

// The menu eats a key pressed within 20 ms of the last one as a repeat: its
// key clock here moves 100 ms at every reading, so no key of the test is
// eaten however late the keys arrive.
// Runs inside the menu's loop: choose the menu's second item, one key a
// tick, and only once the menu has finished showing (a key sent before would
// go to the button, or to the menu while it still animates, and be lost).
void CALLBACK ChooseSecondItem(HWND, UINT, UINT_PTR nId, DWORD)
{
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    if (pMenu == nullptr || !::IsWindowVisible(pMenu->GetSafeHwnd()) || !pMenu->IsAnimationFinished())
        return;
    g_bMenuWasTracking = true;
    if (g_keys.empty())
    {
        ::KillTimer(nullptr, nId);
        return;
    }
    SendKey(g_keys.front());
    g_keys.erase(g_keys.begin());
}

} // namespace

TEST(PopupMenuButton, MenuButtonOpensItsMenuAndTheChosenCommandComesBack)
{
    ASSERT_EQ(&CExtPopupMenuButtonServices::g_instance, CExtServices::Installed<CExtButtonMenuServices>());
    CCommandParent parent;
    ASSERT_TRUE(
        parent.CreateEx(0, AfxRegisterWndClass(0), "menu", WS_OVERLAPPEDWINDOW, 80, 80, 300, 200, nullptr, nullptr));
    parent.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(parent.m_hWnd);
    CExtButton button;
    ASSERT_TRUE(button.Create("Lances", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 120, 40), &parent, 70));
    HMENU hMenu = ::CreateMenu();
    HMENU hPopup = ::CreatePopupMenu();
    ::AppendMenuA(hPopup, MF_STRING, 911, "Primeiro");
    ::AppendMenuA(hPopup, MF_STRING, 912, "Segundo");
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "Lances");
    button.m_menu.Attach(hMenu);
    button.m_bStandaloneMenu = true;

    g_bMenuWasTracking = false;
    g_keys = {VK_DOWN, VK_DOWN, VK_RETURN};
    test_support::SteppingKeyClock keyClock;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 100, &ChooseSecondItem);
    ASSERT_NE(0u, nTimer);
    button.SendMessage(BM_CLICK);
    test_support::PumpUntil([&] { return !parent.m_commands.empty(); }, 5000);
    ::KillTimer(nullptr, nTimer);
    EXPECT_TRUE(g_bMenuWasTracking);
    EXPECT_EQ(std::vector<UINT>{912}, parent.m_commands); // the command, never the button's own click
    EXPECT_FALSE(CExtButton::IsAnyMenuTracking());
    parent.DestroyWindow();
}
