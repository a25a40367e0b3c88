/*
 * Edits an IP address in place: the cell's address goes into the platform's address control, and
 * the accepted result goes back to the cell when editing ends. CreateEditor sizes and fills the
 * control, then routes its field edits through FieldWindowProc, which finds the editor through
 * g_pActive and passes key presses other than digits to the editor's WindowProc. The ways of
 * ending meet at BeginEnding, so that only the first one reaches ApplyValue, which destroys the
 * window. WM_DESTROY undoes the subclassing.
 */
#include "toolkit/grid/editors/grid_inplace_ip_address.h"

#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/editors/grid_inplace_navigation.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CExtGridInplaceEditIPAddress, CIPAddressCtrl)

CExtGridInplaceEditIPAddress* CExtGridInplaceEditIPAddress::g_pActive = nullptr;

namespace {

constexpr UINT kInplaceAddressId = 0x7FFE;
// Asks a surrounding dialog to leave the keys to the control, so that Enter, Escape and the arrows
// arrive as WM_KEYDOWN instead of pressing a default button or moving the focus.
constexpr LRESULT kAddressFieldDlgCode = DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
constexpr LRESULT kAddressEditorDlgCode = kAddressFieldDlgCode | DLGC_WANTTAB;

// One test serves both WM_KEYDOWN and WM_CHAR, because the upper-row digit keys have the same
// codes as their characters. Keypad digits match only as WM_CHAR, since their key codes start at
// 0x60.
bool IsDigitKey(WPARAM wParam)
{
    return wParam >= '0' && wParam <= '9';
}

} // namespace

CExtGridInplaceEditIPAddress::CExtGridInplaceEditIPAddress(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell,
                                                           LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                           LONG nRowNo, INT nColType, INT nRowType,
                                                           const RECT& rcCellExtra, const RECT& rcCell,
                                                           const RECT& rcEditor, LONG nLastEditedColNo,
                                                           LONG nLastEditedRowNo)
    : CExtGIE<CIPAddressCtrl>(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                              nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo)
{}

CExtGridInplaceEditIPAddress::~CExtGridInplaceEditIPAddress()
{
    // An editor made later may have taken the pointer over, so it is cleared only when it still
    // names this object.
    if (g_pActive == this)
        g_pActive = nullptr;
}

COLORREF CExtGridInplaceEditIPAddress::QueryEditorBkColor() const
{
    return COLORREF(-1);
}

