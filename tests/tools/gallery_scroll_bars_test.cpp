// The gallery's page of real scroll bars.
#include <gtest/gtest.h>

#include "tools/theme-gallery/theme_gallery.h"

#include <set>
#include <vector>

namespace {

using namespace theme_gallery;

// Fifteen samples, each on the page and painted; the hovered and the pressed
// thumb look unlike the normal one; the overlay bars darken the content
// where they lie; the container shows its content's far corner.
TEST(ThemeGallery, ScrollBarPageShowsEverySample)
{
    GalleryPage page;
    ASSERT_TRUE(page.DrawScrollBars());
    ASSERT_EQ(15u, page.Controls().size());
    std::set<std::vector<COLORREF>> looks;
    for (const GalleryPage::PlacedControl& control : page.Controls())
    {
        const RECT& rc = control.rcControl;
        ASSERT_NE(CLR_INVALID, page.GetPixel(rc.right - 1, rc.bottom - 1)) << control.strLabel;
        int nPainted = 0;
        std::vector<COLORREF> pixels;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
            {
                pixels.push_back(page.GetPixel(x, y));
                nPainted += pixels.back() != kPageColor ? 1 : 0;
            }
        EXPECT_GT(nPainted, (rc.right - rc.left) * (rc.bottom - rc.top) / 2) << control.strLabel;
        if (control.strLabel.rfind("horizontal", 0) == 0)
            looks.insert(pixels);
    }
    // The five horizontal samples each look different.
    EXPECT_EQ(5u, looks.size());
    // The overlay thumbs lie darker over the content's lower right; the
    // container shows its content's red far corner beside its bars.
    for (const GalleryPage::PlacedControl& control : page.Controls())
    {
        const RECT& rc = control.rcControl;
        if (control.strLabel.rfind("overlay", 0) == 0)
        {
            const COLORREF clrContent = page.GetPixel(rc.left + 10, rc.top + 10);
            int nDarker = 0;
            for (int x = rc.left; x < rc.right; ++x)
                nDarker += GetRValue(page.GetPixel(x, rc.bottom - 10)) + 40 < GetRValue(clrContent) ? 1 : 0;
            EXPECT_GT(nDarker, 10) << control.strLabel;
        }
        if (control.strLabel.rfind("single-child", 0) == 0)
        {
            int nRed = 0;
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x)
                    nRed += page.GetPixel(x, y) == RGB(200, 60, 60) ? 1 : 0;
            EXPECT_GT(nRed, 400) << control.strLabel;
        }
    }
}

} // namespace
