// Tabs: the items, the strip's area, client area and border, the strip
// buttons and the metrics of tab strips, in the base, XP, Office 2003 and
// Studio looks (Studio 2005 outlines with cut corners, Studio 2008's visual
// style parts or plain outlines, Studio 2010's generated state skins), the native theme (the visual style's "TAB" parts, turned to
// face the pages on every side) and the Office 2007/2010 skin engine (tab
// skins, tinted for custom colours).
#include "toolkit/theme/core/paint_tabs.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <uxtheme.h>

namespace {

// A one-pixel polyline in its own pen, the last point excluded.
void PenPolyline(HDC hDC, COLORREF clr, std::initializer_list<POINT> points)
{
    // The pen is created for this one line and deleted after the old object is back in the device
    // context, because GDI does not delete a pen that is still selected.
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
    HGDIOBJ hOld = ::SelectObject(hDC, hPen);
    // The list must hold at least one point, since the first is read without a test. With just one
    // point nothing is drawn.
    const POINT* p = points.begin();
    ::MoveToEx(hDC, p->x, p->y, nullptr);
    // LineTo draws up to its end point but not the point itself. A corner is therefore drawn by
    // the segment that starts there, and just the last point of the list stays blank. With {{R -
    // 1, T}, {R - 1, B - 1}} the lowest pixel drawn is in row B - 2, so callers give ends one past
    // the last pixel they want.
    for (++p; p != points.end(); ++p)
        ::LineTo(hDC, p->x, p->y);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hPen);
}

// The body of the base and XP themes. stripColors: the colour ids of what
// unselected items show through: the strip's client area (and, for the XP
// line, the two ends of the Office 2003 docking band, which docked strips
// show).
void PaintTabItemClassic(CExtPaintManager& pm, bool bXp, std::initializer_list<int> stripColors, CDC& dc,
                         const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected, bool bCenteredText,
                         bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode, const RECT& rcEntireItem,
                         int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pOwner,
                         int nItemIndex, COLORREF clrText, COLORREF clrBk, COLORREF clrLight, COLORREF clrDark,
                         COLORREF clrSeparator, bool bComposited)
{
    // The owner's state is collected once here, and the colours are settled from it before the
    // shared painter is called. From then on kNoColor means "not given by the caller, take the
    // theme's".
    const TabItemOwner owner = ResolveTabItemOwner(pOwner, nItemIndex, pIcon);
    if (owner.bFlashing)
    {
        // A flashing caption is drawn in the selected shape, and its two colours replace the
        // arguments. This has to happen before the kNoColor tests below, or the theme's defaults
        // would be worked out for the wrong state.
        bSelected = true;
        clrText = owner.clrFlashText;
        clrBk = owner.clrFlashBack;
    }
    auto color = [&](int nColor) { return pm.GetColor(nColor, pOwner, nItemIndex); };
    if (clrText == kNoColor)
    {
        // The ink depends on what lies under the label. Grouped and selected items have their own
        // fill and take the button text colour, while an unselected item lets the strip show
        // through and takes a strip colour that is then checked for contrast.
        if (owner.bEnabled)
        {
            // Read the nested choice from the left: grouped or selected gives the button text
            // colour, otherwise XP gives the shadow colour and the base theme the highlight
            // colour.
            clrText = color(bGroupedMode || bSelected ? COLOR_BTNTEXT : bXp ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
            // An unselected label is drawn on the strip, in a colour of the
            // strip's own scheme (the base theme's highlight on the shadow,
            // the XP theme's shadow on its light strip) that need not read
            // there: it turns as far towards black or white as it takes.
            if (!bGroupedMode && !bSelected)
                for (const int nStripColor : stripColors)
                    clrText = ReadableInk(clrText, color(nStripColor), 4.5);
        }
        else if (bXp || bGroupedMode || bSelected)
            clrText = color(1017);
        else
            clrText = color(COLOR_BTNFACE);
    }
    // Just the ungrouped XP item takes colour 2000. Grouped XP items and the base theme's items
    // have the button face as their background.
    if (clrBk == kNoColor)
        clrBk = color(bXp && !bGroupedMode ? 2000 : COLOR_BTNFACE);
    // In grouped mode the light and the dark edge both become the button shadow, so the frame
    // turns into a flat box in one colour. Outside grouped mode the pair of highlight and dark
    // shadow gives the raised look.
    if (clrLight == kNoColor)
        clrLight = color(bGroupedMode ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    if (clrDark == kNoColor)
        clrDark = color(bGroupedMode ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
    if (clrSeparator == kNoColor)
        clrSeparator = color(bXp || bGroupedMode ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
    // This painter asks for an end ellipsis on labels that are too long. The item's rectangle goes
    // in unchanged, as the shared painter does its own growing and deflating.
    PaintTabItemCommon(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, owner.bEnabled, bCenteredText, bGroupedMode,
                       bInGroupActive, bInvertedVerticalMode, owner.bDrawIcon, rcEntireItem, cxItem, cyItem, hFont,
                       lpszText, owner.bNoPrefix, pIcon, owner.pCloseIcon, owner.nCloseState, owner.rcClose, clrText,
                       clrBk, clrLight, clrDark, clrSeparator, true, pOwner, bComposited);
}

// The page-side edge of the border band (0 top, 1 bottom, 2 left, 3 right).
void FillBandAndLine(CDC& dc, const RECT& rcClient, const RECT& rcBand, DWORD dwOrientation, bool bGroupedMode,
                     COLORREF clrClient, COLORREF clrBand, COLORREF clrLine)
{
    // The mask keeps the two low bits of the orientation, so both a raw orientation value and a
    // side that is already reduced to 0 to 3 can be passed.
    FillRectWithEdgeLine(&dc, rcClient, 0, rcBand, static_cast<int>(dwOrientation & 3), bGroupedMode, clrClient,
                         clrBand, clrLine);
}

} // namespace

// ---- the shared painter -------------------------------------------------------------------

void PaintTabItemCommon(CDC& dc, const RECT&, bool bTopLeft, bool bHorz, bool bSelected, bool bEnabled,
                        bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                        bool bDrawIcon, const RECT& rcEntireItem, int, int, HFONT hFont, LPCTSTR lpszText,
                        bool bNoPrefix, CExtCmdIcon* pIcon, CExtCmdIcon* pIconCloseButton, int nCloseButtonState,
                        const RECT& rcCloseButton, COLORREF clrText, COLORREF clrBk, COLORREF clrLight,
                        COLORREF clrDark, COLORREF clrSeparator, bool bEndEllipsis, CObject*, bool bComposited)
{
    // The painting order is shape, icon, text, close button, so the button ends up on top where
    // they overlap. Any of the shape colours may be kNoColor, which leaves that piece out; themes
    // that have already drawn their own skin pass kNoColor for all four and get the content alone.
    const HDC hDC = dc.GetSafeHdc();
    // This copy is grown for the shape alone. The content below starts again from rcEntireItem, so
    // a label does not move when its item becomes selected.
    CRect rc(rcEntireItem);
    if (bGroupedMode)
    {
        // A grouped item is one pixel longer along the strip and two pixels larger on both sides
        // across it. An item at (100, 10, 160, 30) is drawn as (100, 8, 161, 32); its last column
        // is 160, which is also the first column of an item starting there, so neighbours share
        // one frame line.
        if (bHorz)
        {
            rc.right += 1;
            rc.top -= 2;
            rc.bottom += 2;
        }
        else
        {
            rc.bottom += 1;
            rc.left -= 2;
            rc.right += 2;
        }
        // The fill comes before the frame because it covers the whole rectangle, including the
        // pixels the frame is drawn on.
        if (clrBk != kNoColor)
            dc.FillSolidRect(&rc, clrBk);
        if (clrLight != kNoColor && clrDark != kNoColor)
            dc.Draw3dRect(&rc, clrLight, clrDark);
    }
    else if (bSelected)
    {
        // One pixel more on the leading edge and one into the page.
        if (bHorz)
        {
            // The conditional picks which edge moves as well as the direction. On a top strip an
            // item at (50, 4, 110, 24) becomes (49, 4, 110, 25); on a bottom strip it becomes (49,
            // 3, 110, 24).
            rc.left -= 1;
            (bTopLeft ? rc.bottom : rc.top) += bTopLeft ? 1 : -1;
        }
        else
        {
            // The same growth for vertical strips, with the top as the leading edge: the right
            // edge moves into the page on a left strip, the left edge on a right strip.
            rc.top -= 1;
            (bTopLeft ? rc.right : rc.left) += bTopLeft ? 1 : -1;
        }
        // L, T, R and B are the edges after the growth. R and B are exclusive, so the last column
        // and row of the shape are R - 1 and B - 1.
        const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
        if (clrLight != kNoColor && clrDark != kNoColor)
        {
            // Three sides are drawn and the one towards the page is left open. The light line
            // comes first and the dark one second, so a corner pixel that belongs to both ends up
            // dark.
            if (bHorz && bTopLeft)
            {
                // The light line climbs the left side and runs along the top to column R - 1. The
                // dark line then starts on that same corner pixel and goes down to row B - 2.
                PenPolyline(hDC, clrLight, {{L, B}, {L, T}, {R, T}});
                PenPolyline(hDC, clrDark, {{R - 1, T}, {R - 1, B - 1}});
            }
            else if (bHorz)
            {
                // On a bottom strip the light line covers just the left side, starting one row
                // above T. The dark line begins at the lower left corner, overwrites the light
                // pixel there, and ends with row T at the right.
                PenPolyline(hDC, clrLight, {{L, T - 1}, {L, B}});
                PenPolyline(hDC, clrDark, {{L, B - 1}, {R - 1, B - 1}, {R - 1, T - 1}});
            }
            else if (bTopLeft)
            {
                PenPolyline(hDC, clrLight, {{R - 1, T}, {L, T}, {L, B}});
                PenPolyline(hDC, clrDark, {{L, B - 1}, {R - 1, B - 1}});
            }
            else
            {
                PenPolyline(hDC, clrLight, {{L, T}, {R, T}});
                PenPolyline(hDC, clrDark, {{R - 1, T}, {R - 1, B - 1}, {L, B - 1}});
            }
        }
        // The interior reaches the page: no line between them.
        CRect rcInner(L + 1, T + 1, R - 1, B - 1);
        // The page side of the interior is moved out to the full edge, while the other three sides
        // stay one pixel inside the outline. For a top item grown to (49, 4, 110, 25) the fill
        // covers columns 50 to 108 and rows 5 to 24.
        if (bHorz)
            (bTopLeft ? rcInner.bottom : rcInner.top) = bTopLeft ? B : T;
        else
            (bTopLeft ? rcInner.right : rcInner.left) = bTopLeft ? R : L;
        // An item no more than two pixels long leaves nothing between its side lines, so the empty
        // case is tested before filling.
        if (clrBk != kNoColor && !rcInner.IsRectEmpty())
            dc.FillSolidRect(&rcInner, clrBk);
    }
    else if (clrSeparator != kNoColor)
    {
        const CRect& r = rc;
        // Unselected items have no fill. Their one mark is a separator, one pixel thick, in the
        // last column or row along the strip and two pixels short of the item at both of its ends.
        if (bHorz)
        {
            // The test drops the separator when the item is four pixels high or less. From top 4
            // to bottom 24 the line runs from row 6 to row 21, 16 pixels.
            if (r.bottom - 2 > r.top + 2)
                dc.FillSolidRect(r.right - 1, r.top + 2, 1, r.bottom - 2 - (r.top + 2), clrSeparator);
        }
        else if (r.right - 2 > r.left + 2)
        {
            dc.FillSolidRect(r.left + 2, r.bottom - 1, r.right - 2 - (r.left + 2), 1, clrSeparator);
        }
    }

    CRect rcContent(rcEntireItem);
    // This fixed margin is part of the contract with the callers. A theme that wants another
    // content rectangle has to inflate or deflate the item before passing it in.
    rcContent.DeflateRect(2, 2);
    CSize sizeIcon(0, 0);
    // The size stays zero when no icon is to be drawn, and a zero size keeps the text from being
    // moved aside below.
    if (bDrawIcon && pIcon != nullptr)
        sizeIcon = pIcon->GetSize();
    // The text gets what the icon leaves, with a gap of three pixels. With the item's left at 50
    // and an icon 16 wide, the content starts at 52 and the text at 52 + 16 + 3 = 71.
    CRect rcText(rcContent);
    if (bHorz && sizeIcon.cx > 0)
        rcText.left += sizeIcon.cx + 3;
    if (!bHorz && sizeIcon.cy > 0)
        rcText.top += sizeIcon.cy + 3;
    if (pIconCloseButton != nullptr)
    {
        // The label stops where the close button begins. On a vertical strip the same cut is made
        // at the button's top, if the text rectangle reaches that far down.
        if (bHorz)
            rcText.right = std::min(rcText.right, rcCloseButton.left);
        else if (rcText.bottom >= rcCloseButton.top)
            rcText.bottom = rcCloseButton.top;
    }
    // This one test decides both whether text is drawn and how the icon is placed. A label counts
    // as absent when it is empty, when the icon and the close button leave it no room, or when its
    // colour is kNoColor.
    const bool bHasText = lpszText != nullptr && lpszText[0] != '\0' && !IsEmptyArea(rcText) && clrText != kNoColor;

    if (bDrawIcon && pIcon != nullptr)
    {
        // An icon beside a label keeps alignment 4. Without a label it takes 9 for centred
        // captions and 5 otherwise, except that a grouped item which is not the active one stays
        // with 4.
        int nAlignment = 4;
        if (!bHasText && (!bGroupedMode || bInGroupActive))
            nAlignment = bCenteredText ? 9 : 5;
        // An icon longer than the content is left out as a whole, not clipped. Just the length
        // along the strip is tested.
        const bool bFits = bHorz ? rcContent.Width() >= sizeIcon.cx : rcContent.Height() >= sizeIcon.cy;
        // This is a free function without a theme of its own, so the installed paint manager draws
        // the icon. If none is installed the icon is skipped and the text still appears.
        CExtPaintManager* pInstalled = g_PaintManager.CurrentPaintManager();
        if (bFits && pInstalled != nullptr)
            pInstalled->PaintIcon(dc, bHorz, pIcon, rcContent, false, bEnabled, false, nAlignment, false, nullptr,
                                  nullptr, nullptr, kNoColor);
    }

    if (bHasText)
    {
        // The text colour, the background mode and the font are saved here and put back after
        // drawing, as the device context belongs to the caller. A null hFont keeps the font
        // already selected, and then there is nothing to restore.
        const COLORREF clrOldText = ::SetTextColor(hDC, clrText);
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        UINT nFormat = DT_SINGLELINE | DT_VCENTER;
        if (bEndEllipsis)
            nFormat |= DT_END_ELLIPSIS;
        // A line of text never loses its top or bottom pixels to an item
        // whose padding leaves less than the font's height across the
        // line (an unselected ribbon tab): the text rectangle grows evenly
        // to the font's height, the length stays clipped.
        TEXTMETRIC tm = {};
        // The metrics are those of the font selected at this moment, so this must stay after the
        // SelectObject call above.
        if (::GetTextMetrics(hDC, &tm) != FALSE)
        {
            // The two references stand for the edges across the line of text, top and bottom on
            // horizontal strips, left and right on vertical ones, so one calculation serves both.
            LONG& nNear = bHorz ? rcText.top : rcText.left;
            LONG& nFar = bHorz ? rcText.bottom : rcText.right;
            // For a font 16 high and 13 pixels of room the lack is 3: the near edge moves out by 1
            // and the far edge by 3 - 1 = 2, which gives 16 again. Taking the rest for the far
            // edge keeps the odd pixel from being lost.
            const LONG nLack = tm.tmHeight - (nFar - nNear);
            if (nLack > 0)
            {
                nNear -= nLack / 2;
                nFar += nLack - nLack / 2;
            }
        }
        RECT rcDraw = rcText;
        if (bComposited)
        {
            // Composited text needs the theme API's options, because plain GDI text does not write
            // proper alpha there. This path does not use nFormat: it centres the text in every
            // case, prints ampersands as they are, does not turn the text and adds no ellipsis.
            DTTOPTS options = {};
            options.dwSize = sizeof options;
            options.dwFlags = DTT_TEXTCOLOR | DTT_GLOWSIZE | DTT_COMPOSITED;
            options.crText = clrText;
            // The glow flag is set together with a size of 0, which states explicitly that the
            // text has no glow.
            options.iGlowSize = 0;
            ExtDrawText(hDC, lpszText, -1, &rcDraw, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, 0,
                        ::GetDesktopWindow(), L"WINDOW", 0, 0, 0, &options);
        }
        else
        {
            if (bCenteredText)
                nFormat |= DT_CENTER;
            if (bNoPrefix)
                nFormat |= DT_NOPREFIX;
            // Labels on vertical strips are turned by 90 degrees, or by 270 in the inverted
            // vertical mode. The rectangle stays in unturned strip coordinates.
            const int nAngle = bHorz ? 0 : bInvertedVerticalMode ? 270 : 90;
            ExtDrawTextRotated(0, nAngle, hDC, lpszText, -1, &rcDraw, nFormat);
        }
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOldText);
    }

    // A state outside 0 to 3 hides the button, so a negative value can serve for "not shown". The
    // text above was still cut short for it, since that depends on the icon pointer alone.
    if (pIconCloseButton != nullptr && nCloseButtonState >= 0 && nCloseButtonState <= 3 &&
        !IsEmptyArea(rcCloseButton) && ::RectVisible(hDC, &rcCloseButton))
        pIconCloseButton->PaintInRect(g_PaintManager.CurrentPaintManager(), hDC, rcCloseButton, nCloseButtonState, 255);
}

// Draws the glyph for a button's hit-test code and, if wanted, a frame around it. The caller
// chooses the glyph colour for the enabled or disabled state and swaps the two frame colours for a
// pushed button; this function does neither.
void PaintStandardGlyph(CDC& dc, const RECT& rc, LONG nCode, bool, bool bHorz, bool bEnabled, bool bHover, bool bPushed,
                        bool, COLORREF clrGlyph, COLORREF clrLight, COLORREF clrDark, bool bNoFrame)
{
    // The value -1 means no glyph. A code outside -4 to -10 keeps it, and then just the hover or
    // pushed frame can be drawn.
    int nGlyph = -1;
    switch (nCode)
    {
    case -4: // backward: left / up, hollow when disabled
        // The glyph depends on the direction of the strip and on the enabled state: backward on a
        // horizontal strip is glyph 4 when enabled and 19 when disabled, on a vertical strip 2 and
        // 17. The codes from -6 on have no hollow form and show their disabled state through
        // clrGlyph.
        nGlyph = bEnabled ? (bHorz ? 4 : 2) : (bHorz ? 19 : 17);
        break;
    case -5: // forward: right / down
        nGlyph = bEnabled ? (bHorz ? 5 : 3) : (bHorz ? 20 : 18);
        break;
    case -6:
        nGlyph = 9;
        break;
    case -7:
        nGlyph = 1;
        break;
    case -8:
        nGlyph = 45;
        break;
    case -9:
        nGlyph = bHorz ? 53 : 52;
        break;
    case -10:
        nGlyph = bHorz ? 55 : 54;
        break;
    default:
        break;
    }
    CExtPaintManager* pInstalled = g_PaintManager.CurrentPaintManager();
    if (nGlyph >= 0 && pInstalled != nullptr)
    {
        // The glyph's colour goes into the second entry; the first is given no colour.
        const COLORREF arrColors[2] = {kNoColor, clrGlyph};
        pInstalled->PaintGlyphCentered(&dc, rc, *g_pGlyphTable[nGlyph], arrColors);
    }
    // The frame is drawn after the glyph and appears for a hovered or pushed button, unless the
    // caller has painted a background of its own and passes bNoFrame.
    if (!bNoFrame && (bHover || bPushed))
        dc.Draw3dRect(&rc, clrLight, clrDark);
}

// ---- owners ---------------------------------------------------------------------------------

CExtTabWndThemeServices* TabWndServicesOf(CObject* pOwner)
{
    // The result is null both for a null owner and for an object that does not implement the
    // interface, so callers need a single test.
    return pOwner != nullptr ? dynamic_cast<CExtTabWndThemeServices*>(pOwner) : nullptr;
}

// Gathers what the item painters need to know about an item from whichever kind of owner it has.
// An owner that is neither a tab window nor a bar button leaves the state fields at their
// defaults, and just bDrawIcon is worked out for it.
TabItemOwner ResolveTabItemOwner(CObject* pOwner, int nItemIndex, CExtCmdIcon* pIcon)
{
    TabItemOwner owner;
    owner.pTabWnd = TabWndServicesOf(pOwner);
    if (owner.pTabWnd != nullptr)
    {
        owner.bEnabled = owner.pTabWnd->IsTabItemEnabled(nItemIndex);
        owner.pCloseIcon = owner.pTabWnd->GetTabItemCloseButtonIcon(nItemIndex);
        // The rectangle and the state are asked for when there is a close icon. Users of the
        // structure must therefore test pCloseIcon before they rely on rcClose or nCloseState.
        if (owner.pCloseIcon != nullptr)
        {
            owner.rcClose = owner.pTabWnd->GetTabItemCloseButtonRect(nItemIndex);
            owner.nCloseState = owner.pTabWnd->GetTabItemCloseButtonState(nItemIndex);
        }
        // With this extended style bit set, an ampersand in the caption is printed as a character
        // instead of underlining the next one.
        owner.bNoPrefix = (owner.pTabWnd->GetTabWndStyleEx() & 0x04) != 0;
        // The call both tells whether the item is flashing and fills in the two flash colours.
        // Painters read those colours after testing bFlashing.
        owner.bFlashing = owner.pTabWnd->GetTabItemFlashColors(nItemIndex, owner.clrFlashText, owner.clrFlashBack);
    }
    else if (IsKindOfClassNamed(pOwner, ext_class_name::kBarButton))
    {
        // A bar button can also be drawn as a tab, as the ribbon's page tabs are. It has no strip
        // behind it, so it has no item count, close button or flash state.
        owner.bBarButton = true;
        owner.pBarButton = dynamic_cast<CExtBarButtonStateThemeServices*>(pOwner);
        if (owner.pBarButton != nullptr)
            owner.bEnabled = owner.pBarButton->IsButtonEnabled();
    }
    // The style bit 0x2000000 turns icons off for a whole tab window. A true bDrawIcon also
    // guarantees that pIcon is not null, and PaintThemedTabContent uses the pointer without
    // another test on the strength of that.
    owner.bDrawIcon = pIcon != nullptr && !pIcon->IsEmpty() &&
                      (owner.pTabWnd == nullptr || (owner.pTabWnd->GetTabWndStyle() & 0x2000000) == 0);
    return owner;
}

// ---- tab items of the base and XP themes -------------------------------------------------

void CExtPaintManager::PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                                    bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                                    bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxItem, int cyItem,
                                    HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pOwner, int nItemIndex,
                                    COLORREF clrText, COLORREF clrBk, COLORREF clrLight, COLORREF clrDark,
                                    COLORREF clrSeparator, bool bComposited)
{
    // The strip colour handed over is the one PaintTabClientArea fills an ungrouped strip with:
    // the button face in high contrast, the button shadow otherwise. If that fill changes, this
    // has to change too, or the label's contrast is measured against the wrong background.
    PaintTabItemClassic(*this, false, {IsHighContrast() ? COLOR_BTNFACE : COLOR_BTNSHADOW}, dc, rcTabItemsArea,
                        bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode, bInGroupActive, bInvertedVerticalMode,
                        rcEntireItem, cxItem, cyItem, hFont, lpszText, pIcon, pOwner, nItemIndex, clrText, clrBk,
                        clrLight, clrDark, clrSeparator, bComposited);
}

void CExtPaintManagerXP::PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                                      bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                                      bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxItem, int cyItem,
                                      HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pOwner,
                                      int nItemIndex, COLORREF clrText, COLORREF clrBk, COLORREF clrLight,
                                      COLORREF clrDark, COLORREF clrSeparator, bool bComposited)
{
    // The choice between 2001 and 2000 repeats the fill of the XP client area. Colours 3000 and
    // 3001 are added because docked strips show the docking band, so the label is adjusted against
    // three backgrounds in turn.
    PaintTabItemClassic(*this, true, {GetSchemeBitsPerPixel() > 8 ? 2001 : 2000, 3000, 3001}, dc, rcTabItemsArea,
                        bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode, bInGroupActive, bInvertedVerticalMode,
                        rcEntireItem, cxItem, cyItem, hFont, lpszText, pIcon, pOwner, nItemIndex, clrText, clrBk,
                        clrLight, clrDark, clrSeparator, bComposited);
}