bool CExtGridInplaceEditIPAddress::CreateEditor()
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

    // Wide and high enough for the sample text, then moved (not resized)
    // inside the grid's client area.
    CRect rcEditor(m_rcEditor);
    {
        CClientDC dc(CWnd::FromHandle(pGrid->GetSafeHwnd()));
        CRect rcText(0, 0, 0, 0);
        MeasureTextRectEx(rcText, 3, 0, &dc, m_hFont, "   000 . 000 . 000 . 000   ", DT_CALCRECT | DT_SINGLELINE);
        if (rcEditor.Width() < rcText.Width())
            rcEditor.right = rcEditor.left + rcText.Width();
        if (rcEditor.Height() < rcText.Height() + 2)
            rcEditor.bottom = rcEditor.top + rcText.Height() + 2;
    }
    CRect rcClient;
    ::GetClientRect(pGrid->GetSafeHwnd(), &rcClient);
    // Example: a cell at 100..180 with a sample text 150 wide gives 100..250; a client area ending
    // at 220 then moves it by -30 to 70..220. The left and top edges are checked last, so an
    // editor larger than the client area keeps its left and top in view.
    if (rcEditor.right > rcClient.right)
        rcEditor.OffsetRect(rcClient.right - rcEditor.right, 0);
    if (rcEditor.left < rcClient.left)
        rcEditor.OffsetRect(rcClient.left - rcEditor.left, 0);
    if (rcEditor.bottom > rcClient.bottom)
        rcEditor.OffsetRect(0, rcClient.bottom - rcEditor.bottom);
    if (rcEditor.top < rcClient.top)
        rcEditor.OffsetRect(0, rcClient.top - rcEditor.top);
    // The adjusted rectangle is kept because the later calls to the cell pass it on.
    m_rcEditor = rcEditor;

    // While this flag is set, WindowProc does not take a lost focus or a cancelled mode as the end
    // of editing. Both can occur below, when the control is disabled or the focus moves on to a
    // field.
    SetCreating(true);
    if (!Create(WS_CHILD | WS_VISIBLE, m_rcEditor, CWnd::FromHandle(pGrid->GetSafeHwnd()), kInplaceAddressId))
    {
        delete this;
        return false;
    }
    SendMessage(WM_SETFONT, WPARAM(m_hFont), TRUE);
    if (bReadOnly || (cell.GetStyle() & EGCS_READ_ONLY) != 0)
        EnableWindow(FALSE);
    DWORD dwAddress = 0;
    if (!cell.IsEmpty() && !cell.IsUndefined())
        if (const auto* pAddressCell = dynamic_cast<const CExtGridCellIPAddress*>(&cell))
            dwAddress = pAddressCell->GetAddress();
    m_dwAddressPrevious = m_dwAddressInitial = dwAddress;
    SendMessage(IPM_SETADDRESS, 0, LPARAM(dwAddress));

    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    SetFocus();
    SetCreating(false);
    // Must be set before the fields are subclassed: FieldWindowProc serves the fields through this
    // pointer and answers 0 without it. For the same reason each handle is stored before its
    // procedure is replaced.
    g_pActive = this;
    HWND hWndField = ::GetWindow(m_hWnd, GW_CHILD);
    for (int i = 0; i < 4 && hWndField != nullptr; ++i, hWndField = ::GetWindow(hWndField, GW_HWNDNEXT))
    {
        m_arrFields[i] = hWndField;
        m_arrFieldProcs[i] = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hWndField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FieldWindowProc)));
    }
    return true;
}

bool CExtGridInplaceEditIPAddress::AskCellToValidate(DWORD dwInitial, DWORD dwPrevious, DWORD& dwNew, bool bEndEdit)
{
    return m_pCell->OnValidateEditedIPAddress(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo,
                                              m_nColType, m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, dwInitial,
                                              dwPrevious, dwNew, bEndEdit);
}

