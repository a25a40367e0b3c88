// The gallery's page of real tab strips.
#include <gtest/gtest.h>

#include "tools/theme-gallery/theme_gallery.h"

namespace {

using namespace theme_gallery;

// Thirteen strips (four of them notebook strips), each on the page and painted (not the bare page colour
// throughout).
TEST(ThemeGallery, TabStripPageShowsEveryStrip)
{
    GalleryPage page;
    ASSERT_TRUE(page.DrawTabStrips());
    ASSERT_EQ(13u, page.Controls().size());
    for (const GalleryPage::PlacedControl& control : page.Controls())
    {
        const RECT& rc = control.rcControl;
        ASSERT_NE(CLR_INVALID, page.GetPixel(rc.right - 1, rc.bottom - 1)) << control.strLabel;
        int nPainted = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                nPainted += page.GetPixel(x, y) != kPageColor ? 1 : 0;
        EXPECT_GT(nPainted, (rc.right - rc.left) * (rc.bottom - rc.top) / 2) << control.strLabel;
    }
}

} // namespace
