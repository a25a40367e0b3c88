// A popup menu loaded from a menu resource: its items, and tracking that
// delivers the chosen command.
#include <gtest/gtest.h>

#include "popup_test_support.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "tests/support/real_input.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"

#include <vector>

namespace {

// Hands out a menu of its own for one id, as a manager with another
// resource language or module would.
class CMenuSwappingManager : public CExtResourceManager
{
public:
    // A command of its own: the loaded menu registers its commands.
    static constexpr UINT kSwappedCmdId = 43210;
    using CExtResourceManager::LoadMenu;
    bool LoadMenu(CMenu& menu, UINT nMenuId, WORD* pLangIdOut, HINSTANCE* phModuleOut) override
    {
        if (nMenuId != IDR_TEST_POPUP)
            return CExtResourceManager::LoadMenu(menu, nMenuId, pLangIdOut, phModuleOut);
        // A menu resource: a bar whose first sub-menu is the popup menu.
        HMENU hMenu = ::CreateMenu();
        HMENU hPopup = ::CreatePopupMenu();
        ::AppendMenuA(hPopup, MF_STRING, kSwappedCmdId, "&Recurso");
        ::AppendMenuA(hMenu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "Menu");
        return menu.Attach(hMenu) != FALSE;
    }
};

// Menu resources come through the installed resource manager.
TEST(PopupMenu, MenuResourcesComeThroughTheResourceManager)
{
    test_support::TestWindow owner(200, 100, false);
    g_ResourceManager.InstallResourceManager(new CMenuSwappingManager);
    CExtPopupMenuWnd menu;
    const bool bLoaded = menu.LoadMenuResource(owner.hwnd(), IDR_TEST_POPUP);
    g_ResourceManager.InstallResourceManager(nullptr);
    ASSERT_TRUE(bLoaded);
    ASSERT_EQ(1, menu.ItemGetCount());
    EXPECT_EQ(CMenuSwappingManager::kSwappedCmdId, menu.ItemGetCmdId(0));
    EXPECT_STREQ("&Recurso", menu.ItemGetText(0));
}

TEST(PopupMenu, ItemsFromAMenuResource)
{
    test_support::TestWindow owner(200, 100, false);
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    EXPECT_FALSE(pMenu->LoadMenuResource(owner.hwnd(), 4242));
    ASSERT_TRUE(pMenu->LoadMenuResource(owner.hwnd(), IDR_TEST_POPUP));
    ASSERT_EQ(4, pMenu->ItemGetCount());
    EXPECT_EQ(static_cast<UINT>(ID_TEST_CMD_A), pMenu->ItemGetCmdId(0));
    EXPECT_TRUE(pMenu->ItemGetAt(1).IsSeparator());
    EXPECT_STREQ("", pMenu->ItemGetText(1));
    EXPECT_TRUE(pMenu->ItemIsEnabled(2)) << "a bound command takes its state from its command, not the resource";
    EXPECT_STREQ("&Defesa", pMenu->ItemGetText(3));
    EXPECT_EQ(0, pMenu->ItemGetCmdId(9)) << "a bad index gives the neutral answer";
    EXPECT_ANY_THROW(pMenu->ItemGetAt(9));

    EXPECT_TRUE(pMenu->ItemSetText(0, "Ver &proposta\tCtrl+P"));
    EXPECT_STREQ("Ver &proposta", pMenu->ItemGetText(0));
    EXPECT_STREQ("Ctrl+P", pMenu->ItemGetAccelText(0));
    pMenu->ItemEnable(2, true);
    EXPECT_TRUE(pMenu->ItemIsEnabled(2));
    EXPECT_TRUE(pMenu->ItemGetAt(2).Enable(false)) << "answers the previous state";
    EXPECT_FALSE(pMenu->ItemSetText(9, "x"));
    EXPECT_EQ(3, pMenu->ItemFindByCmdId(ID_TEST_CMD_C));
    EXPECT_EQ(-1, pMenu->ItemFindByCmdId(ID_TEST_CMD_C, 3));

    // Commands come from the command manager: the loaded ones are known now.
    EXPECT_FALSE(pMenu->ItemInsert(40999)) << "a command the profile does not have";
    EXPECT_FALSE(pMenu->ItemInsert(ID_TEST_CMD_B, 9)) << "past the count";
    ASSERT_TRUE(pMenu->ItemInsert(ID_TEST_CMD_B, 4));
    EXPECT_STREQ("&Motivo", pMenu->ItemGetText(4));
    ASSERT_TRUE(pMenu->ItemInsert(0, 1)) << "a separator";
    EXPECT_EQ(2, pMenu->ItemRemoveSeparators());
    EXPECT_EQ(4, pMenu->ItemGetCount());
    EXPECT_TRUE(pMenu->ItemRemove(3));
    EXPECT_FALSE(pMenu->ItemRemove(9));
    EXPECT_EQ(owner.hwnd(), pMenu->GetCmdReceiverHWND());
    delete pMenu; // never tracked: its creator deletes it
}

// A window that records the commands it receives.
class CCommandSink : public CWnd
{
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

int g_nMenuKeys = 0;

// Each key press comes 100 ms after the last one (none is eaten as a repeat).
void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof in[0]);
}

