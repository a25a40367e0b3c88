// CWnd: handle maps, creation hook, window procedure, message dispatch,
// reflection and the window wrappers (see wnd.h).
#include "framework/wnd.h"

#include "framework/controls.h"
#include "framework/exceptions.h"
#include "framework/menu.h"
#include "framework/module.h"
#include "framework/thread.h"
#include "framework/app.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------
// Per-thread window state

namespace {

struct ThreadStateHolder
{
    AFX_THREAD_STATE state;
    std::vector<CFrameWnd*> frames;
};

// Starts at the value that means no slot, which StateSlot reads as not yet allocated.
// AllocStateSlot is the one place that writes it.
DWORD g_stateSlot = TLS_OUT_OF_INDEXES;

// Callback for InitOnceExecuteOnce. Returning TRUE marks the initialisation as complete, so the
// slot is allocated once for the process however many threads ask for it together.
BOOL CALLBACK AllocStateSlot(PINIT_ONCE, PVOID, PVOID*)
{
    g_stateSlot = ::TlsAlloc();
    return TRUE;
}

DWORD StateSlot()
{
    // Fast path once allocated (an aligned DWORD is read whole).
    DWORD slot = *static_cast<volatile DWORD*>(&g_stateSlot);
    if (slot != TLS_OUT_OF_INDEXES)
        return slot;
    // Threads that race here wait in InitOnceExecuteOnce until the winner's callback has returned,
    // so the read after it sees the stored slot.
    static INIT_ONCE once = INIT_ONCE_STATIC_INIT;
    ::InitOnceExecuteOnce(&once, AllocStateSlot, nullptr, nullptr);
    return g_stateSlot;
}

// Finds the calling thread's holder. With bCreate false a thread that has none gets null, which
// lets queries and the thread's end run without allocating anything; with true the holder is built
// on first use.
ThreadStateHolder* GetHolder(bool bCreate)
{
    auto* p = static_cast<ThreadStateHolder*>(::TlsGetValue(StateSlot()));
    if (p == nullptr && bCreate)
    {
        // The parentheses value-initialise the holder, so plain pointers in it without an
        // initialiser of their own start as null. The lines below set the fields whose idle value
        // is not zero.
        p = new ThreadStateHolder();
        p->state.m_ptCursorLast = CPoint(-1, -1);
        // -1 is also what OnToolHitTest returns for no tool, so a first mouse move over empty
        // space compares as unchanged in FilterToolTipMessage.
        p->state.m_nLastHit = -1;
        p->state.m_nLastStatus = -1;
        p->state.m_pFrameList = &p->frames;
        ::TlsSetValue(StateSlot(), p);
    }
    return p;
}

// The loader calls this for process and thread events; the work is done on thread detach, on the
// thread that is ending. A thread that never asked for its state has no holder and leaves at once.
void NTAPI ThreadStateTlsCallback(PVOID, DWORD dwReason, PVOID)
{
    if (dwReason != DLL_THREAD_DETACH)
        return;
    ThreadStateHolder* p = GetHolder(false);
    if (p == nullptr)
        return;
    // The creation hook is installed once per thread by AfxHookWindowCreate and kept between
    // window creations, so this is where it is finally removed.
    if (p->state.m_hHookOldCbtFilter != nullptr)
        ::UnhookWindowsHookEx(p->state.m_hHookOldCbtFilter);
    // The thread's windows are gone with it; only the objects remain.
    if (p->state.m_pToolTip != nullptr)
    {
        // Cleared before the delete because the CWnd destructor skips its map lookup and window
        // destruction when the handle is null.
        p->state.m_pToolTip->m_hWnd = nullptr;
        delete p->state.m_pToolTip;
    }
    delete p->state.m_pLastInfo;
    ::TlsSetValue(StateSlot(), nullptr);
    // The slot is emptied first, so a lookup made while the holder is being deleted finds no
    // holder instead of a dying one.
    delete p;
}

} // namespace

extern "C" {
// The linker gathers pointers in sections named .CRT$XL plus a letter into the image's TLS
// callback table, which the loader walks. The used attribute keeps the otherwise unreferenced
// variable from being dropped.
__attribute__((section(".CRT$XLF"), used)) PIMAGE_TLS_CALLBACK afxThreadStateTlsCallback = ThreadStateTlsCallback;
}

// Builds the state on a thread's first call, so the result is not null; a failed allocation throws
// instead, which AfxWndProc catches. The pointer belongs to the calling thread and is good until
// that thread ends.
AFX_THREAD_STATE* AFXAPI AfxGetThreadState()
{
    return &GetHolder(true)->state;
}

// Appends to the calling thread's list without looking for duplicates. AfxRemoveFrameWnd takes out
// one entry per call, so additions and removals have to be paired, on the same thread.
void AFXAPI AfxAddFrameWnd(CFrameWnd* pFrame)
{
    GetHolder(true)->frames.push_back(pFrame);
}

void AFXAPI AfxRemoveFrameWnd(CFrameWnd* pFrame)
{
    ThreadStateHolder* p = GetHolder(false);
    if (p == nullptr)
        return;
    for (auto it = p->frames.begin(); it != p->frames.end(); ++it)
    {
        if (*it == pFrame)
        {
            // erase invalidates the iterator, hence the return straight after it. A frame that is
            // not in the list leaves it unchanged.
            p->frames.erase(it);
            return;
        }
    }
}

// Copies up to nMax frames in the order they were added, but returns the full count. With 3 frames
// and nMax 2, two pointers are written and 3 comes back, which tells the caller to retry with a
// larger array; a null array just counts.
int AFXAPI AfxGetFrameWnds(CFrameWnd** ppFrames, int nMax)
{
    ThreadStateHolder* p = GetHolder(false);
    if (p == nullptr)
        return 0;
    int n = 0;
    for (CFrameWnd* pFrame : p->frames)
    {
        if (n < nMax && ppFrames != nullptr)
            ppFrames[n] = pFrame;
        ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------
// Handle map of windows

namespace {

// Factory the handle map uses for a window that has no object of its own. It sets the handle
// directly instead of calling Attach, so the wrapper is not entered as permanent and the window's
// procedure stays as it was.
CObject* NewTempWnd(HANDLE h)
{
    CWnd* p = new CWnd;
    p->m_hWnd = static_cast<HWND>(h);
    return p;
}

// A temporary wrapper does not own its window. Clearing the handle first keeps the destructor away
// from the window and the map.
void DeleteTempWnd(CObject* pObject)
{
    CWnd* p = static_cast<CWnd*>(pObject);
    p->m_hWnd = nullptr;
    delete p;
}

const AFX_HANDLEMAP_CLASS g_wndMapClass = {NewTempWnd, DeleteTempWnd};

// Passing FALSE asks for the map without creating it. The callers that do so test for null, since
// a thread without a map has no windows to find or remove.
CHandleMap* WndMap(BOOL bCreate = TRUE)
{
    return AfxGetHandleMap(&g_wndMapClass, bCreate);
}

// Used to compare the this pointer against nullptr without the compiler
// assuming it cannot be.
template <typename T>
inline const T* Opaque(const T* p)
{
    // The empty instruction declares p as both read and written, so the optimiser has to drop what
    // it assumed about the value and the null test that follows stays in the code.
    __asm__("" : "+r"(p));
    return p;
}

inline HWND ScrollBarHwnd(CScrollBar* pBar)
{
    // The cast makes no pointer adjustment, so it relies on the CWnd part lying at the start of
    // CScrollBar.
    return reinterpret_cast<CWnd*>(pBar)->m_hWnd;
}

// Reports an exception that escaped a handler on a thread without a thread
// object: the message gets its safe default answer, nothing is shown.
LRESULT DefaultWndProcException(CException* e, const MSG* pMsg)
{
    (void)e;
    ::OutputDebugStringA("Exception contained in the window procedure\n");
    // -1 in answer to WM_CREATE makes the window creation fail, so a half-built window does not
    // stay around.
    if (pMsg->message == WM_CREATE)
        return -1;
    // The system keeps generating WM_PAINT while an update region remains. Validating the window
    // stops the same failing paint from being repeated without end.
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr);
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Window procedure

WNDPROC AFXAPI AfxGetAfxWndProc()
{
    return &AfxWndProc;
}

// Entry point for messages of hooked and subclassed windows. It turns the handle into the thread's
// permanent object and passes the message to AfxCallWndProc; a window without such an object, or
// one whose object now holds another handle, gets the platform's default processing.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Answered before the object lookup, so the reply identifies the procedure itself and does not
    // depend on an object being attached.
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;
    try
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd == nullptr || pWnd->m_hWnd != hWnd)
            return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
        return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
    }
    catch (...)
    {
        // Only the per-thread state itself failing to be allocated gets here.
        return nMsg == WM_CREATE ? -1 : 0;
    }
}

// Runs one message through the object's WindowProc, keeps exceptions from unwinding into the
// system's code, and does the final cleanup on WM_NCDESTROY. SendToDescendants also calls it
// directly, without going through the system.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Handlers often send further messages, which come back through here. Saving the record now
    // and restoring it at the end means Default and the reflection functions still see the outer
    // message after a nested one has returned.
    MSG oldState = pState->m_lastSentMsg;
    pState->m_lastSentMsg.hwnd = hWnd;
    pState->m_lastSentMsg.message = nMsg;
    pState->m_lastSentMsg.wParam = wParam;
    pState->m_lastSentMsg.lParam = lParam;

    LRESULT lResult = 0;
    try
    {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    }
    catch (CException* e)
    {
        MSG msg = pState->m_lastSentMsg;
        // The reporting code can itself throw. The inner handler then falls back to the plain
        // default answer, so that nothing leaves this function.
        try
        {
            CWinThread* pThread = AfxGetThread();
            lResult = pThread != nullptr ? pThread->ProcessWndProcException(e, &msg) : DefaultWndProcException(e, &msg);
        }
        catch (...)
        {
            lResult = DefaultWndProcException(e, &msg);
        }
        // The exception is released here, after whichever reporter ran, because both receive it by
        // pointer and may still read it.
        e->Delete();
    }
    catch (...)
    {
        MSG msg = pState->m_lastSentMsg;
        lResult = DefaultWndProcException(nullptr, &msg);
    }

    if (nMsg == WM_NCDESTROY)
    {
        // The window is gone: forget the main-window pointer, restore the
        // original procedure, detach and let the object clean up.
        CWinThread* pThread = AfxGetThread();
        // The end of the thread's main window also ends its message loop, through the quit
        // message. The window pointers are merely compared here; pWnd is not dereferenced.
        if (pThread != nullptr && pThread->m_pMainWnd == pWnd)
        {
            pThread->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        if (pThread != nullptr && pThread->m_pActiveWnd == pWnd)
            pThread->m_pActiveWnd = nullptr;
        // The map is asked first. An object deleted by its own handler has already removed its
        // entry, so the comparison fails and the dead pointer is not read.
        if (CWnd::FromHandlePermanent(hWnd) == pWnd && pWnd->m_hWnd == hWnd)
        {
            // The old procedure is put back just when ours is still the current one. If something
            // else subclassed the window later, replacing the procedure would cut that code out of
            // the chain.
            WNDPROC pfnSuper = *pWnd->GetSuperWndProcAddr();
            if (pfnSuper != nullptr &&
                reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC)) == AfxGetAfxWndProc())
                ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
            // Detaching comes before PostNcDestroy because an override of that may delete the
            // object. Nothing after the call touches pWnd.
            pWnd->Detach();
            try
            {
                pWnd->PostNcDestroy();
            }
            catch (CException* e)
            {
                e->Delete();
            }
            catch (...)
            {}
        }
    }

    pState->m_lastSentMsg = oldState;
    return lResult;
}

