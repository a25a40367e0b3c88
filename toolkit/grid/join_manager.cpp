/*
 * Keeps joins under their anchor's key and corrects the map when columns or rows are inserted or
 * removed. The calls for columns and rows lead to one routine per kind of change, which works on a
 * copied list: it sorts the joins by how the change hits them, takes the affected ones out of the
 * map, then stores them under their new key or size and reports them. The provider is called in
 * the middle of this, when joins further down the list may still be absent from the map, so its
 * handlers can't rely on a complete one.
 */
#include "toolkit/grid/join_manager.h"

#include <vector>

IMPLEMENT_DYNCREATE(CExtGridJoinManager, CObject)

namespace {

// A join as it was before a change; the notifications need the old anchor and size after the map
// has been altered.
struct CJoinEntry
{
    ULONG nColNo;
    ULONG nRowNo;
    CSize size;
};

bool IsLargerThanOne(const CSize& size)
{
    return size.cx > 1 || size.cy > 1;
}

// The anchor and extent along the changed direction.
ULONG JoinStart(const CJoinEntry& entry, bool bColumns)
{
    return bColumns ? entry.nColNo : entry.nRowNo;
}

LONGLONG JoinEnd(const CJoinEntry& entry, bool bColumns)
{
    // The first position behind the join, 5 for a start of 3 and an extent of 2. 64 bits keep the
    // sum from wrapping near the top of ULONG.
    return LONGLONG(JoinStart(entry, bColumns)) + (bColumns ? entry.size.cx : entry.size.cy);
}

std::vector<CJoinEntry> JoinsOf(const CExtGridJoinManager::join_map_t& map)
{
    // A copy, because the callers remove and add entries while they go through the joins.
    std::vector<CJoinEntry> joins;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;)
    {
        ULONGLONG nKey = 0;
        CSize size;
        map.GetNextAssoc(pos, nKey, size);
        joins.push_back({static_cast<ULONG>(nKey), static_cast<ULONG>(nKey >> 32), size});
    }
    return joins;
}

} // namespace

CExtGridJoinManager::CExtGridJoinManager() : m_mapJoins(10) {}

CExtGridJoinManager::~CExtGridJoinManager() {}

void CExtGridJoinManager::Serialize(CArchive& ar)
{
    (void)ar;
}

void CExtGridJoinManager::GetJoin(CSize& size, ULONG nColNo, ULONG nRowNo) const
{
    // Only an anchor is found; a cell covered by a join gets (1, 1) just like a free one.
    if (!m_mapJoins.Lookup(MakeKey(nColNo, nRowNo), size))
        size = CSize(1, 1);
}

void CExtGridJoinManager::SetJoin(ULONG nColNo, ULONG nRowNo, LONG nColumns, LONG nRows,
                                  CExtGridDataProvider* pProvider)
{
    CSize sizeOld;
    GetJoin(sizeOld, nColNo, nRowNo);
    // A stored join is announced as gone before the new one is stored, so setting 1 x 1 simply
    // un-joins. Joins at other anchors are not looked at, even where the new size overlaps them.
    if (IsLargerThanOne(sizeOld))
    {
        m_mapJoins.RemoveKey(MakeKey(nColNo, nRowNo));
        NotifyUnjoined(nColNo, nRowNo, sizeOld.cx, sizeOld.cy, pProvider);
    }
    const CSize sizeNew(nColumns, nRows);
    if (IsLargerThanOne(sizeNew))
    {
        m_mapJoins[MakeKey(nColNo, nRowNo)] = sizeNew;
        NotifyJoined(nColNo, nRowNo, nColumns, nRows, pProvider);
    }
}

void CExtGridJoinManager::OnColumnsInserted(ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider)
{
    Inserted(true, nFirst, nCount, pProvider);
}

void CExtGridJoinManager::OnRowsInserted(ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider)
{
    Inserted(false, nFirst, nCount, pProvider);
}

