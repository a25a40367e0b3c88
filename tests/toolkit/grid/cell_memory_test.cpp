// Cells in allocators: the allocation operators, creating by class, cloning
// into a provider's allocator, destroying; the root's fields and the test
// cell the later grid tests reuse.
#include <gtest/gtest.h>

#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/data_provider_memory.h"

namespace {

template <class T>
bool Raises(T fn)
{
    try
    {
        fn();
    }
    catch (CMemoryException* pException)
    {
        pException->Delete();
        return true;
    }
    return false;
}

// The operator delete calls below hand the block to an allocator that does
// not own it, which must leave it alone: the block is still in use after.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
TEST(GridCellMemory, OperatorsThroughAnAllocator)
{
    CCountingAlloc alloc(256), other(256);
    void* pBlock = CExtGridCell::operator new(40, &alloc, false);
    ASSERT_NE(nullptr, pBlock);
    EXPECT_EQ(1, alloc.DidAlloc(pBlock));
    EXPECT_EQ(nullptr, CExtGridCell::operator new(40, nullptr, false));
    EXPECT_EQ(nullptr, CExtGridCell::operator new(0, &alloc, false));
    EXPECT_TRUE(Raises([] { CExtGridCell::operator new(40, nullptr, true); }));
    alloc.m_nBudget = 0;
    EXPECT_EQ(nullptr, CExtGridCell::operator new(48, &alloc, false));
    EXPECT_TRUE(Raises([&] { CExtGridCell::operator new(48, &alloc, true); }));
    alloc.m_nBudget = -1;
    // A block the allocator does not own is left alone, or raises with the
    // throw flag.
    CExtGridCell::operator delete(pBlock, &other, false);
    EXPECT_EQ(1, alloc.DidAlloc(pBlock));
    EXPECT_TRUE(Raises([&] { CExtGridCell::operator delete(pBlock, &other, true); }));
    CExtGridCell::operator delete(pBlock, &alloc, true);
    EXPECT_EQ(1u, alloc.GetPageCount(40)) << "a lone empty page";
    alloc.HeapMinimize();
    EXPECT_EQ(0, alloc.m_nLive);
}
#pragma GCC diagnostic pop

TEST(GridCellMemory, CreateCloneAndDestroy)
{
    CCountingAlloc alloc(256);
    CTestGridCell::s_nLive = 0;
    // By class: a heap instance cloned into the allocator, the heap instance
    // gone.
    CExtGridCell* pCell = CreateGridCellFromClass(RUNTIME_CLASS(CTestGridCell), &alloc);
    ASSERT_NE(nullptr, pCell);
    EXPECT_TRUE(pCell->IsKindOf(RUNTIME_CLASS(CTestGridCell)));
    EXPECT_EQ(1, alloc.DidAlloc(pCell));
    EXPECT_EQ(1, CTestGridCell::s_nLive);
    EXPECT_EQ(nullptr, CreateGridCellFromClass(RUNTIME_CLASS(CObject), &alloc)) << "not a cell";
    EXPECT_EQ(nullptr, CreateGridCellFromClass(nullptr, &alloc));
    // A failing allocator: null without the throw flag, the memory
    // exception with it; nothing is left behind.
    CCountingAlloc full(256);
    full.m_nBudget = 0;
    EXPECT_EQ(nullptr, CreateGridCellFromClass(RUNTIME_CLASS(CTestGridCell), &full, false));
    EXPECT_TRUE(Raises([&] { CreateGridCellFromClass(RUNTIME_CLASS(CTestGridCell), &full, true); }));
    EXPECT_EQ(1, CTestGridCell::s_nLive);
    // A constructor that throws inside Clone leaves no block.
    CTestGridCell::s_bThrowInConstructor = true;
    EXPECT_TRUE(Raises([&] { pCell->Clone(&alloc); }));
    CTestGridCell::s_bThrowInConstructor = false;
    EXPECT_EQ(1u, alloc.GetPageCount(sizeof(CTestGridCell)));
    DestroyGridCell(pCell, &alloc);
    EXPECT_EQ(0, CTestGridCell::s_nLive);
    alloc.HeapMinimize();
    EXPECT_EQ(0, alloc.m_nLive);
    DestroyGridCell(nullptr, &alloc);
}

// The test cell: text in provider memory, join span, extents with limits
// and share, byte-wise comparison, its archive form; cloned into another
// provider it takes its text there, and destroying the providers returns
// every block.
TEST(GridCellMemory, TestCellInProviders)
{
    CCountingAlloc cellsA(256), blocksA(1), cellsB(256), blocksB(1);
    CTestGridCell::s_nLive = 0;
    {
        CExtGridDataProviderMemory a(&blocksA, &cellsA), b(&blocksB, &cellsB);
        a.InsertColumns(0, 1);
        a.InsertRows(0, 2);
        CExtGridCell* pCell = a.GetCell(0, 0, RUNTIME_CLASS(CTestGridCell));
        ASSERT_NE(nullptr, pCell);
        pCell->SetText("Lance");
        EXPECT_EQ(1, blocksA.DidAlloc(const_cast<LPTSTR>(pCell->GetTextBuffer())));
        EXPECT_FALSE(pCell->IsUndefined());
        pCell->SetJoin(2, 3);
        pCell->SetExtent(100, -1); // minimum above the current: the current follows
        INT nExtent = 0;
        ASSERT_TRUE(pCell->GetExtent(nExtent));
        EXPECT_EQ(100, nExtent);
        pCell->SetExtent(50);
        pCell->GetExtent(nExtent);
        EXPECT_EQ(100, nExtent) << "held at the minimum";
        pCell->SetExtentPercent(2.0);
        double dShare = 0;
        pCell->GetExtentPercent(dShare);
        EXPECT_EQ(1.0, dShare);
        // Byte-wise comparison, then the styles under the masks.
        CExtGridCell* pOther = a.GetCell(0, 1, RUNTIME_CLASS(CTestGridCell));
        pOther->SetText("lance");
        EXPECT_LT(pCell->Compare(6, *pOther, 0x000B0000, 0x80, 0), 0) << "'L' sorts before 'l'";
        pOther->SetText("Lance");
        EXPECT_EQ(0, pCell->Compare(6, *pOther, 0x000B0000, 0x80, 0));
        pOther->ModifyStyle(0x00080000);
        EXPECT_LT(pCell->Compare(6, *pOther, 0x000B0000, 0x80, 0), 0);
        // Cloned into the other provider's allocator.
        b.InsertColumns(0, 1);
        b.InsertRows(0, 1);
        ASSERT_TRUE(b.AssignCellRange(0, 0, 1, 1, pCell, true));
        CExtGridCell* pCopy = b.GetCell(0, 0, nullptr, false);
        ASSERT_NE(nullptr, pCopy);
        EXPECT_EQ(&b, pCopy->GetDataProvider());
        EXPECT_EQ(1, cellsB.DidAlloc(pCopy));
        EXPECT_EQ(CSize(2, 3), pCopy->GetJoin());
        CString strText;
        pCopy->GetText(strText);
        EXPECT_STREQ("Lance", strText);
        // The archive form: read into a fresh heap cell.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            pCell->Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        CTestGridCell loaded;
        {
            CArchive ar(&file, CArchive::load);
            loaded.Serialize(ar);
        }
        loaded.GetText(strText);
        EXPECT_STREQ("Lance", strText);
        EXPECT_EQ(CSize(2, 3), loaded.GetJoin());
        loaded.GetExtent(nExtent, -1);
        EXPECT_EQ(100, nExtent);
        // A heap clone: same class, no provider.
        CExtGridCell* pHeap = pCell->Clone();
        ASSERT_NE(nullptr, pHeap);
        EXPECT_TRUE(pHeap->IsKindOf(RUNTIME_CLASS(CTestGridCell)));
        EXPECT_EQ(nullptr, pHeap->GetDataProvider());
        delete pHeap;
    }
    EXPECT_EQ(0, CTestGridCell::s_nLive);
    for (CCountingAlloc* pAlloc : {&cellsA, &blocksA, &cellsB, &blocksB})
    {
        pAlloc->HeapMinimize();
        EXPECT_EQ(0, pAlloc->m_nLive);
    }
}

TEST(GridCellRoot, FieldsAndStyles)
{
    CExtGridCell cell;
    EXPECT_EQ(0x40000000u, cell.GetStyle());
    EXPECT_EQ(0x80u, cell.GetStyleEx());
    EXPECT_TRUE(cell.IsUndefined());
    EXPECT_EQ(0, cell.GetUserData());
    EXPECT_EQ(nullptr, cell.GetDataProvider());
    EXPECT_EQ(CSize(1, 1), cell.GetJoin());
    INT nExtent = 7;
    EXPECT_FALSE(cell.GetExtent(nExtent));
    EXPECT_EQ(7, nExtent);
    double dShare = 3.0;
    EXPECT_FALSE(cell.GetExtentPercent(dShare));
    EXPECT_EQ(0.0, dShare);
    // Removal before addition; two zeros only read.
    EXPECT_EQ(0x40000000u, cell.ModifyStyle(0x3, 0x3));
    EXPECT_EQ(0x40000003u, cell.ModifyStyle(0, 0));
    EXPECT_EQ(0, cell.SetUserData(5));
    EXPECT_EQ(5, cell.SetUserData(6));
    CExtGridCell copy;
    copy = cell;
    EXPECT_EQ(0x40000003u, copy.GetStyle());
    EXPECT_EQ(6, copy.GetUserData());
    cell.ModifyStyleEx(0, 0x80);
    cell.ResetValue();
    EXPECT_TRUE(cell.IsUndefined());
}

} // namespace
