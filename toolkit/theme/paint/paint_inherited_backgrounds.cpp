// Inherited and docker backgrounds: the request that walks up the parent
// chain, the docking-area band and the docker background of the base class,
// the Office 2003 line, Studio 2010 and the native theme, and the
// transparent-child test.
#include "toolkit/theme/core/paint_inherited_backgrounds.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/core/tab_services.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/core/theme_messages.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <utility>

// Registering the same string yields the same message number for the whole session, so separately
// built modules agree on the request without a fixed constant.
UINT CExtPaintManager::g_nMsgPaintInheritedBackground =
    ::RegisterWindowMessageA(ext_msg_name::kPaintManagerPaintInheritedBackground);

namespace {

// The band of the docking rows is at most this wide; the rest is flat.
constexpr int kDockingAreaGradientWidth = 686;

bool IsRightToLeftLayout(CDC& dc)
{
    // Read from the DC and not from a window, because the layout of the DC decides which way its x
    // coordinates run.
    return (::GetLayout(dc.GetSafeHdc()) & LAYOUT_RTL) != 0;
}

// A window object whose handle is a live window.
bool HasLiveWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindow(pWnd->GetSafeHwnd());
}

// The window's client rectangle, or its window rectangle moved to the
// origin.
RECT OwnArea(HWND hWnd, bool bClientArea)
{
    // The zero start value stands if the system call fails, and the caller then fills an empty
    // rectangle.
    RECT rc = {0, 0, 0, 0};
    if (bClientArea)
        ::GetClientRect(hWnd, &rc);
    else
    {
        ::GetWindowRect(hWnd, &rc);
        ::OffsetRect(&rc, -rc.left, -rc.top);
    }
    return rc;
}

