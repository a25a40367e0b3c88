// Control wrappers: thin CWnd classes that send the platform controls'
// messages (ANSI forms). Each Create makes the control with its platform
// window class; owner-drawn controls receive WM_DRAWITEM and its relatives
// reflected from the parent through OnChildNotify and call the virtual
// DrawItem/MeasureItem/CompareItem/DeleteItem.
#pragma once

#include "framework/platform.h"
#include "framework/object.h"
#include "framework/string.h"
#include "framework/geometry.h"
#include "framework/gdi.h"
#include "framework/wnd.h"

// Most methods here turn a typed call into one synchronous platform message or API call on m_hWnd
// and cast the LRESULT back, so the window must exist before they are used. The controls hold
// nearly all the state; of these classes only CCheckListBox declares data members of its own.
// Control flows the other way for owner drawing: the parent's notification arrives in
// OnChildNotify, and derived classes customise the result by overriding the virtual item methods.
// Return values are the platform's own, so error codes such as LB_ERR pass through unchanged. The
// sending macro exists only within this header.
class CImageList;

// Sends a message to this control's window (no framework dispatch).
#define AFX_CTL_SEND(msg, w, l) ::SendMessageA(m_hWnd, (msg), AfxToWParam(w), AfxToLParam(l))

// ---------------------------------------------------------------------------

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() {}
    // The ID has a default because labels are seldom looked up. Statics left on the default share
    // the ID 0xffff, so they can't be told apart by ID; pass a distinct one when the control must
    // be found later.
    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);

    // Returns the icon that was set before, or null if there was none. The caller gets that handle
    // back so it can destroy it if it owns it.
    HICON SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(AFX_CTL_SEND(STM_SETICON, hIcon, 0)); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(AFX_CTL_SEND(STM_GETICON, 0, 0)); }
    // The image type in wParam tells the control how to read the handle in lParam. The return
    // value is the previous image of the control, which is the caller's chance to release it.
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return reinterpret_cast<HBITMAP>(AFX_CTL_SEND(STM_SETIMAGE, IMAGE_BITMAP, hBitmap));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(AFX_CTL_SEND(STM_GETIMAGE, IMAGE_BITMAP, 0)); }
    HCURSOR SetCursor(HCURSOR hCursor)
    {
        return reinterpret_cast<HCURSOR>(AFX_CTL_SEND(STM_SETIMAGE, IMAGE_CURSOR, hCursor));
    }
    HCURSOR GetCursor() { return reinterpret_cast<HCURSOR>(AFX_CTL_SEND(STM_GETIMAGE, IMAGE_CURSOR, 0)); }
    // An enhanced metafile is shown only by a static with the SS_ENHMETAFILE style; the previous
    // metafile handle is returned.
    HENHMETAFILE SetEnhMetaFile(HENHMETAFILE hMetaFile)
    {
        return reinterpret_cast<HENHMETAFILE>(AFX_CTL_SEND(STM_SETIMAGE, IMAGE_ENHMETAFILE, hMetaFile));
    }

    // SS_OWNERDRAW statics override this.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Entry point for owner-draw requests that the parent received on behalf of this control. An
    // override that handles a message should pass the others to the base, or DrawItem stops being
    // called.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    CButton() {}
    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Returns a set of flags, not a single value: the check state sits in the lowest bits, with
    // pushed and focus flags above it. Mask it before comparing, or use GetCheck when only the
    // check matters.
    UINT GetState() const { return static_cast<UINT>(AFX_CTL_SEND(BM_GETSTATE, 0, 0)); }
    // Changes only the pressed look of the button. It neither alters the check state nor sends
    // BN_CLICKED to the parent.
    void SetState(BOOL bHighlight) { AFX_CTL_SEND(BM_SETSTATE, bHighlight, 0); }
    // Yields BST_UNCHECKED, BST_CHECKED or, for three-state buttons, BST_INDETERMINATE. Don't
    // treat the result as a plain boolean when the third state is possible.
    int GetCheck() const { return static_cast<int>(AFX_CTL_SEND(BM_GETCHECK, 0, 0)); }
    // Setting the check this way doesn't produce a BN_CLICKED notification, so code that reacts to
    // clicks must be run separately if it is needed.
    void SetCheck(int nCheck) { AFX_CTL_SEND(BM_SETCHECK, nCheck, 0); }
    // Reads the window style directly, as there is no button message for it. The mask keeps the
    // control-specific low word and drops the general WS_ bits: a style of 0x50010003 gives
    // 0x0003, which is BS_AUTOCHECKBOX.
    UINT GetButtonStyle() const { return static_cast<UINT>(::GetWindowLongA(m_hWnd, GWL_STYLE)) & 0xFFFF; }
    // Takes BS_ values only, the same low word that GetButtonStyle returns. General window styles
    // such as WS_TABSTOP can't be changed through this message.
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { AFX_CTL_SEND(BM_SETSTYLE, nStyle, bRedraw); }
    // The icon is shown in place of the text when the button has the BS_ICON style. The previous
    // icon handle is returned, and the button does not destroy it.
    HICON SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(AFX_CTL_SEND(BM_SETIMAGE, IMAGE_ICON, hIcon)); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(AFX_CTL_SEND(BM_GETIMAGE, IMAGE_ICON, 0)); }
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return reinterpret_cast<HBITMAP>(AFX_CTL_SEND(BM_SETIMAGE, IMAGE_BITMAP, hBitmap));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(AFX_CTL_SEND(BM_GETIMAGE, IMAGE_BITMAP, 0)); }
    HCURSOR SetCursor(HCURSOR hCursor)
    {
        return reinterpret_cast<HCURSOR>(AFX_CTL_SEND(BM_SETIMAGE, IMAGE_CURSOR, hCursor));
    }
    HCURSOR GetCursor() { return reinterpret_cast<HCURSOR>(AFX_CTL_SEND(BM_GETIMAGE, IMAGE_CURSOR, 0)); }

    // BS_OWNERDRAW buttons override this.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Buttons with BS_OWNERDRAW get their WM_DRAWITEM here by way of the parent, and from here it
    // leads to DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------

