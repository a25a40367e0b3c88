// Block layout: the document entry, and the placing of an item inside its
// available box (size limits, positioned boxes, widths and heights with
// their alignment, scroll-bar room, box insets, docked children, the inline
// content of block containers, the final rectangle and the second pass of a
// box whose content overflows).
#include "toolkit/text/rich_content_item.h"

#include "toolkit/text/rich_content_helpers.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_item_box.h"

#include <algorithm>
#include <climits>

namespace {

const int NOT_SET = RICH_STYLE_NOT_SET;

bool ClipsOverflow(const CExtRichStyleDescription& style)
{
    return style.m_nOverflow == 1 || style.m_nOverflow == 2 || style.m_nOverflow == 3;
}

bool IsRowOrRowGroup(int nDisplay)
{
    return nDisplay == 12 || nDisplay == 13 || nDisplay == 14 || nDisplay == 15;
}

void Inflate(RECT& rc, const RECT& rcBy)
{
    rc.left -= rcBy.left;
    rc.top -= rcBy.top;
    rc.right += rcBy.right;
    rc.bottom += rcBy.bottom;
}

void Join(RECT& rcUnion, bool& bFirst, const RECT& rc)
{
    if (bFirst)
    {
        rcUnion = rc;
        bFirst = false;
        return;
    }
    rcUnion.left = std::min(rcUnion.left, rc.left);
    rcUnion.top = std::min(rcUnion.top, rc.top);
    rcUnion.right = std::max(rcUnion.right, rc.right);
    rcUnion.bottom = std::max(rcUnion.bottom, rc.bottom);
}

// Whether a child's rectangle counts in its container's union: it is not
// empty, or it is a float with a width (as high as a percentage of
// nothing, it still takes its room beside the lines, and its content shows
// below its top: left out, a no-wrap item measured around it lost it).
bool TakesRoom(CExtRichContentItem* pChild)
{
    const RECT& rc = pChild->m_rcItem;
    if (!::IsRectEmpty(&rc))
        return true;
    if (pChild->m_nKind != CExtRichContentItem::ITEM_ELEMENT || rc.right <= rc.left)
        return false;
    const int nFloat = pChild->GetStyle().m_nFloat;
    return nFloat == 0 || nFloat == 1;
}

// The first absolutely positioned or fixed ancestor.
CExtRichContentItem* PositionedAncestor(CExtRichContentItem* pItem)
{
    for (CExtRichContentItem* pAncestor = pItem->m_pParent; pAncestor != nullptr; pAncestor = pAncestor->m_pParent)
        if (pAncestor->IsElement() && IsPositionedAbsolutely(pAncestor))
            return pAncestor;
    return nullptr;
}

// The inner corner (rectangle corner plus margin plus border width) of a
// positioned box.
POINT InnerCorner(CExtRichContentItem* pItem)
{
    const CExtRichStyleDescription& style = pItem->GetStyle();
    return POINT{pItem->m_rcItem.left + style.m_rcMargin.left + style.m_rcBorderWidth.left,
                 pItem->m_rcItem.top + style.m_rcMargin.top + style.m_rcBorderWidth.top};
}

} // namespace

void CExtRichContentItem::LayoutDocument(HDC hDC, const RECT& rcLayout)
{
    CRect rc(rcLayout);
    const int nAngle = m_pLayout != nullptr ? m_pLayout->m_nRotationAngle : 0;
    const CRect rcStored = m_pLayout != nullptr ? m_pLayout->m_rcLayout : CRect(rcLayout);
    if (nAngle != 0 && m_pLayout != nullptr)
    {
        rc = rcStored;
        if (nAngle == 90 || nAngle == 270)
            rc = CRect(rc.left, rc.top, rc.left + rcStored.Height(), rc.top + rcStored.Width());
        m_pLayout->m_rcLayout = rc;
    }

    CExtRichStyleDescription styleDefault;
    ReadCurrentFont(hDC, styleDefault.m_font);
    m_bStyleValid = false;
    ResolveStyles(hDC, styleDefault, 0);
    if (m_pLayout != nullptr)
    {
        // A new generation: nothing kept by an earlier layout holds. Tables
        // lay their cells out while they are measured: they keep results
        // too (an item measured forgets what it kept).
        if (++m_pLayout->m_nLayoutGeneration == 0)
            m_pLayout->m_nLayoutGeneration = 1;
        m_pLayout->m_bKeepingLayouts = m_pLayout->m_bKeepLayouts;
        m_pLayout->m_layoutUses = CExtRichLayoutUses();
    }
    Measure(hDC, rc);
    Layout(hDC, rc, nullptr, false);
    // Every item at its place before the positioned boxes go by theirs.
    ApplyChildShiftsDeep();
    if (m_pLayout != nullptr)
        for (POSITION pos = m_pLayout->m_listPositionedItems.GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pItem = m_pLayout->m_listPositionedItems.GetNext(pos);
            pItem->Layout(hDC, rc, pItem, false);
        }
    ApplyChildShiftsDeep();
    if (m_pLayout != nullptr)
        m_pLayout->m_bKeepingLayouts = false;

    if (nAngle != 0 && m_pLayout != nullptr)
    {
        m_pLayout->m_rcLayout = rcStored;
        RotateRects();
    }
}

