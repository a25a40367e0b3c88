// Column headers: the background, the fixed layout metrics, and the items
// of the base and XP lines and the native theme (the Office lines paint items
// as XP does, on backgrounds of their own).
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

#include <cstring>

namespace {

// Paints a header control's strip and its column items for each theme line, and supplies the fixed
// spacing used to lay those items out. Each PaintHeaderCtrlItem override settles its colours, then
// hands two callbacks to PaintHeaderItemParts, which fixes the drawing order and calls back for
// the area, the button and the sort arrow. Icons and text go through shared helpers, so themes
// differ only in those callbacks and in the ground colour given for the text. In high contrast
// every override hands over to its parent class, ending in the base painting. The hot fills use
// the brushes held by the paint manager.
bool IsVisibleRect(CDC& dc, const RECT& rc)
{
    // The size test comes first, so an empty or inverted rectangle is turned away before the DC's
    // clipping is asked. Callers can therefore pass an empty rectangle for a part the item lacks.
    return rc.right > rc.left && rc.bottom > rc.top && dc.RectVisible(&rc);
}

// The icon of an item or of its button, in the normal state.
void PaintHeaderIcon(CExtPaintManager& pm, CDC& dc, const CExtCmdIcon& icon, const RECT& rc)
{
    if (icon.IsEmpty() || !IsVisibleRect(dc, rc))
        return;
    // The cast is needed because the items hand their icons down as const references while
    // PaintInRect is called on a non-const one.
    const_cast<CExtCmdIcon&>(icon).PaintInRect(&pm, dc.GetSafeHdc(), rc, CExtCmdIcon::STATE_NORMAL, 255);
}

// The text in colour 1015 and the normal font, on one centred line ending
// in an ellipsis; on a fill of its own (clrGround not -1) darkened or
// lightened as far as it takes to read there (4.5:1).
void PaintHeaderText(CExtPaintManager& pm, CDC& dc, LPCTSTR lpszText, const RECT& rcText, CObject* pHelperSrc,
                     LPARAM lParam, COLORREF clrGround)
{
    // This also keeps a null text away from strlen below.
    if (lpszText == nullptr || lpszText[0] == '\0' || !IsVisibleRect(dc, rcText))
        return;
    const HDC hDC = dc.GetSafeHdc();
    COLORREF clrText = pm.GetColor(1015, pHelperSrc, lParam);
    // With -1 the ground is not known to the caller, so the theme's colour is used as it is.
    if (clrGround != COLORREF(-1))
        clrText = ReadableInk(clrText, clrGround, 4.5);
    // The DC belongs to the caller: colour, mode and font are remembered here and put back at the
    // end, so that later parts do not inherit them.
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hDC, pm.m_FontNormal.GetSafeHandle());
    // The draw call takes a pointer to a non-const rectangle, so it gets a copy of the caller's.
    RECT rc = rcText;
    ExtDrawText(hDC, lpszText, static_cast<int>(std::strlen(lpszText)), &rc,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
}

// The brush the XP line fills a hot item or button with.
CBrush& XpHeaderHotBrush(CExtPaintManager& pm, bool bHover, bool bPressed)
{
    // Pressed outranks hover: pressed under the pointer gives the darker brush, pressed with the
    // pointer away the dark one. Anything else gives the lighter brush, even when neither flag is
    // set, so callers test the flags first.
    return bPressed ? (bHover ? pm.m_brushDarker : pm.m_brushDark) : pm.m_brushLighter;
}

// The XP line's item and button: a one-pixel frame, or a fill (with the
// frame unless pressed) while hot.
void PaintXpHeaderPart(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bHot, bool bHover, bool bPressed,
                       COLORREF clrLight, COLORREF clrShadow)
{
    // bHot only says that the event concerns this part; without a hover or press there is still
    // nothing to fill.
    if (!bHot || (!bHover && !bPressed))
    {
        dc.Draw3dRect(&rc, clrLight, clrShadow);
        return;
    }
    CBrush& brush = XpHeaderHotBrush(pm, bHover, bPressed);
    ::FillRect(dc.GetSafeHdc(), &rc, static_cast<HBRUSH>(brush.GetSafeHandle()));
    // The frame is drawn after the fill, which would otherwise cover it. A pressed part stays a
    // flat fill.
    if (!bPressed)
        dc.Draw3dRect(&rc, clrLight, clrShadow);
}

// The base line's item and button: two raised (or, pressed, sunken) edges,
// filled while hot.
void PaintClassicHeaderPart(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bHot, bool bHover, bool bPressed,
                            CObject* pHelperSrc, LPARAM lParam)
{
    // Binds the helper object and lParam so that each lookup below asks on behalf of the same
    // header.
    auto color = [&](int nColor) { return pm.GetColor(nColor, pHelperSrc, lParam); };
    bool bSunken = false;
    if (bHot && (bHover || bPressed))
    {
        // The pressed brushes match the XP line's, but plain hover uses m_brushLight here, not
        // m_brushLighter, so XpHeaderHotBrush cannot stand in.
        CBrush& brush = bPressed ? (bHover ? pm.m_brushDarker : pm.m_brushDark) : pm.m_brushLight;
        ::FillRect(dc.GetSafeHdc(), &rc, static_cast<HBRUSH>(brush.GetSafeHandle()));
        bSunken = bPressed;
    }
    const COLORREF clrLight = color(COLOR_3DHIGHLIGHT), clrDark = color(COLOR_3DDKSHADOW);
    const COLORREF clrFace = color(COLOR_3DFACE), clrShadow = color(1009);
    // Two nested one-pixel frames make the edge. Draw3dRect takes the top-left colour first, so
    // swapping the two colours of both frames turns raised into sunken; the swaps must stay in
    // step.
    CRect rcEdge(rc);
    if (bSunken)
        dc.Draw3dRect(&rcEdge, clrDark, clrLight);
    else
        dc.Draw3dRect(&rcEdge, clrLight, clrDark);
    // Moves in by one pixel so that the second frame lies inside the first instead of over it.
    rcEdge.DeflateRect(1, 1);
    if (bSunken)
        dc.Draw3dRect(&rcEdge, clrShadow, clrFace);
    else
        dc.Draw3dRect(&rcEdge, clrFace, clrShadow);
}

// The sort arrow of the XP line: the small triangle in clr.
void PaintXpSortArrow(CExtPaintManager& pm, CDC& dc, const RECT& rcSortArrow, bool bSortAscending, COLORREF clr)
{
    const COLORREF arrColors[2] = {COLORREF(-1), clr};
    // Entry 2 of the glyph table serves ascending order, entry 3 descending.
    pm.PaintGlyphCentered(&dc, rcSortArrow, *g_pGlyphTable[bSortAscending ? 2 : 3], arrColors);
}

// What every theme's item paints, in this order: the item's area (up to its
// own button), the button and its icon, the item's icon, the sort arrow and
// the text. fnPart(rc, bHot) paints the area or the button, bHot saying
// whether the hover or press concerns that part; fnArrow(rc) the sort arrow;
// clrTextGround is the area's fill under the text (-1: the header's own).
template <typename PaintPart, typename PaintArrow>
void PaintHeaderItemParts(CExtPaintManager& pm, CDC& dc, const RECT& rcItem, const RECT& rcIcon, const RECT& rcText,
                          const RECT& rcSortArrow, const RECT& rcButton, const RECT& rcButtonIcon, bool bSorted,
                          const CExtCmdIcon& icon, const CExtCmdIcon& iconButton, bool bButtonEvent,
                          LPCTSTR lpszItemText, CObject* pHelperSrc, LPARAM lParam, PaintPart&& fnPart,
                          PaintArrow&& fnArrow, COLORREF clrTextGround = COLORREF(-1))
{
    // An empty button rectangle means that the item has no button, and the area then spans the
    // whole item.
    const bool bButton = rcButton.right > rcButton.left && rcButton.bottom > rcButton.top;
    // With an item from 0 to 100 and a button from 84 to 100, the area becomes 0 to 84, so the two
    // parts never paint over each other.
    CRect rcArea(rcItem);
    if (bButton)
        rcArea.right = rcButton.left;
    // The area and the button get opposite values, so a hover or press shows on one of them only.
    // On an item without a button, an event flagged as the button's leaves the area in its normal
    // look.
    fnPart(rcArea, !bButtonEvent);
    if (bButton && dc.RectVisible(&rcButton))
    {
        fnPart(rcButton, bButtonEvent);
        PaintHeaderIcon(pm, dc, iconButton, rcButtonIcon);
    }
    // Icon, arrow and text must follow the area, whose fill would otherwise wipe them out.
    PaintHeaderIcon(pm, dc, icon, rcIcon);
    if (bSorted && IsVisibleRect(dc, rcSortArrow))
        fnArrow(rcSortArrow);
    PaintHeaderText(pm, dc, lpszItemText, rcText, pHelperSrc, lParam, clrTextGround);
}

} // namespace

