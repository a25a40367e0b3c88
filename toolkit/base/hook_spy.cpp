/*
 * Delivers a thread's Windows hook events to registered spy objects. Each hook kind has one list
 * of spies and at most one system hook, installed when the first spy registers and removed when
 * the last one leaves. A hook procedure fetches its list, walks a snapshot of it and calls one
 * HookSpy operation per spy until one returns true. Most of those operations pack the event into a
 * MSG and send it through RouteMessage, which offers it to the spy's chance steps and its typed
 * handler. The lists are process-wide statics, so code reaching them at exit must expect GetLists
 * to return nullptr.
 */
#include "toolkit/base/hook_spy.h"

#include "toolkit/base/startup_order.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/base/pointer_snapshot.h"

namespace {

bool g_bKindListsGone = false; // set at exit, once the lists are destroyed

// Both the size of the table in GetLists and the bound of the loops over it.
const int kKindCount = 7;

// A framework exception thrown by a spy ends the walk; the event goes on to
// the next hook.
void DropSpyException(CException* e)
{
    // Framework exceptions are caught by pointer, so the handler that ends one has to free it
    // through Delete.
    e->Delete();
}

POINT ClientPoint(HWND hWnd, int x, int y)
{
    POINT pt = {x, y};
    ::ScreenToClient(hWnd, &pt);
    return pt;
}

} // namespace

// ---------------------------------------------------------------------------
// Kind lists

CExtHookSpy::HookKindList::HookKindList(int nHookId, HOOKPROC pfnHookProc, DWORD dwKindBits)
    : m_listSpies(10), m_mapSpies(10), m_hHook(nullptr), m_nHookId(nHookId), m_pfnHookProc(pfnHookProc),
      m_dwKindBits(dwKindBits)
{}

// Each element sets the flag, so the lists count as gone from the first one destroyed. A spy
// destroyed later at exit then gets nullptr from GetLists and does not touch dead lists.
CExtHookSpy::HookKindList::~HookKindList()
{
    if (m_hHook != nullptr)
        ::UnhookWindowsHookEx(m_hHook);
    m_hHook = nullptr;
    g_bKindListsGone = true;
}

// Builds the table on first use and returns its first element, or nullptr once destruction at exit
// has begun.
CExtHookSpy::HookKindList* CExtHookSpy::HookKindList::GetLists()
{
    if (g_bKindListsGone)
        return nullptr;
    // The order is fixed: the hook procedures pick their list by position, from 0 in MouseProc to
    // 6 in CbtProc. Moving a row without changing the matching index would hand events to the
    // wrong spies.
    static HookKindList s_lists[kKindCount] = {
        {WH_MOUSE, MouseProc, HSF_MOUSE_ALL},
        {WH_KEYBOARD, KeyboardProc, HSF_KEYBOARD},
        {WH_GETMESSAGE, GetMessageProc, HSF_GET_MESSAGE},
        {WH_SYSMSGFILTER, SysMsgFilterProc, HSF_SYS_MSG_FILTER},
        {WH_CALLWNDPROC, CallWndProcProc, HSF_CALL_WND_PROC},
        {WH_CALLWNDPROCRET, CallWndProcRetProc, HSF_CALL_WND_PROC_RET},
        {WH_CBT, CbtProc, HSF_CBT},
    };
    static ExtStartupMark s_mark(1, "hook kind lists");
    return s_lists;
}

// Compares only the pointer value and never reads through it, so it can be asked about a spy that
// may already be deleted.
bool CExtHookSpy::HookKindList::Contains(CExtHookSpy* pSpy) const
{
    bool bListed = false;
    // Presence of the key is the answer; the stored value is not looked at.
    return m_mapSpies.Lookup(pSpy, bListed) != FALSE;
}

