// A pass of generated input against a reference model: a subject (a
// control and its model) starts each case from an old value drawn from the
// case's seed, then takes generated steps (keys, pastes, and what the
// subject adds) through real input; after every step the subject compares
// the control with the model. The first case that fails is reduced (steps
// left out while it still fails) and reported with its seed and both forms
// of its steps; the pass is bounded by its number of cases.
#pragma once

#include "tests/support/real_input.h"
#include "tests/support/typing_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

struct TypingStep
{
    enum Kind
    {
        kChar,
        kBackspace,
        kDelete,
        kHome,
        kEnd,
        kLeft,
        kRight,
        kUndo,
        kCopy,
        kCut,
        kPaste,
        kOwn // a step of the subject's own (nOwn says which)
    };
    Kind kind = kChar;
    bool bShift = false;
    char c = 0;
    // A paste: the clipboard's text is set to sClipboard first, unless it
    // is the clipboard as the steps before left it.
    bool bSetClipboard = false;
    std::string sClipboard;
    int nOwn = 0;
};

// Prints a character of a step so that a failure can be read and typed again.
inline std::string Printable(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\')
            out += c;
        else
        {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        }
    }
    return out;
}

inline std::string DescribeStep(const TypingStep& step)
{
    static const char* const names[] = {"",      "Backspace", "Delete", "Home",   "End",    "Left",
                                        "Right", "Ctrl+Z",    "Ctrl+C", "Ctrl+X", "Ctrl+V", "own"};
    if (step.kind == TypingStep::kChar)
        return "'" + Printable(std::string(1, step.c)) + "'";
    std::string s = (step.bShift ? "Shift+" : "") + std::string(names[step.kind]);
    if (step.kind == TypingStep::kPaste && step.bSetClipboard)
        s += "(\"" + Printable(step.sClipboard) + "\")";
    if (step.kind == TypingStep::kOwn)
        s += "#" + std::to_string(step.nOwn);
    return s;
}

// Sets the clipboard's text (CF_TEXT); false when the clipboard is busy.
inline bool SetClipboardText(const std::string& s)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
    if (h != nullptr)
    {
        std::memcpy(::GlobalLock(h), s.c_str(), s.size() + 1);
        ::GlobalUnlock(h);
        if (::SetClipboardData(CF_TEXT, h) == nullptr)
            ::GlobalFree(h);
    }
    ::CloseClipboard();
    return true;
}

// The real input of a common step (not yet settled).
inline void SendCommonStep(const TypingStep& step)
{
    const std::initializer_list<WORD> shift = {VK_SHIFT}, none = {};
    switch (step.kind)
    {
    case TypingStep::kChar:
        TypeCharacter(step.c);
        break;
    case TypingStep::kBackspace:
        KeyPress(VK_BACK);
        break;
    case TypingStep::kDelete:
        KeyPress(VK_DELETE);
        break;
    case TypingStep::kHome:
    case TypingStep::kEnd:
    case TypingStep::kLeft:
    case TypingStep::kRight:
    {
        const WORD vk = step.kind == TypingStep::kHome   ? VK_HOME
                        : step.kind == TypingStep::kEnd  ? VK_END
                        : step.kind == TypingStep::kLeft ? VK_LEFT
                                                         : VK_RIGHT;
        KeyPress(vk, step.bShift ? shift : none);
        break;
    }
    case TypingStep::kUndo:
        KeyPress('Z', {VK_CONTROL});
        break;
    case TypingStep::kCopy:
        KeyPress('C', {VK_CONTROL});
        break;
    case TypingStep::kCut:
        KeyPress('X', {VK_CONTROL});
        break;
    case TypingStep::kPaste:
        if (step.bSetClipboard)
        {
            EXPECT_TRUE(SetClipboardText(step.sClipboard));
        }
        KeyPress('V', {VK_CONTROL});
        break;
    case TypingStep::kOwn:
        break;
    }
}

// The passes' defaults: a seed, and parts of 500 cases of up to 12 steps
// (a part is a program of its own, about 20 s on an idle machine; a family
// runs in two).
constexpr unsigned kTypingDefaultSeed = 201;
constexpr int kTypingCasesPerPart = 500;
constexpr int kTypingMaxSteps = 12;

const char* const kTypingDigits = "0123456789";
const char* const kTypingSuperscripts = "\xB9\xB2\xB3";

