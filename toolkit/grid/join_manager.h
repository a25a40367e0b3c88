// CExtGridJoinManager: the joined cells of a provider kept apart from the
// cells, as a map from the anchor's position (provider indices; low half the
// column, high half the row) to the join's size (columns, rows). Only joins
// larger than 1 x 1 are stored. The providers tell it of every structure
// change (OnStructureChanged); it corrects the joins and tells the provider
// what became of each one (OnCellsJoined, OnCellsUnjoined, OnJoinMoved,
// OnJoinResized).
//
// On removal, a join whose anchor lies inside the removed run is dropped;
// when it reached behind the run, what is left of it behind the run starts
// at the first removed position and stays a join: it is stored there (when
// it is still larger than 1 x 1) and announced as joined with its remaining
// size.
#pragma once

#include "toolkit/base/ext_hash_map.h"
#include "toolkit/grid/data_provider.h"

class CExtGridJoinManager : public CObject
{
    DECLARE_DYNCREATE(CExtGridJoinManager)
public:
    typedef CExtHashMapT<ULONGLONG, ULONGLONG, CSize, const CSize&> join_map_t;

    CExtGridJoinManager();
    ~CExtGridJoinManager() override;
    // The join map's archive form is its own; the manager writes nothing.
    void Serialize(CArchive& ar) override;
    // Removes the join stored there (telling the provider), then stores the
    // new size when it is larger than 1 x 1 (telling the provider).
    virtual void SetJoin(ULONG nColNo, ULONG nRowNo, LONG nColumns, LONG nRows, CExtGridDataProvider* pProvider);
    // The stored size, else (1, 1).
    virtual void GetJoin(CSize& size, ULONG nColNo, ULONG nRowNo) const;
    virtual void OnColumnsInserted(ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider);
    virtual void OnRowsInserted(ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider);
    virtual void OnColumnsRemoved(ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider);
    virtual void OnRowsRemoved(ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider);
    virtual void NotifyJoined(ULONG nColNo, ULONG nRowNo, LONG nColumns, LONG nRows, CExtGridDataProvider* pProvider);
    virtual void NotifyUnjoined(ULONG nColNo, ULONG nRowNo, LONG nColumns, LONG nRows, CExtGridDataProvider* pProvider);
    virtual void NotifyMoved(ULONG nOldColNo, ULONG nOldRowNo, ULONG nNewColNo, ULONG nNewRowNo, LONG nColumns,
                             LONG nRows, CExtGridDataProvider* pProvider);
    virtual void NotifyResized(ULONG nColNo, ULONG nRowNo, LONG nOldColumns, LONG nOldRows, LONG nNewColumns,
                               LONG nNewRows, CExtGridDataProvider* pProvider);

    static ULONGLONG MakeKey(ULONG nColNo, ULONG nRowNo)
    {
        return static_cast<ULONGLONG>(nColNo) | (static_cast<ULONGLONG>(nRowNo) << 32);
    }

    join_map_t m_mapJoins;

protected:
    void Inserted(bool bColumns, ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider);
    void Removed(bool bColumns, ULONG nFirst, ULONG nCount, CExtGridDataProvider* pProvider);
};

// CExtGDPJ: the join layer of a provider. The provider keeps its joined
// cells in a join manager of its own (the spreadsheet's form) instead of in
// the cells' spans; its structure changes reach that manager through
// GetJoinManager, and the manager's notifications come back to the
// provider's OnCellsJoined ... OnJoinResized.
template <class BASE>
class CExtGDPJ : public BASE
{
public:
    using BASE::BASE;

    CExtGridJoinManager* GetJoinManager() override { return &m_joinManager; }

    CExtGridJoinManager m_joinManager;
};
