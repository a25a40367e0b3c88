// The two directions of a run of tabs for the strip's layout and input
// sources: along the run (x in a horizontal strip, y in a vertical one) and
// across it.
#pragma once

#include "framework/geometry.h"

inline int Along(const SIZE& size, bool bHorz)
{
    return bHorz ? size.cx : size.cy;
}
inline int Across(const SIZE& size, bool bHorz)
{
    return bHorz ? size.cy : size.cx;
}
inline void SetAlong(SIZE& size, bool bHorz, int nValue)
{
    (bHorz ? size.cx : size.cy) = nValue;
}
inline int AlongLength(const RECT& rc, bool bHorz)
{
    return bHorz ? rc.right - rc.left : rc.bottom - rc.top;
}
// A rectangle of the size at (along, across).
inline CRect PlaceAt(int nAlong, int nAcross, const SIZE& size, bool bHorz)
{
    return bHorz ? CRect(nAlong, nAcross, nAlong + size.cx, nAcross + size.cy)
                 : CRect(nAcross, nAlong, nAcross + size.cx, nAlong + size.cy);
}
// Moves a rectangle by nDelta along the run.
inline void MoveAlong(CRect& rc, bool bHorz, int nDelta)
{
    if (bHorz)
        rc.OffsetRect(nDelta, 0);
    else
        rc.OffsetRect(0, nDelta);
}
