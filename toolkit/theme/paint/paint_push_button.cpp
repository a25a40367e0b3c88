// Push buttons: the base look (raised and sunken 3-D frames), the XP line's
// (flat fills, one-colour frames, the Office 2003 gradients; Studio 2008's
// menu-bar items as rounded rectangles) and the Office
// 2007/2010 skin engine's button skins, the native theme's visual-style
// parts, with the icon and caption bodies every theme shares (the native one
// in system colours), the extent of a split button's
// drop-down part, and the background of a bar button whose menu is open.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

#include <algorithm>

#include <vssym32.h>

using PushButtonPaintData = CExtPaintManager::PushButtonPaintData;

// Painting runs in two stages that share one PushButtonPaintData record. A theme's
// PaintPushButtonPart settles the state, then draws fill, frame and drop-down arrow, usually on a
// copy of the record; PaintPushButtonContent then calls back into the paint manager for the icon,
// the caption and, last, the focus frame. The icon step has to run before the caption step,
// because it cuts down the rectangles that caption and focus frame use. Ribbon buttons are passed
// to the ribbon painter, and the skinned and native bodies drop back to a plainer body when their
// bitmaps or theme parts cannot be used. Background mode and colours of the DC are saved around
// the content stage and put back after it.
static void PaintPushButtonIconBody(CExtPaintManager& pm, CDC& dc, const RECT& rcClient, RECT& rcCaption, RECT& rcFocus,
                                    PushButtonPaintData& data, bool bMdiRightColors);

namespace {

// The call belongs to the ribbon-button painter: a ribbon button, or a bar
// button of a ribbon page (the MDI document buttons excepted).
bool DelegatesToRibbon(const PushButtonPaintData& data)
{
    // The exclusions come first, so an MDI button stays with the ordinary painters even when its
    // bar is a ribbon page. An owner that is no bar button ends here too, before the ribbon-button
    // test.
    if (!IsKindOfClassNamed(data.m_pOwner, ext_class_name::kBarButton) ||
        IsKindOfClassNamed(data.m_pOwner, ext_class_name::kBarMdiRightButton) ||
        IsKindOfClassNamed(data.m_pOwner, ext_class_name::kBarMdiDocButton))
        return false;
    if (IsKindOfClassNamed(data.m_pOwner, ext_class_name::kRibbonButton))
        return true;
    // The owner is known only as a CObject, so its bar has to be reached through the services
    // interface. If the cast fails, the button counts as not being on a ribbon page.
    CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(data.m_pOwner);
    return pButton != nullptr && IsKindOfClassNamed(pButton->GetBarOrNull(), ext_class_name::kRibbonPage);
}

// Splits the button into its main part and its drop-down part (which
// overlap by one pixel): the drop-down part at the right (left in
// right-to-left layout) or, for a vertical button, at the bottom.
void SplitDropDown(CExtPaintManager& pm, const PushButtonPaintData& data, bool bRtl, CRect& rcClient, CRect& rcDrop)
{
    // Both rectangles are outputs. Without a drop-down part the main part is the whole button and
    // rcDrop stays empty, so callers must check m_bDropDown before they use rcDrop.
    rcClient = data.m_rcButton;
    rcDrop.SetRectEmpty();
    if (!data.m_bDropDown)
        return;
    rcDrop = data.m_rcButton;
    const int nExtent = pm.GetDropDownButtonExtent(data.m_pOwner, data.m_bHorizontal);
    if (data.m_bHorizontal && bRtl)
    {
        // In right-to-left layout the drop-down part takes the left end. For a button from 0 to 40
        // with an extent of 11, the main part runs from 11 to 40 and the drop-down part from 0 to
        // 12, so column 11 belongs to both.
        rcClient.left += nExtent;
        rcDrop.right = rcClient.left + 1;
    }
    else if (data.m_bHorizontal)
    {
        // With the same numbers the main part runs from 0 to 29 and the drop-down part from 28 to
        // 40. The shared column 28 lets the frames of the two parts fall on one line instead of
        // showing a double border.
        rcClient.right -= nExtent;
        rcDrop.left = rcClient.right - 1;
    }
    else
    {
        // Layout direction plays no part for a vertical button: its drop-down part is at the
        // bottom either way, again with one shared row.
        rcClient.bottom -= nExtent;
        rcDrop.top = rcClient.bottom - 1;
    }
}

// The drop-down arrow centred in rcArrow: the 5x3 arrow for a horizontal
// button, its turned copy for a vertical one.
void PaintDropDownArrow(CExtPaintManager& pm, CDC& dc, const PushButtonPaintData& data, const RECT& rcArrow,
                        COLORREF clr)
{
    const COLORREF arrColors[2] = {0, clr};
    pm.PaintGlyphCentered(&dc, rcArrow, data.m_bHorizontal ? g_glyphCustomizeArrow : g_glyphCustomizeArrow270,
                          arrColors);
}

} // namespace

// The content of a push button once its face is painted: padding, icon,
// caption and focus frame (the base steps shared by every body). The DC's
// background colour becomes clrBackground; bDottedFocus draws the focus frame
// with dotted lines instead of DrawFocusRect.
void PaintPushButtonContent(CExtPaintManager& pm, CDC& dc, PushButtonPaintData& data, CRect rcClient,
                            COLORREF clrBackground, bool bDottedFocus)
{
    // COLORREF(-1) means the caller has no single face colour, as with skins and visual styles;
    // the DC then keeps its background colour. Restoring the old colour is left to the caller.
    if (clrBackground != COLORREF(-1))
        dc.SetBkColor(clrBackground);
    // Padding may eat up the whole rectangle. Icon, caption and focus frame each test for an empty
    // rectangle, so a button that is too small simply shows its face.
    rcClient.left += data.m_rcContentPadding.left;
    rcClient.top += data.m_rcContentPadding.top;
    rcClient.right -= data.m_rcContentPadding.right;
    rcClient.bottom -= data.m_rcContentPadding.bottom;
    RECT rcFocus = rcClient;
    const RECT rcContent = rcClient;
    RECT rcCaption = rcClient;
    // rcCaption and rcFocus start out as the full content area and are passed by reference, so the
    // icon body can reduce them. rcContent is a separate constant copy and keeps the original
    // area.
    if (!rcClient.IsRectEmpty())
        pm.PaintPushButtonIcon(dc, rcContent, rcCaption, rcFocus, data);
    const bool bHasText = data.m_sText != nullptr && data.m_sText[0] != '\0';
    if (!::IsRectEmpty(&rcCaption) && bHasText)
        pm.PaintPushButtonText(dc, rcCaption, data);
    // With m_nFocusMode 1 the frame is drawn even without a caption. In the other modes a button
    // that shows just an icon gets no focus frame, although m_bDrawFocusRect is set.
    if (data.m_bDrawFocusRect && (bHasText || data.m_nFocusMode == 1) && !::IsRectEmpty(&rcFocus))
    {
        CRect rc(rcFocus);
        rc.DeflateRect(2, 2);
        if (bDottedFocus)
        {
            // The right and bottom edges of a CRect lie one pixel outside it, hence the - 1 for
            // the lower and right-hand lines; without it they would fall outside the deflated
            // rectangle.
            DrawDottedLineH(&dc, rc.left, rc.right, rc.top, 0);
            DrawDottedLineH(&dc, rc.left, rc.right, rc.bottom - 1, 0);
            DrawDottedLineV(&dc, rc.left, rc.top, rc.bottom, 0);
            DrawDottedLineV(&dc, rc.right - 1, rc.top, rc.bottom, 0);
        }
        else
            dc.DrawFocusRect(&rc);
    }
}

// ---------------------------------------------------------------------------
// Base theme

