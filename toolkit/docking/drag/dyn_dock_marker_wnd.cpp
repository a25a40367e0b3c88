// Dock markers and highlight windows of drag docking in marker mode: the
// marker windows, their hover (timer 77) and fading (timer 88), the two
// marker groups with their hidden owner window, the highlight geometry and
// painting, and the theme's CExtDockMarkerWindowServices.
#include "toolkit/docking/drag/dyn_dock_marker_wnd.h"
#include "toolkit/base/startup_order.h"

#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/drag/drag_docking.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/menu/shadow_ctrl.h"
#include "toolkit/theme/core/paint_dock_markers.h"
#include "toolkit/theme/core/screen_depth.h"

#include <new>

using ext_docking_detail::PM;

// Shows where a dragged bar can be dropped and previews the area it would take. BuildFrameMarkers
// and BuildAreaMarkers ask the paint manager for a set of marker windows, then tag them with their
// target and put them in one of two shared arrays; the drop kind follows from that target and the
// marker's position. SetHot gives a marker a highlight window sized by CalcHighlightRect, one at a
// time over both groups. Markers and highlights delete themselves when their window is destroyed
// and unlink from the arrays and from each other on the way. InstallDockMarkerServices must run
// before a paint manager can create markers through the service.
IMPLEMENT_DYNAMIC(CExtDynDockMarkerWnd, CWnd)
IMPLEMENT_DYNAMIC(CExtDynDockHighlightWnd, CWnd)

bool CExtDynDockMarkerWnd::g_bUseLayeredWindows = true;

namespace {

// Owner of the marker and highlight popups. GetOwnerWindow creates it on demand and replaces it
// when its window has gone; DestroyAllMarkers deletes it. It is a plain CWnd, which does not
// delete itself, so both places have to.
CWnd* g_pMarkerOwnerWnd = nullptr;
// The window the area group was built for, nullptr when there is none. BuildAreaMarkers compares
// it with the new target to avoid rebuilding the same group on each mouse move, and
// DestroyWindowArray clears it together with that group.
HWND g_hWndMarkerAreaTarget = nullptr;

// The band a frame or central-area marker highlights: at least 30 pixels,
// else the dragged bar's docked thickness.
constexpr int kMinHighlightBand = 30;

// The cast is unchecked: CPtrArray holds void pointers, so only CExtDynDockMarkerWnd objects may
// be put in these arrays.
CExtDynDockMarkerWnd* MarkerAt(CPtrArray& arr, INT_PTR i)
{
    return static_cast<CExtDynDockMarkerWnd*>(arr[i]);
}

bool IsLiveMarker(CExtDynDockMarkerWnd* pMarker)
{
    return pMarker != nullptr && ::IsWindow(pMarker->GetSafeHwnd());
}

// The bar a marker target window is, nullptr for another window.
CExtControlBar* BarOfWindow(HWND hWnd)
{
    // Looks only in the permanent handle map, so no temporary CWnd is made for a foreign window;
    // such a window gives nullptr, the same as a window that is not a bar.
    return hWnd != nullptr ? DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hWnd)) : nullptr;
}

// The marker window that lies lowest in the z-order, hWndDefault when there
// is none.
HWND LowestMarkerWindow(HWND hWndDefault)
{
    HWND hWndLowest = hWndDefault;
    // GetTopWindow(nullptr) starts at the top of the top-level z-order and GW_HWNDNEXT goes down,
    // so each later match overwrites the earlier one and the last match is the lowest marker.
    for (HWND hWnd = ::GetTopWindow(nullptr); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        if (DYNAMIC_DOWNCAST(CExtDynDockMarkerWnd, CWnd::FromHandlePermanent(hWnd)) != nullptr)
            hWndLowest = hWnd;
    }
    return hWndLowest;
}

} // namespace

// ---------------------------------------------------------------------------
// The marker window

CExtDynDockMarkerWnd::CExtDynDockMarkerWnd(CObject* pPainter, HWND hWndTarget, int nPosition, CExtBitmap& bmpHot,
                                           CExtBitmap& bmpNormal, HRGN hRgn, const RECT& rcMarker,
                                           CExtBitmap* pBmpBackground, int nImageX, int nImageY, bool bOuter)
    : m_bOuter(bOuter), m_nPosition(nPosition), m_pHighlight(nullptr), m_pPainter(pPainter), m_hWndTarget(hWndTarget),
      m_ptImage(nImageX, nImageY), m_hWndHotItem(nullptr), m_nHover(0), m_nFadeFlags(0), m_nFadeLevel(100)
{
    m_bmpHot.AssignFrom(bmpHot);
    m_bmpNormal.AssignFrom(bmpNormal);
    if (pBmpBackground != nullptr && !pBmpBackground->IsEmpty())
        m_bmpBackground.AssignFrom(*pBmpBackground);
    // A constructor cannot return failure, so each early return leaves the object without a
    // window. Callers have to test GetSafeHwnd, as CreateMarkerWindow does.
    if (!RegisterMarkerClasses())
        return;
    CWnd* pOwner = GetOwnerWindow(true);
    if (pOwner == nullptr)
        return;
    DWORD dwExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    if (g_bUseLayeredWindows)
        dwExStyle |= WS_EX_LAYERED;
    const CRect rc(rcMarker);
    if (!CreateEx(dwExStyle, ext_class_name::kWindowClassDynDockMarker, "", WS_POPUP, rc, pOwner, 0))
        return;
    // A layered window stays invisible until its attributes are set once, so this is needed even
    // for full opacity.
    if (g_bUseLayeredWindows)
        ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    if (hRgn != nullptr)
    {
        // The window owns the region from here on.
        HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(hCopy, hRgn, nullptr, RGN_COPY);
        if (::SetWindowRgn(m_hWnd, hCopy, FALSE) == 0)
            ::DeleteObject(hCopy);
        // A second copy, because the window took hCopy and the system may change or free that one.
        // MarkerFromPoint tests points against this copy; without a region the whole window
        // rectangle counts.
        m_rgn.Attach(::CreateRectRgn(0, 0, 0, 0));
        ::CombineRgn(m_rgn, hRgn, nullptr, RGN_COPY);
    }
    // The hover timer runs from creation to WM_DESTROY, also while the marker is hidden;
    // OnHoverTimer ignores its ticks then.
    SetTimer(kHoverTimerId, kHoverTimerPeriod, nullptr);
}