// A screen rectangle in the window's client coordinates or in its window
// coordinates.
RECT ScreenToWindowArea(RECT rc, HWND hWnd, bool bClientArea)
{
    // Passing exactly two points makes MapWindowPoints treat them as a rectangle, so for a
    // mirrored window it swaps left and right and keeps the result well ordered.
    if (bClientArea)
    {
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    // Coordinates may turn negative, and that is intended: an area from (100, 50) to (900, 80)
    // seen from a window at (300, 60) becomes (-200, -10) to (600, 20). A gradient laid over it
    // therefore runs on from the parent into the child without a break.
    RECT rcWnd = {};
    ::GetWindowRect(hWnd, &rcWnd);
    ::OffsetRect(&rc, -rcWnd.left, -rcWnd.top);
    return rc;
}

// Where the docker walk stopped and what the stopping window asks for.
struct DockerStop
{
    enum Kind
    {
        kPlain,      // the docking area's band
        kColourPair, // a floating tool bar: colours 3001 -> 3000
        kDockedBar   // a docked tool bar's own gradient
    };
    // nullptr tells the caller that the chain ended without a stop.
    HWND hWnd = nullptr;
    // May be nullptr although hWnd is set, when the stopping window has no permanent MFC object.
    CWnd* pWnd = nullptr;
    Kind kind = kPlain;
    // Has a meaning only together with kDockedBar.
    bool bHorz = true;
};

bool IsAlignedHorizontally(const CObject* pBar)
{
    // A bar with neither a left nor a right alignment bit counts as horizontal, including one with
    // no alignment at all.
    return (theme_bars::GetBarStyle(pBar) & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
}

// Walks from the window up its parent chain to the first window that is no
// child window, a frame window, or (from the parent on) a tool bar whose
// background the window continues. bColourPairs: a floating tool bar gives
// the colour pair (else it only stops the walk).
DockerStop FindDockerStop(HWND hWndStart, bool bColourPairs)
{
    DockerStop stop;
    for (HWND hWnd = hWndStart; hWnd != nullptr; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        stop.hWnd = hWnd;
        stop.pWnd = pWnd;
        // This test has to come before the step to the parent: for a popup ::GetParent returns the
        // owner, which lies outside the chain of backgrounds. A start window that is no child
        // stops the walk at once as kPlain.
        if ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            return stop;
        // FromHandlePermanent creates no temporary objects; child windows that MFC does not own
        // are simply passed over.
        if (pWnd == nullptr)
            continue;
        if (pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return stop;
        if (hWnd == hWndStart || !IsKindOfClassNamed(pWnd, ext_class_name::kToolControlBar))
            continue;
        const DWORD dwOptions = theme_bars::GetToolBarOptionBits(pWnd);
        const bool bHasDockBar = theme_bars::GetDockBar(pWnd) != nullptr;
        bool bQualifies = false;
        // With a dock site, panel and menu bars and bars with option bit 0x8 are ruled out, and
        // the rest need a dock bar or bit 0x4. Without a dock site bit 0x4 alone decides. Options
        // 0xC thus fail with a site and pass without one.
        if (theme_bars::GetDockSite(pWnd) != nullptr)
            bQualifies = !IsKindOfClassNamed(pWnd, ext_class_name::kPanelControlBar) &&
                         !IsKindOfClassNamed(pWnd, ext_class_name::kMenuControlBar) && (dwOptions & 0x8) == 0 &&
                         (bHasDockBar || (dwOptions & 0x4) != 0);
        else
            bQualifies = (dwOptions & 0x4) != 0;
        // A tool bar that does not qualify is transparent to the walk, which goes on to its
        // parent.
        if (!bQualifies)
            continue;
        if (bHasDockBar)
        {
            if (theme_bars::IsFloating(pWnd))
                stop.kind = bColourPairs ? DockerStop::kColourPair : DockerStop::kPlain;
            else
            {
                stop.kind = DockerStop::kDockedBar;
                stop.bHorz = theme_bars::IsDockedHorizontally(pWnd);
            }
        }
        else
        {
            // Without a dock bar there is no docking state to ask for, so the direction comes from
            // the bar's alignment style.
            stop.kind = DockerStop::kDockedBar;
            stop.bHorz = IsAlignedHorizontally(pWnd);
        }
        return stop;
    }
    // The loop has left the last visited window in the result; it is cleared so that callers can
    // tell an exhausted chain from a real stop.
    stop.hWnd = nullptr;
    stop.pWnd = nullptr;
    return stop;
}

bool PaintToolBarRow(HWND hWnd, bool bClientArea, CDC* pDC)
{
    // The service is optional: when none is installed the answer is false and the caller paints
    // the background itself.
    return CExtServices::Installed<CExtToolBarRowThemeServices>() != nullptr &&
           CExtServices::Installed<CExtToolBarRowThemeServices>()->PaintRowOfWindow(hWnd, bClientArea, pDC);
}

} // namespace

// ---------------------------------------------------------------------------
// The request

CExtPaintManager::BarBackgroundPaintData::BarBackgroundPaintData(bool bClientArea, CDC* pDC, CWnd* pWnd,
                                                                 CObject* pObject, LPARAM lParam)
    : m_bClientArea(bClientArea), m_bPainted(false), m_bStopped(false), m_bReserved3(false), m_bReserved4(false),
      m_bReserved5(false), m_bReserved6(false), m_bReserved7(false), m_pWndPainter(nullptr), m_pDC(pDC), m_pWnd(pWnd),
      m_pObject(pObject), m_lParam(lParam)
{}

bool CExtPaintManager::BarBackgroundPaintData::Notify()
{
    // The request is this object itself, passed by address in wParam. SendMessage returns only
    // after the handler is done, so the object may live on the caller's stack, and handlers answer
    // by setting its flags.
    if (m_pWnd == nullptr || m_pWnd->GetSafeHwnd() == nullptr)
        return false;
    for (HWND hWnd = m_pWnd->GetSafeHwnd(); hWnd != nullptr && ::IsWindow(hWnd); hWnd = ::GetParent(hWnd))
    {
        ::SendMessageA(hWnd, g_nMsgPaintInheritedBackground, reinterpret_cast<WPARAM>(this), 0);
        // A stop outranks a paint: a handler that sets both flags still yields false, and the
        // result is reset to match.
        if (m_bStopped)
        {
            m_bPainted = false;
            m_pWndPainter = nullptr;
            return false;
        }
        if (m_bPainted)
        {
            // A handler need not name itself as painter. FromHandle may return a temporary MFC
            // object here, so the pointer is not one to keep beyond the current message.
            if (m_pWndPainter == nullptr)
                m_pWndPainter = CWnd::FromHandle(hWnd);
            return true;
        }
        // Tested after the send, so the top-level window still gets its chance to paint, but its
        // owner is never asked.
        if ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            return false;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The base class (and XP)

bool CExtPaintManager::IsBackgroundInheritanceEnabled()
{
    return m_bBackgroundInheritance;
}

bool CExtPaintManager::IsBarBackgroundInherited(CObject*, LPARAM)
{
    return IsBackgroundInheritanceEnabled();
}

bool CExtPaintManager::IsDockerBackgroundInherited(CObject* pObject, LPARAM lParam)
{
    // In the base class the docker question ends at the same switch as the bar question,
    // m_bBackgroundInheritance. Themes that override this level can answer differently for dockers
    // alone.
    return IsBarBackgroundInherited(pObject, lParam);
}

bool CExtPaintManager::PaintInheritedBackground(bool bClientArea, CDC* pDC, CObject* pObject, LPARAM lParam)
{
    // False means that nothing was painted and the caller has to supply a background of its own.
    if (pObject == nullptr || !IsBarBackgroundInherited(pObject, lParam) || !HasDc(pDC))
        return false;
    // The request needs a window to start from. A window object is its own start, while a bar
    // button has no handle and borrows the window of the bar it sits on.
    CWnd* pHost = dynamic_cast<CWnd*>(pObject);
    if (pHost == nullptr || pHost->GetSafeHwnd() == nullptr)
    {
        pHost = nullptr;
        CExtBarButtonThemeServices* pButton = IsKindOfClassNamed(pObject, ext_class_name::kBarButton)
                                                  ? dynamic_cast<CExtBarButtonThemeServices*>(pObject)
                                                  : nullptr;
        if (pButton != nullptr)
            pHost = dynamic_cast<CWnd*>(pButton->GetBarOrNull());
    }
    if (!HasLiveWindow(pHost))
        return false;
    // The walk starts at the host window, but the request still carries the original object, so a
    // handler can tell a button from its bar.
    BarBackgroundPaintData data(bClientArea, pDC, pHost, pObject, lParam);
    return data.Notify();
}

bool CExtPaintManager::PaintDockingAreaBackground(bool, CDC* pDC, const RECT& rcArea, const RECT&, LPARAM lParam)
{
    if (!HasDc(pDC))
        return false;
    // A flat colour looks the same from any origin, so the reference rectangle plays no part here.
    pDC->FillSolidRect(&rcArea, GetColor(1000, nullptr, lParam));
    return true;
}

bool CExtPaintManager::PaintDockerBackgroundRect(bool, CDC* pDC, const RECT& rc, const RECT&, LPARAM lParam)
{
    if (!HasDc(pDC))
        return false;
    pDC->FillSolidRect(&rc, GetColor(1000, nullptr, lParam));
    return true;
}

void CExtPaintManager::PaintClientEdgeBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    // Draw3dRect takes the colour of the top and left edges first and that of the bottom and right
    // edges second, which gives the two-tone edge.
    dc.Draw3dRect(&rc, GetColor(1033, pHelperSrc, lParam), GetColor(COLOR_3DHILIGHT, pHelperSrc, lParam));
}

void CExtPaintManagerXP::PaintClientEdgeBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    // One colour on all four sides makes the edge a flat frame.
    const COLORREF clr = GetColor(1033, pHelperSrc, lParam);
    dc.Draw3dRect(&rc, clr, clr);
}

bool CExtPaintManager::PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam)
{
    if (!HasDc(pDC) || !HasLiveWindow(pWnd))
        return false;
    // An ancestor's background goes first; the flat fill is only the fallback when nobody answered
    // the request.
    if (PaintInheritedBackground(bClientArea, pDC, pWnd, lParam))
        return true;
    const RECT rc = OwnArea(pWnd->GetSafeHwnd(), bClientArea);
    pDC->FillSolidRect(&rc, GetColor(1000, pWnd, lParam));
    return true;
}

bool CExtPaintManager::PaintPlainClientBackground(CDC* pDC, CWnd* pWnd, LPARAM lParam)
{
    // A hidden window is refused here, unlike in PaintDockerBackground.
    if (!HasDc(pDC) || !HasLiveWindow(pWnd) || !pWnd->IsWindowVisible())
        return false;
    RECT rc;
    pWnd->GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetColor(15, pWnd, lParam));
    return true;
}

