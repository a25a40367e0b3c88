// An editor opened on a cell and closed without a change keeps the cell's
// value bit for bit, for every cell kind that holds a number or a date:
// F2 and Enter through the message loop on a real grid, and the cell's own
// commit of its editing text over generated values. The seed is printed
// with a failing value.
// And, over generated texts typed with real keys into each kind's editor
// (F2, the text selected, then the keys, then Enter): a program reading
// the editor's text and the cell after every key changes nothing the user
// typed (the editor's texts after each key and the value stored equal those
// of the same keys unread), and, in the editors that show the text as
// typed, the same text pasted (Ctrl+V) is taken or refused as typed, and
// taken stores the same value.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/support/typing_pass.h"
#include "tests/toolkit/grid/test_hook_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/cells/grid_cell_number.h"
#include "toolkit/grid/cells/grid_cell_number_formats.h"
#include "toolkit/grid/cells/grid_cell_system_number.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/cells/grid_cell_updown.h"
#include "toolkit/grid/cells/grid_cell_variant.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr unsigned kEditSeed = 216;

struct CellKind
{
    const char* pszName;
    CRuntimeClass* pClass;
    bool bDate; // holds a date or a span of days (values of dates' scale)
};

const std::vector<CellKind>& CellKinds()
{
    static const std::vector<CellKind> kinds = {
        {"variant", RUNTIME_CLASS(CExtGridCellVariant), false},
        {"variant date", RUNTIME_CLASS(CExtGridCellVariant), true},
        {"number", RUNTIME_CLASS(CExtGridCellNumber), false},
        {"currency", RUNTIME_CLASS(CExtGridCellCurrency), false},
        {"percentage", RUNTIME_CLASS(CExtGridCellPercentage), false},
        {"fraction", RUNTIME_CLASS(CExtGridCellFraction), false},
        {"scientific", RUNTIME_CLASS(CExtGridCellScientific), false},
        {"up-down", RUNTIME_CLASS(CExtGridCellUpDown), false},
        {"system number", RUNTIME_CLASS(CExtGridCellSystemNumber), false},
        {"system currency", RUNTIME_CLASS(CExtGridCellSystemCurrency), false},
        {"date-time", RUNTIME_CLASS(CExtGridCellDateTime), true},
        {"duration", RUNTIME_CLASS(CExtGridCellDuration), true},
    };
    return kinds;
}

// Numbers of 1 to 17 decimal digits at any scale, any finite double's bits
// now and then, and dates with fractions of a second.
double GeneratedValue(std::mt19937_64& rng, bool bDate)
{
    if (bDate)
        return static_cast<double>(rng() % 80000) + static_cast<double>(rng() % 1000000007) / 1000000007.0;
    if (rng() % 4 == 0)
    {
        const unsigned long long nBits = rng();
        double d = 0.0;
        std::memcpy(&d, &nBits, sizeof d);
        if (std::isfinite(d) && std::fabs(d) < 1e15)
            return d;
    }
    const int nDigits = 1 + static_cast<int>(rng() % 17);
    double dDecimal = static_cast<double>(rng() % 10);
    for (int k = 1; k < nDigits; ++k)
        dDecimal = dDecimal * 10.0 + static_cast<double>(rng() % 10);
    return (rng() % 2 ? -1.0 : 1.0) * dDecimal * std::pow(10.0, static_cast<int>(rng() % 24) - 16);
}

