// The field editors of the date-time and duration cells: CExtGIED, the
// layer over CExtGIE of a field editor window (no spin or drop-down
// buttons, no item margins or frame, F4 opening nothing, the editor's own
// font), CExtGridInplaceDateTime (the fields of the cell's mode and field
// visibility, starting from the cell's value or the current time) and
// CExtGridInplaceDuration (starting from the cell's span or 0).
#pragma once

#include "toolkit/grid/editors/grid_inplace_editor.h"
#include "toolkit/pickers/date_time_wnd.h"
#include "toolkit/pickers/duration_wnd.h"

template <class Base>
class CExtGIED : public CExtGIE<Base>
{
public:
    using CExtGIE<Base>::CExtGIE;

    bool IsSpinButtonVisible() const override { return false; }
    bool IsDropDownButtonVisible() const override { return false; }
    CRect GetItemMargins(const typename Base::ITEM_INFO*) const override { return CRect(0, 0, 0, 0); }
    CSize GetFrameSize() const override { return CSize(0, 0); }
    bool ShowDropDown() override { return false; }
    HFONT GetEditorFont() const override { return this->m_hFont != nullptr ? this->m_hFont : Base::GetEditorFont(); }
};

// The date-time, duration and coordinate editors share their window
// procedure: the cell first, focus loss and Enter commit, Escape, cancel
// and deactivation do not, Tab to the next control, and the arrows leave
// for the neighbour cell from the first (Left) or last (Right) editable
// field.
class CExtGridInplaceDateTime : public CExtGIED<CExtDateTimeWnd>
{
    DECLARE_DYNAMIC(CExtGridInplaceDateTime)
public:
    CExtGridInplaceDateTime(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                            LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1);

    // The field editor's background colour.
    COLORREF QueryEditorBkColor() const override;
    virtual bool EndEdit(bool bSave, UINT nKey);
    virtual void ApplyValue(bool bSave, UINT nKey);
    virtual bool AskCellToValidate(const COleDateTime& dtInitial, const COleDateTime& dtPrevious, COleDateTime& dtNew,
                                   bool bEndEdit);
    virtual bool CreateEditor();
    bool ValidateValue(bool bEndEdit);

    COleDateTime m_dtPrevious;
    COleDateTime m_dtInitial;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CExtGridInplaceDuration : public CExtGIED<CExtDurationWnd>
{
    DECLARE_DYNAMIC(CExtGridInplaceDuration)
public:
    CExtGridInplaceDuration(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                            LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1);

    COLORREF QueryEditorBkColor() const override;
    virtual bool EndEdit(bool bSave, UINT nKey);
    virtual void ApplyValue(bool bSave, UINT nKey);
    virtual bool AskCellToValidate(const COleDateTimeSpan& spanInitial, const COleDateTimeSpan& spanPrevious,
                                   COleDateTimeSpan& spanNew, bool bEndEdit);
    virtual bool CreateEditor();
    bool ValidateValue(bool bEndEdit);

    COleDateTimeSpan m_spanPrevious;
    COleDateTimeSpan m_spanInitial;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
