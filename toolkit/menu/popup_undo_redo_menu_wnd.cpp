// The undo/redo popup and its prefix-selecting list.
#include "toolkit/menu/popup_undo_redo_menu_wnd.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/date_picker_month_list.h"
#include "toolkit/menu/menu_ids.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

using ext_menu_detail::IsWnd;

IMPLEMENT_DYNAMIC(CExtPopupUndoRedoListBox, CExtPopupInplaceListBox)
IMPLEMENT_DYNCREATE(CExtPopupUndoRedoMenuWnd, CExtPopupControlMenuWnd)

// ---------------------------------------------------------------------------
// The list

CExtPopupUndoRedoListBox::CExtPopupUndoRedoListBox() = default;

CExtPopupUndoRedoListBox::~CExtPopupUndoRedoListBox() = default;

CExtPopupUndoRedoMenuWnd* CExtPopupUndoRedoListBox::GetUndoRedoPopup() const
{
    // Null when the list sits in another kind of popup; the key, mouse and scroll handlers then
    // take the count from GetSelCount.
    return dynamic_cast<CExtPopupUndoRedoMenuWnd*>(GetPopupMenu());
}

// Walks down from the top item to the first one whose bottom edge reaches the client's bottom.
// With rows of 18 in a client 100 high, the sixth row ends at 108, so index 5 is returned although
// it is cut off. A list that ends earlier gives its last index, and an empty one gives -1.
int CExtPopupUndoRedoListBox::LastVisibleItem() const
{
    const int nCount = GetCount();
    CRect rcClient;
    GetClientRect(&rcClient);
    for (int i = std::max(0, GetTopIndex()); i < nCount; ++i)
    {
        CRect rcItem;
        GetItemRect(i, &rcItem);
        if (rcItem.bottom >= rcClient.bottom)
            return i;
    }
    return nCount - 1;
}

// The stored periods outlive StopScrolling, so the option bit decides whether a direction is
// running; 0 means it is not.
int CExtPopupUndoRedoListBox::GetScrollPeriod(bool bDown) const
{
    if (bDown)
        return (m_nUndoRedoOptions & OPT_SCROLLING_DOWN) != 0 ? m_nPeriodDown : 0;
    return (m_nUndoRedoOptions & OPT_SCROLLING_UP) != 0 ? m_nPeriodUp : 0;
}

// Selects items 0 to nIndex, so index 4 means five selected actions. The index is clamped to the
// list, and an empty list is left alone without a notification.
void CExtPopupUndoRedoListBox::SelectUpTo(int nIndex)
{
    const int nCount = GetCount();
    if (nCount <= 0)
        return;
    nIndex = std::max(0, std::min(nIndex, nCount - 1));
    // A first index above the last makes this message deselect the range, which clears the old
    // selection before the new prefix is set.
    SendMessage(LB_SELITEMRANGEEX, nCount - 1, 0);
    // The range message needs two different ends to tell selecting from deselecting, so a prefix
    // of one item goes through SetSel.
    if (nIndex == 0)
        SetSel(0, TRUE);
    else
        SendMessage(LB_SELITEMRANGEEX, 0, nIndex);
    OnSelChange();
}

void CExtPopupUndoRedoListBox::OnSelChange()
{
    // A callback that returns true ends the handling: neither the popup's count nor the receiver
    // is updated.
    if (m_pCbSelection != nullptr && m_pCbSelection(*this, m_pSelectionCookie, SELECTION_CHANGED))
        return;
    // The popup's count is renewed before the receiver is told, so the receiver already finds the
    // new number there.
    if (CExtPopupUndoRedoMenuWnd* pPopup = GetUndoRedoPopup())
        pPopup->SetSelectedCount(GetSelCount());
    SELECTION_DATA data = {this, GetCurSel()};
    SendToReceiver(g_nMsgPopupListBoxSelChange, reinterpret_cast<WPARAM>(&data));
}

void CExtPopupUndoRedoListBox::StopScrolling()
{
    if ((m_nUndoRedoOptions & OPT_SCROLLING_UP) != 0)
        KillTimer(ID_TIMER_SCROLL_UP);
    if ((m_nUndoRedoOptions & OPT_SCROLLING_DOWN) != 0)
        KillTimer(ID_TIMER_SCROLL_DOWN);
    m_nUndoRedoOptions &= static_cast<BYTE>(~(OPT_SCROLLING_UP | OPT_SCROLLING_DOWN));
}

