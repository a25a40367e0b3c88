// Bar borders and docked-bar areas: the border lines of dock bars and status
// bars and the frame of a status-bar pane, the auto-hide border styles, the
// dock site's background, a docked bar's client area, the arrow buttons of
// scrolling strips and the items of shortcut lists, in the base, XP, Office
// 2003, Studio and native looks and the Office 2007/2010 skin engine.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_bar_support.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <algorithm>

using BarBordersPaintData = CExtPaintManager::BarBordersPaintData;
using ShortcutListItemPaintData = CExtPaintManager::ShortcutListItemPaintData;

CExtPaintManager::BarBordersPaintData::BarBordersPaintData(CControlBar* pBar, int nBorderKind, DWORD dwBarStyle,
                                                           const RECT& rc)
    : m_pBar(pBar), m_lParam(0), m_nBorderKind(nBorderKind), m_dwBarStyle(dwBarStyle), m_rc(rc)
{}

CExtPaintManager::ShortcutListItemPaintData::ShortcutListItemPaintData()
    : m_pOwner(nullptr), m_lParam(0), m_pIcon1(nullptr), m_pIcon2(nullptr), m_rcItem(), m_rcIcon(), m_rcText(),
      m_rcTextClip(), m_bHover(false), m_bPressed(false), m_bReserved2(false), m_bReserved3(false),
      m_bInfoCaption(false), m_bVerticalCaption(false), m_bPreferIcon1(false), m_bCaptionBoxOnly(false),
      m_hFont(nullptr)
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
    if ((dwStyle & dwSides) == 0 || !IsProperRect(data.m_rc))
        return;
    const RECT& rc = data.m_rc;
    const bool b3d = (dwStyle & BarBordersPaintData::BORDER_3D) != 0;
    const int nRightDark = b3d ? rc.right - 1 : rc.right;
    const int nBottomDark = b3d ? rc.bottom - 1 : rc.bottom;
    const int y0 = (dwStyle & BarBordersPaintData::BORDER_TOP) != 0 ? rc.top + 2 : rc.top;
    const int y1 = (dwStyle & BarBordersPaintData::BORDER_BOTTOM) != 0 ? rc.bottom - 2 : rc.bottom;
    const int cx = rc.right - rc.left;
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

