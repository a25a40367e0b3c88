/*
 * Number cells with up-down buttons, and variants for one channel of a colour, a font weight and
 * one edge of a rectangle. The channel and weight cells have the ranges 0..255 and 1..900:
 * ParseText tests typed text against them, CanIncrementValue and CanDecrementValue test the stored
 * value before a step, and the drop-down lists offer fixed values from the same ranges. A list
 * item carries its number as item data, and drawing the swatch or choosing a weight reads it from
 * there, not from the text. The channel and edge cells also hold a part number, which picks the
 * colour or icon and goes through Serialize and Assign after the base class's share.
 */
#include "toolkit/grid/cells/grid_cell_updown.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The runtime classes made here serve both the archive and the DYNAMIC_DOWNCAST in the Assign
// methods. The schema number is stored with the class, so a changed record needs a higher number
// and a Serialize that tells the layouts apart.
IMPLEMENT_SERIAL(CExtGridCellUpDown, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellUpDownColorPart, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellUpDownFontWeight, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellUpDownRectPart, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

namespace {

// The own value as a 32-bit integer (VT_I4 only, as the value accessors).
LONG UpDownValue(const CExtGridCellVariant& cell)
{
    return cell.GetInt32Value();
}

// Whether a typed text's value, read as atol reads it, lies in [nLow, nHigh].
bool UpDownTextInRange(LPCTSTR pszText, long nLow, long nHigh)
{
    // One unsigned comparison tests both ends, because a value below nLow wraps to a huge offset.
    // For 1..900 the limit is 899: "0" gives -1, which wraps and fails, "900" gives 899 and
    // passes, "901" gives 900 and fails.
    const unsigned long nOffset = static_cast<unsigned long>(std::atol(pszText) - nLow);
    return nOffset <= static_cast<unsigned long>(nHigh - nLow);
}

// The four edge icons: 16 by 16, a grey square with a dark arrow pointing
// at the part's edge (a bar along that edge), on a magenta key colour.
CExtCmdIcon* RectPartIcon(int nPart)
{
    // One set of icons serves every cell, so the pointer returned belongs to this function and
    // callers must not delete it. The parts are 1 left, 2 top, 3 right and 4 bottom, each stored
    // at its number less one.
    static CExtCmdIcon s_icons[4];
    static bool s_bBuilt[4] = {};
    if (nPart < 1 || nPart > 4)
        return nullptr;
    CExtCmdIcon& icon = s_icons[nPart - 1];
    if (!s_bBuilt[nPart - 1])
    {
        // Set before the drawing starts, so the icon is tried only once. If the bitmap cannot be
        // made the icon stays empty, and later calls return null without trying again.
        s_bBuilt[nPart - 1] = true;
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = 16;
        bmi.bmiHeader.biHeight = 16;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        if (hBitmap != nullptr)
        {
            HDC hDC = ::CreateCompatibleDC(nullptr);
            HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
            const RECT rcAll = {0, 0, 16, 16};
            HBRUSH hKey = ::CreateSolidBrush(RGB(255, 0, 255));
            ::FillRect(hDC, &rcAll, hKey);
            ::DeleteObject(hKey);
            // The square.
            const RECT rcSquare = {3, 3, 13, 13};
            HBRUSH hFace = ::CreateSolidBrush(RGB(192, 192, 192));
            ::FillRect(hDC, &rcSquare, hFace);
            ::DeleteObject(hFace);
            HBRUSH hDark = ::CreateSolidBrush(RGB(0, 0, 128));
            ::FrameRect(hDC, &rcSquare, hDark);
            // The edge: a bar along it; the arrow: a wedge pointing at it.
            static const RECT kBars[4] = {{1, 2, 3, 14}, {2, 1, 14, 3}, {13, 2, 15, 14}, {2, 13, 14, 15}};
            ::FillRect(hDC, &kBars[nPart - 1], hDark);
            // Four one-pixel strips, 1, 3, 5 and 7 pixels long, form the wedge with its tip next
            // to the bar. For part 1, i = 0 fills only column 4 at row 8, and i = 3 fills column 7
            // from row 5 to row 11.
            for (int i = 0; i < 4; ++i)
            {
                RECT rc;
                switch (nPart)
                {
                case 1:
                    rc = {4 + i, 8 - i, 5 + i, 8 + i + 1};
                    break;
                case 2:
                    rc = {8 - i, 4 + i, 8 + i + 1, 5 + i};
                    break;
                case 3:
                    rc = {11 - i, 8 - i, 12 - i, 8 + i + 1};
                    break;
                default:
                    rc = {8 - i, 11 - i, 8 + i + 1, 12 - i};
                    break;
                }
                ::FillRect(hDC, &rc, hDark);
            }
            ::DeleteObject(hDark);
            ::SelectObject(hDC, hOld);
            ::DeleteDC(hDC);
            // The bitmap has to be out of the memory DC by now, since GDI lets a bitmap be
            // selected into only one DC at a time. The key colour must equal the one the
            // background was filled with, or the area around the square would show.
            icon.AssignFromHBITMAP(hBitmap, RGB(255, 0, 255));
            ::DeleteObject(hBitmap);
        }
    }
    return icon.IsEmpty() ? nullptr : &icon;
}

struct FontWeightName
{
    int nWeight;
    const char* pszText;
};

// In the order shown in the list. The negative weight ends the table, and GetDropDownWeights stops
// there, so new entries go before it.
const FontWeightName kFontWeightNames[] = {
    {100, "100 - Thin"},   {200, "200 - Ultra Light"}, {300, "300 - Light"},
    {400, "400 - Normal"}, {500, "500 - Medium"},      {600, "600 - Semi Bold"},
    {700, "700 - Bold"},   {800, "800 - Ultra Bold"},  {900, "900 - Heavy"},
    {-1, nullptr},
};

} // namespace

// ---------------------------------------------------------------------------
// CExtGridCellUpDown

CExtGridCellUpDown::CExtGridCellUpDown(CExtGridDataProvider* pDataProvider) : CExtGridCellNumber(pDataProvider)
{
    ModifyStyle(EGCS_BUTTON_UPDOWN | EGCS_TA_HORZ_RIGHT);
}

// Inside each override *this has the static type of its own class, and that is the type CloneAs
// receives. A new subclass therefore needs its own Clone.
CExtGridCell* CExtGridCellUpDown::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// ---------------------------------------------------------------------------
// CExtGridCellUpDownColorPart

CExtGridCellUpDownColorPart::CExtGridCellUpDownColorPart(CExtGridDataProvider* pDataProvider)
    : CExtGridCellUpDown(pDataProvider), m_nPart(PART_NONE), m_nSwatchWidth(8), m_nSwatchHeight(8)
{
    ModifyStyle(EGCS_BUTTON_DROPDOWN | EGCS_TA_HORZ_RIGHT);
    // Stored as a 32-bit integer because UpDownValue reads only that type; the range checks, the
    // swatch and the list selection all depend on it.
    AssignInt32(0);
}

CExtGridCell* CExtGridCellUpDownColorPart::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellUpDownColorPart::Serialize(CArchive& ar)
{
    CExtGridCellUpDown::Serialize(ar);
    if (ar.IsStoring())
    {
        // The record after the base part is the width and height as two raw LONGs, then the part
        // in one byte. Loading must read them in this order and size, and only part numbers 0..255
        // survive the trip.
        const LONG arrSize[2] = {m_nSwatchWidth, m_nSwatchHeight};
        ar.Write(arrSize, sizeof(arrSize));
        ar << BYTE(m_nPart & 0xFF);
        return;
    }
    LONG arrSize[2] = {};
    // CArchive::Read reports a short read by its count and does not throw, so the end of the data
    // is turned into an exception here. The fields are set only after both reads, so a broken
    // record leaves the old part and swatch size in place.
    if (ar.Read(arrSize, sizeof(arrSize)) != sizeof(arrSize))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    BYTE nPart = 0;
    ar >> nPart;
    m_nSwatchWidth = arrSize[0];
    m_nSwatchHeight = arrSize[1];
    m_nPart = nPart;
}

void CExtGridCellUpDownColorPart::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellUpDown::Assign(other);
    const CExtGridCellUpDownColorPart* pOther =
        DYNAMIC_DOWNCAST(CExtGridCellUpDownColorPart, const_cast<CExtGridCell*>(&other));
    // A source of any other class gives a null pOther, and the cell then falls back to the
    // constructor's defaults: no part and an 8 by 8 swatch. The old part is not kept.
    m_nPart = pOther != nullptr ? pOther->m_nPart : PART_NONE;
    m_nSwatchWidth = pOther != nullptr ? pOther->m_nSwatchWidth : 8;
    m_nSwatchHeight = pOther != nullptr ? pOther->m_nSwatchHeight : 8;
}