class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL CanUndo() const { return static_cast<BOOL>(AFX_CTL_SEND(EM_CANUNDO, 0, 0)); }
    int GetLineCount() const { return static_cast<int>(AFX_CTL_SEND(EM_GETLINECOUNT, 0, 0)); }
    BOOL GetModify() const { return static_cast<BOOL>(AFX_CTL_SEND(EM_GETMODIFY, 0, 0)); }
    // The control sets this flag itself when the user edits the text. Clear it with FALSE after
    // loading or saving, so that GetModify then reports only later changes.
    void SetModify(BOOL bModified = TRUE) { AFX_CTL_SEND(EM_SETMODIFY, bModified, 0); }
    // Gives the formatting rectangle, the area in which text is laid out, and not the window or
    // client rectangle.
    void GetRect(LPRECT lpRect) const { AFX_CTL_SEND(EM_GETRECT, 0, lpRect); }
    // Packs the start in the low word and the end in the high word, so it only works for positions
    // up to 65535. Use the two-argument overload for longer text.
    DWORD GetSel() const { return static_cast<DWORD>(AFX_CTL_SEND(EM_GETSEL, 0, 0)); }
    // Passes the addresses of two DWORDs, which the control fills with full 32-bit positions. The
    // end is the position after the last selected character: with characters 2, 3 and 4 selected,
    // the results are 2 and 5. Equal values mean there is no selection, only a caret.
    void GetSel(int& nStartChar, int& nEndChar) const
    {
        DWORD start = 0, end = 0;
        AFX_CTL_SEND(EM_GETSEL, &start, &end);
        nStartChar = static_cast<int>(start);
        nEndChar = static_cast<int>(end);
    }
    // Applies to multiline edit controls. The handle refers to the control's live text buffer, so
    // it stays the control's property until SetHandle replaces it.
    HLOCAL GetHandle() const { return reinterpret_cast<HLOCAL>(AFX_CTL_SEND(EM_GETHANDLE, 0, 0)); }
    // The control takes over hBuffer as its text memory, which must come from LocalAlloc. Fetch
    // the old buffer with GetHandle beforehand and free it afterwards, since the control doesn't.
    // The message also clears the undo buffer and the modify flag.
    void SetHandle(HLOCAL hBuffer) { AFX_CTL_SEND(EM_SETHANDLE, hBuffer, 0); }
    // Copies line nIndex into lpszBuffer (nMaxLength bytes); not terminated.
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    // This overload has no size argument, so the caller must store the buffer size in the first
    // WORD of lpszBuffer before the call; the control reads it from there. The copied text has no
    // terminating null, and the return value is the number of characters copied.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const
    {
        return static_cast<int>(AFX_CTL_SEND(EM_GETLINE, nIndex, lpszBuffer));
    }
    // Limits what the user can type or paste. Text already present or set by the program isn't
    // cut, and 0 selects the control's own maximum rather than forbidding input.
    void LimitText(int nChars = 0) { AFX_CTL_SEND(EM_LIMITTEXT, nChars, 0); }
    void SetLimitText(UINT nMax) { AFX_CTL_SEND(EM_SETLIMITTEXT, nMax, 0); }
    UINT GetLimitText() const { return static_cast<UINT>(AFX_CTL_SEND(EM_GETLIMITTEXT, 0, 0)); }
    // Returns the character index at which a line begins; -1 stands for the line with the caret. A
    // line number past the end gives -1. Together with LineFromChar it converts between the two
    // ways of addressing text.
    int LineIndex(int nLine = -1) const { return static_cast<int>(AFX_CTL_SEND(EM_LINEINDEX, nLine, 0)); }
    // Inverse of LineIndex: takes a character index and returns the zero-based line that holds it.
    // With -1 it uses the line of the caret, or the line where the selection starts.
    int LineFromChar(int nIndex = -1) const { return static_cast<int>(AFX_CTL_SEND(EM_LINEFROMCHAR, nIndex, 0)); }
    int LineLength(int nLine = -1) const { return static_cast<int>(AFX_CTL_SEND(EM_LINELENGTH, nLine, 0)); }
    // The message wants the horizontal amount in wParam and the vertical one in lParam, so the
    // arguments are sent in the reverse of their order here. Both are relative amounts; negative
    // values scroll back.
    void LineScroll(int nLines, int nChars = 0) { AFX_CTL_SEND(EM_LINESCROLL, nChars, nLines); }
    // With nothing selected the text is inserted at the caret. Since bCanUndo defaults to FALSE,
    // callers that want the user to be able to undo the change must ask for it.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { AFX_CTL_SEND(EM_REPLACESEL, bCanUndo, lpszNewText); }
    // The cast to BYTE stops sign extension of characters above 0x7F: as a signed char 0x95 would
    // otherwise widen to 0xFFFFFF95. Passing 0 turns masking off and shows the text typed.
    void SetPasswordChar(TCHAR ch) { AFX_CTL_SEND(EM_SETPASSWORDCHAR, static_cast<BYTE>(ch), 0); }
    TCHAR GetPasswordChar() const { return static_cast<TCHAR>(AFX_CTL_SEND(EM_GETPASSWORDCHAR, 0, 0)); }
    // Changes the formatting rectangle of a multiline control and repaints it. SetRectNP does the
    // same without the repaint, which suits callers that will redraw anyway.
    void SetRect(LPCRECT lpRect) { AFX_CTL_SEND(EM_SETRECT, 0, lpRect); }
    void SetRectNP(LPCRECT lpRect) { AFX_CTL_SEND(EM_SETRECTNP, 0, lpRect); }
    // Takes the packed form that the one-value GetSel returns: 0x00050002 selects from 2 up to 5.
    // Each half is an unsigned 16-bit number, so positions over 65535, and the special value -1,
    // need the overload with two ints.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE)
    {
        AFX_CTL_SEND(EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
        // EM_SETSEL moves the selection without scrolling, so a second message brings the caret
        // into view. It must follow EM_SETSEL, as it works on the caret's new position.
        if (!bNoScroll)
            AFX_CTL_SEND(EM_SCROLLCARET, 0, 0);
    }
    // Positions are full ints here, so the platform's special values work: 0 and -1 select all the
    // text, and a start of -1 removes the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE)
    {
        AFX_CTL_SEND(EM_SETSEL, nStartChar, nEndChar);
        if (!bNoScroll)
            AFX_CTL_SEND(EM_SCROLLCARET, 0, 0);
    }
    // Stops are in dialog units, not pixels, and affect only multiline controls. The control
    // doesn't repaint for this message, so invalidate the window if text is already showing.
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(EM_SETTABSTOPS, nTabStops, rgTabStops));
    }
    // Sending a count of zero ignores the array and restores the default stops, one every 32
    // dialog units.
    void SetTabStops() { AFX_CTL_SEND(EM_SETTABSTOPS, 0, 0); }
    // A count of one makes the platform repeat that distance across the line, so the address of
    // the single int serves as a one-element array. The reference only has to stay valid during
    // the call, because the send is synchronous.
    BOOL SetTabStops(const int& cxEachStop) { return static_cast<BOOL>(AFX_CTL_SEND(EM_SETTABSTOPS, 1, &cxEachStop)); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(AFX_CTL_SEND(EM_SETREADONLY, bReadOnly, 0)); }
    int GetFirstVisibleLine() const { return static_cast<int>(AFX_CTL_SEND(EM_GETFIRSTVISIBLELINE, 0, 0)); }
    // Both flags are set so that both margins change in one message. The values are pixels packed
    // into 16 bits each, left in the low word; GetMargins returns them in the same layout.
    void SetMargins(UINT nLeft, UINT nRight)
    {
        AFX_CTL_SEND(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
    }
    DWORD GetMargins() const { return static_cast<DWORD>(AFX_CTL_SEND(EM_GETMARGINS, 0, 0)); }
    int CharFromPos(CPoint pt) const
    {
        return static_cast<int>(AFX_CTL_SEND(EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)));
    }
    // The control returns x in the low word and y in the high word, which the CPoint constructor
    // receives as one LPARAM. Coordinates can be negative for a character scrolled out at the left
    // or top.
    CPoint PosFromChar(UINT nChar) const { return CPoint(static_cast<LPARAM>(AFX_CTL_SEND(EM_POSFROMCHAR, nChar, 0))); }
    // Undoing is itself undoable, so a second call brings the change back. After EmptyUndoBuffer
    // there is nothing to undo and CanUndo returns zero.
    BOOL Undo() { return static_cast<BOOL>(AFX_CTL_SEND(EM_UNDO, 0, 0)); }
    void EmptyUndoBuffer() { AFX_CTL_SEND(EM_EMPTYUNDOBUFFER, 0, 0); }
    // Controls whether soft line breaks, written as CR CR LF where text was wrapped, appear in
    // text fetched from the control. It leaves the display alone, and needs to be switched off
    // again before text is read for storage.
    BOOL FmtLines(BOOL bAddEOL) { return static_cast<BOOL>(AFX_CTL_SEND(EM_FMTLINES, bAddEOL, 0)); }
    // Deletes the selection without touching the clipboard, whereas Cut copies it there first.
    void Clear() { AFX_CTL_SEND(WM_CLEAR, 0, 0); }
    void Copy() { AFX_CTL_SEND(WM_COPY, 0, 0); }
    void Cut() { AFX_CTL_SEND(WM_CUT, 0, 0); }
    void Paste() { AFX_CTL_SEND(WM_PASTE, 0, 0); }
};

