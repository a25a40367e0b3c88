/*
 * Converts latitudes and longitudes between signed seconds of arc, their degree, minute, second
 * and fraction parts, and text, and holds the settings and value of a latitude/longitude control.
 * The free functions rest on one pair of helpers that takes a number apart and puts it together,
 * with normalization applied before or after on request. In the class, a new value passes through
 * OnValueChanging, is stored, and is then announced through OnValueChanged. Both calls go to the
 * linked properties first and then to the notification window, and a refusal in the first call
 * leaves the old value in place.
 */
#include "toolkit/pickers/ll_properties.h"

#include "toolkit/pickers/pickers_messages.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Windows gives the same number to every caller that registers this string, so a receiver obtains
// it by registering the name too. The message carries a pointer in WPARAM, so it has meaning only
// inside one process.
UINT CExtLLBaseControlProperties::g_nMsgChangingNotification =
    ::RegisterWindowMessageA(ext_msg_name::kLLBaseControlPropertiesChangingNotification);

namespace {

// Both periods are in seconds of arc: 180 * 3600 = 648000 and 360 * 3600 = 1296000.
constexpr double kLatitudePeriod = 648000.0;
constexpr double kLongitudePeriod = 1296000.0;

// Brings a value into [-bound, bound], or into (-bound, bound] when bExclusive is set. The
// exclusive form gives both ends one representation, which the comparison functions need to treat
// them as equal. With a longitude bound of 648000, 684000 (190 degrees east) becomes 684000 -
// 1296000 = -612000, which is 170 degrees west.
double NormalizeCoordinate(double lfValue, double lfBound, double lfPeriod, bool bExclusive)
{
    // A value already in range is returned untouched, so normalizing twice changes nothing and
    // adds no rounding.
    if (lfValue <= lfBound && (bExclusive ? lfValue > -lfBound : lfValue >= -lfBound))
        return lfValue;
    // fmod keeps the sign of its first argument and drops whole turns, so the rest lies strictly
    // within one period on either side of zero. A single shift by the period is then enough when
    // the bound is half of it.
    double r = std::fmod(lfValue, lfPeriod);
    if (r > lfBound)
        r -= lfPeriod;
    else if (r < -lfBound)
        r += lfPeriod;
    // The lower end itself is not below -bound, so neither shift above touches it; the exclusive
    // form moves it to the upper end here.
    if (bExclusive && r == -lfBound)
        return lfBound;
    return r;
}

// A coordinate taken apart. The sign is kept separately and the parts describe the magnitude, so a
// value such as minus half a degree keeps its side although its degrees are 0.
struct LLParts
{
    int nSign;
    int nDegrees;
    int nMinutes;
    int nSeconds;
    double lfFraction;
};

// Splits the magnitude into whole parts by truncation. For 45296.25 the degrees are 45296.25 /
// 3600 = 12.58, cut to 12, the minutes 754.94 modulo 60, cut to 34, the seconds 56 and the
// fraction 0.25. The value is not normalized here, so callers with values out of range have to do
// that first.
LLParts DecomposeCoordinate(double lfValue, int nDegreesModulo)
{
    LLParts parts{};
    // Zero counts as negative, in line with FormatGroup, which writes the negative letter for it.
    parts.nSign = lfValue <= 0.0 ? -1 : 1;
    const double m = std::fabs(lfValue);
    // The modulus is one more than the largest degree number, 91 or 181, so that 90 and 180
    // themselves survive; a modulus of 90 would turn a pole into 0 degrees.
    parts.nDegrees = static_cast<int>(std::fmod(m / 3600.0, nDegreesModulo));
    parts.nMinutes = static_cast<int>(std::fmod(m / 60.0, 60.0));
    parts.nSeconds = static_cast<int>(std::fmod(m, 60.0));
    parts.lfFraction = std::fmod(m, 1.0);
    return parts;
}

// The inverse of DecomposeCoordinate. The parts are not checked against their usual ranges, they
// simply add up: 1 degree and 75 minutes give 3600 + 4500 = 8100, the same as 2 degrees 15
// minutes.
double ComposeCoordinate(const LLParts& parts)
{
    double x = parts.nDegrees * 3600.0 + parts.nMinutes * 60.0 + parts.nSeconds + parts.lfFraction;
    return parts.nSign < 0 ? -x : x;
}

// Which part a setter replaces.
enum eLLPart
{
    LL_PART_DEGREES,
    LL_PART_MINUTES,
    LL_PART_SECONDS,
    LL_PART_FRACTION,
};

// Replaces one part of lfValue and returns the part it had before, while the sign and the other
// parts stay. lfValue is written only when the part really changes: if the new part equals the old
// one, the value is left exactly as passed in, not even normalized.
double SetCoordinatePart(double& lfValue, eLLPart nPart, double lfNew, bool bLatitude, bool bNormalize, bool bExclusive)
{
    // The work is done on a copy so that the early return below can leave the caller's value
    // alone. Normalizing first makes the old part the one of the normalized value.
    double lfWork = lfValue;
    if (bNormalize)
        lfWork =
            bLatitude ? NormalizeLatitudeSeconds(lfWork, bExclusive) : NormalizeLongitudeSeconds(lfWork, bExclusive);
    // The modulus also tells the two kinds of coordinate apart: 91 for latitude, 181 for
    // longitude.
    LLParts parts = DecomposeCoordinate(lfWork, bLatitude ? 91 : 181);
    double lfOld = 0.0;
    switch (nPart)
    {
    case LL_PART_DEGREES:
        lfOld = parts.nDegrees;
        parts.nDegrees = static_cast<int>(lfNew);
        break;
    case LL_PART_MINUTES:
        lfOld = parts.nMinutes;
        parts.nMinutes = static_cast<int>(lfNew);
        break;
    case LL_PART_SECONDS:
        lfOld = parts.nSeconds;
        parts.nSeconds = static_cast<int>(lfNew);
        break;
    case LL_PART_FRACTION:
        lfOld = parts.lfFraction;
        parts.lfFraction = lfNew;
        break;
    }
    if (lfOld == lfNew)
        return lfOld;
    // A part beyond its usual range carries over into the larger ones, so the result can leave the
    // coordinate's range and is normalized a second time on request.
    double lfResult = ComposeCoordinate(parts);
    if (bNormalize)
        lfResult = bLatitude ? NormalizeLatitudeSeconds(lfResult, bExclusive)
                             : NormalizeLongitudeSeconds(lfResult, bExclusive);
    lfValue = lfResult;
    return lfOld;
}

// 10^digits for the fraction field; the digit count is kept within what a
// 32-bit field number holds.
double FractionScale(int nDigits)
{
    if (nDigits < 0)
        nDigits = 0;
    // Nine digits give at most 999999999, which still fits a 32-bit int; ten would not.
    if (nDigits > 9)
        nDigits = 9;
    return std::pow(10.0, nDigits);
}

// Writes one coordinate as letter, degrees, minutes, seconds and fraction. With ':' and '.' and
// three digits, 45296.25 becomes N:12:34:56.250 as a latitude and E:012:34:56.250 as a longitude.
// The degrees take two digits for latitude and three for longitude, chosen by the modulus.
CString FormatGroup(double lfValue, char chPositive, char chNegative, char chField, char chDecimal, int nDigits,
                    int nDegreesModulo)
{
    const LLParts parts = DecomposeCoordinate(lfValue, nDegreesModulo);
    // The fraction is cut, not rounded. With three digits 0.9996 gives 999; rounding would give
    // 1000, which is one digit too wide and would need a carry into the seconds.
    const int nFractionValue = static_cast<int>(FractionScale(nDigits) * parts.lfFraction);
    char sz[96];
    // The longest result is 21 characters, so the buffer has ample room. The width of the fraction
    // is clamped to the same 0 to 9 as in FractionScale, since number and width must agree. With 0
    // digits the separator and a single 0 are still written.
    std::snprintf(sz, sizeof(sz), nDegreesModulo == 91 ? "%c%c%02d%c%02d%c%02d%c%0*d" : "%c%c%03d%c%02d%c%02d%c%0*d",
                  lfValue > 0.0 ? chPositive : chNegative, chField, parts.nDegrees, chField, parts.nMinutes, chField,
                  parts.nSeconds, chDecimal, nDigits < 0 ? 0 : (nDigits > 9 ? 9 : nDigits), nFractionValue);
    return CString(sz);
}

bool IsLLWhitespace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// The integer of a token (base 10, up to the first character that is no
// digit) and the number of digits read.
double TokenNumber(const CString& strToken, int& nDigitsRead)
{
    double lf = 0.0;
    nDigitsRead = 0;
    for (int i = 0; i < strToken.GetLength(); ++i)
    {
        const char ch = strToken[i];
        if (ch < '0' || ch > '9')
            break;
        lf = lf * 10.0 + (ch - '0');
        ++nDigitsRead;
    }
    return lf;
}

// Reads one group: a letter, then up to four numbers, for degrees, minutes, seconds and fraction.
// Numbers left out at the end count as 0, so N:12 is 12 degrees. The numbers are not range-checked
// and the result is not normalized. The cursor moves on even when the group is refused, so a
// caller that may need to go back must pass a copy.
bool ParseGroup(LPCTSTR& pszCursor, char chPositive, char chNegative, char chField, char chDecimal, double& lfValue)
{
    // k is the number of the token being collected: 1 for the letter, 2 to 4 for degrees, minutes
    // and seconds, 5 for the fraction, and 6 once the group is complete.
    int k = 1;
    CString strToken;
    int nWhitespace = 0;
    CString strLetter;
    double arrNumbers[4] = {0.0, 0.0, 0.0, 0.0};
    int nFractionDigitsRead = 0;
    LPCTSTR p = pszCursor;
    for (;;)
    {
        // The end of the string is treated as a field separator, so the last token is closed by
        // the same code as the others.
        const bool bAtEnd = *p == '\0';
        const char ch = bAtEnd ? chField : *p;
        const bool bWhitespace = IsLLWhitespace(ch);
        bool bSkip = false;
        if (bWhitespace)
        {
            // Blanks in front of the letter are passed over without being counted; this is what
            // lets a second group start after a separator of several spaces.
            if (k == 1 && nWhitespace == 0 && strToken.IsEmpty())
                bSkip = true;
            else
                ++nWhitespace;
        }
        else
            nWhitespace = 0;
        if (!bSkip)
        {
            // Only a separator or the first blank after a token closes it, and an empty token is
            // never closed. Repeated separators therefore count as one, and N::12 reads like N:12.
            // The field and decimal separators are interchangeable here, because the meaning of a
            // number comes from its position alone.
            const bool bSeparator = ch == chField || ch == chDecimal;
            const bool bEnds =
                !strToken.IsEmpty() && ((bSeparator && nWhitespace == 0) || (bWhitespace && nWhitespace == 1));
            if (bEnds)
            {
                if (k == 1)
                    strLetter = strToken;
                else if (k <= 5)
                {
                    int nDigitsRead = 0;
                    // Token 2 goes to index 0 and token 5 to index 3. The digit count matters only
                    // for the fraction, where leading zeros carry weight.
                    arrNumbers[k - 2] = TokenNumber(strToken, nDigitsRead);
                    if (k == 5)
                        nFractionDigitsRead = nDigitsRead;
                }
                strToken.Empty();
                // The delimiter that closes the fraction is consumed with it, and the loop stops
                // at the character after it. Text between two groups must thus contain a blank or
                // separator right after the fraction, or the next letter would be swallowed by the
                // fraction's token.
                ++k;
            }
            else if (k == 6)
                break; // the group ends before this character
            else if (!bSeparator && !bWhitespace)
                strToken += ch;
        }
        // Leaving before the increment keeps the cursor on the terminator, so parsing another
        // group from there meets the end at once and fails instead of reading past the string.
        if (bAtEnd)
            break;
        ++p;
    }
    pszCursor = p;
    // The letter must stand alone as its own token: N12:34 gives the token N12 and is refused, as
    // is a text without a letter. The comparison below is case-sensitive.
    if (strLetter.GetLength() != 1)
        return false;
    int nSign = 0;
    if (strLetter[0] == chPositive)
        nSign = 1;
    else if (strLetter[0] == chNegative)
        nSign = -1;
    else
        return false;
    // The fraction is scaled by the digits actually read, so 25 and 250 both give 0.25 while 05
    // gives 0.05. Without any digits the divisor is 1 and the fraction 0.
    const double lfFraction = arrNumbers[3] / std::pow(10.0, nFractionDigitsRead);
    const double x = arrNumbers[2] + lfFraction + arrNumbers[1] * 60.0 + arrNumbers[0] * 3600.0;
    lfValue = nSign < 0 ? -x : x;
    return true;
}

} // namespace

