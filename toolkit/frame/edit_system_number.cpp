/*
 * Keeps a number or a currency amount as locale-formatted text in an edit control and reads it
 * back as a value. The window text is the store: an edit reduces it with StripText to digits and
 * one decimal separator, changes those, checks them with FitsLimits and lays them out again with
 * GroupText, whose prefix and suffix come from the derived class's GetAffixes. m_nUserEdits marks
 * edits by the user, during which the range check waits for TakeValue. CExtEditSystemNumber adds
 * an optional exponent and applies the range to the mantissa; CExtEditSystemCurrency reads amounts
 * as whole units of 1/10000.
 */
#include "toolkit/frame/edit_system_number.h"

#include "toolkit/base/resource_manager.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int kMaxLocaleText = 260;
// |value| in currency units from which a 64-bit integer no longer holds it.
constexpr double kCurrencyUnitsLimit = 9223372036854775808.0;

// Compares with the ASCII digits, so bytes above 127 do not count as digits and the C locale plays
// no part.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An empty sWhat matches nowhere. ParsePasted relies on this: it moves on by the length of the
// separator found, and a match of length 0 would keep its loop in place.
bool StartsAt(const CString& sText, int nPos, const CString& sWhat)
{
    const int n = sWhat.GetLength();
    return n > 0 && nPos >= 0 && nPos + n <= sText.GetLength() && ::strncmp(sText.GetString() + nPos, sWhat, n) == 0;
}

CString Trimmed(const CString& s)
{
    CString t(s);
    t.Trim();
    return t;
}

// printf of a double with a fixed count of decimals, any length.
CString PrintFixed(double dValue, int nDecimals)
{
    // The first call measures, the second writes. A fixed buffer would not do, since a double such
    // as 1e300 prints with 301 whole digits.
    const int nNeeded = std::snprintf(nullptr, 0, "%.*f", nDecimals, dValue);
    if (nNeeded <= 0)
        return CString("0");
    std::string s(static_cast<size_t>(nNeeded) + 1, '\0');
    std::snprintf(&s[0], s.size(), "%.*f", nDecimals, dValue);
    s.resize(static_cast<size_t>(nNeeded));
    return CString(s.c_str());
}

} // namespace

// ---------------------------------------------------------------------------
// CExtEditSystemNumberCurrencyBase: construction and settings

IMPLEMENT_DYNAMIC(CExtEditSystemNumberCurrencyBase, CExtEditWithBehavior)

BEGIN_MESSAGE_MAP(CExtEditSystemNumberCurrencyBase, CExtEditWithBehavior)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CExtEditSystemNumberCurrencyBase::CExtEditSystemNumberCurrencyBase(int nMaxWholeDigits, int nFractionDigits)
    : m_bScientific(false), m_nMaxWholeDigits(std::abs(nMaxWholeDigits)), m_nFractionDigits(nFractionDigits),
      m_nNegativeFormat(0), m_nPositiveFormat(0), m_sNegativeSign("-"), m_sCurrencySymbol("$"),
      m_sDecimalSeparator("."), m_sGroupSeparator(","), m_sExponentMarker("e"), m_dMin(-DBL_MAX), m_dMax(DBL_MAX),
      m_bSwallowNextChar(false), m_clrIntegerPart(COLORREF(-1)), m_clrFraction(COLORREF(-1)),
      m_clrGroupSeparator(COLORREF(-1)), m_clrDecimalSeparator(COLORREF(-1)), m_clrSign(COLORREF(-1)),
      m_clrBracket(COLORREF(-1))
{
    m_pEditWithBehaviorWnd = this;
    m_arrDigitGrouping.SetSize(0, 10);
    // The sign of nMaxWholeDigits carries a second setting: -6 means up to six whole digits and no
    // negative numbers. SetMaxWholeDigits reads its argument the same way.
    if (nMaxWholeDigits < 0)
        m_dwBehaviorFlags |= OPT_NO_NEGATIVE;
}

CExtEditSystemNumberCurrencyBase::~CExtEditSystemNumberCurrencyBase()
{
    m_arrDigitGrouping.RemoveAll();
}

// When the locale gives no answer, sValue keeps what it held. The callers use this for their
// defaults: the separators and signs set by the constructor stay, and ReadLocaleInt falls back to
// its "0".
void CExtEditSystemNumberCurrencyBase::ReadLocaleString(LCTYPE nType, CString& sValue)
{
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    if (pManager->GetLocaleInfo(nType, nullptr, 0) == 0)
        return;
    // One byte longer than the size passed on, and zeroed, so the text is terminated whatever was
    // written.
    char buf[kMaxLocaleText + 1] = {};
    if (pManager->GetLocaleInfo(nType, buf, kMaxLocaleText) != 0)
        sValue = buf;
}

int CExtEditSystemNumberCurrencyBase::ReadLocaleInt(LCTYPE nType)
{
    CString s("0");
    ReadLocaleString(nType, s);
    return std::atoi(s);
}

// Splits a list such as "3;2;0" into 3, 2 and 0. An empty string gives the one entry 0, which
// GroupText takes as no grouping. When the locale gives no answer the old list stays.
void CExtEditSystemNumberCurrencyBase::ReadLocaleGrouping(LCTYPE nType, CArray<int, int>& arrGrouping)
{
    CString s;
    if (g_ResourceManager->GetLocaleInfo(nType, nullptr, 0) == 0)
        return;
    ReadLocaleString(nType, s);
    arrGrouping.RemoveAll();
    int nPos = 0;
    for (;;)
    {
        const int nNext = s.Find(';', nPos);
        const CString sSize = nNext < 0 ? s.Mid(nPos) : s.Mid(nPos, nNext - nPos);
        arrGrouping.Add(std::atoi(sSize));
        if (nNext < 0)
            break;
        nPos = nNext + 1;
    }
}

// ---------------------------------------------------------------------------
// Text steps

int CExtEditSystemNumberCurrencyBase::FindDecimal(const CString& sText) const
{
    if (m_sDecimalSeparator.IsEmpty())
        return -1;
    // Not inside a layout prefix: a currency symbol may hold the character.
    int nFrom = 0;
    // The sign of the text is not known here, so the prefixes of both layouts are tried and the
    // longer match counts. With the symbol "Rs." and "." as separator, the search in "Rs.5.25"
    // starts at 3 and finds the point at 4.
    for (const bool bNegative : {true, false})
    {
        CString sPrefix, sSuffix;
        GetAffixes(sPrefix, sSuffix, bNegative);
        if (!sPrefix.IsEmpty() && sText.Left(sPrefix.GetLength()) == sPrefix)
            nFrom = std::max(nFrom, sPrefix.GetLength());
    }
    return sText.Find(m_sDecimalSeparator, nFrom);
}

// Removes all but the digits and the first decimal separator behind the prefix, so sign, symbol
// and group separators go. nStart and nEnd move left by one for each character removed in front of
// them: in "1,234.5" a caret at 5 becomes 4 in "1234.5". The sign is lost here, so callers read it
// with IsNegativeText beforehand.
void CExtEditSystemNumberCurrencyBase::StripText(CString& sText, int& nStart, int& nEnd, bool bDropDecimal) const
{
    const bool bCaret = nStart == nEnd;
    const int nDecimal = FindDecimal(sText);
    const int nDecLength = m_sDecimalSeparator.GetLength();
    CString sOut;
    int nNewStart = nStart, nNewEnd = nEnd;
    for (int i = 0; i < sText.GetLength(); ++i)
    {
        // The separator is known by its position, found before anything was removed. Comparing
        // characters instead would also keep a point inside the currency symbol.
        const bool bKeep =
            IsDigit(sText[i]) || (!bDropDecimal && nDecimal >= 0 && i >= nDecimal && i < nDecimal + nDecLength);
        if (bKeep)
        {
            sOut += sText[i];
            continue;
        }
        if (i < nStart)
            nNewStart = std::max(0, nNewStart - 1);
        if (i < nEnd)
            nNewEnd = std::max(0, nNewEnd - 1);
    }
    sText = sOut;
    nStart = std::min(nNewStart, sText.GetLength());
    // A caret stays a caret; the two ends are not clipped apart from each other.
    nEnd = bCaret ? nStart : std::min(nNewEnd, sText.GetLength());
}

// The counterpart of StripText: takes bare digits with at most one decimal separator, puts in the
// group separators and adds prefix and suffix. The positions come in as places in the bare text
// and go out as places in the laid-out text. Text that already holds separators or a sign must be
// stripped first, or it would get them twice.
void CExtEditSystemNumberCurrencyBase::GroupText(CString& sText, int& nStart, int& nEnd, bool bNegative) const
{
    if (sText.IsEmpty())
    {
        // A sign typed before any digit shows alone, the caret behind it,
        // so that the digits typed next make a negative number.
        if (bNegative)
        {
            CString sPrefix, sSuffix;
            GetAffixes(sPrefix, sSuffix, true);
            sText = sPrefix + sSuffix;
            nStart = nEnd = sPrefix.GetLength();
        }
        return;
    }
    const int nDecimal = m_sDecimalSeparator.IsEmpty() ? -1 : sText.Find(m_sDecimalSeparator);
    const int nWhole = nDecimal < 0 ? sText.GetLength() : nDecimal;
    // The positions (counted from the left) after which a separator follows.
    CArray<int, int> arrAfter;
    // A first size of 0, or no list at all, means that the digits are not grouped.
    if (!m_sGroupSeparator.IsEmpty() && m_arrDigitGrouping.GetSize() > 0 && m_arrDigitGrouping[0] > 0)
    {
        int nRight = 0; // digits grouped so far from the right
        int nSize = 0;
        // Walks from the decimal separator to the left. With the list 3, 2, 0 and "12345678" the
        // separators fall after 5, 3 and 1 digits, giving "1,23,45,678".
        for (int i = 0;; ++i)
        {
            if (i < m_arrDigitGrouping.GetSize())
            {
                const int nNext = m_arrDigitGrouping[i];
                // A 0 at the end of the list repeats the size before it for the rest of the
                // digits; a 0 elsewhere ends the grouping.
                if (nNext == 0)
                {
                    if (i != m_arrDigitGrouping.GetSize() - 1)
                        break;
                    // the size before repeats
                }
                else
                    nSize = nNext;
            }
            else if (m_arrDigitGrouping[m_arrDigitGrouping.GetSize() - 1] != 0)
                break; // a list not ended by 0 groups each size once
            if (nSize <= 0)
                break;
            nRight += nSize;
            // Stops at the first digit as well, so that "123" with groups of three gets no
            // separator in front.
            if (nRight >= nWhole)
                break;
            arrAfter.Add(nWhole - nRight);
        }
    }
    CString sOut;
    int nNewStart = nStart, nNewEnd = nEnd;
    const int nSepLength = m_sGroupSeparator.GetLength();
    for (int i = 0; i < sText.GetLength(); ++i)
    {
        sOut += sText[i];
        bool bSeparator = false;
        for (int k = 0; k < arrAfter.GetSize(); ++k)
            bSeparator = bSeparator || arrAfter[k] == i + 1;
        if (bSeparator && i + 1 < sText.GetLength())
        {
            sOut += m_sGroupSeparator;
            // The strict comparison leaves a position that falls exactly on a group border in
            // front of the separator: position 4 in "1234567" becomes 5 in "1,234,567", before the
            // second comma.
            if (i + 1 < nStart)
                nNewStart += nSepLength;
            if (i + 1 < nEnd)
                nNewEnd += nSepLength;
        }
    }
    CString sPrefix, sSuffix;
    GetAffixes(sPrefix, sSuffix, bNegative);
    // A position at the end of the digits stays in front of the suffix.
    sText = sPrefix + sOut + sSuffix;
    nStart = nNewStart + sPrefix.GetLength();
    nEnd = nNewEnd + sPrefix.GetLength();
}

