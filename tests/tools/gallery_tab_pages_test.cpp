// The gallery's page of tab page containers and themed tab controls.
#include <gtest/gtest.h>

#include "tools/theme-gallery/theme_gallery.h"

namespace {

using namespace theme_gallery;

// Two containers and three tab controls, each on the page and painted (not
// the bare page colour throughout); the notebook container's page is a
// gradient: its colour changes from top to bottom.
TEST(ThemeGallery, TabPagesPageShowsContainersAndTabControls)
{
    GalleryPage page;
    ASSERT_TRUE(page.DrawTabPages());
    ASSERT_EQ(5u, page.Controls().size());
    for (const GalleryPage::PlacedControl& control : page.Controls())
    {
        const RECT& rc = control.rcControl;
        int nPainted = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                nPainted += page.GetPixel(x, y) != kPageColor ? 1 : 0;
        EXPECT_GT(nPainted, (rc.right - rc.left) * (rc.bottom - rc.top) / 2) << control.strLabel;
    }
    const RECT& rcNotebook = page.Controls()[1].rcControl;
    const int x = rcNotebook.left + 8;
    EXPECT_NE(page.GetPixel(x, rcNotebook.top + 40), page.GetPixel(x, rcNotebook.bottom - 8));
}

} // namespace
