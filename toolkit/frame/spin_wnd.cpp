/*
 * Gives the common up-down control themed buttons with animated looks, while the base control
 * still receives the mouse messages that make it step. WindowProc passes a mouse message to the
 * base, then to OnSpinMouseMove or OnSpinMouseClick, which hit-test with CalcButtonRects and hand
 * a new set of look bits to ChangeLook. ChangeLook stores them in m_nSpinState, captures pictures
 * for the animation and invalidates; WM_PAINT then draws through PaintSpin from the same bits.
 * m_nFrameState records whether WM_NCCALCSIZE has run since the theme margins last became stale,
 * and painting forces that calculation first.
 */
#include "toolkit/frame/spin_wnd.h"

#include "toolkit/frame/frame_internal.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

IMPLEMENT_DYNCREATE(CExtSpinWnd, CSpinButtonCtrl)

using ext_frame_detail::kNoColor;
using ext_frame_detail::kThemeColorBackground;

namespace {

constexpr int kRtlClientShift = 3;

// Kinds of animation of the buttons' looks.
constexpr int kAnimationHoverIn = 0;
constexpr int kAnimationHoverOut = 1;
constexpr int kAnimationPress = 2;
constexpr int kAnimationRelease = 3;

// Compares the whole class name without regard to case, so "Edit" matches but a class such as
// "RichEdit20A" does not. A name longer than the buffer is cut to 15 characters and still cannot
// match.
bool IsEditWindow(HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, static_cast<int>(sizeof(szClass)));
    return ::lstrcmpiA(szClass, "EDIT") == 0;
}

// The window and the active window share a top-level window or an owner
// chain.
bool IsWindowInActiveFamily(HWND hWnd)
{
    const HWND hWndActive = ::GetActiveWindow();
    // GetActiveWindow answers for the calling thread, so null here means that none of this
    // thread's windows is active.
    if (hWndActive == nullptr)
        return false;
    const HWND hWndRoot = ::GetAncestor(hWnd, GA_ROOT);
    // Two walks are needed because ownership can run either way: this one finds the active window
    // among the owners of the control's top-level window, the next finds that top-level window
    // among the owners of the active one, as when a dialog's owned popup is active.
    for (HWND h = hWndRoot; h != nullptr; h = ::GetWindow(h, GW_OWNER))
        if (h == hWndActive)
            return true;
    for (HWND h = ::GetAncestor(hWndActive, GA_ROOT); h != nullptr; h = ::GetWindow(h, GW_OWNER))
        if (h == hWndRoot)
            return true;
    return false;
}

// The casts to short keep the sign. Under mouse capture a point left of or above the client area
// is negative: a low word of 0xFFFF must become -1, not 65535, for the hit tests.
CPoint PointFromLParam(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

} // namespace

CExtSpinWnd::CExtSpinWnd()
    : CExtAnimationSingleton(true, 0, 5, 40, nullptr), m_nSpinState(0), m_clrBackground(kNoColor), m_nFrameState(0)
{}

CExtSpinWnd::~CExtSpinWnd() = default;

// Passing kNoColor gives the choice back to PaintSpinBackground, which then takes the edit buddy's
// colour or the theme's.
void CExtSpinWnd::SetSpinBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

COLORREF CExtSpinWnd::GetSpinBkColor() const
{
    return m_clrBackground;
}

// Answers the edit the control is attached to, or nullptr if it has neither alignment style, since
// an unaligned spin does not sit inside its buddy's frame. With UDS_AUTOBUDDY the preceding window
// in z-order is tried first, and the buddy the control itself reports is the fallback. A buddy of
// another window class counts as none.
HWND CExtSpinWnd::GetEditBuddy() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) == 0)
        return nullptr;
    if ((dwStyle & UDS_AUTOBUDDY) != 0)
    {
        const HWND hWndPrev = ::GetWindow(m_hWnd, GW_HWNDPREV);
        if (IsEditWindow(hWndPrev))
            return hWndPrev;
    }
    const HWND hWndBuddy = reinterpret_cast<HWND>(::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0));
    return IsEditWindow(hWndBuddy) ? hWndBuddy : nullptr;
}

