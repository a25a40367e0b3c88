// What a hostile server's loads and live records cost the model, against the
// simulated server: each shape at a size where a cost that grew with the
// square of the records would show, held to a count of what the model walked
// (never a time), and its result held to the rule.
#include "tests/auction/colliding_keys.h"
#include "tests/auction/reference_walk.h"
#include "tests/auction/session_fixture.h"

#include "auction/lot.h"
#include "auction/tender.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace session_test;
using reference_walk::ExpectAsAWalk;

namespace {

const double kNotANumber = std::numeric_limits<double>::quiet_NaN();

class SessionCostTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        ModelWalks() = CModelWalks();
    }

    // The scenario's own load, then these records.
    void LoadThen(const std::vector<uint8_t>& more)
    {
        int32_t count = 0;
        auto records = std::make_shared<std::vector<uint8_t>>(BuildBulkRecords(scenario, 0x0005, count));
        records->insert(records->end(), more.begin(), more.end());
        scenario.bulkRecords = records;
    }
    static void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& records, size_t first, size_t count)
    {
        to.insert(to.end(), records.begin() + std::ptrdiff_t(first * kBulkRecordSize),
                  records.begin() + std::ptrdiff_t((first + count) * kBulkRecordSize));
    }
    const CTender* Tender(int tender) const
    {
        const SimTender& t = scenario.tenders[size_t(tender)];
        return session->GetRooms().FindTender(t.modality, t.offerer, t.year, t.number);
    }
    // Sends live records and waits until the session has applied them: a
    // free text sent after them shows its line once they are (records are
    // applied in order).
    void SendLive(std::vector<CServerMessage> records)
    {
        const std::string marker = "FIM " + std::to_string(++m_liveMarkers);
        CServerMessage first, second;
        first.SetCode(kCodeTextFirst);
        second.SetCode(kCodeTextSecond);
        second.SetText(marker.c_str());
        records.push_back(first);
        records.push_back(second);
        server.Broadcast(records);
        ASSERT_TRUE(Pump(
            [&] {
                for (const auto& call : seam.GetCalls(CRecordingClientSeam::kHistoryLine))
                    if (call.text == marker)
                        return true;
                return false;
            },
            kWatchdogMs));
    }
    int m_liveMarkers = 0;
    CServerMessage LiveBid(int tender, WORD lot, WORD item, int32_t participant, double value, WORD order)
    {
        CServerMessage bid = MakeEvent(scenario, kCodeBid, tender, lot, item);
        bid.SetParticipant(participant, 0);
        bid.SetValue(value);
        bid.SetOrder(order);
        return bid;
    }
};

TEST_F(SessionCostTest, BidsOnAClusterItemSumOnlyTheirOwnParticipantOnTheHead)
{
    // 20,000 rising bids on item 1 of the sale tender's cluster 2: each was
    // once followed by the head summing every bid of every item again (the
    // square of the bids: minutes for 50,000).
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        scenario.bids.push_back(MakeBid(kSaleTender, 2, 1, 100.0 + i, 10000 + i, WORD(3 + i)));
    ASSERT_TRUE(ConnectLive());
    const CLot* head = FindLot(*session, scenario, kSaleTender, 2, 0);
    ASSERT_NE(nullptr, head);
    const int32_t last = 10000 + n - 1;
    EXPECT_EQ(last, head->GetBestKeyLow());
    EXPECT_EQ(100.0 + n - 1, head->GetBestValueField());
    EXPECT_LE(ModelWalks().summedBids + ModelWalks().sharesMoved, size_t(2) * n);

    // Live: the same participant on item 2 adds to its sum; another one's
    // bid takes the head.
    SendLive({LiveBid(kSaleTender, 2, 2, last, 5.0, WORD(n + 2)), LiveBid(kSaleTender, 2, 1, 222, 1e6, 2)});
    EXPECT_EQ(100.0 + n - 1 + 5.0, head->FindBid(last, 0)->GetValue());
    EXPECT_EQ(222, head->GetBestKeyLow());
    EXPECT_EQ(1e6 + 45.0, head->GetBestValueField());
    ExpectAsAWalk(*head, "head");
}

