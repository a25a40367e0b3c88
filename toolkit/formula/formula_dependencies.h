// CExtFormulaDependencyIndex: which formulas read which cells, kept beside
// the data manager's index of formula cells. For each formula position it
// holds the cells and ranges the formula references and, the other way
// round, the formulas reading each cell, so that finding the readers of a
// cell costs the number of readers, not the number of formulas. Small
// ranges are entered cell by cell; larger ones are kept as rectangles and
// tested one by one.
#pragma once

#include "framework/framework.h"
#include "toolkit/grid/range_set.h"

#include <unordered_map>
#include <vector>

// A hash of cell positions for the standard containers weighing the column
// and the row alike, whatever the width of size_t (the standard hash of a
// 64-bit integer keeps only its low 32 bits, the column, on 32-bit targets).
struct FormulaCellKeyHash
{
    size_t operator()(ULONGLONG nKey) const
    {
        return static_cast<size_t>(((nKey ^ (nKey >> 32)) * 0x9E3779B97F4A7C15ull) >> 16);
    }
};

class CExtFormulaDependencyIndex
{
public:
    // The references of a formula position, replacing what it had.
    void SetReferences(ULONGLONG nFormula, const CExtGridRangeSet& setReferences);
    // The position references nothing any more.
    void RemoveReferences(ULONGLONG nFormula);
    void RemoveAll();
    // Null when the position references nothing.
    const CExtGridRangeSet* GetReferences(ULONGLONG nFormula) const;
    // Appends the positions of the formulas whose references hold the cell
    // (the cell's own formula too when it references itself), each once.
    void CollectReaders(ULONGLONG nCell, std::vector<ULONGLONG>& vecReaders) const;

private:
    std::unordered_map<ULONGLONG, CExtGridRangeSet, FormulaCellKeyHash> m_mapReferences;
    std::unordered_map<ULONGLONG, std::vector<ULONGLONG>, FormulaCellKeyHash> m_mapCellReaders;
    std::unordered_map<ULONGLONG, std::vector<CRect>, FormulaCellKeyHash>
        m_mapLargeRanges; // formula -> its large ranges
};