// Takes from the mask just the bits of this kind, so HookSpy can pass the same mask to every list.
// A spy already listed gains the new bits but keeps its place, whatever bAddToHead says.
void CExtHookSpy::HookKindList::Register(CExtHookSpy* pSpy, DWORD dwMask, bool bAddToHead)
{
    const DWORD dwBits = dwMask & m_dwKindBits;
    if (dwBits == 0)
        return;
    pSpy->m_dwHookSpyFlags |= dwBits;
    if (Contains(pSpy))
        return;
    const bool bWasEmpty = m_listSpies.IsEmpty() != FALSE;
    if (bAddToHead)
        m_listSpies.AddHead(pSpy);
    else
        m_listSpies.AddTail(pSpy);
    // The map mirrors the list for quick lookups in Contains; Register and Unregister have to
    // change both together.
    m_mapSpies.SetAt(pSpy, true);
    // The hook covers the calling thread only, which is why no module handle is given. Spies
    // therefore see the events of the thread that registered the first of them.
    if (bWasEmpty && m_hHook == nullptr)
        m_hHook = ::SetWindowsHookExA(m_nHookId, m_pfnHookProc, nullptr, ::GetCurrentThreadId());
}

void CExtHookSpy::HookKindList::Unregister(CExtHookSpy* pSpy, DWORD dwMask)
{
    // Bits the spy does not hold drop out here, so unregistering twice, or from a kind never asked
    // for, changes nothing.
    const DWORD dwBits = dwMask & m_dwKindBits & pSpy->m_dwHookSpyFlags;
    if (dwBits == 0)
        return;
    pSpy->m_dwHookSpyFlags &= ~dwBits;
    // The mouse list serves several bits. A spy holding HSF_MOUSE_MOVE and HSF_MOUSE_CLICK that
    // gives up the first stays listed for the second.
    if ((pSpy->m_dwHookSpyFlags & m_dwKindBits) != 0)
        return; // still interested in another mouse event
    POSITION pos = m_listSpies.Find(pSpy);
    if (pos != nullptr)
        m_listSpies.RemoveAt(pos);
    m_mapSpies.RemoveKey(pSpy);
    if (m_listSpies.IsEmpty() && m_hHook != nullptr)
    {
        ::UnhookWindowsHookEx(m_hHook);
        // Register installs a hook only while this is null, so it must be cleared for a later spy
        // to get one.
        m_hHook = nullptr;
    }
}

// Offers one event to the listed spies in order and stops at the first for which fn returns true.
// An exception from fn leaves the walk and is caught by the hook procedure.
template <class Fn>
bool CExtHookSpy::HookKindList::Walk(DWORD dwKindBit, Fn fn)
{
    // Spies may register, unregister or be deleted while they are called, so the walk runs over a
    // copy; one added meanwhile waits for the next event.
    CExtPointerSnapshot<CExtHookSpy> spies;
    for (POSITION pos = m_listSpies.GetHeadPosition(); pos != nullptr;)
        spies.Add(m_listSpies.GetNext(pos));
    for (size_t i = 0; i < spies.GetCount(); ++i)
    {
        CExtHookSpy* pSpy = spies.GetAt(i);
        // Contains has to come first: a spy deleted during the walk has left the list through its
        // destructor, and reading its flags would touch freed memory. The flag test skips spies
        // listed for another mouse event.
        if (!Contains(pSpy) || (pSpy->m_dwHookSpyFlags & dwKindBit) == 0)
            continue;
        if (fn(pSpy))
            return true;
    }
    return false;
}

