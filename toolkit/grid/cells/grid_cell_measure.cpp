// The root cell's font, colours and measuring.
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

namespace {
// Two bits each: PickCellColor takes any bit of the focused, selected or tracking pair as enough,
// but tells both hover bits set (colour index 3) from only one set (index 8).
constexpr DWORD kMeasureCellHovered = EGCPF_HOVER_BY_COLUMN | EGCPF_HOVER_BY_ROW;
constexpr DWORD kMeasureCellFocused = EGCPF_FOCUSED_BY_COLUMN | EGCPF_FOCUSED_BY_ROW;
constexpr DWORD kMeasureCellSelected = EGCPF_SELECTED_BY_COLUMN | EGCPF_SELECTED_BY_ROW;
constexpr DWORD kMeasureCellTracking = EGCPF_OUTER_TRACKING_COLUMN | EGCPF_OUTER_TRACKING_ROW;
// The grid style bit that shows the selection in the highlight colours
// also while the grid has no focus.
constexpr DWORD kGridStyleSelectionWithoutFocus = GBS_KEEP_SELECTION_VISIBLE;

// Every letter and digit and the tall signs: a text is measured at least as
// high as this sample.
const CString& MeasureSampleText()
{
    // Built on the first call and shared by reference afterwards. It contains '&', so the
    // DT_NOPREFIX that both callers start with matters: otherwise the sign would be read as a
    // mnemonic prefix and not measured as text.
    static const CString s_strSample(
        "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789;[]{}\\/=+-_*&^%$#@!~");
    return s_strSample;
}

// Size of the text under nFormat. It counts on DT_CALCRECT being among the flags, so that the draw
// call resizes the rectangle instead of painting. An empty text answers 0 by 0, which leaves the
// height to the sample text in both callers.
CSize MeasureTextIn(CDC& dc, const CString& strText, UINT nFormat, const RECT& rcLimit)
{
    if (strText.IsEmpty())
        return CSize(0, 0);
    // A copy, because the call overwrites the rectangle and the callers use the same limit again
    // for the sample.
    RECT rc = rcLimit;
    ExtDrawText(dc.GetSafeHdc(), strText, strText.GetLength(), &rc, nFormat);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

// Prefers the cell's own buffer, which needs no text built; a null or empty buffer falls back to
// GetText.
void CellTextForMeasure(const CExtGridCell& cell, CString& strText)
{
    LPCTSTR pszBuffer = cell.GetTextBuffer();
    if (pszBuffer != nullptr && *pszBuffer != '\0')
        strText = pszBuffer;
    else
        cell.GetText(strText);
}

// One of the ten colour attributes by state, and the grid's fallbacks.
COLORREF PickCellColor(const CExtGridCell& cell, bool bText, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                       INT nRowType, DWORD dwAreaFlags, DWORD dwState)
{
    // An attribute of COLORREF(-1) means not set; the choices below depend on that mark.
    const auto attribute = [&](INT nIndex) {
        return bText ? cell.GetTextColorAt(nIndex) : cell.GetBackColorAt(nIndex);
    };
    const bool bReadOnly = (cell.GetStyle() & EGCS_READ_ONLY) != 0;
    const bool bInner = nColType == 0 && nRowType == 0;
    const bool bSelectedInner = bInner && pGrid != nullptr && CellGridBase(pGrid)->IsCellSelectedAt(nColNo, nRowNo);
    (void)dwAreaFlags;
    // The chain is a priority list and the first match wins. Printing comes first, then attribute
    // 0, which when set overrides each on-screen state, then tracking, focused, selected, hovered,
    // and last a selected inner cell. With attribute 0 not set, a cell both focused and hovered
    // takes index 6. If nothing matches, the index stays 4 for a read-only cell and 1 for others.
    INT nIndex = bReadOnly ? 4 : 1;
    if ((dwState & (EGCPF_PRINTER | EGCPF_PRINT_PREVIEW)) != 0)
        nIndex = attribute(9) != COLORREF(-1) ? 9 : 0;
    else if (attribute(0) != COLORREF(-1))
        nIndex = 0;
    else if ((dwState & kMeasureCellTracking) != 0)
        nIndex = 5;
    else if ((dwState & kMeasureCellFocused) != 0)
        nIndex = 6;
    else if ((dwState & kMeasureCellSelected) != 0)
        nIndex = 7;
    else if ((dwState & kMeasureCellHovered) == kMeasureCellHovered)
        nIndex = 3;
    else if ((dwState & kMeasureCellHovered) != 0)
        nIndex = 8;
    else if (bSelectedInner &&
             ((dwState & EGCPF_FOCUSED_CONTROL) != 0 || (CellGridStyle(pGrid) & kGridStyleSelectionWithoutFocus) != 0))
        nIndex = 2;
    // Only the picked index is read. When that colour is not set, the normal colour at index 1 or
    // 4 is not tried; control goes on to the highlight and disabled colours.
    const COLORREF clr = attribute(nIndex);
    if (clr != COLORREF(-1))
        return clr;
    // The highlight colours: while the grid has the focus, and for a selected
    // inner cell also without it when the grid keeps its selection visible.
    const bool bKeepsSelection = (CellGridStyle(pGrid) & kGridStyleSelectionWithoutFocus) != 0;
    if (((dwState & EGCPF_FOCUSED_CONTROL) != 0 || (bSelectedInner && bKeepsSelection)) &&
        (dwState & kMeasureCellTracking) == 0)
    {
        // An inner cell gets the highlight only if it is selected. A cell outside the inner area
        // has no selection lookup here and gets it when any of the six low state bits is set.
        const bool bFallsThrough = bInner ? !bSelectedInner : (dwState & 0x3f) == 0;
        if (!bFallsThrough)
            return CellGridColor(pGrid, bText ? COLOR_HIGHLIGHTTEXT : COLOR_HIGHLIGHT);
    }
    // COLORREF(-1) hands the choice back to the caller; only read-only cells get the grid's
    // disabled colours.
    if (!bReadOnly)
        return COLORREF(-1);
    return bText ? CellGridDisabledTextColor(pGrid) : CellGridDisabledBackColor(pGrid);
}
} // namespace

// The cell's own font wins and the grid's hook is asked only without one. The destroy flag is
// cleared first, so a caller does not delete the cell's own font; only the hook can raise it here.
// The answer may be null, which the measuring methods replace with the grid's font.
HFONT CExtGridCell::OnQueryFont(CExtGridWnd* pGrid, LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG nColNo,
                                LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bFontMustBeDestroyed,
                                DWORD dwStateFlags) const
{
    bFontMustBeDestroyed = false;
    if (HFONT hFont = GetFont())
        return hFont;
    return CellGridHookQueryCellFont(pGrid, *this, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                                     bFontMustBeDestroyed, dwStateFlags);
}

COLORREF CExtGridCell::GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/,
                                    LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                    DWORD dwHelperPaintFlags) const
{
    // The grid's colour comes before the cell's attributes on screen only; for printer and preview
    // the attributes decide alone.
    if ((dwHelperPaintFlags & (EGCPF_PRINTER | EGCPF_PRINT_PREVIEW)) == 0)
    {
        const COLORREF clrGrid = CellGridQueryCellTextColor(pGrid, *this, dc, nColNo, nRowNo, dwAreaFlags);
        if (clrGrid != COLORREF(-1))
            return clrGrid;
    }
    return PickCellColor(*this, true, pGrid, nColNo, nRowNo, nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
}

COLORREF CExtGridCell::OnQueryBackColor(CExtGridWnd* pGrid, CDC& dc, LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                        DWORD dwHelperPaintFlags) const
{
    // Unlike the text colour, the hook is asked for printing too, and before the invisible test,
    // so it can colour even an invisible cell.
    const COLORREF clrGrid = CellGridHookQueryCellBackColor(pGrid, *this, dc);
    if (clrGrid != COLORREF(-1))
        return clrGrid;
    if (IsInvisible())
        return COLORREF(-1);
    return PickCellColor(*this, false, pGrid, nColNo, nRowNo, nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
}

// Measures the text alone, without margins, icon, check box or buttons, which OnMeasureContent
// adds in its own calculation. The width is that of the text; the height is at least that of the
// sample.
CSize CExtGridCell::MeasureText(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                const RECT& rcVisibleRange, DWORD dwAreaFlags) const
{
    bool bDeleteFont = false;
    HFONT hFont = OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                              bDeleteFont, 0);
    if (hFont == nullptr)
    {
        // The fallback font belongs to the grid, so the flag must be false or the cleanup below
        // would delete it.
        bDeleteFont = false;
        hFont = CellGridFont(pGrid);
    }
    HGDIOBJ hOldFont = SelectCellFont(dc, hFont);
    const DWORD dwStyleEx = GetStyleEx();
    UINT nFormat = DT_CALCRECT | DT_NOPREFIX;
    RECT rcLimit = {0, 0, 0, 0};
    if ((dwStyleEx & (EGCSEX_WRAP_WORDS | EGCSEX_MULTILINE_NO_WRAP)) != 0)
    {
        if ((dwStyleEx & EGCSEX_WRAP_WORDS) != 0)
            nFormat |= DT_WORDBREAK;
        // The column and row extents bound a wrapped or multi-line text. Without a grid the limit
        // stays zero. The two extra-space values are required by the calls but not used.
        if (pGrid != nullptr)
        {
            int nBefore = 0, nAfter = 0;
            rcLimit.right = CellGridBase(pGrid)->GetColumnExtent(nColNo, nBefore, nAfter);
            rcLimit.bottom = CellGridBase(pGrid)->GetRowExtent(nRowNo, nBefore, nAfter);
        }
    }
    else
        nFormat |= DT_SINGLELINE;
    // Runs after the flags are chosen and before either measurement, so an adjustment applies
    // equally to the text and the sample.
    AdjustTextMeasureFlags(nFormat, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags);
    CString strText;
    // The outer number stands in for the cell's text only when the area flag, the style and a
    // non-inner column or row type all agree.
    if ((dwAreaFlags & CExtGridBaseWnd::AREA_OUTER) != 0 && (GetStyle() & EGCS_NUMBERED_OUTER) != 0 &&
        (nColType != 0 || nRowType != 0))
        GetOuterNumberText(strText, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                           rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, 0);
    else
        CellTextForMeasure(*this, strText);
    const CSize sizeText = MeasureTextIn(dc, strText, nFormat, rcLimit);
    const CSize sizeSample = MeasureTextIn(dc, MeasureSampleText(), nFormat, rcLimit);
    // The old font goes back before the deletion, since a GDI font must not be deleted while it is
    // selected into a device context.
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (bDeleteFont && hFont != nullptr)
        ::DeleteObject(hFont);
    return CSize(sizeText.cx, std::max(sizeText.cy, sizeSample.cy));
}

// Room needed by the whole cell: the parts are laid side by side, so widths add up and the tallest
// part gives the height.
CSize CExtGridCell::OnMeasureContent(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                     LONG nRowNo, INT nColType, INT nRowType, DWORD dwHelperPaintFlags) const
{
    // A grid whose window does not exist counts as no grid, so the steps below use their fixed
    // defaults instead of asking it.
    if (pGrid != nullptr && !::IsWindow(CellGridBase(pGrid)->GetSafeHwnd()))
        pGrid = nullptr;
    const DWORD dwStyle = GetStyle(), dwStyleEx = GetStyleEx();
    const DWORD dwAreaFlags = GridHitFlagsFromAreaTypes(nColType, nRowType);
    const RECT rcNone = {0, 0, 0, 0};
    CSize sizeIcon = GetIconSize();
    // Two pixels of gap, only when there is an icon.
    if (sizeIcon.cx > 0)
        sizeIcon.cx += 2;
    RECT rcTextMargins = {0, 0, 0, 0};
    if (pGrid != nullptr)
        GetTextMargins(rcTextMargins, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                       rcNone, rcNone, rcNone, dwAreaFlags, dwHelperPaintFlags);
    UINT nFormat = DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE;
    RECT rcLimit = {0, 0, 0, 0};
    if ((dwStyleEx & (EGCSEX_WRAP_WORDS | EGCSEX_MULTILINE_NO_WRAP)) != 0)
    {
        // Replaces the single-line flags. Word wrap wins when both styles are set.
        nFormat = (dwStyleEx & EGCSEX_WRAP_WORDS) != 0 ? (DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK)
                                                       : (DT_CALCRECT | DT_NOPREFIX);
        if (pGrid != nullptr)
        {
            int nBefore = 0, nAfter = 0;
            int nWidth = CellGridBase(pGrid)->GetColumnExtent(nColNo, nBefore, nAfter);
            if ((CellGridStyle(pGrid) & GBS_GRID_LINES_V) != 0)
                --nWidth;
            // The text gets the column less one pixel for a vertical grid line and less both
            // margins: 100 wide with lines and margins of 3 and 3 leaves 100 - 1 - 6 = 93. The
            // bottom stays 0, as the height is what is being measured.
            rcLimit.right = nWidth - rcTextMargins.left - rcTextMargins.right;
        }
    }
    bool bDeleteFont = false;
    HFONT hFont = nullptr;
    if (pGrid != nullptr)
    {
        hFont = OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                            bDeleteFont, 0);
        if (hFont == nullptr)
        {
            bDeleteFont = false;
            hFont = CellGridFont(pGrid);
        }
    }
    HGDIOBJ hOldFont = SelectCellFont(dc, hFont);
    AdjustTextMeasureFlags(nFormat, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags);
    CString strText;
    CellTextForMeasure(*this, strText);
    CSize sizeText = MeasureTextIn(dc, strText, nFormat, rcLimit);
    const CSize sizeSample = MeasureTextIn(dc, MeasureSampleText(), nFormat, rcLimit);
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (bDeleteFont && hFont != nullptr)
        ::DeleteObject(hFont);
    // The sample height is applied before the padding. A text of 30 by 13 with a sample 16 high
    // becomes 34 by 20; an empty text keeps width 0 but still gets height 20.
    sizeText.cy = std::max(sizeText.cy, sizeSample.cy);
    if (sizeText.cx > 0)
        sizeText.cx += 4;
    if (sizeText.cy > 0)
        sizeText.cy += 4;
    if (pGrid != nullptr)
    {
        sizeText.cx += rcTextMargins.left + rcTextMargins.right;
        sizeText.cy += rcTextMargins.top + rcTextMargins.bottom;
    }
    else if (sizeIcon.cx > 0)
        sizeText.cx += 4;
    // Buttons: only where they would always be shown.
    CSize sizeButtons(0, 0);
    // Room is reserved only outside print rendering, and with a grid only if its editing style
    // always shows buttons; without a grid the cell's style is enough.
    if ((dwStyle & (EGCS_BUTTON_UPDOWN | EGCS_BUTTON_DROPDOWN | EGCS_BUTTON_ELLIPSIS)) != 0 &&
        (dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) == 0 &&
        (pGrid == nullptr || (CellGridEditingStyle(pGrid) & GRID_BUTTONS_ALWAYS) != 0))
    {
        const int nExtent = ::GetSystemMetrics(SM_CXVSCROLL);
        for (DWORD dwBit : {EGCS_BUTTON_UPDOWN, EGCS_BUTTON_DROPDOWN, EGCS_BUTTON_ELLIPSIS})
            if ((dwStyle & dwBit) != 0)
            {
                // Each button is a square as wide as a vertical scroll bar, so two buttons at 17
                // need 34 by 17.
                sizeButtons.cx += nExtent;
                sizeButtons.cy = std::max<LONG>(sizeButtons.cy, nExtent);
            }
    }
    CSize sizeCheck(0, 0);
    if ((dwStyle & EGCS_CHK_MASK) != 0)
    {
        // The fixed size serves when there is no grid; otherwise MeasureCheck replaces it.
        sizeCheck = CSize(13, 13);
        if (pGrid != nullptr)
            sizeCheck = MeasureCheck(false, false, (dwStyle & EGCS_READ_ONLY) == 0, pGrid, dc, nVisibleColNo,
                                     nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcNone, rcNone, rcNone,
                                     dwAreaFlags, dwHelperPaintFlags);
    }
    const CSize sizeSortArrow = (dwStyle & EGCS_SORT_ARROW) != 0 ? CSize(14, 14) : CSize(0, 0);
    const CSize sizeFocusArrow =
        (dwStyle & (EGCS_FOCUS_ARROW_ROOM | EGCS_FOCUS_ARROW_FOCUSED)) != 0 ? CSize(12, 12) : CSize(0, 0);
    CSize size;
    // For example, a sort arrow of 14 by 14, a text of 34 by 20 and an icon of 18 by 16 give 66 by
    // 20. Absent parts are 0 and add nothing.
    size.cx = sizeSortArrow.cx + sizeFocusArrow.cx + sizeCheck.cx + sizeButtons.cx + sizeText.cx + sizeIcon.cx;
    size.cy = std::max({sizeFocusArrow.cy, sizeSortArrow.cy, sizeCheck.cy, sizeButtons.cy, sizeText.cy, sizeIcon.cy});
    return size;
}