// The cell is called for a cancelled edit too, with bSave false and the last accepted address.
// Destroying the window comes last, since the editor may be gone afterwards and callers must not
// touch it.
void CExtGridInplaceEditIPAddress::ApplyValue(bool bSave, UINT nKey)
{
    m_pWndGrid->SetLastEditKey(int(nKey));
    m_pCell->ApplyEditedIPAddress(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                                  m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, m_dwAddressPrevious, bSave);
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CExtGridInplaceEditIPAddress::EndEdit(bool bSave, UINT nKey)
{
    if (!BeginEnding())
        return false;
    if (bSave)
    {
        DWORD dwAddress = 0;
        // A field left blank reads as 0. The cell gets the address by reference, so a value it
        // changes while accepting is the one that is stored.
        SendMessage(IPM_GETADDRESS, 0, LPARAM(&dwAddress));
        if (AskCellToValidate(m_dwAddressInitial, m_dwAddressPrevious, dwAddress, true))
            m_dwAddressPrevious = dwAddress;
        else
            bSave = false;
    }
    ApplyValue(bSave, nKey);
    return true;
}

int CExtGridInplaceEditIPAddress::FieldIndex(HWND hWnd) const
{
    // Slots that were not filled are null, so a null handle must not be compared with them or it
    // would match.
    for (int i = 0; i < 4; ++i)
        if (hWnd != nullptr && m_arrFields[i] == hWnd)
            return i;
    return -1;
}

bool CExtGridInplaceEditIPAddress::IsOwnWindow(HWND hWnd) const
{
    // Null counts as outside: WM_KILLFOCUS passes it when no window of this thread receives the
    // focus.
    return hWnd != nullptr && (hWnd == m_hWnd || ::IsChild(m_hWnd, hWnd));
}

LRESULT CALLBACK CExtGridInplaceEditIPAddress::FieldWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CExtGridInplaceEditIPAddress* pEditor = g_pActive;
    if (pEditor == nullptr || pEditor->m_hWnd == nullptr)
        return 0;
    const int nField = pEditor->FieldIndex(hWnd);
    if (nField < 0)
        return 0;
    const WNDPROC pfnPrevious = pEditor->m_arrFieldProcs[nField];
    if (message == WM_GETDLGCODE)
        return kAddressFieldDlgCode;
    if (!::IsWindow(pEditor->m_hWnd))
        return ::CallWindowProc(pfnPrevious, hWnd, message, wParam, lParam);
    // Moving between the fields or to the control itself keeps the edit going; any other target
    // saves and ends it. The field's window may be destroyed by then, so its old procedure is not
    // called any more.
    if (message == WM_KILLFOCUS && !pEditor->IsOwnWindow(reinterpret_cast<HWND>(wParam)))
    {
        pEditor->EndEdit(true, 0);
        return 0;
    }
    if (message >= WM_KEYDOWN && message <= WM_UNICHAR && IsDigitKey(wParam))
    {
        const int nLength = ::GetWindowTextLength(hWnd);
        if (message == WM_KEYDOWN)
        {
            // A digit over a selection removes the selected text here, before its WM_CHAR arrives,
            // because WM_CHAR refuses a digit when three characters are present. With "192" fully
            // selected, pressing 7 first empties the field, and the character then makes it "7".
            // An empty field has nothing to remove.
            if (nLength < 1 || nLength > 3)
                return ::CallWindowProc(pfnPrevious, hWnd, message, wParam, lParam);
            int nStart = 0, nEnd = 0;
            ::SendMessage(hWnd, EM_GETSEL, WPARAM(&nStart), LPARAM(&nEnd));
            nStart = (nStart < 0 || nStart > nLength) ? nLength : nStart;
            nEnd = (nEnd < 0 || nEnd > nLength) ? nLength : nEnd;
            if (nStart != nEnd)
                ::CallWindowProc(pfnPrevious, hWnd, EM_REPLACESEL, FALSE, LPARAM(""));
            const int nCaret = std::min(nStart, nEnd);
            ::CallWindowProc(pfnPrevious, hWnd, EM_SETSEL, nCaret, nCaret);
            return 0;
        }
        if (message == WM_CHAR)
        {
            if (nLength >= 3)
                return 0;
            char szText[8] = {};
            ::GetWindowTextA(hWnd, szText, sizeof(szText));
            CString strText(szText);
            int nStart = 0, nEnd = 0;
            ::SendMessage(hWnd, EM_GETSEL, WPARAM(&nStart), LPARAM(&nEnd));
            nStart = (nStart < 0 || nStart > nLength) ? nLength : nStart;
            nEnd = (nEnd < 0 || nEnd > nLength) ? nLength : nEnd;
            if (nStart > nEnd)
                std::swap(nStart, nEnd);
            // The digit goes in at the caret: "19" with the caret at 1 and the key 2 gives "129"
            // and caret 2. "25" with a 6 at its end would be 256, so the field becomes "255" with
            // the caret at its end.
            strText = strText.Left(nStart) + CString(char(wParam)) + strText.Mid(nEnd);
            int nCaret = nStart + 1;
            if (std::atoi(strText) > 255)
            {
                strText = "255";
                nCaret = strText.GetLength();
            }
            ::SetWindowTextA(hWnd, strText);
            ::SendMessage(hWnd, EM_SETSEL, nCaret, nCaret);
            return 0;
        }
        return ::CallWindowProc(pfnPrevious, hWnd, message, wParam, lParam);
    }
    if (message == WM_KEYDOWN)
    {
        // Enter, Escape, Tab and the arrows reach the editor first.
        const HWND hWndEditor = pEditor->m_hWnd;
        ::SendMessage(hWndEditor, message, wParam, lParam);
        // The editor may have ended and deleted itself, so its pointer is only compared here, not
        // followed. If it is still active, the field also handles the key itself; an arrow that
        // does not leave the cell thus moves the caret.
        if (!::IsWindow(hWndEditor) || !::IsWindow(hWnd) || g_pActive != pEditor)
            return 0;
    }
    return ::CallWindowProc(pfnPrevious, hWnd, message, wParam, lParam);
}

