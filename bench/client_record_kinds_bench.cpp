// Benchmark of every record kind at linear cost (a program, not a test): for
// each kind and shape of what the server sends, a load (or a load and live
// records after it) of N records and one of 8N, each applied through the
// main frame as the program creates it, logged on to the simulated server.
// For each size: the time the frame took (bulk: from the bulk data's
// arrival until its rows show; live: from the first live record on the
// socket until the last is applied) and the slowest answer of the window to
// a message from another thread meanwhile (bulk: from the connect command
// on); beside them the same records applied to a model with no window. The
// ratio of the 8N time to the N time is 8 for a cost that grows with the
// records, 64 for one that grows with their square: every ratio should be
// at most 10, and every answer within 100 ms.
// Kinds: lots, plain bids, bids on cluster items (one item, ten items),
// bids that can never be best, best bids dethroned again and again, keys
// chosen to collide under a fixed hash, repeated lots (and repeated lots
// with other ICMS values between bids), repeated clients, repeated ends of
// lots, bids for every lot of a tender (also past 8,192 participants),
// new opening prices on items of a cluster where every participant bid on
// every item, each with a bid, classifications; in random, rising
// and falling order where an order means something; bulk and live where
// the kind exists live.
// With --pares: ordered pairs of live kinds that touch one cluster (its
// items and its head: new bids, bids again, registrations, new opening
// prices, classifications, disqualifications, new states, bids on the head,
// count-down events), every kind followed by every kind, N pairs and 8N, in
// one table of the pair, its ratios and the window's slowest answers.
// Usage: client_record_kinds_bench [--pares] [--scale F] [WORD...] — only
// the shapes whose kind or load (bulk, live) holds one of the words; F
// multiplies every N. Address 127.N.0.253 (the checkout's loopback network),
// port 5580.
#include "bench/bench_clock.h"
#include "bench/bench_client_frame.h"
#include "client/app.h"
#include "client/ctl_lots.h"
#include "client/dlg_loading.h"
#include "client/frame.h"

#include "auction/auction.h"
#include "auction/lot.h"
#include "auction/packed_transfer.h"
#include "auction/session_messages.h"
#include "auction/tender.h"
#include "tests/auction/colliding_keys.h"
#include "tests/auction/session_fixture.h"
#include "tests/server/session_frame.h"
#include "tests/server/sim_server.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace session_test;

namespace {

using bench_clock::Now;

CApp theBenchApp;

enum class Order
{
    None,
    Random,
    Rising,
    Falling
};

const char* OrderName(Order order)
{
    switch (order)
    {
    case Order::Random:
        return "aleatoria";
    case Order::Rising:
        return "crescente";
    case Order::Falling:
        return "decrescente";
    default:
        return "-";
    }
}

// 0..n-1 in the order.
std::vector<int> Sequence(int n, Order order)
{
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = i;
    if (order == Order::Falling)
        std::reverse(v.begin(), v.end());
    else if (order == Order::Random)
        std::shuffle(v.begin(), v.end(), std::mt19937(204));
    return v;
}

// A marker participant: its bid, the last live record, says every record
// before it has been applied.
const int32_t kMarker = 99999999;

// What one round loads: the bulk records, and the live records sent after
// the load (with the marker's bid last).
struct Load
{
    std::shared_ptr<std::vector<uint8_t>> bulk = std::make_shared<std::vector<uint8_t>>();
    std::vector<CServerMessage> live;
};

// Builds the records of a load from the scenario's tenders.
class CLoadBuilder
{
public:
    explicit CLoadBuilder(const SimScenario& scenario) : m_scenario(scenario) {}

    // One tender's records: its tender record, the lots, the end of its
    // lots, the bids (skip leaves out the first records).
    void Tender(int tender, const std::vector<SimLot>& lots, const std::vector<SimBid>& bids, size_t skip = 0)
    {
        const std::vector<uint8_t> records = TenderRecords(tender, lots, bids);
        Append(records, skip, records.size() / kBulkRecordSize - skip);
    }
    // The lot record alone (a lot sent again), or the end of lots alone.
    void LotAgain(int tender, const SimLot& lot) { Slice(tender, {lot}, {}, 1, 1); }
    void End(int tender) { Slice(tender, {}, {}, 1, 1); }
    void BidAlone(int tender, const SimBid& bid) { Slice(tender, {}, {bid}, 2, 1); }
    void Client(const SimClient& client)
    {
        SimScenario none = m_scenario;
        none.tenders.clear();
        none.clients = {client};
        int32_t count = 0;
        const std::vector<uint8_t> records = BuildBulkRecords(none, 0x0005, count);
        Append(records, 0, size_t(count));
    }
    void Live(const CServerMessage& record) { m_load.live.push_back(record); }
    Load Take()
    {
        // The marker's bid on the purchase tender's lot 1, last.
        if (!m_load.live.empty())
            m_load.live.push_back(Bid(kPurchaseTender, 1, 0, kMarker, 40.0, 9));
        return std::move(m_load);
    }
    CServerMessage Event(WORD code, int tender, WORD lot, WORD item) const
    {
        return MakeEvent(m_scenario, code, tender, lot, item);
    }
    CServerMessage Bid(int tender, WORD lot, WORD item, int32_t low, double value, WORD order, int32_t high = 0) const
    {
        CServerMessage bid = Event(kCodeBid, tender, lot, item);
        bid.SetParticipant(low, high);
        bid.SetValue(value);
        bid.SetOrder(order);
        return bid;
    }

private:
    std::vector<uint8_t> TenderRecords(int tender, const std::vector<SimLot>& lots,
                                       const std::vector<SimBid>& bids) const
    {
        return BuildTenderRecords(m_scenario, tender, lots, bids);
    }
    void Append(const std::vector<uint8_t>& records, size_t first, size_t count)
    {
        m_load.bulk->insert(m_load.bulk->end(), records.begin() + std::ptrdiff_t(first * kBulkRecordSize),
                            records.begin() + std::ptrdiff_t((first + count) * kBulkRecordSize));
    }
    void Slice(int tender, const std::vector<SimLot>& lots, const std::vector<SimBid>& bids, size_t first, size_t count)
    {
        Append(TenderRecords(tender, lots, bids), first, count);
    }

