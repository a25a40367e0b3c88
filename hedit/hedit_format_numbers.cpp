// Numbers in the formatted edit control: reading, storing, typing and
// deleting in numbers, fixed-point and scientific values and masks.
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
// Number reading, typing and deleting
// ============================================================================

bool HEditGroupsThreeDigits(const char* sep)
{
    return IsDigit(sep[1]) && IsDigit(sep[2]) && IsDigit(sep[3]) && !IsDigit(sep[4]);
}

int HEditReadNumber(const char* text, double& out)
{
    const HEditLocale& L = g_locale;
    const char dsep = L.decimalSep ? L.decimalSep : '.';
    const char tsep = L.thousandSep;
    if (!text)
        return HEREAD_EMPTY;
    if (std::strlen(text) > 127)
        return HEREAD_INVALID;
    char buf[128];
    int n = 0;
    bool digit = false, other = false;
    for (const char* p = text; *p; ++p)
    {
        char c = *p;
        if (c == tsep && tsep != dsep && (tsep == '.' || tsep == ','))
        {
            // A grouping separator groups three digits; "12.5" under a ','
            // decimal is not 125.
            bool grouping = p > text && IsDigit(p[-1]) && HEditGroupsThreeDigits(p);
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
    if (!digit)
        return (n == 0 && !other) ? HEREAD_EMPTY : HEREAD_INVALID;
    char* end = nullptr;
    double v = std::strtod(buf, &end);
    // Something like "1-2" or "1.2.3" is not a number, not a partial one.
    if (end != buf + n || !std::isfinite(v))
        return HEREAD_INVALID;
    out = v;
    return HEREAD_OK;
}

namespace hedit_format_detail {

// Stores a double in a number type; false when it does not fit the type.
bool StoreNumber(double x, void* value, char type)
{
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
    if (!semi)
    {
        std::snprintf(yes, static_cast<size_t>(size), "%s", picture);
        std::snprintf(no, static_cast<size_t>(size), "%s", picture);
        return;
    }
    std::snprintf(yes, static_cast<size_t>(size), "%.*s", static_cast<int>(semi - picture), picture);
    const char* end = std::strchr(semi + 1, ';');
    int len = end ? static_cast<int>(end - semi - 1) : static_cast<int>(std::strlen(semi + 1));
    std::snprintf(no, static_cast<size_t>(size), "%.*s", len, semi + 1);
}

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

} // namespace hedit_format_detail

namespace {
int Find(const char* text, char c, int from = 0)
{
    const char* p = std::strchr(text + from, c);
    return p && c ? static_cast<int>(p - text) : -1;
}

} // namespace

namespace hedit_format_detail {

void EditPicture(const char* picture, HEditNumberPicture& p)
{
    AnalyseSection(picture && *picture ? picture : "*0.", true, p);
}

int DeleteNumber(const HEditNumberPicture& p, char* text, int caret, HEditEdit& res)
{
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    char c = text[caret];
    if (!c)
        return -1;
    // The decimal point is stepped over while digits follow it (they would
    // move into the whole part); the last character, it goes, so that a
    // BackSpace takes back the point just typed.
    if (c == dsep && text[caret + 1] != 0)
    {
        res.advance = 1;
        return 1;
    }
    if (c == '-' || c == dsep)
    {
        Remove(text, caret);
        res.changed = 1;
        return 0;
    }
    if (IsDigit(c))
    {
        int point = Find(text, dsep);
        // Without a decimal point the whole digit goes like any other: the
        // last one typed into an empty field and taken back by BackSpace
        // leaves it empty, not "0" (an amount the user never typed).
        if (point < 0)
        {}
        else if (caret < point)
        {
            int intDigits = 0;
            for (int i = 0; i < point; ++i)
                if (IsDigit(text[i]))
                    ++intDigits;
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

} // namespace hedit_format_detail

bool HEditWholeDigitsFit(const char* picture, const char* text)
{
    if (!text)
        return true;
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    HEditNumberPicture p;
    EditPicture(picture, p);
    const int fracMax = p.fracMax < 0 ? 13 : p.fracMax;
    const int intMax = p.intMax < 0 ? 127 - fracMax : p.intMax;
    int whole = 0;
    for (const char* c = text; *c && *c != dsep && *c != 'e' && *c != 'E' && *c != 'd' && *c != 'D'; ++c)
    {
        if (IsDigit(*c) && (whole > 0 || *c != '0'))
            ++whole;
    }
    return whole <= intMax;
}

namespace {

// The locale's group separator when it is a mark typed between the whole
// digits ('.' or ',', not the decimal separator); 0 otherwise.
char GroupMark()
{
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    const char tsep = g_locale.thousandSep;
    return tsep != dsep && (tsep == '.' || tsep == ',') ? tsep : 0;
}

} // namespace

namespace hedit_format_detail {

int TypeNumber(const char* picture, char* text, int size, int caret, char ch, HEditEdit& res, bool insertDigits)
{
    const char dsep = g_locale.decimalSep ? g_locale.decimalSep : '.';
    HEditNumberPicture p;
    EditPicture(picture, p);
    const int len = static_cast<int>(std::strlen(text));
    if (ch == '-')
    {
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
    // A blank is no part of an amount, typed as pasted: refused (it was a
    // deletion at the caret, which at the decimal point stepped over it and
    // sent the digits typed next into the fraction).
    if (ch == ' ')
        return 1;
    const char mark = GroupMark();
    if (mark && ch == mark)
    {
        // The group separator typed in the whole part stands where it was
        // typed, as the user writes the amount ("1.234,56"): it is seen, a
        // BackSpace takes it back, and it never moves a digit. The text
        // reads as an amount where each mark groups three digits ("12.50"
        // reads as none, as it does pasted). A mark with no digit in front
        // of it, or beside another, can never group: refused, as in the
        // fraction.
        const int point = Find(text, dsep);
        if (point >= 0 && caret > point)
            return 1;
        if (caret == 0 || !IsDigit(text[caret - 1]) || text[caret] == mark || len + 2 > size)
            return 1;
        Insert(text, caret, ch);
        res.advance = 1;
        res.changed = 1;
        return 0;
    }
    if (ch == dsep || ch == ',' || ch == '.')
    {
        int point = Find(text, dsep, caret);
        if (point >= 0)
        {
            // The whole part ends at the caret: what stands from the caret
            // to the point goes (a sign too; required digits become '0').
            int c = caret;
            int guard = 256;
            while (text[c] && text[c] != dsep && guard-- > 0)
            {
                HEditEdit step;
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
            // A point in the middle of the digits would move the ones
            // behind it into the fraction: refused, nothing changes.
            return 1;
        }
        return 1;
    }
    if (IsDigit(ch))
    {
        const int point = Find(text, dsep);
        int intDigits = 0, fracDigits = 0;
        for (int i = 0; text[i]; ++i)
            if (IsDigit(text[i]))
                ++(point >= 0 && i > point ? fracDigits : intDigits);
        const int fracMax = p.fracMax < 0 ? 13 : p.fracMax;
        const int intMax = p.intMax < 0 ? 127 - fracMax : p.intMax;
        const bool inFraction = point >= 0 && caret > point;
        const bool roomForOneMore = (inFraction ? fracDigits < fracMax : intDigits < intMax) && len + 2 <= size;
        if (caret < len && text[caret] == '-')
        {
            // Typed over the sign, the digit takes its place (as over a
            // digit): the digits behind it stay where they are.
            if (!roomForOneMore)
                return 1;
            text[caret] = ch;
        }
        else if (insertDigits && caret < len && IsDigit(text[caret]))
        {
            // Typed over a selection: the digit takes the selection's place
            // and the digits behind it stay.
            if (!roomForOneMore)
                return 1;
            Insert(text, caret, ch);
        }
        else if (caret < len && IsDigit(text[caret]))
        {
            text[caret] = ch;
        }
        else if (caret == len || text[caret] == dsep || (mark && text[caret] == mark))
        {
            // A whole digit past the picture's count is refused: moved into
            // the fraction it would make another amount (a tenth of the one
            // meant). Only the decimal separator key moves on to the fraction.
            // On a group mark the digit goes in front of it.
            if (!roomForOneMore)
                return 1;
            Insert(text, caret, ch);
        }
        else
        {
            return 1;
        }
        res.advance = 1;
        res.changed = 1;
        return 0;
    }
    return 1;
}

} // namespace hedit_format_detail

namespace {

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

} // namespace

namespace hedit_format_detail {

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
    res.advance = static_cast<int>(std::strlen(text)) - before + 1;
    return 0;
}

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
        --advance;
    }
    res.advance = advance;
    res.changed = 1;
    return 0;
}

} // namespace hedit_format_detail

namespace {

// ---- Scientific (class 'i') ---------------------------------------------------
bool IsExpLetter(char c)
{
    return c == 'd' || c == 'D' || c == 'e' || c == 'E';
}

} // namespace

namespace hedit_format_detail {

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
    if (IsExpLetter(c) && (text[caret + 1] == '+' || text[caret + 1] == '-'))
    {
        res.advance = 1;
        return 1;
    }
    Remove(text, caret);
    res.changed = 1;
    return 0;
}

} // namespace hedit_format_detail

namespace {

// ---- Masks (class 'm') ---------------------------------------------------------
bool IsPlaceholder(char c)
{
    return c == '#' || c == '@' || c == '&' || c == '!' || c == '*';
}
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

} // namespace

namespace hedit_format_detail {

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
            if (*v == cells[i].ch)
                ++v;
        }
    }
    return out.len;
}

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

} // namespace hedit_format_detail
