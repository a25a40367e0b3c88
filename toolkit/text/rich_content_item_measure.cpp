// Measuring: the preferred and minimum extents of every item, bottom-up,
// with the white-space processing of blank runs and the splitting of
// preformatted text at its line feeds.
#include "toolkit/text/rich_content_item.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/text/rich_content_helpers.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_item_box.h"

#include <algorithm>
#include <mbstring.h>
#include <memory>

namespace {

bool CollapsesBlanks(int nWhiteSpace)
{
    return nWhiteSpace == 0 || nWhiteSpace == 1 || nWhiteSpace == 3;
}

// The white-space processing of a blank run's text.
CString ProcessBlanks(const CString& strText, int nWhiteSpace, const CString& strTabReplacement)
{
    CString str(strText);
    if (CollapsesBlanks(nWhiteSpace))
    {
        str.Remove('\r');
        str.Replace('\t', ' ');
        if (nWhiteSpace != 3)
            str.Replace('\n', ' ');
        while (str.Replace("  ", " ") > 0)
        {}
    }
    else
    {
        str.Replace("\t", strTabReplacement);
    }
    return str;
}

// A new item made by measuring, after pAfter in the parent's children and at
// the end of the document's item list.
CExtRichContentItem* InsertSyntheticAfter(CExtRichContentItem* pAfter, int nKind)
{
    CExtRichContentItem* pParent = pAfter->m_pParent;
    std::unique_ptr<CExtRichContentItem> pItem(
        new CExtRichContentItem(pAfter->m_pLayout, nKind, pParent, pAfter, pAfter->m_pNext));
    pItem->m_bTextProcessed = true;
    pItem->m_bSynthetic = true;
    if (pParent != nullptr)
    {
        POSITION pos = pParent->m_listChildren.Find(pAfter);
        if (pos != nullptr)
            pParent->m_listChildren.InsertAfter(pos, pItem.get());
        else
            pParent->m_listChildren.AddTail(pItem.get());
    }
    if (pAfter->m_pLayout != nullptr)
        pAfter->m_pLayout->m_listItems.AddTail(pItem.get());
    return pItem.release();
}

// The horizontal insets of a box: cell padding, margins (unless it is
// positioned absolutely or fixed), border widths and paddings.
LONG HorizontalInsets(CExtRichContentItem* pItem)
{
    const CExtRichStyleDescription& style = pItem->GetStyle();
    LONG nInsets = style.m_rcCellPadding.left + style.m_rcCellPadding.right + style.m_rcBorderWidth.left +
                   style.m_rcBorderWidth.right + style.m_rcPadding.left + style.m_rcPadding.right;
    if (!IsPositionedAbsolutely(pItem))
        nInsets += style.m_rcMargin.left + style.m_rcMargin.right;
    return nInsets;
}

// The width a measured child asks of its container's minimum width: an
// inline element or a text its own minimum; a table its minimum (what its
// columns cannot shrink below) with its insets, not its preferred width
// (its text on one line); another block its preferred width, and never
// less than its content's minimum with its insets (an unbreakable word of
// a paragraph, a table at any depth inside it); a table part (a cell, a
// row) or any other box its preferred width. A table's minimum width is
// then the widest thing that cannot break inside it, at any depth.
LONG MinimumWidthAsked(CExtRichContentItem* pChild)
{
    if (pChild->m_nKind != CExtRichContentItem::ITEM_ELEMENT)
        return pChild->m_sizePreferred.cx;
    if (pChild->IsInlineElement())
        return pChild->m_sizeMin.cx;
    const int nDisplay = pChild->GetEffectiveDisplay();
    if (nDisplay == 7 || nDisplay == 4)
        return pChild->m_sizeMin.cx + HorizontalInsets(pChild);
    if (nDisplay == 1 || nDisplay == 5)
        return std::max(pChild->m_sizePreferred.cx, pChild->m_sizeMin.cx + HorizontalInsets(pChild));
    return pChild->m_sizePreferred.cx;
}

// The widest run of words with no blank between them in the inline
// content of a box, through the inline elements it holds ("<i>ctxt</i>:"
// breaks nowhere): the line cannot break inside it. A blank, a line break,
// a block or a box of its own (an image, an inline block, a no-wrap item)
// ends a run. Each box walks the inline elements below it up to the next
// box, so every item is walked once.
void WidestGluedRun(CExtRichContentItem* pItem, LONG& nRun, LONG& nWidest)
{
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = pItem->m_listChildren.GetNext(pos);
        if (pChild->m_nKind == CExtRichContentItem::ITEM_WORD)
        {
            nRun += pChild->m_sizePreferred.cx;
            nWidest = std::max(nWidest, nRun);
            continue;
        }
        if (pChild->m_nKind != CExtRichContentItem::ITEM_ELEMENT)
        {
            if (pChild->m_nKind == CExtRichContentItem::ITEM_SPACE_RUN)
                nRun = 0;
            continue;
        }
        if (!pChild->IsDisplayed() || IsPositionedAbsolutely(pChild))
            continue;
        const int nFloat = pChild->GetStyle().m_nFloat;
        if (nFloat == 0 || nFloat == 1)
            continue;
        if (pChild->IsInlineElement() && !pChild->IsInlineNoWrap() && !pChild->HasTagName("img") &&
            !pChild->HasTagName("br"))
            WidestGluedRun(pChild, nRun, nWidest);
        else
            nRun = 0;
    }
}

} // namespace

