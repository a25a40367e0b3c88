// CExtPageContainerWnd: editing a caption in place. Enter and the keys the
// container navigates with store the text; Escape, a focus move out of the
// container and the application's deactivation leave the caption as it was.
#include "toolkit/pickers/page_container_wnd.h"

#include <algorithm>

// Runs a caption edit from creating a child edit control over the item's caption to destroying it.
// The container places and fills the editor, whose window procedure turns keys and focus changes
// into one call of Finish, with true to store the text or false to drop it. Finish asks
// OnItemCaptionEditDone before storing. Both Finish and Close set bit 0 of m_nDone first, so
// messages raised while the window goes away cannot end the edit twice. Destroying the window also
// deletes the editor object.
HWND CExtPageContainerWnd::EditItemCaption(PAGE_ITEM_INFO* pItem)
{
    CancelTracking();
    if ((m_dwStyle & PCS_CAPTION_EDIT) == 0 || IsHorizontal() || pItem == nullptr || !pItem->IsVisible() ||
        m_hWnd == nullptr)
        return nullptr;
    if (!EnsureItemVisible(IndexOfItem(pItem), true))
        return nullptr;
    CRect rc = pItem->m_rcCaption;
    CRect rcClient;
    GetClientRect(&rcClient);
    // A caption cut off vertically is moved whole, while one too wide is clipped: with a client
    // area 0..80, left -20 and right 100 become 0 and 80.
    if (rc.top < rcClient.top)
        rc.OffsetRect(0, rcClient.top - rc.top);
    else if (rc.bottom > rcClient.bottom)
        rc.OffsetRect(0, rcClient.bottom - rc.bottom);
    rc.left = std::max(rc.left, rcClient.left);
    rc.right = std::min(rc.right, rcClient.right);
    if (rc.Width() <= 9 || rc.Height() <= 9)
        return nullptr;
    auto* pEditor = new CItemTextEditWnd(pItem);
    DWORD dwStyle = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL;
    if ((m_dwStyle & PCS_EDIT_CENTER) != 0)
        dwStyle |= ES_CENTER;
    if (!pEditor->Create(dwStyle, rc, this, ID_CHILD))
    {
        delete pEditor;
        return nullptr;
    }
    CFont* pFont = pItem->GetFont();
    HFONT hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // The window is still hidden here, so no redraw is requested.
    pEditor->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    pEditor->SetWindowText(pItem->GetText());
    pEditor->ShowWindow(SW_SHOW);
    pEditor->SetFocus();
    return pEditor->GetSafeHwnd();
}

bool CExtPageContainerWnd::OnItemCaptionEditDone(PAGE_ITEM_INFO*, bool)
{
    // Posted, not sent, so the editor still exists when Finish reads its text after this returns.
    if (m_hWndEditor != nullptr && ::IsWindow(m_hWndEditor))
        ::PostMessage(m_hWndEditor, WM_CLOSE, 0, 0);
    m_hWndEditor = nullptr;
    return true;
}

void CExtPageContainerWnd::CloseCaptionEditor()
{
    // The handle is copied and the member cleared before destruction, which sends messages back
    // into this code.
    const HWND hWndEditor = m_hWndEditor;
    m_hWndEditor = nullptr;
    if (hWndEditor == nullptr || !::IsWindow(hWndEditor))
        return;
    if (auto* pEditor = dynamic_cast<CItemTextEditWnd*>(CWnd::FromHandlePermanent(hWndEditor)))
        pEditor->Close();
    else
        ::DestroyWindow(hWndEditor);
}

// ---- the editor ---------------------------------------------------------------------------------

CExtPageContainerWnd::CItemTextEditWnd::CItemTextEditWnd(PAGE_ITEM_INFO* pItem) : m_pItem(pItem), m_nDone(0) {}

CExtPageContainerWnd* CExtPageContainerWnd::CItemTextEditWnd::GetContainer() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtPageContainerWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CExtPageContainerWnd::CItemTextEditWnd::Close()
{
    // Marks the edit as done so that the WM_KILLFOCUS sent during destruction does not reach
    // Finish and store text.
    m_nDone |= 1;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CExtPageContainerWnd::CItemTextEditWnd::Finish(bool bCommit)
{
    if ((m_nDone & 1) != 0)
        return;
    m_nDone |= 1;
    CExtPageContainerWnd* pContainer = GetContainer();
    const HWND hWndContainer = pContainer != nullptr ? pContainer->GetSafeHwnd() : nullptr;
    // The item is looked up again after the callback, and its pointer is used only if the
    // container still holds it.
    if (pContainer != nullptr && pContainer->OnItemCaptionEditDone(m_pItem, bCommit) && bCommit &&
        pContainer->IndexOfItem(m_pItem) >= 0)
    {
        CString strText;
        GetWindowText(strText);
        m_pItem->SetText(strText);
    }
    if (hWndContainer != nullptr && ::IsWindow(hWndContainer))
        ::SetFocus(hWndContainer);
    // Ends in PostNcDestroy, which deletes this object; callers must not touch members after
    // Finish.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

LRESULT CExtPageContainerWnd::CItemTextEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETDLGCODE:
        // Keeps a dialog from taking Tab, Enter and Escape before WM_KEYDOWN arrives here.
        return DLGC_WANTALLKEYS;
    case WM_KILLFOCUS:
    {
        // The base handler runs first because Finish may delete the editor.
        const LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
        if ((m_nDone & 1) == 0)
        {
            CExtPageContainerWnd* pContainer = GetContainer();
            // wParam is the window gaining the focus: the container itself stores the text, any
            // other window or null drops it.
            Finish(pContainer != nullptr && reinterpret_cast<HWND>(wParam) == pContainer->GetSafeHwnd());
        }
        return lResult;
    }
    case WM_ACTIVATEAPP:
        if (wParam == FALSE)
        {
            Finish(false);
            return 0;
        }
        break;
    case WM_CHAR:
        // Swallows the characters of keys handled in WM_KEYDOWN, at which a single-line edit would
        // beep.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB)
            return 0;
        break;
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_TAB:
        {
            CExtPageContainerWnd* pContainer = GetContainer();
            if (pContainer != nullptr && (pContainer->GetStyle() & WS_POPUP) == 0)
            {
                const HWND hWndParent = ::GetParent(pContainer->GetSafeHwnd());
                // Sends 1 for the previous control with Shift down, else 0 for the next. The edit
                // is ended by the resulting focus loss, not here.
                if (hWndParent != nullptr)
                    ::SendMessage(hWndParent, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            }
            return 0;
        }
        case VK_RETURN:
            Finish(true);
            return 0;
        case VK_ESCAPE:
            Finish(false);
            return 0;
        case VK_HOME:
        case VK_END:
            // Without Ctrl, Home and End move the caret in the text; with it they navigate the
            // container.
            if (::GetKeyState(VK_CONTROL) >= 0)
                break;
            [[fallthrough]];
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN:
        {
            CExtPageContainerWnd* pContainer = GetContainer();
            // Taken before Finish, after which the editor can no longer be asked for its
            // container.
            const HWND hWndContainer = pContainer != nullptr ? pContainer->GetSafeHwnd() : nullptr;
            Finish(true);
            if (hWndContainer != nullptr && ::IsWindow(hWndContainer))
                ::SendMessage(hWndContainer, WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        default:
            break;
        }
        break;
    case WM_NCDESTROY:
        if (CExtPageContainerWnd* pContainer = GetContainer())
            if (pContainer->m_hWndEditor == m_hWnd)
                pContainer->m_hWndEditor = nullptr;
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void CExtPageContainerWnd::CItemTextEditWnd::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    delete this;
}
