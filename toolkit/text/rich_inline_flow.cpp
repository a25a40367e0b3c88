// Inline formatting: the units of a block container's inline content
// gathered into unbreakable groups and broken into lines, placed on their
// baselines, aligned and justified, with images aligned on their line, floats
// beside the lines and block children between them.
#include "toolkit/text/rich_content_item.h"

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_item_box.h"
#include "toolkit/text/rich_layout_scratch.h"
#include "toolkit/text/rich_style_rule.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

bool IsFloated(CExtRichContentItem* pItem)
{
    if (pItem->m_nKind != CExtRichContentItem::ITEM_ELEMENT)
        return false;
    const int nFloat = pItem->GetStyle().m_nFloat;
    return nFloat == 0 || nFloat == 1;
}

bool IsImage(CExtRichContentItem* pItem)
{
    return pItem->m_nKind == CExtRichContentItem::ITEM_ELEMENT && pItem->HasTagName("img");
}

// An inline block or inline table: a box laid out in the flow that keeps
// its size.
bool IsInlineBox(CExtRichContentItem* pItem)
{
    if (pItem->m_nKind != CExtRichContentItem::ITEM_ELEMENT)
        return false;
    const int nDisplay = pItem->GetEffectiveDisplay();
    return nDisplay == 3 || nDisplay == 4;
}

// What the flow takes as one unit, without looking inside.
bool IsAtomicFlowUnit(CExtRichContentItem* pItem)
{
    if (pItem->m_nKind != CExtRichContentItem::ITEM_ELEMENT)
        return false;
    const int nDisplay = pItem->GetEffectiveDisplay();
    return pItem->IsBlockLevel() || nDisplay == 7 || nDisplay == 4 || nDisplay == 3 || IsImage(pItem) ||
           pItem->IsInlineNoWrap();
}

// The elements the flow passes through to reach its units (inline
// elements, table parts outside a table) start empty at the content box's
// top left corner, as the units do at their places: whatever the flow
// does not place then stays where the container's content is, and no
// rectangle of an earlier layout is left behind.
void PlacePassedElementsAt(CExtRichContentItem* pContainer, POINT pt)
{
    for (POSITION pos = pContainer->m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = pContainer->m_listChildren.GetNext(pos);
        if (pChild->m_nKind != CExtRichContentItem::ITEM_ELEMENT || IsAtomicFlowUnit(pChild))
            continue;
        const int nPosition = pChild->GetEffectivePosition();
        const int nDisplay = pChild->GetEffectiveDisplay();
        if (nPosition == 0 || nPosition == 1 || nDisplay == 0 || nDisplay == 16)
            continue;
        pChild->m_rcItem = RECT{pt.x, pt.y, pt.x, pt.y};
        PlacePassedElementsAt(pChild, pt);
    }
}

// Moves a unit with everything inside it.
void MoveUnit(CExtRichContentItem* pUnit, LONG dx, LONG dy)
{
    if (dx == 0 && dy == 0)
        return;
    if (pUnit->m_listChildren.IsEmpty())
        ::OffsetRect(&pUnit->m_rcItem, dx, dy);
    else
        pUnit->OffsetBy(SIZE{dx, dy}, true, true, true);
}

class InlineFlow
{
public:
    InlineFlow(CExtRichContentItem& container, HDC hDC, const RECT& rcContent, CExtRichContentItem* pPositionedItem)
        : m_container(container), m_style(container.GetStyle()), m_hDC(hDC), m_rcContent(rcContent),
          m_rcOriginal(rcContent), m_pPositionedItem(pPositionedItem),
          m_lease(container.m_pLayout != nullptr ? &container.m_pLayout->GetLayoutScratch().m_flowLists : nullptr),
          m_lists(m_lease.Get().Cleared()), m_vecUnits(m_lists.m_vecUnits), m_vecLine(m_lists.m_vecLine),
          m_vecGroup(m_lists.m_vecGroup), m_vecLeftFloats(m_lists.m_vecLeftFloats),
          m_vecRightFloats(m_lists.m_vecRightFloats)
    {
        const int nWhiteSpace = m_style.m_nWhiteSpace;
        m_bCollapse = nWhiteSpace == 0 || nWhiteSpace == 1 || nWhiteSpace == 3;
        m_bWrap = nWhiteSpace == 0 || nWhiteSpace == 3 || nWhiteSpace == 4;
        CExtRichContentLayout* pLayout = container.m_pLayout;
        m_bNoLeading =
            pLayout != nullptr && (pLayout->m_nLayoutOptions & CExtRichContentLayout::LAYOUT_NO_EXTERNAL_LEADING) != 0;
        m_bUnbounded = pLayout != nullptr && pLayout->m_bUnboundedBox;
        m_nLineTop = m_rcContent.top;
        if (pLayout != nullptr && pLayout->GetLayoutScratch().m_pIntrudedBlock == &container)
        {
            m_vecIntrusions = pLayout->GetLayoutScratch().m_vecIntrusions;
            FollowIntrusions();
        }
        m_nPenX = LineStart();
    }

