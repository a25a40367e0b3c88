// Format language, formatting and reading of the formatted edit control,
// without windows.
#include <gtest/gtest.h>

#include "hedit/hedit_format.h"
#include "tests/hedit/hedit_test_locale.h"

#include <cstring>
#include <string>

namespace {

// A number picture holds sections parted by ';', the first for positive values and the second for
// negative ones, which writes its own minus sign. "%nd" names the class and type and "[Red]" a
// colour. Both have to be taken off by the parser before the text can serve as a picture, so the
// tests pass it through Picture or HEditParseFormat.
const char* kBid = "%nd###,###,##0.000;[Red]-###,###,##0.000";

// Takes a bare picture without the "%nd" prefix. A result too wide for the 64 bytes would come
// back as '#' signs, so a new case with a long result needs a larger buffer here. The caller may
// leave out negative when the sign does not matter.
std::string Format(double v, const char* picture, bool editing, bool* negative = nullptr)
{
    char buf[64];
    HEditFormatNumber(v, picture, buf, sizeof buf, editing, negative);
    return buf;
}

// Runs the real parser and keeps what is left after prefix, range and colours, so the number cases
// can be written as full formats. The text is copied into the returned string before f goes out of
// scope.
std::string Picture(const char* format)
{
    HEditFormat f;
    HEditParseFormat(format, f);
    return f.rest;
}

TEST(HEditLocaleTest, WithoutIntlSectionTheDefaultsApply)
{
    UseDefaultLocale();
    const HEditLocale& L = HEditGetLocale();
    EXPECT_STREQ(L.shortDate, "mm/dd/yyyy");
    EXPECT_STREQ(L.timeMask, "h:mm:ss ap");
    EXPECT_EQ(L.dateSep, '/');
    EXPECT_EQ(L.timeSep, ':');
    EXPECT_EQ(L.thousandSep, ',');
    EXPECT_EQ(L.decimalSep, '.');
    EXPECT_EQ(L.twoDigitYearMax, 2029);
}

// The expected values are read from the same profile the control reads, so the test holds whatever
// the regional settings of the machine are.
TEST(HEditLocaleTest, TheRealProfileIsRead)
{
    HEditReadLocale(nullptr);
    // Two bytes keep one character of the separator, and sixteen keep fifteen characters of the
    // date mask, the same cut the control makes.
    char decimal[2] = {}, date[16] = {};
    ::GetProfileStringA("Intl", "sDecimal", ".", decimal, sizeof decimal);
    ::GetProfileStringA("Intl", "sShortDate", "mm/dd/yyyy", date, sizeof date);
    EXPECT_EQ(HEditGetLocale().decimalSep, decimal[0]);
    // Lengths are compared, not texts, because the control turns the mask into lower case with '/'
    // between the parts: "dd.MM.yyyy" becomes "dd/mm/yyyy", with the length unchanged.
    EXPECT_EQ(std::strlen(HEditGetLocale().shortDate), std::strlen(date));
    EXPECT_GE(HEditGetLocale().twoDigitYearMax, 2029);
    // The locale is shared by the whole program, so a test that changes it puts the default back
    // for those that follow.
    UseDefaultLocale();
}

TEST(HEditLocaleTest, ValuesAreCutAndMasksNormalised)
{
    TestIntl intl;
    // The date mask loses its own separator and its capitals, ",," is cut to its first character,
    // and iTime and iTLZero together give a 24-hour mask with two-digit hours and no am/pm part.
    intl.values = {{"sShortDate", "dd.MM.yyyy"}, {"sDate", "."}, {"sDecimal", ",,"}, {"iTLZero", "1"}, {"iTime", "1"}};
    intl.Apply();
    EXPECT_STREQ(HEditGetLocale().shortDate, "dd/mm/yyyy");
    EXPECT_EQ(HEditGetLocale().decimalSep, ',');
    EXPECT_STREQ(HEditGetLocale().timeMask, "hh:mm:ss");
    // The cut falls after fifteen characters: "dd/mm/yyyy" is ten, the blank and "dddd" make
    // fifteen, and " mm" is lost.
    intl.values = {{"sShortDate", "dd/mm/yyyy dddd mm"}}; // 18 characters
    intl.Apply();
    EXPECT_STREQ(HEditGetLocale().shortDate, "dd/mm/yyyy dddd");
    UseDefaultLocale();
}

TEST(HEditFormatLanguageTest, PrefixRangeColoursAndTextLimit)
{
    UseDefaultLocale();
    HEditFormat f;
    HEditParseFormat("%nd", f);
    EXPECT_EQ(f.cls, 'n');
    EXPECT_EQ(f.type, 'd');
    EXPECT_STREQ(f.rest, "");
    // The parser leaves an omitted picture empty and does not fill in the default. A caller that
    // wants the default for the class and type has to ask for it, as here.
    EXPECT_STREQ(HEditDefaultPicture('n', 'd'), "*0.0*");

    // 'x' is no known class, so the format is taken as plain text: the class becomes 's' and the
    // whole string, percent sign included, stays in rest.
    HEditParseFormat("%xd###", f);
    EXPECT_EQ(f.cls, 's');
    EXPECT_STREQ(f.rest, "%xd###");

    // The range stands between bars with ';' between its bounds. The flags are 3 when both bounds
    // are given, and the picture starts after the second bar.
    HEditParseFormat("%nd|0;1000|##0.00", f);
    EXPECT_EQ(f.rangeFlags, 3);
    EXPECT_EQ(f.minimum, 0);
    EXPECT_EQ(f.maximum, 1000);
    EXPECT_STREQ(f.rest, "##0.00");

    // The colour is cut out of the second section while the ';' and the minus sign stay, so rest
    // can go straight to the number formatter. The first section names no colour, and its flag
    // says so.
    HEditParseFormat(kBid, f);
    EXPECT_STREQ(f.rest, "###,###,##0.000;-###,###,##0.000");
    EXPECT_EQ(f.colour2, RGB(255, 0, 0));
    EXPECT_FALSE(f.colour1Set);

    // A colour may also be given as red, green and blue numbers. An unknown name such as "Rose"
    // sets no colour for its section instead of falling back to some other one.
    HEditParseFormat("%nd[255,128,0]##0;[Rose]-##0", f);
    EXPECT_EQ(f.colour1, RGB(255, 128, 0));
    EXPECT_FALSE(f.colour2Set);

    HEditParseFormat("%ss10", f);
    EXPECT_EQ(f.cls, 's');
    EXPECT_STREQ(f.rest, "10");

    // Date bounds are read with the locale's order of day and month, here month first, and kept as
    // day numbers so that they compare like other numbers. 2020 has 366 days, so its last day is
    // 365 above its first.
    HEditParseFormat("%dd|01/01/2020;12/31/2020|", f);
    EXPECT_EQ(f.rangeFlags, 3);
    EXPECT_EQ(f.minimum, 43831); // day numbers since 30 December 1899
    EXPECT_EQ(f.maximum, 44196);
}

// Length and first letter together pick the colour: "blue" and "Black" share a letter and differ
// in length, while "Rose" has the letter of "Red" but four characters, which matches nothing.
// Numbers above 255 keep their low byte: 300 - 256 = 44 and 258 - 256 = 2.
TEST(HEditFormatLanguageTest, ColourNamesByLengthAndFirstLetter)
{
    struct Case
    {
        const char* text;
        bool known;
        COLORREF colour;
    } cases[] = {
        {"Red", true, RGB(255, 0, 0)},
        {"blue", true, RGB(0, 0, 255)},
        {"Cyan", true, RGB(0, 255, 255)},
        {"Green", true, RGB(0, 255, 0)},
        {"Yellow", true, RGB(255, 255, 0)},
        {"Magenta", true, RGB(255, 0, 255)},
        {"Black", true, RGB(0, 0, 0)},
        {"300,2,258", true, RGB(44, 2, 2)},
        {"Rose", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases)
    {
        COLORREF colour = 0;
        EXPECT_EQ(HEditParseColour(c.text, std::strlen(c.text), colour), c.known) << c.text;
        // For an unknown name just the return value is checked; what the colour variable then
        // holds is not fixed by this test.
        if (c.known)
        {
            EXPECT_EQ(colour, c.colour) << c.text;
        }
    }
}

struct NumberCase
{
    const char* picture; // a format; its picture is used
    double value;
    // True asks for the text shown while the user types, which has no group separators and no
    // words around the number.
    bool editing;
    const char* us;     // with '.' decimal and ',' thousands
    const char* brazil; // with ',' decimal and '.' thousands
    // What the formatter should report through its last parameter, the same in both locales.
    bool negative;
};

TEST(HEditNumberFormatTest, PicturesInBothLocales)
{
    // Pictures are written with '.' and ',' in both locales; the output takes the locale's own
    // signs. With kBid, 1234.5 shows as "1,234.500", or "1234.500" for editing. Rounding may carry
    // past the picture: 999999999.9999 becomes ten digits and is still grouped. 0.125 is exact in
    // binary and rounds up to 0.13. A '*' lifts the limit on its side of the point: "*0.0*" shows
    // 3 as "3.0" and 3.25 in full. A value as large as 1e25 turns to exponent form under "##0.00".
    const NumberCase cases[] = {
        {kBid, 1234.5, false, "1,234.500", "1.234,500", false},
        {kBid, 1234.5, true, "1234.500", "1234,500", false},
        {kBid, -2, false, "-2.000", "-2,000", true},
        {kBid, -2, true, "-2.000", "-2,000", true},
        {kBid, 0, false, "0.000", "0,000", false},
        {kBid, 12.3456, false, "12.346", "12,346", false},
        {kBid, 999999999.9999, false, "1,000,000,000.000", "1.000.000.000,000", false},
        {kBid, -1234567.891, false, "-1,234,567.891", "-1.234.567,891", true},
        {"%nd##0.00;[Red]-##0.00", 0.125, false, "0.13", "0,13", false},
        {"%nd##0.00;[Red]-##0.00", 2.675, false, "2.67", "2,67", false}, // 2.67499999... as a double
        {"%nd##0.00", 0, true, "0.00", "0,00", false},
        {"%nd##0.00", 1e25, false, "1.0000e25", "1,0000e25", false},
        {"%nd*0", 1.5, false, "2", "2", false},
        {"%nd*0.0*", 3, false, "3.0", "3,0", false},
        {"%nd*0.0*", 3.25, false, "3.25", "3,25", false},
        {"%nd", 3.25, false, "3", "3", false}, // an empty picture is "*0."
        {"%nd0.00E+00", 123456, false, "1.23E+05", "1,23E+05", false},
        {"%nd0.00E+00", 0.00123, false, "1.23E-03", "1,23E-03", false},
        {"%nd0.00E+00", 9.999, false, "1.00E+01", "1,00E+01", false},
        {"%nd#,##0.00 USD", 1234.5, false, "1,234.50 USD", "1.234,50 USD", false},
        {"%nd#,##0.00 USD", 1234.5, true, "1234.50", "1234,50", false},
        {"%nd##0.##", 5, false, "5", "5", false},
        {"%nd000", 7, false, "007", "007", false},
        {"%nd000", 7, true, "7", "7", false},
        {"%nd##0.00", 99.999, false, "100.00", "100,00", false},
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 0)
            UseDefaultLocale();
        else
            UseBrazilianLocale();
        for (const NumberCase& c : cases)
        {
            bool negative = false;
            // Parsed again in both passes, after the locale has been set, as the control's own
            // format would be.
            std::string picture = Picture(c.picture);
            EXPECT_EQ(Format(c.value, picture.c_str(), c.editing, &negative), pass ? c.brazil : c.us)
                << c.picture << " " << c.value << (c.editing ? " (edit)" : "");
            EXPECT_EQ(negative, c.negative) << c.picture << " " << c.value;
        }
    }
    UseDefaultLocale();
}

// The result "1,234,567.00" needs twelve characters and the buffer holds five and the terminator.
// The field is filled with '#' because a number cut short would read as a different value.
TEST(HEditNumberFormatTest, TooWideForTheBufferShowsHashes)
{
    UseDefaultLocale();
    char buf[6];
    HEditFormatNumber(1234567.0, "#,##0.00", buf, sizeof buf, false, nullptr);
    EXPECT_STREQ(buf, "#####");
}

TEST(HEditNumberFormatTest, AMantissaAsWideAsTheLongestPicture)
{
    // An unlimited integer part with an exponent fills every integer
    // position but the first with the mantissa: 254 digits for the
    // longest picture a section may have. The digits were once copied into
    // a buffer of 160 on the stack.
    UseDefaultLocale();
    for (int positions : {160, 170, 250})
    {
        const std::string picture = "*" + std::string(static_cast<size_t>(positions), '#') + "E+00";
        ASSERT_TRUE(HEditNumberPictureFits(picture.c_str()));
        // Roomy enough for the widest case here: 250 digits and "E-249" make 255 characters.
        char buf[600];
        HEditFormatNumber(1.0, picture.c_str(), buf, sizeof buf, false, nullptr);
        // The value 1 is written with as many digits as there are positions, so the exponent makes
        // up for the rest: with 160 positions it is a 1, 159 zeros and "E-159". The exponent takes
        // three digits although the picture gives it two.
        const std::string expected =
            "1" + std::string(static_cast<size_t>(positions) - 1, '0') + "E-" + std::to_string(positions - 1);
        EXPECT_EQ(expected, buf) << positions;
    }
    // A section longer than its counts can hold is refused, in either
    // number section; the empty text after the second ';' is not a picture.
    const std::string longSection(kMaxNumberSectionLength + 1, '#');
    EXPECT_FALSE(HEditNumberPictureFits(longSection.c_str()));
    EXPECT_FALSE(HEditNumberPictureFits(("0;" + longSection).c_str()));
    EXPECT_TRUE(HEditNumberPictureFits(("0;-0;" + longSection).c_str()));
    // One character less is exactly the limit, which still fits.
    EXPECT_TRUE(HEditNumberPictureFits(longSection.substr(1).c_str()));
}

// Walks the edges of the numeric types: the last value that fits is read and the next one is
// refused, as with 255 and 256 for 'b' or -128 and 128 for 'h'. "1e39" is beyond a float, whose
// largest value is about 3.4e38. A fraction read into an integer type is cut, not rounded, so
// "12.7" gives 12.
TEST(HEditNumberReadTest, TypesAndRanges)
{
    UseDefaultLocale();
    struct Case
    {
        char type;
        const char* text;
        int result;
        double value;
    } cases[] = {
        {'d', "1,234.500", HEREAD_OK, 1234.5},
        {'d', "-2.000", HEREAD_OK, -2},
        {'d', "", HEREAD_EMPTY, 0},
        {'d', "   ", HEREAD_EMPTY, 0},
        {'d', "-", HEREAD_INVALID, 0},
        {'d', "1-2", HEREAD_INVALID, 0},
        {'d', "1.2.3", HEREAD_INVALID, 0},
        {'f', "1e39", HEREAD_INVALID, 0},
        {'b', "255", HEREAD_OK, 255},
        {'b', "256", HEREAD_INVALID, 0}, // never wrapped to 0
        {'h', "-128", HEREAD_OK, -128},
        {'h', "128", HEREAD_INVALID, 0},
        {'s', "-32768", HEREAD_OK, -32768},
        {'s', "32768", HEREAD_INVALID, 0},
        {'w', "-1", HEREAD_INVALID, 0},
        {'i', "2147483647", HEREAD_OK, 2147483647.0},
        {'i', "2147483648", HEREAD_INVALID, 0},
        {'u', "4294967295", HEREAD_OK, 4294967295.0},
        {'u', "-1", HEREAD_INVALID, 0},
        {'u', "4294967296", HEREAD_INVALID, 0},
        {'i', "12.7", HEREAD_OK, 12},
    };
    for (const Case& c : cases)
    {
        unsigned char value[8];
        // A pattern other than zero makes any write visible: with a zeroed buffer, a refused text
        // that stored 0 would go unnoticed.
        std::memset(value, 0x5A, sizeof value);
        unsigned char before[8];
        std::memcpy(before, value, sizeof value);
        int r = HEditReadValue(value, sizeof value, 'n', c.type, "*0", c.text, false);
        EXPECT_EQ(r, c.result) << c.type << " " << c.text;
        if (r == HEREAD_OK)
        {
            // The stored bytes are turned back into a double by type, so one column of expected
            // values serves every width.
            double x = 0;
            ASSERT_TRUE(HEditValueToDouble(&x, value, 'n', c.type));
            EXPECT_EQ(x, c.value) << c.type << " " << c.text;
        }
        else if (r == HEREAD_INVALID)
        {
            EXPECT_EQ(std::memcmp(value, before, sizeof value), 0) << "rejected text changed the value: " << c.text;
        }
    }
    UseBrazilianLocale();
    double x = 0;
    EXPECT_EQ(HEditReadNumber("1.234,56", x), HEREAD_OK);
    EXPECT_EQ(x, 1234.56);
    EXPECT_EQ(HEditReadNumber("1.234.567,891", x), HEREAD_OK);
    EXPECT_EQ(x, 1234567.891);
    // A value that none of the refused texts could give, checked after all three to show that a
    // refused read leaves the variable as it was.
    x = 7;
    // In this locale '.' separates groups, and a group is three digits with a digit in front of
    // it. "12.5" has one digit after the separator, "1.2345" has four, and ".123" has nothing
    // before it.
    EXPECT_EQ(HEditReadNumber("12.5", x), HEREAD_INVALID); // not 125
    EXPECT_EQ(HEditReadNumber("1.2345", x), HEREAD_INVALID);
    EXPECT_EQ(HEditReadNumber(".123", x), HEREAD_INVALID);
    EXPECT_EQ(x, 7);
    UseDefaultLocale();
}

// Typing and deleting rules on an edit text, character by character.
struct TypingCase
{
    // A full format with its prefix, because the typing rules depend on class and type as well as
    // on the picture.
    const char* format;
    const char* start; // edit text
    // Counted in characters from the start; a key acts at this place.
    int caret;
    const char* keys; // '\b' deletes at the caret (Delete key)
    const char* expected;
    int expectedCaret;
    int rejected; // keys refused
};

TEST(HEditTypingTest, RulesPerClass)
{
    UseDefaultLocale();
    // For "12.567" into "0.00" the 1 takes the place of the required zero, the 2 goes behind it,
    // the point steps over the one already there, 5 and 6 overwrite the zeros, and 7 finds no
    // room: "12.56", caret 5, one key refused. Class 'z' fills from the right with the caret at
    // the end: 5, 3, 7 give 0.05, 0.53, 5.37. A mask puts '_' back for a deleted digit instead of
    // closing the gap. The two-word class chooses by first letter, and a blank switches to the
    // other word.
    const TypingCase cases[] = {
        {"%nd##0.00", "0.00", 0, "12.567", "12.56", 5, 1},
        // The group separator (',' here) stands where it is typed, after a
        // digit; it never leads to the decimal point ("1,5" reads as none).
        {"%nd##0.00", "0.00", 0, "1,5", "1,5.00", 3, 0},
        {"%nd##0.00", "12.00", 0, ",", "12.00", 0, 1},
        {"%nd##0.00", "1,234.00", 2, ",", "1,234.00", 2, 1}, // beside another
        {"%nd##0.00", "1.00", 3, ",", "1.00", 3, 1},         // in the fraction
        // A blank is refused anywhere (at the point it stepped over it).
        {"%nd##0.00", "5.00", 1, " 3", "53.00", 2, 1},
        {"%nd##0.00", "", 0, "7.2", "7.2", 3, 0},
        {"%nd##0.00", "0.00", 0, "1234", "123.00", 3, 1},  // a fourth integer digit is refused, never moved
        {"%nd##0.00", "0.00", 0, "123.4", "123.40", 5, 0}, // behind the point
        {"%nd##0.00", "123.45", 6, "6", "123.45", 6, 1},
        {"%nd##0.00", "0.00", 0, "-5", "-5.00", 2, 0},
        {"%nd##0.00", "0.00", 2, "-", "0.00", 2, 1}, // '-' only at the start
        {"%nd##0.00", "0.00", 0, "x", "0.00", 0, 1},
        // Over the sign: a digit takes its place while the whole part has
        // room; a refused key (a blank too) leaves it.
        {"%nd##0.00", "-12.00", 0, "5", "512.00", 1, 0},
        {"%nd##0.00", "-123.00", 0, "5", "-123.00", 0, 1},
        {"%nd##0.00", "-12.00", 0, "+", "-12.00", 0, 1},
        {"%nd##0.00", "-12.00", 0, " ", "-12.00", 0, 1},
        {"%nd##0.00", "-12.00", 0, ".", "0.00", 2, 0}, // the whole part ends at the caret
        {"%nd##0.00", "12", 1, ".", "12", 1, 1},       // no point amid the digits
        {"%nd##0.00", "12", 2, ".", "12.", 3, 0},
        {"%nd##0.00", "12.56", 1, "\b", "1.56", 1, 0},
        {"%nd##0.00", "1.56", 0, "\b", "0.56", 1, 0},   // a required digit becomes 0
        {"%nd##0.00", "12.56", 2, "\b", "12.56", 3, 0}, // the point is passed
        {"%zd##0.00", "0.00", 4, "537", "5.37", 4, 0},
        {"%zd##0.00", "5.37", 3, "\b", "0.53", 4, 0},
        {"%id", "1.5", 3, "e-3", "1.5e-3", 6, 0},
        {"%id", "1.5e3", 5, ".", "1.5e3", 5, 1},
        {"%ms(###) ###-####", "(___) ___-____", 0, "5551234567", "(555) 123-4567", 14, 0},
        {"%ms(###) ###-####", "(___) ___-____", 0, "a", "(___) ___-____", 0, 1},
        {"%ms(###) ###-####", "(555) 123-4567", 1, "\b", "(_55) 123-4567", 2, 0},
        {"%bbSim;Não", "Sim", 0, "n", "Não", 0, 0},
        {"%bbSim;Não", "Não", 0, " ", "Sim", 0, 0},
        {"%bbSim;Não", "Não", 0, "x", "Não", 0, 1},
        {"%hh", "a", 0, "Z", "Z", 1, 0},
    };
    for (const TypingCase& c : cases)
    {
        HEditFormat f;
        HEditParseFormat(c.format, f);
        char text[64];
        // The rules edit the text in place, so the constant start text is copied into a buffer
        // that can be written to and has room to grow.
        std::snprintf(text, sizeof text, "%s", c.start);
        int caret = c.caret, rejected = 0;
        for (const char* k = c.keys; *k; ++k)
        {
            // The caret belongs to the caller: the functions report how far to move it in advance,
            // which is added only for a key that was taken. A refused key therefore leaves the
            // next one at the same place.
            HEditEdit res;
            if (*k == '\b')
            {
                // Deleting signals a refusal with a negative result, while typing does so with any
                // result other than zero; the two tests must not be swapped.
                int r = HEditDeleteChar(f.cls, f.type, f.rest, text, caret, res);
                if (r < 0)
                    ++rejected;
                else
                    caret += res.advance;
                continue;
            }
            if (HEditTypeChar(f.cls, f.type, f.rest, text, sizeof text, caret, *k, res))
                ++rejected;
            else
                caret += res.advance;
        }
        EXPECT_STREQ(text, c.expected) << c.format << " keys " << c.keys;
        EXPECT_EQ(caret, c.expectedCaret) << c.format << " keys " << c.keys;
        EXPECT_EQ(rejected, c.rejected) << c.format << " keys " << c.keys;
    }
}

TEST(HEditDateTest, DayNumbersAndTypeLayouts)
{
    // This day is the zero of the day numbers used elsewhere in these tests, so a day number is
    // the Julian day less 2415019.
    EXPECT_EQ(HEditJulianDay(1899, 12, 30), 2415019);
    EXPECT_EQ(HEditJulianDay(1900, 1, 1), 2415021);
    EXPECT_EQ(HEditJulianDay(2000, 1, 1), 2451545);
    // The last two lie on either side of the change to the Gregorian calendar, whose first day, 15
    // October 1582, is 2299161. What is tested is that the two functions undo each other there
    // too.
    for (long jdn : {2415019L, 2451545L, 2460310L, 2299161L, 2299160L})
    {
        int y, m, d;
        HEditFromJulianDay(jdn, y, m, d);
        EXPECT_EQ(HEditJulianDay(y, m, d), jdn);
    }
    HEditDateTime dt{};
    dt.year = 2024;
    dt.month = 2;
    dt.day = 29;
    dt.hour = 13;
    dt.minute = 45;
    dt.second = 30;
    // These layouts keep date and time down to the second. Since memcmp compares the whole
    // structure, anything in it that is not set above has to come back unchanged as well.
    for (char type : {'D', 'Q', 's', 'u'})
    {
        unsigned char value[40] = {};
        ASSERT_TRUE(HEditDateTimeToValue(dt, value, type)) << type;
        HEditDateTime back;
        ASSERT_TRUE(HEditValueToDateTime(value, type, back)) << type;
        EXPECT_EQ(std::memcmp(&back, &dt, sizeof dt), 0) << type;
    }
    // These types come back as a whole day number: 13:45:30 would add about 0.57, and it must not
    // show in the result.
    for (char type : {'A', 'a', 'd', 'l'})
    {
        unsigned char value[8] = {};
        ASSERT_TRUE(HEditDateTimeToValue(dt, value, type));
        double dn = 0;
        ASSERT_TRUE(HEditValueToDouble(&dn, value, 'd', type));
        EXPECT_EQ(dn, 45351) << type; // 29 February 2024
    }
}

struct DateCase
{
    char cls;
    // Left empty, the picture comes from the locale.
    const char* picture;
    int y, mo, d, h, mi, s;
    // In edit form the order of the parts and the 12 or 24 hour clock come from the locale, while
    // a displayed picture is followed as written.
    bool editing;
    const char* us;
    const char* brazil;
};

TEST(HEditDateFormatTest, PicturesMasksAndNames)
{
    // "dd/mm/yyyy" displays 5 January alike in both locales but is edited as "01/05/2023" where
    // the month comes first. "mm/yyyy" gains no day when edited. The capitals of the picture set
    // those of the name: "Ddd" gives "Seg" and "DDDD" gives "SÁBADO", in Portuguese under either
    // locale. A backslash makes the next letter plain text, so "\\de" prints "de". In class 't',
    // "mm" means minutes. Class 'a' leaves out the time at midnight.
    const DateCase cases[] = {
        {'d', "", 2023, 12, 25, 0, 0, 0, false, "12/25/2023", "25/12/2023"},
        {'d', "dd/mm/yyyy", 2023, 1, 5, 0, 0, 0, false, "05/01/2023", "05/01/2023"},
        {'d', "d/m/yy", 2023, 1, 5, 0, 0, 0, false, "5/1/23", "5/1/23"},
        {'d', "Ddd, d \\de Mmmm", 2024, 3, 4, 0, 0, 0, false, "Seg, 4 de Março", "Seg, 4 de Março"},
        {'d', "DDDD", 2024, 3, 9, 0, 0, 0, false, "SÁBADO", "SÁBADO"},
        {'d', "dd/mm/yyyy", 2023, 1, 5, 0, 0, 0, true, "01/05/2023", "05/01/2023"},
        {'d', "mm/yyyy", 2023, 1, 5, 0, 0, 0, true, "01/2023", "01/2023"},
        {'t', "hh:mm", 0, 0, 0, 9, 5, 0, false, "09:05", "09:05"},
        {'t', "h:mm ap", 0, 0, 0, 9, 5, 0, false, "9:05 am", "9:05 am"},
        {'t', "h:mm AP", 0, 0, 0, 21, 5, 0, false, "9:05 PM", "9:05 PM"},
        {'t', "hh:mm", 0, 0, 0, 21, 5, 0, true, "9:05 pm", "21:05"},
        {'t', "mm:ss", 0, 0, 0, 1, 7, 9, false, "07:09", "07:09"},
        {'a', "", 2024, 2, 29, 0, 0, 0, false, "02/29/2024", "29/02/2024"},
        {'a', "", 2024, 2, 29, 8, 30, 15, false, "02/29/2024 8:30:15 am", "29/02/2024 08:30:15"},
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 0)
            UseDefaultLocale();
        else
            UseBrazilianLocale();
        for (const DateCase& c : cases)
        {
            HEditDateTime dt{};
            dt.year = static_cast<short>(c.y);
            dt.month = static_cast<unsigned char>(c.mo);
            dt.day = static_cast<unsigned char>(c.d);
            dt.hour = static_cast<unsigned char>(c.h);
            dt.minute = static_cast<unsigned char>(c.mi);
            dt.second = static_cast<unsigned char>(c.s);
            char buf[64];
            HEditFormatDate(dt, c.cls, c.picture, buf, sizeof buf, c.editing);
            EXPECT_STREQ(buf, pass ? c.brazil : c.us) << c.cls << " '" << c.picture << "'";
        }
    }
    UseDefaultLocale();
}