LRESULT CALLBACK CExtHookSpy::HookKindList::MouseProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookKindList* pLists = GetLists();
    if (pLists == nullptr)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    HookKindList& list = pLists[0];
    // Copied before the walk, since a spy that unregisters during it can empty the list and reset
    // m_hHook.
    const HHOOK hHook = list.m_hHook;
    // Other codes go straight to the next hook. HC_NOREMOVE marks a message that was only peeked
    // at, so skipping it keeps spies from seeing the same event twice.
    if (nCode == HC_ACTION && lParam != 0)
    {
        MOUSEHOOKSTRUCTEX* pMHS = reinterpret_cast<MOUSEHOOKSTRUCTEX*>(lParam);
        const UINT nMessage = static_cast<UINT>(wParam);
        const HWND hWnd = pMHS->hwnd;
        const int x = pMHS->pt.x;
        const int y = pMHS->pt.y;
        bool bHandled = false;
        try
        {
            if (nMessage == WM_NCMOUSEMOVE)
            {
                // Non-client moves and clicks are passed in screen coordinates whatever the spy's
                // options say.
                bHandled = list.Walk(HSF_MOUSE_MOVE_NC,
                                     [&](CExtHookSpy* pSpy) { return pSpy->HookSpyMouseMove(hWnd, 0, x, y); });
            }
            else if (nMessage == WM_MOUSEMOVE)
            {
                bHandled = list.Walk(HSF_MOUSE_MOVE, [&](CExtHookSpy* pSpy) {
                    // The option belongs to the spy, so the conversion is decided per spy inside
                    // the walk, not once for the event.
                    if ((pSpy->m_nHookSpyOptions & HSO_CLIENT_COORDINATES) == 0)
                        return pSpy->HookSpyMouseMove(hWnd, 0, x, y);
                    const POINT pt = ClientPoint(hWnd, x, y);
                    return pSpy->HookSpyMouseMove(hWnd, 0, pt.x, pt.y);
                });
            }
            else if (nMessage >= WM_NCLBUTTONDOWN && nMessage <= WM_NCMBUTTONDBLCLK)
            {
                // The range 0x00A1 to 0x00A9 covers down, up and double-click of the left, right
                // and middle buttons; the client range below, 0x0201 to 0x0209, does the same and
                // ends just before WM_MOUSEWHEEL at 0x020A.
                bHandled = list.Walk(HSF_MOUSE_CLICK_NC, [&](CExtHookSpy* pSpy) {
                    return pSpy->HookSpyMouseClick(hWnd, nMessage, 0, x, y);
                });
            }
            else if (nMessage >= WM_LBUTTONDOWN && nMessage <= WM_MBUTTONDBLCLK)
            {
                bHandled = list.Walk(HSF_MOUSE_CLICK, [&](CExtHookSpy* pSpy) {
                    if ((pSpy->m_nHookSpyOptions & HSO_CLIENT_COORDINATES) == 0)
                        return pSpy->HookSpyMouseClick(hWnd, nMessage, 0, x, y);
                    const POINT pt = ClientPoint(hWnd, x, y);
                    return pSpy->HookSpyMouseClick(hWnd, nMessage, 0, pt.x, pt.y);
                });
            }
            else if (nMessage == WM_MOUSEWHEEL)
            {
                bHandled = list.Walk(HSF_MOUSE_WHEEL,
                                     [&](CExtHookSpy* pSpy) { return pSpy->HookSpyMouseWheel(wParam, pMHS); });
            }
        }
        catch (CException* e)
        {
            DropSpyException(e);
        }
        catch (...)
        {}
        if (bHandled)
            return 1; // the message is discarded
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CExtHookSpy::HookKindList::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookKindList* pLists = GetLists();
    if (pLists == nullptr)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    HookKindList& list = pLists[1];
    const HHOOK hHook = list.m_hHook;
    if (nCode == HC_ACTION)
    {
        const UINT nVirtualKey = static_cast<UINT>(wParam);
        const UINT nRepeatCount = LOWORD(lParam);
        // The high word holds the scan code and the KF_ flags, among them KF_UP, which HookSpyKey
        // tests.
        const UINT nKeyFlags = HIWORD(lParam);
        bool bHandled = false;
        try
        {
            bHandled = list.Walk(HSF_KEYBOARD, [&](CExtHookSpy* pSpy) {
                return pSpy->HookSpyKey(nVirtualKey, nRepeatCount, nKeyFlags);
            });
        }
        catch (CException* e)
        {
            DropSpyException(e);
        }
        catch (...)
        {}
        if (bHandled)
            return 1; // the key is discarded
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

// Shared by the five kinds whose spies get the raw hook arguments. The next hook is skipped only
// when a spy returns true and also clears bCallNextHook; lResult counts in that case alone.
LRESULT CExtHookSpy::HookKindList::CallRawOperation(int nCode, WPARAM wParam, LPARAM lParam,
                                                    bool (CExtHookSpy::*pfnRaw)(bool&, LRESULT&, int, WPARAM, LPARAM))
{
    const HHOOK hHook = m_hHook;
    bool bCallNextHook = true;
    LRESULT lResult = 0;
    bool bHandled = false;
    try
    {
        bHandled = Walk(m_dwKindBits, [&](CExtHookSpy* pSpy) {
            // Reset for each spy, so that values left by one that declined do not carry over to
            // the next.
            bCallNextHook = true;
            lResult = 0;
            return (pSpy->*pfnRaw)(bCallNextHook, lResult, nCode, wParam, lParam);
        });
    }
    catch (CException* e)
    {
        DropSpyException(e);
        bHandled = false;
    }
    catch (...)
    {
        bHandled = false;
    }
    if (bHandled && !bCallNextHook)
        return lResult;
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CExtHookSpy::HookKindList::GetMessageProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookKindList* pLists = GetLists();
    if (pLists == nullptr)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    return pLists[2].CallRawOperation(nCode, wParam, lParam, &CExtHookSpy::HookSpyGetMessage);
}

LRESULT CALLBACK CExtHookSpy::HookKindList::SysMsgFilterProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookKindList* pLists = GetLists();
    if (pLists == nullptr)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    return pLists[3].CallRawOperation(nCode, wParam, lParam, &CExtHookSpy::HookSpySysMsgFilter);
}

LRESULT CALLBACK CExtHookSpy::HookKindList::CallWndProcProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookKindList* pLists = GetLists();
    if (pLists == nullptr)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    // Any nonzero wParam becomes 1, both for the spies and for the next hook.
    return pLists[4].CallRawOperation(nCode, wParam != 0 ? 1 : 0, lParam, &CExtHookSpy::HookSpyCallWndProc);
}