bool CExtGridCellUpDownColorPart::CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                                    INT nRowType) const
{
    bool bAnswer = false;
    // A hook that answers has the last word: neither the limit of 255 nor the base check is then
    // consulted.
    if (AskStepHook(STEP_CAN_INCREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    // At 255 the step is refused here; below it, the general check for the variant still has to
    // agree.
    return UpDownValue(*this) < 255 && CanIncrementVariant(nullptr, pGrid, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellUpDownColorPart::CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                                    INT nRowType) const
{
    bool bAnswer = false;
    if (AskStepHook(STEP_CAN_DECREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    return UpDownValue(*this) > 0 && CanDecrementVariant(nullptr, pGrid, nColNo, nRowNo, nColType, nRowType);
}

HRESULT CExtGridCellUpDownColorPart::ParseText(LPCTSTR pszText) const
{
    // The base check runs first because atol reads a text without digits as 0, which would pass
    // the range test below. Any result other than S_OK, a success code included, is handed back
    // unchanged.
    const HRESULT hr = CExtGridCellUpDown::ParseText(pszText);
    if (hr != 0)
        return hr;
    // "255" passes, while "256" and "-1" give E_INVALIDARG.
    return UpDownTextInRange(pszText, 0, 255) ? hr : E_INVALIDARG;
}

CSize CExtGridCellUpDownColorPart::GetIconSize() const
{
    // A cell without a channel reports no icon area, which matches PaintIcon drawing nothing for
    // it.
    if (m_nPart >= PART_RED && m_nPart <= PART_BLUE)
        return CSize(m_nSwatchWidth, m_nSwatchHeight);
    return CSize(0, 0);
}

COLORREF CExtGridCellUpDownColorPart::ChannelColor(int nValue) const
{
    // A COLORREF holds red in the low byte, then green, then blue, hence the shifts of 0, 8 and
    // 16. A value of 128 gives 0x000080, 0x008000 or 0x800000. The mask keeps a value beyond a
    // byte from spilling into the next channel: 256 becomes 0.
    const COLORREF clrChannel = static_cast<COLORREF>(nValue & 0xFF);
    switch (m_nPart)
    {
    case PART_RED:
        return clrChannel;
    case PART_GREEN:
        return clrChannel << 8;
    case PART_BLUE:
        return clrChannel << 16;
    default:
        return 0;
    }
}

void CExtGridCellUpDownColorPart::PaintIcon(const CExtCmdIcon* /*pIcon*/, const RECT& rcIcon, CExtGridWnd* pGrid,
                                            CDC& dc, LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG /*nColNo*/,
                                            LONG /*nRowNo*/, INT /*nColType*/, INT /*nRowType*/,
                                            const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                            const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                            DWORD /*dwHelperPaintFlags*/) const
{
    if (m_nPart < PART_RED || m_nPart > PART_BLUE || ::IsRectEmpty(&rcIcon))
        return;
    // Without a value there is no colour to show, so the swatch gets a crossed-out face colour; a
    // plain fill could be taken for the value 0.
    if (IsInvisible() || IsEmpty() || IsUndefined())
    {
        CExtPaintManager* pPM = CellGridPaintManager(pGrid);
        dc.FillSolidRect(&rcIcon, pPM->GetColor(COLOR_3DFACE, nullptr));
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* pOldPen = dc.SelectObject(&pen);
        dc.MoveTo(rcIcon.left, rcIcon.top);
        // LineTo leaves out its end point, so both diagonals aim one pixel past the corner to
        // reach the last pixel inside the rectangle.
        dc.LineTo(rcIcon.right, rcIcon.bottom);
        dc.MoveTo(rcIcon.left, rcIcon.bottom - 1);
        dc.LineTo(rcIcon.right, rcIcon.top - 1);
        // The pen must leave the DC before its destructor runs at the end of this block, because
        // GDI does not delete a selected pen properly.
        dc.SelectObject(pOldPen);
    }
    else
        dc.FillSolidRect(&rcIcon, ChannelColor(UpDownValue(*this)));
    dc.Draw3dRect(&rcIcon, RGB(0, 0, 0), RGB(0, 0, 0));
}

void CExtGridCellUpDownColorPart::GetDropDownValues(CArray<int, int>& arrValues) const
{
    arrValues.RemoveAll();
    // Gives nine values: 0, 32, 64 and so on up to 224, then 256 lowered to 255, so that the full
    // channel is offered too.
    for (int nValue = 0; nValue <= 256; nValue += 32)
        arrValues.Add(std::min(nValue, 255));
}

bool CExtGridCellUpDownColorPart::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                            CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxInitContent(wndListBox, context))
        return true;
    CArray<int, int> arrValues;
    GetDropDownValues(arrValues);
    const LONG nCurrent = UpDownValue(*this);
    for (INT_PTR i = 0; i < arrValues.GetSize(); ++i)
    {
        const int nValue = std::min(arrValues[i], 255);
        CString strText;
        strText.Format("%d", nValue);
        // The index comes from AddString and not from i, as a sorted list box may put the item
        // elsewhere. The item data set next is what OnPopupListBoxDrawItem turns into the swatch
        // colour.
        const int nItem = wndListBox.AddString(strText);
        wndListBox.SetItemData(nItem, static_cast<DWORD_PTR>(nValue));
        if (nValue == nCurrent)
            wndListBox.SetCurSel(nItem);
    }
    // A value that is not among the items, such as 100, selects nothing, and the list box then
    // reports LB_ERR.
    context.m_nInitialSelection = wndListBox.GetCurSel();
    return true;
}

bool CExtGridCellUpDownColorPart::OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox,
                                                         CExtGridCellActionContext& context, LPDRAWITEMSTRUCT pDIS)
{
    if (pDIS == nullptr || m_nPart < PART_RED || m_nPart > PART_BLUE)
        return CExtGridCellUpDown::OnPopupListBoxDrawItem(wndListBox, context, pDIS);
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxDrawItem(wndListBox, context, pDIS))
        return true;
    // The base item beside the swatch, then the swatch at the left edge.
    DRAWITEMSTRUCT dis = *pDIS;
    const RECT rcItem = pDIS->rcItem;
    // Only the copy is shifted, so the caller's structure keeps the full item rectangle. With a
    // width of 8 the swatch takes 10 pixels with its frame and the base item starts at 11, one
    // pixel clear of it.
    dis.rcItem.left += m_nSwatchWidth + 3;
    CExtGridCellUpDown::OnPopupListBoxDrawItem(wndListBox, context, &dis);
    // An owner-drawn list box without items sends itemID -1. The base has painted by then, but
    // there is no item data to take a colour from.
    const int nItem = static_cast<int>(pDIS->itemID);
    if (nItem < 0 || nItem >= wndListBox.GetCount())
        return true;
    CDC* pDC = CDC::FromHandle(pDIS->hDC);
    const RECT rcSwatch = {rcItem.left, rcItem.top, rcItem.left + m_nSwatchWidth + 2, rcItem.bottom};
    pDC->FillSolidRect(&rcSwatch, ChannelColor(static_cast<int>(wndListBox.GetItemData(nItem))));
    pDC->Draw3dRect(&rcSwatch, RGB(0, 0, 0), RGB(0, 0, 0));
    return true;
}

bool CExtGridCellUpDownColorPart::OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox,
                                                            CExtGridCellActionContext& context,
                                                            LPMEASUREITEMSTRUCT pMIS)
{
    if (!CExtGridCellUpDown::OnPopupListBoxMeasureItem(wndListBox, context, pMIS) || pMIS == nullptr)
        return false;
    const int nItem = static_cast<int>(pMIS->itemID);
    if (m_nPart < PART_RED || m_nPart > PART_BLUE || nItem < 0 || nItem >= wndListBox.GetCount())
        return true;
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (strText.IsEmpty())
        return true;
    // The margins are asked for again because the base has already added them to the height; they
    // must come off before the text is compared with the swatch.
    CSize sizeMargins(0, 0);
    OnPopupListBoxQueryItemMargins(sizeMargins, context, nItem);
    // The base measured text plus margins: the swatch goes beside the text
    // and sets the height when it is taller.
    const UINT nTextHeight = pMIS->itemHeight - static_cast<UINT>(2 * sizeMargins.cy);
    pMIS->itemWidth += static_cast<UINT>(m_nSwatchWidth);
    // With a measured height of 17 and a margin of 2 the text is 13 high. A swatch of 8 leaves the
    // height at 17, and a swatch of 20 raises it to 24.
    pMIS->itemHeight =
        std::max(static_cast<UINT>(m_nSwatchHeight), nTextHeight) + static_cast<UINT>(2 * sizeMargins.cy);
    return true;
}