// Called on each mouse move outside the list. An unchanged period returns early, because setting
// the timer again would restart its wait and steady mouse movement could keep it from firing. A
// new period replaces the timer of the same ID.
void CExtPopupUndoRedoListBox::RunScroll(bool bDown, int nPeriod)
{
    const BYTE nBit = bDown ? OPT_SCROLLING_DOWN : OPT_SCROLLING_UP;
    int& nStored = bDown ? m_nPeriodDown : m_nPeriodUp;
    if ((m_nUndoRedoOptions & nBit) != 0 && nStored == nPeriod)
        return;
    SetTimer(bDown ? ID_TIMER_SCROLL_DOWN : ID_TIMER_SCROLL_UP, static_cast<UINT>(nPeriod), nullptr);
    m_nUndoRedoOptions |= nBit;
    nStored = nPeriod;
}

// Moves the end of the selected prefix. With s items selected the last selected index is s - 1,
// and v - t is the page step. A handled key returns true even at the ends of the list, which keeps
// the base class from applying its own selection to it.
bool CExtPopupUndoRedoListBox::OnPrefixKey(UINT nVirtKey)
{
    const int n = GetCount();
    const CExtPopupUndoRedoMenuWnd* pPopup = GetUndoRedoPopup();
    const int s = pPopup != nullptr ? pPopup->GetSelectedCount() : GetSelCount();
    const int t = GetTopIndex();
    const int v = LastVisibleItem();
    switch (nVirtKey)
    {
    case VK_UP:
        // From five items, index 3 becomes the last and four remain; a single selected item is
        // never given up.
        if (s - 2 >= 0)
        {
            SelectUpTo(s - 2);
            if (s - 2 < t)
                SetTopIndex(s - 2);
        }
        return true;
    case VK_DOWN:
        if (s < n)
        {
            SelectUpTo(s);
            // With t = 0, v = 9 and s = 10, item 10 gets selected and the top moves to 1, which
            // scrolls by just the one row needed.
            if (s > v)
                SetTopIndex(s + t - v);
        }
        return true;
    case VK_PRIOR:
        if (s >= 2)
        {
            // With t = 10, v = 19 and s = 15, the end moves from index 14 to 5, and the top
            // follows to 5.
            const int d = std::max(0, s - 1 - (v - t));
            SelectUpTo(d);
            if (d < t)
                SetTopIndex(d);
        }
        return true;
    case VK_NEXT:
        if (s < n)
        {
            const int d = std::min(n - 1, s - 1 + (v - t));
            SelectUpTo(d);
            if (d > v)
                SetTopIndex(d - (v - t));
        }
        return true;
    case VK_HOME:
        if (n > 0)
        {
            SelectUpTo(0);
            SetTopIndex(0);
        }
        return true;
    case VK_END:
        if (s < n)
        {
            SelectUpTo(n - 1);
            // The list box limits the top index to its scroll range, so this shows the last page.
            SetTopIndex(n - 1);
        }
        return true;
    default:
        return false;
    }
}

LRESULT CExtPopupUndoRedoListBox::OnInputRetranslate(CExtPopupControlMenuWnd::InputRetranslateData& data)
{
    if (data.m_nKind == CExtPopupControlMenuWnd::INPUT_KEY && OnPrefixKey(data.m_nKey))
    {
        Invalidate();
        return 0;
    }
    if (data.m_nKind == CExtPopupControlMenuWnd::INPUT_MOUSE_WHEEL)
    {
        // Scrolled without drawing; the hover decides the selection.
        const HWND hWnd = m_hWnd;
        SetRedraw(FALSE);
        const LRESULT lResult = CExtPopupInplaceListBox::OnInputRetranslate(data);
        // The base handler may close the popup and destroy this window, so the handle saved
        // beforehand is tested before any member is used again.
        if (IsWnd(hWnd))
        {
            SetRedraw(TRUE);
            Invalidate();
        }
        return lResult;
    }
    return CExtPopupInplaceListBox::OnInputRetranslate(data);
}

LRESULT CExtPopupUndoRedoListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEMOVE:
    {
        // While the mouse is captured, coordinates can be negative, hence the signed casts.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        const int nCount = GetCount();
        if (nCount > 0)
        {
            const LRESULT lHit = SendMessage(LB_ITEMFROMPOINT, 0, lParam);
            const CExtPopupUndoRedoMenuWnd* pPopup = GetUndoRedoPopup();
            const int nSelected = pPopup != nullptr ? pPopup->GetSelectedCount() : GetSelCount();
            // A nonzero high word means the point is outside the client area. Comparing with the
            // current count avoids reselecting and notifying on every move within one item.
            if (HIWORD(lHit) == 0 && static_cast<int>(LOWORD(lHit)) + 1 != nSelected)
                SelectUpTo(LOWORD(lHit));
        }
        // Only a press that began in this list scrolls it. The window is tested again because the
        // selection notice above may have destroyed it.
        if ((m_nPressOptions & 1) != 0 && IsWnd(m_hWnd))
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            const int y = pt.y;
            const int h = rcClient.Height();
            if (y > 0 && y < h)
                StopScrolling();
            else if (y < 0)
                RunScroll(false, CExtDatePickerHeaderPopupWnd::ScrollPeriodForDistance(-y));
            else if (y >= h)
                RunScroll(true, CExtDatePickerHeaderPopupWnd::ScrollPeriodForDistance(y - h));
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam == ID_TIMER_SCROLL_UP)
        {
            const int nTop = GetTopIndex();
            if (nTop > 0)
            {
                // Each tick extends the view by one row and ends the prefix there: a top of 5
                // becomes 4, with five items selected.
                SelectUpTo(nTop - 1);
                SetTopIndex(nTop - 1);
            }
            return 0;
        }
        if (wParam == ID_TIMER_SCROLL_DOWN)
        {
            const int nLast = LastVisibleItem();
            if (nLast + 1 < GetCount())
            {
                // The top is read before selecting, so the step stays one row even if selecting
                // scrolls the list.
                const int nTop = GetTopIndex();
                SelectUpTo(nLast + 1);
                SetTopIndex(nTop + 1);
            }
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        if (GetCount() > 0)
        {
            ::SetCapture(m_hWnd);
            // Marks that the press started here, so that a button release without it does not
            // commit. The default handler is skipped, since it would replace the prefix with its
            // own click selection.
            m_nPressOptions |= 1;
        }
        return 0;
    case WM_LBUTTONUP:
    {
        StopScrolling();
        // Capture is released before the commit, while the window still exists.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        const bool bPressed = (m_nPressOptions & 1) != 0;
        m_nPressOptions &= static_cast<BYTE>(~1);
        if (GetCount() > 0 && bPressed)
            OnSelEndOK();
        return 0;
    }
    case WM_CANCELMODE:
        StopScrolling();
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        OnSelEndCancel(false);
        return 0;
    case WM_DESTROY:
        // Timers are killed while the handle is still valid.
        StopScrolling();
        OnSelEndCancel(true);
        break;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client itself, so erasing here would only add flicker.
        return 1;
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        {
            CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
            CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
            dc.FillSolidRect(&rcClient, pPM->GetColor(COLOR_WINDOW, this));
            // The list box draws into the DC passed in wParam, so its items land in the memory DC
            // over the theme's window color.
            CListBox::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        }
        return 0;
    }
    case WM_VSCROLL:
    {
        const HWND hWnd = m_hWnd;
        const int nTopBefore = GetTopIndex();
        SetRedraw(FALSE);
        const LRESULT lResult = CExtPopupInplaceListBox::WindowProc(message, wParam, lParam);
        if (!IsWnd(hWnd))
            return lResult;
        SetRedraw(TRUE);
        const int nCode = LOWORD(wParam);
        if (nCode != SB_ENDSCROLL)
        {
            const int nTop = GetTopIndex();
            // A thumb message does not name a direction, so the top index before and after the
            // scroll gives it.
            const bool bUp = nCode == SB_LINEUP || nCode == SB_PAGEUP || nCode == SB_TOP ||
                             ((nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION) && nTop < nTopBefore);
            const bool bDown = nCode == SB_LINEDOWN || nCode == SB_PAGEDOWN || nCode == SB_BOTTOM ||
                               ((nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION) && nTop > nTopBefore);
            const CExtPopupUndoRedoMenuWnd* pPopup = GetUndoRedoPopup();
            const int nSelected = pPopup != nullptr ? pPopup->GetSelectedCount() : GetSelCount();
            // The prefix follows the scroll: upward it ends at the first visible item, downward at
            // the last. If the last visible index is 12, 13 items are selected.
            if (bUp && nTop + 1 != nSelected)
                SelectUpTo(nTop);
            else if (bDown && LastVisibleItem() + 1 != nSelected)
                SelectUpTo(LastVisibleItem());
        }
        Invalidate();
        return lResult;
    }
    default:
        break;
    }
    return CExtPopupInplaceListBox::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The popup

CExtPopupUndoRedoMenuWnd::CExtPopupUndoRedoMenuWnd()
{
    m_rcCaption.SetRectEmpty();
}

CExtPopupUndoRedoMenuWnd::~CExtPopupUndoRedoMenuWnd() = default;

int CExtPopupUndoRedoMenuWnd::GetCaptionHeight() const
{
    return 24;
}

