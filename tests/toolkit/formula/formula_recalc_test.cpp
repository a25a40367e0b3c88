// Recalculation: dependents and precedents, the order of computation, cycles
// and the formulas reading them, the readers' index against a full scan, and
// sheets large enough that anything quadratic or recursive per cell shows.
#include <gtest/gtest.h>

#include "tests/toolkit/formula/test_data_manager.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/range_set.h"

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A formula cell that counts its computations.
class CountedFormulaCell : public CExtFormulaGridCell
{
    // Gives the class the MFC runtime information that RUNTIME_CLASS and STATIC_DOWNCAST rely on
    // in the sheet below.
    DECLARE_DYNCREATE(CountedFormulaCell)
public:
    // The default argument also makes this the default constructor, which dynamic creation needs.
    explicit CountedFormulaCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtFormulaGridCell(pDataProvider) {}
    // The provider makes cells by cloning one of the class.
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    using CExtFormulaGridCell::ComputeValue;
    // The count goes up before the base class computes, so a computation that fails is counted as
    // well. The using declaration above keeps the overloads of the base visible, which this
    // override would otherwise hide.
    bool ComputeValue(CExtFormulaCellMap& context, LONG nColumn, LONG nRow, CExtFormulaValue& value,
                      CExtFormulaDataManager* pDataManager) override
    {
        ++m_nComputations;
        return CExtFormulaGridCell::ComputeValue(context, nColumn, nRow, value, pDataManager);
    }
    // Goes up with each computation until a test sets it back to zero, so a test clears it before
    // the pass it wants to measure.
    LONG m_nComputations = 0;
};
IMPLEMENT_DYNCREATE(CountedFormulaCell, CExtFormulaGridCell)

// A sheet of counted formula cells past one outer column and row.
class RecalcSheet
{
public:
    RecalcSheet(LONG nColumns, LONG nRows) : m_manager(nColumns + 1, nRows + 1, 1, 1) {}

    // Columns and rows count from zero inside the outer ones, so (0, 0) is A1 and (2, 1) is C2.
    // Asking for the counting class here is what makes the downcast valid.
    CountedFormulaCell* Cell(LONG nColumn, LONG nRow)
    {
        CExtGridCell* pCell = nullptr;
        EXPECT_TRUE(m_manager.GetCell(nColumn, nRow, pCell, RUNTIME_CLASS(CountedFormulaCell), true, true));
        return STATIC_DOWNCAST(CountedFormulaCell, pCell);
    }

    // As a committed edit does: indexed, computed alone, stored, then its
    // dependents.
    void Enter(LONG nColumn, LONG nRow, const char* pszFormula)
    {
        CountedFormulaCell* pCell = Cell(nColumn, nRow);
        pCell->SetFormulaText(pszFormula);
        // The index must know the new references before the dependents are collected; otherwise a
        // cycle that this formula closes would be missed.
        m_manager.UpdateFormulaCell(nColumn, nRow, pCell);
        CExtFormulaCellMap context;
        CExtFormulaValue value;
        // Stored only on success. After a failure the error that the cell shows stays in place,
        // and the tests read it with Text.
        if (pCell->ComputeValue(context, nColumn, nRow, value, &m_manager))
            Store(pCell, value);
        // Uses the same context as the computation above, so that the pass knows what has been
        // done already.
        m_manager.RecalculateDependents(context, nColumn, nRow, false);
    }

    // Indexed and parsed, not computed (as a loaded sheet).
    void Place(LONG nColumn, LONG nRow, const char* pszFormula)
    {
        CountedFormulaCell* pCell = Cell(nColumn, nRow);
        pCell->SetFormulaText(pszFormula);
        m_manager.UpdateFormulaCell(nColumn, nRow, pCell);
        // Parsing makes the references known. The cell has no computed value until some pass
        // reaches it.
        EXPECT_TRUE(pCell->Parse(&m_manager)) << pszFormula;
    }

    // A plain number: out of the index, then its dependents recalculated.
    bool SetNumber(LONG nColumn, LONG nRow, double dValue)
    {
        CountedFormulaCell* pCell = Cell(nColumn, nRow);
        // The formula goes first, then the index entry, then the number is stored, and the
        // dependents come last because they read the new number. The result is false when one of
        // them fails to compute.
        pCell->SetFormulaText("");
        m_manager.UpdateFormulaCell(nColumn, nRow, nullptr);
        pCell->AssignDouble(dValue);
        CExtFormulaCellMap context;
        return m_manager.RecalculateDependents(context, nColumn, nRow, false);
    }

