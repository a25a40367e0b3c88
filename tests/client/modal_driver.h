// Drives a dialog run for real (DoModal and its own modal loop): a script
// runs once the dialog's window is visible, from a thread timer that fires
// inside that loop, and ends the dialog the way a user would.
#pragma once

#include "framework/dialog.h"

#include <functional>

namespace dialog_test {

struct ModalDriver
{
    static inline CWnd* s_dialog = nullptr;
    static inline std::function<void(HWND)>* s_script = nullptr;
    static inline bool s_ran = false;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        if (s_ran || s_dialog == nullptr || s_dialog->m_hWnd == nullptr || !::IsWindowVisible(s_dialog->m_hWnd))
            return;
        s_ran = true;
        ::KillTimer(nullptr, id);
        (*s_script)(s_dialog->m_hWnd);
    }

    static INT_PTR Run(CDialog& dialog, std::function<void(HWND)> script)
    {
        s_dialog = &dialog;
        s_script = &script;
        s_ran = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, Tick);
        const INT_PTR result = dialog.DoModal();
        if (!s_ran)
            ::KillTimer(nullptr, timer);
        s_dialog = nullptr;
        s_script = nullptr;
        return result;
    }
};

} // namespace dialog_test