// ---- strip backgrounds, buttons and metrics -----------------------------------------------

void CExtPaintManager::PaintTabAreaBackground(CDC& dc, const RECT& rcArea, CObject* pTabWnd, LPARAM lParam)
{
    dc.FillSolidRect(&rcArea, GetColor(COLOR_BTNFACE, pTabWnd, lParam));
}

void CExtPaintManagerOffice2003::PaintTabAreaBackground(CDC& dc, const RECT& rcArea, CObject* pTabWnd, LPARAM lParam)
{
    // Gradients are kept for more than 256 colours. In high contrast and on shallower displays the
    // plain fill of the base theme is used.
    if (IsHighContrast() || GetSchemeBitsPerPixel() <= 8)
    {
        CExtPaintManager::PaintTabAreaBackground(dc, rcArea, pTabWnd, lParam);
        return;
    }
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    // An owner that is not a tab window counts as a top strip.
    const DWORD dwOrientation = pServices != nullptr ? (pServices->GetTabOrientation() & 3) : 0;
    const COLORREF clrOuter = GetColor(COLOR_3DLIGHT, pTabWnd, lParam);
    const COLORREF clrPage = GetColor(COLOR_BTNHIGHLIGHT, pTabWnd, lParam);
    // Vertical gradients run from the bottom (clrFrom) to the top.
    switch (dwOrientation)
    {
    case 0: // top: the outer side above
        // On a top strip the pages are below, so the page colour is the one the gradient starts
        // from at the bottom. The bottom strip swaps the two colours, and the left and right
        // strips do the same with a horizontal gradient.
        FillGradientRect(&dc, rcArea, clrPage, clrOuter, true, 256);
        break;
    case 1:
        FillGradientRect(&dc, rcArea, clrOuter, clrPage, true, 256);
        break;
    case 2: // left: the outer side at the left
        FillGradientRect(&dc, rcArea, clrOuter, clrPage, false, 256);
        break;
    default:
        FillGradientRect(&dc, rcArea, clrPage, clrOuter, false, 256);
        break;
    }
}

bool CExtPaintManager::QueryTabWndHoverTracking(CObject*, LPARAM)
{
    return false;
}

void CExtPaintManager::PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT&, const RECT& rcTabNearBorderArea,
                                          DWORD dwOrientation, bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    const DWORD dwSide = dwOrientation & 3;
    // High contrast takes the button face here as well, so that strip and band have the same
    // colour and unselected labels stand on a known background.
    const COLORREF clrClient =
        GetColor(bGroupedMode || IsHighContrast() ? COLOR_BTNFACE : COLOR_BTNSHADOW, pOwner, lParam);
    const COLORREF clrBand = GetColor(COLOR_BTNFACE, pOwner, lParam);
    // Top and left strips get a highlight line and the others a dark one, which matches a page
    // that is lit from the upper left.
    const COLORREF clrLine =
        GetColor(dwSide == 0 || dwSide == 2 ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW, pOwner, lParam);
    FillBandAndLine(dc, rcClient, rcTabNearBorderArea, dwSide, bGroupedMode, clrClient, clrBand, clrLine);
}

void CExtPaintManagerXP::PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT&, const RECT& rcTabNearBorderArea,
                                            DWORD dwOrientation, bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    const DWORD dwSide = dwOrientation & 3;
    // Above 8 bits per pixel the strip has its own colour 2001. On shallower displays it falls
    // back to 2000, the colour of the band, and then just the line separates the two.
    const COLORREF clrClient = GetColor(GetSchemeBitsPerPixel() > 8 ? 2001 : 2000, pOwner, lParam);
    const COLORREF clrBand = GetColor(2000, pOwner, lParam);
    const COLORREF clrLine =
        GetColor(dwSide == 0 || dwSide == 2 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW, pOwner, lParam);
    FillBandAndLine(dc, rcClient, rcTabNearBorderArea, dwSide, bGroupedMode, clrClient, clrBand, clrLine);
}

