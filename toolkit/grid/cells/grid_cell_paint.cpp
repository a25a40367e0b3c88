// The root cell's painting: the background, the part layout and each part
// (focus arrow, icon, check mark, buttons, sort arrow, text, content).
#include "toolkit/base/cmd_icon.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_dialog_controls.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

namespace {
constexpr DWORD kCellAreaOuter = CExtGridBaseWnd::AREA_OUTER;
// Two-bit group: a nonzero & result means either edge. A cell matching both this and
// kCellAreaColumns lies in a corner.
constexpr DWORD kCellAreaRows = CExtGridBaseWnd::AREA_TOP | CExtGridBaseWnd::AREA_BOTTOM;
constexpr DWORD kCellAreaColumns = CExtGridBaseWnd::AREA_LEFT | CExtGridBaseWnd::AREA_RIGHT;
// Hover arrives as two separate bits. Compare with == for "the pointer is over this cell"; a plain
// nonzero test would also hold for other cells of the hovered row or column.
constexpr DWORD kCellHovered = EGCPF_HOVER_BY_COLUMN | EGCPF_HOVER_BY_ROW;
constexpr DWORD kCellPrintOrPreview = EGCPF_PRINTER | EGCPF_PRINT_PREVIEW;
// The built-in glyphs the cells paint: the sort arrows of column headers
// (the hollow 3-D up and down triangles) and of row headers (the same
// turned by 90 degrees: the down one, then the up one).
constexpr int kGlyphSortColumnFirst = 41;
constexpr int kGlyphSortColumnSecond = 42;
constexpr int kGlyphSortRowFirst = 43;
constexpr int kGlyphSortRowSecond = 44;

// Used before drawing so that an empty rectangle, or one wholly outside the clip region of the DC,
// costs nothing more.
bool IsCellRectVisible(CDC& dc, const RECT& rc)
{
    return !::IsRectEmpty(&rc) && dc.RectVisible(&rc);
}

// Touching edges do not count: an inner rectangle equal to the outer one gives false. One side
// beyond is enough for true.
bool RectSticksOut(const RECT& rcInner, const RECT& rcOuter)
{
    return rcInner.left < rcOuter.left || rcInner.top < rcOuter.top || rcInner.right > rcOuter.right ||
           rcInner.bottom > rcOuter.bottom;
}

// Where a box of a size sits in a rectangle by the icon-and-check placement
// bits of the style word.
RECT PlaceCheckBox(DWORD dwStyle, const RECT& rc, const SIZE& size)
{
    // Starts at the top left corner, so the cases below need only move the sides that differ. The
    // far sides are derived again at the end from the final top and left.
    RECT rcBox = {rc.left, rc.top, rc.left + size.cx, rc.top + size.cy};
    switch (dwStyle & EGCS_ICA_VERT_MASK)
    {
    case EGCS_ICA_VERT_TOP:
        break;
    case EGCS_ICA_VERT_BOTTOM:
        rcBox.top = rc.bottom - size.cy;
        break;
    default:
        // MulDiv rounds to nearest where plain integer division truncates: a 13 high box in 20
        // gives 7 / 2 and lands 4 down, not 3. A box larger than the rectangle gets a negative
        // offset and sticks out on both sides.
        rcBox.top = rc.top + ::MulDiv(rc.bottom - rc.top - size.cy, 1, 2);
        break;
    }
    switch (dwStyle & EGCS_ICA_HORZ_MASK)
    {
    case EGCS_ICA_HORZ_RIGHT:
        rcBox.left = rc.right - size.cx;
        break;
    case EGCS_ICA_HORZ_CENTER:
        rcBox.left = rc.left + ::MulDiv(rc.right - rc.left - size.cx, 1, 2);
        break;
    default:
        break;
    }
    rcBox.right = rcBox.left + size.cx;
    rcBox.bottom = rcBox.top + size.cy;
    return rcBox;
}

// DrawFrameControl's state of a printed check box or radio button.
UINT PrintedCheckState(bool bRadio, int nBoxState)
{
    // The input is the number built by CellCheckBoxState. Hovered states have no printed look of
    // their own: 7 prints like 1, 8 like 2, and 6 falls to the default together with 0.
    UINT nState = 0;
    if (bRadio)
    {
        // The mixed states 2, 5, 8 and 11 have no case here, because PaintCheck passes bRadio as
        // false for a mixed mark. The results match those of the check box branch with bit 0x4
        // added, as in 0x600 and 0x604 for state 4.
        switch (nBoxState)
        {
        case 1:
        case 7:
            nState = 0x404;
            break;
        case 3:
            nState = 0x204;
            break;
        case 4:
            nState = 0x604;
            break;
        case 9:
            nState = 0x104;
            break;
        case 10:
            nState = 0x504;
            break;
        default:
            nState = 0x4;
            break;
        }
    }
    else
    {
        switch (nBoxState)
        {
        case 1:
        case 7:
            nState = 0x400;
            break;
        case 2:
        case 8:
            nState = 0x408;
            break;
        case 3:
            nState = 0x200;
            break;
        case 4:
            nState = 0x600;
            break;
        case 5:
            nState = 0x608;
            break;
        case 9:
            nState = 0x100;
            break;
        case 10:
            nState = 0x500;
            break;
        case 11:
            nState = 0x508;
            break;
        default:
            break;
        }
    }
    return nState | DFCS_FLAT;
}
} // namespace

