// Benchmark of the bulk load through the main frame (a program, not a test):
// the frame as the program creates it logs on to the simulated server
// (127.0.0.252), which sends one of two loads: the amplification load (a
// tender and its lot record, then the same lot record again, as many times
// as fit under the unpacked limit: 3,050,402 records) and a load of 500,000
// distinct lots. For each: the time from the connect command until the rows
// show, split into the transfer (until the frame gets the data), the
// records applied and the rest (the list's rows, the end of the load); the
// slowest answer of the window to a message from another thread during it;
// the process's private memory before and after, and per row.
// Baselines of the same run: unpacking the same transfer alone (CRCs and
// decompression) and applying its records to a model with no window.
// A third load, on demand: 3,000,000 distinct lots in one tender (about the
// most the unpacked limit holds).
// Hostile loads, on demand: "tenderwide" (500,000 lots with 4 bids for lot
// 0 item 0, within the limit of 2,000,000 copies; with 32, and 20,000 lots
// with 1,024, past it: the load stops with its message), "neverbest"
// (1,000,000 bids that cannot be best on one lot), "ends" (500,000 lots and
// the end of lots 100,000 times more).
// Usage: client_load_bench [amplification|distinct|largest|tenderwide|neverbest|ends]... (the first
// two by default)
#include "bench/bench_clock.h"
#include "bench/bench_client_frame.h"
#include "bench/bench_session.h"
#include "client/app.h"
#include "client/ctl_lots.h"
#include "client/dlg_loading.h"
#include "client/frame.h"
#include "client/resource.h"

#include "auction/auction.h"
#include "auction/crc16.h"
#include "auction/packed_transfer.h"
#include "auction/session_messages.h"
#include "tests/auction/session_fixture.h"
#include "tests/server/sim_server.h"

#include <lzo/lzo1x.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace session_test;

namespace {

using bench_clock::Now;
using bench_session::PrivateMegabytes;

CApp theBenchApp;

const char kAddress[] = "127.0.0.252";

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (condition())
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return condition();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// When the frame got the bulk data and when it had applied it.
double g_bulkStart = 0, g_bulkEnd = 0;
WNDPROC g_frameProc = nullptr;

// The frame's longest message but the bulk data's, and which it was.
double g_longest = 0;
UINT g_longestMessage = 0;

LRESULT CALLBACK TimingFrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_AUCTION_BULK_DATA)
    {
        const double t = Now();
        const LRESULT result = CallWindowProcA(g_frameProc, hWnd, message, wParam, lParam);
        if (Now() - t > g_longest)
        {
            g_longest = Now() - t;
            g_longestMessage = message;
        }
        return result;
    }
    g_bulkStart = Now();
    const LRESULT result = CallWindowProcA(g_frameProc, hWnd, message, wParam, lParam);
    g_bulkEnd = Now();
    return result;
}

using CBenchFrame = CBenchClientFrame;

// The records of one load.
std::shared_ptr<std::vector<uint8_t>> AmplificationRecords(const SimScenario& base)
{
    SimScenario one = base;
    one.tenders.resize(1);
    one.lots = {MakeLot(0, 7, 0, 1, 100)};
    one.bids.clear();
    one.clients.clear();
    int32_t count = 0;
    const std::vector<uint8_t> built = BuildBulkRecords(one, 0x0005, count);
    // Tender, lot, lot, ... up to the unpacked limit.
    const size_t records = size_t(kMaxUnpackedLength) / kBulkRecordSize;
    auto out = std::make_shared<std::vector<uint8_t>>();
    out->reserve(records * kBulkRecordSize);
    out->insert(out->end(), built.begin(), built.begin() + 2 * kBulkRecordSize);
    while (out->size() < records * kBulkRecordSize)
        out->insert(out->end(), built.begin() + kBulkRecordSize, built.begin() + 2 * kBulkRecordSize);
    return out;
}

