// Spin buttons and their arrows, slider channels and thumbs, and the buttons
// of duration and date-time windows: the base look (3-D frames), the XP
// line's flat fills, the Office 2003 gradients, the native theme's
// visual-style parts and the Office 2007/2010 skin engine's push-button skin.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <algorithm>

namespace {

// Width of a duration window's spin and drop-down buttons without visual
// styles.
constexpr int kDurationButtonWidth = 15;

// The window whose visual style paints for a helper object: the object
// itself when it is a window, a bar button's bar, else none.
HWND StyleWindowOf(CObject* pHelperSrc)
{
    // A null helper ends as a null HWND: dynamic_cast on a null pointer yields null, so the last
    // test below covers it.
    CObject* pObject = pHelperSrc;
    if (IsKindOfClassNamed(pObject, ext_class_name::kBarButton))
    {
        // A bar button is not a window itself, so its bar stands in for it. If the object does not
        // offer the bar-button services, the result is no window rather than a failure.
        CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(pObject);
        pObject = pButton != nullptr ? pButton->GetBarOrNull() : nullptr;
    }
    const CWnd* pWnd = dynamic_cast<const CWnd*>(pObject);
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

// Draws a part of a visual-style class over rcPart, clipped to rcClip;
// false when the class does not open (nothing painted).
bool DrawStylePart(CDC& dc, HWND hWnd, LPCWSTR pszClass, int nPart, int nState, const RECT& rcPart, const RECT& rcClip)
{
    // The theme wrapper is shared through g_PaintManager and remembers the class opened last: the
    // draw call takes no theme handle. Open, draw and close must therefore stay together, without
    // another open in between.
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    if (ux.OpenThemeForWindow(hWnd, pszClass) == nullptr)
        return false;
    // The result of the drawing call is not looked at, so true from this function means that the
    // class opened, not that the part was drawn.
    ux.DrawThemeBackground(dc.GetSafeHdc(), nPart, nState, &rcPart, &rcClip);
    ux.CloseCachedTheme();
    return true;
}

// The state of a spin or drop-down part: 4 disabled, 3 pushed, 2 hovered,
// 1 normal.
int ButtonPartState(bool bEnabled, bool bPushed, bool bHover)
{
    // The order of the tests is the priority: a disabled button is 4 even while pushed, and one
    // both pushed and hovered is 3. The SPIN and COMBOBOX button parts share this numbering; the
    // slider thumb has its own.
    return !bEnabled ? 4 : bPushed ? 3 : bHover ? 2 : 1;
}

// The XP line's spin face (also the Office 2003 line's without a
// gradient): the fill, then a one-pixel ring when the button is not flat or,
// flat with draw border, is hovered or pushed.
void PaintFlatSpinFace(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bFlat, bool bDrawBorder, bool bPushed,
                       bool bHover, bool bFillDone, CObject* pHelperSrc, LPARAM lParam)
{
    // A caller that has already painted its own face, such as the Office 2003 gradient, passes
    // bFillDone so that only the ring is added here.
    if (!bFillDone)
    {
        // Pushed gives 2003 with or without hover, and hover alone gives 1001. Only an idle button
        // depends on bFlat: 1000 when flat, the 3-D face colour otherwise.
        const int nFill = bHover ? (bPushed ? 2003 : 1001) : bPushed ? 2003 : bFlat ? 1000 : COLOR_3DFACE;
        dc.FillSolidRect(&rc, pm.GetColor(nFill, pHelperSrc, lParam));
    }
    if (!bFlat || (bDrawBorder && (bHover || bPushed)))
    {
        // A flat button gets here only when hovered or pushed, so the shadow colour is left for
        // the idle button that is not flat; the others take 2004.
        const COLORREF clrBorder = pm.GetColor(bHover || bPushed || bFlat ? 2004 : COLOR_3DSHADOW, pHelperSrc, lParam);
        dc.Draw3dRect(&rc, clrBorder, clrBorder);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Spin buttons

void CExtPaintManager::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bFlat,
                                       bool bDrawBorder, bool bPushed, bool bHover, bool bHotTrack, CObject* pHelperSrc,
                                       LPARAM lParam)
{
    // A disabled button must look idle. Clearing both flags here also keeps the arrow, painted
    // last with the same flags, from shifting or turning hot.
    if (!bEnabled)
        bPushed = bHover = false;
    dc.FillSolidRect(&rc, GetColor(COLOR_3DFACE, pHelperSrc, lParam));
    if (bPushed)
    {
        // The pushed frame swaps in its own pair of colours, 1010 for the top and left edges and
        // 1007 for the bottom and right. A flat button without a border shows only the fill.
        if (!bFlat || bDrawBorder)
            dc.Draw3dRect(&rc, GetColor(1010, pHelperSrc, lParam), GetColor(1007, pHelperSrc, lParam));
    }
    else if (!bFlat || (bHover && bDrawBorder))
    {
        dc.Draw3dRect(&rc, GetColor(1006, pHelperSrc, lParam), GetColor(1009, pHelperSrc, lParam));
        if (!bFlat && bHover)
        {
            // A hovered button that is not flat gets a double frame: the outer edge just drawn is
            // overpainted with 1009 and 1012, and the 1006 and 1009 pair moves one pixel inside
            // it.
            CRect rcRing(rc);
            dc.Draw3dRect(&rcRing, GetColor(1009, pHelperSrc, lParam), GetColor(1012, pHelperSrc, lParam));
            rcRing.DeflateRect(1, 1);
            dc.Draw3dRect(&rcRing, GetColor(1006, pHelperSrc, lParam), GetColor(1009, pHelperSrc, lParam));
        }
    }
    // The arrow comes after the face and frames because the solid fill above would cover it.
    PaintSpinArrowGlyph(dc, rc, bUp, bHorz, bEnabled, bPushed, bHover, bHotTrack, pHelperSrc, lParam);
}

// The XP line shares its face with the Office 2003 line through PaintFlatSpinFace; here nothing is
// filled beforehand, so the helper picks the fill as well.
void CExtPaintManagerXP::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bFlat,
                                         bool bDrawBorder, bool bPushed, bool bHover, bool bHotTrack,
                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (!bEnabled)
        bPushed = bHover = false;
    PaintFlatSpinFace(*this, dc, rc, bFlat, bDrawBorder, bPushed, bHover, false, pHelperSrc, lParam);
    PaintSpinArrowGlyph(dc, rc, bUp, bHorz, bEnabled, bPushed, bHover, bHotTrack, pHelperSrc, lParam);
}

// Hovered and pushed buttons get a gradient, light at the top of a vertical
// spin and at the left of a horizontal one.
void CExtPaintManagerOffice2003::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled,
                                                 bool bFlat, bool bDrawBorder, bool bPushed, bool bHover,
                                                 bool bHotTrack, CObject* pHelperSrc, LPARAM lParam)
{
    // High contrast leaves before the flags are cleared, which is fine because the XP method
    // clears them itself for a disabled button.
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintSpinButton(dc, rc, bUp, bHorz, bEnabled, bFlat, bDrawBorder, bPushed, bHover,
                                            bHotTrack, pHelperSrc, lParam);
        return;
    }
    if (!bEnabled)
        bPushed = bHover = false;
    // Colour index -1 means no gradient, which is how an idle or disabled button stays. Hover
    // takes 3021 and 3022, hover with push 3025 and 3026, and a push without hover 3023 and 3024.
    int nLight = -1, nDark = -1;
    if (bHover)
    {
        nLight = bPushed ? 3025 : 3021;
        nDark = bPushed ? 3026 : 3022;
    }
    else if (bPushed)
    {
        nLight = 3023;
        nDark = 3024;
    }
    bool bFilled = false;
    if (nLight != -1)
    {
        const COLORREF clrLight = GetColor(nLight, pHelperSrc, lParam);
        const COLORREF clrDark = GetColor(nDark, pHelperSrc, lParam);
        // Either colour can come back as COLORREF(-1), meaning there is none. The gradient needs
        // both; otherwise bFilled stays false and the solid fill below takes over.
        if (clrLight != COLORREF(-1) && clrDark != COLORREF(-1))
        {
            // A vertical gradient runs from its first colour at the bottom.
            if (bHorz)
                FillGradientRect(&dc, rc, clrLight, clrDark, false, 256);
            else
                FillGradientRect(&dc, rc, clrDark, clrLight, true, 256);
            bFilled = true;
        }
    }
    // This fill depends on bFlat alone. When the gradient colours are missing, a hovered or pushed
    // button has the same face as an idle one and differs only by its ring and arrow.
    if (!bFilled)
        dc.FillSolidRect(&rc, GetColor(bFlat ? 1000 : COLOR_3DFACE, pHelperSrc, lParam));
    // bFillDone is true here, since the helper's own fill would wipe out the gradient.
    PaintFlatSpinFace(*this, dc, rc, bFlat, bDrawBorder, bPushed, bHover, true, pHelperSrc, lParam);
    PaintSpinArrowGlyph(dc, rc, bUp, bHorz, bEnabled, bPushed, bHover, bHotTrack, pHelperSrc, lParam);
}