void CExtRichContentItem::Layout(HDC hDC, const RECT& rcAvailable, CExtRichContentItem* pPositionedItem,
                                 bool /*bSecondPass*/)
{
    if (!IsDisplayed() || !IsElement())
        return;
    CExtRichContentLayout* pLayout = m_pLayout;
    if (pLayout == nullptr || !CanKeepLayout())
    {
        // Laid out afresh; what anything inside used of the available
        // height goes on to the box around.
        m_layoutMemo.m_nGeneration = 0;
        ApplyChildShift();
        m_bClosedBox = false;
        if (pLayout != nullptr)
            ++pLayout->m_nBoxLayouts;
        LayoutBox(hDC, rcAvailable, pPositionedItem);
        return;
    }
    if (TakeKeptLayout(rcAvailable, pPositionedItem))
    {
        pLayout->m_layoutUses.Add(m_layoutMemo.m_uses);
        return;
    }
    ApplyChildShift();
    m_bClosedBox = false;
    const SIZE sizePreferredIn = m_sizePreferred, sizeMinIn = m_sizeMin;
    const CExtRichLayoutUses usesOuter = pLayout->m_layoutUses;
    pLayout->m_layoutUses = CExtRichLayoutUses();
    ++pLayout->m_nBoxLayouts;
    LayoutBox(hDC, rcAvailable, pPositionedItem);
    const CExtRichLayoutUses uses = pLayout->m_layoutUses;
    pLayout->m_layoutUses.Add(usesOuter);
    KeepLayout(rcAvailable, pPositionedItem, sizePreferredIn, sizeMinIn, uses);
}

bool CExtRichContentItem::CanKeepLayout()
{
    if (m_pLayout == nullptr || !m_pLayout->m_bKeepingLayouts || m_listChildren.IsEmpty() || !IsElement() ||
        IsPositionedAbsolutely(this))
        return false;
    const int nDisplay = GetEffectiveDisplay();
    return nDisplay == 7 || nDisplay == 4 || nDisplay == 3 || IsBlockLevel() || IsRoot();
}

bool CExtRichContentItem::TakeKeptLayout(const RECT& rcAvailable, CExtRichContentItem* pPositionedItem)
{
    LayoutMemo& memo = m_layoutMemo;
    if (m_pLayout == nullptr || !m_pLayout->m_bKeepingLayouts || memo.m_nGeneration == 0 ||
        memo.m_nGeneration != m_pLayout->m_nLayoutGeneration || memo.m_uses.m_bUnsettled)
        return false;
    // A no-wrap item's box is measured with the same options each time.
    if (memo.m_bNoWrapMeasure != m_bMeasuringNoWrap || memo.m_pPositionedItem != pPositionedItem ||
        (!m_bMeasuringNoWrap && memo.m_nOptions != m_pLayout->m_nLayoutOptions) ||
        memo.m_bUnbounded != m_pLayout->m_bUnboundedBox)
        return false;
    if (memo.m_sizeBox.cx != rcAvailable.right - rcAvailable.left ||
        (memo.m_uses.m_bHeight && memo.m_sizeBox.cy != rcAvailable.bottom - rcAvailable.top))
        return false;
    // The layout reads the box's preferred and minimum sizes (a no-wrap
    // item measured again goes in with the size its last measure gave); a
    // table sets its own preferred size.
    const int nDisplay = GetEffectiveDisplay();
    const bool bTable = nDisplay == 7 || nDisplay == 4;
    if (memo.m_sizeMinIn.cx != m_sizeMin.cx || memo.m_sizeMinIn.cy != m_sizeMin.cy)
        return false;
    if (!bTable && (memo.m_sizePreferredIn.cx != m_sizePreferred.cx || memo.m_sizePreferredIn.cy != m_sizePreferred.cy))
        return false;

    // The content goes where the earlier layout put it, relative to the new
    // box, whatever moved it since; the box takes its earlier rectangle.
    const SIZE sizeMove = {rcAvailable.left - memo.m_ptOrigin.x, rcAvailable.top - memo.m_ptOrigin.y};
    const SIZE sizeChildren = {sizeMove.cx - memo.m_sizeShift.cx, sizeMove.cy - memo.m_sizeShift.cy};
    m_sizeChildShift.cx += sizeChildren.cx;
    m_sizeChildShift.cy += sizeChildren.cy;
    if (!m_bClosedBox)
        ApplyChildShift();
    m_rcItem = memo.m_rcResult;
    ::OffsetRect(&m_rcItem, sizeMove.cx, sizeMove.cy);
    m_sizePreferred = memo.m_sizePreferredOut;
    memo.m_sizeShift = sizeMove;
    return true;
}

