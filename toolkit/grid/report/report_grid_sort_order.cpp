/*
 * Keeps the report grid's sort order as two parallel arrays, one of column pointers and one of
 * directions, with a count of the positions that group. An index means the same entry in both
 * arrays, so each change is made to both. Insert and SetAt refuse null and repeated columns and
 * pass the direction on to the column. The columns are only referred to and are not deleted here,
 * so they must outlive their entries.
 */
#include "toolkit/grid/report/report_grid_sort_order.h"

#include "toolkit/grid/report/report_grid_column.h"

IMPLEMENT_DYNCREATE(CExtReportGridSortOrder, CObject)

CExtReportGridSortOrder::CExtReportGridSortOrder() : m_nGroupCount(0) {}

// CObject cannot be copied, so the base is default constructed and Assign copies the members.
CExtReportGridSortOrder::CExtReportGridSortOrder(const CExtReportGridSortOrder& other) : CObject(), m_nGroupCount(0)
{
    Assign(other);
}

CExtReportGridSortOrder::~CExtReportGridSortOrder() {}

CExtReportGridSortOrder& CExtReportGridSortOrder::operator=(const CExtReportGridSortOrder& other)
{
    Assign(other);
    return *this;
}

void CExtReportGridSortOrder::Assign(const CExtReportGridSortOrder& other)
{
    // Without this test, assigning an order to itself would empty it before the copy.
    if (&other == this)
        return;
    m_arrColumns.RemoveAll();
    m_arrAscending.RemoveAll();
    m_arrColumns.Copy(other.m_arrColumns);
    m_arrAscending.Copy(other.m_arrAscending);
    m_nGroupCount = other.m_nGroupCount;
}

bool CExtReportGridSortOrder::IsEqual(const CExtReportGridSortOrder& other) const
{
    // Equal counts are settled first, so the loop's index is valid in both orders.
    if (GetCount() != other.GetCount() || m_nGroupCount != other.m_nGroupCount)
        return false;
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
        if (m_arrColumns[i] != other.m_arrColumns[i] || m_arrAscending[i] != other.m_arrAscending[i])
            return false;
    return true;
}

void CExtReportGridSortOrder::Empty()
{
    m_arrColumns.RemoveAll();
    m_arrAscending.RemoveAll();
    m_nGroupCount = 0;
}

bool CExtReportGridSortOrder::IsEmpty() const
{
    return m_arrColumns.GetSize() == 0;
}

INT CExtReportGridSortOrder::GetCount() const
{
    return static_cast<INT>(m_arrColumns.GetSize());
}

INT CExtReportGridSortOrder::GetGroupCount() const
{
    return m_nGroupCount;
}

bool CExtReportGridSortOrder::SetGroupCount(INT nGroupCount)
{
    // With three columns 0 to 3 are accepted; 4 is refused and the old count stays.
    if (nGroupCount < 0 || nGroupCount > GetCount())
        return false;
    m_nGroupCount = nGroupCount;
    return true;
}

// Outside the range the answer is null and pbAscending is left unwritten.
CExtReportGridColumn* CExtReportGridSortOrder::GetAt(INT nPos, bool* pbAscending) const
{
    if (nPos < 0 || nPos >= GetCount())
        return nullptr;
    if (pbAscending != nullptr)
        *pbAscending = m_arrAscending[nPos];
    return m_arrColumns[nPos];
}

bool CExtReportGridSortOrder::SetAt(CExtReportGridColumn* pColumn, INT nPos, bool bAscending)
{
    if (pColumn == nullptr || nPos < 0 || nPos >= GetCount())
        return false;
    const INT nFound = Find(pColumn);
    // The column may already stand at nPos itself, which allows a change of direction alone.
    if (nFound >= 0 && nFound != nPos)
        return false;
    m_arrColumns[nPos] = pColumn;
    m_arrAscending[nPos] = bAscending;
    pColumn->SetSortAscending(bAscending);
    return true;
}

bool CExtReportGridSortOrder::Insert(CExtReportGridColumn* pColumn, INT nPos, bool bAscending)
{
    if (pColumn == nullptr || Find(pColumn) >= 0)
        return false;
    // A position out of range appends: with two entries, both -1 and 5 become 2.
    if (nPos < 0 || nPos > GetCount())
        nPos = GetCount();
    m_arrColumns.InsertAt(nPos, pColumn);
    m_arrAscending.InsertAt(nPos, bAscending);
    pColumn->SetSortAscending(bAscending);
    return true;
}

bool CExtReportGridSortOrder::Remove(INT nPos, INT nCount)
{
    if (nCount == 0)
        return true;
    // Subtracting avoids the overflow that nPos + nCount could have. With three entries and nPos
    // 1, at most 2 can be removed.
    if (nPos < 0 || nCount < 0 || nPos >= GetCount() || nCount > GetCount() - nPos)
        return false;
    m_arrColumns.RemoveAt(nPos, nCount);
    m_arrAscending.RemoveAt(nPos, nCount);
    return true;
}

INT CExtReportGridSortOrder::Find(const CExtReportGridColumn* pColumn) const
{
    if (pColumn == nullptr)
        return -1;
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
        if (m_arrColumns[i] == pColumn)
            return static_cast<INT>(i);
    return -1;
}

// A null grid skips the ownership test; the unnamed last parameter has no effect.
bool CExtReportGridSortOrder::Validate(const CExtReportGridWnd* pGrid, bool bCheckDuplicates, bool) const
{
    if (pGrid != nullptr && !IsOwnedBy(pGrid))
        return false;
    if (bCheckDuplicates && !HasNoDuplicates())
        return false;
    return true;
}

// An empty order passes for each grid, while a null entry fails.
bool CExtReportGridSortOrder::IsOwnedBy(const CExtReportGridWnd* pGrid) const
{
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
        if (m_arrColumns[i] == nullptr || m_arrColumns[i]->GetOwnerGrid() != pGrid)
            return false;
    return true;
}

bool CExtReportGridSortOrder::HasNoDuplicates() const
{
    // Each entry is compared only with those after it, which covers every pair once.
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
        for (INT_PTR j = i + 1; j < m_arrColumns.GetSize(); ++j)
            if (m_arrColumns[i] == m_arrColumns[j])
                return false;
    return true;
}