// ---------------------------------------------------------------------------
// The Office 2003 line (Studio and Office 2007/2010 included)

bool CExtPaintManagerOffice2003::IsDockerBackgroundInherited(CObject* pObject, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerXP::IsDockerBackgroundInherited(pObject, lParam);
    // Outside high contrast only the colour depth counts, not the inheritance switch of the base
    // class: at 8 bits per pixel or less the gradients are given up, and PaintDockerBackground
    // returns false after an unanswered request.
    return GetThemeScreenBitsPerPixel() > 8;
}

bool CExtPaintManagerOffice2003::PaintDockerBackgroundRect(bool bClientArea, CDC* pDC, const RECT& rc,
                                                           const RECT& rcOuterFrame, LPARAM lParam)
{
    if (!HasDc(pDC))
        return false;
    // Without an outer frame the rectangle serves as its own frame, and the gradient then starts
    // at rc instead of continuing from outside.
    if (::IsRectEmpty(&rcOuterFrame))
        return PaintDockingAreaBackground(bClientArea, pDC, rc, rc, lParam);
    // The band runs over the whole outer frame; only rc shows of it.
    const int nSaved = pDC->SaveDC();
    // The clip is narrowed between SaveDC and RestoreDC, and the restore runs whether or not the
    // painting succeeded, so the caller's clip region survives.
    pDC->IntersectClipRect(&rc);
    const bool bPainted = PaintDockingAreaBackground(bClientArea, pDC, rcOuterFrame, rcOuterFrame, lParam);
    pDC->RestoreDC(nSaved);
    return bPainted;
}