void CExtGridJoinManager::OnColumnsRemoved(ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider)
{
    Removed(true, nFirst, nCount, pProvider);
}

void CExtGridJoinManager::OnRowsRemoved(ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider)
{
    Removed(false, nFirst, nCount, pProvider);
}

void CExtGridJoinManager::Inserted(bool bColumns, ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider)
{
    if (nCount == 0 || m_mapJoins.IsEmpty())
        return;
    std::vector<CJoinEntry> moving, growing;
    for (const CJoinEntry& entry : JoinsOf(m_mapJoins))
    {
        const ULONG nStart = JoinStart(entry, bColumns);
        // An insertion at the anchor pushes the join along, one inside it stretches it, and one
        // right behind it leaves it alone. For a join over columns 2 to 4, two columns inserted at
        // 2 give the start 4, at 3 the extent 5, at 5 no change.
        if (nStart >= nFirst)
            moving.push_back(entry);
        else if (nFirst < JoinEnd(entry, bColumns))
            growing.push_back(entry);
    }
    // The old keys all leave before the first new one is stored. With joins at columns 2 and 4 of
    // a row and two columns inserted before them, the first moves onto the old key of the second,
    // which a later removal would otherwise delete.
    for (const CJoinEntry& entry : moving)
        m_mapJoins.RemoveKey(MakeKey(entry.nColNo, entry.nRowNo));
    for (const CJoinEntry& entry : growing)
        m_mapJoins.RemoveKey(MakeKey(entry.nColNo, entry.nRowNo));
    for (const CJoinEntry& entry : moving)
    {
        const ULONG nColNo = bColumns ? entry.nColNo + nCount : entry.nColNo;
        const ULONG nRowNo = bColumns ? entry.nRowNo : entry.nRowNo + nCount;
        m_mapJoins[MakeKey(nColNo, nRowNo)] = entry.size;
        NotifyMoved(entry.nColNo, entry.nRowNo, nColNo, nRowNo, entry.size.cx, entry.size.cy, pProvider);
    }
    for (const CJoinEntry& entry : growing)
    {
        CSize size = entry.size;
        (bColumns ? size.cx : size.cy) += static_cast<LONG>(nCount);
        m_mapJoins[MakeKey(entry.nColNo, entry.nRowNo)] = size;
        NotifyResized(entry.nColNo, entry.nRowNo, entry.size.cx, entry.size.cy, size.cx, size.cy, pProvider);
    }
}

