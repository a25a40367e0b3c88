/*
 * Keeps both directions of the reference graph in step: a formula's node lists the cells it reads,
 * and each of those cells' nodes lists the formula as a reader. Large ranges bypass the cell nodes
 * and go into one shared list, which the collecting methods scan. Nodes are acquired on demand,
 * and removing references or clearing marks ends in a release test, so a node number kept across
 * such a call may be freed or reused.
 */
#include "toolkit/formula/formula_dependencies.h"

#include "toolkit/formula/formula_maps.h"

#include <algorithm>

namespace {

bool DependencyRangeHolds(const CRect& rcRange, ULONGLONG nCell)
{
    const LONG nColumn = FormulaCellKeyColumn(nCell), nRow = FormulaCellKeyRow(nCell);
    // All four edges count as inside, unlike CRect::PtInRect, which leaves out right and bottom; a
    // one-cell range has left equal to right.
    return nColumn >= rcRange.left && nColumn <= rcRange.right && nRow >= rcRange.top && nRow <= rcRange.bottom;
}

} // namespace

CExtFormulaDependencyIndex::NODE CExtFormulaDependencyIndex::Acquire(ULONGLONG nKey)
{
    bool bAdded = false;
    NODE& nSlotNode = m_tableNodes.Insert(nKey, bAdded);
    if (!bAdded)
        return nSlotNode;
    NODE nNode = kNoNode;
    if (!m_vecFreeNodes.empty())
    {
        nNode = m_vecFreeNodes.back();
        m_vecFreeNodes.pop_back();
    }
    else
    {
        nNode = static_cast<NODE>(m_vecNodes.size());
        m_vecNodes.emplace_back();
    }
    // The slot reference is still good, because only the node array has changed since Insert, not
    // the table.
    nSlotNode = nNode;
    Node& node = m_vecNodes[nNode];
    node.nKey = nKey;
    node.bLive = true;
    return nNode;
}

void CExtFormulaDependencyIndex::ReleaseIfEmpty(NODE nNode)
{
    Node& node = m_vecNodes[nNode];
    // The bLive test keeps a number from entering the free list twice. The referenced cells need
    // no test of their own, as they are only filled together with vecReferences.
    if (!node.bLive || node.nMarks != 0 || node.pCell != nullptr || !node.vecReaders.empty() ||
        !node.vecReferences.empty())
        return;
    // The key leaves the table before the node is reset, since the reset wipes nKey.
    m_tableNodes.Remove(node.nKey);
    node = Node();
    m_vecFreeNodes.push_back(nNode);
}

void CExtFormulaDependencyIndex::SetReferences(ULONGLONG nFormula, const CExtGridRangeSet& setReferences)
{
    // Without this the formula would stay a reader of cells it no longer references, and its old
    // large ranges would remain in the shared list.
    RemoveReferences(nFormula);
    if (setReferences.GetSize() == 0)
        return;
    const NODE nFormulaNode = Acquire(nFormula);
    std::vector<CRect> vecReferences;
    std::vector<NODE> vecCells;
    vecReferences.reserve(static_cast<size_t>(setReferences.GetSize()));
    for (INT_PTR nIndex = 0; nIndex < setReferences.GetSize(); ++nIndex)
    {
        const CRect& rcRange = setReferences[nIndex];
        vecReferences.push_back(rcRange);
        // A block of 16 by 16 is 256 cells and is still entered cell by cell; 257 rows of one
        // column are kept as a rectangle.
        if (IsLargeRange(rcRange))
        {
            m_vecLargeRanges.emplace_back(nFormula, rcRange);
            continue;
        }
        for (LONG nRow = rcRange.top; nRow <= rcRange.bottom; ++nRow)
            for (LONG nColumn = rcRange.left; nColumn <= rcRange.right; ++nColumn)
            {
                // Acquiring may move the nodes: no reference into them is
                // kept across it.
                const NODE nCell = Acquire(FormulaCellKey(nColumn, nRow));
                // Should two ranges overlap, a shared cell is listed here once for each, while the
                // formula enters its readers only once.
                vecCells.push_back(nCell);
                std::vector<NODE>& vecReaders = m_vecNodes[nCell].vecReaders;
                if (std::find(vecReaders.begin(), vecReaders.end(), nFormulaNode) == vecReaders.end())
                    vecReaders.push_back(nFormulaNode);
            }
    }
    Node& node = m_vecNodes[nFormulaNode];
    node.vecReferences.swap(vecReferences);
    node.vecReferencedCells.swap(vecCells);
}

