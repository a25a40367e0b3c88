/*
 * Serves blocks cut from shared pages or, when paging is off or the page would be too large,
 * straight from the heap behind a header. Alloc finds the chain for the exact size, takes a page
 * with room and sets a bit in its bitmap. Free reads the word before the block to tell the two
 * kinds apart, clears the bit and may release the page. Realloc moves data between blocks through
 * Alloc and Free. The page map, the set of own pages, the chain links and the room lists describe
 * the same pages, so they have to change together.
 */
#include "toolkit/grid/alloc.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Adds 7 and clears the low three bits: 17 becomes 24, and 24 stays 24.
SIZE_T RoundUpTo8(SIZE_T n)
{
    return (n + 7) & ~static_cast<SIZE_T>(7);
}

// The lowest clear bit of a byte that has one.
ULONG LowestClearBit(BYTE nByte)
{
    // For 0x07 the loop passes bits 0, 1 and 2 and answers 3. For 0xFF it would answer 8, a bit
    // outside the byte, so Alloc skips full bytes before calling.
    ULONG nBit = 0;
    while ((nByte & (1u << nBit)) != 0)
        ++nBit;
    return nBit;
}

} // namespace

// The parent is stored without AddRef and must therefore outlive this allocator. The granularity
// is raised to at least 1 because AlignSize divides by it.
CExtAlloc::CExtAlloc(ULONG nBlocksPerPage, bool bReleaseEmptyPages, CExtAlloc* pParent, bool bZeroFill,
                     ULONG nGranularity)
    : m_pParent(pParent), m_nRefCount(1),
      m_nBlocksPerPage(nBlocksPerPage > g_nMaxBlocksPerPage ? g_nMaxBlocksPerPage : nBlocksPerPage), m_nBitmapBytes(0),
      m_nGranularity(nGranularity > 0 ? nGranularity : 1),
      m_nOptions(static_cast<BYTE>((bReleaseEmptyPages ? OPTION_RELEASE_EMPTY_PAGES : 0) |
                                   (bZeroFill ? OPTION_ZERO_FILL : 0))),
      m_mapPages(10), m_mapOwnPages(10), m_pLastChain(nullptr)
{
    // One bit per block, rounded up to whole bytes: 256 blocks need 32 bytes, 100 blocks need 13.
    // Direct mode (0 or 1) needs no bitmap and gets 0.
    m_nBitmapBytes = m_nBlocksPerPage / 8;
    if (m_nBlocksPerPage > 1 && m_nBlocksPerPage % 8 != 0)
        ++m_nBitmapBytes;
}

CExtAlloc::~CExtAlloc()
{
    // Runs while both maps are still filled, because releasing a page removes its entries from
    // them.
    HeapMinimize();
    // Pages that still hold blocks stay: their blocks belong to objects that
    // should have been destroyed first. Only the bookkeeping goes.
    for (POSITION pos = m_mapPages.GetStartPosition(); pos != nullptr;)
    {
        ULONG nSize = 0;
        CChain* pChain = nullptr;
        m_mapPages.GetNextAssoc(pos, nSize, pChain);
        // The entry page can stand in the middle of its chain, so one walk goes forward from it
        // and a second goes back.
        for (CPage* pPage = pChain->pEntry; pPage != nullptr; pPage = pPage->pNext)
            pPage->pChain = nullptr;
        for (CPage* pPage = pChain->pEntry; pPage != nullptr; pPage = pPage->pPrev)
            pPage->pChain = nullptr;
        delete pChain;
    }
    m_mapPages.RemoveAll();
    m_mapOwnPages.RemoveAll();
}

// ---- IUnknown -----------------------------------------------------------------