bool CExtSpinWnd::LooksEnabled() const
{
    if (m_hWnd == nullptr || !::IsWindowEnabled(m_hWnd))
        return false;
    if ((GetStyle() & UDS_AUTOBUDDY) == 0)
        return true;
    // An auto-buddy spin also looks disabled when the window before it in z-order is disabled,
    // whatever that window's class. With no such window its own enabled state decides.
    const HWND hWndPrev = ::GetWindow(m_hWnd, GW_HWNDPREV);
    return hWndPrev == nullptr || ::IsWindowEnabled(hWndPrev);
}

// Splits the area at its middle, left and right for UDS_HORZ, otherwise top and bottom. An odd
// pixel goes to the second button: a width of 17 gives 8 and 9. The halves share the middle
// coordinate, but PtInRect leaves out the right and bottom edges, so a point never hits both.
void CExtSpinWnd::CalcButtonRects(DWORD dwStyle, const CRect& rc, CRect& rcFirst, CRect& rcSecond)
{
    rcFirst = rc;
    rcSecond = rc;
    if ((dwStyle & UDS_HORZ) != 0)
    {
        const int nMiddle = rc.left + rc.Width() / 2;
        rcFirst.right = nMiddle;
        rcSecond.left = nMiddle;
    }
    else
    {
        const int nMiddle = rc.top + rc.Height() / 2;
        rcFirst.bottom = nMiddle;
        rcSecond.top = nMiddle;
    }
}

void CExtSpinWnd::PaintSpinBackground(CDC& dc, const CRect& rcClient)
{
    CExtPaintManager* pPM = GetPaintManager();
    COLORREF clr = GetSpinBkColor();
    // The order of choice is the colour that was set, then the look of the edit buddy (button face
    // if disabled or read-only, window colour otherwise), then the theme background. If clr is
    // still kNoColor below, there is neither a set colour nor an edit buddy.
    if (clr == kNoColor)
    {
        if (const HWND hWndBuddy = GetEditBuddy(); hWndBuddy != nullptr)
        {
            const bool bReadOnly = (::GetWindowLongA(hWndBuddy, GWL_STYLE) & ES_READONLY) != 0;
            clr = pPM->GetColor(!LooksEnabled() || bReadOnly ? COLOR_BTNFACE : COLOR_WINDOW, this);
        }
    }
    if (pPM->IsDockerBackgroundInherited(this))
    {
        if (clr == kNoColor)
        {
            ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd, KeepTransparentChildFilter);
            // The solid fill is the fallback for when the paint manager declines to draw the
            // inherited background, so the area does not stay unpainted.
            if (!pPM->PaintDockerBackground(true, &dc, this))
                dc.FillSolidRect(&rcClient, pPM->GetColor(kThemeColorBackground, this));
        }
        else
            dc.FillSolidRect(&rcClient, clr);
    }
    else
        dc.FillSolidRect(&rcClient, clr != kNoColor ? clr : pPM->GetColor(kThemeColorBackground, this));
    pPM->OnPaintSessionComplete(this, 0);
}

void CExtSpinWnd::PaintSpin(CDC& dc, const CRect& rcClient)
{
    if (!dc.RectVisible(&rcClient))
        return;
    // A drawn animation frame replaces the whole picture, background included. CaptureFrame holds
    // the animation lock around its call so that painting goes on to the real look below.
    if (PaintAnimationFrame(dc))
        return;
    PaintSpinBackground(dc, rcClient);
    const DWORD dwStyle = GetStyle();
    CRect rcFirst, rcSecond;
    CalcButtonRects(dwStyle, rcClient, rcFirst, rcSecond);
    const bool bHorz = (dwStyle & UDS_HORZ) != 0;
    const bool bHotTrack = (dwStyle & UDS_HOTTRACK) != 0;
    const bool bEnabled = LooksEnabled();
    CExtPaintManager* pPM = GetPaintManager();
    pPM->PaintSpinButton(dc, rcFirst, true, bHorz, bEnabled, false, true, (m_nSpinState & STATE_PRESSED_FIRST) != 0,
                         (m_nSpinState & STATE_HOVER_FIRST) != 0, bHotTrack, this);
    pPM->PaintSpinButton(dc, rcSecond, false, bHorz, bEnabled, false, true, (m_nSpinState & STATE_PRESSED_SECOND) != 0,
                         (m_nSpinState & STATE_HOVER_SECOND) != 0, bHotTrack, this);
}

