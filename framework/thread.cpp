// CWinThread, thread start-up, the message pump and idle processing.
#include "framework/thread.h"

#include "framework/app.h"
#include "framework/frame.h"
#include "framework/handlemap.h"

#include <process.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE), m_hThread(nullptr), m_nThreadID(0),
      m_pfnThreadProc(nullptr), m_pThreadParams(nullptr)
{}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread()
{
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pCurrentWinThread == this)
        pState->m_pCurrentWinThread = nullptr;
}

namespace {

// Ends the framework's per-thread objects of a thread it started.
void CleanupThread(CWinThread* pThread)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pCurrentWinThread == pThread)
        pState->m_pCurrentWinThread = nullptr;
    AfxTermThreadHandleMaps();
    AfxOleTerm();
}

unsigned __stdcall ThreadEntry(void* pParam)
{
    auto* pThread = static_cast<CWinThread*>(pParam);
    AfxGetThreadState()->m_pCurrentWinThread = pThread;
    unsigned nResult = 0;
    try
    {
        if (pThread->m_pfnThreadProc != nullptr)
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        else if (!pThread->InitInstance())
            nResult = static_cast<unsigned>(pThread->ExitInstance());
        else
            nResult = static_cast<unsigned>(pThread->Run());
    }
    catch (CException* e)
    {
        e->Delete();
        nResult = static_cast<unsigned>(-1);
    }
    catch (...)
    {
        nResult = static_cast<unsigned>(-1);
    }
    CleanupThread(pThread);
    try
    {
        pThread->Delete();
    }
    catch (...)
    {}
    return nResult;
}

} // namespace

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // Always start suspended so that the handle and id are stored before
    // the thread can run (and perhaps delete this object).
    unsigned nThreadID = 0;
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, this, CREATE_SUSPENDED, &nThreadID);
    if (h == 0)
        return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_nThreadID = nThreadID;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

int CWinThread::GetThreadPriority()
{
    return ::GetThreadPriority(m_hThread);
}
BOOL CWinThread::SetThreadPriority(int nPriority)
{
    return ::SetThreadPriority(m_hThread, nPriority);
}
DWORD CWinThread::SuspendThread()
{
    return ::SuspendThread(m_hThread);
}
DWORD CWinThread::ResumeThread()
{
    return ::ResumeThread(m_hThread);
}
BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

CWnd* CWinThread::GetMainWnd()
{
    if (m_pActiveWnd != nullptr)
        return m_pActiveWnd;
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE; // a user-interface thread class overrides this
}