void CExtRichContentItem::Measure(HDC hDC, const RECT& rcAvailable)
{
    if (!IsDisplayed())
        return;
    if ((m_nKind == ITEM_WORD || m_nKind == ITEM_SPACE_RUN) && !m_bTextProcessed && m_strDisplayText.IsEmpty() &&
        !m_strText.IsEmpty())
        m_strDisplayText = m_strText;
    m_sizePreferred.cx = m_sizePreferred.cy = 0;
    m_sizeMin.cx = m_sizeMin.cy = 0;
    m_layoutMemo.m_nGeneration = 0;
    m_bNoWrapMetricsKnown = false;

    // Children first. A child may add items after itself (preformatted text
    // split at its line feeds): they are measured in turn.
    int nFloatsWidth = 0;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        const POSITION posChild = pos;
        CExtRichContentItem* pChild = m_listChildren.GetAt(posChild);
        pChild->Measure(hDC, rcAvailable);
        pos = posChild;
        m_listChildren.GetNext(pos);
        if (!pChild->IsDisplayed())
            continue;
        if (pChild->IsElement())
        {
            const CExtRichStyleDescription& styleChild = pChild->GetStyle();
            if (styleChild.m_nFloat == 0 || styleChild.m_nFloat == 1)
            {
                nFloatsWidth = std::max(nFloatsWidth, static_cast<int>(pChild->m_sizePreferred.cx));
                // What cannot break in a float cannot break beside it either.
                m_sizeMin.cx = std::max(m_sizeMin.cx, MinimumWidthAsked(pChild));
                continue;
            }
            if (pChild->GetEffectiveDisplay() == 16)
                continue;
        }
        const SIZE& sizeChild = pChild->IsInlineElement() ? pChild->m_sizeMin : pChild->m_sizePreferred;
        m_sizeMin.cx = std::max(m_sizeMin.cx, MinimumWidthAsked(pChild));
        m_sizeMin.cy = std::max(m_sizeMin.cy, sizeChild.cy);
    }

    CExtRichStyleDescription& style = GetStyle();
    if (IsElement() && !IsInlineElement())
    {
        LONG nRun = 0, nWidest = 0;
        WidestGluedRun(this, nRun, nWidest);
        m_sizeMin.cx = std::max(m_sizeMin.cx, nWidest);
    }
    if (IsElement() && (style.m_nWhiteSpace == 1 || style.m_nWhiteSpace == 2))
    {
        // Text that does not wrap: each of its lines is as unbreakable as a
        // word (a line ends at a line break or a block).
        LONG nLine = 0;
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
            if (pChild->m_nKind > ITEM_ELEMENT || !pChild->IsDisplayed() || IsPositionedAbsolutely(pChild))
                continue;
            if (pChild->m_nKind == ITEM_ELEMENT)
            {
                const int nFloat = pChild->GetStyle().m_nFloat;
                if (nFloat == 0 || nFloat == 1)
                    continue;
                if (pChild->IsBlockLevel() || pChild->HasTagName("br") || pChild->GetEffectiveDisplay() == 7)
                {
                    nLine = 0;
                    continue;
                }
            }
            nLine += MinimumWidthAsked(pChild);
            m_sizeMin.cx = std::max(m_sizeMin.cx, nLine);
        }
    }
    const int nAngle = m_pLayout != nullptr ? m_pLayout->m_nRotationAngle : 0;
    switch (m_nKind)
    {
    case ITEM_SPACE_RUN:
        MeasureSpaceRun(hDC, style, nAngle);
        break;
    case ITEM_WORD:
        MeasureWord(hDC, style, nAngle);
        break;
    default:
        break;
    }

    const bool bElement = m_nKind == ITEM_ELEMENT;
    const bool bImage = bElement && HasTagName("img");
    const int nDisplay = GetEffectiveDisplay();
    const bool bAbsolute = IsPositionedAbsolutely(this);
    if (bImage)
    {
        if (CExtBitmap* pImage = GetImage())
        {
            const CSize sizeImage = pImage->GetSize();
            m_sizePreferred.cx = m_sizeMin.cx = sizeImage.cx;
            m_sizePreferred.cy = m_sizeMin.cy = sizeImage.cy;
            m_nAscent = sizeImage.cy;
        }
    }
    else if (bElement && nDisplay == 3)
    {
        // Inline block: its static flow content side by side.
        LONG cx = 0, cy = 0;
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
            if (!pChild->IsDisplayed() || pChild->GetEffectivePosition() != 3)
                continue;
            const int nChildDisplay = pChild->GetEffectiveDisplay();
            if (pChild->m_nKind == ITEM_WORD || pChild->m_nKind == ITEM_SPACE_RUN || pChild->IsBlockLevel() ||
                (pChild->m_nKind == ITEM_ELEMENT && (nChildDisplay == 3 || nChildDisplay == 4)))
            {
                cx += pChild->m_sizePreferred.cx;
                cy = std::max(cy, pChild->m_sizePreferred.cy);
            }
        }
        LONG nLimit = (rcAvailable.right - rcAvailable.left) - style.m_rcBorderWidth.left -
                      style.m_rcBorderWidth.right - style.m_rcPadding.left - style.m_rcPadding.right;
        if (!bAbsolute)
            nLimit -= style.m_rcMargin.left + style.m_rcMargin.right;
        m_sizePreferred.cx = std::min(cx, nLimit);
        m_sizePreferred.cy = cy;
    }
    else if (bElement && (nDisplay == 7 || nDisplay == 4))
    {
        // The walk above measured every cell with this box.
        MeasureTable(hDC, rcAvailable, true);
    }

    if (m_nFixedWidth >= 0)
    {
        m_sizeMin.cx = std::max(m_sizeMin.cx, static_cast<LONG>(m_nFixedWidth));
        m_sizePreferred.cx = std::max(m_sizePreferred.cx, static_cast<LONG>(m_nFixedWidth));
    }
    if (m_nFixedHeight >= 0)
    {
        m_sizeMin.cy = std::max(m_sizeMin.cy, static_cast<LONG>(m_nFixedHeight));
        m_sizePreferred.cy = std::max(m_sizePreferred.cy, static_cast<LONG>(m_nFixedHeight));
    }

    if (!IsElement())
        return;
    const LONG nWidth = style.m_sizeExtent.cx, nHeight = style.m_sizeExtent.cy;
    if (nWidth >= 0)
    {
        m_sizePreferred.cx = nWidth;
        if (bImage)
            m_sizeMin.cx = nWidth;
    }
    if (nHeight >= 0)
    {
        if (nDisplay == 7 || nDisplay == 4)
        {
            m_sizePreferred.cy = std::max(m_sizePreferred.cy, nHeight);
            m_sizeMin.cy = std::max(m_sizeMin.cy, nHeight);
        }
        else
        {
            m_sizePreferred.cy = m_sizeMin.cy = nHeight;
            if (bImage)
                m_nAscent = nHeight;
        }
    }
    m_sizePreferred.cx = std::max(m_sizePreferred.cx, static_cast<LONG>(nFloatsWidth));
    m_sizePreferred.cx += style.m_rcCellPadding.left + style.m_rcCellPadding.right + style.m_rcBorderWidth.left +
                          style.m_rcBorderWidth.right + style.m_rcPadding.left + style.m_rcPadding.right;
    m_sizePreferred.cy += style.m_rcCellPadding.top + style.m_rcCellPadding.bottom + style.m_rcBorderWidth.top +
                          style.m_rcBorderWidth.bottom + style.m_rcPadding.top + style.m_rcPadding.bottom;
    if (!bAbsolute)
    {
        m_sizePreferred.cx += style.m_rcMargin.left + style.m_rcMargin.right;
        m_sizePreferred.cy += style.m_rcMargin.top + style.m_rcMargin.bottom;
    }
    if (nAngle == 0)
    {
        if (style.m_nScrollBarH == 2)
            m_sizePreferred.cy += GetHorizontalScrollBarHeight();
        if (style.m_nScrollBarV == 2)
            m_sizePreferred.cx += GetVerticalScrollBarWidth();
    }
    if (bElement)
    {
        if (style.m_nMaxHeight >= 0)
            m_sizePreferred.cy = std::min(m_sizePreferred.cy, static_cast<LONG>(style.m_nMaxHeight));
        if (style.m_nMaxWidth >= 0)
            m_sizePreferred.cx = std::min(m_sizePreferred.cx, static_cast<LONG>(style.m_nMaxWidth));
        if (style.m_nMinHeight >= 0)
            m_sizePreferred.cy = std::max(m_sizePreferred.cy, static_cast<LONG>(style.m_nMinHeight));
        if (style.m_nMinWidth >= 0)
            m_sizePreferred.cx = std::max(m_sizePreferred.cx, static_cast<LONG>(style.m_nMinWidth));
    }
    if (style.m_nListMarkerWidth != 0)
        m_sizePreferred.cx = std::max(m_sizePreferred.cx, static_cast<LONG>(style.m_nListMarkerWidth));
    if (nWidth >= 0)
    {
        m_sizeMin.cx = std::max(m_sizeMin.cx, nWidth);
        m_sizePreferred.cx = std::max(m_sizePreferred.cx, nWidth);
    }
    if (nHeight >= 0)
    {
        m_sizeMin.cy = std::max(m_sizeMin.cy, nHeight);
        m_sizePreferred.cy = std::max(m_sizePreferred.cy, nHeight);
    }
}

