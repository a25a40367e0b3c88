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
    std::unordered_map<ULONGLONG, CExtGridRangeSet> m_mapReferences;
    std::unordered_map<ULONGLONG, std::vector<ULONGLONG>> m_mapCellReaders;
    std::unordered_map<ULONGLONG, std::vector<CRect>> m_mapLargeRanges; // formula -> its large ranges
};
