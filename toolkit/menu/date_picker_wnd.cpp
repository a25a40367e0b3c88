// The month calendar's window: creation, data, the locale texts, the window
// messages, mouse and keyboard input and the selection notifications.
#include "toolkit/menu/date_picker_wnd.h"

#include "toolkit/base/registered_message.h"

#include "framework/clock.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/menu_ids.h"
#include "toolkit/menu/menu_messages.h"
#include "toolkit/menu/popup_control_menu_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cstdlib>

using ext_menu_detail::IsKeyDown;
using ext_menu_detail::IsValidDate;

// Runs a calendar of one or more month blocks: it keeps a current date, which decides the months
// shown, and a selection of two dates, and turns mouse and key input into changes of both.
// WindowProc routes input to the click, move and key handlers; these call SetSelection and
// SetCurrentDate, which go through UpdateDatePicker for layout, blocks and repainting.
// m_nTrackingState links a press to its later moves, timer ticks and release. SetSelection reports
// interim changes and the handlers send the final one. A notification receiver may destroy the
// window, so handlers save the handle and test it before going on.
IMPLEMENT_DYNCREATE(CExtDatePickerWnd, CWnd)

UINT CExtDatePickerWnd::g_nMsgSelectionNotification =
    ::RegisterWindowMessageA(ext_msg_name::kDatePickerWndSelectionNotification);
HWND CExtDatePickerWnd::g_hWndMonthList = nullptr;

namespace {

bool g_bDatePickerClassRegistered = false;

// Now on the installed clock (CClock), in local time.
COleDateTime DatePickerNow()
{
    // At zero seconds the sum below is 11644473600, which gives 116444736000000000 ticks; that
    // needs 64 bits and is then split into the two halves of the FILETIME.
    const int64_t nSeconds = CClock::Get().SecondsSince1970();
    // 100-ns intervals since 1601, the file-time count.
    const uint64_t nTicks = static_cast<uint64_t>(nSeconds + 11644473600LL) * 10000000u;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(nTicks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(nTicks >> 32);
    return COleDateTime(ft);
}

// A default COleDateTime counts as a valid date, so the null status has to be set explicitly.
COleDateTime NullDate()
{
    COleDateTime dt;
    dt.SetStatus(COleDateTime::null);
    return dt;
}

// The same status and, for valid dates, the same year, month and day.
bool IsSameDay(const COleDateTime& a, const COleDateTime& b)
{
    if (a.GetStatus() != b.GetStatus())
        return false;
    // Two dates without a valid value but with equal status count as the same, so clearing an
    // empty selection changes nothing and sends no notification.
    if (!IsValidDate(a))
        return true;
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

bool IsArrowState(int nState)
{
    return nState == CExtDatePickerWnd::TRACK_PREV_PRESSED || nState == CExtDatePickerWnd::TRACK_NEXT_PRESSED;
}

// The states held with the mouse capture while the button is down.
bool IsPressState(int nState)
{
    return IsArrowState(nState) || nState == CExtDatePickerWnd::TRACK_NONE_PRESSED ||
           nState == CExtDatePickerWnd::TRACK_TODAY_PRESSED || nState == CExtDatePickerWnd::TRACK_SELECTING;
}

bool IsHoverState(int nState)
{
    return nState == CExtDatePickerWnd::TRACK_NONE_HOVER || nState == CExtDatePickerWnd::TRACK_TODAY_HOVER;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and the window class

CExtDatePickerWnd::CExtDatePickerWnd() : CExtAnimationSingleton(true, 0, 5, 40)
{
    m_rcOuter.SetRectEmpty();
    m_rcMonths.SetRectEmpty();
    m_rcButtonNone.SetRectEmpty();
    m_rcButtonToday.SetRectEmpty();
    m_dtSelBegin = NullDate();
    m_dtSelEnd = NullDate();
    m_dtCurrentDate = DatePart(DatePickerNow());
    m_sizeMonth = m_sizeDayCell = m_sizeButton = m_sizeScrollButton = CSize(0, 0);
    // The result is not needed here, since Create tries the registration again and fails if it is
    // still missing.
    RegisterDatePickerClass();
}

CExtDatePickerWnd::~CExtDatePickerWnd()
{
    // DestroyWindow leads to PostNcDestroy, which would delete the object a second time while it
    // is already being destroyed.
    m_nOptionFlags &= static_cast<BYTE>(~OPT_AUTO_DELETE);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    DeleteMonths();
}

LPCTSTR CExtDatePickerWnd::GetWindowClassName()
{
    return "Talvex-DatePickerWnd";
}

bool CExtDatePickerWnd::RegisterDatePickerClass()
{
    if (g_bDatePickerClassRegistered)
        return true;
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // The class may be registered although the flag is still false; registering the same name
    // again would fail, so an existing class counts as success.
    if (::GetClassInfoA(hInstance, GetWindowClassName(), &wc))
    {
        g_bDatePickerClassRegistered = true;
        return true;
    }
    // CS_DBLCLKS makes the second press of a fast pair arrive as WM_LBUTTONDBLCLK, which
    // OnDatePickerClick treats like any other press.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    if (::RegisterClassA(&wc) == 0)
        return false;
    g_bDatePickerClassRegistered = true;
    return true;
}

bool CExtDatePickerWnd::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, int nMinColumns, int nMinRows,
                               int nMaxColumns, int nMaxRows, DWORD dwWindowStyle, DWORD dwDatePickerStyle,
                               CCreateContext* pContext)
{
    if (!RegisterDatePickerClass())
        return false;
    // Has to be set before CWnd::Create, because PreSubclassWindow runs inside that call and would
    // otherwise initialise the picker before its dimensions are known.
    m_nStateFlags |= STATE_CREATED_BY_CREATE;
    m_dwDatePickerStyle = dwDatePickerStyle;
    if (!CWnd::Create(GetWindowClassName(), "", dwWindowStyle, rcWnd, pParentWnd, nDlgCtrlID, pContext))
    {
        m_nStateFlags &= static_cast<BYTE>(~STATE_CREATED_BY_CREATE);
        return false;
    }
    SetDimensions(nMinColumns, nMinRows, nMaxColumns, nMaxRows, false);
    MeasureMetrics();
    if (!InitDatePicker())
        return false;
    // An owner's selection (the date popup's result pair) is shown at once.
    if (m_pExternalSelection != nullptr)
    {
        // If just one date of the pair is valid the selection becomes empty, but the calendar
        // still turns to the month of that date below.
        SetSelection(m_pExternalSelection[0], m_pExternalSelection[1], false, false);
        if (IsValidDate(m_pExternalSelection[0]))
            SetCurrentDate(m_pExternalSelection[0], true);
        else if (IsValidDate(m_pExternalSelection[1]))
            SetCurrentDate(m_pExternalSelection[1], true);
    }
    return m_hWnd != nullptr;
}

void CExtDatePickerWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // From here on this is the path of a window that was not made by Create, such as a dialog
    // control being subclassed. It uses the dimensions and style the object already holds.
    if ((m_nStateFlags & STATE_CREATED_BY_CREATE) != 0)
        return;
    ModifyStyle(0, WS_CLIPCHILDREN);
    MeasureMetrics();
    if (!InitDatePicker())
        AfxThrowMemoryException();
    if (m_pExternalSelection != nullptr)
    {
        SetSelection(m_pExternalSelection[0], m_pExternalSelection[1], false, false);
        if (IsValidDate(m_pExternalSelection[0]))
            SetCurrentDate(m_pExternalSelection[0], true);
        else if (IsValidDate(m_pExternalSelection[1]))
            SetCurrentDate(m_pExternalSelection[1], true);
    }
}

void CExtDatePickerWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // The object is gone after this, so nothing may follow it, here or in a caller that goes on
    // after destroying the window.
    if ((m_nOptionFlags & OPT_AUTO_DELETE) != 0)
        delete this;
}

bool CExtDatePickerWnd::InitDatePicker()
{
    UpdateDatePicker(true, true, false);
    ResetAnimation();
    return true;
}

void CExtDatePickerWnd::ResetAnimation()
{
    // A cross-fade needs two pictures of the same size as the window, so both are dropped and the
    // element rectangle is taken anew from the client area.
    StopClientAnimation(this);
    GetAnimationImage(false).Empty();
    GetAnimationImage(true).Empty();
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        GetClientRect(&rcClient);
    SetElementRect(rcClient);
}

const CExtAnimationParameters* CExtDatePickerWnd::GetAnimationParameters(int nAnimationKind)
{
    return CExtPmAnimationServices::GetAnimationParameters(nAnimationKind, static_cast<CWnd*>(this), this, 0);
}

bool CExtDatePickerWnd::CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind)
{
    // The picture is the picker's real look, never a frame of a running
    // cross-fade.
    CRect rcClient;
    GetClientRect(&rcClient);
    LockAnimation();
    PaintDatePicker(dc, rcClient);
    UnlockAnimation();
    return CExtAnimationClient::CaptureFrame(dc, rcElement, bStart, nAnimationKind);
}

