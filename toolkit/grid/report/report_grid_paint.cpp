// The report grid's painting: group rows as one band with a caption and an
// expand box, the outline area, the Office look's colours and spacing,
// preview rows, the skinned header and the empty-grid text.
#include "toolkit/grid/report/report_grid_wnd.h"

#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

namespace {

// Optional hook that replaces the scheme lookup in GetXpColorScheme while it is set. Its answer is
// used as it comes, so it must lie in 0 to 3: the painting code indexes the colour tables with the
// answer less 1.
int (*g_pfnReportXpSchemeAnswer)() = nullptr;

// The colours of the Office look by XP scheme (1 blue, 2 olive, 3 silver).
const COLORREF g_arrReportBandColors[3] = {RGB(0x7B, 0xA4, 0xE0), RGB(0xB5, 0xC4, 0x8F), RGB(0xA5, 0xA4, 0xBD)};
// Indexed like the band colours, by scheme less 1, so olive (2) reads element 1. Scheme 0 has no
// entry and must be tested for first.
const COLORREF g_arrReportCaptionColors[3] = {RGB(0x37, 0x68, 0xB9), RGB(0x73, 0x89, 0x54), RGB(0x70, 0x6F, 0x91)};
const COLORREF g_clrReportThemedOutline = RGB(0xFD, 0xEE, 0xC9);

// Accepts only codes with the AREA_INNER bit set and the bits of 0xF0 all clear.
bool IsInnerCellArea(DWORD dwAreaCode)
{
    return (dwAreaCode & 0xF0) == 0 && (dwAreaCode & CExtGridBaseWnd::AREA_INNER) != 0;
}

// Empty and inverted rectangles draw nothing, so callers can pass edges they computed without
// testing them first.
void FillReportRect(CDC& dc, int l, int t, int r, int b, COLORREF clr)
{
    if (r > l && b > t)
        dc.FillSolidRect(l, t, r - l, b - t, clr);
}

} // namespace

// Passing null brings back the lookup through the theme state and the paint manager.
void CExtReportGridWnd::SetXpColorSchemeAnswer(int (*pfnAnswer)())
{
    g_pfnReportXpSchemeAnswer = pfnAnswer;
}

// Answers 1 to 3 for a colour scheme, or 0 when the callers should take their colours from
// GetItemColor. The hook goes first, then an unthemed application gives 0, and last the paint
// manager's style kind counts if it lies in 1 to 3.
int CExtReportGridWnd::GetXpColorScheme()
{
    if (g_pfnReportXpSchemeAnswer != nullptr)
        return g_pfnReportXpSchemeAnswer();
    if (!g_PaintManager.m_UxTheme.IsAppThemed())
        return 0;
    CExtPaintManager* pPM = GetPaintManager();
    const int nKind = pPM != nullptr ? pPM->GetVisualStyleKind() : 0;
    return nKind >= 1 && nKind <= 3 ? nKind : 0;
}

// A group is known by its children alone, so a group node that lost its last child counts as a
// data row from then on. Null answers false.
bool CExtReportGridWnd::IsGroupItem(CExtTreeGridCellNode* pNode)
{
    return pNode != nullptr && pNode->GetChildCount() != 0;
}

// ---- rectangles -------------------------------------------------------------------------------

