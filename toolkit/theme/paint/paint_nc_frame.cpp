// The skinned window frame: the base theme's (and so every theme's but the
// Office 2007/2010 skin engine's) with geometry from the system's frame
// metrics, painting through the "WINDOW" visual style when non-client
// theming is on, classic 3-D frames and a caption gradient otherwise; and
// the skin engine's, drawn from its frame skins.
#include "toolkit/theme/core/paint_nc_frame.h"

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_fonts.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <vssym32.h>

namespace {

// The other helpers ask this before touching the window, since IsZoomed, GetStyle and the like
// need a real handle. A null pWnd is answered with false, so callers may pass one.
bool HasWindowHandle(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr;
}

// False for a missing window as well as for one that is not zoomed, so false alone does not prove
// that there is a window.
bool IsMaximized(const CWnd* pWnd)
{
    return HasWindowHandle(pWnd) && pWnd->IsZoomed();
}

// The window's rectangle, at (0, 0) unless screen coordinates are asked.
CRect WindowArea(const CWnd* pWnd, bool bScreenCoordinates)
{
    CRect rc(0, 0, 0, 0);
    if (!HasWindowHandle(pWnd))
        return rc;
    ::GetWindowRect(pWnd->GetSafeHwnd(), &rc);
    // Moves the window's top left corner to the origin and keeps its size: a window at (100,
    // 50)-(500, 350) becomes (0, 0)-(400, 300).
    if (!bScreenCoordinates)
        rc.OffsetRect(-rc.left, -rc.top);
    return rc;
}

// x becomes (width - x - 1) for both edges of a non-empty rectangle.
void MirrorInWidth(RECT& rc, int nWidth)
{
    // An empty rectangle stands for an element the window does not have. It is left as it is, so
    // that it does not pick up a position from the mirroring.
    if (::IsRectEmpty(&rc))
        return;
    // Both new edges are worked out before either is stored, because each one comes from the
    // opposite old edge. With a width of 400, a rectangle from 10 to 30 becomes 369 to 389 and
    // stays 20 wide.
    const LONG nLeft = nWidth - rc.right - 1;
    const LONG nRight = nWidth - rc.left - 1;
    rc.left = nLeft;
    rc.right = nRight;
}

// Looks at the mirrored layout style of the window itself; a missing window counts as left to
// right.
bool IsRtlWindow(const CWnd* pWnd)
{
    return HasWindowHandle(pWnd) && (pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

// The emptiness test drops elements that the layout left out, and RectVisible drops those outside
// the clipping region of the device context, so the painters do no work for either.
bool IsVisibleIn(CDC& dc, const RECT& rc)
{
    return !::IsRectEmpty(&rc) && dc.RectVisible(&rc);
}

// The region, the caption layout and the painting of the base theme all ask this same question, so
// that button sizes and drawing follow the same mode. A change here reaches all three.
bool IsWindowThemingOn()
{
    return g_PaintManager.m_UxTheme.IsNonClientThemingActive(true);
}

} // namespace

// ---------------------------------------------------------------------------
// Shared steps

SIZE GetNcFrameIconSize(HICON hIcon)
{
    // Stays at zero by zero for a null icon or one whose bitmaps cannot be read. Callers take a
    // size below 1 as "no usable icon".
    SIZE size = {0, 0};
    ICONINFO info = {};
    if (hIcon == nullptr || !::GetIconInfo(hIcon, &info))
        return size;
    BITMAP bm = {};
    // A colour icon has the size of its colour bitmap. A monochrome icon has just a mask bitmap,
    // with the AND and XOR masks stacked in it, so its height is halved: a 32 by 64 mask means a
    // 32 by 32 icon.
    if (info.hbmColor != nullptr && ::GetObject(info.hbmColor, sizeof(bm), &bm) != 0)
        size = {bm.bmWidth, bm.bmHeight};
    else if (info.hbmMask != nullptr && ::GetObject(info.hbmMask, sizeof(bm), &bm) != 0)
        size = {bm.bmWidth, bm.bmHeight / 2};
    // GetIconInfo creates both bitmaps for the caller, who must delete them. Without this, each
    // layout and each paint of a caption with an icon would leak GDI objects.
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    return size;
}

// The state in which the frame is laid out and painted as lying past the screen edge. MDI children
// are left out through WS_CHILD. IsMaximized comes first because it also guards the GetStyle call
// against a missing window.
bool IsNcFrameMaximizedUncomposed(const CWnd* pWnd)
{
    return IsMaximized(pWnd) && (pWnd->GetStyle() & WS_CHILD) == 0 && !g_PaintManager.m_DWM.IsCompositionEnabled();
}

// Works out one hit-test area of the frame. The borders are asked of pm, so each theme's own
// override decides them, while geometry carries what differs between themes beyond that. The
// result stays empty for a missing window, an unknown hit-test code and a border that cannot be
// dragged.
void ComputeNcFrameElementRect(CExtPaintManager& pm, const NcFrameGeometry& geometry, RECT& rcElement, UINT nHitTest,
                               bool bScreenCoordinates, bool bResizableH, bool bResizableV, HICON hIcon,
                               const CWnd* pWnd, const MINMAXINFO* pMinMaxInfo, LPARAM lParam)
{
    ::SetRectEmpty(&rcElement);
    if (!HasWindowHandle(pWnd))
        return;
    RECT B = {}, C = {};
    // B holds the plain borders. C holds the same borders with the caption height added to the
    // top, so C.top is the distance from the window's top edge to the end of the caption.
    pm.NcFrameGetBorders(B, C, pWnd, lParam);
    const CRect W = WindowArea(pWnd, bScreenCoordinates);
    const bool bMaximized = IsMaximized(pWnd);
    const bool bShiftUp = IsNcFrameMaximizedUncomposed(pWnd);
    // A negative shift in the geometry stands for "use the top border". A theme whose borders are
    // empty when maximized has to give its shift explicitly, or nothing would move.
    const int nShiftUp = geometry.nMaximizedShiftUp >= 0 ? geometry.nMaximizedShiftUp : B.top;
    const DWORD dwStyle = pWnd->GetStyle();

    bool H = bResizableH, V = bResizableV;
    // The window's tracking limits are looked up just for a sizable window for which the caller
    // left a direction unset. When both flags are true, or WS_THICKFRAME is missing, the caller's
    // flags stand as passed.
    if ((dwStyle & WS_THICKFRAME) != 0 && (!H || !V))
    {
        MINMAXINFO mmi = {};
        bool bKnown = true;
        // A caller that already has the limits passes them in, which spares the message below.
        // That matters if the caller is itself handling WM_GETMINMAXINFO, where sending it again
        // would re-enter the window procedure.
        if (pMinMaxInfo != nullptr)
            mmi = *pMinMaxInfo;
        else
        {
            MonitorAreas areas;
            GetMonitorAreasFromWnd(areas, const_cast<CWnd*>(pWnd));
            // The structure is filled with sensible limits before it is sent, because a window
            // procedure usually changes just the fields it cares about and leaves the others as
            // they came.
            mmi.ptMaxSize.x = mmi.ptMaxTrackSize.x = areas.m_rcWorkArea.Width();
            mmi.ptMaxSize.y = mmi.ptMaxTrackSize.y = areas.m_rcWorkArea.Height();
            mmi.ptMaxPosition = areas.m_rcWorkArea.TopLeft();
            mmi.ptMinTrackSize.x = ::GetSystemMetrics(SM_CXMINTRACK);
            mmi.ptMinTrackSize.y = ::GetSystemMetrics(SM_CYMINTRACK);
            // A window procedure returns zero when it has processed this message. Any other answer
            // leaves bKnown false, and the caller's flags are kept.
            bKnown = ::SendMessage(pWnd->GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)) == 0;
        }
        if (bKnown)
        {
            // A direction can be resized when its smallest track size is below its largest. Limits
            // of 300 and 300 fix the width; 136 and 1920 leave it free.
            H = mmi.ptMinTrackSize.x < mmi.ptMaxTrackSize.x;
            V = mmi.ptMinTrackSize.y < mmi.ptMaxTrackSize.y;
        }
    }

    // The side borders count as draggable areas just when the width may change, and the top and
    // bottom ones just when the height may. Where they do not count, the neighbouring areas reach
    // out to the window's edge, as the four inner edges below show.
    const bool bSides = !bMaximized && H;
    const bool bEnds = !bMaximized && V;
    const LONG nTop = W.top + (bEnds ? B.top : 0);
    const LONG nBottom = W.bottom - (bEnds ? B.bottom : 0);
    const LONG nLeft = W.left + (bSides ? B.left : 0);
    const LONG nRight = W.right - (bSides ? B.right : 0);
    switch (nHitTest)
    {
    // For a 400 by 300 window at the origin with borders of 8 and a caption of 22, C.top is 30 and
    // the caption is (8, 8)-(392, 30).
    case HTCAPTION:
        rcElement = {nLeft, nTop, nRight, W.top + C.top};
        // The shift moves the caption of a maximized window towards the hidden part of the frame.
        // With a shift of 4, a caption from 0 to 26 lands at -4 to 22. The painters move the text
        // down again by their top border or padding, so the two steps have to stay in agreement.
        if (bShiftUp)
            ::OffsetRect(&rcElement, 0, -nShiftUp);
        break;
    case HTSYSMENU:
    {
        if ((dwStyle & WS_SYSMENU) == 0)
            break;
        const SIZE sizeIcon = GetNcFrameIconSize(hIcon);
        // The area is as wide as the icon plus 2 pixels, scaled, so a 16 pixel icon gives 18
        // before scaling. Without a usable icon there is no system menu area at all.
        const int nWidth = (sizeIcon.cx > 0 && sizeIcon.cy > 0) ? pm.UiScale(sizeIcon.cx + 2, 1) : 0;
        if (nWidth <= 0)
            break;
        rcElement = {nLeft, nTop, nLeft + nWidth, nTop + C.top};
        if (bShiftUp)
            ::OffsetRect(&rcElement, 0, -nShiftUp);
        // Of all the areas, this is the one mirrored here. The caption comes back unmirrored,
        // which the caption layout relies on, as it does its own mirroring at the end.
        if (IsRtlWindow(pWnd))
            MirrorInWidth(rcElement, W.Width());
        break;
    }
    // The sides run between the corners. With the 400 by 300 window and borders of 8, the left
    // side is (0, 8)-(8, 292). If the height is fixed there are no corners, and the side takes the
    // full height from 0 to 300.
    case HTLEFT:
        if (bSides)
            rcElement = {W.left, nTop, W.left + B.left, nBottom};
        break;
    case HTRIGHT:
        if (bSides)
            rcElement = {W.right - B.right, nTop, W.right, nBottom};
        break;
    case HTTOP:
        if (bEnds)
            rcElement = {nLeft, W.top, nRight, W.top + B.top};
        break;
    case HTBOTTOM:
        if (bEnds)
            rcElement = {nLeft, W.bottom - B.bottom, nRight, W.bottom};
        break;
    // A corner drags both directions at once, so it exists just when both may change. In the same
    // example the top left corner is (0, 0)-(8, 8).
    case HTTOPLEFT:
        if (bSides && bEnds)
            rcElement = {W.left, W.top, W.left + B.left, W.top + B.top};
        break;
    case HTTOPRIGHT:
        if (bSides && bEnds)
            rcElement = {W.right - B.right, W.top, W.right, W.top + B.top};
        break;
    case HTBOTTOMLEFT:
        if (bSides && bEnds)
            rcElement = {W.left, W.bottom - B.bottom, W.left + B.left, W.bottom};
        break;
    case HTBOTTOMRIGHT:
        if (bSides && bEnds)
            rcElement = {W.right - B.right, W.bottom - B.bottom, W.right, W.bottom};
        break;
    default:
        break;
    }
}

// Places the icon, the text and the four buttons inside the caption area that pm reports. All of
// it is worked out as if left to right, in window coordinates, and mirrored in one step at the
// end. Elements the window lacks stay empty, which is how the painters know to skip them.
void ComputeNcFrameCaptionLayout(CExtPaintManager& pm, const NcFrameGeometry& geometry, HICON hIcon, RECT& rcIcon,
                                 RECT& rcText, RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximizeRestore, RECT& rcClose,
                                 const CWnd* pWnd, const MINMAXINFO* pMinMaxInfo, LPARAM lParam)
{
    // One list serves both the clearing at the start and the mirroring at the end, so a new
    // caption element has to be added here to take part in both.
    RECT* const arrRects[6] = {&rcIcon, &rcText, &rcHelp, &rcMinimize, &rcMaximizeRestore, &rcClose};
    for (RECT* pRect : arrRects)
        ::SetRectEmpty(pRect);
    if (!HasWindowHandle(pWnd))
        return;
    RECT B = {}, C = {};
    pm.NcFrameGetBorders(B, C, pWnd, lParam);
    RECT rcCaption = {};
    // Window coordinates are asked for because the mirroring below needs them. Passing true for
    // both resize flags also keeps the query for tracking limits from being sent during layout.
    pm.NcFrameGetElementRect(rcCaption, HTCAPTION, false, true, true, hIcon, pWnd, pMinMaxInfo, lParam);
    rcText = rcCaption;
    const bool bMaximized = IsMaximized(pWnd);
    const DWORD dwStyle = pWnd->GetStyle();
    const DWORD dwExStyle = pWnd->GetExStyle();

    // Without a system menu a window has neither caption buttons nor an icon, so the text gets the
    // whole caption with a margin of 4 on each side, and more on the left when maximized.
    if ((dwStyle & WS_SYSMENU) == 0)
    {
        rcText.right -= 4;
        rcText.left += (bMaximized ? B.left : 0) + 4;
        if (bMaximized)
        {
            rcText.left += 4;
            // As with the upward shift, a negative value in the geometry selects the top border.
            rcText.top += geometry.nMaximizedTextShift >= 0 ? geometry.nMaximizedTextShift : B.top;
        }
    }
    else
    {
        // The buttons from right to left, each in the next free place.
        const POINT ptOffset = bMaximized ? geometry.ptOffsetMaximized : geometry.ptOffsetNormal;
        RECT rcSlot;
        rcSlot.top = rcCaption.top;
        rcSlot.bottom = rcSlot.top + geometry.sizeButton.cy;
        // With a caption of (8, 8)-(392, 30), buttons of 20 by 20 and an offset of (-2, 1), the
        // first slot is 371 to 391 and the close button ends up at (369, 9)-(389, 29). The text
        // then ends at 365.
        rcSlot.right = rcCaption.right - (bMaximized ? B.right : 1);
        rcSlot.left = rcSlot.right - geometry.sizeButton.cx;
        ::OffsetRect(&rcSlot, ptOffset.x, ptOffset.y);
        rcClose = rcSlot;
        rcText.right = rcClose.left - 4;
        // Steps one button width to the left and cuts the text back to 4 pixels before the new
        // button. In the example above the next button is 349 to 369 and the text ends at 345. A
        // slot is taken just when its button exists, so a missing maximize box leaves no gap and
        // the minimize button moves next to the close button.
        const auto takeSlot = [&](RECT& rcButton) {
            ::OffsetRect(&rcSlot, -geometry.sizeButton.cx, 0);
            rcButton = rcSlot;
            rcText.right = rcButton.left - 4;
        };
        if ((dwStyle & WS_MAXIMIZEBOX) != 0)
            takeSlot(rcMaximizeRestore);
        if ((dwStyle & WS_MINIMIZEBOX) != 0)
            takeSlot(rcMinimize);
        if ((dwExStyle & WS_EX_CONTEXTHELP) != 0)
            takeSlot(rcHelp);

        // The icon, then the text after it.
        const SIZE sizeIcon = GetNcFrameIconSize(hIcon);
        // Three cases set where the text begins: no icon, an icon whose size cannot be read, and a
        // usable icon. In the first two rcIcon stays empty, so no icon is painted.
        if (hIcon == nullptr)
            rcText.left += (bMaximized ? B.left : 0) + 4 + (bMaximized ? 4 : 0);
        else if (sizeIcon.cx < 1 || sizeIcon.cy < 1)
            rcText.left += 4 + (bMaximized ? 4 : 0);
        else
        {
            const int w = pm.UiScale(sizeIcon.cx, 0);
            const int h = pm.UiScale(sizeIcon.cy, 1);
            // Centres the icon in the caption's height. In a caption from 8 to 30 a 16 pixel icon
            // starts at 8 + (22 - 16) / 2 = 11, giving (8, 11)-(24, 27), and the text begins at
            // 28.
            const int nTop = rcCaption.top + (rcCaption.bottom - rcCaption.top - h) / 2;
            rcIcon = {rcCaption.left, nTop, rcCaption.left + w, nTop + h};
            if (bMaximized)
                ::OffsetRect(&rcIcon, 4, 0);
            rcText.left = rcIcon.right + 4;
        }
    }
    // Mirroring comes last because the slots and the text edges above depend on each other in
    // left-to-right order. Empty rectangles pass through unchanged.
    if ((dwExStyle & WS_EX_LAYOUTRTL) != 0)
    {
        const int nWidth = WindowArea(pWnd, false).Width();
        for (RECT* pRect : arrRects)
            MirrorInWidth(*pRect, nWidth);
    }
}

void PaintNcFrameIcon(CDC& dc, HICON hIcon, const RECT& rcIcon)
{
    if (hIcon == nullptr || !IsVisibleIn(dc, rcIcon))
        return;
    const SIZE sizeIcon = GetNcFrameIconSize(hIcon);
    // An icon of unknown size is not drawn, since the fallback below would have no size to draw it
    // with.
    if (sizeIcon.cx < 1 || sizeIcon.cy < 1)
        return;
    const int cx = rcIcon.right - rcIcon.left, cy = rcIcon.bottom - rcIcon.top;
    // At matching sizes the icon is drawn as it is. Otherwise it is stretched to the rectangle,
    // and if that call fails it is drawn once more at its own size from the same top left corner.
    if (sizeIcon.cx == cx && sizeIcon.cy == cy)
        ::DrawIconEx(dc.GetSafeHdc(), rcIcon.left, rcIcon.top, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
    else if (!::DrawIconEx(dc.GetSafeHdc(), rcIcon.left, rcIcon.top, hIcon, cx, cy, 0, nullptr, DI_NORMAL))
        ::DrawIconEx(dc.GetSafeHdc(), rcIcon.left, rcIcon.top, hIcon, sizeIcon.cx, sizeIcon.cy, 0, nullptr, DI_NORMAL);
}

void PaintNcFrameText(CDC& dc, LPCTSTR lpszCaption, UINT nDrawTextFlags, const RECT& rcText, COLORREF clrText,
                      HFONT hFont, const CWnd* pWnd)
{
    // A colour of -1 is how a theme says that there is no caption text to draw.
    if (clrText == COLORREF(-1) || lpszCaption == nullptr || lpszCaption[0] == '\0' || !IsVisibleIn(dc, rcText))
        return;
    UINT nFormat = nDrawTextFlags;
    if (IsRtlWindow(pWnd) && (nFormat & DT_CENTER) == 0)
    {
        // The exclusive or swaps the sides: left-aligned text, which has no DT_RIGHT bit, becomes
        // right-aligned, and right-aligned text becomes left-aligned. Centred text is the same
        // either way and is skipped, including the reading order flag.
        nFormat ^= DT_RIGHT;
        nFormat |= DT_RTLREADING;
    }
    // Saving the whole state lets RestoreDC put back the font, the text colour and the background
    // mode together. It also deselects hFont, so a caller may delete that font as soon as this
    // returns.
    const int nSaved = dc.SaveDC();
    if (hFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    RECT rc = rcText;
    // DT_NOPREFIX keeps an ampersand in a window title visible instead of turning it into an
    // underline, and the ellipsis marks a title too long for the space left by the buttons.
    ExtDrawText(dc.GetSafeHdc(), lpszCaption, -1, &rc, nFormat | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.RestoreDC(nSaved);
}

// ---------------------------------------------------------------------------
// Base theme

bool CExtPaintManager::NcFrameIsSupported(const CWnd* pWnd, LPARAM)
{
    return HasWindowHandle(pWnd);
}

// Asks the visual style for the outline of its caption and returns it as a region that the caller
// then owns. Null means that this theme gives no shape, either because theming is off or because
// the style could not answer.
HRGN CExtPaintManager::NcFrameGetRegion(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam)
{
    if (!NcFrameIsSupported(pWnd, lParam) || !IsWindowThemingOn())
        return nullptr;
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (uxTheme.OpenThemeForWindow(pWnd->GetSafeHwnd(), L"WINDOW") == nullptr)
        return nullptr;
    HRGN hRegion = nullptr;
    HDC hScreenDC = ::GetDC(nullptr);
    const HRESULT hr = uxTheme.GetThemeBackgroundRegion(hScreenDC, IsMaximized(pWnd) ? WP_MAXCAPTION : WP_CAPTION, 0,
                                                        &rcWnd, &hRegion);
    ::ReleaseDC(nullptr, hScreenDC);
    // Balances the successful OpenThemeForWindow above. It stands before the result is examined so
    // that both outcomes pass through it.
    uxTheme.CloseCachedTheme();
    // Even a success code other than S_OK is treated as no region, and a region handed over along
    // with it is deleted here because nobody else will get its handle.
    if (hr != S_OK)
    {
        if (hRegion != nullptr)
            ::DeleteObject(hRegion);
        return nullptr;
    }
    return hRegion;
}

int CExtPaintManager::NcFrameGetCaptionHeight(bool, const CWnd* pWnd, LPARAM lParam)
{
    if (!HasWindowHandle(pWnd) || !NcFrameIsSupported(pWnd, lParam))
        return 0;
    // A tool window has the small caption.
    return ::GetSystemMetrics((pWnd->GetExStyle() & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// A maximized window has no borders, just the caption. Otherwise, with a frame of 8 and a caption
// of 22, the borders are 8 on each side, the top with caption is 30, and 22 is returned. Both
// rectangles are cleared first, so a missing window leaves zeros.
int CExtPaintManager::NcFrameGetBorders(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd, LPARAM lParam)
{
    ::SetRectEmpty(&rcBorders);
    ::SetRectEmpty(&rcBordersWithCaption);
    if (!HasWindowHandle(pWnd) || !NcFrameIsSupported(pWnd, lParam))
        return 0;
    if (!IsMaximized(pWnd))
    {
        const int cx = ::GetSystemMetrics(SM_CXFRAME), cy = ::GetSystemMetrics(SM_CYFRAME);
        rcBorders = {cx, cy, cx, cy};
    }
    rcBordersWithCaption = rcBorders;
    const int nCaption = NcFrameGetCaptionHeight(true, pWnd, lParam);
    rcBordersWithCaption.top += nCaption;
    return nCaption;
}

void CExtPaintManager::NcFrameGetElementRect(RECT& rcElement, UINT nHitTest, bool bScreenCoordinates, bool bResizableH,
                                             bool bResizableV, HICON hIcon, const CWnd* pWnd,
                                             const MINMAXINFO* pMinMaxInfo, LPARAM lParam)
{
    // Passing *this sends the calculation back to this theme's own NcFrameGetBorders. An override
    // of that method must therefore not ask for element rectangles, or the two would call each
    // other without end.
    ComputeNcFrameElementRect(*this, NcFrameGeometry(), rcElement, nHitTest, bScreenCoordinates, bResizableH,
                              bResizableV, hIcon, pWnd, pMinMaxInfo, lParam);
}

void CExtPaintManager::NcFrameLayoutCaption(HICON hIcon, LPCTSTR, UINT, RECT& rcIcon, RECT& rcText, RECT& rcHelp,
                                            RECT& rcMinimize, RECT& rcMaximizeRestore, RECT& rcClose, const CWnd* pWnd,
                                            const MINMAXINFO* pMinMaxInfo, LPARAM lParam)
{
    NcFrameGeometry geometry;
    geometry.sizeButton = {::GetSystemMetrics(SM_CXSIZE) - 3, ::GetSystemMetrics(SM_CYSIZE) - 3};
    geometry.ptOffsetNormal = {-2, 1};
    geometry.ptOffsetMaximized = {-2, 1};
    // Themed buttons are one pixel smaller each way than classic ones, and sit one pixel lower
    // when maximized.
    if (g_PaintManager.m_bOsXPPlus && IsWindowThemingOn())
    {
        geometry.sizeButton = {::GetSystemMetrics(SM_CXSIZE) - 4, ::GetSystemMetrics(SM_CYSIZE) - 4};
        geometry.ptOffsetMaximized = {-2, 2};
    }
    ComputeNcFrameCaptionLayout(*this, geometry, hIcon, rcIcon, rcText, rcHelp, rcMinimize, rcMaximizeRestore, rcClose,
                                pWnd, pMinMaxInfo, lParam);
}

// Paints back to front: the frame and caption, the buttons, the icon, and the text last. The
// rectangles are expected to come from the caption layout, with empty ones for what the window
// lacks. Both the themed and the classic branch end in the same icon and text code.
void CExtPaintManager::NcFramePaint(CDC& dc, HICON hIcon, LPCTSTR lpszCaption, UINT nDrawTextFlags, const RECT& rcWndIn,
                                    const RECT& rcClient, const RECT& rcIconIn, const RECT& rcTextIn,
                                    const RECT& rcHelp, const RECT& rcMinimize, const RECT& rcMaximizeRestore,
                                    const RECT& rcClose, bool bActive, bool, bool bMaximized, int nStateHelp,
                                    int nStateMinimize, int nStateMaximizeRestore, int nStateClose, const CWnd* pWnd,
                                    LPARAM lParam)
{
    RECT B = {}, C = {};
    NcFrameGetBorders(B, C, pWnd, lParam);
    CRect W(rcWndIn), rcIcon(rcIconIn), rcText(rcTextIn);
    // Reverses the upward shift of the layout and lets the frame reach past the screen edges. The
    // base borders are empty for a maximized window, so with them this moves nothing; it takes
    // effect when a theme reports borders in that state.
    if (bMaximized && !g_PaintManager.m_DWM.IsCompositionEnabled())
    {
        rcIcon.OffsetRect(0, B.top);
        rcText.OffsetRect(0, B.top);
        W.left -= B.left;
        W.top -= B.top;
        W.right += B.right;
    }
    struct Button
    {
        const RECT* pRect;
        int nState;
        int nPartThemed;
        UINT nClassic;
    };
    // One table drives both branches, with the part number for the visual style and the flag for
    // the classic control side by side. The UINT casts are needed because a signed value chosen at
    // run time would be a narrowing conversion inside braces.
    const Button arrButtons[4] = {
        {&rcHelp, nStateHelp, WP_HELPBUTTON, DFCS_CAPTIONHELP},
        {&rcMinimize, nStateMinimize, WP_MINBUTTON, DFCS_CAPTIONMIN},
        {&rcMaximizeRestore, nStateMaximizeRestore, bMaximized ? WP_RESTOREBUTTON : WP_MAXBUTTON,
         bMaximized ? UINT(DFCS_CAPTIONRESTORE) : UINT(DFCS_CAPTIONMAX)},
        {&rcClose, nStateClose, WP_CLOSEBUTTON, DFCS_CAPTIONCLOSE},
    };
    const HDC hDC = dc.GetSafeHdc();
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    // If the "WINDOW" style cannot be opened, the classic branch paints instead, so the frame is
    // drawn either way.
    if (HasWindowHandle(pWnd) && IsWindowThemingOn() &&
        uxTheme.OpenThemeForWindow(pWnd->GetSafeHwnd(), L"WINDOW") != nullptr)
    {
        const int nFrameState = bActive ? FS_ACTIVE : FS_INACTIVE;
        const int h = NcFrameGetCaptionHeight(bActive, pWnd, lParam);
        // The caption part also covers the top border: it starts at the window's edge and is h +
        // B.top high.
        const RECT rcCaption = {W.left, W.top, W.right, W.top + h + B.top};
        uxTheme.DrawThemeBackground(hDC, bMaximized ? WP_MAXCAPTION : WP_CAPTION, bActive ? CS_ACTIVE : CS_INACTIVE,
                                    &rcCaption, nullptr);
        // The side frames begin where the caption part ends and run down to the window's edge. The
        // bottom frame spans the full width and is drawn after them, so it settles the two lower
        // corners.
        if (!bMaximized)
        {
            const RECT rcLeft = {W.left, rcCaption.bottom, W.left + B.left, W.bottom};
            const RECT rcRight = {W.right - B.right, rcCaption.bottom, W.right, W.bottom};
            const RECT rcBottom = {W.left, W.bottom - B.bottom, W.right, W.bottom};
            uxTheme.DrawThemeBackground(hDC, WP_FRAMELEFT, nFrameState, &rcLeft, nullptr);
            uxTheme.DrawThemeBackground(hDC, WP_FRAMERIGHT, nFrameState, &rcRight, nullptr);
            uxTheme.DrawThemeBackground(hDC, WP_FRAMEBOTTOM, nFrameState, &rcBottom, nullptr);
        }
        for (const Button& button : arrButtons)
        {
            if (!IsVisibleIn(dc, *button.pRect))
                continue;
            // Turns the button states used here into those of the visual style: 0 (disabled)
            // becomes 4, while 2 (hot) and 3 (pressed) stay. Any other state is 1 in an active
            // window and 5 in an inactive one. The window's activity is looked at last, so a hot
            // button in an inactive window still shows as hot.
            const int nState = button.nState == 0   ? 4
                               : button.nState == 2 ? 2
                               : button.nState == 3 ? 3
                               : bActive            ? 1
                                                    : 5;
            uxTheme.DrawThemeBackground(hDC, button.nPartThemed, nState, button.pRect, nullptr);
        }
        uxTheme.CloseCachedTheme();
    }
    else
    {
        // The fill covers the whole window rectangle, so it has to come before the caption, the
        // edges and the buttons.
        dc.FillSolidRect(&W, GetColor(COLOR_BTNFACE, const_cast<CWnd*>(pWnd), lParam));
        // The bottom edge is a placeholder until the next line sets it from the caption height.
        // Beside the client area's edges the caption leaves the borders free, which a maximized
        // window does not have.
        CRect rcCaption(bMaximized ? W.left : rcClient.left, W.top + B.top, bMaximized ? W.right : rcClient.right, 0);
        rcCaption.bottom = rcCaption.top + NcFrameGetCaptionHeight(bActive, pWnd, lParam);
        CObject* pHelper = const_cast<CWnd*>(pWnd);
        const COLORREF clrCaption = GetColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION, pHelper, lParam);
        // On screens of 8 bits or fewer a gradient would show as coarse bands, so the caption gets
        // one flat colour there.
        if ((g_PaintManager.m_bOsWin98Plus || g_PaintManager.m_bOsWin2000Plus) && GetScreenBitsPerPixel() > 8)
            FillGradientRect(
                &dc, rcCaption, clrCaption,
                GetColor(bActive ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION, pHelper, lParam), false,
                256);
        else
            dc.FillSolidRect(&rcCaption, clrCaption);
        // Two nested rectangles, the second one pixel further in, make up the raised look of a
        // classic sizable frame.
        if (!bMaximized)
        {
            CRect rcEdge(W);
            dc.Draw3dRect(&rcEdge, GetColor(COLOR_BTNFACE, pHelper, lParam),
                          GetColor(COLOR_3DDKSHADOW, pHelper, lParam));
            rcEdge.DeflateRect(1, 1);
            dc.Draw3dRect(&rcEdge, GetColor(COLOR_3DHIGHLIGHT, pHelper, lParam),
                          GetColor(COLOR_BTNSHADOW, pHelper, lParam));
        }
        for (const Button& button : arrButtons)
        {
            if (!IsVisibleIn(dc, *button.pRect))
                continue;
            // Just the disabled and pressed states change the classic button. A hot button looks
            // like a normal one, as the classic control has no flag set for it here.
            UINT nFlags = button.nClassic;
            if (button.nState == 0)
                nFlags |= DFCS_INACTIVE;
            else if (button.nState == 3)
                nFlags |= DFCS_PUSHED;
            RECT rc = *button.pRect;
            ::DrawFrameControl(hDC, &rc, DFC_CAPTION, nFlags);
        }
    }
    PaintNcFrameIcon(dc, hIcon, rcIcon);

    CObject* pHelper = const_cast<CWnd*>(pWnd);
    const COLORREF clrText = GetColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT, pHelper, lParam);
    // PaintNcFrameText makes the same checks. They are repeated here so that no font is created
    // when there is nothing to draw.
    if (clrText == COLORREF(-1) || lpszCaption == nullptr || lpszCaption[0] == '\0' || !IsVisibleIn(dc, rcText))
        return;
    NONCLIENTMETRICSA ncm;
    // Stays null if the metrics cannot be read, and the text is then drawn in whatever font the
    // device context already holds.
    HFONT hFont = nullptr;
    if (CExtUiFontSystem::Get().GetNonClientMetrics(ncm))
    {
        LOGFONTA lf = ncm.lfSmCaptionFont;
        const int nCharset = ::GetTextCharset(nullptr);
        lf.lfCharSet = static_cast<BYTE>(nCharset >= 0 ? nCharset : DEFAULT_CHARSET);
        hFont = ::CreateFontIndirectA(&lf);
    }
    PaintNcFrameText(dc, lpszCaption, nDrawTextFlags, rcText, clrText, hFont, pWnd);
    // The font belongs to this call. It can be deleted now because PaintNcFrameText has already
    // restored the previous font, and a font must not be deleted while it is selected.
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

// ---------------------------------------------------------------------------
// The skinned window frame of the Office 2007/2010 skin engine: the caption
// band and the borders drawn in nine parts from the active or inactive frame
// skin, the window region cut where the skin's corners are transparent, and
// the caption buttons from their background skins and glyph strips. Every
// operation answers as the base does in high contrast.

int CExtPaintManagerOffice2007_Impl::NcFrameGetCaptionHeight(bool bActive, const CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::NcFrameGetCaptionHeight(bActive, pWnd, lParam);
    // The window is not consulted, so a height comes back even without one. The skin's own height
    // is in unscaled pixels and is scaled here.
    return UiScale(bActive ? m_nFrameCaptionHeightActive : m_nFrameCaptionHeightInactive, 1);
}

HRGN CExtPaintManagerOffice2007_Impl::NcFrameGetRegion(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::NcFrameGetRegion(rcWnd, pWnd, lParam);
    if (!NcFrameIsSupported(pWnd, lParam) || m_bmpFrameActive.IsEmpty())
        return nullptr;
    // A maximized top-level window keeps its square corners. NcFrameIsSupported has already
    // vouched for the handle used here.
    if ((pWnd->GetStyle() & WS_CHILD) == 0 && pWnd->IsZoomed())
        return nullptr;
    // The corners span the borders and, at the top, the caption band.
    RECT rcCorners = m_rcFramePaddingActive;
    // With a padding of 4 and a caption height of 30, the upper corners examined are 34 high,
    // while the lower ones stay 4 high.
    rcCorners.top += m_nFrameCaptionHeightActive;
    HRGN hRegion = m_bmpFrameActive.CreateCornerRegionAll(false, rcWnd, rcCorners, 0, 0);
    // A skin without transparent corner pixels leaves the whole rectangle.
    return hRegion != nullptr ? hRegion : ::CreateRectRgnIndirect(&rcWnd);
}

int CExtPaintManagerOffice2007_Impl::NcFrameGetBorders(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd,
                                                       LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::NcFrameGetBorders(rcBorders, rcBordersWithCaption, pWnd, lParam);
    // The active skin's values are used whatever the window's state, so the borders, and with them
    // the space left for the client area, do not change when the window gains or loses activation.
    rcBorders = m_rcFramePaddingActive;
    // This frame lies outside the screen, so it takes no room from the window. With a padding of 4
    // and a caption of 30 at a scale of one, the top with caption is 34 normally and 30 here.
    if (IsNcFrameMaximizedUncomposed(pWnd))
        ::SetRectEmpty(&rcBorders);
    rcBordersWithCaption = rcBorders;
    const int nCaption = UiScale(m_nFrameCaptionHeightActive, 1);
    rcBordersWithCaption.top += nCaption;
    return nCaption;
}

void CExtPaintManagerOffice2007_Impl::NcFrameGetElementRect(RECT& rcElement, UINT nHitTest, bool bScreenCoordinates,
                                                            bool bResizableH, bool bResizableV, HICON hIcon,
                                                            const CWnd* pWnd, const MINMAXINFO* pMinMaxInfo,
                                                            LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::NcFrameGetElementRect(rcElement, nHitTest, bScreenCoordinates, bResizableH,
                                                          bResizableV, hIcon, pWnd, pMinMaxInfo, lParam);
        return;
    }
    NcFrameGeometry geometry;
    // NcFrameGetBorders reports empty borders in the very state where the shift applies, so
    // falling back on the top border would give zero. The skin's padding is handed over directly
    // instead.
    geometry.nMaximizedShiftUp = m_rcFramePaddingActive.top;
    ComputeNcFrameElementRect(*this, geometry, rcElement, nHitTest, bScreenCoordinates, bResizableH, bResizableV, hIcon,
                              pWnd, pMinMaxInfo, lParam);
}

void CExtPaintManagerOffice2007_Impl::NcFrameLayoutCaption(HICON hIcon, LPCTSTR lpszCaption, UINT nDrawTextFlags,
                                                           RECT& rcIcon, RECT& rcText, RECT& rcHelp, RECT& rcMinimize,
                                                           RECT& rcMaximizeRestore, RECT& rcClose, const CWnd* pWnd,
                                                           const MINMAXINFO* pMinMaxInfo, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::NcFrameLayoutCaption(hIcon, lpszCaption, nDrawTextFlags, rcIcon, rcText, rcHelp,
                                                         rcMinimize, rcMaximizeRestore, rcClose, pWnd, pMinMaxInfo,
                                                         lParam);
        return;
    }
    NcFrameGeometry geometry;
    geometry.nMaximizedShiftUp = m_rcFramePaddingActive.top;
    // The buttons follow the caption's height instead of the system metrics: a caption of 30 gives
    // 28 by 27 before scaling. The active height is used for both states, so the buttons keep
    // their place when activation changes.
    geometry.sizeButton = {UiScale(m_nFrameCaptionHeightActive - 2, 0), UiScale(m_nFrameCaptionHeightActive - 3, 1)};
    geometry.ptOffsetNormal = {0, 0};
    geometry.ptOffsetMaximized = {-2, 5};
    // Given explicitly for the same reason as the upward shift: the top border is empty for a
    // maximized window without composition.
    geometry.nMaximizedTextShift = m_rcFramePaddingActive.top;
    ComputeNcFrameCaptionLayout(*this, geometry, hIcon, rcIcon, rcText, rcHelp, rcMinimize, rcMaximizeRestore, rcClose,
                                pWnd, pMinMaxInfo, lParam);
}

void CExtPaintManagerOffice2007_Impl::NcFramePaint(CDC& dc, HICON hIcon, LPCTSTR lpszCaption, UINT nDrawTextFlags,
                                                   const RECT& rcWndIn, const RECT& rcClient, const RECT& rcIcon,
                                                   const RECT& rcTextIn, const RECT& rcHelp, const RECT& rcMinimize,
                                                   const RECT& rcMaximizeRestore, const RECT& rcClose, bool bActive,
                                                   bool bEnabled, bool bMaximized, int nStateHelp, int nStateMinimize,
                                                   int nStateMaximizeRestore, int nStateClose, const CWnd* pWnd,
                                                   LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::NcFramePaint(dc, hIcon, lpszCaption, nDrawTextFlags, rcWndIn, rcClient, rcIcon,
                                                 rcTextIn, rcHelp, rcMinimize, rcMaximizeRestore, rcClose, bActive,
                                                 bEnabled, bMaximized, nStateHelp, nStateMinimize,
                                                 nStateMaximizeRestore, nStateClose, pWnd, lParam);
        return;
    }
    const HDC hDC = dc.GetSafeHdc();
    // HALFTONE averages pixels when the skin is stretched, which looks smoother than dropping
    // them. The old mode is put back at the very end, so an early return added further down would
    // leave the caller's device context changed.
    const int nOldStretchMode = ::SetStretchBltMode(hDC, g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);

    // The picture, its padding and its caption height are chosen together, as the parts of the
    // inactive skin may be cut at other places than those of the active one.
    const CExtBitmap& bmpFrame = bActive ? m_bmpFrameActive : m_bmpFrameInactive;
    const RECT& rcPadding = bActive ? m_rcFramePaddingActive : m_rcFramePaddingInactive;
    const int nCaption = bActive ? m_nFrameCaptionHeightActive : m_nFrameCaptionHeightInactive;
    CRect W(rcWndIn), rcText(rcTextIn);
    if (bMaximized && !g_PaintManager.m_DWM.IsCompositionEnabled())
    {
        // The frame of a maximized window lies beyond the screen.
        rcText.OffsetRect(0, rcPadding.top);
        W.left -= rcPadding.left;
        W.top -= rcPadding.top;
        W.right += rcPadding.right;
    }
    // The caption height is passed both scaled and in the skin's own pixels, because the band in
    // the picture and the band on the screen differ in height once the scale is not one.
    bmpFrame.DrawNinePartAll(hDC, W, rcPadding, UiScale(nCaption, 1), nCaption, true, true, SRCCOPY);
    PaintNcFrameIcon(dc, hIcon, rcIcon);
    // The caption font belongs to the theme and is kept for the next paint, so unlike in the base
    // theme nothing is deleted after drawing.
    PaintNcFrameText(dc, lpszCaption, nDrawTextFlags, rcText,
                     bActive ? m_clrFrameCaptionTextActive : m_clrFrameCaptionTextInactive,
                     static_cast<HFONT>(m_FontCaption.GetSafeHandle()), pWnd);

    // The caption buttons: a background when hot or pressed, then the glyph
    // of the state.
    struct Button
    {
        const RECT* pRect;
        int nState;
        const CExtBitmap* pGlyphs;
        // Marks the one button that may have hover and pressed backgrounds of its own.
        bool bClose;
    };
    // On a minimized window the minimize button shows the restore glyph.
    const bool bMinimized = HasWindowHandle(pWnd) && pWnd->IsIconic();
    const Button arrButtons[4] = {
        {&rcHelp, nStateHelp, &m_bmpNcGlyphHelp, false},
        {&rcMinimize, nStateMinimize, bMinimized ? &m_bmpNcGlyphRestore : &m_bmpNcGlyphMinimize, false},
        {&rcMaximizeRestore, nStateMaximizeRestore, bMaximized ? &m_bmpNcGlyphRestore : &m_bmpNcGlyphMaximize, false},
        {&rcClose, nStateClose, &m_bmpNcGlyphClose, true},
    };
    // At 96 dots per inch the glyphs keep their drawn size and stay sharp. At other densities they
    // are stretched over the whole button.
    const bool bNaturalSize = g_PaintManager.m_nDpiAvg == 96;
    for (const Button& button : arrButtons)
    {
        const RECT& rcButton = *button.pRect;
        if (::IsRectEmpty(&rcButton) || !dc.RectVisible(&rcButton))
            continue;
        const CExtBitmap* pBackground = nullptr;
        // The close button falls back on the common background when the skin brings none of its
        // own. Normal, inactive and disabled buttons get no background, so the caption shows
        // behind their glyph.
        if (button.nState == 2)
            pBackground =
                (button.bClose && !m_bmpNcCloseButtonHover.IsEmpty()) ? &m_bmpNcCloseButtonHover : &m_bmpNcButtonHover;
        else if (button.nState == 3)
            pBackground = (button.bClose && !m_bmpNcCloseButtonPressed.IsEmpty()) ? &m_bmpNcCloseButtonPressed
                                                                                  : &m_bmpNcButtonPressed;
        if (pBackground != nullptr && !pBackground->IsEmpty())
            pBackground->AlphaBlendSkinAll(hDC, rcButton, m_rcNcButtonPadding, CExtBitmap::SKIN_STRETCH, true, false,
                                           255);

        // Picks the row of the glyph strip by state, with the window's activity deciding just for
        // a button that is neither disabled, hot nor pressed. A negative row leaves the button
        // without a glyph.
        const int nRow = button.nState == 0   ? m_nNcGlyphIndexDisabled
                         : button.nState == 2 ? m_nNcGlyphIndexHover
                         : button.nState == 3 ? m_nNcGlyphIndexPressed
                         : bActive            ? m_nNcGlyphIndexNormal
                                              : m_nNcGlyphIndexInactive;
        const SIZE& sizeCell = m_sizeNcButton;
        // Leaving here skips the glyph alone; a hot or pressed background is already drawn by
        // then.
        if (button.pGlyphs->IsEmpty() || nRow < 0 || sizeCell.cx <= 0 || sizeCell.cy <= 0)
            continue;
        // The cells lie one below the other in the strip. With cells of 10 by 9, row 2 is taken
        // from (0, 18)-(10, 27).
        const RECT rcSrc = {0, nRow * sizeCell.cy, sizeCell.cx, (nRow + 1) * sizeCell.cy};
        RECT rcDst = rcButton;
        if (bNaturalSize)
        {
            // Centres the cell in the button. In a button from 300 to 328 a cell 10 wide starts at
            // 300 + (28 - 10) / 2 = 309 and ends at 319. The right and bottom edges come after,
            // since they build on the moved left and top.
            rcDst.left += (rcButton.right - rcButton.left - sizeCell.cx) / 2;
            rcDst.top += (rcButton.bottom - rcButton.top - sizeCell.cy) / 2;
            rcDst.right = rcDst.left + sizeCell.cx;
            rcDst.bottom = rcDst.top + sizeCell.cy;
        }
        // Empty padding means that no edge of the glyph is held at a fixed size, so it is scaled
        // evenly as a whole.
        const RECT rcNoPadding = {0, 0, 0, 0};
        button.pGlyphs->AlphaBlendSkin(hDC, rcDst, rcSrc, rcNoPadding, CExtBitmap::SKIN_STRETCH, true, true, 255);
    }
    ::SetStretchBltMode(hDC, nOldStretchMode);
}
