// Geometry value types: CPoint, CSize and CRect, thin layers over the
// platform's POINT, SIZE and RECT that can be passed wherever those are
// expected. Everything is inline; the set operations on rectangles defer to
// the platform so that empty rectangles are treated exactly as it treats them.
#pragma once

#include "framework/platform.h"

#include <type_traits>

// Plain integer arithmetic on points, sizes and rectangles, stored in the platform structures
// themselves with no fields added. Results move between the types: subtracting two points gives a
// size, adding a size to a point gives a point, and combining a rectangle with either one shifts
// the rectangle. Most rectangle operators funnel into OffsetRect, InflateRect or DeflateRect, so a
// change to one of those changes the operators too. Edges are kept as given, even when reversed,
// so code that needs ordered edges has to call NormalizeRect before emptiness, hit or set tests.
// The forward declarations let CPoint name types whose bodies come later.
class CSize;
class CRect;

class CPoint : public tagPOINT
{
public:
    CPoint() noexcept
    {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY) noexcept
    {
        x = initX;
        y = initY;
    }
    CPoint(POINT initPt) noexcept
    {
        x = initPt.x;
        y = initPt.y;
    }
    CPoint(SIZE initSize) noexcept
    {
        x = initSize.cx;
        y = initSize.cy;
    }
    // Packed coordinates as in a mouse message's lParam (signed 16-bit halves).
    CPoint(LPARAM dwPoint) noexcept
    {
        // The cast to short restores the sign of each half before widening. With dwPoint
        // 0xFFFF0005 the low half gives x = 5 and the high half gives y = -1; without the cast y
        // would be 65535. Negative values do occur, for example on a monitor left of or above the
        // primary one.
        x = static_cast<short>(LOWORD(static_cast<DWORD>(dwPoint)));
        y = static_cast<short>(HIWORD(static_cast<DWORD>(dwPoint)));
    }

    void Offset(int xOffset, int yOffset) noexcept
    {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) noexcept
    {
        x += point.x;
        y += point.y;
    }
    void Offset(SIZE size) noexcept
    {
        x += size.cx;
        y += size.cy;
    }
    void SetPoint(int X, int Y) noexcept
    {
        x = X;
        y = Y;
    }

    BOOL operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const noexcept { return x != point.x || y != point.y; }
    void operator+=(SIZE size) noexcept
    {
        x += size.cx;
        y += size.cy;
    }
    void operator-=(SIZE size) noexcept
    {
        x -= size.cx;
        y -= size.cy;
    }
    void operator+=(POINT point) noexcept
    {
        x += point.x;
        y += point.y;
    }
    void operator-=(POINT point) noexcept
    {
        x -= point.x;
        y -= point.y;
    }

    CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a displacement, hence CSize, whereas subtracting a SIZE
    // yields another CPoint. These three return types that are still incomplete here, so their
    // bodies follow CRect.
    inline CSize operator-(POINT point) const noexcept;
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CSize : public tagSIZE
{
public:
    CSize() noexcept
    {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY) noexcept
    {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE initSize) noexcept
    {
        cx = initSize.cx;
        cy = initSize.cy;
    }
    CSize(POINT initPt) noexcept
    {
        cx = initPt.x;
        cy = initPt.y;
    }
    // Splits a packed pair into signed 16-bit halves, the low one being the width: 0xFFFE0003
    // gives cx = 3 and cy = -2. Extents outside -32768 to 32767 cannot be carried this way.
    CSize(DWORD dwSize) noexcept
    {
        cx = static_cast<short>(LOWORD(dwSize));
        cy = static_cast<short>(HIWORD(dwSize));
    }

    void SetSize(int CX, int CY) noexcept
    {
        cx = CX;
        cy = CY;
    }

    BOOL operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const noexcept { return cx != size.cx || cy != size.cy; }
    void operator+=(SIZE size) noexcept
    {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size) noexcept
    {
        cx -= size.cx;
        cy -= size.cy;
    }

    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    // The body can stand here because CPoint is already complete; the rectangle operators below
    // have to wait for CRect.
    CPoint operator+(POINT point) const noexcept { return CPoint(cx + point.x, cy + point.y); }
    CPoint operator-(POINT point) const noexcept { return CPoint(cx - point.x, cy - point.y); }
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
};

// A rectangle whose left and top edges are inside and whose right and bottom edges are outside, so
// the width is simply right - left. Nothing enforces left <= right or top <= bottom.
class CRect : public tagRECT
{
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& srcRect) noexcept { CopyRect(&srcRect); }
    // The pointer is dereferenced without a test, so it must not be nullptr.
    CRect(LPCRECT lpSrcRect) noexcept { CopyRect(lpSrcRect); }
    // The size is added to the corner to get the exclusive edges: point (10, 20) with size (30,
    // 40) gives (10, 20, 40, 60).
    CRect(POINT point, SIZE size) noexcept
    {
        left = point.x;
        top = point.y;
        right = point.x + size.cx;
        bottom = point.y + size.cy;
    }
    CRect(POINT topLeft, POINT bottomRight) noexcept
    {
        left = topLeft.x;
        top = topLeft.y;
        right = bottomRight.x;
        bottom = bottomRight.y;
    }