TEST_F(SessionCostTest, NewOpeningPricesOnAClusterItemSumOnlyWhatTheyChanged)
{
    // 20,000 bids on item 1 of the sale tender's cluster 2, then live pairs:
    // a new opening price on item 1, a bid on item 2 (every tenth on item 1,
    // by a new participant). Each such bid once summed every bid of the head
    // again (2,000 pairs did not finish in 150 s beside 100,000 bids); a
    // price also walks only the entries set since the last one.
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        scenario.bids.push_back(MakeBid(kSaleTender, 2, 1, 100.0 + i, 10000 + i, WORD(3 + i)));
    ASSERT_TRUE(ConnectLive());
    ModelWalks() = CModelWalks();
    const int pairs = 1000;
    std::vector<CServerMessage> records;
    for (int k = 0; k < pairs; ++k)
    {
        CServerMessage price = MakeEvent(scenario, kCodeNewOpeningPrice, kSaleTender, 2, 1);
        price.SetValue(50.0 + k);
        records.push_back(price);
        if (k % 10 == 9)
            records.push_back(LiveBid(kSaleTender, 2, 1, 40000 + k, 7.0 + k, WORD(1 + k)));
        else
            records.push_back(LiveBid(kSaleTender, 2, 2, 10000 + k % 50, 1.0 + k, WORD(3 + k % 50)));
    }
    CServerMessage last = MakeEvent(scenario, kCodeNewOpeningPrice, kSaleTender, 2, 1);
    last.SetValue(50.0 + pairs);
    records.push_back(last);
    SendLive(records);
    const CModelWalks walks = ModelWalks();
    // The scenario's own bid on item 1 and the 20,000.
    EXPECT_EQ(size_t(n) + 1, walks.resetBids) << "only the first price walks every entry";
    EXPECT_EQ(0u, walks.summedBids);
    EXPECT_LE(walks.sharesMoved, size_t(2) * n + size_t(10) * pairs);

    // Item 1 was reset last: every entry 0, no best bid, no best value, the
    // opening price the last one; the head holds item 2's bids.
    const CLot* item1 = FindLot(*session, scenario, kSaleTender, 2, 1);
    const CLot* head = FindLot(*session, scenario, kSaleTender, 2, 0);
    ASSERT_NE(nullptr, item1);
    ASSERT_NE(nullptr, head);
    EXPECT_FALSE(item1->HasBestBid());
    EXPECT_EQ(0.0, item1->GetBestValueField());
    EXPECT_EQ(50.0 + pairs, item1->GetOpeningPrice());
    for (int i = 0; i < item1->GetBidCount(); ++i)
        ASSERT_EQ(0.0, item1->GetBid(i)->GetValue());
    ExpectAsAWalk(*item1, "item 1");
    ExpectAsAWalk(*FindLot(*session, scenario, kSaleTender, 2, 2), "item 2");
    ExpectAsAWalk(*head, "head");
    EXPECT_TRUE(head->HasBestBid());
    EXPECT_EQ(1.0 + 998, head->GetBestValueField()); // the last bid on item 2
}

TEST_F(SessionCostTest, ANewOpeningPriceOnAClusterItemMovesOnlyThatItemsShares)
{
    // Every participant bids on every item of a cluster of 60 items, then
    // live pairs: a new opening price on item k, a bid on item k + 1. Each
    // price once added up again the whole sum of every participant it
    // zeroed (300 participants x 60 items for each price); now each zeroed
    // entry takes its own share out of its participant's sum. The sums stay
    // those of the items' entries (values with cents, which a sum rounds).
    const int participants = 300, items = 60, pairs = 120;
    for (int item = 3; item <= items; ++item)
        scenario.lots.push_back(MakeLot(kSaleTender, 2, WORD(item), 1, 20, 9, 1));
    for (int item = 1; item <= items; ++item)
        for (int p = 0; p < participants; ++p)
            scenario.bids.push_back(
                MakeBid(kSaleTender, 2, WORD(item), 10.01 + p * 0.37 + item * 1.13, 50000 + p, WORD(3 + p)));
    ASSERT_TRUE(ConnectLive());
    ModelWalks() = CModelWalks();
    std::vector<CServerMessage> records;
    for (int k = 0; k < pairs; ++k)
    {
        const WORD item = WORD(1 + k % (items - 1));
        CServerMessage price = MakeEvent(scenario, kCodeNewOpeningPrice, kSaleTender, 2, item);
        price.SetValue(20.0 + k);
        records.push_back(price);
        records.push_back(
            LiveBid(kSaleTender, 2, WORD(item + 1), 50000 + k % participants, 99.99 + k, WORD(3 + k % participants)));
    }
    SendLive(records);
    const CModelWalks walks = ModelWalks();
    EXPECT_EQ(0u, walks.summedBids);
    // A price's first reset of an item zeroes every entry of it; the rest
    // moves a share for each entry a bid set since.
    EXPECT_LE(walks.sharesMoved, size_t(items) * participants + size_t(4) * pairs);

    const CLot* head = FindLot(*session, scenario, kSaleTender, 2, 0);
    ASSERT_NE(nullptr, head);
    ExpectAsAWalk(*head, "head");
    for (int item = 1; item <= items; ++item)
        ExpectAsAWalk(*FindLot(*session, scenario, kSaleTender, 2, WORD(item)), "item " + std::to_string(item));
}