    // Carries the value over as a VARIANT, which is cleared afterwards because it may own a
    // string.
    static void Store(CExtFormulaGridCell* pCell, const CExtFormulaValue& value)
    {
        VARIANT var;
        ::VariantInit(&var);
        value.m_cell.GetVariant(var);
        pCell->AssignVariant(var);
        ::VariantClear(&var);
    }

    // The text as displayed, which for a failed formula is its error message.
    std::string Text(LONG nColumn, LONG nRow)
    {
        CString strText;
        Cell(nColumn, nRow)->GetText(strText);
        return std::string(strText);
    }

    // Gives -1 for whatever is neither a double nor a 32-bit integer, such as a text or an error,
    // so -1 is no useful expected result in a test.
    double Number(LONG nColumn, LONG nRow)
    {
        VARIANT var;
        ::VariantInit(&var);
        Cell(nColumn, nRow)->GetVariant(var);
        double dValue = -1.0;
        if (var.vt == VT_R8)
            dValue = var.dblVal;
        else if (var.vt == VT_I4)
            dValue = var.lVal;
        ::VariantClear(&var);
        return dValue;
    }

    // Joins the cell names of a map with commas. The set puts them in order, because a hash map's
    // own order is not defined; the order is that of texts, so A10 comes before A2.
    std::string Names(const CExtFormulaCellMap& mapCells)
    {
        std::set<std::string> setNames;
        POSITION pos = mapCells.GetStartPosition();
        while (pos != nullptr)
        {
            ULONGLONG nKey = 0;
            CExtFormulaGridCell* pCell = nullptr;
            mapCells.GetNextAssoc(pos, nKey, pCell);
            setNames.insert(
                std::string(m_manager.GetAlphabet()->FormatCell(FormulaCellKeyColumn(nKey), FormulaCellKeyRow(nKey))));
        }
        std::string strResult;
        for (const std::string& strName : setNames)
            strResult += (strResult.empty() ? "" : ",") + strName;
        return strResult;
    }

    TestFormulaDataManager m_manager;
};

TEST(FormulaRecalc, ChangingACellRecomputesItsDependentsInOrder)
{
    RecalcSheet sheet(5, 5);
    sheet.SetNumber(0, 0, 0.0);
    sheet.Enter(1, 0, "=A1+1");
    sheet.Enter(2, 0, "=B1*2");
    EXPECT_EQ(sheet.Number(2, 0), 2.0);

    CExtFormulaCellMap mapDependents, mapDone;
    // The first flag includes the position itself if it reads itself, the second follows
    // dependents of dependents, and the third keeps what the map already holds.
    sheet.m_manager.CollectDependents(0, 0, true, mapDependents, true, false);
    EXPECT_EQ(sheet.Names(mapDependents), "B1,C1");
    // With the last flag false, the B1 and C1 of the call before are dropped, so the map can be
    // used again.
    sheet.m_manager.CollectDependents(0, 0, true, mapDependents, false, false);
    EXPECT_EQ(sheet.Names(mapDependents), "B1") << "direct dependents only";
    // C1 reads B1 alone; A1, which it depends on through B1, is not listed.
    sheet.m_manager.CollectPrecedents(2, 0, mapDependents);
    EXPECT_EQ(sheet.Names(mapDependents), "B1");

    // Filled again because the ordering below empties this map, moving its cells to the done map
    // as it lists them.
    sheet.m_manager.CollectDependents(0, 0, true, mapDependents, true, false);
    CList<ULONGLONG, ULONGLONG> listOrder;
    sheet.m_manager.OrderForRecalculation(mapDependents, mapDone, listOrder);
    ASSERT_EQ(listOrder.GetCount(), 2);
    // B1 comes before C1, which reads it; the other way round C1 would be computed from the old
    // value.
    EXPECT_EQ(listOrder.GetHead(), FormulaCellKey(1, 0));
    EXPECT_EQ(listOrder.GetTail(), FormulaCellKey(2, 0));
    EXPECT_TRUE(mapDependents.IsEmpty());
    EXPECT_EQ(sheet.Names(mapDone), "B1,C1");

    EXPECT_TRUE(sheet.SetNumber(0, 0, 1.0));
    // With 1 in A1, B1 is 1+1 = 2 and C1 is 2*2 = 4.
    EXPECT_EQ(sheet.Number(1, 0), 2.0);
    EXPECT_EQ(sheet.Number(2, 0), 4.0);

    // Plain text in B1 takes C1 out of A1's dependents.
    CountedFormulaCell* pB1 = sheet.Cell(1, 0);
    pB1->SetFormulaText("");
    sheet.m_manager.UpdateFormulaCell(1, 0, nullptr);
    pB1->AssignString("text");
    sheet.m_manager.CollectDependents(0, 0, true, mapDependents, true, false);
    EXPECT_EQ(sheet.Names(mapDependents), "");
}

