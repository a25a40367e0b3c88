/*
 * Grid cells that pick a value from a list: a combo box cell, a drop-list variant, a check list
 * and a font face picker. The cell owns heap-allocated items and a pointer to the current one;
 * painting, keys, the in-place editor, the drop-down list and serialization read or change these.
 * List rows are added in item order, so a row number serves as an item index. The text usually
 * follows the current item, while the check list builds it from item checks. Popup, button and
 * step handlers first offer the event to a hook of the grid, which can replace the cell's own
 * handling.
 */
#include "toolkit/grid/cells/grid_cell_combo.h"
#include "toolkit/base/startup_order.h"

#include "framework/imagelist.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/editors/grid_inplace_edit.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <commctrl.h>
#include <mbstring.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellComboBox, CExtGridCellString, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellDropListComboBox, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellCheckListComboBox, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellFontFaceName, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

namespace {

// The editing style bit letting a typed character start the editor.
constexpr DWORD kComboTypingEdits = 0x08000000;
// The editing style bit letting Up and Down leave the editor.
constexpr DWORD kComboArrowsLeaveEditor = 0x00000040;

const unsigned char* ComboBytes(LPCTSTR psz)
{
    return reinterpret_cast<const unsigned char*>(psz);
}

// Compares whole texts without regard to case under the multibyte code page, so "red" equals
// "Red". The list lookup relies on this when it is not asked to match case.
bool ComboTextsEqualNoCase(LPCTSTR pszLeft, LPCTSTR pszRight)
{
    return ::_mbsicmp(ComboBytes(pszLeft), ComboBytes(pszRight)) == 0;
}

// Lowers a single character by the user's Windows language rules. Both sides of a first-letter
// search pass through here, so an item "Blue" is found by "b" and by "B".
TCHAR ComboLower(TCHAR ch)
{
    TCHAR sz[2] = {ch, '\0'};
    ::CharLowerBuffA(sz, 1);
    return sz[0];
}

// Orders two values as -1, 0 or 1 using only the less-than operator. Subtracting would go wrong
// for unsigned values: 0 minus 1 as a DWORD wraps to a large positive number.
template <class T>
int ComboCompare(T left, T right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

// The character a key makes with the thread's keyboard layout; 0 for none.
TCHAR ComboCharOfKey(UINT nVirtKey)
{
    BYTE keyState[256] = {};
    if (!::GetKeyboardState(keyState))
        return 0;
    const HKL hkl = ::GetKeyboardLayout(0);
    WORD chars[2] = {};
    // Only a key that gives exactly one character counts. A dead key returns a negative value and
    // a key without a translation returns 0, so both end as "no character" and start no search.
    if (::ToAsciiEx(nVirtKey, ::MapVirtualKeyExA(nVirtKey, 0, hkl), keyState, chars, 0, hkl) != 1)
        return 0;
    return static_cast<TCHAR>(chars[0] & 0xFF);
}

// Shows the cell's text in the editor, all of it selected.
void ComboShowInEditor(HWND hWndEditor, const CExtGridCell& cell)
{
    if (!::IsWindow(hWndEditor))
        return;
    CString strText;
    cell.GetText(strText);
    ::SetWindowText(hWndEditor, strText);
    ::SendMessage(hWndEditor, EM_SETSEL, 0, -1);
}

// The text editor applies its text and closes; any other window goes.
void ComboEndEditor(HWND hWndEditor)
{
    // The handle is looked up among the windows MFC already knows, so the cast finds the text
    // editor only if a real CExtGridInplaceEdit object is attached. The shown text is stored as
    // the previous text before EndEdit runs. The window may be gone afterwards, so callers should
    // not use the handle again without testing it.
    if (auto* pEdit = dynamic_cast<CExtGridInplaceEdit*>(CWnd::FromHandlePermanent(hWndEditor)))
    {
        CString strText;
        pEdit->GetWindowText(strText);
        pEdit->m_strTextPrevious = strText;
        pEdit->EndEdit(true, VK_RETURN);
    }
    else if (::IsWindow(hWndEditor))
        ::DestroyWindow(hWndEditor);
}

// Marks the area under the editor in its parent for repainting. The window rectangle comes in
// screen coordinates and has to be mapped to the parent's client area before it can be invalidated
// there.
void ComboInvalidateEditor(HWND hWndEditor)
{
    if (!::IsWindow(hWndEditor))
        return;
    RECT rc = {};
    ::GetWindowRect(hWndEditor, &rc);
    const HWND hParent = ::GetParent(hWndEditor);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    ::InvalidateRect(hParent, &rc, TRUE);
}

CSize ComboCheckSize(const CExtGridCell& cell, CDC* pDC, CExtGridWnd* pGrid)
{
    CSize size(0, 0);
    cell.MeasureCheckGlyph(size, pDC, pGrid);
    return size;
}

// The two 11 x 11 glyphs of the font list, magenta transparent: a TrueType
// mark (two overlapping T letters) and a raster mark (a dotted box).
const char* const g_fontGlyphTrueType[11] = {
    "#######....", "#######....", "...#.......", "...#.......", "...#######.", "...#######.",
    "...#...#...", "...#...#...", "......#....", ".......#...", ".......#...",
};
const char* const g_fontGlyphRaster[11] = {
    "...........", ".#########.", ".#.......#.", ".#.#.#.#.#.", ".#.......#.", ".#.#.#.#.#.",
    ".#.......#.", ".#.#.#.#.#.", ".#.......#.", ".#########.", "...........",
};

// Draws an 11 x 11 pattern into a bitmap, '#' in the ink colour and the rest in magenta, then
// gives the bitmap to the icon with magenta as the transparent colour. If either GDI object can't
// be created, the icon is left as it was, which callers can see by its being empty.
void ComboMakeGlyph(CExtCmdIcon& icon, const char* const* ppRows, COLORREF clrInk)
{
    const HDC hScreen = ::GetDC(nullptr);
    const HDC hDC = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 11;
    bmi.bmiHeader.biHeight = -11;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    const HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    ::ReleaseDC(nullptr, hScreen);
    // The bitmap is selected out of the DC before the icon receives it, since GDI lets a bitmap be
    // selected into only one DC at a time. It is deleted here only when it was not passed to the
    // icon.
    if (hBitmap != nullptr && hDC != nullptr)
    {
        const HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x)
                ::SetPixel(hDC, x, y, ppRows[y][x] == '#' ? clrInk : RGB(255, 0, 255));
        ::SelectObject(hDC, hOld);
        icon.AssignFromHBITMAP(hBitmap, RGB(255, 0, 255));
    }
    else if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    if (hDC != nullptr)
        ::DeleteDC(hDC);
}

const CExtCmdIcon& ComboTrueTypeGlyph()
{
    return CExtGridCellFontFaceName::GetFontTypeIcons().m_iconTrueType;
}

const CExtCmdIcon& ComboRasterGlyph()
{
    return CExtGridCellFontFaceName::GetFontTypeIcons().m_iconRaster;
}

// Bridges the GDI callback to the cell whose address was passed as lParam. The enumeration runs
// inside EnumFontFamiliesEx, so the cell outlives the calls. Its return value decides whether the
// enumeration goes on.
int CALLBACK ComboFontEnumProc(const LOGFONT* pLogFont, const TEXTMETRIC* pMetrics, DWORD dwFontType, LPARAM lParam)
{
    auto* pCell = reinterpret_cast<CExtGridCellFontFaceName*>(lParam);
    return pCell->OnFontEnumerated(reinterpret_cast<const ENUMLOGFONTEX*>(pLogFont),
                                   reinterpret_cast<const NEWTEXTMETRICEX*>(pMetrics), dwFontType);
}

} // namespace

// ---- the items array ------------------------------------------------------------------

int CExtGridCellComboBox::CComboItemsArray::CompareElements(ITEM_INFO* const& first, ITEM_INFO* const& second) const
{
    // Lets the array's sort use the cell's own ordering. Without a cell or with a null element the
    // two count as equal, so the sort never follows a null pointer.
    if (m_pCell == nullptr || first == nullptr || second == nullptr)
        return 0;
    return m_pCell->CompareItems(*first, *second);
}

// ---- CExtGridCellComboBox -------------------------------------------------------------------

CExtGridCellComboBox::CExtGridCellComboBox(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider), m_nComboFlags(0), m_pImageList(nullptr), m_pCurrent(nullptr)
{
    m_arrItems.m_pCell = this;
    ModifyStyle(EGCS_BUTTON_DROPDOWN);
}

// The cell owns both its items and its copy of the image list. DeleteImageList frees the Windows
// image list before the MFC wrapper is deleted.
CExtGridCellComboBox::~CExtGridCellComboBox()
{
    DeleteAllItems();
    if (m_pImageList != nullptr)
    {
        m_pImageList->DeleteImageList();
        delete m_pImageList;
    }
}

CExtGridCell* CExtGridCellComboBox::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Returns a pointer into the item's own string, or null for an index that is out of range. It must
// not be kept across a change or removal of the item.
LPCTSTR CExtGridCellComboBox::GetItemText(INT nIndex) const
{
    const ITEM_INFO* pItem = GetItem(nIndex);
    return pItem != nullptr ? pItem->m_strText.GetString() : nullptr;
}