// Expects text from StripText, where every character outside the decimal separator is a digit:
// "1234.50" gives 4 and 2. With a prefix or group separators left in, the counts would be too
// high.
void CExtEditSystemNumberCurrencyBase::CountDigits(const CString& sStripped, int& nWhole, int& nFraction) const
{
    const int nDecimal = m_sDecimalSeparator.IsEmpty() ? -1 : sStripped.Find(m_sDecimalSeparator);
    nWhole = nDecimal < 0 ? sStripped.GetLength() : nDecimal;
    nFraction = nDecimal < 0 ? 0 : sStripped.GetLength() - nDecimal - m_sDecimalSeparator.GetLength();
}

// The test that CommitStripped and DeleteChars put a new text through before it is shown. Without
// fraction digits the separator alone is refused, even with nothing behind it.
bool CExtEditSystemNumberCurrencyBase::FitsLimits(const CString& sStripped) const
{
    int nWhole = 0, nFraction = 0;
    CountDigits(sStripped, nWhole, nFraction);
    const bool bDecimal = !m_sDecimalSeparator.IsEmpty() && sStripped.Find(m_sDecimalSeparator) >= 0;
    if (bDecimal && m_nFractionDigits <= 0)
        return false;
    return nWhole <= m_nMaxWholeDigits && nFraction <= std::max(m_nFractionDigits, 0);
}

// Rounds on the characters, half away from zero, so no binary fraction can shift the result. A
// text with no more than nCount fraction digits comes back unchanged, its separator included. The
// sign is not part of the text and has to be kept by the caller.
CString CExtEditSystemNumberCurrencyBase::RoundStripped(const CString& sStripped, int nCount) const
{
    const int nDecimal = m_sDecimalSeparator.IsEmpty() ? -1 : sStripped.Find(m_sDecimalSeparator);
    if (nDecimal < 0)
        return sStripped;
    const int nDecLength = m_sDecimalSeparator.GetLength();
    CString sWhole = sStripped.Left(nDecimal);
    CString sFraction = sStripped.Mid(nDecimal + nDecLength);
    nCount = std::max(nCount, 0);
    if (sFraction.GetLength() <= nCount)
        return sStripped;
    const bool bUp = sFraction[nCount] >= '5';
    CString sDigits = sWhole + sFraction.Left(nCount);
    if (bUp)
    {
        // Carries the one through the nines. "9.996" to two places: the kept digits 999 turn into
        // 000 and a 1 goes in front, and the whole part is then 4 - 2 = 2 digits long, giving
        // "10.00".
        int i = sDigits.GetLength() - 1;
        for (; i >= 0; --i)
        {
            if (sDigits[i] == '9')
                sDigits.SetAt(i, '0');
            else
            {
                sDigits.SetAt(i, static_cast<char>(sDigits[i] + 1));
                break;
            }
        }
        if (i < 0)
        {
            sDigits.Insert(0, '1');
            sWhole += '0';
        }
    }
    const int nNewWhole = sDigits.GetLength() - nCount;
    // Without fraction digits the separator goes too: "1.5" becomes "2", and ".4", which leaves no
    // digit, becomes "0".
    if (nCount == 0)
        return sDigits.IsEmpty() ? CString("0") : sDigits;
    return (nNewWhole > 0 ? sDigits.Left(nNewWhole) : CString("0")) + m_sDecimalSeparator + sDigits.Mid(nNewWhole);
}

// Counts matches that do not overlap. An empty separator is answered first, because the search
// could not move on by its length.
int CExtEditSystemNumberCurrencyBase::CountGroupSeparators(const CString& sText) const
{
    if (m_sGroupSeparator.IsEmpty())
        return 0;
    int nCount = 0;
    for (int nPos = sText.Find(m_sGroupSeparator); nPos >= 0;
         nPos = sText.Find(m_sGroupSeparator, nPos + m_sGroupSeparator.GetLength()))
        ++nCount;
    return nCount;
}

// Drops the group separators and rebuilds the sign. With bPlain the result is in C notation, as
// strtod and PlainToCurrency read it: "(1,234.50)" in a bracket layout becomes "-1234.50".
// Otherwise the locale's separator and the layout's prefix and suffix are kept.
void CExtEditSystemNumberCurrencyBase::NormalizeText(CString& sOut, const CString& sText, bool bPlain) const
{
    const bool bNegative = IsNegativeText(sText);
    const int nDecimal = FindDecimal(sText);
    CString sDigits;
    for (int i = 0; i < sText.GetLength(); ++i)
    {
        if (IsDigit(sText[i]))
            sDigits += sText[i];
        else if (i == nDecimal)
        {
            sDigits += bPlain ? CString(".") : m_sDecimalSeparator;
            // Steps over the rest of a longer separator; the loop's own increment takes its last
            // character.
            i += m_sDecimalSeparator.GetLength() - 1;
        }
    }
    if (bPlain)
    {
        sOut = bNegative ? "-" + sDigits : sDigits;
        return;
    }
    CString sPrefix, sSuffix;
    GetAffixes(sPrefix, sSuffix, bNegative);
    sOut = sPrefix + sDigits + sSuffix;
}

CString CExtEditSystemNumberCurrencyBase::PlainText(const CString& sText) const
{
    CString s;
    NormalizeText(s, sText, true);
    return s;
}

// Lays out a value without group separators. A value that rounds to zero gets the positive layout,
// so -0.001 with two decimals shows as zero without a sign.
void CExtEditSystemNumberCurrencyBase::FormatValue(CString& sOut, double dValue, bool bTrimZeros) const
{
    // Enough decimals for every fraction digit the control shows, rounded
    // to the nearest.
    CString s = PrintFixed(dValue, std::max(m_nFractionDigits, 0));
    const bool bNegative = !s.IsEmpty() && s[0] == '-';
    if (bNegative)
        s.Delete(0);
    // The test for the point keeps whole numbers intact: "5.00" is cut to "5" and "5.50" to "5.5",
    // but a plain "100" must not lose its zeros.
    if (bTrimZeros && s.Find('.') >= 0)
    {
        s.TrimRight('0');
        s.TrimRight('.');
    }
    // "-0" is zero.
    const bool bZero = s.SpanIncluding("0.").GetLength() == s.GetLength();
    // Comes after the trimming and the zero test, which both look for ".".
    s.Replace(".", m_sDecimalSeparator);
    CString sPrefix, sSuffix;
    GetAffixes(sPrefix, sSuffix, bNegative && !bZero);
    sOut = sPrefix + s + sSuffix;
}

// Takes C notation, an optional "-" with digits and ".", to the control's full layout with groups.
// Together with PlainText it moves a value between two layouts without going through a double.
CString CExtEditSystemNumberCurrencyBase::LayoutPlain(const CString& sPlain) const
{
    CString s(sPlain);
    const bool bNegative = !s.IsEmpty() && s[0] == '-';
    if (bNegative)
        s.Delete(0);
    s.Replace(".", m_sDecimalSeparator);
    int nStart = 0, nEnd = 0;
    GroupText(s, nStart, nEnd, bNegative);
    return s;
}

// One currency unit is 1/10000: -12345 gives "-1.2345". Four decimals are always printed, so the
// point stops the trimming of zeros and 1000000 gives "100", not "1".
CString CExtEditSystemNumberCurrencyBase::CurrencyToPlain(LONGLONG nUnits)
{
    const bool bNegative = nUnits < 0;
    // The magnitude as unsigned, so that the lowest value has one too.
    const unsigned long long nAbs =
        bNegative ? 0ULL - static_cast<unsigned long long>(nUnits) : static_cast<unsigned long long>(nUnits);
    char buf[40] = {};
    std::snprintf(buf, sizeof buf, "%s%llu.%04llu", bNegative ? "-" : "", nAbs / 10000ULL, nAbs % 10000ULL);
    CString s(buf);
    s.TrimRight('0');
    s.TrimRight('.');
    return s;
}

// Expects an optional "-", digits and at most one ".", without exponent or group separators.
// "1.23456" gives the digits 12345, and the 6 behind them rounds up to 12346 units. Beyond the
// range it returns false, with nUnits set to the nearest limit.
bool CExtEditSystemNumberCurrencyBase::PlainToCurrency(const CString& sPlain, LONGLONG& nUnits)
{
    nUnits = 0;
    CString s(sPlain);
    const bool bNegative = !s.IsEmpty() && s[0] == '-';
    if (bNegative)
        s.Delete(0);
    const int nDot = s.Find('.');
    CString sWhole = nDot < 0 ? s : s.Left(nDot);
    CString sFraction = nDot < 0 ? CString() : s.Mid(nDot + 1);
    sWhole.TrimLeft('0');
    // Units in the magnitude: whole * 10000 + the first four fraction digits,
    // rounded by the fifth.
    const unsigned long long nLimit = bNegative ? 9223372036854775808ULL : 9223372036854775807ULL;
    unsigned long long nAbs = 0;
    bool bOverflow = false;
    const auto push = [&](char c) {
        const unsigned long long d = static_cast<unsigned long long>(c - '0');
        // Asks before multiplying whether nAbs * 10 + d still stays within nLimit, so the unsigned
        // arithmetic does not wrap.
        if (nAbs > (nLimit - d) / 10ULL)
            bOverflow = true;
        else
            nAbs = nAbs * 10ULL + d;
    };
    for (int i = 0; i < sWhole.GetLength() && !bOverflow; ++i)
        push(sWhole[i]);
    // Missing fraction digits count as zeros, so that "7.5" gives 75000 units.
    for (int i = 0; i < 4 && !bOverflow; ++i)
        push(i < sFraction.GetLength() ? sFraction[i] : '0');
    if (!bOverflow && sFraction.GetLength() > 4 && sFraction[4] >= '5')
    {
        if (nAbs >= nLimit)
            bOverflow = true;
        else
            ++nAbs;
    }
    if (bOverflow)
    {
        nUnits = bNegative ? LLONG_MIN : LLONG_MAX;
        return false;
    }
    // The negation is done unsigned, because the magnitude 9223372036854775808 of the lowest value
    // has no positive LONGLONG.
    nUnits = bNegative ? static_cast<LONGLONG>(0ULL - nAbs) : static_cast<LONGLONG>(nAbs);
    return true;
}

// ---------------------------------------------------------------------------
// Value API

void CExtEditSystemNumberCurrencyBase::SetCurrencyValue(const CURRENCY& cy)
{
    if (GetSafeHwnd() == nullptr)
        return;
    // Exact: the amount never passes through a double.
    SetWindowText(LayoutPlain(CurrencyToPlain(cy.int64)));
}

// Goes through GetValue, so the amount has the precision of a double; CExtEditSystemCurrency
// replaces this by reading the digits of the text.
CURRENCY CExtEditSystemNumberCurrencyBase::GetCurrencyValue(bool* pbOverflow)
{
    CURRENCY cy = {};
    const double dUnits = GetValue() * 10000.0;
    bool bOverflow = false;
    // Not a number gives 0 without reporting an overflow. The limits must be tested before
    // llround, whose result is unspecified outside the range. The upper test includes the limit,
    // since 2^63 itself no longer fits, while -2^63 does.
    if (std::isnan(dUnits))
        cy.int64 = 0;
    else if (dUnits >= kCurrencyUnitsLimit || dUnits < -kCurrencyUnitsLimit)
    {
        bOverflow = true;
        cy.int64 = dUnits > 0 ? LLONG_MAX : LLONG_MIN;
    }
    else
        cy.int64 = std::llround(dUnits);
    if (pbOverflow != nullptr)
        *pbOverflow = bOverflow;
    return cy;
}

// Without a window, or for an infinite value or not a number, the call changes nothing.
void CExtEditSystemNumberCurrencyBase::SetValue(double dValue, bool bTrimZeros)
{
    if (GetSafeHwnd() == nullptr || !std::isfinite(dValue))
        return;
    CString s;
    FormatValue(s, dValue, bTrimZeros);
    SetWindowText(s);
}

// Reading counts as taking the value: a range check put off while the user typed is settled first,
// so the caller gets the value after that.
double CExtEditSystemNumberCurrencyBase::GetValue()
{
    TakeDueValue();
    return TextValue();
}

