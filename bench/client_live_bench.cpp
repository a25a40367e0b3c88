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
// Beside it, the time until the last record was handled: the bids list
// catches up with its rows below the view at most once a second, so the
// figure above waits for that tick and moves in steps of a second a round.
// A last round sends the same stream with the session's updates reaching
// no window: the ceiling the windows' figures are measured against.
// Where the time goes is printed beside each figure: the platform's costs
// measured in the same run (an empty call-window-procedure hook on the
// user-interface thread, in blocks alternating with none so that the
// machine's load weighs on both alike; an unchanged SetScrollInfo on a plain
// list box), and for each round the stream split up on the user-interface
// thread (the frame's handling of each record, the gap until the next
// record, the flushes showing the selected lot again, the timers, the
// painting) and the bids list's catch-up in parts.
// Usage: client_live_bench [events per round [participants [spy]]] — the
// second argument runs one round with that many participants (and the last
// one); a third argument "spy" keeps a window-procedure hook spy registered
// for the rounds, as the dialogs once did (the cost of a thread whose every
// message runs that hook); address 127.0.0.251, port 5580.
#include "bench/bench_clock.h"
#include "bench/bench_client_frame.h"
#include "bench/bench_session.h"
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
#include "toolkit/base/hook_spy.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <vector>

using namespace session_test;

namespace {

using bench_clock::Now;
using bench_session::BareSendMessageTime;

CApp theBenchApp;

const char kAddress[] = "127.0.0.251";

// The time the user-interface thread spends on posted messages (timers,
// painting and the rest), counted while a stream runs.
struct DispatchFigures
{
    double timers = 0, paint = 0, other = 0;
    int timerCount = 0, paintCount = 0, otherCount = 0;
};
DispatchFigures g_dispatch;

void TimedDispatch(const MSG& msg)
{
    const double t = Now();
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    const double took = Now() - t;
    if (msg.message == WM_TIMER)
    {
        g_dispatch.timers += took;
        ++g_dispatch.timerCount;
    }
    else if (msg.message == WM_PAINT)
    {
        g_dispatch.paint += took;
        ++g_dispatch.paintCount;
    }
    else
    {
        g_dispatch.other += took;
        ++g_dispatch.otherCount;
    }
}

// Handles messages as the program's loop does (painting included) until the
// condition holds; false on time-out.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            TimedDispatch(msg);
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
        TimedDispatch(msg);
}

LRESULT CALLBACK FreeingCountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 101)
    {
        LocalFree(reinterpret_cast<HLOCAL>(lParam));
        ++*reinterpret_cast<int*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// Seconds per record of the specified hand-over alone, with no session and
// no frame: a thread writes records to a loopback socket in batches of 128
// (as the simulated server does), a receiving thread reads them through an
// 8 KB buffer and sends each record, copied into a block the window's
// procedure frees, with one synchronous message. The floor the session's
// stream without windows is measured against.
double SocketHandOverTime(int n)
{
    const int size = CServerMessage::kSize;
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr(kAddress);
    address.sin_port = 0;
    int length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        closesocket(listener);
        return 0;
    }
    SOCKET writer = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        closesocket(writer);
        closesocket(listener);
        return 0;
    }
    SOCKET reader = accept(listener, nullptr, nullptr);
    closesocket(listener);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FreeingCountingProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "BenchLiveFreeing";
    RegisterClassA(&wc);
    HWND hWnd =
        CreateWindowA("BenchLiveFreeing", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    int count = 0;
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&count));
    const double start = Now();
    std::thread sender([&] {
        std::vector<char> batch(size_t(size) * 128, 'r');
        for (int i = 0; i < n; i += 128)
        {
            const int bytes = std::min(128, n - i) * size;
            for (int sent = 0; sent < bytes;)
            {
                const int got = send(writer, batch.data() + sent, bytes - sent, 0);
                if (got <= 0)
                    return;
                sent += got;
            }
        }
    });
    std::thread receiver([&] {
        static char buffer[8192];
        int begin = 0, end = 0;
        for (int i = 0; i < n; ++i)
        {
            char record[CServerMessage::kSize];
            for (int have = 0; have < size;)
            {
                if (begin == end)
                {
                    end = recv(reader, buffer, sizeof buffer, 0);
                    begin = 0;
                    if (end <= 0)
                        return;
                }
                const int take = std::min(size - have, end - begin);
                std::memcpy(record + have, buffer + begin, size_t(take));
                begin += take;
                have += take;
            }
            HLOCAL copy = LocalAlloc(LMEM_FIXED, size_t(size));
            std::memcpy(copy, record, size_t(size));
            SendMessage(hWnd, WM_USER + 101, 0, reinterpret_cast<LPARAM>(copy));
        }
    });
    PumpUntil([&] { return count >= n; }, 600000);
    const double elapsed = Now() - start;
    sender.join();
    receiver.join();
    closesocket(writer);
    closesocket(reader);
    DestroyWindow(hWnd);
    return count >= n ? elapsed / n : 0;
}

