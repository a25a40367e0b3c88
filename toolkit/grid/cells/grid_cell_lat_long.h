// CExtGridCellLL: a latitude/longitude position held by its second base,
// the coordinate properties shared with the field editor and the world map.
// Shown and parsed as the properties' text, edited in place in a coordinate
// field editor and chosen on a map popup that edits the cell's position
// while it is open. The constructor adds the drop-down button.
#pragma once

#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/pickers/ll_properties.h"

class CExtGridCellLL : public CExtGridCellEx, public CExtLLBaseControlProperties
{
    DECLARE_SERIAL(CExtGridCellLL)
public:
    explicit CExtGridCellLL(CExtGridDataProvider* pDataProvider = nullptr);
    // The lower layers' record, then the properties' record (this one
    // override serves both bases).
    void Serialize(CArchive& ar) override;
    // From another position cell its properties, else the source's text
    // through SetText.
    void Assign(const CExtGridCell& other) override;
    // Against another position cell: the coordinates this cell's layout
    // mode shows, in its order; then the lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // The properties' position text, also for an empty cell.
    void GetText(CString& strText) const override;
    // A text that parses sets the position and clears the undefined bit;
    // any other resets the value.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // The text as VT_BSTR.
    void GetVariant(VARIANT& varValue) const override;
    // No editor for an invisible cell or one without in-place editing; the
    // grid's editor first.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
    // F4 with an enabled drop-down button (not read-only) ends editing and
    // opens the map; the rest goes to the base.
    bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                         const RECT& rcCell, const RECT& rcEditor) override;
    // The map popup for reason 1; other reasons go to the base.
    bool TrackDropDownPopup(CExtGridCellActionContext& context) override;

    // ---- the properties' side ---------------------------------------------------
    // A cell has no window of its own.
    HWND GetOwnerWnd() const override { return nullptr; }
    HWND GetNotificationTarget() const override { return nullptr; }
    // Clears the undefined bit; a change made on this cell's open map is
    // taken over and reported to the grid.
    bool OnValueChanged(double lfOldLongitude, double lfNewLongitude, double lfOldLatitude, double lfNewLatitude,
                        CExtLLBaseControlProperties* pSender = nullptr) override;

    // Which option bits the map popup keeps for a layout mode: the city
    // markers and the time zones mean nothing on a single coordinate.
    static void RestrictMapOptions(CExtLLBaseControlProperties& properties, int nLayoutMode);
};