double NormalizeLatitudeSeconds(double lfValue, bool bExclusiveLowerBound)
{
    return NormalizeCoordinate(lfValue, LL_LATITUDE_BOUND, kLatitudePeriod, bExclusiveLowerBound);
}

double NormalizeLongitudeSeconds(double lfValue, bool bExclusiveLowerBound)
{
    return NormalizeCoordinate(lfValue, LL_LONGITUDE_BOUND, kLongitudePeriod, bExclusiveLowerBound);
}

// Only a negative nSign gives a southern value; 0 counts as positive here, although taking a zero
// value apart reports -1.
double LatitudeFromDMS(int nSign, int nDegrees, int nMinutes, int nSeconds, double lfFraction, bool bNormalize,
                       bool bExclusiveLowerBound)
{
    const double x = ComposeCoordinate(LLParts{nSign < 0 ? -1 : 1, nDegrees, nMinutes, nSeconds, lfFraction});
    return bNormalize ? NormalizeLatitudeSeconds(x, bExclusiveLowerBound) : x;
}

double LongitudeFromDMS(int nSign, int nDegrees, int nMinutes, int nSeconds, double lfFraction, bool bNormalize,
                        bool bExclusiveLowerBound)
{
    const double x = ComposeCoordinate(LLParts{nSign < 0 ? -1 : 1, nDegrees, nMinutes, nSeconds, lfFraction});
    return bNormalize ? NormalizeLongitudeSeconds(x, bExclusiveLowerBound) : x;
}

