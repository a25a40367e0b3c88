// Control borders, icon layout, the caption buttons of control bars, the
// window-command glyphs and the drop-down part's extent: the base, XP and
// Office 2007 bodies.
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <vssym32.h>

namespace {

// The window of an object given as CObject (a bar), or nullptr.
HWND WindowOf(const CObject* pObject)
{
    const CWnd* pWnd = dynamic_cast<const CWnd*>(pObject);
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

// Where PaintIcon puts an icon of that size inside rc, and what it leaves.
void LayoutIcon(bool bHorz, const CSize& sizeIcon, const RECT& rc, int nAlign, const RECT& rcMargins, CRect& rcIcon,
                CRect& rcRemaining)
{
    const int l = rcMargins.left, t = rcMargins.top, r = rcMargins.right, b = rcMargins.bottom;
    rcIcon.SetRect(bHorz ? rc.left : rc.right - sizeIcon.cx, rc.top, 0, 0);
    rcIcon.right = rcIcon.left + sizeIcon.cx;
    rcIcon.bottom = rcIcon.top + sizeIcon.cy;
    rcRemaining = rc;
    int nMain = nAlign & 0x03;
    int nCross = nAlign & 0x1C;
    const int nAlong = bHorz ? rc.right - rc.left : rc.bottom - rc.top;
    const int nAcross = bHorz ? rc.bottom - rc.top : rc.right - rc.left;
    if (nAlong < (bHorz ? sizeIcon.cx + l + r : sizeIcon.cy + t + b))
        nMain = 1;
    if (nAcross < (bHorz ? sizeIcon.cy + t + b : sizeIcon.cx + l + r))
        nCross = 8;
    if (bHorz)
    {
        switch (nMain)
        {
        case 2:
            rcIcon.OffsetRect(rc.right - r - rcIcon.right, 0);
            rcRemaining.right = rcIcon.left - l;
            break;
        case 1:
            rcIcon.OffsetRect((rc.right - rcIcon.right) / 2 + l - r, 0);
            break;
        default:
            rcIcon.OffsetRect(l, 0);
            rcRemaining.left = rcIcon.right + r;
            break;
        }
        switch (nCross)
        {
        case 4:
            rcIcon.OffsetRect(0, t);
            if (nMain == 1)
                rcRemaining.top = rcIcon.bottom + b;
            break;
        case 8:
            rcIcon.OffsetRect(0, (rc.bottom - rcIcon.bottom) / 2 + t - b);
            break;
        case 16:
            rcIcon.OffsetRect(0, rc.bottom - b - rcIcon.bottom);
            if (nMain == 1)
                rcRemaining.bottom = rcIcon.top - t;
            break;
        default:
            break;
        }
    }
    else
    {
        switch (nMain)
        {
        case 2:
            rcIcon.OffsetRect(0, rc.bottom - b - rcIcon.bottom);
            rcRemaining.bottom = rcIcon.top - t;
            break;
        case 1:
            rcIcon.OffsetRect(0, (rc.bottom - rcIcon.bottom) / 2 + t - b);
            break;
        default:
            rcIcon.OffsetRect(0, t);
            rcRemaining.top = rcIcon.bottom;
            break;
        }
        switch (nCross)
        {
        case 4:
            rcIcon.OffsetRect(r, 0);
            if (nMain == 1)
                rcRemaining.right = rcIcon.left;
            break;
        case 8:
            rcIcon.OffsetRect((rc.left - rcIcon.left) / 2 + r - l, 0);
            break;
        case 16:
            rcIcon.OffsetRect(rc.left - l - rcIcon.left, 0);
            if (nMain == 1)
                rcRemaining.left = rcIcon.right;
            break;
        default:
            break;
        }
    }
    if ((nMain == 1 && nCross == 8) || rcRemaining.IsRectEmpty())
        rcRemaining.SetRectEmpty();
}

// The glyph of a window command; nullptr for any other id.
const CExtPaintManager::GlyphImage* SysCmdGlyph(UINT nSysCmdId)
{
    switch (nSysCmdId)
    {
    case SC_CLOSE:
        return g_pGlyphTable[1];
    case SC_MINIMIZE:
        return g_pGlyphTable[6];
    case SC_RESTORE:
        return g_pGlyphTable[7];
    case SC_MAXIMIZE:
        return g_pGlyphTable[8];
    case SC_CONTEXTHELP:
        return g_pGlyphTable[9];
    default:
        return nullptr;
    }
}

const CExtPaintManager::GlyphImage* TableGlyph(int nGlyph)
{
    return nGlyph >= 0 && nGlyph < kGlyphTableSize ? g_pGlyphTable[nGlyph] : nullptr;
}

void NormalizeAndEvenOut(CRect& rc)
{
    rc.NormalizeRect();
    if ((rc.Width() & 1) != 0)
        rc.left += 1;
    if ((rc.Height() & 1) != 0)
        rc.top += 1;
}

} // namespace

// ---------------------------------------------------------------------------
// Control borders

void CExtPaintManager::PaintControlBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    dc.Draw3dRect(&rc, GetColor(1033, pHelperSrc, lParam), GetColor(COLOR_BTNHIGHLIGHT, pHelperSrc, lParam));
}

