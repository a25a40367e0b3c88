/*
 * Prints a grid by measuring its cells on the printer DC, cutting rows and columns into bands that
 * fit a page, and drawing each pair of bands into a metafile kept by the page store. PreparePages
 * runs the whole sequence, and the static helpers do the band and page arithmetic. While a preview
 * container is alive it covers the grid, and the window overrides pass messages and commands to it
 * or hold back the grid's own scroll bars and layout. All of them ask GetLivePreviewContainer
 * first.
 */
#include "toolkit/grid/print/print_grid.h"

#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/print/host_wnd.h"

#include <algorithm>

namespace {

// The index of an item of an area in the arrays of one rendering: the near
// outer items first, then the inner ones, then the far outer ones.
int PrintExtentIndex(int nType, int nIndex, int nNearCount, int nInnerCount)
{
    // With 1 near item and 10 inner ones, inner item 0 is at index 1 and far item 0 at index 1 +
    // 10 = 11.
    return nType < 0 ? nIndex : (nType == 0 ? nNearCount + nIndex : nNearCount + nInnerCount + nIndex);
}

// The sum of the extents of items nFirst to nLast - 1 of an area (clipped
// to the area's count).
int PrintExtentSum(const std::vector<int>& arrExtents, int nType, int nFirst, int nLast, int nNearCount,
                   int nInnerCount, int nAreaCount)
{
    int nSum = 0;
    // nLast is exclusive, and an empty or reversed range gives 0. Hidden inner items have extent 0
    // because they are never measured, so they add nothing to a sum.
    for (int i = std::max(0, nFirst); i < std::min(nLast, nAreaCount); ++i)
        nSum += arrExtents[static_cast<size_t>(PrintExtentIndex(nType, i, nNearCount, nInnerCount))];
    return nSum;
}

} // namespace

CExtPPVW<CExtGridWnd>::CExtPPVW() : m_nPpvGridPrintOptions(0)
{
    m_dwPpvRenderPaintFlags = 0xE000;
}

CWnd* CExtPPVW<CExtGridWnd>::GetPrintableWnd()
{
    // A grid that fills a frame as its first pane is represented by the frame. In every other case
    // the grid stands for itself.
    if (GetSafeHwnd() != nullptr && GetDlgCtrlID() == AFX_IDW_PANE_FIRST)
        if (CWnd* pParent = GetParent())
            if (pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
                return pParent;
    return this;
}

bool CExtPPVW<CExtGridWnd>::IsPrintingEnabled()
{
    if (!CExtPPVW_Printable::IsPrintingEnabled() || GetSafeHwnd() == nullptr)
        return false;
    // PreparePages makes the same checks again, so a direct call cannot get past them.
    if (GetScrollModeH() == 3 || GetScrollModeV() == 3)
        return false;
    return GetInnerColumnCount() > 0 && GetInnerRowCount() > 0;
}

void CExtPPVW<CExtGridWnd>::OnPrepareDC(CDC* pDC, CPrintInfo*)
{
    if (pDC == nullptr)
        return;
    // PreparePages calls this for the printer DC and for each page DC, so text is measured and
    // drawn in the same font. The old font is not put back here: callers wrap the call in SaveDC
    // and RestoreDC.
    HFONT hFont = GetSafeHwnd() != nullptr ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
    if (hFont == nullptr)
        hFont = CellGridFont(nullptr);
    if (hFont != nullptr)
        ::SelectObject(pDC->m_hDC, hFont);
}

void CExtPPVW<CExtGridWnd>::EndPreview(CDC* pPreviewDC, CPrintInfo* pInfo, POINT point, CExtPPVW_HostWnd* pHost)
{
    // The base class goes first, because UpdateScrollBars below returns at once as long as a
    // container is alive.
    CExtPPVW_Printable::EndPreview(pPreviewDC, pInfo, point, pHost);
    if (GetSafeHwnd() != nullptr)
    {
        CRect rc;
        CalcClientRectNoBars(rc, true);
        UpdateScrollBars();
        Invalidate();
    }
}

void CExtPPVW<CExtGridWnd>::SyncPreviewScrollBars()
{
    CExtPPVW_Printable::SyncPreviewScrollBars();
    if (m_pPpvWndContainer != nullptr && m_pPpvWndContainer->GetSafeHwnd() != nullptr)
        m_pPpvWndContainer->RecalcLayout();
}

CWnd* CExtPPVW<CExtGridWnd>::GetLivePreviewContainer() const
{
    // A container object without a window does not count, so the overrides fall back to normal
    // grid behaviour as soon as the window is gone.
    return m_pPpvWndContainer != nullptr && m_pPpvWndContainer->GetSafeHwnd() != nullptr ? m_pPpvWndContainer : nullptr;
}

BOOL CExtPPVW<CExtGridWnd>::PreTranslateMessage(MSG* pMsg)
{
    // The container sees the message first, and the grid gets it only when the container did not
    // take it.
    if (CWnd* pContainer = GetLivePreviewContainer())
        if (pContainer->PreTranslateMessage(pMsg))
            return TRUE;
    return CExtGridWnd::PreTranslateMessage(pMsg);
}

bool CExtPPVW<CExtGridWnd>::HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (GetLivePreviewContainer() != nullptr)
        return false;
    return CExtGridWnd::HandleMouseWheel(nFlags, zDelta, pt);
}

