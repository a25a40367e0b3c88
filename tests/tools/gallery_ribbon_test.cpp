// The gallery's ribbon pages.
#include <gtest/gtest.h>

#include "tools/theme-gallery/theme_gallery.h"

#include <string>

namespace {

using namespace theme_gallery;

// Every theme form gets its page, and every sample on it shows something
// other than the page colour.
TEST(ThemeGallery, RibbonPagesOfEveryForm)
{
    ASSERT_EQ(ThemeForms().size(), RibbonThemePages().size());
    for (const ButtonThemePage& ribbon : RibbonThemePages())
    {
        GalleryPage page;
        ASSERT_TRUE(page.DrawRibbon(ribbon)) << ribbon.pszFileName;
        EXPECT_GT(page.Controls().size(), 50u) << ribbon.pszFileName;
        for (const GalleryPage::PlacedControl& control : page.Controls())
        {
            int nPainted = 0;
            for (int y = control.rcControl.top; y < control.rcControl.bottom; ++y)
                for (int x = control.rcControl.left; x < control.rcControl.right; ++x)
                    nPainted += page.GetPixel(x, y) != kPageColor ? 1 : 0;
            EXPECT_GT(nPainted, 0) << ribbon.pszFileName << ": " << control.strLabel;
        }
    }
}

} // namespace
