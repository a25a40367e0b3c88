// CExtFormulaGridWnd: the selection frame and its fill handle. The frame
// is painted over the data cells on the edges of the single selected range;
// its border strips drag the selection through the grid's drag of cells,
// the handle at its bottom-right corner runs the fill drag, whose loop
// shows the cells to be filled or cleared by inversion and fills them when
// the button is released.
#include "toolkit/formula/formula_grid_wnd.h"

#include "toolkit/base/idle_updates.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Rectangles of cells hold inclusive column and row indexes, so a single cell has equal sides and
// Width() is one less than the number of columns. The later comparisons assume left <= right and
// top <= bottom, which the copy made here guarantees.
CRect NormalizedFillRect(const CRect& rc)
{
    CRect r(rc);
    r.NormalizeRect();
    return r;
}

// The cursor, the mouse press and the fill drag share this test, so they agree on which hits
// count: an inner cell with both area types 0 and no negative index.
bool IsFillDataCell(const CExtGridHitTestInfo& hit)
{
    return !hit.HitsNoItem() && (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) != 0 &&
           hit.GetAreaColumnType() == 0 && hit.GetAreaRowType() == 0 && hit.m_nColNo >= 0 && hit.m_nRowNo >= 0;
}

HCURSOR FillCursorOr(HCURSOR hCursor, LPCTSTR pszSystem)
{
    // With a null instance LoadCursor returns a shared system cursor, so the caller has nothing to
    // destroy whichever handle it gets.
    return hCursor != nullptr ? hCursor : ::LoadCursor(nullptr, pszSystem);
}

// Which edges of a range a cell lies on (1 left, 2 top, 4 right, 8
// bottom): a cell outside the range's rows has no left or right edge, one
// outside its columns no top or bottom edge.
UINT FillRangeEdgesAt(const CRect& rcRange, int nColumn, int nRow)
{
    // For columns 1 to 3 and rows 1 to 3, cell (1, 1) gives 1 | 2 = 3, cell (3, 3) gives 4 | 8 =
    // 12 and the middle cell 0. A range of one cell gives 15, since the four tests are
    // independent.
    UINT nEdges = 0;
    if (nRow >= rcRange.top && nRow <= rcRange.bottom)
    {
        if (nColumn == rcRange.left)
            nEdges |= 1;
        if (nColumn == rcRange.right)
            nEdges |= 4;
    }
    if (nColumn >= rcRange.left && nColumn <= rcRange.right)
    {
        if (nRow == rcRange.top)
            nEdges |= 2;
        if (nRow == rcRange.bottom)
            nEdges |= 8;
    }
    return nEdges;
}

} // namespace

// ---- metrics and the frame's zones -----------------------------------------------------

void CExtFormulaGridWnd::GetFrameMetrics(CSize& sizeEdge, CSize& sizeThick, CSize& sizeThin, CSize& sizeLargeSquare,
                                         CSize& sizeSmallSquare, CSize& sizeFrameLine, CSize& sizeHandle)
{
    CExtPaintManager* pPM = GetPaintManager();
    // Width and height are scaled separately, as the two axes may differ. Without a paint manager
    // the plain values are used.
    const auto fnScaled = [pPM](int nValue) {
        return pPM != nullptr ? CSize(pPM->UiScale(nValue, 0), pPM->UiScale(nValue, 1)) : CSize(nValue, nValue);
    };
    // The edge is the one size that is not scaled. Painting and hit testing both subtract it on
    // the right and bottom sides of a cell, so the two must keep using the same metrics.
    sizeEdge = CSize(2, 2);
    sizeThick = fnScaled(2);
    sizeThin = fnScaled(1);
    sizeLargeSquare = fnScaled(5);
    sizeSmallSquare = fnScaled(4);
    sizeFrameLine = sizeThick;
    sizeHandle = sizeSmallSquare;
}

// Gives the range the frame surrounds, for painting, cursor and press alike. rcRange is written
// only when the result is true.
bool CExtFormulaGridWnd::GetSelectionFrameRange(CRect& rcRange)
{
    if ((m_dwFormulaStyle & (FGS_MOVE_SELECTION | FGS_FILL_HANDLE)) == 0 || m_hWnd == nullptr)
        return false;
    // Without this style bit the frame exists only while the focus is in the grid or in one of its
    // child windows, so a focus change alters both what is painted and what can be dragged.
    if (!IsStyleBit25())
    {
        const HWND hWndFocus = ::GetFocus();
        if (hWndFocus == nullptr || (hWndFocus != m_hWnd && !::IsChild(m_hWnd, hWndFocus)))
            return false;
    }
    // No selection and a selection of several ranges both end here: a drag needs one source
    // rectangle.
    if (GetSelectionRangeCount() != 1)
        return false;
    rcRange = GetSelectionRange(true, 0);
    return true;
}