// Taking all parts in one call keeps them consistent, as they come from one normalized value. The
// normalized value itself is not handed back, because lfValue is a copy.
void DecomposeLatitude(double lfValue, bool bNormalize, bool bExclusiveLowerBound, int& nSign, int& nDegrees,
                       int& nMinutes, int& nSeconds, double& lfFraction)
{
    if (bNormalize)
        lfValue = NormalizeLatitudeSeconds(lfValue, bExclusiveLowerBound);
    const LLParts parts = DecomposeCoordinate(lfValue, 91);
    nSign = parts.nSign;
    nDegrees = parts.nDegrees;
    nMinutes = parts.nMinutes;
    nSeconds = parts.nSeconds;
    lfFraction = parts.lfFraction;
}

void DecomposeLongitude(double lfValue, bool bNormalize, bool bExclusiveLowerBound, int& nSign, int& nDegrees,
                        int& nMinutes, int& nSeconds, double& lfFraction)
{
    if (bNormalize)
        lfValue = NormalizeLongitudeSeconds(lfValue, bExclusiveLowerBound);
    const LLParts parts = DecomposeCoordinate(lfValue, 181);
    nSign = parts.nSign;
    nDegrees = parts.nDegrees;
    nMinutes = parts.nMinutes;
    nSeconds = parts.nSeconds;
    lfFraction = parts.lfFraction;
}

// The single-part getters from here on work on the raw value without normalizing it. A latitude of
// 91 degrees thus reads as 0 degrees, through the modulus of 91.
int GetLatitudeSign(double lfValue)
{
    return DecomposeCoordinate(lfValue, 91).nSign;
}
int GetLatitudeDegrees(double lfValue)
{
    return DecomposeCoordinate(lfValue, 91).nDegrees;
}
int GetLatitudeMinutes(double lfValue)
{
    return DecomposeCoordinate(lfValue, 91).nMinutes;
}
int GetLatitudeSeconds(double lfValue)
{
    return DecomposeCoordinate(lfValue, 91).nSeconds;
}
double GetLatitudeFraction(double lfValue)
{
    return DecomposeCoordinate(lfValue, 91).lfFraction;
}
int GetLongitudeSign(double lfValue)
{
    return DecomposeCoordinate(lfValue, 181).nSign;
}
int GetLongitudeDegrees(double lfValue)
{
    return DecomposeCoordinate(lfValue, 181).nDegrees;
}
int GetLongitudeMinutes(double lfValue)
{
    return DecomposeCoordinate(lfValue, 181).nMinutes;
}
int GetLongitudeSeconds(double lfValue)
{
    return DecomposeCoordinate(lfValue, 181).nSeconds;
}
double GetLongitudeFraction(double lfValue)
{
    return DecomposeCoordinate(lfValue, 181).lfFraction;
}

// The setters from here on return the previous part, not the new value, and change lfValue in
// place by the rules of SetCoordinatePart.
int SetLatitudeDegrees(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound)
{
    return static_cast<int>(SetCoordinatePart(lfValue, LL_PART_DEGREES, nPart, true, bNormalize, bExclusiveLowerBound));
}
int SetLatitudeMinutes(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound)
{
    return static_cast<int>(SetCoordinatePart(lfValue, LL_PART_MINUTES, nPart, true, bNormalize, bExclusiveLowerBound));
}
int SetLatitudeSeconds(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound)
{
    return static_cast<int>(SetCoordinatePart(lfValue, LL_PART_SECONDS, nPart, true, bNormalize, bExclusiveLowerBound));
}
double SetLatitudeFraction(double& lfValue, double lfPart, bool bNormalize, bool bExclusiveLowerBound)
{
    return SetCoordinatePart(lfValue, LL_PART_FRACTION, lfPart, true, bNormalize, bExclusiveLowerBound);
}
int SetLongitudeDegrees(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound)
{
    return static_cast<int>(
        SetCoordinatePart(lfValue, LL_PART_DEGREES, nPart, false, bNormalize, bExclusiveLowerBound));
}
int SetLongitudeMinutes(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound)
{
    return static_cast<int>(
        SetCoordinatePart(lfValue, LL_PART_MINUTES, nPart, false, bNormalize, bExclusiveLowerBound));
}
int SetLongitudeSeconds(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound)
{
    return static_cast<int>(
        SetCoordinatePart(lfValue, LL_PART_SECONDS, nPart, false, bNormalize, bExclusiveLowerBound));
}
double SetLongitudeFraction(double& lfValue, double lfPart, bool bNormalize, bool bExclusiveLowerBound)
{
    return SetCoordinatePart(lfValue, LL_PART_FRACTION, lfPart, false, bNormalize, bExclusiveLowerBound);
}

// Moves a longitude by a signed distance and wraps it across the 180 degree meridian. With a bound
// of 648000, 647000 + 2000 = 649000 becomes -647000. The new value is both stored and returned.
double AddLongitudeSeconds(double& lfValue, double lfDelta)
{
    lfValue = NormalizeLongitudeSeconds(lfValue + lfDelta, false);
    return lfValue;
}

int CompareLatitudeValues(double lfA, double lfB)
{
    if (NormalizeLatitudeSeconds(lfA, true) == NormalizeLatitudeSeconds(lfB, true))
        return 0;
    return NormalizeLatitudeSeconds(lfA, false) < NormalizeLatitudeSeconds(lfB, false) ? -1 : 1;
}