LRESULT CExtGridInplaceEditIPAddress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pCell->OnEditorWindowProc(lResult, message, wParam, lParam, m_hWnd, m_pWndGrid, m_nVisibleColNo,
                                    m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType, m_nRowType, m_rcCellExtra,
                                    m_rcCell, m_rcEditor))
        return lResult;
    switch (message)
    {
    case WM_KILLFOCUS:
        if (IsCreating())
            break;
        if (::IsWindow(m_hWnd) && !IsOwnWindow(reinterpret_cast<HWND>(wParam)))
            EndEdit(true, 0);
        return 0;
    case WM_CANCELMODE:
        // Disabling a read-only editor while it is made cancels its modes.
        if (IsCreating())
            break;
        if (BeginEnding())
            ApplyValue(false, 0);
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam == 0 && BeginEnding())
            ApplyValue(false, 0);
        return 0;
    case WM_GETDLGCODE:
        return kAddressEditorDlgCode;
    case WM_DESTROY:
    {
        // Marks the end as begun even when the window is destroyed from outside, so that the focus
        // changes caused below cannot start another one.
        BeginEnding();
        if (g_pActive == this)
            g_pActive = nullptr;
        // The old procedure goes back before the field is destroyed. With g_pActive already
        // cleared, FieldWindowProc would answer 0 and the field would miss its own destroy
        // messages.
        for (int i = 0; i < 4; ++i)
        {
            if (m_arrFields[i] == nullptr || !::IsWindow(m_arrFields[i]))
                continue;
            ::SetWindowLongPtr(m_arrFields[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_arrFieldProcs[i]));
            ::DestroyWindow(m_arrFields[i]);
            m_arrFields[i] = nullptr;
        }
        if (const HWND hWndParent = ::GetParent(m_hWnd))
            ::SetFocus(hWndParent);
        break;
    }
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_TAB:
        {
            // Tab asks the grid's parent to move to the next control, or to the previous one with
            // Shift, unless the grid is itself a popup. Nothing is ended here: if the focus does
            // move, the field's WM_KILLFOCUS saves and ends the edit.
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
            // The address is saved before the arrow reaches the grid, because the callback runs
            // first inside GridEditorLeaveForNeighbour. The editor may be gone when that returns,
            // so the result is returned at once.
            if (GridEditorArrowMayLeave(m_pWndGrid, m_nColNo, m_nColType, m_nRowType, UINT(wParam), false))
                return GridEditorLeaveForNeighbour(m_hWnd, m_pWndGrid, UINT(wParam), lParam,
                                                   [this, wParam] { EndEdit(true, UINT(wParam)); });
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CExtGIE<CIPAddressCtrl>::WindowProc(message, wParam, lParam);
}

// ---- the address cell's editor ---------------------------------------------------------

HWND CExtGridCellIPAddress::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                        const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                        LONG nLastEditedRowNo)
{
    // Null tells the caller that no editor was opened.
    if (IsInvisible() || (GetStyle() & EGCS_NO_INPLACE_CONTROL) != 0 || pGrid == nullptr)
        return nullptr;
    return BeginCellInplaceEditor<CExtGridInplaceEditIPAddress>(*this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo,
                                                                nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                                rcEditor, nLastEditedColNo, nLastEditedRowNo);
}