    const SimScenario& m_scenario;
    Load m_load;
};

// The lots every load has: the purchase tender's lot 1 (the marker's), and
// the sale tender's lot 9 that the bid kinds bid on.
void BaseLots(CLoadBuilder& b)
{
    b.Tender(kPurchaseTender, {MakeLot(kPurchaseTender, 1, 0, 1, 50)}, {});
}

// A bid of the kind's k-th record, of value by the order's k-th number.
SimBid NumberedBid(int tender, WORD lot, WORD item, int k, double value)
{
    return MakeBid(tender, lot, item, value, 1000 + k, WORD(1 + k % 60000));
}

// The values of n bids in the order: rising, falling or a permutation.
std::vector<double> Values(int n, Order order)
{
    std::vector<double> v;
    for (int k : Sequence(n, order))
        v.push_back(10.0 + k);
    return v;
}

// --- the kinds: each fills a load of n records ---------------------------------

using Make = std::function<void(CLoadBuilder&, int n, Order order, bool live)>;

void Lots(CLoadBuilder& b, int n, Order order, bool live)
{
    BaseLots(b);
    std::vector<SimLot> lots;
    const int count = live ? 50000 : n;
    for (int i : Sequence(count, live ? Order::Rising : order))
        lots.push_back(MakeLot(kSaleTender, WORD(1 + i / 1000), WORD(i % 1000), 1, 10));
    b.Tender(kSaleTender, lots, {});
    if (live)
        for (int i : Sequence(n, order))
        {
            const int lot = i % count;
            b.Live(b.Event(i % 2 == 0 ? kCodeGoingOnce : kCodeOpened, kSaleTender, WORD(1 + lot / 1000),
                           WORD(lot % 1000)));
        }
}

// Bids on one lot (or item) of the sale tender: bulk records or live ones.
void BidsOn(CLoadBuilder& b, const std::vector<SimLot>& lots, const std::vector<SimBid>& bids, bool live)
{
    BaseLots(b);
    b.Tender(kSaleTender, lots, live ? std::vector<SimBid>() : bids);
    if (live)
        for (const SimBid& bid : bids)
            b.Live(b.Bid(kSaleTender, bid.lot, bid.item, bid.low, bid.value, bid.order, bid.high));
}

void PlainBids(CLoadBuilder& b, int n, Order order, bool live)
{
    std::vector<SimBid> bids;
    const std::vector<double> values = Values(n, order);
    for (int k = 0; k < n; ++k)
        bids.push_back(NumberedBid(kSaleTender, 9, 0, k, values[size_t(k)]));
    BidsOn(b, {MakeLot(kSaleTender, 9, 0, 1, 0)}, bids, live);
}

// A cluster head with `items` items; each participant bids on every item,
// in the order, values in the order.
void ClusterBids(CLoadBuilder& b, int n, Order order, bool live, int items)
{
    std::vector<SimLot> lots;
    for (int item = 1; item <= items; ++item)
        lots.push_back(MakeLot(kSaleTender, 3, WORD(item), 1, 0, 9, 1));
    const std::vector<double> values = Values(n, order);
    const std::vector<int> itemOrder = Sequence(items, order);
    std::vector<SimBid> bids;
    for (int k = 0; k < n; ++k)
    {
        SimBid bid = NumberedBid(kSaleTender, 3, WORD(1 + itemOrder[size_t(k % items)]), k / items, values[size_t(k)]);
        bids.push_back(bid);
    }
    BidsOn(b, lots, bids, live);
}

void NeverBestBids(CLoadBuilder& b, int n, Order order, bool live)
{
    std::vector<SimBid> bids;
    for (int k : Sequence(n, order))
        bids.push_back(NumberedBid(kSaleTender, 9, 0, k, std::numeric_limits<double>::quiet_NaN()));
    BidsOn(b, {MakeLot(kSaleTender, 9, 0, 1, 0)}, bids, live);
}

// n/2 bids of values in the order, then n/2 re-bids of 1.0, each by the
// bid that is best at that moment.
void DethronedBids(CLoadBuilder& b, int n, Order order, bool live)
{
    const int half = n / 2;
    const std::vector<double> values = Values(half, order);
    std::vector<SimBid> bids;
    std::vector<int> byValue;
    for (int k = 0; k < half; ++k)
    {
        bids.push_back(NumberedBid(kSaleTender, 9, 0, k, values[size_t(k)]));
        byValue.push_back(k);
    }
    std::sort(byValue.begin(), byValue.end(),
              [&values](int x, int y) { return values[size_t(x)] > values[size_t(y)]; });
    for (int k : byValue)
        bids.push_back(NumberedBid(kSaleTender, 9, 0, k, 1.0));
    BidsOn(b, {MakeLot(kSaleTender, 9, 0, 1, 0)}, bids, live);
}

void CollidingKeys(CLoadBuilder& b, int n, Order order, bool live)
{
    std::vector<SimBid> bids;
    for (int k : Sequence(n, order))
    {
        const uint64_t key = colliding_keys::KeyForSlotZero(uint32_t(k + 1));
        SimBid bid =
            MakeBid(kSaleTender, 9, 0, std::numeric_limits<double>::quiet_NaN(), colliding_keys::LowHalf(key), 1);
        bid.high = colliding_keys::HighHalf(key);
        bids.push_back(bid);
    }
    BidsOn(b, {MakeLot(kSaleTender, 9, 0, 1, 0)}, bids, live);
}

// n lots, then n times one of them again (in the order) and the end of lots.
void RepeatedLots(CLoadBuilder& b, int n, Order order, bool)
{
    BaseLots(b);
    std::vector<SimLot> lots;
    for (int i = 0; i < n; ++i)
        lots.push_back(MakeLot(kSaleTender, WORD(1 + i / 1000), WORD(i % 1000), 1, 10));
    b.Tender(kSaleTender, lots, {});
    for (int i : Sequence(n, order))
    {
        b.LotAgain(kSaleTender, MakeLot(kSaleTender, WORD(1 + i / 1000), WORD(i % 1000), 2, 10));
        b.End(kSaleTender);
    }
}

// One purchase lot sent again n/2 times with ICMS 100 and 0 by turns, each
// time after a new bid (values in the order).
void RepeatedLotsOtherIcms(CLoadBuilder& b, int n, Order order, bool)
{
    SimLot lot = MakeLot(kPurchaseTender, 9, 0, 1, 0);
    lot.icms = 1;
    b.Tender(kPurchaseTender, {MakeLot(kPurchaseTender, 1, 0, 1, 50), lot}, {});
    const std::vector<double> values = Values(n / 2, order);
    for (int k = 0; k < n / 2; ++k)
    {
        b.BidAlone(kPurchaseTender, NumberedBid(kPurchaseTender, 9, 0, k, values[size_t(k)]));
        lot.icms1 = k % 2 == 0 ? 100 : 0;
        b.LotAgain(kPurchaseTender, lot);
    }
}

// n client records of n/8 clients, each sent 8 times (the keys in the order).
void RepeatedClients(CLoadBuilder& b, int n, Order order, bool)
{
    BaseLots(b);
    const std::vector<int> keys = Sequence(std::max(1, n / 8), order);
    for (int k = 0; k < n; ++k)
    {
        const int key = keys[size_t(k) % keys.size()];
        b.Client({"CLIENTE " + std::to_string(k), 5000 + key, 0, k});
    }
}

void RepeatedEnds(CLoadBuilder& b, int n, Order, bool)
{
    BaseLots(b);
    std::vector<SimLot> lots;
    for (int i = 0; i < n; ++i)
        lots.push_back(MakeLot(kSaleTender, WORD(1 + i / 1000), WORD(i % 1000), 1, 10));
    b.Tender(kSaleTender, lots, {});
    for (int i = 0; i < n; ++i)
        b.End(kSaleTender);
}

// n bids for every lot of a tender of 100 lots (50 lots and a cluster of
// 49 items with its head), from participants in the order.
void TenderWideBids(CLoadBuilder& b, int n, Order order, bool live)
{
    BaseLots(b);
    std::vector<SimLot> lots;
    for (int lot = 1; lot <= 50; ++lot)
        lots.push_back(MakeLot(kSaleTender, WORD(lot), 0, 1, 10));
    for (int item = 1; item <= 49; ++item)
        lots.push_back(MakeLot(kSaleTender, 60, WORD(item), 1, 10, 9, 1));
    std::vector<SimBid> bids;
    for (int k : Sequence(n, order))
        bids.push_back(NumberedBid(kSaleTender, 0, 0, k, 0.0));
    b.Tender(kSaleTender, lots, live ? std::vector<SimBid>() : bids);
    if (live)
        for (const SimBid& bid : bids)
            b.Live(b.Bid(kSaleTender, 0, 0, bid.low, 0.0, bid.order));
}

// A cluster of 50 items where each of n / 5 participants bids on every item
// (in the load), then n live pairs: a new opening price on item k, a bid
// on item k + 1 (k in the order). Each price once added up again every
// sum it zeroed, over all 50 items.
void PricesOnAFullCluster(CLoadBuilder& b, int n, Order order, bool)
{
    BaseLots(b);
    const int items = 50, participants = std::max(1, n / 5);
    std::vector<SimLot> lots;
    for (int item = 1; item <= items; ++item)
        lots.push_back(MakeLot(kSaleTender, 3, WORD(item), 1, 10, 9, 1));
    std::vector<SimBid> bids;
    for (int item = 1; item <= items; ++item)
        for (int p = 0; p < participants; ++p)
            bids.push_back(NumberedBid(kSaleTender, 3, WORD(item), p, 10.01 + (p * 7919) % 1000 + item * 0.37));
    b.Tender(kSaleTender, lots, bids);
    const std::vector<int> ks = Sequence(n, order);
    for (int i = 0; i < n; ++i)
    {
        const int k = ks[size_t(i)];
        CServerMessage price = b.Event(kCodeNewOpeningPrice, kSaleTender, 3, WORD(1 + k % (items - 1)));
        price.SetValue(10.0 + k % 7);
        b.Live(price);
        b.Live(b.Bid(kSaleTender, 3, WORD(2 + k % (items - 1)), 1000 + k % participants, 20.0 + k % 1000,
                     WORD(1 + k % 60000)));
    }
}

// Live bids for every lot of the purchase tender's one lot, beside a sale
// tender of 100,000 lots (the lists were built again for each).
void TenderWideBesideABigOne(CLoadBuilder& b, int n, Order order, bool)
{
    BaseLots(b);
    std::vector<SimLot> lots;
    for (int i = 0; i < 100000; ++i)
        lots.push_back(MakeLot(kSaleTender, WORD(1 + i / 1000), WORD(i % 1000), 1, 10));
    b.Tender(kSaleTender, lots, {});
    for (int k : Sequence(n, order))
        b.Live(b.Bid(kPurchaseTender, 0, 0, 1000 + k, 0.0, WORD(1 + k)));
}

// n live bids for every lot of a tender of 200,000 lots (each walks them).
void TenderWideOnABigOne(CLoadBuilder& b, int n, Order, bool)
{
    BaseLots(b);
    std::vector<SimLot> lots;
    for (int i = 0; i < 200000; ++i)
        lots.push_back(MakeLot(kSaleTender, WORD(1 + i / 1000), WORD(i % 1000), 1, 10));
    b.Tender(kSaleTender, lots, {});
    for (int k = 0; k < n; ++k)
        b.Live(b.Bid(kSaleTender, 0, 0, 1000 + k, 0.0, WORD(1 + k)));
}

// A purchase cluster of 10 items with n participants' bids, then n live
// classifications and disqualifications on its head (participants in the
// order).
void Classifications(CLoadBuilder& b, int n, Order order, bool)
{
    std::vector<SimLot> lots = {MakeLot(kPurchaseTender, 1, 0, 1, 50)};
    for (int item = 1; item <= 10; ++item)
        lots.push_back(MakeLot(kPurchaseTender, 5, WORD(item), 1, 0, 9, 1));
    std::vector<SimBid> bids;
    for (int k = 0; k < n; ++k)
        bids.push_back(NumberedBid(kPurchaseTender, 5, WORD(1 + k % 10), k, 10.0 + (k * 7919) % 1000));
    b.Tender(kPurchaseTender, lots, bids);
    const std::vector<int> who = Sequence(n, order);
    for (int k = 0; k < n; ++k)
    {
        CServerMessage e = b.Event(k % 3 == 2 ? kCodeClassify : kCodeDisqualify, kPurchaseTender, 5, 0);
        e.SetParticipant(1000 + who[size_t(k)], 0);
        b.Live(e);
    }
}

// --- pairs of live kinds on one cluster ------------------------------------------

// A kind of live record for the pairs: the k-th record of the kind on the
// sale tender's cluster 3 (ten items and their head, 1,000 participants'
// bids loaded on them), on item 1 + k % 10 or on the head.
struct PairKind
{
    const char* name;
    void (*add)(CLoadBuilder& b, int k);
};

const WORD kPairLot = 3;
const int kPairItems = 10;
const int kPairLoaded = 1000; // participants 1000.. with a bid on item 1 + p % 10

WORD PairItem(int k)
{
    return WORD(1 + k % kPairItems);
}

// A participant loaded with a bid on the k-th record's item.
int32_t LoadedOnItem(int k)
{
    return 1000 + (k / kPairItems % (kPairLoaded / kPairItems)) * kPairItems + (PairItem(k) - 1);
}

CServerMessage WithParticipant(CServerMessage record, int32_t low)
{
    record.SetParticipant(low, 0);
    return record;
}

const PairKind kPairKinds[] = {
    {"lance novo",
     [](CLoadBuilder& b, int k) {
         b.Live(b.Bid(kSaleTender, kPairLot, PairItem(k), 100000 + k, 20.0 + k % 1000, WORD(1 + k % 60000)));
     }},
    {"lance de novo",
     [](CLoadBuilder& b, int k) {
         b.Live(b.Bid(kSaleTender, kPairLot, PairItem(k), LoadedOnItem(k), 30.0 + k % 97, WORD(1 + k % 60000)));
     }},
    {"registro",
     [](CLoadBuilder& b, int k) {
         CServerMessage r =
             WithParticipant(b.Event(kCodeParticipantOrder, kSaleTender, kPairLot, PairItem(k)), 300000 + k);
         r.SetOrder(WORD(1 + k % 60000));
         b.Live(r);
     }},
    {"novo preco de abertura",
     [](CLoadBuilder& b, int k) {
         CServerMessage r = b.Event(kCodeNewOpeningPrice, kSaleTender, kPairLot, PairItem(k));
         r.SetValue(10.0 + k % 5);
         b.Live(r);
     }},
    {"classificacao",
     [](CLoadBuilder& b, int k) {
         b.Live(WithParticipant(b.Event(kCodeClassify, kSaleTender, kPairLot, 0), 1000 + k % kPairLoaded));
     }},
    {"desclassificacao",
     [](CLoadBuilder& b, int k) {
         b.Live(WithParticipant(b.Event(kCodeDisqualify, kSaleTender, kPairLot, 0), 1000 + k % kPairLoaded));
     }},
    {"nova situacao",
     [](CLoadBuilder& b, int) {
         CServerMessage r = b.Event(kCodeNewState, kSaleTender, kPairLot, 0);
         r.SetState(kStateNegotiating);
         b.Live(r);
     }},
    {"lance no grupo",
     [](CLoadBuilder& b, int k) {
         b.Live(b.Bid(kSaleTender, kPairLot, 0, 1000 + k % kPairLoaded, 50.0 + k % 13, WORD(1 + k % 60000)));
     }},
    {"dou-lhe ou aberto",
     [](CLoadBuilder& b, int k) {
         b.Live(b.Event(k % 2 == 0 ? kCodeGoingOnce : kCodeOpened, kSaleTender, kPairLot, PairItem(k)));
     }},
};
const int kPairKindCount = int(sizeof(kPairKinds) / sizeof(kPairKinds[0]));

// The cluster loaded, then n times the first kind's record and the second's.
void PairOfKinds(CLoadBuilder& b, int n, int first, int second)
{
    BaseLots(b);
    std::vector<SimLot> lots;
    for (int item = 1; item <= kPairItems; ++item)
        lots.push_back(MakeLot(kSaleTender, kPairLot, WORD(item), 1, 10, 9, 1));
    std::vector<SimBid> bids;
    for (int p = 0; p < kPairLoaded; ++p)
        bids.push_back(NumberedBid(kSaleTender, kPairLot, WORD(1 + p % kPairItems), p, 10.0 + (p * 7919) % 1000));
    b.Tender(kSaleTender, lots, bids);
    for (int k = 0; k < n; ++k)
    {
        kPairKinds[first].add(b, k);
        kPairKinds[second].add(b, k);
    }
}

struct Shape
{
    std::string kind;
    Make make;
    Order order;
    bool live;
    int n;
    bool pair = false; // a pair of live kinds (--pares)
};

std::vector<Shape> AllShapes()
{
    const Order orders[] = {Order::Random, Order::Rising, Order::Falling};
    const auto oneItem = [](CLoadBuilder& b, int n, Order o, bool l) { ClusterBids(b, n, o, l, 1); };
    const auto tenItems = [](CLoadBuilder& b, int n, Order o, bool l) { ClusterBids(b, n, o, l, 10); };
    struct Kind
    {
        const char* name;
        Make make;
        bool ordered, bulk, live;
        int bulkN, liveN;
    } kinds[] = {
        {"lotes", Lots, true, true, true, 40000, 2500},
        {"lances", PlainBids, true, true, true, 40000, 2500},
        {"lances num item de grupo", oneItem, true, true, true, 40000, 2500},
        {"lances em 10 itens de grupo", tenItems, true, true, true, 40000, 2500},
        {"lances que nunca sao os melhores", NeverBestBids, true, true, true, 40000, 2500},
        {"melhor lance derrubado", DethronedBids, true, true, true, 40000, 2500},
        {"chaves escolhidas para colidir", CollidingKeys, true, true, true, 40000, 2500},
        {"lotes repetidos entre fins", RepeatedLots, true, true, false, 20000, 0},
        {"lote repetido com outro ICMS", RepeatedLotsOtherIcms, true, true, false, 40000, 0},
        {"clientes repetidos", RepeatedClients, true, true, false, 40000, 0},
        {"fins de lotes repetidos", RepeatedEnds, false, true, false, 40000, 0},
        {"lances para todos os lotes", TenderWideBids, true, true, true, 2000, 1000},
        // Past 8,192 participants at 8N: the lots' tables grow on the way.
        {"lances para todos os 100 lotes, ate 16.000", TenderWideBids, true, false, true, 0, 2000},
        {"preco novo num item de grupo cheio, e um lance", PricesOnAFullCluster, true, false, true, 0, 2500},
        {"lances para todos os lotes, ao lado de 100.000", TenderWideBesideABigOne, false, false, true, 0, 300},
        {"lances para todos os lotes de 200.000", TenderWideOnABigOne, false, false, true, 0, 1},
        {"classificacoes", Classifications, true, false, true, 0, 1000},
    };
    std::vector<Shape> shapes;
    for (const Kind& k : kinds)
        for (bool live : {false, true})
        {
            if (live ? !k.live : !k.bulk)
                continue;
            const int n = live ? k.liveN : k.bulkN;
            if (k.ordered)
                for (Order o : orders)
                    shapes.push_back({k.name, k.make, o, live, n});
            else
                shapes.push_back({k.name, k.make, Order::None, live, n});
        }
    // Every live kind followed by every one, on the same cluster: N pairs.
    for (int first = 0; first < kPairKindCount; ++first)
        for (int second = 0; second < kPairKindCount; ++second)
        {
            const Make make = [first, second](CLoadBuilder& b, int n, Order, bool) {
                PairOfKinds(b, n, first, second);
            };
            shapes.push_back({std::string(kPairKinds[first].name) + " | " + kPairKinds[second].name, make, Order::None,
                              true, 1000, true});
        }
    return shapes;
}

// --- measuring -----------------------------------------------------------------

// A window of its own thread that only answers: the slowest answer it gives
// while a round runs is what the machine alone costs a window (a thread
// waiting for a core when all are busy), beside the frame's.
class CIdleWindow
{
public:
    CIdleWindow()
        : m_thread([this] {
              m_window = ::CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
              m_threadId = ::GetCurrentThreadId();
              m_ready = true;
              MSG msg;
              while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
                  ::DispatchMessageA(&msg);
              ::DestroyWindow(m_window);
          })
    {
        while (!m_ready)
            ::Sleep(1); // the window is made at once
    }
    ~CIdleWindow()
    {
        ::PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Get() const { return m_window; }

private:
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
    std::atomic<bool> m_ready{false};
    std::thread m_thread;
};

// The slowest answer of a window to a message from another thread, asked
// every 10 ms (the asking is what is measured), since the watch started or
// was last restarted: a round tells the load's answers from those before it
// (the connection's handshake runs on the window's thread).
class CAnswerWatch
{
public:
    explicit CAnswerWatch(HWND window) : m_thread([this, window] { Watch(window); }) {}
    ~CAnswerWatch() { Stop(); }
    // The slowest answer so far, and the count starts again.
    DWORD Restart() { return m_slowest.exchange(0); }
    DWORD Slowest() const { return m_slowest; }
    // Waits for the last question, serving the caller's window meanwhile.
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        CSessionFrame::PumpUntil([this] { return m_stopped.load(); }, 600000);
        m_thread.join();
    }

private:
    void Watch(HWND window)
    {
        for (; !m_stop; ::Sleep(10))
        {
            const double asked = Now();
            DWORD_PTR result = 0;
            ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &result);
            const DWORD took = DWORD((Now() - asked) * 1000);
            DWORD known = m_slowest;
            while (took > known && !m_slowest.compare_exchange_weak(known, took))
            {}
        }
        m_stopped = true;
    }

