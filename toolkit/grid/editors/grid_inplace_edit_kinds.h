// The text editors over the toolkit's special edit controls:
// CExtGridInplaceEditMasked (masked text, the cell's mask copied),
// CExtGridInplaceEditSystemNumber and CExtGridInplaceEditSystemCurrency
// (numbers and money in the locale's form, started from the system number
// cell's value and settings, "EDIT" or "RICHEDIT"). They behave as the
// text editor (CExtGridInplaceEdit) does, over another edit class:
// CExtGridInplaceEditKind<Base> carries that behaviour for any edit class.
#pragma once

#include "toolkit/frame/edit_system_number.h"
#include "toolkit/frame/edit_with_behavior.h"
#include "toolkit/grid/editors/grid_inplace_editor.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

// The text editor's behaviour over the edit class Base: creation over the
// cell with its font, colours and text (PutInitialText and AfterFontSet are
// the kinds' steps), text changes checked with the cell and undone when
// refused, auto-size, Enter, Escape, focus loss, cancel and deactivation,
// the arrow keys leaving for the neighbour cell, and the end of editing.
template <class Base>
class CExtGridInplaceEditKind : public CExtGIE<Base>
{
public:
    enum : BYTE
    {
        // Set by HandleTextChange for the length of one change. WM_SETTEXT, EM_REPLACESEL and the
        // like that arrive meanwhile go straight to the edit class, so putting the old text back
        // is not checked again.
        IEF_TEXT_CHANGING = 0x01,
        // Set in the constructor from the cell's style. It counts only when the editor was not
        // entered from the column next to it.
        IEF_NO_SELECT_ALL = 0x02,
        // Tested first in CreateEditor, so it wins over the neighbour column rules and over
        // IEF_NO_SELECT_ALL.
        IEF_NO_SELECTION = 0x04,
    };

    // Makes no window: CreateEditor has to follow, and m_strWndClassName can still be changed in
    // between.
    CExtGridInplaceEditKind(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                            LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1)
        : CExtGIE<Base>(hWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                        rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo),
          m_strWndClassName("EDIT")
    {
        if ((cell.GetStyleEx() & EGCSEX_EDITOR_NO_SELECT) != 0)
            m_nInplaceEditFlags |= IEF_NO_SELECT_ALL;
    }

    COLORREF QueryEditorBkColor() const override { return this->GetBkColor(); }