    int Run(int& nLastLeading)
    {
        PlacePassedElementsAt(&m_container, m_rcContent.TopLeft());
        {
            // Collected in a list of small blocks given back before any box
            // inside is laid out.
            CExtRichContentItemList listUnits(UNIT_LIST_BLOCK);
            m_container.CollectFlowItems(listUnits, 0);
            m_vecUnits.reserve(static_cast<size_t>(listUnits.GetCount()));
            for (POSITION pos = listUnits.GetHeadPosition(); pos != nullptr;)
                m_vecUnits.push_back(listUnits.GetNext(pos));
        }
        for (CExtRichContentItem* pUnit : m_vecUnits)
        {
            ::SetRectEmpty(&pUnit->m_rcItem);
            pUnit->m_bUnitStart = false;
        }
        // (Units laid out here may start flows of their own, which use other
        // lists: the vector does not move.)
        for (size_t i = 0; i < m_vecUnits.size(); ++i)
            Take(i, m_vecUnits[i]);
        FlushGroup();
        const int nPenTop = FinishLine(m_vecUnits.size(), true);
        nLastLeading = m_nLastLeading;
        return nPenTop;
    }

private:
    // Units are collected in blocks of this many: the units of a caption
    // fit in a few.
    static const INT_PTR UNIT_LIST_BLOCK = 8;

    // The current line's units among the flow's, and the place of a unit.
    CExtRichContentItem* const* LineUnits() const { return m_vecUnits.data() + m_nLineFirst; }
    CExtRichContentItem* const* UnitsAt(size_t nUnit) const { return m_vecUnits.data() + nUnit; }

    // The width of the container's content box, of which a no-wrap item's
    // percentage width is taken; none in the unbounded box.
    int ContainerWidth() const { return m_bUnbounded ? -1 : m_rcOriginal.right - m_rcOriginal.left; }

    int LineStart() const { return m_rcContent.left + (m_bFirstLine ? std::max(0, m_style.m_nTextIndent) : 0); }

    int LineWidth() const
    {
        int nWidth = m_rcContent.right - m_rcContent.left;
        if (m_vecLeftFloats.empty() && m_vecRightFloats.empty() && m_vecIntrusions.empty() &&
            m_style.m_sizeExtent.cx < 0 && m_style.m_sizeExtentPercent.cx < 0)
            nWidth = std::max(nWidth, static_cast<int>(m_container.m_sizeMin.cx));
        return nWidth;
    }

    void Take(size_t nUnit, CExtRichContentItem* pUnit)
    {
        if (pUnit->m_nKind == CExtRichContentItem::ITEM_ELEMENT)
        {
            if (!pUnit->IsDisplayed())
                return;
            if (IsFloated(pUnit))
            {
                FlushGroup();
                // A floated no-wrap item floats as the box it is measured
                // in (laid out as an inline element, it would place none of
                // its content).
                if (pUnit->IsInlineNoWrap())
                    pUnit->MeasureInlineNoWrap(m_hDC, m_style, ContainerWidth());
                // In the unbounded measuring box a right float has no right
                // edge to go to: it takes its room from the left, as a left
                // one does.
                PlaceFloat(pUnit, pUnit->GetStyle().m_nFloat == 0 || m_bUnbounded);
                return;
            }
            if (pUnit->IsBlockLevel() || pUnit->GetEffectiveDisplay() == 7)
            {
                FlushGroup();
                FinishLine(nUnit, false);
                PlaceBlock(pUnit);
                return;
            }
            if (IsImage(pUnit))
            {
                TakeAlone(nUnit, pUnit, pUnit->m_sizePreferred.cx);
                return;
            }
            if (pUnit->IsInlineNoWrap())
            {
                FlushGroup();
                pUnit->MeasureInlineNoWrap(m_hDC, m_style, ContainerWidth());
                pUnit->m_bUnitStart = true;
                TakeAlone(nUnit, pUnit, pUnit->m_sizePreferred.cx);
                return;
            }
            if (IsInlineBox(pUnit))
            {
                FlushGroup();
                ::SetRectEmpty(&pUnit->m_rcItem);
                pUnit->Layout(m_hDC, m_rcContent, m_pPositionedItem, false);
                pUnit->m_bUnitStart = true;
                TakeAlone(nUnit, pUnit, pUnit->m_rcItem.right - pUnit->m_rcItem.left);
                return;
            }
            return; // nothing the flow places
        }
        if (pUnit->m_nKind == CExtRichContentItem::ITEM_SPACE_RUN && m_bWrap)
        {
            TakeAlone(nUnit, pUnit, pUnit->m_sizePreferred.cx);
            return;
        }
        m_vecGroup.push_back(CExtRichFlowGroupUnit{nUnit, pUnit});
        m_nGroupWidth += pUnit->m_sizePreferred.cx;
    }

    void TakeAlone(size_t nUnit, CExtRichContentItem* pUnit, int nWidth)
    {
        FlushGroup();
        m_vecGroup.push_back(CExtRichFlowGroupUnit{nUnit, pUnit});
        m_nGroupWidth = nWidth;
        FlushGroup();
    }

    void FlushGroup()
    {
        if (m_vecGroup.empty())
            return;
        const bool bFits = !m_bWrap || m_vecLine.empty() || m_nPenX - m_rcContent.left + m_nGroupWidth <= LineWidth();
        if (!bFits)
        {
            FinishLine(m_vecGroup.front().m_nIndex, false);
            CExtRichContentItem* pFirst = m_vecGroup.front().m_pUnit;
            if (m_vecGroup.size() == 1 && pFirst->m_nKind == CExtRichContentItem::ITEM_SPACE_RUN)
            {
                // The blank at which the line wraps takes no room: an empty
                // rectangle at the start of the next line, where the
                // container's content is (an empty one at the document's
                // origin would not move with it).
                pFirst->m_rcItem = RECT{m_nPenX, m_nLineTop, m_nPenX, m_nLineTop};
                m_nLineHeight = pFirst->m_sizePreferred.cy;
                m_nLineAscent = pFirst->GetAscent();
                m_vecGroup.clear();
                m_nGroupWidth = 0;
                return;
            }
        }
        for (const CExtRichFlowGroupUnit& unit : m_vecGroup)
            Place(unit.m_nIndex, unit.m_pUnit);
        m_vecGroup.clear();
        m_nGroupWidth = 0;
    }