void PaintControlBarClientAreaIn(CExtPaintManager& pm, CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam,
                                 int nFillColor)
{
    if (!IsPaintableRect(dc, rc))
        return;
    CWnd* pWnd = dynamic_cast<CWnd*>(pBar);
    if (pm.m_bBarClientDockerBackground && pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
    {
        ClipKeeper clip(dc);
        clip.Intersect(rc);
        if (pm.PaintDockerBackground(true, &dc, pWnd, 0))
            return;
    }
    dc.FillSolidRect(&rc, pm.GetColor(nFillColor, pBar, lParam));
}

// A push-button face without caption or icon (the scroll-button and
// shortcut-item faces of the themes with m_bScrollButtonsAsPushButtons or
// m_bShortcutItemsAsPushButtons).
void PaintPlainPushFace(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bHover, bool bPressed, CObject* pOwner,
                        LPARAM lParam)
{
    CExtPaintManager::PushButtonPaintData data(pOwner, true, rc, "", nullptr, false, bHover, bPressed, false, true,
                                               true, false, false, 1);
    data.m_lParam = lParam;
    pm.PaintPushButtonPart(dc, data);
}

bool IsUsableIcon(const CExtCmdIcon* pIcon)
{
    return pIcon != nullptr && !pIcon->IsEmpty();
}

// The shortcut item of the base (bXp false) and XP bodies.
void PaintShortcutItem(CExtPaintManager& pm, CDC& dc, const ShortcutListItemPaintData& data, bool bXp)
{
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    if (data.m_bCaptionBoxOnly)
    {
        if (!data.m_bInfoCaption || !IsPaintableRect(dc, data.m_rcText))
            return;
        RECT rcBox = data.m_rcText;
        ::InflateRect(&rcBox, 2, 2);
        dc.FillSolidRect(&rcBox, pm.GetColor(COLOR_INFOBK, pOwner, lParam));
        FrameRect(dc, rcBox, pm.GetColor(COLOR_3DDKSHADOW, pOwner, lParam));
        return;
    }
    if (!IsPaintableRect(dc, data.m_rcItem))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(data.m_rcItem);
    const bool bActive = data.m_bHover || data.m_bPressed;
    if (IsPaintableRect(dc, data.m_rcIcon))
    {
        CExtCmdIcon* pIcon = data.m_bPreferIcon1 ? data.m_pIcon1 : data.m_pIcon2;
        if (!IsUsableIcon(pIcon))
            pIcon = IsUsableIcon(data.m_pIcon1) ? data.m_pIcon1 : data.m_pIcon2;
        RECT rcFace = data.m_rcIcon;
        ::InflateRect(&rcFace, 2, 2);
        const bool bPushFace = bActive && pm.m_bShortcutItemsAsPushButtons;
        if (bPushFace)
            PaintPlainPushFace(pm, dc, rcFace, data.m_bHover, data.m_bPressed, pOwner, lParam);
        else if (bActive)
            dc.FillSolidRect(&rcFace, pm.GetColor(!bXp              ? COLOR_BTNSHADOW
                                                  : data.m_bPressed ? 2003
                                                                    : 1001,
                                                  pOwner, lParam));
        if (IsUsableIcon(pIcon))
            pIcon->Paint(&pm, dc.GetSafeHdc(), data.m_rcIcon.left, data.m_rcIcon.top,
                         data.m_rcIcon.right - data.m_rcIcon.left, data.m_rcIcon.bottom - data.m_rcIcon.top);
        if (bActive && !bPushFace)
        {
            if (bXp)
                FrameRect(dc, rcFace, pm.GetColor(2004, pOwner, lParam));
            else
            {
                const COLORREF clrDark = pm.GetColor(COLOR_3DDKSHADOW, pOwner, lParam);
                const COLORREF clrFace = pm.GetColor(COLOR_BTNFACE, pOwner, lParam);
                if (data.m_bPressed)
                    dc.Draw3dRect(&rcFace, clrDark, clrFace);
                else
                    dc.Draw3dRect(&rcFace, clrFace, clrDark);
            }
        }
    }
    if (data.m_sText.IsEmpty() || !IsPaintableRect(dc, data.m_rcText))
        return;
    RECT rcText = data.m_rcText;
    RECT rcBand = data.m_rcTextClip;
    if (data.m_bVerticalCaption)
    {
        rcBand.top += 1;
        rcBand.bottom -= 1;
        rcText.top = std::max(rcText.top, rcBand.top);
        rcText.bottom = std::min(rcText.bottom, rcBand.bottom);
    }
    else
    {
        rcBand.left += 1;
        rcBand.right -= 1;
        rcText.left = std::max(rcText.left, rcBand.left);
        rcText.right = std::min(rcText.right, rcBand.right);
    }
    if (!IsProperRect(rcText))
        return;
    COLORREF clrText = pm.m_clrShortcutItemText;
    if (clrText == COLORREF(-1))
        clrText = pm.GetColor(data.m_bInfoCaption ? COLOR_INFOTEXT
                              : bXp               ? COLOR_BTNTEXT
                                                  : COLOR_BTNHIGHLIGHT,
                              pOwner, lParam);
    HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOldFont = data.m_hFont != nullptr ? ::SelectObject(hDC, data.m_hFont) : nullptr;
    const COLORREF clrOld = dc.SetTextColor(clrText);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    ExtDrawTextRotated(0, data.m_bVerticalCaption ? 270 : 0, hDC, data.m_sText.GetString(), data.m_sText.GetLength(),
                       &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    dc.SetBkMode(nOldMode);
    dc.SetTextColor(clrOld);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

} // namespace

// ---------------------------------------------------------------------------
// The base look

void CExtPaintManager::PaintControlBarBorders(CDC& dc, BarBordersPaintData& data)
{
    if (data.m_nBorderKind == BarBordersPaintData::KIND_STATUS_PANE)
    {
        if (IsProperRect(data.m_rc))
            dc.Draw3dRect(&data.m_rc, GetColor(1009, data.m_pBar, data.m_lParam),
                          GetColor(1006, data.m_pBar, data.m_lParam));
        return;
    }
    const COLORREF clr = GetColor(1000, data.m_pBar, data.m_lParam);
    PaintBorderLines(dc, data, clr, clr);
}

int CExtPaintManager::GetAutoHideAreaBorderStyle()
{
    return 0;
}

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

void CExtPaintManager::PaintScrollArrowButton(CDC& dc, bool bHorz, const RECT& rcIn, bool bUpOrLeft, bool bHover,
                                              bool bPushed, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsPaintableRect(dc, rcIn))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(rcIn);
    RECT rc = rcIn;
    struct Frames
    {
        int nOuterTopLeft, nOuterBottomRight, nInnerTopLeft, nInnerBottomRight;
    };
    Frames frames = {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE};
    RECT rcGlyph = rc;
    if (m_bScrollButtonsAsPushButtons)
        PaintPlainPushFace(*this, dc, rc, bHover, bPushed, pHelperSrc, lParam);
    else
    {
        dc.FillSolidRect(&rc, GetColor(COLOR_BTNFACE, pHelperSrc, lParam));
        if (bPushed)
        {
            frames = {COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE};
            ::OffsetRect(&rcGlyph, 1, 1);
        }
        else if (bHover)
            frames = {COLOR_BTNFACE, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    }
    const int nGlyph = bHorz ? (bUpOrLeft ? 4 : 5) : (bUpOrLeft ? 2 : 3);
    const COLORREF arrColors[2] = {0, GetColor(COLOR_BTNTEXT, pHelperSrc, lParam)};
    PaintGlyphCentered(&dc, rcGlyph, *g_pGlyphTable[nGlyph], arrColors);
    if (m_bScrollButtonsAsPushButtons)
        return;
    dc.Draw3dRect(&rc, GetColor(frames.nOuterTopLeft, pHelperSrc, lParam),
                  GetColor(frames.nOuterBottomRight, pHelperSrc, lParam));
    ::InflateRect(&rc, -1, -1);
    dc.Draw3dRect(&rc, GetColor(frames.nInnerTopLeft, pHelperSrc, lParam),
                  GetColor(frames.nInnerBottomRight, pHelperSrc, lParam));
}

void CExtPaintManager::PaintShortcutListItem(CDC& dc, ShortcutListItemPaintData& data)
{
    PaintShortcutItem(*this, dc, data, false);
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

void CExtPaintManagerXP::PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam)
{
    PaintControlBarClientAreaIn(*this, dc, rc, pBar, lParam, 1000);
}

void CExtPaintManagerXP::PaintShortcutListItem(CDC& dc, ShortcutListItemPaintData& data)
{
    PaintShortcutItem(*this, dc, data, true);
}

void CExtPaintManagerOffice2003::PaintControlBarBorders(CDC& dc, BarBordersPaintData& data)
{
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

// ---------------------------------------------------------------------------
// Native visual styles

void CExtPaintManagerNativeXP::PaintControlBarBorders(CDC& dc, BarBordersPaintData& data)
{
    if (g_PaintManager.m_UxTheme.IsControlThemingActive(true))
        return;
    CExtPaintManager::PaintControlBarBorders(dc, data);
}

// ---------------------------------------------------------------------------
// The Office 2007/2010 skin engine: the dock site's picture and gradient (Office
// 2007) or stretched picture (Office 2010), and the auto-hide border style.

bool CExtPaintManagerOffice2007_Impl::PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintDockSiteBackground(dc, pWnd, lParam);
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
        const RECT rcPadding = {sizePicture.cx > 8 ? sizePicture.cx - 8 : 0, 0, 0, 0};
        m_bmpDockSiteBackground.AlphaBlendSkin(hDC, rcBand, rcPicture, rcPadding, CExtBitmap::SKIN_STRETCH, true, true,
                                               255);
        const RECT rcBelow = {rc.left, rcBand.bottom, rc.right, rc.bottom};
        if (bar_paint::IsPaintableRect(dc, rcBelow))
            FillTwoPartGradient(&dc, rcBelow, m_arrClrDockSite[0], m_arrClrDockSite[1], m_arrClrDockSite[2], true, 2, 3,
                                256);
        return true;
    }
    FillTwoPartGradient(&dc, rc, m_arrClrDockSite[0], m_arrClrDockSite[1], m_arrClrDockSite[2], true, 2, 3, 256);
    const RECT rcNoPadding = {0, 0, 0, 0};
    m_bmpDockSiteBackground.AlphaBlendSkin(hDC, rc, rcPicture, rcNoPadding, CExtBitmap::SKIN_TILE_ALL, true, true, 255);
    return true;
}

bool CExtPaintManagerOffice2010_Impl::PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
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
    const int nOldMode = dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    m_bmpDockSiteBackground.DrawRectWhole(dc.GetSafeHdc(), rc, SRCCOPY);
    dc.SetStretchBltMode(nOldMode);
    return true;
}

int CExtPaintManagerOffice2007_Impl::GetAutoHideAreaBorderStyle()
{
    return IsHighContrast() ? 0 : 1;
}
