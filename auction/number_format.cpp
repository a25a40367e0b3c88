#include "auction/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

LCID g_numberFormatLocale = 1046;

namespace {

// Formats into out (size >= 2): the platform's locale form, or the plain
// printf text when the platform cannot. Returns the length written.
int FormatDecimalInto(char* out, int size, double x, int digits)
{
    if (digits < 0)
        digits = 0;
    if (digits > 9)
        digits = 9; // the most the platform's number format takes

    char format[16];
    std::snprintf(format, sizeof(format), "%%.%df", digits);
    // Large magnitudes print with many digits: keep a buffer wide enough
    // for any double (309 integer digits, sign, point, 9 decimals).
    char plain[352];
    std::snprintf(plain, sizeof(plain), format, x);
    // A negative number that rounds to zero at these decimals is zero: no
    // "(0,00)" (a variation of -0,000001 % showed so in the bids bar).
    if (plain[0] == '-' && std::strspn(plain + 1, "0.") == std::strlen(plain + 1))
        std::memmove(plain, plain + 1, std::strlen(plain));

    char decimalSep[] = ",";
    char thousandSep[] = ".";
    NUMBERFMTA nf = {};
    nf.NumDigits = static_cast<UINT>(digits);
    nf.LeadingZero = 1;
    nf.Grouping = 3;
    nf.lpDecimalSep = decimalSep;
    nf.lpThousandSep = thousandSep;
    nf.NegativeOrder = 0;
    const int n = ::GetNumberFormatA(g_numberFormatLocale, 0, plain, &nf, out, size);
    if (n > 0)
        return n - 1;
    // The platform refused (a number it cannot read, such as "inf", or an
    // output that does not fit): show the plain text, cut to fit.
    const size_t len = std::strlen(plain);
    const size_t keep = len < static_cast<size_t>(size - 1) ? len : static_cast<size_t>(size - 1);
    std::memcpy(out, plain, keep);
    out[keep] = '\0';
    return static_cast<int>(keep);
}

} // namespace

LPSTR FormatDecimalTo(LPSTR buffer, double x, int digits)
{
    FormatDecimalInto(buffer, kFormatDecimalBufferSize, x, digits);
    return buffer;
}

CString FormatDecimal(double x, int digits)
{
    // Room for the grouped form of any double.
    char out[512];
    const int n = FormatDecimalInto(out, sizeof(out), x, digits);
    return CString(out, n);
}

bool IsShowableValue(double x)
{
    return std::isfinite(x) && std::fabs(x) < 1e15;
}

LPSTR FormatValueTo(LPSTR buffer, double x, int digits)
{
    if (IsShowableValue(x))
        return FormatDecimalTo(buffer, x, digits);
    buffer[0] = '?';
    buffer[1] = '\0';
    return buffer;
}

CString FormatValue(double x, int digits)
{
    return IsShowableValue(x) ? FormatDecimal(x, digits) : CString("?");
}
