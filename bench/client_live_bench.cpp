// Benchmark of the live path on a busy lot (a program, not a test): the main
// frame as the program creates it, with the lots list, the bids list, the
// history and the ticker live, logged on to the simulated server; the
// selected lot starts with a number of participants from the bulk load, and
// the server then sends bids on it, each from a new participant and each a
// little lower. The figure is the time per event, from the first record on
// the socket until every record is applied, the lots list has flushed what
// the events marked (the cells, the bids list, the values) and the windows
// have painted,
// against a bare cross-thread SendMessage measured in the same run (the
// hand-over the receiving thread uses for every record).
// A last round sends the same stream with the session's updates reaching
// no window: the ceiling the windows' figures are measured against.
// Usage: client_live_bench [events per round] — address 127.0.0.251, port 5580.
#include "bench/bench_clock.h"
#include "client/app.h"
#include "client/ctl_bids.h"
#include "client/ctl_lots.h"
#include "client/dlg_bids.h"
#include "client/dlg_loading.h"
#include "client/frame.h"
#include "client/resource.h"

#include "auction/auction.h"
#include "auction/lot.h"
#include "auction/session_messages.h"
#include "tests/auction/session_fixture.h"
#include "tests/server/sim_server.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <thread>
#include <vector>

using namespace session_test;

namespace {

using bench_clock::Now;

CApp theBenchApp;

const char kAddress[] = "127.0.0.251";

// Handles messages as the program's loop does (painting included) until the
// condition holds; false on time-out.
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
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return condition();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Handles every message waiting now, painting included.
void PumpPending()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 100)
    {
        ++*reinterpret_cast<int*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// Seconds per bare cross-thread SendMessage (the receiving thread's
// hand-over without any work on the other side).
double BareSendMessageTime(int n)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "BenchLiveCounting";
    RegisterClassA(&wc);
    HWND hWnd =
        CreateWindowA("BenchLiveCounting", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    int count = 0;
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&count));
    const double start = Now();
    std::thread sender([&] {
        for (int i = 0; i < n; ++i)
            SendMessage(hWnd, WM_USER + 100, 0, 0);
    });
    PumpUntil([&] { return count >= n; }, 600000);
    const double elapsed = Now() - start;
    sender.join();
    DestroyWindow(hWnd);
    return elapsed / n;
}

// The frame's seam, timing what each of its calls costs on the way (the
// lots list with the selected lot's bids list and values, the history, the
// ticker, the notifier).
class CTimingSeam : public CFrameSeam
{
public:
    void OnLotChanged(int what, const CServerMessage* record, int index) override
    {
        const double t = Now();
        if (windows)
            CFrameSeam::OnLotChanged(what, record, index);
        lots += Now() - t;
    }
    void AddEvent(int what, CLot* lot, const CServerMessage* record) override
    {
        const double t = Now();
        if (windows)
            CFrameSeam::AddEvent(what, lot, record);
        history += Now() - t;
    }
    void AddTickerText(LPCSTR text) override
    {
        const double t = Now();
        if (windows)
            CFrameSeam::AddTickerText(text);
        ticker += Now() - t;
    }
    void ShowNotification(LPCSTR text, int flag, CLot* lot) override
    {
        const double t = Now();
        if (windows)
            CFrameSeam::ShowNotification(text, flag, lot);
        notifier += Now() - t;
    }
    void Reset() { lots = history = ticker = notifier = 0; }
    double lots = 0, history = 0, ticker = 0, notifier = 0;
    // False: the session's updates reach no window (the model alone); set
    // for the stream only, the load goes to the windows as always.
    bool windows = true;
};

CTimingSeam g_seam;

// The frame with its logon and room steps answered.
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

// One session: a fresh model and frame, the selected lot loaded with
// `participants` bids, then `events` new bids on it.
struct RoundFigures
{
    bool ok = false;
    double perEvent = 0;
    // Where the time of one event goes, measured on the user-interface
    // thread after the round: the frame's handler (the model, the marks of
    // the lots list, the history's queue and the ticker), the flushes of
    // the lots list's marks (its cells, the bids list and the values) and of
    // the history's queue as if each event came alone, the painting left to
    // do, and parts alone.
    double handler = 0, flush = 0, paint = 0, selectLot = 0, fill = 0, model = 0;
    // The handler's calls out of the session: the lots list (with the
    // selected lot's bids list and values), the history, the ticker, the
    // notifier.
    double lots = 0, history = 0, ticker = 0, notifier = 0;
};

