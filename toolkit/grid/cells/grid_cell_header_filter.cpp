/*
 * Implements a header cell whose drop-down button opens a filter menu with sort commands, a clear
 * command, eight text conditions and a checked list of values. TrackDropDownPopup builds the menu
 * with FillFilterMenu, publishes the cell and its request in two static pointers, and runs the
 * menu's message loop. Meanwhile the menu's callbacks find the cell through those pointers and
 * change its conditions, shown values and flags, and the grid is notified of such changes. The
 * grid side asks IsTextFilteredOut or IsCellFilteredOut, which read that same state. The cell can
 * be destroyed while the menu is open, so the static cell pointer, cleared by the destructor, is
 * what tells whether it still lives.
 */
#include "toolkit/grid/cells/grid_cell_header_filter.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/grid_ids.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/sort_order.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/menu/popup_menu_inplace_edit.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <mbstring.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellHeaderFilter, CExtGridCellHeader, VERSIONABLE_SCHEMA | 1)

CExtGridCellHeaderFilter* CExtGridCellHeaderFilter::g_pFilterMenuCell = nullptr;
// Points at the request object of TrackDropDownPopup's caller and is not owned. There is one pair
// of pointers for the whole program, so it describes one open filter menu at a time.
CExtGridCellActionContext* CExtGridCellHeaderFilter::g_pFilterMenuContext = nullptr;

namespace {

// A drawing state of the group area's items: the button is not there.
constexpr DWORD kFilterGroupAreaItem = 0x00040000;
// The behaviour word's bits allowing the menu's sort commands: column
// headers, left and right row headers.
constexpr DWORD kFilterSortColumnHeaders = 0x01000000;
constexpr DWORD kFilterSortLeftHeaders = 0x02000000;
constexpr DWORD kFilterSortRightHeaders = 0x04000000;
// The behaviour word's bits keeping the other sort keys.
constexpr DWORD kFilterMultiKeyColumns = 0x00200000;
constexpr DWORD kFilterMultiKeyRows = 0x00400000;

struct FilterCaption
{
    UINT nId;
    const char* pszFallback;
};
// The row number is also the index into m_arrConditions, and SetConditionText gets that index back
// by subtracting ID_EXT_GRID_FILTER_EQUAL from the edit's ID. The rows, the COND_ values and the
// command IDs must therefore stay in the same order, with no gaps between the IDs.
const FilterCaption g_filterConditionCaptions[CExtGridCellHeaderFilter::COND_COUNT] = {
    {ID_EXT_GRID_FILTER_EQUAL, "%s is equal to:"},  {ID_EXT_GRID_FILTER_NOT_EQUAL, "%s is not equal to:"},
    {ID_EXT_GRID_FILTER_BEGINS, "%s begins with:"}, {ID_EXT_GRID_FILTER_NOT_BEGINS, "%s does not begin with:"},
    {ID_EXT_GRID_FILTER_CONTAINS, "%s contains:"},  {ID_EXT_GRID_FILTER_NOT_CONTAINS, "%s does not contain:"},
    {ID_EXT_GRID_FILTER_ENDS, "%s ends with:"},     {ID_EXT_GRID_FILTER_NOT_ENDS, "%s does not end with:"},
};

// An empty resource string counts as missing. Some of these texts are used as format strings, so a
// resource for a condition or for the clear command has to keep exactly one %s, like its fallback.
CString FilterString(UINT nId, const char* pszFallback)
{
    CString str;
    if (!g_ResourceManager->LoadString(str, nId) || str.IsEmpty())
        str = pszFallback;
    return str;
}

// The _mbs functions take unsigned bytes. The cast keeps the address, which FailsTextConditions
// relies on when it compares a found position with the start of the text.
const unsigned char* FilterBytes(LPCTSTR psz)
{
    return reinterpret_cast<const unsigned char*>(psz);
}

// The stored flag order: show-all first, the values from the grid last.
DWORD FilterFlagsToStored(BYTE nFlags)
{
    // Bits 1 to 4 move down by one and bit 0 becomes bit 4. For example 0x03 gives 0x01 from its
    // upper bit and 0x10 from its lower one, so 0x11 is stored.
    return DWORD((nFlags >> 1) & 0x0F) | DWORD((nFlags & 0x01) << 4);
}

BYTE FilterFlagsFromStored(DWORD dwStored)
{
    // The exact reverse: 0x11 gives 0x02 from its low four bits and 0x01 from bit 4, so 0x03
    // again. Bits above bit 4 are dropped.
    return static_cast<BYTE>(((dwStored & 0x0F) << 1) | ((dwStored >> 4) & 0x01));
}

void FilterStoreValues(CArchive& ar, const CExtGridCellHeaderFilter::CValueArray& arr)
{
    // The count goes first because FilterLoadValues has no end mark and reads exactly that many
    // strings.
    ar << DWORD(arr.GetSize());
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        ar << arr[i];
}

void FilterLoadValues(CArchive& ar, CExtGridCellHeaderFilter::CValueArray& arr)
{
    DWORD dwCount = 0;
    ar >> dwCount;
    // The sorted insert is used whatever order the archive holds, because FailsValueFilter looks
    // values up with BinarySearch.
    for (DWORD i = 0; i < dwCount; ++i)
    {
        CString str;
        ar >> str;
        arr.InsertSortedUnique(str);
    }
}

// Compares instead of subtracting, since the difference of two INT_PTR counts need not fit into
// the int result.
int FilterCompareCounts(INT_PTR nLeft, INT_PTR nRight)
{
    return nLeft < nRight ? -1 : (nRight < nLeft ? 1 : 0);
}

int FilterCompareValues(const CExtGridCellHeaderFilter::CValueArray& left,
                        const CExtGridCellHeaderFilter::CValueArray& right)
{
    // The shorter list comes first whatever it holds: a list of just "b" sorts before one of "a"
    // and "c", because 1 is less than 2. Texts are compared only when the counts are equal, which
    // also keeps the index valid for both lists.
    if (const int n = FilterCompareCounts(left.GetSize(), right.GetSize()))
        return n;
    for (INT_PTR i = 0; i < left.GetSize(); ++i)
        if (const int n = CompareGridCellTexts(left[i], right[i]))
            return n;
    return 0;
}

// The filter cell of the open menu's request while it lives.
CExtGridCellHeaderFilter* FilterCellOf(void* pCookie)
{
    // The cookie is the CExtGridCellActionContext stored in the menu items. A callback reaches the
    // cell only while the static pointer is set and equals the request's m_pCell; after the
    // destructor has cleared it the answer is null, and the request's own cell pointer is never
    // followed. The request must name this cell in m_pCell, otherwise its callbacks are ignored.
    auto* pContext = static_cast<CExtGridCellActionContext*>(pCookie);
    if (pContext == nullptr || CExtGridCellHeaderFilter::g_pFilterMenuCell == nullptr ||
        CExtGridCellHeaderFilter::g_pFilterMenuCell != pContext->m_pCell)
        return nullptr;
    return CExtGridCellHeaderFilter::g_pFilterMenuCell;
}

bool FilterListSelection(CExtPopupInplaceListBox& wndListBox, void* pCookie, int nEvent)
{
    CExtGridCellHeaderFilter* pCell = FilterCellOf(pCookie);
    if (pCell == nullptr)
        return false;
    auto& context = *static_cast<CExtGridCellActionContext*>(pCookie);
    // Each event of the list goes to its own method of the cell. An unknown event is answered with
    // false, like one that arrives after the cell has gone.
    switch (nEvent)
    {
    case CExtPopupInplaceListBox::SELECTION_CHANGED:
        return pCell->OnPopupListBoxSelChange(wndListBox, context);
    case CExtPopupInplaceListBox::SELECTION_END_OK:
        return pCell->OnPopupListBoxSelEndOK(wndListBox, context);
    case CExtPopupInplaceListBox::SELECTION_END_CANCEL:
        return pCell->OnPopupListBoxSelEndCancel(wndListBox, context);
    case CExtPopupInplaceListBox::SELECTION_DESTROYED:
        return pCell->OnPopupListBoxClose(wndListBox, context);
    default:
        return false;
    }
}

bool FilterListItemEvent(CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    CExtGridCellHeaderFilter* pCell = FilterCellOf(pCookie);
    return pCell != nullptr &&
           pCell->OnPopupListBoxItemEvent(wndListBox, *static_cast<CExtGridCellActionContext*>(pCookie));
}

bool FilterListInitContent(CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    CExtGridCellHeaderFilter* pCell = FilterCellOf(pCookie);
    return pCell != nullptr &&
           pCell->OnPopupListBoxInitContent(wndListBox, *static_cast<CExtGridCellActionContext*>(pCookie));
}

bool FilterListDrawItem(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPDRAWITEMSTRUCT pDIS)
{
    CExtGridCellHeaderFilter* pCell = FilterCellOf(pCookie);
    return pCell != nullptr &&
           pCell->OnPopupListBoxDrawItem(wndListBox, *static_cast<CExtGridCellActionContext*>(pCookie), pDIS);
}

bool FilterListMeasureItem(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPMEASUREITEMSTRUCT pMIS)
{
    CExtGridCellHeaderFilter* pCell = FilterCellOf(pCookie);
    return pCell != nullptr &&
           pCell->OnPopupListBoxMeasureItem(wndListBox, *static_cast<CExtGridCellActionContext*>(pCookie), pMIS);
}

// The condition edits' callbacks, with the request as cookie.
bool FilterEditValidate(CExtPopupMenuWnd::CInPlaceEditWnd* pEdit, LPVOID pCookie, CString& strOld, CString& strNew)
{
    // Without a live cell the answer is true, the same as OnConditionEditChanged gives, so the
    // edit's text is not refused for that reason.
    CExtGridCellHeaderFilter* pCell = FilterCellOf(pCookie);
    return pCell == nullptr || pCell->OnConditionEditChanged(pEdit, strOld, strNew);
}

void FilterEditCommit(CExtPopupMenuWnd::CInPlaceEditWnd* pEdit, LPVOID pCookie, CString& strText)
{
    // The false says that this is not a cancel; SetConditionText would otherwise ignore the text.
    if (CExtGridCellHeaderFilter* pCell = FilterCellOf(pCookie))
        pCell->SetConditionText(pEdit, strText, false);
}

bool FilterEditHook(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                    CExtPopupMenuWnd::CInPlaceEditWnd* pEdit, LPVOID pCookie)
{
    CExtGridCellHeaderFilter* pCell = FilterCellOf(pCookie);
    return pCell != nullptr && pCell->OnConditionEditHook(lResult, message, wParam, lParam, pEdit);
}

// The check box of a value item: the paint manager's larger box size.
CSize FilterCheckSize(const CExtGridCell& cell, CDC* pDC, CExtGridWnd* pGrid)
{
    // The DC may be null: the measure step passes none, while the draw step passes its memory DC.
    // Both steps take the size from here, so the room reserved for an item fits the box painted in
    // it.
    CSize size(0, 0);
    cell.MeasureCheckGlyph(size, pDC, pGrid);
    return size;
}

} // namespace

