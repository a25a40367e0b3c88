// CPoint, CSize and CRect: operators and rectangle set operations, checked
// against hand-worked results and the platform's own rectangle functions.
#include <gtest/gtest.h>

#include "framework/geometry.h"

namespace {

::testing::AssertionResult RectIs(const RECT& r, LONG l, LONG t, LONG rt, LONG b)
{
    // Edges are compared exactly as stored, without normalizing, so inverted rectangles can be
    // checked too. Returning an AssertionResult lets a failing EXPECT_TRUE print both rectangles.
    if (r.left == l && r.top == t && r.right == rt && r.bottom == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                         << ") want (" << l << "," << t << "," << rt << "," << b << ")";
}

TEST(Geometry, PointAndSizeOperators)
{
    CPoint p(3, 4);
    const CSize s(10, 20);
    EXPECT_TRUE(p + s == CPoint(13, 24));
    EXPECT_TRUE(p - s == CPoint(-7, -16));
    EXPECT_TRUE(-p == CPoint(-3, -4));
    // The result type depends on the operands: point minus point gives a distance, while a point
    // plus or minus a size stays a point.
    EXPECT_TRUE(CPoint(13, 24) - p == CSize(10, 20)); // point - point is a size
    EXPECT_TRUE(s + CPoint(1, 1) == CPoint(11, 21));
    EXPECT_TRUE(-s == CSize(-10, -20));
    // The compound forms change p itself: (3, 4) becomes (13, 24), and subtracting that same point
    // gives (0, 0).
    p += s;
    EXPECT_TRUE(p == CPoint(13, 24));
    p -= CPoint(13, 24);
    EXPECT_TRUE(p == CPoint(0, 0));
    p.Offset(2, -2);
    EXPECT_TRUE(p != CPoint(0, 0));
    EXPECT_EQ(2, p.x);
    EXPECT_EQ(-2, p.y);
    // Packed mouse coordinates are signed 16-bit halves.
    const CPoint fromLParam(static_cast<LPARAM>(MAKELONG(static_cast<WORD>(-5), 7)));
    EXPECT_EQ(-5, fromLParam.x);
    EXPECT_EQ(7, fromLParam.y);
}

TEST(Geometry, RectAccessorsShareStorage)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(50, r.Height());
    EXPECT_TRUE(r.Size() == CSize(100, 50));
    // The midpoint of each axis: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    EXPECT_TRUE(r.CenterPoint() == CPoint(60, 45));
    r.TopLeft() = CPoint(0, 0); // a reference into the rectangle
    // Only the right edge is written, so the bottom keeps its 70.
    r.BottomRight().x = 5;
    EXPECT_TRUE(RectIs(r, 0, 0, 5, 70));
    // Both conversions give the address of the rectangle itself, not of a copy. The cast to const
    // below picks the read-only one.
    LPRECT lp = r;
    LPCRECT lpc = static_cast<const CRect&>(r);
    EXPECT_EQ(static_cast<void*>(&r), static_cast<void*>(lp));
    EXPECT_EQ(static_cast<const void*>(&r), static_cast<const void*>(lpc));
    // The swap inverts the rectangle, left 5 and right 0, which gives NormalizeRect something to
    // put in order.
    r.SwapLeftRight();
    EXPECT_TRUE(RectIs(r, 5, 0, 0, 70));
    r.NormalizeRect();
    EXPECT_TRUE(RectIs(r, 0, 0, 5, 70));
    // Moving keeps the size: width 5 and height 70 give right 105 and bottom 270.
    r.MoveToXY(100, 200);
    EXPECT_TRUE(RectIs(r, 100, 200, 105, 270));
}

TEST(Geometry, RectEmptinessAndHitTesting)
{
    struct Case
    {
        CRect rect;
        // Empty means a width or height of zero or less; null means all four edges are zero. A
        // null rectangle is therefore empty too, but (5, 5, 5, 10) is empty without being null.
        bool empty, null;
    } cases[] = {
        {CRect(0, 0, 0, 0), true, true},   {CRect(0, 0, 1, 1), false, false}, {CRect(5, 5, 5, 10), true, false},
        {CRect(5, 5, 4, 10), true, false}, {CRect(5, 10, 9, 9), true, false},
    };
    for (const auto& c : cases)
    {
        // A BOOL may be any nonzero value, so it is reduced to true or false before being compared
        // with a bool.
        EXPECT_EQ(c.empty, c.rect.IsRectEmpty() != FALSE) << c.rect.left << "," << c.rect.right;
        EXPECT_EQ(c.empty, ::IsRectEmpty(&c.rect) != FALSE);
        EXPECT_EQ(c.null, c.rect.IsRectNull() != FALSE);
    }
    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5))); // right and bottom edges are outside
    EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(-1, 5)));
}

TEST(Geometry, InflateDeflateOffsetOverloads)
{
    CRect r(10, 10, 20, 20);
    // Every edge moves outwards, so the width grows by 2 and the height by 4.
    r.InflateRect(1, 2);
    EXPECT_TRUE(RectIs(r, 9, 8, 21, 22));
    r.DeflateRect(CSize(1, 2));
    EXPECT_TRUE(RectIs(r, 10, 10, 20, 20));
    const RECT margins = {1, 2, 3, 4};
    // Each margin applies to its own edge: left 10 - 1, top 10 - 2, right 20 + 3, bottom 20 + 4.
    // The deflate that follows undoes it, so the next overload starts from the same rectangle.
    r.InflateRect(&margins);
    EXPECT_TRUE(RectIs(r, 9, 8, 23, 24));
    r.DeflateRect(&margins);
    EXPECT_TRUE(RectIs(r, 10, 10, 20, 20));
    r.InflateRect(1, 2, 3, 4);
    EXPECT_TRUE(RectIs(r, 9, 8, 23, 24));
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_TRUE(RectIs(r, 10, 10, 20, 20));
    r.OffsetRect(CPoint(5, -5));
    EXPECT_TRUE(RectIs(r, 15, 5, 25, 15));
    r.OffsetRect(CSize(-5, 5));
    EXPECT_TRUE(RectIs(r, 10, 10, 20, 20));
}

