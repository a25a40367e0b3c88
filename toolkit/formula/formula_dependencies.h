// CExtFormulaDependencyIndex: which formulas read which cells, kept beside
// the data manager's index of formula cells. For each formula position it
// holds the cells and ranges the formula references and, the other way
// round, the formulas reading each cell, so that finding the readers of a
// cell costs the number of readers, not the number of formulas. Small
// ranges are entered cell by cell; larger ones are kept as rectangles and
// tested one by one.
//
// Everything known about a position lives in one node: its readers, its
// formula's references (as rectangles and, for the small ones, as the nodes
// of their cells, in the rectangles' order, row by row), the formula cell
// indexed there and the manager's marks. Nodes sit in one array and keep
// their number while they live, so that readers and references are node
// numbers, followed without a lookup; the position-to-node table is an open
// hash table of 16-byte slots. A node that holds nothing any more is freed
// and its number reused. A sheet of a hundred thousand formulas then costs
// one array and one table, walked with a few cache misses per formula.
#pragma once

#include "framework/framework.h"
#include "toolkit/grid/range_set.h"

#include <vector>

class CExtFormulaGridCell;

// An open hash table of cell positions (linear probing, removal by shifting
// the following slots back, at most three quarters full), the values kept in
// the slots. Values move when the table grows or loses a key: pointers to
// them last until the next change.
template <class VALUE>
class CExtFormulaPositionTable
{
public:
    size_t GetCount() const { return m_nCount; }
    // Room for nCount keys without growing.
    void Reserve(size_t nCount)
    {
        size_t nSlots = 16;
        while (nSlots / 4 * 3 < nCount)
            nSlots *= 2;
        if (nSlots > m_vecSlots.size())
            Rehash(nSlots);
    }
    VALUE* Find(ULONGLONG nKey)
    {
        const size_t nSlot = FindSlot(nKey);
        return nSlot != kNoSlot ? &m_vecSlots[nSlot].value : nullptr;
    }
    const VALUE* Find(ULONGLONG nKey) const
    {
        const size_t nSlot = FindSlot(nKey);
        return nSlot != kNoSlot ? &m_vecSlots[nSlot].value : nullptr;
    }
    // The key's value; a value-initialized one when the key is new (bAdded).
    VALUE& Insert(ULONGLONG nKey, bool& bAdded)
    {
        if ((m_nCount + 1) > m_vecSlots.size() / 4 * 3)
            Rehash(m_vecSlots.empty() ? 16 : m_vecSlots.size() * 2);
        const size_t nMask = m_vecSlots.size() - 1;
        for (size_t nSlot = Home(nKey);; nSlot = (nSlot + 1) & nMask)
        {
            Slot& slot = m_vecSlots[nSlot];
            if (!slot.bUsed)
            {
                slot.bUsed = true;
                slot.nKey = nKey;
                slot.value = VALUE();
                ++m_nCount;
                bAdded = true;
                return slot.value;
            }
            if (slot.nKey == nKey)
            {
                bAdded = false;
                return slot.value;
            }
        }
    }
    VALUE& operator[](ULONGLONG nKey)
    {
        bool bAdded = false;
        return Insert(nKey, bAdded);
    }
    bool Remove(ULONGLONG nKey)
    {
        size_t nHole = FindSlot(nKey);
        if (nHole == kNoSlot)
            return false;
        // The keys after the hole that may not stay behind it move into it.
        const size_t nMask = m_vecSlots.size() - 1;
        for (size_t nNext = (nHole + 1) & nMask; m_vecSlots[nNext].bUsed; nNext = (nNext + 1) & nMask)
        {
            const size_t nHome = Home(m_vecSlots[nNext].nKey);
            const bool bStays = nHole <= nNext ? (nHole < nHome && nHome <= nNext) : (nHole < nHome || nHome <= nNext);
            if (bStays)
                continue;
            m_vecSlots[nHole] = m_vecSlots[nNext];
            nHole = nNext;
        }
        m_vecSlots[nHole].bUsed = false;
        m_vecSlots[nHole].value = VALUE();
        --m_nCount;
        return true;
    }
    void RemoveAll()
    {
        m_vecSlots.clear();
        m_nCount = 0;
    }
    // fn(key, value) for every key, in no particular order.
    template <class FN>
    void ForEach(FN fn) const
    {
        for (const Slot& slot : m_vecSlots)
            if (slot.bUsed)
                fn(slot.nKey, slot.value);
    }

private:
    struct Slot
    {
        ULONGLONG nKey = 0;
        VALUE value = VALUE();
        bool bUsed = false;
    };
    static constexpr size_t kNoSlot = ~size_t(0);

