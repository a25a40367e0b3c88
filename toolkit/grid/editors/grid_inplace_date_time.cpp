#include "toolkit/grid/editors/grid_inplace_date_time.h"

#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/editors/grid_inplace_navigation.h"

IMPLEMENT_DYNAMIC(CExtGridInplaceDateTime, CExtDateTimeWnd)
IMPLEMENT_DYNAMIC(CExtGridInplaceDuration, CExtDurationWnd)

namespace {

constexpr UINT kInplaceFieldEditorId = 0x7FFE;

// The common start of both field editors: the font, the colours, the
// window, its font, layout and read-only state. False when it failed (the
// editor is deleted then).
template <class Editor>
bool CreateFieldEditorWindow(Editor& editor)
{
    CExtGridWnd* pGrid = editor.m_pWndGrid;
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr || !::IsWindow(pGrid->GetSafeHwnd()))
        return false;
    CExtGridCell& cell = *editor.m_pCell;
    editor.m_hFont = GridEditorFontCopy(cell, pGrid, editor.m_nVisibleColNo, editor.m_nVisibleRowNo, editor.m_nColNo,
                                        editor.m_nRowNo, editor.m_nColType, editor.m_nRowType);
    if (editor.m_hFont == nullptr)
        return false;
    const DWORD dwAreaFlags = GridHitFlagsFromAreaTypes(editor.m_nColType, editor.m_nRowType);
    const UINT nLayout =
        cell.QueryValueAlignClass(editor.m_nVisibleColNo, editor.m_nVisibleRowNo, editor.m_nColNo, editor.m_nRowNo,
                                  editor.m_nColType, editor.m_nRowType, dwAreaFlags, 0, true, true, true);
    bool bReadOnly = false, bHiddenChars = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    cell.QueryEditorTextOptions(pGrid, nullptr, editor.m_nVisibleColNo, editor.m_nVisibleRowNo, editor.m_nColNo,
                                editor.m_nRowNo, editor.m_nColType, editor.m_nRowType, dwAreaFlags, bReadOnly,
                                bHiddenChars, clrBack, clrText);
    const auto fnColor = [](COLORREF clr0, COLORREF clr1, COLORREF clrOption) {
        return clr0 != COLORREF(-1) ? clr0 : (clr1 != COLORREF(-1) ? clr1 : clrOption);
    };
    clrText = fnColor(cell.GetTextColorAt(0), cell.GetTextColorAt(1), clrText);
    clrBack = fnColor(cell.GetBackColorAt(0), cell.GetBackColorAt(1), clrBack);
    if (clrText != COLORREF(-1))
        editor.SetTextColor(clrText);
    if (clrBack != COLORREF(-1))
        editor.SetBkColor(clrBack);
    editor.SetCreating(true);
    if (!editor.Create(CWnd::FromHandle(pGrid->GetSafeHwnd()), editor.m_rcEditor, kInplaceFieldEditorId,
                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP) ||
        editor.m_hWnd == nullptr)
        return false;
    editor.SendMessage(WM_SETFONT, WPARAM(editor.m_hFont), TRUE);
    editor.SetLayoutValue((nLayout & DT_RIGHT) != 0 ? 1 : ((nLayout & DT_CENTER) != 0 ? 2 : 0));
    if ((cell.GetStyle() & EGCS_READ_ONLY) != 0 || bReadOnly)
        editor.SetReadOnly(true);
    return true;
}

