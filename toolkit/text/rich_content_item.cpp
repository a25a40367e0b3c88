// The item model: fields, tree links, strings and their registration,
// lookups, style and rule caching, display codes, span records.
#include "toolkit/text/rich_content_item.h"

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_rule.h"
#include "toolkit/text/rich_table_layout.h"
#include "toolkit/text/rich_value_text.h"

#include <algorithm>
#include <mbstring.h>

namespace {

// Compares by multibyte characters, so the second byte of a double-byte character is not taken for
// a letter. The name must not be null; the lookups below test it with IsEmptyName first.
bool NamesEqualNoCase(const CString& str, LPCTSTR pszName)
{
    return _mbsicmp(reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(str)),
                    reinterpret_cast<const unsigned char*>(pszName)) == 0;
}

// The next item of the list from pos whose raw (or display) text is the
// name in any case; pos moves past it (nullptr after the last).
CExtRichContentItem* FindInList(const CExtRichContentItemList& list, POSITION& pos, LPCTSTR pszName,
                                bool bByDisplayText)
{
    while (pos != nullptr)
    {
        // GetNext moves pos before the comparison. When the match is the last item, pos is already
        // nullptr although an item is returned, so a search loop must test the returned item and
        // not pos.
        CExtRichContentItem* pItem = list.GetNext(pos);
        if (NamesEqualNoCase(bByDisplayText ? pItem->m_strDisplayText : pItem->m_strText, pszName))
            return pItem;
    }
    return nullptr;
}

} // namespace

// Links the new item to its siblings but does not add it to the parent's lists. To insert between
// two items, both neighbours must be given: with pPrev alone, the item that followed pPrev would
// keep pointing back to pPrev.
CExtRichContentItem::CExtRichContentItem(CExtRichContentLayout* pLayout, int nKind, CExtRichContentItem* pParent,
                                         CExtRichContentItem* pPrev, CExtRichContentItem* pNext)
    : m_pParent(pParent), m_pPrev(pPrev), m_pNext(pNext), m_hWndEmbedded(nullptr), m_nKind(nKind), m_nParseStatus(0),
      m_bEndTag(false), m_bEmptyElement(false), m_bSynthetic(false), m_rcItem(), m_sizePreferred(), m_sizeSpan{1, 1},
      m_sizeMin(), m_nAscent(0), m_nExternalLeading(0), m_nListNumber(-1), m_nMarkerWidth(-1), m_bUnitStart(false),
      m_bGeneratedBefore(false), m_bGeneratedAfter(false), m_bListMarker(false), m_bNoWrapMetricsKnown(false),
      m_posInDocument(nullptr), m_pLayout(pLayout), m_bRuleValid(false), m_bStyleValid(false), m_ptScroll(),
      m_sizeOverflow(), m_pListClassNames(nullptr), m_bTextProcessed(false), m_nFixedWidth(-1), m_nFixedHeight(-1),
      m_bUnderline(false), m_bHiddenText(false), m_nScrollBarHitCode(-1), m_nScrollBarFlags(0), m_pTableLayout(nullptr),
      m_pRule(nullptr), m_pStyle(nullptr), m_nClassification(0)
{
    // Without neighbours the item goes behind the parent's last one, in the attribute or the child
    // list according to its kind. The tail is the previous sibling only because the item itself is
    // not in the list yet, so it must be constructed before it is added.
    if (m_pPrev == nullptr && m_pNext == nullptr && m_pParent != nullptr)
    {
        const bool bAttribute = nKind >= ITEM_ATTRIBUTE && nKind <= ITEM_DECLARATION;
        const auto& listSiblings = bAttribute ? m_pParent->m_listAttributes : m_pParent->m_listChildren;
        if (!listSiblings.IsEmpty())
            m_pPrev = listSiblings.GetTail();
    }
    if (m_pPrev != nullptr)
        m_pPrev->m_pNext = this;
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = this;
}

CExtRichContentItem::~CExtRichContentItem()
{
    // A registration that still names this item goes with it, so that no
    // registry of the document keeps a dangling item.
    if (m_pLayout != nullptr)
    {
        // The registry is compared with this item because another one with the same id may have
        // registered since; that registration must survive. The layout has to be alive still when
        // its items are deleted.
        if (!m_strId.IsEmpty() && m_pLayout->FindById(m_strId) == this)
            m_pLayout->UnregisterId(m_strId);
        if (!m_strName.IsEmpty() && m_pLayout->FindByName(m_strName) == this)
            m_pLayout->UnregisterName(m_strName);
        if (!m_strSourceId.IsEmpty() && m_pLayout->FindBySourceId(m_strSourceId) == this)
            m_pLayout->UnregisterSourceId(m_strSourceId);
        if (!m_strDestinationId.IsEmpty() && m_pLayout->FindByDestinationId(m_strDestinationId) == this)
            m_pLayout->UnregisterDestinationId(m_strDestinationId);
    }
    delete m_pListClassNames;
    // Each attribute leaves the list before it is deleted, and its own destructor runs the same
    // unregistration. Items in m_listChildren are not deleted here, and the siblings' links are
    // not changed.
    while (!m_listAttributes.IsEmpty())
        delete m_listAttributes.RemoveHead();
    delete m_pTableLayout;
    delete m_pRule;
    delete m_pStyle;
}

