// The gallery's page of popup-menu frames and tips.
#include <gtest/gtest.h>

#include "tools/theme-gallery/theme_gallery.h"

namespace {

using namespace theme_gallery;

// The popup-frame and tip page of each theme form: every labelled item lies
// on the page and was painted (not the page's white everywhere).
TEST(ThemeGallery, TipAndMenuFramePagePerThemeForm)
{
    for (const ButtonThemePage& forms : ButtonThemePages())
    {
        GalleryPage page;
        ASSERT_TRUE(page.DrawTipsAndMenuFrames(forms)) << forms.pszFileName;
        EXPECT_EQ(13u, page.Controls().size()) << forms.pszFileName;
        for (const GalleryPage::PlacedControl& control : page.Controls())
        {
            const RECT& rc = control.rcControl;
            EXPECT_NE(CLR_INVALID, page.GetPixel(rc.right - 1, rc.bottom - 1)) << control.strLabel;
            if (control.strLabel.rfind("screen tip", 0) == 0 || control.strLabel.rfind("border", 0) == 0)
            {
                EXPECT_NE(RGB(255, 255, 255), page.GetPixel(rc.left, rc.top + (rc.bottom - rc.top) / 2))
                    << forms.pszFileName << ": " << control.strLabel;
            }
        }
    }
}

} // namespace