TEST_F(SessionCostTest, ANewOpeningPriceLeavesNoBestPriceThatNoBidHolds)
{
    // Lot 1 (best bid 120), cluster 2's item 1 (35) and its head, then
    // new opening prices: the lot and the item have no best bid and show no
    // best price; the head shows its sums as a recalculation makes them, at
    // once, before any other bid; a price on the head changes none of them.
    ASSERT_TRUE(ConnectLive());
    const CLot* lot = FindLot(*session, scenario, kSaleTender, 1, 0);
    const CLot* item = FindLot(*session, scenario, kSaleTender, 2, 1);
    const CLot* head = FindLot(*session, scenario, kSaleTender, 2, 0);
    ASSERT_NE(nullptr, lot);
    ASSERT_NE(nullptr, item);
    ASSERT_NE(nullptr, head);
    ASSERT_TRUE(lot->HasBestBid());
    ASSERT_TRUE(item->HasBestBid());
    std::vector<CServerMessage> prices;
    for (WORD i : {0, 1})
    {
        CServerMessage price = MakeEvent(scenario, kCodeNewOpeningPrice, kSaleTender, WORD(1 + i), i);
        price.SetValue(50.0);
        prices.push_back(price);
    }
    SendLive(prices);
    for (const CLot* reset : {lot, item})
    {
        EXPECT_FALSE(reset->HasBestBid());
        EXPECT_EQ(0.0, reset->GetBestValueField());
        EXPECT_EQ(50.0, reset->GetOpeningPrice());
        ExpectAsAWalk(*reset, "reset");
    }
    ExpectAsAWalk(*head, "head");
    const double headBest = head->GetBestValueField();
    const int32_t headWinner = head->GetBestKeyLow();

    CServerMessage onHead = MakeEvent(scenario, kCodeNewOpeningPrice, kSaleTender, 2, 0);
    onHead.SetValue(80.0);
    SendLive({onHead});
    ExpectAsAWalk(*head, "head after its own price");
    EXPECT_EQ(headBest, head->GetBestValueField());
    EXPECT_EQ(headWinner, head->GetBestKeyLow());
    EXPECT_EQ(80.0, head->GetOpeningPrice());
}

TEST_F(SessionCostTest, KeysChosenToShareSlotsAreSpreadByTheKeyedHashes)
{
    // 20,000 bids that cannot be best on one lot, from participants whose
    // keys all shared one slot of the fixed hash the lot's index had (half
    // of them), or of the tender's participant-code index (the other half):
    // 80,000 such bids once took 16 s, a million some 40 minutes.
    scenario.lots.push_back(MakeLot(kSaleTender, 9, 0, 1, 0));
    const int n = 20000;
    const uint64_t lotInCode = uint64_t(9) * 0x9E3779B97F4A7C15ULL;
    std::vector<uint64_t> keys;
    for (int i = 1; i <= n; ++i)
        keys.push_back(colliding_keys::KeyForSlotZero(uint32_t(i)) ^ (i % 2 == 0 ? lotInCode : 0));
    for (uint64_t key : keys)
    {
        SimBid bid = MakeBid(kSaleTender, 9, 0, kNotANumber, colliding_keys::LowHalf(key), 1);
        bid.high = colliding_keys::HighHalf(key);
        scenario.bids.push_back(bid);
    }
    scenario.bids.push_back(MakeBid(kSaleTender, 9, 0, 50, 500, 2));
    ASSERT_TRUE(ConnectLive());
    const CLot* lot = FindLot(*session, scenario, kSaleTender, 9, 0);
    ASSERT_NE(nullptr, lot);
    ASSERT_EQ(n + 1, lot->GetBidCount());
    for (uint64_t key : keys)
        ASSERT_NE(nullptr, lot->FindBid(colliding_keys::LowHalf(key), colliding_keys::HighHalf(key)));
    EXPECT_LE(lot->GetBids().GetIndexProbes(), size_t(2) * n);
    EXPECT_LE(Tender(kSaleTender)->GetCodeIndexProbes(), size_t(2) * n);
    // None of them stands; the one that can be best is best.
    EXPECT_EQ(1, lot->GetBids().GetRankedCount());
    EXPECT_EQ(500, lot->GetBestKeyLow());
}

