// The text editor of grid cells: creation over the cell, the text changes
// checked with the cell, auto-size, the keys that end editing or leave for
// the neighbour cell, and the end of editing.
#include "toolkit/grid/editors/grid_inplace_edit.h"

#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CExtGridInplaceEdit, CExtEditBase)

namespace {

// Either bit makes the editor multi-line. The same mask decides whether Ctrl+Enter stays in the
// text and whether the editor may change its height.
constexpr DWORD INPLACE_EDIT_MULTILINE_BITS = EGCSEX_WRAP_WORDS | EGCSEX_MULTILINE_NO_WRAP;
// Six spaces added to the text when it is measured, which leaves room to type beyond its end.
constexpr LPCSTR INPLACE_EDIT_GROW_SPACES = "      ";

CString InplaceEditWindowText(HWND hWnd)
{
    // The length excludes the terminating null, hence the extra character in the buffer and in the
    // count.
    const int nLength = ::GetWindowTextLength(hWnd);
    CString strText;
    if (nLength > 0)
    {
        ::GetWindowText(hWnd, strText.GetBuffer(nLength + 1), nLength + 1);
        strText.ReleaseBuffer();
    }
    return strText;
}

} // namespace

CExtGridInplaceEdit::CExtGridInplaceEdit(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                                         LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                         const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                         LONG nLastEditedColNo, LONG nLastEditedRowNo)
    : CExtGIE<CExtEditBase>(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                            rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo),
      m_strWndClassName(_T("EDIT"))
{
    if ((cell.GetStyleEx() & EGCSEX_EDITOR_NO_SELECT) != 0)
        m_nInplaceEditFlags |= IEF_NO_SELECT_ALL;
}

CExtGridInplaceEdit::~CExtGridInplaceEdit() = default;

COLORREF CExtGridInplaceEdit::QueryEditorBkColor() const
{
    return GetBkColor();
}

HWND CExtGridInplaceEdit::CreateInplaceWindow(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                                              DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                                              HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                             hMenu, hInstance, lpParam);
}

