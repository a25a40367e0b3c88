// Mouse input of a tracked menu tree: the site's mouse hook and the menus'
// wheel, move and click handlers. The hook sees every mouse message of the
// thread first and hands it, in the active menu's client coordinates, to that
// menu; menus never take the capture.
#include "toolkit/menu/popup_menu_tear_off.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include "framework/input_clock.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <cstdlib>
#include <cstring>

using ext_menu_detail::IsWnd;

bool CExtPopupMenuWnd::g_bEatClosingClick = true;

namespace {

// The hover time of the platform when it tells none (its own default).
constexpr UINT HOVER_DEFAULT_MS = 400;

bool IsButtonMessage(UINT nMessage)
{
    switch (nMessage)
    {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Button releases (client and non-client). A right-button release counts as
// one, so that a context menu opened with the right button can be chosen from
// by releasing it over an item.
bool IsLeftOrRightButtonRelease(UINT nMessage)
{
    return nMessage == WM_LBUTTONUP || nMessage == WM_NCLBUTTONUP || nMessage == WM_RBUTTONUP ||
           nMessage == WM_NCRBUTTONUP;
}

// The hit test of a window; one of another thread that does not answer at
// once is taken as client area.
LRESULT HitTestOf(HWND hWnd, POINT ptScreen)
{
    const LPARAM lParam = MAKELPARAM(ptScreen.x, ptScreen.y);
    if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId())
        return ::SendMessageA(hWnd, WM_NCHITTEST, 0, lParam);
    DWORD_PTR nResult = HTCLIENT;
    if (!::SendMessageTimeoutA(hWnd, WM_NCHITTEST, 0, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK, 100, &nResult))
        return HTCLIENT;
    return static_cast<LRESULT>(nResult);
}

// Whether two points of the screen lie within the platform's drag distance
// of each other (SM_CXDRAG by SM_CYDRAG on either side): a pointer that
// stays so close has not moved on purpose.
bool IsWithinDragDistance(const CPoint& a, const CPoint& b)
{
    return std::abs(a.x - b.x) <= ::GetSystemMetrics(SM_CXDRAG) && std::abs(a.y - b.y) <= ::GetSystemMetrics(SM_CYDRAG);
}

// How long the pointer rests before it counts as pointing where it stands:
// the platform's hover time.
int64_t PointerRestMs()
{
    UINT nMs = 0;
    if (!::SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &nMs, 0) || nMs == 0)
        nMs = HOVER_DEFAULT_MS;
    return static_cast<int64_t>(nMs);
}

// The steady reading (CClock) at which the mouse message the hook is given
// was made, from the time the message carries. The hook runs before the
// message leaves the queue, while GetMessageTime still tells the message
// before it: a look at the queue without taking anything finds it, the
// first mouse message there, at the hook's point (the look runs the hooks
// again, not for action, and the platform may show a press as the double
// click it may become). Where it is not found, the time it is handled.
int64_t HookedMouseMessageMs(UINT nMessage, const POINT& pt)
{
    const bool bNonClient = nMessage >= WM_NCMOUSEMOVE && nMessage <= WM_NCMBUTTONDBLCLK;
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, bNonClient ? WM_NCMOUSEMOVE : WM_MOUSEFIRST,
                       bNonClient ? WM_NCMBUTTONDBLCLK : WM_MOUSELAST, PM_NOREMOVE | PM_NOYIELD | PM_QS_INPUT) &&
        msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE && msg.pt.x == pt.x && msg.pt.y == pt.y)
        return InputMilliseconds(msg.time);
    return CClock::Get().SteadyMilliseconds();
}

// The time of the mouse input the hook hands to the menus, while it does.
bool g_bHookedInput = false;
int64_t g_nHookedInputMs = 0;

