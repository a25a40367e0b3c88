// The format language of the formatted edit control: the locale it reads
// from the profile and the parsing of format strings.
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

namespace {

// ---- Win.ini reading -----------------------------------------------------------
DWORD ProfileString(void*, const char* key, const char* def, char* buf, DWORD size)
{
    // The context goes unused; it is there so that the signature fits the getString slot of
    // HEditProfileSource.
    return ::GetProfileStringA("Intl", key, def, buf, size);
}
UINT ProfileInt(void*, const char* key, int def)
{
    return ::GetProfileIntA("Intl", key, def);
}
int PlatformTwoDigitYearMax(void*)
{
    // Only a four-digit-safe answer from 99 to 9999 is taken. A failed call or a value outside
    // that range gives 2029, under which the two-digit year 29 means 2029 and 30 means 1930.
    DWORD value = 0;
    if (::GetCalendarInfoA(LOCALE_USER_DEFAULT, CAL_GREGORIAN, CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0,
                           &value) &&
        value >= 99 && value <= 9999)
        return static_cast<int>(value);
    return 2029;
}

// The two-byte buffer holds one character and its terminator, so a longer setting is cut to its
// first character. The default must not be empty.
char FirstChar(const HEditProfileSource& src, const char* key, const char* def)
{
    char buf[2] = {};
    src.getString(src.context, key, def, buf, sizeof buf);
    // An empty separator would end every text made with it: keep the default.
    return buf[0] ? buf[0] : def[0];
}

} // namespace

namespace hedit_format_detail {

// The one locale of the control, shared by its callers through HEditGetLocale. Its separators and
// masks are zero until HEditReadLocale fills them.
HEditLocale g_locale = {};

} // namespace hedit_format_detail

HEditLocale& HEditGetLocale()
{
    return g_locale;
}

// Refills the shared locale from the given source, or from the Windows profile when the source is
// null. The date separator has to be read before the short date, because the loop below replaces
// it by a slash.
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
    // Ends the text even if a supplied source filled all sixteen bytes without a terminator.
    date[15] = 0;
    if (!date[0])
        std::strcpy(date, "mm/dd/yyyy");
    // Brings the picture to one spelling: with '.' as the separator, "dd.MM.yyyy" becomes
    // "dd/mm/yyyy". Code that reads the picture then need not know the user's separator.
    for (char* p = date; *p; ++p)
    {
        *p = Lower(*p);
        if (*p == L.dateSep)
            *p = '/';
    }
    // Copies as many bytes as the destination has, so shortDate must not be made larger than the
    // sixteen bytes of date.
    std::memcpy(L.shortDate, date, sizeof L.shortDate);
    bool leadingZero = src.getInt(src.context, "iTLZero", 0) != 0;
    bool clock24 = src.getInt(src.context, "iTime", 0) != 0;
    // With both settings 0 the mask is "h:mm:ss ap"; with both nonzero it is "hh:mm:ss".
    std::snprintf(L.timeMask, sizeof L.timeMask, "%s%s", leadingZero ? "hh:mm:ss" : "h:mm:ss", clock24 ? "" : " ap");
    // The callback may be null, unlike getString and getInt, which are called unchecked. A
    // hundred-year window ending before 99 would begin below year zero, so such values fall back
    // to 2029.
    L.twoDigitYearMax = src.twoDigitYearMax ? src.twoDigitYearMax(src.context) : 2029;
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

