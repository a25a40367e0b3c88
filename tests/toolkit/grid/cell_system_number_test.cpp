// The system number and currency cells: their display in the locale's
// forms (with locale answers injected where a form is rare), range and
// digit settings, parsing in the cell's locale, copying and values.
#include <gtest/gtest.h>

#include "tests/toolkit/base/pinned_locale.h"
#include "toolkit/grid/cells/grid_cell_number.h"
#include "toolkit/grid/cells/grid_cell_system_number.h"
#include "toolkit/grid/cells/grid_cell_variant.h"

#include <cstring>
#include <map>
#include <string>

namespace {

using test_support::kLangEnglishUS;
using test_support::kLangPortugueseBrazil;
using test_support::PinnedLocale;

// English (United States) with some locale answers replaced.
class CInjectedLocaleManager : public CExtResourceManager
{
public:
    // An injected answer is copied with its terminator, and the count returned includes it, the
    // way the Win32 function counts. A buffer that cannot hold both gets 0 and is left untouched:
    // the answer "3;0" has length 3, so nChars must be at least 4 and the result is 4. Types
    // without an injected answer go to the base class.
    int GetLocaleInfo(LCTYPE nType, LPTSTR pszData, int nChars) override
    {
        const auto it = m_items.find(nType);
        if (it == m_items.end())
            return CExtResourceManager::GetLocaleInfo(nType, pszData, nChars);
        const int nLength = static_cast<int>(it->second.size());
        if (nChars <= nLength)
            return 0;
        std::memcpy(pszData, it->second.c_str(), static_cast<size_t>(nLength) + 1);
        return nLength + 1;
    }

    // The key is compared whole, so a query that adds flag bits to the type finds no injected
    // answer and falls through to the base class.
    std::map<LCTYPE, std::string> m_items;
};

// Puts the manager in place for the lifetime of the object. The destructor installs nullptr rather
// than whatever manager was there before, so two of these must not overlap.
class InjectedLocale
{
public:
    InjectedLocale()
    {
        m_pManager = new CInjectedLocaleManager;
        m_pManager->AllowCustomLang(true);
        m_pManager->SetLangIdDesired(kLangEnglishUS);
        g_ResourceManager.InstallResourceManager(m_pManager);
    }
    ~InjectedLocale() { g_ResourceManager.InstallResourceManager(nullptr); }
    // A copy would install nullptr from its own destructor and end the injection while the first
    // object is still in use.
    InjectedLocale(const InjectedLocale&) = delete;
    InjectedLocale& operator=(const InjectedLocale&) = delete;

    // Takes effect at the next query, since the installed manager reads the same map. Cells that
    // keep locale answers also need InvalidateNumberCellLocaleCache before they show the change.
    void Set(LCTYPE nType, const char* pszValue) { m_pManager->m_items[nType] = pszValue; }

private:
    CInjectedLocaleManager* m_pManager;
};

// Returns a std::string so that EXPECT_EQ against a literal compares characters; two char pointers
// would be compared by address.
std::string SystemTextOf(const CExtGridCell& cell)
{
    CString strText;
    cell.GetText(strText);
    return static_cast<LPCTSTR>(strText);
}

} // namespace