// Repeats the clean-up of PostNcDestroy for objects that are deleted without ever having had a
// window. The loops run backwards because RemoveAt moves the later elements down.
CExtDynDockMarkerWnd::~CExtDynDockMarkerWnd()
{
    SetHot(false);
    for (CPtrArray* pArr : {&FrameGroup(), &AreaGroup()})
        for (INT_PTR i = pArr->GetSize() - 1; i >= 0; --i)
            if (pArr->GetAt(i) == this)
                pArr->RemoveAt(i);
}

// Turns a marker into a target kind of InternalDraggingState_t. The side positions run from 0
// (top) to 3 (right), so the right marker gives 14 + 3 = 17 for the frame, 18 + 3 = 21 for the
// central area and 22 + 3 = 25 for a bar. The centre gives 26, for a bar only. Anything else gives
// 0, which is also KIND_FLOAT. Changing the order of the positions or of the kinds breaks this
// sum.
int CExtDynDockMarkerWnd::DockKindOf(int nPosition, HWND hWndTarget)
{
    if (nPosition >= POSITION_TOP && nPosition <= POSITION_RIGHT)
    {
        if (hWndTarget == nullptr)
            return 14 + nPosition;
        return BarOfWindow(hWndTarget) != nullptr ? 22 + nPosition : 18 + nPosition;
    }
    if (nPosition == POSITION_CENTRE && BarOfWindow(hWndTarget) != nullptr)
        return 26;
    return 0;
}

bool CExtDynDockMarkerWnd::IsDockKindPosition(int nPosition)
{
    return (nPosition >= POSITION_TOP && nPosition <= POSITION_RIGHT) || nPosition == POSITION_CENTRE;
}

BYTE CExtDynDockMarkerWnd::MarkerAlpha() const
{
    return PM()->GetDockMarkerAlpha(IsHot(), const_cast<CExtDynDockMarkerWnd*>(this));
}

void CExtDynDockMarkerWnd::ApplyAlpha(BYTE nAlpha)
{
    if (g_bUseLayeredWindows && m_hWnd != nullptr)
        ::SetLayeredWindowAttributes(m_hWnd, 0, nAlpha, LWA_ALPHA);
}

// Switches the highlight on or off. Switching on succeeds only when a highlight window really came
// up, so an empty highlight rectangle makes it return false; switching off returns true in all
// cases and also refreshes the marker's alpha. Calling it again with true while a highlight exists
// changes nothing.
bool CExtDynDockMarkerWnd::SetHot(bool bHot)
{
    if (!bHot)
    {
        if (m_pHighlight != nullptr)
        {
            // Both links are cut before the window goes, since DestroyWindow ends in the
            // highlight's PostNcDestroy, which deletes the object. After that call the local
            // pointer must not be used either.
            CExtDynDockHighlightWnd* pHighlight = m_pHighlight;
            m_pHighlight = nullptr;
            pHighlight->m_pMarker = nullptr;
            if (pHighlight->GetSafeHwnd() != nullptr)
                pHighlight->DestroyWindow();
            else
                delete pHighlight;
        }
        if (m_hWnd != nullptr)
        {
            ApplyAlpha(MarkerAlpha());
            Invalidate(FALSE);
        }
        return true;
    }
    if (m_hWnd == nullptr)
        return false;
    if (m_pHighlight != nullptr)
        return true;
    // Takes the highlight off the other markers of both groups first, so that two drop areas never
    // show at once.
    ClearMarkerHighlights(this, false);
    auto* pHighlight = new (std::nothrow) CExtDynDockHighlightWnd(this);
    if (pHighlight == nullptr)
        return false;
    if (pHighlight->GetSafeHwnd() == nullptr)
    {
        delete pHighlight;
        return false;
    }
    // Linked only after the window exists. Until here the marker does not know the new object, so
    // deleting a failed one above leaves the marker unchanged.
    m_pHighlight = pHighlight;
    ApplyAlpha(MarkerAlpha());
    Invalidate(FALSE);
    return true;
}

// Fading needs layered windows for the alpha and more than 8 bits per pixel; docking metric 1 also
// goes without it. When this is false, Show and DestroyMarker act at once instead of over the
// timer.
bool CExtDynDockMarkerWnd::CanFade()
{
    return g_bUseLayeredWindows && GetThemeScreenBitsPerPixel() > 8 && CExtControlBar::GetDockingMetric() != 1;
}

// Shows or hides the marker, at once or by starting the fade timer. When DestroyMarker has set
// FADE_DESTROY, hiding also destroys the window, and with it this object, so a caller must not
// touch the marker after a hide.
void CExtDynDockMarkerWnd::Show(bool bShow, bool bAnimate)
{
    if (m_hWnd == nullptr)
        return;
    if (!bAnimate || !CanFade())
    {
        // Stops a fade that may be under way and restores the full level; otherwise a later tick
        // would go on changing the alpha or hide a marker that was just shown.
        KillTimer(kFadeTimerId);
        m_nFadeFlags &= ~(FADE_RUNNING | FADE_IN);
        m_nFadeLevel = 100;
        ApplyAlpha(MarkerAlpha());
        ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
        if ((m_nFadeFlags & FADE_DESTROY) != 0 && !bShow)
            DestroyWindow();
        return;
    }
    if (bShow)
    {
        // Alpha 0 is applied before the window is shown, so it does not flash at full strength
        // before the first tick.
        m_nFadeLevel = 0;
        ApplyAlpha(0);
        ShowWindow(SW_SHOWNOACTIVATE);
        m_nFadeFlags |= FADE_RUNNING | FADE_IN;
    }
    else
    {
        // There is nothing to fade on a hidden window, so a pending destroy is carried out here;
        // no timer would do it later.
        if (!IsWindowVisible())
        {
            if ((m_nFadeFlags & FADE_DESTROY) != 0)
                DestroyWindow();
            return;
        }
        // The level is left as it is, so a fade out that interrupts a fade in starts from the
        // strength reached: at level 40 it goes down from 40, not from 100.
        m_nFadeFlags = static_cast<BYTE>((m_nFadeFlags | FADE_RUNNING) & ~FADE_IN);
    }
    SetTimer(kFadeTimerId, kFadeTimerPeriod, nullptr);
}

// Ends a marker's life, by fading where that is possible. FADE_DESTROY is set first because the
// fade only starts here: OnFadeTimer reads the flag on its last step and destroys the window then.
// A marker without a window gets no PostNcDestroy, so it is deleted directly. In either case the
// caller gives up the pointer.
void CExtDynDockMarkerWnd::DestroyMarker(bool bAnimate)
{
    if (m_hWnd == nullptr)
    {
        delete this;
        return;
    }
    m_nFadeFlags |= FADE_DESTROY;
    if (bAnimate && CanFade() && IsWindowVisible())
    {
        Show(false, true);
        return;
    }
    if ((m_nFadeFlags & FADE_RUNNING) != 0 && (m_nFadeFlags & FADE_IN) == 0)
        return; // the running fade out destroys it
    DestroyWindow();
}