DWORD CExtGridCellComboBox::GetItemData(INT nIndex) const
{
    const ITEM_INFO* pItem = GetItem(nIndex);
    return pItem != nullptr ? pItem->m_dwData : 0;
}

// An invalid index gives COLORREF(-1), the same value that the painting code treats as "no colour
// of its own", so callers need no separate range check.
COLORREF CExtGridCellComboBox::GetItemTextColor(INT nIndex) const
{
    const ITEM_INFO* pItem = GetItem(nIndex);
    return pItem != nullptr ? pItem->m_clrText : COLORREF(-1);
}

COLORREF CExtGridCellComboBox::GetItemBkColor(INT nIndex) const
{
    const ITEM_INFO* pItem = GetItem(nIndex);
    return pItem != nullptr ? pItem->m_clrBack : COLORREF(-1);
}

INT CExtGridCellComboBox::GetItemCheck(INT nIndex) const
{
    const ITEM_INFO* pItem = GetItem(nIndex);
    return pItem != nullptr ? pItem->m_nCheck : 0;
}

// Sets the check and clears the undefined state. The check list cell shows no text while it is
// undefined, so a new check would otherwise stay invisible in the cell. An index out of range,
// such as the -1 of a failed lookup, changes nothing and returns false.
bool CExtGridCellComboBox::SetItemCheck(INT nIndex, INT nCheck)
{
    ITEM_INFO* pItem = GetItem(nIndex);
    if (pItem == nullptr)
        return false;
    pItem->m_nCheck = nCheck;
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
    return true;
}

void CExtGridCellComboBox::SetAllItemsCheck(INT nCheck)
{
    for (INT i = 0; i < GetItemCount(); ++i)
        SetItemCheck(i, nCheck);
}

// Adds an item that the array then owns and returns its final position. A negative index or one
// past the end appends: with 3 items, both -1 and 7 insert at 3. Null text becomes an empty
// string. The current item is held as a pointer, so an insertion before it leaves the selection on
// the same item.
INT CExtGridCellComboBox::InsertItem(LPCTSTR pszText, DWORD dwData, INT nIndex)
{
    auto* pItem = new ITEM_INFO;
    pItem->m_strText = pszText != nullptr ? pszText : "";
    pItem->m_dwData = dwData;
    if (nIndex < 0 || nIndex > GetItemCount())
        nIndex = GetItemCount();
    m_arrItems.InsertAt(nIndex, pItem);
    // The new item may break the order of an earlier sort, so the array must no longer count as
    // sorted.
    m_arrItems.SetUnsorted();
    return nIndex;
}

INT CExtGridCellComboBox::FindItemIndex(const ITEM_INFO* pItem) const
{
    if (pItem == nullptr)
        return -1;
    for (INT i = 0; i < GetItemCount(); ++i)
        if (m_arrItems[i] == pItem)
            return i;
    return -1;
}

// Looks for an item whose whole text matches, starting after a given index and wrapping around.
// With 4 items and a start after 1 the order is 2, 3, 0, 1, so the starting item is tried last. A
// start of -1 begins at 0, and any other invalid start returns -1. Null text raises an OLE
// exception rather than counting as "not found".
INT CExtGridCellComboBox::FindItemByText(LPCTSTR pszText, INT nStartAfter, bool bCaseSensitive) const
{
    if (pszText == nullptr)
        AfxThrowOleException(E_FAIL);
    const INT nCount = GetItemCount();
    if (nStartAfter != -1 && !IsValidItemIndex(nStartAfter))
        return -1;
    INT nIndex = (nStartAfter == -1 || nStartAfter == nCount - 1) ? 0 : nStartAfter + 1;
    for (INT n = 0; n < nCount; ++n, nIndex = (nIndex + 1) % nCount)
    {
        const CString& strItem = m_arrItems[nIndex]->m_strText;
        if (bCaseSensitive ? std::strcmp(strItem, pszText) == 0 : ComboTextsEqualNoCase(strItem, pszText))
            return nIndex;
    }
    return -1;
}

// Makes an item current, or none for -1, and clears the undefined state in both cases. An invalid
// index returns false and leaves the cell untouched. With bUpdateText false only the pointer
// moves, for callers that set the text themselves.
bool CExtGridCellComboBox::SetCurSel(INT nIndex, bool bUpdateText)
{
    if (nIndex != -1 && !IsValidItemIndex(nIndex))
        return false;
    m_pCurrent = nIndex == -1 ? nullptr : m_arrItems[nIndex];
    // The string cell is called directly. Going through this class's SetText would start the
    // enumeration lookup, which itself calls SetCurSel.
    if (bUpdateText)
        CExtGridCellString::SetText(m_pCurrent != nullptr ? m_pCurrent->m_strText.GetString() : "");
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
    return true;
}

// Frees the items but leaves the cell's text alone. The current pointer must be cleared too, since
// it pointed to one of the freed items. Use RemoveAllItems when the text has to go as well.
void CExtGridCellComboBox::DeleteAllItems()
{
    for (INT i = 0; i < GetItemCount(); ++i)
        delete m_arrItems[i];
    m_arrItems.RemoveAll();
    m_arrItems.SetUnsorted();
    m_pCurrent = nullptr;
}

void CExtGridCellComboBox::RemoveAllItems()
{
    DeleteAllItems();
    SetCurSel(-1, true);
}

// Keeps a private duplicate, so the caller remains the owner of its list. A null or empty list
// simply removes the old one. The old list is freed before the new one is copied, so the argument
// must not be the cell's own list.
void CExtGridCellComboBox::SetImageList(const CImageList* pImageList)
{
    if (m_pImageList != nullptr)
    {
        m_pImageList->DeleteImageList();
        delete m_pImageList;
        m_pImageList = nullptr;
    }
    if (pImageList == nullptr || pImageList->GetSafeHandle() == nullptr)
        return;
    const HIMAGELIST hCopy = ImageList_Duplicate(pImageList->GetSafeHandle());
    if (hCopy == nullptr)
        return;
    m_pImageList = new CImageList;
    m_pImageList->Attach(hCopy);
}

void CExtGridCellComboBox::SetEnumMode(bool bSet)
{
    m_nComboFlags = static_cast<BYTE>(bSet ? (m_nComboFlags | COMBO_ENUM_MODE) : (m_nComboFlags & ~COMBO_ENUM_MODE));
}

// The hook for a row drawn in its own font. Null means the grid's font. A derived class returns a
// new font, which the list drawing and measuring code deletes after use.
HFONT CExtGridCellComboBox::CreateItemFont(CExtGridWnd* /*pGrid*/, INT /*nIndex*/) const
{
    return nullptr;
}

// Fills up to three icons for an item: list row, selected list row and cell. All are emptied
// first, so the caller can test each with IsEmpty whatever happened: a bad index, no image list,
// or an image number outside 0 to the image count minus 1.
void CExtGridCellComboBox::GetItemIcons(INT nIndex, CExtCmdIcon& iconList, CExtCmdIcon& iconListSelected,
                                        CExtCmdIcon& iconCell) const
{
    iconList.Empty();
    iconListSelected.Empty();
    iconCell.Empty();
    const ITEM_INFO* pItem = GetItem(nIndex);
    if (pItem == nullptr || m_pImageList == nullptr || m_pImageList->GetSafeHandle() == nullptr)
        return;
    const int nImages = m_pImageList->GetImageCount();
    const auto fnFill = [&](INT nImage, CExtCmdIcon& icon) {
        if (nImage < 0 || nImage >= nImages)
            return;
        if (const HICON hIcon = ImageList_GetIcon(m_pImageList->GetSafeHandle(), nImage, ILD_NORMAL))
            icon.AssignFromHICON(hIcon, false);
    };
    fnFill(pItem->m_nImageList, iconList);
    fnFill(pItem->m_nImageListSelected, iconListSelected);
    fnFill(pItem->m_nImageCell, iconCell);
}

// Turns the item's indent level into pixels: level 2 with the unit of 10 gives 20. Drawing and
// measuring both use it, so that the row is wide enough for its shifted content.
INT CExtGridCellComboBox::GetItemIndent(INT nIndex) const
{
    const ITEM_INFO* pItem = GetItem(nIndex);
    return pItem != nullptr ? pItem->m_nIndent * GetIndentUnit() : 0;
}

INT CExtGridCellComboBox::GetIndentUnit() const
{
    return 10;
}

// Orders items by text with case respected, and only for equal texts by check, enabled state,
// colours, indent, images and data. The result is 0 only when all of these match, so two items
// with the same text still get a definite order.
int CExtGridCellComboBox::CompareItems(const ITEM_INFO& first, const ITEM_INFO& second) const
{
    const int nText = std::strcmp(first.m_strText, second.m_strText);
    if (nText != 0)
        return nText < 0 ? -1 : 1;
    if (const int n = ComboCompare(first.m_nCheck, second.m_nCheck))
        return n;
    if (const int n = ComboCompare(first.IsEnabled(), second.IsEnabled()))
        return n;
    if (const int n = ComboCompare(DWORD(first.m_clrBack), DWORD(second.m_clrBack)))
        return n;
    if (const int n = ComboCompare(DWORD(first.m_clrText), DWORD(second.m_clrText)))
        return n;
    if (const int n = ComboCompare(first.m_nIndent, second.m_nIndent))
        return n;
    if (const int n = ComboCompare(first.m_nImageList, second.m_nImageList))
        return n;
    if (const int n = ComboCompare(first.m_nImageCell, second.m_nImageCell))
        return n;
    if (const int n = ComboCompare(first.m_nImageListSelected, second.m_nImageListSelected))
        return n;
    return ComboCompare(first.m_dwData, second.m_dwData);
}