    std::atomic<DWORD> m_slowest{0};
    std::atomic<bool> m_stop{false}, m_stopped{false};
    std::thread m_thread;
};

CAnswerWatch* g_frameWatch = nullptr; // restarted when the bulk data arrives
CAnswerWatch* g_idleWatch = nullptr;
DWORD g_beforeLoad = 0, g_idleBeforeLoad = 0;

// When the frame got the bulk data, and the seconds its handlers of the
// records took since the count was cleared (the bulk data, the end of the
// load, the live records; a handler called inside another counts in it).
// The clock's time of a live stream also counts the waits of a machine
// whose cores are all busy: each record's hand-over from the receiving
// thread wakes the window's thread, some milliseconds at a load of 30
// against a tenth of one of work, and the timers and paints of the lists
// run in proportion to that time.
double g_bulkArrived = 0;
double g_handling = 0;
std::vector<double> g_liveHandlers; // each live record's handler, in seconds
int g_handlerDepth = 0;
WNDPROC g_frameProc = nullptr;

// Where the frame held its thread longest: the longest message other than
// the records' handlers, and inside those the longest time between two
// messages that their steps let through (the load's steps serve the window).
double g_longestOther = 0;
UINT g_longestOtherMessage = 0;
double g_longestStep = 0;
double g_lastStep = 0;

