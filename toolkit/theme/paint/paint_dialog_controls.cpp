// Group boxes, the text colour of dialog controls and the small buttons
// inside grid cells and their editors: the base bodies, by the visual style
// where it is on and by classic 3-D frames otherwise, and the Office
// 2007/2010 skin engine's (rounded group-box frames, in-cell buttons on the
// push-button skin, the light texts of the dark skins).
#include "toolkit/theme/core/paint_dialog_controls.h"

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"

#include <algorithm>

namespace {

// The visual style's group-box part of the "BUTTON" class.
constexpr int kButtonPartGroupBox = 4;

// Loads a glyph on first use. A bitmap that already holds a picture is left alone, so repeated
// calls are cheap, while a failed load leaves it empty and the next call tries again. Magenta is
// the picture's key colour and is replaced here once, straight after loading.
void LoadControlButtonGlyph(CExtBitmap& bmp, UINT nResourceId)
{
    if (!bmp.IsEmpty())
        return;
    if (bmp.LoadBitmapResource(MAKEINTRESOURCE(nResourceId), RT_BITMAP, nullptr, true, false))
        bmp.ReplaceColorRange(RGB(255, 0, 255), RGB(0, 0, 0), 0);
    else
        bmp.Empty();
}

} // namespace

// Draws an outline only: the null brush leaves the inside as it was. The corner ellipse of 10 by
// 10 gives a corner radius of 5 pixels. As usual in GDI, the right and bottom coordinates lie just
// outside the frame.
void PaintRoundedGroupFrame(CDC& dc, const RECT& rc, COLORREF clrFrame)
{
    CPen pen(PS_SOLID, 1, clrFrame);
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.RoundRect(rc.left, rc.top, rc.right, rc.bottom, 10, 10);
    // Takes the pen out of the context before the CPen destructor runs, since a GDI pen must not
    // be deleted while it is selected.
    dc.RestoreDC(nSaved);
}

// Tells whether the button gets a face under its glyph. The two filter kinds look like a bare
// glyph until the enabled button is focused, hovered or pushed. The other kinds have a face in
// every state, disabled included.
bool HasControlButtonFace(int nKind, bool bEnabled, bool bFocused, bool bHover, bool bPushed)
{
    if (nKind != CONTROL_BUTTON_FILTER && nKind != CONTROL_BUTTON_CLEAR_FILTER)
        return true;
    return bEnabled && (bFocused || bHover || bPushed);
}

// Picks the glyph from the shared table, which keeps ownership. A null result means that no table
// glyph is drawn: either a flag suppresses the ellipsis or the arrow, or the kind is a filter one,
// whose picture comes from GetControlButtonGlyphBitmap. The flags have no effect on the spin
// glyphs.
const CExtPaintManager::GlyphImage* GetControlButtonGlyph(int nKind, DWORD dwFlags)
{
    switch (nKind)
    {
    case CONTROL_BUTTON_ELLIPSIS:
        return (dwFlags & kControlButtonNoEllipsis) != 0 ? nullptr : g_pGlyphTable[40];
    case CONTROL_BUTTON_DROP_DOWN:
        return (dwFlags & kControlButtonNoArrow) != 0 ? nullptr : g_pGlyphTable[3];
    case CONTROL_BUTTON_SPIN_UP:
        return g_pGlyphTable[36];
    case CONTROL_BUTTON_SPIN_DOWN:
        return g_pGlyphTable[37];
    default:
        return nullptr;
    }
}