// ---- metrics (one body for every theme) --------------------------------------------------

void CExtPaintManager::GetHeaderCtrlItemPadding(RECT& rcPadding, int, int, CObject*, LPARAM)
{
    ::SetRect(&rcPadding, 3, 2, 3, 2);
}

// Both values are written whatever the item index and count. Like the other metrics here they are
// constants, not scaled by DPI.
void CExtPaintManager::GetHeaderCtrlButtonMargins(int& nLeft, int& nRight, int, int, CObject*, LPARAM)
{
    nLeft = nRight = 3;
}

int CExtPaintManager::GetHeaderCtrlSortArrowGap(int, int, CObject*, LPARAM)
{
    return 3;
}

int CExtPaintManager::GetHeaderCtrlIconTextGap(int, int, CObject*, LPARAM)
{
    return 3;
}

int CExtPaintManager::GetHeaderCtrlItemGap(int, int, CObject*, LPARAM)
{
    return 3;
}

// This is the width to reserve for the arrow; the painters centre the glyph in the rectangle they
// are given.
int CExtPaintManager::GetHeaderCtrlSortArrowWidth(int, int, CObject*, LPARAM)
{
    return 15;
}

// ---- backgrounds ----------------------------------------------------------------------------

void CExtPaintManager::PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam)
{
    dc.FillSolidRect(&rc, GetColor(1000, pHelperSrc, lParam));
}

