// The report grid's column registry (adding, activating, renaming, finding,
// enumerating and removing columns), column styles, and its data rows
// (inserting, removing, selecting, deleting the selection).
#include "toolkit/grid/report/report_grid_wnd.h"

#include "toolkit/menu/popup_menu_wnd.h"

#include <algorithm>
#include <mbstring.h>
#include <vector>

namespace {

// Texts compare byte-wise as multibyte strings; null is "".
int CompareReportTexts(LPCTSTR psz1, LPCTSTR psz2)
{
    // The comparison is case-sensitive, and only a result of 0 is used, as equality. The narrow ""
    // literal ties the function to a build in which LPCTSTR points to char.
    return ::_mbscmp(reinterpret_cast<const unsigned char*>(psz1 != nullptr ? psz1 : ""),
                     reinterpret_cast<const unsigned char*>(psz2 != nullptr ? psz2 : ""));
}

bool IsEmptyText(LPCTSTR psz)
{
    return psz == nullptr || *psz == 0;
}

bool HasChildren(const CExtTreeGridCellNode* pNode)
{
    return pNode != nullptr && pNode->GetChildCount() > 0;
}

} // namespace

// ---- the registry ----------------------------------------------------------------------

CExtReportGridColumn* CExtReportGridWnd::AddColumn(LPCTSTR pszName, LPCTSTR pszCategory, bool bActive, bool bRedraw,
                                                   CRuntimeClass* pColumnClass)
{
    // A null class means the plain report column. A given class must be CExtReportGridColumn or
    // derive from it, checked before anything is inserted, so a wrong class leaves the grid
    // unchanged.
    if (pColumnClass == nullptr)
        pColumnClass = RUNTIME_CLASS(CExtReportGridColumn);
    if (!pColumnClass->IsDerivedFrom(RUNTIME_CLASS(CExtReportGridColumn)))
        return nullptr;
    const int nColumn = GetInnerColumnCount();
    if (!CExtTreeGridWnd::InsertColumns(nColumn, 1, false))
        return nullptr;
    // The column object is itself a grid cell, obtained in row 0 of the new storage column with
    // the requested class. If that yields no report column, the storage column is removed again,
    // so a failed call leaves no storage without a registered column.
    CExtReportGridColumn* pColumn = dynamic_cast<CExtReportGridColumn*>(GetCell(nColumn, 0, 0, -1, pColumnClass));
    if (pColumn == nullptr)
    {
        CExtTreeGridWnd::RemoveColumns(nColumn, 1, false);
        return nullptr;
    }
    pColumn->SetOwnerGrid(this);
    pColumn->SetNameAndCategory(pszName, pszCategory);
    // The key is read back from the column, not taken from pszCategory, which may be null. Removal
    // looks the category up with the same GetCategory() text, so the two have to agree.
    const CString strCategory = pColumn->GetCategory();
    void* pArray = nullptr;
    // A category's array is created with its first column and owned by m_mapCategories as a raw
    // pointer. Whoever takes out the last column must delete the array and remove the key.
    if (!m_mapCategories.Lookup(strCategory, pArray))
    {
        pArray = new column_array_t;
        m_mapCategories.SetAt(strCategory, pArray);
        OnCategoryAdded(strCategory);
    }
    static_cast<column_array_t*>(pArray)->Add(pColumn);
    // The pointer is stored as key and value alike; the enumeration methods read only the key.
    m_mapColumns.SetAt(pColumn, pColumn);
    // ActivateColumn finds the column again by name and category, so this step has to follow the
    // registration above. The repaint is left to the end of this method.
    if (!bActive)
        ActivateColumn(pColumn->GetName(), strCategory, false, -1, false);
    RepaintAfterColumns(bRedraw);
    return pColumn;
}

