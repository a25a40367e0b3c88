// A reference of what a number or currency edit holds after each input,
// kept apart from the edits' code: an amount as its digits (with at most
// one decimal separator) and its sign, laid out in a locale's groups and
// sign layout; the selection has an anchor and a caret as the platform's
// edit keeps them, and a place among the digits is the count of digits
// (and separator) in front of it.
//
// - A digit goes in at the selection when the amount keeps at most the
//   whole and fraction digits allowed, else over the digit after the caret
//   (not across the decimal separator), else it is refused.
// - The decimal separator key starts the fraction where the amount has
//   none (or the selection holds it), else moves the caret behind it.
// - The sign key at the caret turns the sign (a sign shown alone stays);
//   over a selection it makes the amount negative, the selection kept, as
//   the sign of a paste over it does; the group separator key is passed
//   over; any other key is refused.
// - Backspace and Delete take one digit or the decimal separator (never
//   leaving more whole digits than allowed: the caret passes the separator
//   instead), the selection's digits, or, in the sign's prefix or suffix,
//   the sign; over a group separator or the layout they move the caret.
// - A paste is a number of the locale (groups of three, one decimal
//   separator, a sign or brackets around it; the currency edit also takes
//   its symbol) put in place of the selection when it fits, else refused.
// - A digit, separator or paste in place of a selection that shows the
//   sign ('-' or a bracket) replaces the sign too: the amount is then
//   negative only if the paste is.
// - Undo swaps the amount and selection with those before the last change.
#pragma once

#include "tests/support/typing_model.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace amount_model {

struct AmountLocale
{
    char cDecimal;
    char cGroup;
    std::string sPositivePrefix, sPositiveSuffix, sNegativePrefix, sNegativeSuffix;
    std::string sCurrencySymbol; // empty for the number edit
    bool bBracketSign;           // '(' is a sign key
    int nMaxWhole;
    int nFraction;
};

// What the edit holds: the digits (and separator) and the sign.
struct Amount
{
    std::string digits;
    bool negative = false;
};

class AmountModel : public test_support::EditWithUndo<Amount>
{
public:
    explicit AmountModel(const AmountLocale& locale) : L(locale) {}

    const AmountLocale& Locale() const { return L; }
    // An amount set from outside, and a selection.
    void Set(const std::string& digits, bool negative, int anchor, int caret)
    {
        SetState({digits, negative}, anchor, caret);
    }

    const std::string& Digits() const { return m_state.digits; }
    bool Negative() const { return m_state.negative; }

    std::string Text() const { return Shown(m_state); }
    // The value: "-", the digits and "." read as a number; 0 without a digit.
    double Value() const
    {
        if (!HasDigit(m_state.digits))
            return 0.0;
        std::string s = m_state.digits;
        std::replace(s.begin(), s.end(), L.cDecimal, '.');
        return std::strtod(((m_state.negative ? "-" : "") + s).c_str(), nullptr);
    }
    // The value in units of 1/10000 (the amount never holds more than four
    // fraction digits here).
    long long Units() const
    {
        const size_t d = m_state.digits.find(L.cDecimal);
        const std::string whole = d == std::string::npos ? m_state.digits : m_state.digits.substr(0, d);
        std::string fraction = d == std::string::npos ? std::string() : m_state.digits.substr(d + 1);
        fraction.resize(4, '0');
        const long long n = std::atoll(("0" + whole).c_str()) * 10000 + std::atoll(fraction.c_str());
        return m_state.negative ? -n : n;
    }