std::shared_ptr<std::vector<uint8_t>> DistinctRecords(const SimScenario& base, int tenders, int lots)
{
    SimScenario s = base;
    s.lots.clear();
    s.bids.clear();
    s.tenders.resize(1);
    for (int t = 0; t < tenders; ++t)
    {
        SimTender tender = base.tenders[kSaleTender];
        tender.number = WORD(100 + t);
        s.tenders.push_back(tender);
        for (int l = 1; l <= lots; ++l)
            s.lots.push_back(MakeLot(int(s.tenders.size()) - 1, WORD(l), 0, 1 + l % 7, 10 + l % 100));
    }
    int32_t count = 0;
    return std::make_shared<std::vector<uint8_t>>(BuildBulkRecords(s, 0x0005, count));
}

// As many distinct lots as fit under the unpacked limit, in one tender:
// lots of 1,000 items each.
std::shared_ptr<std::vector<uint8_t>> LargestTender(const SimScenario& base, int lots)
{
    SimScenario s = base;
    s.lots.clear();
    s.bids.clear();
    s.clients.clear();
    s.tenders.resize(1);
    s.lots.reserve(size_t(lots));
    for (int n = 0; n < lots; ++n)
        s.lots.push_back(MakeLot(0, WORD(1 + n / 1000), WORD(n % 1000), 1 + n % 7, 10 + n % 100));
    int32_t count = 0;
    return std::make_shared<std::vector<uint8_t>>(BuildBulkRecords(s, 0x0005, count));
}

// One tender of `lots` distinct lots (lots of 1,000 items each, as
// LargestTender), its end of lots, then `extra` copies of one record after it.
std::shared_ptr<std::vector<uint8_t>> TenderThen(const SimScenario& base, int lots, int extra,
                                                 const std::function<void(uint8_t* record, int n)>& make)
{
    auto out = LargestTender(base, lots);
    out->reserve(out->size() + size_t(extra) * kBulkRecordSize);
    for (int n = 0; n < extra; ++n)
    {
        uint8_t record[kBulkRecordSize] = {};
        make(record, n);
        out->insert(out->end(), record, record + kBulkRecordSize);
    }
    return out;
}

// A bid record (type 1) for the lot and item, from the participant.
void MakeBidRecord(uint8_t* r, WORD lot, WORD item, double value, int32_t participant, WORD order)
{
    r[0] = 1;
    std::memcpy(r + 8, &lot, 2);
    std::memcpy(r + 10, &item, 2);
    std::memcpy(r + 16, &value, 8);
    std::memcpy(r + 24, &participant, 4);
    std::memcpy(r + 58, &order, 2);
}

// The hostile loads: bids for lot 0 item 0 (every lot of the tender), bids
// that can never be best on one lot, the end of lots repeated.
std::shared_ptr<std::vector<uint8_t>> TenderWideRecords(const SimScenario& base, int lots, int bids)
{
    return TenderThen(base, lots, bids,
                      [](uint8_t* r, int n) { MakeBidRecord(r, 0, 0, 10.0, 5000 + n, WORD(1 + n % 100)); });
}
std::shared_ptr<std::vector<uint8_t>> NeverBestRecords(const SimScenario& base, int bids)
{
    return TenderThen(base, 1000, bids, [](uint8_t* r, int n) {
        MakeBidRecord(r, 1, 0, std::numeric_limits<double>::quiet_NaN(), 5000 + n, 1);
    });
}
std::shared_ptr<std::vector<uint8_t>> RepeatedEndRecords(const SimScenario& base, int lots, int ends)
{
    return TenderThen(base, lots, ends, [](uint8_t* r, int) { r[0] = 12; });
}

// Closes every message box the load shows ("ERRO"), from another thread,
// and counts them.
class CMessageBoxCloser
{
public:
    CMessageBoxCloser()
        : m_thread([this] {
              while (!m_done)
              {
                  if (HWND box = ::FindWindowA("#32770", "ERRO"))
                  {
                      ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                      ++m_closed;
                      while (::IsWindow(box) && !m_done)
                          ::Sleep(5);
                  }
                  ::Sleep(20); // polls for a box: nothing else tells this thread
              }
          })
    {}
    ~CMessageBoxCloser()
    {
        m_done = true;
        m_thread.join();
    }
    int Closed() const { return m_closed; }

private:
    std::atomic<bool> m_done{false};
    std::atomic<int> m_closed{0};
    std::thread m_thread;
};

