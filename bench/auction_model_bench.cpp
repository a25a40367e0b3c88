// Lookup cost of the auction model at full size: 16 rooms x 200 tenders x
// 100 lots (every tenth lot a cluster of 4 items), 2 bids per lot. Measures
// the bulk build and the lookups every live event runs (tender by key, lot by
// record key, bid by participant, participant code), against a plain linear
// scan of the same model for comparison.
#include "bench/bench_clock.h"
#include "auction/room_table.h"
#include "auction/server_message.h"

#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

using bench_clock::Now;

// One tender gets 90 plain lots and 10 clusters of 5 objects (item 0 and items 1 to 4), so 140 lot
// objects, or 448,000 over 3,200 tenders. Bids come to 260 a tender, 832,000 in all.
const int kRooms = 16;
const int kTendersPerRoom = 200;
const int kLotsPerTender = 100;
const int kItemsPerCluster = 4;
const int kBidsPerLot = 2;
const int kLookups = 1000000;

using Record = BYTE[88];

// Copies bytes because many offsets are not aligned, such as a 32-bit value at 10. Callers name T
// explicitly, since it sets how many bytes are written.
template <typename T>
void Put(Record& r, size_t offset, T v)
{
    std::memcpy(r + offset, &v, sizeof(T));
}

// Whole megabytes, rounded down. The structure starts zeroed, so a failed query gives 0.
size_t WorkingSetMB()
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &pmc, sizeof(pmc));
    return pmc.WorkingSetSize / (1024 * 1024);
}

struct Key
{
    BYTE modality;
    int16_t offerer;
    BYTE year;
    WORD number;
};

// Build and the random events both take their keys from here, so the events address tenders that
// exist. Room 3, t 4 gives modality 1, offerer 103, year 126, number 5; the offerer keeps the
// rooms' keys apart.
Key TenderKeyOf(int room, int t)
{
    return Key{static_cast<BYTE>(1 + t % 2), static_cast<int16_t>(100 + room), 126, static_cast<WORD>(t + 1)};
}

double g_bidSeconds = 0; // of the build, the time spent applying bulk bids

// Adds to both counters without resetting them, so the caller starts them at 0.
void Build(CRoomTable& rooms, int* lotCount, int* bidCount)
{
    // One bit for each of the 16 rooms, matching the 1u << room masks used below.
    rooms.CreateFromMask(0xFFFF, nullptr);
    Record rec;
    int32_t participant = 1;
    for (int room = 0; room < kRooms; ++room)
    {
        for (int t = 0; t < kTendersPerRoom; ++t)
        {
            const Key k = TenderKeyOf(room, t);
            std::memset(rec, 0, sizeof(rec));
            rec[0] = 2;
            rec[8] = k.modality;
            Put<int32_t>(rec, 10, k.offerer);
            rec[14] = k.year;
            Put<WORD>(rec, 16, k.number);
            Put<WORD>(rec, 26, static_cast<WORD>(1u << room));
            std::memcpy(rec + 32, "BENCH", 5);
            CTender* tender = rooms.GetByMask(static_cast<WORD>(1u << room))
                                  ->GetTenders()
                                  .AddFromBulk(rec, static_cast<WORD>(1u << room));

            for (int lot = 1; lot <= kLotsPerTender; ++lot)
            {
                const bool cluster = lot % 10 == 0;
                const int items = cluster ? kItemsPerCluster : 0;
                // Lot 10 yields items 0 to 4, lot 11 only item 0.
                for (int item = 0; item <= items; ++item)
                {
                    std::memset(rec, 0, sizeof(rec));
                    rec[0] = 3;
                    rec[8] = k.modality;
                    // The offerer takes two bytes in a lot record and four in a tender record, so
                    // year and number sit at 12 and 14 here, not at 14 and 16.
                    Put<int16_t>(rec, 10, k.offerer);
                    rec[12] = k.year;
                    Put<WORD>(rec, 14, k.number);
                    Put<WORD>(rec, 16, static_cast<WORD>(lot));
                    Put<WORD>(rec, 18, static_cast<WORD>(item));
                    Put<double>(rec, 24, 10.0);
                    Put<double>(rec, 32, 1000.0);
                    Put<WORD>(rec, 48, 9);
                    rec[51] = cluster ? 1 : 0;
                    rec[52] = cluster ? 1 : 0;
                    tender->GetLots().AddBulkLot(tender, rec);
                    ++*lotCount;
                }
            }
            // Runs once per tender, after its last lot record and before its first bid.
            tender->GetLots().LinkClusters(tender);

            // The clock is read once before and once after a tender's 260 bids, not around each
            // bid, which keeps its own cost out of the sum.
            const double bidStart = Now();
            for (int lot = 1; lot <= kLotsPerTender; ++lot)
            {
                const bool cluster = lot % 10 == 0;
                // A cluster's bids go to items 1 to 4 and not to item 0; a plain lot's go to item
                // 0.
                for (int item = cluster ? 1 : 0; item <= (cluster ? kItemsPerCluster : 0); ++item)
                {
                    for (int b = 0; b < kBidsPerLot; ++b)
                    {
                        std::memset(rec, 0, sizeof(rec));
                        rec[0] = 1;
                        Put<WORD>(rec, 8, static_cast<WORD>(lot));
                        Put<WORD>(rec, 10, static_cast<WORD>(item));
                        Put<double>(rec, 16, 900.0 - b);
                        // The same two participants bid on every lot of the tender. The high half
                        // of the key stays 0 from the memset, as in the events' SetParticipant
                        // call.
                        Put<int32_t>(rec, 24, participant + b);
                        std::memcpy(rec + 32, "P0001", 5);
                        Put<WORD>(rec, 58, static_cast<WORD>(b + 1));
                        tender->GetLots().ApplyBulkBid(tender, rec);
                        ++*bidCount;
                    }
                }
            }
            g_bidSeconds += Now() - bidStart;
            // Tender n, counted across the rooms, starts at participant 1 + 7n; the events in main
            // repeat this formula, so the step must match there.
            participant += 7;
        }
    }
}

