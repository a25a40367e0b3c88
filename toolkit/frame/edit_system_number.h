// CExtEditSystemNumber and CExtEditSystemCurrency: single-line edits for a
// number or a money amount in the user's regional format. Separators, sign,
// layouts and digit counts come from the resource manager's locale; the text
// is kept well formed while the user types, digits are grouped as they come,
// and the parts of the number are coloured in rich-edit mode.
//
// Amounts never change by themselves: a keystroke, paste or deletion that
// would not fit the digit limits is refused (the text stays as it was), the
// text of a value keeps every fraction digit the control allows, and the
// conversions to a value never throw (a text that does not convert is 0).
#pragma once

#include "toolkit/frame/edit_with_behavior.h"

#include <functional>

class CExtEditSystemNumberCurrencyBase : public CExtEditWithBehavior, public CExtEditWithBehavior::CBehaviorBase
{
    DECLARE_DYNAMIC(CExtEditSystemNumberCurrencyBase)
public:
    // Behaviour options.
    enum : DWORD
    {
        OPT_FILL_WHOLE_ZEROS = 0x10,      // focus loss: zeros in front up to the whole-digit count
        OPT_COMPLETE_FRACTION = 0x20,     // focus loss: the fraction rounded or zero-filled to its count
        OPT_KEEP_EMPTY = 0x40,            // focus loss: an empty text stays empty
        OPT_TRIM_LEADING_ZEROS = 0x80,    // focus loss: leading zeros of the whole part removed
        OPT_NO_NEGATIVE = 0x1000,         // negative values are refused
        OPT_OVERFLOW_TO_FRACTION = 0x2000 // a digit behind a full whole part starts the fraction
    };

    // Notification codes (WM_COMMAND to the parent, with the control's id
    // and window): a pasted or set text the control refused (not a number
    // of its locale, or more digits than it holds), and a typed key it
    // refused (a letter, a digit past the count, a second decimal
    // separator; the group separator, laid out by the control itself, is
    // passed over). The field keeps its text and its selection either way.
    // The same codes as the formatted edit's refusals, so that one handler
    // of a dialog serves both.
    enum : WORD
    {
        NOTIFY_REFUSED = 0x0602,
        NOTIFY_REFUSED_KEY = 0x0605
    };

    CExtEditSystemNumberCurrencyBase(int nMaxWholeDigits, int nFractionDigits);
    ~CExtEditSystemNumberCurrencyBase() override;

    // CExtEditWithBehavior
    void GetValidText(CString& sText) override;

    // CBehaviorBase, and the window's WM_CHAR, WM_KEYDOWN and WM_KILLFOCUS
    void BuildValidText(CString& sText, bool bApply) override;
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    afx_msg void OnKillFocus(CWnd* pNewWnd) override;
    LRESULT OnPaste(WPARAM wParam, LPARAM lParam) override;

    // The value in currency units of 1/10000, rounded to the nearest unit.
    // An amount beyond the currency range gives the nearest end of it with
    // *pbOverflow set; a text without a value gives 0.
    virtual void SetCurrencyValue(const CURRENCY& cy);
    virtual CURRENCY GetCurrencyValue(bool* pbOverflow = nullptr);
    virtual void SetValue(double dValue, bool bTrimZeros = true);
    virtual double GetValue();
    virtual void SetIntValue(int nValue);
    // Rounded to the nearest integer, saturated at the ends of int.
    virtual int GetIntValue();
    // A negative count refuses negative values.
    virtual void SetMaxWholeDigits(int nCount);
    virtual int GetMaxWholeDigits() const { return m_nMaxWholeDigits; }
    virtual void SetFractionDigits(int nCount);
    virtual int GetFractionDigits() const { return m_nFractionDigits; }
    // Answers whether the option changed.
    virtual bool AllowNegative(bool bAllow = true);
    virtual bool IsNegativeAllowed() const { return (GetBehaviorFlags() & OPT_NO_NEGATIVE) == 0; }
    virtual void SetRange(double dMin, double dMax);
    virtual void GetRange(double* pdMin, double* pdMax) const;
    // Brings a text the user typed outside the range into it. The range is
    // kept when the value is taken (the focus leaving, Enter, the value
    // read), not at every keystroke: a partial entry (the 2 of 2500 with a
    // minimum of 1000, an emptied field) is normal while it is typed.
    void TakeValue();

