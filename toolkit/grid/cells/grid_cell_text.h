// The text cells on CExtGridCellEx: CExtGridCellString (a string member),
// CExtGridCellStringMasked (with a masked-input behaviour),
// CExtGridCellPassword (its text shown as password characters),
// CExtGridCellIPAddress (a 32-bit IPv4 address, first octet in the high
// byte) and CExtGridCellHotKey (a key code in the low word and the
// accelerator flags in the next byte). Storing a value clears the undefined
// bit; every class has its archive record, its runtime class and its Assign
// from any other cell.
#pragma once

#include "toolkit/frame/edit_with_behavior.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/grid_cell_family.h"

// Parses "a.b.c.d" with the blanks removed: the parts up to the first three
// dots and the rest, each read as atoi reads it and held to 0..255. False
// for an empty text or fewer than three dots.
bool ParseIPAddressText(LPCTSTR pszText, DWORD& dwAddress);

class CExtGridCellString : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellString)
public:
    explicit CExtGridCellString(CExtGridDataProvider* pDataProvider = nullptr);
    // The lower layers' record, then the text.
    void Serialize(CArchive& ar) override;
    // From another string cell its text (GetText), else the empty text.
    void Assign(const CExtGridCell& other) override;
    // CompareEx's answer; a string or masked cell against a cell of this
    // file's text classes with a different text answers at once (sorting's
    // hot path: the texts' first bytes are kept in the cells).
    int Compare(int nReserved, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask,
                LPARAM lReserved) const override;
    // Against another string cell the texts byte-wise (-1 or 1), then the
    // lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // Empty while invisible, empty or undefined.
    void GetText(CString& strText) const override;
    // Null stores the empty text; storing clears the undefined bit.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // A BSTR of GetText (VT_EMPTY only when it cannot be had).
    void GetVariant(VARIANT& varValue) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void ResetValue() override;

private:
    // Ahead of the text: next to the lower layers' fields a comparison
    // reads first.
    ULONGLONG m_nTextPrefix = 0;

protected:
    // GetText's answer of the classes of this file, without a copy.
    LPCTSTR ShownText() const;
    // The first 8 bytes of ShownText, the first in the high byte and zeros
    // after its end: two texts whose prefixes differ order as their
    // prefixes do (strcmp's order), read from the cell itself.
    ULONGLONG ShownTextPrefix() const;
    // After every change of m_strText.
    void UpdateTextPrefix();

    CString m_strText;
};

class CExtGridCellStringMasked : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellStringMasked)
public:
    explicit CExtGridCellStringMasked(CExtGridDataProvider* pDataProvider = nullptr);
    // The string record, then the behaviour's option bits (insert, fill,
    // skip to the next field), its prompt character (sign-extended; the low
    // byte is kept), its mask and its rules (count, then character and value
    // of each).
    void Serialize(CArchive& ar) override;
    // The string cell's part; from another masked cell its mask, prompt,
    // options and rules.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Any text but the empty one.
    bool IsTextAcceptable(CString& strText) const override;
    // The masked editor with the cell's mask; null when it cannot be made.
    HWND CreateInplaceEditor(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                             LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                             const RECT& rcEditorUnadjusted, const RECT& rcEditor, LONG nLastEditedColNo,
                             LONG nLastEditedRowNo) override;

    CExtEditWithBehavior::CBehaviorMasked& GetBehavior() { return m_behavior; }
    const CExtEditWithBehavior::CBehaviorMasked& GetBehavior() const { return m_behavior; }

private:
    CExtEditWithBehavior::CBehaviorMasked m_behavior;
};

class CExtGridCellPassword : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellPassword)
public:
    explicit CExtGridCellPassword(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Against another password cell the text lengths (shorter first), then
    // the string cell's comparison; against any other cell 0.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // The text as that many password characters (GetPasswordChar) in the
    // text rectangle, in the cell's font and text colour; a numbered outer
    // cell paints its number as every cell does.
    void PaintText(const RECT& rcCellText, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // The base options with hidden characters.
    void QueryEditorTextOptions(CExtGridWnd* pGrid, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                bool& bReadOnly, bool& bHiddenChars, COLORREF& clrBack,
                                COLORREF& clrText) const override;
};

// The grid finds the address through IExtGridIPAddressValue (a digit typed
// to start editing becomes the first octet).
class CExtGridCellIPAddress : public CExtGridCellEx, public IExtGridIPAddressValue
{
    DECLARE_SERIAL(CExtGridCellIPAddress)
public:
    explicit CExtGridCellIPAddress(CExtGridDataProvider* pDataProvider = nullptr);
    // The lower layers' record, then the address.
    void Serialize(CArchive& ar) override;
    // From another address cell its address, else 0.
    void Assign(const CExtGridCell& other) override;
    // Against another address cell the addresses (unsigned), then the lower
    // layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // FormatAddress; empty while invisible, empty or undefined.
    void GetText(CString& strText) const override;
    // A text ParseIPAddressText accepts becomes the address; any other
    // changes nothing.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // VT_UINT holding the address.
    void GetVariant(VARIANT& varValue) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void ResetValue() override;
    // Stores the address when saving (the grid's notification comes with
    // the grid window).
    void ApplyEditedIPAddress(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                              const RECT& rcEditor, DWORD dwIPAddress, bool bSave) override;
    // No editor for an invisible cell or one without in-place editing; the
    // grid's editor first, else the address editor
    // (CExtGridInplaceEditIPAddress).
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
    // A text that parses; or a single "0", "1" or "2", which becomes the
    // current address with that first octet.
    bool IsTextAcceptable(CString& strText) const override;
    // S_OK when the text parses, else E_FAIL.
    HRESULT ParseText(LPCTSTR pszText) const override;

    // "%d.%d.%d.%d" from the high byte down.
    virtual void FormatAddress(CString& strText, DWORD dwAddress) const;

    DWORD GetAddress() const override { return m_dwAddress; }
    void SetAddress(DWORD dwAddress) override;

private:
    DWORD m_dwAddress;
};

class CExtGridCellHotKey : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellHotKey)
public:
    explicit CExtGridCellHotKey(CExtGridDataProvider* pDataProvider = nullptr);
    // The lower layers' record, then the key combination.
    void Serialize(CArchive& ar) override;
    // From another hot-key cell its key combination, else 0.
    void Assign(const CExtGridCell& other) override;
    // Against another hot-key cell the flags word, then the key code
    // (unsigned), then the lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // The accelerator's display text; empty while invisible, empty or
    // undefined. A text never sets a key combination.
    void GetText(CString& strText) const override;
    // VT_UI4 holding the key combination.
    void GetVariant(VARIANT& varValue) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void ResetValue() override;
    // Stores the key combination when saving (the grid's notification comes
    // with the grid window).
    void ApplyEditedHotKey(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                           LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                           const RECT& rcEditor, DWORD dwHotKey, bool bSave) override;
    // A hot-key editor over the cell (the grid's HookCreateInplaceEditor
    // first); none for a hidden or read-only cell or one never edited in
    // place, or when it cannot be made.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;

    DWORD GetHotKey() const { return m_dwHotKey; }
    void SetHotKey(DWORD dwHotKey);

private:
    DWORD m_dwHotKey;
};