void CExtPPVW<CExtGridWnd>::UpdateScrollBars()
{
    if (GetLivePreviewContainer() != nullptr)
        return;
    CExtGridWnd::UpdateScrollBars();
}

void CExtPPVW<CExtGridWnd>::CalcClientRectNoBars(RECT& rc, bool bReposition, const RECT* pRectInput)
{
    // Without a live container the grid's own calculation runs unchanged.
    if (GetLivePreviewContainer() == nullptr || GetSafeHwnd() == nullptr)
    {
        CExtGridWnd::CalcClientRectNoBars(rc, bReposition, pRectInput);
        return;
    }
    // The grid's own bars and layout wait: the client area holds the
    // preview container.
    if (pRectInput != nullptr)
        rc = *pRectInput;
    else
        GetClientRect(&rc);
    // Lays out the child windows with 0xE900 as the one that takes the remaining space. rc is only
    // input here, so the caller gets the full area back.
    if (bReposition)
        RepositionBars(0, 0xFFFF, 0xE900, reposDefault, nullptr, &rc);
}

LRESULT CExtPPVW<CExtGridWnd>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast is needed because the accessor returns a plain CWnd, though the object behind it is
    // the container.
    CExtPPVW_ContainerWnd* pContainer =
        static_cast<CExtPPVW_ContainerWnd*>(const_cast<CWnd*>(GetLivePreviewContainer()));
    if (pContainer == nullptr)
        return CExtGridWnd::WindowProc(message, wParam, lParam);
    switch (message)
    {
    case WM_SIZE:
    {
        // Calling CWnd directly leaves out CExtGridWnd::WindowProc, while handlers in the message
        // map are still found. Then the container is fitted to the new client area, and
        // SyncPreviewScrollBars makes it lay out its children.
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        CRect rcClient;
        GetClientRect(&rcClient);
        pContainer->SetWindowPos(nullptr, rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        SyncPreviewScrollBars();
        return lResult;
    }
    case WM_SETFOCUS:
        // The covered grid passes the focus on, so keys reach the preview.
        pContainer->SetFocus();
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_CONTEXTMENU:
        return 0;
    case WM_NCCALCSIZE:
        // Returning 0 with the rectangle untouched makes the client area as large as the whole
        // window. This applies only while scroll styles are recorded as removed.
        if (m_dwPpvRemovedScrollStyles != 0)
            return 0;
        break;
    case WM_IDLEUPDATECMDUI:
        // The idle update goes to the container alone, and the grid's own handling is left out
        // during a preview.
        pContainer->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        return 0;
    default:
        break;
    }
    return CExtGridWnd::WindowProc(message, wParam, lParam);
}

DWORD CExtPPVW<CExtGridWnd>::PrintAreaCode(int nColumnType, int nRowType)
{
    static const DWORD arrCodes[3][3] = {
        {0x105, 0x101, 0x109}, // top outer row: left outer, inner, right outer column
        {0x104, 0x200, 0x108}, // inner row
        {0x106, 0x102, 0x10A}, // bottom outer row
    };
    // Only the sign of a type counts. Column type -1 with row type 0 gives row 1, column 0 of the
    // table, which is 0x104.
    const int nRow = nRowType < 0 ? 0 : (nRowType == 0 ? 1 : 2);
    const int nColumn = nColumnType < 0 ? 0 : (nColumnType == 0 ? 1 : 2);
    return arrCodes[nRow][nColumn];
}