    void Place(size_t nUnit, CExtRichContentItem* pUnit)
    {
        if (m_vecLine.empty())
            m_nLineFirst = nUnit;
        const bool bBox = IsInlineBox(pUnit);
        const bool bElement = pUnit->m_nKind == CExtRichContentItem::ITEM_ELEMENT && !IsImage(pUnit);
        LONG nWidth = pUnit->m_sizePreferred.cx, nHeight = pUnit->m_sizePreferred.cy;
        if (bBox)
        {
            nWidth = pUnit->m_rcItem.right - pUnit->m_rcItem.left;
            nHeight = pUnit->m_rcItem.bottom - pUnit->m_rcItem.top;
        }
        if (pUnit->m_nKind == CExtRichContentItem::ITEM_SPACE_RUN && m_bCollapse && m_nPenX == LineStart())
            nWidth = 0;
        if (bElement)
            MoveUnit(pUnit, m_nPenX - pUnit->m_rcItem.left, m_nLineTop - pUnit->m_rcItem.top);
        else
            pUnit->m_rcItem = RECT{m_nPenX, m_nLineTop, m_nPenX + nWidth, m_nLineTop + nHeight};
        const int nShift = pUnit->GetBaselineShift();
        if (nShift != 0)
        {
            MoveUnit(pUnit, 0, nShift);
            m_bLineShifted = true;
        }
        m_nPenX = pUnit->m_rcItem.right;
        m_nLineAscent = std::max(m_nLineAscent, bBox ? static_cast<int>(nHeight) : pUnit->GetAscent());
        m_nLineHeight = std::max(m_nLineHeight, static_cast<int>(nHeight));
        m_nLineLeading = std::max(m_nLineLeading, pUnit->GetExternalLeading());
        m_vecLine.push_back(pUnit);
    }

    // Finishes the current line; answers the pen's top below it (for the
    // last line: its top plus its height and leading, unscaled).
    // (nEnd: the index of the unit after the line's last.)
    int FinishLine(size_t nEnd, bool bLast)
    {
        if (m_vecLine.empty())
        {
            ResetLine();
            return m_nLineTop;
        }
        // The blank that ends a line takes no room, unless blanks are kept
        // as they stand (pre).
        CExtRichContentItem* pTail = m_vecLine.back();
        if (pTail->m_nKind == CExtRichContentItem::ITEM_SPACE_RUN && (m_bCollapse || m_bWrap))
            pTail->m_rcItem.right = pTail->m_rcItem.left;

        // Baselines.
        for (CExtRichContentItem* pUnit : m_vecLine)
        {
            const int nAscent = IsInlineBox(pUnit) ? static_cast<int>(pUnit->m_rcItem.bottom - pUnit->m_rcItem.top)
                                                   : pUnit->GetAscent();
            MoveUnit(pUnit, 0, m_nLineAscent - (m_bNoLeading ? m_nLineLeading : 0) - nAscent);
        }

        // Horizontal alignment.
        // Everything that took room on the line counts, also a box without
        // height (an empty inline block of a percentage width: left out,
        // a centred line was moved by its width once more).
        int nUsed = 0;
        for (CExtRichContentItem* pUnit : m_vecLine)
            nUsed += std::max(0, static_cast<int>(pUnit->m_rcItem.right - pUnit->m_rcItem.left));
        const int nLineWidth = LineWidth();
        // The first line's indent stays before its units: a centred or
        // right-aligned line shares out only what is left after it.
        const int nIndent = LineStart() - m_rcContent.left;
        // A line in the unbounded measuring box keeps to its start: its
        // width is its content's.
        if (nUsed <= nLineWidth && !m_bUnbounded)
        {
            int nShift = 0;
            bool bJustify = false;
            const int nFree = std::max(0, nLineWidth - nIndent - nUsed);
            switch (m_style.m_nTextAlign)
            {
            case 1:
                nShift = nFree / 2;
                break;
            case 2:
                nShift = nFree;
                break;
            case 3:
                bJustify = !bLast;
                break;
            case 4:
                bJustify = true;
                break;
            case 5:
                if (bLast)
                    nShift = nFree;
                else
                    bJustify = true;
                break;
            default:
                break;
            }
            if (nShift != 0)
                for (CExtRichContentItem* pUnit : m_vecLine)
                    MoveUnit(pUnit, nShift, 0);
            if (bJustify)
            {
                const RECT rcLine = {m_rcContent.left, m_nLineTop, m_rcContent.left + nLineWidth,
                                     m_nLineTop + m_nLineHeight};
                m_container.JustifyLine(rcLine, nUsed, LineUnits(), UnitsAt(nEnd), m_bFirstLine, m_style);
            }
        }

        // Images, and runs shifted above the line.
        int nLineHeight = m_nLineHeight;
        const int nAligned = m_container.AlignLineImages(LineUnits(), UnitsAt(nEnd), nLineHeight);
        if (nAligned > 0)
            nLineHeight = nAligned;
        if (m_bLineShifted)
        {
            RECT rcUnion = m_vecLine.front()->m_rcItem;
            for (CExtRichContentItem* pUnit : m_vecLine)
                ::UnionRect(&rcUnion, &rcUnion, &pUnit->m_rcItem);
            // (Units that take no room make no union: an empty one is
            // all zero, the document's origin.)
            if (!IsEmpty(rcUnion) && rcUnion.top < m_nLineTop)
            {
                const int nDown = m_nLineTop - rcUnion.top;
                for (CExtRichContentItem* pUnit : m_vecLine)
                    MoveUnit(pUnit, 0, nDown);
                nLineHeight = std::max(nLineHeight, static_cast<int>(rcUnion.bottom - rcUnion.top));
            }
        }

        // A line that runs into a float goes below it (a float of this
        // flow or one reaching into it from the flow around), and starts
        // where the room left by the floats it passed starts.
        if (!m_vecLeftFloats.empty() || !m_vecRightFloats.empty() || !m_vecIntrusions.empty())
        {
            bool bPast = false;
            for (CExtRichContentItem* pUnit : m_vecLine)
                bPast = bPast || pUnit->m_rcItem.right > m_rcContent.right;
            if (bPast)
            {
                int nBottom = INT_MAX;
                if (!m_vecLeftFloats.empty())
                    nBottom = std::min(nBottom, static_cast<int>(m_vecLeftFloats.front()->m_rcItem.bottom));
                if (!m_vecRightFloats.empty())
                    nBottom = std::min(nBottom, static_cast<int>(m_vecRightFloats.front()->m_rcItem.bottom));
                for (const CExtRichFloatIntrusion& intrusion : m_vecIntrusions)
                    nBottom = std::min(nBottom, static_cast<int>(intrusion.m_nBottom));
                if (nBottom > m_nLineTop && nBottom != INT_MAX)
                {
                    for (CExtRichContentItem* pUnit : m_vecLine)
                        MoveUnit(pUnit, 0, nBottom - m_nLineTop);
                    m_nLineTop = nBottom;
                    const LONG nLeftBefore = m_rcContent.left;
                    ReleaseFloats();
                    if (m_rcContent.left != nLeftBefore)
                        for (CExtRichContentItem* pUnit : m_vecLine)
                            MoveUnit(pUnit, m_rcContent.left - nLeftBefore, 0);
                }
            }
        }

        const int nLeading = m_bNoLeading ? 0 : m_nLineLeading;
        const int nPenTop = m_nLineTop + nLineHeight + nLeading;
        const double dFactor = m_style.m_font.m_dLineHeightFactor;
        if (m_style.m_font.m_nLineHeight >= 0 && dFactor == 1.0)
            m_nLineTop += m_style.m_font.m_nLineHeight;
        else
            m_nLineTop += static_cast<int>((nLineHeight + nLeading) * dFactor);
        m_nLastLeading = m_nLineLeading;
        m_bFirstLine = false;
        ResetLine();
        ReleaseFloats();
        m_nPenX = LineStart();
        return bLast ? nPenTop : m_nLineTop;
    }