// Returns 0 for no zone, 1 for the fill handle and 2 for a border strip. The handle overlaps the
// right and bottom strips, so it has to be tested first. pHandle may be null and is written only
// with result 1.
int CExtFormulaGridWnd::HitTestSelectionFrame(const CRect& rcRange, int nColumn, int nRow, const CRect& rcCell,
                                              CPoint pt, CRect* pHandle)
{
    const UINT nEdges = FillRangeEdgesAt(rcRange, nColumn, nRow);
    if (nEdges == 0)
        return 0;
    CSize E, T, t, Q, q, sizeLine, F;
    GetFrameMetrics(E, T, t, Q, q, sizeLine, F);
    const CRect& C = rcCell;
    if ((m_dwFormulaStyle & FGS_FILL_HANDLE) != 0 && nColumn == rcRange.right && nRow == rcRange.bottom)
    {
        // With C.right = 100, a handle of 4 and an edge of 2 the handle runs from 95 to 99.
        // PtInRect leaves out the right and bottom sides, so pixels 95 to 98 count, the same ones
        // PaintCell fills.
        const CRect rcHandle(C.right - F.cx - E.cx + 1, C.bottom - F.cy - E.cy + 1, C.right - E.cx + 1,
                             C.bottom - E.cy + 1);
        if (rcHandle.PtInRect(pt))
        {
            if (pHandle != nullptr)
                *pHandle = rcHandle;
            return 1;
        }
    }
    if ((m_dwFormulaStyle & FGS_MOVE_SELECTION) == 0)
        return 0;
    // The order must follow the bits of FillRangeEdgesAt, because the loop tests strip i against 1
    // << i: left, top, right, bottom. The strips use the small square, 4 units against the 2 of
    // the painted line, which makes the border easier to grab.
    const CRect arrStrips[4] = {
        CRect(C.left, C.top, C.left + q.cx, C.bottom),
        CRect(C.left, C.top, C.right, C.top + q.cy),
        CRect(C.right - q.cx - E.cx, C.top, C.right - E.cx, C.bottom),
        CRect(C.left, C.bottom - q.cy - E.cy, C.right, C.bottom - E.cy),
    };
    for (int i = 0; i < 4; ++i)
    {
        if ((nEdges & (1u << i)) != 0 && arrStrips[i].PtInRect(pt))
            return 2;
    }
    return 0;
}

// ---- painting ------------------------------------------------------------------------------

