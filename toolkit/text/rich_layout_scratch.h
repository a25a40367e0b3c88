// Scratch objects of the layouts of a rich-content document, kept out of the
// toolkit's public headers: the lists a flow of lines works with and the
// style a no-wrap item is measured in, one of each per level of nesting
// (flows inside flows for nested boxes, no-wrap items measured inside
// no-wrap items), kept by the document from one layout to the next.
//
// Each level of nested boxes otherwise took its memory from the heap on
// the way down and gave it back on the way up, and the heap gave so much
// memory back to the system and took it again at every layout: 256 nested
// blocks took 9 ms a layout where 0.1 ms do. Kept by the document (not by
// the thread), the objects go with it and leave no holes in the heap for
// the documents after it.
#pragma once

#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_style_description.h"
#include "toolkit/text/rich_style_rule.h"

#include <memory>
#include <vector>

// A unit of a flow's current group and its index among the flow's units.
struct CExtRichFlowGroupUnit
{
    size_t m_nIndex;
    CExtRichContentItem* m_pUnit;
};

// The lists one flow of lines works with.
struct CExtRichFlowLists
{
    std::vector<CExtRichContentItem*> m_vecUnits;
    std::vector<CExtRichContentItem*> m_vecLine;
    std::vector<CExtRichFlowGroupUnit> m_vecGroup;
    std::vector<CExtRichContentItem*> m_vecLeftFloats;
    std::vector<CExtRichContentItem*> m_vecRightFloats;

    // Emptied, their room kept.
    CExtRichFlowLists& Cleared()
    {
        m_vecUnits.clear();
        m_vecLine.clear();
        m_vecGroup.clear();
        m_vecLeftFloats.clear();
        m_vecRightFloats.clear();
        return *this;
    }
};

// The style a no-wrap item is measured in, its rule, and its container's
// style made its parent.
struct CExtRichNoWrapBoxStyle
{
    CExtRichStyleDescription m_style;
    CExtRichStyleRule m_rule;
    CExtRichStyleDescription m_styleParent;
};

// Objects of one kind by depth: the level under way takes the next one.
template <class T>
class CExtRichScratchPool
{
public:
    T& Take()
    {
        if (m_nDepth == m_vecObjects.size())
            m_vecObjects.push_back(std::make_unique<T>());
        return *m_vecObjects[m_nDepth++];
    }
    void Give() { --m_nDepth; }

private:
    std::vector<std::unique_ptr<T>> m_vecObjects;
    size_t m_nDepth = 0;
};

// A float of a flow that reaches into a block laid out in that flow after
// it: the lines of the block beside it start after its right edge (a left
// float) or end before its left edge (a right one) down to its bottom;
// document coordinates.
struct CExtRichFloatIntrusion
{
    LONG m_nEdge;
    LONG m_nBottom;
    bool m_bLeft;
};

struct CExtRichLayoutScratch
{
    CExtRichScratchPool<CExtRichFlowLists> m_flowLists;
    CExtRichScratchPool<CExtRichNoWrapBoxStyle> m_noWrapStyles;
    // The floats reaching into the block being laid out (m_pIntrudedBlock;
    // nullptr: none), for the flow of that block's lines.
    std::vector<CExtRichFloatIntrusion> m_vecIntrusions;
    CExtRichContentItem* m_pIntrudedBlock = nullptr;
};

// The object of one level, taken from a pool for as long as the level
// lasts (without a pool, one of its own).
template <class T>
class CExtRichScratchLease
{
public:
    explicit CExtRichScratchLease(CExtRichScratchPool<T>* pPool)
        : m_pPool(pPool), m_pOwn(pPool == nullptr ? std::make_unique<T>() : nullptr),
          m_object(pPool != nullptr ? pPool->Take() : *m_pOwn)
    {}
    ~CExtRichScratchLease()
    {
        if (m_pPool != nullptr)
            m_pPool->Give();
    }
    CExtRichScratchLease(const CExtRichScratchLease&) = delete;
    CExtRichScratchLease& operator=(const CExtRichScratchLease&) = delete;

    T& Get() { return m_object; }

private:
    CExtRichScratchPool<T>* m_pPool;
    std::unique_ptr<T> m_pOwn;
    T& m_object;
};
