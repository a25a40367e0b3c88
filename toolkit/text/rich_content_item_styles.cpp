// The item's style: the cascade that collects its declared rule (style
// sheets by tag name, then its attributes in order, then its style
// declarations), the style-resolution pass before each layout (generated
// content, list numbers and markers, docked and positioned items), a style
// text applied at run time, and the turning of rectangles for a rotated
// document.
#include "toolkit/text/rich_content_item.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/text/rich_content_helpers.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_css_properties.h"
#include "toolkit/text/rich_html_attributes.h"
#include "toolkit/text/rich_style_rule.h"

#include <cstdlib>
#include <memory>

namespace {

// Takes an item a style pass made (the first or the last of its parent's
// children) out of the children and the document, and deletes it. Each pass
// removes the generated items of the last one: the item's own node in the
// document's list makes every removal cost the same, whatever the number of
// items.
void DestroyChild(CExtRichContentItem* pParent, CExtRichContentItem* pChild)
{
    // The two ends are tried first because they need no search; Find walks the list only for a
    // child in between.
    CExtRichContentItemList& listChildren = pParent->m_listChildren;
    if (!listChildren.IsEmpty() && listChildren.GetHead() == pChild)
        listChildren.RemoveHead();
    else if (!listChildren.IsEmpty() && listChildren.GetTail() == pChild)
        listChildren.RemoveTail();
    else if (POSITION pos = listChildren.Find(pChild))
        listChildren.RemoveAt(pos);
    // The siblings are joined to each other before the delete, or they would keep pointers to a
    // freed item.
    if (pChild->m_pPrev != nullptr)
        pChild->m_pPrev->m_pNext = pChild->m_pNext;
    if (pChild->m_pNext != nullptr)
        pChild->m_pNext->m_pPrev = pChild->m_pPrev;
    if (CExtRichContentLayout* pLayout = pChild->m_pLayout)
    {
        // The stored position is used only when it leads back to this child; otherwise the list is
        // searched.
        POSITION pos = pChild->m_posInDocument;
        if (pos == nullptr || pLayout->m_listItems.GetAt(pos) != pChild)
            pos = pLayout->m_listItems.Find(pChild);
        if (pos != nullptr)
            pLayout->m_listItems.RemoveAt(pos);
    }
    delete pChild;
}

// A new item of the parent's document as the parent's first (bFirst) or
// last child; it enters the document's item list.
CExtRichContentItem* InsertChild(CExtRichContentItem* pParent, int nKind, bool bFirst)
{
    // The old first or last child becomes the new item's next or previous neighbour; in an empty
    // parent it has neither.
    CExtRichContentItem* pNeighbour = nullptr;
    if (!pParent->m_listChildren.IsEmpty())
        pNeighbour = bFirst ? pParent->m_listChildren.GetHead() : pParent->m_listChildren.GetTail();
    std::unique_ptr<CExtRichContentItem> pItem(new CExtRichContentItem(
        pParent->m_pLayout, nKind, pParent, bFirst ? nullptr : pNeighbour, bFirst ? pNeighbour : nullptr));
    // The position is kept so that DestroyChild can remove the item without a search. The item
    // goes to the tail even when it is a first child, so the document's list does not follow the
    // order of the tree.
    if (pParent->m_pLayout != nullptr)
        pItem->m_posInDocument = pParent->m_pLayout->m_listItems.AddTail(pItem.get());
    if (bFirst)
        pParent->m_listChildren.AddHead(pItem.get());
    else
        pParent->m_listChildren.AddTail(pItem.get());
    // The lists hold plain pointers, so from here on the item lives until DestroyChild or another
    // owner deletes it.
    return pItem.release();
}

// Pixels at 96 dpi in the screen's horizontal resolution.
int ScaledX(int nPixels)
{
    // MulDiv rounds to the nearest whole number: 10 pixels at 120 dpi are 12.5 and give 13.
    return ::MulDiv(nPixels, CExtRichContentLayout::GetScreenDpi(true), 96);
}

bool IsNumberedListType(int nType)
{
    // The types whose marker is a text made by FormatListNumber, so that its width has to be
    // measured; types 1 to 3 have fixed marker sizes.
    return nType >= 4 && nType <= 11;
}

} // namespace

// ---- the cascade ------------------------------------------------------------------------

void CExtRichContentItem::CollectDeclaredStyle(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle)
{
    // The order of the two calls is the order of the cascade: handlers for style declarations work
    // on a rule that style sheets and attributes have already filled.
    ApplyAttributes(rule, parentStyle);
    ApplyStyleAttribute(rule, parentStyle);
}

