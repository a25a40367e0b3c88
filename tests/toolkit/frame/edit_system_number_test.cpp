// The number and currency edits in a Brazilian and a US locale, chosen
// through the resource manager's desired language: the locale load, the
// text of every negative and positive layout, reading values back, typing,
// deleting and pasting with the digit limits, the focus-loss options, the
// value API and the part colours of the rich-edit form.
#include <gtest/gtest.h>

#include "edit_test_support.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/edit_system_number.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace edit_system_number_test {

using namespace edit_test;

namespace {

// A Windows language identifier: the low ten bits hold the primary language and the bits above
// them the sublanguage. 0x0416 splits into primary 0x16 and sublanguage 1, and kLangUS, 0x0409,
// into primary 0x09 and sublanguage 1.
constexpr WORD kLangBrazil = 0x0416;
constexpr WORD kLangUS = 0x0409;
// Place of the first control in its host, 360 wide and 28 high. Create shifts it down by 34 for
// each control made before, which leaves a gap of 6 between neighbours.
const RECT kEditRect = {20, 20, 380, 48};

// Keys of a typing script besides the characters typed as they are.
constexpr char kBack = '\b';
// A marker for the Delete key, which has no character message of its own. Play turns it into a
// VK_DELETE key press; TypeKeys does not know it and would type it as a plain character, so tests
// with real keys press VK_DELETE themselves.
constexpr char kDel = '\x7f';
// Understood by TypeKeys alone, which presses VK_DECIMAL for it. In a script for Play it would go
// out as an ordinary WM_CHAR with the value 0x1f.
constexpr char kKeypadDecimal = '\x1f'; // the keypad's decimal key, as a key press

// Opens the layout fields, so that a table can walk every format.
template <class Base>
class Exposed : public Base
{
public:
    using Base::Base;
    // Writes the field and nothing more: the text already shown keeps its old layout until it is
    // built again. The tests therefore call SetValue after this before they look at the text.
    void SetNegativeFormat(int n) { this->m_nNegativeFormat = n; }
    void SetPositiveFormat(int n) { this->m_nPositiveFormat = n; }
    int NegativeFormat() const { return this->m_nNegativeFormat; }
    int PositiveFormat() const { return this->m_nPositiveFormat; }
    const CString& CurrencySymbol() const { return this->m_sCurrencySymbol; }
    // Replaces the currency symbol and the group separator but leaves the decimal separator as the
    // locale gave it. As with the layout setters, a value has to be set afterwards for the new
    // symbols to show.
    void SetSymbols(const char* sCurrency, const char* sGroup)
    {
        this->m_sCurrencySymbol = sCurrency;
        this->m_sGroupSeparator = sGroup;
    }
    // Replaces the whole list of group sizes. The first size is the group next to the decimal
    // separator and the following ones go leftwards; a 0 at the end repeats the size before it. An
    // empty list means no grouping.
    void SetGrouping(const std::vector<int>& sizes)
    {
        this->m_arrDigitGrouping.RemoveAll();
        for (int n : sizes)
            this->m_arrDigitGrouping.Add(n);
    }
};
using Number = Exposed<CExtEditSystemNumber>;
using Currency = Exposed<CExtEditSystemCurrency>;

// Copies into a std::string so that EXPECT_EQ compares contents, not pointers, and prints both
// texts when they differ.
std::string Str(const CString& s)
{
    return std::string(s.GetString());
}

// Owns one host window and the controls a test creates in it. A test gets raw pointers from
// Create, sets text or value through them and reads the result back with Text; the objects
// themselves live until TearDown, even when the test has already destroyed their windows.
class SystemNumberTest : public ::testing::Test
{
protected:
    void SetUp() override { m_host = std::make_unique<HostWnd>(); }
    void TearDown() override
    {
        // The controls are children of the host, so their objects go first, while the parent
        // window still exists. In the other order the host would take the child windows down under
        // objects that are still alive.
        m_windows.clear();
        m_host.reset();
    }
    // Creates the window for a control object, takes over the object and returns a raw pointer
    // that stays valid until TearDown. The class name chooses between the plain edit and a rich
    // edit. A failed creation is reported but does not stop the test, so the pointer comes back in
    // that case too.
    template <class T>
    T* Create(std::unique_ptr<T> p, const char* sClass = "EDIT")
    {
        // The count of controls so far gives both the place and the identifier. The third control
        // finds two in the list: top 20 + 68 = 88, bottom 48 + 68 = 116, identifier 102. Destroyed
        // windows still count, because their objects stay in the list, so identifiers do not
        // repeat within a test.
        const RECT rc = {kEditRect.left, kEditRect.top + 34 * static_cast<int>(m_windows.size()), kEditRect.right,
                         kEditRect.bottom + 34 * static_cast<int>(m_windows.size())};
        EXPECT_TRUE(p->CreateEx(WS_EX_CLIENTEDGE, sClass, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc, m_host.get(),
                                static_cast<UINT>(100 + m_windows.size())));
        T* pRaw = p.get();
        m_windows.emplace_back(std::move(p));
        return pRaw;
    }
    static std::string Text(CWnd* p) { return WindowText(p->GetSafeHwnd()); }
    // Sets the text and the selection, then plays the keys as real messages.
    static void Play(CWnd* p, const std::string& sKeys)
    {
        // Starts from the text and selection the control has at the moment; callers set both
        // beforehand. The messages go straight to the control's window procedure, so it needs no
        // focus and no message loop runs between keys. Ordinary characters go out as WM_CHAR
        // alone, cast to BYTE first so that one above 0x7f is not sign-extended.
        for (char c : sKeys)
        {
            if (c == kBack || c == kDel)
            {
                const WPARAM vk = c == kBack ? VK_BACK : VK_DELETE;
                p->SendMessage(WM_KEYDOWN, vk, 1);
                // On a keyboard Backspace produces a key-down and then the character 8, while
                // Delete produces the key-down alone. Sending a character for Delete as well would
                // make the control handle a key that does not exist.
                if (c == kBack)
                    p->SendMessage(WM_CHAR, VK_BACK, 1);
                p->SendMessage(WM_KEYUP, vk, 1);
            }
            else
                p->SendMessage(WM_CHAR, static_cast<BYTE>(c), 1);
        }
    }

    std::unique_ptr<HostWnd> m_host;
    // In order of creation. Its size places and numbers the next control, so entries must not be
    // removed in the middle of a test.
    std::vector<std::unique_ptr<CWnd>> m_windows;
};

// ---------------------------------------------------------------------------
// Locale

TEST_F(SystemNumberTest, SettingsComeFromTheDesiredLanguage)
{
    LocaleScope scope(kLangBrazil);
    // No window is created for these objects: the locale settings have to be there as soon as the
    // constructor has run.
    Currency brl;
    Number brn;
    EXPECT_EQ(",", Str(brl.GetDecimalSeparator()));
    EXPECT_EQ(".", Str(brl.GetGroupSeparator()));
    EXPECT_EQ("R$", Str(brl.CurrencySymbol()));
    EXPECT_EQ(2, brl.GetFractionDigits());
    EXPECT_EQ(",", Str(brn.GetDecimalSeparator()));
    EXPECT_EQ(".", Str(brn.GetGroupSeparator()));
    // Changes the language within the running scope. Objects constructed from here on load the US
    // settings, which is why the Brazilian separators are checked before this point.
    LocaleScope::Set(kLangUS);
    Currency usd;
    // Asks for nine whole and five fraction digits. The nine stays, while the five gives way to
    // the two of the locale; a test that needs another fraction count has to call
    // SetFractionDigits after construction.
    Number usn(9, 5);
    EXPECT_EQ(".", Str(usd.GetDecimalSeparator()));
    EXPECT_EQ(",", Str(usd.GetGroupSeparator()));
    EXPECT_EQ("$", Str(usd.CurrencySymbol()));
    EXPECT_EQ(2, usn.GetFractionDigits()) << "the locale's count replaces the constructor's";
    EXPECT_EQ(9, usn.GetMaxWholeDigits());
    // The numbers are indexes into the layout tables of the tests below: number layout 1 is
    // "-1.234,5", currency layout 0 is "($1,234.56)" for a negative and "$1,234.56" for a positive
    // amount.
    EXPECT_EQ(1, brn.NegativeFormat());
    EXPECT_EQ(0, usd.PositiveFormat());
    EXPECT_EQ(0, usd.NegativeFormat());
}

// ---------------------------------------------------------------------------
// Text of a value

TEST_F(SystemNumberTest, NumberNegativeLayouts)
{
    struct Row
    {
        WORD nLang;
        int nFormat;
        const char* sText;
    };
    const Row rows[] = {
        {kLangUS, 0, "(1,234.5)"},     {kLangUS, 1, "-1,234.5"},      {kLangUS, 2, "- 1,234.5"},
        {kLangUS, 3, "1,234.5-"},      {kLangUS, 4, "1,234.5 -"},     {kLangBrazil, 0, "(1.234,5)"},
        {kLangBrazil, 1, "-1.234,5"},  {kLangBrazil, 2, "- 1.234,5"}, {kLangBrazil, 3, "1.234,5-"},
        {kLangBrazil, 4, "1.234,5 -"},
    };
    // A new control for each row, since the locale is read at construction. The scope comes before
    // Create for the same reason.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.sText);
        LocaleScope scope(row.nLang);
        Number* p = Create(std::make_unique<Number>());
        p->SetNegativeFormat(row.nFormat);
        p->SetValue(-1234.5);
        EXPECT_EQ(row.sText, Text(p));
        EXPECT_DOUBLE_EQ(-1234.5, p->GetValue());
        // The negative layout must not touch a positive value, so the same text is expected for
        // all five layouts. The text ends in ".5" although the locale has two fraction digits:
        // SetValue called with one argument does not pad with zeros.
        p->SetValue(1234.5);
        EXPECT_EQ(row.nLang == kLangUS ? "1,234.5" : "1.234,5", Text(p));
        EXPECT_DOUBLE_EQ(1234.5, p->GetValue());
    }
}

