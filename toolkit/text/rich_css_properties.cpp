#include "toolkit/text/rich_css_properties.h"

#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_rule.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

const char g_szWhiteSpace[] = " \t\r\n";

// The value tokens of a declaration, in order.
std::vector<CString> ValuesOf(const CExtRichContentItem& declaration)
{
    std::vector<CString> vecValues;
    vecValues.reserve(static_cast<size_t>(declaration.m_listAttributes.GetCount()));
    for (POSITION pos = declaration.m_listAttributes.GetHeadPosition(); pos != nullptr;)
        vecValues.push_back(declaration.m_listAttributes.GetNext(pos)->m_strValue);
    return vecValues;
}

CString Trimmed(const CString& strValue)
{
    CString str = strValue;
    str.Trim(g_szWhiteSpace);
    return str;
}

// Trimmed and lower-cased, as keywords are compared.
CString Normalized(const CString& strValue)
{
    CString str = Trimmed(strValue);
    str.MakeLower();
    return str;
}

// The single value of a declaration, normalized; false when the
// declaration has another number of values (it is then ignored).
bool SingleValue(const CExtRichContentItem& declaration, CString& strValue, bool bNormalize = true)
{
    if (declaration.m_listAttributes.GetCount() != 1)
        return false;
    const CString& strRaw = declaration.m_listAttributes.GetHead()->m_strValue;
    strValue = bNormalize ? Normalized(strRaw) : Trimmed(strRaw);
    return true;
}

void HandleDisplay(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (!SingleValue(declaration, strValue))
        return;
    static const char* const s_arrDisplays[] = {"none",
                                                "block",
                                                "inline",
                                                "inline-block",
                                                "inline-table",
                                                "list-item",
                                                "run-in",
                                                "table",
                                                "table-caption",
                                                "table-cell",
                                                "table-column",
                                                "table-column-group",
                                                "table-footer-group",
                                                "table-header-group",
                                                "table-row",
                                                "table-row-group",
                                                "ui-dock"};
    for (int i = 0; i < static_cast<int>(sizeof s_arrDisplays / sizeof s_arrDisplays[0]); ++i)
        if (strValue == s_arrDisplays[i])
        {
            rule.m_nDisplay = i;
            return;
        }
    if (strValue == "inherit")
        rule.m_nDisplay = parentStyle.m_nDisplay;
}

// Generated content: on a rule of a ":before" or ":after" selector it is
// that pseudo-element's content.
void HandleContent(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription&)
{
    CString strValue;
    if (!SingleValue(declaration, strValue, false))
        return;
    if (item.m_strText.Find(":before") >= 0)
    {
        rule.m_strContentBefore = strValue;
        item.m_states.m_nBefore = CExtRichItemStates::STATE_YES;
    }
    else if (item.m_strText.Find(":after") >= 0)
    {
        rule.m_strContentAfter = strValue;
        item.m_states.m_nAfter = CExtRichItemStates::STATE_YES;
    }
    else
    {
        rule.m_strContent = strValue;
    }
}

void HandleListStyleImage(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseListStyleImage(rule, parentStyle, strValue);
}

void HandleListStylePosition(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                             const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseListStylePosition(rule, parentStyle, strValue);
}

void HandleListStyleType(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseListStyleType(rule, parentStyle, strValue);
}

// The font shorthand: size and line height only as "size/line-height"; a
// style only as the first value; a weight before any size or family; then
// families. A parser that accepts a value writes it even when it does not
// count, so that "12px face" sets the weight to 12.
void HandleFont(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                const CExtRichStyleDescription& parentStyle)
{
    const std::vector<CString> vecValues = ValuesOf(declaration);
    bool bStyle = false, bWeight = false, bSize = false, bFamily = false;
    for (size_t i = 0; i < vecValues.size(); ++i)
    {
        const CString strValue = Normalized(vecValues[i]);
        if (strValue.IsEmpty() || strValue == "inherit")
            continue;
        const int nSlash = strValue.Find('/');
        if (nSlash >= 0 && !bSize && !bFamily)
        {
            item.ParseFontSize(rule, parentStyle, Trimmed(strValue.Left(nSlash)));
            item.ParseLineHeight(rule, parentStyle, Trimmed(strValue.Mid(nSlash + 1)));
            bSize = true;
            continue;
        }
        if (item.ParseFontStyle(rule, parentStyle, strValue) && i == 0 && !(bStyle || bWeight || bSize || bFamily))
        {
            bStyle = true;
            continue;
        }
        if (item.ParseFontWeight(rule, parentStyle, strValue) && !bWeight && !bSize && !bFamily)
        {
            bWeight = true;
            continue;
        }
        if (item.ParseFontFamily(rule, parentStyle, strValue))
            bFamily = true;
    }
}

void HandleFontFamily(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    for (const CString& strValue : ValuesOf(declaration))
        if (item.ParseFontFamily(rule, parentStyle, Trimmed(strValue)))
            return;
}

void HandleFontStyle(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseFontStyle(rule, parentStyle, strValue);
}

void HandleFontSize(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseFontSize(rule, parentStyle, strValue);
}

void HandleFontWeight(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseFontWeight(rule, parentStyle, strValue);
}

void HandleLineHeight(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseLineHeight(rule, parentStyle, strValue);
}

void HandleColor(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription&)
{
    CString strValue;
    if (!SingleValue(declaration, strValue) || item.m_pLayout == nullptr)
        return;
    const COLORREF clrNone = static_cast<COLORREF>(-1);
    const COLORREF clr = item.m_pLayout->ParseColor(strValue, clrNone);
    if (clr != clrNone)
        rule.m_clrText = clr;
}

void HandleTextAlign(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription&)
{
    CString strValue;
    if (!SingleValue(declaration, strValue))
        return;
    if (strValue == "left")
        rule.m_nTextAlign = 0;
    else if (strValue == "center")
        rule.m_nTextAlign = 1;
    else if (strValue == "right")
        rule.m_nTextAlign = 2;
    else if (strValue == "justify")
        rule.m_nTextAlign = (rule.m_nTextAlign == 2 || rule.m_nTextAlign == 5) ? 5 : 3;
    else if (strValue == "justifywithlastline")
        rule.m_nTextAlign = 4;
    else if (strValue == "inherit")
        rule.m_nTextAlign = -1;
}

struct PropertyEntry
{
    const char* pszName;
    RichStyleHandler pfnHandler;
};

// In the order of the property table.
const PropertyEntry g_arrProperties[] = {
    {"display", HandleDisplay},
    {"content", HandleContent},
    {"list-style-image", HandleListStyleImage},
    {"list-style-position", HandleListStylePosition},
    {"list-style-type", HandleListStyleType},
    {"font", HandleFont},
    {"font-family", HandleFontFamily},
    {"font-style", HandleFontStyle},
    {"font-size", HandleFontSize},
    {"font-weight", HandleFontWeight},
    {"line-height", HandleLineHeight},
    {"color", HandleColor},
    {"text-align", HandleTextAlign},
};

} // namespace

RichStyleHandler FindCssPropertyHandler(LPCTSTR pszName)
{
    static const std::unordered_map<std::string, RichStyleHandler> s_mapHandlers = [] {
        std::unordered_map<std::string, RichStyleHandler> map;
        for (const PropertyEntry& entry : g_arrProperties)
            map.emplace(entry.pszName, entry.pfnHandler);
        return map;
    }();
    if (pszName == nullptr)
        return nullptr;
    const auto it = s_mapHandlers.find(pszName);
    return it != s_mapHandlers.end() ? it->second : nullptr;
}