namespace {
// The twelve states of a check mark: unchecked, checked, mixed in each of
// normal, pressed, hovered and disabled; disabled wins over hovered, hovered
// over pressed. An empty cell shows the mixed state.
int CellCheckBoxState(const CExtGridCell& cell, bool bPressed, bool bHovered, bool bEnabled)
{
    const DWORD dwStyle = cell.GetStyle();
    const DWORD dwKind = dwStyle & EGCS_CHK_MASK;
    // Emptiness overrides the checked bit, so an empty cell with EGCS_CHECKED set still comes out
    // as mixed.
    const bool bMixed = dwKind == EGCS_CHK_INDETERMINATE || cell.IsEmpty();
    const int nValue = bMixed ? 2 : ((dwStyle & EGCS_CHECKED) != 0 ? 1 : 0);
    int nLook = 0;
    if (!bEnabled)
        nLook = 3;
    else if (bHovered)
        nLook = 2;
    else if (bPressed)
        nLook = 1;
    // The look picks a row of three and the value a place in it: pressed and checked is 1 * 3 + 1
    // = 4, disabled and mixed is 3 * 3 + 2 = 11. PrintedCheckState and the paint manager's check
    // and radio data rely on this numbering.
    return nLook * 3 + nValue;
}
} // namespace

// Tries the possible painters in turn: the grid's hook, the theme, the drag look, then the print
// colours. The first one that paints ends the search with true. False means that nothing was drawn
// here and the background is still open.
bool CExtGridCell::PaintBackground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                   LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                   const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    (void)nVisibleColNo;
    (void)nVisibleRowNo;
    (void)nColType;
    (void)nRowType;
    (void)rcCellExtra;
    (void)rcVisibleRange;
    // An empty rectangle needs no background, so it counts as done.
    if (::IsRectEmpty(&rcCell))
        return true;
    if (CellGridHookPaintCellBackground(pGrid, *this, dc, nColNo, nRowNo, nColType, nRowType, rcCell, dwAreaFlags,
                                        dwHelperPaintFlags))
        return true;
    // The theme is asked for outer (header) cells on screen and not for printing renders. If it
    // declines, the steps below still get their turn.
    if ((CellGridStyleEx(pGrid) & GBX_THEMED_COLORS) != 0 && (dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) == 0 &&
        (dwAreaFlags & kCellAreaOuter) != 0)
    {
        DWORD dwState = dwHelperPaintFlags;
        // A corner cell belongs to a header row and a header column at once, so the hover bits are
        // taken out before the theme sees them. The copy keeps dwHelperPaintFlags intact for the
        // tests below.
        if ((dwAreaFlags & kCellAreaRows) != 0 && (dwAreaFlags & kCellAreaColumns) != 0)
            dwState &= ~kCellHovered;
        if (CExtPaintManager* pPM = CellGridPaintManager(pGrid))
            if (pPM->PaintGridCellBackground(dc, rcCell, nColNo, nRowNo, const_cast<CExtGridCell*>(this), nullptr,
                                             dwAreaFlags, dwState, CellGridBase(pGrid), 0))
                return true;
    }
    // The look of a dragged header: a button face with a raised edge, light at the top left and
    // shadow at the bottom right.
    if ((dwHelperPaintFlags & EGCPF_OUTER_DND) != 0)
    {
        dc.FillSolidRect(&rcCell, CellGridColor(pGrid, COLOR_BTNFACE));
        dc.Draw3dRect(&rcCell, CellGridColor(pGrid, COLOR_BTNHIGHLIGHT), CellGridColor(pGrid, COLOR_BTNSHADOW));
        return true;
    }
    if ((dwHelperPaintFlags & kCellPrintOrPreview) == 0)
        return false;
    // Printing and preview: the print colour, else the plain one.
    COLORREF clrBack = GetBackColorAt(9);
    // COLORREF(-1) stands for "no colour set". Colour 9 is preferred, colour 0 is the fallback,
    // and with neither the method reports that it painted nothing.
    if (clrBack == COLORREF(-1))
        clrBack = GetBackColorAt(0);
    if (clrBack == COLORREF(-1))
        return false;
    // FillSolidRect changes the background colour of the DC, so the old one is put back for
    // whatever is drawn next.
    const COLORREF clrOld = dc.GetBkColor();
    dc.FillSolidRect(&rcCell, clrBack);
    dc.SetBkColor(clrOld);
    return true;
}

// Measures the parts, lets CalcPartRects divide the cell among them, then paints each part whose
// rectangle is not empty. An empty rectangle is thus the one signal for "absent or no room". The
// result is that of PaintContent when there is a content area, and false on the other paths,
// including the early exits.
bool CExtGridCell::PaintForeground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                   LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                   const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    if (!IsCellRectVisible(dc, rcCell))
        return false;
    // A hook that returns true has painted the cell itself, so none of the standard parts is drawn
    // over it.
    if (CellGridHookPaintCell(pGrid, *this, dc, nColNo, nRowNo, nColType, nRowType, rcCell, dwAreaFlags,
                              dwHelperPaintFlags))
        return false;
    if (IsInvisible())
        return false;
