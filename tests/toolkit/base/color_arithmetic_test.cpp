// Contrast ratios against the published reference values of the relative
// luminance formula, and the readable ink: kept when it reads, else the
// nearest colour that does.
#include <gtest/gtest.h>

#include "toolkit/base/color_arithmetic.h"

namespace color_arithmetic_test {

TEST(ContrastRatio, ReferenceValues)
{
    struct Case
    {
        COLORREF clrA, clrB;
        double dExpected;
    };
    // Black on white is 21:1; #767676 is the lightest grey that reaches
    // 4.5:1 on white (4.54), #777777 just misses it (4.48); #949494 on white
    // is about 3:1 (3.03).
    const Case cases[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), 21.0},       {RGB(255, 255, 255), RGB(0, 0, 0), 21.0},
        {RGB(118, 118, 118), RGB(255, 255, 255), 4.54}, {RGB(119, 119, 119), RGB(255, 255, 255), 4.48},
        {RGB(148, 148, 148), RGB(255, 255, 255), 3.03}, {RGB(77, 77, 77), RGB(77, 77, 77), 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.dExpected, ContrastRatio(c.clrA, c.clrB), 0.01) << std::hex << c.clrA << " on " << c.clrB;
    EXPECT_NEAR(0.2126, RelativeLuminance(RGB(255, 0, 0)), 1e-9);
    EXPECT_NEAR(0.7152, RelativeLuminance(RGB(0, 255, 0)), 1e-9);
    EXPECT_NEAR(0.0722, RelativeLuminance(RGB(0, 0, 255)), 1e-9);
}

TEST(ContrastRatio, ReadableInkIsTheNearestInkThatReads)
{
    struct Case
    {
        const char* pszName;
        COLORREF clrInk, clrGround;
    };
    const Case cases[] = {
        {"reads already", RGB(21, 66, 139), RGB(255, 255, 255)},
        {"grey text on white", RGB(166, 166, 166), RGB(254, 254, 254)},
        {"white on a mid grey", RGB(255, 255, 255), RGB(166, 166, 166)},
        {"white on a light blue", RGB(255, 255, 255), RGB(48, 150, 250)},
        {"dark blue on a dark grey", RGB(42, 73, 110), RGB(48, 49, 51)},
        {"the ground itself", RGB(119, 119, 119), RGB(119, 119, 119)},
    };
    for (const Case& c : cases)
    {
        const COLORREF clr = ReadableInk(c.clrInk, c.clrGround, 4.5);
        EXPECT_GE(ContrastRatio(clr, c.clrGround), 4.5) << c.pszName;
        if (ContrastRatio(c.clrInk, c.clrGround) >= 4.5)
        {
            EXPECT_EQ(c.clrInk, clr) << c.pszName;
            continue;
        }
        // One step less towards black or white does not read yet.
        for (int nStep = 1; nStep < 256; ++nStep)
        {
            const COLORREF clrBlack = BlendColors(RGB(0, 0, 0), c.clrInk, nStep);
            const COLORREF clrWhite = BlendColors(RGB(255, 255, 255), c.clrInk, nStep);
            if (ContrastRatio(clrBlack, c.clrGround) >= 4.5 || ContrastRatio(clrWhite, c.clrGround) >= 4.5)
            {
                EXPECT_TRUE(clr == clrBlack || clr == clrWhite) << c.pszName << ", step " << nStep;
                break;
            }
        }
    }
    // The ink's hue stays: a blue ink on a dark ground turns a lighter blue.
    const COLORREF clrBlue = ReadableInk(RGB(42, 73, 110), RGB(48, 49, 51), 3.0);
    EXPECT_GT(GetBValue(clrBlue), GetRValue(clrBlue));
    EXPECT_GT(GetRValue(clrBlue), 42);
}

} // namespace color_arithmetic_test