// ---------------------------------------------------------------------------

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Valid item indexes run from 0 to one less than this count. Failures in this class are mostly
    // reported as negative values such as LB_ERR (-1) and LB_ERRSPACE (-2).
    int GetCount() const { return static_cast<int>(AFX_CTL_SEND(LB_GETCOUNT, 0, 0)); }
    int GetHorizontalExtent() const { return static_cast<int>(AFX_CTL_SEND(LB_GETHORIZONTALEXTENT, 0, 0)); }
    // The list box doesn't measure its strings, so the horizontal scroll bar appears only once the
    // caller has set the widest item's width in pixels here. The window also needs WS_HSCROLL.
    void SetHorizontalExtent(int cxExtent) { AFX_CTL_SEND(LB_SETHORIZONTALEXTENT, cxExtent, 0); }
    int GetTopIndex() const { return static_cast<int>(AFX_CTL_SEND(LB_GETTOPINDEX, 0, 0)); }
    int SetTopIndex(int nIndex) { return static_cast<int>(AFX_CTL_SEND(LB_SETTOPINDEX, nIndex, 0)); }
    LCID GetLocale() const { return static_cast<LCID>(AFX_CTL_SEND(LB_GETLOCALE, 0, 0)); }
    // The locale decides the sort order of strings in a list with LBS_SORT. Set it before adding
    // items; the previous locale is returned.
    LCID SetLocale(LCID nNewLocale) { return static_cast<LCID>(AFX_CTL_SEND(LB_SETLOCALE, nNewLocale, 0)); }
    // Reserves memory for nItems entries and nBytes of string data, to speed up adding many items.
    // It adds no items, and exceeding the estimate only costs the normal allocations.
    int InitStorage(int nItems, UINT nBytes) { return static_cast<int>(AFX_CTL_SEND(LB_INITSTORAGE, nItems, nBytes)); }
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

    // Single-selection list boxes
    int GetCurSel() const { return static_cast<int>(AFX_CTL_SEND(LB_GETCURSEL, 0, 0)); }
    // Passing -1 clears the selection, and in that case LB_ERR is the normal reply and not a
    // failure. The parent gets no LBN_SELCHANGE for a selection made by the program.
    int SetCurSel(int nSelect) { return static_cast<int>(AFX_CTL_SEND(LB_SETCURSEL, nSelect, 0)); }

    // Multiple-selection list boxes
    int GetSel(int nIndex) const { return static_cast<int>(AFX_CTL_SEND(LB_GETSEL, nIndex, 0)); }
    // The flag travels in wParam and the index in lParam, the reverse of most list box messages.
    // An index of -1 applies bSelect to every item. Use it on multiple-selection lists; SetCurSel
    // is for single selection.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return static_cast<int>(AFX_CTL_SEND(LB_SETSEL, bSelect, nIndex)); }
    // Gives LB_ERR for a single-selection list. The count is the natural size for the array passed
    // to GetSelItems.
    int GetSelCount() const { return static_cast<int>(AFX_CTL_SEND(LB_GETSELCOUNT, 0, 0)); }
    // The array must have room for nMaxItems ints. The return value is how many indexes were
    // stored, or LB_ERR for a single-selection list box.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const
    {
        return static_cast<int>(AFX_CTL_SEND(LB_GETSELITEMS, nMaxItems, rgIndex));
    }
    void SetAnchorIndex(int nIndex) { AFX_CTL_SEND(LB_SETANCHORINDEX, nIndex, 0); }
    int GetAnchorIndex() const { return static_cast<int>(AFX_CTL_SEND(LB_GETANCHORINDEX, 0, 0)); }
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);

    // Items
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(AFX_CTL_SEND(LB_GETITEMDATA, nIndex, 0)); }
    // The value belongs to the item and moves with it when other items are inserted, removed or
    // sorted. The control never interprets it, so if it is a pointer the caller must free the
    // target.
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return static_cast<int>(AFX_CTL_SEND(LB_SETITEMDATA, nIndex, dwItemData));
    }
    // Views the same per-item value as GetItemData, merely cast to a pointer. An invalid index
    // yields LB_ERR, which becomes a non-null pointer with all bits set, so a null test won't
    // catch it.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    // The rectangle is in client coordinates of the list box, and an item scrolled out of view can
    // lie outside the client area.
    int GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<int>(AFX_CTL_SEND(LB_GETITEMRECT, nIndex, lpRect));
    }
    // No size is passed, so the buffer must hold GetTextLen(nIndex) + 1 characters. In an
    // owner-drawn list without LBS_HASSTRINGS the item's data value is copied instead of a string.
    int GetText(int nIndex, LPTSTR lpszBuffer) const
    {
        return static_cast<int>(AFX_CTL_SEND(LB_GETTEXT, nIndex, lpszBuffer));
    }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return static_cast<int>(AFX_CTL_SEND(LB_GETTEXTLEN, nIndex, 0)); }
    void SetColumnWidth(int cxWidth) { AFX_CTL_SEND(LB_SETCOLUMNWIDTH, cxWidth, 0); }
    // The list box expands tabs only if it was created with LBS_USETABSTOPS. The distances are in
    // dialog units and must be in ascending order.
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(LB_SETTABSTOPS, nTabStops, rgTabStops));
    }
    void SetTabStops() { AFX_CTL_SEND(LB_SETTABSTOPS, 0, 0); }
    BOOL SetTabStops(const int& cxEachStop) { return static_cast<BOOL>(AFX_CTL_SEND(LB_SETTABSTOPS, 1, &cxEachStop)); }
    // The index matters only with LBS_OWNERDRAWVARIABLE; otherwise all items share one height and
    // it should be 0. The height goes into the low word of lParam.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return static_cast<int>(AFX_CTL_SEND(LB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)));
    }
    int GetItemHeight(int nIndex) const { return static_cast<int>(AFX_CTL_SEND(LB_GETITEMHEIGHT, nIndex, 0)); }
    // Matches the whole string regardless of case. The search begins after nIndexStart and wraps
    // round to the top, so -1 searches the whole list from its first item.
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return static_cast<int>(AFX_CTL_SEND(LB_FINDSTRINGEXACT, nIndexStart, lpszFind));
    }
    int GetCaretIndex() const { return static_cast<int>(AFX_CTL_SEND(LB_GETCARETINDEX, 0, 0)); }
    // Moves the focus rectangle in a multiple-selection list without selecting anything. With
    // bScroll TRUE the platform is content if the item is partly visible; with FALSE it scrolls
    // until the item is fully visible.
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE)
    {
        return static_cast<int>(AFX_CTL_SEND(LB_SETCARETINDEX, nIndex, MAKELONG(bScroll, 0)));
    }

    // Strings
    int AddString(LPCTSTR lpszItem) { return static_cast<int>(AFX_CTL_SEND(LB_ADDSTRING, 0, lpszItem)); }
    // Returns the number of items left. Later items move down by one index, so when deleting
    // several go from the highest index to the lowest.
    int DeleteString(UINT nIndex) { return static_cast<int>(AFX_CTL_SEND(LB_DELETESTRING, nIndex, 0)); }
    // Puts the item exactly at nIndex, or at the end for -1, even in a list with LBS_SORT.
    // AddString does honour the sort order, so use its return value to learn where the item went.
    int InsertString(int nIndex, LPCTSTR lpszItem)
    {
        return static_cast<int>(AFX_CTL_SEND(LB_INSERTSTRING, nIndex, lpszItem));
    }
    void ResetContent() { AFX_CTL_SEND(LB_RESETCONTENT, 0, 0); }
    int Dir(UINT attr, LPCTSTR lpszWildCard) { return static_cast<int>(AFX_CTL_SEND(LB_DIR, attr, lpszWildCard)); }
    // Matches a prefix, ignoring case: "ab" finds "Abc". It starts after nStartAfter and wraps
    // round, as FindStringExact does for whole strings.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const
    {
        return static_cast<int>(AFX_CTL_SEND(LB_FINDSTRING, nStartAfter, lpszItem));
    }
    // Does the same prefix search as FindString and also selects the item found. If nothing
    // matches, it returns LB_ERR and leaves the selection as it was.
    int SelectString(int nStartAfter, LPCTSTR lpszItem)
    {
        return static_cast<int>(AFX_CTL_SEND(LB_SELECTSTRING, nStartAfter, lpszItem));
    }

    // Owner-drawn list boxes override these.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Fills in the item size that the platform asks for. A fixed-height list asks once, while the
    // control is being created, but a variable-height list asks for each item.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Used for sorted owner-drawn lists that hold no strings. The platform expects -1, 0 or 1 as
    // the first item sorts before, equal to or after the second; an inconsistent order makes items
    // land in the wrong place.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    // Reached as items go away, including when the list is emptied or destroyed. This is the place
    // to free memory that the item data points to.
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    // Applies to lists with LBS_WANTKEYBOARDINPUT. The platform reads the result as follows: -2
    // means the key was fully handled, -1 asks for the default action, and an index of 0 or more
    // asks for the default action on that item.
    virtual int VKeyToItem(UINT nKey, UINT nIndex);
    // Counterpart of VKeyToItem for typed characters, with the same meaning for the results -2, -1
    // and 0 or more.
    virtual int CharToItem(UINT nKey, UINT nIndex);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------

// Notification sent (WM_COMMAND) to the parent when a check box changes.
#ifndef CLBN_CHKCHANGE
#define CLBN_CHKCHANGE 40
#endif

// A list box that draws a check box before each item (owner-drawn with
// strings). The check state is kept with each item; GetItemData and
// SetItemData still reach the caller's own item data, and so do the item
// structures passed to DrawItem, MeasureItem, CompareItem and DeleteItem.
class CCheckListBox : public CListBox
{
    DECLARE_DYNAMIC(CCheckListBox)
public:
    CCheckListBox();
    // Overrides the base Create, so calls through a CListBox pointer also get the check box
    // version.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_AUTO3STATE or BS_3STATE.
    void SetCheckStyle(UINT nStyle);
    // Returns the cached style, as list boxes have no window style or message for check boxes. The
    // value therefore belongs to this object and not to the window.
    UINT GetCheckStyle() const { return m_nStyle; }
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex) const;
    // Receives the item's rectangle and a proposed check box rectangle, and returns the one to
    // use. Override it to move the box, for example to the right edge of the item.
    virtual CRect OnGetCheckPosition(CRect rectItem, CRect rectCheckBox);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    // Base methods such as GetItemData are not virtual and reach the list as messages. Any
    // translation between the caller's item data and the check data thus has to happen at message
    // level, where direct SendMessage callers are covered too.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // CompareItem and DeleteItem aren't overridden in this class, so the item structures must
    // already hold the caller's own data by the time those virtuals are called from the
    // notification path.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;

    // Only declared here, so its layout can change without touching users of this header. Code
    // that sees just this declaration can hold pointers to it but can't create or inspect one.
    struct CheckData;
    CheckData* GetCheckData(int nIndex) const;
    CheckData* EnsureCheckData(int nIndex);
    int CheckBoxSize() const;
    // Toggles the item's check as the user would, and tells the parent.
    void ToggleCheck(int nIndex);

    // Holds one of the BS_ check styles listed at SetCheckStyle. It applies to the whole list,
    // while the check value and enabled state are asked for per item.
    UINT m_nStyle;
    int m_cyText;
};