TEST(FormulaRecalc, EveryDependentIsComputedOnceAndFailuresDoNotStopTheOthers)
{
    // A diamond: B1 and C1 read A1, D1 reads both; E1 divides by A1.
    RecalcSheet sheet(6, 2);
    sheet.SetNumber(0, 0, 1.0);
    sheet.Enter(1, 0, "=A1+1");
    sheet.Enter(2, 0, "=A1*3");
    sheet.Enter(3, 0, "=B1+C1");
    sheet.Enter(4, 0, "=1/A1");
    sheet.Enter(5, 0, "=D1+E1");
    // Entering the formulas computed them already, so the counts start again from zero here.
    for (LONG nColumn = 1; nColumn <= 5; ++nColumn)
        sheet.Cell(nColumn, 0)->m_nComputations = 0;

    EXPECT_FALSE(sheet.SetNumber(0, 0, 0.0)) << "E1 divides by zero";
    // D1 is reached through both B1 and C1 and must still be computed once. F1 counts too,
    // although E1, which it reads, has failed.
    for (LONG nColumn = 1; nColumn <= 5; ++nColumn)
        EXPECT_EQ(sheet.Cell(nColumn, 0)->m_nComputations, 1) << nColumn;
    // B1 is 0+1 and C1 is 0*3, so D1 is 1 in spite of the failure beside it.
    EXPECT_EQ(sheet.Number(3, 0), 1.0);
    EXPECT_EQ(sheet.Text(4, 0), "Error: 3 - Division by zero.");

    EXPECT_TRUE(sheet.SetNumber(0, 0, 2.0));
    EXPECT_EQ(sheet.Text(4, 0), "0.5") << "the error display is cleared";
    // With 2 in A1, B1 is 3, C1 is 6 and D1 is 9; E1 is 0.5, and F1 adds up to 9.5.
    EXPECT_EQ(sheet.Number(5, 0), 9.5);
}