    // A separate virtual step so that a kind can prepare the window class first, as the number
    // editors do for "RICHEDIT".
    virtual HWND CreateInplaceWindow(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                                     int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                                     LPVOID lpParam)
    {
        return ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                                 hMenu, hInstance, lpParam);
    }

    // Works in a fixed order: font, colours, style, hidden window, text, font and margins,
    // selection, and only then show and focus. The object must come from new, because each failure
    // deletes it; after false the caller must not touch the pointer.
    virtual bool CreateEditor()
    {
        CExtGridWnd* pGrid = this->m_pWndGrid;
        if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr || !::IsWindow(pGrid->GetSafeHwnd()))
        {
            delete this;
            return false;
        }
        CExtGridCell& cell = *this->m_pCell;
        const DWORD dwAreaFlags = GridHitFlagsFromAreaTypes(this->m_nColType, this->m_nRowType);
        bool bDeleteFont = false;
        // bDeleteFont comes back true when the returned font is the caller's to delete.
        HFONT hFont = cell.OnQueryFont(pGrid, this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
                                       this->m_nRowNo, this->m_nColType, this->m_nRowType, dwAreaFlags, bDeleteFont);
        if (hFont == nullptr)
        {
            // Cleared because the fallback is the grid's own item font, which must not be deleted
            // below.
            bDeleteFont = false;
            hFont = CellGridBase(pGrid)->GetItemFont();
        }
        if (hFont == nullptr)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        // The font's description is read before the font may be deleted. The editor then makes a
        // font of its own from it and does not depend on how long the cell's or grid's font lives.
        LOGFONTA lf = {};
        const bool bGotFont = hFont != nullptr && ::GetObjectA(hFont, sizeof(lf), &lf) != 0;
        if (bDeleteFont)
            ::DeleteObject(hFont);
        this->m_hFont = bGotFont ? ::CreateFontIndirectA(&lf) : nullptr;
        if (this->m_hFont == nullptr)
        {
            delete this;
            return false;
        }
        const UINT nLayout =
            cell.QueryValueAlignClass(this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo, this->m_nRowNo,
                                      this->m_nColType, this->m_nRowType, dwAreaFlags, 0, true, true, true);
        // A colour of -1 stands for "none chosen" throughout this method.
        bool bReadOnly = false, bHiddenChars = false;
        COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
        cell.QueryEditorTextOptions(pGrid, nullptr, this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
                                    this->m_nRowNo, this->m_nColType, this->m_nRowType, dwAreaFlags, bReadOnly,
                                    bHiddenChars, clrBack, clrText);
        // The first match wins: colour slot 0, slot 1, the grid's colour for read-only text, then
        // the colour from QueryEditorTextOptions. With both slots at -1 and bReadOnly true, the
        // text takes COLOR_BTNSHADOW even if the options named another colour.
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
            this->SetTextColor(clrText);
        if (clrBack != COLORREF(-1))
            this->SetBkColor(clrBack);

        // WS_VISIBLE is left out, so nothing shows until SetWindowPos at the end, when text, font
        // and selection are in place.
        DWORD dwStyle = WS_CHILD;
        // Word-break layout alone is enough for a multi-line control, but Ctrl+Enter and growing
        // in height ask for kMultilineBits.
        if ((nLayout & DT_WORDBREAK) != 0 || (cell.GetStyleEx() & kMultilineBits) != 0)
            dwStyle |= ES_MULTILINE | ES_AUTOVSCROLL;
        else
            dwStyle |= ES_AUTOHSCROLL;
        if ((nLayout & DT_RIGHT) != 0)
            dwStyle |= ES_RIGHT;
        else if ((nLayout & DT_CENTER) != 0)
            dwStyle |= ES_CENTER;
        // Either source makes the control read-only: the cell's style or the answer of
        // QueryEditorTextOptions.
        if ((cell.GetStyle() & EGCS_READ_ONLY) != 0 || bReadOnly)
            dwStyle |= ES_READONLY;
        if (bHiddenChars)
            dwStyle |= ES_PASSWORD;

        // While this is set, WindowProc passes WM_SETTEXT and the other text messages on without
        // asking the cell, so the initial text is neither refused nor undone.
        this->SetCreating(true);
        const RECT& rc = this->m_rcEditor;
        // The grid is made the parent; ResizeToText does nothing under another parent, as the
        // rectangles are in the grid's client coordinates.
        const HWND hWndEdit =
            CreateInplaceWindow(0, LPCSTR(m_strWndClassName), "", dwStyle, rc.left, rc.top, rc.right - rc.left,
                                rc.bottom - rc.top, pGrid->GetSafeHwnd(), nullptr, ::GetModuleHandle(nullptr), nullptr);
        if (hWndEdit == nullptr)
        {
            delete this;
            return false;
        }
        // Until this succeeds the window is not attached to the object, so on failure it is
        // destroyed by its handle.
        if (!this->SubclassWindow(hWndEdit))
        {
            ::DestroyWindow(hWndEdit);
            delete this;
            return false;
        }
        // Replaces the default character that ES_PASSWORD brings with the cell's own.
        if (bHiddenChars)
            this->SendMessage(EM_SETPASSWORDCHAR, WPARAM(BYTE(cell.GetPasswordChar())), 0);
        // The last accepted text and the initial text start out equal. From here ValidateValue
        // moves only the first.
        cell.GetTextForEditing(m_strTextPrevious);
        m_strTextInitial = m_strTextPrevious;
        // The text kinds fill the window here; the number kinds do nothing now and fill it in
        // AfterFontSet.
        PutInitialText();
        this->SendMessage(WM_SETFONT, WPARAM(this->m_hFont), TRUE);
        this->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        AfterFontSet();
        // Read only after both kind steps, so it holds what the control really shows. A cell text
        // of "1234.5" may stand here as "1,234.50", and ApplyValue needs that form to recognise an
        // unchanged text.
        m_strTextShown = WindowText(this->m_hWnd);

        // The selection follows the column edited last in the same row. Now in column 5, coming
        // from 4 puts the caret at the start, and coming from 6 drops any selection. Otherwise all
        // text is selected, from 0 to -1, unless IEF_NO_SELECT_ALL leaves the control's selection
        // and scroll position as they are.
        bool bScrollCaret = true;
        if ((m_nInplaceEditFlags & IEF_NO_SELECTION) != 0)
            this->SendMessage(EM_SETSEL, WPARAM(-1), LPARAM(-1));
        else if (this->m_nLastEditedRowNo == this->m_nRowNo && this->m_nLastEditedColNo == this->m_nColNo - 1)
            this->SendMessage(EM_SETSEL, 0, 0);
        else if (this->m_nLastEditedRowNo == this->m_nRowNo && this->m_nLastEditedColNo == this->m_nColNo + 1)
            this->SendMessage(EM_SETSEL, WPARAM(-1), LPARAM(-1));
        else if ((m_nInplaceEditFlags & IEF_NO_SELECT_ALL) != 0)
            bScrollCaret = false;
        else
            this->SendMessage(EM_SETSEL, 0, LPARAM(-1));
        if (bScrollCaret)
            this->SendMessage(EM_SCROLLCARET, 0, 0);
        ::SetWindowPos(this->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        ::SetFocus(this->m_hWnd);
        this->SetCreating(false);
        return true;
    }

    // The one way out of editing for Enter, Escape, arrow keys and focus loss. The object may be
    // gone when it returns, so callers must use no member afterwards.
    virtual bool EndEdit(bool bSave, UINT nKey)
    {
        // Destroying the focused window sends WM_KILLFOCUS, which calls EndEdit again; that second
        // call stops here.
        if (!this->BeginEnding())
            return false;
        // Kept in a local because validation runs the cell's code, which may destroy the window
        // and the object with it.
        const HWND hWnd = this->m_hWnd;
        if (bSave)
        {
            const bool bValid = ValidateValue(true);
            // The window went away during validation: nothing is left to apply and no member may
            // be read.
            if (hWnd == nullptr || !::IsWindow(hWnd))
                return true;
            // A refused final text turns the save into a cancel.
            bSave = bValid;
        }
        ApplyValue(bSave, nKey);
        return true;
    }

    // Only an accepted text moves m_strTextPrevious. The cell gets the text by reference and may
    // change it; the changed form is recorded but not written into the window here.
    virtual bool ValidateValue(bool bEndEdit)
    {
        const HWND hWnd = this->m_hWnd;
        CString strText = WindowText(hWnd);
        // Local copies, so the strings handed to the cell stay valid even if the editor is deleted
        // during the call.
        const CString strInitial = m_strTextInitial, strPrevious = m_strTextPrevious;
        const bool bValid = AskCellToValidate(strInitial, strPrevious, strText, bEndEdit);
        if (bValid && hWnd != nullptr && ::IsWindow(hWnd))
            m_strTextPrevious = strText;
        return bValid;
    }

    // Runs for a save and for a cancel alike; bSave tells the cell which it is. Example: the
    // cell's text is "2.5" and the control shows "2.50". Saved untouched, validation records
    // "2.50", which equals m_strTextShown, so the cell gets "2.5". A text typed as "2.75" goes
    // over as it is. A text changed and then restored counts as untouched.
    virtual void ApplyValue(bool bSave, UINT nKey)
    {
        const HWND hWnd = this->m_hWnd;
        // Stored before the cell and the window are touched, so that code run by either already
        // finds the new key.
        this->m_pWndGrid->SetLastEditKey(int(nKey));
        // The window's text as it was shown at the start stands for the
        // cell's editing text: an editor of its own format (a system
        // number's, one that cannot show every value) closed without a
        // change keeps the value.
        const CString strText = bSave && m_strTextPrevious == m_strTextShown ? m_strTextInitial : m_strTextPrevious;
        this->m_pCell->ApplyEditedText(hWnd, this->m_pWndGrid, this->m_nVisibleColNo, this->m_nVisibleRowNo,
                                       this->m_nColNo, this->m_nRowNo, this->m_nColType, this->m_nRowType,
                                       this->m_rcCellExtra, this->m_rcCell, this->m_rcEditor, strText, bSave);
        // Checked again, as the cell's code may already have destroyed the window.
        if (hWnd != nullptr && ::IsWindow(hWnd))
            ::DestroyWindow(hWnd);
    }

    // Null texts are passed on as empty ones. strTextNew goes in as the text to check and may come
    // back changed.
    virtual bool AskCellToValidate(LPCTSTR pszTextInitial, LPCTSTR pszTextPrevious, CString& strTextNew, bool bEndEdit)
    {
        return this->m_pCell->OnValidateEditedText(
            this->m_hWnd, this->m_pWndGrid, this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
            this->m_nRowNo, this->m_nColType, this->m_nRowType, this->m_rcCellExtra, this->m_rcCell, this->m_rcEditor,
            pszTextInitial != nullptr ? pszTextInitial : "", pszTextPrevious != nullptr ? pszTextPrevious : "",
            strTextNew, bEndEdit);
    }

    // Gives the last accepted text, which can differ from the window's while a change is being
    // checked.
    virtual void GetEditedTexts(CString& strTextCurrent, CString& strTextInitial) const
    {
        strTextCurrent = m_strTextPrevious;
        strTextInitial = m_strTextInitial;
    }

    BYTE m_nInplaceEditFlags = 0;
    // The last text the cell accepted, and the cell's own text before that; ApplyValue hands it
    // over, never the window's text directly.
    CString m_strTextPrevious;
    // The text editing started with. The masked kind replaces it with the masked form.
    CString m_strTextInitial;
    // The window's text right after the editor was made.
    CString m_strTextShown;
    // Read once, in CreateEditor, so a change after that has no effect.
    CString m_strWndClassName;