    static bool HasDigit(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    std::string Layout(const std::string& digits, bool negative) const
    {
        if (digits.empty())
            return negative ? L.sNegativePrefix + L.sNegativeSuffix : std::string();
        const size_t d = digits.find(L.cDecimal);
        const size_t nWhole = d == std::string::npos ? digits.size() : d;
        std::string s;
        for (size_t i = 0; i < digits.size(); ++i)
        {
            if (i > 0 && i < nWhole && (nWhole - i) % 3 == 0)
                s += L.cGroup;
            s += digits[i];
        }
        return Prefix(negative) + s + Suffix(negative);
    }
    // The place in the text of the place among the digits: in front of a
    // group separator that stands there.
    int PlaceOf(int k, const std::string& digits, bool negative) const
    {
        if (digits.empty())
            return negative ? static_cast<int>(L.sNegativePrefix.size()) : 0;
        const std::string text = Layout(digits, negative);
        int p = static_cast<int>(Prefix(negative).size());
        for (int kept = 0; kept < k && p < static_cast<int>(text.size()); ++p)
            if (IsKept(text[static_cast<size_t>(p)]))
                ++kept;
        return p;
    }
    // The place among the digits of a place in the text.
    int DigitPlace(int p) const
    {
        const std::string text = Text();
        int k = 0;
        for (int i = 0; i < p && i < static_cast<int>(text.size()); ++i)
            if (IsKept(text[static_cast<size_t>(i)]))
                ++k;
        return k;
    }

    // Each input answers whether it was taken; one not taken changed
    // nothing.
    bool Type(char c)
    {
        return Change([&] { return TypeKey(c); });
    }
    bool Paste()
    {
        return Change([&] { return PasteText(m_clipboard); });
    }
    bool Backspace()
    {
        return Change([&] { return Erase(true); });
    }
    bool Delete()
    {
        return Change([&] { return Erase(false); });
    }
    void Cut()
    {
        if (Start() == End())
            return;
        Copy();
        Delete();
    }

    // A pasted text read as a number of the locale: its digits (and
    // separator) and sign; false when it is none.
    bool ReadPasted(const std::string& pasted, std::string& digits, bool& negative) const
    {
        std::string s = Trim(pasted);
        negative = false;
        for (int round = 0; round < 3; ++round)
        {
            if (s.size() >= 2 && s.front() == '(' && s.back() == ')')
            {
                negative = true;
                s = Trim(s.substr(1, s.size() - 2));
            }
            const std::string& sym = L.sCurrencySymbol;
            if (!sym.empty() && s.compare(0, sym.size(), sym) == 0)
                s = Trim(s.substr(sym.size()));
            if (!sym.empty() && s.size() >= sym.size() && s.compare(s.size() - sym.size(), sym.size(), sym) == 0)
                s = Trim(s.substr(0, s.size() - sym.size()));
            for (int sign = 0; sign < 2; ++sign)
            {
                if (!s.empty() && s.front() == '-')
                {
                    negative = true;
                    s = Trim(s.substr(1));
                }
                else if (s.size() > 1 && s.back() == '-')
                {
                    negative = true;
                    s = Trim(s.substr(0, s.size() - 1));
                }
            }
        }
        digits.clear();
        int groupDigits = 0, groups = 0;
        bool fraction = false;
        for (char c : s)
        {
            if (IsDigit(c))
            {
                digits += c;
                ++groupDigits;
            }
            else if (!fraction && c == L.cDecimal)
            {
                if (groups > 0 && groupDigits != 3)
                    return false;
                digits += c;
                fraction = true;
            }
            else if (!fraction && c == L.cGroup)
            {
                if (groups == 0 ? groupDigits < 1 || groupDigits > 3 : groupDigits != 3)
                    return false;
                ++groups;
                groupDigits = 0;
            }
            else
                return false;
        }
        if (!fraction && groups > 0 && groupDigits != 3)
            return false;
        return HasDigit(digits);
    }

private:
    std::string Shown(const Amount& amount) const override { return Layout(amount.digits, amount.negative); }
    std::string Prefix(bool negative) const { return negative ? L.sNegativePrefix : L.sPositivePrefix; }
    std::string Suffix(bool negative) const { return negative ? L.sNegativeSuffix : L.sPositiveSuffix; }
    bool IsKept(char c) const { return IsDigit(c) || c == L.cDecimal; }
    static std::string Trim(const std::string& s)
    {
        const size_t a = s.find_first_not_of(" \t\r\n");
        if (a == std::string::npos)
            return std::string();
        return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
    }
    bool Fits(const std::string& digits) const
    {
        const size_t d = digits.find(L.cDecimal);
        const int whole = static_cast<int>(d == std::string::npos ? digits.size() : d);
        const int fraction = d == std::string::npos ? 0 : static_cast<int>(digits.size() - d - 1);
        return whole <= L.nMaxWhole && fraction <= L.nFraction && (d == std::string::npos || L.nFraction > 0);
    }
    // The amount becomes digits, the caret at place k among them.
    void Commit(const std::string& digits, int k, bool negative)
    {
        m_state.digits = digits;
        m_state.negative = negative;
        const int p = PlaceOf(k, digits, negative);
        Select(p, p);
    }
    // Whether the selection shows a character of the sign.
    bool SelectionShowsSign() const
    {
        const std::string text = Text();
        for (int p = Start(); p < End() && p < static_cast<int>(text.size()); ++p)
            if (text[static_cast<size_t>(p)] == '-' || text[static_cast<size_t>(p)] == '(' ||
                text[static_cast<size_t>(p)] == ')')
                return true;
        return false;
    }
    bool TypeKey(char c)
    {
        const int a = DigitPlace(Start()), b = DigitPlace(End());
        const std::string& s = m_state.digits;
        const size_t d = s.find(L.cDecimal);
        if (c == '-' || (c == '(' && L.bBracketSign))
        {
            const bool negative = Start() != End() || !m_state.negative || !HasDigit(s);
            const int pa = PlaceOf(a, s, negative), pb = PlaceOf(b, s, negative);
            m_state.negative = negative;
            Select(pa, pb);
            return true;
        }
        const bool staysNegative = m_state.negative && !SelectionShowsSign();
        if (c == L.cDecimal)
        {
            if (d == std::string::npos || (a <= static_cast<int>(d) && static_cast<int>(d) < b))
                return Fits(Cut(s, a, b, std::string(1, c))) &&
                       (Commit(Cut(s, a, b, std::string(1, c)), a + 1, staysNegative), true);
            const int p = PlaceOf(static_cast<int>(d) + 1, s, m_state.negative);
            Select(p, p);
            return true;
        }
        if (c == L.cGroup)
            return true;
        if (!IsDigit(c))
            return false;
        const std::string inserted = Cut(s, a, b, std::string(1, c));
        if (Fits(inserted))
        {
            Commit(inserted, a + 1, staysNegative);
            return true;
        }
        const int over = std::max(b, a + 1);
        const bool dec = d != std::string::npos;
        if (a < static_cast<int>(s.size()) && (!dec || a != static_cast<int>(d)) &&
            (!dec || a >= static_cast<int>(d) || over <= static_cast<int>(d)))
        {
            const std::string overwritten = Cut(s, a, over, std::string(1, c));
            if (Fits(overwritten))
            {
                Commit(overwritten, a + 1, staysNegative);
                return true;
            }
        }
        return false;
    }
    static std::string Cut(const std::string& s, int a, int b, const std::string& with)
    {
        return s.substr(0, static_cast<size_t>(a)) + with + s.substr(std::min(static_cast<size_t>(b), s.size()));
    }
    bool PasteText(const std::string& pasted)
    {
        std::string digits;
        bool negative = false;
        if (pasted.empty())
            return true;
        if (!ReadPasted(pasted, digits, negative))
            return false;
        const int a = DigitPlace(Start()), b = DigitPlace(End());
        const std::string rest = Cut(m_state.digits, a, b, std::string());
        if (digits.find(L.cDecimal) != std::string::npos && rest.find(L.cDecimal) != std::string::npos)
            return false;
        const std::string joined = Cut(m_state.digits, a, b, digits);
        if (!Fits(joined))
            return false;
        Commit(joined, a + static_cast<int>(digits.size()), (m_state.negative && !SelectionShowsSign()) || negative);
        return true;
    }
    // Backspace or Delete: the text's prefix and suffix, the group
    // separators and the decimal separator as the edits treat them. The
    // selection ends up collapsed, or as it was (from its start to its end).
    bool Erase(bool backspace)
    {
        const std::string text = Text();
        const int n = static_cast<int>(text.size());
        const int start = Start(), end = End();
        Select(start, end);
        if (backspace && n == 0)
            return true;
        const int bodyStart = static_cast<int>(Prefix(m_state.negative).size());
        const int bodyEnd = n - static_cast<int>(Suffix(m_state.negative).size());
        const auto removeSign = [&] {
            const int k = DigitPlaceIn(text, std::clamp(start, bodyStart, bodyEnd));
            const int p = PlaceOf(k, m_state.digits, false);
            m_state.negative = false;
            Select(p, p);
            return true;
        };
        int a = start, b = end;
        if (a == b)
        {
            if ((backspace && a == 0) || (!backspace && a >= n))
                return true;
            if (backspace ? a <= bodyStart : a < bodyStart)
            {
                if (m_state.negative && !Prefix(true).empty())
                    return removeSign();
                Select(bodyStart, bodyStart);
                return true;
            }
            if (backspace ? a > bodyEnd : a >= bodyEnd)
            {
                if (m_state.negative && !Suffix(true).empty())
                    return removeSign();
                Select(bodyEnd, bodyEnd);
                return true;
            }
            const int x = backspace ? a - 1 : a;
            if (text[static_cast<size_t>(x)] == L.cGroup)
            {
                Select(backspace ? x : x + 1, backspace ? x : x + 1);
                return true;
            }
            a = x;
            b = x + 1;
        }
        else
        {
            a = std::max(a, bodyStart);
            b = std::min(b, bodyEnd);
            if (a >= b)
                return true;
        }
        const std::string rest = text.substr(0, static_cast<size_t>(a)) + text.substr(static_cast<size_t>(b));
        std::string digits;
        for (char c : rest)
            if (IsKept(c))
                digits += c;
        const int k = DigitPlaceIn(rest, a);
        if (!Fits(digits))
        {
            // Joining the fraction to a full whole part: the caret passes
            // the decimal separator.
            if (start == end && text[static_cast<size_t>(a)] == L.cDecimal)
                Select(backspace ? a : a + 1, backspace ? a : a + 1);
            return true;
        }
        const int groupsBefore = static_cast<int>(std::count(text.begin(), text.end(), L.cGroup));
        const bool negative = m_state.negative && HasDigit(digits);
        const std::string after = Layout(digits, negative);
        int p = PlaceOf(k, digits, negative);
        if (p >= 1 && after[static_cast<size_t>(p - 1)] == L.cGroup &&
            std::count(after.begin(), after.end(), L.cGroup) == groupsBefore - 1)
            --p;
        m_state.digits = digits;
        m_state.negative = negative;
        Select(p, p);
        return true;
    }
    int DigitPlaceIn(const std::string& text, int p) const
    {
        int k = 0;
        for (int i = 0; i < p && i < static_cast<int>(text.size()); ++i)
            if (IsKept(text[static_cast<size_t>(i)]))
                ++k;
        return k;
    }

    AmountLocale L;
};

} // namespace amount_model