double CExtEditSystemNumberCurrencyBase::TextValue()
{
    const CString sPlain = PlainText(CurrentText());
    // An empty text, or one with just a sign or separator, as while the user starts typing, reads
    // as 0.
    if (sPlain.SpanIncluding("-.").GetLength() == sPlain.GetLength())
        return 0.0;
    return std::strtod(sPlain, nullptr);
}

void CExtEditSystemNumberCurrencyBase::SetIntValue(int nValue)
{
    if (GetSafeHwnd() == nullptr)
        return;
    CString s;
    s.Format("%d", nValue);
    SetWindowText(LayoutPlain(s));
}

// Rounds to the nearest whole number, halves away from zero, so 2.5 gives 3. The limits are tested
// first, because converting a double beyond the int range has no defined result.
int CExtEditSystemNumberCurrencyBase::GetIntValue()
{
    const double d = GetValue();
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (d <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(std::lround(d));
}

void CExtEditSystemNumberCurrencyBase::SetMaxWholeDigits(int nCount)
{
    const bool bAllow = nCount >= 0;
    nCount = std::abs(nCount);
    if (nCount == m_nMaxWholeDigits && bAllow == IsNegativeAllowed())
        return;
    m_nMaxWholeDigits = nCount;
    // The digit count may have changed while the flags did not. When ModifyBehaviorFlags returns
    // false the text is therefore reapplied here.
    if (!ModifyBehaviorFlags(bAllow ? 0UL : DWORD(OPT_NO_NEGATIVE), bAllow ? DWORD(OPT_NO_NEGATIVE) : 0UL))
        ReapplyText();
}

void CExtEditSystemNumberCurrencyBase::SetFractionDigits(int nCount)
{
    if (nCount == m_nFractionDigits)
        return;
    m_nFractionDigits = nCount;
    ReapplyText();
}

bool CExtEditSystemNumberCurrencyBase::AllowNegative(bool bAllow)
{
    return ModifyBehaviorFlags(bAllow ? 0UL : DWORD(OPT_NO_NEGATIVE), bAllow ? DWORD(OPT_NO_NEGATIVE) : 0UL);
}

// Both limits are set before the check runs, so the present text is held against the new pair and
// not against a mix of old and new.
void CExtEditSystemNumberCurrencyBase::SetRange(double dMin, double dMax)
{
    m_dMin = dMin;
    m_dMax = dMax;
    OnTextChanged();
    ReapplyText();
}

void CExtEditSystemNumberCurrencyBase::GetRange(double* pdMin, double* pdMax) const
{
    if (pdMin != nullptr)
        *pdMin = m_dMin;
    if (pdMax != nullptr)
        *pdMax = m_dMax;
}

// Shared by the colour setters. A colour of -1 leaves the part without one of its own; a new
// colour goes to the text through OnRichTextUpdated, and the same colour again does nothing.
void CExtEditSystemNumberCurrencyBase::SetPartColor(COLORREF& clrField, COLORREF clr)
{
    if (clrField == clr)
        return;
    clrField = clr;
    OnRichTextUpdated();
}

void CExtEditSystemNumberCurrencyBase::SetIntegerPartColor(COLORREF clr)
{
    SetPartColor(m_clrIntegerPart, clr);
}
void CExtEditSystemNumberCurrencyBase::SetFractionColor(COLORREF clr)
{
    SetPartColor(m_clrFraction, clr);
}
void CExtEditSystemNumberCurrencyBase::SetGroupSeparatorColor(COLORREF clr)
{
    SetPartColor(m_clrGroupSeparator, clr);
}
void CExtEditSystemNumberCurrencyBase::SetDecimalSeparatorColor(COLORREF clr)
{
    SetPartColor(m_clrDecimalSeparator, clr);
}
void CExtEditSystemNumberCurrencyBase::SetSignColor(COLORREF clr)
{
    SetPartColor(m_clrSign, clr);
}
void CExtEditSystemNumberCurrencyBase::SetBracketColor(COLORREF clr)
{
    SetPartColor(m_clrBracket, clr);
}

bool CExtEditSystemNumberCurrencyBase::IsValueInRange()
{
    // The text as it stands: asking does not take the range first.
    const double d = TextValue();
    return m_dMin <= d && d <= m_dMax;
}

// ---------------------------------------------------------------------------
// Window plumbing

CString CExtEditSystemNumberCurrencyBase::CurrentText()
{
    CString s;
    if (GetSafeHwnd() != nullptr)
        GetText(s);
    return s;
}

// Passes 32-bit variables, as the return value of EM_GETSEL packs both positions into 16 bits
// each.
void CExtEditSystemNumberCurrencyBase::GetSelection(int& nStart, int& nEnd) const
{
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    nStart = static_cast<int>(dwStart);
    nEnd = static_cast<int>(dwEnd);
}

// The selection is set after the text, since replacing the text moves the caret. Positions count
// in sText, the laid-out text.
void CExtEditSystemNumberCurrencyBase::SetTextAndSel(const CString& sText, int nStart, int nEnd)
{
    CString sOld;
    GetText(sOld);
    // An equal text is not written again, so a mere move of the caret raises no change
    // notification.
    if (sOld != sText)
        SetText(sText);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), nEnd);
    SendMessage(EM_SCROLLCARET);
}

// The common last step of typing and pasting. nCaret counts in the stripped text and GroupText
// turns it into a place in the layout. On false the window is untouched, which lets OnChar try one
// way of placing a digit after another.
bool CExtEditSystemNumberCurrencyBase::CommitStripped(const CString& sStripped, int nCaret, bool bNegative)
{
    if (!FitsLimits(sStripped))
        return false;
    CString s(sStripped);
    int nStart = nCaret, nEnd = nCaret;
    GroupText(s, nStart, nEnd, bNegative);
    SetTextAndSel(s, nStart, nEnd);
    return true;
}

void CExtEditSystemNumberCurrencyBase::GetValidText(CString& sText)
{
    BuildValidText(sText, false);
}

void CExtEditSystemNumberCurrencyBase::ReformatNow()
{
    CString s;
    BuildValidText(s, true);
}

// Reads the window, strips and rounds the text and lays it out anew; sText receives the result,
// and with bApply the window does too. Without a window sText keeps what it held.
void CExtEditSystemNumberCurrencyBase::BuildValidText(CString& sText, bool bApply)
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CString sOld = CurrentText();
    // Has to be read from the full text, as StripText removes the sign.
    const bool bNegative = IsNegativeText(sOld);
    int nStart = 0, nEnd = 0;
    GetSelection(nStart, nEnd);
    CString s(sOld);
    StripText(s, nStart, nEnd, false);
    // A fraction longer than the control shows is rounded, never cut.
    const CString sRounded = RoundStripped(s, std::max(m_nFractionDigits, 0));
    if (sRounded != s)
    {
        s = sRounded;
        nStart = std::min(nStart, s.GetLength());
        nEnd = std::min(nEnd, s.GetLength());
    }
    GroupText(s, nStart, nEnd, bNegative);
    sText = s;
    // While STATE_FORMATTING is set the result is handed back but not written, so a text being set
    // from within the control is not replaced under it.
    if (bApply && (m_nBehaviorState & STATE_FORMATTING) == 0)
        SetTextAndSel(s, nStart, nEnd);
}

// The control gets its own EN_CHANGE reflected by its parent, so changes by the program reach the
// range check as well as those by the user.
BOOL CExtEditSystemNumberCurrencyBase::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pLResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
        OnTextChanged();
    return CExtEditWithBehavior::OnChildNotify(message, wParam, lParam, pLResult);
}

// While a user edit runs, the range check is noted as due instead of done. With a range from 10 to
// 99, the "1" typed first for "15" would otherwise turn into 10 at once.
bool CExtEditSystemNumberCurrencyBase::DeferRange()
{
    if (m_nUserEdits == 0)
        return false;
    m_bRangeDue = true;
    return true;
}

// Applies the range now. The count of user edits is set to 0 for the call, or DeferRange would put
// the check off again, and is put back afterwards for an edit that may still be running.
void CExtEditSystemNumberCurrencyBase::TakeValue()
{
    m_bRangeDue = false;
    const int nUserEdits = m_nUserEdits;
    m_nUserEdits = 0;
    OnTextChanged();
    m_nUserEdits = nUserEdits;
}

// Moves a value outside the range to the nearer limit. DeferRange comes first in the test, so the
// check is noted as due before any other reason to leave.
void CExtEditSystemNumberCurrencyBase::OnTextChanged()
{
    if (DeferRange() || m_bClamping || GetSafeHwnd() == nullptr || IsValueInRange())
        return;
    const double d = GetValue();
    // SetValue changes the text and so leads back here through EN_CHANGE; the flag ends that
    // second call.
    m_bClamping = true;
    SetValue(d < m_dMin ? m_dMin : m_dMax, true);
    m_bClamping = false;
    if ((m_nBehaviorState & STATE_FORMATTING) != 0)
        return;
    const CString s = CurrentText();
    CString sPrefix, sSuffix;
    GetAffixes(sPrefix, sSuffix, IsNegativeText(s));
    // The caret goes behind the last digit but in front of the suffix: in "100 $" it stands at 3.
    const int nCaret = s.GetLength() - sSuffix.GetLength();
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nCaret), nCaret);
    SendMessage(EM_SCROLLCARET);
}

// Decides which messages count as edits by the user, takes pasting over completely and takes the
// value on Enter. The message-map handlers run inside the calls to the base procedure, so they see
// m_nUserEdits as it is set here.
LRESULT CExtEditSystemNumberCurrencyBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // What the user types, deletes, pastes or cuts is left as typed until
    // the value is taken (Enter, the focus leaving, the value read).
    struct UserEdit
    {
        // A count and not a flag: if one edit message sends another to the control, the inner one
        // ends without ending the outer. The destructor lowers it on each way out of the block.
        int& n;
        explicit UserEdit(int& nCount) : n(nCount) { ++n; }
        ~UserEdit() { --n; }
    };
    // The key press and its character arrive as two messages. WM_KEYDOWN sets the member and the
    // WM_CHAR that follows clears it, so the old value is copied before the update.
    const bool bKeypadDecimal = m_bKeypadDecimal;
    if (message == WM_KEYDOWN || message == WM_CHAR)
        m_bKeypadDecimal = message == WM_KEYDOWN && wParam == VK_DECIMAL;
    switch (message)
    {
    case WM_CHAR:
        // The keypad's decimal key gives the decimal separator, whatever
        // character the keyboard layout puts on it.
        if (bKeypadDecimal && (wParam == '.' || wParam == ',') && !m_sDecimalSeparator.IsEmpty())
            wParam = static_cast<BYTE>(m_sDecimalSeparator[0]);
        [[fallthrough]];
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    {
        UserEdit edit(m_nUserEdits);
        return CExtEditWithBehavior::WindowProc(message, wParam, lParam);
    }
    case WM_PASTE:
    {
        if (IsReadOnly())
            return 0;
        UserEdit edit(m_nUserEdits);
        UndoPoint undo(*this);
        return OnPaste(wParam, lParam);
    }
    case WM_KEYDOWN:
        if (wParam == VK_BACK || wParam == VK_DELETE)
        {
            UserEdit edit(m_nUserEdits);
            return CExtEditWithBehavior::WindowProc(message, wParam, lParam);
        }
        if (wParam == VK_RETURN)
        {
            const LRESULT lResult = CExtEditWithBehavior::WindowProc(message, wParam, lParam);
            // Handling Enter may have destroyed the control, for instance by closing its dialog,
            // so the window is checked again before the value is taken.
            if (GetSafeHwnd() != nullptr)
                TakeValue();
            return lResult;
        }
        // When the parent is itself a child window, the move to the next control is asked of the
        // grandparent, backwards with Shift. In other cases Tab takes the usual way.
        if (wParam == VK_TAB && IsRichMode())
        {
            CWnd* pParent = GetParent();
            if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr && (pParent->GetStyle() & WS_POPUP) == 0 &&
                pParent->GetParent() != nullptr)
            {
                pParent->GetParent()->SendMessage(WM_NEXTDLGCTL, (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ? 1 : 0, 0);
                Invalidate();
                return 0;
            }
        }
        break;
    case WM_SETTEXT:
        // A text with more whole digits than the control holds is another
        // amount: refused whole, the control keeps its text.
        if (lParam != 0 && (m_nBehaviorState & STATE_FORMATTING) == 0 &&
            !WholeDigitsFit(CString(reinterpret_cast<LPCTSTR>(lParam))))
        {
            Refuse(false);
            return FALSE;
        }
        break;
    case WM_SETTINGCHANGE:
    {
        const LRESULT lResult = CExtEditWithBehavior::WindowProc(message, wParam, lParam);
        const char* sSection = reinterpret_cast<const char*>(lParam);
        // Other settings changes bring another section name or none, and leave the text alone.
        if (sSection != nullptr && ::lstrcmpiA(sSection, "intl") == 0)
        {
            // The value moves to the new layout digit for digit.
            const CString sPlain = PlainText(CurrentText());
            // The order matters: the old separators are needed to read the text and the new ones
            // to lay it out. A text "1.234,5" is held as "1234.5" in between and may come out as
            // "1,234.5".
            LoadLocale();
            SetWindowText(sPlain.IsEmpty() ? CString() : LayoutPlain(sPlain));
            const int nLength = CurrentText().GetLength();
            SendMessage(EM_SETSEL, static_cast<WPARAM>(nLength), nLength);
            SendMessage(EM_SCROLLCARET);
        }
        return lResult;
    }
    default:
        break;
    }
    return CExtEditWithBehavior::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Input

