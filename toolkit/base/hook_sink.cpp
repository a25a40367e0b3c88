#include "toolkit/base/hook_sink.h"

#include "toolkit/base/startup_order.h"

#include "toolkit/base/pointer_snapshot.h"

#include <vector>

// One subclassed window. A chain in use (a message being dispatched through
// it, or a detach notification running) is not deleted when it leaves the
// map: the last user deletes it.
class CExtHookSink::HookChains_t
{
public:
    explicit HookChains_t(HWND hWnd) : m_hWndHooked(hWnd) {}

    HookSinkArray_t m_arrHookSinks;
    HWND m_hWndHooked;
    WNDPROC m_pWndProcSaved = nullptr; // the procedure the chain procedure replaced
    int m_nUseCount = 0;
    bool m_bDetached = false; // out of the map; deleted when no longer in use

    INT_PTR Find(const CExtHookSink* pSink) const
    {
        for (INT_PTR i = 0; i < m_arrHookSinks.GetSize(); ++i)
            if (m_arrHookSinks.GetAt(i) == pSink)
                return i;
        return -1;
    }
    void TakeSnapshot(CExtPointerSnapshot<CExtHookSink>& sinks) const
    {
        for (INT_PTR i = 0; i < m_arrHookSinks.GetSize(); ++i)
            sinks.Add(m_arrHookSinks.GetAt(i));
    }
    void Use() { ++m_nUseCount; }
    // After the last Release of a detached chain the object is gone.
    void Release()
    {
        if (--m_nUseCount == 0 && m_bDetached)
            delete this;
    }

    LRESULT Dispatch(UINT nMessage, WPARAM wParam, LPARAM lParam);
    // Deletes the auto-delete sinks, empties the chain and puts the saved
    // procedure back when the chain procedure is still the window's; then
    // leaves the map. When another procedure sits over the chain procedure
    // and the window stays (bWindowGoing false), the chain stays beneath it,
    // empty, and keeps passing messages on. The chain may be gone afterwards.
    void Unsubclass(bool bWindowGoing);

private:
    LRESULT DispatchThroughSinks(UINT nMessage, WPARAM wParam, LPARAM lParam);
};

namespace {

typedef CMap<HWND, HWND, CExtHookSink::HookChains_t*, CExtHookSink::HookChains_t*> HookChainMap_t;

LRESULT CALLBACK HookChainWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

bool g_bChainMapGone = false; // set at exit, once the map is destroyed

// The process-wide map of chains; it owns them. At exit every chain still
// there is unsubclassed where that can be done and deleted.
class HookChainMap
{
public:
    HookChainMap() : m_map(10) { m_map.InitHashTable(17); }
    ~HookChainMap()
    {
        POSITION pos = m_map.GetStartPosition();
        while (pos != nullptr)
        {
            HWND hWnd = nullptr;
            CExtHookSink::HookChains_t* pChain = nullptr;
            m_map.GetNextAssoc(pos, hWnd, pChain);
            if (pChain->m_pWndProcSaved != nullptr && ::IsWindow(hWnd) &&
                reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == HookChainWndProc)
                ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pChain->m_pWndProcSaved));
            pChain->m_bDetached = true;
            if (pChain->m_nUseCount == 0)
                delete pChain;
        }
        m_map.RemoveAll();
        g_bChainMapGone = true;
    }
    HookChainMap_t m_map;
};

// nullptr once the map is gone (sinks destroyed late at exit).
HookChainMap_t* ChainMap()
{
    if (g_bChainMapGone)
        return nullptr;
    static HookChainMap s_chains;
    static ExtStartupMark s_mark(1, "hook chain map");
    return &s_chains.m_map;
}

} // namespace

void CExtHookSink::BuildChainMap()
{
    ChainMap();
}