LRESULT CALLBACK TimeRecordHandlers(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool records =
        message == WM_AUCTION_BULK_DATA || message == WM_AUCTION_LOAD_FINISHED || message == WM_AUCTION_SERVER_MESSAGE;
    if (message == WM_AUCTION_BULK_DATA)
    {
        g_bulkArrived = Now();
        if (g_frameWatch != nullptr && g_idleWatch != nullptr)
        {
            g_beforeLoad = g_frameWatch->Restart();
            g_idleBeforeLoad = g_idleWatch->Restart();
        }
    }
    const double start = Now();
    if (g_handlerDepth > 0)
    {
        g_longestStep = std::max(g_longestStep, start - g_lastStep);
        g_lastStep = start;
        return CallWindowProcA(g_frameProc, hWnd, message, wParam, lParam);
    }
    if (!records)
    {
        const LRESULT result = CallWindowProcA(g_frameProc, hWnd, message, wParam, lParam);
        if (Now() - start > g_longestOther)
        {
            g_longestOther = Now() - start;
            g_longestOtherMessage = message;
        }
        return result;
    }
    g_lastStep = start;
    ++g_handlerDepth;
    const LRESULT result = CallWindowProcA(g_frameProc, hWnd, message, wParam, lParam);
    --g_handlerDepth;
    const double end = Now();
    g_longestStep = std::max(g_longestStep, end - g_lastStep);
    g_handling += end - start;
    if (message == WM_AUCTION_SERVER_MESSAGE)
        g_liveHandlers.push_back(end - start);
    return result;
}