// ---------------------------------------------------------------------------
// Creation hook

static LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // HCBT_CREATEWND arrives before the window gets its first message. Binding the object at this
    // point is what lets it receive WM_NCCREATE and WM_CREATE.
    if (code == HCBT_CREATEWND && pState->m_pWndInit != nullptr)
    {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        CWnd* pWndInit = pState->m_pWndInit;
        // Cleared before anything else runs, so a window created from within PreSubclassWindow, or
        // a child made during creation, is not attached to the same object. The null also tells
        // AfxUnhookWindowCreate that the hook did its part.
        pState->m_pWndInit = nullptr;
        try
        {
            // Attach has to come before the procedure is replaced: AfxWndProc looks the object up
            // by handle and would otherwise send the message to default processing.
            pWndInit->Attach(hWnd);
            pWndInit->PreSubclassWindow();
            WNDPROC* ppfnOld = pWndInit->GetSuperWndProcAddr();
            WNDPROC pfnAfx = AfxGetAfxWndProc();
            auto pfnOld =
                reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnAfx)));
            // If the class already uses our procedure, it is not stored as the one underneath,
            // since DefWindowProc would then call back into AfxWndProc for the same message
            // without end.
            if (pfnOld != pfnAfx)
                *ppfnOld = pfnOld;
        }
        catch (CException* e)
        {
            e->Delete();
        }
        catch (...)
        {}
    }
    // The hook sees other window events of the thread as well, so it passes the call on whether or
    // not it attached an object.
    return ::CallNextHookEx(pState->m_hHookOldCbtFilter, code, wParam, lParam);
}

// Names the object that the thread's next created window will belong to. The hook itself is
// installed on first use and stays, so later calls set just the pointer. Call this immediately
// before CreateWindowEx and AfxUnhookWindowCreate immediately after.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pWndInit == pWnd)
        return;
    if (pState->m_hHookOldCbtFilter == nullptr)
    {
        pState->m_hHookOldCbtFilter = ::SetWindowsHookEx(WH_CBT, AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
        if (pState->m_hHookOldCbtFilter == nullptr)
            AfxThrowMemoryException();
    }
    pState->m_pWndInit = pWnd;
}

// Returns TRUE when the hook consumed the pending object. FALSE means creation failed before the
// hook ran; clearing the pointer then stops the next, unrelated window from being attached to the
// failed object.
BOOL AFXAPI AfxUnhookWindowCreate()
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pWndInit != nullptr)
    {
        pState->m_pWndInit = nullptr;
        return FALSE; // the hook never saw the window
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Window classes

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass)
{
    WNDCLASS wndcls;
    // The lookup goes by instance and name. A class already registered under that name keeps its
    // own style, cursor and brush, even when lpWndClass asks for others.
    if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &wndcls))
        return TRUE; // already registered
    return ::RegisterClass(lpWndClass) != 0;
}

// Returns a class name built from the attributes, registering the class on first use. The same
// four attributes give the same pointer again, and callers must not free it.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One buffer per attribute set, kept for the life of the process.
    struct Entry
    {
        UINT style;
        HCURSOR hCursor;
        HBRUSH hbr;
        HICON hIcon;
        char name[96];
    };
    static SRWLOCK lock = SRWLOCK_INIT;
    // Entries are stored by pointer, so growth of the vector does not move the name buffers
    // already handed out. The vector is itself allocated and kept, so static destruction at exit
    // does not take the names away.
    static std::vector<Entry*>* pEntries = new std::vector<Entry*>;

    ::AcquireSRWLockExclusive(&lock);
    for (Entry* e : *pEntries)
    {
        if (e->style == nClassStyle && e->hCursor == hCursor && e->hbr == hbrBackground && e->hIcon == hIcon)
        {
            ::ReleaseSRWLockExclusive(&lock);
            return e->name;
        }
    }
    Entry* e = new Entry{nClassStyle, hCursor, hbrBackground, hIcon, {}};
    HINSTANCE hInst = AfxGetInstanceHandle();
    // The name encodes the attributes, so different sets get different names. Redraw style 3 with
    // no cursor, brush or icon gives Afx, the instance and 3, parted by colons; otherwise three
    // more handle fields follow.
    if (hCursor == nullptr && hbrBackground == nullptr && hIcon == nullptr)
        wsprintfA(e->name, "Afx:%p:%x", static_cast<void*>(hInst), nClassStyle);
    else
        wsprintfA(e->name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(hInst), nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    WNDCLASS wc = {};
    wc.style = nClassStyle;
    // The class starts with the platform's default procedure. The creation hook swaps in
    // AfxWndProc and stores this one as the procedure underneath, which suits the direct call in
    // CWnd::DefWindowProc.
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = e->name;
    if (!AfxRegisterClass(&wc))
    {
        // The entry is not in the vector yet, so it is deleted here. The lock is released before
        // the throw, which would otherwise leave it held and block the next caller.
        delete e;
        ::ReleaseSRWLockExclusive(&lock);
        AfxThrowResourceException();
    }
    pEntries->push_back(e);
    ::ReleaseSRWLockExclusive(&lock);
    return e->name;
}

// Registers the framework classes whose bits are set in fToRegister and remembers which succeeded.
// Returns TRUE when the whole request is met; after a partial failure the successful bits are
// still recorded and the call answers FALSE.
BOOL AFXAPI AfxDeferRegisterClass(LONG fToRegister)
{
    static LONG s_registered = 0;
    if ((s_registered & fToRegister) == fToRegister)
        return TRUE;

    WNDCLASS wc = {};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    BOOL bResult = TRUE;
    // Successes are collected locally and merged into the shared mask with one interlocked OR at
    // the end, so two threads registering different classes do not lose each other's bits.
    LONG fDone = 0;

    if (fToRegister & AFX_WND_REG)
    {
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpszClassName = AFX_WND;
        if (AfxRegisterClass(&wc))
            fDone |= AFX_WND_REG;
        else
            bResult = FALSE;
    }
    if (fToRegister & AFX_WNDCONTROLBAR_REG)
    {
        wc.style = 0;
        // A system colour index plus one is the form WNDCLASS accepts in place of a brush; the
        // added one keeps colour index 0 distinct from no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = AFX_WNDCONTROLBAR;
        if (AfxRegisterClass(&wc))
            fDone |= AFX_WNDCONTROLBAR_REG;
        else
            bResult = FALSE;
        // wc is shared by the blocks of this function, so what one class sets has to be reset
        // before the next. Without this the frame class below would inherit the button-face
        // background.
        wc.hbrBackground = nullptr;
    }
    if (fToRegister & AFX_WNDMDIFRAME_REG)
    {
        wc.style = CS_DBLCLKS;
        wc.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
        wc.lpszClassName = AFX_WNDMDIFRAME;
        if (AfxRegisterClass(&wc))
            fDone |= AFX_WNDMDIFRAME_REG;
        else
            bResult = FALSE;
        wc.hIcon = nullptr;
    }
    if (fToRegister & AFX_WNDFRAMEORVIEW_REG)
    {
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
        wc.lpszClassName = AFX_WNDFRAMEORVIEW;
        if (AfxRegisterClass(&wc))
            fDone |= AFX_WNDFRAMEORVIEW_REG;
        else
            bResult = FALSE;
    }
    if (fToRegister & (AFX_WNDCOMMCTLS_REG | AFX_WNDCOMMCTL_UPDOWN_REG))
    {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                                                    ICC_COOL_CLASSES | ICC_INTERNET_CLASSES | ICC_BAR_CLASSES |
                                                    ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES |
                                                    ICC_UPDOWN_CLASS};
        // One call initialises the control classes for both bits. The mask with fToRegister
        // records just the bits that were asked for.
        if (::InitCommonControlsEx(&icc))
            fDone |= fToRegister & (AFX_WNDCOMMCTLS_REG | AFX_WNDCOMMCTL_UPDOWN_REG);
        else
            bResult = FALSE;
    }
    ::InterlockedOr(&s_registered, fDone);
    return bResult;
}

// ---------------------------------------------------------------------------
// CWnd: construction, maps

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// This object, wndTop above and the two below wrap the special handles that SetWindowPos takes as
// its insert-after argument. They are not real windows, and the destructor tests for these values
// so that it does not treat them as such.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(nullptr), m_hWndOwner(nullptr), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(0) {}

// Stores the handle and nothing more: there is no map entry and no subclassing. The destructor
// therefore finds another object, or none, under the handle and leaves the window alone.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_hWndOwner(nullptr), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(0) {}

