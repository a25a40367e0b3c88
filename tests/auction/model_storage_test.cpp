// The lot storage of a tender at sizes that cross many storage blocks: lots
// and item tables never move, the indexes find the first lot of a key
// whatever keys the server sends, and the array can be emptied and rebuilt.
#include "auction/key_index.h"
#include "auction/tender_key.h"
#include "tests/auction/colliding_keys.h"
#include "tests/auction/model_builders.h"

#include <gtest/gtest.h>

#include <vector>

using namespace model_test;

namespace {

// Lots 1..n; every 7th lot number is a cluster with `items` items.
struct BigTender
{
    OneTender m;
    std::vector<CLot*> added;
    explicit BigTender(int lots, int items)
    {
        for (int lot = 1; lot <= lots; ++lot)
        {
            const bool cluster = lot % 7 == 0;
            for (int item = 0; item <= (cluster ? items : 0); ++item)
            {
                LotSpec l;
                l.lot = static_cast<WORD>(lot);
                l.item = static_cast<WORD>(item);
                l.cluster = l.totals = cluster ? 1 : 0;
                l.quantity = lot + item / 1000.0;
                added.push_back(m.AddLot(l));
            }
        }
        m.Link();
    }
};

} // namespace

TEST(LotStorage, LotsAndItemTablesStayPutAcrossBlocks)
{
    // ~5,000 lots cross every block size of the lot storage; clusters of
    // 1,001 items grow their item tables through several item blocks.
    BigTender t(700, 1001);
    const CLotArray& lots = t.m.tender->GetLots();
    ASSERT_EQ(static_cast<int>(t.added.size()), lots.GetCount());
    for (size_t i = 0; i < t.added.size(); ++i)
    {
        ASSERT_NE(nullptr, t.added[i]);
        ASSERT_EQ(t.added[i], lots.GetAt(static_cast<int>(i))) << i; // array order is arrival order
        ASSERT_EQ(t.added[i], lots.FindLot(t.added[i]->GetLotNumber(), t.added[i]->GetItemNumber())) << i;
        if (!t.added[i]->IsClusterLot())
        { // a head's quantity is its items' sum
            ASSERT_DOUBLE_EQ(t.added[i]->GetLotNumber() + t.added[i]->GetItemNumber() / 1000.0,
                             t.added[i]->GetQuantity());
        }
    }
    for (int lot = 7; lot <= 700; lot += 7)
    {
        CLot* head = lots.FindLot(static_cast<WORD>(lot), 0);
        ASSERT_TRUE(head->IsClusterLot());
        ASSERT_EQ(1002, head->GetItemTableSize());
        EXPECT_EQ(1001, head->GetItemCount());
        for (int item = 1; item <= 1001; ++item)
        {
            CLot* entry = head->GetItem(item);
            ASSERT_NE(nullptr, entry) << lot << "/" << item;
            ASSERT_EQ(item, entry->GetItemNumber());
            ASSERT_EQ(lot, entry->GetLotNumber());
            ASSERT_EQ(head, entry->GetHead());
        }
    }
    // A plain lot is its own head, alone in its table.
    CLot* plain = lots.FindLot(8, 0);
    EXPECT_EQ(plain, plain->GetHead());
    EXPECT_EQ(1, plain->GetItemTableSize());
    EXPECT_EQ(plain, plain->GetItem(0));
}

TEST(LotStorage, ItemTablesKeepTheirEntriesWhileGrowingOutOfOrder)
{
    OneTender m;
    LotSpec l;
    l.lot = 3;
    l.cluster = l.totals = 1;
    m.AddLot(l); // the head
    // Items arrive high first and with gaps; a table grows several times.
    const WORD items[] = {900, 2, 1001, 1, 64, 5, 1500, 300};
    for (WORD item : items)
    {
        l.item = item;
        m.AddLot(l);
    }
    m.Link();
    CLot* head = m.Lot(3, 0);
    ASSERT_EQ(1002, head->GetItemTableSize());
    int filled = 0;
    for (int i = 0; i < head->GetItemTableSize(); ++i)
    {
        if (CLot* entry = head->GetItem(i))
        {
            ++filled;
            EXPECT_EQ(i, entry->GetItemNumber());
        }
    }
    EXPECT_EQ(7, filled); // the head is not in its own table; 1500 is beyond it
    EXPECT_EQ(nullptr, head->GetItem(1500));
    EXPECT_EQ(head, m.Lot(3, 1500)->GetHead());
}