void CExtPaintManagerXP::PaintControlBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    const COLORREF clr = GetColor(1033, pHelperSrc, lParam);
    dc.Draw3dRect(&rc, clr, clr);
}

// ---------------------------------------------------------------------------
// Icons

void CExtPaintManager::PaintIcon(CDC& dc, bool bHorz, CExtCmdIcon* pIcon, const RECT& rc, bool bPushed, bool bEnabled,
                                 bool bHover, int nIconAlignment, bool, RECT* prcIcon, RECT* prcRemaining,
                                 const RECT* prcMargins, COLORREF clrTint)
{
    if (pIcon == nullptr || pIcon->IsEmpty())
    {
        if (prcIcon != nullptr)
            ::SetRectEmpty(prcIcon);
        if (prcRemaining != nullptr)
            *prcRemaining = rc;
        return;
    }
    const RECT rcNoMargins = {0, 0, 0, 0};
    CRect rcIcon, rcRemaining;
    LayoutIcon(bHorz, pIcon->GetSize(), rc, nIconAlignment, prcMargins != nullptr ? *prcMargins : rcNoMargins, rcIcon,
               rcRemaining);
    if (bPushed)
        rcIcon.OffsetRect(GetPushedContentOffset());
    if (!bEnabled && clrTint != COLORREF(-1))
        pIcon->PaintColorized(this, dc.GetSafeHdc(), clrTint, rcIcon.left, rcIcon.top, -1, -1);
    else
    {
        const int nState = !bEnabled ? CExtCmdIcon::STATE_DISABLED
                           : bPushed ? CExtCmdIcon::STATE_3
                           : bHover  ? CExtCmdIcon::STATE_2
                                     : CExtCmdIcon::STATE_NORMAL;
        pIcon->Paint(this, dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1, -1, nState);
    }
    if (prcIcon != nullptr)
        *prcIcon = rcIcon;
    if (prcRemaining != nullptr)
        *prcRemaining = rcRemaining;
}

void CExtPaintManagerXP::PaintIcon(CDC& dc, bool bHorz, CExtCmdIcon* pIcon, const RECT& rc, bool bPushed, bool bEnabled,
                                   bool bHover, int nIconAlignment, bool bRTL, RECT* prcIcon, RECT* prcRemaining,
                                   const RECT* prcMargins, COLORREF clrTint)
{
    if (pIcon == nullptr || pIcon->IsEmpty())
    {
        if (prcIcon != nullptr)
            ::SetRectEmpty(prcIcon);
        if (prcRemaining != nullptr)
            *prcRemaining = rc;
        return;
    }
    const RECT rcNoMargins = {0, 0, 0, 0};
    CRect rcIcon, rcRemaining;
    LayoutIcon(bHorz, pIcon->GetSize(), rc, nIconAlignment, prcMargins != nullptr ? *prcMargins : rcNoMargins, rcIcon,
               rcRemaining);
    if (bPushed)
        rcIcon.OffsetRect(GetPushedContentOffset());
    CPoint pt = rcIcon.TopLeft();
    if (m_bXpLiftHoveredIcon)
        pt.Offset(bRTL ? -1 : 1, 1);
    HDC hDC = dc.GetSafeHdc();
    if (bEnabled)
    {
        if (bPushed)
            pIcon->Paint(this, hDC, pt.x, pt.y, -1, -1, CExtCmdIcon::STATE_3);
        else if (bHover && !m_bXpLiftHoveredIcon)
            pIcon->Paint(this, hDC, pt.x, pt.y, -1, -1, CExtCmdIcon::STATE_2);
        else if (bHover)
        {
            if ((pIcon->m_dwFlags & (CExtCmdIcon::ICON_OWN_STATE2 | CExtCmdIcon::ICON_OWN_STATE3)) == 0)
                pIcon->PaintGreySilhouette(this, hDC, clrTint, pt.x, pt.y, -1, -1);
            pIcon->Paint(this, hDC, pt.x - 2, pt.y - 2, -1, -1, CExtCmdIcon::STATE_2);
        }
        else
            pIcon->Paint(this, hDC, pt.x, pt.y, -1, -1, CExtCmdIcon::STATE_NORMAL);
    }
    else if (clrTint == COLORREF(-1))
        pIcon->Paint(this, hDC, rcIcon.left, rcIcon.top, -1, -1, CExtCmdIcon::STATE_DISABLED);
    else
        pIcon->PaintColorized(this, hDC, clrTint, rcIcon.left, rcIcon.top - 1, -1, -1);
    if (prcIcon != nullptr)
        *prcIcon = rcIcon;
    if (prcRemaining != nullptr)
        *prcRemaining = rcRemaining;
}

