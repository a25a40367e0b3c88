// CExtGridWnd's in-place editing: opening the cell's editor, its start text,
// the editing loop with its ending messages and the clipboard keys inside
// the editor, and the end of editing.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/base/idle_updates.h"

#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/grid_cell_family.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <commctrl.h>

// Opens an editor window over a grid cell and runs a nested message loop until that edit ends.
// BeginInplaceEdit checks the area and the cell, has the cell create the window and feeds it the
// start text. The loop then offers each queued message to a hook, to the ending test and to the
// clipboard keys before the pump gets it. g_pActiveEditCell is the state shared with that loop:
// clearing it stops the loop, and a nested call that sets it moves the loop on to another cell.
// The hooks at the end are defaults which accept what was entered and report a saved edit through
// OnInplaceEditCommitted.
CExtGridCell* CExtGridWnd::g_pActiveEditCell = nullptr;

namespace {

bool IsEditKeyDown(UINT nMessage)
{
    return nMessage == WM_KEYDOWN || nMessage == WM_SYSKEYDOWN;
}

// IsChild is false for the window itself, hence the separate comparison. A null window never
// matches, so a message without a window counts as outside.
bool IsWindowOrChildOf(HWND hWnd, HWND hWndParent)
{
    return hWnd != nullptr && (hWnd == hWndParent || ::IsChild(hWndParent, hWnd));
}

} // namespace

// An override that returns true takes the message away from the loop. With bRemove left true the
// loop then removes it from the queue; an override that sets bRemove to false must have removed it
// itself, or the loop peeks at the same message again.
bool CExtGridWnd::HookEditLoopMessage(int, int, int, int, int, int, const RECT&, const RECT&, const RECT&,
                                      CExtGridCell*, HWND, const MSG&, bool&)
{
    return false;
}