TEST_F(SessionCostTest, ALotSentAgainBetweenEndsOfLotsWalksTheTenderOnce)
{
    // 20,000 lots, then 5,000 times lot 100 again and the end of the lots:
    // each such end once made every sum of the tender again (1e8 lots
    // walked); they are made once, at the end of the load.
    std::vector<SimLot> lots;
    for (int i = 0; i < 20000; ++i)
        lots.push_back(MakeLot(kSaleTender, WORD(100 + i), 0, 1, 10));
    std::vector<uint8_t> more = BuildTenderRecords(scenario, kSaleTender, lots, {});
    double last = 0;
    for (int k = 1; k <= 5000; ++k)
    {
        last = 1.0 + k % 97;
        const std::vector<uint8_t> again =
            BuildTenderRecords(scenario, kSaleTender, {MakeLot(kSaleTender, 100, 0, last, 10)}, {});
        Append(more, again, 1, 2); // the lot and the end
    }
    LoadThen(more);
    ASSERT_TRUE(ConnectLive());
    const CTender* sale = Tender(kSaleTender);
    ASSERT_NE(nullptr, sale);
    const int count = sale->GetLots().GetCount();
    EXPECT_LE(ModelWalks().lotsWalked, size_t(3) * count);
    EXPECT_EQ(last, FindLot(*session, scenario, kSaleTender, 100, 0)->GetQuantity());
    // The scenario's lots (10, and items of 4 and 6), the new ones, lot 100's last.
    EXPECT_EQ(10.0 + 4.0 + 6.0 + 19999.0 + last, sale->GetLots().GetTotalQuantity());
}

TEST_F(SessionCostTest, ABestBidLoweredByItsOwnParticipantAgainAndAgainWalksNoBids)
{
    // 6,000 rising bids on a sale lot, then the best one re-bids 1.0, from
    // the highest down, 3,000 times: each once walked every bid.
    scenario.lots.push_back(MakeLot(kSaleTender, 9, 0, 1, 0));
    const int n = 6000;
    for (int i = 0; i < n; ++i)
        scenario.bids.push_back(MakeBid(kSaleTender, 9, 0, 2.0 + i, 1000 + i, WORD(1 + i)));
    for (int i = n - 1; i >= n / 2; --i)
        scenario.bids.push_back(MakeBid(kSaleTender, 9, 0, 1.0, 1000 + i, WORD(1 + i)));
    ASSERT_TRUE(ConnectLive());
    const CLot* lot = FindLot(*session, scenario, kSaleTender, 9, 0);
    ASSERT_NE(nullptr, lot);
    EXPECT_EQ(1000 + n / 2 - 1, lot->GetBestKeyLow());
    EXPECT_EQ(2.0 + n / 2 - 1, lot->GetBestValueField());
    // Live, the same: the best one lowered hands the lot to the next.
    SendLive({LiveBid(kSaleTender, 9, 0, 1000 + n / 2 - 1, 1.0, WORD(n / 2))});
    EXPECT_EQ(1000 + n / 2 - 2, lot->GetBestKeyLow());
    EXPECT_EQ(0u, ModelWalks().rankedBids);
    ExpectAsAWalk(*lot, "lot 9");
}

TEST_F(SessionCostTest, ALotSentAgainWithOtherIcmsValuesRecalculatesItsBestBid)
{
    // A purchase lot with ICMS 100: every equalized value is 0, so bids of
    // 10 and 20 leave it without a best bid. Sent again with ICMS 0, its bid
    // of 10 is best: a bid of 30 once became best instead.
    SimLot taxed = MakeLot(kPurchaseTender, 9, 0, 1, 0);
    taxed.icms = 1;
    taxed.icms1 = 100;
    SimLot plain = taxed;
    plain.icms1 = 0;
    std::vector<uint8_t> more =
        BuildTenderRecords(scenario, kPurchaseTender, {taxed},
                           {MakeBid(kPurchaseTender, 9, 0, 10, 701, 1), MakeBid(kPurchaseTender, 9, 0, 20, 702, 2)});
    Append(more, BuildTenderRecords(scenario, kPurchaseTender, {plain}, {}), 1, 1);
    Append(more, BuildTenderRecords(scenario, kPurchaseTender, {}, {MakeBid(kPurchaseTender, 9, 0, 30, 703, 3)}), 2, 1);
    // Lot 10, sent again 5,000 times with ICMS 100 and 0 by turns, a new bid
    // after each: each such record once ranked every bid of the lot again.
    SimLot other = taxed;
    other.lot = 10;
    Append(more, BuildTenderRecords(scenario, kPurchaseTender, {other}, {}), 1, 2);
    for (int k = 0; k < 5000; ++k)
    {
        other.icms1 = k % 2 == 0 ? 0 : 100;
        Append(more, BuildTenderRecords(scenario, kPurchaseTender, {other}, {}), 1, 1);
        Append(more,
               BuildTenderRecords(scenario, kPurchaseTender, {},
                                  {MakeBid(kPurchaseTender, 10, 0, 5000.0 - k, 800 + k, 1)}),
               2, 1);
    }
    LoadThen(more);
    ASSERT_TRUE(ConnectLive());
    const CLot* lot = FindLot(*session, scenario, kPurchaseTender, 9, 0);
    ASSERT_NE(nullptr, lot);
    EXPECT_EQ(701, lot->GetBestKeyLow());
    EXPECT_EQ(10.0, lot->GetBestValueField());
    const CLot* busy = FindLot(*session, scenario, kPurchaseTender, 10, 0);
    ASSERT_NE(nullptr, busy);
    // Its last record had ICMS 100: no bid is worth anything.
    EXPECT_FALSE(busy->HasBestBid());
    ExpectAsAWalk(*busy, "lot 10");
    EXPECT_LE(ModelWalks().rankedBids, size_t(2) * 5000);
}