void StoreValue(CExtGridCell& cell, const CellKind& kind, double dValue)
{
    if (auto* pDateTime = DYNAMIC_DOWNCAST(CExtGridCellDateTime, &cell))
        pDateTime->SetDateTime(COleDateTime(dValue));
    else if (auto* pDuration = DYNAMIC_DOWNCAST(CExtGridCellDuration, &cell))
        pDuration->SetDuration(COleDateTimeSpan(dValue));
    else if (auto* pSystem = DYNAMIC_DOWNCAST(CExtGridCellSystemNumberCurrencyBase, &cell))
        pSystem->SetValue(dValue);
    else if (auto* pVariant = DYNAMIC_DOWNCAST(CExtGridCellVariant, &cell))
    {
        VARIANT var;
        ::VariantInit(&var);
        var.vt = kind.bDate ? VT_DATE : VT_R8;
        var.dblVal = dValue;
        pVariant->AssignVariant(var);
    }
    cell.ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

// What the cell holds: its value's eight bytes and type.
std::string HeldBytes(const CExtGridCell& cell)
{
    unsigned char bytes[10] = {};
    CExtGridCell& editable = const_cast<CExtGridCell&>(cell);
    if (auto* pDateTime = DYNAMIC_DOWNCAST(CExtGridCellDateTime, &editable))
    {
        const DATE dt = pDateTime->GetDateTime();
        std::memcpy(bytes, &dt, sizeof dt);
    }
    else if (auto* pDuration = DYNAMIC_DOWNCAST(CExtGridCellDuration, &editable))
    {
        const double d = pDuration->GetDuration().GetTotalDays();
        std::memcpy(bytes, &d, sizeof d);
    }
    else if (auto* pSystem = DYNAMIC_DOWNCAST(CExtGridCellSystemNumberCurrencyBase, &editable))
    {
        const double d = pSystem->GetValue();
        std::memcpy(bytes, &d, sizeof d);
        const CURRENCY cy = pSystem->GetCurrencyValue();
        std::memcpy(bytes + 8, &cy, 2);
    }
    else if (auto* pVariant = DYNAMIC_DOWNCAST(CExtGridCellVariant, &editable))
    {
        VARIANT var;
        ::VariantInit(&var);
        pVariant->GetVariant(var);
        std::memcpy(bytes, &var.llVal, 8);
        std::memcpy(bytes + 8, &var.vt, 2);
        ::VariantClear(&var);
    }
    double d = 0.0;
    unsigned long long nBits = 0;
    unsigned short nType = 0;
    std::memcpy(&d, bytes, sizeof d);
    std::memcpy(&nBits, bytes, sizeof nBits);
    std::memcpy(&nType, bytes + 8, sizeof nType);
    char sz[80] = {};
    std::snprintf(sz, sizeof sz, "%.17g (bits %016llx, type %u)", d, nBits, unsigned(nType));
    return sz;
}

std::string Described(const CellKind& kind, double dValue, const CExtGridCell& cell)
{
    CString strEditing;
    cell.GetTextForEditing(strEditing);
    char sz[160] = {};
    std::snprintf(sz, sizeof sz, "seed %u, %s cell holding %.17g (editing text \"%s\")", kEditSeed, kind.pszName,
                  dValue, LPCTSTR(strEditing));
    return sz;
}

class CellEditUnchangedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test_support::MouseMoveTo({0, 0});
        m_parent.ShowAndPaint();
        ASSERT_TRUE(m_grid.CreateIn(
            m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS, 560,
            340));
        m_grid.SetDefaultColumnWidth(260, false);
        m_grid.SetDefaultRowHeight(24, false);
        m_grid.InsertColumns(0, 2, false);
        m_grid.InsertRows(0, int(CellKinds().size()), false);
        m_grid.RecalcScrollLayout();
    }
    void TearDown() override
    {
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
        test_support::PumpPending();
    }
    // Each kind's cell in a row of its own.
    CExtGridCell* KindCell(size_t nKind) { return m_grid.GetCell(1, int(nKind), 0, 0, CellKinds()[nKind].pClass); }

    test_support::TestWindow m_parent{620, 400};
    CTestHookGridWnd m_grid;
};

