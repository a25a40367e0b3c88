/*
 * Runs a scroll bar that leaves range and position to the platform's control but draws itself
 * through the paint manager and tracks the mouse on its own. WindowProc is the hub: it sends moves
 * to OnHoverMove, presses to TrackButtonDown, and layout, menu and paint requests to their
 * handlers. TrackButtonDown is a modal message loop that stays inside the call until the press
 * ends; other handlers stop it by setting m_bEndTrackingRequested. m_nTrackingState and
 * m_nCurrentPart are shared by hover, press and painting. Notifications can destroy the window, so
 * code that sends them tests the handle again before it goes on.
 */
#include "toolkit/controls/scroll_bar.h"

#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/controls/scroll_item_wnd.h"
#include "toolkit/controls/scroll_wnd.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/scroll_bar_skin.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtScrollBar, CScrollBar)
IMPLEMENT_DYNCREATE(CExtZoomScrollBar, CExtScrollBar)
IMPLEMENT_DYNCREATE(CExtScrollBarDynamic, CExtScrollBar)

namespace {

// One row of the context menu. OnContextMenuMessage picks a caption by the bar's direction, and
// the id returns as WM_COMMAND to OnScrollCommand.
struct ScrollMenuItem
{
    UINT nCmdID; // 0: a separator
    const char* pszVertical;
    const char* pszHorizontal;
};

// The rows are appended in this order, so the order here is the order on screen.
const ScrollMenuItem g_arrScrollMenuItems[] = {
    {CExtScrollBar::ID_SCROLL_HERE, "Scroll Here", "Scroll Here"},
    {0, nullptr, nullptr},
    {CExtScrollBar::ID_SCROLL_TOP, "Top", "Left Edge"},
    {CExtScrollBar::ID_SCROLL_BOTTOM, "Bottom", "Right Edge"},
    {0, nullptr, nullptr},
    {CExtScrollBar::ID_SCROLL_PAGE_UP, "Page Up", "Page Left"},
    {CExtScrollBar::ID_SCROLL_PAGE_DOWN, "Page Down", "Page Right"},
    {0, nullptr, nullptr},
    {CExtScrollBar::ID_SCROLL_LINE_UP, "Scroll Up", "Scroll Left"},
    {CExtScrollBar::ID_SCROLL_LINE_DOWN, "Scroll Down", "Scroll Right"},
};

// An attached window of the layout: its visibility and (unless its hide
// flag is set) its rectangle in the parent's client coordinates.
struct AttachedWindow
{
    HWND hWnd = nullptr;
    // Asks for the window to be hidden whatever room there is; it then takes no space from the
    // bar.
    bool bHideFlag = false;
    bool bVisible = false;
    // Set during layout when the window would leave the bar too short.
    bool bHide = false;
    CRect rcOld = CRect(0, 0, 0, 0);
    // Starts equal to rcOld. A difference after the layout is what causes the window to be moved.
    CRect rcNew = CRect(0, 0, 0, 0);
};

void RememberAttachedWindow(AttachedWindow& attached, HWND hWnd, bool bHideFlag)
{
    // A dead or missing handle leaves hWnd null, which the layout reads as nothing attached at
    // that end.
    attached.hWnd = hWnd != nullptr && ::IsWindow(hWnd) ? hWnd : nullptr;
    attached.bHideFlag = bHideFlag;
    if (attached.hWnd == nullptr)
        return;
    attached.bVisible = (::GetWindowLong(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    // A window that is to be hidden needs no rectangle, so both stay empty.
    if (bHideFlag)
        return;
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
    if ((::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
        std::swap(rc.left, rc.right);
    attached.rcOld = rc;
    attached.rcNew = rc;
}

} // namespace

CExtScrollBar::CExtScrollBar() : CExtAnimationSingleton(true, 0, 5, 40, nullptr)
{
    // Without ThemedPainting WindowProc hands most messages to the platform's control, so this one
    // flag turns off the drawing, hover and tracking done here.
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pHolder == nullptr || !pHolder->m_bOsNT4Plus)
        m_nStyleA = static_cast<BYTE>(m_nStyleA & ~ThemedPainting);
}

CExtScrollBar::~CExtScrollBar()
{
    // Takes the bar off its animation site, which would otherwise keep a pointer to a client that
    // no longer exists.
    if (CExtAnimationSite* pSite = GetAnimationSite())
        pSite->UnregisterClient(static_cast<CExtAnimationClient*>(this), false);
}

// AutoDelete makes PostNcDestroy delete the object, so instances must come from new and must not
// be deleted by whoever made them once the window exists.
CExtScrollBarDynamic::CExtScrollBarDynamic()
{
    m_nStyleA = static_cast<BYTE>(m_nStyleA | AutoDelete);
}

// Removes first and adds second, so a bit named in both ends up set: old 0x05 with remove 0x01 and
// add 0x02 gives 0x06. The old value is returned so that a caller can put it back. Nothing is
// repainted or measured here.
BYTE CExtScrollBar::ModifyStyleA(BYTE nRemove, BYTE nAdd)
{
    const BYTE nOld = m_nStyleA;
    m_nStyleA = static_cast<BYTE>((m_nStyleA & ~nRemove) | nAdd);
    return nOld;
}

// Works like ModifyStyleA. HookRouting should be set before the window is created, since
// PreSubclassWindow is where the flag leads to the hook being installed.
BYTE CExtScrollBar::ModifyStyleB(BYTE nRemove, BYTE nAdd)
{
    const BYTE nOld = m_nStyleB;
    m_nStyleB = static_cast<BYTE>((m_nStyleB & ~nRemove) | nAdd);
    return nOld;
}

// ZeroThickness is read by MeasureParts, so a change of it shows in the layout after the next
// measuring.
BYTE CExtScrollBar::ModifyHostFlags(BYTE nRemove, BYTE nAdd)
{
    const BYTE nOld = m_nHostFlags;
    m_nHostFlags = static_cast<BYTE>((m_nHostFlags & ~nRemove) | nAdd);
    return nOld;
}

// ---- geometry ------------------------------------------------------------------

int CExtScrollBar::GetBarType() const
{
    // Types 0 and 1 are horizontal bars at the top and bottom edge, 2 and 3 vertical bars at the
    // left and right. Other code relies on this order and tests for horizontal with type <= 1. An
    // explicit type from 0 to 3 wins over the window style.
    if (m_nBarType >= 0 && m_nBarType <= 3)
        return m_nBarType;
    const DWORD dwStyle = m_hWnd != nullptr ? static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)) : 0;
    // Bit 1 is SBS_VERT; bits 2 and 4 align to the top or bottom of a horizontal bar and to the
    // left or right of a vertical one. Style bits 2 give type 0, 4 give type 1, 3 give type 2, and
    // 5 or a plain 1 give type 3. No bits at all end as type 1.
    if ((dwStyle & 3) == 2)
        return 0;
    if ((dwStyle & 5) == 4)
        return 1;
    if ((dwStyle & 3) == 3)
        return 2;
    if ((dwStyle & 5) == 5 || (dwStyle & 1) != 0)
        return 3;
    return 1;
}

// Decides which of two bars leaves the corner free where they meet. Both lose their old corner
// flags, but just this bar, the earlier one in z-order, can get a new one: it is laid out first
// and takes its strip from the whole rectangle, while the other then gets a rectangle that is
// already shortened.
void CExtScrollBar::PairWithScrollBar(CExtScrollBar* pOther)
{
    if (pOther == nullptr || pOther == this || m_hWnd == nullptr || pOther->m_hWnd == nullptr ||
        ::GetWindow(m_hWnd, GW_HWNDNEXT) != pOther->m_hWnd)
        return;
    m_nStyleA = static_cast<BYTE>(m_nStyleA & ~(CornerAtStart | CornerAtEnd));
    pOther->m_nStyleA = static_cast<BYTE>(pOther->m_nStyleA & ~(CornerAtStart | CornerAtEnd));
    // With either bar hidden there is no meeting point, and the visible one may run the full
    // length of its edge.
    if (IsStyleA(NoCornerSpace) || (GetStyle() & WS_VISIBLE) == 0 || (pOther->GetStyle() & WS_VISIBLE) == 0)
        return;
    const int nType = GetBarType();
    const int nOtherType = pOther->GetBarType();
    // A horizontal bar meets a left bar at its start and a right bar at its end. In the branch
    // below, a vertical bar meets a top bar at its start and a bottom bar at its end.
    if (nType <= 1)
    {
        if (nOtherType == 2)
            m_nStyleA |= CornerAtStart;
        else if (nOtherType == 3)
            m_nStyleA |= CornerAtEnd;
    }
    else
    {
        if (nOtherType == 0)
            m_nStyleA |= CornerAtStart;
        else if (nOtherType == 1)
            m_nStyleA |= CornerAtEnd;
    }
}

// Fills the thicknesses, arrow lengths and smallest thumb sizes that the layout and the menu
// commands use. The theme is asked first; a bar without theme painting, or a theme that gives no
// metrics, falls back to the system's sizes.
void CExtScrollBar::MeasureParts()
{
    bool bFromTheme = false;
    if (IsStyleA(ThemedPainting))
        if (CExtPaintManager* pPM = GetPaintManager())
            bFromTheme =
                pPM->GetZoomScrollBarMetrics(&m_nHorzBarHeight, &m_nVertBarWidth, &m_nHorzButtonWidth,
                                             &m_nVertButtonHeight, &m_nMinThumbWidth, &m_nMinThumbHeight, this);
    if (!bFromTheme)
    {
        m_nHorzBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
        m_nVertBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
        m_nHorzButtonWidth = ::GetSystemMetrics(SM_CXHSCROLL);
        m_nVertButtonHeight = ::GetSystemMetrics(SM_CYVSCROLL);
        m_nMinThumbWidth = m_nMinThumbHeight = 9;
    }
    // Applied after either source, so it overrides both. OnSizeParent then takes no room from the
    // parent, while the arrow lengths keep their values.
    if (IsHostFlag(ZeroThickness))
        m_nHorzBarHeight = m_nVertBarWidth = 0;
}

// Builds the geometry anew on each call, so the answer fits the present position and size. A
// disabled bar has no parts to hit, which also keeps it from showing a hot part.
int CExtScrollBar::HitTestPart(POINT ptClient)
{
    if (m_hWnd == nullptr)
        return PART_NONE;
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    return data.m_bEnabled ? data.HitTest(ptClient) : PART_NONE;
}

// ---- painting and animation --------------------------------------------------------

bool CExtScrollBar::PaintBar(CDC& dc)
{
    if (m_hWnd == nullptr)
        return false;
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return false;
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    data.m_bFirstSkinSet = IsStyleA(SkinVariant);
    if (data.m_bEnabled)
    {
        // The pressed look needs a running press with the cursor still on the pressed part. While
        // the cursor is dragged off, PressedOff is set and the part is drawn as hot but not
        // pressed.
        data.m_nHotPart = m_nCurrentPart;
        data.m_bPressed = (m_nTrackingState & Tracking) != 0 && (m_nTrackingState & PressedOff) == 0;
    }
    pPM->PaintScrollBar(dc, data);
    return true;
}

// Animation frames are pictures made by PaintBar, so without themed painting there is nothing to
// fade between.
bool CExtScrollBar::IsAnimationEnabled() const
{
    return IsStyleA(ThemedPainting) && CExtAnimationClient::IsAnimationEnabled();
}

bool CExtScrollBar::IsSiteAnimationEnabled() const
{
    return IsStyleA(ThemedPainting) && CExtAnimationSite::IsSiteAnimationEnabled();
}

bool CExtScrollBar::CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind)
{
    // The picture is the bar's real look, never a frame of a running
    // cross-fade.
    LockAnimation();
    PaintBar(dc);
    UnlockAnimation();
    return CExtAnimationClient::CaptureFrame(dc, rcElement, bStart, nAnimationKind);
}

