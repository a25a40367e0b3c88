// A grid base window for the window tests: a child of a plain test window,
// its bars hidden (they take no room, scrolling still works), counting its
// layouts, with per-column widths on demand, refusals of selection and focus
// changes, and a stand-in for an in-place editor.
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

    bool CreateIn(HWND hParent, DWORD dwItemStyle, int cx, int cy)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, cx, cy), 1, dwItemStyle,
                      WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    }
    void SetEditor(HWND hWnd) { m_hWndInplaceEditor = hWnd; }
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
