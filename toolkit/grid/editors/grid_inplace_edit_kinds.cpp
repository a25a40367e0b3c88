// The masked, number and currency editors of grid cells.
#include "toolkit/grid/editors/grid_inplace_edit_kinds.h"

#include "framework/system_library.h"

#include "toolkit/grid/cells/grid_cell_system_number.h"
#include "toolkit/grid/cells/grid_cell_text.h"

// Fills the special edit controls of the grid's in-place editors from the cell being edited. The
// masked editor copies the cell's mask behaviour in its constructor, before a window exists, and
// CreateEditor later calls PutInitialText, which puts the cell's text through that mask. The
// number and currency editors call CopySystemNumberCellSettings once their window has its font.
// Each run-time class names the toolkit's edit class as its base, because CExtGridInplaceEditKind
// in between declares none.
IMPLEMENT_DYNAMIC(CExtGridInplaceEditMasked, CExtEditMasked)
IMPLEMENT_DYNAMIC(CExtGridInplaceEditSystemNumber, CExtEditSystemNumber)
IMPLEMENT_DYNAMIC(CExtGridInplaceEditSystemCurrency, CExtEditSystemCurrency)

void LoadRichEditLibraryOnce()
{
    // The static is initialised on the first call, so later calls load nothing, and a failed load
    // is not tried again.
    static const HMODULE s_hModule = AfxLoadSystemLibrary("riched32.dll");
    (void)s_hModule;
}

void CopySystemNumberCellSettings(CExtGridCell& cell, CExtEditSystemNumberCurrencyBase& edit)
{
    // Null for a cell of another class; the edit then keeps the settings it had.
    const CExtGridCellSystemNumberCurrencyBase* pCell = DYNAMIC_DOWNCAST(CExtGridCellSystemNumberCurrencyBase, &cell);
    if (pCell == nullptr)
        return;
    double dMinimum = 0.0, dMaximum = 0.0;
    pCell->GetRange(&dMinimum, &dMaximum);
    edit.SetRange(dMinimum, dMaximum);
    edit.AllowNegative(pCell->IsNegativeAllowed());
    edit.SetValue(pCell->GetValue());
    edit.SetMaxWholeDigits(pCell->GetIntegerDigits());
    edit.SetFractionDigits(pCell->GetFractionDigits());
    edit.SetIntegerPartColor(static_cast<COLORREF>(pCell->GetEditorSetting1()));
    edit.SetFractionColor(static_cast<COLORREF>(pCell->GetEditorSetting2()));
    edit.SetGroupSeparatorColor(static_cast<COLORREF>(pCell->GetEditorSetting3()));
    edit.SetDecimalSeparatorColor(static_cast<COLORREF>(pCell->GetEditorSetting4()));
    edit.SetSignColor(static_cast<COLORREF>(pCell->GetEditorSetting5()));
    edit.SetBracketColor(static_cast<COLORREF>(pCell->GetEditorSetting6()));
}

CExtGridInplaceEditMasked::CExtGridInplaceEditMasked(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell,
                                                     LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                                     INT nColType, INT nRowType, const RECT& rcCellExtra,
                                                     const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                                     LONG nLastEditedRowNo)
    : CExtGridInplaceEditKind<CExtEditMasked>(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                              nColType, nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo,
                                              nLastEditedRowNo)
{
    CExtGridCellStringMasked* pCell = DYNAMIC_DOWNCAST(CExtGridCellStringMasked, &cell);
    if (pCell == nullptr)
        return;
    CExtEditWithBehavior::CBehaviorMasked& behavior = pCell->GetBehavior();
    CExtEditWithBehavior::CBehaviorMasked& own = *this;
    own.GetCharRules().Copy(behavior.GetCharRules());
    own.SetSkipToNextField(behavior.GetSkipToNextField());
    own.SetInsertMode(behavior.GetInsertMode());
    own.SetFillMode(behavior.GetFillMode());
    own.SetPlaceholderChar(behavior.GetPlaceholderChar());
    own.SetMaskText(behavior.GetMaskText());
}

void CExtGridInplaceEditMasked::PutInitialText()
{
    // CreateEditor is still in its creating state here, so the WM_SETTEXT this sends is not
    // checked with the cell.
    CExtGridInplaceEditKind<CExtEditMasked>::PutInitialText();
    // The text as the mask shows it.
    CString strMasked = WindowText(m_hWnd);
    GetValidText(strMasked);
    if (strMasked != m_strTextInitial)
    {
        // m_strTextPrevious keeps the cell's unmasked text until ValidateValue accepts a text, so
        // a cancel straight after the start hands that one to ApplyEditedText, while a save
        // without a change hands over this masked form.
        m_strTextInitial = strMasked;
        ::SetWindowText(m_hWnd, strMasked);
    }
}