void CExtGridJoinManager::Removed(bool bColumns, ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider)
{
    if (nCount == 0 || m_mapJoins.IsEmpty())
        return;
    const LONGLONG nEnd = LONGLONG(nFirst) + nCount;
    std::vector<CJoinEntry> moving, shrinking, dropped;
    for (const CJoinEntry& entry : JoinsOf(m_mapJoins))
    {
        const ULONG nStart = JoinStart(entry, bColumns);
        const LONGLONG nJoinEnd = JoinEnd(entry, bColumns);
        // With columns 3 to 5 removed, a join from 6 on moves, one that ends before 3 is
        // untouched, one over 1 to 4 shrinks, and one that starts at 4 is dropped, however far it
        // reaches.
        if (nStart >= nEnd)
            moving.push_back(entry);
        else if (nJoinEnd <= nFirst)
            continue;
        else if (nStart < nFirst)
            shrinking.push_back(entry);
        else
            dropped.push_back(entry);
    }
    for (const CJoinEntry& entry : dropped)
    {
        m_mapJoins.RemoveKey(MakeKey(entry.nColNo, entry.nRowNo));
        NotifyUnjoined(entry.nColNo, entry.nRowNo, entry.size.cx, entry.size.cy, pProvider);
    }
    for (const CJoinEntry& entry : moving)
        m_mapJoins.RemoveKey(MakeKey(entry.nColNo, entry.nRowNo));
    for (const CJoinEntry& entry : shrinking)
        m_mapJoins.RemoveKey(MakeKey(entry.nColNo, entry.nRowNo));
    for (const CJoinEntry& entry : moving)
    {
        const ULONG nColNo = bColumns ? entry.nColNo - nCount : entry.nColNo;
        const ULONG nRowNo = bColumns ? entry.nRowNo : entry.nRowNo - nCount;
        m_mapJoins[MakeKey(nColNo, nRowNo)] = entry.size;
        NotifyMoved(entry.nColNo, entry.nRowNo, nColNo, nRowNo, entry.size.cx, entry.size.cy, pProvider);
    }
    for (const CJoinEntry& entry : shrinking)
    {
        const LONGLONG nJoinEnd = JoinEnd(entry, bColumns);
        // The part of the join inside the run: for columns 1 to 4 with 3 to 5 removed, nJoinEnd is
        // 5 and nEnd 6, so 5 - 3 = 2 columns go and 2 remain.
        const LONG nInside = static_cast<LONG>((nJoinEnd < nEnd ? nJoinEnd : nEnd) - nFirst);
        CSize size = entry.size;
        (bColumns ? size.cx : size.cy) -= nInside;
        m_mapJoins[MakeKey(entry.nColNo, entry.nRowNo)] = size;
        NotifyResized(entry.nColNo, entry.nRowNo, entry.size.cx, entry.size.cy, size.cx, size.cy, pProvider);
    }
    // What a dropped join had behind the run now starts at the run's first
    // position.
    for (const CJoinEntry& entry : dropped)
    {
        const LONGLONG nJoinEnd = JoinEnd(entry, bColumns);
        // A join over columns 4 to 7 with 3 to 5 removed has nJoinEnd 8 and nEnd 6, so 2 columns
        // are left and start at 3. One that ended within the run leaves nothing.
        if (nJoinEnd <= nEnd)
            continue;
        CSize size = entry.size;
        (bColumns ? size.cx : size.cy) = static_cast<LONG>(nJoinEnd - nEnd);
        if (!IsLargerThanOne(size))
            continue;
        const ULONG nColNo = bColumns ? nFirst : entry.nColNo;
        const ULONG nRowNo = bColumns ? entry.nRowNo : nFirst;
        m_mapJoins[MakeKey(nColNo, nRowNo)] = size;
        NotifyJoined(nColNo, nRowNo, size.cx, size.cy, pProvider);
    }
}

void CExtGridJoinManager::NotifyJoined(ULONG nColNo, ULONG nRowNo, LONG nColumns, LONG nRows,
                                       CExtGridDataProvider* pProvider)
{
    // Without a provider the map is still corrected, only unannounced.
    if (pProvider != nullptr)
        pProvider->OnCellsJoined(nColNo, nRowNo, nColumns, nRows);
}

void CExtGridJoinManager::NotifyUnjoined(ULONG nColNo, ULONG nRowNo, LONG nColumns, LONG nRows,
                                         CExtGridDataProvider* pProvider)
{
    if (pProvider != nullptr)
        pProvider->OnCellsUnjoined(nColNo, nRowNo, nColumns, nRows);
}

void CExtGridJoinManager::NotifyMoved(ULONG nOldColNo, ULONG nOldRowNo, ULONG nNewColNo, ULONG nNewRowNo, LONG nColumns,
                                      LONG nRows, CExtGridDataProvider* pProvider)
{
    if (pProvider != nullptr)
        pProvider->OnJoinMoved(nOldColNo, nOldRowNo, nNewColNo, nNewRowNo, nColumns, nRows);
}

void CExtGridJoinManager::NotifyResized(ULONG nColNo, ULONG nRowNo, LONG nOldColumns, LONG nOldRows, LONG nNewColumns,
                                        LONG nNewRows, CExtGridDataProvider* pProvider)
{
    if (pProvider != nullptr)
        pProvider->OnJoinResized(nColNo, nRowNo, nOldColumns, nOldRows, nNewColumns, nNewRows);
}
