// A reference of what a masked edit holds after each input, kept apart from
// the edit's code: its positions, with the default options (placeholders
// shown, typing over what is there, the skip to the next field). Every
// position of the text is its mask's literal or an input position holding a
// character of its rule or the placeholder; the selection has an anchor and
// a caret as the platform's edit keeps them.
//
// - A character typed where a field starts again after the separator in
//   front of it (the caret or the skip passed it) is taken and changes
//   nothing: where the field does not take it, and right after the skip
//   (the text as the skip left it) also where the field takes it as data
//   ("x" in `$$x$$`), so the shown form typed or pasted gives itself back.
// - A character over a selection: when it is taken at the selection's start
//   once the selection is emptied, the selection's input positions become
//   placeholders and it is typed there; else nothing changes.
// - A character at an input position its rule takes is written there and the
//   caret moves on; at the end of a field the next field is selected, its
//   value kept. On a literal: the same literal passes it; a character the
//   next input position takes goes there.
// - Backspace and Delete empty one input position (or the selection); over
//   literals they only move the caret. Backspace passes the literals that
//   end the mask and empties the position before them.
// - A paste is the same characters typed one by one, a placeholder emptying
//   its position; refused whole when one is refused or it is longer than
//   the mask (the selection then stands as before the paste); taken, the
//   caret stands where the characters typed leave it.
// - Undo swaps the text and selection with those before the last change.
#pragma once

#include "tests/support/typing_model.h"

#include <string>

namespace mask_model {

class MaskModel : public test_support::EditWithUndo<std::string>
{
public:
    static constexpr char kPlaceholder = '_';

    explicit MaskModel(std::string mask) : m_mask(std::move(mask)) {}

    // A text set from outside, and a selection.
    void Set(const std::string& text, int anchor, int caret) { SetState(text, anchor, caret); }

    const std::string& Mask() const { return m_mask; }
    const std::string& Text() const { return m_state; }
    int Length() const { return TextLength(); }

    bool IsInput(int p) const
    {
        const char m = m_mask[static_cast<size_t>(p)];
        return m == '#' || m == '@' || m == '$';
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    // The rule of an input position takes the character.
    bool Takes(int p, char c) const
    {
        switch (m_mask[static_cast<size_t>(p)])
        {
        case '#':
            return IsDigit(c);
        case '@':
            return IsLetter(c);
        default:
            return IsDigit(c) || IsLetter(c);
        }
    }

    // Each input answers whether it was taken; one not taken changed
    // nothing.
    bool Type(char c)
    {
        return Change([&] { return TypeAtSelection(c, false); });
    }
    bool Paste()
    {
        return Change([&] {
            if (m_clipboard.empty() || m_clipboard.size() > m_mask.size())
                return m_clipboard.empty();
            const std::string before = m_state;
            const int start = Start(), end = End();
            for (char c : m_clipboard)
            {
                if (!TypeAtSelection(c, true))
                {
                    m_state = before;
                    Select(start, end);
                    return false;
                }
            }
            return true;
        });
    }
    bool Backspace()
    {
        return Change([&] {
            if (Start() != End())
                return ClearSelection();
            bool overLiterals = false;
            for (int q = m_caret - 1; q >= 0; --q)
            {
                if (!IsInput(q))
                {
                    // Literals up to the mask's end come back by themselves.
                    bool ending = true;
                    for (int r = q; r < Length(); ++r)
                        ending = ending && !IsInput(r);
                    overLiterals = overLiterals || !ending;
                    continue;
                }
                // Over literals the caret only moves behind this position.
                if (!overLiterals)
                    m_state[static_cast<size_t>(q)] = kPlaceholder;
                Select(overLiterals ? q + 1 : q, overLiterals ? q + 1 : q);
                return true;
            }
            return true;
        });
    }
    bool Delete()
    {
        return Change([&] {
            if (Start() != End())
                return ClearSelection();
            int p = m_caret;
            if (p == Length() - 1 && !IsInput(p))
                return true;
            while (p < Length() && !IsInput(p))
                ++p;
            if (p != m_caret)
            {
                Select(p, p);
                return true;
            }
            if (p >= Length())
                return true;
            m_state[static_cast<size_t>(p)] = kPlaceholder;
            Select(p + 1, p + 1);
            return true;
        });
    }
    void Cut()
    {
        if (Start() == End())
            return;
        Copy();
        Change([&] { return ClearSelection(); });
    }

private:
    std::string Shown(const std::string& text) const override { return text; }
    bool ClearSelection()
    {
        for (int p = Start(); p < End(); ++p)
            if (IsInput(p))
                m_state[static_cast<size_t>(p)] = kPlaceholder;
        Select(Start(), Start());
        return true;
    }
    bool TakesTyped(int p, char c, bool pasted) const { return Takes(p, c) || (pasted && c == kPlaceholder); }
    int NextInput(int p) const
    {
        while (p < Length() && !IsInput(p))
            ++p;
        return p;
    }
    bool TypeAtSelection(char c, bool pasted)
    {
        const int s = Start();
        if (s >= Length())
            return false;
        const bool justSkipped = m_skippedTo >= 0 && s == m_skippedTo && m_state == m_textAtSkip;
        m_skippedTo = -1;
        if (IsInput(s) && (justSkipped || !TakesTyped(s, c, pasted)))
        {
            for (int p = s - 1; p >= 0 && !IsInput(p); --p)
                if (m_mask[static_cast<size_t>(p)] == c)
                    return true; // the separator passed already
        }
        if (s != End())
        {
            const int q = NextInput(s);
            const bool taken = IsInput(s)
                                   ? TakesTyped(s, c, pasted)
                                   : c == m_mask[static_cast<size_t>(s)] || (q < Length() && TakesTyped(q, c, pasted));
            if (!taken)
                return false;
            ClearSelection();
        }
        return TypeAt(s, c, pasted);
    }
    bool TypeAt(int s, char c, bool pasted)
    {
        if (!IsInput(s))
        {
            if (c == m_mask[static_cast<size_t>(s)])
            {
                Select(s + 1, s + 1);
                return true;
            }
            const int q = NextInput(s);
            return q < Length() && TakesTyped(q, c, pasted) && TypeAt(q, c, pasted);
        }
        if (!TakesTyped(s, c, pasted))
            return false;
        m_state[static_cast<size_t>(s)] = c;
        Select(s + 1, s + 1);
        if (s + 1 < Length() && !IsInput(s + 1))
        {
            const int first = NextInput(s + 1);
            if (first < Length())
            {
                int last = first;
                while (last + 1 < Length() && IsInput(last + 1))
                    ++last;
                Select(first, last + 1);
                m_skippedTo = first;
                m_textAtSkip = m_state;
            }
        }
        return true;
    }

    std::string m_mask;
    // Where the last skip left the selection's start, and the text then.
    int m_skippedTo = -1;
    std::string m_textAtSkip;
};

} // namespace mask_model
