// Generated input against reference models kept apart from the code: the
// masked edit against its positions (mask_model.h), the number and currency
// edits against an amount (amount_model.h). Real keys and pastes from every
// kind of old value; after every step the control must show what the model
// holds, keep its selection as the model does, change nothing outside it
// and nothing at all for a refused input. Every case runs again with the
// program's reads after each step (the value, with a range around the old
// amount that typing leaves; the window and valid texts): it must show
// what it showed without them.
#include <gtest/gtest.h>

#include "amount_model.h"
#include "edit_test_support.h"
#include "mask_model.h"
#include "tests/support/typing_model.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/edit_system_number.h"
#include "toolkit/frame/edit_with_behavior.h"

#include <cfloat>
#include <functional>
#include <memory>

namespace typing_fuzz_test {

using namespace edit_test;
using test_support::TypingRandom;
using test_support::TypingStep;

namespace {

void SettleFramework()
{
    test_support::SettlePreTranslated([](MSG& msg) { return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE; });
}

// The window text and selection of an edit.
struct Shown
{
    std::string sText;
    std::pair<int, int> sel;
};

Shown Read(CWnd& edit)
{
    return {WindowText(edit.GetSafeHwnd()), Selection(edit.GetSafeHwnd())};
}

// The first position where two texts differ at or after nFrom and before
// nTo (-1 when none).
int FirstChange(const std::string& a, const std::string& b, int nFrom, int nTo)
{
    const int n = static_cast<int>(std::max(a.size(), b.size()));
    for (int i = std::max(nFrom, 0); i < std::min(nTo, n); ++i)
    {
        const char ca = i < static_cast<int>(a.size()) ? a[static_cast<size_t>(i)] : '\0';
        const char cb = i < static_cast<int>(b.size()) ? b[static_cast<size_t>(i)] : '\0';
        if (ca != cb)
            return i;
    }
    return -1;
}

// A window for the edits under test, and the clipboard kept.
class TypingFuzzTest : public ::testing::Test
{
protected:
    void SetUp() override { m_host = std::make_unique<HostWnd>(); }
    void TearDown() override { m_host.reset(); }
    template <class Edit>
    void Create(Edit& edit)
    {
        const int nTop = 20 + 34 * m_nEdits;
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                  CRect(20, nTop, 380, nTop + 28), m_host.get(), 100 + m_nEdits));
        ++m_nEdits;
        ::SetForegroundWindow(m_host->GetSafeHwnd());
        ::SetFocus(edit.GetSafeHwnd());
        PumpWithPreTranslate();
        ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    }

    // The passes of the families, part nPart of each.
    void RunMaskedEdit(int nPart);
    void RunAmountEdits(int nPart);

    ClipboardGuard m_clipboard;
    std::unique_ptr<HostWnd> m_host;
    int m_nEdits = 0;
};

// ---------------------------------------------------------------------------
// The masked edit

class MaskSubject : public test_support::TypingSubject
{
public:
    explicit MaskSubject(CExtEditMasked& edit) : m_edit(edit) {}

