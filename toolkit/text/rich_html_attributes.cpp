#include "toolkit/text/rich_html_attributes.h"

#include "toolkit/text/rich_content_helpers.h"
#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_rule.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const char g_szWhiteSpace[] = " \t\r\n";
const COLORREF CLR_NONE_VALUE = static_cast<COLORREF>(-1);

// The attribute's value trimmed and lower-cased.
CString Normalized(const CExtRichContentItem& attribute)
{
    CString str = attribute.m_strValue;
    str.Trim(g_szWhiteSpace);
    str.MakeLower();
    return str;
}

// A length of the value along an axis, 0 when it cannot be used.
int LengthOf(CExtRichContentItem& item, const CExtRichStyleDescription& parentStyle, const CString& strValue,
             bool bHorizontal)
{
    if (item.m_pLayout == nullptr)
        return 0;
    return std::max(
        item.m_pLayout->ParseLength(strValue, bHorizontal, parentStyle, 0, nullptr, nullptr, nullptr, false), 0);
}

// The class names of the value (split at single blanks, so two blanks give
// an empty name between them), each listed alone and after the tag name and
// a full stop; then every attached style sheet merges the rules of those
// names, sheet by sheet.
void HandleClass(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription& parentStyle)
{
    if (item.m_nKind == CExtRichContentItem::ITEM_STYLE_RULE || attribute.m_strValue.IsEmpty())
        return;
    CString strValue = attribute.m_strValue;
    strValue.MakeLower();
    const CString strTag = item.GetTagName();
    std::vector<CString> vecNames;
    int nStart = 0;
    while (nStart <= strValue.GetLength())
    {
        int nBlank = strValue.Find(' ', nStart);
        if (nBlank < 0)
            nBlank = strValue.GetLength();
        const CString strClass = strValue.Mid(nStart, nBlank - nStart);
        CString strTagged;
        strTagged.Format("%s.%s", static_cast<LPCTSTR>(strTag), static_cast<LPCTSTR>(strClass));
        vecNames.push_back(strClass);
        vecNames.push_back(strTagged);
        nStart = nBlank + 1;
    }
    if (item.m_pListClassNames == nullptr)
        item.m_pListClassNames = new CStringList;
    for (const CString& strName : vecNames)
        if (item.m_pListClassNames->Find(strName) == nullptr)
            item.m_pListClassNames->AddTail(strName);
    if (item.m_pLayout == nullptr)
        return;
    for (POSITION pos = item.m_pLayout->m_listAttachedStyleSheets.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentLayout* pSheet = item.m_pLayout->m_listAttachedStyleSheets.GetNext(pos);
        for (size_t i = 0; i < vecNames.size(); i += 2)
        {
            // An empty class name (between two blanks) names no rule, alone or
            // after the tag name.
            if (vecNames[i].IsEmpty())
                continue;
            pSheet->ApplyStyleRules(&item, vecNames[i], rule, parentStyle);
            pSheet->ApplyStyleRules(&item, vecNames[i + 1], rule, parentStyle);
        }
    }
}

// The names by which the document finds the item: the value as written.
void HandleId(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule&,
              const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        item.SetId(attribute.m_strValue);
}

void HandleSourceId(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule&,
                    const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        item.SetSourceId(attribute.m_strValue);
}

void HandleDestinationId(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule&,
                         const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        item.SetDestinationId(attribute.m_strValue);
}

void HandleName(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule&,
                const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        item.SetName(attribute.m_strValue);
}

// A relative size ("+n", "-n") adds to the size factor, so "-1" makes the
// height 0; an absolute size n is MulDiv(MulDiv(|n|, dpi, 72), 7, 3) pixels.
void HandleSize(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                const CExtRichStyleDescription&)
{
    const CString& strValue = attribute.m_strValue;
    if (strValue.IsEmpty())
        return;
    const int nNumber = RichReadInteger(strValue);
    if (strValue[0] == '+' || strValue[0] == '-')
    {
        rule.m_dFontSizeFactor += nNumber;
        return;
    }
    HDC hScreen = ::GetDC(nullptr);
    const int nDpi = hScreen != nullptr ? ::GetDeviceCaps(hScreen, LOGPIXELSY) : 96;
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    rule.m_nFontSize = ::MulDiv(::MulDiv(std::abs(nNumber), nDpi, 72), 7, 3);
}

void HandleNoShade(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        rule.m_nNoShade = 1;
}

void HandleFace(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                const CExtRichStyleDescription&)
{
    if (!attribute.m_strValue.IsEmpty())
        rule.m_strFontFace = Normalized(attribute);
}

