// The lots of one tender notice: storage whose lots never move, hash indexes
// by (lot, item) and by lot number, the bulk construction of lots and their
// bids, and the linking of cluster items to their heads.
//
// A bulk transfer builds tens of thousands of lots, so nothing here allocates
// per lot or per bid: lots and bid entries are built in place in pooled
// blocks (they never move), lots that arrive in key order are found by binary
// search of their keys and the hash indexes (flat open-addressing tables) are
// built only once a key arrives out of order, and the heads' item tables are
// carved out of shared blocks of pointers.
#pragma once

#include "framework/platform.h"
#include "auction/block_pool.h"
#include "auction/key_index.h"
#include "auction/lot.h"

#include <memory>
#include <vector>

class CServerMessage;
class CTender;

class CLotArray
{
public:
    // Bulk records are 88 bytes.
    enum
    {
        kBulkRecordBytes = 88
    };

    CLotArray() = default;
    CLotArray(const CLotArray&) = delete;
    CLotArray& operator=(const CLotArray&) = delete;
    ~CLotArray() { RemoveAll(); }

    int GetCount() const { return static_cast<int>(m_lots.size()); }
    CLot* GetAt(int i) const
    {
        return i >= 0 && static_cast<size_t>(i) < m_lots.size() ? m_lots[static_cast<size_t>(i)] : nullptr;
    }
    double GetTotalQuantity() const { return m_totalQuantity; }

    // Index of the first lot with the six-part key, or -1.
    int IndexOf(BYTE modality, int32_t offerer, BYTE year, WORD number, WORD lot, WORD item) const;
    int IndexOf(const CTenderKey& tender, WORD lot, WORD item) const;
    // The first lot with the same six-part key as the given one, or null.
    CLot* Find(const CLot& lot) const;
    // The lot with the given lot and item numbers (any tender key), or null.
    CLot* FindLot(WORD lot, WORD item) const;
    // Index of the lot addressed by bytes 22..33 of the record, or -1; also
    // yields the room mask of its tender (when roomMask is given and found).
    int FindByFrame(const CServerMessage& record, WORD* roomMask = nullptr) const;

    // The first lot with the tender key and lot number of the given one (item
    // not compared); without one, appends a new head made from it. Null only
    // when memory runs out.
    CLot* FindOrAddClusterHead(CTender* tender, const CLot& lot);
    // Lots, cluster items left out, that are not finished (states 8..11,
    // 15..19).
    int CountOpenLots() const;

    // Bulk record type 3: makes a lot from the record, links it to its
    // cluster head where the record says so, appends it. Returns the new lot,
    // or null when memory ran out. A record whose key is already in the
    // array (a lot sent again, or the head of items that came before it)
    // updates that lot instead: its quantity, prices, state and ICMS values
    // become the record's, and no lot is added (UpdateBulkLot).
    CLot* AddBulkLot(CTender* tender, const BYTE* record);
    // Bulk record type 1: applies the bid to the lot with the record's lot and
    // item numbers and records the participant code on the tender. Returns
    // the lot found, or null (a bid for lot 0 item 0 that matches no lot is
    // then the caller's to give to every lot: IsTenderWideBid,
    // ApplyTenderWideBid).
    CLot* ApplyBulkBid(CTender* tender, const BYTE* record);
    // Whether a bid record's lot and item numbers are both 0.
    static bool IsTenderWideBid(const BYTE* record);

    // Walks of every lot (linking, a bid for every lot, the quantities, the
    // end of a load) count their lots on the caller's pacer (may be null),
    // so that a tender of millions of lots does not hold its caller's
    // window; when it answers false the walk stops there and false is
    // returned.

    // Bulk record type 12: links every lot to its head, then recalculates
    // every cluster head it met and every head that sums a newly linked
    // item's bids. The lots it linked once are not walked again: an end
    // record repeated in one load, with no lot since, costs nothing, and one
    // after more lots links only those.
    bool LinkClusters(CTender* tender, CWalkPacer* pacer = nullptr);

    // A bid for lot 0 item 0 where the tender has no such lot: applied with
    // value 0 to every lot (the participant gets an entry on each, a closing
    // lot reopens), each head recalculated once after its items. Such bids
    // multiply by the tender's size, so the caller keeps a budget of lots
    // they may reach (decreased here by the lot count): a bid that would
    // take more is refused whole (kTenderWideOverBudget, nothing changed).
    enum TenderWideResult
    {
        kTenderWideApplied,
        kTenderWideStopped, // the pacer stopped it half-way
        kTenderWideOverBudget
    };
    TenderWideResult ApplyTenderWideBid(int32_t low, int32_t high, double pct1, double pct2, WORD order, int32_t user,
                                        size_t& budget, CWalkPacer* pacer = nullptr);
    TenderWideResult ApplyTenderWideBid(const BYTE* record, size_t& budget, CWalkPacer* pacer = nullptr);

    // Whether a repeated lot record changed a quantity since the sums were
    // last made (RecomputeQuantities makes them again).
    bool AreQuantitiesStale() const { return m_quantitiesStale; }
    // Sets every totals head's quantity to its own record's plus those of
    // the items counted in it, and the tender's total to the sum of every
    // lot's own quantity: sums made afresh from the kept values, never by
    // differences (a first copy of 1e16 or NaN would stay in them).
    bool RecomputeQuantities(CTender* tender, CWalkPacer* pacer = nullptr);

    void RemoveAll();

