// The auto-hide slider: the window that shows an auto-hidden bar slid out of
// its area (see dyn_auto_hide_slider.h).
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"

#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/docking/bars/bar_nc_area_button.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_area.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/paint_manager.h"

#include <algorithm>
#include <vector>

using ext_docking_detail::PM;

IMPLEMENT_DYNCREATE(CExtDynAutoHideSlider, CWnd)

CExtDynAutoHideSlider::CStepPacer* CExtDynAutoHideSlider::g_pStepPacer = nullptr;

namespace {

// The value of m_nResizeHit while the edge is not being dragged. A drag starts only on one of the
// four border hit codes, so HTCLIENT cannot be mistaken for a drag under way.
constexpr int kNoResize = HTCLIENT;
// Width in pixels of the strip along the free edge that starts a resize. It equals the margin
// CalcNcMargins leaves on that side (2 for the border plus 3), so the band lies outside the
// content window; change them together.
constexpr int kResizeBand = 5;

// The sliders of the thread that show a bar, and the hooks they share: the
// hooks live while the list is not empty.
std::vector<CExtDynAutoHideSlider*> g_arrShowingSliders;
// Also the mark that the hooks are in place: null means not installed, for AddShowingSlider and
// AreHooksInstalled alike.
HHOOK g_hSliderMouseHook = nullptr;
HHOOK g_hSliderKeyboardHook = nullptr;

// The pacer in force at this moment. g_pStepPacer is read again on each call, so a replacement
// takes effect from the next animation step; while it is null the shared default serves.
CExtDynAutoHideSlider::CStepPacer& Pacer()
{
    static CExtDynAutoHideSlider::CStepPacer s_default;
    return CExtDynAutoHideSlider::g_pStepPacer != nullptr ? *CExtDynAutoHideSlider::g_pStepPacer : s_default;
}

// True for the window itself and for children at any depth. Either handle may be null (no focus
// window, no window under the pointer), which gives false.
bool IsSelfOrDescendant(HWND hParent, HWND hWnd)
{
    return hParent != nullptr && hWnd != nullptr && (hWnd == hParent || ::IsChild(hParent, hWnd));
}

} // namespace

// The default pacer takes no action on a step. A replacement gets the slider and the rectangle
// just placed, in the frame's client coordinates.
void CExtDynAutoHideSlider::CStepPacer::OnAnimationStep(CExtDynAutoHideSlider&, const CRect&) {}

// Sleeps for what is left of the step after the time spent on placing and painting. With a step of
// 30 ms and 12 ms spent it sleeps 18; with 40 ms spent it does not sleep, so slow painting
// lengthens the animation by its own excess alone.
void CExtDynAutoHideSlider::CStepPacer::WaitStepRest(int nStepTime, std::clock_t clockStepStart)
{
    const long nSpent = static_cast<long>((std::clock() - clockStepStart) * 1000 / CLOCKS_PER_SEC);
    if (nStepTime - nSpent > 0)
        ::Sleep(static_cast<DWORD>(nStepTime - nSpent));
}

// Sets the idle state: no bar, no area, no drag. The window comes later in CreateSlider. Joining
// the paint manager list here is paired with leaving it in the destructor.
CExtDynAutoHideSlider::CExtDynAutoHideSlider()
    : m_hWndArea(nullptr), m_hWndBar(nullptr), m_cx(0), m_cy(0), m_nState(0), m_nResizeHit(kNoResize),
      m_nResizeStart(0), m_nResizeCurrent(0), m_pHoverButton(nullptr), m_pTipButton(nullptr), m_pPressedButton(nullptr),
      m_rcBounds(0, 0, 0, 0)
{
    JoinPaintManagerList();
}

// Leaves the showing list once more, for an object deleted without passing through WM_DESTROY: the
// hook procedures would otherwise call through a dangling pointer. Leaving twice does no harm.
CExtDynAutoHideSlider::~CExtDynAutoHideSlider()
{
    RemoveShowingSlider(this);
    LeavePaintManagerList();
}

// The object deletes itself with its window, so it must be allocated with new, and no member may
// be touched once the window has been destroyed.
void CExtDynAutoHideSlider::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    delete this;
}

void CExtDynAutoHideSlider::OnRelayFirst() {}

void CExtDynAutoHideSlider::OnRelaySecond() {}

bool CExtDynAutoHideSlider::RegisterWindowClass()
{
    // Set only by a successful registration, so a failed one is tried again on the next call.
    static bool s_bRegistered = false;
    if (!s_bRegistered)
        s_bRegistered = ext_docking_detail::RegisterGlobalWindowClass(
            ext_class_name::kWindowClassAutoHideSlider, CS_GLOBALCLASS | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return s_bRegistered;
}

// Makes the window hidden and with no size; SlideOut places and shows it. Returns false, with no
// window made, for a missing frame or a failed class registration or creation.
bool CExtDynAutoHideSlider::CreateSlider(CWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || !RegisterWindowClass())
        return false;
    // Without this style the frame would paint its own background over the slider whenever it
    // repaints.
    if ((pFrame->GetStyle() & WS_CLIPCHILDREN) == 0)
        pFrame->ModifyStyle(0, WS_CLIPCHILDREN);
    if (!CWnd::Create(ext_class_name::kWindowClassAutoHideSlider, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                      pFrame, kSliderCtrlId))
        return false;
    // A child inherits the layout of a right-to-left frame. It is taken off here so that the
    // slider's own coordinates run from left to right; the mirrored coordinates of the frame are
    // dealt with by IsFrameRtl and GetShownEdge.
    if ((GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0)
        ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0, SWP_FRAMECHANGED);
    // The caption buttons' tip control is made when a button first needs it
    // (OnToolHitTest).
    EnableToolTips(TRUE);
    return true;
}

// The bar's own tip window has precedence over m_wndToolTip: when there is one, OnToolHitTest adds
// no tool and UpdateNcButtonHover shows the button texts in it. Gives nullptr when no bar is out.
CWnd* CExtDynAutoHideSlider::GetBarTipWnd()
{
    CExtControlBar* pBar = GetShownBar();
    return pBar != nullptr ? reinterpret_cast<CWnd*>(pBar->GetTipWnd()) : nullptr;
}

BOOL CExtDynAutoHideSlider::DestroyWindow()
{
    return CWnd::DestroyWindow();
}

// Looks the bar up from its window handle on every call instead of keeping a pointer, so a bar
// destroyed while it is out yields nullptr. The other methods use that nullptr as the sign that no
// bar is out.
CExtControlBar* CExtDynAutoHideSlider::GetShownBar() const
{
    if (m_hWndBar == nullptr || !::IsWindow(m_hWndBar))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(m_hWndBar));
}

// The same lookup by handle as GetShownBar, for the area whose tab the bar belongs to.
CExtDynAutoHideArea* CExtDynAutoHideSlider::GetShownArea() const
{
    if (m_hWndArea == nullptr || !::IsWindow(m_hWndArea))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtDynAutoHideArea, CWnd::FromHandlePermanent(m_hWndArea));
}

// Two menu systems can be tracking, the popup menus and the toolbars' menus. Either one holds back
// the tips, the hover state and the timed hide.
bool CExtDynAutoHideSlider::IsAnyMenuTracking()
{
    return CExtPopupMenuWnd::IsAnyMenuTracking() || ext_docking_detail::ToolBars().IsMenuTracking();
}

