// Real input for window tests: mouse moves and buttons and key presses
// through SendInput, and a script that gives one step at a time from a
// thread timer, so that each step reaches its window before the next, also
// inside a control's own modal loop (a drag) or an open menu.
#pragma once

#include "framework/platform.h"
#include "tests/support/test_window.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

inline void MouseMoveTo(POINT pt)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (pt.x * 65535 + (::GetSystemMetrics(SM_CXSCREEN) - 1) / 2) / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = (pt.y * 65535 + (::GetSystemMetrics(SM_CYSCREEN) - 1) / 2) / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

inline void MouseButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof in);
}

// A left double click where the pointer stands: down, up, down, up in one
// go, stamped 1 ms apart from now. The platform pairs the two presses by the
// times their messages carry, so they make a double click however late the
// thread gets to send or handle them (a busy machine).
inline void DoubleClick()
{
    const DWORD dwNow = ::GetTickCount();
    const DWORD flags[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    INPUT in[4] = {};
    for (DWORD i = 0; i < 4; ++i)
    {
        in[i].type = INPUT_MOUSE;
        in[i].mi.dwFlags = flags[i];
        in[i].mi.time = dwNow + i;
    }
    ::SendInput(4, in, sizeof in[0]);
}

inline void KeyEvent(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &in, sizeof in);
}

// A key pressed and released, with the modifier keys held around it.
inline void KeyPress(WORD vk, std::initializer_list<WORD> modifiers = {})
{
    for (WORD m : modifiers)
        KeyEvent(m, false);
    KeyEvent(vk, false);
    KeyEvent(vk, true);
    for (WORD m : modifiers)
        KeyEvent(m, true);
}

