// Bar borders and docked-bar areas: the border lines of dock bars and status
// bars and the frame of a status-bar pane, the auto-hide border styles, the
// dock site's background and a docked bar's client area, in the base, XP,
// Office 2003, Studio and native looks and the Office 2007/2010 skin engine.
#include "toolkit/theme/core/paint_bar_support.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <algorithm>

using BarBordersPaintData = CExtPaintManager::BarBordersPaintData;

// Paints the edges and backgrounds of bars, with one override per look that mostly changes colour
// numbers or falls back to a parent class. A border call brings a BarBordersPaintData record: its
// kind selects either one rectangle around a status pane or the line routine, and for the lines
// its style bits select the sides. The dock site painters fetch the window's client rectangle
// themselves and report true even when they had nothing to paint. The skinned ones step back to a
// plainer class in high contrast or when their picture and colours are unset. Where the clip
// region is narrowed, a ClipKeeper puts it back on leaving the scope.
CExtPaintManager::BarBordersPaintData::BarBordersPaintData(CControlBar* pBar, int nBorderKind, DWORD dwBarStyle,
                                                           const RECT& rc)
    : m_pBar(pBar), m_lParam(0), m_nBorderKind(nBorderKind), m_dwBarStyle(dwBarStyle), m_rc(rc)
{}

namespace {

using namespace bar_paint;

// The border lines of a dock bar or status bar: dark outside and light
// inside at the left and top, dark inside and light outside at the right
// and bottom (the light lines only for a 3-D border).
void PaintBorderLines(CDC& dc, const BarBordersPaintData& data, COLORREF clrDark, COLORREF clrLight)
{
    const DWORD dwStyle = data.m_dwBarStyle;
    const DWORD dwSides = BarBordersPaintData::BORDER_LEFT | BarBordersPaintData::BORDER_TOP |
                          BarBordersPaintData::BORDER_RIGHT | BarBordersPaintData::BORDER_BOTTOM;
    // BORDER_3D alone draws nothing: it only modifies sides that are asked for, so at least one
    // side bit must be set.
    if ((dwStyle & dwSides) == 0 || !IsProperRect(data.m_rc))
        return;
    const RECT& rc = data.m_rc;
    const bool b3d = (dwStyle & BarBordersPaintData::BORDER_3D) != 0;
    // A 3-D border keeps the outermost column and row for the light line. With rc.right = 100 the
    // dark line stands at x = 98 and the light one at 99; a flat border puts its dark line at 99.
    const int nRightDark = b3d ? rc.right - 1 : rc.right;
    const int nBottomDark = b3d ? rc.bottom - 1 : rc.bottom;
    // Vertical lines stop two pixels short of a side that has a horizontal line. With both in a
    // rectangle from 0 to 20, y0 is 2 and y1 is 18, so the line is 16 high and the corners belong
    // to the horizontal lines.
    const int y0 = (dwStyle & BarBordersPaintData::BORDER_TOP) != 0 ? rc.top + 2 : rc.top;
    const int y1 = (dwStyle & BarBordersPaintData::BORDER_BOTTOM) != 0 ? rc.bottom - 2 : rc.bottom;
    const int cx = rc.right - rc.left;
    // In a very narrow rectangle the offsets below can fall outside it, such as the light left
    // line at rc.left + 1 when rc is one pixel wide; the clip holds them in.
    ClipKeeper clip(dc);
    clip.Intersect(rc);
    auto pass = [&](COLORREF clr, int xLeft, int yTop, int xRight, int yBottom) {
        if ((dwStyle & BarBordersPaintData::BORDER_LEFT) != 0)
            dc.FillSolidRect(xLeft, y0, 1, y1 - y0, clr);
        if ((dwStyle & BarBordersPaintData::BORDER_TOP) != 0)
            dc.FillSolidRect(rc.left, yTop, cx, 1, clr);
        if ((dwStyle & BarBordersPaintData::BORDER_RIGHT) != 0)
            dc.FillSolidRect(xRight, y0, 1, y1 - y0, clr);
        if ((dwStyle & BarBordersPaintData::BORDER_BOTTOM) != 0)
            dc.FillSolidRect(rc.left, yBottom, cx, 1, clr);
    };
    pass(clrDark, rc.left, rc.top, nRightDark - 1, nBottomDark - 1);
    if (b3d)
        pass(clrLight, rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
}

// Offers the area to the docker background first. The flat fill in nFillColor follows when the
// flag is off, the bar is no window or has no handle, or PaintDockerBackground returns false.
void PaintControlBarClientAreaIn(CExtPaintManager& pm, CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam,
                                 int nFillColor)
{
    if (!IsPaintableRect(dc, rc))
        return;
    CWnd* pWnd = dynamic_cast<CWnd*>(pBar);
    if (pm.m_bBarClientDockerBackground && pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
    {
        // PaintDockerBackground gets a window but no rectangle, so only this clip confines it to
        // rc. The keeper ends with the block, and the fill below runs under the caller's own clip.
        ClipKeeper clip(dc);
        clip.Intersect(rc);
        if (pm.PaintDockerBackground(true, &dc, pWnd, 0))
            return;
    }
    dc.FillSolidRect(&rc, pm.GetColor(nFillColor, pBar, lParam));
}

} // namespace

// ---------------------------------------------------------------------------
// The base look

void CExtPaintManager::PaintControlBarBorders(CDC& dc, BarBordersPaintData& data)
{
    if (data.m_nBorderKind == BarBordersPaintData::KIND_STATUS_PANE)
    {
        // Draw3dRect takes the top and left colour first. The base gripper uses 1006 as its light
        // and 1009 as its dark colour, so this order makes the pane look sunken.
        if (IsProperRect(data.m_rc))
            dc.Draw3dRect(&data.m_rc, GetColor(1009, data.m_pBar, data.m_lParam),
                          GetColor(1006, data.m_pBar, data.m_lParam));
        return;
    }
    // Dark and light are the same colour here, so BORDER_3D gives a line two pixels thick instead
    // of a relief.
    const COLORREF clr = GetColor(1000, data.m_pBar, data.m_lParam);
    PaintBorderLines(dc, data, clr, clr);
}

// The Studio 2005 and Office 2007 overrides answer 1 but return to this 0 in high contrast.
int CExtPaintManager::GetAutoHideAreaBorderStyle()
{
    return 0;
}

bool CExtPaintManager::QueryAutoHideTabFlag(CObject*)
{
    return false;
}

// Returns true on every path, also when the window is missing or its client rectangle cannot be
// painted, so the result does not tell whether pixels were drawn.
bool CExtPaintManager::PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return true;
    RECT rc = {};
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    if (IsPaintableRect(dc, rc))
        dc.FillSolidRect(&rc, GetColor(COLOR_BTNFACE, pWnd, lParam));
    return true;
}

void CExtPaintManager::PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam)
{
    PaintControlBarClientAreaIn(*this, dc, rc, pBar, lParam, COLOR_BTNSHADOW);
}