void CExtRichContentItem::KeepLayout(const RECT& rcAvailable, CExtRichContentItem* pPositionedItem,
                                     const SIZE& sizePreferredIn, const SIZE& sizeMinIn, const CExtRichLayoutUses& uses)
{
    LayoutMemo& memo = m_layoutMemo;
    memo.m_nGeneration = m_pLayout->m_nLayoutGeneration;
    memo.m_sizeBox = SIZE{rcAvailable.right - rcAvailable.left, rcAvailable.bottom - rcAvailable.top};
    memo.m_uses = uses;
    memo.m_bNoWrapMeasure = m_bMeasuringNoWrap;
    memo.m_bUnbounded = m_pLayout->m_bUnboundedBox;
    memo.m_nOptions = m_pLayout->m_nLayoutOptions;
    memo.m_pPositionedItem = pPositionedItem;
    memo.m_sizePreferredIn = sizePreferredIn;
    memo.m_sizeMinIn = sizeMinIn;
    memo.m_ptOrigin = POINT{rcAvailable.left, rcAvailable.top};
    memo.m_rcResult = m_rcItem;
    memo.m_sizePreferredOut = m_sizePreferred;
    memo.m_sizeShift = SIZE{0, 0};
    m_bClosedBox = true;
}

void CExtRichContentItem::LayoutBox(HDC hDC, const RECT& rcAvailable, CExtRichContentItem* pPositionedItem)
{
    CExtRichStyleDescription& style = GetStyle();
    const bool bAbsolute = IsPositionedAbsolutely(this);
    const bool bRotated = m_pLayout != nullptr && m_pLayout->m_nRotationAngle != 0;
    const bool bSingleDrawing =
        m_pLayout != nullptr && (m_pLayout->m_nCallOptions & CExtRichContentLayout::CALL_SINGLE_DRAWING) != 0;
    const BYTE nLayoutOptions = m_pLayout != nullptr ? m_pLayout->m_nLayoutOptions : 0;
    const int nDisplay = GetEffectiveDisplay();
    const bool bCell = nDisplay == 9;
    // A table's placement makes its rectangle's size its preferred size
    // while the box is laid out; the measured size comes back after, so
    // that what lays the table out again (a float's or a docked child's
    // slot) gets the same box each time (a float of a 50% table narrowed by
    // half with each layout of its container).
    const SIZE sizePreferredMeasured = m_sizePreferred;
    // In the unbounded box content is measured in, what stretches to its box
    // takes its content's own width: a percentage width counts as none, a
    // block is not stretched, a set width is not aligned in the box. A box
    // of a pixel width (or pixel limit) bounds its own content again; the
    // box around gets its unbounded state back however this one ends.
    class UnboundedState
    {
    public:
        explicit UnboundedState(CExtRichContentLayout* pLayout)
            : m_pLayout(pLayout), m_bUnbounded(pLayout != nullptr && pLayout->m_bUnboundedBox)
        {}
        ~UnboundedState()
        {
            if (m_pLayout != nullptr)
                m_pLayout->m_bUnboundedBox = m_bUnbounded;
        }
        bool Unbounded() const { return m_bUnbounded; }
        void Bound()
        {
            if (m_pLayout != nullptr)
                m_pLayout->m_bUnboundedBox = false;
        }
        UnboundedState(const UnboundedState&) = delete;
        UnboundedState& operator=(const UnboundedState&) = delete;

    private:
        CExtRichContentLayout* m_pLayout;
        bool m_bUnbounded;
    };
    UnboundedState unbounded(m_pLayout);
    const bool bUnbounded = unbounded.Unbounded();

    // Size limits.
    CRect rcBox(rcAvailable);
    if (style.m_nMaxWidth >= 0 && style.m_nMaxWidth < rcBox.Width())
    {
        rcBox.right = rcBox.left + style.m_nMaxWidth;
        unbounded.Bound();
    }
    if (style.m_nMaxHeight >= 0 && style.m_nMaxHeight < rcBox.Height())
        rcBox.bottom = rcBox.top + style.m_nMaxHeight;
    if (style.m_nMinWidth >= 0 && style.m_nMinWidth > rcBox.Width())
        rcBox.right = rcBox.left + style.m_nMinWidth;
    if (style.m_nMinHeight >= 0 && style.m_nMinHeight > rcBox.Height())
        rcBox.bottom = rcBox.top + style.m_nMinHeight;
    const CRect rcAvailableBox = rcBox;

    // Absolutely positioned and fixed boxes.
    if (bAbsolute)
    {
        if (this != pPositionedItem)
            return;
        // Its parent and the positioned box it goes by at their places: a
        // move of a box laid out before may still be owed to them.
        ApplyAncestorShifts();
        RECT rcOffset = style.m_rcOffset;
        if (m_pParent != nullptr && m_pParent->IsElement())
        {
            const CRect rcParent(m_pParent->m_rcItem);
            const RECT& rcPercent = style.m_rcOffsetPercent;
            if (rcPercent.left != NOT_SET)
                rcOffset.left = rcParent.left + ::MulDiv(rcParent.Width(), rcPercent.left, 100);
            if (rcPercent.top != NOT_SET)
                rcOffset.top = rcParent.top + ::MulDiv(rcParent.Height(), rcPercent.top, 100);
            if (rcPercent.right != NOT_SET)
                rcOffset.right = rcParent.right - ::MulDiv(rcParent.Width(), rcPercent.right, 100);
            if (rcPercent.bottom != NOT_SET)
                rcOffset.bottom = rcParent.bottom - ::MulDiv(rcParent.Height(), rcPercent.bottom, 100);
        }
        CExtRichContentItem* pAncestor = PositionedAncestor(this);
        if (rcOffset.left == NOT_SET || rcOffset.top == NOT_SET)
        {
            if (pAncestor != nullptr)
            {
                const POINT ptCorner = InnerCorner(pAncestor);
                if (rcOffset.left == NOT_SET)
                    rcOffset.left = ptCorner.x;
                if (rcOffset.top == NOT_SET)
                    rcOffset.top = ptCorner.y;
            }
        }
        else if (style.m_nPosition == 0 && pAncestor != nullptr)
        {
            const POINT ptCorner = InnerCorner(pAncestor);
            rcOffset.left += ptCorner.x;
            rcOffset.top += ptCorner.y;
        }
        if (style.m_nPosition == 0)
        {
            const POINT ptOrigin = rcBox.TopLeft();
            const LONG nWidth = rcBox.Width(), nHeight = rcBox.Height();
            rcBox = CRect(ptOrigin.x + (rcOffset.left != NOT_SET ? rcOffset.left : 0),
                          ptOrigin.y + (rcOffset.top != NOT_SET ? rcOffset.top : 0),
                          ptOrigin.x + (rcOffset.right != NOT_SET ? rcOffset.right : nWidth),
                          ptOrigin.y + (rcOffset.bottom != NOT_SET ? rcOffset.bottom : nHeight));
        }
        else
        {
            if (rcOffset.left != NOT_SET)
                rcBox.left = rcOffset.left;
            if (rcOffset.top != NOT_SET)
                rcBox.top = rcOffset.top;
            if (rcOffset.right != NOT_SET)
                rcBox.right = rcOffset.right;
            if (rcOffset.bottom != NOT_SET)
                rcBox.bottom = rcOffset.bottom;
        }
        rcBox.OffsetRect(style.m_rcMargin.left, style.m_rcMargin.top);
    }

    // Width and height with their alignment in the box.
    bool bWidthSet = false, bHeightSet = false;
    const bool bPercentWidth = style.m_sizeExtentPercent.cx >= 0 && !bUnbounded;
    if (!bCell && (bPercentWidth || style.m_sizeExtent.cx >= 0))
    {
        bWidthSet = true;
        const int nBoxWidth = rcBox.Width();
        int nWidth = bPercentWidth ? ::MulDiv(nBoxWidth, style.m_sizeExtentPercent.cx, 100) : style.m_sizeExtent.cx;
        if (!ClipsOverflow(style))
            nWidth = std::max(nWidth, static_cast<int>(m_sizeMin.cx));
        if (!bPercentWidth)
            unbounded.Bound();
        if (nWidth != nBoxWidth)
        {
            if (bUnbounded)
            {
                // Not aligned in a box that has no right edge.
            }
            else if (style.m_nTextAlign == 1)
                rcBox.OffsetRect(std::max(0, (nBoxWidth - nWidth) / 2), 0);
            else if (style.m_nTextAlign == 2)
                rcBox.OffsetRect(std::max(0, nBoxWidth - nWidth), 0);
            rcBox.right = rcBox.left + nWidth;
        }
    }
    if (!bCell && !bSingleDrawing && (style.m_sizeExtentPercent.cy >= 0 || style.m_sizeExtent.cy >= 0))
    {
        bHeightSet = true;
        const int nBoxHeight = rcBox.Height();
        int nHeight;
        if (style.m_sizeExtentPercent.cy >= 0)
        {
            nHeight = ::MulDiv(nBoxHeight, style.m_sizeExtentPercent.cy, 100);
        }
        else
        {
            int nFrame = style.m_rcBorderWidth.top + style.m_rcBorderWidth.bottom;
            if (!bAbsolute)
                nFrame += style.m_rcMargin.top + style.m_rcMargin.bottom;
            nHeight = std::max(static_cast<int>(style.m_sizeExtent.cy), nFrame);
        }
        if (!ClipsOverflow(style))
            nHeight = std::max(nHeight, static_cast<int>(m_sizeMin.cy));
        if (nHeight != nBoxHeight)
        {
            if (style.m_nVerticalAlign == 2)
                rcBox.OffsetRect(0, std::max(0, (nBoxHeight - nHeight) / 2));
            else if (style.m_nVerticalAlign == 3)
                rcBox.OffsetRect(0, std::max(0, nBoxHeight - nHeight));
            rcBox.bottom = rcBox.top + nHeight;
        }
    }
    const CRect rcSizedBox = rcBox;
    const bool bContentUnbounded = m_pLayout != nullptr && m_pLayout->m_bUnboundedBox;
    // What the result takes from the available box's height: a percentage
    // height, a height aligned in it, a positioned box's or a dock item's
    // box, the strips of docked children; and what the content takes (the
    // boxes laid out inside say so themselves), unless the box's own pixel
    // height, aligned at the top, fixes the height the content is given. A
    // pixel height alone does not depend on the box (every "br" has one).
    const bool bHeightAligned = style.m_nVerticalAlign == 2 || style.m_nVerticalAlign == 3;
    const bool bContentHeightFixed = bHeightSet && style.m_sizeExtentPercent.cy < 0 && !bHeightAligned;
    if (m_pLayout != nullptr && ((bHeightSet && !bContentHeightFixed) || bAbsolute || nDisplay == 16 ||
                                 !m_listDockedSide.IsEmpty() || !m_listDockedFill.IsEmpty()))
        m_pLayout->m_layoutUses.m_bHeight = true;
    const bool bHeightUsedBeforeContent = m_pLayout != nullptr && m_pLayout->m_layoutUses.m_bHeight;

    // Room for the scroll bars: those shown whatever the content (ui-sbh,
    // ui-sbv "visible"), and in a box that scrolls the bar of each dimension
    // the box sets, shown when the content overflows there. The content is
    // laid out once, beside that room: a second pass for the bars would lay
    // each box inside out at one more width than the box around it, the
    // work growing with the square of the depth of nested scrolling boxes,
    // and measured the overflow on a layout other than the one shown.
    const bool bScrollRoom = !bRotated && style.m_nOverflow == 2;
    bool bBarH = false, bBarV = false;
    if (!bRotated)
    {
        bBarH = style.m_nScrollBarH == 2 || (bScrollRoom && bWidthSet);
        bBarV = style.m_nScrollBarV == 2 || (bScrollRoom && bHeightSet);
        if (bBarH)
            rcBox.bottom -= GetHorizontalScrollBarHeight();
        if (bBarV)
            rcBox.right -= GetVerticalScrollBarWidth();
    }

    // The content box.
    RECT rcContentBox = rcBox;
    Deflate(rcContentBox, style.m_rcCellPadding);
    if (!bAbsolute)
        Deflate(rcContentBox, style.m_rcMargin);
    Deflate(rcContentBox, style.m_rcBorderWidth);
    Deflate(rcContentBox, style.m_rcPadding);
    CRect rcContent(rcContentBox);

    // Docked children.
    for (POSITION pos = m_listDockedSide.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listDockedSide.GetNext(pos);
        CRect rcSlot = rcContent;
        switch (pChild->GetStyle().m_nDockSide)
        {
        case 1:
        case 2:
            rcSlot.bottom = rcSlot.top + pChild->m_sizePreferred.cy;
            rcContent.top = rcSlot.bottom;
            break;
        case 3:
        case 4:
            rcSlot.top = rcSlot.bottom - pChild->m_sizePreferred.cy;
            rcContent.bottom = rcSlot.top;
            break;
        case 7:
        case 8:
            rcSlot.left = rcSlot.right - pChild->m_sizePreferred.cx;
            rcContent.right = rcSlot.left;
            break;
        case 5:
        case 6:
            rcSlot.right = rcSlot.left + pChild->m_sizePreferred.cx;
            rcContent.left = rcSlot.right;
            break;
        default:
            break;
        }
        pChild->Layout(hDC, rcSlot, pPositionedItem, false);
    }
    for (POSITION pos = m_listDockedFill.GetHeadPosition(); pos != nullptr;)
        m_listDockedFill.GetNext(pos)->Layout(hDC, rcContent, pPositionedItem, false);

    // The content.
    const bool bTable = nDisplay == 7 || nDisplay == 4;
    const bool bRowGroup = IsRowOrRowGroup(nDisplay);
    const bool bContainer = !bTable && !bRowGroup && (IsBlockLevel() || IsRoot() || nDisplay == 3);
    int nPenTop = rcContent.top;
    int nLastLeading = 0;
    if (bContainer)
        nPenTop = FormatInlineContent(hDC, rcContent, pPositionedItem, nLastLeading);
    else if (bTable)
        LayoutTable(hDC, rcContent, pPositionedItem);
    if (bContentHeightFixed && m_pLayout != nullptr)
        m_pLayout->m_layoutUses.m_bHeight = bHeightUsedBeforeContent;
    const bool bStretch = !bSingleDrawing && !bWidthSet && !bUnbounded && nDisplay == 1 && style.m_nFloat == 2 &&
                          GetEffectivePosition() == 3;

    // The final rectangle.
    CRect rcNatural(0, 0, 0, 0);
    LONG nMinWidthAdded = 0; // to the lines' union by a pixel minimum width
    if (nDisplay == 16)
    {
        m_rcItem = rcAvailableBox;
        rcNatural = m_rcItem;
    }
    else if (bRowGroup)
    {
        m_rcItem = RECT{rcAvailableBox.left, rcAvailableBox.top, rcAvailableBox.left, rcAvailableBox.top};
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
            if (pChild->m_nKind == ITEM_ELEMENT && IsRowOrRowGroup(pChild->GetEffectiveDisplay()))
                pChild->Layout(hDC, rcAvailableBox, pPositionedItem, false);
        }
        ComputeTableBounds();
        return;
    }
    else if (!bTable)
    {
        RECT rcUnion = {0, 0, 0, 0};
        bool bFirst = true;
        const bool bNoWrap = style.m_nWhiteSpace == 1;
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
            if (pChild->m_nKind > ITEM_ELEMENT || !pChild->IsDisplayed())
                continue;
            const int nChildDisplay = pChild->GetEffectiveDisplay();
            const int nChildPosition = pChild->GetEffectivePosition();
            if (nChildDisplay == 16 || (nChildPosition != 2 && nChildPosition != 3))
                continue;
            if (pChild->m_nKind == ITEM_ELEMENT)
            {
                const bool bInline = pChild->IsInlineElement() || pChild->IsStrayTablePart();
                if (!bInline && !pChild->IsBlockLevel() && nChildDisplay != 7 && nChildDisplay != 4 &&
                    nChildDisplay != 3)
                    continue;
                if (bInline && !pChild->m_listChildren.IsEmpty() && !pChild->HasTagName("img") &&
                    !pChild->IsInlineNoWrap())
                    pChild->UnionChildBounds();
            }
            if (!TakesRoom(pChild))
                continue;
            RECT rcChild = pChild->m_rcItem;
            if (bFirst && bNoWrap)
            {
                // The indent before the first unit is the box's, but not
                // left of its content box (held at the document's origin,
                // content of a box that starts left of it, as a right float
                // wider than its room does, lost its left part).
                rcChild.left = std::max(rcContent.left, rcChild.left - std::max(0, style.m_nTextIndent));
            }
            Join(rcUnion, bFirst, rcChild);
        }
        if (bContainer && !bFirst)
        {
            // The lines' union within the container's pixel limits.
            if (style.m_nMaxWidth >= 0)
                rcUnion.right = std::min(rcUnion.right, rcUnion.left + style.m_nMaxWidth);
            if (style.m_nMaxHeight >= 0)
                rcUnion.bottom = std::min(rcUnion.bottom, rcUnion.top + style.m_nMaxHeight);
            if (style.m_nMinWidth >= 0 && rcUnion.right < rcUnion.left + style.m_nMinWidth)
            {
                nMinWidthAdded = rcUnion.left + style.m_nMinWidth - rcUnion.right;
                rcUnion.right = rcUnion.left + style.m_nMinWidth;
            }
            if (style.m_nMinHeight >= 0)
                rcUnion.bottom = std::max(rcUnion.bottom, rcUnion.top + style.m_nMinHeight);
        }
        if (bFirst)
        {
            // Nothing placed inside.
            rcUnion = RECT{rcContent.left, nPenTop, rcContent.left, nPenTop};
            if (IsBlockLevel() && !bCell && !bWidthSet && !bContentUnbounded)
                rcUnion.right = rcContent.right;
        }
        if (bWidthSet)
        {
            rcNatural.left = rcUnion.left;
            rcNatural.right = rcUnion.right;
            rcUnion.left = rcContentBox.left;
            rcUnion.right = rcContentBox.right;
        }
        if (bHeightSet)
        {
            rcNatural.top = rcUnion.top;
            rcNatural.bottom = rcUnion.bottom;
            rcUnion.top = rcContentBox.top;
            rcUnion.bottom = rcContentBox.bottom;
        }
        Inflate(rcUnion, style.m_rcPadding);
        Inflate(rcUnion, style.m_rcBorderWidth);
        if (!bAbsolute)
            Inflate(rcUnion, style.m_rcMargin);
        Inflate(rcUnion, style.m_rcCellPadding);
        if (bWidthSet)
        {
            rcNatural.left -= rcContentBox.left - rcSizedBox.left;
            rcNatural.right += rcSizedBox.right - rcContentBox.right;
            rcUnion.left = rcSizedBox.left;
            rcUnion.right = rcSizedBox.right;
        }
        if (bHeightSet)
        {
            rcNatural.top -= rcContentBox.top - rcSizedBox.top;
            rcNatural.bottom += rcSizedBox.bottom - rcContentBox.bottom;
            rcUnion.top = rcSizedBox.top;
            rcUnion.bottom = rcSizedBox.bottom;
        }
        if ((nLayoutOptions & CExtRichContentLayout::LAYOUT_TRIM_LAST_LEADING) != 0 && !bHeightSet)
            rcUnion.bottom = std::max(rcUnion.top, rcUnion.bottom - nLastLeading);
        if (bStretch)
        {
            rcUnion.left = std::min(rcUnion.left, rcAvailableBox.left);
            rcUnion.right = std::max(rcUnion.right, rcAvailableBox.right);
        }
        m_rcItem = rcUnion;
    }

    // The preferred size, and the content aligned in what it adds.
    SIZE sizeShift = {0, 0};
    // Lines kept to their start in the unbounded box are aligned in what a
    // minimum width adds (a centred line of a no-wrap item with a minimum
    // width stayed at its left).
    if (nMinWidthAdded > 0 && bContainer && bContentUnbounded)
    {
        if (style.m_nTextAlign == 1)
            sizeShift.cx = nMinWidthAdded / 2;
        else if (style.m_nTextAlign == 2)
            sizeShift.cx = nMinWidthAdded;
    }
    const LONG cx = std::max(m_sizePreferred.cx, style.m_sizeExtent.cx);
    if (m_rcItem.right - m_rcItem.left < cx)
    {
        const LONG nDifference = cx - (m_rcItem.right - m_rcItem.left);
        LONG nBefore = 0;
        if (style.m_nTextAlign == 1)
            nBefore = nDifference / 2;
        else if (style.m_nTextAlign == 2)
            nBefore = nDifference;
        // Lines a container aligned in its box already stand where they
        // go, with the room before them inside the box: the rectangle grows
        // around them (moved again, a cell's right-aligned word went past
        // its table by the room it had left). Lines kept to their start
        // (in the unbounded box, or wider than the box) are aligned in what
        // the width adds.
        const bool bLinesAligned = bContainer && !bContentUnbounded && !::IsRectEmpty(&m_rcItem) &&
                                   m_rcItem.left - nBefore >= rcAvailableBox.left;
        if (bLinesAligned)
            m_rcItem.left -= nBefore;
        else
            sizeShift.cx += nBefore;
        m_rcItem.right = m_rcItem.left + cx;
    }
    const LONG cy = std::max(m_sizePreferred.cy, style.m_sizeExtent.cy);
    if (m_rcItem.bottom - m_rcItem.top < cy)
    {
        const LONG nDifference = cy - (m_rcItem.bottom - m_rcItem.top);
        m_rcItem.bottom = m_rcItem.top + cy;
        if (style.m_nVerticalAlign == 2)
            sizeShift.cy = nDifference / 2;
        else if (style.m_nVerticalAlign == 3)
            sizeShift.cy = nDifference;
    }
    if (m_pParent != nullptr)
    {
        const CExtRichStyleDescription& styleParent = m_pParent->GetStyle();
        if (styleParent.m_sizeExtent.cx > 0)
        {
            const double dWidth = static_cast<double>(styleParent.m_sizeExtent.cx);
            if (style.m_dMaxWidthPercent >= 0.0)
                m_rcItem.right = std::min(m_rcItem.right,
                                          m_rcItem.left + static_cast<LONG>(dWidth * style.m_dMaxWidthPercent / 100.0));
            if (style.m_dMinWidthPercent >= 0.0)
                m_rcItem.right = std::max(m_rcItem.right,
                                          m_rcItem.left + static_cast<LONG>(dWidth * style.m_dMinWidthPercent / 100.0));
        }
        if (styleParent.m_sizeExtent.cy > 0)
        {
            const double dHeight = static_cast<double>(styleParent.m_sizeExtent.cy);
            if (style.m_dMaxHeightPercent >= 0.0)
                m_rcItem.bottom = std::min(
                    m_rcItem.bottom, m_rcItem.top + static_cast<LONG>(dHeight * style.m_dMaxHeightPercent / 100.0));
            if (style.m_dMinHeightPercent >= 0.0)
                m_rcItem.bottom = std::max(
                    m_rcItem.bottom, m_rcItem.top + static_cast<LONG>(dHeight * style.m_dMinHeightPercent / 100.0));
        }
    }
    if (sizeShift.cx != 0 || sizeShift.cy != 0)
        OffsetBy(sizeShift, false, true, false);

    // Overflow: how far the content reaches past the box of a set width or
    // height. In a box that scrolls the room of its bars is not the
    // content's; elsewhere both bars come in when both dimensions overflow.
    m_sizeOverflow.cx = m_sizeOverflow.cy = 0;
    if (bWidthSet)
        m_sizeOverflow.cx = rcNatural.Width() - rcSizedBox.Width();
    if (bHeightSet)
        m_sizeOverflow.cy = rcNatural.Height() - rcSizedBox.Height();
    if (bScrollRoom)
    {
        if (bWidthSet && bBarV)
            m_sizeOverflow.cx += GetVerticalScrollBarWidth();
        if (bHeightSet && bBarH)
            m_sizeOverflow.cy += GetHorizontalScrollBarHeight();
    }
    else if (m_sizeOverflow.cx > 0 && m_sizeOverflow.cy > 0)
    {
        m_sizeOverflow.cx += GetVerticalScrollBarWidth();
        m_sizeOverflow.cy += GetHorizontalScrollBarHeight();
    }
    m_sizeOverflow.cx = std::max(m_sizeOverflow.cx, 0L);
    m_sizeOverflow.cy = std::max(m_sizeOverflow.cy, 0L);

    // The reserved bars keep their scroll positions in range.
    if (bBarH)
    {
        CExtTextServices::PAINTSCROLLBARDATA data;
        ComputeScrollBarData(true, RECT{0, 0, 20, 200}, data, true);
    }
    if (bBarV)
    {
        CExtTextServices::PAINTSCROLLBARDATA data;
        ComputeScrollBarData(false, RECT{0, 0, 200, 20}, data, true);
    }
    if (nDisplay == 7 || nDisplay == 4)
        m_sizePreferred = sizePreferredMeasured;
}

