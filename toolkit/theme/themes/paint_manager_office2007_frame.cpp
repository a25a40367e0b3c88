// The skinned window frame of the Office 2007/2010 skin engine: the caption
// band and the borders drawn in nine parts from the active or inactive frame
// skin, the window region cut where the skin's corners are transparent, and
// the caption buttons from their background skins and glyph strips. Every
// operation answers as the base does in high contrast.
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_nc_frame.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

namespace {

// Measures, shapes and paints a skinned window frame from the paddings, caption heights and
// bitmaps that the theme's constructor has filled in. Region, borders, element rectangles and
// caption layout read only the active set of metrics, so the geometry does not change when the
// window gains or loses activation; painting alone switches to the inactive set. Element and
// layout queries fill a geometry record and leave the arithmetic to shared helpers. Painting takes
// the icon, text and button rectangles as arguments, so the layout has to be known before it runs.
bool HasWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr;
}

} // namespace

// Returns null when no region is to be applied: the frame is unsupported, the active skin is
// empty, or a non-child window is maximized. Otherwise the result is a region handle that is not
// kept here, so it passes to the caller.
HRGN CExtPaintManagerOffice2007_Impl::NcFrameGetRegion(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::NcFrameGetRegion(rcWnd, pWnd, lParam);
    if (!NcFrameIsSupported(pWnd, lParam) || m_bmpFrameActive.IsEmpty())
        return nullptr;
    if ((pWnd->GetStyle() & WS_CHILD) == 0 && pWnd->IsZoomed())
        return nullptr;
    // The corners span the borders and, at the top, the caption band.
    RECT rcCorners = m_rcFramePaddingActive;
    // With the Luna Blue metrics, a top padding of 4 and a caption of 26 give a corner height of
    // 30, while the side corners stay 3 wide and the bottom ones 2 high.
    rcCorners.top += m_nFrameCaptionHeightActive;
    HRGN hRegion = m_bmpFrameActive.CreateCornerRegionAll(false, rcWnd, rcCorners, 0, 0);
    // A skin without transparent corner pixels leaves the whole rectangle.
    return hRegion != nullptr ? hRegion : ::CreateRectRgnIndirect(&rcWnd);
}

// Fills both border rectangles as thicknesses, not positions, and returns the scaled caption
// height, which is exactly the difference between their top values.
int CExtPaintManagerOffice2007_Impl::NcFrameGetBorders(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd,
                                                       LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::NcFrameGetBorders(rcBorders, rcBordersWithCaption, pWnd, lParam);
    rcBorders = m_rcFramePaddingActive;
    // This has to come before the copy below, so that a maximized window without composition loses
    // its borders in both results. With paddings 3, 4, 3, 2 and a scaled caption of 26, the second
    // rectangle is then 0, 26, 0, 0 instead of 3, 30, 3, 2.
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
    // The same shift is set in NcFrameLayoutCaption; keep the two equal, or the rectangles
    // answered here and the laid-out caption would disagree for a maximized window.
    geometry.nMaximizedShiftUp = m_rcFramePaddingActive.top;
    ComputeNcFrameElementRect(*this, geometry, rcElement, nHitTest, bScreenCoordinates, bResizableH, bResizableV, hIcon,
                              pWnd, pMinMaxInfo, lParam);
}

