// The gallery's pages of scroll bars, progress bars and dock markers.
#include <gtest/gtest.h>

#include "tools/theme-gallery/theme_gallery.h"

#include <string>

namespace {

using namespace theme_gallery;

// Every form gets its page, every control inside it; the skinned form shows
// all ten 2010 marker windows (four edges, a compass of six).
TEST(ThemeGallery, BarPartPagesOfEveryThemeForm)
{
    ASSERT_EQ(4u, BarPartThemePages().size());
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
        const bool bSkinned = std::string(parts.pszFileName).find("office2007") != std::string::npos;
        EXPECT_EQ(bSkinned ? 10 : 0, nMarkers) << parts.pszFileName;
        EXPECT_EQ(12u + 7u + 1u + static_cast<size_t>(nMarkers), page.Controls().size()) << parts.pszFileName;
    }
}

} // namespace