// Draws the glyph for both the classic and the skinned buttons. Filter kinds use a bitmap and
// ignore pGlyph, bEnabled and the colours. The other kinds use the table glyph, and a null one
// draws nothing.
void PaintControlButtonGlyph(CExtPaintManager& pm, CDC& dc, const RECT& rcGlyph, int nKind,
                             const CExtPaintManager::GlyphImage* pGlyph, bool bEnabled, COLORREF clrGlyph,
                             COLORREF clrLight, COLORREF clrDark)
{
    if (nKind == CONTROL_BUTTON_FILTER || nKind == CONTROL_BUTTON_CLEAR_FILTER)
    {
        const CExtBitmap* pImage = pm.GetControlButtonGlyphBitmap(nKind == CONTROL_BUTTON_FILTER);
        if (pImage == nullptr || pImage->IsEmpty())
            return;
        const CSize size = pImage->GetSize();
        const CRect rc(rcGlyph);
        // Centres the picture at its own size without scaling: a 16-pixel picture in a 20-pixel
        // rectangle starts 2 pixels in. A picture larger than the rectangle would reach past it,
        // which is why the callers in this file clip to the button first.
        pImage->AlphaBlend(dc.GetSafeHdc(), rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2,
                           size.cx, size.cy, 0, 0, size.cx, size.cy, 255);
        return;
    }
    if (pGlyph == nullptr)
        return;
    if (bEnabled)
    {
        const COLORREF arrColors[2] = {0, clrGlyph};
        pm.PaintGlyphCentered(&dc, rcGlyph, *pGlyph, arrColors);
        return;
    }
    // A disabled glyph looks engraved: a light copy goes one pixel right and down, then the dark
    // copy goes on top at the normal place. In the reverse order the light copy would cover parts
    // of the dark one.
    CRect rcEmboss(rcGlyph);
    rcEmboss.OffsetRect(1, 1);
    const COLORREF arrLight[2] = {0, clrLight};
    pm.PaintGlyphCentered(&dc, rcEmboss, *pGlyph, arrLight);
    const COLORREF arrDark[2] = {0, clrDark};
    pm.PaintGlyphCentered(&dc, rcGlyph, *pGlyph, arrDark);
}

// Loads both pictures on the first request for either, then returns the address of a member, so
// the caller must not delete it. The result is not null here but may be empty after a failed load,
// so callers test IsEmpty.
CExtBitmap* CExtPaintManager::GetControlButtonGlyphBitmap(bool bFilter)
{
    LoadControlButtonGlyph(m_bmpControlButtonGlyphA, IDB_EXT_CONTROL_BUTTON_FILTER);
    LoadControlButtonGlyph(m_bmpControlButtonGlyphB, IDB_EXT_CONTROL_BUTTON_CLEAR_FILTER);
    return bFilter ? &m_bmpControlButtonGlyphA : &m_bmpControlButtonGlyphB;
}

// ---------------------------------------------------------------------------
// Group boxes

// Without visual styles an etched frame; with them the visual style's group
// box, or a rounded frame in a colour the caller gives.
bool CExtPaintManager::PaintGroupBoxFrame(CDC& dc, const RECT& rc, COLORREF clrFrame, CObject* pHelperSrc,
                                          LPARAM lParam)
{
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    if (!ux.IsControlThemingActive())
    {
        // The colour value -1 stands for "none given" throughout these methods. Here the theme's
        // own frame colour then takes its place.
        const COLORREF clr = clrFrame != COLORREF(-1) ? clrFrame : GetColor(1032, pHelperSrc, lParam);
        const COLORREF clrWindow = GetColor(COLOR_WINDOW, pHelperSrc, lParam);
        CRect rcFrame(rc);
        dc.Draw3dRect(&rcFrame, clr, clrWindow);
        rcFrame.DeflateRect(1, 1);
        // The inner frame swaps the two colours of the outer one. The two opposed one-pixel frames
        // together give the etched groove.
        dc.Draw3dRect(&rcFrame, clrWindow, clr);
        return true;
    }
    if (clrFrame == COLORREF(-1))
    {
        HWND hWnd = WindowOf(pHelperSrc);
        if (ux.OpenThemeForWindow(hWnd, L"BUTTON") != nullptr)
        {
            // A helper without a window counts as enabled. States 1 and 2 are the normal and
            // disabled states of the group-box part.
            const bool bEnabled = hWnd == nullptr || ::IsWindowEnabled(hWnd);
            ux.DrawThemeBackground(dc.GetSafeHdc(), kButtonPartGroupBox, bEnabled ? 1 : 2, &rc, &rc);
            ux.CloseCachedTheme();
        }
        return true;
    }
    PaintRoundedGroupFrame(dc, rc, clrFrame);
    return true;
}

