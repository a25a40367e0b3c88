// The number cells on the variant cell: CExtGridCellNumberBase shows its
// value through the system number format with every element of the format
// read from the resource manager's locale; CExtGridCellNumber lets the cell
// override each element. The editor starts with a plain number in the
// locale's decimal separator, and a typed text is normalised to that
// separator and converted into the value's current type in the same
// locale.
#pragma once

#include "toolkit/grid/cells/grid_cell_variant.h"

#include <functional>

// The locale of the number cells: the resource manager's desired language
// when its custom language is allowed, else the user's default locale.
LCID GetNumberCellLocale();
// One locale item through the resource manager (a zero-filled buffer of
// nBufferChars characters; empty when the locale has none). The number
// cells' answers are kept for the manager and its language until
// InvalidateNumberCellLocaleCache (the grid window calls it on
// WM_SETTINGCHANGE); QueryLocaleTextUncached asks every time. The kept
// text stays valid until the cache is emptied: copy it to hold it longer.
const CString& QueryNumberCellLocaleText(LCTYPE nType, int nBufferChars);
// The same kept item read as a number (as atoi reads the text).
int QueryNumberCellLocaleNumber(LCTYPE nType, int nBufferChars);
CString QueryLocaleTextUncached(LCTYPE nType, int nBufferChars);
void InvalidateNumberCellLocaleCache();
// The grouping of a locale grouping text as the system formats take it: the
// ";" removed, trailing "0" characters trimmed, read as a decimal (3;0 is 3,
// 3;2;0 is 32, a lone 0 is 0).
UINT NumberFormatGrouping(LPCTSTR pszGrouping);
// The count of characters after the last "." of a plain number text; -1
// without a "." (or text).
int PlainTextFractionDigits(const CString& strPlain);
// The most fraction digits the system number and currency formats take (a
// larger count makes them fail or overrun): a stored count above it is
// refused, a count set or asked for above it is taken as it.
constexpr int kMaxNumberCellDigits = 9;
// A digit-count override as the cells keep it: -1 (not set) for any
// negative count, at most kMaxNumberCellDigits.
constexpr int BoundedNumberCellDigits(int nDigits)
{
    return nDigits < 0 ? -1 : (nDigits > kMaxNumberCellDigits ? kMaxNumberCellDigits : nDigits);
}
// Reads a stored digit-count override: -1 for any negative count (as set);
// a count above kMaxNumberCellDigits throws CArchiveException::badSchema.
int LoadNumberCellDigits(LONG nStored);
// Runs a cell's whole record (fnRecord) on the archive; a load refused
// part-way (a digit count out of range, a cut record) leaves the cell as it
// was: its record as it stands is kept aside first and read back, and the
// exception goes on.
void SerializeNumberCellRecord(CArchive& ar, const std::function<void(CArchive&)>& fnRecord);

