// CExtToolBoxWnd: renaming an item in place through a child edit
// (CItemTextEditWnd). Enter, a focus move into the tool box and the keys the
// tool box navigates with accept the text; Escape, a focus move elsewhere and
// the application's deactivation leave the item as it was.
#include "toolkit/ribbon/toolbox_wnd.h"

using TBItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;

// Moving the focus to the tool box first makes an open editor that holds the focus accept its text
// through WM_KILLFOCUS. The layout is then brought up to date, because ItemEditorCreate places the
// edit by the item's rectangle. An item is also selected and scrolled into view; a group needs the
// update only if a layout is pending. The result is false when no editor could be made.
bool CExtToolBoxWnd::ItemBeginRename(TOOLBOX_ITEM_DATA* pItem)
{
    if (pItem == nullptr || pItem->IsRoot() || m_hWnd == nullptr || !IsWindowVisible())
        return false;
    SendMessage(WM_CANCELMODE);
    FocusToolBoxWnd();
    if (!pItem->IsGroup())
    {
        if ((pItem->m_dwState & ITEM_SELECTED) == 0)
            pItem->ModifyState(ITEM_SELECTED);
        UpdateToolBoxWnd(true, true);
    }
    else if ((m_nInternalFlags & TBF_LAYOUT_NEEDED) != 0)
        UpdateToolBoxWnd(true, false);
    m_hWndEditor = ItemEditorCreate(pItem);
    return m_hWndEditor != nullptr;
}

HWND CExtToolBoxWnd::ItemEditorCreate(TOOLBOX_ITEM_DATA* pItem)
{
    if (pItem == nullptr || pItem->IsRoot() || m_hWnd == nullptr)
        return nullptr;
    if ((pItem->m_dwState & (ITEM_EDITABLE | ITEM_VISIBLE)) != (ITEM_EDITABLE | ITEM_VISIBLE))
        return nullptr;
    // An item can be edited only in the active group and only in list view. The parent test comes
    // first, so m_pItemActiveGroup is read only once it is known to equal the item's parent.
    if (!pItem->IsGroup() &&
        (pItem->m_pParent != m_pItemActiveGroup || (m_pItemActiveGroup->m_dwState & ITEM_LIST) == 0))
        return nullptr;
    CRect rc = ItemGetRect(pItem);
    rc.DeflateRect(3, 2);
    CExtCmdIcon* pIcon = pItem->IconGet();
    // The edit covers the text, not the icon: a 16 wide icon moves the left edge by 19, on top of
    // the 3 from the deflation.
    if (pIcon != nullptr && !pIcon->IsEmpty() && pIcon->GetSize().cx > 0)
        rc.left += pIcon->GetSize().cx + 3;
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    // An item partly scrolled out is shifted back into the client area; whatever still sticks out
    // is clipped, and a remainder of 9 pixels or less is refused.
    if (rc.top < rcClient.top)
        rc.OffsetRect(0, rcClient.top - rc.top);
    else if (rc.bottom > rcClient.bottom)
        rc.OffsetRect(0, rcClient.bottom - rc.bottom);
    rc.IntersectRect(&rc, &rcClient);
    if (rc.Width() <= 9 || rc.Height() <= 9)
        return nullptr;
    auto* pEditor = new CItemTextEditWnd(pItem);
    if (!pEditor->Create(WS_CHILD | ES_AUTOHSCROLL, rc, this, ID_ITEM_EDITOR))
    {
        delete pEditor;
        return nullptr;
    }
    CFont* pFont = pItem->GetFont();
    HFONT hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // The window is created hidden, so font and text are in place before it is first shown.
    pEditor->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    pEditor->SetWindowText(pItem->TextGet());
    pEditor->ShowWindow(SW_SHOW);
    pEditor->SetFocus();
    return pEditor->GetSafeHwnd();
}

void CExtToolBoxWnd::ItemEditorDestroy(HWND hWndEditor)
{
    if (hWndEditor != nullptr && ::IsWindow(hWndEditor))
        ::DestroyWindow(hWndEditor);
}

bool CExtToolBoxWnd::OnItemRenameComplete(TOOLBOX_ITEM_DATA*, bool)
{
    // The close is posted, not sent, because EndEditing calls this from the editor itself and
    // still reads the text afterwards. An answer of false would make EndEditing drop the text.
    if (m_hWndEditor != nullptr && ::IsWindow(m_hWndEditor))
        ::PostMessage(m_hWndEditor, WM_CLOSE, 0, 0);
    m_hWndEditor = nullptr;
    return true;
}

// ---- the editor ---------------------------------------------------------------------------------

CExtToolBoxWnd* CExtToolBoxWnd::CItemTextEditWnd::GetToolBox() const
{
    return m_pItem != nullptr ? m_pItem->GetToolBoxWnd() : nullptr;
}

