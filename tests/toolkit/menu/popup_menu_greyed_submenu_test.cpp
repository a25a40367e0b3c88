// A greyed sub-menu of a platform menu, with real input: Down steps over it,
// Right does not open it, and neither does resting the mouse on it; an
// enabled sub-menu beside it opens as ever.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/menu/popup_menu_input_support.h"
#include "toolkit/menu/popup_menu_wnd.h"

using namespace menu_input;

namespace {

class GreyedSubMenuTest : public MenuFixture
{
protected:
    // "&Primeiro", "&Cinza" (greyed sub-menu), "&Aberto" (sub-menu).
    CExtPopupMenuWnd* OpenMenu()
    {
        // The two sub-menus become part of hMenu once appended, so destroying hMenu destroys them
        // too and they need no call of their own.
        HMENU hMenu = ::CreatePopupMenu();
        HMENU hGreyed = ::CreatePopupMenu();
        HMENU hOpen = ::CreatePopupMenu();
        ::AppendMenuA(hGreyed, MF_STRING, ID_DATA, "&Dados");
        ::AppendMenuA(hOpen, MF_STRING, ID_EDIT, "&Editar");
        ::AppendMenuA(hMenu, MF_STRING, ID_OPEN, "&Primeiro");
        ::AppendMenuA(hMenu, MF_STRING | MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(hGreyed), "&Cinza");
        ::AppendMenuA(hMenu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(hOpen), "&Aberto");
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        // The platform menu is destroyed straight after this, before tracking, so the popup has to
        // work from what it has read by now.
        const bool bBuilt = pMenu->BuildFromHMenu(m_receiver.m_hWnd, hMenu, false, true, true);
        ::DestroyMenu(hMenu);
        // Tracking is tried only if the building succeeded. Either failure deletes the menu here
        // and gives the caller a null pointer.
        if (!bBuilt || !pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr,
                                              &m_nResult))
        {
            delete pMenu;
            return nullptr;
        }
        // Input sent during the opening could miss the menu, so this waits, for at most five
        // seconds, until it is the active one.
        test_support::PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
        return pMenu;
    }
    // False as well for an item without a sub-menu and for a sub-menu whose window does not exist
    // or is hidden.
    static bool SubMenuOpen(CExtPopupMenuWnd* pMenu, int nIndex)
    {
        CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(nIndex);
        return pSub != nullptr && pSub->GetSafeHwnd() != nullptr && ::IsWindowVisible(pSub->GetSafeHwnd());
    }
};

} // namespace

TEST_F(GreyedSubMenuTest, KeysStepOverItAndDoNotOpenIt)
{
    CExtPopupMenuWnd* pMenu = OpenMenu();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_EQ(3, pMenu->ItemGetCount());
    Key(VK_DOWN);
    EXPECT_EQ(0, pMenu->GetCurrentIndex());
    Key(VK_DOWN);
    EXPECT_EQ(2, pMenu->GetCurrentIndex()) << "the greyed sub-menu is stepped over";
    Key(VK_UP);
    EXPECT_EQ(0, pMenu->GetCurrentIndex());
    // Sent with item 0 current, beside the greyed one, which must stay closed.
    Key(VK_RIGHT);
    EXPECT_FALSE(SubMenuOpen(pMenu, 1));
    // Its mnemonic neither opens it.
    Key('C');
    EXPECT_FALSE(SubMenuOpen(pMenu, 1));
    // A mnemonic that was acted on could have closed the menus; the keys below need this one
    // alive.
    EXPECT_TRUE(CExtPopupMenuWnd::IsLiveMenuObject(pMenu));
    // The enabled one opens.
    Key(VK_DOWN);
    Key(VK_RIGHT);
    EXPECT_TRUE(SubMenuOpen(pMenu, 2));
    // The first Escape closes the sub-menu, the second the menu itself.
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_TRUE(test_support::PumpUntil([] { return Closed(); }, 5000));
    // Nothing was chosen, so the result stays 0.
    EXPECT_EQ(0u, m_nResult);
}

TEST_F(GreyedSubMenuTest, HoveringDoesNotOpenIt)
{
    CExtPopupMenuWnd* pMenu = OpenMenu();
    ASSERT_NE(nullptr, pMenu);
    MoveTo(ItemCenter(pMenu, 1));
    EXPECT_EQ(-1, pMenu->GetPendingHoverIndex()) << "no opening waits for the hover delay";
    EXPECT_FALSE(SubMenuOpen(pMenu, 1));
    EXPECT_NE(1, pMenu->GetCurrentIndex());
    MoveTo(ItemCenter(pMenu, 2));
    // The enabled sub-menu opens after the hover delay, hence the wait. It also shows that the
    // simulated mouse does reach the menu.
    EXPECT_TRUE(test_support::PumpUntil([&] { return SubMenuOpen(pMenu, 2); }, 2000));
    // The menus are still open at this point and have to be ended before the fixture goes away.
    CExtPopupMenuWnd::CancelMenuTracking();
}