// ---------------------------------------------------------------------------
// XP and the Office 2003 line

void CExtPaintManagerXP::PaintControlBarBorders(CDC& dc, BarBordersPaintData& data)
{
    if (data.m_nBorderKind == BarBordersPaintData::KIND_STATUS_PANE)
    {
        if (IsProperRect(data.m_rc))
            FrameRect(dc, data.m_rc, GetColor(COLOR_BTNSHADOW, data.m_pBar, data.m_lParam));
        return;
    }
    const COLORREF clr = GetColor(1000, data.m_pBar, data.m_lParam);
    PaintBorderLines(dc, data, clr, clr);
}

// Differs from the base look only in the fall-back fill, which is colour 1000 instead of the
// button shadow.
void CExtPaintManagerXP::PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam)
{
    PaintControlBarClientAreaIn(*this, dc, rc, pBar, lParam, 1000);
}

void CExtPaintManagerOffice2003::PaintControlBarBorders(CDC& dc, BarBordersPaintData& data)
{
    // High contrast skips the skin colour 3014 and lets the XP body frame the pane in the button
    // shadow. Border lines go to XP in either case.
    if (data.m_nBorderKind == BarBordersPaintData::KIND_STATUS_PANE && !IsHighContrast())
    {
        if (IsProperRect(data.m_rc))
            FrameRect(dc, data.m_rc, GetColor(3014, data.m_pBar, data.m_lParam));
        return;
    }
    CExtPaintManagerXP::PaintControlBarBorders(dc, data);
}

// ---------------------------------------------------------------------------
// Studio

int CExtPaintManagerStudio2005::GetAutoHideAreaBorderStyle()
{
    return IsHighContrast() ? 0 : 1;
}

bool CExtPaintManagerStudio2005::QueryAutoHideTabFlag(CObject*)
{
    return !IsHighContrast();
}

// ---------------------------------------------------------------------------
// Native visual styles

void CExtPaintManagerNativeXP::PaintControlBarBorders(CDC& dc, BarBordersPaintData& data)
{
    // With theming active neither the border lines nor the status pane frame is drawn. Without it
    // the base body runs directly.
    if (g_PaintManager.m_UxTheme.IsControlThemingActive(true))
        return;
    CExtPaintManager::PaintControlBarBorders(dc, data);
}

// ---------------------------------------------------------------------------
// The Office 2007/2010 skin engine: the dock site's picture and gradient (Office
// 2007) or stretched picture (Office 2010), and the auto-hide border style.