// A step of the keys every edit takes: characters of sChars (and now and
// then a superscript digit), Backspace, Delete, Home, End and the arrows
// with and without Shift, undo, copy, cut and a paste of a text from
// fnPasted (or of the clipboard as it stands).
inline TypingStep DrawTypingKeys(TypingRandom& rng, const std::string& sChars,
                                 const std::function<std::string()>& fnPasted)
{
    TypingStep step;
    switch (rng.Weighted({40, 4, 8, 8, 6, 12, 4, 3, 3, 12}))
    {
    case 0:
        step.c = rng.OneIn(2) ? rng.OneOf(kTypingDigits) : rng.OneOf(sChars);
        break;
    case 1:
        step.c = rng.OneOf(kTypingSuperscripts);
        break;
    case 2:
        step.kind = TypingStep::kBackspace;
        break;
    case 3:
        step.kind = TypingStep::kDelete;
        break;
    case 4:
        step.kind = rng.OneIn(2) ? TypingStep::kHome : TypingStep::kEnd;
        step.bShift = rng.OneIn(2);
        break;
    case 5:
        step.kind = rng.OneIn(2) ? TypingStep::kLeft : TypingStep::kRight;
        step.bShift = rng.OneIn(3);
        break;
    case 6:
        step.kind = TypingStep::kUndo;
        break;
    case 7:
        step.kind = TypingStep::kCopy;
        break;
    case 8:
        step.kind = TypingStep::kCut;
        break;
    default:
        step.kind = TypingStep::kPaste;
        step.bSetClipboard = !rng.OneIn(4);
        if (step.bSetClipboard)
            step.sClipboard = fnPasted();
        break;
    }
    return step;
}

// Texts a user pastes into a field showing sShown: the field's own text,
// a piece of it, more than it, the same with other separators, and a few
// characters of sChars.
inline std::string DrawPastedText(TypingRandom& rng, const std::string& sShown, const std::string& sChars)
{
    const int n = static_cast<int>(sShown.size());
    switch (rng.Below(5))
    {
    case 0:
        return sShown;
    case 1:
    {
        const int nFrom = rng.Below(n + 1);
        return sShown.substr(static_cast<size_t>(nFrom), static_cast<size_t>(1 + rng.Below(n - nFrom + 1)));
    }
    case 2:
        return sShown + rng.OneOf(kTypingDigits);
    case 3:
    {
        std::string s = sShown;
        for (char& c : s)
            if (c < '0' || c > '9')
                c = rng.OneOf("-./ ,");
        return s;
    }
    default:
    {
        std::string s;
        for (int i = 1 + rng.Below(6); i > 0; --i)
            s += rng.OneOf(rng.OneIn(3) ? sChars : kTypingDigits);
        return s;
    }
    }
}

inline std::string DescribeShown(const std::string& sText, std::pair<int, int> sel)
{
    return "\"" + Printable(sText) + "\" [" + std::to_string(sel.first) + "," + std::to_string(sel.second) + "]";
}

// The checks of every step: the control shows the model's text and
// selection, and an input the model refused changed nothing. "" or what
// differs.
inline std::string CompareWithModel(const std::string& sText, std::pair<int, int> sel, const std::string& sModel,
                                    std::pair<int, int> modelSel, const std::string& sBefore,
                                    std::pair<int, int> selBefore, bool bTaken)
{
    if (sText != sModel || sel != modelSel)
        return "shows " + DescribeShown(sText, sel) + ", the model " + DescribeShown(sModel, modelSel);
    if (!bTaken && (sText != sBefore || sel != selBefore))
        return "a refused input changed " + DescribeShown(sBefore, selBefore) + " into " + DescribeShown(sText, sel);
    return std::string();
}

// A control and its model under generated input.
class TypingSubject
{
public:
    virtual ~TypingSubject() = default;
    // Sets the control and the model to the case's old value, drawn from
    // rng; answers a description of it.
    virtual std::string Begin(TypingRandom& rng) = 0;
    // The next step, drawn from rng and the model's state.
    virtual TypingStep Draw(TypingRandom& rng) = 0;
    // Sends the step to the control as real input and lets it be handled.
    virtual void Send(const TypingStep& step) = 0;
    // Applies the step to the model.
    virtual void Expect(const TypingStep& step) = 0;
    // "" when the control agrees with the model (and with the properties
    // every step keeps), else what differs.
    virtual std::string Compare(const TypingStep& step) = 0;
    virtual std::string DescribeOwn(const TypingStep& step) const { return DescribeStep(step); }
    // The program's read of the value, as a parent that reads on every
    // change does (ReadsValue: the subject has one). A subject with one has
    // every case run a second time with the read after each step: the
    // model must hold, and what the user sees (Seen) be the same step by
    // step, as without the reads.
    virtual bool ReadsValue() const { return false; }
    virtual void ReadValue() {}
    virtual std::string Seen() { return std::string(); }
};

