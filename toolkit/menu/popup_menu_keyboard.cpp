// Keyboard input of a tracked menu tree: the site's keyboard hook, the
// active menu's key handler, the next-item search and mnemonics.
#include "toolkit/menu/popup_menu_inplace_edit.h"
#include "toolkit/menu/popup_menu_tear_off.h"
#include "toolkit/menu/popup_menu_bar_services.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/menu_internal.h"

#include <cstdlib>

using ext_menu_detail::IsKeyDown;

namespace {

// The last processed key press: its time on the clock's steady reading, and
// the clock's installation it was read on (a press read on another clock is
// no reference).
bool g_bKeyPressSeen = false;
int64_t g_nLastKeyPressTime = 0;
unsigned g_nLastKeyPressClock = 0;

bool IsFocusInPopupMenu()
{
    const HWND hWndFocus = ::GetFocus();
    if (hWndFocus == nullptr)
        return false;
    for (CExtPopupMenuWnd* pMenu : CExtPopupMenuWnd::GetAllMenus())
        if (pMenu->GetSafeHwnd() != nullptr && ::IsChild(pMenu->GetSafeHwnd(), hWndFocus))
            return true;
    return false;
}

} // namespace

bool CExtPopupMenuWnd::g_bMenuHelpKey = true;

LRESULT CALLBACK CExtPopupMenuWnd::KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode != HC_ACTION)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    CExtPopupMenuSite& site = GetMenuSite();
    // Nothing tracked: the hook is on its way out and keeps no key from the
    // focused window.
    if (site.IsEmpty() || site.IsClosing())
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    const bool bRelease = (static_cast<DWORD>(lParam) & 0x80000000u) != 0;
    if (TEAROFFNOTIFICATON* pTearOff = GetCurrentTearOff())
    {
        // A key ends a tear-off drag.
        if (!bRelease)
            pTearOff->OnHookKeyEvent();
        return 1;
    }
    CExtPopupMenuWnd* pActive = site.GetActiveMenu();
    if (pActive == nullptr || pActive->GetSafeHwnd() == nullptr)
    {
        // A tree is coming up or going: a released modifier cancels it, every
        // other key waits for it.
        if (bRelease && ((static_cast<DWORD>(lParam) & 0x20000000u) != 0 || IsKeyDown(VK_MENU) ||
                         IsKeyDown(VK_CONTROL) || IsKeyDown(VK_SHIFT)))
        {
            CancelMenuTracking();
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        }
        return 1;
    }
    if (bRelease)
        return 1;
    const int64_t nNow = CClock::Get().SteadyMilliseconds();
    const unsigned nClock = CClock::GetInstallCount();
    if (g_bKeyPressSeen && g_nLastKeyPressClock == nClock &&
        std::llabs(nNow - g_nLastKeyPressTime) < KEY_REPEAT_MIN_MS && !IsFocusInPopupMenu())
        return 1;
    g_bKeyPressSeen = true;
    g_nLastKeyPressTime = nNow;
    g_nLastKeyPressClock = nClock;
    bool bNoEat = false;
    const bool bHandled =
        pActive->HandleKeyboardEvent(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam), bNoEat);
    if (!bHandled && bNoEat)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    return 1;
}

bool CExtPopupMenuWnd::SendTranslateKeyboard(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat)
{
    if (m_hWndCmdReceiver == nullptr || !::IsWindow(m_hWndCmdReceiver))
        return false;
    TranslateKeyboardEventData data = {this, static_cast<BYTE>(bNoEat ? TRANSLATE_NO_EAT : 0), nVirtKey, nRepeatCount,
                                       nFlags};
    ::SendMessageA(m_hWndCmdReceiver, CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent, reinterpret_cast<WPARAM>(&data),
                   0);
    if ((data.m_nBits & TRANSLATE_HANDLED) == 0)
        return false;
    bNoEat = (data.m_nBits & TRANSLATE_NO_EAT) != 0;
    return true;
}