void CExtPPVW<CExtGridWnd>::SplitIntoBands(const std::vector<int>& arrExtents, int nAvailable,
                                           std::vector<std::pair<int, int>>& arrBands)
{
    // Fills bands greedily with inclusive index pairs. Extents 40, 50, 30, 120, 20 with 100
    // available give (0,1), (2,2), (3,3), (4,4): 40 + 50 fits, 30 would make 120, the 120 exceeds
    // a page by itself, and the 20 starts again from zero.
    arrBands.clear();
    const int nCount = static_cast<int>(arrExtents.size());
    int nFirst = 0;
    long long nSum = 0;
    for (int i = 0; i < nCount; ++i)
    {
        const int nExtent = arrExtents[static_cast<size_t>(i)];
        // The test i > nFirst keeps a band from being closed while it is still empty.
        if (i > nFirst && nSum + nExtent > nAvailable)
        {
            arrBands.emplace_back(nFirst, i - 1);
            nFirst = i;
            nSum = 0;
        }
        nSum += nExtent;
        if (nSum > nAvailable)
        {
            // Alone larger than a page: a band of its own.
            arrBands.emplace_back(nFirst, i);
            nFirst = i + 1;
            nSum = 0;
        }
    }
    if (nFirst < nCount)
        arrBands.emplace_back(nFirst, nCount - 1);
}

int CExtPPVW<CExtGridWnd>::CountPages(size_t nRowBands, size_t nColumnBands)
{
    // The product is formed in 64 bits before the comparison, so it cannot wrap into a small
    // count. The caller treats both -1 and 0 as nothing to print.
    const unsigned long long nPages =
        static_cast<unsigned long long>(nRowBands) * static_cast<unsigned long long>(nColumnBands);
    return nPages > static_cast<unsigned long long>(MAX_PAGES) ? -1 : static_cast<int>(nPages);
}

void CExtPPVW<CExtGridWnd>::PrintPaintCell(CPrintInfo*, const int arrOuterCounts[4], const std::vector<int>& arrWidths,
                                           const std::vector<int>& arrHeights, int nInnerColumnCount,
                                           int nInnerRowCount, int, int, int, int, int, CExtGridCell* pCell,
                                           CDC& dcPage, int nColumn, int nRow, int nColumnType, int nRowType,
                                           RECT& rcExtra, RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode,
                                           DWORD dwPaintFlags)
{
    if (pCell == nullptr)
        return;
    // The outer counts come in the order left, top, right, bottom, as PreparePages fills them.
    const int nLeft = arrOuterCounts[0], nTop = arrOuterCounts[1];
    const int nColumnsInArea = nColumnType < 0 ? nLeft : (nColumnType == 0 ? nInnerColumnCount : arrOuterCounts[2]);
    const int nRowsInArea = nRowType < 0 ? nTop : (nRowType == 0 ? nInnerRowCount : arrOuterCounts[3]);
    const CSize sizeSpan = GetCellJoinSpan(nColumn, nRow, nColumnType, nRowType);
    const CExtGridCell* pPaint = pCell;
    // A span of 1 by 1 is a plain cell. A larger one is the origin of a join, and a value below 1
    // marks a cell covered by a join.
    if (sizeSpan.cx != 1 || sizeSpan.cy != 1)
    {
        int nOriginColumn = nColumn, nOriginRow = nRow;
        if (sizeSpan.cx < 1 || sizeSpan.cy < 1)
        {
            // Covered: the offsets lead back to the origin.
            nOriginColumn = nColumn + std::min(0L, sizeSpan.cx);
            nOriginRow = nRow + std::min(0L, sizeSpan.cy);
        }
        const CExtGridCell* pOrigin = nOriginColumn == nColumn && nOriginRow == nRow
                                          ? pCell
                                          : GetCell(nOriginColumn, nOriginRow, nColumnType, nRowType);
        const CSize sizeOrigin = pOrigin != nullptr ? pOrigin->GetJoin() : CSize(0, 0);
        // The join is used only if the origin exists and its size really reaches this cell.
        // Otherwise the cell is painted as a plain one in its own rectangle.
        if (pOrigin != nullptr && sizeOrigin.cx >= 1 && sizeOrigin.cy >= 1 && nColumn < nOriginColumn + sizeOrigin.cx &&
            nRow < nOriginRow + sizeOrigin.cy)
        {
            // Once a page: from the origin, or from the first covered cell
            // drawn when the origin lies on an earlier band.
            if (!m_setPpvJoinsPainted.emplace(nOriginColumn, nOriginRow, nColumnType, nRowType).second)
                return;
            pPaint = pOrigin;
            // The rectangle is moved back to where the origin would lie and given the full size of
            // the join. Take columns of 50, 60 and 70 joined, on a page that starts with the
            // second one at x = 100: the shift is 50 and the width 180, so the join runs from 50
            // to 230 and its visible part lines up with the earlier page.
            const int nLeftShift = PrintExtentSum(arrWidths, nColumnType, nOriginColumn, nColumn, nLeft,
                                                  nInnerColumnCount, nColumnsInArea);
            const int nTopShift =
                PrintExtentSum(arrHeights, nRowType, nOriginRow, nRow, nTop, nInnerRowCount, nRowsInArea);
            const int nWidth = PrintExtentSum(arrWidths, nColumnType, nOriginColumn, nOriginColumn + sizeOrigin.cx,
                                              nLeft, nInnerColumnCount, nColumnsInArea);
            const int nHeight = PrintExtentSum(arrHeights, nRowType, nOriginRow, nOriginRow + sizeOrigin.cy, nTop,
                                               nInnerRowCount, nRowsInArea);
            rcCell.left -= nLeftShift;
            rcCell.top -= nTopShift;
            rcCell.right = rcCell.left + nWidth;
            rcCell.bottom = rcCell.top + nHeight;
            rcExtra = rcCell;
        }
    }
    // The fill comes before the cell's own painting, so it shows only where the cell leaves the
    // background alone.
    if ((m_nPpvGridPrintOptions & PPVW_GRID_WHITE_FILL) != 0)
    {
        CBrush brush(RGB(255, 255, 255));
        CRect rcFill(rcCell);
        rcFill.right += 1;
        rcFill.bottom += 1;
        dcPage.FillRect(&rcFill, &brush);
    }
    pPaint->PaintBackground(this, dcPage, nColumn, nRow, nColumn, nRow, nColumnType, nRowType, rcExtra, rcCell,
                            rcVisibleRange, dwAreaCode, dwPaintFlags);
    pPaint->PaintForeground(this, dcPage, nColumn, nRow, nColumn, nRow, nColumnType, nRowType, rcExtra, rcCell,
                            rcVisibleRange, dwAreaCode, dwPaintFlags);
    if ((m_nPpvGridPrintOptions & PPVW_GRID_BLACK_FRAME) != 0)
    {
        CBrush brush(RGB(0, 0, 0));
        // One extra unit to the right and below lets neighbours share a line. Cells from 0 to 50
        // and from 50 to 100 both draw their common edge at 50, which gives a single line instead
        // of a double one.
        CRect rcFrame(rcCell);
        rcFrame.right += 1;
        rcFrame.bottom += 1;
        dcPage.FrameRect(&rcFrame, &brush);
    }
}

