// Answers the platform's own dialog boxes that a call under test shows
// (a shell confirmation, say): a watcher thread looks for a top-level
// dialog (#32770) of this process with the given title and presses the
// chosen button (IDYES, IDNO, IDOK, IDCANCEL). Stops with the object.
#pragma once

#include "framework/platform.h"

#include <string>

namespace test_support {

// A window's title read without a message: GetWindowText sends WM_GETTEXT
// to a window of this process, which blocks a watcher thread while the
// window's own thread waits for the watcher (a destructor's join).
inline std::string TitleWithoutMessages(HWND hWnd)
{
    wchar_t szWide[256] = {};
    const int nLength = ::InternalGetWindowText(hWnd, szWide, 256);
    char szTitle[512] = {};
    if (nLength > 0)
        ::WideCharToMultiByte(CP_ACP, 0, szWide, nLength, szTitle, sizeof(szTitle) - 1, nullptr, nullptr);
    return szTitle;
}

// Waits for a watcher thread to end while answering the messages other
// threads send to this one's windows.
inline void JoinAnsweringSentMessages(HANDLE hThread)
{
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1)
    {
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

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
        JoinAnsweringSentMessages(m_hThread);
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
        char szClass[16] = {};
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        // Visible or not: a dialog box shows itself only once its queue is
        // idle, which a loaded machine can put off for long; the posted
        // command reaches its modal loop either way.
        if (dwProcess == ::GetCurrentProcessId() && lstrcmpA(szClass, "#32770") == 0 &&
            pThis->m_strTitle == TitleWithoutMessages(hWnd) && hWnd != pThis->m_hWndAnswered)
        {
            pThis->m_hWndAnswered = hWnd;
            // Counted before the answer goes: the call that showed the dialog
            // may return, and its test read the count, as soon as it is
            // posted.
            ::InterlockedIncrement(&pThis->m_nAnswered);
            ::PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(pThis->m_nButtonId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, pThis->m_nButtonId)));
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