// A plain scan of rooms, tenders and lots in order: what a model without
// indexes would do for each event.
CLot* LinearFind(const CRoomTable& rooms, const CServerMessage& m)
{
    for (int r = 0; r < kRooms; ++r)
    {
        const CRoom* room = rooms.GetAt(r);
        if (room == nullptr)
            continue;
        for (const auto& tender : room->GetTenders())
        {
            if (tender->GetModality() != m.GetModality() || tender->GetOfferer() != m.GetOfferer() ||
                tender->GetYear() != m.GetYear() || tender->GetNumber() != m.GetTenderNumber())
                continue;
            for (const auto& lot : tender->GetLots())
                if (lot->GetLotNumber() == m.GetLot() && lot->GetItemNumber() == m.GetItem())
                    return lot;
            // Tender keys are unique in this model, so once the tender matches, a missing lot ends
            // the search.
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace

int main()
{
    // Taken before the table exists, so that the growth printed later covers the whole model.
    const size_t before = WorkingSetMB();
    CRoomTable rooms;
    int lots = 0, bids = 0;
    double t0 = Now();
    Build(rooms, &lots, &bids);
    double t1 = Now();
    std::printf("model: %d rooms x %d tenders x %d lots (%d lot objects incl. cluster items), %d bulk bids\n", kRooms,
                kTendersPerRoom, kLotsPerTender, lots, bids);
    std::printf("sizeof CLot %u, CBid %u, CTender %u bytes\n", static_cast<unsigned>(sizeof(CLot)),
                static_cast<unsigned>(sizeof(CBid)), static_cast<unsigned>(sizeof(CTender)));
    // Seconds times 1e6 over the lot objects: a build of 0.448 s would print as 1.00 us.
    std::printf("bulk build: %.3f s (%.2f us per lot record incl. its bids), working set +%u MB\n", t1 - t0,
                (t1 - t0) * 1e6 / lots, static_cast<unsigned>(WorkingSetMB() - before));
    // The lots' share is what remains after the bids, so it also contains creating the rooms and
    // tenders and linking the clusters.
    std::printf("  of which lots %.3f s (%.2f us per lot), bids %.3f s (%.2f us per bid)\n", t1 - t0 - g_bidSeconds,
                (t1 - t0 - g_bidSeconds) * 1e6 / lots, g_bidSeconds, g_bidSeconds * 1e6 / bids);

    // Random event records addressing existing lots (and some that miss).
    std::mt19937 rng(12345);
    // The size is a power of two, so that index & 4095 wraps around cheaply; a million lookups
    // pass over the events about 244 times.
    std::vector<CServerMessage> events(4096);
    for (auto& m : events)
    {
        const int room = static_cast<int>(rng() % kRooms);
        const int t = static_cast<int>(rng() % kTendersPerRoom);
        const Key k = TenderKeyOf(room, t);
        const int lot = 1 + static_cast<int>(rng() % kLotsPerTender);
        m.SetModality(k.modality);
        m.SetOfferer(k.offerer);
        m.SetYear(k.year);
        m.SetTenderNumber(k.number);
        m.SetLot(static_cast<WORD>(lot));
        // Draws only items that Build sent bids for: 1 to 4 on every tenth lot, otherwise 0.
        m.SetItem(static_cast<WORD>(lot % 10 == 0 ? 1 + rng() % kItemsPerCluster : 0));
        // Room 1, tender 2 is tender 202 in build order, so its participants are 1415 and 1416.
        m.SetParticipant(1 + 7 * (room * kTendersPerRoom + t) + static_cast<int32_t>(rng() % kBidsPerLot), 0);
    }

    // Being volatile, it forces each result to be used; otherwise the optimizer could drop lookups
    // that have no other effect.
    volatile uintptr_t sink = 0;
    t0 = Now();
    for (int i = 0; i < kLookups; ++i)
    {
        const CServerMessage& m = events[static_cast<size_t>(i) & 4095];
        sink = sink + reinterpret_cast<uintptr_t>(rooms.FindTender(CTenderKey::FromMessage(m)));
    }
    t1 = Now();
    std::printf("FindTender (16 rooms, hash per room):       %7.1f ns\n", (t1 - t0) * 1e9 / kLookups);

    t0 = Now();
    int found = 0;
    for (int i = 0; i < kLookups; ++i)
    {
        int index;
        CLot* lot = rooms.FindLot(events[static_cast<size_t>(i) & 4095], &index);
        // Counting the hits uses the result here in place of sink, and the printed count shows
        // whether the events really found their lots.
        found += lot != nullptr;
    }
    t1 = Now();
    std::printf("FindTender + FindByFrame (event's lot):     %7.1f ns  (%d of %d found)\n", (t1 - t0) * 1e9 / kLookups,
                found, kLookups);

    t0 = Now();
    for (int i = 0; i < kLookups; ++i)
    {
        const CServerMessage& m = events[static_cast<size_t>(i) & 4095];
        // The lot lookup is timed again here, so the cost of FindBid is roughly the difference
        // from the previous figure.
        CLot* lot = rooms.FindLot(m);
        if (lot != nullptr)
            sink = sink + reinterpret_cast<uintptr_t>(lot->FindBid(m.GetParticipantLow(), m.GetParticipantHigh()));
    }
    t1 = Now();
    std::printf("lot + bid by participant:                   %7.1f ns\n", (t1 - t0) * 1e9 / kLookups);

    t0 = Now();
    for (int i = 0; i < kLookups; ++i)
    {
        const CServerMessage& m = events[static_cast<size_t>(i) & 4095];
        CLot* lot = rooms.FindLot(m);
        // Repeats the lot and bid lookups too; only the increase over the previous figure belongs
        // to the participant code.
        const CBid* bid = lot != nullptr ? lot->FindBid(m.GetParticipantLow(), m.GetParticipantHigh()) : nullptr;
        if (bid != nullptr)
            sink = sink + reinterpret_cast<uintptr_t>(bid->FindParticipantCode());
    }
    t1 = Now();
    std::printf("lot + bid + participant code:               %7.1f ns\n", (t1 - t0) * 1e9 / kLookups);

    // A live bid on every event: lookup plus the bid rules (best bid, cluster sum).
    t0 = Now();
    // These calls change the model, so they run after the indexed hit timings, which thus see only
    // bulk data.
    const int kBids = kLookups / 10;
    for (int i = 0; i < kBids; ++i)
    {
        const CServerMessage& m = events[static_cast<size_t>(i) & 4095];
        if (CLot* lot = rooms.FindLot(m))
            lot->AddBid(m.GetParticipantLow(), m.GetParticipantHigh(), 800.0 - (i % 50), 0, 0, 1, 5);
    }
    t1 = Now();
    std::printf("live bid (lookup + AddBid + head recalc):   %7.1f ns\n", (t1 - t0) * 1e9 / kBids);

    // Far fewer rounds, as one scan may walk through thousands of tenders; only the first 2,000
    // events are used.
    const int kLinear = 2000;
    t0 = Now();
    for (int i = 0; i < kLinear; ++i)
        sink = sink + reinterpret_cast<uintptr_t>(LinearFind(rooms, events[static_cast<size_t>(i) & 4095]));
    t1 = Now();
    std::printf("for comparison, linear scan of the model:   %7.1f ns\n", (t1 - t0) * 1e9 / kLinear);

    // A miss (unknown tender) costs the 16 per-room probes.
    CServerMessage miss;
    // Build numbers its tenders 1 to 200, so no room can match 60000.
    miss.SetTenderNumber(60000);
    t0 = Now();
    for (int i = 0; i < kLookups; ++i)
        sink = sink + reinterpret_cast<uintptr_t>(rooms.FindLot(miss));
    t1 = Now();
    std::printf("unknown tender (all 16 rooms probed):       %7.1f ns\n", (t1 - t0) * 1e9 / kLookups);

    t0 = Now();
    // Called explicitly so that freeing the model can be timed before the destructor of rooms
    // runs.
    rooms.DestroyAll();
    t1 = Now();
    std::printf("DestroyAll: %.3f s\n", t1 - t0);
    return sink == 1 ? 1 : 0;
}
