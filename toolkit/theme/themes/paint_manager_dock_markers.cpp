// Dock markers and the drop-area highlight in the Office 2003 line (the
// Studio and Office 2007/2010 themes included): the visual style's tints of
// the marker pictures and of the highlight, and the Studio themes' marker
// opacity.
#include "toolkit/theme/core/paint_dock_markers.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

namespace {

// The fill the Office 2003 line gives a highlight of the default colour:
// from the visual style, outside high contrast and above 8 bits per pixel.
COLORREF Office2003HighlightFill(CExtPaintManagerOffice2003& pm, COLORREF clrFill)
{
    // COLORREF(-1) stands for the default fill. A colour the caller chose is kept, and in high
    // contrast or at 256 colours and below the default passes on unchanged to the XP code.
    if (clrFill != COLORREF(-1) || pm.IsHighContrast() || GetThemeScreenBitsPerPixel() <= 8)
        return clrFill;
    switch (pm.GetVisualStyleKind())
    {
    case 1:
    case 4:
    case 5:
    case 6:
        return RGB(0, 0, 128);
    case 2:
        return RGB(170, 187, 131);
    case 3:
        return RGB(96, 96, 144);
    // clrFill is still -1 here, so an unlisted style also leaves the choice to the XP code.
    default:
        return clrFill;
    }
}

// From Windows 2000 on, at 24 bits per pixel or more, outside high contrast.
bool IsRichMarkerDisplay(CExtPaintManager& pm)
{
    return g_PaintManager.m_bOsWin2000Plus && GetThemeScreenBitsPerPixel() >= 24 && !pm.IsHighContrast();
}

} // namespace

// Tints the marker pictures in place. High contrast, style 0 and displays of at most 8 bits per
// pixel fall back to the XP treatment; otherwise the hover picture is lightened, and styles 2 and
// 3 then recolour both pictures.
void CExtPaintManagerOffice2003::AdjustDockMarkerBitmaps(int nMarkerKind, CExtBitmap& bmpNormal, COLORREF clrKeyNormal,
                                                         CExtBitmap& bmpHover, COLORREF clrKeyHover)
{
    // Tested before the marker kind, so in high contrast the XP code gets every kind, even those
    // the next test would leave out.
    if (IsHighContrast())
    {
        CExtPaintManagerXP::AdjustDockMarkerBitmaps(nMarkerKind, bmpNormal, clrKeyNormal, bmpHover, clrKeyHover);
        return;
    }
    // The Studio 2008 version of this test answers false on rich displays, which leaves the
    // pictures in their own colours.
    if (!IsDockMarkerBitmapAdjusted(nMarkerKind))
        return;
    const int nVisualStyle = GetVisualStyleKind();
    if (nVisualStyle == 0 || GetThemeScreenBitsPerPixel() <= 8)
    {
        CExtPaintManagerXP::AdjustDockMarkerBitmaps(nMarkerKind, bmpNormal, clrKeyNormal, bmpHover, clrKeyHover);
        return;
    }
    // The compass background keeps its colours here, though the XP calls above do receive it.
    if (nMarkerKind == DockMarkerBase::KIND_COMPASS_BACKGROUND)
        return;
    // This is the whole change for styles 1 and 4 to 6, whose normal picture stays untouched.
    bmpHover.AdjustHLS(clrKeyHover, RGB(0, 0, 0), 0.0, 0.35, 0.0);
    if (nVisualStyle == 2)
    {
        // Both pictures get the same shift of hue and saturation, so they still match; the hover
        // one keeps the lightening from above.
        bmpNormal.AdjustHLS(clrKeyNormal, RGB(0, 0, 0), 0.6, 0.0, -0.45);
        bmpHover.AdjustHLS(clrKeyHover, RGB(0, 0, 0), 0.6, 0.0, -0.45);
    }
    else if (nVisualStyle == 3)
    {
        bmpNormal.AdjustHLS(clrKeyNormal, RGB(0, 0, 0), 0.0, 0.0, -0.85);
        bmpHover.AdjustHLS(clrKeyHover, RGB(0, 0, 0), 0.0, 0.0, -0.85);
    }
}

// Replaces the fill only; shape, border and surface go to the XP code as they came.
void CExtPaintManagerOffice2003::PaintDockHighlightPixels(COLORREF* pSurface, int cx, int cy, bool bShaped,
                                                          bool bTabOnTop, const RECT& rcOuter, const RECT& rcTab,
                                                          COLORREF clrFill, COLORREF clrBorder, int nBorderWidth)
{
    CExtPaintManagerXP::PaintDockHighlightPixels(pSurface, cx, cy, bShaped, bTabOnTop, rcOuter, rcTab,
                                                 Office2003HighlightFill(*this, clrFill), clrBorder, nBorderWidth);
}

// Chooses the fill with the same helper as PaintDockHighlightPixels, so both ways of showing the
// highlight have the same colour. Change the rule in the helper, not in one of them.
void CExtPaintManagerOffice2003::CreateDockHighlightLayer(CWnd* pWnd, int cx, int cy, bool bShaped, bool bTabOnTop,
                                                          const RECT& rcOuter, const RECT& rcTab, COLORREF clrFill,
                                                          COLORREF clrBorder, int nBorderWidth)
{
    CExtPaintManagerXP::CreateDockHighlightLayer(pWnd, cx, cy, bShaped, bTabOnTop, rcOuter, rcTab,
                                                 Office2003HighlightFill(*this, clrFill), clrBorder, nBorderWidth);
}

bool CExtPaintManagerStudio2008::IsDockMarkerBitmapAdjusted(int nMarkerKind)
{
    // On a 16-bit display or in high contrast this test fails, and the Studio 2005 rule decides.
    if (IsRichMarkerDisplay(*this))
        return false;
    return CExtPaintManagerStudio2005::IsDockMarkerBitmapAdjusted(nMarkerKind);
}

// On rich displays a marker is opaque under the mouse and otherwise drawn at 144 of 255, about 56
// percent.
BYTE CExtPaintManagerStudio2008::GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam)
{
    if (IsRichMarkerDisplay(*this))
        return bHover ? 255 : 144;
    return CExtPaintManagerStudio2005::GetDockMarkerAlpha(bHover, pMarkerWnd, lParam);
}

// Repeats the Studio 2008 values but falls back to Studio 2005 directly, so a change to the
// opacity has to be made in both methods to keep them alike.
BYTE CExtPaintManagerStudio2010::GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam)
{
    if (IsRichMarkerDisplay(*this))
        return bHover ? 255 : 144;
    return CExtPaintManagerStudio2005::GetDockMarkerAlpha(bHover, pMarkerWnd, lParam);
}