// Reorders the item pointers through CompareElements. Indexes held by callers become stale, while
// the current item stays the same object.
bool CExtGridCellComboBox::SortItems(bool bAscending)
{
    return m_arrItems.Sort(bAscending);
}

// The record is the string cell's part, the item count, the fields of each item, the current
// index, the enumeration flag, an image flag and, if that is 1, the image list. Loading reads the
// same fields with the same widths in the same order, so any change has to be made on both sides.
void CExtGridCellComboBox::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << DWORD(GetItemCount());
        for (INT i = 0; i < GetItemCount(); ++i)
        {
            const ITEM_INFO& item = *m_arrItems[i];
            ar << item.m_strText << item.m_dwData << LONG(item.m_nImageList) << LONG(item.m_nImageCell)
               << LONG(item.m_nImageListSelected) << LONG(item.m_nIndent) << LONG(item.m_nCheck)
               << BYTE(item.IsEnabled() ? 1 : 0) << DWORD(item.m_clrText) << DWORD(item.m_clrBack);
        }
        ar << LONG(GetCurSel()) << BYTE(IsEnumMode() ? 1 : 0);
        const bool bImages = m_pImageList != nullptr && m_pImageList->GetSafeHandle() != nullptr;
        ar << BYTE(bImages ? 1 : 0);
        if (bImages)
            m_pImageList->Write(&ar);
        return;
    }
    // The text the string record loaded stays; the items are read anew.
    DeleteAllItems();
    DWORD dwCount = 0;
    ar >> dwCount;
    for (DWORD n = 0; n < dwCount; ++n)
    {
        auto* pItem = new ITEM_INFO;
        // The item joins the array before its fields are read. If the archive throws halfway, the
        // array already owns it and it is freed with the others.
        m_arrItems.Add(pItem);
        LONG nList = 0, nCell = 0, nSelected = 0, nIndent = 0, nCheck = 0;
        BYTE nEnabled = 0;
        DWORD dwText = 0, dwBack = 0;
        ar >> pItem->m_strText >> pItem->m_dwData >> nList >> nCell >> nSelected >> nIndent >> nCheck >> nEnabled >>
            dwText >> dwBack;
        pItem->m_nImageList = nList;
        pItem->m_nImageCell = nCell;
        pItem->m_nImageListSelected = nSelected;
        pItem->m_nIndent = nIndent;
        pItem->m_nCheck = nCheck;
        pItem->Enable(nEnabled == 1);
        pItem->m_clrText = dwText;
        pItem->m_clrBack = dwBack;
    }
    LONG nCurrent = -1;
    BYTE nEnum = 0, nImages = 0;
    ar >> nCurrent >> nEnum >> nImages;
    SetEnumMode(nEnum == 1);
    // The pointer is set directly instead of through SetCurSel, which would replace the loaded
    // text or clear the undefined state that came with the string record. A stored index of -1 or
    // one out of range means no current item.
    m_pCurrent = IsValidItemIndex(nCurrent) ? m_arrItems[nCurrent] : nullptr;
    SetImageList(nullptr);
    if (nImages == 1)
    {
        CImageList images;
        // The image list's stream ended before a whole list was read.
        if (!images.Read(&ar))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        // SetImageList makes its own copy, so the list read from the archive is only temporary and
        // is freed right after.
        SetImageList(&images);
        images.DeleteImageList();
    }
}

void CExtGridCellComboBox::Assign(const CExtGridCell& other)
{
    // Assigning a cell to itself must stop here, because the steps below delete this cell's items
    // before copying from the source.
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    const auto* pOther = DYNAMIC_DOWNCAST(CExtGridCellComboBox, const_cast<CExtGridCell*>(&other));
    if (pOther == nullptr)
    {
        // The text the string cell's part copied stays.
        DeleteAllItems();
        return;
    }
    // This also clears the text the string part has just copied, so the text has to be set again
    // below, from the current item or from the source's text.
    RemoveAllItems();
    for (INT i = 0; i < pOther->GetItemCount(); ++i)
        m_arrItems.Add(new ITEM_INFO(*pOther->m_arrItems[i]));
    m_nComboFlags = pOther->m_nComboFlags;
    SetImageList(pOther->m_pImageList);
    // The current item is carried over by index, since the source's pointer refers to an item the
    // source owns. Without a current item the source's text is taken as it stands, past the
    // enumeration lookup.
    const INT nCurrent = pOther->GetCurSel();
    if (nCurrent >= 0)
        SetCurSel(nCurrent, true);
    else
    {
        CString strText;
        other.GetText(strText);
        CExtGridCellString::SetText(strText);
    }
}

// In enumeration mode the value has to be one of the items, so the Delete key may not empty it.
// The editor swallows that key for the same reason.
bool CExtGridCellComboBox::IsClearedByDeleteKey() const
{
    return !IsEnumMode();
}

void CExtGridCellComboBox::ResetValue()
{
    RemoveAllItems();
    CExtGridCellString::ResetValue();
}

// Outside enumeration mode this only stores the text and leaves the current item as it was. In
// enumeration mode the text also selects the first item equal to it without case. With an item
// "Red" that is not current, "red" makes it current and the cell then shows "Red".
void CExtGridCellComboBox::SetText(LPCTSTR pszText, bool bAllowChangeDataType)
{
    CExtGridCellString::SetText(pszText, bAllowChangeDataType);
    if (!IsEnumMode())
        return;
    const LPCTSTR psz = pszText != nullptr ? pszText : "";
    const INT nFound = FindItemByText(psz, -1, false);
    if (nFound < 0)
    {
        // Text that matches no item can't stay in enumeration mode: both the text just stored and
        // the current item are cleared.
        if (psz[0] != '\0')
            SetCurSel(-1, true);
    }
    else if (nFound != GetCurSel())
        SetCurSel(nFound, true);
}

// Adds the rule of enumeration mode to the string cell's check: text that is not in the list is
// refused with DISP_E_PARAMNOTFOUND. The comparison ignores case, as SetText does, so text
// accepted here is also found there.
HRESULT CExtGridCellComboBox::ParseText(LPCTSTR pszText) const
{
    const HRESULT hr = CExtGridCellString::ParseText(pszText);
    if (hr != S_OK || !IsEnumMode())
        return hr;
    return FindItemByText(pszText, -1, false) >= 0 ? S_OK : DISP_E_PARAMNOTFOUND;
}

// The current item's cell icon takes the place of the cell's own icon. GetIconSize makes the same
// choice, and the two must agree, or the space laid out for the icon would not fit what is
// painted.
void CExtGridCellComboBox::PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc,
                                     LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                     const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    const INT nCurrent = GetCurSel();
    if (nCurrent >= 0)
    {
        CExtCmdIcon iconList, iconSelected, iconCell;
        GetItemIcons(nCurrent, iconList, iconSelected, iconCell);
        if (!iconCell.IsEmpty())
        {
            if (dc.RectVisible(&rcIcon))
                iconCell.Paint(CellGridPaintManager(pGrid), dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1, -1,
                               CExtCmdIcon::STATE_NORMAL, 255);
            return;
        }
    }
    CExtGridCellString::PaintIcon(pIcon, rcIcon, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                  nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
}

CSize CExtGridCellComboBox::GetIconSize() const
{
    const INT nCurrent = GetCurSel();
    if (nCurrent >= 0)
    {
        CExtCmdIcon iconList, iconSelected, iconCell;
        GetItemIcons(nCurrent, iconList, iconSelected, iconCell);
        if (!iconCell.IsEmpty())
            return iconCell.GetSize();
    }
    return CExtGridCellString::GetIconSize();
}

// A colour from the string cell wins, then the current item's colour. COLORREF(-1) passes the
// choice on to the caller.
COLORREF CExtGridCellComboBox::GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                            DWORD dwHelperPaintFlags) const
{
    const COLORREF clr = CExtGridCellString::GetTextColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                          nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
    if (clr != COLORREF(-1))
        return clr;
    // For a selected cell with both area types 0, while the grid has the focus, the item's text
    // colour is withheld, as it might be unreadable on the selection colour. Without the focus the
    // item's colour is still used.
    const bool bSelected = (dwHelperPaintFlags & (EGCPF_SELECTED_BY_COLUMN | EGCPF_SELECTED_BY_ROW)) != 0;
    if (bSelected && nColType == 0 && nRowType == 0 && (dwHelperPaintFlags & EGCPF_FOCUSED_CONTROL) != 0)
        return COLORREF(-1);
    return m_pCurrent != nullptr ? m_pCurrent->m_clrText : COLORREF(-1);
}

