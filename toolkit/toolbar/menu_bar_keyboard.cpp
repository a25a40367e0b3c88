// CExtMenuControlBar: the keyboard. TranslateKeyboard sees the messages of
// every window the bar hooks and decides when Alt activates the bar (never
// for Alt+numeric-pad characters, AltGr typing in an edit, a dropped combo
// box or customization), finds mnemonics on this bar and the frame's other
// tool bars, and moves the keyboard tracking (an item highlighted without
// an open popup), in key-tip mode where the bar supports key tips.
#include "toolkit/toolbar/menu_control_bar.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/mdi_buttons.h"

#include <vector>

namespace {

// Turns raw window messages into menu-bar activation, mnemonic lookup and movement of the
// highlighted item. TranslateKeyboard is the entry point and returns true when a message is
// consumed; its tests run in a fixed order, and earlier ones shield later ones. While tracking is
// on, it passes keys to TranslateTrackingKey or TranslateKeyTipChar, and other characters go to
// the mnemonic search. These paths share the tracking bit, the current and last highlighted
// indexes, and the flag that records whether Alt was used with something else. After a change to
// the bit or the index, UpdateKeyboardHighlight must run to bring the buttons into line.
bool KeyDown(int nVirtKey)
{
    // The high bit means the key is down. GetKeyState gives the state that belongs to the message
    // being handled, not the state of the hardware at this instant.
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// A key of the numeric pad that types a character code with Alt held: the
// digits, and without Num Lock the pad's navigation keys. The arrow and
// navigation keys of their own block carry the extended-key bit and are no
// pad keys (so Alt+Down stays a menu-bar key).
bool IsNumPadAltKey(UINT nVirtKey, LPARAM lParam, bool bWithEnd)
{
    // With Num Lock on, the digits have key codes of their own, so the extended-key bit need not
    // be checked for them.
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9)
        return true;
    // Bit 24 of lParam is the extended-key flag. Down from the arrow block has it set and is
    // refused here, while 2 on the pad without Num Lock sends the same VK_DOWN with the bit clear
    // and is accepted.
    if ((lParam & (LPARAM(1) << 24)) != 0)
        return false;
    switch (nVirtKey)
    {
    case VK_INSERT:
    case VK_NEXT:
    case VK_DOWN:
    case VK_LEFT:
    case VK_CLEAR:
    case VK_RIGHT:
    case VK_HOME:
    case VK_UP:
    case VK_PRIOR:
        return true;
    case VK_END:
        return bWithEnd;
    default:
        return false;
    }
}

// Gives an empty string for a null window, so callers can search the result without a test. A name
// too long for the buffer is cut.
CString LowerClassName(HWND hWnd)
{
    char sz[64] = {};
    if (hWnd != nullptr)
        ::GetClassNameA(hWnd, sz, sizeof sz - 1);
    CString s(sz);
    s.MakeLower();
    return s;
}

// The focus window or its parent is a combo box whose list is down.
HWND FindDroppedCombo()
{
    const HWND hWndFocus = ::GetFocus();
    // Focus is often in the edit field inside the combo box, so the parent is tried as well. The
    // class name is searched for a part and not compared whole, which also admits names such as
    // ComboBoxEx32.
    for (HWND h : {hWndFocus, hWndFocus != nullptr ? ::GetParent(hWndFocus) : nullptr})
    {
        if (h != nullptr && LowerClassName(h).Find("combobox") >= 0 && ::SendMessage(h, CB_GETDROPPEDSTATE, 0, 0) != 0)
            return h;
    }
    return nullptr;
}

// Asks the focus window to end a mode of its own, such as a mouse capture, before the bar takes
// over. It does nothing while a popup menu is tracking.
void CancelFocusMode()
{
    if (CExtPopupMenuWnd::IsAnyMenuTracking())
        return;
    if (HWND hWndFocus = ::GetFocus())
        ::SendMessage(hWndFocus, WM_CANCELMODE, 0, 0);
}

} // namespace

