// What the reference models of the typing passes share: the selection of a
// single-line edit as the platform's edit (and the formatted edit) keeps
// it, the toolkit's undo of the last change, and a step applied to a model.
#pragma once

#include "tests/support/typing_pass.h"

#include <algorithm>
#include <string>
#include <utility>

namespace test_support {

// An anchor and a caret in the text a model shows. Home, End and the
// arrows move the caret (an arrow one character on from the caret, also out
// of a selection) and the anchor with it, unless Shift is down. The
// clipboard as the model's copies and cuts left it.
class EditSelection
{
public:
    virtual ~EditSelection() = default;
    virtual std::string ShownText() const = 0;
    int TextLength() const { return static_cast<int>(ShownText().size()); }

    int Start() const { return std::min(m_anchor, m_caret); }
    int End() const { return std::max(m_anchor, m_caret); }
    void Select(int anchor, int caret)
    {
        m_anchor = std::clamp(anchor, 0, TextLength());
        m_caret = std::clamp(caret, 0, TextLength());
    }
    void Move(TypingStep::Kind key, bool shift)
    {
        const int caret = key == TypingStep::kHome   ? 0
                          : key == TypingStep::kEnd  ? TextLength()
                          : key == TypingStep::kLeft ? std::max(m_caret - 1, 0)
                                                     : std::min(m_caret + 1, TextLength());
        m_caret = caret;
        if (!shift)
            m_anchor = caret;
    }
    std::string& Clipboard() { return m_clipboard; }
    // Copy: the selection, when there is one, is the clipboard's.
    void Copy()
    {
        if (Start() != End())
            m_clipboard = ShownText().substr(static_cast<size_t>(Start()), static_cast<size_t>(End() - Start()));
    }

protected:
    int m_anchor = 0, m_caret = 0;
    std::string m_clipboard;
};

// The undo of the toolkit's behaviour edits over what a model holds
// (State): the state and selection from before the last change of the text
// shown; an undo swaps them with the present ones, so that a second undo
// takes the first back. A state set from outside leaves nothing to undo.
template <class State>
class EditWithUndo : public EditSelection
{
public:
    std::string ShownText() const override { return Shown(m_state); }
    void Undo()
    {
        if (!m_canUndo)
            return;
        std::swap(m_state, m_undoState);
        const int start = Start(), end = End();
        Select(m_undoStart, m_undoEnd);
        m_undoStart = start;
        m_undoEnd = end;
    }

protected:
    virtual std::string Shown(const State& state) const = 0;
    void SetState(const State& state, int anchor, int caret)
    {
        m_state = state;
        Select(anchor, caret);
        m_canUndo = false;
    }
    // An input that may change the text: what stood before it becomes the
    // undo when the text shown changed. Answers fn's answer.
    template <class Fn>
    bool Change(Fn fn)
    {
        const State before = m_state;
        const int start = Start(), end = End();
        const bool taken = fn();
        if (Shown(before) != Shown(m_state))
        {
            m_canUndo = true;
            m_undoState = before;
            m_undoStart = start;
            m_undoEnd = end;
        }
        return taken;
    }

    State m_state{};

private:
    bool m_canUndo = false;
    State m_undoState{};
    int m_undoStart = 0, m_undoEnd = 0;
};

// Applies a common step to a model (Type, Paste, Backspace, Delete, Copy,
// Cut, Undo, Move, Clipboard); answers whether it was taken (one that was
// not changed nothing).
template <class Model>
bool ApplyTypingStep(Model& model, const TypingStep& step)
{
    switch (step.kind)
    {
    case TypingStep::kChar:
        return model.Type(step.c);
    case TypingStep::kPaste:
        if (step.bSetClipboard)
            model.Clipboard() = step.sClipboard;
        return model.Paste();
    case TypingStep::kBackspace:
        return model.Backspace();
    case TypingStep::kDelete:
        return model.Delete();
    case TypingStep::kHome:
    case TypingStep::kEnd:
    case TypingStep::kLeft:
    case TypingStep::kRight:
        model.Move(step.kind, step.bShift);
        break;
    case TypingStep::kUndo:
        model.Undo();
        break;
    case TypingStep::kCopy:
        model.Copy();
        break;
    case TypingStep::kCut:
        model.Cut();
        break;
    case TypingStep::kOwn:
        break;
    }
    return true;
}

} // namespace test_support
