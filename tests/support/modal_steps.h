// Runs a framework dialog for real (its DoModal and own loop) and gives it
// steps from a thread timer: once the dialog's window is visible, one step
// per tick runs inside the loop, so that input posted by a step arrives
// before the next one. A step that opens a nested modal window (a message
// box) keeps the ticks coming: the next step runs inside that window's loop.
// A dialog still open about two seconds after the last step is ended with -2.
// RunAround does the same for a call that makes and runs its own dialog (a
// service's): the steps go to the first framework dialog whose modal loop
// runs (WF_MODALLOOP, set by CWnd::RunModalLoop), or to a common dialog the
// framework attached (the platform runs its loop, which is always modal). A
// modeless dialog the call shows (a progress dialog) carries
// WF_CONTINUEMODAL from its creation too, but no loop of its own, and gets no
// step.
#pragma once

#include "framework/framework.h"

#include <functional>
#include <vector>

namespace test_support {

class ModalSteps
{
public:
    using Step = std::function<void(HWND hWndDialog)>;

    // The dialog's result; pbShown tells whether its window was ever visible.
    static int Run(CDialog& dialog, std::vector<Step> steps, bool* pbShown = nullptr, UINT nPeriod = 40)
    {
        State& s = Current();
        const State saved = s;
        s = State{&dialog, nullptr, &steps, 0, 0, false};
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, nPeriod, &Tick);
        const int nResult = static_cast<int>(dialog.DoModal());
        ::KillTimer(nullptr, nTimer);
        if (pbShown != nullptr)
            *pbShown = s.bShown;
        s = saved;
        return nResult;
    }

    // The call's answer; the steps go to the dialog the call shows.
    template <class Call>
    static auto RunAround(Call call, std::vector<Step> steps, bool* pbShown = nullptr, UINT nPeriod = 40)
        -> decltype(call())
    {
        State& s = Current();
        const State saved = s;
        s = State{nullptr, nullptr, &steps, 0, 0, false};
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, nPeriod, &Tick);
        auto result = call();
        ::KillTimer(nullptr, nTimer);
        if (pbShown != nullptr)
            *pbShown = s.bShown;
        s = saved;
        return result;
    }

private:
    struct State
    {
        CDialog* pDialog; // the dialog Run was given
        HWND hWndFound;   // RunAround's: the window, as the call may delete its object
        std::vector<Step>* pSteps;
        size_t nNext;
        int nIdleTicks;
        bool bShown;
    };
    static State& Current()
    {
        static State s{};
        return s;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        State& s = Current();
        HWND hWnd = nullptr;
        if (s.pDialog != nullptr)
        {
            // The dialog whose DoModal Run called (a common dialog runs the
            // platform's loop, not the framework's).
            hWnd = s.pDialog->GetSafeHwnd();
        }
        else
        {
            // The dialog found first, until its window is gone.
            if (s.hWndFound == nullptr || !::IsWindow(s.hWndFound))
                s.hWndFound = ShownDialog();
            hWnd = s.hWndFound;
        }
        if (hWnd == nullptr || !::IsWindowVisible(hWnd))
            return;
        s.bShown = true;
        if (s.nNext < s.pSteps->size())
        {
            const size_t n = s.nNext++;
            (*s.pSteps)[n](hWnd);
            return;
        }
        if (++s.nIdleTicks > 50)
        {
            if (CDialog* pDialog = DialogOf(hWnd))
                pDialog->EndDialog(-2);
        }
    }
    static CDialog* DialogOf(HWND hWnd)
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDialog)) ? static_cast<CDialog*>(pWnd) : nullptr;
    }
    static bool InModalLoop(HWND hWnd)
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        return pWnd != nullptr &&
               ((pWnd->m_nFlags & WF_MODALLOOP) != 0 || pWnd->IsKindOf(RUNTIME_CLASS(CCommonDialog)));
    }
    // A visible top-level framework dialog of this thread in its modal loop.
    static HWND ShownDialog()
    {
        HWND hFound = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindShownDialog, reinterpret_cast<LPARAM>(&hFound));
        return hFound;
    }
    static BOOL CALLBACK FindShownDialog(HWND hWnd, LPARAM lParam)
    {
        if (!::IsWindowVisible(hWnd) || DialogOf(hWnd) == nullptr || !InModalLoop(hWnd))
            return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
};

} // namespace test_support