bool CExtEditSystemNumberCurrencyBase::IsBracketLayout() const
{
    // Asks the negative layout itself, so the answer holds for the number's bracket format and for
    // each of the currency's.
    CString sPrefix, sSuffix;
    GetAffixes(sPrefix, sSuffix, true);
    return sPrefix.Find('(') >= 0;
}

// "-" works even when the locale's negative sign is another character. "(" counts as a sign key
// just where the layout writes brackets.
bool CExtEditSystemNumberCurrencyBase::IsSignKey(UINT nChar) const
{
    return nChar == '-' || (!m_sNegativeSign.IsEmpty() && nChar == static_cast<BYTE>(m_sNegativeSign[0])) ||
           (nChar == '(' && IsBracketLayout());
}

// Tells whether the amount is still negative once the selection has been replaced. In "-7.25" a
// digit typed over the selected "25" keeps the minus, while one typed over the whole text drops
// it. Takes positions in the laid-out text, so it has to be called before StripText changes them.
bool CExtEditSystemNumberCurrencyBase::StaysNegativeReplacing(const CString& sText, int nStart, int nEnd) const
{
    if (!IsNegativeText(sText))
        return false;
    const CString sSelected = sText.Mid(nStart, std::max(0, nEnd - nStart));
    return sSelected.FindOneOf("()") < 0 && (m_sNegativeSign.IsEmpty() || sSelected.Find(m_sNegativeSign) < 0) &&
           sSelected.Find('-') < 0;
}

// Sorts the key in this order: control character, sign, decimal separator, anything else that is
// no digit, digit. The change is worked out on the stripped text and put back through GroupText or
// CommitStripped, which carries the caret along.
void CExtEditSystemNumberCurrencyBase::OnChar(UINT nChar, UINT, UINT)
{
    if (GetSafeHwnd() == nullptr || IsReadOnly())
        return;
    if (nChar < 0x20)
    {
        // OnKeyDown has already done the deletion for Backspace; its character, which follows,
        // would delete a second time.
        if (m_bSwallowNextChar)
        {
            m_bSwallowNextChar = false;
            return;
        }
        // A Backspace character that came without its key press is carried out here. OnKeyDown
        // then sets the flag for a character that will not follow, so it is cleared again.
        if (nChar == VK_BACK)
            OnKeyDown(VK_BACK, 1, 0), m_bSwallowNextChar = false;
        return;
    }
    m_bSwallowNextChar = false;
    CString sText = CurrentText();
    int nStart = 0, nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    const bool bNegative = IsNegativeText(sText);
    // A digit or separator typed over a selection holding the sign replaces
    // the sign with the rest of it.
    const bool bStaysNegative = StaysNegativeReplacing(sText, nStart, nEnd);
    CString s(sText);
    // From here on nStart and nEnd are places in the stripped s, no longer in the window's text.
    StripText(s, nStart, nEnd, false);
    const int nDecimal = m_sDecimalSeparator.IsEmpty() ? -1 : s.Find(m_sDecimalSeparator);
    const int nDecLength = m_sDecimalSeparator.GetLength();

    // Where negative numbers are not allowed, the sign key goes on to the tests below and is
    // refused there like any other unsuitable key.
    if (IsSignKey(nChar) && IsNegativeAllowed())
    {
        // At the caret the key toggles the sign. Over a selection it starts
        // what is typed in place of the selection, as the same text pasted
        // there does: the amount is negative, whatever its sign was, and the
        // selection stays on the digits for the keys that follow ("-5" over
        // a selected -7,25 gives -5, never 5). A sign that shows alone (no
        // digit typed yet) stays: the user means a negative amount.
        const bool bOverSelection = nStart != nEnd;
        GroupText(s, nStart, nEnd, bOverSelection || !bNegative || s.FindOneOf("0123456789") < 0);
        SetTextAndSel(s, nStart, nEnd);
        return;
    }
    if (!m_sDecimalSeparator.IsEmpty() && nChar == static_cast<BYTE>(m_sDecimalSeparator[0]) && m_nFractionDigits >= 1)
    {
        // A new separator is put in when there is none, or when the old one is in the selection
        // and goes with it. With two fraction digits, one typed after the 2 of "12345" would leave
        // three behind it and is refused.
        if (nDecimal < 0 || (nDecimal >= nStart && nDecimal < nEnd))
        {
            // A separator that would leave too many fraction digits is refused.
            if (!CommitStripped(s.Left(nStart) + m_sDecimalSeparator + s.Mid(nEnd), nStart + nDecLength,
                                bStaysNegative))
                Refuse(true, NOTIFY_REFUSED_KEY);
            return;
        }
        // The text has its separator already, so the key merely moves the caret behind it.
        // GroupText runs on the copy for the position alone: in "1,234.50" place 5 of the stripped
        // text becomes 6.
        int nCaret = nDecimal + nDecLength, nCaretEnd = nCaret;
        GroupText(s, nCaret, nCaretEnd, bNegative);
        SendMessage(EM_SETSEL, static_cast<WPARAM>(nCaret), nCaret);
        SendMessage(EM_SCROLLCARET);
        return;
    }
    if (!IsDigit(static_cast<char>(nChar)))
    {
        // The group separator is laid out by the control: typed with the
        // amount, it is passed over. Any other key is refused and changes
        // nothing, the selection included.
        if (m_sGroupSeparator.IsEmpty() || nChar != static_cast<BYTE>(m_sGroupSeparator[0]))
            Refuse(true, NOTIFY_REFUSED_KEY);
        return;
    }
    const CString sDigit(static_cast<char>(nChar), 1);
    // A caret inside a separator of several characters is moved behind it, so the digit cannot
    // split it.
    if (nDecimal >= 0 && nStart > nDecimal && nStart < nDecimal + nDecLength)
        nStart = nEnd = nDecimal + nDecLength;
    // Insert in place of the selection when the part has room; otherwise
    // overwrite the digit after the caret; otherwise, with the option, start
    // the fraction behind a full whole part. Surplus digits are refused.
    if (CommitStripped(s.Left(nStart) + sDigit + s.Mid(nEnd), nStart + 1, bStaysNegative))
        return;
    // With room for three whole digits, a 9 typed after the 1 of "123" does not fit as "1923" and
    // replaces the 2 instead: "193". The tests below keep the separator itself from being
    // overwritten.
    const int nOverEnd = std::max(nEnd, nStart + 1);
    if (nStart < s.GetLength() && (nDecimal < 0 || nStart < nDecimal || nStart >= nDecimal + nDecLength) &&
        (nDecimal < 0 || nStart >= nDecimal || nOverEnd <= nDecimal) &&
        CommitStripped(s.Left(nStart) + sDigit + s.Mid(nOverEnd), nStart + 1, bStaysNegative))
        return;
    // With the whole part full at three digits and the caret at its end, a 4 turns "123" into
    // "123.4" and "123.5" into "123.45": it becomes the first fraction digit.
    const int nWhole = nDecimal < 0 ? s.GetLength() : nDecimal;
    if ((GetBehaviorFlags() & OPT_OVERFLOW_TO_FRACTION) != 0 && m_nFractionDigits >= 1 && nStart == nWhole &&
        nStart == nEnd)
    {
        if (nDecimal < 0
                ? CommitStripped(s + m_sDecimalSeparator + sDigit, s.GetLength() + nDecLength + 1, bStaysNegative)
                : CommitStripped(s.Left(nWhole + nDecLength) + sDigit + s.Mid(nWhole + nDecLength),
                                 nWhole + nDecLength + 1, bStaysNegative))
            return;
    }
    // A digit past the whole part's or the fraction's count: refused, the
    // text stays as it was.
    Refuse(true, NOTIFY_REFUSED_KEY);
}

