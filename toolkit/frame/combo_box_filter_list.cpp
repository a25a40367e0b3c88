// The combo's typing aids: auto-completion of the edit text and the
// resizable filter list of the matching items.
#include "toolkit/frame/combo_box.h"

#include <algorithm>

#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

// Helps typing in a combo in two ways: it completes the edit text from a matching item, and it
// shows a popup list of the items that begin with the text. Filling copies matching strings into
// the popup and ties each entry to its combo item, because positions differ between the two lists.
// Picking an entry by key or click turns that tie back into a combo index, which the combo then
// selects. While the popup shows, a message hook watches the combo and its parent and hides the
// popup when one of them loses focus, is resized or is clicked.
IMPLEMENT_DYNAMIC(CExtComboBoxFilterPopupListBox, CListBox)

namespace {

// An empty prefix matches every text. Callers that want no match for empty input must test for it
// themselves, as FillFilterPopupList does.
bool StartsWithNoCase(const CString& sText, const CString& sPrefix)
{
    return sText.GetLength() >= sPrefix.GetLength() && sText.Left(sPrefix.GetLength()).CompareNoCase(sPrefix) == 0;
}

// Repaints before returning instead of waiting for WM_PAINT. It is needed after SetRedraw(TRUE),
// which switches drawing on again but invalidates nothing. bFrame adds the non-client area, where
// the filter list draws its grip strip.
void RedrawNow(HWND hWnd, bool bFrame)
{
    ::RedrawWindow(hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | (bFrame ? RDW_FRAME : 0));
}

} // namespace

// ---- auto-completion -----------------------------------------------------------

void CExtComboBoxBase::OnAutoComplete(bool bComplete)
{
    // The low two style bits hold the combo type. A CBS_DROPDOWNLIST combo has no edit field, so
    // there is nothing to complete.
    if (m_hWnd == nullptr || (GetStyle() & 0x3) == CBS_DROPDOWNLIST)
        return;
    // Start and end come packed in two 16-bit halves. On CB_ERR both halves are meaningless, so
    // each later use of them is guarded by bNoSel.
    const DWORD dwSel = GetEditSel();
    const bool bNoSel = dwSel == static_cast<DWORD>(CB_ERR);
    const int nStart = static_cast<int>(LOWORD(dwSel));
    const int nEnd = static_cast<int>(HIWORD(dwSel));
    CString sText;
    GetWindowText(sText);
    const int nLength = sText.GetLength();

    // The first enabled item beginning with the text; with case-sensitive
    // completion the first one that also matches in case. An empty text
    // completes nothing.
    int nFound = -1;
    if (nLength > 0)
    {
        const bool bCase = (m_nComboFlags & CBF_CASE_SENSITIVE) != 0;
        const int nCount = GetCount();
        for (int i = 0; i < nCount && nFound < 0; ++i)
        {
            // Disabled items are passed over, so typing cannot complete to an item the user may
            // not choose.
            if (!LbItemIsEnabled(i))
                continue;
            CString sItem;
            GetLBText(i, sItem);
            if (sItem.GetLength() < nLength)
                continue;
            const CString sHead = sItem.Left(nLength);
            if (bCase ? sHead.Compare(sText) == 0 : sHead.CompareNoCase(sText) == 0)
                nFound = i;
        }
    }

    CWnd* pEdit = GetEditHook();
    if (pEdit != nullptr)
        pEdit->SetRedraw(FALSE);
    // Mirrors the match in the combo's own drop-down list, whose indexes are the combo's. With
    // nFound at -1, LB_SETCURSEL clears the selection and returns LB_ERR, so a text without a
    // match also scrolls that list back to its top.
    if (m_hWndPopupListBox != nullptr && ::IsWindow(m_hWndPopupListBox) &&
        ::SendMessage(m_hWndPopupListBox, LB_SETCURSEL, static_cast<WPARAM>(nFound), 0) == LB_ERR)
        ::SendMessage(m_hWndPopupListBox, LB_SETTOPINDEX, 0, 0);
    // Stays raised across both branches, which write the text and the selection. An early return
    // added in between would leave it set.
    m_bSettingText = true;
    if (nFound >= 0)
    {
        CString sNew = sText;
        if (bComplete)
            GetLBText(nFound, sNew);
        if (sNew != sText)
            SetWindowText(sNew);
        // The selection runs from the old start to the end of the new text, so the next key typed
        // replaces the completed part. With "ab" typed, the caret at 2 and the item "abcd", the
        // text becomes "abcd" with 2 to 4 selected.
        SetEditSel(bNoSel ? 0 : nStart, sNew.GetLength());
    }
    else
    {
        // Without a match the typed text must survive, so it is read again and written back only
        // if the calls above changed it.
        CString sNow;
        GetWindowText(sNow);
        if (sNow != sText)
            SetWindowText(sText);
        // A selection that is unknown or ends beyond the text cannot be restored; the caret then
        // goes behind the last character.
        if (bNoSel || nEnd > nLength)
            SetEditSel(nLength, nLength);
        else
            SetEditSel(nStart, nEnd);
    }
    m_bSettingText = false;
    if (pEdit != nullptr)
    {
        // Switching redraw on does not repaint by itself, so the edit is invalidated and updated
        // at once.
        pEdit->SetRedraw(TRUE);
        pEdit->Invalidate();
        pEdit->UpdateWindow();
    }
}

