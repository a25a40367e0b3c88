// The formatted edit control's language and conversions, without windows:
// format strings, number/date/mask/boolean pictures, making texts from
// values, reading values from texts, the per-class typing and deletion
// rules, and the process-wide locale record they all use.
#pragma once

#include "hedit/hedit.h"

// ---- Locale ----------------------------------------------------------------
struct HEditLocale
{
    char scratch[128];  // work buffer of the parsers; texts of at most 127 characters
    char shortDate[16]; // sShortDate lower-cased, date separator replaced by '/'
    char timeMask[16];  // "h:mm:ss" or "hh:mm:ss", plus " ap" for a 12-hour clock
    char timeSep;
    char dateSep;
    char thousandSep;
    char decimalSep;
    int twoDigitYearMax; // a two-digit year yy reads as the year <= this ending in yy
};

// Where the regional settings come from. The default reads the [Intl]
// section of the Windows profile and the platform's two-digit-year window;
// tests hand in their own.
struct HEditProfileSource
{
    void* context;
    // As GetProfileString: copies at most size-1 characters, terminated.
    DWORD (*getString)(void* context, const char* key, const char* def, char* buf, DWORD size);
    // As GetProfileInt.
    UINT (*getInt)(void* context, const char* key, int def);
    // Largest year that a two-digit year may stand for (2029 by default).
    int (*twoDigitYearMax)(void* context);
};

HEditLocale& HEditGetLocale();
// Fills the locale record from the source (null: the Windows profile).
void HEditReadLocale(const HEditProfileSource* source);

// ---- Format strings ----------------------------------------------------------
bool HEditIsValidType(char cls, char type);
// Size in bytes of a fixed-size value; 0 for the variable-size classes.
int HEditTypeSize(char cls, char type);
bool HEditIsNumberClass(char cls); // 'n', 'c', 'i', 'z'
bool HEditIsDateClass(char cls);   // 'd', 't', 'a', 'k'
const char* HEditDefaultPicture(char cls, char type);

struct HEditFormat
{
    char cls = 's';
    char type = 's';
    unsigned short rangeFlags = 0; // 1 minimum set, 2 maximum set
    double minimum = 0;
    double maximum = 0;
    COLORREF colour1 = 0;
    COLORREF colour2 = 0;
    bool colour1Set = false;
    bool colour2Set = false;
    char rest[256] = {}; // picture, or the initial text of a text control
};
// Reads a format string: prefix, range, colours; the rest is the picture.
void HEditParseFormat(const char* format, HEditFormat& out);
// Reads a colour name or "r,g,b" (the text inside the brackets).
bool HEditParseColour(const char* text, size_t len, COLORREF& colour);

// ---- Number pictures -----------------------------------------------------------
struct HEditNumberPicture
{
    unsigned char sectionLength;
    unsigned char intLength, intPositions, intZeros;
    signed char intMax;
    unsigned char intLiterals;
    unsigned char fracLength, fracPositions, fracZeros;
    signed char fracMax;
    unsigned char fracLiterals;
    unsigned char expLength, expPositions, expZeros;
    signed char expMax;
    unsigned char expLiterals;
    unsigned short flags;
};
#define HENP_GROUP 0x01
#define HENP_MINUS 0x02
#define HENP_EXPONENT 0x04
#define HENP_EXPSIGN 0x08
#define HENP_EXPNEGATIVE 0x10

// The longest number section a picture may have: its lengths and positions
// are counted in 8 bits.
constexpr size_t kMaxNumberSectionLength = 255;
// Whether every number section of picture is short enough to be shown.
bool HEditNumberPictureFits(const char* picture);
// Analyses one section (starting at section, ending at ';' or the end).
void HEditAnalyseNumberSection(const char* section, bool editing, HEditNumberPicture& out);
// Start of section n (0-based) of a picture, or null when it has none or it is empty.
const char* HEditPictureSection(const char* picture, int n);

// ---- Making texts and reading values -------------------------------------------
// Makes the text of value; returns the characters written, sets negative.
int HEditFormatValue(const void* value, char cls, char type, const char* picture, char* out, int size, bool editing,
                     bool* negative);
int HEditFormatNumber(double v, const char* picture, char* out, int size, bool editing, bool* negative);

// Result of reading a value from a text.
enum
{
    HEREAD_OK = 0,
    HEREAD_INVALID = 1,   // unreadable, or out of the type's range
    HEREAD_EMPTY = 2,     // nothing typed: the value becomes empty
    HEREAD_CORRECTED = 3, // date or time fields out of range, corrected by the rule: the value stored
};
// Reads text into value (of the class's layout; variable-size classes get
// at most valueSize-1 characters). Invalid numbers leave value untouched.
int HEditReadValue(void* value, int valueSize, char cls, char type, const char* picture, const char* text,
                   bool hasValidator);
int HEditReadNumber(const char* text, double& out); // HEREAD_*
// Whether a number text has no more whole digits (leading zeros aside) than
// the picture's integer part holds: one with more is another amount, never
// taken by moving its surplus digits into the fraction.
bool HEditWholeDigitsFit(const char* picture, const char* text);
// Whether the thousands separator at sep groups three digits: exactly three
// digits follow it (a separator elsewhere is the decimal point or a mistake).
bool HEditGroupsThreeDigits(const char* sep);

// ---- Typing and deleting ---------------------------------------------------------
// Result of a typing or deletion rule.
struct HEditEdit
{
    int advance = 0; // caret movement
    int changed = 0; // characters changed (0: only the caret moved)
};
// Types ch at caret into text (a buffer of size bytes). 0 accepted, 1 rejected.
// insertDigits: the character at the caret was not part of a selection
// just replaced, so a digit typed there is inserted, never written over it.
int HEditTypeChar(char cls, char type, const char* picture, char* text, int size, int caret, char ch, HEditEdit& result,
                  bool insertDigits = false);
// Deletes at caret. 0 deleted (caret stays), 1 the caret moves right instead,
// -1 nothing can be done (beep).
int HEditDeleteChar(char cls, char type, const char* picture, char* text, int caret, HEditEdit& result);

// ---- Dates -----------------------------------------------------------------------
long HEditJulianDay(int year, int month, int day);
void HEditFromJulianDay(long jdn, int& year, int& month, int& day);
bool HEditValueToDateTime(const void* value, char type, HEditDateTime& dt);
bool HEditDateTimeToValue(const HEditDateTime& dt, void* value, char type);
double HEditDateTimeToDayNumber(const HEditDateTime& dt);
void HEditDayNumberToDateTime(double dn, HEditDateTime& dt);
// Builds the edit mask for a picture (null or empty: the locale's masks).
void HEditBuildEditMask(const char* picture, bool date, bool time, char* out, int size);
int HEditFormatDate(const HEditDateTime& dt, char cls, const char* picture, char* out, int size, bool editing);
void HEditParseDate(const char* text, const char* picture, bool date, bool time, HEditDateTime& dt);
// Corrects impossible fields; true when something had to be corrected.
bool HEditCorrectDate(HEditDateTime& dt, const char* picture, char cls);
