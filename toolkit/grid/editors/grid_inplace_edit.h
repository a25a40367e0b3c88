// CExtGridInplaceEdit: the text editor of grid cells, an edit control over
// the cell that starts with the cell's text, asks the cell about every
// change while the user types (and undoes a refused one), grows with its
// text when the cell asks for it, leaves to the neighbour cell by the arrow
// keys when the grid allows it, and hands the accepted text to the cell
// when editing ends.
#pragma once

#include "toolkit/grid/editors/grid_inplace_editor.h"

class CExtGridInplaceEdit : public CExtGIE<CExtEditBase>
{
    DECLARE_DYNAMIC(CExtGridInplaceEdit)
public:
    // The flag byte.
    enum : BYTE
    {
        IEF_TEXT_CHANGING = 0x01, // a text change is being handled
        IEF_NO_SELECT_ALL = 0x02, // the text is not selected when editing starts
        IEF_NO_SELECTION = 0x04,  // no selection at all is placed when editing starts
    };

    CExtGridInplaceEdit(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                        LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                        const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo = -1,
                        LONG nLastEditedRowNo = -1);
    ~CExtGridInplaceEdit() override;

    // The edit's own background colour, -1 when none is set.
    COLORREF QueryEditorBkColor() const override;
    // CreateWindowExA with exactly these arguments.
    virtual HWND CreateInplaceWindow(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                                     int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                                     LPVOID lpParam);
    // Makes the edit window over the cell with the cell's font, colours and
    // text, shows and focuses it; false when it failed (the object has
    // deleted itself then).
    virtual bool CreateEditor();
    // Ends editing once: validates when saving (a refused text cancels),
    // applies and destroys the window. False when the end had begun
    // already.
    virtual bool EndEdit(bool bSave, UINT nKey);
    // Asks the cell about the window's text; an accepted text (as the cell
    // may have changed it) becomes the last accepted text.
    virtual bool ValidateValue(bool bEndEdit);
    // Stores the key as the grid's last editing key, hands the last accepted
    // text to the cell and destroys the window.
    virtual void ApplyValue(bool bSave, UINT nKey);
    virtual bool AskCellToValidate(LPCTSTR pszTextInitial, LPCTSTR pszTextPrevious, CString& strTextNew, bool bEndEdit);
    // The last accepted text and the text editing started with.
    virtual void GetEditedTexts(CString& strTextCurrent, CString& strTextInitial) const;

    BYTE m_nInplaceEditFlags = 0;
    CString m_strTextPrevious;
    CString m_strTextInitial;
    // The window's text once editing started (the initial text as the
    // control shows it).
    CString m_strTextShown;
    CString m_strWndClassName;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // A message that changes the text: validated afterwards, the old text
    // and selection put back when refused; with bResize the editor then
    // grows or shrinks with its text.
    LRESULT HandleTextChange(UINT message, WPARAM wParam, LPARAM lParam, bool bResize);
    // An arrow key that may leave the editor for the neighbour cell.
    LRESULT HandleNavigationKey(UINT nKey, LPARAM lParam);
    // The auto-size step after a text change.
    void ResizeToText();
};