void CExtPaintManagerOffice2003::PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                                    const RECT& rcTabNearBorderArea, DWORD dwOrientation,
                                                    bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pOwner);
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pOwner);
    // Strips laid out in a frame, MDI strips and the dynamic docking and auto-hide strips show the
    // docking area behind them. Other strips look like the XP theme's.
    const bool bDocked = pServices != nullptr && pWnd != nullptr &&
                         (pServices->IsTabStripLaidOutInFrame() || pServices->IsMdiTabStrip() ||
                          IsKindOfClassNamed(pOwner, ext_class_name::kDynTabWnd) ||
                          IsKindOfClassNamed(pOwner, ext_class_name::kDynAutoHideArea));
    // After this test pWnd cannot be null, because bDocked requires it. The code below uses the
    // pointer without another check.
    if (IsHighContrast() || !bDocked || GetSchemeBitsPerPixel() <= 8)
    {
        CExtPaintManagerXP::PaintTabClientArea(dc, rcClient, rcTabItemsArea, rcTabNearBorderArea, dwOrientation,
                                               bGroupedMode, pOwner, lParam);
        return;
    }
    // The docker background may be declined, and then the docking area is painted directly.
    if (!PaintDockerBackground(true, &dc, pWnd, lParam))
    {
        // The docking area of the frame (or parent), mapped into the strip.
        CWnd* pFrame = pWnd->GetParentFrame();
        if (pFrame == nullptr)
            pFrame = pWnd->GetParent();
        if (pFrame != nullptr)
        {
            // The frame's client area is taken to the screen and from there into the strip's
            // coordinates. Used as the reference rectangle, it lets the strip show the same part
            // of the background that the frame would have at that place. If there is neither a
            // frame nor a parent, this step is skipped.
            CRect rcReference;
            pFrame->GetClientRect(&rcReference);
            pFrame->ClientToScreen(&rcReference);
            pWnd->ScreenToClient(&rcReference);
            PaintDockingAreaBackground(true, &dc, rcClient, rcReference, lParam);
        }
    }
    // Grouped strips show the background alone, without band and line.
    if (bGroupedMode)
        return;
    dc.FillSolidRect(&rcTabNearBorderArea, GetTabBandColor(pOwner, lParam));
    const COLORREF clrLine = GetColor(COLOR_BTNSHADOW, pOwner, lParam);
    const CRect rcBand(rcTabNearBorderArea);
    // The line takes the first row or column of the band on top and left strips and the last one
    // on bottom and right strips. The - 1 is needed there because the rectangle's far edges are
    // exclusive.
    switch (dwOrientation & 3)
    {
    case 0:
        dc.FillSolidRect(rcBand.left, rcBand.top, rcBand.Width(), 1, clrLine);
        break;
    case 1:
        dc.FillSolidRect(rcBand.left, rcBand.bottom - 1, rcBand.Width(), 1, clrLine);
        break;
    case 2:
        dc.FillSolidRect(rcBand.left, rcBand.top, 1, rcBand.Height(), clrLine);
        break;
    default:
        dc.FillSolidRect(rcBand.right - 1, rcBand.top, 1, rcBand.Height(), clrLine);
        break;
    }
}

COLORREF CExtPaintManagerOffice2003::GetTabBandColor(CObject* pOwner, LPARAM lParam)
{
    return GetColor(1000, pOwner, lParam);
}

COLORREF CExtPaintManagerStudio2005::GetTabBandColor(CObject* pOwner, LPARAM lParam)
{
    // With a selected item the band has the same colour that PaintTabItem fills that item with, so
    // tab and band run into one surface. If one of the two values is changed the other must
    // follow.
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pOwner);
    if (pServices != nullptr && pServices->HasSelectedTabItem())
        return RGB(252, 252, 254);
    return GetColor(1000, pOwner, lParam);
}

namespace {

// The plain client area: the docker background (or colour 1000), and one
// line just outside the items on the page side, in the highlight colour on
// top and left strips (unless bShadowLineOnly) and the shadow colour on the
// others.
void PaintTabClientAreaPlainBody(CExtPaintManager& pm, CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                 DWORD dwOrientation, CObject* pOwner, LPARAM lParam, bool bShadowLineOnly)
{
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pOwner);
    // Both views of the owner are needed, the tab services and the window. For any other owner
    // nothing is drawn, not even the background.
    if (TabWndServicesOf(pOwner) == nullptr || pWnd == nullptr)
        return;
    if (!pm.PaintDockerBackground(true, &dc, pWnd, lParam))
        dc.FillSolidRect(&rcClient, pm.GetColor(1000));
    const CRect rcItems(rcTabItemsArea), rcAll(rcClient);
    const DWORD dwSide = dwOrientation & 3;
    // Despite its name this is the shadow colour when bShadowLineOnly is set, and then all four
    // sides have the same line.
    const COLORREF clrLight = pm.GetColor(bShadowLineOnly ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    const COLORREF clrShadow = pm.GetColor(COLOR_BTNSHADOW);
    switch (dwSide)
    {
    case 0:
        // The bottom of the items is exclusive, so the row with that number is already the first
        // one outside them. With items from 4 to 24 the line is in row 24; a bottom strip needs
        // top - 1 for the same effect.
        dc.FillSolidRect(rcAll.left, rcItems.bottom, rcAll.Width(), 1, clrLight);
        break;
    case 1:
        dc.FillSolidRect(rcAll.left, rcItems.top - 1, rcAll.Width(), 1, clrShadow);
        break;
    case 2:
        dc.FillSolidRect(rcItems.right, rcAll.top, 1, rcAll.Height(), clrLight);
        break;
    default:
        dc.FillSolidRect(rcItems.left - 1, rcAll.top, 1, rcAll.Height(), clrShadow);
        break;
    }
}

} // namespace

void CExtPaintManager::PaintTabClientAreaPlain(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea, const RECT&,
                                               DWORD dwOrientation, bool, CObject* pOwner, LPARAM lParam)
{
    PaintTabClientAreaPlainBody(*this, dc, rcClient, rcTabItemsArea, dwOrientation, pOwner, lParam, false);
}

void CExtPaintManagerStudio2005::PaintTabClientAreaPlain(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                                         const RECT& rcTabNearBorderArea, DWORD dwOrientation,
                                                         bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintTabClientAreaPlain(dc, rcClient, rcTabItemsArea, rcTabNearBorderArea, dwOrientation,
                                                  bGroupedMode, pOwner, lParam);
        return;
    }
    // The true at the end selects the shadow colour for the line on top and left strips too.
    PaintTabClientAreaPlainBody(*this, dc, rcClient, rcTabItemsArea, dwOrientation, pOwner, lParam, true);
}

void CExtPaintManager::PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled,
                                      bool bHover, bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam,
                                      bool bNoFrame)
{
    // Disabled buttons show their glyph in colour 1017. PaintStandardGlyph also picks a hollow
    // shape for the backward and forward buttons, so these differ in two ways.
    const COLORREF clrGlyph = GetColor(bEnabled ? COLOR_BTNTEXT : 1017, pOwner, lParam);
    COLORREF clrLight = GetColor(COLOR_BTNHIGHLIGHT, pOwner, lParam);
    COLORREF clrDark = GetColor(COLOR_3DDKSHADOW, pOwner, lParam);
    // With the two edge colours exchanged the frame looks sunken while the button is pushed.
    if (bPushed)
        std::swap(clrLight, clrDark);
    PaintStandardGlyph(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode, clrGlyph, clrLight,
                       clrDark, bNoFrame);
}

void CExtPaintManagerStudio2005::PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz,
                                                bool bEnabled, bool bHover, bool bPushed, bool bGroupedMode,
                                                CObject* pOwner, LPARAM lParam, bool bNoFrame)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintTabButton(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode,
                                         pOwner, lParam, bNoFrame);
        return;
    }
    // A live button under the pointer gets the theme's push button as its background. It must be
    // painted before the base class draws the glyph, or it would cover it.
    if (bEnabled && (bHover || bPushed))
    {
        PushButtonPaintData data(pOwner, true, rc, "", nullptr, true, bHover, bPushed, false, bEnabled, false, false,
                                 false, 0);
        data.m_lParam = lParam;
        PaintPushButtonPart(dc, data);
    }
    // The frame is suppressed whatever the caller asked for, since the push button part above
    // already marks the hovered and the pushed state.
    CExtPaintManager::PaintTabButton(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode, pOwner,
                                     lParam, true);
}

void CExtPaintManager::PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam)
{
    // The shadow colour at the top and left and the highlight at the bottom and right make the
    // border look sunken.
    dc.Draw3dRect(&rcWnd, GetColor(COLOR_BTNSHADOW, pTabWnd, lParam), GetColor(COLOR_BTNHIGHLIGHT, pTabWnd, lParam));
}

void CExtPaintManager::PaintTabContainerBorder(CDC& dc, const RECT& rcWnd, CObject* pHelperSrc, LPARAM lParam)
{
    PaintTabNcAreaRect(dc, rcWnd, pHelperSrc, lParam);
}

void CExtPaintManagerXP::PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam)
{
    // The same colour on both pairs of sides gives a flat line in place of the base theme's sunken
    // border.
    const COLORREF clr = GetColor(COLOR_BTNSHADOW, pTabWnd, lParam);
    dc.Draw3dRect(&rcWnd, clr, clr);
}

bool CExtPaintManager::PaintTabMdiClientNcArea(CDC&, const RECT&, const RECT&, const RECT&, HWND, CObject*, LPARAM)
{
    // False tells the caller that nothing was painted here.
    return false;
}

void CExtPaintManager::AdjustTabAreaExtent(CObject*, DWORD, int&, LPARAM) {}

void CExtPaintManager::QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap, int& nPageGap)
{
    nItemsIndent = 4;
    nButtonsEndGap = 2;
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    const bool bGrouped = pServices != nullptr && (pServices->GetTabWndStyle() & 0x80) != 0;
    // For a grouped strip nPageGap is not written at all, so the caller has to give it a value
    // before the call. The other two metrics are set in every case.
    if (!bGrouped)
        nPageGap = 2;
}

void CExtPaintManagerStudio2005::QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap,
                                                    int& nPageGap)
{
    // The base class runs first, so the end gap and the page gap keep its values and just the
    // indent is replaced below. In high contrast the base indent of 4 remains as well.
    CExtPaintManager::QueryTabWndMetrics(pTabWnd, nItemsIndent, nButtonsEndGap, nPageGap);
    if (IsHighContrast())
        return;
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    const bool bGrouped = pServices != nullptr && (pServices->GetTabWndStyle() & 0x80) != 0;
    nItemsIndent = bGrouped ? 3 : 0;
}

void CExtPaintManager::AdjustTabItemSize(CObject*, const void*, bool, SIZE&) {}

void CExtPaintManagerStudio2005::AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool, SIZE& sizeItem)
{
    // Sizes change for style variant 2 alone, and there the thickness is fixed whatever the text
    // needed. Items at the ends of the strip are also lengthened.
    if (IsHighContrast())
        return;
    // An unknown variant counts as 3: sizes stay.
    if (m_nStyleVariant != 2)
        return;
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    if (pServices == nullptr)
        return;
    const DWORD dwOrientation = pServices->GetTabOrientation() & 3;
    const bool bHorz = dwOrientation == 0 || dwOrientation == 1;
    const int nCount = pServices->GetTabItemCount();
    const int nIndex = pServices->GetTabItemIndex(pItem);
    // A single item is first and last at once but still grows just once. The test for nCount > 0
    // keeps an index of -1 from matching nCount - 1 when the strip is empty.
    const bool bEnd = nIndex == 0 || (nCount > 0 && nIndex == nCount - 1);
    if (bHorz)
    {
        // A first item of 60 by 22 on a horizontal strip becomes 72 by 19, an item in the middle
        // 60 by 19. On vertical strips the two dimensions change roles.
        if (bEnd)
            sizeItem.cx += 12;
        sizeItem.cy = 19;
    }
    else
    {
        if (bEnd)
            sizeItem.cy += 12;
        sizeItem.cx = 19;
    }
}

bool CExtPaintManager::QueryTabbedBarTabGap(int&, bool, CObject*)
{
    // False leaves the gap as the caller has it. Themes with a gap of their own set it and return
    // true.
    return false;
}

void CExtPaintManager::AdjustTabButtonRect(RECT&, CObject*) {}

bool CExtPaintManager::QueryTabWndExtraThickness(CObject*, int&, LPARAM)
{
    return false;
}

void CExtPaintManager::AdjustTabItemCloseButtonRect(RECT&, CObject*) {}

// The shift is one pixel to the right on all strip sides, as the orientation is not looked at.
void CExtPaintManagerStudio2005::AdjustTabButtonRect(RECT& rcButton, CObject*)
{
    ::OffsetRect(&rcButton, 1, 0);
}

// ---- strips of the native and the Studio 2008 and 2010 themes ------------------------------

namespace {

bool IsControlThemingOn()
{
    return g_PaintManager.m_UxTheme.IsControlThemingActive(true);
}

bool IsGroupedStrip(CExtTabWndThemeServices* pServices)
{
    // The style bit 0x80 marks a grouped strip. An owner without tab services counts as not
    // grouped.
    return pServices != nullptr && (pServices->GetTabWndStyle() & 0x80) != 0;
}

HWND WindowOfOwner(CObject* pOwner)
{
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pOwner);
    // The handle is null for an owner that is no window and also for a window object that has not
    // been created yet.
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

// The window whose visual style a tab part is drawn with: the owner's, the
// desktop's when the owner has none.
HWND ThemeWindowOfOwner(CObject* pOwner)
{
    const HWND hWnd = WindowOfOwner(pOwner);
    return hWnd != nullptr ? hWnd : ::GetDesktopWindow();
}

// Bottom and right strips that are not grouped are 2 pixels thicker.
void GrowBottomRightStrip(CObject* pTabWnd, DWORD dwOrientation, int& nExtent)
{
    const DWORD dwSide = dwOrientation & 3;
    // The visual style's parts are moved towards the pages on some sides, and the theme gives
    // these two sides more room for that. A bottom strip with an extent of 24 gets 26.
    if ((dwSide == 1 || dwSide == 3) && !IsGroupedStrip(TabWndServicesOf(pTabWnd)))
        nExtent += 2;
}

// The "TAB" item part's size (part 1, state 1) for the strip's window;
// nDefault both ways when it cannot be asked.
SIZE TabPartSize(CObject* pTabWnd, int nDefault)
{
    SIZE size = {nDefault, nDefault};
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    // The opened theme is kept inside the shared m_UxTheme object, so a successful open must be
    // matched by the close below before anybody opens another class. When the open fails there is
    // nothing to close.
    if (ux.OpenThemeForWindow(ThemeWindowOfOwner(pTabWnd), L"TAB") == nullptr)
        return size;
    // The answer goes into a variable of its own, so a failed call cannot disturb the default
    // size.
    SIZE sizePart = {0, 0};
    if (ux.GetThemePartSize(nullptr, 1, 1, nullptr, TS_TRUE, &sizePart) == S_OK)
        size = sizePart;
    ux.CloseCachedTheme();
    return size;
}

// An item as large as the part: 4 more along the strip, at least the part's
// height across it.
void GrowToTabPart(CObject* pTabWnd, const SIZE& sizePart, SIZE& sizeItem)
{
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    const DWORD dwSide = pServices != nullptr ? (pServices->GetTabOrientation() & 3) : 0;
    if (dwSide == 0 || dwSide == 1)
    {
        sizeItem.cx += 4;
        // The part's height is compared with the item's thickness on vertical strips too, because
        // the part is turned there and its height then lies across the strip. With a part 18 high,
        // an item of 60 by 15 becomes 64 by 18, and one of 15 by 60 becomes 18 by 64.
        sizeItem.cy = std::max(sizeItem.cy, sizePart.cy);
    }
    else
    {
        sizeItem.cy += 4;
        sizeItem.cx = std::max(sizeItem.cx, sizePart.cy);
    }
}

bool ThemedTabbedBarTabGap(int& nGap, CObject* pTabWnd)
{
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    // Notebook strips keep the caller's gap even when visual styles are on. An owner without tab
    // services is treated like a tabbed bar.
    if (!IsControlThemingOn() || (pServices != nullptr && pServices->IsNotebookTabStrip()))
        return false;
    nGap = 1;
    return true;
}

} // namespace