bool CExtPPVW<CExtGridWnd>::PreparePages(CPrintInfo* pInfo)
{
    // 1. Something to print.
    if (GetSafeHwnd() == nullptr || GetScrollModeH() == 3 || GetScrollModeV() == 3)
        return false;
    const int nInnerColumns = GetInnerColumnCount(), nInnerRows = GetInnerRowCount();
    if (nInnerColumns <= 0 || nInnerRows <= 0)
        return false;
    // Kept because scrolling rows into view moves the grid. It is restored at the end for grids
    // that load rows this way.
    const CPoint ptScroll = GetScrollPositions();
    // Counts straight from the data provider: every row is scrolled into
    // view before it is measured or drawn.
    const bool bScrollRows = (GetSecondStyle() & 0x10000000) != 0;

    // 2. An empty store and a printer DC.
    if (!CExtPPVW_Printable::PreparePages(pInfo))
        return false;
    // Has to stand between the base call and BeginCollect: it acts only on an empty store, and it
    // decides whether pages become files or handles.
    AvoidCurrentFolder();
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        pApp->DoWaitCursor(1);
    HDC hDcPrinter = pInfo->m_pPD->m_pd.hDC;
    CDC dcPrinter;
    // The DC is only borrowed from the print dialog data. It must be detached at the end, or the
    // CDC destructor would delete it.
    dcPrinter.Attach(hDcPrinter);
    dcPrinter.m_bPrinting = TRUE;

    // 3. The page area in screen pixels and the metafiles' frame.
    const CSize sizeScreen(CExtPmHolder::GetHolder() != nullptr ? CExtPmHolder::GetHolder()->m_nDpiX : 96,
                           CExtPmHolder::GetHolder() != nullptr ? CExtPmHolder::GetHolder()->m_nDpiY : 96);
    const int nHorzRes = dcPrinter.GetDeviceCaps(HORZRES), nVertRes = dcPrinter.GetDeviceCaps(VERTRES);
    // At least 1, because these values are divisors below.
    const int nPrinterX = std::max(1, dcPrinter.GetDeviceCaps(LOGPIXELSX));
    const int nPrinterY = std::max(1, dcPrinter.GetDeviceCaps(LOGPIXELSY));
    CSize sizeMarginLT(m_nPpvMarginLeft, m_nPpvMarginTop), sizeMarginRB(m_nPpvMarginRight, m_nPpvMarginBottom);
    dcPrinter.HIMETRICtoDP(&sizeMarginLT);
    dcPrinter.HIMETRICtoDP(&sizeMarginRB);
    // Converts printer pixels to screen pixels and takes off the margins. With 4800 pixels at 600
    // dpi, a 96 dpi screen and margins of 2540 HIMETRIC (one inch) on both sides, this is 768 -
    // 192 = 576.
    const int nPageWidth = ::MulDiv(nHorzRes, sizeScreen.cx, nPrinterX) -
                           ::MulDiv(sizeMarginLT.cx + sizeMarginRB.cx, sizeScreen.cx, nPrinterX);
    const int nPageHeight = ::MulDiv(nVertRes, sizeScreen.cy, nPrinterY) -
                            ::MulDiv(sizeMarginLT.cy + sizeMarginRB.cy, sizeScreen.cy, nPrinterY);
    // The frame is in hundredths of a millimetre and covers the printable area including the
    // margins: 4800 pixels at 600 dpi give 20320.
    const CRect rcFrame(0, 0, ::MulDiv(nHorzRes, 2540, nPrinterX), ::MulDiv(nVertRes, 2540, nPrinterY));

    // 4. The printer DC as the cells see it.
    const int nSavedPrinter = dcPrinter.SaveDC();
    OnPrepareDC(&dcPrinter, nullptr);
    OnRenderPagesBegin();

    const int arrOuter[4] = {GetLeftOuterColumnCount(), GetTopOuterRowCount(), GetRightOuterColumnCount(),
                             GetBottomOuterRowCount()};
    const int nLeft = arrOuter[0], nTop = arrOuter[1], nRight = arrOuter[2], nBottom = arrOuter[3];
    // One entry per column and row in the order of PrintExtentIndex. Hidden inner columns and rows
    // are not measured and keep their 0.
    std::vector<int> arrWidths(static_cast<size_t>(nLeft + nInnerColumns + nRight), 0);
    std::vector<int> arrHeights(static_cast<size_t>(nTop + nInnerRows + nBottom), 0);
    bool bSuccess = false, bCollecting = false;
    // The added flag depends only on whether a host object exists, not on whether it has a window.
    const DWORD dwPaintFlags = m_dwPpvRenderPaintFlags | (m_pPpvWndHost != nullptr ? 0x0800 : 0x0400);
    // Cells are told that the whole inner range is visible, not just the bands of the page.
    const CRect rcVisibleRange(0, 0, nInnerColumns, nInnerRows);
    int nTopSum = 0, nBottomSum = 0, nLeftSum = 0, nRightSum = 0;
    RECT rcReserve = {0, 0, 0, 0};
    std::vector<std::pair<int, int>> arrRowBands, arrColumnBands;
    int nPageCount = 0;

    // 5. Measuring: a cell counts where it spans one column (its width) or
    // one row (its height).
    auto measure = [&](int nColumn, int nRow, int nColumnType, int nRowType, int& nRowHeight) {
        CExtGridCell* pCell = GetCell(nColumn, nRow, nColumnType, nRowType);
        if (pCell == nullptr)
            return;
        const CSize sizeSpan = GetCellJoinSpan(nColumn, nRow, nColumnType, nRowType);
        // A cell joined in both directions says nothing about a single column or row. One that
        // spans two columns in one row still counts for the row height.
        if (sizeSpan.cx != 1 && sizeSpan.cy != 1)
            return;
        const CSize size = pCell->MeasureCellInDC(this, dcPrinter, MEASURE_FLAGS);
        if (sizeSpan.cx == 1)
        {
            int& nWidth = arrWidths[static_cast<size_t>(PrintExtentIndex(nColumnType, nColumn, nLeft, nInnerColumns))];
            nWidth = std::max(nWidth, std::max(0, static_cast<int>(size.cx)));
        }
        if (sizeSpan.cy == 1)
            nRowHeight = std::max(nRowHeight, std::max(0, static_cast<int>(size.cy)));
    };
    // Returns the row's height and, as a side effect, widens the columns in arrWidths. A column
    // therefore ends up as wide as its widest measured cell in any row.
    auto measureRow = [&](int nRow, int nRowType) {
        int nHeight = 0;
        for (int c = 0; c < nInnerColumns; ++c)
            if (IsColumnVisible(c))
                measure(c, nRow, 0, nRowType, nHeight);
        for (int c = 0; c < nLeft; ++c)
            measure(c, nRow, -1, nRowType, nHeight);
        for (int c = 0; c < nRight; ++c)
            measure(c, nRow, 1, nRowType, nHeight);
        return nHeight;
    };
    // The loop runs once. A break anywhere inside leads to the shared cleanup below with bSuccess
    // still false.
    do
    {
        bool bCancelled = false;
        for (int r = 0; r < nInnerRows && !bCancelled; ++r)
        {
            if (bScrollRows)
                EnsureRowVisible(r, false);
            // Asked for hidden rows too, so the progress covers all rows. A stop during measuring
            // makes the whole call fail, as there are no pages yet.
            if (!ReportProgress(0, 2, -1, -1, -1, r, nInnerRows, -1, -1))
                bCancelled = true;
            else if (IsRowVisible(r))
                arrHeights[static_cast<size_t>(nTop + r)] = measureRow(r, 0);
        }
        if (bCancelled)
            break;
        for (int r = 0; r < nTop; ++r)
            nTopSum += (arrHeights[static_cast<size_t>(r)] = measureRow(r, -1));
        for (int r = 0; r < nBottom; ++r)
            nBottomSum += (arrHeights[static_cast<size_t>(nTop + nInnerRows + r)] = measureRow(r, 1));
        // The outer widths are summed only now, because the top and bottom rows measured just
        // before can still widen these columns.
        for (int c = 0; c < nLeft; ++c)
            nLeftSum += arrWidths[static_cast<size_t>(c)];
        for (int c = 0; c < nRight; ++c)
            nRightSum += arrWidths[static_cast<size_t>(nLeft + nInnerColumns + c)];

        // 6. The room left for the body.
        QueryPageReserve(rcReserve, &dcPrinter);
        m_rcPpvPageReserve = rcReserve;
        // The outer rows and columns are repeated on every page, so their room is taken off each
        // band. With a page width of 576 and a left outer column of 40, a column band gets 536.
        const int nAvailableWidth = nPageWidth - rcReserve.left - rcReserve.right - nLeftSum - nRightSum;
        const int nAvailableHeight = nPageHeight - rcReserve.top - rcReserve.bottom - nTopSum - nBottomSum;
        if (nAvailableWidth < 1 || nAvailableHeight < 1)
            break;

        // 7. Bands.
        SplitIntoBands(std::vector<int>(arrHeights.begin() + nTop, arrHeights.begin() + nTop + nInnerRows),
                       nAvailableHeight, arrRowBands);
        SplitIntoBands(std::vector<int>(arrWidths.begin() + nLeft, arrWidths.begin() + nLeft + nInnerColumns),
                       nAvailableWidth, arrColumnBands);
        nPageCount = CountPages(arrRowBands.size(), arrColumnBands.size());
        if (nPageCount <= 0)
            break;

        // 8. The store collects.
        if (!BeginCollect(nPageCount))
            break;
        bCollecting = true;

        // 9. The pages.
        const int nPagesAcross = static_cast<int>(arrColumnBands.size());
        bool bFailed = false;
        for (int p = 0; p < nPageCount && !bFailed && !bCancelled; ++p)
        {
            // Pages run across first and then down. With 3 column bands, page 4 has row band 4 / 3
            // = 1 and column band 4 % 3 = 1.
            const std::pair<int, int>& rowBand = arrRowBands[static_cast<size_t>(p / nPagesAcross)];
            const std::pair<int, int>& columnBand = arrColumnBands[static_cast<size_t>(p % nPagesAcross)];
            const CString strFile = IsTempFileMode() ? MakeMetafilePath(p) : CString();
            // A null name makes Windows build the metafile in memory. The pointer refers to
            // strFile, which has to live as long as it is used.
            LPCTSTR lpszFile = strFile.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strFile);
            HDC hDcPage = IsEnhancedFormat() ? ::CreateEnhMetaFileA(hDcPrinter, lpszFile, &rcFrame, nullptr)
                                             : ::CreateMetaFileA(lpszFile);
            if (hDcPage == nullptr)
            {
                bFailed = true;
                break;
            }
            CDC dcPage;
            dcPage.Attach(hDcPage);
            // Output goes to the metafile while attribute queries are answered by the printer DC,
            // so cells see the printer's metrics.
            dcPage.SetAttribDC(hDcPrinter);
            dcPage.m_bPrinting = TRUE;
            ::SetBkMode(hDcPage, TRANSPARENT);
            const int nSavedPage = ::SaveDC(hDcPage);
            OnPrepareDC(&dcPage, pInfo);
            // Cleared for each page, so a join that crosses a page break is drawn on every page it
            // touches.
            m_setPpvJoinsPainted.clear();
            auto paint = [&](int nColumn, int nRow, int nColumnType, int nRowType, int x, int y, int cx, int cy) {
                CExtGridCell* pCell = GetCell(nColumn, nRow, nColumnType, nRowType);
                if (pCell == nullptr)
                    return;
                // Each call has its own rectangles, since PrintPaintCell changes them for joins.
                RECT rcCell = {x, y, x + cx, y + cy};
                RECT rcExtra = rcCell;
                PrintPaintCell(pInfo, arrOuter, arrWidths, arrHeights, nInnerColumns, nInnerRows, p, columnBand.first,
                               columnBand.second, rowBand.first, rowBand.second, pCell, dcPage, nColumn, nRow,
                               nColumnType, nRowType, rcExtra, rcCell, rcVisibleRange,
                               PrintAreaCode(nColumnType, nRowType), dwPaintFlags);
            };
            // A row of cells: its left outer cells from the reserve's edge,
            // its inner cells of the column band, its right outer cells.
            auto paintRow = [&](int nRow, int nRowType, int y, int h, int* pnInnerStart) {
                int x = rcReserve.left;
                for (int c = 0; c < nLeft; ++c)
                {
                    const int w = arrWidths[static_cast<size_t>(c)];
                    paint(c, nRow, -1, nRowType, x, y, w, h);
                    x += w;
                }
                // Outer rows pass the start of the inner columns, and body rows go on from the
                // last left outer cell. Both are the reserve plus the sum of the left outer
                // widths.
                if (pnInnerStart != nullptr)
                    x = *pnInnerStart;
                for (int c = columnBand.first; c <= columnBand.second; ++c)
                {
                    if (!IsColumnVisible(c))
                        continue;
                    const int w = arrWidths[static_cast<size_t>(nLeft + c)];
                    paint(c, nRow, 0, nRowType, x, y, w, h);
                    x += w;
                }
                for (int c = 0; c < nRight; ++c)
                {
                    const int w = arrWidths[static_cast<size_t>(nLeft + nInnerColumns + c)];
                    paint(c, nRow, 1, nRowType, x, y, w, h);
                    x += w;
                }
            };
            // The body is drawn first, starting below the room for the top outer rows. Those rows
            // are drawn after it, over whatever a join moved up from an earlier band has put
            // there.
            int y = rcReserve.top + nTopSum;
            int nInnerStart = rcReserve.left + nLeftSum;
            for (int r = rowBand.first; r <= rowBand.second; ++r)
            {
                if (bScrollRows)
                    EnsureRowVisible(r, false);
                if (!ReportProgress(1, 2, p, nPageCount, nPagesAcross, r, nInnerRows, rowBand.first, rowBand.second))
                {
                    bCancelled = true;
                    break;
                }
                if (!IsRowVisible(r))
                    continue;
                const int h = arrHeights[static_cast<size_t>(nTop + r)];
                paintRow(r, 0, y, h, nullptr);
                y += h;
            }
            if (bCancelled)
            {
                // The page stopped half way is discarded.
                HDC hDcStopped = dcPage.Detach();
                // Closing the DC yields the metafile handle, and deleting that handle does not
                // remove a file on disk. The file is deleted separately afterwards, and the page's
                // slot in the store stays empty.
                if (IsEnhancedFormat())
                    ::DeleteEnhMetaFile(::CloseEnhMetaFile(hDcStopped));
                else
                    ::DeleteMetaFile(::CloseMetaFile(hDcStopped));
                if (lpszFile != nullptr)
                    ::DeleteFileA(lpszFile);
                break;
            }
            // The bottom outer rows follow the last body row directly. On a page that is not full
            // they end up higher than on a full one.
            const int yBottom = y;
            y = rcReserve.top;
            for (int r = 0; r < nTop; ++r)
            {
                const int h = arrHeights[static_cast<size_t>(r)];
                paintRow(r, -1, y, h, &nInnerStart);
                y += h;
            }
            y = yBottom;
            for (int r = 0; r < nBottom; ++r)
            {
                const int h = arrHeights[static_cast<size_t>(nTop + nInnerRows + r)];
                paintRow(r, 1, y, h, &nInnerStart);
                y += h;
            }
            const RECT rcPage = {0, 0, nPageWidth, nPageHeight};
            // Called after all cells, so extras are drawn over them. The page rectangle starts at
            // 0,0 and has the size without margins.
            OnPaintPageExtras(&dcPage, rcPage, rcReserve, p, nPageCount, pInfo);
            ::RestoreDC(hDcPage, nSavedPage);
            // Detached before closing, because closing ends the DC and the CDC destructor must not
            // delete it again.
            HDC hDcClosed = dcPage.Detach();
            HANDLE hPage = IsEnhancedFormat() ? static_cast<HANDLE>(::CloseEnhMetaFile(hDcClosed))
                                              : static_cast<HANDLE>(::CloseMetaFile(hDcClosed));
            // The store takes the handle in either case and also refuses a null one from a failed
            // close. It deletes handles only, so a refused page's file is removed here.
            if (!SetPage(p, hPage, lpszFile))
            {
                // A refused page leaves no file behind.
                if (lpszFile != nullptr)
                    ::DeleteFileA(lpszFile);
                bFailed = true;
            }
        }
        if (bFailed)
            break;

        // 10. Done (also after a stop while drawing: the pages drawn stay).
        pInfo->m_nNumPreviewPages = static_cast<UINT>(nPageCount);
        // The full count is set even after a stop while drawing, and GetPage returns null for the
        // pages not reached.
        pInfo->SetMaxPage(static_cast<UINT>(nPageCount));
        // The cast keeps the count only up to 65535, so MAX_PAGES must not be raised above that.
        pInfo->m_pPD->m_pd.nToPage = static_cast<WORD>(nPageCount);
        pInfo->SetMinPage(1);
        pInfo->m_pPD->m_pd.nFromPage = 1;
        bSuccess = true;
    } while (false);

    m_setPpvJoinsPainted.clear();
    // Undone in reverse order: first the DC state changed by OnPrepareDC, then the borrowed DC
    // itself.
    dcPrinter.RestoreDC(nSavedPrinter);
    dcPrinter.Detach();
    // Needed only once BeginCollect has succeeded. Without success it throws away all pages
    // collected so far.
    if (bCollecting)
        EndCollect(bSuccess);
    if (bScrollRows)
        ScrollToPosition(ptScroll);
    // Pairs with OnRenderPagesBegin on every path that reached it, and its argument is true when
    // no pages were made.
    OnRenderPagesEnd(!bSuccess);
    if (pApp != nullptr)
        pApp->DoWaitCursor(-1);
    return bSuccess;
}