// One step of the fade. The level runs from 0 to 100 and scales the theme's alpha: level 50 with a
// marker alpha of 200 gives 50 * 200 / 100 = 100. The end is tested before clamping, and a fade in
// ends at 100, a fade out below 1.
void CExtDynDockMarkerWnd::OnFadeTimer()
{
    if ((m_nFadeFlags & FADE_RUNNING) == 0)
    {
        KillTimer(kFadeTimerId);
        return;
    }
    const bool bIn = (m_nFadeFlags & FADE_IN) != 0;
    m_nFadeLevel += bIn ? kFadeStep : -kFadeStep;
    const bool bEnd = bIn ? m_nFadeLevel >= 100 : m_nFadeLevel < 1;
    if (m_nFadeLevel > 100)
        m_nFadeLevel = 100;
    if (m_nFadeLevel < 0)
        m_nFadeLevel = 0;
    ApplyAlpha(static_cast<BYTE>(m_nFadeLevel * MarkerAlpha() / 100));
    if (!bEnd)
        return;
    KillTimer(kFadeTimerId);
    m_nFadeFlags &= ~(FADE_RUNNING | FADE_IN);
    if (!bIn)
        ShowWindow(SW_HIDE);
    Invalidate(FALSE);
    // Has to stay the last statement: destroying the window deletes this object.
    if (!bIn && (m_nFadeFlags & FADE_DESTROY) != 0)
        DestroyWindow();
}

// Polls the cursor instead of relying on mouse messages, which do not reach the marker while
// another window holds the mouse capture. It updates the hover state, drops the highlight when the
// cursor has left, and tells the group's background piece which arrow to draw hot.
void CExtDynDockMarkerWnd::OnHoverTimer()
{
    if (m_hWnd == nullptr || !IsWindowVisible())
        return;
    if (m_hWndTarget != nullptr && !::IsWindow(m_hWndTarget))
    {
        // The area went away: its markers go, and the drag looks again.
        ShowMarkerGroup(AreaGroup(), false, false);
        if (CExtControlBar* pBar = CExtControlBar::GetDraggedBar())
        {
            CPoint pt;
            if (::GetCursorPos(&pt))
            {
                // The bar expects client coordinates in a mouse message. They can be negative when
                // the cursor is left of or above the bar, which is why they are packed as signed
                // 16-bit values.
                pBar->ScreenToClient(&pt);
                pBar->PostMessage(WM_MOUSEMOVE, ::GetKeyState(VK_CONTROL) < 0 ? 0x11 : 0,
                                  MAKELPARAM(static_cast<short>(pt.x), static_cast<short>(pt.y)));
            }
        }
        return;
    }
    CPoint pt;
    if (!::GetCursorPos(&pt))
        return;
    // WindowFromPoint respects window regions and the z-order, so a marker counts as hovered only
    // where it is really the topmost window. The states are 1 for over and 2 for elsewhere; the
    // initial 0 differs from both, so the first tick while visible sets the state and repaints.
    const int nHover = ::WindowFromPoint(pt) == m_hWnd ? 1 : 2;
    if (nHover == m_nHover)
        return;
    m_nHover = nHover;
    if (nHover != 1 && IsHot())
        SetHot(false);
    // The group's background draws the hovered arrow as its hot item.
    CPtrArray& arrGroup = m_bOuter ? FrameGroup() : AreaGroup();
    // Only this marker's own group is searched; m_bOuter must therefore match the array the marker
    // was added to, which the two Build functions see to.
    for (INT_PTR i = 0; i < arrGroup.GetSize(); ++i)
    {
        CExtDynDockMarkerWnd* pOther = MarkerAt(arrGroup, i);
        if (pOther == this || !IsLiveMarker(pOther) || pOther->m_nPosition != POSITION_GROUP_BACKGROUND)
            continue;
        // Each arrow has its own timer, so when the cursor goes from one arrow to the next the new
        // one may report first. The arrow that was left clears the entry only if it still names
        // itself, or it would wipe out its neighbour's.
        if (nHover == 1)
            pOther->m_hWndHotItem = m_hWnd;
        else if (pOther->m_hWndHotItem == m_hWnd)
            pOther->m_hWndHotItem = nullptr;
        pOther->Invalidate(FALSE);
    }
    Invalidate(FALSE);
}