// F2 opens the cell's own editor and Enter closes it, through the message
// loop: the value the cell held before stays, for the numbers that show
// fewer digits than they hold and for generated ones.
TEST_F(CellEditUnchangedTest, F2ThenEnterKeepsTheValueOfEveryNumberAndDateCell)
{
    std::mt19937_64 rng(kEditSeed);
    for (size_t nKind = 0; nKind < CellKinds().size(); ++nKind)
    {
        const CellKind& kind = CellKinds()[nKind];
        std::vector<double> values = kind.bDate ? std::vector<double>{45000.123456789012, 1.0 / 3.0}
                                                : std::vector<double>{123456789012345678.0, 0.12345678901234567};
        for (int i = 0; i < 3; ++i)
            values.push_back(GeneratedValue(rng, kind.bDate));
        for (const double dValue : values)
        {
            CExtGridCell* pCell = KindCell(nKind);
            ASSERT_NE(nullptr, pCell) << kind.pszName;
            StoreValue(*pCell, kind, dValue);
            const std::string strBefore = HeldBytes(*pCell);
            const std::string strWhat = Described(kind, dValue, *pCell);
            m_grid.SetFocusCell(CPoint(1, int(nKind)), false, false);
            m_grid.SetFocus();
            m_grid.Invalidate();
            m_grid.UpdateWindow();
            test_support::PumpPending();
            bool bOpened = false;
            test_support::StepScript script;
            script.Add([] { test_support::KeyPress(VK_F2); });
            script.AddUntil([this, &bOpened] {
                bOpened = m_grid.GetActiveEditorHwnd() != nullptr;
                return bOpened;
            });
            script.Add([] { test_support::KeyPress(VK_RETURN); });
            script.AddUntil([this] { return m_grid.GetActiveEditorHwnd() == nullptr; });
            script.Run([this] {
                if (const HWND hWndEditor = m_grid.GetActiveEditorHwnd())
                    ::DestroyWindow(hWndEditor);
            });
            ASSERT_FALSE(script.TimedOut()) << strWhat;
            EXPECT_TRUE(bOpened) << strWhat;
            pCell = m_grid.GetCell(1, int(nKind), 0, 0);
            ASSERT_NE(nullptr, pCell);
            EXPECT_EQ(strBefore, HeldBytes(*pCell)) << strWhat;
        }
    }
}

// The cell's commit of the text its editor was given, over many generated
// values of every kind.
TEST_F(CellEditUnchangedTest, CommittingTheEditingTextKeepsGeneratedValues)
{
    std::mt19937_64 rng(kEditSeed + 1);
    const CRect rc(0, 0, 260, 24);
    for (size_t nKind = 0; nKind < CellKinds().size(); ++nKind)
    {
        const CellKind& kind = CellKinds()[nKind];
        for (int i = 0; i < 300; ++i)
        {
            const double dValue = GeneratedValue(rng, kind.bDate);
            CExtGridCell* pCell = KindCell(nKind);
            ASSERT_NE(nullptr, pCell);
            StoreValue(*pCell, kind, dValue);
            const std::string strBefore = HeldBytes(*pCell);
            CString strEditing;
            pCell->GetTextForEditing(strEditing);
            pCell->ApplyEditedText(nullptr, &m_grid, 1, LONG(nKind), 1, LONG(nKind), 0, 0, rc, rc, rc, strEditing,
                                   true);
            ASSERT_EQ(strBefore, HeldBytes(*pCell)) << Described(kind, dValue, *pCell);
        }
    }
}

// A character as the keyboard types it (Shift where the layout wants it).
void TypeCharacter(char ch)
{
    const SHORT nKey = ::VkKeyScanA(ch);
    if (nKey == -1)
        return;
    if ((nKey & 0x0100) != 0)
        test_support::KeyPress(LOBYTE(nKey), {VK_SHIFT});
    else
        test_support::KeyPress(LOBYTE(nKey));
}

std::string WindowText(HWND hWnd)
{
    char sz[256] = {};
    if (hWnd != nullptr)
        ::GetWindowTextA(hWnd, sz, int(sizeof sz));
    return sz;
}

