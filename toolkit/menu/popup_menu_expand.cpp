// Rarely used items: expanding a collapsed menu, the expand button's rest
// timer (670) and the automatic expansion of a top menu (675).
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/sound_player.h"
#include "toolkit/menu/menu_internal.h"

using ext_menu_detail::IsWnd;

namespace {

// A mouse button is held (physically: the menus see the buttons in their
// hook, and the timers come between a press and its release). No row moves
// while one is: the release would land on another row than the press.
bool IsMouseButtonHeld()
{
    return ((::GetAsyncKeyState(VK_LBUTTON) | ::GetAsyncKeyState(VK_RBUTTON) | ::GetAsyncKeyState(VK_MBUTTON)) &
            0x8000) != 0;
}

// How soon an automatic expansion held back by a button tries again.
constexpr UINT kHeldExpandRetryMs = 50;

} // namespace

void CExtPopupMenuWnd::GetExpandEffectItems(std::vector<ExpandEffectItem_t>& arr)
{
    arr.clear();
    if (IsRowLayout())
        return; // rows hide nothing: the whole area opens
    visible_items_t arrVisible;
    CollectVisibleItems(nullptr, arrVisible);
    arr.reserve(arrVisible.size());
    for (const VisibleItemDefinition_t& vi : arrVisible)
    {
        const size_t nIndex = static_cast<size_t>(vi.m_nIndex);
        const bool bRevealed = nIndex < m_arrShownBeforeExpansion.size() && !m_arrShownBeforeExpansion[nIndex];
        arr.push_back({vi.m_rcItem, bRevealed});
    }
}

