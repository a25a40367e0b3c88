// The cell's side of in-place editing: the keys on the focused cell (the
// drop-down and ellipsis keys, typing that starts editing, the check
// toggle), choosing, sizing and creating the editor, the editor's messages
// seen by the cell first, and the validation and storing of edited values
// with the grid's notifications.
#include "toolkit/grid/cells/grid_cell.h"

#include "toolkit/frame/edit_hot_key.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/grid/cells/grid_variant.h"
#include "toolkit/grid/editors/grid_inplace_edit.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cstring>

namespace {

// Either bit is enough: the mask is tested against zero, so a cell with one of them already counts
// as multi-line when the editor's height is worked out.
constexpr DWORD CELL_EDIT_MULTILINE_BITS = EGCSEX_WRAP_WORDS | EGCSEX_MULTILINE_NO_WRAP;
// Beside letters and digits, the characters typing may start editing with.

bool IsCellEditKeyHeld(int nVirtKey)
{
    // GetKeyState sets the top bit while a key is down, which makes the SHORT negative. It answers
    // for the moment of the message being handled, not for the keyboard as it is now.
    return ::GetKeyState(nVirtKey) < 0;
}

// The focused inner cell's rectangles; false without a focused cell or
// when it is not where the grid shows it.
bool FocusedCellRects(CExtGridWnd* pGrid, CPoint& ptFocus, RECT& rcCellExtra, RECT& rcCell)
{
    // ptFocus is filled even when the answer is false, and a negative coordinate there means no
    // focused cell. The two rectangles may be used only after a true answer.
    ptFocus = CellGridBase(pGrid)->GetFocusCell();
    if (ptFocus.x < 0 || ptFocus.y < 0)
        return false;
    // Scratch space that the call wants. The part rectangles are dropped; only the cell's two
    // outer rectangles go back to the caller.
    RECT arrParts[10];
    return pGrid->CalcCellPartRects(ptFocus.x, ptFocus.y, 0, 0, rcCell, rcCellExtra, arrParts);
}

} // namespace

// ---- keys on the focused cell -----------------------------------------------------------

bool CExtGridCell::OnCellSysKey(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT /*nRepCnt*/, UINT nFlags)
{
    // Handles only Alt+Up and Alt+Down going down on a cell with a drop-down button. Invisible and
    // read-only cells refuse first, so no key can open a list that would change them.
    if (pGrid == nullptr || IsInvisible() || (GetStyle() & EGCS_READ_ONLY) != 0 || !bKeyDown)
        return false;
    // Alt counts when either the key state or the message's own context bit says so, so a message
    // carrying the bit is accepted even if the key state no longer shows Alt.
    const bool bAlt = IsCellEditKeyHeld(VK_MENU) || (nFlags & KF_ALTDOWN) != 0;
    // Ctrl or Shift beside Alt disqualifies the key. That also leaves AltGr alone, which Windows
    // reports as Ctrl+Alt.
    if (!bAlt || IsCellEditKeyHeld(VK_CONTROL) || IsCellEditKeyHeld(VK_SHIFT) ||
        (GetStyle() & EGCS_BUTTON_DROPDOWN) == 0)
        return false;
    // Alt+Up is reported as handled although nothing is done with it; only Alt+Down clicks the
    // button.
    if (nChar == VK_UP)
        return true;
    if (nChar != VK_DOWN)
        return false;
    CPoint ptFocus;
    RECT rcCellExtra, rcCell;
    // The keyboard acts as a click on the drop-down button, so both ways share one path. The focus
    // position is passed for both column and row pairs. If the cell's rectangles can't be had, the
    // click is left out but the key still counts as handled.
    if (FocusedCellRects(pGrid, ptFocus, rcCellExtra, rcCell))
        OnButtonClicked(pGrid, BUTTON_DROPDOWN, rcCellExtra, rcCell, ptFocus.x, ptFocus.y, ptFocus.x, ptFocus.y, 0, 0);
    return true;
}

