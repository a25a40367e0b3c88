// CExtFormulaGridWnd: the frames of the references of the formula being
// edited, drawn over the cells they name (a tint, outlines, corner squares
// and the marching dashes of the live reference), and the cursor over them.
#include "toolkit/formula/formula_grid_wnd.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_inplace_edit.h"
#include "toolkit/formula/formula_item.h"

namespace {

// Both ends count as inside, unlike CRect::PtInRect: left 2 and right 4 hold columns 2, 3 and 4.
// The rectangle must be normalized first, since one with left greater than right holds no cell.
bool FrameRectHoldsCell(const CRect& rc, int nColumn, int nRow)
{
    return nColumn >= rc.left && nColumn <= rc.right && nRow >= rc.top && nRow <= rc.bottom;
}

// The dashes of one side of a live frame: a line nThickness across, from
// nFrom to nTo along the side, dashed where ((position + nShift) modulo
// the period) falls below the dash length.
void PaintFrameDashes(CDC& dc, bool bVertical, int nAcross, int nThickness, int nFrom, int nTo, int nShift, int nPeriod,
                      int nLength, COLORREF clr)
{
    // Positions are the caller's coordinates, not offsets in the cell, so neighbouring cells
    // continue one another's pattern. With a period of 6, a length of 4, no shift and a side from
    // 10 to 20, positions 12 to 15 are one dash, and 18 and 19 a dash cut short by the end of the
    // side.
    for (int nPos = nFrom; nPos < nTo; ++nPos)
    {
        int nModulo = (nPos + nShift) % nPeriod;
        // The remainder takes the sign of the dividend in C++. A shift of -nPhase can make it
        // negative, and -1 with a period of 6 has to become 5, or the pattern would break.
        if (nModulo < 0)
            nModulo += nPeriod;
        if (nModulo >= nLength)
            continue;
        int nRun = 1;
        while (nPos + nRun < nTo && nModulo + nRun < nLength)
            ++nRun;
        if (bVertical)
            dc.FillSolidRect(nAcross, nPos, nThickness, nRun, clr);
        else
            dc.FillSolidRect(nPos, nAcross, nRun, nThickness, clr);
        nPos += nRun - 1;
    }
}

} // namespace

