// The report grid's header context menu and its commands: the command
// profile with the menu's icons, building and tracking the menu (the columns
// submenu included), the commands and their update answers.
#include "toolkit/grid/report/report_grid_wnd.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/grid/report/report_command_ids.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <mbstring.h>

namespace {

// The commands that take icons from the strip, left to right.
const UINT g_arrReportIconCommands[] = {ID_EXT_RGC_SORT_ASCENDING, ID_EXT_RGC_SORT_DESCENDING,
                                        ID_EXT_RGC_GROUP_BY_THIS_COLUMN, ID_EXT_RGC_GROUP_BY_BOX,
                                        ID_EXT_RGC_FIELD_CHOOSER};

// Returns a negative, zero or positive value as strcmp does. The order follows character codes and
// not a locale, so case matters: "Zip" comes before "apple".
int CompareMenuTexts(LPCTSTR a, LPCTSTR b)
{
    return _mbscmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
}

// Tests two ranges of identifiers, so it relies on the numeric order of the constants. An
// identifier outside both ranges goes on to the base class in OnCmdMsg, which makes a new command
// work only if its value falls inside one of them.
bool IsReportCommand(UINT nID)
{
    return (nID >= ID_EXT_RGC_SORT_ASCENDING && nID <= ID_EXT_RGC_BEST_FIT) ||
           (nID >= ID_EXT_RGC_REMOVE_COLUMN && nID <= ID_EXT_RGC_ALIGN_BY_TYPE);
}

// The header alignment value of each alignment command.
DWORD AlignmentOfCommand(UINT nID)
{
    // The values are compared with the low two bits of a column's style when the menu is updated.
    // Note that center is 3 and right is 2; aligning by type shares 0 with the default.
    switch (nID)
    {
    case ID_EXT_RGC_ALIGN_LEFT:
        return 1;
    case ID_EXT_RGC_ALIGN_CENTER:
        return 3;
    case ID_EXT_RGC_ALIGN_RIGHT:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// ---- the command profile ------------------------------------------------------------------------

bool CExtReportGridWnd::RegisterCommands()
{
    const CString strProfile = GetCommandProfileName();
    if (!g_CmdManager->SetupCommandProfile(strProfile, m_hWnd))
        return false;
    // The profile must exist before the menu is imported into it, and the import must come before
    // the loop over the commands below, which only reaches commands already there.
    g_CmdManager->ImportMenuResource(strProfile, IDR_EXT_REPORT_GRID_MENU);
    CExtBitmap bmpIcons;
    // A bitmap that fails to load costs the icons only; registration still succeeds.
    if (g_ResourceManager->LoadBitmap(bmpIcons, IDB_EXT_REPORT_GRID_COMMAND_ICONS))
    {
        int x = 0;
        for (UINT nCmdID : g_arrReportIconCommands)
        {
            // Each icon is a 16 by 16 cell, so the third command, ID_EXT_RGC_GROUP_BY_THIS_COLUMN,
            // takes x from 32 to 48. The order of the command array must match the order of the
            // strip.
            const CRect rcIcon(x, 0, x + 16, 16);
            g_CmdManager->SetCommandIconFromBitmap(strProfile, nCmdID, bmpIcons, RGB(255, 0, 255), &rcIcon);
            x += 16;
        }
    }
    if (CExtCmdProfile* pProfile = g_CmdManager->FindProfile(strProfile))
        pProfile->ForEachCommand(
            [](CExtCmdItem* pCmdItem) { pCmdItem->m_dwStateFlags |= CExtCmdItem::STATE_BASICCMDPROP; });
    return true;
}

void CExtReportGridWnd::UnregisterCommands()
{
    g_CmdManager->RemoveProfile(GetCommandProfileName(), true);
}

CExtReportGridColumn* CExtReportGridWnd::GetContextColumn()
{
    return m_pContextColumn;
}

// ---- the menu ---------------------------------------------------------------------------------------

bool CExtReportGridWnd::TrackContextMenu(CWnd* pWndSrc, CExtReportGridColumn* pColumn, CPoint ptScreen,
                                         const RECT* prcItem, const RECT* prcCell, UINT nTrackFlags)
{
    (void)prcCell;
    // Without the style bit or a window no menu is made, and the context column keeps its earlier
    // value.
    if ((m_dwReportStyle & REPORT_CONTEXT_MENU) == 0 || m_hWnd == nullptr)
        return false;
    CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return false;
    try
    {
        // Until tracking starts the popup belongs to this function, so a failed setup must delete
        // it here.
        if (!pPopup->InitPopupMenu(m_hWnd) || !BuildContextMenu(pPopup, pWndSrc, pColumn, nTrackFlags))
        {
            delete pPopup;
            return false;
        }
        // Set before tracking, because the update answers and the commands take their column from
        // this member and not from the menu. It is not cleared afterwards. With null, only the
        // group box and field chooser commands are enabled.
        m_pContextColumn = pColumn;
        if (pPopup->TrackPopupMenu(nTrackFlags, ptScreen.x, ptScreen.y, prcItem))
            return true;
    }
    catch (CException* pException)
    {
        // MFC exceptions caught by pointer must be released with Delete. Control then falls
        // through to the cleanup below, which decides whether the popup is still to be deleted.
        pException->Delete();
    }
    // A menu the tracking gave up on before it took it over is still ours.
    if (CExtPopupMenuWnd::IsLiveMenuObject(pPopup) && CExtPopupMenuWnd::GetTrackingMenu() != pPopup)
        delete pPopup;
    return false;
}

bool CExtReportGridWnd::BuildContextMenu(CExtPopupMenuWnd* pPopup, CWnd* pWndSrc, CExtReportGridColumn* pColumn,
                                         UINT nTrackFlags)
{
    (void)pWndSrc, (void)pColumn, (void)nTrackFlags;
    if (pPopup == nullptr || !pPopup->LoadMenuResource(m_hWnd, IDR_EXT_REPORT_GRID_MENU))
        return false;
    const int nColumnsItem = pPopup->ItemFindByCmdId(ID_EXT_RGC_COLUMNS);
    if (nColumnsItem >= 0)
    {
        // The text is read before the item is removed, since the submenu that takes its place at
        // the same index reuses it. Without REPORT_COLUMNS_MENU the item is just removed.
        const CString strText = pPopup->ItemGetText(nColumnsItem);
        pPopup->ItemRemove(nColumnsItem);
        if ((m_dwReportStyle & REPORT_COLUMNS_MENU) != 0 &&
            pPopup->ItemInsert(static_cast<UINT>(-1), nColumnsItem, strText))
            FillColumnsMenu(pPopup->ItemGetSubMenu(nColumnsItem));
    }
    const int nArrange = pPopup->ItemFindByCmdId(ID_EXT_RGC_ARRANGE_BY);
    if (nArrange >= 0)
        pPopup->ItemRemove(nArrange);
    // The removals above can leave a separator at the top of the menu. One leading separator is
    // dropped.
    if (pPopup->ItemGetCount() > 0 && pPopup->ItemGetAt(0).IsSeparator())
        pPopup->ItemRemove(0);
    return true;
}

// Walks the grid's columns and inserts each one at its sorted place, so the submenu is in name
// order without a separate sort. Columns that currently group the rows are left out.
void CExtReportGridWnd::FillColumnsMenu(CExtPopupMenuWnd* pSubMenu)
{
    if (pSubMenu == nullptr)
        return;
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    const INT nGroups = pOrder != nullptr ? pOrder->GetGroupCount() : 0;
    const UINT nCmdID = static_cast<UINT>(m_nColumnCommandId);
    POSITION pos = GetFirstColumnPosition(nullptr, true, true);
    while (pos != nullptr)
    {
        CExtReportGridColumn* pColumn = GetNextColumn(pos, nullptr, true, true);
        if (pColumn == nullptr || !pColumn->IsListedInColumnsMenu())
            continue;
        // The grouping columns are the first nGroups entries of the sort order. With two groups, a
        // column at position 1 is skipped, while one at position 2 only sorts and is listed.
        const INT nOrderPos = pOrder != nullptr ? pOrder->Find(pColumn) : -1;
        if (nOrderPos >= 0 && nOrderPos < nGroups)
            continue;
        const CString strName = pColumn->GetName();
        int nInsert = 0;
        const int nCount = pSubMenu->ItemGetCount();
        // Passing over equal texts keeps columns of the same name in the order of the walk. With
        // "Date" and "Size" present, "Name" stops at index 1 and goes between them.
        while (nInsert < nCount && CompareMenuTexts(pSubMenu->ItemGetText(nInsert), strName) <= 0)
            ++nInsert;
        const bool bActive = IsColumnCellActive(pColumn);
        // All entries share one command identifier, so the column behind an entry is known only by
        // the object pointer stored below. The check mark shows whether the column is active. A
        // failed insertion ends the filling and leaves the entries made so far.
        if (!pSubMenu->ItemInsertSpecial(nCmdID, nInsert, strName, nullptr, bActive ? 1 : 0, CExtCmdIcon(), m_hWnd))
            break;
        pColumn->SetMenuIndex(static_cast<INT>(nCmdID));
        CExtPopupMenuWnd::MENUITEMDATA& item = pSubMenu->ItemGetAt(nInsert);
        item.m_pItemObject = pColumn;
        item.m_pCbItemClick = &CExtReportGridWnd::OnColumnMenuItemClick;
    }
}

bool CExtReportGridWnd::OnColumnMenuItemClick(CExtPopupMenuWnd* pPopup, CExtPopupMenuWnd::MENUITEMDATA* pItem)
{
    if (pPopup == nullptr || pItem == nullptr)
        return true;
    // The callback has no grid of its own and finds it through the window that receives the
    // popup's commands. The result is null if that handle has no permanent CWnd object or is not a
    // report grid.
    CExtReportGridWnd* pGrid =
        DYNAMIC_DOWNCAST(CExtReportGridWnd, CWnd::FromHandlePermanent(pPopup->GetCmdReceiverHwnd()));
    CExtReportGridColumn* pColumn = static_cast<CExtReportGridColumn*>(pItem->m_pItemObject);
    if (pGrid == nullptr || pColumn == nullptr || !pGrid->IsOwnColumn(pColumn))
        return true;
    const bool bChecked = pItem->IsChecked();
    // Unless REPORT_HIDE_LAST_COLUMN is set, the one column still active cannot be switched off;
    // its check mark stays as it was.
    if (bChecked && (pGrid->GetReportStyle() & REPORT_HIDE_LAST_COLUMN) == 0 && pGrid->GetColumnCount(true, false) == 1)
        return true;
    // The mark and the column both change from the state read above, so they stay in step. The
    // layout is recalculated after the column changes and before the content is refreshed.
    pItem->Check(!bChecked);
    pGrid->ActivateColumnCell(pColumn, !bChecked, -1, false);
    pGrid->RecalcScrollLayout();
    pGrid->RefreshContent();
    return true;
}

// ---- the commands -------------------------------------------------------------------------------------

BOOL CExtReportGridWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (IsReportCommand(nID) && (nCode == CN_COMMAND || nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)))
    {
        // With handler information given, MFC is only asking whether a handler exists, so the
        // command must not run.
        if (pHandlerInfo != nullptr)
            return TRUE;
        if (nCode == CN_COMMAND)
            OnReportCommand(nID);
        else
            OnUpdateReportCommand(nID, static_cast<CCmdUI*>(pExtra));
        return TRUE;
    }
    return CExtTreeGridWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Everything starts disabled and unchecked. The first switch answers the commands that need no
// column, the second those that depend on the context column, and the result is applied once at
// the end.
void CExtReportGridWnd::OnUpdateReportCommand(UINT nID, CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr)
        return;
    CExtReportGridColumn* pColumn = m_pContextColumn;
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    bool bEnable = false;
    int nCheck = 0;
    switch (nID)
    {
    case ID_EXT_RGC_GROUP_BY_BOX:
        bEnable = true;
        nCheck = IsGroupAreaVisible() ? 1 : 0;
        break;
    case ID_EXT_RGC_FIELD_CHOOSER:
        bEnable = true;
        nCheck = IsColumnChooserVisible() ? 1 : 0;
        break;
    default:
        break;
    }
    if (pColumn != nullptr && pOrder != nullptr)
    {
        bool bAscending = true;
        const INT nPos = pOrder->Find(pColumn);
        if (nPos >= 0)
            pOrder->GetAt(nPos, &bAscending);
        switch (nID)
        {
        case ID_EXT_RGC_SORT_ASCENDING:
        case ID_EXT_RGC_SORT_DESCENDING:
            bEnable = pColumn->IsSortable();
            // Of the two directions only the one in use is checked. For a column sorted
            // descending, bAscending is false, which equals the comparison for the descending
            // command and differs for the ascending one. A column outside the sort order gets
            // neither mark.
            nCheck = nPos >= 0 && bAscending == (nID == ID_EXT_RGC_SORT_ASCENDING) ? 1 : 0;
            break;
        case ID_EXT_RGC_GROUP_BY_THIS_COLUMN:
            bEnable = pColumn->IsGroupable() && pOrder->GetGroupCount() < GetMaxGroupCount();
            nCheck = nPos >= 0 && nPos < pOrder->GetGroupCount() ? 1 : 0;
            break;
        case ID_EXT_RGC_BEST_FIT:
            bEnable = CanBestFitContextColumn(pColumn);
            break;
        case ID_EXT_RGC_REMOVE_COLUMN:
            // A grouping column may be hidden from the header and still be in the sort order, so
            // either condition is enough to offer removal.
            bEnable = IsColumnCellActive(pColumn) || nPos >= 0;
            break;
        case ID_EXT_RGC_ALIGN_LEFT:
        case ID_EXT_RGC_ALIGN_CENTER:
        case ID_EXT_RGC_ALIGN_RIGHT:
        case ID_EXT_RGC_ALIGN_BY_TYPE:
            bEnable = pColumn->IsAlignmentChangeable();
            nCheck = (pColumn->GetStyle() & 0x3) == AlignmentOfCommand(nID) ? 1 : 0;
            break;
        default:
            break;
        }
    }
    pCmdUI->Enable(bEnable ? TRUE : FALSE);
    pCmdUI->SetCheck(nCheck);
}

// Shared by the update answer and the command itself. A column whose two extents are equal has no
// room to change, so best fit is refused.
bool CExtReportGridWnd::CanBestFitContextColumn(CExtReportGridColumn* pColumn)
{
    if (pColumn == nullptr || !IsColumnCellActive(pColumn))
        return false;
    INT nMin = 0, nMax = 0;
    pColumn->GetExtent(nMin, -1);
    pColumn->GetExtent(nMax, 1);
    return nMin != nMax;
}

void CExtReportGridWnd::OnReportCommand(UINT nID)
{
    switch (nID)
    {
    case ID_EXT_RGC_GROUP_BY_BOX:
        ShowGroupArea(!IsGroupAreaVisible());
        return;
    case ID_EXT_RGC_FIELD_CHOOSER:
        ShowColumnChooser(!IsColumnChooserVisible());
        return;
    default:
        break;
    }
    CExtReportGridColumn* pColumn = m_pContextColumn;
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    // The commands handled above work without a column; those below need both the column and the
    // sort order, and the helpers they call use the order without checking it again.
    if (pColumn == nullptr || pOrder == nullptr)
        return;
    switch (nID)
    {
    case ID_EXT_RGC_SORT_ASCENDING:
    case ID_EXT_RGC_SORT_DESCENDING:
        SortByContextColumn(pColumn, nID == ID_EXT_RGC_SORT_ASCENDING);
        break;
    case ID_EXT_RGC_GROUP_BY_THIS_COLUMN:
        GroupByContextColumn(pColumn);
        break;
    case ID_EXT_RGC_BEST_FIT:
        if (CanBestFitContextColumn(pColumn))
        {
            const LONG nActive = GetReportProvider().FindActiveColumn(pColumn);
            if (nActive >= 0)
                BestFitColumn(static_cast<int>(nActive));
        }
        break;
    case ID_EXT_RGC_REMOVE_COLUMN:
    {
        const INT nPos = pOrder->Find(pColumn);
        if (nPos >= 0)
        {
            // Taken before the removal, because nPos refers to the order as it was. With A and B
            // grouping and C sorting, removing B at position 1 must lower the count to 1;
            // otherwise C would move up and become a group.
            const INT nGroups = pOrder->GetGroupCount();
            pOrder->Remove(nPos);
            if (nPos < nGroups)
            {
                pOrder->SetGroupCount(nGroups - 1);
                ActivateColumnCell(pColumn, true, -1, false);
            }
            Regroup(true);
        }
        ActivateColumnCell(pColumn, false, -1, true);
        break;
    }
    case ID_EXT_RGC_ALIGN_LEFT:
    case ID_EXT_RGC_ALIGN_CENTER:
    case ID_EXT_RGC_ALIGN_RIGHT:
    case ID_EXT_RGC_ALIGN_BY_TYPE:
        if (pColumn->IsAlignmentChangeable())
            SetColumnTextAlignH(pColumn, AlignmentOfCommand(nID), true);
        break;
    default:
        break;
    }
}

void CExtReportGridWnd::SortByContextColumn(CExtReportGridColumn* pColumn, bool bAscending)
{
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (!pColumn->IsSortable())
        return;
    const INT nPos = pOrder->Find(pColumn);
    if (nPos < 0)
    {
        // A column new to the order is added to a copy, which is then handed to SetSortOrder; the
        // live order is not edited here.
        CExtReportGridSortOrder order(*pOrder);
        order.Insert(pColumn, -1, bAscending);
        SetSortOrder(order, false, true);
        return;
    }
    bool bCurrent = true;
    pOrder->GetAt(nPos, &bCurrent);
    if (bCurrent == bAscending)
        return;
    // The entry keeps its position, so a grouping column goes on grouping and only its direction
    // changes.
    pOrder->SetAt(pColumn, nPos, bAscending);
    Regroup(true);
}

// Works as a toggle: a grouping column is ungrouped, any other becomes the last group. The caller
// has already checked that the sort order exists.
void CExtReportGridWnd::GroupByContextColumn(CExtReportGridColumn* pColumn)
{
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (!pColumn->IsGroupable())
        return;
    const INT nGroups = pOrder->GetGroupCount();
    const INT nPos = pOrder->Find(pColumn);
    if (nPos >= 0 && nPos < nGroups)
    {
        // Ungrouping takes the column out of the order altogether, so it no longer sorts either,
        // and makes it active again.
        pOrder->Remove(nPos);
        pOrder->SetGroupCount(nGroups - 1);
        ActivateColumnCell(pColumn, true, -1, false);
        Regroup(true);
        return;
    }
    bool bAscending = true;
    if (nPos >= 0)
    {
        // The limit is tested before the entry is removed, so a refusal leaves the existing sort
        // untouched.
        if (nGroups >= GetMaxGroupCount())
        {
            ShowMaxGroupCountMessage();
            return;
        }
        // The column keeps its sort direction when it becomes a group. Its entry lies behind the
        // groups, so removing it does not shift them and nGroups stays valid.
        pOrder->GetAt(nPos, &bAscending);
        pOrder->Remove(nPos);
    }
    if (nGroups >= GetMaxGroupCount())
    {
        ShowMaxGroupCountMessage();
        return;
    }
    if (!IsGroupedColumnKeptVisible(pColumn->GetName(), pColumn->GetCategory()))
        ActivateColumnCell(pColumn, false, -1, false);
    // Inserting at nGroups puts the column right behind the existing groups, and raising the count
    // takes it in. With A grouping and B and C sorting, grouping by C gives A, C, B with a count
    // of 2.
    pOrder->Insert(pColumn, nGroups, bAscending);
    pOrder->SetGroupCount(nGroups + 1);
    Regroup(true);
}