const CExtAnimationParameters* CExtScrollBar::GetAnimationParameters(int nAnimationKind)
{
    return CExtPmAnimationServices::GetAnimationParameters(nAnimationKind, static_cast<CWnd*>(this), this, 0);
}

void CExtScrollBar::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    CExtAnimationSingleton::OnPaintManagerChanged(pPM);
    // Another theme may have other sizes; without a new measuring the layout and the Scroll Here
    // arithmetic would go on with the old ones.
    if (IsStyleA(ThemedPainting))
        MeasureParts();
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

// Ends a running fade and drops its pictures, which no longer match once the position, size or
// window has changed. The element rectangle becomes the present client area, or empty without a
// window.
void CExtScrollBar::ResetAnimation()
{
    StopClientAnimation(this);
    EmptyAnimationState();
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        GetClientRect(&rcClient);
    SetElementRect(rcClient);
}

void CExtScrollBar::InvalidateBar()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // Paint messages wait until the queue has no input left. While the bar holds the mouse it
    // paints at once, so that the thumb keeps up with a drag.
    if (GetCaptureWindow() == m_hWnd)
        UpdateWindow();
}

LRESULT CExtScrollBar::OnPaintMessage()
{
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    if (IsStyleA(ThemedPainting))
    {
        // A false result means no fade is running, and the plain picture is drawn instead.
        if (!PaintAnimationFrame(dc))
            PaintBar(dc);
    }
    else
        CScrollBar::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    return 0;
}

// ---- positions ---------------------------------------------------------------------

bool CExtScrollBar::IsStateChangeMessage(UINT message) const
{
    // An unthemed bar is drawn by the platform, so its immediate repainting is wanted and the
    // message needs no special care.
    if (!IsStyleA(ThemedPainting))
        return false;
    switch (message)
    {
    // These messages make the platform's control redraw itself straight away; WindowProc wraps
    // them so that this drawing is held back.
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_ENABLE_ARROWS:
    case SBM_SETRANGEREDRAW:
    case SBM_SETSCROLLINFO:
        return true;
    default:
        return false;
    }
}

int CExtScrollBar::GetScrollPosition(bool bTrack) const
{
    if (m_hWnd == nullptr)
        return 0;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = bTrack ? SIF_TRACKPOS : SIF_POS;
    // The call comes back to this window as SBM_GETSCROLLINFO. During a press WindowProc puts
    // m_nTrackedPos into the answer, so with bTrack set the result is the position the loop last
    // reported.
    if (::GetScrollInfo(m_hWnd, SB_CTL, &si))
        return bTrack ? si.nTrackPos : si.nPos;
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

// The one place where a new position is stored, drawn and reported. With bTrack set it changes
// just m_nTrackedPos and leaves the control's settled position alone; otherwise it writes the
// control too.
void CExtScrollBar::SetScrollPosition(int nPos, bool bTrack, bool bRedraw, bool bNotify)
{
    if (m_hWnd == nullptr)
        return;
    ResetAnimation();
    m_nTrackedPos = nPos;
    // The platform keeps no track position that could be written: the
    // tracked position answers for it (SBM_GETSCROLLINFO) and the bar is
    // repainted below. A written position repaints through the state-change
    // handling.
    bool bSkipRepaint = false;
    if (!bTrack)
    {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_POS;
        si.nPos = nPos;
        ::SetScrollInfo(m_hWnd, SB_CTL, &si, bRedraw ? TRUE : FALSE);
        SCROLLINFO siCheck = {};
        siCheck.cbSize = sizeof(siCheck);
        siCheck.fMask = SIF_POS;
        // When the control answers, the write above already went through WindowProc's state-change
        // handling, which repaints a themed bar, so a second repaint is skipped. Otherwise the
        // older call is tried.
        if (::GetScrollInfo(m_hWnd, SB_CTL, &siCheck))
            bSkipRepaint = IsStyleA(ThemedPainting);
        else
            ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw ? TRUE : FALSE);
    }
    // Kept in a local because the notification below may destroy the window, and the object with
    // it when AutoDelete is set.
    const HWND hWnd = m_hWnd;
    // Arrow and page presses are reported by TrackButtonDown with their own step codes, so a
    // position code is sent for the thumb alone. A bar with NcHostBar is the exception and reports
    // a position for any part.
    if (bNotify && IsWindowEnabled() && (m_nCurrentPart == PART_THUMB || IsHostFlag(NcHostBar)))
        NotifyParent(bTrack ? SB_THUMBTRACK : SB_THUMBPOSITION, nPos);
    if (!bSkipRepaint && bRedraw && ::IsWindow(hWnd))
        InvalidateBar();
}