TEST(FormulaRecalc, CyclesAndTheirReaders)
{
    // Each group of formulas has its own row, apart from the two readers, which share row 1 with
    // the cycle they read.
    RecalcSheet sheet(6, 6);
    // Two cells, each naming itself first.
    sheet.Enter(0, 0, "=B1");
    sheet.Enter(1, 0, "=A1");
    // A1 was entered while B1 was still empty. Its error appears when B1 closes the cycle, through
    // the recalculation of B1's dependents.
    EXPECT_EQ(sheet.Text(0, 0), "Error: cross reference between A1 and B1");
    EXPECT_EQ(sheet.Text(1, 0), "Error: cross reference between B1 and A1");
    // A self-reference names itself twice.
    sheet.Enter(0, 1, "=A2+1");
    EXPECT_EQ(sheet.Text(0, 1), "Error: cross reference between A2 and A2");
    // Three cells, each naming the member it reads.
    sheet.Enter(0, 2, "=C3");
    sheet.Enter(1, 2, "=A3");
    sheet.Enter(2, 2, "=B3");
    EXPECT_EQ(sheet.Text(0, 2), "Error: cross reference between A3 and C3");
    EXPECT_EQ(sheet.Text(1, 2), "Error: cross reference between B3 and A3");
    EXPECT_EQ(sheet.Text(2, 2), "Error: cross reference between C3 and B3");
    // Cells reading a member, directly or not.
    sheet.Enter(2, 0, "=A1+1");
    sheet.Enter(3, 0, "=C1*2");
    EXPECT_EQ(sheet.Text(2, 0), "Error: error in A1");
    // D1 names A1, the member of the cycle, and not C1, the cell it reads.
    EXPECT_EQ(sheet.Text(3, 0), "Error: error in A1");

    CExtFormulaPairMap mapPairs;
    // Started from C3, the search gives the whole cycle: one entry for each member, with the cell
    // it reads as the partner, so A3 leads to C3.
    sheet.m_manager.FindCrossReferences(2, 2, mapPairs);
    EXPECT_EQ(mapPairs.GetCount(), 3);
    ULONGLONG nPartner = 0;
    EXPECT_TRUE(mapPairs.Lookup(FormulaCellKey(0, 2), nPartner));
    EXPECT_EQ(nPartner, FormulaCellKey(2, 2));

    // Broken cycles compute again.
    sheet.SetNumber(1, 0, 5.0);
    // B1 is now a plain 5, so A1 is 5, C1 is 5+1 = 6 and D1 is 6*2 = 12.
    EXPECT_EQ(sheet.Number(0, 0), 5.0);
    EXPECT_EQ(sheet.Number(2, 0), 6.0);
    EXPECT_EQ(sheet.Number(3, 0), 12.0);
    sheet.Enter(0, 2, "=7");
    // One formula without references is enough to open the cycle of three: B3 reads A3, and C3
    // reads B3.
    EXPECT_EQ(sheet.Number(1, 2), 7.0);
    EXPECT_EQ(sheet.Number(2, 2), 7.0);
    sheet.Enter(0, 1, "=3");
    EXPECT_EQ(sheet.Number(0, 1), 3.0);
}

// Cycles behind a recalculated position, however the pass meets them: closed
// below it, with a member in the context already (the order then never
// walks through that member), through the position itself, and a
// self-reference; formulas reading a member show it.
TEST(FormulaRecalc, CyclesBehindThePositionAreFoundHoweverThePassMeetsThem)
{
    struct Case
    {
        const char* pszCase;
        const char* apszFormulas[4]; // A1..D1, null: the number 1 (A1) or nothing
        LONG nInContext;             // the column of a cell in the context beforehand, or -1
        const char* apszTexts[4];    // expected, null: not checked
    };
    // The first two cases have the same formulas and must end in the same texts, whether or not C1
    // is in the context. In the case without a cycle, B1 is 1+1 = 2, C1 is 4 and D1 is 4+2 = 6.
    const Case aCases[] = {
        {"below",
         {nullptr, "=A1+C1", "=B1", "=C1*2"},
         -1,
         {nullptr, "Error: cross reference between B1 and C1", "Error: cross reference between C1 and B1",
          "Error: error in C1"}},
        {"member in the context",
         {nullptr, "=A1+C1", "=B1", "=C1*2"},
         2,
         {nullptr, "Error: cross reference between B1 and C1", "Error: cross reference between C1 and B1",
          "Error: error in C1"}},
        {"through the position",
         {"=C1+1", "=A1", "=B1", "=B1*2"},
         -1,
         {"Error: cross reference between A1 and C1", "Error: cross reference between B1 and A1",
          "Error: cross reference between C1 and B1", "Error: error in B1"}},
        {"self-reference",
         {nullptr, "=A1+B1", "=B1", nullptr},
         -1,
         {nullptr, "Error: cross reference between B1 and B1", "Error: error in B1", nullptr}},
        {"no cycle", {nullptr, "=A1+1", "=B1*2", "=C1+B1"}, -1, {nullptr, "2", "4", "6"}},
    };
    for (const Case& test : aCases)
    {
        RecalcSheet sheet(4, 1);
        // The number is set first; in the case through the position, a formula then takes its
        // place in A1.
        sheet.Cell(0, 0)->AssignDouble(1.0);
        for (LONG nColumn = 0; nColumn < 4; ++nColumn)
            if (test.apszFormulas[nColumn] != nullptr)
                sheet.Place(nColumn, 0, test.apszFormulas[nColumn]);
        CExtFormulaCellMap context;
        // A cell in the context counts as handled already, so the order leaves it out.
        if (test.nInContext >= 0)
            context[FormulaCellKey(test.nInContext, 0)] = sheet.Cell(test.nInContext, 0);
        sheet.m_manager.RecalculateDependents(context, 0, 0, false);
        for (LONG nColumn = 0; nColumn < 4; ++nColumn)
            if (test.apszTexts[nColumn] != nullptr)
            {
                EXPECT_EQ(sheet.Text(nColumn, 0), test.apszTexts[nColumn]) << test.pszCase << ", column " << nColumn;
            }
    }
}

