/*
 * Keeps the ordered sort keys of a list view, merges a new request into them and stores them in an
 * archive. A column is looked up by a linear search that gives its first entry, and UpdateOrder
 * relies on this to change a present key in place, so its rank is kept. Loading works on a local
 * list and swaps it in at the end.
 */
#include "toolkit/controls/lists/list_ctrl_data_sort_order.h"

IMPLEMENT_SERIAL(CExtListCtrlDataSortOrder, CObject, VERSIONABLE_SCHEMA | 1)

bool CExtListCtrlDataSortOrder::COLUMN_INFO::operator<(const COLUMN_INFO& other) const
{
    if (nColumn != other.nColumn)
        return nColumn < other.nColumn;
    // Equal entries compare false both ways, which a sort needs.
    return !bAscending && other.bAscending;
}

// CObject cannot be copied, so its part is built afresh.
CExtListCtrlDataSortOrder::CExtListCtrlDataSortOrder(const CExtListCtrlDataSortOrder& other)
    : CObject(), m_arrItems(other.m_arrItems)
{}

CExtListCtrlDataSortOrder& CExtListCtrlDataSortOrder::operator=(const CExtListCtrlDataSortOrder& other)
{
    if (this != &other)
        m_arrItems = other.m_arrItems;
    return *this;
}

int CExtListCtrlDataSortOrder::FindColumn(LONG nColumn) const
{
    for (size_t i = 0; i < m_arrItems.size(); ++i)
        if (m_arrItems[i].nColumn == nColumn)
            return static_cast<int>(i);
    return -1;
}

void CExtListCtrlDataSortOrder::UpdateOrder(const CExtListCtrlDataSortOrder& other, bool bInvert)
{
    if (IsEmpty())
    {
        *this = other;
        return;
    }
    for (const COLUMN_INFO& info : other.m_arrItems)
    {
        // With (2, ascending) here, merging (2, ascending) and (5, descending) with bInvert gives
        // (2, descending), (5, descending).
        const int nIndex = FindColumn(info.nColumn);
        if (nIndex < 0)
            m_arrItems.push_back(info);
        else if (bInvert)
            m_arrItems[static_cast<size_t>(nIndex)].bAscending = !m_arrItems[static_cast<size_t>(nIndex)].bAscending;
        else
            m_arrItems[static_cast<size_t>(nIndex)].bAscending = info.bAscending;
    }
}

void CExtListCtrlDataSortOrder::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<DWORD>(m_arrItems.size());
        for (const COLUMN_INFO& info : m_arrItems)
            ar << info.nColumn << static_cast<BYTE>(info.bAscending ? 1 : 0);
        return;
    }
    // Read whole before it replaces the entries: a stream that ends early
    // raises the archive's end-of-file exception and changes nothing.
    std::vector<COLUMN_INFO> arrRead;
    DWORD dwCount = 0;
    ar >> dwCount;
    // The list grows as entries arrive, so the count alone allocates nothing.
    for (DWORD i = 0; i < dwCount; ++i)
    {
        COLUMN_INFO info;
        BYTE nFlags = 0;
        ar >> info.nColumn >> nFlags;
        info.bAscending = (nFlags & 1) != 0;
        arrRead.push_back(info);
    }
    m_arrItems.swap(arrRead);
}