void CExtRichContentItem::MeasureSpaceRun(HDC hDC, const CExtRichStyleDescription& style, int nAngle)
{
    const int nWhiteSpace = style.m_nWhiteSpace;
    if (!m_bTextProcessed)
    {
        m_bTextProcessed = true;
        m_strDisplayText = ProcessBlanks(m_strDisplayText, nWhiteSpace,
                                         m_pLayout != nullptr ? m_pLayout->m_strTabReplacement : CString("    "));
        if (PreservesLineBreaks(style))
            SplitAtLineFeeds(hDC);
    }
    if (m_strDisplayText.IsEmpty())
    {
        m_sizePreferred.cx = m_sizePreferred.cy = m_sizeMin.cx = m_sizeMin.cy = 0;
        m_nAscent = m_nExternalLeading = 0;
        if (m_nKind == ITEM_WORD)
            MeasureWord(hDC, style, nAngle);
        return;
    }
    RichContentDcStyle dcStyle(hDC, style, nAngle, m_bUnderline);
    SIZE sizeBlank = {0, 0};
    if (m_pLayout != nullptr)
        m_pLayout->MeasureTextRunCached(sizeBlank, hDC, dcStyle.GetLogFont(), " ", 1);
    LONG nWidth = sizeBlank.cx;
    if (!CollapsesBlanks(nWhiteSpace))
    {
        SIZE sizeText = {0, 0};
        if (m_pLayout != nullptr)
            m_pLayout->MeasureTextRunCached(sizeText, hDC, dcStyle.GetLogFont(), m_strDisplayText,
                                            m_strDisplayText.GetLength());
        nWidth = sizeText.cx;
    }
    else if (style.m_nWordSpacing != RICH_STYLE_NOT_SET)
    {
        nWidth = style.m_nWordSpacing;
    }
    const LONG nHeight = sizeBlank.cy > 0 ? sizeBlank.cy : dcStyle.m_tm.tmHeight;
    m_sizePreferred.cx = m_sizeMin.cx = nWidth;
    m_sizePreferred.cy = m_sizeMin.cy = nHeight;
    m_nAscent = dcStyle.m_tm.tmAscent;
    m_nExternalLeading = dcStyle.m_tm.tmExternalLeading;
}

