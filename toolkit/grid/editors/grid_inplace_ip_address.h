// CExtGridInplaceEditIPAddress: the IP-address cell's editor, the
// platform's address control over the cell, widened to its sample text and
// kept inside the grid. Its four field edits are subclassed: a field takes
// three digits at most and turns a number above 255 into 255, and the keys
// it does not keep reach the editor first (Enter, Escape, Tab and the
// arrows), so that editing ends or leaves for the neighbour cell as in the
// other editors.
#pragma once

#include "toolkit/grid/editors/grid_inplace_editor.h"

class CExtGridInplaceEditIPAddress : public CExtGIE<CIPAddressCtrl>
{
    DECLARE_DYNAMIC(CExtGridInplaceEditIPAddress)
public:
    CExtGridInplaceEditIPAddress(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                                 LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                 const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                 LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1);
    ~CExtGridInplaceEditIPAddress() override;

    // Always -1 (the grid's window colour).
    COLORREF QueryEditorBkColor() const override;
    // Stores the key as the grid's last editing key, hands the last accepted
    // address to the cell (ApplyEditedIPAddress) and destroys the window.
    virtual void ApplyValue(bool bSave, UINT nKey);
    virtual bool AskCellToValidate(DWORD dwInitial, DWORD dwPrevious, DWORD& dwNew, bool bEndEdit);
    // Makes the control (widened to "   000 . 000 . 000 . 000   " and moved
    // inside the grid's client area), shows and focuses it and subclasses
    // its fields; false when it failed (the object has deleted itself).
    virtual bool CreateEditor();
    // Ends editing once: validates when saving (a refused address cancels),
    // applies and destroys the window.
    bool EndEdit(bool bSave, UINT nKey);

    // The editor the field procedure serves: the one made last, while it
    // has its window.
    static CExtGridInplaceEditIPAddress* GetActiveEditor() { return g_pActive; }

    DWORD m_dwAddressPrevious = 0;
    DWORD m_dwAddressInitial = 0;
    WNDPROC m_arrFieldProcs[4] = {};
    HWND m_arrFields[4] = {};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK FieldWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The index of a field edit, -1 for another window.
    int FieldIndex(HWND hWnd) const;
    bool IsOwnWindow(HWND hWnd) const;

    static CExtGridInplaceEditIPAddress* g_pActive;
};