TEST(LotStorage, RemoveAllEmptiesAndTheArrayBuildsAgain)
{
    BigTender t(300, 20);
    CLotArray& lots = t.m.tender->GetLots();
    lots.RemoveAll();
    EXPECT_EQ(0, lots.GetCount());
    EXPECT_EQ(nullptr, lots.FindLot(7, 1));
    EXPECT_DOUBLE_EQ(0.0, lots.GetTotalQuantity());
    LotSpec l;
    l.lot = 7;
    l.item = 1;
    CLot* again = t.m.AddLot(l);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(again, lots.FindLot(7, 1));
    EXPECT_EQ(0, lots.IndexOf(t.m.tender->GetKey(), 7, 1));
}

TEST(KeyIndex, KeepsTheFirstPositionOfEveryKeyWhateverTheKeys)
{
    // Runs of neighbouring keys, keys that share their low bits, and keys
    // spread over the whole range, inserted twice: every key keeps its
    // first position through every growth.
    std::vector<uint32_t> keys;
    for (uint32_t lot = 1; lot <= 40; ++lot)
        for (uint32_t item = 0; item < 300; ++item)
            keys.push_back((lot << 16) | item);
    for (uint32_t i = 1; i <= 3000; ++i)
        keys.push_back(i << 12);
    for (uint32_t i = 1; i <= 3000; ++i)
        keys.push_back(i * 2654435761u);
    CKeyIndex<uint32_t, CGroupedKeyHash> index;
    for (size_t i = 0; i < keys.size(); ++i)
        index.Insert(keys[i], static_cast<uint32_t>(i));
    const size_t count = index.GetCount();
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const uint32_t stored = index.Insert(keys[i], static_cast<uint32_t>(i + keys.size()));
        ASSERT_LE(stored, i);
        ASSERT_EQ(keys[i], keys[stored]);
    }
    EXPECT_EQ(count, index.GetCount());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const uint32_t found = index.Find(keys[i]);
        ASSERT_NE(index.kNone, found) << i;
        ASSERT_EQ(keys[i], keys[found]) << i;
        ASSERT_LE(found, i) << i;
    }
    EXPECT_EQ(index.kNone, index.Find(0xFFFF0000u));
    index.Clear();
    EXPECT_EQ(index.kNone, index.Find(keys[0]));
    EXPECT_EQ(7u, index.Insert(keys[0], 7));
    EXPECT_EQ(7u, index.Find(keys[0]));
}

// A hash that piles every key into one run of slots under the first seed any
// index of it draws, and spreads them under every other seed.
struct FirstSeedPilesUp
{
    static uint64_t& Bad()
    {
        static uint64_t bad = 0;
        return bad;
    }
    size_t operator()(uint64_t key, uint64_t seed) const
    {
        if (Bad() == 0)
            Bad() = seed;
        return seed == Bad() ? 0 : static_cast<size_t>(SeededHash64(key, seed));
    }
};

TEST(KeyIndex, KeysChosenToPileUpSpreadAndAPileUpDrawsANewSeed)
{
    // 50,000 keys that shared one slot under the fixed hash the index once
    // had: each insert walked the run (2.5e9 probes in all). Under the keyed
    // hash they cost about what random keys cost.
    const uint32_t n = 50000;
    CKeyIndex<uint64_t, CPackedKeyHash> chosen;
    for (uint32_t i = 0; i < n; ++i)
        chosen.Insert(colliding_keys::KeyForSlotZero(i + 1), i);
    EXPECT_LE(chosen.GetInsertProbes(), size_t(2) * n);
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_EQ(i, chosen.Find(colliding_keys::KeyForSlotZero(i + 1))) << i;

    // A seed under which the keys still pile up is dropped at the first
    // insert that probes past the bound: every key is placed again under a
    // new one, and the rest of the inserts cost what random keys cost.
    CKeyIndex<uint64_t, FirstSeedPilesUp> piled;
    for (uint32_t i = 0; i < n; ++i)
        piled.Insert(uint64_t(i) * 7919u, i);
    EXPECT_EQ(1u, piled.GetReseeds());
    EXPECT_LE(piled.GetInsertProbes(), size_t(2) * n + size_t(piled.kMaxProbe) * piled.kMaxProbe);
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_EQ(i, piled.Find(uint64_t(i) * 7919u)) << i;
    EXPECT_EQ(piled.kNone, piled.Find(7));
}

