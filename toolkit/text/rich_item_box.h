// Boxes of rich-content items as measuring, layout, tables, painting and
// hit testing work them out, kept out of the toolkit's public headers: the
// extent of an unbounded box, the items positioned absolutely, a rectangle
// deflated side by side, an empty rectangle, the layout of a box whose
// height is its own.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_content_layout.h"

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

// Lays an item out (first pass) in a box whose height does not come from
// the available box of the box laying it out (a float's slot, as high as
// the float; a table cell, as high as its row): what the item uses of that
// height is its own, not the caller's, so the caller's kept result does not
// depend on its own available height through it.
inline void LayoutInBoxOfOwnHeight(CExtRichContentItem* pItem, HDC hDC, const RECT& rcBox,
                                   CExtRichContentItem* pPositionedItem)
{
    CExtRichContentLayout* pLayout = pItem->m_pLayout;
    const bool bHeightUsed = pLayout != nullptr && pLayout->m_layoutUses.m_bHeight;
    pItem->Layout(hDC, rcBox, pPositionedItem, false);
    if (pLayout != nullptr)
        pLayout->m_layoutUses.m_bHeight = bHeightUsed;
}