LRESULT CALLBACK CExtHookSpy::HookKindList::CallWndProcRetProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookKindList* pLists = GetLists();
    if (pLists == nullptr)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    return pLists[5].CallRawOperation(nCode, wParam != 0 ? 1 : 0, lParam, &CExtHookSpy::HookSpyCallWndProcRet);
}

LRESULT CALLBACK CExtHookSpy::HookKindList::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookKindList* pLists = GetLists();
    if (pLists == nullptr)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    return pLists[6].CallRawOperation(nCode, wParam, lParam, &CExtHookSpy::HookSpyCbt);
}

// ---------------------------------------------------------------------------
// Spies

CExtHookSpy::CExtHookSpy(DWORD dwMask) : m_dwHookSpyFlags(0), m_nHookSpyOptions(0)
{
    // Spies hooked at construction go to the head, so the newest is offered an event first.
    if (dwMask != 0)
        HookSpy(dwMask, true);
}

// Leaving every list here is what lets Walk recognise a deleted spy by Contains.
CExtHookSpy::~CExtHookSpy()
{
    UnhookSpy(HSF_ALL);
}

// A zero mask means unhook everything. Otherwise the bits are added to those already held, and the
// resulting flags are returned.
DWORD CExtHookSpy::HookSpy(DWORD dwMask, bool bAddToHead)
{
    if (dwMask == 0)
        return UnhookSpy(HSF_ALL);
    HookKindList* pLists = HookKindList::GetLists();
    if (pLists != nullptr)
        for (int i = 0; i < kKindCount; ++i)
            pLists[i].Register(this, dwMask, bAddToHead);
    // Routing bits only steer events that a kind list delivers, so they are kept only when at
    // least one kind is registered.
    if ((m_dwHookSpyFlags & HSF_ALL_KINDS) != 0)
        m_dwHookSpyFlags |= dwMask & HSF_ROUTING;
    return m_dwHookSpyFlags;
}

DWORD CExtHookSpy::UnhookSpy(DWORD dwMask)
{
    HookKindList* pLists = HookKindList::GetLists();
    if (pLists != nullptr)
        for (int i = 0; i < kKindCount; ++i)
            pLists[i].Unregister(this, dwMask);
    // While any kind remains, the routing bits stay even if the mask names them.
    if ((m_dwHookSpyFlags & HSF_ALL_KINDS) == 0)
        m_dwHookSpyFlags &= ~(dwMask & HSF_ROUTING);
    return m_dwHookSpyFlags;
}

bool CExtHookSpy::IsHooked(DWORD dwMask) const
{
    if (dwMask == 0)
        return false;
    HookKindList* pLists = HookKindList::GetLists();
    if (pLists == nullptr)
        return false;
    // The map is keyed by non-const pointers; the spy itself is not changed.
    CExtHookSpy* pThis = const_cast<CExtHookSpy*>(this);
    for (int i = 0; i < kKindCount; ++i)
        if (pLists[i].Contains(pThis))
            return true;
    return false;
}

// For a mask naming several kinds, the first match in table order is returned. Routing bits alone
// give nullptr.
const CExtHookSpy::HookKindList* CExtHookSpy::GetKindList(DWORD dwKindBit)
{
    HookKindList* pLists = HookKindList::GetLists();
    if (pLists == nullptr || (dwKindBit & HSF_ALL_KINDS) == 0)
        return nullptr;
    for (int i = 0; i < kKindCount; ++i)
        if ((pLists[i].m_dwKindBits & dwKindBit) != 0)
            return &pLists[i];
    return nullptr;
}