int CExtPopupMenuWnd::FindNextSelectableItem(int nCode)
{
    const int nCount = ItemGetCount();
    if (nCode == -100 || nCount == 0)
        return -1;
    auto first = [&]() {
        for (int i = 0; i < nCount; ++i)
            if (IsItemSelectable(i))
                return i;
        return -1;
    };
    // A collapsed menu: the expand button is the stop after the last shown
    // item, and the only stop when every shown item is rarely used.
    const bool bCollapsed = (m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) != 0 && (m_nLayoutFlags & LAYOUT_EXPANDED) == 0;
    if (bCollapsed)
    {
        bool bAllRare = true;
        for (const MENUITEMDATA& item : m_arrItems)
            if (item.IsDisplayed() && !item.IsSeparator() && !IsItemRarelyUsed(item))
            {
                bAllRare = false;
                break;
            }
        if (bAllRare)
            return IDX_EXPAND;
    }
    if (!IsIndexValid(m_nCurIndex))
        return first();
    if (nCode == -101)
        return m_nCurIndex;
    if (nCode == -106 || nCode == -107)
        return -1;
    if (nCount < 2)
        return -1;
    if (nCode == -104 || nCode == -105)
    {
        if (!IsRowLayout() || !m_arrItems[m_nCurIndex].IsIconOnly())
            nCode = nCode == -104 ? -102 : -103;
        else
        {
            // The next (previous) row: its first item at or beyond (at or
            // before) the current item's left edge, else its last candidate.
            CRect rcCur;
            GetItemRect(m_nCurIndex, rcCur);
            const int nStep = nCode == -104 ? 1 : -1;
            int nCandidate = -1;
            int nRowTop = -1;
            for (int i = m_nCurIndex + nStep; i >= 0 && i < nCount; i += nStep)
            {
                if (!IsItemSelectable(i))
                    continue;
                CRect rc;
                GetItemRect(i, rc);
                if (rc.top == rcCur.top)
                    continue;
                if (nRowTop < 0)
                    nRowTop = rc.top;
                else if (rc.top != nRowTop)
                    break;
                nCandidate = i;
                if (nStep > 0 ? rc.left >= rcCur.left : rc.left <= rcCur.left)
                    break;
            }
            return nCandidate;
        }
    }
    if (nCode == -102)
    {
        for (int i = m_nCurIndex + 1; i < nCount; ++i)
            if (IsItemSelectable(i))
                return i;
        if (bCollapsed)
            return IDX_EXPAND;
        for (int i = 0; i < m_nCurIndex; ++i)
            if (IsItemSelectable(i))
                return i;
        return -1;
    }
    if (nCode == -103)
    {
        for (int i = m_nCurIndex - 1; i >= 0; --i)
            if (IsItemSelectable(i))
                return i;
        for (int i = nCount - 1; i > m_nCurIndex; --i)
            if (IsItemSelectable(i))
                return i;
        return -1;
    }
    return -1;
}

bool CExtPopupMenuWnd::NavigateTo(int nCode)
{
    const int nNext = FindNextSelectableItem(nCode);
    if (nNext == IDX_EXPAND)
    {
        // The current item stays, then the search goes on among every item.
        const int nOld = m_nCurIndex;
        const HWND hWnd = m_hWnd;
        ExpandMenu();
        if (!::IsWindow(hWnd) || !IsIndexValid(nOld))
            return true;
        const bool bRepaint = SiteGetLockingMenu() == nullptr;
        SelectItem(nOld, false, bRepaint, false, false);
        if (!::IsWindow(hWnd))
            return true;
        int nAfter = FindNextSelectableItem(-102);
        if (nAfter <= 0)
            nAfter = nOld;
        SelectItem(nAfter, false, bRepaint, false, false);
        return true;
    }
    if (ItemGetCount() > 0 && IsIndexValid(nNext) && nNext != m_nCurIndex)
    {
        SelectItem(nNext, false, true, true, false);
        return true;
    }
    return false;
}

