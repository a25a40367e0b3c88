// Generated input against a reference model kept apart from the code: the
// formatted date field ("%dd", day/month/year) against date_model.h. Real
// keys and pastes, the ways an entry is committed (F2, the focus leaving
// and coming back) and the program's read of the value, from every kind of
// old value; after every step the field must show and hold what the model
// does, keep its selection as the model does, change nothing for a refused
// input and tell its parent of every refusal and correction. A read changes
// nothing: it gives the value of a whole date typed, none for half a date
// or one to be corrected, and every case runs again with the value read
// after each step, showing what it showed without the reads.
#include <gtest/gtest.h>

#include "hedit/hedit.h"
#include "tests/hedit/date_model.h"
#include "tests/hedit/hedit_test_locale.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"
#include "tests/support/typing_model.h"

#include <string>
#include <vector>

namespace date_typing_fuzz_test {

using date_model::Date;
using date_model::DateModel;
using test_support::TypingRandom;
using test_support::TypingStep;

namespace {

constexpr int kId = 1015;

enum OwnStep
{
    kF2,
    kValueRead,
    kRefocus
};

std::string WindowText(HWND hwnd)
{
    char buf[256] = {};
    ::GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

std::pair<int, int> Selection(HWND hwnd)
{
    DWORD s = 0, e = 0;
    ::SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return {static_cast<int>(s), static_cast<int>(e)};
}

std::string Describe(bool empty, const Date& d)
{
    return empty ? std::string("empty") : DateModel::Format(d);
}

class DateSubject : public test_support::TypingSubject
{
public:
    DateSubject(HWND ctl, HWND other, test_support::MessageRecorder& told) : m_ctl(ctl), m_other(other), m_told(told) {}

    std::string Begin(TypingRandom& rng) override
    {
        // Empty, the zero date of a new field, a date, a date the rule
        // would correct (set by a program), or a date at an edge.
        static const Date edges[] = {{2024, 2, 29}, {1999, 12, 31}, {2200, 1, 1}, {2029, 12, 31}, {1930, 1, 1}};
        static const Date impossible[] = {{2026, 2, 31}, {2024, 13, 5}, {2500, 1, 1}, {2026, 0, 0}};
        bool empty = false;
        Date date;
        switch (rng.Below(5))
        {
        case 0:
            empty = true;
            break;
        case 1:
            break;
        case 2:
            date = {1900 + rng.Below(300), 1 + rng.Below(12), 1 + rng.Below(28)};
            break;
        case 3:
            date = impossible[rng.Below(4)];
            break;
        default:
            date = edges[rng.Below(5)];
            break;
        }
        ::SetFocus(m_other);
        short value[3] = {static_cast<short>(date.year), static_cast<short>(date.month), static_cast<short>(date.day)};
        ::SendMessageA(m_ctl, HEM_SETVALUE, 0, empty ? 0 : reinterpret_cast<LPARAM>(value));
        ::SetFocus(m_ctl);
        const int anchor = rng.Below(DateModel::kLength + 1), caret = rng.Below(DateModel::kLength + 1);
        ::SendMessageA(m_ctl, HEM_SETSELEX, 0, MAKELPARAM(anchor, caret));
        m_model.Set(empty, date, anchor, caret);
        m_model.Clipboard() = m_model.Text();
        EXPECT_TRUE(test_support::SetClipboardText(m_model.Text()));
        return Describe(empty, date) + " shown as " +
               test_support::DescribeShown(m_model.Text(), {m_model.Start(), m_model.End()});
    }
    TypingStep Draw(TypingRandom& rng) override
    {
        if (rng.OneIn(7))
        {
            TypingStep step;
            step.kind = TypingStep::kOwn;
            step.nOwn = rng.Below(3);
            return step;
        }
        const std::string chars = "/-.: +ax";
        return test_support::DrawTypingKeys(rng, chars,
                                            [&] { return test_support::DrawPastedText(rng, m_model.Text(), chars); });
    }
    std::string DescribeOwn(const TypingStep& step) const override
    {
        if (step.kind != TypingStep::kOwn)
            return test_support::DescribeStep(step);
        static const char* const names[] = {"F2", "value read", "focus out and in"};
        return names[step.nOwn];
    }
    void Send(const TypingStep& step) override
    {
        m_textBefore = WindowText(m_ctl);
        m_selBefore = Selection(m_ctl);
        m_told.Clear();
        if (step.kind != TypingStep::kOwn)
        {
            test_support::SendCommonStep(step);
            test_support::Settle();
            return;
        }
        switch (step.nOwn)
        {
        case kF2:
            test_support::KeyPress(VK_F2);
            test_support::Settle();
            break;
        case kValueRead:
            m_readResult = ::SendMessageA(m_ctl, HEM_GETVALUE, sizeof m_read, reinterpret_cast<LPARAM>(m_read));
            break;
        default:
            ::SetFocus(m_other);
            m_displayed = WindowText(m_ctl);
            ::SetFocus(m_ctl);
            break;
        }
    }
    void Expect(const TypingStep& step) override
    {
        m_corrected = false;
        m_taken = true;
        if (step.kind == TypingStep::kOwn && step.nOwn == kValueRead)
            m_taken = false; // a read takes nothing
        else if (step.kind == TypingStep::kOwn)
            m_corrected = step.nOwn == kF2 ? m_model.CommitAndShow() : m_model.Refocus();
        else
            m_taken = test_support::ApplyTypingStep(m_model, step);
        m_refusedKey = step.kind == TypingStep::kChar && !m_taken;
        m_refusedPaste = step.kind == TypingStep::kPaste && !m_taken;
    }
    std::string Compare(const TypingStep& step) override
    {
        const std::string text = WindowText(m_ctl);
        const std::pair<int, int> sel = Selection(m_ctl);
        const std::string differs = test_support::CompareWithModel(
            text, sel, m_model.Text(), {m_model.Start(), m_model.End()}, m_textBefore, m_selBefore, m_taken);
        if (!differs.empty())
            return differs + " (holding " + Describe(m_model.Empty(), m_model.Held()) + ")";
        if (m_refusedKey != Told(HEN_REFUSEDKEY))
            return m_refusedKey ? "a refused key was not told" : "a key taken was told as refused";
        if ((m_refusedPaste || m_corrected) != Told(HEN_INVALID))
            return m_refusedPaste ? "a refused paste was not told"
                   : m_corrected  ? "a corrected date was not told"
                                  : "HEN_INVALID told for nothing refused or corrected";
        if (step.kind != TypingStep::kOwn)
            return std::string();
        Date read;
        bool corrected = false;
        const bool hasValue = DateModel::Read(text, read, corrected);
        if (step.nOwn == kValueRead)
        {
            // Nothing pending: the value held (a date set by the program
            // that the rule would correct may also read as none yet). Else
            // the date typed when it is whole and needs no correction.
            const Date got = {m_read[0], m_read[1], m_read[2]};
            bool right;
            if (text == m_model.EditForm() && !m_model.Empty())
                right = (m_readResult == 6 && got == m_model.Held()) || (corrected && m_readResult == 0);
            else if (!hasValue || corrected)
                right = m_readResult == 0;
            else
                right = m_readResult == 6 && got == read;
            if (!right)
                return "the value read is " + (m_readResult != 0 ? DateModel::Format(got) : std::string("none")) +
                       " while the field shows " + test_support::DescribeShown(text, sel) + ", holding " +
                       Describe(m_model.Empty(), m_model.Held());
            return std::string();
        }
        // Committed: what is shown is what is held (its own form, or a text
        // read as it).
        if (text != m_model.EditForm() && (hasValue == m_model.Empty() || (hasValue && !(read == m_model.Held()))))
            return "shows " + test_support::DescribeShown(text, sel) + " while the model holds " +
                   Describe(m_model.Empty(), m_model.Held());
        if (step.nOwn == kRefocus && m_displayed != m_model.DisplayForm())
            return "without the focus it showed \"" + m_displayed + "\", the model holds " +
                   Describe(m_model.Empty(), m_model.Held());
        return std::string();
    }

    bool ReadsValue() const override { return true; }
    void ReadValue() override
    {
        short read[8] = {};
        ::SendMessageA(m_ctl, HEM_GETVALUE, sizeof read, reinterpret_cast<LPARAM>(read));
        ::SendMessageA(m_ctl, HEM_GETMODIFY, 0, 0);
    }
    std::string Seen() override
    {
        const std::pair<int, int> sel = Selection(m_ctl);
        return test_support::DescribeShown(WindowText(m_ctl), sel);
    }

private:
    // Whether the parent was told the code during the step.
    bool Told(WORD code) const
    {
        for (const test_support::RecordedMessage& m : m_told.Messages())
            if (m.message == WM_COMMAND && m.wParam == MAKEWPARAM(kId, code))
                return true;
        return false;
    }

    HWND m_ctl;
    HWND m_other;
    test_support::MessageRecorder& m_told;
    DateModel m_model;
    std::string m_textBefore, m_displayed;
    std::pair<int, int> m_selBefore;
    short m_read[8] = {};
    LRESULT m_readResult = 0;
    bool m_taken = true, m_refusedKey = false, m_refusedPaste = false, m_corrected = false;
};

void RunDatePass(int nPart)
{
    ASSERT_NE(RegisterHEditClasses(), 0u);
    UseBrazilianLocale();
    test_support::TestWindow parent(420, 200);
    HWND other = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 120, 100, 24, parent,
                                   reinterpret_cast<HMENU>(99), ::GetModuleHandleA(nullptr), nullptr);
    HWND ctl = ::CreateWindowExA(0, "HEdit_SS", "%dd", WS_CHILD | WS_VISIBLE | HES_BORDER3D, 10, 10, 200, 24, parent,
                                 reinterpret_cast<HMENU>(kId), ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(ctl);
    parent.ShowAndPaint();
    test_support::MessageRecorder told;
    told.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_COMMAND}));
    ASSERT_TRUE(told.Subclass(parent));
    DateSubject subject(ctl, other, told);
    test_support::TypingPass(subject, "formatted date field").RunPart(nPart);
    told.Unsubclass(parent);
    UseDefaultLocale();
}

} // namespace

TEST(DateTypingFuzz, TheDateFieldHoldsWhatItShows)
{
    RunDatePass(0);
}

TEST(DateTypingFuzz, TheDateFieldHoldsWhatItShowsLaterCases)
{
    RunDatePass(1);
}

} // namespace date_typing_fuzz_test