namespace {

CExtHookSink::HookChains_t* FindChain(HWND hWnd)
{
    HookChainMap_t* pMap = ChainMap();
    CExtHookSink::HookChains_t* pChain = nullptr;
    if (pMap == nullptr || hWnd == nullptr || !pMap->Lookup(hWnd, pChain))
        return nullptr;
    return pChain;
}

// A framework exception thrown by a sink ends the dispatch of that message
// and is reported as the framework reports those of window procedures.
LRESULT ReportSinkException(CException* e, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = nMessage;
    msg.wParam = wParam;
    msg.lParam = lParam;
    try
    {
        CWinThread* pThread = ::AfxGetThread();
        if (pThread != nullptr)
            lResult = pThread->ProcessWndProcException(e, &msg);
    }
    catch (...)
    {}
    e->Delete();
    return lResult;
}

// Keeps the framework's record of the message being sent (what the sinks'
// CallOriginal operations and the framework's Default read) for the time of
// one dispatch, then restores the one it replaced.
class LastSentMessageScope
{
public:
    LastSentMessageScope(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) : m_pState(::AfxGetThreadState())
    {
        m_msgSaved = m_pState->m_lastSentMsg;
        m_pState->m_lastSentMsg.hwnd = hWnd;
        m_pState->m_lastSentMsg.message = nMessage;
        m_pState->m_lastSentMsg.wParam = wParam;
        m_pState->m_lastSentMsg.lParam = lParam;
    }
    ~LastSentMessageScope() { m_pState->m_lastSentMsg = m_msgSaved; }
    LastSentMessageScope(const LastSentMessageScope&) = delete;
    LastSentMessageScope& operator=(const LastSentMessageScope&) = delete;

private:
    AFX_THREAD_STATE* m_pState;
    MSG m_msgSaved;
};

LRESULT CALLBACK HookChainWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    try
    {
        LastSentMessageScope scope(hWnd, nMessage, wParam, lParam);
        CExtHookSink::HookChains_t* pChain = FindChain(hWnd);
        if (pChain == nullptr)
            return 0;
        const LRESULT lResult = pChain->Dispatch(nMessage, wParam, lParam);
        // The window went away during the message without WM_NCDESTROY
        // passing through the chain: forget it.
        if (nMessage == WM_NCDESTROY || !::IsWindow(hWnd))
        {
            pChain = FindChain(hWnd);
            if (pChain != nullptr)
                pChain->Unsubclass(true);
        }
        return lResult;
    }
    catch (CException* e)
    {
        return ReportSinkException(e, hWnd, nMessage, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

LRESULT CExtHookSink::HookChains_t::Dispatch(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const HWND hWnd = m_hWndHooked;
    LRESULT lResult = 0;
    Use();
    try
    {
        lResult = DispatchThroughSinks(nMessage, wParam, lParam);
    }
    catch (CException* e)
    {
        lResult = ReportSinkException(e, hWnd, nMessage, wParam, lParam);
    }
    catch (...)
    {}
    Release();
    return lResult;
}

LRESULT CExtHookSink::HookChains_t::DispatchThroughSinks(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const HWND hWnd = m_hWndHooked;
    // The sinks as they are now; one that leaves the chain before its turn
    // is skipped, one that joins during the dispatch waits for the next message.
    CExtPointerSnapshot<CExtHookSink> sinks;
    TakeSnapshot(sinks);

    if (nMessage == WM_NCDESTROY)
    {
        bool bSwallowed = false;
        for (size_t i = 0; i < sinks.GetCount(); ++i)
        {
            CExtHookSink* pSink = sinks.GetAt(i);
            if (Find(pSink) < 0)
                continue;
            if ((pSink->m_nHookSinkFlags & HSF_SWALLOW_NCDESTROY) != 0)
            {
                bSwallowed = true;
                break;
            }
            pSink->OnHookedWindowDestroyed();
        }
        // The window's own procedure is back in place before it hears of
        // the destruction.
        const WNDPROC pfnSaved = m_pWndProcSaved;
        Unsubclass(true);
        if (bSwallowed || pfnSaved == nullptr)
            return 0;
        return ::CallWindowProcA(pfnSaved, hWnd, nMessage, wParam, lParam);
    }

    for (size_t i = 0; i < sinks.GetCount(); ++i)
    {
        CExtHookSink* pSink = sinks.GetAt(i);
        if (Find(pSink) < 0)
            continue;
        LRESULT lSinkResult = 0;
        if (pSink->OnHookWndMsg(lSinkResult, hWnd, nMessage, wParam, lParam))
            return lSinkResult;
    }

    if (m_pWndProcSaved == nullptr)
        return 0;
    const LRESULT lResult = ::CallWindowProcA(m_pWndProcSaved, hWnd, nMessage, wParam, lParam);

    if (m_bDetached || !::IsWindow(hWnd))
        return lResult;
    CExtPointerSnapshot<CExtHookSink> sinksAfter;
    TakeSnapshot(sinksAfter);
    for (size_t i = 0; i < sinksAfter.GetCount(); ++i)
    {
        CExtHookSink* pSink = sinksAfter.GetAt(i);
        if (Find(pSink) < 0)
            continue;
        pSink->OnPostHookWndMsg(lResult, hWnd, nMessage, wParam, lParam);
        if (m_bDetached || !::IsWindow(hWnd))
            break;
    }
    return lResult;
}

void CExtHookSink::HookChains_t::Unsubclass(bool bWindowGoing)
{
    CExtPointerSnapshot<CExtHookSink> sinks;
    TakeSnapshot(sinks);
    m_arrHookSinks.RemoveAll();
    Use();
    for (size_t i = 0; i < sinks.GetCount(); ++i)
    {
        CExtHookSink* pSink = sinks.GetAt(i);
        if (pSink->IsAutoDelete())
            delete pSink;
    }

    const bool bChainOnTop =
        ::IsWindow(m_hWndHooked) &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWndHooked, GWLP_WNDPROC)) == HookChainWndProc;
    if (bChainOnTop && m_pWndProcSaved != nullptr)
        ::SetWindowLongPtrA(m_hWndHooked, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pWndProcSaved));
    if (bChainOnTop || bWindowGoing || !::IsWindow(m_hWndHooked))
    {
        HookChainMap_t* pMap = ChainMap();
        HookChains_t* pMapped = nullptr;
        if (pMap != nullptr && pMap->Lookup(m_hWndHooked, pMapped) && pMapped == this)
            pMap->RemoveKey(m_hWndHooked);
        m_bDetached = true;
    }
    Release();
}