bool CExtRichContentItem::IsStrayTablePart()
{
    bool bAnswer = false;
    if (Classified(CLASS_STRAY_TABLE_PART_KNOWN, CLASS_STRAY_TABLE_PART, bAnswer))
        return bAnswer;
    if (m_nKind != ITEM_ELEMENT)
        return Classify(CLASS_STRAY_TABLE_PART_KNOWN, CLASS_STRAY_TABLE_PART, false);
    const auto isTablePart = [](CExtRichContentItem* pItem) {
        const int nDisplay = pItem->GetEffectiveDisplay();
        return nDisplay == 9 || IsRowOrRowGroup(nDisplay);
    };
    if (!isTablePart(this))
        return Classify(CLASS_STRAY_TABLE_PART_KNOWN, CLASS_STRAY_TABLE_PART, false);
    // Up the chain of table parts to what ends it: a table (not stray), any
    // other element or none (stray), or a part whose answer is known. Every
    // part of the chain gets the answer: asked for each of N nested parts,
    // the walks cost N steps in all, not N * N / 2.
    bool bStray = true;
    CExtRichContentItem* pEnd = m_pParent;
    for (; pEnd != nullptr && pEnd->IsElement(); pEnd = pEnd->m_pParent)
    {
        if (m_pLayout != nullptr)
            ++m_pLayout->m_nAncestorSteps;
        const int nDisplay = pEnd->GetEffectiveDisplay();
        if (nDisplay == 7 || nDisplay == 4)
        {
            bStray = false;
            break;
        }
        if (!isTablePart(pEnd))
            break;
        if (pEnd->Classified(CLASS_STRAY_TABLE_PART_KNOWN, CLASS_STRAY_TABLE_PART, bAnswer))
        {
            bStray = bAnswer;
            break;
        }
    }
    for (CExtRichContentItem* p = this; p != pEnd; p = p->m_pParent)
        p->Classify(CLASS_STRAY_TABLE_PART_KNOWN, CLASS_STRAY_TABLE_PART, bStray);
    return bStray;
}