bool CExtPaintManagerOffice2003::PaintDockingAreaBackground(bool bClientArea, CDC* pDC, const RECT& rcArea,
                                                            const RECT& rcReference, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerXP::PaintDockingAreaBackground(bClientArea, pDC, rcArea, rcReference, lParam);
    if (!HasDc(pDC))
        return false;
    const COLORREF clr0 = GetColor(3000, nullptr, lParam);
    const COLORREF clr1 = GetColor(3001, nullptr, lParam);
    // Equal colours need no gradient, and one solid fill covers the whole area.
    if (clr0 == clr1)
    {
        pDC->FillSolidRect(&rcArea, clr0);
        return true;
    }
    const bool bRTL = IsRightToLeftLayout(*pDC);
    RECT rcGradient = rcArea;
    RECT rcRest = {0, 0, 0, 0};
    // From a width of 686 on the area is split. Left to right, an area from 0 to 1000 gives a
    // gradient from 0 to 686 and a flat rest from 686 to 1000; right to left, the gradient covers
    // 314 to 1000 and the rest 0 to 314. At exactly 686 the rest is empty and is skipped below.
    if (rcArea.right - rcArea.left > kDockingAreaGradientWidth - 1)
    {
        rcRest = rcArea;
        if (bRTL)
        {
            rcGradient.left = rcArea.right - kDockingAreaGradientWidth;
            rcRest.right = rcGradient.left;
        }
        else
        {
            rcGradient.right = rcArea.left + kDockingAreaGradientWidth;
            rcRest.left = rcGradient.right;
        }
    }
    // The colours change places with the direction so that the gradient always reaches clr0 on the
    // side where the flat rest begins. Otherwise a seam would show between the two.
    if (bRTL)
        FillGradientRect(pDC, rcGradient, clr0, clr1, false, 64);
    else
        FillGradientRect(pDC, rcGradient, clr1, clr0, false, 64);
    if (rcRest.right > rcRest.left && rcRest.bottom > rcRest.top)
    {
        // At 16 bits or less the rest goes through the gradient routine too, with the same colour
        // at both ends, so both parts are produced in the same way.
        if (GetThemeScreenBitsPerPixel() <= 16)
            FillGradientRect(pDC, rcRest, clr0, clr0, false, 64);
        else
            pDC->FillSolidRect(&rcRest, clr0);
    }
    return true;
}