// Serves both directions of a key: the release toggles check cells, the press handles F4 and
// typing. False means the cell did not use the key.
bool CExtGridCell::OnCellKeyDown(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (pGrid == nullptr || IsInvisible() || (GetStyle() & EGCS_READ_ONLY) != 0)
        return false;
    const DWORD dwStyle = GetStyle();
    // Toggling waits for the release because a held key repeats its press but is released once, so
    // holding Space changes the check only once.
    if (!bKeyDown)
    {
        // Space (or Enter without in-place editing) toggles a check cell.
        if ((dwStyle & EGCS_CHK_MASK) == 0 ||
            !(nChar == VK_SPACE || (nChar == VK_RETURN && (dwStyle & EGCS_NO_INPLACE_CONTROL) != 0)))
            return false;
        CPoint ptFocus;
        RECT rcCellExtra, rcCell;
        if (!FocusedCellRects(pGrid, ptFocus, rcCellExtra, rcCell))
            return false;
        // A checked cell goes to 0 and any other to 1, so the keyboard moves between these two
        // states only.
        SetCheckState((dwStyle & EGCS_CHECKED) != 0 ? 0 : 1, pGrid, ptFocus.x, ptFocus.y, 0, 0, rcCellExtra, rcCell);
        // No editor is involved in a toggle, so the grid is told of the commit here, after the new
        // state is set.
        pGrid->OnInplaceEditCommitted(this, ptFocus.x, ptFocus.y, 0, 0, false);
        return true;
    }
    // The modifiers are read once for both uses below. F4 refuses all three, while typing refuses
    // only Alt and Ctrl, since Shift is needed for capitals.
    const bool bAlt = IsCellEditKeyHeld(VK_MENU);
    const bool bCtrl = IsCellEditKeyHeld(VK_CONTROL);
    const bool bShift = IsCellEditKeyHeld(VK_SHIFT);
    switch (nChar)
    {
    case VK_F4:
    {
        if (bAlt || bCtrl || bShift)
            return false;
        CPoint ptFocus;
        RECT rcCellExtra, rcCell;
        if (!FocusedCellRects(pGrid, ptFocus, rcCellExtra, rcCell))
            return false;
        // The drop-down button wins when a cell has both: with both style bits set, F4 clicks
        // BUTTON_DROPDOWN and the ellipsis button can't be reached by this key. With neither, the
        // key is left unhandled.
        INT nButton = -1;
        if ((dwStyle & EGCS_BUTTON_DROPDOWN) != 0)
            nButton = BUTTON_DROPDOWN;
        else if ((dwStyle & EGCS_BUTTON_ELLIPSIS) != 0)
            nButton = BUTTON_ELLIPSIS;
        else
            return false;
        OnButtonClicked(pGrid, nButton, rcCellExtra, rcCell, ptFocus.x, ptFocus.y, ptFocus.x, ptFocus.y, 0, 0);
        return true;
    }
    // These keys leave before the queue is read below. Backspace, Tab, Enter and Escape also
    // produce WM_CHAR messages, which the loop would otherwise take out of the queue. A new key
    // that must not start editing belongs in this list.
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_F1:
    case VK_F2:
    case VK_F3:
    case VK_F5:
    case VK_F6:
    case VK_F7:
    case VK_F8:
    case VK_F9:
    case VK_F10:
    case VK_F11:
    case VK_F12:
        return false;
    default:
        break;
    }
    // Typing starts editing with the characters waiting in the queue.
    if ((pGrid->GetBehaviourWord() & 0x08000010) != 0x08000010 || (GetStyleEx() & EGCSEX_NO_DIRECT_TYPING) != 0 ||
        bAlt || bCtrl)
        return false;
    // Checked before the queue is emptied, so that without a focused cell the waiting characters
    // stay where they are.
    const CPoint ptFocus = CellGridBase(pGrid)->GetFocusCell();
    if (ptFocus.x < 0 || ptFocus.y < 0)
        return false;
    CString strText;
    MSG msg;
    // TranslateMessage has posted the WM_CHAR before the key press is dispatched, so the typed
    // character is already waiting. PM_REMOVE takes it out for good: characters that fail the
    // filter, or a text refused below, are not put back. The null window means any window of this
    // thread.
    while (::PeekMessage(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE))
    {
        const char ch = static_cast<char>(msg.wParam);
        // The test for zero must come first, because strchr also finds the terminating null of the
        // character list and would accept a zero character.
        if (ch != 0 && (::IsCharAlphaNumericA(ch) || std::strchr(g_szExtTypedCharacters, ch) != nullptr))
            strText += ch;
    }
    // A key that yields no accepted character leaves the text empty and does not open an editor.
    // Otherwise the cell judges the collected text as a whole, not character by character.
    if (strText.IsEmpty() || !IsTextAcceptable(strText))
        return false;
    // The collected text goes along because its messages are gone from the queue and the new
    // editor would never receive them. The result of the edit call decides whether the key counts
    // as handled.
    return CellGridBase(pGrid)->EditCell(-1, -1, 0, 0, true, strText);
}

