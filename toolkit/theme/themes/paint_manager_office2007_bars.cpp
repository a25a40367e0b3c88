// Bars in the Office 2007/2010 skin engine: bar captions in the skin's
// caption colours, docking frames with the skin's frame colour, the dock
// site's picture and gradient (Office 2007) or stretched picture (Office
// 2010), and the dock-marker and auto-hide border styles of the family.
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_bar_support.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/core/theme_class_names.h"

using namespace bar_paint;

namespace {

// At 8 bits per pixel or fewer the display shows at most 256 colours at once. PaintGripper and
// PaintDockingFrame ask this before using skin colours and hand over to the Office 2003 bodies
// when it is true.
bool IsPaletteDisplay()
{
    return GetThemeScreenBitsPerPixel() <= 8;
}

} // namespace

// Skins captions only, and only for control bars, mini dock frames and auto-hide sliders. A
// gripper without a caption, an unknown owner or a palette display goes to the Office 2003 body,
// high contrast to the XP one.
void CExtPaintManagerOffice2007_Impl::PaintGripper(CDC& dc, BarCaptionPaintData& dataIn)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintGripper(dc, dataIn);
        return;
    }
    CObject* pOwner = dataIn.m_pOwner;
    const bool bMiniFrame = IsKindOfClassNamed(pOwner, ext_class_name::kMiniDockFrameWnd);
    const bool bCaption = dataIn.m_bBarCaption || dataIn.m_bFloatingCaption;
    const bool bKnownOwner = bMiniFrame || IsKindOfClassNamed(pOwner, ext_class_name::kControlBar) ||
                             IsKindOfClassNamed(pOwner, ext_class_name::kDynAutoHideSlider);
    if (!bCaption || !bKnownOwner || IsPaletteDisplay())
    {
        CExtPaintManagerOffice2003::PaintGripper(dc, dataIn);
        return;
    }
    // Work on a copy: the flags changed below must not reach the caller's data, and the fallback
    // for a frame without a bar still passes the untouched dataIn.
    BarCaptionPaintData data = dataIn;
    if (bMiniFrame)
    {
        CObject* pBar = theme_bars::FindFloatingBarOfFrame(pOwner);
        if (pBar == nullptr)
        {
            CExtPaintManagerOffice2003::PaintGripper(dc, dataIn);
            return;
        }
        // A floating fixed-size bar or dynamic control bar gets the plain floating caption: fill
        // from entry 1 and text from entry 4 of m_arrClrBarCaption, with no active look. The
        // tab-bar test comes first so that a tab bar keeps its own flags even if it also matches
        // one of the later tests.
        if (!IsKindOfClassNamed(pBar, ext_class_name::kDynTabControlBar) &&
            (theme_bars::IsFixedSizeBar(pBar) || IsKindOfClassNamed(pBar, ext_class_name::kDynControlBar)))
        {
            data.m_bActive = false;
            data.m_bBarCaption = false;
            data.m_bFloatingCaption = true;
        }
    }
    if (!IsProperRect(data.m_rcGripper))
        return;
    const LPARAM lParam = data.m_lParam;
    ClipKeeper clip(dc);
    clip.Intersect(data.m_rcGripper);
    // Custom colours win over everything, including the transparent flag. A transparent caption
    // without them gets no fill at all, but its text is still painted below.
    if (data.m_bUseCustomColors)
        dc.FillSolidRect(&data.m_rcGripper, data.m_clrBackground);
    else if (!data.m_bTransparent)
    {
        // The flat fill needs a skin that sets entry 1. When it is COLORREF(-1), a floating
        // caption drops to the gradients, and one whose active flag was cleared above gets the
        // inactive gradient.
        if (data.m_bFloatingCaption && !data.m_bBarCaption && m_arrClrBarCaption[1] != COLORREF(-1))
            dc.FillSolidRect(&data.m_rcGripper, m_arrClrBarCaption[1]);
        else if (data.m_bActive)
            FillGradientRect(&dc, data.m_rcGripper, GetColor(3025, pOwner, lParam), GetColor(3026, pOwner, lParam),
                             !data.m_bHorzBar, 256);
        else
            PaintGradientRect(dc, data.m_rcGripper, !data.m_bHorzBar, pOwner, lParam);
    }
    // The bar-caption flag is tested before the active flag, so a purely floating caption takes
    // entry 4 even when it is active. Only real bar captions choose between entry 2 (active) and
    // entry 3 (inactive).
    const COLORREF clrText = !data.m_bBarCaption ? m_arrClrBarCaption[4]
                             : data.m_bActive    ? m_arrClrBarCaption[2]
                                                 : m_arrClrBarCaption[3];
    PaintCaptionText(dc, data, clrText, static_cast<HFONT>(m_FontBarCaptionBold.GetSafeHandle()));
}