// With no editor open it returns after the whole edit is over. With one open and bReplaceActive
// set it returns at once, and the loop already running goes on with the new editor. False means
// that no editor window was opened, even where a list was dropped down instead.
bool CExtGridWnd::BeginInplaceEdit(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType, int nRowType,
                                   const RECT& rcItem, const RECT& rcCell, const RECT& rcEditorIn, bool bReplaceActive,
                                   LPCTSTR pszText, HWND hWndParent)
{
    if (CExtGridBaseWnd::BeginInplaceEdit(nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem, rcCell,
                                          rcEditorIn, bReplaceActive, pszText, hWndParent))
        return true;
    // The handle is copied because the grid may be destroyed while the loop dispatches messages;
    // the copy can still be tested afterwards.
    const HWND hWndGrid = m_hWnd;
    if (hWndGrid == nullptr || !::IsWindow(hWndGrid))
        return false;
    CExtPopupMenuWnd::CancelMenuTracking();
    HideCellTip();

    // The behaviour word permits editing by area.
    DWORD dwAreaBit = 0x10;
    // The column type is asked first, so a corner cell goes by its column: nColumnType -1 with
    // nRowType -1 tests 0x4, not 0x1. Inner cells keep 0x10.
    if (nColumnType < 0)
        dwAreaBit = 0x4;
    else if (nColumnType > 0)
        dwAreaBit = 0x8;
    else if (nRowType < 0)
        dwAreaBit = 0x1;
    else if (nRowType > 0)
        dwAreaBit = 0x2;
    if ((m_dwBehaviour & dwAreaBit) == 0)
        return false;

    // A second editor replaces the first and runs in the first one's loop.
    bool bRunLoop = true;
    if (HWND hWndOld = GetActiveEditorHwnd())
    {
        if (!bReplaceActive)
            return false;
        if (::GetCapture() == hWndOld)
            ::ReleaseCapture();
        // Cleared before the destruction, so that code run from the old window's destroy messages
        // no longer finds it in the field.
        m_hWndInplaceEditor = nullptr;
        ::DestroyWindow(hWndOld);
        // The first call's loop is still on the stack and reads the window and the cell anew on
        // each turn, so it picks up the new editor without a second loop.
        bRunLoop = false;
    }

    CRect rcEditor(rcEditorIn);
    if (rcEditor.IsRectEmpty())
    {
        // An empty rectangle from the caller asks for the second part rectangle instead. If that
        // is empty too, or the parts can't be calculated, no cell is looked up and the edit
        // doesn't begin.
        RECT rcPartCell, rcPartItem, arrParts[10];
        if (CalcCellPartRects(nColumn, nRow, nColumnType, nRowType, rcPartCell, rcPartItem, arrParts))
            rcEditor = arrParts[1];
    }
    CExtGridCell* pCell = rcEditor.IsRectEmpty() ? nullptr : GetCell(nColumn, nRow, nColumnType, nRowType);
    if (pCell == nullptr)
    {
        // The null also stops an outer loop whose editor this call has just destroyed.
        g_pActiveEditCell = nullptr;
        return false;
    }

    // Set ahead of the two calls into the cell, so that code run from them already finds the cell
    // being edited.
    g_pActiveEditCell = pCell;
    pCell->AdjustEditorRect(this, nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem, rcCell, rcEditor);
    // m_ptEditedCell still holds the previous position here, (-1, -1) after a finished loop; the
    // new one is stored only once an editor window exists.
    const HWND hWndEditor = pCell->OnBeginEdit(CWnd::FromHandle(hWndParent != nullptr ? hWndParent : hWndGrid), this,
                                               nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem,
                                               rcCell, rcEditor, m_ptEditedCell.x, m_ptEditedCell.y);
    if (hWndEditor == nullptr || !::IsWindow(hWndEditor))
    {
        m_hWndInplaceEditor = nullptr;
        g_pActiveEditCell = nullptr;
        // A cell without a text editor may drop its list down instead.
        const DWORD dwStyle = pCell->GetStyle();
        // A cell with a check style is left alone. For others the drop-down button must be both
        // present and enabled, as a click on it would require.
        if ((dwStyle & EGCS_CHK_MASK) == 0 && (dwStyle & EGCS_BUTTON_DROPDOWN) != 0)
        {
            bool bEnabled = false;
            if (pCell->QueryButtonInfo(CExtGridCell::BUTTON_DROPDOWN, this, nColumn, nRow, nColumnType, nRowType,
                                       &bEnabled) &&
                bEnabled)
                pCell->OnButtonClicked(this, CExtGridCell::BUTTON_DROPDOWN, rcItem, rcCell, nColumnPos, nRowPos,
                                       nColumn, nRow, nColumnType, nRowType);
        }
        return false;
    }
    m_hWndInplaceEditor = hWndEditor;
    m_ptEditedCell = CPoint(nColumn, nRow);
    if (pszText != nullptr && *pszText != 0)
        FeedEditorStartText(*pCell, hWndEditor, pszText);
    if (!bRunLoop)
        return true;

    for (LONG nIdle = 0;;)
    {
        // Hiding the editor is enough to end the edit. Window and cell are fetched again on each
        // turn because the last dispatched message may have replaced or cleared them.
        const HWND hWndActive = GetActiveEditorHwnd();
        if (hWndActive == nullptr || !::IsWindowVisible(hWndActive) || !::IsWindow(hWndGrid) ||
            g_pActiveEditCell == nullptr)
            break;
        MSG msg;
        // The message is only looked at, so the steps below can leave it queued, remove it
        // themselves or hand it to the pump.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            // With the queue empty the cell gets idle calls with a count rising from 0 until it
            // answers false; the cell is tested each time because such a call may end the edit.
            while (g_pActiveEditCell != nullptr && g_pActiveEditCell->OnEditorHook(hWndActive, this, nIdle))
                ++nIdle;
            nIdle = 0;
            RunIdleUpdatesIfEnabled();
            // The idle work above may have peeked at input that came meanwhile:
            // wake for any message in the queue, seen or not.
            ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        bool bRemove = true;
        // The hook comes first and so also sees messages that would otherwise end the edit.
        if (HookEditLoopMessage(nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem, rcCell, rcEditor,
                                g_pActiveEditCell, hWndActive, msg, bRemove))
        {
            if (bRemove)
                ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            continue;
        }
        // The ending message stays queued for its window.
        if (IsEditLoopEndMessage(msg, hWndActive) || msg.message == WM_QUIT)
            break;
        // A key handled here has already left the queue. It must not reach the pump, which would
        // translate it and offer it to accelerators.
        if (msg.message >= WM_KEYFIRST && msg.message <= 0x109 &&
            HandleEditorClipboardKey(*g_pActiveEditCell, msg, hWndActive, nColumnPos, nRowPos, nColumn, nRow,
                                     nColumnType, nRowType, rcItem, rcCell, rcEditor))
            continue;
        if (!AfxPumpMessage())
        {
            // The pump took the thread's WM_QUIT: it goes back for the
            // loops outside this one.
            ::PostQuitMessage(int(AfxGetThreadState()->m_msgCur.wParam));
            break;
        }
    }

    g_pActiveEditCell = nullptr;
    // The grid may have been destroyed during the edit, so no member is touched beyond this test.
    if (!::IsWindow(hWndGrid))
        return true;
    m_ptEditedCell = CPoint(-1, -1);
    if (HWND hWndLast = GetActiveEditorHwnd())
    {
        if (::GetCapture() == hWndLast)
            ::ReleaseCapture();
        ::ShowWindow(hWndLast, SW_HIDE);
        SetFocus();
    }
    // Cleared last, so that handlers run by the hiding and by the focus change still find the
    // field set.
    m_hWndInplaceEditor = nullptr;
    return true;
}

