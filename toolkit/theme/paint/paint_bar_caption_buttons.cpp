// The caption buttons of control bars (close, pin, arrows and the like in a
// bar's caption strip): their rectangles and their faces with the glyph, in
// the base look, the XP line, the Office 2007/2010 skin engine and the native
// theme. The skinned window frame's caption buttons are painted with the
// frame (paint_nc_frame.cpp).
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <vssym32.h>

namespace {

// Each painter turns a button's rectangle and state flags into a face, a frame and a glyph looked
// up by number, and hands the cases it does not handle to a base class painter. Two helpers carry
// the shared work: one prepares the box of the flat looks, the other paints the whole XP button in
// a glyph colour chosen by its caller. The painters change only their own copy of the button data,
// so glyph swaps do not reach the caller. Placement is separate: the native theme computes a
// rectangle from the theme's part size and the previous button, while the base look declines.
const CExtPaintManager::GlyphImage* TableGlyph(int nGlyph)
{
    // An index outside the table gives null, which the painters take as a button without a glyph:
    // the face is still drawn.
    return nGlyph >= 0 && nGlyph < kGlyphTableSize ? g_pGlyphTable[nGlyph] : nullptr;
}

void NormalizeAndEvenOut(CRect& rc)
{
    // Normalising comes first because the parity tests need non-negative sizes. The right and
    // bottom edges stay put: 10 to 25 is 15 wide, so left becomes 11 and the width 14.
    rc.NormalizeRect();
    if ((rc.Width() & 1) != 0)
        rc.left += 1;
    if ((rc.Height() & 1) != 0)
        rc.top += 1;
}

// The box of a flat non-client button (normalised and evened out, grown by
// one when docked, then moved up-left by one) and its glyph (the close glyph
// 1 is drawn as 21); false when the button has no area.
bool PrepareFlatNcButton(CExtPaintManager::NcButtonPaintData& data, CRect& rc)
{
    rc = data.m_rcButton;
    rc.NormalizeRect();
    // The test runs before evening out, so a button one pixel wide still passes although evening
    // reduces it to zero width; the growth below gives it width again.
    if (rc.IsRectEmpty())
        return false;
    NormalizeAndEvenOut(rc);
    if (data.m_nGlyph == 1)
        data.m_nGlyph = 21;
    if (!data.m_bFloating)
        rc.InflateRect(1, 1);
    // Only the left and top edges move, so the box ends with an odd size. A docked button at 10 to
    // 25 is evened to 11 to 25, grown to 10 to 26, and ends as 9 to 26.
    rc.left -= 1;
    rc.top -= 1;
    return true;
}

} // namespace