    // The top bits of the position times the golden ratio: columns and
    // rows both spread over the whole table.
    size_t Home(ULONGLONG nKey) const
    {
        return static_cast<size_t>(((nKey ^ (nKey >> 29)) * 0x9E3779B97F4A7C15ull) >> m_nShift);
    }
    size_t FindSlot(ULONGLONG nKey) const
    {
        if (m_nCount == 0)
            return kNoSlot;
        const size_t nMask = m_vecSlots.size() - 1;
        for (size_t nSlot = Home(nKey);; nSlot = (nSlot + 1) & nMask)
        {
            const Slot& slot = m_vecSlots[nSlot];
            if (!slot.bUsed)
                return kNoSlot;
            if (slot.nKey == nKey)
                return nSlot;
        }
    }
    void Rehash(size_t nSlots)
    {
        std::vector<Slot> vecOld;
        vecOld.swap(m_vecSlots);
        m_vecSlots.resize(nSlots);
        m_nShift = 64;
        for (size_t n = nSlots; n > 1; n /= 2)
            --m_nShift;
        const size_t nMask = nSlots - 1;
        for (const Slot& old : vecOld)
        {
            if (!old.bUsed)
                continue;
            size_t nSlot = Home(old.nKey);
            while (m_vecSlots[nSlot].bUsed)
                nSlot = (nSlot + 1) & nMask;
            m_vecSlots[nSlot] = old;
        }
    }

    std::vector<Slot> m_vecSlots;
    size_t m_nCount = 0;
    int m_nShift = 60;
};

class CExtFormulaDependencyIndex
{
public:
    typedef UINT NODE;
    static constexpr NODE kNoNode = 0xFFFFFFFFu;
    // The manager's marks of a position.
    enum : BYTE
    {
        MARK_FORMULA = 0x01, // a formula cell is indexed there (GetFormulaCell, maybe null)
        MARK_STALE = 0x02,   // its formula changed since its references were read
        MARK_CURRENT = 0x04, // its stored value is its last successful computation
        MARK_CYCLE = 0x08,   // it shows a cycle (GetCycleSource: the member shown)
    };

    // Ranges of more cells than this are kept as rectangles.
    static constexpr LONGLONG kLargeRangeCells = 256;
    static bool IsLargeRange(const CRect& rcRange)
    {
        return (static_cast<LONGLONG>(rcRange.right) - rcRange.left + 1) *
                   (static_cast<LONGLONG>(rcRange.bottom) - rcRange.top + 1) >
               kLargeRangeCells;
    }

    CExtFormulaDependencyIndex() = default;
    CExtFormulaDependencyIndex(const CExtFormulaDependencyIndex&) = delete;
    CExtFormulaDependencyIndex& operator=(const CExtFormulaDependencyIndex&) = delete;

    // The references of a formula position, replacing what it had.
    void SetReferences(ULONGLONG nFormula, const CExtGridRangeSet& setReferences);
    // The position references nothing any more.
    void RemoveReferences(ULONGLONG nFormula);
    // Appends the positions of the formulas whose references hold the cell
    // (the cell's own formula too when it references itself), each once.
    void CollectReaders(ULONGLONG nCell, std::vector<ULONGLONG>& vecReaders) const;

