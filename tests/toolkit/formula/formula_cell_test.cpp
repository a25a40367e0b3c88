// The formula cell on a sheet of formula cells: a new cell, computing
// (chains, ranges, cycles cut by the context, errors shown as text, a
// formula that does not parse), the error texts, copies, typed text, the
// archive form, and blanks read from empty cells.
#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"
#include "tests/toolkit/formula/test_data_manager.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/cells/grid_cell_styles.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using CArchiveBytes = std::vector<BYTE>;

using test_support::StoredBytes;

// Reads the cell through GetText, so a cell holding an error gives its error message here rather
// than a value.
std::string CellText(const CExtGridCell& cell)
{
    CString strText;
    cell.GetText(strText);
    return std::string(strText);
}

// Rebuilds the text a cell shows for an error code. Code 3 gives "Error: 3 - Division by zero.",
// which ErrorTexts also checks as a literal.
std::string ErrorText(int nError)
{
    return "Error: " + std::to_string(nError) + " - " + std::string(FormulaErrorMessage(nError));
}

// Four columns and six rows of formula cells, no outer items.
class FormulaCellTest : public ::testing::Test
{
protected:
    // The data area is A1 to D6, so D1 is a valid position without a cell, while ZZ1 lies outside.
    FormulaCellTest() : m_manager(4, 6, 0, 0) {}

    // Positions are zero-based and the column comes first: Cell(1, 2) is B3. Asking for a cell
    // also makes it, which EmptyCellsAreBlanks relies on.
    CExtFormulaGridCell* Cell(LONG nColumn, LONG nRow)
    {
        CExtFormulaGridCell* pCell = m_manager.GetFormulaCell(nColumn, nRow);
        EXPECT_NE(nullptr, pCell);
        return pCell;
    }

    // Sets the formula and computes it, storing the result as a commit does.
    bool Commit(LONG nColumn, LONG nRow, const char* pszFormula)
    {
        CExtFormulaGridCell* pCell = Cell(nColumn, nRow);
        pCell->SetFormulaText(pszFormula);
        // Removes the flag that marks a cell as having no value yet. Setting a formula or
        // assigning a value is followed by this step throughout these tests.
        pCell->ModifyStyleEx(0, EGCSEX_UNDEFINED);
        CExtFormulaValue value;
        // A failed computation leaves its error text and code in the cell. Returning before the
        // store keeps them there for the caller to check.
        if (!pCell->ComputeValue(nColumn, nRow, value, &m_manager))
            return false;
        VARIANT var;
        ::VariantInit(&var);
        // The result travels as a variant, which may own a string (as for =A1&"x"), so it is
        // cleared once the cell has taken the value.
        value.m_cell.GetVariant(var);
        pCell->AssignVariant(var);
        ::VariantClear(&var);
        return true;
    }

    TestFormulaDataManager m_manager;
};

TEST_F(FormulaCellTest, NewCell)
{
    CRuntimeClass* pClass = RUNTIME_CLASS(CExtFormulaGridCell);
    EXPECT_STREQ("CExtFormulaGridCell", pClass->m_lpszClassName);
    // The high bit is MFC's VERSIONABLE_SCHEMA flag and the rest is schema number 1. Both belong
    // to the archive format.
    EXPECT_EQ(0x80000001u, pClass->m_wSchema);
    std::unique_ptr<CObject> pMade(pClass->CreateObject());
    ASSERT_NE(nullptr, pMade);
    EXPECT_TRUE(pMade->IsKindOf(RUNTIME_CLASS(CExtGridCellVariant)));

    CExtFormulaGridCell cell;
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    // A new cell holds a string variant, not VT_EMPTY. SysStringLen gives 0 for a null string too,
    // so either form of the empty text passes.
    EXPECT_EQ(VT_BSTR, var.vt) << "the empty text";
    EXPECT_EQ(0u, ::SysStringLen(var.bstrVal));
    ::VariantClear(&var);
    // The mask requires all three bits, 0x8000, 0x0800 and 0x0080, and ignores any other style the
    // cell has.
    EXPECT_EQ(0x8880u, cell.GetStyleEx() & 0x8880u);
    EXPECT_FALSE(cell.HasFormula());
    CString strFormula;
    EXPECT_FALSE(cell.FormulaText(strFormula, true));
    EXPECT_EQ(nullptr, cell.GetParsedFormula());
    EXPECT_EQ(nullptr, cell.GetErrorItem());
    EXPECT_EQ(0, cell.GetErrorCode());
    EXPECT_TRUE(cell.IsEmptyCell());
}