TEST(GridCellSystemNumber, ShowsTheLocaleNumberForm)
{
    PinnedLocale locale(kLangEnglishUS);
    struct Row
    {
        double dValue;
        int nFractionDigits;
        bool bNegativeAllowed;
        const char* pszNumber;
        const char* pszCurrency;
    };
    // The digit count is a ceiling, not a fixed width: 1234.5 at two digits shows as 1,234.5
    // without a padding zero, and 2.999 rounds to 3 with no decimal separator left. At zero digits
    // 1234.5 goes up to 1,235. A value that rounds to zero, such as -0.001, loses its sign and,
    // for money, its parentheses.
    const Row rows[] = {
        {1234567.891, 2, true, "1,234,567.89", "$1,234,567.89"},
        {-1234.5, 2, true, "-1,234.5", "($1,234.5)"},
        // Negatives forbidden: the number refuses the value, money does not
        // read the option.
        {-1234.5, 2, false, "0", "($1,234.5)"},
        {0.5, 2, true, "0.5", "$0.5"},
        {2.999, 2, true, "3", "$3"},
        {2.995, 2, true, "3", "$3"},
        {19.9951, 3, true, "19.995", "$19.995"},
        {1234.5, 0, true, "1,235", "$1,235"},
        {-0.001, 2, true, "0", "$0"},
        {1234567890123.0, 2, true, "1,234,567,890,123", "$1,234,567,890,123"},
        {0.0, 2, true, "0", "$0"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszNumber);
        CExtGridCellSystemNumber number;
        CExtGridCellSystemCurrency currency;
        // The loop drives both cells through their common base. The casts are needed because a
        // braced list in a range-for must deduce one element type, and the two addresses have
        // different ones.
        for (CExtGridCellSystemNumberCurrencyBase* pCell :
             {static_cast<CExtGridCellSystemNumberCurrencyBase*>(&number),
              static_cast<CExtGridCellSystemNumberCurrencyBase*>(&currency)})
        {
            pCell->SetFractionDigits(row.nFractionDigits);
            // Must come before SetValue: the option is checked when a value is set, so the number
            // cell refuses -1234.5 and stays at 0. Set afterwards, it would leave the negative
            // value in the cell.
            pCell->SetNegativeAllowed(row.bNegativeAllowed);
            pCell->SetValue(row.dValue);
        }
        EXPECT_EQ(row.pszNumber, SystemTextOf(number));
        EXPECT_EQ(row.pszCurrency, SystemTextOf(currency));
    }
    // Exponent texts keep their form.
    CExtGridCellSystemNumber huge;
    huge.SetValue(1e300);
    EXPECT_EQ("1E+300", SystemTextOf(huge));
}

TEST(GridCellSystemNumber, ANumberForbiddingNegativesNeverShowsAnotherValue)
{
    PinnedLocale locale(kLangEnglishUS);
    CExtGridCellSystemNumber cell;
    // A value other than 0 is stored first, so that a refused negative (still 12) can be told from
    // one replaced by 0.
    cell.SetValue(12.0);
    cell.SetNegativeAllowed(false);
    // Set by value, by text or by the parse: a negative number is refused.
    cell.SetValue(-1234.5);
    EXPECT_EQ(12.0, cell.GetValue());
    cell.SetValueInt(-3);
    EXPECT_EQ(12.0, cell.GetValue());
    EXPECT_EQ(E_INVALIDARG, cell.ParseText("-5"));
    cell.SetText("-5");
    EXPECT_EQ(12.0, cell.GetValue());
    EXPECT_EQ("12", SystemTextOf(cell));
    EXPECT_EQ(S_OK, cell.ParseText("5"));
    cell.SetText("5");
    EXPECT_EQ(5.0, cell.GetValue());
    // A negative value the cell holds (stored while negatives were allowed)
    // loads as it is and shows its sign.
    CExtGridCellSystemNumber stored;
    stored.SetValue(-1234.5);
    stored.SetNegativeAllowed(false);
    EXPECT_EQ("-1,234.5", SystemTextOf(stored));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        // Close writes the archive's buffer out to the file. It has to happen before the file is
        // rewound and read, or the load could meet incomplete data.
        ar.Close();
    }
    file.SeekToBegin();
    CExtGridCellSystemNumber loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
        ar.Close();
    }
    // The option is stored along with the value, yet loading does not apply it: -1234.5 comes back
    // in a cell whose SetValue would refuse it.
    EXPECT_FALSE(loaded.IsNegativeAllowed());
    EXPECT_EQ(-1234.5, loaded.GetValue());
    EXPECT_EQ("-1,234.5", SystemTextOf(loaded));
}