// ---------------------------------------------------------------------------
// CExtGridCellUpDownFontWeight

CExtGridCellUpDownFontWeight::CExtGridCellUpDownFontWeight(CExtGridDataProvider* pDataProvider)
    : CExtGridCellUpDown(pDataProvider)
{
    ModifyStyle(EGCS_BUTTON_DROPDOWN);
    // The normal weight is also an entry of kFontWeightNames, so a new cell opens its list with
    // that entry selected.
    AssignInt32(400);
}

CExtGridCell* CExtGridCellUpDownFontWeight::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

bool CExtGridCellUpDownFontWeight::CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                                     INT nRowType) const
{
    bool bAnswer = false;
    if (AskStepHook(STEP_CAN_INCREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    return UpDownValue(*this) < 900 && CanIncrementVariant(nullptr, pGrid, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellUpDownFontWeight::CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                                     INT nRowType) const
{
    bool bAnswer = false;
    if (AskStepHook(STEP_CAN_DECREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    // The lower limit is 1, not the 100 the list starts with, so stepping and typing can reach
    // weights the list does not offer.
    return UpDownValue(*this) > 1 && CanDecrementVariant(nullptr, pGrid, nColNo, nRowNo, nColType, nRowType);
}

HRESULT CExtGridCellUpDownFontWeight::ParseText(LPCTSTR pszText) const
{
    const HRESULT hr = CExtGridCellUpDown::ParseText(pszText);
    if (hr != 0)
        return hr;
    // 0 is outside this range, so a text that atol cannot read as a number fails here as well.
    return UpDownTextInRange(pszText, 1, 900) ? hr : E_INVALIDARG;
}

void CExtGridCellUpDownFontWeight::GetDropDownWeights(CStringArray& arrTexts, CArray<int, int>& arrWeights) const
{
    arrTexts.RemoveAll();
    arrWeights.RemoveAll();
    // Both arrays are filled in step: entry i of one belongs to entry i of the other, and
    // OnPopupListBoxInitContent pairs them by index.
    for (const FontWeightName* pName = kFontWeightNames; pName->nWeight >= 0; ++pName)
    {
        arrTexts.Add(pName->pszText);
        arrWeights.Add(pName->nWeight);
    }
}

bool CExtGridCellUpDownFontWeight::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                             CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxInitContent(wndListBox, context))
        return true;
    CStringArray arrTexts;
    CArray<int, int> arrWeights;
    GetDropDownWeights(arrTexts, arrWeights);
    const LONG nCurrent = UpDownValue(*this);
    for (INT_PTR i = 0; i < arrTexts.GetSize() && i < arrWeights.GetSize(); ++i)
    {
        const int nItem = wndListBox.AddString(arrTexts[i]);
        wndListBox.SetItemData(nItem, static_cast<DWORD_PTR>(arrWeights[i]));
        if (arrWeights[i] == nCurrent)
            wndListBox.SetCurSel(nItem);
    }
    // Stays LB_ERR for a weight between the entries, such as 450.
    context.m_nInitialSelection = wndListBox.GetCurSel();
    return true;
}

bool CExtGridCellUpDownFontWeight::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox,
                                                          CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxSelEndOK(wndListBox, context))
        return true;
    const int nSel = wndListBox.GetCurSel();
    // The choice is recorded before any test below, so the context carries the index and the flag
    // even when the cell is left unchanged. The index may be LB_ERR.
    context.m_nChosenIndex = nSel;
    context.m_nFlags |= CExtGridCellActionContext::FLAG_CHOSEN;
    // Without LBS_HASSTRINGS an owner-drawn list box returns item data instead of text, so GetText
    // could not be used below.
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || nSel < 0 || nSel >= wndListBox.GetCount())
        return false;
    if ((GetStyleEx() & EGCSEX_POPUP_REAPPLY_SAME) == 0)
    {
        CString strItem, strCell;
        wndListBox.GetText(nSel, strItem);
        GetText(strCell);
        if (strItem == strCell)
            return false;
    }
    // The number comes from the item data because the item text also carries a name: "700 - Bold"
    // is stored through "700".
    CString strWeight;
    strWeight.Format("%d", static_cast<int>(wndListBox.GetItemData(nSel)));
    SetText(strWeight, false);
    // Told after SetText, so a grid that reads the cell in this call finds the new weight.
    if (context.m_pGrid != nullptr)
        context.m_pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType,
                                                context.m_nRowType, false);
    return false;
}