// The visual style's spin part carries its own arrow.
void CExtPaintManagerNativeXP::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bFlat,
                                               bool bDrawBorder, bool bPushed, bool bHover, bool bHotTrack,
                                               CObject* pHelperSrc, LPARAM lParam)
{
    // Without control theming the fallback is the base 3-D look, not the XP line's flat fill.
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive())
    {
        CExtPaintManager::PaintSpinButton(dc, rc, bUp, bHorz, bEnabled, bFlat, bDrawBorder, bPushed, bHover, bHotTrack,
                                          pHelperSrc, lParam);
        return;
    }
    // SPIN parts: 1 is up, 2 down, 3 horizontal up and 4 horizontal down. The style decides the
    // whole look, so bFlat, bDrawBorder and bHotTrack count only in the fallback above.
    const int nPart = bHorz ? (bUp ? 3 : 4) : (bUp ? 1 : 2);
    DrawStylePart(dc, StyleWindowOf(pHelperSrc), L"SPIN", nPart, ButtonPartState(bEnabled, bPushed, bHover), rc, rc);
}

// The face is painted as an ordinary push button by PaintPushButtonPart, and the Marlett arrow
// then goes on top of it.
void CExtPaintManagerOffice2007_Impl::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled,
                                                      bool bFlat, bool bDrawBorder, bool bPushed, bool bHover,
                                                      bool bHotTrack, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintSpinButton(dc, rc, bUp, bHorz, bEnabled, bFlat, bDrawBorder, bPushed, bHover,
                                            bHotTrack, pHelperSrc, lParam);
        return;
    }
    if (!bEnabled)
        bPushed = bHover = false;
    PushButtonPaintData data;
    data.m_pOwner = pHelperSrc;
    data.m_lParam = lParam;
    data.m_rcButton = rc;
    data.m_bFlat = bFlat;
    data.m_bHover = bHover;
    data.m_bPushed = bPushed;
    data.m_bEnabled = bEnabled;
    data.m_bDrawBorder = bDrawBorder;
    // This stays false for a horizontal spin too; bHorz only turns the arrow.
    data.m_bHorizontal = false;
    data.m_bTransparentBackground = true;
    PaintPushButtonPart(dc, data);
    PaintSpinArrowGlyph(dc, rc, bUp, bHorz, bEnabled, bPushed, bHover, bHotTrack, pHelperSrc, lParam);
}

