/*
 * Keeps the tree of named items behind a property grid, with their default and value cells, and
 * merges several such trees into one. Categories and compounds own their children; a compound's
 * cells hold the joined texts of its sub-values and are rewritten when these change. Combine
 * builds mixed items that borrow equally named items of source stores as their children, so
 * reading and writing a mixed item goes through to the sources, which must outlive it. Items are
 * archived recursively, except mixed ones, and brought into grid rows by SyncGridRow,
 * SyncGridWindow and SyncGridCtrl.
 */
#include "toolkit/grid/property/property_store.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/property/property_grid.h"
#include "toolkit/grid/tree/tree_grid_wnd.h"

#include <algorithm>

// The archive identifies a child by its class name, and loading creates it from that name. The two
// mixed classes can be created by name but have no serial schema, in line with their Serialize,
// which throws.
IMPLEMENT_SERIAL(CExtPropertyItem, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPropertyCategory, CExtPropertyItem, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPropertyStore, CExtPropertyCategory, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPropertyValue, CExtPropertyItem, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPropertyValueSingleCell, CExtPropertyValue, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPropertyValueCompound, CExtPropertyValue, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CExtPropertyValueMixed, CExtPropertyValue)
IMPLEMENT_DYNCREATE(CExtPropertyValueMixedCompound, CExtPropertyValueMixed)

namespace {

const char kPropertyTrimDefault[] = " \r\n\t";
const DWORD kPropertyCellEmpty = 0x8;   // extended style: no value shown
const DWORD kPropertyCellApplied = 0x4; // extended style: a value was applied
// A source cell with this style bit speaks for the whole mixed value, see
// CExtPropertyValueMixed::GetValueCell.
const DWORD kPropertyCellReadOnly = 0x20000000;
// Style bits taken off a row's cell before it is measured in SyncGridRow.
const DWORD kPropertyCellPressedButtons = 0x11800000;

// Bits of the flags word written ahead of an item's cells; the first two tell the loader which
// cells follow. They are a format of their own, translated from and to the item's m_nFlags, and
// changing a number breaks the reading of stored archives.
enum : DWORD
{
    PROPERTY_ARCHIVE_DEFAULT_CELL = 0x1,
    PROPERTY_ARCHIVE_VALUE_CELL = 0x2,
    PROPERTY_ARCHIVE_EXPANDED = 0x4,
    PROPERTY_ARCHIVE_STATE = 0x8,
};

// The index at which an insertion lands: a negative index or one beyond the
// count appends.
int PropertyInsertIndex(int nIndex, size_t nCount)
{
    // With three children, -1 and 5 both give 3, the end, while 1 stays 1. The sign is tested
    // first because a negative index cast to size_t would turn into a huge number.
    return (nIndex < 0 || size_t(nIndex) > nCount) ? int(nCount) : nIndex;
}

// The clipped range [first, first + count) of a removal; false for a first
// index outside the children.
bool PropertyRemovalRange(int nFirst, int& nCount, size_t nSize)
{
    if (nFirst < 0 || size_t(nFirst) >= nSize)
        return false;
    // Of five children, first 3 with count -1 or 10 becomes count 2, the rest of the list. A count
    // of 0 passes unchanged; the callers deal with it beforehand.
    const int nRest = int(nSize) - nFirst;
    if (nCount < 0 || nCount > nRest)
        nCount = nRest;
    return true;
}

template <class T>
T* PropertyFindByName(const std::vector<T*>& items, LPCTSTR pszName, int* pnPosition, CRuntimeClass* pKind)
{
    // Unnamed items cannot be found. An early return here or below leaves the caller's position as
    // it was.
    if (pszName == nullptr || *pszName == 0 || items.empty())
        return nullptr;
    const int nCount = int(items.size());
    int nStart = 0;
    // The position makes the search resumable: it holds the index of the last match, and the
    // search goes on behind it. For the names A, B, A a start at -1 finds 0, then 2, and the third
    // call sets 3, the count, after which further calls answer null at once.
    if (pnPosition != nullptr && *pnPosition >= 0)
    {
        if (*pnPosition >= nCount)
            return nullptr;
        nStart = *pnPosition + 1;
    }
    for (int i = nStart; i < nCount; ++i)
    {
        T* pItem = items[size_t(i)];
        if (pKind != nullptr && !pItem->IsKindOf(pKind))
            continue;
        const CString strName = pItem->GetName();
        if (!strName.IsEmpty() && strName == pszName)
        {
            if (pnPosition != nullptr)
                *pnPosition = i;
            return pItem;
        }
    }
    if (pnPosition != nullptr)
        *pnPosition = nCount;
    return nullptr;
}

CString PropertyTrimmed(CString strText)
{
    strText.Trim(kPropertyTrimDefault);
    return strText;
}

// The cell's text, read with the empty bit cleared when asked (and put back).
CString PropertyCellText(CExtGridCell* pCell, bool bIgnoreEmptyBit)
{
    if (pCell == nullptr)
        return CString();
    // Remembers whether the bit was set, so that a cell without it does not gain it afterwards.
    // The cell is changed for the time of the reading, so the call is not a pure read.
    const bool bEmpty = bIgnoreEmptyBit && (pCell->GetStyleEx() & kPropertyCellEmpty) != 0;
    if (bEmpty)
        pCell->ModifyStyleEx(0, kPropertyCellEmpty);
    CString strText;
    pCell->GetText(strText);
    if (bEmpty)
        pCell->ModifyStyleEx(kPropertyCellEmpty, 0);
    return PropertyTrimmed(strText);
}

bool PropertyIsCategory(const CExtPropertyItem* pItem)
{
    return pItem != nullptr && pItem->IsKindOf(RUNTIME_CLASS(CExtPropertyCategory));
}

} // namespace

// ======================================================================== item

CExtPropertyItem::CExtPropertyItem(LPCTSTR pszName)
    : m_pParent(nullptr), m_strName(pszName != nullptr ? pszName : ""), m_nFlags(FLAG_EXPANDED | FLAG_STATE),
      m_nTag(-1), m_dwUserData(0)
{}

CExtPropertyItem::~CExtPropertyItem() = default;

bool CExtPropertyItem::HasContent() const
{
    return true;
}

void CExtPropertyItem::Delete()
{
    // Items end through this call when their owner removes them, so an item handed to a category
    // or compound has to come from new or CreateObject.
    delete this;
}

void CExtPropertyItem::DeleteChild(CExtPropertyItem* pItem)
{
    if (pItem == nullptr)
        return;
    // The parent link is cut first, so nothing that runs during destruction can climb into the
    // owner. Mixed values override this method with an empty one, because their children belong to
    // someone else.
    pItem->SetParent(nullptr);
    pItem->Delete();
}

namespace {
// Compares the first child's cell with those of the others, which is enough to tell whether they
// agree. Fewer than two children cannot differ, while a category or a child without a cell counts
// as a difference. For a mixed value the children are its sources, so this answers whether the
// merged items hold different values.
bool PropertyChildCellsDiffer(const CExtPropertyItem& item, bool bDefault)
{
    const int nCount = item.GetChildCount();
    if (nCount < 2)
        return false;
    CExtPropertyItem* pFirst = item.GetChildAt(0);
    if (PropertyIsCategory(pFirst))
        return true;
    CExtGridCell* pFirstCell = bDefault ? pFirst->GetDefaultCell() : pFirst->GetValueCell();
    if (pFirstCell == nullptr)
        return true;
    for (int i = 1; i < nCount; ++i)
    {
        CExtPropertyItem* pChild = item.GetChildAt(i);
        if (PropertyIsCategory(pChild))
            return true;
        CExtGridCell* pCell = bDefault ? pChild->GetDefaultCell() : pChild->GetValueCell();
        if (pCell == nullptr || pFirstCell->Compare(10, *pCell, 0x80000, 0, 0) != 0)
            return true;
    }
    return false;
}
} // namespace

bool CExtPropertyItem::DefaultCellsDiffer() const
{
    return PropertyChildCellsDiffer(*this, true);
}

bool CExtPropertyItem::ValueCellsDiffer() const
{
    return PropertyChildCellsDiffer(*this, false);
}

void CExtPropertyItem::Combine(CExtPropertyItem* pOther)
{
    (void)pOther;
}

void CExtPropertyItem::PruneIncomplete(int nCount)
{
    (void)nCount;
}