// ---------------------------------------------------------------------------
// Caption buttons of control bars

void CExtPaintManager::PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& dataIn)
{
    CRect rc(dataIn.m_rcButton);
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return;
    NcButtonPaintData data = dataIn;
    NormalizeAndEvenOut(rc);
    if (data.m_nGlyph == 1)
        data.m_nGlyph = 21;
    if (!data.m_bFloating)
        rc.InflateRect(1, 1);
    rc.left -= 1;
    rc.top -= 1;
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    if (const GlyphImage* pGlyph = TableGlyph(data.m_nGlyph))
    {
        const COLORREF arrColors[2] = {0, ::GetSysColor(data.m_bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT)};
        CRect rcGlyph(rc);
        if (data.m_bPushed)
            rcGlyph.OffsetRect(1, 1);
        PaintGlyphCentered(&dc, rcGlyph, *pGlyph, arrColors);
    }
    if (data.m_bEnabled && data.m_bPushed)
    {
        dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    if (data.m_bEnabled && data.m_bHover)
    {
        dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_3DDKSHADOW));
        rc.DeflateRect(1, 1);
    }
    dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

// The XP geometry and frame with a given glyph colour (also the Office 2007
// body's).
static void PaintXpNcAreaButton(CExtPaintManager& pm, CDC& dc, CExtPaintManager::NcButtonPaintData& data,
                                COLORREF clrGlyph)
{
    CRect rc(data.m_rcButton);
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return;
    if ((data.m_bEnabled && data.m_bHover) || data.m_bPushed)
    {
        dc.FillSolidRect(&rc, pm.GetColor(data.m_bPushed ? 2003 : 1001, data.m_pButton, data.m_lParam));
        const COLORREF clrFrame = pm.GetColor(data.m_bActive ? 2003 : 2004, data.m_pButton, data.m_lParam);
        CRect rcFrame(rc);
        rcFrame.InflateRect(1, 1);
        dc.Draw3dRect(&rcFrame, clrFrame, clrFrame);
    }
    NormalizeAndEvenOut(rc);
    int nGlyph = data.m_nGlyph;
    if (nGlyph == 1 && data.m_bDarkCaption && !data.m_bFloating)
        nGlyph = 16;
    if (const CExtPaintManager::GlyphImage* pGlyph = TableGlyph(nGlyph))
    {
        const COLORREF arrColors[2] = {0, clrGlyph};
        pm.PaintGlyphCentered(&dc, rc, *pGlyph, arrColors);
    }
}

void CExtPaintManagerXP::PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& dataIn)
{
    NcButtonPaintData data = dataIn;
    int nColor = COLOR_BTNSHADOW;
    if (data.m_bEnabled)
    {
        if (data.m_bHover || data.m_bPushed)
            nColor = -1;
        else
            nColor = data.m_bDarkCaption && !data.m_bActive ? COLOR_3DDKSHADOW : COLOR_HIGHLIGHTTEXT;
    }
    const COLORREF clrGlyph = nColor < 0 ? RGB(0, 0, 0) : GetColor(nColor, data.m_pButton, data.m_lParam);
    PaintXpNcAreaButton(*this, dc, data, clrGlyph);
}

void CExtPaintManagerOffice2007_Impl::PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& dataIn)
{
    if (IsHighContrast() || !IsKindOfClassNamed(dataIn.m_pButton, ext_class_name::kBarNcAreaButton))
    {
        CExtPaintManagerOffice2003::PaintBarNcAreaButton(dc, dataIn);
        return;
    }
    NcButtonPaintData data = dataIn;
    const int nState = !data.m_bEnabled ? 0 : data.m_bPushed ? 1 : data.m_bHover ? 2 : 3;
    CExtBarNcAreaButtonThemeServices* pServices = dynamic_cast<CExtBarNcAreaButtonThemeServices*>(data.m_pButton);
    CObject* pBar = pServices != nullptr ? pServices->GetBarOrNull() : nullptr;
    const int nBarKind = IsKindOfClassNamed(pBar, ext_class_name::kToolControlBar) ? 0 : 1;
    PaintXpNcAreaButton(*this, dc, data, m_arrClrBarNcButton[2 * nState + nBarKind]);
}

