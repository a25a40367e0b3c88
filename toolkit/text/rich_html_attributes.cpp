/*
 * Turns the attributes of a mark-up element into changes of its style rule or of the item itself.
 * FindHtmlAttributeHandler maps an attribute name to a handler, and the handlers share one
 * signature, so a caller can run whichever it gets with the item, the attribute, the rule being
 * filled and the parent's style. The identifying attributes write to the item, the presentational
 * ones to the rule, and the class attribute to both, since it also brings in rules from the
 * attached style sheets. An empty value leaves item and rule as they were, so earlier settings
 * survive.
 */
#include "toolkit/text/rich_html_attributes.h"

#include "toolkit/text/rich_content_helpers.h"
#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_codes.h"
#include "toolkit/text/rich_style_rule.h"
#include "toolkit/text/rich_value_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A length of the value along an axis, 0 when it cannot be used or is
// negative.
int NonNegativeLengthOf(CExtRichContentItem& item, const CExtRichStyleDescription& parentStyle, const CString& strValue,
                        bool bHorizontal)
{
    // Lengths are worked out by the layout, so an item without one gets 0. The parent style goes
    // along as the context for the parsing.
    if (item.m_pLayout == nullptr)
        return 0;
    return std::max(
        item.m_pLayout->ParseLength(strValue, bHorizontal, parentStyle, 0, nullptr, nullptr, nullptr, false), 0);
}

// The class names of the value (split at single blanks, so two blanks give
// an empty name between them), each listed alone and after the tag name and
// a full stop; then every attached style sheet merges the rules of those
// names, sheet by sheet. The default sheet's rules are for elements: a class
// named as an element (title, link, script, head...) does not take them (its
// "display: none" hid the text of every such element).
void HandleClassAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription& parentStyle)
{
    // An item that is itself a style rule takes no class names, and an empty value does not even
    // create the list.
    if (item.m_nKind == CExtRichContentItem::ITEM_STYLE_RULE || attribute.m_strValue.IsEmpty())
        return;
    CString strValue = attribute.m_strValue;
    // Names are listed and looked up in lower case, so "Note" and "note" are the same class.
    strValue.MakeLower();
    const CString strTag = item.GetTagName();
    std::vector<CString> vecNames;
    int nStart = 0;
    // The bound is inclusive so that the last name is handled like the others: without a further
    // blank the end of the text closes it, and nStart then passes the length and ends the loop.
    // For a "p" element, "a b" gives a, p.a, b, p.b.
    while (nStart <= strValue.GetLength())
    {
        int nBlank = strValue.Find(' ', nStart);
        if (nBlank < 0)
            nBlank = strValue.GetLength();
        const CString strClass = strValue.Mid(nStart, nBlank - nStart);
        CString strTagged;
        strTagged.Format("%s.%s", static_cast<LPCTSTR>(strTag), static_cast<LPCTSTR>(strClass));
        // Names go in as pairs, the plain one at an even index and the tagged one right after it.
        // The style sheet loop below steps by two and relies on this.
        vecNames.push_back(strClass);
        vecNames.push_back(strTagged);
        nStart = nBlank + 1;
    }
    // The list is made only when the first class name arrives, so other code must expect nullptr
    // on items without classes.
    if (item.m_pListClassNames == nullptr)
        item.m_pListClassNames = new CStringList;
    // A name already listed is not added again, so repeating a class or handling the attribute
    // twice does not make the list grow.
    for (const CString& strName : vecNames)
        if (item.m_pListClassNames->Find(strName) == nullptr)
            item.m_pListClassNames->AddTail(strName);
    // The names are recorded before this test, so an item without a layout still has its class
    // list and only misses the style sheet rules.
    if (item.m_pLayout == nullptr)
        return;
    for (POSITION pos = item.m_pLayout->m_listAttachedStyleSheets.GetHeadPosition(); pos != nullptr;)
    {
        // GetNext moves the position on before the sheet is looked at, so skipping the default
        // sheet cannot stall the loop.
        CExtRichContentLayout* pSheet = item.m_pLayout->m_listAttachedStyleSheets.GetNext(pos);
        if (item.m_pLayout->IsDefaultStyleSheet(pSheet))
            continue;
        for (size_t i = 0; i < vecNames.size(); i += 2)
        {
            // An empty class name (between two blanks) names no rule, alone or
            // after the tag name.
            if (vecNames[i].IsEmpty())
                continue;
            // Within a sheet the plain class is applied before the tagged one, and classes follow
            // the order in which they were written. The rule is filled step by step, so this order
            // matters wherever two of them set the same property.
            pSheet->ApplyStyleRules(&item, vecNames[i], rule, parentStyle);
            pSheet->ApplyStyleRules(&item, vecNames[i + 1], rule, parentStyle);
        }
    }
}

// The names by which the document finds the item: the value as written.
void HandleIdAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule&,
                       const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        item.SetId(attribute.m_strValue);
}

void HandleSourceIdAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule&,
                             const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        item.SetSourceId(attribute.m_strValue);
}

void HandleDestinationIdAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule&,
                                  const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        item.SetDestinationId(attribute.m_strValue);
}

void HandleNameAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule&,
                         const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        item.SetName(attribute.m_strValue);
}

// A relative size ("+n", "-n") adds to the size factor, so "-1" makes the
// height 0; an absolute size n is MulDiv(MulDiv(|n|, dpi, 72), 7, 3) pixels.
void HandleSizeAttribute(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription&)
{
    const CString& strValue = attribute.m_strValue;
    if (strValue.IsEmpty())
        return;
    const int nNumber = RichReadInteger(strValue);
    // The sign, not the number, separates relative from absolute: "+2" adds 2 to the factor, while
    // "2" sets a pixel size and leaves the factor alone.
    if (strValue[0] == '+' || strValue[0] == '-')
    {
        rule.m_dFontSizeFactor += nNumber;
        return;
    }
    HDC hScreen = ::GetDC(nullptr);
    // The screen's vertical resolution is used, with 96 dots per inch standing in when no screen
    // context can be had.
    const int nDpi = hScreen != nullptr ? ::GetDeviceCaps(hScreen, LOGPIXELSY) : 96;
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    // At 96 dots per inch, size 3 gives MulDiv(3, 96, 72) = 4 and then MulDiv(4, 7, 3) = 9 pixels,
    // since MulDiv rounds to the nearest whole number at both steps.
    rule.m_nFontSize = ::MulDiv(::MulDiv(std::abs(nNumber), nDpi, 72), 7, 3);
}

void HandleNoShadeAttribute(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                            const CExtRichStyleDescription&)
{
    // Any non-empty text switches this on; what it says is not looked at.
    if (!attribute.m_strValue.IsEmpty())
        rule.m_nNoShade = 1;
}

void HandleFaceAttribute(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        rule.m_strFontFace = Normalized(attribute.m_strValue);
}

void HandleColorAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription&)
{
    const CString strValue = Normalized(attribute.m_strValue);
    if (strValue.IsEmpty() || item.m_pLayout == nullptr)
        return;
    // CLR_NONE_VALUE is passed as the default and tested afterwards, so a colour that yields it
    // leaves the text colour already in the rule.
    const COLORREF clr = item.m_pLayout->ParseColor(strValue, CLR_NONE_VALUE);
    if (clr != CLR_NONE_VALUE)
        rule.m_clrText = clr;
}

void HandleBackgroundColorAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                                    const CExtRichStyleDescription&)
{
    const CString strValue = Normalized(attribute.m_strValue);
    if (strValue.IsEmpty() || item.m_pLayout == nullptr)
        return;
    const COLORREF clr = item.m_pLayout->ParseColor(strValue, CLR_NONE_VALUE);
    if (clr == CLR_NONE_VALUE)
        return;
    // Colour and kind are set together, and only once the colour has proved usable, so a bad value
    // changes neither.
    rule.m_clrBackground = clr;
    rule.m_nBackgroundColorKind = 1;
}

// An image floats instead of aligning its text.
void HandleAlignAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription&)
{
    const CString strValue = Normalized(attribute.m_strValue);
    // Only left, char and right differ for an image: they choose the side it floats to, 0 for left
    // and 1 for right. The centred and justified values set the text alignment for images too, and
    // an unknown word changes nothing.
    const bool bImage = item.GetTagName() == "img";
    if (strValue == "left" || strValue == "char")
    {
        if (bImage)
            rule.m_nFloat = 0;
        else
            rule.m_nTextAlign = 0;
    }
    else if (strValue == "center")
    {
        rule.m_nTextAlign = 1;
    }
    else if (strValue == "right")
    {
        if (bImage)
            rule.m_nFloat = 1;
        else
            rule.m_nTextAlign = 2;
    }
    else if (strValue == "justify")
    {
        rule.m_nTextAlign = 3;
    }
    else if (strValue == "justifywithlastline")
    {
        rule.m_nTextAlign = 4;
    }
}

void HandleVerticalAlignAttribute(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                                  const CExtRichStyleDescription&)
{
    // The numbers are the rule's own codes and are not consecutive: 0 top, 2 middle, 3 bottom, 5
    // baseline. Other words keep the alignment the rule already has.
    const CString strValue = Normalized(attribute.m_strValue);
    if (strValue == "top")
        rule.m_nVerticalAlign = 0;
    else if (strValue == "middle" || strValue == "center")
        rule.m_nVerticalAlign = 2;
    else if (strValue == "bottom")
        rule.m_nVerticalAlign = 3;
    else if (strValue == "baseline")
        rule.m_nVerticalAlign = 5;
}

// Border widths and cell padding: one length for all four sides.
template <RECT CExtRichStyleRule::*pBox>
void HandleBoxWidthAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                             const CExtRichStyleDescription& parentStyle)
{
    const CString strValue = Normalized(attribute.m_strValue);
    if (strValue.IsEmpty())
        return;
    // The template argument picks the rectangle, so border and cell padding share this body. Left
    // and right are measured along the horizontal axis, top and bottom along the vertical one.
    // Text that is not empty but cannot be used as a length still overwrites the sides, with 0.
    RECT& rcBox = rule.*pBox;
    rcBox.left = rcBox.right = NonNegativeLengthOf(item, parentStyle, strValue, true);
    rcBox.top = rcBox.bottom = NonNegativeLengthOf(item, parentStyle, strValue, false);
}

void HandleCellSpacingAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                                const CExtRichStyleDescription& parentStyle)
{
    const CString strValue = Normalized(attribute.m_strValue);
    if (strValue.IsEmpty())
        return;
    // Spacing has one value per axis, not one per side, hence a size and not a rectangle. As with
    // the box widths, a negative length ends up as 0.
    rule.m_sizeCellSpacing.cx = NonNegativeLengthOf(item, parentStyle, strValue, true);
    rule.m_sizeCellSpacing.cy = NonNegativeLengthOf(item, parentStyle, strValue, false);
}

// Width and height differ only in the flag handed to ApplyRichExtent, which receives the value as
// written, not normalised.
template <bool bWidth>
void HandleExtentAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription& parentStyle)
{
    if (!attribute.m_strValue.IsEmpty())
        ApplyRichExtent(item, rule, parentStyle, attribute.m_strValue, bWidth);
}

// Column (bColumn) or row span: the leading number, at least 1.
template <bool bColumn>
void HandleSpanAttribute(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription&)
{
    if (attribute.m_strValue.IsEmpty())
        return;
    // A span covers at least its own cell, so "0" and "-3" both give 1 while "4" gives 4.
    const int nSpan = RichReadInteger(attribute.m_strValue);
    (bColumn ? rule.m_sizeSpan.cx : rule.m_sizeSpan.cy) = nSpan < 2 ? 1 : nSpan;
}

// The size limits; "auto" means none.
template <int nLimit>
void HandleSizeLimitAttribute(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                              const CExtRichStyleDescription& parentStyle)
{
    if (!attribute.m_strValue.IsEmpty())
        ApplyRichSizeLimit(item, rule, parentStyle, attribute.m_strValue, nLimit, "auto");
}

// One row of the table. The name is a string literal, so the pointer stays valid for the whole
// run.
struct AttributeEntry
{
    const char* pszName;
    RichStyleHandler pfnHandler;
};

// The attribute table, in its order.
const AttributeEntry g_arrAttributes[] = {
    {"class", HandleClassAttribute},
    {"id", HandleIdAttribute},
    {"uiidsrc", HandleSourceIdAttribute},
    {"uiiddst", HandleDestinationIdAttribute},
    {"name", HandleNameAttribute},
    {"size", HandleSizeAttribute},
    {"noshade", HandleNoShadeAttribute},
    {"face", HandleFaceAttribute},
    {"color", HandleColorAttribute},
    {"bgcolor", HandleBackgroundColorAttribute},
    {"align", HandleAlignAttribute},
    {"valign", HandleVerticalAlignAttribute},
    {"border", HandleBoxWidthAttribute<&CExtRichStyleRule::m_rcBorderWidth>},
    {"cellpadding", HandleBoxWidthAttribute<&CExtRichStyleRule::m_rcCellPadding>},
    {"cellspacing", HandleCellSpacingAttribute},
    {"width", HandleExtentAttribute<true>},
    {"height", HandleExtentAttribute<false>},
    {"colspan", HandleSpanAttribute<true>},
    {"rowspan", HandleSpanAttribute<false>},
    {"min-height", HandleSizeLimitAttribute<RICH_LIMIT_MIN_HEIGHT>},
    {"max-height", HandleSizeLimitAttribute<RICH_LIMIT_MAX_HEIGHT>},
    {"min-width", HandleSizeLimitAttribute<RICH_LIMIT_MIN_WIDTH>},
    {"max-width", HandleSizeLimitAttribute<RICH_LIMIT_MAX_WIDTH>},
};
// A new row must be counted here as well, otherwise the build stops.
static_assert(sizeof g_arrAttributes / sizeof g_arrAttributes[0] == 23, "the attribute table has 23 entries");

} // namespace

RichStyleHandler FindHtmlAttributeHandler(LPCTSTR pszName)
{
    // Built from the table on the first call and only read afterwards; the language makes this
    // first initialisation thread-safe. Should a name appear twice in the table, emplace keeps the
    // earlier row.
    static const std::unordered_map<std::string, RichStyleHandler> s_mapHandlers = [] {
        std::unordered_map<std::string, RichStyleHandler> map;
        for (const AttributeEntry& entry : g_arrAttributes)
            map.emplace(entry.pszName, entry.pfnHandler);
        return map;
    }();
    // Must come before the search, because find builds a std::string from the pointer and that is
    // undefined for nullptr.
    if (pszName == nullptr)
        return nullptr;
    // The match is exact and case-sensitive, and the table is in lower case, so "WIDTH" finds
    // nothing. Callers must be ready for nullptr, which is the answer for an unknown name.
    const auto it = s_mapHandlers.find(pszName);
    return it != s_mapHandlers.end() ? it->second : nullptr;
}
