// The ribbon bar's links to the skinned frame and to its site: a theme change
// passing through the bar's keyboard translation remakes the frame's skin;
// the file button's animation pictures on glass lose their black; the bar's
// command categories come from the tab pages only; Alt, Right, Enter (real
// keys) opens the page popup of a minimized ribbon.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_fixture.h"
#include "tests/toolkit/ribbon/ribbon_bar_test_support.h"
#include "toolkit/base/bitmap.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

namespace ribbon_bar_skin_link_test {

using ribbon_bar_test::BarTree;
using ribbon_bar_test::CompositionOn;

// Counts the WM_NCCALCSIZE messages that reach the frame and still passes them on to the skinned
// base, so a test can tell that the non-client area was computed again without looking at pixels.
class CSkinnedFrame : public CExtNCW<CFrameWnd>
{
public:
    int m_nNcCalcSize = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCALCSIZE)
            ++m_nNcCalcSize;
        return CExtNCW<CFrameWnd>::WindowProc(message, wParam, lParam);
    }
    // The test owns the object.
    void PostNcDestroy() override { CExtNcFrameImpl::DetachFromHost(); }
};

class RibbonBarSkinLinkTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonBarSkinLinkTest";

    // The current theme and the DWM function table are saved before anything is changed. An ASSERT
    // that fails further down leaves SetUp early, but googletest still runs TearDown, which then
    // has valid values to put back.
    void SetUp() override
    {
        m_pPrevious = g_PaintManager.GetPM()->GetRuntimeClass();
        m_dwmSaved = g_PaintManager.m_DWM.m_entryPoints;
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
        ASSERT_TRUE(m_frame.Create(nullptr, "Leilão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 50, 760, 450)));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_frame.m_hWnd));
        ASSERT_TRUE(m_bar.CreateBar("Ribbon", &m_frame, AFX_IDW_TOOLBAR, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_TRUE(m_bar.InstallNodeTree(m_tree.Root()));
        m_frame.RecalcLayout();
        test_support::PumpPending();
        ASSERT_TRUE(m_bar.IsCaptionIntegrated());
    }
    void TearDown() override
    {
        // The handle checks here and for the frame cover a SetUp that stopped before the window
        // existed.
        if (m_bar.GetSafeHwnd() != nullptr)
            m_bar.DestroyWindow();
        // The bar lets go of the node tree while both objects are still alive.
        m_bar.InstallNodeTree(nullptr);
        if (m_frame.GetSafeHwnd() != nullptr)
        {
            // Unbinding needs the window handle, so it comes before DestroyWindow.
            g_CmdManager->UnbindWindowFromProfile(m_frame.m_hWnd, true);
            m_frame.DestroyWindow();
        }
        // The function table goes back first, so the previous theme is installed with the original
        // DWM functions in place.
        g_PaintManager.m_DWM.m_entryPoints = m_dwmSaved;
        g_PaintManager.InstallTheme(m_pPrevious);
        test_support::PumpPending();
    }

    CRuntimeClass* m_pPrevious = nullptr;
    CExtDWM::EntryPoints m_dwmSaved{};
    // Declared before the frame and the bar, so it is destroyed after them and outlives the bar
    // that points into it.
    BarTree m_tree;
    CSkinnedFrame m_frame;
    CExtRibbonBar m_bar;
};

TEST_F(RibbonBarSkinLinkTest, ThemeChangeThroughKeyboardTranslationRemakesTheFrameSkin)
{
    MSG msg = {m_bar.m_hWnd, WM_THEMECHANGED, 0, 0, 0, {0, 0}};
    // SetUp has already pumped the messages of creation and layout, so the baseline excludes them.
    const int nBefore = m_frame.m_nNcCalcSize;
    // The message is handed over in a MSG and not sent to a window, so a higher count comes from
    // the bar's translation or from what it posts, which the pump then delivers.
    m_bar.TranslateKeyboard(&msg);
    test_support::PumpPending();
    EXPECT_GT(m_frame.m_nNcCalcSize, nBefore);
    EXPECT_TRUE(m_bar.IsCaptionIntegrated());
}

TEST_F(RibbonBarSkinLinkTest, FileButtonPicturesOnGlassLoseTheirBlack)
{
    CExtRibbonButtonFile* pFile = m_bar.GetFileButton();
    ASSERT_NE(nullptr, pFile);
    for (const bool bGlass : {false, true})
    {
        // Starting from the saved table keeps the passes independent; the glass pass then replaces
        // a single function pointer.
        g_PaintManager.m_DWM.m_entryPoints = m_dwmSaved;
        if (bGlass)
            g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled = CompositionOn;
        ASSERT_EQ(bGlass, m_bar.IsCompositedCaption());
        CExtBitmap bmp;
        // The picture is opaque black apart from two pixels: (1, 0) is one step away from black
        // and (2, 1) is a plain colour.
        ASSERT_TRUE(bmp.CreateFilled(RGB(0, 0, 0), CSize(4, 2)));
        ASSERT_TRUE(bmp.SetPixelColor(1, 0, RGB(1, 0, 0), 255));
        ASSERT_TRUE(bmp.SetPixelColor(2, 1, RGB(200, 120, 40), 255));
        pFile->OnAnimationFrameCaptured(bmp);
        BYTE nBlack = 0, nNearBlack = 0, nColour = 0;
        // The colour is the return value and the alpha comes back through the pointer. On glass
        // the pixel stays RGB(0, 0, 0) while its alpha drops from 255 to 0.
        EXPECT_EQ(RGB(0, 0, 0), bmp.GetPixelColor(0, 0, &nBlack));
        bmp.GetPixelColor(1, 0, &nNearBlack);
        bmp.GetPixelColor(2, 1, &nColour);
        EXPECT_EQ(bGlass ? 0 : 255, nBlack) << bGlass;
        // RGB(1, 0, 0) stays opaque on glass too, so the match is on exact black, without a
        // tolerance.
        EXPECT_EQ(255, nNearBlack) << bGlass;
        EXPECT_EQ(255, nColour) << bGlass;
    }
}

// Groups outside the tab-page collection give the bar no category.
class RibbonBarCategoriesTest : public ribbon_test::RibbonBarTest
{};

TEST_F(RibbonBarCategoriesTest, CategoriesStartAtTheTabPages)
{
    ribbon_test::RibbonTree& tree = MakeTree();
    // This group hangs directly under the root and must be there before Install, which gives the
    // tree to the bar.
    auto* pLoose = new CExtRibbonNodeGroup(6400, tree.pRoot.get(), 0, "Solto");
    tree.pRoot->InsertNode(nullptr, pLoose);
    pLoose->InsertNode(nullptr, new CExtRibbonNode(6401, 6401, pLoose, 0, "Avulso"));
    Install(tree);

    CExtCustomizeCmdTreeNode* pFirstTab = m_bar.CategoryGetRoot("Início Tab");
    ASSERT_NE(nullptr, pFirstTab);
    ASSERT_GE(pFirstTab->GetNodeCount(), 2);
    // The category's first entry is the first command of the tab's first group, not the group node
    // itself.
    EXPECT_EQ(tree.groups[0]->ElementAt(0)->GetCmdID(false), pFirstTab->ElementAt(0)->GetCmdID(false));
    EXPECT_NE(nullptr, m_bar.CategoryGetRoot("Leilão Tab"));
    EXPECT_EQ(nullptr, m_bar.CategoryGetRoot("Solto Tab"));
}

// The keyboard's Enter on a tab of a minimized ribbon clicks the tab (a
// tab has no menu of its groups), which opens its page popup.
class RibbonBarMinimizedKeysTest : public ribbon_test::RibbonBarTest
{};

TEST_F(RibbonBarMinimizedKeysTest, AltRightEnterOpensThePagePopupOfATab)
{
    Install(MakeTree());
    m_bar.SetMinimizedPopupMode(true);
    m_bar.SetExpandedAndRelayout(false);
    // Real key presses go to the foreground window, so the frame must be in front before the first
    // one.
    m_pFrame->SetForegroundWindow();
    test_support::PumpPending();
    ASSERT_FALSE(m_bar.GetTabButton(0)->HasMenu(false));

    test_support::KeyPress(VK_MENU);
    // Injected keys arrive through the message queue; without settling, Right could come before
    // the bar has entered keyboard tracking.
    test_support::Settle();
    ASSERT_TRUE(m_bar.IsKeyboardTrackingMode());
    test_support::KeyPress(VK_RIGHT);
    test_support::Settle();
    CExtBarButton* pTab = m_bar.GetButton(m_bar.GetKeyboardTrackedIndex());
    // The index is looked up, not assumed, and a negative one would mean that Right landed on
    // something other than a tab. It is compared with the selected tab after Enter.
    const int nTab = m_bar.FindTabButton(pTab);
    ASSERT_GE(nTab, 0);
    test_support::KeyPress(VK_RETURN);
    // The popup object can exist without a window, so the pointer, the handle and the visibility
    // are tested in that order.
    const auto open = [this] {
        CExtRibbonPopupMenuWnd* pPopup = m_bar.GetMinimizedPopup();
        return pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr && pPopup->IsWindowVisible();
    };
    test_support::PumpUntil(open, 1500);
    // The wait can also end by running out of time, so the condition is evaluated once more.
    EXPECT_TRUE(open());
    EXPECT_EQ(nTab, m_bar.GetSelectedTabIndex());
    EXPECT_FALSE(m_bar.IsExpanded());
    // The popup and the tracking state are ended here, so the fixture does not tear down a bar
    // that is still tracking.
    m_bar.CloseOwnPopups();
    CExtToolControlBar::CancelAllBarsTracking();
    test_support::PumpPending();
}

} // namespace ribbon_bar_skin_link_test