// ---- the filter list, combo side -----------------------------------------------

CString CExtComboBoxBase::StripWebPrefixes(const CString& sText)
{
    static const char* const kPrefixes[] = {"http://", "http://www.", "ftp://", "ftp://www.", "file://", "www."};
    CString s = sText;
    for (const char* pPrefix : kPrefixes)
    {
        const CString sPrefix(pPrefix);
        if (StartsWithNoCase(s, sPrefix))
            s = s.Mid(sPrefix.GetLength());
    }
    return s;
}

bool CExtComboBoxBase::IsFilterListVisible() const
{
    return m_pFilterPopupList != nullptr && m_pFilterPopupList->GetSafeHwnd() != nullptr &&
           m_pFilterPopupList->IsWindowVisible();
}

bool CExtComboBoxBase::IsComboOrChild(HWND hWnd) const
{
    // Covers the combo's edit and other child windows. The filter list is an owned popup and not a
    // child, so its own messages do not count as the combo's. A null handle is answered with
    // false.
    return hWnd != nullptr && (hWnd == m_hWnd || ::IsChild(m_hWnd, hWnd));
}

// Returns the existing list while it has a window and otherwise builds a new one, hidden and of
// zero size. ShowFilterPopup gives it a place and a size later.
CExtComboBoxFilterPopupListBox* CExtComboBoxBase::CreateFilterPopupList()
{
    if (m_pFilterPopupList != nullptr && m_pFilterPopupList->GetSafeHwnd() != nullptr)
        return m_pFilterPopupList;
    delete m_pFilterPopupList;
    m_pFilterPopupList = nullptr;
    auto* pList = new CExtNCSB<CExtComboBoxFilterPopupListBox>(true, false);
    pList->LinkToCombo(this, m_hWnd);
    // There is no LBS_SORT, so added strings are appended and the entries keep the combo's order.
    // LBS_OWNERDRAWVARIABLE makes the list ask for the height of each entry while it is being
    // added. With the combo as owner, the system destroys the popup along with it.
    if (!pList->CreateEx(WS_EX_TOPMOST | WS_EX_WINDOWEDGE, "LISTBOX", "",
                         WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS |
                             LBS_OWNERDRAWVARIABLE,
                         CRect(0, 0, 0, 0), this, 0))
    {
        delete pList;
        return nullptr;
    }
    pList->SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))), FALSE);
    m_pFilterPopupList = pList;
    return pList;
}