// ---------------------------------------------------------------------------
// Data

COleDateTime CExtDatePickerWnd::DatePart(const COleDateTime& dt)
{
    // An invalid or null date is handed back as it is, so its status survives.
    if (!IsValidDate(dt))
        return dt;
    COleDateTime dtDate;
    dtDate.SetDate(dt.GetYear(), dt.GetMonth(), dt.GetDay());
    return dtDate;
}

void CExtDatePickerWnd::StepMonth(int& nYear, int& nMonth, int nMonths)
{
    // Months are counted in one number, so steps cross year ends by themselves: January 2024 is
    // 24288, one month back is 24287, and that gives year 2023 and month 12. For a negative index
    // the year is rounded down, not towards zero: -1 gives year -1 and month 12, which keeps the
    // month within 1 to 12.
    const int nIndex = nYear * 12 + (nMonth - 1) + nMonths;
    nYear = nIndex >= 0 ? nIndex / 12 : -((-nIndex + 11) / 12);
    nMonth = nIndex - nYear * 12 + 1;
}

int CExtDatePickerWnd::FrameworkDayOfWeek(int nFirstDayOfWeek)
{
    // Converts the locale's count, where 0 is Monday, to that of COleDateTime, where 1 is Sunday:
    // 0 becomes 2 and 6 becomes 1. A value out of range is taken as Monday.
    if (nFirstDayOfWeek < 0 || nFirstDayOfWeek > 6)
        nFirstDayOfWeek = 0;
    return (nFirstDayOfWeek + 1) % 7 + 1;
}

DWORD CExtDatePickerWnd::GetDatePickerStyle() const
{
    return m_dwDatePickerStyle;
}

DWORD CExtDatePickerWnd::ModifyDatePickerStyle(DWORD dwRemove, DWORD dwAdd, bool bRedraw)
{
    const DWORD dwOld = m_dwDatePickerStyle;
    // Removal comes first, so a bit given in both masks ends up set.
    m_dwDatePickerStyle = (dwOld & ~dwRemove) | dwAdd;
    if (m_hWnd == nullptr)
        return dwOld;
    // This looks at what the caller asks to remove, not at whether the style was set before.
    const bool bAutoRemoved = (dwRemove & DPS_AUTO_DIMENSIONS) != 0;
    if (bAutoRemoved)
    {
        m_nCurrentColumns = m_nMinColumns;
        m_nCurrentRows = m_nMinRows;
    }
    // Without multiple selection the range shrinks to its first date. The owner gets no
    // notification of this.
    if ((dwRemove & DPS_MULTIPLE_SELECTION) != 0)
        m_dtSelEnd = m_dtSelBegin;
    bool bMonths = false;
    // Other style bits leave the metrics and the month blocks as they are and need just a new
    // layout.
    if (((dwRemove | dwAdd) & DPS_METRICS_MASK) != 0 || bAutoRemoved)
    {
        MeasureMetrics();
        RebuildMonths();
        bMonths = true;
    }
    UpdateDatePicker(true, bMonths, bRedraw);
    return dwOld;
}

