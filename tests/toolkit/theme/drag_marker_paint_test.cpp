// Drag insertion markers: the exact pixels of the I-beam on both axes, the
// two-pixel frame of the drag source, and nothing outside the clip region.
#include <gtest/gtest.h>

#include "button_paint_support.h"

#include <set>
#include <utility>

namespace drag_marker_paint_test {

namespace {

using namespace button_paint;

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of a colour in the surface, relative to an origin.
PixelSet PixelsOf(const Surface& surface, int cx, int cy, COLORREF clr, int x0, int y0)
{
    PixelSet pixels;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (surface.At(x, y) == clr)
                pixels.insert({x - x0, y - y0});
    return pixels;
}

void AddRect(PixelSet& pixels, int xFrom, int xTo, int yFrom, int yTo, bool bSwap = false)
{
    for (int y = yFrom; y <= yTo; ++y)
        for (int x = xFrom; x <= xTo; ++x)
            pixels.insert(bSwap ? std::make_pair(y, x) : std::make_pair(x, y));
}

// The start marker of a 10 x 20 button at (0,0) in a horizontal bar (or, with
// bSwap, its mirror for a 20 x 10 item in a column): the bar x = -1..0,
// y = -1..20; x = -3..2 on rows -1 and 20; x = -2..1 on rows -1..0 and
// 19..20.
PixelSet StartMarker(bool bSwap)
{
    PixelSet pixels;
    AddRect(pixels, -1, 0, -1, 20, bSwap);
    AddRect(pixels, -3, 2, -1, -1, bSwap);
    AddRect(pixels, -3, 2, 20, 20, bSwap);
    AddRect(pixels, -2, 1, -1, 0, bSwap);
    AddRect(pixels, -2, 1, 19, 20, bSwap);
    return pixels;
}

TEST(DragMarkerPaint, MetricsOfTheBaseClass)
{
    CExtPaintManager pm;
    SIZE size = {};
    pm.GetDragInsertMarkerSize(size);
    EXPECT_EQ(CSize(6, 6), CSize(size));
    EXPECT_EQ(8, pm.GetReservedMetric());
}

TEST(DragMarkerPaint, InsertMarkerPixelsOnBothAxes)
{
    CExtPaintManager pm;
    Prepare(pm);
    const COLORREF clr = pm.GetColor(COLOR_BTNTEXT);
    Surface surface(50, 50);
    const int x0 = 10, y0 = 10;
    const struct
    {
        const char* pszName;
        RECT rcItem; // relative to the origin
        bool bAtStart;
        bool bHorz;
        PixelSet expected;
    } cases[] = {
        {"start of a button in a row", {0, 0, 10, 20}, true, true, StartMarker(false)},
        {"start of an item in a column", {0, 0, 20, 10}, true, false, StartMarker(true)},
    };
    for (const auto& c : cases)
    {
        FillGround(surface, 50, 50);
        CRect rcItem(c.rcItem);
        rcItem.OffsetRect(x0, y0);
        pm.PaintDragInsertMarker(surface.DC(), rcItem, c.bAtStart, c.bHorz);
        EXPECT_EQ(c.expected, PixelsOf(surface, 50, 50, clr, x0, y0)) << c.pszName;
    }
    // The end of a button: the same I-beam on its right edge.
    FillGround(surface, 50, 50);
    pm.PaintDragInsertMarker(surface.DC(), CRect(x0, y0, x0 + 10, y0 + 20), false, true);
    PixelSet shifted;
    for (const auto& pt : StartMarker(false))
        shifted.insert({pt.first + 10, pt.second});
    EXPECT_EQ(shifted, PixelsOf(surface, 50, 50, clr, x0, y0)) << "end of a button in a row";
    // The end of an item in a column: the bar on its bottom edge, one pixel
    // shorter at the right.
    FillGround(surface, 50, 50);
    pm.PaintDragInsertMarker(surface.DC(), CRect(x0, y0, x0 + 20, y0 + 10), false, false);
    const PixelSet endPixels = PixelsOf(surface, 50, 50, clr, x0, y0);
    EXPECT_TRUE(endPixels.count({-1, 9}) && endPixels.count({-1, 10}) && endPixels.count({19, 10}));
    EXPECT_FALSE(endPixels.count({20, 9}) || endPixels.count({20, 10}));
}

TEST(DragMarkerPaint, NothingOutsideTheClipRegion)
{
    CExtPaintManager pm;
    Prepare(pm);
    Surface surface(50, 50);
    FillGround(surface, 50, 50);
    const HRGN hRgn = ::CreateRectRgn(30, 30, 50, 50);
    ::SelectClipRgn(surface.Hdc(), hRgn);
    pm.PaintDragInsertMarker(surface.DC(), CRect(10, 5, 20, 25), true, true);
    pm.PaintDragSourceRect(surface.DC(), CRect(5, 5, 25, 25));
    ::SelectClipRgn(surface.Hdc(), nullptr);
    ::DeleteObject(hRgn);
    EXPECT_EQ(50 * 50, surface.Count(CRect(0, 0, 50, 50), kGround));
}

TEST(DragMarkerPaint, SourceRectIsATwoPixelFrame)
{
    CExtPaintManager pm;
    Prepare(pm);
    const COLORREF clr = pm.GetColor(COLOR_BTNTEXT);
    Surface surface(40, 40);
    FillGround(surface, 40, 40);
    pm.PaintDragSourceRect(surface.DC(), CRect(5, 5, 25, 20));
    EXPECT_EQ(clr, surface.At(5, 5));
    EXPECT_EQ(clr, surface.At(6, 6));
    EXPECT_EQ(clr, surface.At(24, 19));
    EXPECT_EQ(clr, surface.At(23, 18));
    EXPECT_EQ(kGround, surface.At(7, 7));
    EXPECT_EQ(kGround, surface.At(25, 20));
    EXPECT_EQ(CRect(5, 5, 25, 20), surface.Bounds(clr));
}

} // namespace

} // namespace drag_marker_paint_test
