// The formatted edit control's value operations, dispatched by the class of
// the field to the numbers, masks, dates and texts.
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
// Dispatch by class
// ============================================================================

int HEditFormatValue(const void* value, char cls, char type, const char* picture, char* outBuf, int size, bool editing,
                     bool* negative)
{
    // The flag is cleared before the size check, so a caller that passes it gets a defined result
    // even when nothing can be written.
    if (negative)
        *negative = false;
    if (size <= 0)
        return 0;
    outBuf[0] = 0;
    if (HEditIsNumberClass(cls))
    {
        // A null value is formatted as 0, not as an empty text.
        double x = 0;
        if (value)
            LoadNumber(value, type, x);
        // Class 'i' ignores the caller's editing flag and is formatted the same way in both
        // states.
        if (cls == 'i')
            editing = false;
        return HEditFormatNumber(x, picture, outBuf, size, editing, negative);
    }
    switch (cls)
    {
    case 'b':
    {
        char yes[256], no[256];
        // One size is passed for both buffers, so the two arrays must keep the same length.
        BoolTexts(picture, yes, no, sizeof yes);
        bool v = value && BoolValue(value, type);
        // For a boolean, negative means false; a null value counts as false and sets it too.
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
        // A null value and a stored zero character both give an empty text of length 0.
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

// Parses text and stores it in value as cls and type direct. A number or date that cannot be read
// returns its HEREAD code before anything is stored.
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
        // With a single text there is no false text to match, so the result stays true.
        if (std::strchr(texts, ';'))
        {
            // Only the shorter of the two lengths is compared, so a partly typed "TR" still
            // matches "TRUE", while "FALSE" differs at the first letter and reads as false.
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
        // No digit (blanks and separators, what is left of a date whose
        // digits were all deleted): nothing typed, never a zero date
        // corrected into 01/01/2000.
        bool blank = true;
        for (const char* p = text; *p; ++p)
            if (IsDigit(*p))
                blank = false;
        if (blank)
            return HEREAD_EMPTY;
        HEditDateTime dt;
        // The flags are true, false for class 'd', false, true for 't', and true, true for 'a' and
        // 'k'.
        HEditParseDate(text, picture, cls != 't', cls != 'd', dt);
        bool corrected = false;
        // With a validator only the year window is applied, so HEREAD_CORRECTED is returned only
        // for fields without one.
        if (!hasValidator)
            corrected = HEditCorrectDate(dt, picture, cls);
        else if (dt.year >= 0 && dt.year <= 99)
        {
            // The two-digit-year window is reading, not correction.
            int max = g_locale.twoDigitYearMax ? g_locale.twoDigitYearMax : 2029;
            // Picks the year with the same last two digits in the hundred years ending at max.
            // With 2029, year 29 gives 2029 - 0 = 2029 and year 30 gives 2029 - 99 = 1930. Adding
            // 100 before the outer remainder keeps the offset from going negative.
            dt.year = static_cast<short>(max - ((max - dt.year) % 100 + 100) % 100);
        }
        if (!HEditDateTimeToValue(dt, value, type))
            return HEREAD_INVALID;
        return corrected ? HEREAD_CORRECTED : HEREAD_OK;
    }
    // Only the first character is kept; an empty text stores the terminator, which formats back to
    // an empty text.
    case 'h':
        *static_cast<char*>(value) = text[0];
        return HEREAD_OK;
    case 'm':
        ReadMask(text, picture, static_cast<char*>(value), valueSize);
        return HEREAD_OK;
    default:
        // Longer text is cut to valueSize - 1 characters. A size of zero or less becomes 1, since
        // a negative one would turn into a huge size_t; one byte, the terminator, is then still
        // written.
        std::snprintf(static_cast<char*>(value), static_cast<size_t>(valueSize > 0 ? valueSize : 1), "%s", text);
        return HEREAD_OK;
    }
}

// Applies one typed character to text in place. A return of 1 means the key was refused, 0 that it
// was taken, and res.advance is the caret movement relative to caret.
int HEditTypeChar(char cls, char type, const char* picture, char* text, int size, int caret, char ch, HEditEdit& res,
                  bool insertDigits)
{
    res = HEditEdit();
    int len = static_cast<int>(std::strlen(text));
    // A caret equal to len is valid here, because typing may append.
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
        char lc = Lower(ch);
        // The true text is tried first, so when both texts start with the same letter, that letter
        // always selects it. Space still reaches the other one: it toggles, and a text that is not
        // the true one becomes the true one.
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
        // Moves the caret back to the start: from caret 3 the advance is -3.
        res.advance = -caret;
        return 0;
    }
    case 'd':
    case 't':
    case 'a':
    case 'k':
        return TypeDate(cls, picture, text, size, caret, ch, res);
    case 'h':
        // The character and its terminator need two bytes.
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

// Deletes the character at caret. In the cases worked out here, -1 means nothing was deleted, 0
// that the character was removed and the text closed up, and 1 that it was blanked in place.
int HEditDeleteChar(char cls, char type, const char* picture, char* text, int caret, HEditEdit& res)
{
    res = HEditEdit();
    int len = static_cast<int>(std::strlen(text));
    // Unlike typing, deleting needs a character under the caret, so the end of the text is
    // refused.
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
        // The texts of a boolean are switched as a whole, never shortened.
        return -1;
    case 'd':
    case 't':
    case 'a':
    case 'k':
    {
        // Deleting in a date is typing a space over the character. The size passed is the current
        // text plus its terminator, so the edit has no room to lengthen it.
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
        // A single character field is blanked, not emptied, so its text keeps its length.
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
