/*
 * Runs the text field of a popup menu item from creation to the end of the edit. The menu first
 * lets the command receiver supply an edit window and otherwise makes one here, hidden until
 * ActivateInplaceEdit shows and focuses it. WindowProc then routes the keys: text changes are
 * applied and put to the validation callback, Enter commits and cancels the menu, Escape returns
 * the focus. Losing the focus hides the window and, unless Enter was pressed, restores the string.
 * Callbacks and focus changes can destroy windows, which is why several methods test a saved
 * handle afterwards.
 */
#include "toolkit/menu/popup_menu_inplace_edit.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/menu/menu_messages.h"

// The ids are run-time values, so WindowProc compares them in its default branch; they cannot be
// case labels.
UINT CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection =
    ::RegisterWindowMessageA(ext_msg_name::kPopupMenuInPlaceEditDeleteSelection);
UINT CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll =
    ::RegisterWindowMessageA(ext_msg_name::kPopupMenuInPlaceEditSelectAll);

namespace {

// The window colour of the theme (index 5) for the edit's frame.
COLORREF FrameColour(CExtPopupMenuWnd* pMenu)
{
    CExtPaintManager* pPM = pMenu != nullptr ? pMenu->GetPaintManager() : nullptr;
    if (pPM == nullptr)
        pPM = g_PaintManager.GetPM();
    return pPM != nullptr ? pPM->GetColor(COLOR_WINDOW) : ::GetSysColor(COLOR_WINDOW);
}

} // namespace

// Keeps a bare pointer to the string, which must outlive the window: it is read again when the
// focus is lost and may be written on Enter.
CExtPopupMenuWnd::CInPlaceEditWnd::CInPlaceEditWnd(CString* pStr, pCbValidate pCbValidate, pCbCommit pCbCommit,
                                                   pCbMessageHook pCbHook, LPVOID pCookie)
    : m_pCbValidate(pCbValidate), m_pCbCommit(pCbCommit), m_pCbHook(pCbHook), m_pCookie(pCookie), m_pStr(pStr)
{}

