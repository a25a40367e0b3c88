/*
 * Runs a track bar placed over a grid cell and turns its position into the cell's integer.
 * CreateEditor builds the window and loads the range and value from the cell; from then on
 * WindowProc offers each message to the cell first and handles what it leaves. The endings pass
 * BeginEnding first, so that one of them is applied however many messages follow. Saving then runs
 * ValidateValue, and ApplyValue hands m_nValuePrevious to the cell and destroys the window. The
 * object must come from new, because a failed CreateEditor deletes it.
 */
#include "toolkit/grid/editors/grid_inplace_slider.h"

#include "toolkit/grid/cells/grid_cell_slider.h"
#include "toolkit/grid/editors/grid_inplace_navigation.h"

IMPLEMENT_DYNAMIC(CExtGridInplaceSlider, CExtSliderWnd)

namespace {

constexpr UINT kInplaceSliderId = 0x7FFE;

} // namespace

CExtGridInplaceSlider::CExtGridInplaceSlider(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell,
                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor, LONG nLastEditedColNo, LONG nLastEditedRowNo)
    : CExtGIE<CExtSliderWnd>(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                             nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo)
{}

COLORREF CExtGridInplaceSlider::QueryEditorBkColor() const
{
    return GetBkColor();
}

bool CExtGridInplaceSlider::CreateEditor()
{
    CExtGridWnd* pGrid = m_pWndGrid;
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr || !::IsWindow(pGrid->GetSafeHwnd()))
    {
        delete this;
        return false;
    }
    CExtGridCell& cell = *m_pCell;
    m_hFont =
        GridEditorFontCopy(cell, pGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType, m_nRowType);
    if (m_hFont == nullptr)
    {
        delete this;
        return false;
    }
    const DWORD dwAreaFlags = GridHitFlagsFromAreaTypes(m_nColType, m_nRowType);
    bool bReadOnly = false, bHiddenChars = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    cell.QueryEditorTextOptions(pGrid, nullptr, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                                m_nRowType, dwAreaFlags, bReadOnly, bHiddenChars, clrBack, clrText);
    // The first colour that is set wins: the cell's back colour 0, then 1, then the one from
    // QueryEditorTextOptions, then the window colour. COLORREF(-1) means unset.
    COLORREF clrSlider = cell.GetBackColorAt(0);
    if (clrSlider == COLORREF(-1))
        clrSlider = cell.GetBackColorAt(1);
    if (clrSlider == COLORREF(-1))
        clrSlider = clrBack;
    if (clrSlider == COLORREF(-1))
        clrSlider = CellGridColor(pGrid, COLOR_WINDOW);
    SetBkColor(clrSlider);

    // Has to be on before Create and stay on until after SetFocus, because the calls in between
    // can send the messages that WindowProc passes over while creating.
    SetCreating(true);
    if (!Create(WS_CHILD | TBS_TOOLTIPS, m_rcEditor, CWnd::FromHandle(pGrid->GetSafeHwnd()), kInplaceSliderId))
    {
        delete this;
        return false;
    }
    SendMessage(WM_SETFONT, WPARAM(m_hFont), TRUE);
    SendMessage(TBM_SETTIPSIDE, TBTS_BOTTOM, 0);
    if (bReadOnly || (cell.GetStyle() & EGCS_READ_ONLY) != 0)
        EnableWindow(FALSE);
    // Stays 0 for a cell that is empty, undefined or not a CExtGridCellSlider; a cell of another
    // type also leaves the track bar its default range.
    INT nValue = 0;
    if (const auto* pSliderCell = dynamic_cast<const CExtGridCellSlider*>(&cell))
    {
        SendMessage(TBM_SETLINESIZE, 0, pSliderCell->GetLineSize());
        SendMessage(TBM_SETPAGESIZE, 0, pSliderCell->GetPageSize());
        // The range goes in before the position, because a track bar clamps TBM_SETPOS to the
        // range it has at that moment: with the default 0 to 100, a value of 250 would end up at
        // 100.
        SendMessage(TBM_SETRANGEMIN, FALSE, pSliderCell->GetRangeMin());
        SendMessage(TBM_SETRANGEMAX, FALSE, pSliderCell->GetRangeMax());
        if (!cell.IsEmpty() && !cell.IsUndefined())
            nValue = pSliderCell->GetInt32Value();
    }
    // Both come from the cell and not from the control, so an ending with no accepted position
    // hands this value back.
    m_nValuePrevious = m_nValueInitial = nValue;
    SendMessage(TBM_SETPOS, TRUE, nValue);

    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    SetFocus();
    SetCreating(false);
    return true;
}

