// One participant's entry on a lot (CBid) and a lot's entries (CBidArray).
// Entries never move once created: other lots, heads and the bids list keep
// pointers to them.
#pragma once

#include "framework/platform.h"
#include "auction/tender_key.h"
#include "framework/string.h"
#include "auction/block_pool.h"
#include "auction/key_index.h"
#include "auction/exact_sum.h"

#include <memory>
#include <vector>

class CLot;

// A participant's document number as printed: its two ids read as one signed
// 64-bit number (low id in the low half), at least 14 characters, zero padded
// after the sign.
LPSTR FormatDocumentNumber(LPSTR out, size_t size, int32_t low, int32_t high);

// The key text the operator's pages take for a participant on a lot: the
// lot's year, modality, offerer, tender and lot numbers (unsigned, zero
// padded to 4, 2, 8, 6 and 5 digits; the offerer signed), the participant's
// document number, then the participant's text as it is.
CString BuildOperatorPageKey(const CLot& lot, int32_t low, int32_t high, LPCSTR text);

class CBid
{
public:
    enum
    {
        kMaxUsers = 64
    };

    CBid(int32_t low, int32_t high, CLot* lot) : m_keyLow(low), m_keyHigh(high), m_pLot(lot) {}
    CBid(const CBid&) = delete;
    CBid& operator=(const CBid&) = delete;

    int32_t GetKeyLow() const { return m_keyLow; }
    int32_t GetKeyHigh() const { return m_keyHigh; }
    bool HasKey(int32_t low, int32_t high) const { return m_keyLow == low && m_keyHigh == high; }
    CLot* GetLot() const { return m_pLot; }

    int32_t GetLastUser() const { return m_lastUser; }
    void SetLastUser(int32_t token) { m_lastUser = token; }
    BYTE GetFlag() const { return m_flag; }
    void SetFlag(BYTE flag) { m_flag = flag; }

    // Value, percentages, order and disqualification decide where the entry
    // stands on its lot. The lot's operations change them and keep its
    // standing (CBidArray::Rank) and a head's sums in step; set here
    // directly, they leave the standing as it was until the lot's
    // RecalcBestBid ranks every entry again.
    double GetValue() const { return m_value; }
    void SetValue(double v) { m_value = v; }
    double GetIcmsPercent1() const { return m_percent1; }
    double GetIcmsPercent2() const { return m_percent2; }
    void SetIcmsPercents(double p1, double p2)
    {
        m_percent1 = p1;
        m_percent2 = p2;
    }
    // The value equalized by the lot's ICMS rule.
    double GetEqualizedValue() const;

    WORD GetOrder() const { return m_order; }
    void SetOrder(WORD order) { m_order = order; }
    bool IsDisqualified() const { return m_disqualified != 0; }
    void SetDisqualified(bool flag) { m_disqualified = flag ? 1 : 0; }
    // Where the entry was made among its lot's entries (0 first).
    uint32_t GetSequence() const { return m_sequence; }
    int32_t GetTime() const { return m_time; }
    void SetTime(int32_t t) { m_time = t; }

    // Links a user token (at most 64; more are ignored). The first token
    // linked to an entry without a bidding user becomes its last user.
    void AddUser(int32_t token);
    bool HasUser(int32_t token) const;
    int GetUserCount() const { return static_cast<int>(m_users.size()); }
    int32_t GetUser(int i) const { return m_users[static_cast<size_t>(i)]; }

    // The participant's code from the tender's participant-code list, or
    // null when the list has none for this participant on this lot.
    LPCSTR FindParticipantCode() const;
    // The participant's code, or, when it has none, the participant's
    // document number as 14 zero-padded digits. Never empty; out must hold
    // at least 24 characters. Returns out.
    LPSTR FormatParticipantCode(LPSTR out, size_t size) const;
    // The same as a string.
    CString GetParticipantCode() const;

private:
    friend class CLot;
    friend class CBidArray;

    static constexpr uint32_t kNotRanked = 0xFFFFFFFFu;
    enum : BYTE
    {
        kSummed = 1,        // an item's entry counted in its head's sum (m_share)
        kSumDirty = 2,      // a head entry whose value is not its sum (a bid sent to the head itself)
        kSetSinceReset = 4, // on its lot's list of entries set since the last reset
    };

    int32_t m_keyLow;
    int32_t m_keyHigh;
    int32_t m_lastUser = -1;
    BYTE m_flag = 0;
    BYTE m_flag2 = 0;
    BYTE m_sumFlags = 0;
    BYTE m_disqualified = 0;
    CLot* m_pLot;
    double m_value = 0.0;
    double m_percent1 = 0.0;
    double m_percent2 = 0.0;
    WORD m_order = 0;
    int32_t m_time = 0;
    uint32_t m_sequence = 0;
    uint32_t m_rankPos = kNotRanked; // place in the lot's standing, or kNotRanked
    // A cluster's sums: on an item's entry, what it counts in its
    // participant's sum on the head (kSummed); on a head's entry, that sum,
    // kept exactly (made with the first share).
    double m_share = 0.0;
    std::unique_ptr<CExactSum> m_sum;
    std::vector<int32_t> m_users;
};