    virtual void SetIntegerPartColor(COLORREF clr);
    virtual COLORREF GetIntegerPartColor() const { return m_clrIntegerPart; }
    virtual void SetFractionColor(COLORREF clr);
    virtual COLORREF GetFractionColor() const { return m_clrFraction; }
    virtual void SetGroupSeparatorColor(COLORREF clr);
    virtual COLORREF GetGroupSeparatorColor() const { return m_clrGroupSeparator; }
    virtual void SetDecimalSeparatorColor(COLORREF clr);
    virtual COLORREF GetDecimalSeparatorColor() const { return m_clrDecimalSeparator; }
    virtual void SetSignColor(COLORREF clr);
    virtual COLORREF GetSignColor() const { return m_clrSign; }
    virtual void SetBracketColor(COLORREF clr);
    virtual COLORREF GetBracketColor() const { return m_clrBracket; }

    virtual bool IsValueInRange();
    virtual bool IsNegativeText(const CString& sText) const = 0;
    virtual int CountGroupSeparators(const CString& sText) const;
    // Sign, digits and decimal separator ("." and a leading "-" when plain,
    // else the locale's separator and sign layout).
    virtual void NormalizeText(CString& sOut, const CString& sText, bool bPlain) const;
    // The text of a value, without group separators.
    virtual void FormatValue(CString& sOut, double dValue, bool bTrimZeros) const;
    // Keeps the digits and the first decimal separator; the selection moves
    // with the characters it follows.
    virtual void StripText(CString& sText, int& nStart, int& nEnd, bool bDropDecimal) const;
    // Inserts the group separators and the sign layout into stripped text.
    virtual void GroupText(CString& sText, int& nStart, int& nEnd, bool bNegative) const;
    virtual void ReformatNow();
    virtual void OnTextChanged();
    virtual void OnFocusLost();

    // The layout around the digits for the sign (an empty prefix and suffix
    // for a positive number).
    virtual void GetAffixes(CString& sPrefix, CString& sSuffix, bool bNegative) const = 0;

    // The locale settings (reloaded on a change of the regional settings).
    virtual void LoadLocale() = 0;

    const CString& GetDecimalSeparator() const { return m_sDecimalSeparator; }
    const CString& GetGroupSeparator() const { return m_sGroupSeparator; }
    const CString& GetNegativeSign() const { return m_sNegativeSign; }

protected:
    bool m_bScientific;
    int m_nMaxWholeDigits;
    int m_nFractionDigits;
    int m_nNegativeFormat;
    int m_nPositiveFormat;
    CString m_sNegativeSign;
    CString m_sCurrencySymbol;
    CString m_sDecimalSeparator;
    CString m_sGroupSeparator;
    CString m_sExponentMarker;
    double m_dMin;
    double m_dMax;
    bool m_bSwallowNextChar;
    bool m_bClamping = false;      // the range is being applied
    int m_nUserEdits = 0;          // keys, pastes and cuts of the user being handled
    bool m_bRangeDue = false;      // the user changed the text since the range was kept
    bool m_bKeypadDecimal = false; // the last key down was the keypad's decimal key

    // Inside a change the user makes: notes that the range is due and
    // answers true (the change is left alone).
    bool DeferRange();
    // The range of a text the user typed, before its value is read: only
    // once the entry has ended. A read while the control has the focus (a
    // parent that reads on every change) gives the value of the text as
    // typed and changes nothing; Enter or the focus leaving applies the
    // range.
    void TakeDueValue()
    {
        if (m_bRangeDue && !m_bClamping && (m_hWnd == nullptr || ::GetFocus() != m_hWnd))
            TakeValue();
    }
    // The value of the text as it stands, the range not taken first.
    virtual double TextValue();
    CArray<int, int> m_arrDigitGrouping;
    COLORREF m_clrIntegerPart;
    COLORREF m_clrFraction;
    COLORREF m_clrGroupSeparator;
    COLORREF m_clrDecimalSeparator;
    COLORREF m_clrSign;
    COLORREF m_clrBracket;

    // Locale access through the resource manager: a string setting keeps its
    // present value when the query fails; a number setting gives 0.
    static void ReadLocaleString(LCTYPE nType, CString& sValue);
    static int ReadLocaleInt(LCTYPE nType);
    static void ReadLocaleGrouping(LCTYPE nType, CArray<int, int>& arrGrouping);