    void ResetLine()
    {
        m_vecLine.clear();
        m_nLineFirst = 0;
        m_nLineAscent = m_nLineHeight = m_nLineLeading = 0;
        m_bLineShifted = false;
    }

    // The room the floats reaching in from the flow around take beside the
    // line at the current top (those whose bottom is not below it are
    // dropped): the content box's edges move by what changed.
    void FollowIntrusions()
    {
        if (m_vecIntrusions.empty() && m_nIntrudedLeft == 0 && m_nIntrudedRight == 0)
            return;
        LONG nLeftEdge = m_rcOriginal.left, nRightEdge = m_rcOriginal.right;
        for (auto it = m_vecIntrusions.begin(); it != m_vecIntrusions.end();)
        {
            if (it->m_nBottom <= m_nLineTop)
            {
                it = m_vecIntrusions.erase(it);
                continue;
            }
            if (it->m_bLeft)
                nLeftEdge = std::max(nLeftEdge, it->m_nEdge);
            else
                nRightEdge = std::min(nRightEdge, it->m_nEdge);
            ++it;
        }
        const int nLeft = static_cast<int>(nLeftEdge - m_rcOriginal.left);
        const int nRight = static_cast<int>(m_rcOriginal.right - nRightEdge);
        m_rcContent.left += nLeft - m_nIntrudedLeft;
        m_rcContent.right -= nRight - m_nIntrudedRight;
        m_nIntrudedLeft = nLeft;
        m_nIntrudedRight = nRight;
    }

    // Whether a block laid out in this flow lets the floats beside it reach
    // into its lines: a block or list item of no set width that shows what
    // overflows it, in a bounded box (a table, a box of a set width and a
    // box that clips are laid out beside the floats).
    bool LetsFloatsIn(CExtRichContentItem* pUnit) const
    {
        if (m_bUnbounded || (m_vecLeftFloats.empty() && m_vecRightFloats.empty() && m_vecIntrusions.empty()))
            return false;
        const int nDisplay = pUnit->GetEffectiveDisplay();
        const CExtRichStyleDescription& style = pUnit->GetStyle();
        return (nDisplay == 1 || nDisplay == 5) && style.m_sizeExtent.cx < 0 && style.m_sizeExtentPercent.cx < 0 &&
               style.m_nOverflow == 0 && style.m_nScrollBarH != 2 && style.m_nScrollBarV != 2;
    }

