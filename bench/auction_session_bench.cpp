// Benchmarks of the session core (a program, not a test). Each figure is a
// ratio against a baseline measured in the same run:
//  1. live events per second from the socket through the receiving thread,
//     the synchronous hand-over, the dispatcher and the model, against a bare
//     loop of cross-thread SendMessage calls;
//  2. a 50,000-lot bulk transfer applied (both CRCs, LZO1X, model build)
//     against LZO1X decompression plus one copy of the unpacked bytes. The
//     apply writes the unpacked records and the model into memory it has
//     just allocated, and the first write to each fresh page costs far more
//     than the copy (under 64-bit Wine some microseconds a page): the
//     baseline that does the same, both buffers allocated for the load, is
//     the one the target applies to; the one into buffers written before is
//     printed beside it;
//  3. CRC-16 throughput.
// Usage: auction_session_bench [events] (0: bulk figures only) — address 127.0.0.250, port 5580.
#include "bench/bench_clock.h"
#include "bench/bench_session.h"
#include "auction/auction.h"
#include "auction/client_seam.h"
#include "auction/crc16.h"
#include "auction/lot.h"
#include "auction/packed_transfer.h"
#include "auction/room_table.h"
#include "tests/auction/session_fixture.h"

#include <lzo/lzo1x.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace session_test;

namespace {

using bench_clock::Now;

// A seam that shows nothing (the client windows are not part of the measure).
class CQuietSeam : public CClientSeam
{
public:
    void OnLotChanged(int, const CServerMessage*, int) override {}
    void AddEvent(int, CLot*, const CServerMessage*) override {}
    void AddHistoryLine(LPCSTR) override {}
    void AddTickerText(LPCSTR) override {}
    void ShowNotification(LPCSTR, int, CLot*) override {}
    int MessageBox(HWND, LPCSTR text, LPCSTR, UINT) override
    {
        std::printf("mensagem: %s\n", text);
        return IDOK;
    }
    CClientList& GetClientList() override { return m_clients; }
    CClientList m_clients;
};

// One live session against the simulated server, measured in rounds.
class CLiveBench
{
public:
    CLiveBench() : m_scenario(MakeScenario("127.0.0.250")), m_frame(m_session) {}
    ~CLiveBench()
    {
        m_frame.Forget();
        m_server.Stop();
    }
    bool Start()
    {
        m_session.SetVersion(kVersionLow, kVersionHigh);
        CSessionSettings settings = m_session.GetSettings();
        settings.serverName = m_scenario.address.c_str();
        m_session.SetSettings(settings);
        m_frame.roomChoice = 0x0005;
        if (!m_server.Start(m_scenario) || !m_session.GetConnection().ResolveServer() ||
            !m_session.Connect("leiloeiro", "segredo") ||
            !CSessionFrame::PumpUntil([&] { return m_frame.loadFinished; }, 10000) || !m_server.WaitForLive(1, 10000))
            return false;
        CSessionFrame::PumpUntil([&] { return m_frame.events >= 1; }, 5000); // the 310
        // A realistic mix: bids that change the best bid, and counting events.
        for (int i = 0; i < 64; ++i)
        { // 128 records
            CServerMessage bid = MakeEvent(m_scenario, kCodeBid, kSaleTender, 1);
            bid.SetParticipant(i % 2 ? 111 : 222, 0);
            bid.SetValue(200.0 + i);
            bid.SetOrder(WORD(1 + i % 2));
            m_events.push_back(bid);
            m_events.push_back(MakeEvent(m_scenario, i % 2 ? kCodeGoingOnce : kCodeGoingTwice, kPurchaseTender, 1));
        }
        return true;
    }
    // Events per second for n events (rounded up to whole batches).
    double Round(int n)
    {
        const int before = m_frame.events;
        const int batches = (n + int(m_events.size()) - 1) / int(m_events.size());
        const int total = batches * int(m_events.size());
        const double start = Now();
        std::thread streamer([&] {
            // In batches of 128 records, as a busy server's writes coalesce.
            for (int b = 0; b < batches; ++b)
                m_server.Broadcast(m_events);
        });
        CSessionFrame::PumpUntil([&] { return m_frame.events - before >= total; }, 600000);
        const double elapsed = Now() - start;
        streamer.join();
        return (m_frame.events - before) / elapsed;
    }

private:
    SimScenario m_scenario;
    CAuction m_session;
    CSessionFrame m_frame;
    CSimServer m_server;
    std::vector<CServerMessage> m_events;
};

// Where the model build spends its time: the same records applied step by
// step, timed per phase (no clock read per record: under Wine a clock read
// costs as much as a lot): a pass that only looks up each lot record's
// tender, then the full build with its cluster linking timed apart, then the
// model's destruction. Best of a few rounds.
void ModelBuildBreakdown(const std::vector<uint8_t>& raw)
{
    double lookup = 1e9, build = 1e9, link = 1e9, destroy = 1e9;
    for (int r = 0; r < 5; ++r)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            CRoomTable rooms;
            rooms.CreateFromMask(0x0001, nullptr);
            double tLink = 0;
            CTender* tender = nullptr;
            uintptr_t sink = 0;
            const double start = Now();
            for (size_t off = 0; off + kBulkRecordSize <= raw.size(); off += kBulkRecordSize)
            {
                const BYTE* rec = raw.data() + off;
                if (rec[0] == 2)
                {
                    WORD mask;
                    std::memcpy(&mask, rec + 26, 2);
                    tender = rooms.GetByMask(mask)->GetTenders().AddFromBulk(rec, mask);
                }
                else if (rec[0] == 3)
                {
                    int16_t offerer;
                    WORD number;
                    std::memcpy(&offerer, rec + 10, 2);
                    std::memcpy(&number, rec + 14, 2);
                    CTender* owner = rooms.FindTender(rec[8], offerer, rec[12], number);
                    sink += reinterpret_cast<uintptr_t>(owner);
                    if (owner && pass == 1)
                        owner->GetLots().AddBulkLot(owner, rec);
                }
                else if (rec[0] == 12 && tender && pass == 1)
                {
                    const double t0 = Now();
                    tender->GetLots().LinkClusters(tender);
                    tLink += Now() - t0;
                }
            }
            const double elapsed = Now() - start;
            if (sink == 1)
                std::printf(" ");
            if (pass == 0)
            {
                lookup = std::min(lookup, elapsed);
                continue;
            }
            build = std::min(build, elapsed - tLink);
            link = std::min(link, tLink);
            const double t0 = Now();
            rooms.DestroyAll();
            destroy = std::min(destroy, Now() - t0);
        }
    }
    // The floor for any model of this size: first touch of as many fresh
    // bytes as the lots take.
    double touch = 1e9;
    for (int r = 0; r < 5; ++r)
    {
        const size_t bytes = size_t(50000) * sizeof(CLot);
        const double t0 = Now();
        char* p = static_cast<char*>(std::malloc(bytes));
        for (size_t i = 0; i < bytes; i += 4096)
            p[i] = 1;
        touch = std::min(touch, Now() - t0);
        std::free(p);
    }
    std::printf("  tocar pela primeira vez %u bytes novos (50.000 lotes de %u bytes): %.1f ms\n",
                unsigned(50000 * sizeof(CLot)), unsigned(sizeof(CLot)), touch * 1e3);
    std::printf("  construção passo a passo: percorrer os registros e achar a licitação %.1f ms; "
                "AddBulkLot %.1f ms; LinkClusters %.1f ms; destruição %.1f ms\n",
                lookup * 1e3, (build - lookup) * 1e3, link * 1e3, destroy * 1e3);
}