// Changes the bit alone. The highlight and the key tips stay as they are until
// UpdateKeyboardHighlight or ExitKeyboardTracking is called.
void CExtMenuControlBar::SetKeyboardTrackingMode(bool bOn)
{
    if (bOn)
        m_nTracking |= TRACKING_KEYBOARD;
    else
        m_nTracking &= static_cast<BYTE>(~TRACKING_KEYBOARD);
}

// Keeps a copy, so the caller's structure need not outlive the call. Null removes the hot key and
// resets the stored one.
void CExtMenuControlBar::SetActivationHotKey(const ActivationHotKey* pHotKey)
{
    m_bHasHotKey = pHotKey != nullptr;
    m_hotKey = pHotKey != nullptr ? *pHotKey : ActivationHotKey();
}

void CExtMenuControlBar::EnterKeyTipMode()
{
    ShowKeyTips();
}

void CExtMenuControlBar::LeaveKeyTipMode()
{
    HideKeyTips();
}

// Brings the buttons in line with the tracking bit and m_nKeyboardTrackedIndex. With tracking on,
// the highlight moves from the last button to the current one; with it off, both are cleared. Pass
// false for bRedraw to change the styles without repainting.
void CExtMenuControlBar::UpdateKeyboardHighlight(bool bRedraw)
{
    // Tracking without a current or a previous item has nothing to show, so the mode ends here and
    // the code goes on into the clearing branch.
    if (m_nKeyboardTrackedIndex < 0 && m_nLastHighlightedIndex < 0 && IsKeyboardTrackingMode())
    {
        m_nTracking &= static_cast<BYTE>(~TRACKING_KEYBOARD);
        LeaveKeyTipMode();
    }
    // An open combo list is closed so that it does not stay down beside the bar's highlight.
    if (HWND hWndCombo = FindDroppedCombo())
        ::SendMessage(hWndCombo, CB_SHOWDROPDOWN, FALSE, 0);
    if (!IsKeyboardTrackingMode())
    {
        // Both indexes are cleared because they differ when the current item has changed but the
        // highlight has not yet followed.
        for (int nIndex : {m_nKeyboardTrackedIndex, m_nLastHighlightedIndex})
        {
            // A button whose menu a key tip has just opened keeps its
            // pressed look.
            if (g_bMenuTracking && nIndex == GetTrackingButtonIndex())
                continue;
            if (CExtBarButton* pButton = GetButton(nIndex))
            {
                pButton->ModifyStyle(0, CExtBarButton::STYLE_MENU_TRACKED);
                if (bRedraw)
                    pButton->RedrawButton(false);
            }
        }
        m_nKeyboardTrackedIndex = m_nLastHighlightedIndex = -1;
        return;
    }
    // Nothing moved, so styles and painting are left alone.
    if (m_nKeyboardTrackedIndex == m_nLastHighlightedIndex)
        return;
    // If the current index is 3 and the last is 2, button 2 loses the look, button 3 gains it and
    // the last index becomes 3. Either index can be -1, at the start of tracking for example,
    // hence the null tests.
    if (CExtBarButton* pOld = GetButton(m_nLastHighlightedIndex))
    {
        pOld->ModifyStyle(0, CExtBarButton::STYLE_MENU_TRACKED | CExtBarButton::STYLE_CHECKED);
        if (bRedraw)
            pOld->RedrawButton(false);
    }
    if (CExtBarButton* pNew = GetButton(m_nKeyboardTrackedIndex))
    {
        pNew->ModifyStyle(CExtBarButton::STYLE_MENU_TRACKED, 0);
        if (bRedraw)
            pNew->RedrawButton(false);
    }
    m_nLastHighlightedIndex = m_nKeyboardTrackedIndex;
}

void CExtMenuControlBar::ExitKeyboardTracking(bool bRedraw)
{
    if (!IsKeyboardTrackingMode())
        return;
    // The bit has to be cleared before the update below, which removes the highlight and resets
    // the indexes only when tracking is off.
    m_nTracking &= static_cast<BYTE>(~TRACKING_KEYBOARD);
    LeaveKeyTipMode();
    UpdateKeyboardHighlight(bRedraw);
}