// Tells whether a queued message closes the editor. It doesn't remove the message, which acts on
// its own window once the loop has ended.
bool CExtGridWnd::IsEditLoopEndMessage(const MSG& msg, HWND hWndEditor)
{
    switch (msg.message)
    {
    case WM_KILLFOCUS:
        return msg.hwnd == hWndEditor;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_SYSCOMMAND:
        return true;
    // Higher notification codes, such as EN_CHANGE (0x300) from an edit control, keep the loop
    // running.
    case WM_COMMAND:
        // From a menu (0) or an accelerator (1).
        return HIWORD(msg.wParam) == 0 || HIWORD(msg.wParam) == 1;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture; a plain release has 0 there and ends the
        // edit too.
        return reinterpret_cast<HWND>(msg.lParam) != hWndEditor;
    default:
        break;
    }
    // Mouse moves lie outside both ranges. Since the message stays queued, one click beside the
    // editor both ends the edit and acts on what it hits.
    if (msg.message == WM_CONTEXTMENU || (msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK) ||
        (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK))
        return !IsWindowOrChildOf(msg.hwnd, hWndEditor);
    return false;
}

// True means that the message was taken from the queue and must not be pumped; false leaves it
// there untouched.
bool CExtGridWnd::HandleEditorClipboardKey(CExtGridCell& cell, const MSG& msg, HWND hWndEditor, int nColumnPos,
                                           int nRowPos, int nColumn, int nRow, int nColumnType, int nRowType,
                                           const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor)
{
    // Character messages carry a character, not a virtual key: the full stop is 0x2E, the same
    // value as VK_DELETE, and would erase text if it got through.
    if (!IsWindowOrChildOf(msg.hwnd, hWndEditor) || msg.message == WM_CHAR || msg.message == WM_SYSCHAR ||
        msg.message == WM_DEADCHAR || msg.message == WM_SYSDEADCHAR)
        return false;
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool bShift = ::GetKeyState(VK_SHIFT) < 0;
    // Bit 29 of a key message's lParam is set while Alt is held, so Alt is seen from either
    // source.
    const bool bAlt = ::GetKeyState(VK_MENU) < 0 || (msg.lParam & (1 << 29)) != 0;
    const UINT nKey = UINT(msg.wParam);
    const bool bReadOnly = (cell.GetStyle() & EGCS_READ_ONLY) != 0;
    enum class action_t
    {
        none,
        erase,
        paste,
        copy,
        cut,
        select_all,
        undo,
    } eAction = action_t::none;
    if (bAlt)
    {
        // The combinations match exactly: Ctrl+Shift+V or Alt+Delete finds no action and goes on
        // to the pump.
        if (nKey == VK_BACK && !bCtrl && !bShift)
            eAction = action_t::undo;
    }
    else if (nKey == VK_DELETE && !bCtrl && !bShift)
        eAction = action_t::erase;
    else if ((nKey == VK_INSERT && bShift && !bCtrl) || (nKey == 'V' && bCtrl && !bShift))
        eAction = action_t::paste;
    else if ((nKey == 'C' || nKey == VK_INSERT) && bCtrl && !bShift)
        eAction = action_t::copy;
    else if ((nKey == 'X' && bCtrl && !bShift) || (nKey == VK_DELETE && bShift && !bCtrl))
        eAction = action_t::cut;
    else if (nKey == 'A' && bCtrl && !bShift)
        eAction = action_t::select_all;
    else if (nKey == 'Z' && bCtrl && !bShift)
        eAction = action_t::undo;
    if (eAction == action_t::none)
        return false;

    // The cell gets a copy, so whatever it changes there can't affect the removal and the action
    // below, which go by the original message.
    MSG msgHook = msg;
    cell.OnEditorMessage(msgHook, hWndEditor, this, nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem,
                         rcCell, rcEditor);
    MSG msgRemoved;
    ::PeekMessage(&msgRemoved, msg.hwnd, msg.message, msg.message, PM_REMOVE);
    // The key's release is swallowed along with its press, but acts no second time.
    if (!IsEditKeyDown(msg.message))
        return true;
    switch (eAction)
    {
    case action_t::erase:
    {
        // A cell that isn't cleared by this key still swallows it.
        if (!cell.IsClearedByDeleteKey())
            break;
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessage(hWndEditor, EM_GETSEL, WPARAM(&dwStart), LPARAM(&dwEnd));
        if (dwStart == dwEnd)
        {
            const int nLength = ::GetWindowTextLength(hWndEditor);
            // With the caret behind the last character there is nothing to erase.
            if (int(dwStart) >= nLength)
                break;
            CString strText;
            ::GetWindowText(hWndEditor, strText.GetBuffer(nLength + 1), nLength + 1);
            strText.ReleaseBuffer();
            // A CR LF pair goes as one.
            dwEnd = dwStart + 1;
            // In "a\r\nb" with the caret at 1 the selection becomes 1 to 3, so half a line break
            // is never left behind.
            if (int(dwStart) + 1 < strText.GetLength() && strText[int(dwStart)] == _T('\r') &&
                strText[int(dwStart) + 1] == _T('\n'))
                dwEnd = dwStart + 2;
            ::SendMessage(hWndEditor, EM_SETSEL, dwStart, dwEnd);
        }
        // TRUE lets the control undo the replacement. A read-only cell keeps its text.
        if (!bReadOnly)
            ::SendMessage(hWndEditor, EM_REPLACESEL, TRUE, LPARAM(_T("")));
        break;
    }
    case action_t::paste:
        ::SendMessage(hWndEditor, WM_PASTE, 0, 0);
        break;
    case action_t::copy:
        ::SendMessage(hWndEditor, WM_COPY, 0, 0);
        break;
    // A read-only cell still fills the clipboard, but loses nothing.
    case action_t::cut:
        ::SendMessage(hWndEditor, bReadOnly ? WM_COPY : WM_CUT, 0, 0);
        break;
    case action_t::select_all:
        ::SendMessage(hWndEditor, EM_SETSEL, 0, -1);
        break;
    case action_t::undo:
        ::SendMessage(hWndEditor, WM_UNDO, 0, 0);
        break;
    case action_t::none:
        break;
    }
    return true;
}