void CExtFormulaGridWnd::PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks)
{
    // The base paints first; the frame, the reference frames and the inversion then go over the
    // finished cell, in that order.
    CExtNSB<CExtPPVW<CExtGridWnd>>::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange,
                                              dwAreaCode, dwMarks);
    if ((dwAreaCode & AREA_INNER) == 0 || (dwAreaCode & AREA_OUTER) != 0)
        return;
    const CRect C(rcCell);
    CSize E, T, t, Q, q, sizeLine, F;
    GetFrameMetrics(E, T, t, Q, q, sizeLine, F);

    // 1. The selection frame, with the fill handle in its bottom-right cell.
    CRect R;
    if (GetSelectionFrameRange(R))
    {
        const UINT nEdges = FillRangeEdgesAt(R, nColumn, nRow);
        if (nEdges != 0)
        {
            // FillSolidRect changes the background colour of the device context, so the old one is
            // kept and put back after the last fill.
            const COLORREF clrOldBack = dc.GetBkColor();
            const COLORREF clrFrame = GetGridColor(COLOR_WINDOWTEXT);
            if ((nEdges & 1) != 0)
                dc.FillSolidRect(C.left, C.top, T.cx, C.Height() - E.cy, clrFrame);
            if ((nEdges & 2) != 0)
                dc.FillSolidRect(C.left, C.top, C.Width() - E.cx, T.cy, clrFrame);
            if ((nEdges & 4) != 0)
                dc.FillSolidRect(C.right - T.cx - E.cx + 1, C.top, T.cx, C.Height() - E.cy, clrFrame);
            if ((nEdges & 8) != 0)
                dc.FillSolidRect(C.left, C.bottom - T.cy - E.cy + 1, C.Width() - E.cx, T.cy, clrFrame);
            if ((m_dwFormulaStyle & FGS_FILL_HANDLE) != 0 && nColumn == R.right && nRow == R.bottom)
            {
                // Window-coloured gaps are cut into the right and bottom lines before the handle
                // goes on top. With C.bottom = 50, a handle of 4 and an edge of 2 the first gap
                // covers rows 44 to 48 and the handle 45 to 48, so one row at 44 stays visible and
                // sets the handle off from the line.
                const COLORREF clrGap = GetGridColor(COLOR_WINDOW);
                dc.FillSolidRect(C.right - T.cx - E.cx + 1, C.bottom - F.cy - E.cy, T.cx, F.cy + 1, clrGap);
                dc.FillSolidRect(C.right - F.cx - E.cx, C.bottom - T.cy - E.cy + 1, F.cx + 1, T.cy, clrGap);
                dc.FillSolidRect(C.right - F.cx - E.cx + 1, C.bottom - F.cy - E.cy + 1, F.cx, F.cy, clrFrame);
            }
            dc.SetBkColor(clrOldBack);
        }
    }

    // 2. The frames of the edited formula's references.
    PaintReferenceFrames(dc, nColumn, nRow, C);

    // 3. The fill feedback, inverted.
    if (m_rcFillSource.left < 0)
        return;
    const CRect S = NormalizedFillRect(m_rcFillSource), D = NormalizedFillRect(m_rcFillTarget);
    // The halftone brush is shared and belongs to MFC, so it is selected and deselected here but
    // not deleted.
    CBrush* pBrush = CDC::GetHalftoneBrush();
    if (pBrush == nullptr)
        return;
    CBrush* pOldBrush = dc.SelectObject(pBrush);
    // The monochrome pattern takes its two colours from the device context. PATINVERT combines
    // them with the screen by exclusive or, so white pattern pixels invert what is below and black
    // ones leave it, whatever colours were set before.
    const COLORREF clrOldBack = dc.SetBkColor(RGB(255, 255, 255));
    const COLORREF clrOldText = dc.SetTextColor(RGB(0, 0, 0));
    // Cells of the source that the target no longer holds are inverted whole. With source rows 1
    // to 5 and target rows 1 to 3 these are rows 4 and 5; a target that grows contains the whole
    // source, and only its frame is drawn.
    const bool bInSource = nColumn >= S.left && nColumn <= S.right && nRow >= S.top && nRow <= S.bottom;
    const bool bInTarget = nColumn >= D.left && nColumn <= D.right && nRow >= D.top && nRow <= D.bottom;
    if (bInSource && !bInTarget)
        dc.PatBlt(C.left, C.top, C.Width(), C.Height(), PATINVERT);
    const UINT nEdges = FillRangeEdgesAt(D, nColumn, nRow);
    if (nEdges != 0)
    {
        // The vertical strips leave the corners to the horizontal ones.
        const int nTopCut = (nEdges & 2) != 0 ? T.cy : 0;
        // A pixel inverted twice gets its old colour back, so overlapping strips would leave holes
        // in the corners. In a cell 20 high with both horizontal strips 2 thick and an edge of 2,
        // the vertical strip is 20 - 2 - 2 - 2 = 14 high.
        const int nBottomCut = (nEdges & 8) != 0 ? T.cy : 0;
        if ((nEdges & 2) != 0)
            dc.PatBlt(C.left, C.top, C.Width() - E.cx, T.cy, PATINVERT);
        if ((nEdges & 8) != 0)
            dc.PatBlt(C.left, C.bottom - T.cy - E.cy + 1, C.Width() - E.cx, T.cy, PATINVERT);
        if ((nEdges & 1) != 0)
            dc.PatBlt(C.left, C.top + nTopCut, T.cx, C.Height() - E.cy - nTopCut - nBottomCut, PATINVERT);
        if ((nEdges & 4) != 0)
            dc.PatBlt(C.right - T.cx - E.cx + 1, C.top + nTopCut, T.cx, C.Height() - E.cy - nTopCut - nBottomCut,
                      PATINVERT);
    }
    dc.SetTextColor(clrOldText);
    dc.SetBkColor(clrOldBack);
    dc.SelectObject(pOldBrush);
}