// Chooses the first item of the tracked menu with the keyboard once it is up.
void CALLBACK ChooseFirstItem(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    if (pMenu == nullptr || !pMenu->IsAnimationFinished())
        return;
    ::KillTimer(nullptr, idEvent);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ++g_nMenuKeys;
}

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    if (!CExtPopupMenuWnd::IsAnyMenuTracking())
        return;
    ::KillTimer(nullptr, idEvent);
    CExtPopupMenuWnd::CancelMenuTracking();
}

TEST(PopupMenu, TrackingDeliversTheChosenCommand)
{
    CCommandSink sink;
    ASSERT_TRUE(sink.CreateEx(0, AfxRegisterWndClass(0), "dono", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                              nullptr, nullptr));
    test_support::SteppingKeyClock keyClock;

    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->LoadMenuResource(&sink, IDR_TEST_POPUP, true, true));
    UINT nChosen = 77;
    ::SetTimer(nullptr, 0, 100, ChooseFirstItem);
    EXPECT_TRUE(pMenu->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP, 100, 100, nullptr, nullptr, nullptr, &nChosen));
    EXPECT_EQ(1, g_nMenuKeys);
    EXPECT_EQ(static_cast<UINT>(ID_TEST_CMD_A), nChosen);
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    test_support::PumpUntil([&] { return !sink.m_commands.empty(); }, 5000);
    EXPECT_EQ(std::vector<UINT>({ID_TEST_CMD_A}), sink.m_commands) << "posted to the receiver";

    // With TPMX_NO_WM_COMMAND only the result variable gets the choice.
    sink.m_commands.clear();
    pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->LoadMenuResource(&sink, IDR_TEST_POPUP, true, true));
    ::SetTimer(nullptr, 0, 100, ChooseFirstItem);
    EXPECT_TRUE(pMenu->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP | TPMX_NO_WM_COMMAND, -32767, -32767, nullptr, nullptr,
                                      nullptr, &nChosen));
    EXPECT_EQ(static_cast<UINT>(ID_TEST_CMD_A), nChosen);
    test_support::Settle();
    EXPECT_TRUE(sink.m_commands.empty());

    // Cancelled: nothing chosen, nothing delivered.
    pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->LoadMenuResource(&sink, IDR_TEST_POPUP, true, true));
    ::SetTimer(nullptr, 0, 100, CloseMenu);
    EXPECT_TRUE(pMenu->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP, 100, 100, nullptr, nullptr, nullptr, &nChosen));
    EXPECT_EQ(0u, nChosen);
    test_support::Settle();
    EXPECT_TRUE(sink.m_commands.empty());
    sink.DestroyWindow();
}

} // namespace