TEST_F(FormulaCellTest, ComputedValuesAndErrors)
{
    Cell(0, 0)->AssignDouble(2.0); // A1
    Cell(0, 0)->ModifyStyleEx(0, EGCSEX_UNDEFINED);
    struct Case
    {
        LONG nColumn, nRow;
        const char* pszFormula;
        bool bComputed;
        std::string strText; // shown afterwards
        int nError;
    };
    // The cases share one sheet and run in order, because later formulas read earlier ones: A2
    // gives 2 * 3 = 6, A3 then gives 7, and B4 fails with 10 because B3 failed. Moving a row can
    // change the results below it.
    const Case cases[] = {
        {0, 1, "=A1*3", true, "6", 0},              // A2
        {0, 2, "=A2+1", true, "7", 0},              // A3: a chain
        {1, 0, "=A1:A1", true, "2", 0},             // B1: a one-cell range is that cell
        {1, 1, "=A1:B2", false, ErrorText(12), 12}, // B2
        {1, 2, "=1/0", false, ErrorText(3), 3},     // B3
        {1, 3, "=B3+1", false, ErrorText(10), 10},  // B4: a failing reference
        {1, 4, "=1+", false, ErrorText(1), 1},      // B5: does not parse
        {1, 5, "  =A1&\"x\"", true, "2x", 0},       // B6: leading blanks
        {2, 0, "=D1+1", true, "1", 0},              // C1: D1 never made
        {2, 1, "=ZZ1", false, ErrorText(10), 10},   // C2: outside the data area
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszFormula);
        EXPECT_EQ(c.bComputed, Commit(c.nColumn, c.nRow, c.pszFormula));
        CExtFormulaGridCell* pCell = Cell(c.nColumn, c.nRow);
        EXPECT_EQ(c.strText, CellText(*pCell));
        EXPECT_EQ(c.nError, pCell->GetErrorCode());
        CString strEditing;
        // The editing text is the formula exactly as entered, with its leading blanks, even when
        // it failed or did not parse. CellText shows the result or the error instead.
        pCell->GetTextForEditing(strEditing);
        EXPECT_EQ(c.pszFormula, std::string(strEditing)) << "the formula stays for editing";
    }
    // An item writes itself out from the parsed tree, with its own parentheses, so =1/0 comes back
    // as =(1/0).
    EXPECT_EQ("=(1/0)", std::string(Cell(1, 2)->GetErrorItem()->GetText())) << "the node blamed";
    // The pointers are equal: the error item is a node of the cell's own parsed tree, not a copy
    // of it.
    EXPECT_EQ(Cell(1, 1)->GetParsedFormula(), Cell(1, 1)->GetErrorItem()) << "a range result blames the root";
    // A formula that does not parse leaves no tree, although its text stays in the cell.
    EXPECT_EQ(nullptr, Cell(1, 4)->GetParsedFormula());
    CExtGridCell* pD1 = nullptr;
    // C1 has read D1 as a blank, giving 0 + 1 = 1. The two false flags ask for the cell without
    // making it, so the call succeeds with a null pointer.
    EXPECT_TRUE(m_manager.GetCell(3, 0, pD1, nullptr, false, false));
    EXPECT_EQ(nullptr, pD1) << "reading never makes a cell";
}

TEST_F(FormulaCellTest, CyclesAreCutByTheContext)
{
    Cell(0, 0)->SetFormulaText("=B1+1"); // A1
    Cell(1, 0)->SetFormulaText("=A1+1"); // B1
    // Assigning a value leaves the formula in place. This 10 ends the loop: B1 becomes 10 + 1 =
    // 11, then A1 becomes 11 + 1 = 12.
    Cell(0, 0)->AssignDouble(10.0);      // A1's last result
    CExtFormulaCellMap context;
    CExtFormulaValue value;
    // A1 enters the context, computes B1, which reads A1's last result.
    ASSERT_TRUE(Cell(0, 0)->ComputeValue(context, 0, 0, value, &m_manager));
    VARIANT var;
    ::VariantInit(&var);
    value.m_cell.GetVariant(var);
    // An assertion, not an expectation, because dblVal means something only when the variant holds
    // a VT_R8.
    ASSERT_EQ(VT_R8, var.vt);
    EXPECT_EQ(12.0, var.dblVal);
    // A1 and B1 are both still in the map after the call; a cell is not taken out when its
    // computation ends.
    EXPECT_EQ(2, context.GetCount());
    ::VariantClear(&var);
    Cell(0, 0)->GetVariant(var);
    // ComputeValue hands the result back through its argument, and storing it is left to the
    // caller, as Commit does. Otherwise A1 would now hold 12.
    EXPECT_EQ(10.0, var.dblVal) << "the value is not stored here";
    ::VariantClear(&var);

    // This overload takes no map from the caller. Only success is checked: a cell reading itself
    // is not an error.
    Cell(2, 0)->SetFormulaText("=C1+1"); // C1 reads itself: its own last value
    EXPECT_TRUE(Cell(2, 0)->ComputeValue(2, 0, value, &m_manager));
}

