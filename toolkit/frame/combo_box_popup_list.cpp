// The combo's edit hook and the hook of its drop-down list.
#include "toolkit/frame/combo_box.h"

#include <algorithm>

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

// Ties the combo's two inner windows to the combo: its edit field takes colours, tooltips and menu
// settings from it, and its drop-down list lets it see messages first. The list hook handles
// navigation keys itself so that disabled items are skipped, keeps the mouse off such items, and
// paints owner-drawn items through the combo. It also hides the list during the system's opening
// animation and moves it back with a posted message.
IMPLEMENT_DYNAMIC(CExtComboEditCtrlHook, CExtEditBase)
IMPLEMENT_DYNAMIC(CExtComboBoxPopupListBox, CWnd)

// ---- CExtComboEditCtrlHook -----------------------------------------------------

CExtComboBoxBase* CExtComboEditCtrlHook::GetBaseComboBox() const
{
    // Looks the combo up anew from the window's parent on each call, so no pointer can go stale.
    // Only permanently mapped windows are considered, and the cast gives null for a parent of
    // another class; callers then fall back to the base class.
    if (m_hWnd == nullptr)
        return nullptr;
    return dynamic_cast<CExtComboBoxBase*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

COLORREF CExtComboEditCtrlHook::GetBkColor() const
{
    const CExtComboBoxBase* pCombo = GetBaseComboBox();
    return pCombo != nullptr ? pCombo->GetBkColor() : CExtEditBase::GetBkColor();
}

COLORREF CExtComboEditCtrlHook::GetTextColor() const
{
    const CExtComboBoxBase* pCombo = GetBaseComboBox();
    return pCombo != nullptr ? pCombo->GetTextColor() : CExtEditBase::GetTextColor();
}

INT_PTR CExtComboEditCtrlHook::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    const CExtComboBoxBase* pCombo = GetBaseComboBox();
    if (pCombo == nullptr)
        return CExtEditBase::OnToolHitTest(point, pTI);
    // The combo's hit test expects its own client coordinates, so the point is converted from the
    // edit's first.
    MapWindowPoints(const_cast<CExtComboBoxBase*>(pCombo), &point, 1);
    return pCombo->OnToolHitTest(point, pTI);
}

LRESULT CExtComboEditCtrlHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CExtComboBoxBase* pCombo = GetBaseComboBox();
    switch (message)
    {
    case WM_CONTEXTMENU:
    {
        // The combo's flag is read each time a menu is requested, so a change to it takes effect
        // with the next menu.
        if (pCombo != nullptr)
            ModifyOptions(OPT_CONTEXT_MENU, (pCombo->GetComboFlags() & CExtComboBoxBase::CBF_EDIT_CONTEXT_MENU) != 0
                                                ? OPT_CONTEXT_MENU
                                                : 0);
        SetFocus();
        const LRESULT lResult = CExtEditBase::WindowProc(message, wParam, lParam);
        // The menu runs inside the base call. Afterwards the combo is repainted with its frame and
        // children.
        if (pCombo != nullptr && pCombo->GetSafeHwnd() != nullptr)
            pCombo->RedrawWindow(nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return lResult;
    }
    case WM_COMMAND:
        // Commands in this range, both ends included, get the same treatment as the clipboard
        // messages below. The flag call comes before the base class acts, so it is done by the
        // time the text changes.
        if (LOWORD(wParam) >= 0xE120 && LOWORD(wParam) <= 0xE12C && pCombo != nullptr)
            pCombo->ModifyComboFlags(CExtComboBoxBase::CBF_COMPLETE_NEXT, 0);
        break;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        if (pCombo != nullptr)
            pCombo->ModifyComboFlags(CExtComboBoxBase::CBF_COMPLETE_NEXT, 0);
        break;
    default:
        break;
    }
    return CExtEditBase::WindowProc(message, wParam, lParam);
}

// ---- CExtComboBoxPopupListBox --------------------------------------------------

CExtComboBoxPopupListBox::~CExtComboBoxPopupListBox() = default;

// The combo handle must be set before the list is subclassed, because the simple type is
// determined here once. LIST_SIMPLE later steers the WM_NCCALCSIZE and WM_PRINT handling.
void CExtComboBoxPopupListBox::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if (m_hWndCombo != nullptr && ::IsWindow(m_hWndCombo) &&
        (::GetWindowLongPtr(m_hWndCombo, GWL_STYLE) & 0x3) == CBS_SIMPLE)
    {
        m_nListFlags |= LIST_SIMPLE;
        ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    }
}

void CExtComboBoxPopupListBox::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // The object deletes itself only when no combo is linked to it; with a combo linked it
    // outlives its window.
    if (m_pCombo == nullptr)
        delete this;
}