void CExtPaintManagerNativeXP::PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                                  const RECT& rcTabNearBorderArea, DWORD dwOrientation,
                                                  bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pOwner);
    // Grouped strips, owners that are no window and systems without visual styles use the classic
    // painting. Past this point pWnd is valid.
    if (bGroupedMode || pWnd == nullptr || !IsControlThemingOn())
    {
        CExtPaintManager::PaintTabClientArea(dc, rcClient, rcTabItemsArea, rcTabNearBorderArea, dwOrientation,
                                             bGroupedMode, pOwner, lParam);
        return;
    }
    PaintDockerBackground(true, &dc, pWnd, lParam);
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    // The line takes the border colour of the edit control's style. If that class cannot be opened
    // the background stays without a line.
    if (ux.OpenThemeForWindow(ThemeWindowOfOwner(pOwner), L"EDIT") == nullptr)
        return;
    // The variable starts with the button shadow, so the line has a sensible colour even when the
    // visual style supplies none.
    COLORREF clrBorder = GetColor(COLOR_BTNSHADOW, pOwner, lParam);
    ux.GetThemeColor(1, 1, 3801, &clrBorder);
    ux.CloseCachedTheme();
    const CRect rcBand(rcTabNearBorderArea);
    switch (dwOrientation & 3)
    {
    case 0:
        dc.FillSolidRect(rcBand.left, rcBand.top, rcBand.Width(), 1, clrBorder);
        break;
    case 1:
        dc.FillSolidRect(rcBand.left, rcBand.bottom - 1, rcBand.Width(), 1, clrBorder);
        break;
    case 2:
        dc.FillSolidRect(rcBand.left, rcBand.top, 1, rcBand.Height(), clrBorder);
        break;
    default:
        dc.FillSolidRect(rcBand.right - 1, rcBand.top, 1, rcBand.Height(), clrBorder);
        break;
    }
}

void CExtPaintManagerNativeXP::PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam)
{
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pTabWnd);
    if (!(IsControlThemingOn() && pServices != nullptr && !pServices->IsNotebookTabStrip()))
        CExtPaintManager::PaintTabNcAreaRect(dc, rcWnd, pTabWnd, lParam);
    PaintDockerBackground(false, &dc, pWnd, lParam);
}

void CExtPaintManagerNativeXP::AdjustTabAreaExtent(CObject* pTabWnd, DWORD dwOrientation, int& nExtent, LPARAM)
{
    GrowBottomRightStrip(pTabWnd, dwOrientation, nExtent);
}

void CExtPaintManagerNativeXP::QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap,
                                                  int& nPageGap)
{
    // A grouped strip keeps the classic metrics because its client area and its items are also
    // painted classically. The themed strip has no indent or gaps at all.
    if (IsGroupedStrip(TabWndServicesOf(pTabWnd)) || !IsControlThemingOn())
    {
        CExtPaintManager::QueryTabWndMetrics(pTabWnd, nItemsIndent, nButtonsEndGap, nPageGap);
        return;
    }
    nItemsIndent = nButtonsEndGap = nPageGap = 0;
}

void CExtPaintManagerNativeXP::AdjustTabItemSize(CObject* pTabWnd, const void*, bool, SIZE& sizeItem)
{
    if (IsGroupedStrip(TabWndServicesOf(pTabWnd)) || !IsControlThemingOn())
        return;
    // If the style does not tell the part's size, 18 is used both ways.
    GrowToTabPart(pTabWnd, TabPartSize(pTabWnd, 18), sizeItem);
}

bool CExtPaintManagerNativeXP::QueryTabbedBarTabGap(int& nGap, bool, CObject* pTabWnd)
{
    return ThemedTabbedBarTabGap(nGap, pTabWnd);
}

bool CExtPaintManagerNativeXP::QueryTabWndHoverTracking(CObject* pTabWnd, LPARAM)
{
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    // Hover tracking makes sense when the visual style has a hot state to show. The style bit
    // 0x80000000 switches it off for a tab window; an owner without tab services is tracked.
    return IsControlThemingOn() && (pServices == nullptr || (pServices->GetTabWndStyle() & 0x80000000) == 0);
}

void CExtPaintManagerStudio2008::AdjustTabAreaExtent(CObject* pTabWnd, DWORD dwOrientation, int& nExtent, LPARAM)
{
    GrowBottomRightStrip(pTabWnd, dwOrientation, nExtent);
}

void CExtPaintManagerStudio2008::QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap,
                                                    int& nPageGap)
{
    nItemsIndent = nButtonsEndGap = 0;
    // Unlike the base class this writes the page gap in every case: 2 for an ungrouped strip
    // without visual styles, 0 for the rest.
    nPageGap = !IsControlThemingOn() && !IsGroupedStrip(TabWndServicesOf(pTabWnd)) ? 2 : 0;
}

void CExtPaintManagerStudio2008::AdjustTabItemSize(CObject* pTabWnd, const void*, bool, SIZE& sizeItem)
{
    if (IsGroupedStrip(TabWndServicesOf(pTabWnd)))
        return;
    // Without visual styles there is no part to ask, and a size of 21 stands in for it, so an item
    // of 60 by 15 becomes 64 by 21.
    const SIZE sizePart = IsControlThemingOn() ? TabPartSize(pTabWnd, 18) : SIZE{21, 21};
    GrowToTabPart(pTabWnd, sizePart, sizeItem);
}

bool CExtPaintManagerStudio2008::QueryTabbedBarTabGap(int& nGap, bool, CObject* pTabWnd)
{
    return ThemedTabbedBarTabGap(nGap, pTabWnd);
}

bool CExtPaintManagerStudio2008::QueryTabWndHoverTracking(CObject*, LPARAM)
{
    return IsControlThemingOn();
}

// Index 16 is state 4 (selected) times four sides plus side 0, in the order PaintTabItem uses, so
// the top strip's record serves strips on all sides. The mask clears the high byte to give a plain
// COLORREF, which turns a value of all ones into white.
COLORREF CExtPaintManagerStudio2010::GetTabStripBandColor()
{
    // The bottom colour of the selected tab's skin (none, white, until the
    // colours are set up).
    return static_cast<COLORREF>(m_arrStudio2010ItemSkin[16].m_clrFillBottom & 0x00FFFFFF);
}

void CExtPaintManagerStudio2010::PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                                    const RECT& rcTabNearBorderArea, DWORD dwOrientation,
                                                    bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pOwner);
    const bool bThemedTabCtrl = IsKindOfClassNamed(pOwner, ext_class_name::kThemedTabCtrl);
    // A themed tab control is accepted although it offers no tab services. Everything else without
    // them, and high contrast, goes to the Studio 2005 painting.
    if (IsHighContrast() || pWnd == nullptr || (TabWndServicesOf(pOwner) == nullptr && !bThemedTabCtrl))
    {
        CExtPaintManagerStudio2005::PaintTabClientArea(dc, rcClient, rcTabItemsArea, rcTabNearBorderArea, dwOrientation,
                                                       bGroupedMode, pOwner, lParam);
        return;
    }
    PaintDockerBackground(true, &dc, pWnd, lParam);
    if (bThemedTabCtrl)
    {
        // The dock site behind the items, from their top down to the band.
        const CRect rcItems(rcTabItemsArea), rcBand(rcTabNearBorderArea);
        // The rectangle ends where the band begins, so the band is left to the fill at the end.
        const CRect rcSite(rcItems.left, rcItems.top, rcItems.right, rcBand.top);
        if (!rcSite.IsRectEmpty())
        {
            CDC dcSite;
            CBitmap bmpSite;
            // If the off-screen image cannot be made, the docker background painted above stays
            // visible.
            if (dcSite.CreateCompatibleDC(&dc) && bmpSite.CreateCompatibleBitmap(&dc, rcSite.Width(), rcSite.Height()))
            {
                CBitmap* pOld = dcSite.SelectObject(&bmpSite);
                // The present pixels are copied in first, so whatever the dock site painting
                // leaves alone keeps its old content when the image goes back.
                dcSite.BitBlt(0, 0, rcSite.Width(), rcSite.Height(), &dc, rcSite.left, rcSite.top, SRCCOPY);
                // The negative origin lets the dock site be painted in the strip's own
                // coordinates: with rcSite.left at 10, a pixel drawn at x = 10 lands in column 0
                // of the bitmap. The origin must be 0 again before the copy below, which reads
                // from the bitmap's corner.
                dcSite.SetViewportOrg(-rcSite.left, -rcSite.top);
                PaintDockSiteBackground(dcSite, pWnd, lParam);
                dcSite.SetViewportOrg(0, 0);
                dc.BitBlt(rcSite.left, rcSite.top, rcSite.Width(), rcSite.Height(), &dcSite, 0, 0, SRCCOPY);
                // The old bitmap has to be put back because bmpSite is destroyed before dcSite at
                // the end of the block, and GDI does not delete a bitmap that is selected.
                dcSite.SelectObject(pOld);
            }
        }
    }
    const COLORREF clrBand = GetTabStripBandColor();
    // White is what GetTabStripBandColor gives while the colours are not set up, so it is taken as
    // "no colour" and the background is left to show.
    if (!bGroupedMode && clrBand != RGB(255, 255, 255))
        dc.FillSolidRect(&rcTabNearBorderArea, clrBand);
}

void CExtPaintManagerStudio2010::PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam)
{
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pTabWnd);
    if (pWnd != nullptr)
        PaintDockerBackground(false, &dc, pWnd, lParam);
    else
        CExtPaintManagerXP::PaintTabNcAreaRect(dc, rcWnd, pTabWnd, lParam);
}

bool CExtPaintManagerStudio2010::PaintTabMdiClientNcArea(CDC& dc, const RECT&, const RECT&, const RECT&, HWND hWnd,
                                                         CObject*, LPARAM lParam)
{
    PaintDockerBackground(false, &dc, CWnd::FromHandle(hWnd), lParam);
    // True reports that the non-client area has been painted, in contrast to the base class.
    return true;
}

void CExtPaintManagerStudio2010::QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap,
                                                    int& nPageGap)
{
    if (IsHighContrast())
    {
        CExtPaintManagerStudio2005::QueryTabWndMetrics(pTabWnd, nItemsIndent, nButtonsEndGap, nPageGap);
        return;
    }
    nItemsIndent = 4;
    nButtonsEndGap = 4;
    nPageGap = 2;
}

void CExtPaintManagerStudio2010::AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem)
{
    if (IsHighContrast())
    {
        CExtPaintManagerStudio2005::AdjustTabItemSize(pTabWnd, pItem, bIgnored, sizeItem);
        return;
    }
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    const DWORD dwSide = pServices != nullptr ? (pServices->GetTabOrientation() & 3) : 0;
    // Both dimensions grow by 2, and the one along the strip by 2 more. On a horizontal strip 60
    // by 18 becomes 64 by 20.
    sizeItem.cx += 2;
    sizeItem.cy += 2;
    if (dwSide == 0 || dwSide == 1)
        sizeItem.cx += 2;
    else
        sizeItem.cy += 2;
}

bool CExtPaintManagerStudio2010::QueryTabWndHoverTracking(CObject*, LPARAM)
{
    return !IsHighContrast();
}

// ---------------------------------------------------------------------------
// Tab items of the Studio 2005 look (also Studio 2010's fallback): outlines
// with two-pixel cut corners on the side away from the pages, the selected
// item filled, separators at the far end of the others. Only this shape is
// drawn, whatever the style variant says.

