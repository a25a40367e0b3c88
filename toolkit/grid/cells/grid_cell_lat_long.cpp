/*
 * Implements a grid cell whose value is a longitude and latitude pair, with text as the common
 * form for display, parsing, variants and copying from other cell types. Editing runs either
 * through an in-place field editor or through a map popup that holds its own copy of the cell's
 * coordinate properties. While the popup's message loop runs, the global g_pCellMenuTracking names
 * the cell being edited. OnValueChanged relies on that mark to accept changes from the map, so it
 * has to be set before tracking starts and cleared afterwards.
 */
#include "toolkit/grid/cells/grid_cell_lat_long.h"

#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/editors/grid_inplace_lat_long.h"
#include "toolkit/pickers/ll_map_wnd.h"

#include <vector>

IMPLEMENT_SERIAL(CExtGridCellLL, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellLL::CExtGridCellLL(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider)
{
    ModifyStyle(EGCS_BUTTON_DROPDOWN);
}

CExtGridCell* CExtGridCellLL::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellLL::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    // The two records follow each other with no separator, and the same order serves loading and
    // storing, so swapping the calls would make existing archives unreadable.
    CExtLLBaseControlProperties::Serialize(ar);
}

void CExtGridCellLL::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    // The const_cast only satisfies DYNAMIC_DOWNCAST, which takes a non-const pointer; the source
    // cell is not modified.
    if (const CExtGridCellLL* pOther = DYNAMIC_DOWNCAST(CExtGridCellLL, const_cast<CExtGridCell*>(&other)))
    {
        CopyFrom(*pOther);
        return;
    }
    CString strText;
    other.GetText(strText);
    SetText(strText);
}

int CExtGridCellLL::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const CExtGridCellLL* pOther = DYNAMIC_DOWNCAST(CExtGridCellLL, const_cast<CExtGridCell*>(&other)))
    {
        // Both coordinates are compared up front and the layout mode picks which one leads. With
        // LAYOUT_LONGITUDE_LATITUDE, equal longitudes give 0, so a latitude result of -3 decides
        // and the method returns -1. With LAYOUT_LATITUDE, a difference in longitude alone counts
        // as a tie here.
        const int nLongitude = CompareLongitudeValues(GetLongitude(), pOther->GetLongitude());
        const int nLatitude = CompareLatitudeValues(GetLatitude(), pOther->GetLatitude());
        int nResult = 0;
        switch (GetLayoutMode())
        {
        case LAYOUT_LONGITUDE_LATITUDE:
            nResult = nLongitude != 0 ? nLongitude : nLatitude;
            break;
        case LAYOUT_LATITUDE_LONGITUDE:
            nResult = nLatitude != 0 ? nLatitude : nLongitude;
            break;
        case LAYOUT_LONGITUDE:
            nResult = nLongitude;
            break;
        case LAYOUT_LATITUDE:
            nResult = nLatitude;
            break;
        default:
            break;
        }
        // Only a nonzero result is final, reduced to -1 or 1. A tie falls through to the base
        // comparison, so two cells at the same position can still compare as different.
        if (nResult != 0)
            return nResult < 0 ? -1 : 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellLL::GetText(CString& strText) const
{
    strText = FormatValueText();
}

void CExtGridCellLL::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    // The null test comes first, so a null text never reaches the parser and resets the value like
    // a text that fails to parse.
    if (pszText != nullptr && SetValueFromText(pszText, true))
        ModifyStyleEx(0, EGCSEX_UNDEFINED);
    else
        ResetValue();
}

void CExtGridCellLL::GetVariant(VARIANT& varValue) const
{
    ::VariantInit(&varValue);
    // The caller must clear varValue beforehand, because VariantInit does not release earlier
    // contents, and afterwards owns the returned string.
    CString strText;
    GetText(strText);
    // A length of -1 makes the count include the terminator, so "12" needs 3 wide characters. If
    // the conversion reports 0, the one-element zeroed buffer yields an empty string.
    const int nLength = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, -1, nullptr, 0);
    std::vector<wchar_t> arrWide(size_t(nLength > 0 ? nLength : 1), L'\0');
    if (nLength > 0)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, -1, arrWide.data(), nLength);
    varValue.vt = VT_BSTR;
    varValue.bstrVal = ::SysAllocString(arrWide.data());
}