// Destroys the window only if the handle map names this object as its permanent owner. By this
// time the derived part is gone, so virtual calls made during the destruction resolve to CWnd; a
// class that needs its own handlers must destroy the window earlier.
CWnd::~CWnd()
{
    if (m_hWnd != nullptr && m_hWnd != HWND_TOP && m_hWnd != HWND_BOTTOM && m_hWnd != HWND_TOPMOST &&
        m_hWnd != HWND_NOTOPMOST)
    {
        HWND hWnd = m_hWnd;
        CHandleMap* pMap = WndMap(FALSE);
        if (pMap != nullptr && pMap->LookupPermanent(hWnd) == this)
        {
            // A window still attached to a dying object goes with it.
            if (::IsWindow(hWnd))
                DestroyWindow();
            // Whatever happened to the window, the map must not keep this object.
            pMap = WndMap(FALSE);
            // Looked up afresh because destroying the window normally removes the entry already,
            // through WM_NCDESTROY.
            if (pMap != nullptr && pMap->LookupPermanent(hWnd) == this)
                pMap->RemoveHandle(hWnd);
            m_hWnd = nullptr;
        }
    }
}

// Gives null for a null object, so callers can pass an optional window straight through, as
// CreateEx does with pParentWnd and SetOwner with pOwnerWnd.
HWND CWnd::GetSafeHwnd() const
{
    const CWnd* p = Opaque(this);
    return p == nullptr ? nullptr : p->m_hWnd;
}

// Returns the attached object, or a temporary wrapper when the window has none. Temporary wrappers
// go with DeleteTempMap, so the pointer is for immediate use; keep the handle instead.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    return static_cast<CWnd*>(WndMap()->FromHandle(hWnd));
}

// Finds attached objects and answers null for other windows, without creating a wrapper. Message
// routing and reflection use it because a bare wrapper would have no handlers of its own.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    CHandleMap* pMap = WndMap(FALSE);
    return pMap == nullptr ? nullptr : static_cast<CWnd*>(pMap->LookupPermanent(hWnd));
}

void PASCAL CWnd::DeleteTempMap()
{
    if (CHandleMap* pMap = WndMap(FALSE))
        pMap->DeleteTemp();
}

// Links the object and the handle in the map but leaves the window procedure as it is, so messages
// do not reach the object yet. The creation hook and SubclassWindow replace the procedure as a
// second step.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == nullptr)
        return FALSE;
    m_hWnd = hWndNew;
    WndMap()->SetPermanent(hWndNew, this);
    return TRUE;
}

// Breaks the link without destroying the window and returns the handle. The map entry is removed
// only if it names this object, and a second call returns null.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr)
    {
        CHandleMap* pMap = WndMap(FALSE);
        if (pMap != nullptr && pMap->LookupPermanent(hWnd) == this)
            pMap->RemoveHandle(hWnd);
        m_hWnd = nullptr;
    }
    return hWnd;
}

// Gives write access to the slot for the procedure underneath: the hook and SubclassWindow fill
// it, UnsubclassWindow clears it, and AfxCallWndProc restores the window from it.
WNDPROC* CWnd::GetSuperWndProcAddr()
{
    return &m_pfnSuper;
}

// Takes over a window that already exists. The object is attached and prepared before the
// procedure is swapped, because messages can arrive as soon as AfxWndProc is in place. WM_CREATE
// has passed by then, so set-up belongs in PreSubclassWindow.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC* ppfnOld = GetSuperWndProcAddr();
    auto pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc())));
    // An earlier stored procedure is kept, and AfxWndProc is not stored as its own predecessor,
    // which would make default processing recurse.
    if (pfnOld != AfxGetAfxWndProc() && *ppfnOld == nullptr)
        *ppfnOld = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nID));
    if (hWndControl == nullptr)
        return FALSE;
    return SubclassWindow(hWndControl);
}

// Puts the earlier procedure back if one was stored, then detaches. The window lives on without
// this object, and its handle is returned.
HWND CWnd::UnsubclassWindow()
{
    WNDPROC* ppfnOld = GetSuperWndProcAddr();
    if (*ppfnOld != nullptr && m_hWnd != nullptr)
    {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*ppfnOld));
        *ppfnOld = nullptr;
    }
    return Detach();
}

// ---------------------------------------------------------------------------
// Creation

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // Makes a child window from a rectangle: (10, 20, 110, 70) becomes position 10, 20 and size
    // 100 by 50. For a child the menu argument of CreateWindowEx carries the control id, hence the
    // cast of nID.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // The arguments are gathered in a structure so that PreCreateWindow can change them, class
    // name included, before the window is made.
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;

    if (!PreCreateWindow(cs))
    {
        // A refused creation still ends with PostNcDestroy, so an object that deletes itself there
        // is not leaked. The object may be gone after this call, which is why the function returns
        // at once.
        PostNcDestroy();
        return FALSE;
    }

    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // If the hook did attach the object and creation failed later, WM_NCDESTROY has already led to
    // PostNcDestroy. Calling it just in the other case keeps the cleanup to a single run.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy(); // the window never reached this object
    // Judged by the local handle because m_hWnd may no longer be readable: PostNcDestroy can have
    // deleted the object.
    return hWnd != nullptr;
}

// Supplies the framework's plain window class when no class name was given. Returning FALSE from
// an override cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
    {
        AfxDeferRegisterClass(AFX_WND_REG);
        cs.lpszClass = AFX_WND;
    }
    return TRUE;
}

// Called once the object is attached but before the window's procedure is replaced, both for new
// windows and for subclassed ones.
void CWnd::PreSubclassWindow() {}

// The last call made on the object for its window, with the handle already detached. It is also
// called when creation fails before the hook ran or is refused, so an override must not expect a
// window to have existed.
void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    // The handle and the map's object are fetched into locals first, since the members cannot be
    // read once PostNcDestroy has deleted the object.
    HWND hWndOrig = m_hWnd;
    CHandleMap* pMap = WndMap(FALSE);
    CWnd* pPerm = pMap != nullptr ? static_cast<CWnd*>(pMap->LookupPermanent(hWndOrig)) : nullptr;
    BOOL bResult = ::DestroyWindow(hWndOrig);
    // "this" may be deleted now (PostNcDestroy) when it was subclassed.
    pMap = WndMap(FALSE);
    // No permanent object is registered, so this is a temporary or plain wrapper, which the
    // window's end does not delete. It can still be used here and is cleared of its stale handle.
    if (pPerm == nullptr)
    {
        Detach();
    }
    else if (bResult && pMap != nullptr && pMap->LookupPermanent(hWndOrig) == pPerm)
    {
        // Attached without subclassing: WM_NCDESTROY never reached us.
        pMap->RemoveHandle(hWndOrig);
        pPerm->m_hWnd = nullptr;
    }
    return bResult;
}

// ---------------------------------------------------------------------------
// Dispatch

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers from the message maps come first. When OnWndMsg answers FALSE, the message goes to
    // the procedure underneath, so an unhandled message behaves as in the original window class.
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The framework's own classes have the default procedure underneath:
    // called directly, it skips the platform's procedure-call layer.
    if (m_pfnSuper == &::DefWindowProcA)
        return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    if (m_pfnSuper != nullptr)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
    // Reached when this object has no stored procedure. The slot named by GetSuperWndProcAddr is
    // tried next, then the platform's default.
    WNDPROC pfnWndProc = *GetSuperWndProcAddr();
    if (pfnWndProc == nullptr)
        return ::DefWindowProc(m_hWnd, nMsg, wParam, lParam);
    return ::CallWindowProc(pfnWndProc, m_hWnd, nMsg, wParam, lParam);
}