// ---- the editor ---------------------------------------------------------------------

void CExtGridCell::AdjustEditorRect(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                    LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                    const RECT& rcCell, RECT& rcEditor) const
{
    // On any of these conditions rcEditor keeps the caller's rectangle. Otherwise the grid's hook
    // may change it in place; the cell itself makes no adjustment.
    if (pGrid == nullptr || IsInvisible() || (GetStyle() & EGCS_NO_INPLACE_CONTROL) != 0)
        return;
    pGrid->HookAdjustEditorRect(CellGridBase(pGrid)->GetActiveEditorHwnd(), *this, nVisibleColNo, nVisibleRowNo, nColNo,
                                nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

// Returns the new editor's window, or null on any failure. No exception leaves this method, so
// callers need to test only the handle.
HWND CExtGridCell::CreateInplaceEditor(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                       LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                       const RECT& rcCell, const RECT& /*rcEditorUnadjusted*/, const RECT& rcEditor,
                                       LONG nLastEditedColNo, LONG nLastEditedRowNo)
{
    if (pGrid == nullptr)
        return nullptr;
    try
    {
        // The pointer is not kept and nothing here deletes the object after a successful creation;
        // callers know the editor by its window handle alone.
        CExtGridInplaceEdit* pEdit = new CExtGridInplaceEdit(
            pWndParent->GetSafeHwnd(), *pGrid, *this, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
            rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo);
        // A failed creation has deleted the editor.
        if (!pEdit->CreateEditor())
            return nullptr;
        return pEdit->GetSafeHwnd();
    }
    catch (CException* pException)
    {
        // MFC exceptions are released through Delete, not the delete operator, since some of them
        // are not heap objects. The second handler takes everything that is not a CException.
        pException->Delete();
    }
    catch (...)
    {}
    return nullptr;
}

// The grid's hook is asked first and may supply its own editor, which ends the matter. Only then
// is the rectangle widened and the cell's own editor created, with the original and the widened
// rectangle both passed on for overrides.
HWND CExtGridCell::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                               LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                               const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo, LONG nLastEditedRowNo)
{
    if (pGrid == nullptr || IsInvisible() || (GetStyle() & EGCS_NO_INPLACE_CONTROL) != 0)
        return nullptr;
    // This must come before the hook and the size test: both use the parent, and a missing one
    // means the grid itself.
    if (pWndParent == nullptr)
        pWndParent = pGrid;
    if (HWND hWndEditor =
            pGrid->HookCreateInplaceEditor(pWndParent, *this, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                           nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo))
        return hWndEditor;
    CRect rcAdjusted(rcEditor);
    // The rectangle is grown only inside the grid, because it is limited by the grid's client area
    // below. The separate null test is needed since two windows without handles would compare
    // equal.
    if (pWndParent->GetSafeHwnd() == pGrid->GetSafeHwnd() && pGrid->GetSafeHwnd() != nullptr && IsEditorAutoSize())
    {
        // Room for the text and six spaces, within the client area; the
        // rectangle never shrinks here.
        CString strText;
        GetTextForEditing(strText);
        strText += "      ";
        bool bDeleteFont = false;
        HFONT hFont =
            OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, 0, bDeleteFont);
        // The fallback font belongs to the grid, so the delete flag is cleared in case the query
        // set it; otherwise the grid's font would be destroyed below.
        if (hFont == nullptr)
        {
            bDeleteFont = false;
            hFont = CellGridBase(pGrid)->GetItemFont();
        }
        CRect rcText;
        {
            // The inner block releases the device context before the font is deleted, as GDI must
            // not lose a font still selected into a context.
            CClientDC dc(pGrid);
            MeasureTextRectEx(rcText, 3, 0, &dc, hFont, strText, 0);
        }
        if (bDeleteFont)
            ::DeleteObject(hFont);
        CRect rcClient;
        pGrid->GetClientRect(&rcClient);
        // The inner minimum stops at the client edge and the outer maximum prevents shrinking.
        // With left 100, right 180 and text 150 wide, a client edge at 220 gives min(250, 220) =
        // 220. With the edge at 160 the right side stays 180.
        if (rcText.Width() > rcAdjusted.Width())
            rcAdjusted.right = std::max(rcAdjusted.right, std::min(rcAdjusted.left + rcText.Width(), rcClient.right));
        // Height grows only for multi-line cells, with 4 pixels added to the text. For top 50,
        // bottom 70 and text 40 high, 44 exceeds 20 and the bottom becomes 94 if the client area
        // reaches that far.
        if ((GetStyleEx() & CELL_EDIT_MULTILINE_BITS) != 0 && rcText.Height() + 4 > rcAdjusted.Height())
            rcAdjusted.bottom =
                std::max(rcAdjusted.bottom, std::min(rcAdjusted.top + rcText.Height() + 4, rcClient.bottom));
    }
    return CreateInplaceEditor(pWndParent, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                               rcCellExtra, rcCell, rcEditor, rcAdjusted, nLastEditedColNo, nLastEditedRowNo);
}