// Composes background, image and the theme's hover outline in a memory bitmap and copies it over
// in one go, so no half-drawn state shows. If the bitmap cannot be made, nothing is drawn. Also
// serves WM_PRINTCLIENT, hence the device context as parameter.
void CExtDynDockMarkerWnd::PaintMarker(HDC hDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    if (m_bmpBackground.IsEmpty())
    {
        // The screen under the marker, once.
        CRect rcScreen;
        GetWindowRect(&rcScreen);
        HDC hScreen = ::GetDC(nullptr);
        if (hScreen != nullptr)
        {
            m_bmpBackground.FromDC(hScreen, rcScreen);
            ::ReleaseDC(nullptr, hScreen);
        }
    }
    HDC hMem = ::CreateCompatibleDC(hDC);
    HBITMAP hBmp = hMem != nullptr ? ::CreateCompatibleBitmap(hDC, rc.Width(), rc.Height()) : nullptr;
    if (hBmp == nullptr)
    {
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        return;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    if (!m_bmpBackground.IsEmpty())
        m_bmpBackground.DrawRectWhole(hMem, rc);
    else
        ::FillRect(hMem, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    // The hot image follows the hover state, not the highlight; a marker without a hot image keeps
    // its normal one.
    const CExtBitmap& bmp = m_nHover == 1 && !m_bmpHot.IsEmpty() ? m_bmpHot : m_bmpNormal;
    if (!bmp.IsEmpty())
    {
        const CSize size = bmp.GetSize();
        bmp.AlphaBlendWhole(hMem, m_ptImage.x, m_ptImage.y, size.cx, size.cy, 255);
    }
    CDC* pDC = CDC::FromHandle(hMem);
    PM()->PaintDockMarkerHoverOutline(*pDC, rc.left, rc.top, rc.right, rc.bottom, m_nPosition, m_nHover == 1, this,
                                      reinterpret_cast<LPARAM>(m_hWndHotItem));
    ::BitBlt(hDC, 0, 0, rc.Width(), rc.Height(), hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
}

LRESULT CExtDynDockMarkerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEACTIVATE:
        // A click on a marker must not activate it, since that would take the activation from the
        // window in which the user is working.
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // PaintMarker covers the whole client area, so erasing first would only cause flicker.
        return 1;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        if (hDC != nullptr)
            PaintMarker(hDC);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintMarker(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kHoverTimerId)
        {
            OnHoverTimer();
            return 0;
        }
        if (wParam == kFadeTimerId)
        {
            // The last step of a fade out may delete this object, so the case returns at once and
            // uses no member afterwards.
            OnFadeTimer();
            return 0;
        }
        break;
    case WM_DESTROY:
        // Done while the window still exists: the highlight is a separate popup with the same
        // owner and would otherwise outlive its marker.
        SetHot(false);
        KillTimer(kHoverTimerId);
        KillTimer(kFadeTimerId);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Last call for the window. Removing the pointer from both groups before the delete keeps them
// free of dangling entries whichever way the window was destroyed; DestroyWindowArray has usually
// emptied its group already, and then nothing is found.
void CExtDynDockMarkerWnd::PostNcDestroy()
{
    for (CPtrArray* pArr : {&FrameGroup(), &AreaGroup()})
        for (INT_PTR i = pArr->GetSize() - 1; i >= 0; --i)
            if (pArr->GetAt(i) == this)
                pArr->RemoveAt(i);
    delete this;
}

namespace {

// The frame's docking area inside its frame-edge (circle 0) bars: the central
// area with every visible dock bar of the inner circles around it.
CRect DockingAreaInsideEdgeBars(CFrameWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return CRect(0, 0, 0, 0);
    // Starts from what all bars leave free and adds back the visible inner circles, so the result
    // ends at the circle 0 bars. With a central area from x = 200 to 800 and a circle 1 bar at 50
    // to 200 on the left, it becomes 50 to 800.
    CRect rcArea = ext_drag_docking::GetCentralArea(pFrame);
    for (const UINT nSide : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
    {
        CExtDockBar* pEdge = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nSide));
        for (CExtDockBar* pCircle = pEdge != nullptr ? pEdge->GetInner() : nullptr; pCircle != nullptr;
             pCircle = pCircle->GetInner())
        {
            if (pCircle->GetSafeHwnd() == nullptr || !pCircle->IsWindowVisible())
                continue;
            CRect rcCircle;
            pCircle->GetWindowRect(&rcCircle);
            if (!rcCircle.IsRectEmpty())
                rcArea.UnionRect(&rcArea, &rcCircle);
        }
    }
    return rcArea;
}

// How deep the rows of the outermost resizable circle (circle 1) reach in
// from a side of the frame: 0 when that side holds no visible bar.
int OuterCircleDepth(CFrameWnd* pFrame, UINT nSide)
{
    CExtDockBar* pEdge = pFrame != nullptr ? DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nSide)) : nullptr;
    CExtDockBar* pCircle = pEdge != nullptr ? pEdge->FindCircle(1) : nullptr;
    if (pCircle == nullptr || pCircle->GetSafeHwnd() == nullptr || !pCircle->IsWindowVisible() ||
        pCircle->GetDockedVisibleCount() == 0)
        return 0;
    CRect rc;
    pCircle->GetWindowRect(&rc);
    return nSide == AFX_IDW_DOCKBAR_TOP || nSide == AFX_IDW_DOCKBAR_BOTTOM ? rc.Height() : rc.Width();
}

} // namespace

// Computes the screen rectangle the drop would fill. A marker without target stands for the frame,
// a target that is no bar for the central area, and any other for a bar, which is split in half
// or, at the centre, covered whole. An empty result means no highlight: the highlight window is
// then not created and SetHot fails. *pbShaped is set only for the centre of a bar, which needs
// the tab shape.
CRect CExtDynDockMarkerWnd::CalcHighlightRect(bool* pbShaped) const
{
    if (pbShaped != nullptr)
        *pbShaped = false;
    CRect rc(0, 0, 0, 0);
    if (!IsDockKindPosition(m_nPosition))
        return rc;
    CExtControlBar* pDragged = CExtControlBar::GetDraggedBar();
    // The depth the drop gives: the bar's docked extents (it floats while
    // the markers show, when CalcDockedSize answers its floated size).
    const int nThickH =
        pDragged != nullptr ? AfxMax(static_cast<int>(pDragged->m_sizeDockedH.cy), pDragged->GetMinHeight()) : 0;
    const int nThickV =
        pDragged != nullptr ? AfxMax(static_cast<int>(pDragged->m_sizeDockedV.cx), pDragged->GetMinWidth()) : 0;
    // At least 30 pixels, so a thin bar still gives a visible band: a docked height of 20 gives
    // 30, one of 200 stays 200. Band then cuts it to the area, so in an area 150 high the band is
    // 150.
    const int nBandH = AfxMax(kMinHighlightBand, nThickH);
    const int nBandV = AfxMax(kMinHighlightBand, nThickV);
    const auto Band = [&](CRect r) {
        switch (m_nPosition)
        {
        case POSITION_TOP:
            r.bottom = AfxMin(r.bottom, r.top + nBandH);
            break;
        case POSITION_BOTTOM:
            r.top = AfxMax(r.top, r.bottom - nBandH);
            break;
        case POSITION_LEFT:
            r.right = AfxMin(r.right, r.left + nBandV);
            break;
        case POSITION_RIGHT:
            r.left = AfxMax(r.left, r.right - nBandV);
            break;
        default:
            break;
        }
        return r;
    };
    CFrameWnd* pFrame = pDragged != nullptr ? pDragged->m_pDockSite : nullptr;
    if (m_hWndTarget == nullptr)
    {
        // Frame markers (all four live): the bar docks in a new outermost
        // circle, along the whole side of the docking area inside the
        // frame-edge bars (across the resizable bars docked there, which
        // give it that room), not only along the central area the markers
        // stand around.
        CExtDynDockMarkerWnd* arr[4] = {};
        for (int p = POSITION_TOP; p <= POSITION_RIGHT; ++p)
        {
            // The positions serve as indexes from 0 to 3 here and in the arrays below. If one of
            // the four is not alive, the group is being taken down and no highlight is shown.
            arr[p] = FindMarker(nullptr, p, true);
            if (!IsLiveMarker(arr[p]))
                return rc;
        }
        if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        {
            // No bar dragged in a frame: the area the four markers span,
            // with the theme's margins.
            CRect r[4];
            for (int p = 0; p < 4; ++p)
                arr[p]->GetWindowRect(&r[p]);
            rc = CRect(r[POSITION_LEFT].left, r[POSITION_TOP].top, r[POSITION_RIGHT].right, r[POSITION_BOTTOM].bottom);
            RECT rcMargins = {0, 0, 0, 0};
            PM()->GetDockHighlightMargins(rcMargins);
            rc.InflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
            return Band(rc);
        }
        rc = DockingAreaInsideEdgeBars(pFrame);
        if (rc.IsRectEmpty())
            return rc;
        // The drop adds a row to the side of the outermost circle, inside
        // the rows it has; the top and bottom take the circle's corners.
        const int nTop = OuterCircleDepth(pFrame, AFX_IDW_DOCKBAR_TOP);
        const int nBottom = OuterCircleDepth(pFrame, AFX_IDW_DOCKBAR_BOTTOM);
        switch (m_nPosition)
        {
        case POSITION_TOP:
            rc.top += nTop;
            break;
        case POSITION_BOTTOM:
            rc.bottom -= nBottom;
            break;
        case POSITION_LEFT:
            // The side bands end where the top and bottom rows begin. For an area of 1000 by 700
            // at the origin, with depths of 80 left, 100 top and 50 bottom, this gives (80, 100,
            // 1000, 650); a band of 200 then leaves x from 80 to 280.
            rc.DeflateRect(OuterCircleDepth(pFrame, AFX_IDW_DOCKBAR_LEFT), nTop, 0, nBottom);
            break;
        case POSITION_RIGHT:
            rc.DeflateRect(0, nTop, OuterCircleDepth(pFrame, AFX_IDW_DOCKBAR_RIGHT), nBottom);
            break;
        default:
            break;
        }
        return Band(rc);
    }
    if (!::IsWindow(m_hWndTarget))
        return rc;
    ::GetWindowRect(m_hWndTarget, &rc);
    if (BarOfWindow(m_hWndTarget) == nullptr)
    {
        // The central area's cross (its target the view, or the frame
        // without one): the bar docks in a new innermost circle, along the
        // central area's side, never over the frame's caption and bars.
        if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
            rc = ext_drag_docking::GetCentralArea(pFrame);
        return m_nPosition == POSITION_CENTRE ? CRect(0, 0, 0, 0) : Band(rc);
    }
    switch (m_nPosition)
    {
    case POSITION_TOP:
        // Integer halves never overlap: a bar from y = 100 to 401 gives 100 to 250 for the top
        // marker and 251 to 401 for the bottom one, leaving out the odd row in the middle.
        rc.bottom = rc.top + rc.Height() / 2;
        break;
    case POSITION_BOTTOM:
        rc.top = rc.bottom - rc.Height() / 2;
        break;
    case POSITION_LEFT:
        rc.right = rc.left + rc.Width() / 2;
        break;
    case POSITION_RIGHT:
        rc.left = rc.right - rc.Width() / 2;
        break;
    default:
        // Only the centre position can get here, as IsDockKindPosition has turned away the rest;
        // the rectangle stays that of the whole bar.
        if (pbShaped != nullptr)
            *pbShaped = true;
        break;
    }
    return rc;
}

