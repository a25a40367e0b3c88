// The model built from bulk records: rooms, tenders, lots, cluster heads and
// item tables, bids and participant codes, and the lookups by key.
#include "model_builders.h"

#include "auction/server_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace model_test;

namespace {

// Several bits in a mask still name one room: 0x0006 has bits 1 and 2 and gives room 2, 0x8001
// gives room 15. The empty mask gives room 0.
TEST(RoomTable, RoomOfAMaskIsItsHighestBit)
{
    CRoomTable rooms;
    ASSERT_TRUE(rooms.CreateFromMask(0xFFFF, nullptr));
    struct Row
    {
        WORD mask;
        int room;
    };
    const Row rows[] = {{0x0006, 2}, {0x0001, 0}, {0x0000, 0}, {0x8001, 15}, {0x0003, 1}, {0x0010, 4}};
    for (const Row& r : rows)
    {
        ASSERT_NE(nullptr, rooms.GetByMask(r.mask));
        EXPECT_EQ(r.room, rooms.GetByMask(r.mask)->GetNumber()) << std::hex << r.mask;
    }
    // Once the rooms are destroyed, lookups by number and by mask must return null and not a stale
    // pointer.
    rooms.DestroyAll();
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(nullptr, rooms.GetAt(n));
    EXPECT_EQ(nullptr, rooms.GetByMask(0x0006));
}

TEST(RoomTable, CreateFromMaskNamesRoomsAfterTheRoomList)
{
    CRoomListEntry entries[16] = {};
    for (int n = 0; n < 16; ++n)
    {
        entries[n].number = static_cast<WORD>(n);
        snprintf(entries[n].name, sizeof(entries[n].name), "Sala %d", n);
        entries[n].available = 1;
    }
    // The copy has to stop by itself at the end of the field: 51 characters are expected in the
    // room's name below.
    std::memset(entries[15].name, 'x', sizeof(entries[15].name)); // not terminated
    CRoomTable rooms;
    // 0x8005 has bits 0, 2 and 15. Room 1 stays null although the list names it as available, so
    // the mask alone decides which rooms exist.
    ASSERT_TRUE(rooms.CreateFromMask(0x8005, entries));
    EXPECT_STREQ("Sala 0", rooms.GetAt(0)->GetName());
    EXPECT_EQ(nullptr, rooms.GetAt(1));
    EXPECT_STREQ("Sala 2", rooms.GetAt(2)->GetName());
    EXPECT_EQ(std::string(51, 'x'), rooms.GetAt(15)->GetName());
    EXPECT_EQ(15, rooms.GetAt(15)->GetNumber());
}

// Puts the same tender key into two rooms, room 2 first. FindTender must return the one in room 0,
// so the order of the rooms counts and not the order of adding. A changed number or modality finds
// nothing.
TEST(RoomTable, TenderOfAnUnchosenRoomFindsNoRoomAndFindTenderTakesTheFirstRoom)
{
    CRoomTable rooms;
    rooms.CreateFromMask(0x0005, nullptr); // rooms 0 and 2
    EXPECT_EQ(nullptr, rooms.GetByMask(0x0002));

    TenderSpec t;
    t.roomMask = 0x0004;
    BulkRecord rec = TenderRecord(t);
    CTender* inRoom2 = rooms.GetByMask(t.roomMask)->GetTenders().AddFromBulk(rec.data(), t.roomMask);
    ASSERT_NE(nullptr, inRoom2);
    t.roomMask = 0x0001;
    rec = TenderRecord(t);
    CTender* inRoom0 = rooms.GetByMask(t.roomMask)->GetTenders().AddFromBulk(rec.data(), t.roomMask);
    EXPECT_EQ(inRoom0, rooms.FindTender(t.modality, t.offerer, t.year, t.number));
    EXPECT_EQ(nullptr, rooms.FindTender(t.modality, t.offerer, t.year, static_cast<WORD>(t.number + 1)));
    EXPECT_EQ(nullptr, rooms.FindTender(static_cast<BYTE>(t.modality + 1), t.offerer, t.year, t.number));
}

// Checks each field read from the record. The offerer is negative to show that its sign is kept,
// and the short name is cut to 11 characters. The year and the auctioneer token are not set here,
// so their expected values rest on the builders' defaults.
TEST(Tender, CopyFromReadsTheBulkTenderRecord)
{
    TenderSpec t;
    t.modality = 2;
    t.offerer = -5;
    t.number = 321;
    t.roomMask = 0x0004;
    t.namesPublished = 1;
    t.shortName = "ABCDEFGHIJKLMNOP"; // longer than 11
    BulkRecord rec = TenderRecord(t);
    CTender tender;
    tender.CopyFrom(rec.data(), 0x0004);
    EXPECT_EQ(2, tender.GetModality());
    EXPECT_EQ(-5, tender.GetOfferer());
    EXPECT_EQ(126, tender.GetYear());
    EXPECT_EQ(321, tender.GetNumber());
    EXPECT_EQ(77, tender.GetAuctioneerToken());
    EXPECT_EQ(0x0004, tender.GetRoomMask());
    EXPECT_TRUE(tender.AreNamesPublished());
    EXPECT_STREQ("ABCDEFGHIJK", tender.GetShortName());
    EXPECT_EQ(0, tender.GetLots().GetCount());
}

// The model of one tender with every kind of lot, built as the server sends it.
class BulkModel : public ::testing::Test
{
protected:
    // Each lot added covers one way the records can describe heads and items. The counts, sums and
    // indexes expected in the tests below depend on this list, so a lot added or removed here
    // changes them.
    void SetUp() override
    {
        TenderSpec t;
        t.modality = 2; // purchase
        m = std::make_unique<OneTender>(t);
        // The opening price is made from the lot and item numbers, so that lots differ: 2/1 opens
        // at 21 and 2/2 at 22.
        auto lot = [](WORD l, WORD i, double q, BYTE cluster, BYTE totals, WORD state = 9) {
            LotSpec s;
            s.lot = l;
            s.item = i;
            s.quantity = q;
            s.opening = 10.0 * l + i;
            s.cluster = cluster;
            s.totals = totals;
            s.state = state;
            return s;
        };
        m->AddLot(lot(1, 0, 10, 0, 0, 12)); // an ordinary lot, negotiated
        LotSpec head = lot(2, 0, 0, 1, 1);
        // Leaves the head without a price, so that the bid test can see it take its opening price
        // from the first bid on an item.
        head.opening = 0;
        m->AddLot(head); // a cluster head, sent first
        m->AddLot(lot(2, 1, 5, 1, 1));
        m->AddLot(lot(2, 2, 7, 1, 1));
        // State 10 differs from the default 9, which lets a test see that the head made for this
        // item took its state from it.
        m->AddLot(lot(3, 1, 4, 1, 1, 10)); // an item before its head
        m->AddLot(lot(4, 1, 1, 0, 0));     // items without the cluster flag
        m->AddLot(lot(4, 2, 2, 0, 0));
        m->AddLot(lot(5, 1, 3, 1, 0));     // cluster flag without totals
        m->AddLot(lot(6, 1500, 6, 1, 1));  // an item number beyond the table
        m->AddLot(lot(8, 0, 1, 0, 0, 19)); // an extension
        // Comes after the last AddLot; the tests read the heads and item tables as they stand
        // after this call.
        m->Link();
    }

