// A split sub-menu item with real input: a click on its command part does
// not open its sub-menu but goes on as a command (the menu closes); a click
// on its arrow part leaves the menu open.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/menu/popup_menu_input_support.h"
#include "toolkit/menu/popup_menu_wnd.h"

using namespace menu_input;

namespace {

// Makes the fixture's IDX_MORE item a split item before tracking starts. Both tests aim by the
// item's edges: 10 pixels in from the left for the command part, 6 in from the right for the arrow
// part.
class SplitItemClickTest : public MenuFixture
{
protected:
    CExtPopupMenuWnd* OpenWithSplitItem()
    {
        CExtPopupMenuWnd* pMenu = BuildMenu();
        static int s_nSplitMarker = 0;
        // A non-null pointer is what marks the item as split here. The marker is static, so its
        // address stays valid however long the menu lives.
        pMenu->ItemGetAt(IDX_MORE).m_pCbItemSplit = &s_nSplitMarker;
        if (!pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr,
                                   &m_nResult))
            return nullptr;
        test_support::PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
        return pMenu;
    }
    // Maps the rectangle as its two corner points, since ClickAt works with the cursor and so
    // needs screen coordinates.
    static CRect ScreenRect(CExtPopupMenuWnd* pMenu, int nIndex)
    {
        CRect rc;
        pMenu->GetItemRect(nIndex, rc, true);
        ::MapWindowPoints(pMenu->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
};

} // namespace

TEST_F(SplitItemClickTest, ClickOnTheCommandPartDoesNotOpenTheSubMenu)
{
    CExtPopupMenuWnd* pMenu = OpenWithSplitItem();
    ASSERT_NE(nullptr, pMenu);
    CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(IDX_MORE);
    const CRect rc = ScreenRect(pMenu, IDX_MORE);
    bool bSubMenuShown = false;
    ClickAt({rc.left + 10, rc.CenterPoint().y});
    test_support::PumpUntil(
        [&] {
            // Gathered with |= on every poll, because a sub-menu that showed only briefly would be
            // gone again by the time the menu is closed. The liveness test comes first: closing
            // the menu may destroy pSub, and only a live object may be asked for its window.
            bSubMenuShown |= CExtPopupMenuWnd::IsLiveMenuObject(pSub) && pSub->GetSafeHwnd() != nullptr &&
                             ::IsWindowVisible(pSub->GetSafeHwnd());
            return Closed();
        },
        2000);
    EXPECT_FALSE(bSubMenuShown) << "the sub-menu opened";
    EXPECT_TRUE(Closed()) << "the click went on as a command";
}

TEST_F(SplitItemClickTest, ClickOnTheArrowPartKeepsTheMenuOpen)
{
    CExtPopupMenuWnd* pMenu = OpenWithSplitItem();
    ASSERT_NE(nullptr, pMenu);
    const CRect rc = ScreenRect(pMenu, IDX_MORE);
    ClickAt({rc.right - 6, rc.CenterPoint().y});
    EXPECT_TRUE(CExtPopupMenuWnd::IsLiveMenuObject(pMenu));
    EXPECT_FALSE(Closed());
    // The menu is still tracking at this point, so the test ends it by keyboard.
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
}