bool CExtReportGridWnd::ActivateOneColumn(CExtReportGridColumn* pColumn, bool bActivate, LONG nPosition)
{
    CExtReportGridDataProvider& provider = GetReportProvider();
    const LONG nActive = provider.FindActiveColumn(pColumn);
    if (!bActivate)
    {
        // Deactivating a column that is not active counts as success and skips the refill of the
        // chooser. Otherwise the active flag changes only after the provider has accepted the
        // move.
        if (nActive < 0)
            return true;
        if (!provider.DeactivateColumn(static_cast<ULONG>(nActive), nPosition))
            return false;
        pColumn->SetActiveFlag(false);
    }
    else if (nActive < 0)
    {
        const LONG nInactive = provider.FindInactiveColumn(pColumn);
        if (nInactive < 0 || !provider.ActivateColumn(static_cast<ULONG>(nInactive), nPosition))
            return false;
        pColumn->SetActiveFlag(true);
    }
    else if (nActive != nPosition)
    {
        // Moved: out to the first inactive place, then in at the position.
        if (!provider.DeactivateColumn(static_cast<ULONG>(nActive), 0))
            return false;
        // The flag is cleared between the two steps so that it still matches the provider if the
        // second step fails and the column stays inactive.
        pColumn->SetActiveFlag(false);
        // nPosition counts places in the order before the move, and taking the column out shifts
        // the later ones down by one. With A B C active, moving A from 0 to 2 becomes position 1,
        // giving B A C.
        if (nActive < nPosition)
            --nPosition;
        // Index 0 is where the column was just put among the inactive ones, so no second search is
        // needed.
        if (!provider.ActivateColumn(0, nPosition))
            return false;
        pColumn->SetActiveFlag(true);
    }
    RefillColumnChooser(pColumn->GetCategory());
    return true;
}

bool CExtReportGridWnd::ActivateColumn(LPCTSTR pszName, LPCTSTR pszCategory, bool bActivate, LONG nPosition,
                                       bool bRedraw)
{
    // When activating, a negative or too large position means the end: with 3 active columns, -1
    // and 7 both become 3. When deactivating, the position goes to the provider as given.
    if (bActivate)
    {
        const LONG nActive = static_cast<LONG>(GetReportProvider().GetActiveColumnCount());
        if (nPosition < 0 || nPosition > nActive)
            nPosition = nActive;
    }
    bool bResult = true;
    // A name addresses one column. Without a name the call covers a whole category, or every
    // column when the category is null too; an empty but non-null category is refused.
    if (!IsEmptyText(pszName))
    {
        CExtReportGridColumn* pColumn = FindColumn(pszName, pszCategory);
        bResult = pColumn != nullptr && ActivateOneColumn(pColumn, bActivate, nPosition);
    }
    else
    {
        column_array_t arrColumns;
        if (pszCategory != nullptr)
        {
            if (*pszCategory == 0)
                return false;
            CollectColumns(pszCategory, arrColumns, true, true);
        }
        else
            CollectColumns(nullptr, arrColumns, true, true);
        // The loop stops at the first failure and does not undo the columns already switched. The
        // order is that of the column map, not of insertion, and an unknown category gives an
        // empty list and so succeeds.
        for (INT_PTR i = 0; i < arrColumns.GetSize() && bResult; ++i)
        {
            bResult = ActivateOneColumn(arrColumns[i], bActivate, nPosition);
            if (bResult && bActivate)
                ++nPosition;
        }
    }
    if (bResult)
        RepaintAfterColumns(bRedraw);
    return bResult;
}

