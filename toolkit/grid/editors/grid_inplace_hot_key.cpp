// The hot-key editor of grid cells: creation over the cell with the cell's
// combination, the end by focus loss, Enter or Escape, Tab to the dialog.
#include "toolkit/grid/editors/grid_inplace_hot_key.h"

#include "toolkit/grid/cells/grid_cell_text.h"

// Puts an edit control over a grid cell, lets the user press a key combination in it and hands the
// result back to the cell as one packed number. CreateEditor fills the control from the cell, and
// WindowProc then offers each message to the cell before acting on it, until the end begins. Focus
// loss and Enter validate and save; Escape, cancel mode and application deactivation discard.
// Every end passes BeginEnding once and finishes in ApplyValue, which destroys the window and with
// it this object, so no member may be touched afterwards.
IMPLEMENT_DYNAMIC(CExtGridInplaceHotKey, CExtEditHotKeyBase)

CExtGridInplaceHotKey::CExtGridInplaceHotKey(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell,
                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor, LONG nLastEditedColNo, LONG nLastEditedRowNo)
    : CExtGIE<CExtEditHotKeyBase>(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                  nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo)
{}

// The margins take the control's own background; COLORREF(-1) makes PaintMargins fall back to the
// grid's window colour.
COLORREF CExtGridInplaceHotKey::QueryEditorBkColor() const
{
    return GetBkColor();
}

// The key goes into bits 0 to 15 and the modifier flags into bits 16 to 23; the command is
// dropped. Ctrl+C, with key 0x43 and flags FVIRTKEY | FCONTROL = 0x09, gives 0x00090043.
DWORD CExtGridInplaceHotKey::HotKeyFromAccel(const ACCEL& accel)
{
    return DWORD(accel.key) | (DWORD(accel.fVirt) << 16);
}

// The reverse of HotKeyFromAccel: 0x00090043 gives flags 0x09 and key 0x43. Bits 24 to 31 are
// ignored, and 0 gives an accelerator without a key.
ACCEL CExtGridInplaceHotKey::AccelFromHotKey(DWORD dwHotKey)
{
    ACCEL accel;
    accel.fVirt = static_cast<BYTE>((dwHotKey >> 16) & 0xFF);
    accel.key = static_cast<WORD>(dwHotKey & 0xFFFF);
    accel.cmd = 0;
    return accel;
}