// ---- the value arrays -----------------------------------------------------------------

int CExtGridCellHeaderFilter::CValueArray::CompareElements(const CString& first, const CString& second) const
{
    // The same comparison is used when a value is unchecked and when two lists are compared, so
    // sorting, lookup and removal agree on which texts are equal.
    return CompareGridCellTexts(first, second);
}

void CExtGridCellHeaderFilter::CValueArray::AddValue(const CString& strValue)
{
    // An empty array counts as sorted, so the first value starts a sorted list. An unsorted array
    // that already holds values gets the new one at its end, since a sorted insert needs an order
    // to work with.
    if (IsSorted() || GetSize() == 0)
        InsertSortedUnique(strValue);
    else
        Add(strValue);
}

bool CExtGridCellHeaderFilter::CValueArray::Contains(const CString& strValue) const
{
    // A negative index from BinarySearch means not found. It needs a sorted array, so an unsorted
    // one is walked from the start.
    if (IsSorted())
        return BinarySearch(strValue) >= 0;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (CompareElements(GetAt(i), strValue) == 0)
            return true;
    return false;
}

void CExtGridCellHeaderFilter::CValueArray::CopyFrom(const CValueArray& other)
{
    // The target's own sort state is read before the copy, and it wins over the source's. A target
    // sorted descending that takes an ascending source ends up descending; an unsorted target
    // takes over the source's direction, and if neither is sorted the copied order stays. The
    // array is marked unsorted after the copy because the elements have arrived in the source's
    // order, which an old sorted mark would misdescribe.
    const bool bResort = IsSorted();
    const bool bAscending = IsAscending();
    Copy(other);
    SetUnsorted();
    if (bResort || other.IsSorted())
        Sort(bResort ? bAscending : other.IsAscending());
}

// ---- construction and the cell table ----------------------------------------------------

CExtGridCellHeaderFilter::CExtGridCellHeaderFilter(CExtGridDataProvider* pDataProvider)
    : CExtGridCellHeader(pDataProvider), m_nFilterFlags(FILTER_ALL), m_nConditionEditWidth(100)
{}

CExtGridCellHeaderFilter::~CExtGridCellHeaderFilter()
{
    // Tells the callbacks, and TrackDropDownPopup when its message loop returns, that the cell no
    // longer exists.
    if (g_pFilterMenuCell == this)
        g_pFilterMenuCell = nullptr;
}

CExtGridCell* CExtGridCellHeaderFilter::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellHeaderFilter::Serialize(CArchive& ar)
{
    // The base part comes first in both directions; changing the order would make existing
    // archives unreadable.
    CExtGridCellHeader::Serialize(ar);
    SerializeFilterState(ar);
}

void CExtGridCellHeaderFilter::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellHeader::Assign(other);
    // A source of another cell class has no filter state to give, so the filter goes back to the
    // values the constructor sets instead of keeping the old ones beside the newly assigned
    // header. The const_cast only serves the macro; the source is just read.
    const auto* pOther = DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, const_cast<CExtGridCell*>(&other));
    if (pOther == nullptr)
    {
        for (CString& str : m_arrConditions)
            str.Empty();
        m_arrShown.RemoveAll();
        m_arrValues.RemoveAll();
        m_nFilterFlags = FILTER_ALL;
        m_nConditionEditWidth = 100;
        return;
    }
    AssignFilterState(*pOther);
}

void CExtGridCellHeaderFilter::AssignFilterState(const CExtGridCellHeaderFilter& other)
{
    if (&other == this)
        return;
    // Copies the filter part alone and leaves the header's text and styles untouched, which lets
    // the scratch methods below carry a filter between cells. The value lists go through CopyFrom,
    // so a list here that is already sorted keeps its direction.
    for (int i = 0; i < COND_COUNT; ++i)
        m_arrConditions[i] = other.m_arrConditions[i];
    m_arrShown.CopyFrom(other.m_arrShown);
    m_arrValues.CopyFrom(other.m_arrValues);
    m_nFilterFlags = other.m_nFilterFlags;
    m_nConditionEditWidth = other.m_nConditionEditWidth;
}

