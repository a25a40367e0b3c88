// Drag insertion markers of tool-bar and menu customization: the I-beam
// between two buttons or items and the two-pixel frame around the button
// being customized. One body for every theme.
#include "toolkit/theme/core/paint_manager.h"

namespace {

void FillMarkerRect(CDC& dc, int nLeft, int nTop, int nRight, int nBottom, COLORREF clr)
{
    dc.FillSolidRect(nLeft, nTop, nRight - nLeft, nBottom - nTop, clr);
}

} // namespace

void CExtPaintManager::GetDragInsertMarkerSize(SIZE& size)
{
    size.cx = 6;
    size.cy = 6;
}

// Horizontal bars get a vertical I-beam two pixels wide on the item's left
// (at start) or right edge, one pixel taller than the item at either end,
// with six-pixel serifs; columns of items get the same beam turned.
void CExtPaintManager::PaintDragInsertMarker(CDC& dc, const RECT& rcItem, bool bAtStart, bool bHorz)
{
    const COLORREF clr = GetColor(COLOR_BTNTEXT, this, 0);
    CRect r(rcItem);
    if (bHorz)
    {
        r.InflateRect(0, 1);
        const int x = bAtStart ? r.left : r.right;
        r.left = x - 1;
        r.right = x + 1;
        FillMarkerRect(dc, r.left, r.top, r.right, r.bottom, clr);
        // Top serif: one row six wide, then two rows four wide.
        FillMarkerRect(dc, r.left - 2, r.top, r.right + 2, r.top + 1, clr);
        FillMarkerRect(dc, r.left - 1, r.top, r.right + 1, r.top + 2, clr);
        // Bottom serif, mirrored.
        FillMarkerRect(dc, r.left - 2, r.bottom - 1, r.right + 2, r.bottom, clr);
        FillMarkerRect(dc, r.left - 1, r.bottom - 2, r.right + 1, r.bottom, clr);
        return;
    }
    r.InflateRect(1, 0);
    if (bAtStart)
    {
        r.top = rcItem.top - 1;
        r.bottom = rcItem.top + 1;
    }
    else
    {
        r.top = rcItem.bottom - 1;
        r.bottom = rcItem.bottom + 1;
        r.right -= 1;
    }
    FillMarkerRect(dc, r.left, r.top, r.right, r.bottom, clr);
    // Left serif: one column six tall, then two columns four tall.
    FillMarkerRect(dc, r.left, r.top - 2, r.left + 1, r.bottom + 2, clr);
    FillMarkerRect(dc, r.left, r.top - 1, r.left + 2, r.bottom + 1, clr);
    // Right serif, mirrored.
    FillMarkerRect(dc, r.right - 1, r.top - 2, r.right, r.bottom + 2, clr);
    FillMarkerRect(dc, r.right - 2, r.top - 1, r.right, r.bottom + 1, clr);
}

void CExtPaintManager::PaintDragSourceRect(CDC& dc, const RECT& rc)
{
    if (!dc.RectVisible(&rc))
        return;
    const COLORREF clr = GetColor(COLOR_BTNTEXT, this, 0);
    CRect r(rc);
    dc.Draw3dRect(&r, clr, clr);
    r.DeflateRect(1, 1);
    dc.Draw3dRect(&r, clr, clr);
}

int CExtPaintManager::GetReservedMetric()
{
    return 8;
}

void CExtPaintManager::PaintReservedPart(CDC&, const RECT&, int, int, CObject*, LPARAM) {}