// ---- the cursor and the mouse press ------------------------------------------------------

bool CExtFormulaGridWnd::SetCursorForHit(const CExtGridHitTestInfo& hit)
{
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    // While a cell is being edited the selection frame has no zones; the frames of the formula's
    // references decide the cursor instead. HandleCellMouseClick makes the same exception for
    // presses.
    if (GetActiveEditorHwnd() != nullptr)
        return SetReferenceFrameCursor(hit);
    if (!IsFillDataCell(hit))
        return CExtNSB<CExtPPVW<CExtGridWnd>>::SetCursorForHit(hit);
    CRect R;
    if (GetSelectionFrameRange(R))
    {
        switch (HitTestSelectionFrame(R, hit.m_nColNo, hit.m_nRowNo, hit.m_rcCell, hit.m_ptClient))
        {
        case 1:
            ::SetCursor(FillCursorOr(m_hCursorFill, IDC_SIZENWSE));
            return true;
        case 2:
            ::SetCursor(FillCursorOr(m_hCursorMove, IDC_SIZEALL));
            return true;
        default:
            break;
        }
    }
    // The base is asked only after the frame's zones, so it cannot hide the handle or border
    // cursor. The data area cursor is the last choice, and false is returned when none is set.
    if (CExtNSB<CExtPPVW<CExtGridWnd>>::SetCursorForHit(hit))
        return true;
    if (m_hCursorDataArea == nullptr)
        return false;
    ::SetCursor(m_hCursorDataArea);
    return true;
}

bool CExtFormulaGridWnd::HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt)
{
    if ((m_dwFormulaStyle & (FGS_MOVE_SELECTION | FGS_FILL_HANDLE)) != 0 && GetActiveEditorHwnd() == nullptr)
    {
        CExtGridHitTestInfo hit(pt);
        HitTest(hit);
        CRect R;
        if (IsFillDataCell(hit) && GetSelectionFrameRange(R))
        {
            CRect rcHandle;
            // The zone is found with the same function the cursor uses, so a press does what the
            // cursor announced. Both tracking calls return only when their drag is over, and the
            // press counts as handled whatever they return.
            const int nZone = HitTestSelectionFrame(R, hit.m_nColNo, hit.m_nRowNo, hit.m_rcCell, pt, &rcHandle);
            if (nZone != 0)
            {
                // Any button's press starts the drag; the other events in
                // a zone do nothing.
                if (nEvent != 1)
                    return true;
                if (nZone == 1)
                    TrackFillHandle(R, rcHandle, pt);
                else
                    TrackSelectionMove(R, hit);
                return true;
            }
        }
    }
    return CExtNSB<CExtPPVW<CExtGridWnd>>::HandleCellMouseClick(nButton, nEvent, nFlags, pt);
}

// ---- moving the selection ----------------------------------------------------------------------

