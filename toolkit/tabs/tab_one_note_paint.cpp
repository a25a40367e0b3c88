// CExtTabOneNoteWnd::PaintNotebookItem: one notebook tab. Two one-pixel
// outlines (A outside, B one pixel inside it) with a cut corner at the
// trailing end and a small stepped corner at the leading end, a gradient fill
// clipped to the inner shape C, then the icon, the text and the close glyph.
// The selected tab, the first visible tab and the first tab of a group that
// is not selected have a long slanted leading edge that reaches back over the
// tab before; the selected tab's fill reaches one pixel into the page.
#include "toolkit/tabs/tab_one_note_wnd.h"

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"

#include <algorithm>
#include <cstring>

namespace {

// Which column of the leading-edge table a tab takes.
enum NotebookLeadKind
{
    // The values index the three-entry point tables in BuildNotebookTabShape, so they must stay 0,
    // 1 and 2 in this order.
    kLeadStraight = 0,
    kLeadSlanted = 1,
    kLeadSelected = 2,
};

// The three outlines of one tab.
struct NotebookTabShape
{
    // The sizes are repeated in the copies of BuildNotebookTabShape and in the point counts
    // PaintNotebookItem gives to CreatePolygonRgn; change them together. The points start at the
    // trailing corner on the page side, follow the trailing edge outwards, run along the outer
    // edge to the leading corner and come back to the page side, where GDI closes the polygon.
    POINT a[11];
    POINT b[10];
    POINT c[13];
};

// Builds A, B and C for a tab with item rectangle (L, T, R, B), lead edge o
// and lead-curve base c on one side (0 top, 1 bottom, 2 left, 3 right).
NotebookTabShape BuildNotebookTabShape(int nSide, const CRect& rc, int o, int c, NotebookLeadKind kind)
{
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    NotebookTabShape s = {};
    // k picks one column of the small tables below, which hold the points that differ between the
    // kinds; the points written straight into a, b and cc are shared by all three kinds.
    const int k = static_cast<int>(kind);
    switch (nSide)
    {
    case 0: // top
    {
        // The slant is tied to the item thickness of 19. With T = 0, B = 19 and c = 101 the edge
        // of A runs from (101, 3) to (86, 18), 15 pixels back over 15 down, which is 45 degrees.
        // The straight column repeats (c, B - 1) in a9 and a10, so the polygon keeps its eleven
        // points without a slant.
        const POINT a9[3] = {{c, B - 1}, {c - 15, B - 1}, {c - 15, B - 1}};
        const POINT a10[3] = {{c, B - 1}, {c - 16, B - 1}, {c - 16, B - 1}};
        const POINT b9[3] = {{c, B - 1}, {c - 14, B - 1}, {c - 14, B - 1}};
        const POINT c8[3] = {{c, B}, {c - 14, B}, {c - 14, B}};
        const POINT c9[3] = {{c, B}, {c - 16, B}, {c - 16, B}};
        // The selected column ends at B + 1 instead of B, here and in c11: that is the extra row
        // with which the selected tab's fill covers the border towards the page.
        const POINT c10[3] = {{c, B}, {o - 16, B}, {o - 16, B + 1}};
        const POINT c11[3] = {{R - 1, B}, {R + 1, B}, {R + 1, B + 1}};
        const POINT c12[3] = {{R + 1, B - 1}, {R + 1, B - 1}, {R + 1, B - 1}};
        // A polygon region leaves out its right and bottom edge, so x = R + 1 makes R the last
        // column covered. From A to B to C the trailing edge moves in from R + 1 to R to R - 1,
        // which lets the two one-pixel frames lie side by side with C inside them.
        const POINT a[11] = {{R + 1, B},     {R + 1, T + 2}, {R - 1, T}, {c + 5, T}, {c + 4, T + 1}, {c + 3, T + 1},
                             {c + 2, T + 2}, {c + 1, T + 2}, {c, T + 3}, a9[k],      a10[k]};
        const POINT b[10] = {{R, B},         {R, T + 2},     {R - 1, T + 1}, {c + 5, T + 1}, {c + 4, T + 2},
                             {c + 3, T + 2}, {c + 2, T + 3}, {c + 1, T + 3}, {c, T + 4},     b9[k]};
        const POINT cc[13] = {{R - 1, B},     {R - 1, T + 2}, {c + 5, T + 2}, {c + 4, T + 3}, {c + 3, T + 3},
                              {c + 2, T + 4}, {c + 1, T + 4}, {c, T + 5},     c8[k],          c9[k],
                              c10[k],         c11[k],         c12[k]};
        std::copy(a, a + 11, s.a);
        std::copy(b, b + 10, s.b);
        std::copy(cc, cc + 13, s.c);
        break;
    }
    case 1: // bottom
    {
        // The bottom strip mirrors the top one: the page is at T, and the lead edge stands at c -
        // 1 instead of c. The slant of A goes from (c - 1, B - 4) to (c - 16, T + 1).
        const POINT a9[3] = {{c - 1, T + 1}, {c - 16, T + 1}, {c - 16, T + 1}};
        const POINT a10[3] = {{c - 1, T + 1}, {c - 17, T + 1}, {c - 17, T + 1}};
        const POINT b9[3] = {{c - 1, T + 1}, {c - 14, T + 1}, {c - 14, T + 1}};
        const POINT c8[3] = {{c - 1, T + 1}, {c - 15, T}, {c - 15, T}};
        const POINT c9[3] = {{c - 1, T + 1}, {c - 16, T + 1}, {c - 16, T + 1}};
        // The selected column reaches T where the slanted one stops at T + 1, so the extra row
        // towards the page is above the tab here.
        const POINT c10[3] = {{c - 1, T + 1}, {o - 16, T + 1}, {o - 16, T}};
        const POINT c11[3] = {{R, T + 1}, {R, T + 1}, {R, T}};
        const POINT c12[3] = {{R, T + 1}, {R, T + 1}, {R, T + 1}};
        const POINT a[11] = {{R, T},         {R, B - 3},     {R - 3, B},     {c + 5, B}, {c + 4, B - 1}, {c + 3, B - 1},
                             {c + 2, B - 2}, {c + 1, B - 2}, {c - 1, B - 4}, a9[k],      a10[k]};
        const POINT b[10] = {{R - 1, T},     {R - 1, B - 3}, {R - 3, B - 1}, {c + 5, B - 1}, {c + 4, B - 2},
                             {c + 3, B - 2}, {c + 2, B - 3}, {c + 1, B - 3}, {c - 1, B - 5}, b9[k]};
        const POINT cc[13] = {{R - 2, T},     {R - 2, B - 2}, {c + 5, B - 2}, {c + 4, B - 3}, {c + 3, B - 3},
                              {c + 2, B - 4}, {c + 1, B - 4}, {c - 1, B - 6}, c8[k],          c9[k],
                              c10[k],         c11[k],         c12[k]};
        std::copy(a, a + 11, s.a);
        std::copy(b, b + 10, s.b);
        std::copy(cc, cc + 13, s.c);
        break;
    }
    case 2: // left
    {
        // On a left strip the axes are swapped: the tab runs downwards, the slant climbs over the
        // tab above, and the page is at R. The straight column repeats (L + 3, c) in a9 and goes
        // across to R only in a10.
        const POINT a9[3] = {{L + 3, c}, {R - 1, c - 16}, {R - 1, c - 16}};
        const POINT a10[3] = {{R, c}, {R - 1, c - 17}, {R - 1, c - 17}};
        const POINT b9[3] = {{R, c}, {R, c - 15}, {R, c - 15}};
        const POINT c8[3] = {{L + 5, c}, {R, c - 15}, {R, c - 15}};
        const POINT c9[3] = {{R, c}, {R, c - 16}, {R, c - 16}};
        // Only the selected column goes on to R + 1, the extra column towards the page.
        const POINT c10[3] = {{R, B + 1}, {R, o - 16}, {R + 1, o - 16}};
        const POINT c11[3] = {{R, B + 1}, {R - 1, B + 1}, {R, B + 1}};
        const POINT c12[3] = {{R, B + 1}, {R - 1, B + 1}, {R, B + 1}};
        const POINT a[11] = {{R, B + 1},     {L + 3, B + 1}, {L, B - 2}, {L, c + 5}, {L + 1, c + 4}, {L + 1, c + 3},
                             {L + 2, c + 2}, {L + 2, c + 1}, {L + 3, c}, a9[k],      a10[k]};
        const POINT b[10] = {{R, B},         {L + 3, B},     {L + 1, B - 2}, {L + 1, c + 5}, {L + 2, c + 4},
                             {L + 2, c + 3}, {L + 3, c + 2}, {L + 3, c + 1}, {L + 4, c},     b9[k]};
        const POINT cc[13] = {{R, B - 1},     {L + 3, B - 1}, {L + 2, B - 2}, {L + 2, c + 5}, {L + 3, c + 4},
                              {L + 3, c + 3}, {L + 4, c + 2}, {L + 4, c + 1}, c8[k],          c9[k],
                              c10[k],         c11[k],         c12[k]};
        std::copy(a, a + 11, s.a);
        std::copy(b, b + 10, s.b);
        std::copy(cc, cc + 13, s.c);
        break;
    }
    default: // right
    {
        // The right strip has its page at L, so the slant starts near R and ends at L + 1, 16
        // pixels above c.
        const POINT a9[3] = {{R - 3, c}, {L + 1, c - 16}, {L + 1, c - 16}};
        const POINT a10[3] = {{L, c}, {L + 1, c - 17}, {L + 1, c - 17}};
        const POINT b9[3] = {{L + 1, c}, {L + 1, c - 15}, {L + 1, c - 15}};
        const POINT c8[3] = {{R - 5, c}, {L + 1, c - 14}, {L + 1, c - 14}};
        const POINT c9[3] = {{L + 1, c}, {L + 1, c - 15}, {L + 1, c - 15}};
        // L instead of L + 1 is the selected tab's extra column on this side.
        const POINT c10[3] = {{L + 1, B}, {L + 1, o - 15}, {L, o - 15}};
        const POINT c11[3] = {{L + 1, B}, {L + 1, B}, {L, B}};
        const POINT c12[3] = {{L + 1, B}, {L + 1, B}, {L, B}};
        const POINT a[11] = {{L, B},         {R - 3, B},     {R, B - 3}, {R, c + 5}, {R - 1, c + 4}, {R - 1, c + 3},
                             {R - 2, c + 2}, {R - 2, c + 1}, {R - 3, c}, a9[k],      a10[k]};
        const POINT b[10] = {{L, B - 1},     {R - 3, B - 1}, {R - 1, B - 3}, {R - 1, c + 5}, {R - 2, c + 4},
                             {R - 2, c + 3}, {R - 3, c + 2}, {R - 3, c + 1}, {R - 4, c},     b9[k]};
        const POINT cc[13] = {{L + 1, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {R - 2, c + 5}, {R - 3, c + 4},
                              {R - 3, c + 3}, {R - 4, c + 2}, {R - 4, c + 1}, c8[k],          c9[k],
                              c10[k],         c11[k],         c12[k]};
        std::copy(a, a + 11, s.a);
        std::copy(b, b + 10, s.b);
        std::copy(cc, cc + 13, s.c);
        break;
    }
    }
    return s;
}

} // namespace

// The order of the steps matters. Both outlines are framed before the clip is narrowed to C, and
// the fill, icon, text and glyph come after it, so none of them can paint over the frames. Text
// and icon share the rectangle K, which is cut down step by step.
void CExtTabOneNoteWnd::PaintNotebookItem(CExtTabWnd* pStrip, CDC& dc, const RECT&, int nIndex, TAB_ITEM_INFO* pTii,
                                          bool bTopLeft, bool bHorz, bool bSelected, bool bCenteredText,
                                          bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                                          const RECT& rcEntireItem, int, int, HFONT hFont, const char* lpszText,
                                          CExtCmdIcon* pIcon, COLORREF clrForceText, COLORREF clrForceTabBk1,
                                          COLORREF clrForceTabBk2)
{
    // Without a strip or an item the call returns before it touches the device context.
    if (pStrip == nullptr || pTii == nullptr)
        return;
    // The same numbering as the orientation in CExtTabOneNoteWnd::PaintBackground: 0 top, 1
    // bottom, 2 left, 3 right.
    const int nSide = bHorz ? (bTopLeft ? 0 : 1) : (bTopLeft ? 2 : 3);
    const CRect rcItem(rcEntireItem);

    // 1. The close glyph.
    CExtCmdIcon* pCloseIcon = pStrip->GetItemCloseButtonIcon(pTii);
    const int nCloseState = pStrip->GetItemCloseButtonState(pTii);
    CRect rcClose(0, 0, 0, 0);
    if (pCloseIcon != nullptr)
        rcClose = pTii->GetCloseButtonRect();

    // 2. Flags.
    const bool bEnabled = pTii->IsEnabled();
    // While a tab is dragged no tab counts as hovered, so the colours stay put under the moving
    // mouse.
    const bool bHover = !pStrip->IsDragging() && pStrip->GetHoverHitCode() == nIndex;
    // The item style can only switch centring on; it does not undo a true value passed by the
    // caller.
    if ((pTii->GetItemStyle() & TIS_CENTERED_TEXT) != 0)
        bCenteredText = true;
    const bool bFirstOfGroup = bGroupedMode && nIndex == pStrip->IndexOfItem(pTii->GetFirstInGroup());

    // 3. The first visible tab, and the slanted lead edge.
    const TAB_ITEM_INFO* pPrevVisible = pTii->GetPrev();
    // Hidden tabs are skipped, so when tab 0 is hidden, tab 1 becomes the first visible one and
    // takes the long lead. CExtTabOneNoteWnd::AdjustItemSize walks back the same way to reserve
    // the room for it; the two must agree.
    while (pPrevVisible != nullptr && !pPrevVisible->IsVisible())
        pPrevVisible = pPrevVisible->GetPrev();
    const bool bFirstVisible = pPrevVisible == nullptr;
    const bool bSlanted = bSelected || bFirstVisible || (bFirstOfGroup && nIndex != pStrip->GetSelection());
    // Selected wins over slanted. Both columns have the same slant and differ only in the last
    // points of C, on the page side.
    const NotebookLeadKind kind = bSelected ? kLeadSelected : bSlanted ? kLeadSlanted : kLeadStraight;

    // 4. The lead edge o and the lead-curve base c.
    int o;
    // Except on a right strip, tabs after index 0 start one pixel later. With left = 100 and index
    // 2, o and c are both 101, and the slant's foot at c - 15 = 86 lies over the tab before. With
    // left = 0 and index 0, o is 0 and c is 16, so the foot at 1 stays inside the tab's own
    // rectangle.
    if (nSide == 3)
        o = rcItem.top;
    else
        o = (bHorz ? rcItem.left : rcItem.top) + (nIndex != 0 ? 1 : 0);
    const int c = bFirstVisible ? o + kFirstItemExtraLength : o;

    // 5. The outlines.
    NotebookTabShape shape = BuildNotebookTabShape(nSide, rcItem, o, c, kind);

    // 6. Colours.
    COLORREF clrBorder1 = COLORREF(-1), clrBorder2 = COLORREF(-1), clrLight = COLORREF(-1), clrDark = COLORREF(-1),
             clrText = COLORREF(-1);
    // A notebook strip is asked through its virtual GetItemColors, so a derived strip can change
    // the colours and the item's own pair is used. Another kind of strip gets the plain theme
    // colours.
    if (auto* pNotebook = dynamic_cast<CExtTabOneNoteWnd*>(pStrip))
        pNotebook->GetItemColors(nIndex, bSelected, bHover, bEnabled, &clrBorder1, &clrBorder2, &clrLight, &clrDark,
                                 &clrText);
    else if (CExtPaintManager* pPM = pStrip->GetPaintManager())
        pPM->GetOneNoteTabItemColors(bSelected, bHover, bEnabled, clrBorder1, clrBorder2, clrLight, clrDark, clrText);
    // The forced colours are applied last, so they also win over the hover colours. The first
    // background colour replaces the light one, the second the dark one.
    if (clrForceText != COLORREF(-1))
        clrText = clrForceText;
    if (clrForceTabBk1 != COLORREF(-1))
        clrLight = clrForceTabBk1;
    if (clrForceTabBk2 != COLORREF(-1))
        clrDark = clrForceTabBk2;

    // 7., 8. The outlines, outer in the second border colour.
    CBrush brushBorder2, brushBorder1;
    brushBorder2.CreateSolidBrush(clrBorder2);
    brushBorder1.CreateSolidBrush(clrBorder1);
    // A region that could not be created is null; the steps that use it, and the clean-up at the
    // end, test for that.
    HRGN hRgnA = ::CreatePolygonRgn(shape.a, 11, ALTERNATE);
    HRGN hRgnB = ::CreatePolygonRgn(shape.b, 10, ALTERNATE);
    HRGN hRgnC = ::CreatePolygonRgn(shape.c, 13, ALTERNATE);
    const HDC hDC = dc.GetSafeHdc();
    if (hRgnA != nullptr)
        ::FrameRgn(hDC, hRgnA, static_cast<HBRUSH>(brushBorder2.GetSafeHandle()), 1, 1);
    if (hRgnB != nullptr)
        ::FrameRgn(hDC, hRgnB, static_cast<HBRUSH>(brushBorder1.GetSafeHandle()), 1, 1);

    // 9. Everything else inside C.
    if (hRgnC != nullptr)
    {
        // Clip regions are in device coordinates, the polygon in logical ones.
        POINT ptOrigin = {0, 0};
        ::LPtoDP(hDC, &ptOrigin, 1);
        ::OffsetRgn(hRgnC, ptOrigin.x, ptOrigin.y);
        ::ExtSelectClipRgn(hDC, hRgnC, RGN_AND);
    }

    // 10. The fill, light at the strip's outer edge.
    CRect rcFill;
    // Along the strip the rectangle is about 20 pixels too long at both ends, to hold the slanted
    // foot that reaches back before o; the clip to C cuts off the surplus. Across, the top and
    // left cases add one pixel for the selected tab's extra row or column; on the other two sides
    // the item rectangle already contains it.
    switch (nSide)
    {
    case 0:
        rcFill.SetRect(o - 20, rcItem.top, rcItem.right + 21, rcItem.bottom + 1);
        break;
    case 1:
        rcFill.SetRect(o - 20, rcItem.top, rcItem.right + 20, rcItem.bottom);
        break;
    case 2:
        rcFill.SetRect(rcItem.left, o - 20, rcItem.right + 1, rcItem.bottom + 21);
        break;
    default:
        rcFill.SetRect(rcItem.left, o - 20, rcItem.right, rcItem.bottom + 20);
        break;
    }
    CExtPaintManager* pPM = pStrip->GetPaintManager();
    // At 256 colours or fewer the tab's own pair and the forced fills are ignored. The selected
    // tab takes the window colour, which PaintBackground also gives the margin area at this depth,
    // so the two join.
    if (GetThemeScreenBitsPerPixel() <= 8)
    {
        const int nColor = bSelected ? COLOR_WINDOW : COLOR_3DFACE;
        dc.FillSolidRect(&rcFill, pPM != nullptr ? pPM->GetColor(nColor, pStrip) : ::GetSysColor(nColor));
    }
    else
    {
        // FillGradientRect runs from its first colour at the left (horizontal)
        // or at the bottom (vertical).
        switch (nSide)
        {
        // In all four cases the dark colour falls on the page side, where the selected tab meets
        // the margin area that PaintBackground fills with its dark colour.
        case 0:
            FillGradientRect(&dc, rcFill, clrDark, clrLight, true, 256);
            break;
        case 1:
            FillGradientRect(&dc, rcFill, clrLight, clrDark, true, 256);
            break;
        case 2:
            FillGradientRect(&dc, rcFill, clrLight, clrDark, false, 256);
            break;
        default:
            FillGradientRect(&dc, rcFill, clrDark, clrLight, false, 256);
            break;
        }
    }

    // 11. The content rectangle K.
    CRect K(rcItem);
    if (bHorz)
    {
        if (nSide == 0)
            K.top += 1;
        K.right -= 4;
    }
    else
    {
        K.left += nSide == 2 ? 2 : 1;
        K.bottom -= 4;
    }
    // Moves the content past the lead curve. A first tab on a top strip from 0 to 60 has K from 16
    // to 56: 16 for the curve, 4 kept free at the trailing end.
    if (bFirstVisible)
        (bHorz ? K.left : K.top) += kFirstItemExtraLength;

    // 12. The icon.
    const DWORD dwTabStyle = pStrip->GetTabStyle();
    // A null or empty icon, or TWS_HIDE_ICONS on the strip, leaves sizeIcon at zero, and the later
    // steps then reserve no room for an icon.
    const bool bIconDrawn = pIcon != nullptr && !pIcon->IsEmpty() && (dwTabStyle & TWS_HIDE_ICONS) == 0;
    CSize sizeIcon(0, 0);
    if (bIconDrawn)
        sizeIcon = pIcon->GetSize();
    // Text without an icon gets a small indent. The test reads the strip's style and not
    // bCenteredText, so a tab centred by its item style alone is indented too. Vertical tabs get
    // their 4 pixels after the icon step instead.
    if (!bIconDrawn && (dwTabStyle & TWS_CENTERED_TEXT) == 0 && bHorz)
        K.left += 4;

    // 13. The icon rectangle, centred across.
    CRect rcIcon(K);
    if (bIconDrawn && sizeIcon.cx > 0 && sizeIcon.cy > 0)
    {
        // The icon starts at the lead end and is centred across: with K 18 high and an icon of 16,
        // it moves down by 1. An icon of 24 would start 3 above K, so the lines below cut its
        // rectangle back to K.
        rcIcon.SetRect(K.left, K.top, K.left + sizeIcon.cx, K.top + sizeIcon.cy);
        if (bHorz)
            rcIcon.OffsetRect(0, (K.Height() - sizeIcon.cy) / 2);
        else
            rcIcon.OffsetRect((K.Width() - sizeIcon.cx) / 2, 0);
        rcIcon.left = std::max(rcIcon.left, K.left);
        rcIcon.top = std::max(rcIcon.top, K.top);
        rcIcon.right = std::min(rcIcon.right, K.right);
        rcIcon.bottom = std::min(rcIcon.bottom, K.bottom);
    }

    // 14. The text rectangle, after the icon and before the close glyph.
    CRect rcText(K);
    // Six pixels cover the 4 by which the icon is shifted before painting and a gap of 2: an icon
    // of 16 ends at K.left + 20 and the text starts at K.left + 22.
    if (bHorz && sizeIcon.cx > 0)
        rcText.left += sizeIcon.cx + 6;
    if (!bHorz && sizeIcon.cy > 0)
        rcText.top += sizeIcon.cy + 3;
    // Room is kept whenever there is a close icon, even if its state is STATE_NONE and nothing
    // gets drawn, so the text does not jump when the glyph appears.
    if (pCloseIcon != nullptr)
    {
        if (bHorz)
            rcText.right = std::min(K.right, rcClose.left);
        else
            rcText.bottom = std::min(K.bottom, rcClose.top);
    }
    // Text needs at least 7 pixels both ways; with less, the tab is treated as having no text and
    // the icon may be centred.
    const bool bTextDrawn = lpszText != nullptr && lpszText[0] != '\0' && rcText.Width() > 6 && rcText.Height() > 6;

    // 15. An icon without text stands in the middle of the tab.
    int nIconAlignment = 4;
    // In grouped mode this applies only to the active group; in the other groups the icon stays at
    // the lead end.
    if (!bTextDrawn && (!bGroupedMode || bInGroupActive))
    {
        if (bCenteredText)
        {
            // The rectangle becomes the whole of K, and the placing is left to PaintIcon through
            // the other alignment value.
            rcIcon = K;
            nIconAlignment = 9;
        }
        else if (bHorz)
            rcIcon.OffsetRect((K.Width() - sizeIcon.cx) / 2, 0);
        else
            rcIcon.OffsetRect(0, (K.Height() - sizeIcon.cy) / 2);
    }

    // 16. Icon painting.
    if (bIconDrawn)
    {
        // Only the length along the strip is tested: an icon of 16 in a K of 12 is left out, while
        // one that is too large across is still painted in its cut rectangle. The test comes
        // before the shift by 4.
        if ((bHorz ? rcIcon.Width() >= sizeIcon.cx : rcIcon.Height() >= sizeIcon.cy) && pPM != nullptr)
        {
            if (bHorz)
                rcIcon.OffsetRect(4, 0);
            else
                rcIcon.OffsetRect(0, 4);
            pPM->PaintIcon(dc, bHorz, pIcon, rcIcon, false, bEnabled, false, nIconAlignment, false, nullptr, nullptr,
                           nullptr, COLORREF(-1));
        }
    }
    else if (!bHorz && bTextDrawn)
        rcText.OffsetRect(0, 4);

    // 17. The text.
    if (bTextDrawn)
    {
        const COLORREF clrOldText = dc.SetTextColor(clrText);
        const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
        const HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
        // Vertical text is turned by 90 degrees, or by 270 in inverted mode; the layout above is
        // the same for both.
        const int nAngle = bHorz ? 0 : (bInvertedVerticalMode ? 270 : 90);
        UINT nFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
        if (bCenteredText)
            nFormat |= DT_CENTER;
        // Without DT_NOPREFIX an ampersand in the text is taken as the mark of an underlined
        // letter.
        if ((pStrip->GetTabStyleEx() & TWSX_NO_PREFIX) != 0)
            nFormat |= DT_NOPREFIX;
        ExtDrawTextRotated(0, nAngle, hDC, lpszText, static_cast<int>(std::strlen(lpszText)), &rcText, nFormat);
        ::SelectObject(hDC, hOldFont);
        dc.SetBkMode(nOldBkMode);
        dc.SetTextColor(clrOldText);
    }

    // 18. The close glyph, one pixel towards the page on top and left strips.
    if (pCloseIcon != nullptr && dc.RectVisible(&rcClose))
    {
        // Only this copy is shifted; the rectangle held by the item stays as it is.
        CRect rcGlyph(rcClose);
        if (nSide == 0)
            rcGlyph.OffsetRect(0, 1);
        else if (nSide == 2)
            rcGlyph.OffsetRect(1, 0);
        // STATE_NONE means that the glyph is not drawn at all.
        if (nCloseState != CExtCmdIcon::STATE_NONE)
            pCloseIcon->PaintInRect(g_PaintManager.CurrentPaintManager(), hDC, rcGlyph, nCloseState, 255);
    }

    // 19.
    ::SelectClipRgn(hDC, nullptr);
    // ExtSelectClipRgn works with a copy of the region, so C still belongs to this function and
    // has to be deleted like A and B.
    for (HRGN hRgn : {hRgnA, hRgnB, hRgnC})
        if (hRgn != nullptr)
            ::DeleteObject(hRgn);
}