// Works out one Backspace, Delete or deletion of a selection on the laid-out text, without
// touching the window. Returns true when the text changed; on false the positions may still have
// moved, as when the caret jumps over a separator, so the caller must set them in both cases.
bool CExtEditSystemNumberCurrencyBase::DeleteChars(CString& sText, int& nStart, int& nEnd, bool bBackspace)
{
    const bool bNegative = IsNegativeText(sText);
    CString sPrefix, sSuffix;
    GetAffixes(sPrefix, sSuffix, bNegative);
    const int nLength = sText.GetLength();
    // The body is what lies between prefix and suffix. They are left out just where the text
    // really has them; a text in another layout is taken whole.
    int nBodyStart = 0, nBodyEnd = nLength;
    if (!sPrefix.IsEmpty() && sText.Left(sPrefix.GetLength()) == sPrefix)
        nBodyStart = sPrefix.GetLength();
    if (!sSuffix.IsEmpty() && nLength - sSuffix.GetLength() >= nBodyStart &&
        sText.Right(sSuffix.GetLength()) == sSuffix)
        nBodyEnd = nLength - sSuffix.GetLength();
    const bool bSignParts = bNegative;
    // Element boundaries inside the body: a separator is one element.
    const int nDecimal = m_sDecimalSeparator.IsEmpty() ? -1 : sText.Find(m_sDecimalSeparator, nBodyStart);
    const auto elementAt = [&](int nPos, int& nFrom, int& nTo) -> int {
        // 0 digit, 1 group separator, 2 decimal separator
        if (nDecimal >= 0 && nPos >= nDecimal && nPos < nDecimal + m_sDecimalSeparator.GetLength())
        {
            nFrom = nDecimal;
            nTo = nDecimal + m_sDecimalSeparator.GetLength();
            return 2;
        }
        const int nSep = m_sGroupSeparator.GetLength();
        // Starts the search far enough back that any character of a longer separator finds its
        // beginning. Matches behind the decimal separator do not count, as the fraction has no
        // groups.
        for (int k = std::max(nBodyStart, nPos - nSep + 1); nSep > 0 && k <= nPos; ++k)
            if (StartsAt(sText, k, m_sGroupSeparator) && (nDecimal < 0 || k < nDecimal))
            {
                nFrom = k;
                nTo = k + nSep;
                return 1;
            }
        nFrom = nPos;
        nTo = nPos + 1;
        return 0;
    };
    // The sign cannot be deleted like a character, for it may be a pair of brackets or stand
    // beside the symbol. The text is laid out again as positive: Backspace behind the "-" of "-5"
    // leaves "5" with the caret in front.
    const auto removeSign = [&]() {
        // The caret keeps its place among the digits.
        CString s(sText);
        int a = std::min(std::max(nStart, nBodyStart), nBodyEnd), b = a;
        StripText(s, a, b, false);
        GroupText(s, a, b, false);
        sText = s;
        nStart = nEnd = a;
        return true;
    };
    int a = nStart, b = nEnd;
    if (a == b)
    {
        if ((bBackspace && a == 0) || (!bBackspace && a >= nLength))
            return false;
        // At the front edge of the body a deletion would reach into the prefix. It takes the sign
        // off a negative text that has a prefix; otherwise the symbol stays and the caret moves to
        // the first digit.
        if (bBackspace ? a <= nBodyStart : a < nBodyStart)
        {
            if (bSignParts && !sPrefix.IsEmpty())
                return removeSign();
            nStart = nEnd = nBodyStart;
            return false;
        }
        // The same at the back, for a sign, bracket or symbol behind the digits.
        if (bBackspace ? a > nBodyEnd : a >= nBodyEnd)
        {
            if (bSignParts && !sSuffix.IsEmpty())
                return removeSign();
            nStart = nEnd = nBodyEnd;
            return false;
        }
        int nFrom = 0, nTo = 0;
        const int nKind = elementAt(bBackspace ? a - 1 : a, nFrom, nTo);
        if (nKind == 1)
        {
            // The caret jumps over a group separator.
            nStart = nEnd = bBackspace ? nFrom : nTo;
            return false;
        }
        a = nFrom;
        b = nTo;
    }
    else
    {
        // The selection is cut down to the body, so sign and symbol are not deleted as characters.
        // With nothing of the body selected there is nothing to do.
        a = std::max(a, nBodyStart);
        b = std::min(b, nBodyEnd);
        if (a >= b)
            return false;
        // Widens the ends to whole elements, so no half of a longer separator is left in the text.
        int nFrom = 0, nTo = 0;
        elementAt(a, nFrom, nTo);
        a = nFrom;
        elementAt(b - 1, nFrom, nTo);
        b = nTo;
    }
    CString s = sText.Left(a) + sText.Mid(b);
    int nCaret = a, nCaretEnd = a;
    StripText(s, nCaret, nCaretEnd, false);
    // With three whole digits allowed, deleting the point of "123.45" would give the five digits
    // "12345".
    if (!FitsLimits(s))
    {
        // Joining the fraction to a full whole part would overflow it: the
        // caret jumps over the decimal separator instead.
        int nFrom = 0, nTo = 0;
        if (nStart == nEnd && elementAt(bBackspace ? nStart - 1 : nStart, nFrom, nTo) == 2)
            nStart = nEnd = bBackspace ? nFrom : nTo;
        return false;
    }
    const int nGroupsBefore = CountGroupSeparators(sText);
    // Every digit cleared: the field is empty, no sign left over to be
    // toggled away by the sign the user types next.
    GroupText(s, nCaret, nCaretEnd, bNegative && s.FindOneOf("0123456789") >= 0);
    if (nCaret >= m_sGroupSeparator.GetLength() && !m_sGroupSeparator.IsEmpty() &&
        StartsAt(s, nCaret - m_sGroupSeparator.GetLength(), m_sGroupSeparator) &&
        CountGroupSeparators(s) == nGroupsBefore - 1)
        nCaret -= m_sGroupSeparator.GetLength();
    const bool bChanged = s != sText;
    sText = s;
    nStart = nEnd = nCaret;
    return bChanged;
}

// Does Backspace and Delete itself, as the control's default would take single characters without
// regard to separators and signs. Other keys go to the default handling.
void CExtEditSystemNumberCurrencyBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (GetSafeHwnd() == nullptr || (nChar != VK_BACK && nChar != VK_DELETE))
    {
        DefaultHandling();
        return;
    }
    (void)nRepCnt;
    (void)nFlags;
    if (IsReadOnly())
        return;
    CString sText = CurrentText();
    // Set before the test for an empty text, because the character follows the key press in that
    // case too.
    if (nChar == VK_BACK)
        m_bSwallowNextChar = true;
    if (nChar == VK_BACK && sText.IsEmpty())
        return;
    int nStart = 0, nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    // The result is not needed: even when the text is the same the caret may have moved, and
    // SetTextAndSel writes the text just when it differs.
    DeleteChars(sText, nStart, nEnd, nChar == VK_BACK);
    SetTextAndSel(sText, nStart, nEnd);
}

// The text is completed first and the range applied afterwards, so that the final check sees the
// finished text. The count of user edits does not hold TakeValue back.
void CExtEditSystemNumberCurrencyBase::OnKillFocus(CWnd* pNewWnd)
{
    CExtEditWithBehavior::CBehaviorBase::OnKillFocus(pNewWnd);
    OnFocusLost();
    TakeValue();
}

// Reads a pasted amount strictly: sDigits receives the digits and the decimal separator, bNegative
// the sign, and any character without a meaning here fails the whole text. Nothing is dropped
// silently, since that could change the amount.
bool CExtEditSystemNumberCurrencyBase::ParsePasted(const CString& sPasted, CString& sDigits, bool& bNegative) const
{
    bNegative = false;
    sDigits.Empty();
    CString s = Trimmed(sPasted);
    // Brackets, symbol and sign can enclose each other in different orders. "(-$5)" in the
    // currency control loses brackets and sign in the first round and the symbol in the second.
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        if (s.GetLength() >= 2 && s[0] == '(' && s[s.GetLength() - 1] == ')')
        {
            bNegative = true;
            s = Trimmed(s.Mid(1, s.GetLength() - 2));
        }
        // A plain number control does not accept the currency symbol, though the member has a
        // value there too.
        if (!m_sCurrencySymbol.IsEmpty() && IsKindOf(RUNTIME_CLASS(CExtEditSystemCurrency)))
        {
            if (s.Left(m_sCurrencySymbol.GetLength()) == m_sCurrencySymbol)
                s = Trimmed(s.Mid(m_sCurrencySymbol.GetLength()));
            if (s.GetLength() >= m_sCurrencySymbol.GetLength() &&
                s.Right(m_sCurrencySymbol.GetLength()) == m_sCurrencySymbol)
                s = Trimmed(s.Left(s.GetLength() - m_sCurrencySymbol.GetLength()));
        }
        for (const CString& sSign : {m_sNegativeSign, CString("-")})
        {
            if (sSign.IsEmpty())
                continue;
            if (s.Left(sSign.GetLength()) == sSign)
            {
                bNegative = true;
                s = Trimmed(s.Mid(sSign.GetLength()));
            }
            else if (s.GetLength() > sSign.GetLength() && s.Right(sSign.GetLength()) == sSign)
            {
                // A sign behind the number counts as one in front. Two signs do not cancel each
                // other: the amount is negative either way.
                bNegative = true;
                s = Trimmed(s.Left(s.GetLength() - sSign.GetLength()));
            }
        }
    }
    // Digits, group separators between groups of three in the whole part,
    // one decimal separator.
    int nGroupDigits = 0, nGroups = 0, nFirstGroupDigits = 0;
    bool bFraction = false;
    for (int i = 0; i < s.GetLength();)
    {
        if (IsDigit(s[i]))
        {
            sDigits += s[i++];
            ++nGroupDigits;
            continue;
        }
        if (!bFraction && StartsAt(s, i, m_sDecimalSeparator))
        {
            if (nGroups > 0 && nGroupDigits != 3)
                return false;
            sDigits += m_sDecimalSeparator;
            i += m_sDecimalSeparator.GetLength();
            bFraction = true;
            nGroupDigits = 0;
            continue;
        }
        if (!bFraction && StartsAt(s, i, m_sGroupSeparator))
        {
            if (nGroups == 0)
            {
                // The first group may be short but not empty or longer than three digits: "1,234"
                // passes, ",234" and "1234,567" do not.
                nFirstGroupDigits = nGroupDigits;
                if (nFirstGroupDigits < 1 || nFirstGroupDigits > 3)
                    return false;
            }
            else if (nGroupDigits != 3)
                return false;
            ++nGroups;
            nGroupDigits = 0;
            i += m_sGroupSeparator.GetLength();
            continue;
        }
        return false;
    }
    // The last group is checked here when no decimal separator has done it. "12,34" fails, so a
    // comma meant as a decimal separator is not read as 1234.
    if (!bFraction && nGroups > 0 && nGroupDigits != 3)
        return false;
    return sDigits.FindOneOf("0123456789") >= 0;
}

// Prefers the Unicode text and converts it to the ANSI code page, since the control works on char
// strings. The clipboard's handles are unlocked but not freed, as the clipboard owns them. False
// stands for a clipboard that could not be opened as well as for one without text.
bool CExtEditSystemNumberCurrencyBase::ReadClipboardText(CString& sPasted)
{
    sPasted.Empty();
    if (!::OpenClipboard(m_hWnd))
        return false;
    if (HANDLE hText = ::GetClipboardData(CF_UNICODETEXT))
    {
        if (const wchar_t* p = static_cast<const wchar_t*>(::GlobalLock(hText)))
        {
            // With the length -1 the count includes the terminating zero, which the assignment
            // from c_str leaves out again.
            const int n = ::WideCharToMultiByte(CP_ACP, 0, p, -1, nullptr, 0, nullptr, nullptr);
            if (n > 0)
            {
                std::string s(static_cast<size_t>(n), '\0');
                ::WideCharToMultiByte(CP_ACP, 0, p, -1, &s[0], n, nullptr, nullptr);
                sPasted = s.c_str();
            }
            ::GlobalUnlock(hText);
        }
    }
    else if (HANDLE hAnsi = ::GetClipboardData(CF_TEXT))
    {
        if (const char* p = static_cast<const char*>(::GlobalLock(hAnsi)))
        {
            sPasted = p;
            ::GlobalUnlock(hAnsi);
        }
    }
    ::CloseClipboard();
    return !sPasted.IsEmpty();
}

LRESULT CExtEditSystemNumberCurrencyBase::OnPaste(WPARAM, LPARAM)
{
    if (GetSafeHwnd() == nullptr || IsReadOnly())
        return 0;
    CString sPasted;
    // An empty clipboard passes in silence; a text that cannot be taken is reported.
    if (ReadClipboardText(sPasted) && !PasteText(sPasted))
        Refuse(true);
    return 0;
}

// Tells the parent about a refusal through WM_COMMAND, with nCode in the place of a notification
// code and the control's ID and handle as usual. Without a parent the beep is all that happens.
void CExtEditSystemNumberCurrencyBase::Refuse(bool bBeep, WORD nCode)
{
    if (bBeep)
        ::MessageBeep(0);
    const HWND hWnd = GetSafeHwnd();
    const HWND hParent = hWnd != nullptr ? ::GetParent(hWnd) : nullptr;
    if (hParent != nullptr)
        ::SendMessage(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(hWnd));
}

// Guards WM_SETTEXT. A surplus of fraction digits is no reason to refuse, because BuildValidText
// rounds it; a surplus of whole digits could only be cut, which would make another amount.
bool CExtEditSystemNumberCurrencyBase::WholeDigitsFit(const CString& sText) const
{
    CString s(sText);
    if (m_bScientific && !m_sExponentMarker.IsEmpty())
    {
        // The exponent's digits do not belong to the whole part: "12e10" counts as two digits, not
        // four.
        const int nMarker = CString(s).MakeLower().Find(CString(m_sExponentMarker).MakeLower());
        if (nMarker >= 0)
            s = s.Left(nMarker);
    }
    int a = 0, b = 0;
    StripText(s, a, b, false);
    int nWhole = 0, nFraction = 0;
    CountDigits(s, nWhole, nFraction);
    return nWhole <= m_nMaxWholeDigits;
}