// Draws only the part of the frames that falls into the one cell given, C being its rectangle; a
// whole frame comes about as its cells are painted in turn. Items are painted in list order, a
// later one over an earlier one.
void CExtFormulaGridWnd::PaintReferenceFrames(CDC& dc, int nColumn, int nRow, const CRect& C)
{
    if ((m_dwFormulaStyle & FGS_FRAME_REFERENCES) == 0 || m_pDataManager == nullptr)
        return;
    bool bAnimated = false;
    int nPhase = 0;
    if (!QueryFormulaEditorState(bAnimated, nPhase))
        return;
    CExtFormulaDataManager& manager = *m_pDataManager;
    if (manager.m_listDisplayedReferences.IsEmpty())
        return;
    if ((manager.m_nFrameOptions & 3) == 0 && manager.m_nFillAlphaSet == 0 && manager.m_nFillAlphaRect == 0 &&
        manager.m_nSelectionBegin < 0)
        return;
    CSize E, T, t, Q, q, sizeLine, F;
    GetFrameMetrics(E, T, t, Q, q, sizeLine, F);
    // FillSolidRect leaves its colour behind as the background colour of the device context, so
    // the old one is kept here and put back after the loop. The loop skips items with continue,
    // not return, to reach that line.
    const COLORREF clrOldBack = dc.GetBkColor();
    const int nLastColumn = GetInnerColumnCount() - 1, nLastRow = GetInnerRowCount() - 1;
    for (POSITION pos = manager.m_listDisplayedReferences.GetHeadPosition(); pos != nullptr;)
    {
        const CExtFormulaItem* pNode = manager.m_listDisplayedReferences.GetNext(pos);
        if (pNode == nullptr)
            continue;
        const COLORREF clr = pNode->m_clr != COLORREF(-1) ? pNode->m_clr : GetGridColor(COLOR_WINDOWTEXT);
        const auto fnTint = [&](BYTE nAlpha) {
            if (nAlpha == 0)
                return;
            if (CExtBitmap* pImage = manager.GetColorImage(clr))
                pImage->AlphaBlendAll(dc.GetSafeHdc(), C, nAlpha);
        };
        // A negative left marks a reference kept in m_ranges instead of m_rcReference. It is
        // tested before normalizing, which could move another value into left.
        if (pNode->m_rcReference.left < 0)
        {
            // A set of rectangles: touching rectangles share one outline.
            const CExtGridRangeSet& ranges = pNode->m_ranges;
            if (!ranges.ContainsCell(CPoint(nColumn, nRow)))
                continue;
            // Blended once, before the rectangles are gone through, so a cell held by two
            // overlapping rectangles is not tinted twice.
            fnTint(manager.m_nFillAlphaSet);
            if ((manager.m_nFrameOptions & 1) == 0)
                continue;
            const INT_PTR nCount = ranges.GetSize();
            for (INT_PTR i = 0; i < nCount; ++i)
            {
                CRect rc = ranges[i];
                rc.NormalizeRect();
                if (!FrameRectHoldsCell(rc, nColumn, nRow))
                    continue;
                // Whether the cell beyond an edge lies in another rectangle.
                const auto fnShared = [&](int nOtherColumn, int nOtherRow) {
                    if (nCount == 1)
                        return false;
                    for (INT_PTR j = 0; j < nCount; ++j)
                    {
                        CRect rcOther = ranges[j];
                        rcOther.NormalizeRect();
                        if (j != i && FrameRectHoldsCell(rcOther, nOtherColumn, nOtherRow))
                            return true;
                    }
                    return false;
                };
                // A side is left out where the neighbouring cell belongs to another rectangle of
                // the set. With columns 1 to 2 and 3 to 4 over the same rows, column 2 gets no
                // right line and column 3 no left line. The test for column 0 keeps the lookup
                // inside the sheet.
                if (nColumn == rc.left && (nColumn == 0 || !fnShared(nColumn - 1, nRow)))
                    dc.FillSolidRect(C.left, C.top, t.cx, C.Height(), clr);
                if (nRow == rc.top && (nRow == 0 || !fnShared(nColumn, nRow - 1)))
                    dc.FillSolidRect(C.left, C.top, C.Width(), t.cy, clr);
                if (nColumn == rc.right && (nColumn == nLastColumn || !fnShared(nColumn + 1, nRow)))
                    dc.FillSolidRect(C.right - E.cx - t.cx + 1, C.top, t.cx, C.Height(), clr);
                if (nRow == rc.bottom && (nRow == nLastRow || !fnShared(nColumn, nRow + 1)))
                    dc.FillSolidRect(C.left, C.bottom - E.cy - t.cy + 1, C.Width(), t.cy, clr);
            }
            continue;
        }
        CRect R(pNode->m_rcReference);
        R.NormalizeRect();
        if (!FrameRectHoldsCell(R, nColumn, nRow))
            continue;
        fnTint(manager.m_nFillAlphaRect);
        const bool bLive =
            bAnimated && manager.m_nSelectionBegin == pNode->m_nBegin && manager.m_nSelectionEnd == pNode->m_nEnd;
        // A gap or length of zero or less gives period 0, which turns the dashes off.
        // PaintFrameDashes takes a remainder by the period, so it must not be called with 0.
        const LONG nPeriod =
            manager.m_nDashGap > 0 && manager.m_nDashLength > 0 ? manager.m_nDashGap + manager.m_nDashLength : 0;
        const bool bHot = pNode == manager.m_pHotReference && (m_dwFormulaStyle & FGS_TRACK_REFERENCES) != 0;
        if ((manager.m_nFrameOptions & 2) != 0 || (bLive && nPeriod > 0))
        {
            const CSize L = bHot ? T : t;
            const CSize D(manager.m_nDashThickness[0], manager.m_nDashThickness[1]);
            const bool bDashes = bLive && nPeriod > 0;
            const int nLength = int(manager.m_nDashLength);
            // The four sides are tested one by one, not as alternatives: a reference to a single
            // cell is left, top, right and bottom at once.
            if (nColumn == R.left)
            {
                dc.FillSolidRect(C.left, C.top, L.cx, C.Height() - E.cy, clr);
                // The sign of the phase sets the direction as it grows. With a period of 6, a dash
                // that starts at 12 for phase 0 starts at 13 for phase 1 with -nPhase, and at 11
                // with +nPhase. The signs of the four sides make the dashes run counterclockwise.
                if (bDashes) // down the left side
                    PaintFrameDashes(dc, true, C.left + L.cx, D.cx, C.top, C.bottom - E.cy, -nPhase, nPeriod, nLength,
                                     clr);
            }
            if (nRow == R.top)
            {
                dc.FillSolidRect(C.left, C.top, C.Width() - E.cx, L.cy, clr);
                if (bDashes) // left along the top
                    PaintFrameDashes(dc, false, C.top + L.cy, D.cy, C.left, C.right - E.cx, nPhase, nPeriod, nLength,
                                     clr);
            }
            if (nColumn == R.right)
            {
                dc.FillSolidRect(C.right - L.cx - E.cx + 1, C.top, L.cx, C.Height() - E.cy, clr);
                // The thickness of the dashes is subtracted as well, to place them inside the
                // solid line as on the other sides. With C.right 100, E.cx 1, L.cx 2 and D.cx 1
                // the line covers 98 and 99 and the dashes 97.
                if (bDashes) // up the right side
                    PaintFrameDashes(dc, true, C.right - L.cx - E.cx + 1 - D.cx, D.cx, C.top, C.bottom - E.cy, nPhase,
                                     nPeriod, nLength, clr);
            }
            if (nRow == R.bottom)
            {
                dc.FillSolidRect(C.left, C.bottom - L.cy - E.cy + 1, C.Width() - E.cx, L.cy, clr);
                if (bDashes) // right along the bottom
                    PaintFrameDashes(dc, false, C.bottom - L.cy - E.cy + 1 - D.cy, D.cy, C.left, C.right - E.cx,
                                     -nPhase, nPeriod, nLength, clr);
            }
        }
        // The squares are drawn with or without the outline above. The zones in
        // HookEditLoopMessage have size Q throughout, so a square takes the size of its zone once
        // its frame is hot.
        if ((m_dwFormulaStyle & FGS_TRACK_REFERENCES) != 0)
        {
            // The corner squares, where the corner zones are.
            const CSize S = bHot ? Q : q;
            if (nColumn == R.left && nRow == R.top)
                dc.FillSolidRect(C.left, C.top, S.cx, S.cy, clr);
            if (nColumn == R.right && nRow == R.top)
                dc.FillSolidRect(C.right - E.cx - S.cx + 1, C.top, S.cx, S.cy, clr);
            if (nColumn == R.left && nRow == R.bottom)
                dc.FillSolidRect(C.left, C.bottom - E.cy - S.cy + 1, S.cx, S.cy, clr);
            if (nColumn == R.right && nRow == R.bottom)
                dc.FillSolidRect(C.right - E.cx - S.cx + 1, C.bottom - E.cy - S.cy + 1, S.cx, S.cy, clr);
        }
    }
    dc.SetBkColor(clrOldBack);
}