// Offers the message to the first chance, the second chance, the typed handler and the last
// chance, in that order, until one returns true. The chance steps run only if their flag is set.
bool CExtHookSpy::RouteMessage(MSG* pMSG, bool (CExtHookSpy::*pfnTyped)(MSG*), bool bLastChanceWhenUnhooked)
{
    // One copy serves the whole routing, so a routing flag changed by a handler takes effect with
    // the next message.
    const DWORD dwFlags = m_dwHookSpyFlags;
    if ((dwFlags & HSF_FIRST_CHANCE) != 0)
    {
        if (OnHookSpyFirstChance(pMSG))
            return true;
        // A chance step may have unhooked the spy; it then gets no further steps and the message
        // counts as not consumed.
        if (!IsHooked())
            return false;
    }
    if ((dwFlags & HSF_SECOND_CHANCE) != 0)
    {
        if (OnHookSpySecondChance(pMSG))
            return true;
        if (!IsHooked())
            return false;
    }
    if ((this->*pfnTyped)(pMSG))
        return true;
    if ((dwFlags & HSF_LAST_CHANCE) != 0 && (bLastChanceWhenUnhooked || IsHooked()))
        return OnHookSpyLastChance(pMSG);
    return false;
}

bool CExtHookSpy::HookSpyMouseWheel(WPARAM, MOUSEHOOKSTRUCTEX* pMHS)
{
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pMHS == nullptr || pHolder == nullptr || !pHolder->m_bOsWin2000Plus)
        return false;
    // The high word is signed: positive when the wheel turns forward. Only its sign is used, so
    // 120 and 240 give the same line count.
    const short nDelta = static_cast<short>(HIWORD(pMHS->mouseData));
    if (nDelta == 0)
        return true; // nothing to scroll: swallowed
    int nLines = pHolder->GetWheelScrollLines();
    if (nLines == CExtPmHolder::WHEEL_LINES_PAGE)
        return false; // a page at a time: the window scrolls by its own page
    // With a setting of 3 lines and a delta of 120, nLines becomes 2, then -2, and the high word
    // of wParam is 0xFFFE. Settings of 1 and 2 are not reduced.
    if (nLines > 2)
        --nLines;
    if (nDelta > 0)
        nLines = -nLines;
    MSG msg = {};
    msg.hwnd = pMHS->hwnd;
    msg.message = WM_MOUSEWHEEL;
    // The high word carries signed lines, not the usual wheel delta, so a handler must read it as
    // a short; negative means forward.
    msg.wParam = MAKEWPARAM(0, static_cast<WORD>(nLines));
    msg.lParam = MAKELPARAM(static_cast<WORD>(pMHS->pt.x), static_cast<WORD>(pMHS->pt.y));
    return RouteMessage(&msg, &CExtHookSpy::OnHookSpyMouseWheelMsg, true);
}

// Ignores the coordinates passed in and asks for the cursor position instead, so lParam and pt are
// both in client coordinates. Non-client moves come here too and are also reported as
// WM_MOUSEMOVE.
bool CExtHookSpy::HookSpyMouseMove(HWND hWnd, WPARAM wParam, int, int)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    POINT pt = {};
    if (!::GetCursorPos(&pt))
        return false;
    ::ScreenToClient(hWnd, &pt);
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.wParam = wParam;
    // The casts keep the low 16 bits, so a point left of the client area survives as a signed
    // word: -5 becomes 0xFFFB.
    msg.lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
    msg.pt = pt;
    return RouteMessage(&msg, &CExtHookSpy::OnHookSpyMouseMoveMsg);
}

bool CExtHookSpy::HookSpyMouseClick(HWND hWnd, UINT nMessage, WPARAM wParam, int x, int y)
{
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = nMessage;
    msg.wParam = wParam;
    msg.lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    msg.pt = ClientPoint(hWnd, x, y);
    return RouteMessage(&msg, &CExtHookSpy::OnHookSpyMouseClickMsg);
}