LRESULT CExtPopupMenuWnd::ExpandMenu()
{
    // 1.
    SetHoverItem(-1);
    if (!IsWnd(m_hWnd))
        return 0;
    HideTipWindows(false);
    if (!IsWnd(m_hWnd))
        return 0;
    // 2. Not while a menu of the tree is still opening.
    if (SiteGetLockingMenu() != nullptr)
        return 0;
    ::KillTimer(m_hWnd, ID_TIMER_EXPAND_BUTTON);
    ::KillTimer(m_hWnd, ID_TIMER_AUTO_EXPAND);
    m_nExpandHoverCount = 0;
    // 3. - 4.
    const CSize sizeOld = GetContentSize();
    m_arrShownBeforeExpansion.assign(m_arrItems.size(), false);
    for (size_t i = 0; i < m_arrItems.size(); ++i)
        m_arrShownBeforeExpansion[i] = m_arrItems[i].IsDisplayed();
    m_nLayoutFlags |= LAYOUT_EXPANDED;
    RecalcContentSize();
    RecalcLayout();
    // The rows moved under the pointer: the one under it now was never
    // pointed at.
    NoteRowsPlaced();
    // 5.
    if (GetContentSize() == sizeOld)
        ::UpdateWindow(m_hWnd);
    else
    {
        // 6.
        CRect rcOld;
        GetWindowRect(&rcOld);
        ::SetWindowRgn(m_hWnd, nullptr, FALSE);
        const bool bLayeredShadow = IsWnd(m_ctrlShadow.GetSafeHwnd());
        if (!bLayeredShadow)
            ::ShowWindow(m_hWnd, SW_HIDE);
        if (HWND hWndTop = m_hWndCmdReceiver != nullptr ? ::GetAncestor(m_hWndCmdReceiver, GA_ROOT) : nullptr)
        {
            CRect rcTop, rcCommon;
            if (::IsWindowVisible(hWndTop) && ::GetWindowRect(hWndTop, &rcTop) &&
                rcCommon.IntersectRect(&rcOld, &rcTop))
                ::UpdateWindow(hWndTop);
        }
        if (!IsWnd(m_hWnd))
            return 0;
        ReleaseResources();
        CRect rcNew;
        CalcWindowRect(rcNew);
        if (bLayeredShadow && rcNew.top != rcOld.top && rcNew.bottom != rcOld.bottom)
            m_ctrlShadow.DestroyWindow();
        if (m_rgnWnd.GetSafeHandle() != nullptr)
        {
            CRgn rgnCopy;
            if (rgnCopy.CopyRgn(&m_rgnWnd) != ERROR && ::SetWindowRgn(m_hWnd, rgnCopy, FALSE))
                rgnCopy.Detach();
        }
        SetPendingSoundEvent(CExtSoundPlayer::SOUND_MENU_EXPANDED);
        m_nAnimationType = g_bMenuExpandAnimation ? __AT_MENU_EXPAND : __AT_CONTENT_DISPLAY;
        StartAnimation();
        if (!IsWnd(m_hWnd))
            return 0;
        if (m_nAnimationType == __AT_NONE)
        {
            m_nAnimationType = __AT_CONTENT_DISPLAY;
            StartAnimation();
            if (!IsWnd(m_hWnd))
                return 0;
        }
        if ((m_nLayoutFlags & LAYOUT_SCROLLING) != 0 || GetTearOffCaptionHeight() > 0)
            RecalcLayout();
        ::SetWindowPos(m_hWnd, nullptr, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (!IsWnd(m_hWnd))
            return 0;
    }
    // 7.
    if (!IsWnd(m_hWndCmdReceiver))
        return 0;
    return ::SendMessageA(m_hWndCmdReceiver, g_nMsgNotifyMenuExpanded, 0, reinterpret_cast<LPARAM>(this));
}

void CExtPopupMenuWnd::StartExpandButtonHover()
{
    if (!g_bMenuShowFullAfterDelay || m_nExpandHoverCount != 0 || !IsWnd(m_hWnd) ||
        (m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) == 0 || (m_nLayoutFlags & LAYOUT_EXPANDED) != 0)
        return;
    m_nExpandHoverCount = 1;
    ::SetTimer(m_hWnd, ID_TIMER_EXPAND_BUTTON, EXPAND_BUTTON_TICK_MS, nullptr);
}

void CExtPopupMenuWnd::OnExpandButtonTick()
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const bool bOnButton = HitTestItem(pt) == IDX_EXPAND;
    const bool bCollapsed = (m_nLayoutFlags & LAYOUT_EXPANDED) == 0;
    if (!bOnButton || !bCollapsed)
    {
        ::KillTimer(m_hWnd, ID_TIMER_EXPAND_BUTTON);
        m_nExpandHoverCount = 0;
        return;
    }
    m_nExpandHoverCount = AfxMin(m_nExpandHoverCount + EXPAND_BUTTON_STEP, EXPAND_BUTTON_LIMIT + 1);
    if (m_nExpandHoverCount <= EXPAND_BUTTON_LIMIT)
        return;
    // The rest is long enough, but a button is held: the menu expands at
    // the first tick after its release (a release on the button expands it
    // at once, as a click).
    if (IsMouseButtonHeld())
        return;
    ::KillTimer(m_hWnd, ID_TIMER_EXPAND_BUTTON);
    m_nExpandHoverCount = 0;
    ExpandMenu();
}

void CExtPopupMenuWnd::OnAutoExpandTimer()
{
    if ((m_nLayoutFlags & LAYOUT_EXPANDED) != 0 || (m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) == 0)
    {
        ::KillTimer(m_hWnd, ID_TIMER_AUTO_EXPAND);
        return;
    }
    if (IsIndexValid(m_nCurIndex))
    {
        const MENUITEMDATA& item = m_arrItems[m_nCurIndex];
        // The current item's edit has the focus: the timer keeps running.
        if (item.m_pInplaceEditWnd != nullptr && ::GetFocus() == item.m_pInplaceEditWnd->GetSafeHwnd() &&
            ::GetFocus() != nullptr)
            return;
        // Its sub-menu is open: the timer stops.
        if (item.IsPopup() && item.m_pWndChild != nullptr && IsWnd(item.m_pWndChild->GetSafeHwnd()) &&
            ::IsWindowVisible(item.m_pWndChild->GetSafeHwnd()))
        {
            ::KillTimer(m_hWnd, ID_TIMER_AUTO_EXPAND);
            return;
        }
    }
    if (IsMouseButtonHeld())
    {
        // Not under a held button: tried again soon after its release.
        ::SetTimer(m_hWnd, ID_TIMER_AUTO_EXPAND, kHeldExpandRetryMs, nullptr);
        return;
    }
    ::KillTimer(m_hWnd, ID_TIMER_AUTO_EXPAND);
    ExpandMenu();
}