TEST_F(SystemNumberTest, CurrencyNegativeAndPositiveLayouts)
{
    LocaleScope scope(kLangBrazil);
    // The position in the array is the format number handed to SetNegativeFormat, so the order of
    // the entries is part of the test. The same holds for the four positive layouts.
    const char* const negative[16] = {
        "(R$1.234,56)", "-R$1.234,56",  "R$-1.234,56",   "R$1.234,56-",   "(1.234,56R$)", "-1.234,56R$",
        "1.234,56-R$",  "1.234,56R$-",  "-1.234,56 R$",  "-R$ 1.234,56",  "1.234,56 R$-", "R$ 1.234,56-",
        "R$ -1.234,56", "1.234,56- R$", "(R$ 1.234,56)", "(1.234,56 R$)",
    };
    const char* const positive[4] = {"R$1.234,56", "1.234,56R$", "R$ 1.234,56", "1.234,56 R$"};
    Currency* p = Create(std::make_unique<Currency>());
    // Must be read before the loops below overwrite both fields. Index 2 is "R$ 1.234,56" and
    // index 9 is "-R$ 1.234,56" in the two tables.
    EXPECT_EQ(2, p->PositiveFormat()) << "the locale's layouts";
    EXPECT_EQ(9, p->NegativeFormat());
    for (int nFormat = 0; nFormat < 16; ++nFormat)
    {
        SCOPED_TRACE(nFormat);
        p->SetNegativeFormat(nFormat);
        p->SetValue(-1234.56);
        EXPECT_EQ(negative[nFormat], Text(p));
        // A CURRENCY counts ten-thousandths of a unit: -1234.56 * 10000 = -12345600. Reading the
        // amount back proves that each layout can be parsed as well as written, wherever the sign
        // and the symbol stand.
        EXPECT_EQ(-12345600, p->GetCurrencyValue().int64);
    }
    for (int nFormat = 0; nFormat < 4; ++nFormat)
    {
        SCOPED_TRACE(nFormat);
        p->SetPositiveFormat(nFormat);
        p->SetValue(1234.56);
        EXPECT_EQ(positive[nFormat], Text(p));
        EXPECT_DOUBLE_EQ(1234.56, p->GetValue());
    }
    // Negatives refused: a negative amount set by the program keeps its sign.
    p->AllowNegative(false);
    // The loop has left the negative layout at 15, brackets with the symbol behind, which is why
    // -5 appears as "(5 R$)".
    p->SetValue(-5);
    EXPECT_EQ("(5 R$)", Text(p));
    EXPECT_EQ(-50000, p->GetCurrencyValue().int64);
    LocaleScope::Set(kLangUS);
    Currency* pUS = Create(std::make_unique<Currency>());
    pUS->SetValue(-1234.56);
    EXPECT_EQ("($1,234.56)", Text(pUS));
    // A symbol holding the decimal separator's character.
    pUS->SetSymbols("Fr.", "'");
    // Layout 2 puts the symbol in front with a space. The point in "Fr." is the same character as
    // the decimal separator, so reading has to set the symbol aside first; taking the first point
    // as the separator would not give 1234.5.
    pUS->SetPositiveFormat(2);
    pUS->SetValue(1234.5);
    EXPECT_EQ("Fr. 1'234.5", Text(pUS));
    EXPECT_DOUBLE_EQ(1234.5, pUS->GetValue());
    // Puts the ordinary symbols back for the integer check. The negative layout was not changed on
    // this control and is still the locale's 0, hence the brackets in "($7)".
    pUS->SetSymbols("$", ",");
    pUS->SetPositiveFormat(0);
    pUS->SetIntValue(-7);
    EXPECT_EQ("($7)", Text(pUS));
    EXPECT_EQ(-7, pUS->GetIntValue());
}

TEST_F(SystemNumberTest, DigitGrouping)
{
    LocaleScope scope(kLangUS);
    struct Row
    {
        std::vector<int> sizes;
        const char* sText;
    };
    // Sizes apply from the right. {3, 2, 0} cuts 567, then 34, then repeats the 2 for 12. {3} has
    // no closing 0, so a single group is cut and 1234 stays whole. In {3, 0, 2} the 0 is not the
    // last entry: it ends the grouping there and the 2 after it has no effect.
    const Row rows[] = {
        {{3, 0}, "1,234,567"}, {{3, 2, 0}, "12,34,567"}, {{3}, "1234,567"},
        {{0}, "1234567"},      {{}, "1234567"},          {{3, 0, 2}, "1234,567"},
    };
    Number* p = Create(std::make_unique<Number>());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.sText);
        // One control serves all rows because the sizes are replaced as a whole. The text has to
        // read back as 1234567 whatever the grouping, so reading may not depend on groups of
        // three.
        p->SetGrouping(row.sizes);
        p->SetIntValue(1234567);
        EXPECT_EQ(row.sText, Text(p));
        EXPECT_EQ(1234567, p->GetIntValue());
    }
}

// ---------------------------------------------------------------------------
// Value of a text

TEST_F(SystemNumberTest, ParsingTexts)
{
    struct Row
    {
        WORD nLang;
        bool bCurrency;
        const char* sText;
        double dValue;
    };
    // Texts without a digit, such as "", ",", "-", "abc" and "$.", read as 0 and are not an error.
    // The others cover a missing whole part (".25" is 0.25) and a sign written as "-" before the
    // symbol or as brackets.
    const Row rows[] = {
        {kLangBrazil, false, "1.234,5", 1234.5},
        {kLangBrazil, false, "-1.234,5", -1234.5},
        {kLangBrazil, false, "", 0},
        {kLangBrazil, false, ",", 0},
        {kLangBrazil, false, "-", 0},
        {kLangBrazil, false, "abc", 0},
        {kLangBrazil, true, "R$ 1.234,56", 1234.56},
        {kLangBrazil, true, "-R$ 0,5", -0.5},
        {kLangUS, false, "1,234.5", 1234.5},
        {kLangUS, false, ".25", 0.25},
        {kLangUS, true, "($1,234.56)", -1234.56},
        {kLangUS, true, "$.", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.sText);
        LocaleScope scope(row.nLang);
        // The two branches give pointers to different classes, which the conditional operator
        // cannot join by itself. Casting one to the common base lets the other convert to it. The
        // same construction returns in the tests below.
        CExtEditSystemNumberCurrencyBase* p =
            row.bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>()))
                          : Create(std::make_unique<Number>());
        p->SetWindowText(row.sText);
        EXPECT_DOUBLE_EQ(row.dValue, p->GetValue());
    }
}

TEST_F(SystemNumberTest, IntValuesTruncateOrRound)
{
    LocaleScope scope(kLangUS);
    Currency* pCurrency = Create(std::make_unique<Currency>());
    pCurrency->SetValue(-1.99);
    // The currency edit drops the fraction towards zero, so -1.99 gives -1. The number edit below
    // rounds instead, and -1.5 gives -2.
    EXPECT_EQ(-1, pCurrency->GetIntValue()) << "whole currency units";
    Number* pNumber = Create(std::make_unique<Number>());
    pNumber->SetValue(-1.5);
    EXPECT_EQ(-2, pNumber->GetIntValue());
    // The text that follows has eleven whole digits, and a text with more than the control's count
    // is refused. The limit has to go up first, or the number would not reach the conversion to
    // int.
    pNumber->SetMaxWholeDigits(15);
    pNumber->SetWindowText("99999999999");
    EXPECT_EQ(INT_MAX, pNumber->GetIntValue()) << "saturated, never wrapped";
}

// ---------------------------------------------------------------------------
// Typing, deleting, pasting

struct EditRow
{
    WORD nLang;
    bool bCurrency;
    // The sign carries a second meaning: -9 stands for nine whole digits with negative values
    // refused, 9 for nine digits with negatives allowed.
    int nMaxWhole;
    // Behaviour options added to the control before the initial text is set; 0 adds none.
    DWORD dwFlags;
    const char* sInitial;
    // Character offsets into sInitial, separators and symbol included. Equal values place the
    // caret without a selection.
    int nStart, nEnd;
    const char* sInput; // keys, or the clipboard's text for a paste
    const char* sExpected;
    // Caret offset in the resulting text. Check compares both ends of the selection with it, so a
    // selection left behind fails the row.
    int nCaret;
};

std::ostream& operator<<(std::ostream& os, const EditRow& row)
{
    // Used by the test library to name a failing row in the trace. It leaves out the language and
    // the kind of control, and control characters in the input are written raw.
    return os << "'" << row.sInitial << "' [" << row.nStart << "," << row.nEnd << "] + '" << row.sInput << "'";
}

// Runs table rows against a control: Prepare builds it in the row's locale with text and selection
// in place, the test then types or pastes, and Check compares text and caret. A US locale scope
// spans each test, and rows switch the language inside it.
class SystemNumberEditTest : public SystemNumberTest
{
public:
    CExtEditSystemNumberCurrencyBase* Prepare(const EditRow& row)
    {
        // Before Create, because the control loads its separators and layouts when it is
        // constructed.
        LocaleScope::Set(row.nLang);
        CExtEditSystemNumberCurrencyBase* p =
            row.bCurrency
                ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(row.nMaxWhole, 2)))
                : Create(std::make_unique<Number>(row.nMaxWhole, 2));
        p->ModifyBehaviorFlags(row.dwFlags, 0);
        p->SetWindowText(row.sInitial);
        // The offsets of the row count characters of this text. If the control had changed it,
        // they would point at other characters and the rest of the row would test something else.
        EXPECT_EQ(row.sInitial, Text(p)) << "the initial text is well formed";
        // After the text, since setting a text replaces what the offsets refer to.
        p->SendMessage(EM_SETSEL, static_cast<WPARAM>(row.nStart), row.nEnd);
        return p;
    }
    void Check(CExtEditSystemNumberCurrencyBase* p, const EditRow& row)
    {
        EXPECT_EQ(row.sExpected, Text(p));
        const auto sel = Selection(p->GetSafeHwnd());
        EXPECT_EQ(row.nCaret, sel.first);
        EXPECT_EQ(row.nCaret, sel.second);
    }

