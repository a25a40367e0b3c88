// CExtGridBaseWnd, painting: the walk over the areas (which also serves hit
// testing), the area backgrounds with their themed headers and 3D corners,
// the grid lines of the empty area, the base painting of a cell, its hooks,
// and the grid painters' questions answered from the item window's colours
// and brushes.
#include "toolkit/grid/grid_base_wnd.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/ux_theme.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// A run of items of one direction in one area: the area type (-1 left or
// top outer, 0 inner, 1 right or bottom outer), the first item, how many,
// and the coordinate the first starts at.
struct ItemRun
{
    int nType = 0;
    int nFrom = 0;
    // A count of 0 keeps the whole area out of the walk, as fnTakesPart in PaintGrid is asked with
    // nCount != 0.
    int nCount = 0;
    int nStart = 0;
};

// Any one of these bits in a cell's marks makes PaintCell skip the paint manager for an outer
// cell. The visual-style header and the plain drawing after it still apply.
constexpr DWORD kMarksNoTheme = 0x400 | 0x800 | 0x1000;

// Callers pass computed sizes unchecked: a zero or negative width or height paints nothing, and
// neither does COLORREF(-1), the value for "no colour".
void FillBand(CDC& dc, int x, int y, int cx, int cy, COLORREF clr)
{
    if (cx > 0 && cy > 0 && clr != COLORREF(-1))
        dc.FillSolidRect(x, y, cx, cy, clr);
}

} // namespace

// ---- the walk's ranges ----------------------------------------------------------------------------------

void CExtGridBaseWnd::CalcWalkRange(CRect& rcRange, CPoint& ptStart)
{
    // The rectangle returned here holds item indexes, not pixels: left and right are columns, top
    // and bottom are rows, and both ends are inclusive. The starting values 0 and -1 describe an
    // empty range, so the number of items is last - first + 1. ptStart holds the pixel coordinates
    // where the first column and the first row begin.
    int nFirst = 0, nLast = -1, nStart = 0;
    CalcScrolledColumnRange(nFirst, nLast, nStart);
    rcRange.left = nFirst;
    rcRange.right = nLast;
    ptStart.x = nStart;
    CalcScrolledRowRange(nFirst, nLast, nStart);
    rcRange.top = nFirst;
    rcRange.bottom = nLast;
    ptStart.y = nStart;
}

// ---- foreground ---------------------------------------------------------------------------------------------

void CExtGridBaseWnd::PaintForeground(CDC& dc, bool bFocused)
{
    // The background mode, text colour and font are put back at the end, so the caller's DC leaves
    // with the state it came with.
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = dc.SetTextColor(GetItemColor(COLOR_BTNTEXT));
    HGDIOBJ hOldFont = nullptr;
    // Without an item font the DC keeps its own, hOldFont stays null and the restore below is
    // skipped.
    if (HFONT hFont = GetItemFont())
        hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    // The null hit info selects painting. PaintGrid then answers false, which carries no meaning
    // here.
    PaintGrid(dc, bFocused, nullptr);
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    dc.SetTextColor(clrOldText);
    dc.SetBkMode(nOldMode);
}

// ---- the walk over the areas --------------------------------------------------------------------------