TEST_F(FormulaCellTest, ErrorTexts)
{
    CExtFormulaGridCell* pCell = Cell(1, 2);
    pCell->SetError(3);
    EXPECT_EQ("Error: 3 - Division by zero.", CellText(*pCell));
    // Assigning a text replaces what the cell shows but not its error code, which is still 3. The
    // next SetError(3) therefore finds nothing to change.
    pCell->AssignString("replaced");
    pCell->SetError(3);
    EXPECT_EQ("replaced", CellText(*pCell)) << "the code shown already changes nothing";
    // Code 0 removes the error, and the shown text with it, even though that text was assigned by
    // hand.
    pCell->SetError(0);
    EXPECT_EQ("", CellText(*pCell));
    EXPECT_EQ(0, pCell->GetErrorCode());

    // The point is column, then row, so (1, 2) is named B3. The code becomes 10, the same one a
    // formula gets when a cell it reads has failed.
    pCell->SetErrorInCell(&m_manager, CPoint(1, 2));
    EXPECT_EQ("Error: error in B3", CellText(*pCell));
    EXPECT_EQ(10, pCell->GetErrorCode());
    pCell->SetCrossReferenceError(&m_manager, CPoint(0, 0), CPoint(1, 0));
    EXPECT_EQ("Error: cross reference between A1 and B1", CellText(*pCell));
}

TEST_F(FormulaCellTest, CopiesTypedTextAndParsing)
{
    CExtFormulaGridCell* pSource = Cell(0, 0);
    ASSERT_TRUE(Commit(0, 0, "=1+2"));
    ASSERT_NE(nullptr, pSource->GetParsedFormula());
    // Clone returns a new object that the caller owns. The cast below gives null if the copy is
    // not a formula cell.
    std::unique_ptr<CExtGridCell> pClone(pSource->Clone());
    CExtFormulaGridCell* pCopy = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pClone.get());
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ("=1+2", std::string(pCopy->GetFormulaText()));
    EXPECT_EQ(nullptr, pCopy->GetParsedFormula()) << "a copy parses again";
    // The value is copied along with the formula, so the copy shows 3 without being computed.
    EXPECT_EQ("3", CellText(*pCopy));

    CExtGridCellVariant plain;
    plain.AssignDouble(4.0);
    pCopy->Assign(plain);
    EXPECT_FALSE(pCopy->HasFormula()) << "a cell of another class brings no formula";
    EXPECT_EQ("4", CellText(*pCopy));

    // A typed text that does not begin with = takes away both the formula and its parsed tree, and
    // becomes the value.
    pSource->SetTextWithContext("typed", true, nullptr);
    EXPECT_FALSE(pSource->HasFormula());
    EXPECT_EQ(nullptr, pSource->GetParsedFormula());
    EXPECT_EQ("typed", CellText(*pSource));

    CExtFormulaGridCell number;
    number.AssignDouble(1.0);
    // Any text whose first character after white space is = is accepted, even one that could not
    // be parsed as a formula. Other texts must convert to the number type the cell holds.
    EXPECT_EQ(S_OK, number.ParseText(" \t\r\n=whatever("));
    EXPECT_NE(S_OK, number.ParseText("abc")) << "other texts convert to the value's type";
    EXPECT_EQ(S_OK, number.ParseText("12"));

    CExtFormulaGridCell cell;
    EXPECT_TRUE(cell.IsEmptyCell()) << "no value yet";
    cell.ModifyStyleEx(0, EGCSEX_UNDEFINED);
    EXPECT_TRUE(cell.IsEmptyCell()) << "the empty text";
    cell.SetFormulaText("=1");
    EXPECT_FALSE(cell.IsEmptyCell());
    // Each check isolates one reason for not being empty: the formula goes before the text is set,
    // and the text goes before the cell is joined.
    cell.SetFormulaText("");
    cell.AssignString("x");
    EXPECT_FALSE(cell.IsEmptyCell());
    cell.AssignString("");
    cell.SetJoin(2, 1);
    EXPECT_FALSE(cell.IsEmptyCell()) << "a joined cell";
}