// Just 16 bits of the position fit into wParam: 70000 arrives as 4464. A receiver with larger
// ranges has to ask the bar with GetScrollInfo, which during a press also gives the tracked
// position.
void CExtScrollBar::NotifyParent(UINT nCode, int nPos)
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    const bool bHorz = GetBarType() <= 1;
    ::SendMessage(hWndParent, bHorz ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(nCode, static_cast<WORD>(nPos)),
                  reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- mouse tracking ------------------------------------------------------------------

namespace {

// The rectangle of a part in a bar's geometry (empty for none).
CRect ScrollBarPartRect(const CExtPaintManager::PAINTSCROLLBARDATA& data, int nPart)
{
    switch (nPart)
    {
    case CExtScrollBar::PART_ARROW_FIRST:
        return data.m_rcArrowFirst;
    case CExtScrollBar::PART_ARROW_SECOND:
        return data.m_rcArrowSecond;
    case CExtScrollBar::PART_THUMB:
        return data.m_rcThumb;
    case CExtScrollBar::PART_PAGE_BEFORE:
        return data.m_rcPageBefore;
    case CExtScrollBar::PART_PAGE_AFTER:
        return data.m_rcPageAfter;
    default:
        return CRect(0, 0, 0, 0);
    }
}

// The limit and range of a bar's scroll information, and a step held to the
// range.
struct ScrollBarTrackLimits
{
    int nMin = 0;
    int nLimit = 0;
    // Wider than int because the distance from the lowest to the highest int, 4294967295, does not
    // fit in one.
    long long nRange = 0;
};

// With range 0 to 99 and page 10 the limit is 99 - 10 + 1 = 90 and the range 90: at position 90
// the last page, 90 to 99, is in view. When the page is larger than the content, say 0 to 9 with
// page 20, the limit falls back to the minimum and the range to 0. The sums are done in 64 bits so
// that extreme ranges do not overflow.
ScrollBarTrackLimits ReadTrackLimits(HWND hWnd)
{
    ScrollBarTrackLimits limits;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    // A failed query returns zeros. The zero range brings the step down to 0 and lets the tracking
    // loop end.
    if (!::GetScrollInfo(hWnd, SB_CTL, &si))
        return limits;
    // The page is unsigned and can exceed an int, so it is capped before it enters signed
    // arithmetic.
    const long long nPage = std::min<UINT>(si.nPage, 0x7FFFFFFF);
    limits.nMin = si.nMin;
    limits.nLimit = static_cast<int>(std::max<long long>(si.nMin, static_cast<long long>(si.nMax) - nPage + 1));
    limits.nRange = std::max<long long>(0, static_cast<long long>(si.nMax) - si.nMin - nPage + 1);
    return limits;
}

// Covers the left, right and middle buttons, whose message codes are consecutive. The extra
// buttons lie outside this range.
bool IsClientButtonMessage(UINT message)
{
    return message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK;
}

// Starts at the left button's release, not at its press, so a left press message does not end the
// tracking. Other button events do, in client and non-client areas alike.
bool IsEndingButtonMessage(UINT message)
{
    return (message >= WM_LBUTTONUP && message <= WM_MBUTTONDBLCLK) || message == WM_XBUTTONDOWN ||
           message == WM_XBUTTONUP || message == WM_XBUTTONDBLCLK ||
           (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK);
}

// Used to keep mouse input from the other windows while a popup-hosted bar is pressed, hence the
// hover and leave messages as well as moves and buttons.
bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_NCMOUSEMOVE ||
           (message >= WM_NCLBUTTONDOWN && message <= WM_NCXBUTTONDBLCLK) || message == WM_MOUSEHOVER ||
           message == WM_MOUSELEAVE || message == WM_NCMOUSEHOVER || message == WM_NCMOUSELEAVE;
}

} // namespace

// A hook-routed bar does not take the real capture, so a flag stands in for it. Hover and painting
// code ask here and need not know which of the two ways is in use.
HWND CExtScrollBar::GetCaptureWindow() const
{
    if (IsStyleB(HookRouting) && IsStyleB(SimulatedCapture))
        return m_hWnd;
    return ::GetCapture();
}

void CExtScrollBar::CaptureMouse()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && ::GetCapture() != m_hWnd)
    {
        // With hook routing the popup host keeps the real capture, and taking it away would
        // disturb the host; setting the flag is then all that happens.
        m_nStyleB |= SimulatedCapture;
        if (!IsStyleB(HookRouting))
            ::SetCapture(m_hWnd);
    }
    else
        m_nStyleB = static_cast<BYTE>(m_nStyleB & ~SimulatedCapture);
}

