// CExtGridDataSortOrder: the keys a provider sorts by. Each record names a
// key column (in the order that decides the order of rows) or a key row (in
// the order that decides the order of columns), in provider indices, and a
// direction; the first record is the leading key.
//
// Archive form, packed little-endian: the record count as a plain 32-bit
// word, then per record the 32-bit signed index and one byte, 1 ascending and
// 0 descending (loading takes bit 0). Loading is all or nothing: the records
// are read into a temporary, and a short archive raises the archive exception
// and leaves the order as it was.
#pragma once

#include "framework/framework.h"

class CExtGridDataSortOrder : public CObject
{
    DECLARE_SERIAL(CExtGridDataSortOrder)
public:
    struct ITEM_INFO
    {
        enum e_flags_t : BYTE
        {
            ASCENDING = 0x01,
        };
        LONG m_nRowColNo;
        BYTE m_nFlags;

        // A record made without values: index -1, ascending.
        explicit ITEM_INFO(LONG nRowColNo = -1, bool bAscending = true)
            : m_nRowColNo(nRowColNo), m_nFlags(bAscending ? ASCENDING : 0)
        {}
        bool IsAscending() const { return (m_nFlags & ASCENDING) != 0; }
        void SetAscending(bool bAscending)
        {
            m_nFlags = static_cast<BYTE>(bAscending ? (m_nFlags | ASCENDING) : (m_nFlags & ~ASCENDING));
        }
        // Equal: same index and same direction.
        bool operator==(const ITEM_INFO& other) const
        {
            return m_nRowColNo == other.m_nRowColNo && IsAscending() == other.IsAscending();
        }
        bool operator!=(const ITEM_INFO& other) const { return !(*this == other); }
    };

    CExtGridDataSortOrder();
    CExtGridDataSortOrder(const CExtGridDataSortOrder& other);
    ~CExtGridDataSortOrder() override;
    CExtGridDataSortOrder& operator=(const CExtGridDataSortOrder& other);
    bool operator==(const CExtGridDataSortOrder& other) const;
    bool operator!=(const CExtGridDataSortOrder& other) const { return !(*this == other); }

    void Empty();
    bool IsEmpty() const;
    INT_PTR GetCount() const { return m_arrItems.GetSize(); }
    const ITEM_INFO& GetItem(INT_PTR nPos) const { return m_arrItems[nPos]; }
    void Add(LONG nRowColNo, bool bAscending = true) { m_arrItems.Add(ITEM_INFO(nRowColNo, bAscending)); }
    // No two records equal; one index in both directions is allowed.
    bool HasNoDuplicates() const;
    // The position of the first record with the index, or -1.
    INT_PTR FindItem(LONG nRowColNo) const;
    // An empty order becomes a copy of the other; otherwise each record of
    // the other is appended when its index is new, or else keeps its place
    // and is inverted (toggle) or takes the other record's direction.
    void Merge(const CExtGridDataSortOrder& other, bool bToggle = false);
    // Insert: indices >= first grow by count. Remove: records inside the run
    // go, indices behind it drop by count.
    void AdjustForInsertRemove(LONG nFirst, LONG nCount, bool bInsert);
    // The item at from ends just before the item that was at to.
    void AdjustForMove(LONG nFrom, LONG nTo);
    // Records naming first name second and the other way round.
    void AdjustForSwap(LONG nFirst, LONG nSecond);
    void Serialize(CArchive& ar) override;

    CArray<ITEM_INFO, const ITEM_INFO&> m_arrItems;
};