// Texts a user types into a number: digits with the separators, signs, an
// exponent, blanks and letters now and then.
std::string GeneratedText(std::mt19937_64& rng)
{
    static const char kCharacters[] = "0123456789012345678901234567890123456789..,,--+eE $%x";
    const int nLength = 1 + static_cast<int>(rng() % 8);
    std::string str;
    for (int i = 0; i < nLength; ++i)
        str += kCharacters[rng() % (sizeof kCharacters - 1)];
    return str;
}

// What one entry ends with: the editor's text after each key (or after
// the paste), and the cell's value and shown text after Enter.
struct Entry
{
    std::vector<std::string> vecEditorTexts;
    std::string strHeld, strShown;
};

class CellTypingPropertiesTest : public CellEditUnchangedTest
{
protected:
    enum class How
    {
        Typed,     // key by key
        TypedRead, // key by key, the editor and the cell read after each
        Pasted,    // Ctrl+V
    };
    Entry Enter(size_t nKind, double dOld, const std::string& strText, How how)
    {
        const CellKind& kind = CellKinds()[nKind];
        Entry entry;
        CExtGridCell* pCell = KindCell(nKind);
        if (pCell == nullptr)
            return entry;
        StoreValue(*pCell, kind, dOld);
        if (how == How::Pasted)
            test_support::SetClipboardText(strText);
        m_grid.SetFocusCell(CPoint(1, int(nKind)), false, false);
        m_grid.SetFocus();
        test_support::PumpPending();
        const auto fnRead = [this, nKind] {
            // What a program reads while the user types.
            const std::string strEditor = WindowText(m_grid.GetActiveEditorHwnd());
            if (CExtGridCell* pRead = m_grid.GetCell(1, int(nKind), 0, 0))
            {
                const std::string strHeld = HeldBytes(*pRead);
                CString strShown;
                pRead->GetText(strShown);
                (void)strHeld;
            }
            return strEditor;
        };
        test_support::StepScript script;
        script.Add([] { test_support::KeyPress(VK_F2); });
        script.AddUntil([this] { return m_grid.GetActiveEditorHwnd() != nullptr; });
        script.Add([] {
            test_support::KeyPress(VK_END);
            test_support::KeyPress(VK_HOME, {VK_SHIFT});
        });
        if (how == How::Pasted)
        {
            script.Add([] { test_support::KeyPress('V', {VK_CONTROL}); });
            script.Add([this, &entry] { entry.vecEditorTexts.push_back(WindowText(m_grid.GetActiveEditorHwnd())); });
        }
        else
            for (const char ch : strText)
            {
                script.Add([ch] { TypeCharacter(ch); });
                script.Add([this, &entry, how, fnRead] {
                    if (how == How::TypedRead)
                        fnRead();
                    entry.vecEditorTexts.push_back(WindowText(m_grid.GetActiveEditorHwnd()));
                    if (how == How::TypedRead)
                        fnRead();
                });
            }
        script.Add([] { test_support::KeyPress(VK_RETURN); });
        script.AddUntil([this] { return m_grid.GetActiveEditorHwnd() == nullptr; });
        script.Run(
            [this] {
                if (const HWND hWndEditor = m_grid.GetActiveEditorHwnd())
                    ::DestroyWindow(hWndEditor);
            },
            10);
        EXPECT_FALSE(script.TimedOut()) << kind.pszName << " \"" << strText << "\"";
        if (CExtGridCell* pAfter = m_grid.GetCell(1, int(nKind), 0, 0))
        {
            entry.strHeld = HeldBytes(*pAfter);
            CString strShown;
            pAfter->GetText(strShown);
            entry.strShown = LPCTSTR(strShown);
        }
        return entry;
    }
};