    std::string Begin(TypingRandom& rng) override
    {
        // A date, a telephone, letters and digits, literals at both ends
        // and a run of them in front, literals the next field also takes.
        static const char* const masks[] = {"##/##/####", "(###) ###-####", "@@@-$$##", "(##)",
                                            "R$ ###,##",  "$$x$$",          "@@a@@"};
        const std::string sMask = masks[rng.Below(7)];
        if (std::string(m_edit.GetMaskText()) != sMask)
            m_edit.SetMaskText(sMask.c_str());
        m_model = mask_model::MaskModel(sMask);
        // Empty, full, or partly filled.
        const int nKind = rng.Below(3);
        std::string sText = sMask;
        for (int p = 0; p < static_cast<int>(sText.size()); ++p)
        {
            if (!m_model.IsInput(p))
                continue;
            char c = mask_model::MaskModel::kPlaceholder;
            if (nKind == 1 || (nKind == 2 && rng.OneIn(2)))
                do
                    c = rng.OneOf("0123456789abcXYZ");
                while (!m_model.Takes(p, c));
            sText[static_cast<size_t>(p)] = c;
        }
        m_edit.SetWindowText(sText.c_str());
        const int n = static_cast<int>(sText.size());
        const int nAnchor = rng.Below(n + 1), nCaret = rng.Below(n + 1);
        m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(nAnchor), nCaret);
        m_model.Set(sText, nAnchor, nCaret);
        m_model.Clipboard() = sText;
        EXPECT_TRUE(test_support::SetClipboardText(sText));
        return "mask \"" + sMask + "\" holding " + test_support::DescribeShown(sText, {m_model.Start(), m_model.End()});
    }
    TypingStep Draw(TypingRandom& rng) override
    {
        const std::string sChars = "/-.() aZx_+R$,";
        return test_support::DrawTypingKeys(rng, sChars,
                                            [&] { return test_support::DrawPastedText(rng, m_model.Text(), sChars); });
    }
    void Send(const TypingStep& step) override
    {
        m_before = Read(m_edit);
        test_support::SendCommonStep(step);
        SettleFramework();
    }
    void Expect(const TypingStep& step) override { m_bTaken = test_support::ApplyTypingStep(m_model, step); }
    std::string Compare(const TypingStep& step) override
    {
        const Shown now = Read(m_edit);
        const std::string sDiffers =
            test_support::CompareWithModel(now.sText, now.sel, m_model.Text(), {m_model.Start(), m_model.End()},
                                           m_before.sText, m_before.sel, m_bTaken);
        if (!sDiffers.empty())
            return sDiffers;
        // Every position holds its literal, or what its rule takes, or the
        // placeholder.
        for (int p = 0; p < m_model.Length(); ++p)
        {
            const char c = now.sText[static_cast<size_t>(p)];
            if (m_model.IsInput(p) ? !(m_model.Takes(p, c) || c == mask_model::MaskModel::kPlaceholder)
                                   : c != m_model.Mask()[static_cast<size_t>(p)])
                return "position " + std::to_string(p) + " holds '" + test_support::Printable(std::string(1, c)) + "'";
        }
        // Nothing changed outside what the input acts on.
        const int nStart = m_before.sel.first, nEnd = m_before.sel.second;
        int nChanged = -1;
        switch (step.kind)
        {
        case TypingStep::kChar:
        case TypingStep::kPaste:
        case TypingStep::kDelete:
            nChanged = FirstChange(m_before.sText, now.sText, 0, nStart);
            break;
        case TypingStep::kBackspace:
            nChanged = nStart == nEnd ? FirstChange(m_before.sText, now.sText, nStart, m_model.Length())
                                      : std::max(FirstChange(m_before.sText, now.sText, 0, nStart),
                                                 FirstChange(m_before.sText, now.sText, nEnd, m_model.Length()));
            break;
        case TypingStep::kCut:
            nChanged = std::max(FirstChange(m_before.sText, now.sText, 0, nStart),
                                FirstChange(m_before.sText, now.sText, nEnd, m_model.Length()));
            break;
        default:
            break;
        }
        if (nChanged >= 0)
            return "position " + std::to_string(nChanged) +
                   " outside the input changed: " + test_support::DescribeShown(m_before.sText, m_before.sel) +
                   " became " + test_support::DescribeShown(now.sText, now.sel);
        return std::string();
    }

    // The program's reads: the window text and the valid text.
    bool ReadsValue() const override { return true; }
    void ReadValue() override
    {
        CString sText;
        m_edit.GetWindowText(sText);
        m_edit.GetValidText(sText);
    }
    std::string Seen() override
    {
        const Shown now = Read(m_edit);
        return test_support::DescribeShown(now.sText, now.sel);
    }

private:
    CExtEditMasked& m_edit;
    mask_model::MaskModel m_model{""};
    Shown m_before;
    bool m_bTaken = true;
};

// ---------------------------------------------------------------------------
// The number and currency edits

using amount_model::AmountLocale;
using amount_model::AmountModel;

// The layouts of the two locales, checked against the platform's settings
// (a model that does not know a layout says so instead of failing later).
const AmountLocale kNumberBrazil = {',', '.', "", "", "-", "", "", false, 9, 2};
const AmountLocale kCurrencyBrazil = {',', '.', "R$ ", "", "-R$ ", "", "R$", false, 9, 2};
const AmountLocale kCurrencyUS = {'.', ',', "$", "", "($", ")", "$", true, 9, 2};

std::string LocaleText(LCID lcid, LCTYPE type)
{
    char buf[32] = {};
    ::GetLocaleInfoA(lcid, type, buf, sizeof buf);
    return buf;
}

// One edit under the pass, with the layout its model knows.
struct AmountEdit
{
    CExtEditSystemNumberCurrencyBase* pEdit;
    const AmountLocale* pLocale;
    const char* sName;
};

class AmountSubject : public test_support::TypingSubject
{
public:
    explicit AmountSubject(std::vector<AmountEdit> edits) : m_edits(std::move(edits)), m_model(kNumberBrazil) {}