bool CExtPaintManagerOffice2003::PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerXP::PaintDockerBackground(bClientArea, pDC, pWnd, lParam);
    if (!HasDc(pDC) || !HasLiveWindow(pWnd))
        return false;
    if (PaintInheritedBackground(bClientArea, pDC, pWnd, lParam))
        return true;
    // From here on the window paints what its ancestors would show. False leaves the background to
    // the caller.
    if (!IsDockerBackgroundInherited(pWnd, 0))
        return false;
    const HWND hWnd = pWnd->GetSafeHwnd();
    const DockerStop stop = FindDockerStop(hWnd, true);
    if (stop.hWnd == nullptr)
        return false;
    // An installed row service takes precedence over the gradients below, but is asked only once
    // the walk has found a stop.
    if (PaintToolBarRow(hWnd, bClientArea, pDC))
        return true;
    // The client area of the stopping window is taken to the screen and then into this window's
    // coordinates, so rc usually reaches far beyond the window. Each child fills its slice of one
    // common gradient, which is why rc must not be cut down to the window.
    RECT rcStop = {};
    ::GetClientRect(stop.hWnd, &rcStop);
    ::MapWindowPoints(stop.hWnd, nullptr, reinterpret_cast<POINT*>(&rcStop), 2);
    const RECT rc = ScreenToWindowArea(rcStop, hWnd, bClientArea);
    // True although nothing was drawn: no part of the area shows in this DC, so there is nothing
    // left for the caller to paint.
    if (rc.right <= rc.left || rc.bottom <= rc.top || !pDC->RectVisible(&rc))
        return true;
    switch (stop.kind)
    {
    case DockerStop::kColourPair:
    {
        COLORREF clrFirst = GetColor(3001, pWnd, lParam);
        COLORREF clrSecond = GetColor(3000, pWnd, lParam);
        if (IsRightToLeftLayout(*pDC))
            std::swap(clrFirst, clrSecond);
        // A second colour of COLORREF(-1) means that there is none, and the first one fills the
        // area alone.
        if (clrSecond == COLORREF(-1))
            pDC->FillSolidRect(&rc, clrFirst);
        else
            FillGradientRect(pDC, rc, clrFirst, clrSecond, true, 256);
        break;
    }
    case DockerStop::kDockedBar:
        // In the plain case the arguments change places with the direction, because
        // FillGradientRect puts its first colour at the bottom of a vertical run but at the left
        // of a horizontal one. Colour 3015 so ends up at the top or at the left.
        if (IsStyleThemed())
            FillTwoPartGradient(pDC, rc, GetColor(3039, pWnd, lParam), GetColor(3040, pWnd, lParam),
                                GetColor(3041, pWnd, lParam), stop.bHorz, 5, 11, 256);
        else if (stop.bHorz)
            FillGradientRect(pDC, rc, GetColor(3017, pWnd, lParam), GetColor(3015, pWnd, lParam), true, 256);
        else
            FillGradientRect(pDC, rc, GetColor(3015, pWnd, lParam), GetColor(3017, pWnd, lParam), false, 256);
        break;
    default:
    {
        RECT rcReference = {};
        ::GetWindowRect(hWnd, &rcReference);
        // A virtual call, so a derived theme such as Office 2007 brings in its own docking area
        // here while the walk stays the same.
        PaintDockingAreaBackground(bClientArea, pDC, rc, rcReference, 0);
        break;
    }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Office 2007/2010

bool CExtPaintManagerOffice2007_Impl::PaintDockingAreaBackground(bool bClientArea, CDC* pDC, const RECT& rcArea,
                                                                 const RECT& rcReference, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::PaintDockingAreaBackground(bClientArea, pDC, rcArea, rcReference, lParam);
    // The skin image is optional. A missing bitmap, padding that leaves no middle, or a failed
    // draw all fall through to the gradient of the Office 2003 line.
    if (m_bDockingAreaFromFrameSkin && HasDc(pDC) && !m_bmpFrameActive.IsEmpty())
    {
        // The middle of the active frame: below the caption, inside the
        // borders.
        const CSize size = m_bmpFrameActive.GetSize();
        // With an image of 100 by 60, a caption of 20 and padding of 4 on each side, the source
        // runs from (4, 24) to (96, 56).
        const RECT rcSource = {m_rcFramePaddingActive.left, m_nFrameCaptionHeightActive + m_rcFramePaddingActive.top,
                               size.cx - m_rcFramePaddingActive.right, size.cy - m_rcFramePaddingActive.bottom};
        if (rcSource.right > rcSource.left && rcSource.bottom > rcSource.top)
        {
            const HDC hDC = pDC->GetSafeHdc();
            POINT ptOldOrigin = {0, 0};
            // Win32 asks for the brush origin to be set again after switching to HALFTONE, or the
            // pattern may be misaligned. Both settings belong to the caller's DC and are put back
            // after the draw; an old mode of 0 means the call failed, so COLORONCOLOR stands in.
            const int nOldMode = ::SetStretchBltMode(hDC, HALFTONE);
            ::SetBrushOrgEx(hDC, 0, 0, &ptOldOrigin);
            const bool bDrawn = m_bmpFrameActive.DrawRect(hDC, rcArea, rcSource, SRCCOPY);
            ::SetBrushOrgEx(hDC, ptOldOrigin.x, ptOldOrigin.y, nullptr);
            ::SetStretchBltMode(hDC, nOldMode != 0 ? nOldMode : COLORONCOLOR);
            if (bDrawn)
                return true;
        }
    }
    return CExtPaintManagerOffice2003::PaintDockingAreaBackground(bClientArea, pDC, rcArea, rcReference, lParam);
}

// ---------------------------------------------------------------------------
// Studio 2010

namespace {

// Where the Studio 2010 docker walk stopped and what it found there.
struct Studio2010DockerStop
{
    enum Kind
    {
        kNoKind,
        kBarGradient,
        kPanelImage,
        kOuterDockBar
    };
    HWND hWnd = nullptr;
    // Separates two cases that share kNoKind: true gives the two-tone gradient from m_clrDockBar,
    // false the docking-area pattern.
    bool bPlain = true;
    Kind kind = kNoKind;
    bool bHorz = false;
};

// Walks from the window itself up its parents; stop.hWnd stays nullptr when
// no window of the chain stops the walk.
Studio2010DockerStop FindStudio2010DockerStop(HWND hWndStart)
{
    using Stop = Studio2010DockerStop;
    Stop stop;
    // Any real kind clears bPlain. kNoKind leaves it as it is, so a caller that wants the pattern
    // has to clear bPlain before calling this.
    const auto finish = [&stop](HWND hWnd, Stop::Kind kind, bool bHorz) {
        stop.hWnd = hWnd;
        stop.kind = kind;
        stop.bHorz = bHorz;
        if (kind != Stop::kNoKind)
            stop.bPlain = false;
        return stop;
    };
    for (HWND hWnd = hWndStart; hWnd != nullptr; hWnd = ::GetParent(hWnd))
    {
        // The style is tested before the class, so a frame window without WS_CHILD also ends here
        // as plain; the CFrameWnd test below sees child frames only.
        if ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            return finish(hWnd, Stop::kNoKind, false);
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd == nullptr)
            continue;
        if (pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        {
            stop.bPlain = false;
            return finish(hWnd, Stop::kNoKind, false);
        }
        if (IsKindOfClassNamed(pWnd, ext_class_name::kDockOuterBar))
            return finish(hWnd, Stop::kOuterDockBar, false);
        // Panel bars are tested ahead of tool bars, so a window that answers to both class names
        // gets the panel image.
        if (IsKindOfClassNamed(pWnd, ext_class_name::kPanelControlBar))
            return finish(hWnd, Stop::kPanelImage, IsAlignedHorizontally(pWnd));
        // Unlike in FindDockerStop, a tool bar ends the walk in every case, even when it is the
        // start window; the option bits only choose what is painted.
        if (IsKindOfClassNamed(pWnd, ext_class_name::kToolControlBar))
        {
            const DWORD dwOptions = theme_bars::GetToolBarOptionBits(pWnd);
            const bool bDockSite = theme_bars::GetDockSite(pWnd) != nullptr;
            const bool bDockBar = theme_bars::GetDockBar(pWnd) != nullptr;
            if (bDockSite && (dwOptions & 0x8) == 0 && bDockBar)
            {
                // A floating bar follows option bit 0x2: set gives the horizontal bar gradient,
                // clear the plain tones.
                if (theme_bars::IsFloating(pWnd))
                    return (dwOptions & 0x2) != 0 ? finish(hWnd, Stop::kBarGradient, true)
                                                  : finish(hWnd, Stop::kNoKind, false);
                const bool bMenuBar = IsKindOfClassNamed(pWnd, ext_class_name::kMenuControlBar);
                return finish(hWnd, bMenuBar ? Stop::kBarGradient : Stop::kPanelImage,
                              theme_bars::IsDockedHorizontally(pWnd));
            }
            if (bDockSite && (dwOptions & 0x8) != 0 && (dwOptions & 0x2) != 0)
                return finish(hWnd, Stop::kBarGradient, true);
            // What is left falls to bit 0x4 and the alignment style. With a dock site, options 0xC
            // come here and give the panel image, whereas 0xA has already left above with the
            // gradient.
            return finish(hWnd, (dwOptions & 0x4) != 0 ? Stop::kPanelImage : Stop::kBarGradient,
                          IsAlignedHorizontally(pWnd));
        }
        if (pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        {
            // A dialog directly inside a panel bar hands the stop to that bar, so the panel image
            // is laid out over the bar's rectangle and runs on behind the dialog.
            const HWND hParent = ::GetParent(hWnd);
            CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
            if (pParent != nullptr && IsKindOfClassNamed(pParent, ext_class_name::kPanelControlBar))
                return finish(hParent, Stop::kPanelImage, IsAlignedHorizontally(pParent));
            return finish(hWnd, Stop::kNoKind, false);
        }
        // A docked control bar that can be resized ends the walk as plain; a fixed-size one is
        // passed over.
        if (IsKindOfClassNamed(pWnd, ext_class_name::kControlBar) && theme_bars::GetDockSite(pWnd) != nullptr &&
            !theme_bars::IsFixedSizeBar(pWnd))
            return finish(hWnd, Stop::kNoKind, false);
    }
    stop.hWnd = nullptr;
    return stop;
}

} // namespace

bool CExtPaintManagerStudio2010::PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintDockerBackground(bClientArea, pDC, pWnd, lParam);
    if (!HasDc(pDC) || !HasLiveWindow(pWnd))
        return false;
    if (PaintInheritedBackground(bClientArea, pDC, pWnd, lParam))
        return true;
    if (!IsDockerBackgroundInherited(pWnd, 0))
        return false;
    const HWND hWnd = pWnd->GetSafeHwnd();
    Studio2010DockerStop stop = FindStudio2010DockerStop(hWnd);
    if (stop.hWnd == nullptr)
        return false;
    // A tab window keeps the stopping window's rectangle but swaps its look for the docking-area
    // pattern, which is what clearing bPlain and kind leads to.
    const bool bTabWnd = dynamic_cast<CExtTabWndThemeServices*>(pWnd) != nullptr;
    if (bTabWnd)
    {
        stop.kind = Studio2010DockerStop::kNoKind;
        stop.bPlain = false;
    }
    // The full window rectangle counts here, borders included, where the Office 2003 version takes
    // the client area.
    RECT rcStop = {};
    ::GetWindowRect(stop.hWnd, &rcStop);
    const RECT rc = ScreenToWindowArea(rcStop, hWnd, bClientArea);
    const bool bVisible = rc.right > rc.left && rc.bottom > rc.top && pDC->RectVisible(&rc);
    if (stop.bPlain)
    {
        // A top-level window: two lighter tones of the dock-bar colour, the
        // lighter one at the top.
        if (bVisible)
        {
            // Only the part the DC shows, in the colours of the whole
            // gradient at its edges: a window printed into a bitmap of its
            // own size takes a small part of its dialog's gradient, and
            // a gradient fill far past the bitmap leaves it unpainted there.
            const COLORREF clrTop = AdjustColorHLS(m_clrDockBar, 0, 0.3, 0);
            const COLORREF clrBottom = AdjustColorHLS(m_clrDockBar, 0, 0.1, 0);
            RECT rcClip = {};
            RECT rcPart = rc;
            // An empty intersection means nothing to paint. If the clip box cannot be read, rcPart
            // stays the whole of rc.
            if (pDC->GetClipBox(&rcClip) != ERROR && !::IntersectRect(&rcPart, &rc, &rcClip))
                return true;
            const int cy = rc.bottom - rc.top;
            // n is the position within the whole gradient, 0 at the top and 255 at the bottom.
            // With a height of 510, a part from 100 to 200 gets 50 and 100 at its edges. cy cannot
            // be 0, because bVisible has already asked for a positive height.
            auto at = [&](int y) {
                const int n = ::MulDiv(y - rc.top, 255, cy);
                return BlendColors(clrBottom, clrTop, n);
            };
            FillGradientRect(pDC, rcPart, at(rcPart.bottom), at(rcPart.top), true, 256);
        }
        return true;
    }
    if (PaintToolBarRow(hWnd, bClientArea, pDC))
        return true;
    if (!bVisible)
        return true;
    switch (stop.kind)
    {
    case Studio2010DockerStop::kBarGradient:
    {
        // The solid fill goes first because the band leaves one pixel free, at the bottom of a
        // horizontal bar or at the left of a vertical one, and m_clrDockBar shows there as a line.
        pDC->FillSolidRect(&rc, m_clrDockBar);
        RECT rcBand = rc;
        if (stop.bHorz)
        {
            rcBand.bottom -= 1;
            FillGradientRect(pDC, rcBand, m_clrBarGradientDark, m_clrBarGradientLight, true, 256);
        }
        else
        {
            rcBand.left += 1;
            FillGradientRect(pDC, rcBand, m_clrBarGradientLight, m_clrBarGradientDark, false, 256);
        }
        break;
    }
    case Studio2010DockerStop::kOuterDockBar:
        pDC->FillSolidRect(&rc, m_clrDockBar);
        break;
    case Studio2010DockerStop::kPanelImage:
    {
        // The panel image is alpha-blended, so it needs an opaque ground beneath it; without an
        // image this fill is the whole background.
        pDC->FillSolidRect(&rc, m_clrDockBar);
        RECT rcPanel = rc;
        // The image is stretched one pixel past the bar, at the top or at the right, so its
        // outermost row or column there falls outside rc.
        if (stop.bHorz)
            rcPanel.top -= 1;
        else
            rcPanel.right += 1;
        if (!m_bmpPanel.IsEmpty())
            m_bmpPanel.AlphaBlendSkinAll(pDC->GetSafeHdc(), rcPanel, CRect(3, 3, 3, 3), CExtBitmap::SKIN_STRETCH, true,
                                         true, 255);
        break;
    }
    // Reached for child frames and tab windows.
    default:
        PaintDockingAreaPattern(*pDC, rc);
        break;
    }
    return true;
}

void CExtPaintManagerStudio2010::PaintDockingAreaPattern(CDC& dc, const RECT& rc)
{
    // The upper half from the top colour down to the middle one, the lower
    // half from the middle one down to the bottom colour, then the dots.
    const int nMid = rc.top + (rc.bottom - rc.top) / 2;
    FillGradientRect(&dc, CRect(rc.left, rc.top, rc.right, nMid), m_clrDockerMiddle, m_clrDockerTop, true, 256);
    FillGradientRect(&dc, CRect(rc.left, nMid, rc.right, rc.bottom), m_clrDockerBottom, m_clrDockerMiddle, true, 256);
    if (!m_bmpDockerPattern.IsEmpty())
        m_bmpDockerPattern.AlphaBlendSkinAll(dc.GetSafeHdc(), rc, CRect(0, 0, 0, 0), CExtBitmap::SKIN_TILE_ALL, true,
                                             false, 255);
}

// ---------------------------------------------------------------------------
// Native visual styles

bool CExtPaintManagerNativeXP::IsDockerBackgroundInherited(CObject* pObject, LPARAM lParam)
{
    IsBarBackgroundInherited(pObject, lParam);
    // Always yes, so under the native theme the check in PaintDockerBackground never turns a
    // window away.
    return true;
}

bool CExtPaintManagerNativeXP::PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    // Without active visual styles there are no theme parts to draw with, and the flat base
    // version takes over before anything is touched.
    if (!uxTheme.IsControlThemingActive(true))
        return CExtPaintManager::PaintDockerBackground(bClientArea, pDC, pWnd, lParam);
    if (!HasDc(pDC) || !HasLiveWindow(pWnd))
        return false;
    if (PaintInheritedBackground(bClientArea, pDC, pWnd, lParam))
        return true;
    if (!IsDockerBackgroundInherited(pWnd, 0))
        return false;
    const HWND hWnd = pWnd->GetSafeHwnd();
    // Only the window of the stop is used below, not its kind, so the colour pair of a floating
    // tool bar is not asked for.
    const DockerStop stop = FindDockerStop(hWnd, false);
    if (stop.hWnd == nullptr)
        return false;
    if (PaintToolBarRow(hWnd, bClientArea, pDC))
        return true;
    CWnd* pDockBar = stop.pWnd != nullptr ? theme_bars::GetDockBar(stop.pWnd) : nullptr;
    // The themed band is meant for a docked control bar of fixed size whose dock bar is a live
    // window; any other stop gets the flat face colour.
    if (stop.pWnd != nullptr && IsKindOfClassNamed(stop.pWnd, ext_class_name::kControlBar) &&
        !theme_bars::IsFloating(stop.pWnd) && HasLiveWindow(pDockBar) && theme_bars::IsFixedSizeBar(stop.pWnd))
    {
        // The rebar band behind the whole dock bar, seen through the window.
        RECT rcDockBar = {};
        ::GetWindowRect(pDockBar->GetSafeHwnd(), &rcDockBar);
        // The band is laid out over the whole dock bar and not over the single bar, so
        // neighbouring bars show one continuous background.
        const RECT rc = ScreenToWindowArea(rcDockBar, hWnd, bClientArea);
        // When the theme has no data for the class nothing has been opened, and control drops to
        // the solid fill. After a successful open the close must follow the drawing.
        if (uxTheme.OpenThemeForWindow(stop.hWnd, L"REBAR") != nullptr)
        {
            uxTheme.DrawThemeBackground(pDC->GetSafeHdc(), 0, 0, &rc, nullptr);
            uxTheme.CloseCachedTheme();
            return true;
        }
    }
    const RECT rc = OwnArea(hWnd, bClientArea);
    pDC->FillSolidRect(&rc, GetColor(COLOR_BTNFACE, pWnd, lParam));
    return true;
}