void CExtFormulaDependencyIndex::RemoveReferences(ULONGLONG nFormula)
{
    const NODE nFormulaNode = Find(nFormula);
    if (nFormulaNode == kNoNode || m_vecNodes[nFormulaNode].vecReferences.empty())
        return;
    // The list is moved out first: the node of a formula that references itself can be freed
    // inside the loop, which would destroy the list being walked.
    std::vector<NODE> vecCells;
    vecCells.swap(m_vecNodes[nFormulaNode].vecReferencedCells);
    bool bLarge = false;
    for (const CRect& rcRange : m_vecNodes[nFormulaNode].vecReferences)
        bLarge = bLarge || IsLargeRange(rcRange);
    m_vecNodes[nFormulaNode].vecReferences.clear();
    for (const NODE nCell : vecCells)
    {
        // A cell listed twice comes by again after its node may have been freed; its reader list
        // is then empty and ReleaseIfEmpty returns at once.
        std::vector<NODE>& vecReaders = m_vecNodes[nCell].vecReaders;
        vecReaders.erase(std::remove(vecReaders.begin(), vecReaders.end(), nFormulaNode), vecReaders.end());
        ReleaseIfEmpty(nCell);
    }
    if (bLarge)
        m_vecLargeRanges.erase(
            std::remove_if(m_vecLargeRanges.begin(), m_vecLargeRanges.end(),
                           [nFormula](const std::pair<ULONGLONG, CRect>& entry) { return entry.first == nFormula; }),
            m_vecLargeRanges.end());
    ReleaseIfEmpty(nFormulaNode);
}

void CExtFormulaDependencyIndex::CollectReaders(ULONGLONG nCell, std::vector<ULONGLONG>& vecReaders) const
{
    // Duplicates are looked for only among the entries this call appends; what the caller's list
    // held before is not compared.
    const size_t nFirst = vecReaders.size();
    const NODE nNode = Find(nCell);
    if (nNode != kNoNode)
        for (const NODE nReader : m_vecNodes[nNode].vecReaders)
            vecReaders.push_back(m_vecNodes[nReader].nKey);
    // A formula with both small and large ranges over the cell, or several
    // large ones, is listed once.
    for (const auto& entry : m_vecLargeRanges)
        if (DependencyRangeHolds(entry.second, nCell) &&
            std::find(vecReaders.begin() + static_cast<std::ptrdiff_t>(nFirst), vecReaders.end(), entry.first) ==
                vecReaders.end())
            vecReaders.push_back(entry.first);
}

void CExtFormulaDependencyIndex::CollectLargeRangeReaders(ULONGLONG nCell, std::vector<NODE>& vecReaders) const
{
    for (const auto& entry : m_vecLargeRanges)
    {
        if (!DependencyRangeHolds(entry.second, nCell))
            continue;
        const NODE nReader = Find(entry.first);
        if (nReader != kNoNode && std::find(vecReaders.begin(), vecReaders.end(), nReader) == vecReaders.end())
            vecReaders.push_back(nReader);
    }
}

void CExtFormulaDependencyIndex::ClearMark(ULONGLONG nKey, BYTE nMark)
{
    const NODE nNode = Find(nKey);
    if (nNode != kNoNode)
        ClearMark(nNode, nMark);
}

void CExtFormulaDependencyIndex::ClearMark(NODE nNode, BYTE nMark)
{
    Node& node = m_vecNodes[nNode];
    // The count drops only when the cycle bit is both set and asked for: marks 0x09 cleared of
    // 0x08 leave 0x01 and take one off.
    if ((node.nMarks & nMark & MARK_CYCLE) != 0)
        --m_nCycleMarks;
    node.nMarks = static_cast<BYTE>(node.nMarks & ~nMark);
    ReleaseIfEmpty(nNode);
}

void CExtFormulaDependencyIndex::SetCycleMark(ULONGLONG nKey, ULONGLONG nSource)
{
    Node& node = m_vecNodes[Acquire(nKey)];
    // A second call replaces the source without counting again. SetMark does not count, so the
    // cycle mark has to be set through here.
    if ((node.nMarks & MARK_CYCLE) == 0)
        ++m_nCycleMarks;
    node.nMarks |= MARK_CYCLE;
    node.nCycleSource = nSource;
}

bool CExtFormulaDependencyIndex::GetCycleSource(NODE nNode, ULONGLONG& nSource) const
{
    if (!HasMark(nNode, MARK_CYCLE))
        return false;
    nSource = m_vecNodes[nNode].nCycleSource;
    return true;
}

void CExtFormulaDependencyIndex::SetFormulaCell(ULONGLONG nKey, CExtFormulaGridCell* pCell)
{
    Node& node = m_vecNodes[Acquire(nKey)];
    node.nMarks |= MARK_FORMULA;
    node.pCell = pCell;
}

void CExtFormulaDependencyIndex::RemoveFormulaCell(ULONGLONG nKey)
{
    const NODE nNode = Find(nKey);
    if (nNode == kNoNode)
        return;
    // The pointer goes first, because ClearMark frees the node only if pCell is already null.
    m_vecNodes[nNode].pCell = nullptr;
    ClearMark(nNode, MARK_FORMULA);
}