protected:
    void SetUp() override
    {
        SystemNumberTest::SetUp();
        // Held by pointer so that the scope can start here and end in TearDown, around the whole
        // test body.
        m_scope = std::make_unique<LocaleScope>(kLangUS);
    }
    void TearDown() override
    {
        // The controls go first and the locale scope last, so no control outlives the language it
        // was tested in.
        SystemNumberTest::TearDown();
        m_scope.reset();
    }
    std::unique_ptr<LocaleScope> m_scope;
};

TEST_F(SystemNumberEditTest, TypingWithTheLimits)
{
    constexpr DWORD kToFraction = CExtEditSystemNumberCurrencyBase::OPT_OVERFLOW_TO_FRACTION;
    // The caret column explains many rows. ".7" at the end of "1.5": the point moves the caret
    // behind the existing separator, so the 7 lands before the 5 and gives "1.75" with the caret
    // at 3. In "1.23" with the caret at 2 the fraction is full, so the 9 overwrites the 2. A point
    // typed behind the 1 of "12,345" would leave four fraction digits where two fit, and nothing
    // happens. With kToFraction the fourth digit of "1234" opens the fraction: "123.4".
    const EditRow rows[] = {
        {kLangUS, false, 9, 0, "", 0, 0, "1234567", "1,234,567", 9},
        {kLangUS, false, 3, 0, "", 0, 0, "12345", "123", 3},
        {kLangUS, false, 3, 0, "123", 1, 1, "9", "193", 2},
        {kLangUS, false, 3, kToFraction, "", 0, 0, "1234", "123.4", 5},
        {kLangUS, false, 9, 0, "12", 2, 2, "-", "-12", 3},
        {kLangUS, false, 9, 0, "12", 2, 2, "--", "12", 2},
        {kLangUS, false, -9, 0, "12", 2, 2, "-", "12", 2},
        {kLangUS, false, 9, 0, "1.5", 3, 3, ".7", "1.75", 3},
        {kLangUS, false, 9, 0, "1.23", 4, 4, "4", "1.23", 4},
        {kLangUS, false, 9, 0, "1.23", 2, 2, "9", "1.93", 3},
        {kLangUS, false, 9, 0, "12,345", 1, 1, ".", "12,345", 1},
        {kLangUS, false, 9, 0, "1,234", 0, 5, "7", "7", 1},
        {kLangUS, false, 9, 0, "12", 2, 2, "a x", "12", 2},
        {kLangUS, false, 9, 0, "1,234", 2, 2, "\b", "1,234", 1},
        {kLangUS, false, 9, 0, "1,234", 2, 2, "\b\b", "234", 0},
        {kLangUS, false, 9, 0, "1,234", 5, 5, "\b", "123", 3},
        {kLangUS, false, 9, 0, "1,234", 1, 1, "\x7f", "1,234", 2},
        {kLangUS, false, 9, 0, "1,234", 1, 1, "\x7f\x7f", "134", 1},
        {kLangUS, false, 3, 0, "123.45", 4, 4, "\b", "123.45", 3},
        {kLangUS, false, 3, 0, "12.45", 3, 3, "\b", "12.45", 2},
        {kLangUS, false, 9, 0, "-12", 1, 1, "\b", "12", 0},
        {kLangUS, false, 9, 0, "1,234.5", 0, 7, "\x7f", "", 0},
        {kLangUS, true, 9, 0, "$1,234.56", 0, 0, "9", "$91,234.56", 2},
        {kLangUS, true, 9, 0, "$1,234.56", 1, 1, "\b", "$1,234.56", 1},
        {kLangUS, true, 9, 0, "($5)", 4, 4, "\b", "$5", 2},
        {kLangUS, true, 9, 0, "", 0, 0, "12-", "($12)", 4},
        {kLangBrazil, false, 9, 0, "", 0, 0, "1234,5", "1.234,5", 7},
        {kLangBrazil, true, 9, 0, "", 0, 0, "1234,56", "R$ 1.234,56", 11},
    };
    // The deleting rows step over separators. From "1,234" with the caret at 2, the first
    // Backspace passes the comma (caret 1) and the second removes the 1, leaving "234". In "12.45"
    // with three whole digits allowed, removing the point would join four digits, so the caret
    // moves and the text stays. Deleting the closing bracket of "($5)" takes the sign away and
    // gives "$5".
    for (const EditRow& row : rows)
    {
        SCOPED_TRACE(::testing::PrintToString(row));
        CExtEditSystemNumberCurrencyBase* p = Prepare(row);
        Play(p, row.sInput);
        Check(p, row);
    }
}

TEST_F(SystemNumberEditTest, PastingWithTheLimits)
{
    ClipboardGuard guard;
    // A paste is taken whole or refused whole. "12.5" behind "100" makes 10012.5, regrouped to
    // "10,012.5" with the caret at 8; behind "1.5" it would bring a second separator and is
    // refused. Surrounding spaces are dropped. "1,23,456" fails because its groups are not of
    // three digits, and "1.239" because a third fraction digit is refused here, not rounded.
    const EditRow rows[] = {
        {kLangUS, false, 9, 0, "", 0, 0, "12.5", "12.5", 4},
        {kLangUS, false, 9, 0, "100", 3, 3, "12.5", "10,012.5", 8},
        {kLangUS, false, 9, 0, "1.5", 3, 3, "12.5", "1.5", 3},
        {kLangUS, false, 9, 0, "", 0, 0, " 1,234.5 ", "1,234.5", 7},
        {kLangUS, false, 9, 0, "", 0, 0, "12,5", "", 0},
        {kLangUS, false, 9, 0, "", 0, 0, "1,23,456", "", 0},
        {kLangUS, false, 9, 0, "", 0, 0, "abc", "", 0},
        {kLangUS, false, 9, 0, "", 0, 0, "1e5", "", 0},
        {kLangUS, false, 9, 0, "", 0, 0, "-5", "-5", 2},
        {kLangUS, false, -9, 0, "", 0, 0, "-5", "", 0},
        {kLangUS, false, 3, 0, "", 0, 0, "12345", "", 0},
        {kLangUS, false, 9, 0, "", 0, 0, "1.239", "", 0},
        {kLangUS, false, 9, 0, "9", 0, 1, "12", "12", 2},
        {kLangUS, true, 9, 0, "", 0, 0, "($1,234.56)", "($1,234.56)", 10},
        {kLangBrazil, false, 9, 0, "", 0, 0, "1.234,5", "1.234,5", 7},
        {kLangBrazil, false, 9, 0, "", 0, 0, "12,5", "12,5", 4},
        {kLangBrazil, false, 9, 0, "", 0, 0, "12.5", "", 0},
        {kLangBrazil, true, 9, 0, "", 0, 0, "R$ 1.234,56", "R$ 1.234,56", 11},
    };
    for (const EditRow& row : rows)
    {
        SCOPED_TRACE(::testing::PrintToString(row));
        CExtEditSystemNumberCurrencyBase* p = Prepare(row);
        // Stops the test when the clipboard could not be filled, since the paste would otherwise
        // bring in whatever it held before.
        ASSERT_TRUE(ClipboardGuard::Set(row.sInput));
        p->SendMessage(WM_PASTE);
        Check(p, row);
    }
}

// Real keys into the focused control: characters as the keyboard's packets,
// Backspace and the keypad's decimal key as key presses.
void TypeKeys(const std::string& sKeys)
{
    // Collects neighbouring ordinary characters so that they go out together. The run is sent
    // before each special key and once more after the loop, which keeps the order: "1\b20" becomes
    // the text "1", a Backspace press and the text "20". The keys go to the focused window, so the
    // caller sets the focus first.
    std::string sRun;
    for (char c : sKeys)
    {
        if (c != kBack && c != kKeypadDecimal)
        {
            sRun += c;
            continue;
        }
        // Two special keys in a row, as in "2500\b\b\b\b", leave nothing collected between them.
        if (!sRun.empty())
            TypeText(sRun);
        sRun.clear();
        PressCombo({c == kBack ? static_cast<WORD>(VK_BACK) : static_cast<WORD>(VK_DECIMAL)});
    }
    if (!sRun.empty())
        TypeText(sRun);
}

// A range is kept when the value is taken (the focus leaving, Enter, the
// value read without the focus), never at each key: a partial entry below the minimum, or an
// emptied field, stays as typed until then.
TEST_F(SystemNumberEditTest, RangeIsKeptWhenTheValueIsTakenNotWhileTyping)
{
    // How the entry ends: the focus moves to the host, Enter is pressed, or the value is read
    // while the control still has the focus. In the last case the range must not be applied.
    enum Take
    {
        kFocus,
        kEnter,
        kRead
    };
    struct Row
    {
        bool bCurrency;
        double dMin, dMax;
        const char* sKeys; // typed over the whole text "50"
        const char* sTyped;
        Take take;
        const char* sTaken;
        double dValue;
    };
    // In the rows ended by focus or Enter a value below the range goes to the minimum ("5" becomes
    // "10") and one above it to the maximum ("500" becomes "100"). The emptied field counts as 0
    // and so ends as "1,000" in the range 1000 to 5000. The kRead rows keep "2" and "$5" although
    // both lie below their minimum.
    const Row rows[] = {
        {false, 10, 100, "5", "5", kFocus, "10", 10},
        {false, 10, 100, "50", "50", kFocus, "50", 50},
        {false, 10, 100, "500", "500", kEnter, "100", 100},
        {false, 1000, 5000, "2500", "2,500", kFocus, "2,500", 2500},
        {false, 1000, 5000, "2500\b\b\b\b", "", kFocus, "1,000", 1000},
        // Read while the control has the focus: the text as typed, the
        // range applied when the entry ends.
        {false, 1000, 5000, "2", "2", kRead, "2", 2},
        {true, 10, 100, "5", "$5", kRead, "$5", 5},
        {true, 10, 100, "5", "$5", kFocus, "$10", 10},
        {true, 1000, 5000, "2500", "$2,500", kEnter, "$2,500", 2500},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.sKeys);
        CExtEditSystemNumberCurrencyBase* p =
            row.bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(9, 2)))
                          : Create(std::make_unique<Number>(9, 2));
        p->SetValue(50);
        // Setting a range brings a value outside it to the nearer end at once, so in the rows from
        // 1000 to 5000 the 50 does not survive this call. Selecting everything afterwards makes
        // the keys replace whatever text is there.
        p->SetRange(row.dMin, row.dMax);
        p->SetFocus();
        p->SendMessage(EM_SETSEL, 0, -1);
        TypeKeys(row.sKeys);
        // Looked at before the entry ends: a range applied at each key would already show here.
        EXPECT_EQ(row.sTyped, Text(p)) << "changed while typed";
        if (row.take == kFocus)
            m_host->SetFocus();
        else if (row.take == kEnter)
            PressCombo({VK_RETURN});
        // Read before the text is compared, so the comparison also catches a read that changes the
        // text. That is the whole point of the kRead rows.
        double dValue = p->GetValue();
        EXPECT_EQ(row.sTaken, Text(p));
        EXPECT_DOUBLE_EQ(row.dValue, dValue);
        // Destroys the window but not the object, which stays in m_windows until TearDown. The
        // next row works on a control of its own.
        p->DestroyWindow();
    }
}