TEST(Geometry, RectOperators)
{
    const CRect base(10, 10, 20, 20);
    const RECT margins = {1, 2, 3, 4};
    EXPECT_TRUE(RectIs(base + CPoint(1, 1), 11, 11, 21, 21));
    EXPECT_TRUE(RectIs(base - CPoint(1, 1), 9, 9, 19, 19));
    EXPECT_TRUE(RectIs(base + CSize(2, 3), 12, 13, 22, 23));
    EXPECT_TRUE(RectIs(base - CSize(2, 3), 8, 7, 18, 17));
    EXPECT_TRUE(RectIs(base + &margins, 9, 8, 23, 24)); // rect + rect* inflates
    // Deflating moves the edges inwards: 10 + 1, 10 + 2, 20 - 3, 20 - 4.
    EXPECT_TRUE(RectIs(base - &margins, 11, 12, 17, 16));
    // With the point or size on the left, the rectangle is passed by address and is still the
    // operand that moves, so the minus form gives 9 and not -9.
    EXPECT_TRUE(RectIs(CPoint(1, 1) + &base, 11, 11, 21, 21));
    EXPECT_TRUE(RectIs(CSize(1, 1) - &base, 9, 9, 19, 19));

    CRect r = base;
    r += CPoint(1, 1);
    r -= CSize(1, 1);
    EXPECT_TRUE(r == base);
    // Adding and then subtracting the same margins must cancel out exactly, edge by edge.
    r += &margins;
    r -= &margins;
    EXPECT_TRUE(r == base);
    EXPECT_FALSE(r != base);
    EXPECT_TRUE(r != CRect(10, 10, 20, 21));
}

TEST(Geometry, SetOperationsMatchPlatform)
{
    struct Case
    {
        RECT a, b;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}},   // overlap
        {{0, 0, 10, 10}, {10, 0, 20, 10}},  // touching: no intersection
        {{0, 0, 10, 10}, {20, 20, 30, 30}}, // disjoint
        {{0, 0, 0, 0}, {5, 5, 15, 15}},     // empty operand is ignored by union
        {{0, 0, 10, 10}, {0, 0, 10, 5}},    // subtract leaves the bottom half
        {{0, 0, 10, 10}, {2, 2, 4, 4}},     // subtract of a hole leaves all
        {{0, 0, 10, 10}, {-5, -5, 20, 20}}, // subtract covers all
        {{5, 5, 3, 8}, {0, 0, 10, 10}},     // inverted first operand
    };
    for (const auto& c : cases)
    {
        RECT want;
        CRect got;
        // The platform's answer serves as the expected value, for the return code as well as the
        // rectangle. That covers empty results, where the output rectangle still has to be set.
        BOOL wantRet = ::IntersectRect(&want, &c.a, &c.b);
        EXPECT_EQ(wantRet != FALSE, got.IntersectRect(&c.a, &c.b) != FALSE);
        EXPECT_TRUE(RectIs(got, want.left, want.top, want.right, want.bottom));
        EXPECT_TRUE(RectIs(CRect(c.a) & c.b, want.left, want.top, want.right, want.bottom));
        // The compound operator overwrites its left side, so it works on a fresh copy and leaves
        // the case data intact for the checks that follow.
        CRect andEq(c.a);
        andEq &= c.b;
        EXPECT_TRUE(RectIs(andEq, want.left, want.top, want.right, want.bottom));

        wantRet = ::UnionRect(&want, &c.a, &c.b);
        EXPECT_EQ(wantRet != FALSE, got.UnionRect(&c.a, &c.b) != FALSE);
        EXPECT_TRUE(RectIs(got, want.left, want.top, want.right, want.bottom));
        EXPECT_TRUE(RectIs(CRect(c.a) | c.b, want.left, want.top, want.right, want.bottom));
        CRect orEq(c.a);
        orEq |= c.b;
        EXPECT_TRUE(RectIs(orEq, want.left, want.top, want.right, want.bottom));

        // A subtraction trims the first rectangle only where the second spans its full width or
        // height, because the result has to be a rectangle. That is why the hole case returns all
        // of a.
        wantRet = ::SubtractRect(&want, &c.a, &c.b);
        EXPECT_EQ(wantRet != FALSE, got.SubtractRect(&c.a, &c.b) != FALSE);
        EXPECT_TRUE(RectIs(got, want.left, want.top, want.right, want.bottom));
    }
    // Hand-worked values for the same operations.
    CRect r;
    EXPECT_TRUE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 15, 15)));
    EXPECT_TRUE(RectIs(r, 5, 5, 10, 10));
    // The edge x = 10 is exclusive in the first rectangle and inclusive in the second, so they
    // share no pixel and the result is set to all zeros.
    EXPECT_FALSE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(r.IsRectNull());
    // The second rectangle spans the full width, so rows 0 to 4 go and the top moves to 5.
    EXPECT_TRUE(r.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 10, 5)));
    EXPECT_TRUE(RectIs(r, 0, 5, 10, 10));
}

} // namespace