void CExtPaintManagerOffice2007_Impl::PaintDockingFrame(CDC& dc, BarFramePaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintDockingFrame(dc, data);
        return;
    }
    CObject* pOwner = data.m_pOwner;
    // The fixed-size test applies to control bars alone; a mini dock frame is skinned whatever bar
    // it holds.
    const bool bSkinned =
        ((IsKindOfClassNamed(pOwner, ext_class_name::kControlBar) && !theme_bars::IsFixedSizeBar(pOwner)) ||
         IsKindOfClassNamed(pOwner, ext_class_name::kMiniDockFrameWnd)) &&
        !IsPaletteDisplay();
    if (!bSkinned)
    {
        CExtPaintManagerOffice2003::PaintDockingFrame(dc, data);
        return;
    }
    // Entry 0 is the skin's frame colour. A skin that leaves it at COLORREF(-1) still gets a
    // visible frame, in the button shadow colour.
    const COLORREF clrOuter = m_arrClrBarCaption[0] != COLORREF(-1) ? m_arrClrBarCaption[0]
                                                                    : GetColor(COLOR_BTNSHADOW, pOwner, data.m_lParam);
    PaintSkinnedXpDockingFrame(*this, dc, data, clrOuter);
}

bool CExtPaintManagerOffice2007_Impl::PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintDockSiteBackground(dc, pWnd, lParam);
    // Picture mode needs the bitmap and all three gradient colours. If one is missing, the picture
    // is not drawn, and the site gets the solid m_clrDockSite2010 or, without that too, the Office
    // 2003 background.
    const bool bPictureMode = !m_bmpDockSiteBackground.IsEmpty() && m_arrClrDockSite[0] != COLORREF(-1) &&
                              m_arrClrDockSite[1] != COLORREF(-1) && m_arrClrDockSite[2] != COLORREF(-1);
    if (!bPictureMode && m_clrDockSite2010 == COLORREF(-1))
        return CExtPaintManagerOffice2003::PaintDockSiteBackground(dc, pWnd, lParam);
    // From here on the skin owns the background, so a window without a handle or with nothing to
    // paint still returns true instead of going to the base class.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return true;
    RECT rc = {};
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    if (!IsPaintableRect(dc, rc))
        return true;
    if (!bPictureMode)
    {
        dc.FillSolidRect(&rc, m_clrDockSite2010);
        return true;
    }
    ClipKeeper clip(dc);
    // The band below takes its height from the picture, not from the window, so the clip keeps a
    // tall picture inside the client area.
    clip.Intersect(rc);
    HDC hDC = dc.GetSafeHdc();
    const CSize sizePicture = m_bmpDockSiteBackground.GetSize();
    const RECT rcPicture = {0, 0, sizePicture.cx, sizePicture.cy};
    if (m_bDockSitePicture)
    {
        // The picture keeps its size but for its last 8 columns, which
        // stretch to the right edge; the gradient fills what lies below.
        const RECT rcBand = {rc.left, rc.top, rc.right, rc.top + sizePicture.cy};
        // The left padding marks the columns that are not stretched. A picture 100 pixels wide
        // keeps columns 0 to 91 and stretches 92 to 99; one of 8 columns or fewer gets padding 0
        // and stretches as a whole.
        const RECT rcPadding = {sizePicture.cx > 8 ? sizePicture.cx - 8 : 0, 0, 0, 0};
        m_bmpDockSiteBackground.AlphaBlendSkin(hDC, rcBand, rcPicture, rcPadding, CExtBitmap::SKIN_STRETCH, true, true,
                                               255);
        // With a picture 60 pixels high in a client area 40 high, this rectangle would start at 60
        // and end at 40, so it is tested before the gradient is filled.
        const RECT rcBelow = {rc.left, rcBand.bottom, rc.right, rc.bottom};
        if (IsPaintableRect(dc, rcBelow))
            FillTwoPartGradient(&dc, rcBelow, m_arrClrDockSite[0], m_arrClrDockSite[1], m_arrClrDockSite[2], true, 2, 3,
                                256);
        return true;
    }
    // Here the gradient covers the whole client area and must come first, because the picture is
    // then tiled over it.
    FillTwoPartGradient(&dc, rc, m_arrClrDockSite[0], m_arrClrDockSite[1], m_arrClrDockSite[2], true, 2, 3, 256);
    const RECT rcNoPadding = {0, 0, 0, 0};
    m_bmpDockSiteBackground.AlphaBlendSkin(hDC, rc, rcPicture, rcNoPadding, CExtBitmap::SKIN_TILE_ALL, true, true, 255);
    return true;
}

int CExtPaintManagerOffice2007_Impl::GetDockMarkerStyle()
{
    return IsHighContrast() ? 0 : 1;
}

int CExtPaintManagerOffice2007_Impl::GetAutoHideAreaBorderStyle()
{
    return IsHighContrast() ? 0 : 1;
}

// Stretches the one picture over the whole client area and, unlike the Office 2007 body, reads no
// gradient or solid dock-site colours.
bool CExtPaintManagerOffice2010_Impl::PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    // Names CExtPaintManager directly, so the Office 2007 gradient and picture modes are skipped
    // when there is no picture.
    if (IsHighContrast() || m_bmpDockSiteBackground.IsEmpty())
        return CExtPaintManager::PaintDockSiteBackground(dc, pWnd, lParam);
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return true;
    RECT rc = {};
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    if (!IsPaintableRect(dc, rc))
        return true;
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    // The stretch mode belongs to the caller's DC, so the old one is kept and put back after
    // drawing. HALFTONE averages source pixels and is used on NT systems only; the others get
    // COLORONCOLOR, which drops pixels.
    const int nOldMode = dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    m_bmpDockSiteBackground.DrawRectWhole(dc.GetSafeHdc(), rc, SRCCOPY);
    dc.SetStretchBltMode(nOldMode);
    return true;
}