struct BulkFigures
{
    double apply = 1e9, unpack = 1e9;
    double packedCrc = 1e9, decompress = 1e9, unpackedCrc = 1e9;
    double baseWarm = 1e9, baseFresh = 1e9;
    int records = 0;
    int32_t unpacked = 0, packed = 0;
};

BulkFigures BulkTransfer(int lots)
{
    SimScenario s = MakeScenario("127.0.0.250");
    s.tenders.resize(1);
    s.lots.clear();
    s.bids.clear();
    for (int i = 0; i < lots; ++i)
        s.lots.push_back(
            MakeLot(0, WORD(1 + i / 5), WORD(i % 5), 1 + i % 17, 100 + i % 1000, 9, uint8_t((i / 5) % 4 == 0)));
    int32_t count = 0;
    std::vector<uint8_t> raw = BuildBulkRecords(s, 0x0001, count);
    std::vector<uint8_t> packed(raw.size() + raw.size() / 16 + 67);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_init();
    lzo_uint packedLength = 0;
    lzo1x_1_compress(raw.data(), raw.size(), packed.data(), &packedLength, work.data());
    CBulkHeader header = {};
    header.type = 9;
    header.recordCount = count;
    header.packedLength = int32_t(packedLength);
    header.unpackedLength = int32_t(raw.size());
    header.packedCrc = Crc16(packed.data(), packedLength);
    header.unpackedCrc = Crc16(raw.data(), raw.size());

    ModelBuildBreakdown(raw);

    BulkFigures f;
    f.records = count;
    f.unpacked = header.unpackedLength;
    f.packed = header.packedLength;
    // Rounds interleaved, best of each.
    for (int r = 0; r < 5; ++r)
    {
        // The apply, and the unpacking alone.
        CAuction session;
        session.GetRooms().CreateFromMask(0x0001, nullptr);
        CPackedTransfer* transfer = new CPackedTransfer(header.packedLength + 1024);
        transfer->SetHeader(header);
        transfer->Append(packed.data(), header.packedLength);
        double t0 = Now();
        int32_t length = 0;
        uint8_t* unpacked = transfer->Unpack(length);
        f.unpack = std::min(f.unpack, Now() - t0);
        CPackedTransfer::FreeUnpacked(unpacked);
        t0 = Now();
        if (!session.ApplyBulkTransfer(transfer))
            std::printf("falha ao aplicar\n");
        f.apply = std::min(f.apply, Now() - t0);

        // The unpacking's steps: the CRCs, and LZO1X into fresh memory.
        t0 = Now();
        volatile uint16_t crc = Crc16(packed.data(), packedLength);
        f.packedCrc = std::min(f.packedCrc, Now() - t0);
        t0 = Now();
        uint8_t* fresh = static_cast<uint8_t*>(std::malloc(raw.size() + 1));
        lzo_uint produced = raw.size();
        lzo1x_decompress_safe(packed.data(), packedLength, fresh, &produced, nullptr);
        f.decompress = std::min(f.decompress, Now() - t0);
        t0 = Now();
        crc = Crc16(fresh, produced);
        f.unpackedCrc = std::min(f.unpackedCrc, Now() - t0);
        std::free(fresh);
        (void)crc;

        // Baseline in memory written before: LZO1X and one copy of the
        // unpacked bytes into buffers that are already in place.
        std::vector<uint8_t> out(raw.size() + 1), copy(raw.size() + 1);
        t0 = Now();
        produced = raw.size();
        lzo1x_decompress_safe(packed.data(), packedLength, out.data(), &produced, nullptr);
        std::memcpy(copy.data(), out.data(), produced);
        f.baseWarm = std::min(f.baseWarm, Now() - t0);
        if (produced != raw.size() || copy[produced / 2] != raw[produced / 2])
            std::printf("descompressão falhou\n");

        // Baseline in fresh memory, as the apply has it: both buffers
        // allocated for the load, each page written for the first time.
        t0 = Now();
        uint8_t* freshOut = static_cast<uint8_t*>(std::malloc(raw.size() + 1));
        uint8_t* freshCopy = static_cast<uint8_t*>(std::malloc(raw.size() + 1));
        produced = raw.size();
        lzo1x_decompress_safe(packed.data(), packedLength, freshOut, &produced, nullptr);
        std::memcpy(freshCopy, freshOut, produced);
        f.baseFresh = std::min(f.baseFresh, Now() - t0);
        if (produced != raw.size() || freshCopy[produced / 2] != raw[produced / 2])
            std::printf("descompressão falhou\n");
        std::free(freshCopy);
        std::free(freshOut);
    }
    return f;
}