bool CExtGridCell::OnEditorWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam, HWND hWndEditor,
                                      CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                      LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                      const RECT& rcCell, const RECT& rcEditor)
{
    // The cell adds nothing of its own: the grid's hook decides. Without a grid the answer is
    // false and lResult is left untouched.
    return pGrid != nullptr && pGrid->HookEditorWindowProc(*this, lResult, message, wParam, lParam, hWndEditor,
                                                           nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                           nRowType, rcCellExtra, rcCell, rcEditor);
}

bool CExtGridCell::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                   const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    // The hook comes first, so the grid can take any message, Alt included, before the cell's own
    // rule applies.
    if (pGrid != nullptr && pGrid->HookEditorMessage(*this, msg, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo,
                                                     nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcEditor))
        return true;
    if ((msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) || msg.wParam != VK_MENU)
        return false;
    // Alt alone is swallowed, except by an edit collecting an Alt+keypad
    // character.
    const CExtEditBase* pEdit = dynamic_cast<CExtEditBase*>(CWnd::FromHandlePermanent(msg.hwnd));
    // A window that has no permanent MFC object, or is not a CExtEditBase, gives a null pointer
    // and Alt is swallowed. Only an edit with OPT_ALT_COLLECTING set gets the key, since it needs
    // the release of Alt to finish the character.
    return pEdit == nullptr || (pEdit->GetOptions() & CExtEditBase::OPT_ALT_COLLECTING) == 0;
}

