#include "tests/support/real_input.h"

#include <cstdio>

namespace test_support {

namespace {

// The marker is a turn of the mouse wheel by nothing (a move by nothing never
// reaches the queue), tagged in its extra information: a tag in the high
// bits, the marker's serial in the low sixteen.
#if defined(_WIN64)
constexpr ULONG_PTR kSettleMarkerTag = static_cast<ULONG_PTR>(0x5E771E0000000000ull);
#else
constexpr ULONG_PTR kSettleMarkerTag = static_cast<ULONG_PTR>(0x5E770000u);
#endif
constexpr ULONG_PTR kSettleSerialMask = 0xFFFF;

ULONG_PTR g_nSettleSent = 0;
ULONG_PTR g_nSettleSeen = kSettleSerialMask + 1; // no serial

// Sees every mouse message this thread takes from its queue (HC_ACTION: the
// message is removed), whichever loop takes it: the test's pump, a
// control's drag loop or a menu's. The marker is eaten here: neither the
// window under the pointer nor a later hook (a menu's) sees it.
// The keyboard's marker: the release of a key no keyboard has, tagged the
// same way, eaten by the thread's keyboard hook. A key goes to the focus of
// the foreground thread without a hit test, so that no window under the
// pointer hears of it.
constexpr WORD kSettleMarkerKey = 0xFC; // VK_NONAME
WORD g_nSettleKeySerial = 0;

LRESULT CALLBACK SettleKeyboardHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && wParam == kSettleMarkerKey)
    {
        g_nSettleSeen = g_nSettleSent;
        return 1;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK SettleMouseHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && wParam == WM_MOUSEWHEEL && lParam != 0)
    {
        const ULONG_PTR nInfo = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->dwExtraInfo;
        if ((nInfo & ~kSettleSerialMask) == kSettleMarkerTag)
        {
            g_nSettleSeen = nInfo & kSettleSerialMask;
            return 1;
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

bool IsThisThreadsWindow(HWND hWnd)
{
    return hWnd != nullptr && ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId();
}

// Whether mouse input now would go to a window of this thread: the capture
// of the thread in the foreground takes it, otherwise the window under the
// pointer. Input that goes to another thread's window (the desktop's, when
// the pointer is over no window) never shows here.
bool MouseInputComesHere()
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (::GetGUIThreadInfo(0, &info) && info.hwndCapture != nullptr)
        return IsThisThreadsWindow(info.hwndCapture);
    POINT pt;
    if (!::GetCursorPos(&pt))
        return false;
    return IsThisThreadsWindow(::WindowFromPoint(pt));
}

} // namespace

bool WaitForDeliveredInput(DWORD dwTimeoutMs)
{
    // Whatever is queued already (the common case: the platform queues
    // injected input at once) goes first; the marker then goes to where the
    // pointer is now.
    PumpPending();
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    const bool bKeys = ::GetGUIThreadInfo(0, &info) &&
                       IsThisThreadsWindow(info.hwndFocus != nullptr ? info.hwndFocus : info.hwndActive);
    if (bKeys)
    {
        const HHOOK hHook = ::SetWindowsHookExA(WH_KEYBOARD, &SettleKeyboardHook, nullptr, ::GetCurrentThreadId());
        if (hHook == nullptr)
            return false;
        g_nSettleSent = (g_nSettleSent + 1) & kSettleSerialMask;
        const ULONG_PTR nSerial = g_nSettleSent;
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = kSettleMarkerKey;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        in.ki.dwExtraInfo = kSettleMarkerTag | nSerial;
        ::SendInput(1, &in, sizeof in);
        const bool bSeen = PumpUntil([nSerial] { return g_nSettleSeen == nSerial; }, dwTimeoutMs);
        ::UnhookWindowsHookEx(hHook);
        PumpPending();
        if (!bSeen)
            std::fprintf(stderr, "Settle: the key marker after the input was not seen within %lu ms\n",
                         static_cast<unsigned long>(dwTimeoutMs));
        return bSeen;
    }
    if (!MouseInputComesHere())
        return false;
    // Installed for this wait only, so that it comes first in the thread's
    // chain of mouse hooks: a menu's hook, which eats the wheel, cannot hide
    // the marker from it.
    const HHOOK hHook = ::SetWindowsHookExA(WH_MOUSE, &SettleMouseHook, nullptr, ::GetCurrentThreadId());
    if (hHook == nullptr)
        return false;
    g_nSettleSent = (g_nSettleSent + 1) & kSettleSerialMask;
    const ULONG_PTR nSerial = g_nSettleSent;
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = 0;
    in.mi.dwExtraInfo = kSettleMarkerTag | nSerial;
    ::SendInput(1, &in, sizeof in);
    const bool bSeen = PumpUntil([nSerial] { return g_nSettleSeen == nSerial; }, dwTimeoutMs);
    ::UnhookWindowsHookEx(hHook);
    // What the handling of the input posted.
    PumpPending();
    // Said loudly, but the test's own checks judge: where the platform sends
    // the marker to another thread than the one this look foresaw (a window
    // that lets the pointer through to another thread's), nothing is lost.
    if (!bSeen)
        std::fprintf(stderr, "Settle: the marker after the input was not seen within %lu ms\n",
                     static_cast<unsigned long>(dwTimeoutMs));
    return bSeen;
}

void Settle()
{
    WaitForDeliveredInput();
    // What the input starts by a short timer (a menu's or a tip's delay):
    // the tests were written against this much.
    PumpFor(60);
}

void Settle(DWORD ms)
{
    WaitForDeliveredInput();
    PumpFor(ms);
}

} // namespace test_support