// Tests equality with the exclusive form, in which 180 degrees west and 180 degrees east are the
// same meridian, and order with the inclusive form, in which the western end remains the smallest
// value. Using the exclusive form for the order as well would put a lower limit of 180 degrees
// west above everything else.
int CompareLongitudeValues(double lfA, double lfB)
{
    if (NormalizeLongitudeSeconds(lfA, true) == NormalizeLongitudeSeconds(lfB, true))
        return 0;
    return NormalizeLongitudeSeconds(lfA, false) < NormalizeLongitudeSeconds(lfB, false) ? -1 : 1;
}

CString FormatLatitudeText(double lfValue, char chNorth, char chSouth, char chFieldSeparator, char chDecimalSeparator,
                           int nFractionDigits)
{
    return FormatGroup(lfValue, chNorth, chSouth, chFieldSeparator, chDecimalSeparator, nFractionDigits, 91);
}

CString FormatLongitudeText(double lfValue, char chEast, char chWest, char chFieldSeparator, char chDecimalSeparator,
                            int nFractionDigits)
{
    return FormatGroup(lfValue, chEast, chWest, chFieldSeparator, chDecimalSeparator, nFractionDigits, 181);
}

CString FormatCoordinatesText(double lfLongitude, double lfLatitude, int nLayoutMode, char chNorth, char chSouth,
                              char chEast, char chWest, char chFieldSeparator, char chDecimalSeparator,
                              int nFractionDigits, LPCTSTR pszGroupSeparator)
{
    const CString strLongitude =
        FormatLongitudeText(lfLongitude, chEast, chWest, chFieldSeparator, chDecimalSeparator, nFractionDigits);
    const CString strLatitude =
        FormatLatitudeText(lfLatitude, chNorth, chSouth, chFieldSeparator, chDecimalSeparator, nFractionDigits);
    // A null separator joins the two groups directly.
    const CString strGroup = pszGroupSeparator != nullptr ? pszGroupSeparator : "";
    switch (nLayoutMode)
    {
    case CExtLLBaseControlProperties::LAYOUT_LONGITUDE_LATITUDE:
        return strLongitude + strGroup + strLatitude;
    case CExtLLBaseControlProperties::LAYOUT_LATITUDE_LONGITUDE:
        return strLatitude + strGroup + strLongitude;
    case CExtLLBaseControlProperties::LAYOUT_LONGITUDE:
        return strLongitude;
    case CExtLLBaseControlProperties::LAYOUT_LATITUDE:
        return strLatitude;
    // An unknown layout mode gives an empty text, and ParseCoordinatesText refuses the same modes.
    default:
        return CString();
    }
}

// The number of fraction digits is not needed for reading, since ParseGroup scales the fraction by
// the digits it finds.
bool ParseLatitudeText(LPCTSTR& pszCursor, char chNorth, char chSouth, char chFieldSeparator, char chDecimalSeparator,
                       int /*nFractionDigits*/, double& lfValue)
{
    return ParseGroup(pszCursor, chNorth, chSouth, chFieldSeparator, chDecimalSeparator, lfValue);
}

bool ParseLongitudeText(LPCTSTR& pszCursor, char chEast, char chWest, char chFieldSeparator, char chDecimalSeparator,
                        int /*nFractionDigits*/, double& lfValue)
{
    return ParseGroup(pszCursor, chEast, chWest, chFieldSeparator, chDecimalSeparator, lfValue);
}

// Reads the groups the layout mode asks for, in its order. The outputs are written only when every
// group was read, and a coordinate that the mode leaves out keeps the caller's value. Text after
// the last group is ignored.
bool ParseCoordinatesText(int nLayoutMode, LPCTSTR pszText, char chNorth, char chSouth, char chEast, char chWest,
                          char chFieldSeparator, char chDecimalSeparator, int nFractionDigits, double& lfLongitude,
                          double& lfLatitude)
{
    if (pszText == nullptr)
        return false;
    // The parsers advance this one cursor, so the second group starts where the first one ended.
    // Their order in each case must be that of FormatCoordinatesText.
    LPCTSTR p = pszText;
    double lfLon = lfLongitude;
    double lfLat = lfLatitude;
    bool bOk = false;
    switch (nLayoutMode)
    {
    case CExtLLBaseControlProperties::LAYOUT_LONGITUDE_LATITUDE:
        bOk = ParseLongitudeText(p, chEast, chWest, chFieldSeparator, chDecimalSeparator, nFractionDigits, lfLon) &&
              ParseLatitudeText(p, chNorth, chSouth, chFieldSeparator, chDecimalSeparator, nFractionDigits, lfLat);
        break;
    case CExtLLBaseControlProperties::LAYOUT_LATITUDE_LONGITUDE:
        bOk = ParseLatitudeText(p, chNorth, chSouth, chFieldSeparator, chDecimalSeparator, nFractionDigits, lfLat) &&
              ParseLongitudeText(p, chEast, chWest, chFieldSeparator, chDecimalSeparator, nFractionDigits, lfLon);
        break;
    case CExtLLBaseControlProperties::LAYOUT_LONGITUDE:
        bOk = ParseLongitudeText(p, chEast, chWest, chFieldSeparator, chDecimalSeparator, nFractionDigits, lfLon);
        break;
    case CExtLLBaseControlProperties::LAYOUT_LATITUDE:
        bOk = ParseLatitudeText(p, chNorth, chSouth, chFieldSeparator, chDecimalSeparator, nFractionDigits, lfLat);
        break;
    default:
        break;
    }
    if (!bOk)
        return false;
    lfLongitude = lfLon;
    lfLatitude = lfLat;
    return true;
}