int CWinThread::ExitInstance()
{
    return static_cast<int>(AfxGetThreadState()->m_msgCur.wParam);
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

int CWinThread::Run()
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;)
    {
        while (bIdle && !::PeekMessage(&pState->m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do
        {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&pState->m_msgCur))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&pState->m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    return AfxInternalPumpMessage();
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    return AfxInternalIsIdleMessage(pMsg);
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
    const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageMapEntry(GetMessageMap(), pMsg->message, 0, 0);
    if (pEntry == nullptr)
        return FALSE;
    if (pEntry->nMessage != 0xC000 && pEntry->nSig != AfxSig_v_w_l)
        return FALSE;
    (this->*AfxMsgUncast<void (CWinThread::*)(WPARAM, LPARAM)>(pEntry->pfn))(pMsg->wParam, pMsg->lParam);
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // Thread messages go through the thread's map.
    if (pMsg->hwnd == nullptr && DispatchThreadMessageEx(pMsg))
        return TRUE;

    // The window's chain of permanent objects up to the main window.
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndMain = pMainWnd->GetSafeHwnd();
    if (CWnd::WalkPreTranslateTree(hWndMain, pMsg))
        return TRUE;

    // A modeless window outside the main window still gets the main
    // window's accelerators, provided the main window lives on this thread.
    if (hWndMain != nullptr && pMsg->hwnd != nullptr &&
        ::GetWindowThreadProcessId(hWndMain, nullptr) == ::GetCurrentThreadId())
    {
        HWND hTop = pMsg->hwnd;
        HWND hT;
        while ((hT = AfxGetParentOwner(hTop)) != nullptr)
            hTop = hT;
        if (hTop != hWndMain && CWnd::FromHandlePermanent(hWndMain) == pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    if (e != nullptr && !e->IsKindOf(RUNTIME_CLASS(CUserException)))
        e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    if (pMsg->message == WM_CREATE)
        return -1; // the window is not created
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr); // no endless repaint
    return 0;
}

void AFXAPI AfxIdleUpdateWindow(CWnd* pWnd)
{
    AfxCallWndProc(pWnd, pWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    pWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0)
    {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible() &&
            CWnd::FromHandlePermanent(pMainWnd->m_hWnd) == pMainWnd)
            AfxIdleUpdateWindow(pMainWnd);

        // The other frames of this thread: delayed show and hide, updates.
        CFrameWnd* frames[64];
        int nFrames = AfxGetFrameWnds(frames, 64);
        if (nFrames > 64)
            nFrames = 64;
        for (int i = 0; i < nFrames; ++i)
        {
            CFrameWnd* pFrame = frames[i];
            // A frame may have gone away while an earlier one was updated.
            CFrameWnd* current[64];
            int nNow = AfxGetFrameWnds(current, 64);
            bool bAlive = false;
            for (int j = 0; j < nNow && j < 64; ++j)
                bAlive = bAlive || current[j] == pFrame;
            if (!bAlive || pFrame->m_hWnd == nullptr || pFrame == static_cast<CWnd*>(pMainWnd))
                continue;
            if (pFrame->m_nShowDelay == SW_HIDE)
                pFrame->ShowWindow(pFrame->m_nShowDelay);
            if (pFrame->IsWindowVisible() || pFrame->m_nShowDelay >= 0)
                AfxIdleUpdateWindow(pFrame);
            if (pFrame->m_nShowDelay > SW_HIDE)
                pFrame->ShowWindow(pFrame->m_nShowDelay);
            pFrame->m_nShowDelay = -1;
        }
        return TRUE;
    }
    AfxDeleteTempMaps();
    return FALSE;
}

// ---------------------------------------------------------------------------
// Pump

BOOL AFXAPI AfxInternalPreTranslateMessage(MSG* pMsg)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    return CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg);
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg)
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr)
        return pThread->PreTranslateMessage(pMsg);
    return AfxInternalPreTranslateMessage(pMsg);
}

BOOL AFXAPI AfxInternalPumpMessage()
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (!::GetMessage(&pState->m_msgCur, nullptr, 0, 0))
        return FALSE; // WM_QUIT
    if (pState->m_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&pState->m_msgCur))
    {
        ::TranslateMessage(&pState->m_msgCur);
        ::DispatchMessage(&pState->m_msgCur);
    }
    return TRUE;
}

BOOL AFXAPI AfxPumpMessage()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr)
        return pThread->PumpMessage();
    return AfxInternalPumpMessage();
}

BOOL AFXAPI AfxInternalIsIdleMessage(MSG* pMsg)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        // Only a real move re-arms idle processing.
        if (pState->m_ptCursorLast == pMsg->pt && pMsg->message == pState->m_nMsgLast)
            return FALSE;
        pState->m_ptCursorLast = pMsg->pt;
        pState->m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118; // 0x118: the caret-blink timer
}

BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg)
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr)
        return pThread->IsIdleMessage(pMsg);
    return AfxInternalIsIdleMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Threads

CWinThread* AFXAPI AfxGetThread()
{
    CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread;
    if (pThread == nullptr)
        pThread = AfxGetApp();
    return pThread;
}

namespace {

// Creates the thread suspended, gives it its priority and lets it run unless
// the caller asked for it suspended. On failure the object is deleted and the
// result is null.
CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
    {
        pThread->Delete();
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

} // namespace

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    auto* pThread = new CWinThread(pfnThreadProc, pParam);
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    auto* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (pThread == nullptr)
        return nullptr;
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread;
    if (pThread != nullptr)
    {
        CleanupThread(pThread);
        if (bDelete)
            pThread->Delete();
    }
    else
    {
        AfxTermThreadHandleMaps();
    }
    _endthreadex(nExitCode);
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread;
    if (pThread != nullptr && pThread->GetMainWnd() != nullptr)
        return pThread->GetMainWnd();
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetMainWnd() : nullptr;
}
