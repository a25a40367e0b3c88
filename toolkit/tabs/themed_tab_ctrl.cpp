/*
 * Paints a common tab control through the paint manager and carries out mouse selection itself.
 * For each paint or hit test GetItems reads the tabs afresh from the control into snapshots and
 * adjusts their rectangles, so a click is tested against the same shapes that are drawn.
 * PaintItems draws the background, the unselected tabs and then the selected one. WindowProc
 * answers painting and left clicks without the base class. Messages that change the tabs go to the
 * base class first and then invalidate the window.
 */
#include "toolkit/tabs/themed_tab_ctrl.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <commctrl.h>

namespace {

// Push-button text: centred horizontally (1) and vertically (8).
constexpr DWORD kButtonTextCentred = 1 | 8;
// The longest class name read while looking for the up-down child.
constexpr int kMaxClassNameLength = 512;
// Memory DC over the client area, filled with the background first.
constexpr DWORD kPaintBufferFlags = 3;

// The message is sent, not posted, so the parent has handled it by the time this returns and may
// have destroyed the control meanwhile. Callers must check the window before using it again.
void NotifyParent(HWND hWndCtrl, UINT nCode)
{
    const HWND hWndParent = ::GetParent(hWndCtrl);
    if (hWndParent == nullptr)
        return;
    NMHDR nm = {};
    nm.hwndFrom = hWndCtrl;
    nm.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(hWndCtrl));
    nm.code = nCode;
    ::SendMessageA(hWndParent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Like NotifyParent, but hands back the parent's answer. Without a parent the answer is false,
// which SelectByClick takes as permission to change the tab.
bool NotifyParentAnswer(HWND hWndCtrl, UINT nCode)
{
    const HWND hWndParent = ::GetParent(hWndCtrl);
    if (hWndParent == nullptr)
        return false;
    NMHDR nm = {};
    nm.hwndFrom = hWndCtrl;
    nm.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(hWndCtrl));
    nm.code = nCode;
    return ::SendMessageA(hWndParent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0;
}

} // namespace

// ---- snapshots -------------------------------------------------------------------------------------------------------

void CExtThemedTabItem::Reset()
{
    m_rcItem.SetRectEmpty();
    m_rcPaint.SetRectEmpty();
    m_rcSeparator.SetRectEmpty();
    m_sText.clear();
    m_dwState = 0;
    // -1 stands for no image and no index, because 0 is a valid value for both.
    m_nImage = -1;
    m_nIndex = -1;
    m_lParam = 0;
    m_nFlags = 0;
}

// Takes a snapshot of one tab. The reset comes first, so after a failure the object holds no data
// of an earlier tab. FLAG_VALID is set only once the item's data has been read. If just the
// rectangle is refused, the snapshot is still valid but has empty rectangles, which GetItems skips
// when adjusting.
bool CExtThemedTabItem::Fill(HWND hWndTabCtrl, int nIndex, int nCount, int nSel)
{
    Reset();
    if (nIndex < 0 || nIndex >= nCount || hWndTabCtrl == nullptr || !::IsWindow(hWndTabCtrl))
        return false;
    RECT rc = {};
    if (::SendMessageA(hWndTabCtrl, TCM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc)))
    {
        m_rcItem = rc;
        m_rcPaint = rc;
    }
    m_nIndex = nIndex;
    char szText[kMaxTextLength + 1] = {};
    TCITEMA tci = {};
    tci.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM | TCIF_STATE;
    tci.dwStateMask = static_cast<DWORD>(-1);
    tci.pszText = szText;
    // The buffer has one character more than kMaxTextLength for the terminating zero; longer texts
    // are cut off.
    tci.cchTextMax = kMaxTextLength + 1;
    if (!::SendMessageA(hWndTabCtrl, TCM_GETITEMA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&tci)))
    {
        Reset();
        return false;
    }
    szText[kMaxTextLength] = '\0';
    // The text is read through tci.pszText, not szText, because the control may point that member
    // at its own text instead of filling the buffer, or set it to null.
    m_sText = tci.pszText != nullptr ? tci.pszText : "";
    m_dwState = tci.dwState;
    m_nImage = tci.iImage;
    m_lParam = tci.lParam;
    m_nFlags = FLAG_VALID;
    if (nIndex == nSel)
        m_nFlags |= FLAG_SELECTED;
    return true;
}

// ---- the control -------------------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtThemedTabCtrl, CTabCtrl)

CExtThemedTabCtrl::CExtThemedTabCtrl()
{
    JoinPaintManagerList(true);
}

CExtThemedTabCtrl::~CExtThemedTabCtrl()
{
    LeavePaintManagerList();
    // The up-down window belongs to the tab control. Detaching it here keeps the destructor of the
    // m_wndSpin member from destroying a window that is still in use.
    if (m_wndSpin.GetSafeHwnd() != nullptr)
        m_wndSpin.UnsubclassWindow();
}

