// What a hostile bulk load can do to the model, against the simulated
// server: a bid for every lot of a tender, bids that never become best, a
// record repeated with a first copy out of range, end records repeated.
#include "tests/auction/session_fixture.h"

#include "auction/client_list.h"
#include "auction/lot.h"
#include "auction/tender.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace session_test;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const CTender* FindTender(const CAuction& a, const SimScenario& s, int tender)
{
    const SimTender& t = s.tenders[size_t(tender)];
    return a.GetRooms().FindTender(t.modality, t.offerer, t.year, t.number);
}

class SessionLoadTest : public SessionFixture
{
protected:
    // The scenario's bulk records for rooms 0 and 2, the end-of-lots record
    // (type 12) of the sale tender then repeated `ends` more times, with the
    // given records inserted after the first.
    std::shared_ptr<std::vector<uint8_t>> RecordsWithEnds(int ends, const std::vector<uint8_t>& afterFirstEnd)
    {
        int32_t count = 0;
        const std::vector<uint8_t> base = BuildBulkRecords(scenario, 0x0005, count);
        auto records = std::make_shared<std::vector<uint8_t>>();
        for (size_t off = 0; off < base.size(); off += kBulkRecordSize)
        {
            records->insert(records->end(), base.begin() + off, base.begin() + off + kBulkRecordSize);
            if (base[off] == 12 && ends >= 0)
            {
                records->insert(records->end(), afterFirstEnd.begin(), afterFirstEnd.end());
                for (int i = 0; i < ends; ++i)
                    records->insert(records->end(), base.begin() + off, base.begin() + off + kBulkRecordSize);
                ends = -1; // the sale tender's only
            }
        }
        return records;
    }
};

TEST_F(SessionLoadTest, ABidForEveryLotReachesEachLotOnceInTheLoadAndLive)
{
    scenario.bids.push_back(MakeBid(kSaleTender, 0, 0, 75, 999, 5));
    ASSERT_TRUE(ConnectLive());
    const CTender* sale = FindTender(*session, scenario, kSaleTender);
    ASSERT_NE(nullptr, sale);
    // Lot 1, the head of lot 2 and its two items: each has the participant,
    // with value 0 and the record's order.
    ASSERT_EQ(4, sale->GetLots().GetCount());
    for (const CLot* lot : sale->GetLots())
    {
        const CBid* bid = lot->FindBid(999, 0);
        ASSERT_NE(nullptr, bid) << lot->GetLotNumber() << "." << lot->GetItemNumber();
        EXPECT_EQ(0.0, bid->GetValue());
        EXPECT_EQ(5, bid->GetOrder());
    }
    // The bids that were best stay best.
    EXPECT_EQ(111, FindLot(*session, scenario, kSaleTender, 1, 0)->GetBestKeyLow());
    EXPECT_EQ(CAuction::kMaxTenderWideBids - 4, session->GetTenderWideBudget());

    // The same record live means the same.
    CServerMessage live = MakeEvent(scenario, kCodeBid, kPurchaseTender, 0, 0);
    live.SetParticipant(777, 0);
    live.SetValue(60);
    live.SetOrder(3);
    server.Broadcast(live);
    const CLot* purchase = FindLot(*session, scenario, kPurchaseTender, 1, 0);
    ASSERT_NE(nullptr, purchase);
    ASSERT_TRUE(Pump([&] { return purchase->FindBid(777, 0) != nullptr; }));
    EXPECT_EQ(0.0, purchase->FindBid(777, 0)->GetValue());
    EXPECT_EQ(111, purchase->GetBestKeyLow());
    EXPECT_EQ(CAuction::kMaxTenderWideBids - 5, session->GetTenderWideBudget());
}

TEST_F(SessionLoadTest, BidsForEveryLotPastTheLimitStopTheLoadWithAMessage)
{
    // The sale tender's 4 lots twice is past a limit of 6.
    scenario.bids.push_back(MakeBid(kSaleTender, 0, 0, 0, 901, 5));
    scenario.bids.push_back(MakeBid(kSaleTender, 0, 0, 0, 902, 6));
    session->SetTenderWideLimit(6);
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Pump([&] { return !session->GetConnection().IsConnected(); }));
    EXPECT_EQ(std::vector<std::string>{CAuction::kTenderWideTooMany}, MessageTexts());
    EXPECT_FALSE(frame->bulkApplied);
    EXPECT_FALSE(frame->loadFinished);
    // What the load applied is dropped.
    EXPECT_EQ(nullptr, FindTender(*session, scenario, kSaleTender));
    EXPECT_TRUE(server.WaitForNoClients(60000));
}

