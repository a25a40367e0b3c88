// The gallery's page of real tool bars.
#include <gtest/gtest.h>

#include "tools/theme-gallery/theme_gallery.h"

namespace {

using namespace theme_gallery;

// The frame lands on the page with its bars: the icons' colours show, and
// the hot, pressed and checked buttons paint the theme's warm highlight.
TEST(ThemeGallery, ToolBarPageShowsTheBars)
{
    GalleryPage page;
    ASSERT_TRUE(page.DrawToolBars());
    ASSERT_EQ(1u, page.Controls().size());
    const RECT& rc = page.Controls().front().rcControl;
    int nIconBlue = 0;
    int nWarm = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
        {
            const COLORREF clr = page.GetPixel(x, y);
            nIconBlue += clr == RGB(40, 110, 200) ? 1 : 0;
            nWarm += GetRValue(clr) > 200 && GetBValue(clr) < 160 ? 1 : 0;
        }
    EXPECT_GT(nIconBlue, 40) << "the first icon's frame";
    EXPECT_GT(nWarm, 200) << "the highlighted buttons";
}

} // namespace