// The dependents as a full scan finds them, rescanning every formula for
// every cell visited.
void ScanDependents(TestFormulaDataManager& manager, ULONGLONG nPosition, bool bIncludeSelf, bool bRecursive,
                    std::set<ULONGLONG>& setResult)
{
    const CPoint ptPosition(FormulaCellKeyColumn(nPosition), FormulaCellKeyRow(nPosition));
    POSITION pos = manager.FormulaCells().GetStartPosition();
    while (pos != nullptr)
    {
        ULONGLONG nKey = 0;
        CExtFormulaGridCell* pCell = nullptr;
        manager.FormulaCells().GetNextAssoc(pos, nKey, pCell);
        // A cell already in the result is not visited again, which ends the recursion on cycles
        // and also leaves kept entries unexplored.
        if ((nKey == nPosition && !bIncludeSelf) || setResult.count(nKey) != 0)
            continue;
        CExtGridRangeSet setReferences;
        // Asks the formula itself for its references and does not use the readers' index, so the
        // two results are independent.
        pCell->GetReferencedRanges(&manager, setReferences);
        if (!setReferences.ContainsCell(ptPosition))
            continue;
        setResult.insert(nKey);
        // The flag is false because this cell has been inserted already. The first position can
        // still enter the result through a cycle: if A1 and B1 read each other, a scan from A1
        // finds B1, and the scan from B1 finds A1.
        if (bRecursive)
            ScanDependents(manager, nKey, false, true, setResult);
    }
}

// Takes the keys alone, so that the cell pointers, which may be null for kept entries, do not
// matter in the comparison.
std::set<ULONGLONG> KeysOf(const CExtFormulaCellMap& mapCells)
{
    std::set<ULONGLONG> setKeys;
    POSITION pos = mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        ULONGLONG nKey = 0;
        CExtFormulaGridCell* pCell = nullptr;
        mapCells.GetNextAssoc(pos, nKey, pCell);
        setKeys.insert(nKey);
    }
    return setKeys;
}

