/*
 * Edits a latitude/longitude cell through a coordinate field window and exchanges the value with
 * the cell as text. CreateEditor loads the cell's settings and text; WindowProc offers messages to
 * the shared field-editor procedure until ending begins. FinishEdit then validates and applies,
 * with m_strPrevious carrying the last accepted text between the two steps.
 */
#include "toolkit/grid/editors/grid_inplace_lat_long.h"

#include "toolkit/grid/cells/grid_cell_lat_long.h"
#include "toolkit/grid/editors/grid_inplace_field_editor.h"

IMPLEMENT_DYNAMIC(CExtGridInplaceLL, CExtLLEditWnd)

CExtGridInplaceLL::CExtGridInplaceLL(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                     LONG nLastEditedColNo, LONG nLastEditedRowNo)
    : CExtGIED<CExtLLEditWnd>(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                              nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo)
{}

COLORREF CExtGridInplaceLL::QueryEditorBkColor() const
{
    return GetBkColor();
}

bool CExtGridInplaceLL::CreateEditor()
{
    if (!GridFieldEditorCreate(*this))
    {
        // A failure after the window was made destroys that window rather than deleting the object
        // under it; without a window the object is deleted directly.
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            DestroyWindow();
        else
            delete this;
        return false;
    }
    if (auto* pCell = dynamic_cast<CExtGridCellLL*>(m_pCell))
    {
        CopyFrom(*pCell);
        SetLayoutMode(pCell->GetLayoutMode());
    }
    m_pCell->GetText(m_strInitial);
    // Both texts start equal, so a cancelled edit with nothing accepted hands the cell its own
    // text back.
    m_strPrevious = m_strInitial;
    UpdateDurationWnd(true, true);
    GridFieldEditorShow(*this);
    return true;
}

bool CExtGridInplaceLL::AskCellToValidate(const CString& strInitial, const CString& strPrevious, CString& strNew,
                                          bool bEndEdit)
{
    return m_pCell->OnValidateEditedText(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo,
                                         m_nColType, m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, strInitial,
                                         strPrevious, strNew, bEndEdit);
}

bool CExtGridInplaceLL::ValidateValue(bool bEndEdit)
{
    CString strValue = FormatValueText();
    // A refusal leaves m_strPrevious as it was. On success the text is stored as the cell left it,
    // which may differ from what the field shows.
    if (!AskCellToValidate(m_strInitial, m_strPrevious, strValue, bEndEdit))
        return false;
    m_strPrevious = strValue;
    return true;
}

void CExtGridInplaceLL::ApplyValue(bool bSave, UINT nKey)
{
    m_pWndGrid->SetLastEditKey(int(nKey));
    // Passes the last accepted text, not the field's current one, so a new value must go through
    // ValidateValue first.
    m_pCell->ApplyEditedText(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                             m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, m_strPrevious, bSave);
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CExtGridInplaceLL::EndEdit(bool bSave, UINT nKey)
{
    return FinishEdit(bSave, nKey);
}

bool CExtGridInplaceLL::FinishEdit(bool bSave, UINT nKey)
{
    if (!BeginEnding())
        return false;
    // A refused value turns the save into a cancel; the editor closes either way.
    if (bSave && !ValidateValue(true))
        bSave = false;
    ApplyValue(bSave, nKey);
    return true;
}

LRESULT CExtGridInplaceLL::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Also covers a window destroyed without FinishEdit. Once ending has begun, messages go
    // straight to the base class, so a focus lost during destruction is not handled as a new end.
    if (message == WM_DESTROY)
        BeginEnding();
    else if (!IsEnding())
    {
        LRESULT lResult = 0;
        if (GridFieldEditorWindowProc(*this, message, wParam, lParam, lResult))
            return lResult;
    }
    return CExtGIED<CExtLLEditWnd>::WindowProc(message, wParam, lParam);
}