BOOL CExtPPVW<CExtGridWnd>::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The two tests are separate: pContainer means a preview laid over this grid, bPreviewOpen
    // means the host has a window, wherever it is.
    CWnd* pContainer = GetLivePreviewContainer();
    const bool bPreviewOpen = m_pPpvWndHost != nullptr && m_pPpvWndHost->GetSafeHwnd() != nullptr;
    if (nID != ID_FILE_PRINT_SETUP && nID != ID_FILE_PRINT && nID != ID_FILE_PRINT_DIRECT &&
        nID != ID_FILE_PRINT_PREVIEW)
    {
        // Commands other than the four print commands go to the preview first and then to the
        // grid.
        if (pContainer != nullptr && pContainer->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return CExtGridWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
    {
        if (pExtra != nullptr)
        {
            auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
            bool bEnable = !IsPrintJobRunning() && IsPrintingEnabled();
            // An open preview that is not in a container of this grid gets no setup command from
            // here, so the command is greyed.
            if (nID == ID_FILE_PRINT_SETUP && bPreviewOpen && pContainer == nullptr)
                bEnable = false;
            pCmdUI->Enable(bEnable ? TRUE : FALSE);
            if (nID == ID_FILE_PRINT_PREVIEW)
                pCmdUI->SetCheck((m_nPpvOptions & PPVW_PREVIEW_TOGGLES) != 0 && pContainer != nullptr ? 1 : 0);
        }
        return TRUE;
    }
    // Consumes other notifications for these commands. With pHandlerInfo set, MFC only asks
    // whether there is a handler and nothing may be carried out.
    if (nCode != CN_COMMAND || pHandlerInfo != nullptr)
        return TRUE;
    // Repeats the update handler's test, because a command can arrive without its button having
    // been updated.
    if (IsPrintJobRunning())
        return TRUE;
    if (nID == ID_FILE_PRINT_SETUP)
    {
        // With a live preview the setup command goes there, so that the pages can follow the new
        // settings. Without any preview the application's standard dialog is used.
        if (pContainer != nullptr)
            pContainer->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        else if (!bPreviewOpen)
            if (CWinApp* pApp = AfxGetApp())
                pApp->OnFilePrintSetup();
        return TRUE;
    }
    if (nID == ID_FILE_PRINT_PREVIEW)
    {
        if (pContainer == nullptr)
        {
            if (!bPreviewOpen)
                DoPrintPreview(true);
        }
        else if ((m_nPpvOptions & PPVW_PREVIEW_TOGGLES) != 0)
            CloseHost();
        return TRUE;
    }
    // An open preview is closed before printing, so that DoPrintPreview starts without a host
    // window. The second argument tells direct printing from the ordinary print command.
    if (bPreviewOpen)
        CloseHost();
    DoPrintPreview(false, nID == ID_FILE_PRINT_DIRECT);
    return TRUE;
}