protected:
    // Either bit gives a multi-line control, lets Ctrl+Enter reach it and lets the editor change
    // its height.
    static constexpr DWORD kMultilineBits = EGCSEX_WRAP_WORDS | EGCSEX_MULTILINE_NO_WRAP;

    static CString WindowText(HWND hWnd)
    {
        // Zero for an empty text and also for a window that is gone; both give an empty string.
        const int nLength = ::GetWindowTextLength(hWnd);
        CString strText;
        if (nLength > 0)
        {
            ::GetWindowText(hWnd, strText.GetBuffer(nLength + 1), nLength + 1);
            // Sets the string's length from the terminator, since the length asked for may be
            // larger than the text copied.
            strText.ReleaseBuffer();
        }
        return strText;
    }

    // The kinds' steps of CreateEditor: the initial text into the window
    // (the text kinds), then what follows the font and margins.
    virtual void PutInitialText()
    {
        if (!m_strTextPrevious.IsEmpty())
            ::SetWindowText(this->m_hWnd, m_strTextPrevious);
    }
    // Runs before m_strTextShown is read, so a text set here counts as the initial one.
    virtual void AfterFontSet() {}

    // The cell sees each message first and may answer it itself. What is left is split into
    // messages that end editing, messages that may change the text (HandleTextChange), plain arrow
    // keys (HandleNavigationKey) and the rest for the edit class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Once ending has begun the cell is left out, so the messages of the window's destruction
        // do not reach it.
        if (!this->IsEnding())
        {
            LRESULT lResult = 0;
            if (this->m_pCell->OnEditorWindowProc(lResult, message, wParam, lParam, this->m_hWnd, this->m_pWndGrid,
                                                  this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
                                                  this->m_nRowNo, this->m_nColType, this->m_nRowType,
                                                  this->m_rcCellExtra, this->m_rcCell, this->m_rcEditor))
                return lResult;
        }
        switch (message)
        {
        // Losing the focus saves. Like the other ending cases it returns at once and skips the
        // base class, as the object may be gone.
        case WM_KILLFOCUS:
            EndEdit(true, 0);
            return 0;
        case WM_CANCELMODE:
            EndEdit(false, 0);
            return 0;
        case WM_ACTIVATEAPP:
            // A wParam of 0 means the application is being deactivated, which cancels the edit.
            if (wParam == 0)
                EndEdit(false, 0);
            return 0;
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
            return TRUE;
        // Claims Tab, Enter, Escape and the arrows, which a dialog would otherwise use for its own
        // navigation.
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        case WM_CHAR:
            // Dropped so that the Tab key puts no tab character into the text.
            if (wParam == VK_TAB)
                return 0;
            return HandleTextChange(message, wParam, lParam, true);
        case WM_SETTEXT:
        case EM_REPLACESEL:
        case WM_CUT:
        case WM_PASTE:
        case WM_CLEAR:
        case WM_UNDO:
            // Such a message can come from CreateEditor or from inside a change already being
            // handled. It then goes to the edit class unchecked, since the outer step does the
            // checking.
            if (this->IsCreating() || (m_nInplaceEditFlags & IEF_TEXT_CHANGING) != 0)
                break;
            return HandleTextChange(message, wParam, lParam, true);
        case WM_KEYDOWN:
            switch (wParam)
            {
            case VK_RETURN:
                // Ctrl+Enter belongs to a multi-line text; Enter alone ends editing.
                if ((this->m_pCell->GetStyleEx() & kMultilineBits) != 0 && ::GetKeyState(VK_CONTROL) < 0)
                    return HandleTextChange(message, wParam, lParam, false);
                // Enter in a read-only cell ends as a cancel, so no text is validated or saved.
                EndEdit((this->m_pCell->GetStyle() & EGCS_READ_ONLY) == 0, VK_RETURN);
                return 0;
            case VK_ESCAPE:
                EndEdit(false, VK_ESCAPE);
                return 0;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                // With Ctrl or Shift held, or in a header cell, the arrows stay the control's for
                // moving and selecting.
                if (this->m_nColType == 0 && this->m_nRowType == 0 && ::GetKeyState(VK_CONTROL) >= 0 &&
                    ::GetKeyState(VK_SHIFT) >= 0)
                    return HandleNavigationKey(UINT(wParam), lParam);
                return HandleTextChange(message, wParam, lParam, false);
            default:
                // Keys such as Delete change the text without a WM_CHAR, so every other key goes
                // through the check too.
                return HandleTextChange(message, wParam, lParam, false);
            }
        default:
            break;
        }
        return CExtGIE<Base>::WindowProc(message, wParam, lParam);
    }

    // Lets the control make the change first and asks the cell afterwards. With "12" and the caret
    // at 2, typing x gives "12x"; if the cell refuses it, the whole text is replaced by "12" and
    // the selection set back to 2..2. When the window dies on the way it returns without touching
    // a member, the flag included.
    LRESULT HandleTextChange(UINT message, WPARAM wParam, LPARAM lParam, bool bResize)
    {
        const HWND hWnd = this->m_hWnd;
        m_nInplaceEditFlags |= IEF_TEXT_CHANGING;
        const CString strSaved = WindowText(hWnd);
        // Received through pointers because the message's return value has only 16 bits for each
        // position.
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessage(hWnd, EM_GETSEL, WPARAM(&dwStart), LPARAM(&dwEnd));
        const LRESULT lResult = CExtGIE<Base>::WindowProc(message, wParam, lParam);
        if (!::IsWindow(hWnd))
            return lResult;
        const bool bValid = ValidateValue(false);
        if (!::IsWindow(hWnd))
            return lResult;
        // Drawing is off during the swap so that the steps in between do not show. It has to be
        // turned on again and the window invalidated, or the old picture would stay.
        if (!bValid)
        {
            ::SendMessage(hWnd, WM_SETREDRAW, FALSE, 0);
            ::SendMessage(hWnd, EM_SETSEL, 0, LPARAM(-1));
            ::SendMessage(hWnd, EM_REPLACESEL, FALSE, LPARAM(LPCTSTR(strSaved)));
            ::SendMessage(hWnd, EM_SETSEL, WPARAM(dwStart), LPARAM(dwEnd));
            ::SendMessage(hWnd, EM_SCROLLCARET, 0, 0);
            ::SendMessage(hWnd, WM_SETREDRAW, TRUE, 0);
            ::InvalidateRect(hWnd, nullptr, TRUE);
            ::UpdateWindow(hWnd);
        }
        // Comes after the undo, so the size follows the text that was kept.
        if (bResize)
            ResizeToText();
        m_nInplaceEditFlags &= ~IEF_TEXT_CHANGING;
        return lResult;
    }

    // Moves only the right and bottom edges; the left and top stay where they are. The editor
    // never gets smaller than m_rcEditorInitial.
    void ResizeToText()
    {
        CExtGridWnd* pGrid = this->m_pWndGrid;
        const HWND hWndGrid = pGrid->GetSafeHwnd();
        if (hWndGrid == nullptr || ::GetParent(this->m_hWnd) != hWndGrid || !this->m_pCell->IsEditorAutoSize())
            return;
        // The six spaces leave room for the next characters.
        const CString strText = WindowText(this->m_hWnd) + "      ";
        bool bDeleteFont = false;
        HFONT hFont = this->m_pCell->OnQueryFont(pGrid, this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
                                                 this->m_nRowNo, this->m_nColType, this->m_nRowType, 0, bDeleteFont);
        if (hFont == nullptr)
        {
            bDeleteFont = false;
            hFont = CellGridBase(pGrid)->GetItemFont();
        }
        CRect rcText;
        {
            CClientDC dc(pGrid);
            MeasureTextRectEx(rcText, 3, 0, &dc, hFont, strText, 0);
        }
        if (bDeleteFont)
            ::DeleteObject(hFont);
        // The window's rectangle is mapped to the grid's client coordinates, the ones MoveWindow
        // and m_rcEditor use.
        CRect rcClient, rcWnd;
        ::GetClientRect(hWndGrid, &rcClient);
        ::GetWindowRect(this->m_hWnd, &rcWnd);
        ::MapWindowPoints(nullptr, hWndGrid, reinterpret_cast<POINT*>(&rcWnd), 2);
        CRect rcNew(rcWnd);
        const RECT& rcInitial = this->m_rcEditorInitial;
        // With left 100, an initial width of 80 and the grid's client edge at 220, a text 150 wide
        // gives min(250, 220) = 220. A text 40 wide gives 140, which the second step raises to
        // 180. That step comes last, so the initial width wins even over the client edge.
        if (rcText.Width() != rcWnd.Width())
        {
            rcNew.right = std::min(rcNew.left + rcText.Width(), rcClient.right);
            rcNew.right = std::max(rcNew.right, rcNew.left + (rcInitial.right - rcInitial.left));
        }
        // Height follows the same rule with 4 pixels added: a text 36 high asks for 40.
        if ((this->m_pCell->GetStyleEx() & kMultilineBits) != 0 && rcText.Height() + 4 != rcWnd.Height())
        {
            rcNew.bottom = std::min(rcNew.top + rcText.Height() + 4, rcClient.bottom);
            rcNew.bottom = std::max(rcNew.bottom, rcNew.top + (rcInitial.bottom - rcInitial.top));
        }
        if (rcNew == rcWnd)
            return;
        // Set before the move, because the messages MoveWindow sends already pass this rectangle
        // to the cell.
        this->m_rcEditor = rcNew;
        ::MoveWindow(this->m_hWnd, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(), TRUE);
    }

    // Leaves only when the grid's behaviour word allows that direction and its scroll mode is not
    // 3; otherwise the key goes to the control through HandleTextChange. Left and Right also need
    // the caret at the matching end of the text and a column beyond. Up and Down leave from any
    // caret position.
    LRESULT HandleNavigationKey(UINT nKey, LPARAM lParam)
    {
        CExtGridWnd* pGrid = this->m_pWndGrid;
        // Copied now, because its high bits are needed after the editor has ended.
        const DWORD dwEditing = pGrid->GetBehaviourWord();
        const bool bHorz = nKey == VK_LEFT || nKey == VK_RIGHT;
        if (bHorz)
        {
            if ((dwEditing & 0x20) == 0 || pGrid->GetScrollModeH() == 3)
                return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);
            DWORD dwStart = 0, dwEnd = 0;
            ::SendMessage(this->m_hWnd, EM_GETSEL, WPARAM(&dwStart), LPARAM(&dwEnd));
            // With text selected the arrow first has to collapse the selection, so it stays in the
            // control.
            if (dwStart != dwEnd)
                return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);
            // In "abc" Left leaves from caret position 0, not from 1, and never from column 0.
            if (nKey == VK_LEFT && (dwStart != 0 || this->m_nColNo == 0))
                return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);
            if (nKey == VK_RIGHT)
            {
                LONG nCount = 0;
                if (this->m_nColType < 0)
                    nCount = pGrid->GetLeftOuterColumnCount();
                else if (this->m_nColType > 0)
                    nCount = pGrid->GetRightOuterColumnCount();
                else
                    nCount = pGrid->GetColumnCount();
                // With 5 columns, Right at the end of the text leaves from column 3 but not from
                // column 4, the last one.
                if (LONG(dwStart) < ::GetWindowTextLength(this->m_hWnd) || this->m_nColNo >= nCount - 1)
                    return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);
            }
        }
        else if ((dwEditing & 0x40) == 0 || pGrid->GetScrollModeV() == 3)
            return HandleTextChange(WM_KEYDOWN, nKey, lParam, false);
        // The parent and both window handles are taken before EndEdit, since afterwards the object
        // cannot be asked.
        const HWND hWndParent = ::GetParent(this->m_hWnd);
        if (hWndParent == nullptr)
            return 0;
        const HWND hWndSelf = this->m_hWnd;
        const HWND hWndGrid = pGrid->GetSafeHwnd();
        // Saves before the arrow is sent on, so the parent handles the key with this cell's
        // editing already over.
        EndEdit(true, nKey);
        // The object may be gone from here on.
        const LRESULT lResult = ::SendMessage(hWndParent, WM_KEYDOWN, nKey, lParam);
        const bool bNoRestart = bHorz ? (dwEditing & 0x40000000) != 0 : (dwEditing & 0x80000000) != 0;
        // pGrid is used only if its window still exists and still belongs to the same object, as
        // the key's handling may have destroyed the grid. The editor's window must be gone too, so
        // that no second editor opens beside it.
        if (!bNoRestart && hWndGrid != nullptr && ::IsWindow(hWndGrid) && !::IsWindow(hWndSelf) &&
            CWnd::FromHandlePermanent(hWndGrid) == pGrid)
            pGrid->EditCell(-1, -1, 0, 0, true, nullptr);
        return lResult;
    }
};