// Seconds per unchanged SetScrollInfo (redraw on) on a plain list box of
// this thread with 200 rows, and per WM_SETREDRAW TRUE.
void ScrollProbe(double& scroll, double& redrawOn)
{
    HWND hList = CreateWindowA("ListBox", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0,
                               0, 200, 200, nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
    for (int i = 0; i < 200; ++i)
        SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("linha"));
    PumpPending();
    const int n = 20;
    SCROLLINFO si = {sizeof si, SIF_ALL};
    GetScrollInfo(hList, SB_VERT, &si);
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    double t = Now();
    for (int i = 0; i < n; ++i)
        SetScrollInfo(hList, SB_VERT, &si, TRUE);
    scroll = (Now() - t) / n;
    t = Now();
    for (int i = 0; i < n; ++i)
    {
        SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
    }
    redrawOn = (Now() - t) / n;
    DestroyWindow(hList);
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

// The frame's handling of each record, timed around its window procedure
// (the framework's dispatch, the session and the windows' calls), and the
// time from the end of one record's handling to the start of the next's:
// the receiving thread's work, the hand-over both ways (thread hooks
// included) and whatever else the user-interface thread did meanwhile.
struct RecordFigures
{
    double handler = 0, gap = 0, selectLot = 0;
    int records = 0, gaps = 0, selects = 0;
    double lastExit = 0;
};
RecordFigures g_records;
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK TimingFrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_AUCTION_SERVER_MESSAGE)
        return CallWindowProcA(g_frameProc, hWnd, message, wParam, lParam);
    const double t = Now();
    if (g_records.lastExit > 0)
    {
        g_records.gap += t - g_records.lastExit;
        ++g_records.gaps;
    }
    const LRESULT result = CallWindowProcA(g_frameProc, hWnd, message, wParam, lParam);
    const double end = Now();
    g_records.handler += end - t;
    ++g_records.records;
    g_records.lastExit = end;
    return result;
}

// The frame with its logon and room steps answered, and its selection timed.
class CBenchFrame : public CBenchClientFrame
{
public:
    // The lots list's flush tells the selected lot again (the bids list's
    // catch-up and the values): timed.
    void SelectLot(CLot* lot) override
    {
        const double t = Now();
        CFrame::SelectLot(lot);
        g_records.selectLot += Now() - t;
        ++g_records.selects;
    }

    LRESULT CallWindowProcOfObject(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return WindowProc(message, wParam, lParam);
    }
};

