// A rich-content tree written as a short text, so that tests state the
// tree they expect in one line:
//   word         "text"
//   blank run    [text]            (line feeds and tabs as \n and \t)
//   element      name{children} or name when it has none
// followed by ^ for an underlined run, ~ for hidden text, !n for a parse
// status; children are separated by one blank. The root is not written, only
// its children.
#pragma once

#include "toolkit/text/rich_content_layout.h"

#include <string>

inline std::string EscapedRunText(const CString& str)
{
    std::string strOut;
    for (int i = 0; i < str.GetLength(); ++i)
    {
        const char ch = str[i];
        if (ch == '\n')
            strOut += "\\n";
        else if (ch == '\t')
            strOut += "\\t";
        else if (ch == '\r')
            strOut += "\\r";
        else
            strOut += ch;
    }
    return strOut;
}

inline std::string DumpChildren(const CExtRichContentItem* pItem);

inline std::string DumpItem(const CExtRichContentItem* pItem)
{
    std::string strOut;
    switch (pItem->m_nKind)
    {
    case CExtRichContentItem::ITEM_WORD:
        strOut = "\"" + EscapedRunText(pItem->m_strText) + "\"";
        break;
    case CExtRichContentItem::ITEM_SPACE_RUN:
        strOut = "[" + EscapedRunText(pItem->m_strText) + "]";
        break;
    default:
        strOut = static_cast<LPCTSTR>(pItem->m_strText);
        if (!pItem->m_listChildren.IsEmpty())
            strOut += "{" + DumpChildren(pItem) + "}";
        break;
    }
    if (pItem->m_bUnderline)
        strOut += "^";
    if (pItem->m_bHiddenText)
        strOut += "~";
    if (pItem->m_nParseStatus != 0)
        strOut += "!" + std::to_string(pItem->m_nParseStatus);
    return strOut;
}

inline std::string DumpChildren(const CExtRichContentItem* pItem)
{
    std::string strOut;
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        if (!strOut.empty())
            strOut += " ";
        strOut += DumpItem(pItem->m_listChildren.GetNext(pos));
    }
    return strOut;
}

// The root's children; "(no root)" when the document has none.
inline std::string DumpTree(const CExtRichContentLayout& layout)
{
    const CExtRichContentItem* pRoot = layout.GetRootItem();
    return pRoot != nullptr ? DumpChildren(pRoot) : std::string("(no root)");
}