// Works in a fixed order: font, colours, style, window, text and selection, and only then shows
// the window and gives it the focus. Each failure path deletes the object and returns false, so it
// must come from new and must not be used after a failure.
bool CExtGridInplaceEdit::CreateEditor()
{
    CExtGridWnd* pGrid = m_pWndGrid;
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr || !::IsWindow(pGrid->GetSafeHwnd()))
    {
        delete this;
        return false;
    }
    CExtGridCell& cell = *m_pCell;
    const DWORD dwAreaFlags = GridHitFlagsFromAreaTypes(m_nColType, m_nRowType);

    // The font: the cell's, the grid's, the stock GUI font, the system font;
    // the editor keeps a copy of its own.
    bool bDeleteFont = false;
    // bDeleteFont tells whether the returned font has to be deleted here. The fallback fonts are
    // not owned by the editor, so the flag is cleared before they are used.
    HFONT hFont = cell.OnQueryFont(pGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType, m_nRowType,
                                   dwAreaFlags, bDeleteFont);
    if (hFont == nullptr)
    {
        bDeleteFont = false;
        hFont = CellGridBase(pGrid)->GetItemFont();
    }
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    if (hFont == nullptr)
    {
        delete this;
        return false;
    }
    LOGFONTA lf = {};
    // The description has to be read before the cell's font is deleted; m_hFont is built from it
    // and does not depend on the source font's lifetime.
    const bool bGotFont = ::GetObjectA(hFont, sizeof(lf), &lf) != 0;
    if (bDeleteFont)
        ::DeleteObject(hFont);
    m_hFont = bGotFont ? ::CreateFontIndirectA(&lf) : nullptr;
    if (m_hFont == nullptr)
    {
        delete this;
        return false;
    }

    const UINT nLayout = cell.QueryValueAlignClass(m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                                                   m_nRowType, dwAreaFlags, 0, true, true, true);
    bool bReadOnly = false, bHiddenChars = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    cell.QueryEditorTextOptions(pGrid, nullptr, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                                m_nRowType, dwAreaFlags, bReadOnly, bHiddenChars, clrBack, clrText);
    // Picks the first colour that is set, with -1 meaning unset: the cell's colour 0, its colour
    // 1, a grid colour if bReadOnly is true, else the colour from the options. With both cell
    // colours at -1 and bReadOnly true, the text takes COLOR_BTNSHADOW even if the options
    // supplied a text colour.
    const auto fnColor = [&](COLORREF clr0, COLORREF clr1, int nReadOnlyIndex, COLORREF clrOption) {
        if (clr0 != COLORREF(-1))
            return clr0;
        if (clr1 != COLORREF(-1))
            return clr1;
        if (bReadOnly)
            return CellGridColor(pGrid, nReadOnlyIndex);
        return clrOption;
    };
    clrText = fnColor(cell.GetTextColorAt(0), cell.GetTextColorAt(1), COLOR_BTNSHADOW, clrText);
    clrBack = fnColor(cell.GetBackColorAt(0), cell.GetBackColorAt(1), COLOR_WINDOW, clrBack);
    if (clrText != COLORREF(-1))
        SetTextColor(clrText);
    if (clrBack != COLORREF(-1))
        SetBkColor(clrBack);

    // Without WS_VISIBLE the window stays hidden until text, font and selection are in place. A
    // multi-line edit without ES_AUTOHSCROLL wraps its lines at the window's width.
    DWORD dwStyle = WS_CHILD;
    if ((nLayout & DT_WORDBREAK) != 0 || (cell.GetStyleEx() & INPLACE_EDIT_MULTILINE_BITS) != 0)
        dwStyle |= ES_MULTILINE | ES_AUTOVSCROLL;
    else
        dwStyle |= ES_AUTOHSCROLL;
    if ((nLayout & DT_RIGHT) != 0)
        dwStyle |= ES_RIGHT;
    else if ((nLayout & DT_CENTER) != 0)
        dwStyle |= ES_CENTER;
    if ((cell.GetStyle() & EGCS_READ_ONLY) != 0 || bReadOnly)
        dwStyle |= ES_READONLY;
    if (bHiddenChars)
        dwStyle |= ES_PASSWORD;

    // The text editor always lies in the grid window.
    SetCreating(true);
    const HWND hWndEdit = CreateInplaceWindow(
        0, LPCSTR(m_strWndClassName), "", dwStyle, m_rcEditor.left, m_rcEditor.top, m_rcEditor.right - m_rcEditor.left,
        m_rcEditor.bottom - m_rcEditor.top, pGrid->GetSafeHwnd(), nullptr, ::GetModuleHandle(nullptr), nullptr);
    if (hWndEdit == nullptr)
    {
        delete this;
        return false;
    }
    if (!SubclassWindow(hWndEdit))
    {
        ::DestroyWindow(hWndEdit);
        delete this;
        return false;
    }
    // The cast to BYTE keeps a character above 127 from being sign-extended.
    if (bHiddenChars)
        SendMessage(EM_SETPASSWORDCHAR, WPARAM(BYTE(cell.GetPasswordChar())), 0);
    // Three texts are kept: m_strTextInitial is the cell's editing text, m_strTextPrevious the
    // last accepted one and m_strTextShown what the control gives back. The creating flag lets the
    // WM_SETTEXT sent here pass WindowProc without validation.
    cell.GetTextForEditing(m_strTextPrevious);
    m_strTextInitial = m_strTextPrevious;
    if (!m_strTextPrevious.IsEmpty())
        ::SetWindowText(m_hWnd, m_strTextPrevious);
    SendMessage(WM_SETFONT, WPARAM(m_hFont), TRUE);
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);

    // Unless selection is switched off altogether, the caret follows the direction of arrival
    // within the row. For an editor in column 5, last editing in column 4 puts it at the start,
    // and in column 6 at the end. From elsewhere the whole text is selected, unless
    // IEF_NO_SELECT_ALL is set.
    bool bScrollCaret = true;
    if ((m_nInplaceEditFlags & IEF_NO_SELECTION) != 0)
        SendMessage(EM_SETSEL, WPARAM(-1), LPARAM(-1));
    else if (m_nLastEditedRowNo == m_nRowNo && m_nLastEditedColNo == m_nColNo - 1)
        SendMessage(EM_SETSEL, 0, 0);
    else if (m_nLastEditedRowNo == m_nRowNo && m_nLastEditedColNo == m_nColNo + 1)
    {
        // Coming from the right, the caret stands at the end of the text.
        const int nLength = ::GetWindowTextLength(m_hWnd);
        SendMessage(EM_SETSEL, WPARAM(nLength), LPARAM(nLength));
    }
    else if ((m_nInplaceEditFlags & IEF_NO_SELECT_ALL) != 0)
        bScrollCaret = false;
    else
        SendMessage(EM_SETSEL, 0, LPARAM(-1));
    if (bScrollCaret)
        SendMessage(EM_SCROLLCARET, 0, 0);
    // Read back from the control, which may not hold the text exactly as it was set. ValidateValue
    // and ApplyValue compare with it to recognise an unchanged editor.
    m_strTextShown = InplaceEditWindowText(m_hWnd);

    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    ::SetFocus(m_hWnd);
    SetCreating(false);
    return true;
}