void CExtPaintManager::PaintPushButtonPart(CDC& dc, PushButtonPaintData& dataIn)
{
    if (::IsRectEmpty(&dataIn.m_rcButton))
        return;
    // The hand-over comes before the DC is changed, so this early return has nothing to restore.
    if (DelegatesToRibbon(dataIn))
    {
        PaintRibbonPushButton(dc, dataIn);
        return;
    }
    // A copy: the caller's record is painted the same way every time.
    PushButtonPaintData data = dataIn;
    const bool bRtl = data.IsRightToLeft();
    // Disabling removes hover, focus and the indeterminate state but keeps m_bPushed, so a
    // disabled button that is pushed still gets the sunken frame below.
    if (!data.m_bEnabled)
    {
        data.m_bDrawFocusRect = false;
        data.m_bHover = false;
        data.m_bIndeterminate = false;
    }
    // A split button loses its hover look once either part is pushed. The m_brushLight fills and
    // the hover frames below require m_bHover, so they no longer apply to it.
    if (data.m_bSplitDropDown && (data.m_bPushed || data.m_bDropDownPartPushed))
        data.m_bHover = false;
    const COLORREF clrOldText = dc.GetTextColor();
    const COLORREF clrOldBk = dc.GetBkColor();
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);

    // COLORREF(-1) stands for no colour given. An explicit background replaces the colours chosen
    // by state and leaves pBrush null, so neither brush pattern is used.
    const bool bDefaultBackground = data.m_clrBackground == COLORREF(-1);
    COLORREF clrBk = data.m_clrBackground;
    CBrush* pBrush = nullptr;
    if (bDefaultBackground)
    {
        // Hover and pushed rank above indeterminate: the brush is chosen just for an indeterminate
        // button that is neither hovered nor pushed.
        if (data.m_bHover || data.m_bPushed)
            clrBk = GetColor(1001, data.m_pOwner, data.m_lParam);
        else if (data.m_bIndeterminate)
        {
            clrBk = GetColor(1001, data.m_pOwner, data.m_lParam);
            pBrush = &m_brushLightestSys;
        }
        else
            clrBk = GetColor(1000, data.m_pOwner, data.m_lParam);
    }
    // This describes the drop-down part. On a split button, pushing the main part leaves the arrow
    // raised, and just m_bDropDownPartPushed sinks it; on an unsplit button the arrow goes down
    // with the whole button.
    const bool bPushedLook = (data.m_bPushed && !data.m_bSplitDropDown) || data.m_bDropDownPartPushed;
    // The transparent flag suppresses the fill only as long as no background colour was given; an
    // explicit colour is painted even on a transparent button.
    const bool bFill = !(data.m_bTransparentBackground && bDefaultBackground);
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };

    CRect rcClient, rcDrop;
    SplitDropDown(*this, data, bRtl, rcClient, rcDrop);
    CRect rcButton(data.m_rcButton);
    if (data.m_bDropDown)
    {
        if (bFill)
        {
            if (data.m_bEnabled && bPushedLook && data.m_bHover && bDefaultBackground)
                dc.FillRect(&rcDrop, &m_brushLight);
            else
                dc.FillSolidRect(&rcDrop, clrBk);
        }
        if (data.m_bSplitDropDown)
        {
            // From here on, rcButton is the main part of a split button, so the fill and frame
            // below leave the drop-down part alone. Without the split it stays the whole button,
            // and the main fill covers the drop-down part as well.
            rcButton = rcClient;
            // Draw3dRect takes the top-left colour first, so 1010 with 1007 gives the sunken frame
            // and 1006 with 1009 the raised one. A flat button needs m_bDrawBorder for either, and
            // for the raised one also hover.
            if (bPushedLook && (!data.m_bFlat || data.m_bDrawBorder))
                dc.Draw3dRect(&rcDrop, color(1010), color(1007));
            if (!bPushedLook && (!data.m_bFlat || (data.m_bHover && data.m_bDrawBorder)))
                dc.Draw3dRect(&rcDrop, color(1006), color(1009));
        }
    }
    if (bFill)
    {
        if (data.m_bEnabled && data.m_bPushed && data.m_bHover && bDefaultBackground)
            dc.FillRect(&rcButton, &m_brushLight);
        else if (pBrush != nullptr)
            dc.FillRect(&rcButton, pBrush);
        else
            dc.FillSolidRect(&rcButton, clrBk);
    }
    if (data.m_bPushed || data.m_bIndeterminate)
    {
        // For a transparent indeterminate button the fill above was skipped, so this is where its
        // brush gets painted. pBrush is null for a pushed button, whose face therefore stays as it
        // is.
        if (pBrush != nullptr)
            dc.FillRect(&rcButton, pBrush);
        if (!data.m_bFlat || data.m_bDrawBorder)
            dc.Draw3dRect(&rcButton, color(1010), color(1007));
    }
    else
    {
        if (!data.m_bFlat || (data.m_bHover && data.m_bDrawBorder))
            dc.Draw3dRect(&rcButton, color(1006), color(1009));
        // A hovered raised button gets two nested frames around m_rcButton rather than rcButton.
        // On a split button they enclose both parts as one unit, which is why they are drawn after
        // the frames of the parts.
        if (!data.m_bFlat && data.m_bHover)
        {
            CRect rcOuter(data.m_rcButton);
            dc.Draw3dRect(&rcOuter, color(1009), color(1012));
            rcOuter.DeflateRect(1, 1);
            dc.Draw3dRect(&rcOuter, color(1006), color(1009));
        }
    }
    // The arrow follows the fills and frames because these would paint over it. m_bNoDropDownArrow
    // leaves out the glyph but keeps the space, the fill and the frame of the drop-down part.
    if (data.m_bDropDown && !data.m_bNoDropDownArrow)
    {
        CRect rcArrow(rcDrop);
        if (bPushedLook)
            rcArrow.OffsetRect(GetPushedContentOffset());
        if (bRtl && (rcArrow.Width() & 1) != 0)
            rcArrow.right += 1;
        PaintDropDownArrow(*this, dc, data, rcArrow, color(data.m_bEnabled ? 1015 : 1009));
    }
    // The content gets rcClient and not rcButton. On an unsplit button rcButton includes the
    // arrow, and a caption laid out in it could run underneath the glyph.
    PaintPushButtonContent(*this, dc, data, rcClient, clrBk, false);
    dc.SetBkMode(nOldBkMode);
    dc.SetBkColor(clrOldBk);
    dc.SetTextColor(clrOldText);
}

// Separate entry point for the MDI buttons at the right end of a bar. Here they are painted like
// other push buttons; the Office 2010 manager replaces this method to draw its own icons on a
// ribbon bar.
void CExtPaintManager::PaintPushButtonMdiRight(CDC& dc, PushButtonPaintData& data)
{
    PaintPushButtonPart(dc, data);
}

// The caption body of the base (bXp false: a disabled caption is embossed;
// the pushed offset follows the alignment) and of the XP line; bNative: the
// base body in system colours, a menu-bar item's caption in the highlight
// text colour.
static void PaintPushButtonCaption(CExtPaintManager& pm, CDC& dc, const RECT& rcCaptionIn,
                                   const PushButtonPaintData& data, bool bXp, bool bNative = false)
{
    // Returning before the first change to the DC means there is no font, colour or mode to put
    // back on this path.
    if (::IsRectEmpty(&data.m_rcButton) || ::IsRectEmpty(&rcCaptionIn) || data.m_sText == nullptr ||
        data.m_sText[0] == '\0')
        return;
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    // With bNative the number goes straight to GetSysColor, so a call that can run in native mode
    // must pass a COLOR_ index. The manager's own 1017 is therefore used below on the non-native
    // branch alone.
    auto color = [&](int nColor) {
        return bNative ? ::GetSysColor(nColor) : pm.GetColor(nColor, data.m_pOwner, data.m_lParam);
    };
    int nEnabledFallback = COLOR_BTNTEXT;
    if (bNative && IsKindOfClassNamed(data.m_pOwner, ext_class_name::kBarButton))
    {
        CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(data.m_pOwner);
        if (pButton != nullptr && IsKindOfClassNamed(pButton->GetBarOrNull(), ext_class_name::kMenuControlBar))
            nEnabledFallback = COLOR_HIGHLIGHTTEXT;
    }
    COLORREF clrText;
    if (data.m_bEnabled)
    {
        // A colour that is not set falls through to the next weaker state. A pushed and hovered
        // button without m_clrPushedText takes m_clrHoverText, then m_clrNormalText, and last the
        // fallback. Setting the normal colour thus also affects the hovered and pushed captions
        // that have none of their own.
        if (data.m_bPushed && data.m_clrPushedText != COLORREF(-1))
            clrText = data.m_clrPushedText;
        else if (data.m_bHover && data.m_clrHoverText != COLORREF(-1))
            clrText = data.m_clrHoverText;
        else if (data.m_clrNormalText != COLORREF(-1))
            clrText = data.m_clrNormalText;
        else
            clrText = color(nEnabledFallback);
    }
    else
        // Never the face colour: a disabled caption must stay readable.
        clrText = data.m_clrDisabledText != COLORREF(-1) ? data.m_clrDisabledText
                  : bNative                              ? ::GetSysColor(COLOR_GRAYTEXT)
                                                         : color(1017);
    const COLORREF clrOldText = dc.SetTextColor(clrText);
    HFONT hFont = data.m_hFont;
    // The record's font wins; otherwise the manager's bold font marks a default button. Either one
    // is just selected for the drawing and is not owned here.
    if (hFont == nullptr)
        hFont = static_cast<HFONT>((data.m_bDefaultButton ? pm.m_FontBold : pm.m_FontNormal).GetSafeHandle());
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;

    const bool bRtl = data.IsRightToLeft();
    const int nAngle = data.m_bHorizontal ? 0 : 90;
    CRect rcCaption(rcCaptionIn);
    // The XP line moves the caption area before aligning, and does so for a pushed drop-down part
    // too. The base moves the aligned text further down, and only when the button itself is
    // pushed.
    if (bXp && (data.m_bPushed || data.m_bDropDownPartPushed))
        rcCaption.OffsetRect(pm.GetPushedContentOffset());
    UINT nMeasure = DT_CALCRECT;
    if (bRtl || data.m_bRtlReading)
        nMeasure |= DT_RTLREADING;
    CRect rcText(0, 0, 0, 0);
    const UINT nLines = data.m_bWordBreak ? DT_WORDBREAK : DT_SINGLELINE;
    // DT_CALCRECT with DT_WORDBREAK keeps the given width and extends the height, so the width has
    // to be set first. A single line is measured from an empty rectangle, which grows to the
    // text's width.
    if (data.m_bWordBreak)
        rcText.SetRect(0, 0, rcCaption.Width(), 0);
    // This call measures without drawing. Its angle and line flags match those of the drawing
    // calls below, so the measured size fits the text that is drawn later.
    ExtDrawTextRotatedSz(TEXT_KIND_DETECT, nAngle, dc.GetSafeHdc(), data.m_sText, &rcText, nMeasure | nLines);
    // Adds two pixels to the measured width before the alignment, so a text measured at 50 is
    // aligned as 52. This concerns horizontal right-to-left captions of kButton owners; bar
    // buttons and vertical captions keep the measured size.
    if ((bRtl || data.m_bRtlReading) && nAngle == 0 && IsKindOfClassNamed(data.m_pOwner, ext_class_name::kButton))
        rcText.right += 2;
    // The measured rectangle is first brought to the top-left corner of the caption area.
    // AlignCaptionRect then works from there and returns the format flags that go with the chosen
    // alignment.
    rcText.OffsetRect(rcCaption.left - rcText.left, rcCaption.top - rcText.top);
    const UINT nFormat = nLines | AlignCaptionRect(rcText, rcCaption, data.m_nTextAlign);
    if (!bXp && data.m_bPushed)
        rcText.OffsetRect(pm.GetPushedContentOffset());
    // The embossed look is a light copy one pixel down and to the right with the shadow-coloured
    // text over it, so the order of the two calls matters. An explicit m_clrDisabledText,
    // m_bNoEmbossedDisabledText or the XP line selects the single plain drawing instead.
    if (!bXp && !data.m_bEnabled && !data.m_bNoEmbossedDisabledText && data.m_clrDisabledText == COLORREF(-1))
    {
        CRect rcLight(rcText);
        rcLight.OffsetRect(1, 1);
        dc.SetTextColor(color(COLOR_BTNHIGHLIGHT));
        ExtDrawTextRotatedSz(TEXT_KIND_DETECT, nAngle, dc.GetSafeHdc(), data.m_sText, &rcLight, nFormat);
        dc.SetTextColor(color(COLOR_BTNSHADOW));
        ExtDrawTextRotatedSz(TEXT_KIND_DETECT, nAngle, dc.GetSafeHdc(), data.m_sText, &rcText, nFormat);
        dc.SetTextColor(clrText);
    }
    else
        ExtDrawTextRotatedSz(TEXT_KIND_DETECT, nAngle, dc.GetSafeHdc(), data.m_sText, &rcText, nFormat);
    // The font is deselected before returning, since it belongs to the record or the manager and
    // must not stay selected in the caller's DC.
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    dc.SetTextColor(clrOldText);
    dc.SetBkMode(nOldBkMode);
}