// ---------------------------------------------------------------------------
// Window classes and the owner window

bool CExtDynDockMarkerWnd::RegisterMarkerClasses()
{
    // The flags remember a successful registration only, so a class that failed is tried again at
    // the next call, and one that worked is not registered twice.
    static bool s_bMarker = false, s_bHighlight = false;
    if (!s_bMarker)
        s_bMarker = ext_docking_detail::RegisterGlobalWindowClass(ext_class_name::kWindowClassDynDockMarker,
                                                                  CS_GLOBALCLASS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!s_bHighlight)
        s_bHighlight = ext_docking_detail::RegisterGlobalWindowClass(ext_class_name::kWindowClassDynDockHighlight,
                                                                     CS_GLOBALCLASS, ::LoadCursor(nullptr, IDC_ARROW));
    return s_bMarker && s_bHighlight;
}

// Returns the shared owner, creating it when bCreate is set. With bCreate false it never makes a
// window and may return nullptr.
CWnd* CExtDynDockMarkerWnd::GetOwnerWindow(bool bCreate)
{
    if (g_pMarkerOwnerWnd != nullptr && ::IsWindow(g_pMarkerOwnerWnd->m_hWnd))
        return g_pMarkerOwnerWnd;
    if (!bCreate || !RegisterMarkerClasses())
        return nullptr;
    // The object can outlive its window; the stale one is deleted here before a new one replaces
    // it.
    delete g_pMarkerOwnerWnd;
    g_pMarkerOwnerWnd = new (std::nothrow) CWnd;
    if (g_pMarkerOwnerWnd == nullptr)
        return nullptr;
    if (!g_pMarkerOwnerWnd->CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, ext_class_name::kWindowClassDynDockMarker, "",
                                     WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0))
    {
        delete g_pMarkerOwnerWnd;
        g_pMarkerOwnerWnd = nullptr;
    }
    return g_pMarkerOwnerWnd;
}

// ---------------------------------------------------------------------------
// The groups

CPtrArray& CExtDynDockMarkerWnd::FrameGroup()
{
    static CPtrArray s_arr;
    static ExtStartupMark s_mark(5, "frame marker array");
    return s_arr;
}

CPtrArray& CExtDynDockMarkerWnd::AreaGroup()
{
    static CPtrArray s_arr;
    static ExtStartupMark s_mark(5, "area marker array");
    return s_arr;
}

HWND CExtDynDockMarkerWnd::GetAreaTarget()
{
    return g_hWndMarkerAreaTarget;
}

// Replaces the four-sided group around the central area. The old group is destroyed at once and
// before the area is measured, so a frame whose central area is empty ends up with no frame
// markers.
void CExtDynDockMarkerWnd::BuildFrameMarkers(CFrameWnd* pFrame, bool bAnimate, CExtPaintManager* pPM)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || pPM == nullptr)
        return;
    DestroyWindowArray(FrameGroup(), false);
    const CRect rc = ext_drag_docking::GetCentralArea(pFrame);
    if (rc.IsRectEmpty())
        return;
    CPtrArray arrMade;
    pPM->CreateDockMarkerWindows(GetOwnerWindow(true), CExtPaintManager::DockMarkerBase::KIND_EDGE_GROUP, rc.left,
                                 rc.top, rc.right, rc.bottom, arrMade, CExtControlBar::GetDockingMetric(), nullptr);
    for (INT_PTR i = 0; i < arrMade.GetSize(); ++i)
    {
        CExtDynDockMarkerWnd* pMarker = MarkerAt(arrMade, i);
        // Set here whatever the painter passed on creation: FindMarker looks for a null target in
        // this group, and DockKindOf reads the null target as a frame marker.
        pMarker->m_bOuter = true;
        pMarker->m_hWndTarget = nullptr;
        FrameGroup().Add(pMarker);
    }
    ShowMarkerGroup(FrameGroup(), true, bAnimate);
}