// Fills the array with one entry per tab, in tab order. Zero means no window or no readable tab.
// An empty control gives 1 with an empty array, so callers must check the array as well. Otherwise
// the result is the number of valid entries; invalid ones stay in the array and have to be
// skipped.
int CExtThemedTabCtrl::GetItems(std::vector<CExtThemedTabItem>& arrItems, bool bAdjust)
{
    arrItems.clear();
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return 0;
    const int nCount = static_cast<int>(::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0));
    const int nSel = static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0));
    if (nCount <= 0)
        return 1;
    arrItems.resize(static_cast<size_t>(nCount));
    int nValid = 0;
    for (int i = 0; i < nCount; ++i)
    {
        if (arrItems[static_cast<size_t>(i)].Fill(m_hWnd, i, nCount, nSel))
            ++nValid;
    }
    if (nValid == 0)
        return 0;
    if (!bAdjust)
        return nValid;
    const DWORD dwStyle = GetStyle();
    const bool bFlatSeparators = (::SendMessageA(m_hWnd, TCM_GETEXTENDEDSTYLE, 0, 0) & TCS_EX_FLATSEPARATORS) != 0;
    // Gaps between neighbours of one row.
    CExtThemedTabItem* pPrev = nullptr;
    // Only neighbours with the same top and bottom are joined, so the last tab of one row is not
    // stretched towards the first tab of the next.
    for (CExtThemedTabItem& item : arrItems)
    {
        if (!item.IsValid() || item.m_rcItem.IsRectEmpty())
            continue;
        if (pPrev != nullptr && pPrev->m_rcItem.top == item.m_rcItem.top &&
            pPrev->m_rcItem.bottom == item.m_rcItem.bottom && item.m_rcPaint.left != pPrev->m_rcPaint.right)
        {
            if (bFlatSeparators)
            {
                // The separator stands in the gap between the two tabs.
                item.m_rcSeparator.SetRect(pPrev->m_rcPaint.right, item.m_rcPaint.top, item.m_rcPaint.left,
                                           item.m_rcPaint.bottom);
            }
            else
            {
                // Both tabs are extended to the middle of the gap. If one ends at 50 and the next
                // starts at 56, both edges move to 53.
                const int nMid = pPrev->m_rcPaint.right + (item.m_rcPaint.left - pPrev->m_rcPaint.right) / 2;
                pPrev->m_rcPaint.right = nMid;
                item.m_rcPaint.left = nMid;
            }
        }
        pPrev = &item;
    }
    // Margins.
    if ((dwStyle & TCS_BUTTONS) == 0)
    {
        // The margins are added after the gaps have been closed, so they do not shift the middle
        // computed above. m_rcItem keeps the control's own rectangle throughout.
        for (CExtThemedTabItem& item : arrItems)
        {
            if (!item.IsValid() || item.m_rcItem.IsRectEmpty())
                continue;
            item.m_rcPaint.InflateRect(m_rcItemMargins.left, m_rcItemMargins.top, m_rcItemMargins.right,
                                       m_rcItemMargins.bottom);
            if (!item.m_rcSeparator.IsRectEmpty())
                item.m_rcSeparator.InflateRect(m_rcItemMargins.left, m_rcItemMargins.top, m_rcItemMargins.right,
                                               m_rcItemMargins.bottom);
        }
    }
    return nValid;
}

// Tests a point in client coordinates against the adjusted rectangles and returns the tab's index,
// or -1. Where margins make two tabs overlap, the lower index wins. A given pItem is reset first,
// so it holds no tab after a miss.
int CExtThemedTabCtrl::HitTestItem(int x, int y, CExtThemedTabItem* pItem)
{
    if (pItem != nullptr)
        pItem->Reset();
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return -1;
    std::vector<CExtThemedTabItem> arrItems;
    GetItems(arrItems, true);
    const CPoint pt(x, y);
    for (const CExtThemedTabItem& item : arrItems)
    {
        if (item.IsValid() && item.m_rcPaint.PtInRect(pt))
        {
            if (pItem != nullptr)
                *pItem = item;
            return item.m_nIndex;
        }
    }
    return -1;
}

void CExtThemedTabCtrl::PaintBackground(CDC& dc)
{
    CExtPaintManager* pPM = GetPaintManager();
    pPM->PaintDockerBackground(true, &dc, this, 0);
    // In button style there is no strip or border line to draw behind the tabs, so the plain
    // background is enough.
    if ((GetStyle() & TCS_BUTTONS) != 0)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcDisplay(rcClient);
    ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rcDisplay));
    const CRect rcTabsArea(rcClient.left, rcClient.top, rcClient.right, rcDisplay.top);
    const CRect rcMarginLine(rcClient.left, rcDisplay.top - 1, rcClient.right, rcDisplay.top + 1);
    pPM->PaintTabClientArea(dc, rcTabsArea, rcClient, rcMarginLine, 0, false, this, 0);
}