// The built-in cities (the names and spellings as shipped).
const LL_WORLD_CITY g_WorldCities[LL_WORLD_CITY_COUNT] = {
    {"Anchorage", "Alaska, USA", 61.17, -150.0, COLORREF(-1), 0},
    {"Athens", "Greece", 38.0, 23.73, COLORREF(-1), 0},
    {"Baghdad", "Iraq", 33.4, 44.4, COLORREF(-1), 0},
    {"Bangkok", "Thailand", 13.73, 100.5, COLORREF(-1), 0},
    {"Beijing", "China", 39.92, 116.43, COLORREF(-1), 0},
    {"Berlin", "Germany", 52.53, 13.42, COLORREF(-1), 0},
    {"Bermuda", "Bermuda", 32.3, -64.7, COLORREF(-1), 0},
    {"Boston", "Massachusetts, USA", 42.33, -71.08, COLORREF(-1), 0},
    {"Brasilia", "Brazil", -15.8, -47.9, COLORREF(-1), 0},
    {"Brazzaville", "Congo", -4.2, 15.3, COLORREF(-1), 0},
    {"Buenos Aires", "Argentina", -34.67, -58.5, COLORREF(-1), 0},
    {"Cairo", "Egypt", 31.05, 31.25, COLORREF(-1), 0},
    {"Calcutta", "India", 22.5, 88.3, COLORREF(-1), 0},
    {"Cape Town", "South Africa", -33.93, 18.47, COLORREF(-1), 0},
    {"Casablanca", "Morocco (Rabat)", 33.6, -7.6, COLORREF(-1), 0},
    {"Chicago", "Illinois, USA", 41.83, -87.75, COLORREF(-1), 0},
    {"Dallas", "Texas, USA", 32.78, -96.8, COLORREF(-1), 0},
    {"New Delhi", "India", 28.63, 77.2, COLORREF(-1), 0},
    {"Denver", "Colorado, USA", 39.75, -105.0, COLORREF(-1), 0},
    {"Dubai", "UAE (Abu Dhabi)", 24.23, 55.28, COLORREF(-1), 0},
    {"Easter Island", "Easter Island", -27.1, -109.4, COLORREF(-1), 0},
    {"Fiji", "Fiji", -18.0, 178.1, COLORREF(-1), 0},
    {"Guam", "Guam", 13.5, 144.8, COLORREF(-1), 0},
    {"Helsinki", "Finland", 60.13, 25.0, COLORREF(-1), 0},
    {"Hong Kong", "Hong Kong", 22.2, 114.1, COLORREF(-1), 0},
    {"Honolulu", "Hawaii, USA", 21.32, -157.83, COLORREF(-1), 0},
    {"Irkutsk", "Irkutsk, Russia", 52.2, 104.3, COLORREF(-1), 0},
    {"Istanbul", "Turkey (Ankara)", 41.0, 29.0, COLORREF(-1), 0},
    {"Jakarta", "Indonesia", -6.13, 106.75, COLORREF(-1), 0},
    {"Jerusalem", "Israel", 31.8, 35.2, COLORREF(-1), 0},
    {"Kabul", "Afghanistan", 34.5, 69.2, COLORREF(-1), 0},
    {"Kathmandu", "Nepal", 27.7, 85.3, COLORREF(-1), 0},
    {"Kiev", "Ukraine", 50.4, 30.5, COLORREF(-1), 0},
    {"Kuala Lumpur", "Malaysia", 3.13, 101.7, COLORREF(-1), 0},
    {"Lagos", "Nigeria", 6.45, 3.47, COLORREF(-1), 0},
    {"Lima", "Peru", -12.1, -77.05, COLORREF(-1), 0},
    {"London", "United Kingdom", 51.5, -0.17, COLORREF(-1), 0},
    {"Madrid", "Spain", 40.42, -3.72, COLORREF(-1), 0},
    {"Manila", "The Phillipines", 14.6, 121.0, COLORREF(-1), 0},
    {"Mecca", "Saudi Arabia", 21.5, 39.8, COLORREF(-1), 0},
    {"Mexico City", "Mexico", 19.4, -99.1, COLORREF(-1), 0},
    {"Miami", "Florida, USA", 25.8, -80.2, COLORREF(-1), 0},
    {"Monrovia", "Liberia", 6.2, -10.8, COLORREF(-1), 0},
    {"Montreal", "Quebec, Canada", 45.5, -73.5, COLORREF(-1), 0},
    {"Moscow", "Russia", 55.75, 37.7, COLORREF(-1), 0},
    {"Nairobi", "Kenya", -1.28, 36.83, COLORREF(-1), 0},
    {"Oslo", "Norway", 59.93, 10.75, COLORREF(-1), 0},
    {"Paris", "France", 48.87, 2.33, COLORREF(-1), 0},
    {"Perth", "Australia", -32.0, 115.9, COLORREF(-1), 0},
    {"Portland", "Oregon, USA", 45.5, -122.5, COLORREF(-1), 0},
    {"Quito", "Ecuador", -0.2, -78.5, COLORREF(-1), 0},
    {"Reykjavik", "Iceland", 64.15, -21.97, COLORREF(-1), 0},
    {"Rio de Janeiro", "Brazil", -22.88, -43.28, COLORREF(-1), 0},
    {"Rome", "Italy", 41.88, 12.5, COLORREF(-1), 0},
    {"Ho Chi Minh City", "Vietnam (Hanoi)", 11.0, 106.7, COLORREF(-1), 0},
    {"San Francisco", "California, USA", 37.75, -122.45, COLORREF(-1), 0},
    {"San Jose", "Costa Rica", 9.98, -84.07, COLORREF(-1), 0},
    {"San Juan", "Puerto Rico", 18.5, -66.1, COLORREF(-1), 0},
    {"Santiago", "Chile", -33.5, -70.7, COLORREF(-1), 0},
    {"Singapore", "Singapore", 1.2, 103.9, COLORREF(-1), 0},
    {"Sofia", "Bulgaria", 42.67, 23.3, COLORREF(-1), 0},
    {"Stockholm", "Sweden", 59.33, 18.08, COLORREF(-1), 0},
    {"Sydney", "Australia", -33.92, 151.17, COLORREF(-1), 0},
    {"Tahiti", "Tahiti", -17.6, -149.5, COLORREF(-1), 0},
    {"Timbuktu", "Mali (Bamako)", 16.8, -3.0, COLORREF(-1), 0},
    {"Tokyo", "Japan", 35.67, 139.75, COLORREF(-1), 0},
    {"Toronto", "Ontario, Canada", 43.7, -79.42, COLORREF(-1), 0},
    {"Tripoli", "Libya", 32.9, 13.2, COLORREF(-1), 0},
    {"Ulan Bator", "Mongolia", 47.9, 106.9, COLORREF(-1), 0},
    {"Vancouver", "B.C., Canada", 49.22, -123.1, COLORREF(-1), 0},
    {"Vienna", "Austria", 48.22, 16.37, COLORREF(-1), 0},
    {"Washington", "United States", 38.9, -77.0, COLORREF(-1), 0},
    {"Wellington", "New Zealand", -41.28, 174.78, COLORREF(-1), 0},
    {"Yellowknife", "N.T., Canada", 62.5, -114.3, COLORREF(-1), 0},
    {"North Pole", nullptr, 90.0, 0.0, RGB(255, 0, 0), 0},
    {"South Pole", nullptr, -90.0, 0.0, RGB(255, 0, 0), 0},
};