TEST_F(FormulaCellTest, ArchiveForm)
{
    CExtFormulaGridCell* pCell = Cell(0, 0);
    ASSERT_TRUE(Commit(0, 0, "=A2+1"));
    // The qualified call writes only the base class's part. The expected bytes are built on it, so
    // this test does not depend on how a variant is stored.
    const CArchiveBytes variantPart = StoredBytes([pCell](CArchive& ar) { pCell->CExtGridCellVariant::Serialize(ar); });
    const CArchiveBytes whole = StoredBytes([pCell](CArchive& ar) { pCell->Serialize(ar); });
    CArchiveBytes expected = variantPart;
    // Four bytes of flag word, low byte first, then MFC's string form: a length byte of 5 and the
    // five characters of =A2+1.
    for (BYTE b : std::vector<BYTE>{1, 0, 0, 0, 5, '=', 'A', '2', '+', '1'})
        expected.push_back(b);
    EXPECT_EQ(expected, whole) << "the variant form, the flag word 1 and the formula";

    CExtFormulaGridCell plain;
    plain.AssignDouble(7.0);
    const CArchiveBytes plainVariant =
        StoredBytes([&plain](CArchive& ar) { plain.CExtGridCellVariant::Serialize(ar); });
    CArchiveBytes plainExpected = plainVariant;
    // Without a formula the flag word is 0 and nothing follows it, not even an empty string.
    for (BYTE b : std::vector<BYTE>{0, 0, 0, 0})
        plainExpected.push_back(b);
    EXPECT_EQ(plainExpected, StoredBytes([&plain](CArchive& ar) { plain.Serialize(ar); }));

    CArchiveBytes bytes = whole;
    // The file works directly on the vector's memory, so bytes must outlive it. The copy is needed
    // because whole is const and CMemFile takes a writable pointer.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CExtFormulaGridCell loaded;
    {
        // The inner scope destroys the archive while its file still exists.
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ("=A2+1", std::string(loaded.GetFormulaText()));
    EXPECT_EQ(nullptr, loaded.GetParsedFormula()) << "parsed again when next computed";
    EXPECT_EQ("1", CellText(loaded)) << "the value shown is the stored one";
}

TEST_F(FormulaCellTest, EmptyCellsAreBlanks)
{
    // Called only for its effect of making the cell. A2 then exists but has no value, unlike D1 in
    // ComputedValuesAndErrors, which has no cell.
    Cell(0, 1); // A2: a cell made but never given a value
    const struct
    {
        const char* pszFormula;
        const char* pszText;
    } cases[] = {
        {"=A2+1", "1"}, {"=-A2", "0"}, {"=A2&\"x\"", "x"}, {"=A2", "0"}, // a formula reading a blank gives 0
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszFormula);
        EXPECT_TRUE(Commit(2, 2, c.pszFormula));
        EXPECT_EQ(0, Cell(2, 2)->GetErrorCode());
        EXPECT_EQ(c.pszText, CellText(*Cell(2, 2)));
    }
    CExtFormulaValue value;
    // The first = starts the formula and the second compares, so the blank equals 0 and the result
    // is a boolean.
    Cell(2, 3)->SetFormulaText("=A2=0");
    ASSERT_TRUE(Cell(2, 3)->ComputeValue(2, 3, value, &m_manager));
    VARIANT var;
    ::VariantInit(&var);
    value.m_cell.GetVariant(var);
    EXPECT_EQ(VT_BOOL, var.vt);
    // VARIANT_TRUE is -1, so a boolean is compared with the constant and not with 1.
    EXPECT_EQ(VARIANT_TRUE, var.boolVal);
}

} // namespace