// ---------------------------------------------------------------------------
// Transparent children

bool IsBackgroundTransparentChild(HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    // The buffer is one character longer than the size passed on and starts zeroed, so the name is
    // terminated in any case.
    char szClass[261] = {};
    ::GetClassNameA(hWnd, szClass, 260);
    // Window class names are not case-sensitive, hence the comparison that ignores case.
    if (::lstrcmpiA(szClass, ext_class_name::kWindowClassSizeGripper) == 0 ||
        ::lstrcmpiA(szClass, "SysTabControl32") == 0 || ::lstrcmpiA(szClass, "msctls_trackbar32") == 0 ||
        ::lstrcmpiA(szClass, "Static") == 0)
        return true;
    if (::lstrcmpiA(szClass, "Button") != 0)
        return false;
    // With this flag set every button counts as transparent, whatever its type.
    if (g_PaintManager.m_bTaskBandColorsValid)
        return true;
    // The low four bits of a button's style hold its type. Types 0 to 7 and 9 pass, which covers
    // push buttons, check boxes, radio buttons and group boxes; 8 and everything from 10 up do
    // not, so an owner-drawn button, type 11, is left out.
    const LONG_PTR nType = ::GetWindowLongPtrA(hWnd, GWL_STYLE) & 0x0F;
    return nType != 8 && nType < 10;
}

bool KeepTransparentChildFilter(HDC, HWND, HWND hWndChild, LPVOID)
{
    // Only the child decides; the DC, the parent and the user pointer exist to fit the callback's
    // signature.
    return IsBackgroundTransparentChild(hWndChild);
}