// Visits an item before its children and stops as soon as the visitor returns false. The result
// counts the accepted items: an item with two childless children gives 3 with bIncludeSelf and
// bRecurse set, and a refusal by the second child gives 2. Without bRecurse the children are not
// visited at all.
int CExtPropertyItem::ForEach(Visitor pfnVisitor, LPVOID pContext, bool bIncludeSelf, bool bRecurse, bool* pbStopped)
{
    if (pbStopped != nullptr)
        *pbStopped = false;
    int nVisited = 0;
    if (bIncludeSelf)
    {
        if (!pfnVisitor(this, pContext))
        {
            if (pbStopped != nullptr)
                *pbStopped = true;
            return 0;
        }
        nVisited = 1;
    }
    if (!bRecurse)
        return nVisited;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        CExtPropertyItem* pChild = GetChildAt(i);
        // The child is shown to the visitor here, so the nested call leaves it out with
        // bIncludeSelf false and the 1 is added by hand. A stop deeper down comes back through
        // bStopped and ends this loop too.
        bool bStopped = !pfnVisitor(pChild, pContext);
        if (!bStopped)
            nVisited += pChild->ForEach(pfnVisitor, pContext, false, true, &bStopped) + 1;
        if (bStopped)
        {
            if (pbStopped != nullptr)
                *pbStopped = true;
            break;
        }
    }
    return nVisited;
}

int CExtPropertyItem::QueryTag(LPARAM lIgnored) const
{
    (void)lIgnored;
    return GetTag();
}

int CExtPropertyItem::GetTag() const
{
    return m_nTag;
}

void CExtPropertyItem::SetTag(int nTag)
{
    m_nTag = nTag;
}

DWORD CExtPropertyItem::GetUserData() const
{
    return m_dwUserData;
}

void CExtPropertyItem::SetUserData(DWORD dwUserData)
{
    m_dwUserData = dwUserData;
}

bool CExtPropertyItem::IsExpanded() const
{
    return (m_nFlags & FLAG_EXPANDED) != 0;
}

void CExtPropertyItem::SetExpanded(bool bExpanded)
{
    // The bit operations yield an int, hence the cast back to the one-byte flags.
    m_nFlags = BYTE(bExpanded ? (m_nFlags | FLAG_EXPANDED) : (m_nFlags & ~FLAG_EXPANDED));
}

bool CExtPropertyItem::IsStateFlagEffective(bool bWithAncestors) const
{
    if ((m_nFlags & FLAG_STATE) == 0)
        return false;
    // With ancestors, one cleared flag on the way up to the root makes the answer false, even when
    // the item's own flag is set.
    return !bWithAncestors || m_pParent == nullptr || m_pParent->IsStateFlagEffective(true);
}

void CExtPropertyItem::SetStateFlagTree(bool bRecurse, bool bOn)
{
    SetStateFlag(bOn);
    if (bRecurse)
        for (int i = 0; i < GetChildCount(); ++i)
            GetChildAt(i)->SetStateFlagTree(true, bOn);
}

bool CExtPropertyItem::GetStateFlag() const
{
    return (m_nFlags & FLAG_STATE) != 0;
}

void CExtPropertyItem::SetStateFlag(bool bOn)
{
    m_nFlags = BYTE(bOn ? (m_nFlags | FLAG_STATE) : (m_nFlags & ~FLAG_STATE));
}

CString CExtPropertyItem::GetName() const
{
    return m_strName;
}

void CExtPropertyItem::SetName(LPCTSTR pszName)
{
    m_strName = pszName != nullptr ? pszName : "";
}

void CExtPropertyItem::CopyValueToDefault() {}

void CExtPropertyItem::ResetValueFromDefault() {}

CExtGridCell* CExtPropertyItem::GetDefaultCell()
{
    return nullptr;
}

bool CExtPropertyItem::SetDefaultCell(CExtGridCell* pCell, bool bClone)
{
    (void)pCell, (void)bClone;
    // False tells the caller that the cell was not taken; a plain item has no place for one, and
    // the caller still owns what it passed.
    return false;
}

CExtGridCell* CExtPropertyItem::GetValueCell()
{
    return nullptr;
}

bool CExtPropertyItem::SetValueCell(CExtGridCell* pCell, bool bClone)
{
    (void)pCell, (void)bClone;
    return false;
}

// Copies into the existing value cell instead of replacing it, so pointers to that cell stay
// valid. Nothing happens without a source or a value cell, or when both are the same object. The
// applied bit is set after the copy so that it holds whatever Assign brought along.
void CExtPropertyItem::ApplyValue(const CExtGridCell* pCell)
{
    CExtGridCell* pValueCell = GetValueCell();
    if (pCell == nullptr || pValueCell == nullptr || pValueCell == pCell)
        return;
    pValueCell->Assign(*pCell);
    pValueCell->ModifyStyleEx(kPropertyCellApplied, 0);
}

CString CExtPropertyItem::GetDescription() const
{
    return m_strDescription;
}

void CExtPropertyItem::SetDescription(LPCTSTR pszDescription)
{
    m_strDescription = pszDescription != nullptr ? pszDescription : "";
}

CExtPropertyStore* CExtPropertyItem::GetStore()
{
    CExtPropertyItem* pTop = this;
    while (pTop->GetParent() != nullptr)
        pTop = pTop->GetParent();
    // A tree whose topmost item is not a store gives null, and so does an item not yet inserted
    // anywhere. A store asked for its store answers itself.
    return pTop->IsKindOf(RUNTIME_CLASS(CExtPropertyStore)) ? static_cast<CExtPropertyStore*>(pTop) : nullptr;
}

CExtPropertyItem* CExtPropertyItem::GetParent() const
{
    return m_pParent;
}

void CExtPropertyItem::SetParent(CExtPropertyItem* pParent)
{
    m_pParent = pParent;
}

int CExtPropertyItem::GetChildCount() const
{
    return 0;
}

int CExtPropertyItem::IndexOfChild(const CExtPropertyItem* pItem) const
{
    if (pItem == nullptr)
        return -1;
    // Children are matched by address, not by name, so equally named ones stay apart.
    for (int i = 0; i < GetChildCount(); ++i)
        if (GetChildAt(i) == pItem)
            return i;
    return -1;
}

int CExtPropertyItem::GetIndexInParent() const
{
    return m_pParent != nullptr ? m_pParent->IndexOfChild(this) : -1;
}

CExtPropertyItem* CExtPropertyItem::GetNextSibling() const
{
    const int nIndex = GetIndexInParent();
    // Behind the last child GetChildAt answers null for the index past the end, so no separate
    // test is needed.
    return nIndex >= 0 ? m_pParent->GetChildAt(nIndex + 1) : nullptr;
}

CExtPropertyItem* CExtPropertyItem::GetPrevSibling() const
{
    const int nIndex = GetIndexInParent();
    return nIndex > 0 ? m_pParent->GetChildAt(nIndex - 1) : nullptr;
}

CExtPropertyItem* CExtPropertyItem::GetChildAt(int nIndex) const
{
    (void)nIndex;
    return nullptr;
}

CExtPropertyItem* CExtPropertyItem::FindChildByName(LPCTSTR pszName, int* pnPosition, CRuntimeClass* pKind) const
{
    // The children are gathered through GetChildCount and GetChildAt, so one search serves the
    // different child lists of the derived classes. Positions are indexes into that child list.
    std::vector<CExtPropertyItem*> children;
    for (int i = 0; i < GetChildCount(); ++i)
        children.push_back(GetChildAt(i));
    return PropertyFindByName(children, pszName, pnPosition, pKind);
}

bool CExtPropertyItem::InsertChild(CExtPropertyItem* pItem, int nIndex)
{
    (void)pItem, (void)nIndex;
    return false;
}

bool CExtPropertyItem::RemoveChildren(int nFirst, int nCount)
{
    (void)nFirst, (void)nCount;
    return false;
}

int CExtPropertyItem::SyncGridRow(CExtTreeGridWnd* pGrid, CExtTreeGridCellNode* pNode, LPARAM lIgnored,
                                  CExtGridCell* pCell)
{
    (void)lIgnored;
    CExtPropertyGridWndServices* pServices = dynamic_cast<CExtPropertyGridWndServices*>(pGrid);
    if (pServices == nullptr || pNode == nullptr)
        return 0;
    // The item's flag is the authority and the row follows it. Expanding holds back the window's
    // own item updates, which would otherwise run in the middle of this one; collapsing does not
    // ask for that.
    const bool bNodeExpanded = pServices->IsPropertyNodeExpanded(pNode);
    if (bNodeExpanded && !IsExpanded())
        pServices->ExpandPropertyNode(pNode, false, false);
    else if (!bNodeExpanded && IsExpanded())
        pServices->ExpandPropertyNode(pNode, true, true);
    if (pCell != nullptr)
    {
        // The bits go before the measurement, so that the size is that of a cell showing its value
        // in its normal state.
        pCell->ModifyStyle(0, kPropertyCellPressedButtons);
        pCell->ModifyStyleEx(0, kPropertyCellEmpty);
        const CSize sizeContent = pCell->MeasureContent(pGrid);
        INT nExtent = 0;
        // A row grows to fit its content but is not shrunk here: with content 20 high, an extent
        // of 16 becomes 20 and one of 24 stays.
        if (pNode->GetExtent(nExtent) && nExtent < sizeContent.cy)
            pNode->SetExtent(sizeContent.cy);
    }
    return pServices->OnPropertyItemUpdate(this, 0);
}

