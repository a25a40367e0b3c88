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
// Usage: client_load_bench [amplification|distinct|largest]... (the first
// two by default)
#include "bench/bench_clock.h"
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
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace session_test;

namespace {

using bench_clock::Now;

CApp theBenchApp;

const char kAddress[] = "127.0.0.252";

// The process's private bytes (Wine may leave them at 0: the committed
// bytes then), and the peak of the committed bytes.
double PrivateMegabytes(double* peak = nullptr)
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof(counters));
    if (peak)
        *peak = double(counters.PeakPagefileUsage) / (1024.0 * 1024.0);
    const SIZE_T bytes = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
    return double(bytes) / (1024.0 * 1024.0);
}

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

class CBenchFrame : public CFrame
{
protected:
    INT_PTR RunLogonDialog(CString& login, CString& password) override
    {
        if (!theAuction.GetConnection().ResolveServer())
            return IDCANCEL;
        login = "leiloeiro";
        password = "segredo";
        return IDOK;
    }
    INT_PTR RunRoomsDialog(WORD& mask) override
    {
        mask = 0x0005;
        return IDOK;
    }
};

// The records of one load.
std::shared_ptr<std::vector<uint8_t>> AmplificationRecords(const SimScenario& base)
{
    SimScenario one = base;
    one.tenders.resize(1);
    SimLot lot;
    lot.tender = 0;
    lot.lot = 7;
    lot.quantity = 1;
    lot.opening = 100;
    one.lots = {lot};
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
        {
            SimLot lot;
            lot.tender = int(s.tenders.size()) - 1;
            lot.lot = WORD(l);
            lot.quantity = 1 + l % 7;
            lot.opening = 10 + l % 100;
            s.lots.push_back(lot);
        }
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
    {
        SimLot lot;
        lot.tender = 0;
        lot.lot = WORD(1 + n / 1000);
        lot.item = WORD(n % 1000);
        lot.quantity = 1 + n % 7;
        lot.opening = 10 + n % 100;
        s.lots.push_back(lot);
    }
    int32_t count = 0;
    return std::make_shared<std::vector<uint8_t>>(BuildBulkRecords(s, 0x0005, count));
}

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

bool Round(const char* name, std::shared_ptr<std::vector<uint8_t>> records)
{
    double unpack = 0, apply = 0;
    size_t packedBytes = 0;
    Baselines(*records, unpack, apply, packedBytes);

    theAuction.~CAuction();
    new (&theAuction) CAuction;
    theAuction.SetVersion(kVersionLow, kVersionHigh);
    CSessionSettings settings;
    settings.historyMaximum = 50;
    settings.serverName = kAddress;
    theAuction.SetSettings(settings);
    SimScenario scenario = MakeScenario(kAddress);
    scenario.bulkRecords = records;
    CSimServer server;
    auto* frame = new CBenchFrame;
    bool ok =
        frame->LoadClientFrame() &&
        frame->CreateListsWindow(::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD)),
                                 ::LoadAcceleratorsA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD)));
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
                CCtlLots* lots = frame->GetLots();
                return lots && lots->GetLotCount() > 0 && !CDlgLoading::GetCurrent() && server.WaitForLive(1, 0);
            },
            1800000);
        const double end = Now();
        done = true;
        PumpUntil([] { return false; }, 100);
        prober.join();
        const int rows = ok ? frame->GetLots()->GetLotCount() : 0;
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
    if (::IsWindow(frame->GetSafeHwnd()))
    {
        theAuction.SetClosing(true);
        frame->DestroyWindow();
    }
    else
    {
        delete frame;
    }
    theAuction.GetConnection().Close();
    server.Stop();
    theAuction.SetClosing(false);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    theBenchApp.SetupRegistry();
    CApp::SetupCommandProfile();
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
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
        if (!ok)
        {
            std::printf("%s: a rodada falhou\n", r.c_str());
            status = 1;
        }
    }
    WSACleanup();
    return status;
}