// True makes WindowProc swallow the mouse message. That covers the empty space below the last item
// as well as disabled items. Points outside the client area give false, so dragging beyond the
// list still reaches the system.
bool CExtComboBoxPopupListBox::IsMouseOnDisabledItem(LPARAM lParam)
{
    if (m_pCombo == nullptr)
        return false;
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(pt))
        return false;
    const LRESULT lHit = CWnd::DefWindowProc(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    if (HIWORD(lHit) != 0)
        return true; // below the last item
    return !m_pCombo->LbItemIsEnabled(static_cast<int>(LOWORD(lHit)));
}

// Moves the combo's selection to an enabled item and brings text and parent up to date. The list
// is queried through DefWindowProc, which bypasses this class's WindowProc and with it the combo's
// message handler.
bool CExtComboBoxPopupListBox::HandleNavigationKey(UINT nKey)
{
    CExtComboBoxBase* pCombo = m_pCombo;
    if (pCombo == nullptr || pCombo->GetSafeHwnd() == nullptr)
        return false;
    const int nCount = static_cast<int>(CWnd::DefWindowProc(LB_GETCOUNT, 0, 0));
    const int nCur = static_cast<int>(CWnd::DefWindowProc(LB_GETCURSEL, 0, 0));
    const int nTop = static_cast<int>(CWnd::DefWindowProc(LB_GETTOPINDEX, 0, 0));
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_PAGE;
    // The page size comes from the scroll bar; without one it stays at 1.
    int nPage = 1;
    if (::GetScrollInfo(m_hWnd, SB_VERT, &si) && si.nPage > 0)
        nPage = static_cast<int>(si.nPage);
    // Limits the target to the list, then looks for an enabled item downwards and, failing that,
    // upwards. With 30 items a target of 35 becomes 29.
    auto nearestEnabled = [&](int nTarget) {
        nTarget = std::max(0, std::min(nTarget, nCount - 1));
        int n = pCombo->FindEnabledItem(nTarget, nCount - 1, 1);
        if (n < 0)
            n = pCombo->FindEnabledItem(nTarget, 0, -1);
        return n;
    };
    int nNew = -1;
    switch (nKey)
    {
    case VK_PRIOR:
        nNew = nearestEnabled(nTop - nPage);
        break;
    case VK_NEXT:
        // The target is the last line of the next page: with top item 20 and a page of 8 it is 20
        // + 16 - 1 = 35. Page Up goes to 20 - 8 = 12.
        nNew = nearestEnabled(nTop + 2 * nPage - 1);
        break;
    case VK_END:
        nNew = pCombo->FindEnabledItem(nCount - 1, 0, -1);
        break;
    case VK_HOME:
        if (nCount >= 2)
            nNew = pCombo->FindEnabledItem(0, nCount - 2, 1);
        break;
    case VK_UP:
    case VK_LEFT:
        nNew = nCur < 0 ? pCombo->FindEnabledItem(nCount - 1, 0, -1) : pCombo->FindEnabledItem(nCur - 1, 0, -1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        nNew = nCur < 0 ? pCombo->FindEnabledItem(0, nCount - 1, 1) : pCombo->FindEnabledItem(nCur + 1, nCount - 1, 1);
        break;
    default:
        return false;
    }
    // The key is used up even when nothing moves, since the list's own handling could stop on a
    // disabled item.
    if (nNew < 0 || nNew == nCur)
        return true;
    // Drawing is off while the selection changes, and the list is then painted once in its final
    // state.
    SetRedraw(FALSE);
    pCombo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nNew), 0);
    if ((pCombo->GetStyle() & 0x3) != CBS_DROPDOWNLIST)
    {
        CString sText;
        pCombo->GetLBText(nNew, sText);
        // The flag is held just around the text change and lowered again before the text is
        // selected.
        pCombo->m_bSettingText = true;
        pCombo->SetWindowText(sText);
        pCombo->m_bSettingText = false;
        // The pair 0 and -1 selects the whole text.
        pCombo->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    }
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
    // CB_SETCURSEL raises no notification, so the parent is told here unless CBF_NOTIFY_PARENT is
    // set.
    if ((pCombo->GetComboFlags() & CExtComboBoxBase::CBF_NOTIFY_PARENT) == 0)
        pCombo->NotifyParent(CBN_SELCHANGE);
    return true;
}