// The argument tail shared by the part methods. It expands to the local names, so dc here is the
// target DC; calls that draw through a memory DC must spell the list out to replace it.
#define CELL_PAINT_CONTEXT                                                                                            \
    pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, \
        dwAreaFlags, dwHelperPaintFlags
    // Needs both bits, so the check mark and buttons light up for the cell under the pointer and
    // not for its whole row or column.
    const bool bHovered = (dwHelperPaintFlags & kCellHovered) == kCellHovered;
    const DWORD dwStyle = GetStyle(), dwStyleEx = GetStyleEx();
    // A read-only cell shows its check mark as disabled. Buttons do not follow this flag; they ask
    // IsButtonEnabled for their own state.
    const bool bEnabled = (dwStyle & EGCS_READ_ONLY) == 0;
    const bool bPrinting = (dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) != 0;
    // A working copy that CalcPartRects shrinks as it hands out space; rcCell must stay whole
    // because the part methods receive it too.
    RECT rcRest = rcCell;
    RECT rcContent, rcText, rcFocusArrow, rcIcon, rcCheck, rcSortArrow, rcUp, rcDown, rcDropDown, rcEllipsis;
    const CSize sizeIcon = GetIconSize();
    const CSize sizeFocusArrow = MeasureFocusArrow(CELL_PAINT_CONTEXT);
    const CSize sizeSortArrow = MeasureSortArrow(CELL_PAINT_CONTEXT);
    // The hover and enabled values must match those given to PaintCheck below, which measures
    // again with them: a different state could give a box of another size than the layout
    // reserved.
    const CSize sizeCheck = MeasureCheck(false, bHovered, bEnabled, CELL_PAINT_CONTEXT);
    // One extent serves both spin buttons, since they share a strip of the same width, one above
    // the other.
    const INT nUpDown = GetButtonExtent(BUTTON_UP, CELL_PAINT_CONTEXT);
    const INT nDropDown = GetButtonExtent(BUTTON_DROPDOWN, CELL_PAINT_CONTEXT);
    const INT nEllipsis = GetButtonExtent(BUTTON_ELLIPSIS, CELL_PAINT_CONTEXT);
    INT nFocusGlyph = -1;
    CalcPartRects(dwStyle, dwStyleEx, rcRest, rcContent, rcText, rcFocusArrow, rcIcon, rcCheck, rcSortArrow, rcUp,
                  rcDown, rcDropDown, rcEllipsis, sizeFocusArrow, sizeIcon, sizeCheck, sizeSortArrow, nUpDown,
                  nDropDown, nEllipsis, nFocusGlyph, CELL_PAINT_CONTEXT);
    // The glyph index stays -1 when the strip is only reserved, so the space is kept and nothing
    // is drawn. The upper bound guards the table lookup.
    if (!::IsRectEmpty(&rcFocusArrow) && nFocusGlyph >= 0 && nFocusGlyph < kGlyphTableSize)
    {
        COLORREF clrText = GetTextColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                        dwAreaFlags, dwHelperPaintFlags);
        // With no text colour from the cell, the arrow takes the colour already selected in the
        // DC.
        if (clrText == COLORREF(-1))
            clrText = dc.GetTextColor();
        const COLORREF arrColors[2] = {0, clrText};
        CellGridPaintManager(pGrid)->PaintGlyphCentered(&dc, rcFocusArrow, *g_pGlyphTable[nFocusGlyph], arrColors);
    }
    if (!::IsRectEmpty(&rcIcon))
    {
        // An empty icon counts as none; PaintIcon is asked all the same
        // (cells that draw their own image there, a colour swatch or a
        // file's icon, have no icon object).
        const CExtCmdIcon* pIcon = GetIcon();
        if (pIcon != nullptr && pIcon->IsEmpty())
            pIcon = nullptr;
        // The full size of the image, which may exceed rcIcon because the layout trims that to the
        // space available. A 32 high icon in a 20 high row sticks out of the cell.
        const RECT rcImage = {rcIcon.left, rcIcon.top, rcIcon.left + sizeIcon.cx, rcIcon.top + sizeIcon.cy};
        if (!bPrinting && RectSticksOut(rcImage, rcCell))
        {
            // The memory DC covers rcIcon alone and starts with a copy of the target, so the
            // oversized image is cut at its bounds and transparent parts keep the background.
            // Printing skips this and draws directly.
            CExtMemoryDC dcClip(&dc, &rcIcon, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
            PaintIcon(pIcon, rcIcon, pGrid, dcClip, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                      rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
        }
        else
            PaintIcon(pIcon, rcIcon, CELL_PAINT_CONTEXT);
    }
    if (!::IsRectEmpty(&rcCheck))
    {
        const RECT rcBox = {rcCheck.left, rcCheck.top, rcCheck.left + sizeCheck.cx, rcCheck.top + sizeCheck.cy};
        if (!bPrinting && RectSticksOut(rcBox, rcCell))
        {
            // As for the icon, but the buffer spans the whole cell, because PaintCheck may place
            // the box partly outside rcCheck.
            CExtMemoryDC dcClip(&dc, &rcCell, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
            PaintCheck(rcCheck, false, bHovered, bEnabled, pGrid, dcClip, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                       nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
        }
        else
            PaintCheck(rcCheck, false, bHovered, bEnabled, CELL_PAINT_CONTEXT);
    }
    // The pressed look comes from the style bits of the cell and the enabled state from
    // IsButtonEnabled. PaintButton drops the pressed look of a disabled button.
    const auto paintButton = [&](const RECT& rcButton, INT nKind, DWORD dwPressedBit, bool bButtonHovered) {
        if (::IsRectEmpty(&rcButton))
            return;
        const bool bButtonEnabled = IsButtonEnabled(nKind, pGrid, nColNo, nRowNo, nColType, nRowType);
        PaintButton(rcButton, nKind, (dwStyle & dwPressedBit) != 0, bButtonHovered, false, bButtonEnabled,
                    CELL_PAINT_CONTEXT);
    };
    paintButton(rcEllipsis, BUTTON_ELLIPSIS, EGCS_PRESSED_ELLIPSIS, bHovered);
    paintButton(rcDropDown, BUTTON_DROPDOWN, EGCS_PRESSED_DROPDOWN, bHovered);
    // The spin buttons are passed no hover: bHovered speaks for the whole cell and cannot tell
    // which of the two halves the pointer is over.
    paintButton(rcUp, BUTTON_UP, EGCS_PRESSED_UP, false);
    paintButton(rcDown, BUTTON_DOWN, EGCS_PRESSED_DOWN, false);
    // In a narrow header the arrow can reach back past the icon. In a cell 8 wide with no grid
    // lines, the icon begins at 2 and an arrow 8 wide at 0, so the arrow is left out.
    if (!::IsRectEmpty(&rcSortArrow) && (::IsRectEmpty(&rcIcon) || rcSortArrow.left >= rcIcon.left))
        PaintSortArrow(rcSortArrow, CELL_PAINT_CONTEXT);
    if (!::IsRectEmpty(&rcText))
        PaintText(rcText, CELL_PAINT_CONTEXT);
    // Comes last, so content is drawn over the text where the two areas coincide, as they do
    // without EGCSEX_TEXT_AS_MEASURED and with equal margins.
    if (!::IsRectEmpty(&rcContent))
        return PaintContent(rcContent, CELL_PAINT_CONTEXT);
    return false;
#undef CELL_PAINT_CONTEXT
}

void CExtGridCell::PaintText(const RECT& rcCellText, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                             DWORD dwHelperPaintFlags) const
{
    // Undefined and empty cells have no text to show, and leaving here avoids creating a font for
    // them.
    if (!dc.RectVisible(&rcCellText) || IsInvisible() || IsEmpty() || IsUndefined())
        return;
    // OnQueryFont sets this when the font it returns must be deleted here after use.
    bool bDeleteFont = false;
    HFONT hFont = OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                              bDeleteFont, dwHelperPaintFlags);
    // The fallback belongs to the grid, so the delete flag is cleared whatever the query left in
    // it.
    if (hFont == nullptr)
    {
        bDeleteFont = false;
        hFont = CellGridFont(pGrid);
    }
    HGDIOBJ hOldFont = SelectCellFont(dc, hFont);
    if (!::IsRectEmpty(&rcCellText))
    {
        // The hook is called with 0 before the text and with 1 after it. True from the first call
        // replaces the standard text and also skips the second call.
        const bool bPaintedByHook = CellGridHookPaintCellText(pGrid, 0, *this, rcCellText, dc, nColNo, nRowNo, nColType,
                                                              nRowType, dwAreaFlags, dwHelperPaintFlags);
        if (!bPaintedByHook)
        {
            const UINT nFormat = QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                    dwAreaFlags, dwHelperPaintFlags, true, true, true);
            // The cell's own buffer is drawn in place; other texts are asked for.
            CString strText;
            LPCTSTR pszText = nullptr;
            // Outer cells with numbering show their number in place of their own text. The test on
            // the types leaves out a cell where both are zero.
            if ((dwAreaFlags & kCellAreaOuter) != 0 && (GetStyle() & EGCS_NUMBERED_OUTER) != 0 &&
                (nColType != 0 || nRowType != 0))
                GetOuterNumberText(strText, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                   rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
            else
            {
                pszText = GetTextBuffer();
                if (pszText == nullptr || *pszText == '\0')
                {
                    // A null or empty buffer does not prove that there is no text: GetText may
                    // still produce one for cells that keep their value in another form.
                    pszText = nullptr;
                    GetText(strText);
                }
            }
            if (pszText == nullptr)
                pszText = strText;
            // Empty text skips the drawing and the colour query, yet the second hook call still
            // follows.
            if (*pszText != '\0')
            {
                const COLORREF clrText = GetTextColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                      nRowType, dwAreaFlags, dwHelperPaintFlags);
                const COLORREF clrOld = clrText != COLORREF(-1) ? dc.SetTextColor(clrText) : COLORREF(-1);
                // A copy, because the drawing call takes a pointer to a rectangle it may change
                // while rcCellText is const.
                RECT rcDraw = rcCellText;
                ExtDrawText(dc.GetSafeHdc(), pszText, -1, &rcDraw, nFormat);
                if (clrText != COLORREF(-1))
                    dc.SetTextColor(clrOld);
            }
            CellGridHookPaintCellText(pGrid, 1, *this, rcCellText, dc, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                                      dwHelperPaintFlags);
        }
    }
    // The font must leave the DC before it is deleted, since GDI does not allow deleting an object
    // while it is selected.
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (bDeleteFont && hFont != nullptr)
        ::DeleteObject(hFont);
}

void CExtGridCell::PaintSortArrow(const RECT& rcSortArrow, CExtGridWnd* pGrid, CDC& dc, LONG /*nVisibleColNo*/,
                                  LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT nColType, INT nRowType,
                                  const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/, const RECT& /*rcVisibleRange*/,
                                  DWORD /*dwAreaFlags*/, DWORD dwHelperPaintFlags) const
{
    // Printer output, preview and the dragged header image show no sort arrow.
    if ((dwHelperPaintFlags & (kCellPrintOrPreview | EGCPF_OUTER_DND)) != 0 || !IsCellRectVisible(dc, rcSortArrow))
        return;
    if (nColType == 0 && nRowType == 0)
        return;
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & EGCS_SORT_ARROW) == 0 || (GetStyleEx() & EGCSEX_NO_SORT_ARROW_OUTER) != 0)
        return;
    // A nonzero column type marks a row header, whose arrow points sideways. Corner cells have
    // both types set and count as row headers here.
    const bool bRowHeader = nColType != 0;
    const bool bSecond = (dwStyle & EGCS_SORT_DESCENDING) != 0;
    const COLORREF arrColors[4] = {0, CellGridColor(pGrid, COLOR_BTNSHADOW), CellGridColor(pGrid, COLOR_BTNHIGHLIGHT),
                                   CellGridColor(pGrid, COLOR_3DDKSHADOW)};
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    // The theme gets the three colours after the first entry, and the direction as "ascending",
    // the reverse of bSecond.
    if ((CellGridStyleEx(pGrid) & GBX_THEMED_COLORS) != 0 && (dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) == 0 &&
        pPM->PaintGridSortArrow(dc, rcSortArrow, bRowHeader, !bSecond, arrColors + 1, const_cast<CExtGridCell*>(this),
                                0))
        return;
    // Tested after the theme had its chance, so this flag suppresses the built-in glyph and not a
    // themed arrow.
    if ((dwHelperPaintFlags & EGCPF_NO_SORT_ARROW) != 0)
        return;
    // Ascending takes the first glyph of a pair and descending the second: a descending row header
    // ends at 44, an ascending column header at 41.
    int nGlyph = bSecond ? kGlyphSortColumnSecond : kGlyphSortColumnFirst;
    if (bRowHeader)
        nGlyph = bSecond ? kGlyphSortRowSecond : kGlyphSortRowFirst;
    pPM->PaintGlyphCentered(&dc, rcSortArrow, *g_pGlyphTable[nGlyph], arrColors);
}