    // Lists the lots in array order as "lot/item" texts, which makes a failed comparison easy to
    // read.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> out;
        for (const auto& lot : m->tender->GetLots())
            out.push_back(std::to_string(lot->GetLotNumber()) + "/" + std::to_string(lot->GetItemNumber()));
        return out;
    }

    std::unique_ptr<OneTender> m;
};

TEST_F(BulkModel, LotsHeadsAndItemTables)
{
    // Ten lots were added and thirteen are expected: the heads 3/0, 5/0 and 6/0 were made for
    // items that came without one, and each stands before its items.
    const std::vector<std::string> expected = {"1/0", "2/0", "2/1", "2/2", "3/0",    "3/1", "4/1",
                                               "4/2", "5/0", "5/1", "6/0", "6/1500", "8/0"};
    EXPECT_EQ(expected, Order());
    const CLotArray& lots = m->tender->GetLots();
    // The sum is 39, with the heads counting as 0. Head 2/0 reports 12 below, but adding that here
    // would count its items twice.
    EXPECT_DOUBLE_EQ(10 + 0 + 5 + 7 + 4 + 1 + 2 + 3 + 6 + 1, lots.GetTotalQuantity());

    CLot* l1 = m->Lot(1, 0);
    EXPECT_EQ(l1, l1->GetHead());
    EXPECT_EQ(l1, l1->GetItem(0));
    EXPECT_EQ(kModePurchase, l1->GetMode());
    EXPECT_EQ(m->tender, l1->GetTender());
    EXPECT_DOUBLE_EQ(10.0, l1->GetBestValueField()); // the opening price
    EXPECT_DOUBLE_EQ(10.0, l1->GetQuantityCopy());

    // A head with cluster flag and totals has no head of its own and no item 0, unlike the
    // ordinary lot above, which is both to itself. Its quantity is the sum of its items, 5 + 7.
    CLot* h2 = m->Lot(2, 0);
    EXPECT_TRUE(h2->IsClusterLot());
    EXPECT_EQ(nullptr, h2->GetHead());
    EXPECT_EQ(2, h2->GetItemCount());
    EXPECT_DOUBLE_EQ(12.0, h2->GetQuantity());
    EXPECT_EQ(m->Lot(2, 1), h2->GetItem(1));
    EXPECT_EQ(m->Lot(2, 2), h2->GetItem(2));
    EXPECT_EQ(nullptr, h2->GetItem(0));
    EXPECT_EQ(h2, m->Lot(2, 1)->GetHead());
    EXPECT_TRUE(m->Lot(2, 1)->IsClusterItem());

    // The head made for an item that came first takes the item's state,
    // mode and flags, with no quantity or prices of its own.
    CLot* h3 = m->Lot(3, 0);
    EXPECT_TRUE(h3->IsClusterLot());
    EXPECT_EQ(10, h3->GetState());
    EXPECT_EQ(kModePurchase, h3->GetMode());
    EXPECT_DOUBLE_EQ(4.0, h3->GetQuantity());
    EXPECT_DOUBLE_EQ(0.0, h3->GetOpeningPrice());
    EXPECT_EQ(1, h3->GetItemCount());
    EXPECT_EQ(m->Lot(3, 1), h3->GetItem(1));

    // Without the cluster flag the first lot with the number collects both.
    CLot* l41 = m->Lot(4, 1);
    EXPECT_EQ(l41, l41->GetHead());
    EXPECT_EQ(l41, m->Lot(4, 2)->GetHead());
    EXPECT_EQ(l41, l41->GetItem(1));
    EXPECT_EQ(m->Lot(4, 2), l41->GetItem(2));

    // Without totals the made head acts as an ordinary lot that is its own head. Item 1 is in its
    // table, yet the item count stays 0.
    CLot* h5 = m->Lot(5, 0);
    EXPECT_FALSE(h5->IsClusterLot());
    EXPECT_EQ(h5, h5->GetHead());
    EXPECT_EQ(h5, m->Lot(5, 1)->GetHead());
    EXPECT_EQ(m->Lot(5, 1), h5->GetItem(1));
    EXPECT_EQ(0, h5->GetItemCount());

    // Item 1500 still points to its head, but it is not entered in the head's table, whose size is
    // held to 1002 at most. A large item number thus cannot make the table grow to match.
    CLot* h6 = m->Lot(6, 0);
    EXPECT_EQ(h6, m->Lot(6, 1500)->GetHead());
    EXPECT_LE(h6->GetItemTableSize(), 1002);
    EXPECT_EQ(nullptr, h6->GetItem(1500));
}