void CExtScrollBar::ReleaseMouse()
{
    // The flag is cleared before the real capture is given up, because ReleaseCapture sends
    // WM_CAPTURECHANGED back into WindowProc during the call.
    m_nStyleB = static_cast<BYTE>(m_nStyleB & ~SimulatedCapture);
    if (!IsStyleB(HookRouting) && m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// Takes a picture of the bar before and after fnChange, and the animation fades between the two.
// fnChange runs in any case, also when the bar is hidden or animation is off. With
// bStartOnlyWithEnd the first picture is taken only if GetAnimationImage(true) already holds one.
void CExtScrollBar::AnimateChange(int nAnimationKind, const std::function<void()>& fnChange, bool bStartOnlyWithEnd)
{
    const HWND hWnd = m_hWnd;
    const bool bAnimate = hWnd != nullptr && ::IsWindow(hWnd) && IsAnimationEnabled() && ::IsWindowVisible(hWnd);
    if (bAnimate && (!bStartOnlyWithEnd || !GetAnimationImage(true).IsEmpty()))
        CaptureHostState(false, nAnimationKind);
    fnChange();
    // fnChange may notify the parent, which may destroy the bar, so the saved handle is tested
    // before any member is used again.
    if (bAnimate && ::IsWindow(hWnd))
        CaptureHostState(true, nAnimationKind);
}

void CExtScrollBar::OnHoverMove(POINT pt)
{
    // During a press the tracking loop owns the state and the current part; a hover update would
    // overwrite them.
    if ((m_nTrackingState & Tracking) != 0)
        return;
    const HWND hWnd = m_hWnd;
    CPoint ptScreen(pt);
    ClientToScreen(&ptScreen);
    // With the mouse captured, moves arrive from outside the bar too, and a window may also lie
    // over it. Asking which window is at the point settles both cases.
    const bool bOver = ::WindowFromPoint(ptScreen) == hWnd;
    if ((m_nTrackingState & Hovering) != 0 && !bOver)
    {
        AnimateChange(ANIM_LEAVE, [this] {
            m_nTrackingState = static_cast<BYTE>(m_nTrackingState & ~Hovering);
            m_nCurrentPart = PART_NONE;
        });
        // WM_CANCELMODE releases the capture and clears what is left of the state. It comes after
        // the change above, so that the fade starts from the hovered look.
        if (::IsWindow(hWnd) && GetCaptureWindow() == hWnd)
            SendMessage(WM_CANCELMODE);
        if (!::IsWindow(hWnd))
            return;
        HidePartTip();
        Invalidate();
        UpdateWindow();
        return;
    }
    const int nPart = HitTestPart(pt);
    if ((m_nTrackingState & Hovering) != 0)
    {
        // Moves within the same part are frequent and change nothing on screen, so they cause
        // neither a fade nor a repaint.
        if (nPart != m_nCurrentPart)
        {
            AnimateChange(ANIM_HOVER_CHANGE, [this, nPart] { m_nCurrentPart = nPart; });
            if (!::IsWindow(hWnd))
                return;
            Invalidate();
            UpdateWindow();
        }
    }
    else
    {
        const bool bChanged = nPart != m_nCurrentPart;
        AnimateChange(ANIM_HOVER_CHANGE, [this, nPart] {
            m_nTrackingState |= Hovering;
            m_nCurrentPart = nPart;
        });
        if (!::IsWindow(hWnd))
            return;
        if (bChanged)
        {
            Invalidate();
            UpdateWindow();
        }
    }
    // The capture is taken on entry so that the first move outside is still delivered here;
    // without it the bar would stay hot after the cursor had left.
    if (GetCaptureWindow() != hWnd)
        CaptureMouse();
    if (::IsWindow(hWnd))
        UpdatePartTip(GetTipWindow(), m_nCurrentPart, false);
}

// Asked by the press's repeat ticks and tracking: the buttons as they are
// now (physically) are what is meant.
bool CExtScrollBar::IsPressStillOn(bool bInsideMenu) const
{
    const bool bSwapped = ::GetSystemMetrics(SM_SWAPBUTTON) != 0;
    // GetAsyncKeyState reports the physical buttons. With the buttons swapped in the system
    // settings, the one that presses is the physical right button.
    const int nPressing = bSwapped ? VK_RBUTTON : VK_LBUTTON;
    const int nOther = bSwapped ? VK_LBUTTON : VK_RBUTTON;
    // The pressing button must be down and both others up, so pressing a second button ends the
    // tracking.
    if ((::GetAsyncKeyState(nPressing) & 0x8000) == 0 || (::GetAsyncKeyState(nOther) & 0x8000) != 0 ||
        (::GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0)
        return false;
    // A menu that opens during the press ends it, unless the bar itself sits inside the menu that
    // is tracking.
    return bInsideMenu || !CExtPopupMenuWnd::IsAnyMenuTracking();
}

// Handles a whole press, from the first look change to SB_ENDSCROLL, before it returns. Arrows and
// page areas step by timer, the thumb follows the cursor. Any notification or dispatched message
// may destroy the window and, with AutoDelete, the object; the local hWnd is therefore what gets
// tested, and once it is dead no member may be used.
void CExtScrollBar::TrackButtonDown(POINT ptPress)
{
    if (m_hWnd == nullptr || (m_nTrackingState & Tracking) != 0)
        return;
    const HWND hWnd = m_hWnd;
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    const int nPart = data.m_bEnabled ? data.HitTest(ptPress) : PART_NONE;
    // A press that hits no part, or a disabled bar, cancels the hover state and releases the
    // mouse; no tracking begins and no notification is sent.
    if (nPart == PART_NONE || !IsWindowEnabled())
    {
        HidePartTip();
        SendMessage(WM_CANCELMODE);
        if (::IsWindow(hWnd))
        {
            Invalidate();
            UpdateWindow();
        }
        return;
    }
    // Activation runs the parent's handlers, and those may destroy the bar, hence the test right
    // after it.
    if (!IsStyleB(PopupHosted))
    {
        ActivateTopParent();
        if (!::IsWindow(hWnd))
            return;
    }
    // The loop below reads the message queue itself. The hook is taken off for that time so that
    // mouse input does not also arrive by the other route, and it is put back at the end.
    const bool bHooked = IsStyleB(HookRouting);
    if (bHooked)
        UnhookSpy();
    const bool bHorz = data.m_bHorzBar;
    const int nStartPos = GetScrollPosition(false);
    // Cleared before the loop, since a request left from an earlier press would end this one at
    // once.
    m_bEndTrackingRequested = false;
    AnimateChange(ANIM_PRESS, [this, nPart] {
        m_nCurrentPart = nPart;
        m_nTrackingState = static_cast<BYTE>(Tracking | Hovering);
    });
    if (!::IsWindow(hWnd))
        return;
    Invalidate();
    UpdateWindow();
    UpdatePartTip(GetTipWindow(), nPart, true);
    // Stored before ButtonTracking goes on. From that flag onwards SBM_GETSCROLLINFO answers track
    // queries with this value, which would otherwise still be the -1 of the idle state.
    m_nTrackedPos = nStartPos;
    m_nTrackingState |= ButtonTracking;
    // The area in which a held arrow or page area keeps stepping. rebuildGeometry refreshes it
    // after each step, since the page areas change as the thumb moves.
    CRect rcStay = ScrollBarPartRect(data, nPart);

    // The steps: the scroll window's line and page sizes, else the page of
    // the scroll information and the line step.
    CWnd* pParent = GetParent();
    CExtScrollWnd* pScrollWnd = dynamic_cast<CExtScrollWnd*>(pParent);
    // In virtual mode the item window moves the position itself. The loop then sends the step
    // codes but does not write positions while the button is held.
    bool bVirtual = false;
    if (CExtScrollItemWnd* pItemWnd = dynamic_cast<CExtScrollItemWnd*>(pScrollWnd))
        bVirtual =
            (bHorz ? pItemWnd->GetScrollModeH() : pItemWnd->GetScrollModeV()) == CExtScrollItemWnd::SCROLL_MODE_VIRTUAL;
    const bool bDecrease = nPart == PART_ARROW_FIRST || nPart == PART_PAGE_BEFORE;
    int nStep = 0;
    // The thumb keeps step 0, so no first tick is posted for it and it moves with the cursor
    // alone.
    if (nPart != PART_THUMB)
    {
        const int nDirection = bDecrease ? -1 : 1;
        if (pScrollWnd != nullptr)
        {
            const CSize size = (nPart == PART_ARROW_FIRST || nPart == PART_ARROW_SECOND)
                                   ? pScrollWnd->GetLineSize(nDirection)
                                   : pScrollWnd->GetPageSize(nDirection);
            nStep = bHorz ? size.cx : size.cy;
        }
        else if (nPart == PART_PAGE_BEFORE || nPart == PART_PAGE_AFTER)
        {
            SCROLLINFO si = {};
            si.cbSize = sizeof(si);
            si.fMask = SIF_PAGE;
            // The page from the scroll information is the step for page areas when the parent is
            // no scroll window. If the query fails, nStep stays 0 and the line step below replaces
            // it.
            if (::GetScrollInfo(hWnd, SB_CTL, &si))
                nStep = static_cast<int>(std::min<UINT>(si.nPage, 0x7FFFFFFF));
        }
        else
            nStep = GetLineStep();
        // A window may report no line or page size. At least 1 is used, because a step of 0 would
        // leave a held arrow without effect.
        if (nStep < 1)
            nStep = std::max(1, GetLineStep());
    }
    ScrollBarTrackLimits limits = ReadTrackLimits(hWnd);
    // A step wider than the range is cut to it. For a range of 0 this gives 0, and then no timer
    // is started.
    if (nStep > limits.nRange)
        nStep = static_cast<int>(limits.nRange);
    // Remembered now because nStep can shrink to 0 while timers are already running; the clean-up
    // after the loop goes by this value.
    const bool bStepUsed = nStep != 0;
    // A bar standing in for a standard control's own bar reports every move
    // as a thumb position: such controls take their track position from
    // their own non-client bar and ignore thumb-track notifications.
    const bool bMovesAsTrack = !IsHostFlag(NcHostBar);

    // A bar inside a popup menu goes on while that menu tracks.
    const bool bInsideMenu = CExtScrollWnd::IsInsideTrackingPopupMenu(hWnd);

    // The press-time geometry of a thumb drag.
    const int nTrackLength =
        bHorz ? data.m_rcTrack.right - data.m_rcTrack.left : data.m_rcTrack.bottom - data.m_rcTrack.top;
    const int nThumbLength =
        bHorz ? data.m_rcThumb.right - data.m_rcThumb.left : data.m_rcThumb.bottom - data.m_rcThumb.top;
    // The pixels the thumb can travel: a track of 200 and a thumb of 50 leave 150. It is fixed at
    // press time so that the same cursor distance means the same scroll distance during the whole
    // drag.
    const int nSpan = nTrackLength - nThumbLength;
    CPoint ptPressScreen(ptPress);
    // The press point is kept in screen coordinates, so the distance stays right even if the bar
    // itself is moved during the drag.
    ClientToScreen(&ptPressScreen);

    CaptureMouse();
    // The first step is posted as a tick instead of being done here, so that it runs through the
    // same code as the repeats.
    if (bStepUsed)
        ::PostMessage(hWnd, WM_TIMER, TIMER_ID_FIRST_TICK, 0);

    int nPos = nStartPos;
    // Run after each step or move, because the parent may have answered a notification with a new
    // range or page. It reads limits and part area again, cuts the step to the new range, and
    // compares the cursor's part with the pressed one.
    const auto rebuildGeometry = [&](const CPoint& ptClient) {
        CExtPaintManager::PAINTSCROLLBARDATA dataNow(this, false, PART_NONE, 0);
        limits = ReadTrackLimits(hWnd);
        if (nStep > limits.nRange)
            nStep = static_cast<int>(limits.nRange);
        rcStay = ScrollBarPartRect(dataNow, nPart);
        const bool bOver = dataNow.HitTest(ptClient) == nPart;
        // Both sides say whether the pressed look is on. When they agree nothing has changed, and
        // neither fade nor repaint is needed.
        if (bOver == ((m_nTrackingState & PressedOff) == 0))
            return;
        AnimateChange(ANIM_PRESS_CHANGE, [this, bOver] {
            m_nTrackingState =
                static_cast<BYTE>(bOver ? (m_nTrackingState & ~PressedOff) : (m_nTrackingState | PressedOff));
        });
        if (::IsWindow(hWnd))
        {
            Invalidate();
            UpdateWindow();
        }
    };
    // Used when the cursor is off the stepping area. It pauses the press without ending it: the
    // timer goes on, and stepping resumes when the cursor comes back.
    const auto markPressedOff = [&] {
        if ((m_nTrackingState & PressedOff) == 0)
        {
            m_nTrackingState |= PressedOff;
            Invalidate();
        }
        HidePartTip();
    };

    bool bEnd = false;
    while (::IsWindow(hWnd) && !bEnd && !m_bEndTrackingRequested && (m_nTrackingState & Tracking) != 0)
    {
        MSG msg = {};
        // The message is looked at without being removed. One that ends the press thus stays in
        // the queue and gets its normal handling after the loop, while the branches below remove
        // those they use.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            // Nothing to wait for once the press is over (a press that was
            // sent, not clicked).
            if (!IsPressStillOn(bInsideMenu))
                break;
            ::WaitMessage();
            continue;
        }
        bool bTick = false, bThumbMove = false, bPassOn = false;
        switch (msg.message)
        {
        case WM_MOUSEMOVE:
            if (nPart == PART_THUMB)
            {
                if (!IsPressStillOn(bInsideMenu))
                    bEnd = true;
                else
                {
                    ::PeekMessage(&msg, msg.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
                    bThumbMove = true;
                }
                break;
            }
            if (nStep == 0)
            {
                bPassOn = true;
                break;
            }
            // A move is handled like a tick, so the pressed look follows the cursor without
            // waiting for the timer.
            bTick = true;
            break;
        case WM_TIMER:
            if (!IsPressStillOn(bInsideMenu))
            {
                bEnd = true;
                break;
            }
            // Ticks of other windows and the bar's own animation timers are none of the three
            // repeat timers and are dispatched as usual.
            if (msg.hwnd != hWnd || msg.wParam < TIMER_ID_FIRST_TICK || msg.wParam > TIMER_ID_REPEAT)
            {
                bPassOn = true;
                break;
            }
            bTick = true;
            break;
        case WM_CAPTURECHANGED:
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            bEnd = true;
            break;
        default:
            // Each other message is also a chance to notice that the button is up, in case the
            // release itself went to another window.
            if (IsEndingButtonMessage(msg.message) || !IsPressStillOn(bInsideMenu))
                bEnd = true;
            else
                bPassOn = true;
            break;
        }
        if (bTick)
        {
            if (msg.message == WM_MOUSEMOVE && !IsPressStillOn(bInsideMenu))
            {
                bEnd = true;
                break;
            }
            ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            // The repeat runs in three stages. The posted first tick steps and starts the longer
            // delay timer; when that fires it is replaced by the shorter repeat timer, which runs
            // until the clean-up. Each stage also makes a step.
            if (msg.message == WM_TIMER)
            {
                if (msg.wParam == TIMER_ID_FIRST_TICK)
                    ::SetTimer(hWnd, TIMER_ID_DELAY, m_nRepeatDelayMs, nullptr);
                else if (msg.wParam == TIMER_ID_DELAY)
                {
                    ::KillTimer(hWnd, TIMER_ID_DELAY);
                    // Lets pending painting through before the fast repeat begins. That dispatches
                    // messages, so the window is tested before the next timer is set.
                    PumpPaintMessages(true, true, true);
                    if (!::IsWindow(hWnd))
                        break;
                    ::SetTimer(hWnd, TIMER_ID_REPEAT, m_nRepeatPeriodMs, nullptr);
                }
            }
            // The cursor's present place is read, not the message's, since a timer message carries
            // no point and a queued move may be out of date.
            CPoint pt;
            ::GetCursorPos(&pt);
            ScreenToClient(&pt);
            bool bStepNow = rcStay.PtInRect(pt) != FALSE;
            if (bStepNow && (nPart == PART_PAGE_BEFORE || nPart == PART_PAGE_AFTER))
            {
                // A page area steps until the thumb arrives under the cursor.
                CExtPaintManager::PAINTSCROLLBARDATA dataNow(this, false, PART_NONE, 0);
                const CRect rcPart = ScrollBarPartRect(dataNow, nPart);
                const int c = bHorz ? pt.x : pt.y;
                // For a press at 40 in the area before the thumb, stepping goes on while the
                // thumb's leading edge is beyond 40. Once a step brings that edge to 35, the test
                // 40 < 35 fails and the page steps stop under the cursor.
                const int nThumbLeading = bHorz ? dataNow.m_rcThumb.left : dataNow.m_rcThumb.top;
                const int nThumbTrailing = bHorz ? dataNow.m_rcThumb.right : dataNow.m_rcThumb.bottom;
                bStepNow = dataNow.HitTest(pt) == nPart && rcPart.PtInRect(pt) &&
                           (nPart == PART_PAGE_BEFORE ? c < nThumbLeading : c >= nThumbTrailing);
            }
            if (!bStepNow)
                markPressedOff();
            else
            {
                // Held to the ends of the range: with limit 90 and step 10, position 85 goes to
                // 90, and position 3 goes back to 0. nPos is the loop's own count and is not read
                // back from the control.
                nPos = bDecrease ? std::max(limits.nMin, nPos - nStep) : std::min(limits.nLimit, nPos + nStep);
                // At an end of the range the position no longer changes, and the parent is left in
                // peace unless NotifyUnchangedPosition asks for the repeats.
                if ((nPos != GetScrollPosition(true) || (m_nStyleC & NotifyUnchangedPosition) != 0) &&
                    ::GetParent(hWnd) != nullptr)
                {
                    if (IsStyleB(SendStepNotifications))
                    {
                        // Indexed by part: first arrow, second arrow, thumb, page before, page
                        // after. The thumb's entry is a filler. The same codes serve horizontal
                        // bars, where SB_LINELEFT equals SB_LINEUP and so on.
                        static const UINT s_arrCodes[] = {0, SB_LINEUP, SB_LINEDOWN, 0, SB_PAGEUP, SB_PAGEDOWN};
                        NotifyParent(s_arrCodes[nPart], 0);
                    }
                    // The step code goes out first and the position is written after it, so a
                    // parent that handles the code still finds the old position in the control.
                    if (::IsWindow(hWnd) && !bVirtual)
                        SetScrollPosition(nPos, bMovesAsTrack, true, true);
                    if (::IsWindow(hWnd))
                        UpdatePartTip(GetTipWindow(), nPart, true);
                }
            }
            if (::IsWindow(hWnd))
                rebuildGeometry(pt);
        }
        else if (bPassOn)
        {
            if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                continue;
            // The quit message has just been taken from the queue. It is posted again so that the
            // program's own message loop sees it too, and this loop ends.
            if (msg.message == WM_QUIT)
            {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                bEnd = true;
            }
            else if (!(IsStyleB(PopupHosted) && IsMouseMessage(msg.message)))
            {
                // A popup host passes no mouse input on; everything else,
                // other windows' timers among it, is dispatched.
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
        // A range of 0 means the content now fits its view, so there is nothing left to scroll and
        // the press ends.
        if (!::IsWindow(hWnd) || bEnd || limits.nRange == 0)
            break;
        if (bThumbMove)
        {
            // A thumb as long as its track has nowhere to go; the test also keeps the division
            // below from a zero span.
            if (nSpan < 1)
                break;
            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            // Measured from the press point, not from the last move, so rounding does not add up
            // and returning the cursor to its start restores the starting position.
            const int nDelta = bHorz ? ptCursor.x - ptPressScreen.x : ptCursor.y - ptPressScreen.y;
            const int nAbs = std::min(std::abs(nDelta), nSpan);
            // With range 90 and span 150, a move of 50 pixels gives 30, so a start at 20 becomes
            // 50. A move of -100 gives -60, and the result -40 is then held to the minimum 0.
            // Capping the distance at the span keeps the result within the range.
            const int nMove = ::MulDiv(static_cast<int>(std::min<long long>(limits.nRange, 0x7FFFFFFF)), nAbs, nSpan);
            const long long nNew = static_cast<long long>(nStartPos) + (nDelta < 0 ? -nMove : nMove);
            nPos = static_cast<int>(std::clamp<long long>(nNew, limits.nMin, limits.nLimit));
            if (!bVirtual && (nPos != GetScrollPosition(true) || (m_nStyleC & NotifyUnchangedPosition) != 0))
            {
                SetScrollPosition(nPos, bMovesAsTrack, true, true);
                if (::IsWindow(hWnd))
                    UpdatePartTip(GetTipWindow(), nPart, true);
            }
            if (::IsWindow(hWnd))
            {
                CPoint pt(ptCursor);
                ScreenToClient(&pt);
                rebuildGeometry(pt);
            }
        }
    }
    if (!::IsWindow(hWnd))
        return;
    // Either timer can still be running, depending on how far the repeat got. Stopping one that
    // was not set does no harm.
    if (bStepUsed)
    {
        ::KillTimer(hWnd, TIMER_ID_DELAY);
        ::KillTimer(hWnd, TIMER_ID_REPEAT);
    }
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    ScreenToClient(&ptCursor);
    AnimateChange(
        ANIM_PRESS_CHANGE,
        [&] {
            // The settled position is written before the state is cleared. m_nCurrentPart still
            // names the pressed part then, and SetScrollPosition needs that to send
            // SB_THUMBPOSITION after a thumb drag. A virtual window that got step codes has
            // already moved itself.
            if (!(bVirtual && IsStyleB(SendStepNotifications)))
                SetScrollPosition(nPos, false, true, true);
            if (!::IsWindow(hWnd))
                return;
            m_nTrackingState = static_cast<BYTE>(m_nTrackingState & ~(Tracking | PressedOff | Hovering));
            m_nCurrentPart = PART_NONE;
            // Lights the part under the cursor at once, so that the fade runs from pressed to hot
            // and not by way of the idle look.
            if (IsAnimationEnabled())
                m_nCurrentPart = HitTestPart(ptCursor);
        },
        true);
    if (!::IsWindow(hWnd))
        return;
    Invalidate();
    UpdateWindow();
    // Cleared after the final position was reported, so a handler of that notification could still
    // read the tracked position.
    m_nTrackingState = static_cast<BYTE>(m_nTrackingState & ~ButtonTracking);
    m_nTrackedPos = -1;
    m_bEndTrackingRequested = false;
    ReleaseMouse();
    UpdatePartTip(GetTipWindow(), m_nCurrentPart, false);
    // Sent last, when the bar is idle again and the mouse is released, so the parent can react
    // freely. It may also destroy the bar, which is why the handle is tested before the hook goes
    // back on.
    NotifyParent(SB_ENDSCROLL, 0);
    if (bHooked && ::IsWindow(hWnd))
        RehookSpy();
}

void CExtScrollBar::RehookSpy()
{
    // The same set of flags as in PreSubclassWindow; the two must stay equal, or the bar would
    // behave differently after its first press.
    HookSpy(HSF_MOUSE_MOVE | HSF_MOUSE_MOVE_NC | HSF_MOUSE_CLICK | HSF_MOUSE_CLICK_NC | HSF_CALL_WND_PROC |
            HSF_SECOND_CHANCE);
}

// ---- part tips ---------------------------------------------------------------------------

CExtPopupMenuTipWnd* CExtScrollBar::GetTipWindow()
{
    // Null when tips are off. Callers hand the result straight to UpdatePartTip, which accepts
    // null and then does nothing.
    return IsStyleB(ShowTips) ? CExtPopupMenuSite::GetSite().GetTipWnd() : nullptr;
}

bool CExtScrollBar::GetPartTipInfo(int nPart, bool bTracking, CRect& rcScreen, CString& strText)
{
    // False for a part outside the five real ones, PART_NONE among them, and during a press unless
    // TipsWhileTracking is set. The outputs are then left untouched.
    if (!IsStyleB(ShowTips) || (bTracking && !IsStyleB(TipsWhileTracking)) || nPart < PART_ARROW_FIRST ||
        nPart > PART_PAGE_AFTER || m_hWnd == nullptr)
        return false;
    // The texts are kept in the order 1, 2, 4, 5, 3.
    static const int s_arrTextIndex[] = {0, 0, 1, 4, 2, 3};
    strText = m_arrPartTips[s_arrTextIndex[nPart]];
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    rcScreen = ScrollBarPartRect(data, nPart);
    ClientToScreen(&rcScreen);
    return true;
}

void CExtScrollBar::HidePartTip()
{
    // An empty rectangle means that this bar shows no tip. The tip window belongs to the menu site
    // and may be showing something for another control, which must not be hidden from here.
    if (m_rcShownTip.IsRectEmpty())
        return;
    m_rcShownTip.SetRectEmpty();
    if (CExtPopupMenuTipWnd* pTip = CExtPopupMenuSite::GetSite().FindTipWnd())
        if (pTip->GetSafeHwnd() != nullptr)
            pTip->Hide();
}

void CExtScrollBar::ShowPartTip(CExtPopupMenuTipWnd* pTip, const CRect& rcScreen, const CString& strText,
                                bool bTracking)
{
    if (pTip == nullptr)
        return;
    if (!IsStyleB(ShowTips) || (bTracking && !IsStyleB(TipsWhileTracking)))
    {
        m_rcShownTip.SetRectEmpty();
        pTip->Hide();
        return;
    }
    // A held arrow asks for its tip on each step. When place and text are unchanged the tip stays
    // as it is and does not flicker.
    if (pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible() && m_rcShownTip == rcScreen &&
        pTip->GetText() == strText)
        return;
    pTip->SetTipStyle(GetBarType() == 1 ? 8 : 6);
    pTip->SetText(strText);
    m_rcShownTip = rcScreen;
    pTip->ShowAtRect(this, rcScreen, false);
    // Draws the new tip at once, since the tracking loop would otherwise get to its paint messages
    // later.
    if (bTracking)
        PumpPaintMessages(true, true, true);
}

void CExtScrollBar::UpdatePartTip(CExtPopupMenuTipWnd* pTip, int nPart, bool bTracking)
{
    if (pTip == nullptr)
        return;
    CRect rc;
    CString strText;
    // A part without a text hides whatever tip was up, so the tip of the part just left does not
    // stay behind.
    if (!GetPartTipInfo(nPart, bTracking, rc, strText) || strText.IsEmpty())
    {
        m_rcShownTip.SetRectEmpty();
        pTip->Hide();
        return;
    }
    ShowPartTip(pTip, rc, strText, bTracking);
}

CExtNCSB_ScrollContainer* CExtScrollBar::GetNcsbContainer() const
{
    // Looks among the permanent window objects, so no temporary wrapper is made. The result is
    // null for a bar whose parent is an ordinary window.
    return m_hWnd != nullptr ? dynamic_cast<CExtNCSB_ScrollContainer*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)))
                             : nullptr;
}

// ---- hook routing ------------------------------------------------------------------------

bool CExtScrollBar::OnHookSpyMouseClickMsg(MSG* pMSG)
{
    // Messages for the bar's own window reach WindowProc without help, and routing them again
    // would handle them twice.
    if (pMSG == nullptr || !IsStyleA(ThemedPainting) || m_hWnd == nullptr || !::IsWindow(m_hWnd) ||
        !IsWindowVisible() || !IsWindowEnabled() || pMSG->hwnd == m_hWnd)
        return false;
    UINT message = pMSG->message;
    CPoint pt(static_cast<short>(LOWORD(pMSG->lParam)), static_cast<short>(HIWORD(pMSG->lParam)));
    // Non-client and client button codes run in the same order, so a fixed offset turns one into
    // the other: WM_NCRBUTTONDOWN 0xA4 becomes 0xA4 - 0xA1 + 0x201 = 0x204, WM_RBUTTONDOWN.
    if (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK)
        message = message - WM_NCLBUTTONDOWN + WM_LBUTTONDOWN; // the point is already in screen coordinates
    else if (IsClientButtonMessage(message))
        ::ClientToScreen(pMSG->hwnd, &pt);
    else
        return false;
    // The message belongs to another window, so it is taken over only when the bar is really the
    // topmost window at that point.
    if (::WindowFromPoint(pt) != m_hWnd)
        return false;
    ScreenToClient(&pt);
    m_nStyleB |= SimulatedCapture;
    ::CallWindowProc(reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)), m_hWnd, message, pMSG->wParam,
                     MAKELPARAM(pt.x, pt.y));
    return true;
}