// Two ways to draw: printing renders build the button from a filled frame and a glyph, the screen
// hands everything to PaintControlButton of the grid's paint manager.
void CExtGridCell::PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered, bool bReserved,
                               bool bEnabled, CExtGridWnd* pGrid, CDC& dc, LONG /*nVisibleColNo*/,
                               LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                               INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                               const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/, DWORD dwHelperPaintFlags) const
{
    if (!IsCellRectVisible(dc, rcButton))
        return;
    // Done before either path reads the flag, so a disabled button looks raised even while its
    // pressed style bit is set.
    if (!bEnabled)
        bPressed = false;
    const COLORREF clrFace = CellGridColor(pGrid, COLOR_BTNFACE);
    const COLORREF clrLight = CellGridColor(pGrid, COLOR_BTNHIGHLIGHT);
    const COLORREF clrShadow = CellGridColor(pGrid, COLOR_BTNSHADOW);
    const COLORREF clrGlyph = CellGridColor(pGrid, COLOR_BTNTEXT);
    if ((dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) != 0)
    {
        if ((dwHelperPaintFlags & EGCPF_NO_BUTTONS) != 0)
            return;
        // The printed path draws on the DC directly and changes its colours and mode. They are
        // saved here and restored at the end of the branch, or the text drawn later would inherit
        // them.
        const COLORREF clrOldBk = dc.GetBkColor(), clrOldText = dc.GetTextColor();
        const int nOldMode = dc.GetBkMode();
        dc.FillSolidRect(&rcButton, clrFace);
        // Swapping the light and shadow edges turns the raised frame into a sunken one.
        dc.Draw3dRect(&rcButton, bPressed ? clrShadow : clrLight, bPressed ? clrLight : clrShadow);
        RECT rcGlyph = rcButton;
        ::InflateRect(&rcGlyph, -2, -2);
        // The glyph moves down by one to follow the press. A button of 17 by 20 at the origin has
        // its glyph in 2..15 by 2..18, and when pressed in 2..15 by 3..19.
        if (bPressed)
            ::OffsetRect(&rcGlyph, 0, 1);
        // The two print flags can remove the ellipsis dots or the drop-down arrow. A null glyph
        // then leaves the plain frame.
        DWORD dwGlyphFlags = 0;
        if ((dwHelperPaintFlags & EGCPF_NO_BUTTON_ELLIPSIS_DOTS) != 0)
            dwGlyphFlags |= kControlButtonNoEllipsis;
        if ((dwHelperPaintFlags & EGCPF_NO_BUTTON_DROPDOWN_ARROW) != 0)
            dwGlyphFlags |= kControlButtonNoArrow;
        if (const CExtPaintManager::GlyphImage* pGlyph = GetControlButtonGlyph(nButtonType, dwGlyphFlags))
            PaintControlButtonGlyph(*g_PaintManager.GetPM(), dc, rcGlyph, nButtonType, pGlyph, bEnabled, clrGlyph,
                                    clrLight, clrShadow);
        dc.SetBkColor(clrOldBk);
        dc.SetTextColor(clrOldText);
        dc.SetBkMode(nOldMode);
        return;
    }
    // The screen path passes this adjusted shadow, not the raw system one that the printed path
    // uses for its frame.
    const COLORREF clrLighterShadow = CExtPaintManager::AdjustColorHLS(clrShadow, 0.0, 0.35, 0.0);
    CellGridPaintManager(pGrid)->PaintControlButton(
        dc, rcButton, nButtonType, bPressed, bHovered, bReserved, bEnabled, clrFace, clrLight, clrLighterShadow,
        CellGridColor(pGrid, COLOR_WINDOW), clrGlyph, dwHelperPaintFlags, CellGridBase(pGrid), 0);
}