// With BENCH_WINDOW_TIMES set in the environment, a round also times every
// message of the frame's windows during the live records, by window class
// and message (each handler's time includes what it calls), and prints the
// longest totals before its result: where the window's thread spends a
// stream's time outside the records' handlers.
struct CWindowTimes
{
    std::map<HWND, WNDPROC> procs;
    std::map<std::pair<std::string, UINT>, std::pair<double, long>> totals;
    bool on = false;
};
CWindowTimes g_windowTimes;

LRESULT CALLBACK TimeWindowMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto it = g_windowTimes.procs.find(hWnd);
    if (it == g_windowTimes.procs.end())
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    const WNDPROC proc = it->second;
    if (message == WM_NCDESTROY)
    {
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        g_windowTimes.procs.erase(hWnd);
        return CallWindowProcA(proc, hWnd, message, wParam, lParam);
    }
    const double start = Now();
    const LRESULT result = CallWindowProcA(proc, hWnd, message, wParam, lParam);
    if (g_windowTimes.on)
    {
        char name[64] = {};
        ::GetClassNameA(hWnd, name, sizeof(name));
        auto& total = g_windowTimes.totals[std::make_pair(std::string(name), message)];
        total.first += Now() - start;
        ++total.second;
    }
    return result;
}

BOOL CALLBACK SubclassForTimes(HWND hWnd, LPARAM)
{
    if (g_windowTimes.procs.count(hWnd) == 0)
    {
        const WNDPROC proc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimeWindowMessage)));
        if (proc != nullptr)
            g_windowTimes.procs[hWnd] = proc;
    }
    return TRUE;
}