// A text typed as the keyboard's Unicode packets (each UTF-16 unit pressed
// and released, in one go): characters of any code page, as typed.
inline void TypeUnicode(const std::wstring& strText)
{
    std::vector<INPUT> inputs;
    for (wchar_t ch : strText)
        for (DWORD dwUp : {0UL, static_cast<DWORD>(KEYEVENTF_KEYUP)})
        {
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = static_cast<WORD>(ch);
            in.ki.dwFlags = KEYEVENTF_UNICODE | dwUp;
            inputs.push_back(in);
        }
    if (!inputs.empty())
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Waits until the input sent so far has been delivered and handled: pumps
// the thread's messages until its queue holds no input and nothing posted
// or sent (what the handling of the input posted or sent is handled too).
// SendInput here puts the input in the receiving thread's queue before it
// returns, so an empty queue means the input was taken and dispatched. No
// marker input is sent after it: one changes what the platform does next
// (a key's release made it drop the pointer move it sends after a capture
// ends; a wheel turn brings a hit test to the window under the pointer).
// Past dwTimeoutMs (a window that posts to itself without end) the test
// fails.
bool WaitForDeliveredInput(DWORD dwTimeoutMs = kConditionBoundMs);

// Lets the input sent so far arrive and be handled (WaitForDeliveredInput).
// What the input starts by a timer (a tip's or a menu's delay, a hover's
// tick) is waited for by its effect (PumpUntil), not here.
void Settle();
// The same, with each message offered to fnPreTranslate first, as a frame's
// or a dialog's message loop does; a message it takes (true) is not
// dispatched.
void SettlePreTranslated(const std::function<bool(MSG&)>& fnPreTranslate);
// The same, then pumps for ms more: only where time itself is what is
// tested (a double click's interval passing, a timer that must not fire).
void Settle(DWORD ms);

// Whether a press now would land where a test read it: the pointer stands
// at ptScreen, and the window the platform finds there belongs to hWnd's
// top-level window (hWnd, a child of it, the window itself where hWnd is a
// child, or a popup it owns, such as a tip over it). A point read from a
// window does not say that: the window may have been shown, moved or raised
// a moment ago, or another window (its owner, say) may cover it until a
// timer restacks them, and a press then reaches that other window.
bool PointerOver(HWND hWnd, POINT ptScreen);
// Pumps messages (timers too) until PointerOver holds; past dwTimeoutMs the
// test fails, naming the window found at the point.
bool WaitForPointerOver(HWND hWnd, POINT ptScreen, DWORD dwTimeoutMs = kConditionBoundMs);

// The pointer moved to a point of the screen over hWnd, ready for a press
// there (WaitForPointerOver), and settled.
inline void MoveOver(HWND hWnd, POINT ptScreen)
{
    MouseMoveTo(ptScreen);
    WaitForPointerOver(hWnd, ptScreen);
    Settle();
}

// The pointer moved to a point of the window's client area, and settled; a
// point inside the client area is waited for until it is over the window
// (MoveOver), one outside it (the pointer moved away) only moved to.
inline void MoveToClient(HWND hWnd, POINT ptClient)
{
    RECT rcClient = {};
    ::GetClientRect(hWnd, &rcClient);
    const bool bInside = ::PtInRect(&rcClient, ptClient) != FALSE;
    ::ClientToScreen(hWnd, &ptClient);
    if (bInside)
    {
        MoveOver(hWnd, ptClient);
        return;
    }
    MouseMoveTo(ptClient);
    Settle();
}

// A left click at a point of the window's client area: the pointer moves
// first (a move may bring the display's modifier state along), then the
// modifier goes down, the click, the modifier up.
inline void ClickClient(HWND hWnd, POINT ptClient, WORD vkModifier = 0)
{
    MoveToClient(hWnd, ptClient);
    if (vkModifier != 0)
        KeyEvent(vkModifier, false);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    if (vkModifier != 0)
    {
        KeyEvent(vkModifier, true);
        Settle();
    }
}

// Gives its steps one at a time from a thread timer, also inside a modal
// loop a step starts. Every script is bounded: a step added with AddUntil
// that is not ready within the ready bound (counted from when it became the
// next step) fails the test with its index and ends the script; a loop that
// still runs then (or a second after the last step) is ended by the rescue,
// and failing that by a cancel to the window with the capture, else an
// Escape, so that the test returns and fails instead of hanging.
class StepScript
{
public:
    static constexpr DWORD kDefaultReadyBoundMs = 30000;

    void Add(std::function<void()> fn) { m_steps.push_back({std::move(fn), {}}); }
    // A step that holds the script until fnReady answers true (checked at
    // each tick), such as a menu that takes keys only once it has shown.
    void AddUntil(std::function<bool()> fnReady) { m_steps.push_back({{}, std::move(fnReady)}); }
    // The pointer moved to a point of hWnd's client area, and the script
    // held until it stands there (PointerOver). A step must not wait by
    // pumping itself (MoveOver, MoveToClient): the ticks it pumps would give
    // the next steps inside it, before what it waits for, such as a click
    // before the pointer came to its point.
    void AddMoveToClient(HWND hWnd, POINT ptClient)
    {
        const auto screenPoint = [hWnd, ptClient] {
            POINT pt = ptClient;
            ::ClientToScreen(hWnd, &pt);
            return pt;
        };
        Add([screenPoint] { MouseMoveTo(screenPoint()); });
        AddUntil([hWnd, screenPoint] { return PointerOver(hWnd, screenPoint()); });
    }
    void SetReadyBound(DWORD dwMs) { m_dwReadyBoundMs = dwMs; }
    // Runs one step every nPeriod ms until all have run (or one was never
    // ready), then lets the last input arrive. fnRescue ends a loop that
    // still runs a second after the last step, or at once after a step that
    // was never ready.
    void Run(std::function<void()> fnRescue = {}, DWORD nPeriod = 40);

    // Whether a step was not ready within the bound (the test has failed).
    bool TimedOut() const { return m_bTimedOut; }

private:
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD);
    void Tick();
    void EndRunningLoop(bool bEscapeToo);
    bool Ended() const { return m_bTimedOut || m_nNext >= m_steps.size(); }

    struct Step
    {
        std::function<void()> fn;
        std::function<bool()> fnReady;
    };
    std::vector<Step> m_steps;
    size_t m_nNext = 0;
    DWORD m_dwReadyBoundMs = kDefaultReadyBoundMs;
    // When the next step became the next one, and when the script ended.
    DWORD m_dwStepSince = 0;
    DWORD m_dwEndedAt = 0;
    bool m_bTimedOut = false;
    // The ends tried on a loop still running after the script ended.
    int m_nEndsTried = 0;
    DWORD m_dwLastEndTry = 0;
    std::function<void()> m_fnRescue;
};

} // namespace test_support
