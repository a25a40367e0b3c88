// CExtTreeCtrl: the in-place editors. TVM_EDITLABEL opens a label edit over
// the label cell; a click on a value part opens an edit or a combo box over
// it. Editors write back through CommitLabelEdit and close themselves; the
// tree's cancel mode closes any open editor.
#include "toolkit/controls/lists/tree_ctrl.h"

#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cstring>

namespace {

// ES_WANTRETURN and ES_AUTOHSCROLL only shape the key handling and scrolling; the frame comes from
// the edit's own WM_NCPAINT, so neither edit style carries WS_BORDER.
constexpr DWORD kLabelEditorStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_WANTRETURN | ES_AUTOHSCROLL;
constexpr DWORD kValueEditStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_AUTOHSCROLL;
// The drop-down type is left out on purpose: CreateItemEditor adds CBS_DROPDOWN or
// CBS_DROPDOWNLIST by the item's control type.
constexpr DWORD kValueComboStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | CBS_AUTOHSCROLL;
// 0x40000000 + 0x10000000 + 0x04000000 gives 0x54000000 for the window bits, and 0x1000 + 0x80 for
// the edit bits makes 0x54001080.
static_assert(kLabelEditorStyle == 0x54001080, "the label editor's styles");
static_assert(kValueEditStyle == 0x56000080, "the value edit's styles");
static_assert(kValueComboStyle == 0x56800040, "the value combo's styles");

constexpr UINT kEditorControlId = 0xFFFF;

// Reads the text through a buffer one character longer than the reported length, for the
// terminator; ReleaseBuffer then sets the string's length from that terminator. An empty window
// gives an empty string without touching the buffer.
CString TreeEditorText(HWND hWnd)
{
    CString str;
    const int nLength = ::GetWindowTextLengthA(hWnd);
    if (nLength > 0)
    {
        ::GetWindowTextA(hWnd, str.GetBuffer(nLength + 1), nLength + 1);
        str.ReleaseBuffer();
    }
    return str;
}

} // namespace

// ---- the tree's side -----------------------------------------------------------------------------------------

HWND CExtTreeCtrl::EditLabelMessage(HTREEITEM hItem)
{
    ::KillTimer(m_hWnd, m_nLabelEditTimerID);
    // The popup and the rename timer go even when the item turns out to be invalid, so a stale
    // timer cannot open a second editor later.
    m_wndContentExpand.Dismiss();
    if (hItem == nullptr || !IsValidItem(hItem))
        return nullptr;
    // Closes an editor that is still open, which commits its text, before m_hWndEditor and
    // m_hItemEditing are overwritten below.
    SendMessage(WM_CANCELMODE);
    EnsureVisible(hItem);
    NMTVDISPINFOA nm = {};
    CString strText;
    FillNotifyItem(hItem, TVIF_CHILDREN | TVIF_HANDLE | TVIF_STATE | TVIF_PARAM, nm.item, strText);
    // The parent may destroy the tree or delete the item while it handles the notification. The
    // local handle lets that be tested before a member is read again.
    const HWND hWnd = m_hWnd;
    if (SendTreeNotify(nm.hdr, TVN_BEGINLABELEDITA) != 0 || !::IsWindow(hWnd) || !IsValidItem(hItem))
        return nullptr;
    CRect rcLabel;
    if (!GetItemPartRect(hItem, rcLabel, PartLabel))
        return nullptr;
    // The edit's WM_NCCALCSIZE takes 3 pixels at the left and 2 at the right, so a label 80 wide
    // gets a window 86 wide with 81 left for text. That width is also the smallest GrowToText will
    // use.
    rcLabel.right += 6;
    TREEITEMINFO_t& info = GetItemInfo(hItem);
    DWORD dwStyle = kLabelEditorStyle | info.m_dwLabelEditStyle;
    if (m_bReadOnlyLabels)
        dwStyle |= ES_READONLY;
    // Once the window exists, the object belongs to it and is deleted in PostNcDestroy. Nobody
    // else may delete it, and the pointer is dead as soon as the editor closes.
    auto* pEdit = new CInplaceEdit(*this, true);
    if (!pEdit->Create(dwStyle, rcLabel, this, kEditorControlId))
    {
        delete pEdit;
        return nullptr;
    }
    HFONT hFont = GetItemFont(hItem);
    if (hFont == nullptr)
        hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // The font has to be set before the text: WM_SETTEXT runs GrowToText, which measures with
    // whatever font WM_GETFONT returns.
    pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    pEdit->SetWindowText(GetItemText(hItem));
    pEdit->SendMessage(EM_SETSEL, 0, -1);
    pEdit->SendMessage(EM_SCROLLCARET);
    // The handle is kept and both members are set before SetFocus. The focus change runs other
    // handlers that may close the editor, and a commit needs m_hItemEditing to find its item.
    const HWND hEditor = pEdit->m_hWnd;
    m_hWndEditor = hEditor;
    m_hItemEditing = hItem;
    ::SetFocus(hEditor);
    // Null tells the caller that the editor was already closed again during the focus change;
    // pEdit itself could not be asked any more.
    return ::IsWindow(hEditor) ? hEditor : nullptr;
}