bool CExtRichContentItem::IsElement() const
{
    return m_nKind == ITEM_ELEMENT || m_nKind == ITEM_ROOT;
}

bool CExtRichContentItem::IsRoot() const
{
    return m_nKind == ITEM_ROOT;
}

// Marks the kept style, the kept rule or both as out of date, for this element and, with bRecurse,
// for the elements below it. The objects themselves are kept and emptied, so references handed out
// by GetStyle and GetRule stay valid. Resetting the rule alone does not make ComputeStyle apply a
// new one while m_bStyleValid is still true; the style has to be reset or invalidated too.
void CExtRichContentItem::ResetStyles(bool bRecurse, bool bStyle, bool bRule)
{
    if (!bStyle && !bRule)
        return;
    if (!IsElement())
        return;
    if (bStyle)
    {
        m_bStyleValid = false;
        // Until ComputeStyle runs again, readers of GetStyle see the default style and not the old
        // values.
        if (m_pStyle != nullptr)
            m_pStyle->Assign(CExtRichStyleDescription::GetDefault());
        ResetClassification();
    }
    if (bRule)
    {
        m_bRuleValid = false;
        if (m_pRule != nullptr)
            m_pRule->Reset();
    }
    if (bRecurse)
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
            m_listChildren.GetNext(pos)->ResetStyles(true, bStyle, bRule);
}

CExtRichStyleRule& CExtRichContentItem::GetRule()
{
    // Created on first use and empty until then; m_bRuleValid, not the pointer, tells whether the
    // rule has been collected.
    if (m_pRule == nullptr)
        m_pRule = new CExtRichStyleRule;
    return *m_pRule;
}

CExtRichStyleDescription& CExtRichContentItem::GetStyle()
{
    // Words and other items that are not elements share the style object of the nearest element
    // above, so a change through the returned reference shows in that element and in all items
    // that share it. Only elements, and items without a parent, get an object of their own.
    // Nothing is computed here: before ComputeStyle has run, the values are not the element's
    // final ones.
    if (!IsElement() && m_pParent != nullptr)
        return m_pParent->GetStyle();
    if (m_pStyle == nullptr)
        m_pStyle = new CExtRichStyleDescription;
    return *m_pStyle;
}

// Brings the element's style up to date from its rule and the parent's style, and with bRecurse
// goes on to the children, handing each the style just computed. A style still marked valid is
// returned as it is, even if pParentStyle has changed since, so a change higher up needs
// bInvalidate or a ResetStyles first.
CExtRichStyleDescription& CExtRichContentItem::ComputeStyle(HDC hDC, const CExtRichStyleDescription* pParentStyle,
                                                            bool bInvalidate, bool bRecurse)
{
    if (!IsElement())
        return GetStyle();
    const CExtRichStyleDescription& parentStyle =
        pParentStyle != nullptr ? *pParentStyle : CExtRichStyleDescription::GetDefault();
    if (bInvalidate)
        m_bStyleValid = false;
    CExtRichStyleDescription& style = GetStyle();
    if (!m_bStyleValid)
    {
        // The local rule only receives the result. What matters is that GetStyleRule also stores
        // it in the item's own rule, which is applied below.
        if (!m_bRuleValid)
        {
            // Collects the declared rule and keeps it.
            CExtRichStyleRule rule;
            GetStyleRule(rule, parentStyle);
        }
        // ApplyTo sets every field, starting from a copy of the parent.
        GetRule().ApplyTo(parentStyle, style);
        // This and the table limit must come after ApplyTo, which would overwrite them.
        style.m_font.LimitSize();
        // Tables nest at most MAX_TABLE_DEPTH deep, whatever makes them
        // tables (the parser keeps deeper "table" tags flat; a deeper
        // element displayed as a table is laid out as a block).
        if ((style.m_nDisplay == 7 || style.m_nDisplay == 4) &&
            TablesAround() >= CExtRichContentLayout::MAX_TABLE_DEPTH)
            style.m_nDisplay = 1;
        m_bStyleValid = true;
        // The classification answers follow from the style.
        ResetClassification();
    }
    if (bRecurse)
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
            m_listChildren.GetNext(pos)->ComputeStyle(hDC, &style, bInvalidate, true);
    return style;
}

