// Number pictures of the formatted edit control: analysing a picture and
// formatting a number through it.
#include "hedit/hedit_format.h"
#include "hedit/hedit_format_internal.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace hedit_format_detail;

// ============================================================================
// Number pictures
// ============================================================================

const char* HEditPictureSection(const char* picture, int n)
{
    // The picture holds sections parted by ';', counted from 0. The pointer returned leads into
    // the picture itself and the section is not terminated there, so a caller has to stop at the
    // next ';' on its own.
    if (!picture)
        return nullptr;
    const char* p = picture;
    for (int i = 0; i < n; ++i)
    {
        p = std::strchr(p, ';');
        if (!p)
            return nullptr;
        ++p;
    }
    // An empty section counts as a missing one: for "0.00;;none", section 1 gives null, and the
    // number formatter then falls back to the first section with a minus sign.
    if (*p == 0 || *p == ';')
        return nullptr;
    return p;
}

namespace {
// Counts are capped rather than wrapped, so an overlong section reads as 255 and not as a small
// number. Only the upper end is checked; the callers pass counts and pointer distances that are
// never negative.
unsigned char Clamp8(int v)
{
    return static_cast<unsigned char>(v > 255 ? 255 : v);
}
// -1 means that a '*' lifted the limit, and users of the value test for < 0. The cap at 127 keeps
// a large count from turning negative and being taken for that mark.
signed char ClampMax(int v, bool unlimited)
{
    return unlimited ? -1 : static_cast<signed char>(v > 127 ? 127 : v);
}

} // namespace

namespace hedit_format_detail {

// Splits one section in a single left-to-right pass into whole, fraction and exponent part,
// counting positions, required zeros and literals of each. The section must not be null; it ends
// at ';' or at the terminator. The returned pointers lead into the caller's string and live no
// longer than it does.
SectionParts AnalyseSection(const char* section, bool editing, HEditNumberPicture& p)
{
    std::memset(&p, 0, sizeof p);
    SectionParts parts{};
    const char* s = section;
    // A leading bracket is left out of all part counts, though sectionLength still covers it.
    // Without a closing ']' the '[' is an ordinary literal.
    if (*s == '[')
    {
        if (const char* close = std::strchr(s, ']'))
            s = close + 1;
    }
    parts.intPart = s;
    const char* q = s;
    bool digitSeen = false, unlimited = false;
    int positions = 0, zeros = 0, maxDigits = 0, literals = 0;
    while (*q && *q != '.' && *q != ';')
    {
        char c = *q;
        // An exponent letter ends the whole part only after a digit position; in front of the
        // first one it is literal text, as the 'd' in "d 0" is.
        if (digitSeen && (c == 'd' || c == 'D' || c == 'e' || c == 'E'))
            break;
        if (IsDigitChar(c))
        {
            digitSeen = true;
            ++positions;
            if (c == '0')
                ++zeros;
            if (c == '*')
                unlimited = true;
            else
                ++maxDigits;
        }
        else if (c == ',')
        {
            p.flags |= HENP_GROUP;
        }
        else
        {
            ++literals;
        }
        ++q;
    }
    p.intLength = Clamp8(static_cast<int>(q - s));
    p.intPositions = Clamp8(positions);
    // While editing, at most one whole zero is required, so "000" shows 5 as "5" in the edit text
    // and as "005" on display.
    p.intZeros = Clamp8(editing && zeros > 1 ? 1 : zeros);
    p.intMax = ClampMax(maxDigits, unlimited);
    p.intLiterals = Clamp8(literals);

    parts.fracPart = q;
    if (*q == '.')
    {
        const char* f = q++;
        bool literalSeen = false;
        positions = zeros = maxDigits = 0;
        // The '.' itself is counted as a literal, so fracLiterals is 1 for a bare point; the
        // formatter subtracts it again.
        literals = 1;
        unlimited = false;
        while (*q && *q != ';')
        {
            char c = *q;
            bool digit = IsDigitChar(c);
            // A digit position, '+' or ',' after literal text starts the exponent. "0.00E+00"
            // splits into "0", ".00E" and "+00": the 'E' belongs to the fraction's literals and is
            // written with them. In "0E+00", which has no point, the 'E' falls into the exponent
            // part.
            if (literalSeen && (digit || c == '+' || c == ','))
                break;
            if (digit)
            {
                ++positions;
                if (c == '0')
                    ++zeros;
                if (c == '*')
                    unlimited = true;
                else
                    ++maxDigits;
            }
            else
            {
                ++literals;
                literalSeen = true;
            }
            ++q;
        }
        p.fracLength = Clamp8(static_cast<int>(q - f));
        p.fracPositions = Clamp8(positions);
        p.fracZeros = Clamp8(zeros);
        p.fracMax = ClampMax(maxDigits, unlimited);
        p.fracLiterals = Clamp8(literals);
    }
    else
    {
        p.fracMax = 0;
    }

    parts.expPart = q;
    const char* e = q;
    positions = zeros = maxDigits = literals = 0;
    unlimited = false;
    while (*q && *q != ';')
    {
        char c = *q;
        if (IsDigitChar(c))
        {
            ++positions;
            if (c == '0')
                ++zeros;
            if (c == '*')
                unlimited = true;
            else
                ++maxDigits;
        }
        else if (c == '+')
        {
            p.flags |= HENP_EXPSIGN;
        }
        else
        {
            ++literals;
        }
        ++q;
    }
    p.expLength = Clamp8(static_cast<int>(q - e));
    p.expPositions = Clamp8(positions);
    p.expZeros = Clamp8(zeros);
    p.expMax = ClampMax(maxDigits, unlimited);
    p.expLiterals = Clamp8(literals);
    // Whatever is left over after whole part and fraction makes this an exponent picture.
    if (p.expLength)
        p.flags |= HENP_EXPONENT;
    p.sectionLength = Clamp8(static_cast<int>(q - section));
    return parts;
}

} // namespace hedit_format_detail