bool CExtGridCell::OnEditorHook(HWND /*hWndEditor*/, CExtGridWnd* /*pGrid*/, LONG /*nIdleCounter*/)
{
    return false;
}

// ---- validation -------------------------------------------------------------------------

bool CExtGridCell::OnValidateEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                        const RECT& rcCell, const RECT& rcEditor, LPCTSTR pszTextInitial,
                                        LPCTSTR pszTextPrevious, CString& strTextNew, bool bEndEdit)
{
    // Without a grid every text is accepted as it is. Otherwise the hook's answer is final, and it
    // may also rewrite strTextNew through the reference. The five validators below follow the same
    // rule for their own value types.
    return pGrid == nullptr || pGrid->HookValidateEditedText(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo,
                                                             nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcEditor,
                                                             pszTextInitial, pszTextPrevious, strTextNew, bEndEdit);
}

bool CExtGridCell::OnValidateEditedDateTime(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                            const COleDateTime& dtInitial, const COleDateTime& dtPrevious,
                                            COleDateTime& dtNew, bool bEndEdit)
{
    // Of the three dates only dtNew can be changed by the hook; the initial and previous ones are
    // there for comparison.
    return pGrid == nullptr || pGrid->HookValidateEditedDateTime(
                                   *this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                   rcCellExtra, rcCell, rcEditor, dtInitial, dtPrevious, dtNew, bEndEdit);
}

bool CExtGridCell::OnValidateEditedDuration(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                            const COleDateTimeSpan& spanInitial, const COleDateTimeSpan& spanPrevious,
                                            COleDateTimeSpan& spanNew, bool bEndEdit)
{
    return pGrid == nullptr || pGrid->HookValidateEditedDuration(
                                   *this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                   rcCellExtra, rcCell, rcEditor, spanInitial, spanPrevious, spanNew, bEndEdit);
}

bool CExtGridCell::OnValidateEditedHotKey(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                          const RECT& rcCell, const RECT& rcEditor, DWORD dwHotKeyInitial,
                                          DWORD dwHotKeyPrevious, DWORD& dwHotKeyNew, bool bEndEdit)
{
    return pGrid == nullptr ||
           pGrid->HookValidateEditedHotKey(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                           nRowType, rcCellExtra, rcCell, rcEditor, dwHotKeyInitial, dwHotKeyPrevious,
                                           dwHotKeyNew, bEndEdit);
}

bool CExtGridCell::OnValidateEditedInteger(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                           INT nInitial, INT nPrevious, INT& nNew, bool bEndEdit)
{
    return pGrid == nullptr || pGrid->HookValidateEditedInteger(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo,
                                                                nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                                rcEditor, nInitial, nPrevious, nNew, bEndEdit);
}

bool CExtGridCell::OnValidateEditedIPAddress(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                             const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                             DWORD dwInitial, DWORD dwPrevious, DWORD& dwNew, bool bEndEdit)
{
    return pGrid == nullptr || pGrid->HookValidateEditedIPAddress(
                                   *this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                   rcCellExtra, rcCell, rcEditor, dwInitial, dwPrevious, dwNew, bEndEdit);
}

// ---- applying -------------------------------------------------------------------------
// Each stores the value as text when saving, then tells the grid, saving or
// not.

void CExtGridCell::ApplyEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                   const RECT& rcCell, const RECT& rcEditor, LPCTSTR pszText, bool bSave)
{
    // The editor's text as it was given (an edit opened and closed without
    // a change) keeps the value: the editing text of a number or a date is
    // a rounded form of it (15 digits, six decimals, whole seconds), and
    // reading it back would store another value.
    if (bSave && !IsEditedTextUnchanged(pszText))
        SetText(pszText);
    // Told after the text is stored, so the hook finds the new value in the cell. It is called
    // even when the unchanged text was not stored, and bSave false tells it that the edit was
    // dropped.
    if (pGrid != nullptr)
        pGrid->HookTextEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                              rcCellExtra, rcCell, rcEditor, pszText, bSave);
}