    // Negative when the edges are reversed, as is Height.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(right - left, bottom - top); }
    // Returns a view of left and top as x and y, not a copy, so writing through it moves that
    // corner and resizes the rectangle. This relies on RECT holding left, top, right, bottom in
    // that order and on CPoint adding no data to POINT.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(this); }
    // One CPoint further on lies the right and bottom pair. Adding a field or a virtual function
    // to CPoint would break this step.
    CPoint& BottomRight() noexcept { return *(reinterpret_cast<CPoint*>(this) + 1); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const noexcept { return *(reinterpret_cast<const CPoint*>(this) + 1); }
    // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void SwapLeftRight() noexcept { SwapLeftRight(this); }
    static void SwapLeftRight(LPRECT lpRect) noexcept
    {
        LONG temp = lpRect->left;
        lpRect->left = lpRect->right;
        lpRect->right = temp;
    }

    // Hands out the object's own address, so a platform call that takes an LPRECT writes straight
    // into this rectangle.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // Reversed edges count as empty too. Empty is wider than null: (5, 5, 5, 5) is empty, yet
    // IsRectNull answers FALSE for it.
    BOOL IsRectEmpty() const noexcept { return left >= right || top >= bottom; }
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const noexcept
    {
        // For (0, 0, 10, 10) the point (0, 0) is inside and (10, 10) is not. A rectangle with
        // reversed edges contains no point.
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    void SetRect(int x1, int y1, int x2, int y2) noexcept
    {
        left = x1;
        top = y1;
        right = x2;
        bottom = y2;
    }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept
    {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() noexcept { left = top = right = bottom = 0; }
    void CopyRect(LPCRECT lpSrcRect) noexcept
    {
        left = lpSrcRect->left;
        top = lpSrcRect->top;
        right = lpSrcRect->right;
        bottom = lpSrcRect->bottom;
    }
    // Compares the edges themselves, so two empty rectangles at different places are unequal.
    BOOL EqualRect(LPCRECT lpRect) const noexcept
    {
        return left == lpRect->left && top == lpRect->top && right == lpRect->right && bottom == lpRect->bottom;
    }

    // Both opposite edges move, so the width grows by twice x: (10, 10, 20, 20) inflated by (2, 3)
    // becomes (8, 7, 22, 23).
    void InflateRect(int x, int y) noexcept
    {
        left -= x;
        top -= y;
        right += x;
        bottom += y;
    }
    void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
    // The four fields of lpRect are read as separate amounts for each edge, not as a position.
    void InflateRect(LPCRECT lpRect) noexcept
    {
        left -= lpRect->left;
        top -= lpRect->top;
        right += lpRect->right;
        bottom += lpRect->bottom;
    }
    void InflateRect(int l, int t, int r, int b) noexcept
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // There is no clamping. Edges 0 and 10 deflated by 6 become 6 and 4, a width of -2.
    void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) noexcept { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect) noexcept
    {
        left += lpRect->left;
        top += lpRect->top;
        right -= lpRect->right;
        bottom -= lpRect->bottom;
    }
    void DeflateRect(int l, int t, int r, int b) noexcept
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    void OffsetRect(int x, int y) noexcept
    {
        left += x;
        top += y;
        right += x;
        bottom += y;
    }
    void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
    void MoveToY(int y) noexcept
    {
        // The bottom edge has to be set first because Height() still needs the old top. Moving top
        // 10, bottom 30 to y = 50 gives bottom 20 + 50 = 70, then top 50; in the reverse order the
        // height would be measured from the new top and lost.
        bottom = Height() + y;
        top = y;
    }
    void MoveToX(int x) noexcept
    {
        right = Width() + x;
        left = x;
    }
    void MoveToXY(int x, int y) noexcept
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) noexcept
    {
        MoveToX(point.x);
        MoveToY(point.y);
    }
    // Each axis is put in order independently: (30, 5, 10, 20) becomes (10, 5, 30, 20).
    void NormalizeRect() noexcept
    {
        if (left > right)
        {
            LONG t = left;
            left = right;
            right = t;
        }
        if (top > bottom)
        {
            LONG t = top;
            top = bottom;
            bottom = t;
        }
    }

    // Platform semantics: an empty result is stored as all zeros, and the
    // return value says whether the result is non-empty.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::IntersectRect(this, lpRect1, lpRect2); }
    // An empty source is ignored by the platform, so the result is then the other rectangle rather
    // than a box stretched to reach the empty one.
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::UnionRect(this, lpRect1, lpRect2); }
    // The result must itself be a rectangle, so the platform trims lpRectSrc1 only where
    // lpRectSrc2 spans it fully in one direction. Cutting a corner or a hole leaves lpRectSrc1
    // unchanged.
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept
    {
        return ::SubtractRect(this, lpRectSrc1, lpRectSrc2);
    }