void CExtPaintManager::PaintPushButtonText(CDC& dc, const RECT& rcCaption, PushButtonPaintData& data)
{
    PaintPushButtonCaption(*this, dc, rcCaption, data, false);
}

// The base body lets an MDI button's glyph take the caption colours of the record; the native
// theme passes false and leaves the glyph untinted.
void CExtPaintManager::PaintPushButtonIcon(CDC& dc, const RECT& rcClient, RECT& rcCaption, RECT& rcFocus,
                                           PushButtonPaintData& data)
{
    PaintPushButtonIconBody(*this, dc, rcClient, rcCaption, rcFocus, data, true);
}

// The icon body every theme shares; bMdiRightColors: the glyph of an MDI
// button without icon takes the record's caption colours.
static void PaintPushButtonIconBody(CExtPaintManager& pm, CDC& dc, const RECT& rcClient, RECT& rcCaption, RECT& rcFocus,
                                    PushButtonPaintData& data, bool bMdiRightColors)
{
    // On this return rcCaption and rcFocus keep the values the caller put in, so the caption would
    // still have the whole content area.
    if (::IsRectEmpty(&data.m_rcButton) || ::IsRectEmpty(&rcClient))
        return;
    const bool bRtl = data.IsRightToLeft();
    const bool bPopupOwner = IsKindOfClassNamed(data.m_pOwner, ext_class_name::kPopupMenuWnd) &&
                             !IsKindOfClassNamed(data.m_pOwner, ext_class_name::kRibbonButton);
    if (data.m_pIcon != nullptr && !data.m_pIcon->IsEmpty())
    {
        // PaintIcon receives the address of rcCaption, and the steps below treat what it leaves
        // there as the room for the caption. Mirroring is requested for horizontal buttons only.
        pm.PaintIcon(dc, data.m_bHorizontal, data.m_pIcon, rcClient, data.m_bPushed, data.m_bEnabled, data.m_bHover,
                     static_cast<int>(data.m_nIconAlign), data.m_bForceRightToLeft && data.m_bHorizontal, nullptr,
                     &rcCaption, &data.m_rcIconPadding, data.m_clrIconTint);
        // In mode 0 the focus frame surrounds the area left beside the icon. It is copied before
        // the popup gap and the text margins are taken off, so those do not narrow the frame; in
        // other modes it keeps the full content area.
        if (data.m_nFocusMode == 0)
            rcFocus = rcCaption;
        // In a popup menu the caption stands three more pixels away from the icon, on the side
        // that faces it: the right side in right-to-left layout, otherwise the left.
        if (data.m_bHorizontal && bPopupOwner)
        {
            if (bRtl)
                rcCaption.right -= 3;
            else
                rcCaption.left += 3;
        }
        if (::IsRectEmpty(&rcCaption))
            return;
        const RECT& m = data.m_rcTextMargins;
        if (data.m_bHorizontal)
        {
            rcCaption.left += m.left;
            rcCaption.top += m.top;
            rcCaption.right -= m.right;
            rcCaption.bottom -= m.bottom;
        }
        else
        {
            // A vertical caption is turned by 90 degrees, and its margins turn with it: the text's
            // left side is now at the bottom. Margins of left 4, top 1, right 2 and bottom 3 take
            // 1 from the left, 2 from the top, 3 from the right and 4 from the bottom.
            rcCaption.left += m.top;
            rcCaption.top += m.right;
            rcCaption.right -= m.bottom;
            rcCaption.bottom -= m.left;
        }
        return;
    }
    // Without an icon the button shows its system-command glyph. rcCaption and rcFocus are left
    // untouched on this path, so a caption would use the whole content area.
    CRect rcGlyph(rcClient);
    if (bPopupOwner)
    {
        if (data.m_bHorizontal)
            rcGlyph.DeflateRect(3, 0);
        else
            rcGlyph.DeflateRect(0, 3);
    }
    COLORREF clrGlyph = COLORREF(-1);
    // One caption colour in the record is enough to switch the tinting on. The colour picked for
    // the current state can still be COLORREF(-1), which is the same value that is passed when
    // there is no tint.
    if (bMdiRightColors && IsKindOfClassNamed(data.m_pOwner, ext_class_name::kBarMdiRightButton) &&
        (data.m_clrNormalText != COLORREF(-1) || data.m_clrHoverText != COLORREF(-1) ||
         data.m_clrPushedText != COLORREF(-1) || data.m_clrDisabledText != COLORREF(-1)))
    {
        if (data.m_bEnabled)
            clrGlyph = data.m_bPushed  ? data.m_clrPushedText
                       : data.m_bHover ? data.m_clrHoverText
                                       : data.m_clrNormalText;
        else
            clrGlyph = data.m_clrDisabledText;
    }
    pm.PaintSysCmdGlyph(dc, data.m_nSysCmdId, rcGlyph, false, data.m_bPushed, data.m_bEnabled, clrGlyph);
}

// ---------------------------------------------------------------------------
// XP line

void CExtPaintManagerXP::PaintPushButtonPart(CDC& dc, PushButtonPaintData& dataIn)
{
    PaintXpPushButton(dc, dataIn, false);
}