// Over generated texts, for every kind of number cell: reading changes
// nothing, and typed is pasted.
TEST_F(CellTypingPropertiesTest, AReadChangesNothingAndTypedIsPasted)
{
    constexpr unsigned kTypingSeed = 2161;
    std::mt19937_64 rng(kTypingSeed);
    int nTaken = 0;
    for (size_t nKind = 0; nKind < CellKinds().size(); ++nKind)
    {
        const CellKind& kind = CellKinds()[nKind];
        if (kind.bDate)
            continue;
        for (int i = 0; i < 4; ++i)
        {
            const double dOld = GeneratedValue(rng, false);
            const std::string strText = i == 0 ? "1234.5" : GeneratedText(rng);
            char szWhat[200] = {};
            std::snprintf(szWhat, sizeof szWhat, "seed %u, %s cell holding %.17g, text \"%s\"", kTypingSeed,
                          kind.pszName, dOld, strText.c_str());
            const Entry typed = Enter(nKind, dOld, strText, How::Typed);
            const Entry read = Enter(nKind, dOld, strText, How::TypedRead);
            const Entry pasted = Enter(nKind, dOld, strText, How::Pasted);
            EXPECT_EQ(typed.vecEditorTexts, read.vecEditorTexts) << szWhat;
            EXPECT_EQ(typed.strHeld, read.strHeld) << szWhat;
            EXPECT_EQ(typed.strShown, read.strShown) << szWhat;
            // Typed is pasted where the editor shows the text as typed:
            // taken as typed when every key went in, as pasted when the
            // paste did. (The system number editors show their own form
            // of the number and drop what is not one as it is typed.)
            if (kind.pClass == RUNTIME_CLASS(CExtGridCellSystemNumber) ||
                kind.pClass == RUNTIME_CLASS(CExtGridCellSystemCurrency))
                continue;
            const bool bTypedTaken = !typed.vecEditorTexts.empty() && typed.vecEditorTexts.back() == strText;
            const bool bPastedTaken = !pasted.vecEditorTexts.empty() && pasted.vecEditorTexts.back() == strText;
            EXPECT_EQ(bTypedTaken, bPastedTaken) << szWhat;
            if (bTypedTaken && bPastedTaken)
            {
                ++nTaken;
                EXPECT_EQ(typed.strHeld, pasted.strHeld) << szWhat;
                EXPECT_EQ(typed.strShown, pasted.strShown) << szWhat;
            }
        }
    }
    EXPECT_GT(nTaken, 0);
}

// The sign key over a number or currency cell's text selected in its editor
// (F2, the text selected, "-" then "5", Enter; or the editor opened by the
// sign key typed on the cell, alone in the queue) gives what "-5" pasted over
// the text gives: -5 over a negative amount as over a positive one (the key toggled
// the sign and the digit then replaced the selection: 5).
TEST_F(CellTypingPropertiesTest, TheSignKeyOverTheSelectedAmountIsThePastedSign)
{
    for (size_t nKind = 0; nKind < CellKinds().size(); ++nKind)
    {
        const CellKind& kind = CellKinds()[nKind];
        if (kind.pClass != RUNTIME_CLASS(CExtGridCellSystemNumber) &&
            kind.pClass != RUNTIME_CLASS(CExtGridCellSystemCurrency))
            continue;
        for (const double dOld : {-7.25, 7.25, -68.9})
        {
            SCOPED_TRACE(::testing::Message() << kind.pszName << " cell holding " << dOld);
            const Entry pasted = Enter(nKind, dOld, "-5", How::Pasted);
            const Entry typed = Enter(nKind, dOld, "-5", How::Typed);
            auto* pSystem = DYNAMIC_DOWNCAST(CExtGridCellSystemNumberCurrencyBase, m_grid.GetCell(1, int(nKind), 0, 0));
            ASSERT_NE(nullptr, pSystem);
            EXPECT_EQ(-5.0, pSystem->GetValue()) << "typed";
            EXPECT_EQ(pasted.strHeld, typed.strHeld) << "typed as pasted";
            EXPECT_EQ(pasted.strShown, typed.strShown) << "typed as pasted";
            // The editor opened by the sign key itself (typing on the cell
            // starts it, the key going in over the whole text), the digit
            // typed after the editor is open.
            StoreValue(*KindCell(nKind), kind, dOld);
            m_grid.ModifyBehaviourWord(0x08000010, 0, false);
            m_grid.SetFocusCell(CPoint(1, int(nKind)), false, false);
            m_grid.SetFocus();
            test_support::PumpPending();
            test_support::StepScript script;
            script.Add([] { TypeCharacter('-'); });
            script.AddUntil([this] { return m_grid.GetActiveEditorHwnd() != nullptr; });
            script.Add([] { TypeCharacter('5'); });
            script.Add([] { test_support::KeyPress(VK_RETURN); });
            script.AddUntil([this] { return m_grid.GetActiveEditorHwnd() == nullptr; });
            script.Run([this] {
                if (const HWND hWndEditor = m_grid.GetActiveEditorHwnd())
                    ::DestroyWindow(hWndEditor);
            });
            EXPECT_FALSE(script.TimedOut()) << "the sign key opens the editor";
            pSystem = DYNAMIC_DOWNCAST(CExtGridCellSystemNumberCurrencyBase, m_grid.GetCell(1, int(nKind), 0, 0));
            ASSERT_NE(nullptr, pSystem);
            EXPECT_EQ(pasted.strHeld, HeldBytes(*pSystem)) << "typed into the editor the sign key opened";
        }
    }
}

