// Menus made for a command target ask the windows from the target upward
// for their class (CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu): a context
// menu, and the sub-menus its popup items make.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "toolkit/menu/popup_menu_wnd.h"

namespace {

// Checks that a window can supply its own menu class when a popup menu is created for it.
// ChoosingProc is put over a test window's procedure, answers the instantiate message with a
// CChosenMenu and forwards other messages to the saved procedure; the first test follows this for
// a menu and then its sub-menu. The second test uses plain windows to show which menus
// InitPopupMenu accepts.
class CChosenMenu : public CExtPopupMenuWnd
{};

int g_nAsked = 0;
WNDPROC g_pfnInstantiateOwnerOldProc = nullptr;

LRESULT CALLBACK ChoosingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu)
    {
        auto* pData = reinterpret_cast<CExtPopupMenuWnd::MsgInstantiateData*>(wParam);
        ++g_nAsked;
        // A request for another class leaves m_pResult as it came.
        if (pData->m_pClass == RUNTIME_CLASS(CExtPopupMenuWnd))
            pData->m_pResult = new CChosenMenu;
        return 0;
    }
    return ::CallWindowProc(g_pfnInstantiateOwnerOldProc, hWnd, message, wParam, lParam);
}

} // namespace

TEST(PopupMenuInstantiate, TheCommandTargetChoosesTheClassOfMenusAndSubMenus)
{
    test_support::TestWindow target(200, 100, false);
    g_pfnInstantiateOwnerOldProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(target.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChoosingProc)));
    g_nAsked = 0;
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(target.hwnd());
    ASSERT_NE(nullptr, pMenu);
    // CChosenMenu declares no run-time class of its own, so dynamic_cast is what tells it from its
    // base.
    EXPECT_NE(nullptr, dynamic_cast<CChosenMenu*>(pMenu));
    EXPECT_EQ(target.hwnd(), pMenu->GetCmdReceiverHwnd());
    EXPECT_EQ(1, g_nAsked);
    // The id -1 makes an item with a sub-menu, whose creation raises the count from 1 to 2.
    ASSERT_TRUE(pMenu->ItemInsertSpecial(static_cast<UINT>(-1), -1, "Mais", nullptr, 0, CExtCmdIcon(), target.hwnd()));
    EXPECT_NE(nullptr, dynamic_cast<CChosenMenu*>(pMenu->ItemGetSubMenu(0))) << "the sub-menu";
    EXPECT_EQ(2, g_nAsked);
    delete pMenu;
    ::SetWindowLongPtr(target.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnInstantiateOwnerOldProc));
}

// InitPopupMenu prepares a top-level menu: a sub-menu (one with a parent
// menu) is refused and keeps its receiver.
TEST(PopupMenuInstantiate, InitPopupMenuRefusesASubMenu)
{
    test_support::TestWindow target(200, 100, false), other(200, 100, false);
    CExtPopupMenuWnd menu;
    ASSERT_TRUE(menu.InitPopupMenu(target.hwnd()));
    ASSERT_TRUE(menu.ItemInsertSpecial(static_cast<UINT>(-1), -1, "Mais", nullptr, 0, CExtCmdIcon(), target.hwnd()));
    CExtPopupMenuWnd* pSub = menu.ItemGetSubMenu(0);
    ASSERT_NE(nullptr, pSub);
    EXPECT_FALSE(pSub->InitPopupMenu(other.hwnd()));
    EXPECT_NE(other.hwnd(), pSub->GetCmdReceiverHwnd());
    EXPECT_TRUE(menu.InitPopupMenu(other.hwnd())) << "the top-level menu";
    // The second InitPopupMenu dropped the "Mais" item inserted above, so pSub is not used past
    // this point.
    EXPECT_EQ(0, menu.ItemGetCount());
}