// Settles the colours first and paints afterwards: drop-down part, main face, borders, arrow,
// content. The XP line and Studio 2008 share this body; bStudio2008 adds the rounded menu-bar
// items and the colour-depth check for gradients.
void CExtPaintManagerXP::PaintXpPushButton(CDC& dc, PushButtonPaintData& dataIn, bool bStudio2008)
{
    if (::IsRectEmpty(&dataIn.m_rcButton))
        return;
    if (DelegatesToRibbon(dataIn))
    {
        PaintRibbonPushButton(dc, dataIn);
        return;
    }
    PushButtonPaintData data = dataIn;
    const bool bRtl = data.IsRightToLeft();
    if (!data.m_bEnabled)
    {
        data.m_bDrawFocusRect = false;
        data.m_bHover = false;
        data.m_bIndeterminate = false;
    }
    const COLORREF clrOldText = dc.GetTextColor();
    const COLORREF clrOldBk = dc.GetBkColor();
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };

    const bool bHover = data.m_bHover, bPushed = data.m_bPushed, bPartPushed = data.m_bDropDownPartPushed;
    const bool bDefaultBackground = data.m_clrBackground == COLORREF(-1);
    // clrFace belongs to the main part and clrPart to the drop-down part. The gradient ids stay at
    // -1 when there is no gradient, as with an explicit background, and the face is then filled
    // flat with clrFace.
    COLORREF clrFace, clrPart;
    int nGradientFirst = -1, nGradientSecond = -1;
    if (!bDefaultBackground)
        clrFace = clrPart = data.m_clrBackground;
    else
    {
        if (!bHover && !bPushed && !data.m_bIndeterminate && !data.m_bDefaultButton && !bPartPushed)
            clrFace = clrPart = color(data.m_bFlat ? 1000 : COLOR_3DFACE);
        else
        {
            clrFace = clrPart = color(1001);
            if (bPushed || data.m_bDefaultButton || bPartPushed)
            {
                if (data.m_bDefaultButton)
                    clrFace = clrPart = dc.GetNearestColor(AdjustColorHLS(GetColor(2003), 0, 0.2, 0));
                // The conditional picks the variable to assign, so just the pushed part changes.
                // For a hovered, non-default button whose drop-down part is pushed, clrPart
                // becomes colour 2003 while clrFace keeps colour 1001.
                if (bPushed || bPartPushed)
                    (bPartPushed ? clrPart : clrFace) = color(bHover ? 2003 : 1001);
            }
        }
        if (!bHover && bPushed && !bPartPushed && data.m_bSplitDropDown)
            clrPart = color(1000);
        if (data.m_bIndeterminate && !bHover && !bPushed)
            clrFace = dc.GetNearestColor(AdjustColorHLS(clrFace, 0, 0.5, 0.5));
        // nPair is the first of two neighbouring slots in m_nClrIdXpItem: 0 and 1 for hover or a
        // resting default button, 2 and 3 for pushed, 4 and 5 for both together. A hovered and
        // pushed button therefore reads slots 4 and 5. At rest nPair stays -1 and no gradient is
        // used.
        int nPair = -1;
        if (bHover && bPushed)
            nPair = 4;
        else if (bHover || (data.m_bDefaultButton && !bPushed))
            nPair = 0;
        else if (bPushed)
            nPair = 2;
        if (nPair >= 0)
        {
            nGradientFirst = m_nClrIdXpItem[nPair];
            nGradientSecond = m_nClrIdXpItem[nPair + 1];
        }
    }
    const COLORREF clrBorder = (bHover || bPushed || bPartPushed || data.m_bFlat) ? color(2004) : color(COLOR_3DSHADOW);
    const bool bPushedLook = (bPushed && !data.m_bSplitDropDown) || bPartPushed;

    CRect rcClient, rcDrop;
    SplitDropDown(*this, data, bRtl, rcClient, rcDrop);
    CRect rcButton(data.m_rcButton);
    if (data.m_bDropDown)
    {
        // At rest the drop-down part gets no fill of its own; on an unsplit button the main fill
        // covers it later. An explicit background colour is filled here in any state, even for a
        // transparent button.
        if ((!data.m_bTransparentBackground && (bHover || bPartPushed)) || !bDefaultBackground)
            dc.FillSolidRect(&rcDrop, clrPart);
        if (data.m_bSplitDropDown)
        {
            // As in the base body, a split button narrows rcButton to its main part, so each part
            // carries its own border.
            rcButton = rcClient;
            if ((bPushedLook && (!data.m_bFlat || data.m_bDrawBorder)) ||
                (!bPushedLook && (!data.m_bFlat || (bHover && data.m_bDrawBorder))))
                dc.Draw3dRect(&rcDrop, clrBorder, clrBorder);
        }
    }
    // Studio 2008: gradients only above 8 bits per pixel, and a menu-bar
    // item (not a slider, lParam 7) as rounded rectangles in place of the
    // fill and the border.
    const bool bPalette = bStudio2008 && GetThemeScreenBitsPerPixel() <= 8;
    bool bMenuBarItem = false;
    if (bStudio2008 && data.m_lParam != 7 && IsKindOfClassNamed(data.m_pOwner, ext_class_name::kBarButton))
    {
        CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(data.m_pOwner);
        bMenuBarItem =
            pButton != nullptr && IsKindOfClassNamed(pButton->GetBarOrNull(), ext_class_name::kMenuControlBar);
    }
    if (bMenuBarItem)
    {
        // A resting or transparent menu-bar item draws no face at all, so the bar's background
        // stays visible behind its caption.
        if (!data.m_bTransparentBackground && (bHover || bPushed))
        {
            CRect rc(rcButton);
            // The white rounded rectangle goes first and the bordered face one pixel inside it,
            // which leaves a white ring around the item. The old pen and brush are selected back
            // before these local objects are destroyed, because GDI does not delete an object that
            // is still selected into a DC.
            CBrush brushWhite(RGB(255, 255, 255)), brushFace(clrFace);
            CPen penWhite(PS_SOLID, 1, RGB(255, 255, 255)), penBorder(PS_SOLID, 1, clrBorder);
            CBrush* pOldBrush = dc.SelectObject(&brushWhite);
            CPen* pOldPen = dc.SelectObject(&penWhite);
            dc.RoundRect(&rc, CPoint(2, 2));
            rc.DeflateRect(1, 1);
            dc.SelectObject(&brushFace);
            dc.SelectObject(&penBorder);
            dc.RoundRect(&rc, CPoint(2, 2));
            dc.SelectObject(pOldPen);
            dc.SelectObject(pOldBrush);
            if (bPushed)
            {
                // The second deflation keeps the fill inside the border just drawn, so the pushed
                // item shows its gradient, or the flat window colour on a palette display, without
                // losing its outline.
                rc.DeflateRect(1, 1);
                if (bPalette)
                    dc.FillSolidRect(&rc, color(COLOR_WINDOW));
                else
                    FillGradientRect(&dc, rc, color(3044), color(3043), true, 256);
            }
        }
    }
    else if (!(data.m_bTransparentBackground && !data.m_bIndeterminate && bDefaultBackground))
    {
        if (nGradientFirst >= 0 && nGradientSecond >= 0 && !bPalette)
        {
            // The two ids change places with the orientation, together with the direction flag
            // given to FillGradientRect. A hovered horizontal button passes slot 1 and then slot
            // 0, a vertical one slot 0 and then slot 1.
            COLORREF clr1 = color(data.m_bHorizontal ? nGradientSecond : nGradientFirst);
            COLORREF clr2 = color(data.m_bHorizontal ? nGradientFirst : nGradientSecond);
            // A resting default button uses the same pair of slots as a hovered one; shifting both
            // colours here is what tells the two apart on screen.
            if (data.m_bDefaultButton && !bHover && !bPushed && !bPartPushed)
            {
                clr1 = dc.GetNearestColor(AdjustColorHLS(clr1, 0, 0.2, 0));
                clr2 = dc.GetNearestColor(AdjustColorHLS(clr2, 0, 0.2, 0));
            }
            FillGradientRect(&dc, rcButton, clr1, clr2, data.m_bHorizontal, 256);
        }
        else
            dc.FillSolidRect(&rcButton, clrFace);
    }
    // A menu-bar item's border is its rounded rectangle.
    if (!bMenuBarItem)
    {
        // Unlike the fill, the border does not depend on the transparent flag. Pushed,
        // indeterminate and part-pushed buttons need no hover for it, while a flat button
        // otherwise shows a border just when hovered and allowed one by m_bDrawBorder.
        if (bPushed || data.m_bIndeterminate || bPartPushed)
        {
            if (!data.m_bFlat || data.m_bDrawBorder)
                dc.Draw3dRect(&rcButton, clrBorder, clrBorder);
        }
        else if (!data.m_bFlat)
        {
            dc.Draw3dRect(&rcButton, clrBorder, clrBorder);
            // The extra frame runs around m_rcButton, so on a hovered split button it encloses
            // both parts.
            if (bHover)
                dc.Draw3dRect(&data.m_rcButton, clrBorder, clrBorder);
        }
        else if (bHover && data.m_bDrawBorder)
            dc.Draw3dRect(&rcButton, clrBorder, clrBorder);
    }
    if (data.m_bDropDown && !data.m_bNoDropDownArrow)
    {
        CRect rcArrow(rcDrop);
        if (bPushedLook)
            rcArrow.OffsetRect(GetPushedContentOffset());
        // An even width grows by one pixel. With an extent of 11 the drop-down part is 12 wide
        // because of the shared column, and the arrow is then centred in 13.
        if (bRtl && (rcArrow.Width() & 1) == 0)
            rcArrow.right += 1;
        // Slots 6 and 7 hold finished colour values for the enabled and the disabled arrow,
        // whereas slots 0 to 5 hold ids that go through GetColor. A value of -1 means no special
        // arrow colour, and a system colour is used.
        const int nEntry = data.m_bEnabled ? 6 : 7;
        const COLORREF clrArrow = m_nClrIdXpItem[nEntry] != -1
                                      ? static_cast<COLORREF>(m_nClrIdXpItem[nEntry])
                                      : color(data.m_bEnabled ? COLOR_BTNTEXT : COLOR_3DSHADOW);
        PaintDropDownArrow(*this, dc, data, rcArrow, clrArrow);
    }
    PaintPushButtonContent(*this, dc, data, rcClient, clrFace, false);
    dc.SetBkMode(nOldBkMode);
    dc.SetBkColor(clrOldBk);
    dc.SetTextColor(clrOldText);
}

