/*
 * Holds a list of sort keys and keeps it usable while rows or columns change. The Adjust methods
 * rewrite the stored indices when items are inserted, removed, moved or swapped, so a key goes on
 * naming the same item. Merge combines two orders, and Serialize writes the list or replaces it
 * from an archive. List position is key priority, so comparison and copying keep the sequence.
 */
#include "toolkit/grid/sort_order.h"

IMPLEMENT_SERIAL(CExtGridDataSortOrder, CObject, 1)

CExtGridDataSortOrder::CExtGridDataSortOrder() {}

CExtGridDataSortOrder::CExtGridDataSortOrder(const CExtGridDataSortOrder& other) : CObject()
{
    m_arrItems.Copy(other.m_arrItems);
}

CExtGridDataSortOrder::~CExtGridDataSortOrder() {}

CExtGridDataSortOrder& CExtGridDataSortOrder::operator=(const CExtGridDataSortOrder& other)
{
    // CArray::Copy must not be given its own array as the source, hence the test.
    if (this != &other)
        m_arrItems.Copy(other.m_arrItems);
    return *this;
}

bool CExtGridDataSortOrder::operator==(const CExtGridDataSortOrder& other) const
{
    if (m_arrItems.GetSize() != other.m_arrItems.GetSize())
        return false;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i] != other.m_arrItems[i])
            return false;
    return true;
}

void CExtGridDataSortOrder::Empty()
{
    m_arrItems.RemoveAll();
}

bool CExtGridDataSortOrder::IsEmpty() const
{
    return m_arrItems.GetSize() == 0;
}

bool CExtGridDataSortOrder::HasNoDuplicates() const
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        for (INT_PTR j = i + 1; j < m_arrItems.GetSize(); ++j)
            if (m_arrItems[i] == m_arrItems[j])
                return false;
    return true;
}

INT_PTR CExtGridDataSortOrder::FindItem(LONG nRowColNo) const
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i].m_nRowColNo == nRowColNo)
            return i;
    return -1;
}

void CExtGridDataSortOrder::Merge(const CExtGridDataSortOrder& other, bool bToggle)
{
    if (this == &other)
        return;
    if (IsEmpty())
    {
        *this = other;
        return;
    }
    // FindItem also sees records appended by earlier rounds. If the other order holds index 3
    // ascending and then descending, and 3 is new here, the first is added and the second turns it
    // to descending.
    for (INT_PTR i = 0; i < other.m_arrItems.GetSize(); ++i)
    {
        const ITEM_INFO& item = other.m_arrItems[i];
        const INT_PTR nPos = FindItem(item.m_nRowColNo);
        if (nPos < 0)
            m_arrItems.Add(item);
        else if (bToggle)
            m_arrItems[nPos].SetAscending(!m_arrItems[nPos].IsAscending());
        else
            m_arrItems[nPos].SetAscending(item.IsAscending());
    }
}

void CExtGridDataSortOrder::AdjustForInsertRemove(LONG nFirst, LONG nCount, bool bInsert)
{
    if (nCount == 0)
        return;
    // 64-bit sums: a run may end past the 32-bit range of the indices.
    const LONGLONG nEnd = LONGLONG(nFirst) + nCount;
    // Walking backwards lets RemoveAt close the gap without skipping a record. Removing 3 items
    // from 2 gives nEnd 5: index 1 stays, 2 to 4 are dropped, 7 becomes 4.
    for (INT_PTR i = m_arrItems.GetSize(); i-- > 0;)
    {
        ITEM_INFO& item = m_arrItems[i];
        if (item.m_nRowColNo < nFirst)
            continue;
        if (bInsert)
            item.m_nRowColNo = static_cast<LONG>(item.m_nRowColNo + LONGLONG(nCount));
        else if (item.m_nRowColNo >= nEnd)
            item.m_nRowColNo = static_cast<LONG>(item.m_nRowColNo - LONGLONG(nCount));
        else
            m_arrItems.RemoveAt(i);
    }
}

void CExtGridDataSortOrder::AdjustForMove(LONG nFrom, LONG nTo)
{
    // Moving an item before itself or before its successor leaves the sequence unchanged.
    if (nFrom == nTo || LONGLONG(nFrom) + 1 == nTo)
        return;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    {
        LONG& nIndex = m_arrItems[i].m_nRowColNo;
        // Moving 1 to 4 turns 1 into 3, 2 into 1 and 3 into 2, while 4 stays. Moving 4 to 1 turns
        // 4 into 1 and shifts 1 to 3 up by one.
        if (nIndex == nFrom)
            nIndex = nFrom < nTo ? nTo - 1 : nTo;
        else if (nFrom < nTo && nIndex > nFrom && nIndex < nTo)
            --nIndex;
        else if (nFrom > nTo && nIndex >= nTo && nIndex < nFrom)
            ++nIndex;
    }
}

void CExtGridDataSortOrder::AdjustForSwap(LONG nFirst, LONG nSecond)
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    {
        LONG& nIndex = m_arrItems[i].m_nRowColNo;
        // The else keeps a record just changed to nSecond from being changed back.
        if (nIndex == nFirst)
            nIndex = nSecond;
        else if (nIndex == nSecond)
            nIndex = nFirst;
    }
}

void CExtGridDataSortOrder::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<DWORD>(m_arrItems.GetSize());
        for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
            ar << m_arrItems[i].m_nRowColNo << static_cast<BYTE>(m_arrItems[i].IsAscending() ? 1 : 0);
        return;
    }
    // The count is not trusted for allocation: the records grow as they are
    // read, and the order changes only once all of them are in.
    DWORD nCount = 0;
    ar >> nCount;
    CArray<ITEM_INFO, const ITEM_INFO&> arrRead;
    for (DWORD i = 0; i < nCount; ++i)
    {
        LONG nIndex = 0;
        BYTE nFlags = 0;
        ar >> nIndex >> nFlags;
        arrRead.Add(ITEM_INFO(nIndex, (nFlags & 0x01) != 0));
    }
    m_arrItems.Copy(arrRead);
}