void CExtDatePickerWnd::UpdateDatePicker(bool bUpdateLayout, bool bUpdateMonths, bool bRedraw)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // While a layout is running it is not started a second time, but the blocks and the redraw are
    // still handled. The layout comes before the blocks.
    if (bUpdateLayout && (m_nStateFlags & STATE_IN_LAYOUT) == 0)
        RecalcLayout();
    if (bUpdateMonths)
        RebuildMonths();
    // UpdateWindow paints before it returns, so a caller that passes bRedraw has the new picture
    // on the screen at once.
    if (bRedraw && (GetStyle() & WS_VISIBLE) != 0)
    {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CExtDatePickerWnd::SetDimensions(int nMinColumns, int nMinRows, int nMaxColumns, int nMaxRows, bool bRedraw)
{
    // Two zeros mean that the minimum stays as it is, and the same holds for the maximum. If one
    // value of a pair is given, the other is raised to at least 1: 3 and 0 become 3 x 1.
    const bool bMinimumGiven = nMinColumns != 0 || nMinRows != 0;
    if (bMinimumGiven)
    {
        m_nMinColumns = std::max(1, nMinColumns);
        m_nMinRows = std::max(1, nMinRows);
    }
    if (nMaxColumns != 0 || nMaxRows != 0)
    {
        m_nMaxColumns = std::max(1, nMaxColumns);
        m_nMaxRows = std::max(1, nMaxRows);
        // A maximum below a minimum from the same call is raised to it: a minimum of 2 x 1 with a
        // maximum of 1 x 3 gives a maximum of 2 x 3.
        if (bMinimumGiven)
        {
            m_nMaxColumns = std::max(m_nMaxColumns, m_nMinColumns);
            m_nMaxRows = std::max(m_nMaxRows, m_nMinRows);
        }
    }
    if (m_hWnd != nullptr)
        UpdateDatePicker(true, true, bRedraw);
}

void CExtDatePickerWnd::GetDimensions(SIZE* pSizeMin, SIZE* pSizeMax, SIZE* pSizeCurrent) const
{
    if (pSizeMin != nullptr)
        *pSizeMin = CSize(m_nMinColumns, m_nMinRows);
    if (pSizeMax != nullptr)
        *pSizeMax = CSize(m_nMaxColumns, m_nMaxRows);
    if (pSizeCurrent != nullptr)
        *pSizeCurrent = CSize(m_nCurrentColumns, m_nCurrentRows);
}

void CExtDatePickerWnd::SetCurrentDate(const COleDateTime& dt, bool bRedraw)
{
    if (!IsValidDate(dt))
        return;
    m_dtCurrentDate = DatePart(dt);
    UpdateDatePicker(true, true, bRedraw);
}

void CExtDatePickerWnd::SetCurrentDate(int nYear, int nMonth, int nDay, bool bRedraw)
{
    COleDateTime dt;
    // SetDate returns 0 for a date that exists; 31 February, for example, is ignored and the
    // current date stays.
    if (dt.SetDate(nYear, nMonth, nDay) == 0)
        SetCurrentDate(dt, bRedraw);
}

COleDateTime CExtDatePickerWnd::GetCurrentDate() const
{
    return m_dtCurrentDate;
}

bool CExtDatePickerWnd::EnsureVisible(const COleDateTime& dt, bool bRedraw)
{
    if (!IsValidDate(dt))
        return false;
    const COleDateTime dtDay = DatePart(dt);
    // A date already on display does not move the calendar. Any other becomes the current date,
    // which also happens when the displayed range is not known yet.
    if (!IsValidDate(m_dtDisplayedBegin) || !IsValidDate(m_dtDisplayedEnd) || dtDay < m_dtDisplayedBegin ||
        dtDay > m_dtDisplayedEnd)
        SetCurrentDate(dtDay, bRedraw);
    return true;
}

void CExtDatePickerWnd::SetSelection(const COleDateTime& dtBegin, const COleDateTime& dtEnd, bool bNormalize,
                                     bool bRedraw)
{
    // An unchanged selection causes no repaint and no notification, so mouse moves within one day
    // cell stay silent.
    if (IsSameDay(dtBegin, m_dtSelBegin) && IsSameDay(dtEnd, m_dtSelEnd))
        return;
    // One invalid date is enough to empty the whole selection, so the stored pair is never half
    // set here.
    if (!IsValidDate(dtBegin) || !IsValidDate(dtEnd))
    {
        m_dtSelBegin = NullDate();
        m_dtSelEnd = NullDate();
    }
    else
    {
        m_dtSelBegin = DatePart(dtBegin);
        m_dtSelEnd = DatePart(dtEnd);
        // Without normalising, the begin may lie after the end. Dragging and Shift with the arrow
        // keys rely on this: the begin is the fixed anchor and the end moves to either side of it.
        if (bNormalize && m_dtSelBegin > m_dtSelEnd)
            std::swap(m_dtSelBegin, m_dtSelEnd);
    }
    // Before the window exists the dates are just stored and nobody is told.
    if (m_hWnd == nullptr)
        return;
    UpdateDatePicker(true, false, bRedraw);
    // This is the interim notification. Callers that complete a choice send the final one
    // themselves, and may have no picker left after this call.
    SendSelectionNotification(false);
}

void CExtDatePickerWnd::SelectionClear(bool bRedraw)
{
    SetSelection(NullDate(), NullDate(), false, bRedraw);
}

void CExtDatePickerWnd::GetSelection(COleDateTime& dtBegin, COleDateTime& dtEnd) const
{
    dtBegin = m_dtSelBegin;
    dtEnd = m_dtSelEnd;
}

void CExtDatePickerWnd::GetDisplayedRange(COleDateTime& dtFirst, COleDateTime& dtLast) const
{
    dtFirst = m_dtDisplayedBegin;
    dtLast = m_dtDisplayedEnd;
}

bool CExtDatePickerWnd::IsDateSelected(const COleDateTime& dt) const
{
    if (!IsValidDate(m_dtSelBegin) || !IsValidDate(m_dtSelEnd) || !IsValidDate(dt))
        return false;
    // The pair may be stored in reverse order, so it is sorted for the test without being changed.
    const COleDateTime& dtLow = m_dtSelBegin < m_dtSelEnd ? m_dtSelBegin : m_dtSelEnd;
    const COleDateTime& dtHigh = m_dtSelBegin < m_dtSelEnd ? m_dtSelEnd : m_dtSelBegin;
    // Half a second, as a fraction of a day, absorbs rounding in the floating-point dates. The
    // time of day still counts: 10:00 on the last selected day lies after its midnight and is not
    // selected.
    const double dHalfSecond = 0.5 / 86400.0;
    return double(dt - dtLow) >= -dHalfSecond && double(dtHigh - dt) >= -dHalfSecond;
}

HWND CExtDatePickerWnd::GetNotificationTarget() const
{
    // A target that was not set or whose window is gone is replaced by the parent window.
    if (m_hWndNotificationTarget != nullptr && ::IsWindow(m_hWndNotificationTarget))
        return m_hWndNotificationTarget;
    return m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
}

const CExtDatePickerWnd::MONTH_INFO* CExtDatePickerWnd::GetMonthAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetMonthCount() ? m_arrMonths.GetAt(nIndex) : nullptr;
}