HRESULT CExtAlloc::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_NOINTERFACE;
    if (::IsEqualIID(riid, IID_IMalloc))
    {
        *ppvObject = static_cast<IMalloc*>(this);
        AddRef();
        return S_OK;
    }
    if (::IsEqualIID(riid, IID_IUnknown))
    {
        // With a parent, the parent stands for the identity of the whole object, so it is returned
        // and its count is raised, not this one's.
        CExtAlloc* pAnswer = m_pParent != nullptr ? m_pParent : this;
        *ppvObject = static_cast<IUnknown*>(pAnswer);
        pAnswer->AddRef();
        return S_OK;
    }
    if (m_pParent != nullptr)
        return m_pParent->QueryInterface(riid, ppvObject);
    return E_NOINTERFACE;
}

ULONG CExtAlloc::AddRef()
{
    return ++m_nRefCount;
}

ULONG CExtAlloc::Release()
{
    // The count is copied first because the member no longer exists after the delete.
    const ULONG nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

// ---- own operations ---------------------------------------------------------------

ULONG CExtAlloc::GetGranularity() const
{
    return m_nGranularity;
}

SIZE_T CExtAlloc::AlignSize(SIZE_T nSize) const
{
    if (nSize == 0 || m_nGranularity <= 1)
        return nSize;
    const SIZE_T nRest = nSize % m_nGranularity;
    if (nRest == 0)
        return nSize;
    const SIZE_T nAdd = m_nGranularity - nRest;
    // With granularity 16, size 20 leaves a rest of 4, adds 12 and gives 32. A sum that would wrap
    // gives 0, which the callers treat as failure.
    return nSize > static_cast<SIZE_T>(-1) - nAdd ? 0 : nSize + nAdd;
}

void* CExtAlloc::RawAlloc(SIZE_T nBytes)
{
    return std::malloc(nBytes);
}

void CExtAlloc::RawFree(void* pBlock)
{
    std::free(pBlock);
}

void* CExtAlloc::RawRealloc(void* pBlock, SIZE_T nBytes)
{
    return std::realloc(pBlock, nBytes);
}

ULONG CExtAlloc::GetPageCount(SIZE_T nBlockSize) const
{
    CChain* pChain = nullptr;
    // The map is keyed by 32-bit sizes; without this test a larger size would be cut down and
    // could match another chain.
    if (nBlockSize > 0xFFFFFFFFu || !m_mapPages.Lookup(static_cast<ULONG>(nBlockSize), pChain))
        return 0;
    return pChain->nPages;
}

// ---- layout -----------------------------------------------------------------------

// A slot: the 32-bit prefix, then the block, padded so that every block
// starts on an 8-byte boundary.
ULONG CExtAlloc::SlotBytes(ULONG nBlockSize) const
{
    // A 24-byte block needs 28 bytes with its prefix and takes a 32-byte slot. As slots are
    // multiples of 8, an aligned first block aligns the rest.
    return static_cast<ULONG>(RoundUpTo8(static_cast<SIZE_T>(nBlockSize) + sizeof(DWORD)));
}

// Where the first slot starts: behind the header and the bitmap, 4 bytes
// before an 8-byte boundary.
ULONG CExtAlloc::DataOffset() const
{
    // The extra 4 bytes put the prefix just before the boundary, so the block behind it starts on
    // the boundary. With a 64-byte header and a 32-byte bitmap the first prefix is at 100 and the
    // first block at 104.
    return static_cast<ULONG>(RoundUpTo8(sizeof(CPage) + m_nBitmapBytes) + sizeof(DWORD));
}

bool CExtAlloc::PageBytes(SIZE_T nBlockSize, SIZE_T* pnBytes) const
{
    // Large sizes are refused before the cast to ULONG below, which could otherwise cut them down
    // to a small number.
    if (nBlockSize >= g_nMaxPageBytes)
        return false;
    // Computed in 64 bits because 100000 slots of nearly 1 MiB would overflow 32. With an offset
    // of 100, 256 slots of 32 bytes make a page of 8292 bytes.
    const ULONGLONG nBytes = static_cast<ULONGLONG>(DataOffset()) +
                             static_cast<ULONGLONG>(m_nBlocksPerPage) * SlotBytes(static_cast<ULONG>(nBlockSize));
    if (nBytes > g_nMaxPageBytes)
        return false;
    *pnBytes = static_cast<SIZE_T>(nBytes);
    return true;
}

BYTE* CExtAlloc::BlockOf(CPage* pPage, ULONG nBlock) const
{
    return reinterpret_cast<BYTE*>(pPage) + DataOffset() + static_cast<SIZE_T>(nBlock) * SlotBytes(pPage->nBlockSize) +
           sizeof(DWORD);
}

// ---- direct blocks --------------------------------------------------------------

void* CExtAlloc::AllocDirect(SIZE_T nSize)
{
    const SIZE_T nRounded = AlignSize(nSize);
    // A rounded size of 0 means either an empty request or an overflow in AlignSize. The last test
    // leaves room for the header to be added.
    if (nSize > 0xFFFFFFFFu || nRounded == 0 || nRounded > static_cast<SIZE_T>(-1) - sizeof(CDirectHeader))
        return nullptr;
    CDirectHeader* pHeader = static_cast<CDirectHeader*>(RawAlloc(nRounded + sizeof(CDirectHeader)));
    if (pHeader == nullptr)
        return nullptr;
    // Clears all 8 bytes first, since a 32-bit pointer fills only half of them.
    pHeader->nOwnerSpace = 0;
    pHeader->pOwner = this;
    pHeader->nSize = static_cast<DWORD>(nSize);
    pHeader->nMarker = g_nDirectMarker;
    if ((m_nOptions & OPTION_ZERO_FILL) != 0)
        std::memset(pHeader + 1, 0, nRounded);
    return pHeader + 1;
}

CExtAlloc::CDirectHeader* CExtAlloc::OwnDirectHeader(void* pBlock) const
{
    CDirectHeader* pHeader = static_cast<CDirectHeader*>(pBlock) - 1;
    // The marker is tested first; the owner then tells this allocator's blocks from those of
    // another CExtAlloc, which use the same marker.
    if (pHeader->nMarker != g_nDirectMarker || pHeader->pOwner != this || pHeader->nSize == 0)
        return nullptr;
    return pHeader;
}

void* CExtAlloc::ReallocDirect(CDirectHeader* pHeader, SIZE_T nSize)
{
    const SIZE_T nOldRounded = AlignSize(pHeader->nSize);
    const SIZE_T nNewRounded = AlignSize(nSize);
    if (nSize > 0xFFFFFFFFu || nNewRounded == 0 || nNewRounded > static_cast<SIZE_T>(-1) - sizeof(CDirectHeader))
        return nullptr;
    if (nOldRounded == nNewRounded)
        return pHeader + 1;
    CDirectHeader* pNew = static_cast<CDirectHeader*>(RawRealloc(pHeader, nNewRounded + sizeof(CDirectHeader)));
    if (pNew == nullptr)
        return nullptr;
    // The header may have moved with the block, so all later access goes through the new pointer.
    // On failure the old block is untouched and still belongs to the caller.
    pNew->pOwner = this;
    pNew->nSize = static_cast<DWORD>(nSize);
    pNew->nMarker = g_nDirectMarker;
    // Only the bytes past the old rounded size are cleared; those before it hold the caller's
    // data.
    if ((m_nOptions & OPTION_ZERO_FILL) != 0 && nNewRounded > nOldRounded)
        std::memset(reinterpret_cast<BYTE*>(pNew + 1) + nOldRounded, 0, nNewRounded - nOldRounded);
    return pNew + 1;
}

// ---- pages ----------------------------------------------------------------------

CExtAlloc::CPage* CExtAlloc::OwnPage(void* pBlock, ULONG* pnBlock) const
{
    const DWORD nPrefix = *(reinterpret_cast<const DWORD*>(pBlock) - 1);
    // A prefix outside this range cannot have been written by NewPage, so it is rejected before a
    // page address is computed from it.
    if (nPrefix >= g_nMaxPageBytes || nPrefix < DataOffset())
        return nullptr;
    CPage* pPage = reinterpret_cast<CPage*>(static_cast<BYTE*>(pBlock) - sizeof(DWORD) - nPrefix);
    BYTE nUnused = 0;
    // The computed address is only looked up as a key here; the page header is read after the set
    // confirms that the page is this allocator's.
    if (!m_mapOwnPages.Lookup(pPage, nUnused))
        return nullptr;
    const ULONG nSlot = SlotBytes(pPage->nBlockSize);
    const ULONG nOffset = nPrefix - DataOffset();
    // The distance must fall exactly on a slot. With an offset of 100 and 32-byte slots, prefix
    // 132 gives 32 / 32 = block 1, while prefix 140 is refused.
    if (nOffset % nSlot != 0 || nOffset / nSlot >= m_nBlocksPerPage)
        return nullptr;
    const ULONG nBlock = nOffset / nSlot;
    const BYTE* pBitmap = reinterpret_cast<const BYTE*>(pPage + 1);
    if ((pBitmap[nBlock / 8] & (1u << (nBlock % 8))) == 0)
        return nullptr; // not in use
    if (pnBlock != nullptr)
        *pnBlock = nBlock;
    return pPage;
}

CExtAlloc::CPage* CExtAlloc::NewPage(CChain* pChain)
{
    SIZE_T nBytes = 0;
    if (!PageBytes(pChain->nBlockSize, &nBytes))
        return nullptr;
    const SIZE_T nRounded = AlignSize(nBytes);
    if (nRounded == 0)
        return nullptr;
    CPage* pPage = static_cast<CPage*>(RawAlloc(nRounded));
    if (pPage == nullptr)
        return nullptr;
    // Zeroes the header and the bitmap, so the page starts with no links, no used blocks and its
    // first free byte at 0.
    std::memset(pPage, 0, nBytes);
    try
    {
        // Registered before it is linked anywhere, so a failing insert only has to free the
        // memory.
        m_mapOwnPages[pPage] = 1;
    }
    catch (CException* pException)
    {
        pException->Delete();
        RawFree(pPage);
        return nullptr;
    }
    pPage->pOwner = this;
    pPage->nBlockSize = pChain->nBlockSize;
    pPage->pChain = pChain;
    const ULONG nSlot = SlotBytes(pChain->nBlockSize);
    ULONG nPrefix = DataOffset();
    // The prefixes are written once, for every slot. Alloc and Free never touch them, so OwnPage
    // can find the page from any block.
    for (ULONG i = 0; i < m_nBlocksPerPage; ++i, nPrefix += nSlot)
        *reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(pPage) + nPrefix) = nPrefix;
    // Into the chain, before the entry page (the entry stays).
    if (pChain->pEntry == nullptr)
    {
        pChain->pEntry = pPage;
    }
    else
    {
        CPage* pEntry = pChain->pEntry;
        pPage->pPrev = pEntry->pPrev;
        pPage->pNext = pEntry;
        if (pEntry->pPrev != nullptr)
            pEntry->pPrev->pNext = pPage;
        pEntry->pPrev = pPage;
    }
    ++pChain->nPages;
    RoomListAdd(pPage);
    return pPage;
}