// Compares with the same editing text that sizes the editor in OnBeginEdit, exactly and with
// regard to case. An empty or undefined cell never counts as unchanged: its editing text stands
// for no value, so whatever the editor holds is stored.
bool CExtGridCell::IsEditedTextUnchanged(LPCTSTR pszText) const
{
    if (pszText == nullptr || IsInvisible() || IsEmpty() || IsUndefined())
        return false;
    CString strEditing;
    GetTextForEditing(strEditing);
    return strEditing == pszText;
}

void CExtGridCell::ApplyEditedDateTime(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                       LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                       const RECT& rcCell, const RECT& rcEditor, const COleDateTime& dtValue,
                                       bool bSave)
{
    // The text takes the user's regional date and time format, so the same date is stored as
    // different text under different settings. Unlike edited text, it is stored on every save,
    // without a test for a change.
    if (bSave)
        SetText(dtValue.Format(0, LANG_USER_DEFAULT));
    if (pGrid != nullptr)
        pGrid->HookDateTimeEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                  rcCellExtra, rcCell, rcEditor, dtValue, bSave);
}

void CExtGridCell::ApplyEditedDuration(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                       LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                       const RECT& rcCell, const RECT& rcEditor, const COleDateTimeSpan& spanValue,
                                       bool bSave)
{
    if (bSave)
    {
        // Whole seconds, half a second rounding away from zero.
        const double dHalfSecond = 5.787037037037037e-6;
        const double dDays = static_cast<double>(spanValue);
        // The cast cuts toward zero, so half a second is first added in the direction of the sign.
        // A span of 90.7 seconds becomes 91.2 and is stored as 91; one of -90.7 becomes -91.2 and
        // is stored as -91.
        const LONGLONG nSeconds =
            static_cast<LONGLONG>((dDays >= 0.0 ? dDays + dHalfSecond : dDays - dHalfSecond) * 86400.0);
        CString strText;
        strText.Format("%lld", nSeconds);
        SetText(strText);
    }
    if (pGrid != nullptr)
        pGrid->HookDurationEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                  rcCellExtra, rcCell, rcEditor, spanValue, bSave);
}

void CExtGridCell::ApplyEditedHotKey(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                     const RECT& rcCell, const RECT& rcEditor, DWORD dwHotKey, bool bSave)
{
    if (bSave)
    {
        ACCEL accel;
        accel.cmd = 0;
        // The low word is the key and the next byte the modifier flags; the top byte is ignored.
        // For example 0x00090043 gives key 0x43 and flags 0x09, that is FCONTROL with FVIRTKEY, or
        // Ctrl+C.
        accel.key = static_cast<WORD>(dwHotKey & 0xFFFF);
        accel.fVirt = static_cast<BYTE>((dwHotKey >> 16) & 0xFF);
        SetText(KeyCombinationToText(accel));
    }
    if (pGrid != nullptr)
        pGrid->HookHotKeyEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                rcCellExtra, rcCell, rcEditor, dwHotKey, bSave);
}

void CExtGridCell::ApplyEditedInteger(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                      const RECT& rcCell, const RECT& rcEditor, INT nValue, bool bSave)
{
    if (bSave)
    {
        CString strText;
        // Plain signed decimal without digit grouping, independent of the regional settings.
        strText.Format("%d", nValue);
        SetText(strText);
    }
    if (pGrid != nullptr)
        pGrid->HookIntegerEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                 rcCellExtra, rcCell, rcEditor, nValue, bSave);
}

