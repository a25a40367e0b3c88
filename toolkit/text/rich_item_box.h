// Boxes of rich-content items as measuring, layout, tables, painting and
// hit testing work them out, kept out of the toolkit's public headers: the
// extent of an unbounded box, the items positioned absolutely, a rectangle
// deflated side by side, an empty rectangle.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_content_item.h"

// The extent of an unbounded box: cells and no-wrap items are measured laid
// out in a box this large, so that nothing wraps.
const int RICH_UNBOUNDED_EXTENT = 32767;

// Positioned absolutely or fixed.
inline bool IsPositionedAbsolutely(CExtRichContentItem* pItem)
{
    const int nPosition = pItem->GetEffectivePosition();
    return nPosition == 0 || nPosition == 1;
}

// Each side of the rectangle moved inward by that side of rcBy.
inline void Deflate(RECT& rc, const RECT& rcBy)
{
    rc.left += rcBy.left;
    rc.top += rcBy.top;
    rc.right -= rcBy.right;
    rc.bottom -= rcBy.bottom;
}

// No width or no height (as IsRectEmpty answers).
inline bool IsEmpty(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}