// Returns false when BeginEnding refuses, for instance because the ending is already under way. A
// refused text does not hold the editor open; it closes as on a cancel.
bool CExtGridInplaceEdit::EndEdit(bool bSave, UINT nKey)
{
    if (!BeginEnding())
        return false;
    const HWND hWnd = m_hWnd;
    if (bSave)
    {
        // The cell's check can destroy the window, and this object with it. The local handle is
        // tested afterwards, and if the window is gone the method returns without touching a
        // member.
        const bool bValid = ValidateValue(true);
        if (hWnd == nullptr || !::IsWindow(hWnd))
            return true;
        bSave = bValid;
    }
    ApplyValue(bSave, nKey);
    return true;
}

bool CExtGridInplaceEdit::ValidateValue(bool bEndEdit)
{
    // The cell works on local copies, which stay valid even if its handler destroys the editor and
    // its members.
    const HWND hWnd = m_hWnd;
    CString strText = InplaceEditWindowText(hWnd);
    const CString strInitial = m_strTextInitial, strPrevious = m_strTextPrevious;
    // The text as it was shown at the start is the cell's own value: it is
    // never refused (a date before 1900 shown as a date the cell would not
    // read back kept the editor open when the focus left it).
    if (bEndEdit && strText == m_strTextShown)
    {
        m_strTextPrevious = strText;
        return true;
    }
    const bool bValid = AskCellToValidate(strInitial, strPrevious, strText, bEndEdit);
    // A refused text leaves m_strTextPrevious at the last accepted one. The cell gets strText by
    // reference, so its corrections are stored as well.
    if (bValid && hWnd != nullptr && ::IsWindow(hWnd))
        m_strTextPrevious = strText;
    return bValid;
}

// Hands the last accepted text to the cell, on a cancel too, with bSave false. If the cell's text
// is A and the control showed it as B, a save with m_strTextPrevious equal to B delivers A; a
// different text is delivered as it stands.
void CExtGridInplaceEdit::ApplyValue(bool bSave, UINT nKey)
{
    const HWND hWnd = m_hWnd;
    m_pWndGrid->SetLastEditKey(int(nKey));
    // The window's text as it was shown at the start stands for the cell's
    // editing text: an editor that could not show the text whole (a line
    // break in a one-line edit) closed without a change keeps the value.
    const CString strText = bSave && m_strTextPrevious == m_strTextShown ? m_strTextInitial : m_strTextPrevious;
    m_pCell->ApplyEditedText(hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                             m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, strText, bSave);
    if (hWnd != nullptr && ::IsWindow(hWnd))
        ::DestroyWindow(hWnd);
}