bool CExtReportGridWnd::RenameColumn(LPCTSTR pszOldName, LPCTSTR pszOldCategory, LPCTSTR pszNewName,
                                     LPCTSTR pszNewCategory, bool bRedraw)
{
    if (IsEmptyText(pszOldName))
        return false;
    // The texts are copied before the column changes, so arguments that point into the column's
    // own strings would stay usable until the end.
    const CString strOldName = pszOldName;
    const CString strOldCategory = pszOldCategory != nullptr ? pszOldCategory : _T("");
    // An empty new name keeps the old one, whereas an empty new category is a real target; only a
    // null category keeps the old one.
    const CString strNewName = IsEmptyText(pszNewName) ? strOldName : CString(pszNewName);
    // A null new category keeps the old one; "" is the empty category (a
    // column moved to it must leave its old category's array).
    const CString strNewCategory = pszNewCategory == nullptr ? strOldCategory : CString(pszNewCategory);
    CExtReportGridColumn* pColumn = FindColumn(strOldName, strOldCategory);
    // A change of category moves the pointer from one category array to another, while a change of
    // name alone leaves the arrays as they are. The column itself and its cells stay where they
    // are in both cases.
    if (CompareReportTexts(strOldCategory, strNewCategory) != 0)
    {
        if (pColumn == nullptr)
            return false;
        void* pArray = nullptr;
        m_mapCategories.Lookup(strOldCategory, pArray);
        column_array_t* pOld = static_cast<column_array_t*>(pArray);
        // The last column takes its category with it, so m_mapCategories keeps no empty array. In
        // a larger array only the entry is removed.
        if (pOld->GetSize() == 1)
        {
            delete pOld;
            m_mapCategories.RemoveKey(strOldCategory);
            OnCategoryRemoved(strOldCategory);
        }
        else
        {
            for (INT_PTR i = 0; i < pOld->GetSize(); ++i)
                if (pOld->GetAt(i) == pColumn)
                {
                    pOld->RemoveAt(i);
                    break;
                }
        }
        // The pointer still refers to the old category's array, possibly deleted just above, so it
        // is cleared before the next lookup.
        pArray = nullptr;
        if (!m_mapCategories.Lookup(strNewCategory, pArray))
        {
            pArray = new column_array_t;
            m_mapCategories.SetAt(strNewCategory, pArray);
            OnCategoryAdded(strNewCategory);
        }
        static_cast<column_array_t*>(pArray)->Add(pColumn);
    }
    else
    {
        // When neither text changes there is nothing to do, and the call succeeds before the check
        // on whether the column was found.
        if (CompareReportTexts(strOldName, strNewName) == 0)
            return true;
        if (pColumn == nullptr)
            return false;
    }
    m_mapColumns.SetAt(pColumn, pColumn);
    // The column's own category follows the registry (a caller renaming
    // through the grid leaves no column under a category it is not in).
    pColumn->SetNameAndCategory(strNewName, strNewCategory);
    RepaintAfterColumns(bRedraw);
    return true;
}

bool CExtReportGridWnd::IsColumnActive(LPCTSTR pszName, LPCTSTR pszCategory)
{
    CExtReportGridColumn* pColumn = FindColumn(pszName, pszCategory);
    return pColumn != nullptr && pColumn->IsActive();
}

CExtReportGridColumn* CExtReportGridWnd::FindColumn(LPCTSTR pszName, LPCTSTR pszCategory)
{
    void* pArray = nullptr;
    // A null category is looked up as "", the category that columns without one are filed under.
    // It does not mean "any category" here, unlike in the enumeration methods.
    if (!m_mapCategories.Lookup(pszCategory != nullptr ? pszCategory : _T(""), pArray))
        return nullptr;
    const column_array_t& arrColumns = *static_cast<column_array_t*>(pArray);
    for (INT_PTR i = 0; i < arrColumns.GetSize(); ++i)
    {
        CExtReportGridColumn* pColumn = arrColumns[i];
        // The first match in the array wins, so of two columns with equal name and category the
        // one added to the category earlier is found.
        if (CompareReportTexts(pColumn->GetName(), pszName) == 0)
            return pColumn;
    }
    return nullptr;
}

INT CExtReportGridWnd::GetColumnCount(bool bActive, bool bInactive)
{
    // The counts come from the data provider, not from the registry maps.
    CExtReportGridDataProvider& provider = GetReportProvider();
    INT nCount = 0;
    if (bActive)
        nCount += static_cast<INT>(provider.GetActiveColumnCount());
    if (bInactive)
        nCount += static_cast<INT>(provider.GetInactiveColumnCount());
    return nCount;
}

namespace {

bool ColumnQualifies(const CExtReportGridColumn* pColumn, LPCTSTR pszCategory, bool bActive, bool bInactive)
{
    // The two flags select independently: both set accept any column, both clear accept none.
    if (!((bActive && pColumn->IsActive()) || (bInactive && !pColumn->IsActive())))
        return false;
    // Null means any category, while "" matches only columns whose category is empty.
    return pszCategory == nullptr || CompareReportTexts(pColumn->GetCategory(), pszCategory) == 0;
}

} // namespace