// Passes the rule through the attached style sheets in list order, then through a handler for each
// attribute in the order of the tag. Attributes without a handler are skipped.
void CExtRichContentItem::ApplyAttributes(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle)
{
    // A style rule item takes nothing from the sheets. ApplyInlineStyle relies on this: its
    // temporary item must yield only what the given text declares.
    if (m_pLayout != nullptr && m_nKind != ITEM_STYLE_RULE)
        for (POSITION pos = m_pLayout->m_listAttachedStyleSheets.GetHeadPosition(); pos != nullptr;)
            m_pLayout->m_listAttachedStyleSheets.GetNext(pos)->ApplyStyleRules(this, nullptr, rule, parentStyle);
    for (POSITION pos = m_listAttributes.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pAttribute = m_listAttributes.GetNext(pos);
        CString strName = pAttribute->m_strText;
        strName.MakeLower();
        if (RichStyleHandler pfnHandler = FindHtmlAttributeHandler(strName))
            pfnHandler(*this, *pAttribute, rule, parentStyle);
    }
}

// Works on what ParseStyleAttribute built: the attribute's list holds the declarations, and each
// of these carries its value tokens in its own list. The handler gets the declaration, not the
// text.
void CExtRichContentItem::ApplyStyleAttribute(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle)
{
    for (POSITION pos = m_listAttributes.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pAttribute = m_listAttributes.GetNext(pos);
        if (pAttribute->m_nKind != ITEM_STYLE_ATTRIBUTE)
            continue;
        for (POSITION posDeclaration = pAttribute->m_listAttributes.GetHeadPosition(); posDeclaration != nullptr;)
        {
            CExtRichContentItem* pDeclaration = pAttribute->m_listAttributes.GetNext(posDeclaration);
            CString strName = pDeclaration->m_strText;
            strName.MakeLower();
            if (RichStyleHandler pfnHandler = FindCssPropertyHandler(strName))
                pfnHandler(*this, *pDeclaration, rule, parentStyle);
        }
    }
}

// Wraps the text as the style attribute of a temporary rule item, so that it takes the same parser
// and handlers as a style in a document. The result is laid over the style the item has now.
void CExtRichContentItem::ApplyInlineStyle(LPCTSTR pszStyleText)
{
    CString strStyle(pszStyleText != nullptr ? pszStyleText : "");
    // A double quote in the text would otherwise end the style="..." put around it below;
    // ReadQuotedPart takes the backslash away again.
    strStyle.Replace("\"", "\\\"");
    CExtRichContentItem ruleItem(m_pLayout, ITEM_STYLE_RULE);
    // The name only has to be free of white space, as ParseTagText ends the name at the first
    // blank. A null or empty text gives style="" and so no declarations.
    ruleItem.m_strText = "$$TempClassName$$ style=\"" + strStyle + "\"";
    ruleItem.ParseTagText();
    CExtRichStyleDescription& style = GetStyle();
    // A copy, because style is the item's own object and is overwritten below. It also serves as
    // the parent style, so the handlers see the item's present values there and not those of its
    // parent.
    const CExtRichStyleDescription currentStyle(style);
    CExtRichStyleRule rule;
    ruleItem.CollectDeclaredStyle(rule, currentStyle);
    CExtRichStyleDescription newStyle;
    rule.ApplyTo(currentStyle, newStyle);
    // The limit is applied to the new style before it replaces the old one.
    newStyle.m_font.LimitSize();
    style.Assign(newStyle);
    // The style was written here and not by ComputeStyle, so both flags are set by hand. The
    // parent's next ResolveStyles clears m_bStyleValid again but leaves m_bRuleValid.
    m_bStyleValid = true;
    m_bRuleValid = true;
}

// ---- style resolution ---------------------------------------------------------------------

