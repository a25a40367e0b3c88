// The Office 2007/2010 skin engine's small controls: spin buttons, slider
// thumbs and in-cell buttons on the push-button skin, the size gripper
// image, rounded group-box frames, and the light control texts of the dark
// skins.
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_dialog_controls.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"

namespace {

// The same grey as the disabled caption preset of the Release 1 push buttons, but a separate
// literal: changing one leaves the other as it is.
constexpr COLORREF kDarkSkinDisabledText = RGB(141, 141, 141);

// The text colour of a dialog control on a dark skin: a button's own
// colours, a group box's caption colour, else clrEnabled (the disabled grey
// for a disabled control).
COLORREF GetDarkSkinControlTextColor(CExtPaintManager& pm, bool bEnabled, bool bHover, bool bPushed,
                                     CObject* pHelperSrc, COLORREF clrEnabled)
{
    // COLORREF(-1) means that this function has no colour to offer. High contrast always ends
    // here, so neither the fixed skin colours nor a control's own ones are returned in that mode.
    if (pm.IsHighContrast() || pHelperSrc == nullptr)
        return COLORREF(-1);
    COLORREF clr = COLORREF(-1);
    if (CExtButtonThemeServices* pButton = dynamic_cast<CExtButtonThemeServices*>(pHelperSrc))
    {
        // A disabled button is asked for its disabled colour alone; its pressed, hover and normal
        // colours are not tried.
        if (!bEnabled)
            clr = pButton->GetTextColorDisabled();
        else
        {
            // Each step runs only while no colour is found. A button that is pressed and hovered
            // but sets only a hover colour gets that one, and a button that sets none of the three
            // leaves here with COLORREF(-1).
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
    // Reached with no colour both by controls of other types and by buttons or group boxes that
    // set none of their own.
    if (clr == COLORREF(-1))
        clr = bEnabled ? clrEnabled : kDarkSkinDisabledText;
    return clr;
}

} // namespace

// Builds a push button from the spin button's state, lets the push-button skin paint the face and
// then draws the arrow over it. The direction flags bUp and bHorz matter only for the arrow.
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
    // Cleared before both painting steps, so that the face and the arrow agree on the disabled
    // look.
    if (!bEnabled)
        bPushed = bHover = false;
    PushButtonPaintData data;
    // A null helper is passed on as it is; PaintSkinnedPushButton then sends the face to the
    // Office 2003 body, since the skin needs an owner.
    data.m_pOwner = pHelperSrc;
    data.m_lParam = lParam;
    data.m_rcButton = rc;
    data.m_bFlat = bFlat;
    data.m_bHover = bHover;
    data.m_bPushed = bPushed;
    data.m_bEnabled = bEnabled;
    data.m_bDrawBorder = bDrawBorder;
    data.m_bHorizontal = false;
    // Keeps PaintSkinnedPushButton from painting the docker background behind the face.
    data.m_bTransparentBackground = true;
    PaintPushButtonPart(dc, data);
    PaintSpinArrowGlyph(dc, rc, bUp, bHorz, bEnabled, bPushed, bHover, bHotTrack, pHelperSrc, lParam);
}

// Paints the thumb as an ordinary push button in its hovered, pushed or disabled state. The tick
// and focus flags count only in the high contrast body; the skinned thumb looks the same with or
// without them.
bool CExtPaintManagerOffice2007_Impl::PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorz, bool bLeftTopTicks,
                                                       bool bRightBottomTicks, bool bEnabled, bool bPushed,
                                                       bool bFocused, bool bHover, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintSliderThumb(dc, rc, bHorz, bLeftTopTicks, bRightBottomTicks, bEnabled,
                                                            bPushed, bFocused, bHover, pHelperSrc, lParam);
    // False reports that nothing was painted, because the thumb lies outside the clip region.
    if (!dc.RectVisible(&rc))
        return false;
    PushButtonPaintData data(pHelperSrc, bHorz, rc, "", nullptr, false, bHover, bPushed, false, bEnabled, false, false,
                             false, 0, nullptr, false, 0, true);
    data.m_lParam = lParam;
    PaintPushButtonPart(dc, data);
    return true;
}