void CExtToolBoxWnd::CItemTextEditWnd::EndEditing(bool bAccept)
{
    // The flag stops re-entry: focusing the tool box below sends WM_KILLFOCUS to this window,
    // which would otherwise end the editing a second time.
    if (m_bEnded)
        return;
    m_bEnded = true;
    CExtToolBoxWnd* pToolBox = GetToolBox();
    // Kept in a local because the object deletes itself once its window is destroyed.
    const HWND hWnd = m_hWnd;
    if (bAccept && pToolBox != nullptr && pToolBox->OnItemRenameComplete(m_pItem, true))
    {
        CString sText;
        GetWindowText(sText);
        m_pItem->TextSet(sText);
        pToolBox->UpdateToolBoxWnd(true, false);
    }
    if (pToolBox != nullptr)
        pToolBox->FocusToolBoxWnd();
    if (::IsWindow(hWnd))
        ::DestroyWindow(hWnd);
}

LRESULT CExtToolBoxWnd::CItemTextEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // Inside a dialog, Enter, Escape and Tab would otherwise go to the dialog's own key handling.
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_CHAR:
        // These keys were dealt with at WM_KEYDOWN; their characters must not reach the edit
        // control as well.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB)
            return 0;
        break;
    case WM_KEYDOWN:
    {
        const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
        switch (wParam)
        {
        case VK_RETURN:
            EndEditing(true);
            return 0;
        case VK_ESCAPE:
        {
            // Escape cancels: the item keeps its text and the tool box gets
            // the focus back.
            m_bEnded = true;
            // m_bEnded has to be set by now, since a focus move into the tool box counts as
            // accepting the text.
            CExtToolBoxWnd* pToolBox = GetToolBox();
            const HWND hWnd = m_hWnd;
            if (pToolBox != nullptr)
            {
                if (pToolBox->m_hWndEditor == hWnd)
                    pToolBox->m_hWndEditor = nullptr;
                pToolBox->FocusToolBoxWnd();
            }
            if (::IsWindow(hWnd))
                ::DestroyWindow(hWnd);
            return 0;
        }
        case VK_TAB:
        {
            const HWND hWndParent = ::GetParent(m_hWnd);
            // The first parameter is 1 for the previous control and 0 for the next one, as Shift
            // decides.
            if (hWndParent != nullptr)
                ::SendMessage(hWndParent, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return 0;
        }
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        {
            // Without Ctrl, Home and End move the caret within the text, so they go on to the edit
            // control.
            if ((wParam == VK_HOME || wParam == VK_END) && !bCtrl)
                break;
            CExtToolBoxWnd* pToolBox = GetToolBox();
            const HWND hWndToolBox = pToolBox != nullptr ? pToolBox->GetSafeHwnd() : nullptr;
            // The tool box handle was fetched beforehand because this call can delete the editor.
            // The key is then passed on, so one keystroke accepts the text and navigates.
            EndEditing(true);
            if (hWndToolBox != nullptr && ::IsWindow(hWndToolBox))
                ::SendMessage(hWndToolBox, WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        default:
            break;
        }
        break;
    }
    case WM_KILLFOCUS:
    {
        CExtToolBoxWnd* pToolBox = GetToolBox();
        const bool bToToolBox = pToolBox != nullptr && reinterpret_cast<HWND>(wParam) == pToolBox->GetSafeHwnd();
        if (!m_bEnded)
        {
            // The edit control handles the focus loss while its window still exists. Afterwards
            // only the local result is used, as both branches can delete this object.
            const LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
            if (bToToolBox)
                EndEditing(true);
            else
            {
                m_bEnded = true;
                if (pToolBox != nullptr && pToolBox->m_hWndEditor == m_hWnd)
                    pToolBox->m_hWndEditor = nullptr;
                ::DestroyWindow(m_hWnd);
            }
            return lResult;
        }
        break;
    }
    case WM_ACTIVATEAPP:
        if (wParam == FALSE && !m_bEnded)
        {
            m_bEnded = true;
            CExtToolBoxWnd* pToolBox = GetToolBox();
            if (pToolBox != nullptr && pToolBox->m_hWndEditor == m_hWnd)
                pToolBox->m_hWndEditor = nullptr;
            ::DestroyWindow(m_hWnd);
            return 0;
        }
        break;
    case WM_NCDESTROY:
    {
        CExtToolBoxWnd* pToolBox = GetToolBox();
        // The handle is cleared only if it is still this window's, so a newer editor keeps its
        // entry.
        if (pToolBox != nullptr && pToolBox->m_hWndEditor == m_hWnd)
            pToolBox->m_hWndEditor = nullptr;
        break;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// The object owns itself from a successful Create on, so it must be allocated with new and not be
// touched after its window is gone.
void CExtToolBoxWnd::CItemTextEditWnd::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    delete this;
}