const CExtDatePickerWnd::MONTH_INFO* CExtDatePickerWnd::FindMonth(int nRow, int nColumn) const
{
    for (int i = 0; i < GetMonthCount(); ++i)
    {
        const MONTH_INFO* pMonth = m_arrMonths.GetAt(i);
        if (pMonth->m_nRow == nRow && pMonth->m_nColumn == nColumn)
            return pMonth;
    }
    return nullptr;
}

void CExtDatePickerWnd::DeleteMonths()
{
    // The array owns its blocks, so pointers obtained from GetMonthAt, FindMonth or HitTest are
    // dead after this.
    for (int i = 0; i < GetMonthCount(); ++i)
        delete m_arrMonths.GetAt(i);
    m_arrMonths.RemoveAll();
}

// ---------------------------------------------------------------------------
// Locale texts

void CExtDatePickerWnd::GetMonthName(CString& sName, int nMonth, bool bUpperCase) const
{
    sName.Empty();
    if (nMonth < 1 || nMonth > 12)
        return;
    char szBuffer[200] = {};
    // The locale constants of the months are consecutive, so month 1 maps to the first of them. If
    // the call leaves the buffer alone it is still zeroed, and the name comes out empty.
    g_ResourceManager->GetLocaleInfo(LOCALE_SMONTHNAME1 + nMonth - 1, szBuffer, 200);
    szBuffer[199] = '\0';
    sName = szBuffer;
    if (bUpperCase)
        sName.MakeUpper();
}

void CExtDatePickerWnd::GetDayName(CString& sName, int nDay, bool bUpperCase) const
{
    sName.Empty();
    // Day 1 is Monday here, as in the locale constants, which differs from the numbering of
    // COleDateTime.
    if (nDay < 1 || nDay > 7)
        return;
    char szBuffer[100] = {};
    g_ResourceManager->GetLocaleInfo(LOCALE_SABBREVDAYNAME1 + nDay - 1, szBuffer, 100);
    szBuffer[99] = '\0';
    // The first two characters (a double-byte character is one).
    const char* pEnd = szBuffer;
    // CharNextA steps over whole characters, so a two-byte character is not cut in half. "Mon"
    // gives "Mo", and a shorter name is taken whole.
    for (int i = 0; i < 2 && *pEnd != '\0'; ++i)
        pEnd = ::CharNextA(pEnd);
    sName = CString(szBuffer, static_cast<int>(pEnd - szBuffer));
    if (bUpperCase)
        sName.MakeUpper();
}

int CExtDatePickerWnd::GetFirstDayOfWeek() const
{
    char szBuffer[24] = {};
    g_ResourceManager->GetLocaleInfo(LOCALE_IFIRSTDAYOFWEEK, szBuffer, 24);
    szBuffer[23] = '\0';
    char* pEnd = nullptr;
    const long nValue = std::strtol(szBuffer, &pEnd, 10);
    // Text that is not a number, or a number outside 0 to 6, counts as 0, which is Monday. The
    // result has the form that FrameworkDayOfWeek expects.
    if (pEnd == szBuffer || nValue < 0 || nValue > 6)
        return 0;
    return static_cast<int>(nValue);
}

void CExtDatePickerWnd::GetTodayDate(COleDateTime& dt) const
{
    dt = DatePickerNow();
}

void CExtDatePickerWnd::GetButtonText(CString& sText, int nButton) const
{
    sText.Empty();
    if (nButton == BUTTON_NONE)
    {
        if (!g_ResourceManager->LoadString(sText, IDS_EXT_DATE_PICKER_NONE))
            sText = "None";
    }
    else if (nButton == BUTTON_TODAY)
    {
        if (!g_ResourceManager->LoadString(sText, IDS_EXT_DATE_PICKER_TODAY))
            sText = "Today";
    }
}

HFONT CExtDatePickerWnd::QueryFont() const
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        // The window answers with m_hFont, so a font set on the picker comes first, then that of
        // the parent, and last the normal font of the theme. The handle remains the property of
        // its source and must not be deleted by the caller.
        if (HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
            return hFont;
        const HWND hWndParent = ::GetParent(m_hWnd);
        if (hWndParent != nullptr)
            if (HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hWndParent, WM_GETFONT, 0, 0)))
                return hFont;
    }
    else if (m_hFont != nullptr)
        return m_hFont;
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    return static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle());
}

// ---------------------------------------------------------------------------
// Notifications