bool CExtPopupMenuWnd::HandleKeyboardEvent(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat)
{
    if (m_hWnd == nullptr || !IsAnimationFinished() || m_bResizing)
        return true;
    CExtPopupMenuSite& site = GetMenuSite();
    if (site.IsClosing() || site.IsEmpty() || (site.IsLocked() && site.GetLockingMenu() != this))
        return true;
    if (SendTranslateKeyboard(nVirtKey, nRepeatCount, nFlags, bNoEat))
        return true;
    if (m_hWnd == nullptr)
        return true;
    const bool bAlt = IsKeyDown(VK_MENU);
    const bool bCtrl = IsKeyDown(VK_CONTROL);
    const bool bShift = IsKeyDown(VK_SHIFT);

    // An in-place edit of an item has the focus: it gets the key.
    const HWND hWndFocus = ::GetFocus();
    if (hWndFocus != nullptr && ::IsChild(m_hWnd, hWndFocus))
    {
        if (bAlt)
        {
            ::PostMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            return true;
        }
        // The clipboard keys and Delete, Ctrl+A become messages to the edit.
        UINT nMessage = 0;
        if ((bCtrl && (nVirtKey == 'C' || nVirtKey == VK_INSERT)))
            nMessage = WM_COPY;
        else if ((bCtrl && nVirtKey == 'V') || (bShift && nVirtKey == VK_INSERT))
            nMessage = WM_PASTE;
        else if ((bCtrl && nVirtKey == 'X') || (bShift && nVirtKey == VK_DELETE))
            nMessage = WM_CUT;
        else if (nVirtKey == VK_DELETE)
            nMessage = CInPlaceEditWnd::g_nMsgDeleteSelection;
        else if (bCtrl && nVirtKey == 'A')
            nMessage = CInPlaceEditWnd::g_nMsgSelectAll;
        if (nMessage != 0)
        {
            ::SendMessageA(hWndFocus, nMessage, 0, 0);
            return true;
        }
        // Everything else (Escape and Enter included) goes on to the edit.
        bNoEat = true;
        return false;
    }

    // In key-tip mode letters and digits go to the key tips first.
    if (((nVirtKey >= 'A' && nVirtKey <= 'Z') || (nVirtKey >= '0' && nVirtKey <= '9')) && IsKeyTipModeInChain() &&
        HandleKeyTipChar(static_cast<char>(nVirtKey)))
        return true;

    if (nVirtKey == VK_TAB && !bCtrl && !bAlt)
    {
        const bool bCompact = IsRowLayout() && IsIndexValid(m_nCurIndex) && m_arrItems[m_nCurIndex].IsCompact();
        nVirtKey = bCompact ? (bShift ? VK_LEFT : VK_RIGHT) : (bShift ? VK_UP : VK_DOWN);
    }
    if (IsRightToLeft())
    {
        if (nVirtKey == VK_LEFT)
            nVirtKey = VK_RIGHT;
        else if (nVirtKey == VK_RIGHT)
            nVirtKey = VK_LEFT;
    }

    // Closing this sub-menu level: the parent becomes active and keeps the
    // item that opened it selected.
    // A top menu opened from a bar: Left and Right past its edge move to the
    // neighbouring bar button (the receiver's bar hears it).
    auto postToBar = [this](bool bNext) {
        if (m_pWndParentMenu == nullptr && ::IsWindow(m_hWndCmdReceiver) &&
            CExtServices::Get<CExtPopupMenuBarServices>().IsBarMenuTracking())
            ::PostMessageA(m_hWndCmdReceiver, bNext ? g_nMsgPopupNext : g_nMsgPopupPrev, 0,
                           reinterpret_cast<LPARAM>(this));
        return true;
    };
    auto backToParent = [this, &postToBar]() {
        CExtPopupMenuWnd* pParent = m_pWndParentMenu;
        if (pParent == nullptr)
            return postToBar(false);
        if (pParent->m_hWnd == nullptr)
            return true;
        const int nIndex = pParent->m_nCurIndex;
        pParent->ActivateMenu();
        pParent->DeselectCurrentItem(true, true, false);
        if (pParent->m_hWnd != nullptr && pParent->IsIndexValid(nIndex))
            pParent->SelectItem(nIndex, false, true, false, false);
        if (pParent->m_hWnd != nullptr)
            pParent->ActivateMenu();
        return true;
    };

    switch (nVirtKey)
    {
    case VK_RETURN:
    {
        if (!IsIndexValid(m_nCurIndex))
        {
            const int nFirst = FindNextSelectableItem(-102);
            if (nFirst >= 0)
                SelectItem(nFirst, false, true, true, false);
            return true;
        }
        MENUITEMDATA& item = m_arrItems[m_nCurIndex];
        if (item.IsInplaceEdit())
        {
            ActivateInplaceEdit(m_nCurIndex);
            return true;
        }
        if (RunItemClickCallback(m_nCurIndex))
            return true;
        if (item.IsPopup() && !item.IsExecutable())
            break; // as Right, below
        if (item.IsExecutable())
        {
            MarkChainClosing();
            ExecuteItem(item);
        }
        return true;
    }
    case VK_LEFT:
        if (IsRowLayout() && IsIndexValid(m_nCurIndex))
            return NavigateTo(-103);
        return backToParent();
    case VK_ESCAPE:
        if (m_pWndParentMenu == nullptr || IsTopLevel())
        {
            EndTrackingWithCommand(0);
            return true;
        }
        return backToParent();
    case VK_MENU:
        EndTrackingWithCommand(0);
        return true;
    case VK_SPACE:
        return true;
    case VK_UP:
        return NavigateTo(IsRowLayout() && (!IsIndexValid(m_nCurIndex) || m_arrItems[m_nCurIndex].IsIconOnly()) ? -105
                                                                                                                : -103);
    case VK_DOWN:
        if (bCtrl)
        {
            if ((m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) != 0 && (m_nLayoutFlags & LAYOUT_EXPANDED) == 0)
                ExpandMenu();
            return true;
        }
        return NavigateTo(IsRowLayout() && (!IsIndexValid(m_nCurIndex) || m_arrItems[m_nCurIndex].IsIconOnly()) ? -104
                                                                                                                : -102);
    case VK_PRIOR:
        return NavigateTo(-106);
    case VK_NEXT:
        return NavigateTo(-107);
    case VK_F4:
    {
        // A drop-down field (a popup item with an in-place part) opens its
        // list.
        if (!IsIndexValid(m_nCurIndex))
            return true;
        MENUITEMDATA& item = m_arrItems[m_nCurIndex];
        if (item.IsPopup() && item.IsInplaceEdit() && item.m_pCbItemClick == nullptr &&
            (item.m_pWndChild->m_hWnd == nullptr || !::IsWindowVisible(item.m_pWndChild->m_hWnd)))
            SelectItem(m_nCurIndex, true, true, true, false);
        return true;
    }
    case VK_RIGHT:
        break;
    default:
        return HandleMnemonic(nVirtKey, bNoEat);
    }

    // Right (and Enter on a popup item).
    if (IsRowLayout() && IsIndexValid(m_nCurIndex) && !m_arrItems[m_nCurIndex].IsPopup())
        return NavigateTo(-102);
    if (IsIndexValid(m_nCurIndex) && m_arrItems[m_nCurIndex].IsPopup())
    {
        CExtPopupMenuWnd* pSub = m_arrItems[m_nCurIndex].m_pWndChild;
        if (pSub->m_hWnd != nullptr && ::IsWindowVisible(pSub->m_hWnd))
            return false;
        SetHoverItem(-1);
        SelectItem(m_nCurIndex, true, true, true, false);
        return m_hWnd == nullptr;
    }
    if (nVirtKey == VK_RIGHT && ItemGetCount() > 0)
        return postToBar(true);
    return true;
}

