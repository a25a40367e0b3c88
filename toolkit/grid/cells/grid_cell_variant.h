// CExtGridCellVariant: the value cell holding an OLE automation VARIANT,
// the base of the number, currency, slider and formula cells. Its value
// setters answer whether they succeeded and clear the undefined bit when
// they did; an error value, where allowed, keeps a failure as VT_ERROR with
// its code. Its text is the value's own string, or the value converted to a
// string; its alignment follows the value's type.
#pragma once

#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/cells/grid_variant.h"

class CExtGridCellVariant : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellVariant)
public:
    explicit CExtGridCellVariant(CExtGridDataProvider* pDataProvider = nullptr);
    // Starts with a copy of the value (AssignVariant, error values allowed).
    explicit CExtGridCellVariant(const VARIANT& varInitial, CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellVariant() override;

    // The lower layers' record, then the VARIANT record (a value that cannot
    // be written or only not converted stays empty). A load that raises
    // (a record ending early or one whose end cannot be found) leaves the
    // cell as it was before the load.
    void Serialize(CArchive& ar) override;
    // From another variant cell its value, else the other's text buffer or
    // text as a string (none: empty); the other's undefined state carries
    // over.
    void Assign(const CExtGridCell& other) override;
    // Against another variant cell the values (CompareVariants), then the
    // lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // FormatValueText of the own value.
    void GetText(CString& strText) const override;
    // With bAllowChangeDataType the text becomes a string value; otherwise
    // it is converted into the current type ("+" and "-" count as 0) and a
    // text that does not convert leaves the value as it was.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // A copy of the value (nothing for VT_EMPTY).
    void GetVariant(VARIANT& varValue) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The value becomes the zero of its type for the numeric, date, boolean
    // and decimal types (through a by-reference pointer too); any other is
    // cleared. Then undefined.
    void ResetValue() override;
    // With vertical flags wanted, the horizontal alignment follows the
    // value's type when the style word sets none: numbers right, dates and
    // booleans centred, the rest left; DT_VCENTER unless the style sets a
    // vertical alignment.
    UINT QueryDrawTextFlags(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                            INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags, bool bIncludeHorzFlags = true,
                            bool bIncludeVertFlags = true, bool bIncludeOtherFlags = true) const override;
    // The grid's step hooks first (HookCanIncrement ...); when the hook
    // handles the request its answer, else the own value's steps.
    bool CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    bool DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // Never an empty text; any other with EGCSEX_ACCEPT_ANY_TEXT; "." for a
    // VT_R4, VT_R8 or VT_CY value; else when ParseText accepts it.
    bool IsTextAcceptable(CString& strText) const override;
    // 0 for a VT_EMPTY or VT_BSTR value and for "+" or "-"; else the result
    // of converting the text into the value's type (nothing is stored).
    HRESULT ParseText(LPCTSTR pszText) const override;
    // With up-down buttons and not read-only, the wheel, and Up and Down
    // unless the grid's arrows leave the editor, step the edited value
    // (StepEditedValue); the rest goes to the root.
    bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                         const RECT& rcCell, const RECT& rcEditor) override;

    // ---- own operations, in slot order -------------------------------------------
    // The text of a value (null: the own one): empty for a hidden cell and
    // for VT_EMPTY, the string of a VT_BSTR, else FormatNonTextValue.
    virtual void FormatValueText(CString& strText, const VARIANT* pValue = nullptr) const;
    // A value converted to a string; empty when it does not convert.
    virtual void FormatNonTextValue(CString& strText, const VARIANT* pValue = nullptr) const;
    // One step of a value (null: the own one) up or down by its type: 1 for
    // integers, 1.0 for floating point and dates, 0.0001 of a currency
    // amount, a toggle for a boolean; never past the type's limits. Nothing
    // for a hidden or read-only cell. These ask the grid's hook first as well.
    virtual bool CanIncrementVariant(const VARIANT* pValue, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType) const;
    virtual bool CanDecrementVariant(const VARIANT* pValue, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType) const;
    virtual bool IncrementVariant(VARIANT* pValue, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType);
    virtual bool DecrementVariant(VARIANT* pValue, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType);

    // ---- the value -------------------------------------------------------------
    // A 32-bit value of the type (its by-reference bit dropped); a change of
    // type deletes the old value first.
    bool AssignInt32(LONG nValue, VARTYPE vt = VT_I4);
    bool AssignUInt32(ULONG nValue);
    // A double of the type (VT_R8 or VT_DATE).
    bool AssignDouble(double dValue, VARTYPE vt = VT_R8);
    // VT_BOOL: -1 for true, 0 for false.
    bool AssignBool(bool bValue);
    // A copy of the value; a failed copy leaves VT_ERROR with its code
    // (bErrorValue) or VT_EMPTY.
    bool AssignVariant(const VARIANT& varValue, bool bErrorValue = true);
    // VT_BSTR of the text (null: a null string); VT_ERROR E_OUTOFMEMORY when
    // the string cannot be had.
    bool AssignString(LPCTSTR pszText);
    // The value (pSource null) or a source converted into the type. Before
    // converting the own value to a numeric type a string that is blank
    // after trimming spaces, tabs and line ends becomes VT_I4 0. A failed
    // conversion leaves VT_ERROR with its code (bErrorValue) or the old
    // value.
    bool ChangeValueType(VARTYPE vt, const VARIANT* pSource = nullptr, bool bErrorValue = true);
    // Clears the value; a failure leaves VT_ERROR with its code (bErrorValue)
    // or VT_EMPTY.
    bool DeleteVariantValue(bool bErrorValue = true);
    // The value of a VT_I4, else 0.
    LONG GetInt32Value() const;
    int CompareValueWith(const VARIANT& varValue, LCID lcid = LOCALE_USER_DEFAULT, ULONG dwFlags = 0) const;

protected:
    enum e_step_hook_t : int
    {
        STEP_CAN_INCREMENT,
        STEP_CAN_DECREMENT,
        STEP_INCREMENT,
        STEP_DECREMENT,
    };
    // Offers a step to the grid's hook of that meaning; true when the hook
    // handled it, with its answer in bAnswer. No grid: false.
    bool AskStepHook(e_step_hook_t nStep, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                     bool& bAnswer) const;
    // One step of the edited value: the editor's last accepted text stored
    // first when it differs from the cell's (only a text that converts and
    // parses; else nothing happens), then the step; the editor shows the
    // cell's new text, selected with bSelect.
    void StepEditedValue(bool bUp, bool bSelect, HWND hWndEditor, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo,
                         INT nColType, INT nRowType);

private:
    // The lower layers' record, then the value (Serialize keeps the cell as
    // it was when a load fails part-way).
    void SerializeLayers(CArchive& ar);
    // The variant rules of one step without the hooks.
    bool CanStepVariant(const VARIANT* pValue, bool bUp) const;
    // Clears the undefined bit when the value was stored; answers bResult.
    bool Stored(bool bResult);

    VARIANT m_varValue;
};