bool CExtPopupMenuWnd::CInPlaceEditWnd::Create(CExtPopupMenuWnd* pWndParentMenu, const RECT& rc, UINT nDlgCtrlID)
{
    if (pWndParentMenu == nullptr || pWndParentMenu->GetSafeHwnd() == nullptr)
        return false;
    // Without WS_VISIBLE the edit stays hidden until ActivateInplaceEdit shows it.
    if (!CEdit::Create(WS_CHILD | ES_AUTOHSCROLL, rc, pWndParentMenu, nDlgCtrlID))
        return false;
    CExtPaintManager* pPM = pWndParentMenu->GetPaintManager();
    if (pPM == nullptr)
        pPM = g_PaintManager.GetPM();
    // The edit refers to the paint manager's font without copying it, so that font must outlive
    // the edit.
    if (pPM != nullptr && pPM->m_FontNormal.GetSafeHandle() != nullptr)
        SetFont(&pPM->m_FontNormal, FALSE);
    m_sText = m_pStr != nullptr ? *m_pStr : CString();
    SetWindowText(m_sText);
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
    if (pWndParentMenu->IsRightToLeft())
    {
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again for the new style; the other
        // flags leave position, size, order and activation alone.
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return true;
}

CExtPopupMenuWnd* CExtPopupMenuWnd::CInPlaceEditWnd::GetParentMenu() const
{
    // FromHandlePermanent gives null instead of a temporary object when the handle has no lasting
    // one, and dynamic_cast passes that null on.
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    CExtPopupMenuWnd* pMenu = dynamic_cast<CExtPopupMenuWnd*>(pParent);
    return pMenu != nullptr && CExtPopupMenuWnd::IsLiveMenuObject(pMenu) ? pMenu : nullptr;
}

// The item pointers are cleared before the delete because the menu uses them to tell whether an
// item has an edit. The object must have been made with new, and no member may be touched after
// this returns.
void CExtPopupMenuWnd::CInPlaceEditWnd::PostNcDestroy()
{
    // The items of the live menus forget this window; the object goes with it.
    for (CExtPopupMenuWnd* pMenu : CExtPopupMenuWnd::GetAllMenus())
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
            if (pMenu->ItemGetAt(i).m_pInplaceEditWnd == this)
                pMenu->ItemGetAt(i).m_pInplaceEditWnd = nullptr;
    CEdit::PostNcDestroy();
    delete this;
}

// Validates the whole text once more, stores it and closes the menu. The callback gets the same
// text twice and may alter the second copy, which is the one committed. A refusal skips the
// commit, but the menu is cancelled all the same.
void CExtPopupMenuWnd::CInPlaceEditWnd::OnEnter()
{
    // Set before the callbacks run: if one moves the focus, WM_KILLFOCUS must not put the old
    // string back over the typed text.
    m_bAccepted = true;
    const HWND hWndSelf = m_hWnd;
    const HWND hWndMenu = ::GetParent(hWndSelf);
    CString sText;
    GetWindowText(sText);
    bool bAccept = true;
    if (m_pCbValidate != nullptr)
    {
        CString sOld = sText;
        bAccept = m_pCbValidate(this, m_pCookie, sOld, sText);
    }
    if (bAccept && ::IsWindow(hWndSelf))
    {
        // A commit callback takes the place of the write to the string; the two are not combined.
        if (m_pCbCommit != nullptr)
            m_pCbCommit(this, m_pCookie, sText);
        else if (m_pStr != nullptr)
            *m_pStr = sText;
    }
    // Posted, not sent, so the menu closes after this key message has returned.
    if (hWndMenu != nullptr && ::IsWindow(hWndMenu))
        ::PostMessageA(hWndMenu, WM_CANCELMODE, 0, 0);
}

// Moving the focus makes WM_KILLFOCUS hide the edit and restore the string; the item is then
// deselected and selected again, so it stays current without its edit.
void CExtPopupMenuWnd::CInPlaceEditWnd::OnEscape()
{
    CExtPopupMenuWnd* pMenu = GetParentMenu();
    if (pMenu == nullptr)
        return;
    const int nIndex = pMenu->GetCurrentIndex();
    const HWND hWndMenu = pMenu->GetSafeHwnd();
    ::SetFocus(hWndMenu);
    if (!CExtPopupMenuWnd::IsLiveMenuObject(pMenu) || !::IsWindow(hWndMenu))
        return;
    pMenu->DeselectCurrentItem(true, true, false);
    if (CExtPopupMenuWnd::IsLiveMenuObject(pMenu) && ::IsWindow(hWndMenu) && nIndex >= 0)
        pMenu->SelectItem(nIndex, false, true, true, false);
}

// Lets the edit apply the message first and judges the result by comparing the text before and
// after, so keys such as the arrows do not reach the callback. With "12" and the caret at 2, a
// refused x gives "12x" for a moment, then "12" with the caret at 2 again.
LRESULT CExtPopupMenuWnd::CInPlaceEditWnd::DoEditedChange(UINT message, WPARAM wParam, LPARAM lParam)
{
    CString sOld;
    GetWindowText(sOld);
    int nSelStart = 0, nSelEnd = 0;
    GetSel(nSelStart, nSelEnd);
    // Redraw stays off until the outcome is known, so a refused character does not flash up.
    SetRedraw(FALSE);
    const HWND hWndSelf = m_hWnd;
    const LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
    // If the window is gone, PostNcDestroy has deleted this object, so just the locals may be
    // used.
    if (!::IsWindow(hWndSelf))
        return lResult;
    CString sNew;
    GetWindowText(sNew);
    if (m_pCbValidate != nullptr && sNew != sOld && !m_pCbValidate(this, m_pCookie, sOld, sNew) && ::IsWindow(hWndSelf))
    {
        SetSel(0, -1);
        ReplaceSel(sOld);
        SetSel(nSelStart, nSelEnd);
    }
    if (!::IsWindow(hWndSelf))
        return lResult;
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
    return lResult;
}

// With no selection, the character after the caret goes: in "abc" with the caret at 1, the range 1
// to 2 is removed, leaving "ac". At the end of the text that range is empty and nothing changes.
void CExtPopupMenuWnd::CInPlaceEditWnd::OnDeleteSelection()
{
    CString sOld;
    GetWindowText(sOld);
    int nSelStart = 0, nSelEnd = 0;
    GetSel(nSelStart, nSelEnd);
    SetRedraw(FALSE);
    if (nSelStart == nSelEnd)
    {
        SetSel(nSelStart, nSelStart + 1);
        ReplaceSel("");
        SetSel(nSelStart, nSelStart);
        SendMessage(EM_SCROLLCARET, 0, 0);
    }
    else
        ReplaceSel("");
    CString sNew;
    GetWindowText(sNew);
    if (m_pCbValidate != nullptr && !m_pCbValidate(this, m_pCookie, sOld, sNew))
    {
        SetWindowText(sOld);
        SetSel(nSelStart, nSelEnd);
    }
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
}

LRESULT CExtPopupMenuWnd::CInPlaceEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // 1.
    if (m_pCbHook != nullptr)
    {
        LRESULT lResult = 0;
        if (m_pCbHook(lResult, message, wParam, lParam, this, m_pCookie))
            return lResult;
    }
    switch (message)
    {
    case WM_NCCALCSIZE:
    {
        // 2. A one-pixel frame above and left, two below.
        RECT* pRect =
            wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        // The rectangle comes in as the window area and goes out as the client area: (10, 10, 110,
        // 30) becomes (11, 11, 110, 28).
        pRect->left += 1;
        pRect->top += 1;
        pRect->bottom -= 2;
        return 0;
    }
    case WM_NCPAINT:
    {
        // 3.
        CRect rcWnd, rcClient;
        GetWindowRect(&rcWnd);
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        if (rcWnd != rcClient)
        {
            // A window DC has its origin at the window's corner. The client rectangle must move
            // first, because the next line resets the offset both depend on.
            rcClient.OffsetRect(-rcWnd.TopLeft());
            rcWnd.OffsetRect(-rcWnd.TopLeft());
            if (HDC hDC = ::GetWindowDC(m_hWnd))
            {
                ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
                HBRUSH hBrush = ::CreateSolidBrush(FrameColour(GetParentMenu()));
                ::FillRect(hDC, &rcWnd, hBrush);
                ::DeleteObject(hBrush);
                ::ReleaseDC(m_hWnd, hDC);
            }
        }
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTTAB;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
            OnEnter();
            return 0;
        }
        // A modifier alone must not reach the Alt test below, which would close the menu as soon
        // as Alt went down.
        if (wParam == VK_SHIFT || wParam == VK_CONTROL || wParam == VK_MENU)
            break;
        if (wParam == VK_ESCAPE)
        {
            OnEscape();
            return 0;
        }
        if ((::GetKeyState(VK_MENU) & 0x8000) != 0)
        {
            if (HWND hWndMenu = ::GetParent(m_hWnd))
                ::PostMessageA(hWndMenu, WM_CANCELMODE, 0, 0);
            return 0;
        }
        return DoEditedChange(message, wParam, lParam);
    case WM_CHAR:
        // WM_KEYDOWN has already handled Enter; its character is dropped, since a single-line edit
        // would beep.
        if (wParam == VK_RETURN)
            return 0;
        return DoEditedChange(message, wParam, lParam);
    case WM_CONTEXTMENU:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 0;
    case WM_KILLFOCUS:
        ShowWindow(SW_HIDE);
        // Unaccepted text is replaced by the stored string, so the next activation starts from the
        // current value.
        if (!m_bAccepted && m_pStr != nullptr)
            SetWindowText(*m_pStr);
        break;
    default:
        if (ExtIsRegisteredMessage(message, g_nMsgDeleteSelection))
        {
            // Without a validation callback too: Delete must work in any edit.
            OnDeleteSelection();
            return 0;
        }
        if (ExtIsRegisteredMessage(message, g_nMsgSelectAll))
        {
            SetSel(0, -1);
            return 0;
        }
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The menu's side

void CExtPopupMenuWnd::CreateInplaceEditWindows()
{
    for (int i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        if (!item.IsInplaceEdit() || !item.IsDisplayed() || item.m_pInplaceEditWnd != nullptr)
            continue;
        CRect rcItem;
        GetItemRect(i, rcItem, true);
        const CRect rcEdit = item.GetInplaceEditRect(rcItem);
        HWND hWndTarget = item.m_hWndSpecCmdReceiver != nullptr ? item.m_hWndSpecCmdReceiver : m_hWndCmdReceiver;
        InplaceEditData data;
        // Through this pointer the receiver can put its own window into the item, and the edit
        // made below is then skipped.
        data.m_ppWndEdit = &item.m_pInplaceEditWnd;
        data.m_pPopup = this;
        data.m_pItem = &item;
        data.m_pStr = item.m_pInplaceEditStr;
        data.m_pCbValidation = item.m_pCbInplaceEditValidation;
        data.m_pCbValueChanged = item.m_pCbInplaceEditValueChanged;
        data.m_pCbKey = item.m_pCbInplaceEditKey;
        data.m_pCookie = item.m_pInplaceEditCookie;
        data.m_rcEdit = rcEdit;
        if (hWndTarget != nullptr && ::IsWindow(hWndTarget))
            ::SendMessageA(hWndTarget, g_nMsgCreateInplaceEdit, reinterpret_cast<WPARAM>(&data), 0);
        if (!::IsWindow(m_hWnd))
            return;
        if (item.m_pInplaceEditWnd != nullptr)
            continue;
        auto* pEdit = new CInPlaceEditWnd(
            item.m_pInplaceEditStr, reinterpret_cast<CInPlaceEditWnd::pCbValidate>(item.m_pCbInplaceEditValidation),
            reinterpret_cast<CInPlaceEditWnd::pCbCommit>(item.m_pCbInplaceEditValueChanged),
            reinterpret_cast<CInPlaceEditWnd::pCbMessageHook>(item.m_pCbInplaceEditKey), item.m_pInplaceEditCookie);
        if (!pEdit->Create(this, rcEdit, static_cast<UINT>(item.GetCmdID())))
        {
            delete pEdit; // the item keeps no edit
            continue;
        }
        item.m_pInplaceEditWnd = pEdit;
    }
}

// False tells the caller to treat the item another way; HandleMnemonic, for one, goes on to the
// click callback.
bool CExtPopupMenuWnd::ActivateInplaceEdit(int nIndex)
{
    if (!IsIndexValid(nIndex))
        return false;
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nIndex)];
    if (!item.IsInplaceEdit() || item.m_pInplaceEditWnd == nullptr ||
        item.m_pInplaceEditWnd->GetSafeHwnd() == nullptr || (item.m_nInplaceBits & 0x01) == 0)
        return false;
    if (m_nCurIndex != nIndex)
        SelectItem(nIndex, false, true, false, false);
    // Selecting the item may have destroyed the edit, and PostNcDestroy then cleared the pointer.
    if (item.m_pInplaceEditWnd == nullptr || item.m_pInplaceEditWnd->GetSafeHwnd() == nullptr)
        return false;
    const HWND hWndEdit = item.m_pInplaceEditWnd->GetSafeHwnd();
    if (!::IsWindowVisible(hWndEdit))
    {
        // The place is worked out afresh, since the item may have moved since the edit was created
        // or hidden.
        CRect rcItem;
        GetItemRect(nIndex, rcItem, true);
        const CRect rcEdit = item.GetInplaceEditRect(rcItem);
        ::SetWindowPos(hWndEdit, HWND_TOP, rcEdit.left, rcEdit.top, rcEdit.Width(), rcEdit.Height(),
                       SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    ::SetFocus(hWndEdit);
    return true;
}
