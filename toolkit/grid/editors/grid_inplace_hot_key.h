// CExtGridInplaceHotKey: the in-place editor of hot-key cells, the
// toolkit's hot-key edit over the cell. It starts with the cell's key
// combination (none for an empty or undefined cell), takes the keys the
// user presses as the new combination, and hands it to the cell when it
// loses the focus (or Enter ends it); Escape, a cancelled mode and a lost
// activation drop it. A combination is a 32-bit word: the key code in bits
// 0-15, the accelerator flags in bits 16-23.
#pragma once

#include "toolkit/frame/edit_hot_key.h"
#include "toolkit/grid/editors/grid_inplace_editor.h"

class CExtGridInplaceHotKey : public CExtGIE<CExtEditHotKeyBase>
{
    DECLARE_DYNAMIC(CExtGridInplaceHotKey)
public:
    CExtGridInplaceHotKey(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                          LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                          const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo = -1,
                          LONG nLastEditedRowNo = -1);

    // The edit's own background colour, -1 when none is set.
    COLORREF QueryEditorBkColor() const override;
    // Makes the edit window over the cell in the grid with the cell's font
    // and colours and its combination, shows and focuses it; false when it
    // failed (the object has deleted itself then).
    virtual bool CreateEditor();
    // Stores the key as the grid's last editing key, hands the last accepted
    // combination to the cell and destroys the window.
    virtual void ApplyValue(bool bSave, UINT nKey);
    virtual bool AskCellToValidate(DWORD dwHotKeyInitial, DWORD dwHotKeyPrevious, DWORD& dwHotKeyNew, bool bEndEdit);

    // Ends editing once: validates when saving (a refused combination
    // cancels), then applies. False when the end had begun already.
    bool EndEdit(bool bSave, UINT nKey);
    // Asks the cell about the edit's combination (0 without a key); an
    // accepted one (as the cell may have changed it) becomes the last
    // accepted combination.
    bool ValidateValue(bool bEndEdit);

    // The combination as a hot-key word, and back.
    static DWORD HotKeyFromAccel(const ACCEL& accel);
    static ACCEL AccelFromHotKey(DWORD dwHotKey);

    DWORD m_dwHotKeyPrevious = 0;
    DWORD m_dwHotKeyInitial = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