void CExtGridCell::ApplyEditedIPAddress(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                        const RECT& rcCell, const RECT& rcEditor, DWORD dwIPAddress, bool bSave)
{
    if (bSave)
    {
        CString strText;
        // The highest byte comes first: 0x01020304 is stored as 1.2.3.4. The casts are needed
        // because the arguments pass through a variable list and must match %d.
        strText.Format("%d.%d.%d.%d", int((dwIPAddress >> 24) & 0xFF), int((dwIPAddress >> 16) & 0xFF),
                       int((dwIPAddress >> 8) & 0xFF), int(dwIPAddress & 0xFF));
        SetText(strText);
    }
    if (pGrid != nullptr)
        pGrid->HookIPAddressEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                   rcCellExtra, rcCell, rcEditor, dwIPAddress, bSave);
}

void CExtGridCell::QueryEditorTextOptions(CExtGridWnd* pGrid, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                          bool& bReadOnly, bool& bHiddenChars, COLORREF& clrBack,
                                          COLORREF& clrText) const
{
    if (pGrid == nullptr)
    {
        // Without a grid only the read-only answer is given. The hidden-characters flag and both
        // colours keep what the caller put there, so they must be set before the call. With a grid
        // this style bit is not consulted here; the hook answers for everything.
        bReadOnly = (GetStyle() & EGCS_READ_ONLY) != 0;
        return;
    }
    pGrid->HookQueryEditorTextOptions(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                      nRowType, dwAreaFlags, bReadOnly, bHiddenChars, clrBack, clrText);
}

// ---- the variant cell's stepping while editing ------------------------------------------