void HandleColor(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription&)
{
    const CString strValue = Normalized(attribute);
    if (strValue.IsEmpty() || item.m_pLayout == nullptr)
        return;
    const COLORREF clr = item.m_pLayout->ParseColor(strValue, CLR_NONE_VALUE);
    if (clr != CLR_NONE_VALUE)
        rule.m_clrText = clr;
}

void HandleBackgroundColor(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription&)
{
    const CString strValue = Normalized(attribute);
    if (strValue.IsEmpty() || item.m_pLayout == nullptr)
        return;
    const COLORREF clr = item.m_pLayout->ParseColor(strValue, CLR_NONE_VALUE);
    if (clr == CLR_NONE_VALUE)
        return;
    rule.m_clrBackground = clr;
    rule.m_nBackgroundColorKind = 1;
}

// An image floats instead of aligning its text.
void HandleAlign(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription&)
{
    const CString strValue = Normalized(attribute);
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

void HandleVerticalAlign(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription&)
{
    const CString strValue = Normalized(attribute);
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
void HandleBoxWidth(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription& parentStyle)
{
    const CString strValue = Normalized(attribute);
    if (strValue.IsEmpty())
        return;
    RECT& rcBox = rule.*pBox;
    rcBox.left = rcBox.right = LengthOf(item, parentStyle, strValue, true);
    rcBox.top = rcBox.bottom = LengthOf(item, parentStyle, strValue, false);
}

void HandleCellSpacing(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription& parentStyle)
{
    const CString strValue = Normalized(attribute);
    if (strValue.IsEmpty())
        return;
    rule.m_sizeCellSpacing.cx = LengthOf(item, parentStyle, strValue, true);
    rule.m_sizeCellSpacing.cy = LengthOf(item, parentStyle, strValue, false);
}

template <bool bWidth>
void HandleExtent(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription& parentStyle)
{
    if (!attribute.m_strValue.IsEmpty())
        ApplyRichExtent(item, rule, parentStyle, attribute.m_strValue, bWidth);
}

// Column (bColumn) or row span: the leading number, at least 1.
template <bool bColumn>
void HandleSpan(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                const CExtRichStyleDescription&)
{
    if (attribute.m_strValue.IsEmpty())
        return;
    const int nSpan = RichReadInteger(attribute.m_strValue);
    (bColumn ? rule.m_sizeSpan.cx : rule.m_sizeSpan.cy) = nSpan < 2 ? 1 : nSpan;
}

// The size limits; "auto" means none.
template <int nLimit>
void HandleSizeLimit(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription& parentStyle)
{
    if (!attribute.m_strValue.IsEmpty())
        ApplyRichSizeLimit(item, rule, parentStyle, attribute.m_strValue, nLimit, "auto");
}

struct AttributeEntry
{
    const char* pszName;
    RichStyleHandler pfnHandler;
};

// The attribute table, in its order.
const AttributeEntry g_arrAttributes[] = {
    {"class", HandleClass},
    {"id", HandleId},
    {"uiidsrc", HandleSourceId},
    {"uiiddst", HandleDestinationId},
    {"name", HandleName},
    {"size", HandleSize},
    {"noshade", HandleNoShade},
    {"face", HandleFace},
    {"color", HandleColor},
    {"bgcolor", HandleBackgroundColor},
    {"align", HandleAlign},
    {"valign", HandleVerticalAlign},
    {"border", HandleBoxWidth<&CExtRichStyleRule::m_rcBorderWidth>},
    {"cellpadding", HandleBoxWidth<&CExtRichStyleRule::m_rcCellPadding>},
    {"cellspacing", HandleCellSpacing},
    {"width", HandleExtent<true>},
    {"height", HandleExtent<false>},
    {"colspan", HandleSpan<true>},
    {"rowspan", HandleSpan<false>},
    {"min-height", HandleSizeLimit<RICH_LIMIT_MIN_HEIGHT>},
    {"max-height", HandleSizeLimit<RICH_LIMIT_MAX_HEIGHT>},
    {"min-width", HandleSizeLimit<RICH_LIMIT_MIN_WIDTH>},
    {"max-width", HandleSizeLimit<RICH_LIMIT_MAX_WIDTH>},
};
static_assert(sizeof g_arrAttributes / sizeof g_arrAttributes[0] == 23, "the attribute table has 23 entries");

} // namespace

RichStyleHandler FindHtmlAttributeHandler(LPCTSTR pszName)
{
    static const std::unordered_map<std::string, RichStyleHandler> s_mapHandlers = [] {
        std::unordered_map<std::string, RichStyleHandler> map;
        for (const AttributeEntry& entry : g_arrAttributes)
            map.emplace(entry.pszName, entry.pfnHandler);
        return map;
    }();
    if (pszName == nullptr)
        return nullptr;
    const auto it = s_mapHandlers.find(pszName);
    return it != s_mapHandlers.end() ? it->second : nullptr;
}