// The caption string and draw flags matter only to the high-contrast path; the skinned layout does
// not depend on the text.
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
    // The buttons follow the caption height: 26 gives 24 by 23 before scaling.
    geometry.sizeButton = {UiScale(m_nFrameCaptionHeightActive - 2, 0), UiScale(m_nFrameCaptionHeightActive - 3, 1)};
    geometry.ptOffsetNormal = {0, 0};
    geometry.ptOffsetMaximized = {-2, 5};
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
    // The previous stretch mode is put back at the end, so nothing after this line may return
    // early; the button loop uses continue for that reason.
    const int nOldStretchMode = ::SetStretchBltMode(hDC, g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);

    // Skin, padding and caption height must come from the same set, because the padding and height
    // describe where that particular bitmap is divided.
    const CExtBitmap& bmpFrame = bActive ? m_bmpFrameActive : m_bmpFrameInactive;
    const RECT& rcPadding = bActive ? m_rcFramePaddingActive : m_rcFramePaddingInactive;
    const int nCaption = bActive ? m_nFrameCaptionHeightActive : m_nFrameCaptionHeightInactive;
    CRect W(rcWndIn), rcText(rcTextIn);
    if (bMaximized && !g_PaintManager.m_DWM.IsCompositionEnabled())
    {
        // The frame of a maximized window lies beyond the screen.
        rcText.OffsetRect(0, rcPadding.top);
        // Growing the rectangle pushes the side and top borders outside the window, so the caption
        // band starts at its original top edge. With paddings 3, 4, 3, 2, a rectangle 0, 0, 1280,
        // 1024 becomes -3, -4, 1283, 1024; the bottom is left alone.
        W.left -= rcPadding.left;
        W.top -= rcPadding.top;
        W.right += rcPadding.right;
    }
    // The frame goes first because it would otherwise cover the icon, text and buttons. The
    // caption height is passed both scaled and as stored in the skin.
    bmpFrame.DrawNinePartAll(hDC, W, rcPadding, UiScale(nCaption, 1), nCaption, true, true, SRCCOPY);
    PaintNcFrameIcon(dc, hIcon, rcIcon);
    PaintNcFrameText(dc, lpszCaption, nDrawTextFlags, rcText,
                     bActive ? m_clrFrameCaptionTextActive : m_clrFrameCaptionTextInactive,
                     static_cast<HFONT>(m_FontCaption.GetSafeHandle()), pWnd);

    // The caption buttons: a background when hot or pressed, then the glyph
    // of the state.
    struct Button
    {
        // Points at the caller's rectangle, and the glyph pointer at a member bitmap, so entries
        // are valid only during this call.
        const RECT* pRect;
        int nState;
        const CExtBitmap* pGlyphs;
        bool bClose;
    };
    // A minimized window shows the restore glyph on its minimize button. The window may be null
    // here, hence the check before asking for its state.
    const bool bMinimized = HasWindow(pWnd) && pWnd->IsIconic();
    const Button arrButtons[4] = {
        {&rcHelp, nStateHelp, &m_bmpNcGlyphHelp, false},
        {&rcMinimize, nStateMinimize, bMinimized ? &m_bmpNcGlyphRestore : &m_bmpNcGlyphMinimize, false},
        {&rcMaximizeRestore, nStateMaximizeRestore, bMaximized ? &m_bmpNcGlyphRestore : &m_bmpNcGlyphMaximize, false},
        {&rcClose, nStateClose, &m_bmpNcGlyphClose, true},
    };
    // At 96 DPI glyphs keep their pixel size and are centred; at other settings they are stretched
    // over the whole button.
    const bool bNaturalSize = g_PaintManager.m_nDpiAvg == 96;
    for (const Button& button : arrButtons)
    {
        const RECT& rcButton = *button.pRect;
        // An empty rectangle stands for a button the window does not have.
        if (::IsRectEmpty(&rcButton) || !dc.RectVisible(&rcButton))
            continue;
        const CExtBitmap* pBackground = nullptr;
        // States 2 and 3 are hot and pressed; other states get no background. The close button
        // prefers its own skins and falls back to the common ones, which is what happens with Luna
        // Blue, whose constructor loads no separate close skins.
        if (button.nState == 2)
            pBackground =
                (button.bClose && !m_bmpNcCloseButtonHover.IsEmpty()) ? &m_bmpNcCloseButtonHover : &m_bmpNcButtonHover;
        else if (button.nState == 3)
            pBackground = (button.bClose && !m_bmpNcCloseButtonPressed.IsEmpty()) ? &m_bmpNcCloseButtonPressed
                                                                                  : &m_bmpNcButtonPressed;
        if (pBackground != nullptr && !pBackground->IsEmpty())
            pBackground->AlphaBlendSkinAll(hDC, rcButton, m_rcNcButtonPadding, CExtBitmap::SKIN_STRETCH, true, false,
                                           255);

        // The button's own state wins over activation: a hot button in an inactive window still
        // uses the hover row. Only states other than 0, 2 and 3 depend on whether the window is
        // active.
        const int nRow = button.nState == 0   ? m_nNcGlyphIndexDisabled
                         : button.nState == 2 ? m_nNcGlyphIndexHover
                         : button.nState == 3 ? m_nNcGlyphIndexPressed
                         : bActive            ? m_nNcGlyphIndexNormal
                                              : m_nNcGlyphIndexInactive;
        const SIZE& sizeCell = m_sizeNcButton;
        // A negative row index means no glyph for that state; a background already drawn above
        // remains.
        if (button.pGlyphs->IsEmpty() || nRow < 0 || sizeCell.cx <= 0 || sizeCell.cy <= 0)
            continue;
        // Cells are stacked vertically in the strip, so with a cell height of 10, row 2 covers 20
        // to 30.
        const RECT rcSrc = {0, nRow * sizeCell.cy, sizeCell.cx, (nRow + 1) * sizeCell.cy};
        RECT rcDst = rcButton;
        if (bNaturalSize)
        {
            // A 10-pixel cell in a 24-pixel button starts 7 pixels in; an odd remainder leaves the
            // extra pixel on the right or bottom.
            rcDst.left += (rcButton.right - rcButton.left - sizeCell.cx) / 2;
            rcDst.top += (rcButton.bottom - rcButton.top - sizeCell.cy) / 2;
            rcDst.right = rcDst.left + sizeCell.cx;
            rcDst.bottom = rcDst.top + sizeCell.cy;
        }
        const RECT rcNoPadding = {0, 0, 0, 0};
        // Zero padding makes the cell stretch as one piece, with no fixed edges.
        button.pGlyphs->AlphaBlendSkin(hDC, rcDst, rcSrc, rcNoPadding, CExtBitmap::SKIN_STRETCH, true, true, 255);
    }
    ::SetStretchBltMode(hDC, nOldStretchMode);
}