    std::string Begin(TypingRandom& rng) override
    {
        m_pEdit = &m_edits[static_cast<size_t>(rng.Below(static_cast<int>(m_edits.size())))];
        m_model = AmountModel(*m_pEdit->pLocale);
        if (::GetFocus() != m_pEdit->pEdit->GetSafeHwnd())
        {
            ::SetFocus(m_pEdit->pEdit->GetSafeHwnd());
            SettleFramework();
        }
        // Empty, a sign alone, or an amount (often the largest the edit
        // holds), with leading zeros now and then.
        std::string sDigits;
        bool bNegative = rng.OneIn(3);
        const int nKind = rng.Below(6);
        if (nKind == 1)
            bNegative = true;
        else if (nKind >= 2)
        {
            const int nWhole = nKind == 2 ? m_model.Locale().nMaxWhole : rng.Below(m_model.Locale().nMaxWhole + 1);
            for (int i = 0; i < nWhole; ++i)
                sDigits += rng.OneOf(test_support::kTypingDigits);
            if (rng.OneIn(2))
            {
                sDigits += m_model.Locale().cDecimal;
                for (int i = rng.Below(m_model.Locale().nFraction + 1); i > 0; --i)
                    sDigits += rng.OneOf(test_support::kTypingDigits);
            }
        }
        else
            bNegative = false;
        m_model.Set(sDigits, bNegative, 0, 0);
        const std::string sText = m_model.Text();
        m_pEdit->pEdit->SetRange(-DBL_MAX, DBL_MAX);
        m_pEdit->pEdit->SetWindowText(sText.c_str());
        // Often a range just around the old value, which most of what is
        // typed leaves: a value read while the user types (every step
        // reads it) must not apply it.
        const bool bRange = rng.OneIn(2);
        if (bRange)
            m_pEdit->pEdit->SetRange(m_model.Value() - 1, m_model.Value() + 1);
        const int n = static_cast<int>(sText.size());
        const int nAnchor = rng.Below(n + 1), nCaret = rng.Below(n + 1);
        m_pEdit->pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(nAnchor), nCaret);
        m_model.Select(nAnchor, nCaret);
        m_model.Clipboard() = sText;
        EXPECT_TRUE(test_support::SetClipboardText(sText));
        return std::string(m_pEdit->sName) + (bRange ? " with a range of 1 around it" : "") + " holding " +
               test_support::DescribeShown(sText, {m_model.Start(), m_model.End()});
    }
    TypingStep Draw(TypingRandom& rng) override
    {
        const std::string sChars = ",.-+() e$R";
        return test_support::DrawTypingKeys(rng, sChars,
                                            [&] { return test_support::DrawPastedText(rng, m_model.Text(), sChars); });
    }
    void Send(const TypingStep& step) override
    {
        m_before = Read(*m_pEdit->pEdit);
        m_sDigitsBefore = m_model.Digits();
        m_nPlaceBefore = m_model.DigitPlace(m_model.Start());
        test_support::SendCommonStep(step);
        SettleFramework();
    }
    void Expect(const TypingStep& step) override { m_bTaken = test_support::ApplyTypingStep(m_model, step); }
    std::string Compare(const TypingStep& step) override
    {
        CExtEditSystemNumberCurrencyBase& edit = *m_pEdit->pEdit;
        const Shown now = Read(edit);
        const std::string sDiffers =
            test_support::CompareWithModel(now.sText, now.sel, m_model.Text(), {m_model.Start(), m_model.End()},
                                           m_before.sText, m_before.sel, m_bTaken);
        if (!sDiffers.empty())
            return sDiffers;
        // What is shown is what is held.
        if (m_pEdit->pLocale->sCurrencySymbol.empty() ? edit.GetValue() != m_model.Value()
                                                      : edit.GetCurrencyValue().int64 != m_model.Units())
            return "holds " + std::to_string(edit.GetValue()) + " while it shows " +
                   test_support::DescribeShown(now.sText, now.sel);
        // The digits in front of what the input acts on stay.
        int nKeep = -1;
        if (step.kind == TypingStep::kChar || step.kind == TypingStep::kPaste || step.kind == TypingStep::kDelete ||
            step.kind == TypingStep::kCut)
            nKeep = m_nPlaceBefore;
        else if (step.kind == TypingStep::kBackspace)
            nKeep = m_before.sel.first == m_before.sel.second ? m_nPlaceBefore - 1 : m_nPlaceBefore;
        if (nKeep > 0 && m_model.Digits().compare(0, static_cast<size_t>(nKeep), m_sDigitsBefore, 0,
                                                  static_cast<size_t>(nKeep)) != 0)
            return "digits in front of the input changed: " +
                   test_support::DescribeShown(m_before.sText, m_before.sel) + " became " +
                   test_support::DescribeShown(now.sText, now.sel);
        return std::string();
    }

    // The program's reads, as a parent reading on every change does.
    bool ReadsValue() const override { return true; }
    void ReadValue() override
    {
        CExtEditSystemNumberCurrencyBase& edit = *m_pEdit->pEdit;
        edit.GetValue();
        edit.GetIntValue();
        edit.GetCurrencyValue();
        edit.IsValueInRange();
    }
    std::string Seen() override
    {
        const Shown now = Read(*m_pEdit->pEdit);
        return test_support::DescribeShown(now.sText, now.sel);
    }

