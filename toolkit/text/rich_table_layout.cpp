#include "toolkit/text/rich_table_layout.h"

CExtRichTableLayout::~CExtRichTableLayout()
{
    Clear();
}

void CExtRichTableLayout::Clear()
{
    m_arrColumnPercents.RemoveAll();
    m_arrColumnWidths.RemoveAll();
    m_arrColumnMinWidths.RemoveAll();
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
    m_arrSpans.RemoveAll();
}