// Marks the mouse input the hook hands on for its lifetime.
class HookedInputScope
{
public:
    explicit HookedInputScope(int64_t nMs) : m_bBefore(g_bHookedInput), m_nBefore(g_nHookedInputMs)
    {
        g_bHookedInput = true;
        g_nHookedInputMs = nMs;
    }
    ~HookedInputScope()
    {
        g_bHookedInput = m_bBefore;
        g_nHookedInputMs = m_nBefore;
    }
    HookedInputScope(const HookedInputScope&) = delete;
    HookedInputScope& operator=(const HookedInputScope&) = delete;

private:
    bool m_bBefore;
    int64_t m_nBefore;
};

bool IsMiniFrame(HWND hWnd)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    for (const CRuntimeClass* pClass = pWnd != nullptr ? pWnd->GetRuntimeClass() : nullptr; pClass != nullptr;
         pClass = pClass->m_pBaseClass)
        if (std::strcmp(pClass->m_lpszClassName, "CMiniFrameWnd") == 0)
            return true;
    return false;
}

} // namespace

void CExtPopupMenuWnd::NoteRowsPlaced()
{
    POINT pt = {-32767, -32767};
    ::GetCursorPos(&pt);
    m_ptRowsPlaced = pt;
    m_nRowsPlacedMs = CClock::Get().SteadyMilliseconds();
    m_bPointerLeftRowsPlaced = false;
    ++m_nRowsPlacement;
}

void CExtPopupMenuWnd::NotePointerMoveForAllMenus(const CPoint& ptScreen)
{
    for (CExtPopupMenuWnd* pMenu : GetAllMenus())
        if (pMenu->m_hWnd != nullptr && !pMenu->m_bPointerLeftRowsPlaced &&
            !IsWithinDragDistance(ptScreen, pMenu->m_ptRowsPlaced))
            pMenu->m_bPointerLeftRowsPlaced = true;
}

void CExtPopupMenuWnd::NoteRowsShown()
{
    m_nRowsPlacedMs = CClock::Get().SteadyMilliseconds();
}

bool CExtPopupMenuWnd::HasPointerSettledOnRows()
{
    // Judged by when the input was made: a press made before the rest was
    // over stays a press on rows not pointed at, however late a busy
    // thread handles it.
    const int64_t nInputMs = g_bHookedInput ? g_nHookedInputMs : CClock::Get().SteadyMilliseconds();
    return m_bPointerLeftRowsPlaced || nInputMs - m_nRowsPlacedMs >= PointerRestMs();
}

bool CExtPopupMenuWnd::IsSiteLockedForMe()
{
    CExtPopupMenuSite& site = GetMenuSite();
    return site.IsClosing() || site.IsEmpty() || site.IsLocked();
}

bool CExtPopupMenuWnd::SendTranslateMouse(UINT nRegMsg, UINT nMessage, int x, int y, const MOUSEHOOKSTRUCT* pData,
                                          bool& bNoEat)
{
    if (m_hWndCmdReceiver == nullptr || !::IsWindow(m_hWndCmdReceiver))
        return false;
    TranslateMouseEventData data = {this, static_cast<BYTE>(bNoEat ? TRANSLATE_NO_EAT : 0), nMessage, CPoint(x, y),
                                    pData};
    ::SendMessageA(m_hWndCmdReceiver, nRegMsg, reinterpret_cast<WPARAM>(&data), 0);
    if ((data.m_nBits & TRANSLATE_HANDLED) == 0)
        return false;
    bNoEat = (data.m_nBits & TRANSLATE_NO_EAT) != 0;
    return true;
}

// ---------------------------------------------------------------------------
// The hook