namespace {

// The orientation index of a strip side: 0 top, 1 bottom, 2 left, 3 right.
int TabSkinIndex(bool bTopLeft, bool bHorz)
{
    // The skin tables are laid out in this order. It matches the two low bits of the strip
    // orientation, so either can be used as an index.
    return bHorz ? (bTopLeft ? 0 : 1) : (bTopLeft ? 2 : 3);
}

// Sets the layout of the device context left to right while it lives, when
// asked (composited text on glass is drawn that way).
class LayoutLeftToRight
{
public:
    // GDI_ERROR serves as the mark for "nothing to restore". It is stored when the object is not
    // active and is also what GetLayout returns on failure, so the destructor needs no second
    // flag.
    LayoutLeftToRight(HDC hDC, bool bActive) : m_hDC(hDC), m_dwOld(bActive ? ::GetLayout(hDC) : GDI_ERROR)
    {
        if (m_dwOld != GDI_ERROR)
            ::SetLayout(hDC, 0);
    }
    ~LayoutLeftToRight()
    {
        // The old layout comes back when the enclosing block ends. The painters declare the object
        // inside the block that draws a skin, so text drawn afterwards uses the caller's layout
        // again.
        if (m_dwOld != GDI_ERROR)
            ::SetLayout(m_hDC, m_dwOld);
    }
    // A copy would restore the layout a second time, so copying is ruled out.
    LayoutLeftToRight(const LayoutLeftToRight&) = delete;
    LayoutLeftToRight& operator=(const LayoutLeftToRight&) = delete;

private:
    HDC m_hDC;
    DWORD m_dwOld;
};

// The custom background of a tab: the argument's colour (or the flash
// colour) for flashing captions, docked and auto-hide strips and MDI strips.
bool TakesCustomTabColors(CObject* pOwner, const TabItemOwner& owner)
{
    // On other owners a background colour passed to PaintTabItem has no effect in the themes that
    // ask this function. A null owner is refused first.
    return pOwner != nullptr && (owner.bFlashing || IsKindOfClassNamed(pOwner, ext_class_name::kDynTabWnd) ||
                                 IsKindOfClassNamed(pOwner, ext_class_name::kDynAutoHideArea) ||
                                 (owner.pTabWnd != nullptr && owner.pTabWnd->IsMdiTabStrip()));
}

// The custom background of a tab item, kNoColor when it keeps the theme's:
// the argument colours (the flash colours of a flashing item) on the owners
// TakesCustomTabColors names; a custom text colour replaces clrItemText.
COLORREF CustomTabItemBack(CObject* pOwner, const TabItemOwner& owner, COLORREF clrText, COLORREF clrBk,
                           COLORREF& clrItemText)
{
    // clrText and clrBk are copies, so replacing them here does not touch the caller's values.
    // What the caller sees is the returned background and clrItemText.
    if (owner.bFlashing)
    {
        clrText = owner.clrFlashText;
        clrBk = owner.clrFlashBack;
    }
    // Without an accepted background the text colour is ignored too and clrItemText stays as it
    // was. This keeps a custom ink from landing on a theme background it was not chosen for.
    if (clrBk == kNoColor || !TakesCustomTabColors(pOwner, owner))
        return kNoColor;
    if (clrText != kNoColor)
        clrItemText = clrText;
    return clrBk;
}

// Where a tab item stands on its strip and what the pointer does to it; a
// disabled strip item is neither hovered nor pressed.
struct TabItemPointerState
{
    // With a single item on the strip bFirst and bLast are both true. For an owner that is no tab
    // window both stay false, so the painters treat such an item like one in the middle.
    bool bFirst = false;
    bool bLast = false;
    bool bHover = false;
    bool bPressed = false;
};

TabItemPointerState TabPointerStateOf(const TabItemOwner& owner, int nItemIndex)
{
    TabItemPointerState state;
    if (owner.pTabWnd != nullptr)
    {
        state.bFirst = nItemIndex == 0;
        state.bLast = nItemIndex == owner.pTabWnd->GetTabItemCount() - 1;
        // For strip items a disabled item skips these questions and keeps false in both fields.
        // The bar button below is taken at its word, without this test.
        if (owner.bEnabled)
        {
            state.bHover = owner.pTabWnd->GetTabHoverIndex() == nItemIndex;
            state.bPressed = owner.pTabWnd->GetTabPushedIndex() == nItemIndex;
        }
    }
    else if (owner.pBarButton != nullptr)
    {
        state.bHover = owner.pBarButton->IsButtonHovered();
        state.bPressed = owner.pBarButton->IsButtonPressed();
    }
    return state;
}

// The side a tab item's shape faces away from: the strip's side, the
// opposite one in grouped mode.
int TabFacingSide(bool bTopLeft, bool bHorz, bool bGroupedMode)
{
    const int nSide = TabSkinIndex(bTopLeft, bHorz);
    // The exclusive or with 1 swaps 0 with 1 and 2 with 3. A grouped item on a top strip therefore
    // gets side 1 and is drawn like one on a bottom strip.
    return bGroupedMode ? nSide ^ 1 : nSide;
}

void FillPolygon(HDC hDC, COLORREF clr, std::initializer_list<POINT> points)
{
    // A polygon region leaves out the pixels on its right and lower edges. That is why the
    // callers' points go one further on those sides: with the right edge at R the last filled
    // column is R - 1.
    HRGN hRgn = ::CreatePolygonRgn(points.begin(), static_cast<int>(points.size()), WINDING);
    if (hRgn == nullptr)
        return;
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRgn(hDC, hRgn, hBrush);
    ::DeleteObject(hBrush);
    ::DeleteObject(hRgn);
}

} // namespace

void CExtPaintManagerStudio2005::PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz,
                                              bool bSelected, bool bCenteredText, bool bGroupedMode,
                                              bool bInGroupActive, bool bInvertedVerticalMode, const RECT& rcEntireItem,
                                              int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon,
                                              CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                                              COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator,
                                              bool bComposited)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintTabItem(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode,
                                         bInGroupActive, bInvertedVerticalMode, rcEntireItem, cxItem, cyItem, hFont,
                                         lpszText, pIcon, pOwner, nItemIndex, clrText, clrBk, clrLight, clrDark,
                                         clrSeparator, bComposited);
        return;
    }
    const TabItemOwner owner = ResolveTabItemOwner(pOwner, nItemIndex, pIcon);
    // Flashing is settled before the default text colour is chosen, so the kNoColor test below
    // sees the flash colour.
    if (owner.bFlashing)
    {
        bSelected = true;
        clrText = owner.clrFlashText;
        clrBk = owner.clrFlashBack;
    }
    if (clrText == kNoColor)
        clrText = GetColor(owner.bEnabled ? COLOR_BTNTEXT : 1017, pOwner, nItemIndex);
    const COLORREF clrOutline = GetColor(COLOR_BTNSHADOW, pOwner, nItemIndex);

    const int nSide = TabFacingSide(bTopLeft, bHorz, bGroupedMode);
    CRect rc(rcEntireItem);
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    const HDC hDC = dc.GetSafeHdc();
    // Just selected, ungrouped items are filled. Grouped ones get the outline alone and let the
    // strip show through.
    if (!bGroupedMode && bSelected)
    {
        // A given background counts on the owners TakesCustomTabColors accepts. Otherwise the fill
        // is the same near-white that GetTabBandColor gives the band, so the tab seems to open
        // into it.
        const COLORREF clrFill = clrBk != kNoColor && TakesCustomTabColors(pOwner, owner) ? clrBk : RGB(252, 252, 254);
        switch (nSide)
        {
        case 0:
            // The fill reaches past the item on the page side so that it covers the border there.
            // For an item at (50, 4, 110, 24) it spans columns 51 to 109 and goes down to row 24,
            // one row below the item.
            FillPolygon(hDC, clrFill,
                        {{L + 1, B + 1}, {L + 1, T + 2}, {L + 2, T + 1}, {R - 1, T + 1}, {R, T + 2}, {R, B + 1}});
            break;
        case 1:
            FillPolygon(hDC, clrFill,
                        {{L + 1, T - 1}, {L + 1, B - 3}, {L + 2, B - 1}, {R - 2, B - 1}, {R, B - 3}, {R, T - 1}});
            break;
        case 2:
            FillPolygon(hDC, clrFill,
                        {{R + 1, T + 1}, {L + 2, T + 1}, {L + 1, T + 2}, {L + 1, B - 2}, {L + 2, B}, {R + 1, B}});
            break;
        default:
            FillPolygon(hDC, clrFill,
                        {{L - 1, T + 1}, {R - 3, T}, {R - 1, T + 2}, {R - 1, B - 2}, {R - 3, B}, {L - 1, B}});
            break;
        }
    }
    if (bGroupedMode || bSelected)
    {
        // The outline is drawn after the fill and lies over its edge. It is open towards the
        // pages, and the two cut corners come from the diagonal steps of two pixels between
        // neighbouring points.
        switch (nSide)
        {
        case 0:
            // The right side runs in column R, one pixel outside the item, and ends in row B - 1
            // because the last point is not drawn.
            PenPolyline(hDC, clrOutline, {{L, B - 1}, {L, T + 2}, {L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B}});
            break;
        case 1:
            PenPolyline(hDC, clrOutline, {{L, T}, {L, B - 3}, {L + 2, B - 1}, {R - 2, B - 1}, {R, B - 3}, {R, T - 1}});
            break;
        case 2:
            PenPolyline(hDC, clrOutline, {{R - 1, T}, {L + 2, T}, {L, T + 2}, {L, B - 2}, {L + 2, B}, {R, B}});
            break;
        default:
            PenPolyline(hDC, clrOutline, {{L, T}, {R - 3, T}, {R - 1, T + 2}, {R - 1, B - 2}, {R - 3, B}, {L - 1, B}});
            break;
        }
    }
    else
    {
        // The separator at the far end, except after the strip's last item.
        const bool bLast = owner.pTabWnd != nullptr && nItemIndex == owner.pTabWnd->GetTabItemCount() - 1;
        // An owner without a tab window has no known last item, so its items all end in a
        // separator.
        if (!bLast)
        {
            switch (nSide)
            {
            case 0:
                // For an item from 4 to 24 the line covers rows 7 to 21 in column R, clear of the
                // strip's edges.
                PenPolyline(hDC, clrOutline, {{R, T + 3}, {R, B - 2}});
                break;
            case 1:
                PenPolyline(hDC, clrOutline, {{R, B - 4}, {R, T + 1}});
                break;
            case 2:
                PenPolyline(hDC, clrOutline, {{L + 3, B}, {R - 2, B}});
                break;
            default:
                PenPolyline(hDC, clrOutline, {{R - 4, B}, {L + 1, B}});
                break;
            }
        }
    }

    // The content: L + 3, T + 2 (T + 3 on vertical strips), R - 2, B - 2,
    // the bottom of a bottom strip's item and the right of a right strip's
    // one a pixel further in.
    CRect rcContent(L + 3, T + (bHorz ? 2 : 3), R - 2, B - 2);
    if (nSide == 1)
        rcContent.bottom -= 1;
    else if (nSide == 3)
        rcContent.right -= 1;
    // The shared painter deflates its rectangle by 2.
    rcContent.InflateRect(2, 2);
    // The shape is already finished here, so the four shape colours are kNoColor and the shared
    // painter adds just the icon, the text and the close button.
    PaintTabItemCommon(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, owner.bEnabled, bCenteredText, bGroupedMode,
                       bInGroupActive, bInvertedVerticalMode, owner.bDrawIcon, rcContent, cxItem, cyItem, hFont,
                       lpszText, owner.bNoPrefix, pIcon, owner.pCloseIcon, owner.nCloseState, owner.rcClose, clrText,
                       kNoColor, kNoColor, kNoColor, kNoColor, true, pOwner, bComposited);
}

// ---------------------------------------------------------------------------
// Tab items of Studio 2010: the item-skin record of the state and the side.

void CExtPaintManagerStudio2010::PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz,
                                                bool bEnabled, bool bHover, bool bPushed, bool bGroupedMode,
                                                CObject* pOwner, LPARAM lParam, bool bNoFrame)
{
    // The record is that of state 1, an ordinary unselected tab, on the side the strip faces. Its
    // text colour is used for the glyph so that the idle buttons match the captions beside them.
    const ITEMSKINDATA& skin = m_arrStudio2010ItemSkin[4 + TabFacingSide(bTopLeft, bHorz, bGroupedMode)];
    // Just an enabled button at rest takes the skin's colour. The other states, high contrast and
    // a skin without a text colour (0xFFFFFFFF) use the Studio 2005 button.
    if (IsHighContrast() || !bEnabled || bHover || bPushed || skin.m_clrSkinText == 0xFFFFFFFF)
    {
        CExtPaintManagerStudio2005::PaintTabButton(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed,
                                                   bGroupedMode, pOwner, lParam, bNoFrame);
        return;
    }
    PaintStandardGlyph(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode,
                       COLORREF(skin.m_clrSkinText & 0x00FFFFFF), GetColor(COLOR_BTNHIGHLIGHT, pOwner, lParam),
                       GetColor(COLOR_3DDKSHADOW, pOwner, lParam), true);
}

void CExtPaintManagerStudio2010::PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz,
                                              bool bSelected, bool bCenteredText, bool bGroupedMode,
                                              bool bInGroupActive, bool bInvertedVerticalMode, const RECT& rcEntireItem,
                                              int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon,
                                              CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                                              COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator,
                                              bool bComposited)
{
    CExtBarButtonThemeServices* pButton = IsKindOfClassNamed(pOwner, ext_class_name::kBarButton)
                                              ? dynamic_cast<CExtBarButtonThemeServices*>(pOwner)
                                              : nullptr;
    // Buttons that sit on a ribbon bar are drawn in the Studio 2005 look, as are all items in high
    // contrast.
    if (IsHighContrast() ||
        (pButton != nullptr && IsKindOfClassNamed(pButton->GetBarOrNull(), ext_class_name::kRibbonBar)))
    {
        CExtPaintManagerStudio2005::PaintTabItem(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, bCenteredText,
                                                 bGroupedMode, bInGroupActive, bInvertedVerticalMode, rcEntireItem,
                                                 cxItem, cyItem, hFont, lpszText, pIcon, pOwner, nItemIndex, clrText,
                                                 clrBk, clrLight, clrDark, clrSeparator, bComposited);
        return;
    }
    const TabItemOwner owner = ResolveTabItemOwner(pOwner, nItemIndex, pIcon);
    const bool bHover = TabPointerStateOf(owner, nItemIndex).bHover;
    const int nSide = TabFacingSide(bTopLeft, bHorz, bGroupedMode);
    // The states are 0 disabled, 1 at rest, 2 at rest in a group, 3 hovered, 4 selected and 5
    // highlighted ribbon tab. Disabled is tested first, and selected wins over hovered; a grouped
    // item has no selected state.
    int nState;
    if (!owner.bEnabled)
        nState = 0;
    else if (bGroupedMode)
        nState = bHover ? 3 : 2;
    else
        nState = bSelected ? 4 : bHover ? 3 : 1;
    CExtRibbonTabPageThemeServices* pRibbonTab = IsKindOfClassNamed(pOwner, ext_class_name::kRibbonButtonTabPage)
                                                     ? dynamic_cast<CExtRibbonTabPageThemeServices*>(pOwner)
                                                     : nullptr;
    if (owner.bEnabled && pRibbonTab != nullptr && pRibbonTab->IsRibbonTabHighlighted())
        nState = 5;
    // There are four records for each state, one per side, so a selected item on a left strip uses
    // 4 * 4 + 2 = 18. The highest index is 4 * 5 + 3 = 23, which means the table must hold 24
    // records.
    const ITEMSKINDATA& skin = m_arrStudio2010ItemSkin[4 * nState + nSide];

    // The text colour is looked up in steps: the theme's control text colour, then the skin's,
    // then black if the skin has none. A custom colour may still replace it in the call below, so
    // that call must come last.
    COLORREF clrItemText = GetControlTextColor(dc, owner.bEnabled, false, nState == 3, false, pOwner, nItemIndex);
    if (clrItemText == kNoColor)
        clrItemText = skin.m_clrSkinText == 0xFFFFFFFF ? RGB(0, 0, 0) : COLORREF(skin.m_clrSkinText & 0x00FFFFFF);
    const COLORREF clrCustomBk = CustomTabItemBack(pOwner, owner, clrText, clrBk, clrItemText);

    const HDC hDC = dc.GetSafeHdc();
    if (!skin.m_bmpSkin.IsEmpty())
    {
        const LayoutLeftToRight layout(hDC, bComposited);
        // The skin stops one pixel short along the strip, which leaves a gap of one pixel between
        // neighbouring items.
        CRect rcDst(rcEntireItem);
        if (bHorz)
            rcDst.right -= 1;
        else
            rcDst.bottom -= 1;
        if (clrCustomBk == kNoColor)
            skin.m_bmpSkin.AlphaBlendSkinAll(hDC, rcDst, skin.m_rcSkinPadding, CExtBitmap::SKIN_STRETCH, true, false,
                                             255);
        else
        {
            // The tint is worked out on a copy so that the shared skin keeps its colours. If any
            // of the three steps fails the skin is not drawn, and the caption is painted all the
            // same.
            CExtBitmap bmpTinted;
            if (bmpTinted.AssignFrom(skin.m_bmpSkin) && bmpTinted.AdjustHLS(kNoColor, 0, 0.0, -0.5, -1.0) &&
                bmpTinted.MakeGrayscale(clrCustomBk))
                bmpTinted.AlphaBlendSkinAll(hDC, rcDst, skin.m_rcSkinPadding, CExtBitmap::SKIN_STRETCH, true, false,
                                            255);
        }
    }
    const bool bSelectedShared = owner.bFlashing || (!bGroupedMode && bSelected);
    PaintTabItemCommon(dc, rcTabItemsArea, bTopLeft, bHorz, bSelectedShared, owner.bEnabled, bCenteredText,
                       bGroupedMode, bInGroupActive, bInvertedVerticalMode, owner.bDrawIcon, rcEntireItem, cxItem,
                       cyItem, hFont, lpszText, owner.bNoPrefix, pIcon, owner.pCloseIcon, owner.nCloseState,
                       owner.rcClose, clrItemText, kNoColor, kNoColor, kNoColor, kNoColor, true, pOwner, bComposited);
}