bool CExtGridInplaceEdit::AskCellToValidate(LPCTSTR pszTextInitial, LPCTSTR pszTextPrevious, CString& strTextNew,
                                            bool bEndEdit)
{
    return m_pCell->OnValidateEditedText(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo,
                                         m_nColType, m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor,
                                         pszTextInitial != nullptr ? pszTextInitial : _T(""),
                                         pszTextPrevious != nullptr ? pszTextPrevious : _T(""), strTextNew, bEndEdit);
}

// The current text given here is the last accepted one, not a fresh reading of the window.
void CExtGridInplaceEdit::GetEditedTexts(CString& strTextCurrent, CString& strTextInitial) const
{
    strTextCurrent = m_strTextPrevious;
    strTextInitial = m_strTextInitial;
}

LRESULT CExtGridInplaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cell sees messages first and can consume them. Once ending has begun it is skipped, so
    // the messages caused by closing the window do not reach it.
    if (!IsEnding())
    {
        LRESULT lResult = 0;
        if (m_pCell->OnEditorWindowProc(lResult, message, wParam, lParam, m_hWnd, m_pWndGrid, m_nVisibleColNo,
                                        m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType, m_nRowType, m_rcCellExtra,
                                        m_rcCell, m_rcEditor))
            return lResult;
    }
    switch (message)
    {
    // Losing the focus commits. When it is lost because EndEdit is destroying the window,
    // BeginEnding refuses and nothing is applied twice.
    case WM_KILLFOCUS:
        EndEdit(true, 0);
        return 0;
    case WM_CANCELMODE:
        EndEdit(false, 0);
        return 0;
    case WM_DESTROY:
        // Destroyed by someone else: nothing is applied any more (the focus
        // that leaves a dying window ends nothing).
        BeginEnding();
        break;
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            EndEdit(false, 0);
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    // The tab character is swallowed; a multi-line edit would otherwise insert it.
    case WM_CHAR:
        if (wParam == VK_TAB)
            return 0;
        return HandleTextChange(message, wParam, lParam, true);
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        // HandleTextChange undoes a refused change with EM_REPLACESEL, which comes back through
        // this procedure. The flag sends it on to the base class; validating it again would start
        // a nested change.
        if (IsCreating() || (m_nInplaceEditFlags & IEF_TEXT_CHANGING) != 0)
            break;
        return HandleTextChange(message, wParam, lParam, true);
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_RETURN:
            if ((m_pCell->GetStyleEx() & INPLACE_EDIT_MULTILINE_BITS) != 0 && ::GetKeyState(VK_CONTROL) < 0)
                return HandleTextChange(message, wParam, lParam, false);
            // In a read-only cell Enter closes the editor without saving.
            EndEdit((m_pCell->GetStyle() & EGCS_READ_ONLY) == 0, VK_RETURN);
            return 0;
        case VK_ESCAPE:
            EndEdit(false, VK_ESCAPE);
            return 0;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            // Only a plain arrow in the inner area, where both types are 0, may leave for another
            // cell. With Ctrl or Shift it acts within the text.
            if (m_nColType == 0 && m_nRowType == 0 && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0)
                return HandleNavigationKey(UINT(wParam), lParam);
            return HandleTextChange(message, wParam, lParam, false);
        default:
            // Key-downs are validated as well, because Delete changes the text without a WM_CHAR.
            return HandleTextChange(message, wParam, lParam, false);
        }
    default:
        break;
    }
    return CExtGIE<CExtEditBase>::WindowProc(message, wParam, lParam);
}

