/*
 * Creates a plain top-level window for tests and runs the thread's message queue while they wait.
 * The public pump functions are thin forms of two helpers: one empties the queue, the other
 * repeats that until a condition holds or time runs out. TestWindow uses the same pump after
 * showing and after destroying its window.
 */
#include "tests/support/test_window.h"

namespace test_support {

namespace {

// Returns the number of messages dispatched; dropped ones are not counted. A null fnDrop drops
// nothing.
int PumpPendingDropping(const std::function<bool(const MSG&)>* fnDrop)
{
    int count = 0;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            // Leave the quit request for whoever runs the outer loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (fnDrop != nullptr && (*fnDrop)(msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

// The condition is called repeatedly, so it must bear that. A pending quit does not end the wait.
bool PumpUntilOrDropping(const std::function<bool()>& condition, const std::function<bool(const MSG&)>* fnDrop,
                         DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        PumpPendingDropping(fnDrop);
        if (condition())
            return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        const DWORD elapsed = ::GetTickCount() - start;
        // One last look, in case the condition came true since the check above.
        if (elapsed >= timeoutMs)
            return condition();
        DWORD wait = timeoutMs - elapsed;
        // Sleeping at most 10 ms at a time notices a condition that changes without any message
        // arriving.
        if (wait > 10)
            wait = 10;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

} // namespace

int PumpPending()
{
    return PumpPendingDropping(nullptr);
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    return PumpUntilOrDropping(condition, nullptr, timeoutMs);
}

bool PumpUntilDropping(const std::function<bool()>& condition, const std::function<bool(const MSG&)>& fnDrop,
                       DWORD timeoutMs)
{
    return PumpUntilOrDropping(condition, &fnDrop, timeoutMs);
}

void PumpFor(DWORD ms)
{
    // The condition never holds, so messages are pumped for the whole time.
    PumpUntil([] { return false; }, ms);
}

const char* TestWindow::ClassName()
{
    return "LeilaoTestWindow";
}

static void RegisterTestClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = TestWindow::ClassName();
    ::RegisterClassA(&wc);
    registered = true;
}

TestWindow::TestWindow(int clientWidth, int clientHeight, bool visible, const char* title)
{
    RegisterTestClass();
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // The requested size is the client area; the frame and caption are added to it to get the
    // outer size.
    RECT rc = {0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&rc, style, FALSE, 0);
    m_hWnd = ::CreateWindowExA(0, ClassName(), title, style, 40, 40, rc.right - rc.left, rc.bottom - rc.top, nullptr,
                               nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (m_hWnd && visible)
        ShowAndPaint();
}

TestWindow::~TestWindow()
{
    // The test may already have destroyed the window itself.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    // Dispatches what the destruction left in the queue, so it does not reach the next test.
    PumpPending();
}

void TestWindow::ShowAndPaint()
{
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::UpdateWindow(m_hWnd);
    PumpPending();
}

// Maps both corners from the screen: a window at screen (140, 90) with hWndIn's client origin at
// (100, 50) gives left 40, top 40.
RECT WindowRectIn(HWND hWnd, HWND hWndIn)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, hWndIn, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

} // namespace test_support