// Opens the editor that fits the item's control type over rc, given in the tree's client
// coordinates. It does not record the editor: the caller stores the returned handle and the item,
// as the mouse code does. Null means an unknown item, a type with no editor, a failed creation or
// an editor that closed at once.
HWND CExtTreeCtrl::CreateItemEditor(HTREEITEM hItem, const RECT& rc)
{
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr)
        return nullptr;
    const HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (pInfo->m_eControlType == ControlEdit)
    {
        auto* pEdit = new CInplaceEdit(*this, false);
        if (!pEdit->Create(kValueEditStyle | pInfo->m_dwControlStyle, rc, this, kEditorControlId))
        {
            delete pEdit;
            return nullptr;
        }
        pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        pEdit->SetWindowText(pInfo->m_strControlText);
        pEdit->SendMessage(EM_SETSEL, 0, -1);
        pEdit->SendMessage(EM_SCROLLCARET);
        const HWND hEditor = pEdit->m_hWnd;
        ::SetFocus(hEditor);
        return ::IsWindow(hEditor) ? hEditor : nullptr;
    }
    if (pInfo->m_eControlType == ControlDropDown || pInfo->m_eControlType == ControlDropList)
    {
        CRect rcCombo = rc;
        // The height given to a combo box at creation includes its dropped list: a cell 18 high
        // with a drop-down height of 100 makes a rectangle 118 high.
        rcCombo.bottom += pInfo->m_nDropDownHeight;
        const DWORD dwStyle = kValueComboStyle |
                              (pInfo->m_eControlType == ControlDropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST) |
                              pInfo->m_dwControlStyle;
        auto* pCombo = new CInplaceComboBox(*this);
        if (!pCombo->Create(dwStyle, rcCombo, this, kEditorControlId))
        {
            delete pCombo;
            return nullptr;
        }
        pCombo->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        const HWND hCombo = pCombo->m_hWnd;
        for (COMBOBOXITEMDATA_t* pItem : pInfo->m_arrComboItems)
        {
            // The returned index is used for the item data, not the loop position, because a
            // sorting style would place the string elsewhere. A negative result is an error and
            // gets no data.
            const LRESULT nIndex = ::SendMessageA(hCombo, CB_ADDSTRING, 0,
                                                  reinterpret_cast<LPARAM>(static_cast<LPCSTR>(pItem->m_strText)));
            if (nIndex >= 0)
                ::SendMessageA(hCombo, CB_SETITEMDATA, static_cast<WPARAM>(nIndex),
                               static_cast<LPARAM>(pItem->m_lParam));
        }
        if (!pInfo->m_arrComboItems.empty())
        {
            const LPARAM lText = reinterpret_cast<LPARAM>(static_cast<LPCSTR>(pInfo->m_strControlText));
            // The stored text is looked up whole first, then as a prefix, then the first entry is
            // taken. With "Red" and "Green" in the list, "Gre" fails the first search and selects
            // index 1 in the second; "Blue" fails both and selects 0.
            LRESULT nSel = ::SendMessageA(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lText);
            if (nSel < 0)
                nSel = ::SendMessageA(hCombo, CB_FINDSTRING, static_cast<WPARAM>(-1), lText);
            if (nSel < 0)
                nSel = 0;
            ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nSel), 0);
        }
        else if (pInfo->m_eControlType == ControlDropDown)
            ::SetWindowTextA(hCombo, pInfo->m_strControlText);
        ::SetFocus(hCombo);
        return ::IsWindow(hCombo) ? hCombo : nullptr;
    }
    return nullptr;
}

// Closes the open editor and, unless Escape was pressed, keeps its text: the editor commits when
// it gets WM_CANCELMODE. The two members are cleared last because CommitLabelEdit still reads
// m_hItemEditing during that message.
void CExtTreeCtrl::CancelItemEditor()
{
    const HWND hEditor = m_hWndEditor;
    if (hEditor == nullptr)
        return;
    if (::IsWindow(hEditor))
    {
        ::SendMessageA(hEditor, WM_CANCELMODE, 0, 0);
        // The editor normally destroys itself while handling the message; this covers one that did
        // not.
        if (::IsWindow(hEditor))
            ::DestroyWindow(hEditor);
    }
    m_hWndEditor = nullptr;
    m_hItemEditing = nullptr;
}