void CExtReportGridWnd::AdjustCellRects(int nColumn, int nRow, int nColumnType, int nRowType, RECT& rcItem,
                                        RECT& rcCell)
{
    if (nColumnType != 0 || nRowType != 0 || nRow < 0 || nRow >= GetInnerRowCount())
    {
        CExtTreeGridWnd::AdjustCellRects(nColumn, nRow, nColumnType, nRowType, rcItem, rcCell);
        return;
    }
    // The base result is the starting point: data rows keep it unchanged, group rows only get it
    // widened or emptied below.
    CExtTreeGridWnd::AdjustCellRects(nColumn, nRow, nColumnType, nRowType, rcItem, rcCell);
    if (!IsGroupItem(GetNodeAtRow(nRow)))
        return;
    // A group row is one span from its first visible column, whatever the
    // horizontal scroll mode: the other columns keep no rectangles.
    const int nMode = GetScrollModeH();
    // PaintCell tests for these empty rectangles, which is how a group row comes to be painted
    // once and not once per column.
    if (nColumn != GetFirstVisibleColumn())
    {
        ::SetRectEmpty(&rcItem);
        ::SetRectEmpty(&rcCell);
        return;
    }
    LONG nRight = 0;
    // In these modes the span ends at the client area's right edge. Otherwise it ends where the
    // columns end: with the column's left edge at 50, 100 pixels of columns before it and 400 in
    // all, the right edge is 50 + 400 - 100 = 350.
    if (nMode == SCROLL_MODE_ITEMS || (nMode == SCROLL_MODE_NONE && (GetItemWndStyle() & 0x1000) != 0))
    {
        CRect rcClient;
        GetClientRectNoBars(rcClient);
        nRight = rcClient.right;
    }
    else
        // The column's left edge less what lies before it is the content's left edge.
        nRight = rcItem.left + GetColumnsExtentBefore(GetInnerColumnCount()) - GetColumnsExtentBefore(nColumn);
    // Keeps the width from going negative when the computed right edge lies left of the row's
    // start.
    rcItem.right = std::max(nRight, rcItem.left);
    rcCell.right = std::max(nRight, rcCell.left);
}

// The column that carries the group rows' span. AdjustCellRects and PaintCell must agree on it, or
// a group row would get a rectangle in one column and be painted in another. With frozen columns
// on the left it is column 0, which does not scroll away.
int CExtReportGridWnd::GetFirstVisibleColumn()
{
    const int nFrozen = GetFrozenCounts().left;
    if (nFrozen > 0)
        return 0;
    int nFirst = 0, nLast = -1, nStart = 0;
    CalcScrolledColumnRange(nFirst, nLast, nStart);
    return nFirst;
}

// ---- cells and rows --------------------------------------------------------------------------------

