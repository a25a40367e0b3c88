// How the rich-content parsers read the text of values, kept out of the
// toolkit's public headers: the white-space and quote sets, trimmed and
// normalized values, ASCII digits, empty names, the trimmed value of an
// item's attribute and a number limited to a range.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_content_item.h"

#include <algorithm>

// Blank, tab, carriage return and line feed.
const char g_szWhiteSpace[] = " \t\r\n";
// The white-space set, then the quotes.
const char g_szQuoteTrimSet[] = " \t\r\n'\"";

// The value trimmed of the white-space set; a null text counts as empty.
inline CString Trimmed(const CString& strValue)
{
    CString str = strValue;
    str.Trim(g_szWhiteSpace);
    return str;
}
inline CString Trimmed(LPCTSTR pszValue)
{
    return Trimmed(CString(pszValue != nullptr ? pszValue : ""));
}

// Trimmed and lower-cased, as keywords are compared; a null text counts as
// empty.
inline CString Normalized(const CString& strValue)
{
    CString str = Trimmed(strValue);
    str.MakeLower();
    return str;
}
inline CString Normalized(LPCTSTR pszValue)
{
    return Normalized(CString(pszValue != nullptr ? pszValue : ""));
}

inline bool IsAsciiDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Null or empty.
inline bool IsEmptyName(LPCTSTR pszName)
{
    return pszName == nullptr || pszName[0] == '\0';
}

// The value of an attribute of an item, lower-cased and trimmed of blanks
// and quotes; empty when the attribute is missing.
inline CString TrimmedAttributeValue(CExtRichContentItem* pItem, LPCTSTR pszName)
{
    CExtRichContentItem* pAttribute = pItem->FindAttribute(pszName);
    if (pAttribute == nullptr)
        return CString();
    CString str = pAttribute->m_strValue;
    str.MakeLower();
    str.Trim(g_szQuoteTrimSet);
    return str;
}

inline int Clamp(int nValue, int nLow, int nHigh)
{
    return std::max(nLow, std::min(nValue, nHigh));
}