bool CExtFormulaGridWnd::TrackSelectionMove(const CRect&, const CExtGridHitTestInfo& hit)
{
    const DWORD dwBoth = GDS_DRAG_SOURCE | GDS_DROP_TARGET;
    // Only the missing bits are added and later removed, so a style the grid already had survives
    // the drag. A grid that has just GDS_DRAG_SOURCE gets GDS_DROP_TARGET for the duration.
    const DWORD dwAdded = dwBoth & ~GetDragStyle();
    if (dwAdded != 0)
        ModifyDragStyle(dwAdded, 0, false);
    BeginDrag(hit);
    // The window may have been destroyed by the time the drag returns, hence the test before its
    // style is changed back.
    if (dwAdded != 0 && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ModifyDragStyle(0, dwAdded, false);
    return true;
}

// ---- the fill drag ------------------------------------------------------------------------------

bool CExtFormulaGridWnd::OnFillTrackMessage(FILL_TRACK_STATE&, const MSG&, bool&)
{
    // The hook sees each message the fill loop peeks before the loop does. False leaves the
    // message to the loop; an override that returns true has dealt with it, and bRemove then tells
    // whether it is taken off the queue.
    return false;
}

HCURSOR CExtFormulaGridWnd::OnQueryFillDragCursor(int nMode, const CRect& rcSource, const CRect& rcTarget)
{
    switch (nMode)
    {
    case 0:
        return FillCursorOr(m_hCursorFill, IDC_SIZENWSE);
    case 1:
        return FillCursorOr(m_hCursorFillCopy, IDC_SIZENWSE);
    case 2:
    {
        const CRect S = NormalizedFillRect(rcSource), D = NormalizedFillRect(rcTarget);
        const bool bLeftRight = S.left != D.left || S.right != D.right;
        const bool bTopBottom = S.top != D.top || S.bottom != D.bottom;
        // A resize cursor fits only when exactly one side moved: source columns 1 to 3 against
        // target columns 1 to 5 differ on the right alone and give the column cursor. An unchanged
        // target, or several moved sides, falls back to the system cursor.
        const int nDiffering =
            int(S.left != D.left) + int(S.right != D.right) + int(S.top != D.top) + int(S.bottom != D.bottom);
        HCURSOR hCursor = nullptr;
        if (nDiffering == 1)
            hCursor = bLeftRight ? m_hCursorResizeColumnZero : (bTopBottom ? m_hCursorResizeRowZero : nullptr);
        return FillCursorOr(hCursor, IDC_SIZEALL);
    }
    default:
        // Null for an unknown mode makes the fill loop leave the current cursor as it is.
        return nullptr;
    }
}

// Stores or clears the pair of rectangles that PaintCell reads for the feedback. A left side of -1
// means that no feedback is shown. With bSet false the pair is cleared whether or not the
// arguments match it.
void CExtFormulaGridWnd::SetFillTrackingRects(const CRect& rcSource, const CRect& rcTarget, bool bSet)
{
    const CRect S = NormalizedFillRect(rcSource), D = NormalizedFillRect(rcTarget);
    if (S == m_rcFillSource && D == m_rcFillTarget)
    {
        // An unchanged pair, or nothing to clear, returns before the repaint, which avoids
        // needless flicker while the mouse moves.
        if (bSet || m_rcFillSource.left < 0)
            return;
        m_rcFillSource.SetRect(-1, -1, -1, -1);
        m_rcFillTarget.SetRect(-1, -1, -1, -1);
    }
    else if (bSet)
    {
        m_rcFillSource = S;
        m_rcFillTarget = D;
    }
    else
    {
        m_rcFillSource.SetRect(-1, -1, -1, -1);
        m_rcFillTarget.SetRect(-1, -1, -1, -1);
    }
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
}

// Runs the whole drag in a message loop of its own and returns when it ends. False means it never
// began, because the press was not in the range's bottom-right cell; at that point neither the
// feedback nor the capture has been set.
bool CExtFormulaGridWnd::TrackFillHandle(const CRect& rcRange, const CRect&, CPoint ptStart)
{
    const CRect R = NormalizedFillRect(rcRange);
    FILL_TRACK_STATE state;
    state.m_rcRange = R;
    state.m_rcSource = R;
    state.m_rcTarget = R;
    state.m_ptCell = CPoint(R.right, R.bottom);
    if (!GetCellRect(R.right, R.bottom, 0, 0, nullptr, &state.m_rcCell) || !state.m_rcCell.PtInRect(ptStart))
        return false;
    // The handle is copied because dispatched messages may destroy the window, and the loop and
    // the cleanup both test this copy.
    const HWND hWnd = m_hWnd;
    SetFillTrackingRects(state.m_rcSource, state.m_rcTarget, true);
    // The mode is asked for anew at each update, and the last answer is what ApplyFill receives.
    // The release of the button does not ask again, so whatever can change the mode must lead
    // through here.
    const auto fnUpdateCursor = [&]() {
        state.m_nMode = OnQueryFillDragMode();
        if (HCURSOR hCursor = OnQueryFillDragCursor(state.m_nMode, state.m_rcSource, state.m_rcTarget))
            ::SetCursor(hCursor);
    };
    fnUpdateCursor();
    // The hover gives its capture up first: the drag's capture is not the
    // hover's to release.
    EndHover(true);
    CExtMouseCaptureSink::SetCapture(hWnd);

    bool bQuit = false;
    int nQuitCode = 0;
    while (state.m_bLoop && ::IsWindow(hWnd))
    {
        // The capture taken away (WM_CAPTURECHANGED is sent, never queued).
        if (::GetCapture() != hWnd)
            break;
        MSG msg;
        // Messages are looked at without being removed. One that ends the drag can thus stay in
        // the queue and reach its normal handler once this loop has returned; the branches that
        // use up a message remove it themselves.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            RunIdleUpdatesIfEnabled();
            // The idle work above may have peeked at input that came meanwhile:
            // wake for any message in the queue, seen or not.
            ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        bool bRemove = true;
        if (OnFillTrackMessage(state, msg, bRemove))
        {
            if (bRemove)
                ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            continue;
        }
        const bool bOwn = msg.hwnd == hWnd;
        const auto fnRemove = [&msg]() { ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE); };
        switch (msg.message)
        {
        case WM_KILLFOCUS:
            if (bOwn)
            {
                state.m_bLoop = false;
                continue;
            }
            break;
        // These messages end the drag without a fill and remain queued, so a second press or a
        // system command still takes effect afterwards.
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_CONTEXTMENU:
        case WM_SYSCOMMAND:
        case WM_LBUTTONDOWN:
        case WM_CAPTURECHANGED:
            state.m_bLoop = false;
            continue;
        case WM_SETCURSOR:
            fnRemove();
            fnUpdateCursor();
            continue;
        case WM_COMMAND:
            // The high word of wParam is 0 for a menu command and 1 for an accelerator; both end
            // the drag. Control notifications with other codes are dispatched as usual.
            if (msg.wParam < 0x10000 || HIWORD(msg.wParam) == 1)
            {
                state.m_bLoop = false;
                continue;
            }
            break;
        case WM_MOUSEMOVE:
        {
            if (!bOwn)
            {
                state.m_bLoop = false;
                continue;
            }
            fnRemove();
            // The coordinates are signed: with the mouse captured, a point left of or above the
            // client area is negative. 0xFFF6 must be read as -10, not 65526.
            const CPoint pt(short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam)));
            // Moves inside the cell of the last change are dropped before the more costly hit
            // test, so the target is not worked out again until the mouse leaves that cell.
            if (state.m_rcCell.PtInRect(pt))
                continue;
            CExtGridHitTestInfo hit(pt);
            HitTest(hit);
            if (!IsFillDataCell(hit) || CPoint(hit.m_nColNo, hit.m_nRowNo) == state.m_ptCell)
                continue;
            // The cell reached along the range's right column or bottom
            // row directly; any other along the axis whose candidate's
            // centre is nearer.
            CPoint ptReach(hit.m_nColNo, hit.m_nRowNo);
            if (ptReach.x != R.right && ptReach.y != R.bottom)
            {
                const CPoint ptH(ptReach.x, R.bottom), ptV(R.right, ptReach.y);
                CRect rcH, rcV;
                GetCellRect(ptH.x, ptH.y, 0, 0, nullptr, &rcH);
                GetCellRect(ptV.x, ptV.y, 0, 0, nullptr, &rcV);
                const int dx = std::abs(pt.x - rcH.CenterPoint().x);
                const int dy = std::abs(pt.y - rcV.CenterPoint().y);
                ptReach = dx < dy ? ptV : ptH;
            }
            // ptReach now shares its column with the range's right side or its row with the
            // bottom, so at most one side changes, as ApplyFill requires. For columns 2 to 4,
            // reaching column 6 extends the right side, column 3 shrinks it to 2 to 3, and column
            // 1 moves the left side and keeps the right at 4.
            CRect rcTarget(R);
            if (ptReach.x < R.left)
                rcTarget.left = ptReach.x;
            else
                rcTarget.right = ptReach.x;
            if (ptReach.y < R.top)
                rcTarget.top = ptReach.y;
            else
                rcTarget.bottom = ptReach.y;
            if (rcTarget != state.m_rcTarget)
            {
                state.m_rcTarget = rcTarget;
                SetFillTrackingRects(state.m_rcSource, state.m_rcTarget, true);
                state.m_ptCell = CPoint(hit.m_nColNo, hit.m_nRowNo);
                state.m_rcCell = hit.m_rcCell;
                fnUpdateCursor();
            }
            continue;
        }
        case WM_LBUTTONUP:
            if (bOwn)
            {
                fnRemove();
                // Releasing over the original range leaves source and target equal, and nothing is
                // applied. The fill itself waits until the loop has ended and the capture is
                // released.
                state.m_bApply = state.m_rcTarget != state.m_rcSource;
            }
            state.m_bLoop = false;
            continue;
        case WM_MOUSEWHEEL:
            // The wheel is swallowed for the grid, so its cells do not scroll away under the drag.
            // A wheel message for another window ends the drag.
            if (bOwn)
                fnRemove();
            else
                state.m_bLoop = false;
            continue;
        default:
            break;
        }
        if ((msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK) ||
            (msg.message >= WM_LBUTTONDBLCLK && msg.message <= WM_MBUTTONDBLCLK))
        {
            state.m_bLoop = false;
            continue;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
        {
            // Pressing or releasing Ctrl or Shift updates mode and cursor without a mouse move.
            // Any other key ends the drag with no fill and stays queued, so Escape cancels.
            if (bOwn && (msg.wParam == VK_CONTROL || msg.wParam == VK_SHIFT))
            {
                fnRemove();
                fnUpdateCursor();
            }
            else
                state.m_bLoop = false;
            continue;
        }
        // Everything else is dispatched normally, including the paint messages that bring the
        // feedback to the screen.
        if (!AfxPumpMessage())
        {
            // The thread's WM_QUIT: handed on to the loops outside this one.
            bQuit = true;
            nQuitCode = int(AfxGetThreadState()->m_msgCur.wParam);
            break;
        }
    }

    if (::IsWindow(hWnd))
    {
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        ScreenToClient(&ptCursor);
        SetCursorAtPoint(ptCursor);
        // The feedback is cleared before the fill, so that repainting caused by the fill does not
        // draw the inversion over the new contents.
        SetFillTrackingRects(state.m_rcSource, state.m_rcTarget, false);
        if (state.m_bApply)
            ApplyFill(state.m_rcSource, state.m_rcTarget, state.m_nMode);
    }
    // WM_QUIT is posted again only after the cleanup, with its original exit code.
    if (bQuit)
        ::PostQuitMessage(nQuitCode);
    return true;
}