// Brings the area group in line with what lies under the cursor: a bar that accepts the dragged
// one, else the central area, else nothing. It is meant to be called repeatedly during a drag and
// returns early when the target has not changed.
void CExtDynDockMarkerWnd::BuildAreaMarkers(CFrameWnd* pFrame, bool bAnimate, CExtPaintManager* pPM)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || pPM == nullptr)
        return;
    CPoint pt;
    // While the cursor is on a marker the groups stay as they are; otherwise moving towards an
    // arrow could swap the group away under the cursor.
    if (!::GetCursorPos(&pt) || MarkerFromPoint(pt) != nullptr)
        return;
    CExtControlBar* pDragged = CExtControlBar::GetDraggedBar();
    HWND hWndTarget = nullptr;
    int nGroupKind = CExtPaintManager::DockMarkerBase::KIND_COMPASS_WITH_CENTRE;
    if (CExtControlBar* pBar = ext_drag_docking::FindTargetBarAt(pDragged, pFrame, pt))
    {
        // A bar that refuses tabbing must accept docking beside it both ways.
        const bool bTab = pDragged == nullptr || (pDragged->CanTabWith(pBar) && pBar->CanTabWith(pDragged));
        const bool bBeside = pDragged == nullptr || (pDragged->CanDockBeside(pBar) && pBar->CanDockBeside(pDragged));
        if (bTab || bBeside)
            hWndTarget = pBar->m_hWnd;
    }
    else
    {
        const CRect rcCentral = ext_drag_docking::GetCentralArea(pFrame);
        if (rcCentral.PtInRect(pt))
        {
            // Without a view the frame itself stands in as the target. CalcHighlightRect treats
            // both alike, because neither is a bar.
            CWnd* pView = pFrame->GetDlgItem(AFX_IDW_PANE_FIRST);
            hWndTarget = pView != nullptr ? pView->m_hWnd : pFrame->m_hWnd;
            nGroupKind = CExtPaintManager::DockMarkerBase::KIND_COMPASS;
        }
    }
    // The same target needs no work if there is none or if its markers still exist; an empty group
    // for a real target is built again.
    if (hWndTarget == g_hWndMarkerAreaTarget && (hWndTarget == nullptr || AreaGroup().GetSize() > 0))
        return;
    DestroyWindowArray(AreaGroup(), bAnimate);
    // Must follow DestroyWindowArray, which resets this variable when it empties the area group.
    g_hWndMarkerAreaTarget = hWndTarget;
    if (hWndTarget == nullptr)
        return;
    CRect rc;
    // The frame's own window rectangle would include its caption and bars, so the markers are
    // placed in the central area instead.
    if (hWndTarget == pFrame->m_hWnd)
        rc = ext_drag_docking::GetCentralArea(pFrame);
    else
        ::GetWindowRect(hWndTarget, &rc);
    CPtrArray arrMade;
    pPM->CreateDockMarkerWindows(GetOwnerWindow(true), nGroupKind, rc.left, rc.top, rc.right, rc.bottom, arrMade,
                                 CExtControlBar::GetDockingMetric(), CWnd::FromHandle(hWndTarget));
    for (INT_PTR i = 0; i < arrMade.GetSize(); ++i)
    {
        CExtDynDockMarkerWnd* pMarker = MarkerAt(arrMade, i);
        pMarker->m_bOuter = false;
        pMarker->m_hWndTarget = hWndTarget;
        AreaGroup().Add(pMarker);
    }
    ShowMarkerGroup(AreaGroup(), true, bAnimate);
}

void CExtDynDockMarkerWnd::ShowMarkerGroup(CPtrArray& arrGroup, bool bShow, bool bAnimate)
{
    // Works on a copy because Show can destroy a marker, and PostNcDestroy then removes it from
    // the very array being walked.
    CPtrArray arrCopy;
    arrCopy.Copy(arrGroup);
    for (INT_PTR i = 0; i < arrCopy.GetSize(); ++i)
    {
        CExtDynDockMarkerWnd* pMarker = MarkerAt(arrCopy, i);
        if (IsLiveMarker(pMarker))
            pMarker->Show(bShow, bAnimate);
    }
}

// Empties the array first and then ends each marker. With bAnimate the windows may go on fading
// for a while, but they belong to no group any more, so MarkerFromPoint and FindMarker no longer
// find them. The array may also be one of the painter's own; only the area group has a target to
// reset.
void CExtDynDockMarkerWnd::DestroyWindowArray(CPtrArray& arrGroup, bool bAnimate)
{
    CPtrArray arrCopy;
    arrCopy.Copy(arrGroup);
    arrGroup.RemoveAll();
    for (INT_PTR i = 0; i < arrCopy.GetSize(); ++i)
    {
        CExtDynDockMarkerWnd* pMarker = MarkerAt(arrCopy, i);
        if (pMarker != nullptr)
            pMarker->DestroyMarker(bAnimate);
    }
    if (&arrGroup == &AreaGroup())
        g_hWndMarkerAreaTarget = nullptr;
}

// Takes the highlight off all live markers except pExcept. Copies of the groups are walked, so
// changes to them during the calls do no harm.
void CExtDynDockMarkerWnd::ClearMarkerHighlights(CExtDynDockMarkerWnd* pExcept, bool bFlush)
{
    for (CPtrArray* pArr : {&FrameGroup(), &AreaGroup()})
    {
        CPtrArray arrCopy;
        arrCopy.Copy(*pArr);
        for (INT_PTR i = 0; i < arrCopy.GetSize(); ++i)
        {
            CExtDynDockMarkerWnd* pMarker = MarkerAt(arrCopy, i);
            if (pMarker != pExcept && IsLiveMarker(pMarker) && pMarker->IsHot())
                pMarker->SetHot(false);
        }
    }
    if (bFlush)
    {
        MSG msg;
        // Paints the uncovered windows right away instead of when the message loop next gets to
        // them. A WM_PAINT stays pending until its window is validated, so the loop ends when the
        // dispatched paints have done that.
        while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            ::DispatchMessage(&msg);
    }
}

void CExtDynDockMarkerWnd::HideAllMarkers(bool bAnimate)
{
    ShowMarkerGroup(FrameGroup(), false, bAnimate);
    ShowMarkerGroup(AreaGroup(), false, bAnimate);
}