// Adds at the front, so the page that gained room last serves the next Alloc of its size. The page
// must not be in the list already.
void CExtAlloc::RoomListAdd(CPage* pPage)
{
    CChain* pChain = pPage->pChain;
    pPage->pRoomPrev = nullptr;
    pPage->pRoomNext = pChain->pRoomFirst;
    if (pChain->pRoomFirst != nullptr)
        pChain->pRoomFirst->pRoomPrev = pPage;
    pChain->pRoomFirst = pPage;
}

void CExtAlloc::RoomListRemove(CPage* pPage)
{
    CChain* pChain = pPage->pChain;
    if (pPage->pRoomPrev != nullptr)
        pPage->pRoomPrev->pRoomNext = pPage->pRoomNext;
    else if (pChain->pRoomFirst == pPage)
        pChain->pRoomFirst = pPage->pRoomNext;
    if (pPage->pRoomNext != nullptr)
        pPage->pRoomNext->pRoomPrev = pPage->pRoomPrev;
    pPage->pRoomPrev = pPage->pRoomNext = nullptr;
}

// Unlinks an empty page and gives it back to the heap; the last page of a
// size takes the size's entry of the page map with it.
void CExtAlloc::ReleasePage(CPage* pPage)
{
    CChain* pChain = pPage->pChain;
    // A full page is not in the room list, because Alloc took it out with its last block.
    if (pPage->nUsed < m_nBlocksPerPage)
        RoomListRemove(pPage);
    if (pPage->pPrev != nullptr)
        pPage->pPrev->pNext = pPage->pNext;
    if (pPage->pNext != nullptr)
        pPage->pNext->pPrev = pPage->pPrev;
    // The entry must not point at the page about to be freed, so a neighbour takes over; it
    // becomes null when this was the only page.
    if (pChain->pEntry == pPage)
        pChain->pEntry = pPage->pNext != nullptr ? pPage->pNext : pPage->pPrev;
    --pChain->nPages;
    m_mapOwnPages.RemoveKey(pPage);
    RawFree(pPage);
    if (pChain->nPages == 0)
    {
        // The cached chain is dropped together with the map entry, otherwise the next Alloc could
        // use a deleted chain.
        m_mapPages.RemoveKey(pChain->nBlockSize);
        if (m_pLastChain == pChain)
            m_pLastChain = nullptr;
        delete pChain;
    }
}

