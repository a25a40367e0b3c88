// Format language, value formatting and parsing, and the typing rules of
// the formatted edit control. Everything here works on plain buffers; the
// window procedure (hedit.cpp) calls it.
#include "hedit/hedit_format.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Single shared record of separators and date and time masks, filled by HEditReadLocale and read
// by the formatting, reading and typing functions below. It starts zeroed, and users of the
// decimal separator, the masks and the year window fall back to a default on a zero field, so they
// also work before the first read.
HEditLocale g_locale = {};

// Digit positions of a number picture: '#' shows a digit if there is one, '0' forces at least a
// zero, and '*' stands for any number of digits.
bool IsDigitChar(char c)
{
    return c == '#' || c == '0' || c == '*';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// The cast matters: accented letters of code page 1252 are negative as plain char, and passing a
// negative value to the C character functions is undefined.
bool IsAlpha(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Upper and lower case of code-page-1252 letters (the Portuguese names
// contain 'ç' and 'á').
char Upper1252(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 32);
    // The lower-case accented letters sit 32 above their capitals: 'ç' 0xE7 becomes 'Ç' 0xC7. 0xF7
    // is the division sign, not a letter, and 0xFF has its capital elsewhere, so both stay as they
    // are.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return static_cast<char>(u - 32);
    return c;
}
char Lower1252(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return static_cast<char>(u + 32);
    // Mirror of Upper1252. 0xD7 is the multiplication sign, and the range ends before 0xDF, the
    // sharp s, which has no partner 32 above it.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return static_cast<char>(u + 32);
    return c;
}

// Appends to a bounded output buffer (always terminated).
struct Out
{
    char* buf;
    int size;
    int len = 0;
    // Terminating at once makes the buffer a valid empty string even if nothing is put. A size of
    // 0 leaves the buffer untouched.
    Out(char* b, int s) : buf(b), size(s)
    {
        if (size > 0)
            buf[0] = 0;
    }
    // Characters that do not fit are dropped silently, with one byte kept for the terminator: a
    // size of 4 holds three characters. len counts stored characters, so it cannot tell a caller
    // that text was cut.
    void put(char c)
    {
        if (len + 1 < size)
        {
            buf[len++] = c;
            buf[len] = 0;
        }
    }
    void puts(const char* s)
    {
        while (*s)
            put(*s++);
    }
};

// ---- Win.ini reading -----------------------------------------------------------
DWORD ProfileString(void*, const char* key, const char* def, char* buf, DWORD size)
{
    // The Windows profile functions answer the "Intl" section from the user's regional settings.
    // The unused first parameter is the context slot of HEditProfileSource, which this source does
    // not need.
    return ::GetProfileStringA("Intl", key, def, buf, size);
}
UINT ProfileInt(void*, const char* key, int def)
{
    return ::GetProfileIntA("Intl", key, def);
}
// Asks Windows for the last year of the user's two-digit-year window. A failed call, or an answer
// outside 99 to 9999, gives 2029.
int PlatformTwoDigitYearMax(void*)
{
    DWORD value = 0;
    if (::GetCalendarInfoA(LOCALE_USER_DEFAULT, CAL_GREGORIAN, CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0,
                           &value) &&
        value >= 99 && value <= 9999)
        return static_cast<int>(value);
    return 2029;
}

// Takes the first character of a setting. The buffer has room for one character and the
// terminator, so a longer separator is cut by the source.
char FirstChar(const HEditProfileSource& src, const char* key, const char* def)
{
    char buf[2] = {};
    src.getString(src.context, key, def, buf, sizeof buf);
    // An empty separator would end every text made with it: keep the default.
    return buf[0] ? buf[0] : def[0];
}

} // namespace

// Hands out the live record, not a copy: whatever a caller changes through the reference takes
// effect in the next formatting or typing call.
HEditLocale& HEditGetLocale()
{
    return g_locale;
}

// Fills g_locale from the given source, or from the Windows settings when source is null. The
// source's context goes to each of its callbacks, and its twoDigitYearMax callback may be null.
// Values and masks formatted earlier are not refreshed here.
void HEditReadLocale(const HEditProfileSource* source)
{
    static const HEditProfileSource profile = {nullptr, ProfileString, ProfileInt, PlatformTwoDigitYearMax};
    const HEditProfileSource& src = source ? *source : profile;
    HEditLocale& L = g_locale;
    L.thousandSep = FirstChar(src, "sThousand", ",");
    L.decimalSep = FirstChar(src, "sDecimal", ".");
    L.dateSep = FirstChar(src, "sDate", "/");
    L.timeSep = FirstChar(src, "sTime", ":");
    char date[16] = {};
    src.getString(src.context, "sShortDate", "mm/dd/yyyy", date, sizeof date);
    // Guards against a source that fills the buffer without a terminator; a date picture is cut at
    // 15 characters.
    date[15] = 0;
    if (!date[0])
        std::strcpy(date, "mm/dd/yyyy");
    // The stored mask is lower case and uses '/' whatever the locale's separator: "dd-MM-yyyy"
    // with '-' becomes "dd/mm/yyyy". HEditFormatDate puts the real separator back, and the mask
    // functions can then test for '/' alone.
    for (char* p = date; *p; ++p)
    {
        *p = Lower(*p);
        if (*p == L.dateSep)
            *p = '/';
    }
    std::memcpy(L.shortDate, date, sizeof L.shortDate);
    // The two settings give four masks, from "hh:mm:ss" to "h:mm:ss ap". The ':' is neutral like
    // the '/' of the date and is replaced by the time separator on output.
    bool leadingZero = src.getInt(src.context, "iTLZero", 0) != 0;
    bool clock24 = src.getInt(src.context, "iTime", 0) != 0;
    std::snprintf(L.timeMask, sizeof L.timeMask, "%s%s", leadingZero ? "hh:mm:ss" : "h:mm:ss", clock24 ? "" : " ap");
    L.twoDigitYearMax = src.twoDigitYearMax ? src.twoDigitYearMax(src.context) : 2029;
    // A window ending before 99 would produce negative years: with 50, the typed year 60 would
    // come out as 50 - 90 = -40.
    if (L.twoDigitYearMax < 99)
        L.twoDigitYearMax = 2029;
}

// ============================================================================
// Format strings
// ============================================================================

bool HEditIsNumberClass(char cls)
{
    return cls == 'n' || cls == 'c' || cls == 'i' || cls == 'z';
}
bool HEditIsDateClass(char cls)
{
    return cls == 'd' || cls == 't' || cls == 'a' || cls == 'k';
}

// Tells whether a type letter may follow a class letter. The same letter means different layouts
// in different classes: 's' is a short for a number, a 16-byte record for class 'a' and text for
// class 'm'. A letter added here also needs its case in HEditTypeSize and in the load and store
// functions.
bool HEditIsValidType(char cls, char type)
{
    // Without this test a zero type would be accepted, because strchr finds the terminator of the
    // list when asked for 0.
    if (!type)
        return false;
    const char* types = nullptr;
    switch (cls)
    {
    case 'n':
    case 'c':
    case 'i':
        types = "bhswiluWfd";
        break;
    case 'z':
        types = "fd";
        break;
    case 'b':
        types = "bhswiluW";
        break;
    case 'd':
        types = "Aadl";
        break;
    case 't':
        types = "Iit";
        break;
    case 'a':
        types = "DQTmqsu";
        break;
    case 'k':
        types = "T";
        break;
    case 'h':
        types = "h";
        break;
    case 'm':
    case 's':
        types = "s";
        break;
    default:
        return false;
    }
    return std::strchr(types, type) != nullptr;
}

// Size in bytes of a value's storage. 0 means an unknown type, and also the classes 'm' and 's',
// whose length does not follow from the type letter.
int HEditTypeSize(char cls, char type)
{
    if (HEditIsNumberClass(cls) || cls == 'b')
    {
        switch (type)
        {
        case 'b':
        case 'h':
            return 1;
        case 's':
        case 'w':
            return 2;
        case 'i':
        case 'l':
        case 'u':
        case 'W':
        case 'f':
            return 4;
        case 'd':
            return 8;
        }
        return 0;
    }
    switch (cls)
    {
    case 'd':
        // 'A' packs the date into 16 bits and 'l' is an int of the form yyyymmdd. The two
        // remaining types, 'a' and 'd', take six bytes.
        return type == 'A' ? 2 : type == 'l' ? 4 : 6;
    case 't':
        // 'I' is packed into 16 bits, 'i' is four single bytes, and 't' is three shorts.
        return type == 'I' ? 2 : type == 'i' ? 4 : 6;
    case 'a':
    case 'k':
        switch (type)
        {
        case 'D':
            return 10;
        case 'Q':
            return 8;
        case 'T':
            return 8;
        case 'm':
            // Nine ints of the C run-time's struct tm, which HEditDateTimeToValue copies out
            // whole.
            return 36;
        case 'q':
            return 4;
        case 's':
            return 16;
        case 'u':
            return 8;
        }
        return 0;
    case 'h':
        return 1;
    }
    return 0;
}

// Picture used where the control's own one is not known yet, as for the limits of a format string.
// Types with a fraction get at least one digit on each side of the point, integers at least one
// digit. The empty picture of the other classes makes the date functions use the locale's masks.
const char* HEditDefaultPicture(char cls, char type)
{
    if (cls == 'n' || cls == 'c')
        return (type == 'f' || type == 'd') ? "*0.0*" : "*0";
    return "";
}

// Understands two forms: up to three decimal numbers for red, green and blue, or a colour name.
// False leaves colour unchanged.
bool HEditParseColour(const char* text, size_t len, COLORREF& colour)
{
    if (len == 0)
        return false;
    if (IsDigit(text[0]))
    {
        // Components that are not given stay 0 and any non-digit separates them: "255,128" is
        // RGB(255, 128, 0).
        int rgb[3] = {0, 0, 0};
        int n = 0;
        size_t i = 0;
        while (i < len && n < 3)
        {
            while (i < len && !IsDigit(text[i]))
                ++i;
            if (i >= len)
                break;
            int digits = 0;
            unsigned value = 0;
            while (i < len && IsDigit(text[i]))
            {
                // Reducing at each digit keeps the value in a byte and prevents overflow however
                // long the run is: 300 becomes 44.
                value = (value * 10 + static_cast<unsigned>(text[i] - '0')) % 256;
                ++digits;
                ++i;
            }
            if (digits >= 20)
                return false;
            rgb[n++] = static_cast<int>(value);
        }
        colour = RGB(rgb[0], rgb[1], rgb[2]);
        return true;
    }
    // A name is recognised by the number of its letters and its first letter, without regard to
    // case: "Red" is three letters and 'r', "Blue" four and 'b', "Black" five and 'b'. Other words
    // of the same length and first letter give the same colour, and text behind the letters is
    // ignored.
    size_t run = 0;
    while (run < len && IsAlpha(text[run]))
        ++run;
    if (run == 0)
        return false;
    struct Name
    {
        unsigned char length;
        char first;
        COLORREF colour;
    };
    // The pair of length and first letter must stay unique, since the search stops at the first
    // match.
    static const Name names[] = {
        {3, 'r', RGB(255, 0, 0)},   {4, 'b', RGB(0, 0, 255)},     {4, 'c', RGB(0, 255, 255)},
        {4, 'd', RGB(0, 128, 128)}, {4, 'g', RGB(128, 128, 128)}, {5, 'b', RGB(0, 0, 0)},
        {5, 'd', RGB(128, 0, 0)},   {5, 'g', RGB(0, 255, 0)},     {5, 'l', RGB(192, 192, 192)},
        {5, 'o', RGB(128, 128, 0)}, {5, 'w', RGB(255, 255, 255)}, {6, 'd', RGB(0, 0, 128)},
        {6, 'p', RGB(128, 0, 128)}, {6, 'y', RGB(255, 255, 0)},   {7, 'd', RGB(0, 128, 0)},
        {7, 'm', RGB(255, 0, 255)},
    };
    char first = Lower(text[0]);
    for (const Name& n : names)
    {
        if (n.length == run && n.first == first)
        {
            colour = n.colour;
            return true;
        }
    }
    return false;
}

// Splits a format string into class and type, limits, colours and the remaining picture. The
// record is reset first, so nothing of an earlier format survives. The stages run from left to
// right, each moving rest forward past what it has used.
void HEditParseFormat(const char* format, HEditFormat& f)
{
    f = HEditFormat();
    char buf[256];
    // Works on a private copy: a null format counts as empty and text beyond 255 characters is
    // cut.
    std::snprintf(buf, sizeof buf, "%s", format ? format : "");
    size_t n = std::strlen(buf);
    const char* rest = buf;
    if (n > 2 && buf[0] == '%' && HEditIsValidType(buf[1], buf[2]))
    {
        f.cls = buf[1];
        f.type = buf[2];
        rest = buf + 3;
        // A second valid class and type prefix directly behind the first is skipped; the first one
        // counts.
        if (rest[0] == '%' && rest[1] && HEditIsValidType(rest[1], rest[2]))
            rest += 3;
    }
    else
    {
        // Not a format: a text control whose initial text is the whole string.
        std::memcpy(f.rest, buf, sizeof f.rest);
        return;
    }

    // Limits are looked for in these classes alone; for the others a leading '|' stays in the
    // picture. The closing '|' is required too, otherwise the text is treated as picture.
    if (std::strchr("ncdta", f.cls) && rest[0] == '|')
    {
        const char* end = std::strchr(rest + 1, '|');
        if (end)
        {
            char range[256];
            size_t len = static_cast<size_t>(end - rest - 1);
            std::memcpy(range, rest + 1, len);
            range[len] = 0;
            // An empty range "||" is removed but sets no limit flag, so the control stays
            // unbounded.
            if (len > 0)
            {
                // "0;100" gives minimum 0, maximum 100 and both flags; "5" alone gives just a
                // minimum. Anything behind a second ';' is ignored.
                char* semi = std::strchr(range, ';');
                char* maxText = nullptr;
                if (semi)
                {
                    *semi = 0;
                    maxText = semi + 1;
                    if (char* third = std::strchr(maxText, ';'))
                        *third = 0;
                }
                // Large enough for the biggest fixed layout, the 36 bytes of type 'm'. It is
                // zeroed before each limit so that text which cannot be read leaves a defined
                // value to convert.
                unsigned char value[40];
                const char* picture = HEditDefaultPicture(f.cls, f.type);
                std::memset(value, 0, sizeof value);
                // The limits stand in front of the picture, so they are read with the default one.
                // For dates this is an empty picture, which means that limits are written in the
                // field order of the locale's short date.
                HEditReadValue(value, sizeof value, f.cls, f.type, picture, range, false);
                HEditValueToDouble(&f.minimum, value, f.cls, f.type);
                f.rangeFlags |= 1;
                if (maxText && *maxText)
                {
                    std::memset(value, 0, sizeof value);
                    HEditReadValue(value, sizeof value, f.cls, f.type, picture, maxText, false);
                    HEditValueToDouble(&f.maximum, value, f.cls, f.type);
                    f.rangeFlags |= 2;
                }
            }
            rest = end + 1;
        }
    }

    // Colours come out of the picture; a bracket's section gives its colour.
    size_t o = 0;
    // Counts the ';' passed so far: "###0;[Red]-###0" leaves "###0;-###0" in rest and puts red
    // into colour2. Brackets in a third or later section are removed as well, but their colour is
    // not stored.
    int section = 0;
    for (size_t i = 0; rest[i] && o + 1 < sizeof f.rest; ++i)
    {
        char c = rest[i];
        if (c == '\\' && (rest[i + 1] == ';' || rest[i + 1] == '['))
            c = rest[++i];
        if (c == '[')
        {
            // A closed bracket leaves the picture even if its content is no known colour. Without
            // a ']' the '[' is copied like any other character.
            const char* close = std::strchr(rest + i + 1, ']');
            if (close)
            {
                COLORREF colour;
                size_t len = static_cast<size_t>(close - (rest + i + 1));
                if (HEditParseColour(rest + i + 1, len, colour))
                {
                    if (section == 0)
                    {
                        f.colour1 = colour;
                        f.colour1Set = true;
                    }
                    else if (section == 1)
                    {
                        f.colour2 = colour;
                        f.colour2Set = true;
                    }
                }
                // Stops on the ']', which the loop's own increment then passes.
                i = static_cast<size_t>(close - rest);
                continue;
            }
        }
        if (c == ';')
            ++section;
        f.rest[o++] = c;
    }
    f.rest[o] = 0;
}

// ============================================================================
// Number pictures
// ============================================================================

const char* HEditPictureSection(const char* picture, int n)
{
    if (!picture)
        return nullptr;
    // The result points into the picture and is not cut at the section's end, so whoever walks it
    // must stop at ';' as well as at the terminator.
    const char* p = picture;
    for (int i = 0; i < n; ++i)
    {
        p = std::strchr(p, ';');
        if (!p)
            return nullptr;
        ++p;
    }
    // An empty section counts as missing. For a picture like "0;" this makes HEditFormatNumber
    // write its own minus sign instead of showing a negative number with nothing.
    if (*p == 0 || *p == ';')
        return nullptr;
    return p;
}

namespace {
// The counts of HEditNumberPicture are single bytes; larger ones are held at the limit instead of
// wrapping round to a small number.
unsigned char Clamp8(int v)
{
    return static_cast<unsigned char>(v > 255 ? 255 : v);
}
// -1 means no limit, set by a '*' in that part. Real limits stop at 127 so that they cannot turn
// negative in a signed char.
signed char ClampMax(int v, bool unlimited)
{
    return unlimited ? -1 : static_cast<signed char>(v > 127 ? 127 : v);
}

// Where the parts of a section begin (after a leading bracket).
struct SectionParts
{
    const char* intPart;
    const char* fracPart; // at the '.'
    const char* expPart;
};

// Measures one section in three stretches: integer part, fraction with its point, exponent.
// "###,##0.00" gives intLength 7, intPositions 6, intZeros 1, intMax 6 and the group flag, then
// fracLength 3, fracPositions 2, fracZeros 2 and fracLiterals 1. The returned pointers lead into
// the section and let the formatter walk it again.
SectionParts AnalyseSection(const char* section, bool editing, HEditNumberPicture& p)
{
    std::memset(&p, 0, sizeof p);
    SectionParts parts{};
    const char* s = section;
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
        // These letters open the exponent only behind a digit position; in front of the digits
        // they are ordinary literal text.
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
            // The comma just switches grouping on; its place in the picture has no meaning,
            // because the formatter groups by threes itself.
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
    // While editing, several forced zeros shrink to one, so that a picture like "00000" does not
    // oblige the user to work among padding zeros.
    p.intZeros = Clamp8(editing && zeros > 1 ? 1 : zeros);
    p.intMax = ClampMax(maxDigits, unlimited);
    p.intLiterals = Clamp8(literals);

    parts.fracPart = q;
    if (*q == '.')
    {
        const char* f = q++;
        bool literalSeen = false;
        positions = zeros = maxDigits = 0;
        // The point itself is counted as the first literal. The formatter relies on it when it
        // tests for at most one literal and when it subtracts one.
        literals = 1;
        unlimited = false;
        while (*q && *q != ';')
        {
            char c = *q;
            bool digit = IsDigitChar(c);
            // Once a literal has been seen, a further digit position, '+' or ',' starts the
            // exponent. In "0.00e+00" the fraction is ".00e" and the exponent part "+00", so the
            // letter 'e' belongs to the literals of the fraction.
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
    if (p.expLength)
        p.flags |= HENP_EXPONENT;
    // Counted from the start of the section, so a skipped leading bracket is included here, unlike
    // in intLength.
    p.sectionLength = Clamp8(static_cast<int>(q - section));
    return parts;
}

// Exact decimal expansion of a finite v >= 0, rounded half up at ndig
// decimals (the run-time library's fixed-point conversion, made exact).
// digits receives the digits without leading zeros (none for zero); dec
// is the position of the decimal point relative to the first digit.
void FixedDigits(double v, int ndig, char* digits, int capacity, int& count, int& dec)
{
    // Turns the double into an exact big integer and a power of ten, prints that as text and
    // rounds the text. Rounding decimal digits avoids the errors of scaling the double itself. For
    // 0.125 at two decimals the text starts "125" with the point in front, the third digit is a 5,
    // and the result is "13" with dec 0.
    count = 0;
    dec = 0;
    digits[0] = 0;
    if (!(v > 0))
        return;
    int e2 = 0;
    // frexp gives m from 0.5 up to but not including 1, so 53 bits hold it without loss: v equals
    // mant times 2 to the power exp2 exactly.
    double m = std::frexp(v, &e2);
    unsigned long long mant = static_cast<unsigned long long>(std::ldexp(m, 53));
    int exp2 = e2 - 53;
    // Big integer in base 10^9, little endian.
    static const unsigned kBase = 1000000000u;
    // The smallest subnormal double needs about 800 decimal digits; 160 limbs of nine digits leave
    // ample room.
    unsigned limbs[160];
    int n = 0;
    limbs[n++] = static_cast<unsigned>(mant % kBase);
    limbs[n++] = static_cast<unsigned>(mant / kBase % kBase);
    limbs[n++] = static_cast<unsigned>(mant / kBase / kBase);
    while (n > 1 && limbs[n - 1] == 0)
        --n;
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
        // Up to 29 bits at a time, so that the factor fits an unsigned and a limb times the factor
        // plus the carry fits 64 bits.
        for (int k = exp2; k > 0; k -= 29)
            multiply(1u << (k < 29 ? k : 29));
    }
    else
    {
        // Dividing by 2 to the power k is the same as multiplying by 5 to the power k and moving
        // the decimal point k places, which keeps the number an integer. 5 to the 13th,
        // 1220703125, is the largest power of five that fits 32 bits.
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
    // The top limb prints without padding; the lower ones need all nine digits, or zeros inside
    // the number would vanish.
    int len = std::snprintf(text, sizeof text, "%u", limbs[n - 1]);
    for (int i = n - 2; i >= 0 && len < static_cast<int>(sizeof text) - 10; --i)
        len += std::snprintf(text + len, sizeof text - static_cast<size_t>(len), "%09u", limbs[i]);
    int point = len - decimals; // may be negative
    int keep = point + ndig;    // digits kept
    // Not even the first digit reaches the rounding place, so the result is zero: 0.001 at one
    // decimal. With keep at 0 the first digit still decides: 0.07 at one decimal rounds up to 0.1.
    if (keep < 0)
        return;
    bool roundUp = keep < len && text[keep] >= '5';
    // Two places stay free, one for the terminator and one for the digit a carry may add in front.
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
            // The digits were all nines, or there were none: a 1 goes in front and the point moves
            // right with it, as when 9.96 at one decimal becomes 10.0.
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

void HEditAnalyseNumberSection(const char* section, bool editing, HEditNumberPicture& out)
{
    AnalyseSection(section, editing, out);
}

// Chooses the picture section by sign, gets the decimal digits from FixedDigits, splits them at
// the point and lays them into the picture: integer part from right to left, fraction from left to
// right, then the exponent. The editing form has no grouping, literals or exponent. Returns the
// number of characters written; negative, if given, receives the sign for the choice of colour.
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
    // At least one integer digit and no decimals; the trailing point is not shown, because nothing
    // follows it.
    if (!picture || !*picture)
        picture = "*0.";
    // Infinity and NaN have no digits to lay out and are shown as up to twelve '#'.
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
        // A second section carries its own mark for negative numbers, so no '-' is added: with
        // "###0;(###0)", -5 shows as "(5)". The editing form drops those literals and therefore
        // needs the sign back: "-5".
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
    // Thirteen decimals are asked for when the final place is not known yet: the exponent form
    // shifts the point below, and a '*' fraction has no limit of its own. Otherwise the picture's
    // limit is also the place to round at.
    int ndig = (hasExp || a < 1e-15 || p.fracMax < 0) ? 13 : p.fracMax;
    int decexp = 0;
    // Brings huge numbers down to at most 21 integer digits so that the digit buffers below
    // suffice; decexp remembers the powers of ten taken out.
    while (a > 1e20)
    {
        a /= 1e20;
        decexp += 20;
    }
    char d[1300];
    int count = 0, dec = 0;
    // The capacity held back leaves room for the zeros that may be put in front of the digits
    // further down.
    FixedDigits(a, ndig, d, sizeof d - 140, count, dec);

    // 1.5e25 was reduced to 150000 with decexp 20, so dec is 6 and the text reads "1.5000e25",
    // with the locale's decimal separator. The exponent is dec - 1 + decexp because one digit
    // stands before the point.
    if (!useExp && count > 0 && (decexp >= 20 || dec < -14))
    {
        // Too large or too small for the picture: fixed scientific form.
        if (neg)
            out.put('-');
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
        // Number of digits the mantissa shows before the point. For 12345 in "0.00e+00" it is 1:
        // dec goes from 5 to 1, expo becomes 4, and the text is "1.23e+04".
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
        // 0.05 arrives as "5" with dec -1 and leaves as "05" with dec 0, so the split below can
        // treat all digits behind the point alike. The limit of 127 keeps the shift inside the
        // buffer.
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
    char intDigits[160];
    char fracDigits[1300];
    int intLen = dec;
    std::memcpy(intDigits, d, static_cast<size_t>(intLen));
    intDigits[intLen] = 0;
    int fracLen = count - dec;
    std::memcpy(fracDigits, d + dec, static_cast<size_t>(fracLen));
    fracDigits[fracLen] = 0;
    // Trailing zeros are dropped here and come back only where the picture has a '0' position, so
    // 2.5 gives "2.5" in "0.##" and "2.50" in "0.00".
    while (fracLen > 0 && fracDigits[fracLen - 1] == '0')
        fracDigits[--fracLen] = 0;
    // Happens for pictures with an exponent part, whose digits were fetched with thirteen
    // decimals; in the other cases FixedDigits has already stopped at fracMax.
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
                    // After "99" became "100" the leading 1 belongs to the integer part. Taking it
                    // off leaves the "00" of the fraction, and the carry goes on below.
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
    // The point is left out when nothing would follow it: no digits, no forced zeros and no
    // literal besides the point. 5 is "5" in "0.##" but "5.0" in "0.0".
    bool showPoint = p.fracLength > 0 && !(fracLen == 0 && p.fracZeros == 0 && p.fracLiterals <= 1);

    // Integer part, right to left.
    char rev[400];
    int r = 0;
    auto rput = [&](char c) {
        if (r < static_cast<int>(sizeof rev) - 1)
            rev[r++] = c;
    };
    bool group = display && (p.flags & HENP_GROUP);
    int written = 0;
    // Counts written digits and sets a separator before every fourth, seventh and so on, so
    // 1234567 becomes "1,234,567" wherever the picture has its comma.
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
        // Literals are written while this budget lasts; at zero, in the editing form, they are
        // passed over.
        int literalsLeft = display ? p.intLiterals : 0;
        int pi = p.intLength - 1;
        const char* ip = parts.intPart;
        // Goes on while a digit still has a position or a forced zero is due, so unused '#'
        // positions add nothing to the text.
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
        // Digits beyond the picture's positions are still written, since leaving them out would
        // show another number: 12345 in "##0" is "12345".
        while (di > 0)
            putDigit(intDigits[--di]);
        // Placed between the digits and the leading literals, so -5 in "R$ 0" reads "R$ -5".
        if (minus)
            rput('-');
        // Literals to the left of the last digit position used; the unused digit positions and
        // commas among them are passed over.
        while (pi >= 0 && literalsLeft > 0)
        {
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
        // One less, because showPoint has already dealt with the point.
        int literalsLeft = display ? p.fracLiterals - 1 : 0;
        int pi = 1;
        while (pi < p.fracLength && ((fi < fracLen && positionsLeft > 0) || zerosLeft > 0))
        {
            char c = fp[pi++];
            if (c == '*')
            {
                // A '*' takes all digits that are left: 3.14159 in "0.0*" puts the 1 into the '0'
                // and "4159" into the '*'.
                --positionsLeft;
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
            // Writes the exponent letter of a picture without fraction, such as "0e+00". In
            // "0.00e+00" the letter was already written as a literal of the fraction.
            for (int i = 0; i < p.expLength; ++i)
                if (!IsDigitChar(ep[i]) && ep[i] != '+')
                    tput(ep[i]);
        }
        if (expo < 0)
            tput('-');
        else if (p.flags & HENP_EXPSIGN)
            tput('+');
        char e[16];
        int elen = std::snprintf(e, sizeof e, "%d", expo < 0 ? -expo : expo);
        // Pads to the number of zeros in the exponent part: exponent 4 in "+00" is "+04".
        for (int i = elen; i < p.expZeros; ++i)
            tput('0');
        for (int i = 0; i < elen; ++i)
            tput(e[i]);
    }
    text[t] = 0;
    // A number cut at the buffer's end would read as a different value, so the whole field is
    // filled with '#'.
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

// ============================================================================
// Number reading, typing and deleting
// ============================================================================

int HEditReadNumber(const char* text, double& out)
{
    const HEditLocale& L = g_locale;
    const char dsep = L.decimalSep ? L.decimalSep : '.';
    const char tsep = L.thousandSep;
    if (!text)
        return HEREAD_EMPTY;
    // buf takes at most one character for each one of text, so this limit also guards the buffer.
    if (std::strlen(text) > 127)
        return HEREAD_INVALID;
    char buf[128];
    int n = 0;
    bool digit = false, other = false;
    for (const char* p = text; *p; ++p)
    {
        char c = *p;
        // Groups are checked by looking ahead: under a ',' decimal "1.234.567" passes and "1.2345"
        // is refused. The tests stop at the first non-digit, so they do not read past the
        // terminator. A separator other than '.' or ',' is not checked and goes through the
        // branches below.
        if (c == tsep && tsep != dsep && (tsep == '.' || tsep == ','))
        {
            // A grouping separator groups three digits; "12.5" under a ','
            // decimal is not 125.
            bool grouping =
                p > text && IsDigit(p[-1]) && IsDigit(p[1]) && IsDigit(p[2]) && IsDigit(p[3]) && !IsDigit(p[4]);
            if (!grouping)
                return HEREAD_INVALID;
            continue;
        }
        if (IsDigit(c))
        {
            buf[n++] = c;
            digit = true;
        }
        else if (c == '-')
            buf[n++] = c;
        else if (c == 'd' || c == 'D' || c == 'e' || c == 'E')
            buf[n++] = 'e';
        else if (c == dsep)
            buf[n++] = '.';
        else if (c != ' ')
            other = true;
    }
    buf[n] = 0;
    // No text or just spaces is an empty entry; a lone sign or letters without a digit are
    // invalid. With a digit present, other characters are ignored, so "R$ 12" reads as 12.
    if (!digit)
        return (n == 0 && !other) ? HEREAD_EMPTY : HEREAD_INVALID;
    char* end = nullptr;
    double v = std::strtod(buf, &end);
    // Something like "1-2" or "1.2.3" is not a number, not a partial one.
    if (end != buf + n || !std::isfinite(v))
        return HEREAD_INVALID;
    // out is written on success alone; for an empty or invalid entry the caller's number stays as
    // it was.
    out = v;
    return HEREAD_OK;
}

namespace {

// Stores a double in a number type; false when it does not fit the type.
bool StoreNumber(double x, void* value, char type)
{
    // Integer types drop the fraction towards zero before the range is checked, so 255.9 still
    // fits type 'b' as 255, while 256 does not.
    double t = std::trunc(x);
    switch (type)
    {
    case 'd':
        *static_cast<double*>(value) = x;
        return true;
    case 'f':
        if (std::fabs(x) > FLT_MAX)
            return false;
        *static_cast<float*>(value) = static_cast<float>(x);
        return true;
    case 'b':
        if (t < 0 || t > 255)
            return false;
        *static_cast<unsigned char*>(value) = static_cast<unsigned char>(t);
        return true;
    case 'h':
        if (t < -128 || t > 127)
            return false;
        *static_cast<signed char*>(value) = static_cast<signed char>(t);
        return true;
    case 's':
        if (t < -32768 || t > 32767)
            return false;
        *static_cast<short*>(value) = static_cast<short>(t);
        return true;
    case 'w':
        if (t < 0 || t > 65535)
            return false;
        *static_cast<unsigned short*>(value) = static_cast<unsigned short>(t);
        return true;
    case 'i':
    case 'l':
        if (t < -2147483648.0 || t > 2147483647.0)
            return false;
        *static_cast<int*>(value) = static_cast<int>(t);
        return true;
    case 'u':
    case 'W':
        if (t < 0 || t > 4294967295.0)
            return false;
        *static_cast<unsigned*>(value) = static_cast<unsigned>(t);
        return true;
    }
    return false;
}

// Reads through memcpy for the wider types, so the caller's buffer need not be aligned. Each of
// these types fits a double without loss. An unknown type returns false and leaves x alone.
bool LoadNumber(const void* value, char type, double& x)
{
    switch (type)
    {
    case 'd':
        std::memcpy(&x, value, 8);
        return true;
    case 'f':
    {
        float f;
        std::memcpy(&f, value, 4);
        x = f;
        return true;
    }
    case 'b':
        x = *static_cast<const unsigned char*>(value);
        return true;
    case 'h':
        x = *static_cast<const signed char*>(value);
        return true;
    case 's':
    {
        short s;
        std::memcpy(&s, value, 2);
        x = s;
        return true;
    }
    case 'w':
    {
        unsigned short s;
        std::memcpy(&s, value, 2);
        x = s;
        return true;
    }
    case 'i':
    case 'l':
    {
        int i;
        std::memcpy(&i, value, 4);
        x = i;
        return true;
    }
    case 'u':
    case 'W':
    {
        unsigned u;
        std::memcpy(&u, value, 4);
        x = u;
        return true;
    }
    }
    return false;
}

// An unknown type leaves x at 0 and so counts as false.
bool BoolValue(const void* value, char type)
{
    double x = 0;
    LoadNumber(value, type, x);
    return x != 0;
}

// True and false texts of a boolean picture.
void BoolTexts(const char* picture, char* yes, char* no, int size)
{
    if (!picture || !*picture)
        picture = "TRUE;FALSE";
    const char* semi = std::strchr(picture, ';');
    // With a single text both states look alike; HEditReadValue then reads any entry as true.
    if (!semi)
    {
        std::snprintf(yes, static_cast<size_t>(size), "%s", picture);
        std::snprintf(no, static_cast<size_t>(size), "%s", picture);
        return;
    }
    std::snprintf(yes, static_cast<size_t>(size), "%.*s", static_cast<int>(semi - picture), picture);
    // A further ';' ends the false text, so "Sim;Não;x" gives "Sim" and "Não".
    const char* end = std::strchr(semi + 1, ';');
    int len = end ? static_cast<int>(end - semi - 1) : static_cast<int>(std::strlen(semi + 1));
    std::snprintf(no, static_cast<size_t>(size), "%.*s", len, semi + 1);
}

// The text grows by one and the room is not checked here: callers make sure beforehand that the
// length plus 2 does not exceed the buffer size.
void Insert(char* text, int at, char c)
{
    size_t len = std::strlen(text);
    std::memmove(text + at + 1, text + at, len - static_cast<size_t>(at) + 1);
    text[at] = c;
}
void Remove(char* text, int at)
{
    size_t len = std::strlen(text);
    std::memmove(text + at, text + at + 1, len - static_cast<size_t>(at));
}
// strchr finds the terminator when asked for 0, hence the test of c: a zero character is reported
// as not found.
int Find(const char* text, char c, int from = 0)
{
    const char* p = std::strchr(text + from, c);
    return p && c ? static_cast<int>(p - text) : -1;
}

// Typing follows the first section even for a negative number, whose minus sign is handled apart
// from the picture.
void EditPicture(const char* picture, HEditNumberPicture& p)
{
    AnalyseSection(picture && *picture ? picture : "*0.", true, p);
}

// Deletes the character at the caret. Returns -1 when there is none, 0 when it was removed and the
// caret stays, 1 when the caret has to pass the position.
int DeleteNumber(const HEditNumberPicture& p, char* text, int caret, HEditEdit& res)
{
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    char c = text[caret];
    if (!c)
        return -1;
    // The separator is passed, not removed: without it the decimals would join the integer part
    // and 12.50 would become 1250.
    if (c == dsep)
    {
        res.advance = 1;
        return 1;
    }
    if (c == '-')
    {
        Remove(text, caret);
        res.changed = 1;
        return 0;
    }
    if (IsDigit(c))
    {
        int point = Find(text, dsep);
        if (point < 0 || caret < point)
        {
            int intDigits = 0;
            for (int i = 0; text[i] && (point < 0 || i < point); ++i)
                if (IsDigit(text[i]))
                    ++intDigits;
            // A digit the picture forces is set to zero instead of removed. With "##0.00",
            // deleting the 5 of "5.25" gives "0.25"; deleting the first 2 gives "5.05" through the
            // branch below.
            if (intDigits <= p.intZeros)
            {
                text[caret] = '0';
                res.advance = 1;
                res.changed = 1;
                return 1;
            }
        }
        else if (caret - point - 1 < p.fracZeros)
        {
            text[caret] = '0';
            res.advance = 1;
            res.changed = 1;
            return 1;
        }
    }
    Remove(text, caret);
    res.changed = 1;
    return 0;
}

// Applies one typed character to the edit text in overwrite manner. Returns 0 when the key is
// accepted and 1 when it is refused; res tells how far the caret moves and whether the text
// changed.
int TypeNumber(const char* picture, char* text, int size, int caret, char ch, HEditEdit& res, bool insertDigits)
{
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    HEditNumberPicture p;
    EditPicture(picture, p);
    int len = static_cast<int>(std::strlen(text));
    if (ch != '-' && caret < len && text[caret] == '-')
    {
        Remove(text, caret);
        res.changed = 1;
        --len;
    }
    if (ch == '-')
    {
        // A minus is taken at the very start alone; if one stands there already, the caret just
        // steps over it.
        if (caret != 0)
            return 1;
        if (text[0] != '-')
        {
            if (len + 2 > size)
                return 1;
            Insert(text, 0, '-');
            res.changed = 1;
        }
        res.advance = 1;
        return 0;
    }
    // The space bar works like the delete key.
    if (ch == ' ')
    {
        int r = DeleteNumber(p, text, caret, res);
        return r < 0 ? 1 : 0;
    }
    if (ch == dsep || ch == ',' || ch == '.')
    {
        // With a point ahead, the key clears the integer digits from the caret to the point and
        // moves behind it: in "1234.56" with the caret after the 1 it leaves "1.56", ready for
        // decimals. Both '.' and ',' do this, whichever the locale uses.
        int point = Find(text, dsep, caret);
        if (point >= 0)
        {
            int c = caret;
            int guard = 256;
            while (text[c] && text[c] != dsep && guard-- > 0)
            {
                HEditEdit step;
                // A removed digit brings the next one to the same index; c moves on only past a
                // forced zero or another character that stayed.
                if (DeleteNumber(p, text, c, step) == 1)
                    ++c;
                res.changed |= step.changed;
            }
            res.advance = c + 1 - caret;
            return 0;
        }
        if (Find(text, dsep) < 0 && p.fracLength > 0)
        {
            if (caret == len)
            {
                if (len + 2 > size)
                    return 1;
                // The point is written as the locale's decimal separator
                // whichever key led to it, so that reading it back is exact.
                text[len] = dsep;
                text[len + 1] = 0;
                res.advance = 1;
                res.changed = 1;
                return 0;
            }
            int r = DeleteNumber(p, text, caret, res);
            return r < 0 ? 1 : 0;
        }
        return 1;
    }
    if (IsDigit(ch))
    {
        if (insertDigits && caret < len && IsDigit(text[caret]))
        {
            // Typed over a selection: the digit takes the selection's place
            // and the digits behind it stay.
            int point = Find(text, dsep);
            int fracMax = p.fracMax < 0 ? 13 : p.fracMax;
            // An unlimited part still gets a bound: 13 decimals, and before the point what is left
            // of 127 digits.
            int intMax = p.intMax < 0 ? 127 - fracMax : p.intMax;
            int digits = 0;
            bool inFraction = point >= 0 && caret > point;
            for (int i = inFraction ? point + 1 : 0; text[i] && (inFraction || point < 0 || i < point); ++i)
                if (IsDigit(text[i]))
                    ++digits;
            if (digits >= (inFraction ? fracMax : intMax) || len + 2 > size)
                return 1;
            Insert(text, caret, ch);
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        // Without a replaced selection a digit overwrites the one under the caret, so the number
        // of digits does not grow and needs no check.
        if (caret < len && IsDigit(text[caret]))
        {
            text[caret] = ch;
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        int point = Find(text, dsep);
        int intDigits = 0;
        for (int i = 0; text[i] && (point < 0 || i < point); ++i)
            if (IsDigit(text[i]))
                ++intDigits;
        int fracMax = p.fracMax < 0 ? 13 : p.fracMax;
        int intMax = p.intMax < 0 ? 127 - fracMax : p.intMax;
        if (caret == len)
        {
            // At the end of the text the digit joins the fraction if there is a point, otherwise
            // the integer part, and the limit of that part applies.
            bool ok = point >= 0 ? (caret - point - 1 < fracMax) : (intDigits < intMax);
            if (!ok || len + 2 > size)
                return 1;
            text[len] = ch;
            text[len + 1] = 0;
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        if (text[caret] == dsep)
        {
            // In front of the point the digit extends the integer part while that has room. When
            // it is full, the digit goes over the point: a 9 typed in "123.45" before the point
            // under "##0.00" gives "123.95", and the caret moves by two.
            if (intDigits < intMax)
            {
                if (len + 2 > size)
                    return 1;
                Insert(text, caret, ch);
                res.advance = 1;
                res.changed = 1;
                return 0;
            }
            if (fracMax == 0 || p.fracPositions == 0)
                return 1;
            if (IsDigit(text[caret + 1]))
            {
                text[caret + 1] = ch;
            }
            else
            {
                if (len + 2 > size)
                    return 1;
                Insert(text, caret + 1, ch);
            }
            res.advance = 2;
            res.changed = 1;
            return 0;
        }
        return 1;
    }
    return 1;
}

// ---- Fixed point (class 'z') --------------------------------------------------
void RelayoutFixed(const HEditNumberPicture& p, char* text)
{
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    bool neg = false;
    char digits[160];
    int n = 0;
    bool hadPoint = Find(text, dsep) >= 0;
    for (const char* q = text; *q && n < 150; ++q)
    {
        if (*q == '-')
            neg = true;
        else if (IsDigit(*q))
            digits[n++] = *q;
    }
    digits[n] = 0;
    // A text without a point is taken as whole digits and gets none added.
    int fz = hadPoint ? p.fracZeros : 0;
    int iz = p.intZeros;
    while (n < fz + iz)
    {
        std::memmove(digits + 1, digits, static_cast<size_t>(n) + 1);
        digits[0] = '0';
        ++n;
    }
    int o = 0;
    if (neg)
        text[o++] = '-';
    for (int i = 0; i < n; ++i)
    {
        if (hadPoint && i == n - fz)
            text[o++] = dsep;
        text[o++] = digits[i];
    }
    text[o] = 0;
}

// Removing a digit lets the digits on its left move towards the point. The return values are those
// of DeleteNumber.
int DeleteFixed(const HEditNumberPicture& p, char* text, int caret, HEditEdit& res)
{
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    char c = text[caret];
    if (!c)
        return -1;
    if (c == dsep)
    {
        res.advance = 1;
        return 1;
    }
    int before = static_cast<int>(std::strlen(text));
    Remove(text, caret);
    if (c != '-')
        RelayoutFixed(p, text);
    res.changed = 1;
    // Keeps the caret in front of the same following character: if padding restored the length, it
    // moves one to the right; if the text got shorter, it stays.
    res.advance = static_cast<int>(std::strlen(text)) - before + 1;
    return 0;
}

// Digits enter as on an adding machine, pushing the others left through a point whose distance
// from the end stays fixed. There is no decimal key; '-' and '+' set and clear the sign from any
// caret position.
int TypeFixed(const char* picture, char* text, int size, int caret, char ch, HEditEdit& res)
{
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    HEditNumberPicture p;
    EditPicture(picture, p);
    int len = static_cast<int>(std::strlen(text));
    if (ch == '-')
    {
        if (text[0] != '-')
        {
            if (len + 2 > size)
                return 1;
            Insert(text, 0, '-');
            res.changed = 1;
            res.advance = 1;
        }
        return 0;
    }
    if (ch == '+')
    {
        if (text[0] == '-')
        {
            Remove(text, 0);
            res.changed = 1;
            // Everything moved left by one when the sign went, and so does the caret unless it is
            // at the start.
            res.advance = caret > 0 ? -1 : 0;
        }
        return 0;
    }
    if (!IsDigit(ch) || len + 2 > size)
        return 1;
    Insert(text, caret, ch);
    int advance = 1;
    int point = Find(text, dsep);
    int newLen = len + 1;
    // "0.15" with a 2 typed at the end is "0.152" for a moment; moving the point one place right
    // gives "01.52", and dropping the spare zero below gives "1.52". A digit typed before the
    // point needs no move.
    if (point >= 0 && point < caret && point < newLen - 1)
    {
        Remove(text, point);
        Insert(text, point + 1, dsep);
    }
    // Drop a leading zero the integer part no longer needs.
    int start = text[0] == '-' ? 1 : 0;
    point = Find(text, dsep);
    int intLen = (point >= 0 ? point : static_cast<int>(std::strlen(text))) - start;
    if (intLen > p.intZeros && intLen > 1 && text[start] == '0')
    {
        Remove(text, start);
        // The removed zero stood to the left of the caret, which therefore moves one less.
        --advance;
    }
    res.advance = advance;
    res.changed = 1;
    return 0;
}

// ---- Scientific (class 'i') ---------------------------------------------------
bool IsExpLetter(char c)
{
    return c == 'd' || c == 'D' || c == 'e' || c == 'E';
}

// Guards the shape of the text rather than the picture: one point at most and not behind the
// exponent letter, one letter, and a sign at the start or straight after the letter. Keys are
// inserted, not overwritten, except letter on letter and sign on sign. The number of digits is
// bounded by the buffer alone.
int TypeScientific(char* text, int size, int caret, char ch, HEditEdit& res)
{
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    int len = static_cast<int>(std::strlen(text));
    int expAt = -1;
    for (int i = 0; i < len; ++i)
        if (IsExpLetter(text[i]))
        {
            expAt = i;
            break;
        }
    int point = Find(text, dsep);
    auto insert = [&](int at, char c) {
        if (len + 2 > size)
            return 1;
        Insert(text, at, c);
        res.changed = 1;
        res.advance = at - caret + 1;
        return 0;
    };
    // A space may stand anywhere, since HEditReadNumber drops spaces.
    if (IsDigit(ch) || ch == ' ')
        return insert(caret, ch);
    if (ch == dsep || ch == '.' || ch == ',')
    {
        if (point >= 0 || (expAt >= 0 && caret > expAt))
            return 1;
        return insert(caret, dsep);
    }
    if (IsExpLetter(ch))
    {
        if (caret < len && IsExpLetter(text[caret]))
        {
            text[caret] = ch;
            res.changed = 1;
            res.advance = 1;
            return 0;
        }
        // A second exponent letter is refused, and so is one in front of the decimal point, which
        // would leave the point inside the exponent.
        if (expAt >= 0 || (point >= 0 && caret <= point))
            return 1;
        return insert(caret, ch);
    }
    if (ch == '+' || ch == '-')
    {
        if (caret < len && (text[caret] == '+' || text[caret] == '-'))
        {
            text[caret] = ch;
            res.changed = 1;
            res.advance = 1;
            return 0;
        }
        if (caret == 0)
            return insert(0, ch);
        if (expAt >= 0 && caret == expAt + 1 && text[expAt + 1] != '+' && text[expAt + 1] != '-')
        {
            bool digitBefore = false;
            for (int i = expAt + 1; i < caret; ++i)
                if (IsDigit(text[i]))
                    digitBefore = true;
            if (!digitBefore)
                return insert(caret, ch);
        }
        return 1;
    }
    return 1;
}

int DeleteScientific(char* text, int caret, HEditEdit& res)
{
    char c = text[caret];
    if (!c)
        return -1;
    // With a sign behind it the letter is passed, not removed: "1e+05" would turn into "1+05",
    // which is no number.
    if (IsExpLetter(c) && (text[caret + 1] == '+' || text[caret + 1] == '-'))
    {
        res.advance = 1;
        return 1;
    }
    Remove(text, caret);
    res.changed = 1;
    return 0;
}

// ---- Masks (class 'm') ---------------------------------------------------------
bool IsPlaceholder(char c)
{
    return c == '#' || c == '@' || c == '&' || c == '!' || c == '*';
}
// What an unfilled position shows: '_' for a digit, '-' for punctuation, a space for the others.
char PlaceholderChar(char c)
{
    return c == '#' ? '_' : c == '!' ? '-' : ' ';
}
bool Accepts(char placeholder, char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    switch (placeholder)
    {
    case '#':
        return IsDigit(c);
    case '@':
        // Codes from 0xC0 up are the accented letters of code page 1252, which isalpha does not
        // report in the plain "C" locale.
        return IsAlpha(c) || u >= 0xC0;
    case '&':
        return IsAlpha(c) || IsDigit(c) || u >= 0xC0;
    case '!':
        return std::ispunct(u) != 0;
    case '*':
        return u >= 0x20 && u != 0x7F;
    }
    return false;
}

// One shown position of a mask picture: a placeholder or a literal.
struct MaskCell
{
    char ch;
    bool placeholder;
};
// Splits the picture into one cell for each shown character, so a cell's index is also its index
// in the edit text; typing, deleting and reading rely on this. Brackets take no cell, and a
// backslash makes the next character a literal: "\\#" shows a '#'.
int MaskCells(const char* picture, MaskCell* cells, int capacity)
{
    int n = 0;
    for (const char* p = picture ? picture : ""; *p && n < capacity; ++p)
    {
        if (*p == '[')
        {
            if (const char* close = std::strchr(p, ']'))
            {
                p = close;
                continue;
            }
        }
        if (*p == '\\' && p[1])
        {
            cells[n++] = {*++p, false};
            continue;
        }
        cells[n++] = {*p, IsPlaceholder(*p)};
    }
    return n;
}

// Pours the value's characters into the placeholders. The display form skips characters a
// placeholder cannot take, so "12-34" in "##.##" shows "12.34". The editing form stops at the
// first misfit and leaves the rest blank: "12.__".
int FormatMask(const char* value, const char* picture, char* outBuf, int size, bool editing)
{
    Out out(outBuf, size);
    MaskCell cells[256];
    int n = MaskCells(picture, cells, 256);
    const char* v = value ? value : "";
    bool ended = false;
    for (int i = 0; i < n; ++i)
    {
        if (cells[i].placeholder)
        {
            if (!editing)
            {
                while (*v && !Accepts(cells[i].ch, *v))
                    ++v;
            }
            else if (*v && !Accepts(cells[i].ch, *v))
            {
                ended = true;
            }
            if (*v && !ended)
                out.put(*v++);
            else
                out.put(PlaceholderChar(cells[i].ch));
        }
        else
        {
            out.put(cells[i].ch);
            // A value may hold the literals itself; a matching one is used up here and does not
            // disturb the next placeholder.
            if (*v == cells[i].ch)
                ++v;
        }
    }
    return out.len;
}

// Keeps the characters at placeholder positions and drops the literals. Unfilled positions go into
// the value with their filler, so "12.3_" is stored as "123_".
void ReadMask(const char* text, const char* picture, char* value, int size)
{
    Out out(value, size);
    MaskCell cells[256];
    int n = MaskCells(picture, cells, 256);
    int len = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n && i < len; ++i)
        if (cells[i].placeholder)
            out.put(text[i]);
}

// Puts the key into the next placeholder at or behind the caret. In "##/##" with the caret at 2, a
// 5 lands at index 3 and the caret moves by two, while typing the '/' itself just steps over it.
int TypeMask(const char* picture, char* text, int caret, char ch, HEditEdit& res)
{
    MaskCell cells[256];
    int n = MaskCells(picture, cells, 256);
    int len = static_cast<int>(std::strlen(text));
    for (int i = caret; i < n && i < len; ++i)
    {
        if (!cells[i].placeholder)
        {
            if (cells[i].ch == ch)
            {
                res.advance = i + 1 - caret;
                return 0;
            }
            continue;
        }
        // The nearest placeholder decides; later ones that would take the character are not tried.
        if (!Accepts(cells[i].ch, ch))
            return 1;
        text[i] = ch;
        res.advance = i + 1 - caret;
        res.changed = 1;
        return 0;
    }
    return 1;
}

int DeleteMask(const char* picture, char* text, int caret, HEditEdit& res)
{
    MaskCell cells[256];
    int n = MaskCells(picture, cells, 256);
    if (caret >= n || !text[caret])
        return -1;
    // Nothing is removed: the caret passes the cleared position.
    res.advance = 1;
    if (!cells[caret].placeholder)
        return 1;
    text[caret] = PlaceholderChar(cells[caret].ch);
    res.changed = 1;
    return 1;
}

} // namespace

// ============================================================================
// Dates and times
// ============================================================================

long HEditJulianDay(int year, int month, int day)
{
    // The calendar has no year 0, so it stands for "no year" here. 1992 is a leap year, which
    // makes 29 February without a year a real day.
    if (year == 0)
        year = 1992;
    // 1 BC is -1 to the callers but must count as 0 for the arithmetic; HEditFromJulianDay undoes
    // this at its end.
    if (year < 0)
        ++year;
    int y, m;
    // January and February count as the last months of the year before, so the leap day falls at
    // the end of the counted year and needs no special case.
    if (month <= 2)
    {
        y = year - 1;
        m = month + 13;
    }
    else
    {
        y = year;
        m = month + 1;
    }
    // For 30 December 1899, y is 1899 and m is 13: 30 + 1720995 + 397 + 693609 = 2415031. The
    // century correction below takes off 12 and gives 2415019, the day that the day numbers count
    // from.
    long jdn = day + 1720995L + static_cast<long>(std::floor(30.6001 * m)) + static_cast<long>(std::floor(365.25 * y));
    // 588829 is 15 October 1582 in this scheme (1582 * 372 + 10 * 31 + 15), the first day of the
    // Gregorian calendar. Earlier dates stay in the Julian calendar.
    if (static_cast<long>(year) * 372 + month * 31 + day >= 588829)
    {
        long a = static_cast<long>(std::floor(0.01 * y));
        jdn += 2 - a + static_cast<long>(std::floor(0.25 * a));
    }
    return jdn;
}

void HEditFromJulianDay(long jdn, int& year, int& month, int& day)
{
    long j = jdn;
    // 2299160 is the last day of the Julian calendar; later days get the century correction added
    // back before the year is worked out.
    if (j > 2299160)
    {
        long alpha = static_cast<long>(std::floor(((j - 1867216) - 0.25) / 36524.25));
        j += 1 + alpha - static_cast<long>(std::floor(0.25 * alpha));
    }
    // volatile makes the compiler store each step as a float, so the result does not depend on
    // wider precision kept in registers. Changing the precision here can change which year a day
    // near a year's end falls in.
    volatile float diff = static_cast<float>(j - 2438346) - 122.1f;
    volatile float years = diff / 365.25f;
    volatile float cf = 6680.0f + years;
    long c = static_cast<long>(std::floor(static_cast<double>(cf)));
    long d = 365 * c + static_cast<long>(std::floor(0.25 * c));
    long e = static_cast<long>(std::floor((j + 1524 - d) / 30.6001));
    day = static_cast<int>(j + 1524 - d - static_cast<long>(std::floor(30.6001 * e)));
    month = static_cast<int>(e - 1);
    // Undoes the counting of January and February as months 13 and 14 of the year before.
    if (month > 12)
        month = static_cast<int>(e - 13);
    year = static_cast<int>(month > 2 ? c - 4716 : c - 4715);
    if (year <= 0)
        --year;
}

namespace {
long MsOfDay(const HEditDateTime& dt)
{
    return ((dt.hour * 3600L + dt.minute * 60L + dt.second) * 1000L + dt.milliseconds);
}
// Expects 0 to 86399999; callers reduce or carry larger amounts first, as an hour of 24 would not
// be rejected here.
void SetMsOfDay(HEditDateTime& dt, long ms)
{
    dt.hour = static_cast<unsigned char>(ms / 3600000);
    dt.minute = static_cast<unsigned char>(ms / 60000 % 60);
    dt.second = static_cast<unsigned char>(ms / 1000 % 60);
    dt.milliseconds = static_cast<unsigned short>(ms % 1000);
}
void SetDate(HEditDateTime& dt, long jdn)
{
    int y, m, d;
    HEditFromJulianDay(jdn, y, m, d);
    dt.year = static_cast<short>(y);
    dt.month = static_cast<unsigned char>(m);
    dt.day = static_cast<unsigned char>(d);
}
// Get and Put copy bytes at an offset, so a caller's record needs no alignment and no matching
// struct.
template <typename T>
T Get(const void* p, int offset)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
    return v;
}
template <typename T>
void Put(void* p, int offset, T v)
{
    std::memcpy(static_cast<char*>(p) + offset, &v, sizeof v);
}
} // namespace

// Whole days since 30 December 1899 with the time as fraction: noon on 1 January 1900 is 2.5. A
// time without a date always gets the same whole part, so two such times still compare correctly
// by their fractions.
double HEditDateTimeToDayNumber(const HEditDateTime& dt)
{
    return static_cast<double>(HEditJulianDay(dt.year, dt.month, dt.day) - 2415019L) + MsOfDay(dt) / 86400000.0;
}

void HEditDayNumberToDateTime(double dn, HEditDateTime& dt)
{
    dt = HEditDateTime{};
    // floor, not truncation, keeps the time positive before the starting day: -0.25 is day -1 at
    // 18:00.
    double whole = std::floor(dn);
    long jdn = static_cast<long>(whole) + 2415019L;
    long ms = static_cast<long>((dn - whole) * 86400000.0 + 0.5);
    // Rounding to the millisecond can reach a full day, as for a time within half a millisecond of
    // midnight; it is then 0:00 of the next day.
    if (ms >= 86400000L)
    {
        ms -= 86400000L;
        ++jdn;
    }
    SetDate(dt, jdn);
    SetMsOfDay(dt, ms);
}

// Unpacks each storage layout into the common record. Fields the layout lacks stay 0, which a
// date-only or time-only control expects. False for a null value, an unknown type or a moment that
// cannot be converted. HEditDateTimeToValue is the inverse and must keep the same offsets.
bool HEditValueToDateTime(const void* v, char type, HEditDateTime& dt)
{
    dt = HEditDateTime{};
    if (!v)
        return false;
    switch (type)
    {
    case 'A':
    {
        // Seven bits of years since 1980, four of month, five of day: 15 March 2024 is 44 + 3 *
        // 128 + 15 * 2048 = 31148.
        unsigned short w = Get<unsigned short>(v, 0);
        dt.year = static_cast<short>((w & 0x7F) + 1980);
        dt.month = static_cast<unsigned char>((w >> 7) & 0x0F);
        dt.day = static_cast<unsigned char>(w >> 11);
        return true;
    }
    case 'a':
        dt.day = Get<unsigned char>(v, 0);
        dt.month = Get<unsigned char>(v, 1);
        dt.year = Get<short>(v, 2);
        return true;
    case 'd':
        dt.year = Get<short>(v, 0);
        dt.month = static_cast<unsigned char>(Get<short>(v, 2));
        dt.day = static_cast<unsigned char>(Get<short>(v, 4));
        return true;
    case 'l':
    {
        // The decimal digits read yyyymmdd: 20240315 is 2024, 3 and 15.
        int x = Get<int>(v, 0);
        dt.year = static_cast<short>(x / 10000);
        dt.month = static_cast<unsigned char>(x / 100 % 100);
        dt.day = static_cast<unsigned char>(x % 100);
        return true;
    }
    case 'I':
    {
        // Five bits of hour, six of minute and five of seconds halved, so this type holds even
        // seconds alone.
        unsigned short w = Get<unsigned short>(v, 0);
        dt.hour = static_cast<unsigned char>(w & 0x1F);
        dt.minute = static_cast<unsigned char>((w >> 5) & 0x3F);
        dt.second = static_cast<unsigned char>((w >> 11) * 2);
        return true;
    }
    case 'i':
        dt.hour = Get<unsigned char>(v, 0);
        dt.minute = Get<unsigned char>(v, 1);
        dt.second = Get<unsigned char>(v, 2);
        // The fourth byte counts hundredths of a second.
        dt.milliseconds = static_cast<unsigned short>(Get<unsigned char>(v, 3) * 10);
        return true;
    case 't':
        dt.hour = static_cast<unsigned char>(Get<short>(v, 0));
        dt.minute = static_cast<unsigned char>(Get<short>(v, 2));
        dt.second = static_cast<unsigned char>(Get<short>(v, 4));
        return true;
    case 'D':
        std::memcpy(&dt, v, sizeof dt);
        return true;
    case 'Q':
        // Day 0 of types 'Q' and 'q' is 1 January 1900, two days after the day 0 of
        // HEditDateTimeToDayNumber, hence 2415021 and not 2415019. The second half holds
        // milliseconds of the day for 'Q' and minutes for 'q'; the remainder keeps it within one
        // day.
        SetDate(dt, Get<int>(v, 0) + 2415021L);
        SetMsOfDay(dt, static_cast<long>(Get<unsigned>(v, 4) % 86400000u));
        return true;
    case 'q':
        SetDate(dt, Get<unsigned short>(v, 0) + 2415021L);
        SetMsOfDay(dt, (Get<unsigned short>(v, 2) % 1440) * 60000L);
        return true;
    case 's':
        dt.year = Get<short>(v, 0);
        dt.month = static_cast<unsigned char>(Get<short>(v, 2));
        dt.day = static_cast<unsigned char>(Get<short>(v, 4));
        dt.hour = static_cast<unsigned char>(Get<short>(v, 6));
        dt.minute = static_cast<unsigned char>(Get<short>(v, 8));
        dt.second = static_cast<unsigned char>(Get<short>(v, 10));
        dt.milliseconds = Get<unsigned short>(v, 12);
        return true;
    case 'T':
    {
        // Seconds since 1970, shown in the machine's local time. The run-time returns null for
        // times out of its range.
        __time64_t t = Get<long long>(v, 0);
        struct tm* tm = _localtime64(&t);
        if (!tm)
            return false;
        dt.year = static_cast<short>(tm->tm_year + 1900);
        dt.month = static_cast<unsigned char>(tm->tm_mon + 1);
        dt.day = static_cast<unsigned char>(tm->tm_mday);
        dt.hour = static_cast<unsigned char>(tm->tm_hour);
        dt.minute = static_cast<unsigned char>(tm->tm_min);
        // A leap second, reported as 60, becomes 0 so that the record stays within 0 to 59.
        dt.second = static_cast<unsigned char>(tm->tm_sec % 60);
        return true;
    }
    case 'm':
    {
        struct tm tm;
        std::memcpy(&tm, v, sizeof tm);
        dt.year = static_cast<short>(tm.tm_year + 1900);
        dt.month = static_cast<unsigned char>(tm.tm_mon + 1);
        dt.day = static_cast<unsigned char>(tm.tm_mday);
        dt.hour = static_cast<unsigned char>(tm.tm_hour);
        dt.minute = static_cast<unsigned char>(tm.tm_min);
        dt.second = static_cast<unsigned char>(tm.tm_sec % 60);
        return true;
    }
    case 'u':
    {
        double dn = Get<double>(v, 0);
        if (!std::isfinite(dn))
            return false;
        HEditDayNumberToDateTime(dn, dt);
        return true;
    }
    }
    return false;
}

// Packs the common record into a storage layout. Except where noted the fields are stored
// unchecked, so impossible dates have to be caught before, by HEditCorrectDate or a validation
// callback. Fields the layout lacks are dropped.
bool HEditDateTimeToValue(const HEditDateTime& dt, void* v, char type)
{
    if (!v)
        return false;
    switch (type)
    {
    case 'A':
    {
        int y = dt.year - 1980;
        // Seven bits reach from 1980 to 2107; a year outside would wrap round to another one.
        if (y < 0 || y > 127)
            return false;
        Put<unsigned short>(v, 0, static_cast<unsigned short>(y | (dt.month & 0x0F) << 7 | (dt.day & 0x1F) << 11));
        return true;
    }
    case 'a':
        Put<unsigned char>(v, 0, dt.day);
        Put<unsigned char>(v, 1, dt.month);
        Put<short>(v, 2, dt.year);
        Put<short>(v, 4, 0);
        return true;
    case 'd':
        Put<short>(v, 0, dt.year);
        Put<short>(v, 2, dt.month);
        Put<short>(v, 4, dt.day);
        return true;
    case 'l':
        Put<int>(v, 0, dt.year * 10000 + dt.month * 100 + dt.day);
        return true;
    case 'I':
        Put<unsigned short>(
            v, 0,
            static_cast<unsigned short>((dt.hour & 0x1F) | (dt.minute & 0x3F) << 5 | ((dt.second / 2) & 0x1F) << 11));
        return true;
    case 'i':
        Put<unsigned char>(v, 0, dt.hour);
        Put<unsigned char>(v, 1, dt.minute);
        Put<unsigned char>(v, 2, dt.second);
        Put<unsigned char>(v, 3, static_cast<unsigned char>(dt.milliseconds / 10));
        return true;
    case 't':
        Put<short>(v, 0, dt.hour);
        Put<short>(v, 2, dt.minute);
        Put<short>(v, 4, dt.second);
        return true;
    case 'D':
        std::memcpy(v, &dt, sizeof dt);
        return true;
    case 'Q':
        Put<int>(v, 0, static_cast<int>(HEditJulianDay(dt.year, dt.month, dt.day) - 2415021L));
        Put<unsigned>(v, 4, static_cast<unsigned>(MsOfDay(dt)));
        return true;
    case 'q':
        Put<unsigned short>(v, 0, static_cast<unsigned short>(HEditJulianDay(dt.year, dt.month, dt.day) - 2415021L));
        Put<unsigned short>(v, 2, static_cast<unsigned short>(MsOfDay(dt) / 60000));
        return true;
    case 's':
        Put<short>(v, 0, dt.year);
        Put<short>(v, 2, dt.month);
        Put<short>(v, 4, dt.day);
        Put<short>(v, 6, dt.hour);
        Put<short>(v, 8, dt.minute);
        Put<short>(v, 10, dt.second);
        Put<unsigned short>(v, 12, dt.milliseconds);
        Put<short>(v, 14, 0);
        return true;
    case 'T':
    case 'm':
    {
        struct tm tm = {};
        tm.tm_year = dt.year > 1900 ? dt.year - 1900 : dt.year;
        tm.tm_mon = dt.month - 1;
        tm.tm_mday = dt.day;
        tm.tm_hour = dt.hour;
        tm.tm_min = dt.minute;
        tm.tm_sec = dt.second;
        // -1 lets the run-time decide whether daylight saving applies on that date; a fixed 0
        // would shift summer times by the daylight saving offset.
        tm.tm_isdst = -1;
        // _mktime64 also puts the fields in order and fills in the day of the week and of the
        // year, so the record copied out for type 'm' is complete. -1 means the moment cannot be
        // expressed.
        __time64_t t = _mktime64(&tm);
        if (t == -1)
            return false;
        if (type == 'T')
            Put<long long>(v, 0, static_cast<long long>(t));
        else
            std::memcpy(v, &tm, sizeof tm);
        return true;
    }
    case 'u':
        Put<double>(v, 0, HEditDateTimeToDayNumber(dt));
        return true;
    }
    return false;
}

// Makes the mask used for typing. The order and width of the fields come from the locale's masks,
// the picture only says which fields appear. With a short date of "dd/mm/yyyy", "dddd, d mmmm
// yyyy" gives "dd/mm/yyyy" and "mm/yyyy" gives "mm/yyyy". Formatting, parsing, correcting and
// typing all call it with the same arguments so that their positions agree.
void HEditBuildEditMask(const char* picture, bool date, bool time, char* outBuf, int size)
{
    const HEditLocale& L = g_locale;
    Out out(outBuf, size);
    const char* shortDate = L.shortDate[0] ? L.shortDate : "mm/dd/yyyy";
    const char* timeMask = L.timeMask[0] ? L.timeMask : "h:mm:ss ap";
    if (!picture || !*picture || *picture == ';')
    {
        if (date)
            out.puts(shortDate);
        if (date && time)
            out.put(' ');
        if (time)
            out.puts(timeMask);
        return;
    }
    char pic[256];
    int n = 0;
    // Looks at the first section alone, in lower case so that the searches below need one
    // spelling.
    for (const char* p = picture; *p && *p != ';' && n < 255; ++p)
        pic[n++] = Lower(*p);
    pic[n] = 0;
    const char* firstH = std::strchr(pic, 'h');
    const char* firstM = std::strchr(pic, 'm');
    if (date)
    {
        bool keepDay = std::strchr(pic, 'd') != nullptr;
        // In a picture with date and time an 'm' behind the first 'h' means minutes, so it is no
        // reason to keep the month.
        bool keepMonth = firstM && !(time && firstH && firstH < firstM);
        bool keepYear = std::strchr(pic, 'y') != nullptr;
        // A picture asking for four year digits gets them even if the locale's short date has two:
        // each 'y' is written twice.
        bool doubleYear = std::strstr(pic, "yyyy") && !std::strstr(shortDate, "yyyy");
        bool dropped = false;
        int start = out.len;
        for (const char* s = shortDate; *s;)
        {
            char c = *s;
            if (c == 'd' || c == 'm' || c == 'y')
            {
                int run = 0;
                while (s[run] == c)
                    ++run;
                bool keep = c == 'd' ? keepDay : c == 'm' ? keepMonth : keepYear;
                if (keep)
                {
                    for (int i = 0; i < run; ++i)
                    {
                        out.put(c);
                        if (c == 'y' && doubleYear)
                            out.put(c);
                    }
                }
                else
                {
                    dropped = true;
                }
                s += run;
                continue;
            }
            if (c == '/')
            {
                // Drops the separator that belonged to a dropped field, or that would open the
                // mask. One left at the end, as when the year is dropped from "dd/mm/yyyy", is
                // taken off after the loop.
                if (dropped || out.len == start)
                {
                    dropped = false; // the separator of a dropped field
                }
                else
                {
                    out.put('/');
                }
                ++s;
                continue;
            }
            out.put(c);
            ++s;
        }
        if (out.len > start && out.buf[out.len - 1] == '/')
            out.buf[--out.len] = 0;
        if (time && out.len > start)
            out.put(' ');
    }
    if (time)
    {
        bool keepHour = firstH != nullptr;
        bool keepMinute;
        // With a date in front, the first "mm" may be the month, so minutes are looked for behind
        // the hour.
        if (date && firstH)
            keepMinute = std::strstr(firstH, "mm") != nullptr;
        else
            keepMinute = std::strstr(pic, "mm") != nullptr;
        bool keepSecond = std::strstr(pic, "ss") != nullptr;
        char last = 0; // last field written
        for (const char* s = timeMask; *s;)
        {
            char c = *s;
            if (c == 'h' || c == 'm' || c == 's')
            {
                int run = 0;
                while (s[run] == c)
                    ++run;
                bool keep = c == 'h' ? keepHour : c == 'm' ? keepMinute : keepSecond;
                if (keep)
                {
                    for (int i = 0; i < run; ++i)
                        out.put(c);
                    last = c;
                }
                s += run;
                continue;
            }
            if (c == ':')
            {
                // A colon is written only if a kept field follows it: for the picture "hh:mm" the
                // second colon of "hh:mm:ss" disappears together with the seconds.
                bool later = (last == 'h' && (keepMinute || keepSecond)) || (last == 'm' && keepSecond);
                if (later && out.len > 0 && out.buf[out.len - 1] != ':')
                    out.put(':');
                ++s;
                continue;
            }
            // The am/pm part of a twelve-hour locale stays whatever the picture says; without it
            // the typed hour would be ambiguous.
            if (c == ' ' || c == 'a' || c == 'p' || c == 'A' || c == 'P')
                out.put(c);
            ++s;
        }
        if (out.len > 0 && out.buf[out.len - 1] == ':')
            out.buf[--out.len] = 0;
    }
}

namespace {
// Index 0 is Sunday, matching the weekday computed in HEditFormatDate. The accented letters have
// to be single bytes of code page 1252, because PutName changes case byte by byte.
const char* const kDayNames[7] = {"domingo", "segunda", "terça", "quarta", "quinta", "sexta", "sábado"};
const char* const kMonthNames[12] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                     "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// The capitals follow the picture's first two letters: "mmmm" gives "março", "Mmmm" gives "Março"
// and "MMMM" gives "MARÇO". A negative count of letters writes the whole name.
void PutName(Out& out, const char* name, int letters, char first, char second)
{
    bool upperFirst = std::isupper(static_cast<unsigned char>(first)) != 0;
    bool upperRest = std::isupper(static_cast<unsigned char>(second)) != 0;
    for (int i = 0; name[i] && (letters < 0 || i < letters); ++i)
    {
        bool up = i == 0 ? upperFirst : upperRest;
        out.put(up ? Upper1252(name[i]) : Lower1252(name[i]));
    }
}

bool IsFieldLetter(char c)
{
    c = Lower(c);
    return c == 'd' || c == 'f' || c == 'h' || c == 'm' || c == 's' || c == 'y';
}
} // namespace

// Walks a mask and writes a field for each run of a field letter and the character itself for the
// rest. The editing form uses the mask of HEditBuildEditMask, the display form the picture as it
// stands, or that mask when the picture is empty. Returns the number of characters written.
int HEditFormatDate(const HEditDateTime& dt, char cls, const char* picture, char* outBuf, int size, bool editing)
{
    const HEditLocale& L = g_locale;
    Out out(outBuf, size);
    bool date = cls != 't';
    bool time = cls != 'd';
    char mask[256];
    bool emptyPicture = !picture || !*picture || *picture == ';';
    if (editing || emptyPicture)
    {
        bool withTime = time;
        // Without a picture a date-time at exactly midnight is displayed as a plain date. The
        // editing form keeps the time, so that it can be typed.
        if ((cls == 'a' || cls == 'k') && emptyPicture && !editing && MsOfDay(dt) == 0)
            withTime = false;
        HEditBuildEditMask(picture, date, withTime, mask, sizeof mask);
    }
    else
    {
        std::snprintf(mask, sizeof mask, "%s", picture);
    }
    bool twelve = false;
    // Has to be known before the first hour is written, and the am/pm part usually stands behind
    // it.
    for (const char* p = mask; *p && p[1]; ++p)
        if (Lower(p[0]) == 'a' && Lower(p[1]) == 'p')
            twelve = true;
    unsigned hour = dt.hour;
    if (twelve)
    {
        // Midnight and noon are both 12 on this clock, and 13 is 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    char num[32];
    // Tells minutes from months: an 'm' means minutes when hours came just before it, with no more
    // than colons or a bracket between. Other fields and literals clear the flag.
    bool afterHour = false;
    for (const char* p = mask; *p;)
    {
        char c = *p;
        char lc = Lower(c);
        if (c == ';')
            break;
        if (c == '[')
        {
            const char* close = std::strchr(p, ']');
            p = close ? close + 1 : p + 1;
            continue;
        }
        if (c == '\\')
        {
            if (p[1])
                out.put(p[1]), p += 2;
            else
                ++p;
            afterHour = false;
            continue;
        }
        int run = 0;
        while (p[run] && Lower(p[run]) == lc)
            ++run;
        switch (lc)
        {
        case 'd':
        {
            // Four letters are the longest field; further ones start a new field of the same kind.
            int k = run > 4 ? 4 : run;
            if (k == 1)
                std::snprintf(num, sizeof num, "%u", dt.day), out.puts(num);
            else if (k == 2)
                std::snprintf(num, sizeof num, "%02u", dt.day), out.puts(num);
            else
            {
                long jdn = HEditJulianDay(dt.year, dt.month, dt.day);
                // 0 is Sunday: 1 January 2000 has day number 2451545, and 2451546 leaves 6,
                // Saturday. Adding 7 keeps the index positive for days before the count starts.
                int wd = static_cast<int>(((jdn + 1) % 7 + 7) % 7);
                PutName(out, kDayNames[wd], k == 3 ? 3 : -1, p[0], p[1]);
            }
            p += k;
            afterHour = false;
            continue;
        }
        case 'm':
        {
            if (afterHour || cls == 't')
            { // a time control has no months
                // Minutes need two letters; a single 'm' in this place is copied as text. Seconds
                // are treated the same way.
                if (run >= 2)
                    std::snprintf(num, sizeof num, "%02u", dt.minute), out.puts(num), p += 2;
                else
                    out.put(c), ++p;
                afterHour = false;
                continue;
            }
            int k = run > 4 ? 4 : run;
            if (k == 1)
                std::snprintf(num, sizeof num, "%u", dt.month), out.puts(num);
            else if (k == 2)
                std::snprintf(num, sizeof num, "%02u", dt.month), out.puts(num);
            else if (dt.month >= 1 && dt.month <= 12)
                PutName(out, kMonthNames[dt.month - 1], k == 3 ? 3 : -1, p[0], p[1]);
            p += k;
            continue;
        }
        case 'y':
        {
            int k = run > 4 ? 4 : run;
            if (k == 1)
                out.put(c);
            else if (k == 4)
                std::snprintf(num, sizeof num, "%04d", dt.year), out.puts(num);
            else
            {
                // The double remainder gives 0 to 99 for negative years as well. A run of three
                // letters writes two digits and then copies its third letter.
                std::snprintf(num, sizeof num, "%02d", ((dt.year % 100) + 100) % 100);
                out.puts(num);
                if (k == 3)
                    out.put(p[2]);
            }
            p += k;
            afterHour = false;
            continue;
        }
        case 'h':
        {
            int k = run >= 2 ? 2 : 1;
            std::snprintf(num, sizeof num, k == 1 ? "%u" : "%02u", hour);
            out.puts(num);
            p += k;
            afterHour = true;
            continue;
        }
        case 's':
            if (run >= 2)
                std::snprintf(num, sizeof num, "%02u", dt.second), out.puts(num), p += 2;
            else
                out.put(c), ++p;
            afterHour = false;
            continue;
        case 'f':
            if (run >= 2)
                std::snprintf(num, sizeof num, "%u", dt.milliseconds), out.puts(num), p += 2;
            else
                out.put(c), ++p;
            afterHour = false;
            continue;
        case 'a':
            if (Lower(p[1]) == 'p')
            {
                // The half of the day comes from the stored hour, not the twelve-hour one, and
                // each letter takes its case from the picture: "AP" gives "PM", "ap" gives "pm".
                bool pm = dt.hour >= 12;
                out.put(pm ? (std::isupper(static_cast<unsigned char>(p[0])) ? 'P' : 'p')
                           : (std::isupper(static_cast<unsigned char>(p[0])) ? 'A' : 'a'));
                out.put(std::isupper(static_cast<unsigned char>(p[1])) ? 'M' : 'm');
                p += 2;
            }
            else
            {
                out.put(c), ++p;
            }
            afterHour = false;
            continue;
        case '/':
            out.put(L.dateSep ? L.dateSep : '/');
            ++p;
            afterHour = false;
            continue;
        case ':':
            out.put(L.timeSep ? L.timeSep : ':');
            ++p;
            continue;
        default:
            out.put(c);
            ++p;
            afterHour = false;
            continue;
        }
    }
    return out.len;
}

// Reads text along the same mask that produced the edit form, one mask field at a time. Nothing is
// checked: blank fields become 0, and impossible values go to HEditCorrectDate or the validator.
// Fields missing from the mask stay 0.
void HEditParseDate(const char* text, const char* picture, bool date, bool time, HEditDateTime& dt)
{
    dt = HEditDateTime{};
    char mask[256];
    HEditBuildEditMask(picture, date, time, mask, sizeof mask);
    const char* t = text ? text : "";
    bool afterHour = false;
    for (const char* m = mask; *m;)
    {
        char lc = Lower(*m);
        if (IsFieldLetter(lc))
        {
            int run = 0;
            while (Lower(m[run]) == lc)
                ++run;
            char field[16];
            int n = 0;
            for (int i = 0; i < run && *t && n < 15; ++i)
                field[n++] = *t++;
            // A field may be one digit longer than its letters if a non-field character follows in
            // the mask: for "h:mm" the text "10:30" gives hour 10, not 1. After the last field
            // there is no such character, so the width is exact.
            if (m[run] && !IsFieldLetter(m[run]) && IsDigit(*t) && n < 15)
                field[n++] = *t++;
            field[n] = 0;
            int v = std::atoi(field);
            switch (lc)
            {
            case 'd':
                dt.day = static_cast<unsigned char>(v);
                break;
            case 'f':
                dt.milliseconds = static_cast<unsigned short>(v);
                break;
            case 'h':
                dt.hour = static_cast<unsigned char>(v);
                break;
            case 'm':
                if (afterHour || !date)
                    dt.minute = static_cast<unsigned char>(v);
                else
                    dt.month = static_cast<unsigned char>(v);
                break;
            case 's':
                dt.second = static_cast<unsigned char>(v);
                break;
            case 'y':
                dt.year = static_cast<short>(v);
                break;
            }
            afterHour = lc == 'h';
            m += run;
            continue;
        }
        if (lc == 'a' && Lower(m[1]) == 'p')
        {
            // Works on the hour already read, so the mask has to name the hour first. 12 am
            // becomes 0, 12 pm stays 12 and 1 pm becomes 13.
            char c = *t;
            if (c == 'a' || c == 'A')
            {
                if (dt.hour == 12)
                    dt.hour = 0;
            }
            else if (c == 'p' || c == 'P')
            {
                if (dt.hour < 12)
                    dt.hour = static_cast<unsigned char>(dt.hour + 12);
            }
            if (*t)
                ++t;
            if (*t)
                ++t;
            m += 2;
            continue;
        }
        // Only a colon may stand between hour and minutes; another literal makes the next 'm' a
        // month again.
        if (*m != ':')
            afterHour = false;
        // Whatever character the text has here is passed without comparison, so a different
        // separator does no harm as long as the positions agree.
        if (*t)
            ++t;
        ++m;
    }
}

// Brings impossible fields to the nearest possible value and returns true if it had to. Completing
// a two-digit year does not count as correction. Fields missing from the mask are left alone,
// because their 0 is no mistake of the user.
bool HEditCorrectDate(HEditDateTime& dt, const char* picture, char cls)
{
    bool date = cls != 't';
    bool time = cls != 'd';
    char mask[256];
    HEditBuildEditMask(picture, date, time, mask, sizeof mask);
    // Which fields the mask holds; minutes are an 'm' after the hour.
    const char* h = nullptr;
    for (const char* p = mask; *p; ++p)
        if (Lower(*p) == 'h')
        {
            h = p;
            break;
        }
    bool hasDay = false, hasMonth = false, hasYear = false, hasMinute = false, hasSecond = false;
    for (const char* p = mask; *p; ++p)
    {
        char c = Lower(*p);
        if (c == 'd')
            hasDay = true;
        else if (c == 'y')
            hasYear = true;
        else if (c == 's')
            hasSecond = true;
        else if (c == 'm')
        {
            if ((h && p > h) || !date)
                hasMinute = true;
            else if (date)
                hasMonth = true;
        }
    }
    bool corrected = false;
    if (hasYear)
    {
        if (dt.year >= 0 && dt.year <= 99)
        {
            // Two-digit years follow the platform's window (2029: 00-29 are 20xx).
            int max = g_locale.twoDigitYearMax ? g_locale.twoDigitYearMax : 2029;
            // Finds the year with these last two digits in the hundred years ending at max: with
            // 2029, 29 becomes 2029 and 30 becomes 2029 - 99 = 1930.
            int y = max - ((max - dt.year) % 100 + 100) % 100;
            dt.year = static_cast<short>(y);
        }
        else if (dt.year > 2200)
        {
            // Takes the first two of four digits as a year of the 1900s: 95 typed over the start
            // of "2003" reads 9503 and becomes 1995.
            dt.year = static_cast<short>(dt.year / 100 + 1900);
            corrected = true;
        }
    }
    // The order year, month, day is needed: the last day of a month depends on the two fields
    // corrected before it.
    if (hasMonth && (dt.month == 0 || dt.month > 12))
    {
        dt.month = dt.month == 0 ? 1 : 12;
        corrected = true;
    }
    if (hasDay)
    {
        static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int y = dt.year;
        // A mask without a year leaves it 0, which counts as leap here, so 29 February is accepted
        // then.
        bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        // 31 February 2023 comes out as the 28th. With an unusable month and no month in the mask,
        // 31 is the limit.
        int last = (dt.month == 2 && !leap) ? 28 : (dt.month >= 1 && dt.month <= 12 ? days[dt.month - 1] : 31);
        if (dt.day == 0 || dt.day > last)
        {
            dt.day = static_cast<unsigned char>(dt.day == 0 ? 1 : last);
            corrected = true;
        }
    }
    if (h && dt.hour >= 24)
    {
        dt.hour = 23;
        corrected = true;
    }
    if (hasMinute && dt.minute >= 60)
    {
        dt.minute = 59;
        corrected = true;
    }
    if (hasSecond && dt.second >= 60)
    {
        dt.second = 59;
        corrected = true;
    }
    return corrected;
}

namespace {

// The date mask as a row of cells matched against the text.
struct DateCell
{
    enum Kind
    {
        Field,
        Separator,
        Space,
        AmPm,
        Literal
    } kind;
    char letter; // field letter, or the text character of a separator/literal
    int width;   // letters in the mask
    int start;   // first text index
    int length;  // text characters matched
};

// Lays the mask over the present text and notes where each part begins and how long it is. Lengths
// are cut at the end of the text, so cells behind it have length 0. Returns the number of cells.
int MatchDateMask(const char* mask, const char* text, DateCell* cells, int capacity)
{
    const HEditLocale& L = g_locale;
    int n = 0;
    int t = 0;
    int len = static_cast<int>(std::strlen(text));
    for (const char* m = mask; *m && n < capacity;)
    {
        DateCell c{};
        char lc = Lower(*m);
        c.start = t;
        if (IsFieldLetter(lc))
        {
            int run = 0;
            while (Lower(m[run]) == lc)
                ++run;
            c.kind = DateCell::Field;
            c.letter = lc;
            c.width = run;
            int take = 0;
            if (run == 1)
            {
                // A one-letter field is one or two digits wide in the text, and its first place
                // may be a blanked digit. All later cells shift with it, so positions must come
                // from the cells, not from the mask's own indexes.
                while (take < 2 && t + take < len && (IsDigit(text[t + take]) || (take == 0 && text[t] == ' ')))
                    ++take;
            }
            else
            {
                take = run;
                if (t + take > len)
                    take = len - t;
            }
            c.length = take;
            m += run;
        }
        else if (lc == 'a' && Lower(m[1]) == 'p')
        {
            c.kind = DateCell::AmPm;
            c.width = 2;
            c.length = t + 2 <= len ? 2 : len - t;
            m += 2;
        }
        else if (*m == '/' || *m == ':')
        {
            c.kind = DateCell::Separator;
            c.letter = *m == '/' ? L.dateSep : L.timeSep;
            c.width = 1;
            c.length = t < len ? 1 : 0;
            ++m;
        }
        else if (*m == ' ')
        {
            c.kind = DateCell::Space;
            c.letter = ' ';
            c.width = 1;
            // Matches a space only if the text has one, so that a missing space does not shift the
            // fields behind it.
            c.length = (t < len && text[t] == ' ') ? 1 : 0;
            ++m;
        }
        else
        {
            c.kind = DateCell::Literal;
            c.letter = *m;
            c.width = 1;
            c.length = t < len ? 1 : 0;
            ++m;
        }
        t += c.length;
        cells[n++] = c;
    }
    return n;
}

// Applies one key to a date text. Fields of two or more letters are overwritten in place;
// one-letter fields can grow to two digits and shrink again. Returns 0 when the key is accepted
// and 1 when it is refused. Ranges are not checked here: a month of 19 can be typed and is
// corrected on reading.
int TypeDate(char cls, const char* picture, char* text, int size, int caret, char ch, HEditEdit& res)
{
    char mask[256];
    HEditBuildEditMask(picture, cls != 't', cls != 'd', mask, sizeof mask);
    DateCell cells[64];
    int n = MatchDateMask(mask, text, cells, 64);
    int len = static_cast<int>(std::strlen(text));
    // The cell under the caret (a caret at the end of a one-letter field with
    // one digit belongs to that field).
    int at = -1;
    for (int i = 0; i < n; ++i)
    {
        if (caret >= cells[i].start && caret < cells[i].start + cells[i].length)
        {
            at = i;
            break;
        }
    }
    // A one-letter field holding one digit with the caret right behind it: typing 5 after the 1 of
    // "1/3/2024" gives "15/3/2024".
    int growable = -1;
    for (int i = 0; i < n; ++i)
    {
        const DateCell& c = cells[i];
        if (c.kind == DateCell::Field && c.width == 1 && c.length == 1 && caret == c.start + 1 &&
            IsDigit(text[c.start]))
            growable = i;
    }
    bool digit = IsDigit(ch);
    if (caret >= len)
    {
        if (digit && growable >= 0 && len + 2 <= size)
        {
            Insert(text, caret, ch);
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        return 1;
    }
    unsigned char u = static_cast<unsigned char>(ch);
    // Any punctuation key serves as separator key, whatever the locale's own is. On a separator it
    // steps over it; elsewhere it jumps behind the next one: '/' at the start of "15/03/2024" puts
    // the caret at 3.
    if (std::ispunct(u))
    {
        if (at >= 0 && (cells[at].kind == DateCell::Separator || cells[at].kind == DateCell::Literal) &&
            std::ispunct(static_cast<unsigned char>(text[caret])))
        {
            res.advance = 1;
            return 0;
        }
        if (at >= 0 && cells[at].kind == DateCell::Space)
        {
            res.advance = 1;
            return 0;
        }
        for (int i = caret; i < len; ++i)
        {
            if (std::ispunct(static_cast<unsigned char>(text[i])))
            {
                res.advance = i + 1 - caret;
                return 0;
            }
        }
        return 1;
    }
    if (ch == ' ')
    {
        // The second digit of a grown field is removed; digits of fixed fields are blanked below,
        // which keeps the positions of the fields behind them.
        if (at >= 0 && cells[at].kind == DateCell::Field && cells[at].width == 1 && cells[at].length == 2)
        {
            Remove(text, caret);
            res.changed = 1;
            return 0;
        }
        if (IsDigit(text[caret]))
        {
            text[caret] = ' ';
            res.changed = 1;
        }
        res.advance = 1;
        return 0;
    }
    if (digit)
    {
        // Comes before the overwriting below: the caret then stands on the separator behind the
        // field, and the digit belongs to the field, not to the next one.
        if (growable >= 0 && len + 2 <= size)
        {
            Insert(text, caret, ch);
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        if (IsDigit(text[caret]))
        {
            text[caret] = ch;
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        // On a space the digit goes into the first place of the next field and the caret moves by
        // two, as it does on a separator below. If a letter follows, as in an am/pm part, the key
        // is refused.
        if (at >= 0 && cells[at].kind == DateCell::Space)
        {
            if (caret + 1 < len && !IsAlpha(text[caret + 1]))
            {
                text[caret + 1] = ch;
                res.advance = 2;
                res.changed = 1;
                return 0;
            }
            return 1;
        }
        if (text[caret] == ' ')
        {
            text[caret] = ch;
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        if (at >= 0 && cells[at].kind == DateCell::Separator)
        {
            if (caret + 1 < len && !IsAlpha(text[caret + 1]))
            {
                text[caret + 1] = ch;
                res.advance = 2;
                res.changed = 1;
                return 0;
            }
            return 1;
        }
        return 1;
    }
    if (IsAlpha(ch))
    {
        if (at >= 0 && cells[at].kind == DateCell::AmPm && caret == cells[at].start)
        {
            char lc = Lower(ch);
            if (lc != 'a' && lc != 'p')
                return 1;
            // Only the first letter of the pair changes; the 'm' behind it stays, and so does the
            // case in use.
            bool upper = std::isupper(static_cast<unsigned char>(text[caret])) != 0;
            text[caret] = upper ? static_cast<char>(std::toupper(lc)) : lc;
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        return 1;
    }
    return 1;
}

} // namespace

// ============================================================================
// Dispatch by class
// ============================================================================

int HEditFormatValue(const void* value, char cls, char type, const char* picture, char* outBuf, int size, bool editing,
                     bool* negative)
{
    // Has a defined result on every path, including those of classes that have no negative values.
    if (negative)
        *negative = false;
    if (size <= 0)
        return 0;
    outBuf[0] = 0;
    if (HEditIsNumberClass(cls))
    {
        double x = 0;
        // A null value is formatted as zero; for dates the record stays zeroed in the same way.
        if (value)
            LoadNumber(value, type, x);
        // Class 'i' is edited in its display form, because the editing form of HEditFormatNumber
        // writes no exponent.
        if (cls == 'i')
            editing = false;
        return HEditFormatNumber(x, picture, outBuf, size, editing, negative);
    }
    switch (cls)
    {
    case 'b':
    {
        char yes[256], no[256];
        BoolTexts(picture, yes, no, sizeof yes);
        bool v = value && BoolValue(value, type);
        // False takes the colour of the second section, as a negative number does.
        if (negative)
            *negative = !v;
        Out out(outBuf, size);
        out.puts(v ? yes : no);
        return out.len;
    }
    case 'd':
    case 't':
    case 'a':
    case 'k':
    {
        HEditDateTime dt;
        HEditValueToDateTime(value, type, dt);
        return HEditFormatDate(dt, cls, picture, outBuf, size, editing);
    }
    case 'h':
    {
        Out out(outBuf, size);
        char c = value ? *static_cast<const char*>(value) : 0;
        if (c)
            out.put(c);
        return out.len;
    }
    case 'm':
        return FormatMask(static_cast<const char*>(value), picture, outBuf, size, editing);
    default:
    {
        Out out(outBuf, size);
        if (value)
            out.puts(static_cast<const char*>(value));
        return out.len;
    }
    }
}

// Reads edited text into a value and is the counterpart of HEditFormatValue. valueSize bounds
// masks and free text; for the other classes the buffer must hold the type's full size. An empty
// number or date returns HEREAD_EMPTY with the value untouched.
int HEditReadValue(void* value, int valueSize, char cls, char type, const char* picture, const char* text,
                   bool hasValidator)
{
    if (!value || !text)
        return HEREAD_INVALID;
    if (HEditIsNumberClass(cls))
    {
        double x = 0;
        int r = HEditReadNumber(text, x);
        if (r != HEREAD_OK)
            return r;
        return StoreNumber(x, value, type) ? HEREAD_OK : HEREAD_INVALID;
    }
    switch (cls)
    {
    case 'b':
    {
        // An empty picture stands for "TRUE;FALSE": it has a false text too.
        const char* texts = picture && *picture ? picture : "TRUE;FALSE";
        char yes[256], no[256];
        BoolTexts(texts, yes, no, sizeof yes);
        bool v = true;
        if (std::strchr(texts, ';'))
        {
            // Compares over the shorter of the two lengths, case included, so the beginning of the
            // true text is enough: "S" is true for "Sim;Não".
            size_t a = std::strlen(text), b = std::strlen(yes);
            v = std::strncmp(text, yes, a < b ? a : b) == 0;
        }
        StoreNumber(v ? 1 : 0, value, type);
        return HEREAD_OK;
    }
    case 'd':
    case 't':
    case 'a':
    case 'k':
    {
        if (std::strlen(text) > 127)
            return HEREAD_INVALID;
        // A date text of spaces alone is an empty entry; a zero date would otherwise be made of it
        // and corrected to some real day.
        bool blank = true;
        for (const char* p = text; *p; ++p)
            if (*p != ' ')
                blank = false;
        if (blank)
            return HEREAD_EMPTY;
        HEditDateTime dt;
        HEditParseDate(text, picture, cls != 't', cls != 'd', dt);
        bool corrected = false;
        // Without a validator the date is corrected, and the corrected date is stored although the
        // result is HEREAD_INVALID, so the caller can show it and still report the entry. With a
        // validator the fields are stored as typed for the callback to judge.
        if (!hasValidator)
            corrected = HEditCorrectDate(dt, picture, cls);
        else if (dt.year >= 0 && dt.year <= 99)
        {
            // The two-digit-year window is reading, not correction.
            int max = g_locale.twoDigitYearMax ? g_locale.twoDigitYearMax : 2029;
            dt.year = static_cast<short>(max - ((max - dt.year) % 100 + 100) % 100);
        }
        if (!HEditDateTimeToValue(dt, value, type))
            return HEREAD_INVALID;
        return corrected ? HEREAD_INVALID : HEREAD_OK;
    }
    case 'h':
        *static_cast<char*>(value) = text[0];
        return HEREAD_OK;
    case 'm':
        ReadMask(text, picture, static_cast<char*>(value), valueSize);
        return HEREAD_OK;
    default:
        // Longer text is cut to the buffer and terminated. A size of 0 or less is treated as 1,
        // which stores an empty string.
        std::snprintf(static_cast<char*>(value), static_cast<size_t>(valueSize > 0 ? valueSize : 1), "%s", text);
        return HEREAD_OK;
    }
}

// Sends a typed key to the rules of the class. Returns 0 when accepted and 1 when refused. res is
// cleared first and then holds the caret's movement relative to caret, which may be negative. A
// class without typing rules here, such as free text, is refused.
int HEditTypeChar(char cls, char type, const char* picture, char* text, int size, int caret, char ch, HEditEdit& res,
                  bool insertDigits)
{
    res = HEditEdit();
    int len = static_cast<int>(std::strlen(text));
    if (caret < 0 || caret > len)
        return 1;
    switch (cls)
    {
    case 'n':
    case 'c':
        return TypeNumber(picture, text, size, caret, ch, res, insertDigits);
    case 'z':
        return TypeFixed(picture, text, size, caret, ch, res);
    case 'i':
        return TypeScientific(text, size, caret, ch, res);
    case 'b':
    {
        char yes[256], no[256];
        BoolTexts(picture, yes, no, sizeof yes);
        // The first letter of either text chooses it, in any case, and the true text wins if both
        // start alike. A space switches between the two.
        char lc = Lower(ch);
        const char* chosen = nullptr;
        if (yes[0] && lc == Lower(yes[0]))
            chosen = yes;
        else if (no[0] && lc == Lower(no[0]))
            chosen = no;
        else if (ch == ' ')
            chosen = std::strcmp(text, yes) == 0 ? no : yes;
        if (!chosen)
            return 1;
        std::snprintf(text, static_cast<size_t>(size), "%s", chosen);
        res.changed = 1;
        // The whole text was replaced, so the caret goes back to the start.
        res.advance = -caret;
        return 0;
    }
    case 'd':
    case 't':
    case 'a':
    case 'k':
        return TypeDate(cls, picture, text, size, caret, ch, res);
    case 'h':
        if (size < 2)
            return 1;
        text[0] = ch;
        text[1] = 0;
        res.changed = 1;
        res.advance = 1 - caret;
        return 0;
    case 'm':
        return TypeMask(picture, text, caret, ch, res);
    }
    return 1;
}

// Counterpart of HEditTypeChar for the delete key. Returns -1 when nothing can be deleted, 0 when
// a character was removed and the caret stays, and 1 when the caret has to pass the position.
int HEditDeleteChar(char cls, char type, const char* picture, char* text, int caret, HEditEdit& res)
{
    res = HEditEdit();
    int len = static_cast<int>(std::strlen(text));
    if (caret < 0 || caret >= len)
        return -1;
    switch (cls)
    {
    case 'n':
    case 'c':
    {
        HEditNumberPicture p;
        EditPicture(picture, p);
        return DeleteNumber(p, text, caret, res);
    }
    case 'z':
    {
        HEditNumberPicture p;
        EditPicture(picture, p);
        return DeleteFixed(p, text, caret, res);
    }
    case 'i':
        return DeleteScientific(text, caret, res);
    case 'b':
        // A boolean shows one of two fixed texts; part of one would have no meaning.
        return -1;
    case 'd':
    case 't':
    case 'a':
    case 'k':
    {
        // A space typed into a date blanks or removes a digit, which is just what deleting means
        // here. The size passed leaves no room to grow, and the space key needs none.
        int r = TypeDate(cls, picture, text, len + 1, caret, ' ', res);
        if (r)
            return -1;
        // A removed digit leaves the caret; a blanked one is passed.
        if (static_cast<int>(std::strlen(text)) < len)
        {
            res.advance = 0;
            return 0;
        }
        res.advance = 1;
        return 1;
    }
    case 'h':
        // A character control keeps its one position and is blanked instead of shortened.
        text[0] = ' ';
        res.changed = 1;
        res.advance = 1;
        return 1;
    case 'm':
        return DeleteMask(picture, text, caret, res);
    default:
        Remove(text, caret);
        res.changed = 1;
        return 0;
    }
}

// ============================================================================
// Range form
// ============================================================================

int HEditValueToDouble(double* out, const void* value, char cls, char type)
{
    // Limits are compared in this common form. Booleans, characters and text have none and return
    // 0, as does a type that cannot be loaded; out is written on success alone.
    if (!out || !value)
        return 0;
    if (HEditIsNumberClass(cls))
    {
        double x;
        if (!LoadNumber(value, type, x))
            return 0;
        *out = x;
        return 1;
    }
    if (HEditIsDateClass(cls))
    {
        HEditDateTime dt;
        if (!HEditValueToDateTime(value, type, dt))
            return 0;
        *out = HEditDateTimeToDayNumber(dt);
        return 1;
    }
    return 0;
}

// For date classes the number is split into day and time, and the type keeps the part it has room
// for, so a date type drops the time. Numbers go through StoreNumber, which truncates for integer
// types and returns 0 when the type cannot hold the value.
int HEditDoubleToValue(double in, void* value, char cls, char type)
{
    if (!value)
        return 0;
    if (HEditIsNumberClass(cls))
        return StoreNumber(in, value, type) ? 1 : 0;
    if (HEditIsDateClass(cls))
    {
        HEditDateTime dt;
        HEditDayNumberToDateTime(in, dt);
        return HEditDateTimeToValue(dt, value, type) ? 1 : 0;
    }
    return 0;
}