// Repeats default processing of the message being handled, with its original parameters. A handler
// that changed its arguments and wants them used must call DefWindowProc with its own values.
LRESULT CWnd::Default()
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage()
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // AfxCallWndProc records just the handle, message and parameters; time and position are filled
    // in here on request.
    pState->m_lastSentMsg.time = ::GetMessageTime();
    DWORD pos = ::GetMessagePos();
    // The position words are signed: 0xFFF6 means -10, a point on a monitor to the left of the
    // primary one.
    pState->m_lastSentMsg.pt.x = static_cast<short>(LOWORD(pos));
    pState->m_lastSentMsg.pt.y = static_cast<short>(HIWORD(pos));
    return &pState->m_lastSentMsg;
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Finds the handler for a message and calls it with the parameters unpacked. Commands and
// notifications take the OnCommand and OnNotify route instead. FALSE means that nobody handled the
// message and makes WindowProc run the default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;

    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        if (pResult != nullptr)
            *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
    {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // A notification without a header or sender is turned away here, because OnNotify reads
        // both without checking.
        if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
        if (pResult != nullptr)
            *pResult = lResult;
        return TRUE;
    }

    const AFX_MSGMAP* pMap = GetMessageMap();
    const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageMapEntry(pMap, message, 0, 0);
    AFX_CTLCOLOR ctl = {};
    if (pEntry == nullptr && message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
    {
        // The colour messages share one entry (ON_WM_CTLCOLOR).
        pEntry = AfxFindMessageMapEntry(pMap, WM_CTLCOLOR, 0, 0);
        ctl.hWnd = reinterpret_cast<HWND>(lParam);
        ctl.hDC = reinterpret_cast<HDC>(wParam);
        // The messages are numbered in the order of the control types, so the difference is the
        // type: WM_CTLCOLORMSGBOX gives 0 and WM_CTLCOLOREDIT, the next one, gives 1.
        ctl.nCtlType = message - WM_CTLCOLORMSGBOX;
    }
    else if (message == WM_CTLCOLOR || message == WM_CTLCOLOR + WM_REFLECT_BASE)
    {
        // Internal form: lParam carries the parts.
        if (lParam != 0)
            ctl = *reinterpret_cast<AFX_CTLCOLOR*>(lParam);
    }
    if (pEntry == nullptr)
        return FALSE;

    AFX_PMSG pfn = pEntry->pfn;
    // Entries for registered messages share this marker and one fixed signature, so they are
    // called directly without looking at nSig.
    if (pEntry->nMessage == 0xC000)
    {
        // ON_REGISTERED_MESSAGE
        lResult = (this->*AfxMsgUncast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
        if (pResult != nullptr)
            *pResult = lResult;
        return TRUE;
    }

    // The map stores handlers as one generic pointer type, and nSig says what the function really
    // takes. Each case casts back to that type before the call, so an entry's signature code has
    // to match its handler. Handlers returning void leave the result at 0 unless the case sets it.
    switch (pEntry->nSig)
    {
    case AfxSig_v_v:
        (this->*AfxMsgUncast<void (CWnd::*)()>(pfn))();
        break;
    case AfxSig_b_v:
        lResult = (this->*AfxMsgUncast<BOOL (CWnd::*)()>(pfn))();
        break;
    case AfxSig_u_v:
        lResult = (this->*AfxMsgUncast<UINT (CWnd::*)()>(pfn))();
        break;
    case AfxSig_i_CREATE:
        lResult = (this->*AfxMsgUncast<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_b_CREATE:
        lResult = (this->*AfxMsgUncast<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_v_TIMER:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT_PTR)>(pfn))(wParam);
        break;
    case AfxSig_b_D:
        lResult = (this->*AfxMsgUncast<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        break;
    case AfxSig_v_u_ii:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, int, int)>(pfn))(static_cast<UINT>(wParam), LOWORD(lParam),
                                                                   HIWORD(lParam));
        break;
    // The words are sign-extended, since positions can be negative: 0xFFFB arrives as -5. The
    // sizes in the case above are passed unsigned.
    case AfxSig_v_ii:
        (this->*AfxMsgUncast<void (CWnd::*)(int, int)>(pfn))(static_cast<short>(LOWORD(lParam)),
                                                             static_cast<short>(HIWORD(lParam)));
        break;
    case AfxSig_v_u_pl:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, void*)>(pfn))(static_cast<UINT>(wParam),
                                                                reinterpret_cast<void*>(lParam));
        // The system expects TRUE once these two messages are processed, but the handler returns
        // nothing, so the result is supplied here.
        if (message == WM_SIZING || message == WM_MOVING)
            lResult = TRUE;
        break;
    case AfxSig_v_pl:
        (this->*AfxMsgUncast<void (CWnd::*)(void*)>(pfn))(reinterpret_cast<void*>(lParam));
        break;
    case AfxSig_v_b_u:
        (this->*AfxMsgUncast<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        break;
    case AfxSig_v_b:
        (this->*AfxMsgUncast<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
        break;
    case AfxSig_b_b:
        lResult = (this->*AfxMsgUncast<BOOL (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
        break;
    case AfxSig_v_W_w:
        (this->*AfxMsgUncast<void (CWnd::*)(CWnd*)>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case AfxSig_v_W_l:
        (this->*AfxMsgUncast<void (CWnd::*)(CWnd*)>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    case AfxSig_v_ACTIVATE:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(
            LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        break;
    case AfxSig_v_b_h:
        (this->*AfxMsgUncast<void (CWnd::*)(BOOL, DWORD)>(pfn))(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
        break;
    case AfxSig_i_W_uu:
        lResult = (this->*AfxMsgUncast<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
            CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_b_W_uu:
        lResult = (this->*AfxMsgUncast<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
            CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        break;
    // lParam names the window being activated and wParam the one losing activation. The first
    // argument is therefore TRUE when this window is the one gaining it.
    case AfxSig_v_MDIACTIVATE:
        (this->*AfxMsgUncast<void (CWnd::*)(BOOL, CWnd*, CWnd*)>(pfn))(
            reinterpret_cast<HWND>(lParam) == m_hWnd, CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
            CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case AfxSig_v_u_p:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, CPoint)>(pfn))(static_cast<UINT>(wParam), CPoint(lParam));
        break;
    // The wheel distance is the signed high word: 0xFF88 becomes -120, one notch towards the user.
    // The low word holds the keys.
    case AfxSig_b_u_s_p:
        lResult = (this->*AfxMsgUncast<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
            LOWORD(wParam), static_cast<short>(HIWORD(wParam)), CPoint(lParam));
        break;
    case AfxSig_v_W_p:
        (this->*AfxMsgUncast<void (CWnd::*)(CWnd*, CPoint)>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                  CPoint(lParam));
        break;
    case AfxSig_v_u_u_u:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(static_cast<UINT>(wParam), LOWORD(lParam),
                                                                     HIWORD(lParam));
        break;
    // lParam is null when the message comes from the window's own bars, and FromHandle then passes
    // a null scroll bar on. The position is a 16-bit value here; GetScrollInfo can deliver a
    // larger one.
    case AfxSig_v_SCROLL:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
            LOWORD(wParam), HIWORD(wParam),
            reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))));
        break;
    case AfxSig_v_b_pl:
        (this->*AfxMsgUncast<void (CWnd::*)(BOOL, void*)>(pfn))(static_cast<BOOL>(wParam),
                                                                reinterpret_cast<void*>(lParam));
        break;
    case AfxSig_l_p:
        lResult = (this->*AfxMsgUncast<LRESULT (CWnd::*)(CPoint)>(pfn))(CPoint(lParam));
        break;
    case AfxSig_v_u_l:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, LPARAM)>(pfn))(static_cast<UINT>(wParam), lParam);
        break;
    case AfxSig_v_u_W:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, CWnd*)>(pfn))(static_cast<UINT>(wParam),
                                                                CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    // Takes its arguments from ctl, filled above, so the same handler serves the platform's
    // separate colour messages and the folded internal form.
    case AfxSig_hbr_D_W_u:
        lResult = reinterpret_cast<LRESULT>((this->*AfxMsgUncast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
            CDC::FromHandle(ctl.hDC), CWnd::FromHandle(ctl.hWnd), ctl.nCtlType));
        break;
    case AfxSig_hbr_D_u:
        lResult = reinterpret_cast<LRESULT>(
            (this->*AfxMsgUncast<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(CDC::FromHandle(ctl.hDC), ctl.nCtlType));
        break;
    // The handler has no return value; TRUE tells the sender that the message was processed.
    case AfxSig_v_i_pl:
        (this->*AfxMsgUncast<void (CWnd::*)(int, void*)>(pfn))(static_cast<int>(wParam),
                                                               reinterpret_cast<void*>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_i_i_pl:
        lResult = (this->*AfxMsgUncast<int (CWnd::*)(int, void*)>(pfn))(static_cast<int>(wParam),
                                                                        reinterpret_cast<void*>(lParam));
        break;
    case AfxSig_i_u_W_u:
        lResult = (this->*AfxMsgUncast<int (CWnd::*)(UINT, CListBox*, UINT)>(pfn))(
            LOWORD(wParam), reinterpret_cast<CListBox*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))),
            HIWORD(wParam));
        break;
    case AfxSig_v_M_u_b:
        (this->*AfxMsgUncast<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(
            CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_v_u_u_M:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(LOWORD(wParam), HIWORD(wParam),
                                                                      reinterpret_cast<HMENU>(lParam));
        break;
    case AfxSig_v_u_DISPLAY:
        (this->*AfxMsgUncast<void (CWnd::*)(UINT, int, int)>(pfn))(
            static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case AfxSig_l_w_l:
        lResult = (this->*AfxMsgUncast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
        break;
    case AfxSig_v_pl_reflect:
        (this->*AfxMsgUncast<void (CWnd::*)(void*)>(pfn))(reinterpret_cast<void*>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_i_pl_reflect:
        lResult = (this->*AfxMsgUncast<int (CWnd::*)(void*)>(pfn))(reinterpret_cast<void*>(lParam));
        break;
    default:
        // Command-style entry matched as a window message: not ours.
        return FALSE;
    }

    // pResult may be null when the caller does not need the answer; the return value still says
    // whether a handler ran.
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

namespace {

// Probes a menu or accelerator command with a CCmdUI that only records.
class CTestCmdUI : public CCmdUI
{
public:
    // Starts as TRUE, so a command without an update handler counts as enabled and goes through.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        // Just remembers the answer, since there is no menu item or control behind this object.
        // The flag beside it marks that a handler has decided.
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // The remaining changes are swallowed: an update handler may set a check or text as well, and
    // none of that matters for the probe.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

} // namespace

// Routes WM_COMMAND. A null window in lParam means a menu or accelerator; otherwise a control is
// notifying its parent. Both end in OnCmdMsg, and FALSE lets the default processing run.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);

    if (hWndCtrl == nullptr)
    {
        // Menu or accelerator: refuse a command that has become disabled.
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        // TRUE without running the command: the message counts as handled, so a shortcut for a
        // disabled command does nothing.
        if (!state.m_bEnabled)
            return TRUE;
        // The high word is 0 for a menu and 1 for an accelerator. Setting the code to one value
        // lets both reach the same handler.
        nCode = CN_COMMAND;
    }
    else
    {
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
            return TRUE; // notifications ignored while the parent sets control state
        // The control's own object is asked before the parent. This also comes before the id test,
        // because reflection goes by window handle and works for a control with id 0.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE; // the control handled it itself
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Routes WM_NOTIFY in the same order as control commands: the lockout, then the sending control's
// own object, then this window's handlers.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = static_cast<WORD>(::GetDlgCtrlID(hWndCtrl));
    int nCode = static_cast<int>(pNMHDR->code);

    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;

    AFX_NOTIFY notify;
    notify.pResult = pResult;
    notify.pNMHDR = pNMHDR;
    // The code goes into the low word and WM_NOTIFY into the high word, which keeps notifications
    // apart from command codes. NM_CLICK, -2, becomes 0x004EFFFE.
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

// Offers the message now being handled to the child's own object. It reads the thread's current
// message, so it has to be called while the parent is still handling that message. Children
// without an attached object answer FALSE.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
    if (pWnd == nullptr)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Looks in the child's own message map for a handler of a message sent to its parent. The number
// is shifted by WM_REFLECT_BASE, so the handler is not confused with one for the child's own
// message of that number. FALSE hands the message back to the parent.
BOOL CWnd::ReflectChildNotify(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (uMsg)
    {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return CWnd::OnWndMsg(WM_REFLECT_BASE + uMsg, wParam, lParam, pResult);

    case WM_COMMAND:
    {
        int nCode = HIWORD(wParam);
        // The id is 0 because the control is handling its own notification, and which control sent
        // it is already settled.
        if (CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr))
        {
            if (pResult != nullptr)
                *pResult = 1;
            return TRUE;
        }
        break;
    }

    case WM_NOTIFY:
    {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        int nCode = static_cast<int>(pNMHDR->code);
        AFX_NOTIFY notify;
        notify.pResult = pResult;
        notify.pNMHDR = pNMHDR;
        return CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }

    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    {
        AFX_CTLCOLOR ctl;
        // Packed into the folded form that OnWndMsg unpacks, so one reflected entry covers the
        // seven colour messages.
        ctl.hDC = reinterpret_cast<HDC>(wParam);
        ctl.hWnd = reinterpret_cast<HWND>(lParam);
        ctl.nCtlType = uMsg - WM_CTLCOLORMSGBOX;
        LRESULT lResult = 0;
        BOOL bResult = CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), &lResult);
        // A null brush counts as no answer even if a handler ran, and the parent then chooses the
        // colours.
        if (lResult == 0)
            return FALSE;
        if (pResult != nullptr)
            *pResult = lResult;
        return bResult;
    }
    }
    return FALSE;
}

// Feeds the tool tips and answers FALSE, so the message still goes on to be translated and
// dispatched.
BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_nFlags & WF_TOOLTIPS)
        FilterToolTipMessage(pMsg);
    return FALSE;
}

// Offers a queued message to the objects from its target window up through the parents, until one
// answers TRUE. Windows without an attached object are passed over.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // Tested after the call, so hWndStop itself still gets its turn before the walk ends.
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD dwExStyle = GetExStyle();
    // Type 0 leaves the sunken client edge out of the calculation. The rectangle is then enlarged
    // in place from client to window size, with no allowance for a menu.
    if (nAdjustType == 0)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

// Tells FilterToolTipMessage which tool lies under a client point: the child's control id, or -1
// for none. When pTI is given and large enough it is filled in as well.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // The child control under the point, as a tool identified by its handle.
    HWND hWndChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (hWndChild == nullptr || hWndChild == m_hWnd)
        return -1;
    int nHit = ::GetDlgCtrlID(hWndChild);
    if (pTI != nullptr && pTI->cbSize >= TTTOOLINFOA_V1_SIZE)
    {
        pTI->hwnd = m_hWnd;
        pTI->uId = reinterpret_cast<UINT_PTR>(hWndChild);
        pTI->uFlags |= TTF_IDISHWND;
        // No text is stored here. The tip asks for it when it is about to show, and that request
        // arrives at OnToolTipText, where the handle is turned back into a control id.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
        pTI->uFlags |= TTF_CENTERTIP;
    }
    return nHit;
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    // Null makes the scrolling functions below work on the window's own bars. CView overrides this
    // to supply the bar a splitter shares among its panes.
    return nullptr;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// Ends a running RunModalLoop with the given result; without a loop it just stores the number.
void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Clearing the flag does not wake a loop that is waiting for a message. The empty message
        // does, and the loop then sees the flag.
        PostMessage(WM_NULL);
    }
}