TEST_F(BulkModel, CountOpenLotsLeavesOutClusterItemsAndFinishedLots)
{
    // 2/0 3/0 4/1 4/2 5/0 5/1 6/0 8/0 run; 1/0 is negotiated; items of
    // clusters (2/1 2/2 3/1 6/1500) do not count.
    EXPECT_EQ(8, m->tender->GetLots().CountOpenLots());
    // The remainder spreads the lots over three states from kStateNegotiated up: lot 3 gets the
    // first, lot 1 the second, lot 2 the third. None of them may count as open.
    for (const auto& lot : m->tender->GetLots())
        lot->SetStateAll(static_cast<WORD>(kStateNegotiated + lot->GetLotNumber() % 3));
    EXPECT_EQ(0, m->tender->GetLots().CountOpenLots());
}

// The tender is a purchase, so the lowest value wins. Participant 101 bids 50 and 70, participant
// 102 bids 45 and 80. On the head these become 120 and 125, so 101 leads there although 102 leads
// on item 1.
TEST_F(BulkModel, BulkBidsOnItemsSumIntoTheHead)
{
    BidSpec b;
    b.lot = 2;
    b.item = 1;
    b.low = 101;
    b.value = 50;
    b.order = 1;
    b.code = "AAA";
    EXPECT_EQ(m->Lot(2, 1), m->Bid(b));
    b.low = 102;
    b.value = 45;
    b.order = 2;
    b.code = "BBB";
    m->Bid(b);
    b.item = 2;
    b.low = 101;
    b.value = 70;
    b.order = 1;
    b.code = "AAA";
    m->Bid(b);
    b.low = 102;
    b.value = 80;
    b.order = 2;
    b.code = "BBB";
    m->Bid(b);

    CLot* i1 = m->Lot(2, 1);
    CLot* i2 = m->Lot(2, 2);
    CLot* head = m->Lot(2, 0);
    EXPECT_EQ(102, i1->GetBestKeyLow());
    EXPECT_DOUBLE_EQ(45.0, i1->GetBestValueField());
    EXPECT_EQ(101, i2->GetBestKeyLow());
    ASSERT_EQ(2, head->GetBidCount());
    EXPECT_DOUBLE_EQ(120.0, head->FindBid(101, 0)->GetValue());
    EXPECT_DOUBLE_EQ(125.0, head->FindBid(102, 0)->GetValue());
    EXPECT_EQ(101, head->GetBestKeyLow());
    EXPECT_DOUBLE_EQ(120.0, head->GetBestValueField());
    EXPECT_DOUBLE_EQ(50.0, head->GetOpeningPrice()); // its first best value: it had none
    EXPECT_DOUBLE_EQ(50.0, head->GetValueBeforePriceChange());

    // Participant codes: one entry per bid record, the reserved bytes cleared.
    EXPECT_EQ(4, m->tender->GetParticipantCodeCount());
    const CParticipantCode* code = m->tender->FindParticipantCode(2, 2, 102, 0);
    ASSERT_NE(nullptr, code);
    EXPECT_STREQ("BBB", code->code);
    EXPECT_DOUBLE_EQ(80.0, code->value);
    EXPECT_EQ(0, code->reserved[0]);
    // The codes came with bids on items, yet the summed bid on the head must find its
    // participant's code too.
    EXPECT_STREQ("AAA", head->FindBid(101, 0)->FindParticipantCode());
}

