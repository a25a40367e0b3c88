// The yes/no cells. CExtGridCellCheckBox and CExtGridCellRadioButton are
// text cells that show a check mark: the root paints and hit-tests the mark
// from the check bits of the style word (EGCS_CHK_*, EGCS_CHECKED), these
// classes add the state model, the click and key toggling and, for the
// check box, the optional state texts shown as its text. CExtGridCellBool
// shows its value (the EGCS_CHECKED bit) as one of two texts, stepped by
// the spin keys, the wheel, a double click and a drop-down list of the two
// texts. All three have their archive record and runtime class.
#pragma once

#include "toolkit/grid/cells/grid_cell_text.h"

class CExtGridCellCheckBox : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellCheckBox)
public:
    // Option bits.
    enum : BYTE
    {
        OPT_THREE_STATE = 0x01, // the indeterminate state is allowed
        OPT_AUTO_TEXT = 0x02,   // the state texts are the cell's text
    };

    // The default state texts of the check-box and Boolean cells: "True",
    // "False" and "Indeterminate"; built when the start-up's grid step first
    // asks for them and kept.
    struct DefaultTexts_t
    {
        DefaultTexts_t();
        CString m_strTrue;
        CString m_strFalse;
        CString m_strIndeterminate;
    };
    static const DefaultTexts_t& GetDefaultTexts();

    // A check box (unchecked) that opens no in-place editor.
    explicit CExtGridCellCheckBox(CExtGridDataProvider* pDataProvider = nullptr);
    // The string record, then the option byte and the checked, unchecked
    // and indeterminate texts.
    void Serialize(CArchive& ar) override;
    // From another check box its options and texts, then its own text
    // unless it shows state texts; from any other cell the string cell's
    // part, options cleared and texts emptied.
    void Assign(const CExtGridCell& other) override;
    // Showing state texts, only the lower layers; else the string cell's.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Unchecked, the text emptied.
    void ResetValue() override;
    // With state texts: the text of the state; empty while invisible,
    // empty or undefined.
    void GetText(CString& strText) const override;
    // With state texts: no text the indeterminate state (three-state) or
    // unchecked; a state text (any case) its state; another text nothing.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // VT_UI4 holding the state.
    void GetVariant(VARIANT& varValue) const override;
    // A press or double click on the check mark steps the state (see
    // NextCheckState) after focus and selection followed the click.
    bool OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                     UINT nFlags) override;
    // Space released (Enter too without an in-place editor) steps the
    // state of the focused cell.
    bool OnCellKeyDown(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The editor is read-only while the state texts are shown.
    void QueryEditorTextOptions(CExtGridWnd* pGrid, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                bool& bReadOnly, bool& bHiddenChars, COLORREF& clrBack,
                                COLORREF& clrText) const override;
    // With state texts: S_OK for a state text in any case (the
    // indeterminate one only with three states), else E_FAIL.
    HRESULT ParseText(LPCTSTR pszText) const override;

    // 0 unchecked, 1 checked, 2 the indeterminate text with three states
    // (else the checked text).
    virtual void GetStateText(INT nState, CString& strText) const;
    // Stores into the text GetStateText answers for the state.
    virtual void SetStateText(INT nState, LPCTSTR pszText);

    // 0, 1 or 2 (both kind bits set).
    INT GetCheck() const;
    // 0, 1, or 2 with three states; anything else changes nothing. A
    // change clears the undefined bit. Answers the old state.
    INT SetCheck(INT nState);
    // The state a click or key makes of the current one: the next of three,
    // or the opposite (the indeterminate state counting as checked).
    INT NextCheckState() const;

    bool IsThreeState() const { return (m_nOptions & OPT_THREE_STATE) != 0; }
    void SetThreeState(bool bSet);
    bool IsAutoText() const { return (m_nOptions & OPT_AUTO_TEXT) != 0; }
    void SetAutoText(bool bSet);

private:
    CString& StateTextRef(INT nState);

    BYTE m_nOptions;
    CString m_strChecked;
    CString m_strUnchecked;
    CString m_strIndeterminate;
};

class CExtGridCellRadioButton : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellRadioButton)
public:
    // A radio button (unchecked) that opens no in-place editor.
    explicit CExtGridCellRadioButton(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // VT_UI4 holding 0 or 1.
    void GetVariant(VARIANT& varValue) const override;
};

class CExtGridCellBool : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellBool)
public:
    // False, with the drop-down button.
    explicit CExtGridCellBool(CExtGridDataProvider* pDataProvider = nullptr);
    // The lower layers' record, then the true and the false text.
    void Serialize(CArchive& ar) override;
    // From another boolean cell its texts, else "True" and "False".
    void Assign(const CExtGridCell& other) override;
    // Against another boolean cell false before true; equal values compare
    // the style words without the value bit.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // False, and undefined.
    void ResetValue() override;
    // The text of the value; empty while invisible, empty or undefined.
    void GetText(CString& strText) const override;
    // A text ParseText accepts: a value text, else its first letter, else
    // a leading 1 or 0 where neither text starts with a digit.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // VT_BOOL.
    void GetVariant(VARIANT& varValue) const override;
    // Any defined, visible value steps (after the grid's hooks); both steps
    // toggle.
    bool CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    bool DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // No editor for a check-kind cell without the drop-down button whose
    // texts are both empty.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
    // Unless read-only: Enter and Escape end the editing, Up sets true and
    // Down false, F4 opens the list, a double click and a wheel turn toggle.
    bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                         const RECT& rcCell, const RECT& rcEditor) override;
    // Read-only, characters shown.
    void QueryEditorTextOptions(CExtGridWnd* pGrid, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                bool& bReadOnly, bool& bHiddenChars, COLORREF& clrBack,
                                COLORREF& clrText) const override;
    // E_INVALIDARG for null; S_OK for what SetText takes, else E_FAIL.
    HRESULT ParseText(LPCTSTR pszText) const override;
    // The true text (data 1) and the false text (data 0), the value's
    // selected.
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    // The chosen item's data becomes the value (a choice of the current
    // text only with EGCSEX_POPUP_REAPPLY_SAME); always false.
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;

    virtual bool GetValue() const;
    // Answers the old value; clears the undefined bit.
    virtual bool SetValue(bool bValue);
    virtual void GetValueText(bool bValue, CString& strText) const;
    virtual void SetValueText(bool bValue, LPCTSTR pszText);

private:
    // 1 true, 0 false, -1 refused, -2 accepted without a value.
    int ValueOfText(LPCTSTR pszText) const;
    // Toggles and shows the new text in the editor, all selected.
    void ToggleInEditor(HWND hWndEditor);

    CString m_strTrue;
    CString m_strFalse;
};
