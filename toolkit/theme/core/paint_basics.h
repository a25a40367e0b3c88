// Small values and tests the painters and themes of the theme subsystem
// share (internal to it): the colour values that mean "none" and "key",
// rectangle, DC and window tests, and turning a skin image.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/bitmap.h"

// A colour not given: the painter or theme takes its default.
constexpr COLORREF kNoColor = COLORREF(-1);
// The key colour of the skin and glyph images: their transparent pixels.
constexpr COLORREF kMagentaKey = RGB(255, 0, 255);

// No pixel inside: right at or left of left, or bottom at or above top.
inline bool IsEmptyArea(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// dx pixels off the left and right edges, dy off the top and bottom.
inline void Deflate(RECT& rc, int dx, int dy)
{
    rc.left += dx;
    rc.right -= dx;
    rc.top += dy;
    rc.bottom -= dy;
}

// A DC with a device context handle.
inline bool HasDc(const CDC* pDC)
{
    return pDC != nullptr && pDC->GetSafeHdc() != nullptr;
}

// The window of an object given as CObject (a bar, a control, a frame), or
// nullptr for an object that is no window or has no handle.
inline HWND WindowOf(const CObject* pObject)
{
    const CWnd* pWnd = dynamic_cast<const CWnd*>(pObject);
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

// bmpTarget becomes bmpSource turned clockwise by nAngle degrees (0: a
// copy), one frame; empty when the source is empty or the turn fails.
inline void AssignTurned(CExtBitmap& bmpTarget, const CExtBitmap& bmpSource, int nAngle)
{
    bmpTarget.Empty();
    if (bmpSource.IsEmpty())
        return;
    const CSize size = bmpSource.GetSize();
    const bool bDone = nAngle == 0 ? bmpTarget.AssignFrom(bmpSource)
                                   : bmpTarget.AssignRotated(bmpSource, nAngle, 1, size.cx, size.cy, false, false);
    if (!bDone)
        bmpTarget.Empty();
}
