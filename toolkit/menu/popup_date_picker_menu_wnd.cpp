// The date popup and its month calendar.
#include "toolkit/menu/popup_date_picker_menu_wnd.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/menu/date_picker_month_list.h"
#include "toolkit/menu/menu_messages.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/menu_internal.h"

using ext_menu_detail::IsWnd;

// Runs a popup whose body is a month calendar, from measuring it to reporting the choice. The
// popup computes its control size before any window exists, then creates the picker with the
// stored callbacks, cookies and result pointer already copied in, because the picker asks for its
// content while its own window is being created. Mouse input over the calendar bypasses the
// popup's tracking, and the rest goes to the base class. Selection notices come back to the popup
// as a registered message and go to the callback first, then to the command receiver.
IMPLEMENT_DYNAMIC(CExtPopupInplaceDatePicker, CExtDatePickerWnd)
IMPLEMENT_DYNCREATE(CExtPopupDatePickerMenuWnd, CExtPopupControlMenuWnd)

UINT CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent =
    ::RegisterWindowMessageA(ext_msg_name::kPopupInplaceDatePickerInitContent);

// ---------------------------------------------------------------------------
// The calendar in the popup

CExtPopupInplaceDatePicker::CExtPopupInplaceDatePicker() = default;

CExtPopupInplaceDatePicker::~CExtPopupInplaceDatePicker() = default;

LRESULT CExtPopupInplaceDatePicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // The base class handles creation first, so the content is requested only once it has
        // succeeded; -1 makes window creation fail.
        const LRESULT lResult = CExtDatePickerWnd::WindowProc(message, wParam, lParam);
        if (lResult == -1)
            return lResult;
        // The message to the command receiver is a fallback, sent when there is no callback or the
        // callback returned false.
        if (m_pCbInitContent == nullptr || !m_pCbInitContent(*this, m_pInitContentCookie))
        {
            CWnd* pParent = GetParent();
            auto* pPopup = dynamic_cast<CExtPopupMenuWnd*>(pParent);
            const HWND hWndReceiver = pPopup != nullptr ? pPopup->GetCmdReceiverHWND() : nullptr;
            if (IsWnd(hWndReceiver))
                ::SendMessageA(hWndReceiver, g_nMsgPopupDatePickerInitContent, reinterpret_cast<WPARAM>(this),
                               m_lParamInitCookie);
        }
        return lResult;
    }
    case WM_MOUSEACTIVATE:
        // A click in the calendar does not activate it, yet the click itself is still delivered.
        return MA_NOACTIVATE;
    default:
        break;
    }
    return CExtDatePickerWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The popup

CExtPopupDatePickerMenuWnd::CExtPopupDatePickerMenuWnd()
{
    MeasurePicker();
}

CExtPopupDatePickerMenuWnd::~CExtPopupDatePickerMenuWnd() = default;

void CExtPopupDatePickerMenuWnd::MeasurePicker()
{
    // This picker is only a calculator: no window is created for it and it is gone when the
    // function returns.
    CExtDatePickerWnd picker;
    picker.SetDimensions(m_nColumns, m_nRows, m_nColumns, m_nRows, false);
    // The all-ones remove mask clears every default style bit first, so the size is computed for
    // exactly the stored style.
    picker.ModifyDatePickerStyle(~DWORD(0), m_dwDatePickerStyle, false);
    const CSize size = picker.CalcSize(CSize(m_nColumns, m_nRows));
    m_nControlWidth = size.cx;
    m_nControlHeight = size.cy;
}

void CExtPopupDatePickerMenuWnd::SetDatePickerParameters(LPARAM lParamCookie, int nColumns, int nRows,
                                                         DWORD dwPickerWindowStyle, DWORD dwDatePickerStyle)
{
    m_lParamCookie = lParamCookie;
    // Counts below one become one, so 0 or -3 columns still measure and create a single month.
    m_nColumns = nColumns < 1 ? 1 : nColumns;
    m_nRows = nRows < 1 ? 1 : nRows;
    m_dwPickerWindowStyle = dwPickerWindowStyle;
    m_dwDatePickerStyle = dwDatePickerStyle;
    MeasurePicker();
}

CExtPopupInplaceDatePicker* CExtPopupDatePickerMenuWnd::GetDatePicker() const
{
    // The pointer is reset only when creation fails, so the control's window decides whether it
    // may still be handed out.
    return IsWnd(m_hWndChildControl) ? m_pPicker : nullptr;
}

void CExtPopupDatePickerMenuWnd::AdjustItemAreaRect(RECT& rcMargins)
{
    rcMargins = {0, 0, 0, 0};
}