BOOL CWnd::IsFrameWnd() const
{
    // GetParentFrame casts to CFrameWnd on the strength of this answer, so TRUE may come only from
    // classes that really derive from it.
    return FALSE;
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(dwData, nCmd);
}

// ---------------------------------------------------------------------------
// Modal loop

int CWnd::RunModalLoop(DWORD dwFlags)
{
    // Alternates between idle work while the queue is empty and pumping messages, until
    // EndModalLoop is called, the window is destroyed or the thread is told to quit. The object
    // itself must outlive the loop, because its flags and result are read after the window is
    // gone.
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // With MLF_SHOWONIDLE a hidden window is shown when the queue first runs empty, after the
    // start-up messages have been handled.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    MSG* pMsg = &pState->m_msgCur;
    // Kept in a local because m_hWnd becomes null when the window is destroyed, and the loop still
    // has to test for that.
    HWND hWndSelf = m_hWnd;
    int nResult = -1;

    for (;;)
    {
        // Idle phase: the queue is empty.
        while (bIdle && !::PeekMessage(pMsg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (bShowIdle)
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // Sent for the first idle step of a stretch, when the count is 0, so the parent hears
            // once that the loop is idle.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            // WM_KICKIDLE carries the step number. An answer of 0 means that no idle work is left
            // and lets the loop go on to wait for a message.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }

        // Pump phase.
        do
        {
            // Checked before pumping as well, since an idle handler may have ended the loop and
            // the pump would then wait for another message.
            if (!ContinueModal())
                goto ExitModal;
            // The pump took the quit message out of the queue. It is posted again with the same
            // exit code so that the outer loops end too, and -1 is returned.
            if (!AfxPumpMessage())
            {
                ::PostQuitMessage(static_cast<int>(pMsg->wParam));
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (bShowIdle && (pMsg->message == 0x118 || pMsg->message == WM_SYSKEYDOWN))
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // A window destroyed without ending the loop ends it too.
            if (!::IsWindow(hWndSelf) || !ContinueModal())
                goto ExitModal;
            CWinThread* pThread = AfxGetThread();
            if (pThread != nullptr ? pThread->IsIdleMessage(pMsg) : AfxInternalIsIdleMessage(pMsg))
            {
                bIdle = TRUE;
                // Activity that matters starts a new stretch of idle work from step 0. Messages
                // that IsIdleMessage rejects do not, which keeps minor traffic from restarting it.
                lIdleCount = 0;
            }
        } while (::PeekMessage(pMsg, nullptr, 0, 0, PM_NOREMOVE));
    }

ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    nResult = m_nModalResult;
    return nResult;
}

// ---------------------------------------------------------------------------
// Statics

CWnd* PASCAL CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}
CWnd* PASCAL CWnd::GetFocus()
{
    // As with the other lookups here, the result may be a temporary wrapper, or null when there is
    // no such window. The platform's focus query covers the calling thread.
    return FromHandle(::GetFocus());
}
CWnd* PASCAL CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}
CWnd* PASCAL CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}
CWnd* PASCAL CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}
CWnd* PASCAL CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}
CWnd* PASCAL CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName)
{
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}

void PASCAL CWnd::CancelToolTips(BOOL bKeys)
{
    // Hides the thread's tip; it shows again when the mouse moves on.
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pToolTip != nullptr && pState->m_pToolTip->m_hWnd != nullptr)
    {
        HWND hTip = pState->m_pToolTip->m_hWnd;
        ::SendMessage(hTip, TTM_ACTIVATE, FALSE, 0);
        // After a mouse click the tip is switched on again at once. After a key it stays off until
        // FilterToolTipMessage reaches a different tool.
        if (!bKeys)
            ::SendMessage(hTip, TTM_ACTIVATE, TRUE, 0);
    }
}

// ---------------------------------------------------------------------------
// Tree

CWnd* CWnd::GetParent() const
{
    // The handle is tested first, so an object without a live window answers null.
    return ::IsWindow(m_hWnd) ? FromHandle(::GetParent(m_hWnd)) : nullptr;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd()));
}

CWnd* CWnd::GetOwner() const
{
    // An owner set with SetOwner takes precedence; without one the parent serves as owner.
    return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    m_hWndOwner = pOwnerWnd->GetSafeHwnd();
}

// Climbs from the parent, so a frame does not find itself. The platform's parent query returns the
// owner for a pop-up, so a dialog owned by a frame finds that frame too.
CFrameWnd* CWnd::GetParentFrame() const
{
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    CWnd* pParentWnd = GetParent();
    while (pParentWnd != nullptr)
    {
        if (pParentWnd->IsFrameWnd())
            return reinterpret_cast<CFrameWnd*>(pParentWnd);
        pParentWnd = pParentWnd->GetParent();
    }
    return nullptr;
}

// One step upwards: the parent for a child window, the owner for the rest. Null ends the climb.
HWND AFXAPI AfxGetParentOwner(HWND hWnd)
{
    if (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)
        return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}

// Climbs through parents and owners alike, so from a dialog it goes on to the frame that owns it.
// GetParentOwner below stops at the first window that is not a child, and GetTopLevelOwner follows
// owners alone.
CWnd* CWnd::GetTopLevelParent() const
{
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    HWND hWndParent = m_hWnd;
    HWND hWndT;
    while ((hWndT = AfxGetParentOwner(hWndParent)) != nullptr)
        hWndParent = hWndT;
    return FromHandle(hWndParent);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    HWND hWndOwner = m_hWnd;
    HWND hWndT;
    while ((hWndT = ::GetWindow(hWndOwner, GW_OWNER)) != nullptr)
        hWndOwner = hWndT;
    return FromHandle(hWndOwner);
}

CWnd* CWnd::GetParentOwner() const
{
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    HWND hWndParent = m_hWnd;
    HWND hWndT;
    while ((::GetWindowLong(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != nullptr)
        hWndParent = hWndT;
    return FromHandle(hWndParent);
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    // Starts with this window when it is a frame, else with its nearest frame, and then moves
    // outwards to the last one. From a view in an MDI child this leads through the child frame to
    // the main frame.
    CWnd* pFrame = IsFrameWnd() ? const_cast<CWnd*>(this) : reinterpret_cast<CWnd*>(GetParentFrame());
    if (pFrame != nullptr)
    {
        CWnd* pTemp;
        while ((pTemp = reinterpret_cast<CWnd*>(pFrame->GetParentFrame())) != nullptr)
            pFrame = pTemp;
    }
    return reinterpret_cast<CFrameWnd*>(pFrame);
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}
CWnd* CWnd::GetTopWindow() const
{
    return FromHandle(::GetTopWindow(m_hWnd));
}
CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}
CWnd* CWnd::GetLastActivePopup() const
{
    return FromHandle(::GetLastActivePopup(m_hWnd));
}
CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}
void CWnd::GetDlgItem(int nID, HWND* phWnd) const
{
    *phWnd = ::GetDlgItem(m_hWnd, nID);
}
int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}
int CWnd::SetDlgCtrlID(int nID)
{
    return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID));
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}
CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}
CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const
{
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return ::IsChild(m_hWnd, pWnd->GetSafeHwnd());
}