// Full clean-up after marker mode. The groups go first, then the owner; destroying the owner also
// takes down the popups it still owns, such as markers that left their group and are still fading
// out.
void CExtDynDockMarkerWnd::DestroyAllMarkers()
{
    DestroyWindowArray(FrameGroup(), false);
    DestroyWindowArray(AreaGroup(), false);
    if (g_pMarkerOwnerWnd != nullptr)
    {
        if (::IsWindow(g_pMarkerOwnerWnd->m_hWnd))
            g_pMarkerOwnerWnd->DestroyWindow();
        delete g_pMarkerOwnerWnd;
        g_pMarkerOwnerWnd = nullptr;
    }
}

// All three values must match. For frame markers hWndTarget is nullptr, as BuildFrameMarkers sets
// it.
CExtDynDockMarkerWnd* CExtDynDockMarkerWnd::FindMarker(HWND hWndTarget, int nPosition, bool bOuter)
{
    CPtrArray& arr = bOuter ? FrameGroup() : AreaGroup();
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
    {
        CExtDynDockMarkerWnd* pMarker = MarkerAt(arr, i);
        if (IsLiveMarker(pMarker) && pMarker->m_hWndTarget == hWndTarget && pMarker->m_nPosition == nPosition)
            return pMarker;
    }
    return nullptr;
}