    // A bulk load: between BeginLoad and EndLoad, what the load's records
    // may change again and again (a standing whose lot's worth changed, a
    // head's sums) is made once, at EndLoad, instead of after each record;
    // nothing reads it meanwhile (the lists show the model once loaded).
    // EndLoad walks in steps (false: the pacer stopped it half-way).
    void BeginLoad() { m_loading = true; }
    bool IsLoading() const { return m_loading; }
    bool EndLoad(CWalkPacer* pacer = nullptr);
    // A lot with work left for EndLoad (once on the list). Out of memory,
    // the work is done at once.
    void Defer(CLot* lot);

    // Array order; each entry points into m_pool.
    using Storage = std::vector<CLot*>;
    Storage::const_iterator begin() const { return m_lots.begin(); }
    Storage::const_iterator end() const { return m_lots.end(); }

private:
    friend class CBidArray; // builds the bid entries of this array's lots in m_bidPool
    enum : uint32_t
    {
        kNoLot = 0xFFFFFFFFu
    };

    // Makes room for `count` more lots (storage, array, keys and, once built,
    // both indexes), so that building and appending them cannot fail. False
    // when memory runs out (nothing changed that matters: only capacity grew).
    // (The checks run for every bulk lot and are inline; growing is not.)
    bool ReserveMore(size_t count)
    {
        return (!m_indexed && m_pool.HasRoom(count) && m_lots.capacity() - m_lots.size() >= count &&
                m_keys.capacity() - m_keys.size() >= count) ||
               Grow(count);
    }
    bool Grow(size_t count);
    // To be called before appending a lot with the given (lot, item) key:
    // a key that does not follow the keys so far in order ends the sorted
    // run, and the hash indexes are built. False when memory runs out.
    bool PrepareAppend(uint32_t key) { return m_indexed || m_keys.empty() || key > m_keys.back() || StartIndexing(); }
    bool StartIndexing();
    // Builds both hash indexes over the lots so far (with room for two more).
    // Throws std::bad_alloc, leaving the array unindexed.
    void BuildIndexes();
    // Appends and indexes a lot built in the pool; PrepareAppend and
    // ReserveMore must have made room, so nothing here can fail.
    CLot* Append(CLot* lot)
    {
        const uint32_t index = static_cast<uint32_t>(m_lots.size());
        const uint32_t key = PackLotItem(lot->m_lot, lot->m_item);
        if (m_indexed)
        {
            m_byLotItem.Insert(key, index);
            m_byLotNumber.Insert(lot->m_lot, index);
        }
        m_keys.push_back(key);
        m_lots.push_back(lot);
        return lot;
    }
    // Index of the first lot with the (lot, item) key, or with the lot
    // number; kNoLot when there is none.
    uint32_t FirstWithLotItem(uint32_t key) const;
    uint32_t FirstWithLotNumber(WORD lot) const;
    // A lot record for a lot already in the array: the record's quantity
    // (the lot's running totals and its totals head follow), opening price
    // (also the best value while no bid is best), state and ICMS values.
    // Key and cluster flags stay: they place the lot among its items.
    CLot* UpdateBulkLot(uint32_t index, const BYTE* record);
    // The own quantity kept for the lot at the index, or null; noting one
    // for an index that has one changes nothing.
    double* FindOwnQuantity(uint32_t index);
    void NoteOwnQuantity(uint32_t index, double quantity);
    // Enters the lot in the head's item table (growing it; a head without
    // a table gets one of at least sizeHint entries) and sets its head.
    void LinkToHead(CLot* lot, CLot* head, size_t sizeHint = 0);
    // Room for `count` item-table entries, all null; null when memory runs out.
    CLot** AllocateItemTable(size_t count);

    Storage m_lots;             // array order; lots never move
    CBlockPool<CLot> m_pool;    // owns the lots
    CBlockPool<CBid> m_bidPool; // owns the bid entries of the lots
    // The (lot, item) key of each lot, in array order. A bulk transfer sends
    // a tender's lots in key order: while the keys are strictly increasing,
    // lookups are binary searches of this array and no hash index is kept
    // (keeping them cost about as much as building the lots). The first key out
    // of order (a duplicate, a lot sent late, a head appended by cluster
    // linking) builds the hash indexes, which are then kept up to date.
    std::vector<uint32_t> m_keys;
    bool m_indexed = false;
    CKeyIndex<uint32_t, CGroupedKeyHash> m_byLotItem;   // (lot, item) -> first index
    CKeyIndex<uint32_t, CGroupedKeyHash> m_byLotNumber; // lot number -> first index
    // Blocks from which the item tables of this array's heads are carved.
    std::vector<std::unique_ptr<CLot*[]>> m_itemBlocks;
    size_t m_itemBlockFree = 0; // unused entries at the end of the last block
    size_t m_itemBlockSize = 0;
    double m_totalQuantity = 0.0;
    CLot* m_lastHead = nullptr;        // FindOrAddClusterHead's last answer
    uint32_t m_lastHeadIndex = kNoLot; // and its index
    // The quantity of its own record of each lot that counts items'
    // quantities in its own (a totals head; 0 for one made for items that
    // came before its record): what a repeated record replaces, and what
    // RecomputeQuantities starts each such lot from.
    // (Array index, own quantity) by index: heads are appended in order, so
    // the entries are nearly always appended, and a walk of the lots meets
    // them in order.
    std::vector<std::pair<uint32_t, double>> m_ownQuantities;
    CLot* m_lastOwnHead = nullptr; // the head whose own quantity was noted last
    bool m_quantitiesStale = false;
    // Lots a repeated record updated since the sums were made (each once,
    // marked kQuantityUpdated): their quantity copies follow the new sums.
    std::vector<CLot*> m_updatedLots;
    // Lots with work left for the end of the load (marked kDeferred).
    std::vector<CLot*> m_deferred;
    bool m_loading = false;
    // Lots below this index have been linked (LinkClusters).
    size_t m_linkedCount = 0;
};