// A program reading the value while the user types (on every change, as a
// dialog that enables OK does) changes nothing: the same keys with every
// reader called after each and without show the same texts key by key, and
// the same text and value once the entry ends (Enter or the focus leaving).
TEST_F(SystemNumberEditTest, AReadWhileTheUserTypesChangesNothing)
{
    struct Row
    {
        bool bCurrency;
        const char* sKeys; // typed over the whole text "50"
        bool bEnter;       // the entry ends by Enter, else by the focus leaving
        const char* sEnded;
    };
    const Row rows[] = {
        {false, "50", false, "50"},       {false, "50", true, "50"},     {true, "50", false, "$50"},
        {false, "5", false, "10"},        {false, "500", true, "100"},   {true, "75.5", true, "$75.5"},
        {false, "-5\b\b99", false, "99"}, {true, "1\b20", false, "$20"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.bCurrency ? "currency " : "number ") + row.sKeys);
        // Index 0 is the run without reads and index 1 the run with them. Both play the same keys
        // on a new control, so a difference between the entries can come only from the reads.
        std::vector<std::string> vecShown[2];
        std::string sEnded[2];
        double dEnded[2] = {};
        for (int nReads = 0; nReads < 2; ++nReads)
        {
            CExtEditSystemNumberCurrencyBase* p =
                row.bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(9, 2)))
                              : Create(std::make_unique<Number>(9, 2));
            p->SetValue(50);
            p->SetRange(10, 100);
            p->SetFocus();
            p->SendMessage(EM_SETSEL, 0, -1);
            for (const char* k = row.sKeys; *k; ++k)
            {
                // One key per call, as a string of its own, so that the text can be recorded after
                // each key and a Backspace still goes through the key press in TypeKeys.
                const char key[2] = {*k, 0};
                TypeKeys(key);
                if (nReads)
                {
                    const std::string sBefore = Text(p);
                    // The results are dropped on purpose. What counts is that none of the four
                    // readers rewrites the text, for instance by applying the range 10 to 100 to a
                    // "5" that may still become "50".
                    p->GetValue();
                    p->GetIntValue();
                    p->GetCurrencyValue();
                    p->IsValueInRange();
                    EXPECT_EQ(sBefore, Text(p)) << "read after key " << (k - row.sKeys);
                }
                vecShown[nReads].push_back(Text(p));
            }
            if (row.bEnter)
                PressCombo({VK_RETURN});
            else
                m_host->SetFocus();
            sEnded[nReads] = Text(p);
            dEnded[nReads] = p->GetValue();
            p->DestroyWindow();
        }
        EXPECT_EQ(vecShown[0], vecShown[1]) << "key by key, without reads and with them";
        EXPECT_EQ(row.sEnded, sEnded[0]);
        EXPECT_EQ(row.sEnded, sEnded[1]);
        // Compared exactly, without a tolerance: both runs end with the same text, so they must
        // produce the very same double.
        EXPECT_EQ(dEnded[0], dEnded[1]);
    }
}

// A sign typed first is kept: it shows alone until the digits come, and
// goes with the focus when none came.
TEST_F(SystemNumberEditTest, SignTypedFirstIsKept)
{
    struct Row
    {
        WORD nLang;
        bool bCurrency;
        const char* sKeys;
        const char* sTyped;
        const char* sAfterFocus;
    };
    // A sign standing alone is not toggled: "--1" stays negative and "--12" gives "($12)". Once
    // there are digits the key does toggle, as the row "12" with "--" in TypingWithTheLimits
    // shows. Backspace takes the lone sign away, so "-\b1" is a plain 1. A "-" that gets no digits
    // disappears when the focus leaves.
    const Row rows[] = {
        {kLangUS, false, "-1234", "-1,234", "-1,234"},
        {kLangUS, false, "1234-", "-1,234", "-1,234"},
        {kLangUS, false, "-", "-", ""},
        {kLangUS, false, "--1", "-1", "-1"},
        {kLangUS, true, "--12", "($12)", "($12)"},
        {kLangUS, false, "-\b1", "1", "1"},
        {kLangUS, true, "-12", "($12)", "($12)"},
        {kLangBrazil, false, "-1234,5", "-1.234,5", "-1.234,5"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.sKeys);
        LocaleScope::Set(row.nLang);
        CExtEditSystemNumberCurrencyBase* p =
            row.bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(9, 2)))
                          : Create(std::make_unique<Number>(9, 2));
        p->SetFocus();
        TypeKeys(row.sKeys);
        EXPECT_EQ(row.sTyped, Text(p));
        m_host->SetFocus();
        EXPECT_EQ(row.sAfterFocus, Text(p));
        p->DestroyWindow();
    }
}

// The keypad's decimal key is the decimal separator in either layout, as in
// the formatted bid field.
TEST_F(SystemNumberEditTest, KeypadDecimalKeyIsTheDecimalSeparator)
{
    // The digits around the marker show that the key opens a fraction at the caret: 12, the keypad
    // key, then 5 must read as 12.5.
    const std::string sKeys = std::string("12") + kKeypadDecimal + "5";
    for (WORD nLang : {kLangBrazil, kLangUS})
    {
        LocaleScope::Set(nLang);
        for (bool bCurrency : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << nLang << (bCurrency ? " currency" : " number"));
            CExtEditSystemNumberCurrencyBase* p =
                bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(9, 2)))
                          : Create(std::make_unique<Number>(9, 2));
            p->SetFocus();
            TypeKeys(sKeys);
            // The value is compared because the text differs by locale and by symbol. A key taken
            // as the group separator, or ignored, would give 125 instead.
            EXPECT_DOUBLE_EQ(12.5, p->GetValue()) << Text(p);
            p->DestroyWindow();
        }
    }
}

// Ctrl+Z undoes the last change the user made (then the undo itself), in
// the number and the currency edit alike.
TEST_F(SystemNumberEditTest, CtrlZUndoesTheLastChange)
{
    for (bool bCurrency : {false, true})
    {
        SCOPED_TRACE(bCurrency ? "currency" : "number");
        CExtEditSystemNumberCurrencyBase* p =
            bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(9, 2)))
                      : Create(std::make_unique<Number>(9, 2));
        p->SetValue(1234);
        // The value comes from the program, not from the user, so there is no change to take back
        // yet. The check stands before the typing, which makes an undo available.
        EXPECT_FALSE(p->CanUndo()) << "a value set by code";
        p->SetFocus();
        p->SendMessage(EM_SETSEL, 0, -1);
        TypeKeys("5");
        const std::string sTyped = Text(p);
        ASSERT_TRUE(p->CanUndo());
        // The first undo brings back the text from before the "5" was typed over it. The second
        // one undoes the undo and returns to the typed text; the edit keeps one step, not a
        // history.
        PressCombo({VK_CONTROL, 'Z'});
        EXPECT_EQ(bCurrency ? "$1,234" : "1,234", Text(p));
        PressCombo({VK_CONTROL, 'Z'});
        EXPECT_EQ(sTyped, Text(p));
        p->DestroyWindow();
    }
}