void CExtRichContentItem::ResolveStyles(HDC hDC, const CExtRichStyleDescription& parentStyle, LPARAM lParamExtra)
{
    // A pass goes down the tree: this item's style first, then each child with it as the parent
    // style, then what depends on the finished children, namely generated words, docking lists and
    // list markers. The reference stays in use to the end of the method.
    CExtRichStyleDescription& style = ComputeStyle(hDC, &parentStyle, false, false);
    // The children must not inherit the generated content.
    const CString strContentBefore = style.m_strContentBefore;
    // Both texts are put back at the end. The caller needs them there, since it reads them from
    // this item's style after the call to make the generated words.
    const CString strContentAfter = style.m_strContentAfter;
    style.m_strContentBefore.Empty();
    style.m_strContentAfter.Empty();

    if (m_pLayout != nullptr && IsElement())
    {
        // Nothing here empties the document's two lists; a pass started with last time's entries
        // still in them would enter items twice.
        const int nPosition = GetEffectivePosition();
        if (nPosition == 0 || nPosition == 1)
            m_pLayout->m_listPositionedItems.AddTail(this);
        else if (nPosition == 2)
            m_pLayout->m_listRelativeItems.AddTail(this);
    }
    // The docking lists belong to this item and are filled anew below, each in the order of the
    // children.
    m_listDockedSide.RemoveAll();
    m_listDockedFill.RemoveAll();

    CExtRichContentItem* pPrev = nullptr;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        pChild->m_pParent = this;
        // The order in the list decides: parent and sibling pointers are set again from it in each
        // pass, whatever was added or removed since.
        pChild->m_pPrev = pPrev;
        // GetNext has already moved pos on, so it stands at the following child, or is null after
        // the last one.
        pChild->m_pNext = pos != nullptr ? m_listChildren.GetAt(pos) : nullptr;
        pPrev = pChild;
        pChild->m_bStyleValid = false;
        const bool bElement = pChild->m_nKind == ITEM_ELEMENT;
        if (bElement)
        {
            // Generated content of the last pass goes; it is made again below.
            if (!pChild->m_listChildren.IsEmpty() && pChild->m_listChildren.GetHead()->m_bGeneratedBefore)
                DestroyChild(pChild, pChild->m_listChildren.GetHead());
            if (!pChild->m_listChildren.IsEmpty() && pChild->m_listChildren.GetTail()->m_bGeneratedAfter)
                DestroyChild(pChild, pChild->m_listChildren.GetTail());
        }
        // The child's whole subtree is done before its style is read below for display, docking
        // and generated content.
        pChild->ResolveStyles(hDC, style, lParamExtra);
        if (!bElement)
            continue;
        CExtRichStyleDescription& styleChild = pChild->GetStyle();
        if (styleChild.m_nDisplay == 16)
        {
            const int nSide = styleChild.m_nDockSide;
            if (nSide == 0 || nSide == 9 || nSide == 10)
                m_listDockedFill.AddTail(pChild);
            else
                m_listDockedSide.AddTail(pChild);
        }
        if (!styleChild.m_strContentBefore.IsEmpty())
        {
            // The word is made after the child's own pass, which therefore did not reach it, so it
            // is resolved on its own below with the child's style as its parent.
            CExtRichContentItem* pBefore = InsertChild(pChild, ITEM_WORD, true);
            pBefore->m_bGeneratedBefore = true;
            // Expanded on the child, so attr() reads the attributes of the element the content
            // belongs to.
            pBefore->m_strText = pBefore->m_strDisplayText = pChild->ExpandContent(styleChild.m_strContentBefore);
            pBefore->ResolveStyles(hDC, styleChild, lParamExtra);
        }
        if (!styleChild.m_strContentAfter.IsEmpty())
        {
            CExtRichContentItem* pAfter = InsertChild(pChild, ITEM_WORD, false);
            pAfter->m_bGeneratedAfter = true;
            pAfter->m_strText = pAfter->m_strDisplayText = pChild->ExpandContent(styleChild.m_strContentAfter);
            pAfter->ResolveStyles(hDC, styleChild, lParamExtra);
        }
    }

    // List items: numbers, and the markers placed inside.
    int nCounter = style.m_nListStart;
    // A second loop, because display and list style of the children are known only after the
    // first. Children that are not list items take no number and do not move the counter.
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (pChild->GetEffectiveDisplay() != 5)
            continue;
        // A value attribute restarts the count from there: with a start of 3 and value="10" on the
        // second of three items, the numbers are 3, 10 and 11. A value without digits counts as 0.
        if (CExtRichContentItem* pValue = pChild->FindAttribute("value"))
            nCounter = std::atoi(pValue->m_strValue);
        pChild->m_nListNumber = nCounter++;
        const CExtRichStyleDescription& styleItem = pChild->GetStyle();
        const int nType = styleItem.m_nListStyleType;
        // Without an image the marker falls back to the list type.
        CExtBitmap* pImage = (m_pLayout != nullptr && !styleItem.m_strListStyleImage.IsEmpty())
                                 ? m_pLayout->FindImage(styleItem.m_strListStyleImage)
                                 : nullptr;
        const auto markerTextWidth = [&](const CExtRichStyleDescription& styleFont) {
            CString strMarker;
            // The two blanks after the dot are measured too and make the gap between number and
            // text.
            strMarker.Format("%s.  ", static_cast<LPCTSTR>(FormatListNumber(nType, pChild->m_nListNumber, true)));
            SIZE size = {0, 0};
            if (m_pLayout != nullptr)
            {
                RichContentDcStyle dcStyle(hDC, styleFont, 0, false);
                m_pLayout->MeasureTextRun(size, hDC, strMarker, strMarker.GetLength());
            }
            return static_cast<int>(size.cx);
        };
        // A marker of the last pass goes (also when the list moved it outside).
        if (!pChild->m_listChildren.IsEmpty() && pChild->m_listChildren.GetHead()->m_bListMarker)
            DestroyChild(pChild, pChild->m_listChildren.GetHead());
        // Stays -1 unless the marker stands outside and is a number text; only then is a width
        // measured at the end of the loop.
        pChild->m_nMarkerWidth = -1;
        if (styleItem.m_nListStylePosition == 0)
        {
            // An inside marker becomes an element of its own, the item's first child, and so takes
            // up room of a fixed width. An outside marker gets no item.
            CExtRichContentItem* pMarker = InsertChild(pChild, ITEM_ELEMENT, true);
            pMarker->m_bListMarker = true;
            pMarker->ComputeStyle(hDC, &styleItem, true, false);
            CExtRichStyleDescription& styleMarker = pMarker->GetStyle();
            styleMarker.Assign(styleItem);
            // Set after Assign, which would otherwise bring back the list item's own display
            // value.
            styleMarker.m_nDisplay = 3;
            int nWidth = 0;
            if (pImage != nullptr)
                nWidth = static_cast<int>(pImage->GetSize().cx) + ScaledX(10);
            else if (nType == 1 || nType == 2)
                nWidth = ScaledX(RICH_LIST_MARKER_BULLET_SIZE.cx) + ScaledX(10);
            else if (nType == 3)
                nWidth = ScaledX(RICH_LIST_MARKER_SQUARE_SIZE.cx) + ScaledX(10);
            else if (IsNumberedListType(nType))
                nWidth = markerTextWidth(styleMarker);
            pMarker->m_nFixedWidth = nWidth;
            pMarker->m_nFixedHeight = 1;
            styleMarker.m_nListMarkerWidth = nWidth;
        }
        else if (pImage == nullptr && IsNumberedListType(nType))
        {
            pChild->m_nMarkerWidth = markerTextWidth(styleItem);
        }
    }

    // Only now may the texts return: all children have taken their styles from this one.
    style.m_strContentBefore = strContentBefore;
    style.m_strContentAfter = strContentAfter;
}