// ---------------------------------------------------------------------------
// Tab items of the native theme: the visual style's "TAB" item part, turned
// through an off-screen image so that it faces the pages on every side of
// the strip, with a grey copy tinted in the custom colour of docked,
// auto-hide and MDI strips and flashing captions.

namespace {

// A 32-bit top-down image selected into a memory DC.
class Surface32
{
public:
    // The negative height asks for a top-down image, so pixel (x, y) is at index y * width + x.
    // Rows of 32-bit pixels need no padding, which makes that formula hold for any width.
    Surface32(HDC hDCRef, int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        m_hDC = ::CreateCompatibleDC(hDCRef);
        if (m_hDC != nullptr)
            m_hBitmap = CreateSection32(m_hDC, cx, -cy, &m_pBits);
        if (m_hBitmap != nullptr)
            m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    }
    ~Surface32()
    {
        // The old bitmap goes back first, since a selected bitmap cannot be deleted. Each step is
        // tested on its own, so an object whose construction stopped halfway is also cleaned up.
        if (m_hOld != nullptr)
            ::SelectObject(m_hDC, m_hOld);
        if (m_hBitmap != nullptr)
            ::DeleteObject(m_hBitmap);
        if (m_hDC != nullptr)
            ::DeleteDC(m_hDC);
    }
    Surface32(const Surface32&) = delete;
    Surface32& operator=(const Surface32&) = delete;

    // Pixels() returns null when this is false, so it has to be asked before the pixels are
    // touched.
    bool IsValid() const { return m_pBits != nullptr; }
    HDC Hdc() const { return m_hDC; }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    uint32_t* Pixels() { return static_cast<uint32_t*>(m_pBits); }

private:
    int m_cx;
    int m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    void* m_pBits = nullptr;
};

// dst becomes src turned clockwise by nAngle (0, 90, 180 or 270); dst has
// the turned size.
void TurnPixels(Surface32& src, Surface32& dst, int nAngle)
{
    ::GdiFlush();
    // The flush above makes GDI finish its batched drawing. Without it the pixels read directly
    // from memory could still be the old ones.
    const int w = src.Width(), h = src.Height();
    const uint32_t* pSrc = src.Pixels();
    uint32_t* pDst = dst.Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int xd = x, yd = y;
            switch (nAngle)
            {
            case 90:
                // For a source 3 wide and 2 high turned by 90, pixel (0, 0) goes to (1, 0) and (2,
                // 0) goes to (1, 2), so the top row becomes the right column of a 2 by 3 image.
                // Turning that by 270 puts both back.
                xd = h - 1 - y;
                yd = x;
                break;
            case 180:
                xd = w - 1 - x;
                yd = h - 1 - y;
                break;
            case 270:
                xd = y;
                yd = w - 1 - x;
                break;
            default:
                break;
            }
            // The target row length is the target's own width, which differs from w after a
            // quarter turn. The row is widened to size_t before multiplying, so large images do
            // not overflow an int.
            pDst[static_cast<size_t>(yd) * dst.Width() + xd] = pSrc[static_cast<size_t>(y) * w + x];
        }
}

// Every pixel darkened by half its lightness, made grey and tinted in the
// colour, then laid over the destination at alpha 64.
void BlendTinted(Surface32& image, Surface32& under, COLORREF clrTint)
{
    ::GdiFlush();
    double dHue = 0, dSaturation = 0, dLightness = 0;
    // The tint is taken apart once before the loop, because its hue and saturation are the same
    // for all pixels.
    RGBtoHLS(clrTint, &dHue, &dSaturation, &dLightness);
    uint32_t* pImage = image.Pixels();
    uint32_t* pUnder = under.Pixels();
    const size_t nCount = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height());
    for (size_t i = 0; i < nCount; ++i)
    {
        const uint32_t px = pImage[i];
        // A pixel in the image holds red in bits 16 to 23 and blue in the lowest byte, the reverse
        // of a COLORREF. The shifts convert between the two orders, and the last line of the loop
        // converts back.
        const COLORREF clr = AdjustColorHLS(RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF), 0, -0.5, 0);
        // The weights add up to 100, so a grey keeps its value, while pure green at 255 becomes 59
        // * 255 / 100 = 150.
        const int nGrey = (30 * GetRValue(clr) + 59 * GetGValue(clr) + 11 * GetBValue(clr)) / 100;
        double dGreyHue = 0, dGreySaturation = 0, dGreyLightness = 0;
        RGBtoHLS(RGB(nGrey, nGrey, nGrey), &dGreyHue, &dGreySaturation, &dGreyLightness);
        // The hue and saturation come from the tint and the lightness from the grey pixel, so the
        // shading of the tab survives in the new colour.
        const COLORREF clrTinted = HLStoRGB(dHue, dGreyLightness, dSaturation);
        const uint32_t below = pUnder[i];
        // A weight of 64 out of 255 is about a quarter. A tinted value of 200 over 100 gives (200
        // * 64 + 100 * 191) / 255 = 125.
        auto mix = [](int nTop, int nBelow) { return (nTop * 64 + nBelow * (255 - 64)) / 255; };
        const int r = mix(GetRValue(clrTinted), static_cast<int>((below >> 16) & 0xFF));
        const int g = mix(GetGValue(clrTinted), static_cast<int>((below >> 8) & 0xFF));
        const int b = mix(GetBValue(clrTinted), static_cast<int>(below & 0xFF));
        pUnder[i] = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    }
}

// Draws the open theme's item part (part 1) over rc facing the pages: the
// area is captured, turned so that the strip's side is at the top, the part
// drawn, turned back and copied (or, with a custom colour, tinted and
// blended).
void DrawTabPartFacingPages(CExtUxTheme& ux, HDC hDC, const RECT& rc, int nAngle, int nState, COLORREF clrCustom)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // The theme must already be open in ux, and closing it stays with the caller. An empty area
    // returns before any image is made.
    if (w <= 0 || h <= 0)
        return;
    const bool bSwap = nAngle == 90 || nAngle == 270;
    // A quarter turn swaps the sides, so an item 20 wide and 60 high is drawn on an image 60 wide
    // and 20 high.
    Surface32 captured(hDC, w, h), turned(hDC, bSwap ? h : w, bSwap ? w : h), back(hDC, w, h);
    if (!captured.IsValid() || !turned.IsValid() || !back.IsValid())
        return;
    ::BitBlt(captured.Hdc(), 0, 0, w, h, hDC, rc.left, rc.top, SRCCOPY);
    // The background is turned along with the area. Where the part is transparent the strip shows
    // through it, and after turning back those pixels stand where they came from.
    TurnPixels(captured, turned, nAngle);
    const RECT rcTurned = {0, 0, turned.Width(), turned.Height()};
    ux.DrawThemeBackground(turned.Hdc(), 1, nState, &rcTurned, &rcTurned);
    // The remainder makes the turn back from 0 come out as 0 instead of 360, and 90 is undone by
    // 270.
    TurnPixels(turned, back, (360 - nAngle) % 360);
    if (clrCustom != kNoColor)
    {
        // The tinted tab is mixed into the untouched capture, not into the destination, so the
        // screen receives one finished image.
        BlendTinted(back, captured, clrCustom);
        ::BitBlt(hDC, rc.left, rc.top, w, h, captured.Hdc(), 0, 0, SRCCOPY);
    }
    else
        ::BitBlt(hDC, rc.left, rc.top, w, h, back.Hdc(), 0, 0, SRCCOPY);
}

// The icon, the text and the close button of a tab item painted from the
// visual style (the native and Studio 2008 themes): the content is the item
// deflated by 2, the icon rectangle runs to the content's far corner, the
// text ends in an ellipsis, and the close button moves with the themed tab
// on top and left strips.
void PaintThemedTabContent(CExtPaintManager& pm, CDC& dc, const CRect& rcItem, bool bTopLeft, bool bHorz,
                           bool bCenteredText, bool bInvertedVerticalMode, HFONT hFont, LPCTSTR lpszText,
                           CExtCmdIcon* pIcon, const TabItemOwner& owner, COLORREF clrItemText)
{
    const HDC hDC = dc.GetSafeHdc();
    // The icon and the text.
    CRect rcContent(rcItem);
    // The rectangle passed in is the item as the theme has placed and grown it, so here the
    // content does follow the selected shape, unlike in the shared painter.
    rcContent.DeflateRect(2, 2);
    CSize sizeIcon(0, 0);
    // The pointer needs no test because ResolveTabItemOwner sets bDrawIcon just for an icon that
    // exists and is not empty.
    if (owner.bDrawIcon)
        sizeIcon = pIcon->GetSize();
    CRect rcText(rcContent);
    if (bHorz && sizeIcon.cx > 0)
        rcText.left += sizeIcon.cx + 3;
    if (!bHorz && sizeIcon.cy > 0)
        rcText.top += sizeIcon.cy + 3;
    if (owner.pCloseIcon != nullptr)
    {
        if (bHorz)
            rcText.right = std::min(rcText.right, owner.rcClose.left);
        else if (rcText.bottom >= owner.rcClose.top)
            rcText.bottom = owner.rcClose.top;
    }
    // The answer also steers the icon below: without a label the icon is moved to the middle.
    const bool bHasText =
        lpszText != nullptr && lpszText[0] != '\0' && rcText.right > rcText.left && rcText.bottom > rcText.top;
    if (owner.bDrawIcon)
    {
        CRect rcIcon;
        // The icon starts at the near end of the content and is centred across it, with the spare
        // pixels divided by two.
        if (bHorz)
            rcIcon.SetRect(rcContent.left, rcContent.top + (rcContent.Height() - sizeIcon.cy) / 2,
                           rcContent.left + sizeIcon.cx,
                           rcContent.top + (rcContent.Height() - sizeIcon.cy) / 2 + sizeIcon.cy);
        else
            rcIcon.SetRect(rcContent.left + (rcContent.Width() - sizeIcon.cx) / 2, rcContent.top,
                           rcContent.left + (rcContent.Width() - sizeIcon.cx) / 2 + sizeIcon.cx,
                           rcContent.top + sizeIcon.cy);
        // The near edges move in to at least one pixel inside the content, and the far edges are
        // pushed out to one pixel before its end. For content from 52 to 106 and an icon 16 wide
        // the rectangle becomes 53 to 105, so the alignment decides where in it the icon stands.
        rcIcon.left = std::max<LONG>(rcIcon.left, rcContent.left + 1);
        rcIcon.top = std::max<LONG>(rcIcon.top, rcContent.top + 1);
        rcIcon.right = std::max<LONG>(rcIcon.right, rcContent.right - 1);
        rcIcon.bottom = std::max<LONG>(rcIcon.bottom, rcContent.bottom - 1);
        int nAlignment = 4;
        // With no label a centred caption leaves the centring to alignment 9. Otherwise the
        // rectangle itself is moved by half the spare length, 19 pixels for content 54 long and an
        // icon of 16.
        if (!bHasText)
        {
            if (bCenteredText)
                nAlignment = 9;
            else if (bHorz)
                rcIcon.OffsetRect((rcContent.Width() - sizeIcon.cx) / 2, 0);
            else
                rcIcon.OffsetRect(0, (rcContent.Height() - sizeIcon.cy) / 2);
        }
        const bool bFits = bHorz ? rcContent.Width() >= sizeIcon.cx : rcContent.Height() >= sizeIcon.cy;
        // The icon is drawn if it fits along the strip. It is passed as horizontal on vertical
        // strips too, where the shared painter hands on bHorz.
        if (bFits)
            pm.PaintIcon(dc, true, pIcon, rcIcon, false, owner.bEnabled, false, nAlignment, false, nullptr, nullptr,
                         nullptr, kNoColor);
    }
    if (bHasText)
    {
        const COLORREF clrOldText = ::SetTextColor(hDC, clrItemText);
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        if (bCenteredText)
            nFormat |= DT_CENTER;
        if (owner.bNoPrefix)
            nFormat |= DT_NOPREFIX;
        const int nAngle = bHorz ? 0 : bInvertedVerticalMode ? 270 : 90;
        RECT rcDraw = rcText;
        ExtDrawTextRotated(0, nAngle, hDC, lpszText, -1, &rcDraw, nFormat);
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOldText);
    }

    // The close button follows the themed tab.
    if (owner.pCloseIcon != nullptr && owner.nCloseState >= 0 && owner.nCloseState <= 3)
    {
        // The 2 pixels match the distance the themed part is moved on top and left strips. The
        // move goes across the strip, so the place where the label was cut off for the button
        // remains right.
        CRect rcClose(owner.rcClose);
        if (bHorz && bTopLeft)
            rcClose.OffsetRect(0, 2);
        else if (!bHorz && bTopLeft)
            rcClose.OffsetRect(2, 0);
        if (!rcClose.IsRectEmpty() && ::RectVisible(hDC, &rcClose))
            owner.pCloseIcon->PaintInRect(&pm, hDC, rcClose, owner.nCloseState, 255);
    }
}

} // namespace