TEST_F(SessionLoadTest, BidsThatCannotBeBestCostNoWalkAndTheFirstThatCanBecomesBest)
{
    // Lot 9 of each tender has no opening price; 5,000 participants, in
    // falling key order, bid what cannot be best on the sale lot (each such
    // bid once walked every bid and moved the sorted keys of the others:
    // some 20 s for 100,000; the time of a million is client_load_bench's
    // "neverbest"), then one bid each that can.
    scenario.lots.push_back(MakeLot(kSaleTender, 9, 0, 1, 0));
    scenario.lots.push_back(MakeLot(kPurchaseTender, 9, 0, 1, 0));
    const int32_t many = 5000;
    scenario.bids.reserve(scenario.bids.size() + size_t(many) + 8);
    for (int32_t i = 0; i < many; ++i)
        scenario.bids.push_back(MakeBid(kSaleTender, 9, 0,
                                        i % 3 == 0   ? kNaN
                                        : i % 3 == 1 ? -5.0
                                                     : 0.0,
                                        1000 + many - i, 1));
    scenario.bids.push_back(MakeBid(kSaleTender, 9, 0, 130, 500, 2));
    scenario.bids.push_back(MakeBid(kSaleTender, 9, 0, 120, 501, 3)); // lower: not best
    int32_t participant = 600;
    for (double value : {0.0, kNaN, std::numeric_limits<double>::infinity()})
        scenario.bids.push_back(MakeBid(kPurchaseTender, 9, 0, value, participant++, 1));
    scenario.bids.push_back(MakeBid(kPurchaseTender, 9, 0, 40, 700, 2));
    scenario.bids.push_back(MakeBid(kPurchaseTender, 9, 0, 45, 701, 3)); // higher: not best
    // The simulated server builds the whole load before its first byte: the
    // record deadline of 1.5 s (not what is tested) could end it first on a
    // busy machine.
    session->GetConnection().SetReceiveTimeout(60000);
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Pump([&] { return frame->loadFinished; }, 60000));

    const CLot* sale = FindLot(*session, scenario, kSaleTender, 9, 0);
    ASSERT_NE(nullptr, sale);
    EXPECT_EQ(many + 2, sale->GetBidCount());
    // Every participant is found by its key.
    for (int32_t low : {1001, 1000 + many / 2, 1000 + many, 500, 501})
        EXPECT_NE(nullptr, sale->FindBid(low, 0)) << low;
    EXPECT_EQ(nullptr, sale->FindBid(1000, 0));
    EXPECT_EQ(500, sale->GetBestKeyLow());
    EXPECT_EQ(130.0, sale->GetBestValueField());
    EXPECT_EQ(130.0, sale->GetOpeningPrice()); // the first best bid opens a lot without a price
    const CLot* purchase = FindLot(*session, scenario, kPurchaseTender, 9, 0);
    ASSERT_NE(nullptr, purchase);
    EXPECT_EQ(700, purchase->GetBestKeyLow());
    EXPECT_EQ(40.0, purchase->GetBestValueField());
}