namespace {

// Exact decimal expansion of a finite v >= 0, rounded half up at ndig
// decimals (the run-time library's fixed-point conversion, made exact).
// digits receives the digits without leading zeros (none for zero); dec
// is the position of the decimal point relative to the first digit.
void FixedDigits(double v, int ndig, char* digits, int capacity, int& count, int& dec)
{
    count = 0;
    dec = 0;
    digits[0] = 0;
    // Written as a negation so that NaN leaves here too, along with zero and negative values.
    if (!(v > 0))
        return;
    int e2 = 0;
    double m = std::frexp(v, &e2);
    // The 53 mantissa bits become a whole number, so v equals mant * 2^exp2 with nothing lost.
    unsigned long long mant = static_cast<unsigned long long>(std::ldexp(m, 53));
    int exp2 = e2 - 53;
    // Big integer in base 10^9, little endian.
    static const unsigned kBase = 1000000000u;
    // 160 limbs hold 1440 decimal digits; the smallest doubles need about 800.
    unsigned limbs[160];
    int n = 0;
    limbs[n++] = static_cast<unsigned>(mant % kBase);
    limbs[n++] = static_cast<unsigned>(mant / kBase % kBase);
    limbs[n++] = static_cast<unsigned>(mant / kBase / kBase);
    while (n > 1 && limbs[n - 1] == 0)
        --n;
    // Multiplies the big number in place. The 64-bit product of limb and factor plus carry cannot
    // overflow, as both are below 2^32.
    auto multiply = [&](unsigned factor) {
        unsigned long long carry = 0;
        for (int i = 0; i < n; ++i)
        {
            unsigned long long t = static_cast<unsigned long long>(limbs[i]) * factor + carry;
            limbs[i] = static_cast<unsigned>(t % kBase);
            carry = t / kBase;
        }
        while (carry && n < 160)
        {
            limbs[n++] = static_cast<unsigned>(carry % kBase);
            carry /= kBase;
        }
    };
    int decimals = 0;
    if (exp2 >= 0)
    {
        // A positive power of two is multiplied in by steps of at most 2^29, which fit an unsigned
        // factor.
        for (int k = exp2; k > 0; k -= 29)
            multiply(1u << (k < 29 ? k : 29));
    }
    else
    {
        // Dividing by 2^k is the same as multiplying by 5^k and moving the point k places left,
        // which keeps everything whole. 13 fives at a time is the most a 32-bit factor takes: 5^13
        // is 1220703125, 5^14 no longer fits.
        decimals = -exp2;
        for (int k = decimals; k > 0; k -= 13)
        {
            unsigned f = 1;
            for (int j = 0; j < (k < 13 ? k : 13); ++j)
                f *= 5;
            multiply(f);
        }
    }
    // To text.
    char text[1400];
    int len = std::snprintf(text, sizeof text, "%u", limbs[n - 1]);
    // Every limb below the top one is padded to nine digits, or its inner zeros would be lost.
    for (int i = n - 2; i >= 0 && len < static_cast<int>(sizeof text) - 10; --i)
        len += std::snprintf(text + len, sizeof text - static_cast<size_t>(len), "%09u", limbs[i]);
    int point = len - decimals; // may be negative
    int keep = point + ndig;    // digits kept
    // The value lies below a tenth of the last decimal kept, so it rounds to zero, which is no
    // digits at all.
    if (keep < 0)
        return;
    bool roundUp = keep < len && text[keep] >= '5';
    // Two places are held back, one for the terminator and one for the digit a carry may add.
    int outLen = keep < capacity - 2 ? keep : capacity - 2;
    for (int i = 0; i < outLen; ++i)
        digits[i] = i < len ? text[i] : '0';
    digits[outLen] = 0;
    if (roundUp)
    {
        int i = outLen - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0)
        {
            ++digits[i];
        }
        else
        {
            // The carry left the first digit. This also serves keep == 0: 0.5 at no decimals keeps
            // no digit, rounds up and becomes "1" with the point behind it.
            std::memmove(digits + 1, digits, static_cast<size_t>(outLen) + 1);
            digits[0] = '1';
            ++outLen;
            ++point;
        }
    }
    // Leading zeros go into the position of the point.
    int lead = 0;
    while (lead < outLen && digits[lead] == '0')
        ++lead;
    // Nothing was kept and nothing rounded up, as for 0.3 at no decimals: reported like zero.
    if (lead == outLen)
    {
        count = 0;
        dec = 0;
        digits[0] = 0;
        return;
    }
    std::memmove(digits, digits + lead, static_cast<size_t>(outLen - lead) + 1);
    count = outLen - lead;
    dec = point - lead;
}