// The caption in the given colour, else the control's (GetControlTextColor),
// else the visual style's text or the button-text (grey-text) colour.
bool CExtPaintManager::PaintGroupBoxText(CDC& dc, LPCTSTR lpszText, COLORREF clrText, HFONT hFont, UINT nDrawTextFlags,
                                         bool bEnabled, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    // An empty caption leaves the context untouched. The result is false on the other paths too,
    // so it does not tell the caller whether text was drawn.
    if (lpszText == nullptr || lpszText[0] == '\0')
        return false;
    // The font, background mode and text colour set below are undone by RestoreDC, which each
    // later return path has to call.
    const int nSaved = dc.SaveDC();
    if (hFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hFont);
    dc.SetBkMode(TRANSPARENT);
    // The virtual call lets a skin supply the colour. The base version answers -1, which leads on
    // to the system colours or the visual style below, while the dark skins answer with a light
    // colour.
    if (clrText == COLORREF(-1))
        clrText = GetControlTextColor(dc, bEnabled, false, false, false, pHelperSrc, 0);
    CRect rcText(rc);
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive())
    {
        if (clrText == COLORREF(-1))
            clrText = bEnabled ? GetColor(COLOR_BTNTEXT, pHelperSrc, lParam) : GetColor(1017, pHelperSrc, lParam);
    }
    else if (clrText == COLORREF(-1))
    {
        // With no colour from the caller or the skin, the visual style draws the text itself by
        // class, part and state, so no text colour is set on this path.
        ExtDrawTextSz(dc.GetSafeHdc(), lpszText, &rcText, nDrawTextFlags, 0, WindowOf(pHelperSrc), L"BUTTON", 0,
                      kButtonPartGroupBox, bEnabled ? 1 : 2);
        dc.RestoreDC(nSaved);
        return false;
    }
    dc.SetTextColor(clrText);
    ExtDrawTextSz(dc.GetSafeHdc(), lpszText, &rcText, nDrawTextFlags);
    dc.RestoreDC(nSaved);
    return false;
}

// The answer -1 means that the theme has no colour of its own and the caller chooses one.
// Overrides keep to this, as PaintGroupBoxText tests for it.
COLORREF CExtPaintManager::GetControlTextColor(CDC&, bool, bool, bool, bool, CObject*, LPARAM)
{
    return COLORREF(-1);
}

// ---------------------------------------------------------------------------
// In-cell control buttons