bool CExtDynAutoHideSlider::IsFrameRtl() const
{
    HWND hFrame = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    return hFrame != nullptr && (::GetWindowLongPtr(hFrame, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

// Names the edge as seen on the screen, which is what the slider's own unmirrored coordinates need
// (margins, hit test, content offset). Gives 0 when no area is known.
UINT CExtDynAutoHideSlider::GetShownAreaId() const
{
    CExtDynAutoHideArea* pArea = GetShownArea();
    return pArea != nullptr ? static_cast<UINT>(pArea->GetDlgCtrlID()) : 0;
}

// Names the edge in the frame's client coordinates, for placing the slider inside the frame. In a
// right-to-left frame x runs from the right, so for the area on the screen's left GetShownAreaId
// gives the left id and this gives the right one. Top and bottom are the same in both.
UINT CExtDynAutoHideSlider::GetShownEdge() const
{
    UINT nEdge = GetShownAreaId();
    if (IsFrameRtl())
    {
        if (nEdge == AFX_IDW_DOCKBAR_LEFT)
            nEdge = AFX_IDW_DOCKBAR_RIGHT;
        else if (nEdge == AFX_IDW_DOCKBAR_RIGHT)
            nEdge = AFX_IDW_DOCKBAR_LEFT;
    }
    return nEdge;
}

// ---------------------------------------------------------------------------
// The hooks

bool CExtDynAutoHideSlider::AreHooksInstalled()
{
    return g_hSliderMouseHook != nullptr;
}

// Called at the end of a slide-out. A slider already in the list is not added twice, since the
// hook procedures would then hand it each event twice.
void CExtDynAutoHideSlider::AddShowingSlider(CExtDynAutoHideSlider* pSlider)
{
    if (std::find(g_arrShowingSliders.begin(), g_arrShowingSliders.end(), pSlider) == g_arrShowingSliders.end())
        g_arrShowingSliders.push_back(pSlider);
    const DWORD dwThread = ::GetCurrentThreadId();
    // Each hook is tested by its own handle, so one that could not be installed is tried again at
    // the next slide-out. Both watch the calling thread alone.
    if (g_hSliderMouseHook == nullptr)
        g_hSliderMouseHook = ::SetWindowsHookEx(WH_MOUSE, &MouseHookProc, nullptr, dwThread);
    if (g_hSliderKeyboardHook == nullptr)
        g_hSliderKeyboardHook = ::SetWindowsHookEx(WH_KEYBOARD, &KeyboardHookProc, nullptr, dwThread);
}

// May be called for a slider that is not in the list; SlideIn, WM_DESTROY and the destructor all
// do so without checking.
void CExtDynAutoHideSlider::RemoveShowingSlider(CExtDynAutoHideSlider* pSlider)
{
    auto it = std::find(g_arrShowingSliders.begin(), g_arrShowingSliders.end(), pSlider);
    if (it != g_arrShowingSliders.end())
        g_arrShowingSliders.erase(it);
    // Another slider still shows a bar and needs the shared hooks.
    if (!g_arrShowingSliders.empty())
        return;
    if (g_hSliderMouseHook != nullptr)
        ::UnhookWindowsHookEx(g_hSliderMouseHook);
    if (g_hSliderKeyboardHook != nullptr)
        ::UnhookWindowsHookEx(g_hSliderKeyboardHook);
    // Cleared so that the next AddShowingSlider installs the hooks anew.
    g_hSliderMouseHook = nullptr;
    g_hSliderKeyboardHook = nullptr;
}

// Offers each mouse event of the thread to the sliders that show a bar, whatever window the
// pointer is over. The first slider that answers true ends the search, and the nonzero result
// keeps the message from its target window.
LRESULT CALLBACK CExtDynAutoHideSlider::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Messages that are merely peeked at arrive with HC_NOREMOVE and come again when removed;
    // handling HC_ACTION alone keeps one click from being acted on twice.
    if (nCode == HC_ACTION && lParam != 0)
    {
        const MOUSEHOOKSTRUCT* pInfo = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        const CPoint pt = pInfo->pt;
        // A copy: a handler may slide its bar in and leave the list.
        const std::vector<CExtDynAutoHideSlider*> arrSliders = g_arrShowingSliders;
        for (CExtDynAutoHideSlider* pSlider : arrSliders)
        {
            // The handler of an earlier slider may have slid this one in or destroyed it. The
            // pointer is only compared here and is not followed until it has been found in the
            // live list.
            if (std::find(g_arrShowingSliders.begin(), g_arrShowingSliders.end(), pSlider) == g_arrShowingSliders.end())
                continue;
            if (pSlider->m_hWnd == nullptr || pSlider->GetShownBar() == nullptr || !pSlider->IsWindowVisible())
                continue;
            bool bSwallow = false;
            switch (wParam)
            {
            // Client and non-client messages are treated alike, because the caption and the resize
            // band lie in the slider's non-client area while a drag may go over any window.
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE:
                bSwallow = pSlider->OnHookMouseMove(pt);
                break;
            case WM_LBUTTONDOWN:
            case WM_NCLBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP:
                bSwallow = pSlider->OnHookMouseButton(1, wParam == WM_LBUTTONDOWN || wParam == WM_NCLBUTTONDOWN,
                                                      wParam == WM_NCLBUTTONDOWN || wParam == WM_NCLBUTTONUP, pt);
                break;
            case WM_RBUTTONDOWN:
            case WM_NCRBUTTONDOWN:
            case WM_RBUTTONUP:
            case WM_NCRBUTTONUP:
                bSwallow = pSlider->OnHookMouseButton(2, wParam == WM_RBUTTONDOWN || wParam == WM_NCRBUTTONDOWN,
                                                      wParam == WM_NCRBUTTONDOWN || wParam == WM_NCRBUTTONUP, pt);
                break;
            case WM_MBUTTONDOWN:
            case WM_NCMBUTTONDOWN:
            case WM_MBUTTONUP:
            case WM_NCMBUTTONUP:
                // The codes 1, 2 and 16 tell the left, right and middle button apart. The middle
                // button has no action of its own in OnHookMouseButton: it merely releases a
                // pressed caption button, and the message goes on.
                bSwallow = pSlider->OnHookMouseButton(16, wParam == WM_MBUTTONDOWN || wParam == WM_NCMBUTTONDOWN,
                                                      wParam == WM_NCMBUTTONDOWN || wParam == WM_NCMBUTTONUP, pt);
                break;
            default:
                break;
            }
            if (bSwallow)
                return 1;
        }
    }
    // A handler may have slid the last bar in, which removes the hook and leaves this handle null.
    // CallNextHookEx ignores that parameter, so the chain still goes on.
    return ::CallNextHookEx(g_hSliderMouseHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CExtDynAutoHideSlider::KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // As in the mouse hook, keys that are only peeked at are left alone, so that one key press is
    // not handled twice.
    if (nCode == HC_ACTION)
    {
        const std::vector<CExtDynAutoHideSlider*> arrSliders = g_arrShowingSliders;
        for (CExtDynAutoHideSlider* pSlider : arrSliders)
        {
            if (std::find(g_arrShowingSliders.begin(), g_arrShowingSliders.end(), pSlider) == g_arrShowingSliders.end())
                continue;
            if (pSlider->m_hWnd == nullptr || pSlider->GetShownBar() == nullptr || !pSlider->IsWindowVisible())
                continue;
            // The key goes through the slider's PreTranslateMessage even when the focus is
            // elsewhere, which is how the area gets its tab keys. A handled key is withheld from
            // the focus window.
            if (pSlider->DispatchHookKey(wParam, lParam))
                return 1;
        }
    }
    return ::CallNextHookEx(g_hSliderKeyboardHook, nCode, wParam, lParam);
}

// Rebuilds a key message from the hook's parameters so that PreTranslateMessage can serve both the
// hook and the message loop. The message carries the slider's handle, not that of the focus
// window, and its time and point stay zero.
bool CExtDynAutoHideSlider::DispatchHookKey(WPARAM nVirtualKey, LPARAM lKeyData)
{
    MSG msg;
    ::ZeroMemory(&msg, sizeof msg);
    msg.hwnd = m_hWnd;
    // Bit 31 of the key data is set on release: 0xC01E0001 gives WM_KEYUP and 0x001E0001 gives
    // WM_KEYDOWN. Keys pressed together with Alt also come out as these two, not as the WM_SYSKEY
    // messages.
    msg.message = (static_cast<DWORD>(lKeyData) & 0x80000000u) != 0 ? WM_KEYUP : WM_KEYDOWN;
    msg.wParam = nVirtualKey;
    msg.lParam = lKeyData;
    return PreTranslateMessage(&msg) != FALSE;
}

// Offers the message in a fixed order: the area's tab keys, Escape, the caption tip, windows
// inside that host OLE controls, and last the base class. The first one that handles it ends the
// sequence.
BOOL CExtDynAutoHideSlider::PreTranslateMessage(MSG* pMsg)
{
    CExtControlBar* pBar = GetShownBar();
    CExtDynAutoHideArea* pArea = GetShownArea();
    if (pArea != nullptr && pArea->PreTranslateMessage(pMsg))
        return TRUE;
    // Read again because the area may have changed which bar is out while it looked at the
    // message.
    pBar = GetShownBar();
    // Escape hides the bar only if the bar asks for it and the focus lies within the slider;
    // otherwise the key belongs to the window being worked in.
    if (pBar != nullptr && pBar->m_bHideOnEscape && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE &&
        IsFocusInside())
    {
        SlideBar(nullptr, false, true);
        return TRUE;
    }
    // The tip control needs the mouse messages to time its tips. With a tip window of the bar's
    // own it is not used.
    if (pBar != nullptr && GetBarTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.RelayEvent(pMsg);
    // Windows that host OLE controls see the keys first, from the focus
    // window up to the slider.
    if ((m_nFlags & WF_OLECTLCONTAINER) != 0 && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    {
        HWND hFocus = ::GetFocus();
        // The walk stops below the slider itself, whose own handling follows in the base class
        // call.
        if (IsSelfOrDescendant(m_hWnd, hFocus))
            for (HWND hWnd = hFocus; hWnd != nullptr && hWnd != m_hWnd; hWnd = ::GetParent(hWnd))
            {
                CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
                if (pWnd != nullptr && (pWnd->m_nFlags & WF_OLECTLCONTAINER) != 0 && pWnd->PreTranslateMessage(pMsg))
                    return TRUE;
            }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// Creates the tip control on first use and keeps it for later bars. Gives nullptr without a window
// or when the creation fails, so callers must test the result.
CToolTipCtrl* CExtDynAutoHideSlider::CaptionTip()
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (m_wndToolTip.GetSafeHwnd() == nullptr)
    {
        if (!m_wndToolTip.Create(this))
            return nullptr;
        m_wndToolTip.Activate(TRUE);
    }
    return &m_wndToolTip;
}

// Called by the MFC tool tip support that CreateSlider turns on. It returns -1 on every path, so
// that MFC shows no tip of its own; the real work is a side effect, registering the caption button
// under the pointer as tool 1 of m_wndToolTip.
INT_PTR CExtDynAutoHideSlider::OnToolHitTest(CPoint, TOOLINFO*) const
{
    CExtControlBar* pBar = GetShownBar();
    if (pBar == nullptr || (pBar->GetBarStyle() & CBRS_TOOLTIPS) == 0 || pBar->GetTipWnd() != nullptr ||
        IsAnyMenuTracking() || CExtControlBar::GetDraggedBar() != nullptr)
        return -1;
    // The button rectangles are relative to the window's corner, caption included, so the position
    // is taken from the cursor in screen coordinates and not from the client point passed in.
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const CPoint ptWnd = pt - rcWnd.TopLeft();
    CExtBarNcAreaButton* pHit = nullptr;
    for (CExtBarNcAreaButton* pButton : pBar->m_arrNcButtons)
        if (pButton != nullptr && pButton->IsVisible() && pButton->GetRect().PtInRect(ptWnd))
        {
            pHit = pButton;
            break;
        }
    // The tool of this button is registered already; adding it again on every hit test would gain
    // nothing.
    if (pHit == nullptr || pHit == m_pTipButton)
        return -1;
    TOOLINFO ti;
    ::ZeroMemory(&ti, sizeof ti);
    ti.cbSize = sizeof ti;
    CExtDynAutoHideSlider* pThis = const_cast<CExtDynAutoHideSlider*>(this);
    if (pHit->OnToolHitTest(ptWnd, &ti) >= 0 && ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK &&
        ti.lpszText[0] != '\0' && pThis->CaptionTip() != nullptr)
    {
        // The button's rectangle in client coordinates (the caption lies in
        // the non-client area, above and left of the client origin).
        CRect rcTool = pHit->GetRect();
        CRect rcClientInWnd;
        GetClientRect(&rcClientInWnd);
        ClientToScreen(&rcClientInWnd);
        // Moves the rectangle from window to client coordinates. With the window at (100, 100) and
        // its client area at (102, 122) the offset is (-2, -22), so a button at (80, 4) becomes a
        // tool at (78, -18).
        rcTool.OffsetRect(rcWnd.left - rcClientInWnd.left, rcWnd.top - rcClientInWnd.top);
        // The id 1 is used for whichever button is under the pointer, so the former tool has to go
        // before the new one is added.
        pThis->m_wndToolTip.DelTool(pThis, 1);
        pThis->m_wndToolTip.AddTool(pThis, ti.lpszText, &rcTool, 1);
        pThis->m_pTipButton = pHit;
    }
    // The button hands over text that the caller must release with free. This is done on each path
    // past the hit test, also when no tool was added.
    if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK)
        ::free(ti.lpszText);
    return -1;
}

// ---------------------------------------------------------------------------
// Sliding

void CExtDynAutoHideSlider::SlideBar(CExtControlBar* pBar, bool bShow, bool bAnimate)
{
    // When hiding, pBar is not looked at: whatever bar is out slides in, and callers pass nullptr.
    // Hiding with no bar out does nothing.
    if (m_hWnd == nullptr)
        return;
    if (bShow)
        SlideOut(pBar, bAnimate);
    else if ((m_nState & STATE_SHOWN) != 0)
        SlideIn(bAnimate);
}

void CExtDynAutoHideSlider::PlaceAnimationStep(const CRect& rcFull, UINT nEdge, int nDepth, UINT nFlags, HWND hContent)
{
    // The strip of the full rectangle that is nDepth deep along the edge where the bar comes out,
    // in the frame's client coordinates.
    const CRect rc = ext_docking_detail::EdgeStrip(rcFull, nEdge, nDepth);
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    if (hContent != nullptr)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        int x = 0, y = 0;
        // The far side of the content stays on the client's for areas on
        // the screen's top and left: the content appears to come out of the
        // edge.
        const UINT nScreenEdge = GetShownAreaId();
        // Worked example for a top area: with content 200 high and a client area of 50 so far, y
        // is -150 and the lowest 50 rows of the content show. For right and bottom areas the
        // content stays at 0, 0, as there the window's near side is the one that moves.
        if (nScreenEdge == AFX_IDW_DOCKBAR_TOP)
            y = rcClient.bottom - m_cy;
        else if (nScreenEdge == AFX_IDW_DOCKBAR_LEFT)
            x = rcClient.right - m_cx;
        ::SetWindowPos(hContent, HWND_BOTTOM, x, y, m_cx, m_cy, SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    // Painted at once, not when the queue is next idle, because the caller sleeps right after the
    // step and the step would otherwise not be seen.
    RedrawWindow(nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME);
    PumpPaintMessages(true, true, true);
    Pacer().OnAnimationStep(*this, rc);
}

void CExtDynAutoHideSlider::SlideOut(CExtControlBar* pBar, bool bAnimate)
{
    // Works in stages: bring in the bar now out, compute the free rectangle and the size, record
    // the new state, move the content window into the slider, animate, place it finally, then
    // start the hooks and the timer. A return before the state is recorded leaves the slider
    // hidden, with the former bar already in.
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    if (CWnd* pTip = GetBarTipWnd())
        pTip->ShowWindow(SW_HIDE);
    const int nSteps = CExtControlBar::g_nAutoHideAnimationStepCount;
    const int nStepTime = CExtControlBar::g_nAutoHideAnimationStepTime;
    // A step count or step time of zero or less turns the animation off, as does the global
    // switch.
    bAnimate = bAnimate && nSteps > 0 && nStepTime > 0 && !CExtControlBar::g_bNoAutoHideAnimationOnShow;
    CExtPopupMenuWnd::CancelMenuTracking();
    CancelToolTips(FALSE);
    // The bar is out already: menus and tips have been cancelled, and it stays where it is.
    if (GetShownBar() == pBar)
        return;
    // The slider shows one bar at a time, so the former one must have its content window back
    // before another content window moves in.
    if ((m_nState & STATE_SHOWN) != 0)
        SlideIn(bAnimate);

    // The free rectangle: C, the frame's client area less the visible
    // areas (or, where an area is hidden, the edge dock bars), and B, the
    // bounds between them, in the frame's client coordinates. A
    // right-to-left frame mirrors them, while its left dock bar and area
    // stay on the screen's left: they bound the right side there, and the
    // right ones the left side.
    const bool bRtl = IsFrameRtl();
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
    if (pFrame == nullptr)
        return;
    CRect C;
    pFrame->GetClientRect(&C);
    CRect B = C;
    const UINT nIds[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
    for (UINT nID : nIds)
    {
        CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nID));
        CExtDynAutoHideArea* pArea = pDockBar != nullptr ? pDockBar->GetAutoHideArea() : nullptr;
        CWnd* pEdgeWnd = nullptr;
        if (pArea != nullptr && pArea->IsWindowVisible())
            pEdgeWnd = pArea;
        else if (pDockBar != nullptr && pDockBar->IsWindowVisible())
            pEdgeWnd = pDockBar;
        if (pEdgeWnd == nullptr)
            continue;
        CRect W;
        pEdgeWnd->GetWindowRect(&W);
        pFrame->ScreenToClient(&W);
        UINT nSide = nID;
        // The ids name screen sides but W is in the frame's mirrored coordinates, so left and
        // right are exchanged before they are used as bounds.
        if (bRtl && (nSide == AFX_IDW_DOCKBAR_LEFT || nSide == AFX_IDW_DOCKBAR_RIGHT))
            nSide = nSide == AFX_IDW_DOCKBAR_LEFT ? AFX_IDW_DOCKBAR_RIGHT : AFX_IDW_DOCKBAR_LEFT;
        switch (nSide)
        {
        case AFX_IDW_DOCKBAR_TOP:
            // B takes the edge as it is, while C does not move outward past the client area. If an
            // edge window ended at -4, B.top would be -4 and C.top would stay 0; the intersection
            // below uses the tighter of the two.
            B.top = W.bottom;
            C.top = std::max<int>(C.top, W.bottom);
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            B.left = W.right;
            C.left = std::max<int>(C.left, W.right);
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            B.right = W.left;
            C.right = std::min<int>(C.right, W.left);
            break;
        default:
            B.bottom = W.top;
            C.bottom = std::min<int>(C.bottom, W.top);
            break;
        }
    }
    CRect R;
    R.IntersectRect(&C, &B);
    // Too little room between the edges, as in a very small frame: the bar is not shown at all.
    if (R.Width() < kMinExtent || R.Height() < kMinExtent)
        return;

    CExtDockBar* pDockBar = pBar->GetExtDockBar();
    CExtDynAutoHideArea* pArea = pDockBar != nullptr ? pDockBar->GetAutoHideArea() : nullptr;
    if (pArea == nullptr)
        return;
    const UINT nAreaId = static_cast<UINT>(pArea->GetDlgCtrlID());
    const bool bHorzArea = nAreaId == AFX_IDW_DOCKBAR_TOP || nAreaId == AFX_IDW_DOCKBAR_BOTTOM;
    // The size source: the bar, or its container when it sits in one.
    CExtControlBar* pSizeBar = pBar;
    if (pBar->m_pDockBar != nullptr && pBar->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)))
        if (CExtControlBar* pContainer = DYNAMIC_DOWNCAST(CExtControlBar, pBar->m_pDockBar->GetParent()))
            pSizeBar = pContainer;
    const CSize sizeDocked = bHorzArea ? pSizeBar->m_sizeDockedH : pSizeBar->m_sizeDockedV;
    // The docked size is raised to the minimum first and cut to the bounds second, so in a narrow
    // frame the bounds win and the test below can still refuse.
    const int w = std::min<int>(std::max<int>(sizeDocked.cx, kMinExtent), B.Width());
    const int h = std::min<int>(std::max<int>(sizeDocked.cy, kMinExtent), B.Height());
    if (w < kMinExtent || h < kMinExtent)
        return;

    // The state and the handles have to be stored before the geometry below: GetShownEdge and
    // CalcNcMargins look up the area and the bar through m_hWndArea and m_hWndBar.
    m_nState |= STATE_SHOWN;
    m_hWndBar = pBar->m_hWnd;
    m_rcBounds = B;
    m_hWndArea = pArea->m_hWnd;
    // A size of zero or more remembered in the bar, as OnHookMouseMove stores it after a drag,
    // wins over the docked size; a negative one means that none has been set.
    int nDepth = 0;
    if (bHorzArea)
        nDepth = pBar->GetAutoHideHeight() >= 0 ? pBar->GetAutoHideHeight() : h;
    else
        nDepth = pBar->GetAutoHideWidth() >= 0 ? pBar->GetAutoHideWidth() : w;
    const UINT nEdge = GetShownEdge();
    const CRect rcFull = ext_docking_detail::EdgeStrip(R, nEdge, nDepth);
    RECT rcMargins;
    CalcNcMargins(rcMargins);
    // Size of the content once fully out. For a left area 200 wide with a caption on top, the side
    // margins are 2 and 5, so m_cx is 193. It is held at zero when the margins exceed the
    // rectangle.
    m_cx = std::max(0, static_cast<int>(rcFull.Width() - rcMargins.left - rcMargins.right));
    m_cy = std::max(0, static_cast<int>(rcFull.Height() - rcMargins.top - rcMargins.bottom));

    // The bar's first child window is its content. It becomes a child of the slider while the bar
    // is out, and SlideIn gives it back.
    HWND hContent = ::GetWindow(pBar->m_hWnd, GW_CHILD);
    if (hContent != nullptr)
    {
        ::SetParent(hContent, m_hWnd);
        ScanChildrenForFlag(pFrame);
        ::SetWindowPos(hContent, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (bAnimate)
    {
        m_nState |= STATE_ANIMATING;
        const int nFullDepth = bHorzArea ? rcFull.Height() : rcFull.Width();
        // The steps run from depth 0 to just short of the full depth. With 220 pixels and 10 steps
        // the depths are 0, 20, 40 and so on up to 180 (220 * 9 / 11); the final placement after
        // the loop supplies the rest.
        for (int n = 0; n < nSteps; ++n)
        {
            const std::clock_t clockStart = std::clock();
            PlaceAnimationStep(rcFull, nEdge, ::MulDiv(nFullDepth, n, nSteps + 1),
                               SWP_SHOWWINDOW | SWP_NOCOPYBITS | (n == 0 ? SWP_FRAMECHANGED : 0), hContent);
            if (!::IsWindow(m_hWndBar))
                break;
            Pacer().WaitStepRest(nStepTime, clockStart);
        }
        m_nState &= ~STATE_ANIMATING;
    }
    if (hContent != nullptr && ::IsWindow(hContent))
        ::SetWindowPos(hContent, HWND_BOTTOM, 0, 0, m_cx, m_cy, SWP_NOCOPYBITS | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Without the animation no step has had the frame recalculated, so this call must do it.
    SetWindowPos(nullptr, rcFull.left, rcFull.top, rcFull.Width(), rcFull.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS | (bAnimate ? 0 : SWP_FRAMECHANGED));
    // Above the frame's other children (the bars it lies over).
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Repeated after the final placement: the animation flag is off by now, so a WM_SIZE from that
    // placement has stored the true client size in m_cx and m_cy.
    if (hContent != nullptr && ::IsWindow(hContent))
        ::SetWindowPos(hContent, HWND_BOTTOM, 0, 0, m_cx, m_cy, SWP_NOCOPYBITS | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    RedrawWindow(nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME | RDW_FRAME);
    // Reports the end position too, so a pacer gets at least one call per slide-out, even without
    // animation.
    Pacer().OnAnimationStep(*this, rcFull);
    // Joined only now that the bar is fully out, so the hooks route no clicks or keys to this
    // slider during its own animation.
    AddShowingSlider(this);
    pBar->m_bCaptionActive = false;
    // The buttons belong to the bar and may still carry a hover or pressed state from where they
    // were last shown.
    for (CExtBarNcAreaButton* pButton : pBar->m_arrNcButtons)
        if (pButton != nullptr)
            pButton->ClearState();
    LayoutCaptionButtons(pBar);
    // Every 100 ms OnTimerTick looks at the focus and the pointer to decide whether the bar should
    // go back in.
    SetTimer(TIMER_TRACK, 100, nullptr);
}

void CExtDynAutoHideSlider::SlideIn(bool bAnimate)
{
    // May be nullptr when the bar was destroyed while out. The state is still reset below, only
    // without animation and without giving anything back.
    CExtControlBar* pBar = GetShownBar();
    if (CWnd* pTip = GetBarTipWnd())
        pTip->ShowWindow(SW_HIDE);
    const int nSteps = CExtControlBar::g_nAutoHideAnimationStepCount;
    const int nStepTime = CExtControlBar::g_nAutoHideAnimationStepTime;
    bAnimate = bAnimate && nSteps > 0 && nStepTime > 0 && !CExtControlBar::g_bNoAutoHideAnimationOnHide &&
               pBar != nullptr && IsWindowVisible();
    int nIndex = -1;
    CExtDynAutoHideArea* pArea = pBar != nullptr ? CExtDynAutoHideArea::FindBarTab(pBar, &nIndex) : nullptr;
    if (pArea != nullptr)
    {
        // Clearing the selection normally makes the area act on the slider. The flag marks this
        // change as one that slides nothing, so the call does not come back into this method.
        pArea->m_nAreaFlags |= CExtDynAutoHideArea::AREA_INSERTING;
        pArea->SetSelection(-1, false, false);
        pArea->m_nAreaFlags &= ~CExtDynAutoHideArea::AREA_INSERTING;
    }
    // Off the list before the animation, so that events arriving during it are not routed to a
    // slider on its way in.
    RemoveShowingSlider(this);
    HWND hContent = ::GetWindow(m_hWnd, GW_CHILD);
    if (bAnimate)
    {
        m_nState |= STATE_ANIMATING;
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
        CRect rcFull;
        // Starts from the rectangle the window has now, which the user may have resized since the
        // slide-out.
        GetWindowRect(&rcFull);
        if (pFrame != nullptr)
            pFrame->ScreenToClient(&rcFull);
        const UINT nEdge = GetShownEdge();
        const bool bHorzEdge = nEdge == AFX_IDW_DOCKBAR_TOP || nEdge == AFX_IDW_DOCKBAR_BOTTOM;
        const int nFullDepth = bHorzEdge ? rcFull.Height() : rcFull.Width();
        for (int n = 0; n < nSteps; ++n)
        {
            const std::clock_t clockStart = std::clock();
            // The depths of SlideOut in reverse: with 220 pixels and 10 steps they run from 180
            // down to 0. The window is hidden further below.
            PlaceAnimationStep(rcFull, nEdge, ::MulDiv(nFullDepth, nSteps - 1 - n, nSteps + 1), 0, hContent);
            Pacer().WaitStepRest(nStepTime, clockStart);
        }
        m_nState &= ~STATE_ANIMATING;
    }
    if (pBar != nullptr)
    {
        for (CExtBarNcAreaButton* pButton : pBar->m_arrNcButtons)
            if (pButton != nullptr)
                pButton->ClearState();
        pBar->m_bCaptionActive = false;
    }
    KillTimer(TIMER_TRACK);
    KillTimer(TIMER_HIDE);
    m_nState &= ~STATE_HIDE_ARMED;
    // Must be asked before the content moves back to the bar; afterwards a focused control is no
    // longer a descendant of the slider and the answer would be false.
    const bool bFocusInside = IsFocusInside();
    if (hContent != nullptr && pBar != nullptr)
    {
        ::SetParent(hContent, pBar->m_hWnd);
        if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent()))
            ScanChildrenForFlag(pFrame);
        CRect rcBarClient;
        pBar->GetClientRect(&rcBarClient);
        ::SetWindowPos(hContent, HWND_BOTTOM, 0, 0, rcBarClient.Width(), rcBarClient.Height(),
                       SWP_NOCOPYBITS | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER | SWP_NOZORDER);
    if (pArea != nullptr)
    {
        pArea->m_nAreaFlags |= CExtDynAutoHideArea::AREA_INSERTING;
        pArea->SetSelection(-1, false, false);
        pArea->m_nAreaFlags &= ~CExtDynAutoHideArea::AREA_INSERTING;
    }
    // From here on GetShownBar gives nullptr, so the message handlers treat the slider as empty.
    m_nState &= ~(STATE_SHOWN | STATE_FOCUSED | STATE_HIDE_ARMED);
    m_hWndArea = nullptr;
    m_hWndBar = nullptr;
    if (m_pTipButton != nullptr && m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DelTool(this, 1);
    // These point to buttons owned by the bar and must not outlive its stay in the slider.
    m_pHoverButton = m_pTipButton = m_pPressedButton = nullptr;
    m_rcBounds.SetRectEmpty();
    m_nResizeHit = kNoResize;
    CWnd* pFrame = GetParent();
    // The focus was in a window that is now hidden with its bar, so the frame takes it, provided
    // the bar agrees to the change.
    if (bFocusInside && pFrame != nullptr && pBar != nullptr &&
        CExtControlBar::IsFocusChangeAllowed(pBar, pFrame->m_hWnd))
        pFrame->SetFocus();
}

// ---------------------------------------------------------------------------
// Timers

bool CExtDynAutoHideSlider::IsFocusInside() const
{
    return IsSelfOrDescendant(m_hWnd, ::GetFocus());
}

// The pointer counts as inside over the slider or over its area with a border of 2 pixels around
// it, so that crossing from the tab to the bar does not start the hide.
bool CExtDynAutoHideSlider::IsCursorOutside() const
{
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rcSlider;
    GetWindowRect(&rcSlider);
    if (rcSlider.PtInRect(pt))
        return false;
    CExtDynAutoHideArea* pArea = GetShownArea();
    if (pArea != nullptr)
    {
        CRect rcArea;
        pArea->GetWindowRect(&rcArea);
        rcArea.InflateRect(2, 2);
        if (rcArea.PtInRect(pt))
            return false;
    }
    return true;
}

void CExtDynAutoHideSlider::OnTimerTick(UINT_PTR nIDEvent)
{
    CExtControlBar* pBar = GetShownBar();
    if (nIDEvent == TIMER_TRACK)
    {
        // The bar was destroyed or the slider hidden by other means: the timer ends itself, as
        // there is nothing left to watch.
        if (pBar == nullptr || !IsWindowVisible())
        {
            KillTimer(TIMER_TRACK);
            return;
        }
        // During an animation or a drag of the edge the pointer may well be outside; the next tick
        // looks again.
        if (IsResizing() || IsAnimating())
            return;
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
        if (CExtControlBar::GetDraggedBar() != nullptr || (pFrame != nullptr && pFrame->IsPrintPreview()) ||
            pBar->IsCustomizeMode())
        {
            // Goes through the WM_CANCELMODE case of WindowProc, which slides the bar in without
            // animation.
            SendMessage(WM_CANCELMODE);
            return;
        }
        const bool bFocusInside = IsFocusInside();
        // STATE_FOCUSED remembers how the caption was last painted, so it is repainted only when
        // the focus enters or leaves. The hide test then waits for the next tick, 100 ms later.
        if (bFocusInside != ((m_nState & STATE_FOCUSED) != 0))
        {
            m_nState = static_cast<BYTE>(bFocusInside ? (m_nState | STATE_FOCUSED) : (m_nState & ~STATE_FOCUSED));
            SendMessage(WM_NCPAINT);
            return;
        }
        if (bFocusInside || (m_nState & STATE_HIDE_ARMED) != 0)
            return;
        if (IsCursorOutside())
        {
            m_nState |= STATE_HIDE_ARMED;
            // Two stages: a tick of the 100 ms timer notices that the pointer has left, and the
            // bar goes 500 ms after that, so a short slip off the bar does not hide it.
            SetTimer(TIMER_HIDE, 500, nullptr);
        }
        return;
    }
    if (nIDEvent == TIMER_HIDE)
    {
        // The timer is left running, so the question is put again 500 ms later, until the menu is
        // closed.
        if (IsAnyMenuTracking())
            return;
        // Disarmed before the decision: if the bar stays out, the tracking timer can arm the hide
        // again.
        m_nState &= ~STATE_HIDE_ARMED;
        KillTimer(TIMER_HIDE);
        // The hide was armed with the pointer outside and the focus elsewhere:
        // the focus taken inside since (a key, the program) keeps the bar out,
        // as the pointer come back does.
        if (GetShownBar() != nullptr && IsWindowVisible() && IsCursorOutside() && !IsFocusInside())
            SlideBar(nullptr, false, true);
    }
}

// ---------------------------------------------------------------------------
// Non-client area

void CExtDynAutoHideSlider::CalcNcMargins(RECT& rcMargins) const
{
    // A border of 2 on each side, 3 more on the free side for the resize band, and the caption at
    // the top or, when it is vertical, at the left. A left area with a 20 pixel caption on top
    // gives left 2, top 22, right 5, bottom 2. CalcNcRects repeats these figures and must be
    // changed with them.
    rcMargins = {2, 2, 2, 2};
    switch (GetShownAreaId())
    {
    case AFX_IDW_DOCKBAR_TOP:
        rcMargins.bottom += 3;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        rcMargins.right += 3;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        rcMargins.left += 3;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        rcMargins.top += 3;
        break;
    default:
        break;
    }
    CExtControlBar* pBar = GetShownBar();
    bool bOnTop = false;
    if (pBar != nullptr && pBar->IsCaptionVisible(&bOnTop))
    {
        if (bOnTop)
            rcMargins.top += pBar->GetCaptionExtentHorz();
        else
            rcMargins.left += pBar->GetCaptionExtentVert();
    }
}

// All rectangles are relative to the window's top left corner, and each pointer may be null. The
// client rectangle given here still includes the caption. Without a bar or a window they are all
// empty, which callers use as the sign of no caption.
void CExtDynAutoHideSlider::CalcNcRects(RECT* pRcClient, RECT* pRcBorder, RECT* pRcCaption) const
{
    CRect rcClient(0, 0, 0, 0), rcBorder(0, 0, 0, 0), rcCaption(0, 0, 0, 0);
    CExtControlBar* pBar = GetShownBar();
    if (pBar != nullptr && m_hWnd != nullptr)
    {
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
        rcClient = rcWnd;
        rcClient.DeflateRect(2, 2);
        rcBorder = rcWnd;
        // Three sides of the border are pushed 2 pixels outside the window so that only the free
        // side shows. For a left area and a window of 200 by 300 the result is (-2, -2, 200, 302),
        // and the two nested outlines drawn by OnNcPaintSlider are visible only at x = 199 and
        // 198.
        rcBorder.InflateRect(2, 2);
        switch (GetShownAreaId())
        {
        case AFX_IDW_DOCKBAR_TOP:
            rcClient.bottom -= 3;
            rcBorder.bottom -= 2;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            rcClient.right -= 3;
            rcBorder.right -= 2;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            rcClient.left += 3;
            rcBorder.left += 2;
            break;
        default:
            rcClient.top += 3;
            rcBorder.top += 2;
            break;
        }
        bool bOnTop = false;
        if (pBar->IsCaptionVisible(&bOnTop))
        {
            rcCaption = rcClient;
            if (bOnTop)
                rcCaption.bottom = rcCaption.top + pBar->GetCaptionExtentHorz();
            else
                rcCaption.right = rcCaption.left + pBar->GetCaptionExtentVert();
        }
    }
    if (pRcClient != nullptr)
        *pRcClient = rcClient;
    if (pRcBorder != nullptr)
        *pRcBorder = rcBorder;
    if (pRcCaption != nullptr)
        *pRcCaption = rcCaption;
}

// Gives the bar its caption rectangle in the slider and has it place its buttons there. It must
// run before the button rectangles are tested or painted after a change of size, hence the calls
// from painting and from the mouse press.
void CExtDynAutoHideSlider::LayoutCaptionButtons(CExtControlBar* pBar)
{
    if (pBar == nullptr)
        return;
    RECT rcCaption;
    CalcNcRects(nullptr, nullptr, &rcCaption);
    pBar->SetCaptionRect(rcCaption);
    pBar->NcButtonsReposition();
}

void CExtDynAutoHideSlider::OnNcPaintSlider()
{
    CExtControlBar* pBar = GetShownBar();
    CExtPaintManager* pPM = PM();
    ext_docking_detail::PaintNcAreaBuffered(*this, [&](CDC& dc) {
        CRect rcWnd, rcClient;
        ext_docking_detail::GetNcAreaRects(*this, rcWnd, rcClient);
        if (!pPM->IsDockerBackgroundInherited(this) || !pPM->PaintDockerBackground(false, &dc, this))
            dc.FillSolidRect(&rcWnd, pPM->GetColor(COLOR_3DFACE, this));
        // An empty slider gets its background only.
        if (pBar == nullptr)
            return;
        CRect rcBorder, rcCaption;
        CalcNcRects(nullptr, &rcBorder, &rcCaption);
        dc.Draw3dRect(&rcBorder, pPM->GetColor(COLOR_3DFACE, this), pPM->GetColor(COLOR_3DDKSHADOW, this));
        rcBorder.DeflateRect(1, 1);
        dc.Draw3dRect(&rcBorder, pPM->GetColor(COLOR_3DHILIGHT, this), pPM->GetColor(COLOR_3DSHADOW, this));
        bool bOnTop = false;
        if (rcCaption.IsRectEmpty() || !pBar->IsCaptionVisible(&bOnTop))
            return;
        // The buttons need their places first, because their rectangles are cut out of the text
        // rectangle below.
        LayoutCaptionButtons(pBar);
        RECT rcText = rcCaption;
        if (bOnTop)
            ::InflateRect(&rcText, -2, 0);
        else
        {
            ::InflateRect(&rcText, 0, -2);
            ::OffsetRect(&rcText, -2, 0);
        }
        pBar->NcButtonsExcludeFromCaption(rcText);
        CString sText;
        pBar->GetBarCaptionText(6, sText);
        const int nSaved = dc.SaveDC();
        dc.IntersectClipRect(&rcCaption);
        CExtPaintManager::BarCaptionPaintData data(this, rcCaption, rcText, (m_nState & STATE_FOCUSED) != 0, false,
                                                   !bOnTop, true,
                                                   sText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(sText));
        bool bPhaseOn = false;
        // Only the lit phase of a flashing caption changes the colors; in the other phase it is
        // painted as usual. A flash color of COLORREF(-1) means none was set, and the system
        // highlight color takes its place.
        if (pBar->IsFlashCaptionActive(&bPhaseOn) && bPhaseOn)
        {
            data.m_bUseCustomColors = true;
            data.m_clrText =
                pBar->m_clrFlashText != COLORREF(-1) ? pBar->m_clrFlashText : pPM->GetColor(COLOR_HIGHLIGHTTEXT, this);
            data.m_clrBackground =
                pBar->m_clrFlashBack != COLORREF(-1) ? pBar->m_clrFlashBack : pPM->GetColor(COLOR_HIGHLIGHT, this);
        }
        pPM->PaintGripper(dc, data);
        // After the caption background, which would otherwise cover the buttons.
        pBar->PaintNcButtons(dc);
        dc.RestoreDC(nSaved);
    });
}

// ---------------------------------------------------------------------------
// Mouse through the hook

bool CExtDynAutoHideSlider::OnHookMouseButton(int nButton, bool bDown, bool bNonClient, CPoint ptScreen)
{
    (void)bNonClient;
    // Answers true when the click belongs to the slider and must not reach the window under it.
    // Presses on the free edge, the caption and its buttons are taken; clicks into the content go
    // on to it.
    CExtControlBar* pBar = GetShownBar();
    if (pBar == nullptr)
        return false;
    HWND hUnder = ::WindowFromPoint(ptScreen);
    const bool bOverSlider = IsSelfOrDescendant(m_hWnd, hUnder);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const CPoint ptWnd = ptScreen - rcWnd.TopLeft();
    if (nButton == 1 && bDown)
    {
        if (!IsResizing() && bOverSlider)
        {
            // Asks the window's own hit test, so the place where a drag starts is the same one
            // that shows the resize cursor.
            const LRESULT nHit = SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
            if (nHit == HTLEFT || nHit == HTRIGHT || nHit == HTTOP || nHit == HTBOTTOM)
            {
                CPoint ptFrame = ptScreen;
                GetParent()->ScreenToClient(&ptFrame);
                m_nResizeHit = static_cast<int>(nHit);
                m_nResizeStart = m_nResizeCurrent = (nHit == HTLEFT || nHit == HTRIGHT) ? ptFrame.x : ptFrame.y;
                // No mouse capture is taken: the following moves and the release reach the slider
                // through the hook, wherever the pointer goes.
                return true;
            }
        }
        if (bOverSlider && rcWnd.PtInRect(ptScreen))
        {
            RECT rcCaption;
            CalcNcRects(nullptr, nullptr, &rcCaption);
            const bool bInCaption = ::PtInRect(&rcCaption, ptWnd) != FALSE;
            if (bInCaption)
            {
                // A click on the caption puts the focus into the content, or into the slider
                // itself when there is none, which also keeps the bar from hiding on the timer.
                HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
                HWND hFocus = hChild != nullptr ? hChild : m_hWnd;
                if (CExtControlBar::IsFocusChangeAllowed(pBar, hFocus))
                    ::SetFocus(hFocus);
            }
            LayoutCaptionButtons(pBar);
            m_pPressedButton = nullptr;
            for (CExtBarNcAreaButton* pButton : pBar->m_arrNcButtons)
                if (pButton != nullptr && pButton->IsVisible() && pButton->GetRect().PtInRect(ptWnd))
                {
                    m_pPressedButton = pButton;
                    pButton->m_bPushed = true;
                    break;
                }
            SendMessage(WM_NCPAINT);
            if (m_pPressedButton != nullptr || bInCaption)
                return true;
        }
    }
    else if (nButton == 1)
    {
        if (IsResizing())
        {
            // The release ends the drag wherever it happens; the new size has already been applied
            // and stored by the moves.
            m_nResizeHit = kNoResize;
            return true;
        }
        if (m_pPressedButton != nullptr && rcWnd.PtInRect(ptScreen))
        {
            // Kept in a local because SlideIn clears m_pPressedButton together with the other
            // button pointers.
            CExtBarNcAreaButton* pButton = m_pPressedButton;
            m_pPressedButton = nullptr;
            if (pButton->GetRect().PtInRect(ptWnd))
            {
                pButton->ClearState();
                // The Close and Auto Hide buttons act on the bar where it
                // lies: it slides in first.
                const HWND hWndBar = pBar->m_hWnd;
                SlideBar(nullptr, false, false);
                PumpPaintMessages(true, true, true);
                // Messages were pumped since the button was pressed, and the button belongs to the
                // bar, so it is clicked only if the bar's window still exists.
                if (::IsWindow(hWndBar))
                    pButton->OnClick(ptWnd);
                return true;
            }
            // Released elsewhere on the slider than on the button: the press is dropped without a
            // click.
            pButton->ClearState();
            SendMessage(WM_NCPAINT);
            return true;
        }
    }
    else if (nButton == 2 && bOverSlider && !IsFocusInside())
    {
        HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
        HWND hFocus = hChild != nullptr ? hChild : m_hWnd;
        if (CExtControlBar::IsFocusChangeAllowed(pBar, hFocus))
            ::SetFocus(hFocus);
    }
    // Reached by events that none of the branches above took for themselves, such as a release
    // outside the slider: a button still shown as pressed goes back to normal.
    if (m_pPressedButton != nullptr)
    {
        m_pPressedButton->ClearState();
        m_pPressedButton = nullptr;
    }
    return false;
}

// Outside a drag it updates the button hover and lets the message through. During a drag it sizes
// the slider and swallows each move, so the windows under the pointer do not react.
bool CExtDynAutoHideSlider::OnHookMouseMove(CPoint ptScreen)
{
    CExtControlBar* pBar = GetShownBar();
    if (pBar == nullptr)
        return false;
    if (!IsResizing())
    {
        UpdateNcButtonHover();
        return false;
    }
    CWnd* pFrame = GetParent();
    CPoint ptFrame = ptScreen;
    pFrame->ScreenToClient(&ptFrame);
    CRect rcLimits = m_rcBounds;
    // The dragged edge stays at least kMinExtent away from both ends of the bounds, so the bar
    // cannot be dragged shut nor cover the whole free width or height.
    rcLimits.DeflateRect(kMinExtent, kMinExtent);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    pFrame->ScreenToClient(&rcWnd);
    CRect rcNew = rcWnd;
    // The hit code names the screen side; a right-to-left frame's client
    // coordinates run the other way.
    int nClientEdge = m_nResizeHit;
    if (IsFrameRtl() && (nClientEdge == HTLEFT || nClientEdge == HTRIGHT))
        nClientEdge = nClientEdge == HTLEFT ? HTRIGHT : HTLEFT;
    switch (nClientEdge)
    {
    case HTLEFT:
        rcNew.left = std::min<int>(std::max<int>(ptFrame.x, rcLimits.left), rcLimits.right);
        break;
    case HTRIGHT:
        rcNew.right = std::min<int>(std::max<int>(ptFrame.x, rcLimits.left), rcLimits.right);
        break;
    case HTTOP:
        rcNew.top = std::min<int>(std::max<int>(ptFrame.y, rcLimits.top), rcLimits.bottom);
        break;
    default:
        rcNew.bottom = std::min<int>(std::max<int>(ptFrame.y, rcLimits.top), rcLimits.bottom);
        break;
    }
    m_nResizeCurrent = (m_nResizeHit == HTLEFT || m_nResizeHit == HTRIGHT) ? ptFrame.x : ptFrame.y;
    if (rcNew != rcWnd)
    {
        // Stored in the bar itself, so that SlideOut uses this size the next time the bar comes
        // out.
        if (m_nResizeHit == HTLEFT || m_nResizeHit == HTRIGHT)
            pBar->SetAutoHideWidth(rcNew.Width());
        else
            pBar->SetAutoHideHeight(rcNew.Height());
        // The content follows through the WM_SIZE case of WindowProc.
        SetWindowPos(nullptr, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
                     SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOCOPYBITS | SWP_NOACTIVATE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    return true;
}

void CExtDynAutoHideSlider::UpdateNcButtonHover()
{
    CExtControlBar* pBar = GetShownBar();
    if (pBar == nullptr)
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    CExtBarNcAreaButton* pHover = nullptr;
    // No hover while a menu is open or a bar is dragged, nor where another window covers the
    // slider at the pointer.
    const bool bCanHover = !IsAnyMenuTracking() && CExtControlBar::GetDraggedBar() == nullptr &&
                           IsSelfOrDescendant(m_hWnd, ::WindowFromPoint(pt));
    if (bCanHover)
    {
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        const CPoint ptWnd = pt - rcWnd.TopLeft();
        for (CExtBarNcAreaButton* pButton : pBar->m_arrNcButtons)
            if (pButton != nullptr && pButton->IsVisible() && pButton->GetRect().PtInRect(ptWnd))
            {
                pHover = pButton;
                break;
            }
        if (pHover != nullptr)
        {
            TOOLINFO ti;
            ::ZeroMemory(&ti, sizeof ti);
            ti.cbSize = sizeof ti;
            CExtPopupMenuTipWnd* pTip = pBar->GetTipWnd();
            if (pTip != nullptr && pHover->OnToolHitTest(ptWnd, &ti) > 0 && ti.lpszText != nullptr &&
                ti.lpszText != LPSTR_TEXTCALLBACK && ti.lpszText[0] != '\0')
            {
                CRect rcScreen = pHover->GetRect();
                // The button's rectangle is relative to the window, while the tip is placed in
                // screen coordinates.
                rcScreen.OffsetRect(rcWnd.TopLeft());
                pBar->ShowBarTip(pTip, rcScreen, ti.lpszText);
            }
            if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK)
                ::free(ti.lpszText);
        }
    }
    // Runs on every mouse move, so the caption is repainted only when another button, or none, is
    // now under the pointer.
    if (pHover == m_pHoverButton)
        return;
    if (m_pHoverButton != nullptr)
        m_pHoverButton->ClearState();
    if (pHover != nullptr)
        pHover->m_bHover = true;
    m_pHoverButton = pHover;
    SendMessage(WM_NCPAINT);
}

// ---------------------------------------------------------------------------
// Messages

void CExtDynAutoHideSlider::OnContextMenuAt(CPoint ptScreen)
{
    CExtControlBar* pBar = GetShownBar();
    CExtTabWndSiteServices& site = CExtServices::Get<CExtTabWndSiteServices>();
    if (pBar == nullptr || site.IsCustomizeMode(this) || site.IsContextHelpModeActive(this))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // A point inside the client area belongs to the content; the bars menu is for the caption and
    // borders.
    if (rcClient.PtInRect(ptScreen))
        return;
    CWnd* pFrame = GetParent();
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return;
    if (!pMenu->InitPopupMenu(pFrame->m_hWnd))
    {
        delete pMenu;
        return;
    }
    // Filling the menu can run code that destroys the slider, and the object deletes itself with
    // its window. The handle kept in a local can still be tested then, while a member could not be
    // read.
    const HWND hWndSelf = m_hWnd;
    CExtControlBar::FillBarsMenu(DYNAMIC_DOWNCAST(CFrameWnd, pFrame), pMenu,
                                 CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_AUTO_HIDE_SLIDER, this, WM_CONTEXTMENU,
                                 pBar);
    if (pMenu->ItemGetCount() == 0 || !::IsWindow(hWndSelf))
    {
        // The menu object is still owned here, so each exit before it is tracked has to delete it.
        delete pMenu;
        return;
    }
    pMenu->TrackPopupMenu(0x0800, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, nullptr);
}

LRESULT CExtDynAutoHideSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // Some modal state begins, so the bar goes in at once without animation. A slide or a drag
        // under way is left to finish.
        if (GetShownBar() != nullptr && !IsAnimating() && !IsResizing())
            SlideBar(nullptr, false, false);
        return lResult;
    }
    case WM_SIZE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // During an animation the content keeps its full size and is only shifted by
        // PlaceAnimationStep. Once the bar is out, the content fills the client area and m_cx and
        // m_cy follow it.
        if (GetShownBar() != nullptr && !IsAnimating())
        {
            m_cx = LOWORD(lParam);
            m_cy = HIWORD(lParam);
            if (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD))
                ::SetWindowPos(hChild, nullptr, 0, 0, m_cx, m_cy, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return lResult;
    }
    case WM_SETFOCUS:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        CExtControlBar* pBar = GetShownBar();
        HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
        // The slider has nothing to type into, so the focus is passed on to the content if the bar
        // allows it.
        if (pBar != nullptr && IsWindowVisible() && hChild != nullptr &&
            CExtControlBar::IsFocusChangeAllowed(pBar, hChild))
            ::SetFocus(hChild);
        return lResult;
    }
    case WM_TIMER:
        if (wParam == TIMER_TRACK || wParam == TIMER_HIDE)
        {
            OnTimerTick(wParam);
            return 0;
        }
        break;
    case WM_NCCALCSIZE:
    {
        // For both values of wParam the data begins with the proposed window rectangle, so one
        // cast serves both.
        RECT* pRc = reinterpret_cast<RECT*>(lParam);
        if (pRc != nullptr && GetShownBar() != nullptr)
        {
            RECT rcMargins;
            CalcNcMargins(rcMargins);
            pRc->left += rcMargins.left;
            pRc->top += rcMargins.top;
            pRc->right -= rcMargins.right;
            pRc->bottom -= rcMargins.bottom;
            // The first animation steps are narrower than the margins. A left strip 3 wide gives
            // left 2 and right -2; the right is then set to 2, an empty client area instead of an
            // inverted one.
            if (pRc->right < pRc->left)
                pRc->right = pRc->left;
            if (pRc->bottom < pRc->top)
                pRc->bottom = pRc->top;
        }
        return 0;
    }
    case WM_NCHITTEST:
    {
        if (GetShownBar() == nullptr || IsAnimating())
            return HTCLIENT;
        // The same code for the whole drag, so the resize cursor stays even when the pointer runs
        // off the edge.
        if (IsResizing())
            return m_nResizeHit;
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        // Through short, so that coordinates on a monitor left of or above the primary one stay
        // negative.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        switch (GetShownAreaId())
        {
        case AFX_IDW_DOCKBAR_TOP:
            // The band lies on the side facing away from the area. With the window's bottom at
            // 300, y from 295 to 299 resizes.
            return pt.y >= rcWnd.bottom - kResizeBand ? HTBOTTOM : HTCLIENT;
        case AFX_IDW_DOCKBAR_LEFT:
            return pt.x >= rcWnd.right - kResizeBand ? HTRIGHT : HTCLIENT;
        case AFX_IDW_DOCKBAR_RIGHT:
            return pt.x < rcWnd.left + kResizeBand ? HTLEFT : HTCLIENT;
        default:
            return pt.y < rcWnd.top + kResizeBand ? HTTOP : HTCLIENT;
        }
    }
    case WM_NCPAINT:
        OnNcPaintSlider();
        return 0;
    case WM_PAINT:
    {
        CPaintDC dc(this);
        // With a content window present it covers the client area, so the background is painted
        // only without one. The CPaintDC is needed either way, to validate the window.
        if (::GetWindow(m_hWnd, GW_CHILD) == nullptr)
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            CExtPaintManager* pPM = PM();
            if (!pPM->IsDockerBackgroundInherited(this) || !pPM->PaintDockerBackground(true, &dc, this))
                dc.FillSolidRect(&rcClient, pPM->GetColor(COLOR_3DFACE, this));
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // Reported as erased to avoid flicker; the background is left to WM_PAINT and the content.
        return 1;
    case WM_CONTEXTMENU:
        OnContextMenuAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_CLOSE:
        // Ignored, as the default handling would destroy the slider, which has to last as long as
        // its frame.
        return 0;
    case WM_DESTROY:
    {
        // Has to happen before the object deletes itself in PostNcDestroy, so that the hooks find
        // no stale pointer in the list.
        RemoveShowingSlider(this);
        // A content window still inside goes back to its bar, so the bar
        // keeps (and later destroys) it.
        if (CExtControlBar* pBar = GetShownBar())
            if (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD))
                ::SetParent(hChild, pBar->m_hWnd);
        KillTimer(TIMER_TRACK);
        KillTimer(TIMER_HIDE);
        m_nState = 0;
        // Cleared after the content has gone back, since GetShownBar needs the handle until then.
        m_hWndBar = m_hWndArea = nullptr;
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
