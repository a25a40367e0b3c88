// CExtReportGridSortOrder: the report grid's order of columns, each with a
// direction; its first group-count entries are the grouping columns,
// outermost first, the rest only sort. A column appears at most once.
#pragma once

#include "framework/framework.h"

class CExtReportGridColumn;
class CExtReportGridWnd;

class CExtReportGridSortOrder : public CObject
{
    DECLARE_DYNCREATE(CExtReportGridSortOrder)
public:
    CExtReportGridSortOrder();
    CExtReportGridSortOrder(const CExtReportGridSortOrder& other);
    ~CExtReportGridSortOrder() override;
    CExtReportGridSortOrder& operator=(const CExtReportGridSortOrder& other);

    // ---- its operations, in slot order ----------------------------------------
    virtual void Assign(const CExtReportGridSortOrder& other);
    // Same entries, same directions, same group count.
    virtual bool IsEqual(const CExtReportGridSortOrder& other) const;
    virtual void Empty();
    virtual bool IsEmpty() const;
    virtual INT GetCount() const;
    virtual INT GetGroupCount() const;
    // 0 .. count, else false.
    virtual bool SetGroupCount(INT nGroupCount);
    // Null outside 0 .. count - 1.
    virtual CExtReportGridColumn* GetAt(INT nPos, bool* pbAscending = nullptr) const;
    // Refused for a null column, a bad position or a column present at
    // another position; tells the column its direction.
    virtual bool SetAt(CExtReportGridColumn* pColumn, INT nPos, bool bAscending);
    // Refused for a null column or one already present; a position outside
    // 0 .. count appends. Tells the column its direction.
    virtual bool Insert(CExtReportGridColumn* pColumn, INT nPos = -1, bool bAscending = true);
    // Count 0 succeeds at once; the group count is left as it is.
    virtual bool Remove(INT nPos, INT nCount = 1);
    // -1 for none (and for null).
    virtual INT Find(const CExtReportGridColumn* pColumn) const;
    // Every column's owner is the grid (when one is given); no column twice
    // (when asked). The third flag adds nothing.
    virtual bool Validate(const CExtReportGridWnd* pGrid, bool bCheckDuplicates = true, bool bReserved = false) const;

    bool IsOwnedBy(const CExtReportGridWnd* pGrid) const;
    bool HasNoDuplicates() const;

protected:
    CTypedPtrArray<CPtrArray, CExtReportGridColumn*> m_arrColumns;
    CArray<bool, bool> m_arrAscending;
    INT m_nGroupCount;
};