// Puts a clipboard text in place of the selection, wholly or not at all. False means that nothing
// changed; the callers answer it with a beep.
bool CExtEditSystemNumberCurrencyBase::PasteText(const CString& sPasted)
{
    CString sDigits;
    bool bPastedNegative = false;
    if (sPasted.IsEmpty() || !ParsePasted(sPasted, sDigits, bPastedNegative))
        return false;
    // A negative amount is refused where none is allowed; dropping its sign would paste a
    // different value.
    if (bPastedNegative && !IsNegativeAllowed())
        return false;
    const CString sText = CurrentText();
    int nStart = 0, nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    // Negative when the old sign survives outside the selection or the pasted text brings its own:
    // "5" pasted over the digits of "-12" gives -5.
    const bool bNegative = StaysNegativeReplacing(sText, nStart, nEnd) || bPastedNegative;
    CString s(sText);
    StripText(s, nStart, nEnd, false);
    const CString sRest = s.Left(nStart) + s.Mid(nEnd);
    // A second decimal separator, or digits that do not fit, refuse the
    // paste: the amount would change.
    if (!m_sDecimalSeparator.IsEmpty() && sDigits.Find(m_sDecimalSeparator) >= 0 &&
        sRest.Find(m_sDecimalSeparator) >= 0)
        return false;
    return CommitStripped(s.Left(nStart) + sDigits + s.Mid(nEnd), nStart + sDigits.GetLength(), bNegative);
}

// Completes the text when the user leaves the field. The options apply in a fixed order: leading
// zeros or the empty field, then the fraction, then zeros in front, each working on the stripped
// result of the one before.
void CExtEditSystemNumberCurrencyBase::OnFocusLost()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CString sText = CurrentText();
    // Leading zeros and a completed fraction are rules for plain numbers; a text with an exponent
    // stays as typed.
    if (m_bScientific && !m_sExponentMarker.IsEmpty() && CString(sText).MakeLower().Find(m_sExponentMarker) >= 0)
        return;
    const bool bNegative = IsNegativeText(sText);
    CString s(sText);
    int a = 0, b = 0;
    StripText(s, a, b, false);
    const DWORD dwFlags = GetBehaviorFlags();
    if ((dwFlags & OPT_TRIM_LEADING_ZEROS) != 0 && !s.IsEmpty())
    {
        // All zeros are taken off and one is put back where the whole part would be empty: "007"
        // becomes "7", "000" becomes "0" and ".5" becomes "0.5".
        s.TrimLeft('0');
        if (s.IsEmpty() || StartsAt(s, 0, m_sDecimalSeparator))
            s.Insert(0, '0');
    }
    else if (s.IsEmpty() && (dwFlags & OPT_KEEP_EMPTY) != 0)
    {
        if (!sText.IsEmpty())
            SetWindowText(CString()); // a sign left without digits
        return;
    }
    if ((dwFlags & OPT_COMPLETE_FRACTION) != 0 && m_nFractionDigits > 0)
    {
        // With two fraction digits an empty text ends up as "0.00", "5" as "5.00" and "5.1" as
        // "5.10"; a longer fraction is rounded.
        if (m_sDecimalSeparator.IsEmpty() || s.Find(m_sDecimalSeparator) < 0)
        {
            if (s.IsEmpty())
                s = "0";
            s += m_sDecimalSeparator;
        }
        s = RoundStripped(s, m_nFractionDigits);
        int nWhole = 0, nFraction = 0;
        CountDigits(s, nWhole, nFraction);
        s += CString('0', std::max(0, m_nFractionDigits - nFraction));
    }
    if ((dwFlags & OPT_FILL_WHOLE_ZEROS) != 0 && m_nMaxWholeDigits > 0)
    {
        // Zeros in front keep the value.
        int nWhole = 0, nFraction = 0;
        // With five whole digits "42" becomes "00042".
        CountDigits(s, nWhole, nFraction);
        s.Insert(0, CString('0', std::max(0, m_nMaxWholeDigits - nWhole)));
    }
    int nStart = 0, nEnd = 0;
    // A sign left without digits goes with the focus.
    GroupText(s, nStart, nEnd, bNegative && !s.IsEmpty());
    // Leaving the field without a change to the text raises no change notification.
    if (s != sText)
        SetWindowText(s);
}

// ---------------------------------------------------------------------------
// Part colouring

void CExtEditSystemNumberCurrencyBase::ColorParts(bool bAlways)
{
    // Colours the parts of a rich-edit text by selecting them one after another. bAlways is set by
    // the number edit, which colours sign and exponent even when no part has a colour of its own;
    // the currency edit passes false.
    if (!IsRichMode() || GetSafeHwnd() == nullptr || (m_nBehaviorState & STATE_FORMATTING) != 0)
        return;
    // Guards against being called again by the changes made below and keeps other steps from
    // rewriting the text. It is cleared in the last line, so there must be no return in between.
    m_nBehaviorState |= STATE_FORMATTING;
    CHARRANGE crOld = {};
    SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&crOld));
    // Comes before the parts are painted, so that their colours are the last ones set.
    ApplyRichFormat(true);
    const int nState = RichStateIndex();
    // The text colour is looked for in three places: the edit's own, the one kept for its present
    // state, and last the system colour for that state.
    COLORREF clrText = GetTextColor();
    if (clrText == COLORREF(-1))
        clrText = m_clrRichText[nState];
    if (clrText == COLORREF(-1))
        clrText = ::GetSysColor(nState == RICH_NORMAL      ? COLOR_WINDOWTEXT
                                : nState == RICH_READ_ONLY ? COLOR_BTNSHADOW
                                                           : COLOR_GRAYTEXT);
    SendMessage(EM_HIDESELECTION, TRUE, 0);
    const CString sText = CurrentText();
    const bool bAnySet = m_clrIntegerPart != COLORREF(-1) || m_clrFraction != COLORREF(-1) ||
                         m_clrGroupSeparator != COLORREF(-1) || m_clrDecimalSeparator != COLORREF(-1) ||
                         m_clrSign != COLORREF(-1) || m_clrBracket != COLORREF(-1);
    if (!sText.IsEmpty() && (bAlways || bAnySet))
    {
        const auto paint = [&](int nFrom, int nTo, COLORREF clr) {
            // Parts without a colour and empty ranges are passed over here, so the calls below
            // need no tests of their own.
            if (clr == COLORREF(-1) || nTo <= nFrom)
                return;
            CHARRANGE cr = {nFrom, nTo};
            SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
            SetSelectionTextColor(clr);
        };
        const bool bNegative = IsNegativeText(sText);
        CString sPrefix, sSuffix;
        GetAffixes(sPrefix, sSuffix, bNegative);
        const int nLength = sText.GetLength();
        int nExponent = -1;
        if (m_bScientific && !m_sExponentMarker.IsEmpty())
            nExponent = CString(sText).MakeLower().Find(CString(m_sExponentMarker).MakeLower());
        const int nValueEnd = nExponent >= 0 ? nExponent : nLength;
        const int nBodyStart = sText.Left(sPrefix.GetLength()) == sPrefix ? sPrefix.GetLength() : 0;
        // A suffix is left out of the body only without an exponent; with one, the body ends at
        // the marker.
        const int nBodyEnd = nExponent < 0 && !sSuffix.IsEmpty() && sText.Right(sSuffix.GetLength()) == sSuffix
                                 ? nLength - sSuffix.GetLength()
                                 : nValueEnd;
        const int nDecimal = FindDecimal(sText);
        const bool bDecimal = nDecimal >= 0 && nDecimal < nBodyEnd;
        // Painted over the whole part, group separators included; these get their own colour
        // further down and must therefore come later.
        paint(nBodyStart, bDecimal ? nDecimal : nBodyEnd, m_clrIntegerPart);
        if (bDecimal)
        {
            paint(nDecimal, nDecimal + m_sDecimalSeparator.GetLength(), m_clrDecimalSeparator);
            paint(nDecimal + m_sDecimalSeparator.GetLength(), nBodyEnd, m_clrFraction);
        }
        const COLORREF clrSign = m_clrSign != COLORREF(-1) ? m_clrSign : (bAlways ? clrText : COLORREF(-1));
        const auto paintBrackets = [&]() {
            for (int i = 0; i < nLength; ++i)
                if (CString("()[]{}").Find(sText[i]) >= 0)
                    paint(i, i + 1, m_clrBracket);
        };
        if (!m_sGroupSeparator.IsEmpty() && m_clrGroupSeparator != COLORREF(-1))
            for (int nPos = sText.Find(m_sGroupSeparator, nBodyStart); nPos >= 0 && nPos < nBodyEnd;
                 nPos = sText.Find(m_sGroupSeparator, nPos + m_sGroupSeparator.GetLength()))
                paint(nPos, nPos + m_sGroupSeparator.GetLength(), m_clrGroupSeparator);
        if (bAlways)
        {
            // The number edit: its negative layout.
            if (bNegative)
            {
                // Exactly one of prefix and suffix means a layout with a sign; both together mean
                // brackets.
                if (sPrefix.IsEmpty() != sSuffix.IsEmpty())
                {
                    const int nSign = sText.Find(m_sNegativeSign);
                    if (nSign >= 0 && !m_sNegativeSign.IsEmpty())
                        paint(nSign, nSign + m_sNegativeSign.GetLength(), clrSign);
                }
                else if (!sPrefix.IsEmpty())
                    paintBrackets();
            }
            if (nExponent >= 0)
            {
                // The marker and the exponent take the text colour, and the exponent's own minus
                // is painted over that.
                paint(nExponent, nLength, clrText);
                const int nMinus = sText.Find('-', nExponent);
                if (nMinus >= 0)
                    paint(nMinus, nMinus + 1, clrSign);
            }
        }
        else
        {
            if (!m_sNegativeSign.IsEmpty())
            {
                const int nSign = sText.Find(m_sNegativeSign);
                if (nSign >= 0)
                    paint(nSign, nSign + m_sNegativeSign.GetLength(), m_clrSign);
            }
            paintBrackets();
        }
    }
    // Gives the user's selection back before it is made visible again, so the selections used for
    // painting do not show.
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&crOld));
    SendMessage(EM_HIDESELECTION, FALSE, 0);
    m_nBehaviorState &= static_cast<BYTE>(~STATE_FORMATTING);
}

// ---------------------------------------------------------------------------
// CExtEditSystemNumber

IMPLEMENT_DYNCREATE(CExtEditSystemNumber, CExtEditSystemNumberCurrencyBase)

CExtEditSystemNumber::CExtEditSystemNumber(int nMaxWholeDigits, int nFractionDigits, bool bScientific)
    : CExtEditSystemNumberCurrencyBase(nMaxWholeDigits, nFractionDigits)
{
    // Must be set before LoadLocale, which chooses the negative sign and format by it.
    m_bScientific = bScientific;
    LoadLocale();
}

// Runs at construction and again when the regional settings change, so everything read here
// replaces what was set before.
void CExtEditSystemNumber::LoadLocale()
{
    // Scientific numbers use "-" in front whatever the locale says, because IsNegativeText looks
    // for it in the first place of the text.
    if (m_bScientific)
        m_sNegativeSign = "-";
    else
        ReadLocaleString(LOCALE_SNEGATIVESIGN, m_sNegativeSign);
    ReadLocaleString(LOCALE_SDECIMAL, m_sDecimalSeparator);
    ReadLocaleString(LOCALE_STHOUSAND, m_sGroupSeparator);
    m_nNegativeFormat = m_bScientific ? 1 : ReadLocaleInt(LOCALE_INEGNUMBER);
    ReadLocaleGrouping(LOCALE_SGROUPING, m_arrDigitGrouping);
    m_nFractionDigits = ReadLocaleInt(LOCALE_IDIGITS);
    // With one character in both roles, the digits could not be told from their groups when the
    // text is read. Two commas become "." for the groups and "," for the decimals.
    if (!m_sGroupSeparator.IsEmpty() && m_sGroupSeparator == m_sDecimalSeparator &&
        (m_sDecimalSeparator == "." || m_sDecimalSeparator == ","))
        m_sGroupSeparator = m_sDecimalSeparator == "." ? "," : ".";
}