// A Marlett arrow two thirds of the button's smaller side high (at least six
// pixels), centred; embossed when disabled.
void CExtPaintManager::PaintSpinArrowGlyph(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bPushed,
                                           bool bHover, bool bHotTrack, CObject* pHelperSrc, LPARAM lParam)
{
    const CRect rcButton(rc);
    if (rcButton.IsRectEmpty())
        return;
    // MulDiv rounds to nearest: a 15 x 12 button gives 12 * 2 / 3 = 8, while a smaller side of 7
    // gives 5, which is raised to 6 below.
    int nGlyph = ::MulDiv(std::min(rcButton.Width(), rcButton.Height()), 2, 3);
    if (nGlyph <= 5)
        nGlyph = 6;
    // The font is declared before the clip scope so that it is destroyed after it, once the DC's
    // earlier state is back and the font is no longer selected.
    CFont font;
    // CreatePointFont takes tenths of a point and scales them by the DC's resolution, so the size
    // is divided by that resolution first. A glyph of 8 asks for 80 at 96 dpi and 40 at 192 dpi,
    // about 11 pixels high in both cases. The lower bound of 1 avoids a zero divisor.
    const int nLogPixelsX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    if (!font.CreatePointFont(::MulDiv(nGlyph * 10, 96, nLogPixelsX), "Marlett", &dc))
        return;
    // In Marlett '3' to '6' are the left, right, up and down arrows, so in a horizontal spin bUp
    // selects the left one.
    const char szGlyph[2] = {bHorz ? (bUp ? '3' : '4') : (bUp ? '5' : '6'), '\0'};
    ScopedDcClip clip(dc, rc);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    // DT_CALCRECT only measures: it sets the rectangle to the size of the text and draws nothing.
    // The rectangle is then moved into the button.
    CRect rcGlyph(0, 0, 0, 0);
    ExtDrawTextSz(dc.GetSafeHdc(), szGlyph, &rcGlyph, DT_SINGLELINE | DT_CALCRECT);
    rcGlyph.OffsetRect(rcButton.left + (rcButton.Width() - rcGlyph.Width()) / 2 - rcGlyph.left,
                       rcButton.top + (rcButton.Height() - rcGlyph.Height()) / 2 - rcGlyph.top);
    // Compensates for the rounding when centring. A glyph 8 wide in a button 15 wide starts at (15
    // - 8) / 2 = 3, and this moves it to 4.
    if ((rcGlyph.Width() & 1) == 0)
        rcGlyph.OffsetRect(1, 0);
    // The spin painters above clear bPushed for a disabled button, so only an enabled arrow moves
    // with the press.
    if (bPushed)
        rcGlyph.OffsetRect(GetPushedContentOffset());
    // Dark blue needs both hover and hot tracking; hover alone keeps the normal button text
    // colour.
    if (bEnabled)
        dc.SetTextColor(bHover && bHotTrack ? RGB(0, 0, 128) : GetColor(COLOR_BTNTEXT, pHelperSrc, lParam));
    else
    {
        // The light copy goes first, one pixel down and to the right. The last call then draws the
        // arrow in colour 1017 over it, which leaves only a light edge showing.
        CRect rcEmboss(rcGlyph);
        rcEmboss.OffsetRect(1, 1);
        dc.SetTextColor(GetColor(COLOR_WINDOW, pHelperSrc, lParam));
        ExtDrawTextSz(dc.GetSafeHdc(), szGlyph, &rcEmboss, DT_SINGLELINE);
        dc.SetTextColor(GetColor(1017, pHelperSrc, lParam));
    }
    ExtDrawTextSz(dc.GetSafeHdc(), szGlyph, &rcGlyph, DT_SINGLELINE);
}

