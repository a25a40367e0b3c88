// The rules by which bids, state changes and cluster recalculation change a lot.
#include "model_builders.h"
#include "reference_walk.h"

#include "auction/exact_sum.h"
#include "auction/server_message.h"
#include "framework/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace model_test;
using reference_walk::ExpectAsAWalk;

namespace {

const BYTE kSaleModality = 1;
const BYTE kPurchaseModality = 2;

struct Fixture
{
    std::unique_ptr<OneTender> m;

    explicit Fixture(BYTE modality)
    {
        TenderSpec t;
        t.modality = modality;
        m = std::make_unique<OneTender>(t);
    }
    CLot* Lot(WORD number, WORD state = kStateNegotiating, double opening = 100.0, BYTE icms = 0, double l1 = 0.0,
              double l2 = 0.0)
    {
        LotSpec s;
        s.lot = number;
        s.state = state;
        s.opening = opening;
        s.icms = icms;
        s.icms1 = l1;
        s.icms2 = l2;
        CLot* lot = m->AddLot(s);
        m->Link();
        return lot;
    }
    // A cluster head with items at the given numbers (linked, no bids).
    CLot* Cluster(WORD number, std::initializer_list<WORD> items, WORD state = kStateNegotiating)
    {
        for (WORD i : items)
        {
            LotSpec s;
            s.lot = number;
            s.item = i;
            s.state = state;
            s.cluster = 1;
            s.totals = 1;
            m->AddLot(s);
        }
        m->Link();
        return m->Lot(number, 0);
    }
};

TEST(LotState, SetStateRefusesNumbersOutsideTheTableAndCountsEveryChange)
{
    Fixture f(kPurchaseModality);
    CLot* lot = f.Lot(1);
    const int32_t counter = lot->GetCounter();
    EXPECT_FALSE(lot->SetState(7));
    EXPECT_FALSE(lot->SetState(20));
    EXPECT_EQ(counter, lot->GetCounter());
    EXPECT_EQ(kStateNegotiating, lot->GetState());
    EXPECT_TRUE(lot->SetState(kStateNegotiating));
    EXPECT_EQ(counter + 1, lot->GetCounter());
    EXPECT_TRUE(lot->SetState(kStateExtension));
    EXPECT_EQ(kStateExtension, lot->GetState());

    // No range check and no counting for the extension path and event 210.
    lot->SetStateAll(25);
    EXPECT_EQ(25, lot->GetState());
    EXPECT_EQ(counter + 2, lot->GetCounter());
    lot->EndExtension(false);
    EXPECT_EQ(kStateWithdrawn, lot->GetState());
    lot->EndExtension(true);
    EXPECT_EQ(kStateNegotiated, lot->GetState());
    lot->StartExtension();
    EXPECT_EQ(kStateExtension, lot->GetState());
    EXPECT_EQ(counter + 2, lot->GetCounter());
}

TEST(LotState, AHeadPassesItsStateToEveryItemEvenWithGapsInTheItemNumbers)
{
    Fixture f(kPurchaseModality);
    // Items 1 and 5: the item count is 2, the table holds entries 1 and 5.
    CLot* head = f.Cluster(3, {1, 5});
    ASSERT_EQ(2, head->GetItemCount());
    const int32_t itemCounter = f.m->Lot(3, 5)->GetCounter();
    EXPECT_TRUE(head->SetState(kStateGoingTwice));
    EXPECT_EQ(kStateGoingTwice, f.m->Lot(3, 1)->GetState());
    EXPECT_EQ(kStateGoingTwice, f.m->Lot(3, 5)->GetState());
    EXPECT_EQ(itemCounter, f.m->Lot(3, 5)->GetCounter());
    head->SetStateAll(kStateConvocation);
    EXPECT_EQ(kStateConvocation, f.m->Lot(3, 5)->GetState());

    // Recalculation sums item 5 as well.
    f.m->Lot(3, 5)->AddBid(9, 0, 30.0, 0, 0, 1, -1);
    f.m->Lot(3, 1)->AddBid(9, 0, 20.0, 0, 0, 1, -1);
    EXPECT_DOUBLE_EQ(50.0, head->FindBid(9, 0)->GetValue());
}

TEST(LotBids, RepeatedBidChangesNothingAChangedOneReopensAClosingLot)
{
    Fixture f(kPurchaseModality);
    CLot* lot = f.Lot(1, kStateGoingOnce);
    ASSERT_TRUE(lot->AddBid(5, 0, 90.0, 0, 0, 1, 33));
    // A new participant counts as changed: the lot went back to 9.
    EXPECT_EQ(kStateNegotiating, lot->GetState());
    lot->SetStateAll(kStateGoingOnce);
    const int32_t counter = lot->GetCounter();

    lot->AddBid(5, 0, 90.0, 0, 0, 1, 33);
    EXPECT_EQ(kStateGoingOnce, lot->GetState());
    EXPECT_EQ(counter, lot->GetCounter());

    lot->AddBid(5, 0, 85.0, 0, 0, 1, 34);
    EXPECT_EQ(kStateNegotiating, lot->GetState());
    EXPECT_EQ(counter + 1, lot->GetCounter());
    EXPECT_EQ(34, lot->FindBid(5, 0)->GetLastUser());

    // Outside the closing states only the counter moves.
    lot->SetStateAll(kStateNegotiated);
    lot->AddBid(5, 0, 80.0, 0, 0, 1, 34);
    EXPECT_EQ(kStateNegotiated, lot->GetState());
    EXPECT_EQ(counter + 2, lot->GetCounter());
    for (WORD closing : {kStateGoingTwice, kStateOnceToWithdraw, kStateTwiceToWithdraw})
    {
        lot->SetStateAll(closing);
        lot->AddBid(5, 0, lot->FindBid(5, 0)->GetValue() - 1.0, 0, 0, 1, 34);
        EXPECT_EQ(kStateNegotiating, lot->GetState()) << closing;
    }
}

TEST(LotBids, AChangedBidOnAClusterItemReopensTheHead)
{
    Fixture f(kPurchaseModality);
    CLot* head = f.Cluster(4, {1, 2}, kStateGoingTwice);
    CLot* item = f.m->Lot(4, 2);
    const int32_t headCounter = head->GetCounter();
    const int32_t itemCounter = item->GetCounter();
    item->AddBid(8, 0, 10.0, 0, 0, 1, -1);
    EXPECT_EQ(kStateNegotiating, head->GetState());
    EXPECT_EQ(kStateNegotiating, f.m->Lot(4, 1)->GetState());
    EXPECT_EQ(headCounter + 1, head->GetCounter());
    EXPECT_EQ(itemCounter, item->GetCounter());
}

TEST(LotBids, PurchaseLowestWinsLowerOrderBreaksTiesZeroNeverWins)
{
    Fixture f(kPurchaseModality);
    CLot* lot = f.Lot(1);
    lot->AddBid(1, 0, 100.0, 0, 0, 3, -1);
    EXPECT_EQ(1, lot->GetBestKeyLow());
    lot->AddBid(2, 0, 100.0, 0, 0, 2, -1);
    EXPECT_EQ(2, lot->GetBestKeyLow());
    lot->AddBid(3, 0, 0.0, 0, 0, 1, -1);
    EXPECT_EQ(2, lot->GetBestKeyLow());
    lot->AddBid(4, 0, 100.0, 0, 0, 4, -1);
    EXPECT_EQ(2, lot->GetBestKeyLow());
    lot->AddBid(4, 0, 99.5, 0, 0, 4, -1);
    EXPECT_EQ(4, lot->GetBestKeyLow());
    EXPECT_DOUBLE_EQ(99.5, lot->GetBestValueField());
    EXPECT_DOUBLE_EQ(99.5, lot->GetBestValue());
    EXPECT_DOUBLE_EQ(100.0, lot->GetOpeningPrice()); // it had one
}

TEST(LotBids, SaleHighestWinsLowerOrderBreaksTies)
{
    Fixture f(kSaleModality);
    CLot* lot = f.Lot(1);
    lot->AddBid(1, 0, 100.0, 0, 0, 3, -1);
    lot->AddBid(2, 0, 100.0, 0, 0, 2, -1);
    EXPECT_EQ(2, lot->GetBestKeyLow());
    lot->AddBid(1, 0, 120.0, 0, 0, 3, -1);
    EXPECT_EQ(1, lot->GetBestKeyLow());
    EXPECT_DOUBLE_EQ(120.0, lot->GetBestValueField());
    // The same outcome when the bids arrive the other way round.
    CLot* other = f.Lot(2);
    other->AddBid(2, 0, 100.0, 0, 0, 2, -1);
    other->AddBid(1, 0, 100.0, 0, 0, 3, -1);
    EXPECT_EQ(2, other->GetBestKeyLow());
}

TEST(LotBids, NoBidsMeansNoBestBid)
{
    Fixture f(kPurchaseModality);
    CLot* lot = f.Lot(1);
    lot->AddBid(1, 0, 0.0, 0, 0, 1, -1);
    EXPECT_FALSE(lot->HasBestBid());
    EXPECT_DOUBLE_EQ(0.0, lot->GetBestValueField());
    EXPECT_DOUBLE_EQ(0.0, lot->GetBestValue());
}

TEST(LotBids, PurchaseWithoutOpeningPriceTakesItsFirstBestValue)
{
    Fixture f(kPurchaseModality);
    CLot* lot = f.Lot(1, kStateNegotiating, 0.0);
    lot->AddBid(1, 0, 80.0, 0, 0, 1, -1);
    EXPECT_DOUBLE_EQ(80.0, lot->GetOpeningPrice());
    EXPECT_DOUBLE_EQ(80.0, lot->GetValueBeforePriceChange());
    lot->AddBid(2, 0, 70.0, 0, 0, 2, -1);
    EXPECT_DOUBLE_EQ(80.0, lot->GetOpeningPrice());
    EXPECT_DOUBLE_EQ(70.0, lot->GetBestValueField());
}

TEST(LotBids, IcmsEqualization)
{
    Fixture f(kPurchaseModality);
    CLot* plain = f.Lot(1);
    EXPECT_DOUBLE_EQ(123.0, plain->EqualizeIcmsValue(123.0, 18, 7)); // no ICMS flag
    CLot* zeros = f.Lot(2, kStateNegotiating, 100.0, 1, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(123.0, zeros->EqualizeIcmsValue(123.0, 0, 0));

    struct Row
    {
        double v, p1, p2, l1, l2, expected;
    };
    const Row rows[] = {
        {100, 18, 0, 12, 0, 93.18181818181819},
        {100, 12, 50, 18, 7, 112.72859366891544},
        {1000, 0, 0, 18, 7, 1204.1463414634147},
        {100, 12, 0, 12, 0, 100.0},
    };
    WORD n = 10;
    for (const Row& r : rows)
    {
        CLot* lot = f.Lot(n++, kStateNegotiating, 100.0, 1, r.l1, r.l2);
        EXPECT_NEAR(r.expected, lot->EqualizeIcmsValue(r.v, r.p1, r.p2), 1e-9);
    }

    // A purchase lot with the flag keeps the bid's percentages and compares
    // equalized values: 100 at 18% beats 95 at 0% on a 12% lot.
    CLot* lot = f.Lot(30, kStateNegotiating, 200.0, 1, 12, 0);
    lot->AddBid(1, 0, 95.0, 0, 0, 1, -1);
    lot->AddBid(2, 0, 100.0, 18, 0, 2, -1);
    EXPECT_DOUBLE_EQ(18.0, lot->FindBid(2, 0)->GetIcmsPercent1());
    EXPECT_EQ(2, lot->GetBestKeyLow());
    EXPECT_NEAR(93.18181818181819, lot->GetBestValue(), 1e-9);
}

TEST(LotBids, ClusterHeadCollectsEqualizedItemBids)
{
    Fixture f(kPurchaseModality);
    CLot* head = f.Cluster(5, {1, 2});
    f.m->Lot(5, 1)->AddBid(1, 0, 10.0, 0, 0, 1, 11);
    f.m->Lot(5, 2)->AddBid(1, 0, 20.0, 0, 0, 1, 11);
    f.m->Lot(5, 1)->AddBid(2, 0, 12.0, 0, 0, 2, 12);
    f.m->Lot(5, 2)->AddBid(2, 0, 17.0, 0, 0, 2, 12);
    EXPECT_DOUBLE_EQ(30.0, head->FindBid(1, 0)->GetValue());
    EXPECT_DOUBLE_EQ(29.0, head->FindBid(2, 0)->GetValue());
    EXPECT_EQ(2, head->GetBestKeyLow());
    EXPECT_EQ(12, head->FindBid(2, 0)->GetLastUser());
    // The participant is registered on the head with its order.
    EXPECT_EQ(2, head->FindBid(2, 0)->GetOrder());

    // Disqualifying the winner on the head flags every item's entry and
    // hands the lot to the next best; classifying brings it back.
    head->Disqualify(2, 0);
    EXPECT_TRUE(head->FindBid(2, 0)->IsDisqualified());
    EXPECT_TRUE(f.m->Lot(5, 1)->FindBid(2, 0)->IsDisqualified());
    EXPECT_TRUE(f.m->Lot(5, 2)->FindBid(2, 0)->IsDisqualified());
    EXPECT_EQ(1, head->GetBestKeyLow());
    // Each item's best bid gives way too (item 2: 17 by participant 2, then 20).
    EXPECT_EQ(1, f.m->Lot(5, 2)->GetBestKeyLow());
    head->Classify(2, 0);
    EXPECT_FALSE(f.m->Lot(5, 2)->FindBid(2, 0)->IsDisqualified());
    EXPECT_EQ(2, head->GetBestKeyLow());
    EXPECT_EQ(2, f.m->Lot(5, 2)->GetBestKeyLow());

    // With every participant disqualified an item has no best bid; the one
    // classified again takes it back at once, with no bid of its own.
    head->Disqualify(1, 0);
    head->Disqualify(2, 0);
    EXPECT_FALSE(f.m->Lot(5, 1)->HasBestBid());
    EXPECT_FALSE(head->HasBestBid());
    head->Classify(2, 0);
    EXPECT_EQ(2, f.m->Lot(5, 1)->GetBestKeyLow());
    EXPECT_EQ(2, f.m->Lot(5, 2)->GetBestKeyLow());
    EXPECT_EQ(2, head->GetBestKeyLow());
    head->Classify(1, 0);
    EXPECT_EQ(1, f.m->Lot(5, 1)->GetBestKeyLow());

    // On a lot that is not a cluster head nothing happens.
    CLot* item = f.m->Lot(5, 1);
    EXPECT_FALSE(item->SetDisqualified(1, 0, true));
    const int32_t bestLow = item->GetBestKeyLow();
    item->Disqualify(item->GetBestKeyLow(), 0);
    EXPECT_EQ(bestLow, item->GetBestKeyLow());
    EXPECT_FALSE(item->FindBid(bestLow, 0)->IsDisqualified());
}

TEST(LotBids, ClusterHeadSumsEachItemByItsOwnIcmsRule)
{
    Fixture f(kPurchaseModality);
    LotSpec s;
    s.lot = 7;
    s.cluster = 1;
    s.totals = 1;
    s.item = 1;
    s.icms = 1;
    s.icms1 = 12;
    f.m->AddLot(s); // item 1 equalizes (12% on the lot), item 2 does not
    s.item = 2;
    s.icms = 0;
    s.icms1 = 0;
    f.m->AddLot(s);
    f.m->Link();
    CLot* head = f.m->Lot(7, 0);
    ASSERT_EQ(0, head->GetIcmsFlag());

    f.m->Lot(7, 1)->AddBid(1, 0, 100.0, 18, 0, 1, -1); // 93.1818...
    f.m->Lot(7, 2)->AddBid(1, 0, 50.0, 18, 0, 1, -1);  // 50
    f.m->Lot(7, 1)->AddBid(2, 0, 95.0, 0, 0, 2, -1);   // 107.9545...
    f.m->Lot(7, 2)->AddBid(2, 0, 40.0, 0, 0, 2, -1);   // 40
    EXPECT_NEAR(143.18181818181819, head->FindBid(1, 0)->GetValue(), 1e-9);
    EXPECT_NEAR(147.95454545454547, head->FindBid(2, 0)->GetValue(), 1e-9);
    EXPECT_EQ(1, head->GetBestKeyLow());
    EXPECT_NEAR(143.18181818181819, head->GetBestValueField(), 1e-9);
}

TEST(LotBids, OpeningPriceResetsTheBids)
{
    Fixture f(kPurchaseModality);
    CLot* lot = f.Lot(1);
    lot->AddBid(1, 0, 90.0, 0, 0, 1, -1);
    const int32_t counter = lot->GetCounter();
    lot->SetOpeningPrice(150.0);
    EXPECT_EQ(counter + 1, lot->GetCounter());
    EXPECT_DOUBLE_EQ(150.0, lot->GetOpeningPrice());
    EXPECT_DOUBLE_EQ(0.0, lot->FindBid(1, 0)->GetValue());
    EXPECT_FALSE(lot->HasBestBid());
    EXPECT_DOUBLE_EQ(0.0, lot->GetBestValueField()); // no best price that no bid holds
    EXPECT_DOUBLE_EQ(lot->GetQuantity(), lot->GetQuantityCopy());

    // Bids after it, old participants and new, are reset by the next price.
    lot->AddBid(2, 0, 80.0, 0, 0, 2, -1);
    lot->AddBid(1, 0, 70.0, 0, 0, 1, -1);
    lot->AddBid(3, 0, 75.0, 0, 0, 3, -1);
    ASSERT_EQ(1, lot->GetBestKeyLow());
    lot->SetOpeningPrice(120.0);
    for (int32_t p : {1, 2, 3})
        EXPECT_DOUBLE_EQ(0.0, lot->FindBid(p, 0)->GetValue()) << p;
    EXPECT_FALSE(lot->HasBestBid());
    EXPECT_DOUBLE_EQ(0.0, lot->GetBestValueField());
    lot->AddBid(3, 0, 60.0, 0, 0, 3, -1);
    EXPECT_EQ(3, lot->GetBestKeyLow());
    EXPECT_DOUBLE_EQ(60.0, lot->GetBestValueField());
}

TEST(LotBids, ABidToTheHeadStandsUntilTheNextItemBidAndANewOpeningPriceSumsAtOnce)
{
    // The head's sums are kept bid by bid; a bid sent to the head itself
    // stands until the next bid on an item sums the head again, every
    // participant at once. A new opening price of the head leaves it its
    // items' sums (zeroed, they stood until the next item bid); one of an
    // item has the head sum that item's participants again at once.
    Fixture f(kPurchaseModality);
    CLot* head = f.Cluster(5, {1, 2});
    CLot* one = f.m->Lot(5, 1);
    CLot* two = f.m->Lot(5, 2);
    one->AddBid(1, 0, 10.0, 0, 0, 1, -1);
    two->AddBid(1, 0, 20.0, 0, 0, 1, -1);
    one->AddBid(2, 0, 12.0, 0, 0, 2, -1);
    two->AddBid(2, 0, 17.0, 0, 0, 2, -1);
    ASSERT_EQ(2, head->GetBestKeyLow());

    head->AddBid(1, 0, 5.0, 0, 0, 1, -1);
    EXPECT_DOUBLE_EQ(5.0, head->FindBid(1, 0)->GetValue());
    EXPECT_EQ(1, head->GetBestKeyLow());
    two->AddBid(3, 0, 50.0, 0, 0, 3, -1); // another participant's bid sums the head again
    EXPECT_DOUBLE_EQ(30.0, head->FindBid(1, 0)->GetValue());
    EXPECT_EQ(2, head->GetBestKeyLow());

    head->AddBid(1, 0, 5.0, 0, 0, 1, -1);
    head->SetOpeningPrice(99.0);
    EXPECT_DOUBLE_EQ(99.0, head->GetOpeningPrice());
    EXPECT_DOUBLE_EQ(30.0, head->FindBid(1, 0)->GetValue());
    EXPECT_DOUBLE_EQ(29.0, head->FindBid(2, 0)->GetValue());
    EXPECT_DOUBLE_EQ(50.0, head->FindBid(3, 0)->GetValue());
    EXPECT_EQ(2, head->GetBestKeyLow());
    EXPECT_DOUBLE_EQ(29.0, head->GetBestValueField());

    two->SetOpeningPrice(99.0); // item 2's bids are 0 now
    EXPECT_FALSE(two->HasBestBid());
    EXPECT_DOUBLE_EQ(0.0, two->GetBestValueField());
    EXPECT_DOUBLE_EQ(10.0, head->FindBid(1, 0)->GetValue());
    EXPECT_DOUBLE_EQ(12.0, head->FindBid(2, 0)->GetValue());
    EXPECT_DOUBLE_EQ(0.0, head->FindBid(3, 0)->GetValue());
    EXPECT_EQ(1, head->GetBestKeyLow());
    one->AddBid(3, 0, 1.0, 0, 0, 3, -1);
    head->Recalc(); // event 210 changes nothing more
    EXPECT_DOUBLE_EQ(10.0, head->FindBid(1, 0)->GetValue());
    EXPECT_DOUBLE_EQ(12.0, head->FindBid(2, 0)->GetValue());
    EXPECT_DOUBLE_EQ(1.0, head->FindBid(3, 0)->GetValue());
    EXPECT_EQ(3, head->GetBestKeyLow());
}

TEST(LotBids, NewPriceOnlyForLotsWithoutSaleOrPurchaseMode)
{
    Fixture f(kPurchaseModality);
    CLot* purchase = f.Lot(1);
    purchase->AddBid(1, 0, 90.0, 0, 0, 1, -1);
    EXPECT_FALSE(purchase->SetNewPrice(50.0));
    EXPECT_DOUBLE_EQ(90.0, purchase->GetBestValueField());

    CLot bare; // mode not set, state 9
    const int32_t counter = bare.GetCounter();
    EXPECT_TRUE(bare.SetNewPrice(42.0));
    EXPECT_DOUBLE_EQ(42.0, bare.GetBestValueField());
    EXPECT_FALSE(bare.HasBestBid());
    EXPECT_EQ(counter + 1, bare.GetCounter());
    bare.SetStateAll(kStateNegotiated);
    EXPECT_FALSE(bare.SetNewPrice(43.0));
}

TEST(LotBids, DefenceDeadlineClearsOnceItHasPassed)
{
    struct CTestClock : CClock
    {
        int64_t m_now = 1000000;
        int64_t SecondsSince1970() override { return m_now; }
    } clock;
    CClock::Scope use(&clock);
    CLot lot;
    EXPECT_EQ(0, lot.GetDefenceDeadline());
    lot.SetDefenceTime(30);
    EXPECT_EQ(1000030, lot.GetDefenceDeadline());
    clock.m_now = 1000030;
    EXPECT_EQ(1000030, lot.GetDefenceDeadline());
    clock.m_now = 1000031;
    EXPECT_EQ(0, lot.GetDefenceDeadline());
    clock.m_now = 1000000;
    EXPECT_EQ(0, lot.GetDefenceDeadline());
}

TEST(LotBids, UserTokensRegistrationAndOrders)
{
    Fixture f(kPurchaseModality);
    CLot* lot = f.Lot(1);
    CBid* bid = lot->RegisterParticipant(7, 1, 12, 55);
    ASSERT_NE(nullptr, bid);
    EXPECT_EQ(12, bid->GetOrder());
    EXPECT_DOUBLE_EQ(0.0, bid->GetValue());
    EXPECT_EQ(55, bid->GetLastUser());
    EXPECT_EQ(bid, lot->RegisterParticipant(7, 1, 13, 56));
    EXPECT_EQ(13, bid->GetOrder());

    CBid* fresh = lot->RegisterParticipant(8, 1, 1, -1);
    EXPECT_EQ(-1, fresh->GetLastUser());
    fresh->AddUser(500);
    EXPECT_EQ(500, fresh->GetLastUser());
    for (int i = 1; i < 64; ++i)
        fresh->AddUser(500 + i);
    EXPECT_EQ(64, fresh->GetUserCount());
    fresh->AddUser(999);
    EXPECT_EQ(64, fresh->GetUserCount());
    EXPECT_FALSE(fresh->HasUser(999));
    EXPECT_TRUE(fresh->HasUser(563));
    EXPECT_EQ(500, fresh->GetLastUser());

    // Orders come from the head's counter; a lot without a head gives 0.
    const WORD next = lot->GetNextOrderField();
    EXPECT_EQ(next, lot->NextOrder());
    EXPECT_EQ(next + 1, lot->NextOrder());
    CLot bare;
    EXPECT_EQ(0, bare.NextOrder());
}

TEST(LotBids, TieOnTheBestPurchaseValue)
{
    Fixture f(kPurchaseModality);
    CLot* lot = f.Lot(1);
    lot->AddBid(1, 0, 100.0, 0, 0, 1, -1);
    lot->AddBid(2, 0, 101.0, 0, 0, 2, -1);
    EXPECT_FALSE(lot->GetBids().HasTie());
    lot->AddBid(3, 0, 100.0, 0, 0, 3, -1);
    EXPECT_TRUE(lot->GetBids().HasTie());
    lot->AddBid(4, 0, 99.0, 0, 0, 4, -1);
    EXPECT_FALSE(lot->GetBids().HasTie());
    lot->AddBid(5, 0, 0.0, 0, 0, 5, -1);
    EXPECT_FALSE(lot->GetBids().HasTie());
}

TEST(LotBids, ConsistencyCheckOfTheBestBid)
{
    Fixture f(kPurchaseModality);
    CLot* lot = f.Lot(1);
    EXPECT_EQ(unsigned(kCheckNoBestBid), lot->CheckBestBid(1, 0, 90.0, 1));
    lot->AddBid(1, 0, 90.0, 0, 0, 4, -1);
    EXPECT_EQ(unsigned(kCheckConsistent), lot->CheckBestBid(1, 0, 90.0, 4));
    EXPECT_EQ(unsigned(kCheckWinnerDiffers), lot->CheckBestBid(2, 0, 90.0, 4));
    EXPECT_EQ(unsigned(kCheckOrderDiffers | kCheckValueDiffers), lot->CheckBestBid(1, 0, 91.0, 5));
    EXPECT_EQ(1, lot->GetBestKeyLow()); // nothing changed

    // An item is checked against its head.
    CLot* head = f.Cluster(2, {1});
    f.m->Lot(2, 1)->AddBid(3, 0, 10.0, 0, 0, 2, -1);
    EXPECT_EQ(3, head->GetBestKeyLow());
    EXPECT_EQ(unsigned(kCheckConsistent), f.m->Lot(2, 1)->CheckBestBid(3, 0, 10.0, 2));
}

TEST(LotBids, ItemWithMinimumVariation)
{
    Fixture f(kPurchaseModality);
    CLot* head = f.Cluster(6, {1, 3, 4});
    EXPECT_EQ(0, head->FindItemWithMinimumVariation());
    f.m->Lot(6, 3)->SetMinimumVariation(0.5);
    f.m->Lot(6, 1)->SetMinimumVariation(1.0);
    EXPECT_EQ(3, head->FindItemWithMinimumVariation());
    EXPECT_DOUBLE_EQ(0.5, f.m->Lot(6, 3)->GetMinimumVariation());
}

TEST(LotBids, ParticipantCodeFallsBackToTheDocumentNumber)
{
    Fixture f(kPurchaseModality);
    f.Lot(1);
    f.Cluster(2, {1, 2});
    BidSpec b;
    b.lot = 1;
    b.item = 0;
    b.low = 0x2B;
    b.value = 10;
    b.code = "ORD01";
    f.m->Bid(b);
    b.lot = 2;
    b.item = 1;
    b.code = "CLU01";
    f.m->Bid(b);

    // The code of an ordinary lot is filed under item 0, a cluster's under item 1.
    EXPECT_STREQ("ORD01", f.m->Lot(1, 0)->FindBid(0x2B, 0)->FindParticipantCode());
    EXPECT_STREQ("CLU01", f.m->Lot(2, 0)->FindBid(0x2B, 0)->FindParticipantCode());
    char text[32];
    EXPECT_STREQ("CLU01",
                 f.m->Lot(2, 2)->RegisterParticipant(0x2B, 0, 1, -1)->FormatParticipantCode(text, sizeof(text)));

    CBid* unknown = f.m->Lot(1, 0)->RegisterParticipant(1234567, 1, 2, -1);
    EXPECT_EQ(nullptr, unknown->FindParticipantCode());
    EXPECT_STREQ("00004296201863", unknown->FormatParticipantCode(text, sizeof(text))); // 2^32 + 1234567
    EXPECT_STREQ("00004296201863", static_cast<LPCTSTR>(unknown->GetParticipantCode()));
    EXPECT_STREQ("ORD01", static_cast<LPCTSTR>(f.m->Lot(1, 0)->FindBid(0x2B, 0)->GetParticipantCode()));
}

TEST(ParticipantDocument, NumberAndOperatorPageKey)
{
    // The two ids read as one signed 64-bit number, low id in the low half.
    const struct
    {
        int32_t low, high;
        const char* text;
    } numbers[] = {
        {0, 0, "00000000000000"},       {-42, -1, "-0000000000042"},
        {-1, 0, "00004294967295"}, // the low half is unsigned
        {1234567, 1, "00004296201863"}, {static_cast<int32_t>(0xA630F34E), 0x1B69B4B, "123456789012345678"},
    };
    char text[32];
    for (const auto& n : numbers)
        EXPECT_STREQ(n.text, FormatDocumentNumber(text, sizeof(text), n.low, n.high)) << n.low << " " << n.high;

    // Year, modality, tender and lot numbers print unsigned even where they
    // do not fit the signed ranges; the participant's text goes as it is.
    TenderSpec spec;
    spec.modality = 200;
    spec.year = 200;
    spec.number = 40000;
    spec.offerer = 150;
    OneTender model(spec);
    LotSpec l;
    l.lot = 65000;
    CLot* lot = model.AddLot(l);
    ASSERT_NE(nullptr, lot);
    EXPECT_STREQ("0200"
                 "200"
                 "00000150"
                 "040000"
                 "65000"
                 "00004294967295"
                 "Zé/+=?&",
                 static_cast<LPCSTR>(BuildOperatorPageKey(*lot, -1, 0, "Zé/+=?&")));
}

TEST(LotBids, FillFrameWritesTheLotKeyCounterAndState)
{
    TenderSpec t;
    t.modality = 4;
    t.offerer = -2;
    t.year = 125;
    t.number = 0x0102;
    OneTender m(t);
    LotSpec s;
    s.lot = 0x0304;
    s.item = 0x0506;
    s.state = kStateGoingTwice;
    CLot* lot = m.AddLot(s);
    lot->SetCounter(0x0A0B0C0D);
    CServerMessage record;
    record.SetSerial(77);
    lot->FillFrame(record);
    const BYTE expected[28] = {0xFE, 0xFF, 0xFF, 0xFF, 4,
                               125,  0x02, 0x01, 0x04, 0x03,
                               0x06, 0x05, 0x0D, 0x0C, 0x0B,
                               0x0A, 0,    0,    0,    0,
                               0,    0,    0,    0,    kStateGoingTwice,
                               0,    0,    0};
    EXPECT_EQ(0, std::memcmp(record.GetData() + 22, expected, sizeof(expected)));
    EXPECT_EQ(0, record.GetSerial());
}

} // namespace

// A busy lot settles its best bid from the changed entry when it can: after
// every bid of a long random stream (new participants, raised and lowered
// bids, the best one bettered and worsened, zeros and disqualified
// participants in a purchase) the best bid is the one the rule gives over all
// bids, computed here from scratch (distinct orders, so no tie is left open).
TEST(LotBids, TheBestBidFollowsTheRuleThroughALongStream)
{
    for (int modality : {kSaleModality, kPurchaseModality})
    {
        SCOPED_TRACE(modality);
        Fixture f(modality);
        CLot* lot = f.Lot(1);
        const bool bSale = modality == kSaleModality;
        unsigned seed = 12345;
        const auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        for (int i = 0; i < 3000; ++i)
        {
            const int32_t participant = int32_t(1 + next(60));
            // Values repeat (ties between participants are decided by order).
            double value = 50.0 + double(next(40));
            if (!bSale && next(25) == 0)
                value = 0.0;
            // Each participant keeps its order: the one it registered with.
            lot->AddBid(participant, 0, value, 0, 0, WORD(participant), -1);
            if (!bSale && next(200) == 0)
                lot->Disqualify(participant, 0);

            const CBid* best = nullptr;
            for (int b = 0; b < lot->GetBidCount(); ++b)
            {
                const CBid* bid = lot->GetBid(b);
                const double v = bid->GetEqualizedValue();
                if (!bSale && (v == 0.0 || bid->IsDisqualified()))
                    continue;
                if (best == nullptr)
                {
                    best = bid;
                    continue;
                }
                const double w = best->GetEqualizedValue();
                const bool better = bSale ? v > w : v < w;
                if (better || (v == w && bid->GetOrder() < best->GetOrder()))
                    best = bid;
            }
            if (best == nullptr)
                continue;
            ASSERT_TRUE(lot->HasBestBid()) << "bid " << i;
            ASSERT_EQ(best->GetKeyLow(), lot->GetBestKeyLow()) << "bid " << i;
            ASSERT_DOUBLE_EQ(best->GetEqualizedValue(), lot->GetBestValue()) << "bid " << i;
        }
    }
}

// The standing and the cluster sums follow every change of an entry; a
// repeated lot record with other ICMS values changes what every bid of its
// lot is worth, in a load (made once at its end) as much as alone. After
// each live step, and after each load of a few records, every lot's best bid
// is the one a walk of all its entries gives, and a cluster head holds its
// items' sums: random bids (raised, lowered, zero, not a number, of equal
// orders), repeated lot records with random ICMS values (items and head
// too), registrations, classifications and recalculations.
TEST(LotBids, TheBestBidAndTheSumsFollowAFullWalkThroughRepeatedLotsWithOtherIcms)
{
    const double kValues[] = {0.0, 5.0, 10.0, 10.0, 15.0, 20.0, 25.5, 40.0, -5.0, 1e16, std::nan("")};
    const double kPercents[] = {0.0, 7.5, 12.0, 18.0, 100.0};
    for (BYTE modality : {kSaleModality, kPurchaseModality})
        for (unsigned seed : {11u, 22u, 33u})
        {
            SCOPED_TRACE("modality " + std::to_string(modality) + ", seed " + std::to_string(seed));
            unsigned state = seed;
            const auto next = [&state](unsigned n) {
                state = state * 1103515245u + 12345u;
                return (state >> 16) % n;
            };
            Fixture f(modality);
            // Lot 1, the items of cluster 2 and the head their records made,
            // each as its record may come again.
            std::vector<LotSpec> specs;
            for (WORD item : {0, 1, 2, 3, 0})
            {
                LotSpec s;
                s.lot = specs.empty() ? 1 : 2;
                s.item = item;
                s.cluster = s.totals = specs.empty() ? 0 : 1;
                s.icms = modality == kPurchaseModality ? 1 : 0;
                s.icms1 = 12.0;
                if (specs.size() < 4)
                    f.m->AddLot(s);
                specs.push_back(s);
            }
            f.m->Link();
            CLot* head = f.m->Lot(2, 0);
            ASSERT_NE(nullptr, head);
            std::vector<CLot*> lots = {f.m->Lot(1, 0), f.m->Lot(2, 1), f.m->Lot(2, 2), f.m->Lot(2, 3), head};
            CLotArray& array = f.m->tender->GetLots();
            const auto bidSpec = [&](WORD item) {
                BidSpec b;
                b.lot = item == 0 ? 1 : 2;
                b.item = item;
                b.low = int32_t(1 + next(30));
                b.order = WORD(1 + b.low % 7); // equal orders: where entries stand decides
                b.value = kValues[next(11)];
                b.pct1 = kPercents[next(4)];
                b.pct2 = kPercents[next(3)];
                return b;
            };
            const auto checkAll = [&](int step) {
                for (CLot* lot : lots)
                    ExpectAsAWalk(*lot, "step " + std::to_string(step) + ", lot " +
                                            std::to_string(lot->GetLotNumber()) + "." +
                                            std::to_string(lot->GetItemNumber()));
            };
            for (int step = 0; step < 1500 && !::testing::Test::HasFatalFailure(); ++step)
            {
                if (next(6) == 0)
                {
                    // A load of a few records: lot records sent again with
                    // other ICMS values (the head's too) and bids.
                    array.BeginLoad();
                    for (unsigned r = next(10); r-- > 0;)
                    {
                        if (next(3) == 0)
                        {
                            LotSpec s = specs[next(5)];
                            s.icms = BYTE(next(2));
                            s.icms1 = kPercents[next(5)];
                            s.icms2 = kPercents[next(5)];
                            s.quantity = double(1 + next(9));
                            f.m->AddLot(s);
                        }
                        else
                        {
                            f.m->Bid(bidSpec(WORD(next(4))));
                        }
                    }
                    ASSERT_TRUE(array.EndLoad());
                    checkAll(step);
                    continue;
                }
                CLot* lot = lots[next(4)];
                const BidSpec b = bidSpec(lot->GetItemNumber());
                switch (next(10))
                {
                case 0:
                    lot->RegisterParticipant(b.low, 0, b.order, -1);
                    break;
                case 1:
                    head->Classify(b.low, 0);
                    break;
                case 2:
                    head->Disqualify(b.low, 0);
                    break;
                case 3:
                    head->Recalc();
                    break;
                default:
                    lot->AddBid(b.low, 0, b.value, b.pct1, b.pct2, b.order, -1);
                    break;
                }
                checkAll(step);
            }
        }
}

// Records come in pairs that touch the same lot, item or head: a bid, a
// registration, a new opening price (event 360), a classification or a
// disqualification, a recalculation (event 210), the lot's record sent
// again in a load with other ICMS values, or with another quantity and a
// bid beside it; each pair once or a few times over. After every record
// each lot shows what a walk from nothing gives, read from the rules alone
// and not from the model's kept standing and sums: every entry's value as
// the records set it (a bid sets it, a new opening price zeroes the lot's
// and leaves its head's sums to its items), the best key and value (none
// and 0 without a best bid), a head's sums, and the last opening price.
TEST(LotBids, PairsOfRecordsOnOneLotShowWhatAWalkFromNothingGives)
{
    const double kValues[] = {0.0, 5.0, 10.0, 10.0, 15.0, 20.0, 25.5, 40.0, -5.0, 1e16, std::nan("")};
    const double kPercents[] = {0.0, 7.5, 12.0, 18.0, 100.0};
    const double kPrices[] = {0.0, 30.0, 55.5};
    const char* const kKinds[] = {"lance",         "registro",     "preco 360",   "classificacao", "desclassificacao",
                                  "recalculo 210", "ICMS de novo", "lote de novo"};
    const int kKindCount = 8;
    for (BYTE modality : {kSaleModality, kPurchaseModality})
        for (unsigned seed : {5u, 17u, 29u, 41u})
        {
            unsigned state = seed;
            const auto next = [&state](unsigned n) {
                state = state * 1103515245u + 12345u;
                return (state >> 16) % n;
            };
            Fixture f(modality);
            // Lot 1, the items of cluster 2 and its head, each record as it
            // may come again; no opening price, so that a lot without a best
            // bid shows none from its load either.
            std::vector<LotSpec> specs;
            for (WORD item : {0, 1, 2, 3, 0})
            {
                LotSpec s;
                s.lot = specs.empty() ? 1 : 2;
                s.item = item;
                s.opening = 0.0;
                s.cluster = s.totals = specs.empty() ? 0 : 1;
                s.icms = modality == kPurchaseModality ? 1 : 0;
                s.icms1 = 12.0;
                if (specs.size() < 4)
                    f.m->AddLot(s);
                specs.push_back(s);
            }
            f.m->Link();
            CLot* head = f.m->Lot(2, 0);
            ASSERT_NE(nullptr, head);
            const std::vector<CLot*> lots = {f.m->Lot(1, 0), f.m->Lot(2, 1), f.m->Lot(2, 2), f.m->Lot(2, 3), head};
            CLotArray& array = f.m->tender->GetLots();
            // What the records set: each entry's value on lot 1 and the items,
            // by participant, and each lot's last opening price while known.
            std::vector<std::map<int32_t, double>> values(4);
            std::vector<double> prices(5, -1.0);

            const auto bidSpec = [&](size_t target) {
                BidSpec b;
                b.lot = target == 0 ? 1 : 2;
                b.item = WORD(target);
                b.low = int32_t(1 + next(30));
                b.order = WORD(1 + b.low % 7);
                b.value = kValues[next(11)];
                b.pct1 = kPercents[next(4)];
                b.pct2 = kPercents[next(3)];
                return b;
            };
            const auto lotAgain = [&](size_t target, bool otherIcms) {
                LotSpec s = specs[target];
                if (otherIcms)
                {
                    s.icms = BYTE(next(2));
                    s.icms1 = kPercents[next(5)];
                    s.icms2 = kPercents[next(5)];
                }
                s.quantity = double(1 + next(9));
                specs[target] = s;
                prices[target] = -1.0; // the record's own, 0: a first best bid may set it
                return s;
            };
            // One record of the kind on the target (0: lot 1, 1..3: the
            // items, 4: the head; a bid or registration for the head goes to
            // one of its items).
            const auto apply = [&](int kind, size_t target) {
                const size_t bidTarget = target == 4 ? 1 + next(3) : target;
                CLot* lot = lots[target];
                switch (kind)
                {
                case 0:
                {
                    const BidSpec b = bidSpec(bidTarget);
                    lots[bidTarget]->AddBid(b.low, 0, b.value, b.pct1, b.pct2, b.order, -1);
                    values[bidTarget][b.low] = b.value;
                    break;
                }
                case 1:
                {
                    const BidSpec b = bidSpec(bidTarget);
                    lots[bidTarget]->RegisterParticipant(b.low, 0, b.order, -1);
                    values[bidTarget].emplace(b.low, 0.0);
                    break;
                }
                case 2:
                {
                    const double price = kPrices[next(3)];
                    lot->SetOpeningPrice(price);
                    prices[target] = price > 0.0 ? price : -1.0;
                    if (target < 4)
                        for (auto& entry : values[target])
                            entry.second = 0.0;
                    break;
                }
                case 3:
                    head->Classify(int32_t(1 + next(30)), 0);
                    break;
                case 4:
                    head->Disqualify(int32_t(1 + next(30)), 0);
                    break;
                case 5:
                    head->Recalc();
                    break;
                case 6:
                case 7:
                {
                    array.BeginLoad();
                    f.m->AddLot(lotAgain(target, kind == 6));
                    if (kind == 7)
                    {
                        const BidSpec b = bidSpec(bidTarget);
                        f.m->Bid(b);
                        values[bidTarget][b.low] = b.value;
                    }
                    ASSERT_TRUE(array.EndLoad());
                    break;
                }
                default:
                    break;
                }
            };
            const auto check = [&](const std::string& where) {
                for (size_t i = 0; i < lots.size(); ++i)
                {
                    const CLot& lot = *lots[i];
                    const std::string at = where + ", lot " + std::to_string(lot.GetLotNumber()) + "." +
                                           std::to_string(lot.GetItemNumber());
                    ExpectAsAWalk(lot, at);
                    if (::testing::Test::HasFatalFailure())
                        return;
                    if (!lot.HasBestBid())
                    {
                        ASSERT_EQ(0.0, lot.GetBestValueField()) << at << ": a best price no bid holds";
                    }
                    if (prices[i] >= 0.0)
                    {
                        ASSERT_EQ(prices[i], lot.GetOpeningPrice()) << at;
                    }
                    if (i == 4)
                        continue;
                    ASSERT_EQ(values[i].size(), size_t(lot.GetBidCount())) << at;
                    for (const auto& entry : values[i])
                    {
                        const CBid* bid = lot.FindBid(entry.first, 0);
                        ASSERT_NE(nullptr, bid) << at;
                        ASSERT_TRUE(reference_walk::SameValue(entry.second, bid->GetValue()))
                            << at << " participant " << entry.first << ": " << bid->GetValue() << " for "
                            << entry.second;
                    }
                }
            };
            for (int pair = 0; pair < 700 && !::testing::Test::HasFatalFailure(); ++pair)
            {
                const int first = int(next(kKindCount)), second = int(next(kKindCount));
                const size_t target = next(5);
                const unsigned times = 1 + (next(4) == 0 ? next(4) : 0);
                for (unsigned t = 0; t < times && !::testing::Test::HasFatalFailure(); ++t)
                    for (int kind : {first, second})
                    {
                        apply(kind, target);
                        check("modality " + std::to_string(modality) + ", seed " + std::to_string(seed) + ", pair " +
                              std::to_string(pair) + " (" + kKinds[first] + " | " + kKinds[second] + ")" + ", " +
                              kKinds[kind]);
                        if (::testing::Test::HasFatalFailure())
                            break;
                    }
            }
        }
}

// A cluster head's sums take a term out as they put it in: whatever was
// added and taken out, in whatever order, the sum is the exact sum of the
// terms still in it rounded once, held to schoolbook arithmetic. Terms
// that a rounded running sum would lose or keep wrongly: cents, 1e16 beside
// units, the largest doubles (whose running sum overflows), subnormals,
// NaN and both infinities.
TEST(ExactSums, TakingTermsOutLeavesTheRoundedSumOfTheRest)
{
    const double kTerms[] = {0.01,     0.1,      0.3,   10.01,        25.5,     -5.0,      1e16,       -1e16,
                             1.0,      3.0,      1e308, -1e308,       1.7e308,  4.9e-324,  -2.5e-320,  1e-300,
                             0x1p-901, 0x1p-899, -0.0,  std::nan(""), HUGE_VAL, -HUGE_VAL, 123456.789, 1e-17};
    const unsigned kTermCount = sizeof(kTerms) / sizeof(kTerms[0]);
    for (unsigned seed : {3u, 14u, 15u, 92u, 65u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        unsigned state = seed;
        const auto next = [&state](unsigned n) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % n;
        };
        CExactSum sum;
        std::vector<double> in;
        for (int step = 0; step < 3000; ++step)
        {
            if (!in.empty() && next(5) < 2)
            {
                const size_t i = next(unsigned(in.size()));
                sum.Remove(in[i]);
                in.erase(in.begin() + std::ptrdiff_t(i));
            }
            else
            {
                // Rare specials: most steps see a finite sum.
                unsigned pick = next(kTermCount);
                if (pick >= kTermCount - 5 && pick < kTermCount - 2 && next(4) != 0)
                    pick = 0;
                const double term = kTerms[pick] * (1 + next(7));
                sum.Add(term);
                in.push_back(term);
            }
            reference_walk::ExactSum expected;
            for (double term : in)
                expected.Add(term);
            ASSERT_TRUE(reference_walk::SameValue(expected.Value(), sum.Value()))
                << "step " << step << ": " << sum.Value() << " for " << expected.Value();
        }
    }
}

// Bids for every lot add one participant to each lot of the tender, so all
// its lots fill their tables together. No record grows them all: a
// record's growth is a part of the whole, and the caller's window is asked
// to answer between lots that grew (a tender of a few lots, under the
// walk's step of lots, once answered only after every lot of the record
// had grown its tables to the next power of two). Held to slots counted,
// never to a time.
TEST(TenderWideBids, NoRecordGrowsEveryLotsTablesAndTheWindowAnswersBetweenGrowths)
{
    const int lots = 40, records = 9000;
    Fixture f(kSaleModality);
    for (int i = 1; i <= lots; ++i)
    {
        LotSpec s;
        s.lot = WORD(i);
        f.m->AddLot(s);
    }
    f.m->Link();
    CLotArray& array = f.m->tender->GetLots();
    struct Answers
    {
        size_t lastGrown = 0; // the grown slots counted at the last answer
        size_t longest = 0;   // the most slots grown between two answers
        static bool Answer(void* context)
        {
            Answers& a = *static_cast<Answers*>(context);
            a.longest = std::max(a.longest, ModelWalks().grownSlots - a.lastGrown);
            a.lastGrown = ModelWalks().grownSlots;
            return true;
        }
    } answers;
    ModelWalks() = CModelWalks();
    size_t budget = ~size_t(0);
    size_t largestRecord = 0;
    for (int r = 0; r < records; ++r)
    {
        // Each record has a pacer of its own, as each live record has; the
        // window answers between records too.
        CWalkPacer pacer(&Answers::Answer, &answers);
        const size_t before = ModelWalks().grownSlots;
        ASSERT_EQ(CLotArray::kTenderWideApplied,
                  array.ApplyTenderWideBid(100000 + r, 0, 0.0, 0.0, WORD(1 + r % 500), -1, budget, &pacer));
        largestRecord = std::max(largestRecord, ModelWalks().grownSlots - before);
        Answers::Answer(&answers);
    }
    const size_t total = ModelWalks().grownSlots;
    EXPECT_LE(largestRecord, total / 5) << "slots grown: " << total << " in all";
    // Between two answers: one lot's growth (its array and index of some
    // 16,384 and 32,768 slots here) and a step's worth of small work.
    EXPECT_LE(answers.longest, size_t(100000)) << "slots grown: " << total << " in all";
    for (int i = 1; i <= lots; ++i)
        ASSERT_EQ(records, f.m->Lot(WORD(i), 0)->GetBidCount()) << "lot " << i;
}