bool CExtPaintManager::GetBarNcButtonRect(RECT&, const RECT&, CObject*, CObject*, CObject*, LPARAM)
{
    return false;
}

bool CExtPaintManagerNativeXP::GetBarNcButtonRect(RECT& rcButton, const RECT& rcCaption, CObject*, CObject* pPrevButton,
                                                  CObject* pBar, LPARAM)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (!uxTheme.IsControlThemingActive(true))
        return false;
    const HWND hWndBar = WindowOf(pBar);
    if (uxTheme.OpenThemeForWindow(hWndBar != nullptr ? hWndBar : ::GetDesktopWindow(), L"WINDOW") == nullptr)
        return false;
    SIZE size = {0, 0};
    HDC hDC = ::GetDC(nullptr);
    const HRESULT hr = uxTheme.GetThemePartSize(hDC, WP_SMALLCLOSEBUTTON, 1, nullptr, TS_TRUE, &size);
    ::ReleaseDC(nullptr, hDC);
    uxTheme.CloseCachedTheme();
    if (hr != S_OK)
        return false;
    rcButton.left = rcCaption.right - size.cx;
    rcButton.top = rcCaption.top;
    rcButton.right = rcCaption.right;
    rcButton.bottom = rcCaption.top + size.cy;
    ::OffsetRect(&rcButton, -2, 3);
    const CExtBarNcAreaButtonThemeServices* pPrev = dynamic_cast<const CExtBarNcAreaButtonThemeServices*>(pPrevButton);
    if (pPrev != nullptr)
    {
        RECT rcPrev = {};
        pPrev->GetButtonRect(rcPrev);
        ::OffsetRect(&rcButton, rcPrev.left - 3 - rcButton.right, 0);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Window-command glyphs

void CExtPaintManager::PaintSysCmdGlyph(CDC& dc, UINT nSysCmdID, const RECT& rcIn, bool bHover, bool bPushed,
                                        bool bEnabled, COLORREF clrGlyph)
{
    const GlyphImage* pGlyph = SysCmdGlyph(nSysCmdID);
    if (pGlyph == nullptr)
        return;
    CRect rc(rcIn);
    if (bPushed)
        rc.OffsetRect(GetPushedContentOffset());
    if (clrGlyph == COLORREF(-1) && !bEnabled)
    {
        CRect rcShadow(rc);
        rcShadow.OffsetRect(1, 1);
        const COLORREF arrLight[2] = {0, GetColor(1006)};
        PaintGlyphCentered(&dc, rcShadow, *pGlyph, arrLight);
        clrGlyph = GetColor(1009);
    }
    else if (clrGlyph == COLORREF(-1))
        clrGlyph = GetColor(bHover ? 1019 : 1018);
    const COLORREF arrColors[2] = {0, clrGlyph};
    PaintGlyphCentered(&dc, rc, *pGlyph, arrColors);
}

void CExtPaintManagerXP::PaintSysCmdGlyph(CDC& dc, UINT nSysCmdID, const RECT& rcIn, bool bHover, bool bPushed,
                                          bool bEnabled, COLORREF clrGlyph)
{
    const GlyphImage* pGlyph = SysCmdGlyph(nSysCmdID);
    if (pGlyph == nullptr)
        return;
    CRect rc(rcIn);
    if (bPushed)
        rc.OffsetRect(GetPushedContentOffset());
    if (clrGlyph == COLORREF(-1))
    {
        if (!bEnabled)
            clrGlyph = GetColor(1020);
        else
        {
            if (m_bXpLiftHoveredIcon && bHover && !bPushed)
            {
                const COLORREF arrShadow[2] = {0, GetColor(COLOR_BTNSHADOW)};
                PaintGlyphCentered(&dc, rc, *pGlyph, arrShadow);
                rc.OffsetRect(-2, -2);
            }
            clrGlyph = GetColor(bHover ? 1019 : 1018);
        }
    }
    const COLORREF arrColors[2] = {0, clrGlyph};
    PaintGlyphCentered(&dc, rc, *pGlyph, arrColors);
}

// ---------------------------------------------------------------------------
// Drop-down parts

int CExtPaintManager::GetDropDownButtonExtent(CObject* pObject, bool bHorz)
{
    // The bar buttons and push buttons that will answer their own extent
    // ask the default one until they exist.
    return GetDefaultDropDownButtonExtent(pObject, bHorz);
}

int CExtPaintManager::GetDefaultDropDownButtonExtent(CObject*, bool bHorz)
{
    return bHorz ? g_glyphCustomizeArrow.GetWidth() + 6 : g_glyphCustomizeArrow270.GetHeight() + 6;
}