// Stores the current size before hiding, so a size the user dragged comes back at the next
// showing. The hook taken in ShowFilterPopup is given back here. A list that is already hidden is
// left alone, which keeps the stored size from being overwritten.
void CExtComboBoxBase::HideFilterPopupList()
{
    if (!IsFilterListVisible())
        return;
    CRect rc;
    m_pFilterPopupList->GetWindowRect(&rc);
    m_nFilterListWidth = rc.Width();
    m_nFilterListHeight = rc.Height();
    m_pFilterPopupList->SetWindowPos(nullptr, 0, 0, 0, 0,
                                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    UnhookSpy(HSF_CALL_WND_PROC);
}

// Rebuilds the whole list from the combo's items on each call. The web prefixes are stripped from
// the item only for the comparison: the full string is shown, and sText is compared as passed. An
// empty sText leaves the list empty. Disabled items are listed too; IsEntryEnabled keeps the mouse
// and the navigation keys off them.
void CExtComboBoxBase::FillFilterPopupList(const CString& sText)
{
    CExtComboBoxFilterPopupListBox* pList = m_pFilterPopupList;
    if (pList == nullptr || pList->GetSafeHwnd() == nullptr)
        return;
    pList->SetRedraw(FALSE);
    pList->ResetContent();
    if (!sText.IsEmpty())
    {
        const int nCount = GetCount();
        for (int i = 0; i < nCount; ++i)
        {
            CString sItem;
            GetLBText(i, sItem);
            if (!StartsWithNoCase(StripWebPrefixes(sItem), sText))
                continue;
            // The list measures the new entry inside AddString, before the entry record exists.
            // MeasureItem and the LB_ADDSTRING handler take the item from this field meanwhile, so
            // it must be set before the call and cleared after it.
            pList->m_pPendingItem = LbItemGet(i);
            const int nEntry = pList->AddString(sItem);
            pList->m_pPendingItem = nullptr;
            if (nEntry >= 0)
                pList->SetEntryItem(nEntry, LbItemGet(i));
        }
    }
    pList->SetRedraw(TRUE);
    RedrawNow(pList->GetSafeHwnd(), true);
}

// Refills the list first and then decides: no text or no match hides it, a list that already shows
// keeps its place, size and hook, and a hidden one is placed under the combo. Returning early for
// a visible list also avoids taking the hook twice.
void CExtComboBoxBase::ShowFilterPopup(CString sText)
{
    CExtComboBoxFilterPopupListBox* pList = CreateFilterPopupList();
    if (pList == nullptr)
        return;
    FillFilterPopupList(sText);
    if (sText.IsEmpty() || pList->GetCount() <= 0)
    {
        HideFilterPopupList();
        return;
    }
    if (pList->IsWindowVisible())
        return;
    CRect rcCombo;
    GetWindowRect(&rcCombo);
    const CSize szMax = GetFilterListMaxSize();
    int cx = m_nFilterListWidth;
    // A stored width of -1 means that no size has been kept yet. A combo 120 wide without a
    // maximum width gives max(120, 150), so the list opens 150 wide.
    if (cx == -1)
        cx = std::max(rcCombo.Width(), szMax.cx > 0 ? static_cast<int>(szMax.cx) : 150);
    int cy = m_nFilterListHeight;
    // The first height is at least two thirds of the combo's width. For a combo 240 wide without a
    // maximum height, max(100, 160) gives 160.
    if (cy == -1)
        cy = std::max(szMax.cy > 0 ? static_cast<int>(szMax.cy) : 100, ::MulDiv(rcCombo.Width(), 2, 3));
    pList->SetWindowPos(nullptr, rcCombo.left, rcCombo.bottom, cx, cy, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    // The messages that close the list come through the window-procedure
    // hook, held while the list shows.
    HookSpy(HSF_CALL_WND_PROC | HSF_SECOND_CHANCE);
}

// Makes the list's current entry the combo's selection. The entry's index cannot be used directly:
// the third match may be item 40 of the combo, so the way leads through the entry's item pointer
// to its combo index.
void CExtComboBoxBase::SelectFromFilterList(bool bKeepSelection)
{
    CExtComboBoxFilterPopupListBox* pList = m_pFilterPopupList;
    if (pList == nullptr || pList->GetSafeHwnd() == nullptr || m_hWnd == nullptr)
        return;
    // With no current entry GetCurSel returns LB_ERR, which is negative, and GetEntryItem answers
    // null for it.
    const int nIndex = LbItemGetIndexOf(pList->GetEntryItem(pList->GetCurSel()));
    if (nIndex < 0)
        return;
    CWnd* pEdit = GetEditHook();
    if (pEdit != nullptr)
        pEdit->SetRedraw(FALSE);
    m_bSettingText = true;
    // CB_SETCURSEL also puts the item's string into the edit field, so the flag is held around it.
    // The message sends no CBN_SELCHANGE to the parent.
    SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    m_bSettingText = false;
    // Selecting the whole text while the user moves through the list lets the next typed character
    // replace it.
    if (!bKeepSelection)
        SetEditSel(0, -1);
    if (pEdit != nullptr)
    {
        pEdit->SetRedraw(TRUE);
        pEdit->Invalidate();
        pEdit->UpdateWindow();
    }
}

void CExtComboBoxBase::SyncFilterSelection()
{
    SelectFromFilterList(false);
}

// The order matters: the parent hears CBN_SELENDOK when the combo already holds the chosen item
// and the list is gone, so its handler can read the final state.
void CExtComboBoxBase::AcceptFilterSelection()
{
    SelectFromFilterList(true);
    HideFilterPopupList();
    NotifyParent(CBN_SELENDOK);
}

// Handles keys and wheel turns meant for the combo while the list shows. True means the message is
// used up. The caller must make sure that the list exists, since pList is used without a test.
bool CExtComboBoxBase::HandleFilterListKeys(MSG* pMsg)
{
    CExtComboBoxFilterPopupListBox* pList = m_pFilterPopupList;
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
    {
        // Escape and Enter belong to the list only while the focus is in the combo; elsewhere they
        // keep their normal meaning.
        if (!IsComboOrChild(::GetFocus()))
            return false;
        if (pMsg->wParam == VK_ESCAPE)
            HideFilterPopupList();
        else
        {
            // Enter without a current entry takes the first one.
            if (pList->GetCurSel() < 0 && pList->GetCount() > 0)
                pList->SetCurSel(0);
            AcceptFilterSelection();
        }
        return true;
    }
    // Left and Right are not forwarded, so they go on moving the caret in the edit field.
    const bool bNavigation = pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT ||
                                                             pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN);
    if (!bNavigation && pMsg->message != WM_MOUSEWHEEL)
        return false;
    // The list works on the message with drawing off and is then painted once. The combo follows
    // only if the current entry changed, so a wheel turn that just scrolls leaves the edit text as
    // it is.
    const int nOld = pList->GetCurSel();
    pList->SetRedraw(FALSE);
    pList->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    pList->SetRedraw(TRUE);
    RedrawNow(pList->GetSafeHwnd(), true);
    if (pList->GetCurSel() != nOld)
        SyncFilterSelection();
    return true;
}

// Decides for each hooked message whether the list must close. Messages of the combo, its children
// and its direct parent count; those of other windows, the list's own included, pass through.
bool CExtComboBoxBase::OnHookSpySecondChance(MSG* pMSG)
{
    if (!IsFilterListVisible())
    {
        // Hidden some other way (destroyed with its owner): the hook is
        // given back.
        UnhookSpy(HSF_CALL_WND_PROC);
        return false;
    }
    if (pMSG == nullptr || m_hWnd == nullptr || !IsWindowVisible())
        return false;
    HWND hWnd = pMSG->hwnd;
    const bool bComboFamily = IsComboOrChild(hWnd);
    if (!bComboFamily && hWnd != ::GetParent(m_hWnd))
        return false;
    // While a menu is being tracked, the next message from these windows closes the list, whatever
    // its kind.
    bool bClose = IsAnyMenuTracking();
    switch (pMSG->message)
    {
    case WM_DESTROY:
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_CLOSE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_NEXTDLGCTL:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NCDESTROY:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        bClose = true;
        break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    {
        const auto* pWP = reinterpret_cast<const WINDOWPOS*>(pMSG->lParam);
        // The position change counts only when neither flag is set, that is, when the window is
        // both moved and sized. A change in z-order alone, with both flags set, leaves the list
        // open.
        if (pWP != nullptr && (pWP->flags & (SWP_NOSIZE | SWP_NOMOVE)) == 0)
            bClose = true;
        break;
    }
    case WM_ACTIVATE:
    case WM_MOUSEACTIVATE:
        // Activation of the combo itself or of its parent closes the list. A click into the
        // combo's edit child sends WM_MOUSEACTIVATE as well, and that one must not.
        if (hWnd == m_hWnd || !::IsChild(m_hWnd, hWnd))
            bClose = true;
        break;
    default:
        break;
    }
    if (!bClose)
        return false;
    HideFilterPopupList();
    return true;
}

// ---- CExtComboBoxFilterPopupListBox --------------------------------------------

CExtComboBoxFilterPopupListBox::CExtComboBoxFilterPopupListBox()
{
    // Shared system cursors: never destroyed.
    m_hCursorSizeWE = ::LoadCursor(nullptr, IDC_SIZEWE);
    m_hCursorSizeNS = ::LoadCursor(nullptr, IDC_SIZENS);
    m_hCursorSizeNWSE = ::LoadCursor(nullptr, IDC_SIZENWSE);
}

CExtComboBoxFilterPopupListBox::~CExtComboBoxFilterPopupListBox()
{
    RemoveAllEntries();
}

// The object ends with its window. The combo's pointer is cleared first, and only if it still
// names this list, so the combo does not keep a pointer to a deleted object.
void CExtComboBoxFilterPopupListBox::PostNcDestroy()
{
    RemoveAllEntries();
    CListBox::PostNcDestroy();
    if (m_pCombo != nullptr && m_pCombo->m_pFilterPopupList == this)
        m_pCombo->m_pFilterPopupList = nullptr;
    delete this;
}

// Answers null once the combo's window is gone, because m_pCombo may then no longer be usable.
// Painting, measuring and mouse handling go through here and need a fallback for null.
CExtComboBoxBase* CExtComboBoxFilterPopupListBox::GetCombo() const
{
    return m_hWndCombo != nullptr && ::IsWindow(m_hWndCombo) ? m_pCombo : nullptr;
}

// Frees the entry records only. The combo items they point to belong to the combo.
void CExtComboBoxFilterPopupListBox::RemoveAllEntries()
{
    for (INT_PTR i = 0; i < m_arrEntries.GetSize(); ++i)
        delete m_arrEntries[i];
    m_arrEntries.RemoveAll();
}

// Entry records run parallel to the list's strings: record i describes string i. An index out of
// range, LB_ERR included, gives null.
CExtComboBoxBase::LB_ITEM* CExtComboBoxFilterPopupListBox::GetEntryItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrEntries.GetSize() || m_arrEntries[nIndex] == nullptr)
        return nullptr;
    return m_arrEntries[nIndex]->m_pComboItem;
}