CExtLLBaseControlProperties::CExtLLBaseControlProperties()
    : m_pLinkedProperties(nullptr), m_bLiveDragValue(true), m_bShowValueCrossHair(true), m_bShowHoverCrossHair(true),
      m_bLargeMapImages(false), m_bSetValueOnPress(false), m_bSetValueOnRelease(false), m_bShowCityMarkers(false),
      m_bHighlightTimeZone(false), m_bTimeZoneTip(false), m_bMarkerTip(false), m_bPositionTip(false),
      m_bTipShowsDate(false), m_bTipShowsTime(false), m_bTimeZoneTipFlag(false), m_bMarkerTipFlag(false),
      m_bPositionTipFlag(false), m_chNorth('N'), m_chSouth('S'), m_chEast('E'), m_chWest('W'), m_chFieldSeparator(':'),
      m_chDecimalSeparator('.'), m_nFractionDigits(3), m_strGroupSeparator("   "), m_nLayoutMode(0), m_lfLongitude(0.0),
      m_lfLongitudeMin(-LL_LONGITUDE_BOUND), m_lfLongitudeMax(LL_LONGITUDE_BOUND), m_lfLatitude(0.0),
      m_lfLatitudeMin(-LL_LATITUDE_BOUND), m_lfLatitudeMax(LL_LATITUDE_BOUND), m_nCookie(0), m_nHighlightAlpha(192),
      m_nTintAlpha(20)
{
    // A default-constructed COleDateTime counts as a valid date, so the member has to be marked
    // explicitly as holding none.
    m_dtReference.SetStatus(COleDateTime::invalid);
}

CExtLLBaseControlProperties::~CExtLLBaseControlProperties() = default;

// Packs both alpha values and the sixteen switches into 32 bits: the highlight alpha in bits 0 to
// 7, the tint alpha in bits 8 to 15 and the switches from bit 16 up in array order. The
// constructor's settings give 0x001914C0: 0xC0 is 192, 0x14 is 20, and 0x19 has bits 0, 3 and 4
// set. The order is part of the archive format, so rearranging the array would give archived
// switches other meanings.
DWORD CExtLLBaseControlProperties::GetPackedOptions() const
{
    DWORD dw = DWORD(m_nHighlightAlpha) | (DWORD(m_nTintAlpha) << 8);
    const bool arrBits[16] = {m_bLiveDragValue,      m_bSetValueOnPress, m_bSetValueOnRelease, m_bShowValueCrossHair,
                              m_bShowHoverCrossHair, m_bShowCityMarkers, m_bMarkerTip,         m_bHighlightTimeZone,
                              m_bTimeZoneTip,        m_bPositionTip,     m_bTipShowsDate,      m_bTipShowsTime,
                              m_bLargeMapImages,     m_bTimeZoneTipFlag, m_bMarkerTipFlag,     m_bPositionTipFlag};
    for (int i = 0; i < 16; ++i)
        if (arrBits[i])
            dw |= DWORD(1) << (16 + i);
    return dw;
}

// The reverse of GetPackedOptions; the bit numbers must match the positions in its array. Both
// alphas and all sixteen switches are overwritten, so a caller that wants to alter one of them
// starts from the packed current state.
void CExtLLBaseControlProperties::SetPackedOptions(DWORD dw)
{
    m_nHighlightAlpha = BYTE(dw & 0xFF);
    m_nTintAlpha = BYTE((dw >> 8) & 0xFF);
    auto bit = [dw](int n) { return (dw & (DWORD(1) << (16 + n))) != 0; };
    m_bLiveDragValue = bit(0);
    m_bSetValueOnPress = bit(1);
    m_bSetValueOnRelease = bit(2);
    m_bShowValueCrossHair = bit(3);
    m_bShowHoverCrossHair = bit(4);
    m_bShowCityMarkers = bit(5);
    m_bMarkerTip = bit(6);
    m_bHighlightTimeZone = bit(7);
    m_bTimeZoneTip = bit(8);
    m_bPositionTip = bit(9);
    m_bTipShowsDate = bit(10);
    m_bTipShowsTime = bit(11);
    m_bLargeMapImages = bit(12);
    m_bTimeZoneTipFlag = bit(13);
    m_bMarkerTipFlag = bit(14);
    m_bPositionTipFlag = bit(15);
}

// Stores and loads the fields in one fixed sequence, and the two halves must be changed together.
// The linked properties and the markers are not archived. Loading assigns the members directly,
// with no range test and no notification. If the archive throws halfway, the fields read up to
// then keep their new values.
void CExtLLBaseControlProperties::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << LONG(0);
        ar << LONG(m_nLayoutMode);
        // Each letter takes a full LONG in the archive, although only its low byte is used when
        // loading.
        ar << LONG(m_chNorth) << LONG(m_chSouth) << LONG(m_chEast) << LONG(m_chWest);
        ar << LONG(m_chFieldSeparator) << LONG(m_chDecimalSeparator);
        ar << LONG(m_nFractionDigits);
        ar << m_strGroupSeparator;
        ar << LONGLONG(m_nCookie);
        ar << m_dtReference;
        ar << DWORD(GetPackedOptions());
        ar << m_lfLongitude << m_lfLongitudeMin << m_lfLongitudeMax;
        ar << m_lfLatitude << m_lfLatitudeMin << m_lfLatitudeMax;
        return;
    }
    // The leading number has to be read to reach the fields after it; its value does not influence
    // how they are loaded.
    LONG nVersion = 0;
    ar >> nVersion;
    ar >> m_nLayoutMode;
    char* arrLetters[6] = {&m_chNorth, &m_chSouth, &m_chEast, &m_chWest, &m_chFieldSeparator, &m_chDecimalSeparator};
    for (char* pch : arrLetters)
    {
        // Where char is signed, a letter above 0x7F was stored as a negative LONG; its low byte
        // still gives back the same character.
        LONG n = 0;
        ar >> n;
        *pch = static_cast<char>(static_cast<BYTE>(n & 0xFF));
    }
    ar >> m_nFractionDigits;
    ar >> m_strGroupSeparator;
    LONGLONG nCookie = 0;
    ar >> nCookie;
    // The cookie is stored with 64 bits and cut back to its low 32. A cookie of -1 is stored with
    // all bits set, the mask leaves 0xFFFFFFFF, and the cast makes that -1 again.
    m_nCookie = static_cast<LONG>(static_cast<DWORD>(static_cast<ULONGLONG>(nCookie) & 0xFFFFFFFFu));
    ar >> m_dtReference;
    DWORD dwPacked = 0;
    ar >> dwPacked;
    SetPackedOptions(dwPacked);
    ar >> m_lfLongitude >> m_lfLongitudeMin >> m_lfLongitudeMax;
    ar >> m_lfLatitude >> m_lfLatitudeMin >> m_lfLatitudeMax;
}