void CExtPaintManagerStudio2008::PaintPushButtonPart(CDC& dc, PushButtonPaintData& data)
{
    PaintXpPushButton(dc, data, true);
}

// Captions of the XP line: a disabled one is drawn once in a single colour, not embossed, and a
// pushed one is moved before it is aligned.
void CExtPaintManagerXP::PaintPushButtonText(CDC& dc, const RECT& rcCaption, PushButtonPaintData& data)
{
    PaintPushButtonCaption(*this, dc, rcCaption, data, true);
}

// ---------------------------------------------------------------------------
// The Office 2007/2010 skin engine's push buttons (the button skins, with
// the split arrow part), and the caption-text preset of the Release 1 colour
// line.

namespace {

// The cell drawn for a state: 0 normal, 1 hovered, 2 pushed, 3 default
// button, 4 disabled, 5 the other part of a split button is active.
CRect PushButtonSkinCell(const CExtBitmap& bmp, int nCell, int nCellHeight)
{
    // The cells lie one below the other over the full bitmap width. With a cell height of 20, cell
    // 2 covers rows 40 to 60, the lower edge not included.
    return CRect(0, nCell * nCellHeight, bmp.GetSize().cx, (nCell + 1) * nCellHeight);
}

} // namespace

void CExtPaintManagerOffice2007_Impl::PaintPushButtonPart(CDC& dc, PushButtonPaintData& data)
{
    PaintSkinnedPushButton(dc, data);
}

// Chooses one skin cell per part from the button's state and blends it over the background, then
// adds arrow and content. Every condition the skin cannot serve is tested before the first drawing
// call, so the Office 2003 body it falls back to starts on an untouched DC.
void CExtPaintManagerOffice2007_Impl::PaintSkinnedPushButton(CDC& dc, PushButtonPaintData& dataIn)
{
    if (::IsRectEmpty(&dataIn.m_rcButton))
        return;
    if (IsHighContrast() || dc.GetDeviceCaps(BITSPIXEL) <= 8 || dataIn.m_pOwner == nullptr ||
        IsKindOfClassNamed(dataIn.m_pOwner, ext_class_name::kPopupMenuWnd) ||
        IsKindOfClassNamed(dataIn.m_pOwner, ext_class_name::kBarButton))
    {
        // Bar buttons keep the XP look; the XP body hands ribbon buttons to
        // the ribbon painter.
        CExtPaintManagerOffice2003::PaintPushButtonPart(dc, dataIn);
        return;
    }
    // A split button has a face bitmap of its own and needs the arrow bitmap as well. If one of
    // them is empty the whole button falls back, so skinned and flat parts are never mixed on one
    // button.
    const bool bSplit = dataIn.m_bSplitDropDown;
    CExtBitmap& bmpFace = bSplit ? m_bmpPushButtonSplitMain : m_bmpPushButton;
    if (bmpFace.IsEmpty() || (bSplit && m_bmpPushButtonSplitArrow.IsEmpty()))
    {
        CExtPaintManagerOffice2003::PaintPushButtonPart(dc, dataIn);
        return;
    }
    PushButtonPaintData data = dataIn;
    // The values 4 and 5 matter here just for being non-zero: the arrow part of date pickers and
    // tool boxes is made two pixels narrower below.
    const int nKind = IsKindOfClassNamed(data.m_pOwner, ext_class_name::kDatePickerWnd) ? 4
                      : IsKindOfClassNamed(data.m_pOwner, ext_class_name::kToolBoxWnd)  ? 5
                                                                                        : 0;
    // The skins are blended, so what lies beneath shows through, and a button that is a window
    // needs its background painted first. This is left out for a transparent button and while a
    // button is being painted into a popup.
    CWnd* pWnd = dynamic_cast<CWnd*>(data.m_pOwner);
    if (pWnd != nullptr && theme_bars::GetButtonPaintedIntoPopup() == nullptr && !data.m_bTransparentBackground)
        CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, pWnd, 0);

    // Both arrays use the same index: 0 for the plain face, 2 for the main part of a split button
    // and 4 for its arrow part. Cell height and padding must come from the same entry.
    const int nFaceHeight = m_arrPushButtonMetric[bSplit ? 2 : 0];
    const RECT& rcFacePadding = m_arrRcPushButtonPadding[bSplit ? 2 : 0];
    if (!data.m_bEnabled)
    {
        data.m_bDrawFocusRect = false;
        data.m_bHover = false;
        data.m_bIndeterminate = false;
    }
    // The result is also the cell number in the skin. Disabled outranks pushed, pushed outranks
    // hover, and the default look appears only when none of these applies.
    const int nState = !data.m_bEnabled ? 4 : data.m_bPushed ? 2 : data.m_bHover ? 1 : data.m_bDefaultButton ? 3 : 0;
    int nFaceCell = nState, nArrowCell = nState;
    // The part in use keeps its state's cell and the other one gets cell 5. If the drop-down part
    // is pushed and nState is 2, the arrow uses cell 2 and the face cell 5; when just the main
    // part is hovered, the face uses cell 1 and the arrow cell 5.
    if (bSplit && (nState == 1 || nState == 2))
        (data.m_bDropDownPartPushed ? nFaceCell : nArrowCell) = 5;

    // The extent is asked for with true because this body splits the button horizontally whatever
    // m_bHorizontal says. An extent of 11 becomes 9 for a date picker or tool box.
    int nExtent = GetDropDownButtonExtent(data.m_pOwner, true);
    if (nKind != 0)
        nExtent -= 2;
    CRect rcContent(data.m_rcButton), rcArrowPart(data.m_rcButton);
    if (data.m_bDropDown)
    {
        // The parts meet without a shared column here, unlike in SplitDropDown. A button from 0 to
        // 100 with an extent of 11 has its content from 0 to 89 and its arrow from 89 to 100.
        rcArrowPart.left = rcArrowPart.right - nExtent;
        rcContent.right = rcArrowPart.left;
    }
    HDC hDC = dc.GetSafeHdc();
    if (bSplit)
    {
        m_bmpPushButtonSplitArrow.AlphaBlendSkin(
            hDC, rcArrowPart, PushButtonSkinCell(m_bmpPushButtonSplitArrow, nArrowCell, m_arrPushButtonMetric[4]),
            m_arrRcPushButtonPadding[4], CExtBitmap::SKIN_STRETCH, true, true, 255);
        bmpFace.AlphaBlendSkin(hDC, rcContent, PushButtonSkinCell(bmpFace, nFaceCell, nFaceHeight), rcFacePadding,
                               CExtBitmap::SKIN_STRETCH, true, true, 255);
    }
    else
        bmpFace.AlphaBlendSkin(hDC, data.m_rcButton, PushButtonSkinCell(bmpFace, nFaceCell, nFaceHeight), rcFacePadding,
                               CExtBitmap::SKIN_STRETCH, true, true, 255);

    // The arrow, unless the button asks for a drop-down part without one.
    if (data.m_bDropDown && !data.m_bNoDropDownArrow)
    {
        // The arrow moves just when the drop-down part itself is pushed; pushing the main part
        // leaves it in place.
        CRect rcArrow(rcArrowPart);
        if (data.m_bDropDownPartPushed)
            rcArrow.OffsetRect(GetPushedContentOffset());
        if (data.IsRightToLeft() && (rcArrow.Width() & 1) == 0)
            rcArrow.right += 1;
        const int nEntry = data.m_bEnabled ? 6 : 7;
        const COLORREF clrArrow = m_nClrIdXpItem[nEntry] != -1
                                      ? static_cast<COLORREF>(m_nClrIdXpItem[nEntry])
                                      : GetColor(data.m_bEnabled ? COLOR_BTNTEXT : 1017, data.m_pOwner, data.m_lParam);
        const COLORREF arrColors[2] = {0, clrArrow};
        PaintGlyphCentered(&dc, rcArrow, data.m_bHorizontal ? g_glyphCustomizeArrow : g_glyphCustomizeArrow270,
                           arrColors);
    }
    const COLORREF clrOldText = dc.GetTextColor();
    const COLORREF clrOldBk = dc.GetBkColor();
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    // No background colour is passed because the blended face has no single colour to name, and
    // the last argument selects the dotted focus frame. rcContent ends where the arrow part
    // begins.
    PaintPushButtonContent(*this, dc, data, rcContent, COLORREF(-1), true);
    dc.SetBkMode(nOldBkMode);
    dc.SetBkColor(clrOldBk);
    dc.SetTextColor(clrOldText);
}

