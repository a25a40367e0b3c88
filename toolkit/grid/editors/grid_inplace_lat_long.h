// CExtGridInplaceLL: the in-place coordinate field editor of the
// latitude/longitude cell, on CExtGIED: the cell's coordinate settings,
// layout mode and text, its value read back as the formatted text. Ending
// goes through FinishEdit.
#pragma once

#include "toolkit/grid/editors/grid_inplace_date_time.h"
#include "toolkit/pickers/ll_edit_wnd.h"

class CExtGridInplaceLL : public CExtGIED<CExtLLEditWnd>
{
    DECLARE_DYNAMIC(CExtGridInplaceLL)
public:
    CExtGridInplaceLL(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo,
                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                      const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1);

    COLORREF QueryEditorBkColor() const override;
    // Forwards to FinishEdit.
    virtual bool EndEdit(bool bSave, UINT nKey);
    // Validates when saving, then applies the last accepted text.
    virtual bool FinishEdit(bool bSave, UINT nKey);
    virtual void ApplyValue(bool bSave, UINT nKey);
    virtual bool AskCellToValidate(const CString& strInitial, const CString& strPrevious, CString& strNew,
                                   bool bEndEdit);
    virtual bool CreateEditor();
    bool ValidateValue(bool bEndEdit);

    CString m_strPrevious;
    CString m_strInitial;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