POSITION CExtReportGridWnd::GetFirstColumnPosition(LPCTSTR pszCategory, bool bActive, bool bInactive)
{
    if (!bActive && !bInactive)
        return nullptr;
    POSITION pos = m_mapColumns.GetStartPosition();
    while (pos != nullptr)
    {
        // GetNextAssoc moves pos past the entry it reads, so the position is saved first; the
        // caller needs the position of the matching entry itself.
        const POSITION posThis = pos;
        void* pKey = nullptr;
        void* pValue = nullptr;
        m_mapColumns.GetNextAssoc(pos, pKey, pValue);
        if (ColumnQualifies(static_cast<CExtReportGridColumn*>(pKey), pszCategory, bActive, bInactive))
            return posThis;
    }
    return nullptr;
}

CExtReportGridColumn* CExtReportGridWnd::GetNextColumn(POSITION& pos, LPCTSTR pszCategory, bool bActive, bool bInactive)
{
    if (pos == nullptr)
        return nullptr;
    void* pKey = nullptr;
    void* pValue = nullptr;
    // The column at pos is returned without being tested, so pos must come from
    // GetFirstColumnPosition or an earlier call here with the same filters.
    m_mapColumns.GetNextAssoc(pos, pKey, pValue);
    CExtReportGridColumn* pColumn = static_cast<CExtReportGridColumn*>(pKey);
    // Looks ahead for the next match, so that pos is null exactly when no further column
    // qualifies. With A active, B inactive and C active, asking for active columns returns A and
    // leaves pos at C; the next call returns C and leaves null.
    while (pos != nullptr)
    {
        const POSITION posThis = pos;
        void* pNextKey = nullptr;
        m_mapColumns.GetNextAssoc(pos, pNextKey, pValue);
        if (ColumnQualifies(static_cast<CExtReportGridColumn*>(pNextKey), pszCategory, bActive, bInactive))
        {
            pos = posThis;
            return pColumn;
        }
    }
    return pColumn;
}

void CExtReportGridWnd::CollectColumns(LPCTSTR pszCategory, column_array_t& arrColumns, bool bActive, bool bInactive)
{
    arrColumns.RemoveAll();
    if (!bActive && !bInactive)
        return;
    // The result is a snapshot in an array, so the caller can change columns while walking it
    // without disturbing a map position.
    POSITION pos = GetFirstColumnPosition(pszCategory, bActive, bInactive);
    while (pos != nullptr)
        arrColumns.Add(GetNextColumn(pos, pszCategory, bActive, bInactive));
}

bool CExtReportGridWnd::RemoveRegisteredColumn(CExtReportGridColumn* pColumn)
{
    // A null column, or one owned by another grid, is refused before any state changes.
    // RemoveColumn and RemoveColumns rely on this when FindColumn finds nothing.
    if (!IsOwnColumn(pColumn))
        return false;
    // The menu is closed and the context column forgotten before the column goes, so neither is
    // left referring to a removed column.
    CExtPopupMenuWnd::CancelMenuTracking();
    m_pContextColumn = nullptr;
    m_mapColumns.RemoveKey(pColumn);
    // The category is copied while the column still exists. The registry is cleared first and the
    // provider removes the column last, because the search below needs both the pointer and its
    // category.
    const CString strCategory = pColumn->GetCategory();
    void* pArray = nullptr;
    if (m_mapCategories.Lookup(strCategory, pArray))
    {
        column_array_t* pColumns = static_cast<column_array_t*>(pArray);
        for (INT_PTR i = 0; i < pColumns->GetSize(); ++i)
            if (pColumns->GetAt(i) == pColumn)
            {
                pColumns->RemoveAt(i);
                break;
            }
        if (pColumns->GetSize() == 0)
        {
            delete pColumns;
            m_mapCategories.RemoveKey(strCategory);
            OnCategoryRemoved(strCategory);
        }
    }
    // The column goes with its storage column and every cell in it.
    GetReportProvider().RemoveColumn(pColumn);
    return true;
}