// A date that cannot exist is moved to a near one and reported as corrected, and the value is
// stored, unlike for refused text. The day follows the corrected month: 31 February 2023 becomes
// the 28th, as does 29 February 1900, which was no leap year. In "00/13/2023" the month drops to
// 12 and the day rises to 1.
TEST(HEditDateReadTest, CorrectionAndTwoDigitYears)
{
    UseBrazilianLocale();
    struct Case
    {
        const char* picture;
        const char* text;
        int result;
        int y, m, d;
    } cases[] = {
        {"dd/mm/yyyy", "31/02/2023", HEREAD_CORRECTED, 2023, 2, 28},
        {"dd/mm/yyyy", "29/02/2024", HEREAD_OK, 2024, 2, 29},
        {"dd/mm/yyyy", "29/02/1900", HEREAD_CORRECTED, 1900, 2, 28},
        {"dd/mm/yyyy", "00/13/2023", HEREAD_CORRECTED, 2023, 12, 1},
    };
    for (const auto& c : cases)
    {
        // This layout is three shorts: year, month, day.
        short value[3] = {};
        EXPECT_EQ(HEditReadValue(value, sizeof value, 'd', 'd', c.picture, c.text, false), c.result) << c.text;
        EXPECT_EQ(value[0], c.y) << c.text;
        EXPECT_EQ(value[1], c.m) << c.text;
        EXPECT_EQ(value[2], c.d) << c.text;
    }
    // Two-digit years follow the platform's window, not always 19xx.
    TestIntl intl;
    intl.values = {{"sShortDate", "dd/MM/yy"}, {"sDecimal", ","}, {"sThousand", "."}};
    // The setting is the last year of a span of one hundred: 2029 covers 1930 to 2029, and 2049
    // covers 1950 to 2049. So "30" is 1930 in the first and 2030 in the second, and "49" moves
    // from 1949 to 2049.
    for (int yearMax : {2029, 2049})
    {
        intl.yearMax = yearMax;
        intl.Apply();
        struct Year
        {
            const char* text;
            int year2029;
            int year2049;
        } years[] = {
            {"01/01/24", 2024, 2024}, {"01/01/29", 2029, 2029}, {"01/01/30", 1930, 2030},
            {"01/01/00", 2000, 2000}, {"01/01/99", 1999, 1999}, {"01/01/49", 1949, 2049},
        };
        for (const Year& y : years)
        {
            short value[3] = {};
            EXPECT_EQ(HEditReadValue(value, sizeof value, 'd', 'd', "", y.text, false), HEREAD_OK) << y.text;
            EXPECT_EQ(value[0], yearMax == 2029 ? y.year2029 : y.year2049) << y.text << " window " << yearMax;
        }
    }
    UseDefaultLocale();
    // Hour and minute are the first two bytes. "9:05 pm" is stored as 21, and 12 am is hour 0.
    unsigned char t[4] = {};
    EXPECT_EQ(HEditReadValue(t, sizeof t, 't', 'i', "h:mm ap", "9:05 pm", false), HEREAD_OK);
    EXPECT_EQ(t[0], 21);
    EXPECT_EQ(t[1], 5);
    EXPECT_EQ(HEditReadValue(t, sizeof t, 't', 'i', "h:mm ap", "12:30 am", false), HEREAD_OK);
    EXPECT_EQ(t[0], 0);
    // Parts too large are brought down to their highest value, 23 and 59, and the "am" behind them
    // does not change the hour.
    EXPECT_EQ(HEditReadValue(t, sizeof t, 't', 'i', "hh:mm:ss", "25:61:00 am", false), HEREAD_CORRECTED);
    EXPECT_EQ(t[0], 23);
    EXPECT_EQ(t[1], 59);
}

// The stored value holds just the characters at the '#' positions; brackets, blank and dash come
// from the picture. An empty value shows '_' at every open position.
TEST(HEditMaskTest, FormatAndRead)
{
    const char* pic = "(###) ###-####";
    char buf[64];
    HEditFormatValue("", 'm', 's', pic, buf, sizeof buf, false, nullptr);
    EXPECT_STREQ(buf, "(___) ___-____");
    HEditFormatValue("5551234567", 'm', 's', pic, buf, sizeof buf, false, nullptr);
    EXPECT_STREQ(buf, "(555) 123-4567");
    char value[32] = {};
    // A mask filled in part is accepted. The open positions are stored as '_', so the value keeps
    // its ten characters and each digit its place when it is shown again.
    EXPECT_EQ(HEditReadValue(value, sizeof value, 'm', 's', pic, "(555) 12_-____", false), HEREAD_OK);
    EXPECT_STREQ(value, "55512_____");
}

} // namespace
