/*
 * Edits a date-time or duration value in place over a grid cell, with two parallel classes that
 * differ in value type and field setup. CreateEditor creates the control, copies the cell's
 * settings into it and sets the initial and the previous value to the same start. ValidateValue
 * passes the control's value to the cell and stores an accepted one as previous. EndEdit validates
 * when saving, then ApplyValue hands the previous value to the cell and destroys the window.
 * WindowProc offers messages to a shared handler until ending has begun.
 */
#include "toolkit/grid/editors/grid_inplace_date_time.h"

#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/editors/grid_inplace_field_editor.h"

IMPLEMENT_DYNAMIC(CExtGridInplaceDateTime, CExtDateTimeWnd)
IMPLEMENT_DYNAMIC(CExtGridInplaceDuration, CExtDurationWnd)

// ---- CExtGridInplaceDateTime ------------------------------------------------------------

CExtGridInplaceDateTime::CExtGridInplaceDateTime(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell,
                                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, const RECT& rcCellExtra,
                                                 const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                                 LONG nLastEditedRowNo)
    : CExtGIED<CExtDateTimeWnd>(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo)
{
    m_dtPrevious.SetStatus(COleDateTime::null);
    m_dtInitial.SetStatus(COleDateTime::null);
}

COLORREF CExtGridInplaceDateTime::QueryEditorBkColor() const
{
    return GetBkColor();
}

bool CExtGridInplaceDateTime::CreateEditor()
{
    // After a false result this object may no longer exist: the failure path destroys the window
    // if there is one and otherwise deletes the object. It must therefore be allocated with new
    // and not be touched after a failure.
    if (!GridFieldEditorCreate(*this))
    {
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            DestroyWindow();
        else
            delete this;
        return false;
    }
    // For a cell of another class the cast gives null: mode and fields stay as the control has
    // them, and editing starts at the current time.
    auto* pCell = dynamic_cast<CExtGridCellDateTime*>(m_pCell);
    if (pCell != nullptr)
    {
        const int nMode = pCell->GetMode();
        SetDateTimeMode(nMode);
        SetTimeFormatMode(pCell->GetHourFormat());
        // Item types of the control count from 1 and the cell's fields from 0, so type 8 asks for
        // field 7. kDateAndTime passes both tests and sets up both groups of items; kDateOnly and
        // kTimeOnly set up one group each.
        if (nMode == CExtGridCellDateTime::kDateAndTime || nMode == CExtGridCellDateTime::kDateOnly)
            for (int nType : {1, 2, 8, 9, 3})
                ShowItemOfType(nType, pCell->IsFieldShown(nType - 1), false);
        if (nMode == CExtGridCellDateTime::kDateAndTime || nMode == CExtGridCellDateTime::kTimeOnly)
            for (int nType : {4, 5, 6, 7})
                ShowItemOfType(nType, pCell->IsFieldShown(nType - 1), false);
    }
    // The current time also stands in for a stored date whose status is not valid.
    COleDateTime dtValue = COleDateTime::GetCurrentTime();
    if (pCell != nullptr && !pCell->IsEmpty() && !pCell->IsUndefined() &&
        pCell->GetDateTime().GetStatus() == COleDateTime::valid)
        dtValue = pCell->GetDateTime();
    m_dtPrevious = m_dtInitial = dtValue;
    SetDateTimeValue(m_dtInitial, false);
    UpdateDurationWnd(true, true);
    GridFieldEditorShow(*this);
    return true;
}

bool CExtGridInplaceDateTime::AskCellToValidate(const COleDateTime& dtInitial, const COleDateTime& dtPrevious,
                                                COleDateTime& dtNew, bool bEndEdit)
{
    return m_pCell->OnValidateEditedDateTime(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo,
                                             m_nColType, m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, dtInitial,
                                             dtPrevious, dtNew, bEndEdit);
}

bool CExtGridInplaceDateTime::ValidateValue(bool bEndEdit)
{
    // The value goes to the cell by reference, so what is stored afterwards is the value as the
    // cell left it. After a refusal m_dtPrevious still holds the last accepted one.
    COleDateTime dtValue = GetDateTimeValue();
    if (!AskCellToValidate(m_dtInitial, m_dtPrevious, dtValue, bEndEdit))
        return false;
    m_dtPrevious = dtValue;
    return true;
}