// Takes the text of the editor being closed. A value is stored at once with no notification; a
// label goes through TVN_ENDLABELEDIT and is set when the parent answers nonzero. The item comes
// from m_hItemEditing, so that member must stay set until the commit is over.
void CExtTreeCtrl::CommitLabelEdit(LPCTSTR lpszText, bool bLabel)
{
    const HTREEITEM hItem = m_hItemEditing;
    // An item deleted while its editor was open is gone: nothing to write.
    if (hItem == nullptr || !IsValidItem(hItem))
        return;
    if (!bLabel)
    {
        GetItemInfo(hItem).m_strControlText = lpszText != nullptr ? lpszText : "";
        return;
    }
    if (lpszText == nullptr)
        AfxThrowOleException(E_FAIL);
    NMTVDISPINFOA nm = {};
    nm.item.mask = TVIF_CHILDREN | TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    nm.item.hItem = hItem;
    ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&nm.item));
    // The comparison is exact, so a change of case alone counts as a change.
    const bool bUnchanged = std::strcmp(GetItemText(hItem), lpszText) == 0;
    CString strText(lpszText);
    if (bUnchanged)
    {
        // An unchanged label is reported with a null text and without TVIF_TEXT, so the parent can
        // tell it from a real rename.
        nm.item.pszText = nullptr;
        nm.item.cchTextMax = 0;
    }
    else
    {
        nm.item.mask |= TVIF_TEXT;
        // The parent gets a writable copy. For "Root" the buffer holds 5 characters and cchTextMax
        // is 4. What the parent writes there is not used: SetItemText below takes lpszText.
        nm.item.pszText = strText.GetBuffer(strText.GetLength() + 1);
        nm.item.cchTextMax = strText.GetLength();
    }
    const HWND hWnd = m_hWnd;
    const LRESULT lAnswer = SendTreeNotify(nm.hdr, TVN_ENDLABELEDITA);
    if (!bUnchanged)
        strText.ReleaseBuffer();
    // The handler may have destroyed the tree or deleted the item, so both are checked before
    // SetItemText.
    if (!::IsWindow(hWnd) || !IsValidItem(hItem))
        return;
    if (lAnswer != 0 || bUnchanged)
        SetItemText(hItem, lpszText);
}

// ---- the edit ------------------------------------------------------------------------------------------------

CExtTreeCtrl::CInplaceEdit::CInplaceEdit(CExtTreeCtrl& tree, bool bLabelMode)
    : CExtHookSpy(0), m_tree(tree), m_nFlags(bLabelMode ? FlagLabel : 0)
{}

void CExtTreeCtrl::CInplaceEdit::PreSubclassWindow()
{
    CExtEdit::PreSubclassWindow();
    m_nFlags &= static_cast<BYTE>(~FlagCancelled);
    // Return and Escape reach the edit through this hook. It must be paired with the unhook in
    // PostNcDestroy, or the hook would keep a pointer to a deleted object.
    HookSpy(HSF_KEYBOARD);
}

void CExtTreeCtrl::CInplaceEdit::PostNcDestroy()
{
    UnhookSpy(HSF_ALL);
    CExtEdit::PostNcDestroy();
    // Last message of the window: the object must have been made with new, and no member may be
    // used after this.
    delete this;
}

// Commits at most once, and not after Escape. The flag is set before the call because the parent's
// handler can move the focus, and the WM_KILLFOCUS that follows comes back here. It must run
// before the window is destroyed, since the text is read from it.
void CExtTreeCtrl::CInplaceEdit::CommitOnce()
{
    if ((m_nFlags & (FlagCommitted | FlagCancelled)) != 0)
        return;
    m_nFlags |= FlagCommitted;
    m_tree.CommitLabelEdit(TreeEditorText(m_hWnd), IsLabelMode());
}