template <class Editor>
void ShowFieldEditor(Editor& editor)
{
    ::SetWindowPos(editor.m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    editor.SetFocus();
    editor.SetCreating(false);
}

// The window procedure the field editors share; false: not handled.
template <class Editor>
bool FieldEditorWindowProc(Editor& editor, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    lResult = 0;
    if (editor.m_pCell->OnEditorWindowProc(lResult, message, wParam, lParam, editor.m_hWnd, editor.m_pWndGrid,
                                           editor.m_nVisibleColNo, editor.m_nVisibleRowNo, editor.m_nColNo,
                                           editor.m_nRowNo, editor.m_nColType, editor.m_nRowType, editor.m_rcCellExtra,
                                           editor.m_rcCell, editor.m_rcEditor))
        return true;
    switch (message)
    {
    case WM_KILLFOCUS:
        if (editor.IsCreating())
            return false;
        editor.EndEdit(true, 0);
        return true;
    case WM_CANCELMODE:
        if (editor.IsCreating())
            return false;
        editor.EndEdit(false, 0);
        return true;
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            editor.EndEdit(false, 0);
        return true;
    case WM_GETDLGCODE:
        lResult = DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        return true;
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_TAB:
        {
            const HWND hWndOwner = ::GetParent(editor.m_hWnd);
            if (hWndOwner != nullptr && (::GetWindowLong(hWndOwner, GWL_STYLE) & WS_POPUP) == 0)
                if (const HWND hWndTop = ::GetParent(hWndOwner))
                    ::SendMessage(hWndTop, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return true;
        }
        case VK_RETURN:
            editor.EndEdit(true, VK_RETURN);
            return true;
        case VK_ESCAPE:
            editor.EndEdit(false, VK_ESCAPE);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        {
            // Left and Right stay inside from a field that is not the first
            // (Left) or last (Right) editable one.
            bool bKeepInside = false;
            if (wParam == VK_LEFT || wParam == VK_RIGHT)
            {
                const auto* pItem = editor.GetSelectedItem();
                bKeepInside = pItem != nullptr && (wParam == VK_LEFT ? !editor.IsFirstEditableItem(pItem)
                                                                     : !editor.IsLastEditableItem(pItem));
            }
            if (!GridEditorArrowMayLeave(editor.m_pWndGrid, editor.m_nColNo, editor.m_nColType, editor.m_nRowType,
                                         UINT(wParam), bKeepInside))
                return false;
            lResult = GridEditorLeaveForNeighbour(editor.m_hWnd, editor.m_pWndGrid, UINT(wParam), lParam,
                                                  [&editor, wParam] { editor.EndEdit(true, UINT(wParam)); });
            return true;
        }
        default:
            return false;
        }
    default:
        return false;
    }
}

} // namespace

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
    if (!CreateFieldEditorWindow(*this))
    {
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            DestroyWindow();
        else
            delete this;
        return false;
    }
    auto* pCell = dynamic_cast<CExtGridCellDateTime*>(m_pCell);
    if (pCell != nullptr)
    {
        const int nMode = pCell->GetMode();
        SetDateTimeMode(nMode);
        SetTimeFormatMode(pCell->GetHourFormat());
        if (nMode == CExtGridCellDateTime::kDateAndTime || nMode == CExtGridCellDateTime::kDateOnly)
            for (int nType : {1, 2, 8, 9, 3})
                ShowItemOfType(nType, pCell->IsFieldShown(nType - 1), false);
        if (nMode == CExtGridCellDateTime::kDateAndTime || nMode == CExtGridCellDateTime::kTimeOnly)
            for (int nType : {4, 5, 6, 7})
                ShowItemOfType(nType, pCell->IsFieldShown(nType - 1), false);
    }
    COleDateTime dtValue = COleDateTime::GetCurrentTime();
    if (pCell != nullptr && !pCell->IsEmpty() && !pCell->IsUndefined() &&
        pCell->GetDateTime().GetStatus() == COleDateTime::valid)
        dtValue = pCell->GetDateTime();
    m_dtPrevious = m_dtInitial = dtValue;
    SetDateTimeValue(m_dtInitial, false);
    UpdateDurationWnd(true, true);
    ShowFieldEditor(*this);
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
    COleDateTime dtValue = GetDateTimeValue();
    if (!AskCellToValidate(m_dtInitial, m_dtPrevious, dtValue, bEndEdit))
        return false;
    m_dtPrevious = dtValue;
    return true;
}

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
    if (bSave && !ValidateValue(true))
        bSave = false;
    ApplyValue(bSave, nKey);
    return true;
}

LRESULT CExtGridInplaceDateTime::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        BeginEnding();
    else if (!IsEnding())
    {
        LRESULT lResult = 0;
        if (FieldEditorWindowProc(*this, message, wParam, lParam, lResult))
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
    if (!CreateFieldEditorWindow(*this))
    {
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            DestroyWindow();
        else
            delete this;
        return false;
    }
    auto* pCell = dynamic_cast<CExtGridCellDuration*>(m_pCell);
    COleDateTimeSpan spanValue(0.0);
    if (pCell != nullptr)
    {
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
    ShowFieldEditor(*this);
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
        if (FieldEditorWindowProc(*this, message, wParam, lParam, lResult))
            return lResult;
    }
    return CExtGIED<CExtDurationWnd>::WindowProc(message, wParam, lParam);
}