TEST_F(SystemNumberEditTest, FocusLossOptions)
{
    using B = CExtEditSystemNumberCurrencyBase;
    struct Row
    {
        DWORD dwFlags;
        int nMaxWhole;
        const char* sInitial;
        const char* sExpected;
        double dValue;
    };
    // With zero fill and five whole digits, 12 becomes 00012 and is then grouped to "00,012"; a
    // number that already has its full count stays. Completing the fraction turns an empty field
    // into "0.00" unless OPT_KEEP_EMPTY is added. Trimming leaves one zero before the separator,
    // so ".5" gains one and "000" shrinks to "0".
    const Row rows[] = {
        {B::OPT_COMPLETE_FRACTION, 9, "7", "7.00", 7},
        {B::OPT_COMPLETE_FRACTION, 9, "-7.5", "-7.50", -7.5},
        {B::OPT_COMPLETE_FRACTION, 9, "", "0.00", 0},
        {B::OPT_COMPLETE_FRACTION | B::OPT_KEEP_EMPTY, 9, "", "", 0},
        {B::OPT_FILL_WHOLE_ZEROS, 5, "12", "00,012", 12},
        {B::OPT_FILL_WHOLE_ZEROS, 5, "12.5", "00,012.5", 12.5},
        {B::OPT_FILL_WHOLE_ZEROS, 3, "123", "123", 123},
        {B::OPT_TRIM_LEADING_ZEROS, 9, "007.5", "7.5", 7.5},
        {B::OPT_TRIM_LEADING_ZEROS, 9, ".5", "0.5", 0.5},
        {B::OPT_TRIM_LEADING_ZEROS, 9, "000", "0", 0},
        {0, 9, "", "", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.sInitial);
        Number* p = Create(std::make_unique<Number>(row.nMaxWhole, 2));
        p->ModifyBehaviorFlags(row.dwFlags, 0);
        p->SetWindowText(row.sInitial);
        // Sent directly, so the options are applied without the control having had the focus.
        p->SendMessage(WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(row.sExpected, Text(p));
        EXPECT_DOUBLE_EQ(row.dValue, p->GetValue());
    }
}

// ---------------------------------------------------------------------------
// Amounts never change by themselves

TEST_F(SystemNumberEditTest, MendCurrencyOverflowIsReportedNeverWrapped)
{
    // Twenty whole digits are allowed so that the long texts below are accepted; with a smaller
    // count they would be refused before any overflow could arise.
    Currency* p = Create(std::make_unique<Currency>(20, 2));
    bool bOverflow = false;
    p->SetWindowText("99999999999999999999");
    // 99999999999999999999 * 10000 is far beyond 64 bits. The amount stops at the limit on the
    // side of its sign and the flag reports it, while GetValue still gives the number in the text
    // as a double.
    EXPECT_EQ(LLONG_MAX, p->GetCurrencyValue(&bOverflow).int64);
    EXPECT_TRUE(bOverflow);
    EXPECT_DOUBLE_EQ(1e20, p->GetValue()) << "the value of the text, not the lowest amount";
    EXPECT_EQ(INT_MAX, p->GetIntValue());
    p->SetWindowText("-99999999999999999999");
    EXPECT_EQ(LLONG_MIN, p->GetCurrencyValue(&bOverflow).int64);
    EXPECT_TRUE(bOverflow);
    EXPECT_DOUBLE_EQ(-1e20, p->GetValue());
    // The largest CURRENCY, 922337203685477.5807, needs four fraction digits, and the locale gives
    // two.
    p->SetFractionDigits(4);
    p->SetWindowText("922337203685477.5807");
    EXPECT_EQ(LLONG_MAX, p->GetCurrencyValue(&bOverflow).int64);
    // The flag was left true by the call before, so this also shows that it is written when the
    // amount fits, not just when it overflows.
    EXPECT_FALSE(bOverflow) << "the highest amount itself fits";
    // The number edit's conversion of its double saturates too.
    Number* pNumber = Create(std::make_unique<Number>(20, 2));
    pNumber->SetWindowText("-99999999999999999999");
    EXPECT_EQ(LLONG_MIN, pNumber->GetCurrencyValue(&bOverflow).int64);
    EXPECT_TRUE(bOverflow);
}

TEST_F(SystemNumberEditTest, MendCurrencyValueRoundsToTheNearestUnit)
{
    Number* pNumber = Create(std::make_unique<Number>());
    // Without this the locale's two digits would round 1.2345 to 1.23 before the conversion is
    // reached.
    pNumber->SetFractionDigits(4);
    pNumber->SetValue(1.2345);
    EXPECT_EQ(12345, pNumber->GetCurrencyValue().int64) << "1.2345 * 10000 is just below 12345 as a double";
    pNumber->SetValue(-1.2345);
    EXPECT_EQ(-12345, pNumber->GetCurrencyValue().int64);
    Currency* pCurrency = Create(std::make_unique<Currency>());
    // The text may show five fraction digits while a CURRENCY holds four: 1.23456 is 12345.6
    // ten-thousandths and rounds to 12346. GetValue of the currency edit agrees with that amount,
    // hence 1.2346.
    pCurrency->SetFractionDigits(5);
    pCurrency->SetWindowText("1.23456");
    EXPECT_EQ(12346, pCurrency->GetCurrencyValue().int64);
    EXPECT_DOUBLE_EQ(1.2346, pCurrency->GetValue());
}

TEST_F(SystemNumberEditTest, MendSurplusWholeDigitsAreRefusedNeverMovedIntoTheFraction)
{
    Number* p = Create(std::make_unique<Number>(3, 2));
    // With three whole digits, 1, 2 and 3 are taken, 4 and 5 dropped, and the point and the 6
    // taken again. The surplus digits do not slide behind the separator.
    Play(p, "12345.6");
    EXPECT_EQ("123.6", Text(p)) << "4 and 5 refused at the keystroke";
    // A text set from outside with more whole digits is refused whole.
    test_support::MessageRecorder rec;
    // The high word of wParam is the notification code. The filter passes NOTIFY_REFUSED, told for
    // a refused text or paste; a refused key has a code of its own, NOTIFY_REFUSED_KEY.
    rec.SetFilter([](const test_support::RecordedMessage& m) {
        return m.message == WM_COMMAND && HIWORD(m.wParam) == CExtEditSystemNumberCurrencyBase::NOTIFY_REFUSED;
    });
    ASSERT_TRUE(rec.HookThread());
    // SetWindowTextA hands back the control's own answer to WM_SETTEXT, so a refusal shows as
    // FALSE and the earlier text stays.
    EXPECT_FALSE(::SetWindowTextA(p->GetSafeHwnd(), "12345.6"));
    EXPECT_EQ("123.6", Text(p));
    EXPECT_DOUBLE_EQ(123.6, p->GetValue());
    EXPECT_EQ(1, rec.Count(WM_COMMAND)) << "the refusal told";
}

// A whole digit past the control's count is refused however it comes, in
// the number and the currency edit and either layout: typed for real (the
// text stays; a decimal separator still moves on into the fraction) or
// pasted for real with Ctrl+V (the whole paste refused, the refusal told
// to the parent), never moved into the fraction as a smaller amount.
TEST_F(SystemNumberEditTest, WholeDigitsPastTheCountAreRefusedTypedOrPasted)
{
    ClipboardGuard guard;
    struct Row
    {
        WORD nLang;
        bool bCurrency;
        bool bPaste;
        const char* sInput;
        const char* sExpected;
    };
    // The rows start from a typed "7", which is selected whole. Typing keeps the first nine digits
    // and drops the rest, and a separator after them still opens the fraction. A paste with ten
    // whole digits leaves the "7" alone. The last row has exactly nine and goes through, the upper
    // edge of what is accepted.
    const Row rows[] = {
        {kLangUS, false, false, "1234567890", "123,456,789"},
        {kLangUS, false, false, "123456789012", "123,456,789"},
        {kLangUS, false, false, "123456789.5", "123,456,789.5"},
        {kLangUS, true, false, "1234567890", "$123,456,789"},
        {kLangBrazil, true, false, "123456789012", "R$ 123.456.789"},
        {kLangBrazil, false, false, "123456789,25", "123.456.789,25"},
        {kLangUS, false, true, "1234567890", "7"},
        {kLangUS, false, true, "1,234,567,890", "7"},
        {kLangUS, false, true, "1234567890.5", "7"},
        {kLangUS, true, true, "$1,234,567,890.00", "$7"},
        {kLangBrazil, false, true, "1.234.567.890", "7"},
        {kLangBrazil, true, true, "R$ 1.234.567.890,00", "R$ 7"},
        {kLangBrazil, true, true, "R$ 123.456.789,00", "R$ 123.456.789,00"},
    };
    test_support::MessageRecorder rec;
    rec.SetFilter([](const test_support::RecordedMessage& m) {
        return m.message == WM_COMMAND && HIWORD(m.wParam) == CExtEditSystemNumberCurrencyBase::NOTIFY_REFUSED;
    });
    ASSERT_TRUE(rec.HookThread());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message()
                     << row.sInput << (row.bCurrency ? " currency" : " number") << (row.bPaste ? " pasted" : " typed"));
        LocaleScope::Set(row.nLang);
        CExtEditSystemNumberCurrencyBase* p =
            row.bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(9, 2)))
                          : Create(std::make_unique<Number>(9, 2));
        p->SetFocus();
        TypeKeys("7");
        p->SendMessage(EM_SETSEL, 0, -1);
        const std::string sBefore = Text(p);
        // After the "7" has been typed and selected, so that just the row's own input is counted.
        rec.Clear();
        if (row.bPaste)
        {
            ASSERT_TRUE(ClipboardGuard::Set(row.sInput));
            PressCombo({VK_CONTROL, 'V'});
        }
        else
            TypeKeys(row.sInput);
        EXPECT_EQ(row.sExpected, Text(p));
        // Worked out from the row: a paste that is expected to leave the text as it was counts as
        // refused. "$7" before and "$7" expected asks for one notification; the row that ends as
        // "R$ 123.456.789,00" asks for none. Typed rows expect none either, as a refused key is
        // told with the other code.
        const bool bRefused = row.bPaste && sBefore == row.sExpected;
        EXPECT_EQ(bRefused ? 1 : 0, rec.Count(WM_COMMAND)) << "the refusal told";
        p->DestroyWindow();
    }
}

