#include "tests/client/amount_model.h"

#include <cstdlib>

namespace amount_model {

namespace {

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

bool Printable(unsigned char c)
{
    return (c >= 0x20 && c != 0x7F) || c >= 0x80;
}

} // namespace

void AmountModel::Focus(const std::string& text)
{
    m_text = text;
    m_anchor = 0;
    m_caret = Length();
    m_insertRun = false;
}

int AmountModel::Point() const
{
    const size_t at = m_text.find(m_rules.decimal);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void AmountModel::CountDigits(int& whole, int& fraction) const
{
    whole = fraction = 0;
    const int point = Point();
    for (int i = 0; i < Length(); ++i)
        if (IsDigitChar(m_text[size_t(i)]))
            ++(point >= 0 && i > point ? fraction : whole);
}

int AmountModel::DeleteAt(int i)
{
    if (i >= Length())
        return -1;
    const char c = m_text[size_t(i)];
    if (c == m_rules.decimal)
        return 1;
    if (IsDigitChar(c))
    {
        const int point = Point();
        int whole = 0, fraction = 0;
        CountDigits(whole, fraction);
        const bool required =
            (point < 0 || i < point) ? whole <= m_rules.wholeZeros : i - point - 1 < m_rules.fractionZeros;
        if (required)
        {
            m_text[size_t(i)] = '0';
            return 1;
        }
    }
    m_text.erase(size_t(i), 1);
    return 0;
}

bool AmountModel::RemoveSelection()
{
    const int start = SelectionStart(), count = SelectionEnd() - start;
    const int before = Length();
    int at = start;
    for (int i = 0; i < count; ++i)
    {
        const int r = DeleteAt(at);
        if (r < 0)
            break;
        at += r;
    }
    m_anchor = m_caret = start;
    return before - Length() == count;
}

int AmountModel::TypeAtCaret(char c, bool insertDigits)
{
    const int length = Length();
    const bool onSign = m_caret < length && m_text[size_t(m_caret)] == '-';
    if (c == '-')
    {
        if (m_caret != 0)
            return -1;
        if (!onSign)
            m_text.insert(m_text.begin(), '-');
        return 1;
    }
    if (c == ' ')
    {
        const int r = DeleteAt(m_caret);
        return r < 0 ? -1 : r;
    }
    if (c == m_rules.decimal || c == ',' || c == '.')
    {
        const size_t ahead = m_text.find(m_rules.decimal, size_t(m_caret));
        if (ahead != std::string::npos)
        {
            // The whole part ends here: what stands up to the point goes.
            int at = m_caret;
            while (at < Length() && m_text[size_t(at)] != m_rules.decimal)
                at += DeleteAt(at);
            return at + 1 - m_caret;
        }
        if (Point() < 0 && m_rules.fractionMax > 0 && m_caret == length)
        {
            m_text.push_back(m_rules.decimal);
            return 1;
        }
        return -1;
    }
    if (!IsDigitChar(c))
        return -1;
    int whole = 0, fraction = 0;
    CountDigits(whole, fraction);
    const int point = Point();
    const bool inFraction = point >= 0 && m_caret > point;
    const bool room = inFraction ? fraction < m_rules.fractionMax : whole < m_rules.wholeMax;
    const bool onDigit = m_caret < length && IsDigitChar(m_text[size_t(m_caret)]);
    if (onSign || (onDigit && insertDigits) || m_caret == length || m_text[size_t(m_caret)] == m_rules.decimal)
    {
        if (!room)
            return -1;
        if (onSign)
            m_text[size_t(m_caret)] = c;
        else
            m_text.insert(size_t(m_caret), 1, c);
        return 1;
    }
    if (onDigit)
    {
        m_text[size_t(m_caret)] = c;
        return 1;
    }
    return -1;
}

Outcome AmountModel::Type(char c, bool keypadDecimal)
{
    if (keypadDecimal && (c == '.' || c == ','))
    {
        c = m_rules.decimal;
    }
    else if (c == m_rules.group && m_rules.group != m_rules.decimal && (c == '.' || c == ','))
    {
        const int point = Point();
        if (point < 0 || SelectionStart() <= point)
            return Outcome::kPassedOver;
    }
    AmountModel trial = *this;
    if (trial.m_anchor != trial.m_caret)
        trial.m_insertRun = trial.RemoveSelection();
    const int advance = trial.TypeAtCaret(c, trial.m_insertRun);
    if (advance < 0)
        return Outcome::kRefused;
    *this = trial;
    m_caret += advance;
    m_anchor = m_caret;
    return Outcome::kTaken;
}

Outcome AmountModel::Backspace()
{
    if (m_anchor != m_caret)
    {
        m_insertRun = RemoveSelection();
        return Outcome::kTaken;
    }
    if (m_caret == 0)
        return Outcome::kPassedOver;
    --m_caret;
    DeleteAt(m_caret);
    m_anchor = m_caret;
    return Outcome::kTaken;
}

Outcome AmountModel::Delete()
{
    m_insertRun = false;
    if (m_anchor != m_caret)
    {
        RemoveSelection();
        return Outcome::kTaken;
    }
    const int r = DeleteAt(m_caret);
    if (r < 0)
        return Outcome::kRefused;
    m_caret += r;
    m_anchor = m_caret;
    return Outcome::kTaken;
}

void AmountModel::MoveCaret(int to, bool shift)
{
    m_insertRun = false;
    m_caret = to < 0 ? 0 : to > Length() ? Length() : to;
    if (!shift)
        m_anchor = m_caret;
}

void AmountModel::Home(bool shift)
{
    MoveCaret(0, shift);
}

void AmountModel::End(bool shift)
{
    MoveCaret(Length(), shift);
}

void AmountModel::Left(bool shift)
{
    MoveCaret(m_caret - 1, shift);
}

void AmountModel::Right(bool shift)
{
    MoveCaret(m_caret + 1, shift);
}

Outcome AmountModel::Paste(const std::string& clipboard)
{
    m_insertRun = false;
    size_t first = 0, last = clipboard.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (first < last && blank(clipboard[first]))
        ++first;
    while (last > first && blank(clipboard[last - 1]))
        --last;
    const std::string text = clipboard.substr(first, last - first);
    if (text.empty())
        return Outcome::kRefused;
    for (char c : text)
        if (!Printable(static_cast<unsigned char>(c)))
            return Outcome::kRefused;
    AmountModel trial = *this;
    const bool insertDigits = trial.m_anchor != trial.m_caret && trial.RemoveSelection();
    bool pastPoint = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool groupsThree = i + 3 < text.size() && IsDigitChar(text[i + 1]) && IsDigitChar(text[i + 2]) &&
                                 IsDigitChar(text[i + 3]) && (i + 4 == text.size() || !IsDigitChar(text[i + 4]));
        if (c == m_rules.group && m_rules.group != m_rules.decimal && !pastPoint && groupsThree)
            continue;
        if (c == m_rules.decimal || c == ',' || c == '.')
            pastPoint = true;
        const int advance = trial.TypeAtCaret(c, insertDigits);
        if (advance < 0)
            return Outcome::kRefused;
        trial.m_caret += advance;
        trial.m_anchor = trial.m_caret;
    }
    *this = trial;
    return Outcome::kTaken;
}

bool AmountModel::Readable() const
{
    for (char c : m_text)
        if (IsDigitChar(c))
            return true;
    return false;
}

double AmountModel::Value() const
{
    std::string plain;
    for (char c : m_text)
        plain.push_back(c == m_rules.decimal ? '.' : c);
    return std::strtod(plain.c_str(), nullptr);
}

} // namespace amount_model