COLORREF CExtGridCellComboBox::OnQueryBackColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                                DWORD dwHelperPaintFlags) const
{
    const COLORREF clr = CExtGridCellString::OnQueryBackColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                              nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
    if (clr != COLORREF(-1))
        return clr;
    // The item's background is dropped for a cell selected by column or row, focused or not.
    // Otherwise it would cover the selection.
    if ((dwHelperPaintFlags & (EGCPF_SELECTED_BY_COLUMN | EGCPF_SELECTED_BY_ROW)) != 0)
        return COLORREF(-1);
    return m_pCurrent != nullptr ? m_pCurrent->m_clrBack : COLORREF(-1);
}

bool CExtGridCellComboBox::QueryButtonInfo(INT nButtonType, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                           INT nRowType, bool* pbEnabled, bool* pbPressed, bool* pbStayPressed,
                                           UINT* pnRepeatDelay) const
{
    if (pGrid != nullptr)
    {
        bool bAnswer = false;
        if (pGrid->HookQueryButtonInfo(nButtonType, *this, nColNo, nRowNo, nColType, nRowType, pbEnabled, pbPressed,
                                       pbStayPressed, pnRepeatDelay, bAnswer))
            return bAnswer;
    }
    // The base gets a null grid, so it can't ask the grid's hook a second time after the hook has
    // declined above.
    const bool bAnswer = CExtGridCellString::QueryButtonInfo(nButtonType, nullptr, nColNo, nRowNo, nColType, nRowType,
                                                             pbEnabled, pbPressed, pbStayPressed, pnRepeatDelay);
    // A drop-down button with nothing to drop down is shown but disabled.
    if (bAnswer && nButtonType == BUTTON_DROPDOWN && GetItemCount() == 0 && pbEnabled != nullptr)
        *pbEnabled = false;
    return bAnswer;
}

// Stepping makes sense only in enumeration mode, where the value is a position in the list, and
// only for a cell that has a visible, defined value. A hook that sets bHandled overrides this
// test.
bool CExtGridCellComboBox::CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType) const
{
    bool bHandled = false;
    if (pGrid != nullptr)
    {
        const bool bAnswer = pGrid->HookCanIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    return !(IsInvisible() || IsEmpty() || IsUndefined()) && IsEnumMode();
}

bool CExtGridCellComboBox::CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType) const
{
    bool bHandled = false;
    if (pGrid != nullptr)
    {
        const bool bAnswer = pGrid->HookCanDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    return !(IsInvisible() || IsEmpty() || IsUndefined()) && IsEnumMode();
}

// The up step goes to the previous item and wraps from the first to the last. With 3 items, index
// 0 leads to 2 and index 2 to 1; no current item (-1) also leads to 2. An empty list counts as
// handled and changes nothing. Listeners are not told here; callers report the change where
// needed.
bool CExtGridCellComboBox::IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    bool bHandled = false;
    if (pGrid != nullptr)
    {
        const bool bAnswer = pGrid->HookIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    const INT nCount = GetItemCount();
    if (nCount == 0)
        return true;
    const INT nCurrent = GetCurSel();
    SetCurSel(nCurrent <= 0 ? nCount - 1 : nCurrent - 1, true);
    return true;
}

// The down step goes to the next item and wraps from the last to the first. With 3 items, index 1
// leads to 2, index 2 to 0, and no current item (-1) to 0.
bool CExtGridCellComboBox::DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    bool bHandled = false;
    if (pGrid != nullptr)
    {
        const bool bAnswer = pGrid->HookDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    const INT nCount = GetItemCount();
    if (nCount == 0)
        return true;
    const INT nCurrent = GetCurSel();
    SetCurSel(nCurrent < 0 || nCurrent >= nCount - 1 ? 0 : nCurrent + 1, true);
    return true;
}

// Letters, digits and the listed extra characters start a search. Zero is ruled out first because
// strchr would find the list's own terminator and accept it.
bool CExtGridCellComboBox::IsSearchCharacter(TCHAR ch)
{
    return ::IsCharAlphaNumericA(ch) || (ch != '\0' && std::strchr(g_szExtTypedCharacters, ch) != nullptr);
}

// Finds the next item that begins with a character, so repeated presses walk through the matches.
// With 4 items and a start after 2 the order is 3, 0, 1, 2. The starting item comes last and is
// returned only if it is the sole match, which callers treat as no change. Empty texts are
// skipped, and disabled items too if asked.
INT CExtGridCellComboBox::FindItemByFirstChar(TCHAR ch, INT nAfter, bool bEnabledOnly) const
{
    const INT nCount = GetItemCount();
    const TCHAR chLower = ComboLower(ch);
    INT nIndex = nAfter;
    for (INT n = 0; n < nCount; ++n)
    {
        nIndex = (nIndex + 1) % nCount;
        if (nIndex < 0)
            nIndex = 0;
        const ITEM_INFO& item = *m_arrItems[nIndex];
        if ((bEnabledOnly && !item.IsEnabled()) || item.m_strText.IsEmpty())
            continue;
        if (ComboLower(item.m_strText[0]) == chLower)
            return nIndex;
    }
    return -1;
}

// Selects an item by its first letter while no editor is open. A key that finds no other item goes
// on to the base class, so ordinary keys keep working.
bool CExtGridCellComboBox::OnCellKeyDown(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool bTypingEdits = pGrid != nullptr && (CellGridEditingStyle(pGrid) & kComboTypingEdits) != 0;
    // If the grid opens an editor on typing, the key belongs to that editor, and the search runs
    // only when the cell forbids direct typing or has no in-place editor. The drop-list cell sets
    // the latter style, so it searches in either case.
    if (pGrid != nullptr && bKeyDown && !IsInvisible() && (GetStyle() & EGCS_READ_ONLY) == 0 &&
        (!bTypingEdits || (GetStyleEx() & EGCSEX_NO_DIRECT_TYPING) != 0 || (GetStyle() & EGCS_NO_INPLACE_CONTROL) != 0))
    {
        const TCHAR ch = ComboCharOfKey(nChar);
        if (IsSearchCharacter(ch))
        {
            const INT nCurrent = GetCurSel();
            const INT nFound = FindItemByFirstChar(ch, nCurrent, true);
            if (nFound >= 0 && nFound != nCurrent)
            {
                SetCurSel(nFound, true);
                // The key handler gets no cell position, so the grid's focus cell is reported as
                // the changed one. If either coordinate is negative, no commit is sent.
                const CPoint ptFocus = CellGridBase(pGrid)->GetFocusCell();
                if (ptFocus.x >= 0 && ptFocus.y >= 0)
                    pGrid->OnInplaceEditCommitted(this, ptFocus.x, ptFocus.y, 0, 0, false);
                return true;
            }
        }
    }
    return CExtGridCellString::OnCellKeyDown(pGrid, bKeyDown, nChar, nRepCnt, nFlags);
}

// Handles messages for the open editor. In enumeration mode the keys and the mouse step through
// the items instead of editing text; otherwise most messages go to the string cell. F4 works in
// both modes. Returning true means the message is used up.
bool CExtGridCellComboBox::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                           LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    const auto fnBase = [&] {
        return CExtGridCellString::OnEditorMessage(msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                   nColType, nRowType, rcCellExtra, rcCell, rcEditor);
    };
    if ((GetStyle() & EGCS_READ_ONLY) != 0 || hWndEditor == nullptr)
        return fnBase();
    const bool bEnum = IsEnumMode();
    switch (msg.message)
    {
    // In enumeration mode a double click takes the previous item, shows it and closes the editor,
    // which applies the text.
    case WM_LBUTTONDBLCLK:
        if (!bEnum)
            break;
        IncrementValue(pGrid, nColNo, nRowNo, nColType, nRowType);
        ComboShowInEditor(hWndEditor, *this);
        ComboEndEditor(hWndEditor);
        return true;
    case WM_MOUSEWHEEL:
    {
        if (!bEnum)
            break;
        // A turn away from the user steps as the up button does, a turn
        // towards the user as the down button.
        const short nDelta = GET_WHEEL_DELTA_WPARAM(msg.wParam);
        if (nDelta > 0)
            IncrementValue(pGrid, nColNo, nRowNo, nColType, nRowType);
        else if (nDelta < 0)
            DecrementValue(pGrid, nColNo, nRowNo, nColType, nRowType);
        // Unlike the arrow keys, a wheel turn reports the new value at once while the editor stays
        // open. A delta of 0 is still used up but changes nothing.
        if (nDelta != 0)
        {
            ComboShowInEditor(hWndEditor, *this);
            if (::IsWindow(hWndEditor) && pGrid != nullptr)
                pGrid->OnInplaceEditCommitted(this, nColNo, nRowNo, nColType, nRowType, false);
            ComboInvalidateEditor(hWndEditor);
        }
        return true;
    }
    case WM_KEYDOWN:
        switch (msg.wParam)
        {
        case VK_UP:
        case VK_DOWN:
            // With the arrow style set in the grid, Up and Down are left to the base handler
            // instead of stepping through the items.
            if (!bEnum || (pGrid != nullptr && (CellGridEditingStyle(pGrid) & kComboArrowsLeaveEditor) != 0))
                break;
            // Up as the up button (the previous item), Down as the down
            // button (the next item).
            if (msg.wParam == VK_UP)
                IncrementValue(pGrid, nColNo, nRowNo, nColType, nRowType);
            else
                DecrementValue(pGrid, nColNo, nRowNo, nColType, nRowType);
            ComboShowInEditor(hWndEditor, *this);
            return true;
        case VK_DELETE:
            if (bEnum)
                return true;
            break;
        case VK_F4:
            // F4 acts as a click on the drop-down button. The editor is closed first, so its text
            // is applied before the list is filled and the current row chosen.
            if ((GetStyle() & EGCS_BUTTON_DROPDOWN) != 0 &&
                IsButtonEnabled(BUTTON_DROPDOWN, pGrid, nColNo, nRowNo, nColType, nRowType))
            {
                ComboEndEditor(hWndEditor);
                OnButtonClicked(pGrid, BUTTON_DROPDOWN, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo,
                                nRowNo, nColType, nRowType);
                return true;
            }
            break;
        default:
            break;
        }
        break;
    case WM_CHAR:
    {
        if (!bEnum)
            break;
        // Typed characters are used up in enumeration mode whether or not they match, so free text
        // can't be typed. A match on another item closes the editor at once. Disabled items can be
        // found here, whereas the search without an editor skips them.
        const TCHAR ch = static_cast<TCHAR>(msg.wParam & 0xFF);
        if (IsSearchCharacter(ch))
        {
            const INT nCurrent = GetCurSel();
            const INT nFound = FindItemByFirstChar(ch, nCurrent, false);
            if (nFound >= 0 && nFound != nCurrent)
            {
                SetCurSel(nFound, true);
                ComboShowInEditor(hWndEditor, *this);
                ComboEndEditor(hWndEditor);
            }
        }
        return true;
    }
    default:
        break;
    }
    return fnBase();
}

