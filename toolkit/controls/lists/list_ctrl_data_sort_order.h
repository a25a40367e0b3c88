// CExtListCtrlDataSortOrder: the ordered list of (column, ascending) pairs by
// which a list view sorts its rows; the first entry is the first sort key.
// The header control keeps one to draw its sort arrows, the list view sorts
// by it and stores it with its column state.
//
// Stored form (Serialize), little-endian, no padding: a 4-byte entry count,
// then per entry the 4-byte signed column index and one byte whose bit 0 is
// the ascending flag.
#pragma once

#include "framework/framework.h"

#include <vector>

class CExtListCtrlDataSortOrder : public CObject
{
    DECLARE_SERIAL(CExtListCtrlDataSortOrder)
public:
    struct COLUMN_INFO
    {
        LONG nColumn = -1;
        bool bAscending = true;

        COLUMN_INFO() = default;
        COLUMN_INFO(LONG column, bool ascending) : nColumn(column), bAscending(ascending) {}
        // By column index, then descending before ascending.
        bool operator<(const COLUMN_INFO& other) const;
        bool operator==(const COLUMN_INFO& other) const
        {
            return nColumn == other.nColumn && bAscending == other.bAscending;
        }
        bool operator!=(const COLUMN_INFO& other) const { return !(*this == other); }
    };

    CExtListCtrlDataSortOrder() = default;
    CExtListCtrlDataSortOrder(const CExtListCtrlDataSortOrder& other);
    CExtListCtrlDataSortOrder& operator=(const CExtListCtrlDataSortOrder& other);
    ~CExtListCtrlDataSortOrder() override = default;

    bool operator==(const CExtListCtrlDataSortOrder& other) const { return m_arrItems == other.m_arrItems; }
    bool operator!=(const CExtListCtrlDataSortOrder& other) const { return !(*this == other); }

    void Empty() { m_arrItems.clear(); }
    bool IsEmpty() const { return m_arrItems.empty(); }
    int GetCount() const { return static_cast<int>(m_arrItems.size()); }
    const COLUMN_INFO& GetAt(int nIndex) const { return m_arrItems[static_cast<size_t>(nIndex)]; }
    void Add(const COLUMN_INFO& info) { m_arrItems.push_back(info); }
    // The index of the first entry for the column, -1 when none.
    int FindColumn(LONG nColumn) const;
    // Merges another order into this one: an empty order becomes a copy of
    // it; otherwise each of its entries, in its order, is appended when its
    // column is not here yet, and else reverses the present entry's direction
    // (bInvert) or takes the other entry's direction.
    void UpdateOrder(const CExtListCtrlDataSortOrder& other, bool bInvert);

    // Loading empties the order first and appends every entry read.
    void Serialize(CArchive& ar) override;

    std::vector<COLUMN_INFO> m_arrItems;
};