LRESULT CALLBACK CExtPopupMenuWnd::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode != HC_ACTION)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    CExtPopupMenuSite& site = GetMenuSite();
    if (site.IsEmpty() || site.IsClosing())
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    CExtPopupMenuWnd* pActive = site.GetActiveMenu();
    if (pActive == nullptr || pActive->GetSafeHwnd() == nullptr)
        return 1;
    const UINT nMessage = static_cast<UINT>(wParam);
    if (TEAROFFNOTIFICATON* pTearOff = GetCurrentTearOff())
    {
        // A tear-off is dragged: moves step it, a release ends it.
        if (nMessage == WM_MOUSEMOVE || nMessage == WM_NCMOUSEMOVE)
            pTearOff->OnHookMoveEvent();
        else
            pTearOff->OnHookMouseMessage(nMessage);
        return 1;
    }
    const MOUSEHOOKSTRUCT* pHook = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    const CPoint ptScreen = pHook->pt;
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    bool bNoEat = false;

    if (IsButtonMessage(nMessage))
    {
        const HookedInputScope input(HookedMouseMessageMs(nMessage, ptScreen));
        if (hWndUnder != nullptr && nMessage != WM_NCLBUTTONUP)
        {
            const LRESULT nHit = HitTestOf(hWndUnder, ptScreen);
            if ((nHit == HTCAPTION || nHit == HTSYSMENU) && !g_PaintManager.PmIsCompositionEnabled() &&
                !IsMiniFrame(hWndUnder) &&
                !IsLiveMenuObject(dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(hWndUnder))))
            {
                // A press on a caption closes the menus at once and moves the
                // window as usual.
                pActive->m_nTrackFlags |= TPMX_NO_FADE_OUT;
                if (CExtPopupMenuWnd* pTop = site.GetTopMenu())
                    pTop->m_nTrackFlags |= TPMX_NO_FADE_OUT;
                CancelMenuTracking();
                return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
            }
        }
        CPoint ptClient = ptScreen;
        ::ScreenToClient(pActive->m_hWnd, &ptClient);
        const bool bSysMenuArea = (nMessage == WM_NCLBUTTONDOWN || nMessage == WM_NCLBUTTONDBLCLK) &&
                                  hWndUnder != nullptr && HitTestOf(hWndUnder, ptScreen) == HTSYSMENU;
        if (pActive->HandleMouseClickEvent(nMessage, ptClient.x, ptClient.y, bNoEat))
        {
            if (bSysMenuArea && (pActive->m_nTrackFlags & TPMX_SYSMENU) != 0 && !bNoEat)
                return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
            return bNoEat ? ::CallNextHookEx(nullptr, nCode, wParam, lParam) : 1;
        }
        if (bNoEat)
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        if (bSysMenuArea && (pActive->m_nTrackFlags & TPMX_SYSMENU) != 0)
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        // Inside a menu of the chain (or in one of its scroll bars): eaten.
        if (!site.IsEmpty() && IsLiveMenuObject(pActive) && pActive->GetSafeHwnd() != nullptr && hWndUnder != nullptr)
        {
            for (CExtPopupMenuWnd* pMenu = pActive; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
            {
                if (pMenu->m_hWnd == nullptr)
                    continue;
                CRect rcWnd;
                ::GetWindowRect(pMenu->m_hWnd, &rcWnd);
                if (rcWnd.PtInRect(ptScreen) || ::IsChild(pMenu->m_hWnd, hWndUnder))
                    return 1;
            }
        }
        // A click outside every menu of the tree closes the tree. Whether the
        // window beneath also acts on that click is the "eat closing click"
        // option (on from the start): on, the click is spent on closing the
        // menus and the window beneath never sees the press; off, the press
        // goes on to that window, which then acts on it as on any click (a
        // right-button press there may open its own context menu). The
        // release that follows arrives after the hooks are gone and always
        // reaches the window beneath, which ignores a release it saw no
        // press for.
        if (!site.IsEmpty())
        {
            if (CExtPopupMenuWnd* pTop = site.GetTopMenu())
            {
                pTop->MarkChainClosing();
                pTop->m_nTrackFlags |= TPMX_NO_FADE_OUT;
            }
            site.DoneTracking();
        }
        if (g_bEatClosingClick)
            return 1;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    if (nMessage == WM_MOUSEMOVE || nMessage == WM_NCMOUSEMOVE)
    {
        NotePointerMoveForAllMenus(ptScreen);
        CPoint ptClient = ptScreen;
        ::ScreenToClient(pActive->m_hWnd, &ptClient);
        if (!pActive->HandleMouseMoveEvent(nMessage, ptClient.x, ptClient.y, bNoEat))
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        if (hWndUnder != nullptr && ::GetWindowThreadProcessId(hWndUnder, nullptr) == ::GetCurrentThreadId())
        {
            const LRESULT nHit = HitTestOf(hWndUnder, ptScreen);
            switch (nHit)
            {
            case HTNOWHERE:
            case HTCLIENT:
            case HTMINBUTTON:
            case HTMAXBUTTON:
            case HTCLOSE:
            case HTHELP:
                ::SendMessageA(hWndUnder, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWndUnder),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                break;
            default:
                ::SendMessageA(hWndUnder, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWndUnder),
                               MAKELPARAM(nHit, WM_NCMOUSEMOVE));
                break;
            }
        }
        return 1;
    }

    if (nMessage == WM_MOUSEWHEEL)
    {
        if (!pActive->HandleMouseWheelEvent(nMessage, pHook, bNoEat) && bNoEat)
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        return 1;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The handlers

bool CExtPopupMenuWnd::HandleMouseWheelEvent(UINT nMessage, const MOUSEHOOKSTRUCT* pData, bool& bNoEat)
{
    if (m_bResizing)
    {
        bNoEat = false;
        return true;
    }
    SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, nMessage, pData->pt.x, pData->pt.y, pData,
                       bNoEat);
    return true;
}