bool CExtGridBaseWnd::PaintGrid(CDC& dc, bool bFocused, CExtGridHitTestInfo* pHit)
{
    // One walk serves both jobs: a hit info or a DC without a handle means hit testing, anything
    // else means painting. A DC without a handle and no hit info leaves nothing to do.
    const bool bHitTest = pHit != nullptr || dc.GetSafeHdc() == nullptr;
    if (bHitTest && pHit == nullptr)
        return false;
    if (GetSafeHwnd() == nullptr)
        return false;
    CPoint pt(-1, -1);
    if (bHitTest)
    {
        // Cleared first, so a point outside every area leaves 0 in the flags.
        pHit->m_dwAreaFlags = 0;
        pt = pHit->m_ptClient;
        CRect rcWhole;
        // The qualified call takes the base class's calculation, not the scroll area read below. A
        // point outside this rectangle ends the test before any area is looked at.
        CExtScrollWnd::CalcClientRectNoBars(rcWhole, false);
        if (!rcWhole.PtInRect(pt))
            return false;
    }
    // The scroll area; it lays the areas out when it is not cached.
    CRect rcClient;
    // The code from here on reads m_arrAreaRects, so this call has to stay ahead of it.
    GetClientRectNoBars(rcClient);
    if (bHitTest)
    {
        static const int s_arrCorners[] = {AR_FROZEN_TOP_LEFT,     AR_FROZEN_TOP_RIGHT,   AR_FROZEN_BOTTOM_LEFT,
                                           AR_FROZEN_BOTTOM_RIGHT, AR_CORNER_TOP_LEFT,    AR_CORNER_TOP_RIGHT,
                                           AR_CORNER_BOTTOM_LEFT,  AR_CORNER_BOTTOM_RIGHT};
        // The corner's code is noted before the range check below. When there are no scrolled
        // items at all and the walk returns false, the caller still learns which corner the point
        // was in.
        for (int nArea : s_arrCorners)
            if (m_arrAreaRects[nArea].PtInRect(pt))
            {
                pHit->m_dwAreaFlags = g_arrAreaCodes[nArea];
                break;
            }
    }
    CRect rcRange;
    CPoint ptStart;
    CalcWalkRange(rcRange, ptStart);
    // The walk ends only when both directions are empty. With five columns and no rows it goes on,
    // so that the column headers are still painted and hit.
    if (rcRange.right < rcRange.left && rcRange.bottom < rcRange.top)
        return false;
    // These are counts of frozen items at each side, not coordinates.
    const CRect rcFrozen = GetFrozenCounts();
    const int nOuterRight = GetRightOuterColumnCount();
    const int nOuterLeft = GetLeftOuterColumnCount();
    const int nOuterBottom = GetBottomOuterRowCount();
    const int nOuterTop = GetTopOuterRowCount();
    const int nColumns = GetInnerColumnCount();
    const int nRows = GetInnerRowCount();
    const int nModeH = GetScrollModeH();
    const int nModeV = GetScrollModeV();
    // Decides whether columns or rows form the outer loop. With GBS_WALK_BY_COLUMNS the horizontal
    // scroll mode decides, without it the vertical one. Both comparisons rely on the numeric order
    // of the SCROLL_MODE constants, so renumbering them changes the walk.
    const bool bByColumns =
        (GetItemWndStyle() & GBS_WALK_BY_COLUMNS) != 0 ? nModeH >= SCROLL_MODE_ITEMS : nModeV <= SCROLL_MODE_PIXELS;
    const CRect rcScrollArea(rcClient);

    // The runs of items by area.
    auto fnScrolled = [&](bool bHorz) {
        ItemRun run;
        run.nFrom = bHorz ? rcRange.left : rcRange.top;
        // The range is inclusive, hence the + 1: columns 3 to 7 give 5, and the empty range 0 to
        // -1 gives 0. The clamp keeps an inverted range from producing a negative count.
        run.nCount =
            std::max(static_cast<int>(bHorz ? rcRange.right - rcRange.left : rcRange.bottom - rcRange.top) + 1, 0);
        run.nStart = bHorz ? ptStart.x : ptStart.y;
        return run;
    };
    auto fnRun = [](int nType, int nFrom, int nCount, int nStart) {
        ItemRun run;
        run.nType = nType;
        run.nFrom = nFrom;
        run.nCount = nCount;
        run.nStart = nStart;
        return run;
    };
    // Each item of a run inside [lo, hi): the number the walk passes (outer
    // ones complemented), its position, its span and extra space; fn
    // answers true to stop.
    auto fnEachItem = [this](bool bHorz, const ItemRun& run, int lo, int hi, auto&& fn) {
        // The running coordinate is 64 bits wide, so summing many extents cannot overflow. It is
        // narrowed to int only for items that reach the visible span.
        long long a = run.nStart;
        for (int i = 0; i < run.nCount; ++i)
        {
            const int nIndex = run.nFrom + i;
            int nBefore = 0, nAfter = 0;
            int nExtent = 0;
            // Outer items are measured by side and index and have no extra space, so nBefore and
            // nAfter stay 0 for them. Inner items report both along with their extent.
            if (run.nType != 0)
                nExtent = bHorz ? GetOuterColumnWidth(run.nType < 0, nIndex) : GetOuterRowHeight(run.nType < 0, nIndex);
            else
                nExtent = bHorz ? GetColumnExtent(nIndex, nBefore, nAfter) : GetRowExtent(nIndex, nBefore, nAfter);
            const long long b = a + nExtent;
            const long long a0 = a;
            a = b;
            // Items of zero extent, and those ending at or before lo, are passed over but still
            // counted in i, so the position handed to fn stays in step with the index. With lo 20,
            // hi 50, start 0 and extents 15, 0, 10, 30, the first two are skipped, and those at 15
            // to 25 and 25 to 55 are visited.
            if (nExtent == 0 || b <= lo)
                continue;
            // Coordinates only grow along the run, so the first item starting at or past hi ends
            // it.
            if (a0 >= hi)
                break;
            // Complementing keeps outer numbers apart from inner ones: outer 0 becomes -1 and
            // outer 2 becomes -3, while inner numbers stay at 0 or above. Applying ~ again gives
            // the index back.
            const int nArg = run.nType != 0 ? ~nIndex : nIndex;
            if (fn(nArg, i, static_cast<int>(a0), static_cast<int>(b), nBefore, nAfter))
                return true;
        }
        return false;
    };
    // Whether an area takes part: its items exist, its rectangle has room
    // and shows (painting) or holds the point (hit testing).
    auto fnTakesPart = [&](const CRect& rc, bool bHasItems) {
        // The item check comes first, so an area without items is neither painted nor hit here,
        // even if its rectangle has room.
        if (!bHasItems || rc.IsRectEmpty())
            return false;
        // RectVisible tests against the DC's clip region, so a small repaint skips the areas it
        // does not touch.
        return bHitTest ? rc.PtInRect(pt) != FALSE : dc.RectVisible(&rc) != FALSE;
    };
    bool bDone = false;
    // One area: background, cells inside its rectangle, and in hit testing
    // the area's code when no cell of it was hit (the walk ends).
    auto fnArea = [&](const CRect& rc, DWORD dwCode, bool bBackground, auto&& fnCells) {
        bool bFound = false;
        if (!bHitTest)
        {
            // The background is painted before any cell, and only where the caller asks for it.
            // The corner areas pass false because theirs is already down.
            if (bBackground)
                PaintAreaBackground(dc, rc, dwCode);
            // The clip is narrowed to the area so that an item scrolled partly out of it cannot
            // draw over the strip next to it. RestoreDC then brings back the full clip for the
            // next area.
            const int nSaved = dc.SaveDC();
            dc.IntersectClipRect(&rc);
            fnCells();
            dc.RestoreDC(nSaved);
            return;
        }
        bFound = fnCells();
        if (!bFound)
        {
            // The point lies in the area but on no cell: the code is reported with all four cell
            // numbers at -1.
            pHit->m_dwAreaFlags = dwCode;
            pHit->m_nColNo = pHit->m_nRowNo = pHit->m_nVisibleColNo = pHit->m_nVisibleRowNo = -1;
        }
        // Set with or without a cell, since the first area holding the point ends the search.
        // Painting returns above and leaves bDone false, so the bDone checks further down matter
        // only in hit testing.
        bDone = true;
    };
    // Whole rows of an area, each walked by WalkRowCells; columns alike.
    auto fnLines = [&](bool bRows, const CRect& rc, DWORD dwCode, const ItemRun& run) {
        if (!fnTakesPart(rc, run.nCount != 0))
            return;
        fnArea(rc, dwCode, true, [&]() {
            // The lines run across the direction they are stacked in: rows are measured vertically
            // between the area's top and bottom, columns horizontally between its left and right.
            return fnEachItem(!bRows, run, bRows ? rc.top : rc.left, bRows ? rc.bottom : rc.right,
                              [&](int nArg, int nPos, int a, int b, int nBefore, int nAfter) {
                                  bool bStop = false;
                                  if (bRows)
                                  {
                                      // The item rectangle covers the line with its extra space,
                                      // the cell rectangle only what remains. A row from 100 to
                                      // 130 with 4 before and 6 after gives a cell from 104 to
                                      // 124.
                                      const CRect rcItem(rc.left, a, rc.right, b);
                                      const CRect rcCell(rc.left, a + nBefore, rc.right, b - nAfter);
                                      if (WalkRowCells(dc, pHit, rcItem, rcCell, nPos, nArg, rcRange, bStop,
                                                       AreaContext(dwCode), bFocused))
                                          return true;
                                  }
                                  else
                                  {
                                      const CRect rcItem(a, rc.top, b, rc.bottom);
                                      const CRect rcCell(a + nBefore, rc.top, b - nAfter, rc.bottom);
                                      if (WalkColumnCells(dc, pHit, rcItem, rcCell, nPos, nArg, rcRange, bStop,
                                                          AreaContext(dwCode), bFocused))
                                          return true;
                                  }
                                  // A line past the data's end ends the lines.
                                  return bStop;
                              });
        });
    };
    // Every cell of an area by VisitCell, rows or columns as the outer loop.
    auto fnCells = [&](const CRect& rc, DWORD dwCode, const ItemRun& runColumns, const ItemRun& runRows,
                       bool bColumnsOuter, bool bBackground) {
        if (!fnTakesPart(rc, runColumns.nCount != 0 && runRows.nCount != 0))
            return;
        fnArea(rc, dwCode, bBackground, [&]() {
            const int nColumnType = AreaColumnType(dwCode);
            const int nRowType = AreaRowType(dwCode);
            bool bStopColumn = false, bStopRow = false;
            auto fnVisit = [&](int nColumnArg, int nColumnPos, int xa, int xb, int cb, int ca, int nRowArg, int nRowPos,
                               int ya, int yb, int rb, int ra) {
                CRect rcItem(xa, ya, xb, yb);
                CRect rcCell(xa + cb, ya + rb, xb - ca, yb - ra);
                // The hook wants plain indexes, so the complement of outer items is undone here.
                // VisitCell below still gets the complemented numbers, with the rectangles as the
                // hook left them.
                AdjustCellRects(nColumnType != 0 ? ~nColumnArg : nColumnArg, nRowType != 0 ? ~nRowArg : nRowArg,
                                nColumnType, nRowType, rcItem, rcCell);
                return VisitCell(dc, pHit, nColumnPos, nRowPos, nColumnArg, nRowArg, rcItem, rcCell, rcRange,
                                 bStopColumn, bStopRow, AreaContext(dwCode), bFocused);
            };
            // The hit is kept in a variable of its own because the inner walks also answer true
            // when they merely stop.
            bool bFound = false;
            if (!bColumnsOuter)
            {
                fnEachItem(false, runRows, rc.top, rc.bottom,
                           [&](int nRowArg, int nRowPos, int ya, int yb, int rb, int ra) {
                               // Running out of columns ends only the current row, so the flag is
                               // reset for each row. bStopRow is not reset and ends the whole
                               // area.
                               bStopColumn = false;
                               fnEachItem(true, runColumns, rc.left, rc.right,
                                          [&](int nColumnArg, int nColumnPos, int xa, int xb, int cb, int ca) {
                                              bFound = fnVisit(nColumnArg, nColumnPos, xa, xb, cb, ca, nRowArg, nRowPos,
                                                               ya, yb, rb, ra);
                                              return bFound || bStopColumn || bStopRow;
                                          });
                               return bFound || bStopRow;
                           });
            }
            else
            {
                fnEachItem(true, runColumns, rc.left, rc.right,
                           [&](int nColumnArg, int nColumnPos, int xa, int xb, int cb, int ca) {
                               // The mirror of the row-first loop: running out of rows ends only
                               // this column, while bStopColumn ends the area.
                               bStopRow = false;
                               fnEachItem(false, runRows, rc.top, rc.bottom,
                                          [&](int nRowArg, int nRowPos, int ya, int yb, int rb, int ra) {
                                              bFound = fnVisit(nColumnArg, nColumnPos, xa, xb, cb, ca, nRowArg, nRowPos,
                                                               ya, yb, rb, ra);
                                              return bFound || bStopColumn || bStopRow;
                                          });
                               return bFound || bStopColumn;
                           });
            }
            return bFound;
        });
    };

    const CRect* arrRects = m_arrAreaRects;
    const ItemRun runScrolledColumns = fnScrolled(true);
    const ItemRun runScrolledRows = fnScrolled(false);
    // Frozen runs start at the edge of their own rectangle and not at a scrolled coordinate, which
    // is what keeps them in place while the rest moves.
    auto fnFrozenLeft = [&](const CRect& rc) { return fnRun(0, 0, rcFrozen.left, rc.left); };
    // Right frozen columns are the last inner ones: with 10 columns and 2 frozen on the right, the
    // run starts at index 8.
    auto fnFrozenRight = [&](const CRect& rc) { return fnRun(0, nColumns - rcFrozen.right, rcFrozen.right, rc.left); };
    auto fnFrozenTop = [&](const CRect& rc) { return fnRun(0, 0, rcFrozen.top, rc.top); };
    auto fnFrozenBottom = [&](const CRect& rc) { return fnRun(0, nRows - rcFrozen.bottom, rcFrozen.bottom, rc.top); };
    // Outer items are numbered from 0 on each side. The type, -1 or 1, tells fnEachItem which side
    // to measure.
    auto fnOuterLeft = [&](const CRect& rc) { return fnRun(-1, 0, nOuterLeft, rc.left); };
    auto fnOuterRight = [&](const CRect& rc) { return fnRun(1, 0, nOuterRight, rc.left); };
    auto fnOuterTop = [&](const CRect& rc) { return fnRun(-1, 0, nOuterTop, rc.top); };
    auto fnOuterBottom = [&](const CRect& rc) { return fnRun(1, 0, nOuterBottom, rc.top); };
    // The inner area needs both columns and rows. The strips are not held back by this, because
    // fnTakesPart judges each by its own runs.
    const bool bInnerItems = nColumns != 0 && nRows != 0;
    const CRect& rcFrozenRight = arrRects[AR_FROZEN_RIGHT];
    const CRect& rcFrozenLeft = arrRects[AR_FROZEN_LEFT];
    const CRect& rcFrozenBottom = arrRects[AR_FROZEN_BOTTOM];
    const CRect& rcFrozenTop = arrRects[AR_FROZEN_TOP];
    const CRect& rcOuterRight = arrRects[AR_OUTER_RIGHT];
    const CRect& rcOuterLeft = arrRects[AR_OUTER_LEFT];
    const CRect& rcOuterBottom = arrRects[AR_OUTER_BOTTOM];
    const CRect& rcOuterTop = arrRects[AR_OUTER_TOP];

    // Walking by rows, the scroll area and the strips above and below it go through WalkRowCells
    // line by line. The strips at the left and right have their own few columns, so they are
    // visited cell by cell over the scrolled rows.
    if (!bByColumns)
    {
        ItemRun runRows = runScrolledRows;
        if (!bDone && bInnerItems)
            fnLines(true, rcScrollArea, AREA_INNER, runRows);
        if (!bDone)
            fnCells(rcFrozenRight, 0x2200, fnFrozenRight(rcFrozenRight), runRows, false, true);
        if (!bDone)
            fnCells(rcFrozenLeft, 0x1200, fnFrozenLeft(rcFrozenLeft), runRows, false, true);
        if (!bDone)
            fnLines(true, rcFrozenBottom, 0xA00, fnFrozenBottom(rcFrozenBottom));
        if (!bDone)
            fnLines(true, rcFrozenTop, 0x600, fnFrozenTop(rcFrozenTop));
        if (!bDone)
            fnCells(rcOuterRight, 0x108, fnOuterRight(rcOuterRight), runRows, false, true);
        if (!bDone)
            fnCells(rcOuterLeft, 0x104, fnOuterLeft(rcOuterLeft), runRows, false, true);
        if (!bDone)
            fnLines(true, rcOuterBottom, 0x102, fnOuterBottom(rcOuterBottom));
        if (!bDone)
            fnLines(true, rcOuterTop, 0x101, fnOuterTop(rcOuterTop));
    }
    else
    {
        // Walking by columns swaps the roles: the left and right strips are walked as whole
        // columns, the top and bottom ones cell by cell over the scrolled columns.
        const ItemRun runColumns = runScrolledColumns;
        if (!bDone && bInnerItems)
            fnLines(false, rcScrollArea, AREA_INNER, runColumns);
        if (!bDone)
            fnCells(rcFrozenBottom, 0xA00, runColumns, fnFrozenBottom(rcFrozenBottom), true, true);
        if (!bDone)
            fnCells(rcFrozenTop, 0x600, runColumns, fnFrozenTop(rcFrozenTop), true, true);
        if (!bDone)
            fnLines(false, rcFrozenRight, 0x2200, fnFrozenRight(rcFrozenRight));
        if (!bDone)
            fnLines(false, rcFrozenLeft, 0x1200, fnFrozenLeft(rcFrozenLeft));
        if (!bDone)
            fnCells(rcOuterBottom, 0x102, runColumns, fnOuterBottom(rcOuterBottom), true, true);
        if (!bDone)
            fnCells(rcOuterTop, 0x101, runColumns, fnOuterTop(rcOuterTop), true, true);
        if (!bDone)
            fnLines(false, rcOuterRight, 0x108, fnOuterRight(rcOuterRight));
        if (!bDone)
            fnLines(false, rcOuterLeft, 0x104, fnOuterLeft(rcOuterLeft));
    }
    if (bDone)
        return true;

    // The frozen corners: their backgrounds, then their cells.
    struct Corner
    {
        int nArea;
        bool bRight;
        bool bBottom;
    };
    static const Corner s_arrFrozenCorners[] = {{AR_FROZEN_TOP_LEFT, false, false},
                                                {AR_FROZEN_TOP_RIGHT, true, false},
                                                {AR_FROZEN_BOTTOM_LEFT, false, true},
                                                {AR_FROZEN_BOTTOM_RIGHT, true, true}};
    // The backgrounds of all four corners go down before any corner cell is drawn, which is why
    // fnCells below is told not to paint one.
    if (!bHitTest)
        for (const Corner& corner : s_arrFrozenCorners)
        {
            const CRect& rc = arrRects[corner.nArea];
            if (!rc.IsRectEmpty() && dc.RectVisible(&rc))
                PaintAreaBackground(dc, rc, g_arrAreaCodes[corner.nArea]);
        }
    for (const Corner& corner : s_arrFrozenCorners)
    {
        if (bDone)
            break;
        const CRect& rc = arrRects[corner.nArea];
        // A corner crosses two frozen runs, so neither index scrolls. Rows are the outer loop here
        // whichever way the main walk went.
        fnCells(rc, g_arrAreaCodes[corner.nArea], corner.bRight ? fnFrozenRight(rc) : fnFrozenLeft(rc),
                corner.bBottom ? fnFrozenBottom(rc) : fnFrozenTop(rc), false, false);
    }
    if (bDone)
        return true;

    // The grid lines of the empty area, the backgrounds of the outer corners
    // and of the outer regions beside the frozen strips.
    static const int s_arrOuterCorners[] = {AR_CORNER_TOP_LEFT, AR_CORNER_TOP_RIGHT, AR_CORNER_BOTTOM_LEFT,
                                            AR_CORNER_BOTTOM_RIGHT};
    static const int s_arrBeside[] = {AR_TOP_OVER_LEFT_FROZEN,     AR_TOP_OVER_RIGHT_FROZEN,
                                      AR_BOTTOM_UNDER_LEFT_FROZEN, AR_BOTTOM_UNDER_RIGHT_FROZEN,
                                      AR_LEFT_BESIDE_TOP_FROZEN,   AR_LEFT_BESIDE_BOTTOM_FROZEN,
                                      AR_RIGHT_BESIDE_TOP_FROZEN,  AR_RIGHT_BESIDE_BOTTOM_FROZEN};
    // Painting only, and ahead of the cell loops below: those pass no background of their own, so
    // moving this block after them would cover the cells.
    if (!bHitTest)
    {
        // This comes after the scroll area's own walk, since the lines continue from where its
        // last column and row end.
        if (!rcScrollArea.IsRectEmpty())
            PaintEmptyAreaGridLines(dc, rcScrollArea);
        for (int nArea : s_arrOuterCorners)
            if (!arrRects[nArea].IsRectEmpty() && dc.RectVisible(&arrRects[nArea]))
                PaintAreaBackground(dc, arrRects[nArea], g_arrAreaCodes[nArea]);
        for (int nArea : s_arrBeside)
            if (!arrRects[nArea].IsRectEmpty() && dc.RectVisible(&arrRects[nArea]))
                PaintAreaBackground(dc, arrRects[nArea], g_arrAreaCodes[nArea]);
    }
    // The cells of the regions beside the frozen strips, then of the outer
    // corners.
    for (int nArea : s_arrBeside)
    {
        if (bDone)
            break;
        const CRect& rc = arrRects[nArea];
        const DWORD dwCode = g_arrAreaCodes[nArea];
        ItemRun runColumns, runRows;
        // Each region crosses one frozen run with one outer run. The high part of the code goes
        // with the frozen side and the low part with the outer one: 0x1101 takes the left frozen
        // columns and the top outer rows. A code not listed falls to the right outer columns with
        // the bottom frozen rows.
        switch (dwCode)
        {
        case 0x1101:
            runColumns = fnFrozenLeft(rc);
            runRows = fnOuterTop(rc);
            break;
        case 0x2101:
            runColumns = fnFrozenRight(rc);
            runRows = fnOuterTop(rc);
            break;
        case 0x1102:
            runColumns = fnFrozenLeft(rc);
            runRows = fnOuterBottom(rc);
            break;
        case 0x2102:
            runColumns = fnFrozenRight(rc);
            runRows = fnOuterBottom(rc);
            break;
        case 0x504:
            runColumns = fnOuterLeft(rc);
            runRows = fnFrozenTop(rc);
            break;
        case 0x904:
            runColumns = fnOuterLeft(rc);
            runRows = fnFrozenBottom(rc);
            break;
        case 0x508:
            runColumns = fnOuterRight(rc);
            runRows = fnFrozenTop(rc);
            break;
        default:
            runColumns = fnOuterRight(rc);
            runRows = fnFrozenBottom(rc);
            break;
        }
        fnCells(rc, dwCode, runColumns, runRows, false, false);
    }
    for (int nArea : s_arrOuterCorners)
    {
        if (bDone)
            break;
        const CRect& rc = arrRects[nArea];
        const DWORD dwCode = g_arrAreaCodes[nArea];
        // Both runs are outer here. A code without the right bit counts as left and one without
        // the bottom bit counts as top.
        fnCells(rc, dwCode, (dwCode & AREA_RIGHT) != 0 ? fnOuterRight(rc) : fnOuterLeft(rc),
                (dwCode & AREA_BOTTOM) != 0 ? fnOuterBottom(rc) : fnOuterTop(rc), false, false);
    }
    // True only when hit testing found an area. A painting walk ends here with false.
    return bDone;
}