// One session: a fresh model and frame, the selected lot loaded with
// `participants` bids, then `events` new bids on it.
struct RoundFigures
{
    bool ok = false;
    double perEvent = 0;
    // Until the last record was handled, per event: the stream without the
    // wait for the last catch-up of the bids list's rows below the view
    // (once the stream has been quiet for the list's quiet time, which the
    // figure above includes).
    double perEventHandled = 0;
    // Where the time of one event goes, measured on the user-interface
    // thread after the round: the frame's handler (the model, the marks of
    // the lots list, the history's queue and the ticker), the flushes of
    // the lots list's marks (its cells, the bids list and the values) and of
    // the history's queue as if each event came alone, the painting left to
    // do, and parts alone.
    double handler = 0, session = 0, dispatch = 0, dispatchProc = 0, dispatchFramework = 0, dispatchObject = 0,
           flush = 0, paint = 0, selectLot = 0, fill = 0, model = 0;
    // The handler's calls out of the session: the lots list (with the
    // selected lot's bids list and values), the history, the ticker, the
    // notifier.
    double lots = 0, history = 0, ticker = 0, notifier = 0;
    // The stream itself, per event: the bare hand-over measured with the
    // frame open (its thread hooks installed), the frame's handling of a
    // record, the gap between two records' handling, the seam's calls, the
    // selected lot shown again by the flushes, and the posted messages
    // (timers with the flushes, painting, the rest).
    double bareWithFrame = 0, streamHandler = 0, streamGap = 0, streamLots = 0, streamHistory = 0, streamSelect = 0,
           streamTimers = 0, streamPaint = 0, streamOther = 0;
    int selects = 0, timers = 0, paints = 0;
    bool frameProcIsFramework = false;
    // The toolkit's spies of the window-procedure hook with the frame open
    // (none: no hook runs for each message the thread receives).
    int callWndProcSpies = -1;
    // The bids list's catch-up in parts.
    double updateOne = 0, updateNone = 0, values = 0, message = 0, redraw = 0;
    double probeScrollPlain = 0, probeRedrawPlain = 0;
    double probeMessage = 0, probeRedrawOff = 0, probeRedrawOn = 0, probeRedrawDirect = 0, probeScroll = 0;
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
        frame->GetBidsDialog()->GetList().FlushPendingRows();
        flush += Now() - t;
        t = Now();
        frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        paint += Now() - t;
    }
    // The session's handling alone, called straight rather than through the
    // frame's window procedure: the rest of the handler is the dispatch.
    double session = 0;
    for (int i = 0; i < n; ++i)
    {
        CServerMessage bid = MakeEvent(scenario, kCodeBid, kSaleTender, 1);
        bid.SetParticipant(firstParticipant + 3000 + i, 0);
        bid.SetValue(value - 3 * n - i);
        bid.SetOrder(WORD(63000 + i));
        bid.SetSequence(BYTE(theAuction.GetSequenceCounter() + 1));
        const double t = Now();
        theAuction.OnServerMessage(bid);
        session += Now() - t;
        frame->GetLots()->FlushChanges();
        frame->GetHistory().FlushPending();
        frame->GetBidsDialog()->GetList().FlushPendingRows();
        frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    figures.session = session / n;
    // The frame's window procedure with an empty record (the handler returns
    // at once): the dispatch alone.
    double t0 = Now();
    for (int i = 0; i < 200; ++i)
        frame->SendMessage(WM_AUCTION_SERVER_MESSAGE, 0, 0);
    figures.dispatch = (Now() - t0) / 200;
    // The same through the window procedure called straight (no platform
    // SendMessage, no thread hooks) and through the frame object's
    // WindowProc (no framework entry either).
    const WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(frame->GetSafeHwnd(), GWLP_WNDPROC));
    t0 = Now();
    for (int i = 0; i < 200; ++i)
        CallWindowProcA(proc, frame->GetSafeHwnd(), WM_AUCTION_SERVER_MESSAGE, 0, 0);
    figures.dispatchProc = (Now() - t0) / 200;
    t0 = Now();
    for (int i = 0; i < 200; ++i)
        CallWindowProcA(AfxGetAfxWndProc(), frame->GetSafeHwnd(), WM_AUCTION_SERVER_MESSAGE, 0, 0);
    figures.dispatchFramework = (Now() - t0) / 200;
    figures.frameProcIsFramework = proc == AfxGetAfxWndProc();
    t0 = Now();
    for (int i = 0; i < 200; ++i)
        static_cast<CBenchFrame*>(frame)->CallWindowProcOfObject(WM_AUCTION_SERVER_MESSAGE, 0, 0);
    figures.dispatchObject = (Now() - t0) / 200;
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
    // The bids list's catch-up in parts: with one new bid, with none, the
    // values panel, one message to the list, the list's drawing off and on.
    double updateOne = 0, updateNone = 0, values = 0, message = 0, redraw = 0;
    CDlgBidsList* dialog = frame->GetBidsDialog();
    for (int i = 0; i < n; ++i)
    {
        lot->AddBid(firstParticipant + 2000 + i, 0, value - 2 * n - i, 0, 0, WORD(62000 + i), -1);
        t = Now();
        list.Update(lot);
        updateOne += Now() - t;
        t = Now();
        list.Update(lot);
        updateNone += Now() - t;
        t = Now();
        dialog->UpdateValues(lot);
        values += Now() - t;
        t = Now();
        list.SendMessage(LB_GETCOUNT);
        message += Now() - t;
        t = Now();
        list.SetRedraw(FALSE);
        list.SetRedraw(TRUE);
        redraw += Now() - t;
        frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Probes: the same messages straight to the list box's class
        // procedure (no hooks, no subclass).
        WNDCLASSA info = {};
        GetClassInfoA(nullptr, "ListBox", &info);
        t = Now();
        CallWindowProcA(info.lpfnWndProc, list.GetSafeHwnd(), LB_GETCOUNT, 0, 0);
        figures.probeMessage += Now() - t;
        t = Now();
        list.SetRedraw(FALSE);
        figures.probeRedrawOff += Now() - t;
        t = Now();
        list.SetRedraw(TRUE);
        figures.probeRedrawOn += Now() - t;
        t = Now();
        CallWindowProcA(info.lpfnWndProc, list.GetSafeHwnd(), WM_SETREDRAW, FALSE, 0);
        CallWindowProcA(info.lpfnWndProc, list.GetSafeHwnd(), WM_SETREDRAW, TRUE, 0);
        figures.probeRedrawDirect += Now() - t;
        SCROLLINFO si = {sizeof si, SIF_ALL};
        list.GetScrollInfo(SB_VERT, &si);
        t = Now();
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        ::SetScrollInfo(list.GetSafeHwnd(), SB_VERT, &si, TRUE);
        figures.probeScroll += Now() - t;
        frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    figures.probeMessage /= n;
    figures.probeRedrawOff /= n;
    figures.probeRedrawOn /= n;
    figures.probeRedrawDirect /= n;
    figures.probeScroll /= n;
    figures.updateOne = updateOne / n;
    figures.updateNone = updateNone / n;
    figures.values = values / n;
    figures.message = message / n;
    figures.redraw = redraw / n;
}