// Ties the text typed into the editor to the list. Text equal to an item, without case, makes that
// item current; other text leaves no current item. Only the pointer is moved, since the string
// cell applies the text itself just after. Unchanged text is left out, so a current item among
// several with the same text keeps its place.
void CExtGridCellComboBox::ApplyEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                           LPCTSTR pszText, bool bSave)
{
    if (bSave && pszText != nullptr && std::strcmp(pszText, ShownText()) != 0)
        SetCurSel(FindItemByText(pszText, -1, false), false);
    CExtGridCellString::ApplyEditedText(hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                        nRowType, rcCellExtra, rcCell, rcEditor, pszText, bSave);
}

// Copies the items into the list box in item order. The drawing, measuring and choosing code uses
// the row number as the item index, so rows must not be skipped, added or sorted here.
void CExtGridCellComboBox::FillList(CExtPopupInplaceListBox& wndListBox, bool bSelectCurrent) const
{
    for (INT i = 0; i < GetItemCount(); ++i)
    {
        const ITEM_INFO& item = *m_arrItems[i];
        const int nItem = wndListBox.AddString(item.m_strText);
        wndListBox.SetItemData(nItem, item.m_dwData);
        wndListBox.EnableItem(nItem, item.IsEnabled());
        wndListBox.SetItemBkColor(nItem, item.m_clrBack);
        wndListBox.SetItemTextColor(nItem, item.m_clrText);
    }
    if (bSelectCurrent && GetCurSel() >= 0)
        wndListBox.SetCurSel(GetCurSel());
}

// A hook that returns true has filled the list itself, and the cell's items are then not added.
bool CExtGridCellComboBox::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                     CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxInitContent(wndListBox, context))
        return true;
    FillList(wndListBox, true);
    return true;
}

// Takes the chosen row as the new value. The chosen index and flag are recorded in the context
// before the row is checked, so they are set even when the row turns out to be unusable.
bool CExtGridCellComboBox::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox,
                                                  CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxSelEndOK(wndListBox, context))
        return true;
    const int nSel = wndListBox.GetCurSel();
    context.m_nChosenIndex = nSel;
    context.m_nFlags |= CExtGridCellActionContext::FLAG_CHOSEN;
    // Without LBS_HASSTRINGS a list box gives back item data instead of text, so nothing can be
    // taken from such a list. The same test guards the drawing and measuring code.
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || nSel < 0 || nSel >= wndListBox.GetCount())
        return false;
    CString strItem;
    wndListBox.GetText(nSel, strItem);
    if ((GetStyleEx() & EGCSEX_POPUP_REAPPLY_SAME) != 0)
    {
        CString strCell;
        GetText(strCell);
        if (strItem == strCell)
            return false;
    }
    // SetCurSel picks the item by row. SetText then runs the cell's normal text path with the
    // row's text, which can differ from the item's if a hook filled the list.
    SetCurSel(nSel, true);
    SetText(strItem, false);
    if (context.m_pGrid != nullptr)
        context.m_pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType,
                                                context.m_nRowType, false);
    return false;
}