// The formats place the sign as in "(5)" for 0, "-5" for 1, "- 5" for 2, "5-" for 3 and "5 -" for
// 4. A positive number has neither prefix nor suffix.
void CExtEditSystemNumber::GetAffixes(CString& sPrefix, CString& sSuffix, bool bNegative) const
{
    sPrefix.Empty();
    sSuffix.Empty();
    if (!bNegative)
        return;
    switch (m_bScientific ? 1 : m_nNegativeFormat)
    {
    case 0:
        sPrefix = "(";
        sSuffix = ")";
        break;
    case 2:
        sPrefix = m_sNegativeSign + " ";
        break;
    case 3:
        sSuffix = m_sNegativeSign;
        break;
    case 4:
        sSuffix = " " + m_sNegativeSign;
        break;
    default:
        sPrefix = m_bScientific ? CString("-") : m_sNegativeSign;
        break;
    }
}

// Both sides are lowered on copies, so "1E5" is recognised too. Gives -1 for a control that is not
// scientific, and callers need test no more than that.
int CExtEditSystemNumber::FindExponent(const CString& sText) const
{
    if (!m_bScientific || m_sExponentMarker.IsEmpty())
        return -1;
    return CString(sText).MakeLower().Find(CString(m_sExponentMarker).MakeLower());
}

// In scientific notation only the first character counts, as a later "-" belongs to the exponent:
// "1e-5" is not negative.
bool CExtEditSystemNumber::IsNegativeText(const CString& sText) const
{
    if (m_bScientific)
        return !sText.IsEmpty() && sText[0] == '-';
    // A text in another layout (a sign where brackets are the rule) keeps
    // its sign.
    return (m_nNegativeFormat == 0 && sText.Find('(') >= 0) ||
           (!m_sNegativeSign.IsEmpty() && sText.Find(m_sNegativeSign) >= 0);
}

// Mantissa and exponent are cleaned separately, each with its own sign, so "-1,234.5e-3" gives the
// plain text "-1234.5e-3".
void CExtEditSystemNumber::NormalizeText(CString& sOut, const CString& sText, bool bPlain) const
{
    const int nMarker = FindExponent(sText);
    if (nMarker < 0)
    {
        CExtEditSystemNumberCurrencyBase::NormalizeText(sOut, sText, bPlain);
        return;
    }
    CString sMantissa, sExponent;
    CExtEditSystemNumberCurrencyBase::NormalizeText(sMantissa, sText.Left(nMarker), bPlain);
    CExtEditSystemNumberCurrencyBase::NormalizeText(sExponent, sText.Mid(nMarker + m_sExponentMarker.GetLength()),
                                                    bPlain);
    sOut = sMantissa + "e" + sExponent;
}

// Reads mantissa or exponent alone. Nothing but a sign or separator, or a value too large for a
// double, gives 0.
double CExtEditSystemNumber::ParseNumber(const CString& sText) const
{
    CString sPlain;
    CExtEditSystemNumberCurrencyBase::NormalizeText(sPlain, sText, true);
    if (sPlain.SpanIncluding("-.").GetLength() == sPlain.GetLength())
        return 0.0;
    const double d = std::strtod(sPlain, nullptr);
    return std::isfinite(d) ? d : 0.0;
}

double CExtEditSystemNumber::GetMantissa()
{
    const CString s = CurrentText();
    const int nMarker = FindExponent(s);
    return ParseNumber(nMarker < 0 ? s : s.Left(nMarker));
}

double CExtEditSystemNumber::GetExponent()
{
    const CString s = CurrentText();
    const int nMarker = FindExponent(s);
    return nMarker < 0 ? 0.0 : ParseNumber(s.Mid(nMarker + m_sExponentMarker.GetLength()));
}

double CExtEditSystemNumber::GetValue()
{
    TakeDueValue();
    const CString s = CurrentText();
    if (FindExponent(s) < 0)
        return ParseNumber(s);
    // "2.5e3" is 2.5 times 10 to the power 3, that is 2500.
    return GetMantissa() * std::pow(10.0, GetExponent());
}

int CExtEditSystemNumber::GetIntValue()
{
    return CExtEditSystemNumberCurrencyBase::GetIntValue();
}

// The range limits the mantissa, not the whole value: with a range from 0 to 10, "5e3" is accepted
// although it stands for 5000.
bool CExtEditSystemNumber::IsValueInRange()
{
    const double d = GetMantissa();
    return m_dMin <= d && d <= m_dMax;
}

// An exponent in the text is kept and laid out again behind the new mantissa, which is what lets
// OnTextChanged correct the mantissa alone.
void CExtEditSystemNumber::SetMantissa(double dValue, bool bTrimZeros)
{
    if (GetSafeHwnd() == nullptr || !std::isfinite(dValue))
        return;
    CString sMantissa, sExponent;
    FormatValue(sMantissa, dValue, bTrimZeros);
    const CString s = CurrentText();
    if (FindExponent(s) >= 0)
        FormatValue(sExponent, GetExponent(), bTrimZeros);
    SetWindowText(sExponent.IsEmpty() ? sMantissa : sMantissa + "e" + sExponent);
}

// Reads the mantissa from the text before writing both parts, and adds the marker when the text
// had none.
void CExtEditSystemNumber::SetExponent(double dValue, bool bTrimZeros)
{
    if (GetSafeHwnd() == nullptr || !std::isfinite(dValue))
        return;
    CString sMantissa, sExponent;
    FormatValue(sMantissa, GetMantissa(), bTrimZeros);
    FormatValue(sExponent, dValue, bTrimZeros);
    SetWindowText(sMantissa + "e" + sExponent);
}

// With an exponent in the text, the mantissa goes through the same steps as in the base class,
// while the exponent is reduced to an optional "-" and digits without groups.
void CExtEditSystemNumber::BuildValidText(CString& sText, bool bApply)
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CString sOld = CurrentText();
    const int nMarker = FindExponent(sOld);
    if (nMarker < 0)
    {
        CExtEditSystemNumberCurrencyBase::BuildValidText(sText, bApply);
        return;
    }
    // Mantissa as any number; the exponent as an optional "-" and digits.
    int nStart = 0, nEnd = 0;
    GetSelection(nStart, nEnd);
    CString sMantissa = sOld.Left(nMarker);
    const bool bNegative = IsNegativeText(sMantissa);
    // The positions are clipped to the mantissa, because StripText and GroupText see just that
    // part.
    int ms = std::min(nStart, nMarker), me = std::min(nEnd, nMarker);
    StripText(sMantissa, ms, me, false);
    sMantissa = RoundStripped(sMantissa, std::max(m_nFractionDigits, 0));
    ms = std::min(ms, sMantissa.GetLength());
    me = std::min(me, sMantissa.GetLength());
    GroupText(sMantissa, ms, me, bNegative);
    const CString sExpText = sOld.Mid(nMarker + m_sExponentMarker.GetLength());
    CString sExponent;
    if (!sExpText.IsEmpty() && sExpText[0] == '-')
        sExponent = "-";
    for (int i = 0; i < sExpText.GetLength(); ++i)
        if (IsDigit(sExpText[i]))
            sExponent += sExpText[i];
    sText = sMantissa + "e" + sExponent;
    // The distance by which the exponent moved, plus one that map takes off again. For "1234e5"
    // turning into "1,234e5" it is 5 + 1 - 4 - 1 + 1 = 2, so a caret at the end goes from 6 to 7.
    const int nShift = sMantissa.GetLength() + 1 - nMarker - m_sExponentMarker.GetLength() + 1;
    const auto map = [&](int n) {
        return n <= nMarker ? (n == nMarker ? sMantissa.GetLength() : std::min(n, ms == me ? ms : n))
                            : std::min(sText.GetLength(), n + nShift - 1);
    };
    const int nNewStart = nStart <= nMarker ? ms : map(nStart);
    const int nNewEnd = nEnd <= nMarker ? me : map(nEnd);
    if (bApply && (m_nBehaviorState & STATE_FORMATTING) == 0)
        SetTextAndSel(sText, nNewStart, nNewEnd);
}

// Splits typing by the caret: the marker key, the mantissa up to and including the place in front
// of the marker, and the exponent behind it. Control characters, and all input of a control that
// is not scientific, go to the base class.
void CExtEditSystemNumber::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_bScientific || GetSafeHwnd() == nullptr || IsReadOnly() || nChar < 0x20)
    {
        CExtEditSystemNumberCurrencyBase::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    const CString sText = CurrentText();
    const int nMarker = FindExponent(sText);
    int nStart = 0, nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    const bool bMarkerKey = m_sExponentMarker.GetLength() == 1 &&
                            std::tolower(static_cast<int>(nChar & 0xFF)) ==
                                std::tolower(static_cast<int>(static_cast<BYTE>(m_sExponentMarker[0])));
    if (bMarkerKey)
    {
        // Once, and not in front of the mantissa's digits.
        if (nMarker >= 0 || nStart != nEnd || sText.IsEmpty())
        {
            Refuse(true, NOTIFY_REFUSED_KEY);
            return;
        }
        // The digits behind the caret become the exponent: typed after the 2 of "1234", the marker
        // gives "12e34". ReformatNow then lays out both parts, since the groups of the mantissa
        // have changed.
        SetTextAndSel(sText.Left(nStart) + "e" + sText.Mid(nStart), nStart + 1, nStart + 1);
        ReformatNow();
        return;
    }
    if (nMarker < 0 || nStart <= nMarker)
    {
        // The mantissa: the number rules on the text before the marker.
        if (nMarker < 0)
        {
            CExtEditSystemNumberCurrencyBase::OnChar(nChar, nRepCnt, nFlags);
            return;
        }
        RunOnMantissa(nMarker, [&]() { CExtEditSystemNumberCurrencyBase::OnChar(nChar, nRepCnt, nFlags); });
        return;
    }
    // The exponent: digits anywhere, "-" toggles its sign.
    CString sExponent = sText.Mid(nMarker + 1);
    // From here a and b count from the first character of the exponent.
    int a = nStart - nMarker - 1, b = nEnd - nMarker - 1;
    if (nChar == '-')
    {
        if (!sExponent.IsEmpty() && sExponent[0] == '-')
        {
            sExponent.Delete(0);
            // The caret keeps its place among the digits as the sign comes or goes.
            a = std::max(0, a - 1);
        }
        else
        {
            sExponent.Insert(0, '-');
            ++a;
        }
        b = a;
    }
    else if (IsDigit(static_cast<char>(nChar)))
    {
        // A digit typed in front of the minus goes behind it: a 3 at the start of "-5" gives
        // "-35", never "3-5".
        if (a == 0 && !sExponent.IsEmpty() && sExponent[0] == '-')
            a = b = std::max(b, 1);
        sExponent = sExponent.Left(a) + static_cast<char>(nChar) + sExponent.Mid(b);
        b = ++a;
    }
    else
    {
        Refuse(true, NOTIFY_REFUSED_KEY);
        return;
    }
    SetTextAndSel(sText.Left(nMarker + 1) + sExponent, nMarker + 1 + a, nMarker + 1 + b);
}

// As in the base class, but on the mantissa and with the exponent kept. The test for
// STATE_FORMATTING stops it while RunOnMantissa shortens the text. Afterwards the caret stands in
// front of the marker, if there is one.
void CExtEditSystemNumber::OnTextChanged()
{
    if (DeferRange() || m_bClamping || (m_nBehaviorState & STATE_FORMATTING) != 0 || GetSafeHwnd() == nullptr ||
        IsValueInRange())
        return;
    const double d = GetMantissa();
    m_bClamping = true;
    SetMantissa(d < m_dMin ? m_dMin : m_dMax, true);
    m_bClamping = false;
    OnRichTextUpdated();
    const CString s = CurrentText();
    CString sPrefix, sSuffix;
    const int nMarker = FindExponent(s);
    GetAffixes(sPrefix, sSuffix, IsNegativeText(s));
    const int nCaret = nMarker >= 0 ? nMarker : s.GetLength() - sSuffix.GetLength();
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nCaret), nCaret);
    SendMessage(EM_SCROLLCARET);
}