    // Floats whose bottom is not below the line's top give back their room.
    void ReleaseFloats()
    {
        FollowIntrusions();
        for (auto it = m_vecLeftFloats.begin(); it != m_vecLeftFloats.end();)
            if ((*it)->m_rcItem.bottom <= m_nLineTop)
            {
                m_rcContent.left -= (*it)->m_rcItem.right - (*it)->m_rcItem.left;
                it = m_vecLeftFloats.erase(it);
            }
            else
            {
                ++it;
            }
        for (auto it = m_vecRightFloats.begin(); it != m_vecRightFloats.end();)
            if ((*it)->m_rcItem.bottom <= m_nLineTop)
            {
                m_rcContent.right += (*it)->m_rcItem.right - (*it)->m_rcItem.left;
                it = m_vecRightFloats.erase(it);
            }
            else
            {
                ++it;
            }
        if (m_vecLine.empty())
            m_nPenX = LineStart();
    }

    void PlaceBlock(CExtRichContentItem* pUnit)
    {
        ::SetRectEmpty(&pUnit->m_rcItem);
        RECT rcAvailable = {m_rcContent.left, m_nLineTop, m_rcContent.right, m_rcOriginal.bottom};
        // A block that lets the floats in is as wide as the content box,
        // and its lines beside them go around them: below the floats they
        // take the whole width again (laid out beside them, every line of
        // a paragraph stayed as narrow as the room beside a float, also
        // below it).
        const bool bFloatsIn = LetsFloatsIn(pUnit);
        if (bFloatsIn)
        {
            rcAvailable.left = m_rcOriginal.left;
            rcAvailable.right = m_rcOriginal.right;
        }
        if (m_style.m_sizeExtent.cx >= 0)
            rcAvailable.right = rcAvailable.left + m_style.m_sizeExtent.cx;
        if (m_style.m_sizeExtent.cy >= 0)
            rcAvailable.bottom = rcAvailable.top + m_style.m_sizeExtent.cy;
        if (bFloatsIn && m_container.m_pLayout != nullptr)
        {
            CExtRichLayoutScratch& scratch = m_container.m_pLayout->GetLayoutScratch();
            std::vector<CExtRichFloatIntrusion> vecOuter;
            vecOuter.swap(scratch.m_vecIntrusions);
            CExtRichContentItem* const pOuterBlock = scratch.m_pIntrudedBlock;
            scratch.m_vecIntrusions = m_vecIntrusions;
            for (CExtRichContentItem* pFloat : m_vecLeftFloats)
                scratch.m_vecIntrusions.push_back(
                    CExtRichFloatIntrusion{pFloat->m_rcItem.right, pFloat->m_rcItem.bottom, true});
            for (CExtRichContentItem* pFloat : m_vecRightFloats)
                scratch.m_vecIntrusions.push_back(
                    CExtRichFloatIntrusion{pFloat->m_rcItem.left, pFloat->m_rcItem.bottom, false});
            scratch.m_pIntrudedBlock = pUnit;
            // What the block keeps of this layout holds the floats: it is
            // neither taken nor kept for a layout without them.
            pUnit->ForgetKeptLayout();
            pUnit->Layout(m_hDC, rcAvailable, m_pPositionedItem, false);
            pUnit->ForgetKeptLayout();
            scratch.m_vecIntrusions.swap(vecOuter);
            scratch.m_pIntrudedBlock = pOuterBlock;
        }
        else
            pUnit->Layout(m_hDC, rcAvailable, m_pPositionedItem, false);
        m_nLineTop = std::max(m_nLineTop, static_cast<int>(pUnit->m_rcItem.bottom));
        m_nLastLeading = 0; // the lines above it are not the last
        ReleaseFloats();
        m_nPenX = LineStart();
    }