void CExtRichContentItem::SplitAtLineFeeds(HDC hDC)
{
    CString strText = m_strDisplayText;
    // In a "pre" element the parser has made the line break of the line
    // feed this run starts with, right before the run: that line feed is
    // a break already.
    if (!strText.IsEmpty() && strText[0] == '\n' && m_pPrev != nullptr && m_pPrev->m_bSynthetic &&
        m_pPrev->m_nKind == ITEM_ELEMENT && m_pPrev->m_strText == "br")
    {
        strText.Delete(0);
        m_strText = m_strDisplayText = strText;
    }
    const int nFirstFeed = strText.Find('\n');
    if (nFirstFeed < 0)
        return;
    m_strText = m_strDisplayText = strText.Left(nFirstFeed);
    // An empty line keeps its height through an empty word.
    if (nFirstFeed == 0)
        m_nKind = ITEM_WORD;
    CExtRichStyleDescription& styleRun = GetStyle();
    CExtRichContentItem* pLast = this;
    int nStart = nFirstFeed;
    while (nStart >= 0)
    {
        CExtRichContentItem* pBreak = InsertSyntheticAfter(pLast, ITEM_ELEMENT);
        pBreak->m_strText = "br";
        pBreak->m_bEmptyElement = true;
        CExtRichStyleDescription& styleBreak = pBreak->ComputeStyle(hDC, &styleRun, true, false);
        styleBreak.m_strContentBefore.Empty();
        styleBreak.m_strContentAfter.Empty();
        pLast = pBreak;
        const int nNext = strText.Find('\n', nStart + 1);
        const CString strPiece = nNext < 0 ? strText.Mid(nStart + 1) : strText.Mid(nStart + 1, nNext - nStart - 1);
        if (!strPiece.IsEmpty() || nNext >= 0)
        {
            // A piece, or the empty line between two line feeds (an empty
            // word, which keeps the line's height).
            CExtRichContentItem* pRun = InsertSyntheticAfter(pLast, strPiece.IsEmpty() ? ITEM_WORD : ITEM_SPACE_RUN);
            pRun->m_strText = pRun->m_strDisplayText = strPiece;
            pLast = pRun;
        }
        nStart = nNext;
    }
}