void CExtReportGridWnd::PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                                  const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks)
{
    // Headers and other areas outside the inner cells have no report item, so the tree grid paints
    // them.
    if (!IsInnerCellArea(dwAreaCode) || nRow < 0)
    {
        CExtTreeGridWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode,
                                   dwMarks);
        return;
    }
    CExtReportGridItem* pItem = ItemFromNode(GetNodeAtRow(nRow));
    if (pItem == nullptr)
        return;
    const bool bGroup = IsGroupItem(pItem);
    // Only the first visible column paints the group row; the others were given empty rectangles
    // by AdjustCellRects.
    if (bGroup && (::IsRectEmpty(&rcItem) || nColumn != GetFirstVisibleColumn()))
        return;
    const bool bOffice = (m_dwReportStyle & REPORT_OFFICE_LOOK) != 0;
    const CRect rcRow(rcItem), rcText(rcCell);
    // Band and selection backgrounds; a group row has no cell of its own,
    // so its row gets them after the grid painted its empty cell.
    auto fnBackgrounds = [&]() {
        // The band is a two pixel line along the bottom of the group row: with the bottom at 40 it
        // covers y 38 and 39.
        if (bOffice && bGroup)
        {
            const int nScheme = GetXpColorScheme();
            const COLORREF clrBand = nScheme != 0 ? g_arrReportBandColors[nScheme - 1] : GetItemColor(16);
            FillReportRect(dc, rcRow.left, rcRow.bottom - 2, rcRow.right, rcRow.bottom, clrBand);
        }
        // Needed only where the row's rectangle is larger than the cell's, through indentation or
        // extra space; the fill then covers that part too. The colour depends on whether this
        // window has the keyboard focus.
        if (rcRow != rcText && IsCellSelected(nColumn, nRow))
        {
            dc.FillSolidRect(&rcRow, GetItemColor(::GetFocus() == m_hWnd ? 13 : 15));
            const CPoint ptFocus = GetFocusCell();
            // When the focus unit is a single cell, the focused cell is set off from the selection
            // fill around it.
            if ((GetItemWndStyle() & GBS_FOCUS_UNIT) == GBS_FOCUS_UNIT_CELLS && ptFocus.x == nColumn &&
                ptFocus.y == nRow)
                dc.FillSolidRect(&rcText, GetItemColor(5));
        }
    };
    // A data row gets its backgrounds and outline before the cell is painted, so that the cell's
    // content ends up on top of them.
    if (!bGroup)
        fnBackgrounds();
    if (IsTreeColumn(nColumn) && !bGroup)
        PaintOutlineArea(dc, pItem, rcRow, rcText);
    // Both counters are raised only around the grid's own painting. Each increment needs its
    // decrement, so no return may be put between them.
    ++m_nPaintNesting;
    if (bGroup)
        ++m_nGroupRowPaint;
    // Calls the plain grid's version and passes over the tree grid's, because the outline and the
    // expand box are drawn by this class.
    CExtGridWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode, dwMarks);
    if (bGroup)
        --m_nGroupRowPaint;
    --m_nPaintNesting;
    if (bGroup)
    {
        fnBackgrounds();
        PaintOutlineArea(dc, pItem, rcRow, rcText);
    }
    const DWORD dwGridStyle = GetItemWndStyle();
    // The test for nRow above 0 comes before the lookup of the row above, which row 0 does not
    // have.
    if (!bGroup && bOffice && nRow > 0 && IsGroupItem(GetNodeAtRow(nRow - 1)))
    {
        // The grid's line above this row lies on the group row's band.
        const int nScheme = GetXpColorScheme();
        const COLORREF clrBand = nScheme != 0 ? g_arrReportBandColors[nScheme - 1] : GetItemColor(16);
        // Repaints the single pixel line just above this row in the band colour, starting one
        // pixel left of the cell.
        FillReportRect(dc, rcText.left - 1, rcRow.top - 1, rcText.right, rcRow.top, clrBand);
    }
    if (!bGroup)
    {
        // One line closes the whole row, and a second one at the cell's bottom divides the cell
        // from the space below it. Without extra space below the cell both fall on the same
        // pixels.
        if ((dwGridStyle & GBS_GRID_LINES_H) != 0)
        {
            const COLORREF clrLine = GetGridLineColor();
            FillReportRect(dc, rcText.left, rcRow.bottom - 1, rcText.right, rcRow.bottom, clrLine);
            if ((!bOffice || IsPreviewMode()) && (dwGridStyle & GBS_GRID_LINES_V) != 0)
                FillReportRect(dc, rcText.left, rcText.bottom - 1, rcText.right, rcText.bottom, clrLine);
        }
        return;
    }
    // With vertical grid lines the group row starts one pixel further left, so that it covers the
    // line there.
    CRect rcGroup(rcRow);
    if ((dwGridStyle & GBS_GRID_LINES_V) != 0)
        --rcGroup.left;
    PaintGroupRow(dc, pItem, nColumnPos, nRowPos, nColumn, nRow, rcGroup, rcText, rcVisibleRange, dwAreaCode, dwMarks);
}

// Fills the indentation left of the cell. The Office look uses one flat colour; the classic look
// draws one band per tree level.
void CExtReportGridWnd::PaintOutlineArea(CDC& dc, CExtReportGridItem* pItem, const RECT& rcItem, const RECT& rcCell)
{
    const bool bGroup = IsGroupItem(pItem);
    if ((m_dwReportStyle & REPORT_OFFICE_LOOK) != 0)
    {
        // For a group row the fill ends one level band before the caption, leaving out the band
        // where PaintGroupRow puts the expand box.
        int nRight = rcCell.left;
        if (bGroup)
            nRight -= GetLevelBand(pItem);
        const COLORREF clr = GetXpColorScheme() != 0 ? g_clrReportThemedOutline : GetItemColor(15);
        FillReportRect(dc, rcItem.left, rcItem.top, nRight, rcItem.bottom, clr);
        return;
    }
    // Walks from the item up to the root and lays the bands from right to left. With the cell at
    // 60 and two levels of 20, the bands are 40 to 60 and then 20 to 40. The root has no parent
    // and gets no band.
    int x1 = rcCell.left;
    for (CExtTreeGridCellNode* pLevel = pItem; pLevel != nullptr && pLevel->GetParentNode() != nullptr;
         pLevel = pLevel->GetParentNode())
    {
        const int x0 = x1 - GetLevelBand(pLevel);
        // The second fill is one pixel shorter, so the first colour stays visible as a line along
        // the bottom.
        FillReportRect(dc, x0, rcItem.top, x1, rcItem.bottom, GetItemColor(5));
        FillReportRect(dc, x0, rcItem.top, x1, rcItem.bottom - 1, ::GetSysColor(COLOR_BTNFACE));
        x1 = x0;
    }
}