// ---------------------------------------------------------------------------
// Sliders

bool CExtPaintManager::PaintSliderChannel(CDC& dc, const RECT& rc, bool, bool, CObject* pHelperSrc, LPARAM lParam)
{
    // False means that nothing was painted, here because the DC shows no part of the rectangle.
    if (!dc.RectVisible(&rc))
        return false;
    // Orientation and enabled state have no influence: both parameters are unnamed, and the
    // channel is a fill with a ring of one colour.
    dc.FillSolidRect(&rc, GetColor(1000, pHelperSrc, lParam));
    const COLORREF clrRing = GetColor(1009, pHelperSrc, lParam);
    dc.Draw3dRect(&rc, clrRing, clrRing);
    return true;
}

// A push button without caption, border or focus; the focus and the tick
// sides do not change it.
bool CExtPaintManager::PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorz, bool, bool, bool bEnabled, bool bPushed,
                                        bool, bool bHover, CObject* pHelperSrc, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return false;
    PushButtonPaintData data(pHelperSrc, bHorz, rc, "", nullptr, false, bHover, bPushed, false, bEnabled, false, false,
                             false, 0);
    // lParam is not among the constructor's arguments, so it has to be stored before the button is
    // painted.
    data.m_lParam = lParam;
    PaintPushButtonPart(dc, data);
    return true;
}

// No theme paints tick marks: the slider draws its own.
bool CExtPaintManager::PaintSliderTics(CDC&, const RECT&, bool, bool, CObject*, LPARAM)
{
    return false;
}

// Paints nothing and reports that with false, as the tick marks do.
bool CExtPaintManager::PaintSliderPart(CDC&, CObject*, int, const RECT&, bool, bool)
{
    return false;
}