TEST_F(SessionLoadTest, TheLastCopyOfARepeatedRecordIsShownAndSumsAreMadeFromTheKeptValues)
{
    // Each record type, its first copy out of range (or other), its last
    // copy the one to show.
    struct LotCase
    {
        WORD lot, item;
        double first, last;
        uint8_t cluster;
    } lots[] = {
        {5, 0, 1e16, 1.5, 0}, {6, 0, kNaN, 10, 0}, {7, 0, 1e17, 1, 0},
        {8, 0, 1e16, 2, 1},   {8, 1, 3, 3, 1},     {8, 2, kNaN, 4, 1},
    };
    // The tender's total is every lot's own quantity once: the scenario's
    // (lot 2's head has none of its own) and the last copies.
    double total = 0;
    for (const SimLot& l : scenario.lots)
        if (l.tender == kSaleTender)
            total += l.quantity;
    for (const LotCase& c : lots)
    {
        scenario.lots.push_back(MakeLot(kSaleTender, c.lot, c.item, c.first, 100, 9, c.cluster));
        total += c.last;
    }
    for (const LotCase& c : lots)
        scenario.lots.push_back(MakeLot(kSaleTender, c.lot, c.item, c.last, 100, 9, c.cluster));
    scenario.bids.push_back(MakeBid(kSaleTender, 5, 0, kNaN, 333, 1));
    scenario.bids.push_back(MakeBid(kSaleTender, 5, 0, 110, 333, 1));
    scenario.clients.push_back({"CLIENTE A", 555, 0, 1});
    scenario.clients.push_back({"CLIENTE B", 555, 0, 2});
    ASSERT_TRUE(ConnectLive());

    for (const LotCase& c : lots)
    {
        SCOPED_TRACE(std::to_string(c.lot) + "." + std::to_string(c.item));
        const CLot* lot = FindLot(*session, scenario, kSaleTender, c.lot, c.item);
        ASSERT_NE(nullptr, lot);
        // A head holds its own quantity and its items'.
        const double due = c.lot == 8 && c.item == 0 ? 2 + 3 + 4 : c.last;
        EXPECT_EQ(due, lot->GetQuantity());
        EXPECT_EQ(due, lot->GetQuantityCopy());
    }
    EXPECT_EQ(total, FindTender(*session, scenario, kSaleTender)->GetLots().GetTotalQuantity());
    // The bid's last value, which is best.
    const CLot* five = FindLot(*session, scenario, kSaleTender, 5, 0);
    ASSERT_NE(nullptr, five->FindBid(333, 0));
    EXPECT_EQ(110.0, five->FindBid(333, 0)->GetValue());
    EXPECT_EQ(333, five->GetBestKeyLow());
    // The client's last name and number.
    const CClientRecord* client = seam.GetClientList().Find(555, 0);
    ASSERT_NE(nullptr, client);
    EXPECT_STREQ("CLIENTE B", client->name);
    EXPECT_EQ(2, client->value);
}

TEST_F(SessionLoadTest, RepeatedEndsOfLotsLinkOnlyWhatCameSince)
{
    // 2,000 lots in the sale tender and its end of lots 10,000 times more:
    // each once linked the whole tender again (for 20,000 lots and 100,000
    // ends, 2e9 lots walked; the time of 500,000 lots and 100,000 ends is
    // client_load_bench's "ends"). An item of lot 2 comes after the first
    // end: the next end links it.
    scenario.lots.reserve(scenario.lots.size() + 2000);
    for (int i = 0; i < 2000; ++i)
        scenario.lots.push_back(MakeLot(kSaleTender, WORD(100 + i), 0, 1, 10));
    SimScenario late = scenario;
    late.tenders.resize(1);
    late.lots = {MakeLot(kSaleTender, 2, 3, 7, 50, 9, 1)};
    late.bids.clear();
    late.clients.clear();
    int32_t count = 0;
    const std::vector<uint8_t> item = BuildBulkRecords(late, 0x0001, count);
    ASSERT_EQ(3, count); // tender, lot, end
    scenario.bulkRecords =
        RecordsWithEnds(10000, std::vector<uint8_t>(item.begin() + kBulkRecordSize, item.end() - kBulkRecordSize));
    // The record deadline of 1.5 s is not what is tested (see above).
    session->GetConnection().SetReceiveTimeout(60000);
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Pump([&] { return frame->loadFinished; }, 60000));
    EXPECT_TRUE(frame->bulkApplied);
    const CLot* head = FindLot(*session, scenario, kSaleTender, 2, 0);
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(FindLot(*session, scenario, kSaleTender, 2, 3), head->GetItem(3));
    EXPECT_EQ(3, head->GetItemCount());
    EXPECT_EQ(4.0 + 6.0 + 7.0, head->GetQuantity());
    EXPECT_EQ(2005, FindTender(*session, scenario, kSaleTender)->GetLots().GetCount());
}

} // namespace
