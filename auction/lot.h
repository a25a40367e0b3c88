// One lot of a tender notice, or one item of a split lot: its key, state,
// prices, bids and cluster links, the rules by which bids, state changes and
// cluster recalculation change it, and the drawing of its row's cells.
//
// Lots are created by CLotArray during the bulk transfer and never move
// afterwards; heads, item tables and the client windows keep pointers to them.
#pragma once

#include "framework/platform.h"
#include "auction/bid.h"
#include "auction/lot_state.h"
#include "auction/tender_key.h"

#include <memory>
#include <vector>

class CServerMessage;
class CTender;
class CLotArray;
class CClientList;
class CDC;

enum LotMode : BYTE
{
    kModeNotSet = 0,
    kModeSale = 2,    // "Venda": highest bid wins
    kModePurchase = 3 // "Compra": lowest bid wins
};

// Divergences found by CLot::CheckBestBid (bit set).
enum BestBidCheck : unsigned
{
    kCheckConsistent = 0,
    kCheckNoBestBid = 1,     // no entry for the best key: nothing compared
    kCheckWinnerDiffers = 2, // "Ganhador Divergente"
    kCheckOrderDiffers = 4,  // "Ordem Divergente"
    kCheckValueDiffers = 8   // "Lance Divergente"
};

// What the model's walks have cost since the counts were last cleared
// (ModelWalks() = CModelWalks()): tests hold a load's cost to a count of
// entries visited, never to a time.
struct CModelWalks
{
    size_t rankedBids = 0;  // entries placed in a standing by a whole re-rank
    size_t summedBids = 0;  // items' entries added up by a whole cluster sum
    size_t sharesMoved = 0; // items' shares taken from or put into a participant's sum one by one
    size_t lotsWalked = 0;  // lots visited by walks of a tender's lots
    size_t resetBids = 0;   // entries zeroed by a reset that walked every entry of its lot
    size_t grownSlots = 0;  // slots of lots' entry tables made by growing them (the entries' array and index)
    size_t grownTables = 0; // such tables grown
};
CModelWalks& ModelWalks();

// Work on the user-interface thread that may be long (a load's records, a
// walk of a tender's lots or of a lot's bids) asks keepGoing (may be null)
// after every kStep units of work (a record, a lot or a bid each), so that
// it does not hold its caller's window; a false answer stops it. One pacer
// serves a whole load, its records and its walks alike: a record that
// walks a hundred lots weighs a hundred.
using KeepGoingFn = bool (*)(void* context);
class CWalkPacer
{
public:
    enum : size_t
    {
        kStep = 256,
        // Slots of a lot's tables made larger that weigh as much as a lot
        // visited (GrowthWeight).
        kGrownSlotsPerUnit = 16
    };
    // The weight of a step that made tables larger by this many slots (a
    // lot that grows its entries' array and index to 32,768 slots weighs
    // some thousands of lots).
    static size_t GrowthWeight(size_t grownSlots) { return grownSlots / kGrownSlotsPerUnit; }
    CWalkPacer(KeepGoingFn keepGoing, void* context) : m_keepGoing(keepGoing), m_context(context) {}
    // Counts work done; false once keepGoing answered false.
    bool Step(size_t units = 1)
    {
        m_done += units;
        if (m_done < kStep)
            return true;
        m_done = 0;
        return m_keepGoing == nullptr || m_keepGoing(m_context);
    }

private:
    KeepGoingFn m_keepGoing;
    void* m_context;
    size_t m_done = 0;
};

// What only some lots ever get during a session (a minimum variation, a
// defence deadline, a convocation), kept apart so that the tens of thousands
// of lots of a bulk transfer stay small.
struct CLotExtras
{
    double minimumVariation = 0.0;
    int64_t defenceDeadline = 0;
    int32_t convocationLow = 0;
    int32_t convocationHigh = 0;
    // A cluster head's entries whose values are not their sums yet (bids
    // sent to the head itself, or items' bids summed later).
    std::vector<CBid*> unsummed;
    // Once the lot's bids have been reset (a new opening price): the
    // entries whose value was set since, which the next reset zeroes.
    std::vector<CBid*> setSinceReset;
};

class CLot
{
public:
    enum
    {
        kMaxItemNumber = 1001, // item numbers above are not entered in a head's item table
        kColumnCount = 8
    };
    // Seconds since 1970 (UTC) on the installed clock (CClock, which tests
    // replace).
    static int64_t Now();

    CLot() = default;
    CLot(const CLot&) = delete;
    CLot& operator=(const CLot&) = delete;