// Adding at the tail lists an item before its children; adding at the head gives exactly the
// reverse. For A with children B and C the results are A, B, C and C, B, A.
void CExtPropertyItem::CollectItems(ItemList& list, bool bIncludeSelf, bool bAtTail)
{
    if (bIncludeSelf)
    {
        if (bAtTail)
            list.AddTail(this);
        else
            list.AddHead(this);
    }
    for (int i = 0; i < GetChildCount(); ++i)
        GetChildAt(i)->CollectItems(list, true, bAtTail);
}

CString CExtPropertyItem::GetDefaultText()
{
    return JoinChildTexts(true);
}

CString CExtPropertyItem::GetValueText()
{
    return JoinChildTexts(false);
}

bool CExtPropertyItem::DiffersFromDefault()
{
    return false;
}

bool CExtPropertyItem::ResetToDefault()
{
    return false;
}

CString CExtPropertyItem::ListSeparator()
{
    TCHAR szSeparator[4] = {0, 0, 0, 0};
    const int nLength = g_ResourceManager->GetLocaleInfo(LOCALE_SLIST, szSeparator, 4);
    // A failed query or an empty separator falls back on the semicolon, so callers can rely on a
    // text that is not empty. The buffer takes three characters and the closing zero, which is set
    // once more below.
    if (nLength < 1 || szSeparator[0] == 0)
        return CString(";");
    szSeparator[3] = 0;
    return CString(szSeparator);
}

// Cuts the next piece out of the text and moves nPos behind the separator. With ";" the text "10;
// 20" gives "10" and position 3, then "20" and position 6, the length, by which callers see the
// end. Two separators in a row give an empty piece.
CString CExtPropertyItem::NextToken(const CString& strText, int& nPos, LPCTSTR pszSeparator, LPCTSTR pszTrim)
{
    // Null or empty means the locale's list separator, and longer ones are cut to seven
    // characters. For the trim set null and empty differ: null takes the default white space, an
    // empty text turns trimming off.
    const CString strSeparator =
        (pszSeparator != nullptr && *pszSeparator != 0) ? CString(pszSeparator).Left(7) : ListSeparator();
    const CString strTrim = pszTrim != nullptr ? CString(pszTrim) : CString(kPropertyTrimDefault);
    const int nLength = strText.GetLength();
    if (nPos >= nLength)
    {
        nPos = nLength;
        return CString();
    }
    const int nAt = strText.Find(strSeparator, nPos);
    CString strToken = nAt >= 0 ? strText.Mid(nPos, nAt - nPos) : strText.Mid(nPos);
    if (!strTrim.IsEmpty())
        strToken.Trim(strTrim);
    if (nAt >= 0)
    {
        strToken.Trim(strSeparator);
        nPos = nAt + strSeparator.GetLength();
    }
    else
        nPos = nLength;
    return strToken;
}

CString CExtPropertyItem::JoinChildTexts(bool bDefault)
{
    const CString strSeparator = ListSeparator();
    CString strText;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        CExtPropertyItem* pChild = GetChildAt(i);
        // Children without content, such as a compound with no sub-values, leave no gap in the
        // list.
        if (!pChild->HasContent())
            continue;
        if (!strText.IsEmpty())
            strText += strSeparator + " ";
        // The children are asked for their texts, so nested compounds join theirs on the way. With
        // ";" as separator the values 10 and 20 become "10; 20", a form NextToken takes apart
        // again because it trims the blank.
        strText += bDefault ? pChild->GetDefaultText() : pChild->GetValueText();
    }
    return strText;
}

void CExtPropertyItem::UpdateCompoundAncestors()
{
    // Climbs as long as the parents are compounds and stops at the first other item. GetValueCell
    // creates a missing compound cell on this path, in contrast to PropagateUp, which ends at one.
    for (CExtPropertyItem* pParent = GetParent();
         pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CExtPropertyValueCompound));
         pParent = pParent->GetParent())
        if (CExtGridCell* pCell = pParent->GetValueCell())
            pCell->SetText(pParent->GetValueText());
}

// Stores and loads an item with its subtree. The order is name, description, user data, tag,
// flags, the cells named by the flags, the child count, then class and content of each child. Both
// halves have to keep the same order, since nothing in the stream marks the fields.
void CExtPropertyItem::Serialize(CArchive& ar)
{
    CExtPropertyValue* pValue = dynamic_cast<CExtPropertyValue*>(this);
    if (ar.IsStoring())
    {
        // The slots are read directly, because the getters of a compound would create cells just
        // for being saved. Two equal slots are written once, as the value.
        CExtGridCell* pDefaultCell = pValue != nullptr ? pValue->m_pDefaultCell : nullptr;
        CExtGridCell* pValueCell = pValue != nullptr ? pValue->m_pValueCell : nullptr;
        if (pDefaultCell == pValueCell)
            pDefaultCell = nullptr;
        DWORD dwFlags = 0;
        if (pDefaultCell != nullptr)
            dwFlags |= PROPERTY_ARCHIVE_DEFAULT_CELL;
        if (pValueCell != nullptr)
            dwFlags |= PROPERTY_ARCHIVE_VALUE_CELL;
        if (IsExpanded())
            dwFlags |= PROPERTY_ARCHIVE_EXPANDED;
        if (GetStateFlag())
            dwFlags |= PROPERTY_ARCHIVE_STATE;
        ar << m_strName << m_strDescription << DWORD(m_dwUserData) << LONG(m_nTag) << dwFlags;
        if (pDefaultCell != nullptr)
            StoreGridCellToArchive(*pDefaultCell, ar, true);
        if (pValueCell != nullptr)
            StoreGridCellToArchive(*pValueCell, ar, true);
        const int nCount = GetChildCount();
        ar << DWORD(nCount);
        for (int i = 0; i < nCount; ++i)
        {
            CExtPropertyItem* pChild = GetChildAt(i);
            // The class goes ahead of the content, so the loader can check and create the child
            // before reading it.
            ar.WriteClass(pChild->GetRuntimeClass());
            pChild->Serialize(ar);
        }
        return;
    }
    // Loading replaces the children; without this the loaded ones would be added to those already
    // there.
    RemoveChildren(0, -1);
    DWORD dwUserData = 0, dwFlags = 0;
    LONG nTag = 0;
    ar >> m_strName >> m_strDescription >> dwUserData >> nTag >> dwFlags;
    m_dwUserData = dwUserData;
    m_nTag = int(nTag);
    // A loaded cell is installed as it is; an item that keeps no cells drops it.
    auto install = [&](CExtGridCell** ppSlot) {
        // The cell is read even when it has no slot to go to, since the following fields can be
        // reached only by reading past it.
        CExtGridCell* pCell = LoadGridCellFromArchive(ar, nullptr, true);
        if (ppSlot == nullptr)
        {
            delete pCell;
            return;
        }
        if (*ppSlot != pCell)
            delete *ppSlot;
        *ppSlot = pCell;
    };
    // A single-cell value answers with its value cell as default, so a stored default cell is read
    // and dropped for it.
    if (dwFlags & PROPERTY_ARCHIVE_DEFAULT_CELL)
        install(pValue != nullptr && !pValue->IsKindOf(RUNTIME_CLASS(CExtPropertyValueSingleCell))
                    ? &pValue->m_pDefaultCell
                    : nullptr);
    if (dwFlags & PROPERTY_ARCHIVE_VALUE_CELL)
        install(pValue != nullptr ? &pValue->m_pValueCell : nullptr);
    // Only the two archived bits are replaced; other bits of the flags keep their state.
    m_nFlags =
        BYTE((m_nFlags & ~(FLAG_EXPANDED | FLAG_STATE)) | ((dwFlags & PROPERTY_ARCHIVE_EXPANDED) ? FLAG_EXPANDED : 0) |
             ((dwFlags & PROPERTY_ARCHIVE_STATE) ? FLAG_STATE : 0));
    DWORD nCount = 0;
    ar >> nCount;
    // The class a child of this item may have: any item in a category, a
    // value in a compound, nothing elsewhere; never a mixed item.
    CRuntimeClass* pChildKind = nullptr;
    // The kind stays null for items that hold no children, and a stored child then fails the check
    // in the loop.
    if (IsKindOf(RUNTIME_CLASS(CExtPropertyValueCompound)))
        pChildKind = RUNTIME_CLASS(CExtPropertyValue);
    else if (IsKindOf(RUNTIME_CLASS(CExtPropertyCategory)))
        pChildKind = RUNTIME_CLASS(CExtPropertyItem);
    for (DWORD i = 0; i < nCount; ++i)
    {
        CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CExtPropertyItem));
        // The mixed classes derive from CExtPropertyValue and would pass the test for the child
        // kind, so they are excluded by name.
        if (pChildKind == nullptr || pClass == nullptr || !pClass->IsDerivedFrom(pChildKind) ||
            pClass->IsDerivedFrom(RUNTIME_CLASS(CExtPropertyValueMixed)))
            AfxThrowArchiveException(CArchiveException::badClass);
        CExtPropertyItem* pChild = static_cast<CExtPropertyItem*>(pClass->CreateObject());
        if (pChild == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        // The child has no owner until InsertChild accepts it, so a failed load has to delete it
        // here. Children inserted earlier already belong to this item and go with it.
        try
        {
            pChild->Serialize(ar);
        }
        catch (...)
        {
            pChild->Delete();
            throw;
        }
        // A compound rejoins its texts on each insertion. As its own cells were read before, they
        // end up matching the loaded sub-values.
        if (!InsertChild(pChild, -1))
        {
            pChild->Delete();
            AfxThrowArchiveException(CArchiveException::badClass);
        }
    }
}