// Each false return has already deleted the editor, because without an attached window
// PostNcDestroy never runs to do it. The caller must not use the pointer after false.
bool CExtGridInplaceHotKey::CreateEditor()
{
    CExtGridWnd* pGrid = m_pWndGrid;
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr || !::IsWindow(pGrid->GetSafeHwnd()))
    {
        delete this;
        return false;
    }
    CExtGridCell& cell = *m_pCell;
    const DWORD dwAreaFlags = GridHitFlagsFromAreaTypes(m_nColType, m_nRowType);

    // The font: the cell's, the grid's, the stock GUI font; the editor keeps
    // a copy of its own.
    bool bDeleteFont = false;
    HFONT hFont = cell.OnQueryFont(pGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType, m_nRowType,
                                   dwAreaFlags, bDeleteFont);
    if (hFont == nullptr)
    {
        // The grid's font and the stock font are only borrowed, so the delete flag must not carry
        // over to them.
        bDeleteFont = false;
        hFont = CellGridBase(pGrid)->GetItemFont();
    }
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA lf = {};
    const bool bGotFont = hFont != nullptr && ::GetObjectA(hFont, sizeof(lf), &lf) != 0;
    // The description is already in lf, so a font that the cell made for this call can go before
    // the copy is created.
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
    // Colour 0 of the cell wins over colour 1, and both win over what QueryEditorTextOptions
    // returned.
    if (cell.GetTextColorAt(0) != COLORREF(-1))
        clrText = cell.GetTextColorAt(0);
    else if (cell.GetTextColorAt(1) != COLORREF(-1))
        clrText = cell.GetTextColorAt(1);
    if (cell.GetBackColorAt(0) != COLORREF(-1))
        clrBack = cell.GetBackColorAt(0);
    else if (cell.GetBackColorAt(1) != COLORREF(-1))
        clrBack = cell.GetBackColorAt(1);
    else if (bReadOnly)
        clrBack = CellGridColor(pGrid, COLOR_WINDOW);
    if (clrText != COLORREF(-1))
        SetTextColor(clrText);
    if (clrBack != COLORREF(-1))
        SetBkColor(clrBack);

    DWORD dwStyle = WS_CHILD;
    if ((nLayout & DT_WORDBREAK) != 0 || (cell.GetStyleEx() & (EGCSEX_WRAP_WORDS | EGCSEX_MULTILINE_NO_WRAP)) != 0)
        dwStyle |= ES_MULTILINE | ES_AUTOVSCROLL;
    else
        dwStyle |= ES_AUTOHSCROLL;
    // Right alignment is tested before centre; with neither flag the text stays left.
    if ((nLayout & DT_RIGHT) != 0)
        dwStyle |= ES_RIGHT;
    else if ((nLayout & DT_CENTER) != 0)
        dwStyle |= ES_CENTER;
    if ((cell.GetStyle() & EGCS_READ_ONLY) != 0 || bReadOnly)
        dwStyle |= ES_READONLY;
    if (bHiddenChars)
        dwStyle |= ES_PASSWORD;

    SetCreating(true);
    // The window starts hidden and is a plain EDIT until it is subclassed, so its first
    // WM_NCCALCSIZE misses the margins of CExtGIE. SWP_FRAMECHANGED below has them calculated
    // before the editor is shown.
    const HWND hWndEdit = ::CreateWindowExA(0, "EDIT", "", dwStyle, m_rcEditor.left, m_rcEditor.top,
                                            m_rcEditor.right - m_rcEditor.left, m_rcEditor.bottom - m_rcEditor.top,
                                            pGrid->GetSafeHwnd(), nullptr, ::GetModuleHandle(nullptr), nullptr);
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
    // The control uses the font without owning it; m_hFont lives until the destructor, which runs
    // after the window is gone.
    SendMessage(WM_SETFONT, WPARAM(m_hFont), TRUE);
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);

    // An empty or undefined cell, or one of another class, starts the editor with 0, no
    // combination.
    DWORD dwHotKey = 0;
    const CExtGridCellHotKey* pHotKeyCell = DYNAMIC_DOWNCAST(CExtGridCellHotKey, m_pCell);
    if (pHotKeyCell != nullptr && !cell.IsEmpty() && !cell.IsUndefined())
        dwHotKey = pHotKeyCell->GetHotKey();
    // The initial value stays fixed while the previous one moves on with each accepted value.
    m_dwHotKeyPrevious = m_dwHotKeyInitial = dwHotKey;
    SetAccel(AccelFromHotKey(m_dwHotKeyInitial));

    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    ::SetFocus(m_hWnd);
    SetCreating(false);
    return true;
}

// The cell may replace the combination through the reference, and the replaced value is what gets
// stored. It may also destroy the window, and so this object, during the call; hence the handle is
// kept in a local and checked before the member is written.
bool CExtGridInplaceHotKey::ValidateValue(bool bEndEdit)
{
    const HWND hWnd = m_hWnd;
    DWORD dwHotKey = HasKey() ? HotKeyFromAccel(GetAccelRef()) : 0;
    const bool bValid = AskCellToValidate(m_dwHotKeyInitial, m_dwHotKeyPrevious, dwHotKey, bEndEdit);
    if (bValid && hWnd != nullptr && ::IsWindow(hWnd))
        m_dwHotKeyPrevious = dwHotKey;
    return bValid;
}