void CExtComboBoxFilterPopupListBox::SetEntryItem(int nIndex, CExtComboBoxBase::LB_ITEM* pComboItem)
{
    if (nIndex >= 0 && nIndex < m_arrEntries.GetSize() && m_arrEntries[nIndex] != nullptr)
        m_arrEntries[nIndex]->m_pComboItem = pComboItem;
}

// An entry without a combo item counts as enabled; an index outside the list does not.
bool CExtComboBoxFilterPopupListBox::IsEntryEnabled(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    const CExtComboBoxBase::LB_ITEM* pItem = GetEntryItem(nIndex);
    return pItem == nullptr || pItem->IsEnabled();
}

// Sends the selection straight to the list box procedure, past the WindowProc overrides, and
// paints the change at once.
void CExtComboBoxFilterPopupListBox::SelectEntryQuiet(int nIndex)
{
    CWnd::DefWindowProc(LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    UpdateWindow();
}

// Takes a point relative to the window's top left corner, not to the client area, and names the
// resize grip under it, or HTNOWHERE.
UINT CExtComboBoxFilterPopupListBox::HitTestGrip(CPoint ptWindow) const
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const int cx = rcWnd.Width();
    const int cy = rcWnd.Height();
    if (ptWindow.x < 0 || ptWindow.y < 0 || ptWindow.x >= cx || ptWindow.y >= cy)
        return HTNOWHERE;
    // The corner comes first because it overlaps both edges. In a 200 by 150 window with scroll
    // bars of 17 and edges of 2, x from 183 with y from 133 is the corner, the remaining y from
    // 148 is the bottom edge, and the remaining x from 198 is the right edge.
    if (ptWindow.x >= cx - ::GetSystemMetrics(SM_CXVSCROLL) && ptWindow.y >= cy - ::GetSystemMetrics(SM_CYVSCROLL))
        return HTBOTTOMRIGHT;
    if (ptWindow.y >= cy - ::GetSystemMetrics(SM_CYEDGE))
        return HTBOTTOM;
    if (ptWindow.x >= cx - ::GetSystemMetrics(SM_CXEDGE))
        return HTRIGHT;
    return HTNOWHERE;
}

void CExtComboBoxFilterPopupListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS == nullptr)
        return;
    CExtComboBoxBase* pCombo = GetCombo();
    const int nIndex = static_cast<int>(lpMIS->itemID);
    CExtComboBoxBase::LB_ITEM* pItem = GetEntryItem(nIndex);
    // During AddString the new index has no record yet, so the item being added stands in for it.
    if (pItem == nullptr)
        pItem = m_pPendingItem;
    if (pCombo == nullptr)
    {
        lpMIS->itemHeight = 16;
        return;
    }
    // The combo measures by its own index, so the item is translated back instead of passing the
    // entry's index.
    const CSize size = pCombo->MeasureItemCells(pCombo->LbItemGetIndexOf(pItem), pItem);
    lpMIS->itemWidth = static_cast<UINT>(size.cx);
    lpMIS->itemHeight = static_cast<UINT>(size.cy);
}

void CExtComboBoxFilterPopupListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CExtComboBoxBase* pCombo = GetCombo();
    if (lpDIS == nullptr || pCombo == nullptr)
        return;
    const int nIndex = static_cast<int>(lpDIS->itemID);
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    if ((lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
    {
        CRect rcFill(lpDIS->rcItem);
        // The last entry's background reaches down to the client bottom, so no unpainted strip
        // remains under a short list. Only the fill is enlarged; the cells still use the original
        // rectangle.
        if (nIndex == GetCount() - 1)
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            rcFill.bottom = std::max(rcFill.bottom, rcClient.bottom);
        }
        pDC->FillSolidRect(&rcFill, g_PaintManager->GetColor(COLOR_WINDOW, pCombo));
    }
    const CExtComboBoxBase::LB_ITEM* pItem = GetEntryItem(nIndex);
    if (pItem != nullptr)
        pCombo->PaintItemCells(*pDC, lpDIS->rcItem, pCombo->GetItemMargins(), lpDIS->itemState, pItem);
}