// Draws one row from left to right: indent, optional check box, icon, text. Each part moves the
// left edge of the remaining area. The combo box and check list cells share it and differ only in
// bCheckBox. A row number outside the list is taken as handled without painting.
bool CExtGridCellComboBox::DrawListItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                        LPDRAWITEMSTRUCT pDIS, bool bCheckBox)
{
    CExtGridWnd* pGrid = context.m_pGrid;
    if (pGrid != nullptr && pGrid->HookPopupListBoxDrawItem(wndListBox, context, pDIS))
        return true;
    if (pDIS == nullptr || (wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    const int nItem = static_cast<int>(pDIS->itemID);
    const int nCount = wndListBox.GetCount();
    if (nItem < 0 || nItem >= nCount)
        return true;
    CDC* pTarget = CDC::FromHandle(pDIS->hDC);
    CRect rcItem(pDIS->rcItem);
    // The last row's background is stretched to the bottom of the list, so the blank space below
    // it is painted too. The content still uses the original row height and stays centred in it.
    if (nItem == nCount - 1)
    {
        CRect rcClient;
        wndListBox.GetClientRect(&rcClient);
        rcItem.bottom = std::max(rcItem.bottom, rcClient.bottom);
    }
    CExtMemoryDC dc(pTarget, &rcItem);
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    CObject* pHelper = pGrid != nullptr ? static_cast<CObject*>(CellGridBase(pGrid)) : nullptr;
    const auto color = [&](int nIndex) { return pPM->GetColor(nIndex, pHelper); };
    dc.FillSolidRect(&rcItem, color(COLOR_WINDOW));
    const bool bEnabled = wndListBox.IsItemEnabled(nItem);
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    CRect rcContent(pDIS->rcItem);
    rcContent.left += GetItemIndent(nItem);
    if (bCheckBox)
    {
        const CSize sizeCheck = ComboCheckSize(*this, &dc, pGrid);
        const CRect rcBox(CPoint(rcContent.left + 2, rcContent.top + (rcContent.Height() - sizeCheck.cy) / 2),
                          sizeCheck);
        const bool bChecked = GetItemCheck(nItem) >= 1;
        CExtPaintManager::CheckRadioPaintData data;
        data.m_pOwner = this;
        // Disabled takes precedence over selected. A checked row gives 10, 7 or 1 when disabled,
        // selected or plain; an unchecked one gives 9, 6 or 0.
        data.m_nBoxState = bChecked ? (!bEnabled ? 10 : bSelected ? 7 : 1) : (!bEnabled ? 9 : bSelected ? 6 : 0);
        data.m_rcControl = pDIS->rcItem;
        data.m_rcBox = rcBox;
        data.m_bEnabled = bEnabled;
        pPM->PaintCheckButtonBox(dc, data);
        rcContent.left += sizeCheck.cx + 4;
    }
    CExtCmdIcon iconList, iconSelected, iconCell;
    // A hook may have filled the list with more rows than there are items. For those rows the
    // icons stay empty and nothing is drawn.
    if (IsValidItemIndex(nItem))
        GetItemIcons(nItem, iconList, iconSelected, iconCell);
    // The selected icon is used only if the item has one; otherwise the normal icon serves both
    // states.
    CExtCmdIcon& icon = bSelected && !iconSelected.IsEmpty() ? iconSelected : iconList;
    if (!icon.IsEmpty())
    {
        const CSize sizeIcon = icon.GetSize();
        const CRect rcIcon(CPoint(rcContent.left + 1, rcContent.top + (rcContent.Height() - sizeIcon.cy) / 2),
                           sizeIcon);
        dc.FillSolidRect(&rcIcon, color(COLOR_WINDOW));
        icon.Paint(pPM, dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1, -1,
                   bEnabled ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED, 255);
        rcContent.left += sizeIcon.cx + 3;
    }
    // The item's background behind its text only.
    const COLORREF clrItemBack = wndListBox.GetItemBkColor(nItem);
    COLORREF clrBack = color(COLOR_WINDOW);
    // The item's own background shows only while the row is not selected. A selected but disabled
    // row keeps the window colour and gets no highlight, and its text is grey.
    if (clrItemBack != COLORREF(-1) && !bSelected)
        clrBack = clrItemBack;
    else if (bSelected && bEnabled)
        clrBack = color(COLOR_HIGHLIGHT);
    dc.FillSolidRect(&rcContent, clrBack);
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (!strText.IsEmpty())
    {
        const COLORREF clrItemText = wndListBox.GetItemTextColor(nItem);
        COLORREF clrText;
        if (clrItemText != COLORREF(-1) && !bSelected)
            clrText = clrItemText;
        else if (bSelected)
            clrText = color(bEnabled ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT);
        else
            clrText = color(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        const HFONT hItemFont = CreateItemFont(pGrid, nItem);
        const HGDIOBJ hOldFont =
            ::SelectObject(dc.GetSafeHdc(), hItemFont != nullptr ? hItemFont : CellGridFont(pGrid));
        const COLORREF clrOldText = dc.SetTextColor(clrText);
        const int nOldMode = dc.SetBkMode(TRANSPARENT);
        CSize sizeMargins(0, 0);
        OnPopupListBoxQueryItemMargins(sizeMargins, context, nItem);
        CRect rcText(rcContent);
        rcText.DeflateRect(sizeMargins);
        UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        // Tabs are expanded only if the text has one; by default DrawText does not widen them to
        // tab stops.
        if (strText.Find('\t') >= 0)
            nFormat |= DT_EXPANDTABS;
        ExtDrawTextSz(dc.GetSafeHdc(), strText, &rcText, nFormat);
        dc.SetBkMode(nOldMode);
        dc.SetTextColor(clrOldText);
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
        // The old font is selected back first, because GDI should not be asked to delete a font
        // still selected in a DC. The grid's own font is never deleted here.
        if (hItemFont != nullptr)
            ::DeleteObject(hItemFont);
    }
    // The check list also marks a selected disabled row, so the keyboard position stays visible
    // there. The focus rectangle's pattern depends on the DC's text and background colours, so
    // both are fixed to white and black for the call.
    if (bSelected && (bEnabled || bCheckBox))
    {
        const COLORREF clrOldText = dc.SetTextColor(RGB(255, 255, 255));
        const COLORREF clrOldBack = dc.SetBkColor(RGB(0, 0, 0));
        dc.DrawFocusRect(&pDIS->rcItem);
        dc.SetBkColor(clrOldBack);
        dc.SetTextColor(clrOldText);
    }
    return true;
}

bool CExtGridCellComboBox::OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox,
                                                  CExtGridCellActionContext& context, LPDRAWITEMSTRUCT pDIS)
{
    return DrawListItem(wndListBox, context, pDIS, false);
}

// Gives a row's size from the same parts DrawListItem paints. Rows out of range or without text
// keep the 12 x 12 default. The width adds up icon, text, indent, 3 pixels and both margins: 16 +
// 40 + 10 + 3 + 2 * 2 = 73. The height is the larger of the icon and the text with its margins.
bool CExtGridCellComboBox::OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox,
                                                     CExtGridCellActionContext& context, LPMEASUREITEMSTRUCT pMIS)
{
    CExtGridWnd* pGrid = context.m_pGrid;
    if (pGrid != nullptr && pGrid->HookPopupListBoxMeasureItem(wndListBox, context, pMIS))
        return true;
    if (pMIS == nullptr || (wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    pMIS->itemWidth = 12;
    pMIS->itemHeight = 12;
    const int nItem = static_cast<int>(pMIS->itemID);
    if (nItem < 0 || nItem >= wndListBox.GetCount())
        return true;
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (strText.IsEmpty())
        return true;
    CWindowDC dcScreen(nullptr);
    const HFONT hItemFont = CreateItemFont(pGrid, nItem);
    CRect rcText;
    MeasureTextRect(rcText, &dcScreen, hItemFont != nullptr ? hItemFont : CellGridFont(pGrid), strText,
                    DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    if (hItemFont != nullptr)
        ::DeleteObject(hItemFont);
    CSize sizeIcon(0, 0);
    if (IsValidItemIndex(nItem))
    {
        CExtCmdIcon iconList, iconSelected, iconCell;
        GetItemIcons(nItem, iconList, iconSelected, iconCell);
        // The larger of the normal and selected icons is taken in each direction, so the row has
        // room for either when the selection moves.
        const CSize a = iconList.IsEmpty() ? CSize(0, 0) : iconList.GetSize();
        const CSize b = iconSelected.IsEmpty() ? CSize(0, 0) : iconSelected.GetSize();
        sizeIcon = CSize(std::max(a.cx, b.cx), std::max(a.cy, b.cy));
    }
    CSize sizeMargins(0, 0);
    OnPopupListBoxQueryItemMargins(sizeMargins, context, nItem);
    pMIS->itemWidth = static_cast<UINT>(sizeIcon.cx + rcText.Width() + GetItemIndent(nItem) + 3 + 2 * sizeMargins.cx);
    pMIS->itemHeight = static_cast<UINT>(
        std::max(static_cast<int>(sizeIcon.cy), rcText.Height() + 2 * static_cast<int>(sizeMargins.cy)));
    return true;
}

// ---- CExtGridCellDropListComboBox -------------------------------------------------------------

CExtGridCellDropListComboBox::CExtGridCellDropListComboBox(CExtGridDataProvider* pDataProvider)
    : CExtGridCellComboBox(pDataProvider)
{
    // No editor opens for this cell, so its value comes from the list, from typed first letters or
    // from code. OnCellClick makes up for the missing editor by letting the whole cell act as the
    // button.
    ModifyStyle(EGCS_NO_INPLACE_CONTROL);
}

CExtGridCell* CExtGridCellDropListComboBox::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// A plain click anywhere in the cell opens the list. Read-only cells, other buttons or events,
// clicks on a real button or check box, and clicks with Shift or Control keep the base class's
// result.
bool CExtGridCellDropListComboBox::OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton,
                                               UINT nEvent, UINT nFlags)
{
    // The window handle is fetched before the base call, as handling the click may destroy the
    // grid. Only the saved handle is then tested, and pGrid is not touched if the window is gone.
    const HWND hWndGrid = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    const bool bBase = CExtGridCellComboBox::OnCellClick(pGrid, htInfo, nButton, nEvent, nFlags);
    if (hWndGrid == nullptr || !::IsWindow(hWndGrid))
        return true;
    if ((GetStyle() & EGCS_READ_ONLY) != 0 || nButton != 1 || (nEvent != 1 && nEvent != 2) ||
        (htInfo.m_dwAreaFlags & (CExtGridHitTestInfo::HT_PART_BUTTONS | CExtGridHitTestInfo::HT_PART_CHECK)) != 0 ||
        (nFlags & (MK_SHIFT | MK_CONTROL)) != 0)
        return bBase;
    // As a press on the drop-down button, the whole cell being the button.
    CExtGridHitTestInfo hit(htInfo);
    hit.m_dwAreaFlags |= CExtGridHitTestInfo::HT_PART_BUTTONS;
    hit.m_nPartIndex = BUTTON_DROPDOWN;
    // The button's area becomes the cell's rectangle, so the tracking covers the full cell and not
    // just the drawn arrow.
    hit.m_rcPart = htInfo.m_rcCell;
    pGrid->TrackCellButton(this, hit);
    return true;
}

// ---- CExtGridCellCheckListComboBox ----------------------------------------------------------

CExtGridCellCheckListComboBox::CExtGridCellCheckListComboBox(CExtGridDataProvider* pDataProvider)
    : CExtGridCellComboBox(pDataProvider)
{}

CExtGridCell* CExtGridCellCheckListComboBox::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// The text between checked items is the user's list separator from the locale. The buffer of 4
// holds the up to 3 characters Windows allows plus the terminator.
void CExtGridCellCheckListComboBox::GetItemSeparator(CString& strSeparator) const
{
    TCHAR szBuffer[4] = {};
    strSeparator.Empty();
    if (g_ResourceManager->GetLocaleInfo(LOCALE_SLIST, szBuffer, 4) > 0)
        strSeparator = szBuffer;
    // The separator must not be empty. SetText moves forward by its length, and with a length of 0
    // its loop would stay at the same place for ever.
    if (strSeparator.IsEmpty())
        strSeparator = ";";
}

// Builds the text from the checks on each call, so no stored text has to be kept in step with
// them. With "Red", "Green" and "Blue", the first and last checked and ";" as separator, the
// result is "Red; Blue". Cells that are invisible, empty or undefined give an empty text.
void CExtGridCellCheckListComboBox::GetText(CString& strText) const
{
    strText.Empty();
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return;
    CString strSeparator;
    GetItemSeparator(strSeparator);
    for (INT i = 0; i < GetItemCount(); ++i)
    {
        if (m_arrItems[i]->m_nCheck < 1)
            continue;
        if (!strText.IsEmpty())
            strText += strSeparator + " ";
        strText += m_arrItems[i]->m_strText;
    }
}

// The reverse of GetText: clears all checks, then checks each item named in the text. For "Red;
// blue" the first piece is "Red"; the second starts at 4, is trimmed to "blue" and matches "Blue"
// without case. Names not in the list are ignored, and null or empty text leaves everything
// unchecked.
void CExtGridCellCheckListComboBox::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    SetAllItemsCheck(0);
    CString strText(pszText != nullptr ? pszText : "");
    CString strSeparator;
    GetItemSeparator(strSeparator);
    int nStart = 0;
    while (nStart <= strText.GetLength())
    {
        // The last piece has no separator after it and runs to the end of the text. Adding the
        // separator's length then puts nStart past the end and stops the loop.
        int nEnd = strText.Find(strSeparator, nStart);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        CString strPiece = strText.Mid(nStart, nEnd - nStart);
        strPiece.Trim(" ");
        if (!strPiece.IsEmpty())
            SetItemCheck(FindItemByText(strPiece, -1, false), 1);
        nStart = nEnd + strSeparator.GetLength();
    }
}

void CExtGridCellCheckListComboBox::ResetValue()
{
    SetAllItemsCheck(0);
    CExtGridCellComboBox::ResetValue();
}

// Several items can be checked at once, so the icon of a single current item would not describe
// the value. The combo box's version is passed over in favour of the plain cell's, here and in
// GetIconSize.
void CExtGridCellCheckListComboBox::PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc,
                                              LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                              INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                              const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                              DWORD dwHelperPaintFlags) const
{
    CExtGridCell::PaintIcon(pIcon, rcIcon, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                            rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
}

CSize CExtGridCellCheckListComboBox::GetIconSize() const
{
    return CExtGridCell::GetIconSize();
}

bool CExtGridCellCheckListComboBox::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                              CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxInitContent(wndListBox, context))
        return true;
    // No row is preselected, because the value lies in the checks and not in a current item.
    FillList(wndListBox, false);
    return true;
}