// ---- IMalloc ------------------------------------------------------------------------

void* CExtAlloc::Alloc(SIZE_T nSize)
{
    if (nSize == 0)
        return nullptr;
    SIZE_T nPageBytes = 0;
    // The page size serves only as a test here; a size that gets no page falls back to a direct
    // block even in paged mode.
    if (!IsPaged() || !PageBytes(nSize, &nPageBytes))
        return AllocDirect(nSize);
    // Chains go by exact size, not slot size: 13 and 14 bytes both fill 24-byte slots but use
    // separate chains, which lets GetSize report the requested size of a paged block.
    const ULONG nBlockSize = static_cast<ULONG>(nSize);
    CChain* pChain = m_pLastChain;
    // Repeated requests for one size skip the map lookup.
    if (pChain == nullptr || pChain->nBlockSize != nBlockSize)
    {
        pChain = nullptr;
        if (!m_mapPages.Lookup(nBlockSize, pChain))
        {
            pChain = new (std::nothrow) CChain{nullptr, nullptr, 0, nBlockSize};
            if (pChain == nullptr)
                return nullptr;
            try
            {
                m_mapPages[nBlockSize] = pChain;
            }
            catch (CException* pException)
            {
                pException->Delete();
                delete pChain;
                return nullptr;
            }
        }
        m_pLastChain = pChain;
    }
    CPage* pPage = pChain->pRoomFirst;
    if (pPage == nullptr)
    {
        pPage = NewPage(pChain);
        if (pPage == nullptr)
        {
            // A chain that was just created and got no page is taken back, so no chain without
            // pages stays in the map. A chain whose pages are merely full is kept.
            if (pChain->nPages == 0)
            {
                m_mapPages.RemoveKey(nBlockSize);
                m_pLastChain = nullptr;
                delete pChain;
            }
            return nullptr;
        }
    }
    pChain->pEntry = pPage;
    // The lowest clear bit, from the first byte that may hold one.
    BYTE* pBitmap = reinterpret_cast<BYTE*>(pPage + 1);
    // No byte before this one has a clear bit, so the search can start here. It ends inside the
    // bitmap because a page in the room list has at least one free block.
    ULONG nByte = pPage->nFirstFreeByte;
    ULONG nBlock = 0;
    for (;; ++nByte)
    {
        if (pBitmap[nByte] == 0xFF)
            continue;
        nBlock = nByte * 8 + LowestClearBit(pBitmap[nByte]);
        // The last byte can have bits beyond the block count: with 100 blocks, bits 4 to 7 of byte
        // 12 stand for no block and must not be handed out.
        if (nBlock < m_nBlocksPerPage)
            break;
    }
    pBitmap[nByte] = static_cast<BYTE>(pBitmap[nByte] | (1u << (nBlock % 8)));
    pPage->nFirstFreeByte = pBitmap[nByte] == 0xFF ? nByte + 1 : nByte;
    // The page leaves the room list with its last free block; Free puts it back.
    if (++pPage->nUsed == m_nBlocksPerPage)
        RoomListRemove(pPage);
    BYTE* pBlock = BlockOf(pPage, nBlock);
    if ((m_nOptions & OPTION_ZERO_FILL) != 0)
        std::memset(pBlock, 0, nBlockSize);
    return pBlock;
}