private:
    std::vector<AmountEdit> m_edits;
    AmountEdit* m_pEdit = nullptr;
    AmountModel m_model;
    Shown m_before;
    std::string m_sDigitsBefore;
    int m_nPlaceBefore = 0;
    bool m_bTaken = true;
};

void TypingFuzzTest::RunMaskedEdit(int nPart)
{
    CExtEditMasked edit;
    Create(edit);
    MaskSubject subject(edit);
    test_support::TypingPass(subject, "masked edit").RunPart(nPart);
}

void TypingFuzzTest::RunAmountEdits(int nPart)
{
    ASSERT_EQ("9", LocaleText(0x0416, LOCALE_INEGCURR)) << "the model's layout of a negative amount in reais";
    ASSERT_EQ("2", LocaleText(0x0416, LOCALE_ICURRENCY));
    ASSERT_EQ("1", LocaleText(0x0416, LOCALE_INEGNUMBER));
    ASSERT_EQ("0", LocaleText(0x0409, LOCALE_INEGCURR));
    ASSERT_EQ("0", LocaleText(0x0409, LOCALE_ICURRENCY));
    LocaleScope scope(0x0416);
    CExtEditSystemNumber number;
    CExtEditSystemCurrency reais;
    LocaleScope::Set(0x0409);
    CExtEditSystemCurrency dollars;
    Create(number);
    Create(reais);
    Create(dollars);
    AmountSubject subject({{&number, &kNumberBrazil, "number (pt-BR)"},
                           {&reais, &kCurrencyBrazil, "currency (pt-BR)"},
                           {&dollars, &kCurrencyUS, "currency (en-US)"}});
    test_support::TypingPass(subject, "number and currency edits").RunPart(nPart);
}

// The seeds of the properties below; each case prints its seed and number.
constexpr unsigned kPropertySeed = 225;
constexpr int kPropertyCases = 60;

} // namespace

// Typed = pasted over a selection, generated: an amount the program set, a
// selection in it, and a text (a sign now and then, digits, a fraction)
// typed key by key and pasted over the same selection: where the paste is
// taken, the keys give the same text and value (the sign key first
// included: it toggled the sign, and "-5" over a negative amount gave 5).
TEST_F(TypingFuzzTest, TypedOverASelectionIsPasted)
{
    LocaleScope scope(0x0416);
    CExtEditSystemNumber number;
    CExtEditSystemCurrency reais;
    LocaleScope::Set(0x0409);
    CExtEditSystemCurrency dollars;
    Create(number);
    Create(reais);
    Create(dollars);
    const AmountEdit edits[] = {{&number, &kNumberBrazil, "number (pt-BR)"},
                                {&reais, &kCurrencyBrazil, "currency (pt-BR)"},
                                {&dollars, &kCurrencyUS, "currency (en-US)"}};
    TypingRandom rng(kPropertySeed);
    int nTaken = 0;
    for (int nCase = 0; nCase < kPropertyCases; ++nCase)
    {
        const AmountEdit& edit = edits[rng.Below(3)];
        AmountModel model(*edit.pLocale);
        std::string sDigits;
        for (int i = 1 + rng.Below(6); i > 0; --i)
            sDigits += rng.OneOf(test_support::kTypingDigits);
        if (rng.OneIn(2))
            sDigits += std::string(1, edit.pLocale->cDecimal) + rng.OneOf(test_support::kTypingDigits);
        model.Set(sDigits, rng.OneIn(2), 0, 0);
        const std::string sSet = model.Text();
        const int n = static_cast<int>(sSet.size());
        int nStart = rng.Below(n), nEnd = nStart + 1 + rng.Below(n - nStart);
        if (rng.OneIn(3))
            nStart = 0, nEnd = n;
        std::string sText = rng.OneIn(2) ? "-" : "";
        for (int i = 1 + rng.Below(4); i > 0; --i)
            sText += rng.OneOf(test_support::kTypingDigits);
        if (rng.OneIn(3))
            sText += std::string(1, edit.pLocale->cDecimal) + rng.OneOf(test_support::kTypingDigits);
        SCOPED_TRACE(::testing::Message()
                     << "seed " << kPropertySeed << ", case " << nCase << ": " << edit.sName << " set to \"" << sSet
                     << "\" [" << nStart << "," << nEnd << "], \"" << sText << "\"");
        CExtEditSystemNumberCurrencyBase& control = *edit.pEdit;
        const auto prepare = [&] {
            control.SetRange(-DBL_MAX, DBL_MAX);
            control.SetWindowText(sSet.c_str());
            ::SetFocus(control.GetSafeHwnd());
            SettleFramework();
            control.SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), nEnd);
        };
        prepare();
        ASSERT_EQ(sSet, WindowText(control.GetSafeHwnd())) << "set as the model lays it out";
        ASSERT_TRUE(ClipboardGuard::Set(sText));
        control.SendMessage(WM_PASTE);
        const Shown pasted = Read(control);
        const double dPasted = control.GetValue();
        prepare();
        TypeText(sText);
        const Shown typed = Read(control);
        if (pasted.sText == sSet)
            continue; // refused whole: the keys may go in one by one
        ++nTaken;
        EXPECT_EQ(pasted.sText, typed.sText);
        EXPECT_EQ(pasted.sel, typed.sel);
        EXPECT_EQ(dPasted, control.GetValue());
    }
    EXPECT_GT(nTaken, kPropertyCases / 3);
}

