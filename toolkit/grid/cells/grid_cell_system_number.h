// The system number and currency cells: a double kept within a range and
// shown with the locale's number (CExtGridCellSystemNumber) or currency
// (CExtGridCellSystemCurrency) settings, in step with the locale-aware
// number and currency editors that edit them. The display rounds the
// fraction to the cell's fraction digits (never padding it) and always
// shows every integer digit; the integer-digit count limits typing only.
#pragma once

#include "toolkit/grid/cells/grid_cell_ex.h"

class CExtGridCellSystemNumberCurrencyBase : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellSystemNumberCurrencyBase)
public:
    explicit CExtGridCellSystemNumberCurrencyBase(CExtGridDataProvider* pDataProvider = nullptr);

    // The lower layers' record, then value, minimum and maximum (doubles),
    // the integer and fraction digits, the six editor settings and the
    // option word (bit 0: negative values allowed).
    void Serialize(CArchive& ar) override;
    // From a cell of this family its whole state; from any other cell its
    // value converted (a number first, then a currency amount; the currency
    // cell the other way round); nothing when neither converts.
    void Assign(const CExtGridCell& other) override;
    // Against a cell of this family the values, then the lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The value 0.0, then undefined.
    void ResetValue() override;
    // The value in the locale's number or currency form, a negative one with
    // its sign also while negatives are forbidden (a loaded record may hold
    // one).
    void GetText(CString& strText) const override;
    // An empty text stores 0; else the text parsed in the cell's locale (a
    // number, or a currency amount) and stored clamped; a text that does not
    // parse leaves the value.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // 0 for an empty text; else the result of the same parse, E_INVALIDARG
    // for a negative number while negatives are forbidden (nothing is
    // stored).
    HRESULT ParseText(LPCTSTR pszText) const override;
    // A text that starts editing when typed on the cell: a number, or the
    // start of one its editor takes (a sign alone where negatives are
    // allowed, a decimal separator), so that typing "-5" slowly opens the
    // editor on the sign as typing it fast does.
    bool IsTextAcceptable(CString& strText) const override;
    // VT_R8 of the value, or VT_CY of the currency cell.
    void GetVariant(VARIANT& varValue) const override;
    // The number or currency editor (a "RICHEDIT" window with the extended
    // style bit EGCSEX_RICH_EDITOR), started from the cell's settings; null
    // when it cannot be made.
    HWND CreateInplaceEditor(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                             LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                             const RECT& rcEditorUnadjusted, const RECT& rcEditor, LONG nLastEditedColNo,
                             LONG nLastEditedRowNo) override;

    // ---- own operations, in slot order -------------------------------------------
    // 0 number, 1 currency.
    virtual int GetValueKind() const;
    // In units of 1/10000.
    virtual void SetCurrencyValue(const CURRENCY& cy);
    // The value in units of 1/10000, rounded to the nearest unit (held to the
    // 64-bit range).
    virtual CURRENCY GetCurrencyValue() const;
    // Clamped into the range; clears the undefined bit. A number negative
    // after clamping is refused while negatives are forbidden (the currency
    // cell does not read that option).
    virtual void SetValue(double dValue);
    virtual double GetValue() const;
    virtual void SetValueInt(int nValue);
    // Truncated toward zero.
    virtual int GetValueInt() const;
    // The count is |nDigits|; a negative count forbids negative values, any
    // other allows them.
    virtual void SetIntegerDigits(int nDigits);
    virtual int GetIntegerDigits() const;
    virtual void SetFractionDigits(int nDigits);
    virtual int GetFractionDigits() const;
    virtual void SetNegativeAllowed(bool bAllowed);
    virtual bool IsNegativeAllowed() const;
    // Stores both bounds as given, then clamps the value (the undefined bit
    // stays as it is).
    virtual void SetRange(double dMinimum, double dMaximum);
    // Either output may be null.
    virtual void GetRange(double* pMinimum, double* pMaximum) const;
    // The editor's six settings (its part colours in rich-edit mode; -1
    // each by default), kept, archived, copied and handed to the editor.
    virtual void SetEditorSetting1(int nValue);
    virtual int GetEditorSetting1() const;
    virtual void SetEditorSetting2(int nValue);
    virtual int GetEditorSetting2() const;
    virtual void SetEditorSetting3(int nValue);
    virtual int GetEditorSetting3() const;
    virtual void SetEditorSetting4(int nValue);
    virtual int GetEditorSetting4() const;
    virtual void SetEditorSetting5(int nValue);
    virtual int GetEditorSetting5() const;
    virtual void SetEditorSetting6(int nValue);
    virtual int GetEditorSetting6() const;

protected:
    // The value clamped into the range.
    double Clamped(double dValue) const;

private:
    double m_dValue;
    double m_dMinimum;
    double m_dMaximum;
    int m_nIntegerDigits;
    int m_nFractionDigits;
    int m_arrEditorSettings[6];
    BYTE m_nFlags;
};

class CExtGridCellSystemNumber : public CExtGridCellSystemNumberCurrencyBase
{
    DECLARE_SERIAL(CExtGridCellSystemNumber)
public:
    explicit CExtGridCellSystemNumber(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
};

class CExtGridCellSystemCurrency : public CExtGridCellSystemNumberCurrencyBase
{
    DECLARE_SERIAL(CExtGridCellSystemCurrency)
public:
    explicit CExtGridCellSystemCurrency(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // 1.
    int GetValueKind() const override;
};

// The text of a value in the locale's number (nKind 0) or currency (1)
// form, with at most nFractionDigits fraction digits (rounded half away
// from zero, trailing zeros dropped); a negative number without its sign
// when bNegativeAllowed is false (the cells always pass true: they show the
// value they hold). Empty for another kind.
CString FormatSystemNumberText(double dValue, int nKind, int nFractionDigits, bool bNegativeAllowed);