bool CExtPaintManagerStudio2010::PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerStudio2005::PaintDockSiteBackground(dc, pWnd, lParam);
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return true;
    RECT rc = {};
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    if (bar_paint::IsPaintableRect(dc, rc))
        PaintDockingAreaPattern(dc, rc);
    return true;
}

// Three looks are possible: picture with gradient, one flat colour, or the Office 2003 background
// when the skin sets neither.
bool CExtPaintManagerOffice2007_Impl::PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintDockSiteBackground(dc, pWnd, lParam);
    // COLORREF(-1) marks a colour the skin has not set. One unset gradient colour is enough to
    // turn the picture mode off, even with a picture loaded.
    const bool bPictureMode = !m_bmpDockSiteBackground.IsEmpty() && m_arrClrDockSite[0] != COLORREF(-1) &&
                              m_arrClrDockSite[1] != COLORREF(-1) && m_arrClrDockSite[2] != COLORREF(-1);
    if (!bPictureMode && m_clrDockSite2010 == COLORREF(-1))
        return CExtPaintManagerOffice2003::PaintDockSiteBackground(dc, pWnd, lParam);
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return true;
    RECT rc = {};
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    if (!bar_paint::IsPaintableRect(dc, rc))
        return true;
    if (!bPictureMode)
    {
        dc.FillSolidRect(&rc, m_clrDockSite2010);
        return true;
    }
    bar_paint::ClipKeeper clip(dc);
    clip.Intersect(rc);
    HDC hDC = dc.GetSafeHdc();
    const CSize sizePicture = m_bmpDockSiteBackground.GetSize();
    const RECT rcPicture = {0, 0, sizePicture.cx, sizePicture.cy};
    if (m_bDockSitePicture)
    {
        // The picture keeps its size but for its last 8 columns, which
        // stretch to the right edge; the gradient fills what lies below.
        const RECT rcBand = {rc.left, rc.top, rc.right, rc.top + sizePicture.cy};
        // A picture 300 wide gets a left padding of 292, so columns 292 to 299 are the ones
        // stretched. At 8 columns or fewer the padding is 0 and the whole width stretches.
        const RECT rcPadding = {sizePicture.cx > 8 ? sizePicture.cx - 8 : 0, 0, 0, 0};
        m_bmpDockSiteBackground.AlphaBlendSkin(hDC, rcBand, rcPicture, rcPadding, CExtBitmap::SKIN_STRETCH, true, true,
                                               255);
        // A window shorter than the picture turns this rectangle upside down: 80 high under a
        // picture of 100 gives top 100 and bottom 80. The test below keeps that away from the
        // gradient.
        const RECT rcBelow = {rc.left, rcBand.bottom, rc.right, rc.bottom};
        if (bar_paint::IsPaintableRect(dc, rcBelow))
            FillTwoPartGradient(&dc, rcBelow, m_arrClrDockSite[0], m_arrClrDockSite[1], m_arrClrDockSite[2], true, 2, 3,
                                256);
        return true;
    }
    // The gradient has to come first, because the tiled picture is alpha-blended over it.
    FillTwoPartGradient(&dc, rc, m_arrClrDockSite[0], m_arrClrDockSite[1], m_arrClrDockSite[2], true, 2, 3, 256);
    const RECT rcNoPadding = {0, 0, 0, 0};
    m_bmpDockSiteBackground.AlphaBlendSkin(hDC, rc, rcPicture, rcNoPadding, CExtBitmap::SKIN_TILE_ALL, true, true, 255);
    return true;
}

bool CExtPaintManagerOffice2010_Impl::PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    // Without a picture this goes straight to the base fill, past the flat colour and gradient of
    // the Office 2007 body.
    if (IsHighContrast() || m_bmpDockSiteBackground.IsEmpty())
        return CExtPaintManager::PaintDockSiteBackground(dc, pWnd, lParam);
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return true;
    RECT rc = {};
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    if (!bar_paint::IsPaintableRect(dc, rc))
        return true;
    bar_paint::ClipKeeper clip(dc);
    clip.Intersect(rc);
    // HALFTONE averages pixels when scaling but is not supported outside the NT line, hence the
    // other mode there. ClipKeeper restores only the clip, so the stretch mode is put back by
    // hand.
    const int nOldMode = dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    m_bmpDockSiteBackground.DrawRectWhole(dc.GetSafeHdc(), rc, SRCCOPY);
    dc.SetStretchBltMode(nOldMode);
    return true;
}

int CExtPaintManagerOffice2007_Impl::GetAutoHideAreaBorderStyle()
{
    return IsHighContrast() ? 0 : 1;
}

bool CExtPaintManagerOffice2007_Impl::QueryAutoHideTabFlag(CObject*)
{
    return !IsHighContrast();
}