// The skin image at its own size in the lower right corner, kept inside the
// rectangle; the Office 2003 dots without it.
void CExtPaintManagerOffice2007_Impl::PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    // The two fallbacks differ: a low colour depth or a missing image gives the Office 2003
    // gripper, while high contrast above goes to the base class.
    if (dc.GetDeviceCaps(BITSPIXEL) <= 8 || m_bmpSizeGripper.IsEmpty())
    {
        CExtPaintManagerOffice2003::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (rc.right < rc.left || rc.bottom < rc.top || !dc.RectVisible(&rc))
        return;
    // The image is placed from the lower right corner without regard to the size of rc. In a
    // smaller rectangle it would reach past the left and top edges, and this clip cuts it off
    // there.
    ScopedDcClip clip(dc, rc);
    dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    const CSize size = m_bmpSizeGripper.GetSize();
    // Source and target sizes are equal, so the image is not scaled. A 12 by 12 image in a
    // rectangle ending at (200, 100) starts at (188, 88).
    m_bmpSizeGripper.AlphaBlend(dc.GetSafeHdc(), rc.right - size.cx, rc.bottom - size.cy, size.cx, size.cy, 0, 0,
                                size.cx, size.cy, 255);
}

// Always the rounded frame, in the given colour or the theme's.
bool CExtPaintManagerOffice2007_Impl::PaintGroupBoxFrame(CDC& dc, const RECT& rc, COLORREF clrFrame,
                                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintGroupBoxFrame(dc, rc, clrFrame, pHelperSrc, lParam);
    // COLORREF(-1) from the caller means no colour of its own; the theme's frame colour is looked
    // up only then.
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
    // Tested before high contrast, so without a helper nothing is painted in either mode and the
    // caller gets false.
    if (pHelperSrc == nullptr)
        return false;
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintControlButton(dc, rc, nKind, bPushed, bHover, bFocused, bEnabled,
                                                              clrFace, clrLight, clrDark, clrBk, clrGlyph, dwFlags,
                                                              pHelperSrc, lParam);
    ScopedDcClip clip(dc, rc);
    // Some kinds and states have no face. The glyph is then drawn straight onto what is already
    // there.
    if (HasControlButtonFace(nKind, bEnabled, bFocused, bHover, bPushed))
    {
        PushButtonPaintData data;
        data.m_pOwner = pHelperSrc;
        data.m_lParam = lParam;
        data.m_rcButton = rc;
        data.m_bPushed = bPushed;
        data.m_bHover = bHover;
        data.m_bEnabled = bEnabled;
        // Only a focused ellipsis button asks for a focus rectangle, and PaintSkinnedPushButton
        // drops the request again if the button is disabled.
        data.m_bDrawFocusRect = bFocused && nKind == CONTROL_BUTTON_ELLIPSIS;
        data.m_bTransparentBackground = true;
        PaintPushButtonPart(dc, data);
    }
    // The glyph must follow the face, which would otherwise cover it. On this path clrFace and
    // clrBk are not used, as the face comes from the skin; the light, dark and glyph colours go to
    // the glyph.
    PaintControlButtonGlyph(*this, dc, rc, nKind, GetControlButtonGlyph(nKind, dwFlags), bEnabled, clrGlyph, clrLight,
                            clrDark);
    return true;
}

// White is only the last choice for an enabled control. A button with its own normal colour keeps
// it, and a disabled control without a colour gets the grey 141 instead.
COLORREF CExtPaintManagerOffice2007_R2_Obsidian::GetControlTextColor(CDC&, bool bEnabled, bool, bool bHover,
                                                                     bool bPushed, CObject* pHelperSrc, LPARAM)
{
    return GetDarkSkinControlTextColor(*this, bEnabled, bHover, bPushed, pHelperSrc, RGB(255, 255, 255));
}

// Follows the same rules as the Obsidian skin but ends in a softer light grey, 220 instead of 255,
// for enabled controls; the disabled grey is shared.
COLORREF CExtPaintManagerOffice2010_R2_Black::GetControlTextColor(CDC&, bool bEnabled, bool, bool bHover, bool bPushed,
                                                                  CObject* pHelperSrc, LPARAM)
{
    return GetDarkSkinControlTextColor(*this, bEnabled, bHover, bPushed, pHelperSrc, RGB(220, 220, 220));
}
