// CExtGridInplaceSlider: the track-bar editor of a slider cell
// (CExtGridCellSlider). It starts with the cell's line and page sizes,
// range and value, reports the position as an integer, commits on focus
// loss and Enter, cancels on Escape and leaves for the neighbour cell by
// the arrows only at the first (Left) or last (Right) column.
#pragma once

#include "toolkit/grid/editors/grid_inplace_editor.h"
#include "toolkit/pickers/slider_wnd.h"

class CExtGridInplaceSlider : public CExtGIE<CExtSliderWnd>
{
    DECLARE_DYNAMIC(CExtGridInplaceSlider)
public:
    CExtGridInplaceSlider(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                          LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                          const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo = -1,
                          LONG nLastEditedRowNo = -1);

    // The slider's background colour.
    COLORREF QueryEditorBkColor() const override;
    // Stores the key as the grid's last editing key, hands the last accepted
    // position to the cell (ApplyEditedInteger) and destroys the window.
    virtual void ApplyValue(bool bSave, UINT nKey);
    virtual bool AskCellToValidate(INT nInitial, INT nPrevious, INT& nNew, bool bEndEdit);
    // Makes the slider over the cell (disabled when read-only), shows and
    // focuses it; false when it failed (the object has deleted itself).
    virtual bool CreateEditor();
    // The slider's position asked of the cell; accepted, it becomes the last
    // accepted position.
    bool ValidateValue(bool bEndEdit);
    // Ends editing once (validating when saving).
    bool EndEdit(bool bSave, UINT nKey);

    INT m_nValuePrevious = 0;
    INT m_nValueInitial = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
