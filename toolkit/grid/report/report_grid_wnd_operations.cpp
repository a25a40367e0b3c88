// The report grid's column registry (adding, activating, renaming, finding,
// enumerating and removing columns), column styles, and its data rows
// (inserting, removing, selecting, deleting the selection).
#include "toolkit/grid/report/report_grid_wnd.h"

CExtReportGridColumn* CExtReportGridWnd::AddColumn(LPCTSTR, LPCTSTR, bool, bool, CRuntimeClass*)
{
    return nullptr;
}

bool CExtReportGridWnd::ActivateColumn(LPCTSTR, LPCTSTR, bool, LONG, bool)
{
    return false;
}

bool CExtReportGridWnd::IsColumnActive(LPCTSTR, LPCTSTR)
{
    return false;
}

CExtReportGridColumn* CExtReportGridWnd::FindColumn(LPCTSTR, LPCTSTR)
{
    return nullptr;
}

INT CExtReportGridWnd::GetColumnCount(bool, bool)
{
    return 0;
}

POSITION CExtReportGridWnd::GetFirstColumnPosition(LPCTSTR, bool, bool)
{
    return nullptr;
}

CExtReportGridColumn* CExtReportGridWnd::GetNextColumn(POSITION& pos, LPCTSTR, bool, bool)
{
    pos = nullptr;
    return nullptr;
}

bool CExtReportGridWnd::RemoveColumn(CExtReportGridColumn*, bool)
{
    return false;
}

bool CExtReportGridWnd::IsOwnColumn(const CExtReportGridColumn* pColumn) const
{
    return pColumn != nullptr && pColumn->GetOwnerGrid() == this;
}

INT CExtReportGridWnd::ApplyStyleToColumnCells(CExtReportGridColumn*, CExtTreeGridCellNode*, DWORD, DWORD, bool)
{
    return 0;
}

void CExtReportGridWnd::ModifyColumnStyle(CExtReportGridColumn*, DWORD, DWORD, bool, bool) {}

void CExtReportGridWnd::SetColumnImageAlignH(CExtReportGridColumn* pColumn, DWORD dwValue, bool bRedraw)
{
    ModifyColumnStyle(pColumn, dwValue, 0x300, false, bRedraw);
}

void CExtReportGridWnd::SetColumnImageAlignV(CExtReportGridColumn* pColumn, DWORD dwValue, bool bRedraw)
{
    ModifyColumnStyle(pColumn, dwValue, 0x3000, false, bRedraw);
}

void CExtReportGridWnd::SetColumnTextAlignH(CExtReportGridColumn* pColumn, DWORD dwValue, bool bRedraw)
{
    ModifyColumnStyle(pColumn, dwValue, 0x3, false, bRedraw);
}

void CExtReportGridWnd::SetColumnTextAlignV(CExtReportGridColumn* pColumn, DWORD dwValue, bool bRedraw)
{
    ModifyColumnStyle(pColumn, dwValue, 0x30, false, bRedraw);
}

bool CExtReportGridWnd::InsertItems(CTypedPtrArray<CPtrArray, CExtReportGridItem*>&, bool, bool)
{
    return false;
}

bool CExtReportGridWnd::RemoveItem(CExtReportGridItem*, bool, bool)
{
    return false;
}

LONG CExtReportGridWnd::SelectItemRows(CExtReportGridItem*)
{
    return -1;
}

bool CExtReportGridWnd::RemoveItemAt(CExtReportGridItem* pItem, bool bFocusNeighbour, bool bRedraw)
{
    return RemoveItem(pItem, bFocusNeighbour, bRedraw);
}

LONG CExtReportGridWnd::RemoveAllItems(bool)
{
    return 0;
}

bool CExtReportGridWnd::ExtendSelectionToGroups(bool, CExtReportGridItem** ppNextItem)
{
    if (ppNextItem != nullptr)
        *ppNextItem = nullptr;
    return false;
}

bool CExtReportGridWnd::DeleteSelectedItems(bool)
{
    return false;
}

bool CExtReportGridWnd::IsTopLevelItem(CExtTreeGridCellNode* pNode)
{
    return pNode != nullptr && pNode->GetParentNode() == GetRootNode();
}

CExtGridCell* CExtReportGridWnd::GetItemCell(CExtReportGridColumn* pColumn, CExtReportGridItem* pItem,
                                             CRuntimeClass* pInitRTC, bool bAutoFindValue, bool bUseColumnDefaultValue)
{
    if (pColumn == nullptr || pItem == nullptr)
        return nullptr;
    return GetReportProvider().GetItemCell(pColumn, pItem, pInitRTC, bAutoFindValue, bUseColumnDefaultValue);
}

bool CExtReportGridWnd::SetItemCell(CExtReportGridColumn* pColumn, CExtReportGridItem* pItem, const CExtGridCell* pCell,
                                    bool bReplace)
{
    if (pColumn == nullptr || pItem == nullptr)
        return false;
    return GetReportProvider().SetItemCell(pColumn, pItem, pCell, bReplace);
}

CExtReportGridItem* CExtReportGridWnd::GetFocusedItem()
{
    return ItemFromNode(GetFocusedNode());
}

CExtReportGridItem* CExtReportGridWnd::ItemFromNode(CExtTreeGridCellNode* pNode)
{
    return static_cast<CExtReportGridItem*>(pNode);
}

bool CExtReportGridWnd::ActivateColumnCell(CExtReportGridColumn* pColumn, bool bActivate, LONG nPosition, bool bRedraw)
{
    if (!IsOwnColumn(pColumn))
        return false;
    return ActivateColumn(pColumn->GetName(), pColumn->GetCategory(), bActivate, nPosition, bRedraw);
}

bool CExtReportGridWnd::IsColumnCellActive(CExtReportGridColumn* pColumn)
{
    if (!IsOwnColumn(pColumn))
        return false;
    return IsColumnActive(pColumn->GetName(), pColumn->GetCategory());
}

INT CExtReportGridWnd::RemoveColumns(LPCTSTR, LPCTSTR, bool)
{
    return 0;
}

void CExtReportGridWnd::CollectColumns(LPCTSTR, CTypedPtrArray<CPtrArray, CExtReportGridColumn*>& arrColumns, bool,
                                       bool)
{
    arrColumns.RemoveAll();
}

bool CExtReportGridWnd::RenameColumn(LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, bool)
{
    return false;
}

bool CExtReportGridWnd::ActivateOneColumn(CExtReportGridColumn*, bool, LONG)
{
    return false;
}

bool CExtReportGridWnd::RemoveRegisteredColumn(CExtReportGridColumn*)
{
    return false;
}

void CExtReportGridWnd::RepaintAfterColumns(bool) {}