bool CExtPopupMenuWnd::HandleMnemonic(UINT nVirtKey, bool& bNoEat)
{
    if (IsKeyDown(VK_SHIFT) || IsKeyDown(VK_CONTROL))
        return false;
    BYTE keyState[256] = {};
    if (!::GetKeyboardState(keyState))
        return false;
    WORD chars[2] = {};
    const HKL hkl = ::GetKeyboardLayout(::GetWindowThreadProcessId(m_hWnd, nullptr));
    const char ch = ::ToAsciiEx(nVirtKey, ::MapVirtualKeyExA(nVirtKey, 0, hkl), keyState, chars, 0, hkl) == 1
                        ? static_cast<char>(chars[0] & 0xFF)
                        : '\0';
    // The item the mnemonic stands for: a field takes the focus, a call-back
    // item runs its call-back, a popup item opens, a command runs.
    auto runItem = [this](int nIndex) {
        if (ActivateInplaceEdit(nIndex) || RunItemClickCallback(nIndex) || m_hWnd == nullptr)
            return;
        MENUITEMDATA& item = m_arrItems[nIndex];
        if (item.IsPopup() && !item.IsExecutable())
        {
            SelectItem(nIndex, true, true, true, false);
            return;
        }
        if (item.IsExecutable() && (GetActiveMenu() == this || GetMenuSite().IsEmpty()))
        {
            MarkChainClosing();
            ExecuteItem(item);
        }
    };
    const int nMatch = ItemFindByMnemonic(ch, m_nCurIndex);
    if (nMatch < 0)
    {
        // The only item with this character is the current one.
        if (IsIndexValid(m_nCurIndex) && ItemFindByMnemonic(ch, -1) == m_nCurIndex)
        {
            runItem(m_nCurIndex);
            return true;
        }
        // A hidden item of a collapsed menu: a command that is the only
        // match runs at once; otherwise the menu expands without animation
        // and the item is selected (its sub-menu opened).
        if (ch != '\0' && (m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) != 0 && (m_nLayoutFlags & LAYOUT_EXPANDED) == 0)
        {
            char chUpper = ch;
            ::CharUpperBuffA(&chUpper, 1);
            int nHidden = -1;
            int nMatches = 0;
            for (int i = 0; i < ItemGetCount(); ++i)
            {
                const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
                if (item.IsSeparator() || item.GetAccelChar() != chUpper)
                    continue;
                ++nMatches;
                if (nHidden < 0 && !item.IsDisplayed())
                    nHidden = i;
            }
            if (nHidden >= 0)
            {
                const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nHidden)];
                if (!item.IsPopup() && nMatches == 1)
                {
                    if (item.IsExecutable())
                    {
                        MarkChainClosing();
                        ExecuteItem(m_arrItems[static_cast<size_t>(nHidden)]);
                    }
                    return true;
                }
                const HWND hWnd = m_hWnd;
                const bool bAnimate = g_bMenuExpandAnimation;
                g_bMenuExpandAnimation = false;
                ExpandMenu();
                g_bMenuExpandAnimation = bAnimate;
                if (::IsWindow(hWnd) && IsIndexValid(nHidden))
                    SelectItem(nHidden, true, true, true, false);
                return true;
            }
        }
        // The help key on a command item: the menus close and the
        // application shows the help of the command.
        if (nVirtKey == VK_F1 && g_bMenuHelpKey && !IsKeyDown(VK_MENU) && IsIndexValid(m_nCurIndex) &&
            !m_arrItems[m_nCurIndex].IsPopup() && !m_arrItems[m_nCurIndex].IsSeparator() &&
            m_arrItems[m_nCurIndex].m_pCbItemClick == nullptr)
        {
            const UINT nCmdID = m_arrItems[m_nCurIndex].GetCmdID();
            bNoEat = false;
            EndTrackingWithCommand(0);
            if (CWinApp* pApp = AfxGetApp())
                pApp->WinHelp(nCmdID, HELP_CONTEXT);
            return true;
        }
        bNoEat = false;
        return false;
    }
    const MENUITEMDATA& match = m_arrItems[nMatch];
    if (match.IsPopup() && !match.IsExecutable())
    {
        SelectItem(nMatch, true, true, true, false);
        return true;
    }
    SelectItem(nMatch, true, true, true, false);
    if (m_hWnd == nullptr)
        return true;
    const bool bUnique = ItemFindByMnemonic(ch, nMatch) < 0;
    if (bUnique)
        runItem(nMatch);
    return true;
}