// Finds the marker a drop at this point would use. The area group comes first, so it wins where
// both groups overlap, and group pieces that are no drop position, such as the background, are
// passed over.
CExtDynDockMarkerWnd* CExtDynDockMarkerWnd::MarkerFromPoint(CPoint ptScreen)
{
    for (CPtrArray* pArr : {&AreaGroup(), &FrameGroup()})
        for (INT_PTR i = 0; i < pArr->GetSize(); ++i)
        {
            CExtDynDockMarkerWnd* pMarker = MarkerAt(*pArr, i);
            if (!IsLiveMarker(pMarker) || !pMarker->IsWindowVisible() || !IsDockKindPosition(pMarker->m_nPosition))
                continue;
            CRect rc;
            pMarker->GetWindowRect(&rc);
            if (!rc.PtInRect(ptScreen))
                continue;
            // The region is in window coordinates, so the window's corner is taken off the screen
            // point. This keeps the cut-away corners of a shaped marker from answering.
            if (pMarker->m_rgn.GetSafeHandle() != nullptr &&
                !pMarker->m_rgn.PtInRegion(ptScreen.x - rc.left, ptScreen.y - rc.top))
                continue;
            return pMarker;
        }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The highlight window

CExtDynDockHighlightWnd::CExtDynDockHighlightWnd(CExtDynDockMarkerWnd* pMarker)
    : m_pMarker(pMarker), m_bOutline(false), m_bShaped(false), m_bTabOnTop(false), m_rcOuter(0, 0, 0, 0),
      m_rcTab(0, 0, 0, 0)
{
    if (pMarker == nullptr || !CExtDynDockMarkerWnd::RegisterMarkerClasses())
        return;
    const CRect rc = pMarker->CalcHighlightRect(&m_bShaped);
    if (rc.IsRectEmpty())
        return;
    CWnd* pOwner = CExtDynDockMarkerWnd::GetOwnerWindow(true);
    if (pOwner == nullptr)
        return;
    m_bOutline = CExtDynDockMarkerWnd::g_bUseLayeredWindows && !CExtShadowCtrl::DisplayBlendsLayeredWindows();
    const bool bLayered = CExtDynDockMarkerWnd::g_bUseLayeredWindows && !m_bOutline;
    DWORD dwExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;
    if (bLayered)
        dwExStyle |= WS_EX_LAYERED;
    if (!CreateEx(dwExStyle, ext_class_name::kWindowClassDynDockHighlight, "", WS_POPUP, rc, pOwner, 0))
        return;
    const int cx = rc.Width(), cy = rc.Height();
    m_rcOuter = CRect(0, 0, cx, cy);
    if (m_bShaped)
    {
        // The tab stands in the caption band, above the body (below it with
        // the caption band at the bottom), 8 pixels from the left (from the
        // right for right-to-left frames): the shape of the drag outline
        // over a tab target.
        const int nBand = AfxMin(18, cy / 2);
        m_bTabOnTop = !CExtControlBar::g_bDragCaptionAtBottom;
        // A target 200 by 100 gets a band of 18 and a tab of 36, from x = 8 to 44, or from 156 to
        // 192 right-to-left. A narrow one, 40 wide, has 32 left after the margin, so its tab is
        // 16.
        const int nTab = cx - 8 > 36 ? 36 : (cx - 8) / 2;
        bool bRtl = false;
        if (CExtControlBar* pTarget = BarOfWindow(pMarker->m_hWndTarget))
            if (CFrameWnd* pFrame = pTarget->FindDockingFrame())
                bRtl = (pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        const int xTab = bRtl ? cx - 8 - nTab : 8;
        if (m_bTabOnTop)
        {
            m_rcOuter.top = nBand;
            m_rcTab = CRect(xTab, 0, xTab + nTab, nBand);
        }
        else
        {
            m_rcOuter.bottom = cy - nBand;
            m_rcTab = CRect(xTab, cy - nBand, xTab + nTab, cy);
        }
    }
    // Below every marker: the highlight covers the area, never a marker (a
    // frame marker stands inside its own highlight band).
    ::SetWindowPos(m_hWnd, LowestMarkerWindow(pOwner->m_hWnd), 0, 0, 0, 0, 0x53);
    if (m_bOutline)
    {
        // The frame of the area (and of the tab of a shaped highlight).
        HRGN hFrame = ::CreateRectRgn(0, 0, 0, 0);
        // The tab rectangle is empty for an unshaped highlight and is then skipped. A part too
        // small to be hollowed out stays filled.
        for (const CRect& rcPart : {m_rcOuter, m_rcTab})
        {
            if (rcPart.IsRectEmpty())
                continue;
            CRect rcInside(rcPart);
            rcInside.DeflateRect(kOutlineWidth, kOutlineWidth);
            HRGN hPart = ::CreateRectRgnIndirect(&rcPart);
            if (!rcInside.IsRectEmpty())
            {
                HRGN hInside = ::CreateRectRgnIndirect(&rcInside);
                ::CombineRgn(hPart, hPart, hInside, RGN_DIFF);
                ::DeleteObject(hInside);
            }
            ::CombineRgn(hFrame, hFrame, hPart, RGN_OR);
            ::DeleteObject(hPart);
        }
        // The window owns the region from now on.
        ::SetWindowRgn(m_hWnd, hFrame, TRUE);
    }
    if (bLayered)
        PM()->CreateDockHighlightLayer(this, cx, cy, m_bShaped, m_bTabOnTop, m_rcOuter, m_rcTab, COLORREF(-1),
                                       COLORREF(-1), 2);
}

// Matters when the object is deleted without its window having been destroyed; after PostNcDestroy
// m_pMarker is already null. The comparison keeps a highlight that was never linked from clearing
// another one's link.
CExtDynDockHighlightWnd::~CExtDynDockHighlightWnd()
{
    if (m_pMarker != nullptr && m_pMarker->m_pHighlight == this)
        m_pMarker->m_pHighlight = nullptr;
}

LRESULT CExtDynDockHighlightWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        // In layered mode neither branch draws, because the content was set in the constructor;
        // BeginPaint and EndPaint still run to validate the window.
        if (hDC != nullptr && m_bOutline)
        {
            // Diagonal hatching of the theme's highlight colour on white
            // between two lines of it (the window region keeps it to the
            // frame).
            CRect rc;
            GetClientRect(&rc);
            const COLORREF clrInk = PM()->GetColor(COLOR_HIGHLIGHT, this);
            ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            HBRUSH hHatch = ::CreateHatchBrush(HS_BDIAGONAL, clrInk);
            ::SetBkMode(hDC, TRANSPARENT);
            ::FillRect(hDC, &rc, hHatch);
            ::DeleteObject(hHatch);
            HBRUSH hLine = ::CreateSolidBrush(clrInk);
            for (const CRect& rcPart : {m_rcOuter, m_rcTab})
            {
                if (rcPart.IsRectEmpty())
                    continue;
                CRect rcLine(rcPart);
                ::FrameRect(hDC, &rcLine, hLine);
                // One pixel less than the outline width puts the second line on the innermost
                // pixels of the frame; any deeper and the window region would cut it off.
                rcLine.DeflateRect(kOutlineWidth - 1, kOutlineWidth - 1);
                if (!rcLine.IsRectEmpty())
                    ::FrameRect(hDC, &rcLine, hLine);
            }
            ::DeleteObject(hLine);
        }
        else if (hDC != nullptr && !CExtDynDockMarkerWnd::g_bUseLayeredWindows)
        {
            CRect rc;
            GetWindowRect(&rc);
            if (m_bmpPainted.IsEmpty())
            {
                // The screen under the window, tinted once.
                BITMAPINFO bmi = {};
                bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
                bmi.bmiHeader.biWidth = rc.Width();
                bmi.bmiHeader.biHeight = rc.Height(); // bottom-up rows
                bmi.bmiHeader.biPlanes = 1;
                bmi.bmiHeader.biBitCount = 32;
                bmi.bmiHeader.biCompression = BI_RGB;
                void* pBits = nullptr;
                HDC hScreen = ::GetDC(nullptr);
                HDC hMem = hScreen != nullptr ? ::CreateCompatibleDC(hScreen) : nullptr;
                HBITMAP hDib =
                    hMem != nullptr ? ::CreateDIBSection(hMem, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr;
                if (hDib != nullptr && pBits != nullptr)
                {
                    HGDIOBJ hOld = ::SelectObject(hMem, hDib);
                    ::BitBlt(hMem, 0, 0, rc.Width(), rc.Height(), hScreen, rc.left, rc.top, SRCCOPY);
                    ::GdiFlush();
                    // Changes the bitmap in place through pBits. GDI may hold back drawing calls,
                    // so GdiFlush has to come first or the blit could land on top of the tint.
                    PM()->PaintDockHighlightPixels(static_cast<COLORREF*>(pBits), rc.Width(), rc.Height(), m_bShaped,
                                                   m_bTabOnTop, m_rcOuter, m_rcTab, COLORREF(-1), COLORREF(-1), 2);
                    ::SelectObject(hMem, hOld);
                    m_bmpPainted.FromHBITMAP(hDib);
                }
                if (hDib != nullptr)
                    ::DeleteObject(hDib);
                if (hMem != nullptr)
                    ::DeleteDC(hMem);
                if (hScreen != nullptr)
                    ::ReleaseDC(nullptr, hScreen);
            }
            if (!m_bmpPainted.IsEmpty())
                m_bmpPainted.DrawWhole(hDC, 0, 0, rc.Width(), rc.Height());
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Covers a window destroyed by other means than SetHot, for instance along with its owner: the
// marker must forget the pointer before the object is deleted.
void CExtDynDockHighlightWnd::PostNcDestroy()
{
    if (m_pMarker != nullptr && m_pMarker->m_pHighlight == this)
        m_pMarker->m_pHighlight = nullptr;
    m_pMarker = nullptr;
    delete this;
}

// ---------------------------------------------------------------------------
// The theme's marker-window services

namespace {

class CDockMarkerWindowServices : public CExtDockMarkerWindowServices
{
public:
    // Makes one marker for the painter. The hover image goes before the normal one in the marker's
    // constructor, the reverse of the order here, and bmpOuter becomes the background. Returns
    // nullptr when the object or its window could not be made.
    CWnd* CreateMarkerWindow(CObject* pBarOwner, CWnd*, int nMarkerKind, CExtBitmap& bmpNormal, CExtBitmap& bmpHover,
                             HRGN hRgn, const RECT& rcMarker, CExtBitmap& bmpOuter, int nImageOffsetX,
                             int nImageOffsetY, bool bOuter) override
    {
        // The parts of a group the painter hands the group's first window
        // as owner: they dock to that window's target.
        HWND hWndTarget = nullptr;
        // Tested before CWnd because a marker is a CWnd too; the other way round, the first
        // marker's own window would become the target of the rest.
        if (CExtDynDockMarkerWnd* pMarker = DYNAMIC_DOWNCAST(CExtDynDockMarkerWnd, pBarOwner))
            hWndTarget = pMarker->GetTargetWindow();
        else if (CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pBarOwner))
            hWndTarget = pWnd->GetSafeHwnd();
        auto* pMarker =
            new (std::nothrow) CExtDynDockMarkerWnd(nullptr, hWndTarget, nMarkerKind, bmpHover, bmpNormal, hRgn,
                                                    rcMarker, &bmpOuter, nImageOffsetX, nImageOffsetY, bOuter);
        if (pMarker == nullptr)
            return nullptr;
        if (pMarker->GetSafeHwnd() == nullptr)
        {
            delete pMarker;
            return nullptr;
        }
        return pMarker;
    }

    void DestroyWindowArray(CPtrArray& arrWindows) override
    {
        // Without animation, so a painter that drops its windows does not leave them fading on the
        // screen.
        CExtDynDockMarkerWnd::DestroyWindowArray(arrWindows, false);
    }
};

} // namespace

void InstallDockMarkerServices()
{
    // Static because Install gets its address, and the object has to be there for as long as the
    // service may be used.
    static CDockMarkerWindowServices s_services;
    CExtServices::Install<CExtDockMarkerWindowServices>(&s_services);
}