// ---------------------------------------------------------------------------

CExtHookSink::CExtHookSink(bool bTypedDispatch) : m_nHookSinkFlags(bTypedDispatch ? HSF_TYPED_DISPATCH : 0) {}

CExtHookSink::~CExtHookSink()
{
    HookChainMap_t* pMap = ChainMap();
    if (pMap == nullptr)
        return;
    POSITION pos = pMap->GetStartPosition();
    while (pos != nullptr)
    {
        HWND hWnd = nullptr;
        HookChains_t* pChain = nullptr;
        pMap->GetNextAssoc(pos, hWnd, pChain);
        const INT_PTR nIndex = pChain->Find(this);
        if (nIndex >= 0)
            pChain->m_arrHookSinks.RemoveAt(nIndex);
    }
}

bool CExtHookSink::IsAutoDelete()
{
    return false;
}

LRESULT CExtHookSink::CallOriginalWithMessage(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const HWND hWnd = ::AfxGetThreadState()->m_lastSentMsg.hwnd;
    HookChains_t* pChain = FindChain(hWnd);
    if (pChain == nullptr || pChain->m_pWndProcSaved == nullptr)
        return 0;
    return ::CallWindowProcA(pChain->m_pWndProcSaved, hWnd, nMessage, wParam, lParam);
}

LRESULT CExtHookSink::CallOriginalWithParams(WPARAM wParam, LPARAM lParam)
{
    return CallOriginalWithMessage(::AfxGetThreadState()->m_lastSentMsg.message, wParam, lParam);
}

LRESULT CExtHookSink::CallOriginal()
{
    const MSG& msg = ::AfxGetThreadState()->m_lastSentMsg;
    return CallOriginalWithMessage(msg.message, msg.wParam, msg.lParam);
}