double Crc16Rate(size_t bytes, int rounds)
{
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i)
        data[i] = uint8_t(i * 131 + (i >> 7));
    volatile uint16_t sink = 0;
    double best = 1e9;
    for (int r = 0; r < rounds; ++r)
    {
        const double t0 = Now();
        sink = sink ^ Crc16(data.data(), data.size());
        best = std::min(best, Now() - t0);
    }
    return bytes / best / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    CQuietSeam seam;
    CClientSeamScope scope(&seam);

    // Rounds interleaved, best of each: the machine's load varies. With 0
    // events only the bulk figures are measured.
    if (n > 0)
    {
        CLiveBench liveBench;
        if (!liveBench.Start())
        {
            std::printf("sessão não estabelecida\n");
            return 1;
        }
        double bare = 0, live = 0;
        for (int round = 0; round < 3; ++round)
        {
            bare = std::max(bare, 1.0 / bench_session::BareSendMessageTime(n / 3));
            live = std::max(live, liveBench.Round(n / 3));
        }
        std::printf("eventos ao vivo: %.0f/s; SendMessage entre threads puro: %.0f/s; razão %.2f (meta >= 0,8)\n", live,
                    bare, live / bare);
    }

    const BulkFigures b = BulkTransfer(50000);
    std::printf("carga de %d registros (%d bytes, %d compactados): aplicar %.1f ms\n", b.records, b.unpacked, b.packed,
                b.apply * 1e3);
    std::printf("  linha de base LZO1X + uma cópia em memória nova: %.1f ms; razão %.2f (meta <= 2)\n",
                b.baseFresh * 1e3, b.apply / b.baseFresh);
    std::printf("  linha de base LZO1X + uma cópia em memória já escrita: %.1f ms; razão %.2f\n", b.baseWarm * 1e3,
                b.apply / b.baseWarm);
    std::printf("  desempacotar %.1f ms (CRC dos compactados %.1f ms, LZO1X em memória nova %.1f ms, CRC dos "
                "desempacotados %.1f ms); construção do modelo %.1f ms\n",
                b.unpack * 1e3, b.packedCrc * 1e3, b.decompress * 1e3, b.unpackedCrc * 1e3, (b.apply - b.unpack) * 1e3);

    std::printf("CRC-16 sobre 4,4 MB: %.2f GB/s (meta >= 1)\n", Crc16Rate(4400000, 20));
    WSACleanup();
    return 0;
}