void PrintWindowTimes()
{
    std::vector<std::pair<double, std::string>> rows;
    for (const auto& t : g_windowTimes.totals)
    {
        char line[160];
        std::snprintf(line, sizeof(line), "%s 0x%04X: %.3f s em %ld mensagens", t.first.first.c_str(), t.first.second,
                      t.second.first, t.second.second);
        rows.emplace_back(t.second.first, line);
    }
    std::sort(rows.rbegin(), rows.rend());
    for (size_t i = 0; i < rows.size() && i < 12; ++i)
        std::printf("  %s\n", rows[i].second.c_str());
}

struct Measure
{
    bool ok = false;
    double model = 0;    // seconds, applied to a model with no window
    double handling = 0; // seconds in the frame's handlers of the records (live: see LiveHandling)
    double frame = 0;    // seconds on the clock, through the frame
    DWORD slowest = 0;   // the window's slowest answer (ms): bulk, from the bulk data on; live, to the records
    DWORD idle = 0;      // an idle window's slowest answer meanwhile (ms)
    DWORD before = 0;    // bulk: the window's slowest answer before the bulk data (connection, transfer)
    double step = 0;     // the longest time the records' handlers held the thread at once
    double other = 0;    // the longest other message of the frame, and which
    UINT otherMessage = 0;
};