bool CExtScrollBar::OnHookSpyMouseMoveMsg(MSG* pMSG)
{
    if (pMSG == nullptr || !IsStyleA(ThemedPainting) || m_hWnd == nullptr || !::IsWindow(m_hWnd) ||
        !IsWindowVisible() || !IsWindowEnabled())
        return false;
    CPoint pt(static_cast<short>(LOWORD(pMSG->lParam)), static_cast<short>(HIWORD(pMSG->lParam)));
    WPARAM wParam = pMSG->wParam;
    // For a non-client move wParam holds a hit-test code, which must not be read as the button
    // flags of a client move. Its point is already in screen coordinates.
    if (pMSG->message == WM_NCMOUSEMOVE)
        wParam = 0;
    else if (pMSG->message == WM_MOUSEMOVE)
        ::ClientToScreen(pMSG->hwnd, &pt);
    else
        return false;
    const bool bOver = ::WindowFromPoint(pt) == m_hWnd;
    if (bOver)
        CaptureMouse();
    // Moves outside the bar are still passed on while the simulated capture lasts. That is how
    // OnHoverMove learns that the cursor has left and can end the hover state.
    if (pMSG->hwnd != m_hWnd && !IsStyleB(SimulatedCapture))
        return false;
    ScreenToClient(&pt);
    ::CallWindowProc(reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)), m_hWnd, WM_MOUSEMOVE, wParam,
                     MAKELPARAM(pt.x, pt.y));
    return true;
}