// An unknown lot such as 9 must leave all lots untouched. Lot 0 item 0 puts the participant into
// each lot, with value 0 and not the 5 sent, and stores no participant code. Both cases return
// null, so the return value does not tell them apart.
TEST_F(BulkModel, BulkBidForNoLotGoesToEveryLotOnlyForLotZeroItemZero)
{
    BidSpec b;
    b.lot = 9;
    b.low = 300;
    b.value = 5;
    EXPECT_EQ(nullptr, m->Bid(b));
    for (const auto& lot : m->tender->GetLots())
        EXPECT_EQ(nullptr, lot->FindBid(300, 0));

    b.lot = 0;
    b.item = 0;
    EXPECT_EQ(nullptr, m->Bid(b));
    for (const auto& lot : m->tender->GetLots())
    {
        ASSERT_NE(nullptr, lot->FindBid(300, 0)) << lot->GetLotNumber() << "/" << lot->GetItemNumber();
        EXPECT_DOUBLE_EQ(0.0, lot->FindBid(300, 0)->GetValue());
    }
    EXPECT_EQ(0, m->tender->GetParticipantCodeCount());
}

TEST_F(BulkModel, LookupsByRecordKey)
{
    CServerMessage record;
    record.SetModality(m->spec.modality);
    record.SetOfferer(m->spec.offerer);
    record.SetYear(m->spec.year);
    record.SetTenderNumber(m->spec.number);
    record.SetLot(2);
    record.SetItem(2);

    WORD mask = 0;
    // Index 3 follows from the order 1/0, 2/0, 2/1, 2/2 in the fixture.
    EXPECT_EQ(3, m->tender->GetLots().FindByFrame(record, &mask));
    EXPECT_EQ(m->spec.roomMask, mask);
    int index = -1;
    CTender* tender = nullptr;
    EXPECT_EQ(m->Lot(2, 2), m->rooms.FindLot(record, &index, &tender));
    EXPECT_EQ(3, index);
    EXPECT_EQ(m->tender, tender);

    // The tender exists but the item does not: the index is reset to -1 while the tender is still
    // reported.
    record.SetItem(3);
    EXPECT_EQ(nullptr, m->rooms.FindLot(record, &index, &tender));
    EXPECT_EQ(-1, index);
    EXPECT_EQ(m->tender, tender);
    record.SetItem(2);
    // With the wrong year no tender matches either, so the pointer left by the previous call must
    // be overwritten with null.
    record.SetYear(static_cast<BYTE>(m->spec.year + 1));
    EXPECT_EQ(nullptr, m->rooms.FindLot(record, &index, &tender));
    EXPECT_EQ(nullptr, tender);

    // Lot 3/0 follows 2/2 at index 4. The same lot under another offerer gives -1, as the tender's
    // key is compared too.
    EXPECT_EQ(4, m->tender->GetLots().IndexOf(m->spec.modality, m->spec.offerer, m->spec.year, m->spec.number, 3, 0));
    EXPECT_EQ(-1,
              m->tender->GetLots().IndexOf(m->spec.modality, m->spec.offerer + 1, m->spec.year, m->spec.number, 3, 0));
    EXPECT_EQ(m->Lot(3, 1), m->tender->GetLots().Find(*m->Lot(3, 1)));
}