// In the grid's masked cell, a paste followed by keys gives what the whole
// text typed gives: "16/12" pasted, then 2026 typed, is 16/12/2026 (the
// caret went back to the start after the paste: 20/26/____).
TEST_F(CellEditUnchangedTest, AMaskedCellTakesAPasteThenKeysAsTheWholeTextTyped)
{
    struct Case
    {
        const char* pszMask;
        const char* pszPasted;
        const char* pszTyped;
        const char* pszExpect;
    };
    const Case cases[] = {
        {"##/##/####", "16/12", "2026", "16/12/2026"},
        {"##/##/####", "16", "122026", "16/12/2026"},
        {"(##) ####-####", "(11) 2345", "6789", "(11) 2345-6789"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.pszMask << " pasted " << c.pszPasted << " then typed " << c.pszTyped);
        m_grid.AssignCells(0, 0, nullptr, 1, 1, 0, 0, false);
        auto* pCell = DYNAMIC_DOWNCAST(CExtGridCellStringMasked,
                                       m_grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtGridCellStringMasked)));
        ASSERT_NE(nullptr, pCell);
        pCell->GetBehavior().SetMaskText(c.pszMask);
        test_support::SetClipboardText(c.pszPasted);
        m_grid.SetFocusCell(CPoint(0, 0), false, false);
        m_grid.SetFocus();
        test_support::PumpPending();
        std::string strEditor;
        test_support::StepScript script;
        script.Add([] { test_support::KeyPress(VK_F2); });
        script.AddUntil([this] { return m_grid.GetActiveEditorHwnd() != nullptr; });
        script.Add([] { test_support::KeyPress(VK_HOME); });
        script.Add([] { test_support::KeyPress('V', {VK_CONTROL}); });
        for (const char* p = c.pszTyped; *p != '\0'; ++p)
        {
            const char ch = *p;
            script.Add([ch] { TypeCharacter(ch); });
        }
        script.Add([this, &strEditor] { strEditor = WindowText(m_grid.GetActiveEditorHwnd()); });
        script.Add([] { test_support::KeyPress(VK_RETURN); });
        script.AddUntil([this] { return m_grid.GetActiveEditorHwnd() == nullptr; });
        script.Run([this] {
            if (const HWND hWndEditor = m_grid.GetActiveEditorHwnd())
                ::DestroyWindow(hWndEditor);
        });
        EXPECT_FALSE(script.TimedOut());
        EXPECT_EQ(c.pszExpect, strEditor);
        CString strText;
        if (CExtGridCell* pAfter = m_grid.GetCell(0, 0, 0, 0))
            pAfter->GetText(strText);
        EXPECT_EQ(c.pszExpect, std::string(LPCTSTR(strText)));
    }
}

} // namespace