// Paints in system colours in the order face, glyph, edges, so the edge lines lie on top of the
// glyph. The flags are tested pushed first, then hover; a disabled button ignores both for its
// edges and gets the plain raised one.
void CExtPaintManager::PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& dataIn)
{
    CRect rc;
    NcButtonPaintData data = dataIn;
    if (!PrepareFlatNcButton(data, rc))
        return;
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
        // Shadow at the top left and highlight at the bottom right make the button look sunken.
        // The return keeps the raised edge below from overwriting it.
        dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    if (data.m_bEnabled && data.m_bHover)
    {
        // Hover gives a double edge: this outer line, then the common raised edge one pixel
        // further in, which is why the box is deflated.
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
    // Pushed counts even when the button is disabled, while hover needs an enabled one. An idle
    // button gets no fill, so the caption already painted there shows behind the glyph.
    if ((data.m_bEnabled && data.m_bHover) || data.m_bPushed)
    {
        dc.FillSolidRect(&rc, pm.GetColor(data.m_bPushed ? 2003 : 1001, data.m_pButton, data.m_lParam));
        const COLORREF clrFrame = pm.GetColor(data.m_bActive ? 2003 : 2004, data.m_pButton, data.m_lParam);
        CRect rcFrame(rc);
        // The frame is drawn one pixel outside the button rectangle, around the fill and not over
        // it, so painting reaches beyond the button's own bounds.
        rcFrame.InflateRect(1, 1);
        dc.Draw3dRect(&rcFrame, clrFrame, clrFrame);
    }
    // Evening out waits until the face is painted, so fill and frame use the full rectangle and
    // only the glyph's centring uses the even one.
    NormalizeAndEvenOut(rc);
    int nGlyph = data.m_nGlyph;
    // The swap is made on a local number and only for docked buttons on a dark caption; a floating
    // one keeps glyph 1.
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
        // The value -1 marks plain black and bypasses GetColor; it cannot clash with a system
        // colour index, since those start at 0.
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
    // The skin's colour table serves only the plain bar button class; other classes and high
    // contrast take the inherited painter.
    if (IsHighContrast() || !IsKindOfClassNamed(dataIn.m_pButton, ext_class_name::kBarNcAreaButton))
    {
        CExtPaintManagerOffice2003::PaintBarNcAreaButton(dc, dataIn);
        return;
    }
    NcButtonPaintData data = dataIn;
    // The order sets the priority: disabled beats pushed, and pushed beats hover.
    const int nState = !data.m_bEnabled ? 0 : data.m_bPushed ? 1 : data.m_bHover ? 2 : 3;
    CExtBarNcAreaButtonThemeServices* pServices = dynamic_cast<CExtBarNcAreaButtonThemeServices*>(data.m_pButton);
    CObject* pBar = pServices != nullptr ? pServices->GetBarOrNull() : nullptr;
    const int nBarKind = IsKindOfClassNamed(pBar, ext_class_name::kToolControlBar) ? 0 : 1;
    // The table holds a pair of colours per state, the toolbar's first. A hovered button on
    // another kind of bar has state 2 and kind 1, so it reads entry 5; the highest index used is
    // 7.
    PaintXpNcAreaButton(*this, dc, data, m_arrClrBarNcButton[2 * nState + nBarKind]);
}

void CExtPaintManagerStudio2005::PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& dataIn)
{
    // Floating buttons on a dark caption take the flat system look, except those of the menu
    // button class, which go on to the tests below.
    if (!IsHighContrast() && dataIn.m_bDarkCaption && dataIn.m_bFloating &&
        !IsKindOfClassNamed(dataIn.m_pButton, ext_class_name::kBarNcAreaButtonMenu))
    {
        CExtPaintManager::PaintBarNcAreaButton(dc, dataIn);
        return;
    }
    // Only an idle, enabled, docked button on an inactive bar gets the adjusted glyph. Hovered and
    // pushed buttons have their own fill behind the glyph, so the band's colour would be the wrong
    // one to measure against.
    if (!IsHighContrast() && !IsPaletteDisplay() && dataIn.m_bEnabled && !dataIn.m_bActive && !dataIn.m_bHover &&
        !dataIn.m_bPushed && !dataIn.m_bFloating)
    {
        // On the inactive caption's band (one colour, or the end of the
        // platform's inactive gradient in the base look) the glyph turns as
        // far towards black or white as it takes to read there.
        const COLORREF clrBand = GetColor(GetEffectiveStyleVariant() == 1 ? COLOR_GRADIENTINACTIVECAPTION : 4000,
                                          dataIn.m_pButton, dataIn.m_lParam);
        // The starting colour is the one the XP painter picks for an enabled idle button on an
        // inactive bar.
        const COLORREF clrGlyph =
            GetColor(dataIn.m_bDarkCaption ? COLOR_3DDKSHADOW : COLOR_HIGHLIGHTTEXT, dataIn.m_pButton, dataIn.m_lParam);
        NcButtonPaintData data = dataIn;
        PaintXpNcAreaButton(*this, dc, data, ReadableInk(clrGlyph, clrBand, 3.0));
        return;
    }
    CExtPaintManagerOffice2003::PaintBarNcAreaButton(dc, dataIn);
}

void CExtPaintManagerStudio2010::PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& dataIn)
{
    if (IsHighContrast())
    {
        CExtPaintManagerStudio2005::PaintBarNcAreaButton(dc, dataIn);
        return;
    }
    CRect rc;
    NcButtonPaintData data = dataIn;
    if (!PrepareFlatNcButton(data, rc))
        return;
    // The face is filled only for an enabled button under the mouse or pressed; otherwise the
    // caption stays visible. A disabled button that is pushed gets no face here, unlike in the XP
    // helper.
    if (data.m_bEnabled && (data.m_bHover || data.m_bPushed))
    {
        dc.FillSolidRect(&rc, data.m_bPushed ? m_clrNcButtonPushedFill : m_clrNcButtonHoverFill);
        dc.Draw3dRect(&rc, m_clrNcButtonBorder, m_clrNcButtonBorder);
    }
    COLORREF clrGlyph = m_clrNcButtonGlyph;
    // The first match wins, so the bar's active state matters only for an enabled button that is
    // neither pushed nor hovered.
    if (!data.m_bEnabled)
        clrGlyph = m_clrNcButtonGlyphDisabled;
    else if (data.m_bPushed)
        clrGlyph = m_clrNcButtonGlyphPushed;
    else if (data.m_bHover)
        clrGlyph = m_clrNcButtonGlyphHover;
    else if (data.m_bActive)
        clrGlyph = m_clrNcButtonGlyphActive;
    if (const GlyphImage* pGlyph = TableGlyph(data.m_nGlyph))
    {
        const COLORREF arrColors[2] = {0, clrGlyph};
        PaintGlyphCentered(&dc, rc, *pGlyph, arrColors);
    }
}