// ---- area backgrounds -----------------------------------------------------------------------------------

bool CExtGridBaseWnd::OpenHeaderTheme()
{
    // The theme is opened in the paint manager's shared object. After a true answer the callers
    // draw through that same object, so the two steps belong together.
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    if (GetSafeHwnd() == nullptr || !ux.IsControlThemingActive())
        return false;
    return ux.OpenThemeForWindow(m_hWnd, L"HEADER") != nullptr;
}

// Tries the richest look first and falls back step by step: the paint manager, then a flat fill,
// then the themed header part over the fill, and last the 3D corner frame. The paint manager or
// the theme ends the sequence when it reports success.
void CExtGridBaseWnd::PaintAreaBackground(CDC& dc, const RECT& rcArea, DWORD dwAreaCode)
{
    const CRect rc(rcArea);
    const DWORD dwEx = GetItemWndStyleEx();
    const bool bOuter = (dwAreaCode & AREA_OUTER) != 0;
    if ((dwEx & GBX_THEMED_COLORS) != 0 && bOuter)
        if (CExtPaintManager* pPM = GetPaintManager())
            if (pPM->PaintGridCellBackground(dc, rc, -1, -1, nullptr, nullptr, dwAreaCode, 0, this, 0))
                return;
    // Outer areas get the face colour. Frozen ones get the window colour, or the face colour while
    // the window is disabled. The inner scroll area itself gets no fill here.
    if (bOuter)
        FillBand(dc, rc.left, rc.top, rc.Width(), rc.Height(), GetItemColor(COLOR_BTNFACE));
    else if (dwAreaCode != AREA_INNER)
        FillBand(dc, rc.left, rc.top, rc.Width(), rc.Height(),
                 GetItemColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
    if ((dwEx & GBX_THEMED_HEADERS) != 0 && bOuter && OpenHeaderTheme())
    {
        // Part 0 means no themed drawing. The choice is not symmetric: a top area without the left
        // bit takes part 3, while a bottom area with neither side bit stays at 0, as do strips
        // that are neither top nor bottom.
        int nPart = 0;
        if ((dwAreaCode & AREA_TOP) != 0)
            nPart = (dwAreaCode & AREA_LEFT) != 0 ? 1 : 3;
        else if ((dwAreaCode & AREA_BOTTOM) != 0)
            nPart = (dwAreaCode & AREA_LEFT) != 0 ? 1 : ((dwAreaCode & AREA_RIGHT) != 0 ? 3 : 0);
        // A failed theme call falls through to the plain frame, drawn over the fill made above.
        if (nPart != 0 && g_PaintManager.m_UxTheme.DrawThemeBackground(dc.GetSafeHdc(), nPart, 1, &rc, &rc) == S_OK)
            return;
    }
    // Called for any area code; PaintCornerFrame itself returns for those that are neither a
    // corner nor a region beside a frozen strip.
    if ((dwEx & GBX_3D_CORNERS) != 0)
        PaintCornerFrame(dc, rc, dwAreaCode);
}

// Draws the 3D frame of an outer corner, or of the region between a corner and the strip next to
// it. Each region is mapped to the corner it extends, and the edges facing the data change with
// the scroll position when GBX_3D_CORNERS_SCROLL_AWARE is set.
void CExtGridBaseWnd::PaintCornerFrame(CDC& dc, const RECT& rcArea, DWORD dwAreaCode)
{
    enum : int
    {
        SIDE_LEFT = 1,
        SIDE_TOP = 2,
        SIDE_RIGHT = 4,
        SIDE_BOTTOM = 8,
    };
    // The corner a region is drawn as, and its side towards the frozen strip.
    DWORD dwCorner = 0;
    // A set of SIDE_ bits. A marked side may be drawn dotted while data is scrolled under it; an
    // unmarked one is then left out.
    int nMarked = 0;
    const CRect rcFrozen = GetFrozenCounts();
    switch (dwAreaCode)
    {
    case 0x504:
        dwCorner = 0x105;
        nMarked = SIDE_RIGHT;
        break;
    case 0x1101:
        dwCorner = 0x105;
        nMarked = SIDE_BOTTOM;
        break;
    case 0x508:
        dwCorner = 0x109;
        nMarked = SIDE_LEFT;
        break;
    case 0x2101:
        dwCorner = 0x109;
        nMarked = SIDE_BOTTOM;
        break;
    case 0x904:
        dwCorner = 0x106;
        nMarked = SIDE_RIGHT;
        break;
    case 0x1102:
        dwCorner = 0x106;
        nMarked = SIDE_TOP;
        break;
    case 0x908:
        dwCorner = 0x10A;
        nMarked = SIDE_LEFT;
        break;
    case 0x2102:
        dwCorner = 0x10A;
        nMarked = SIDE_TOP;
        break;
    case 0x105:
    case 0x109:
    case 0x106:
    case 0x10A:
        // A real corner marks an inner side only when no frozen items follow it. With two frozen
        // columns at the left, the top left corner leaves its right side unmarked.
        dwCorner = dwAreaCode;
        // A side with no frozen items beyond it.
        if ((dwAreaCode & AREA_LEFT) != 0 && rcFrozen.left == 0)
            nMarked |= SIDE_RIGHT;
        if ((dwAreaCode & AREA_RIGHT) != 0 && rcFrozen.right == 0)
            nMarked |= SIDE_LEFT;
        if ((dwAreaCode & AREA_TOP) != 0 && rcFrozen.top == 0)
            nMarked |= SIDE_BOTTOM;
        if ((dwAreaCode & AREA_BOTTOM) != 0 && rcFrozen.bottom == 0)
            nMarked |= SIDE_TOP;
        break;
    default:
        return;
    }
    // This happens for a corner with frozen items on both of its inner sides: it gets no frame at
    // all.
    if (nMarked == 0)
        return;
    const CRect rc(rcArea);
    if (rc.IsRectEmpty())
        return;
    const COLORREF clrLight = GetItemColor(COLOR_3DHILIGHT);
    const COLORREF clrDark = GetItemColor(COLOR_3DSHADOW);
    // Without scroll awareness the scroll position plays no part, and a full rectangle with light
    // top and left and dark bottom and right is enough.
    if ((GetItemWndStyleEx() & GBX_3D_CORNERS_SCROLL_AWARE) == 0)
    {
        dc.Draw3dRect(&rc, clrLight, clrDark);
        return;
    }
    const bool bLeftCorner = (dwCorner & AREA_LEFT) != 0;
    const bool bTopCorner = (dwCorner & AREA_TOP) != 0;
    // Whether the data is scrolled towards the corner's inner vertical
    // (horizontal) edge.
    auto fnScrolledTowards = [this](bool bHorz, bool bNear) {
        // Only pixel scrolling is examined. In the other modes the answer is false and the inner
        // edges are drawn solid.
        if ((bHorz ? GetScrollModeH() : GetScrollModeV()) != SCROLL_MODE_PIXELS)
            return false;
        const int nBar = bHorz ? SB_HORZ : SB_VERT;
        // For a left or top corner, any position above 0 means that data is hidden behind it.
        if (bNear)
            return GetScrollBarPos(nBar, false) > 0;
        // At the far side a disabled bar is taken as nothing left to scroll.
        if (!IsScrollBarEnabled(bHorz))
            return false;
        int nMin = 0, nMax = 0, nPage = 0, nPos = 0;
        GetScrollBarData(nBar, &nMin, &nMax, &nPage, &nPos, nullptr);
        // The maximum is inclusive. For 0 to 99 with a page of 20, position 79 gives 99 <= 99 and
        // more data follows; position 80 gives 100 and the end is reached. The sum is taken in 64
        // bits so that large ranges do not overflow.
        return static_cast<long long>(nPos) + nPage <= nMax;
    };
    auto fnSolidH = [&](int y, COLORREF clr) { FillBand(dc, rc.left, y, rc.Width(), 1, clr); };
    auto fnSolidV = [&](int x, COLORREF clr) { FillBand(dc, x, rc.top, 1, rc.Height(), clr); };
    auto fnDottedH = [&](int y) {
        // Every second pixel is set and the ones between keep the background.
        for (int x = rc.left; x < rc.right; x += 2)
            dc.SetPixel(x, y, clrDark);
    };
    auto fnDottedV = [&](int x) {
        for (int y = rc.top; y < rc.bottom; y += 2)
            dc.SetPixel(x, y, clrDark);
    };
    // The outer edges, solid.
    if (bTopCorner)
        fnSolidH(rc.top, clrLight);
    else
        fnSolidH(rc.bottom - 1, clrDark);
    if (bLeftCorner)
        fnSolidV(rc.left, clrLight);
    else
        fnSolidV(rc.right - 1, clrDark);
    // The inner vertical edge: right of a left corner, left of a right one.
    const int nSideV = bLeftCorner ? SIDE_RIGHT : SIDE_LEFT;
    // The right and bottom of a rectangle lie outside it, so the last column of pixels is right -
    // 1, while the left edge is taken as it is.
    const int xInner = bLeftCorner ? rc.right - 1 : rc.left;
    const COLORREF clrV = bLeftCorner ? clrDark : clrLight;
    // Three outcomes: solid when nothing is scrolled under this edge, dotted when something is and
    // the side is marked, and no line at all when something is and the side is unmarked.
    if (!fnScrolledTowards(true, bLeftCorner))
        fnSolidV(xInner, clrV);
    else if ((nMarked & nSideV) != 0)
        fnDottedV(xInner);
    // The inner horizontal edge: below a top corner, above a bottom one.
    const int nSideH = bTopCorner ? SIDE_BOTTOM : SIDE_TOP;
    const int yInner = bTopCorner ? rc.bottom - 1 : rc.top;
    const COLORREF clrH = bTopCorner ? clrDark : clrLight;
    // The same three outcomes for the horizontal edge, decided by the vertical scroll position.
    if (!fnScrolledTowards(false, bTopCorner))
        fnSolidH(yInner, clrH);
    else if ((nMarked & nSideH) != 0)
        fnDottedH(yInner);
}

// ---- the grid lines of the empty area ---------------------------------------------------------------------

void CExtGridBaseWnd::PaintEmptyAreaGridLines(CDC& dc, const CRect& rcClient)
{
    // In the order of the hook's parameters: b1 rows under the columns, b2 column lines below, b3
    // row lines to the right, b4 columns beside the rows, b5 rows right of the columns, b6 columns
    // below the rows.
    bool b1 = false, b2 = false, b3 = false, b4 = false, b5 = false, b6 = false;
    int w = 0, h = 0;
    QueryEmptyAreaGridLines(b1, b2, b3, b4, b5, b6, w, h);
    // The row kinds need a height and the column kinds a width. A step of 0 would keep the loops
    // at the end from advancing.
    if (h == 0)
        b1 = b3 = b5 = false;
    if (w == 0)
        b2 = b4 = b6 = false;
    // The default hook switches all six off, so a window that does not override it leaves here
    // before the memory DC is made.
    if (!(b1 || b2 || b3 || b4 || b5 || b6))
        return;
    CExtMemoryDC dcMem(&dc, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
    const COLORREF clr = GetItemColor(COLOR_BTNFACE);
    CRect rcRange;
    CPoint ptStart;
    CalcWalkRange(rcRange, ptStart);
    // Up to pixel scrolling the items start at the coordinate the walk uses, which can lie left of
    // the area. In the other modes they start at its edge.
    const int x0 = GetScrollModeH() <= SCROLL_MODE_PIXELS ? ptStart.x : rcClient.left;
    const int y0 = GetScrollModeV() <= SCROLL_MODE_PIXELS ? ptStart.y : rcClient.top;
    // The right ends of the visible columns and the bottoms of the visible
    // rows (both stop past the client area).
    std::vector<int> vecRights, vecBottoms;
    long long x1 = x0, y1 = y0;
    // The 64-bit counter lets the loop end even if the last index is the largest int. The loop
    // also stops once the columns reach the right edge.
    for (long long c = rcRange.left; c <= rcRange.right && x1 < rcClient.right; ++c)
    {
        int nBefore = 0, nAfter = 0;
        x1 += GetColumnExtent(static_cast<int>(c), nBefore, nAfter);
        vecRights.push_back(static_cast<int>(x1));
    }
    for (long long r = rcRange.top; r <= rcRange.bottom && y1 < rcClient.bottom; ++r)
    {
        int nBefore = 0, nAfter = 0;
        y1 += GetRowExtent(static_cast<int>(r), nBefore, nAfter);
        vecBottoms.push_back(static_cast<int>(y1));
    }
    // X1 and Y1 are where the data ends, the corner from which the empty area's lines are laid
    // out.
    const int X1 = static_cast<int>(std::min<long long>(x1, INT_MAX));
    const int Y1 = static_cast<int>(std::min<long long>(y1, INT_MAX));
    // Continues the column lines below the last row, one pixel in from each right end, where
    // PaintCell draws them too: columns of 50 and 70 starting at 0 give lines at 49 and 119. The
    // height may run past the area.
    if (b2)
        for (int xr : vecRights)
            FillBand(dcMem, xr - 1, Y1, 1, rcClient.Height(), clr);
    if (b3)
        for (int yb : vecBottoms)
            FillBand(dcMem, X1, yb - 1, rcClient.Width(), 1, clr);
    if ((b1 || b5) && h > 0)
    {
        // The two flags choose the span: b1 alone runs from the left edge to the end of the
        // columns, b5 alone from there to the right edge, and both together across the whole
        // width.
        const int xa = b1 ? rcClient.left : X1;
        const int xb = b5 ? rcClient.right : X1;
        // The first line lies one row height below the data. With the data ending at 100, a height
        // of 20 and a bottom of 150, lines appear at 120 and 140.
        for (long long y = static_cast<long long>(Y1) + h; y < rcClient.bottom; y += h)
            FillBand(dcMem, xa, static_cast<int>(y), xb - xa, 1, clr);
    }
    if ((b4 || b6) && w > 0)
    {
        const int ya = b4 ? rcClient.top : Y1 - h;
        const int yb = b6 ? rcClient.bottom : Y1 - h;
        for (long long x = static_cast<long long>(X1) + w; x < rcClient.right; x += w)
            FillBand(dcMem, static_cast<int>(x), ya, 1, yb - ya, clr);
    }
}

// ---- cells --------------------------------------------------------------------------------------------------

void CExtGridBaseWnd::PaintFocusEdge(CDC& dc, int x1, int y1, int x2, int y2)
{
    // A zero-width rectangle is a vertical edge, else a horizontal one; the
    // edge is one pixel wide, every second pixel inverted as the focus
    // rectangle is. The callers pass a right or bottom edge one pixel in,
    // where the focus rectangle of a whole cell draws its own.
    const bool bVertical = x1 == x2;
    const int cx = bVertical ? 1 : x2 - x1;
    const int cy = bVertical ? y2 - y1 : 1;
    // A zero or negative length draws nothing, so callers need not check for tiny cells.
    if (cx <= 0 || cy <= 0)
        return;
    // Alternating rows of 01 and 10 bits make a checkerboard, so an edge one pixel wide meets
    // every second pixel in either direction.
    static const WORD s_arrPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    CBitmap bmp;
    if (!bmp.CreateBitmap(8, 8, 1, 1, s_arrPattern))
        return;
    CBrush brush;
    if (!brush.CreatePatternBrush(&bmp))
        return;
    // A monochrome pattern brush takes its 0 bits from the text colour and its 1 bits from the
    // background colour. Under PATINVERT black leaves a pixel alone and white inverts it, so both
    // colours must be set for the pattern to work.
    const COLORREF clrOldText = dc.SetTextColor(RGB(0, 0, 0));
    const COLORREF clrOldBk = dc.SetBkColor(RGB(255, 255, 255));
    CBrush* pOld = dc.SelectObject(&brush);
    dc.PatBlt(x1, y1, cx, cy, PATINVERT);
    // The brush has to leave the DC before its destructor deletes it.
    dc.SelectObject(pOld);
    dc.SetTextColor(clrOldText);
    dc.SetBkColor(clrOldBk);
}

// Paints one cell in layers. An outer cell is finished by the first of these that applies: paint
// manager, header theme, own colour, pressed fill, helper brush, 3D frame. An inner cell gets its
// background, then the selection, the focus marks and, on top, the grid lines. The bits of dwMarks
// choose among the variants, and a base class draws no content here.
void CExtGridBaseWnd::PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                                const RECT& rcCellIn, const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks)
{
    const CRect rcCell(rcCellIn);
    if (rcCell.Width() <= 0 || rcCell.Height() <= 0)
        return;
    // Either bit counts as pressed. They differ only in which edge of the pressed fill is pulled
    // in below.
    const bool bPressed = (dwMarks & (0x80 | 0x100)) != 0;
    const int nColumnType = AreaColumnType(dwAreaCode);
    const int nRowType = AreaRowType(dwAreaCode);
    const DWORD dwStyle = GetItemWndStyle();
    const DWORD dwEx = GetItemWndStyleEx();
    // COLORREF(-1) means that the cell has no colour of its own and the standard look applies.
    const COLORREF clrBack =
        QueryCellBackColor(dc, nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, dwAreaCode, dwMarks);
    // A pressed cell is not filled yet; the outer and inner branches below do it where the own
    // colour applies.
    if (clrBack != COLORREF(-1) && !bPressed)
        dc.FillSolidRect(&rcCell, clrBack);
    // With both bits a cell of 100 by 20 is filled 99 by 19, leaving the last column and row of
    // pixels as they are.
    CRect rcPressed(rcCell);
    if ((dwMarks & 0x80) != 0)
        --rcPressed.right;
    if ((dwMarks & 0x100) != 0)
        --rcPressed.bottom;

    if ((dwAreaCode & AREA_OUTER) != 0)
    {
        if ((dwEx & GBX_THEMED_COLORS) != 0 && (dwMarks & kMarksNoTheme) == 0)
            if (CExtPaintManager* pPM = GetPaintManager())
                if (pPM->PaintGridCellBackground(dc, rcCell, nColumn, nRow, nullptr, nullptr, dwAreaCode, dwMarks, this,
                                                 0))
                    return;
        if ((dwEx & GBX_THEMED_HEADERS) != 0 && OpenHeaderTheme())
        {
            // These are the header item states of the visual styles: 1 normal, 2 hot, 3 pressed.
            // Hot needs both of the low two bits, so one of them alone stays normal.
            const int nState = bPressed ? 3 : ((dwMarks & 0x3) == 0x3 ? 2 : 1);
            if (g_PaintManager.m_UxTheme.DrawThemeBackground(dc.GetSafeHdc(), 1, nState, &rcCell, &rcCell) == S_OK)
                return;
        }
        // An own colour ends the work on an outer cell: it gets neither helper brush nor 3D frame,
        // pressed or not.
        if (clrBack != COLORREF(-1))
        {
            dc.FillSolidRect(&rcCell, clrBack);
            return;
        }
        if (bPressed)
        {
            FillBand(dc, rcPressed.left, rcPressed.top, rcPressed.Width(), rcPressed.Height(),
                     GetItemColor(COLOR_3DDKSHADOW));
            return;
        }
        const bool bCorner = nColumnType != 0 && nRowType != 0;
        // Outer cells use negative brush codes, inner ones the same numbers positive. The groups
        // are tested from the strongest down, so marks of 0x13 give -3, not -1.
        int nBrush = 0;
        if ((dwMarks & 0x30) != 0)
            nBrush = -3;
        else if ((dwMarks & 0xC) != 0)
            nBrush = -2;
        else if ((dwMarks & 0x3) != 0)
        {
            // Where an outer column meets an outer row, the lowest group of marks adds nothing,
            // not even the frame below.
            if (bCorner)
                return;
            nBrush = -1;
        }
        if (nBrush != 0)
        {
            CBrush& brush = GetItemHelperBrush(nBrush);
            if (brush.GetSafeHandle() != nullptr)
                dc.FillRect(&rcCell, &brush);
            // Leaves even if the brush has no handle, so a marked cell never gets the 3D frame.
            return;
        }
        // With these flags the frame of a corner comes from PaintCornerFrame, with edges that
        // follow the scroll position; a full rectangle here would draw over them. When either
        // themed style is set, the cell draws its own frame again.
        const bool bCornerFrameFromArea = bCorner && (dwEx & GBX_3D_CORNERS) != 0 &&
                                          (dwEx & GBX_3D_CORNERS_SCROLL_AWARE) != 0 &&
                                          (dwEx & (GBX_THEMED_HEADERS | GBX_THEMED_COLORS)) == 0;
        if (!bCornerFrameFromArea)
            dc.Draw3dRect(&rcCell, GetItemColor(COLOR_3DHILIGHT), GetItemColor(COLOR_3DSHADOW));
        return;
    }

    // Inner cells.
    if (clrBack != COLORREF(-1))
    {
        // Only the pressed case is left to fill, since the other was filled near the top.
        if (bPressed)
            dc.FillSolidRect(&rcCell, clrBack);
    }
    else if (bPressed)
        FillBand(dc, rcPressed.left, rcPressed.top, rcPressed.Width(), rcPressed.Height(),
                 GetItemColor(COLOR_3DDKSHADOW));
    else
    {
        int nBrush = 0;
        if ((dwMarks & 0x30) != 0)
            nBrush = 3;
        else if ((dwMarks & 0xC) != 0)
            nBrush = 2;
        else if ((dwMarks & 0x3) != 0)
            nBrush = 1;
        if (nBrush != 0)
        {
            CBrush& brush = GetItemHelperBrush(nBrush);
            if (brush.GetSafeHandle() != nullptr)
                dc.FillRect(&rcCell, &brush);
        }
    }
    // The lines are drawn last but asked about now, because the focus marks must leave their
    // pixels free. A pressed cell has none.
    const bool bLinesH = !bPressed && QueryGridLine(true, dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell,
                                                    rcVisibleRange, dwAreaCode, dwMarks);
    const bool bLinesV = !bPressed && QueryGridLine(false, dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell,
                                                    rcVisibleRange, dwAreaCode, dwMarks);
    const bool bFocused = (dwMarks & 0x40) != 0;
    // The selection covers the background and any helper brush. Without focus it shows only under
    // GBS_KEEP_SELECTION_VISIBLE and in the face colour; a cell with its own colour keeps that
    // colour instead.
    if ((bFocused || (dwStyle & GBS_KEEP_SELECTION_VISIBLE) != 0) && !bPressed && IsCellSelectedAt(nColumn, nRow))
        dc.FillSolidRect(&rcCell,
                         clrBack != COLORREF(-1) ? clrBack : GetItemColor(bFocused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    if (bFocused)
    {
        const CPoint ptFocus = GetFocusCell();
        switch (dwStyle & GBS_FOCUS_UNIT)
        {
        case GBS_FOCUS_UNIT_CELLS:
            if (nColumn == ptFocus.x && nRow == ptFocus.y)
            {
                // A grid line takes the last pixel at the right or bottom, so the focus rectangle
                // gives up one there: a cell from 0 to 50 with vertical lines gets a rectangle
                // ending at 49.
                CRect rcFocus(rcCell);
                if (bLinesV)
                    --rcFocus.right;
                if (bLinesH)
                    --rcFocus.bottom;
                PaintFocusRect(dc, rcFocus);
            }
            break;
        case GBS_FOCUS_UNIT_COLUMNS:
            // Each cell of the focused column draws only its own piece of the left and right
            // edges. The first and the last row add the top and the bottom, so the pieces form one
            // frame around the column.
            if (nColumn == ptFocus.x)
            {
                const int yTop = rcCell.top - 1;
                const int yBottom = bLinesH ? rcCell.bottom : rcCell.bottom + 1;
                const int xRight = bLinesV ? rcCell.right - 1 : rcCell.right;
                PaintFocusEdge(dc, rcCell.left, yTop, rcCell.left, yBottom);
                PaintFocusEdge(dc, xRight - 1, yTop, xRight - 1, yBottom);
                int nFirstRow = 0, nLastRow = GetInnerRowCount() - 1;
                // In virtual mode the first and last rows come from the scrolled range instead of
                // the row count, so the frame closes around the rows at hand.
                if (GetScrollModeV() == SCROLL_MODE_VIRTUAL)
                {
                    int nStart = 0;
                    CalcScrolledRowRange(nFirstRow, nLastRow, nStart);
                }
                if (nRow == nFirstRow)
                    PaintFocusEdge(dc, rcCell.left, rcCell.top, xRight, rcCell.top);
                if (nRow == nLastRow)
                {
                    // Moves up one pixel when a grid line occupies the bottom of the cell.
                    const int y = bLinesH ? rcCell.bottom - 1 : rcCell.bottom;
                    PaintFocusEdge(dc, rcCell.left, y - 1, xRight, y - 1);
                }
            }
            break;
        case GBS_FOCUS_UNIT_ROWS:
            // The same scheme turned by 90 degrees: every cell adds its piece of the top and
            // bottom edges, and the first and last columns close the ends.
            if (nRow == ptFocus.y)
            {
                const int xLeft = rcCell.left - 1;
                const int xRight = bLinesV ? rcCell.right : rcCell.right + 1;
                const int yBottom = bLinesH ? rcCell.bottom - 1 : rcCell.bottom;
                PaintFocusEdge(dc, xLeft, rcCell.top, xRight, rcCell.top);
                PaintFocusEdge(dc, xLeft, yBottom - 1, xRight, yBottom - 1);
                int nFirstColumn = 0, nLastColumn = GetInnerColumnCount() - 1;
                // As for rows, virtual scrolling takes the ends from the scrolled range.
                if (GetScrollModeH() == SCROLL_MODE_VIRTUAL)
                {
                    int nStart = 0;
                    CalcScrolledColumnRange(nFirstColumn, nLastColumn, nStart);
                }
                if (nColumn == nFirstColumn)
                    PaintFocusEdge(dc, rcCell.left, rcCell.top, rcCell.left, yBottom);
                if (nColumn == nLastColumn)
                {
                    const int x = bLinesV ? rcCell.right - 1 : rcCell.right;
                    PaintFocusEdge(dc, x - 1, rcCell.top, x - 1, yBottom);
                }
            }
            break;
        default:
            break;
        }
    }
    // The lines go on after the selection and the focus marks, so neither can cover them.
    const COLORREF clrLine = GetGridLineColor();
    if (bLinesH)
    {
        // Each line is drawn at both ends of the cell and reaches one pixel back into its
        // neighbours. A cell from (10, 20) to (60, 40) gets horizontal lines at y 19 and 39 from x
        // 9 to 59.
        FillBand(dc, rcCell.left - 1, rcCell.top - 1, rcCell.Width() + 1, 1, clrLine);
        FillBand(dc, rcCell.left - 1, rcCell.bottom - 1, rcCell.Width() + 1, 1, clrLine);
    }
    if (bLinesV)
    {
        // For the same cell these are at x 9 and 59, from y 20 to 39.
        FillBand(dc, rcCell.left - 1, rcCell.top, 1, rcCell.Height(), clrLine);
        FillBand(dc, rcCell.right - 1, rcCell.top, 1, rcCell.Height(), clrLine);
    }
}

// ---- hooks ----------------------------------------------------------------------------------------------------

COLORREF CExtGridBaseWnd::QueryCellBackColor(CDC&, int, int, int, int, int, int, DWORD, DWORD)
{
    // An override that returns a real colour replaces the standard look in PaintCell, including
    // the highlight colour of a selected inner cell.
    return COLORREF(-1);
}

COLORREF CExtGridBaseWnd::GetGridLineColor()
{
    // Used for the lines of cells only. PaintEmptyAreaGridLines reads COLOR_BTNFACE itself, so
    // overriding this method does not recolour the empty area.
    return GetItemColor(COLOR_BTNFACE);
}

// By default the window style decides for all cells alike. The unused parameters let an override
// choose cell by cell; PaintCell does not ask for outer or pressed cells.
bool CExtGridBaseWnd::QueryGridLine(bool bHorz, CDC&, int, int, int, int, const RECT&, const RECT&, const RECT&, DWORD,
                                    DWORD)
{
    return (GetItemWndStyle() & (bHorz ? GBS_GRID_LINES_H : GBS_GRID_LINES_V)) != 0;
}

void CExtGridBaseWnd::QueryEmptyAreaGridLines(bool& bRowsUnderColumns, bool& bColumnLinesBelow, bool& bRowLinesRight,
                                              bool& bColumnsBesideRows, bool& bRowsRightOfColumns,
                                              bool& bColumnsBelowRows, int& nColumnWidth, int& nRowHeight)
{
    // All off with zero sizes, which makes PaintEmptyAreaGridLines return at once. An override has
    // to supply a row height for the row kinds and a column width for the column kinds, or they
    // are dropped.
    bRowsUnderColumns = bColumnLinesBelow = bRowLinesRight = false;
    bColumnsBesideRows = bRowsRightOfColumns = bColumnsBelowRows = false;
    nColumnWidth = nRowHeight = 0;
}

// PaintGrid calls this for the areas it visits cell by cell, before VisitCell. An override may
// change both rectangles in place and gets outer indexes uncomplemented.
void CExtGridBaseWnd::AdjustCellRects(int, int, int, int, RECT&, RECT&) {}

// The base class paints nothing in the extra space around a row.
void CExtGridBaseWnd::PaintRowExtraSpace(int, CDC&, const RECT&, const RECT&, int, int, const RECT&, DWORD, bool) {}

void CExtGridBaseWnd::PaintColumnExtraSpace(int, CDC&, const RECT&, const RECT&, int, int, const RECT&, DWORD, bool) {}

// ---- the grid painters' questions ------------------------------------------------------------------------------

COLORREF CExtGridBaseWnd::GetCellBackgroundColor(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                 LONG nRowNo, CObject*, CObject*, DWORD dwAreaFlags, DWORD dwCellFlags)
{
    // Answers through the same hook PaintCell uses, so a grid painter and the plain drawing agree
    // on a cell's colour. The column and row types are derived from the area flags.
    return QueryCellBackColor(dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, AreaColumnType(dwAreaFlags),
                              AreaRowType(dwAreaFlags), dwAreaFlags, dwCellFlags);
}

COLORREF CExtGridBaseWnd::GetGridColor(int nSysColorIndex)
{
    return GetItemColor(nSysColorIndex);
}

HBRUSH CExtGridBaseWnd::GetGridBrush(int nCode)
{
    // The codes are those PaintCell uses, positive for inner cells and negative for outer ones.
    // The handle still belongs to the brush object behind the reference, so the caller must not
    // delete it.
    return static_cast<HBRUSH>(GetItemHelperBrush(nCode).GetSafeHandle());
}

LONG CExtGridBaseWnd::GetOuterColumnCountLeft()
{
    return GetLeftOuterColumnCount();
}

LONG CExtGridBaseWnd::GetOuterColumnCountRight()
{
    return GetRightOuterColumnCount();
}

DWORD CExtGridBaseWnd::GetGridStyle()
{
    return GetItemWndStyle();
}

LONG CExtGridBaseWnd::GetColumnCount()
{
    // Counts the inner columns with the frozen ones included; PaintGrid finds the right frozen
    // columns by counting back from this number.
    return GetInnerColumnCount();
}

CObject* CExtGridBaseWnd::GetTopHeaderCell(LONG)
{
    // The base class has no cell objects to offer, in line with the null objects it passes to
    // PaintGridCellBackground.
    return nullptr;
}

// ---- the resize tracking line ---------------------------------------------------------------------

void CExtGridBaseWnd::DrawTrackingLine(const RECT& rc)
{
    // The line is drawn by inverting pixels, so a second call with the same rectangle erases it.
    // Whoever moves the line must therefore repeat the old rectangle before drawing the new one.
    if (m_hWnd == nullptr || ::IsRectEmpty(&rc))
        return;
    // DCX_LOCKWINDOWUPDATE allows drawing even while updates of the window are locked, and the
    // clip flags keep child and sibling windows untouched.
    HDC hdc = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (hdc == nullptr)
        return;
    // MFC owns this shared brush, so it is not deleted here. If there is none, the DC's own brush
    // is used for the inversion.
    CBrush* pBrush = CDC::GetHalftoneBrush();
    HGDIOBJ hOld = pBrush != nullptr ? ::SelectObject(hdc, pBrush->GetSafeHandle()) : nullptr;
    ::PatBlt(hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATINVERT);
    // The old brush goes back before the DC is released.
    if (hOld != nullptr)
        ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_hWnd, hdc);
}

// Returns the one pixel wide line to draw for a tracking position. The position is held between
// the outer strips, while the line itself spans the full client rectangle, headers included where
// they lie within it.
CRect CExtGridBaseWnd::CalcTrackingBounds(int nPosition)
{
    CRect rcClient;
    // Called before the area rectangles are used, as this is the call that lays them out when they
    // are not cached.
    GetClientRectNoBars(rcClient);
    const CRect& rcLeft = m_arrAreaRects[AR_OUTER_LEFT];
    const CRect& rcRight = m_arrAreaRects[AR_OUTER_RIGHT];
    const CRect& rcTop = m_arrAreaRects[AR_OUTER_TOP];
    const CRect& rcBottom = m_arrAreaRects[AR_OUTER_BOTTOM];
    CRect rcBounds = rcClient;
    // An empty strip sets no limit; its rectangle could hold any coordinates.
    if (!rcLeft.IsRectEmpty())
        rcBounds.left = std::max(rcBounds.left, rcLeft.right);
    if (!rcRight.IsRectEmpty())
        rcBounds.right = std::min(rcBounds.right, rcRight.left);
    if (!rcTop.IsRectEmpty())
        rcBounds.top = std::max(rcBounds.top, rcTop.bottom);
    if (!rcBottom.IsRectEmpty())
        rcBounds.bottom = std::min(rcBounds.bottom, rcBottom.top);
    // Mode 8 gives a vertical line, any other mode a horizontal one.
    if (m_nTrackingMode == 8)
    {
        // With bounds from 40 to 300, position 10 gives 40 and position 500 gives 299, the last
        // pixel inside. If the bounds leave no room, the right limit wins.
        const int x = std::min(std::max(nPosition, int(rcBounds.left)), int(rcBounds.right) - 1);
        return CRect(x, rcClient.top, x + 1, rcClient.bottom);
    }
    const int y = std::min(std::max(nPosition, int(rcBounds.top)), int(rcBounds.bottom) - 1);
    return CRect(rcClient.left, y, rcClient.right, y + 1);
}
