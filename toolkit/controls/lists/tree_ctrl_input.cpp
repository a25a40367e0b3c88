// CExtTreeCtrl: the window procedure, the mouse (clicks, selection, checks,
// expansion, dragging, hover with capture and the content-expand popup,
// delayed label editing) and the keyboard.
#include "toolkit/controls/lists/tree_ctrl.h"

#include "toolkit/base/registered_message.h"
#include "toolkit/controls/lists/lists_internal.h"

#include "toolkit/docking/bars/frame_utilities.h"

namespace {

// Has no TVIF_TEXT, so a click notification carries the item's handle, state and data but not its
// label.
constexpr UINT kTreeNotifyItemMask = TVIF_CHILDREN | TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
// The content-expand popup over a clipped label: every button and the wheel
// handed back to the tree, which stays the owner of the mouse.
constexpr DWORD kTreeContentExpandOptions = 0x1E04F;

// The cast to short keeps the sign. While the tree has the capture, a point left of the client
// area is negative: 0xFFFB must become -5, not 65531.
int TreePointX(LPARAM lParam)
{
    return static_cast<short>(LOWORD(lParam));
}

// The sign matters here also for WM_CONTEXTMENU, whose screen coordinates are negative on a
// monitor above the primary one.
int TreePointY(LPARAM lParam)
{
    return static_cast<short>(HIWORD(lParam));
}

// A modifier as it was when the key or click being handled was taken from
// the queue, not the keyboard's state at handling time.
bool IsTreeKeyDown(int nVirtualKey)
{
    // The high bit of the result means down, which makes the value negative; the low toggle bit
    // alone leaves it positive.
    return ::GetKeyState(nVirtualKey) < 0;
}

} // namespace

// ---- window procedure ----------------------------------------------------------------------------------------

void CExtTreeCtrl::PreSubclassWindow()
{
    CTreeCtrl::PreSubclassWindow();
    // One entry for each button, left, middle and right, holding the kind of its last event; 0
    // stands for a press.
    m_arrLastMouseEvent[0] = m_arrLastMouseEvent[1] = m_arrLastMouseEvent[2] = 0;
    RebuildFonts();
    // Clipping the children keeps the tree's own painting from drawing over an open editor.
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS, SWP_FRAMECHANGED);
    RepositionBars(0, 0xFFFF, 0);
}

void CExtTreeCtrl::PostNcDestroy()
{
    m_arrLastMouseEvent[0] = m_arrLastMouseEvent[1] = m_arrLastMouseEvent[2] = 0;
    m_hWndEditor = nullptr;
    // Null stands for the whole tree, so the data of every item is dropped before the base class
    // finishes with the window.
    DeleteItemInfoSubtree(nullptr);
    DeleteFonts();
    m_hItemAnchor = m_hItemInsertMark = nullptr;
    CTreeCtrl::PostNcDestroy();
}

LRESULT CExtTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A user error (an unknown item) or any other failure of the tree's own
    // processing stays inside the window procedure.
    try
    {
        // New message handling belongs in WindowProcInner, where the try covers it: an exception
        // thrown there, such as the one CommitLabelEdit raises for a null label, makes the message
        // answer 0.
        return WindowProcInner(message, wParam, lParam);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {}
    return 0;
}

