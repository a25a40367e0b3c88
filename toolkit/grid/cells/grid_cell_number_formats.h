// Number cells with a display of their own: CExtGridCellCurrency (the
// system currency format, with a switch between plain-number and
// currency-text editing), CExtGridCellPercentage (the value times 100 with a
// placed percent sign), CExtGridCellScientific (exponent notation),
// CExtGridCellFraction (a whole part and a fraction by a denominator rule)
// and CExtGridCellObjectSize (a byte count scaled to KB ... EB with its
// unit). Editing works on the unscaled plain number unless said otherwise.
#pragma once

#include "toolkit/grid/cells/grid_cell_number.h"

class CExtGridCellCurrency : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellCurrency)
public:
    enum : BYTE
    {
        CURRENCY_FIXED_DIGITS = 0x01,    // digits shown as asked
        CURRENCY_AUTO_DIGITS = 0x02,     // at least the digits the value has
        CURRENCY_NUMERIC_EDITING = 0x01, // of the editing flags: a plain number is edited
    };

    explicit CExtGridCellCurrency(CExtGridDataProvider* pDataProvider = nullptr);
    // The variant record, then: a byte with the fixed-digits flag (bit 0)
    // and the numeric-editing flag (bit 1), a byte with the auto-digits flag
    // (bit 0), the four integer overrides and the four text overrides.
    void Serialize(CArchive& ar) override;
    // From another currency cell its flags and overrides; from any other
    // cell no digit flags (the editing flag stays) and no overrides.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // The system currency format with the answers of the queries.
    void FormatNonTextValue(CString& strText, const VARIANT* pValue = nullptr) const override;
    // Numeric editing: the plain number; else the currency text.
    void GetTextForEditing(CString& strText) const override;
    // Without numeric editing a non-empty text is converted to VT_CY in the
    // cell's locale (nothing is stored).
    HRESULT ParseText(LPCTSTR pszText) const override;
    // Without numeric editing the text stays as typed.
    void NormalizeNumberText(CString& strText) const override;
    // The override, else the locale's currency digits (every type); the auto
    // flag raises it to the value's own fraction digits (at most 9).
    int OnQueryNumDigits(const VARIANT* pValue = nullptr) const override;
    int OnQueryLeadingZero() const override;
    bool IsFixedNumDigits() const override;
    void OnQueryGrouping(CString& strGrouping) const override;
    void OnQueryDecimalSeparator(CString& strSeparator) const override;
    void OnQueryThousandSeparator(CString& strSeparator) const override;
    int OnQueryNegativeOrder() const override;

    // ---- own operations, in slot order -------------------------------------------
    virtual void OnQueryCurrencySymbol(CString& strSymbol) const;
    virtual int OnQueryPositiveOrder() const;
    virtual bool IsNumericEditing() const;

    // The overrides: an integer below 0 or an empty text is not set.
    void SetFixedNumDigits(bool bFixed);
    void SetAutoNumDigits(bool bAuto);
    void SetNumericEditing(bool bNumeric);
    int GetNumDigits() const { return m_nNumDigits; }
    // Below 0 unsets it; above kMaxNumberCellDigits gives that many.
    void SetNumDigits(int nDigits) { m_nNumDigits = BoundedNumberCellDigits(nDigits); }
    void SetLeadingZero(int nLeadingZero) { m_nLeadingZero = nLeadingZero; }
    void SetNegativeOrder(int nOrder) { m_nNegativeOrder = nOrder; }
    void SetPositiveOrder(int nOrder) { m_nPositiveOrder = nOrder; }
    void SetGrouping(LPCTSTR pszGrouping) { m_strGrouping = pszGrouping; }
    void SetDecimalSeparator(LPCTSTR pszSeparator) { m_strDecimalSeparator = pszSeparator; }
    void SetThousandSeparator(LPCTSTR pszSeparator) { m_strThousandSeparator = pszSeparator; }
    void SetCurrencySymbol(LPCTSTR pszSymbol) { m_strCurrencySymbol = pszSymbol; }

private:
    BYTE m_nFlags;
    int m_nNumDigits;
    int m_nLeadingZero;
    int m_nNegativeOrder;
    int m_nPositiveOrder;
    CString m_strGrouping;
    CString m_strDecimalSeparator;
    CString m_strThousandSeparator;
    CString m_strCurrencySymbol;
    BYTE m_nEditingFlags;
};