void CExtRichContentItem::UnionChildBounds()
{
    const bool bInline = IsInlineElement() || IsStrayTablePart();
    if (!bInline && !::IsRectEmpty(&m_rcItem))
        return;
    if (m_nKind == ITEM_ELEMENT && HasTagName("img"))
        return;
    ApplyChildShift();
    RECT rcUnion = {0, 0, 0, 0};
    bool bFirst = true;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        // Absolutely positioned and fixed boxes are not in the flow (and
        // are laid out after it).
        if (pChild->m_nKind > ITEM_ELEMENT || !pChild->IsDisplayed() || IsPositionedAbsolutely(pChild))
            continue;
        // An inline element is the union of its children; a box (a block,
        // a table, an inline block, a no-wrap item, an image) keeps what
        // its layout gave it, empty or not (its layout may be taken again
        // as it was kept, and a union written into it would stay).
        if (pChild->m_nKind == ITEM_ELEMENT && (pChild->IsInlineElement() || pChild->IsStrayTablePart()) &&
            !pChild->HasTagName("img") && !pChild->IsInlineNoWrap())
            pChild->UnionChildBounds();
        // Children that take no room (collapsed blanks, empty inline
        // elements) do not stretch the union.
        if (!TakesRoom(pChild))
            continue;
        Join(rcUnion, bFirst, pChild->m_rcItem);
    }
    if (!bFirst)
        m_rcItem = rcUnion;
    else if (bInline)
        m_rcItem = RECT{m_rcItem.left, m_rcItem.top, m_rcItem.left, m_rcItem.top}; // empty, where it stands
}

LONG CExtRichContentItem::ShownRightEdge()
{
    const bool bElement = m_nKind == ITEM_ELEMENT;
    if (m_nKind > ITEM_ELEMENT || (bElement && (!IsDisplayed() || IsPositionedAbsolutely(this))))
        return LONG_MIN;
    LONG nRight = IsEmpty(m_rcItem) ? LONG_MIN : m_rcItem.right;
    if (bElement && ClipsOverflow(GetStyle()))
        return nRight;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        const LONG nChild = m_listChildren.GetNext(pos)->ShownRightEdge();
        if (nChild != LONG_MIN)
            nRight = std::max(nRight, nChild + m_sizeChildShift.cx);
    }
    return nRight;
}