// The class name of the window decides how the text goes in. Substrings are compared in lower
// case, so "RichEdit20W" counts as an edit control; the special controls are tested before that.
void CExtGridWnd::FeedEditorStartText(CExtGridCell& cell, HWND hWndEditor, LPCTSTR pszText)
{
    TCHAR szClass[513] = {};
    ::GetClassName(hWndEditor, szClass, 512);
    CString strClass(szClass);
    strClass.MakeLower();
    // Everything is selected first, so the first character replaces the old text. Sending
    // characters one by one lets the control filter them as typed input.
    const auto fnTypeInto = [pszText](HWND hWnd) {
        ::SendMessage(hWnd, EM_SETSEL, 0, -1);
        for (LPCTSTR p = pszText; *p != 0; ++p)
            ::SendMessage(hWnd, WM_CHAR, WPARAM(BYTE(*p)), 1);
    };
    if (strClass.Find(_T("sysipaddress32")) >= 0)
    {
        HWND hWndField = ::GetFocus();
        // Without the focus in one of the address fields, the control's first child window is
        // used.
        if (hWndField == nullptr || !::IsChild(hWndEditor, hWndField))
            hWndField = ::GetWindow(hWndEditor, GW_CHILD);
        if (IExtGridIPAddressValue* pAddress = dynamic_cast<IExtGridIPAddressValue*>(&cell))
        {
            // Only a digit starts the first field. It goes into the editor
            // only: the cell changes when the edit is applied.
            if (pszText[0] < _T('0') || pszText[0] > _T('9'))
                return;
            const DWORD dwAddress = (pAddress->GetAddress() & 0x00FFFFFFu) | (DWORD(pszText[0] - _T('0')) << 24);
            ::SendMessage(hWndEditor, IPM_SETADDRESS, 0, LPARAM(dwAddress));
            // The caret goes behind the digit, so that the next one continues the number.
            if (hWndField != nullptr)
                ::SendMessage(hWndField, EM_SETSEL, 1, 1);
            return;
        }
        if (hWndField != nullptr)
            fnTypeInto(hWndField);
        return;
    }
    if (strClass.Find(_T("talvex-durationwnd")) >= 0)
    {
        // The first character is sent as a key press, the rest of the text isn't used. For a digit
        // the character and the virtual key are equal: '5' is 0x35 in both.
        if (::IsCharAlphaNumeric(pszText[0]))
            ::SendMessage(hWndEditor, WM_KEYDOWN, WPARAM(BYTE(pszText[0])), 1);
        return;
    }
    if (strClass.Find(_T("edit")) >= 0 || strClass.Find(_T("riched")) >= 0)
    {
        fnTypeInto(hWndEditor);
        return;
    }
    ::SetWindowText(hWndEditor, pszText);
}