// Switches the check of the selected row: a value below 1 becomes 1, anything else 0. The change
// goes into the item at once, not when the list closes.
bool CExtGridCellCheckListComboBox::OnPopupListBoxItemEvent(CExtPopupInplaceListBox& wndListBox,
                                                            CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxItemEvent(wndListBox, context))
        return true;
    const int nItem = wndListBox.GetCurSel();
    if (!IsValidItemIndex(nItem))
        return true;
    SetItemCheck(nItem, GetItemCheck(nItem) < 1 ? 1 : 0);
    wndListBox.Invalidate();
    wndListBox.UpdateWindow();
    if (context.m_pGrid != nullptr)
    {
        // The cell's text is made from the checks, so the cell is repainted at once to follow the
        // list while it is still open.
        CExtGridBaseWnd* pBase = CellGridBase(context.m_pGrid);
        if (::IsWindow(pBase->GetSafeHwnd()))
        {
            pBase->InvalidateRect(&context.m_rcCell);
            pBase->UpdateWindow();
        }
    }
    return true;
}

// Nothing is copied from the list here, since each click has already changed the items. The commit
// is only reported, and the chosen flag is cleared because no single row was picked.
bool CExtGridCellCheckListComboBox::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox,
                                                           CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxSelEndOK(wndListBox, context))
        return true;
    if (context.m_pGrid != nullptr)
        context.m_pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType,
                                                context.m_nRowType, false);
    context.m_nFlags &= static_cast<BYTE>(~CExtGridCellActionContext::FLAG_CHOSEN);
    return false;
}

// Cancelling does not bring back the earlier checks. They were changed as the rows were clicked,
// so this also reports a commit.
bool CExtGridCellCheckListComboBox::OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox,
                                                               CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxSelEndCancel(wndListBox, context))
        return true;
    if (context.m_pGrid != nullptr)
        context.m_pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType,
                                                context.m_nRowType, false);
    context.m_nFlags &= static_cast<BYTE>(~CExtGridCellActionContext::FLAG_CHOSEN);
    return false;
}

// Closing the list reports the current checks too, so listeners hear of them however the list was
// closed.
bool CExtGridCellCheckListComboBox::OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox,
                                                        CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxClose(wndListBox, context))
        return true;
    if (context.m_pGrid != nullptr)
        context.m_pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType,
                                                context.m_nRowType, false);
    return true;
}

bool CExtGridCellCheckListComboBox::OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox,
                                                           CExtGridCellActionContext& context, LPDRAWITEMSTRUCT pDIS)
{
    return DrawListItem(wndListBox, context, pDIS, true);
}

// Adds room for the check box to the base size. The extra 4 pixels are the same ones DrawListItem
// adds after the box, so the two have to change together. The addition is made even if a hook gave
// the base size.
bool CExtGridCellCheckListComboBox::OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox,
                                                              CExtGridCellActionContext& context,
                                                              LPMEASUREITEMSTRUCT pMIS)
{
    if (!CExtGridCellComboBox::OnPopupListBoxMeasureItem(wndListBox, context, pMIS) || pMIS == nullptr)
        return false;
    const CSize sizeCheck = ComboCheckSize(*this, nullptr, context.m_pGrid);
    pMIS->itemWidth += static_cast<UINT>(sizeCheck.cx + 4);
    pMIS->itemHeight = std::max(pMIS->itemHeight, static_cast<UINT>(sizeCheck.cy));
    return true;
}

// ---- CExtGridCellFontFaceName ------------------------------------------------------------------

CExtGridCellFontFaceName::FontTypeIcons_t::FontTypeIcons_t()
{
    ComboMakeGlyph(m_iconTrueType, g_fontGlyphTrueType, RGB(0, 0, 128));
    ComboMakeGlyph(m_iconRaster, g_fontGlyphRaster, RGB(64, 64, 64));
}

// The glyphs are made on the first call and then shared by all font cells. Returned references and
// pointers stay valid for the rest of the run and must not be deleted.
const CExtGridCellFontFaceName::FontTypeIcons_t& CExtGridCellFontFaceName::GetFontTypeIcons()
{
    static const FontTypeIcons_t s_icons;
    static ExtStartupMark s_mark(15, "font face name icons");
    return s_icons;
}

// Each new cell lists the installed fonts itself, so creating many of them costs one enumeration
// apiece.
CExtGridCellFontFaceName::CExtGridCellFontFaceName(CExtGridDataProvider* pDataProvider)
    : CExtGridCellComboBox(pDataProvider)
{
    GetFontTypeIcons();
    EnumerateFonts(DEFAULT_CHARSET);
}

CExtGridCell* CExtGridCellFontFaceName::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Rebuilds the list for a character set. This also clears the cell's text and current item, so a
// value that should survive has to be set again afterwards. If no screen DC is available, the list
// stays empty.
void CExtGridCellFontFaceName::EnumerateFonts(BYTE nCharSet)
{
    RemoveAllItems();
    const HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return;
    LOGFONT lf = {};
    lf.lfCharSet = nCharSet;
    ::EnumFontFamiliesEx(hDC, &lf, ComboFontEnumProc, reinterpret_cast<LPARAM>(this), 0);
    ::ReleaseDC(nullptr, hDC);
}

// Adds one reported face to the list. It returns 1 in all cases, since 0 would end the enumeration
// and cut the list short.
int CExtGridCellFontFaceName::OnFontEnumerated(const ENUMLOGFONTEX* pFont, const NEWTEXTMETRICEX* /*pMetrics*/,
                                               DWORD /*dwFontType*/)
{
    if (pFont == nullptr)
        return 1;
    const LOGFONT& lf = pFont->elfLogFont;
    // Names that start with '@' are the rotated faces for vertical writing and are left out. With
    // DEFAULT_CHARSET, GDI can report a face once per character set, so a known name is skipped
    // and the first reported character set is the one kept.
    if (lf.lfFaceName[0] == '@' || lf.lfFaceName[0] == '\0' || FindItemByText(lf.lfFaceName, -1, false) >= 0)
        return 1;
    // Packs three bytes into the item data: character set, output precision, and pitch with
    // family, all shifted left by one bit. Set 2, precision 3 and pitch 18 give ((2 * 256 + 3) *
    // 256 + 18) * 2 = 263716. Dividing by 131072 gives back 2; dividing by 512 gives 515, whose
    // low byte is 3.
    const DWORD dwData = ((DWORD(lf.lfCharSet) * 256 + lf.lfOutPrecision) * 256 + lf.lfPitchAndFamily) * 2;
    AddItem(lf.lfFaceName, dwData);
    return 1;
}

// Chooses the mark by the output precision in the item data: OUT_STRING_PRECIS gets the raster
// mark and everything else the TrueType one. Null means the glyph could not be made, and the row
// is then drawn without it.
const CExtCmdIcon* CExtGridCellFontFaceName::GetFontTypeIcon(INT nIndex) const
{
    const BYTE nOutPrecision = static_cast<BYTE>(GetItemData(nIndex) / 512);
    const CExtCmdIcon& icon = nOutPrecision == OUT_STRING_PRECIS ? ComboRasterGlyph() : ComboTrueTypeGlyph();
    return icon.IsEmpty() ? nullptr : &icon;
}

