// Test helpers for window tests: a plain top-level window to parent controls
// and the message pumps that let a test wait for something to happen.
// Plain Win32, so they serve tests of every layer.
#pragma once

#include "framework/platform.h"

#include <functional>

namespace test_support {

// The bound of a wait for a condition, or for input to be handled, where the
// test names none: a watchdog against a wait that would never end, far above
// what a machine whose cores are all busy takes, never a time a test relies
// on (a passing test never waits it out).
constexpr DWORD kConditionBoundMs = 20000;

// Dispatches every message already queued for this thread; returns how many.
int PumpPending();

// Pumps messages until condition() is true or timeoutMs elapses; returns the
// last value of condition(). The condition is checked before waiting, so a
// condition that already holds returns at once.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = kConditionBoundMs);

// PumpUntil, but a message fnDrop answers true for is taken from the queue
// and not dispatched: a window's own timer ticks while the test gives the
// ticks itself, which a busy machine would otherwise bring in between.
bool PumpUntilDropping(const std::function<bool()>& condition, const std::function<bool(const MSG&)>& fnDrop,
                       DWORD timeoutMs = kConditionBoundMs);

// Pumps messages for the given time (timers, posted messages, paints).
void PumpFor(DWORD ms);

// The window rectangle of hWnd in the client coordinates of hWndIn (its
// parent, for a child's place in its parent).
RECT WindowRectIn(HWND hWnd, HWND hWndIn);

// A top-level overlapped window with a plain client area (COLOR_WINDOW
// background) at a fixed screen position, destroyed with the object.
class TestWindow
{
public:
    explicit TestWindow(int clientWidth = 400, int clientHeight = 300, bool visible = true, const char* title = "test");
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Shows the window, brings it to the top and waits until it has painted.
    void ShowAndPaint();

    // Name of the window class, for tests that create their own windows of it.
    static const char* ClassName();

private:
    HWND m_hWnd;
};

} // namespace test_support