    // The first decimal separator behind the layout's prefix (-1 none).
    int FindDecimal(const CString& sText) const;
    // Signed-edit state of the window text.
    bool IsBracketLayout() const;
    bool IsSignKey(UINT nChar) const;
    // Whether the text is still negative once what is typed or pasted takes
    // the place of its selection [nStart, nEnd): a selection that holds the
    // sign (or a bracket of it) gives it up with the rest of the replaced
    // text.
    bool StaysNegativeReplacing(const CString& sText, int nStart, int nEnd) const;
    // The plain normalised text of the value part: "-", digits, ".".
    CString PlainText(const CString& sText) const;
    // Applies an edit made on stripped text: checks the limits (false when
    // it does not fit), groups with the sign and sets text and caret.
    bool CommitStripped(const CString& sStripped, int nCaret, bool bNegative);
    void SetTextAndSel(const CString& sText, int nStart, int nEnd);
    void GetSelection(int& nStart, int& nEnd) const;
    CString CurrentText();
    // Counts of whole and fraction digits of a stripped text.
    void CountDigits(const CString& sStripped, int& nWhole, int& nFraction) const;
    bool FitsLimits(const CString& sStripped) const;
    // Rounds the fraction of a stripped text to nCount digits (half away
    // from zero, carrying into the whole part).
    CString RoundStripped(const CString& sStripped, int nCount) const;
    // Deletes on the window text; true when something changed.
    bool DeleteChars(CString& sText, int& nStart, int& nEnd, bool bBackspace);
    // The part colouring (rich mode).
    void ColorParts(bool bAlways);
    void SetPartColor(COLORREF& clrField, COLORREF clr);
    // The pasted text reduced to stripped digits; false when it is not a
    // number of this locale (group separators only where they group three
    // digits, one decimal separator, a sign only around the digits).
    bool ParsePasted(const CString& sPasted, CString& sDigits, bool& bNegative) const;
    // The clipboard's text in the ANSI code page; false when it has none.
    bool ReadClipboardText(CString& sPasted);
    // Pastes at the selection; refused (false, nothing changes) when the
    // text is not a number of this locale or would not fit.
    bool PasteText(const CString& sPasted);
    // A pasted or set text refused: a beep when asked, NOTIFY_REFUSED to
    // the parent (or the code given: NOTIFY_REFUSED_KEY for a typed key).
    void Refuse(bool bBeep, WORD nCode = NOTIFY_REFUSED);
    // Whether a text's whole part (of the mantissa in scientific mode) has
    // no more digits than the control holds.
    bool WholeDigitsFit(const CString& sText) const;
    // Exact text of a currency amount ("-" and "." plain).
    static CString CurrencyToPlain(LONGLONG nUnits);
    // Plain text to currency units, rounded to the nearest unit; false on
    // overflow (nUnits then holds the nearest end of the range).
    static bool PlainToCurrency(const CString& sPlain, LONGLONG& nUnits);
    // Lays out a plain text ("-", digits, ".") with this control's locale.
    CString LayoutPlain(const CString& sPlain) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pLResult) override;

    DECLARE_MESSAGE_MAP()
};

class CExtEditSystemNumber : public CExtEditSystemNumberCurrencyBase
{
    DECLARE_DYNCREATE(CExtEditSystemNumber)
public:
    explicit CExtEditSystemNumber(int nMaxWholeDigits = 9, int nFractionDigits = 2, bool bScientific = false);

    bool IsScientific() const { return m_bScientific; }

    double GetValue() override;
    int GetIntValue() override;
    bool IsValueInRange() override;
    bool IsNegativeText(const CString& sText) const override;
    void NormalizeText(CString& sOut, const CString& sText, bool bPlain) const override;
    void GetAffixes(CString& sPrefix, CString& sSuffix, bool bNegative) const override;
    void LoadLocale() override;
    void OnRichTextUpdated() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void BuildValidText(CString& sText, bool bApply) override;
    void OnTextChanged() override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    LRESULT OnPaste(WPARAM wParam, LPARAM lParam) override;

    // The value of a text (0 when it has none).
    virtual double ParseNumber(const CString& sText) const;
    // Scientific mode: the parts before and after the exponent marker.
    virtual double GetMantissa();
    virtual double GetExponent();
    virtual void SetMantissa(double dValue, bool bTrimZeros = true);
    virtual void SetExponent(double dValue, bool bTrimZeros = true);

protected:
    // The position of the exponent marker in the text (-1 when none or not
    // in scientific mode).
    int FindExponent(const CString& sText) const;
    // Runs an edit of the number rules on the mantissa alone (the window
    // holds it meanwhile), then puts the marker and the exponent back.
    void RunOnMantissa(int nMarker, const std::function<void()>& fnEdit);
};

class CExtEditSystemCurrency : public CExtEditSystemNumberCurrencyBase
{
    DECLARE_DYNCREATE(CExtEditSystemCurrency)
public:
    explicit CExtEditSystemCurrency(int nMaxWholeDigits = 9, int nFractionDigits = 2);

    int GetIntValue() override;
    CURRENCY GetCurrencyValue(bool* pbOverflow = nullptr) override;
    bool IsNegativeText(const CString& sText) const override;
    void GetAffixes(CString& sPrefix, CString& sSuffix, bool bNegative) const override;
    void LoadLocale() override;
    void OnRichTextUpdated() override;

    // The prefix and suffix of the layout of a negative or positive amount.
    virtual void GetCurrencyAffixes(CString& sPrefix, CString& sSuffix, bool bNegative) const;
    virtual int GetPrefixLength(bool bNegative) const;

protected:
    double TextValue() override;
};