    CRect& operator=(const RECT& srcRect) noexcept
    {
        CopyRect(&srcRect);
        return *this;
    }
    BOOL operator==(const RECT& rect) const noexcept { return EqualRect(&rect); }
    BOOL operator!=(const RECT& rect) const noexcept { return !EqualRect(&rect); }
    void operator+=(POINT point) noexcept { OffsetRect(point.x, point.y); }
    void operator+=(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
    // A rectangle pointer on the right-hand side inflates edge by edge; it neither shifts nor
    // unites. Use |= for the union.
    void operator+=(LPCRECT lpRect) noexcept { InflateRect(lpRect); }
    void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) noexcept { DeflateRect(lpRect); }
    // The result replaces this rectangle and the platform's answer is dropped, so test IsRectEmpty
    // afterwards to learn whether the two overlapped.
    void operator&=(const RECT& rect) noexcept { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) noexcept { ::UnionRect(this, this, &rect); }

    CRect operator+(POINT pt) const noexcept
    {
        CRect r(*this);
        r.OffsetRect(pt.x, pt.y);
        return r;
    }
    CRect operator-(POINT pt) const noexcept
    {
        CRect r(*this);
        r.OffsetRect(-pt.x, -pt.y);
        return r;
    }
    CRect operator+(SIZE size) const noexcept
    {
        CRect r(*this);
        r.OffsetRect(size.cx, size.cy);
        return r;
    }
    CRect operator-(SIZE size) const noexcept
    {
        CRect r(*this);
        r.OffsetRect(-size.cx, -size.cy);
        return r;
    }
    CRect operator+(LPCRECT lpRect) const noexcept
    {
        CRect r(this);
        r.InflateRect(lpRect);
        return r;
    }
    CRect operator-(LPCRECT lpRect) const noexcept
    {
        CRect r(this);
        r.DeflateRect(lpRect);
        return r;
    }
    // Exact matches for pointers to RECT or CRect, so that "rect - &other"
    // does not compete with the built-in pointer arithmetic reached through
    // the LPRECT conversion.
    template <typename R, typename = typename std::enable_if<std::is_base_of<RECT, R>::value>::type>
    CRect operator+(R* lpRect) const noexcept
    {
        // The cast makes the argument exactly LPCRECT, where the plain overload wins over the
        // template. Without it the call would select this template again and recurse.
        return operator+(static_cast<LPCRECT>(lpRect));
    }
    template <typename R, typename = typename std::enable_if<std::is_base_of<RECT, R>::value>::type>
    CRect operator-(R* lpRect) const noexcept
    {
        return operator-(static_cast<LPCRECT>(lpRect));
    }
    CRect operator&(const RECT& rect2) const noexcept
    {
        CRect r;
        ::IntersectRect(&r, this, &rect2);
        return r;
    }
    CRect operator|(const RECT& rect2) const noexcept
    {
        CRect r;
        ::UnionRect(&r, this, &rect2);
        return r;
    }

    // Scales the four edges separately, so the position scales along with the size. The platform's
    // MulDiv uses a 64-bit product and rounds to nearest: (1, 2, 5, 10) times 1/2 gives (1, 1, 3,
    // 5). A zero divisor turns every edge into -1.
    CRect MulDiv(int nMultiplier, int nDivisor) const noexcept
    {
        // The :: is required, since this member hides the platform function of the same name.
        return CRect(::MulDiv(left, nMultiplier, nDivisor), ::MulDiv(top, nMultiplier, nDivisor),
                     ::MulDiv(right, nMultiplier, nDivisor), ::MulDiv(bottom, nMultiplier, nDivisor));
    }
};

inline CSize CPoint::operator-(POINT point) const noexcept
{
    return CSize(x - point.x, y - point.y);
}
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept
{
    // Copies the rectangle and then uses CRect's POINT overload, so the rectangle pointed to stays
    // unchanged.
    return CRect(lpRect) + *this;
}
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept
{
    // The point is subtracted from the rectangle despite the order of the operands: (5, 5) - (10,
    // 10, 20, 20) gives (5, 5, 15, 15).
    return CRect(lpRect) - *this;
}
inline CRect CSize::operator+(const RECT* lpRect) const noexcept
{
    // The size acts as an offset here and leaves the width and height as they were; growing a
    // rectangle by a size is InflateRect's job.
    return CRect(lpRect) + *this;
}
inline CRect CSize::operator-(const RECT* lpRect) const noexcept
{
    return CRect(lpRect) - *this;
}