bool HEditIsValidType(char cls, char type)
{
    // strchr also finds the terminator of a string, so without this test a zero type would pass as
    // valid for every known class.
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

// Gives the bytes a value takes in storage, or 0 where the class and type fix no size, as for the
// text classes 'm' and 's'.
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
        // Types other than the two named fall to 6 here and in the 't' case, so this does not
        // replace a check with HEditIsValidType.
        return type == 'A' ? 2 : type == 'l' ? 4 : 6;
    case 't':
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

const char* HEditDefaultPicture(char cls, char type)
{
    // Floating types get a picture with a decimal point, the integer types one without. The number
    // classes 'i' and 'z' get the empty picture like the rest.
    if (cls == 'n' || cls == 'c')
        return (type == 'f' || type == 'd') ? "*0.0*" : "*0";
    return "";
}

// Reads a colour as up to three decimal numbers or as a name. The text need not end at len, so
// each read is bounded by it; colour is left alone when the result is false.
bool HEditParseColour(const char* text, size_t len, COLORREF& colour)
{
    if (len == 0)
        return false;
    if (IsDigit(text[0]))
    {
        int rgb[3] = {0, 0, 0};
        int n = 0;
        size_t i = 0;
        // Anything but a digit separates the numbers, and missing ones stay 0: "255,128" gives
        // RGB(255, 128, 0). Text after the third number is ignored.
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
                // Reducing at each digit keeps the value from overflowing and wraps it to a byte:
                // 300 goes 3, 30, 44.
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
    // A name is told by its length and first letter alone, so each such pair must stay unique in
    // the table: "blue" is 4 and 'b', "black" is 5 and 'b'.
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

void HEditParseFormat(const char* format, HEditFormat& f)
{
    // Starts from a fresh format, so no range, colour or flag of an earlier parse survives.
    f = HEditFormat();
    char buf[256];
    // A null format reads as empty, and text past 255 characters is cut. The pointers below all
    // point into this copy.
    std::snprintf(buf, sizeof buf, "%s", format ? format : "");
    size_t n = std::strlen(buf);
    const char* rest = buf;
    if (n > 2 && buf[0] == '%' && HEditIsValidType(buf[1], buf[2]))
    {
        f.cls = buf[1];
        f.type = buf[2];
        rest = buf + 3;
        // A second class and type pair is stepped over without being stored. Testing rest[1] first
        // keeps the read of rest[2] inside the string.
        if (rest[0] == '%' && rest[1] && HEditIsValidType(rest[1], rest[2]))
            rest += 3;
    }
    else
    {
        // Not a format: a text control whose initial text is the whole string.
        std::memcpy(f.rest, buf, sizeof f.rest);
        return;
    }

    // The range stands between bars straight after the type: "%nd|0;100|*0" gives minimum 0,
    // maximum 100, both flags and the picture "*0". Without a closing bar the text stays in the
    // picture.
    if (std::strchr("ncdta", f.cls) && rest[0] == '|')
    {
        const char* end = std::strchr(rest + 1, '|');
        if (end)
        {
            char range[256];
            size_t len = static_cast<size_t>(end - rest - 1);
            std::memcpy(range, rest + 1, len);
            range[len] = 0;
            if (len > 0)
            {
                char* semi = std::strchr(range, ';');
                char* maxText = nullptr;
                if (semi)
                {
                    *semi = 0;
                    maxText = semi + 1;
                    if (char* third = std::strchr(maxText, ';'))
                        *third = 0;
                }
                // Must hold the largest size HEditTypeSize gives, which is 36 bytes.
                unsigned char value[40];
                const char* picture = HEditDefaultPicture(f.cls, f.type);
                std::memset(value, 0, sizeof value);
                HEditReadValue(value, sizeof value, f.cls, f.type, picture, range, false);
                HEditValueToDouble(&f.minimum, value, f.cls, f.type);
                f.rangeFlags |= 1;
                if (maxText && *maxText)
                {
                    // Clears the bytes of the minimum, so that none of them can show up in the
                    // maximum.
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
    // Counts the semicolons passed: "[red]*0;[blue]-*0" leaves "*0;-*0" with red as colour1 and
    // blue as colour2. Colours in later sections are dropped.
    int section = 0;
    for (size_t i = 0; rest[i] && o + 1 < sizeof f.rest; ++i)
    {
        char c = rest[i];
        if (c == '\\' && (rest[i + 1] == ';' || rest[i + 1] == '['))
            c = rest[++i];
        if (c == '[')
        {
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
                // Moves to the closing bracket, and the loop's own step passes it. This happens
                // for an unknown colour too, so its brackets also leave the picture.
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