HWND CExtGridWnd::HookCreateInplaceEditor(CWnd*, CExtGridCell&, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                          const RECT&, const RECT&, LONG, LONG)
{
    return nullptr;
}

void CExtGridWnd::HookQueryEditorTextOptions(const CExtGridCell& cell, HWND, LONG, LONG, LONG nColNo, LONG nRowNo, INT,
                                             INT, DWORD dwAreaFlags, bool& bReadOnly, bool&, COLORREF&,
                                             COLORREF& clrText)
{
    CClientDC dc(this);
    // A color of -1 means that the grid has none to impose; the caller's text color then stays as
    // it came in.
    const COLORREF clr = OnQueryCellTextColor(cell, dc, nColNo, nRowNo, dwAreaFlags);
    if (clr != COLORREF(-1))
        clrText = clr;
    bReadOnly = (cell.GetStyle() & EGCS_READ_ONLY) != 0;
}

bool CExtGridWnd::HookEditorMessage(CExtGridCell&, MSG&, HWND, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                    const RECT&, const RECT&)
{
    return false;
}

bool CExtGridWnd::HookEditorWindowProc(CExtGridCell&, LRESULT&, UINT, WPARAM, LPARAM, HWND, LONG, LONG, LONG, LONG, INT,
                                       INT, const RECT&, const RECT&, const RECT&)
{
    return false;
}

// The default accepts the value and leaves the output parameter untouched, as do the other
// validating hooks below.
bool CExtGridWnd::HookValidateEditedText(CExtGridCell&, HWND, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                         const RECT&, const RECT&, LPCTSTR, LPCTSTR, CString&, bool)
{
    return true;
}