// Random edits change a small sheet through the operations that affect the index; after every
// tenth, the index is compared with the scan for each cell and each mix of flags.
TEST(FormulaRecalc, TheIndexAgreesWithAFullScan)
{
    constexpr LONG kSize = 6;
    // Small on purpose of the test: with 36 cells, random references often meet, so chains and
    // cycles are frequent.
    RecalcSheet sheet(kSize, kSize);
    std::mt19937 random(138);
    auto pick = [&](LONG nCount) { return static_cast<LONG>(random() % static_cast<unsigned>(nCount)); };
    auto name = [&](LONG nColumn, LONG nRow) {
        return std::string(sheet.m_manager.GetAlphabet()->FormatCell(nColumn, nRow));
    };
    const char* const apszNames[] = {"Left", "Top"};
    for (int nStep = 0; nStep < 400; ++nStep)
    {
        const LONG nColumn = pick(kSize), nRow = pick(kSize);
        switch (pick(8))
        {
        case 0:
        case 1:
        {
            std::string strFormula = "=" + name(pick(kSize), pick(kSize)) + "+" + name(pick(kSize), pick(kSize));
            if (pick(3) == 0)
                strFormula += "+SUM(" + name(pick(kSize), pick(kSize)) + ":" + name(pick(kSize), pick(kSize)) + ")";
            if (pick(3) == 0)
                strFormula += std::string("*") + apszNames[pick(2)];
            CountedFormulaCell* pCell = sheet.Cell(nColumn, nRow);
            pCell->SetFormulaText(strFormula.c_str());
            sheet.m_manager.UpdateFormulaCell(nColumn, nRow, pCell);
            // One formula in four is indexed without being parsed here, so the index also has to
            // answer for those.
            if (pick(4) != 0)
                pCell->Parse(&sheet.m_manager);
            break;
        }
        case 2:
        {
            CountedFormulaCell* pCell = sheet.Cell(nColumn, nRow);
            pCell->SetFormulaText("");
            sheet.m_manager.UpdateFormulaCell(nColumn, nRow, nullptr);
            break;
        }
        case 3:
            // The offsets are -1, 0 or 1 in each direction. A formula that did shift is parsed
            // again in half of the cases and otherwise left as the shift made it.
            if (sheet.Cell(nColumn, nRow)->ShiftFormula(&sheet.m_manager, pick(3) - 1, pick(3) - 1, nullptr) &&
                pick(2) == 0)
                sheet.Cell(nColumn, nRow)->Parse(&sheet.m_manager);
            break;
        case 4:
        {
            CExtGridRangeSet setNamed(CRect(pick(kSize), pick(kSize), pick(kSize), pick(kSize)));
            // Formulas that use the name get other references without being edited themselves, and
            // the index has to notice.
            sheet.m_manager.SetNamedRange(apszNames[pick(2)], &setNamed, true);
            break;
        }
        case 5:
            if (pick(3) == 0)
                sheet.m_manager.RemoveNamedRange(apszNames[pick(2)]);
            else
                sheet.m_manager.RemoveFormulaCell(nColumn, nRow);
            break;
        case 6:
            sheet.m_manager.RemoveFormulaCellsInRanges(
                CExtGridRangeSet(CRect(nColumn, nRow, nColumn + pick(2), nRow + pick(2))));
            break;
        default:
            sheet.Cell(nColumn, nRow)->Parse(&sheet.m_manager);
            break;
        }
        // The full scan is slow, so it runs after every tenth step: 40 times, with 36 cells and 8
        // modes each.
        if (nStep % 10 != 9)
            continue;
        for (LONG nY = 0; nY < kSize; ++nY)
            for (LONG nX = 0; nX < kSize; ++nX)
                for (int nMode = 0; nMode < 8; ++nMode)
                {
                    // With bKeepResult, a position already in the result is
                    // kept and not walked through.
                    const bool bIncludeSelf = (nMode & 1) != 0, bRecursive = (nMode & 2) != 0,
                               bKeepResult = (nMode & 4) != 0;
                    std::set<ULONGLONG> setExpected;
                    CExtFormulaCellMap mapDependents;
                    if (bKeepResult)
                    {
                        // The same random key goes into both results beforehand. It need not
                        // belong to a formula.
                        const ULONGLONG nKept = FormulaCellKey(pick(kSize), pick(kSize));
                        setExpected.insert(nKept);
                        mapDependents[nKept] = nullptr;
                    }
                    ScanDependents(sheet.m_manager, FormulaCellKey(nX, nY), bIncludeSelf, bRecursive, setExpected);
                    sheet.m_manager.CollectDependents(nX, nY, bIncludeSelf, mapDependents, bRecursive, bKeepResult);
                    // Ends the test at the first difference, since later steps build on the same
                    // sheet and would only repeat it.
                    ASSERT_EQ(KeysOf(mapDependents), setExpected)
                        << "step " << nStep << " at " << name(nX, nY) << " mode " << nMode;
                }
    }
}