bool CExtPopupMenuWnd::HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (m_hWnd == nullptr || !IsAnimationFinished())
        return false;
    if (m_bResizing)
    {
        bNoEat = true;
        return false;
    }
    if (!IsSiteLockedForMe() &&
        SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, nMessage, x, y, nullptr, bNoEat))
        return true;
    CPoint ptScreen(x, y);
    ::ClientToScreen(m_hWnd, &ptScreen);
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    if (hWndUnder != nullptr && hWndUnder != m_hWnd && ::IsChild(m_hWnd, hWndUnder))
    {
        // Over an item's in-place edit: its item becomes current.
        for (int nIndex = 0; nIndex < ItemGetCount(); ++nIndex)
        {
            const MENUITEMDATA& item = m_arrItems[nIndex];
            if (item.m_pInplaceEditWnd != nullptr && item.m_pInplaceEditWnd->GetSafeHwnd() == hWndUnder)
            {
                if (nIndex != m_nCurIndex)
                    SelectItem(nIndex, false, true, true, false);
                break;
            }
        }
        bNoEat = true;
        return false;
    }
    const HWND hWndFocus = ::GetFocus();
    if (hWndFocus != nullptr && ::IsChild(m_hWnd, hWndFocus))
        return true;
    CExtPopupMenuSite& site = GetMenuSite();
    if (hWndUnder != m_hWnd)
    {
        if (m_pWndParentMenu != nullptr && m_pWndParentMenu->m_hWnd != nullptr)
        {
            if (ptScreen == m_ptStartMousePosSkip)
            {
                m_ptStartMousePosSkip = CPoint(-32767, -32767);
                return true;
            }
            CPoint ptParent = ptScreen;
            ::ScreenToClient(m_pWndParentMenu->m_hWnd, &ptParent);
            bool bParentNoEat = false;
            if (m_pWndParentMenu->HandleMouseMoveEvent(nMessage, ptParent.x, ptParent.y, bParentNoEat))
            {
                if (IsLiveMenuObject(this))
                    m_nLastMousePick = -1;
                if (bParentNoEat)
                {
                    bNoEat = true;
                    return false;
                }
                return true;
            }
        }
        if (site.GetActiveMenu() == this && hWndUnder != nullptr)
        {
            // Over a descendant sub-menu: it becomes the active menu, and the
            // items that opened it stay selected.
            CExtPopupMenuWnd* pUnder = nullptr;
            for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr;)
            {
                if (!pMenu->IsIndexValid(pMenu->m_nCurIndex) || !pMenu->m_arrItems[pMenu->m_nCurIndex].IsPopup())
                    break;
                CExtPopupMenuWnd* pSub = pMenu->m_arrItems[pMenu->m_nCurIndex].m_pWndChild;
                if (pSub->m_hWnd == nullptr)
                    break;
                if (pSub->m_hWnd == hWndUnder)
                {
                    pUnder = pSub;
                    break;
                }
                pMenu = pSub;
            }
            if (pUnder != nullptr)
            {
                for (CExtPopupMenuWnd* pMenu = pUnder; pMenu != nullptr && pMenu != this->m_pWndParentMenu;
                     pMenu = pMenu->m_pWndParentMenu)
                {
                    if (pMenu->m_hWnd != nullptr)
                    {
                        ::KillTimer(pMenu->m_hWnd, ID_TIMER_HOVER_SELECT);
                        ::KillTimer(pMenu->m_hWnd, ID_TIMER_DELAYED_CLOSE);
                    }
                    pMenu->m_nDelayedFocusItemIndex = -1;
                    pMenu->m_nLayoutFlags &= ~LAYOUT_DELAYED_CLOSE;
                    if (CExtPopupMenuWnd* pParent = pMenu->m_pWndParentMenu)
                    {
                        const int nIndex = pParent->ItemFindBySubMenu(pMenu);
                        if (nIndex >= 0)
                            pParent->SelectItem(nIndex, false, true, false, true);
                    }
                    if (pMenu == this)
                        break;
                }
                site.SetActiveMenu(pUnder);
                return true;
            }
        }
        if (m_nLastMousePick >= 0 && IsIndexValid(m_nCurIndex))
        {
            const MENUITEMDATA& item = m_arrItems[m_nCurIndex];
            if (!item.IsPopup() || item.m_pWndChild->m_hWnd == nullptr || item.m_pWndChild->m_nCurIndex < 0)
                DeselectCurrentItem(true, true, false);
        }
        // Alt held now keeps the keyboard's item (the menus eat the keys in
        // their hook, so only the physical state tells).
        else if (IsIndexValid(m_nCurIndex) && m_nLastMousePick < 0 && (::GetAsyncKeyState(VK_MENU) & 0x8000) == 0 &&
                 (m_nTrackFlags & TPMX_SELECT_ANY) == 0 && !m_arrItems[m_nCurIndex].IsPopup())
            DeselectCurrentItem(true, true, false);
        m_nLastMousePick = -1;
        return false;
    }

    const int nHit = HitTestItem(CPoint(x, y));
    if (nHit == IDX_TEAROFF)
    {
        DeselectCurrentItem(true, false, false);
        ActivateMenu();
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
        ShowTearOffCaptionTip();
        return false;
    }
    if (nHit == IDX_SCROLL_TOP || nHit == IDX_SCROLL_BOTTOM)
    {
        if (m_nCurIndex != nHit)
        {
            DeselectCurrentItem(true, true, false);
            StartAutoScroll(nHit);
            ActivateMenu();
        }
        return false;
    }
    if (nHit == IDX_EXPAND)
    {
        StartExpandButtonHover();
        return false;
    }
    if (nHit == IDX_RIBBON_FILE_MENU_BUTTON_A || nHit == IDX_RIBBON_FILE_MENU_BUTTON_B)
    {
        // A bottom button of a ribbon application menu becomes the current
        // element, unless an item's sub-menu is open.
        if (IsIndexValid(m_nCurIndex) && m_arrItems[m_nCurIndex].IsPopup() &&
            IsWnd(m_arrItems[m_nCurIndex].m_pWndChild->m_hWnd))
            return true;
        if (m_nCurIndex != nHit)
        {
            InvalidateRibbonFileButton(nHit);
            DeselectCurrentItem(false, true, false);
            m_nCurIndex = nHit;
            ActivateMenu();
        }
        return false;
    }
    if (nHit < 0)
        return false;
    if (nHit != m_nCurIndex && IsIndexValid(m_nCurIndex) && m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    MENUITEMDATA& item = m_arrItems[nHit];
    if (item.IsSeparator() || !IsItemSelectable(nHit))
    {
        DeselectCurrentItem(true, true, true);
        if (m_hWnd != nullptr)
            ActivateMenu();
        return false;
    }
    if (item.IsPopup() && item.IsSplitItem() && !IsHelpMode())
    {
        // A split item: its command part selects it like a command, its
        // arrow part (16 pixels at the end of its content) leads to the
        // sub-menu.
        CRect rcContent;
        GetItemRect(nHit, rcContent, false);
        const CRect rcArrow = IsRightToLeft()
                                  ? CRect(rcContent.left, rcContent.top, rcContent.left + 16, rcContent.bottom)
                                  : CRect(rcContent.right - 16, rcContent.top, rcContent.right, rcContent.bottom);
        if (!rcArrow.PtInRect(CPoint(x, y)))
        {
            SetHoverItem(-1);
            ActivateMenu();
            SelectItem(nHit, false, true, false, false);
            if (m_hWnd == nullptr)
                return true;
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            m_nLastMousePick = nHit;
            ShowItemTip(nHit);
            return true;
        }
        if (nHit != m_nCurIndex)
            DeselectCurrentItem(true, true, false);
        if (item.m_pWndChild->m_hWnd != nullptr)
            return false;
        m_nCurIndex = -1;
    }
    if (nHit == m_nCurIndex)
    {
        // Back on the item whose sub-menu is open: the sub-menu stays.
        if (item.IsPopup() && item.m_pWndChild->m_hWnd != nullptr)
        {
            CExtPopupMenuWnd* pSub = item.m_pWndChild;
            pSub->m_nLayoutFlags &= ~LAYOUT_DELAYED_CLOSE;
            ::KillTimer(pSub->m_hWnd, ID_TIMER_DELAYED_CLOSE);
        }
        return false;
    }
    SetHoverItem(-1);
    bool bSwitched = false;
    if (item.IsPopup())
        SetHoverItem(nHit, &bSwitched);
    if (!bSwitched)
    {
        ActivateMenu();
        SelectItem(nHit, false, true, false, true);
        if (m_hWnd == nullptr)
            return true;
    }
    m_nLastMousePick = nHit;
    if (!item.IsPopup() || bSwitched)
        ShowItemTip(nHit);
    else
        HideTipWindows(false);
    if (item.IsPopup() && !bSwitched &&
        (item.m_pWndChild->m_hWnd == nullptr || !::IsWindowVisible(item.m_pWndChild->m_hWnd)))
    {
        m_nDelayedFocusItemIndex = -1;
        SetHoverItem(nHit);
    }
    return true;
}

