// Benchmark of the formula engine's recalculation, on a formula sheet
// provider with no window:
//   toolkit_formula_recalc_bench.exe
// Two sheets, each at about 10,000 and about 100,000 formulas:
// - a chain: A1 = 1, A(i) = =A(i-1)*1.0001+1;
// - a lattice of side x side cells (100 and 316), each adding its left and
//   upper neighbours (the first row and column read their one neighbour).
// Measured:
// - entering the whole sheet formula by formula, as a committed edit does
//   (index, compute alone, store, recalculate its dependents);
// - changing the first cell and recalculating its dependents (every formula
//   once), best of as many rounds as make about 500,000 formulas (at least
//   five): a round of the small sheet is short enough for one pause of a
//   busy machine to double it, and the best of a few would then still hold
//   the pause.
// Baseline in the same run, best of as many rounds: the same expressions in
// the same order over a std::vector<VARIANT> with VarMul and VarAdd (the
// floor), and plain doubles for scale. Targets: recalculation within 30x the VARIANT floor (a guess:
// the figure is printed), and the cost per formula at 10,000 and 100,000
// cells within 1.5x of each other on both sheets, entering and
// recalculating.
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_provider.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "bench/bench_clock.h"

#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench_clock::Now;
using CBenchSheetProvider = CExtFDP<CExtGridDataProviderSparse, CExtFormulaDataManager>;

volatile double g_dSink = 0.0;

struct Sheet
{
    LONG nColumns, nRows;
    // The formula of a cell; empty for the first cell (the number 1).
    std::string (*pfnFormula)(CExtFormulaAlphabet* pAlphabet, LONG nColumn, LONG nRow);
};

std::string ChainFormula(CExtFormulaAlphabet* pAlphabet, LONG nColumn, LONG nRow)
{
    if (nRow == 0)
        return std::string();
    return "=" + std::string(pAlphabet->FormatCell(nColumn, nRow - 1)) + "*1.0001+1";
}

std::string LatticeFormula(CExtFormulaAlphabet* pAlphabet, LONG nColumn, LONG nRow)
{
    if (nRow == 0 && nColumn == 0)
        return std::string();
    std::string strFormula = "=";
    if (nColumn > 0)
        strFormula += std::string(pAlphabet->FormatCell(nColumn - 1, nRow));
    if (nColumn > 0 && nRow > 0)
        strFormula += "+";
    if (nRow > 0)
        strFormula += std::string(pAlphabet->FormatCell(nColumn, nRow - 1));
    return strFormula;
}

void StoreValue(CExtFormulaGridCell* pCell, const CExtFormulaValue& value)
{
    VARIANT var;
    ::VariantInit(&var);
    value.m_cell.GetVariant(var);
    pCell->AssignVariant(var);
    ::VariantClear(&var);
}

// Rounds of a measurement: about 500,000 formulas, at least five.
int RoundsFor(LONG nFormulas)
{
    return std::max(5, static_cast<int>(500000 / std::max(1L, static_cast<long>(nFormulas))));
}

struct Figures
{
    LONG nFormulas;
    double dEnter, dRecalc, dVariant, dDouble; // microseconds per formula
};

// The sheet built in a new provider by entering it, then recalculated.
Figures MeasureEngine(const Sheet& sheet, double dFirstValue)
{
    auto pProvider = std::make_unique<CBenchSheetProvider>(nullptr, RUNTIME_CLASS(CExtFormulaGridCell));
    pProvider->InsertColumns(0, static_cast<ULONG>(sheet.nColumns) + 1);
    pProvider->InsertRows(0, static_cast<ULONG>(sheet.nRows) + 1);
    pProvider->SetOuterItemCounts(1, 1);
    CExtFormulaDataManager* pManager = pProvider.get();
    CExtFormulaAlphabet* pAlphabet = pManager->GetAlphabet();
    std::vector<std::string> vecFormulas;
    vecFormulas.reserve(static_cast<size_t>(sheet.nColumns) * static_cast<size_t>(sheet.nRows));
    for (LONG nRow = 0; nRow < sheet.nRows; ++nRow)
        for (LONG nColumn = 0; nColumn < sheet.nColumns; ++nColumn)
            vecFormulas.push_back(sheet.pfnFormula(pAlphabet, nColumn, nRow));

    Figures figures = {};
    figures.nFormulas = sheet.nColumns * sheet.nRows - 1;
    pManager->GetFormulaCell(0, 0)->AssignDouble(dFirstValue);
    double t = Now();
    size_t nIndex = 0;
    for (LONG nRow = 0; nRow < sheet.nRows; ++nRow)
        for (LONG nColumn = 0; nColumn < sheet.nColumns; ++nColumn, ++nIndex)
        {
            if (vecFormulas[nIndex].empty())
                continue;
            CExtFormulaGridCell* pCell = pManager->GetFormulaCell(nColumn, nRow);
            pCell->SetFormulaText(vecFormulas[nIndex].c_str());
            pManager->UpdateFormulaCell(nColumn, nRow, pCell);
            CExtFormulaCellMap context;
            CExtFormulaValue value;
            if (pCell->ComputeValue(context, nColumn, nRow, value, pManager))
                StoreValue(pCell, value);
            pManager->RecalculateDependents(context, nColumn, nRow, false);
        }
    figures.dEnter = (Now() - t) * 1e6 / figures.nFormulas;

    figures.dRecalc = 1e9;
    const int nRounds = RoundsFor(figures.nFormulas);
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        pManager->GetFormulaCell(0, 0)->AssignDouble(dFirstValue + nRound + 1);
        t = Now();
        CExtFormulaCellMap context;
        pManager->RecalculateDependents(context, 0, 0, false);
        figures.dRecalc = std::min(figures.dRecalc, (Now() - t) * 1e6 / figures.nFormulas);
    }
    VARIANT var;
    ::VariantInit(&var);
    pManager->GetFormulaCell(sheet.nColumns - 1, sheet.nRows - 1)->GetVariant(var);
    if (var.vt == VT_R8)
        g_dSink = g_dSink + var.dblVal;
    ::VariantClear(&var);
    return figures;
}

