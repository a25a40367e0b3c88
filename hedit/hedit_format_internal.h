// What the parts of the formatted edit control's format code share: the
// locale read from the profile, character tests, the bounded output buffer,
// and the operations one part asks of another.
#pragma once

#include "hedit/hedit_format.h"

#include <cctype>

namespace hedit_format_detail {

extern HEditLocale g_locale;

inline bool IsDigitChar(char c)
{
    return c == '#' || c == '0' || c == '*';
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsAlpha(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
inline char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Upper and lower case of code-page-1252 letters (the Portuguese names
// contain 'ç' and 'á').
inline char Upper1252(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return static_cast<char>(u - 32);
    return c;
}
inline char Lower1252(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return static_cast<char>(u + 32);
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
    Out(char* b, int s) : buf(b), size(s)
    {
        if (size > 0)
            buf[0] = 0;
    }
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

// Where the parts of a section begin (after a leading bracket).
struct SectionParts
{
    const char* intPart;
    const char* fracPart; // at the '.'
    const char* expPart;
};

// Numbers, fixed-point and scientific values, booleans and masks
// (hedit_format_numbers.cpp).
bool StoreNumber(double x, void* value, char type);
bool LoadNumber(const void* value, char type, double& x);
bool BoolValue(const void* value, char type);
void BoolTexts(const char* picture, char* yes, char* no, int size);
void Insert(char* text, int at, char c);
void Remove(char* text, int at);
void EditPicture(const char* picture, HEditNumberPicture& p);
int DeleteNumber(const HEditNumberPicture& p, char* text, int caret, HEditEdit& res);
int TypeNumber(const char* picture, char* text, int size, int caret, char ch, HEditEdit& res, bool insertDigits);
int DeleteFixed(const HEditNumberPicture& p, char* text, int caret, HEditEdit& res);
int TypeFixed(const char* picture, char* text, int size, int caret, char ch, HEditEdit& res);
int TypeScientific(char* text, int size, int caret, char ch, HEditEdit& res);
int DeleteScientific(char* text, int caret, HEditEdit& res);
int FormatMask(const char* value, const char* picture, char* outBuf, int size, bool editing);
void ReadMask(const char* text, const char* picture, char* value, int size);
int TypeMask(const char* picture, char* text, int caret, char ch, HEditEdit& res);
int DeleteMask(const char* picture, char* text, int caret, HEditEdit& res);
// Number pictures (hedit_format_pictures.cpp).
SectionParts AnalyseSection(const char* section, bool editing, HEditNumberPicture& p);
// Dates and times (hedit_format_dates.cpp).
int TypeDate(char cls, const char* picture, char* text, int size, int caret, char ch, HEditEdit& res);

} // namespace hedit_format_detail