// Shows the cursor for the edges that HookEditLoopMessage stored last in m_nHotEdges. Outside the
// data cells, without a formula editor or without displayed references the base class decides.
bool CExtFormulaGridWnd::SetReferenceFrameCursor(const CExtGridHitTestInfo& hit)
{
    bool bAnimated = false;
    int nPhase = 0;
    const bool bDataCell = !hit.HitsNoItem() && hit.GetAreaColumnType() == 0 && hit.GetAreaRowType() == 0 &&
                           (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) != 0;
    if (!bDataCell || m_pDataManager == nullptr || m_pDataManager->m_listDisplayedReferences.IsEmpty() ||
        !QueryFormulaEditorState(bAnimated, nPhase))
        return CExtNSB<CExtPPVW<CExtGridWnd>>::SetCursorForHit(hit);
    ::SetCursor(GetReferenceEdgesCursor(m_pDataManager->m_nHotEdges));
    return true;
}

// The bits 1, 2, 4 and 8 stand for left, top, right and bottom. A corner joins one of each
// direction: 3 and 12 give the NWSE cursor, 6 and 9 the NESW one. Bits of one direction only, such
// as 1, give the move cursor, and 0 the arrow.
HCURSOR CExtFormulaGridWnd::GetReferenceEdgesCursor(UINT nEdges)
{
    const auto fnOr = [](HCURSOR hCursor, LPCTSTR pszSystem) {
        return hCursor != nullptr ? hCursor : ::LoadCursor(nullptr, pszSystem);
    };
    const bool bLeft = (nEdges & 1) != 0, bTop = (nEdges & 2) != 0, bRight = (nEdges & 4) != 0,
               bBottom = (nEdges & 8) != 0;
    const bool bHorizontal = bLeft || bRight, bVertical = bTop || bBottom;
    if (bHorizontal != bVertical)
        return fnOr(m_hCursorMove, IDC_SIZEALL);
    if ((bLeft && bTop) || (bRight && bBottom))
        return fnOr(m_hCursorSizeNWSE, IDC_SIZENWSE);
    if ((bLeft && bBottom) || (bRight && bTop))
        return fnOr(m_hCursorSizeNESW, IDC_SIZENESW);
    return ::LoadCursor(nullptr, IDC_ARROW);
}