// The Release 1 colour line: a disabled caption in the skin's grey.
static void PaintWithRelease1Preset(CExtPaintManagerOffice2007_Impl& pm, CDC& dc,
                                    CExtPaintManager::PushButtonPaintData& dataIn)
{
    CExtPaintManager::PushButtonPaintData data = dataIn;
    // A disabled colour set by the caller is kept; the grey fills in only where none was given.
    if (data.m_clrDisabledText == COLORREF(-1))
        data.m_clrDisabledText = RGB(141, 141, 141);
    // The call names the skin class explicitly. The managers that use this helper override
    // PaintPushButtonPart, and calling through their override would lead straight back here
    // without end.
    pm.CExtPaintManagerOffice2007_Impl::PaintPushButtonPart(dc, data);
}

void CExtPaintManagerOffice2007_R1::PaintPushButtonPart(CDC& dc, PushButtonPaintData& data)
{
    PaintWithRelease1Preset(*this, dc, data);
}

void CExtPaintManagerOffice2007_R2_LunaBlue::PaintPushButtonPart(CDC& dc, PushButtonPaintData& data)
{
    PaintWithRelease1Preset(*this, dc, data);
}

void CExtPaintManagerOffice2007_R2_Silver::PaintPushButtonPart(CDC& dc, PushButtonPaintData& data)
{
    PaintWithRelease1Preset(*this, dc, data);
}

// The dark colour line: light captions where the button sits on the dark
// skin (bars, menu bars, plain windows), the skin's grey when disabled. The
// preset works on a copy: the caller's record keeps its colours.
bool CExtPaintManagerOffice2007_R2_Obsidian::IsOnDarkSurface(CObject* pOwner)
{
    // Decides by what lies behind the button, from the special cases to the general one. A button
    // without an owner is taken to be on the dark skin.
    if (pOwner == nullptr)
        return true;
    const bool bMdiRight = IsKindOfClassNamed(pOwner, ext_class_name::kBarMdiRightButton);
    if (bMdiRight)
        return true;
    CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(pOwner);
    if (pButton != nullptr && IsKindOfClassNamed(pOwner, ext_class_name::kBarButton))
    {
        // A button that is being painted into a popup stands on the popup's surface, whatever bar
        // it belongs to, so this test must come before the bar is looked at.
        if (pOwner == theme_bars::GetButtonPaintedIntoPopup())
            return false;
        CObject* pBar = pButton->GetBarOrNull();
        if (pBar == nullptr)
            return false;
        // A ribbon page passes the menu-bar test as well but does not count as dark, so it has to
        // be singled out inside this branch.
        if (IsKindOfClassNamed(pBar, ext_class_name::kMenuControlBar))
            return !IsKindOfClassNamed(pBar, ext_class_name::kRibbonPage);
        // The two cases read different option bits with opposite meaning. Without a dock bar the
        // surface is dark unless bit 0x4 is set; with one it is dark only if bit 0x8 is set. With
        // no bits set, the first case gives true and the second false.
        const DWORD dwOptions = theme_bars::GetToolBarOptionBits(pBar);
        return theme_bars::GetDockBar(pBar) == nullptr ? (dwOptions & 0x4) == 0 : (dwOptions & 0x8) != 0;
    }
    // Other owners count as dark unless they are popups, menu bars or date pickers. The bar-button
    // test covers an owner of that class which did not offer the services interface above.
    return !IsKindOfClassNamed(pOwner, ext_class_name::kBarButton) &&
           !IsKindOfClassNamed(pOwner, ext_class_name::kPopupBaseWnd) &&
           !IsKindOfClassNamed(pOwner, ext_class_name::kMenuControlBar) &&
           !IsKindOfClassNamed(pOwner, ext_class_name::kDatePickerWnd);
}

void CExtPaintManagerOffice2007_R2_Obsidian::PaintPushButtonPart(CDC& dc, PushButtonPaintData& dataIn)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPushButtonPart(dc, dataIn);
        return;
    }
    // Real CButton controls skip the preset. IsOnDarkSurface would otherwise report a plain button
    // control as dark, and its caption would turn white on the button's own skinned face.
    if (dynamic_cast<CButton*>(dataIn.m_pOwner) != nullptr)
    {
        PaintSkinnedPushButton(dc, dataIn);
        return;
    }
    PushButtonPaintData data = dataIn;
    // White is set for the resting state only. The caption code uses m_clrNormalText as the
    // substitute for missing hover and pushed colours, so setting it in those states would put
    // white text on the highlighted face too.
    if (!data.m_bHover && !data.m_bPushed && !data.m_bDropDownPartPushed && data.m_clrNormalText == COLORREF(-1) &&
        IsOnDarkSurface(data.m_pOwner))
        data.m_clrNormalText = RGB(255, 255, 255);
    if (data.m_clrDisabledText == COLORREF(-1))
        data.m_clrDisabledText = RGB(141, 141, 141);
    PaintSkinnedPushButton(dc, data);
}

// The Office 2010 black colour line: the dark preset with a light grey
// caption, which the captioned buttons at the right end of the ribbon's tab
// row get as well. The preset works on a copy: the caller's record keeps its
// colours.
bool CExtPaintManagerOffice2010_R2_Black::IsCaptionedRibbonRightButton(CObject* pOwner)
{
    // The cast is tested first because the later conditions use pButton. An empty button text is
    // enough to say no, which leaves buttons that show just an icon out of the preset.
    CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(pOwner);
    if (pButton == nullptr || !IsKindOfClassNamed(pOwner, ext_class_name::kBarButton) ||
        !IsKindOfClassNamed(pButton->GetBarOrNull(), ext_class_name::kRibbonPage) || pButton->GetButtonText().IsEmpty())
        return false;
    // The ribbon node may be null or of another kind; the cast then gives null and the answer is
    // false.
    CExtRibbonNodeThemeServices* pNode = dynamic_cast<CExtRibbonNodeThemeServices*>(pButton->GetRibbonNode());
    return pNode != nullptr &&
           IsKindOfClassNamed(pNode->GetParentNode(), ext_class_name::kRibbonNodeRightButtonsCollection);
}

void CExtPaintManagerOffice2010_R2_Black::PaintPushButtonPart(CDC& dc, PushButtonPaintData& dataIn)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPushButtonPart(dc, dataIn);
        return;
    }
    if (dynamic_cast<CButton*>(dataIn.m_pOwner) != nullptr)
    {
        PaintSkinnedPushButton(dc, dataIn);
        return;
    }
    PushButtonPaintData data = dataIn;
    // Same rule as in the dark 2007 line, with RGB 220 in place of white: the preset applies at
    // rest only and never replaces a normal colour that the caller has set.
    if (!data.m_bHover && !data.m_bPushed && !data.m_bDropDownPartPushed && data.m_clrNormalText == COLORREF(-1) &&
        (CExtPaintManagerOffice2007_R2_Obsidian::IsOnDarkSurface(data.m_pOwner) ||
         IsCaptionedRibbonRightButton(data.m_pOwner)))
        data.m_clrNormalText = RGB(220, 220, 220);
    if (data.m_clrDisabledText == COLORREF(-1))
        data.m_clrDisabledText = RGB(141, 141, 141);
    PaintSkinnedPushButton(dc, data);
}

// The Office 2010 MDI document buttons on a ribbon bar.
int CExtPaintManagerOffice2010_Impl::GetRibbonMdiButtonIcon(const PushButtonPaintData& data)
{
    // Returns an index from 0 to 2 into m_arrIconMdiButton2010, or -1 to ask for ordinary
    // painting. All conditions must hold: an MDI right button, on a ribbon bar, that shows the MDI
    // document buttons.
    if (!IsKindOfClassNamed(data.m_pOwner, ext_class_name::kBarMdiRightButton))
        return -1;
    CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(data.m_pOwner);
    CObject* pBar = pButton != nullptr ? pButton->GetBarOrNull() : nullptr;
    CExtRibbonBarThemeServices* pRibbonBar = dynamic_cast<CExtRibbonBarThemeServices*>(pBar);
    if (pRibbonBar == nullptr || !IsKindOfClassNamed(pBar, ext_class_name::kRibbonBar) ||
        !pRibbonBar->IsMdiDocumentButtonsShown())
        return -1;
    // Maximize and restore share icon 1; another command gives -1 and keeps the normal look.
    switch (data.m_nSysCmdId)
    {
    case SC_MINIMIZE:
        return 0;
    case SC_MAXIMIZE:
    case SC_RESTORE:
        return 1;
    case SC_CLOSE:
        return 2;
    default:
        return -1;
    }
}

