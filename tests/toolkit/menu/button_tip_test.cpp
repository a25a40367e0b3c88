// The tips of push, hyperlink and icon buttons with the popup menus
// installed: a tip style other than 0 (6 unless changed) shows the text in
// the toolkit's shared tip window while the mouse is on the button, and no
// platform tool-tip control is made; style 0 keeps the platform's control.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"
#include "tests/toolkit/menu/popup_menu_input_support.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/hyper_link_button.h"
#include "toolkit/frame/icon_button.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"

#include <functional>
#include <memory>

using namespace menu_input;

namespace {

CExtPopupMenuTipWnd* SharedTip()
{
    // Asking makes it: only where it was made already.
    return Site().FindTipWnd() != nullptr
               ? DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, CExtServices::Get<CExtFramePopupServices>().GetSharedTipWnd())
               : nullptr;
}

bool TipShows(const char* pszText)
{
    CExtPopupMenuTipWnd* pTip = SharedTip();
    return pTip != nullptr && pTip->GetSafeHwnd() != nullptr && ::IsWindowVisible(pTip->GetSafeHwnd()) &&
           pTip->GetText() == pszText;
}

} // namespace

TEST(ButtonTip, StyledTipsShowInTheSharedTipWindow)
{
    const struct
    {
        const char* pszKind;
        std::function<CExtButton*()> make;
    } kinds[] = {
        {"push button", [] { return new CExtButton; }},
        {"hyperlink button", [] { return new CExtHyperLinkButton; }},
        {"icon button", [] { return new CExtIconButton; }},
    };
    const char kText[] = "Visite nossa página";
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.pszKind);
        CExtResizableDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_TEST_RESIZABLE, nullptr));
        dialog.SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(dialog.m_hWnd);
        std::unique_ptr<CExtButton> button(kind.make());
        ASSERT_TRUE(button->SubclassDlgItem(IDOK, &dialog));
        button->SetTooltipText(kText);
        EXPECT_EQ(nullptr, button->GetTooltipWnd()) << "no platform tool tip";

        CRect rc;
        button->GetWindowRect(&rc);
        MoveTo({rc.left - 30, rc.top - 30});
        MoveTo(rc.CenterPoint());
        EXPECT_TRUE(test_support::PumpUntil([&] { return TipShows(kText); }, 2000));
        EXPECT_EQ(nullptr, button->GetTooltipWnd());
        MoveTo({rc.left - 30, rc.top - 30});
        EXPECT_TRUE(test_support::PumpUntil(
            [] {
                return SharedTip() == nullptr || SharedTip()->GetSafeHwnd() == nullptr ||
                       !::IsWindowVisible(SharedTip()->GetSafeHwnd());
            },
            2000));
        button->UnsubclassWindow();
        dialog.DestroyWindow();
    }

    // Style 0: the platform's tool-tip control, as before.
    CExtResizableDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_RESIZABLE, nullptr));
    CExtButton button;
    button.m_nTipStyle = 0;
    ASSERT_TRUE(button.SubclassDlgItem(IDOK, &dialog));
    button.SetTooltipText(kText);
    EXPECT_NE(nullptr, button.GetTooltipWnd());
    button.UnsubclassWindow();
    dialog.DestroyWindow();
}

// Edits with a tip style (6 unless changed) show their tip in the menu site's
// shared tip window, not the platform's tool tip; the window goes (object
// and all) when a menu tracking ends, and the next tip makes a new one.
TEST(ButtonTip, EditsUseTheSiteSharedTipWhichTrackingEndDestroys)
{
    CExtResizableDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_RESIZABLE, nullptr));
    dialog.SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dialog.m_hWnd);
    CExtEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_TEST_EDIT, &dialog));
    ASSERT_EQ(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON, edit.GetTipStyle());
    const char kText[] = "Valor do lance";
    edit.SetTooltipText(kText);
    EXPECT_EQ(nullptr, edit.GetToolTipCtrl().GetSafeHwnd()) << "no platform tool tip";
    EXPECT_EQ(CExtServices::Get<CExtFramePopupServices>().GetSharedTipWnd(), Site().GetTipWnd())
        << "the frame's shared tip is the site's";

    CRect rc;
    edit.GetWindowRect(&rc);
    MoveTo({rc.left - 30, rc.top - 30});
    MoveTo(rc.CenterPoint());
    EXPECT_TRUE(test_support::PumpUntil([&] { return TipShows(kText); }, 2000));
    ASSERT_NE(nullptr, Site().FindTipWnd());
    const HWND hWndTip = Site().FindTipWnd()->GetSafeHwnd();
    MoveTo({rc.left - 30, rc.top - 30});

    // A menu tracked and ended: the tip window is gone.
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->InitPopupMenu(dialog.m_hWnd));
    ASSERT_TRUE(pMenu->ItemInsertSpecial(ID_OPEN, -1, "&Abrir", nullptr, 0, CExtCmdIcon(), dialog.m_hWnd));
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, rc.left, rc.bottom + 40));
    EXPECT_EQ(nullptr, Site().FindTipWnd()) << "tracking starts without the tip";
    CExtPopupMenuWnd::CancelMenuTracking();
    EXPECT_TRUE(Site().IsEmpty());
    EXPECT_EQ(nullptr, Site().FindTipWnd());
    EXPECT_FALSE(::IsWindow(hWndTip));

    MoveTo(rc.CenterPoint());
    EXPECT_TRUE(test_support::PumpUntil([&] { return TipShows(kText); }, 2000)) << "a new tip window";
    MoveTo({rc.left - 30, rc.top - 30});
    edit.UnsubclassWindow();
    dialog.DestroyWindow();
}