HWND CExtPopupDatePickerMenuWnd::OnCreateChildControl(const RECT& rcChildControl)
{
    auto* pPicker = new CExtPopupInplaceDatePicker;
    // These fields must be set before Create, since WM_CREATE arrives inside that call and already
    // uses the init callback and its cookie.
    pPicker->m_pExternalSelection = m_pResult;
    pPicker->m_pCbSelection = m_pCbSelection;
    pPicker->m_pSelectionCookie = m_pSelectionCookie;
    pPicker->m_pCbInitContent = m_pCbInitContent;
    pPicker->m_pInitContentCookie = m_pInitContentCookie;
    pPicker->m_lParamInitCookie = m_lParamCookie;
    m_pPicker = pPicker;
    if (!pPicker->Create(this, rcChildControl, CHILD_CONTROL_ID, m_nColumns, m_nRows, m_nColumns, m_nRows,
                         m_dwPickerWindowStyle, m_dwDatePickerStyle))
    {
        m_pPicker = nullptr;
        delete pPicker;
        return nullptr;
    }
    // Set only after creation succeeded, so that on the failure path above the explicit delete
    // remains the one owner of the object.
    pPicker->m_nOptionFlags |= CExtDatePickerWnd::OPT_AUTO_DELETE;
    if (IsRightToLeft())
        pPicker->ModifyStyleEx(0, WS_EX_LAYOUTRTL, SWP_FRAMECHANGED);
    return pPicker->GetSafeHwnd();
}

bool CExtPopupDatePickerMenuWnd::IsForCalendar(const POINT& ptScreen) const
{
    // While a month list is open, all mouse input counts as the calendar's, wherever the pointer
    // is.
    if (CExtDatePickerWnd::g_hWndMonthList != nullptr)
        return true;
    const HWND hWndPicker = m_pPicker != nullptr && IsWnd(m_hWndChildControl) ? m_hWndChildControl : nullptr;
    // The capture window comes before the window under the pointer, so a drag begun in the
    // calendar stays with it after leaving its area.
    HWND hWndTarget = ::GetCapture();
    if (hWndTarget == nullptr)
        hWndTarget = ::WindowFromPoint(ptScreen);
    if (!IsWnd(hWndTarget))
        return false;
    if (hWndPicker != nullptr && (hWndTarget == hWndPicker || ::IsChild(hWndPicker, hWndTarget)))
        return true;
    // The permanent lookup yields null for a window without a lasting CWnd object, instead of
    // making a temporary wrapper that could not reveal the real class.
    CWnd* pTarget = CWnd::FromHandlePermanent(hWndTarget);
    return pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CExtDatePickerHeaderPopupWnd));
}

bool CExtPopupDatePickerMenuWnd::HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (!IsWnd(m_hWnd))
        return false;
    // Once the menu is closing, the click is reported as handled and goes no further.
    if (GetMenuSite().IsClosing())
        return true;
    CPoint ptScreen(x, y);
    ::ClientToScreen(m_hWnd, &ptScreen);
    if (IsForCalendar(ptScreen))
    {
        // False together with bNoEat set means the popup did not handle the click and the hook
        // should let it through to its target window.
        bNoEat = true;
        return false;
    }
    return CExtPopupControlMenuWnd::HandleMouseClickEvent(nMessage, x, y, bNoEat);
}

bool CExtPopupDatePickerMenuWnd::HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (!IsWnd(m_hWnd))
        return false;
    if (GetMenuSite().IsClosing())
        return true;
    CPoint ptScreen(x, y);
    ::ClientToScreen(m_hWnd, &ptScreen);
    if (IsForCalendar(ptScreen))
    {
        bNoEat = true;
        return false;
    }
    return CExtPopupControlMenuWnd::HandleMouseMoveEvent(nMessage, x, y, bNoEat);
}

bool CExtPopupDatePickerMenuWnd::HandleMouseWheelEvent(UINT nMessage, const MOUSEHOOKSTRUCT* pData, bool& bNoEat)
{
    // The owner may take the wheel; the calendar never gets it.
    const POINT pt = pData != nullptr ? pData->pt : POINT{0, 0};
    // If the owner declines, bNoEat is forced to false; the result is true either way, so the base
    // class never gets to hand the wheel to the control.
    if (!SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, nMessage, pt.x, pt.y, pData, bNoEat))
        bNoEat = false;
    return true;
}

LRESULT CExtPopupDatePickerMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A registered message gets its number at run time, so it is compared here and cannot be a
    // case label.
    if (ExtIsRegisteredMessage(message, CExtDatePickerWnd::g_nMsgSelectionNotification))
    {
        // A callback that returns true ends the notice with 1; otherwise the receiver's answer is
        // returned, or 0 when it has no window.
        if (m_pCbSelection != nullptr && m_pCbSelection(wParam, m_pSelectionCookie))
            return 1;
        const HWND hWndReceiver = GetCmdReceiverHWND();
        return IsWnd(hWndReceiver) ? ::SendMessageA(hWndReceiver, message, wParam, lParam) : 0;
    }
    return CExtPopupControlMenuWnd::WindowProc(message, wParam, lParam);
}