void CExtEditSystemNumber::OnRichTextUpdated()
{
    ColorParts(true);
}

// ---------------------------------------------------------------------------
// CExtEditSystemCurrency

IMPLEMENT_DYNCREATE(CExtEditSystemCurrency, CExtEditSystemNumberCurrencyBase)

CExtEditSystemCurrency::CExtEditSystemCurrency(int nMaxWholeDigits, int nFractionDigits)
    : CExtEditSystemNumberCurrencyBase(nMaxWholeDigits, nFractionDigits)
{
    // Called here and not by the base constructor, where a virtual call would not reach this class
    // yet.
    LoadLocale();
}

void CExtEditSystemCurrency::LoadLocale()
{
    ReadLocaleString(LOCALE_SNEGATIVESIGN, m_sNegativeSign);
    ReadLocaleString(LOCALE_SCURRENCY, m_sCurrencySymbol);
    ReadLocaleString(LOCALE_SMONDECIMALSEP, m_sDecimalSeparator);
    ReadLocaleString(LOCALE_SMONTHOUSANDSEP, m_sGroupSeparator);
    m_nPositiveFormat = ReadLocaleInt(LOCALE_ICURRENCY);
    m_nNegativeFormat = ReadLocaleInt(LOCALE_INEGCURR);
    ReadLocaleGrouping(LOCALE_SMONGROUPING, m_arrDigitGrouping);
    m_nFractionDigits = ReadLocaleInt(LOCALE_ICURRDIGITS);
    // Digits could not be parsed if one character both grouped and ended the whole part, so the
    // groups take the other of "," and ".".
    if (m_sGroupSeparator == m_sDecimalSeparator)
        m_sGroupSeparator = m_sDecimalSeparator == "," ? "." : ",";
}

// Spaces belong to the prefix or suffix, so the digits go between them as they are: "1.25" in the
// negative format 8 with "$" becomes "-1.25 $". The same strings serve to recognise prefix and
// suffix in an existing text, so layout and reading stay in step.
void CExtEditSystemCurrency::GetCurrencyAffixes(CString& sPrefix, CString& sSuffix, bool bNegative) const
{
    const CString& S = m_sNegativeSign;
    const CString& C = m_sCurrencySymbol;
    sPrefix.Empty();
    sSuffix.Empty();
    if (!bNegative)
    {
        switch (m_nPositiveFormat)
        {
        case 1:
            sSuffix = C;
            break;
        case 2:
            sPrefix = C + " ";
            break;
        case 3:
            sSuffix = " " + C;
            break;
        default:
            sPrefix = C;
            break;
        }
        return;
    }
    // The formats written with brackets, 0 (by way of the default), 4, 14 and 15, are listed again
    // in IsNegativeText; a change here needs one there.
    switch (m_nNegativeFormat)
    {
    case 1:
        sPrefix = S + C;
        break;
    case 2:
        sPrefix = C + S;
        break;
    case 3:
        sPrefix = C;
        sSuffix = S;
        break;
    case 4:
        sPrefix = "(";
        sSuffix = C + ")";
        break;
    case 5:
        sPrefix = S;
        sSuffix = C;
        break;
    case 6:
        sSuffix = S + C;
        break;
    case 7:
        sSuffix = C + S;
        break;
    case 8:
        sPrefix = S;
        sSuffix = " " + C;
        break;
    case 9:
        sPrefix = S + C + " ";
        break;
    case 10:
        sSuffix = " " + C + S;
        break;
    case 11:
        sPrefix = C + " ";
        sSuffix = S;
        break;
    case 12:
        sPrefix = C + " " + S;
        break;
    case 13:
        sSuffix = S + " " + C;
        break;
    case 14:
        sPrefix = "(" + C + " ";
        sSuffix = ")";
        break;
    case 15:
        sPrefix = "(";
        sSuffix = " " + C + ")";
        break;
    default:
        sPrefix = "(" + C;
        sSuffix = ")";
        break;
    }
}

void CExtEditSystemCurrency::GetAffixes(CString& sPrefix, CString& sSuffix, bool bNegative) const
{
    GetCurrencyAffixes(sPrefix, sSuffix, bNegative);
}

int CExtEditSystemCurrency::GetPrefixLength(bool bNegative) const
{
    CString sPrefix, sSuffix;
    GetCurrencyAffixes(sPrefix, sSuffix, bNegative);
    return sPrefix.GetLength();
}

bool CExtEditSystemCurrency::IsNegativeText(const CString& sText) const
{
    switch (m_nNegativeFormat)
    {
    case 0:
    case 4:
    case 14:
    case 15:
        if (sText.Find('(') >= 0)
            return true;
        break;
    default:
        break;
    }
    // A text in another layout (a sign where brackets are the rule) keeps
    // its sign.
    return !m_sNegativeSign.IsEmpty() && sText.Find(m_sNegativeSign) >= 0;
}

// Reads the digits of the text, not a double, so "0.1" is exactly 1000 units. An amount beyond the
// range gives the nearest limit and sets the overflow flag.
CURRENCY CExtEditSystemCurrency::GetCurrencyValue(bool* pbOverflow)
{
    TakeDueValue();
    CURRENCY cy = {};
    LONGLONG nUnits = 0;
    const bool bOk = PlainToCurrency(PlainText(CurrentText()), nUnits);
    cy.int64 = nUnits;
    if (pbOverflow != nullptr)
        *pbOverflow = !bOk;
    return cy;
}

// Goes through currency units, so the value is rounded to four decimals, the same amount
// GetCurrencyValue reports.
double CExtEditSystemCurrency::TextValue()
{
    const CString sPlain = PlainText(CurrentText());
    LONGLONG nUnits = 0;
    if (PlainToCurrency(sPlain, nUnits))
        return static_cast<double>(nUnits) / 10000.0;
    // Beyond the currency range the value is the text's own, never a wrap.
    return CExtEditSystemNumberCurrencyBase::TextValue();
}

// Cuts the fraction off toward zero, where the base class rounds: "2.75" gives 2 and "-2.75" gives
// -2. An overflow needs no test, as the limit left in nUnits is clipped to the int range below.
int CExtEditSystemCurrency::GetIntValue()
{
    TakeDueValue();
    LONGLONG nUnits = 0;
    PlainToCurrency(PlainText(CurrentText()), nUnits);
    const LONGLONG nWhole = nUnits / 10000;
    return nWhole > INT_MAX ? INT_MAX : nWhole < INT_MIN ? INT_MIN : static_cast<int>(nWhole);
}

void CExtEditSystemCurrency::OnRichTextUpdated()
{
    ColorParts(false);
}

// Lets a base class handler work on the mantissa as if it were the whole text: the window is cut
// at the marker, fnEdit runs, and the tail is put back. While fnEdit runs, a value read from the
// control lacks the exponent. The tail returns even when the edit was refused, so fnEdit must not
// leave by an exception.
void CExtEditSystemNumber::RunOnMantissa(int nMarker, const std::function<void()>& fnEdit)
{
    const CString sText = CurrentText();
    const CString sTail = sText.Mid(nMarker);
    int nStart = 0, nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    // The shortened text is no edit: under this flag it is neither checked for its digits nor
    // moved into the range. The flag is off again before fnEdit, whose changes are to count.
    m_nBehaviorState |= STATE_FORMATTING;
    SetText(sText.Left(nMarker));
    m_nBehaviorState &= static_cast<BYTE>(~STATE_FORMATTING);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(std::min(nStart, nMarker)), std::min(nEnd, nMarker));
    fnEdit();
    GetSelection(nStart, nEnd);
    // Uses the selection that fnEdit left: a 3 typed after the 2 of "12e5" makes "123" with the
    // caret at 3, and then "123e5".
    SetTextAndSel(CurrentText() + sTail, nStart, nEnd);
}

void CExtEditSystemNumber::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const CString sText = CurrentText();
    const int nMarker = GetSafeHwnd() != nullptr ? FindExponent(sText) : -1;
    if (nMarker < 0 || (nChar != VK_BACK && nChar != VK_DELETE) || IsReadOnly())
    {
        CExtEditSystemNumberCurrencyBase::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    int nStart = 0, nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    const bool bBackspace = nChar == VK_BACK;
    const int nExponentStart = nMarker + m_sExponentMarker.GetLength();
    // All that ends at or before the marker concerns the mantissa, except Delete directly in front
    // of the marker, which is a deletion of the marker itself.
    if (nEnd <= nMarker && !(nStart == nEnd && !bBackspace && nStart == nMarker))
    {
        RunOnMantissa(nMarker, [&]() { CExtEditSystemNumberCurrencyBase::OnKeyDown(nChar, nRepCnt, nFlags); });
        return;
    }
    // The base handler, which sets this flag otherwise, is not reached on this path.
    if (bBackspace)
        m_bSwallowNextChar = true;
    CString sNew;
    int nCaret = nStart;
    if (nStart != nEnd || (bBackspace ? nStart == nExponentStart : nStart == nMarker))
    {
        // A selection that reaches the marker, or the key next to it, takes
        // the marker with the whole exponent; the exponent's digits never
        // join the mantissa.
        nCaret = nStart != nEnd && nStart > nMarker ? nStart : std::min(nStart, nMarker);
        // In "12e34", Backspace behind the "e" leaves "12". A selection wholly inside the exponent
        // loses just its own characters, and one from the 2 to the 3 leaves "1".
        sNew = nStart != nEnd && nStart >= nExponentStart ? sText.Left(nStart) + sText.Mid(nEnd) : sText.Left(nCaret);
    }
    else
    {
        const int nPos = bBackspace ? nStart - 1 : nStart;
        // At the very end of the text Delete finds nothing to remove.
        if (nPos < nExponentStart || nPos >= sText.GetLength())
            return;
        sNew = sText.Left(nPos) + sText.Mid(nPos + 1);
        nCaret = nPos;
    }
    SetTextAndSel(sNew, nCaret, nCaret);
}

// Pastes into the mantissa by the rules of the base class and into the exponent by simpler ones. A
// selection that reaches across the marker is refused.
LRESULT CExtEditSystemNumber::OnPaste(WPARAM wParam, LPARAM lParam)
{
    const CString sText = CurrentText();
    const int nMarker = GetSafeHwnd() != nullptr ? FindExponent(sText) : -1;
    if (nMarker < 0 || IsReadOnly())
        return CExtEditSystemNumberCurrencyBase::OnPaste(wParam, lParam);
    CString sPasted;
    if (!ReadClipboardText(sPasted))
        return 0;
    int nStart = 0, nEnd = 0;
    GetSelection(nStart, nEnd);
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    if (nEnd <= nMarker)
    {
        bool bTaken = false;
        RunOnMantissa(nMarker, [&]() { bTaken = PasteText(sPasted); });
        // Reported after RunOnMantissa has put the exponent back, so the parent, when it is told,
        // finds the full text.
        if (!bTaken)
            Refuse(true);
        return 0;
    }
    const int nExponentStart = nMarker + m_sExponentMarker.GetLength();
    if (nStart < nExponentStart)
    {
        Refuse(true);
        return 0;
    }
    // The exponent takes digits, and a "-" in front of them at its start.
    CString sDigits = Trimmed(sPasted);
    const CString sExponent = sText.Mid(nExponentStart);
    const int a = nStart - nExponentStart, b = nEnd - nExponentStart;
    const CString sNew = sExponent.Left(a) + sDigits + sExponent.Mid(b);
    // Checks the exponent as it would be afterwards, not the pasted piece alone: "-5" pasted in
    // front of "3" gives "-53" and is taken, behind it "3-5" is refused.
    const CString sBody = !sNew.IsEmpty() && sNew[0] == '-' ? sNew.Mid(1) : sNew;
    if (sDigits.IsEmpty() || sBody.SpanIncluding("0123456789").GetLength() != sBody.GetLength())
    {
        Refuse(true);
        return 0;
    }
    SetTextAndSel(sText.Left(nExponentStart) + sNew, nStart + sDigits.GetLength(), nStart + sDigits.GetLength());
    return 0;
}