void CExtComboBoxPopupListBox::PaintOwnerDrawn(CDC& dcTarget)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtMemoryDC dc(&dcTarget, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    dc.FillSolidRect(&rcClient, g_PaintManager->GetColor(COLOR_WINDOW, m_pCombo));
    if (m_pCombo == nullptr)
        return;
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), m_pCombo->GetComboFont());
    const int nCount = static_cast<int>(CWnd::DefWindowProc(LB_GETCOUNT, 0, 0));
    const int nSel = static_cast<int>(CWnd::DefWindowProc(LB_GETCURSEL, 0, 0));
    const int nCaret = static_cast<int>(CWnd::DefWindowProc(LB_GETCARETINDEX, 0, 0));
    for (int i = static_cast<int>(CWnd::DefWindowProc(LB_GETTOPINDEX, 0, 0)); i >= 0 && i < nCount; ++i)
    {
        CRect rcItem;
        if (CWnd::DefWindowProc(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rcItem)) == LB_ERR)
            break;
        // Items starting below the client area cannot be visible, so the loop ends at the first of
        // them.
        if (rcItem.top >= rcClient.bottom)
            break;
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(m_hWndCombo));
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (i == nSel ? ODS_SELECTED : 0) | (i == nCaret ? ODS_FOCUS : 0);
        dis.hwndItem = m_hWnd;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rcItem;
        // The item data is read from the combo, so DrawItem gets the value it would find in a
        // system-built structure.
        dis.itemData = static_cast<ULONG_PTR>(m_pCombo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        // Straight to the combo's painting: the combo would pass the message
        // on to its parent as its own.
        m_pCombo->DrawItem(&dis);
    }
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

LRESULT CExtComboBoxPopupListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pCombo != nullptr)
    {
        LRESULT lAnswer = 0;
        // The combo sees each message first. If it answers true, its result is returned and
        // neither the list nor OnPopupListBoxMessageDone sees the message.
        if (m_pCombo->OnPopupListBoxMessage(message, wParam, lParam, lAnswer))
            return lAnswer;
    }
    const bool bOwnerDrawn = (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    switch (message)
    {
    case WM_KEYDOWN:
        // The codes from VK_PRIOR to VK_DOWN are consecutive and are exactly the eight keys
        // HandleNavigationKey knows. They are taken over only while the list is dropped down.
        if (wParam >= VK_PRIOR && wParam <= VK_DOWN && m_pCombo != nullptr && m_hWndCombo != nullptr &&
            ::SendMessage(m_hWndCombo, CB_GETDROPPEDSTATE, 0, 0) != 0 && HandleNavigationKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        if (IsMouseOnDisabledItem(lParam))
            return 0;
        break;
    case WM_PAINT:
        if (bOwnerDrawn && m_pCombo != nullptr)
        {
            PAINTSTRUCT ps = {};
            HDC hDC = ::BeginPaint(m_hWnd, &ps);
            if (hDC != nullptr)
                PaintOwnerDrawn(*CDC::FromHandle(hDC));
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // PaintOwnerDrawn fills the whole client area, so erasing first would only flicker. The
        // condition matches WM_PAINT; both must change together.
        if (bOwnerDrawn && m_pCombo != nullptr)
            return TRUE;
        break;
    case WM_NCCALCSIZE:
        if ((m_nListFlags & LIST_SIMPLE) != 0 && lParam != 0)
        {
            auto* pRect = reinterpret_cast<RECT*>(lParam);
            // The base call shrinks the rectangle by the border. Top and bottom are put back and
            // the right side gains one pixel: a proposed 0 to 100 that came back as 1 to 99 is 0
            // to 100 again, and a right side of 119 becomes 120.
            const RECT rcProposed = *pRect;
            const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
            pRect->top = rcProposed.top;
            pRect->bottom = rcProposed.bottom;
            pRect->right += 1;
            return lResult;
        }
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        // Lists that are not simple never print: the request is answered with 0, with or without
        // the first-print step.
        if ((m_nListFlags & LIST_SIMPLE) == 0)
        {
            if ((m_nListFlags & LIST_FIRST_PRINT) != 0)
            {
                // The system's roll-out prints the list to animate it: hide
                // the list meanwhile and bring it back afterwards.
                m_nListFlags &= ~LIST_FIRST_PRINT;
                GetWindowRect(&m_rcSaved);
                // SetWindowPos expects parent coordinates for a child window and screen
                // coordinates otherwise, so the saved rectangle is converted for a child.
                if (HWND hWndParent = ::GetParent(m_hWnd); hWndParent != nullptr && (GetStyle() & WS_CHILD) != 0)
                    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<POINT*>(&m_rcSaved), 2);
                SetWindowPos(nullptr, -32000, -32000, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
                // The message is posted and not sent, so the list returns only after the current
                // print request has been answered.
                PostMessage(MSG_RESTORE_POSITION);
            }
            return 0;
        }
        break;
    case MSG_RESTORE_POSITION:
        SetWindowPos(nullptr, m_rcSaved.left, m_rcSaved.top, m_rcSaved.Width(), m_rcSaved.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        return 0;
    default:
        break;
    }
    const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
    // Reached only by messages that went through the base class; cases above that returned early
    // skip it.
    if (m_pCombo != nullptr)
        m_pCombo->OnPopupListBoxMessageDone(message, wParam, lParam);
    switch (message)
    {
    case WM_MOUSEMOVE:
        if (m_bHoverRepaint)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
        break;
    // Showing, moving or sizing repaints the frame too, while scrolling below needs only the
    // client area.
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED:
        if (m_hWnd != nullptr)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (m_hWnd != nullptr)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
        break;
    default:
        break;
    }
    return lResult;
}
