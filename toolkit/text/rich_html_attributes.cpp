#include "toolkit/text/rich_html_attributes.h"

#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_rule.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const char g_szWhiteSpace[] = " \t\r\n";

// The attribute's value trimmed and lower-cased.
CString Normalized(const CExtRichContentItem& attribute)
{
    CString str = attribute.m_strValue;
    str.Trim(g_szWhiteSpace);
    str.MakeLower();
    return str;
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

// A relative size ("+n", "-n") adds to the size factor, so "-1" makes the
// height 0; an absolute size n is MulDiv(MulDiv(|n|, dpi, 72), 7, 3) pixels.
void HandleSize(CExtRichContentItem&, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                const CExtRichStyleDescription&)
{
    const CString& strValue = attribute.m_strValue;
    if (strValue.IsEmpty())
        return;
    const int nNumber = std::atoi(strValue);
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

void HandleColor(CExtRichContentItem& item, CExtRichContentItem& attribute, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription&)
{
    const CString strValue = Normalized(attribute);
    if (strValue.IsEmpty() || item.m_pLayout == nullptr)
        return;
    const COLORREF clrNone = static_cast<COLORREF>(-1);
    const COLORREF clr = item.m_pLayout->ParseColor(strValue, clrNone);
    if (clr != clrNone)
        rule.m_clrText = clr;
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

struct AttributeEntry
{
    const char* pszName;
    RichStyleHandler pfnHandler;
};

// In the order of the attribute table.
const AttributeEntry g_arrAttributes[] = {
    {"class", HandleClass},
    {"size", HandleSize},
    {"color", HandleColor},
    {"align", HandleAlign},
};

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