IExtGridHeaderFilter* CExtGridCellHeaderFilter::NewHeaderFilterScratch() const
{
    // The scratch is a full cell used only as a holder of filter state. It comes from new and no
    // pointer to it is kept here, so the caller has to free it.
    auto* pScratch = new CExtGridCellHeaderFilter;
    pScratch->AssignFilterState(*this);
    return pScratch;
}

void CExtGridCellHeaderFilter::ApplyHeaderFilterScratch(const IExtGridHeaderFilter& scratch)
{
    // A scratch of another class fails the cast and changes nothing.
    if (const auto* pScratch = dynamic_cast<const CExtGridCellHeaderFilter*>(&scratch))
        AssignFilterState(*pScratch);
}

int CExtGridCellHeaderFilter::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const auto* pOther = DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, const_cast<CExtGridCell*>(&other)))
    {
        // The filter decides before the header does: conditions first in index order, then the
        // shown values, then the offered values. The base comparison is reached when these are
        // equal or when the other cell is no filter cell. The flags and the edit width take no
        // part here.
        for (int i = 0; i < COND_COUNT; ++i)
            if (const int n = ::_mbscmp(FilterBytes(m_arrConditions[i]), FilterBytes(pOther->m_arrConditions[i])))
                return n;
        if (const int n = FilterCompareValues(m_arrShown, pOther->m_arrShown))
            return n;
        if (const int n = FilterCompareValues(m_arrValues, pOther->m_arrValues))
            return n;
    }
    return CExtGridCellHeader::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellHeaderFilter::ResetValue()
{
    CExtGridCellHeader::ResetValue();
    ResetFilter();
}