void CExtTreeCtrl::CInplaceEdit::CloseAndNotify()
{
    // This object goes with its window: nothing of it is touched after.
    m_nFlags |= FlagClosing;
    // DestroyWindow ends in delete this, so both handles are copied to locals first. FlagClosing,
    // set above, makes the WM_KILLFOCUS sent during the destruction return early.
    const HWND hWndSelf = m_hWnd;
    const HWND hWndTree = m_tree.m_hWnd;
    if (hWndTree != nullptr && ::IsWindow(hWndTree))
        ::InvalidateRect(hWndTree, nullptr, FALSE);
    if (::IsWindow(hWndSelf))
        ::DestroyWindow(hWndSelf);
    // With the editor gone, the tree's cancel mode only clears m_hWndEditor and m_hItemEditing. If
    // the tree is already in cancel mode it ignores this message, and the outer call clears them.
    if (hWndTree != nullptr && ::IsWindow(hWndTree))
        ::SendMessageA(hWndTree, WM_CANCELMODE, 0, 0);
}

// The hook also sees messages meant for other windows, so anything but Return or Escape pressed in
// this visible edit is passed on. After CloseAndNotify the object no longer exists, and only a
// constant is returned.
bool CExtTreeCtrl::CInplaceEdit::OnHookSpyKeyMsg(MSG* pMSG)
{
    if (pMSG == nullptr || m_hWnd == nullptr || pMSG->hwnd != m_hWnd || !IsWindowVisible() ||
        pMSG->message != WM_KEYDOWN || (pMSG->wParam != VK_RETURN && pMSG->wParam != VK_ESCAPE))
        return false;
    if (pMSG->wParam == VK_RETURN)
        CommitOnce();
    else
        m_nFlags |= FlagCancelled;
    CloseAndNotify();
    return true;
}

// Fits the width to the text, bounded by the tree's right edge but never below the width at
// creation. With left 40, text 90 wide, client right 120 and first width 60: wanted 100, right
// edge min(140, 120) = 120, then max(120, 100) = 120, so the window becomes 80 wide.
void CExtTreeCtrl::CInplaceEdit::GrowToText()
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    m_tree.ScreenToClient(&rcWindow);
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const CString strText = TreeEditorText(m_hWnd);
    CRect rcText;
    {
        CClientDC dc(this);
        // DT_NOPREFIX makes an ampersand count as a character, as the edit shows it.
        MeasureTextRectEx(rcText, 0, 0, &dc, hFont, strText, DT_SINGLELINE | DT_NOPREFIX);
    }
    const int nWanted = rcText.Width() + 10;
    if (nWanted == rcWindow.Width())
        return;
    CRect rcTreeClient;
    m_tree.GetClientRect(&rcTreeClient);
    int nRight = std::min<int>(rcWindow.left + nWanted, rcTreeClient.right);
    nRight = std::max<int>(nRight, rcWindow.left + m_rcInitial.Width());
    if (nRight == rcWindow.right)
        return;
    SetWindowPos(nullptr, 0, 0, nRight - rcWindow.left, rcWindow.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CExtTreeCtrl::CInplaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCALCSIZE:
    {
        // Whether wParam is TRUE or FALSE, the data at lParam starts with the window rectangle, so
        // one cast serves both forms. Shrinking it leaves the margin in which WM_NCPAINT draws the
        // frame.
        auto* pRect = reinterpret_cast<RECT*>(lParam);
        if (pRect != nullptr)
        {
            pRect->left += 3;
            pRect->top += 2;
            pRect->right -= 2;
            pRect->bottom -= 2;
        }
        return 0;
    }
    case WM_NCPAINT:
    {
        CRect rcWindow, rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        // A window DC has its origin at the window's corner. The client rectangle must be shifted
        // first, because the next line moves rcWindow's own corner to 0,0. It is then cut out of
        // the clip area, so that Rectangle's fill does not cover the text.
        rcClient.OffsetRect(-rcWindow.TopLeft());
        rcWindow.OffsetRect(-rcWindow.TopLeft());
        const HDC hDC = ::GetWindowDC(m_hWnd);
        ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
        ::Rectangle(hDC, rcWindow.left, rcWindow.top, rcWindow.right, rcWindow.bottom);
        ::ReleaseDC(m_hWnd, hDC);
        return 0;
    }
    case WM_GETDLGCODE:
        return CExtEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CExtEdit::WindowProc(message, wParam, lParam);
        if ((m_nFlags & FlagClosing) != 0)
            return lResult;
        // Set before the commit: if the parent's handler takes the focus, the nested WM_KILLFOCUS
        // must not destroy the window while CommitOnce is still running. Losing the focus keeps
        // the text; only Escape drops it.
        m_nFlags |= FlagClosing;
        if (m_tree.m_hWnd != nullptr)
            ::InvalidateRect(m_tree.m_hWnd, nullptr, FALSE);
        CommitOnce();
        CloseAndNotify();
        return lResult;
    }
    case WM_ACTIVATEAPP:
    {
        const LRESULT lResult = CExtEdit::WindowProc(message, wParam, lParam);
        if (wParam == FALSE)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case WM_CREATE:
    {
        const LRESULT lResult = CExtEdit::WindowProc(message, wParam, lParam);
        // Taken before any text is set, as GrowToText needs it for its lower limit.
        GetWindowRect(&m_rcInitial);
        m_tree.ScreenToClient(&m_rcInitial);
        return lResult;
    }
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_CHAR:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    {
        // The text must have changed before it is measured, so the base runs first. The local
        // handle is tested before m_nFlags, which is gone if the message closed the editor.
        const HWND hWndSelf = m_hWnd;
        const LRESULT lResult = CExtEdit::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWndSelf) && (m_nFlags & FlagClosing) == 0)
            GrowToText();
        return lResult;
    }
    default:
        break;
    }
    return CExtEdit::WindowProc(message, wParam, lParam);
}