    // --- key -------------------------------------------------------------
    BYTE GetModality() const { return m_modality; }
    int32_t GetOfferer() const { return m_offerer; }
    BYTE GetYear() const { return m_year; }
    WORD GetTenderNumber() const { return m_tenderNumber; }
    WORD GetLotNumber() const { return m_lot; }
    WORD GetItemNumber() const { return m_item; }
    CTenderKey GetTenderKey() const { return CTenderKey(m_modality, m_offerer, m_year, m_tenderNumber); }
    bool HasKey(const CTenderKey& tender, WORD lot, WORD item) const
    {
        return m_modality == tender.modality && m_offerer == tender.offerer && m_year == tender.year &&
               m_tenderNumber == tender.number && m_lot == lot && m_item == item;
    }
    CTender* GetTender() const { return m_pTender; }

    // --- fields ------------------------------------------------------------
    WORD GetState() const { return m_state; }
    BYTE GetMode() const { return m_mode; }
    double GetQuantity() const { return m_quantity; }
    double GetQuantityCopy() const { return m_quantityCopy; }
    double GetValueBeforePriceChange() const { return m_valueBeforePriceChange; }
    double GetOpeningPrice() const { return m_openingPrice; }
    double GetBestValueField() const { return m_bestValue; } // the "Melhor Pço" column
    int32_t GetBestKeyLow() const { return m_bestLow; }
    int32_t GetBestKeyHigh() const { return m_bestHigh; }
    bool HasBestBid() const { return !(m_bestLow == -1 && m_bestHigh == -1); }
    bool ArePricesHidden() const { return (m_flags & kPricesHiddenFlag) != 0; }
    int32_t GetCounter() const { return m_counter; }
    BYTE GetIcmsFlag() const { return m_icms; }
    double GetIcmsPercent1() const { return m_icms1; }
    double GetIcmsPercent2() const { return m_icms2; }
    WORD GetNextOrderField() const { return m_nextOrder; }
    int32_t GetClusterFlag() const { return m_clusterFlag; }
    int32_t GetTotalsFlag() const { return m_totalsFlag; }
    CLot* GetHead() const { return m_pHead; }
    short GetItemCount() const { return m_itemCount; }
    // The item table entry (0..1001), or null.
    CLot* GetItem(int item) const { return item >= 0 && item < m_itemTableSize ? m_items[item] : nullptr; }
    // One past the highest item table entry in use.
    int GetItemTableSize() const { return m_itemTableSize; }
    int32_t GetConvocationLow() const { return m_extras ? m_extras->convocationLow : 0; }
    int32_t GetConvocationHigh() const { return m_extras ? m_extras->convocationHigh : 0; }
    bool HasConvocation() const { return GetConvocationLow() != 0 || GetConvocationHigh() != 0; }

    // --- bids ----------------------------------------------------------------
    CBidArray& GetBids() { return m_bids; }
    const CBidArray& GetBids() const { return m_bids; }
    int GetBidCount() const { return m_bids.GetCount(); }
    CBid* GetBid(int i) const { return m_bids.GetAt(i); }
    CBid* FindBid(int32_t low, int32_t high) const { return m_bids.Find(low, high); }

    // --- predicates ------------------------------------------------------------
    bool IsClusterLot() const { return m_clusterFlag != 0 && m_totalsFlag != 0 && m_item == 0; }
    bool IsClusterItem() const { return m_clusterFlag != 0 && m_totalsFlag != 0 && m_item > 0; }
    bool IsOpenForBids() const { return IsLotStateIn(m_state, kGroupOpenForBids); }
    bool IsGoingOnceOrTwice() const { return IsLotStateIn(m_state, kGroupGoingOnceOrTwice); }
    bool IsWithdrawing() const { return IsLotStateIn(m_state, kGroupWithdrawing); }
    bool IsNegotiated() const { return IsLotStateIn(m_state, kGroupNegotiated); }
    bool IsNegotiatedOrConvocation() const { return IsLotStateIn(m_state, kGroupNegotiatedOrConvocation); }
    bool IsInExtension() const { return IsLotStateIn(m_state, kGroupExtension); }
    // Whether the lot's bids are the sums of its items' bids (a cluster head
    // that counts items: Recalc adds them up).
    bool SumsItems() const { return m_clusterFlag != 0 && m_itemCount > 0; }

