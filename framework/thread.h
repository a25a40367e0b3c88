// CWinThread: a thread with a message pump and idle processing, and the
// functions that start threads and pump messages for the current thread.
#pragma once

#include "framework/platform.h"
#include "framework/constants.h"
#include "framework/object.h"
#include "framework/exceptions.h"
#include "framework/cmdtarget.h"
#include "framework/wnd.h"

typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    // A worker thread running pfnThreadProc(pParam) (see AfxBeginThread).
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    CWnd* m_pMainWnd;   // main window of the thread (its end ends the thread)
    CWnd* m_pActiveWnd; // active main window when it differs (in-place frames)
    BOOL m_bAutoDelete; // delete the object when the thread ends
    HANDLE m_hThread;
    DWORD m_nThreadID;
    operator HANDLE() const { return m_hThread; }

    // Starts the thread (suspended with CREATE_SUSPENDED). A thread object
    // without a thread procedure runs InitInstance, then Run (or
    // ExitInstance when InitInstance fails).
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    int GetThreadPriority();
    BOOL SetThreadPriority(int nPriority);
    DWORD SuspendThread();
    DWORD ResumeThread();
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    virtual CWnd* GetMainWnd();

    // Overridables
    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    // lCount 0: command-UI updates of the main window and the thread's
    // frames (answers TRUE); lCount >= 1: temporary objects are deleted and
    // FALSE is answered.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    // An exception a message handler let escape: reported (not for
    // CUserException, whose thrower already told the user), then the
    // message gets a safe answer (-1 for WM_CREATE; WM_PAINT validated).
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
    virtual void Delete();

    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

    // Thread messages (hwnd nullptr) go through the thread's message map
    // (ON_THREAD_MESSAGE / ON_REGISTERED_THREAD_MESSAGE).
    BOOL DispatchThreadMessageEx(MSG* pMsg);

    DECLARE_MESSAGE_MAP()
};

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the current thread started by AfxBeginThread (runs no destructors of
// the caller's frames: prefer returning from the thread function).
void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);

// The thread object of the current thread; the application object on a
// thread the framework did not start.
CWinThread* AFXAPI AfxGetThread();

// Pumps one message for the current thread (FALSE on WM_QUIT, which is
// consumed), through the thread object when there is one.
BOOL AFXAPI AfxPumpMessage();
BOOL AFXAPI AfxInternalPumpMessage();
BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
BOOL AFXAPI AfxInternalPreTranslateMessage(MSG* pMsg);
BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg);
BOOL AFXAPI AfxInternalIsIdleMessage(MSG* pMsg);

// Sends WM_IDLEUPDATECMDUI to pWnd (through its map) and its permanent
// descendants.
void AFXAPI AfxIdleUpdateWindow(CWnd* pWnd);