// Starts from the grid's font and puts in the item's face, precision and character set, so that
// weight and style follow the grid. Null is returned for a bad index or an unreadable grid font,
// and callers then use the grid's font. The caller deletes the font it gets.
HFONT CExtGridCellFontFaceName::CreateItemFont(CExtGridWnd* pGrid, INT nIndex) const
{
    LOGFONT lf = {};
    if (::GetObject(CellGridFont(pGrid), sizeof(lf), &lf) != sizeof(lf) || !IsValidItemIndex(nIndex))
        return nullptr;
    const DWORD dwData = GetItemData(nIndex);
    ::lstrcpynA(lf.lfFaceName, GetItemText(nIndex), LF_FACESIZE);
    // Samples are drawn larger than the grid's text: a height of -16 becomes -26. MulDiv keeps the
    // sign, which tells GDI that the height is that of the characters and not of the cell.
    lf.lfHeight = ::MulDiv(lf.lfHeight, 13, 8);
    lf.lfOutPrecision = static_cast<BYTE>(dwData / 512);
    lf.lfCharSet = static_cast<BYTE>(dwData / 131072);
    lf.lfQuality = PROOF_QUALITY;
    return ::CreateFontIndirect(&lf);
}

CSize CExtGridCellFontFaceName::GetIconSize() const
{
    return CSize(24, 15);
}

// Paints a small framed preview instead of an icon: a cross for a cell without a value, sample
// letters in the chosen face for a current item, and otherwise an empty box.
void CExtGridCellFontFaceName::PaintIcon(const CExtCmdIcon* /*pIcon*/, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc,
                                         LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG /*nColNo*/,
                                         LONG /*nRowNo*/, INT /*nColType*/, INT /*nRowType*/,
                                         const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                         const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                         DWORD /*dwHelperPaintFlags*/) const
{
    if (::IsRectEmpty(&rcIcon) || !dc.RectVisible(&rcIcon))
        return;
    CExtMemoryDC dcMem(&dc, &rcIcon);
    dcMem.FillSolidRect(&rcIcon, ::GetSysColor(COLOR_BTNFACE));
    const HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    const HGDIOBJ hOldPen = ::SelectObject(dcMem.GetSafeHdc(), hPen);
    if (IsInvisible() || IsEmpty() || IsUndefined())
    {
        // LineTo leaves out its end point, so the second line starts at bottom - 1 and aims at top
        // - 1 to run from corner to corner inside the box.
        dcMem.MoveTo(rcIcon.left, rcIcon.top);
        dcMem.LineTo(rcIcon.right, rcIcon.bottom);
        dcMem.MoveTo(rcIcon.left, rcIcon.bottom - 1);
        dcMem.LineTo(rcIcon.right, rcIcon.top - 1);
    }
    else if (GetItemCount() > 0 && m_pCurrent != nullptr)
    {
        CString strFace(ShownText());
        strFace.Trim(" \r\n\t");
        LOGFONT lf = {};
        ::GetObject(CellGridFont(pGrid), sizeof(lf), &lf);
        ::lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
        // The byte casts unpack the item data as OnFontEnumerated stored it: dividing by 512 also
        // leaves the character set above the precision, and the cast cuts it off.
        lf.lfOutPrecision = static_cast<BYTE>(m_pCurrent->m_dwData / 512);
        lf.lfCharSet = static_cast<BYTE>(m_pCurrent->m_dwData / 131072);
        lf.lfQuality = PROOF_QUALITY;
        HFONT hFont = ::CreateFontIndirect(&lf);
        const HGDIOBJ hOldFont = ::SelectObject(dcMem.GetSafeHdc(), hFont != nullptr ? static_cast<HGDIOBJ>(hFont)
                                                                                     : ::GetStockObject(SYSTEM_FONT));
        const COLORREF clrOld = dcMem.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        const int nOldMode = dcMem.SetBkMode(TRANSPARENT);
        // The sample is kept one pixel inside the box, so it doesn't touch the frame. DrawText
        // clips the letters that don't fit.
        RECT rcText = rcIcon;
        ::InflateRect(&rcText, -1, -1);
        ExtDrawTextSz(dcMem.GetSafeHdc(), "abcdefgh", &rcText, DT_SINGLELINE);
        dcMem.SetBkMode(nOldMode);
        dcMem.SetTextColor(clrOld);
        ::SelectObject(dcMem.GetSafeHdc(), hOldFont);
        if (hFont != nullptr)
            ::DeleteObject(hFont);
    }
    // The empty brush makes Rectangle draw only its outline; the default white brush would cover
    // the sample. The frame comes last so that it lies on top.
    const HGDIOBJ hOldBrush = ::SelectObject(dcMem.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    dcMem.Rectangle(&rcIcon);
    ::SelectObject(dcMem.GetSafeHdc(), hOldBrush);
    ::SelectObject(dcMem.GetSafeHdc(), hOldPen);
    ::DeleteObject(hPen);
}

// Lets the grid set the margins and otherwise widens the base margins by 4 and 2. Both measuring
// and drawing ask here, so a row's size fits the text placed in it.
void CExtGridCellFontFaceName::OnPopupListBoxQueryItemMargins(CSize& sizeMargins, CExtGridCellActionContext& context,
                                                              INT nItemIndex) const
{
    if (context.m_pGrid != nullptr)
    {
        // The size starts at -1 so that an answer can be told from none. Zero margins are a valid
        // answer; if either value stays negative, the defaults below apply.
        CSize size(-1, -1);
        context.m_pGrid->HookPopupListBoxQueryItemMargins(size, nullptr, context);
        if (size.cx >= 0 && size.cy >= 0)
        {
            sizeMargins = size;
            return;
        }
    }
    CExtGridCellComboBox::OnPopupListBoxQueryItemMargins(sizeMargins, context, nItemIndex);
    sizeMargins.cx += 4;
    sizeMargins.cy += 2;
}

// Draws a font row: background, type mark, then the face name in its own face. The same hook,
// string and range tests as in DrawListItem come first.
bool CExtGridCellFontFaceName::OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox,
                                                      CExtGridCellActionContext& context, LPDRAWITEMSTRUCT pDIS)
{
    CExtGridWnd* pGrid = context.m_pGrid;
    if (pGrid != nullptr && pGrid->HookPopupListBoxDrawItem(wndListBox, context, pDIS))
        return true;
    if (pDIS == nullptr || (wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    const int nItem = static_cast<int>(pDIS->itemID);
    if (nItem < 0 || nItem >= wndListBox.GetCount())
        return true;
    CDC* pTarget = CDC::FromHandle(pDIS->hDC);
    CRect rcItem(pDIS->rcItem);
    CExtMemoryDC dc(pTarget, &rcItem);
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    CObject* pHelper = pGrid != nullptr ? static_cast<CObject*>(CellGridBase(pGrid)) : nullptr;
    const auto color = [&](int nIndex) { return pPM->GetColor(nIndex, pHelper); };
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    dc.FillSolidRect(&rcItem, color(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CRect rcContent(rcItem);
    if (const CExtCmdIcon* pGlyph = GetFontTypeIcon(nItem))
    {
        const CSize sizeGlyph = pGlyph->GetSize();
        const_cast<CExtCmdIcon*>(pGlyph)->Paint(pPM, dc.GetSafeHdc(), rcContent.left + 2,
                                                rcContent.top + (rcContent.Height() - sizeGlyph.cy) / 2, -1, -1,
                                                CExtCmdIcon::STATE_NORMAL, 255);
        // The text starts after the mark, with 2 pixels before it and 3 behind: an 11 pixel glyph
        // moves it 16 to the right.
        rcContent.left += 2 + sizeGlyph.cx + 3;
    }
    CString strText;
    wndListBox.GetText(nItem, strText);
    CSize sizeMargins(0, 0);
    OnPopupListBoxQueryItemMargins(sizeMargins, context, nItem);
    CRect rcText(rcContent);
    rcText.DeflateRect(sizeMargins);
    const COLORREF clrOldText = dc.SetTextColor(color(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // In a symbol font the letters of its name appear as pictures and can't be read. Such a row
    // shows the name twice, first in the grid's font and then in the face itself.
    const BYTE nCharSet = static_cast<BYTE>(GetItemData(nItem) / 131072);
    if (nCharSet == SYMBOL_CHARSET)
    {
        // The name in the grid's font, then the sample in the face.
        const HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), CellGridFont(pGrid));
        CRect rcName;
        MeasureTextRect(rcName, &dc, CellGridFont(pGrid), strText, nFormat | DT_CALCRECT);
        ExtDrawTextSz(dc.GetSafeHdc(), strText, &rcText, nFormat);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        // The sample begins 4 pixels after the measured width of the readable name, so the two
        // texts do not overlap.
        rcText.left += rcName.Width() + 4;
    }
    const HFONT hItemFont = CreateItemFont(pGrid, nItem);
    const HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), hItemFont != nullptr ? hItemFont : CellGridFont(pGrid));
    ExtDrawTextSz(dc.GetSafeHdc(), strText, &rcText, nFormat);
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    // Only a font made for this row is deleted, after the old one is back in the DC. When
    // CreateItemFont gave null, the grid's font was used and has to survive.
    if (hItemFont != nullptr)
        ::DeleteObject(hItemFont);
    dc.SetBkMode(nOldMode);
    dc.SetTextColor(clrOldText);
    if (bSelected)
    {
        const COLORREF clrOldFocusText = dc.SetTextColor(RGB(255, 255, 255));
        const COLORREF clrOldBack = dc.SetBkColor(RGB(0, 0, 0));
        dc.DrawFocusRect(&rcItem);
        dc.SetBkColor(clrOldBack);
        dc.SetTextColor(clrOldFocusText);
    }
    return true;
}