const CExtAnimationParameters* CExtSpinWnd::GetAnimationParameters(int nAnimationKind)
{
    return CExtPmAnimationServices::GetAnimationParameters(nAnimationKind, static_cast<CWnd*>(this), this, 0);
}

bool CExtSpinWnd::CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind)
{
    // The picture is the control's real look, never a frame of a running
    // cross-fade.
    CRect rcClient;
    GetClientRect(&rcClient);
    LockAnimation();
    PaintSpin(dc, rcClient);
    UnlockAnimation();
    return CExtAnimationClient::CaptureFrame(dc, rcElement, bStart, nAnimationKind);
}

// Order matters: the start picture must be captured while m_nSpinState still holds the old look,
// and the end picture after the bits are replaced. Bits outside STATE_LOOK_MASK are kept. The
// mouse handlers pass false for bCaptureStart while an animation is running, so its start is not
// captured again.
void CExtSpinWnd::ChangeLook(BYTE nNewLookBits, int nAnimationKind, bool bCaptureStart)
{
    if (bCaptureStart)
        CaptureHostState(false, nAnimationKind);
    m_nSpinState = static_cast<BYTE>((m_nSpinState & ~STATE_LOOK_MASK) | (nNewLookBits & STATE_LOOK_MASK));
    CaptureHostState(true, nAnimationKind);
    Invalidate(TRUE);
}