namespace {

// An edit opened on a cell and closed without a change (the editor's text
// entered again, as Enter after F2 enters it) keeps what the cell held, of
// every kind: numbers of any number of digits (a number's shown text has
// 15), dates and times, booleans, texts, formulas. Generated from a fixed
// seed; the value's description names the failing one.
TEST_F(FormulaCellTest, AnEditOpenedAndClosedKeepsEveryKindOfValue)
{
    std::mt19937_64 rng(216);
    std::vector<VARIANT> values;
    // Numbers, dates and booleans own no memory, so these variants can be copied into the vector
    // by value and need no clearing.
    const auto number = [&values](double d) {
        VARIANT var;
        ::VariantInit(&var);
        var.vt = VT_R8;
        var.dblVal = d;
        values.push_back(var);
    };
    // Values that 15 digits cannot hold, such as 0.1 + 0.2 = 0.30000000000000004, and ones near
    // both ends of the range; 5e-324 is the smallest positive double.
    number(123456789012345678.0);
    number(0.12345678901234567);
    number(0.1 + 0.2);
    number(-1234.5);
    number(1e300);
    number(5e-324);
    for (int i = 0; i < 600; ++i)
    {
        // Any bits of a finite double, and decimal numbers of 1 to 17 digits.
        const unsigned long long nBits = rng();
        double d = 0.0;
        std::memcpy(&d, &nBits, sizeof d);
        // Random bits can also form an infinity or a NaN. These are left out, and a NaN would not
        // even compare equal to itself.
        if (std::isfinite(d))
            number(d);
        const int nDigits = 1 + static_cast<int>(rng() % 17);
        double dDecimal = static_cast<double>(rng() % 10);
        for (int k = 1; k < nDigits; ++k)
            dDecimal = dDecimal * 10.0 + static_cast<double>(rng() % 10);
        // The power of ten runs from -20 to 19.
        number((rng() % 2 ? -1.0 : 1.0) * dDecimal * std::pow(10.0, static_cast<int>(rng() % 40) - 20));
    }
    for (int i = 0; i < 100; ++i)
    {
        VARIANT var;
        ::VariantInit(&var);
        var.vt = VT_DATE;
        const int nSeconds = static_cast<int>(rng() % 86400);
        // Whole days count as 1 and the time is a fraction, so 64800 seconds add 0.75, or 18:00.
        // Every third value has day 0 and is a time alone.
        var.date = static_cast<double>(1 + rng() % 80000) * (i % 3 != 0 ? 1 : 0) + nSeconds / 86400.0;
        values.push_back(var);
    }
    for (int i = 0; i < 2; ++i)
    {
        VARIANT var;
        ::VariantInit(&var);
        var.vt = VT_BOOL;
        var.boolVal = i ? VARIANT_TRUE : VARIANT_FALSE;
        values.push_back(var);
    }
    for (const VARIANT& value : values)
    {
        CExtFormulaGridCell* pCell = Cell(1, 1);
        pCell->AssignVariant(value);
        pCell->ModifyStyleEx(0, EGCSEX_UNDEFINED);
        CString strEdit;
        pCell->GetTextForEditing(strEdit);
        // The editor's text goes back unchanged. TypeEnteredValue takes no arguments and works on
        // what the cell now holds, so it must come second.
        pCell->StoreEnteredText(&m_manager, 1, 1, strEdit);
        pCell->TypeEnteredValue();
        VARIANT held;
        ::VariantInit(&held);
        pCell->GetVariant(held);
        char szValue[64] = {};
        // A date is also a double in the variant's union, so dblVal reads it too. Seventeen digits
        // tell any two doubles apart.
        std::snprintf(szValue, sizeof szValue, "type %d, %.17g", static_cast<int>(value.vt), value.dblVal);
        EXPECT_EQ(value.vt, held.vt) << szValue << " edited as \"" << LPCTSTR(strEdit) << "\"";
        if (value.vt == VT_BOOL)
        {
            // A boolean fills only two bytes of the union, so dblVal must not be compared for it.
            EXPECT_EQ(value.boolVal, held.boolVal) << szValue;
        }
        else if (held.vt == value.vt)
        {
            EXPECT_EQ(value.dblVal, held.dblVal) << szValue << " edited as \"" << LPCTSTR(strEdit) << "\"";
        }
        ::VariantClear(&held);
    }
    // Texts and formulas keep their text.
    for (const char* pszText : {"abc", "1,2", " 12 ", "=1+1", "=A1*2", "TRUE "})
    {
        CExtFormulaGridCell* pCell = Cell(1, 1);
        // The first entry settles what the cell makes of the text, and the second must change
        // nothing. The comparison is with that first state, not with pszText.
        pCell->StoreEnteredText(&m_manager, 1, 1, pszText);
        pCell->TypeEnteredValue();
        CString strBefore;
        pCell->GetTextForEditing(strBefore);
        VARIANT before;
        ::VariantInit(&before);
        pCell->GetVariant(before);
        pCell->StoreEnteredText(&m_manager, 1, 1, strBefore);
        pCell->TypeEnteredValue();
        CString strAfter;
        pCell->GetTextForEditing(strAfter);
        VARIANT after;
        ::VariantInit(&after);
        pCell->GetVariant(after);
        EXPECT_EQ(std::string(LPCTSTR(strBefore)), std::string(LPCTSTR(strAfter))) << pszText;
        EXPECT_EQ(before.vt, after.vt) << pszText;
        ::VariantClear(&before);
        ::VariantClear(&after);
    }
}

} // namespace