// ---------------------------------------------------------------------------

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return static_cast<int>(AFX_CTL_SEND(CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(AFX_CTL_SEND(CB_GETCURSEL, 0, 0)); }
    // Passing -1 clears the selection and empties the edit part; the CB_ERR returned then is not a
    // failure. No CBN_SELCHANGE is sent for a change made by the program.
    int SetCurSel(int nSelect) { return static_cast<int>(AFX_CTL_SEND(CB_SETCURSEL, nSelect, 0)); }
    LCID GetLocale() const { return static_cast<LCID>(AFX_CTL_SEND(CB_GETLOCALE, 0, 0)); }
    LCID SetLocale(LCID nNewLocale) { return static_cast<LCID>(AFX_CTL_SEND(CB_SETLOCALE, nNewLocale, 0)); }
    int GetTopIndex() const { return static_cast<int>(AFX_CTL_SEND(CB_GETTOPINDEX, 0, 0)); }
    int SetTopIndex(int nIndex) { return static_cast<int>(AFX_CTL_SEND(CB_SETTOPINDEX, nIndex, 0)); }
    int InitStorage(int nItems, UINT nBytes) { return static_cast<int>(AFX_CTL_SEND(CB_INITSTORAGE, nItems, nBytes)); }
    void SetHorizontalExtent(UINT nExtent) { AFX_CTL_SEND(CB_SETHORIZONTALEXTENT, nExtent, 0); }
    UINT GetHorizontalExtent() const { return static_cast<UINT>(AFX_CTL_SEND(CB_GETHORIZONTALEXTENT, 0, 0)); }
    // Sets a minimum, not an exact width: the drop-down list is never narrower than the combo box
    // itself. The return value is the width now in force.
    int SetDroppedWidth(UINT nWidth) { return static_cast<int>(AFX_CTL_SEND(CB_SETDROPPEDWIDTH, nWidth, 0)); }
    int GetDroppedWidth() const { return static_cast<int>(AFX_CTL_SEND(CB_GETDROPPEDWIDTH, 0, 0)); }
    // The caller must set pcbi->cbSize before the call, because this wrapper doesn't. The global
    // scope operator is needed to reach the platform function instead of calling this method
    // again.
    BOOL GetComboBoxInfo(PCOMBOBOXINFO pcbi) const { return ::GetComboBoxInfo(m_hWnd, pcbi); }

    // Edit part
    DWORD GetEditSel() const { return static_cast<DWORD>(AFX_CTL_SEND(CB_GETEDITSEL, 0, 0)); }
    BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(AFX_CTL_SEND(CB_LIMITTEXT, nMaxChars, 0)); }
    // Both positions share lParam as 16-bit halves. Passing 0 and -1 gives 0xFFFF0000, which
    // selects all the text; a start of -1 removes the selection. A combo box without an edit part
    // returns CB_ERR.
    BOOL SetEditSel(int nStartChar, int nEndChar)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)));
    }

    // Items
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(AFX_CTL_SEND(CB_GETITEMDATA, nIndex, 0)); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return static_cast<int>(AFX_CTL_SEND(CB_SETITEMDATA, nIndex, dwItemData));
    }
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    // The caller must supply GetLBTextLen(nIndex) + 1 characters, as the control is told no buffer
    // size. The CString overload leaves the sizing to the wrapper.
    int GetLBText(int nIndex, LPTSTR lpszText) const
    {
        return static_cast<int>(AFX_CTL_SEND(CB_GETLBTEXT, nIndex, lpszText));
    }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return static_cast<int>(AFX_CTL_SEND(CB_GETLBTEXTLEN, nIndex, 0)); }
    // An index of -1 sets the height of the selection field, and 0 that of the list items. Other
    // indexes matter only with CBS_OWNERDRAWVARIABLE. GetItemHeight uses the same index values.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return static_cast<int>(AFX_CTL_SEND(CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)));
    }
    int GetItemHeight(int nIndex) const { return static_cast<int>(AFX_CTL_SEND(CB_GETITEMHEIGHT, nIndex, 0)); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return static_cast<int>(AFX_CTL_SEND(CB_FINDSTRINGEXACT, nIndexStart, lpszFind));
    }
    // Returns CB_OKAY, which is zero, on success, so don't test the result as a boolean.
    int SetExtendedUI(BOOL bExtended = TRUE) { return static_cast<int>(AFX_CTL_SEND(CB_SETEXTENDEDUI, bExtended, 0)); }
    BOOL GetExtendedUI() const { return static_cast<BOOL>(AFX_CTL_SEND(CB_GETEXTENDEDUI, 0, 0)); }
    // The rectangle is in screen coordinates, unlike the client coordinates of
    // CListBox::GetItemRect.
    void GetDroppedControlRect(LPRECT lprect) const { AFX_CTL_SEND(CB_GETDROPPEDCONTROLRECT, 0, lprect); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(AFX_CTL_SEND(CB_GETDROPPEDSTATE, 0, 0)); }
    void ShowDropDown(BOOL bShowIt = TRUE) { AFX_CTL_SEND(CB_SHOWDROPDOWN, bShowIt, 0); }

    // Strings
    int AddString(LPCTSTR lpszString) { return static_cast<int>(AFX_CTL_SEND(CB_ADDSTRING, 0, lpszString)); }
    int DeleteString(UINT nIndex) { return static_cast<int>(AFX_CTL_SEND(CB_DELETESTRING, nIndex, 0)); }
    // As in a list box, -1 appends, and the position is honoured even with CBS_SORT; AddString is
    // the call that sorts.
    int InsertString(int nIndex, LPCTSTR lpszString)
    {
        return static_cast<int>(AFX_CTL_SEND(CB_INSERTSTRING, nIndex, lpszString));
    }
    void ResetContent() { AFX_CTL_SEND(CB_RESETCONTENT, 0, 0); }
    int Dir(UINT attr, LPCTSTR lpszWildCard) { return static_cast<int>(AFX_CTL_SEND(CB_DIR, attr, lpszWildCard)); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const
    {
        return static_cast<int>(AFX_CTL_SEND(CB_FINDSTRING, nStartAfter, lpszString));
    }
    int SelectString(int nStartAfter, LPCTSTR lpszString)
    {
        return static_cast<int>(AFX_CTL_SEND(CB_SELECTSTRING, nStartAfter, lpszString));
    }

    // The clipboard messages act on the edit part, so they have no effect on a combo box with the
    // CBS_DROPDOWNLIST style.
    void Clear() { AFX_CTL_SEND(WM_CLEAR, 0, 0); }
    void Copy() { AFX_CTL_SEND(WM_COPY, 0, 0); }
    void Cut() { AFX_CTL_SEND(WM_CUT, 0, 0); }
    void Paste() { AFX_CTL_SEND(WM_PASTE, 0, 0); }

    // Owner-drawn combo boxes override these.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // The platform asks separately for the selection field, with an itemID of -1, and for the list
    // items. An override must cope with -1 and not use it to index its data.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------

class CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // SB_CTL says that the window is itself a scroll bar, as opposed to a window with standard
    // scroll bars at its edges. The global scope operator avoids calling the method of the same
    // name.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    // Returns the previous position. The platform clamps a position outside the range, so read it
    // back with GetScrollPos if the exact value matters.
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE)
    {
        ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
    }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
    // The caller chooses the fields to change through fMask and fills them in; only cbSize is
    // written here, into the caller's own structure.
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
        ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
        // The platform call yields the thumb position, for which 0 is an ordinary value, so its
        // result isn't passed on as success or failure.
        return TRUE;
    }
    // Fills in both cbSize and fMask, so the caller can pass an uninitialised structure. Only the
    // fields chosen by nMask are meaningful afterwards.
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL)
    {
        lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
        lpScrollInfo->fMask = nMask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
    }
    // Largest position the thumb can reach (max - page + 1 when paged).
    int GetScrollLimit();
};

// ---------------------------------------------------------------------------

class CSpinButtonCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The array holds nAccel pairs of seconds and increment, in ascending order of seconds. With
    // {0, 1} and {2, 5}, holding the arrow moves by 1 at first and by 5 after two seconds.
    BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return static_cast<BOOL>(AFX_CTL_SEND(UDM_SETACCEL, nAccel, pAccel)); }
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const
    {
        return static_cast<UINT>(AFX_CTL_SEND(UDM_GETACCEL, nAccel, pAccel));
    }
    // The base is 10 or 16 and governs how the buddy's number is shown and read. The previous base
    // is returned, or zero for an invalid one.
    int SetBase(int nBase) { return static_cast<int>(AFX_CTL_SEND(UDM_SETBASE, nBase, 0)); }
    UINT GetBase() const { return static_cast<UINT>(AFX_CTL_SEND(UDM_GETBASE, 0, 0)); }
    // Returns the previous buddy window. The result arrives as a bare HWND, which FromHandle turns
    // into a CWnd pointer.
    CWnd* SetBuddy(CWnd* pWndBuddy)
    {
        return CWnd::FromHandle(reinterpret_cast<HWND>(AFX_CTL_SEND(UDM_SETBUDDY, pWndBuddy->GetSafeHwnd(), 0)));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(AFX_CTL_SEND(UDM_GETBUDDY, 0, 0))); }
    // The position is a signed 16-bit value. The cast to short restores the sign of the old
    // position: a low word of 0xFFFB comes back as -5 and not 65531. Use SetPos32 for larger
    // numbers.
    int SetPos(int nPos)
    {
        return static_cast<int>(static_cast<short>(AFX_CTL_SEND(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))));
    }
    // Position in the low word; the high word is non-zero on error.
    int GetPos() const { return static_cast<int>(AFX_CTL_SEND(UDM_GETPOS, 0, 0)); }
    int SetPos32(int nPos) { return static_cast<int>(AFX_CTL_SEND(UDM_SETPOS32, 0, nPos)); }
    // The error flag is separate here, so the whole 32-bit result is the position and negative
    // values need no extra cast. Passing null skips the error report.
    int GetPos32(LPBOOL lpbError = nullptr) const { return static_cast<int>(AFX_CTL_SEND(UDM_GETPOS32, 0, lpbError)); }
    // This message wants the upper limit in the low word and the lower limit in the high word, the
    // opposite of CProgressCtrl::SetRange. A lower limit greater than the upper one is allowed and
    // reverses the arrows' direction.
    void SetRange(short nLower, short nUpper) { AFX_CTL_SEND(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { AFX_CTL_SEND(UDM_SETRANGE32, nLower, nUpper); }
    // Packed like the value SetRange sends: upper limit in the low word, lower limit in the high
    // word.
    DWORD GetRange() const { return static_cast<DWORD>(AFX_CTL_SEND(UDM_GETRANGE, 0, 0)); }
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const { AFX_CTL_SEND(UDM_GETRANGE32, &lower, &upper); }
};

// ---------------------------------------------------------------------------

class CProgressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Lower limit in the low word, upper limit in the high word, each 16 bits. Use SetRange32 for
    // anything larger, such as a file size in kilobytes.
    void SetRange(short nLower, short nUpper) { AFX_CTL_SEND(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { AFX_CTL_SEND(PBM_SETRANGE32, nLower, nUpper); }
    void GetRange(int& nLower, int& nUpper) const
    {
        // Starting from zeros gives both outputs a defined value of 0 even if the control doesn't
        // fill in the structure.
        PBRANGE range = {};
        AFX_CTL_SEND(PBM_GETRANGE, 0, &range);
        nLower = range.iLow;
        nUpper = range.iHigh;
    }
    int GetPos() const { return static_cast<int>(AFX_CTL_SEND(PBM_GETPOS, 0, 0)); }
    // Returns the previous position, as OffsetPos and StepIt do; call GetPos to read the new one.
    int SetPos(int nPos) { return static_cast<int>(AFX_CTL_SEND(PBM_SETPOS, nPos, 0)); }
    int OffsetPos(int nPos) { return static_cast<int>(AFX_CTL_SEND(PBM_DELTAPOS, nPos, 0)); }
    int SetStep(int nStep) { return static_cast<int>(AFX_CTL_SEND(PBM_SETSTEP, nStep, 0)); }
    // Advances by the amount given to SetStep, which is 10 unless changed. Going past the end of
    // the range restarts the bar near the beginning, so it suits activity of unknown length.
    int StepIt() { return static_cast<int>(AFX_CTL_SEND(PBM_STEPIT, 0, 0)); }
    // The control ignores custom colours while visual styles are active. CLR_DEFAULT restores the
    // standard colour, and the previous colour is returned.
    COLORREF SetBarColor(COLORREF clrBar) { return static_cast<COLORREF>(AFX_CTL_SEND(PBM_SETBARCOLOR, 0, clrBar)); }
    COLORREF SetBkColor(COLORREF clrNew) { return static_cast<COLORREF>(AFX_CTL_SEND(PBM_SETBKCOLOR, 0, clrNew)); }
};

// ---------------------------------------------------------------------------

class CSliderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetLineSize() const { return static_cast<int>(AFX_CTL_SEND(TBM_GETLINESIZE, 0, 0)); }
    // The line size is how far an arrow key moves the thumb; the page size set below is for Page
    // Up, Page Down and clicks in the channel. Both setters return the old value.
    int SetLineSize(int nSize) { return static_cast<int>(AFX_CTL_SEND(TBM_SETLINESIZE, 0, nSize)); }
    int GetPageSize() const { return static_cast<int>(AFX_CTL_SEND(TBM_GETPAGESIZE, 0, 0)); }
    int SetPageSize(int nSize) { return static_cast<int>(AFX_CTL_SEND(TBM_SETPAGESIZE, 0, nSize)); }
    int GetRangeMax() const { return static_cast<int>(AFX_CTL_SEND(TBM_GETRANGEMAX, 0, 0)); }
    int GetRangeMin() const { return static_cast<int>(AFX_CTL_SEND(TBM_GETRANGEMIN, 0, 0)); }
    void GetRange(int& nMin, int& nMax) const
    {
        nMin = GetRangeMin();
        nMax = GetRangeMax();
    }
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { AFX_CTL_SEND(TBM_SETRANGEMIN, bRedraw, nMin); }
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { AFX_CTL_SEND(TBM_SETRANGEMAX, bRedraw, nMax); }
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE)
    {
        // The first step never redraws and the second redraws only if asked, so the slider isn't
        // painted with the new minimum and the old maximum.
        SetRangeMin(nMin, FALSE);
        SetRangeMax(nMax, bRedraw);
    }
    void GetSelection(int& nMin, int& nMax) const
    {
        nMin = static_cast<int>(AFX_CTL_SEND(TBM_GETSELSTART, 0, 0));
        nMax = static_cast<int>(AFX_CTL_SEND(TBM_GETSELEND, 0, 0));
    }
    // Both ends are packed into 16 bits each, so this can't express a selection beyond that range
    // even though the slider's own range is 32-bit. The selection shows only with the
    // TBS_ENABLESELRANGE style; TRUE asks for a redraw.
    void SetSelection(int nMin, int nMax) { AFX_CTL_SEND(TBM_SETSEL, TRUE, MAKELPARAM(nMin, nMax)); }
    void ClearSel(BOOL bRedraw = FALSE) { AFX_CTL_SEND(TBM_CLEARSEL, bRedraw, 0); }
    void GetChannelRect(LPRECT lprc) const { AFX_CTL_SEND(TBM_GETCHANNELRECT, 0, lprc); }
    void GetThumbRect(LPRECT lprc) const { AFX_CTL_SEND(TBM_GETTHUMBRECT, 0, lprc); }
    int GetPos() const { return static_cast<int>(AFX_CTL_SEND(TBM_GETPOS, 0, 0)); }
    // TRUE makes the control redraw with the thumb at its new place. The parent gets no scroll
    // notification for a move made this way.
    void SetPos(int nPos) { AFX_CTL_SEND(TBM_SETPOS, TRUE, nPos); }
    UINT GetNumTics() const { return static_cast<UINT>(AFX_CTL_SEND(TBM_GETNUMTICS, 0, 0)); }
    // Takes a tick's index and returns its logical position, or -1 if there is no such tick. The
    // first and last ticks are not counted in this index, although GetNumTics includes them.
    int GetTic(int nTic) const { return static_cast<int>(AFX_CTL_SEND(TBM_GETTIC, nTic, 0)); }
    BOOL SetTic(int nTic) { return static_cast<BOOL>(AFX_CTL_SEND(TBM_SETTIC, 0, nTic)); }
    // Works only with the TBS_AUTOTICKS style. With a range of 0 to 100, a frequency of 10 puts a
    // tick at every tenth position.
    void SetTicFreq(int nFreq) { AFX_CTL_SEND(TBM_SETTICFREQ, nFreq, 0); }
    void ClearTics(BOOL bRedraw = FALSE) { AFX_CTL_SEND(TBM_CLEARTICS, bRedraw, 0); }
    int SetTipSide(int nLocation) { return static_cast<int>(AFX_CTL_SEND(TBM_SETTIPSIDE, nLocation, 0)); }
    void SetToolTips(CWnd* pWndTip) { AFX_CTL_SEND(TBM_SETTOOLTIPS, pWndTip->GetSafeHwnd(), 0); }
    CWnd* GetToolTips() const { return CWnd::FromHandle(reinterpret_cast<HWND>(AFX_CTL_SEND(TBM_GETTOOLTIPS, 0, 0))); }
    // fLocation TRUE places the buddy at the left of a horizontal slider, or above a vertical one;
    // FALSE means the right or below. Each side has its own buddy, and the previous one for that
    // side is returned.
    CWnd* SetBuddy(CWnd* pWndBuddy, BOOL fLocation = TRUE)
    {
        return CWnd::FromHandle(
            reinterpret_cast<HWND>(AFX_CTL_SEND(TBM_SETBUDDY, fLocation, pWndBuddy->GetSafeHwnd())));
    }
};

// ---------------------------------------------------------------------------

class CHeaderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const { return static_cast<int>(AFX_CTL_SEND(HDM_GETITEMCOUNT, 0, 0)); }
    // The caller sets the structure's mask first, since it selects the fields to fill. For text,
    // it must also supply a buffer and its size.
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const
    {
        return static_cast<BOOL>(AFX_CTL_SEND(HDM_GETITEMA, nPos, pHeaderItem));
    }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(HDM_SETITEMA, nPos, pHeaderItem));
    }
    int InsertItem(int nPos, HDITEM* phdi) { return static_cast<int>(AFX_CTL_SEND(HDM_INSERTITEMA, nPos, phdi)); }
    BOOL DeleteItem(int nPos) { return static_cast<BOOL>(AFX_CTL_SEND(HDM_DELETEITEM, nPos, 0)); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<BOOL>(AFX_CTL_SEND(HDM_GETITEMRECT, nIndex, lpRect));
    }
    // Give it a bounding rectangle and a WINDOWPOS, and the control works out where the header
    // should go. It doesn't move the window; the caller applies the WINDOWPOS.
    BOOL Layout(HDLAYOUT* pHeaderLayout) { return static_cast<BOOL>(AFX_CTL_SEND(HDM_LAYOUT, 0, pHeaderLayout)); }
    // Returns the index of the item under the point, or -1, and also writes the item and the hit
    // flags into the caller's structure. The point is in client coordinates.
    int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo)
    {
        return static_cast<int>(AFX_CTL_SEND(HDM_HITTEST, 0, pHeaderHitTestInfo));
    }
    // Columns can be dragged into a new order without their indexes changing. This maps a position
    // counted from the left to the item index that the other methods expect.
    int OrderToIndex(int nOrder) const { return static_cast<int>(AFX_CTL_SEND(HDM_ORDERTOINDEX, nOrder, 0)); }
    // iCount -1 means all items.
    BOOL GetOrderArray(LPINT piArray, int iCount = -1) const;
    BOOL SetOrderArray(int iCount, LPINT piArray)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(HDM_SETORDERARRAY, iCount, piArray));
    }
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;

    // HDS_OWNERDRAW items (HDF_OWNERDRAW) override this.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Only header items marked for owner drawing lead to DrawItem from here.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------

class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    COLORREF GetBkColor() const { return static_cast<COLORREF>(AFX_CTL_SEND(LVM_GETBKCOLOR, 0, 0)); }
    BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETBKCOLOR, 0, cr)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(AFX_CTL_SEND(LVM_GETTEXTCOLOR, 0, 0)); }
    BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETTEXTCOLOR, 0, cr)); }
    COLORREF GetTextBkColor() const { return static_cast<COLORREF>(AFX_CTL_SEND(LVM_GETTEXTBKCOLOR, 0, 0)); }
    BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETTEXTBKCOLOR, 0, cr)); }
    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    int GetItemCount() const { return static_cast<int>(AFX_CTL_SEND(LVM_GETITEMCOUNT, 0, 0)); }
    // For an ordinary list this just reserves memory for that many items. For an LVS_OWNERDATA
    // list it sets the actual number of virtual items.
    void SetItemCount(int nItems) { AFX_CTL_SEND(LVM_SETITEMCOUNT, nItems, 0); }
    // The flags are for LVS_OWNERDATA lists. The default keeps the control from repainting
    // everything unless affected items are in view, which prevents flicker while the count grows.
    BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETITEMCOUNT, iCount, dwFlags));
    }
    // The structure is both input and output: iItem, iSubItem and mask choose what to read. For
    // text, pszText and cchTextMax must describe a buffer.
    BOOL GetItem(LVITEM* pItem) const { return static_cast<BOOL>(AFX_CTL_SEND(LVM_GETITEMA, 0, pItem)); }
    BOOL SetItem(const LVITEM* pItem) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETITEMA, 0, pItem)); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    UINT GetCallbackMask() const { return static_cast<UINT>(AFX_CTL_SEND(LVM_GETCALLBACKMASK, 0, 0)); }
    BOOL SetCallbackMask(UINT nMask) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETCALLBACKMASK, nMask, 0)); }
    // The search excludes nItem itself, so start with -1 and feed each result back in until -1 is
    // returned. With LVNI_SELECTED this visits the selected items in order.
    int GetNextItem(int nItem, int nFlags) const
    {
        return static_cast<int>(AFX_CTL_SEND(LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0)));
    }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    BOOL SetItemPosition(int nItem, POINT pt)
    {
        // The 32-bit message takes a pointer to the point, so coordinates aren't cut to 16 bits.
        // Pointing at the local copy pt is fine because the send returns only after the control
        // has read it.
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETITEMPOSITION32, nItem, &pt));
    }
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const
    {
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_GETITEMPOSITION, nItem, lpPoint));
    }
    // Measures the bare text and adds no padding. A column set to exactly this width would cut the
    // text off, so add some room.
    int GetStringWidth(LPCTSTR lpsz) const { return static_cast<int>(AFX_CTL_SEND(LVM_GETSTRINGWIDTHA, 0, lpsz)); }
    CEdit* GetEditControl() const;
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const
    {
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_GETCOLUMNA, nCol, pColumn));
    }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETCOLUMNA, nCol, pColumn));
    }
    int GetColumnWidth(int nCol) const { return static_cast<int>(AFX_CTL_SEND(LVM_GETCOLUMNWIDTH, nCol, 0)); }
    BOOL SetColumnWidth(int nCol, int cx)
    {
        // The width occupies only the low 16 bits of lParam. The special values LVSCW_AUTOSIZE and
        // LVSCW_AUTOSIZE_USEHEADER ask the control to fit the content or the heading.
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0)));
    }
    BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1) const;
    // Gives column indexes in left-to-right display order: 2, 0, 1 shows the third column first.
    // The indexes themselves stay the same for all other calls.
    BOOL SetColumnOrderArray(int iCount, LPINT piArray)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETCOLUMNORDERARRAY, iCount, piArray));
    }
    BOOL GetViewRect(LPRECT lpRect) const { return static_cast<BOOL>(AFX_CTL_SEND(LVM_GETVIEWRECT, 0, lpRect)); }
    int GetTopIndex() const { return static_cast<int>(AFX_CTL_SEND(LVM_GETTOPINDEX, 0, 0)); }
    // Counts the fully visible items in list or report view. In the icon views it returns the
    // total number of items instead.
    int GetCountPerPage() const { return static_cast<int>(AFX_CTL_SEND(LVM_GETCOUNTPERPAGE, 0, 0)); }
    BOOL GetOrigin(LPPOINT lpPoint) const { return static_cast<BOOL>(AFX_CTL_SEND(LVM_GETORIGIN, 0, lpPoint)); }
    // The control uses only state and stateMask from the structure. A state bit is changed only if
    // its mask bit is set, and an nItem of -1 applies the change to all items.
    BOOL SetItemState(int nItem, LVITEM* pItem)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_SETITEMSTATE, nItem, pItem));
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return static_cast<UINT>(AFX_CTL_SEND(LVM_GETITEMSTATE, nItem, nMask));
    }
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    // lpszText may be LPSTR_TEXTCALLBACK.
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    UINT GetSelectedCount() const { return static_cast<UINT>(AFX_CTL_SEND(LVM_GETSELECTEDCOUNT, 0, 0)); }
    int GetSelectionMark() const { return static_cast<int>(AFX_CTL_SEND(LVM_GETSELECTIONMARK, 0, 0)); }
    int SetSelectionMark(int iIndex) { return static_cast<int>(AFX_CTL_SEND(LVM_SETSELECTIONMARK, 0, iIndex)); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(AFX_CTL_SEND(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); }
    // The zero in wParam is the mask, and zero means replace the whole extended style. To add one
    // flag, combine it with GetExtendedStyle(), or the others are lost. The old style is returned.
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        return static_cast<DWORD>(AFX_CTL_SEND(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
    }
    int GetHotItem() const { return static_cast<int>(AFX_CTL_SEND(LVM_GETHOTITEM, 0, 0)); }
    int SetHotItem(int iIndex) { return static_cast<int>(AFX_CTL_SEND(LVM_SETHOTITEM, iIndex, 0)); }
    CHeaderCtrl* GetHeaderCtrl() const;
    // Width and height are packed in the low and high words, and the previous spacing comes back
    // in the same layout. Icons already placed don't move until they are arranged again.
    CSize SetIconSpacing(int cx, int cy)
    {
        return CSize(static_cast<DWORD>(AFX_CTL_SEND(LVM_SETICONSPACING, 0, MAKELONG(cx, cy))));
    }

    // Operations
    int InsertItem(const LVITEM* pItem) { return static_cast<int>(AFX_CTL_SEND(LVM_INSERTITEMA, 0, pItem)); }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    // Items after nItem move up by one index, so delete several from the highest index down. The
    // parent is told through LVN_DELETEITEM and can free the item's data then.
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_DELETEITEM, nItem, 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(AFX_CTL_SEND(LVM_DELETEALLITEMS, 0, 0)); }
    // The search begins after nStart, and -1 includes the first item. The flags in pFindInfo
    // decide whether text, a prefix or the item's lParam is compared.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const
    {
        return static_cast<int>(AFX_CTL_SEND(LVM_FINDITEMA, nStart, pFindInfo));
    }
    int HitTest(LVHITTESTINFO* pHitTestInfo) const
    {
        return static_cast<int>(AFX_CTL_SEND(LVM_HITTEST, 0, pHitTestInfo));
    }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_ENSUREVISIBLE, nItem, MAKELPARAM(bPartialOK, 0)));
    }
    // The amounts are relative to the current position. In report view the vertical pixel amount
    // is rounded to whole lines.
    BOOL Scroll(CSize size) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_SCROLL, size.cx, size.cy)); }
    // Only marks the items for repainting; they are drawn at the next WM_PAINT. Call UpdateWindow
    // to see the change at once.
    BOOL RedrawItems(int nFirst, int nLast) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_REDRAWITEMS, nFirst, nLast)); }
    BOOL Arrange(UINT nCode) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_ARRANGE, nCode, 0)); }
    CEdit* EditLabel(int nItem);
    int InsertColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return static_cast<int>(AFX_CTL_SEND(LVM_INSERTCOLUMNA, nCol, pColumn));
    }
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_DELETECOLUMN, nCol, 0)); }
    BOOL Update(int nItem) { return static_cast<BOOL>(AFX_CTL_SEND(LVM_UPDATE, nItem, 0)); }
    // The callback is given the lParam values of two items, not their indexes, with dwData as its
    // third argument. Each item therefore needs an lParam that identifies it before sorting. The
    // callback must not send messages that change the list.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(LVM_SORTITEMS, dwData, pfnCompare));
    }
    CImageList* CreateDragImage(int nItem, LPPOINT lpPoint);

    // LVS_OWNERDRAWFIXED lists override this.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------

class CTreeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    UINT GetCount() const { return static_cast<UINT>(AFX_CTL_SEND(TVM_GETCOUNT, 0, 0)); }
    UINT GetIndent() const { return static_cast<UINT>(AFX_CTL_SEND(TVM_GETINDENT, 0, 0)); }
    void SetIndent(UINT nIndent) { AFX_CTL_SEND(TVM_SETINDENT, nIndent, 0); }
    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    // Every navigation helper below goes through this one message, with nCode choosing the
    // relation. Null means there is no such item, which ends a loop over siblings or children.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const
    {
        return reinterpret_cast<HTREEITEM>(AFX_CTL_SEND(TVM_GETNEXTITEM, nCode, hItem));
    }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // Visible here means that no ancestor is collapsed, not that the item is scrolled into view.
    // The starting item must itself be visible.
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    // The structure's hItem chooses the item and mask the fields to fill. An invalid or deleted
    // hItem must not be passed, as the control takes the handle at its word.
    BOOL GetItem(TVITEM* pItem) const { return static_cast<BOOL>(AFX_CTL_SEND(TVM_GETITEMA, 0, pItem)); }
    CString GetItemText(HTREEITEM hItem) const;
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const
    {
        return static_cast<UINT>(AFX_CTL_SEND(TVM_GETITEMSTATE, hItem, nStateMask));
    }
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItem(TVITEM* pItem) { return static_cast<BOOL>(AFX_CTL_SEND(TVM_SETITEMA, 0, pItem)); }
    BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    CEdit* GetEditControl() const;
    // Tells how many items fit fully in the window, which may be more than the tree contains.
    UINT GetVisibleCount() const { return static_cast<UINT>(AFX_CTL_SEND(TVM_GETVISIBLECOUNT, 0, 0)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(AFX_CTL_SEND(TVM_GETBKCOLOR, 0, 0)); }
    // A colour of -1 returns to the system colour. The previous colour is returned, and it is also
    // -1 if the system colour was in use; SetTextColor works the same way.
    COLORREF SetBkColor(COLORREF clr) { return static_cast<COLORREF>(AFX_CTL_SEND(TVM_SETBKCOLOR, 0, clr)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(AFX_CTL_SEND(TVM_GETTEXTCOLOR, 0, 0)); }
    COLORREF SetTextColor(COLORREF clr) { return static_cast<COLORREF>(AFX_CTL_SEND(TVM_SETTEXTCOLOR, 0, clr)); }
    SHORT GetItemHeight() const { return static_cast<SHORT>(AFX_CTL_SEND(TVM_GETITEMHEIGHT, 0, 0)); }
    // The height is rounded down to an even number unless the tree has TVS_NONEVENHEIGHT, so 17
    // becomes 16. Passing -1 restores the default, and the old height is returned.
    SHORT SetItemHeight(SHORT cyHeight) { return static_cast<SHORT>(AFX_CTL_SEND(TVM_SETITEMHEIGHT, cyHeight, 0)); }
    COLORREF GetInsertMarkColor() const { return static_cast<COLORREF>(AFX_CTL_SEND(TVM_GETINSERTMARKCOLOR, 0, 0)); }
    COLORREF SetInsertMarkColor(COLORREF clrNew)
    {
        return static_cast<COLORREF>(AFX_CTL_SEND(TVM_SETINSERTMARKCOLOR, 0, clrNew));
    }
    // fAfter chooses whether the mark is drawn after or before hItem. A null item removes the
    // mark, which a drag operation should do when it ends.
    BOOL SetInsertMark(HTREEITEM hItem, BOOL fAfter = TRUE)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(TVM_SETINSERTMARK, fAfter, hItem));
    }

    // Operations
    HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct)
    {
        return reinterpret_cast<HTREEITEM>(AFX_CTL_SEND(TVM_INSERTITEMA, 0, lpInsertStruct));
    }
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Removes the item with all its descendants, so handles to any of them become invalid. The
    // parent receives TVN_DELETEITEM for each, which is the moment to free their data.
    BOOL DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(AFX_CTL_SEND(TVM_DELETEITEM, 0, hItem)); }
    // Uses the same message as DeleteItem; TVI_ROOT as the item empties the whole tree.
    BOOL DeleteAllItems() { return static_cast<BOOL>(AFX_CTL_SEND(TVM_DELETEITEM, 0, TVI_ROOT)); }
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return static_cast<BOOL>(AFX_CTL_SEND(TVM_EXPAND, nCode, hItem)); }
    // nCode decides what select means: the real selection, the drop highlight or the first visible
    // item. The three methods below only supply the code. A null item with TVGN_CARET clears the
    // selection.
    BOOL Select(HTREEITEM hItem, UINT nCode) { return static_cast<BOOL>(AFX_CTL_SEND(TVM_SELECTITEM, nCode, hItem)); }
    BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
    BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
    CEdit* EditLabel(HTREEITEM hItem);
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const
    {
        return reinterpret_cast<HTREEITEM>(AFX_CTL_SEND(TVM_HITTEST, 0, pHitTestInfo));
    }
    CImageList* CreateDragImage(HTREEITEM hItem);
    // Sorts by item text and only the direct children of hItem, since the zero in wParam turns
    // recursion off.
    BOOL SortChildren(HTREEITEM hItem) { return static_cast<BOOL>(AFX_CTL_SEND(TVM_SORTCHILDREN, 0, hItem)); }
    BOOL EnsureVisible(HTREEITEM hItem) { return static_cast<BOOL>(AFX_CTL_SEND(TVM_ENSUREVISIBLE, 0, hItem)); }
    // The callback receives the lParam values of two children, so set these to something
    // comparable when inserting the items.
    BOOL SortChildrenCB(LPTVSORTCB pSort) { return static_cast<BOOL>(AFX_CTL_SEND(TVM_SORTCHILDRENCB, 0, pSort)); }
};

// ---------------------------------------------------------------------------

class CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    int GetItemCount() const { return static_cast<int>(AFX_CTL_SEND(TCM_GETITEMCOUNT, 0, 0)); }
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const
    {
        return static_cast<BOOL>(AFX_CTL_SEND(TCM_GETITEMA, nItem, pTabCtrlItem));
    }
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(TCM_SETITEMA, nItem, pTabCtrlItem));
    }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const
    {
        return static_cast<BOOL>(AFX_CTL_SEND(TCM_GETITEMRECT, nItem, lpRect));
    }
    int GetCurSel() const { return static_cast<int>(AFX_CTL_SEND(TCM_GETCURSEL, 0, 0)); }
    // Returns the previously selected index, or -1. The control doesn't send TCN_SELCHANGING or
    // TCN_SELCHANGE for this call, so the caller must switch the page contents itself.
    int SetCurSel(int nItem) { return static_cast<int>(AFX_CTL_SEND(TCM_SETCURSEL, nItem, 0)); }
    int GetCurFocus() const { return static_cast<int>(AFX_CTL_SEND(TCM_GETCURFOCUS, 0, 0)); }
    // On an ordinary tab control this also selects the tab and sends the selection notifications,
    // unlike SetCurSel. With TCS_BUTTONS it moves only the focus.
    void SetCurFocus(int nItem) { AFX_CTL_SEND(TCM_SETCURFOCUS, nItem, 0); }
    // The new size is packed into two 16-bit halves, and the old size is returned in the same
    // form. The width is used only with TCS_FIXEDWIDTH; the height applies to any tab control.
    CSize SetItemSize(CSize size)
    {
        return CSize(static_cast<DWORD>(AFX_CTL_SEND(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy))));
    }
    void SetPadding(CSize size) { AFX_CTL_SEND(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
    int GetRowCount() const { return static_cast<int>(AFX_CTL_SEND(TCM_GETROWCOUNT, 0, 0)); }
    // Passing -1 restores the default minimum width; the previous minimum is returned.
    int SetMinTabWidth(int cx) { return static_cast<int>(AFX_CTL_SEND(TCM_SETMINTABWIDTH, 0, cx)); }

    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem)
    {
        return static_cast<LONG>(AFX_CTL_SEND(TCM_INSERTITEMA, nItem, pTabCtrlItem));
    }
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(AFX_CTL_SEND(TCM_DELETEITEM, nItem, 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(AFX_CTL_SEND(TCM_DELETEALLITEMS, 0, 0)); }
    // Converts lpRect in place. TRUE takes a wanted display area and gives the window size needed
    // to contain it; FALSE takes the window rectangle and gives the area left for page contents
    // below the tabs.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) { AFX_CTL_SEND(TCM_ADJUSTRECT, bLarger, lpRect); }
    int HitTest(TCHITTESTINFO* pHitTestInfo) const
    {
        return static_cast<int>(AFX_CTL_SEND(TCM_HITTEST, 0, pHitTestInfo));
    }

    // TCS_OWNERDRAWFIXED tabs override this.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------

class CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() {}
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle = 0, DWORD dwStyleEx = 0);

    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(LPTOOLINFO lpToolInfo) { AFX_CTL_SEND(TTM_SETTOOLINFOA, 0, lpToolInfo); }
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const { return static_cast<int>(AFX_CTL_SEND(TTM_GETTOOLCOUNT, 0, 0)); }
    // dwDuration is one of TTDT_INITIAL, TTDT_AUTOPOP or TTDT_RESHOW, and the result is in
    // milliseconds.
    int GetDelayTime(DWORD dwDuration) const { return static_cast<int>(AFX_CTL_SEND(TTM_GETDELAYTIME, dwDuration, 0)); }
    // TTDT_AUTOMATIC derives all three delays from one number: the tip stays up ten times as long
    // as the initial delay and reappears after a fifth of it. A value of 500 gives 500, 5000 and
    // 100 milliseconds.
    void SetDelayTime(UINT nDelay) { AFX_CTL_SEND(TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
    // Sets one delay only. The time occupies the low word, so larger numbers wrap: 70000 would
    // arrive as 4464.
    void SetDelayTime(DWORD dwDuration, int iTime) { AFX_CTL_SEND(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
    void GetMargin(LPRECT lprc) const { AFX_CTL_SEND(TTM_GETMARGIN, 0, lprc); }
    void SetMargin(LPRECT lprc) { AFX_CTL_SEND(TTM_SETMARGIN, 0, lprc); }
    int GetMaxTipWidth() const { return static_cast<int>(AFX_CTL_SEND(TTM_GETMAXTIPWIDTH, 0, 0)); }
    // Setting a width also lets the tip break into several lines, including at line breaks in the
    // text. The value -1 removes the limit, and the previous width is returned.
    int SetMaxTipWidth(int iWidth) { return static_cast<int>(AFX_CTL_SEND(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
    COLORREF GetTipBkColor() const { return static_cast<COLORREF>(AFX_CTL_SEND(TTM_GETTIPBKCOLOR, 0, 0)); }
    void SetTipBkColor(COLORREF clr) { AFX_CTL_SEND(TTM_SETTIPBKCOLOR, clr, 0); }
    COLORREF GetTipTextColor() const { return static_cast<COLORREF>(AFX_CTL_SEND(TTM_GETTIPTEXTCOLOR, 0, 0)); }
    void SetTipTextColor(COLORREF clr) { AFX_CTL_SEND(TTM_SETTIPTEXTCOLOR, clr, 0); }

    // While inactive, the control keeps its tools but shows no tips. Pop, in contrast, only hides
    // the tip now on screen.
    void Activate(BOOL bActivate) { AFX_CTL_SEND(TTM_ACTIVATE, bActivate, 0); }
    // The text of string resource nIDText (AfxFindResourceHandle).
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // The default text makes the control ask for the string through a TTN_NEEDTEXT notification
    // each time it needs it, so the text can vary with program state.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const;
    // Tools that were not added with TTF_SUBCLASS show tips only if their mouse messages are
    // passed on here, usually from the message loop before dispatch.
    void RelayEvent(LPMSG lpMsg) { AFX_CTL_SEND(TTM_RELAYEVENT, 0, lpMsg); }
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void Update() { AFX_CTL_SEND(TTM_UPDATE, 0, 0); }
    void Pop() { AFX_CTL_SEND(TTM_POP, 0, 0); }

protected:
    // Fills the common part of a TOOLINFO (size as the toolkit expects: 48).
    void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};

// ---------------------------------------------------------------------------

class CStatusBarCtrl : public CWnd
{
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    CStatusBarCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The pane index is in the low byte and the drawing type, such as SBT_NOBORDERS, in the bits
    // above, so the two can simply be combined. With SBT_OWNERDRAW the text pointer is treated as
    // a caller-defined value.
    BOOL SetText(LPCTSTR lpszText, int nPane, int nType)
    {
        return static_cast<BOOL>(AFX_CTL_SEND(SB_SETTEXTA, nPane | nType, lpszText));
    }
    CString GetText(int nPane, int* pType = nullptr) const;
    int GetTextLength(int nPane, int* pType = nullptr) const;
    // The array gives the right edge of each pane, not its width, in client coordinates. With 100,
    // 250 and -1 the second pane is 150 pixels wide and the last one reaches the window's right
    // border.
    BOOL SetParts(int nParts, int* pWidths) { return static_cast<BOOL>(AFX_CTL_SEND(SB_SETPARTS, nParts, pWidths)); }
    // Copies at most nParts right edges but returns the total number of panes, which may be
    // larger.
    int GetParts(int nParts, int* pParts) const { return static_cast<int>(AFX_CTL_SEND(SB_GETPARTS, nParts, pParts)); }
    // The array must have room for three ints: the width of the horizontal border, that of the
    // vertical border and the gap between panes.
    BOOL GetBorders(int* pBorders) const { return static_cast<BOOL>(AFX_CTL_SEND(SB_GETBORDERS, 0, pBorders)); }
    // The new height takes effect only when the status bar next receives WM_SIZE, so send it one
    // after this call.
    void SetMinHeight(int nMin) { AFX_CTL_SEND(SB_SETMINHEIGHT, nMin, 0); }
    // Simple mode shows a single text over the full width. The panes and their texts are kept and
    // return when simple mode is switched off.
    BOOL SetSimple(BOOL bSimple = TRUE) { return static_cast<BOOL>(AFX_CTL_SEND(SB_SIMPLE, bSimple, 0)); }
    BOOL GetRect(int nPane, LPRECT lpRect) const { return static_cast<BOOL>(AFX_CTL_SEND(SB_GETRECT, nPane, lpRect)); }
    BOOL SetIcon(int nPane, HICON hIcon) { return static_cast<BOOL>(AFX_CTL_SEND(SB_SETICON, nPane, hIcon)); }
    // The tip appears only if the bar has the SBT_TOOLTIPS style, and only where the pane's text
    // is cut off or the pane shows just an icon.
    void SetTipText(int nPane, LPCTSTR pszTipText) { AFX_CTL_SEND(SB_SETTIPTEXTA, nPane, pszTipText); }
};

// ---------------------------------------------------------------------------

class CIPAddressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CIPAddressCtrl)
public:
    CIPAddressCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL IsBlank() const { return static_cast<BOOL>(AFX_CTL_SEND(IPM_ISBLANK, 0, 0)); }
    void ClearAddress() { AFX_CTL_SEND(IPM_CLEARADDRESS, 0, 0); }
    // Number of non-blank fields.
    int GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const;
    // Blank fields count as zero in dwAddress, so compare the returned number of filled fields
    // with 4 to detect an incomplete entry.
    int GetAddress(DWORD& dwAddress) const { return static_cast<int>(AFX_CTL_SEND(IPM_GETADDRESS, 0, &dwAddress)); }
    void SetAddress(DWORD dwAddress) { AFX_CTL_SEND(IPM_SETADDRESS, 0, dwAddress); }
    void SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3)
    {
        // The macro puts nField0 in the highest byte: fields 1, 2, 3 and 4 become 0x01020304. That
        // is host order on this platform, so convert it before use in a socket address.
        AFX_CTL_SEND(IPM_SETADDRESS, 0, MAKEIPADDRESS(nField0, nField1, nField2, nField3));
    }
    // Fields are numbered from 0 to 3 from the left. A number above 3 puts the focus on the first
    // blank field, or on the first field if none is blank.
    void SetFieldFocus(WORD nField) { AFX_CTL_SEND(IPM_SETFOCUS, nField, 0); }
    void SetFieldRange(int nField, BYTE nLower, BYTE nUpper)
    {
        // The range packs the lower limit in the low byte and the upper limit in the high byte: 10
        // to 200 becomes 0xC80A. It restricts one field only, so each field needs its own call.
        AFX_CTL_SEND(IPM_SETRANGE, nField, MAKEIPRANGE(nLower, nUpper));
    }
};
#undef AFX_CTL_SEND