    // --- rules -------------------------------------------------------------------
    // Refuses states outside 8..19 (debugger note, false); otherwise counts
    // the change, sets the state (on a cluster head also on its items).
    bool SetState(WORD state);
    // The same assignment without range check and without counting.
    void SetStateAll(WORD state);
    void StartExtension() { SetStateAll(kStateExtension); }
    void EndExtension(bool negotiated) { SetStateAll(negotiated ? kStateNegotiated : kStateWithdrawn); }

    // Applies a bid (percentages in percent; user -1 = none). Returns true.
    bool AddBid(int32_t low, int32_t high, double value, double pct1, double pct2, WORD order, int32_t user);
    // Finds or creates the participant's entry (value 0) and sets its order.
    CBid* RegisterParticipant(int32_t low, int32_t high, WORD order, int32_t user);
    // The best bid by the rule over every entry, every entry ranked again (a
    // walk: the lot's own operations keep the standing in order a change
    // at a time, and never call it; it is for entries set directly).
    void RecalcBestBid();
    // Equalized value of the best key's entry; 0 without one.
    double GetBestValue() const;
    // Cluster recalculation (only with the cluster flag): a head that sums
    // its items holds, for each participant, the sum of the participant's
    // items' bids, kept up to date bid by bid (a changed item entry moves
    // its own share of its participant's sum, nothing else); then the best
    // bid as after a walk from none. Each sum is exact, rounded once to the
    // nearest double: the same whatever the order of the items' bids.
    void Recalc();
    // Value equalized by this lot's ICMS rule.
    double EqualizeIcmsValue(double value, double pct1, double pct2) const;

    bool SetDisqualified(int32_t low, int32_t high, bool flag);
    void Classify(int32_t low, int32_t high);
    void Disqualify(int32_t low, int32_t high);

    void SetOpeningPrice(double value);
    // A new price (event 140): only for lots that are neither sale nor
    // purchase, and only while open for bids. Returns whether it applied.
    bool SetNewPrice(double value);
    // False only when memory runs out (the variation is then not kept).
    bool SetMinimumVariation(double value);
    double GetMinimumVariation() const { return m_extras ? m_extras->minimumVariation : 0.0; }
    void SetPricesHidden(bool flag) { SetFlag(kPricesHiddenFlag, flag); }
    void SetCounter(int32_t n) { m_counter = n; }
    void SetShowTotals(bool flag) { SetFlag(kShowTotalsFlag, flag); }
    bool GetShowTotals() const { return (m_flags & kShowTotalsFlag) != 0; }
    void SetDefenceTime(int64_t seconds);
    // The deadline while it has not passed; once passed it is cleared and 0
    // is returned.
    int64_t GetDefenceDeadline();
    void MarkConvocation(int32_t low, int32_t high);
    // The head's next order number, post-incremented; 0 without a head.
    WORD NextOrder();
    // The highest item number whose item has a minimum variation > 0, else 0.
    int FindItemWithMinimumVariation() const;
    // Consistency check of event 150; returns the BestBidCheck bits and notes
    // each divergence on the debugger output. Changes nothing.
    unsigned CheckBestBid(int32_t low, int32_t high, double value, WORD order) const;

    // Fills bytes 22..49 of a command record: tender key, lot, item, change
    // counter and state (serial 0).
    void FillFrame(CServerMessage& record) const;

    // --- drawing -----------------------------------------------------------------
    // Draws one cell of the lot's row (columns 0..7) into the device context.
    // The client list decides the winner column's names (null: the installed
    // client seam's list).
    void DrawCell(HDC hdc, int column, const RECT& rect, const CClientList* clients = nullptr) const;
    void DrawCell(CDC* pDC, int column, const RECT& rect) const;
    // The text of the row's first cell ("Edital"): the tender's number,
    // "012", on a lot's row (and on an item's row of a lot shown as a
    // total), else empty. Written into text (size characters); returns it.
    const char* FormatTenderCell(char* text, size_t size) const;

private:
    friend class CLotArray;
    friend class CBidArray;

    enum : BYTE
    {
        kShowTotalsFlag = 1,
        kPricesHiddenFlag = 2,
        kRankStale = 4,        // the standing is to be made again whole (its lot's worth changed)
        kSumsStale = 8,        // a head's sums are to be made again whole
        kDeferred = 16,        // on its array's list of work left for the end of the load
        kQuantityUpdated = 32, // a repeated record changed the quantity since the sums were made
        kResetsListed = 64,    // the extras list the entries set since the last reset
    };
    void SetFlag(BYTE flag, bool on) { m_flags = static_cast<BYTE>(on ? m_flags | flag : m_flags & ~flag); }
    // Whether work that a load may repeat is left for its end (the lot is in
    // an array that is being loaded).
    bool IsDeferring() const;