// Opens the menu or runs the command of a button on this bar or on another one. Keyboard tracking
// ends on this bar in both cases, and the option to select the first item is also read from this
// bar. False means only that there was no such button.
bool CExtMenuControlBar::ActOnMnemonicButton(CExtToolControlBar* pBar, int nIndex)
{
    CExtBarButton* pButton = pBar->GetButton(nIndex);
    if (pButton == nullptr)
        return false;
    CancelFocusMode();
    ExitKeyboardTracking(true);
    if (pButton->HasMenu(false))
    {
        g_bPopupExpanded = false;
        const bool bSelectFirst = (m_nOptions & OPTION_SELECT_FIRST_ITEM) != 0;
        // The tool bar's entry opens the menu (the menu bar's own entry
        // would only highlight the item).
        pBar->CExtToolControlBar::TrackButtonMenu(nIndex, true, true, bSelectFirst ? 1 : 0);
        return true;
    }
    // If Alt is still held, it has served as part of this shortcut. Marking it as used keeps its
    // release from activating the menu bar after the command.
    g_bAltUsed = KeyDown(VK_MENU);
    pButton->ExecuteCommand();
    return true;
}

// Looks for the key on neighbouring tool bars once this bar has no match. The first bar with a
// match wins and the rest are not asked.
bool CExtMenuControlBar::TranslateMnemonicOnOtherBars(TCHAR chKey)
{
    std::vector<CExtToolControlBar*> arrBars;
    if (m_pDockSite != nullptr)
    {
        // With a dock site, only visible bars of that same site take part, so a mnemonic cannot
        // reach a bar that belongs to another frame.
        for (CExtControlBar* pBar : CExtControlBar::GetAllBars())
        {
            auto* pToolBar = dynamic_cast<CExtToolControlBar*>(pBar);
            if (pToolBar != nullptr && pToolBar != this && pToolBar->GetSafeHwnd() != nullptr &&
                pToolBar->m_pDockSite == m_pDockSite && pToolBar->IsWindowVisible())
                arrBars.push_back(pToolBar);
        }
    }
    else if (CWnd* pParent = GetParent(); pParent != nullptr && !pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    {
        // Without a dock site, bars placed directly on a parent that is not a frame are found
        // among its child windows. FromHandlePermanent yields null for windows that have no
        // lasting MFC object, and the cast then drops them.
        for (HWND h = ::GetWindow(pParent->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        {
            auto* pToolBar = dynamic_cast<CExtToolControlBar*>(CWnd::FromHandlePermanent(h));
            if (pToolBar != nullptr && pToolBar != this && ::IsWindowVisible(h))
                arrBars.push_back(pToolBar);
        }
    }
    for (CExtToolControlBar* pBar : arrBars)
    {
        const int nIndex = pBar->FindButtonByMnemonic(chKey);
        if (nIndex >= 0)
            return ActOnMnemonicButton(pBar, nIndex);
    }
    // No bar knew the key, but Alt was still combined with it, so releasing Alt must not activate
    // the bar. The false result lets the message go on to its window.
    g_bAltUsed = true;
    return false;
}

// Handles a key while an item is highlighted and returns true on every path, so none of these keys
// reaches the focus window. Releases are swallowed without effect, because the press has done the
// work.
bool CExtMenuControlBar::TranslateTrackingKey(UINT nVirtKey, bool bUp, bool bAlt, bool bShift)
{
    if (bUp)
        return true;
    switch (nVirtKey)
    {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_TAB:
    case VK_SPACE:
    case VK_ESCAPE:
    case VK_RETURN:
        // Moving or choosing with these keys ends the key-tip mode but not the tracking, so the
        // arrows go on working without the tips.
        LeaveKeyTipMode();
        break;
    default:
        if (nVirtKey >= VK_F1 && nVirtKey <= VK_F24)
            LeaveKeyTipMode();
        break;
    }
    // Alt with an up or down arrow is turned into F4 before the bar's own navigation sees it, so
    // it opens the menu instead of moving the highlight.
    if ((nVirtKey == VK_DOWN || nVirtKey == VK_UP) && bAlt)
        nVirtKey = VK_F4;
    // The bar's own navigation (Tab and the arrows it allows) first.
    const int nNavigated = HandleNavigationKey(nVirtKey, m_nKeyboardTrackedIndex);
    if (nNavigated >= 0)
    {
        m_nKeyboardTrackedIndex = nNavigated;
        UpdateKeyboardHighlight(true);
        return true;
    }
    // Tab gets this far only when the bar's own navigation has not handled it. It then moves like
    // the right arrow, or like the left one with Shift.
    if (nVirtKey == VK_TAB)
        nVirtKey = bShift ? VK_LEFT : VK_RIGHT;
    const int nCount = GetButtonsCount();
    switch (nVirtKey)
    {
    case VK_RETURN:
    case VK_SPACE:
    case VK_UP:
    case VK_DOWN:
    case VK_F4:
    {
        CExtBarButton* pButton = GetButton(m_nKeyboardTrackedIndex);
        // An open menu, or an index without a button, leaves nothing to do here, but the key is
        // still consumed.
        if (CExtPopupMenuWnd::IsAnyMenuTracking() || pButton == nullptr)
            return true;
        if (pButton->HasMenu(false))
        {
            // Saved first because UpdateKeyboardHighlight resets m_nKeyboardTrackedIndex to -1
            // once tracking is off, and the index is needed afterwards to open the menu.
            const int nIndex = m_nKeyboardTrackedIndex;
            CancelFocusMode();
            m_nTracking &= static_cast<BYTE>(~TRACKING_KEYBOARD);
            LeaveKeyTipMode();
            UpdateKeyboardHighlight(false);
            CExtToolControlBar::TrackButtonMenu(nIndex, true, true,
                                                (m_nOptions & OPTION_SELECT_FIRST_ITEM) != 0 ? 1 : 0);
            return true;
        }
        if (nVirtKey == VK_RETURN || nVirtKey == VK_SPACE)
        {
            // Both halves of a click are sent because buttons differ in which one they act on:
            // CExtBarMdiDocButton works on the press, CExtBarMdiRightButton on the release. The
            // point lies outside the bar, since no mouse position is involved.
            pButton->HandleClick(CPoint(-1, -1), true);
            pButton->HandleClick(CPoint(-1, -1), false);
        }
        ExitKeyboardTracking(true);
        return true;
    }
    case VK_ESCAPE:
        ExitKeyboardTracking(true);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    {
        int nIndex = GetNextNavigableIndex(m_nKeyboardTrackedIndex, nVirtKey == VK_RIGHT, true);
        // Wraps around at both ends. On a bar with six buttons a result of -1 becomes 5 and a
        // result of 6 becomes 0.
        if (nIndex < 0)
            nIndex = nCount - 1;
        else if (nIndex >= nCount)
            nIndex = 0;
        m_nKeyboardTrackedIndex = nIndex;
        break;
    }
    default:
        break;
    }
    UpdateKeyboardHighlight(true);
    return true;
}

// Consumes the key on every path, so a character that fits no tip is dropped and does not reach
// the focus window.
bool CExtMenuControlBar::TranslateKeyTipChar(UINT nVirtKey, bool bUp)
{
    if (bUp)
        return true;
    // A complete key tip activates its button inside the match (a menu
    // opens, a command runs) and that may take the bar with it.
    const HWND hWndBar = GetSafeHwnd();
    bool bActivated = false;
    const int nIndex = MatchKeyTipChar(nVirtKey, bActivated);
    // The window handle was copied before the match so that this test needs no member of a bar
    // that may be gone. A character without a match leaves the tips as they are, and the user can
    // try another.
    if (nIndex < 0 || !::IsWindow(hWndBar))
        return true;
    if (bActivated)
    {
        // A button that left the bar in key-tip mode has shown the next
        // level of tips (a ribbon tab, its groups' tips): the keys go on
        // to them.
        if (IsKeyTipMode() && IsKeyboardTrackingMode())
            return true;
        // The activated button has taken over, so tracking ends here. The highlight update skips a
        // button whose menu is now being tracked.
        m_nTracking &= static_cast<BYTE>(~TRACKING_KEYBOARD);
        LeaveKeyTipMode();
        UpdateKeyboardHighlight(false);
        return true;
    }
    // The characters so far fit more than the start of one tip, or a longer tip, so only the tips
    // that still match stay visible.
    HideNonMatchingKeyTips(GetKeyTipHolder());
    return true;
}

// Returns true when the message is consumed and must not go further, and false when it should take
// its normal course. The steps depend on their order: messages that belong to a drag, an edit
// control or a character code are let through before any step that could activate the bar.
bool CExtMenuControlBar::TranslateKeyboard(MSG* pMsg)
{
    // 1-4. A live bar of a live, enabled frame.
    if (pMsg == nullptr || GetSafeHwnd() == nullptr)
        return false;
    const UINT nMessage = pMsg->message;
    // Windows sends this when a minimized window is about to be restored. The bar only schedules
    // an update and does not interfere.
    if (nMessage == WM_QUERYOPEN)
    {
        if (m_pDockSite != nullptr)
            PostDelayedUpdate();
        return false;
    }
    const bool bHosted = m_bFixedMode;
    CFrameWnd* pFrame = FindDockingFrame();
    // A hosted bar skips these checks and may have no frame at all, which is why pFrame is tested
    // again further down.
    if (!bHosted && (pFrame == nullptr || !::IsWindow(pFrame->GetSafeHwnd()) || !pFrame->IsWindowEnabled()))
        return false;
    // 5. Activation and focus changes end a pending Alt.
    if (nMessage == WM_ACTIVATE || nMessage == WM_ACTIVATEAPP || nMessage == WM_SETFOCUS || nMessage == WM_KILLFOCUS)
    {
        // When focus moves while Alt is down, as with Alt+Tab, the later release of Alt belongs to
        // the switch. Marking Alt as used keeps that release from activating the bar.
        m_nState &= static_cast<BYTE>(~STATE_PENDING_ALT);
        g_bAltUsed = true;
        return false;
    }
    // 6-7. While the site drags a command the keys are the drag's; customize
    //      mode swallows keys (unless a menu tracks) and the MDI window
    //      commands.
    const bool bCustomize = IsCustomizeMode();
    if (CExtCustomizeSite* pSite = GetCustomizeSite())
    {
        if (pSite->GetDraggedNode() != nullptr)
            return false;
        const bool bKeyMessage = nMessage >= WM_KEYFIRST && nMessage <= WM_KEYLAST;
        if (bKeyMessage && pSite->IsCustomizeMode() && !CExtPopupMenuWnd::IsAnyMenuTracking())
            return true;
    }
    if (IsMdiFrameMode() && (bCustomize || IsOleInPlaceActive()))
    {
        const UINT nCmd = LOWORD(pMsg->wParam);
        if ((nMessage == WM_COMMAND && ((nCmd >= 0xE130 && nCmd <= 0xE135) || nCmd == 0xE150 || nCmd == 0xE151)) ||
            nMessage == WM_MDIACTIVATE || nMessage == WM_MDIRESTORE || nMessage == WM_MDINEXT ||
            nMessage == WM_MDIMAXIMIZE || nMessage == WM_MDITILE || nMessage == WM_MDICASCADE ||
            nMessage == WM_MDIICONARRANGE)
            return true;
    }
    // 8.
    const bool bTracking = IsKeyboardTrackingMode();
    // 9.
    if (nMessage == WM_COMMAND)
    {
        // A command that arrives while Alt is held counts as a use of that Alt; without Alt the
        // flag is cleared. Notifications with a nonzero code leave it alone.
        if (HIWORD(pMsg->wParam) == 0)
            g_bAltUsed = KeyDown(VK_MENU);
        goto tail;
    }
    // 10.
    if (nMessage != WM_KEYDOWN && nMessage != WM_KEYUP && nMessage != WM_SYSKEYDOWN && nMessage != WM_SYSKEYUP)
        goto tail;
    {
        // Asked of key messages only: finding the focus window and its class,
        // or the frame above the bar, costs server round trips, and the
        // frame's every message comes here.
        const bool bCombo = FindDroppedCombo() != nullptr;
        const bool bPreview = !bHosted && !bCustomize && IsInPrintPreview();
        const bool bUp = nMessage == WM_KEYUP || nMessage == WM_SYSKEYUP;
        const UINT nVirtKey = static_cast<UINT>(pMsg->wParam & 0xFF);
        const bool bCtrl = KeyDown(VK_CONTROL);
        const bool bShift = KeyDown(VK_SHIFT);
        // Bit 29 of lParam is the Alt state carried by the message itself, whereas Ctrl and Shift
        // are read from the key state.
        const bool bAlt = (pMsg->lParam & (1 << 29)) != 0;
        // 11. AltGr typing in an edit control belongs to the edit; the Alt
        //     was combined with a key, so its release does not activate.
        if (KeyDown(VK_RMENU) && nVirtKey != VK_MENU && LowerClassName(::GetFocus()).Find("edit") >= 0)
        {
            g_bAltUsed = true;
            return false;
        }
        // 12.
        if (nVirtKey == VK_MENU && bUp && (m_nState & STATE_PENDING_ALT) != 0)
        {
            // The release that ends a numeric-pad sequence is passed on, so the system can finish
            // the character, and it does not count as Alt pressed alone.
            m_nState &= static_cast<BYTE>(~STATE_PENDING_ALT);
            return false;
        }
        // 13. Alt with numeric-pad keys types a character.
        if (bAlt && nVirtKey != VK_MENU)
        {
            if (IsNumPadAltKey(nVirtKey, pMsg->lParam, true))
            {
                // For Alt with pad keys 6 and 5, each digit sets this state and is passed on
                // unhandled. The release of Alt then clears it in step 12, so the character is
                // typed and the bar stays inactive.
                m_nState |= STATE_PENDING_ALT;
                g_bAltUsed = true;
            }
            else
                m_nState &= static_cast<BYTE>(~STATE_PENDING_ALT);
        }
        if ((m_nState & STATE_PENDING_ALT) != 0)
            return false;
        // 14. The help hot key.
        if (const ActivationHotKey* pHotKey = GetActivationHotKey(); pHotKey != nullptr && !bCustomize)
        {
            // The modifiers are packed into one byte and must match exactly. Ctrl+Shift gives 0x08
            // | 0x04 = 0x0C, so a hot key stored with 0x08 does not fire while Shift is held as
            // well.
            const BYTE nMods = static_cast<BYTE>((bAlt ? 0x10 : 0) | (bShift ? 0x04 : 0) | (bCtrl ? 0x08 : 0));
            if (pHotKey->m_nVirtKey == nVirtKey && pHotKey->m_nModifiers == nMods)
            {
                CPoint pt;
                ::GetCursorPos(&pt);
                auto* pBar = dynamic_cast<CExtToolControlBar*>(CWnd::FromHandlePermanent(::WindowFromPoint(pt)));
                // Help is given for the button under the mouse pointer, on any tool bar of the
                // same dock site. If the pointer is elsewhere, the key goes on to the steps below.
                if (pBar != nullptr && pBar->m_pDockSite == m_pDockSite)
                {
                    CPoint ptClient = pt;
                    pBar->ScreenToClient(&ptClient);
                    CExtBarButton* pButton = pBar->GetButton(pBar->HitTest(ptClient.x, ptClient.y));
                    if (pButton != nullptr && dynamic_cast<CExtBarMdiDocButton*>(pButton) == nullptr &&
                        CExtCmdManager::IsCommandId(pButton->GetCmdID(true)))
                    {
                        // Help opens on the press; the release is consumed too, so no other window
                        // sees half of the keystroke.
                        if (!bUp)
                            AfxGetApp()->WinHelp(pButton->GetCmdID(true), HELP_CONTEXT);
                        return true;
                    }
                }
            }
        }
        // 15. Key tips while tracking.
        if (bTracking && IsKeyTipMode() &&
            ((nVirtKey >= 'A' && nVirtKey <= 'Z') || (nVirtKey >= '0' && nVirtKey <= '9')))
            return TranslateKeyTipChar(nVirtKey, bUp);
        // 16. Numeric-pad Alt of plain key messages: one-shot suppression.
        if ((nMessage == WM_KEYDOWN || nMessage == WM_KEYUP) && bAlt && !bTracking &&
            IsNumPadAltKey(nVirtKey, pMsg->lParam, false))
        {
            g_bNumPadAlt = true;
            g_bAltUsed = false;
            return false;
        }
        if (g_bNumPadAlt)
        {
            g_bNumPadAlt = false;
            return false;
        }
        // 17. Alt alone.
        if (nVirtKey == VK_MENU && !bCtrl && !bShift)
        {
            if (bCustomize)
                return true;
            if (bPreview || bCombo)
                return false;
            // With tracking on, a second Alt leaves it on the release. The press is consumed so
            // that it does not start a new activation.
            if (bTracking)
            {
                if (bUp)
                    ExitKeyboardTracking(true);
                return true;
            }
            if (!bUp)
            {
                // A fresh press starts as unused. If something sets the flag before the release,
                // the test below lets that release pass without activating the bar.
                g_bAltUsed = false;
                return false;
            }
            if (g_bAltUsed)
                return false;
            if (g_bMenuTracking)
                return true;
            if (GetButtonsCount() == 0)
                return true;
            CancelFocusMode();
            g_bPopupExpanded = false;
            if (pFrame != nullptr && (pFrame->GetStyle() & WS_CHILD) != 0)
            {
                // A frame that is itself a child window activates its bar only if the foreground
                // window is that frame, lies inside it, contains it, or lies inside the top frame.
                // Otherwise Alt is consumed without effect.
                const HWND hWndForeground = ::GetForegroundWindow();
                const HWND hWndTop = GetTopFrameHwnd();
                if (hWndForeground != pFrame->GetSafeHwnd() && !::IsChild(pFrame->GetSafeHwnd(), hWndForeground) &&
                    !::IsChild(hWndForeground, pFrame->GetSafeHwnd()) &&
                    !(hWndTop != nullptr && ::IsChild(hWndTop, hWndForeground)))
                    return true;
            }
            // The bar may name its own starting item for Alt; a negative answer falls back to the
            // first item that can be navigated to.
            int nFirst = HandleNavigationKey(VK_MENU, -1);
            if (nFirst < 0)
                nFirst = GetNextNavigableIndex(-1, true, true);
            if (nFirst < 0)
                return false;
            OnTrackButtonMenuMessage(nFirst, false);
            return true;
        }
        // 18. Alt+Space and, in MDI frame mode, Alt+minus.
        const bool bMinus = nVirtKey == VK_SUBTRACT || nVirtKey == VK_OEM_MINUS;
        // The minus of the numeric pad is not among the keys IsNumPadAltKey accepts, so Alt with
        // it still arrives here.
        if (!bHosted && bAlt && (nVirtKey == VK_SPACE || (bMinus && IsMdiFrameMode())))
        {
            if (bCustomize || bUp)
                return true;
            const HWND hWndActive = ::GetActiveWindow();
            // With a popup window active other than the top frame, a dialog for example, the key
            // is consumed but no system menu opens.
            if (hWndActive == nullptr ||
                (hWndActive != GetTopFrameHwnd() && (::GetWindowLongPtr(hWndActive, GWL_STYLE) & WS_POPUP) != 0))
                return true;
            g_bPopupExpanded = false;
            ExitKeyboardTracking(true);
            if (nVirtKey == VK_SPACE)
                return TrackFrameSystemMenu(nullptr, true);
            if (nMessage == WM_KEYDOWN || nMessage == WM_KEYUP)
                return true;
            if (GetActiveMdiChild() == nullptr)
            {
                // There is no child whose menu could open, but Alt has been combined with a key,
                // so its release must not activate the bar.
                g_bAltUsed = true;
                return true;
            }
            return TrackMdiChildSystemMenu(nullptr, true);
        }
        // 19. Other keys.
        if ((bPreview || bCombo) && !bCustomize)
            return false;
        const bool bNavigationKey = nVirtKey == VK_LEFT || nVirtKey == VK_RIGHT || nVirtKey == VK_UP ||
                                    nVirtKey == VK_DOWN || nVirtKey == VK_F4 || nVirtKey == VK_RETURN ||
                                    nVirtKey == VK_SPACE || nVirtKey == VK_ESCAPE || nVirtKey == VK_TAB;
        if (bCustomize)
            goto tail;
        if (!bAlt)
        {
            // Plain typing leaves here when nothing is tracked. While tracking, navigation keys
            // move the highlight, and other keys continue to the mnemonic search even without Alt.
            if (!bTracking)
                goto tail;
            if (bNavigationKey)
                return TranslateTrackingKey(nVirtKey, bUp, bAlt, bShift);
        }
        if (bTracking && bAlt && (nVirtKey == VK_UP || nVirtKey == VK_DOWN))
            return TranslateTrackingKey(nVirtKey, bUp, bAlt, bShift);
        // The search below acts on presses only, so one keystroke cannot trigger a button twice.
        if (bUp)
            return (m_nState & STATE_PENDING_ALT) == 0;
        BYTE keyState[256] = {};
        ::GetKeyboardState(keyState);
        WORD chars[2] = {};
        const HKL hkl = ::GetKeyboardLayout(0);
        // The character without the Alt and Ctrl shifts.
        keyState[VK_MENU] = keyState[VK_LMENU] = keyState[VK_RMENU] = 0;
        // With Ctrl left in the state, a letter would translate to a control character and match
        // no mnemonic. Shift is kept, so a shifted key gives its shifted character.
        keyState[VK_CONTROL] = keyState[VK_LCONTROL] = keyState[VK_RCONTROL] = 0;
        // Anything but one character, such as a function key or a dead key, cannot be a mnemonic.
        // Alt+F4 without tracking therefore marks Alt as used and returns false, and the system
        // still receives it.
        if (::ToAsciiEx(nVirtKey, ::MapVirtualKeyExA(nVirtKey, 0, hkl), keyState, chars, 0, hkl) != 1)
        {
            g_bAltUsed = true;
            return bTracking;
        }
        TCHAR ch = static_cast<TCHAR>(chars[0] & 0xFF);
        ::CharUpperBuffA(&ch, 1);
        // This bar has the first claim on a mnemonic; the other tool bars are asked only when it
        // has no match.
        const int nIndex = FindButtonByMnemonic(ch);
        if (nIndex >= 0)
            return ActOnMnemonicButton(this, nIndex);
        return TranslateMnemonicOnOtherBars(ch);
    }
// Reached by messages that are not keys and by keys the steps above left alone. Unless the
// context-menu test below applies, the message goes on to its window.
tail:
    // 21.
    if (nMessage == WM_CONTEXTMENU && (g_bMenuTracking || bTracking || bCustomize))
        return true;
    // The range covers presses, releases and double clicks of the left, right and middle buttons,
    // but not mouse moves or the wheel. The click ends tracking and is still delivered.
    if (bTracking && !bCustomize && nMessage >= WM_LBUTTONDOWN && nMessage <= WM_MBUTTONDBLCLK)
        ExitKeyboardTracking(true);
    return false;
}