bool CExtPaintManagerNativeXP::PaintSliderChannel(CDC& dc, const RECT& rc, bool bHorz, bool bEnabled,
                                                  CObject* pHelperSrc, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return false;
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive())
        return CExtPaintManager::PaintSliderChannel(dc, rc, bHorz, bEnabled, pHelperSrc, lParam);
    // TRACKBAR part 1 is the horizontal track and part 2 the vertical one, drawn in state 1
    // whether or not the slider is enabled. The result is false when the class does not open.
    return DrawStylePart(dc, StyleWindowOf(pHelperSrc), L"TRACKBAR", bHorz ? 1 : 2, 1, rc, rc);
}

bool CExtPaintManagerNativeXP::PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorz, bool bLeftTopTicks,
                                                bool bRightBottomTicks, bool bEnabled, bool bPushed, bool bFocused,
                                                bool bHover, CObject* pHelperSrc, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return false;
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive())
        return CExtPaintManager::PaintSliderThumb(dc, rc, bHorz, bLeftTopTicks, bRightBottomTicks, bEnabled, bPushed,
                                                  bFocused, bHover, pHelperSrc, lParam);
    const bool bBothSides = bLeftTopTicks && bRightBottomTicks;
    // The thumb points towards its ticks: 3 and 6 are the plain thumbs for ticks on both sides, 5
    // and 7 point up and left, 4 and 8 down and right. A slider with no ticks at all also gets 4
    // or 8.
    const int nPart = bHorz ? (bBothSides ? 3 : bLeftTopTicks ? 5 : 4) : (bBothSides ? 6 : bLeftTopTicks ? 7 : 8);
    // Thumb states are numbered differently from ButtonPartState: disabled is 5 and focused is 4.
    // Focus shows only when the thumb is neither pushed nor hovered.
    const int nState = !bEnabled ? 5 : bPushed ? 3 : bHover ? 2 : bFocused ? 4 : 1;
    return DrawStylePart(dc, StyleWindowOf(pHelperSrc), L"TRACKBAR", nPart, nState, rc, rc);
}

// The skinned thumb takes the same route as the base one, through PaintPushButtonPart, and differs
// in the trailing constructor arguments. Tick sides and focus are used only by the high-contrast
// call.
bool CExtPaintManagerOffice2007_Impl::PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorz, bool bLeftTopTicks,
                                                       bool bRightBottomTicks, bool bEnabled, bool bPushed,
                                                       bool bFocused, bool bHover, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintSliderThumb(dc, rc, bHorz, bLeftTopTicks, bRightBottomTicks, bEnabled,
                                                            bPushed, bFocused, bHover, pHelperSrc, lParam);
    if (!dc.RectVisible(&rc))
        return false;
    PushButtonPaintData data(pHelperSrc, bHorz, rc, "", nullptr, false, bHover, bPushed, false, bEnabled, false, false,
                             false, 0, nullptr, false, 0, true);
    data.m_lParam = lParam;
    PaintPushButtonPart(dc, data);
    return true;
}

// ---------------------------------------------------------------------------
// Duration and date-time windows

int CExtPaintManager::GetSpinButtonWidth(CObject*, LPARAM)
{
    return kDurationButtonWidth;
}

int CExtPaintManager::GetDropDownButtonWidth(CObject*, LPARAM)
{
    return kDurationButtonWidth;
}

// The RECT carries four distances, left, top, right and bottom, not a position; the same holds for
// the button margins.
void CExtPaintManager::GetDurationContentMargins(RECT& rcMargins, CObject*, LPARAM)
{
    ::SetRect(&rcMargins, 1, 1, 1, 1);
}

void CExtPaintManager::GetDurationButtonMargins(RECT& rcMargins, CObject*, LPARAM)
{
    ::SetRect(&rcMargins, 1, 1, 1, 1);
}

bool CExtPaintManager::PaintUpDownButton(CDC& dc, const RECT& rc, bool bUp, bool bEnabled, bool bPushed, bool bHover,
                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return false;
    // The fixed arguments ask for a vertical spin button that is not flat, with no border flag and
    // no hot tracking. Not being flat, it keeps its frame even when idle.
    PaintSpinButton(dc, rc, bUp, false, bEnabled, false, false, bPushed, bHover, false, pHelperSrc, lParam);
    return true;
}