// Lots refer to their heads and callers keep pointers to lots, so growth of the array must not
// move the lots themselves. The pointers taken before the 300 additions are compared with fresh
// lookups after them.
TEST_F(BulkModel, LotsStayPutWhileTheArrayGrows)
{
    CLot* first = m->Lot(1, 0);
    CLot* head = m->Lot(2, 0);
    for (WORD n = 100; n < 400; ++n)
    {
        LotSpec s;
        s.lot = n;
        s.item = 1;
        s.cluster = 1;
        s.totals = 1;
        m->AddLot(s);
    }
    m->Link();
    EXPECT_EQ(first, m->Lot(1, 0));
    EXPECT_EQ(head, m->Lot(2, 0));
    EXPECT_EQ(head, m->Lot(2, 1)->GetHead());
    // Each of the 300 items came without a head and got one made, which adds 600 lots to the
    // fixture's 13.
    EXPECT_EQ(13 + 600, m->tender->GetLots().GetCount());
    EXPECT_EQ(m->Lot(399, 0), m->Lot(399, 1)->GetHead());
}

// An offerer of -3 is 0xFFFD in sixteen bits. Widened without its sign it would be 65533, and the
// lot's tender key would no longer equal the key of its tender.
TEST(OffererKey, BulkLotWidensItsSixteenBitOffererWithTheSign)
{
    TenderSpec t;
    t.offerer = -3;
    OneTender m(t);
    CLot* lot = m.AddLot(LotSpec());
    ASSERT_NE(nullptr, lot);
    EXPECT_EQ(-3, lot->GetOfferer());
    EXPECT_EQ(m.tender->GetKey(), lot->GetTenderKey());
    EXPECT_EQ(kModeSale, lot->GetMode()); // modality byte 1
}

} // namespace
