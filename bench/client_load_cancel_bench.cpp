// Benchmark of "Cancelar" during a large bulk load (a program, not a test):
// the frame as the program creates it logs on to the simulated server
// (127.0.0.253), which sends 500,000 distinct lots (10 tenders of 50,000);
// once the records have been applied for a while (the frame takes no input,
// the loading dialog is up) the dialog's "Cancelar" is clicked with real
// input. Printed: the time from the connect command until the click and
// from the click until the load has stopped (the connection closed, the
// dialog gone, the frame enabled, no rows), and the window's slowest answer
// to another thread during the load. The tests keep the same properties at
// 50,000 lots (tests/client/load_test.cpp).
// Usage: client_load_cancel_bench [milliseconds of the apply before the click (default 100)]
#include "bench/bench_client_frame.h"
#include "bench/bench_clock.h"
#include "client/ctl_lots.h"
#include "client/dlg_loading.h"
#include "client/frame.h"

#include "auction/auction.h"
#include "tests/auction/session_fixture.h"
#include "tests/server/sim_server.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace session_test;

namespace {

using bench_clock::Now;

CApp theCancelBenchApp;

const char kCancelBenchAddress[] = "127.0.0.253";

bool CancelBenchPump(const std::function<bool()>& condition, double seconds)
{
    const double start = Now();
    for (;;)
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        if (condition())
            return true;
        if (Now() - start >= seconds)
            return condition();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Clicks "Cancelar" once the records have been applied for the time asked:
// from a thread timer, which the load's steps serve.
struct CancelBenchClick
{
    static HWND s_frame;
    static int s_afterMs;
    static double s_applyingSince;
    static double s_clickedAt;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        CDlgLoading* dialog = CDlgLoading::GetCurrent();
        if (s_clickedAt != 0 || dialog == nullptr || ::IsWindowEnabled(s_frame) || dialog->IsCancelled())
            return;
        if (s_applyingSince == 0)
            s_applyingSince = Now();
        if ((Now() - s_applyingSince) * 1000 < s_afterMs)
            return;
        CWnd* button = dialog->GetDlgItem(IDCANCEL);
        if (button == nullptr)
            return;
        CRect rect;
        button->GetWindowRect(&rect);
        INPUT in[3] = {};
        for (INPUT& i : in)
            i.type = INPUT_MOUSE;
        in[0].mi.dx = (rect.CenterPoint().x * 65535 + (::GetSystemMetrics(SM_CXSCREEN) - 1) / 2) /
                      (::GetSystemMetrics(SM_CXSCREEN) - 1);
        in[0].mi.dy = (rect.CenterPoint().y * 65535 + (::GetSystemMetrics(SM_CYSCREEN) - 1) / 2) /
                      (::GetSystemMetrics(SM_CYSCREEN) - 1);
        in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(3, in, sizeof(INPUT));
        s_clickedAt = Now();
        ::KillTimer(nullptr, id);
    }
};
HWND CancelBenchClick::s_frame = nullptr;
int CancelBenchClick::s_afterMs = 100;
double CancelBenchClick::s_applyingSince = 0;
double CancelBenchClick::s_clickedAt = 0;

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetUpBenchClient(theCancelBenchApp);
    CClientSeamScope seam(&GetFrameSeam());
    if (argc > 1)
        CancelBenchClick::s_afterMs = std::atoi(argv[1]);

    SimScenario scenario = MakeScenario(kCancelBenchAddress);
    scenario.lots.reserve(scenario.lots.size() + 500000);
    for (int t = 0; t < 10; ++t)
    {
        SimTender tender = scenario.tenders[kSaleTender];
        tender.number = WORD(100 + t);
        scenario.tenders.push_back(tender);
        const int index = int(scenario.tenders.size()) - 1;
        for (int l = 1; l <= 50000; ++l)
            scenario.lots.push_back(MakeLot(index, WORD(l), 0, 1 + l % 7, 10 + l % 100, 9));
    }

    NewBenchSession(kCancelBenchAddress);
    CSimServer server;
    auto* frame = new CBenchClientFrame;
    bool ok = CreateBenchFrame(frame) && server.Start(scenario);
    if (ok)
    {
        frame->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        CancelBenchPump([] { return false; }, 0.2); // the first paint
        const HWND window = frame->GetSafeHwnd();
        std::atomic<bool> done{false};
        std::atomic<DWORD> slowest{0};
        std::atomic<int> probes{0};
        std::thread prober([&] {
            while (!done)
            {
                const double t = Now();
                DWORD_PTR result = 0;
                ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &result);
                const DWORD took = DWORD((Now() - t) * 1000);
                if (done)
                    break;
                if (took > slowest)
                    slowest = took;
                ++probes;
                ::Sleep(10); // the window is asked every 10 ms
            }
        });
        CancelBenchClick::s_frame = window;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, CancelBenchClick::Tick);
        const double start = Now();
        frame->SendMessage(WM_COMMAND, ID_CONNECT);
        ok = CancelBenchPump(
            [&] {
                return CancelBenchClick::s_clickedAt != 0 && !theAuction.GetConnection().IsConnected() &&
                       CDlgLoading::GetCurrent() == nullptr && ::IsWindowEnabled(window);
            },
            1800);
        const double stopped = Now();
        ::KillTimer(nullptr, timer);
        done = true;
        CancelBenchPump([] { return false; }, 0.1);
        prober.join();
        std::printf("500.000 lotes distintos, \"Cancelar\" apos %d ms dos registros aplicados: %s\n",
                    CancelBenchClick::s_afterMs, ok ? "a carga parou" : "a carga NAO parou");
        std::printf("  do comando Conectar ao clique %.2f s (registros aplicados desde %.2f s); do clique ao fim da "
                    "carga %.0f ms (%d linhas)\n",
                    CancelBenchClick::s_clickedAt - start, CancelBenchClick::s_applyingSince - start,
                    (stopped - CancelBenchClick::s_clickedAt) * 1000,
                    frame->GetLots() ? frame->GetLots()->GetLotCount() : -1);
        std::printf("  janela: resposta mais lenta %lu ms em %d perguntas\n",
                    static_cast<unsigned long>(slowest.load()), probes.load());
    }
    EndBenchRound(frame, server);
    WSACleanup();
    return ok ? 0 : 1;
}