// False means that an end was already running. True means that this call ended the editor, not
// that the value was saved.
bool CExtGridInplaceHotKey::EndEdit(bool bSave, UINT nKey)
{
    if (!BeginEnding())
        return false;
    const HWND hWnd = m_hWnd;
    if (bSave)
    {
        const bool bValid = ValidateValue(true);
        // Validation may have closed the window and deleted the editor, so nothing is left to
        // apply.
        if (hWnd == nullptr || !::IsWindow(hWnd))
            return true;
        // A refused value does not keep the editor open; it closes without saving.
        bSave = bValid;
    }
    ApplyValue(bSave, nKey);
    return true;
}

// Hands over m_dwHotKeyPrevious, the last accepted value, and not what the control shows, so
// ValidateValue must run before a save. The ending bit must be set first, since DestroyWindow can
// bring a WM_KILLFOCUS that would otherwise start a second end.
void CExtGridInplaceHotKey::ApplyValue(bool bSave, UINT nKey)
{
    const HWND hWnd = m_hWnd;
    m_pWndGrid->SetLastEditKey(int(nKey));
    m_pCell->ApplyEditedHotKey(hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                               m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, m_dwHotKeyPrevious, bSave);
    if (hWnd != nullptr && ::IsWindow(hWnd))
        ::DestroyWindow(hWnd);
}

bool CExtGridInplaceHotKey::AskCellToValidate(DWORD dwHotKeyInitial, DWORD dwHotKeyPrevious, DWORD& dwHotKeyNew,
                                              bool bEndEdit)
{
    return m_pCell->OnValidateEditedHotKey(m_hWnd, m_pWndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo,
                                           m_nColType, m_nRowType, m_rcCellExtra, m_rcCell, m_rcEditor, dwHotKeyInitial,
                                           dwHotKeyPrevious, dwHotKeyNew, bEndEdit);
}

LRESULT CExtGridInplaceHotKey::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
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
    // Focus loss during an end that is already running goes on to the base class.
    case WM_KILLFOCUS:
        if (BeginEnding())
        {
            const HWND hWnd = m_hWnd;
            const bool bValid = ValidateValue(true);
            if (hWnd != nullptr && ::IsWindow(hWnd))
                ApplyValue(bValid, 0);
            return 0;
        }
        break;
    // Activation is swallowed; deactivation closes the editor without asking the cell to validate.
    case WM_ACTIVATEAPP:
        if (wParam != 0)
            return 0;
        if (BeginEnding())
        {
            ApplyValue(false, 0);
            return 0;
        }
        break;
    case WM_CANCELMODE:
        if (BeginEnding())
        {
            ApplyValue(false, 0);
            return 0;
        }
        break;
    // Keeps a dialog from taking Tab, Enter, Escape and the arrows before WM_KEYDOWN arrives here.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_TAB:
        {
            const HWND hWndParent = ::GetParent(m_hWnd);
            // Tab moves on only from a grid that is not a popup: the grid's parent is told to
            // focus the next control, or the previous one with Shift. Tab is consumed in either
            // case.
            if (hWndParent != nullptr && (::GetWindowLong(hWndParent, GWL_STYLE) & WS_POPUP) == 0)
            {
                const HWND hWndDialog = ::GetParent(hWndParent);
                if (hWndDialog != nullptr)
                    ::SendMessage(hWndDialog, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            }
            return 0;
        }
        case VK_RETURN:
            // In a wrapping or multiline cell Ctrl+Enter goes to the control instead of ending the
            // edit.
            if ((m_pCell->GetStyleEx() & (EGCSEX_WRAP_WORDS | EGCSEX_MULTILINE_NO_WRAP)) != 0 &&
                ::GetKeyState(VK_CONTROL) < 0)
                break;
            EndEdit(true, VK_RETURN);
            return 0;
        case VK_ESCAPE:
            if (BeginEnding())
                ApplyValue(false, VK_ESCAPE);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CExtGIE<CExtEditHotKeyBase>::WindowProc(message, wParam, lParam);
}