bool CExtGridInplaceSlider::AskCellToValidate(INT nInitial, INT nPrevious, INT& nNew, bool bEndEdit)
{
    return m_pCell->OnValidateEditedInteger(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo,
                                            m_nColType, m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, nInitial,
                                            nPrevious, nNew, bEndEdit);
}

bool CExtGridInplaceSlider::ValidateValue(bool bEndEdit)
{
    // The cell gets nValue by reference and may change it; the changed number is what is stored,
    // while the thumb is not moved. On refusal m_nValuePrevious keeps the last accepted value.
    INT nValue = INT(SendMessage(TBM_GETPOS, 0, 0));
    if (!AskCellToValidate(m_nValueInitial, m_nValuePrevious, nValue, bEndEdit))
        return false;
    m_nValuePrevious = nValue;
    return true;
}

void CExtGridInplaceSlider::ApplyValue(bool bSave, UINT nKey)
{
    m_pWndGrid->SetLastEditKey(int(nKey));
    m_pCell->ApplyEditedInteger(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                                m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, m_nValuePrevious, bSave);
    // The cell's handler may already have destroyed the window, so this is checked first.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CExtGridInplaceSlider::EndEdit(bool bSave, UINT nKey)
{
    if (!BeginEnding())
        return false;
    // A refused value does not keep the editor open: editing still ends, but with bSave false. The
    // answer true therefore means ended, not saved.
    if (bSave && !ValidateValue(true))
        bSave = false;
    ApplyValue(bSave, nKey);
    return true;
}

LRESULT CExtGridInplaceSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pCell->OnEditorWindowProc(lResult, message, wParam, lParam, m_hWnd, m_pWndGrid, m_nVisibleColNo,
                                    m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType, m_nRowType, m_rcCellExtra,
                                    m_rcCell, m_rcEditor))
        return lResult;
    switch (message)
    {
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        // Disabling a read-only slider while it is made cancels its modes
        // and takes the focus it cannot keep: that ends nothing.
        if (IsCreating())
            break;
        if (message == WM_CANCELMODE)
        {
            if (BeginEnding())
                ApplyValue(false, 0);
            return 0;
        }
        if (BeginEnding())
        {
            const bool bValid = ValidateValue(true);
            // The window may have gone while the cell was validating; nothing is applied then.
            if (::IsWindow(m_hWnd))
                ApplyValue(bValid, 0);
        }
        return 0;
    case WM_DESTROY:
        // Claims the ending when the window is destroyed from outside, so that a late focus loss
        // applies nothing.
        BeginEnding();
        break;
    case WM_ACTIVATEAPP:
        // A wParam of 0 means the application is being deactivated: the edit is dropped, not
        // saved.
        if (wParam == 0 && BeginEnding())
            ApplyValue(false, 0);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_TAB:
        {
            // Tab saves nothing itself. It asks the window above the owner to go to the next
            // control, or the previous one with Shift, and the focus loss this causes does the
            // saving.
            const HWND hWndOwner = ::GetParent(m_hWnd);
            if (hWndOwner != nullptr && (::GetWindowLong(hWndOwner, GWL_STYLE) & WS_POPUP) == 0)
                if (const HWND hWndTop = ::GetParent(hWndOwner))
                    ::SendMessage(hWndTop, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return 0;
        }
        case VK_RETURN:
            EndEdit(true, VK_RETURN);
            return 0;
        case VK_ESCAPE:
            if (BeginEnding())
                ApplyValue(false, VK_ESCAPE);
            return 0;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            // An arrow that may not leave goes on to the track bar and moves the thumb. One that
            // may leave returns at once, because EndEdit in the lambda destroys the window and the
            // base class must not see the key.
            if (GridEditorArrowMayLeave(m_pWndGrid, m_nColNo, m_nColType, m_nRowType, UINT(wParam), false))
                return GridEditorLeaveForNeighbour(m_hWnd, m_pWndGrid, UINT(wParam), lParam,
                                                   [this, wParam] { EndEdit(true, UINT(wParam)); });
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CExtGIE<CExtSliderWnd>::WindowProc(message, wParam, lParam);
}