// The visual style's button part where it draws (never for the filter
// kinds), else a classic 3-D frame in the caller's colours; then the glyph
// and, for a focused ellipsis button, the focus frame. Nothing leaves the
// rectangle.
bool CExtPaintManager::PaintControlButton(CDC& dc, const RECT& rc, int nKind, bool bPushed, bool bHover, bool bFocused,
                                          bool bEnabled, COLORREF clrFace, COLORREF clrLight, COLORREF clrDark,
                                          COLORREF clrBk, COLORREF clrGlyph, DWORD dwFlags, CObject* pHelperSrc, LPARAM)
{
    // The result false tells the caller that nothing was painted.
    if (pHelperSrc == nullptr)
        return false;
    const bool bFace = HasControlButtonFace(nKind, bEnabled, bFocused, bHover, bPushed);
    ScopedDcClip clip(dc, rc);
    const CRect rcButton(rc);
    // Laid under the face first, so that clrBk shows wherever a visual-style part leaves pixels
    // uncovered, for example at rounded corners.
    if (bFace)
        dc.FillSolidRect(&rcButton, clrBk);
    const GlyphImage* pGlyph = GetControlButtonGlyph(nKind, dwFlags);
    CRect rcGlyph(rcButton);
    bool bStyled = false;
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    // The range test relies on the ellipsis, drop-down and spin kinds having consecutive values. A
    // new kind placed between them would be painted as a spin button.
    if (bFace && nKind >= CONTROL_BUTTON_ELLIPSIS && nKind <= CONTROL_BUTTON_SPIN_DOWN && ux.IsControlThemingActive())
    {
        LPCWSTR pszClass = L"BUTTON";
        // Disabled wins over pushed, and pushed over hover: a button both pushed and hovered gets
        // state 3. The three theme classes used here share these four state numbers.
        int nPart = 1, nState = !bEnabled ? 4 : bPushed ? 3 : bHover ? 2 : 1;
        if (nKind == CONTROL_BUTTON_ELLIPSIS)
        {
            // State 5 is the default-button look. It marks a focused button only when no stronger
            // state applies.
            if (bEnabled && !bPushed && !bHover && bFocused)
                nState = 5;
        }
        else
        {
            pszClass = nKind == CONTROL_BUTTON_DROP_DOWN ? L"COMBOBOX" : L"SPIN";
            // In the SPIN class part 1 is the up button and part 2 the down button. In the
            // COMBOBOX class part 1 is the drop-down button.
            nPart = nKind == CONTROL_BUTTON_SPIN_DOWN ? 2 : 1;
        }
        if (ux.OpenThemeForWindow(WindowOf(pHelperSrc), pszClass) != nullptr)
        {
            // Only a successful draw counts as styled. When the theme cannot be opened or the draw
            // fails, the classic frame below is painted instead and the glyph is kept.
            bStyled = ux.DrawThemeBackground(dc.GetSafeHdc(), nPart, nState, &rc, &rc) == S_OK;
            ux.CloseCachedTheme();
        }
        // The drop-down and spin parts carry their own arrows.
        if (bStyled && nKind != CONTROL_BUTTON_ELLIPSIS)
            pGlyph = nullptr;
    }
    if (!bStyled)
    {
        if (bFace)
        {
            dc.FillSolidRect(&rcButton, clrFace);
            // Swapping the light and dark edges turns the raised frame into a sunken one.
            dc.Draw3dRect(&rcButton, bPushed ? clrDark : clrLight, bPushed ? clrLight : clrDark);
        }
        // Keeps the glyph inside the classic frame. A pushed button also moves it down one pixel,
        // in step with the sunken look.
        rcGlyph.DeflateRect(2, 2);
        if (bPushed)
            rcGlyph.OffsetRect(0, 1);
    }
    PaintControlButtonGlyph(*this, dc, rcGlyph, nKind, pGlyph, bEnabled, clrGlyph, clrLight, clrDark);
    if (nKind == CONTROL_BUTTON_ELLIPSIS && bFocused)
    {
        CRect rcFocus(rcButton);
        rcFocus.DeflateRect(3, 3);
        if (bPushed)
        {
            const CSize sizeOffset = GetPushedContentOffset();
            rcFocus.OffsetRect(-sizeOffset.cx, -sizeOffset.cy);
        }
        // DrawFocusRect inverts pixels, so a second call on the same rectangle would erase the
        // focus frame. It is therefore drawn once, after the face and glyph.
        dc.DrawFocusRect(&rcFocus);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The Office 2007/2010 skin engine's dialog controls: in-cell buttons on the
// push-button skin, rounded group-box frames, and the light control texts
// of the dark skins.

namespace {

constexpr COLORREF kDarkSkinDisabledText = RGB(141, 141, 141);

// The text colour of a dialog control on a dark skin: a button's own
// colours, a group box's caption colour, else clrEnabled (the disabled grey
// for a disabled control).
COLORREF GetDarkSkinControlTextColor(CExtPaintManager& pm, bool bEnabled, bool bHover, bool bPushed,
                                     CObject* pHelperSrc, COLORREF clrEnabled)
{
    // The answer -1 sends PaintGroupBoxText back to the system or visual-style colours, which high
    // contrast needs.
    if (pm.IsHighContrast() || pHelperSrc == nullptr)
        return COLORREF(-1);
    COLORREF clr = COLORREF(-1);
    if (CExtButtonThemeServices* pButton = dynamic_cast<CExtButtonThemeServices*>(pHelperSrc))
    {
        if (!bEnabled)
            clr = pButton->GetTextColorDisabled();
        else
        {
            // The pushed, hover and normal colours are tried in that order, and -1 from the button
            // passes the choice on. A pushed and hovered button without a pressed colour thus gets
            // its hover colour.
            if (bPushed)
                clr = pButton->GetTextColorPressed();
            if (clr == COLORREF(-1) && bHover)
                clr = pButton->GetTextColorHover();
            if (clr == COLORREF(-1))
                clr = pButton->GetTextColorNormal();
        }
    }
    else if (CExtGroupBoxThemeServices* pGroupBox = dynamic_cast<CExtGroupBoxThemeServices*>(pHelperSrc))
        clr = pGroupBox->GetTextColor(true);
    // Reached with -1 for other kinds of control, or when the control has no colour of its own. A
    // disabled control then gets RGB(141, 141, 141), and an enabled one the skin's light colour.
    if (clr == COLORREF(-1))
        clr = bEnabled ? clrEnabled : kDarkSkinDisabledText;
    return clr;
}

} // namespace

// Always the rounded frame, in the given colour or the theme's.
bool CExtPaintManagerOffice2007_Impl::PaintGroupBoxFrame(CDC& dc, const RECT& rc, COLORREF clrFrame,
                                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintGroupBoxFrame(dc, rc, clrFrame, pHelperSrc, lParam);
    PaintRoundedGroupFrame(dc, rc, clrFrame != COLORREF(-1) ? clrFrame : GetColor(1032, pHelperSrc, lParam));
    return true;
}

// The push-button skin as the face (with the focus of a focused ellipsis
// button), then the glyph or image in the whole rectangle.
bool CExtPaintManagerOffice2007_Impl::PaintControlButton(CDC& dc, const RECT& rc, int nKind, bool bPushed, bool bHover,
                                                         bool bFocused, bool bEnabled, COLORREF clrFace,
                                                         COLORREF clrLight, COLORREF clrDark, COLORREF clrBk,
                                                         COLORREF clrGlyph, DWORD dwFlags, CObject* pHelperSrc,
                                                         LPARAM lParam)
{
    if (pHelperSrc == nullptr)
        return false;
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintControlButton(dc, rc, nKind, bPushed, bHover, bFocused, bEnabled,
                                                              clrFace, clrLight, clrDark, clrBk, clrGlyph, dwFlags,
                                                              pHelperSrc, lParam);
    // The glyph is drawn at its own size, so the clip keeps a large one inside the cell.
    ScopedDcClip clip(dc, rc);
    if (HasControlButtonFace(nKind, bEnabled, bFocused, bHover, bPushed))
    {
        // The skin paints the face, so clrFace and clrBk go unused on this path, and clrLight and
        // clrDark matter only for a disabled glyph.
        PushButtonPaintData data;
        data.m_pOwner = pHelperSrc;
        data.m_lParam = lParam;
        data.m_rcButton = rc;
        data.m_bPushed = bPushed;
        data.m_bHover = bHover;
        data.m_bEnabled = bEnabled;
        data.m_bDrawFocusRect = bFocused && nKind == CONTROL_BUTTON_ELLIPSIS;
        data.m_bTransparentBackground = true;
        PaintPushButtonPart(dc, data);
    }
    // Unlike the classic button, the glyph is centred in the full rectangle and does not move when
    // pushed.
    PaintControlButtonGlyph(*this, dc, rc, nKind, GetControlButtonGlyph(nKind, dwFlags), bEnabled, clrGlyph, clrLight,
                            clrDark);
    return true;
}

// The state flags go on to the shared helper, which prefers the control's own colours. White is
// the fallback for enabled controls.
COLORREF CExtPaintManagerOffice2007_R2_Obsidian::GetControlTextColor(CDC&, bool bEnabled, bool, bool bHover,
                                                                     bool bPushed, CObject* pHelperSrc, LPARAM)
{
    return GetDarkSkinControlTextColor(*this, bEnabled, bHover, bPushed, pHelperSrc, RGB(255, 255, 255));
}

// Works like the Obsidian version, with a slightly greyer fallback for enabled controls.
COLORREF CExtPaintManagerOffice2010_R2_Black::GetControlTextColor(CDC&, bool bEnabled, bool, bool bHover, bool bPushed,
                                                                  CObject* pHelperSrc, LPARAM)
{
    return GetDarkSkinControlTextColor(*this, bEnabled, bHover, bPushed, pHelperSrc, RGB(220, 220, 220));
}