void CExtPaintManagerNativeXP::PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz,
                                            bool bSelected, bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                                            bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxItem,
                                            int cyItem, HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon,
                                            CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                                            COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator,
                                            bool bComposited)
{
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    // Grouped strips and systems without visual styles use the base theme's item, just as the
    // client area and the metrics of this theme do.
    if (bGroupedMode || !ux.IsControlThemingActive(true))
    {
        CExtPaintManager::PaintTabItem(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode,
                                       bInGroupActive, bInvertedVerticalMode, rcEntireItem, cxItem, cyItem, hFont,
                                       lpszText, pIcon, pOwner, nItemIndex, clrText, clrBk, clrLight, clrDark,
                                       clrSeparator, bComposited);
        return;
    }
    const TabItemOwner owner = ResolveTabItemOwner(pOwner, nItemIndex, pIcon);
    const TabItemPointerState pointer = TabPointerStateOf(owner, nItemIndex);
    const bool bFirst = pointer.bFirst, bLast = pointer.bLast, bHover = pointer.bHover, bPressed = pointer.bPressed;
    if (owner.bFlashing)
        bSelected = true;
    COLORREF clrItemText = GetColor(owner.bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT, pOwner, nItemIndex);
    // The caller's text colour takes effect here alone, together with an accepted custom
    // background. On other items it is ignored.
    const COLORREF clrCustomBk = CustomTabItemBack(pOwner, owner, clrText, clrBk, clrItemText);
    // The order settles which state wins: a disabled item looks disabled even when selected, and a
    // selected one does not show being pressed or hovered.
    const int nState = !owner.bEnabled ? 4 : bSelected ? 3 : bPressed ? 5 : bHover ? 2 : 1;

    // A selected item grows, but not beyond the strip's first and last item.
    CRect rcItem(rcEntireItem);
    if (bSelected)
    {
        if (bHorz)
        {
            // An item in the middle at (50, 4, 110, 24) grows to (48, 2, 112, 26) and so overlaps
            // its neighbours by two pixels. The first item keeps its left edge at 50, as there is
            // no room beyond it.
            rcItem.InflateRect(0, 2);
            rcItem.left -= bFirst ? 0 : 2;
            rcItem.right += bLast ? 0 : 2;
        }
        else
        {
            rcItem.InflateRect(2, 0);
            rcItem.top -= bFirst ? 0 : 2;
            rcItem.bottom += bLast ? 0 : 2;
        }
    }

    // The themed tab, turned to face the pages.
    const HDC hDC = dc.GetSafeHdc();
    const HWND hWndTheme = ThemeWindowOfOwner(pOwner);
    if (ux.OpenThemeForWindow(hWndTheme, L"TAB") != nullptr)
    {
        // The themed part gets a rectangle of its own, because just the drawn tab is shifted
        // towards the pages. The icon and the text below are laid out from the unshifted rcItem.
        CRect rcPart(rcItem);
        // The angle is the clockwise turn that brings the strip's outer side to the top, where the
        // part has its rounded edge: 0 for top, 180 for bottom, 90 for left and 270 for right
        // strips.
        int nAngle = 0;
        if (bHorz && bTopLeft)
            rcPart.OffsetRect(0, 2);
        else if (bHorz)
            nAngle = 180;
        else if (bTopLeft)
        {
            rcPart.OffsetRect(2, 0);
            nAngle = 90;
        }
        else
            nAngle = 270;
        // An upright part without a custom colour can be drawn straight to the screen. Turning and
        // tinting need the off-screen images.
        if (nAngle == 0 && clrCustomBk == kNoColor)
            ux.DrawThemeBackground(hDC, 1, nState, &rcPart, &rcPart);
        else
            DrawTabPartFacingPages(ux, hDC, rcPart, nAngle, nState, clrCustomBk);
        ux.CloseCachedTheme();
    }

    // This stays outside the theme block, so the caption appears even when the "TAB" class could
    // not be opened.
    PaintThemedTabContent(*this, dc, rcItem, bTopLeft, bHorz, bCenteredText, bInvertedVerticalMode, hFont, lpszText,
                          pIcon, owner, clrItemText);
}

// ---------------------------------------------------------------------------
// Tab items of Studio 2008: the visual style's item part placed by strip
// side, or without visual styles a plain outline of the three sides away
// from the pages.

void CExtPaintManagerStudio2008::PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz,
                                              bool bSelected, bool bCenteredText, bool bGroupedMode,
                                              bool bInGroupActive, bool bInvertedVerticalMode, const RECT& rcEntireItem,
                                              int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon,
                                              CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                                              COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator,
                                              bool bComposited)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintTabItem(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode,
                                         bInGroupActive, bInvertedVerticalMode, rcEntireItem, cxItem, cyItem, hFont,
                                         lpszText, pIcon, pOwner, nItemIndex, clrText, clrBk, clrLight, clrDark,
                                         clrSeparator, bComposited);
        return;
    }
    const TabItemOwner owner = ResolveTabItemOwner(pOwner, nItemIndex, pIcon);
    const TabItemPointerState pointer = TabPointerStateOf(owner, nItemIndex);
    const bool bFirst = pointer.bFirst, bLast = pointer.bLast, bHover = pointer.bHover, bPressed = pointer.bPressed;
    // A flashing item takes the selected shape in grouped mode as well, where a selected one does
    // not.
    const bool bSelectedShape = owner.bFlashing || (bSelected && !bGroupedMode);
    COLORREF clrItemText = GetColor(owner.bEnabled ? COLOR_BTNTEXT : 1017, pOwner, nItemIndex);
    const COLORREF clrCustomBk = CustomTabItemBack(pOwner, owner, clrText, clrBk, clrItemText);
    const int nSide = TabFacingSide(bTopLeft, bHorz, bGroupedMode);
    const HDC hDC = dc.GetSafeHdc();
    // This rectangle is moved and grown below and is then passed on to the content painter, so the
    // icon and text go along with the tab. In the native theme just the part is shifted.
    CRect rcItem(rcEntireItem);
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    const HWND hWndTheme = ThemeWindowOfOwner(pOwner);
    // The theme is opened as part of the condition, so an opening that fails also leads to the
    // plain outline in the else branch. Inside this branch the theme must be closed again.
    if (ux.IsControlThemingActive() && ux.OpenThemeForWindow(hWndTheme, L"TAB") != nullptr)
    {
        const int nState = !owner.bEnabled ? 4 : bSelectedShape ? 3 : bPressed ? 5 : bHover ? 2 : 1;
        // This is true for Windows Vista alone, where the tabs of bottom and right strips are
        // placed a little further from the strip's outer edge.
        const bool bVista = g_PaintManager.m_bOsVistaPlus && !g_PaintManager.m_bOsWin7Plus;
        const bool bCustom = clrCustomBk != kNoColor;
        int nAngle = 0;
        // Selected items grow by 2 along the strip, but not past its ends.
        const auto growAlong = [&]() {
            if (nSide <= 1)
            {
                rcItem.left -= bFirst ? 0 : 2;
                rcItem.right += bLast ? 0 : 2;
            }
            else
            {
                rcItem.top -= bFirst ? 0 : 2;
                rcItem.bottom += bLast ? 0 : 2;
            }
        };
        switch (nSide)
        {
        case 0:
            // A tinted item stays where it is; the others move 2 down towards the pages.
            if (!bCustom)
                rcItem.OffsetRect(0, 2);
            if (bSelectedShape)
            {
                // The top goes back up while the bottom stays down, so a selected item is 2
                // thicker. A middle item at (50, 4, 110, 24) is moved to (50, 6, 110, 26) and ends
                // as (48, 4, 112, 26).
                rcItem.top -= 2;
                growAlong();
            }
            break;
        case 1:
            if (bVista)
                rcItem.OffsetRect(0, -2);
            else
                rcItem.OffsetRect(0, -1);
            if (bSelectedShape)
            {
                // Without the Vista offset a middle item at (50, 4, 110, 24) is first moved to
                // (50, 3, 110, 23) and then grows to (48, 3, 112, 25).
                growAlong();
                rcItem.bottom += 2;
            }
            nAngle = 180;
            break;
        case 2:
            if (!bCustom)
            {
                rcItem.OffsetRect(2, 0);
                nAngle = 90;
            }
            if (bSelectedShape)
            {
                rcItem.left -= 2;
                rcItem.right += 2;
                growAlong();
            }
            break;
        default:
            if (bVista)
                rcItem.OffsetRect(-2, 0);
            if (bSelectedShape)
            {
                rcItem.left -= 2;
                rcItem.right += 2;
                growAlong();
            }
            nAngle = 270;
            break;
        }
        if (nAngle == 0 && !bCustom)
            ux.DrawThemeBackground(hDC, 1, nState, &rcItem, &rcItem);
        else
            DrawTabPartFacingPages(ux, hDC, rcItem, nAngle, nState, clrCustomBk);
        ux.CloseCachedTheme();
    }
    else
    {
        // The outline of the three sides away from the pages.
        const bool bMarked = bSelectedShape || bGroupedMode;
        // The points run from the page side round the outer side and back to the page side. Marked
        // items, selected or grouped, have their open ends drawn out towards the page by a pixel.
        POINT arrPoints[4];
        switch (nSide)
        {
        case 0:
            rcItem.OffsetRect(0, 2);
            // Selecting takes back the shift of 2 made just before, so the selected tab stands
            // higher than its neighbours. An item at (50, 4, 110, 24) is outlined at (50, 6, 110,
            // 26) when unselected and at (48, 4, 112, 24) when selected in the middle of the
            // strip.
            if (bSelectedShape)
            {
                rcItem.OffsetRect(0, -2);
                rcItem.left -= bFirst ? 0 : 2;
                rcItem.right += bLast ? 0 : 2;
            }
            arrPoints[0] = {rcItem.left, rcItem.bottom + (bMarked ? 1 : 0)};
            arrPoints[1] = {rcItem.left, rcItem.top};
            arrPoints[2] = {rcItem.right, rcItem.top};
            arrPoints[3] = {rcItem.right, rcItem.bottom + (bMarked ? 1 : 0)};
            break;
        case 1:
            if (bSelectedShape)
            {
                rcItem.left -= bFirst ? 0 : 2;
                rcItem.right += bLast ? 0 : 2;
                rcItem.bottom += 2;
            }
            // The outer line is pulled in by 3, after a selected item has gained 2 at the bottom,
            // so a selected tab still stands out by 2 over the others.
            rcItem.bottom -= 3;
            arrPoints[0] = {rcItem.left, rcItem.top - (bMarked ? 1 : 0)};
            arrPoints[1] = {rcItem.left, rcItem.bottom};
            arrPoints[2] = {rcItem.right, rcItem.bottom};
            // The last point goes one further than the first because LineTo does not draw its end
            // point. For a marked item the line starts in row top - 1 and, with its end at top -
            // 2, also stops in row top - 1.
            arrPoints[3] = {rcItem.right, rcItem.top - (bMarked ? 2 : 1)};
            break;
        case 2:
            rcItem.OffsetRect(2, 0);
            if (bSelectedShape)
            {
                rcItem.left -= 2;
                rcItem.right += 2;
                rcItem.top -= bFirst ? 0 : 2;
                rcItem.bottom += bLast ? 0 : 2;
            }
            arrPoints[0] = {rcItem.right + (bMarked ? 1 : 0), rcItem.top};
            arrPoints[1] = {rcItem.left, rcItem.top};
            arrPoints[2] = {rcItem.left, rcItem.bottom};
            arrPoints[3] = {rcItem.right + (bMarked ? 1 : 0), rcItem.bottom};
            break;
        default:
            if (bSelectedShape)
            {
                rcItem.left -= 2;
                rcItem.right += 2;
                rcItem.top -= bFirst ? 0 : 2;
                rcItem.bottom += bLast ? 0 : 2;
            }
            rcItem.right -= 3;
            arrPoints[0] = {rcItem.left - (bMarked ? 1 : 0), rcItem.top};
            arrPoints[1] = {rcItem.right, rcItem.top};
            arrPoints[2] = {rcItem.right, rcItem.bottom};
            arrPoints[3] = {rcItem.left - (bMarked ? 2 : 1), rcItem.bottom};
            break;
        }
        // Besides selected items a hovered item of a group is filled. The rest show just their
        // outline on the strip.
        if (bSelectedShape || (bGroupedMode && bHover))
        {
            // The region closes itself across the page side, while the pen below draws three
            // segments and leaves that side open. The fill has to come first, or it would cover
            // parts of the line.
            HRGN hRgn = ::CreatePolygonRgn(arrPoints, 4, WINDING);
            if (hRgn != nullptr)
            {
                HBRUSH hBrush = ::CreateSolidBrush(clrCustomBk != kNoColor ? clrCustomBk : RGB(252, 252, 254));
                ::FillRgn(hDC, hRgn, hBrush);
                ::DeleteObject(hBrush);
                ::DeleteObject(hRgn);
            }
        }
        HPEN hPen = ::CreatePen(PS_SOLID, 1, GetColor(COLOR_BTNSHADOW, pOwner, nItemIndex));
        HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
        ::MoveToEx(hDC, arrPoints[0].x, arrPoints[0].y, nullptr);
        for (int i = 1; i < 4; ++i)
            ::LineTo(hDC, arrPoints[i].x, arrPoints[i].y);
        ::SelectObject(hDC, hOldPen);
        ::DeleteObject(hPen);
    }
    PaintThemedTabContent(*this, dc, rcItem, bTopLeft, bHorz, bCenteredText, bInvertedVerticalMode, hFont, lpszText,
                          pIcon, owner, clrItemText);
}

// ---------------------------------------------------------------------------
// Tab strips of the Office 2007/2010 family: items and the band under them
// from the skin images, tinted copies for custom colours, and the strip
// metrics of the family.

namespace {

const UINT kObsidianR2NameId = IDS_EXT_PM_OFFICE2007_R2_OBSIDIAN;

// A strip button of the dark themes: fixed glyph colours.
void PaintDarkTabButton(CExtPaintManager& pm, CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz,
                        bool bEnabled, bool bHover, bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam,
                        bool bNoFrame, COLORREF clrEnabled)
{
    // The disabled grey is fixed and does not depend on the owner. An enabled glyph is black on a
    // popup menu window and has the theme's own light colour elsewhere.
    COLORREF clrGlyph = RGB(141, 141, 141);
    if (bEnabled)
        clrGlyph = IsKindOfClassNamed(pOwner, ext_class_name::kPopupMenuWnd) ? RGB(0, 0, 0) : clrEnabled;
    COLORREF clrLight = pm.GetColor(COLOR_BTNHIGHLIGHT, pOwner, lParam);
    COLORREF clrDark = pm.GetColor(COLOR_3DDKSHADOW, pOwner, lParam);
    if (bPushed)
        std::swap(clrLight, clrDark);
    PaintStandardGlyph(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode, clrGlyph, clrLight,
                       clrDark, bNoFrame);
}

} // namespace

bool CExtPaintManagerOffice2007_Impl::MakeTintedTabSkin(const CExtBitmap& bmpSkin, COLORREF clrCustom,
                                                        CExtBitmap& bmpTinted)
{
    // The skin stays as it is, since all work is done on the copy. The copy is converted to 32
    // bits per pixel before the colour steps, and after a failure it may be half finished, so
    // callers draw it just when the result is true.
    if (bmpSkin.IsEmpty() || !bmpTinted.AssignFrom(bmpSkin) || !bmpTinted.ConvertTo32Bpp())
        return false;
    return bmpTinted.AdjustHLS(kNoColor, 0, 0.0, -0.5, -1.0) && bmpTinted.MakeGrayscale(clrCustom);
}

