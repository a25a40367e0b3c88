// Benchmark of message dispatch through message maps:
//   framework_dispatch_bench.exe
// Compares SendMessage to a bare window procedure with SendMessage to a
// framework window whose handler sits at the bottom of a four-level map
// chain of 50 entries each, and times OnCmdMsg lookups of commands.
#include "framework/framework.h"

#include <cstdio>

namespace {

// The number lies outside every filler block (offsets 0 to 49, 100 to 149, 200 to 249 and 300 to
// 349 from WM_USER), so among the benchmark's own maps only the OnBench entry matches it. Keep it
// clear of them when adding fillers.
const UINT WM_BENCH = WM_USER + 999;
long g_count = 0;

LRESULT CALLBACK BareProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // One comparison and the same increment as CLevel0::OnBench, so the gap between the two
    // timings is the cost of the dispatch rather than of the handlers.
    if (msg == WM_BENCH)
    {
        ++g_count;
        return 1;
    }
    return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

// clang-format off
#define FILL10(base) \
    ON_MESSAGE(WM_USER + (base) + 0, &ThisClass::OnOther) \
    ON_MESSAGE(WM_USER + (base) + 1, &ThisClass::OnOther) \
    ON_MESSAGE(WM_USER + (base) + 2, &ThisClass::OnOther) \
    ON_MESSAGE(WM_USER + (base) + 3, &ThisClass::OnOther) \
    ON_MESSAGE(WM_USER + (base) + 4, &ThisClass::OnOther) \
    ON_MESSAGE(WM_USER + (base) + 5, &ThisClass::OnOther) \
    ON_MESSAGE(WM_USER + (base) + 6, &ThisClass::OnOther) \
    ON_MESSAGE(WM_USER + (base) + 7, &ThisClass::OnOther) \
    ON_MESSAGE(WM_USER + (base) + 8, &ThisClass::OnOther) \
    ON_MESSAGE(WM_USER + (base) + 9, &ThisClass::OnOther)
// clang-format on
#define FILL50(base) FILL10(base) FILL10(base + 10) FILL10(base + 20) FILL10(base + 30) FILL10(base + 40)

class CLevel0 : public CWnd
{
public:
    afx_msg LRESULT OnBench(WPARAM, LPARAM)
    {
        ++g_count;
        return 1;
    }
    afx_msg LRESULT OnOther(WPARAM, LPARAM) { return 0; }
    afx_msg void OnCmd() {}
    DECLARE_MESSAGE_MAP()
};
// The fillers come first on purpose: a table walk starting at CLevel3 passes 3 x 50 entries in the
// derived maps and 50 more here before it reaches WM_BENCH. The command range covers every id main
// looks up, 30000 to 30099.
BEGIN_MESSAGE_MAP(CLevel0, CWnd)
    FILL50(0)
    ON_MESSAGE(WM_BENCH, &CLevel0::OnBench)
    ON_COMMAND_RANGE(30000, 30100, nullptr)
END_MESSAGE_MAP()

class CLevel1 : public CLevel0
{
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel1, CLevel0)
    FILL50(100)
END_MESSAGE_MAP()

class CLevel2 : public CLevel1
{
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel2, CLevel1)
    FILL50(200)
END_MESSAGE_MAP()

class CLevel3 : public CLevel2
{
public:
    // Gives main the starting table for its hand-written walk.
    const AFX_MSGMAP* Map() const { return GetMessageMap(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel3, CLevel2)
    FILL50(300)
END_MESSAGE_MAP()

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b)
{
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

template <class F>
double Best(F f, int rounds = 3)
{
    // Starts above any real run, so the first round always replaces it. Keeping the minimum drops
    // rounds slowed by other activity or by cold caches.
    double best = 1e9;
    for (int r = 0; r < rounds; ++r)
    {
        LARGE_INTEGER a, b;
        ::QueryPerformanceCounter(&a);
        f();
        ::QueryPerformanceCounter(&b);
        best = AfxMin(best, Seconds(a, b));
    }
    return best;
}

} // namespace

int main()
{
    const int N = 200000;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchBare";
    ::RegisterClassA(&wc);
    // Created without WS_VISIBLE, as is the framework window below, so no painting mixes in. Both
    // belong to this thread, which makes SendMessage call the window procedure directly, without a
    // thread switch.
    HWND hBare = ::CreateWindowA("BenchBare", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);

    CLevel3 wnd;
    wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);

    double tBare = Best([&] {
        for (int i = 0; i < N; ++i)
            ::SendMessageA(hBare, WM_BENCH, 0, 0);
    });
    double tMap = Best([&] {
        for (int i = 0; i < N; ++i)
            ::SendMessageA(wnd.m_hWnd, WM_BENCH, 0, 0);
    });
    double tMiss = Best([&] {
        for (int i = 0; i < N; ++i)
            ::SendMessageA(wnd.m_hWnd, WM_USER + 2000, 0, 0); // no entry: default procedure
    });
    AFX_CMDHANDLERINFO info;
    double tCmd = Best([&] {
        for (int i = 0; i < N; ++i)
            wnd.OnCmdMsg(30000 + (i % 100), CN_COMMAND, nullptr, &info);
    });
    // The same lookups without the cache: a walk of the four tables.
    double tWalk = Best([&] {
        for (int i = 0; i < N; ++i)
        {
            // Goes from the most derived table towards the root, where a null pfnGetBaseMap ends
            // the loop. The break leaves only this inner loop: the tables of CLevel3, CLevel2 and
            // CLevel1 are searched in vain, and CLevel0's gives the match.
            for (const AFX_MSGMAP* p = wnd.Map(); p != nullptr;
                 p = p->pfnGetBaseMap != nullptr ? p->pfnGetBaseMap() : nullptr)
                if (AfxFindMessageEntry(p->lpEntries, WM_BENCH, 0, 0) != nullptr)
                    break;
        }
    });

    std::printf("messages: %d per run, best of 3\n", N);
    // Seconds for the whole run become nanoseconds per message: 0.05 s over 200,000 messages
    // prints as 250.0.
    std::printf("bare window procedure      %7.1f ns/message\n", tBare * 1e9 / N);
    std::printf("map handler, 4 levels/200  %7.1f ns/message\n", tMap * 1e9 / N);
    std::printf("no entry (default proc)    %7.1f ns/message\n", tMiss * 1e9 / N);
    std::printf("OnCmdMsg probe (cached)    %7.1f ns/lookup\n", tCmd * 1e9 / N);
    std::printf("uncached walk of the chain %7.1f ns/lookup\n", tWalk * 1e9 / N);
    wnd.DestroyWindow();
    ::DestroyWindow(hBare);
    return 0;
}
