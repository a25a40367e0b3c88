// Runs a framework dialog for real (its DoModal and own loop) and gives it
// steps from a thread timer: once the dialog's window is visible, one step
// per tick runs inside the loop, so that input posted by a step arrives
// before the next one. A step that opens a nested modal window (a message
// box) keeps the ticks coming: the next step runs inside that window's loop.
// A dialog still open about two seconds after the last step is ended with -2.
// RunAround does the same for a call that makes and runs its own dialog (a
// service's): the steps go to the first framework dialog the thread runs
// modally, a common dialog the framework attached included.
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
        s = State{&dialog, &steps, 0, 0, false};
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
        s = State{nullptr, &steps, 0, 0, false};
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
        CDialog* pDialog;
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
        if (s.pDialog == nullptr)
            s.pDialog = ShownDialog();
        const HWND hWnd = s.pDialog != nullptr ? s.pDialog->GetSafeHwnd() : nullptr;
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
            s.pDialog->EndDialog(-2);
    }
    // A visible top-level framework dialog of this thread.
    static CDialog* ShownDialog()
    {
        CDialog* pFound = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindShownDialog, reinterpret_cast<LPARAM>(&pFound));
        return pFound;
    }
    static BOOL CALLBACK FindShownDialog(HWND hWnd, LPARAM lParam)
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        // Only a dialog in its modal run: a modeless one the call shows first
        // (a progress dialog) is not the one the steps are for. A common
        // dialog (print setup) runs the platform's loop, not the framework's,
        // and is always modal.
        if (pWnd == nullptr || !::IsWindowVisible(hWnd) || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog)) ||
            ((pWnd->m_nFlags & WF_CONTINUEMODAL) == 0 && !pWnd->IsKindOf(RUNTIME_CLASS(CCommonDialog))))
            return TRUE;
        *reinterpret_cast<CDialog**>(lParam) = static_cast<CDialog*>(pWnd);
        return FALSE;
    }
};

} // namespace test_support