    void PlaceFloat(CExtRichContentItem* pUnit, bool bLeft)
    {
        std::vector<CExtRichContentItem*>& vecSide = bLeft ? m_vecLeftFloats : m_vecRightFloats;
        if (std::find(vecSide.begin(), vecSide.end(), pUnit) != vecSide.end())
            return;
        vecSide.push_back(pUnit);
        LONG nWidth = pUnit->m_sizePreferred.cx;
        const LONG nHeight = pUnit->m_sizePreferred.cy;
        // A percentage width is of the container's content box: the float
        // is laid out in a slot that wide and takes its part of it (in a
        // slot of its measured width it took the percentage of itself).
        // In the unbounded measuring box a percentage counts as none.
        if (!m_bUnbounded && !IsImage(pUnit) && !pUnit->IsInlineNoWrap() &&
            pUnit->GetStyle().m_sizeExtentPercent.cx >= 0)
            nWidth = m_rcOriginal.right - m_rcOriginal.left;
        const RECT rcSlot = bLeft
                                ? RECT{m_rcContent.left, m_nLineTop, m_rcContent.left + nWidth, m_nLineTop + nHeight}
                                : RECT{m_rcContent.right - nWidth, m_nLineTop, m_rcContent.right, m_nLineTop + nHeight};
        if (IsImage(pUnit))
        {
            pUnit->m_rcItem = rcSlot;
        }
        else if (pUnit->IsInlineNoWrap())
        {
            MoveUnit(pUnit, 0, rcSlot.top - pUnit->m_rcItem.top); // its measured box
        }
        else
        {
            ::SetRectEmpty(&pUnit->m_rcItem);
            LayoutInBoxOfOwnHeight(pUnit, m_hDC, rcSlot, m_pPositionedItem);
        }
        // A right float wider than the room left for it starts at the
        // room's left and overflows on the right, as other content does:
        // its right edge at the room's would put its start off the page.
        // What a right float shows past its box (content that overflows
        // a set width, unclipped) stays in the room too: its right edge at
        // the room's (the overflow went past the page's right edge, where
        // nothing of it was seen).
        const LONG nBoxWidth = pUnit->m_rcItem.right - pUnit->m_rcItem.left;
        const LONG nShownRight = bLeft ? LONG_MIN : pUnit->ShownRightEdge();
        const LONG nShownPast = nShownRight == LONG_MIN ? 0 : std::max(0L, nShownRight - pUnit->m_rcItem.right);
        LONG nRight = rcSlot.right - nShownPast;
        if (!bLeft && nBoxWidth + nShownPast > m_rcContent.right - m_rcContent.left)
            nRight = m_rcContent.left + nBoxWidth;
        MoveUnit(pUnit, bLeft ? rcSlot.left - pUnit->m_rcItem.left : nRight - pUnit->m_rcItem.right, 0);
        const LONG nFloatWidth = pUnit->m_rcItem.right - pUnit->m_rcItem.left;
        if (bLeft)
        {
            m_rcContent.left += nFloatWidth;
            // Units already on the line make room for it.
            for (CExtRichContentItem* pPlaced : m_vecLine)
                MoveUnit(pPlaced, nFloatWidth, 0);
            if (!m_vecLine.empty())
                m_nPenX += nFloatWidth;
        }
        else
        {
            m_rcContent.right -= nFloatWidth;
        }
        const std::vector<CExtRichContentItem*>& vecOther = bLeft ? m_vecRightFloats : m_vecLeftFloats;
        const bool bClash = bLeft ? pUnit->m_rcItem.right > m_rcContent.right : pUnit->m_rcItem.left < m_rcContent.left;
        if (bClash && !vecOther.empty() && m_vecLine.empty())
        {
            const int nBottom = vecOther.front()->m_rcItem.bottom;
            MoveUnit(pUnit, 0, nBottom - pUnit->m_rcItem.top);
            m_nLineTop = std::max(m_nLineTop, nBottom);
            ReleaseFloats();
        }
        if (m_vecLine.empty())
            m_nPenX = LineStart();
    }

    CExtRichContentItem& m_container;
    const CExtRichStyleDescription& m_style;
    HDC m_hDC;
    CRect m_rcContent;
    const CRect m_rcOriginal;
    CExtRichContentItem* m_pPositionedItem;
    bool m_bCollapse = true;
    bool m_bWrap = true;
    bool m_bNoLeading = false;
    bool m_bUnbounded = false;
    CExtRichScratchLease<CExtRichFlowLists> m_lease;
    CExtRichFlowLists& m_lists;
    std::vector<CExtRichContentItem*>& m_vecUnits;
    int m_nPenX = 0;
    int m_nLineTop = 0;
    bool m_bFirstLine = true;
    std::vector<CExtRichContentItem*>& m_vecLine;
    size_t m_nLineFirst = 0; // the index of the line's first unit
    int m_nLineAscent = 0;
    int m_nLineHeight = 0;
    int m_nLineLeading = 0;
    bool m_bLineShifted = false;
    int m_nLastLeading = 0;
    std::vector<CExtRichFlowGroupUnit>& m_vecGroup;
    int m_nGroupWidth = 0;
    std::vector<CExtRichContentItem*>& m_vecLeftFloats;
    std::vector<CExtRichContentItem*>& m_vecRightFloats;
    // The floats of the flow around that reach into this one, and the room
    // they take from each side of the content box now.
    std::vector<CExtRichFloatIntrusion> m_vecIntrusions;
    int m_nIntrudedLeft = 0;
    int m_nIntrudedRight = 0;
};

} // namespace

int CExtRichContentItem::FormatInlineContent(HDC hDC, const RECT& rcContent, CExtRichContentItem* pPositionedItem,
                                             int& nLastLeading)
{
    InlineFlow flow(*this, hDC, rcContent, pPositionedItem);
    return flow.Run(nLastLeading);
}

void CExtRichContentItem::CollectFlowItems(CExtRichContentItemList& listUnits, DWORD dwFlags)
{
    if (m_nKind == ITEM_WORD || m_nKind == ITEM_SPACE_RUN)
    {
        listUnits.AddTail(this);
        return;
    }
    if ((dwFlags & 0xFF) != 0 && IsAtomicFlowUnit(this))
    {
        listUnits.AddTail(this);
        return;
    }
    const DWORD dwPassed = dwFlags & ~static_cast<DWORD>(0xFF);
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (pChild->m_nKind > ITEM_ELEMENT)
            continue;
        if (pChild->m_nKind == ITEM_ELEMENT)
        {
            const int nPosition = pChild->GetEffectivePosition();
            const int nDisplay = pChild->GetEffectiveDisplay();
            if (nPosition == 0 || nPosition == 1 || nDisplay == 0 || nDisplay == 16)
                continue;
        }
        pChild->CollectFlowItems(listUnits, dwPassed | (IsAtomicFlowUnit(pChild) ? 1 : 0));
    }
}

