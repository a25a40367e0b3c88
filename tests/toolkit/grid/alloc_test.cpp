// The page allocator: direct and paged blocks, pages per size, the tidy
// chains, the options, big blocks served directly, foreign blocks, the COM
// surface.
#include <gtest/gtest.h>

#include "tests/toolkit/grid/test_cell.h"

#include <cstring>
#include <set>
#include <vector>

namespace {

bool AllZero(const void* p, size_t n)
{
    const BYTE* pb = static_cast<const BYTE*>(p);
    for (size_t i = 0; i < n; ++i)
        if (pb[i] != 0)
            return false;
    return true;
}

// 0, null and foreign blocks in both modes.
TEST(ExtAlloc, NullZeroAndForeignBlocks)
{
    for (ULONG nBlocksPerPage : {1u, 256u})
    {
        SCOPED_TRACE(nBlocksPerPage);
        CCountingAlloc alloc(nBlocksPerPage), other(nBlocksPerPage);
        EXPECT_EQ(nullptr, alloc.Alloc(0));
        EXPECT_EQ(static_cast<SIZE_T>(-1), alloc.GetSize(nullptr));
        EXPECT_EQ(-1, alloc.DidAlloc(nullptr));
        alloc.Free(nullptr);
        void* pBlock = alloc.Alloc(40);
        ASSERT_NE(nullptr, pBlock);
        // The block check never probes memory: null is refused, anything
        // else passes, even an address nothing maps.
        EXPECT_FALSE(CheckMemoryBlock(nullptr, 40));
        EXPECT_TRUE(CheckMemoryBlock(pBlock, 40));
        EXPECT_TRUE(CheckMemoryBlock(reinterpret_cast<void*>(static_cast<INT_PTR>(16)), 40));
        EXPECT_EQ(nullptr, alloc.Realloc(pBlock, 0));
        EXPECT_EQ(nullptr, alloc.Realloc(nullptr, 40));
        EXPECT_EQ(1, alloc.m_nLive) << "Realloc(null, n) allocates nothing";
        EXPECT_EQ(1, alloc.DidAlloc(pBlock));
        EXPECT_EQ(40u, alloc.GetSize(pBlock));
        // Another allocator's block, and a plain heap block with room in
        // front of it that reads as neither header nor prefix.
        void* pForeign = other.Alloc(40);
        std::vector<BYTE> plain(64, 0xAB);
        void* pPlain = plain.data() + 32;
        for (void* p : {pForeign, pPlain})
        {
            EXPECT_EQ(0, alloc.DidAlloc(p));
            EXPECT_EQ(0u, alloc.GetSize(p));
            EXPECT_EQ(nullptr, alloc.Realloc(p, 80));
            alloc.Free(p); // ignored
        }
        EXPECT_EQ(1, other.DidAlloc(pForeign));
        other.Free(pForeign);
        alloc.Free(pBlock);
    }
}

// Direct mode: the header, granularity, Realloc keeping or resizing the
// block, zero-fill of what grows.
TEST(ExtAlloc, DirectBlocks)
{
    CCountingAlloc alloc(1, false, true, 1024);
    EXPECT_FALSE(alloc.IsPaged());
    EXPECT_EQ(0u, alloc.GetBitmapBytes());
    struct
    {
        SIZE_T nSize, nRounded;
    } rounding[] = {{0, 0}, {1, 1024}, {1024, 1024}, {1025, 2048}};
    for (const auto& row : rounding)
        EXPECT_EQ(row.nRounded, alloc.AlignSize(row.nSize)) << row.nSize;
    BYTE* pBlock = static_cast<BYTE*>(alloc.Alloc(100));
    ASSERT_NE(nullptr, pBlock);
    EXPECT_EQ(0u, reinterpret_cast<UINT_PTR>(pBlock) % 8);
    EXPECT_TRUE(AllZero(pBlock, 1024));
    std::memset(pBlock, 0x5A, 100);
    EXPECT_EQ(pBlock, alloc.Realloc(pBlock, 200)) << "the same 1024 bytes";
    EXPECT_EQ(100u, alloc.GetSize(pBlock)) << "the recorded size stays";
    BYTE* pGrown = static_cast<BYTE*>(alloc.Realloc(pBlock, 2000));
    ASSERT_NE(nullptr, pGrown);
    EXPECT_EQ(2000u, alloc.GetSize(pGrown));
    EXPECT_EQ(0x5A, pGrown[99]);
    EXPECT_TRUE(AllZero(pGrown + 1024, 1024)) << "the grown part is cleared";
    // A refused resize keeps the old block.
    alloc.m_nBudget = 0;
    EXPECT_EQ(nullptr, alloc.Realloc(pGrown, 5000));
    EXPECT_EQ(1, alloc.DidAlloc(pGrown));
    EXPECT_EQ(nullptr, alloc.Alloc(10));
    alloc.m_nBudget = -1;
    alloc.Free(pGrown);
    EXPECT_EQ(0, alloc.m_nLive);
}

// Paged mode: 256 blocks a page, pages per size, the chain kept tidy, the
// lone page and the options.
TEST(ExtAlloc, PagesPerBlockSize)
{
    CCountingAlloc alloc(256);
    EXPECT_EQ(32u, alloc.GetBitmapBytes());
    std::vector<void*> blocks;
    for (int i = 0; i < 256; ++i)
        blocks.push_back(alloc.Alloc(24));
    EXPECT_EQ(1u, alloc.GetPageCount(24));
    std::set<void*> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(256u, distinct.size());
    for (void* p : blocks)
        EXPECT_EQ(0u, reinterpret_cast<UINT_PTR>(p) % 8);
    blocks.push_back(alloc.Alloc(24)); // the 257th opens page 2
    EXPECT_EQ(2u, alloc.GetPageCount(24));
    void* p25 = alloc.Alloc(25);
    EXPECT_EQ(1u, alloc.GetPageCount(25)) << "24 and 25 bytes live on different pages";
    EXPECT_EQ(3u, alloc.GetPageCount());
    EXPECT_EQ(25u, alloc.GetSize(p25));
    EXPECT_EQ(24u, alloc.GetSize(blocks[0]));
    // Emptying the first page releases it; the second remains.
    for (int i = 0; i < 256; ++i)
        alloc.Free(blocks[static_cast<size_t>(i)]);
    EXPECT_EQ(1u, alloc.GetPageCount(24));
    EXPECT_EQ(1, alloc.DidAlloc(blocks[256]));
    // A lone page that empties stays and serves the next block of its size.
    alloc.Free(blocks[256]);
    EXPECT_EQ(1u, alloc.GetPageCount(24));
    const int nLive = alloc.m_nLive;
    void* pAgain = alloc.Alloc(24);
    EXPECT_EQ(nLive, alloc.m_nLive) << "no new page";
    alloc.Free(pAgain);
    alloc.Free(p25);
    alloc.HeapMinimize();
    EXPECT_EQ(0u, alloc.GetPageCount());
    EXPECT_EQ(0, alloc.m_nLive);

    // With the option a lone page goes as soon as it is empty.
    CCountingAlloc releasing(256, true);
    void* p = releasing.Alloc(24);
    EXPECT_EQ(1u, releasing.GetPageCount(24));
    releasing.Free(p);
    EXPECT_EQ(0u, releasing.GetPageCount(24));
    EXPECT_EQ(0, releasing.m_nLive);
}

// No chain of two or more pages keeps an empty page, whatever the order of
// frees: there are never more pages than blocks in use, but for one lone
// page. A freed block is found again before a new page is made.
TEST(ExtAlloc, ChainsNeverKeepEmptyPages)
{
    CCountingAlloc alloc(8);
    std::vector<void*> blocks;
    for (int i = 0; i < 8 * 5; ++i)
        blocks.push_back(alloc.Alloc(16));
    EXPECT_EQ(5u, alloc.GetPageCount(16));
    alloc.Free(blocks[13]);
    void* pReused = alloc.Alloc(16);
    EXPECT_EQ(blocks[13], pReused);
    EXPECT_EQ(5u, alloc.GetPageCount(16));
    // Free in a scattered order (7 is prime to 40).
    size_t nLive = blocks.size();
    for (size_t k = 0; k < blocks.size(); ++k)
    {
        alloc.Free(blocks[(k * 7) % blocks.size()]);
        --nLive;
        EXPECT_LE(alloc.GetPageCount(16), nLive > 1 ? nLive : 1) << k;
    }
    EXPECT_EQ(1u, alloc.GetPageCount(16)) << "only a lone empty page may stay";
    alloc.HeapMinimize();
    EXPECT_EQ(0u, alloc.GetPageCount());
    EXPECT_EQ(0, alloc.m_nLive);
}

// Zero-fill in paged mode, also for what Realloc grows; Realloc to the same
// size keeps the block; to another size moves it.
TEST(ExtAlloc, PagedZeroFillAndRealloc)
{
    CCountingAlloc alloc(256);
    BYTE* p = static_cast<BYTE*>(alloc.Alloc(32));
    EXPECT_TRUE(AllZero(p, 32));
    std::memset(p, 0x77, 32);
    alloc.Free(p);
    BYTE* pAgain = static_cast<BYTE*>(alloc.Alloc(32));
    EXPECT_EQ(p, pAgain);
    EXPECT_TRUE(AllZero(pAgain, 32)) << "a reused block is cleared again";
    std::memset(pAgain, 0x77, 32);
    EXPECT_EQ(pAgain, alloc.Realloc(pAgain, 32));
    BYTE* pGrown = static_cast<BYTE*>(alloc.Realloc(pAgain, 48));
    ASSERT_NE(nullptr, pGrown);
    EXPECT_EQ(48u, alloc.GetSize(pGrown));
    EXPECT_EQ(0x77, pGrown[31]);
    EXPECT_TRUE(AllZero(pGrown + 32, 16));
    EXPECT_EQ(0, alloc.DidAlloc(pAgain)) << "the old block was freed";
    alloc.Free(pGrown);

    CCountingAlloc dirty(256, false, false);
    BYTE* q = static_cast<BYTE*>(dirty.Alloc(32));
    std::memset(q, 0x77, 32);
    dirty.Free(q);
    EXPECT_EQ(0x77, static_cast<BYTE*>(dirty.Alloc(32))[0]) << "no clearing without the option";
}

// A block whose page would pass 1 MiB gets no page; every operation
// recognises it; sizes that cannot be computed give null.
TEST(ExtAlloc, BigBlocksAreDirectInPagedMode)
{
    CCountingAlloc alloc(256, false, true, 32);
    // 256 blocks of 2048 bytes still fit a page; 256 of 8192 do not.
    void* pSmall = alloc.Alloc(2048);
    EXPECT_EQ(1u, alloc.GetPageCount(2048));
    const SIZE_T nBig = 1024 * 1024 + 1; // a 1 MB text
    BYTE* pBig = static_cast<BYTE*>(alloc.Alloc(nBig));
    ASSERT_NE(nullptr, pBig);
    EXPECT_EQ(1u, alloc.GetPageCount()) << "no page for it";
    EXPECT_EQ(1, alloc.DidAlloc(pBig));
    EXPECT_EQ(nBig, alloc.GetSize(pBig));
    EXPECT_TRUE(AllZero(pBig, nBig));
    void* pMid = alloc.Alloc(8192);
    EXPECT_EQ(0u, alloc.GetPageCount(8192));
    EXPECT_EQ(8192u, alloc.GetSize(pMid));
    // Realloc between the two kinds.
    pBig[0] = 0x42;
    BYTE* pShrunk = static_cast<BYTE*>(alloc.Realloc(pBig, 100));
    ASSERT_NE(nullptr, pShrunk);
    EXPECT_EQ(0x42, pShrunk[0]);
    EXPECT_EQ(1u, alloc.GetPageCount(100));
    BYTE* pRegrown = static_cast<BYTE*>(alloc.Realloc(pShrunk, 2 * nBig));
    ASSERT_NE(nullptr, pRegrown);
    EXPECT_EQ(0x42, pRegrown[0]);
    EXPECT_EQ(2 * nBig, alloc.GetSize(pRegrown));
    alloc.Free(pRegrown);
    alloc.Free(pMid);
    alloc.Free(pSmall);
    alloc.HeapMinimize();
    EXPECT_EQ(0, alloc.m_nLive);
    EXPECT_EQ(nullptr, alloc.Alloc(static_cast<SIZE_T>(-1) - 4)) << "an uncomputable size";
    CCountingAlloc paged(100000);
    EXPECT_EQ(nullptr, paged.Alloc(static_cast<SIZE_T>(-1)));
    EXPECT_EQ(0, paged.m_nLive);
}

TEST(ExtAlloc, ConstructionAndComSurface)
{
    // The cap, bitmap bytes and rounding.
    struct
    {
        ULONG nAsked, nBlocksPerPage, nBitmapBytes;
    } pages[] = {{0, 0, 0},
                 {1, 1, 0},
                 {2, 2, 1},
                 {8, 8, 1},
                 {9, 9, 2},
                 {256, 256, 32},
                 {200000, 100000, 12500},
                 {250000, 100000, 12500}};
    for (const auto& row : pages)
    {
        CExtAlloc* pAlloc = CreateCellAllocator(row.nAsked, false, nullptr, true, 8);
        ASSERT_NE(nullptr, pAlloc);
        EXPECT_EQ(row.nBlocksPerPage, pAlloc->GetBlocksPerPage()) << row.nAsked;
        EXPECT_EQ(row.nBitmapBytes, pAlloc->GetBitmapBytes()) << row.nAsked;
        EXPECT_EQ(8u, pAlloc->GetGranularity());
        EXPECT_EQ(16u, pAlloc->AlignSize(13));
        EXPECT_EQ(0u, pAlloc->Release());
    }
    CExtAlloc* pOne = CreateCellAllocator(256, false, nullptr, true, 1);
    EXPECT_EQ(13u, pOne->AlignSize(13));
    // QueryInterface: IMalloc answers itself, IUnknown the parent when there
    // is one, another interface goes to the parent or fails.
    CExtAlloc* pChild = CreateCellAllocator(256, false, pOne, true, 1);
    void* pAnswer = nullptr;
    EXPECT_EQ(E_NOINTERFACE, pChild->QueryInterface(IID_IMalloc, nullptr));
    EXPECT_EQ(S_OK, pChild->QueryInterface(IID_IMalloc, &pAnswer));
    EXPECT_EQ(static_cast<IMalloc*>(pChild), pAnswer);
    EXPECT_EQ(1u, pChild->Release());
    EXPECT_EQ(S_OK, pChild->QueryInterface(IID_IUnknown, &pAnswer));
    EXPECT_EQ(static_cast<IUnknown*>(pOne), pAnswer);
    EXPECT_EQ(1u, pOne->Release());
    EXPECT_EQ(S_OK, pOne->QueryInterface(IID_IUnknown, &pAnswer));
    EXPECT_EQ(static_cast<IUnknown*>(pOne), pAnswer);
    EXPECT_EQ(1u, pOne->Release());
    EXPECT_EQ(E_NOINTERFACE, pChild->QueryInterface(IID_IStream, &pAnswer));
    EXPECT_EQ(2u, pOne->AddRef());
    EXPECT_EQ(1u, pOne->Release());
    EXPECT_EQ(0u, pChild->Release());
    EXPECT_EQ(0u, pOne->Release());
}

} // namespace