// A key the edit refuses, typed for real over a selection or at the caret,
// changes nothing (text and selection as they were: the selected digits stay)
// and is told to the parent as a refused key; the group separator typed
// with an amount is passed over untold, and an accepted digit still takes
// the selection's place.
TEST_F(SystemNumberEditTest, ARefusedKeyChangesNothingAndIsTold)
{
    struct Row
    {
        WORD nLang;
        bool bCurrency;
        const char* sInitial;
        int nStart, nEnd;
        const char* sKey;
        const char* sExpected;
        bool bTold;
    };
    // The last row is the accepted case: offsets 3 to 5 of "1.234,00" cover "34", and a 9 in their
    // place leaves 129, so the group separator goes too. In the row with "123,456,789" the 5 would
    // be the tenth whole digit. The "," over the whole amount changes nothing and is not reported.
    const Row rows[] = {
        {kLangBrazil, false, "1.234,00", 3, 5, "x", "1.234,00", true},
        {kLangBrazil, false, "1.234,00", 0, 8, "a", "1.234,00", true},
        {kLangBrazil, true, "R$ 1.234,00", 0, 11, "a", "R$ 1.234,00", true},
        {kLangUS, true, "$1,234.00", 1, 9, "?", "$1,234.00", true},
        {kLangUS, false, "1,234.00", 4, 4, "x", "1,234.00", true},
        {kLangUS, false, "123,456,789", 11, 11, "5", "123,456,789", true},
        {kLangUS, false, "1,234.00", 0, 8, ",", "1,234.00", false},
        {kLangBrazil, false, "1.234,00", 3, 5, "9", "129,00", false},
    };
    test_support::MessageRecorder rec;
    rec.SetFilter([](const test_support::RecordedMessage& m) {
        // Listens for the refused-key code, unlike the paste tests, so a refusal told as
        // NOTIFY_REFUSED would not be counted here.
        return m.message == WM_COMMAND && HIWORD(m.wParam) == CExtEditSystemNumberCurrencyBase::NOTIFY_REFUSED_KEY;
    });
    ASSERT_TRUE(rec.HookThread());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "'" << row.sInitial << "' [" << row.nStart << "," << row.nEnd << "] + '"
                                          << row.sKey << "'" << (row.bCurrency ? " currency" : " number"));
        LocaleScope::Set(row.nLang);
        CExtEditSystemNumberCurrencyBase* p =
            row.bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(9, 2)))
                          : Create(std::make_unique<Number>(9, 2));
        p->SetWindowText(row.sInitial);
        ASSERT_EQ(row.sInitial, Text(p));
        p->SetFocus();
        p->SendMessage(EM_SETSEL, static_cast<WPARAM>(row.nStart), row.nEnd);
        // Discards what setting the text, the focus and the selection may have caused.
        rec.Clear();
        TypeKeys(row.sKey);
        EXPECT_EQ(row.sExpected, Text(p));
        // The selection is compared only for rows whose text stays; the accepted digit replaces
        // its selection and moves the caret.
        if (row.sExpected == std::string(row.sInitial))
        {
            EXPECT_EQ(std::make_pair(row.nStart, row.nEnd), Selection(p->GetSafeHwnd())) << "the selection stays";
        }
        EXPECT_EQ(row.bTold ? 1 : 0, rec.Count(WM_COMMAND)) << "the refusal told";
        p->DestroyWindow();
    }
}

// A negative amount selected whole and cleared by Delete or Backspace
// leaves an empty field, no sign: the "-" typed next makes the new amount
// negative.
TEST_F(SystemNumberEditTest, ClearedNegativeAmountLeavesNoSign)
{
    struct Row
    {
        WORD nLang;
        bool bCurrency;
        WORD vkSelect; // End then Shift+Home (VK_HOME), or Home then Shift+End (VK_END)
        char cClear;
        const char* sRetyped;
    };
    const Row rows[] = {
        {kLangUS, false, VK_HOME, kBack, "-12"},     {kLangUS, false, VK_END, kDel, "-12"},
        {kLangUS, true, VK_HOME, kDel, "($12)"},     {kLangBrazil, true, VK_HOME, kBack, "-R$ 12"},
        {kLangBrazil, true, VK_END, kDel, "-R$ 12"}, {kLangBrazil, false, VK_HOME, kBack, "-12"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.sRetyped << (row.cClear == kBack ? " Backspace" : " Delete"));
        LocaleScope::Set(row.nLang);
        CExtEditSystemNumberCurrencyBase* p =
            row.bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(9, 2)))
                          : Create(std::make_unique<Number>(9, 2));
        p->SetValue(-1234);
        p->SetFocus();
        // Goes to the end opposite to vkSelect, so that Shift with vkSelect then covers the whole
        // text. The two directions leave the caret at different ends of the same selection, and
        // clearing must not depend on that.
        PressCombo({static_cast<WORD>(row.vkSelect == VK_HOME ? VK_END : VK_HOME)});
        PressCombo({VK_SHIFT, row.vkSelect});
        // Pressed directly, because TypeKeys has no case for the Delete marker.
        PressCombo({static_cast<WORD>(row.cClear == kBack ? VK_BACK : VK_DELETE)});
        EXPECT_EQ("", Text(p));
        // A sign kept behind the empty text would show here: the "-" would meet it, and the new
        // amount might not come out as the plain negative one.
        TypeKeys("-12");
        EXPECT_EQ(row.sRetyped, Text(p));
        p->DestroyWindow();
    }
}

// What is typed or pasted in place of a selection that holds the sign
// replaces the sign with the rest; a selection beside the sign leaves it.
// Typed with real keys and pasted, the same text gives the same amount.
TEST_F(SystemNumberEditTest, WhatReplacesTheSignTakesItAway)
{
    ClipboardGuard guard;
    // In "-1,234" the offsets 0 to 2 cover the sign and the 1, so a 4 gives the positive "4,234";
    // the offsets 1 to 6 leave the sign outside, and a 5 gives "-5". In "-R$ 1.234,00" the digits
    // start at 4, so a selection from there keeps both sign and symbol.
    const EditRow rows[] = {
        {kLangUS, false, 9, 0, "-1,234", 0, 6, "4", "4", 1},
        {kLangUS, false, 9, 0, "-1,234", 0, 2, "4", "4,234", 1},
        {kLangUS, false, 9, 0, "-1,234", 1, 6, "5", "-5", 2},
        {kLangUS, false, 9, 0, "-68.9", 0, 5, "4.5", "4.5", 3},
        {kLangUS, true, 9, 0, "($1,234.00)", 0, 11, "7", "$7", 2},
        {kLangBrazil, true, 9, 0, "-R$ 1.234,00", 0, 12, "8", "R$ 8", 4},
        {kLangBrazil, true, 9, 0, "-R$ 1.234,00", 4, 12, "8", "-R$ 8", 5},
        {kLangBrazil, false, 9, 0, "-1.234", 0, 6, "9", "9", 1},
    };
    for (const EditRow& row : rows)
    {
        SCOPED_TRACE(::testing::PrintToString(row));
        CExtEditSystemNumberCurrencyBase* p = Prepare(row);
        p->SetFocus();
        // Prepare has set this selection already. Setting it again after the focus has moved makes
        // sure that the keys meet the offsets of the row.
        p->SendMessage(EM_SETSEL, static_cast<WPARAM>(row.nStart), row.nEnd);
        TypeKeys(row.sInput);
        {
            SCOPED_TRACE("typed");
            Check(p, row);
        }
        p->DestroyWindow();
        // The paste gets a control of its own, prepared from the same row, so that it starts from
        // the initial text and not from the typed result.
        p = Prepare(row);
        ASSERT_TRUE(ClipboardGuard::Set(row.sInput));
        p->SendMessage(WM_PASTE);
        {
            SCOPED_TRACE("pasted");
            Check(p, row);
        }
        p->DestroyWindow();
    }
}

// A key sequence typed over a selection gives what the same text pasted over
// it gives, the sign key first included: "-" then digits over a selected
// negative amount give the negative amount (the sign key once toggled it
// positive, and the digits then replaced the selection), over a positive one
// the negative too; a selection of some digits alone the same. The same
// keys give the same amount again over a selection of the new amount.
TEST_F(SystemNumberEditTest, TypedSignOverASelectionIsThePastedSign)
{
    ClipboardGuard guard;
    struct Row
    {
        WORD nLang;
        bool bCurrency;
        const char* sInitial;
        int nStart, nEnd;
        const char* sInput;
        const char* sExpected;
        double dValue;
    };
    // The rows with part of the digits selected show how the sign is applied: in "1,234" the
    // offsets 2 to 5 cover 234, the 5 takes their place beside the 1, and the "-" counts for the
    // whole number, giving "-15". A whole selection gives the new amount alone, whatever sign the
    // old one had.
    const Row rows[] = {
        {kLangBrazil, true, "-R$ 7,25", 0, 8, "-12,5", "-R$ 12,5", -12.5},
        {kLangBrazil, true, "R$ 7,25", 0, 7, "-12,5", "-R$ 12,5", -12.5},
        {kLangBrazil, false, "-68,9", 0, 5, "-5", "-5", -5},
        {kLangBrazil, false, "68,9", 0, 4, "-5", "-5", -5},
        {kLangUS, false, "-68.9", 0, 5, "-5", "-5", -5},
        {kLangUS, false, "-68.9", 1, 5, "-5", "-5", -5},
        {kLangUS, false, "-1,234", 3, 6, "-5", "-15", -15},
        {kLangUS, false, "1,234", 2, 5, "-5", "-15", -15},
        {kLangUS, true, "($7.25)", 0, 7, "-12.5", "($12.5)", -12.5},
        {kLangUS, true, "$7.25", 0, 5, "-12.5", "($12.5)", -12.5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message()
                     << "'" << row.sInitial << "' [" << row.nStart << "," << row.nEnd << "] + '" << row.sInput << "'");
        // The expected text and caret are left empty since Check is not used here. Prepare reads
        // neither of them.
        const EditRow edit = {row.nLang,  row.bCurrency, 9,          0,       row.sInitial,
                              row.nStart, row.nEnd,      row.sInput, nullptr, 0};
        CExtEditSystemNumberCurrencyBase* p = Prepare(edit);
        p->SetFocus();
        p->SendMessage(EM_SETSEL, static_cast<WPARAM>(row.nStart), row.nEnd);
        TypeKeys(row.sInput);
        // The typed result is kept as the measure for the paste below: text and selection must
        // come out equal, not merely right in value.
        const std::string sTyped = Text(p);
        const auto selTyped = Selection(p->GetSafeHwnd());
        EXPECT_EQ(row.sExpected, sTyped) << "typed";
        EXPECT_EQ(row.dValue, p->GetValue()) << "typed";
        // Repeating the keys makes sense only when the whole text was selected. After a partial
        // selection the untouched digits would be part of the new text, and replacing everything
        // would give another amount.
        if (row.nStart == 0 && row.nEnd == static_cast<int>(std::strlen(row.sInitial)))
        {
            // The same keys over the whole new amount selected give it again.
            p->SendMessage(EM_SETSEL, 0, -1);
            TypeKeys(row.sInput);
            EXPECT_EQ(row.sExpected, Text(p)) << "typed again over itself";
        }
        p->DestroyWindow();
        p = Prepare(edit);
        ASSERT_TRUE(ClipboardGuard::Set(row.sInput));
        p->SendMessage(WM_PASTE);
        EXPECT_EQ(sTyped, Text(p)) << "pasted";
        EXPECT_EQ(selTyped, Selection(p->GetSafeHwnd())) << "pasted";
        EXPECT_EQ(row.dValue, p->GetValue()) << "pasted";
        p->DestroyWindow();
    }
}