// ==================================================================== category

CExtPropertyCategory::CExtPropertyCategory(LPCTSTR pszName) : CExtPropertyItem(pszName) {}

CExtPropertyCategory::~CExtPropertyCategory()
{
    // Qualified, because a destructor does not reach overrides of derived classes anyway; the call
    // deletes the children.
    CExtPropertyCategory::RemoveChildren(0, -1);
}

bool CExtPropertyCategory::HasContent() const
{
    // A category that holds nothing but empty categories has no content either, since the question
    // is passed down.
    return std::any_of(m_children.begin(), m_children.end(), [](CExtPropertyItem* p) { return p->HasContent(); });
}

// Merges the children of another category into this one by name. With two stores that both have a
// value Colour in a category Look, the first call creates Look and a mixed Colour with one source,
// and the second finds both and adds its Colour as second source. Unnamed children are skipped, as
// they could not be matched.
void CExtPropertyCategory::Combine(CExtPropertyItem* pOther)
{
    if (!PropertyIsCategory(pOther))
        return;
    for (int i = 0; i < pOther->GetChildCount(); ++i)
    {
        CExtPropertyItem* pOtherChild = pOther->GetChildAt(i);
        const CString strName = pOtherChild->GetName();
        if (strName.IsEmpty())
            continue;
        CExtPropertyItem* pItem = nullptr;
        if (PropertyIsCategory(pOtherChild))
        {
            pItem = FindChildByName(strName, nullptr, RUNTIME_CLASS(CExtPropertyCategory));
            if (pItem == nullptr)
                pItem = new CExtPropertyCategory(strName);
        }
        else if (pOtherChild->IsKindOf(RUNTIME_CLASS(CExtPropertyValue)))
        {
            // The search is limited to mixed values, so plain values already in this category are
            // not taken for merge targets. The first contributor of a name decides whether the
            // mixed item is a compound.
            pItem = FindChildByName(strName, nullptr, RUNTIME_CLASS(CExtPropertyValueMixed));
            if (pItem == nullptr)
            {
                if (pOtherChild->IsKindOf(RUNTIME_CLASS(CExtPropertyValueCompound)))
                    pItem = new CExtPropertyValueMixedCompound(strName);
                else
                    pItem = new CExtPropertyValueMixed(strName);
            }
        }
        else
            continue;
        // An item just created has no parent yet, which tells it from one found. It gets its
        // description from the first contributor, and later ones do not overwrite it.
        if (pItem->GetParent() != this)
        {
            pItem->SetDescription(pOtherChild->GetDescription());
            InsertChild(pItem, -1);
        }
        pItem->Combine(pOtherChild);
        // One collapsed contributor is enough to collapse the merged item. The qualified call
        // changes the merged item's flag alone; the virtual one would write through to the
        // sources.
        if (!pOtherChild->IsExpanded())
            pItem->CExtPropertyItem::SetExpanded(false);
    }
}

// Run after merging nCount stores, this keeps what they have in common. With 2 stores, a mixed
// value found in one of them empties itself and is removed here. Childless items of other kinds
// are removed as well, so the method is meant for a category filled by Combine, not for a source.
void CExtPropertyCategory::PruneIncomplete(int nCount)
{
    for (int i = int(m_children.size()) - 1; i >= 0; --i)
    {
        CExtPropertyItem* pChild = m_children[size_t(i)];
        // Children are pruned before they are judged, so a category that loses its last value goes
        // too. The loop runs backwards because a removal shifts the indexes behind it.
        pChild->PruneIncomplete(nCount);
        if (pChild->GetChildCount() == 0)
            RemoveChildren(i, 1);
    }
}

namespace {
// The categories of source stores behind a combined category's children:
// the parent of a borrowed child, the parents of a mixed child's sources.
std::vector<CExtPropertyItem*> PropertyMirroredCategories(CExtPropertyItem* pCategory,
                                                          const std::vector<CExtPropertyItem*>& children)
{
    std::vector<CExtPropertyItem*> mirrored;
    for (CExtPropertyItem* pChild : children)
    {
        CExtPropertyItem* pParent = pChild->GetParent();
        // Mixed values leave the parent of their sources alone, and that link leads back to the
        // source categories here. One category can be listed several times, once for each of its
        // items, and then receives the same state again.
        if (pParent != nullptr && pParent != pCategory)
            mirrored.push_back(pParent);
        else if (pChild->IsKindOf(RUNTIME_CLASS(CExtPropertyValueMixed)))
            for (int i = 0; i < pChild->GetChildCount(); ++i)
            {
                CExtPropertyItem* pSourceParent = pChild->GetChildAt(i)->GetParent();
                if (pSourceParent != nullptr && pSourceParent != pCategory)
                    mirrored.push_back(pSourceParent);
            }
    }
    return mirrored;
}
} // namespace

void CExtPropertyCategory::SetExpanded(bool bExpanded)
{
    CExtPropertyItem::SetExpanded(bExpanded);
    // Expanding a merged category expands the categories it was merged from, so the state outlives
    // the merged tree.
    for (CExtPropertyItem* pMirrored : PropertyMirroredCategories(this, m_children))
        pMirrored->SetExpanded(bExpanded);
}

void CExtPropertyCategory::SetStateFlagTree(bool bRecurse, bool bOn)
{
    // The base call covers this category and, with bRecurse, the children listed here; the loop
    // then carries the state over to the source categories.
    CExtPropertyItem::SetStateFlagTree(bRecurse, bOn);
    for (CExtPropertyItem* pMirrored : PropertyMirroredCategories(this, m_children))
        pMirrored->SetStateFlagTree(bRecurse, bOn);
}

int CExtPropertyCategory::GetChildCount() const
{
    return int(m_children.size());
}

CExtPropertyItem* CExtPropertyCategory::GetChildAt(int nIndex) const
{
    return (nIndex >= 0 && size_t(nIndex) < m_children.size()) ? m_children[size_t(nIndex)] : nullptr;
}

bool CExtPropertyCategory::InsertChild(CExtPropertyItem* pItem, int nIndex)
{
    if (pItem == nullptr)
        return false;
    // From here on the category owns the item and deletes it on removal, so an item must not be
    // held by a second owner. The index rules of PropertyInsertIndex apply: -1 appends.
    pItem->SetParent(this);
    m_children.insert(m_children.begin() + PropertyInsertIndex(nIndex, m_children.size()), pItem);
    return true;
}

bool CExtPropertyCategory::RemoveChildren(int nFirst, int nCount)
{
    // Removing nothing succeeds, even with a first index that would be out of range.
    if (nCount == 0 || m_children.empty())
        return true;
    if (!PropertyRemovalRange(nFirst, nCount, m_children.size()))
        return false;
    // The items leave the list before they are deleted, so the list holds no dead pointer while
    // destructors run.
    std::vector<CExtPropertyItem*> removed(m_children.begin() + nFirst, m_children.begin() + nFirst + nCount);
    m_children.erase(m_children.begin() + nFirst, m_children.begin() + nFirst + nCount);
    for (CExtPropertyItem* pItem : removed)
        DeleteChild(pItem);
    return true;
}

bool CExtPropertyCategory::DiffersFromDefault()
{
    return std::any_of(m_children.begin(), m_children.end(),
                       [](CExtPropertyItem* p) { return p->DiffersFromDefault(); });
}

bool CExtPropertyCategory::ResetToDefault()
{
    // The answer tells whether there was something to reset, and a false one means nothing was
    // touched.
    if (!DiffersFromDefault())
        return false;
    for (CExtPropertyItem* pChild : m_children)
        pChild->ResetToDefault();
    return true;
}

CExtPropertyStore::CExtPropertyStore(LPCTSTR pszName) : CExtPropertyCategory(pszName) {}

// ======================================================================= value

CExtPropertyValue::CExtPropertyValue(LPCTSTR pszName, CExtGridCell* pValueCell, CExtGridCell* pDefaultCell,
                                     bool bCloneValue, bool bCloneDefault)
    : CExtPropertyItem(pszName), m_pDefaultCell(nullptr), m_pValueCell(nullptr)
{
    // The default goes in first. If both arguments are one cell passed without cloning, the
    // default slot takes it and ReplaceCell refuses it for the value slot, so it gets a single
    // owner.
    CExtPropertyValue::SetDefaultCell(pDefaultCell, bCloneDefault);
    CExtPropertyValue::SetValueCell(pValueCell, bCloneValue);
    // Values start collapsed, while the item constructor sets the expanded flag for the other
    // kinds.
    m_nFlags = BYTE(m_nFlags & ~FLAG_EXPANDED);
}