void CExtRichContentItem::JustifyLine(const RECT& rcContent, int nUsedWidth, CExtRichContentItem* const* ppFirst,
                                      CExtRichContentItem* const* ppEnd, bool bFirstLine,
                                      const CExtRichStyleDescription& style)
{
    const int nContentWidth = rcContent.right - rcContent.left;
    if (nUsedWidth >= nContentWidth)
        return;
    std::vector<CExtRichContentItem*> vecUnits;
    std::vector<size_t> vecStarts;
    bool bAfterBlank = true;
    for (CExtRichContentItem* const* ppUnit = ppFirst; ppUnit != ppEnd; ++ppUnit)
    {
        CExtRichContentItem* pUnit = *ppUnit;
        if (pUnit->IsBlockLevel())
            break;
        if (IsEmpty(pUnit->m_rcItem) || IsFloated(pUnit))
            continue;
        pUnit->m_bUnitStart = false;
        const bool bCanStart = pUnit->m_nKind == ITEM_WORD || pUnit->IsInlineNoWrap() || IsInlineBox(pUnit);
        if (bAfterBlank && bCanStart)
        {
            pUnit->m_bUnitStart = true;
            vecStarts.push_back(vecUnits.size());
        }
        bAfterBlank = pUnit->m_nKind == ITEM_SPACE_RUN;
        vecUnits.push_back(pUnit);
    }
    const size_t nStarts = vecStarts.size();
    if (nStarts < 2)
        return;
    const int nFree = nContentWidth - (bFirstLine ? style.m_nTextIndent : 0) - nUsedWidth;
    if (nFree < 0)
        return;
    const int nGaps = static_cast<int>(nStarts - 1);
    const int nEach = nFree / nGaps, nExtra = nFree % nGaps;
    int nShift = 0;
    for (size_t k = 0; k < nStarts; ++k)
    {
        const size_t nBegin = vecStarts[k], nStop = k + 1 < nStarts ? vecStarts[k + 1] : vecUnits.size();
        CExtRichContentItem* pLastBlank = nullptr;
        for (size_t i = nBegin; i < nStop; ++i)
        {
            MoveUnit(vecUnits[i], nShift, 0);
            if (vecUnits[i]->m_nKind == ITEM_SPACE_RUN)
                pLastBlank = vecUnits[i];
        }
        if (k + 1 == nStarts)
            break;
        const int nGap = nEach + (static_cast<int>(k) < nExtra ? 1 : 0);
        if (pLastBlank != nullptr)
            pLastBlank->m_rcItem.right = vecUnits[nStop]->m_rcItem.left + nShift + nGap;
        nShift += nGap;
    }
}

int CExtRichContentItem::AlignLineImages(CExtRichContentItem* const* ppFirst, CExtRichContentItem* const* ppEnd,
                                         int nLineHeight)
{
    // The units of the line that take part; collected only when an image
    // is aligned (the first pass finds out).
    const auto forEachUnit = [&](auto&& fnVisit) {
        for (CExtRichContentItem* const* ppUnit = ppFirst; ppUnit != ppEnd; ++ppUnit)
        {
            CExtRichContentItem* pUnit = *ppUnit;
            if (pUnit->IsBlockLevel())
                break;
            if (IsEmpty(pUnit->m_rcItem) || IsFloated(pUnit))
                continue;
            fnVisit(pUnit);
        }
    };
    int nMiddle = 0, nTextBottom = 0, nTextTop = 0, nText = 0;
    bool bAligned = false;
    forEachUnit([&](CExtRichContentItem* pUnit) {
        const int nHeight = pUnit->m_rcItem.bottom - pUnit->m_rcItem.top;
        if (pUnit->m_nKind == ITEM_WORD)
            nText = std::max(nText, nHeight);
        if (!IsImage(pUnit))
            return;
        switch (pUnit->GetStyle().m_nVerticalAlign)
        {
        case 0:
            bAligned = true;
            break;
        case 1:
            bAligned = true;
            nTextTop = std::max(nTextTop, nHeight);
            break;
        case 2:
            bAligned = true;
            nMiddle = std::max(nMiddle, nHeight);
            break;
        case 4:
            nTextBottom = std::max(nTextBottom, nHeight);
            break;
        default:
            break;
        }
    });
    if (!bAligned)
        return 0;
    std::vector<CExtRichContentItem*> vecUnits;
    forEachUnit([&](CExtRichContentItem* pUnit) { vecUnits.push_back(pUnit); });
    const int nHalf = (nMiddle - nText) / 2;
    const int nUp = std::max(nTextTop - nText, nHalf);
    const int nNeeded = nText + std::max(nTextBottom - nText, nHalf) + nUp;
    int nResult = 0;
    if (nLineHeight < nNeeded)
    {
        nResult = nNeeded;
        for (CExtRichContentItem* pUnit : vecUnits)
            MoveUnit(pUnit, 0, nNeeded - nLineHeight);
    }
    for (CExtRichContentItem* pUnit : vecUnits)
    {
        if (!IsImage(pUnit))
            continue;
        const int nHeight = pUnit->m_rcItem.bottom - pUnit->m_rcItem.top;
        const int nAlign = pUnit->GetStyle().m_nVerticalAlign;
        if (nAlign == 1)
            MoveUnit(pUnit, 0, nHeight - nText);
        else if (nAlign == 2)
            MoveUnit(pUnit, 0, (nHeight - nText) / 2);
    }
    if (nUp > 0)
        for (CExtRichContentItem* pUnit : vecUnits)
        {
            const int nAlign = IsImage(pUnit) ? pUnit->GetStyle().m_nVerticalAlign : -1;
            if (nAlign != 0 && nAlign != 3)
                MoveUnit(pUnit, 0, -nUp);
        }
    const int nFull = std::max(nNeeded, nLineHeight);
    for (CExtRichContentItem* pUnit : vecUnits)
        if (IsImage(pUnit) && pUnit->GetStyle().m_nVerticalAlign == 0)
            MoveUnit(pUnit, 0, -(nFull - (pUnit->m_rcItem.bottom - pUnit->m_rcItem.top)));
    return nResult;
}