void CExtPaintManagerXP::PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        CExtPaintManager::PaintHeaderCtrlBackground(dc, rc, pHelperSrc, lParam);
    else
        dc.FillSolidRect(&rc, GetColor(2000, pHelperSrc, lParam));
}

void CExtPaintManagerOffice2003::PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        // The XP body tests high contrast again and passes on to the base fill, so the plain
        // colour 1000 is what appears.
        CExtPaintManagerXP::PaintHeaderCtrlBackground(dc, rc, pHelperSrc, lParam);
        return;
    }
    // Both ends derive from one colour: lightness lowered by 0.25 at the bottom and raised by 0.05
    // at the top, with hue and saturation unchanged.
    const COLORREF clr = GetColor(2001, pHelperSrc, lParam);
    // Vertical gradients run from the bottom (first colour) to the top.
    FillGradientRect(&dc, rc, AdjustColorHLS(clr, 0, -0.25, 0), AdjustColorHLS(clr, 0, 0.05, 0), true, 256);
}

// Outside high contrast the strip uses the same two gradient colours, in the same order, as
// PaintGridCellBackground gives a grid's outer cells, so changing those entries alters both.
void CExtPaintManagerOffice2007_Impl::PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        CExtPaintManagerOffice2003::PaintHeaderCtrlBackground(dc, rc, pHelperSrc, lParam);
    else
        FillGradientRect(&dc, rc, m_arrClrHeaderGrid[1], m_arrClrHeaderGrid[0], true, 256);
}

// ---- items ----------------------------------------------------------------------------------

void CExtPaintManager::PaintHeaderCtrlItem(CDC& dc, RECT rcItem, RECT, RECT rcIcon, RECT rcText, RECT rcSortArrow,
                                           RECT rcButton, RECT rcButtonIcon, bool bSorted, bool bSortAscending, int,
                                           int, const CExtCmdIcon& icon, const CExtCmdIcon& iconButton, bool bHover,
                                           bool bPressed, bool bButtonEvent, LPCTSTR lpszItemText, CObject* pHelperSrc,
                                           LPARAM lParam)
{
    // No text ground is passed, so the text keeps its theme colour even over a hot fill. The
    // callbacks capture locals by reference, which holds because they run only within this call.
    PaintHeaderItemParts(
        *this, dc, rcItem, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon, bSorted, icon, iconButton, bButtonEvent,
        lpszItemText, pHelperSrc, lParam,
        [&](const RECT& rc, bool bHot) {
            PaintClassicHeaderPart(*this, dc, rc, bHot, bHover, bPressed, pHelperSrc, lParam);
        },
        [&](const RECT& rc) {
            const COLORREF arrColors[4] = {COLORREF(-1), GetColor(COLOR_3DSHADOW, pHelperSrc, lParam),
                                           GetColor(COLOR_3DHIGHLIGHT, pHelperSrc, lParam),
                                           GetColor(COLOR_3DDKSHADOW, pHelperSrc, lParam)};
            // Entries 41 and 42 are the hollow triangles that the grid painter names
            // kGridGlyphUp3d and kGridGlyphDown3d; they take four colours, unlike the two of the
            // solid arrows.
            PaintGlyphCentered(&dc, rc, *g_pGlyphTable[bSortAscending ? 41 : 42], arrColors);
        });
}