TEST(GridCellSystemNumber, SeparatorsGroupingAndNegativeForms)
{
    InjectedLocale locale;
    CExtGridCellSystemNumber number;
    number.SetValue(1234567.5);
    struct GroupingRow
    {
        const char* pszGrouping;
        const char* pszText;
    };
    // Each number is a group size, counted leftwards from the decimal separator, and a final 0
    // repeats the size before it. "3;2;0" splits 1234567 into 567, then 34, then 12. "3" without
    // the 0 makes a single group and leaves 1234 whole. A leading 0 turns grouping off even when a
    // size follows it, as in "0;3".
    const GroupingRow groupings[] = {
        {"3;0", "1,234,567.5"}, {"3;2;0", "12,34,567.5"}, {"3", "1234,567.5"},     {"0", "1234567.5"},
        {"0;3", "1234567.5"},   {"", "1234567.5"},        {"2;0", "1,23,45,67.5"},
    };
    for (const GroupingRow& row : groupings)
    {
        SCOPED_TRACE(row.pszGrouping);
        locale.Set(LOCALE_SGROUPING, row.pszGrouping);
        EXPECT_EQ(row.pszText, SystemTextOf(number));
    }
    locale.Set(LOCALE_SGROUPING, "3;0");
    // The same separator for both: the group separator gives way.
    locale.Set(LOCALE_SDECIMAL, ",");
    locale.Set(LOCALE_STHOUSAND, ",");
    EXPECT_EQ("1.234.567,5", SystemTextOf(number));
    locale.Set(LOCALE_SDECIMAL, ".");
    locale.Set(LOCALE_STHOUSAND, ".");
    EXPECT_EQ("1,234,567.5", SystemTextOf(number));
    // An apostrophe for both is settled the other way round from the comma and the point: the
    // groups keep the apostrophe and the decimals get a point.
    locale.Set(LOCALE_SDECIMAL, "'");
    locale.Set(LOCALE_STHOUSAND, "'");
    EXPECT_EQ("1'234'567.5", SystemTextOf(number));
    // Distinct separators again, so that the forms below differ only by sign, symbol and order.
    locale.Set(LOCALE_SDECIMAL, ".");
    locale.Set(LOCALE_STHOUSAND, ",");

    // A sign other than the minus shows that the text takes it from the locale and not from the
    // formatted number.
    locale.Set(LOCALE_SNEGATIVESIGN, "~");
    number.SetValue(-1.5);
    // Indexed by the LOCALE_INEGNUMBER value. Form 0 marks the negative with parentheses alone and
    // leaves the locale's sign out.
    const char* const numberForms[] = {"(1.5)", "~1.5", "~ 1.5", "1.5~", "1.5 ~"};
    for (int nOrder = 0; nOrder < 5; ++nOrder)
    {
        SCOPED_TRACE(nOrder);
        // The temporary string lives until the end of the statement, and Set copies its characters
        // into the map before that.
        locale.Set(LOCALE_INEGNUMBER, std::to_string(nOrder).c_str());
        EXPECT_EQ(numberForms[nOrder], SystemTextOf(number));
    }

    locale.Set(LOCALE_SCURRENCY, "S");
    CExtGridCellSystemCurrency currency;
    currency.SetValue(-1.5);
    currency.SetNegativeAllowed(false); // plays no part for money
    // Indexed by the LOCALE_INEGCURR value, 0 to 15. Forms 0, 4, 14 and 15 use parentheses and no
    // sign; the others place the sign before or after the number or the symbol.
    const char* const currencyForms[] = {
        "(S1.5)", "~S1.5",  "S~1.5",  "S1.5~",  "(1.5S)", "~1.5S",  "1.5~S",   "1.5S~",
        "~1.5 S", "~S 1.5", "1.5 S~", "S 1.5~", "S ~1.5", "1.5~ S", "(S 1.5)", "(1.5 S)",
    };
    for (int nOrder = 0; nOrder < 16; ++nOrder)
    {
        SCOPED_TRACE(nOrder);
        locale.Set(LOCALE_INEGCURR, std::to_string(nOrder).c_str());
        EXPECT_EQ(currencyForms[nOrder], SystemTextOf(currency));
    }
    currency.SetValue(1.5);
    // Indexed by the LOCALE_ICURRENCY value. Windows defines 0 to 3; the last row passes 4, for
    // which the cell shows the number without a symbol.
    const char* const positiveForms[] = {"S1.5", "1.5S", "S 1.5", "1.5 S", "1.5"};
    for (int nOrder = 0; nOrder < 5; ++nOrder)
    {
        SCOPED_TRACE(nOrder);
        locale.Set(LOCALE_ICURRENCY, std::to_string(nOrder).c_str());
        EXPECT_EQ(positiveForms[nOrder], SystemTextOf(currency));
    }
}