CExtPropertyValue::~CExtPropertyValue()
{
    // Guards against deleting one cell twice should both slots point to it.
    if (m_pDefaultCell != m_pValueCell)
        delete m_pDefaultCell;
    delete m_pValueCell;
}

void CExtPropertyValue::CopyValueToDefault()
{
    // A clone is stored, so later edits of the value do not reach the default.
    if (CExtGridCell* pValueCell = GetValueCell())
        SetDefaultCell(pValueCell, true);
}

void CExtPropertyValue::ResetValueFromDefault()
{
    if (CExtGridCell* pDefaultCell = GetDefaultCell())
        SetValueCell(pDefaultCell, true);
}

CExtGridCell* CExtPropertyValue::GetDefaultCell()
{
    return m_pDefaultCell;
}

// Puts a cell into one of the two slots and deletes the one it replaces. Without bClone the slot
// takes over the cell itself, null empties the slot, and a cell already in the slot is left alone.
// After false the slot is unchanged and the caller still owns its cell.
bool CExtPropertyValue::ReplaceCell(CExtGridCell*& pSlot, const CExtGridCell* pOther, CExtGridCell* pCell, bool bClone)
{
    if (pCell == pSlot)
        return true;
    CExtGridCell* pNew = pCell;
    if (pCell != nullptr && bClone)
    {
        // Cloning comes before the old cell is deleted, so a failed clone loses nothing.
        pNew = pCell->Clone(nullptr);
        if (pNew == nullptr)
            return false;
    }
    else if (pCell != nullptr && pCell == pOther)
        return false;
    // A cell in the value's other slot was turned away above, since both slots would then own and
    // delete it.
    delete pSlot;
    pSlot = pNew;
    return true;
}

bool CExtPropertyValue::SetDefaultCell(CExtGridCell* pCell, bool bClone)
{
    return ReplaceCell(m_pDefaultCell, m_pValueCell, pCell, bClone);
}

CExtGridCell* CExtPropertyValue::GetValueCell()
{
    return m_pValueCell;
}

bool CExtPropertyValue::SetValueCell(CExtGridCell* pCell, bool bClone)
{
    return ReplaceCell(m_pValueCell, m_pDefaultCell, pCell, bClone);
}

void CExtPropertyValue::ApplyValue(const CExtGridCell* pCell)
{
    CExtPropertyItem::ApplyValue(pCell);
}

CString CExtPropertyValue::GetDefaultText()
{
    // The default is read as the cell shows it, whereas GetValueText looks past the empty bit. A
    // value cell shown empty, as for differing sources, thus still reports the text it holds.
    return PropertyCellText(GetDefaultCell(), false);
}

CString CExtPropertyValue::GetValueText()
{
    return PropertyCellText(GetValueCell(), true);
}

bool CExtPropertyValue::DiffersFromDefault()
{
    CExtGridCell* pValueCell = GetValueCell();
    CExtGridCell* pDefaultCell = GetDefaultCell();
    // Without a pair of separate cells there is nothing to compare, which makes a single-cell
    // value never differ from its default.
    if (pValueCell == nullptr || pDefaultCell == nullptr || pValueCell == pDefaultCell)
        return false;
    return pValueCell->Compare(11, *pDefaultCell, 0xB0000, 128, 0) != 0;
}

bool CExtPropertyValue::ResetToDefault()
{
    CExtGridCell* pDefaultCell = GetDefaultCell();
    if (pDefaultCell == nullptr)
        return false;
    // The default is copied into the value cell, which stays the same object. Compounds above show
    // joined texts, so they are refreshed right after.
    ApplyValue(pDefaultCell);
    UpdateCompoundAncestors();
    return true;
}

// ========================================================== single-cell value

CExtPropertyValueSingleCell::CExtPropertyValueSingleCell(LPCTSTR pszName, CExtGridCell* pValueCell, bool bCloneValue)
    : CExtPropertyValue(pszName, pValueCell, nullptr, bCloneValue, false)
{}

CExtGridCell* CExtPropertyValueSingleCell::GetDefaultCell()
{
    // One cell plays both parts: setting the default replaces the value, and resetting finds
    // source and target to be the same cell and changes nothing.
    return m_pValueCell;
}

bool CExtPropertyValueSingleCell::SetDefaultCell(CExtGridCell* pCell, bool bClone)
{
    return SetValueCell(pCell, bClone);
}

CString CExtPropertyValueSingleCell::GetValueText()
{
    return CExtPropertyValue::GetValueText();
}

// ============================================================ compound value

CExtPropertyValueCompound::CExtPropertyValueCompound(LPCTSTR pszName) : CExtPropertyValue(pszName) {}

CExtPropertyValueCompound::~CExtPropertyValueCompound()
{
    std::vector<CExtPropertyValue*> children;
    // The list is emptied first and the children deleted one by one. RemoveChildren would also
    // rejoin the texts of cells that are about to be deleted.
    children.swap(m_children);
    for (CExtPropertyValue* pChild : children)
        DeleteChild(pChild);
}

bool CExtPropertyValueCompound::HasContent() const
{
    return std::any_of(m_children.begin(), m_children.end(), [](CExtPropertyValue* p) { return p->HasContent(); });
}

// Creates a compound's cell on first use and fills it with the joined texts of the sub-values.
// Exceptions end here, so callers must expect null. Once the cell exists it is returned as it is;
// keeping its text current is up to the methods that change the sub-values.
CExtGridCell* CExtPropertyValueCompound::CellOnDemand(CExtGridCell*& pSlot, bool bDefault)
{
    if (pSlot != nullptr)
        return pSlot;
    try
    {
        CObject* pObject = RUNTIME_CLASS(CExtPropertyGridCellCompound)->CreateObject();
        pSlot = static_cast<CExtGridCell*>(pObject);
        if (pSlot != nullptr)
            pSlot->SetText(bDefault ? GetDefaultText() : GetValueText());
    }
    catch (CException* pException)
    {
        // MFC throws its exceptions as pointers, and whoever catches one without passing it on has
        // to delete it.
        pException->Delete();
    }
    catch (...)
    {}
    return pSlot;
}

CExtGridCell* CExtPropertyValueCompound::GetDefaultCell()
{
    return CellOnDemand(m_pDefaultCell, true);
}

CExtGridCell* CExtPropertyValueCompound::GetValueCell()
{
    return CellOnDemand(m_pValueCell, false);
}

int CExtPropertyValueCompound::GetChildCount() const
{
    return int(m_children.size());
}

CExtPropertyItem* CExtPropertyValueCompound::GetChildAt(int nIndex) const
{
    return (nIndex >= 0 && size_t(nIndex) < m_children.size()) ? m_children[size_t(nIndex)] : nullptr;
}

bool CExtPropertyValueCompound::InsertChild(CExtPropertyItem* pItem, int nIndex)
{
    // Only values are accepted, which is what permits the static cast below. After a refusal the
    // item still belongs to the caller.
    if (pItem == nullptr || !pItem->IsKindOf(RUNTIME_CLASS(CExtPropertyValue)))
        return false;
    pItem->SetParent(this);
    m_children.insert(m_children.begin() + PropertyInsertIndex(nIndex, m_children.size()),
                      static_cast<CExtPropertyValue*>(pItem));
    UpdateDefaultText();
    UpdateValueText();
    return true;
}

bool CExtPropertyValueCompound::RemoveChildren(int nFirst, int nCount)
{
    if (nCount == 0 || m_children.empty())
        return true;
    if (!PropertyRemovalRange(nFirst, nCount, m_children.size()))
        return false;
    std::vector<CExtPropertyValue*> removed(m_children.begin() + nFirst, m_children.begin() + nFirst + nCount);
    m_children.erase(m_children.begin() + nFirst, m_children.begin() + nFirst + nCount);
    for (CExtPropertyValue* pItem : removed)
        DeleteChild(pItem);
    // Rejoined after the erase, so the texts show the remaining sub-values; with H removed, "10;
    // 20" becomes "10".
    UpdateDefaultText();
    UpdateValueText();
    return true;
}

CString CExtPropertyValueCompound::GetDefaultText()
{
    return JoinChildTexts(true);
}

CString CExtPropertyValueCompound::GetValueText()
{
    return JoinChildTexts(false);
}

bool CExtPropertyValueCompound::DiffersFromDefault()
{
    return std::any_of(m_children.begin(), m_children.end(),
                       [](CExtPropertyValue* p) { return p->DiffersFromDefault(); });
}

bool CExtPropertyValueCompound::ResetToDefault()
{
    if (!DiffersFromDefault())
        return false;
    // The sub-values are reset first. The base call then copies the compound's default cell into
    // its value cell and refreshes the compounds further up.
    for (CExtPropertyValue* pChild : m_children)
        pChild->ResetToDefault();
    CExtPropertyValue::ResetToDefault();
    return true;
}