// The same expressions in the same order over VARIANTs and over doubles.
void MeasureFloors(const Sheet& sheet, bool bChain, Figures& figures)
{
    const size_t nCells = static_cast<size_t>(sheet.nColumns) * static_cast<size_t>(sheet.nRows);
    std::vector<VARIANT> vecValues(nCells);
    for (VARIANT& var : vecValues)
        ::VariantInit(&var);
    VARIANT varFactor, varOne, varProduct;
    ::VariantInit(&varFactor);
    ::VariantInit(&varOne);
    ::VariantInit(&varProduct);
    varFactor.vt = VT_R8;
    varFactor.dblVal = 1.0001;
    varOne.vt = VT_I4;
    varOne.lVal = 1;
    figures.dVariant = 1e9;
    const int nRounds = RoundsFor(figures.nFormulas);
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        vecValues[0].vt = VT_R8;
        vecValues[0].dblVal = 2.0 + nRound;
        const double t = Now();
        for (LONG nRow = 0; nRow < sheet.nRows; ++nRow)
            for (LONG nColumn = 0; nColumn < sheet.nColumns; ++nColumn)
            {
                if (nRow == 0 && nColumn == 0)
                    continue;
                const size_t nIndex = static_cast<size_t>(nRow) * sheet.nColumns + nColumn;
                VARIANT& varResult = vecValues[nIndex];
                if (bChain)
                {
                    ::VarMul(&vecValues[nIndex - 1], &varFactor, &varProduct);
                    ::VarAdd(&varProduct, &varOne, &varResult);
                }
                else if (nRow == 0)
                    ::VariantCopy(&varResult, &vecValues[nIndex - 1]);
                else if (nColumn == 0)
                    ::VariantCopy(&varResult, &vecValues[nIndex - sheet.nColumns]);
                else
                    ::VarAdd(&vecValues[nIndex - 1], &vecValues[nIndex - sheet.nColumns], &varResult);
            }
        figures.dVariant = std::min(figures.dVariant, (Now() - t) * 1e6 / figures.nFormulas);
    }
    g_dSink = g_dSink + vecValues.back().dblVal;

    std::vector<double> vecNumbers(nCells);
    figures.dDouble = 1e9;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        vecNumbers[0] = 2.0 + nRound;
        const double t = Now();
        for (LONG nRow = 0; nRow < sheet.nRows; ++nRow)
            for (LONG nColumn = 0; nColumn < sheet.nColumns; ++nColumn)
            {
                if (nRow == 0 && nColumn == 0)
                    continue;
                const size_t nIndex = static_cast<size_t>(nRow) * sheet.nColumns + nColumn;
                if (bChain)
                    vecNumbers[nIndex] = vecNumbers[nIndex - 1] * 1.0001 + 1;
                else
                    vecNumbers[nIndex] = (nColumn > 0 ? vecNumbers[nIndex - 1] : 0.0) +
                                         (nRow > 0 ? vecNumbers[nIndex - sheet.nColumns] : 0.0);
            }
        figures.dDouble = std::min(figures.dDouble, (Now() - t) * 1e6 / figures.nFormulas);
    }
    g_dSink = g_dSink + vecNumbers.back();
}

Figures Run(const char* pszName, const Sheet& sheet, bool bChain)
{
    Figures figures = MeasureEngine(sheet, 1.0);
    MeasureFloors(sheet, bChain, figures);
    std::printf("%-8s %7ld formulas: enter %8.3f us/formula, recalculate %7.3f us/formula;"
                " VARIANT floor %.4f us (recalculation %.1fx), doubles %.4f us\n",
                pszName, static_cast<long>(figures.nFormulas), figures.dEnter, figures.dRecalc, figures.dVariant,
                figures.dRecalc / figures.dVariant, figures.dDouble);
    return figures;
}

void Compare(const char* pszName, const Figures& small, const Figures& large)
{
    const double dEnter = large.dEnter / small.dEnter, dRecalc = large.dRecalc / small.dRecalc;
    std::printf("%-8s per formula at %ld against %ld: enter %.2fx, recalculate %.2fx (target at most 1.5x: %s)\n",
                pszName, static_cast<long>(large.nFormulas), static_cast<long>(small.nFormulas), dEnter, dRecalc,
                dEnter <= 1.5 && dRecalc <= 1.5 ? "met" : "MISSED");
}

} // namespace

int main()
{
    const Figures chainSmall = Run("chain", Sheet{1, 10000, ChainFormula}, true);
    const Figures chainLarge = Run("chain", Sheet{1, 100000, ChainFormula}, true);
    const Figures latticeSmall = Run("lattice", Sheet{100, 100, LatticeFormula}, false);
    const Figures latticeLarge = Run("lattice", Sheet{316, 316, LatticeFormula}, false);
    Compare("chain", chainSmall, chainLarge);
    Compare("lattice", latticeSmall, latticeLarge);
    const double dWorst =
        std::max(std::max(chainSmall.dRecalc / chainSmall.dVariant, chainLarge.dRecalc / chainLarge.dVariant),
                 std::max(latticeSmall.dRecalc / latticeSmall.dVariant, latticeLarge.dRecalc / latticeLarge.dVariant));
    std::printf("recalculation at most %.1fx the VARIANT floor (target 30x: %s)\n", dWorst,
                dWorst <= 30.0 ? "met" : "MISSED");
    return 0;
}