// A case that breaks goes on to the control's own procedure at the end; one that returns has
// either called it already or keeps the message from it. Many cases call it first because they
// need its result or the state it leaves.
LRESULT CExtTreeCtrl::WindowProcInner(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // The fonts follow the font the control has once it exists.
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (lResult != -1)
            RebuildFonts();
        return lResult;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    {
        // A click on no item stays unhandled and goes to the control; one on an item is kept from
        // it, so that its own selection, drag and label edit do not run as well.
        bool bHandled = false;
        OnMouseButton(message, wParam, lParam, bHandled);
        if (bHandled)
            return 0;
        break;
    }
    case WM_MOUSEMOVE:
        OnTreeMouseMove(static_cast<UINT>(wParam), TreePointX(lParam), TreePointY(lParam));
        return 0;
    case WM_SETCURSOR:
    {
        // Over a child such as an open editor, wParam names that child, which sets its own cursor.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            return FALSE;
        POINT pt = {};
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        DWORD dwFlags = 0;
        HTREEITEM hItem = HitTestItem(pt.x, pt.y, dwFlags);
        SetItemCursor(hItem, dwFlags);
        return TRUE;
    }
    case WM_KEYDOWN:
        // A key after the click that timed a rename: the user went on.
        ::KillTimer(m_hWnd, m_nLabelEditTimerID);
        m_hItemRenameTimed = nullptr;
        // The control does not see the key, so its own navigation does not run. The high word
        // carries the scan code and the repeat and extended bits.
        OnKeyDownMessage(static_cast<UINT>(wParam), static_cast<UINT>(HIWORD(lParam)));
        return 0;
    case WM_CHAR:
    {
        // A letter goes to the control's own type-ahead, which moves only
        // its caret: the item reached is then focused and selected here.
        const HTREEITEM hBefore = GetFocusedItem();
        // Type-ahead sends notifications whose handlers may destroy the tree, so the handle is
        // kept to test before a method is called.
        const HWND hWnd = m_hWnd;
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            OnCaretMovedByTypeAhead(hBefore);
        return lResult;
    }
    case WM_CONTEXTMENU:
    {
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            break;
        // The message brings screen coordinates, and a context menu opened by key arrives here
        // too: VK_APPS sends the centre of the focused label so that the hit test finds that item.
        POINT pt = {TreePointX(lParam), TreePointY(lParam)};
        ScreenToClient(&pt);
        DWORD dwFlags = 0;
        if (HTREEITEM hItem = HitTestItem(pt.x, pt.y, dwFlags))
        {
            // The drop highlight marks the item the menu is for without changing the selection.
            Select(hItem, TVGN_DROPHILITE);
            OnItemContextMenu(hItem, pt.x, pt.y, dwFlags);
            if (::IsWindow(m_hWnd))
                Select(nullptr, TVGN_DROPHILITE);
        }
        return 0;
    }
    case WM_TIMER:
        // Other timers belong to the control itself and must reach it.
        if (wParam == m_nDelayedFocusTimerID || wParam == m_nLabelEditTimerID || wParam == kHoverPollTimerID)
        {
            OnTreeTimer(wParam);
            return 0;
        }
        break;
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        OnCancelMode();
        return lResult;
    }
    case WM_ACTIVATEAPP:
    {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (wParam == FALSE)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        // A click on the scroll bars or frame would leave an editor standing over rows that may
        // move, so it is closed first.
        SendMessage(WM_CANCELMODE);
        if (::GetFocus() != m_hWnd)
            SetFocus();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    {
        // An editor is placed at fixed coordinates; once the rows scroll it would lie over another
        // item. Closing it commits its text.
        if (IsEditorOpen())
        {
            SendMessage(WM_CANCELMODE);
            SetFocus();
        }
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (message == WM_HSCROLL)
            Invalidate(FALSE);
        return lResult;
    }
    case WM_MOUSEWHEEL:
        if (IsEditorOpen())
            SendMessage(WM_CANCELMODE);
        break;
    case WM_SIZE:
    {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (wParam != SIZE_MINIMIZED)
            RepositionBars(0, 0xFFFF, 0);
        return lResult;
    }
    case WM_STYLECHANGING:
        m_wndContentExpand.Dismiss();
        break;
    case TVM_INSERTITEMA:
    case TVM_INSERTITEMW:
    {
        // The item's handle is known only from the control's result, so the record is added
        // afterwards. A zero result means that nothing was inserted and gets no record.
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        if (lResult != 0)
            m_mapItemInfo[reinterpret_cast<HTREEITEM>(lResult)] = std::make_unique<TREEITEMINFO_t>();
        m_wndContentExpand.Dismiss();
        // The new row may push the edited one down, away from its editor.
        if (IsEditorOpen())
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case TVM_DELETEITEM:
    {
        const HTREEITEM hItem = reinterpret_cast<HTREEITEM>(lParam);
        // Must be asked before anything is deleted, because the test walks the branch. The root or
        // a null handle means all items, so the edited one goes in any case.
        const bool bEditedGoes = m_hItemEditing != nullptr &&
                                 (hItem == TVI_ROOT || hItem == nullptr || IsItemInBranch(hItem, m_hItemEditing));
        DeleteItemInfoSubtree(hItem);
        // With no item set, CommitLabelEdit returns at once when the cancel mode below closes the
        // editor.
        if (bEditedGoes)
            m_hItemEditing = nullptr; // the editor closes below and commits nothing
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        m_wndContentExpand.Dismiss();
        if (IsEditorOpen())
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case TVM_EXPAND:
    {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        m_wndContentExpand.Dismiss();
        return lResult;
    }
    case TVM_EDITLABELA:
    case TVM_EDITLABELW:
        // Both forms, ANSI and Unicode, open the tree's own editor instead of the control's, and
        // the answer is its handle or null.
        return reinterpret_cast<LRESULT>(EditLabelMessage(reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(IsEditorOpen() ? m_hWndEditor : nullptr);
    case WM_PAINT:
        OnPaintMessage();
        return 0;
    case WM_ERASEBKGND:
        // Nonzero says the background is done, so there is no separate erase to flicker before
        // WM_PAINT; the painting has to cover the background itself.
        return TRUE;
    case WM_PRINTCLIENT:
        OnPrintClient(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        // The focus can change how any selected row looks, so the whole tree and its frame are
        // redrawn at once.
        Invalidate(FALSE);
        UpdateWindow();
        SendMessage(WM_NCPAINT);
        // A rename still waiting for its timer is dropped, since the user has gone elsewhere.
        if (message == WM_KILLFOCUS)
        {
            m_wndContentExpand.Dismiss();
            ::KillTimer(m_hWnd, m_nLabelEditTimerID);
            m_hItemRenameTimed = nullptr;
        }
        return lResult;
    }
    case WM_SETFONT:
    case WM_SETTINGCHANGE:
    {
        // The control takes the new font first; the tree's fonts are rebuilt afterwards.
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        RebuildFonts();
        return lResult;
    }
    case WM_COMMAND:
    {
        const LRESULT lResult = CTreeCtrl::WindowProc(message, wParam, lParam);
        // A combo editor reports the loss of focus to its parent; the handle is compared so that
        // other combo boxes do not close the editor.
        if (HIWORD(wParam) == CBN_KILLFOCUS && m_hWndEditor != nullptr &&
            reinterpret_cast<HWND>(lParam) == m_hWndEditor)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case WM_DESTROY:
        // The children still exist when the parent gets WM_DESTROY, so an open editor can still be
        // read and committed here. In PostNcDestroy it would be too late.
        CancelItemEditor();
        m_wndContentExpand.Dismiss();
        break;
    default:
        // The number of a registered message is known only at run time, so it cannot be a case
        // label.
        if (ExtIsRegisteredMessage(message, CExtContentExpandWnd::g_nMsgPaintItemContent))
            return OnPaintItemContent(wParam);
        break;
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

// Closing an edit sends WM_CANCELMODE back to the tree while CancelItemEditor is still running.
// The flag makes that inner call return at once; the outer one then clears the editor members and
// gives up the capture.
void CExtTreeCtrl::OnCancelMode()
{
    if (m_bInCancelMode)
        return;
    m_bInCancelMode = true;
    ::KillTimer(m_hWnd, m_nLabelEditTimerID);
    CancelItemEditor();
    // Only the tree's own capture, taken for hovering, is released; that of another window is left
    // alone.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bInCancelMode = false;
}

// Serves the three timers that WindowProcInner lets through. The focus and rename timers fire
// once, so they are killed before anything else; the poll timer keeps running while the cursor
// stays on the popup.
void CExtTreeCtrl::OnTreeTimer(UINT_PTR nId)
{
    if (nId == m_nDelayedFocusTimerID)
    {
        ::KillTimer(m_hWnd, m_nDelayedFocusTimerID);
        if (const HTREEITEM hItem = m_hItemDelayedFocus)
        {
            // Cleared before the notification, so that a handler which moves the focus can set a
            // new item without losing it here. An item that has lost the focus meanwhile is not
            // reported.
            m_hItemDelayedFocus = nullptr;
            if (hItem == GetFocusedItem())
                NotifyDelayedFocus(hItem, false, false);
        }
        return;
    }
    if (nId == m_nLabelEditTimerID)
    {
        ::KillTimer(m_hWnd, m_nLabelEditTimerID);
        // The click armed it for its item: the editor opens only on that item,
        // still focused, while the tree still has the focus, else it would
        // take keys the user typed elsewhere since (and rename an item with
        // them).
        const HTREEITEM hItem = GetFocusedItem();
        const HTREEITEM hTimed = m_hItemRenameTimed;
        // Cleared whether or not the editor opens, so one click or F2 can open at most one edit.
        m_hItemRenameTimed = nullptr;
        if (::GetFocus() == m_hWnd && hItem != nullptr && hItem == hTimed)
            SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem));
        return;
    }
    // Timer 13: the content-expand popup is polled.
    POINT pt = {};
    if (m_wndContentExpand.GetSafeHwnd() == nullptr || !::GetCursorPos(&pt))
    {
        ::KillTimer(m_hWnd, kHoverPollTimerID);
        m_wndContentExpand.Dismiss();
        return;
    }
    const HWND hUnder = ::WindowFromPoint(pt);
    POINT ptClient = pt;
    ScreenToClient(&ptClient);
    // While the popup covers the label, the popup and not the tree gets the mouse, hence the
    // polling. Nothing is done as long as the cursor is over the popup or the editor and inside
    // the tree's client area.
    if ((hUnder == m_wndContentExpand.GetSafeHwnd() || (hUnder != nullptr && hUnder == m_hWndEditor)) &&
        GetTreeClientRect().PtInRect(ptClient))
        return;
    ::KillTimer(m_hWnd, kHoverPollTimerID);
    // Repeats the move on the tree's behalf: the hover item is worked out again, and the popup and
    // capture go if the cursor has left.
    OnTreeMouseMove(0, ptClient.x, ptClient.y);
}

// ---- mouse ---------------------------------------------------------------------------------------------------

void CExtTreeCtrl::OnMouseButton(UINT message, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    // nButton is 1 for left, 2 for right and 4 for middle; nKind is 0 for down, 1 for up and 2 for
    // a double click; nIndex is the slot in m_arrLastMouseEvent. WM_RBUTTONUP thus gives 2, 1, 2.
    // The slot is not the button number.
    int nButton = 1, nKind = 0, nIndex = 0;
    switch (message)
    {
    case WM_LBUTTONDOWN:
        nButton = 1, nKind = 0, nIndex = 0;
        break;
    case WM_LBUTTONUP:
        nButton = 1, nKind = 1, nIndex = 0;
        break;
    case WM_LBUTTONDBLCLK:
        nButton = 1, nKind = 2, nIndex = 0;
        break;
    case WM_MBUTTONDOWN:
        nButton = 4, nKind = 0, nIndex = 1;
        break;
    case WM_MBUTTONUP:
        nButton = 4, nKind = 1, nIndex = 1;
        break;
    case WM_MBUTTONDBLCLK:
        nButton = 4, nKind = 2, nIndex = 1;
        break;
    case WM_RBUTTONDOWN:
        nButton = 2, nKind = 0, nIndex = 2;
        break;
    case WM_RBUTTONUP:
        nButton = 2, nKind = 1, nIndex = 2;
        break;
    default:
        nButton = 2, nKind = 2, nIndex = 2;
        break;
    }
    const int x = TreePointX(lParam), y = TreePointY(lParam);
    DWORD dwFlags = 0;
    const HTREEITEM hItem = HitTestItem(x, y, dwFlags);
    const HWND hWnd = m_hWnd;
    ::KillTimer(hWnd, m_nLabelEditTimerID);
    // The event is recorded only after it was handled, so inside OnItemMouseClick the slot still
    // holds the previous event of that button: on an up, 0 means a plain press came before and 2 a
    // double click.
    bHandled = OnItemMouseClick(hItem, dwFlags, nButton, nKind, static_cast<UINT>(wParam), x, y);
    if (::IsWindow(hWnd))
        m_arrLastMouseEvent[nIndex] = nKind;
}

// Runs a click through numbered steps, where the first that fits ends it; only the check box step
// goes on to the selection. The order matters: the parent may refuse a click before anything
// changes, and the value and button parts are taken before the item's own cells. False is returned
// only without an item.
bool CExtTreeCtrl::OnItemMouseClick(HTREEITEM hItem, DWORD dwHitFlags, int nButton, int nKind, UINT nKeyFlags, int x,
                                    int y)
{
    if (hItem == nullptr)
        return false;
    const HWND hWnd = m_hWnd;
    const POINT ptClient = {x, y};
    // 1. The parent may take over a click.
    if ((nButton == 1 || nButton == 2) && (nKind == 0 || nKind == 2))
    {
        // The parent is told on the press or the double click, not on the up. A nonzero answer
        // ends the tree's own handling of that event.
        const UINT nCode = nButton == 1 ? (nKind == 0 ? NM_CLICK : NM_DBLCLK) : (nKind == 0 ? NM_RCLICK : NM_RDBLCLK);
        if (SendItemNotify(nCode, hItem, 0, ptClient, kTreeNotifyItemMask) != 0 || !::IsWindow(hWnd))
            return true;
    }
    // 2. The middle button.
    if (nButton == 4)
    {
        if (nKind == 0)
            OnItemBeginDrag(hItem, dwHitFlags, nButton, nKind, nKeyFlags, x, y);
        return true;
    }
    // 3. The right button: a context menu, no focus or selection change.
    if (nButton == 2)
    {
        SetFocus();
        if (nKind == 2)
            return true;
        // A press that turns into a drag shows no menu.
        if (nKind == 0 && OnItemBeginDrag(hItem, dwHitFlags, nButton, nKind, nKeyFlags, x, y))
            return true;
        // The menu of a click comes with its button down; the up that
        // follows shows no second one.
        if (!::IsWindow(hWnd) || (nKind == 1 && m_arrLastMouseEvent[2] == 0))
            return true;
        // WM_CONTEXTMENU carries screen coordinates; the tree's handler converts them back and
        // tests the point again.
        POINT ptScreen = ptClient;
        ClientToScreen(&ptScreen);
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(ptScreen.x, ptScreen.y));
        return true;
    }
    const DWORD dwStyle = GetStyle();
    const bool bEnabled = IsItemEffectivelyEnabled(hItem);
    const bool bFocusDisabled = (m_dwTreeStyle & TreeStyleFocusDisabled) != 0;
    const bool bSelectDisabled = (m_dwTreeStyle & TreeStyleSelectDisabled) != 0;
    const bool bMulti = IsMultipleSelection();
    const bool bStandard = (m_dwTreeStyle & TreeStyleStandardSelection) != 0;
    const bool bShift = (nKeyFlags & MK_SHIFT) != 0, bCtrl = (nKeyFlags & MK_CONTROL) != 0;
    // 4. Left double click.
    if (nKind == 2)
    {
        // After a double click an up still follows without a press before it. With no pressed
        // item, step 5 ignores that up.
        m_hItemPressed = nullptr;
        // In a single-expand tree step 11 already toggles on a press, so a double click does not
        // toggle there.
        if ((dwHitFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) != 0 && (bEnabled || bFocusDisabled) &&
            (dwStyle & TVS_SINGLEEXPAND) == 0)
        {
            SetFocus();
            SendMessage(WM_CANCELMODE);
            if (GetChildItem(hItem) != nullptr)
                ExpandItemNotify(hItem, TVE_TOGGLE);
            Invalidate(FALSE);
        }
        return true;
    }
    // 5. Left down and up. The press that gives the tree the focus only
    // does that: on the item focused already it times no edit (step 9).
    if (nKind == 0)
    {
        m_hItemPressed = hItem;
        if (::GetFocus() != hWnd)
            m_hItemJustFocused = hItem;
    }
    SetFocus();
    // Taking the focus runs handlers in the window that loses it, and these may destroy the tree.
    if (!::IsWindow(hWnd))
        return true;
    // An up on another item than the one pressed is no click.
    if (nKind == 1 && hItem != m_hItemPressed)
        return true;
    // 6. The value part.
    if ((dwHitFlags & HitControl) != 0)
    {
        CRect rcControl;
        GetItemPartRect(hItem, rcControl, PartControl);
        if (IsEditorOpen())
        {
            CRect rcEditor;
            ::GetWindowRect(m_hWndEditor, &rcEditor);
            ScreenToClient(&rcEditor);
            // The editor already lies on this cell, so the click leaves it alone. Any other
            // rectangle means another cell or a label edit, which is closed and committed first.
            if (rcEditor == rcControl)
                return true;
            SendMessage(WM_CANCELMODE);
        }
        if (HWND hEditor = CreateItemEditor(hItem, rcControl))
        {
            // CreateItemEditor does not store these; without them the value would have no item to
            // go to and cancel mode could not find the editor.
            m_hWndEditor = hEditor;
            m_hItemEditing = hItem;
        }
        return true;
    }
    // 7. The expand button.
    if ((dwHitFlags & TVHT_ONITEMBUTTON) != 0)
    {
        if (nKind != 0)
            return true;
        const HTREEITEM hFocused = GetFocusedItem();
        // The branch is about to collapse with the focused item inside it, so the focus moves to
        // the item that stays visible.
        if (hFocused != nullptr && IsItemExpanded(hItem) && IsItemInBranch(hItem, hFocused, -1) &&
            (bEnabled || bFocusDisabled))
            SetFocusedItem(hItem, bSelectDisabled || bEnabled, true, false);
        SendMessage(WM_CANCELMODE);
        ExpandItemNotify(hItem, TVE_TOGGLE);
        Invalidate(FALSE);
        return true;
    }
    // 8. The remaining steps need the item's own cells.
    const DWORD dwMask = (dwStyle & TVS_FULLROWSELECT) != 0 ? 0x1AE : 0x186;
    // A disabled item that may not take the focus stops here, so no later step can check, select
    // or drag it.
    if ((dwHitFlags & dwMask) == 0 || !(bEnabled || bFocusDisabled))
    {
        if (nKind == 1)
            m_hItemJustFocused = nullptr;
        return true;
    }
    // 9. Delayed label editing on the focused item.
    if ((dwStyle & TVS_EDITLABELS) != 0 && hItem == GetFocusedItem() && hItem != m_hItemJustFocused &&
        ((dwHitFlags & TVHT_ONITEMLABEL) != 0 || (dwStyle & TVS_FULLROWSELECT) != 0))
    {
        // On the item already focused the press does nothing yet; the up decides whether a rename
        // is timed.
        if (nKind == 0)
            return true;
        m_hItemJustFocused = nullptr;
        // The last left event must be a plain press: the up after a double click finds 2 here and
        // times nothing.
        if (!IsEditorOpen() && ::GetFocus() == m_hWnd && m_arrLastMouseEvent[0] == 0)
        {
            ::KillTimer(m_hWnd, m_nLabelEditTimerID);
            m_wndContentExpand.Dismiss();
            // OnTreeTimer compares this with the focused item. The delay is one millisecond longer
            // than the double-click time, for example 501 for 500, so a second click arrives first
            // and kills the timer.
            m_hItemRenameTimed = hItem;
            ::SetTimer(m_hWnd, m_nLabelEditTimerID, ::GetDoubleClickTime() + 1, nullptr);
        }
        return true;
    }
    // 10. The check box.
    if (nKind == 1 && (dwHitFlags & m_dwCheckToggleHitMask) != 0 && bEnabled)
    {
        // Toggles on the up only, and then goes on, so that a click on the box also focuses and
        // selects its item.
        TREEITEMINFO_t& info = GetItemInfo(hItem);
        if (info.m_eCheckType == CheckRadio)
            CheckRadioItem(hItem);
        else
            ToggleCheck(hItem);
        Invalidate(FALSE);
    }
    // 11. Single expand.
    if ((dwStyle & TVS_SINGLEEXPAND) != 0 && nKind == 0 && hItem == GetFocusedItem() && !bShift && !bCtrl)
    {
        SendMessage(WM_CANCELMODE);
        ExpandItemNotify(hItem, TVE_TOGGLE);
        Invalidate(FALSE);
        return true;
    }
    // 12. Standard selection, Ctrl alone: the item toggles on the up.
    if (bStandard && bCtrl && !bShift)
    {
        // The press is ignored so that one click toggles once.
        if (nKind == 0)
            return true;
        m_hItemAnchor = hItem;
        SendMessage(WM_CANCELMODE);
        if (bMulti)
        {
            SetFocusedItem(hItem, false, false, false);
            // The state is read after the focus has moved, as moving it is told not to select, and
            // then turned over.
            const bool bSelected = IsItemSelected(hItem);
            SelectItem(hItem, !bSelected, bSelected);
        }
        else
            SetFocusedItem(hItem, true, true, false);
        Invalidate(FALSE);
        if (m_wndContentExpand.GetSafeHwnd() != nullptr)
            m_wndContentExpand.Invalidate(FALSE);
        m_hItemJustFocused = nullptr;
        return true;
    }
    // 13. Plain selection.
    const HTREEITEM hAnchor = m_hItemAnchor;
    // Shift alone keeps the anchor, so successive Shift clicks all measure from the same row. With
    // Ctrl held too, the anchor moves, but the range below still uses the old one in hAnchor.
    if ((nKeyFlags & (MK_SHIFT | MK_CONTROL)) != MK_SHIFT)
        m_hItemAnchor = hItem;
    const HTREEITEM hFocused = GetFocusedItem();
    const bool bExpandedOnly = (m_dwTreeStyle & TreeStyleRangeHidden) == 0;
    if (hFocused != nullptr && bMulti && bShift)
    {
        // The old range is taken off before the new one is put on. With rows A to E, anchor B and
        // focus D, a Shift click on A unselects B to D and selects A to B.
        if (bStandard && hAnchor != nullptr)
            SelectRange(hAnchor, hFocused, false, bExpandedOnly, bSelectDisabled, false);
        SelectRange(hItem, hAnchor, true, bExpandedOnly, bSelectDisabled, false);
    }
    // Other items keep their selection only in a multiple-selection tree with Shift or Ctrl held.
    const bool bUnselectOthers = !bMulti || (!bShift && !bCtrl);
    SendMessage(WM_CANCELMODE);
    bool bSelect = true;
    // A disabled item gets here only because it may take the focus; it is focused but left
    // unselected.
    if (!bEnabled && !bSelectDisabled)
    {
        SelectItem(hItem, false, false);
        bSelect = false;
    }
    // Set on the press and cleared on the up: the click that focuses an item thus skips step 9
    // both times, and only the next click on it can time a rename.
    m_hItemJustFocused = nKind == 0 ? hItem : nullptr;
    SetFocusedItem(hItem, bSelect, bUnselectOthers, true);
    Invalidate(FALSE);
    if (m_wndContentExpand.GetSafeHwnd() != nullptr)
        m_wndContentExpand.Invalidate(FALSE);
    // The drag comes after the selection, so the parent finds the dragged item selected as it
    // should be. A drag ends the press, and an up that still comes is ignored in step 5.
    if (nKind == 0 && ::IsWindow(hWnd) && OnItemBeginDrag(hItem, dwHitFlags, nButton, nKind, nKeyFlags, x, y))
        m_hItemPressed = nullptr;
    return true;
}

// Returns true once a drag was detected and the parent told, whatever it answered. The click
// handler then skips its menu or forgets the pressed item.
bool CExtTreeCtrl::OnItemBeginDrag(HTREEITEM hItem, DWORD dwHitFlags, int nButton, int nKind, UINT, int x, int y)
{
    if (nButton != 1 && nButton != 2)
        return false;
    if (!DragDetectFromPoint(m_hWnd, POINT{x, y}, nButton == 1 ? WM_LBUTTONUP : WM_RBUTTONUP))
        return false;
    if (nKind != 0 || (dwHitFlags & 0x46) == 0 || (GetStyle() & TVS_DISABLEDRAGDROP) != 0)
        return false;
    const UINT nCode = nButton == 1 ? TVN_BEGINDRAGA : TVN_BEGINRDRAGA;
    NMTREEVIEWA nm = {};
    CString strText;
    FillNotifyItem(hItem, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN,
                   nm.itemNew, strText);
    // A drag changes no state, so the old and new item descriptions are the same.
    nm.itemOld = nm.itemNew;
    nm.action = nCode;
    nm.ptDrag = POINT{x, y};
    const HWND hWnd = m_hWnd;
    // The item is highlighted while the parent handles the notification, and unmarked afterwards
    // if the tree still exists.
    Select(hItem, TVGN_DROPHILITE);
    SendTreeNotify(nm.hdr, nCode);
    if (::IsWindow(hWnd))
        Select(nullptr, TVGN_DROPHILITE);
    return true;
}

// Does nothing here. It is called with the item already drop-highlighted and the point in client
// coordinates, and the highlight goes when it returns.
void CExtTreeCtrl::OnItemContextMenu(HTREEITEM, int, int, DWORD) {}

// Does nothing here. It is called before the new values are stored, so m_hItemHover and
// m_dwHoverHitFlags still hold the old ones.
void CExtTreeCtrl::OnHoverChanged(HTREEITEM, DWORD, HTREEITEM, DWORD) {}

void CExtTreeCtrl::OnTreeMouseMove(UINT, int x, int y)
{
    if ((GetStyle() & TVS_TRACKSELECT) == 0 && (m_dwTreeHoverStyle & 0xE0000000) == 0)
        return;
    POINT ptScreen = {x, y};
    ClientToScreen(&ptScreen);
    // An editor or another window may lie over the tree while it holds the capture. Only the tree
    // itself and its popup count as hovering; any other window there gives no item.
    const HWND hUnder = ::WindowFromPoint(ptScreen);
    HTREEITEM hItem = nullptr;
    DWORD dwFlags = 0;
    if (hUnder == m_hWnd || (hUnder != nullptr && hUnder == m_wndContentExpand.GetSafeHwnd()))
        hItem = HitTestItem(x, y, dwFlags);
    if (hItem == nullptr)
        dwFlags = 0;
    // Nothing has changed, so there is no repaint and the popup stays as it is.
    if (hItem == m_hItemHover && dwFlags == m_dwHoverHitFlags)
        return;
    const HTREEITEM hOld = m_hItemHover;
    const DWORD dwOld = m_dwHoverHitFlags;
    InvalidateItemRow(hOld);
    if (hItem != hOld)
        InvalidateItemRow(hItem);
    if (hItem != nullptr)
    {
        // With the capture the tree still gets moves outside its window. The first of these finds
        // no item, which clears the hover state and gives the capture back.
        if (::GetCapture() != m_hWnd)
            SetCapture();
    }
    else if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SetItemCursor(hItem, dwFlags);
    OnHoverChanged(hItem, dwFlags, hOld, dwOld);
    m_hItemHover = hItem;
    m_dwHoverHitFlags = dwFlags;
    if ((GetStyle() & TVS_INFOTIP) != 0 && hItem != nullptr)
    {
        CRect rcLabel;
        const CRect C = GetTreeClientRect();
        // The popup shows only for a label cut off at the side: with a client area from 0 to 200,
        // one from 150 to 260 gets it and one from 20 to 90 does not.
        if (GetItemPartRect(hItem, rcLabel, PartLabel) && rcLabel.PtInRect(POINT{x, y}) &&
            (rcLabel.left < C.left || rcLabel.right > C.right))
        {
            // The popup now lies under the cursor, so a timer of 100 milliseconds takes over from
            // the mouse moves to notice when the cursor leaves.
            m_wndContentExpand.ShowOverItem(rcLabel, this, kTreeContentExpandOptions);
            ::SetTimer(m_hWnd, kHoverPollTimerID, 100, nullptr);
            return;
        }
    }
    m_wndContentExpand.Dismiss();
}

// The hand needs all of these: a label under the cursor, TVS_TRACKSELECT, a loaded hand cursor,
// and an item that is enabled unless the style shows the hand on disabled ones too. Everything
// else gets the arrow.
void CExtTreeCtrl::SetItemCursor(HTREEITEM hItem, DWORD dwHitFlags)
{
    if (hItem != nullptr && (dwHitFlags & TVHT_ONITEMLABEL) != 0 && (GetStyle() & TVS_TRACKSELECT) != 0 &&
        ((m_dwTreeHoverStyle & HoverStyleHandOnDisabled) != 0 || IsItemEffectivelyEnabled(hItem)) &&
        m_hCursorHand != nullptr)
        ::SetCursor(m_hCursorHand);
    else
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

// ---- keyboard ------------------------------------------------------------------------------------------------

void CExtTreeCtrl::MoveFocusByKey(HTREEITEM hTarget, HTREEITEM hOld, HTREEITEM hAnchorBefore)
{
    const bool bShift = IsTreeKeyDown(VK_SHIFT), bCtrl = IsTreeKeyDown(VK_CONTROL);
    const bool bSelectDisabled = (m_dwTreeStyle & TreeStyleSelectDisabled) != 0;
    const bool bStandard = (m_dwTreeStyle & TreeStyleStandardSelection) != 0;
    const bool bExpandedOnly = (m_dwTreeStyle & TreeStyleRangeHidden) == 0;
    // A disabled target can be focused but is not selected, unless the tree allows disabled items
    // to be selected.
    const bool bSelectTarget = bSelectDisabled || IsItemEffectivelyEnabled(hTarget);
    if (IsMultipleSelection() && (bShift || bCtrl))
    {
        if (bShift)
        {
            if (bStandard && hAnchorBefore != nullptr)
            {
                // With anchor 2 and focus 4, Shift+Up to 3 first unselects 2 to 4 and then selects
                // 2 to 3, so the range shrinks. Without standard selection the else branch only
                // adds rows.
                SelectRange(hAnchorBefore, hOld, false, bExpandedOnly, bSelectDisabled, false);
                SelectRange(hTarget, hAnchorBefore, true, bExpandedOnly, bSelectDisabled, false);
            }
            else
                SelectRange(hOld, hTarget, true, bExpandedOnly, bSelectDisabled, bStandard);
            SetFocusedItem(hTarget, bSelectTarget, false, false);
        }
        else
            m_hItemAnchor = hTarget;
        // Ctrl moves the focus without selecting the target, so the user can walk to an item and
        // toggle it with Ctrl+Space.
        if (bCtrl)
            SetFocusedItem(hTarget, false, false, false);
        return;
    }
    if (!bShift)
        m_hItemAnchor = hTarget;
    SetFocusedItem(hTarget, bSelectTarget, true, false);
}

void CExtTreeCtrl::OnCaretMovedByTypeAhead(HTREEITEM hBefore)
{
    const HTREEITEM hNow = GetFocusedItem();
    // The control has already moved its caret when this runs; no move means that the letter
    // matched nothing new.
    if (hNow == nullptr || hNow == hBefore)
        return;
    // As the arrows pass over an item that may not take the focus, a letter
    // leading to one leaves the focus where it was.
    if ((m_dwTreeStyle & TreeStyleFocusDisabled) == 0 && !IsItemEffectivelyEnabled(hNow))
    {
        // Puts the control's caret back where it was before the letter.
        Select(hBefore, TVGN_CARET);
        Invalidate(FALSE);
        return;
    }
    // A letter is a navigation key without modifiers.
    m_hItemAnchor = hNow;
    // The old item must be passed in, because asking for the focused item now returns the new one.
    FocusItemFrom(hBefore, hNow, (m_dwTreeStyle & TreeStyleSelectDisabled) != 0 || IsItemEffectivelyEnabled(hNow), true,
                  false);
    CheckRadioItem(hNow);
    EnsureVisible(hNow);
    Invalidate(FALSE);
}

// Lets the parent see the key first, then handles it in one of two ways: with no focused item a
// navigation key only picks one, otherwise the key acts from the focused item. Most moves end in
// MoveFocusByKey, which applies Shift and Ctrl.
void CExtTreeCtrl::OnKeyDownMessage(UINT nChar, UINT nFlags)
{
    NMKEY nmKey = {};
    nmKey.nVKey = nChar;
    nmKey.uFlags = nFlags;
    const HWND hWnd = m_hWnd;
    // A nonzero answer means the parent has used the key; the tree may also be gone by now.
    if (SendTreeNotify(nmKey.hdr, NM_KEYDOWN) != 0 || !::IsWindow(hWnd))
        return;
    const bool bFocusDisabled = (m_dwTreeStyle & TreeStyleFocusDisabled) != 0;
    auto focusable = [&](HTREEITEM h) { return bFocusDisabled || IsItemEffectivelyEnabled(h); };
    // The last visible row: the last top-level item, then the last child of
    // each expanded item on the way down.
    auto lastVisible = [&]() {
        HTREEITEM hLast = GetLastSibling(GetRootItem());
        while (hLast != nullptr && IsItemExpanded(hLast) && GetChildItem(hLast) != nullptr)
            hLast = GetLastSibling(GetChildItem(hLast));
        return hLast;
    };
    const HTREEITEM hFocused = GetFocusedItem();
    if (hFocused == nullptr)
    {
        // No item has the focus (none was given it yet, or it was deleted):
        // a navigation key focuses a row the user can see and does nothing
        // more: Home and End their own ends, the arrows and page keys the
        // first row shown, moved on to an enabled row unless disabled items
        // may take the focus. Enter and Escape need no item.
        HTREEITEM hTarget = nullptr;
        int nDirection = 1;
        switch (nChar)
        {
        case VK_RETURN:
        case VK_ESCAPE:
            PassKeyToDialog(nChar);
            return;
        case VK_HOME:
            hTarget = GetRootItem();
            break;
        case VK_END:
            hTarget = lastVisible();
            // From the last row the search for an enabled one can only go up.
            nDirection = -1;
            break;
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_PRIOR:
        case VK_NEXT:
            hTarget = GetFirstVisibleItem();
            // The control may report no first visible row, in which case the first item of the
            // tree is used.
            if (hTarget == nullptr)
                hTarget = GetRootItem();
            break;
        default:
            return;
        }
        // With A disabled and B enabled, Home ends on B. If no row on the way can take the focus,
        // the target becomes null and the key does nothing.
        while (hTarget != nullptr && !focusable(hTarget))
            hTarget = nDirection > 0 ? GetNextItemEx(hTarget, true, false) : GetPrevItemEx(hTarget, true, false);
        if (hTarget == nullptr)
            return;
        m_hItemAnchor = hTarget;
        SetFocusedItem(hTarget, (m_dwTreeStyle & TreeStyleSelectDisabled) != 0 || IsItemEffectivelyEnabled(hTarget),
                       true, false);
        CheckRadioItem(hTarget);
        EnsureVisible(hTarget);
        Invalidate(FALSE);
        return;
    }
    const bool bShift = IsTreeKeyDown(VK_SHIFT), bCtrl = IsTreeKeyDown(VK_CONTROL);
    // Read before the next lines can set the anchor: MoveFocusByKey needs the old one to take off
    // the previous range.
    const HTREEITEM hAnchorBefore = m_hItemAnchor;
    if (!bShift && m_hItemAnchor == nullptr)
        m_hItemAnchor = hFocused;
    // Home, End and the page keys: the target is moved on to an enabled item
    // unless disabled items may take the focus, and the radio rule applies
    // to the newly focused item, as with the arrows.
    auto finishJump = [&](HTREEITEM hTarget, int nDirection) {
        while (hTarget != nullptr && !focusable(hTarget))
            hTarget = nDirection > 0 ? GetNextItemEx(hTarget, true, false) : GetPrevItemEx(hTarget, true, false);
        if (hTarget == nullptr)
            return;
        // Uses the anchor from before the key, like the arrows, so Shift with Home, End or a page
        // key extends from the same row.
        MoveFocusByKey(hTarget, hFocused, hAnchorBefore);
        CheckRadioItem(hTarget);
        EnsureVisible(hTarget);
        Invalidate(FALSE);
    };
    switch (nChar)
    {
    case VK_UP:
    case VK_DOWN:
    {
        // The steps are told whether disabled rows count, so no further search is needed here.
        const HTREEITEM hTarget = nChar == VK_UP ? GetPrevItemEx(hFocused, true, bFocusDisabled)
                                                 : GetNextItemEx(hFocused, true, bFocusDisabled);
        if (hTarget == nullptr)
            return;
        MoveFocusByKey(hTarget, hFocused, hAnchorBefore);
        CheckRadioItem(hTarget);
        return;
    }
    case VK_HOME:
        finishJump(GetRootItem(), 1);
        return;
    case VK_END:
        finishJump(lastVisible(), -1);
        return;
    case VK_PRIOR:
    case VK_NEXT:
    {
        bool bCut = false;
        int n = GetPageItemCount(&bCut);
        // A row that is only partly visible does not count towards a page: 10 rows with the last
        // one cut make a step of 9. A single cut row still counts as 1, so the key always moves.
        if (bCut && n > 1)
            --n;
        const HTREEITEM hTarget = StepItems(hFocused, nChar == VK_PRIOR ? -n : n, nullptr, true, true);
        // Already at the first or last row: nothing is to be changed, not even the selection.
        if (hTarget == nullptr || hTarget == hFocused)
            return;
        finishJump(hTarget, nChar == VK_PRIOR ? -1 : 1);
        return;
    }
    case VK_LEFT:
    {
        if (bShift || bCtrl)
            return;
        // The first Left closes an open item; only the next one goes to its parent.
        if (IsItemExpanded(hFocused))
        {
            ExpandItemNotify(hFocused, TVE_COLLAPSE);
            Invalidate(FALSE);
            CheckRadioItem(hFocused);
            return;
        }
        const HTREEITEM hParent = GetParentItem(hFocused);
        if (hParent == nullptr)
            return;
        if (focusable(hParent))
            SetFocusedItem(hParent, true, true, false);
        CheckRadioItem(hParent);
        return;
    }
    case VK_RIGHT:
    {
        if (bShift || bCtrl)
            return;
        // Right works in the other direction: it opens a closed item first and goes to the first
        // child on the next press.
        if (IsItemExpanded(hFocused))
        {
            const HTREEITEM hChild = GetChildItem(hFocused);
            if (hChild == nullptr)
                return;
            if (focusable(hChild))
                SetFocusedItem(hChild, true, true, false);
            CheckRadioItem(hChild);
            return;
        }
        ExpandItemNotify(hFocused, TVE_EXPAND);
        Invalidate(FALSE);
        CheckRadioItem(hFocused);
        return;
    }
    case VK_BACK:
        if (HTREEITEM hParent = GetParentItem(hFocused))
            SetFocusedItem(hParent, true, true, false);
        return;
    case VK_SPACE:
        // Space alone toggles the check box. Ctrl+Space toggles the selection instead, but only
        // with standard selection, and makes the item the new anchor.
        if (!bShift && !bCtrl)
            ToggleCheck(hFocused);
        else if ((m_dwTreeStyle & TreeStyleStandardSelection) != 0 && bCtrl)
        {
            m_hItemAnchor = hFocused;
            const bool bSelected = IsItemSelected(hFocused);
            SelectItem(hFocused, !bSelected, bSelected);
            SetFocusedItem(hFocused, false, false, false);
        }
        Invalidate(FALSE);
        return;
    case VK_RETURN:
    case VK_ESCAPE:
        PassKeyToDialog(nChar);
        return;
    case VK_APPS:
    {
        EnsureVisible(hFocused);
        RECT rc = {};
        // TRUE asks for the rectangle of the text alone. Its centre lies on the label, for example
        // 70,28 for a label from 40,20 to 100,36, so the hit test in WM_CONTEXTMENU finds this
        // item.
        if (!GetItemRect(hFocused, &rc, TRUE))
            return;
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ClientToScreen(&pt);
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(pt.x, pt.y));
        return;
    }
    case VK_F2:
        if ((GetStyle() & TVS_EDITLABELS) != 0 && hFocused != m_hItemEditing)
        {
            ::KillTimer(m_hWnd, m_nLabelEditTimerID);
            // F2 uses the path of the delayed click: it names the item and sends the timer message
            // directly, so OnTreeTimer makes the same checks and the editor opens at once.
            m_hItemRenameTimed = hFocused;
            SendMessage(WM_TIMER, m_nLabelEditTimerID);
        }
        return;
    default:
        return;
    }
}

// Hands Return or Escape on for the tree's window, but only when Alt, Ctrl and Shift are all up,
// so that key combinations do not act as the plain key.
void CExtTreeCtrl::PassKeyToDialog(UINT nChar)
{
    if (IsTreeKeyDown(VK_MENU) || IsTreeKeyDown(VK_CONTROL) || IsTreeKeyDown(VK_SHIFT))
        return;
    ext_lists_detail::PassKeyToDialogOf(m_hWnd, nChar);
}