void CExtGridCellHeaderFilter::PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered,
                                           bool bReserved, bool bEnabled, CExtGridWnd* pGrid, CDC& dc,
                                           LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                           INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                           const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                           DWORD dwHelperPaintFlags) const
{
    // Only the drop-down looks different in this cell; other button types are passed on unchanged.
    if (nButtonType != BUTTON_DROPDOWN)
    {
        CExtGridCellHeader::PaintButton(rcButton, nButtonType, bPressed, bHovered, bReserved, bEnabled, pGrid, dc,
                                        nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                        rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
        return;
    }
    // GetButtonExtent gives the drop-down no room in this state, so it must not be painted either.
    if ((dwHelperPaintFlags & kFilterGroupAreaItem) != 0)
        return;
    // The glyph number goes to the base class in place of the button type, and this is how the
    // user sees that a filter is set: 4 while IsFilterActive is true, 5 otherwise.
    const INT nGlyph = IsFilterActive() ? 4 : 5;
    RECT rc = rcButton;
    rc.top += 2;
    rc.right -= 1;
    rc.bottom -= 1;
    // The button is drawn slightly smaller than its rectangle: one from 0,0 to 20,20 is painted
    // from 0,2 to 19,19. Hovering is passed on only together with pressing, so moving the mouse
    // over the button does not change its look.
    CExtGridCellHeader::PaintButton(rc, nGlyph, bPressed, bHovered && bPressed, bReserved, bEnabled, pGrid, dc,
                                    nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                    rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
}

void CExtGridCellHeaderFilter::CalcPartRects(DWORD dwStyle, DWORD dwStyleEx, RECT& rcCellRest, RECT& rcCellContent,
                                             RECT& rcCellText, RECT& rcFocusArrow, RECT& rcIcon, RECT& rcCheck,
                                             RECT& rcSortArrow, RECT& rcUp, RECT& rcDown, RECT& rcDropDown,
                                             RECT& rcEllipsis, const SIZE& sizeFocusArrow, const SIZE& sizeIcon,
                                             const SIZE& sizeCheck, const SIZE& sizeSortArrow, INT nButtonExtentUpDown,
                                             INT nButtonExtentDropDown, INT nButtonExtentEllipsis, INT& nFocusGlyph,
                                             CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                             LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                             const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                             DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    CExtGridCellHeader::CalcPartRects(
        dwStyle, dwStyleEx, rcCellRest, rcCellContent, rcCellText, rcFocusArrow, rcIcon, rcCheck, rcSortArrow, rcUp,
        rcDown, rcDropDown, rcEllipsis, sizeFocusArrow, sizeIcon, sizeCheck, sizeSortArrow, nButtonExtentUpDown,
        nButtonExtentDropDown, nButtonExtentEllipsis, nFocusGlyph, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo,
        nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    // Takes back 3 of the 6 pixels that GetButtonExtent adds, which leaves a gap on the right side
    // of the button. An empty rectangle means there is no button and stays as it is.
    if (!::IsRectEmpty(&rcDropDown) && (dwHelperPaintFlags & kFilterGroupAreaItem) == 0)
        rcDropDown.right -= 3;
}

INT CExtGridCellHeaderFilter::GetButtonExtent(INT nButtonType, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                              const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                              DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // While printing, no button of any type takes room; in the group area only the drop-down loses
    // its room.
    if ((dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) != 0 ||
        (nButtonType == BUTTON_DROPDOWN && (dwHelperPaintFlags & kFilterGroupAreaItem) != 0))
        return 0;
    INT nExtent = CExtGridCellHeader::GetButtonExtent(nButtonType, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo,
                                                      nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange,
                                                      dwAreaFlags, dwHelperPaintFlags);
    // The extra 6 pixels are added only to a button that is there: a base extent of 16 becomes 22,
    // while 0 must stay 0 or an absent button would take up space.
    if (nButtonType == BUTTON_DROPDOWN && nExtent > 0)
        nExtent += 6;
    return nExtent;
}

INT CExtGridCellHeaderFilter::MeasureCellExtent(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bWidth) const
{
    INT nExtent = CExtGridCellHeader::MeasureCellExtent(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                        nColType, nRowType, bWidth);
    // Follows the 6 extra pixels of the drop-down, so that a width fitted to the content leaves
    // room for them. Heights are not changed.
    if (bWidth && pGrid != nullptr)
        nExtent += 6;
    return nExtent;
}

// ---- the filter -------------------------------------------------------------------------

bool CExtGridCellHeaderFilter::IsCellFilteredOut(const CExtGridCell& cell) const
{
    CString strText;
    cell.GetText(strText);
    return IsTextFilteredOut(strText);
}

bool CExtGridCellHeaderFilter::IsTextFilteredOut(LPCTSTR pszText) const
{
    // With no filter in force no text is filtered out. Otherwise a text has to pass both the
    // conditions and the value list; failing either one is enough to hide it.
    if (!IsFilterActive())
        return false;
    const LPCTSTR psz = pszText != nullptr ? pszText : "";
    return FailsTextConditions(psz) || FailsValueFilter(psz);
}

bool CExtGridCellHeaderFilter::FailsTextConditions(LPCTSTR pszText) const
{
    // The conditions stay stored while text filtering is switched off, they are just not applied.
    if ((m_nFilterFlags & FILTER_TEXT) == 0)
        return false;
    const LPCTSTR psz = pszText != nullptr ? pszText : "";
    const size_t nLength = std::strlen(psz);
    // Conditions that are filled in must all hold, and an empty one is skipped. With "ab" as the
    // beginning and "yz" as the end, "abcyz" passes, while "abc" fails at the second of them.
    for (int i = 0; i < COND_COUNT; ++i)
    {
        const CString& strCondition = m_arrConditions[i];
        if (strCondition.IsEmpty())
            continue;
        const size_t nCondition = size_t(strCondition.GetLength());
        const bool bEqual = ::_mbscmp(FilterBytes(psz), FilterBytes(strCondition)) == 0;
        // The search returns the first occurrence, so the text begins with the condition exactly
        // when that occurrence is at the text's own address. In "abcab" the search for "ab" finds
        // the start; in "cab" it finds the second character, which counts as contained but not as
        // a beginning. The comparison is case-sensitive.
        const unsigned char* pFound = ::_mbsstr(FilterBytes(psz), FilterBytes(strCondition));
        const bool bBegins = pFound == FilterBytes(psz);
        // The length test has to come first because the subtraction is unsigned: a text of 2 bytes
        // and a condition of 3 would otherwise wrap and address memory outside the text. For
        // "abcd" and "cd" the offset is 4 - 2 = 2, and the rest "cd" matches. Both lengths count
        // bytes, not characters.
        const bool bEnds = nLength >= nCondition &&
                           ::_mbscmp(FilterBytes(psz + (nLength - nCondition)), FilterBytes(strCondition)) == 0;
        bool bFails = false;
        switch (i)
        {
        case COND_EQUAL:
            bFails = !bEqual;
            break;
        case COND_NOT_EQUAL:
            bFails = bEqual;
            break;
        case COND_BEGINS:
            bFails = !bBegins;
            break;
        case COND_NOT_BEGINS:
            bFails = bBegins;
            break;
        case COND_CONTAINS:
            bFails = pFound == nullptr;
            break;
        case COND_NOT_CONTAINS:
            bFails = pFound != nullptr;
            break;
        case COND_ENDS:
            bFails = !bEnds;
            break;
        // Serves the last condition, "does not end with". A condition added to the enumeration
        // without a case of its own would land here too.
        default:
            bFails = bEnds;
            break;
        }
        if (bFails)
            return true;
    }
    return false;
}

bool CExtGridCellHeaderFilter::FailsValueFilter(LPCTSTR pszText) const
{
    // With show-all set the list of shown values is not consulted, so it may be empty or out of
    // date then.
    if ((m_nFilterFlags & FILTER_VALUES) == 0 || (m_nFilterFlags & FILTER_SHOW_ALL) != 0)
        return false;
    // The search needs m_arrShown to be sorted. A text that is not in the list is hidden,
    // including one that entered the grid after the list was made, and an empty list hides every
    // text.
    return m_arrShown.BinarySearch(CString(pszText != nullptr ? pszText : "")) < 0;
}

bool CExtGridCellHeaderFilter::IsFilterActive() const
{
    // The text flag alone does not make a filter; at least one condition must be filled in. The
    // value filter counts as active as soon as show-all is off, even if every value happens to be
    // in the shown list.
    if ((m_nFilterFlags & FILTER_TEXT) != 0)
        for (const CString& str : m_arrConditions)
            if (!str.IsEmpty())
                return true;
    return (m_nFilterFlags & FILTER_VALUES) != 0 && (m_nFilterFlags & FILTER_SHOW_ALL) == 0;
}

void CExtGridCellHeaderFilter::ResetFilter()
{
    // Clears what the user has chosen and keeps the set-up: the offered values, the edit width and
    // the flags that allow the menu's sections. Emptying m_arrShown hides nothing because show-all
    // is set along with it, and OnPopupListBoxInitContent fills the list again when the menu
    // opens.
    for (CString& str : m_arrConditions)
        str.Empty();
    m_arrShown.RemoveAll();
    m_nFilterFlags |= FILTER_SHOW_ALL;
}

bool CExtGridCellHeaderFilter::IsFilterMenuAvailable() const
{
    // The other flags only modify the value list and give the menu no section of their own, so
    // they do not count here.
    return (m_nFilterFlags & (FILTER_SORT_COMMANDS | FILTER_TEXT | FILTER_VALUES)) != 0;
}

void CExtGridCellHeaderFilter::SerializeFilterState(CArchive& ar)
{
    // The layout is a version of 0, a reserved 0, the flags in stored order, the conditions, the
    // shown values, the offered values and the edit width. The shown values are left out when
    // show-all is set (stored bit 0x01), and the offered ones when they come from the grid (stored
    // bit 0x10). The loading half tests the same bits to know which lists follow, so both halves
    // must be changed together.
    if (ar.IsStoring())
    {
        const DWORD dwStored = FilterFlagsToStored(m_nFilterFlags);
        ar << DWORD(0) << DWORD(0) << dwStored;
        for (const CString& str : m_arrConditions)
            ar << str;
        if ((dwStored & 0x01) == 0)
            FilterStoreValues(ar, m_arrShown);
        if ((dwStored & 0x10) == 0)
            FilterStoreValues(ar, m_arrValues);
        ar << LONG(m_nConditionEditWidth);
        return;
    }
    DWORD dwVersion = 0, dwReserved = 0, dwStored = 0;
    ar >> dwVersion;
    // Another version is refused before any part of the filter state has been touched.
    if (dwVersion != 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> dwReserved >> dwStored;
    // The lists are emptied even when the archive has none for them, so values from before the
    // load do not survive. They start empty and unsorted, and the sorted inserts of
    // FilterLoadValues build the order.
    m_arrShown.RemoveAll();
    m_arrValues.RemoveAll();
    m_arrShown.SetUnsorted();
    m_arrValues.SetUnsorted();
    for (CString& str : m_arrConditions)
        ar >> str;
    if ((dwStored & 0x01) == 0)
        FilterLoadValues(ar, m_arrShown);
    if ((dwStored & 0x10) == 0)
        FilterLoadValues(ar, m_arrValues);
    LONG nWidth = 100;
    ar >> nWidth;
    m_nFilterFlags = FilterFlagsFromStored(dwStored);
    m_nConditionEditWidth = nWidth;
}

bool CExtGridCellHeaderFilter::OnConditionEditHook(LRESULT& /*lResult*/, UINT /*message*/, WPARAM /*wParam*/,
                                                   LPARAM /*lParam*/, CWnd* /*pEdit*/)
{
    // Takes no message, so the edit goes on handling its keys and mouse input itself.
    return false;
}

bool CExtGridCellHeaderFilter::OnConditionEditChanged(CWnd* pEdit, const CString& strOld, const CString& strNew)
{
    // Only a real change of the text, case included, is stored and reported to the grid, which
    // avoids filtering again for nothing. The answer is true either way.
    if (::_mbscmp(FilterBytes(strOld), FilterBytes(strNew)) != 0)
        SetConditionText(pEdit, strNew, false);
    return true;
}

void CExtGridCellHeaderFilter::SetConditionText(CWnd* pEdit, LPCTSTR pszText, bool bCancel)
{
    // A cancelled edit leaves the condition as it was, and without a window there is no control ID
    // to tell which condition is meant.
    if (bCancel || pEdit == nullptr || pEdit->GetSafeHwnd() == nullptr)
        return;
    // The edit carries the ID of its menu item, so the distance from the first ID is the
    // condition's index: 0 for "is equal to", 2 for "begins with". The range test keeps that index
    // inside the array.
    const int nId = pEdit->GetDlgCtrlID();
    if (nId < ID_EXT_GRID_FILTER_EQUAL || nId > ID_EXT_GRID_FILTER_NOT_ENDS)
        return;
    m_arrConditions[nId - ID_EXT_GRID_FILTER_EQUAL] = pszText != nullptr ? pszText : "";
    // The grid is told at once while this cell's own menu is open, because the request that names
    // the grid and the header's place exists only then. At other times the text is just stored.
    if (g_pFilterMenuContext != nullptr && g_pFilterMenuCell == this)
        NotifyFilterChanged(*g_pFilterMenuContext);
}

void CExtGridCellHeaderFilter::SetConditionTextAt(int nCondition, LPCTSTR pszText)
{
    // Stores the text without notifying the grid, and ignores an index outside the conditions.
    if (nCondition >= 0 && nCondition < COND_COUNT)
        m_arrConditions[nCondition] = pszText != nullptr ? pszText : "";
}

void CExtGridCellHeaderFilter::ModifyFilterFlags(BYTE nAdd, BYTE nRemove)
{
    // Removing comes before adding, so a bit named in both arguments ends up set: adding 0x02 and
    // removing 0x03 turns 0x01 into 0x02 before the mask. The mask then drops bits that are no
    // filter flags.
    m_nFilterFlags = static_cast<BYTE>(((m_nFilterFlags & ~nRemove) | nAdd) & FILTER_ALL);
}

void CExtGridCellHeaderFilter::NotifyFilterChanged(CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr)
        context.m_pGrid->OnHeaderFilterChanged(nullptr, context.m_nColNo, context.m_nRowNo, context.m_nColType,
                                               context.m_nRowType, context.m_rcCell);
}

bool CExtGridCellHeaderFilter::CollectGridValues(CExtGridCellActionContext& context, CValueArray& arrValues) const
{
    // The result is emptied first, so a false answer leaves the caller with an empty list and not
    // with old values.
    arrValues.RemoveAll();
    CExtGridWnd* pGrid = context.m_pGrid;
    if (pGrid == nullptr)
        return false;
    // Collected apart: the grid loads the filter states back meanwhile.
    CStringArray arrCollected;
    // Column type 0 is a header above a column, whose values are gathered down that column; the
    // headers at the sides gather theirs along their row.
    const bool bColumnHeader = context.m_nColType == 0;
    if (!(bColumnHeader ? pGrid->FillFilterValuesFromColumn(arrCollected, context.m_nColNo)
                        : pGrid->FillFilterValuesFromRow(arrCollected, context.m_nRowNo)))
        return false;
    for (INT_PTR i = 0; i < arrCollected.GetSize(); ++i)
        arrValues.InsertSortedUnique(arrCollected[i]);
    return true;
}

bool CExtGridCellHeaderFilter::IsValueItemChecked(INT nIndex, CExtPopupInplaceListBox& wndListBox) const
{
    // The check mark lives in the item data of the list box, 0 or 1. The cell's flags and
    // m_arrShown have to be kept in step with it, which SetValueItemChecked does.
    return wndListBox.GetItemData(nIndex) != 0;
}

void CExtGridCellHeaderFilter::SetValueItemChecked(INT nIndex, bool bCheck, CExtPopupInplaceListBox& wndListBox,
                                                   CExtGridCellActionContext& context)
{
    const int nCount = wndListBox.GetCount();
    if (nIndex < 0 || nIndex >= nCount)
        return;
    wndListBox.SetItemData(nIndex, bCheck ? 1 : 0);
    // Item 0 is the show-all entry, and its check is passed on to every value below it.
    if (nIndex == 0)
    {
        m_arrShown.RemoveAll();
        if (bCheck)
        {
            // The shown list is filled although show-all makes the filter ignore it: unchecking
            // one value later removes just that value and must find the others in the list.
            if ((m_nFilterFlags & FILTER_VALUES_FROM_GRID) != 0)
            {
                CValueArray arrAll;
                CollectGridValues(context, arrAll);
                m_arrShown.CopyFrom(arrAll);
            }
            else
                m_arrShown.CopyFrom(m_arrValues);
            m_nFilterFlags |= FILTER_SHOW_ALL;
        }
        else
            m_nFilterFlags &= ~FILTER_SHOW_ALL;
        for (int i = 1; i < nCount; ++i)
            wndListBox.SetItemData(i, bCheck ? 1 : 0);
        return;
    }
    CString strText;
    wndListBox.GetText(nIndex, strText);
    if (bCheck)
        m_arrShown.AddValue(strText);
    else
    {
        // Runs from the end because RemoveAt moves the following elements down; going forward
        // would skip the one after each removal.
        for (INT_PTR i = m_arrShown.GetSize() - 1; i >= 0; --i)
            if (CompareGridCellTexts(m_arrShown[i], strText) == 0)
                m_arrShown.RemoveAt(i);
    }
    // Show-all follows from the single checks. With A and C checked and B not, it is off; checking
    // B makes the loop find no gap and sets it again. The loop has at least one value to look at,
    // since an index above 0 means the list holds more than the show-all entry.
    bool bAll = true;
    for (int i = 1; i < nCount && bAll; ++i)
        bAll = wndListBox.GetItemData(i) != 0;
    if (bAll)
        m_nFilterFlags |= FILTER_SHOW_ALL;
    else
        m_nFilterFlags &= ~FILTER_SHOW_ALL;
    wndListBox.SetItemData(0, bAll ? 1 : 0);
}

// ---- the value list -----------------------------------------------------------------------

void CExtGridCellHeaderFilter::OnPopupListBoxQueryMinSize(CSize& sizeMin, CExtGridCellActionContext& context,
                                                          CExtPopupListBoxMenuWnd* pPopup) const
{
    if (context.m_pGrid != nullptr)
    {
        // The negative start values mark the size as unanswered; the hook's size is taken only
        // when it has made both parts zero or more.
        CSize size(-1, -1);
        context.m_pGrid->HookPopupListBoxQueryMinSize(size, nullptr, context);
        if (size.cx >= 0 && size.cy >= 0)
        {
            sizeMin = size;
            return;
        }
    }
    // The two cell-width limits are cleared before the base class works out the size, and they
    // stay cleared in the request afterwards. FillFilterMenu brings the cell's width in itself.
    context.m_nFlags &= static_cast<BYTE>(
        ~(CExtGridCellActionContext::FLAG_AT_LEAST_CELL_WIDTH | CExtGridCellActionContext::FLAG_AT_MOST_CELL_WIDTH));
    CExtGridCellHeader::OnPopupListBoxQueryMinSize(sizeMin, context, pPopup);
}

bool CExtGridCellHeaderFilter::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                         CExtGridCellActionContext& context)
{
    // True means the grid has filled the list itself, so nothing is added to it.
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxInitContent(wndListBox, context))
        return true;
    // SetValueItemChecked treats index 0 as show-all, so this entry has to be added first and the
    // list box must keep the order of insertion.
    const int nShowAll = wndListBox.AddString(FilterString(IDS_EXT_GRID_FILTER_SHOW_ALL, "(Show All)"));
    wndListBox.SetItemData(nShowAll, 1);
    CValueArray arrTemporary;
    const bool bFromGrid = (m_nFilterFlags & FILTER_VALUES_FROM_GRID) != 0;
    // Values from the grid go into a temporary list and are gathered afresh on each opening.
    // Otherwise the reference is m_arrValues itself, so a first gathering into an empty list is
    // kept by the cell and used again next time.
    CValueArray& arrValues = bFromGrid ? arrTemporary : m_arrValues;
    if (bFromGrid || m_arrValues.GetSize() == 0)
    {
        CValueArray arrCollected;
        if (!CollectGridValues(context, arrCollected))
            return false;
        arrValues.CopyFrom(arrCollected);
    }
    const bool bShowAll = (m_nFilterFlags & FILTER_SHOW_ALL) != 0;
    // Brings the shown list up to date while show-all is on. With the values A, B and C it becomes
    // all three, so a click on B leaves A and C shown. Without this step the list could still be
    // empty from ResetFilter, and the click would hide A and C as well.
    if (bShowAll)
        m_arrShown.CopyFrom(arrValues);
    CString strCell;
    GetText(strCell);
    int nSelect = -1;
    for (INT_PTR i = 0; i < arrValues.GetSize(); ++i)
    {
        const int nItem = wndListBox.AddString(arrValues[i]);
        wndListBox.SetItemData(nItem, (bShowAll || m_arrShown.Contains(arrValues[i])) ? 1 : 0);
        // Only the first value equal to the header's own text is remembered, and it becomes the
        // selected item.
        if (nSelect < 0 && arrValues[i] == strCell)
            nSelect = nItem;
    }
    if (nSelect >= 0)
        wndListBox.SetCurSel(nSelect);
    if (arrValues.GetSize() == m_arrShown.GetSize())
        wndListBox.SetItemData(nShowAll, 1);
    return true;
}

bool CExtGridCellHeaderFilter::OnPopupListBoxItemEvent(CExtPopupInplaceListBox& wndListBox,
                                                       CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxItemEvent(wndListBox, context))
        return true;
    const int nItem = wndListBox.GetCurSel();
    // A negative selection means that no item was hit, and nothing is toggled.
    if (nItem >= 0)
    {
        SetValueItemChecked(nItem, !IsValueItemChecked(nItem, wndListBox), wndListBox, context);
        // Changing item data does not repaint an item, and one click can change every check box,
        // so the whole list is invalidated. UpdateWindow paints it before the grid is notified, so
        // the new marks do not wait for the grid's work.
        wndListBox.Invalidate();
        wndListBox.UpdateWindow();
        NotifyFilterChanged(context);
    }
    return true;
}