TEST_F(SessionCostTest, ALiveBidForEveryLotPausesAndRepaintsOnlyItsTender)
{
    for (int i = 0; i < 30000; ++i)
        scenario.lots.push_back(MakeLot(kSaleTender, WORD(100 + i), 0, 1, 10));
    ASSERT_TRUE(ConnectLive());
    seam.Clear();
    // On the purchase tender's one lot, beside the sale tender's 30,005: the
    // lists are not built again, only that tender's rows repaint.
    CServerMessage one = LiveBid(kPurchaseTender, 0, 0, 777, 60, 3);
    SendLive({one});
    ASSERT_NE(nullptr, FindLot(*session, scenario, kPurchaseTender, 1, 0)->FindBid(777, 0));
    std::vector<int> whats;
    for (const auto& call : seam.GetCalls(CRecordingClientSeam::kLotChanged))
        whats.push_back(call.what);
    EXPECT_EQ(std::vector<int>{kViewTenderLots}, whats);
    EXPECT_TRUE(seam.GetCalls(CRecordingClientSeam::kKeepAnswering).empty());

    // On the sale tender: the walk lets the windows answer every few
    // thousand lots.
    SendLive({LiveBid(kSaleTender, 0, 0, 778, 60, 4)});
    const CLot* lastLot = FindLot(*session, scenario, kSaleTender, WORD(100 + 29999), 0);
    ASSERT_NE(nullptr, lastLot->FindBid(778, 0));
    EXPECT_GE(seam.GetCalls(CRecordingClientSeam::kKeepAnswering).size(), size_t(30000 / CWalkPacer::kStep));
    // The cluster's head holds its items' sums with the new participant.
    ExpectAsAWalk(*FindLot(*session, scenario, kSaleTender, 2, 0), "head");
}

TEST_F(SessionCostTest, ClassifyingAndDisqualifyingAgainAndAgainWalksNoBids)
{
    // A purchase cluster of three items with 1,500 participants' bids, then
    // 300 live classifications and disqualifications on its head: each once
    // walked every bid of the head.
    for (WORD item = 1; item <= 3; ++item)
        scenario.lots.push_back(MakeLot(kPurchaseTender, 5, item, 1, 0, 9, 1));
    for (int p = 0; p < 1500; ++p)
        scenario.bids.push_back(
            MakeBid(kPurchaseTender, 5, WORD(1 + p % 3), 10.0 + (p * 7919) % 1000, 2000 + p, WORD(1 + p)));
    ASSERT_TRUE(ConnectLive());
    ModelWalks() = CModelWalks();
    std::vector<CServerMessage> events;
    for (int k = 0; k < 300; ++k)
    {
        CServerMessage e = MakeEvent(scenario, k % 3 == 2 ? kCodeClassify : kCodeDisqualify, kPurchaseTender, 5, 0);
        e.SetParticipant(2000 + (k * 131) % 1500, 0);
        events.push_back(e);
    }
    SendLive(events);
    EXPECT_EQ(0u, ModelWalks().rankedBids);
    EXPECT_EQ(0u, ModelWalks().summedBids);
    const CLot* head = FindLot(*session, scenario, kPurchaseTender, 5, 0);
    ASSERT_NE(nullptr, head);
    ExpectAsAWalk(*head, "head");
    for (WORD item = 1; item <= 3; ++item)
        ExpectAsAWalk(*FindLot(*session, scenario, kPurchaseTender, 5, item), "item " + std::to_string(item));
}

} // namespace