void CExtPaintManagerXP::PaintHeaderCtrlItem(CDC& dc, RECT rcItem, RECT rcContent, RECT rcIcon, RECT rcText,
                                             RECT rcSortArrow, RECT rcButton, RECT rcButtonIcon, bool bSorted,
                                             bool bSortAscending, int nItemIndex, int nItemCount,
                                             const CExtCmdIcon& icon, const CExtCmdIcon& iconButton, bool bHover,
                                             bool bPressed, bool bButtonEvent, LPCTSTR lpszItemText,
                                             CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintHeaderCtrlItem(
            dc, rcItem, rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon, bSorted, bSortAscending,
            nItemIndex, nItemCount, icon, iconButton, bHover, bPressed, bButtonEvent, lpszItemText, pHelperSrc, lParam);
        return;
    }
    const COLORREF clrLight = GetColor(COLOR_3DHIGHLIGHT, pHelperSrc, lParam);
    const COLORREF clrShadow = GetColor(COLOR_3DSHADOW, pHelperSrc, lParam);
    // A pressed or hovered item's text lies on the fill of its state.
    COLORREF clrTextGround = COLORREF(-1);
    LOGBRUSH lb = {};
    // The ground is known only if the area itself is hot and its brush is solid, since a pattern
    // has no single colour to measure against. In every other case it stays -1. The brush must
    // come from the same helper that fills the area, or the text would be adjusted to the wrong
    // colour.
    if (!bButtonEvent && (bHover || bPressed) &&
        ::GetObject(XpHeaderHotBrush(*this, bHover, bPressed).GetSafeHandle(), sizeof(lb), &lb) == sizeof(lb) &&
        lb.lbStyle == BS_SOLID)
        clrTextGround = lb.lbColor;
    PaintHeaderItemParts(
        *this, dc, rcItem, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon, bSorted, icon, iconButton, bButtonEvent,
        lpszItemText, pHelperSrc, lParam,
        [&](const RECT& rc, bool bHot) {
            PaintXpHeaderPart(*this, dc, rc, bHot, bHover, bPressed, clrLight, clrShadow);
        },
        [&](const RECT& rc) {
            // A pressed area has a dark or darker fill, so the arrow turns to the highlight colour
            // there. When the press is on the button the area is not filled, and the arrow keeps
            // the shadow colour.
            PaintXpSortArrow(*this, dc, rc, bSortAscending, bPressed && !bButtonEvent ? clrLight : clrShadow);
        },
        clrTextGround);
}

// ---- the native theme -------------------------------------------------------------------

void CExtPaintManagerNativeXP::PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam)
{
    // The themed call is skipped in high contrast, and a false result from it leads to the same
    // plain fill, so the strip is painted either way.
    if (IsHighContrast() ||
        !PaintThemedHeaderBackground(&dc, rc, pHelperSrc, static_cast<int>(lParam), false, false, false))
        CExtPaintManager::PaintHeaderCtrlBackground(dc, rc, pHelperSrc, lParam);
}

void CExtPaintManagerNativeXP::PaintHeaderCtrlItem(CDC& dc, RECT rcItem, RECT rcContent, RECT rcIcon, RECT rcText,
                                                   RECT rcSortArrow, RECT rcButton, RECT rcButtonIcon, bool bSorted,
                                                   bool bSortAscending, int nItemIndex, int nItemCount,
                                                   const CExtCmdIcon& icon, const CExtCmdIcon& iconButton, bool bHover,
                                                   bool bPressed, bool bButtonEvent, LPCTSTR lpszItemText,
                                                   CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintHeaderCtrlItem(
            dc, rcItem, rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon, bSorted, bSortAscending,
            nItemIndex, nItemCount, icon, iconButton, bHover, bPressed, bButtonEvent, lpszItemText, pHelperSrc, lParam);
        return;
    }
    const COLORREF clrLight = GetColor(COLOR_3DHIGHLIGHT, pHelperSrc, lParam);
    // These two colours serve the frame used when themed drawing fails; the arrow takes the shadow
    // colour in every state.
    const COLORREF clrShadow = GetColor(COLOR_3DSHADOW, pHelperSrc, lParam);
    PaintHeaderItemParts(
        *this, dc, rcItem, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon, bSorted, icon, iconButton, bButtonEvent,
        lpszItemText, pHelperSrc, lParam,
        [&](const RECT& rc, bool bHot) {
            // The themed call has no argument for which part is concerned, so hover and press are
            // masked with bHot first; the XP fallback takes bHot and does that itself.
            if (!PaintThemedHeaderBackground(&dc, rc, pHelperSrc, static_cast<int>(lParam), true, bHover && bHot,
                                             bPressed && bHot))
                PaintXpHeaderPart(*this, dc, rc, bHot, bHover, bPressed, clrLight, clrShadow);
        },
        [&](const RECT& rc) { PaintXpSortArrow(*this, dc, rc, bSortAscending, clrShadow); });
}