TEST(GridCellSystemNumber, RangeDigitsAndParsing)
{
    PinnedLocale locale(kLangEnglishUS);
    CExtGridCellSystemNumber cell;
    EXPECT_TRUE(cell.IsUndefined());
    // A range clamps where the negative option refuses: 150 becomes 100 and -3 becomes 0, and the
    // cell counts as defined afterwards.
    cell.SetRange(0.0, 100.0);
    cell.SetText("150");
    EXPECT_EQ(100.0, cell.GetValue());
    EXPECT_FALSE(cell.IsUndefined());
    cell.SetText("-3");
    EXPECT_EQ(0.0, cell.GetValue());
    cell.SetValue(5.0);
    cell.ResetValue();
    EXPECT_TRUE(cell.IsUndefined());
    // SetRange moves the held value into the new bounds at once, without waiting for the next
    // SetValue.
    cell.SetRange(10.0, 20.0);
    EXPECT_EQ(10.0, cell.GetValue());
    EXPECT_TRUE(cell.IsUndefined()); // the range leaves the undefined bit
    double dMinimum = 0.0;
    // Either bound may be skipped by passing nullptr.
    cell.GetRange(&dMinimum, nullptr);
    EXPECT_EQ(10.0, dMinimum);

    cell.SetValue(12.0);
    EXPECT_NE(S_OK, cell.ParseText("abc"));
    cell.SetText("abc");
    EXPECT_EQ(12.0, cell.GetValue());
    EXPECT_EQ(S_OK, cell.ParseText(""));
    cell.SetText("");
    EXPECT_EQ(10.0, cell.GetValue()); // 0 clamped

    // The sign of the argument is a second setting: -7 means seven digits with negatives
    // forbidden, and 12 means twelve digits with negatives allowed. A call with a positive count
    // therefore undoes an earlier SetNegativeAllowed(false).
    cell.SetIntegerDigits(-7);
    EXPECT_EQ(7, cell.GetIntegerDigits());
    EXPECT_FALSE(cell.IsNegativeAllowed());
    cell.SetIntegerDigits(12);
    EXPECT_EQ(12, cell.GetIntegerDigits());
    EXPECT_TRUE(cell.IsNegativeAllowed());

    CExtGridCellSystemCurrency money;
    money.SetValue(1.2345);
    // A CY holds the amount as an integer scaled by 10,000, so 1.2345 is 12345, -2.5 is -25000 and
    // 99.95 is 999500.
    EXPECT_EQ(12345, money.GetCurrencyValue().int64);
    money.SetValue(-2.5);
    EXPECT_EQ(-2, money.GetValueInt());
    VARIANT var;
    ::VariantInit(&var);
    money.GetVariant(var);
    EXPECT_EQ(VT_CY, var.vt);
    EXPECT_EQ(-25000, var.cyVal.int64);
    money.SetText("$99.95");
    EXPECT_EQ(999500, money.GetCurrencyValue().int64);
    // VT_CY and VT_R8 keep their value inside the VARIANT itself, so var can be filled again
    // without VariantClear.
    cell.GetVariant(var);
    EXPECT_EQ(VT_R8, var.vt);
    EXPECT_EQ(10.0, var.dblVal);

    {
        // Here the point groups and the comma starts the decimals. Parsing and display use the
        // same pair, so the text comes back as it was typed.
        PinnedLocale brazil(kLangPortugueseBrazil);
        CExtGridCellSystemNumber typed;
        typed.SetText("1.234,5");
        EXPECT_EQ(1234.5, typed.GetValue());
        EXPECT_EQ("1.234,5", SystemTextOf(typed));
    }
}