RoundFigures Round(int participants, int events, bool windows = true)
{
    RoundFigures figures;
    NewBenchSession(kAddress);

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
    bool ready = CreateBenchFrame(frame);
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
        figures.callWndProcSpies = int(CExtHookSpy::GetKindList(CExtHookSpy::HSF_CALL_WND_PROC)->GetSpyCount() +
                                       CExtHookSpy::GetKindList(CExtHookSpy::HSF_CALL_WND_PROC_RET)->GetSpyCount());
        figures.bareWithFrame = BareSendMessageTime(5000);
        ScrollProbe(figures.probeScrollPlain, figures.probeRedrawPlain);
        const int before = lot->GetBidCount();
        g_seam.windows = windows;
        g_seam.Reset();
        g_records = RecordFigures();
        g_dispatch = DispatchFigures();
        const HWND hFrame = frame->GetSafeHwnd();
        g_frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TimingFrameProc)));
        const double start = Now();
        std::thread streamer([&] {
            for (size_t i = 0; i < stream.size(); i += 128)
                server.Broadcast(
                    std::vector<CServerMessage>(stream.begin() + std::ptrdiff_t(i),
                                                stream.begin() + std::ptrdiff_t(std::min(i + 128, stream.size()))));
        });
        // Every record applied, the changes the lots list marked flushed,
        // the history's queued lines added and the bids list's rows below
        // the view given to it (their timers fired), and painted.
        ready = PumpUntil(
            [&] {
                return lot->GetBidCount() - before >= events && !frame->GetLots()->HasPendingChanges() &&
                       !frame->GetHistory().HasPending() &&
                       (frame->GetBidsDialog() == nullptr || !frame->GetBidsDialog()->GetList().HasPendingRows());
            },
            600000);
        PumpPending();
        const double elapsed = Now() - start;
        SetWindowLongPtrA(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
        figures.streamHandler = g_records.handler / events;
        figures.streamGap = g_records.gaps > 0 ? g_records.gap / g_records.gaps : 0;
        figures.streamSelect = g_records.selectLot / events;
        figures.selects = g_records.selects;
        figures.streamLots = g_seam.lots / events;
        figures.streamHistory = g_seam.history / events;
        figures.streamTimers = g_dispatch.timers / events;
        figures.streamPaint = g_dispatch.paint / events;
        figures.streamOther = g_dispatch.other / events;
        figures.timers = g_dispatch.timerCount;
        figures.paints = g_dispatch.paintCount;
        streamer.join();
        g_seam.windows = true;
        figures.ok = ready && (!windows || (frame->GetBidsDialog() != nullptr &&
                                            frame->GetBidsDialog()->GetList().GetCount() == lot->GetBidCount()));
        figures.perEvent = elapsed / events;
        figures.perEventHandled = g_records.lastExit > start ? (g_records.lastExit - start) / events : 0;
        if (figures.ok && windows)
            Breakdown(frame, lot, scenario, 700000, 1000000.0 - participants - events, figures);
    }
    EndBenchRound(frame, server);
    return figures;
}