// Copies the same state that Serialize archives. The link to other properties and the markers stay
// those of this object, and no notification is sent.
void CExtLLBaseControlProperties::CopyFrom(const CExtLLBaseControlProperties& other)
{
    if (&other == this)
        return;
    m_dtReference = other.m_dtReference;
    SetPackedOptions(other.GetPackedOptions());
    m_chNorth = other.m_chNorth;
    m_chSouth = other.m_chSouth;
    m_chEast = other.m_chEast;
    m_chWest = other.m_chWest;
    m_chFieldSeparator = other.m_chFieldSeparator;
    m_chDecimalSeparator = other.m_chDecimalSeparator;
    m_nFractionDigits = other.m_nFractionDigits;
    m_strGroupSeparator = other.m_strGroupSeparator;
    m_nLayoutMode = other.m_nLayoutMode;
    m_lfLongitude = other.m_lfLongitude;
    m_lfLongitudeMin = other.m_lfLongitudeMin;
    m_lfLongitudeMax = other.m_lfLongitudeMax;
    m_lfLatitude = other.m_lfLatitude;
    m_lfLatitudeMin = other.m_lfLatitudeMin;
    m_lfLatitudeMax = other.m_lfLatitudeMax;
    m_nCookie = other.m_nCookie;
}

// Only stores the mode; the update flag has no effect in this class and is there for overrides
// that have something to redraw.
void CExtLLBaseControlProperties::SetLayoutMode(int nMode, bool /*bUpdate*/)
{
    m_nLayoutMode = nMode;
}

int CExtLLBaseControlProperties::GetLayoutMode() const
{
    return m_nLayoutMode;
}

void CExtLLBaseControlProperties::GetLongitudeRange(double& lfMin, double& lfMax) const
{
    lfMin = m_lfLongitudeMin;
    lfMax = m_lfLongitudeMax;
}

// The current longitude is not moved into the new range; the limits are applied to later changes
// only. They are stored as given, without sorting or normalizing.
void CExtLLBaseControlProperties::SetLongitudeRange(double lfMin, double lfMax, bool /*bUpdate*/)
{
    m_lfLongitudeMin = lfMin;
    m_lfLongitudeMax = lfMax;
}

void CExtLLBaseControlProperties::GetLatitudeRange(double& lfMin, double& lfMax) const
{
    lfMin = m_lfLatitudeMin;
    lfMax = m_lfLatitudeMax;
}

void CExtLLBaseControlProperties::SetLatitudeRange(double lfMin, double lfMax, bool /*bUpdate*/)
{
    m_lfLatitudeMin = lfMin;
    m_lfLatitudeMax = lfMax;
}

double CExtLLBaseControlProperties::GetLongitude() const
{
    return m_lfLongitude;
}

// Changes the longitude after OnValueChanging has agreed. False means that nothing changed, or
// that the value was stored and the receiver of the second notification replied with a negative
// number; it is not taken back then. The value is stored as passed, since only the comparisons
// normalize it.
bool CExtLLBaseControlProperties::SetLongitude(double lfLongitude, bool /*bUpdate*/)
{
    const double lfOldLongitude = GetLongitude();
    const double lfLatitude = GetLatitude();
    // The latitude is passed as both old and new value, so it counts as unchanged.
    if (!OnValueChanging(lfOldLongitude, lfLongitude, lfLatitude, lfLatitude))
        return false;
    m_lfLongitude = lfLongitude;
    return OnValueChanged(lfOldLongitude, m_lfLongitude, lfLatitude, lfLatitude);
}

double CExtLLBaseControlProperties::GetLatitude() const
{
    return m_lfLatitude;
}

bool CExtLLBaseControlProperties::SetLatitude(double lfLatitude, bool /*bUpdate*/)
{
    const double lfLongitude = GetLongitude();
    const double lfOldLatitude = GetLatitude();
    if (!OnValueChanging(lfLongitude, lfLongitude, lfOldLatitude, lfLatitude))
        return false;
    m_lfLatitude = lfLatitude;
    return OnValueChanged(lfLongitude, lfLongitude, lfOldLatitude, m_lfLatitude);
}

// Sets both coordinates as one change, with one test and one pair of notifications. Calling the
// two single setters instead would show the receiver an intermediate point, and could leave half
// of the change done if the second were refused.
bool CExtLLBaseControlProperties::SetValue(double lfLongitude, double lfLatitude, bool /*bUpdate*/)
{
    const double lfOldLongitude = GetLongitude();
    const double lfOldLatitude = GetLatitude();
    if (!OnValueChanging(lfOldLongitude, lfLongitude, lfOldLatitude, lfLatitude))
        return false;
    m_lfLongitude = lfLongitude;
    m_lfLatitude = lfLatitude;
    return OnValueChanged(lfOldLongitude, m_lfLongitude, lfOldLatitude, m_lfLatitude);
}

// The range that OnValueChanging tests against; here it is simply the one that was set.
void CExtLLBaseControlProperties::GetEffectiveLongitudeRange(double& lfMin, double& lfMax) const
{
    GetLongitudeRange(lfMin, lfMax);
}

void CExtLLBaseControlProperties::GetEffectiveLatitudeRange(double& lfMin, double& lfMax) const
{
    GetLatitudeRange(lfMin, lfMax);
}

namespace {

// Sends one record; false when the reply is negative, true without a target.
bool SendLLNotification(HWND hWndTarget, bool bChanged, CExtLLBaseControlProperties* pSender, LONG nCookie,
                        double lfOldLongitude, double lfNewLongitude, double lfOldLatitude, double lfNewLatitude)
{
    // Without a window to ask, nobody objects, so the change goes ahead.
    if (hWndTarget == nullptr || !::IsWindow(hWndTarget))
        return true;
    // The record lives on this stack frame. That works because SendMessage returns only after the
    // receiver has handled the message, but the receiver must copy what it wants to keep.
    CExtLLBaseControlProperties::CHANGING_NOTIFICATION record = {};
    record.m_bChanged = bChanged ? 1 : 0;
    record.m_pSender = pSender;
    record.m_nCookie = nCookie;
    record.m_lfOldLongitude = lfOldLongitude;
    record.m_lfNewLongitude = lfNewLongitude;
    record.m_lfOldLatitude = lfOldLatitude;
    record.m_lfNewLatitude = lfNewLatitude;
    const LRESULT lResult = ::SendMessageA(hWndTarget, CExtLLBaseControlProperties::g_nMsgChangingNotification,
                                           reinterpret_cast<WPARAM>(&record), static_cast<LPARAM>(nCookie));
    // A window that does not handle the message normally answers 0, which counts as agreement;
    // only a negative reply refuses.
    return lResult >= 0;
}

} // namespace