// Lets the control carry out the message first and asks the cell afterwards, putting back the
// saved text and selection on a refusal. If 12 with the caret at 2 becomes 12x and is refused, 12
// returns with the caret at 2.
LRESULT CExtGridInplaceEdit::HandleTextChange(UINT message, WPARAM wParam, LPARAM lParam, bool bResize)
{
    const HWND hWnd = m_hWnd;
    m_nInplaceEditFlags |= IEF_TEXT_CHANGING;
    const CString strSaved = InplaceEditWindowText(hWnd);
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessage(hWnd, EM_GETSEL, WPARAM(&dwStart), LPARAM(&dwEnd));
    const LRESULT lResult = CExtGIE<CExtEditBase>::WindowProc(message, wParam, lParam);
    // Both the base procedure and the validation can end the editor. The object may then be gone,
    // so these returns leave the flag alone.
    if (!::IsWindow(hWnd))
        return lResult;
    const bool bValid = ValidateValue(false);
    if (!::IsWindow(hWnd))
        return lResult;
    if (!bValid)
    {
        // The refused change is undone without flicker.
        ::SendMessage(hWnd, WM_SETREDRAW, FALSE, 0);
        ::SendMessage(hWnd, EM_SETSEL, 0, LPARAM(-1));
        ::SendMessage(hWnd, EM_REPLACESEL, FALSE, LPARAM(LPCTSTR(strSaved)));
        ::SendMessage(hWnd, EM_SETSEL, WPARAM(dwStart), LPARAM(dwEnd));
        ::SendMessage(hWnd, EM_SCROLLCARET, 0, 0);
        ::SendMessage(hWnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        ::UpdateWindow(hWnd);
    }
    // Runs after a possible undo, so the size follows the text that remains.
    if (bResize)
        ResizeToText();
    m_nInplaceEditFlags &= ~IEF_TEXT_CHANGING;
    return lResult;
}

// Fits the window to its text, growing or shrinking it, if the editor is a direct child of the
// grid window and the cell allows auto-size.
void CExtGridInplaceEdit::ResizeToText()
{
    CExtGridWnd* pGrid = m_pWndGrid;
    const HWND hWndGrid = pGrid->GetSafeHwnd();
    if (hWndGrid == nullptr || ::GetParent(m_hWnd) != hWndGrid || !m_pCell->IsEditorAutoSize())
        return;
    const CString strText = InplaceEditWindowText(m_hWnd) + INPLACE_EDIT_GROW_SPACES;
    bool bDeleteFont = false;
    HFONT hFont = m_pCell->OnQueryFont(pGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                                       m_nRowType, 0, bDeleteFont);
    if (hFont == nullptr)
    {
        bDeleteFont = false;
        hFont = CellGridBase(pGrid)->GetItemFont();
    }
    CRect rcText;
    {
        // The inner block releases the device context before the font used with it is deleted.
        CClientDC dc(pGrid);
        MeasureTextRectEx(rcText, 3, 0, &dc, hFont, strText, 0);
    }
    if (bDeleteFont)
        ::DeleteObject(hFont);
    CRect rcClient, rcWnd;
    ::GetClientRect(hWndGrid, &rcClient);
    ::GetWindowRect(m_hWnd, &rcWnd);
    ::MapWindowPoints(nullptr, hWndGrid, reinterpret_cast<POINT*>(&rcWnd), 2);
    CRect rcNew(rcWnd);
    if (rcText.Width() != rcWnd.Width())
    {
        // The limits apply in turn, so the initial width wins over the client edge. With left 100,
        // text width 80, client right 150 and initial width 60, right goes from 180 to 150 and
        // ends at 160.
        rcNew.right = std::min(rcNew.left + rcText.Width(), rcClient.right);
        rcNew.right = std::max(rcNew.right, rcNew.left + (m_rcEditorInitial.right - m_rcEditorInitial.left));
    }
    if ((m_pCell->GetStyleEx() & INPLACE_EDIT_MULTILINE_BITS) != 0 && rcText.Height() + 4 != rcWnd.Height())
    {
        rcNew.bottom = std::min(rcNew.top + rcText.Height() + 4, rcClient.bottom);
        rcNew.bottom = std::max(rcNew.bottom, rcNew.top + (m_rcEditorInitial.bottom - m_rcEditorInitial.top));
    }
    if (rcNew == rcWnd)
        return;
    // Keeps the rectangle passed to the cell current, while m_rcEditorInitial stays unchanged as
    // the lower bound for later calls.
    m_rcEditor = rcNew;
    ::MoveWindow(m_hWnd, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(), TRUE);
    // The grid repaints what the editor no longer covers: an editor whose
    // painting is held (WM_SETREDRAW off while a key goes in) counts as
    // hidden, and moving it uncovers nothing by itself.
    const HRGN hUncovered = ::CreateRectRgnIndirect(&rcWnd);
    const HRGN hCovered = ::CreateRectRgnIndirect(&rcNew);
    // hUncovered becomes the old rectangle minus the new one. When the editor only grows, nothing
    // is left and the grid is not invalidated.
    if (hUncovered != nullptr && hCovered != nullptr &&
        ::CombineRgn(hUncovered, hUncovered, hCovered, RGN_DIFF) != NULLREGION)
        ::InvalidateRgn(hWndGrid, hUncovered, FALSE);
    if (hUncovered != nullptr)
        ::DeleteObject(hUncovered);
    if (hCovered != nullptr)
        ::DeleteObject(hCovered);
}

// Decides whether a plain arrow stays in the text, by way of HandleTextChange, or ends editing and
// goes on to the parent. Up and Down do not look at the caret; they depend on bit 0x40 and the
// vertical scroll mode alone.
LRESULT CExtGridInplaceEdit::HandleNavigationKey(UINT nKey, LPARAM lParam)
{
    CExtGridWnd* pGrid = m_pWndGrid;
    const DWORD dwEditing = pGrid->GetBehaviourWord();
    const bool bHorz = nKey == VK_LEFT || nKey == VK_RIGHT;
    if (bHorz)
    {
        if ((dwEditing & 0x20) == 0 || pGrid->GetScrollModeH() == 3)
            return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessage(m_hWnd, EM_GETSEL, WPARAM(&dwStart), LPARAM(&dwEnd));
        // With a selection the arrow stays in the text, where it collapses the selection.
        if (dwStart != dwEnd)
            return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);
        // Left leaves only from caret position 0, and not from column 0.
        if (nKey == VK_LEFT && (dwStart != 0 || m_nColNo == 0))
            return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);
        if (nKey == VK_RIGHT)
        {
            LONG nCount = 0;
            if (m_nColType < 0)
                nCount = pGrid->GetLeftOuterColumnCount();
            else if (m_nColType > 0)
                nCount = pGrid->GetRightOuterColumnCount();
            else
                nCount = pGrid->GetColumnCount();
            // Right leaves only from the end of the text, and not from the last column. With 5
            // characters, the caret at 5 and 4 columns, column 2 leaves and column 3 stays.
            if (LONG(dwStart) < ::GetWindowTextLength(m_hWnd) || m_nColNo >= nCount - 1)
                return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);
        }
    }
    else if ((dwEditing & 0x40) == 0 || pGrid->GetScrollModeV() == 3)
        return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);

    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return 0;
    // Both handles are copied because EndEdit can delete this object; after that call only locals
    // are used.
    const HWND hWndSelf = m_hWnd;
    const HWND hWndGrid = pGrid->GetSafeHwnd();
    EndEdit(true, nKey);
    // The object may be gone from here on.
    const LRESULT lResult = ::SendMessage(hWndParent, WM_KEYDOWN, nKey, lParam);
    // One high bit per direction suppresses the restart. Otherwise editing resumes only if the
    // grid window exists and still maps to the same object, and the old editor's window is gone.
    const bool bNoRestart = bHorz ? (dwEditing & 0x40000000) != 0 : (dwEditing & 0x80000000) != 0;
    if (!bNoRestart && hWndGrid != nullptr && ::IsWindow(hWndGrid) && !::IsWindow(hWndSelf) &&
        CWnd::FromHandlePermanent(hWndGrid) == pGrid)
        pGrid->EditCell(-1, -1, 0, 0, true, nullptr);
    return lResult;
}