void CExtRichContentItem::MeasureInlineNoWrap(HDC hDC, const CExtRichStyleDescription& styleContainer,
                                              int nContainerWidth)
{
    // The item is measured as a block of its own rules in the container's
    // style, laid out in an unbounded box; its style, rule and the layout
    // options are given back after. Measured again with the same sizes
    // within a layout of the document (in a later pass of a parent: each
    // level of nested no-wrap items would double the work) it takes the
    // box's kept result. The box is unbounded: what stretches to it inside
    // takes its content's own width (the item's size is its content's).
    // A percentage width of the item is of its container's content box:
    // the box is that wide, and a box of its own width (its right floats
    // and centred or right-aligned lines placed in it); elsewhere it counts
    // as none.
    const int nPercent = GetStyle().m_sizeExtentPercent.cx;
    const int nOwnWidth =
        nContainerWidth >= 0 && nPercent >= 0 ? std::max(0, ::MulDiv(nContainerWidth, nPercent, 100)) : -1;
    const RECT rcMeasure = {0, 0, nOwnWidth >= 0 ? nOwnWidth : RICH_UNBOUNDED_EXTENT, RICH_UNBOUNDED_EXTENT};
    m_bMeasuringNoWrap = true;
    // The box is not the parent's: nothing of the parent's box is used.
    CExtRichContentLayout* pLayout = m_pLayout;
    const CExtRichLayoutUses usesOuter = pLayout != nullptr ? pLayout->m_layoutUses : CExtRichLayoutUses();
    const SIZE sizePreferredIn = m_sizePreferred, sizeMinIn = m_sizeMin;
    const bool bWasUnbounded = pLayout != nullptr && pLayout->m_bUnboundedBox;
    if (pLayout != nullptr)
    {
        pLayout->m_layoutUses = CExtRichLayoutUses();
        pLayout->m_bUnboundedBox = true;
    }
    if (!TakeKeptLayout(rcMeasure, nullptr))
    {
        // The box's own style and rule stand in for the item's while it is
        // laid out (the pointers swapped, so that nothing is copied on the
        // way down nested no-wrap items, and put back whatever happens).
        CExtRichScratchLease<CExtRichNoWrapBoxStyle> lease(
            pLayout != nullptr ? &pLayout->GetLayoutScratch().m_noWrapStyles : nullptr);
        CExtRichNoWrapBoxStyle& box = lease.Get();
        class StyleSwap
        {
        public:
            StyleSwap(CExtRichContentItem& item, CExtRichNoWrapBoxStyle& box)
                : m_item(item), m_pStyle(item.m_pStyle), m_pRule(item.m_pRule), m_bRuleValid(item.m_bRuleValid)
            {
                item.m_pStyle = &box.m_style;
                item.m_pRule = &box.m_rule;
            }
            ~StyleSwap()
            {
                m_item.m_pStyle = m_pStyle;
                m_item.m_pRule = m_pRule;
                m_item.m_bRuleValid = m_bRuleValid;
                m_item.m_bStyleValid = true;
                m_item.ResetClassification();
            }
            StyleSwap(const StyleSwap&) = delete;
            StyleSwap& operator=(const StyleSwap&) = delete;

        private:
            CExtRichContentItem& m_item;
            CExtRichStyleDescription* m_pStyle;
            CExtRichStyleRule* m_pRule;
            bool m_bRuleValid;
        };
        const BYTE nOptions = pLayout != nullptr ? pLayout->m_nLayoutOptions : 0;
        StyleSwap swap(*this, box);
        m_bRuleValid = false;
        box.m_styleParent.Assign(styleContainer);
        box.m_styleParent.m_nTextAlign = 0;
        CExtRichStyleDescription& styleBox = ComputeStyle(hDC, &box.m_styleParent, true, false);
        styleBox.m_nDisplay = 1; // block
        if (nOwnWidth >= 0)
        {
            styleBox.m_sizeExtent.cx = nOwnWidth;
            styleBox.m_sizeExtentPercent.cx = -1;
        }
        ResetClassification();
        if (pLayout != nullptr)
            pLayout->m_nLayoutOptions = static_cast<BYTE>(nOptions & ~CExtRichContentLayout::LAYOUT_TRIM_LAST_LEADING);
        ::SetRectEmpty(&m_rcItem);
        Layout(hDC, rcMeasure, nullptr, false);
        if (pLayout != nullptr)
            pLayout->m_nLayoutOptions = nOptions;
    }
    m_bMeasuringNoWrap = false;
    if (pLayout != nullptr)
        pLayout->m_bUnboundedBox = bWasUnbounded;
    m_sizePreferred.cx = m_sizeMin.cx = m_rcItem.right - m_rcItem.left;
    m_sizePreferred.cy = m_sizeMin.cy = m_rcItem.bottom - m_rcItem.top;
    if (pLayout != nullptr)
    {
        // A measure that changed the item's sizes can give another result
        // the next time: what holds it is not kept.
        const bool bUnsettled = pLayout->m_layoutUses.m_bUnsettled || m_sizePreferred.cx != sizePreferredIn.cx ||
                                m_sizePreferred.cy != sizePreferredIn.cy || m_sizeMin.cx != sizeMinIn.cx ||
                                m_sizeMin.cy != sizeMinIn.cy;
        pLayout->m_layoutUses = usesOuter;
        pLayout->m_layoutUses.m_bUnsettled = pLayout->m_layoutUses.m_bUnsettled || bUnsettled;
    }
}