bool CExtPopupMenuWnd::HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (IsSiteLockedForMe())
    {
        if ((m_nTrackFlags & TPMX_SYSMENU) != 0)
        {
            bNoEat = true;
            return false;
        }
        return true;
    }
    if (m_bResizing)
    {
        // The resizing loop takes the button's release itself.
        bNoEat = true;
        return false;
    }
    if (SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent, nMessage, x, y, nullptr, bNoEat))
        return true;
    if (m_hWnd == nullptr)
        return true;
    const bool bRelease = IsLeftOrRightButtonRelease(nMessage);
    CPoint ptScreen(x, y);
    ::ClientToScreen(m_hWnd, &ptScreen);
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    // A press on the sizing border of a resizable menu starts resizing it.
    if ((m_nTrackFlags & TPMX_RIBBON_RESIZING) != 0 && !bRelease && hWndUnder == m_hWnd)
    {
        const LRESULT nHit = ::SendMessageA(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
        if (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT)
        {
            m_bResizing = true;
            ::PostMessageA(m_hWnd, WM_USER_TRACK_RESIZE, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
            bNoEat = false;
            return true;
        }
    }
    if (hWndUnder != nullptr && hWndUnder != m_hWnd && ::IsChild(m_hWnd, hWndUnder))
    {
        // A click on an item's in-place edit makes its item current; the
        // edit gets the click.
        for (int nIndex = 0; nIndex < ItemGetCount(); ++nIndex)
        {
            const MENUITEMDATA& item = m_arrItems[nIndex];
            if (item.m_pInplaceEditWnd != nullptr && item.m_pInplaceEditWnd->GetSafeHwnd() == hWndUnder)
            {
                if (nIndex != m_nCurIndex)
                    SelectItem(nIndex, false, true, false, false);
                break;
            }
        }
        bNoEat = true;
        return false;
    }
    CExtPopupMenuWnd* pTop = GetTopMenu();
    if (hWndUnder != m_hWnd)
    {
        if (m_pWndParentMenu != nullptr && m_pWndParentMenu->m_hWnd != nullptr)
        {
            CPoint ptParent = ptScreen;
            ::ScreenToClient(m_pWndParentMenu->m_hWnd, &ptParent);
            bool bParentNoEat = false;
            if (!m_pWndParentMenu->HandleMouseClickEvent(nMessage, ptParent.x, ptParent.y, bParentNoEat) ||
                bParentNoEat)
            {
                bNoEat = bParentNoEat;
                return false;
            }
            if (IsLiveMenuObject(this) && m_hWnd != nullptr)
            {
                if (pTop != nullptr && pTop->m_hWnd != nullptr)
                    ::PostMessageA(pTop->m_hWnd, WM_CANCELMODE, 0, 0);
                const int nSteps = m_nFadeOutStepCount;
                m_nFadeOutStepCount = -1;
                CloseMenu(true);
                if (IsLiveMenuObject(this))
                    m_nFadeOutStepCount = nSteps;
            }
            return true;
        }
        if (nMessage == WM_NCLBUTTONUP && g_PaintManager.PmIsCompositionEnabled())
            return true;
        if (bRelease)
        {
            // Releases outside the top menu never close it (the press that
            // opened the menu may be released anywhere).
            m_bBtnDownAtStart = false;
            m_hWndPressMenu = nullptr;
            return true;
        }
        return false;
    }

    // Inside this menu.
    if (!bRelease)
        RestackMenuChain();
    bool bOnInplace = false;
    bool bOnArrow = false;
    const int nHit = HitTestItem(CPoint(x, y), &bOnInplace, &bOnArrow);
    if (pTop != nullptr)
    {
        if (!bRelease)
        {
            // The press is remembered: its release chooses what lay under
            // the pointer now, nothing else, and no row the pointer has not
            // settled on (one that came up or moved under a resting
            // pointer a moment ago).
            pTop->m_hWndPressMenu = m_hWnd;
            pTop->m_nPressHit = nHit;
            pTop->m_nPressPlacement = m_nRowsPlacement;
            pTop->m_bPressUnsettled = nHit >= 0 && !HasPointerSettledOnRows();
        }
        else if (pTop->m_hWndPressMenu != nullptr)
        {
            // A release over another element than the press's, after the
            // rows of the press's menu moved, or of a press on a row the
            // pointer had not settled on, chooses nothing.
            const bool bSame = pTop->m_hWndPressMenu == m_hWnd && pTop->m_nPressHit == nHit;
            const bool bMoved = bSame && pTop->m_nPressPlacement != m_nRowsPlacement;
            const bool bUnsettled = pTop->m_bPressUnsettled;
            pTop->m_hWndPressMenu = nullptr;
            pTop->m_bPressUnsettled = false;
            if (!bSame || bMoved || bUnsettled)
                return true;
        }
        else if (!pTop->m_bBtnDownAtStart && nHit >= 0)
            return true; // a release whose press no menu took (one on a menu's edge, or while it opened)
    }
    if (bRelease && pTop != nullptr && pTop->m_bBtnDownAtStart)
    {
        // The release of the button that was down when the menu opened (a
        // press on a bar's button or arrow, a right press for a context
        // menu, a press on a caption) chooses only after a deliberate
        // move: not within the drag distance of where it was pressed, and
        // not before the pointer left the drag rectangle around where it
        // stood when this menu's rows were placed (a menu that came up
        // under the pointer had a row under a slip of a pixel). Resting
        // does not count: the button was never let go. The menu stays.
        const bool bStays = !m_bPointerLeftRowsPlaced || IsWithinDragDistance(ptScreen, pTop->m_ptBtnDownAtStart);
        pTop->m_bBtnDownAtStart = false;
        if (bStays)
            return true;
    }
    if (nHit < 0)
    {
        if (nHit == IDX_SCROLL_TOP || nHit == IDX_SCROLL_BOTTOM)
            return true;
        if (nHit == IDX_EXPAND)
        {
            if (bRelease)
                ExpandMenu();
            return true;
        }
        if (nHit == IDX_TEAROFF)
        {
            if (!bRelease && nMessage == WM_LBUTTONDOWN)
                ::PostMessageA(m_hWnd, TearOffStartMessage(), 0, 0);
            return true;
        }
        if (nHit == IDX_RIBBON_FILE_MENU_BUTTON_A || nHit == IDX_RIBBON_FILE_MENU_BUTTON_B)
        {
            // A press shows the button pressed; the release invokes it.
            if (!bRelease)
                InvalidateRibbonFileButton(nHit);
            else
                InvokeRibbonFileButton(nHit == IDX_RIBBON_FILE_MENU_BUTTON_A, true);
            return true;
        }
        if (bRelease)
        {
            // A release on the frame or another element closes the menus.
            CancelMenuTracking();
            return true;
        }
        return false;
    }
    if (!bRelease)
        return true;
    MENUITEMDATA& item = m_arrItems[nHit];
    if (item.IsSeparator())
        return true;
    if (!IsItemSelectable(nHit))
    {
        DeselectCurrentItem(true, true, false);
        ActivateMenu();
        return true;
    }
    if (item.IsInplaceEdit() && bOnInplace && !bOnArrow && !IsHelpMode())
    {
        ActivateInplaceEdit(nHit);
        return true;
    }
    if (item.IsPopup() && item.IsSplitItem() && !IsHelpMode())
    {
        // A split item: a click on its arrow part (the 16 pixels at the end
        // of its whole rectangle) only activates the menu; a click on its
        // button part selects it without opening and runs it as a command.
        CRect rcWhole;
        GetItemRect(nHit, rcWhole, true);
        const CRect rcArrow = IsRightToLeft() ? CRect(rcWhole.left, rcWhole.top, rcWhole.left + 16, rcWhole.bottom)
                                              : CRect(rcWhole.right - 16, rcWhole.top, rcWhole.right, rcWhole.bottom);
        if (rcArrow.PtInRect(CPoint(x, y)))
        {
            ActivateMenu();
            return true;
        }
        DeselectCurrentItem(true, true, false);
        if (m_hWnd == nullptr)
            return true;
        SelectItem(nHit, false, true, false, false);
        if (m_hWnd == nullptr)
            return true;
        return ClickItemAsCommand(nHit);
    }
    if (item.IsPopup())
    {
        if (item.m_pWndChild->m_hWnd != nullptr && ::IsWindowVisible(item.m_pWndChild->m_hWnd))
            return false;
        SetHoverItem(-1);
        SelectItem(nHit, true, true, false, false);
        if (m_hWnd != nullptr)
            ActivateMenu();
        return true;
    }
    return ClickItemAsCommand(nHit);
}

bool CExtPopupMenuWnd::RunItemClickCallback(int nIndex)
{
    if (!IsIndexValid(nIndex) || m_arrItems[nIndex].m_pCbItemClick == nullptr || IsHelpMode())
        return false;
    const HWND hWnd = m_hWnd;
    const bool bHandled = m_arrItems[nIndex].m_pCbItemClick(this, &m_arrItems[nIndex]);
    if (!::IsWindow(hWnd))
        return true;
    if (bHandled)
        Invalidate();
    return bHandled;
}

bool CExtPopupMenuWnd::ClickItemAsCommand(int nIndex)
{
    if (RunItemClickCallback(nIndex))
        return true;
    MENUITEMDATA& item = m_arrItems[nIndex];
    if (!item.IsExecutable())
    {
        CancelMenuTracking();
        return true;
    }
    MarkChainClosing();
    ExecuteItem(item);
    return true;
}