void CExtPaintManagerOffice2010_Impl::PaintPushButtonMdiRight(CDC& dc, PushButtonPaintData& dataIn)
{
    const int nIcon = GetRibbonMdiButtonIcon(dataIn);
    if (nIcon < 0)
    {
        PaintPushButtonPart(dc, dataIn);
        return;
    }
    // A copy: the caller's icon and rectangle stay as they are.
    PushButtonPaintData data = dataIn;
    // The icon is taken off the copy so that the ribbon painter draws the face without it; the
    // matching 2010 icon is added afterwards.
    data.m_pIcon = nullptr;
    const CRect rcButton(dataIn.m_rcButton);
    // Only the face is enlarged, by three pixels to the left and top and one to the right and
    // bottom. A button of (100, 5, 120, 25) gets a face of (97, 2, 121, 26).
    data.m_rcButton = CRect(rcButton.left - 3, rcButton.top - 3, rcButton.right + 1, rcButton.bottom + 1);
    PaintRibbonPushButton(dc, data);
    // Back to the real rectangle, so the icon is placed within the button's own bounds less its
    // padding and the larger face does not shift it.
    data.m_rcButton = rcButton;
    CRect rcContent(rcButton);
    rcContent.DeflateRect(&data.m_rcContentPadding);
    if (rcContent.IsRectEmpty())
        return;
    // The icon belongs to the manager and is just pointed to. The caption and focus rectangles
    // serve the call's signature and are dropped afterwards: this path draws neither text nor
    // focus frame of its own.
    data.m_pIcon = &m_arrIconMdiButton2010[nIcon];
    CRect rcCaption(rcContent), rcFocus(rcContent);
    PaintPushButtonIcon(dc, rcContent, rcCaption, rcFocus, data);
    data.m_pIcon = nullptr;
}

// ---------------------------------------------------------------------------
// Native theme: push buttons through the visual styles, "BUTTON" part 1 for
// dialog buttons, date pickers and tool boxes, the "TOOLBAR" parts for bar
// buttons and popup menus, a highlight fill for menu-bar items. A drawing
// call that fails paints the base body under what follows.

namespace {

// The visual-styles parts.
constexpr int kNativeButtonPushButton = 1;
constexpr int kNativeToolBarButton = 1;
constexpr int kNativeToolBarDropDownButton = 2;
constexpr int kNativeToolBarSplitButton = 3;
constexpr int kNativeToolBarSplitDropDown = 4;

// 0 no owner or another object, 1 a tool-bar button, 2 a menu-bar item, 3 a
// popup menu, 4 a date picker, 5 a tool box.
int NativeButtonOwnerKind(const PushButtonPaintData& data)
{
    // Without an owner the button is drawn like a dialog button, with the "BUTTON" part.
    if (data.m_pOwner == nullptr)
        return 0;
    // A slider bar button (lParam 7) counts as no bar button.
    if (IsKindOfClassNamed(data.m_pOwner, ext_class_name::kBarButton) && data.m_lParam != 7)
    {
        CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(data.m_pOwner);
        CObject* pBar = pButton != nullptr ? pButton->GetBarOrNull() : nullptr;
        return IsKindOfClassNamed(pBar, ext_class_name::kMenuControlBar) ? 2 : 1;
    }
    if (IsKindOfClassNamed(data.m_pOwner, ext_class_name::kPopupMenuWnd))
        return 3;
    if (IsKindOfClassNamed(data.m_pOwner, ext_class_name::kDatePickerWnd))
        return 4;
    if (IsKindOfClassNamed(data.m_pOwner, ext_class_name::kToolBoxWnd))
        return 5;
    return 0;
}

// The state of a "TOOLBAR" button or split main part: disabled 4, pushed and
// not checked 3, else 1 (or 2 when bHot), plus 4 when checked.
int NativeToolBarState(const PushButtonPaintData& data, bool bHot)
{
    // Disabled wins over checked. A button that is pushed and checked stays in the checked states:
    // hot it gives 2 + 4 = 6, otherwise 1 + 4 = 5. State 3 is left to a pushed button that is not
    // checked.
    if (!data.m_bEnabled)
        return 4;
    if (data.m_bPushed && !data.m_bChecked)
        return 3;
    return (bHot ? 2 : 1) + (data.m_bChecked ? 4 : 0);
}

} // namespace