void CExtPaintManagerOffice2007_Impl::PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz,
                                                   bool bSelected, bool bCenteredText, bool bGroupedMode,
                                                   bool bInGroupActive, bool bInvertedVerticalMode,
                                                   const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont,
                                                   LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pOwner,
                                                   int nItemIndex, COLORREF clrText, COLORREF clrBk, COLORREF clrLight,
                                                   COLORREF clrDark, COLORREF clrSeparator, bool bComposited)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintTabItem(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode,
                                         bInGroupActive, bInvertedVerticalMode, rcEntireItem, cxItem, cyItem, hFont,
                                         lpszText, pIcon, pOwner, nItemIndex, clrText, clrBk, clrLight, clrDark,
                                         clrSeparator, bComposited);
        return;
    }
    const TabItemOwner owner = ResolveTabItemOwner(pOwner, nItemIndex, pIcon);
    // The shared painter is told that a grouped item is not selected, but bSelected itself keeps
    // its value and still selects the skin part and the text colour below.
    bool bSelectedShared = bGroupedMode ? false : bSelected;
    const TabItemPointerState pointer = TabPointerStateOf(owner, nItemIndex);
    const bool bHover = pointer.bHover, bPressed = pointer.bPressed;
    if (owner.bFlashing)
        bSelected = bSelectedShared = true;

    // The text colour.
    COLORREF clrItemText = bComposited ? m_arrClrTabItemText2010[bSelected ? 1 : 0] : kNoColor;
    // Composited captions have their own pair of colours. If that pair is not set, or the caption
    // is not composited, the ordinary lookup follows.
    if (clrItemText == kNoColor)
    {
        clrItemText = GetControlTextColor(dc, owner.bEnabled, false, bHover, bPressed, pOwner, nItemIndex);
        if (clrItemText == kNoColor)
            clrItemText = owner.bEnabled ? m_arrClrTabItemText[0] : GetColor(1017, pOwner, nItemIndex);
        // An enabled selected item takes the selected text colour even when the control text
        // colour has already given an answer. Disabled and composited items keep what they have.
        if (bSelected && owner.bEnabled && !bComposited)
            clrItemText = m_arrClrTabItemText[1];
    }

    // The skin part of the state, and the side the skin faces.
    int nPart;
    // The table translates a state into a part of the skin: 1 at rest, 2 hovered, 3 pressed, 4
    // selected, 5 selected and hovered. A selected item that is being pressed goes back to 4. A
    // negative part means that no skin is drawn.
    if (bSelected)
        nPart = m_arrTabItemPartIndex[bHover && !bPressed ? 5 : 4];
    else
        nPart = m_arrTabItemPartIndex[bPressed ? 3 : bHover ? 2 : 1];
    const int nSide = TabFacingSide(bTopLeft, bHorz, bGroupedMode);

    // Custom colours of flashing captions and of docked, auto-hide and MDI
    // strips.
    const COLORREF clrCustomBk = CustomTabItemBack(pOwner, owner, clrText, clrBk, clrItemText);

    // The selected page tab of a ribbon in its tab-highlight mode takes the
    // alternate skin, or the hover part of the usual one when there is none.
    CExtRibbonTabPageThemeServices* pRibbonTab = IsKindOfClassNamed(pOwner, ext_class_name::kRibbonButtonTabPage)
                                                     ? dynamic_cast<CExtRibbonTabPageThemeServices*>(pOwner)
                                                     : nullptr;
    const CExtBitmap* pSkin = &m_arrBmpTabItem[nSide];
    if (nPart >= 0 && pRibbonTab != nullptr && pRibbonTab->IsRibbonTabHighlighted())
    {
        // The alternate image is read with the same part number and part size as the usual one, so
        // it must be laid out in the same way.
        if (!m_arrBmpTabItemAlt[nSide].IsEmpty())
            pSkin = &m_arrBmpTabItemAlt[nSide];
        else
            nPart = m_arrTabItemPartIndex[2];
    }

    const HDC hDC = dc.GetSafeHdc();
    const CExtBitmap& bmpSkin = *pSkin;
    if (nPart >= 0 && !bmpSkin.IsEmpty())
    {
        const LayoutLeftToRight layout(hDC, bComposited);
        const SIZE& sizePart = m_arrSizeTabItem[nSide];
        CRect rcSrc(0, 0, sizePart.cx, sizePart.cy);
        // The parts lie below each other in the image. With parts 30 high, part 2 is read from
        // rows 60 to 89.
        rcSrc.OffsetRect(0, sizePart.cy * nPart);
        CRect rcDst(rcEntireItem);
        // One pixel at the far end is left free of the skin.
        if (bHorz)
            rcDst.right -= 1;
        else
            rcDst.bottom -= 1;
        if (clrCustomBk == kNoColor)
        {
            bmpSkin.AlphaBlendSkin(hDC, rcDst, rcSrc, m_arrRcTabItemPadding[nSide], CExtBitmap::SKIN_STRETCH, true,
                                   false, 255);
        }
        else
        {
            CExtBitmap bmpTinted;
            // The whole skin image is tinted, so the source rectangle and the padding are the same
            // as for the original. If tinting fails the item is left without its skin.
            if (MakeTintedTabSkin(bmpSkin, clrCustomBk, bmpTinted))
                bmpTinted.AlphaBlendSkin(hDC, rcDst, rcSrc, m_arrRcTabItemPadding[nSide], CExtBitmap::SKIN_STRETCH,
                                         true, false, 255);
        }
    }

    CRect rcContent(rcEntireItem);
    // These 3 pixels on each side correspond to the 6 that AdjustTabItemSize adds to both
    // dimensions. With the shared painter's own 2 the icon and text begin 5 pixels inside the
    // item.
    rcContent.DeflateRect(3, 3);
    PaintTabItemCommon(dc, rcTabItemsArea, bTopLeft, bHorz, bSelectedShared, owner.bEnabled, bCenteredText,
                       bGroupedMode, bInGroupActive, bInvertedVerticalMode, owner.bDrawIcon, rcContent, cxItem, cyItem,
                       hFont, lpszText, owner.bNoPrefix, pIcon, owner.pCloseIcon, owner.nCloseState, owner.rcClose,
                       clrItemText, kNoColor, kNoColor, kNoColor, kNoColor, true, pOwner, bComposited);

    // The separator at the far end of the item.
    const CExtBitmap& bmpLine = m_arrBmpTabAreaLine[nSide];
    // The separator comes last and so lies over the skin. It is painted for selected items as
    // well, if the theme has a line image for this side.
    if (!bmpLine.IsEmpty())
    {
        const LayoutLeftToRight layout(hDC, bComposited);
        const CRect rcItem(rcEntireItem);
        const SIZE& sizeLine = m_arrSizeTabAreaLine[nSide];
        CRect rcDst;
        // The line stands at the far end along the strip, as thick as its image, and is stretched
        // across the item less a pixel or so on the page side.
        switch (nSide)
        {
        case 0:
            // The theme with this name ends the separator 3 pixels above the item's bottom, the
            // others 1 pixel above it.
            rcDst.SetRect(rcItem.right - sizeLine.cx, rcItem.top, rcItem.right,
                          rcItem.bottom - (GetThemeNameResourceId() == kObsidianR2NameId ? 3 : 1));
            break;
        case 1:
            rcDst.SetRect(rcItem.right - sizeLine.cx, rcItem.top + 1, rcItem.right, rcItem.bottom);
            break;
        case 2:
            rcDst.SetRect(rcItem.left, rcItem.bottom - sizeLine.cy, rcItem.right - 1, rcItem.bottom);
            break;
        default:
            rcDst.SetRect(rcItem.left + 1, rcItem.bottom - sizeLine.cy, rcItem.right, rcItem.bottom);
            break;
        }
        const CRect rcSrc(0, 0, sizeLine.cx, sizeLine.cy);
        // Ribbon page tabs supply the opacity of their separator themselves; the other items draw
        // it in full.
        const BYTE nAlpha = pRibbonTab != nullptr ? pRibbonTab->GetRibbonTabSeparatorAlpha() : BYTE(255);
        bmpLine.AlphaBlendSkin(hDC, rcDst, rcSrc, m_arrRcTabAreaLinePadding[nSide], CExtBitmap::SKIN_STRETCH, true,
                               false, nAlpha);
    }
}

bool CExtPaintManagerOffice2007_Impl::QueryTabWndHoverTracking(CObject*, LPARAM)
{
    return !IsHighContrast();
}

void CExtPaintManagerOffice2007_Impl::PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                                         const RECT& rcTabNearBorderArea, DWORD dwOrientation,
                                                         bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintTabClientArea(dc, rcClient, rcTabItemsArea, rcTabNearBorderArea, dwOrientation,
                                               bGroupedMode, pOwner, lParam);
        return;
    }
    // The docker background is painted under the band in every case. Grouped strips and themes
    // without an area skin stop there.
    CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, DYNAMIC_DOWNCAST(CWnd, pOwner), lParam);
    if (bGroupedMode)
        return;
    const int nSide = static_cast<int>(dwOrientation & 3);
    const CExtBitmap& bmpArea = m_arrBmpTabArea[nSide];
    if (bmpArea.IsEmpty())
        return;
    // The band under the items, as thick as the skin, reaching into the
    // items area by the overlap.
    const CRect rcAll(rcClient), rcItems(rcTabItemsArea);
    const CSize sizeSkin = bmpArea.GetSize();
    // The overlap moves the band under the edge of the items, so the lower edge of the tabs and
    // the skin meet without a gap.
    const int nOverlap = m_arrTabAreaItemsOverlap[nSide];
    CRect rcBand;
    switch (nSide)
    {
    case 0:
        // The band is anchored to the items and limited to the skin's thickness. With the items
        // ending at 24, an overlap of 2, a skin 5 high and a client area down to 40, it is first
        // 22 to 40 and then 22 to 27.
        rcBand.SetRect(rcAll.left, rcItems.bottom - nOverlap, rcAll.right, rcAll.bottom);
        rcBand.bottom = std::min(rcBand.bottom, rcBand.top + sizeSkin.cy);
        break;
    case 1:
        // On a bottom strip the same is done from the other side: the bottom edge is fixed and the
        // top is limited. Items starting at 10 with the same overlap and skin give a band from 7
        // to 12.
        rcBand.SetRect(rcAll.left, rcAll.top, rcAll.right, rcItems.top + nOverlap);
        rcBand.top = std::max(rcBand.top, rcBand.bottom - sizeSkin.cy);
        break;
    case 2:
        rcBand.SetRect(rcItems.right - nOverlap, rcAll.top, rcAll.right, rcAll.bottom);
        rcBand.right = std::min(rcBand.right, rcBand.left + sizeSkin.cx);
        break;
    default:
        rcBand.SetRect(rcAll.left, rcAll.top, rcItems.left + nOverlap, rcAll.bottom);
        rcBand.left = std::max(rcBand.left, rcBand.right - sizeSkin.cx);
        break;
    }
    // A very small strip can leave no room for the band, and then there is nothing to stretch the
    // skin over.
    if (rcBand.IsRectEmpty())
        return;
    const CRect rcSrc(0, 0, sizeSkin.cx, sizeSkin.cy);
    bmpArea.AlphaBlendSkin(dc.GetSafeHdc(), rcBand, rcSrc, m_arrRcTabAreaPadding[nSide], CExtBitmap::SKIN_STRETCH, true,
                           false, 255);
}

void CExtPaintManagerOffice2007_Impl::PaintTabClientAreaPlain(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                                              const RECT& rcTabNearBorderArea, DWORD dwOrientation,
                                                              bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintTabClientAreaPlain(dc, rcClient, rcTabItemsArea, rcTabNearBorderArea, dwOrientation,
                                                  bGroupedMode, pOwner, lParam);
        return;
    }
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pOwner);
    // In this family the plain client area is the background alone, without the line the base
    // class draws beside the items.
    if (TabWndServicesOf(pOwner) != nullptr && pWnd != nullptr)
        CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, pWnd, lParam);
}

void CExtPaintManagerOffice2007_Impl::PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintTabNcAreaRect(dc, rcWnd, pTabWnd, lParam);
        return;
    }
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    // Strips that are not notebooks are filled over the whole rectangle, not just framed, in
    // colour 3001. Notebooks and owners without tab services get the base theme's sunken border.
    if (pServices != nullptr && !pServices->IsNotebookTabStrip())
        dc.FillSolidRect(&rcWnd, GetColor(3001, pTabWnd, lParam));
    else
        CExtPaintManager::PaintTabNcAreaRect(dc, rcWnd, pTabWnd, lParam);
}

void CExtPaintManagerOffice2007_Impl::AdjustTabItemSize(CObject*, const void*, bool, SIZE& sizeItem)
{
    if (IsHighContrast())
        return;
    // This is the room for the deflation by 3 on each side in PaintTabItem. The two have to be
    // changed together.
    sizeItem.cx += 6;
    sizeItem.cy += 6;
}

bool CExtPaintManagerOffice2007_R1::QueryTabbedBarTabGap(int& nGap, bool, CObject* pTabWnd)
{
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    if (IsHighContrast() || (pServices != nullptr && pServices->IsNotebookTabStrip()))
        return false;
    // A gap of 0 with a true result differs from returning false, which would leave the caller's
    // own gap in use.
    nGap = 0;
    return true;
}

void CExtPaintManagerOffice2007_R2_Obsidian::PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft,
                                                            bool bHorz, bool bEnabled, bool bHover, bool bPushed,
                                                            bool bGroupedMode, CObject* pOwner, LPARAM lParam,
                                                            bool bNoFrame)
{
    // High contrast needs system colours, so the fixed glyph colours are used just outside it. The
    // enabled glyph is pure white in this theme.
    if (IsHighContrast())
        CExtPaintManager::PaintTabButton(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode,
                                         pOwner, lParam, bNoFrame);
    else
        PaintDarkTabButton(*this, dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode, pOwner,
                           lParam, bNoFrame, RGB(255, 255, 255));
}

void CExtPaintManagerOffice2010_R2_Black::PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft,
                                                         bool bHorz, bool bEnabled, bool bHover, bool bPushed,
                                                         bool bGroupedMode, CObject* pOwner, LPARAM lParam,
                                                         bool bNoFrame)
{
    // The same split as in the Obsidian theme, with a slightly darker enabled glyph, (220, 220,
    // 220).
    if (IsHighContrast())
        CExtPaintManager::PaintTabButton(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode,
                                         pOwner, lParam, bNoFrame);
    else
        PaintDarkTabButton(*this, dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode, pOwner,
                           lParam, bNoFrame, RGB(220, 220, 220));
}