// Draws the visible entries into a memory DC and passes each one to DrawItem directly, so the list
// appears in one step without flicker.
void CExtComboBoxFilterPopupListBox::PaintEntries(CDC& dcTarget)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtMemoryDC dc(&dcTarget, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    CExtComboBoxBase* pCombo = GetCombo();
    dc.FillSolidRect(&rcClient,
                     pCombo != nullptr ? g_PaintManager->GetColor(COLOR_WINDOW, pCombo) : ::GetSysColor(COLOR_WINDOW));
    HFONT hFont = pCombo != nullptr ? pCombo->GetComboFont() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    const int nCount = GetCount();
    const int nSel = GetCurSel();
    const int nCaret = GetCaretIndex();
    // Runs from the top entry to the first one that starts below the client area; later ones
    // cannot be visible.
    for (int i = GetTopIndex(); i >= 0 && i < nCount; ++i)
    {
        CRect rcItem;
        if (GetItemRect(i, &rcItem) == LB_ERR || rcItem.top >= rcClient.bottom)
            break;
        // The structure is filled in as the system would do for a full draw, since WM_PAINT is
        // handled here and no WM_DRAWITEM supplies it.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (i == nSel ? ODS_SELECTED : 0) | (i == nCaret ? ODS_FOCUS : 0);
        dis.hwndItem = m_hWnd;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rcItem;
        DrawItem(&dis);
    }
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

// Paints the frame's inside and the grip strip that WM_NCCALCSIZE cut off the client area.
void CExtComboBoxFilterPopupListBox::PaintNcExtras()
{
    CExtComboBoxBase* pCombo = GetCombo();
    const COLORREF clr =
        pCombo != nullptr ? g_PaintManager->GetColor(COLOR_WINDOW, pCombo) : ::GetSysColor(COLOR_WINDOW);
    CRect rcWnd, rcClient;
    GetWindowRect(&rcWnd);
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // A window DC has its origin at the window's top left corner, so the screen rectangles are
    // shifted to match.
    rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
    CRect rcInside(rcWnd);
    rcInside.DeflateRect(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
    HDC hDC = ::GetWindowDC(m_hWnd);
    if (hDC == nullptr)
        return;
    CDC* pDC = CDC::FromHandle(hDC);
    const int nSaved = pDC->SaveDC();
    // The client area and the scroll bar are clipped out, as the fill below covers the whole
    // inside and would paint over them.
    pDC->ExcludeClipRect(&rcClient);
    const bool bVScroll = (GetStyle() & WS_VSCROLL) != 0;
    if (bVScroll)
        pDC->ExcludeClipRect(rcClient.right, rcClient.top, rcClient.right + ::GetSystemMetrics(SM_CXVSCROLL),
                             rcClient.bottom);
    pDC->FillSolidRect(&rcInside, clr);
    // Lifts the clipping again before the grip is drawn in the strip between the client bottom and
    // the border.
    pDC->RestoreDC(nSaved);
    CRect rcGrip(rcInside.left, rcClient.bottom, rcInside.right, rcInside.bottom);
    if (!rcGrip.IsRectEmpty())
        g_PaintManager->PaintSizeGripper(*pDC, rcGrip, this);
    ::ReleaseDC(m_hWnd, hDC);
}

// Moves the current entry and skips disabled ones. True means the key was a navigation key, even
// if nothing moved; other keys go on to the list box. Page Up acts like Home here, and Page Down
// like End.
bool CExtComboBoxFilterPopupListBox::HandleNavigationKey(UINT nKey)
{
    const int nCount = GetCount();
    const int nCur = GetCurSel();
    // Returns the first enabled index from nFrom to nTo, both included, or -1. An empty range
    // gives -1 too, so there is no wrap-around: with 5 entries and the last one current, Down
    // calls find(5, 4, 1) and stays.
    auto find = [&](int nFrom, int nTo, int nStep) {
        for (int i = nFrom; nStep > 0 ? i <= nTo : i >= nTo; i += nStep)
            if (IsEntryEnabled(i))
                return i;
        return -1;
    };
    int nNew = -1;
    switch (nKey)
    {
    case VK_HOME:
    case VK_PRIOR:
        nNew = find(0, nCount - 2, 1);
        break;
    case VK_END:
    case VK_NEXT:
        nNew = find(nCount - 1, 0, -1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        // With entry 1 current and entry 2 disabled, Down tests 2, then 3, and stops there.
        nNew = nCur < 0 ? find(0, nCount - 1, 1) : find(nCur + 1, nCount - 1, 1);
        break;
    case VK_UP:
    case VK_LEFT:
        nNew = nCur < 0 ? find(nCount - 1, 0, -1) : find(nCur - 1, 0, -1);
        break;
    default:
        return false;
    }
    if (nNew >= 0 && nNew != nCur)
        SetCurSel(nNew);
    return true;
}

bool CExtComboBoxFilterPopupListBox::OnFilterMouseMove(UINT, CPoint point)
{
    if (CExtServices::Get<CExtFramePopupServices>().IsAnyMenuTracking())
        return true;
    CExtComboBoxBase* pCombo = GetCombo();
    if (pCombo == nullptr)
        return true;
    // The mouse is followed only while the active window is the combo's top-level window or
    // contains the combo, so a list left over an inactive program does not react.
    HWND hWndActive = ::GetActiveWindow();
    HWND hWndTop = ::GetAncestor(pCombo->GetSafeHwnd(), GA_ROOT);
    if (hWndActive == nullptr || (hWndActive != hWndTop && !::IsChild(hWndActive, pCombo->GetSafeHwnd())))
        return true;
    if (m_nResizeFlags != 0)
    {
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        int cx = rcWnd.Width();
        int cy = rcWnd.Height();
        const CSize szMin = pCombo->GetFilterListMinSize();
        const CSize szMax = pCombo->GetFilterListMaxSize();
        if ((m_nResizeFlags & RESIZE_WIDTH) != 0)
        {
            // The width grows by the mouse step: 200 wide, last x 195, new x 205 gives 210. Both
            // limits are exclusive and a maximum of 0 or less means none. A step outside them is
            // dropped, not cut to the limit.
            const int n = cx + point.x - m_ptLast.x;
            if (n > szMin.cx && (szMax.cx <= 0 || n < szMax.cx))
                cx = n;
        }
        if ((m_nResizeFlags & RESIZE_HEIGHT) != 0)
        {
            const int n = cy + point.y - m_ptLast.y;
            if (n > szMin.cy && (szMax.cy <= 0 || n < szMax.cy))
                cy = n;
        }
        m_ptLast = point;
        if (cx != rcWnd.Width() || cy != rcWnd.Height())
        {
            // The top left corner stays where it is, so client points before and after the resize
            // remain comparable with m_ptLast.
            SetWindowPos(nullptr, 0, 0, cx, cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
            RedrawNow(m_hWnd, true);
        }
        return true;
    }
    // The system can send WM_MOUSEMOVE without real movement, for example when windows change
    // under the cursor. Ignoring it keeps a resting mouse from undoing a selection made by key.
    if (point == m_ptLast)
        return true;
    m_ptLast = point;
    const int nCount = GetCount();
    if (nCount <= 0)
        return true;
    CRect rcClient;
    GetClientRect(&rcClient);
    BOOL bOutside = FALSE;
    int nIndex = static_cast<int>(ItemFromPoint(point, bOutside));
    if (!rcClient.PtInRect(point) || bOutside)
    {
        // Outside the entries: one entry on from the nearest towards the
        // cursor (scrolling the list near its edges).
        if (point.y < rcClient.top)
            --nIndex;
        else if (point.y >= rcClient.bottom)
            ++nIndex;
        nIndex = std::max(0, std::min(nIndex, nCount - 1));
    }
    if (nIndex != GetCurSel() && IsEntryEnabled(nIndex))
    {
        SelectEntryQuiet(nIndex);
        // The caret follows the selection. FALSE asks the list to scroll until the entry is fully
        // visible.
        CWnd::DefWindowProc(LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), FALSE);
    }
    return true;
}

bool CExtComboBoxFilterPopupListBox::OnFilterMouseButton(UINT message, UINT, CPoint point)
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    CPoint ptWindow(point);
    // HitTestGrip works in window coordinates, while point is in client coordinates for client and
    // non-client messages alike.
    ClientToScreen(&ptWindow);
    ptWindow.Offset(-rcWnd.left, -rcWnd.top);
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    {
        const UINT nHit = HitTestGrip(ptWindow);
        BYTE nFlags = 0;
        if (nHit == HTBOTTOMRIGHT)
            nFlags = RESIZE_WIDTH | RESIZE_HEIGHT;
        else if (nHit == HTRIGHT)
            nFlags = RESIZE_WIDTH;
        else if (nHit == HTBOTTOM)
            nFlags = RESIZE_HEIGHT;
        if (nFlags != 0)
        {
            // The capture keeps the drag going when the cursor leaves the window;
            // OnFilterMouseMove resizes as long as the flags are set.
            m_nResizeFlags = nFlags;
            m_ptLast = point;
            SetCapture();
            return true;
        }
        // A press on the entries is left to the release: the list's own
        // handling would take the focus from the combo and close the list.
        CRect rcClient;
        GetClientRect(&rcClient);
        // Non-client presses off the grips return false, which leaves the scroll bar to its normal
        // handling.
        return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ? rcClient.PtInRect(point) != FALSE : false;
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
    {
        if (m_nResizeFlags != 0)
        {
            // The flags are cleared before the capture is released, because ReleaseCapture sends
            // WM_CAPTURECHANGED straight back into WindowProc.
            m_nResizeFlags = 0;
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            return true;
        }
        CRect rcClient;
        GetClientRect(&rcClient);
        if (!rcClient.PtInRect(point))
            return false;
        BOOL bOutside = FALSE;
        const int nIndex = static_cast<int>(ItemFromPoint(point, bOutside));
        // A release on a disabled entry or beside the entries is used up, and the list stays open.
        if (bOutside || !IsEntryEnabled(nIndex))
            return true;
        // The entry must be current before the combo accepts it, since AcceptFilterSelection reads
        // GetCurSel.
        SelectEntryQuiet(nIndex);
        if (CExtComboBoxBase* pCombo = GetCombo())
            pCombo->AcceptFilterSelection();
        return true;
    }
    default:
        return false;
    }
}

LRESULT CExtComboBoxFilterPopupListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEACTIVATE:
        // Refusing activation keeps the focus in the combo, whose WM_KILLFOCUS would close the
        // list.
        if ((GetStyle() & 0x10000) == 0)
            return MA_NOACTIVATE;
        break;
    case WM_NCCALCSIZE:
    {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (lParam != 0)
        {
            auto* pRect = reinterpret_cast<RECT*>(lParam);
            // Both forms of lParam begin with the rectangle, which holds the client area after the
            // base call. The strip for the grip is taken off its bottom, but never past its top.
            pRect->bottom = std::max(pRect->top, pRect->bottom - GRIP_STRIP_HEIGHT);
        }
        return lResult;
    }
    case WM_NCHITTEST:
    {
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        // Screen coordinates are negative on monitors left of or above the primary one, hence the
        // signed casts.
        const CPoint pt(static_cast<short>(LOWORD(lParam)) - rcWnd.left,
                        static_cast<short>(HIWORD(lParam)) - rcWnd.top);
        // The grips lie partly outside the client area. Reporting them as HTCLIENT brings their
        // moves and presses in as ordinary mouse messages.
        if (!CRect(0, 0, rcWnd.Width(), rcWnd.Height()).PtInRect(pt) || HitTestGrip(pt) != HTNOWHERE)
            return HTCLIENT;
        break;
    }
    case WM_SETCURSOR:
    {
        CPoint pt;
        ::GetCursorPos(&pt);
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        pt.Offset(-rcWnd.left, -rcWnd.top);
        // During a drag the cursor shape follows the active resize flags, not the position, which
        // may have left the grip.
        const UINT nHit = m_nResizeFlags == (RESIZE_WIDTH | RESIZE_HEIGHT) ? HTBOTTOMRIGHT
                          : m_nResizeFlags == RESIZE_WIDTH                 ? HTRIGHT
                          : m_nResizeFlags == RESIZE_HEIGHT                ? HTBOTTOM
                                                                           : HitTestGrip(pt);
        HCURSOR hCursor = nHit == HTBOTTOMRIGHT ? m_hCursorSizeNWSE
                          : nHit == HTRIGHT     ? m_hCursorSizeWE
                          : nHit == HTBOTTOM    ? m_hCursorSizeNS
                                                : nullptr;
        if (hCursor != nullptr)
        {
            ::SetCursor(hCursor);
            return TRUE;
        }
        break;
    }
    case WM_MOUSEMOVE:
        OnFilterMouseMove(static_cast<UINT>(wParam),
                          CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        if (OnFilterMouseButton(message, static_cast<UINT>(wParam),
                                CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
            return 0;
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCLBUTTONUP:
    {
        CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ScreenToClient(&pt);
        if (OnFilterMouseButton(message, static_cast<UINT>(wParam), pt))
            return 0;
        break;
    }
    // Ends a resize when the capture is lost or cancelled. The reset of m_ptLast to (-1, -1) makes
    // the next move count as a new position.
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        m_nResizeFlags = 0;
        m_ptLast = CPoint(-1, -1);
        if (message == WM_CANCELMODE && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        RedrawNow(m_hWnd, true);
        return lResult;
    }
    case WM_KEYDOWN:
        if (HandleNavigationKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_NCPAINT:
    {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        PaintNcExtras();
        return lResult;
    }
    case WM_PAINT:
        if ((GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0)
        {
            PAINTSTRUCT ps = {};
            HDC hDC = ::BeginPaint(m_hWnd, &ps);
            if (hDC != nullptr)
                PaintEntries(*CDC::FromHandle(hDC));
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        break;
    // PaintEntries fills the background itself; erasing here as well would flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_ADDFILE:
    {
        // The list goes first because its result is the new string's index. Negative results are
        // errors and get no record, which keeps records and strings in step. Strings added outside
        // FillFilterPopupList get a record without an item.
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (lResult >= 0)
        {
            const INT_PTR nCount = m_arrEntries.GetSize();
            auto* pEntry = new LB_ITEM;
            pEntry->m_pComboItem = m_pPendingItem;
            m_arrEntries.InsertAt(lResult > nCount ? nCount : static_cast<INT_PTR>(lResult), pEntry);
        }
        return lResult;
    }
    case LB_DELETESTRING:
    {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        const INT_PTR nIndex = static_cast<INT_PTR>(wParam);
        // The record goes only if the list really removed the string; otherwise later records
        // would slip by one.
        if (lResult != LB_ERR && nIndex >= 0 && nIndex < m_arrEntries.GetSize())
        {
            delete m_arrEntries[nIndex];
            m_arrEntries.RemoveAt(nIndex);
        }
        return lResult;
    }
    case LB_RESETCONTENT:
    {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        RemoveAllEntries();
        return lResult;
    }
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