class TypingPass
{
public:
    // The seed is LEILAO_TYPING_SEED's, else the default (TypingSeed).
    TypingPass(TypingSubject& subject, const char* pszName)
        : m_subject(subject), m_sName(pszName), m_nSeed(TypingSeed(kTypingDefaultSeed))
    {}

    // Part nPart of the pass: its cases of the default size and steps.
    void RunPart(int nPart) { Run(nPart * kTypingCasesPerPart, kTypingCasesPerPart, kTypingMaxSteps); }

    // Runs the cases nFirst to nFirst + nCases - 1 (a pass split into parts
    // runs each part in a program of its own), of 1 to nMaxSteps steps each;
    // stops at the first failing case and reports it.
    void Run(int nFirst, int nCases, int nMaxSteps)
    {
        for (int nCase = nFirst; nCase < nFirst + nCases; ++nCase)
        {
            const unsigned nCaseSeed = CaseSeed(nCase);
            TypingRandom rng(nCaseSeed);
            const std::string sOld = m_subject.Begin(rng);
            std::vector<TypingStep> steps;
            std::vector<std::string> seen;
            const int nSteps = 1 + rng.Below(nMaxSteps);
            std::string sWhat;
            for (int i = 0; i < nSteps && sWhat.empty(); ++i)
            {
                steps.push_back(m_subject.Draw(rng));
                sWhat = Take(steps.back());
                seen.push_back(m_subject.Seen());
            }
            if (sWhat.empty() && m_subject.ReadsValue())
                sWhat = WithReads(nCase, steps, seen);
            if (!sWhat.empty())
            {
                Report(nCase, sOld, steps, sWhat);
                return;
            }
        }
    }

private:
    unsigned CaseSeed(int nCase) const { return m_nSeed * 7919u + static_cast<unsigned>(nCase); }
    std::string Take(const TypingStep& step)
    {
        m_subject.Send(step);
        m_subject.Expect(step);
        return m_subject.Compare(step);
    }
    // The case again with the value read after every step: "" when the
    // model holds and each step shows what it showed without the reads.
    std::string WithReads(int nCase, const std::vector<TypingStep>& steps, const std::vector<std::string>& seen)
    {
        TypingRandom rng(CaseSeed(nCase));
        m_subject.Begin(rng);
        for (size_t i = 0; i < steps.size(); ++i)
        {
            m_subject.Send(steps[i]);
            m_subject.ReadValue();
            m_subject.Expect(steps[i]);
            const std::string sWhat = m_subject.Compare(steps[i]);
            if (!sWhat.empty())
                return "with the value read after every step, at step " + std::to_string(i + 1) + ": " + sWhat;
            const std::string sSeen = m_subject.Seen();
            if (sSeen != seen[i])
                return "with the value read after every step, step " + std::to_string(i + 1) + " shows " + sSeen +
                       ", without the reads " + seen[i];
        }
        return std::string();
    }
    // Plays the steps from the case's old value: the index of the first
    // failing step and what differs, or -1.
    int Replay(int nCase, const std::vector<TypingStep>& steps, std::string& sWhat)
    {
        TypingRandom rng(CaseSeed(nCase));
        m_subject.Begin(rng);
        for (size_t i = 0; i < steps.size(); ++i)
        {
            sWhat = Take(steps[i]);
            if (!sWhat.empty())
                return static_cast<int>(i);
        }
        return -1;
    }
    std::string List(const std::vector<TypingStep>& steps) const
    {
        std::string s;
        for (const TypingStep& step : steps)
            s += (s.empty() ? "" : " ") + m_subject.DescribeOwn(step);
        return s;
    }
    void Report(int nCase, const std::string& sOld, std::vector<TypingStep> steps, const std::string& sWhat)
    {
        std::ostringstream os;
        os << m_sName << ": case " << nCase << " of seed " << m_nSeed << " (LEILAO_TYPING_SEED=" << m_nSeed
           << "), from " << sOld << "\n  steps: " << List(steps) << "\n  at the last step: " << sWhat;
        // Leaves out each step in turn while the case still fails.
        for (size_t i = 0; i + 1 < steps.size();)
        {
            std::vector<TypingStep> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            std::string sFewer;
            const int nFailed = Replay(nCase, fewer, sFewer);
            if (nFailed >= 0)
            {
                fewer.resize(static_cast<size_t>(nFailed) + 1);
                steps = fewer;
            }
            else
                ++i;
        }
        std::string sReduced;
        if (Replay(nCase, steps, sReduced) >= 0)
            os << "\n  reduced: " << List(steps) << "\n  at its last step: " << sReduced;
        ADD_FAILURE() << os.str();
    }

    TypingSubject& m_subject;
    std::string m_sName;
    unsigned m_nSeed;
};

} // namespace test_support