void CExtGridCell::PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc,
                             LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/,
                             INT /*nColType*/, INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                             const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/, DWORD /*dwHelperPaintFlags*/) const
{
    // Reached with a null icon as well, since PaintForeground calls this whenever there is an icon
    // area. The base version then draws nothing, and an override may draw its own image.
    if (pIcon == nullptr || pIcon->IsEmpty() || !dc.RectVisible(&rcIcon))
        return;
    const_cast<CExtCmdIcon*>(pIcon)->Paint(CellGridPaintManager(pGrid), dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1,
                                           -1, CExtCmdIcon::STATE_NORMAL, 255);
}

void CExtGridCell::PaintCheck(const RECT& rcCheck, bool bPressed, bool bHovered, bool bEnabled, CExtGridWnd* pGrid,
                              CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                              INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                              DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    const DWORD dwStyle = GetStyle();
    const DWORD dwKind = dwStyle & EGCS_CHK_MASK;
    if (dwKind == 0 || !IsCellRectVisible(dc, rcCheck))
        return;
    // rcCheck is the space reserved by the layout and may be taller, wider or narrower than the
    // box, so the real size is measured again and placed inside it.
    const CSize sizeBox =
        MeasureCheck(bPressed, bHovered, bEnabled, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                     nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    RECT rcBox = PlaceCheckBox(dwStyle, rcCheck, sizeBox);
    const int nBoxState = CellCheckBoxState(*this, bPressed, bHovered, bEnabled);
    const bool bMixed = dwKind == EGCS_CHK_INDETERMINATE || IsEmpty();
    // A mixed radio button is drawn as a check box, the same choice MeasureCheck makes. The two
    // must agree or the box would be drawn at the size of the other kind.
    const bool bRadio = dwKind == EGCS_CHK_RADIO && !bMixed;
    if ((dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) != 0)
    {
        // DrawFrameControl replaces the theme for printing renders. The background mode is put
        // back afterwards for the parts painted next.
        const int nOldMode = dc.SetBkMode(TRANSPARENT);
        dc.DrawFrameControl(&rcBox, DFC_BUTTON, PrintedCheckState(bRadio, nBoxState));
        dc.SetBkMode(nOldMode);
        return;
    }
    CExtPaintManager::CheckRadioPaintData data;
    data.m_pOwner = const_cast<CExtGridCell*>(this);
    data.m_nBoxState = nBoxState;
    // The control is the whole cell and the box just the mark inside it; the theme receives both.
    data.m_rcControl = rcCell;
    data.m_rcBox = rcBox;
    data.m_bHover = bHovered;
    data.m_bPushed = bPressed;
    data.m_bEnabled = bEnabled;
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    if (bRadio)
        pPM->PaintRadioButtonBox(dc, data);
    else
        pPM->PaintCheckButtonBox(dc, data);
}

CSize CExtGridCell::MeasureCheck(bool bPressed, bool bHovered, bool bEnabled, CExtGridWnd* pGrid, CDC& dc,
                                 LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/,
                                 INT /*nColType*/, INT /*nRowType*/, const RECT& /*rcCellExtra*/,
                                 const RECT& /*rcCell*/, const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                 DWORD /*dwHelperPaintFlags*/) const
{
    const DWORD dwKind = GetStyle() & EGCS_CHK_MASK;
    // A zero size tells CalcPartRects that the cell has no check mark, so no room is reserved.
    if (dwKind == 0)
        return CSize(0, 0);
    // An empty radio button is measured as a mixed check box.
    const bool bMixed = dwKind == EGCS_CHK_INDETERMINATE || IsEmpty();
    CExtPaintManager::CheckRadioPaintData data;
    data.m_pOwner = const_cast<CExtGridCell*>(this);
    // Size is asked for the exact state to be painted. The rectangles of the data are left unset,
    // because this call is what decides them.
    data.m_nBoxState = CellCheckBoxState(*this, bPressed, bHovered, bEnabled);
    SIZE size = {0, 0};
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    if (dwKind == EGCS_CHK_RADIO && !bMixed)
        pPM->GetRadioButtonBoxSize(size, dc, data);
    else
        pPM->GetCheckButtonBoxSize(size, dc, data);
    return CSize(size);
}

// Cuts the parts from rcCellRest in a fixed order: focus arrow, ellipsis, drop-down and spin
// buttons, icon and check mark, sort arrow, then text and content. Earlier parts win when space is
// short: each early return leaves the later rectangles empty, and PaintForeground then skips them.
// Changing the order changes both the places and which parts survive in a narrow cell.
void CExtGridCell::CalcPartRects(DWORD dwStyle, DWORD dwStyleEx, RECT& rcCellRest, RECT& rcCellContent,
                                 RECT& rcCellText, RECT& rcFocusArrow, RECT& rcIcon, RECT& rcCheck, RECT& rcSortArrow,
                                 RECT& rcUp, RECT& rcDown, RECT& rcDropDown, RECT& rcEllipsis,
                                 const SIZE& sizeFocusArrow, const SIZE& sizeIcon, const SIZE& sizeCheck,
                                 const SIZE& sizeSortArrow, INT nButtonExtentUpDown, INT nButtonExtentDropDown,
                                 INT nButtonExtentEllipsis, INT& nFocusGlyph, CExtGridWnd* pGrid, CDC& dc,
                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                 DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Callers pass uninitialised rectangles, so they are emptied before the first possible return.
    for (RECT* pRect : {&rcCellContent, &rcCellText, &rcFocusArrow, &rcIcon, &rcCheck, &rcSortArrow, &rcUp, &rcDown,
                        &rcDropDown, &rcEllipsis})
        ::SetRectEmpty(pRect);
    nFocusGlyph = -1;
    // An alias, not a copy: the caller's rectangle shrinks along with the layout.
    RECT& rc = rcCellRest;
    const DWORD dwGridStyle = CellGridStyle(pGrid);
    // The grid lines take the last column and row of the cell, so parts must stay off them. A cell
    // spanning 0..100 leaves 0..99.
    if ((dwGridStyle & GBS_GRID_LINES_V) != 0)
        --rc.right;
    if ((dwGridStyle & GBS_GRID_LINES_H) != 0)
        --rc.bottom;
    if (::IsRectEmpty(&rc))
        return;
    // The focus-arrow strip at the inner edge of an outer header cell.
    if ((dwStyle & (EGCS_FOCUS_ARROW_ROOM | EGCS_FOCUS_ARROW_FOCUSED)) != 0 && (dwAreaFlags & kCellAreaOuter) != 0 &&
        ((nColType != 0) != (nRowType != 0)))
    {
        // Without a grid there is no focus to ask for, and (-1, -1) stands in for it.
        const CPoint ptFocus = pGrid != nullptr ? CellGridBase(pGrid)->GetFocusCell() : CPoint(-1, -1);
        const bool bFocusedArrow = (dwStyle & EGCS_FOCUS_ARROW_FOCUSED) != 0;
        // A row header follows the row of the focused cell, a column header its column.
        const bool bFocused = nColType != 0 ? ptFocus.y == nRowNo : ptFocus.x == nColNo;
        // With EGCS_FOCUS_ARROW_ROOM the strip is reserved even without focus, so text does not
        // shift as the focus moves. With EGCS_FOCUS_ARROW_FOCUSED alone, the strip appears and
        // goes with the focus.
        if ((dwStyle & EGCS_FOCUS_ARROW_ROOM) != 0 || (bFocusedArrow && bFocused))
        {
            const bool bGlyph = bFocusedArrow && bFocused;
            const int nWidth = sizeFocusArrow.cx;
            rcFocusArrow = rc;
            // The sign of the column type picks the side. Negative puts the strip at the right
            // edge and positive at the left; in both cases the rest of the cell loses the same
            // width.
            if (nColType < 0)
            {
                rcFocusArrow.left = rc.right - nWidth;
                rc.right = rcFocusArrow.left;
                if (bGlyph)
                    nFocusGlyph = 5;
            }
            else if (nColType > 0)
            {
                rcFocusArrow.right = rc.left + nWidth;
                rc.left = rcFocusArrow.right;
                if (bGlyph)
                    nFocusGlyph = 4;
            }
            else
            {
                rcFocusArrow.right = rc.left + nWidth;
                rc.left = rcFocusArrow.right;
                // Column headers keep the strip at the left whatever the sign of the row type; the
                // sign changes just the glyph.
                if (bGlyph)
                    nFocusGlyph = nRowType < 0 ? 3 : 2;
            }
        }
    }
    // Buttons are cut from the right, so the ellipsis is outermost and the others follow inwards.
    // With a cell of 0..99 and extents of 17, the ellipsis takes 82..99 and the drop-down 65..82.
    if (nButtonExtentEllipsis > 0)
    {
        rcEllipsis = rc;
        rcEllipsis.left = rc.right - nButtonExtentEllipsis;
        rc.right = rcEllipsis.left;
        // A button wider than the space left makes the rest empty, and the layout ends here.
        if (::IsRectEmpty(&rc))
            return;
    }
    if (nButtonExtentDropDown > 0)
    {
        rcDropDown = rc;
        rcDropDown.left = rc.right - nButtonExtentDropDown;
        rc.right = rcDropDown.left;
        if (::IsRectEmpty(&rc))
            return;
    }
    if (nButtonExtentUpDown > 0)
    {
        // Limits the strip to one unit beyond the left edge. With 10 units from 0 and an extent of
        // 17 it starts at -1, not -7.
        const int nLeft = std::max(rc.left - 1, rc.right - nButtonExtentUpDown);
        rcUp = rc;
        rcUp.left = nLeft;
        rcDown = rcUp;
        // The halves meet without a gap, and an odd height gives the extra unit to the lower
        // button: 21 splits into 10 and 11.
        rcUp.bottom = rc.top + (rc.bottom - rc.top) / 2;
        rcDown.top = rcUp.bottom;
        rc.right = nLeft;
    }
    // Also catches a negative width left by the spin buttons.
    if (rc.right - rc.left < 2)
        return;
    if (sizeIcon.cx > 0 || sizeCheck.cx > 0)
    {
        // Leaves a gap of 2 before the icon and check mark. It stays taken from the rest whichever
        // placement follows.
        rc.left += 2;
        int nWidth = sizeIcon.cx + sizeCheck.cx;
        // Adds the gap between icon and check mark, or after a lone check mark: 16 and 13 wide
        // make 31, a check mark of 13 alone makes 16.
        if (sizeCheck.cx > 0)
            nWidth += sizeIcon.cx > 0 ? 2 : 3;
        // Keeps 2 units free on the right. In a very narrow cell this goes negative, which is why
        // the box width below is held at zero or more.
        nWidth = std::min<int>(nWidth, rc.right - 2 - rc.left);
        const int nHeight = std::max(sizeIcon.cy, sizeCheck.cy);
        RECT rcBox = {rc.left, rc.top, rc.left + std::max(nWidth, 0), rc.top + nHeight};
        switch (dwStyle & EGCS_ICA_VERT_MASK)
        {
        case EGCS_ICA_VERT_TOP:
            break;
        case EGCS_ICA_VERT_BOTTOM:
            rcBox.top = rc.bottom - nHeight;
            break;
        default:
            // A box taller than the cell gets a negative offset and sticks out at the top and
            // bottom; PaintForeground clips that case on screen.
            rcBox.top = rc.top + (rc.bottom - rc.top - nHeight) / 2;
            break;
        }
        rcBox.bottom = rcBox.top + nHeight;
        const int nBoxWidth = rcBox.right - rcBox.left;
        switch (dwStyle & EGCS_ICA_HORZ_MASK)
        {
        case EGCS_ICA_HORZ_RIGHT:
            // Right placement takes its space from the right of the rest, so the text ends before
            // the icon and the sort arrow is placed left of it.
            rcBox.right = rc.right;
            rcBox.left = rc.right - nBoxWidth;
            rc.right = rcBox.left;
            break;
        case EGCS_ICA_HORZ_CENTER:
        {
            // Centring is for cells without text; with text the box stays at the left as by
            // default. The buffer is looked at first, so GetText is called only when that gives
            // nothing.
            LPCTSTR pszBuffer = GetTextBuffer();
            bool bHasText = pszBuffer != nullptr && *pszBuffer != '\0';
            if (!bHasText)
            {
                CString strText;
                GetText(strText);
                bHasText = !strText.IsEmpty();
            }
            if (bHasText)
                rc.left = rcBox.right;
            else
            {
                // The rest is not narrowed here, as no text competes for it. A box of 16 in 2..100
                // goes to 43..59.
                rcBox.left = rc.left + (rc.right - rc.left - nBoxWidth) / 2;
                rcBox.right = rcBox.left + nBoxWidth;
            }
            break;
        }
        default:
            rc.left = rcBox.right;
            break;
        }
        if (sizeIcon.cx > 0)
        {
            rcIcon = rcBox;
            // The icon is served first and trimmed at the end of the box when the width was cut
            // down.
            rcIcon.right = std::min<LONG>(rcBox.left + sizeIcon.cx, rcBox.right);
        }
        if (sizeCheck.cx > 0)
        {
            rcCheck = rcBox;
            // The check mark gets what follows the icon and a gap of 2: in a box of 2..33 the icon
            // has 2..18 and the check mark 20..33. If the icon used up the box, this leaves an
            // empty rectangle and no check mark is painted.
            if (sizeIcon.cx > 0)
                rcCheck.left = std::min<LONG>(rcIcon.right + 2, rcBox.right);
        }
    }
    if (sizeSortArrow.cx > 0 && sizeSortArrow.cy > 0)
    {
        rcSortArrow = rc;
        // Placed at the right end of what remains. The left side is not limited, which is why
        // PaintForeground compares it with the icon before painting.
        rcSortArrow.left = rc.right - sizeSortArrow.cx;
        rcSortArrow.top = rc.top + (rc.bottom - rc.top - sizeSortArrow.cy) / 2;
        rcSortArrow.bottom = rcSortArrow.top + sizeSortArrow.cy;
        rc.right = rcSortArrow.left;
    }
    // Below 4 by 2 there is no useful room, so text and content both stay empty.
    if (rc.right - rc.left < 4 || rc.bottom - rc.top < 2)
        return;
    rcCellText = rc;
    // Splits the rest between text and content. With margins of 2 on each side, a text of 30 and
    // the rest starting at 10, the text takes 10..44 and the content starts at 44. Without the
    // style both receive the same area.
    if ((dwStyleEx & EGCSEX_TEXT_AS_MEASURED) != 0)
    {
        RECT rcMargins = {};
        GetTextMargins(rcMargins, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                       rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
        const CSize sizeText = MeasureText(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                           rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags);
        rcCellText.right = rc.left + rcMargins.left + sizeText.cx + rcMargins.right;
        // A text wider than the rest pushes the left side past the right, which makes the content
        // empty, so PaintContent is not called.
        rc.left = rcCellText.right;
    }
    RECT rcTextMargins = {};
    GetTextMargins(rcTextMargins, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                   rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    // Margins come off after the split, which had added them to the measured width: 10..44 becomes
    // 12..42, the 30 units the text needs.
    rcCellText.left += rcTextMargins.left;
    rcCellText.top += rcTextMargins.top;
    rcCellText.right -= rcTextMargins.right;
    rcCellText.bottom -= rcTextMargins.bottom;
    RECT rcContentMargins = {};
    GetContentMargins(rcContentMargins, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                      rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    // Taken from the rest and not from the text rectangle, so the text margins do not affect the
    // content.
    rcCellContent = rc;
    rcCellContent.left += rcContentMargins.left;
    rcCellContent.top += rcContentMargins.top;
    rcCellContent.right -= rcContentMargins.right;
    rcCellContent.bottom -= rcContentMargins.bottom;
}

// Gives the width to reserve for a button, or 0 for none. The button must be present in the style
// of the cell and at least one bit of the grid's policy must hold for the current paint flags.
INT CExtGridCell::GetButtonExtent(INT nButtonType, CExtGridWnd* pGrid, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                  LONG /*nVisibleRowNo*/, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/, const RECT& /*rcVisibleRange*/,
                                  DWORD /*dwAreaFlags*/, DWORD dwHelperPaintFlags) const
{
    // Printing renders reserve no button space, so the text gets the full width.
    if ((dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) != 0)
        return 0;
    const DWORD dwPolicy = CellGridEditingStyle(pGrid) & GRID_BUTTONS_POLICY_MASK;
    if (dwPolicy == 0)
        return 0;
    const DWORD dwStyle = GetStyle();
    // Up-down is the default for types other than ellipsis and drop-down, so BUTTON_UP and
    // BUTTON_DOWN give the same answer.
    DWORD dwPresent = EGCS_BUTTON_UPDOWN;
    if (nButtonType == BUTTON_ELLIPSIS)
        dwPresent = EGCS_BUTTON_ELLIPSIS;
    else if (nButtonType == BUTTON_DROPDOWN)
        dwPresent = EGCS_BUTTON_DROPDOWN;
    if ((dwStyle & dwPresent) == 0)
        return 0;
    const DWORD dwFocused = dwHelperPaintFlags & (EGCPF_FOCUSED_BY_COLUMN | EGCPF_FOCUSED_BY_ROW);
    const DWORD dwHover = dwHelperPaintFlags & kCellHovered;
    // The conditions are joined by "or". Cell policies need both the row and the column bit, row
    // and column policies just their own: with the focus elsewhere in the same row,
    // GRID_BUTTONS_FOCUSED_ROW shows the button and GRID_BUTTONS_FOCUSED_CELL does not.
    bool bShown =
        (dwPolicy & GRID_BUTTONS_ALWAYS) != 0 ||
        ((dwPolicy & GRID_BUTTONS_FOCUSED_CELL) != 0 &&
         dwFocused == (EGCPF_FOCUSED_BY_COLUMN | EGCPF_FOCUSED_BY_ROW)) ||
        ((dwPolicy & GRID_BUTTONS_FOCUSED_ROW) != 0 && (dwFocused & EGCPF_FOCUSED_BY_ROW) != 0) ||
        ((dwPolicy & GRID_BUTTONS_FOCUSED_COLUMN) != 0 && (dwFocused & EGCPF_FOCUSED_BY_COLUMN) != 0) ||
        ((dwPolicy & GRID_BUTTONS_HOVERED_CELL) != 0 && dwHover == kCellHovered) ||
        ((dwPolicy & GRID_BUTTONS_HOVERED_ROW) != 0 && (dwHover & EGCPF_HOVER_BY_ROW) != 0) ||
        ((dwPolicy & GRID_BUTTONS_HOVERED_COLUMN) != 0 && (dwHover & EGCPF_HOVER_BY_COLUMN) != 0) ||
        ((dwPolicy & GRID_BUTTONS_SELECTED_ROW) != 0 && (dwHelperPaintFlags & EGCPF_SELECTED_BY_ROW) != 0) ||
        ((dwPolicy & GRID_BUTTONS_SELECTED_COLUMN) != 0 && (dwHelperPaintFlags & EGCPF_SELECTED_BY_COLUMN) != 0);
    // The selection of a single cell is not taken from the paint flags but asked of the grid, so
    // it is left until the cheaper tests have failed. It applies to cells whose types are both
    // zero.
    if (!bShown && (dwPolicy & GRID_BUTTONS_SELECTED_CELL) != 0 && pGrid != nullptr && nColType == 0 && nRowType == 0)
        bShown = CellGridBase(pGrid)->IsCellSelectedAt(nColNo, nRowNo);
    // Buttons are as wide as the system's vertical scroll bar, so they follow the user's settings.
    return bShown ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
}
