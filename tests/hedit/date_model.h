// A reference of what a formatted date field ("%dd" with a day/month/year
// short date, "dd/mm/yyyy" in its edit form) holds after each input, kept
// apart from the control's code.
//
// - The edit text has a place for each digit: a digit typed replaces the one
//   at the caret (on a separator, the one behind it); a space blanks it; a
//   punctuation key moves behind the next separator; other keys are refused.
//   A key over a selection blanks the selection's digits first, unless it is
//   refused there.
// - Backspace and Delete blank one digit (over a separator they only move),
//   or the selection's digits.
// - A paste is its characters typed one by one (blanks around it dropped),
//   refused whole when one is.
// - The entry is read when it is committed (F2, the value read, the focus
//   leaving): a text without a digit is an empty value; else each field is
//   read as its leading digits, and the written rule corrects it (a two-digit
//   year in the window ending at 2029; a year past 2200 becomes its first
//   two digits after 1900; a month or day out of range its nearest end). A
//   corrected date replaces the text; the field holds what it then shows.
// - Undo shows the value held again, all of it selected.
#pragma once

#include "tests/support/typing_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace date_model {

struct Date
{
    int year = 0, month = 0, day = 0;
    bool operator==(const Date& o) const { return year == o.year && month == o.month && day == o.day; }
};

class DateModel : public test_support::EditSelection
{
public:
    static constexpr int kYearMax = 2029;
    static constexpr int kLength = 10;

    // The value held and shown, focused, with a selection.
    void Set(bool empty, const Date& date, int anchor, int caret)
    {
        m_empty = empty;
        m_held = date;
        m_changed = false;
        m_text = EditForm();
        Select(anchor, caret);
    }
    std::string ShownText() const override { return m_text; }
    const std::string& Text() const { return m_text; }
    int Length() const { return TextLength(); }
    bool Empty() const { return m_empty; }
    const Date& Held() const { return m_held; }

    static std::string Format(const Date& d)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
        return buf;
    }
    std::string EditForm() const { return m_empty ? std::string("  /  /    ") : Format(m_held); }
    // Shown without the focus.
    std::string DisplayForm() const { return m_empty ? std::string() : Format(m_held); }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsPunctuation(char c)
    {
        return c != '\0' && std::string("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").find(c) != std::string::npos;
    }
    static bool IsSeparatorPlace(int p) { return p == 2 || p == 5; }

    // Reads an edit text: false for an empty value; corrected says whether
    // the written rule changed a field.
    static bool Read(const std::string& text, Date& date, bool& corrected)
    {
        corrected = false;
        if (text.find_first_of("0123456789") == std::string::npos)
            return false;
        const auto field = [&](size_t from, size_t count) {
            return std::atoi(text.substr(from, count).c_str()) & (count == 4 ? 0xFFFF : 0xFF);
        };
        date.day = field(0, 2);
        date.month = field(3, 2);
        date.year = field(6, 4);
        if (date.year <= 99)
            date.year = kYearMax - ((kYearMax - date.year) % 100 + 100) % 100;
        else if (date.year > 2200)
        {
            date.year = date.year / 100 + 1900;
            corrected = true;
        }
        if (date.month == 0 || date.month > 12)
        {
            date.month = date.month == 0 ? 1 : 12;
            corrected = true;
        }
        const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
        static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int last = date.month == 2 && !leap ? 28 : days[date.month - 1];
        if (date.day == 0 || date.day > last)
        {
            date.day = date.day == 0 ? 1 : last;
            corrected = true;
        }
        return true;
    }

    // Each input answers whether it was taken; one not taken changed
    // nothing.
    bool Type(char c)
    {
        if (Start() == End())
            return TypeAtCaret(c);
        const DateModel before = *this;
        BlankSelection();
        if (TypeAtCaret(c))
            return true;
        *this = before;
        return false;
    }
    bool Paste()
    {
        std::string s = m_clipboard;
        const size_t a = s.find_first_not_of(" \t\r\n");
        s = a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
        if (s.empty())
            return false;
        const DateModel before = *this;
        if (Start() != End())
            BlankSelection();
        for (char c : s)
        {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F || !TypeAtCaret(c))
            {
                *this = before;
                return false;
            }
        }
        return true;
    }
    bool Backspace()
    {
        if (Start() != End())
        {
            BlankSelection();
            return true;
        }
        if (m_caret == 0)
            return true;
        --m_caret;
        BlankAtCaret();
        return true;
    }
    bool Delete()
    {
        if (Start() != End())
        {
            BlankSelection();
            return true;
        }
        if (m_caret >= Length())
            return false;
        BlankAtCaret();
        Select(m_caret + 1, m_caret + 1);
        return true;
    }
    void Cut()
    {
        if (Start() == End())
            return;
        Copy();
        BlankSelection();
    }
    void Undo()
    {
        m_changed = false;
        m_text = EditForm();
        m_anchor = 0;
        m_caret = Length();
    }

    // The entry committed: answers whether a correction was told.
    bool Commit()
    {
        if (!m_changed)
            return false;
        m_changed = false;
        bool corrected = false;
        Date date;
        m_empty = !Read(m_text, date, corrected);
        if (!m_empty)
            m_held = date;
        if (corrected)
            m_text = EditForm();
        return corrected;
    }
    // The focus leaves (the entry committed) and comes back: the value's
    // edit form, all of it selected.
    bool Refocus()
    {
        const bool corrected = Commit();
        m_text = EditForm();
        m_anchor = 0;
        m_caret = Length();
        return corrected;
    }
    // F2: committed, then shown again with the selection kept.
    bool CommitAndShow()
    {
        const bool corrected = Commit();
        m_text = EditForm();
        return corrected;
    }

private:
    void BlankSelection()
    {
        for (int p = Start(); p < End(); ++p)
            if (IsDigit(m_text[static_cast<size_t>(p)]))
                m_text[static_cast<size_t>(p)] = ' ';
        Select(Start(), Start());
        m_changed = true;
    }
    void BlankAtCaret()
    {
        if (IsDigit(m_text[static_cast<size_t>(m_caret)]))
            m_text[static_cast<size_t>(m_caret)] = ' ';
        Select(m_caret, m_caret);
        m_changed = true;
    }
    bool TypeAtCaret(char c)
    {
        const int p = m_caret;
        if (p >= Length())
            return false;
        char& at = m_text[static_cast<size_t>(p)];
        int advance = 0;
        if (IsPunctuation(c))
        {
            if (IsSeparatorPlace(p))
                advance = 1;
            else
            {
                const size_t next = m_text.find('/', static_cast<size_t>(p));
                if (next == std::string::npos)
                    return false;
                advance = static_cast<int>(next) + 1 - p;
            }
        }
        else if (c == ' ')
        {
            if (IsDigit(at))
                at = ' ';
            advance = 1;
        }
        else if (IsDigit(c))
        {
            if (IsDigit(at) || at == ' ')
            {
                at = c;
                advance = 1;
            }
            else if (IsSeparatorPlace(p) && p + 1 < Length())
            {
                m_text[static_cast<size_t>(p + 1)] = c;
                advance = 2;
            }
            else
                return false;
        }
        else
            return false;
        Select(p + advance, p + advance);
        m_changed = true;
        return true;
    }

    std::string m_text;
    bool m_empty = false;
    Date m_held;
    bool m_changed = false;
};

} // namespace date_model
