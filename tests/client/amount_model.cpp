/*
 * Turns an amount written with group marks and a decimal mark into a double, in one pass that
 * checks the grouping and builds a plain text for strtod. Blanks are refused there, so callers
 * strip outer ones with Trimmed first.
 */
#include "tests/client/amount_model.h"

#include <cstdlib>

namespace amount_model {

namespace {

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// The limits wholeMax and fractionMax are not applied, and `amount` is written only on success.
bool ReadAsWritten(const std::string& text, const AmountRules& rules, double& amount)
{
    std::string plain;
    size_t i = 0;
    if (i < text.size() && text[i] == '-')
        plain += text[i++];
    bool digit = false;
    int sinceMark = -1; // digits since the last group mark, -1 before any
    for (; i < text.size() && text[i] != rules.decimal; ++i)
    {
        const char c = text[i];
        if (IsDigitChar(c))
        {
            plain += c;
            digit = true;
            if (sinceMark >= 0)
                ++sinceMark;
        }
        else if (c == rules.group)
        {
            if (!digit || (sinceMark >= 0 && sinceMark != 3) || (i > 0 && text[i - 1] == rules.group))
                return false;
            sinceMark = 0;
        }
        else
        {
            return false;
        }
    }
    // The last group has no mark after it to check it: "12.50" gets here with sinceMark 2 and is
    // refused.
    if (sinceMark >= 0 && sinceMark != 3)
        return false;
    if (i < text.size())
    {
        plain += '.';
        for (++i; i < text.size(); ++i)
        {
            if (!IsDigitChar(text[i]))
                return false;
            plain += text[i];
            digit = true;
        }
    }
    // Refuses "", "-" and ","; "5," and ",5" both pass.
    if (!digit)
        return false;
    amount = std::strtod(plain.c_str(), nullptr);
    return true;
}

std::string Trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t first = 0, last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace amount_model