void CExtRichContentItem::MeasureWord(HDC hDC, const CExtRichStyleDescription& style, int nAngle)
{
    RichContentDcStyle dcStyle(hDC, style, nAngle, m_bUnderline);
    SIZE size = {0, 0};
    if (m_pLayout != nullptr)
        m_pLayout->MeasureTextRunCached(size, hDC, dcStyle.GetLogFont(), m_strDisplayText,
                                        m_strDisplayText.GetLength());
    LONG nWidth = size.cx;
    if (style.m_nLetterSpacing != RICH_STYLE_NOT_SET)
    {
        int nCharacters =
            static_cast<int>(_mbslen(reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(m_strDisplayText))));
        if (m_pNext != nullptr && m_pNext->m_nKind == ITEM_SPACE_RUN && nCharacters > 0)
            --nCharacters;
        nWidth += style.m_nLetterSpacing * nCharacters;
    }
    const LONG nHeight = size.cy > 0 ? size.cy : dcStyle.m_tm.tmHeight;
    m_sizePreferred.cx = m_sizeMin.cx = nWidth;
    m_sizePreferred.cy = m_sizeMin.cy = nHeight;
    m_nAscent = dcStyle.m_tm.tmAscent;
    m_nExternalLeading = dcStyle.m_tm.tmExternalLeading;
}
