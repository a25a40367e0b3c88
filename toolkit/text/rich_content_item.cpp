#include "toolkit/text/rich_content_item.h"

CExtRichContentItem::CExtRichContentItem(CExtRichContentLayout* pLayout, int nKind, CExtRichContentItem* pParent,
                                         CExtRichContentItem* pPrev, CExtRichContentItem* pNext)
    : m_pParent(pParent), m_pPrev(pPrev), m_pNext(pNext), m_nKind(nKind), m_rcItem(), m_pLayout(pLayout),
      m_pStyle(nullptr)
{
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
    while (!m_listAttributes.IsEmpty())
        delete m_listAttributes.RemoveHead();
    delete m_pStyle;
}

bool CExtRichContentItem::IsElement() const
{
    return m_nKind == ITEM_ELEMENT || m_nKind == ITEM_ROOT;
}

CExtRichStyleDescription& CExtRichContentItem::GetStyle()
{
    if (!IsElement() && m_pParent != nullptr)
        return m_pParent->GetStyle();
    if (m_pStyle == nullptr)
        m_pStyle = new CExtRichStyleDescription;
    return *m_pStyle;
}

int CExtRichContentItem::GetEffectivePosition()
{
    return IsElement() ? GetStyle().m_nPosition : 3;
}