// ---- the fill operations ----------------------------------------------------------------------

bool CExtFormulaGridWnd::ApplyFill(const CRect& rcSource, const CRect& rcTarget, int nMode)
{
    const CRect A = NormalizedFillRect(rcSource), B = NormalizedFillRect(rcTarget);
    const int nDiffering =
        int(A.left != B.left) + int(A.right != B.right) + int(A.top != B.top) + int(A.bottom != B.bottom);
    // Exactly one side may differ. An unchanged target or one that moved on several sides is
    // refused before any cell or the selection is touched.
    if (nDiffering != 1)
        return false;
    // Mode 2 alters no cells and only selects the target. Of the others, mode 0 shifts the
    // references in copied formulas and the rest copy without shifting.
    if (nMode != 2)
    {
        FILL_RANGE_INFO info;
        info.m_rcSource = A;
        info.m_bShiftReferences = nMode == 0;
        info.m_bRecalc = true;
        info.m_bRedraw = true;
        const auto fnFill = [&](const CRect& rcFillTarget, UINT nDirection) {
            info.m_rcTarget = rcFillTarget;
            info.m_nDirection = nDirection;
            FillRange(info);
        };
        // Only the cells added to the source are filled, so the source itself is never erased.
        // Source rows 1 to 3 with target rows 1 to 6 fill rows 4 to 6 downwards.
        if (B.left < A.left)
            fnFill(CRect(B.left, A.top, A.left - 1, A.bottom), FILL_LEFT);
        if (B.top < A.top)
            fnFill(CRect(A.left, B.top, A.right, A.top - 1), FILL_UP);
        // A target pulled inside the source erases what it gave up: source columns 1 to 5 and
        // target columns 1 to 3 clear columns 4 and 5.
        if (B.right < A.right)
        {
            const CExtGridRangeSet ranges(CRect(B.right + 1, A.top, A.right, A.bottom));
            EraseRange(&ranges, true, true, false);
        }
        if (B.bottom < A.bottom)
        {
            const CExtGridRangeSet ranges(CRect(A.left, B.bottom + 1, A.right, A.bottom));
            EraseRange(&ranges, true, true, false);
        }
        if (A.right < B.right)
            fnFill(CRect(A.right + 1, A.top, B.right, A.bottom), FILL_RIGHT);
        if (A.bottom < B.bottom)
            fnFill(CRect(A.left, A.bottom + 1, A.right, B.bottom), FILL_DOWN);
    }
    SelectRange(B, true, false, false);
    // The focus goes to the bottom-right cell of the new selection, the one that carries the fill
    // handle.
    SetFocusCell(CPoint(B.right, B.bottom), true, true, false, true);
    return true;
}