bool CExtReportGridWnd::RemoveColumn(CExtReportGridColumn* pColumn, bool bRedraw)
{
    if (!RemoveRegisteredColumn(pColumn))
        return false;
    // RemoveColumns passes false here and does the regrouping and layout once, after its last
    // column.
    if (bRedraw && GetSafeHwnd() != nullptr)
    {
        Regroup(false);
        RecalcScrollLayout();
        Invalidate();
    }
    RefillColumnChooser(nullptr);
    return true;
}

INT CExtReportGridWnd::RemoveColumns(LPCTSTR pszName, LPCTSTR pszCategory, bool bRedraw)
{
    INT nRemoved = 0;
    // If either argument is given, at most one column goes, and a null name then matches a column
    // with an empty name. Only two nulls remove every column.
    if (pszName != nullptr || pszCategory != nullptr)
        nRemoved = RemoveColumn(FindColumn(pszName, pszCategory), false) ? 1 : 0;
    else
    {
        while (m_mapColumns.GetCount() > 0)
        {
            // Each pass starts again from the front of the map, because the removal invalidates a
            // position kept from before.
            POSITION pos = m_mapColumns.GetStartPosition();
            void* pKey = nullptr;
            void* pValue = nullptr;
            m_mapColumns.GetNextAssoc(pos, pKey, pValue);
            // A refused column would stay in the map and be met again at once, so the loop has to
            // end here rather than skip it.
            if (!RemoveColumn(static_cast<CExtReportGridColumn*>(pKey), false))
                break;
            ++nRemoved;
        }
    }
    if (bRedraw && GetSafeHwnd() != nullptr)
    {
        Regroup(false);
        RecalcScrollLayout();
        Invalidate();
    }
    return nRemoved;
}