void CExtPropertyValueCompound::UpdateDefaultText()
{
    // A cell that does not exist yet is not created for this; CellOnDemand fills it with the
    // current text when it is first asked for.
    if (m_pDefaultCell != nullptr)
        m_pDefaultCell->SetText(GetDefaultText());
}

void CExtPropertyValueCompound::UpdateValueText()
{
    if (m_pValueCell != nullptr)
        m_pValueCell->SetText(GetValueText());
}

// Brings the rows of a compound and its sub-values in one window in line with the store.
// Sub-values come first, nested compounds with their own, and one without a row in this window is
// passed over. With bResetToDefault the values take their defaults on the way.
void CExtPropertyValueCompound::SyncGridWindow(CExtTreeGridWnd* pGrid, bool bResetToDefault, bool bRecurse)
{
    CExtPropertyGridWndServices* pServices = dynamic_cast<CExtPropertyGridWndServices*>(pGrid);
    if (pServices == nullptr)
        return;
    if (bRecurse)
        for (CExtPropertyValue* pChild : m_children)
        {
            if (CExtPropertyValueCompound* pCompound = dynamic_cast<CExtPropertyValueCompound*>(pChild))
                pCompound->SyncGridWindow(pGrid, bResetToDefault, true);
            CExtTreeGridCellNode* pNode = pServices->PropertyNodeOfItem(pChild);
            if (pNode == nullptr)
                continue;
            CExtGridCell* pValueCell = pChild->GetValueCell();
            if (bResetToDefault && pValueCell != nullptr)
                if (CExtGridCell* pDefaultCell = pChild->GetDefaultCell())
                    if (pDefaultCell != pValueCell)
                    {
                        pValueCell->Assign(*pDefaultCell);
                        pValueCell->ModifyStyleEx(kPropertyCellApplied, 0);
                    }
            CExtGridCell* pRowCell = pServices->PropertyValueCellOfNode(pNode);
            // A row may show the value cell itself, and then there is nothing to copy.
            if (pRowCell != nullptr && pValueCell != nullptr && pRowCell != pValueCell)
            {
                pRowCell->Assign(*pValueCell);
                pRowCell->ModifyStyleEx(kPropertyCellApplied, 0);
            }
        }
    if (bResetToDefault)
    {
        ResetToDefault();
        return;
    }
    // Joined once, after the sub-values have been handled, and written to both the row and the
    // value cell so that they agree.
    const CString strText = GetValueText();
    if (CExtTreeGridCellNode* pNode = pServices->PropertyNodeOfItem(this))
        if (CExtGridCell* pRowCell = pServices->PropertyValueCellOfNode(pNode))
            pRowCell->SetText(strText);
    if (CExtGridCell* pValueCell = GetValueCell())
        pValueCell->SetText(strText);
}

void CExtPropertyValueCompound::SyncGridCtrl(CWnd* pCtrl, bool bResetToDefault, bool bRecurse)
{
    CExtPropertyGridCtrlServices* pServices = dynamic_cast<CExtPropertyGridCtrlServices*>(pCtrl);
    if (pServices == nullptr)
        return;
    // One control can show the store in several windows, each with its own row cells, so the
    // update is repeated for each window it lists.
    std::vector<CExtTreeGridWnd*> windows;
    pServices->GetPropertyGridWindows(windows);
    for (CExtTreeGridWnd* pGrid : windows)
        SyncGridWindow(pGrid, bResetToDefault, bRecurse);
}

// Hands the pieces of a text to the sub-values in order and returns the position reached. With ";"
// and two sub-values, "10; 20" returns 6, its length, while "10; 20; 30" returns 7 because the
// third piece finds no taker. A shorter text leaves the remaining sub-values as they were.
int CExtPropertyValueCompound::Parse(bool bDefault, const CString& strText, int nPos, bool bValidateOnly,
                                     CExtPropertyItem** ppErrorItem, LPCTSTR pszSeparator, LPCTSTR pszTrim)
{
    const int nLength = strText.GetLength();
    for (CExtPropertyValue* pChild : m_children)
    {
        if (CExtPropertyValueCompound* pCompound = dynamic_cast<CExtPropertyValueCompound*>(pChild))
        {
            // A local error pointer is used because the loop has to stop on a nested failure even
            // when the caller did not ask for the failing item.
            CExtPropertyItem* pError = nullptr;
            nPos = pCompound->Parse(bDefault, strText, nPos, bValidateOnly, &pError, nullptr, nullptr);
            if (pError != nullptr)
            {
                if (ppErrorItem != nullptr)
                    *ppErrorItem = pError;
                break;
            }
            // The sub-compound's own cell shows what its sub-values took,
            // also when the text ends with them.
            if (!bValidateOnly)
            {
                if (CExtGridCell* pCell = bDefault ? pCompound->GetDefaultCell() : pCompound->GetValueCell())
                    pCell->SetText(bDefault ? pCompound->GetDefaultText() : pCompound->GetValueText());
            }
            if (nPos >= nLength)
                break;
            continue;
        }
        // NextToken moves the position before the piece is tested, so after a failure the result
        // points behind the rejected piece.
        const CString strToken = NextToken(strText, nPos, pszSeparator, pszTrim);
        CExtGridCell* pCell = bDefault ? pChild->GetDefaultCell() : pChild->GetValueCell();
        if (pCell == nullptr)
            break;
        // Pieces accepted before a failure are already set unless bValidateOnly is given. A caller
        // that wants all or nothing runs a validating pass first and parses again after success.
        if (FAILED(pCell->ParseText(strToken)))
        {
            if (ppErrorItem != nullptr)
                *ppErrorItem = pChild;
            break;
        }
        if (!bValidateOnly)
            pCell->SetText(strToken);
        if (nPos >= nLength)
            break;
    }
    return nPos;
}

int CExtPropertyValueCompound::ParseDefaultText(LPCTSTR pszText, bool bValidateOnly, CExtPropertyItem** ppErrorItem,
                                                LPCTSTR pszSeparator, LPCTSTR pszTrim)
{
    // Cleared up front, so a non-null item after the call means that its text was rejected.
    if (ppErrorItem != nullptr)
        *ppErrorItem = nullptr;
    return Parse(true, CString(pszText != nullptr ? pszText : ""), 0, bValidateOnly, ppErrorItem, pszSeparator,
                 pszTrim);
}

int CExtPropertyValueCompound::ParseValueText(LPCTSTR pszText, bool bValidateOnly, CExtPropertyItem** ppErrorItem,
                                              LPCTSTR pszSeparator, LPCTSTR pszTrim)
{
    if (ppErrorItem != nullptr)
        *ppErrorItem = nullptr;
    return Parse(false, CString(pszText != nullptr ? pszText : ""), 0, bValidateOnly, ppErrorItem, pszSeparator,
                 pszTrim);
}

// Rewrites the joined texts of the compounds above, not of this one. The climb ends at the first
// parent that is no compound or has no cell yet.
void CExtPropertyValueCompound::PropagateUp(bool bDefault)
{
    for (CExtPropertyItem* pParent = GetParent(); pParent != nullptr; pParent = pParent->GetParent())
    {
        CExtPropertyValueCompound* pCompound = dynamic_cast<CExtPropertyValueCompound*>(pParent);
        if (pCompound == nullptr)
            break;
        CExtGridCell* pCell = bDefault ? pCompound->m_pDefaultCell : pCompound->m_pValueCell;
        if (pCell == nullptr)
            break;
        pCell->SetText(bDefault ? pCompound->GetDefaultText() : pCompound->GetValueText());
    }
}

void CExtPropertyValueCompound::PropagateDefaultTextUp()
{
    PropagateUp(true);
}

void CExtPropertyValueCompound::PropagateValueTextUp()
{
    PropagateUp(false);
}

// =============================================================== mixed value

CExtPropertyValueMixed::CExtPropertyValueMixed(LPCTSTR pszName) : CExtPropertyValue(pszName) {}

CExtPropertyValueMixed::~CExtPropertyValueMixed() = default;

void CExtPropertyValueMixed::Serialize(CArchive& ar)
{
    (void)ar;
    // A mixed value consists of references to items of other stores, so neither storing nor
    // loading one makes sense by itself.
    AfxThrowArchiveException(CArchiveException::genericException);
}

bool CExtPropertyValueMixed::HasContent() const
{
    return std::any_of(m_sources.begin(), m_sources.end(), [](CExtPropertyItem* p) { return p->HasContent(); });
}

// Left empty on purpose: the sources belong to their own stores. RemoveChildren therefore just
// takes them off the list, and their parent links stay intact.
void CExtPropertyValueMixed::DeleteChild(CExtPropertyItem* pItem)
{
    (void)pItem;
}

void CExtPropertyValueMixed::Combine(CExtPropertyItem* pOther)
{
    InsertChild(pOther, -1);
}