BOOL AFXAPI AfxIsDescendant(HWND hWndParent, HWND hWndChild)
{
    do
    {
        // Compared before climbing, so a window counts as its own descendant. Owners are followed
        // as well, which ::IsChild does not do.
        if (hWndParent == hWndChild)
            return TRUE;
        hWndChild = AfxGetParentOwner(hWndChild);
    } while (hWndChild != nullptr);
    return FALSE;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    // Direct children first (the common case), then deeper.
    HWND hWndChild = ::GetDlgItem(m_hWnd, nID);
    if (hWndChild != nullptr)
    {
        // If the direct match has children of its own, they are searched first, so a deeper window
        // with the same id wins over it.
        if (::GetTopWindow(hWndChild) != nullptr)
        {
            CWnd wndTemp(hWndChild);
            CWnd* pWnd = wndTemp.GetDescendantWindow(nID, bOnlyPerm);
            // The stack object just borrows the handle for the recursive call. Clearing it lets
            // the destructor leave at once.
            wndTemp.m_hWnd = nullptr;
            if (pWnd != nullptr)
                return pWnd;
        }
        // With bOnlyPerm a match that has no attached object gives null, and the search goes on
        // through the other children.
        CWnd* pWnd = bOnlyPerm ? FromHandlePermanent(hWndChild) : FromHandle(hWndChild);
        if (pWnd != nullptr)
            return pWnd;
    }
    for (hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        if (::GetTopWindow(hWndChild) != nullptr)
        {
            CWnd wndTemp(hWndChild);
            CWnd* pWnd = wndTemp.GetDescendantWindow(nID, bOnlyPerm);
            wndTemp.m_hWnd = nullptr;
            if (pWnd != nullptr)
                return pWnd;
        }
    }
    return nullptr;
}

// Each step to a first child or a next sibling can be a request to the window
// server: each is asked for once per window, after its message (and its
// descendants'), so that windows made or moved meanwhile are walked as they
// now stand.
static void SendToDescendants(HWND hWnd, HWND hWndFirst, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                              BOOL bOnlyPerm)
{
    HWND hWndPrev = nullptr;
    for (HWND hWndChild = hWndFirst; hWndChild != nullptr;)
    {
        if (bOnlyPerm)
        {
            CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
            // Windows with an object are called directly, without a round through the system;
            // those without one are left out, but their descendants are still visited.
            if (pWnd != nullptr)
                AfxCallWndProc(pWnd, pWnd->m_hWnd, message, wParam, lParam);
        }
        else
        {
            ::SendMessage(hWndChild, message, wParam, lParam);
        }
        // The message may have destroyed the child, so the handle is tested again before its
        // children are walked.
        if (bDeep && ::IsWindow(hWndChild))
        {
            const HWND hWndGrandChild = ::GetTopWindow(hWndChild);
            if (hWndGrandChild != nullptr)
                SendToDescendants(hWndChild, hWndGrandChild, message, wParam, lParam, bDeep, bOnlyPerm);
        }
        if (::IsWindow(hWndChild))
        {
            hWndPrev = hWndChild;
            hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT);
        }
        else if (hWndPrev == nullptr)
            hWndChild = ::GetTopWindow(hWnd); // the first child destroyed itself
        else if (::IsWindow(hWndPrev))
            hWndChild = ::GetWindow(hWndPrev, GW_HWNDNEXT); // a child destroyed itself: its successor
        else
            hWndChild = nullptr; // the walked siblings are gone
    }
}

// Sends to the children, and with bDeep to the levels below them. The window itself does not get
// the message.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    const HWND hWndFirst = ::GetTopWindow(m_hWnd);
    if (hWndFirst != nullptr)
        SendToDescendants(m_hWnd, hWndFirst, message, wParam, lParam, bDeep, bOnlyPerm);
}

// ---------------------------------------------------------------------------
// Style and state

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

static BOOL ModifyStyleImpl(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(hWnd, nStyleOffset));
    // Removal comes first, so a bit named in both arguments ends up set. Style 5 with 4 removed
    // and 2 added becomes 3.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLong(hWnd, nStyleOffset, static_cast<LONG>(dwNewStyle));
    // A nonzero nFlags, such as SWP_FRAMECHANGED, adds a SetWindowPos that neither moves nor
    // resizes. The system caches frame data, so a changed border needs this to show.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleImpl(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleImpl(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleImpl(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleImpl(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}
namespace {

bool IsDialogClass(HWND hWnd)
{
    return ::GetClassLongPtrA(hWnd, GCW_ATOM) == 32770; // the platform's dialog class
}

// The dialog whose tab order holds the child: its nearest dialog ancestor,
// and further up while that dialog is a control parent inside another
// dialog (a property page in its sheet). Null outside a dialog.
HWND TabOrderDialog(HWND hWnd)
{
    HWND hDialog = nullptr;
    for (HWND h = hWnd; (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0;)
    {
        const HWND hParent = ::GetParent(h);
        if (hParent == nullptr)
            break;
        // A dialog found further up replaces the nearer one. For a button on a property page the
        // page is found first; being a child and a control parent it lets the climb continue, and
        // the sheet becomes the answer.
        if (IsDialogClass(hParent))
            hDialog = hParent;
        else if (hDialog != nullptr)
            break;
        if (hDialog != nullptr && ((::GetWindowLongA(hParent, GWL_STYLE) & WS_CHILD) == 0 ||
                                   (::GetWindowLongA(hParent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) == 0))
            break;
        h = hParent;
    }
    return hDialog;
}

// A child about to be disabled while it holds the focus (or contains it)
// gives the focus to the dialog's next enabled tab stop outside it, as Tab
// would, through the dialog's own WM_NEXTDLGCTL (which moves the default
// button with it). Disabling a window that holds the focus otherwise leaves
// the focus nowhere: the dialog then takes no key at all. Answers the
// dialog when it has no such tab stop (it takes the focus itself once the
// window is disabled: before, it would hand the focus back to the window),
// else null.
HWND MoveFocusOutOf(HWND hWnd)
{
    const HWND hFocus = ::GetFocus();
    // Nothing to do unless the focus is on the window or somewhere inside it.
    if (hFocus == nullptr || (hFocus != hWnd && !::IsChild(hWnd, hFocus)))
        return nullptr;
    const HWND hDialog = TabOrderDialog(hWnd);
    if (hDialog == nullptr)
        return nullptr;
    HWND hNext = hFocus;
    // The count bounds the walk, because the tab order need not lead back to the focused control,
    // for instance when that control is not a tab stop.
    for (int nGuard = 0; nGuard < 4096; ++nGuard)
    {
        hNext = ::GetNextDlgTabItem(hDialog, hNext, FALSE);
        // Coming back to the start means the whole order has been tried without finding a stop
        // outside the window.
        if (hNext == nullptr || hNext == hFocus)
        {
            hNext = nullptr;
            break;
        }
        if (hNext != hWnd && !::IsChild(hWnd, hNext))
            break;
    }
    if (hNext == nullptr)
        return hDialog;
    ::SendMessageA(hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hNext), TRUE);
    return nullptr;
}

} // namespace

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    // The focus is moved before the window is disabled, and just when an enabled window is really
    // being disabled; repeated calls do not disturb it.
    const HWND hDialog = !bEnable && m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd) ? MoveFocusOutOf(m_hWnd) : nullptr;
    const BOOL bWasDisabled = ::EnableWindow(m_hWnd, bEnable);
    // Reached with a dialog when no other tab stop was found. The focus goes to the dialog unless
    // something else has taken it meanwhile. The return value is the platform's: nonzero if the
    // window was disabled before.
    if (hDialog != nullptr && ::GetFocus() == nullptr)
        ::SetFocus(hDialog);
    return bWasDisabled;
}
BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}
BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}
void CWnd::SetRedraw(BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETREDRAW, bRedraw, 0);
}

// ---------------------------------------------------------------------------
// Geometry

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), lpPoint, nCount);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), reinterpret_cast<LPPOINT>(lpRect), 2);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // A null pWndInsertAfter becomes a null handle, which equals HWND_TOP, so pass SWP_NOZORDER to
    // keep the place in the stacking order.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                 bRepaint);
}
void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
    // The caller's structure is constant, so the size field the platform requires is set in a
    // copy.
    WINDOWPLACEMENT wp = *lpwndpl;
    wp.length = sizeof wp;
    return ::SetWindowPlacement(m_hWnd, &wp);
}
int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw)
{
    return ::SetWindowRgn(m_hWnd, hRgn, bRedraw);
}
int CWnd::GetWindowRgn(HRGN hRgn) const
{
    return ::GetWindowRgn(m_hWnd, hRgn);
}
void CWnd::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
    // Without an alternate window, a child is centred in its parent and another window on its
    // owner.
    if (pAlternateOwner == nullptr)
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);

    CRect rcDlg;
    GetWindowRect(&rcDlg);
    CRect rcArea;
    CRect rcCenter;
    if (!(dwStyle & WS_CHILD))
    {
        // Not against an invisible or minimised owner.
        if (hWndCenter != nullptr)
        {
            DWORD dwAltStyle = static_cast<DWORD>(::GetWindowLong(hWndCenter, GWL_STYLE));
            if (!(dwAltStyle & WS_VISIBLE) || (dwAltStyle & WS_MINIMIZE))
                hWndCenter = nullptr;
        }
        MONITORINFO mi = {};
        mi.cbSize = sizeof mi;
        if (hWndCenter == nullptr)
        {
            // With no usable owner the window is centred in the work area of the monitor showing
            // the main window, or of the primary monitor when there is none.
            HWND hwDefault = AfxGetMainWnd()->GetSafeHwnd();
            ::GetMonitorInfo(::MonitorFromWindow(hwDefault, MONITOR_DEFAULTTOPRIMARY), &mi);
            rcCenter = mi.rcWork;
            rcArea = mi.rcWork;
        }
        else
        {
            ::GetWindowRect(hWndCenter, &rcCenter);
            ::GetMonitorInfo(::MonitorFromWindow(hWndCenter, MONITOR_DEFAULTTONEAREST), &mi);
            // The centre comes from the owner, while the limits are those of the work area of the
            // owner's monitor, so the window does not end up under the taskbar.
            rcArea = mi.rcWork;
        }
    }
    else
    {
        // A child is positioned in its parent's client coordinates, so both rectangles are brought
        // into that system. rcDlg stays in screen coordinates, but just its width and height are
        // used.
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        if (hWndCenter == nullptr)
            hWndCenter = hWndParent;
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<POINT*>(&rcCenter), 2);
    }

    // Centre minus half the size: an area from 0 to 800 and a window 300 wide give 400 - 150 =
    // 250.
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    if (xLeft + rcDlg.Width() > rcArea.right)
        xLeft = rcArea.right - rcDlg.Width();
    // The left and top limits are applied last, so a window larger than the area keeps its top
    // left corner, with the caption, in view.
    if (xLeft < rcArea.left)
        xLeft = rcArea.left;
    if (yTop + rcDlg.Height() > rcArea.bottom)
        yTop = rcArea.bottom - rcDlg.Height();
    if (yTop < rcArea.top)
        yTop = rcArea.top;
    SetWindowPos(nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// Painting

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    ::InvalidateRgn(m_hWnd, static_cast<HRGN>(pRgn->GetSafeHandle()), bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, static_cast<HRGN>(prgnUpdate->GetSafeHandle()), flags);
}
void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}
CDC* CWnd::GetDC()
{
    // The device context has to be given back with ReleaseDC. The returned object is normally a
    // temporary wrapper, so it should not be kept beyond the current message.
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags)
{
    return CDC::FromHandle(::GetDCEx(m_hWnd, static_cast<HRGN>(prgnClip->GetSafeHandle()), flags));
}
int CWnd::ReleaseDC(CDC* pDC)
{
    return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint)
{
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint)
{
    ::EndPaint(m_hWnd, lpPaint);
}
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}
BOOL CWnd::LockWindowUpdate()
{
    return ::LockWindowUpdate(m_hWnd);
}
void CWnd::UnlockWindowUpdate()
{
    ::LockWindowUpdate(nullptr);
}

