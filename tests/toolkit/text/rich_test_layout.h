// A rich-content document for tests: every text run is 7 pixels per byte
// wide and 13 pixels high, so that no result depends on the installed fonts;
// drawn runs are recorded instead of painted. And helpers that build item
// trees by hand.
#pragma once

#include "toolkit/text/rich_content_layout.h"

#include <cstring>
#include <string>
#include <vector>

class FixedRunLayout : public CExtRichContentLayout
{
public:
    static const int RUN_CHAR_WIDTH = 7;
    static const int RUN_HEIGHT = 13;

    struct DrawnRun
    {
        std::string strText;
        int x;
        int y;
    };

    explicit FixedRunLayout(int nRotationAngle = 0) : CExtRichContentLayout(nullptr, TEXT_KIND_MARKUP, nRotationAngle)
    {}

    void MeasureTextRun(SIZE& size, HDC, const char* pszText, int nLength) override
    {
        size.cx = size.cy = 0;
        if (pszText == nullptr || nLength == 0)
            return;
        if (nLength < 0)
            nLength = static_cast<int>(std::strlen(pszText));
        size.cx = RUN_CHAR_WIDTH * nLength;
        size.cy = RUN_HEIGHT;
    }
    bool DrawTextRun(HDC, int x, int y, const char* pszText, int nLength) override
    {
        if (pszText == nullptr || nLength == 0)
            return false;
        if (nLength < 0)
            nLength = static_cast<int>(std::strlen(pszText));
        m_drawn.push_back({std::string(pszText, nLength), x, y});
        return true;
    }

    // A new item of the document: the root, or a child of pParent (the
    // document owns it).
    CExtRichContentItem* AddItem(int nKind, CExtRichContentItem* pParent = nullptr, const char* pszText = nullptr)
    {
        CExtRichContentItem* pItem = new CExtRichContentItem(this, nKind, pParent);
        if (pszText != nullptr)
            pItem->m_strText = pszText;
        m_listItems.AddTail(pItem);
        if (pParent != nullptr)
            pParent->m_listChildren.AddTail(pItem);
        return pItem;
    }
    CExtRichContentItem* AddRoot() { return AddItem(CExtRichContentItem::ITEM_ROOT); }
    CExtRichContentItem* AddElement(CExtRichContentItem* pParent, const char* pszTag)
    {
        return AddItem(CExtRichContentItem::ITEM_ELEMENT, pParent, pszTag);
    }
    // An attribute (kind 3 to 5) of an element; the element owns it.
    static CExtRichContentItem* AddAttribute(CExtRichContentItem* pElement, const char* pszName, const char* pszValue,
                                             int nKind = CExtRichContentItem::ITEM_ATTRIBUTE)
    {
        CExtRichContentItem* pItem = new CExtRichContentItem(pElement->m_pLayout, nKind, pElement);
        pItem->m_strText = pszName;
        pItem->m_strValue = pszValue;
        pElement->m_listAttributes.AddTail(pItem);
        return pItem;
    }

    std::vector<DrawnRun> m_drawn;
};