void CExtThemedTabCtrl::PaintItem(CDC& dc, const CExtThemedTabItem& item, HFONT hFont, bool bFocused)
{
    if (!item.IsValid())
        return;
    CExtPaintManager* pPM = GetPaintManager();
    const DWORD dwStyle = GetStyle();
    const bool bSelected = item.IsSelected();
    if ((dwStyle & TCS_BUTTONS) != 0)
    {
        // Transparent: the control's background is painted once, before the
        // buttons; a button that painted it again would wipe out the others.
        CExtPaintManager::PushButtonPaintData data(this, true, item.m_rcPaint, item.m_sText.c_str(), nullptr,
                                                   (dwStyle & TCS_FLATBUTTONS) != 0, false, bSelected, false, true,
                                                   true, bFocused, false, kButtonTextCentred, hFont, false, 0, true);
        pPM->PaintPushButtonPart(dc, data);
    }
    else
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        pPM->PaintTabItem(dc, rcClient, true, true, bSelected, true, false, false, false, item.m_rcPaint,
                          item.m_rcPaint.Width(), item.m_rcPaint.Height(), hFont, item.m_sText.c_str(), nullptr, this,
                          item.m_nIndex, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
        // Button-style tabs receive the focus state through their paint data; for the others the
        // focus rectangle is drawn here. A tab of (0, 0, 60, 20) gets it at (4, 2, 56, 18).
        if (bFocused)
        {
            CRect rcFocus(item.m_rcPaint);
            rcFocus.DeflateRect(4, 2);
            dc.DrawFocusRect(&rcFocus);
        }
    }
    if (!item.m_rcSeparator.IsRectEmpty())
        pPM->PaintSeparator(dc, item.m_rcSeparator, true, true, this, 0);
}

void CExtThemedTabCtrl::PaintItems(CDC& dc)
{
    PaintBackground(dc);
    std::vector<CExtThemedTabItem> arrItems;
    // Both tests are needed, as GetItems returns 1 for a control without tabs.
    if (GetItems(arrItems, true) == 0 || arrItems.empty())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcDisplay(rcClient);
    ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rcDisplay));
    // The page area is cut out only after the background has been painted, so tabs enlarged by
    // their margins cannot draw into it.
    dc.ExcludeClipRect(rcClient.left, rcDisplay.top, rcClient.right, rcDisplay.bottom);
    const HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    // The focus mark goes to the selected tab alone, and not at all with TCS_FOCUSNEVER.
    const bool bMayFocus = ::GetFocus() == m_hWnd && (GetStyle() & TCS_FOCUSNEVER) == 0;
    const CExtThemedTabItem* pSelected = nullptr;
    for (const CExtThemedTabItem& item : arrItems)
    {
        if (!item.IsValid())
            continue;
        if (item.IsSelected())
        {
            // The pointer refers into arrItems, which must not change before the selected tab is
            // painted below.
            pSelected = &item;
            continue;
        }
        PaintItem(dc, item, hFont, false);
    }
    // The selected tab lies on top of its neighbours.
    if (pSelected != nullptr)
        PaintItem(dc, *pSelected, hFont, bMayFocus);
}

// Selects the tab under the point. TCM_SETCURSEL sends no notifications of its own, so
// TCN_SELCHANGING is sent before it and TCN_SELCHANGE after it. A click beside the tabs or on the
// current tab does nothing.
void CExtThemedTabCtrl::SelectByClick(int x, int y)
{
    const int nHit = HitTestItem(x, y);
    if (nHit < 0 || nHit == GetCurSel())
        return;
    // The handle is copied because the members can no longer be read once a notification has led
    // to the destruction of this object.
    const HWND hWndSelf = m_hWnd;
    const bool bRefused = NotifyParentAnswer(hWndSelf, TCN_SELCHANGING);
    // The parent may have destroyed the control (and this object with it).
    if (!::IsWindow(hWndSelf))
        return;
    // A non-zero answer keeps the selection, as the common control does.
    if (bRefused)
        return;
    ::SendMessageA(hWndSelf, TCM_SETCURSEL, static_cast<WPARAM>(nHit), 0);
    // Setting the selection runs other window code, so the handle is checked again before the last
    // notification.
    if (::IsWindow(hWndSelf))
        NotifyParent(hWndSelf, TCN_SELCHANGE);
}

void CExtThemedTabCtrl::RedrawWithChildren()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CExtThemedTabCtrl::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // When the changed manager is the one this control uses, SWP_FRAMECHANGED makes Windows
    // recalculate the non-client area too; position, size and order stay as they are.
    if (pPM == GetPaintManager())
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    RedrawWithChildren();
}