// The base class walks the cells first; the preview and the focus rectangle span the whole row, so
// they are added once afterwards. The return value is always that of the base walk.
bool CExtReportGridWnd::WalkRowCells(CDC& dc, void* pHit, const RECT& rcRowItem, const RECT& rcRowCell, int nRowPos,
                                     int nRow, const RECT& rcVisibleRange, bool& bStopRowWalk, void* pAreaCode,
                                     bool bFocused)
{
    ++m_nPaintNesting;
    const bool bFound = CExtTreeGridWnd::WalkRowCells(dc, pHit, rcRowItem, rcRowCell, nRowPos, nRow, rcVisibleRange,
                                                      bStopRowWalk, pAreaCode, bFocused);
    --m_nPaintNesting;
    // Calls with pHit set or without a device context paint nothing here, and neither do rows
    // outside the inner area.
    if (pHit != nullptr || dc.GetSafeHdc() == nullptr || nRow < 0 || AreaOfContext(pAreaCode) != AREA_INNER)
        return bFound;
    CExtReportGridItem* pItem = ItemFromNode(GetNodeAtRow(nRow));
    if (pItem == nullptr)
        return bFound;
    // Asked without a class, GetPreviewCell creates nothing, so painting does not add previews to
    // rows that have none.
    CExtGridCell* pPreview = IsPreviewMode() && !IsGroupItem(pItem) ? pItem->GetPreviewCell() : nullptr;
    const bool bFocusRow = bFocused && GetFocusCell().y == nRow;
    if (pPreview == nullptr && !bFocusRow)
        return bFound;
    // The row's full width: from its left edge (a group row's behind its
    // indentation) to the end of the columns.
    CRect rcFull(rcRowItem);
    if (IsGroupItem(pItem))
    {
        // Adds a band for each level below the topmost. A top level group stays at the row's left
        // edge, a group inside it moves right by its own band.
        for (CExtTreeGridCellNode* pLevel = pItem; pLevel != nullptr && pLevel->GetParentNode() != nullptr &&
                                                   pLevel->GetParentNode()->GetParentNode() != nullptr;
             pLevel = pLevel->GetParentNode())
            rcFull.left += GetLevelBand(pLevel);
    }
    const int nColumns = GetInnerColumnCount();
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    const int nScrollX = GetScrollModeH() != SCROLL_MODE_NONE ? GetScrollPositions().x : 0;
    rcFull.right = rcRowItem.left + GetColumnsExtentBefore(nColumns);
    // Outside the two excluded modes the content is shifted by the scroll position. With the row
    // at 0, 500 pixels of columns and a scroll of 120, a data row's rectangle becomes -120 to 380,
    // and the next step cuts its left edge back to 0.
    if (GetScrollModeH() != SCROLL_MODE_NONE && GetScrollModeH() != SCROLL_MODE_ITEMS)
        rcFull.OffsetRect(-nScrollX, 0);
    rcFull.left = std::max(rcFull.left, rcRowItem.left);
    if (pPreview != nullptr)
    {
        // The preview lies between the cell's bottom and the row's bottom, the space that
        // GetItemExtraSpace asked for.
        CRect rcPreview(rcFull);
        rcPreview.top = rcRowCell.bottom;
        rcPreview.bottom = rcRowItem.bottom;
        if (!rcPreview.IsRectEmpty())
            PaintPreviewArea(dc, rcPreview, pItem, pPreview);
    }
    // Drawn after the preview, which would otherwise paint over it.
    if (bFocusRow)
        CExtTreeGridWnd::PaintFocusRect(dc, rcFull);
    return bFound;
}

// ---- group rows ------------------------------------------------------------------------------------