void CExtAlloc::Free(void* pBlock)
{
    if (pBlock == nullptr)
        return;
    // The marker is larger than any page prefix, so this one word decides between the two kinds of
    // block.
    if (*(static_cast<const DWORD*>(pBlock) - 1) == g_nDirectMarker)
    {
        CDirectHeader* pHeader = OwnDirectHeader(pBlock);
        ASSERT(pHeader != nullptr);
        if (pHeader != nullptr)
        {
            pHeader->nMarker = 0;
            RawFree(pHeader);
        }
        return;
    }
    ULONG nBlock = 0;
    CPage* pPage = IsPaged() ? OwnPage(pBlock, &nBlock) : nullptr;
    ASSERT(pPage != nullptr);
    if (pPage == nullptr)
        return;
    BYTE* pBitmap = reinterpret_cast<BYTE*>(pPage + 1);
    // Block 10 is bit 2 of byte 1.
    pBitmap[nBlock / 8] = static_cast<BYTE>(pBitmap[nBlock / 8] & ~(1u << (nBlock % 8)));
    // Moves the search start back, so that Alloc does not pass over the block freed here.
    if (nBlock / 8 < pPage->nFirstFreeByte)
        pPage->nFirstFreeByte = nBlock / 8;
    // Compares the count before the decrement: only a page that was full is missing from the room
    // list and has to be added.
    if (pPage->nUsed-- == m_nBlocksPerPage)
        RoomListAdd(pPage);
    if (pPage->nUsed != 0)
        return;
    // No chain of two or more pages keeps an empty page; a lone one goes
    // only with the release option.
    if (pPage->pChain->nPages >= 2 || (m_nOptions & OPTION_RELEASE_EMPTY_PAGES) != 0)
        ReleasePage(pPage);
}