bool CExtGridCellVariant::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                          LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                          const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    // Wheel and arrow messages used for stepping are taken here and do not reach the base class,
    // nor the grid's message hook called from there. Everything else, including all messages for
    // read-only cells or cells without up-down buttons, goes on.
    const DWORD dwStyle = GetStyle();
    if (pGrid != nullptr && (dwStyle & EGCS_READ_ONLY) == 0 && (dwStyle & EGCS_BUTTON_UPDOWN) != 0)
    {
        if (msg.message == WM_MOUSEWHEEL)
        {
            // The delta is signed and only its sign counts: 120 and 360 both step up once, -120
            // steps down once. A delta of zero steps nothing but is still consumed.
            const short nDelta = GET_WHEEL_DELTA_WPARAM(msg.wParam);
            if (nDelta != 0)
                StepEditedValue(nDelta > 0, false, hWndEditor, pGrid, nColNo, nRowNo, nColType, nRowType);
            return true;
        }
        if (msg.message == WM_KEYDOWN && (msg.wParam == VK_UP || msg.wParam == VK_DOWN) &&
            (pGrid->GetBehaviourWord() & 0x40) == 0)
        {
            // Arrow keys leave the whole new text selected, so the next typed character replaces
            // it; the wheel passes false and does not select. Setting 0x40 in the behaviour word
            // leaves both arrows to the base class.
            StepEditedValue(msg.wParam == VK_UP, true, hWndEditor, pGrid, nColNo, nRowNo, nColType, nRowType);
            return true;
        }
    }
    return CExtGridCellEx::OnEditorMessage(msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                           nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

// Works in three stages: bring the typed text into the cell, step the cell's value, then write the
// cell's text back to the editor. An early return in the first stage leaves both the cell and the
// typed text as they were.
void CExtGridCellVariant::StepEditedValue(bool bUp, bool bSelect, HWND hWndEditor, CExtGridWnd* pGrid, LONG nColNo,
                                          LONG nRowNo, INT nColType, INT nRowType)
{
    // The window need not be this toolkit's in-place editor, as the grid's hook may have created
    // another kind. The pointer is then null and the text is read from the window itself.
    CExtGridInplaceEdit* pEdit = dynamic_cast<CExtGridInplaceEdit*>(CWnd::FromHandlePermanent(hWndEditor));
    CString strEdited, strInitial;
    if (pEdit != nullptr)
        pEdit->GetEditedTexts(strEdited, strInitial);
    else
    {
        const int nLength = ::GetWindowTextLength(hWndEditor);
        ::GetWindowText(hWndEditor, strEdited.GetBuffer(nLength + 1), nLength + 1);
        strEdited.ReleaseBuffer();
    }
    CString strCell;
    GetText(strCell);
    bool bChanged = false;
    // Text that was typed but not yet stored has to go in first, or the step would start from the
    // old value: with 12 typed over 10, stepping up must go on from 12.
    if (strEdited != strCell)
    {
        // The edited text must convert into the value's type and parse.
        if (strEdited.IsEmpty())
            return;
        // Only the type of the current value is wanted, so the copy is released as soon as vt has
        // been read.
        VARIANT varValue;
        ::VariantInit(&varValue);
        GetVariant(varValue);
        const VARTYPE vt = varValue.vt;
        ClearVariantValue(&varValue);
        VARIANT varText, varConverted;
        ::VariantInit(&varText);
        ::VariantInit(&varConverted);
        varText.vt = VT_BSTR;
        varText.bstrVal = AllocBstrFromText(strEdited);
        // A trial conversion whose result is thrown away; the value itself is set by SetText
        // below. For an integer cell "abc" fails here and the step is abandoned. A failed string
        // allocation takes the same way out. Clearing varText also frees the string it holds.
        const HRESULT hr =
            varText.bstrVal == nullptr ? E_OUTOFMEMORY : ::VariantChangeType(&varConverted, &varText, 0, vt);
        ::VariantClear(&varText);
        ::VariantClear(&varConverted);
        if (FAILED(hr) || ParseText(strEdited) != S_OK)
            return;
        SetText(strEdited);
        // Set before stepping, so the typed value is still reported and repainted when the step
        // itself is refused, for instance at a limit.
        bChanged = true;
    }
    // The permission is asked first and the value is stepped only if it is granted. When either
    // call refuses, bChanged keeps its earlier state.
    if (bUp ? (CanIncrementValue(pGrid, nColNo, nRowNo, nColType, nRowType) &&
               IncrementValue(pGrid, nColNo, nRowNo, nColType, nRowType))
            : (CanDecrementValue(pGrid, nColNo, nRowNo, nColType, nRowType) &&
               DecrementValue(pGrid, nColNo, nRowNo, nColType, nRowType)))
        bChanged = true;
    // The calls above can run code outside this method that closes the editor. From here on the
    // window and pEdit are used again, so this check has to come first.
    if (!::IsWindow(hWndEditor))
        return;
    if (bChanged)
    {
        // The commit is reported only for the toolkit's own editor, and after the value has
        // changed, so the grid reads the new one.
        if (pEdit != nullptr)
            pGrid->OnInplaceEditCommitted(this, nColNo, nRowNo, nColType, nRowType, false);
        // The band of the editor's rows across the whole parent.
        if (const HWND hWndParent = ::GetParent(hWndEditor))
        {
            // The editor's rectangle is mapped from screen to parent coordinates, then lends its
            // top and bottom to the parent's client area. A client area 400 wide and 300 high with
            // an editor from 40 to 60 repaints (0, 40, 400, 60), so other cells of the row are
            // redrawn too.
            RECT rcEditorWnd, rcBand;
            ::GetWindowRect(hWndEditor, &rcEditorWnd);
            ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<POINT*>(&rcEditorWnd), 2);
            ::GetClientRect(hWndParent, &rcBand);
            rcBand.top = rcEditorWnd.top;
            rcBand.bottom = rcEditorWnd.bottom;
            ::InvalidateRect(hWndParent, &rcBand, TRUE);
        }
    }
    // Done even when nothing changed, so the editor ends up showing the cell's own form of the
    // value.
    CString strText;
    GetText(strText);
    ::SetWindowTextA(hWndEditor, strText);
    if (bSelect)
        ::SendMessage(hWndEditor, EM_SETSEL, 0, LPARAM(-1));
}