bool CExtGridWnd::HookValidateEditedDateTime(CExtGridCell&, HWND, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                             const RECT&, const RECT&, const COleDateTime&, const COleDateTime&,
                                             COleDateTime&, bool)
{
    return true;
}

bool CExtGridWnd::HookValidateEditedDuration(CExtGridCell&, HWND, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                             const RECT&, const RECT&, const COleDateTimeSpan&, const COleDateTimeSpan&,
                                             COleDateTimeSpan&, bool)
{
    return true;
}

bool CExtGridWnd::HookValidateEditedHotKey(CExtGridCell&, HWND, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                           const RECT&, const RECT&, DWORD, DWORD, DWORD&, bool)
{
    return true;
}

bool CExtGridWnd::HookValidateEditedInteger(CExtGridCell&, HWND, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                            const RECT&, const RECT&, INT, INT, INT&, bool)
{
    return true;
}

bool CExtGridWnd::HookValidateEditedIPAddress(CExtGridCell&, HWND, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                              const RECT&, const RECT&, DWORD, DWORD, DWORD&, bool)
{
    return true;
}

// An edit that wasn't saved is not reported. What is passed on is the cell, its position and
// whether there was an editor window, not the new value; the hooks for the other value kinds do
// the same.
void CExtGridWnd::HookTextEdited(CExtGridCell& cell, HWND hWndEditor, LONG, LONG, LONG nColNo, LONG nRowNo,
                                 INT nColType, INT nRowType, const RECT&, const RECT&, const RECT&, LPCTSTR,
                                 bool bSaved)
{
    if (bSaved)
        OnInplaceEditCommitted(&cell, nColNo, nRowNo, nColType, nRowType, hWndEditor != nullptr);
}

void CExtGridWnd::HookDateTimeEdited(CExtGridCell& cell, HWND hWndEditor, LONG, LONG, LONG nColNo, LONG nRowNo,
                                     INT nColType, INT nRowType, const RECT&, const RECT&, const RECT&,
                                     const COleDateTime&, bool bSaved)
{
    if (bSaved)
        OnInplaceEditCommitted(&cell, nColNo, nRowNo, nColType, nRowType, hWndEditor != nullptr);
}

void CExtGridWnd::HookDurationEdited(CExtGridCell& cell, HWND hWndEditor, LONG, LONG, LONG nColNo, LONG nRowNo,
                                     INT nColType, INT nRowType, const RECT&, const RECT&, const RECT&,
                                     const COleDateTimeSpan&, bool bSaved)
{
    if (bSaved)
        OnInplaceEditCommitted(&cell, nColNo, nRowNo, nColType, nRowType, hWndEditor != nullptr);
}

void CExtGridWnd::HookHotKeyEdited(CExtGridCell& cell, HWND hWndEditor, LONG, LONG, LONG nColNo, LONG nRowNo,
                                   INT nColType, INT nRowType, const RECT&, const RECT&, const RECT&, DWORD,
                                   bool bSaved)
{
    if (bSaved)
        OnInplaceEditCommitted(&cell, nColNo, nRowNo, nColType, nRowType, hWndEditor != nullptr);
}

void CExtGridWnd::HookIntegerEdited(CExtGridCell& cell, HWND hWndEditor, LONG, LONG, LONG nColNo, LONG nRowNo,
                                    INT nColType, INT nRowType, const RECT&, const RECT&, const RECT&, INT, bool bSaved)
{
    if (bSaved)
        OnInplaceEditCommitted(&cell, nColNo, nRowNo, nColType, nRowType, hWndEditor != nullptr);
}

void CExtGridWnd::HookIPAddressEdited(CExtGridCell& cell, HWND hWndEditor, LONG, LONG, LONG nColNo, LONG nRowNo,
                                      INT nColType, INT nRowType, const RECT&, const RECT&, const RECT&, DWORD,
                                      bool bSaved)
{
    if (bSaved)
        OnInplaceEditCommitted(&cell, nColNo, nRowNo, nColType, nRowType, hWndEditor != nullptr);
}