// Counts the ancestors displayed as tables, codes 7 and 4. It reads their styles without computing
// them, so they must be up to date, which ComputeStyle ensures by finishing a parent before its
// children. An ancestor that was itself turned into a block for being too deep has display 1 and
// does not count.
int CExtRichContentItem::TablesAround()
{
    int nTables = 0;
    for (CExtRichContentItem* pAncestor = m_pParent; pAncestor != nullptr; pAncestor = pAncestor->m_pParent)
    {
        if (!pAncestor->IsElement())
            continue;
        const int nDisplay = pAncestor->GetStyle().m_nDisplay;
        nTables += nDisplay == 7 || nDisplay == 4 ? 1 : 0;
    }
    return nTables;
}

CExtRichTableLayout& CExtRichContentItem::GetTableLayout()
{
    if (m_pTableLayout == nullptr)
        m_pTableLayout = new CExtRichTableLayout;
    return *m_pTableLayout;
}

// Hands out a copy of the element's rule. The first call collects it and keeps it in the item;
// later calls copy the kept one, and parentStyle then has no effect until ResetStyles clears
// m_bRuleValid.
void CExtRichContentItem::GetStyleRule(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle)
{
    rule.Reset();
    if (m_bRuleValid)
    {
        rule.Assign(GetRule());
        return;
    }
    CollectDeclaredStyle(rule, parentStyle);
    m_bRuleValid = true;
    GetRule().Assign(rule);
}

CString CExtRichContentItem::GetTagName() const
{
    CString strTag;
    if (IsElement())
    {
        // Lowers the case of a copy, so m_strText keeps the spelling it was given. Items that are
        // not elements give an empty name.
        strTag = m_strText;
        strTag.MakeLower();
    }
    return strTag;
}

// ---- attribute strings and their registration ------------------------------

void CExtRichContentItem::SetSourceId(LPCTSTR pszValue)
{
    // The old registration must go before the string changes, because the string is its key. It is
    // removed only if it names this item, as another item may hold the same value. The setters for
    // the destination id, the id and the name follow the same order.
    if (m_pLayout != nullptr && !m_strSourceId.IsEmpty() && m_pLayout->FindBySourceId(m_strSourceId) == this)
        m_pLayout->UnregisterSourceId(m_strSourceId);
    m_strSourceId = pszValue != nullptr ? pszValue : "";
    if (m_pLayout != nullptr)
        m_pLayout->RegisterSourceId(m_strSourceId, this);
}

CString CExtRichContentItem::GetSourceId() const
{
    return m_strSourceId;
}

void CExtRichContentItem::SetDestinationId(LPCTSTR pszValue)
{
    if (m_pLayout != nullptr && !m_strDestinationId.IsEmpty() &&
        m_pLayout->FindByDestinationId(m_strDestinationId) == this)
        m_pLayout->UnregisterDestinationId(m_strDestinationId);
    m_strDestinationId = pszValue != nullptr ? pszValue : "";
    if (m_pLayout != nullptr)
        m_pLayout->RegisterDestinationId(m_strDestinationId, this);
}

CString CExtRichContentItem::GetDestinationId() const
{
    return m_strDestinationId;
}

void CExtRichContentItem::SetId(LPCTSTR pszValue)
{
    if (m_pLayout != nullptr && !m_strId.IsEmpty() && m_pLayout->FindById(m_strId) == this)
        m_pLayout->UnregisterId(m_strId);
    m_strId = pszValue != nullptr ? pszValue : "";
    if (m_pLayout != nullptr)
        m_pLayout->RegisterId(m_strId, this);
}

CString CExtRichContentItem::GetId() const
{
    return m_strId;
}

void CExtRichContentItem::SetName(LPCTSTR pszValue)
{
    if (m_pLayout != nullptr && !m_strName.IsEmpty() && m_pLayout->FindByName(m_strName) == this)
        m_pLayout->UnregisterName(m_strName);
    m_strName = pszValue != nullptr ? pszValue : "";
    if (m_pLayout != nullptr)
        m_pLayout->RegisterName(m_strName, this);
}

CString CExtRichContentItem::GetName() const
{
    return m_strName;
}

// ---- lookups ---------------------------------------------------------------