// Null means that nothing was done: the old block, if there is one, keeps its address and contents
// and still belongs to the caller.
void* CExtAlloc::Realloc(void* pBlock, SIZE_T nSize)
{
    if (pBlock == nullptr || nSize == 0)
        return nullptr;
    SIZE_T nOldSize = 0;
    SIZE_T nPageBytes = 0;
    if (*(static_cast<const DWORD*>(pBlock) - 1) == g_nDirectMarker)
    {
        CDirectHeader* pHeader = OwnDirectHeader(pBlock);
        if (pHeader == nullptr)
            return nullptr;
        // Direct blocks stay direct only while the new size gets no page; otherwise the data moves
        // into a paged block below.
        if (!IsPaged() || !PageBytes(nSize, &nPageBytes))
            return ReallocDirect(pHeader, nSize);
        nOldSize = pHeader->nSize;
    }
    else
    {
        CPage* pPage = IsPaged() ? OwnPage(pBlock, nullptr) : nullptr;
        if (pPage == nullptr)
            return nullptr;
        if (pPage->nBlockSize == nSize)
            return pBlock;
        nOldSize = pPage->nBlockSize;
    }
    // Another block: the common bytes move, what grows is cleared by Alloc.
    void* pNew = Alloc(nSize);
    if (pNew == nullptr)
        return nullptr;
    // Copies the smaller of the two sizes: 24 to 40 bytes copies 24, and 40 to 24 also copies 24.
    // The old block is freed only after this.
    std::memcpy(pNew, pBlock, nOldSize < nSize ? nOldSize : nSize);
    Free(pBlock);
    return pNew;
}