bool CExtHookSink::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam)
{
    if ((m_nHookSinkFlags & HSF_TYPED_DISPATCH) == 0)
        return false;
    switch (nMessage)
    {
    case WM_PAINT:
        return OnHookPaint(lResult, hWndHooked, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND:
        return OnHookEraseBackground(lResult, hWndHooked, reinterpret_cast<HDC>(wParam));
    case WM_NOTIFY:
        return OnHookNotify(lResult, hWndHooked, static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam));
    case WM_NCPAINT:
        return OnHookNcPaint(lResult, hWndHooked, reinterpret_cast<HRGN>(wParam));
    case WM_COMMAND:
        return OnHookCmdMsg(lResult, hWndHooked, HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PRINT:
    case WM_PRINTCLIENT:
        return OnHookPrintClient(lResult, hWndHooked, reinterpret_cast<HDC>(wParam));
    default:
        return false;
    }
}

void CExtHookSink::OnPostHookWndMsg(LRESULT, HWND, UINT, WPARAM, LPARAM) {}

bool CExtHookSink::OnHookCmdMsg(LRESULT&, HWND, WORD, WORD, HWND)
{
    return false;
}

bool CExtHookSink::OnHookNotify(LRESULT&, HWND, int, NMHDR*)
{
    return false;
}

bool CExtHookSink::OnHookPaint(LRESULT&, HWND, HDC)
{
    return false;
}

bool CExtHookSink::OnHookEraseBackground(LRESULT&, HWND, HDC)
{
    return false;
}

bool CExtHookSink::OnHookPrintClient(LRESULT&, HWND, HDC)
{
    return false;
}

bool CExtHookSink::OnHookNcPaint(LRESULT&, HWND, HRGN)
{
    return false;
}

void CExtHookSink::OnHookedWindowDestroyed() {}

void CExtHookSink::OnHookWindowAttached(HWND) {}

void CExtHookSink::OnHookWindowDetached(HWND) {}

bool CExtHookSink::HookWindow(HWND hWnd, bool bRemove, bool bAddToHead)
{
    if (hWnd == nullptr)
        return false;
    HookChainMap_t* pMap = ChainMap();
    if (pMap == nullptr)
        return bRemove;

    HookChains_t* pChain = nullptr;
    if (bRemove)
    {
        if (!pMap->Lookup(hWnd, pChain) || pChain->Find(this) < 0)
            return true;
        pChain->Use();
        OnHookWindowDetached(hWnd);
        const INT_PTR nIndex = pChain->Find(this);
        if (nIndex < 0)
        {
            // Taken out meanwhile (the window went away, or the sink was
            // detached or deleted by the notification): nothing left to do.
            pChain->Release();
            return true;
        }
        pChain->m_arrHookSinks.RemoveAt(nIndex);
        if (pChain->m_arrHookSinks.GetSize() == 0 && !pChain->m_bDetached)
            pChain->Unsubclass(false);
        pChain->Release();
        if (IsAutoDelete())
            delete this;
        return true;
    }

    if (!::IsWindow(hWnd))
        return false;
    if (!pMap->Lookup(hWnd, pChain))
    {
        const LONG_PTR nOldProc =
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookChainWndProc));
        if (nOldProc == 0)
            return false; // not ours to subclass (another process's window)
        pChain = new HookChains_t(hWnd);
        pChain->m_pWndProcSaved = reinterpret_cast<WNDPROC>(nOldProc);
        pMap->SetAt(hWnd, pChain);
    }
    if (pChain->Find(this) >= 0)
        return true;
    if (bAddToHead)
        pChain->m_arrHookSinks.InsertAt(0, this);
    else
        pChain->m_arrHookSinks.Add(this);
    OnHookWindowAttached(hWnd);
    return true;
}

void CExtHookSink::UnhookAllWindows()
{
    HookChainMap_t* pMap = ChainMap();
    if (pMap == nullptr)
        return;
    std::vector<HWND> vecWindows;
    POSITION pos = pMap->GetStartPosition();
    while (pos != nullptr)
    {
        HWND hWnd = nullptr;
        HookChains_t* pChain = nullptr;
        pMap->GetNextAssoc(pos, hWnd, pChain);
        if (pChain->Find(this) >= 0)
            vecWindows.push_back(hWnd);
    }
    for (HWND hWnd : vecWindows)
        HookWindow(hWnd, true, false);
}

bool CExtHookSink::IsHookedTo(HWND hWnd) const
{
    HookChains_t* pChain = FindChain(hWnd);
    return pChain != nullptr && pChain->Find(this) >= 0;
}