void CExtThemedTabCtrl::PreSubclassWindow()
{
    CTabCtrl::PreSubclassWindow();
    // WS_CLIPCHILDREN keeps the tab painting from running over the up-down control and other child
    // windows.
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // Looks for the scroll arrows among the children that exist at this moment. The search ends at
    // the first up-down control, and one is attached only if m_wndSpin is still free.
    for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        char szClass[kMaxClassNameLength + 1] = {};
        ::GetClassNameA(hWndChild, szClass, kMaxClassNameLength);
        if (::lstrcmpiA(szClass, UPDOWN_CLASSA) != 0)
            continue;
        if (m_wndSpin.GetSafeHwnd() == nullptr && m_wndSpin.SubclassWindow(hWndChild))
            m_wndSpin.ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
        break;
    }
}

void CExtThemedTabCtrl::PostNcDestroy()
{
    CTabCtrl::PostNcDestroy();
    // The deletion must stay the last step, since no member may be touched after it. With
    // m_bAutoDelete set the object has to come from new.
    if (m_bAutoDelete)
        delete this;
}

// Receives the control's own notifications, passed back by the parent. Key presses and selection
// changes invalidate the control so that it is redrawn in its themed form; the base class still
// decides the result.
BOOL CExtThemedTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY && lParam != 0)
    {
        const int nCode = static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->code);
        if (nCode == static_cast<int>(TCN_KEYDOWN) || nCode == static_cast<int>(TCN_SELCHANGE) ||
            nCode == static_cast<int>(TCN_SELCHANGING))
            Invalidate(TRUE);
    }
    return CTabCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CExtThemedTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        // The memory DC is declared after dcPaint and is therefore destroyed first, while the DC
        // it was built on still exists.
        CExtMemoryDC dc(&dcPaint, &rcClient, kPaintBufferFlags);
        PaintItems(dc);
        return 1;
    }
    // The coordinates are converted as signed values, so 0xFFFB is read as -5 and not as 65531.
    case WM_LBUTTONDOWN:
        // The control's own selection; it takes no focus on a click.
        SelectByClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    // The base class never saw the button go down, so it is not given the release either.
    case WM_LBUTTONUP:
        return 0;
    // Erasing is reported as done because WM_PAINT draws the whole background itself; a separate
    // erase would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        const HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC == nullptr)
            return 1;
        if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0)
        {
            CDC* pDC = CDC::FromHandle(hDC);
            CPoint ptOldOrg(0, 0);
            // When the non-client area is printed too, the DC's origin is the window's corner, not
            // the client area's. With the window at (100, 100) and the client area at (102, 102)
            // the origin is moved by (2, 2), and the old one is restored afterwards.
            const bool bMoveOrg = (lParam & PRF_NONCLIENT) != 0;
            if (bMoveOrg)
            {
                CRect rcWnd;
                CRect rcClientScreen;
                GetWindowRect(&rcWnd);
                GetClientRect(&rcClientScreen);
                ClientToScreen(&rcClientScreen);
                ptOldOrg = pDC->OffsetViewportOrg(rcClientScreen.left - rcWnd.left, rcClientScreen.top - rcWnd.top);
            }
            CRect rcClient;
            GetClientRect(&rcClient);
            CDC dcMem;
            CBitmap bmp;
            if (dcMem.CreateCompatibleDC(pDC) && bmp.CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height()))
            {
                CBitmap* pOldBmp = dcMem.SelectObject(&bmp);
                PaintBackground(dcMem);
                PaintItems(dcMem);
                pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcMem, 0, 0, SRCCOPY);
                // The bitmap has to leave the DC before the block ends: bmp is destroyed before
                // dcMem, and a bitmap still selected into a DC cannot be deleted.
                dcMem.SelectObject(pOldBmp);
            }
            if (bMoveOrg)
                pDC->SetViewportOrg(ptOldOrg);
        }
        // The children are printed after the control's own content and with the original origin
        // restored, so they appear on top of it.
        if ((lParam & PRF_CHILDREN) != 0)
            SendDcMessageToChildren(m_hWnd, message, hDC, lParam, true);
        return 1;
    }
    default:
        break;
    }
    // The base class runs first, so the redraws requested below show the state after the change.
    const LRESULT lResult = CTabCtrl::WindowProc(message, wParam, lParam);
    switch (message)
    {
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_THEMECHANGED:
        RedrawWithChildren();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case TCM_SETITEMA:
    case TCM_SETITEMW:
    case TCM_INSERTITEMA:
    case TCM_INSERTITEMW:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
    case TCM_SETCURSEL:
        // The window is checked again because handling the message may have ended in its
        // destruction.
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        break;
    default:
        break;
    }
    return lResult;
}
