// Answers the platform's own dialog boxes that a call under test shows
// (a shell confirmation, say): a watcher thread looks for a top-level
// dialog (#32770) of this process with the given title and presses the
// chosen button (IDYES, IDNO, IDOK, IDCANCEL). Stops with the object.
#pragma once

#include "framework/platform.h"

#include <string>

namespace test_support {

class DialogResponder
{
public:
    DialogResponder(const std::string& strTitle, int nButtonId) : m_strTitle(strTitle), m_nButtonId(nButtonId)
    {
        m_hStop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hThread = ::CreateThread(nullptr, 0, &DialogResponder::ThreadProc, this, 0, nullptr);
    }
    ~DialogResponder()
    {
        ::SetEvent(m_hStop);
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        ::CloseHandle(m_hStop);
    }
    DialogResponder(const DialogResponder&) = delete;
    DialogResponder& operator=(const DialogResponder&) = delete;

    // How many dialogs were answered.
    LONG Answered() const { return ::InterlockedCompareExchange(const_cast<LONG*>(&m_nAnswered), 0, 0); }

private:
    static DWORD WINAPI ThreadProc(void* pParam)
    {
        auto* pThis = static_cast<DialogResponder*>(pParam);
        while (::WaitForSingleObject(pThis->m_hStop, 20) == WAIT_TIMEOUT)
            ::EnumWindows(&DialogResponder::EnumProc, reinterpret_cast<LPARAM>(pThis));
        return 0;
    }
    static BOOL CALLBACK EnumProc(HWND hWnd, LPARAM lParam)
    {
        auto* pThis = reinterpret_cast<DialogResponder*>(lParam);
        DWORD dwProcess = 0;
        ::GetWindowThreadProcessId(hWnd, &dwProcess);
        char szClass[16] = {}, szTitle[256] = {};
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        ::GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
        // Visible or not: a dialog box shows itself only once its queue is
        // idle, which a loaded machine can put off for long; the posted
        // command reaches its modal loop either way.
        if (dwProcess == ::GetCurrentProcessId() && lstrcmpA(szClass, "#32770") == 0 && pThis->m_strTitle == szTitle &&
            hWnd != pThis->m_hWndAnswered)
        {
            pThis->m_hWndAnswered = hWnd;
            ::PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(pThis->m_nButtonId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, pThis->m_nButtonId)));
            ::InterlockedIncrement(&pThis->m_nAnswered);
        }
        return TRUE;
    }

    std::string m_strTitle;
    int m_nButtonId;
    HANDLE m_hStop = nullptr;
    HANDLE m_hThread = nullptr;
    HWND m_hWndAnswered = nullptr;
    LONG m_nAnswered = 0;
};

} // namespace test_support