HWND CExtGridCellLL::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                 LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                 const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo, LONG nLastEditedRowNo)
{
    if (IsInvisible() || (GetStyle() & EGCS_NO_INPLACE_CONTROL) != 0 || pGrid == nullptr)
        return nullptr;
    return BeginCellInplaceEditor<CExtGridInplaceLL>(*this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo, nColNo,
                                                     nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcEditor,
                                                     nLastEditedColNo, nLastEditedRowNo);
}

bool CExtGridCellLL::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_F4 && (GetStyle() & EGCS_READ_ONLY) == 0 && pGrid != nullptr)
    {
        bool bEnabled = false;
        // The button must both exist for this cell and be enabled; otherwise F4 goes on to the
        // base like any other key.
        if (QueryButtonInfo(BUTTON_DROPDOWN, pGrid, nColNo, nRowNo, nColType, nRowType, &bEnabled) && bEnabled)
        {
            // The editor is ended before the click because the map copies the cell's position when
            // it opens and would miss anything written to the cell later. A handle without a
            // permanent CExtGridInplaceLL object simply skips this step.
            if (auto* pEditor = dynamic_cast<CExtGridInplaceLL*>(CWnd::FromHandlePermanent(hWndEditor)))
                pEditor->EndEdit(true, VK_F4);
            OnButtonClicked(pGrid, BUTTON_DROPDOWN, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                            nColType, nRowType);
            return true;
        }
    }
    return CExtGridCellEx::OnEditorMessage(msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                           nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

void CExtGridCellLL::RestrictMapOptions(CExtLLBaseControlProperties& properties, int nLayoutMode)
{
    // Options are only switched off, never on, and layouts with both coordinates pass through
    // unchanged. A longitude alone keeps its time zone options.
    if (nLayoutMode == LAYOUT_LONGITUDE)
    {
        properties.m_bShowCityMarkers = false;
        properties.m_bMarkerTip = false;
    }
    else if (nLayoutMode == LAYOUT_LATITUDE)
    {
        properties.m_bShowCityMarkers = false;
        properties.m_bHighlightTimeZone = false;
        properties.m_bTimeZoneTip = false;
        properties.m_bMarkerTip = false;
        properties.m_bTipShowsDate = false;
        properties.m_bTipShowsTime = false;
    }
}

bool CExtGridCellLL::TrackDropDownPopup(CExtGridCellActionContext& context)
{
    if (context.m_nReason != CExtGridCellActionContext::REASON_DROP_DOWN)
        return CExtGridCellEx::TrackDropDownPopup(context);
    CExtGridWnd* pGrid = context.m_pGrid;
    const HWND hWndGrid = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    if (hWndGrid == nullptr || !::IsWindow(hWndGrid))
        return false;
    CellGridFocusAndSelect(pGrid, context.m_nColNo, context.m_nRowNo, context.m_nColType, context.m_nRowType);
    ::InvalidateRect(hWndGrid, &context.m_rcCellExtra, FALSE);
    ::UpdateWindow(hWndGrid);
    // The instantiated popup may be of another class, in which case the cast gives null and the
    // object is deleted through the original pointer. Deleting a null pointer is harmless. The
    // method still returns true, so the request counts as handled.
    CExtPopupMenuWnd* pMade =
        CExtPopupMenuWnd::InstantiatePopupMenu(hWndGrid, RUNTIME_CLASS(CExtLLPopupMapMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtLLPopupMapMenuWnd*>(pMade);
    if (pPopup == nullptr)
    {
        delete pMade;
        return true;
    }
    if (!pPopup->InitPopupMenu(hWndGrid))
    {
        delete pPopup;
        return true;
    }
    // The map works on a copy, so the option limits below leave the cell's own settings alone. The
    // link back to this cell is what OnValueChanged checks before it takes a position from the
    // map.
    pPopup->m_wndMap.CopyFrom(*this);
    pPopup->m_wndMap.m_pLinkedProperties = this;
    pPopup->m_wndMap.m_hWndNotification = hWndGrid;
    RestrictMapOptions(pPopup->m_wndMap, GetLayoutMode());
    // The popup hangs from the cell's lower right corner. For a cell with right 300 and bottom 40
    // in a grid whose client origin is at screen (100, 200), the point becomes (400, 240), and the
    // excluded rectangle there has no size.
    CPoint ptTrack(context.m_rcCell.right, context.m_rcCell.bottom);
    ::ClientToScreen(hWndGrid, &ptTrack);
    const CRect rcExclude(ptTrack, ptTrack);
    // Must be set before TrackPopupMenu, which runs the message loop inside the call; map changes
    // arrive during that loop.
    g_pCellMenuTracking = this;
    const bool bTracked = pPopup->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP | TPMX_RIGHTALIGN, ptTrack.x, ptTrack.y,
                                                 &rcExclude, this, nullptr, nullptr, true);
    if (!bTracked)
    {
        // Cleared only if it still names this cell, so a mark set for another cell survives.
        if (g_pCellMenuTracking == this)
            g_pCellMenuTracking = nullptr;
        return true;
    }
    // The message loop may have destroyed the grid window or changed the mark. Both tests use only
    // the saved handle, the global and the pointer value, so no cell member is read before they
    // pass.
    if (!::IsWindow(hWndGrid) || g_pCellMenuTracking != this)
        return true;
    g_pCellMenuTracking = nullptr;
    ::InvalidateRect(hWndGrid, &context.m_rcCellExtra, FALSE);
    // Reported once more after the popup closes, whether or not the position changed, in addition
    // to the reports made while the map was open.
    pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType, context.m_nRowType,
                                  false);
    OnPopupListBoxClosedOK(context);
    return true;
}

bool CExtGridCellLL::OnValueChanged(double lfOldLongitude, double lfNewLongitude, double lfOldLatitude,
                                    double lfNewLatitude, CExtLLBaseControlProperties* pSender)
{
    // Done before the sender is examined, so a change from any source makes the cell defined.
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
    // A null sender or the cell itself is excluded, so only changes from another properties object
    // during this cell's tracking go further.
    if (pSender != nullptr && pSender != this && g_pCellMenuTracking == this)
    {
        auto* pMap = dynamic_cast<CExtLLPopupMapMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
        if (pMap != nullptr && pMap->m_wndMap.m_pLinkedProperties == this && pMap->GetSafeHwnd() != nullptr &&
            ::IsWindow(pMap->GetSafeHwnd()))
        {
            // The position is read from the map itself, not from the arguments, which are only
            // passed on to the base.
            SetValue(pMap->m_wndMap.GetLongitude(), pMap->m_wndMap.GetLatitude(), true);
            if (CExtGridCellActionContext* pContext = CExtGridCellActionContext::GetCurrent())
            {
                // The context supplies the column and row for the report. If none is current, or
                // it belongs to another cell, the position is still taken over but the grid is
                // neither repainted nor notified here.
                if (pContext->m_pCell == this && pContext->m_pGrid != nullptr)
                {
                    const HWND hWndGrid = CellGridBase(pContext->m_pGrid)->GetSafeHwnd();
                    if (hWndGrid != nullptr)
                        ::InvalidateRect(hWndGrid, &pContext->m_rcCellExtra, FALSE);
                    pContext->m_pGrid->OnInplaceEditCommitted(this, pContext->m_nColNo, pContext->m_nRowNo,
                                                              pContext->m_nColType, pContext->m_nRowType, false);
                }
            }
        }
    }
    return CExtLLBaseControlProperties::OnValueChanged(lfOldLongitude, lfNewLongitude, lfOldLatitude, lfNewLatitude,
                                                       pSender);
}