// Adds one unit at the last digit of a digit string; true when it carried
// out of the first digit (the string then becomes 1 followed by zeros,
// one longer).
bool IncrementDigits(char* d, int& len)
{
    // "129" becomes "130" and returns false; "999" becomes "1000" and returns true. The buffer
    // needs room for that extra digit.
    int i = len - 1;
    while (i >= 0 && d[i] == '9')
        d[i--] = '0';
    if (i >= 0)
    {
        ++d[i];
        return false;
    }
    std::memmove(d + 1, d, static_cast<size_t>(len) + 1);
    d[0] = '1';
    ++len;
    return true;
}
} // namespace

bool HEditNumberPictureFits(const char* picture)
{
    // The two number sections (the text after a second ';' is the empty
    // text, shown as it is); each one's lengths are kept in 8 bits.
    for (int n = 0; n < 2; ++n)
    {
        const char* section = HEditPictureSection(picture, n);
        // A missing or empty section has nothing to measure, so a null picture fits.
        if (!section)
            continue;
        const char* end = std::strchr(section, ';');
        size_t length = end ? static_cast<size_t>(end - section) : std::strlen(section);
        if (length > kMaxNumberSectionLength)
            return false;
    }
    return true;
}

// Gives callers the counts alone; the pointers to the parts are dropped. The section must not be
// null.
void HEditAnalyseNumberSection(const char* section, bool editing, HEditNumberPicture& out)
{
    AnalyseSection(section, editing, out);
}

