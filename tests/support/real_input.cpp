#include "tests/support/real_input.h"

#include <gtest/gtest.h>

namespace test_support {

namespace {

// The kinds of queued work whose handling is the effect of input: the input
// itself, and what its handling posts or sends. Timers and paints are not
// among them: what a timer brings is waited for by its effect.
constexpr UINT kInputWork = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE;

bool QueueHoldsInputWork()
{
    return HIWORD(::GetQueueStatus(kInputWork)) != 0;
}

// Dispatches what is queued, each message offered to fnPreTranslate first;
// a quit request is left queued (as PumpPending does).
void PumpPendingPreTranslated(const std::function<bool(MSG&)>& fnPreTranslate)
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (fnPreTranslate(msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

bool WaitForHandledInput(DWORD dwTimeoutMs, const std::function<bool(MSG&)>* pfnPreTranslate)
{
    const DWORD dwStart = ::GetTickCount();
    for (;;)
    {
        // PeekMessage scans the whole queue before it answers none; the
        // queue's bits then tell whether anything came meanwhile.
        if (pfnPreTranslate != nullptr)
            PumpPendingPreTranslated(*pfnPreTranslate);
        else
            PumpPending();
        if (!QueueHoldsInputWork())
            return true;
        // A quit request is left for the loop that runs outside (PumpPending
        // stops at it), and so is what is queued behind it.
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
            return true;
        if (::GetTickCount() - dwStart >= dwTimeoutMs)
        {
            ADD_FAILURE() << "Settle: the thread's queue still held input, posted or sent messages after "
                          << dwTimeoutMs << " ms (queue status 0x" << std::hex << ::GetQueueStatus(kInputWork) << ")";
            return false;
        }
    }
}

} // namespace

bool WaitForDeliveredInput(DWORD dwTimeoutMs)
{
    return WaitForHandledInput(dwTimeoutMs, nullptr);
}

void Settle()
{
    WaitForDeliveredInput();
}

void SettlePreTranslated(const std::function<bool(MSG&)>& fnPreTranslate)
{
    WaitForHandledInput(kConditionBoundMs, &fnPreTranslate);
}

void Settle(DWORD ms)
{
    WaitForDeliveredInput();
    PumpFor(ms);
}

bool PointerOver(HWND hWnd, POINT ptScreen)
{
    POINT ptCursor = {};
    if (!::GetCursorPos(&ptCursor) || ptCursor.x != ptScreen.x || ptCursor.y != ptScreen.y)
        return false;
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    if (hWndUnder == nullptr)
        return false;
    // The window's own popups (a tip or an expanded cell over it, a
    // floating bar) stand over it on purpose: a press there is theirs.
    const HWND hRoot = ::GetAncestor(hWnd, GA_ROOT);
    for (HWND h = ::GetAncestor(hWndUnder, GA_ROOT); h != nullptr; h = ::GetWindow(h, GW_OWNER))
        if (h == hRoot)
            return true;
    return false;
}

bool WaitForPointerOver(HWND hWnd, POINT ptScreen, DWORD dwTimeoutMs)
{
    if (PumpUntil([&] { return PointerOver(hWnd, ptScreen); }, dwTimeoutMs))
        return true;
    POINT ptCursor = {};
    ::GetCursorPos(&ptCursor);
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    char szClass[64] = "";
    if (hWndUnder != nullptr)
        ::GetClassNameA(hWndUnder, szClass, sizeof szClass);
    ADD_FAILURE() << "the pointer did not come to stand over window " << hWnd << " at " << ptScreen.x << ","
                  << ptScreen.y << " within " << dwTimeoutMs << " ms: the pointer is at " << ptCursor.x << ","
                  << ptCursor.y << ", the window there is " << hWndUnder << " (class \"" << szClass << "\")";
    return false;
}

namespace {

StepScript* g_pRunningStepScript = nullptr;

// How long a loop may run on after the script's last step before it is
// ended, and between two tries to end it.
constexpr DWORD kStepScriptLoopGraceMs = 1000;

} // namespace

void StepScript::Run(std::function<void()> fnRescue, DWORD nPeriod)
{
    StepScript* const pOuterScript = g_pRunningStepScript;
    g_pRunningStepScript = this;
    m_fnRescue = std::move(fnRescue);
    m_dwStepSince = ::GetTickCount();
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, nPeriod, &TimerProc);
    // Each step is bounded by the ticks, and so is a loop still running after
    // the end: the wait is for the end. It stops after each message, so that
    // a tick that comes after the end comes from a loop inside a step.
    while (!Ended())
    {
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            // Left for the loop that runs outside; the ticks would not come
            // before it.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            ADD_FAILURE() << "StepScript: a quit request came at step " << m_nNext << " of " << m_steps.size();
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::KillTimer(nullptr, nTimer);
    g_pRunningStepScript = pOuterScript;
    Settle();
}

void CALLBACK StepScript::TimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_pRunningStepScript != nullptr)
        g_pRunningStepScript->Tick();
}

void StepScript::Tick()
{
    const DWORD dwNow = ::GetTickCount();
    if (!Ended())
    {
        const Step step = m_steps[m_nNext];
        if (step.fnReady && !step.fnReady())
        {
            if (dwNow - m_dwStepSince < m_dwReadyBoundMs)
                return;
            m_bTimedOut = true;
            m_dwEndedAt = dwNow;
            ADD_FAILURE() << "StepScript: step " << m_nNext << " (counted from 0, of " << m_steps.size()
                          << ") was not ready within " << m_dwReadyBoundMs << " ms; the script ends there";
            return;
        }
        ++m_nNext;
        m_dwStepSince = dwNow;
        if (Ended())
            m_dwEndedAt = dwNow;
        if (step.fn)
            step.fn();
        return;
    }
    // The script has ended, so this tick comes from a loop a step started
    // (Run's own wait stops at the end). After a step that was never ready
    // the loop is ended at once; after the last step it has a second to end
    // by itself (its last input may still be on its way).
    if (m_nEndsTried == 0)
    {
        if (!m_bTimedOut && dwNow - m_dwEndedAt < kStepScriptLoopGraceMs)
            return;
        ++m_nEndsTried;
        m_dwLastEndTry = dwNow;
        if (m_fnRescue)
            m_fnRescue();
        else
            EndRunningLoop(false);
        return;
    }
    if (dwNow - m_dwLastEndTry < kStepScriptLoopGraceMs)
        return;
    if (m_nEndsTried == 1)
        ADD_FAILURE() << "StepScript: a loop still ran a second after "
                      << (m_fnRescue ? "the script's rescue" : "a cancel") << "; it is cancelled again";
    ++m_nEndsTried;
    m_dwLastEndTry = dwNow;
    EndRunningLoop(m_nEndsTried > 2);
}

// A loop that holds the capture (a drag) ends with it: cancelled, or else
// taken away. A loop without one (a menu, a dialog) ends at an Escape, and
// so, at the later tries, does one that kept running without its capture.
void StepScript::EndRunningLoop(bool bEscapeToo)
{
    const HWND hCapture = ::GetCapture();
    if (hCapture != nullptr)
    {
        ::SendMessageA(hCapture, WM_CANCELMODE, 0, 0);
        if (::GetCapture() == hCapture)
            ::ReleaseCapture();
    }
    if (hCapture == nullptr || bEscapeToo)
        KeyPress(VK_ESCAPE);
}

} // namespace test_support