CExtRichContentItem* CExtRichContentItem::FindAttribute(LPCTSTR pszName)
{
    if (IsEmptyName(pszName) || m_listAttributes.IsEmpty())
        return nullptr;
    // For style declarations the search runs from the tail, so of "color: red; color: blue" it
    // finds the blue one. In other items the first attribute of a name is found.
    if (m_nKind == ITEM_STYLE_ATTRIBUTE || m_nKind == ITEM_STYLE_RULE)
    {
        // The later declaration wins.
        for (POSITION pos = m_listAttributes.GetTailPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pItem = m_listAttributes.GetPrev(pos);
            if (NamesEqualNoCase(pItem->m_strText, pszName))
                return pItem;
        }
        return nullptr;
    }
    POSITION pos = m_listAttributes.GetHeadPosition();
    return FindInList(m_listAttributes, pos, pszName, false);
}

CExtRichContentItem* CExtRichContentItem::FindFirstAttribute(POSITION& pos, LPCTSTR pszName)
{
    // Walks from the head for every kind of item. For a style rule that repeats a property, the
    // first result here is therefore the earliest declaration, while FindAttribute gives the last.
    pos = m_listAttributes.GetHeadPosition();
    return FindNextAttribute(pos, pszName);
}

CExtRichContentItem* CExtRichContentItem::FindNextAttribute(POSITION& pos, LPCTSTR pszName)
{
    if (IsEmptyName(pszName))
    {
        // Clearing pos as well ends a caller's loop that goes by the position.
        pos = nullptr;
        return nullptr;
    }
    return FindInList(m_listAttributes, pos, pszName, false);
}

CExtRichContentItem* CExtRichContentItem::FindChild(LPCTSTR pszName, bool bByDisplayText)
{
    // The position is dropped, so this gives only the first match; FindFirstChild and
    // FindNextChild are for going through several.
    POSITION pos = nullptr;
    return FindFirstChild(pos, pszName, bByDisplayText);
}

CExtRichContentItem* CExtRichContentItem::FindFirstChild(POSITION& pos, LPCTSTR pszName, bool bByDisplayText)
{
    pos = m_listChildren.GetHeadPosition();
    return FindNextChild(pos, pszName, bByDisplayText);
}

CExtRichContentItem* CExtRichContentItem::FindNextChild(POSITION& pos, LPCTSTR pszName, bool bByDisplayText)
{
    if (IsEmptyName(pszName))
    {
        pos = nullptr;
        return nullptr;
    }
    return FindInList(m_listChildren, pos, pszName, bByDisplayText);
}

CExtBitmap* CExtRichContentItem::GetImage()
{
    // The image is looked up by the value of the "src" attribute as it stands; an item without
    // that attribute or without a layout has none.
    CExtRichContentItem* pSource = FindAttribute("src");
    if (pSource == nullptr || m_pLayout == nullptr)
        return nullptr;
    return m_pLayout->FindImage(pSource->m_strValue);
}

// ---- metrics ---------------------------------------------------------------

int CExtRichContentItem::GetBaselineShift()
{
    int nShift = 0;
    if (m_pParent != nullptr && !m_pParent->IsBlockLevel() && m_pParent->m_pPrev != nullptr &&
        !m_pParent->m_pPrev->IsBlockLevel())
        nShift = m_pParent->m_pPrev->GetBaselineShift();
    // A third of the preferred height, cut to whole pixels: a height of 20 gives 6. With an
    // external leading of 2, super then shifts by -8 and sub by +6.
    const int nThird = static_cast<int>(0.33 * m_sizePreferred.cy);
    switch (GetStyle().m_nVerticalAlign)
    {
    case 7: // super
        nShift -= GetExternalLeading() + nThird;
        break;
    case 6: // sub
        nShift += nThird;
        break;
    default:
        break;
    }
    return nShift;
}

// Works out the ascent and external leading of an inline no-wrap item as the largest among its
// children, once. Other items keep whatever was stored in the fields.
void CExtRichContentItem::KnowNoWrapMetrics()
{
    if (m_bNoWrapMetricsKnown || !IsInlineNoWrap())
        return;
    // The maxima start at 0, so an item without children gets 0 and negative values of children
    // have no effect.
    m_nAscent = m_nExternalLeading = 0;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        // The child's getter is used and not its field, because the child may itself be a no-wrap
        // item whose values are not worked out yet.
        m_nAscent = std::max(m_nAscent, pChild->GetAscent());
        m_nExternalLeading = std::max(m_nExternalLeading, pChild->GetExternalLeading());
    }
    // From here on the getters return the stored values; a change in the children shows only after
    // this flag has been cleared.
    m_bNoWrapMetricsKnown = true;
}

int CExtRichContentItem::GetAscent()
{
    KnowNoWrapMetrics();
    return m_nAscent;
}