class CExtGridCellNumberBase : public CExtGridCellVariant
{
    DECLARE_SERIAL(CExtGridCellNumberBase)
public:
    explicit CExtGridCellNumberBase(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // NormalizeNumberText of a copy, then the variant cell's storing; a text
    // that does not convert in the cell's locale leaves the value.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    void SetTextWithContext(LPCTSTR pszText, bool bAllowChangeDataType, LPVOID pContext) override;
    // The plain number with the locale decimal separator (never grouped);
    // empty for a hidden cell.
    void GetTextForEditing(CString& strText) const override;
    // E_INVALIDARG for no text; else the normalised text converted (not
    // stored) into the value's type in the cell's locale.
    HRESULT ParseText(LPCTSTR pszText) const override;
    // No editor while the value is VT_EMPTY.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
    // The system number format of the plain text with the answers of the
    // queries below; empty when the value has no plain text.
    void FormatNonTextValue(CString& strText, const VARIANT* pValue = nullptr) const override;

    // ---- own operations, in slot order -------------------------------------------
    // The plain decimal text of a value: integers as they are, floating
    // types with "%f" and their trailing zeros dropped, "," made "."; false
    // (text empty) for other types and for what is not a plain number
    // (infinity, NaN).
    virtual bool GetNumberText(const VARIANT& varValue, CString& strText) const;
    // May change a copy of the value before it is formatted; false stops.
    virtual bool PrepareDisplayValue(VARIANT& varValue) const;
    // Fraction digits to show for a value (null: the own one).
    virtual int OnQueryNumDigits(const VARIANT* pValue = nullptr) const;
    virtual int OnQueryLeadingZero() const;
    // Whether the digits are shown as asked (true) or capped by the digits
    // the value has.
    virtual bool IsFixedNumDigits() const;
    virtual void OnQueryGrouping(CString& strGrouping) const;
    virtual void OnQueryDecimalSeparator(CString& strSeparator) const;
    virtual void OnQueryThousandSeparator(CString& strSeparator) const;
    virtual int OnQueryNegativeOrder() const;
    // Trims the text; an empty one becomes "0"; "." and "," become the
    // locale decimal separator.
    virtual void NormalizeNumberText(CString& strText) const;

protected:
    // The locale decimal separator, never an override.
    CString LocaleDecimalSeparator() const;
    // The digit count to format with for a plain text (the fixed answer or
    // capped by the plain text's own fraction digits).
    UINT DigitsForPlainText(int nDigits, const CString& strPlain) const;
    // The number format of a plain text (empty on failure).
    void FormatPlainNumber(CString& strText, const CString& strPlain, int nDigits) const;
    // Converts a text into the type vt in the cell's locale.
    static HRESULT ConvertText(LPCTSTR pszText, VARTYPE vt, VARIANT& varResult);
    // The own value's type.
    VARTYPE ValueType() const;
};

class CExtGridCellNumber : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellNumber)
public:
    enum : BYTE
    {
        NUMBER_FIXED_DIGITS = 0x01, // digits shown as asked
        NUMBER_AUTO_DIGITS = 0x02,  // at least the digits the value has
    };

    explicit CExtGridCellNumber(CExtGridDataProvider* pDataProvider = nullptr);
    // The variant record, then the two flag bytes, the three integer
    // overrides and the three text overrides.
    void Serialize(CArchive& ar) override;
    // From another number cell its overrides and flags; from any other cell
    // no flags and no overrides.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // The override when set; the auto flag raises it to the value's own
    // fraction digits (at most 9).
    int OnQueryNumDigits(const VARIANT* pValue = nullptr) const override;
    int OnQueryLeadingZero() const override;
    bool IsFixedNumDigits() const override;
    void OnQueryGrouping(CString& strGrouping) const override;
    void OnQueryDecimalSeparator(CString& strSeparator) const override;
    void OnQueryThousandSeparator(CString& strSeparator) const override;
    int OnQueryNegativeOrder() const override;

    // The overrides: an integer below 0 or an empty text is not set.
    BYTE GetNumberFlags() const { return m_nFlags; }
    void SetNumberFlags(BYTE nFlags)
    {
        m_nFlags = static_cast<BYTE>(nFlags & (NUMBER_FIXED_DIGITS | NUMBER_AUTO_DIGITS));
    }
    void SetFixedNumDigits(bool bFixed);
    void SetAutoNumDigits(bool bAuto);
    int GetNumDigits() const { return m_nNumDigits; }
    // Below 0 unsets it; above kMaxNumberCellDigits gives that many.
    void SetNumDigits(int nDigits) { m_nNumDigits = BoundedNumberCellDigits(nDigits); }
    int GetLeadingZero() const { return m_nLeadingZero; }
    void SetLeadingZero(int nLeadingZero) { m_nLeadingZero = nLeadingZero; }
    int GetNegativeOrder() const { return m_nNegativeOrder; }
    void SetNegativeOrder(int nOrder) { m_nNegativeOrder = nOrder; }
    const CString& GetGrouping() const { return m_strGrouping; }
    void SetGrouping(LPCTSTR pszGrouping) { m_strGrouping = pszGrouping; }
    const CString& GetDecimalSeparator() const { return m_strDecimalSeparator; }
    void SetDecimalSeparator(LPCTSTR pszSeparator) { m_strDecimalSeparator = pszSeparator; }
    const CString& GetThousandSeparator() const { return m_strThousandSeparator; }
    void SetThousandSeparator(LPCTSTR pszSeparator) { m_strThousandSeparator = pszSeparator; }

private:
    BYTE m_nFlags;
    int m_nNumDigits;
    int m_nLeadingZero;
    int m_nNegativeOrder;
    CString m_strGrouping;
    CString m_strDecimalSeparator;
    CString m_strThousandSeparator;
};