    // AddBid; sumNow false leaves an item's head to be summed later (a bid
    // for every lot of a tender recalculates each head once, after its
    // items).
    void ApplyBid(int32_t low, int32_t high, double value, double pct1, double pct2, WORD order, int32_t user,
                  bool sumNow);
    // Every entry's value to 0, no best bid (a new opening price); an item
    // then has its head sum its changed participants again.
    void ResetBids();
    // An entry's value was set: listed for the next reset.
    void NoteValueSet(CBid& bid);
    // Puts the entry where it now stands (or takes it out when it cannot be
    // best: sale, 0 or less; purchase, 0 or disqualified; never a value that
    // cannot be shown). Nothing while a whole re-rank is due.
    void Rank(CBid& bid);
    // The best bid from the standing; hadBest false lets a first best bid
    // open a lot without an opening price.
    void SettleBest(bool hadBest);
    // Every entry ranked again (the lot's worth changed); false when the
    // pacer stopped it.
    bool RerankAll(CWalkPacer* pacer = nullptr);
    // The standing is to be remade (a load leaves it for its end).
    void MarkRankStale();
    // The lot's bids are now worth something else (a repeated record with
    // other ICMS values): its standing, and a head's sums that hold them.
    void BidsWorthChanged();

    // Cluster sums (on the head). Whether this lot's entries count in its
    // head's sums (an item in its head's table).
    bool IsSummedItem() const;
    // An item's entry was made or changed its value: its share of the
    // participant's sum moves, and the head entry takes the sum now
    // (sumNow) or is noted for later.
    void ItemEntryChanged(CBid& itemEntry, bool sumNow);
    // The item entry's share of the head entry's sum becomes what the entry
    // is now worth; false when memory ran out (the sums are then stale).
    bool MoveShare(CBid& headEntry, CBid& itemEntry);
    // The head entry's value becomes its sum; it is then ranked.
    void Resum(CBid& headEntry);
    void MarkUnsummed(CBid& headEntry);
    void ResumUnsummed();
    // Every sum made again from every item (the chains too); false when the
    // pacer stopped it.
    bool RecalcSums(CWalkPacer* pacer = nullptr);
    // The sums must be made again whole (a load leaves it for its end).
    void MarkSumsStale();
    // What a recalculation ends with: the quantity copy, and the best bid as
    // from none.
    void FinishSums();
    // Work a load left for its end; false when the pacer (may be null)
    // stopped it.
    bool SettleDeferred(CWalkPacer* pacer);

    // The lot's extras, made on first use; null when memory runs out.
    CLotExtras* Extras();
    void RestartClosing(); // a changed bid in a closing state reopens the lot

    // Members are ordered by size (doubles first, bytes last), which keeps
    // the lot at 120 bytes instead of 200: a bulk transfer builds tens of
    // thousands of them.
    double m_bestValue = 0.0;
    double m_quantityCopy = 0.0;
    double m_valueBeforePriceChange = 0.0;
    double m_openingPrice = 0.0;
    double m_quantity = 0.0;
    double m_icms1 = 0.0;
    double m_icms2 = 0.0;

    CBidArray m_bids;
    std::unique_ptr<CLotExtras> m_extras;

    int32_t m_offerer = 0; // key
    int32_t m_bestLow = -1;
    int32_t m_bestHigh = -1;
    int32_t m_counter = 0;
    CTender* m_pTender = nullptr;
    CLotArray* m_pArray = nullptr; // the array that holds the lot, if any
    // Item table: entries 0..m_itemTableSize-1, grown on demand up to 1002
    // entries. The entries live in the owning CLotArray's storage.
    CLot** m_items = nullptr;
    CLot* m_pHead = nullptr;

    WORD m_tenderNumber = 0; // key
    WORD m_lot = 0;          // key
    WORD m_item = 0;         // key
    WORD m_state = kStateNegotiating;
    WORD m_nextOrder = 0;
    short m_itemCount = 0;
    WORD m_itemTableSize = 0;
    WORD m_itemTableCapacity = 0;

    BYTE m_modality = 0; // key
    BYTE m_year = 0;     // key
    BYTE m_mode = kModeNotSet;
    BYTE m_icms = 0;
    BYTE m_flags = kShowTotalsFlag;
    BYTE m_clusterFlag = 0; // record bytes; widened by the getters
    BYTE m_totalsFlag = 0;
};