// The records applied to a model with no window: the bulk records, then the
// live ones as the dispatcher takes them. Seconds of the kind's records
// (the bulk load for a bulk shape, the live records for a live one). Each
// size is measured in a process of its own, its memory fresh: under Wine the
// first touch of a page costs some tens of microseconds on a busy machine,
// and memory a smaller round got back from an earlier one would spare it.
double ModelSeconds(const Load& load, bool live)
{
    CClientSeamScope noWindows(nullptr);
    CAuction model;
    model.GetRooms().CreateFromMask(0x0005, model.GetRoomList());
    double start = Now();
    model.ApplyBulkRecords(load.bulk->data(), int(load.bulk->size()), 0, nullptr, nullptr);
    if (live)
    {
        start = Now();
        for (const CServerMessage& record : load.live)
            model.OnServerMessage(record);
    }
    return Now() - start;
}

// The live records' handling: the mean of the records' handlers without
// the slowest tenth, times the records (a handler that the system's
// scheduler interrupted on a busy machine is left out). It was the median
// handler times the records: where half the records cost more than the
// other half (rising best bids, each widening the amount columns, then as
// many re-bids that do not), the median fell on either side by chance, and
// the same records read 8 times or 32 times the handling of an eighth of
// them.
double LiveHandling()
{
    if (g_liveHandlers.empty())
        return 0;
    std::vector<double> sorted = g_liveHandlers;
    std::sort(sorted.begin(), sorted.end());
    const size_t kept = std::max<size_t>(1, sorted.size() - sorted.size() / 10);
    double sum = 0;
    for (size_t i = 0; i < kept; ++i)
        sum += sorted[i];
    return sum / double(kept) * double(sorted.size());
}

Measure Round(const std::string& address, const Load& load, bool live)
{
    Measure m;
    m.model = ModelSeconds(load, live);
    NewBenchSession(address.c_str());
    SimScenario scenario = MakeScenario(address);
    scenario.bulkRecords = load.bulk;
    CSimServer server;
    auto* frame = new CBenchClientFrame;
    if (CreateBenchFrame(frame) && server.Start(scenario))
    {
        frame->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        g_frameProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimeRecordHandlers)));
        g_bulkArrived = 0;
        g_handling = 0;
        g_longestStep = g_longestOther = 0;
        g_longestOtherMessage = 0;
        const auto loaded = [&] {
            CCtlLots* lots = frame->GetLots();
            return lots && lots->GetLotCount() > 0 && !CDlgLoading::GetCurrent() && server.WaitForLive(1, 0);
        };
        CIdleWindow idleWindow;
        std::unique_ptr<CAnswerWatch> prober(new CAnswerWatch(frame->GetSafeHwnd()));
        std::unique_ptr<CAnswerWatch> idleProber(new CAnswerWatch(idleWindow.Get()));
        g_frameWatch = prober.get();
        g_idleWatch = idleProber.get();
        g_beforeLoad = g_idleBeforeLoad = 0;
        frame->SendMessage(WM_COMMAND, ID_CONNECT);
        m.ok = CSessionFrame::PumpUntil(loaded, 1800000);
        m.frame = Now() - g_bulkArrived;
        m.handling = g_handling;
        m.before = g_beforeLoad;
        g_frameWatch = g_idleWatch = nullptr;
        if (m.ok && live)
        {
            // The live records after the version record, and the window from
            // then on only.
            CSessionFrame::PumpUntil([] { return theAuction.IsSequenceCheckOn(); }, 10000);
            prober->Restart();
            idleProber->Restart();
            const double start = Now();
            g_liveHandlers.clear();
            g_longestStep = g_longestOther = 0;
            g_longestOtherMessage = 0;
            const bool timeWindows = std::getenv("BENCH_WINDOW_TIMES") != nullptr;
            if (timeWindows)
            {
                ::EnumChildWindows(frame->GetSafeHwnd(), SubclassForTimes, 0);
                g_windowTimes.on = true;
            }
            server.Broadcast(load.live);
            m.ok = CSessionFrame::PumpUntil(
                [&] {
                    const CLot* lot = FindLot(theAuction, scenario, kPurchaseTender, 1, 0);
                    return lot != nullptr && lot->FindBid(kMarker, 0) != nullptr;
                },
                1800000);
            m.frame = Now() - start;
            m.handling = LiveHandling();
            if (timeWindows)
            {
                g_windowTimes.on = false;
                PrintWindowTimes();
            }
        }
        prober->Stop();
        idleProber->Stop();
        m.slowest = prober->Slowest();
        m.idle = idleProber->Slowest();
        m.step = g_longestStep;
        m.other = g_longestOther;
        m.otherMessage = g_longestOtherMessage;
    }
    EndBenchRound(frame, server);
    return m;
}

bool Wanted(const Shape& shape, bool pairs, const std::vector<std::string>& words)
{
    if (shape.pair != pairs)
        return false;
    if (words.empty())
        return true;
    const std::string name = shape.kind + (shape.live ? " live" : " bulk");
    for (const std::string& w : words)
        if (name.find(w) != std::string::npos)
            return true;
    return false;
}

