// A grid base window for the window tests: a child of a plain test window,
// its bars hidden (they take no room, scrolling still works), counting its
// layouts, with per-column widths on demand, refusals of selection and focus
// changes, and a stand-in for an in-place editor; for the walk it records the
// cells it paints, stops at a given column and row, answers the empty area's
// grid lines and takes a paint manager of the test's.
#pragma once

#include "toolkit/grid/grid_base_wnd.h"

#include <functional>
#include <vector>

class CTestGridWnd : public CExtGridBaseWnd
{
public:
    int m_nUpdateCalls = 0;
    int m_nCancelModes = 0;
    int m_nSelectionChanges = 0;
    int m_nFocusChanges = 0;
    bool m_bRefuseSelection = false;
    bool m_bRefuseFocus = false;
    // When set, CanChangeFocus turns every flag off.
    bool m_bClearFocusFlags = false;
    // Per-column widths (index by column); empty: the default width.
    std::vector<int> m_vecWidths;
    // The join span of a cell; empty: (1, 1).
    std::function<CSize(int, int)> m_fnJoinSpan;
    // Answers for a virtual direction.
    bool m_bMoreBackward = false;
    bool m_bMoreForward = false;
    // When set, the horizontal page in items: 6 before column 10, 2 from
    // there on (a page that depends on the position).
    bool m_bPageByPosition = false;
    // The notification flags seen by each scroll-bar update.
    std::vector<DWORD> m_vecNotifyFlagsSeen;
    // When x is 0 or more, the scroll positions the grid reads.
    CPoint m_ptForcedPositions{-1, -1};
    // A cell PaintCell received.
    struct PaintedCell
    {
        DWORD dwArea;
        int nColumn, nRow;
        DWORD dwMarks;
        CRect rcCell;
        int nColumnPos, nRowPos;
    };
    // When set, AdjustCellRects moves the cell rectangle's left edge right
    // by 1.
    bool m_bIndentCells = false;
    std::vector<PaintedCell> m_vecPainted;
    // Columns and rows at or past these lie past the data's end (-1: none).
    int m_nEndColumn = -1;
    int m_nEndRow = -1;
    // When 0 or more, the inner row count answered (a virtual grid's rows
    // at hand; the base answers -1 in the virtual mode).
    int m_nVirtualRows = -1;
    // The empty area's six line flags and the phantom extents.
    bool m_arrEmptyLines[6] = {};
    CSize m_sizePhantom{0, 0};
    CExtPaintManager* m_pPaintManager = nullptr;
    // Extra space before and after every row.
    int m_nRowSpaceBefore = 0;
    int m_nRowSpaceAfter = 0;
    // The extra-space calls: phase, row, item and cell rectangles.
    struct ExtraSpaceCall
    {
        int nPhase, nRow;
        CRect rcItem, rcCell;
    };
    std::vector<ExtraSpaceCall> m_vecExtraSpace;