bool CExtReportGridWnd::IsOwnColumn(const CExtReportGridColumn* pColumn) const
{
    // Ownership is the back pointer set in AddColumn; the registry maps are not searched.
    return pColumn != nullptr && pColumn->GetOwnerGrid() == this;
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

void CExtReportGridWnd::RepaintAfterColumns(bool bRedraw)
{
    // Before the window exists there is no layout to bring up to date, so columns can be set up
    // early with bRedraw set.
    if (!bRedraw || GetSafeHwnd() == nullptr)
        return;
    RecalcScrollLayout();
    Invalidate();
}

// ---- column styles -------------------------------------------------------------------

namespace {

// Changes the masked bits of one style word of a cell to the value; 1 when
// they differed.
INT ApplyCellStyle(CExtGridCell& cell, DWORD dwValue, DWORD dwMask, bool bSecondWord)
{
    const DWORD dwStyle = bSecondWord ? cell.GetStyleEx() : cell.GetStyle();
    // Bits outside the mask are ignored. With mask 0x300 and value 0x100, a style of 0x2100
    // already matches and returns 0, while 0x2300 differs and is modified. The value must lie
    // within the mask, or the two could never be equal.
    if ((dwStyle & dwMask) == dwValue)
        return 0;
    if (bSecondWord)
        cell.ModifyStyleEx(dwValue, dwMask);
    else
        cell.ModifyStyle(dwValue, dwMask);
    return 1;
}

} // namespace

INT CExtReportGridWnd::ApplyStyleToColumnCells(CExtReportGridColumn* pColumn, CExtTreeGridCellNode* pNode,
                                               DWORD dwValue, DWORD dwMask, bool bSecondWord)
{
    if (pNode == nullptr)
        pNode = GetRootNode();
    // Rows with children are only descended through; their own cells are not changed. The root is
    // tested separately so that a grid without rows gives 0 instead of having its root treated as
    // a data row.
    if (HasChildren(pNode) || pNode == GetRootNode())
    {
        INT nChanged = 0;
        for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
            nChanged += ApplyStyleToColumnCells(pColumn, pNode->GetChildAt(i), dwValue, dwMask, bSecondWord);
        return nChanged;
    }
    // If no cell comes back for this row and column, the row counts as unchanged.
    CExtGridCell* pCell = GetItemCell(pColumn, ItemFromNode(pNode), nullptr, false, false);
    return pCell != nullptr ? ApplyCellStyle(*pCell, dwValue, dwMask, bSecondWord) : 0;
}

void CExtReportGridWnd::ModifyColumnStyle(CExtReportGridColumn* pColumn, DWORD dwValue, DWORD dwMask, bool bSecondWord,
                                          bool bRedraw)
{
    // A value with bits outside the mask is dropped silently: 0x1 with mask 0x300 does nothing.
    // The alignment setters below depend on this check, as they pass the caller's value on
    // unchecked.
    if (dwMask == 0 || (dwValue & ~dwMask) != 0 || !IsOwnColumn(pColumn))
        return;
    INT nChanged = ApplyStyleToColumnCells(pColumn, GetRootNode(), dwValue, dwMask, bSecondWord);
    // The column is a cell too, so it takes the style along with the data cells. The grid is
    // repainted only if at least one of them differed.
    nChanged += ApplyCellStyle(*pColumn, dwValue, dwMask, bSecondWord);
    if (bRedraw && nChanged > 0 && GetSafeHwnd() != nullptr)
        Invalidate();
}

void CExtReportGridWnd::SetColumnImageAlignH(CExtReportGridColumn* pColumn, DWORD dwValue, bool bRedraw)
{
    // The four alignment setters use separate bit pairs of the first style word, so setting one
    // leaves the others alone. The value is expected already shifted into place, here 0, 0x100,
    // 0x200 or 0x300.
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

// ---- data rows ---------------------------------------------------------------------------

bool CExtReportGridWnd::InsertItems(CTypedPtrArray<CPtrArray, CExtReportGridItem*>& arrItems, bool bRegroup,
                                    bool bRedraw)
{
    // Only the size of the array matters on entry: it says how many rows to create. The elements
    // are then overwritten with the new items.
    const ULONG nCount = static_cast<ULONG>(arrItems.GetSize());
    if (nCount == 0)
        return true;
    CExtTreeGridCellNode* pNode = CExtTreeGridWnd::InsertNodes(GetRootNode(), -1, nCount, false);
    if (pNode == nullptr)
        return false;
    // The node returned is taken as the first new row, and the rest are reached as its following
    // siblings. Each item gets its owner and indent before OnItemInserted sees it.
    for (ULONG i = 0; i < nCount && pNode != nullptr; ++i, pNode = pNode->GetNextSibling())
    {
        CExtReportGridItem* pItem = ItemFromNode(pNode);
        pItem->SetOwnerGrid(this);
        pItem->SetIndent(0);
        arrItems[static_cast<INT_PTR>(i)] = pItem;
        OnItemInserted(pItem);
    }
    OnSelectionChange();
    if (bRegroup)
        Regroup(bRedraw);
    else if (bRedraw && GetSafeHwnd() != nullptr)
    {
        RecalcScrollLayout();
        Invalidate();
    }
    return true;
}

bool CExtReportGridWnd::RemoveItem(CExtReportGridItem* pItem, bool bFocusNeighbour, bool bRedraw)
{
    CExtTreeGridCellNode* pRoot = GetRootNode();
    if (pItem == nullptr || pItem == pRoot)
        return false;
    // The group rows the removal leaves empty go with it, upwards.
    CExtTreeGridCellNode* pTop = pItem;
    // Climbs while the parent would lose its only child. If group G1 holds only G2 and G2 holds
    // only this row, pTop ends at G1 and one removal takes all three. The root is never taken.
    while (pTop->GetParentNode() != pRoot && pTop->GetParentNode() != nullptr &&
           pTop->GetParentNode()->GetChildCount() == 1)
        pTop = pTop->GetParentNode();
    // Focus and neighbour are worked out before the removal, since the nodes cannot be asked
    // afterwards.
    const CPoint ptFocus = GetFocusCell();
    CExtTreeGridCellNode* pFocused = GetFocusedNode();
    CExtTreeGridCellNode* pNeighbour = nullptr;
    const bool bMoveFocus = bFocusNeighbour && pFocused == pItem;
    if (bMoveFocus)
    {
        // The search starts from pTop, not pItem, because everything below pTop goes as well. The
        // row after is preferred, then the one before.
        pNeighbour = CExtTreeGridDataProvider::NextNode(pTop, false, true, false, false);
        if (pNeighbour == nullptr)
            pNeighbour = CExtTreeGridDataProvider::PreviousNode(pTop, false, true, false);
    }
    CExtTreeGridWnd::RemoveNode(pTop, false, false);
    if (bMoveFocus)
    {
        if (pNeighbour != nullptr)
            FocusNode(pNeighbour, std::max(static_cast<LONG>(ptFocus.x), 0L), false);
        else
            SetFocusedCellDefault(false);
    }
    if (bRedraw && GetSafeHwnd() != nullptr)
    {
        RecalcScrollLayout();
        Invalidate();
    }
    return true;
}

bool CExtReportGridWnd::RemoveItemAt(CExtReportGridItem* pItem, bool bFocusNeighbour, bool bRedraw)
{
    return RemoveItem(pItem, bFocusNeighbour, bRedraw);
}

LONG CExtReportGridWnd::RemoveAllItems(bool bRedraw)
{
    // The order matters: the tree provider is asked only once the grid is known to have its own
    // data provider.
    if (!HasOwnDataProvider() || !GetTreeProvider().HasRootNode() || GetInnerRowCount() == 0)
        return 0;
    return static_cast<LONG>(CExtTreeGridWnd::RemoveNode(GetRootNode(), true, bRedraw && GetSafeHwnd() != nullptr));
}

LONG CExtReportGridWnd::SelectItemRows(CExtReportGridItem* pItem)
{
    const LONG nRow = GetNodeRow(pItem);
    // A negative row means the item has no row at present. A row already selected in column 0 is
    // not added a second time.
    if (nRow >= 0 && !IsCellSelected(0, nRow))
        SelectRange(CRect(0, nRow, std::max(GetInnerColumnCount() - 1, 0), nRow), false, false, false);
    // Children of a collapsed group are not selected one by one; the group's own row stands for
    // them.
    if (!pItem->IsExpanded() || pItem->GetChildCount() == 0)
        return nRow;
    LONG nLast = nRow;
    for (ULONG i = 0; i < pItem->GetChildCount(); ++i)
        nLast = SelectItemRows(ItemFromNode(pItem->GetChildAt(i)));
    // The result is the last row reached in the subtree. For an expanded group at row 4 with three
    // plain rows below it, that is 7.
    return nLast;
}

bool CExtReportGridWnd::ExtendSelectionToGroups(bool bRedraw, CExtReportGridItem** ppNextItem)
{
    if (ppNextItem != nullptr)
        *ppNextItem = nullptr;
    const int nRows = GetInnerRowCount();
    if (IsSelectionEmpty() || nRows == 0 || GetInnerColumnCount() == 0)
        return false;
    const int nFirst = FindFirstSelectedRow(0);
    if (nFirst < 0)
        return false;
    int nLast = nFirst;
    for (int nRow = nFirst; nRow >= 0; nRow = FindNextSelectedRow(0, nRow))
    {
        nLast = nRow;
        CExtTreeGridCellNode* pNode = GetNodeAtRow(nRow);
        if (HasChildren(pNode))
        {
            const LONG nEnd = SelectItemRows(ItemFromNode(pNode));
            // Moving nRow to the end of the subtree keeps the search from visiting the rows just
            // selected. With a group at row 2 ending at row 5, the search goes on after 5.
            if (nEnd > nRow)
                nLast = nRow = static_cast<int>(nEnd);
        }
    }
    if (ppNextItem != nullptr)
    {
        // The candidate for the later focus is the row below the last selected one, or else the
        // row above the first. If rows 3 to 5 of 6 are selected, row 2 is chosen; with every row
        // selected it stays null.
        if (nLast + 1 < nRows)
            *ppNextItem = ItemFromNode(GetNodeAtRow(nLast + 1));
        else if (nFirst > 0)
            *ppNextItem = ItemFromNode(GetNodeAtRow(nFirst - 1));
    }
    if (bRedraw && GetSafeHwnd() != nullptr)
    {
        RecalcScrollLayout();
        Invalidate();
    }
    return true;
}

bool CExtReportGridWnd::DeleteSelectedItems(bool bRedraw)
{
    if (IsSelectionEmpty() || GetInnerRowCount() == 0 || GetInnerColumnCount() == 0)
        return false;
    CExtReportGridItem* pNext = nullptr;
    // The selection is first widened to the rows of expanded groups, so that pNext lies beyond
    // everything about to be deleted.
    if (!ExtendSelectionToGroups(false, &pNext))
        return false;
    const CPoint ptFocus = GetFocusCell();
    // No path between this lock and the unlock below leaves the method; an early return added
    // there would keep updates locked.
    LockUpdates(true);
    // The selected rows, the last first; a selected group row stands for
    // its whole subtree.
    std::vector<CExtReportGridItem*> items;
    for (int nRow = FindFirstSelectedRow(0); nRow >= 0; nRow = FindNextSelectedRow(0, nRow))
    {
        CExtTreeGridCellNode* pNode = GetNodeAtRow(nRow);
        if (pNode == nullptr)
            break;
        // Items are collected as pointers, not row numbers, because each removal shifts the rows.
        // Inserting at the front gives the order last to first.
        items.insert(items.begin(), ItemFromNode(pNode));
        if (!HasChildren(pNode))
            continue;
        // The rows below a group are skipped, as removing the group removes them too and would
        // leave their pointers in the list dangling.
        CExtTreeGridCellNode* pAfter = CExtTreeGridDataProvider::NextNode(pNode, false, true, false, false);
        if (pAfter == nullptr)
            break;
        // One less than the following row, because the search continues after nRow. If the next
        // row outside the group is 6, nRow becomes 5 and row 6 is still examined.
        nRow = static_cast<int>(GetNodeRow(pAfter)) - 1;
    }
    ClearSelection(false, false);
    // The row to focus is watched: an emptied group that goes takes it.
    m_pWatchedItem = pNext;
    for (CExtReportGridItem* pItem : items)
        RemoveItem(pItem, false, false);
    // pNext may have gone with an emptied group, so it is only compared here, not dereferenced.
    // GetNodeRow is called on it below only if it was kept.
    const bool bNextKept = pNext != nullptr && m_pWatchedItem == pNext;
    m_pWatchedItem = nullptr;
    LockUpdates(false);
    const int nRows = GetInnerRowCount();
    const int nColumn = std::max(static_cast<int>(ptFocus.x), 0);
    int nFocusRow = -1;
    if (pNext != nullptr && nRows > 0)
    {
        const LONG nRow = bNextKept ? GetNodeRow(pNext) : -1;
        // Focus goes to the current row of pNext, or to the last row if pNext is gone or has no
        // row. With 4 rows left, that is row 3.
        nFocusRow = nRow >= 0 && nRow < nRows ? static_cast<int>(nRow) : nRows - 1;
    }
    else if (nRows > 0)
        nFocusRow = 0;
    if (nFocusRow >= 0)
        SetFocusCell(CPoint(nColumn, nFocusRow), false, false, true, false);
    else
        SetFocusedCellDefault(false);
    if (bRedraw && GetSafeHwnd() != nullptr)
    {
        RecalcScrollLayout();
        if (nFocusRow >= 0)
            EnsureRowVisible(nFocusRow, true);
        else
            Invalidate();
    }
    return true;
}

bool CExtReportGridWnd::IsTopLevelItem(CExtTreeGridCellNode* pNode)
{
    return pNode != nullptr && pNode->GetParentNode() == GetRootNode();
}

CExtGridCell* CExtReportGridWnd::GetItemCell(CExtReportGridColumn* pColumn, CExtReportGridItem* pItem,
                                             CRuntimeClass* pInitRTC, bool bAutoFindValue, bool bUseColumnDefaultValue)
{
    // Callers may pass the result of a failed lookup straight in; null comes back instead of a
    // call to the provider.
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
    // The cast is unchecked, so every node passed in must really be a CExtReportGridItem. Null
    // stays null, which GetFocusedItem relies on when nothing has the focus.
    return static_cast<CExtReportGridItem*>(pNode);
}