// Each formula of the sheet computed exactly once since the counts were
// cleared (the first cell excepted); the counts cleared again.
::testing::AssertionResult EachComputedOnce(RecalcSheet& sheet, LONG nColumns, LONG nRows)
{
    LONG nWrong = 0;
    std::string strFirst;
    for (LONG nRow = 0; nRow < nRows; ++nRow)
        for (LONG nColumn = 0; nColumn < nColumns; ++nColumn)
        {
            if (nRow == 0 && nColumn == 0)
                continue;
            CountedFormulaCell* pCell = sheet.Cell(nColumn, nRow);
            // The counter goes up only for a wrong cell, so the text describes the first one found
            // and the others are just counted.
            if (pCell->m_nComputations != 1 && nWrong++ == 0)
                strFirst = std::string(sheet.m_manager.GetAlphabet()->FormatCell(nColumn, nRow)) + " " +
                           std::to_string(pCell->m_nComputations) + " times";
            // Cleared for right and wrong cells alike, so the next phase can be measured on the
            // same sheet.
            pCell->m_nComputations = 0;
        }
    if (nWrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << nWrong << " formulas not computed once, the first " << strFirst;
}

TEST(FormulaRecalc, ALongChainIsComputedOncePerFormula)
{
    // Entered formula by formula, top down: each reads the one above, whose
    // value is current, and nothing reads it yet.
    constexpr LONG kLength = 100000;
    RecalcSheet sheet(1, kLength);
    sheet.SetNumber(0, 0, 1.0);
    char szFormula[32] = {};
    for (LONG nRow = 1; nRow < kLength; ++nRow)
    {
        // The row counts from zero and names count from one, so nRow is already the name of the
        // row above: index 1, which is A2, gets =A1+1.
        std::snprintf(szFormula, sizeof(szFormula), "=A%ld+1", static_cast<long>(nRow));
        sheet.Enter(0, nRow, szFormula);
    }
    // The 1 in A1 plus 99999 additions give 100000 in the last row.
    EXPECT_EQ(sheet.Number(0, kLength - 1), static_cast<double>(kLength));
    EXPECT_TRUE(EachComputedOnce(sheet, 1, kLength)) << "entering";

    EXPECT_TRUE(sheet.SetNumber(0, 0, 2.0));
    EXPECT_EQ(sheet.Number(0, kLength - 1), 2.0 + (kLength - 1));
    EXPECT_TRUE(EachComputedOnce(sheet, 1, kLength)) << "recalculating";

    // Placed without being computed (as loaded): the same pass.
    RecalcSheet placed(1, kLength);
    // Set while the sheet has no formulas, so this recalculates nothing.
    placed.SetNumber(0, 0, 1.0);
    for (LONG nRow = 1; nRow < kLength; ++nRow)
    {
        std::snprintf(szFormula, sizeof(szFormula), "=A%ld+1", static_cast<long>(nRow));
        placed.Place(0, nRow, szFormula);
    }
    EXPECT_TRUE(placed.SetNumber(0, 0, 3.0));
    EXPECT_EQ(placed.Number(0, kLength - 1), 3.0 + (kLength - 1));
    // Placing computes nothing, so the single count of each formula comes from the pass above.
    EXPECT_TRUE(EachComputedOnce(placed, 1, kLength));
}

TEST(FormulaRecalc, ALatticeIsComputedOncePerFormula)
{
    // Each cell adds its left and upper neighbours: binomial coefficients.
    constexpr LONG kSide = 300;
    // The cell at column c and row r can be reached from A1 along as many paths as its value says,
    // so a pass that followed each path would not finish; it has to visit cells and not paths.
    RecalcSheet sheet(kSide, kSide);
    sheet.SetNumber(0, 0, 1.0);
    auto name = [&](LONG nColumn, LONG nRow) {
        return std::string(sheet.m_manager.GetAlphabet()->FormatCell(nColumn, nRow));
    };
    for (LONG nRow = 0; nRow < kSide; ++nRow)
        for (LONG nColumn = 0; nColumn < kSide; ++nColumn)
        {
            if (nRow == 0 && nColumn == 0)
                continue;
            std::string strFormula = "=";
            // The first row and the first column have one neighbour and simply copy it; the others
            // get both, joined by a plus.
            if (nColumn > 0)
                strFormula += name(nColumn - 1, nRow);
            if (nColumn > 0 && nRow > 0)
                strFormula += "+";
            if (nRow > 0)
                strFormula += name(nColumn, nRow - 1);
            // Going row by row, both neighbours are current when a cell is entered, and no formula
            // reads it yet.
            sheet.Enter(nColumn, nRow, strFormula.c_str());
        }
    // Two steps right and two down: 4 over 2 is 6.
    EXPECT_EQ(sheet.Number(2, 2), 6.0);
    EXPECT_TRUE(EachComputedOnce(sheet, kSide, kSide)) << "entering";
    EXPECT_TRUE(sheet.SetNumber(0, 0, 2.0));
    EXPECT_EQ(sheet.Number(2, 2), 12.0);
    // Doubling A1 doubles the sheet: 4 over 1 is 4, times 2 is 8.
    EXPECT_EQ(sheet.Number(3, 1), 8.0);
    // The first row only passes A1 along, so its last cell shows the 2 unchanged.
    EXPECT_EQ(sheet.Number(kSide - 1, 0), 2.0);
    EXPECT_TRUE(EachComputedOnce(sheet, kSide, kSide)) << "recalculating";
}

} // namespace