// The mask is copied by the constructor and must be there before CreateEditor runs, because
// PutInitialText reads the text back through it.
class CExtGridInplaceEditMasked : public CExtGridInplaceEditKind<CExtEditMasked>
{
    DECLARE_DYNAMIC(CExtGridInplaceEditMasked)
public:
    // The flags bit 0x2 from the cell's extended style bit 0x4000; a masked
    // text cell's mask behaviour copied.
    CExtGridInplaceEditMasked(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                              const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                              LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1);

protected:
    // The cell's text, then read back through the mask: the masked form
    // becomes the initial text when it differs.
    void PutInitialText() override;
};

// Loads the library of the "RICHEDIT" window class once.
void LoadRichEditLibraryOnce();
// The eleven settings of a system number or currency cell handed to its
// edit, in this order: the range, negative values allowed, the value, the
// integer and fraction digits, the six part colours. Nothing for another
// cell.
void CopySystemNumberCellSettings(CExtGridCell& cell, CExtEditSystemNumberCurrencyBase& edit);

// The number and currency editors: the window text is never set from the
// cell's text; the system number cell's settings are copied instead (the
// range, negative values, the value, the digit counts, the six colours).
template <class Base>
class CExtGridInplaceEditSystemNumberKind : public CExtGridInplaceEditKind<Base>
{
public:
    using CExtGridInplaceEditKind<Base>::CExtGridInplaceEditKind;