// Decides whether a change may take place, without storing anything. It refuses a value equal to
// the old one, then asks the linked properties, then the notification window, and tests the range
// last. A receiver can therefore see a changing record for a value that the range then refuses,
// with no changed record following it.
bool CExtLLBaseControlProperties::OnValueChanging(double lfOldLongitude, double lfNewLongitude, double lfOldLatitude,
                                                  double lfNewLatitude, CExtLLBaseControlProperties* pSender)
{
    if (CompareLongitudeValues(lfOldLongitude, lfNewLongitude) == 0 &&
        CompareLatitudeValues(lfOldLatitude, lfNewLatitude) == 0)
        return false;
    // The object where the change began is passed along the links, so each record names it as
    // sender, whichever object sends the record.
    if (pSender == nullptr)
        pSender = this;
    // The linked object runs this same check with its own link, window and range, so each of them
    // can refuse. The links must not form a circle, since the calls would then never end.
    if (m_pLinkedProperties != nullptr &&
        !m_pLinkedProperties->OnValueChanging(lfOldLongitude, lfNewLongitude, lfOldLatitude, lfNewLatitude, pSender))
        return false;
    if (!SendLLNotification(GetNotificationTarget(), false, pSender, m_nCookie, lfOldLongitude, lfNewLongitude,
                            lfOldLatitude, lfNewLatitude))
        return false;
    double lfMin = 0.0, lfMax = 0.0;
    GetEffectiveLongitudeRange(lfMin, lfMax);
    // Both limits are included, and the comparison normalizes its arguments. A minimum above the
    // maximum does not describe a range across the 180 degree meridian, because both conditions
    // must hold together.
    if (CompareLongitudeValues(lfMin, lfNewLongitude) > 0 || CompareLongitudeValues(lfNewLongitude, lfMax) > 0)
        return false;
    GetEffectiveLatitudeRange(lfMin, lfMax);
    return CompareLatitudeValues(lfMin, lfNewLatitude) <= 0 && CompareLatitudeValues(lfNewLatitude, lfMax) <= 0;
}

// Announces a change that has already been stored, in the same order as OnValueChanging. Its
// result reports the window's reply and cannot undo the change.
bool CExtLLBaseControlProperties::OnValueChanged(double lfOldLongitude, double lfNewLongitude, double lfOldLatitude,
                                                 double lfNewLatitude, CExtLLBaseControlProperties* pSender)
{
    if (CompareLongitudeValues(lfOldLongitude, lfNewLongitude) == 0 &&
        CompareLatitudeValues(lfOldLatitude, lfNewLatitude) == 0)
        return false;
    if (pSender == nullptr)
        pSender = this;
    // The linked object's result is dropped: the window of this object is told in any case.
    if (m_pLinkedProperties != nullptr)
        m_pLinkedProperties->OnValueChanged(lfOldLongitude, lfNewLongitude, lfOldLatitude, lfNewLatitude, pSender);
    return SendLLNotification(GetNotificationTarget(), true, pSender, m_nCookie, lfOldLongitude, lfNewLongitude,
                              lfOldLatitude, lfNewLatitude);
}

CString CExtLLBaseControlProperties::FormatValueText() const
{
    return FormatCoordinatesText(GetLongitude(), GetLatitude(), GetLayoutMode(), m_chNorth, m_chSouth, m_chEast,
                                 m_chWest, m_chFieldSeparator, m_chDecimalSeparator, m_nFractionDigits,
                                 m_strGroupSeparator);
}

// Uses the same letters, separators and layout as FormatValueText, so a change to one of them
// alters both what is written and what is accepted.
bool CExtLLBaseControlProperties::ParseValueText(LPCTSTR pszText, double& lfLongitude, double& lfLatitude) const
{
    return ParseCoordinatesText(GetLayoutMode(), pszText, m_chNorth, m_chSouth, m_chEast, m_chWest, m_chFieldSeparator,
                                m_chDecimalSeparator, m_nFractionDigits, lfLongitude, lfLatitude);
}

bool CExtLLBaseControlProperties::SetValueFromText(LPCTSTR pszText, bool bUpdate)
{
    // The coordinate the text does not carry keeps its value.
    double lfLongitude = GetLongitude();
    double lfLatitude = GetLatitude();
    if (!ParseValueText(pszText, lfLongitude, lfLatitude))
        return false;
    // The result of SetValue is ignored on purpose of the return value's meaning: true says that
    // the text could be read, even if the value was refused or is the same as before.
    SetValue(lfLongitude, lfLatitude, bUpdate);
    return true;
}

// Returns the marker array, filled with the built-in cities on first use. With city markers
// switched off it is emptied, which also removes markers the owner put there. The reference is to
// the member itself, so changes made through it last.
CExtLLBaseControlProperties::MarkerArray& CExtLLBaseControlProperties::LoadCityMarkers()
{
    if (!m_bShowCityMarkers)
    {
        m_arrMarkers.RemoveAll();
        return m_arrMarkers;
    }
    // An array that holds anything is left as it is, so the owner's own markers take the place of
    // the cities. Emptying it makes the next call load the cities again.
    if (m_arrMarkers.GetSize() > 0)
        return m_arrMarkers;
    m_arrMarkers.SetSize(LL_WORLD_CITY_COUNT);
    for (int i = 0; i < LL_WORLD_CITY_COUNT; ++i)
    {
        const LL_WORLD_CITY& city = g_WorldCities[i];
        MAP_MARKER& marker = m_arrMarkers[i];
        // The table is in degrees and the markers in seconds of arc: Athens at 38.0 north becomes
        // 136800.
        marker.m_lfLongitude = city.m_lfLongitude * 3600.0;
        marker.m_lfLatitude = city.m_lfLatitude * 3600.0;
        // The null test must come first, because the poles have no country and strcmp may not be
        // given a null pointer. Entries whose country repeats the city, such as Singapore, get one
        // line instead of the same name twice.
        if (city.m_pszCountry == nullptr || std::strcmp(city.m_pszCountry, city.m_pszCity) == 0)
            marker.m_strText = city.m_pszCity;
        else
            marker.m_strText = CString(city.m_pszCity) + "\n" + city.m_pszCountry;
        marker.m_clr = city.m_clr;
        marker.m_dwUserValue = 0;
    }
    return m_arrMarkers;
}
