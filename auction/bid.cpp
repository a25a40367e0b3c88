/*
 * Keeps the bids of a lot, one per participant, and finds, adds and ranks them. FindOrAdd appends
 * a new bid in order of arrival, files it under its participant in a sorted array or, past a
 * limit, a hash index, and then has the lot rank it. Rank keeps a binary heap with the best bid at
 * its front, and each ranked bid knows its own slot there, so it can be moved or taken out without
 * a search. Bids, lookup and heap live in one Entries block, made for the first bid and dropped
 * whole by RemoveAll. The rest formats a bid's participant as a code or a document number.
 */
#include "auction/bid.h"

#include "auction/lot.h"
#include "auction/lot_array.h"
#include "auction/number_format.h"
#include "auction/tender.h"
#include "auction/vector_reserve.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <new>

namespace {
// The room a bid array makes for its first bid (doubled after).
const size_t kFirstBidCapacity = 4;
} // namespace

// The digits come out last first and are then turned round behind the sign and the zeros. The sign
// counts towards the 14 characters: 123 gets 11 zeros, -123 gets a minus and 10 zeros. A longer
// number is not cut here, only by the caller's size.
LPSTR FormatDocumentNumber(LPSTR out, size_t size, int32_t low, int32_t high)
{
    // printf's "%014I64d": at least 14 characters, zero padded after the sign.
    const int64_t document = static_cast<int64_t>(PackParticipant(low, high));
    char digits[24];
    int n = 0;
    const bool negative = document < 0;
    // Negated as unsigned, because the magnitude of the lowest 64-bit value does not fit in an
    // int64_t.
    uint64_t u = negative ? 0 - static_cast<uint64_t>(document) : static_cast<uint64_t>(document);
    do
    {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    char text[32];
    int len = 0;
    if (negative)
        text[len++] = '-';
    for (int pad = 14 - (negative ? 1 : 0) - n; pad > 0; --pad)
        text[len++] = '0';
    while (n > 0)
        text[len++] = digits[--n];
    text[len] = '\0';
    if (out != nullptr && size > 0)
        std::snprintf(out, size, "%s", text);
    return out;
}

// The fields follow each other without separators, so their fixed widths are what tells them
// apart. Year 2020, modality 5, offerer 1234, tender 7 and lot 3 give "2020050000123400000700003",
// followed by the document number and the text.
CString BuildOperatorPageKey(const CLot& lot, int32_t low, int32_t high, LPCSTR text)
{
    char document[32];
    FormatDocumentNumber(document, sizeof(document), low, high);
    CString key;
    key.Format("%04u%02u%08" PRId32 "%06u%05u%s%s", static_cast<unsigned>(lot.GetYear()),
               static_cast<unsigned>(lot.GetModality()), static_cast<int32_t>(lot.GetOfferer()),
               static_cast<unsigned>(lot.GetTenderNumber()), static_cast<unsigned>(lot.GetLotNumber()), document,
               text != nullptr ? text : "");
    return key;
}

// Without a lot there is nothing to equalize by, so the plain value is returned.
double CBid::GetEqualizedValue() const
{
    return m_pLot != nullptr ? m_pLot->EqualizeIcmsValue(m_value, m_percent1, m_percent2) : m_value;
}

// Tokens past kMaxUsers are dropped without notice, and a repeated token is stored again. A last
// user of -1 means none yet, so only then does a token added here become the last user.
void CBid::AddUser(int32_t token)
{
    if (m_users.size() >= kMaxUsers)
        return;
    if (m_lastUser == -1)
        m_lastUser = token;
    m_users.push_back(token);
}

bool CBid::HasUser(int32_t token) const
{
    return std::find(m_users.begin(), m_users.end(), token) != m_users.end();
}

LPCSTR CBid::FindParticipantCode() const
{
    if (m_pLot == nullptr || m_pLot->GetTender() == nullptr)
        return nullptr;
    const CTender* tender = m_pLot->GetTender();
    const WORD lot = m_pLot->GetLotNumber();
    // Codes are looked up under item 1 (where the server files a split lot's
    // codes); a lot that is not split has them under its own item number.
    const CParticipantCode* entry = tender->FindParticipantCode(lot, 1, m_keyLow, m_keyHigh);
    if (entry == nullptr)
        entry = tender->FindParticipantCodeOnLot(lot, m_keyLow, m_keyHigh);
    return entry != nullptr ? entry->code : nullptr;
}

// An empty code counts as no code, so the document number stands in for both.
LPSTR CBid::FormatParticipantCode(LPSTR out, size_t size) const
{
    if (out == nullptr || size == 0)
        return out;
    LPCSTR code = FindParticipantCode();
    if (code != nullptr && code[0] != '\0')
    {
        std::snprintf(out, size, "%s", code);
    }
    else
    {
        FormatDocumentNumber(out, size, m_keyLow, m_keyHigh);
    }
    return out;
}

CString CBid::GetParticipantCode() const
{
    char text[32];
    return CString(FormatParticipantCode(text, sizeof(text)));
}

const CBidArray::Storage CBidArray::s_noBids;

// Once the hash index holds anything it alone is searched, since FindOrAdd empties the sorted
// array when it switches. The hash index gives positions in bids, the sorted array gives the bids
// themselves.
CBid* CBidArray::Find(int32_t low, int32_t high) const
{
    if (!m_entries)
        return nullptr;
    const uint64_t key = PackParticipant(low, high);
    if (m_entries->hashed.GetCount() != 0)
    {
        const uint32_t position = m_entries->hashed.Find(key);
        return position != m_entries->hashed.kNone ? m_entries->bids[position].get() : nullptr;
    }
    const Index& index = m_entries->index;
    auto it = std::lower_bound(index.begin(), index.end(), key,
                               [](const std::pair<uint64_t, CBid*>& e, uint64_t k) { return e.first < k; });
    return it != index.end() && it->first == key ? it->second : nullptr;
}

// A participant already present gets the existing bid back unchanged: the value, percents, user,
// time and flag passed in are then ignored, and the caller must set them. Returns null when memory
// runs out, in which case no bid has been added.
CBid* CBidArray::FindOrAdd(int32_t low, int32_t high, double value, double pct1, double pct2, int32_t user, CLot* lot,
                           int32_t time, BYTE flag)
{
    if (!m_entries)
    {
        try
        {
            m_entries.reset(new Entries);
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
        // Chosen once, from the first bid's lot, and kept for as long as the block lives, so its
        // bids all come from the same source and the deleter can treat them alike.
        if (lot != nullptr && lot->m_pArray != nullptr)
            m_entries->pool = &lot->m_pArray->m_bidPool;
        // Arrays take the values 0 to 7 in turn; Grow uses them to spread out the sizes at which
        // tables grow.
        static unsigned s_nextStagger = 0;
        m_entries->stagger = static_cast<BYTE>(s_nextStagger++ % 8);
    }
    Storage& bids = m_entries->bids;
    Index& index = m_entries->index;
    const uint64_t key = PackParticipant(low, high);
    const bool hashed = m_entries->hashed.GetCount() != 0;
    size_t pos = 0;
    if (hashed)
    {
        const uint32_t position = m_entries->hashed.Find(key);
        if (position != m_entries->hashed.kNone)
            return bids[position].get();
    }
    else
    {
        auto it = std::lower_bound(index.begin(), index.end(), key,
                                   [](const std::pair<uint64_t, CBid*>& e, uint64_t k) { return e.first < k; });
        if (it != index.end() && it->first == key)
            return it->second;
        // Kept as an offset, not an iterator, because reserving room in the index below may move
        // its storage.
        pos = static_cast<size_t>(it - index.begin());
    }

    // The index that takes the new entry: the sorted array until it would
    // pass its limit, then the hash index, built once from every entry.
    const bool toHash = hashed || bids.size() + 1 > kSortedIndexLimit;
    CBid* bid;
    try
    {
        // All that can throw is done in this block, before the bid is linked anywhere, so a
        // failure leaves no half-filed bid.
        Grow(hashed);
        if (!toHash)
        {
            ReserveOneMore(index, kFirstBidCapacity);
        }
        else if (!hashed)
        {
            // Once filled it is the one used: it holds every entry, also
            // when the entry below then cannot be made.
            m_entries->hashed.Reserve(bids.size() + 1); // may throw; nothing changed yet
            for (size_t i = 0; i < bids.size(); ++i)
                m_entries->hashed.Insert(PackParticipant(bids[i]->GetKeyLow(), bids[i]->GetKeyHigh()),
                                         static_cast<uint32_t>(i));
        }
        if (m_entries->pool != nullptr)
        {
            m_entries->pool->Reserve(1);
            bid = m_entries->pool->Construct(low, high, lot); // cannot fail: room reserved
        }
        else
        {
            bid = new CBid(low, high, lot);
        }
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    bid->SetValue(value);
    bid->SetIcmsPercents(pct1, pct2);
    bid->SetLastUser(user);
    bid->SetTime(time);
    bid->SetFlag(flag);
    bid->SetOrder(lot != nullptr ? lot->NextOrder() : 0);
    // Equals the bid's position in bids, so it must be taken before the append.
    bid->m_sequence = static_cast<uint32_t>(bids.size());
    bids.emplace_back(bid, CBidDeleter{m_entries->pool == nullptr}); // cannot fail: room reserved above
    if (toHash)
    {
        m_entries->hashed.Insert(key, static_cast<uint32_t>(bids.size() - 1)); // cannot fail: room reserved above
        // Swapping with an empty index gives its memory back, which clear() would not do.
        if (!index.empty())
            Index().swap(index);
    }
    else
    {
        index.insert(index.begin() + static_cast<std::ptrdiff_t>(pos), std::make_pair(key, bid));
    }
    if (lot != nullptr)
        lot->Rank(*bid); // a new entry may stand first at once
    return bid;
}

// Makes room for one more bid, and for one more key when the hash index is in use. Larger tables
// grow before they are full, at a point that depends on the stagger, so arrays filling at the same
// pace do not all reallocate at once. With 64 slots the point is 48 for stagger 0 and 62 for
// stagger 7, so the table doubles at the 49th or the 63rd bid.
void CBidArray::Grow(bool hashed)
{
    // Below this many slots a table grows when full (growing it costs
    // little).
    const size_t kStaggeredFrom = 64;
    const auto growthPoint = [this](size_t capacity) {
        return capacity < kStaggeredFrom ? capacity : capacity / 32 * (24 + m_entries->stagger);
    };
    Storage& bids = m_entries->bids;
    if (bids.size() + 1 > growthPoint(bids.capacity()))
    {
        const size_t capacity = bids.empty() ? kFirstBidCapacity : bids.capacity() * 2;
        bids.reserve(capacity); // may throw; nothing changed yet
        ModelWalks().grownSlots += capacity;
        ++ModelWalks().grownTables;
    }
    if (!hashed)
        return;
    CKeyIndex<uint64_t, CPackedKeyHash>& index = m_entries->hashed;
    const size_t limit = index.GetLimit(); // half the index's slots: it keeps one key in two at most
    const size_t count = index.GetCount() + 1;
    // The growth point is worked out in slots and halved into keys: with a limit of 64 and stagger
    // 3, 128 slots give 108, so the 55th key makes the index grow.
    if (count > (limit * 2 < kStaggeredFrom ? limit : growthPoint(limit * 2) / 2))
    {
        // Asking for limit + 1 forces a larger table even while count is still within the present
        // limit.
        index.Reserve(std::max(count, limit + 1)); // may throw; nothing changed yet
        ModelWalks().grownSlots += index.GetLimit() * 2;
        ++ModelWalks().grownTables;
    }
}

void CBidArray::RemoveAll()
{
    m_entries.reset();
}

// The lower key wins, then the lower order, then the sequence, whose direction laterFirst picks.
// Sequences differ within an array, so two different bids do not tie and the heap has one definite
// front.
bool CBidArray::StandsBefore(const RankSlot& a, const RankSlot& b, bool laterFirst)
{
    if (a.key != b.key)
        return a.key < b.key;
    const WORD orderA = a.bid->GetOrder(), orderB = b.bid->GetOrder();
    if (orderA != orderB)
        return orderA < orderB;
    return laterFirst ? a.bid->m_sequence > b.bid->m_sequence : a.bid->m_sequence < b.bid->m_sequence;
}

// Slot and position are written together; if they drifted apart, Rank would change or remove
// another bid's slot.
void CBidArray::Place(size_t pos, RankSlot slot)
{
    m_entries->rank[pos] = slot;
    slot.bid->m_rankPos = static_cast<uint32_t>(pos);
}

void CBidArray::SiftUp(size_t pos)
{
    std::vector<RankSlot>& heap = m_entries->rank;
    const RankSlot moving = heap[pos];
    // Parents drop into the hole while the moving slot is held aside, so it is written just once,
    // at its final place. From position 5 the way up is 2, then 0.
    while (pos > 0)
    {
        const size_t parent = (pos - 1) / 2;
        if (!StandsBefore(moving, heap[parent], m_entries->laterFirst))
            break;
        Place(pos, heap[parent]);
        pos = parent;
    }
    Place(pos, moving);
}

void CBidArray::SiftDown(size_t pos)
{
    std::vector<RankSlot>& heap = m_entries->rank;
    const RankSlot moving = heap[pos];
    const size_t count = heap.size();
    for (;;)
    {
        size_t child = 2 * pos + 1;
        if (child >= count)
            break;
        // The better of the two children must be the one to rise, or it would end up below its
        // sibling.
        if (child + 1 < count && StandsBefore(heap[child + 1], heap[child], m_entries->laterFirst))
            ++child;
        if (!StandsBefore(heap[child], moving, m_entries->laterFirst))
            break;
        Place(pos, heap[child]);
        pos = child;
    }
    Place(pos, moving);
}

// Adds the bid, moves it after a change of key, or takes it out when it cannot be best. laterFirst
// applies to the whole heap, so slots ordered under the other value must be cleared and ranked
// again.
void CBidArray::Rank(CBid& bid, bool canBeBest, double key, bool laterFirst)
{
    if (!m_entries)
        return;
    std::vector<RankSlot>& heap = m_entries->rank;
    m_entries->laterFirst = laterFirst;
    const uint32_t pos = bid.m_rankPos;
    if (!canBeBest)
    {
        if (pos == CBid::kNotRanked)
            return;
        // The last slot fills the hole and moves whichever way it must.
        bid.m_rankPos = CBid::kNotRanked;
        const RankSlot last = heap.back();
        heap.pop_back();
        // When the removed bid held the last slot itself, there is no hole to fill.
        if (pos < heap.size())
        {
            Place(pos, last);
            // The last slot may come from another branch and beat the hole's parent. In a heap of
            // keys 1, 10, 2, 11, 12, 3, removing 11 puts 3 below 10, and it has to rise. At most
            // one of the two sifts moves it.
            SiftUp(pos);
            SiftDown(last.bid->m_rankPos);
        }
        return;
    }
    if (pos == CBid::kNotRanked)
    {
        try
        {
            ReserveOneMore(heap, kFirstBidCapacity);
        }
        catch (const std::bad_alloc&)
        {
            m_entries->rankComplete = false; // the lot walks its entries instead
            return;
        }
        heap.push_back(RankSlot{key, &bid}); // cannot fail: room reserved above
        bid.m_rankPos = static_cast<uint32_t>(heap.size() - 1);
        SiftUp(heap.size() - 1);
        return;
    }
    heap[pos].key = key;
    SiftUp(pos);
    SiftDown(bid.m_rankPos);
}

// Empties the heap but keeps the bids, which must then be ranked again. This also lifts the mark
// left by a failed Rank, which a later successful one does not.
void CBidArray::ClearRank()
{
    if (!m_entries)
        return;
    for (const RankSlot& slot : m_entries->rank)
        slot.bid->m_rankPos = CBid::kNotRanked;
    m_entries->rank.clear();
    m_entries->rankComplete = true;
}

// Walks the bids themselves, so the answer does not depend on the heap being complete. The first
// pass finds the lowest usable value, the second looks for another participant with exactly that
// value: 100, 90, 90 is a tie, 100, 100, 90 is not.
bool CBidArray::HasTie() const
{
    const CBid* best = nullptr;
    double bestValue = 0.0;
    for (const auto& bid : *this)
    {
        if (bid->IsDisqualified())
            continue;
        const double v = bid->GetEqualizedValue();
        // A zero value counts as no offer and can neither lead nor tie.
        if (v == 0.0 || !IsShowableValue(v))
            continue;
        if (best == nullptr || v < bestValue || (v == bestValue && bid->GetOrder() < best->GetOrder()))
        {
            best = bid.get();
            bestValue = v;
        }
    }
    if (best == nullptr)
        return false;
    for (const auto& bid : *this)
    {
        if (bid.get() == best || bid->HasKey(best->GetKeyLow(), best->GetKeyHigh()))
            continue;
        const double v = bid->GetEqualizedValue();
        if (v != 0.0 && v == bestValue)
            return true;
    }
    return false;
}