TEST(LotStorage, LookupsAgreeBeforeAndAfterLotsArriveOutOfOrder)
{
    // Lots in key order are found by searching their keys; the first lot out
    // of order (here a late item, then a repeated lot) switches the array to
    // hash indexes. Every lookup answers the same before and after.
    OneTender m;
    std::vector<CLot*> sorted;
    for (int lot = 1; lot <= 200; ++lot)
    {
        LotSpec l;
        l.lot = static_cast<WORD>(lot * 3);
        l.item = static_cast<WORD>(lot % 3);
        sorted.push_back(m.AddLot(l));
    }
    const CLotArray& lots = m.tender->GetLots();
    const CTenderKey key = m.tender->GetKey();
    const CTenderKey other(key.modality, key.offerer + 1, key.year, key.number);
    auto checkAll = [&] {
        for (size_t i = 0; i < sorted.size(); ++i)
        {
            const WORD lot = sorted[i]->GetLotNumber(), item = sorted[i]->GetItemNumber();
            ASSERT_EQ(sorted[i], lots.FindLot(lot, item));
            ASSERT_EQ(static_cast<int>(i), lots.IndexOf(key, lot, item));
            ASSERT_EQ(-1, lots.IndexOf(other, lot, item));
            ASSERT_EQ(nullptr, lots.FindLot(lot, static_cast<WORD>(item + 1)));
            ASSERT_EQ(nullptr, lots.FindLot(static_cast<WORD>(lot + 1), item));
        }
        EXPECT_EQ(nullptr, lots.FindLot(0, 0));
        EXPECT_EQ(nullptr, lots.FindLot(0xFFFF, 0xFFFF));
    };
    checkAll();

    LotSpec late;
    late.lot = 30;
    late.item = 7;
    CLot* lateLot = m.AddLot(late);
    LotSpec again;
    again.lot = 3;
    again.item = 1;
    CLot* repeated = m.AddLot(again);
    ASSERT_NE(nullptr, lateLot);
    ASSERT_NE(nullptr, repeated);
    checkAll();
    EXPECT_EQ(lateLot, lots.FindLot(30, 7));
    EXPECT_EQ(200, lots.IndexOf(key, 30, 7));
    EXPECT_EQ(sorted[0], lots.FindLot(3, 1)); // the first of a repeated key

    // A cluster item whose head comes later than other lots gets a head
    // appended at the end; it is found by its numbers like any lot.
    LotSpec item;
    item.lot = 1000;
    item.item = 2;
    item.cluster = item.totals = 1;
    CLot* clusterItem = m.AddLot(item);
    CLot* head = lots.FindLot(1000, 0);
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(head, lots.GetAt(lots.GetCount() - 2));
    EXPECT_EQ(clusterItem, lots.GetAt(lots.GetCount() - 1));
}

TEST(LotStorage, BidEntriesStayPutAcrossBlocksAndGoWithTheirArray)
{
    // Bid entries of lots in an array are built in the array's storage:
    // thousands of them (1,500 on the item, as many on its head) cross its
    // blocks without moving
    // and a rebuilt array starts afresh.
    BigTender t(14, 3);
    CLot* item = t.m.Lot(7, 2);
    CLot* head = t.m.Lot(7, 0);
    std::vector<CBid*> entries;
    for (int32_t participant = 1; participant <= 1500; ++participant)
    {
        ASSERT_TRUE(item->AddBid(participant, 0, 1000.0 - participant / 10.0, 0, 0, 1, -1));
        entries.push_back(item->FindBid(participant, 0));
    }
    ASSERT_EQ(1500, item->GetBidCount());
    ASSERT_EQ(1500, head->GetBidCount());
    for (int32_t participant = 1; participant <= 1500; ++participant)
    {
        const CBid* bid = entries[static_cast<size_t>(participant - 1)];
        ASSERT_EQ(bid, item->FindBid(participant, 0));
        ASSERT_EQ(bid, item->GetBid(participant - 1)); // creation order
        ASSERT_EQ(item, bid->GetLot());
        ASSERT_NE(nullptr, head->FindBid(participant, 0));
    }
    EXPECT_EQ(1, item->GetBestKeyLow()); // a sale: the highest bid

    CLotArray& lots = t.m.tender->GetLots();
    lots.RemoveAll();
    LotSpec l;
    l.lot = 7;
    CLot* again = t.m.AddLot(l);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(0, again->GetBidCount());
    EXPECT_TRUE(again->AddBid(5, 0, 10.0, 0, 0, 1, -1));
    EXPECT_EQ(1, again->GetBidCount());
}
