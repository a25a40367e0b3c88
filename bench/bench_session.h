// What the session and client benchmarks share: the process's memory, and
// the platform's own floor for the receiving thread's hand-over (a bare
// cross-thread SendMessage to a window that only counts).
#pragma once

#include <windows.h>

#include <psapi.h>

#include <thread>

#include "bench/bench_clock.h"

namespace bench_session {

// The process's private bytes (Wine may leave them at 0: the committed
// bytes then), in MB; with peak, also the peak of the committed bytes.
inline double PrivateMegabytes(double* peak = nullptr)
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

inline LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 100)
    {
        ++*reinterpret_cast<int*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

inline LRESULT CALLBACK EmptyCallWndProcHook(int code, WPARAM wParam, LPARAM lParam)
{
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Seconds per bare cross-thread SendMessage (the receiving thread's
// hand-over without any work on the other side); with `hooked`, while this
// thread has an empty call-window-procedure hook (what the platform adds to
// every message a window of a hooked thread receives).
inline double BareSendMessageTime(int n, bool hooked = false)
{
    HHOOK hook =
        hooked ? ::SetWindowsHookExA(WH_CALLWNDPROC, EmptyCallWndProcHook, nullptr, ::GetCurrentThreadId()) : nullptr;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandle(nullptr);
    wc.lpszClassName = "BenchSessionCounting";
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowA("BenchSessionCounting", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                nullptr);
    int count = 0;
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&count));
    const double start = bench_clock::Now();
    std::thread sender([&] {
        for (int i = 0; i < n; ++i)
            ::SendMessage(hWnd, WM_USER + 100, 0, 0);
    });
    // The sent messages are handled inside the wait.
    while (count < n)
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        if (count < n)
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    const double elapsed = bench_clock::Now() - start;
    sender.join();
    ::DestroyWindow(hWnd);
    if (hook)
        ::UnhookWindowsHookEx(hook);
    return elapsed / n;
}

} // namespace bench_session