// Hands over m_dtPrevious, not a fresh reading of the control. It is passed on a cancel too, so
// bSave alone tells the cell which case it is.
void CExtGridInplaceDateTime::ApplyValue(bool bSave, UINT nKey)
{
    m_pWndGrid->SetLastEditKey(int(nKey));
    m_pCell->ApplyEditedDateTime(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                                 m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, m_dtPrevious, bSave);
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CExtGridInplaceDateTime::EndEdit(bool bSave, UINT nKey)
{
    if (!BeginEnding())
        return false;
    // A refused value does not keep the editor open: the save turns into a cancel, and the method
    // still returns true. False means that BeginEnding refused and nothing was applied here.
    if (bSave && !ValidateValue(true))
        bSave = false;
    ApplyValue(bSave, nKey);
    return true;
}

LRESULT CExtGridInplaceDateTime::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Destruction marks the ending as begun, so a later EndEdit applies nothing. While ending,
    // messages skip the shared handler and go straight to the base class.
    if (message == WM_DESTROY)
        BeginEnding();
    else if (!IsEnding())
    {
        LRESULT lResult = 0;
        if (GridFieldEditorWindowProc(*this, message, wParam, lParam, lResult))
            return lResult;
    }
    return CExtGIED<CExtDateTimeWnd>::WindowProc(message, wParam, lParam);
}

// ---- CExtGridInplaceDuration ------------------------------------------------------------

CExtGridInplaceDuration::CExtGridInplaceDuration(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell,
                                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, const RECT& rcCellExtra,
                                                 const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                                 LONG nLastEditedRowNo)
    : CExtGIED<CExtDurationWnd>(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo)
{
    m_spanPrevious.SetStatus(COleDateTimeSpan::null);
    m_spanInitial.SetStatus(COleDateTimeSpan::null);
}

COLORREF CExtGridInplaceDuration::QueryEditorBkColor() const
{
    return GetBkColor();
}

bool CExtGridInplaceDuration::CreateEditor()
{
    if (!GridFieldEditorCreate(*this))
    {
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            DestroyWindow();
        else
            delete this;
        return false;
    }
    auto* pCell = dynamic_cast<CExtGridCellDuration*>(m_pCell);
    // Zero remains the start for a cell of another class and for an empty or undefined one.
    COleDateTimeSpan spanValue(0.0);
    if (pCell != nullptr)
    {
        // The offset differs from the date-time editor: field 1 controls item type 3, and field 4
        // controls item type 6.
        for (int nField = 1; nField <= 4; ++nField)
            ShowItemOfType(nField + 2, pCell->IsFieldShown(nField), false);
        SetCarryOnStep((pCell->GetOptions() & 1) != 0);
        SetUpperLimit(pCell->GetUpperLimit());
        if (!pCell->IsEmpty() && !pCell->IsUndefined())
            spanValue = pCell->GetDuration();
    }
    m_spanPrevious = m_spanInitial = spanValue;
    SetDurationValue(m_spanInitial);
    UpdateDurationWnd(true, true);
    GridFieldEditorShow(*this);
    return true;
}

bool CExtGridInplaceDuration::AskCellToValidate(const COleDateTimeSpan& spanInitial,
                                                const COleDateTimeSpan& spanPrevious, COleDateTimeSpan& spanNew,
                                                bool bEndEdit)
{
    return m_pCell->OnValidateEditedDuration(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo,
                                             m_nColType, m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, spanInitial,
                                             spanPrevious, spanNew, bEndEdit);
}

bool CExtGridInplaceDuration::ValidateValue(bool bEndEdit)
{
    COleDateTimeSpan spanValue = GetDurationValue();
    if (!AskCellToValidate(m_spanInitial, m_spanPrevious, spanValue, bEndEdit))
        return false;
    m_spanPrevious = spanValue;
    return true;
}

void CExtGridInplaceDuration::ApplyValue(bool bSave, UINT nKey)
{
    // The key is recorded in the grid first, so it is already set when the cell's handler runs.
    m_pWndGrid->SetLastEditKey(int(nKey));
    m_pCell->ApplyEditedDuration(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                                 m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, m_spanPrevious, bSave);
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CExtGridInplaceDuration::EndEdit(bool bSave, UINT nKey)
{
    if (!BeginEnding())
        return false;
    // Without bSave the control's value is not validated at all, so a cancel never depends on what
    // was entered.
    if (bSave && !ValidateValue(true))
        bSave = false;
    ApplyValue(bSave, nKey);
    return true;
}

LRESULT CExtGridInplaceDuration::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        BeginEnding();
    else if (!IsEnding())
    {
        LRESULT lResult = 0;
        if (GridFieldEditorWindowProc(*this, message, wParam, lParam, lResult))
            return lResult;
    }
    return CExtGIED<CExtDurationWnd>::WindowProc(message, wParam, lParam);
}
