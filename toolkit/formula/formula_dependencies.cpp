#include "toolkit/formula/formula_dependencies.h"

#include "toolkit/formula/formula_maps.h"

#include <algorithm>

namespace {

// Ranges of more cells than this are tested as rectangles.
constexpr LONGLONG kLargeRangeCells = 256;

LONGLONG DependencyRangeCells(const CRect& rcRange)
{
    return (static_cast<LONGLONG>(rcRange.right) - rcRange.left + 1) *
           (static_cast<LONGLONG>(rcRange.bottom) - rcRange.top + 1);
}

} // namespace

void CExtFormulaDependencyIndex::SetReferences(ULONGLONG nFormula, const CExtGridRangeSet& setReferences)
{
    RemoveReferences(nFormula);
    if (setReferences.GetSize() == 0)
        return;
    m_mapReferences[nFormula] = setReferences;
    for (INT_PTR nIndex = 0; nIndex < setReferences.GetSize(); ++nIndex)
    {
        const CRect& rcRange = setReferences[nIndex];
        if (DependencyRangeCells(rcRange) > kLargeRangeCells)
        {
            m_mapLargeRanges[nFormula].push_back(rcRange);
            continue;
        }
        for (LONG nRow = rcRange.top; nRow <= rcRange.bottom; ++nRow)
            for (LONG nColumn = rcRange.left; nColumn <= rcRange.right; ++nColumn)
            {
                std::vector<ULONGLONG>& vecReaders = m_mapCellReaders[FormulaCellKey(nColumn, nRow)];
                if (std::find(vecReaders.begin(), vecReaders.end(), nFormula) == vecReaders.end())
                    vecReaders.push_back(nFormula);
            }
    }
}

void CExtFormulaDependencyIndex::RemoveReferences(ULONGLONG nFormula)
{
    auto it = m_mapReferences.find(nFormula);
    if (it == m_mapReferences.end())
        return;
    const CExtGridRangeSet& setReferences = it->second;
    for (INT_PTR nIndex = 0; nIndex < setReferences.GetSize(); ++nIndex)
    {
        const CRect& rcRange = setReferences[nIndex];
        if (DependencyRangeCells(rcRange) > kLargeRangeCells)
            continue;
        for (LONG nRow = rcRange.top; nRow <= rcRange.bottom; ++nRow)
            for (LONG nColumn = rcRange.left; nColumn <= rcRange.right; ++nColumn)
            {
                auto itReaders = m_mapCellReaders.find(FormulaCellKey(nColumn, nRow));
                if (itReaders == m_mapCellReaders.end())
                    continue;
                std::vector<ULONGLONG>& vecReaders = itReaders->second;
                vecReaders.erase(std::remove(vecReaders.begin(), vecReaders.end(), nFormula), vecReaders.end());
                if (vecReaders.empty())
                    m_mapCellReaders.erase(itReaders);
            }
    }
    m_mapLargeRanges.erase(nFormula);
    m_mapReferences.erase(it);
}

void CExtFormulaDependencyIndex::RemoveAll()
{
    m_mapReferences.clear();
    m_mapCellReaders.clear();
    m_mapLargeRanges.clear();
}

const CExtGridRangeSet* CExtFormulaDependencyIndex::GetReferences(ULONGLONG nFormula) const
{
    auto it = m_mapReferences.find(nFormula);
    return it != m_mapReferences.end() ? &it->second : nullptr;
}

void CExtFormulaDependencyIndex::CollectReaders(ULONGLONG nCell, std::vector<ULONGLONG>& vecReaders) const
{
    auto it = m_mapCellReaders.find(nCell);
    if (it != m_mapCellReaders.end())
        vecReaders.insert(vecReaders.end(), it->second.begin(), it->second.end());
    if (m_mapLargeRanges.empty())
        return;
    const CPoint ptCell(FormulaCellKeyColumn(nCell), FormulaCellKeyRow(nCell));
    for (const auto& entry : m_mapLargeRanges)
    {
        for (const CRect& rcRange : entry.second)
        {
            if (ptCell.x < rcRange.left || ptCell.x > rcRange.right || ptCell.y < rcRange.top ||
                ptCell.y > rcRange.bottom)
                continue;
            // A formula with both small and large ranges over the cell is
            // listed once.
            if (std::find(vecReaders.begin(), vecReaders.end(), entry.first) == vecReaders.end())
                vecReaders.push_back(entry.first);
            break;
        }
    }
}