// ---------------------------------------------------------------------------
// Input, timers, messages

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}
BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    // With a null callback the timer arrives as WM_TIMER, which a class handles in OnTimer; with
    // one, the function is called instead.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendNotifyMessage(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}
BOOL CWnd::FlashWindow(BOOL bInvert)
{
    return ::FlashWindow(m_hWnd, bInvert);
}

// ---------------------------------------------------------------------------
// Text, font, icon, menus

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}
void CWnd::GetWindowText(CString& rString) const
{
    int nLen = ::GetWindowTextLength(m_hWnd);
    LPTSTR p = rString.GetBuffer(nLen);
    // The count passed includes the terminator. The length reported beforehand can be larger than
    // the text really copied, so the string is cut to n and not to nLen.
    int n = ::GetWindowText(m_hWnd, p, nLen + 1);
    rString.ReleaseBuffer(n);
}
int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}
int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}
int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd == nullptr)
    {
        // A missing control gives an empty string and 0 instead of leaving the caller's old text
        // in place.
        rString.Empty();
        return 0;
    }
    int nLen = ::GetWindowTextLength(hWnd);
    LPTSTR p = rString.GetBuffer(nLen);
    int n = ::GetWindowText(hWnd, p, nLen + 1);
    rString.ReleaseBuffer(n);
    return n;
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}
UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    // Tests consecutive ids and returns the first checked one. 0 means that none is checked, so 0
    // itself cannot serve as a button id here.
    for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++)
        if (::IsDlgButtonChecked(m_hWnd, nID))
            return nID;
    return 0;
}
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), bRedraw);
}
CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        ::SendMessage(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}
CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}
BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu());
}
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}
void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    if (lpszCaption == nullptr)
    {
        // A missing caption falls back to the application's name.
        CWinApp* pApp = AfxGetApp();
        lpszCaption = pApp != nullptr && pApp->m_pszAppName != nullptr ? pApp->m_pszAppName : "";
    }
    return ::MessageBox(GetSafeHwnd(), lpszText, lpszCaption, nType);
}

// ---------------------------------------------------------------------------
// Scrolling

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
    lpScrollInfo->fMask = nMask;
    // A shared or separate bar is a window of its own and is addressed by its handle with SB_CTL.
    // Without one, nBar selects the window's built-in bar. The scroll functions that follow make
    // the same choice.
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return ::GetScrollInfo(ScrollBarHwnd(pBar), SB_CTL, lpScrollInfo);
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // Just the size is filled in; the caller sets fMask to say which fields count.
    lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        ::SetScrollInfo(ScrollBarHwnd(pBar), SB_CTL, lpScrollInfo, bRedraw);
    else
        ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

int CWnd::GetScrollPos(int nBar) const
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return ::GetScrollPos(ScrollBarHwnd(pBar), SB_CTL);
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return ::SetScrollPos(ScrollBarHwnd(pBar), SB_CTL, nPos, bRedraw);
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        ::GetScrollRange(ScrollBarHwnd(pBar), SB_CTL, lpMinPos, lpMaxPos);
    else
        ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        ::SetScrollRange(ScrollBarHwnd(pBar), SB_CTL, nMinPos, nMaxPos, bRedraw);
    else
        ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

int CWnd::GetScrollLimit(int nBar)
{
    int nMin = 0;
    int nMax = 0;
    GetScrollRange(nBar, &nMin, &nMax);
    SCROLLINFO info = {};
    // A proportional bar stops one page short of its maximum. A range of 0 to 99 with a page of 20
    // ends at 99 - 19 = 80; a page of 0 takes nothing off.
    if (GetScrollInfo(nBar, &info, SIF_PAGE))
        nMax -= AfxMax(static_cast<int>(info.nPage) - 1, 0);
    return nMax;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    // SB_BOTH names no single bar control, so it goes straight to the window's own bars.
    if (nBar != SB_BOTH)
    {
        if (CScrollBar* pBar = GetScrollBarCtrl(static_cast<int>(nBar)))
        {
            ::ShowScrollBar(ScrollBarHwnd(pBar), SB_CTL, bShow);
            return;
        }
    }
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nSBFlags))
        return ::EnableScrollBar(ScrollBarHwnd(pBar), SB_CTL, nArrowFlags);
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    if (nBar == SB_BOTH)
    {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
    }
    else if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
    {
        ::EnableWindow(ScrollBarHwnd(pBar), bEnable);
    }
    else
    {
        ::ShowScrollBar(m_hWnd, nBar, bEnable);
    }
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

// ---------------------------------------------------------------------------
// Layout, data, tool tips

void CWnd::ActivateTopParent()
{
    CWnd* pTopLevel = GetTopLevelParent();
    if (pTopLevel == nullptr)
        return;
    HWND hWndActive = ::GetActiveWindow();
    // Left alone when the active window is the top-level window or belongs to it through parents
    // or owners, so an open dialog of the same frame does not lose its activation.
    if (hWndActive == nullptr || !AfxIsDescendant(pTopLevel->m_hWnd, hWndActive))
        pTopLevel->SetActiveWindow();
}

// Runs the update handlers for the direct children of this window, in stacking order. A control is
// offered to its own handler first, then to this window's handlers, and last to pTarget through
// DoUpdate.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        CWnd* pCtrl = FromHandle(hWndChild);
        state.m_pOther = pCtrl;

        // A control may update itself through a reflected handler.
        if (pCtrl->CWnd::OnCmdMsg(0, MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
            continue;
        // Then the parent's own update handlers.
        if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr))
            continue;

        // Only push buttons are disabled for lack of a handler.
        BOOL bDisableTemp = bDisableIfNoHndler;
        if (bDisableTemp)
        {
            // Controls that do not report themselves as buttons, such as edit fields, are useful
            // without a command handler and stay enabled.
            if ((::SendMessage(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0)
            {
                bDisableTemp = FALSE;
            }
            else
            {
                // The low four bits of the style hold the button type. Automatic check and radio
                // buttons change state by themselves, and a group box sends no command, so a
                // missing handler says nothing about them.
                UINT nStyle = static_cast<UINT>(::GetWindowLong(hWndChild, GWL_STYLE) & 0x0F);
                if (nStyle == BS_AUTOCHECKBOX || nStyle == BS_AUTO3STATE || nStyle == BS_GROUPBOX ||
                    nStyle == BS_AUTORADIOBUTTON)
                    bDisableTemp = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisableTemp);
    }
}

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    // The earlier setting is returned so that the caller can put it back later.
    BOOL bOld = (m_nFlags & WF_TOOLTIPS) != 0;
    if (bEnable)
        m_nFlags |= WF_TOOLTIPS;
    else
        m_nFlags &= ~WF_TOOLTIPS;
    return bOld;
}