bool CExtGridCellHeaderFilter::OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox,
                                                      CExtGridCellActionContext& context, LPDRAWITEMSTRUCT pDIS)
{
    CExtGridWnd* pGrid = context.m_pGrid;
    if (pGrid != nullptr && pGrid->HookPopupListBoxDrawItem(wndListBox, context, pDIS))
        return true;
    // The item texts are read back from the list box, which is possible only if it stores strings.
    if (pDIS == nullptr || (wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    const int nItem = static_cast<int>(pDIS->itemID);
    const int nCount = wndListBox.GetCount();
    // Windows sends an item ID of -1 for an empty list box; as an int it is negative and ends here
    // with nothing to paint.
    if (nItem < 0 || nItem >= nCount)
        return true;
    CDC* pTarget = CDC::FromHandle(pDIS->hDC);
    CRect rcItem(pDIS->rcItem);
    // The last item also covers the free space below it, which belongs to no item. With a client
    // height of 100 and three items of 20, its painting area runs from 40 to 100 and not just to
    // 60. The highlight, box and text still use the item's own rectangle.
    if (nItem == nCount - 1)
    {
        CRect rcClient;
        wndListBox.GetClientRect(&rcClient);
        rcItem.bottom = std::max(rcItem.bottom, rcClient.bottom);
    }
    CExtMemoryDC dc(pTarget, &rcItem);
    const bool bEnabled = wndListBox.IsItemEnabled(nItem);
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    const bool bFocused = (pDIS->itemState & ODS_FOCUS) != 0;
    const bool bChecked = IsValueItemChecked(nItem, wndListBox);
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    CObject* pHelper = pGrid != nullptr ? static_cast<CObject*>(CellGridBase(pGrid)) : nullptr;
    const auto color = [&](int nIndex) { return pPM->GetColor(nIndex, pHelper); };
    const COLORREF clrItemBack = wndListBox.GetItemBkColor(nItem);
    // A colour set for the item itself wins over the rest. A selected item gets the highlight
    // colour only when it is enabled, so a disabled one keeps the window colour even while
    // selected.
    COLORREF clrBack = clrItemBack != COLORREF(-1) ? clrItemBack
                       : (bSelected && bEnabled)   ? color(COLOR_HIGHLIGHT)
                                                   : color(COLOR_WINDOW);
    dc.FillSolidRect(&rcItem, color(COLOR_WINDOW));
    if (bSelected || bFocused)
        dc.FillSolidRect(&rcItem, color(COLOR_WINDOW));
    dc.FillSolidRect(&pDIS->rcItem, clrBack);
    // The check box, 2 pixels from the left, centred.
    const CSize sizeCheck = FilterCheckSize(*this, &dc, pGrid);
    // In an item 20 pixels high, a box of 13 starts (20 - 13) / 2 = 3 pixels below the top, as the
    // division drops the rest.
    CRect rcBox(CPoint(pDIS->rcItem.left + 2, pDIS->rcItem.top + (CRect(pDIS->rcItem).Height() - sizeCheck.cy) / 2),
                sizeCheck);
    CExtPaintManager::CheckRadioPaintData data;
    data.m_pOwner = this;
    // For an enabled item the state is 0 or 1 by its check, plus 6 when it is selected. A disabled
    // item has 9 or 10 by its check, whether it is selected or not.
    data.m_nBoxState = bEnabled ? (bChecked ? (bSelected ? 7 : 1) : (bSelected ? 6 : 0)) : (bChecked ? 10 : 9);
    data.m_rcControl = pDIS->rcItem;
    data.m_rcBox = rcBox;
    data.m_bEnabled = bEnabled;
    pPM->PaintCheckButtonBox(dc, data);
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (!strText.IsEmpty())
    {
        const COLORREF clrItemText = wndListBox.GetItemTextColor(nItem);
        const COLORREF clrText = clrItemText != COLORREF(-1) ? clrItemText
                                 : bSelected                 ? color(bEnabled ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT)
                                                             : color(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        // The grid's font, text colour and background mode are put back before the DC is given up,
        // so that the font is not left selected in it.
        const HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), CellGridFont(pGrid));
        const COLORREF clrOldText = dc.SetTextColor(clrText);
        const int nOldMode = dc.SetBkMode(TRANSPARENT);
        CSize sizeMargins(0, 0);
        OnPopupListBoxQueryItemMargins(sizeMargins, context, nItem);
        // The text starts 4 pixels after the box. With the item at 0 and a box 13 wide, the box
        // spans 2 to 15 and the text begins at 19, before the margins shrink the rectangle on all
        // sides.
        CRect rcText(pDIS->rcItem);
        rcText.left = rcBox.right + 4;
        rcText.DeflateRect(sizeMargins);
        UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (strText.Find('\t', 1) >= 0)
            nFormat |= DT_EXPANDTABS;
        ExtDrawTextSz(dc.GetSafeHdc(), strText, &rcText, nFormat);
        dc.SetBkMode(nOldMode);
        dc.SetTextColor(clrOldText);
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    }
    if (bSelected)
    {
        // DrawFocusRect works by XOR and its pattern depends on the DC's text and background
        // colours, so both are fixed for the call and put back afterwards.
        const COLORREF clrOldText = dc.SetTextColor(RGB(255, 255, 255));
        const COLORREF clrOldBack = dc.SetBkColor(RGB(0, 0, 0));
        dc.DrawFocusRect(&pDIS->rcItem);
        dc.SetBkColor(clrOldBack);
        dc.SetTextColor(clrOldText);
    }
    return true;
}

bool CExtGridCellHeaderFilter::OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox,
                                                         CExtGridCellActionContext& context, LPMEASUREITEMSTRUCT pMIS)
{
    CExtGridWnd* pGrid = context.m_pGrid;
    if (pGrid != nullptr && pGrid->HookPopupListBoxMeasureItem(wndListBox, context, pMIS))
        return true;
    if (pMIS == nullptr || (wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    const int nItem = static_cast<int>(pMIS->itemID);
    // An item that does not exist is taken as handled, and the size in the structure stays as it
    // came.
    if (nItem < 0 || nItem >= wndListBox.GetCount())
        return true;
    // The base class measures the text first, as the next steps add to its result. A text of 60 by
    // 16 with a box of 13 by 13 gives 60 + 13 + 4 = 77 in width and the larger height, 16.
    CExtGridCellHeader::OnPopupListBoxMeasureItem(wndListBox, context, pMIS);
    const CSize sizeCheck = FilterCheckSize(*this, nullptr, pGrid);
    pMIS->itemWidth += static_cast<UINT>(sizeCheck.cx + 4);
    pMIS->itemHeight = std::max(pMIS->itemHeight, static_cast<UINT>(sizeCheck.cy));
    return true;
}

// ---- the menu ---------------------------------------------------------------------------------

bool CExtGridCellHeaderFilter::FillFilterMenu(CExtPopupMenuWnd* pMenu, CExtGridCellActionContext& context)
{
    // False means the menu cannot be used. It may already hold some items by then, and the caller,
    // who still owns it, deletes it.
    if (pMenu == nullptr || !IsFilterMenuAvailable())
        return false;
    CExtGridWnd* pGrid = context.m_pGrid;
    CString strCaption;
    GetText(strCaption);
    if (strCaption.IsEmpty())
        strCaption = FilterString(IDS_EXT_GRID_FILTER_CELL_VALUE, "Cell value");
    const DWORD dwBehaviour = pGrid != nullptr ? pGrid->GetBehaviourWord() : 0;
    // The sign of the column type tells the header's place: 0 for column headers, negative for
    // left row headers, positive for right ones. Each place has its own permission bit.
    const DWORD dwSortBit = context.m_nColType == 0  ? kFilterSortColumnHeaders
                            : context.m_nColType < 0 ? kFilterSortLeftHeaders
                                                     : kFilterSortRightHeaders;
    // Three parties must agree to sorting: the filter flags, the cell's style and the grid's
    // behaviour word. Without a grid the behaviour word is 0, which rules the commands out.
    const bool bSort = (m_nFilterFlags & FILTER_SORT_COMMANDS) != 0 && (GetStyleEx() & EGCSEX_NO_SORT) == 0 &&
                       (dwBehaviour & dwSortBit) != 0;
    // Inserting at -1 appends, which is why the last item is taken as the new one, here and in the
    // Check calls below. A missing or unreadable bitmap only leaves the command without an icon;
    // it does not fail the menu.
    const auto fnCommand = [&](UINT nId, const CString& strText) {
        if (!pMenu->ItemInsertSpecial(nId, -1, strText))
            return false;
        CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(pMenu->ItemGetCount() - 1);
        // The command's bitmap, when there is one, magenta transparent.
        CExtBitmap bitmap;
        if (g_ResourceManager->FindResourceHandle(RT_BITMAP, MAKEINTRESOURCE(nId)) != nullptr &&
            bitmap.LoadBitmapResource(MAKEINTRESOURCE(nId)))
        {
            if (const HBITMAP hBitmap = bitmap.CreateHBITMAP())
                item.m_iconPopup.AssignFromHBITMAP(hBitmap, RGB(255, 0, 255));
        }
        return true;
    };
    if (bSort)
    {
        const DWORD dwStyle = GetStyle();
        const bool bArrow = (dwStyle & EGCS_SORT_ARROW) != 0;
        const bool bDescending = (dwStyle & EGCS_SORT_DESCENDING) != 0;
        if (!fnCommand(ID_EXT_GRID_FILTER_SORT_AZ, FilterString(ID_EXT_GRID_FILTER_SORT_AZ, "&Sort A to Z")))
            return false;
        // The marks mirror the header's current sort arrow, so at most one of the two commands is
        // checked, and neither is without an arrow.
        pMenu->ItemGetAt(pMenu->ItemGetCount() - 1).Check(bArrow && !bDescending);
        if (!fnCommand(ID_EXT_GRID_FILTER_SORT_ZA, FilterString(ID_EXT_GRID_FILTER_SORT_ZA, "S&ort Z to A")))
            return false;
        pMenu->ItemGetAt(pMenu->ItemGetCount() - 1).Check(bArrow && bDescending);
        if (!pMenu->ItemInsert(0))
            return false;
    }
    if ((m_nFilterFlags & (FILTER_TEXT | FILTER_VALUES)) != 0)
    {
        CString strClear;
        // The caption is passed as an argument and not as part of the format, so a percent sign in
        // a header text does no harm.
        strClear.Format(FilterString(ID_EXT_GRID_FILTER_CLEAR, "&Clear Filter From %s"), strCaption.GetString());
        if (!fnCommand(ID_EXT_GRID_FILTER_CLEAR, strClear))
            return false;
    }
    const HWND hWndGrid = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    if ((m_nFilterFlags & FILTER_TEXT) != 0)
    {
        CExtPopupMenuWnd* pSub =
            CExtPopupMenuWnd::InstantiatePopupMenu(hWndGrid, RUNTIME_CLASS(CExtPopupMenuWnd), this);
        if (pSub == nullptr)
            return false;
        const int nWidth = CellGridPaintManager(pGrid)->UiScale(GetEffectiveConditionEditWidth());
        for (int i = 0; i < COND_COUNT; ++i)
        {
            CString strText;
            strText.Format(FilterString(g_filterConditionCaptions[i].nId, g_filterConditionCaptions[i].pszFallback),
                           strCaption.GetString());
            if (!pSub->ItemInsertSpecial(g_filterConditionCaptions[i].nId, -1, strText))
            {
                // The submenu belongs to this method until ItemInsertPopup has accepted it, so
                // each failure before that has to delete it. The value list below follows the same
                // rule.
                delete pSub;
                return false;
            }
            CExtPopupMenuWnd::MENUITEMDATA& item = pSub->ItemGetAt(pSub->ItemGetCount() - 1);
            // The item points straight at the cell's condition string and keeps the request as its
            // cookie, so neither may be moved or freed while the menu can still use them.
            item.m_pInplaceEditStr = &m_arrConditions[i];
            item.m_nInplaceEditWidth = nWidth;
            // The callbacks are stored as untyped pointers, so the compiler cannot check them. The
            // signatures of the three functions must match exactly what the menu calls.
            item.m_pCbInplaceEditValidation = reinterpret_cast<LPVOID>(&FilterEditValidate);
            item.m_pCbInplaceEditValueChanged = reinterpret_cast<LPVOID>(&FilterEditCommit);
            item.m_pCbInplaceEditKey = reinterpret_cast<LPVOID>(&FilterEditHook);
            item.m_pInplaceEditCookie = &context;
            item.SetDisplayed(true);
        }
        if (!pMenu->ItemInsertPopup(pSub, -1, FilterString(IDS_EXT_GRID_FILTER_TEXT_FILTERS, "Text &Filters")))
        {
            delete pSub;
            return false;
        }
    }
    if ((m_nFilterFlags & FILTER_VALUES) != 0)
    {
        const HWND hWndParent = hWndGrid != nullptr ? ::GetParent(hWndGrid) : nullptr;
        CExtPopupMenuWnd* pMade = CExtPopupMenuWnd::InstantiatePopupMenu(hWndParent != nullptr ? hWndParent : hWndGrid,
                                                                         RUNTIME_CLASS(CExtPopupListBoxMenuWnd), this);
        // The cast also gives null when no popup was made; deleting that null pointer below is
        // harmless.
        auto* pList = dynamic_cast<CExtPopupListBoxMenuWnd*>(pMade);
        if (pList == nullptr)
        {
            delete pMade;
            return false;
        }
        pList->SetListBoxParameters(0, context.m_dwListBoxStyle);
        pList->m_pCbSelection = FilterListSelection;
        // The same request is the cookie of every callback of the list, because FilterCellOf casts
        // whatever it receives to that type.
        pList->m_pSelectionCookie = &context;
        pList->m_pCbItemClick = FilterListItemEvent;
        pList->m_pItemClickCookie = &context;
        pList->m_pCbInitContent = FilterListInitContent;
        pList->m_pInitContentCookie = &context;
        pList->m_pCbItemDraw = FilterListDrawItem;
        pList->m_pCbItemMeasure = FilterListMeasureItem;
        pList->m_pDrawMeasureCookie = &context;
        RECT rcMargins = {0, 0, 0, 0};
        pMenu->AdjustItemAreaRect(rcMargins);
        CSize sizeMin(0, 0);
        OnPopupListBoxQueryMinSize(sizeMin, context, pList);
        const int nCellWidth = context.m_rcCell.right - context.m_rcCell.left;
        // The list is as wide as the header cell less the menu's margins, but not narrower than
        // its minimum. With a cell of 200, margins of 3 on each side and a minimum of 120, the
        // larger of 120 and 194 is taken, so 194.
        pList->m_nControlWidth =
            std::max(static_cast<int>(sizeMin.cx), nCellWidth - static_cast<int>(rcMargins.left + rcMargins.right));
        // A height of 0 means none was worked out, and the list keeps the one it has.
        if (sizeMin.cy > 0)
            pList->m_nControlHeight = sizeMin.cy;
        if (!pMenu->ItemInsertPopup(pList, -1, FilterString(IDS_EXT_GRID_FILTER_VALUE_FILTERS, "&Value Filters")))
        {
            delete pList;
            return false;
        }
    }
    return true;
}

bool CExtGridCellHeaderFilter::TrackDropDownPopup(CExtGridCellActionContext& context)
{
    if (!IsFilterMenuAvailable())
        return false;
    CExtGridWnd* pGrid = context.m_pGrid;
    const HWND hWndGrid = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    // The menu needs a living window as its owner, so without one nothing is opened.
    if (hWndGrid == nullptr || !::IsWindow(hWndGrid))
        return false;
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(hWndGrid, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return false;
    if (!pMenu->InitPopupMenu(hWndGrid))
    {
        delete pMenu;
        return false;
    }
    // Until the menu is tracked it still belongs to this method, so a failed or empty one is
    // deleted here.
    if (!FillFilterMenu(pMenu, context) || pMenu->ItemGetCount() == 0)
    {
        delete pMenu;
        return false;
    }
    // Set before the message loop starts, because the callbacks reach the cell only through this
    // pointer. They point at this cell and at the caller's request, so they must be cleared again
    // once the menu has closed.
    g_pFilterMenuCell = this;
    g_pFilterMenuContext = &context;
    // The drop-down button of the cell's layout, on the screen.
    RECT rcCell, rcItem, arrParts[10];
    // The whole header cell serves as the anchor when the layout gives the button no rectangle.
    CRect rcButton(context.m_rcCell);
    if (pGrid->CalcCellPartRects(context.m_nColNo, context.m_nRowNo, context.m_nColType, context.m_nRowType, rcCell,
                                 rcItem, arrParts) &&
        !::IsRectEmpty(&arrParts[8]))
        rcButton = arrParts[8];
    ::MapWindowPoints(hWndGrid, nullptr, reinterpret_cast<POINT*>(&rcButton), 2);
    // Below the button, from its centre, the menu's right edge on the
    // button's: the left edge of the exclusion is the menu's width before it
    // (a right-to-left menu lines up with the exclusion's right edge itself).
    const CPoint ptTrack(rcButton.CenterPoint());
    CRect rcExclude(rcButton);
    if (!pMenu->IsRightToLeft())
    {
        // The content has to be laid out before the window size is asked for. With the button's
        // right edge at 500 and a menu 180 wide, the exclusion starts at 500 - 180 = 320, and the
        // menu ends flush with the button.
        pMenu->RecalcContentSize();
        rcExclude.left = rcButton.right - pMenu->CalcWindowSize().cx;
    }
    // The menu runs its own message loop inside the next call and returns the chosen command here
    // instead of sending WM_COMMAND. Filter changes made in the menu happen during that call, and
    // so may the destruction of the cell or the grid, which is why the code after it checks both
    // again.
    UINT nCmd = 0;
    const bool bTracked =
        pMenu->TrackPopupMenu(TPMX_TOPALIGN | TPMX_DO_MESSAGE_LOOP | TPMX_NO_WM_COMMAND | TPMX_NO_CMD_UI, ptTrack.x,
                              ptTrack.y, &rcExclude, this, nullptr, &nCmd, true);
    // The menu did not run. The address of this cell is only compared here and no member is read,
    // so the test holds even if the cell is gone. A grid window that has vanished is reported as
    // true, any other failure as false.
    if (!bTracked)
    {
        if (g_pFilterMenuCell == this)
            g_pFilterMenuCell = nullptr;
        g_pFilterMenuContext = nullptr;
        return !::IsWindow(hWndGrid);
    }
    // With the window destroyed, neither pGrid nor the cell may be used any more, so the method
    // ends before it reaches them.
    if (!::IsWindow(hWndGrid))
        return true;
    ::InvalidateRect(hWndGrid, &context.m_rcCell, TRUE);
    // The destructor clears the pointer, so a difference means the cell was destroyed during the
    // loop. The test has to use the static pointer, since a member could no longer be read; from
    // here on the cell is known to live.
    if (g_pFilterMenuCell != this)
        return true;
    g_pFilterMenuCell = nullptr;
    g_pFilterMenuContext = nullptr;
    if (nCmd == ID_EXT_GRID_FILTER_SORT_AZ || nCmd == ID_EXT_GRID_FILTER_SORT_ZA)
    {
        const bool bRowHeader = context.m_nColType != 0;
        // A column header sorts by its column number, a row header by its row number. The choice
        // of the behaviour bit that keeps the other sort keys follows the same split.
        const int nIndex = bRowHeader ? context.m_nRowNo : context.m_nColNo;
        const bool bAscending = nCmd == ID_EXT_GRID_FILTER_SORT_AZ;
        const bool bKeep =
            (pGrid->GetBehaviourWord() & (bRowHeader ? kFilterMultiKeyRows : kFilterMultiKeyColumns)) != 0;
        // When the grid does not take the direct request, a sort order with this single key is
        // built and set instead, with the same decision about keeping the other keys.
        if (!pGrid->SortByIndex(nIndex, bRowHeader, bAscending, bKeep))
        {
            CExtGridDataSortOrder order;
            order.Add(nIndex, bAscending);
            // A row header orders the columns (the column sort order names
            // rows).
            pGrid->SortOrderSet(bRowHeader, order, bKeep, false, true);
        }
    }
    else if (nCmd == ID_EXT_GRID_FILTER_CLEAR)
    {
        // The state has to be reset before the grid is told, because the grid reads the filter
        // from the cell when it reacts.
        ResetFilter();
        NotifyFilterChanged(context);
    }
    // Also reached when no command was chosen. Changes to conditions and values were already
    // reported from the callbacks during the loop, so there is nothing left to apply for them.
    return OnPopupListBoxClosedOK(context);
}