    // ---- nodes: valid until the position holds nothing any more -----------------
    NODE Find(ULONGLONG nKey) const
    {
        const NODE* pNode = m_tableNodes.Find(nKey);
        return pNode != nullptr ? *pNode : kNoNode;
    }
    ULONGLONG GetKey(NODE nNode) const { return m_vecNodes[nNode].nKey; }
    // Whether a node number kept from earlier is still the position's.
    bool IsNodeOf(NODE nNode, ULONGLONG nKey) const
    {
        return nNode < m_vecNodes.size() && m_vecNodes[nNode].bLive && m_vecNodes[nNode].nKey == nKey;
    }
    // The reading formulas of small ranges over the position, each once;
    // the large ranges are read with CollectLargeRangeReaders.
    const std::vector<NODE>& GetReaders(NODE nNode) const { return m_vecNodes[nNode].vecReaders; }
    bool HasLargeRanges() const { return !m_vecLargeRanges.empty(); }
    // Appends the formulas whose large ranges hold the cell and that the
    // list does not hold yet.
    void CollectLargeRangeReaders(ULONGLONG nCell, std::vector<NODE>& vecReaders) const;
    // The formula's references; empty when it has none.
    const std::vector<CRect>& GetReferences(NODE nNode) const { return m_vecNodes[nNode].vecReferences; }
    // The cells of its small references, in order.
    const std::vector<NODE>& GetReferencedCells(NODE nNode) const { return m_vecNodes[nNode].vecReferencedCells; }

    // ---- marks -------------------------------------------------------------------
    bool HasMark(NODE nNode, BYTE nMark) const { return nNode != kNoNode && (m_vecNodes[nNode].nMarks & nMark) != 0; }
    bool HasMark(ULONGLONG nKey, BYTE nMark) const { return HasMark(Find(nKey), nMark); }
    void SetMark(ULONGLONG nKey, BYTE nMark) { m_vecNodes[Acquire(nKey)].nMarks |= nMark; }
    void SetMark(NODE nNode, BYTE nMark) { m_vecNodes[nNode].nMarks |= nMark; }
    // A node left holding nothing is freed.
    void ClearMark(ULONGLONG nKey, BYTE nMark);
    void ClearMark(NODE nNode, BYTE nMark);
    // Cycle marks: the member a formula shows.
    size_t GetCycleMarkCount() const { return m_nCycleMarks; }
    void SetCycleMark(ULONGLONG nKey, ULONGLONG nSource);
    bool GetCycleSource(NODE nNode, ULONGLONG& nSource) const;
    // The formula cell indexed at the position (MARK_FORMULA).
    void SetFormulaCell(ULONGLONG nKey, CExtFormulaGridCell* pCell);
    void RemoveFormulaCell(ULONGLONG nKey);
    CExtFormulaGridCell* GetFormulaCell(NODE nNode) const { return m_vecNodes[nNode].pCell; }

    // ---- the scratch of a walk over the nodes ----------------------------------
    // A walk keeps its state in the nodes, told from older walks' by its
    // number: no table of its own, no lookup per step. A walk that may call
    // out of the index (and so start another walk, or free nodes) checks
    // its nodes with IsNodeOf and, at its end, that GetLastWalk is still
    // its own.
    struct WalkState
    {
        UINT nWalk = 0; // the walk that set the rest
        UINT nIndex = 0, nLow = 0;
        bool bOnStack = false;
    };
    UINT BeginWalk()
    {
        if (++m_nWalk == 0)
        {
            for (Node& node : m_vecNodes)
                node.walk.nWalk = 0;
            m_nWalk = 1;
        }
        return m_nWalk;
    }
    WalkState& GetWalkState(NODE nNode) { return m_vecNodes[nNode].walk; }
    // The number of the last walk begun.
    UINT GetLastWalk() const { return m_nWalk; }

private:
    struct Node
    {
        ULONGLONG nKey = 0;
        CExtFormulaGridCell* pCell = nullptr;
        ULONGLONG nCycleSource = 0;
        BYTE nMarks = 0;
        bool bLive = false;
        WalkState walk;
        std::vector<NODE> vecReaders;
        std::vector<CRect> vecReferences;
        std::vector<NODE> vecReferencedCells;
    };
    NODE Acquire(ULONGLONG nKey);
    // Frees the node when it holds nothing.
    void ReleaseIfEmpty(NODE nNode);

    std::vector<Node> m_vecNodes;
    std::vector<NODE> m_vecFreeNodes;
    CExtFormulaPositionTable<NODE> m_tableNodes;
    // The large ranges: formula position and rectangle, in entry order.
    std::vector<std::pair<ULONGLONG, CRect>> m_vecLargeRanges;
    size_t m_nCycleMarks = 0;
    UINT m_nWalk = 0;
};