    bool CreateIn(HWND hParent, DWORD dwItemStyle, int cx, int cy)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, cx, cy), 1, dwItemStyle,
                      WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    }
    void SetEditor(HWND hWnd) { m_hWndInplaceEditor = hWnd; }
    void SetEnabledCommands(DWORD dwCommands) { m_dwEnabledCommands = dwCommands; }
    void SetTrackingMode(int nMode) { m_nTrackingMode = nMode; }
    // The clicks handed to the cell (button, event), the drag starts (the
    // drag-start cell), and whether a press on a selection may drag.
    std::vector<std::pair<int, int>> m_vecClicks;
    std::vector<CPoint> m_vecDrags;
    bool m_bDragSource = false;
    bool HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt) override
    {
        m_vecClicks.emplace_back(nButton, nEvent);
        return CExtGridBaseWnd::HandleCellMouseClick(nButton, nEvent, nFlags, pt);
    }
    bool IsDragSelectEnabled() override { return m_bDragSource; }
    void BeginDrag(const CExtGridHitTestInfo& hit) override { m_vecDrags.emplace_back(hit.m_nColNo, hit.m_nRowNo); }
    // The commands ExecuteAccelCommand was asked to carry out.
    std::vector<DWORD> m_vecCommandsRun;
    // The cells BeginInplaceEdit was asked to edit.
    std::vector<CPoint> m_vecEditsBegun;
    // When set, every command carried out succeeds.
    bool m_bCommandsSucceed = false;
    bool ExecuteAccelCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bExecute) override
    {
        if (pCmdUI == nullptr && bExecute)
            m_vecCommandsRun.push_back(dwCommand);
        const bool bResult = CExtGridBaseWnd::ExecuteAccelCommand(dwCommand, pCmdUI, bExecute);
        return pCmdUI == nullptr && m_bCommandsSucceed ? true : bResult;
    }
    bool BeginInplaceEdit(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType, int nRowType,
                          const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor, bool bReplace, LPCTSTR pszText,
                          HWND hWndParent) override
    {
        m_vecEditsBegun.emplace_back(nColumn, nRow);
        return CExtGridBaseWnd::BeginInplaceEdit(nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem,
                                                 rcCell, rcEditor, bReplace, pszText, hWndParent);
    }
    const CRect& CachedClientRect() const { return m_rcClientCache; }
    const CRect& StoredFrozenCounts() const { return m_rcFrozen; }
    CArray<CRect, const CRect&>& SelectionList() { return m_arrSelection; }

    void UpdateScrollBars() override
    {
        ++m_nUpdateCalls;
        m_vecNotifyFlagsSeen.push_back(m_dwNotifyFlags);
        CExtGridBaseWnd::UpdateScrollBars();
    }
    int GetColumnExtent(int nColumn, int& nBefore, int& nAfter) override
    {
        if (nColumn >= 0 && nColumn < static_cast<int>(m_vecWidths.size()))
        {
            nBefore = nAfter = 0;
            return m_vecWidths[static_cast<size_t>(nColumn)];
        }
        return CExtGridBaseWnd::GetColumnExtent(nColumn, nBefore, nAfter);
    }
    int GetRowExtent(int nRow, int& nBefore, int& nAfter) override
    {
        const int nExtent = CExtGridBaseWnd::GetRowExtent(nRow, nBefore, nAfter);
        nBefore = m_nRowSpaceBefore;
        nAfter = m_nRowSpaceAfter;
        return nExtent + m_nRowSpaceBefore + m_nRowSpaceAfter;
    }
    void PaintRowExtraSpace(int nPhase, CDC&, const RECT& rcItem, const RECT& rcCell, int, int nRow, const RECT&, DWORD,
                            bool) override
    {
        m_vecExtraSpace.push_back({nPhase, nRow, CRect(rcItem), CRect(rcCell)});
    }
    CSize GetJoinSpan(int nColumn, int nRow, int nColumnType, int nRowType) override
    {
        return m_fnJoinSpan ? m_fnJoinSpan(nColumn, nRow)
                            : CExtGridBaseWnd::GetJoinSpan(nColumn, nRow, nColumnType, nRowType);
    }
    bool QueryVirtualBackward(bool) override { return m_bMoreBackward; }
    bool QueryVirtualForward(bool) override { return m_bMoreForward; }
    CSize CalcPageSizeInItems(int nDirection) override
    {
        CSize size = CExtGridBaseWnd::CalcPageSizeInItems(nDirection);
        if (m_bPageByPosition)
            size.cx = GetScrollBarPos(SB_HORZ, false) < 10 ? 6 : 2;
        return size;
    }
    CPoint GetScrollPositions() override
    {
        return m_ptForcedPositions.x >= 0 ? m_ptForcedPositions : CExtGridBaseWnd::GetScrollPositions();
    }
    void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override
    {
        m_vecPainted.push_back({dwAreaCode, nColumn, nRow, dwMarks, CRect(rcCell), nColumnPos, nRowPos});
        CExtGridBaseWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode,
                                   dwMarks);
    }
    void AdjustCellRects(int nColumn, int nRow, int nColumnType, int nRowType, RECT& rcItem, RECT& rcCell) override
    {
        CExtGridBaseWnd::AdjustCellRects(nColumn, nRow, nColumnType, nRowType, rcItem, rcCell);
        if (m_bIndentCells)
            ++rcCell.left;
    }
    bool StopWalkAtColumn(int nColumn, void*) override { return m_nEndColumn >= 0 && nColumn >= m_nEndColumn; }
    bool StopWalkAtRow(int nRow, void*) override { return m_nEndRow >= 0 && nRow >= m_nEndRow; }
    int GetInnerRowCount() override
    {
        return m_nVirtualRows >= 0 ? m_nVirtualRows : CExtGridBaseWnd::GetInnerRowCount();
    }
    void QueryEmptyAreaGridLines(bool& b1, bool& b2, bool& b3, bool& b4, bool& b5, bool& b6, int& nWidth,
                                 int& nHeight) override
    {
        b1 = m_arrEmptyLines[0];
        b2 = m_arrEmptyLines[1];
        b3 = m_arrEmptyLines[2];
        b4 = m_arrEmptyLines[3];
        b5 = m_arrEmptyLines[4];
        b6 = m_arrEmptyLines[5];
        nWidth = m_sizePhantom.cx;
        nHeight = m_sizePhantom.cy;
    }
    CExtPaintManager* GetPaintManager() override
    {
        return m_pPaintManager != nullptr ? m_pPaintManager : CExtGridBaseWnd::GetPaintManager();
    }
    bool CanChangeSelection() override { return !m_bRefuseSelection; }
    void OnSelectionChange() override { ++m_nSelectionChanges; }
    bool CanChangeFocus(const CPoint&, const CPoint&, bool& bEnsureColumn, bool& bEnsureRow, bool& bSelectFocus,
                        bool& bInvalidate) override
    {
        if (m_bClearFocusFlags)
            bEnsureColumn = bEnsureRow = bSelectFocus = bInvalidate = false;
        return !m_bRefuseFocus;
    }
    void OnFocusChange(const CPoint&, const CPoint&) override { ++m_nFocusChanges; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CANCELMODE)
            ++m_nCancelModes;
        return CExtGridBaseWnd::WindowProc(message, wParam, lParam);
    }
};