void CExtPaintManagerNativeXP::PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& dataIn)
{
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    // Without active control theming there are no theme parts to draw, so the base look takes
    // over.
    if (!ux.IsControlThemingActive())
    {
        CExtPaintManager::PaintBarNcAreaButton(dc, dataIn);
        return;
    }
    CRect rc(dataIn.m_rcButton);
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return;
    const NcButtonPaintData& data = dataIn;
    CExtBarNcAreaButtonThemeServices* pServices = dynamic_cast<CExtBarNcAreaButtonThemeServices*>(data.m_pButton);
    const HWND hWndBar = WindowOf(pServices != nullptr ? pServices->GetBarOrNull() : nullptr);
    if (data.m_nGlyph == 1)
    {
        // The close glyph is the visual style's small close button.
        if (ux.OpenThemeForWindow(hWndBar, L"WINDOW") != nullptr)
        {
            const int nState = !data.m_bEnabled ? CBS_DISABLED
                               : data.m_bPushed ? CBS_PUSHED
                               : data.m_bHover  ? CBS_HOT
                                                : CBS_NORMAL;
            ux.DrawThemeBackground(dc.GetSafeHdc(), WP_SMALLCLOSEBUTTON, nState, &rc, &rc);
            ux.CloseCachedTheme();
        }
        // The return stands outside the theme test: if the theme data cannot be opened, the close
        // button stays unpainted and no table glyph replaces it.
        return;
    }
    // Opening the theme comes last in the condition, so it is opened only when a face is needed,
    // and each successful open is matched by the close in the body.
    if (data.m_bEnabled && (data.m_bHover || data.m_bPushed) && ux.OpenThemeForWindow(hWndBar, L"TOOLBAR") != nullptr)
    {
        ux.DrawThemeBackground(dc.GetSafeHdc(), TP_BUTTON, data.m_bPushed ? TS_PRESSED : TS_HOT, &rc, &rc);
        ux.CloseCachedTheme();
    }
    if (const GlyphImage* pGlyph = TableGlyph(data.m_nGlyph))
    {
        const int nColor = !data.m_bEnabled                    ? COLOR_GRAYTEXT
                           : (data.m_bHover || data.m_bPushed) ? COLOR_BTNTEXT
                                                               : COLOR_HIGHLIGHTTEXT;
        const COLORREF arrColors[2] = {0, ::GetSysColor(nColor)};
        CRect rcGlyph(rc);
        if (data.m_bPushed)
            rcGlyph.OffsetRect(1, 1);
        PaintGlyphCentered(&dc, rcGlyph, *pGlyph, arrColors);
    }
}

bool CExtPaintManager::GetBarNcButtonRect(RECT&, const RECT&, CObject*, CObject*, CObject*, LPARAM)
{
    // False means that no rectangle was computed; the output is left untouched.
    return false;
}

bool CExtPaintManagerNativeXP::GetBarNcButtonRect(RECT& rcButton, const RECT& rcCaption, CObject*, CObject* pPrevButton,
                                                  CObject* pBar, LPARAM)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (!uxTheme.IsControlThemingActive(true))
        return false;
    const HWND hWndBar = WindowOf(pBar);
    // A bar without a window borrows the desktop window, so the part can still be measured.
    if (uxTheme.OpenThemeForWindow(hWndBar != nullptr ? hWndBar : ::GetDesktopWindow(), L"WINDOW") == nullptr)
        return false;
    SIZE size = {0, 0};
    HDC hDC = ::GetDC(nullptr);
    // The size is measured on a screen DC; both the DC and the theme are released before the
    // result is tested, so the failure return leaks neither.
    const HRESULT hr = uxTheme.GetThemePartSize(hDC, WP_SMALLCLOSEBUTTON, 1, nullptr, TS_TRUE, &size);
    ::ReleaseDC(nullptr, hDC);
    uxTheme.CloseCachedTheme();
    if (hr != S_OK)
        return false;
    // The button starts in the caption's top right corner and is then moved 2 left and 3 down.
    // With a caption right edge of 200, top 0 and a 13 by 13 part, it ends at 185 to 198 across
    // and 3 to 16 down.
    rcButton.left = rcCaption.right - size.cx;
    rcButton.top = rcCaption.top;
    rcButton.right = rcCaption.right;
    rcButton.bottom = rcCaption.top + size.cy;
    ::OffsetRect(&rcButton, -2, 3);
    const CExtBarNcAreaButtonThemeServices* pPrev = dynamic_cast<const CExtBarNcAreaButtonThemeServices*>(pPrevButton);
    if (pPrev != nullptr)
    {
        RECT rcPrev = {};
        // Buttons line up from right to left, so the previous one must already have its rectangle,
        // in the caption's coordinates. If its left is 185, the shift is 185 - 3 - 198 = -16,
        // giving 169 to 182 and a gap of 3.
        pPrev->GetButtonRect(rcPrev);
        ::OffsetRect(&rcButton, rcPrev.left - 3 - rcButton.right, 0);
    }
    return true;
}