namespace {

// The thread's tip control, created on demand for the given owner.
CToolTipCtrl* ThreadToolTip(AFX_THREAD_STATE* pState, CWnd* pOwner)
{
    CToolTipCtrl* pToolTip = pState->m_pToolTip;
    if (pToolTip != nullptr &&
        (pToolTip->m_hWnd == nullptr || ::GetWindow(pToolTip->m_hWnd, GW_OWNER) != pOwner->GetSafeHwnd()))
    {
        // Its owner changed or the tip went with its old owner.
        if (pToolTip->m_hWnd != nullptr)
            pToolTip->DestroyWindow();
        // The record of the last tool belongs to the old tip. Resetting it makes the next mouse
        // move count as a new hit, which registers the tool with the new tip.
        delete pToolTip;
        pState->m_pToolTip = pToolTip = nullptr;
        delete pState->m_pLastInfo;
        pState->m_pLastInfo = nullptr;
        pState->m_pLastHit = nullptr;
        pState->m_nLastHit = -1;
    }
    if (pToolTip == nullptr)
    {
        pToolTip = new CToolTipCtrl;
        if (!pToolTip->Create(pOwner, TTS_ALWAYSTIP))
        {
            // m_pToolTip is still null on this path, so the next mouse message tries again.
            delete pToolTip;
            return nullptr;
        }
        // A new tip starts switched off; FilterToolTipMessage switches it on when a tool is hit.
        pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
        pState->m_pToolTip = pToolTip;
    }
    return pToolTip;
}

void RelayToolTipMessage(CToolTipCtrl* pToolTip, MSG* pMsg)
{
    // The tip wants client coordinates of the window the tool belongs to.
    MSG msg = *pMsg;
    ::SendMessage(pToolTip->m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

} // namespace

// Works out which tool the mouse is over, registers it with the thread's tip when it changes, and
// relays mouse messages so that the tip can time itself. PreTranslateMessage calls this for
// windows with tool tips enabled.
void CWnd::FilterToolTipMessage(MSG* pMsg)
{
    UINT message = pMsg->message;
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    bool bMouse = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
                  message == WM_RBUTTONUP || message == WM_MBUTTONUP;
    // GetKeyState returns a negative value while a button is held, so the test for not negative
    // means released. No new tip appears during a drag.
    bool bButtonsUp =
        ::GetKeyState(VK_LBUTTON) >= 0 && ::GetKeyState(VK_RBUTTON) >= 0 && ::GetKeyState(VK_MBUTTON) >= 0;

    // Only the nearest window with tool tips enabled handles the message.
    HWND hWndTips = pMsg->hwnd;
    while (hWndTips != nullptr)
    {
        CWnd* pPerm = CWnd::FromHandlePermanent(hWndTips);
        if (pPerm != nullptr && (pPerm->m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS)))
            break;
        hWndTips = ::GetParent(hWndTips);
    }
    if (hWndTips != m_hWnd)
    {
        if (hWndTips == nullptr && bMouse)
        {
            // The mouse is over windows without tips. Forgetting the last hit makes a return to
            // the same tool count as new.
            pState->m_pLastHit = nullptr;
            pState->m_nLastHit = -1;
        }
        return;
    }

    if (!(bMouse && bButtonsUp))
    {
        bool bKeys = (message >= WM_KEYFIRST && message <= WM_KEYLAST);
        if (bKeys || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
            message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK ||
            message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK || message == WM_NCRBUTTONDOWN ||
            message == WM_NCRBUTTONDBLCLK || message == WM_NCMBUTTONDOWN || message == WM_NCMBUTTONDBLCLK)
            CancelToolTips(bKeys);
        return;
    }

    CWnd* pOwner = GetParentOwner();
    CToolTipCtrl* pToolTip = ThreadToolTip(pState, pOwner);
    if (pToolTip == nullptr)
        return;

    // The message carries the point in screen coordinates, while OnToolHitTest takes client
    // coordinates of this window.
    CPoint point = pMsg->pt;
    ::ScreenToClient(m_hWnd, &point);
    TOOLINFO tiHit = {};
    tiHit.cbSize = sizeof(TOOLINFO);
    INT_PTR nHit = OnToolHitTest(point, &tiHit);
    CWnd* pHitWnd = nHit == -1 ? nullptr : this;

    // Tool numbers are compared together with their window, because two windows can use the same
    // number.
    if (pState->m_nLastHit != nHit || pState->m_pLastHit != pHitWnd)
    {
        if (nHit != -1)
        {
            // The tracking flag goes into a copy, so tiHit stays as the hit test filled it and can
            // be stored below for the later removal.
            TOOLINFO ti = tiHit;
            if (m_nFlags & WF_TRACKINGTOOLTIPS)
                ti.uFlags |= TTF_TRACK;
            pToolTip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
            pToolTip->SendMessage(TTM_ACTIVATE, TRUE);
            if (m_nFlags & WF_TRACKINGTOOLTIPS)
                pToolTip->SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
            ::SetWindowPos(pToolTip->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                           SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
        }
        else
        {
            pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
        }
        RelayToolTipMessage(pToolTip, pMsg);

        // The previous tool goes only now, after the relay.
        if (pState->m_pLastInfo != nullptr && pState->m_pLastInfo->cbSize != 0)
            pToolTip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(pState->m_pLastInfo));
        pState->m_pLastHit = pHitWnd;
        pState->m_nLastHit = nHit;
        if (pState->m_pLastInfo == nullptr)
            pState->m_pLastInfo = new TOOLINFO();
        *pState->m_pLastInfo = tiHit;
        // Size 0 marks that no tool is registered, and the removal above tests for it.
        if (nHit == -1)
            pState->m_pLastInfo->cbSize = 0;
        // The tip control copied the text: a text the hit test allocated goes.
        if (tiHit.lpszText != LPSTR_TEXTCALLBACK && tiHit.hinst == nullptr)
        {
            // An overriding hit test must therefore allocate its text with malloc. With no hit the
            // pointer is still null, which free accepts.
            std::free(tiHit.lpszText);
            pState->m_pLastInfo->lpszText = nullptr;
        }
    }
    else
    {
        // Still the same tool: nothing is registered again, but the tip needs the mouse messages
        // to run its delays.
        if (nHit != -1)
            RelayToolTipMessage(pToolTip, pMsg);
        if (tiHit.lpszText != LPSTR_TEXTCALLBACK && tiHit.hinst == nullptr)
            std::free(tiHit.lpszText);
    }
}

// Answers the tip's request for text from the string resource with the command's id. FALSE, for id
// 0 or a missing string, leaves the request to others.
BOOL CWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    // Text of the command's string after its "\n" (the whole string when
    // it has none).
    UINT_PTR nID = pNMHDR->idFrom;
    bool bWide = pNMHDR->code == TTN_NEEDTEXTW;
    UINT uFlags =
        bWide ? reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags : reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags;
    // For a tool identified by its window, idFrom is a handle and has to be turned into the
    // control's id first.
    if (uFlags & TTF_IDISHWND)
        nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
    if (nID == 0)
        return FALSE;
    char szFull[256];
    if (AfxLoadString(static_cast<UINT>(nID), szFull, sizeof szFull) == 0)
        return FALSE;
    const char* pszTip = std::strchr(szFull, '\n');
    // The resource text "Save the file\nSave" gives the tip "Save"; the part before the line break
    // is skipped.
    pszTip = pszTip != nullptr ? pszTip + 1 : szFull;
    if (bWide)
    {
        auto* pTTT = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        ::MultiByteToWideChar(CP_ACP, 0, pszTip, -1, pTTT->szText, 80);
        // The conversion does not add a terminator when the text fills the 80 characters, so the
        // last one is set here. lstrcpynA in the other branch ends its text by itself.
        pTTT->szText[79] = L'\0';
    }
    else
    {
        auto* pTTT = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        lstrcpynA(pTTT->szText, pszTip, 80);
    }
    if (pResult != nullptr)
        *pResult = 0;
    // Tips show above other pop-ups.
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Base handlers: default processing, plus reflection to the child control
// and forwarding of system-wide changes to the descendants.

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // The arguments are unnamed because Default takes the original message from the thread state.
    // An override that passes changed values to its base handler therefore does not change what
    // the default processing sees. The same goes for the handlers below.
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    // A result of FALSE stops the creation, and CreateEx then reports failure.
    return static_cast<BOOL>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnNcDestroy()
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnNcPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    // The platform's default fills the background with the class brush. Classes registered without
    // one leave the old pixels and answer that nothing was erased.
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnSizing(UINT, LPRECT)
{
    Default();
}
void CWnd::OnMoving(UINT, LPRECT)
{
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    // The platform's default for this message sends WM_SIZE and WM_MOVE. An override that does not
    // call it stops OnSize and OnMove from being reached.
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcActivate(BOOL)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDblClk(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    // The platform's default passes the wheel on to the parent, so a control that does not scroll
    // leaves it to the window around it.
    return static_cast<BOOL>(Default());
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
void CWnd::OnCancelMode()
{
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
void CWnd::OnEnterIdle(UINT, CWnd*)
{
    Default();
}
BOOL CWnd::OnQueryNewPalette()
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnPaletteChanged(CWnd*)
{
    Default();
}
void CWnd::OnFontChange()
{
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU)
{
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A bar that is a control with an object may handle its own scrolling first. For the window's
    // built-in bars the pointer is null and the default runs.
    if (pScrollBar != nullptr && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg())
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg())
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult;
    // lResult is read only when the control has answered; ReflectChildNotify reports success just
    // with a brush filled in.
    if (pWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    // WM_CTLCOLOR with a packed structure is the framework's own form. The default procedure
    // expects the separate messages, so number and parameters are rebuilt: control type 1 gives
    // WM_CTLCOLOREDIT again.
    if (msg.message == WM_CTLCOLOR)
    {
        // Folded form: hand the platform its own message back.
        auto* pCtl = reinterpret_cast<AFX_CTLCOLOR*>(msg.lParam);
        return reinterpret_cast<HBRUSH>(DefWindowProc(WM_CTLCOLORMSGBOX + pCtl->nCtlType,
                                                      reinterpret_cast<WPARAM>(pCtl->hDC),
                                                      reinterpret_cast<LPARAM>(pCtl->hWnd)));
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item hwndItem holds a menu and not a window, so there is no control to ask.
    if (lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType != ODT_MENU)
    {
        // This message names the control by id and carries no handle, so the control is searched
        // for. It needs an attached object, since a temporary wrapper would have no handler to
        // measure with.
        CWnd* pChild = GetDescendantWindow(nIDCtl, TRUE);
        if (pChild != nullptr && pChild->SendChildNotifyLastMsg())
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT lResult;
    // The comparison result comes from the control itself when it sorts its own items; otherwise
    // default processing supplies it.
    if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (ReflectLastMsg(lpDeleteItemStruct->hwndItem))
        return;
    Default();
}

int CWnd::OnCharToItem(UINT, CListBox* pListBox, UINT)
{
    LRESULT lResult;
    if (pListBox != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pListBox)->m_hWnd, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

int CWnd::OnVKeyToItem(UINT, CListBox* pListBox, UINT)
{
    LRESULT lResult;
    if (pListBox != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pListBox)->m_hWnd, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    // The creation and destruction forms carry the child's handle in lParam. The mouse forms carry
    // a position there, which must not be taken for a handle.
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
        ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
        return;
    Default();
}

void CWnd::OnSettingChange(UINT, LPCTSTR)
{
    Default();
    // Forwarded by windows that are not children: the walk goes through the levels below, so a
    // child forwarding as well would deliver the change twice. Windows without an attached object
    // are left out.
    if (!(GetStyle() & WS_CHILD))
    {
        const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
        SendMessageToDescendants(msg.message, msg.wParam, msg.lParam, TRUE, TRUE);
    }
}

void CWnd::OnSysColorChange()
{
    // Default processing comes before the forwarding, as in the other two system-wide handlers
    // here.
    Default();
    if (!(GetStyle() & WS_CHILD))
        SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
}

void CWnd::OnDisplayChange(UINT, int, int)
{
    Default();
    if (!(GetStyle() & WS_CHILD))
    {
        // The values are read from the current message and passed by value, so the record may
        // change while the descendants are called.
        const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
        SendMessageToDescendants(msg.message, msg.wParam, msg.lParam, TRUE, TRUE);
    }
}

// The maps of derived classes lead here in the end, so these messages are handled without an entry
// of their own. The other base handlers above run only when a derived map lists the message. The
// tip requests cover the full id range because they come with the id of the tip window.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_CHARTOITEM()
    ON_WM_VKEYTOITEM()
    ON_WM_PARENTNOTIFY()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_DISPLAYCHANGE()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CWnd::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CWnd::OnToolTipText)
END_MESSAGE_MAP()