// Repeats the source over the target in tiles, starting at the side next to the source. An unknown
// direction is refused before anything is erased; a copy that fails later returns false with the
// target already erased, the earlier tiles in place, and no recalculation or redraw.
bool CExtFormulaGridWnd::FillRange(const FILL_RANGE_INFO& info)
{
    const UINT nDirection = info.m_nDirection;
    if (nDirection != FILL_UP && nDirection != FILL_LEFT && nDirection != FILL_RIGHT && nDirection != FILL_DOWN)
        return false;
    const CRect S = NormalizedFillRect(info.m_rcSource), D = NormalizedFillRect(info.m_rcTarget);
    const CExtGridRangeSet rangesTarget(D);
    EraseRange(&rangesTarget, true, false, false);
    // The sides are inclusive, so 1 is added to get the number of columns and rows in a full tile.
    const LONG nWidth = S.Width() + 1, nHeight = S.Height() + 1;
    const BYTE nOptions = info.m_bShiftReferences ? for_each_dup_rect_area_t::SHIFT_REFERENCES : 0;
    const auto fnCopy = [&](const CRect& rcTile, const CRect& rcFrom) {
        const CExtGridRangeSet rangesFrom(rcFrom);
        for_each_dup_rect_area_t walker(*this, rangesFrom, rcTile.left - rcFrom.left, rcTile.top - rcFrom.top,
                                        nOptions);
        return walker.Walk();
    };
    switch (nDirection)
    {
    case FILL_DOWN:
        // Source rows 1 to 3 and target rows 4 to 8 make two tiles: 4 to 6 from 1 to 3, then 7 to
        // 8 from 1 to 2. The last, cut tile takes the first rows of the source.
        for (LONG nTop = D.top; nTop <= D.bottom; nTop += nHeight)
        {
            const LONG nBottom = std::min(nTop + nHeight - 1, LONG(D.bottom));
            if (!fnCopy(CRect(D.left, nTop, D.right, nBottom), CRect(S.left, S.top, S.right, S.top + nBottom - nTop)))
                return false;
        }
        break;
    case FILL_UP:
        // Upwards the tiles are counted from the bottom, and a cut tile takes the last rows of the
        // source. Source rows 6 to 8 and target rows 1 to 5 give 3 to 5 from 6 to 8, then 1 to 2
        // from 7 to 8.
        for (LONG nBottom = D.bottom; nBottom >= D.top; nBottom -= nHeight)
        {
            const LONG nTop = std::max(nBottom - nHeight + 1, LONG(D.top));
            if (!fnCopy(CRect(D.left, nTop, D.right, nBottom),
                        CRect(S.left, S.bottom - (nBottom - nTop), S.right, S.bottom)))
                return false;
        }
        break;
    case FILL_RIGHT:
        // Source columns 2 to 3 and target columns 4 to 6 give 4 to 5 from 2 to 3, then column 6
        // from column 2.
        for (LONG nLeft = D.left; nLeft <= D.right; nLeft += nWidth)
        {
            const LONG nRight = std::min(nLeft + nWidth - 1, LONG(D.right));
            if (!fnCopy(CRect(nLeft, D.top, nRight, D.bottom), CRect(S.left, S.top, S.left + nRight - nLeft, S.bottom)))
                return false;
        }
        break;
    default: // FILL_LEFT
        // Source columns 5 to 6 and target columns 2 to 4 give 3 to 4 from 5 to 6, then column 2
        // from column 6, so the pattern continues unbroken away from the source.
        for (LONG nRight = D.right; nRight >= D.left; nRight -= nWidth)
        {
            const LONG nLeft = std::max(nRight - nWidth + 1, LONG(D.left));
            if (!fnCopy(CRect(nLeft, D.top, nRight, D.bottom),
                        CRect(S.right - (nRight - nLeft), S.top, S.right, S.bottom)))
                return false;
        }
        break;
    }
    // Recalculation runs once, after the last tile, so formulas that refer to other filled cells
    // find them in place.
    if (info.m_bRecalc)
        RecalcRange(&rangesTarget, false);
    if (info.m_bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    return true;
}