bool CExtSpinWnd::OnSpinMouseMove(CPoint point)
{
    if (CExtServices::Get<CExtFramePopupServices>().IsAnyMenuTracking() || !IsWindowInActiveFamily(m_hWnd))
        return false;
    if ((m_nSpinState & (STATE_PRESSED_FIRST | STATE_PRESSED_SECOND)) != 0)
    {
        // The button as it is now (physically): a press whose release went
        // elsewhere ends here.
        const int nButton = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
        if ((::GetAsyncKeyState(nButton) & 0x8000) == 0)
        {
            SendMessage(WM_CANCELMODE);
            return false;
        }
    }
    CRect rcClient, rcFirst, rcSecond;
    GetClientRect(&rcClient);
    CalcButtonRects(GetStyle(), rcClient, rcFirst, rcSecond);
    const bool bHoverFirst = rcFirst.PtInRect(point) != FALSE;
    const bool bHoverSecond = rcSecond.PtInRect(point) != FALSE;
    // Hovering takes the capture so that moves outside the control still arrive and the hover look
    // can be cleared. It is given up once the pointer is off both buttons, unless a press is still
    // held.
    if (bHoverFirst || bHoverSecond)
    {
        if (::GetCapture() != m_hWnd)
            SetCapture();
    }
    else if ((m_nSpinState & (STATE_PRESSED_FIRST | STATE_PRESSED_SECOND)) == 0 && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Pressed bits carry over and hover bits are worked out afresh. Pressing the first button and
    // dragging to the second gives STATE_PRESSED_FIRST with STATE_HOVER_SECOND; dragging off both
    // leaves just STATE_PRESSED_FIRST.
    BYTE nLook = static_cast<BYTE>(m_nSpinState & STATE_LOOK_MASK & ~(STATE_HOVER_FIRST | STATE_HOVER_SECOND));
    if (bHoverFirst)
        nLook |= STATE_HOVER_FIRST;
    if (bHoverSecond)
        nLook |= STATE_HOVER_SECOND;
    if (nLook != (m_nSpinState & STATE_LOOK_MASK))
    {
        const int nKind = bHoverFirst || bHoverSecond ? kAnimationHoverIn : kAnimationHoverOut;
        ChangeLook(nLook, nKind, !IsAnimationRunning(GetAnimationKind()));
    }
    return true;
}

bool CExtSpinWnd::OnSpinMouseClick(CPoint point, bool bDown, int nButton)
{
    if (nButton != 1)
        return false;
    CRect rcClient, rcFirst, rcSecond;
    GetClientRect(&rcClient);
    CalcButtonRects(GetStyle(), rcClient, rcFirst, rcSecond);
    const bool bHoverFirst = rcFirst.PtInRect(point) != FALSE;
    const bool bHoverSecond = rcSecond.PtInRect(point) != FALSE;
    // The look is built from zero, so a release drops the pressed bits wherever it happens: over a
    // button the hover bit remains, outside both the look is 0 and the capture is released.
    BYTE nLook = 0;
    if (bHoverFirst)
        nLook |= STATE_HOVER_FIRST | (bDown ? STATE_PRESSED_FIRST : 0);
    if (bHoverSecond)
        nLook |= STATE_HOVER_SECOND | (bDown ? STATE_PRESSED_SECOND : 0);
    if (nLook != 0)
    {
        if (::GetCapture() != m_hWnd)
            SetCapture();
    }
    else if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    const BYTE nOldLook = static_cast<BYTE>(m_nSpinState & STATE_LOOK_MASK);
    if (nLook == nOldLook)
        return true;
    const BYTE nPressedMask = STATE_PRESSED_FIRST | STATE_PRESSED_SECOND;
    // Going from hover to hover plus pressed changes the pressed bits to a non-zero value and
    // counts as a press. The way back leaves no pressed bit and counts as a release.
    const bool bPressedStays = (nLook & nPressedMask) == (nOldLook & nPressedMask);
    const int nKind = bPressedStays || (nLook & nPressedMask) == 0 ? kAnimationRelease : kAnimationPress;
    ChangeLook(nLook, nKind, !IsAnimationRunning(GetAnimationKind()));
    return true;
}

// SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE, whose handler applies the current theme's
// margins and sets FRAME_CALCULATED again.
void CExtSpinWnd::ReapplyFrame()
{
    m_nFrameState = static_cast<BYTE>(m_nFrameState & ~FRAME_CALCULATED);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

void CExtSpinWnd::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    ReapplyFrame();
    CExtAnimationSingleton::OnPaintManagerChanged(pPM);
}

// Drops any running animation with its state and sets the element rectangle to the current client
// area, or to an empty one without a window. WM_SIZE needs this because pictures captured at the
// old size no longer fit.
void CExtSpinWnd::ResetAnimation()
{
    StopClientAnimation(this);
    EmptyAnimationState();
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        GetClientRect(&rcClient);
    SetElementRect(rcClient);
}

void CExtSpinWnd::PreSubclassWindow()
{
    CSpinButtonCtrl::PreSubclassWindow();
    // Clearing the frame state makes the first WM_PAINT recalculate the frame, which gives a
    // control that already existed before subclassing its theme margins.
    m_nSpinState = 0;
    m_nFrameState = 0;
    ResetAnimation();
}

LRESULT CExtSpinWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        // This must come before CPaintDC, since the recalculation can change the client rectangle
        // that is painted below.
        if ((m_nFrameState & FRAME_CALCULATED) == 0)
            ReapplyFrame();
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        if (!rcClient.IsRectEmpty() && dcPaint.RectVisible(&rcClient))
        {
            CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
            PaintSpin(dc, rcClient);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // PaintSpin fills the background itself in the off-screen picture, so erasing separately
        // would only add flicker.
        return TRUE;
    case WM_NCCALCSIZE:
    {
        const LRESULT lResult = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        if (const HWND hWndBuddy = GetEditBuddy(); hWndBuddy != nullptr && lParam != 0)
        {
            const DWORD dwStyle = GetStyle();
            const DWORD dwBuddyStyle = static_cast<DWORD>(::GetWindowLongA(hWndBuddy, GWL_STYLE));
            RECT rcMargins = {};
            GetPaintManager()->GetSpinNcMargins(rcMargins, (dwStyle & UDS_ALIGNRIGHT) != 0,
                                                (dwStyle & UDS_ALIGNLEFT) != 0,
                                                (dwBuddyStyle & (WS_HSCROLL | WS_VSCROLL)) != 0);
            // The first rectangle lies at the start of NCCALCSIZE_PARAMS, so this access also
            // holds when wParam is FALSE and lParam points to a single RECT.
            RECT& rc = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
            rc.left += rcMargins.left;
            rc.top += rcMargins.top;
            rc.right -= rcMargins.right;
            rc.bottom -= rcMargins.bottom;
            if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0)
                ::OffsetRect(&rc, kRtlClientShift, 0);
            // Margins wider than the control would turn the rectangle inside out. A width of 4
            // with margins of 3 on both sides gives left 3 and right 1, which becomes an empty
            // width at 3; WM_PAINT then draws nothing.
            if (rc.right < rc.left)
                rc.right = rc.left;
            if (rc.bottom < rc.top)
                rc.bottom = rc.top;
        }
        // Set even without an edit buddy, otherwise every WM_PAINT would ask for the frame again.
        m_nFrameState |= FRAME_CALCULATED;
        return lResult;
    }
    case WM_NCPAINT:
        // The spin paints no frame of its own and asks the edit to repaint its non-client area
        // instead; a wParam of 1 stands for the entire frame.
        if (const HWND hWndBuddy = GetEditBuddy(); hWndBuddy != nullptr)
            ::SendMessage(hWndBuddy, WM_NCPAINT, 1, 0);
        return 0;
    case WM_SIZE:
        ResetAnimation();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    {
        const LRESULT lResult = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        OnSpinMouseClick(PointFromLParam(lParam), message == WM_LBUTTONDOWN, 1);
        return lResult;
    }
    case WM_MOUSEMOVE:
    {
        const LRESULT lResult = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        OnSpinMouseMove(PointFromLParam(lParam));
        return lResult;
    }
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        if ((m_nSpinState & STATE_CANCEL_MODE) != 0)
            return lResult;
        // Marks the reset as in progress: a nested WM_CANCELMODE stops at the test above, and a
        // capture change caused here does not send another.
        m_nSpinState |= STATE_CANCEL_MODE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if ((m_nSpinState & STATE_LOOK_MASK) != 0)
        {
            // A running animation is cut short and the look cleared at once; otherwise the look
            // fades out through ChangeLook.
            if (IsAnimationRunning(GetAnimationKind()))
            {
                StopClientAnimation(this);
                EmptyAnimationState();
                m_nSpinState = static_cast<BYTE>(m_nSpinState & ~STATE_LOOK_MASK);
            }
            else
                ChangeLook(0, kAnimationHoverOut, true);
            Invalidate(TRUE);
        }
        m_nSpinState = static_cast<BYTE>(m_nSpinState & ~STATE_CANCEL_MODE);
        return lResult;
    }
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        const HWND hWndNew = reinterpret_cast<HWND>(lParam);
        // A plain release reports a null window and taking the capture again reports this one, so
        // the mouse handlers' own capture calls do not cancel the look. Losing the capture to
        // another window does.
        if ((m_nSpinState & STATE_CANCEL_MODE) == 0 && hWndNew != nullptr && hWndNew != m_hWnd)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case WM_ENABLE:
    case WM_SETTEXT:
    {
        const LRESULT lResult = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        Invalidate(TRUE);
        UpdateWindow();
        return lResult;
    }
    case WM_TIMER:
        // Timers the animation does not claim must reach the base control, which uses its own to
        // repeat steps while a button is held.
        if (OnAnimationTimer(wParam))
            return 0;
        break;
    case WM_UPDATEUISTATE:
        return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); pDC != nullptr && wParam != 0)
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            PaintSpin(*pDC, rcClient);
        }
        return 1;
    }
    case UDM_SETBUDDY:
    {
        const HWND hWndBuddy = reinterpret_cast<HWND>(wParam);
        // Puts the spin directly behind its buddy in z-order, which is where GetEditBuddy and
        // LooksEnabled look with GW_HWNDPREV. The message then goes on to the base, which records
        // the buddy.
        if (hWndBuddy != nullptr && ::IsWindow(hWndBuddy))
            ::SetWindowPos(m_hWnd, hWndBuddy, 0, 0, 0, 0, SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        break;
    }
    default:
        break;
    }
    return CSpinButtonCtrl::WindowProc(message, wParam, lParam);
}
