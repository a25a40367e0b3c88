// Pictures of the Luna-Blue ribbon page for a human to look at, written
// under build/<target>/screenshots/ribbon/: the page wide enough for large
// buttons, narrower with smaller buttons, narrow with collapsed groups,
// narrower than its collapsed groups (scrolling them), and a collapsed
// group's popup open. The test checks only that the widths give those four
// states.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <memory>
#include <string>

namespace ribbon_screenshots_test {

using test_support::PixelCapture;

// Builds a ribbon page with four groups of four commands in a bare popup window, shrinks it step
// by step and saves a picture of each state as a PNG. The theme, the host window and the command
// profile are set up before the page, and the node tree is installed before the first layout. The
// widths run from large to small and the last one stays in force, so the scrolling and popup steps
// work on the narrowest page. Teardown goes the other way and ends by putting the former theme
// back.
std::string ScreenshotPath(const char* pszName)
{
    // CreateDirectoryA makes one level at a time, so the parent, the path up to the last slash, is
    // made first. Its result is ignored, as it also fails when the directory is already there from
    // an earlier run.
    const std::string sDir = LEILAO_RIBBON_SCREENSHOT_DIR;
    ::CreateDirectoryA(sDir.substr(0, sDir.rfind('/')).c_str(), nullptr);
    ::CreateDirectoryA(sDir.c_str(), nullptr);
    return sDir + "/" + pszName + ".png";
}

int CountCollapsed(CExtRibbonPage& page)
{
    int nCount = 0;
    for (int i = 0; i < page.GetGroupButtonCount(); ++i)
        nCount += page.GetGroupButton(i)->IsCollapsed() ? 1 : 0;
    return nCount;
}

TEST(RibbonScreenshotsTest, LunaBluePageAtThreeWidthsAndAnOpenPopup)
{
    // The class is kept rather than the paint manager itself, because installing a theme replaces
    // that object. The last line of the test installs this class again.
    CRuntimeClass* pPrevious = g_PaintManager.GetPM()->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CWnd host;
    // The host is 1000 by 200 pixels, the size of the widest shot, and visible because the
    // pictures are taken from real windows. WS_CLIPCHILDREN keeps its own painting off the page.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Pregão", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(20, 20, 1020, 220), nullptr, 0));
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("RibbonScreenshots", host.m_hWnd));
    auto pPage = std::make_unique<CExtRibbonPage>();
    ASSERT_TRUE(pPage->CreateBar("Ribbon", &host, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    auto pRoot = std::make_unique<CExtRibbonNode>();
    // One counter numbers groups and commands alike, so no id repeats: the first group is 7000
    // with commands 7001 to 7004, the second group is 7005.
    UINT nId = 7000;
    const char* kGroups[] = {"Lotes", "Lances", "Sala", "Exibir"};
    for (int g = 0; g < 4; ++g)
    {
        auto* pGroup = new CExtRibbonNodeGroup(nId++, pRoot.get(), 0, kGroups[g]);
        // Each group gets its own level, from 22 for the first down to 19 for the last.
        pGroup->SetCollapseLevel(22 - g);
        pRoot->InsertNode(nullptr, pGroup);
        const char* kCommands[] = {"Enviar lance", "Desistir", "Detalhes", "Histórico"};
        for (const char* pszCommand : kCommands)
        {
            pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pGroup, 0, pszCommand, pszCommand));
            ++nId;
        }
    }
    ASSERT_TRUE(pPage->InstallNodeTree(pRoot.get()));
    pPage->SetWindowPos(nullptr, 0, 0, 1000, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    // Only the height is used later; all the shots share it, whatever their width.
    CSize sizeRibbon = pPage->CalcRibbonSize(1000);

    struct Shot
    {
        const char* pszName;
        int nWidth;
    };
    const Shot shots[] = {
        {"page_wide", 1000}, {"page_small_buttons", 420}, {"page_collapsed", 200}, {"page_scrolling", 130}};
    // Minus one means not yet counted. The first pass, at width 1000, fills it in, and later
    // passes leave it alone.
    int nCollapsedAtWidest = -1;
    for (const Shot& shot : shots)
    {
        // Host and page shrink together, so no bare host area remains beside the page. SWP_NOMOVE
        // keeps the host where it is.
        host.SetWindowPos(nullptr, 0, 0, shot.nWidth, sizeRibbon.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        pPage->SetWindowPos(nullptr, 0, 0, shot.nWidth, sizeRibbon.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        // Layout comes first, then the repaint is forced, so that the capture shows the new width
        // and not the old picture.
        pPage->RecalcLayout();
        pPage->Invalidate();
        pPage->UpdateWindow();
        test_support::Settle();
        if (nCollapsedAtWidest < 0)
            nCollapsedAtWidest = CountCollapsed(*pPage);
        PixelCapture capture;
        ASSERT_TRUE(capture.CaptureWindow(pPage->GetSafeHwnd()));
        EXPECT_TRUE(capture.SavePng(ScreenshotPath(shot.pszName)));
    }
    EXPECT_EQ(0, nCollapsedAtWidest);
    // The page still has the last width, 130, so this counts the narrowest state.
    EXPECT_GT(CountCollapsed(*pPage), 0);
    // Narrower than its collapsed groups: the right scroll button shows.
    EXPECT_GT(pPage->GetGroupScrollMax(), 0);
    EXPECT_FALSE(pPage->GetGroupScrollButtonRect(false).IsRectEmpty());
    {
        // Scrolled to the end: the last group whole, the left button shown.
        pPage->SetGroupScrollPos(pPage->GetGroupScrollMax());
        // Paints at once what the scrolling has invalidated, before the capture below.
        pPage->UpdateWindow();
        PixelCapture capture;
        ASSERT_TRUE(capture.CaptureWindow(pPage->GetSafeHwnd()));
        EXPECT_TRUE(capture.SavePng(ScreenshotPath("page_scrolled_to_end")));
        // Back to the start, so that the popup is opened from the unscrolled page.
        pPage->SetGroupScrollPos(0);
        pPage->UpdateWindow();
    }

    // Ends up as the first collapsed group from the left; the loop stops as soon as it is found.
    CExtRibbonButtonGroup* pCollapsed = nullptr;
    for (int i = 0; i < pPage->GetGroupButtonCount() && pCollapsed == nullptr; ++i)
        if (pPage->GetGroupButton(i)->IsCollapsed())
            pCollapsed = pPage->GetGroupButton(i);
    ASSERT_NE(nullptr, pCollapsed);
    pCollapsed->OnTrackPopup(pCollapsed->GetRect().CenterPoint(), false, true);
    CExtRibbonPopupMenuWnd* pPopup = pPage->GetCollapsedGroupPopup();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_NE(nullptr, pPopup->GetSafeHwnd());
    // The popup opens with an animation, and a capture made too early would show it half drawn.
    test_support::PumpUntil([&] { return pPopup->IsAnimationFinished(); }, 5000);
    test_support::Settle();
    CRect rcPopup;
    pPopup->GetWindowRect(&rcPopup);
    CRect rcHost;
    host.GetWindowRect(&rcHost);
    CRect rcBoth;
    // The popup is a window of its own and can reach beyond the host, so the picture covers the
    // smallest rectangle holding both. Both rectangles are in screen coordinates, which is what
    // the screen's device context expects.
    rcBoth.UnionRect(&rcPopup, &rcHost);
    HDC hScreen = ::GetDC(nullptr);
    PixelCapture capture;
    EXPECT_TRUE(capture.CaptureDC(hScreen, rcBoth));
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_TRUE(capture.SavePng(ScreenshotPath("popup_open")));
    pPopup->DestroyWindow();

    // The page goes before the node tree it was built from, and the profile is unbound while the
    // host's window handle is still valid.
    pPage->DestroyWindow();
    pPage.reset();
    pRoot.reset();
    g_CmdManager->UnbindWindowFromProfile(host.m_hWnd, true);
    host.DestroyWindow();
    g_PaintManager.InstallTheme(pPrevious);
}

} // namespace ribbon_screenshots_test