// Runs this program again for one round of one shape and reads its result
// line; false when it failed.
bool RoundInProcess(size_t shape, int n, Measure& m)
{
    char program[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, program, sizeof(program));
    std::string command = std::string("\"") + program + "\" --round " + std::to_string(shape) + " " + std::to_string(n);
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION child = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    const BOOL started =
        ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    ::CloseHandle(writeEnd);
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (started && ::ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        output.append(buffer, got);
    ::CloseHandle(readEnd);
    if (!started)
        return false;
    ::WaitForSingleObject(child.hProcess, INFINITE);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(child.hThread);
    const size_t at = output.find("RESULT ");
    if (at == std::string::npos)
    {
        std::printf("  a rodada de %d registros nao deu resultado: %s\n", n, output.c_str());
        return false;
    }
    int ok = 0;
    unsigned long slowest = 0, idle = 0, before = 0, otherMessage = 0;
    const int fields = std::sscanf(output.c_str() + at, "RESULT %d %lf %lf %lf %lu %lu %lu %lf %lf %lu", &ok, &m.model,
                                   &m.handling, &m.frame, &slowest, &idle, &before, &m.step, &m.other, &otherMessage);
    m.ok = fields == 10 && ok != 0;
    m.slowest = DWORD(slowest);
    m.idle = DWORD(idle);
    m.before = DWORD(before);
    m.otherMessage = UINT(otherMessage);
    return m.ok;
}

// The pairs' one table: for each pair, N and 8N pairs through the frame,
// the ratio of the frame's times and of the model's, and the window's
// slowest answer to the records.
int RunPairs(const std::vector<Shape>& shapes, double scale, const std::vector<std::string>& words)
{
    std::printf("par (N vezes cada um, depois 8N) | N | razao 8N/N: moldura, tratamento; relogio; modelo sem janela | "
                "moldura, relogio: N, 8N | pior resposta da janela: N, 8N (de uma janela ociosa)\n");
    int status = 0;
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const Shape& shape = shapes[i];
        if (!Wanted(shape, true, words))
            continue;
        const int n = std::max(1, int(shape.n * scale));
        Measure sizes[2];
        const bool ok = RoundInProcess(i, n, sizes[0]) && RoundInProcess(i, 8 * n, sizes[1]);
        std::printf("%s | %d | %.1f; %.1f; %.1f | %.2f s, %.2f s | %lu ms, %lu ms (%lu ms, %lu ms)%s\n",
                    shape.kind.c_str(), n, sizes[1].handling / sizes[0].handling, sizes[1].frame / sizes[0].frame,
                    sizes[1].model / sizes[0].model, sizes[0].frame, sizes[1].frame,
                    static_cast<unsigned long>(sizes[0].slowest), static_cast<unsigned long>(sizes[1].slowest),
                    static_cast<unsigned long>(sizes[0].idle), static_cast<unsigned long>(sizes[1].idle),
                    ok ? "" : " (uma rodada falhou)");
        if (!ok)
            status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string address = LoopbackAddress(0, 253);
    const std::vector<Shape> shapes = AllShapes();
    if (argc == 4 && std::strcmp(argv[1], "--round") == 0)
    {
        // One round, in a process of its own.
        const size_t index = size_t(std::atoi(argv[2]));
        if (index >= shapes.size())
            return 2;
        CClientSeamScope seam(&GetFrameSeam());
        SetUpBenchClient(theBenchApp);
        const Shape& shape = shapes[index];
        SimScenario base = MakeScenario(address);
        CLoadBuilder builder(base);
        shape.make(builder, std::atoi(argv[3]), shape.order, shape.live);
        const Load load = builder.Take();
        const Measure m = Round(address, load, shape.live);
        std::printf("RESULT %d %.6f %.6f %.6f %lu %lu %lu %.6f %.6f %lu\n", m.ok ? 1 : 0, m.model, m.handling, m.frame,
                    static_cast<unsigned long>(m.slowest), static_cast<unsigned long>(m.idle),
                    static_cast<unsigned long>(m.before), m.step, m.other, static_cast<unsigned long>(m.otherMessage));
        ::WSACleanup();
        return m.ok ? 0 : 1;
    }
    double scale = 1.0;
    bool pairs = false;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            scale = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--pares") == 0)
            pairs = true;
        else
            words.push_back(argv[i]);
    }
    if (pairs)
        return RunPairs(shapes, scale, words);
    std::printf("tipo | ordem | carga | N | modelo sem janela: N, 8N, razao | moldura, tratamento dos registros: N, "
                "8N, razao | moldura, relogio: N, 8N | pior resposta da janela: N, 8N (de uma janela ociosa; da "
                "moldura antes dos registros) | passo mais longo dos registros; a mensagem mais longa fora eles: N, "
                "8N\n");
    int status = 0;
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const Shape& shape = shapes[i];
        if (!Wanted(shape, false, words))
            continue;
        const int n = std::max(1, int(shape.n * scale));
        Measure sizes[2];
        const bool ok = RoundInProcess(i, n, sizes[0]) && RoundInProcess(i, 8 * n, sizes[1]);
        std::printf("%s | %s | %s | %d | %.3f s, %.3f s, %.1f | %.3f s, %.3f s, %.1f | %.2f s, %.2f s | %lu ms, %lu ms "
                    "(%lu ms, %lu ms; %lu ms, %lu ms) | %.0f ms; 0x%04X %.0f ms, %.0f ms; 0x%04X %.0f ms%s\n",
                    shape.kind.c_str(), OrderName(shape.order), shape.live ? "ao vivo" : "carga", n, sizes[0].model,
                    sizes[1].model, sizes[1].model / sizes[0].model, sizes[0].handling, sizes[1].handling,
                    sizes[1].handling / sizes[0].handling, sizes[0].frame, sizes[1].frame,
                    static_cast<unsigned long>(sizes[0].slowest), static_cast<unsigned long>(sizes[1].slowest),
                    static_cast<unsigned long>(sizes[0].idle), static_cast<unsigned long>(sizes[1].idle),
                    static_cast<unsigned long>(sizes[0].before), static_cast<unsigned long>(sizes[1].before),
                    sizes[0].step * 1000, sizes[0].otherMessage, sizes[0].other * 1000, sizes[1].step * 1000,
                    sizes[1].otherMessage, sizes[1].other * 1000, ok ? "" : " (uma rodada falhou)");
        if (!ok)
            status = 1;
    }
    return status;
}