int CExtRichContentItem::GetExternalLeading()
{
    KnowNoWrapMetrics();
    return m_nExternalLeading;
}

void CExtRichContentItem::NormalizeSpaces()
{
    // Only blanks are trimmed and merged; tabs and line breaks stay.
    m_strValue.Trim(' ');
    // One pass is not enough for long runs: five blanks become three, then two, then one. The loop
    // ends when no pair is left.
    while (m_strValue.Replace("  ", " ") > 0)
    {}
}

// ---- display, position and visibility codes --------------------------------

int CExtRichContentItem::GetEffectiveDisplay()
{
    // This test relies on the numeric order of the kinds: whatever comes after ITEM_ELEMENT is not
    // displayed.
    if (m_nKind > ITEM_ELEMENT)
        return 0;
    if (m_nKind == ITEM_WORD || m_nKind == ITEM_SPACE_RUN)
        return 2;
    const CExtRichStyleDescription& style = GetStyle();
    // Code 17 is treated as 2 before the position is looked at, so a positioned element with code
    // 17 still becomes a block.
    int nDisplay = style.m_nDisplay == 17 ? 2 : style.m_nDisplay;
    // An absolutely positioned or fixed box is a block (or a table), unless
    // it is not displayed at all.
    if ((style.m_nPosition == 0 || style.m_nPosition == 1) && nDisplay != 0)
        nDisplay = (nDisplay == 7 || nDisplay == 4) ? 7 : 1;
    return nDisplay;
}

int CExtRichContentItem::GetEffectivePosition()
{
    // Items that are not elements answer 3 without asking GetStyle, which would give them the
    // position of their parent.
    return IsElement() ? GetStyle().m_nPosition : 3;
}

int CExtRichContentItem::GetEffectiveVisibility()
{
    // Attributes and the kinds after them answer 1 whatever the style says. Words take the
    // visibility of the element they stand in, through GetStyle.
    if (m_nKind >= ITEM_ATTRIBUTE)
        return 1;
    const int nVisibility = GetStyle().m_nVisibility;
    return nVisibility == 3 ? 0 : nVisibility;
}

// ---- span records ------------------------------------------------------------

int CExtRichContentItem::span_info_array_t::CompareElements(const span_info_t& first, const span_info_t& second) const
{
    // Sorts by column first and by row within a column: column 1, row 5 comes before column 2, row
    // 0. Comparing instead of subtracting avoids overflow.
    if (first.m_nColumn != second.m_nColumn)
        return first.m_nColumn < second.m_nColumn ? -1 : 1;
    if (first.m_nRow != second.m_nRow)
        return first.m_nRow < second.m_nRow ? -1 : 1;
    return 0;
}

// Joins three parallel lists, in which the entries at the same place describe one cell, into one
// sorted array. The array holds pointers to the cells and does not own them.
bool CExtRichContentItem::BuildSpanInfo(span_info_array_t& arrSpanInfo, const CList<POINT, const POINT&>& listPositions,
                                        const CList<SIZE, const SIZE&>& listSpans,
                                        const CExtRichContentItemList& listCells)
{
    arrSpanInfo.RemoveAll();
    // The loop below tests only the positions list, so lists of different lengths would make it
    // read past the end of another. The caller gets false, an empty array and
    // ERROR_INVALID_PARAMETER.
    if (listPositions.GetCount() != listSpans.GetCount() || listPositions.GetCount() != listCells.GetCount())
    {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Leaves the array empty but sets its growth step to the number of cells, so the first Add
    // makes room for all of them.
    arrSpanInfo.SetSize(0, listPositions.GetCount());
    POSITION posPosition = listPositions.GetHeadPosition();
    POSITION posSpan = listSpans.GetHeadPosition();
    POSITION posCell = listCells.GetHeadPosition();
    while (posPosition != nullptr)
    {
        const POINT& pt = listPositions.GetNext(posPosition);
        const SIZE& size = listSpans.GetNext(posSpan);
        // The casts are needed because a braced initialiser does not accept the narrowing from
        // LONG to int.
        span_info_t info = {static_cast<int>(pt.x), static_cast<int>(pt.y), static_cast<int>(size.cx),
                            static_cast<int>(size.cy), listCells.GetNext(posCell)};
        arrSpanInfo.Add(info);
    }
    return arrSpanInfo.Sort(true);
}

// ---- operations of the later rich-content stages -----------------------------
// Measuring and layout are in rich_content_item_measure.cpp,
// rich_content_item_layout.cpp and rich_inline_flow.cpp, tables in
// rich_content_item_table.cpp, painting in rich_content_item_paint.cpp.