class CExtGridCellPercentage : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellPercentage)
public:
    explicit CExtGridCellPercentage(CExtGridDataProvider* pDataProvider = nullptr);
    // The number record, then the sign position.
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // The number format of the value times 100 with the sign placed by
    // GetPercentSignPosition: 0 "%25", 1 "% 25", 2 "25%", 3 "25 %", any
    // other nothing.
    void FormatNonTextValue(CString& strText, const VARIANT* pValue = nullptr) const override;
    // Times 100 (VarMul); false when that fails.
    bool PrepareDisplayValue(VARIANT& varValue) const override;
    // 0 when the scaled value is whole, else the number cell's answer.
    int OnQueryNumDigits(const VARIANT* pValue = nullptr) const override;

    // ---- own operations, in slot order -------------------------------------------
    // The position; unset (below 0) reads as 2.
    virtual int GetPercentSignPosition() const;

    void SetPercentSignPosition(int nPosition) { m_nSignPosition = nPosition; }

private:
    int m_nSignPosition;
};

class CExtGridCellObjectSize : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellObjectSize)
public:
    // Unit modes: 0 automatic (KB and above), 1 bytes, 2 KB ... 7 EB.
    explicit CExtGridCellObjectSize(CExtGridDataProvider* pDataProvider = nullptr);
    // The number record, then the unit mode.
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // The value scaled by the unit, formatted as a number, then its label.
    void FormatNonTextValue(CString& strText, const VARIANT* pValue = nullptr) const override;
    // 0 when the value is whole, else the number cell's answer.
    int OnQueryNumDigits(const VARIANT* pValue = nullptr) const override;

    // ---- own operations, in slot order -------------------------------------------
    // Units 1-7 ("bytes" ... "EB", or their string resources); any other
    // index an empty text.
    virtual void GetUnitLabel(int nUnit, CString& strLabel) const;

    int GetUnitMode() const { return m_nUnitMode; }
    void SetUnitMode(int nMode) { m_nUnitMode = nMode; }

private:
    int m_nUnitMode;
};

class CExtGridCellFraction : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellFraction)
public:
    // Fraction types: 0 best approximation; 1, 2, 3, 4 denominators up to 9,
    // 99, 999, 9999; 5-10 rescaled to 2, 4, 8, 16, 10 and 100 (any other as
    // 3).
    explicit CExtGridCellFraction(CExtGridDataProvider* pDataProvider = nullptr);
    // The variant record, then the type.
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // The value as a double (0.0 when it does not convert) through
    // FormatFraction; a value beyond the 64-bit range shows its plain
    // number text.
    void FormatNonTextValue(CString& strText, const VARIANT* pValue = nullptr) const override;

    // ---- own operations, in slot order -------------------------------------------
    // The fraction text of x into the buffer (at most nBufferChars - 1
    // characters); null for no buffer or nBufferChars below 2.
    virtual LPTSTR FormatFraction(double x, LPTSTR pszBuffer, int nBufferChars) const;

    int GetFractionType() const { return m_nValue; }
    void SetFractionType(int nType) { m_nValue = nType; }

    // Whole part, numerator and denominator of x (the sign on the whole
    // part, or on the numerator when there is none); answers the error.
    static double ApproximateFraction(double x, double dEpsilon, LONGLONG& nWhole, LONGLONG& nNumerator,
                                      LONGLONG& nDenominator);
    // The same with denominators up to nLimit.
    static double ApproximateFractionLimited(double x, LONGLONG nLimit, LONGLONG& nWhole, LONGLONG& nNumerator,
                                             LONGLONG& nDenominator);
    // floor(v), or ceil(v) from a half up (-1.5 gives -1).
    static double RoundHalfUp(double v);

private:
    int m_nValue;
};

class CExtGridCellScientific : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellScientific)
public:
    explicit CExtGridCellScientific(CExtGridDataProvider* pDataProvider = nullptr);
    // The variant record, then the digit count.
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // "%.Ne" of the value as a double (0.0 when it does not convert; N the
    // digit count: 2 when unset, at most 30).
    void FormatNonTextValue(CString& strText, const VARIANT* pValue = nullptr) const override;
    // The exponent text.
    void GetTextForEditing(CString& strText) const override;

    int GetDigitCount() const { return m_nDigits; }
    void SetDigitCount(int nDigits) { m_nDigits = nDigits; }

private:
    int m_nDigits;
};