// The baselines: the transfer unpacked alone, and its records applied to a
// model without windows.
void Baselines(const std::vector<uint8_t>& raw, double& unpack, double& apply, size_t& packedBytes)
{
    std::vector<uint8_t> packed(raw.size() + raw.size() / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_init();
    lzo_uint packedLength = 0;
    lzo1x_1_compress(raw.data(), raw.size(), packed.data(), &packedLength, work.data());
    packedBytes = packedLength;
    CBulkHeader header = {};
    header.type = CBulkHeader::Type;
    header.recordCount = int32_t(raw.size() / kBulkRecordSize);
    header.packedLength = int32_t(packedLength);
    header.unpackedLength = int32_t(raw.size());
    header.packedCrc = Crc16(packed.data(), packedLength);
    header.unpackedCrc = Crc16(raw.data(), raw.size());
    CPackedTransfer transfer(header.packedLength + 1024);
    transfer.SetHeader(header);
    transfer.Append(packed.data(), header.packedLength);
    double t = Now();
    int32_t length = 0;
    uint8_t* data = transfer.Unpack(length);
    unpack = Now() - t;
    CAuction model;
    model.GetRooms().CreateFromMask(0x0005, model.GetRoomList());
    t = Now();
    model.ApplyBulkRecords(data, length, 0, nullptr, nullptr);
    apply = Now() - t;
    CPackedTransfer::FreeUnpacked(data);
}

// A load that the client stops itself (a limit passed) ends with its message
// closed and the connection closed, not with rows.
bool Round(const char* name, std::shared_ptr<std::vector<uint8_t>> records, bool stops = false)
{
    CMessageBoxCloser closer;
    double unpack = 0, apply = 0;
    size_t packedBytes = 0;
    Baselines(*records, unpack, apply, packedBytes);

    NewBenchSession(kAddress);
    SimScenario scenario = MakeScenario(kAddress);
    scenario.bulkRecords = records;
    CSimServer server;
    auto* frame = new CBenchFrame;
    bool ok = CreateBenchFrame(frame);
    if (ok)
    {
        frame->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        g_frameProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimingFrameProc)));
        ok = server.Start(scenario);
    }
    if (ok)
    {
        PumpUntil([] { return false; }, 200); // the first paint
        const double before = PrivateMegabytes();
        std::atomic<bool> done{false};
        std::atomic<DWORD> slowest{0};
        std::atomic<double> slowestAt{0};
        std::atomic<int> probes{0};
        const HWND window = frame->GetSafeHwnd();
        std::thread prober([&] {
            while (!done)
            {
                const double t = Now();
                DWORD_PTR result = 0;
                SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &result);
                const DWORD took = DWORD((Now() - t) * 1000);
                if (done)
                    break;
                if (took > slowest)
                {
                    slowest = took;
                    slowestAt = t;
                }
                ++probes;
                Sleep(10);
            }
        });
        g_bulkStart = g_bulkEnd = 0;
        g_longest = 0;
        const double start = Now();
        frame->SendMessage(WM_COMMAND, ID_CONNECT);
        ok = PumpUntil(
            [&] {
                if (stops)
                    return closer.Closed() > 0 && !theAuction.GetConnection().IsConnected() &&
                           !CDlgLoading::GetCurrent();
                CCtlLots* lots = frame->GetLots();
                return lots && lots->GetLotCount() > 0 && !CDlgLoading::GetCurrent() && server.WaitForLive(1, 0);
            },
            1800000);
        const double end = Now();
        done = true;
        PumpUntil([] { return false; }, 100);
        prober.join();
        const int rows = ok ? frame->GetLots()->GetLotCount() : 0;
        if (stops)
            std::printf("  a carga parou com %d mensagem(ns)\n", closer.Closed());
        if (!stops)
        {
            double t = Now();
            frame->GetLots()->Reload();
            const double reload = Now() - t;
            t = Now();
            frame->GetLots()->UpdateWindow();
            const double paint = Now() - t;
            t = Now();
            theAuction.OnLoadFinished();
            const double finished = Now() - t;
            CDlgLoading::Open(frame, theAuction.GetConnection());
            PumpUntil([] { return false; }, 200);
            t = Now();
            CDlgLoading::Close();
            const double close = Now() - t;
            std::printf("  de novo: Reload %.1f ms, pintura %.1f ms, OnLoadFinished %.1f ms, fechar o dialogo de carga "
                        "%.1f ms\n",
                        reload * 1000, paint * 1000, finished * 1000, close * 1000);
        }
        PumpUntil([] { return false; }, 300);
        double peak = 0;
        const double after = PrivateMegabytes(&peak);
        std::printf("%s: %zu registros (%zu bytes compactados, %.0fx), %d linhas\n", name,
                    records->size() / kBulkRecordSize, packedBytes, double(records->size()) / double(packedBytes),
                    rows);
        std::printf("  do comando Conectar as linhas: %.2f s (transferencia e descompactacao %.2f s, registros "
                    "aplicados %.2f s, o resto %.2f s)\n",
                    end - start, g_bulkStart - start, g_bulkEnd - g_bulkStart, end - g_bulkEnd);
        std::printf("  base: descompactar sozinho %.2f s, aplicar ao modelo sem janela %.2f s (a carga pela moldura "
                    "%.2fx a soma)\n",
                    unpack, apply, (end - start) / (unpack + apply));
        std::printf("  janela: resposta mais lenta %lu ms em %d perguntas (pedida a %.2f s do comando); a mensagem "
                    "mais longa da moldura fora os registros: 0x%04X, %.0f ms\n",
                    static_cast<unsigned long>(slowest.load()), probes.load(), slowestAt.load() - start,
                    g_longestMessage, g_longest * 1000);
        std::printf("  memoria privada: %.1f MB antes, %.1f MB depois (%.1f MB, %.0f bytes por linha; pico do "
                    "processo %.1f MB, o servidor simulado incluido)\n",
                    before, after, after - before, rows > 0 ? (after - before) * 1024.0 * 1024.0 / rows : 0.0, peak);
    }
    EndBenchRound(frame, server);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetUpBenchClient(theBenchApp);
    CClientSeamScope seam(&GetFrameSeam());
    std::vector<std::string> rounds;
    for (int i = 1; i < argc; ++i)
        rounds.push_back(argv[i]);
    if (rounds.empty())
        rounds = {"amplification", "distinct"};
    int status = 0;
    const SimScenario base = MakeScenario(kAddress);
    for (const std::string& r : rounds)
    {
        bool ok = false;
        if (r == "amplification")
            ok = Round("carga de amplificacao (um lote repetido)", AmplificationRecords(base));
        else if (r == "distinct")
            ok = Round("500.000 lotes distintos", DistinctRecords(base, 10, 50000));
        else if (r == "largest")
            ok = Round("3.000.000 lotes distintos num edital", LargestTender(base, 3000000));
        else if (r == "tenderwide")
        {
            // Within the limit (4 x 500,000 lots), then past it.
            ok = Round("500.000 lotes e 4 lances para todos os lotes", TenderWideRecords(base, 500000, 4)) &&
                 Round("500.000 lotes e 32 lances para todos os lotes", TenderWideRecords(base, 500000, 32), true) &&
                 Round("20.000 lotes e 1.024 lances para todos os lotes", TenderWideRecords(base, 20000, 1024), true);
        }
        else if (r == "neverbest")
            ok = Round("1.000.000 lances que nunca sao os melhores num lote", NeverBestRecords(base, 1000000));
        else if (r == "ends")
            ok = Round("500.000 lotes e o fim dos lotes 100.000 vezes mais", RepeatedEndRecords(base, 500000, 100000));
        if (!ok)
        {
            std::printf("%s: a rodada falhou\n", r.c_str());
            status = 1;
        }
    }
    WSACleanup();
    return status;
}