void CExtDatePickerWnd::SendSelectionNotification(bool bFinal)
{
    const HWND hWndTarget = GetNotificationTarget();
    if (hWndTarget == nullptr)
        return;
    // The structure lives on the stack, so the receiver may use it only while it handles the
    // message.
    SELECTION_NOTIFICATION data;
    data.m_dtBegin = m_dtSelBegin;
    data.m_dtEnd = m_dtSelEnd;
    data.m_hWndDatePicker = m_hWnd;
    data.m_lParamCookie = m_lParamCookie;
    data.m_bFinal = bFinal;
    // The parent is closed after a final notification unless the receiver sets this to false.
    data.m_bCloseParent = true;
    data.m_pExternalSelection = m_pExternalSelection;
    // The owner's pair is filled before the message goes out, so the receiver already finds the
    // result there. Interim changes do not touch it.
    if (bFinal && m_pExternalSelection != nullptr)
    {
        m_pExternalSelection[0] = m_dtSelBegin;
        m_pExternalSelection[1] = m_dtSelEnd;
    }
    // The receiver may destroy the picker: nothing of it is touched after.
    const HWND hWndParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    ::SendMessageA(hWndTarget, g_nMsgSelectionNotification, reinterpret_cast<WPARAM>(&data), m_lParamCookie);
    // Just local values are used here, since the object may be gone. The parent's handle was
    // fetched before the send for the same reason.
    if (bFinal && data.m_bCloseParent && hWndParent != nullptr && ::IsWindow(hWndParent))
        ::SendMessageA(hWndParent, WM_CANCELMODE, 0, 0);
}

// ---------------------------------------------------------------------------
// Tracking and scrolling

bool CExtDatePickerWnd::IsInPopupMenu() const
{
    if (m_hWnd == nullptr)
        return false;
    // The permanent map gives the real object of the parent; a temporary wrapper would be a plain
    // CWnd and fail the class test.
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd));
}

void CExtDatePickerWnd::StartTimer(UINT_PTR nIdEvent, UINT nElapse)
{
    if (m_hWnd != nullptr)
        ::SetTimer(m_hWnd, nIdEvent, nElapse, nullptr);
}

void CExtDatePickerWnd::ChangeTrackingState(int nNewState, bool bAnimate, int nAnimationKind)
{
    if (nNewState == m_nTrackingState)
        return;
    if (bAnimate && m_hWnd != nullptr && !IsAnimationLocked())
    {
        // The old look has to be captured before the state changes and the new look after it,
        // because both pictures are painted from m_nTrackingState. The lock keeps this from
        // starting another animation on the way.
        LockAnimation();
        CaptureHostState(false, nAnimationKind);
        m_nTrackingState = nNewState;
        CaptureHostState(true, nAnimationKind);
        UnlockAnimation();
    }
    else
        m_nTrackingState = nNewState;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CExtDatePickerWnd::CancelTracking()
{
    // ReleaseCapture below sends WM_CAPTURECHANGED, whose handler can call this method again; the
    // flag ends such a nested call at once.
    if ((m_nStateFlags & STATE_CANCELING) != 0)
        return;
    m_nStateFlags |= STATE_CANCELING;
    if (m_hWnd != nullptr)
    {
        ::KillTimer(m_hWnd, 1);
        ::KillTimer(m_hWnd, 2);
        ::KillTimer(m_hWnd, 3);
    }
    // The state is reset before the capture is released, so the capture handler finds nothing left
    // to cancel.
    if (m_nTrackingState != TRACK_NOTHING)
    {
        const int nKind = (m_nTrackingState == TRACK_NONE_PRESSED || m_nTrackingState == TRACK_TODAY_PRESSED)
                              ? ANIM_OTHER
                              : ANIM_LEAVE_BUTTON;
        ChangeTrackingState(TRACK_NOTHING, true, nKind);
    }
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_nStateFlags &= static_cast<BYTE>(~STATE_CANCELING);
}

void CExtDatePickerWnd::ScrollMonths(int nMonths, bool bStartRepeat)
{
    int nYear = m_dtCurrentDate.GetYear();
    int nMonth = m_dtCurrentDate.GetMonth();
    // The direction comes from the pressed arrow, so a late timer tick without a pressed arrow
    // scrolls nothing.
    if (m_nTrackingState == TRACK_PREV_PRESSED)
    {
        StepMonth(nYear, nMonth, -nMonths);
        if (nYear < 100)
            return;
    }
    else if (m_nTrackingState == TRACK_NEXT_PRESSED)
    {
        int nLastYear = nYear;
        int nLastMonth = nMonth;
        // The last block shown is tested, not the first. With two blocks and a current month of
        // October 9999, a step of 1 tests October + 2 = December 9999 and is allowed; from
        // November it would reach January 10000 and is refused.
        StepMonth(nLastYear, nLastMonth, m_nCurrentColumns * m_nCurrentRows + nMonths - 1);
        if (nLastYear > 9999)
            return;
        StepMonth(nYear, nMonth, nMonths);
    }
    else
        return;
    const HWND hWnd = m_hWnd;
    // The first day is used because it exists in every month: going back from 31 March with the
    // same day would ask for 31 February, and nothing would happen.
    SetCurrentDate(nYear, nMonth, 1, true);
    // The repetition starts after a delay of its own timer: the thread never
    // waits.
    if (bStartRepeat && ::IsWindow(hWnd))
        StartTimer(ID_TIMER_SCROLL_DELAY, SCROLL_DELAY_MS);
}

// ---------------------------------------------------------------------------
// Mouse

int CExtDatePickerWnd::HitTest(const POINT& ptClient, COleDateTime* pDate, const MONTH_INFO** ppMonth,
                               bool* pbOnCell) const
{
    // The outputs are reset before the first test, so they hold defined values on every return.
    if (pDate != nullptr)
        *pDate = NullDate();
    if (ppMonth != nullptr)
        *ppMonth = nullptr;
    if (pbOnCell != nullptr)
        *pbOnCell = false;
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcClient);
    if (!rcClient.PtInRect(ptClient))
        return HT_NOWHERE;
    if (m_rcButtonNone.PtInRect(ptClient))
        return HT_BUTTON_NONE;
    if (m_rcButtonToday.PtInRect(ptClient))
        return HT_BUTTON_TODAY;
    if (!m_rcMonths.PtInRect(ptClient))
        return HT_NOWHERE;
    // Without a date output the search ends here, and ppMonth stays null even over a block.
    if (pDate == nullptr)
        return HT_MONTHS;
    for (int i = 0; i < GetMonthCount(); ++i)
    {
        const MONTH_INFO* pMonth = m_arrMonths.GetAt(i);
        if (!pMonth->m_rcBlock.PtInRect(ptClient))
            continue;
        COleDateTime dtFirst;
        dtFirst.SetDateTime(pMonth->m_nYear, pMonth->m_nMonth, 1, 1, 1, 1);
        int nHit = HT_NOWHERE;
        // The arrows work just in the first row, the previous one in the first column and the next
        // one in the last. They are tested before the caption, so they win where the rectangles
        // overlap.
        if (pMonth->m_nRow == 0 && pMonth->m_nColumn == 0 && pMonth->m_rcPrevArrow.PtInRect(ptClient))
            nHit = HT_PREV_ARROW;
        else if (pMonth->m_nRow == 0 && pMonth->m_nColumn == m_nCurrentColumns - 1 &&
                 pMonth->m_rcNextArrow.PtInRect(ptClient))
            nHit = HT_NEXT_ARROW;
        else if (pMonth->m_rcCaptionText.PtInRect(ptClient))
        {
            nHit = HT_CAPTION;
            *pDate = dtFirst;
        }
        else if (pMonth->m_rcDayNames.PtInRect(ptClient))
        {
            nHit = HT_DAY_NAMES;
            *pDate = dtFirst;
        }
        else if (pMonth->m_rcDayGrid.PtInRect(ptClient))
        {
            nHit = HT_DAYS;
            // The grid can also be hit where there is no cell. The date is then the first of the
            // month, and only pbOnCell tells the two cases apart.
            const MONTH_INFO::DATE_INFO* pCell = pMonth->CellFromPoint(ptClient);
            *pDate = pCell != nullptr ? pCell->m_dt : dtFirst;
            if (pbOnCell != nullptr)
                *pbOnCell = pCell != nullptr;
        }
        // A point inside a block but on none of its parts is reported without the block.
        if (nHit == HT_NOWHERE)
            return HT_MONTHS;
        if (ppMonth != nullptr)
            *ppMonth = pMonth;
        return nHit;
    }
    return HT_MONTHS;
}