void CExtPropertyValueMixed::PruneIncomplete(int nCount)
{
    // Too few sources means that the property is not shared by the nCount merged stores. Emptying
    // the list brings the child count to 0, the sign for the category to remove this item.
    if (int(m_sources.size()) < nCount)
        m_sources.clear();
}

int CExtPropertyValueMixed::GetTag() const
{
    // The first source speaks for the merged item, while SetTag writes to all of them, so the two
    // agree after a write.
    return m_sources.empty() ? m_nTag : m_sources.front()->GetTag();
}

void CExtPropertyValueMixed::SetTag(int nTag)
{
    CExtPropertyValue::SetTag(nTag);
    for (CExtPropertyItem* pSource : m_sources)
        pSource->SetTag(nTag);
}

void CExtPropertyValueMixed::SetExpanded(bool bExpanded)
{
    // The item's own flag drives its row, and the sources get the same state so that it lasts
    // beyond the merged tree.
    CExtPropertyValue::SetExpanded(bExpanded);
    for (CExtPropertyItem* pSource : m_sources)
        pSource->SetExpanded(bExpanded);
}

void CExtPropertyValueMixed::CopyValueToDefault()
{
    for (CExtPropertyItem* pSource : m_sources)
        pSource->CopyValueToDefault();
}

void CExtPropertyValueMixed::ResetValueFromDefault()
{
    for (CExtPropertyItem* pSource : m_sources)
        pSource->ResetValueFromDefault();
}

CExtGridCell* CExtPropertyValueMixed::GetDefaultCell()
{
    return m_sources.empty() ? nullptr : m_sources.front()->GetDefaultCell();
}

bool CExtPropertyValueMixed::SetSourceCells(CExtGridCell* pCell, bool bClone, bool bDefault)
{
    if (m_sources.empty())
        return true;
    // One cell cannot have several owners, so with sources present the cell must be cloned, and
    // the caller keeps its own.
    if (!bClone)
        return false;
    // A refusal does not stop the loop: the remaining sources still get their clones, and false
    // reports that at least one did not.
    bool bAll = true;
    for (CExtPropertyItem* pSource : m_sources)
        if (!(bDefault ? pSource->SetDefaultCell(pCell, true) : pSource->SetValueCell(pCell, true)))
            bAll = false;
    return bAll;
}

bool CExtPropertyValueMixed::SetDefaultCell(CExtGridCell* pCell, bool bClone)
{
    return SetSourceCells(pCell, bClone, true);
}

CExtGridCell* CExtPropertyValueMixed::GetValueCell()
{
    if (m_sources.empty())
        return nullptr;
    // A read-only source wins over the first one, so the merged row shows as read-only as soon as
    // one of its sources is.
    for (CExtPropertyItem* pSource : m_sources)
    {
        CExtGridCell* pCell = pSource->GetValueCell();
        if (pCell != nullptr && (pCell->GetStyle() & kPropertyCellReadOnly) != 0)
            return pCell;
    }
    return m_sources.front()->GetValueCell();
}

bool CExtPropertyValueMixed::SetValueCell(CExtGridCell* pCell, bool bClone)
{
    return SetSourceCells(pCell, bClone, false);
}

void CExtPropertyValueMixed::ApplyValue(const CExtGridCell* pCell)
{
    // Each source copies the cell into its own value cell, so one edit in the merged row reaches
    // all merged items.
    for (CExtPropertyItem* pSource : m_sources)
        pSource->ApplyValue(pCell);
}

int CExtPropertyValueMixed::GetChildCount() const
{
    return int(m_sources.size());
}

CExtPropertyItem* CExtPropertyValueMixed::GetChildAt(int nIndex) const
{
    return (nIndex >= 0 && size_t(nIndex) < m_sources.size()) ? m_sources[size_t(nIndex)] : nullptr;
}

bool CExtPropertyValueMixed::InsertChild(CExtPropertyItem* pItem, int nIndex)
{
    if (pItem == nullptr)
        return false;
    const bool bFirst = m_sources.empty();
    // The source's parent is left alone, in contrast to the categories and compounds. The
    // mirroring of categories depends on that link.
    m_sources.insert(m_sources.begin() + PropertyInsertIndex(nIndex, m_sources.size()), pItem);
    // The first source decides whether the merged item starts expanded. The base method is named
    // so that the state is not sent back to the sources.
    if (bFirst)
        CExtPropertyItem::SetExpanded(pItem->IsExpanded());
    return true;
}

bool CExtPropertyValueMixed::RemoveChildren(int nFirst, int nCount)
{
    if (nCount == 0 || m_sources.empty())
        return true;
    if (!PropertyRemovalRange(nFirst, nCount, m_sources.size()))
        return false;
    std::vector<CExtPropertyItem*> removed(m_sources.begin() + nFirst, m_sources.begin() + nFirst + nCount);
    m_sources.erase(m_sources.begin() + nFirst, m_sources.begin() + nFirst + nCount);
    for (CExtPropertyItem* pItem : removed)
        DeleteChild(pItem);
    return true;
}

int CExtPropertyValueMixed::SyncGridRow(CExtTreeGridWnd* pGrid, CExtTreeGridCellNode* pNode, LPARAM lIgnored,
                                        CExtGridCell* pCell)
{
    int nResult = CExtPropertyValue::SyncGridRow(pGrid, pNode, lIgnored, pCell);
    // The first source then syncs the same row with its own expanded flag, and its answer is the
    // one returned.
    if (!m_sources.empty())
        nResult = m_sources.front()->SyncGridRow(pGrid, pNode, lIgnored, pCell);
    if (pCell != nullptr)
    {
        // Decided last, because both syncs above clear the empty bit. With sources holding 10 and
        // 20 the row shows no value rather than that of one source.
        if (ValueCellsDiffer())
            pCell->ModifyStyleEx(kPropertyCellEmpty, 0);
        else
            pCell->ModifyStyleEx(0, kPropertyCellEmpty);
    }
    return nResult;
}

void CExtPropertyValueMixed::CollectItems(ItemList& list, bool bIncludeSelf, bool bAtTail)
{
    // The sources are not listed, since they are items of other trees; the merged item stands for
    // them.
    if (!bIncludeSelf)
        return;
    if (bAtTail)
        list.AddTail(this);
    else
        list.AddHead(this);
}

bool CExtPropertyValueMixed::DiffersFromDefault()
{
    return std::any_of(m_sources.begin(), m_sources.end(), [](CExtPropertyItem* p) { return p->DiffersFromDefault(); });
}

bool CExtPropertyValueMixed::ResetToDefault()
{
    // One source off its default is enough to reset them all; if none is, nothing is touched and
    // the answer is false.
    if (!DiffersFromDefault())
        return false;
    for (CExtPropertyItem* pSource : m_sources)
        pSource->ResetToDefault();
    return true;
}

// ====================================================== mixed compound value

CExtPropertyValueMixedCompound::CExtPropertyValueMixedCompound(LPCTSTR pszName) : CExtPropertyValueMixed(pszName) {}

CExtPropertyValueMixedCompound::~CExtPropertyValueMixedCompound()
{
    // The mixed children were created by Combine and are owned, unlike the sources, so they are
    // deleted here.
    CExtPropertyValueMixedCompound::RemoveMixedChildren(0, -1);
}

// Adds a compound as source and spreads its sub-values over mixed children of the same names.
// Merging two sizes with the sub-values W and H gives two sources and two mixed children, each
// with two sources of its own. An unnamed sub-value matches nothing and gets a child to itself.
void CExtPropertyValueMixedCompound::Combine(CExtPropertyItem* pOther)
{
    InsertChild(pOther, -1);
    for (int i = 0; i < pOther->GetChildCount(); ++i)
    {
        CExtPropertyItem* pSub = pOther->GetChildAt(i);
        const CString strName = pSub->GetName();
        CExtPropertyValueMixed* pMixed = FindMixedChildByName(strName, nullptr, RUNTIME_CLASS(CExtPropertyValueMixed));
        if (pMixed == nullptr)
        {
            if (pSub->IsKindOf(RUNTIME_CLASS(CExtPropertyValueCompound)))
                pMixed = new CExtPropertyValueMixedCompound(strName);
            else
                pMixed = new CExtPropertyValueMixed(strName);
            pMixed->SetDescription(pSub->GetDescription());
            InsertMixedChild(pMixed, -1);
        }
        pMixed->Combine(pSub);
    }
}

bool CExtPropertyValueMixedCompound::InsertChild(CExtPropertyItem* pItem, int nIndex)
{
    if (pItem == nullptr)
        return false;
    // The same insertion as in a plain mixed value, but the expanded state of the first source is
    // not taken over.
    m_sources.insert(m_sources.begin() + PropertyInsertIndex(nIndex, m_sources.size()), pItem);
    return true;
}

int CExtPropertyValueMixedCompound::SyncGridRow(CExtTreeGridWnd* pGrid, CExtTreeGridCellNode* pNode, LPARAM lIgnored,
                                                CExtGridCell* pCell)
{
    return CExtPropertyValueMixed::SyncGridRow(pGrid, pNode, lIgnored, pCell);
}