// Both results are reset first, so a caller that gets false still has defined values.
// DYNAMIC_DOWNCAST passes a null on, so a missing editor needs no test of its own.
bool CExtFormulaGridWnd::QueryFormulaEditorState(bool& bAnimated, int& nPhase)
{
    bAnimated = false;
    nPhase = 0;
    CExtFormulaInplaceEdit* pEditor =
        DYNAMIC_DOWNCAST(CExtFormulaInplaceEdit, CWnd::FromHandlePermanent(GetActiveEditorHwnd()));
    if (pEditor == nullptr)
        return false;
    bAnimated = (pEditor->GetFormulaEditState() & CExtFormulaInplaceEdit::FIE_LIVE_REFERENCE) != 0;
    nPhase = pEditor->GetDashPhase();
    return true;
}

// ---- the editing loop's hook: hot frames, frame drags and pointing ----------------------------

bool CExtFormulaGridWnd::HookEditLoopMessage(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType,
                                             int nRowType, const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor,
                                             CExtGridCell* pCell, HWND hWndEditor, const MSG& msg, bool& bRemove)
{
    // The message is still in the queue when this runs. Where it is taken out here, bRemove is set
    // to false, so that the editing loop does not remove a later one in its place.
    CExtFormulaInplaceEdit* pEditor = DYNAMIC_DOWNCAST(CExtFormulaInplaceEdit, CWnd::FromHandlePermanent(hWndEditor));
    if (pCell == nullptr || !pCell->IsKindOf(RUNTIME_CLASS(CExtFormulaGridCell)) || pEditor == nullptr)
        return CExtNSB<CExtPPVW<CExtGridWnd>>::HookEditLoopMessage(nColumnPos, nRowPos, nColumn, nRow, nColumnType,
                                                                   nRowType, rcItem, rcCell, rcEditor, pCell,
                                                                   hWndEditor, msg, bRemove);
    // 1. The function list's own messages.
    if (CExtNSB<CExtFormulaInplaceListBox>* pList = pEditor->GetFunctionList(false))
    {
        const HWND hWndList = pList->GetSafeHwnd();
        if (hWndList != nullptr && ::IsWindowVisible(hWndList) && msg.hwnd != nullptr &&
            (msg.hwnd == hWndList || ::IsChild(hWndList, msg.hwnd)))
        {
            bRemove = false;
            AfxPumpMessage();
            return true;
        }
    }
    // 2. The mouse over the grid or its parent.
    if (msg.message != WM_SETCURSOR && msg.message != WM_MOUSEACTIVATE && msg.message != WM_MOUSEMOVE &&
        msg.message != WM_LBUTTONDOWN)
        return false;
    if (msg.hwnd != m_hWnd && msg.hwnd != ::GetParent(m_hWnd))
        return false;
    // 3. The cell under the cursor.
    CPoint pt;
    ::GetCursorPos(&pt);
    // The position is taken from the screen, because the message may belong to the parent, whose
    // client coordinates differ from the grid's.
    ScreenToClient(&pt);
    CExtGridHitTestInfo hit(pt);
    HitTest(hit);
    if (hit.HitsNoItem() || hit.m_nColNo < 0 || hit.m_nRowNo < 0)
        return false;
    const int nHitColumnType = hit.GetAreaColumnType(), nHitRowType = hit.GetAreaRowType();
    if (nHitColumnType != 0 && nHitRowType != 0)
        return false;
    const bool bHeader = nHitColumnType != 0 || nHitRowType != 0;
    // Over a header, a bit of the low byte above the lowest four ends the matter: flags of 0x13
    // leave 0x10 and return false, while 0x03 passes.
    if (bHeader && (hit.m_dwAreaFlags & 0xFF) & ~DWORD(0x0F))
        return false;
    CExtFormulaDataManager* pManager = GetDataManager();
    if (pManager == nullptr)
        return false;
    // 4. The hot state cleared, then found again.
    CExtFormulaItem* const pOldHot = pManager->m_pHotReference;
    const CRect rcOldHot = pManager->m_rcHotReference;
    pManager->m_nHotEdges = 0;
    pManager->m_pHotReference = nullptr;
    // The same values are set each time, so two moves in a row that hit no zone compare equal and
    // cause no repaint.
    pManager->m_rcHotReference.SetRect(-32767, -32767, -32767, -32767);
    const bool bReferences = !pManager->m_listDisplayedReferences.IsEmpty();
    const auto fnRunPointing = [&]() {
        // The press leaves the queue before the pointing loop reads it.
        MSG msgTaken;
        ::PeekMessage(&msgTaken, msg.hwnd, msg.message, msg.message, PM_REMOVE);
        bRemove = false;
        return pEditor->PointAtCell(hit);
    };
    if (!bReferences)
    {
        // 7. Without references only a press acts.
        return msg.message == WM_LBUTTONDOWN && fnRunPointing();
    }
    // 5. Corner zones first, then the edges.
    if (!bHeader)
    {
        CSize E, T, t, Q, q, sizeLine, F;
        GetFrameMetrics(E, T, t, Q, q, sizeLine, F);
        const CRect& C = hit.m_rcCell;
        const int nC = hit.m_nColNo, nR = hit.m_nRowNo;
        // The search stops at the first item with a zone under the cursor, so the earlier item of
        // the list wins where frames overlap.
        for (POSITION pos = pManager->m_listDisplayedReferences.GetHeadPosition();
             pos != nullptr && pManager->m_pHotReference == nullptr;)
        {
            CExtFormulaItem* pNode = pManager->m_listDisplayedReferences.GetNext(pos);
            if (pNode == nullptr || pNode->m_rcReference.left < 0)
                continue;
            CRect R(pNode->m_rcReference);
            R.NormalizeRect();
            if (!FrameRectHoldsCell(R, nC, nR))
                continue;
            // The order counts, since the first match ends the search: corners overlap the edge
            // strips and must come before them. The added 1 suits PtInRect, which leaves out right
            // and bottom: with C.right 100, E.cx 1 and Q.cx 5 the corner zone goes from 95 to 100
            // and holds 95 to 99.
            const struct
            {
                bool bHolds;
                CRect rc;
                BYTE nEdges;
            } arrZones[] = {
                {nC == R.left && nR == R.top, CRect(C.left, C.top, C.left + Q.cx, C.top + Q.cy), 3},
                {nC == R.right && nR == R.top,
                 CRect(C.right - E.cx - Q.cx + 1, C.top, C.right - E.cx + 1, C.top + Q.cy), 6},
                {nC == R.left && nR == R.bottom,
                 CRect(C.left, C.bottom - E.cy - Q.cy + 1, C.left + Q.cx, C.bottom - E.cy + 1), 9},
                {nC == R.right && nR == R.bottom,
                 CRect(C.right - E.cx - Q.cx + 1, C.bottom - E.cy - Q.cy + 1, C.right - E.cx + 1, C.bottom - E.cy + 1),
                 12},
                {nC == R.left, CRect(C.left, C.top, C.left + T.cx, C.bottom), 1},
                {nR == R.top, CRect(C.left, C.top, C.right, C.top + T.cy), 2},
                {nC == R.right, CRect(C.right - T.cx - E.cx + 1, C.top, C.right - E.cx + 1, C.bottom), 4},
                {nR == R.bottom, CRect(C.left, C.bottom - T.cy - E.cy + 1, C.right, C.bottom - E.cy + 1), 8},
            };
            for (const auto& zone : arrZones)
            {
                if (zone.bHolds && zone.rc.PtInRect(pt))
                {
                    pManager->m_pHotReference = pNode;
                    pManager->m_rcHotReference = zone.rc;
                    pManager->m_nHotEdges = zone.nEdges;
                    break;
                }
            }
        }
    }
    // 6. The answers.
    const bool bHot = pManager->m_pHotReference != nullptr;
    switch (msg.message)
    {
    case WM_SETCURSOR:
        ::SetCursor(GetReferenceEdgesCursor(pManager->m_nHotEdges));
        return true;
    case WM_MOUSEMOVE:
        // The rectangle tells a move between two zones of one frame, the pointer a move to another
        // frame. The whole window is repainted, since a hot frame changes along its full border.
        if (pManager->m_rcHotReference != rcOldHot || pManager->m_pHotReference != pOldHot)
        {
            Invalidate();
            ::SetCursor(GetReferenceEdgesCursor(pManager->m_nHotEdges));
            return true;
        }
        return bHot;
    case WM_LBUTTONDOWN:
        // Headers have no zones, so a press on one is a pointing press, as is one inside a
        // reference away from its edges.
        if (!bHot)
            return fnRunPointing();
        if (!bHeader)
        {
            MSG msgTaken;
            ::PeekMessage(&msgTaken, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            bRemove = false;
            pEditor->TrackReferenceFrame(hit);
        }
        return true;
    default: // WM_MOUSEACTIVATE
        return bHot;
    }
}