// Asked before the focus leaves, the number and the currency edit give one
// answer for a text outside the range, and the asking changes nothing.
TEST_F(SystemNumberEditTest, ValueInRangeIsOneAnswerForBoth)
{
    for (bool bCurrency : {false, true})
    {
        SCOPED_TRACE(bCurrency ? "currency" : "number");
        CExtEditSystemNumberCurrencyBase* p =
            bCurrency ? static_cast<CExtEditSystemNumberCurrencyBase*>(Create(std::make_unique<Currency>(9, 2)))
                      : Create(std::make_unique<Number>(9, 2));
        p->SetRange(0, 100);
        p->SetFocus();
        TypeKeys("250");
        const std::string sTyped = Text(p);
        // 250 is above the range but still being typed, so the answer is false and the text is not
        // brought to 100. Two Backspaces then leave "2", which lies in the range.
        EXPECT_FALSE(p->IsValueInRange());
        EXPECT_EQ(sTyped, Text(p)) << "asking kept the text";
        TypeKeys("\b\b");
        EXPECT_TRUE(p->IsValueInRange());
        p->DestroyWindow();
    }
}

TEST_F(SystemNumberEditTest, MendSetValueKeepsEveryFractionDigitTheControlShows)
{
    Number* p = Create(std::make_unique<Number>());
    p->SetFractionDigits(7);
    // 0.0000004 has its first digit in the seventh place. Formatting with six fraction digits, the
    // usual default of printf, would show it as zero.
    p->SetValue(0.0000004);
    EXPECT_EQ("0.0000004", Text(p));
    EXPECT_DOUBLE_EQ(0.0000004, p->GetValue());
    // With false as the second argument the fraction is filled up to the digit count, here seven
    // places.
    p->SetValue(2.5, false);
    EXPECT_EQ("2.5000000", Text(p));
    // Fewer digits shown: the value is rounded, never cut.
    p->SetFractionDigits(2);
    p->SetValue(2.346);
    EXPECT_EQ("2.35", Text(p));
    // A text set by the program is rounded to the two digits, and the carry runs through to the
    // whole part: 9.999 becomes "10.00". A paste with a surplus fraction digit is refused instead,
    // as PastingWithTheLimits shows.
    p->SetWindowText("9.999");
    EXPECT_EQ("10.00", Text(p));
}

TEST_F(SystemNumberEditTest, MendPasteIntoAnEmptyControlKeepsItsSeparator)
{
    ClipboardGuard guard;
    Number* p = Create(std::make_unique<Number>());
    ASSERT_TRUE(ClipboardGuard::Set("12.5"));
    p->SendMessage(WM_PASTE);
    EXPECT_EQ("12.5", Text(p));
    EXPECT_DOUBLE_EQ(12.5, p->GetValue());
    // A group separator that does not group three digits may be another
    // locale's decimal separator: refused.
    p->SetWindowText("");
    // The comma groups three digits in this locale, and here a single digit follows it. Dropping
    // the comma would turn a foreign 12.5 into 125.
    ASSERT_TRUE(ClipboardGuard::Set("12,5"));
    p->SendMessage(WM_PASTE);
    EXPECT_EQ("", Text(p));
    // Read-only: nothing.
    p->SetReadOnly(TRUE);
    ASSERT_TRUE(ClipboardGuard::Set("7"));
    p->SendMessage(WM_PASTE);
    EXPECT_EQ("", Text(p));
}

TEST_F(SystemNumberEditTest, MendWholeZeroFillPadsInFront)
{
    Number* p = Create(std::make_unique<Number>(5, 2));
    // Five whole digits are asked for and 12 has two, so three zeros go in front. Behind the
    // digits they would make it 12000.
    p->ModifyBehaviorFlags(CExtEditSystemNumberCurrencyBase::OPT_FILL_WHOLE_ZEROS, 0);
    p->SetWindowText("12");
    p->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ("00,012", Text(p));
    EXPECT_DOUBLE_EQ(12, p->GetValue()) << "never 12000";
}

TEST_F(SystemNumberEditTest, MendCompleteFractionRoundsToTheCount)
{
    Currency* p = Create(std::make_unique<Currency>());
    p->ModifyBehaviorFlags(CExtEditSystemNumberCurrencyBase::OPT_COMPLETE_FRACTION, 0);
    p->SetFractionDigits(4);
    p->SetWindowText("1.2389");
    // Lowered after the text is in place, so the text has more fraction digits than the control
    // now shows. Losing the focus brings it down to two: 1.2389 rounds to 1.24, where cutting
    // would leave 1.23. The amount read afterwards follows the new text, 1.24 * 10000 = 12400.
    p->SetFractionDigits(2);
    p->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ("$1.24", Text(p)) << "rounded, not 1.239";
    EXPECT_EQ(12400, p->GetCurrencyValue().int64);
}

TEST_F(SystemNumberEditTest, MendCurrencyValueIsSetExactly)
{
    Currency* p = Create(std::make_unique<Currency>(15, 4));
    // Needed although the constructor was given 4, because the locale's count replaces that
    // argument.
    p->SetFractionDigits(4);
    CURRENCY cy = {};
    // LLONG_MAX is 9223372036854775807, in ten-thousandths 922337203685477.5807: exactly the
    // fifteen whole digits allowed. Its nineteen digits are more than a double can hold, so the
    // last ones would change on the way.
    cy.int64 = LLONG_MAX;
    p->SetCurrencyValue(cy);
    EXPECT_EQ("$922,337,203,685,477.5807", Text(p)) << "no trip through a double";
    EXPECT_EQ(LLONG_MAX, p->GetCurrencyValue().int64);
    // The magnitude of LLONG_MIN is one larger than LLONG_MAX, so it cannot simply be negated in
    // 64 bits. The text has to end in 5808, not 5807.
    cy.int64 = LLONG_MIN;
    p->SetCurrencyValue(cy);
    EXPECT_EQ("($922,337,203,685,477.5808)", Text(p));
    EXPECT_EQ(LLONG_MIN, p->GetCurrencyValue().int64);
    // Two fraction digits shown: 1.2345 rounds to 1.23.
    p->SetFractionDigits(2);
    cy.int64 = 12345;
    p->SetCurrencyValue(cy);
    EXPECT_EQ("$1.23", Text(p));
}

// ---------------------------------------------------------------------------
// Value API

TEST_F(SystemNumberEditTest, RangeAndDigitCounts)
{
    Number* p = Create(std::make_unique<Number>(-9, 2));
    EXPECT_FALSE(p->IsNegativeAllowed());
    EXPECT_EQ(9, p->GetMaxWholeDigits());
    // The return value tells whether the setting changed, so the same call gives true once and
    // then false.
    EXPECT_TRUE(p->AllowNegative(true));
    EXPECT_FALSE(p->AllowNegative(true)) << "no change";
    p->SetValue(-5);
    // Sets nine whole digits and refuses negatives in one call, as in the constructor. The -5 was
    // set while negatives were allowed and stays.
    p->SetMaxWholeDigits(-9);
    EXPECT_EQ("-5", Text(p)) << "refusing negatives never drops a sign by itself";
    Play(p, "-");
    EXPECT_EQ("-5", Text(p)) << "the sign key is refused";
    // Puts the caret just behind the sign, where Backspace removes it.
    p->SendMessage(EM_SETSEL, 1, 1);
    Play(p, "\b");
    EXPECT_EQ("5", Text(p)) << "the user may remove it";
    p->AllowNegative(true);
    p->SetValue(250);
    // The range acts on the present value at once: 250 is brought down to 100 without a loss of
    // focus.
    p->SetRange(0, 100);
    EXPECT_EQ("100", Text(p));
    double dMin = 0, dMax = 0;
    // Each end can be asked for alone; a null pointer skips the other.
    p->GetRange(&dMin, nullptr);
    p->GetRange(nullptr, &dMax);
    EXPECT_EQ(0, dMin);
    EXPECT_EQ(100, dMax);
    p->SetRange(5, 10);
    // A text set by the program is checked against the range straight away, unlike a field the
    // user empties. Empty counts as 0: below 5 it becomes "5", while within -10 to 10 it may stay
    // empty.
    p->SetWindowText("");
    EXPECT_EQ("5", Text(p)) << "an empty text is 0, below the range";
    p->SetRange(-10, 10);
    p->SetWindowText("");
    EXPECT_EQ("", Text(p)) << "0 is in the range";
}

TEST_F(SystemNumberEditTest, RegionalSettingsChangeKeepsTheValue)
{
    Number* p = Create(std::make_unique<Number>());
    p->SetValue(-1234.5);
    LocaleScope::Set(kLangBrazil);
    // Changing the language does nothing to an existing control by itself; it reloads on this
    // message, which names the section "intl" for regional settings. The value is kept and written
    // again with the new separators.
    p->SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    EXPECT_EQ("-1.234,5", Text(p));
    EXPECT_DOUBLE_EQ(-1234.5, p->GetValue());
    const auto sel = Selection(p->GetSafeHwnd());
    // The caret stands behind the last character: "-1.234,5" is eight characters long.
    EXPECT_EQ(8, sel.first);
    // Another section changes nothing.
    LocaleScope::Set(kLangUS);
    p->SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("windows"));
    EXPECT_EQ("-1.234,5", Text(p));
}