TEST(GridCellSystemNumber, AssignAndCompare)
{
    CExtGridCellSystemNumber source;
    source.SetRange(-5.0, 500.0);
    // The minus forbids negatives, which is what the copy's IsNegativeAllowed is checked for
    // below.
    source.SetIntegerDigits(-4);
    source.SetFractionDigits(3);
    source.SetValue(250.0);
    source.SetEditorSetting1(0x0000FF);
    source.SetEditorSetting6(0x00FF00);
    CExtGridCellSystemCurrency copy;
    // Assign works across the two classes and carries the range, digits, negative option and
    // editor settings with the value. A setting never made on the source, such as the second one,
    // reads -1 in the copy.
    copy.Assign(source);
    EXPECT_FALSE(copy.IsNegativeAllowed());
    EXPECT_EQ(250.0, copy.GetValue());
    EXPECT_EQ(4, copy.GetIntegerDigits());
    EXPECT_EQ(3, copy.GetFractionDigits());
    EXPECT_EQ(0x0000FF, copy.GetEditorSetting1());
    EXPECT_EQ(-1, copy.GetEditorSetting2());
    EXPECT_EQ(0x00FF00, copy.GetEditorSetting6());
    double dMinimum = 0.0, dMaximum = 0.0;
    copy.GetRange(&dMinimum, &dMaximum);
    EXPECT_EQ(-5.0, dMinimum);
    EXPECT_EQ(500.0, dMaximum);

    CExtGridCellVariant variant;
    variant.AssignDouble(12.5);
    CExtGridCellSystemNumber fromVariant;
    fromVariant.Assign(variant);
    EXPECT_EQ(12.5, fromVariant.GetValue());
    EXPECT_FALSE(fromVariant.IsUndefined());
    // A text that is no number leaves the target's earlier value in place; it does not reset it to
    // 0.
    variant.AssignString("not a number");
    fromVariant.Assign(variant);
    EXPECT_EQ(12.5, fromVariant.GetValue());

    // EXPECT_GT(0, x) asks for a negative result: 12.5 orders before 250, although one cell is a
    // number and the other a currency.
    EXPECT_GT(0, fromVariant.Compare(0, copy, 0, 0, 0));
    EXPECT_LT(0, copy.Compare(0, fromVariant, 0, 0, 0));
    fromVariant.SetValue(250.0);
    EXPECT_EQ(0, fromVariant.Compare(0, copy, 0, 0, 0));
}

TEST(GridCellSystemNumber, NumberCellsKeepTheLocaleAnswersUntilTheSettingsChange)
{
    InjectedLocale locale;
    locale.Set(LOCALE_SDECIMAL, ",");
    // The kept answers outlive a single cell, so any that an earlier test left behind must be
    // dropped before the first text is made.
    InvalidateNumberCellLocaleCache();
    CExtGridCellNumber number;
    number.AssignDouble(1.5);
    CExtGridCellSystemNumber system;
    system.SetValue(1.5);
    EXPECT_EQ("1,50", SystemTextOf(number));
    EXPECT_EQ("1,5", SystemTextOf(system));
    locale.Set(LOCALE_SDECIMAL, ";");
    EXPECT_EQ("1,50", SystemTextOf(number)); // kept
    EXPECT_EQ("1;5", SystemTextOf(system));  // the system number cell asks each time
    InvalidateNumberCellLocaleCache();
    EXPECT_EQ("1;50", SystemTextOf(number));
}