bool CExtDatePickerWnd::OnDatePickerClick(UINT nMessage, const POINT& ptClient)
{
    const bool bPressed = nMessage == WM_LBUTTONDOWN || nMessage == WM_LBUTTONDBLCLK;
    const HWND hWnd = m_hWnd;
    // Setting the focus runs other windows' handlers, which may destroy the picker, hence the test
    // that follows.
    if ((GetStyle() & WS_TABSTOP) != 0 && ::GetFocus() != hWnd)
        ::SetFocus(hWnd);
    if (!::IsWindow(hWnd))
        return true;
    // If no case below sets another state, the press or release ends the tracking. This also
    // covers a release away from the button that was pressed.
    int nNewState = TRACK_NOTHING;
    bool bKeepCapture = false;
    COleDateTime dtHit;
    const MONTH_INFO* pMonth = nullptr;
    bool bOnCell = false;
    const int nHit = HitTest(ptClient, &dtHit, &pMonth, &bOnCell);
    switch (nHit)
    {
    case HT_BUTTON_NONE:
        // The press arms the button and the release over the same button carries it out.
        // SelectionClear sends an interim notification if there was a selection, and the final one
        // follows in either case.
        if (bPressed)
            nNewState = TRACK_NONE_PRESSED;
        else if (m_nTrackingState == TRACK_NONE_PRESSED)
        {
            SelectionClear(true);
            if (!::IsWindow(hWnd))
                return true;
            SendSelectionNotification(true);
            if (!::IsWindow(hWnd))
                return true;
        }
        break;
    case HT_BUTTON_TODAY:
        if (bPressed)
            nNewState = TRACK_TODAY_PRESSED;
        else if (m_nTrackingState == TRACK_TODAY_PRESSED)
        {
            COleDateTime dtToday;
            GetTodayDate(dtToday);
            // SetCurrentDate cuts off the time of day, so the selection below uses m_dtCurrentDate
            // and not dtToday.
            SetCurrentDate(dtToday, false);
            if (EnsureVisible(m_dtCurrentDate, false))
                SetSelection(m_dtCurrentDate, m_dtCurrentDate, false, false);
            if (!::IsWindow(hWnd))
                return true;
            Invalidate(TRUE);
            SendSelectionNotification(true);
            if (!::IsWindow(hWnd))
                return true;
        }
        break;
    case HT_PREV_ARROW:
        if (bPressed)
            nNewState = TRACK_PREV_PRESSED;
        break;
    case HT_NEXT_ARROW:
        if (bPressed)
            nNewState = TRACK_NEXT_PRESSED;
        break;
    case HT_CAPTION:
        // The call returns after the list has closed. The blocks may have been rebuilt by then, so
        // pMonth must not be used after it.
        if (bPressed && pMonth != nullptr)
        {
            TrackMonthList(*pMonth);
            if (!::IsWindow(hWnd))
                return true;
        }
        break;
    case HT_DAYS:
    {
        if (!bOnCell || pMonth == nullptr || dtHit.GetStatus() == COleDateTime::null)
            break;
        const bool bOwnMonth = IsValidDate(dtHit) && dtHit.GetMonth() == pMonth->m_nMonth;
        // Days of neighbouring months do not react unless the style shows them.
        if (!bOwnMonth && (m_dwDatePickerStyle & DPS_SHOW_ADJACENT) == 0)
            break;
        if (bPressed)
        {
            nNewState = TRACK_SELECTING;
            bKeepCapture = true;
            // The pressed day becomes both ends of the selection, and its begin is the anchor for
            // the drag that may follow.
            if (IsValidDate(dtHit))
                SetSelection(dtHit, dtHit, false, true);
            if (!::IsWindow(hWnd))
                return true;
        }
        else if (m_nTrackingState == TRACK_SELECTING && IsValidDate(dtHit))
        {
            // The released day can belong to a neighbouring month that is not on display, in which
            // case the calendar turns to it first.
            EnsureVisible(dtHit, false);
            SetSelection(m_dtSelBegin, dtHit, false, false);
            if (!::IsWindow(hWnd))
                return true;
            Invalidate(TRUE);
            SendSelectionNotification(true);
            if (!::IsWindow(hWnd))
                return true;
        }
        break;
    }
    default:
        break;
    }
    if (IsPressState(nNewState) || bKeepCapture)
    {
        // With the capture the release reaches the picker even when it happens outside the window.
        if (::GetCapture() != hWnd)
            ::SetCapture(hWnd);
    }
    else if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // Releasing the capture sends WM_CAPTURECHANGED while the old state is still set, so
    // CancelTracking runs inside that call. It kills timers 1 to 3 and resets the state, and the
    // comparison below then usually finds nothing to change.
    if (!::IsWindow(hWnd))
        return true;
    if (nNewState != m_nTrackingState)
    {
        const bool bAnimate = !IsArrowState(nNewState) && nNewState != TRACK_SELECTING;
        const int nKind =
            (nNewState == TRACK_NONE_PRESSED || nNewState == TRACK_TODAY_PRESSED) ? ANIM_PRESS_BUTTON : ANIM_OTHER;
        ChangeTrackingState(nNewState, bAnimate, nKind);
    }
    // The first step happens at once; the repetition begins after the delay timer.
    if (IsArrowState(m_nTrackingState))
        ScrollMonths(1, true);
    return true;
}