// A paste followed by keys is the whole text typed, generated: a text the
// mask takes whole, cut at any place, the first part pasted and the rest
// typed, into the empty field and over a text the program set selected
// whole: the field shows what the whole text typed shows, with the same
// selection.
TEST_F(TypingFuzzTest, APasteThenKeysIsTheWholeTextTyped)
{
    const char* const masks[] = {"##/##/####", "(##) ####-####", "###.###.###-##", "##:##", "$$x$$"};
    TypingRandom rng(kPropertySeed + 1);
    for (int nCase = 0; nCase < kPropertyCases; ++nCase)
    {
        const std::string sMask = masks[rng.Below(static_cast<int>(sizeof masks / sizeof masks[0]))];
        const auto full = [&] {
            std::string s;
            for (const char c : sMask)
                s += c == '#' || c == '$' ? rng.OneOf(test_support::kTypingDigits) : c;
            return s;
        };
        const std::string sWhole = full(), sSet = rng.OneIn(2) ? full() : std::string();
        const size_t nCut = static_cast<size_t>(1 + rng.Below(static_cast<int>(sWhole.size()) - 1));
        const std::string sPasted = sWhole.substr(0, nCut), sTyped = sWhole.substr(nCut);
        const bool bSkip = rng.OneIn(2);
        SCOPED_TRACE(::testing::Message() << "seed " << kPropertySeed + 1 << ", case " << nCase << ": mask " << sMask
                                          << (bSkip ? " skipping" : "") << ", set \"" << sSet << "\", pasted \""
                                          << sPasted << "\" then typed \"" << sTyped << "\"");
        const auto make = [&](CExtEditMasked& edit) {
            edit.SetSkipToNextField(bSkip);
            Create(edit);
            edit.SetMaskText(sMask.c_str());
            if (!sSet.empty())
                edit.SetWindowText(sSet.c_str());
            edit.SetSel(0, -1);
        };
        CExtEditMasked whole;
        make(whole);
        TypeText(sWhole);
        const Shown allTyped = Read(whole);
        whole.DestroyWindow();
        CExtEditMasked split;
        make(split);
        ASSERT_TRUE(ClipboardGuard::Set(sPasted));
        split.SendMessage(WM_PASTE);
        TypeText(sTyped);
        const Shown pastedThenTyped = Read(split);
        split.DestroyWindow();
        EXPECT_EQ(allTyped.sText, pastedThenTyped.sText);
        EXPECT_EQ(allTyped.sel, pastedThenTyped.sel);
        m_nEdits = 0;
    }
}

TEST_F(TypingFuzzTest, MaskedEditHoldsWhatItsPositionsHold)
{
    RunMaskedEdit(0);
}

TEST_F(TypingFuzzTest, MaskedEditHoldsWhatItsPositionsHoldLaterCases)
{
    RunMaskedEdit(1);
}

TEST_F(TypingFuzzTest, NumberAndCurrencyEditsHoldWhatTheyShow)
{
    RunAmountEdits(0);
}

TEST_F(TypingFuzzTest, NumberAndCurrencyEditsHoldWhatTheyShowLaterCases)
{
    RunAmountEdits(1);
}

} // namespace typing_fuzz_test
