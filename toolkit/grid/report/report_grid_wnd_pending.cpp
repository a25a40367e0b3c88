// The report grid's companion windows, context menu, commands, saved state
// and row painting: neutral answers until they are built. No companion
// window is made, no menu is tracked, nothing is saved or loaded, and rows
// are painted as the tree grid paints them.
#include "toolkit/grid/report/report_grid_wnd.h"

// Answers the hooks that the column registry calls and passes painting and header drag hit tests
// on to the tree grid. AddColumn, RenameColumn and column removal report through OnCategoryAdded
// and OnCategoryRemoved, and activation and removal through RefillColumnChooser; their bodies are
// empty, so those calls change nothing. The only member read here is m_pContextColumn.
void CExtReportGridWnd::PlaceColumnChooser() {}

CWnd* CExtReportGridWnd::CreateColumnChooser()
{
    return nullptr;
}

CWnd* CExtReportGridWnd::CreateCategoryComboBox()
{
    return nullptr;
}

CWnd* CExtReportGridWnd::CreateGroupArea()
{
    return nullptr;
}

void CExtReportGridWnd::OnCategoryAdded(LPCTSTR) {}

void CExtReportGridWnd::OnCategoryRemoved(LPCTSTR) {}

void CExtReportGridWnd::RefillColumnChooser(LPCTSTR) {}

void CExtReportGridWnd::PaintGroupRow(CDC&, CExtReportGridItem*, int, int, int, int, const RECT&, const RECT&,
                                      const RECT&, DWORD, DWORD)
{}

void CExtReportGridWnd::GetGroupRowCaption(CExtReportGridItem*, CString& strCaption, ULONG)
{
    // The caller's string is cleared, so text left from an earlier row cannot pass for this row's
    // caption.
    strCaption.Empty();
}

INT CExtReportGridWnd::GetItemExtraSpace(CExtReportGridItem*, bool)
{
    return 0;
}

bool CExtReportGridWnd::PaintHeaderSkin(CDC&, const RECT&, CObject*, DWORD, DWORD)
{
    return false;
}

void CExtReportGridWnd::PaintPreviewArea(CDC&, const RECT&, CExtReportGridItem*, CExtGridCell*) {}

COLORREF CExtReportGridWnd::GetPreviewTextColor(CExtReportGridItem*)
{
    // As an unsigned value this is 0xFFFFFFFF, which no RGB() result equals, so it can be told
    // apart from a real colour.
    return COLORREF(-1);
}

bool CExtReportGridWnd::RegisterCommands()
{
    return true;
}

void CExtReportGridWnd::UnregisterCommands() {}

CExtReportGridColumn* CExtReportGridWnd::GetContextColumn()
{
    // Null once a column has been removed, since RemoveRegisteredColumn clears the pointer
    // whichever column goes.
    return m_pContextColumn;
}

bool CExtReportGridWnd::TrackContextMenu(CWnd*, CExtReportGridColumn*, CPoint, const RECT*, const RECT*, UINT)
{
    return false;
}

bool CExtReportGridWnd::BuildContextMenu(CExtPopupMenuWnd*, CWnd*, CExtReportGridColumn*, UINT)
{
    return false;
}

bool CExtReportGridWnd::SerializeState(CArchive&, bool, bool, bool, bool* pbMismatch)
{
    // The flag is written even though the call returns false, so a caller does not read an
    // uninitialised value.
    if (pbMismatch != nullptr)
        *pbMismatch = false;
    return false;
}

bool CExtReportGridWnd::SerializeColumnStates(CArchive&, bool, bool)
{
    return false;
}

void CExtReportGridWnd::HitTestHeaderDragTarget(const CExtGridHitTestInfo& hitDragged, CExtGridHitTestInfo& hitTarget,
                                                int x, int y)
{
    // The class qualifier is needed: without it the method would call itself.
    CExtTreeGridWnd::HitTestHeaderDragTarget(hitDragged, hitTarget, x, y);
}

void CExtReportGridWnd::OnHeaderItemDroppedOutside(const CExtGridHitTestInfo&) {}

int CExtReportGridWnd::OnHeaderItemDragOutsideIndex(const CExtGridHitTestInfo&, CPoint)
{
    return -1;
}

void CExtReportGridWnd::PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                                  const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks)
{
    // Arguments go through unchanged, so group rows are drawn like other tree rows and
    // PaintGroupRow is not called from here.
    CExtTreeGridWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode,
                               dwMarks);
}

void CExtReportGridWnd::PaintForeground(CDC& dc, bool bFocused)
{
    CExtTreeGridWnd::PaintForeground(dc, bFocused);
}

void CExtReportGridWnd::PaintExpandButton(CDC& dc, CExtTreeGridCellNode* pNode, bool bExpanded, const RECT& rc)
{
    CExtTreeGridWnd::PaintExpandButton(dc, pNode, bExpanded, rc);
}