bool CExtDatePickerWnd::OnDatePickerMouseMove(const POINT& ptClient)
{
    // When the active window does not pass this test the move is left to the base class and
    // neither hover nor selection changes.
    if (!CExtPopupMenuWnd::IsWindowInFamily(m_hWnd, ::GetActiveWindow(), true, true, false))
        return false;
    const int nOldState = m_nTrackingState;
    const bool bHeld = IsArrowState(nOldState) || nOldState == TRACK_SELECTING;
    int nNewState = bHeld ? nOldState : TRACK_NOTHING;
    COleDateTime dtHit;
    const MONTH_INFO* pMonth = nullptr;
    bool bOnCell = false;
    const int nHit = HitTest(ptClient, &dtHit, &pMonth, &bOnCell);
    if (nHit == HT_BUTTON_NONE)
        nNewState = TRACK_NONE_HOVER;
    else if (nHit == HT_BUTTON_TODAY)
        nNewState = TRACK_TODAY_HOVER;
    const HWND hWnd = m_hWnd;
    if (nHit == HT_DAYS && bOnCell && pMonth != nullptr && nOldState == TRACK_SELECTING && IsValidDate(dtHit))
    {
        const bool bOwnMonth = dtHit.GetMonth() == pMonth->m_nMonth;
        if (bOwnMonth || (m_dwDatePickerStyle & DPS_SHOW_ADJACENT) != 0)
        {
            // With multiple selection the begin stays where the drag started and just the end
            // follows the mouse. Otherwise both ends follow it.
            if ((m_dwDatePickerStyle & DPS_MULTIPLE_SELECTION) != 0)
                SetSelection(m_dtSelBegin, dtHit, false, true);
            else
                SetSelection(dtHit, dtHit, false, true);
            if (!::IsWindow(hWnd))
                return true;
        }
    }
    // While a button is held the state remains, even over another button, until the release
    // decides.
    if (IsPressState(nOldState))
        return true;
    if (nNewState != nOldState)
    {
        const bool bAnimate = IsHoverState(nOldState) || IsHoverState(nNewState);
        const int nKind = IsHoverState(nNewState) ? ANIM_ENTER_BUTTON : ANIM_LEAVE_BUTTON;
        ChangeTrackingState(nNewState, bAnimate, nKind);
    }
    if (nNewState != TRACK_NOTHING)
    {
        // The capture is held during a mere hover as well. Without it no move would arrive after
        // the cursor left the window, and the button would keep its hover look.
        if (::GetCapture() != hWnd)
            ::SetCapture(hWnd);
    }
    else if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    return true;
}

// ---------------------------------------------------------------------------
// Keyboard

void CExtDatePickerWnd::OnDatePickerKey(UINT nVirtKey, UINT, UINT)
{
    const bool bInPopup = IsInPopupMenu();
    COleDateTime dtStoredBegin, dtStoredEnd;
    GetSelection(dtStoredBegin, dtStoredEnd);
    COleDateTime dtBegin = dtStoredBegin;
    COleDateTime dtEnd = dtStoredEnd;
    // In a popup an empty selection starts from today, so an arrow key has a date to move from.
    // Elsewhere an arrow key does nothing without a valid end date.
    if (bInPopup)
    {
        COleDateTime dtNow;
        GetTodayDate(dtNow);
        if (dtBegin.GetStatus() == COleDateTime::null)
            dtBegin = dtNow;
        if (dtEnd.GetStatus() == COleDateTime::null)
            dtEnd = dtNow;
    }
    // In a popup menu the keys come from the menu's hook (the physical
    // state); the window's own key messages carry theirs.
    const auto fnHeld = [bInPopup](int nVirtKey) {
        return bInPopup ? IsKeyDown(nVirtKey) : ::GetKeyState(nVirtKey) < 0;
    };
    const bool bExtend = (m_dwDatePickerStyle & DPS_MULTIPLE_SELECTION) != 0 && fnHeld(VK_SHIFT) &&
                         !fnHeld(VK_CONTROL) && !fnHeld(VK_MENU);
    // In a popup, arrow keys send interim notifications, so browsing does not close the menu.
    bool bFinal = !bInPopup;
    switch (nVirtKey)
    {
    case VK_TAB:
        // WM_NEXTDLGCTL with 1 moves to the previous control and with 0 to the next.
        if ((GetStyle() & WS_TABSTOP) != 0)
            if (CWnd* pParent = GetParent())
                pParent->SendMessage(WM_NEXTDLGCTL, fnHeld(VK_SHIFT) ? 1 : 0, 0);
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    {
        if (!IsValidDate(dtEnd))
            return;
        const int nDays = nVirtKey == VK_LEFT ? -1 : nVirtKey == VK_RIGHT ? 1 : nVirtKey == VK_UP ? -7 : 7;
        const COleDateTime dtMoved = dtEnd + COleDateTimeSpan(nDays, 0, 0, 0);
        // A step beyond the range of valid dates is dropped and the selection stays.
        if (!IsValidDate(dtMoved))
            return;
        // With 10 to 12 March selected, Shift and Right give 10 to 13 March, while Right alone
        // gives 13 March as both ends.
        dtEnd = dtMoved;
        if (!bExtend)
            dtBegin = dtEnd;
        break;
    }
    case VK_RETURN:
        if (m_pExternalSelection != nullptr)
        {
            // The stored pair is written, not the local copies, so an empty selection is returned
            // empty and not as today.
            m_pExternalSelection[0] = dtStoredBegin;
            m_pExternalSelection[1] = dtStoredEnd;
        }
        else
            bFinal = true;
        // Posted and not sent, so the parent handles it after this key has been dealt with
        // completely.
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(WM_CANCELMODE, 0, 0);
        break;
    case VK_ESCAPE:
        if (!bInPopup)
            return;
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(WM_CANCELMODE, 0, 0);
        break;
    default:
        return;
    }
    if (!IsValidDate(dtEnd))
        return;
    const HWND hWnd = m_hWnd;
    // If the selection changes, this sends an interim notification of its own before the one at
    // the end of the method.
    SetSelection(dtBegin, dtEnd, false, false);
    if (!::IsWindow(hWnd))
        return;
    EnsureVisible(dtEnd, false);
    Invalidate(TRUE);
    SendSelectionNotification(bFinal);
}