// Takes the digits from FixedDigits, rounds them to the picture, then lays the whole part out from
// right to left and the fraction and exponent from left to right. Returns the length written
// without the terminator. With editing set, literals, grouping and exponent are left out, so the
// text holds plain digits, sign and point.
int HEditFormatNumber(double v, const char* picture, char* outBuf, int size, bool editing, bool* negative)
{
    const HEditLocale& L = g_locale;
    const char dsep = L.decimalSep ? L.decimalSep : '.';
    const char tsep = L.thousandSep ? L.thousandSep : ',';
    Out out(outBuf, size);
    if (negative)
        *negative = false;
    if (size <= 0)
        return 0;
    if (!picture || !*picture)
        picture = "*0.";
    if (!std::isfinite(v))
    {
        for (int i = 0; i < size - 1 && i < 12; ++i)
            out.put('#');
        return out.len;
    }
    bool neg = v < 0;
    if (negative)
        *negative = neg;
    const char* section = picture;
    bool minus = false;
    if (neg)
    {
        // A second section brings its own sign for negative values: "0;(0)" shows -5 as "(5)".
        // Editing drops those literals, so there the minus is added all the same.
        if (const char* second = HEditPictureSection(picture, 1))
            section = second;
        else
            minus = true;
        if (editing)
            minus = true;
    }
    double a = std::fabs(v);
    HEditNumberPicture p;
    SectionParts parts = AnalyseSection(section, editing, p);
    bool hasExp = (p.flags & HENP_EXPONENT) != 0;
    bool useExp = hasExp && !editing;
    // Thirteen decimals are taken for an unlimited fraction, for an exponent picture, whose
    // rounding has to wait until the point has moved, and below 1e-15, where the result is zero.
    int ndig = (hasExp || a < 1e-15 || p.fracMax < 0) ? 13 : p.fracMax;
    int decexp = 0;
    // Scaling keeps the whole part within 21 digits; decexp remembers the power of ten taken out.
    while (a > 1e20)
    {
        a /= 1e20;
        decexp += 20;
    }
    char d[1300];
    int count = 0, dec = 0;
    // The 140 places held back take the zeros that may be put in front of the digits below.
    FixedDigits(a, ndig, d, sizeof d - 140, count, dec);

    if (!useExp && count > 0 && (decexp >= 20 || dec < -14))
    {
        // Too large or too small for the picture: fixed scientific form.
        if (neg)
            out.put('-');
        // With "0.00", 2.5e20 was scaled to 2.5, giving digits "250" and dec 1, so the text is
        // "2.5000e20". The picture's literals and grouping play no part here.
        out.put(d[0]);
        out.put(dsep);
        for (int i = 1; i <= 4; ++i)
            out.put(i < count ? d[i] : '0');
        char e[16];
        std::snprintf(e, sizeof e, "e%d", dec - 1 + decexp);
        out.puts(e);
        return out.len;
    }

    int expo = 0;
    if (useExp)
    {
        // k is the number of whole digits in the mantissa. For 12345 and "0.00E+00", k is 1 and
        // dec 5, so the exponent is 4 and the point moves behind the 1; the result is "1.23E+04".
        int k = p.intMax > 0 ? p.intMax : (p.intPositions > 1 ? p.intPositions - 1 : 1);
        if (count > 0)
        {
            expo = dec - k + decexp;
            dec = k;
        }
        else
        {
            dec = 0;
        }
    }
    // Leading zeros for a point in front of the digits.
    if (dec < 0)
    {
        // 0.001 arrives as digits starting with 1 and dec -2; two zeros in front make the fraction
        // "001".
        int z = -dec;
        if (count + z > 127)
            z = 127 - count > 0 ? 127 - count : 0;
        std::memmove(d + z, d, static_cast<size_t>(count) + 1);
        std::memset(d, '0', static_cast<size_t>(z));
        count += z;
        dec = 0;
    }
    while (count < dec)
        d[count++] = '0';
    d[count] = 0;
    // The integer digits: at most the digits of d, or, for a mantissa, as
    // many as the picture's integer positions (at most 255), and one more
    // for a carry out of the first digit.
    char intDigits[sizeof d + 2];
    char fracDigits[1300];
    int intLen = dec;
    std::memcpy(intDigits, d, static_cast<size_t>(intLen));
    intDigits[intLen] = 0;
    int fracLen = count - dec;
    std::memcpy(fracDigits, d + dec, static_cast<size_t>(fracLen));
    fracDigits[fracLen] = 0;
    // Trailing zeros go, so that '#' positions stay blank; '0' positions write theirs again later.
    while (fracLen > 0 && fracDigits[fracLen - 1] == '0')
        fracDigits[--fracLen] = 0;
    // Only an exponent picture gets here with too many digits, since otherwise FixedDigits already
    // rounded at fracMax.
    if (p.fracMax >= 0 && fracLen > p.fracMax)
    {
        bool up = fracDigits[p.fracMax] >= '5';
        fracLen = p.fracMax;
        fracDigits[fracLen] = 0;
        if (up)
        {
            // The carry runs left through the fraction into the integer digits;
            // out of the first digit it adds a digit rather than being lost.
            bool carry = fracLen == 0 || IncrementDigits(fracDigits, fracLen);
            if (carry)
            {
                if (fracLen > p.fracMax)
                { // fraction of 9s became 1 followed by zeros
                    std::memmove(fracDigits, fracDigits + 1, static_cast<size_t>(fracLen));
                    --fracLen;
                }
                if (intLen == 0)
                {
                    intDigits[0] = '1';
                    intLen = 1;
                    intDigits[1] = 0;
                }
                else if (IncrementDigits(intDigits, intLen) && useExp)
                {
                    // 9.99e4 rounded up is 1.00e5: keep the mantissa's width.
                    --intLen;
                    intDigits[intLen] = 0;
                    ++expo;
                }
            }
        }
        while (fracLen > 0 && fracDigits[fracLen - 1] == '0')
            fracDigits[--fracLen] = 0;
    }
    if (useExp)
    {
        if (expo < 0)
            p.flags |= HENP_EXPNEGATIVE | HENP_EXPSIGN;
    }
    bool display = !editing;
    // The point is left out when nothing would follow it: "#.##" shows 5 as "5", while "0.00"
    // shows "5.00".
    bool showPoint = p.fracLength > 0 && !(fracLen == 0 && p.fracZeros == 0 && p.fracLiterals <= 1);

    // Integer part, right to left.
    char rev[400];
    // The whole part is built backwards because picture positions and groups of three are both
    // counted from the units digit.
    int r = 0;
    auto rput = [&](char c) {
        if (r < static_cast<int>(sizeof rev) - 1)
            rev[r++] = c;
    };
    bool group = display && (p.flags & HENP_GROUP);
    int written = 0;
    auto putDigit = [&](char c) {
        if (group && written > 0 && written % 3 == 0)
            rput(tsep);
        rput(c);
        ++written;
    };
    {
        int di = intLen;
        int zerosLeft = p.intZeros;
        int positionsLeft = p.intPositions;
        int literalsLeft = display ? p.intLiterals : 0;
        int pi = p.intLength - 1;
        const char* ip = parts.intPart;
        // Runs until the digits and the required zeros are used up; positions further left stay
        // unread and give no output.
        while (pi >= 0 && ((di > 0 && positionsLeft > 0) || zerosLeft > 0))
        {
            char c = ip[pi--];
            if (c == '#' || c == '*')
            {
                --positionsLeft;
                if (di > 0)
                    putDigit(intDigits[--di]);
            }
            else if (c == '0')
            {
                --positionsLeft;
                bool required = zerosLeft > 0;
                if (zerosLeft > 0)
                    --zerosLeft;
                if (di > 0)
                    putDigit(intDigits[--di]);
                else if (required)
                    putDigit('0');
            }
            else if (c == ',')
            {}
            else if (c == '.')
            {
                rput(dsep);
            }
            else if (literalsLeft > 0)
            {
                rput(c);
                --literalsLeft;
            }
        }
        // Digits beyond the picture's positions are written rather than cut: "00" shows 12345 in
        // full.
        while (di > 0)
            putDigit(intDigits[--di]);
        // The sign stands directly before the digits, behind any leading literal not yet written:
        // "$0" shows -5 as "$-5".
        if (minus)
            rput('-');
        while (pi >= 0 && literalsLeft > 0)
        {
            // Only literals are taken from the rest of the picture: "$###0" shows 5 as "$5".
            char c = ip[pi--];
            if (IsDigitChar(c) || c == ',')
                continue;
            rput(c);
            --literalsLeft;
        }
    }
    char text[1800];
    int t = 0;
    const int textCap = static_cast<int>(sizeof text) - 1;
    while (r > 0 && t < textCap)
        text[t++] = rev[--r];
    auto tput = [&](char c) {
        if (t < textCap)
            text[t++] = c;
    };

    // Fraction part, left to right.
    if (p.fracLength > 0)
    {
        const char* fp = parts.fracPart;
        if (showPoint)
            tput(dsep);
        int fi = 0;
        int zerosLeft = p.fracZeros;
        int positionsLeft = p.fracPositions;
        int literalsLeft = display ? p.fracLiterals - 1 : 0;
        int pi = 1;
        while (pi < p.fracLength && ((fi < fracLen && positionsLeft > 0) || zerosLeft > 0))
        {
            char c = fp[pi++];
            if (c == '*')
            {
                --positionsLeft;
                // In the fraction a '*' takes all remaining digits at once, whereas in the whole
                // part it takes one and the loop after it writes the rest.
                while (fi < fracLen)
                    tput(fracDigits[fi++]);
            }
            else if (c == '#')
            {
                --positionsLeft;
                if (fi < fracLen)
                    tput(fracDigits[fi++]);
            }
            else if (c == '0')
            {
                --positionsLeft;
                if (zerosLeft > 0)
                    --zerosLeft;
                tput(fi < fracLen ? fracDigits[fi++] : '0');
            }
            else if (c == '.')
            {
                tput(dsep);
            }
            else if (literalsLeft > 0)
            {
                tput(c);
                --literalsLeft;
            }
        }
        while (fi < fracLen)
            tput(fracDigits[fi++]);
        // Trailing text such as " %" comes out here, and so does the 'E' of "0.00E+00".
        while (pi < p.fracLength && literalsLeft > 0)
        {
            char c = fp[pi++];
            if (IsDigitChar(c))
                continue;
            tput(c);
            --literalsLeft;
        }
    }
    if (useExp)
    {
        const char* ep = parts.expPart;
        if (display)
        {
            for (int i = 0; i < p.expLength; ++i)
                if (!IsDigitChar(ep[i]) && ep[i] != '+')
                    tput(ep[i]);
        }
        // A negative exponent is always signed; a plus needs a '+' in the picture.
        if (expo < 0)
            tput('-');
        else if (p.flags & HENP_EXPSIGN)
            tput('+');
        char e[16];
        int elen = std::snprintf(e, sizeof e, "%d", expo < 0 ? -expo : expo);
        for (int i = elen; i < p.expZeros; ++i)
            tput('0');
        for (int i = 0; i < elen; ++i)
            tput(e[i]);
    }
    text[t] = 0;
    // The terminator needs a place too, so t == size is already too wide. The field is filled with
    // '#', as cut digits would read as a different amount.
    if (t >= size)
    {
        // Too wide for the text buffer.
        for (int i = 0; i < size - 1; ++i)
            out.put('#');
        return out.len;
    }
    out.puts(text);
    return out.len;
}