// ---- the combo box -------------------------------------------------------------------------------------------

void CExtTreeCtrl::CInplaceComboBox::PostNcDestroy()
{
    CExtComboBox::PostNcDestroy();
    delete this;
}

// The edit field of a drop-down combo is a child window, so a focus or key in it counts as the
// combo's own. A null handle, as when no window gets the focus, counts as outside.
bool CExtTreeCtrl::CInplaceComboBox::IsInsideCombo(HWND hWnd) const
{
    return hWnd != nullptr && m_hWnd != nullptr && (hWnd == m_hWnd || ::IsChild(m_hWnd, hWnd));
}

// Works like the edit's CommitOnce, with the flag set first against a second call, but always
// writes a value and never a label.
void CExtTreeCtrl::CInplaceComboBox::CommitOnce()
{
    if (m_bCommitted || m_bCancelled)
        return;
    m_bCommitted = true;
    m_tree.CommitLabelEdit(TreeEditorText(m_hWnd), false);
}

// Must come after CommitOnce: it clears m_hItemEditing, without which the commit has no item to
// write to. The tree is kept by reference and the window by handle, as the object is deleted
// inside DestroyWindow.
void CExtTreeCtrl::CInplaceComboBox::CloseSelf()
{
    const HWND hWndSelf = m_hWnd;
    CExtTreeCtrl& tree = m_tree;
    if (tree.m_hWnd != nullptr)
        ::InvalidateRect(tree.m_hWnd, nullptr, FALSE);
    // The tree forgets the combo now: it would otherwise keep naming a dead
    // window and the item until its next cancel mode.
    if (tree.m_hWndEditor == hWndSelf)
    {
        tree.m_hWndEditor = nullptr;
        tree.m_hItemEditing = nullptr;
    }
    if (::IsWindow(hWndSelf))
        ::DestroyWindow(hWndSelf);
}

// Return and Escape count whether the combo or its edit field has the focus; other messages go to
// the base class. Nothing of the object is read after CloseSelf.
bool CExtTreeCtrl::CInplaceComboBox::OnHookSpyKeyMsg(MSG* pMSG)
{
    if (pMSG == nullptr || m_hWnd == nullptr || !IsInsideCombo(pMSG->hwnd) || !IsWindowVisible() ||
        pMSG->message != WM_KEYDOWN || (pMSG->wParam != VK_RETURN && pMSG->wParam != VK_ESCAPE))
        return CExtComboBox::OnHookSpyKeyMsg(pMSG);
    if (pMSG->wParam == VK_RETURN)
        CommitOnce();
    else
        m_bCancelled = true; // the focus loss that follows commits nothing
    CloseSelf();
    return true;
}

LRESULT CExtTreeCtrl::CInplaceComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KILLFOCUS:
    {
        if (m_tree.m_hWnd != nullptr)
            ::InvalidateRect(m_tree.m_hWnd, nullptr, FALSE);
        if (IsInsideCombo(reinterpret_cast<HWND>(wParam)))
            break;
        // The value is committed now, but the closing is posted so that the combo is not destroyed
        // inside the focus change. When the posted message arrives, its CommitOnce does nothing
        // and CloseSelf removes the window.
        PostMessage(WM_CANCELMODE);
        CommitOnce();
        return 0;
    }
    case WM_CANCELMODE:
        CommitOnce();
        CloseSelf();
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam == FALSE)
            SendMessage(WM_CANCELMODE);
        // Returns without the base class, since the cancel mode just sent has deleted this object.
        return 0;
    case WM_GETDLGCODE:
        return CExtComboBox::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    default:
        break;
    }
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return 0;
    return CExtComboBox::WindowProc(message, wParam, lParam);
}