void CExtPaintManagerNativeXP::PaintPushButtonPart(CDC& dc, PushButtonPaintData& dataIn)
{
    if (::IsRectEmpty(&dataIn.m_rcButton))
        return;
    // The theme object sits in the global paint manager and is shared. The handle that
    // OpenThemeForWindow caches in it is released by CloseCachedTheme further down, so a return
    // added between the two would leave it open.
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    // Without active theming the base body does the whole job, including its own check for ribbon
    // buttons, which is why this test can come first.
    if (!ux.IsControlThemingActive())
    {
        CExtPaintManager::PaintPushButtonPart(dc, dataIn);
        return;
    }
    if (DelegatesToRibbon(dataIn))
    {
        PaintRibbonPushButton(dc, dataIn);
        return;
    }
    // An indeterminate button shows pushed: on this copy only, the caller's
    // record stays as it was.
    PushButtonPaintData data = dataIn;
    if (data.m_bIndeterminate)
        data.m_bPushed = true;
    const bool bRtl = data.IsRightToLeft();
    const int nKind = NativeButtonOwnerKind(data);
    CWnd* pWnd = dynamic_cast<CWnd*>(data.m_pOwner);
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;

    // The drop-down part: the last w pixels (the first in right-to-left
    // layout), the bottom ones of a vertical button; no overlap.
    CRect rcMain(data.m_rcButton), rcDrop(0, 0, 0, 0);
    if (data.m_bDropDown)
    {
        // A horizontal button from 0 to 40 with an extent of 11 splits at 29 in left-to-right
        // layout and at 11 in right-to-left layout.
        const int nExtent = GetDropDownButtonExtent(data.m_pOwner, data.m_bHorizontal);
        rcDrop = data.m_rcButton;
        if (!data.m_bHorizontal)
        {
            rcDrop.top = rcDrop.bottom - nExtent;
            rcMain.bottom = rcDrop.top;
        }
        else if (bRtl)
        {
            rcDrop.right = rcDrop.left + nExtent;
            rcMain.left = rcDrop.right;
        }
        else
        {
            rcDrop.left = rcDrop.right - nExtent;
            rcMain.right = rcDrop.left;
        }
    }

    const COLORREF clrOldText = dc.GetTextColor();
    const COLORREF clrOldBk = dc.GetBkColor();
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    // Once set, the remaining theme parts are skipped, because they would otherwise be painted
    // over the complete base button.
    bool bBaseBodyPainted = false;
    // One themed part; the base body under the rest when it fails.
    const auto drawPart = [&](int nPart, int nState, const RECT& rc) {
        if (bBaseBodyPainted)
            return;
        if (FAILED(ux.DrawThemeBackground(dc.GetSafeHdc(), nPart, nState, &rc, &rc)))
        {
            bBaseBodyPainted = true;
            // The base body gets dataIn, not the copy, so an indeterminate button shows its
            // indeterminate look there instead of the pushed one set above. The content is still
            // painted again after it.
            CExtPaintManager::PaintPushButtonPart(dc, dataIn);
        }
    };
    if (nKind == 0 || nKind == 4 || nKind == 5)
    {
        // A failed open marks the base body as painted, which turns the drawPart call below into a
        // no-op.
        if (ux.OpenThemeForWindow(hWnd, L"BUTTON") == nullptr)
        {
            bBaseBodyPainted = true;
            CExtPaintManager::PaintPushButtonPart(dc, dataIn);
        }
        // Order sets the priority: the focused or default look appears only when the button is
        // neither disabled, pressed nor hovered. Pushing the drop-down part presses the whole
        // face, since one part covers the entire button here.
        const int nState = !data.m_bEnabled                                   ? PBS_DISABLED
                           : (data.m_bPushed || data.m_bDropDownPartPushed)   ? PBS_PRESSED
                           : data.m_bHover                                    ? PBS_HOT
                           : (data.m_bDrawFocusRect || data.m_bDefaultButton) ? PBS_DEFAULTED
                                                                              : PBS_NORMAL;
        drawPart(kNativeButtonPushButton, nState, data.m_rcButton);
        if (data.m_bDropDown && !data.m_bNoDropDownArrow)
        {
            CRect rcArrow(rcDrop);
            if (data.m_bHorizontal)
                rcArrow.OffsetRect(-1, 0);
            else
                rcArrow.OffsetRect(0, -1);
            if (data.m_bSplitDropDown)
            {
                // A two-pixel etched line where the drop-down part begins.
                CRect rcSeparator(rcArrow);
                // The line sits on the edge facing the main part: the right edge of the drop-down
                // part in right-to-left layout, otherwise the left one. At two pixels wide,
                // Draw3dRect yields one shadow column beside one light column, and four pixels are
                // left free at each end.
                if (data.m_bHorizontal)
                {
                    if (bRtl)
                        rcSeparator.left = rcSeparator.right - 2;
                    else
                        rcSeparator.right = rcSeparator.left + 2;
                    rcSeparator.DeflateRect(0, 4);
                }
                else
                {
                    rcSeparator.bottom = rcSeparator.top + 2;
                    rcSeparator.DeflateRect(4, 0);
                }
                dc.Draw3dRect(&rcSeparator, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_WINDOW));
            }
            if (bRtl && (rcArrow.Width() & 1) != 0)
                rcArrow.right += 1;
            PaintDropDownArrow(*this, dc, data, rcArrow,
                               ::GetSysColor(data.m_bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        }
    }
    else if (nKind == 1 || nKind == 3)
    {
        if (ux.OpenThemeForWindow(hWnd, L"TOOLBAR") == nullptr)
        {
            bBaseBodyPainted = true;
            CExtPaintManager::PaintPushButtonPart(dc, dataIn);
        }
        if (!data.m_bDropDown)
            drawPart(kNativeToolBarButton, NativeToolBarState(data, data.m_bHover), data.m_rcButton);
        else if (data.m_bNoDropDownArrow)
            ;
        else if (data.m_bSplitDropDown)
        {
            // The main part also looks hot while the drop-down part is pushed, so both still read
            // as one button.
            drawPart(kNativeToolBarSplitButton, NativeToolBarState(data, data.m_bHover || data.m_bDropDownPartPushed),
                     rcMain);
            // Only the drop-down part's own flag presses it; a pushed main part does not. A
            // checked and hovered button gives 4 + 2 = 6.
            const int nDropState = !data.m_bEnabled             ? 4
                                   : data.m_bDropDownPartPushed ? 3
                                                                : (data.m_bChecked ? 4 : 0) + (data.m_bHover ? 2 : 1);
            drawPart(kNativeToolBarSplitDropDown, nDropState, rcDrop);
        }
        else
        {
            // The first part carries the button's state over the whole rectangle. The second is
            // laid over its end for the arrow and therefore needs just the normal or the disabled
            // state.
            drawPart(kNativeToolBarDropDownButton,
                     NativeToolBarState(data, data.m_bHover || data.m_bDropDownPartPushed), data.m_rcButton);
            drawPart(kNativeToolBarSplitDropDown, data.m_bEnabled ? 1 : 4, rcDrop);
        }
    }
    else if (data.m_bEnabled && (data.m_bHover || data.m_bPushed))
        dc.FillSolidRect(&data.m_rcButton, ::GetSysColor(COLOR_HIGHLIGHT));
    // Has to follow the last drawPart call, as the parts are drawn through the cached handle.
    ux.CloseCachedTheme();

    // Cleared this late because the state choices above test m_bEnabled before hover and focus;
    // from here on the flags matter for the content, which would draw a focus frame on a disabled
    // button.
    if (!data.m_bEnabled)
    {
        data.m_bDrawFocusRect = false;
        data.m_bHover = false;
    }
    PaintPushButtonContent(*this, dc, data, rcMain, COLORREF(-1), false);
    dc.SetBkMode(nOldBkMode);
    dc.SetBkColor(clrOldBk);
    dc.SetTextColor(clrOldText);
}

void CExtPaintManagerNativeXP::PaintPushButtonText(CDC& dc, const RECT& rcCaption, PushButtonPaintData& data)
{
    // System colours are used under the same condition as the themed face. With theming off, the
    // caption takes the manager's colours and so matches the base body.
    PaintPushButtonCaption(*this, dc, rcCaption, data, false, g_PaintManager.m_UxTheme.IsControlThemingActive());
}

void CExtPaintManagerNativeXP::PaintPushButtonIcon(CDC& dc, const RECT& rcClient, RECT& rcCaption, RECT& rcFocus,
                                                   PushButtonPaintData& data)
{
    PaintPushButtonIconBody(*this, dc, rcClient, rcCaption, rcFocus, data, false);
}

// ---------------------------------------------------------------------------
// Tracked bar buttons: the background of a bar button whose menu is open,
// nothing of its own in the base look, a gradient in the Office 2003 line.

void CExtPaintManager::PaintMenuTrackedButtonBackground(CDC&, CObject*, LPARAM) {}

bool CExtPaintManager::IsMenuCombinedAreaAllowed() const
{
    return false;
}

void CExtPaintManager::PaintMenuCombinedArea(CDC&, const RECT&, CObject*, LPARAM) {}

bool CExtPaintManagerOffice2003::IsMenuCombinedAreaAllowed() const
{
    return !const_cast<CExtPaintManagerOffice2003*>(this)->IsHighContrast();
}

void CExtPaintManagerOffice2003::PaintMenuCombinedArea(CDC& dc, const RECT& rcArea, CObject* pHelperSrc, LPARAM lParam)
{
    // IsMenuCombinedAreaAllowed looks at high contrast alone, so the colour depth has to be tested
    // here as well. The colours are the pair PaintMenuTrackedButtonBackground uses, which lets the
    // area match the button.
    if (::IsRectEmpty(&rcArea) || IsHighContrast() || dc.GetDeviceCaps(BITSPIXEL) <= 8)
        return;
    FillGradientRect(&dc, rcArea, GetColor(3044, pHelperSrc, lParam), GetColor(3043, pHelperSrc, lParam), true, 256);
}

// Paints one of three layouts: a menu-bar item over a base colour, another button on a horizontal
// bar with a plain inner gradient, or a button on a vertically docked bar with a gradient, a solid
// rest and a frame.
void CExtPaintManagerOffice2003::PaintMenuTrackedButtonBackground(CDC& dc, CObject* pButton, LPARAM lParam)
{
    if (IsHighContrast() || dc.GetDeviceCaps(BITSPIXEL) <= 8)
        return;
    CExtBarButtonThemeServices* pServices = dynamic_cast<CExtBarButtonThemeServices*>(pButton);
    if (pServices == nullptr)
        return;
    CRect rcButton;
    pServices->GetRect(rcButton);
    CObject* pBar = pServices->GetBarOrNull();
    const bool bHorz = !theme_bars::IsDockedVertically(pBar);
    CRect rcGradient(rcButton);
    rcGradient.DeflateRect(1, 1);
    // The gradient is at least 21 pixels high. On a vertical bar its height comes from the
    // button's width, so it keeps the proportions it has on a horizontal one: a button 24 wide and
    // 60 high at top 0 gets a gradient from 1 to 25.
    rcGradient.bottom = rcGradient.top + std::max(21, bHorz ? rcButton.Height() : rcButton.Width());
    const COLORREF clrLight = GetColor(3043, pButton, lParam);
    const COLORREF clrDark = GetColor(3044, pButton, lParam);
    // Every gradient runs from the light colour at the top.
    auto fillGradient = [&](const RECT& rc) { FillGradientRect(&dc, rc, clrDark, clrLight, true, 256); };
    if (bHorz)
    {
        if (IsKindOfClassNamed(pBar, ext_class_name::kMenuControlBar))
        {
            // Starting one pixel down with a height reduced by one, this fill reaches the bottom
            // edge of the button, while one column stays free on either side.
            dc.FillSolidRect(rcButton.left + 1, rcButton.top + 1, rcButton.Width() - 2, rcButton.Height() - 1,
                             GetColor(2001, pButton, lParam));
            // The button's last row keeps the menu colour.
            const int nSaved = dc.SaveDC();
            // The gradient is measured from the deflated top and can pass the button's bottom. For
            // a button from 0 to 22 it runs from 1 to 23, and rows 21 and 22 are clipped away.
            // SaveDC and RestoreDC keep the caller's clipping unchanged.
            dc.ExcludeClipRect(rcGradient.left, rcButton.bottom - 1, rcGradient.right, rcGradient.bottom);
            fillGradient(rcGradient);
            dc.RestoreDC(nSaved);
        }
        else
        {
            CRect rcInner(rcButton);
            rcInner.DeflateRect(1, 1);
            fillGradient(rcInner);
        }
        return;
    }
    fillGradient(rcGradient);
    // The rest of a tall button continues in the dark colour the gradient ends with, so no edge
    // shows between them.
    if (rcGradient.bottom < rcButton.bottom)
        dc.FillSolidRect(rcGradient.left, rcGradient.bottom, rcGradient.Width(), rcButton.bottom - rcGradient.bottom,
                         clrDark);
    // Only this vertical path draws a frame, and it leaves out colour buttons and buttons that ask
    // for none.
    if (!IsKindOfClassNamed(pButton, ext_class_name::kBarColorButton) && !pServices->IsNoFrame())
    {
        const COLORREF clrFrame = GetColor(2008, pButton, lParam);
        dc.Draw3dRect(&rcButton, clrFrame, clrFrame);
    }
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
    // The extent is measured along the direction in which the button is split: glyph width for a
    // horizontal button, height of the turned glyph for a vertical one. The 6 leaves three pixels
    // on each side of the centred arrow, so a glyph five pixels wide gives 11. The object is
    // ignored.
    return bHorz ? g_glyphCustomizeArrow.GetWidth() + 6 : g_glyphCustomizeArrow270.GetHeight() + 6;
}