// ---------------------------------------------------------------------------
// CExtGridCellUpDownRectPart

CExtGridCellUpDownRectPart::CExtGridCellUpDownRectPart(CExtGridDataProvider* pDataProvider)
    : CExtGridCellUpDown(pDataProvider), m_nPart(PART_NONE)
{
    ModifyStyle(EGCS_TA_HORZ_RIGHT);
    AssignInt32(0);
}

CExtGridCell* CExtGridCellUpDownRectPart::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellUpDownRectPart::Serialize(CArchive& ar)
{
    CExtGridCellUpDown::Serialize(ar);
    if (ar.IsStoring())
    {
        // One byte after the base record; the load below must stay its mirror image.
        ar << BYTE(m_nPart & 0xFF);
        return;
    }
    BYTE nPart = 0;
    ar >> nPart;
    m_nPart = nPart;
}

void CExtGridCellUpDownRectPart::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellUpDown::Assign(other);
    const CExtGridCellUpDownRectPart* pOther =
        DYNAMIC_DOWNCAST(CExtGridCellUpDownRectPart, const_cast<CExtGridCell*>(&other));
    // As with the colour part, a source of another class leaves the cell without a part, and so
    // without an edge icon.
    m_nPart = pOther != nullptr ? pOther->m_nPart : PART_NONE;
}

CExtCmdIcon* CExtGridCellUpDownRectPart::GetIcon() const
{
    // The icon is shared by all cells with the same part and must not be deleted or changed
    // through one of them. A part outside 1..4 gives null.
    return RectPartIcon(m_nPart);
}