bool CExtHookSpy::HookSpyKey(UINT nVirtualKey, UINT nRepeatCount, UINT nKeyFlags)
{
    MSG msg = {};
    msg.hwnd = ::GetFocus();
    // System keys are folded in as well: a key pressed with Alt arrives as WM_KEYDOWN, not
    // WM_SYSKEYDOWN.
    msg.message = (nKeyFlags & KF_UP) != 0 ? WM_KEYUP : WM_KEYDOWN;
    msg.wParam = nVirtualKey;
    // Rebuilds the layout of a key message: a repeat count of 1 with flags 0xC01E gives
    // 0xC01E0001, and KF_UP (0x8000) in it makes this a WM_KEYUP.
    msg.lParam = MAKELPARAM(static_cast<WORD>(nRepeatCount), static_cast<WORD>(nKeyFlags));
    return RouteMessage(&msg, &CExtHookSpy::OnHookSpyKeyMsg);
}

bool CExtHookSpy::HookSpyGetMessage(bool& bCallNextHook, LRESULT&, int nCode, WPARAM wParam, LPARAM lParam)
{
    // Messages peeked at without removal are skipped, as they would come by again when they are
    // removed.
    if (nCode != HC_ACTION || wParam != PM_REMOVE || lParam == 0)
        return false;
    // The handler gets the hook's own MSG, not a copy, so what it changes there is what the
    // message loop receives.
    if (!RouteMessage(reinterpret_cast<MSG*>(lParam), &CExtHookSpy::OnHookSpyGetMsg))
        return false;
    bCallNextHook = false;
    return true;
}

bool CExtHookSpy::HookSpySysMsgFilter(bool&, LRESULT&, int, WPARAM, LPARAM)
{
    return false;
}

// Works on a copy of the message, so changes made by a handler do not reach the window. True ends
// the walk, but bCallNextHook stays set and the next hook still runs.
bool CExtHookSpy::HookSpyCallWndProc(bool&, LRESULT&, int nCode, WPARAM, LPARAM lParam)
{
    if (nCode != HC_ACTION || lParam == 0)
        return false;
    const CWPSTRUCT* pCWP = reinterpret_cast<const CWPSTRUCT*>(lParam);
    MSG msg = {};
    msg.hwnd = pCWP->hwnd;
    msg.message = pCWP->message;
    msg.wParam = pCWP->wParam;
    msg.lParam = pCWP->lParam;
    return RouteMessage(&msg, &CExtHookSpy::OnHookSpyCallWndProcMsg);
}

bool CExtHookSpy::HookSpyCallWndProcRet(bool&, LRESULT&, int nCode, WPARAM, LPARAM lParam)
{
    if (nCode != HC_ACTION || lParam == 0)
        return false;
    const CWPRETSTRUCT* pCWPR = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    MSG msg = {};
    msg.hwnd = pCWPR->hwnd;
    msg.message = pCWPR->message;
    msg.wParam = pCWPR->wParam;
    msg.lParam = pCWPR->lParam;
    return RouteMessage(&msg, &CExtHookSpy::OnHookSpyCallWndProcRetMsg);
}

bool CExtHookSpy::HookSpyCbt(bool&, LRESULT&, int, WPARAM, LPARAM)
{
    return false;
}

// From here on the bodies return false, which RouteMessage reads as not consumed, so with them a
// message passes through every step and on to the next spy.
bool CExtHookSpy::OnHookSpyFirstChance(MSG*)
{
    return false;
}

bool CExtHookSpy::OnHookSpySecondChance(MSG*)
{
    return false;
}

bool CExtHookSpy::OnHookSpyLastChance(MSG*)
{
    return false;
}

bool CExtHookSpy::OnHookSpyMouseWheelMsg(MSG*)
{
    return false;
}

bool CExtHookSpy::OnHookSpyMouseMoveMsg(MSG*)
{
    return false;
}

bool CExtHookSpy::OnHookSpyMouseClickMsg(MSG*)
{
    return false;
}

bool CExtHookSpy::OnHookSpyKeyMsg(MSG*)
{
    return false;
}

// True keeps the message from later spies and from the next hook, but does not withdraw it from
// the message loop.
bool CExtHookSpy::OnHookSpyGetMsg(MSG*)
{
    return false;
}

bool CExtHookSpy::OnHookSpyCallWndProcMsg(MSG*)
{
    return false;
}

bool CExtHookSpy::OnHookSpyCallWndProcRetMsg(MSG*)
{
    return false;
}