void CExtReportGridWnd::PaintGroupRow(CDC& dc, CExtReportGridItem* pItem, int nColumnPos, int nRowPos, int nColumn,
                                      int nRow, const RECT& rcItem, const RECT& rcCell, const RECT& rcVisibleRange,
                                      DWORD dwAreaCode, DWORD dwMarks)
{
    (void)nColumnPos, (void)nRowPos, (void)rcVisibleRange, (void)dwAreaCode;
    if (pItem == nullptr)
        return;
    const INT nIndent = GetLevelBand(pItem);
    const bool bOffice = (m_dwReportStyle & REPORT_OFFICE_LOOK) != 0;
    const bool bSelected = IsCellSelected(nColumn, nRow);
    // The highlight colours need both the selection and the 0x40 mark; a selected row without the
    // mark keeps the plain button face.
    const bool bHighlight = bSelected && (dwMarks & 0x40) != 0;
    const bool bFocusRow = GetFocusCell().y == nRow;
    CRect rcRow(rcCell.left - nIndent + 1, rcItem.top, rcItem.right, rcItem.bottom);
    if (!bOffice)
    {
        dc.FillSolidRect(&rcRow, ::GetSysColor(COLOR_BTNFACE));
        if (bSelected || bFocusRow)
        {
            // The selection fill stops one pixel early, leaving a line of button face below it.
            --rcRow.bottom;
            if (bSelected)
                dc.FillSolidRect(&rcRow, ::GetSysColor(bHighlight ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        }
        // This line lies one pixel above the row's own rectangle and parts the row from the one
        // before.
        FillReportRect(dc, rcCell.left - nIndent, rcItem.top - 1, rcItem.right, rcItem.top,
                       ::GetSysColor(COLOR_WINDOW));
    }
    // State 1 draws the box as expanded and 2 as collapsed; in other states the row has no box.
    const INT nButton = pItem->GetExpandButtonState();
    if (nButton == 1 || nButton == 2)
        // Beside the caption (the Office look's spacing above stays clear).
        PaintExpandButton(dc, pItem, nButton == 1,
                          CRect(rcCell.left - nIndent, rcCell.top, rcCell.left, rcCell.bottom));
    CString strCaption;
    const ULONG nLevel = pItem->GetLevel();
    // Level 1 is the outermost group and belongs to position 0 of the sort order. The test keeps
    // level 0 from wrapping around, as the level is unsigned.
    GetGroupRowCaption(pItem, strCaption, nLevel > 0 ? nLevel - 1 : 0);
    // The row's background and expand box are already painted and stay without a caption.
    if (strCaption.IsEmpty())
        return;
    CRect rcText(rcCell);
    rcText.left += 1;
    rcText.right -= 3;
    COLORREF clrText;
    if (!bOffice)
        clrText = ::GetSysColor(bHighlight ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    else
    {
        const int nScheme = GetXpColorScheme();
        if (nScheme != 0)
            clrText = bHighlight ? GetItemColor(5) : g_arrReportCaptionColors[nScheme - 1];
        else
            clrText = GetItemColor(bHighlight ? 14 : 16);
    }
    CExtPaintManager* pPM = GetPaintManager();
    CFont* pFont = nullptr;
    // Without a paint manager the text is drawn in whatever font the device context holds.
    if (pPM != nullptr)
        pFont = (m_dwReportStyle & REPORT_BOLD_GROUPS) != 0 ? &pPM->m_FontBold : &pPM->m_FontNormal;
    HGDIOBJ hOldFont = nullptr;
    if (pFont != nullptr && pFont->GetSafeHandle() != nullptr)
        hOldFont = ::SelectObject(dc.GetSafeHdc(), pFont->GetSafeHandle());
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(clrText);
    // DT_NOPREFIX shows an ampersand in a value as it is instead of underlining the next letter. A
    // caption that is too long ends in an ellipsis.
    dc.DrawText(strCaption, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

// Builds the caption from a data row inside the group, since the group row has no value of its
// own. The string is emptied first, so a missing item, sort order, column or cell leaves it empty.
// A column named City with the value Rome gives "City : Rome".
void CExtReportGridWnd::GetGroupRowCaption(CExtReportGridItem* pItem, CString& strCaption, ULONG nLevel)
{
    strCaption.Empty();
    CExtTreeGridCellNode* pNode = pItem;
    // Goes down through the first children until it meets a node without children, passing nested
    // groups on the way.
    while (pNode != nullptr && pNode->GetChildCount() != 0)
        pNode = pNode->GetChildAt(0);
    CExtReportGridItem* pDataItem = ItemFromNode(pNode);
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (pDataItem == nullptr || pOrder == nullptr)
        return;
    CExtReportGridColumn* pColumn = pOrder->GetAt(static_cast<INT>(nLevel));
    if (pColumn == nullptr)
        return;
    CExtGridCell* pCell = GetItemCell(pColumn, pDataItem, nullptr, false, false);
    if (pCell == nullptr)
        return;
    CString strValue;
    pCell->GetText(strValue);
    strCaption.Format("%s : %s", static_cast<LPCTSTR>(pColumn->GetName()), static_cast<LPCTSTR>(strValue));
}

void CExtReportGridWnd::PaintExpandButton(CDC& dc, CExtTreeGridCellNode* pNode, bool bExpanded, const RECT& rc)
{
    if ((m_dwReportStyle & REPORT_OFFICE_LOOK) != 0)
    {
        CExtPaintManager* pPM = GetPaintManager();
        if (pPM != nullptr)
        {
            // The glyphs are loaded on first use and kept for later rows.
            if (m_iconExpanded.IsEmpty())
                pPM->LoadTreeGridExpandGlyph(m_iconExpanded, true, false);
            if (m_iconCollapsed.IsEmpty())
                pPM->LoadTreeGridExpandGlyph(m_iconCollapsed, false, false);
        }
    }
    else
    {
        // Dropping the glyphs outside the Office look makes the test below fall through to the
        // drawn box; they are loaded again if the look returns.
        m_iconExpanded.Empty();
        m_iconCollapsed.Empty();
    }
    // Both glyphs must be there, so that expanded and collapsed rows never mix the two kinds of
    // box.
    if (!m_iconExpanded.IsEmpty() && !m_iconCollapsed.IsEmpty())
    {
        CExtTreeGridWnd::PaintExpandButton(dc, pNode, bExpanded, rc);
        return;
    }
    const CRect rcArea(rc);
    CRect rcBox(0, 0, 12, 12);
    // Centres the 12 pixel box: in an area 20 wide starting at 40 its left edge is 40 + (20 - 12)
    // / 2 = 44.
    rcBox.OffsetRect(rcArea.left + (rcArea.Width() - 12) / 2, rcArea.top + (rcArea.Height() - 12) / 2);
    dc.FillSolidRect(&rcBox, ::GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&rcBox, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    CRect rcInner(rcBox);
    rcInner.DeflateRect(1, 1);
    dc.Draw3dRect(&rcInner, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNSHADOW));
    rcInner.DeflateRect(2, 2);
    const COLORREF clrGlyph = ::GetSysColor(COLOR_BTNTEXT);
    const int yMid = rcBox.top + rcBox.Height() / 2 - 1;
    const int xMid = rcBox.left + rcBox.Width() / 2 - 1;
    dc.FillSolidRect(rcInner.left, yMid, rcInner.Width(), 1, clrGlyph);
    // The horizontal stroke alone is the minus of an expanded group; this vertical one makes it
    // the plus of a collapsed group.
    if (!bExpanded)
        dc.FillSolidRect(xMid, rcInner.top, 1, rcInner.Height(), clrGlyph);
}

// ---- spacing and preview ---------------------------------------------------------------------------

INT CExtReportGridWnd::GetItemExtraSpace(CExtReportGridItem* pItem, bool bAfter)
{
    // The item's AccessExtraSpace gets its value here. Without a live window there is nothing to
    // measure with, so the answer is 0.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || pItem == nullptr)
        return 0;
    if (IsGroupItem(pItem))
    {
        if ((m_dwReportStyle & REPORT_OFFICE_LOOK) == 0)
            return 0;
        // In the Office look a group row has 12 pixels above its caption and 4 below.
        return bAfter ? 4 : 12;
    }
    // Measuring a preview may ask for the same item's extra space again; the answer 0 for the item
    // being measured ends that recursion.
    if (!bAfter || !IsPreviewMode() || m_pMeasuredItem == pItem)
        return 0;
    CExtGridCell* pPreview = pItem->GetPreviewCell();
    if (pPreview == nullptr)
        return 0;
    // The outer item is kept and put back, so nested measuring of another item does not lose the
    // guard of the first.
    CExtReportGridItem* pOuter = m_pMeasuredItem;
    m_pMeasuredItem = pItem;
    CClientDC dc(this);
    HGDIOBJ hOldFont = nullptr;
    if (HFONT hFont = GetItemFont())
        hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    const INT nHeight = pPreview->MeasureCell(this, dc).cy;
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    m_pMeasuredItem = pOuter;
    // Adds 4 pixels to the preview's height, so 15 becomes 19. A preview of height 0 takes no
    // space at all.
    return nHeight != 0 ? nHeight + 4 : 0;
}

void CExtReportGridWnd::PaintPreviewArea(CDC& dc, const RECT& rc, CExtReportGridItem* pItem, CExtGridCell* pPreviewCell)
{
    if (pPreviewCell == nullptr)
        return;
    // The preview cell and its text colour are members only for the length of the paint call. The
    // old values are put back afterwards, so a nested call leaves the outer one's state intact.
    const CExtGridCell* pOldCell = m_pPreviewPaintCell;
    const COLORREF clrOld = m_clrPreviewText;
    m_pPreviewPaintCell = pPreviewCell;
    m_clrPreviewText = GetPreviewTextColor(pItem);
    pPreviewCell->PaintForeground(this, dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, AREA_INNER, 0);
    m_pPreviewPaintCell = pOldCell;
    m_clrPreviewText = clrOld;
}

COLORREF CExtReportGridWnd::GetPreviewTextColor(CExtReportGridItem* pItem)
{
    if (::GetFocus() != m_hWnd)
        return GetItemColor(18);
    if (pItem != nullptr)
    {
        // Column 0 stands for the whole row in the selection test. An item without a row is
        // treated as not selected.
        const LONG nRow = GetNodeRow(pItem);
        if (nRow >= 0 && IsCellSelected(0, nRow))
            return GetItemColor(14);
    }
    return RGB(0, 0, 0xFF);
}

// ---- header and empty grid -------------------------------------------------------------------------

void CExtReportGridWnd::PaintAreaBackground(CDC& dc, const RECT& rc, DWORD dwAreaCode)
{
    CExtTreeGridWnd::PaintAreaBackground(dc, rc, dwAreaCode);
    // The skin goes over the base background, and only for exactly this area code. The answer is
    // not needed, as nothing is painted after it here.
    if (dwAreaCode == 0x101)
        PaintHeaderSkin(dc, rc, this, dwAreaCode, 0);
}

// True means the paint manager has painted the background in full. False leaves the rest to the
// caller, even where the Office bitmap was drawn.
bool CExtReportGridWnd::PaintHeaderSkin(CDC& dc, const RECT& rc, CObject* pHelperSrc, DWORD dwAreaFlags,
                                        DWORD dwHelperPaintFlags)
{
    (void)dwHelperPaintFlags;
    if ((GetItemWndStyleEx() & GBX_THEMED_COLORS) != 0)
    {
        CExtPaintManager* pPM = GetPaintManager();
        if (pPM != nullptr && pPM->PaintHeaderCellBackground(dc, rc, pHelperSrc, dwAreaFlags))
            return true;
    }
    if ((m_dwReportStyle & REPORT_OFFICE_LOOK) == 0)
        return false;
    // The skin is only the background: the caller's own painting (a
    // column's separators) still follows, so this answers false.
    const CExtBitmap& bmp = GetHeaderBitmap();
    if (!bmp.IsEmpty())
        bmp.DrawSkinAll(dc.GetSafeHdc(), rc, CRect(0, 0, 0, 4), 2, true, false, SRCCOPY);
    return false;
}

void CExtReportGridWnd::PaintForeground(CDC& dc, bool bFocused)
{
    CExtTreeGridWnd::PaintForeground(dc, bFocused);
    // The text belongs to a grid without rows only; with one row or more the base painting is all.
    if (GetInnerRowCount() != 0)
        return;
    const CString strText = GetEmptyGridText();
    if (strText.IsEmpty())
        return;
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    rcClient.DeflateRect(5, 5);
    // A client area used up by the 5 pixel margins has no room for text.
    if (rcClient.IsRectEmpty())
        return;
    HGDIOBJ hOldFont = nullptr;
    if (HFONT hFont = GetItemFont())
        hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(GetItemColor(18));
    dc.DrawText(strText, &rcClient, DT_CENTER | DT_WORDBREAK);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
    // The old font goes back before the local device context user ends, so the caller finds font,
    // colour and mode as they were.
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
}