bool CExtPaintManager::PaintDropDownButton(CDC& dc, const RECT& rc, bool bEnabled, bool bPushed, bool bHover,
                                           CObject* pHelperSrc, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return false;
    // A drop-down button is painted as the down half of a vertical spin, which gives it the down
    // arrow.
    PaintSpinButton(dc, rc, false, false, bEnabled, false, false, bPushed, bHover, false, pHelperSrc, lParam);
    return true;
}

// The height of the visual style's horizontal up part, for both buttons.
int CExtPaintManagerNativeXP::GetSpinButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    if (!ux.IsControlThemingActive())
        return CExtPaintManager::GetSpinButtonWidth(pHelperSrc, lParam);
    // Returns before the screen DC is taken, and with no theme open, so there is nothing to
    // release or close.
    if (ux.OpenThemeForWindow(StyleWindowOf(pHelperSrc), L"SPIN") == nullptr)
        return kDurationButtonWidth;
    // The caller supplies no DC, so the part is measured on the screen's and that DC is released
    // straight after.
    HDC hScreenDC = ::GetDC(nullptr);
    SIZE size = {0, 0};
    const HRESULT hr = ux.GetThemePartSize(hScreenDC, 3, 0, nullptr, TS_TRUE, &size);
    ::ReleaseDC(nullptr, hScreenDC);
    ux.CloseCachedTheme();
    // The height becomes the width: a part measuring 10 x 17 makes the buttons 17 wide. If
    // measuring fails, the width used without visual styles applies.
    return hr == S_OK ? size.cy : kDurationButtonWidth;
}

int CExtPaintManagerNativeXP::GetDropDownButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive())
        return CExtPaintManager::GetDropDownButtonWidth(pHelperSrc, lParam);
    // Both buttons share one measurement, so a change to the spin width also changes the drop-down
    // button.
    return GetSpinButtonWidth(pHelperSrc, lParam);
}

void CExtPaintManagerNativeXP::GetDurationContentMargins(RECT& rcMargins, CObject*, LPARAM)
{
    ::SetRect(&rcMargins, 0, 0, 0, 0);
}

// Only the left side keeps a one-pixel margin.
void CExtPaintManagerNativeXP::GetDurationButtonMargins(RECT& rcMargins, CObject*, LPARAM)
{
    ::SetRect(&rcMargins, 1, 0, 0, 0);
}

// The part is drawn a pixel wider at both sides and a pixel further out
// (up for the up half, down for the down half), kept inside the rectangle.
bool CExtPaintManagerNativeXP::PaintUpDownButton(CDC& dc, const RECT& rc, bool bUp, bool bEnabled, bool bPushed,
                                                 bool bHover, CObject* pHelperSrc, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return false;
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive())
        return CExtPaintManager::PaintUpDownButton(dc, rc, bUp, bEnabled, bPushed, bHover, pHelperSrc, lParam);
    // For a rectangle spanning 10 to 25 across and 0 to 10 down, the up part covers 9 to 26 and -1
    // to 9, the down part 9 to 26 and 1 to 11. Passing rc as the clip cuts off whatever lies
    // outside, so the outer edges of the part do not show.
    CRect rcPart(rc);
    rcPart.InflateRect(1, 0);
    rcPart.OffsetRect(0, bUp ? -1 : 1);
    return DrawStylePart(dc, StyleWindowOf(pHelperSrc), L"SPIN", bUp ? 1 : 2,
                         ButtonPartState(bEnabled, bPushed, bHover), rcPart, rc);
}

// Before Windows Vista the combo-box button part is drawn a pixel larger on
// every side, kept inside the rectangle.
bool CExtPaintManagerNativeXP::PaintDropDownButton(CDC& dc, const RECT& rc, bool bEnabled, bool bPushed, bool bHover,
                                                   CObject* pHelperSrc, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return false;
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive())
        return CExtPaintManager::PaintDropDownButton(dc, rc, bEnabled, bPushed, bHover, pHelperSrc, lParam);
    CRect rcPart(rc);
    // A button spanning 10 to 25 gets a part from 9 to 26, whose outermost pixels the clip to rc
    // removes. From Vista on, the part fits the rectangle exactly.
    if (!g_PaintManager.m_bOsVistaPlus)
        rcPart.InflateRect(1, 1);
    return DrawStylePart(dc, StyleWindowOf(pHelperSrc), L"COMBOBOX", 1, ButtonPartState(bEnabled, bPushed, bHover),
                         rcPart, rc);
}