    HWND CreateInplaceWindow(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                             int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                             LPVOID lpParam) override
    {
        // The library registers this window class, so it has to be loaded before the window is
        // made; otherwise creation fails and CreateEditor deletes the editor.
        if (::lstrcmpiA(lpszClassName, "RICHEDIT") == 0)
            LoadRichEditLibraryOnce();
        return CExtGridInplaceEditKind<Base>::CreateInplaceWindow(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x,
                                                                  y, nWidth, nHeight, hWndParent, hMenu, hInstance,
                                                                  lpParam);
    }

protected:
    // Nothing to put in: the control makes its text from the value set in AfterFontSet.
    // m_strTextInitial still holds the cell's editing text, which ApplyValue hands back when
    // nothing was changed.
    void PutInitialText() override {}
    // Still part of creation, so the text messages caused by these settings are not checked with
    // the cell.
    void AfterFontSet() override { CopySystemNumberCellSettings(*this->m_pCell, *this); }
};

// A named class over the template, so that it can have run-time class information; its behaviour
// is all inherited.
class CExtGridInplaceEditSystemNumber : public CExtGridInplaceEditSystemNumberKind<CExtEditSystemNumber>
{
    DECLARE_DYNAMIC(CExtGridInplaceEditSystemNumber)
public:
    using CExtGridInplaceEditSystemNumberKind<CExtEditSystemNumber>::CExtGridInplaceEditSystemNumberKind;
};

// Differs from the number editor only in its edit class; the cell's settings are copied in the
// same way.
class CExtGridInplaceEditSystemCurrency : public CExtGridInplaceEditSystemNumberKind<CExtEditSystemCurrency>
{
    DECLARE_DYNAMIC(CExtGridInplaceEditSystemCurrency)
public:
    using CExtGridInplaceEditSystemNumberKind<CExtEditSystemCurrency>::CExtGridInplaceEditSystemNumberKind;
};