CExtPopupUndoRedoListBox* CExtPopupUndoRedoMenuWnd::GetListBox() const
{
    // The list is created with OPT_AUTO_DELETE, so its pointer is handed out only while the child
    // window exists.
    return IsWnd(m_hWndChildControl) ? m_pListBox : nullptr;
}

CString CExtPopupUndoRedoMenuWnd::GetCaptionText()
{
    CString sCaption;
    if (m_pCbFormatCaption != nullptr && m_pCbFormatCaption(sCaption, this, m_pFormatCaptionCookie))
        return sCaption;
    CString sFormat;
    if (!g_ResourceManager->LoadString(sFormat, IDS_EXT_UNDO_REDO_CAPTION))
        sFormat = "Undo %d Actions";
    // The loaded string serves as a format taking one int; a count of 3 with the fallback gives
    // "Undo 3 Actions".
    sCaption.Format(sFormat, m_nSelectedCount);
    return sCaption;
}

void CExtPopupUndoRedoMenuWnd::PaintCaption(CDC& dc, const RECT& rcCaption)
{
    if (CRect(rcCaption).IsRectEmpty())
        return;
    const CString sCaption = GetCaptionText();
    g_PaintManager->PaintUndoRedoCaption(dc, rcCaption, sCaption, this, 0);
}

void CExtPopupUndoRedoMenuWnd::SetSelectedCount(int nCount)
{
    m_nSelectedCount = nCount;
    // A visible popup repaints its caption at once. Otherwise the count is only stored, and
    // PaintPopup shows it later.
    if (IsWnd(m_hWnd) && ::IsWindowVisible(m_hWnd))
    {
        CClientDC dc(this);
        PaintCaption(dc, m_rcCaption);
    }
}

void CExtPopupUndoRedoMenuWnd::CalcWindowSize(SIZE& size)
{
    CExtPopupControlMenuWnd::CalcWindowSize(size);
    // One pixel on each side, plus the caption below the list: a base size of 200 by 100 becomes
    // 202 by 126. CalcChildControlRect shifts the list by the matching pixel.
    size.cx += 2;
    size.cy += GetCaptionHeight() + 2;
}

void CExtPopupUndoRedoMenuWnd::CalcChildControlRect(RECT& rc)
{
    CExtPopupControlMenuWnd::CalcChildControlRect(rc);
    ::OffsetRect(&rc, 1, 1);
}

void CExtPopupUndoRedoMenuWnd::RecalcLayout()
{
    CRect rcControl;
    CalcChildControlRect(rcControl);
    // The caption hangs directly under the list at its width; a list ending at 101 puts it from
    // 101 to 125.
    m_rcCaption.SetRect(rcControl.left, rcControl.bottom, rcControl.right, rcControl.bottom + GetCaptionHeight());
    CExtPopupControlMenuWnd::RecalcLayout();
}

void CExtPopupUndoRedoMenuWnd::PaintPopup(CDC& dc, bool bBuffered)
{
    CExtPopupControlMenuWnd::PaintPopup(dc, bBuffered);
    PaintCaption(dc, m_rcCaption);
}

HWND CExtPopupUndoRedoMenuWnd::OnCreateChildControl(const RECT& rcChildControl)
{
    auto* pListBox = new CExtPopupUndoRedoListBox;
    // Cookies and callbacks are copied before Create, so messages sent during creation already
    // find them. The style must make a multiple-selection list, because the range messages and
    // GetSelCount work only there.
    pListBox->m_lParamCookie = m_lParamCookie;
    pListBox->m_pCbSelection = m_pCbSelection;
    pListBox->m_pSelectionCookie = m_pSelectionCookie;
    pListBox->m_pCbInitContent = m_pCbInitContent;
    pListBox->m_pInitContentCookie = m_pInitContentCookie;
    pListBox->m_pCbItemDraw = m_pCbItemDraw;
    pListBox->m_pCbItemMeasure = m_pCbItemMeasure;
    pListBox->m_pDrawMeasureCookie = m_pDrawMeasureCookie;
    pListBox->m_nListBoxOptions |= CExtPopupInplaceListBox::OPT_AUTO_DELETE;
    m_pListBox = pListBox;
    if (!pListBox->Create(m_dwListBoxStyle, rcChildControl, this, CHILD_CONTROL_ID))
    {
        m_pListBox = nullptr;
        delete pListBox;
        return nullptr;
    }
    if (IsRightToLeft())
        pListBox->ModifyStyleEx(0, WS_EX_LAYOUTRTL, SWP_FRAMECHANGED);
    // Takes over whatever selection the list has after creation, so the first caption shows the
    // right count.
    m_nSelectedCount = pListBox->GetSelCount();
    return pListBox->GetSafeHwnd();
}
