// CExtAlloc: the allocator behind a grid's cells, cell texts and cell-pointer
// arrays, an IMalloc so that anything holding an IMalloc (the cells'
// allocation operators) can use it. Two modes, fixed at construction:
//
// - direct (blocks per page 0 or 1): every block is a heap block of its own
//   with a 16-byte header in front: the owning allocator, the requested size
//   and a marker word right before the caller's bytes;
// - paged (blocks per page 2 or more, at most 100000): blocks of one size are
//   cut out of pages holding a fixed number of them. A page starts with its
//   header (owner, previous and next page of the same size, block size) and
//   a bitmap of the blocks in use (bit i is bit i % 8 of byte i / 8); each
//   block has a 32-bit prefix in front of it, the distance from the page's
//   start to the prefix. The pages of one size form a chain that the page map
//   finds by size.
//
// Blocks start on 8-byte boundaries in both modes. A block whose page would
// be larger than 1 MiB (a long text in a provider whose block allocator is
// its paged cell allocator) gets no page: it is a direct block, which Free,
// Realloc, GetSize and DidAlloc recognise by its marker. A size whose block
// cannot be computed without overflow gives null.
//
// The allocator never probes memory: a paged block's page must be one of
// the allocator's own pages (it keeps the set of them), a direct block's
// header must carry the marker and name the allocator. Blocks of another
// allocator are ignored (asserted in debug builds).
//
// After every Free no chain of two or more pages holds an empty page; a lone
// empty page stays (and serves the next block of its size) unless the
// release option is set, and HeapMinimize releases it. Each size keeps the
// list of its pages with room, so filling many pages stays linear.
//
// Reference counting is COM's, not atomic: an allocator belongs to the
// user-interface thread of the grid whose provider owns it.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/ext_hash_map.h"

#include <objidl.h>

class CExtAlloc : public IMalloc
{
public:
    enum e_options_t : BYTE
    {
        OPTION_RELEASE_EMPTY_PAGES = 0x01, // release a page as soon as it is empty and alone
        OPTION_ZERO_FILL = 0x02,           // clear every new block (and what Realloc grows)
    };
    static const ULONG g_nMaxBlocksPerPage = 100000;
    // The largest page the paged mode makes; bigger blocks are direct.
    static const SIZE_T g_nMaxPageBytes = 1024 * 1024;

    CExtAlloc(ULONG nBlocksPerPage = 256, bool bReleaseEmptyPages = false, CExtAlloc* pParent = nullptr,
              bool bZeroFill = true, ULONG nGranularity = 1);

    // IUnknown
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    // IMalloc
    STDMETHOD_(void*, Alloc)(SIZE_T nSize) override;
    STDMETHOD_(void*, Realloc)(void* pBlock, SIZE_T nSize) override;
    STDMETHOD_(void, Free)(void* pBlock) override;
    STDMETHOD_(SIZE_T, GetSize)(void* pBlock) override;
    STDMETHOD_(int, DidAlloc)(void* pBlock) override;
    STDMETHOD_(void, HeapMinimize)() override;

    virtual ~CExtAlloc();
    virtual ULONG GetGranularity() const;
    // 0 for 0; the size itself for granularity 1; else the next multiple of
    // the granularity (0 when that does not fit).
    virtual SIZE_T AlignSize(SIZE_T nSize) const;
    // The heap under the allocator; a derived allocator may replace it.
    virtual void* RawAlloc(SIZE_T nBytes);
    virtual void RawFree(void* pBlock);
    virtual void* RawRealloc(void* pBlock, SIZE_T nBytes);

    ULONG GetBlocksPerPage() const { return m_nBlocksPerPage; }
    ULONG GetBitmapBytes() const { return m_nBitmapBytes; }
    BYTE GetOptions() const { return m_nOptions; }
    bool IsPaged() const { return m_nBlocksPerPage > 1; }
    // Pages in the chain of one block size (0 when there is none), and all
    // pages of the allocator.
    ULONG GetPageCount(SIZE_T nBlockSize) const;
    ULONG GetPageCount() const { return static_cast<ULONG>(m_mapOwnPages.GetCount()); }

private:
    struct CPage;
    // The pages of one block size: the chain (the map's entry page first
    // found through it) and the list of pages with a clear bit.
    struct CChain
    {
        CPage* pEntry;
        CPage* pRoomFirst;
        ULONG nPages;
        ULONG nBlockSize;
    };
    struct CPage
    {
        CExtAlloc* pOwner;
        CPage* pPrev;
        CPage* pNext;
        ULONG nBlockSize;
        // Beyond the layout's four fields: the blocks in use, the first bitmap
        // byte that may have a clear bit, the list of pages with room.
        ULONG nUsed;
        ULONG nFirstFreeByte;
        CChain* pChain;
        CPage* pRoomPrev;
        CPage* pRoomNext;
    };
    struct CDirectHeader
    {
        union
        {
            CExtAlloc* pOwner;
            ULONGLONG nOwnerSpace; // the same 8 bytes on both targets
        };
        DWORD nSize;
        DWORD nMarker; // right before the caller's bytes
    };
    static_assert(sizeof(CDirectHeader) == 16, "the direct header is 16 bytes on both targets");
    static const DWORD g_nDirectMarker = 0xD1EC7A11u; // above any page prefix (< 1 MiB)

    void* AllocDirect(SIZE_T nSize);
    void* ReallocDirect(CDirectHeader* pHeader, SIZE_T nSize);
    // The header of one of this allocator's direct blocks, else null.
    CDirectHeader* OwnDirectHeader(void* pBlock) const;
    // The page and block number of one of this allocator's paged blocks in
    // use, else null.
    CPage* OwnPage(void* pBlock, ULONG* pnBlock) const;
    // Whether a block of this size gets a page, and the page's bytes.
    bool PageBytes(SIZE_T nBlockSize, SIZE_T* pnBytes) const;
    ULONG SlotBytes(ULONG nBlockSize) const;
    ULONG DataOffset() const;
    BYTE* BlockOf(CPage* pPage, ULONG nBlock) const;
    CPage* NewPage(CChain* pChain);
    void ReleasePage(CPage* pPage);
    void RoomListAdd(CPage* pPage);
    void RoomListRemove(CPage* pPage);

    CExtAlloc* m_pParent;
    ULONG m_nRefCount;
    ULONG m_nBlocksPerPage;
    ULONG m_nBitmapBytes;
    ULONG m_nGranularity;
    BYTE m_nOptions;
    CExtHashMapT<ULONG, ULONG, CChain*, CChain*> m_mapPages; // block size -> chain
    CExtHashMapT<CPage*, CPage*, BYTE, BYTE> m_mapOwnPages;  // every page of this allocator
    CChain* m_pLastChain;                                    // the chain of the last Alloc
};

// A new allocator on the heap (reference count 1), or null instead of an
// exception when it cannot be made.
CExtAlloc* CreateCellAllocator(ULONG nBlocksPerPage = 256, bool bReleaseEmptyPages = false,
                               CExtAlloc* pParent = nullptr, bool bZeroFill = true, ULONG nGranularity = 1);
// Whether a block may be used: false for null, else true. Memory is never
// probed; the allocator knows its own blocks (DidAlloc).
bool CheckMemoryBlock(const void* pBlock, SIZE_T nSize, bool bCheckRead = true, bool bCheckWrite = true);