// Answers -1 for null and 0 for a block that is not this allocator's.
SIZE_T CExtAlloc::GetSize(void* pBlock)
{
    if (pBlock == nullptr)
        return static_cast<SIZE_T>(-1);
    if (*(static_cast<const DWORD*>(pBlock) - 1) == g_nDirectMarker)
    {
        const CDirectHeader* pHeader = OwnDirectHeader(pBlock);
        return pHeader != nullptr ? pHeader->nSize : 0;
    }
    const CPage* pPage = IsPaged() ? OwnPage(pBlock, nullptr) : nullptr;
    return pPage != nullptr ? pPage->nBlockSize : 0;
}

// Answers -1 for null, 1 for a block of this allocator that is in use, and 0 for others.
int CExtAlloc::DidAlloc(void* pBlock)
{
    if (pBlock == nullptr)
        return -1;
    if (*(static_cast<const DWORD*>(pBlock) - 1) == g_nDirectMarker)
        return OwnDirectHeader(pBlock) != nullptr ? 1 : 0;
    return IsPaged() && OwnPage(pBlock, nullptr) != nullptr ? 1 : 0;
}

void CExtAlloc::HeapMinimize()
{
    if (!IsPaged() || m_mapPages.IsEmpty())
        return;
    // Lone empty pages, collected first: releasing one changes the map.
    CPage** pLone = new (std::nothrow) CPage*[static_cast<size_t>(m_mapPages.GetCount())];
    // Without memory for the list nothing is released, which does no harm: the empty pages stay
    // usable.
    if (pLone == nullptr)
        return;
    INT_PTR nLone = 0;
    for (POSITION pos = m_mapPages.GetStartPosition(); pos != nullptr;)
    {
        ULONG nSize = 0;
        CChain* pChain = nullptr;
        m_mapPages.GetNextAssoc(pos, nSize, pChain);
        // Looking at single-page chains is enough, because Free leaves no empty page in a longer
        // chain.
        if (pChain->nPages == 1 && pChain->pEntry->nUsed == 0)
            pLone[nLone++] = pChain->pEntry;
    }
    for (INT_PTR i = 0; i < nLone; ++i)
        ReleasePage(pLone[i]);
    delete[] pLone;
}

CExtAlloc* CreateCellAllocator(ULONG nBlocksPerPage, bool bReleaseEmptyPages, CExtAlloc* pParent, bool bZeroFill,
                               ULONG nGranularity)
{
    // The caller owns the first reference and ends it with Release. MFC exceptions are thrown as
    // pointers and must be deleted, hence the separate handler.
    try
    {
        return new CExtAlloc(nBlocksPerPage, bReleaseEmptyPages, pParent, bZeroFill, nGranularity);
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    catch (...)
    {}
    return nullptr;
}

bool CheckMemoryBlock(const void* pBlock, SIZE_T nSize, bool bCheckRead, bool bCheckWrite)
{
    (void)nSize;
    (void)bCheckRead;
    (void)bCheckWrite;
    return pBlock != nullptr;
}
