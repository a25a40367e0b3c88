// The gallery's pages of scroll bars, progress bars and dock markers.
#include <gtest/gtest.h>

#include "tools/theme-gallery/theme_gallery.h"

#include <string>

namespace {

using namespace theme_gallery;

// Every form gets its page, every control inside it, and ten marker windows
// (four edges, a compass of six): the 2010 ones in the skinned form, the
// classic ones elsewhere.
TEST(ThemeGallery, BarPartPagesOfEveryThemeForm)
{
    ASSERT_EQ(16u, BarPartThemePages().size());
    for (const ButtonThemePage& parts : BarPartThemePages())
    {
        GalleryPage page;
        ASSERT_TRUE(page.DrawBarParts(parts)) << parts.pszFileName;
        int nMarkers = 0;
        for (const GalleryPage::PlacedControl& control : page.Controls())
        {
            EXPECT_NE(CLR_INVALID, page.GetPixel(control.rcControl.right - 1, control.rcControl.bottom - 1))
                << parts.pszFileName << ": " << control.strLabel;
            nMarkers += control.strLabel == "dock marker" ? 1 : 0;
        }
        EXPECT_EQ(10, nMarkers) << parts.pszFileName;
        EXPECT_EQ(12u + 7u + 1u + static_cast<size_t>(nMarkers), page.Controls().size()) << parts.pszFileName;
    }
}

} // namespace