// Where the time of the stream went, per event.
void PrintStream(const RoundFigures& r)
{
    std::printf("  espioes do gancho de procedimento de janela com a moldura aberta: %d\n", r.callWndProcSpies);
    std::printf("  no fluxo, por evento: SendMessage puro com a moldura aberta %.1f us; tratamento do registro %.1f us "
                "(lista de lotes %.1f, historico %.1f); intervalo entre registros %.1f us; lote mostrado de novo "
                "%.1f us (%d vezes); temporizadores %.1f us (%d), pintura %.1f us (%d), outras %.1f us\n",
                r.bareWithFrame * 1e6, r.streamHandler * 1e6, r.streamLots * 1e6, r.streamHistory * 1e6,
                r.streamGap * 1e6, r.streamSelect * 1e6, r.selects, r.streamTimers * 1e6, r.timers, r.streamPaint * 1e6,
                r.paints, r.streamOther * 1e6);
}

// A spy of every message the thread's windows receive, routed as a
// translated message with a second chance, doing nothing with it.
class CWindowProcedureSpy : public CExtHookSpy
{
public:
    CWindowProcedureSpy() : CExtHookSpy(HSF_CALL_WND_PROC | HSF_SECOND_CHANCE) {}
};

} // namespace

int main(int argc, char** argv)
{
    // Every line out at once: the program's teardown may end the process
    // before buffered output would be written.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int events = argc > 1 ? std::atoi(argv[1]) : 2000;
    SetUpBenchClient(theBenchApp);
    CClientSeamScope seam(&g_seam);

    const double bare = BareSendMessageTime(20000);
    std::printf("SendMessage entre threads, sem trabalho: %.1f us por mensagem (%.0f por segundo)\n", bare * 1e6,
                1.0 / bare);
    {
        // The hook's cost, in alternating blocks so that the machine's load
        // weighs on both alike.
        double plain = 0, withHook = 0;
        for (int i = 0; i < 8; ++i)
        {
            plain += BareSendMessageTime(1000);
            withHook += BareSendMessageTime(1000, true);
        }
        std::printf("  em blocos alternados: sem gancho %.1f us, com gancho WH_CALLWNDPROC vazio %.1f us (%.2fx)\n",
                    plain / 8 * 1e6, withHook / 8 * 1e6, plain / withHook);
    }
    {
        // The hand-over with the socket and the copy, in alternating blocks
        // with the bare SendMessage.
        double plain = 0, socketed = 0;
        for (int i = 0; i < 4; ++i)
        {
            plain += BareSendMessageTime(2000);
            socketed += SocketHandOverTime(2000);
        }
        std::printf("  com socket, buffer de 8 KB e copia liberada pela janela (sem sessao): %.1f us por registro, "
                    "%.2fx o SendMessage puro dos mesmos blocos (%.1f us)\n",
                    socketed / 4 * 1e6, plain / socketed, plain / 4 * 1e6);
    }
    double scroll = 0, redrawOn = 0;
    ScrollProbe(scroll, redrawOn);
    std::printf("  lista simples desta thread: SetScrollInfo sem mudanca %.1f us, WM_SETREDRAW FALSE e TRUE %.1f us\n",
                scroll * 1e6, redrawOn * 1e6);
    // A second argument runs the one round of that many participants.
    std::vector<int> sizes = {0, 2000, 20000};
    if (argc > 2)
        sizes = {std::atoi(argv[2])};
    std::unique_ptr<CWindowProcedureSpy> spy;
    if (argc > 3 && std::strcmp(argv[3], "spy") == 0)
    {
        spy = std::make_unique<CWindowProcedureSpy>();
        std::printf("com um espiao do gancho de procedimento de janela\n");
    }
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
        // The second ratio is to the bare hand-over measured just before the
        // stream, with the frame open: less exposed to the machine's load
        // changing between the start and the round.
        std::printf("lote com %d participantes, %d lances novos: %.1f us por evento, %.2fx o SendMessage puro "
                    "(%.2fx o medido antes da rodada)\n",
                    participants, events, r.perEvent * 1e6, bare / r.perEvent, r.bareWithFrame / r.perEvent);
        std::printf("  ate o ultimo registro tratado: %.1f us por evento, %.2fx o SendMessage puro (%.2fx o medido "
                    "antes da rodada)\n",
                    r.perEventHandled * 1e6, bare / r.perEventHandled, r.bareWithFrame / r.perEventHandled);
        std::printf(
            "  um evento sozinho na mesma thread: tratamento %.1f us (a sessao chamada direto %.1f us, so o despacho "
            "da moldura %.1f us, pelo procedimento direto %.1f us (%s), pelo procedimento do framework %.1f us, pelo "
            "WindowProc do objeto %.1f us), descarga das "
            "marcas %.1f us, pintura %.1f us; partes: SelectLot %.1f us, Fill da lista %.1f us, lance no modelo "
            "%.1f us\n",
            r.handler * 1e6, r.session * 1e6, r.dispatch * 1e6, r.dispatchProc * 1e6,
            r.frameProcIsFramework ? "o do framework" : "uma subclasse", r.dispatchFramework * 1e6,
            r.dispatchObject * 1e6, r.flush * 1e6, r.paint * 1e6, r.selectLot * 1e6, r.fill * 1e6, r.model * 1e6);
        std::printf("  chamadas do tratamento: lista de lotes (marcas) %.1f us, historico %.1f us, "
                    "letreiro %.1f us, notificador %.1f us\n",
                    r.lots * 1e6, r.history * 1e6, r.ticker * 1e6, r.notifier * 1e6);
        std::printf("  lista de lances: Update com um lance novo %.1f us, sem nada novo %.1f us; valores %.1f us; "
                    "uma mensagem a lista %.1f us; desenho desligado e religado %.1f us\n",
                    r.updateOne * 1e6, r.updateNone * 1e6, r.values * 1e6, r.message * 1e6, r.redraw * 1e6);
        std::printf("  sondas: LB_GETCOUNT direto ao procedimento da classe %.1f us; WM_SETREDRAW FALSE %.1f us, "
                    "TRUE %.1f us, os dois direto %.1f us; SetScrollInfo sem mudanca %.1f us\n",
                    r.probeMessage * 1e6, r.probeRedrawOff * 1e6, r.probeRedrawOn * 1e6, r.probeRedrawDirect * 1e6,
                    r.probeScroll * 1e6);
        std::printf(
            "  lista simples com a moldura aberta: SetScrollInfo sem mudanca %.1f us, WM_SETREDRAW FALSE e TRUE "
            "%.1f us\n",
            r.probeScrollPlain * 1e6, r.probeRedrawPlain * 1e6);
        PrintStream(r);
    }
    // The same stream with the session's updates reaching no window: the
    // socket, the receiving thread, the hand-over and the model alone, the
    // ceiling of the windows' figures above.
    const RoundFigures model = Round(20000, events, false);
    if (model.ok)
    {
        std::printf("sem janelas (so o modelo), lote com 20000 participantes: %.1f us por evento, %.2fx o SendMessage "
                    "puro (%.2fx o medido antes da rodada)\n",
                    model.perEvent * 1e6, bare / model.perEvent, model.bareWithFrame / model.perEvent);
        std::printf("  ate o ultimo registro tratado: %.1f us por evento, %.2fx o SendMessage puro (%.2fx o medido "
                    "antes da rodada)\n",
                    model.perEventHandled * 1e6, bare / model.perEventHandled,
                    model.bareWithFrame / model.perEventHandled);
        PrintStream(model);
    }
    else
        status = 1;
    WSACleanup();
    return status;
}