// Frees an entry unless it was built in a lot array's storage (which
// destroys it with its lots).
struct CBidDeleter
{
    bool owned = true;
    void operator()(CBid* bid) const
    {
        if (owned)
            delete bid;
    }
};

class CBidArray
{
public:
    CBidArray() = default;
    CBidArray(const CBidArray&) = delete;
    CBidArray& operator=(const CBidArray&) = delete;

    int GetCount() const { return m_entries ? static_cast<int>(m_entries->bids.size()) : 0; }
    CBid* GetAt(int i) const
    {
        return i >= 0 && i < GetCount() ? m_entries->bids[static_cast<size_t>(i)].get() : nullptr;
    }
    // The entry of the participant, or null (binary search).
    CBid* Find(int32_t low, int32_t high) const;
    // The entry of the participant; when there is none, a new one with the
    // given values, stamped with the time and given the next order number
    // of the lot's head (0 when the lot has no head). `lot` is the lot this
    // array belongs to: the entries of a lot kept in a CLotArray are built in
    // that array's storage. Null only when memory runs out (the array is
    // then unchanged).
    CBid* FindOrAdd(int32_t low, int32_t high, double value, double pct1, double pct2, int32_t user, CLot* lot,
                    int32_t time, BYTE flag);
    void RemoveAll();

    // The standing: the entries that can be best, ordered by the lot's rule
    // in a heap, so that a changed entry costs a logarithm and the best one
    // is the first. The lot gives each entry's key (lower stands higher) and
    // whether it can be best at all; equal keys go to the lower order, then
    // by where the entries were made (laterFirst: the later one).
    void Rank(CBid& bid, bool canBeBest, double key, bool laterFirst);
    // The first entry of the standing, or null.
    CBid* GetFirstRanked() const { return m_entries && !m_entries->rank.empty() ? m_entries->rank[0].bid : nullptr; }
    int GetRankedCount() const { return m_entries ? static_cast<int>(m_entries->rank.size()) : 0; }
    // Whether every entry that can be best is in the standing (false only
    // after memory ran out while one was added).
    bool IsRankComplete() const { return !m_entries || m_entries->rankComplete; }
    // Empties the standing (the entries stay).
    void ClearRank();
    // The hash index's probes and new seeds so far (0 while the entries are
    // few enough for the sorted index).
    size_t GetIndexProbes() const { return m_entries ? m_entries->hashed.GetInsertProbes() : 0; }
    size_t GetIndexReseeds() const { return m_entries ? m_entries->hashed.GetReseeds() : 0; }

    // Whether the best bid by the purchase rule (lowest non-zero equalized
    // value, disqualified entries left out, lower order wins ties) shares its
    // exact value with another participant's non-zero bid.
    bool HasTie() const;

    // Entries in the order they were created.
    using Storage = std::vector<std::unique_ptr<CBid, CBidDeleter>>;
    Storage::const_iterator begin() const { return GetStorage().begin(); }
    Storage::const_iterator end() const { return GetStorage().end(); }

private:
    using Index = std::vector<std::pair<uint64_t, CBid*>>;
    // Up to this many entries the index is a sorted array; past it a hash
    // index (a new participant whose key sorts first would move the whole
    // array: a lot of a million participants in falling key order took
    // hours).
    enum : size_t
    {
        kSortedIndexLimit = 256
    };
    struct RankSlot
    {
        double key;
        CBid* bid;
    };
    struct Entries
    {
        Storage bids; // creation order; entries never move
        Index index;  // sorted by packed participant key, while it is used
        // Packed participant key -> position in bids, once the entries
        // passed kSortedIndexLimit (index is then empty).
        CKeyIndex<uint64_t, CPackedKeyHash> hashed;
        // Where the entries are built: the lot array's storage, which
        // destroys them with its lots; null: each on the heap, owned here.
        CBlockPool<CBid>* pool = nullptr;
        // The standing (a binary heap; each ranked entry knows its place).
        std::vector<RankSlot> rank;
        bool laterFirst = false;
        bool rankComplete = true;
        // Where this array grows its tables early (0..7, see Grow): arrays
        // made one after another take the eight in turn.
        BYTE stagger = 0;
    };
    // Room for one more entry in the entries' array and, once used, the
    // hash index. A large table grows when it is between three quarters
    // and thirty-one thirty-seconds full, by the array's stagger, not only
    // when full: the lots of a tender that a bid for every lot fills
    // together grow an eighth at a time, never all in the same record.
    // Throws std::bad_alloc.
    void Grow(bool hashed);
    static bool StandsBefore(const RankSlot& a, const RankSlot& b, bool laterFirst);
    void Place(size_t pos, RankSlot slot);
    void SiftUp(size_t pos);
    void SiftDown(size_t pos);
    const Storage& GetStorage() const { return m_entries ? m_entries->bids : s_noBids; }

    static const Storage s_noBids;
    // Made with the first entry: most lots of a bulk transfer have no bids
    // yet, and an empty array then costs one pointer in the lot.
    std::unique_ptr<Entries> m_entries;
};