TEST_F(SystemNumberEditTest, ScientificNotation)
{
    // The third argument turns on the scientific form, in which a text may carry an "e" and an
    // exponent.
    Number* p = Create(std::make_unique<Number>(9, 2, true));
    p->SetWindowText("1.5e-3");
    EXPECT_EQ("1.5e-3", Text(p));
    EXPECT_DOUBLE_EQ(0.0015, p->GetValue());
    EXPECT_DOUBLE_EQ(1.5, p->GetMantissa());
    EXPECT_DOUBLE_EQ(-3, p->GetExponent());
    EXPECT_FALSE(p->IsNegativeText("1.5e-3"));
    EXPECT_TRUE(p->IsNegativeText("-1.5e-3"));
    p->SetWindowText("");
    // The "-" typed after the marker becomes the sign of the exponent. With the caret at the
    // start, further below, the same key gives the mantissa its sign.
    Play(p, "15e-3");
    EXPECT_EQ("15e-3", Text(p));
    Play(p, "e");
    EXPECT_EQ("15e-3", Text(p)) << "one exponent marker";
    p->SendMessage(EM_SETSEL, 0, 0);
    Play(p, "-");
    EXPECT_EQ("-15e-3", Text(p));
    EXPECT_DOUBLE_EQ(-0.015, p->GetValue());
    // Replaces the exponent and leaves the mantissa with its sign. SetMantissa does the opposite:
    // 2.5 takes the place of -15, sign included, and "e2" stays.
    p->SetExponent(2);
    EXPECT_EQ("-15e2", Text(p));
    p->SetMantissa(2.5);
    EXPECT_EQ("2.5e2", Text(p));
    // Deleting: inside the exponent one digit; next to the marker the
    // marker with the whole exponent, never joining its digits to the
    // mantissa.
    p->SetWindowText("12e345");
    // Offset 5 in "12e345" lies behind the 4, so Backspace takes that digit and leaves "12e35".
    // Offset 3 in the result is just behind the marker; removing the "e" alone would join the
    // digits to 1235, so the exponent goes with it.
    p->SendMessage(EM_SETSEL, 5, 5);
    Play(p, "\b");
    EXPECT_EQ("12e35", Text(p));
    p->SendMessage(EM_SETSEL, 3, 3);
    Play(p, "\b");
    EXPECT_EQ("12", Text(p));
    p->SetWindowText("1234e5");
    EXPECT_EQ("1,234e5", Text(p));
    // Offset 2 in "1,234e5" is in front of the 2. Delete removes it, the group separator is no
    // longer needed and "134e5" remains, where offset 3 is just in front of the marker.
    p->SendMessage(EM_SETSEL, 2, 2);
    Play(p, "\x7f");
    EXPECT_EQ("134e5", Text(p)) << "the mantissa's rules";
    p->SendMessage(EM_SETSEL, 3, 3);
    Play(p, "\x7f");
    EXPECT_EQ("134", Text(p));
    // Pasting: digits into the exponent, a number into the mantissa.
    ClipboardGuard guard;
    p->SetWindowText("1.5e3");
    // Behind the 3 of "1.5e3", inside the exponent: a pasted "0" extends it to 30, while "1.5" is
    // refused there. Back at the start of the text, a pasted "2" joins the mantissa.
    p->SendMessage(EM_SETSEL, 5, 5);
    ASSERT_TRUE(ClipboardGuard::Set("0"));
    p->SendMessage(WM_PASTE);
    EXPECT_EQ("1.5e30", Text(p));
    ASSERT_TRUE(ClipboardGuard::Set("1.5"));
    p->SendMessage(WM_PASTE);
    EXPECT_EQ("1.5e30", Text(p)) << "no separator in an exponent";
    p->SendMessage(EM_SETSEL, 0, 0);
    ASSERT_TRUE(ClipboardGuard::Set("2"));
    p->SendMessage(WM_PASTE);
    EXPECT_EQ("21.5e30", Text(p));
}

// ---------------------------------------------------------------------------
// Part colours

COLORREF ColourAt(CWnd* p, int nPos)
{
    // Selects the one character and asks for the format of the selection. The control is left with
    // that character selected, so a caller that goes on to look at pixels has to clear the
    // selection.
    p->SendMessage(EM_SETSEL, static_cast<WPARAM>(nPos), nPos + 1);
    CHARFORMAT cf = {};
    // The control recognises the version of the structure by its size, so this must be set before
    // the message is sent.
    cf.cbSize = sizeof cf;
    p->SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf.crTextColor;
}

std::string Colours(CWnd* p, const std::vector<COLORREF>& palette)
{
    // One letter per character: its index in the palette ('?' none).
    std::string s;
    const int nLength = static_cast<int>(WindowText(p->GetSafeHwnd()).size());
    for (int i = 0; i < nLength; ++i)
    {
        const COLORREF clr = ColourAt(p, i);
        char c = '?';
        // Runs through the whole palette without stopping at a match, so if two entries hold the
        // same colour the letter of the later one is used.
        for (size_t k = 0; k < palette.size(); ++k)
            if (palette[k] == clr)
                c = static_cast<char>('a' + k);
        s += c;
    }
    return s;
}

int CharX(CWnd* p, int nPos)
{
    // The rich-edit form of the message: the point goes in through wParam and the character index
    // through lParam. A plain edit takes the index in wParam and answers with the coordinates, so
    // this helper is for rich controls.
    POINTL pt = {};
    p->SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), nPos);
    return static_cast<int>(pt.x);
}

TEST_F(SystemNumberEditTest, RichPartsTakeTheirColours)
{
    // Loading the library registers the window class "RichEdit20A"; without it the control below
    // could not be created.
    ASSERT_NE(nullptr, ::LoadLibraryA("riched20.dll"));
    const COLORREF clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF clrBracket = RGB(220, 0, 0), clrWhole = RGB(0, 0, 220), clrFraction = RGB(0, 160, 0),
                   clrDecimal = RGB(200, 0, 200), clrSign = RGB(230, 120, 0), clrGroup = RGB(0, 150, 150);
    // a text, b bracket, c whole, d fraction, e decimal, f sign, g group
    const std::vector<COLORREF> palette = {clrText, clrBracket, clrWhole, clrFraction, clrDecimal, clrSign, clrGroup};
    Number* p = Create(std::make_unique<Number>(), "RichEdit20A");
    ASSERT_TRUE(p->IsRichMode());
    p->SetNegativeFormat(0);
    p->SetBracketColor(clrBracket);
    p->SetIntegerPartColor(clrWhole);
    p->SetFractionColor(clrFraction);
    p->SetDecimalSeparatorColor(clrDecimal);
    p->SetSignColor(clrSign);
    p->SetValue(-1234.5);
    ASSERT_EQ("(1,234.5)", Text(p));
    // One letter for each character of "(1,234.5)". The separator at offset 2 has no colour of its
    // own yet and takes that of the whole part. Once one is set, the third letter turns from c to
    // g.
    EXPECT_EQ("bcccccedb", Colours(p, palette));
    p->SetGroupSeparatorColor(clrGroup);
    EXPECT_EQ("bcgcccedb", Colours(p, palette));
    // Takes effect with the next SetValue, which rebuilds the text as "-1,234.5" and colours it
    // again.
    p->SetNegativeFormat(1);
    p->SetValue(-1234.5);
    EXPECT_EQ("fcgccced", Colours(p, palette));

    // The pixels of each part are in its colour.
    p->SetValue(1234.56);
    // Colours has left a character selected, and its highlight would change the pixels that are
    // counted.
    p->SendMessage(EM_SETSEL, 0, 0);
    p->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    test_support::PumpPending();
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(p->GetSafeHwnd()));
    CRect rcClient;
    p->GetClientRect(&rcClient);
    // In "1,234.56" the offsets 0 to 4 are the whole part, 5 is the decimal separator and 6 starts
    // the fraction. The first rectangle ends where the separator begins and the second starts
    // behind it, so neither contains the separator's colour.
    const RECT rcWhole = {CharX(p, 0), 0, CharX(p, 5), rcClient.bottom};
    const RECT rcFraction = {CharX(p, 6), 0, rcClient.right, rcClient.bottom};
    capture.SaveForDebug("system_number_parts");
    EXPECT_GT(capture.CountColor(clrWhole, rcWhole), 0);
    EXPECT_EQ(0, capture.CountColor(clrFraction, rcWhole));
    EXPECT_GT(capture.CountColor(clrFraction, rcFraction), 0);
    EXPECT_EQ(0, capture.CountColor(clrWhole, rcFraction));
}

TEST_F(SystemNumberEditTest, RichCurrencyColoursOnlyWhatIsSet)
{
    ASSERT_NE(nullptr, ::LoadLibraryA("riched20.dll"));
    const COLORREF clrText = ::GetSysColor(COLOR_WINDOWTEXT), clrGroup = RGB(0, 150, 150);
    Currency* p = Create(std::make_unique<Currency>(), "RichEdit20A");
    // Passing false fills the fraction, so the text ends in ".50" and has thirteen characters, one
    // letter each in the expected strings.
    p->SetValue(1234567.5, false);
    ASSERT_EQ("$1,234,567.50", Text(p));
    EXPECT_EQ("aaaaaaaaaaaaa", Colours(p, {clrText, clrGroup}));
    // The separators stand at offsets 2 and 6 of "$1,234,567.50", and those two letters alone may
    // change to b.
    p->SetGroupSeparatorColor(clrGroup);
    EXPECT_EQ("aabaaabaaaaaa", Colours(p, {clrText, clrGroup})) << "the currency symbol keeps the text colour";
    // Read-only without colours: the shadow colour on the button face.
    p->SetGroupSeparatorColor(COLORREF(-1));
    p->SetReadOnly(TRUE);
    // Setting a value from code still works on a read-only control and writes the text anew. The
    // palette has one entry, so "aa" means that both characters of "$5" have the shadow colour.
    p->SetValue(5);
    EXPECT_EQ("aa", Colours(p, {::GetSysColor(COLOR_BTNSHADOW)}));
}

} // namespace

} // namespace edit_system_number_test