// Gives the text the sources agree on, or an empty one: "10; 20" twice stays "10; 20", while "10;
// 20" and "10; 30" give nothing. Sources without content have no vote.
CString CExtPropertyValueMixedCompound::SourcesText(bool bDefault)
{
    bool bFirst = true;
    CString strResult;
    for (CExtPropertyItem* pSource : m_sources)
    {
        if (!pSource->HasContent())
            continue;
        const CString strText = bDefault ? pSource->GetDefaultText() : pSource->GetValueText();
        if (bFirst)
        {
            strResult = strText;
            bFirst = false;
        }
        else if (strText != strResult)
            return CString();
    }
    return strResult;
}

CString CExtPropertyValueMixedCompound::GetDefaultText()
{
    return SourcesText(true);
}

CString CExtPropertyValueMixedCompound::GetValueText()
{
    return SourcesText(false);
}

bool CExtPropertyValueMixedCompound::ResetToDefault()
{
    if (!DiffersFromDefault())
        return false;
    for (CExtPropertyItem* pSource : m_sources)
        pSource->ResetToDefault();
    // The mixed children draw on the sub-values of the sources, so after the first loop they often
    // find nothing left to reset and return at once.
    for (CExtPropertyValueMixed* pChild : m_mixedChildren)
        pChild->ResetToDefault();
    return true;
}

int CExtPropertyValueMixedCompound::GetMixedChildCount() const
{
    // Two lists are kept apart: GetChildAt walks the borrowed sources, the mixed-child methods
    // walk the owned items for the sub-values.
    return int(m_mixedChildren.size());
}

CExtPropertyValueMixed* CExtPropertyValueMixedCompound::GetMixedChildAt(int nIndex) const
{
    return (nIndex >= 0 && size_t(nIndex) < m_mixedChildren.size()) ? m_mixedChildren[size_t(nIndex)] : nullptr;
}

CExtPropertyValueMixed* CExtPropertyValueMixedCompound::FindMixedChildByName(LPCTSTR pszName, int* pnPosition,
                                                                             CRuntimeClass* pKind) const
{
    return PropertyFindByName(m_mixedChildren, pszName, pnPosition, pKind);
}

bool CExtPropertyValueMixedCompound::InsertMixedChild(CExtPropertyValueMixed* pItem, int nIndex)
{
    if (pItem == nullptr)
        return false;
    // The parent link is what indents the child's row in the grid, and from here on this item owns
    // the child.
    pItem->SetParent(this);
    m_mixedChildren.insert(m_mixedChildren.begin() + PropertyInsertIndex(nIndex, m_mixedChildren.size()), pItem);
    return true;
}

bool CExtPropertyValueMixedCompound::RemoveMixedChildren(int nFirst, int nCount)
{
    if (nCount == 0 || m_mixedChildren.empty())
        return true;
    if (!PropertyRemovalRange(nFirst, nCount, m_mixedChildren.size()))
        return false;
    std::vector<CExtPropertyValueMixed*> removed(m_mixedChildren.begin() + nFirst,
                                                 m_mixedChildren.begin() + nFirst + nCount);
    m_mixedChildren.erase(m_mixedChildren.begin() + nFirst, m_mixedChildren.begin() + nFirst + nCount);
    for (CExtPropertyValueMixed* pItem : removed)
    {
        // Deleted directly, because DeleteChild does nothing in mixed values and would leak these
        // owned items.
        pItem->SetParent(nullptr);
        pItem->Delete();
    }
    return true;
}

int CExtPropertyValueMixedCompound::ParseDefaultText(LPCTSTR pszText, bool bValidateOnly,
                                                     CExtPropertyItem** ppErrorItem, LPCTSTR pszSeparator,
                                                     LPCTSTR pszTrim)
{
    // The same text is parsed by every compound among the sources. Position and failing item are
    // reported for the first of them alone; later failures do not show in the result.
    int nResult = 0;
    bool bFirst = true;
    for (CExtPropertyItem* pSource : m_sources)
        if (CExtPropertyValueCompound* pCompound = dynamic_cast<CExtPropertyValueCompound*>(pSource))
        {
            const int nPos = pCompound->ParseDefaultText(pszText, bValidateOnly, bFirst ? ppErrorItem : nullptr,
                                                         pszSeparator, pszTrim);
            if (bFirst)
                nResult = nPos;
            bFirst = false;
        }
    return nResult;
}

int CExtPropertyValueMixedCompound::ParseValueText(LPCTSTR pszText, bool bValidateOnly, CExtPropertyItem** ppErrorItem,
                                                   LPCTSTR pszSeparator, LPCTSTR pszTrim)
{
    int nResult = 0;
    bool bFirst = true;
    for (CExtPropertyItem* pSource : m_sources)
        if (CExtPropertyValueCompound* pCompound = dynamic_cast<CExtPropertyValueCompound*>(pSource))
        {
            // The error pointer goes to the first compound alone, so a later one cannot overwrite
            // what was reported.
            const int nPos = pCompound->ParseValueText(pszText, bValidateOnly, bFirst ? ppErrorItem : nullptr,
                                                       pszSeparator, pszTrim);
            if (bFirst)
                nResult = nPos;
            bFirst = false;
        }
    return nResult;
}

void CExtPropertyValueMixedCompound::PropagateDefaultTextUp()
{
    // Each source refreshes the compounds above it in its own tree; other kinds of sources have no
    // such texts to pass on.
    for (CExtPropertyItem* pSource : m_sources)
        if (CExtPropertyValueCompound* pCompound = dynamic_cast<CExtPropertyValueCompound*>(pSource))
            pCompound->PropagateDefaultTextUp();
}

void CExtPropertyValueMixedCompound::PropagateValueTextUp()
{
    for (CExtPropertyItem* pSource : m_sources)
        if (CExtPropertyValueCompound* pCompound = dynamic_cast<CExtPropertyValueCompound*>(pSource))
            pCompound->PropagateValueTextUp();
}

void CExtPropertyValueMixedCompound::SyncGridWindow(CExtTreeGridWnd* pGrid, bool bResetToDefault, bool bRecurse)
{
    CExtPropertyGridWndServices* pServices = dynamic_cast<CExtPropertyGridWndServices*>(pGrid);
    if (pServices == nullptr)
        return;
    // The reset precedes the copying below, so the row receives the values as they are after it.
    if (bResetToDefault)
        ResetToDefault();
    if (bRecurse && !m_mixedChildren.empty())
    {
        CExtPropertyValueMixed* pChild = m_mixedChildren.front();
        if (CExtPropertyValueMixedCompound* pCompound = dynamic_cast<CExtPropertyValueMixedCompound*>(pChild))
            pCompound->SyncGridWindow(pGrid, bResetToDefault, true);
        if (CExtTreeGridCellNode* pNode = pServices->PropertyNodeOfItem(pChild))
        {
            CExtGridCell* pValueCell = pChild->GetValueCell();
            if (bResetToDefault && pValueCell != nullptr)
                if (CExtGridCell* pDefaultCell = pChild->GetDefaultCell())
                    if (pDefaultCell != pValueCell)
                    {
                        pValueCell->Assign(*pDefaultCell);
                        pValueCell->ModifyStyleEx(kPropertyCellApplied, 0);
                    }
            if (CExtGridCell* pRowCell = pServices->PropertyValueCellOfNode(pNode))
            {
                if (pValueCell != nullptr && pRowCell != pValueCell)
                {
                    pRowCell->Assign(*pValueCell);
                    pRowCell->ModifyStyleEx(kPropertyCellApplied, 0);
                }
                // The empty bit follows the copy, so that Assign cannot undo it; a row whose
                // sources differ shows no value.
                if (pChild->ValueCellsDiffer())
                    pRowCell->ModifyStyleEx(kPropertyCellEmpty, 0);
                else
                    pRowCell->ModifyStyleEx(0, kPropertyCellEmpty);
            }
        }
    }
    if (bResetToDefault)
        return;
    const CString strText = GetValueText();
    if (CExtTreeGridCellNode* pNode = pServices->PropertyNodeOfItem(this))
        if (CExtGridCell* pRowCell = pServices->PropertyValueCellOfNode(pNode))
            pRowCell->SetText(strText);
    if (CExtGridCell* pValueCell = GetValueCell())
        pValueCell->SetText(strText);
}

void CExtPropertyValueMixedCompound::SyncGridCtrl(CWnd* pCtrl, bool bResetToDefault, bool bRecurse)
{
    CExtPropertyGridCtrlServices* pServices = dynamic_cast<CExtPropertyGridCtrlServices*>(pCtrl);
    if (pServices == nullptr)
        return;
    std::vector<CExtTreeGridWnd*> windows;
    pServices->GetPropertyGridWindows(windows);
    for (CExtTreeGridWnd* pGrid : windows)
        SyncGridWindow(pGrid, bResetToDefault, bRecurse);
}
