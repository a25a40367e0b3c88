// The month list of the month calendar and the picker's loop that tracks it.
#include "toolkit/menu/date_picker_month_list.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/date_picker_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/text/draw_text.h"

#include <algorithm>

// Shows a run of consecutive months around a centre month and turns the cursor position into
// either a highlighted row or a timed scroll. No row is stored: painting and hit testing both
// derive the rows from the centre month and the item size, so moving the centre scrolls the list.
// TrackMonthList creates the window, sets the centre, shows it and captures the mouse, then looks
// at each queued message before dispatching it. Mouse moves go to TrackMouse, timer messages shift
// the centre, and releasing the left button passes the hot month on to SetCurrentDate.
IMPLEMENT_DYNAMIC(CExtDatePickerHeaderPopupWnd, CWnd)

namespace {

// These are the years COleDateTime can hold. Rows outside them stay blank and cannot be picked.
bool IsYearShown(int nYear)
{
    return nYear >= 100 && nYear <= 9999;
}

// GetKeyState follows the messages the thread has taken from its queue, not the hardware at this
// instant; the high bit means down.
bool IsButtonDown(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// A waiting message that ends the tracking of the list (it stays in the
// queue for normal processing).
bool IsStopMessage(const MSG& msg, HWND hWndList, bool& bReleased)
{
    // bReleased is set here but not cleared, so the caller has to start it at false.
    switch (msg.message)
    {
    case WM_QUIT:
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
        return true;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture; the list gaining it itself does not end the
        // tracking.
        return reinterpret_cast<HWND>(msg.lParam) != hWndList;
    case WM_LBUTTONUP:
        bReleased = true;
        return true;
    default:
        break;
    }
    // WM_MOUSEMOVE lies just before WM_LBUTTONDOWN, and WM_NCMOUSEMOVE just before
    // WM_NCLBUTTONDOWN, so plain moves fall outside these ranges and the list can keep following
    // the mouse.
    return (msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK) ||
           (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MOUSEWHEEL) ||
           (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST);
}

} // namespace

CExtDatePickerHeaderPopupWnd::CExtDatePickerHeaderPopupWnd(CExtDatePickerWnd* pPicker, bool bShadow)
    : m_pPicker(pPicker), m_nOptions(bShadow ? OPT_SHADOW : 0)
{
    CalcSize();
}

CExtDatePickerHeaderPopupWnd::~CExtDatePickerHeaderPopupWnd()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

int CExtDatePickerHeaderPopupWnd::GetShadowAllowance() const
{
    // The window size, the client area and the frame painting all use this value, so it has to
    // stay the same while the window exists.
    return (m_nOptions & OPT_SHADOW) != 0 && !m_ctrlShadow.IsBlendedOnScreen() ? SHADOW_SIZE : 0;
}

void CExtDatePickerHeaderPopupWnd::CalcSize()
{
    CWindowDC dc(nullptr);
    CFont font;
    m_pPicker->CreateMonthListFont(font);
    int nWidth = 0;
    int nHeight = 0;
    CString sText;
    for (int nMonth = 1; nMonth <= 12; ++nMonth)
    {
        m_pPicker->GetMonthName(sText, nMonth);
        sText += " 0000";
        CRect rc;
        MeasureTextRect(rc, &dc, static_cast<HFONT>(font.GetSafeHandle()), sText, DT_SINGLELINE);
        nWidth = std::max(nWidth, rc.Width());
        nHeight = std::max(nHeight, rc.Height());
    }
    // With a widest text of 90 x 14 pixels an item is 114 x 16. Without a shadow allowance the
    // window is then 115 wide and 7 * 16 + 2 = 114 high, the 2 being the top and bottom border
    // lines.
    m_nItemHeight = nHeight + 2;
    m_nItemWidth = nWidth + 24;
    const int s = GetShadowAllowance();
    m_nWindowWidth = m_nItemWidth + 1 + s;
    m_nWindowHeight = m_nItemCount * m_nItemHeight + 2 + s;
}

void CExtDatePickerHeaderPopupWnd::GetWindowSize(SIZE& size, bool bWithoutShadow) const
{
    const int s = bWithoutShadow ? GetShadowAllowance() : 0;
    size.cx = m_nWindowWidth - s;
    size.cy = m_nWindowHeight - s;
}

void CExtDatePickerHeaderPopupWnd::SetCenterMonth(int nMonth, int nYear)
{
    if (nMonth >= 1 && nMonth <= 12)
        m_nCenterMonth = nMonth;
    if (IsYearShown(nYear))
        m_nCenterYear = nYear;
}

int CExtDatePickerHeaderPopupWnd::ItemFromPoint(const POINT& ptClient) const
{
    for (int i = 0; i < m_nItemCount; ++i)
    {
        // PtInRect leaves out the right and bottom edges, so a point on the border of two rows
        // belongs to the lower one.
        const CRect rcItem(0, i * m_nItemHeight, m_nItemWidth, (i + 1) * m_nItemHeight);
        if (rcItem.PtInRect(ptClient))
            return i;
    }
    return -1;
}

void CExtDatePickerHeaderPopupWnd::GetItemMonth(int nItem, int& nMonth, int& nYear) const
{
    // The middle row, 3 of 0 to 6, is the centre month itself. With January 2024 in the centre,
    // row 0 is stepped by -3 and gives October 2023.
    nMonth = m_nCenterMonth;
    nYear = m_nCenterYear;
    CExtDatePickerWnd::StepMonth(nYear, nMonth, nItem - m_nItemCount / 2);
}

bool CExtDatePickerHeaderPopupWnd::GetHotMonth(int& nMonth, int& nYear) const
{
    if (m_nHotMonth == 0 || m_nHotYear == 0)
        return false;
    nMonth = m_nHotMonth;
    nYear = m_nHotYear;
    return true;
}

int CExtDatePickerHeaderPopupWnd::ScrollPeriodForDistance(int nDistance)
{
    switch (nDistance / 10)
    {
    case 0:
        return 500;
    case 1:
        return 300;
    case 2:
        return 200;
    case 3:
        return 100;
    default:
        return 50;
    }
}

int CExtDatePickerHeaderPopupWnd::GetScrollPeriod(bool bDown) const
{
    if (bDown)
        return (m_nOptions & OPT_SCROLLING_DOWN) != 0 ? m_nPeriodDown : 0;
    return (m_nOptions & OPT_SCROLLING_UP) != 0 ? m_nPeriodUp : 0;
}

void CExtDatePickerHeaderPopupWnd::RunScroll(bool bDown, int nPeriod)
{
    const BYTE nBit = bDown ? OPT_SCROLLING_DOWN : OPT_SCROLLING_UP;
    int& nStored = bDown ? m_nPeriodDown : m_nPeriodUp;
    // Setting a running timer again restarts its interval, so steady mouse moves at one distance
    // would hold back the tick. The timer is therefore set only when it is stopped or its period
    // changes.
    if ((m_nOptions & nBit) != 0 && nStored == nPeriod)
        return;
    ::SetTimer(m_hWnd, bDown ? ID_TIMER_SCROLL_DOWN : ID_TIMER_SCROLL_UP, static_cast<UINT>(nPeriod), nullptr);
    m_nOptions |= nBit;
    nStored = nPeriod;
}

void CExtDatePickerHeaderPopupWnd::StopScroll(bool bDown)
{
    const BYTE nBit = bDown ? OPT_SCROLLING_DOWN : OPT_SCROLLING_UP;
    if ((m_nOptions & nBit) == 0)
        return;
    ::KillTimer(m_hWnd, bDown ? ID_TIMER_SCROLL_DOWN : ID_TIMER_SCROLL_UP);
    m_nOptions &= static_cast<BYTE>(~nBit);
}

void CExtDatePickerHeaderPopupWnd::TrackMouse()
{
    if (m_hWnd == nullptr)
        return;
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    const int y = pt.y;
    CSize size;
    GetWindowSize(size, true);
    const int h = size.cy;
    if (y > 0 && y < m_nWindowHeight)
    {
        StopScroll(true);
        StopScroll(false);
    }
    // The hot month is cleared first, so a cursor beside, above or below the rows leaves nothing
    // to pick.
    m_nHotMonth = m_nHotYear = 0;
    const int nItem = ItemFromPoint(pt);
    if (nItem >= 0)
    {
        int nMonth, nYear;
        GetItemMonth(nItem, nMonth, nYear);
        if (IsYearShown(nYear))
        {
            m_nHotMonth = nMonth;
            m_nHotYear = nYear;
        }
    }
    else if (y < 0)
        RunScroll(false, ScrollPeriodForDistance(-y));
    else if (y >= h)
        RunScroll(true, ScrollPeriodForDistance(y - h));
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

bool CExtDatePickerHeaderPopupWnd::CreateOverCaption(const RECT& rcCaptionScreen)
{
    CSize size;
    GetWindowSize(size, true);
    // The shadow is left out of the centring, which puts the middle row over the caption: with a
    // centre at y = 200 and a height of 114 the window starts at 143, and row 3 covers 192 to 208.
    const CPoint ptCenter = CRect(rcCaptionScreen).CenterPoint();
    const int x = ptCenter.x - size.cx / 2;
    const int y = ptCenter.y - size.cy / 2;
    LPCTSTR sClass = AfxRegisterWndClass(CS_SAVEBITS);
    return CreateEx(WS_EX_TOPMOST | WS_EX_WINDOWEDGE, sClass, "", WS_POPUP, x, y, m_nWindowWidth, m_nWindowHeight,
                    m_pPicker->GetSafeHwnd(), nullptr) != FALSE;
}

BOOL CExtDatePickerHeaderPopupWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.cx = m_nWindowWidth;
    cs.cy = m_nWindowHeight;
    return CWnd::PreCreateWindow(cs);
}

void CExtDatePickerHeaderPopupWnd::PaintClient(CDC& dcPaint)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    CExtPaintManager* pPM = m_pPicker->GetPaintManager();
    dc.FillSolidRect(&rcClient, pPM->GetColor(COLOR_WINDOW, m_pPicker));
    dc.SetBkMode(TRANSPARENT);
    const COLORREF clrText = pPM->GetColor(COLOR_BTNTEXT, m_pPicker);
    CFont font;
    m_pPicker->CreateMonthListFont(font);
    CFont* pOldFont = dc.SelectObject(&font);
    CString sName, sText;
    for (int i = 0; i < m_nItemCount; ++i)
    {
        int nMonth, nYear;
        GetItemMonth(i, nMonth, nYear);
        if (!IsYearShown(nYear))
            continue;
        const CRect rcItem(0, i * m_nItemHeight, m_nItemWidth, (i + 1) * m_nItemHeight);
        const bool bHot = nMonth == m_nHotMonth && nYear == m_nHotYear;
        if (bHot)
            dc.FillSolidRect(&rcItem, RGB(0, 0, 0));
        dc.SetTextColor(bHot ? RGB(255, 255, 255) : clrText);
        m_pPicker->GetMonthName(sName, nMonth);
        sText.Format("%s %d", static_cast<LPCTSTR>(sName), nYear);
        CRect rcText(rcItem);
        rcText.OffsetRect(0, -1);
        ExtDrawText(dc.GetSafeHdc(), sText, sText.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    dc.SelectObject(pOldFont);
    dc.FlushToTarget();
}

void CExtDatePickerHeaderPopupWnd::PaintFrame()
{
    CWindowDC dc(this);
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    // The window DC starts at the window's corner, hence the shift above. With the client area
    // clipped out, filling the inflated rectangle below leaves just a one-pixel border and does
    // not touch the rows.
    dc.ExcludeClipRect(&rcClient);
    CRect rcFrame(rcClient);
    rcFrame.InflateRect(1, 1);
    if (GetShadowAllowance() > 0)
        m_wndShadow.Paint(m_pPicker->GetPaintManager(), dc, rcFrame, CRect(0, 0, 0, 0), CRect(0, 0, 0, 0), SHADOW_SIZE,
                          75, 100, true, true);
    dc.FillSolidRect(&rcFrame, RGB(0, 0, 0));
}

LRESULT CExtDatePickerHeaderPopupWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        if ((m_nOptions & OPT_SHADOW) != 0 && m_ctrlShadow.IsBlendedOnScreen())
            m_ctrlShadow.Create(m_hWnd, SHADOW_SIZE);
        break;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCCALCSIZE:
    {
        // lParam points to the proposed window rectangle in both forms of this message, as the
        // larger structure begins with it. Taking off the border and the shadow leaves a client
        // height of exactly the rows.
        RECT* pRect = reinterpret_cast<RECT*>(lParam);
        const int s = GetShadowAllowance();
        pRect->left += 1;
        pRect->top += 1;
        pRect->right -= 1 + s;
        pRect->bottom -= 1 + s;
        return 0;
    }
    case WM_NCPAINT:
        PaintFrame();
        return 0;
    // PaintClient fills the whole client area off screen, so erasing here would just add flicker.
    case WM_ERASEBKGND:
        return 0;
    case WM_PAINT:
    {
        CPaintDC dc(this);
        PaintClient(dc);
        return 0;
    }
    case WM_TIMER:
        if (wParam == ID_TIMER_SCROLL_UP)
        {
            // The centre stops at January 100, and at December 9999 in the other direction; the
            // rows beyond it are left blank by PaintClient.
            if (!(m_nCenterYear == 100 && m_nCenterMonth == 1))
                CExtDatePickerWnd::StepMonth(m_nCenterYear, m_nCenterMonth, -1);
        }
        else if (wParam == ID_TIMER_SCROLL_DOWN)
        {
            if (!(m_nCenterYear == 9999 && m_nCenterMonth == 12))
                CExtDatePickerWnd::StepMonth(m_nCenterYear, m_nCenterMonth, 1);
        }
        else
            CWnd::WindowProc(message, wParam, lParam);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        m_ctrlShadow.DestroyWindow();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The picker's loop

void CExtDatePickerWnd::TrackMonthList(const MONTH_INFO& month)
{
    // The block may be rebuilt while the list is open: what is needed of it
    // is copied.
    const int nRow = month.m_nRow;
    const int nColumn = month.m_nColumn;
    CRect rcCaption = month.m_rcCaptionBand;
    ClientToScreen(&rcCaption);
    const HWND hWndPicker = m_hWnd;
    const bool bHostedInMenu = (GetStyle() & WS_CHILD) != 0 && (GetStyle() & WS_TABSTOP) == 0 && IsInPopupMenu();
    CExtDatePickerHeaderPopupWnd wndList(this, (m_dwDatePickerStyle & DPS_MONTH_LIST_SHADOW) != 0);
    if (!wndList.CreateOverCaption(rcCaption))
        return;
    // The window was created without WS_VISIBLE, so the centre month is in place before the first
    // painting.
    wndList.SetCenterMonth(month.m_nMonth, month.m_nYear);
    const HWND hWndList = wndList.GetSafeHwnd();
    ::SetWindowPos(hWndList, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetCapture(hWndList);
    g_hWndMonthList = hWndList;

    bool bReleased = false;
    bool bEnd = false;
    while (!bEnd && ::IsWindow(hWndList) && ::IsWindow(hWndPicker))
    {
        MSG msg;
        bool bWaiting = false;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            bWaiting = true;
            // This runs before the tests below, so a button release is recorded in bReleased
            // whichever of them ends the loop.
            bool bStop = IsStopMessage(msg, hWndList, bReleased);
            if (msg.message == WM_MOUSEMOVE)
                wndList.TrackMouse();
            // The list lives only as long as the left button is held alone and the capture stays
            // with it.
            if (::GetCapture() != hWndList || !IsButtonDown(VK_LBUTTON) || IsButtonDown(VK_MBUTTON) ||
                IsButtonDown(VK_RBUTTON))
                bEnd = true;
            else if (CExtPopupMenuWnd::IsAnyMenuTracking() && !bHostedInMenu)
                bEnd = true;
            else if (bStop)
                bEnd = true;
            else if (!AfxPumpMessage())
            {
                // The program is ending: the quit message goes back into the
                // queue for the loop that runs the program.
                ::PostQuitMessage(static_cast<int>(AfxGetThreadState()->m_msgCur.wParam));
                bEnd = true;
            }
            else if (!::IsWindow(hWndList) || !::IsWindow(hWndPicker))
                bEnd = true;
            if (bEnd)
                break;
        }
        if (bEnd)
            break;
        if (!bWaiting && !::WaitMessage())
            break;
    }

    // Handling a message may have destroyed the picker, so from here on its members are used only
    // when this is true.
    const bool bPickerAlive = ::IsWindow(hWndPicker) != FALSE;
    int nPickedMonth = 0;
    int nPickedYear = 0;
    bool bPicked = false;
    if (::IsWindow(hWndList))
    {
        if (::GetCapture() == hWndList)
            ::ReleaseCapture();
        // The cursor may have moved since the last mouse move was handled, so the hot row is found
        // again at the release. Every other way of ending the loop picks nothing.
        if (bReleased && bPickerAlive)
        {
            wndList.TrackMouse();
            bPicked = wndList.GetHotMonth(nPickedMonth, nPickedYear);
        }
        wndList.DestroyWindow();
    }
    // With two columns, picking March 2024 in row 1, column 0 steps back 1 * 2 + 0 = 2 months, so
    // January 2024 becomes the current date and March shows where the button was pressed.
    if (bPicked && bPickerAlive)
    {
        // The chosen month lands in the pressed block.
        StepMonth(nPickedYear, nPickedMonth, -(nRow * m_nCurrentColumns + nColumn));
        if (nPickedYear >= 100)
            SetCurrentDate(nPickedYear, nPickedMonth, 1, true);
    }
    CExtPopupMenuWnd::PumpPendingMessages(false);
    g_hWndMonthList = nullptr;
}
