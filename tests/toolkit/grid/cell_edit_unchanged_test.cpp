// An editor opened on a cell and closed without a change keeps the cell's
// value bit for bit, for every cell kind that holds a number or a date:
// F2 and Enter through the message loop on a real grid, and the cell's own
// commit of its editing text over generated values. The seed is printed
// with a failing value.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_hook_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/cells/grid_cell_number.h"
#include "toolkit/grid/cells/grid_cell_number_formats.h"
#include "toolkit/grid/cells/grid_cell_system_number.h"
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

} // namespace