bool CExtScrollBar::OnHookSpySecondChance(MSG* pMSG)
{
    // Offers the bar's timer messages to the animation, so that a fade can go on while the hook is
    // in place. Other timers give false.
    if (pMSG == nullptr || pMSG->message != WM_TIMER || pMSG->hwnd != m_hWnd || m_hWnd == nullptr ||
        !::IsWindowVisible(m_hWnd))
        return false;
    return OnAnimationTimer(pMSG->wParam);
}

// ---- layout ------------------------------------------------------------------------

LRESULT CExtScrollBar::OnSizeParent(LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A hidden bar, or one without AnswerLayout, takes no part in the parent's layout, and its
    // siblings get the whole rectangle.
    if (pLayout == nullptr || !IsStyleA(AnswerLayout) || (GetStyle() & WS_VISIBLE) == 0)
        return 0;
    AttachedWindow start, end;
    // A null hDWP means that the parent is just measuring. Sizes are still worked out, but no
    // window is looked up here or moved below.
    if (pLayout->hDWP != nullptr)
    {
        RememberAttachedWindow(start, m_hWndStart, IsStyleB(HideStartWindow));
        RememberAttachedWindow(end, m_hWndEnd, IsStyleB(HideEndWindow));
    }
    // Two copies go separate ways: rcLayout shrinks to what is left for the siblings, rcBar to the
    // bar's own strip.
    CRect rcLayout(pLayout->rect);
    CRect rcBar(rcLayout);
    const int h = m_nHorzBarHeight;
    const int w = m_nVertBarWidth;
    const int nType = GetBarType();
    switch (nType)
    {
    case 0:
        rcLayout.top += h;
        rcBar.bottom = rcBar.top + h;
        pLayout->sizeTotal.cy += h;
        break;
    case 1:
        rcLayout.bottom -= h;
        rcBar.top = rcBar.bottom - h;
        pLayout->sizeTotal.cy += h;
        break;
    case 2:
        rcLayout.left += w;
        rcBar.right = rcBar.left + w;
        pLayout->sizeTotal.cx += w;
        break;
    default:
        rcLayout.right -= w;
        rcBar.left = rcBar.right - w;
        pLayout->sizeTotal.cx += w;
        break;
    }
    // Stored before the corner is cut from rcBar, so the parent's rectangle loses the full strip,
    // corner included.
    pLayout->rect = rcLayout;
    // In a rectangle of 200 by 100 with both thicknesses 17, a bottom bar that comes first and has
    // CornerAtEnd gets x 0 to 183. The right bar after it gets y 0 to 83, and a square of 17 by 17
    // stays free between them.
    if (nType <= 1)
    {
        if (IsStyleA(CornerAtStart))
            rcBar.left += w;
        if (IsStyleA(CornerAtEnd))
            rcBar.right -= w;
    }
    else
    {
        if (IsStyleA(CornerAtStart))
            rcBar.top += h;
        if (IsStyleA(CornerAtEnd))
            rcBar.bottom -= h;
    }
    // A bar at the left edge shares its strip with no attached windows; their rectangles stay as
    // they were.
    if (nType != 2)
    {
        const bool bHorz = nType <= 1;
        // Room for about two arrows, the least the bar may be left with. For a bar from 0 to 200
        // and arrows of 17 this is 34: an end window 60 wide starts at 140 and is kept, while one
        // 170 wide would start at 30 and is hidden.
        const int m = 2 * ::GetSystemMetrics(bHorz ? SM_CXHSCROLL : SM_CYVSCROLL);
        if (end.hWnd != nullptr && !end.bHideFlag)
        {
            if (bHorz)
            {
                const int nLeft = rcBar.right - end.rcOld.Width();
                if (nLeft <= rcBar.left + m)
                    end.bHide = true;
                else
                {
                    end.rcNew = CRect(nLeft, rcBar.top, rcBar.right, rcBar.bottom);
                    rcBar.right = nLeft;
                }
            }
            else
            {
                const int nTop = rcBar.bottom - end.rcOld.Height();
                if (nTop <= rcBar.top + m)
                    end.bHide = true;
                else
                {
                    end.rcNew = CRect(rcBar.left, nTop, rcBar.right, rcBar.bottom);
                    rcBar.bottom = nTop;
                }
            }
        }
        // Measured against the bar as already shortened by the end window. When there is room for
        // just one of the two, the end window keeps its place and the start window is hidden.
        if (start.hWnd != nullptr && !start.bHideFlag)
        {
            if (bHorz)
            {
                const int nRight = rcBar.left + start.rcOld.Width();
                if (nRight >= rcBar.right - m)
                    start.bHide = true;
                else
                {
                    start.rcNew = CRect(rcBar.left, rcBar.top, nRight, rcBar.bottom);
                    rcBar.left = nRight;
                }
            }
            else
            {
                const int nBottom = rcBar.top + start.rcOld.Height();
                if (nBottom >= rcBar.bottom - m)
                    start.bHide = true;
                else
                {
                    start.rcNew = CRect(rcBar.left, rcBar.top, rcBar.right, nBottom);
                    rcBar.top = nBottom;
                }
            }
        }
    }
    if (pLayout->hDWP == nullptr)
        return 0;
    AfxRepositionWindow(pLayout, m_hWnd, &rcBar);
    for (AttachedWindow* pAttached : {&start, &end})
    {
        if (pAttached->hWnd == nullptr)
            continue;
        // One of three things happens: a window is hidden by request or for lack of room, moved
        // and shown when its rectangle changed, or shown in place when an earlier layout had
        // hidden it and it now fits again.
        if ((pAttached->bHideFlag && pAttached->bVisible) || pAttached->bHide)
            ::SetWindowPos(pAttached->hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else if (!pAttached->bHideFlag && pAttached->rcNew != pAttached->rcOld)
            ::SetWindowPos(pAttached->hWnd, nullptr, pAttached->rcNew.left, pAttached->rcNew.top,
                           pAttached->rcNew.Width(), pAttached->rcNew.Height(),
                           SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        else if (!pAttached->bHideFlag && !pAttached->bVisible)
            ::SetWindowPos(pAttached->hWnd, nullptr, 0, 0, 0, 0,
                           SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

// ---- the context menu ----------------------------------------------------------------

void CExtScrollBar::OnContextMenuMessage(CPoint ptScreen)
{
    // A size box has no range to scroll, so it gets no menu, just as OnScrollCommand refuses its
    // commands.
    if (!IsHostFlag(ContextMenu) || (GetStyle() & SBS_SIZEBOX) != 0)
        return;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    if (!::GetScrollInfo(m_hWnd, SB_CTL, &si) || CExtPopupMenuWnd::IsAnyMenuTracking())
        return;
    if (CExtNCSB_ScrollContainer* pContainer = GetNcsbContainer())
        if (const HWND hWndHost = pContainer->GetHostWindow())
        {
            char szClass[64] = {};
            ::GetClassNameA(hWndHost, szClass, static_cast<int>(sizeof(szClass)));
            // An open drop-down list relies on holding the mouse capture, and a tracking menu
            // would compete for it, so the bar of such a list gets no menu.
            if (::lstrcmpiA(szClass, "combolbox") == 0)
                return;
        }
    const HWND hWnd = m_hWnd;
    // When no window of the thread has the focus, the parent is given it before the menu opens.
    // Focus handlers may destroy the bar, so the handle is tested again.
    if (::GetFocus() == nullptr)
    {
        const HWND hWndParent = ::GetParent(m_hWnd);
        ::SetFocus(hWndParent != nullptr ? hWndParent : m_hWnd);
        if (!::IsWindow(hWnd))
            return;
    }
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return;
    if (!pMenu->InitPopupMenu(m_hWnd))
    {
        // A menu that was not initialised has no window that could free it, so it is deleted here.
        delete pMenu;
        return;
    }
    static const CExtCmdIcon s_iconEmpty;
    const bool bVertical = (GetStyle() & SBS_VERT) != 0;
    for (const ScrollMenuItem& item : g_arrScrollMenuItems)
        pMenu->ItemInsertSpecial(item.nCmdID, -1, bVertical ? item.pszVertical : item.pszHorizontal, nullptr, 0,
                                 s_iconEmpty, m_hWnd);
    // A menu that was shown manages its own lifetime. It is deleted here only if tracking failed,
    // the object still exists and it has no window; the live test must come before any use of the
    // pointer.
    if (!pMenu->TrackPopupMenu(CONTEXT_MENU_TRACK_FLAGS, ptScreen.x, ptScreen.y) &&
        CExtPopupMenuWnd::IsLiveMenuObject(pMenu) && pMenu->GetSafeHwnd() == nullptr)
        delete pMenu;
}

// True means that the id is one of the scroll commands, even when nothing moved, and WindowProc
// then stops there. False lets any other command go on to the base class.
bool CExtScrollBar::OnScrollCommand(UINT nID)
{
    if (nID < ID_SCROLL_HERE || nID > ID_SCROLL_LINE_DOWN)
        return false;
    if (!IsHostFlag(ContextMenu) || (GetStyle() & SBS_SIZEBOX) != 0)
        return true;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hWnd, SB_CTL, &si))
        return true;
    // Worked in 64 bits, so that adding a page or line near the ends of the int range cannot
    // overflow before the result is clamped.
    const long long nMin = si.nMin, nMax = si.nMax, nPage = si.nPage;
    const long long nRange = nMax - nMin;
    // With the page as large as the range there is nowhere to go.
    if (nRange <= 0 || nPage >= nRange)
        return true;
    // Every target is held to the largest position the bar really takes.
    const long long nLimit = std::max(nMin, nMax - std::max(nPage - 1, 0LL));
    // For 0 to 99 with page 10 the limit above is 90. A page down from 85 first gives 95 and is
    // then held to 90 by the last clamp; Bottom gives 99 and also ends at 90.
    const long long nPos = ::GetScrollPos(m_hWnd, SB_CTL);
    const long long nLine = std::max(1, GetLineStep());
    long long nTarget = nPos;
    switch (nID)
    {
    case ID_SCROLL_HERE:
    {
        // The bar's own arrow length along its own axis.
        const bool bVertical = (GetStyle() & SBS_VERT) != 0;
        CRect rcClient;
        GetClientRect(&rcClient);
        const int b = bVertical ? m_nVertButtonHeight : m_nHorzButtonWidth;
        const int c = bVertical ? m_ptContextMenu.y : m_ptContextMenu.x;
        const int e = bVertical ? rcClient.Height() : rcClient.Width();
        // Without at least two pixels between the arrows there is no track on which the clicked
        // point could mean a position.
        if (e - 2 * b < 2)
            return true;
        // The click is taken as a fraction of the track between the arrows. With a length of 200,
        // arrows of 17, range 0 to 100 and a click at 100, the result is 100 * 83 / 166 = 50. A
        // click on the first arrow gives a negative offset, which the next statement raises to 0.
        const long long nOffset = ::MulDiv(static_cast<int>(nRange), c - b, e - 2 * b);
        nTarget = std::min(nMin + std::max(nOffset, 0LL), nMax);
        break;
    }
    case ID_SCROLL_TOP:
        nTarget = std::min(nMin, nMax);
        break;
    case ID_SCROLL_BOTTOM:
        nTarget = nMax;
        break;
    case ID_SCROLL_PAGE_UP:
        nTarget = std::clamp(nPos - nPage, nMin, nMax);
        break;
    case ID_SCROLL_PAGE_DOWN:
        nTarget = std::clamp(nPos + nPage, nMin, nMax);
        break;
    case ID_SCROLL_LINE_UP:
        nTarget = std::clamp(nPos - nLine, nMin, nMax);
        break;
    default:
        nTarget = std::clamp(nPos + nLine, nMin, nMax);
        break;
    }
    nTarget = std::clamp(nTarget, nMin, nLimit);
    // Choosing Top at the top sends no notification and repaints nothing.
    if (nTarget == nPos)
        return true;
    const HWND hWnd = m_hWnd;
    SetScrollPosition(static_cast<int>(nTarget), false, true, true);
    if (!::IsWindow(hWnd))
        return true;
    // Inside a container the direct parent is just the small window around the bar. The content
    // that has moved belongs to the host, so the host is what gets repainted.
    HWND hWndRefresh = ::GetParent(m_hWnd);
    if (CExtNCSB_ScrollContainer* pContainer = GetNcsbContainer())
        if (const HWND hWndHost = pContainer->GetHostWindow())
            hWndRefresh = hWndHost;
    if (hWndRefresh != nullptr)
    {
        ::InvalidateRect(hWndRefresh, nullptr, TRUE);
        ::UpdateWindow(hWndRefresh);
    }
    return true;
}

// ---- lifecycle and messages --------------------------------------------------------------

void CExtScrollBar::PreSubclassWindow()
{
    CScrollBar::PreSubclassWindow();
    // Reset here because the same object can be attached to a new window after its old one has
    // gone.
    m_nTrackingState = 0;
    m_nCurrentPart = PART_NONE;
    m_nTrackedPos = -1;
    // Mirroring would turn the client x axis around, while the hit tests and drags here count from
    // the left. It is removed, except for the zoom slider.
    if (!IsZoomSlider() && (GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(WS_EX_LAYOUTRTL, 0, SWP_FRAMECHANGED);
    // Comes after the style change, so that sizes and the animation rectangle are taken from the
    // window as it will be used.
    MeasureParts();
    ResetAnimation();
    if (IsStyleB(HookRouting))
        HookSpy(HSF_MOUSE_MOVE | HSF_MOUSE_MOVE_NC | HSF_MOUSE_CLICK | HSF_MOUSE_CLICK_NC | HSF_CALL_WND_PROC |
                HSF_SECOND_CHANCE);
}

void CExtScrollBar::PostNcDestroy()
{
    m_nTrackingState = 0;
    m_nCurrentPart = PART_NONE;
    m_nTrackedPos = -1;
    // Unhooked before the object can go, or the hook would call into freed memory.
    if (IsStyleB(HookRouting))
        UnhookSpy();
    CScrollBar::PostNcDestroy();
    // Has to be last: after the deletion no member may be touched, and no caller may count on the
    // object.
    if (IsStyleA(AutoDelete))
        delete this;
}

LRESULT CExtScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd != nullptr && IsStateChangeMessage(message))
    {
        // The platform paints the bar at once when its state changes: keep
        // it from drawing over the themed bar.
        const bool bVisible = IsWindowVisible() != FALSE;
        // Done for a visible bar only, because WM_SETREDRAW with TRUE sets the visible style and
        // would make a hidden bar appear. The state is read first, since the FALSE message clears
        // that same style.
        if (bVisible)
            SendMessage(WM_SETREDRAW, FALSE, 0);
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        if (bVisible && ::IsWindow(m_hWnd))
        {
            SendMessage(WM_SETREDRAW, TRUE, 0);
            InvalidateBar();
        }
        return lResult;
    }
    // The messages in this first switch concern themed and unthemed bars; those in the second are
    // reached by themed bars alone.
    const bool bThemed = IsStyleA(ThemedPainting);
    switch (message)
    {
    case WM_SIZEPARENT:
        return OnSizeParent(lParam);
    case WM_COMMAND:
        // A zero lParam marks a command from a menu and not from a control. This is how the
        // choices of the bar's own context menu arrive.
        if (lParam == 0 && OnScrollCommand(LOWORD(wParam)))
            return 0;
        break;
    case WM_PAINT:
        // With BufferedPainting an unthemed bar is still drawn by the platform, but into a memory
        // picture, which avoids flicker.
        if (!bThemed && !IsStyleA(BufferedPainting))
            break;
        return OnPaintMessage();
    case WM_ERASEBKGND:
        if (!bThemed && !IsStyleA(BufferedPainting))
            break;
        return 1;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); pDC != nullptr && wParam != 0)
        {
            // A printed picture takes the plain look and skips any fade that may be running.
            if (bThemed)
                PaintBar(*pDC);
            else
                CScrollBar::DefWindowProc(WM_PAINT, wParam, 0);
        }
        return 1;
    case WM_SHOWWINDOW:
        if (wParam == 0)
            HidePartTip();
        break;
    case WM_SETTINGCHANGE:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        // A settings change can alter the system's scroll-bar sizes, which the fallback in
        // MeasureParts uses.
        MeasureParts();
        return lResult;
    }
    default:
        break;
    }
    if (!bThemed)
        return CScrollBar::WindowProc(message, wParam, lParam);
    switch (message)
    {
    case SBM_GETSCROLLINFO:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        SCROLLINFO* pSI = reinterpret_cast<SCROLLINFO*>(lParam);
        // The platform's control takes no part in this tracking and cannot know the position, so
        // the loop's value is put into its answer. The size is checked first, so that the field
        // exists in the caller's structure.
        if (lResult != 0 && pSI != nullptr && pSI->cbSize == sizeof(SCROLLINFO) && (pSI->fMask & SIF_TRACKPOS) != 0 &&
            (m_nTrackingState & ButtonTracking) != 0)
            pSI->nTrackPos = m_nTrackedPos;
        return lResult;
    }
    case WM_NCCALCSIZE:
    // Leaves the proposed sizes unchanged, so the whole window is client area and the geometry can
    // start at 0,0.
    case WM_WINDOWPOSCHANGING:
        return 0;
    case WM_NCHITTEST:
        // With each point reported as client area, mouse input arrives as the client messages
        // handled below.
        return HTCLIENT;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_MOUSEACTIVATE:
        return m_nMouseActivate;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        ResetAnimation();
        if (IsWindowVisible())
            InvalidateBar();
        return lResult;
    }
    case WM_ENABLE:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        // The tracking loop sits further up the call stack and cannot be left from here. It finds
        // the flag on its next turn, ends and does its own clean-up.
        if (wParam == 0 && (m_nTrackingState & Tracking) != 0)
            m_bEndTrackingRequested = true;
        if (::IsWindow(m_hWnd) && IsWindowVisible())
            InvalidateBar();
        return lResult;
    }
    case WM_CANCELMODE:
        HidePartTip();
        if ((m_nTrackingState & Tracking) != 0)
        {
            // The tracking loop ends itself and sends the final notifications.
            m_bEndTrackingRequested = true;
            return 0;
        }
        // Releasing the mouse sends further messages to this window during the call. The
        // Cancelling state keeps a nested WM_CANCELMODE from doing the work a second time.
        if ((m_nTrackingState & Cancelling) == 0)
        {
            m_nCurrentPart = PART_NONE;
            m_nTrackedPos = -1;
            m_nTrackingState = Cancelling;
            ReleaseMouse();
            if (::IsWindow(m_hWnd))
            {
                InvalidateBar();
                m_nTrackingState = static_cast<BYTE>(m_nTrackingState & ~Cancelling);
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
    {
        const HWND hWndNew = reinterpret_cast<HWND>(lParam);
        if (hWndNew == m_hWnd)
            m_nStyleB |= SimulatedCapture;
        else
        {
            m_nStyleB = static_cast<BYTE>(m_nStyleB & ~SimulatedCapture);
            // Losing the capture to another window cancels hover or press. A plain release, with
            // no new owner, comes from the bar's own ReleaseMouse as well and must not cancel
            // anything.
            if (hWndNew != nullptr)
                SendMessage(WM_CANCELMODE);
        }
        return 0;
    }
    case WM_TIMER:
        // The animation is asked first, as its timers share this message with the repeat timers.
        if (OnAnimationTimer(wParam))
            return 0;
        if (wParam >= TIMER_ID_FIRST_TICK && wParam <= TIMER_ID_REPEAT)
        {
            // Ticks of a tracking loop that has ended.
            if (wParam != TIMER_ID_FIRST_TICK && (m_nTrackingState & Tracking) == 0)
                KillTimer(wParam);
            return 0;
        }
        break;
    // The second click of a quick pair arrives as a double-click. It is treated as a press, or
    // fast clicking on an arrow would lose every other step.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        TrackButtonDown(pt);
        return 0;
    }
    case WM_MOUSEMOVE:
    {
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        OnHoverMove(pt);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        // The release needs no work here, since the tracking loop notices the end of a press by
        // itself.
        HidePartTip();
        return 0;
    case WM_RBUTTONDOWN:
        HidePartTip();
        if (IsHostFlag(ContextMenu))
        {
            // Kept in client coordinates and stored before the menu opens: OnScrollCommand reads
            // it later for Scroll Here, when the cursor is already over the menu.
            m_ptContextMenu = CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            CPoint ptScreen(m_ptContextMenu);
            ClientToScreen(&ptScreen);
            SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(ptScreen.x, ptScreen.y));
        }
        return 0;
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        HidePartTip();
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenuMessage(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    default:
        break;
    }
    return CScrollBar::WindowProc(message, wParam, lParam);
}