// ---------------------------------------------------------------------------
// Window messages

LRESULT CExtDatePickerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ExtIsRegisteredMessage(message, CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate))
    {
        auto* pData = reinterpret_cast<CExtPopupControlMenuWnd::InputRetranslateData*>(wParam);
        if (pData == nullptr || pData->m_nKind != CExtPopupControlMenuWnd::INPUT_KEY)
            return 0;
        // Taken before the key is handled, since handling it runs notification receivers and pData
        // is not read afterwards.
        bool* pbNoEat = pData->m_pbNoEat;
        OnDatePickerKey(pData->m_nKey, pData->m_nRepeatCount, pData->m_nMessageOrKeyFlags);
        if (pbNoEat != nullptr)
            *pbNoEat = false;
        return 1;
    }
    switch (message)
    {
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        {
            // The inner block ends the memory DC before the paint DC it draws to goes away.
            CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
            PaintDatePicker(dc, rcClient);
        }
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        // wParam carries the device context to draw to; without one there is nothing to do.
        if (wParam != 0)
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            PaintDatePicker(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rcClient);
        }
        return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // With the capture held, coordinates can be negative. An x of -5 arrives as 65531 in the
        // low word, and the cast to short restores the sign.
        if (OnDatePickerClick(message, CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
            return 0;
        break;
    case WM_LBUTTONUP:
        OnDatePickerClick(message, CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_MOUSEMOVE:
        if (OnDatePickerMouseMove(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
            return 0;
        break;
    case WM_KEYDOWN:
        OnDatePickerKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_GETDLGCODE:
        // This makes a dialog pass on Tab, Return, Escape and the arrows, which is why
        // OnDatePickerKey has to move the focus itself on Tab.
        if ((GetStyle() & WS_TABSTOP) != 0)
            return DLGC_WANTALLKEYS;
        break;
    case WM_KILLFOCUS:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if ((GetStyle() & WS_TABSTOP) != 0)
            CancelTracking();
        return lResult;
    }
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        CancelTracking();
        return lResult;
    }
    case WM_ACTIVATEAPP:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // Becoming the active application leaves the tracking alone.
        if (wParam == FALSE)
            CancelTracking();
        return lResult;
    }
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // A change that leaves the capture with the picker is no reason to stop.
        if (m_nTrackingState != TRACK_NOTHING && ::GetCapture() != m_hWnd)
            CancelTracking();
        return lResult;
    }
    case WM_TIMER:
        if (wParam == ID_TIMER_SCROLL_REPEAT)
        {
            // The timer stops itself at the first tick after the tracking has ended.
            if (m_nTrackingState != TRACK_NOTHING)
                ScrollMonths(1, false);
            else
                KillTimer(ID_TIMER_SCROLL_REPEAT);
            return 0;
        }
        if (wParam == ID_TIMER_SCROLL_DELAY)
        {
            // The delay runs once. The repetition starts only if an arrow is still pressed when it
            // is over.
            KillTimer(ID_TIMER_SCROLL_DELAY);
            if (IsArrowState(m_nTrackingState))
                StartTimer(ID_TIMER_SCROLL_REPEAT, SCROLL_REPEAT_MS);
            return 0;
        }
        if (OnAnimationTimer(wParam))
            return 0;
        break;
    case WM_SIZE:
    {
        // The animation's pictures have the old size, so they are dropped before the layout and
        // the blocks are made for the new one.
        ResetAnimation();
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        UpdateDatePicker(true, true, true);
        return lResult;
    }
    case WM_SETFONT:
        // Just the handle is kept, so whoever set the font must keep it alive as long as the
        // picker uses it.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        UpdateDatePicker(true, true, LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
    case WM_DISPLAYCHANGE:
    {
        MeasureMetrics();
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        UpdateDatePicker(true, true, false);
        return lResult;
    }
    case WM_SYSCOLORCHANGE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // The paint manager and the command manager learn of the new colours first, so the repaint
        // below can use them.
        g_PaintManager.OnSysColorChange(this);
        g_CmdManager.OnGlobalSysColorChange(g_PaintManager.CurrentPaintManager(), this);
        UpdateDatePicker(true, true, true);
        return lResult;
    }
    case WM_TIMECHANGE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // A new system time can mean another current day, so the blocks are built and painted
        // again.
        UpdateDatePicker(true, true, true);
        return lResult;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