// The frame's handler of one more bid on the lot, called on this thread as
// the receiving thread's SendMessage would have it called, then the
// painting the event left to do; averages over n events.
void Breakdown(CFrame* frame, CLot* lot, const SimScenario& scenario, int firstParticipant, double value,
               RoundFigures& figures)
{
    const int n = 20;
    double handler = 0, flush = 0, paint = 0;
    g_seam.Reset();
    for (int i = 0; i < n; ++i)
    {
        CServerMessage bid = MakeEvent(scenario, kCodeBid, kSaleTender, 1);
        bid.SetParticipant(firstParticipant + i, 0);
        bid.SetValue(value - i);
        bid.SetOrder(WORD(60000 + i));
        bid.SetSequence(BYTE(theAuction.GetSequenceCounter() + 1));
        HLOCAL block = LocalAlloc(LMEM_FIXED, sizeof bid);
        std::memcpy(block, &bid, sizeof bid);
        double t = Now();
        frame->SendMessage(WM_AUCTION_SERVER_MESSAGE, 0, reinterpret_cast<LPARAM>(block));
        handler += Now() - t;
        t = Now();
        frame->GetLots()->FlushChanges();
        frame->GetHistory().FlushPending();
        flush += Now() - t;
        t = Now();
        frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        paint += Now() - t;
    }
    figures.handler = handler / n;
    figures.flush = flush / n;
    figures.paint = paint / n;
    figures.lots = g_seam.lots / n;
    figures.history = g_seam.history / n;
    figures.ticker = g_seam.ticker / n;
    figures.notifier = g_seam.notifier / n;
    double t = Now();
    for (int i = 0; i < n; ++i)
        frame->SelectLot(lot);
    figures.selectLot = (Now() - t) / n;
    t = Now();
    CCtlBids& list = frame->GetBidsDialog()->GetList();
    for (int i = 0; i < 3; ++i)
        list.Fill(lot);
    figures.fill = (Now() - t) / 3;
    t = Now();
    for (int i = 0; i < n; ++i)
        lot->AddBid(firstParticipant + 1000 + i, 0, value - n - i, 0, 0, WORD(61000 + i), -1);
    figures.model = (Now() - t) / n;
    frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

RoundFigures Round(int participants, int events, bool windows = true)
{
    RoundFigures figures;
    theAuction.~CAuction();
    new (&theAuction) CAuction;
    theAuction.SetVersion(kVersionLow, kVersionHigh);
    CSessionSettings settings;
    settings.historyMaximum = 50;
    settings.serverName = kAddress;
    theAuction.SetSettings(settings);

    // The first lot (the selected row) is a purchase: the lowest bid wins,
    // and every new bid is the best one.
    SimScenario scenario = MakeScenario(kAddress);
    scenario.tenders[kSaleTender].modality = 2;
    for (int i = 0; i < participants; ++i)
    {
        SimBid bid;
        bid.tender = kSaleTender;
        bid.lot = 1;
        bid.value = 1000000.0 - i;
        bid.low = 100000 + i;
        bid.order = WORD(3 + i);
        scenario.bids.push_back(bid);
    }
    CSimServer server;
    auto* frame = new CBenchFrame;
    bool ready =
        frame->LoadClientFrame() &&
        frame->CreateListsWindow(::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD)),
                                 ::LoadAcceleratorsA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD)));
    if (ready)
    {
        frame->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        ready = server.Start(scenario);
    }
    CLot* lot = nullptr;
    if (ready)
    {
        frame->SendMessage(WM_COMMAND, ID_CONNECT);
        ready = PumpUntil(
            [&] {
                CCtlLots* lots = frame->GetLots();
                return lots && lots->GetLotCount() > 0 && !CDlgLoading::GetCurrent() && server.WaitForLive(1, 0);
            },
            60000);
        lot = ready ? frame->GetSelectedLot() : nullptr;
        ready = lot != nullptr && lot->GetBidCount() >= participants;
        PumpUntil([] { return false; }, 300); // the version record and the first paint
    }
    if (ready)
    {
        std::vector<CServerMessage> stream;
        for (int i = 0; i < events; ++i)
        {
            CServerMessage bid = MakeEvent(scenario, kCodeBid, kSaleTender, 1);
            bid.SetParticipant(500000 + i, 0);
            bid.SetValue(1000000.0 - participants - i);
            bid.SetOrder(WORD(3 + participants + i));
            stream.push_back(bid);
        }
        const int before = lot->GetBidCount();
        g_seam.windows = windows;
        const double start = Now();
        std::thread streamer([&] {
            for (size_t i = 0; i < stream.size(); i += 128)
                server.Broadcast(
                    std::vector<CServerMessage>(stream.begin() + std::ptrdiff_t(i),
                                                stream.begin() + std::ptrdiff_t(std::min(i + 128, stream.size()))));
        });
        // Every record applied, the changes the lots list marked flushed
        // and the history's queued lines added (their timers fired), and
        // painted.
        ready = PumpUntil(
            [&] {
                return lot->GetBidCount() - before >= events && !frame->GetLots()->HasPendingChanges() &&
                       !frame->GetHistory().HasPending();
            },
            600000);
        PumpPending();
        const double elapsed = Now() - start;
        streamer.join();
        g_seam.windows = true;
        figures.ok = ready && (!windows || (frame->GetBidsDialog() != nullptr &&
                                            frame->GetBidsDialog()->GetList().GetCount() == lot->GetBidCount()));
        figures.perEvent = elapsed / events;
        if (figures.ok && windows)
            Breakdown(frame, lot, scenario, 700000, 1000000.0 - participants - events, figures);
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
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    // Every line out at once: the program's teardown may end the process
    // before buffered output would be written.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int events = argc > 1 ? std::atoi(argv[1]) : 2000;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    theBenchApp.SetupRegistry();
    CApp::SetupCommandProfile();
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    CClientSeamScope seam(&g_seam);

    const double bare = BareSendMessageTime(20000);
    std::printf("SendMessage entre threads, sem trabalho: %.1f us por mensagem (%.0f por segundo)\n", bare * 1e6,
                1.0 / bare);
    const int sizes[] = {0, 2000, 20000};
    int status = 0;
    for (int participants : sizes)
    {
        const RoundFigures r = Round(participants, events);
        if (!r.ok)
        {
            std::printf("%d participantes: a rodada falhou\n", participants);
            status = 1;
            continue;
        }
        std::printf("lote com %d participantes, %d lances novos: %.1f us por evento, %.2fx o SendMessage puro\n",
                    participants, events, r.perEvent * 1e6, bare / r.perEvent);
        std::printf(
            "  um evento sozinho na mesma thread: tratamento %.1f us, descarga das marcas %.1f us, pintura %.1f us; "
            "partes: SelectLot %.1f us, Fill da lista %.1f us, lance no modelo %.1f us\n",
            r.handler * 1e6, r.flush * 1e6, r.paint * 1e6, r.selectLot * 1e6, r.fill * 1e6, r.model * 1e6);
        std::printf("  chamadas do tratamento: lista de lotes (marcas) %.1f us, historico %.1f us, "
                    "letreiro %.1f us, notificador %.1f us\n",
                    r.lots * 1e6, r.history * 1e6, r.ticker * 1e6, r.notifier * 1e6);
    }
    // The same stream with the session's updates reaching no window: the
    // socket, the receiving thread, the hand-over and the model alone, the
    // ceiling of the windows' figures above.
    const RoundFigures model = Round(20000, events, false);
    if (model.ok)
        std::printf("sem janelas (so o modelo), lote com 20000 participantes: %.1f us por evento, %.2fx o SendMessage "
                    "puro\n",
                    model.perEvent * 1e6, bare / model.perEvent);
    else
        status = 1;
    WSACleanup();
    return status;
}