// Turns the rectangles of the whole subtree within the layout rectangle. It starts from the
// present m_rcItem, so it fits once after a layout; a second call would turn the items again.
void CExtRichContentItem::RotateRects()
{
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        m_listChildren.GetNext(pos)->RotateRects();
    if (m_pLayout == nullptr)
        return;
    const int nAngle = m_pLayout->m_nRotationAngle;
    if (nAngle != 90 && nAngle != 180 && nAngle != 270)
        return;
    const RECT rcLayout = m_pLayout->m_rcLayout;
    // Copies, because m_rcItem is assigned below. dx and dy are the distances from the layout's
    // left and top edges.
    const RECT rc = m_rcItem;
    const LONG dx = rc.left - rcLayout.left, dy = rc.top - rcLayout.top;
    const LONG nWidth = rc.right - rc.left, nHeight = rc.bottom - rc.top;
    switch (nAngle)
    {
    case 90:
        // The distance from the top becomes the distance from the right edge, and width and height
        // change places. In a layout of 0,0,200,100 the item 10,20,50,30 moves to 170,10,180,50.
        m_rcItem = {rcLayout.right - nHeight - dy, rcLayout.top + dx, rcLayout.right - dy, rcLayout.top + dx + nWidth};
        break;
    case 180:
    {
        // The distance from the right edge becomes the one from the left, likewise for bottom and
        // top; the size stays. The same item moves to 150,70,190,80.
        const LONG nLeft = rcLayout.left + (rcLayout.right - rc.right);
        const LONG nTop = rcLayout.top + (rcLayout.bottom - rc.bottom);
        m_rcItem = {nLeft, nTop, nLeft + nWidth, nTop + nHeight};
        break;
    }
    default:
        // Only 270 is left here. The distance from the top becomes the one from the left, and the
        // distance from the left the one from the bottom: the same item moves to 20,50,30,90.
        m_rcItem = {rcLayout.left + dy, rcLayout.bottom - nWidth - dx, rcLayout.left + dy + nHeight,
                    rcLayout.bottom - dx};
        break;
    }
}
