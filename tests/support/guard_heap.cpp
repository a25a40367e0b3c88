// A checking heap for the test programs that link this file: it replaces
// the program's operator new and delete. Each block gets pages of its own,
// placed so that the block ends at an inaccessible page; a freed block's
// pages are made inaccessible (any touch faults) and kept out of use until
// many later blocks have been freed. A read or write past a block's end or of a
// freed block therefore stops the program at the faulting instruction,
// without any instrumentation of the code under test.
//
// The pages come from one reservation made at the first allocation; blocks
// larger than kMaxGuardedPages pages, and any block once the reservation is
// used up, come from the C heap unguarded. Freed page runs leave the
// quarantine in order and are then reused for blocks of the same run length.
// A run stays committed once made: freeing and reusing it only change its
// protection, which under Wine costs a fraction of a decommit and of the
// zero-filled page faults of a new commit.
#include "tests/support/guard_heap.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::uintptr_t kGuardHeapMagic = 0x6B6C4248u;
constexpr std::size_t kGuardHeaderBytes = 16;
constexpr std::size_t kMaxGuardedPages = 256;
// Freed blocks kept inaccessible before their pages can be reused.
constexpr std::size_t kQuarantineBlocks = 16384;
#if UINTPTR_MAX > 0xFFFFFFFFu
constexpr std::size_t kArenaBytes = std::size_t(16) << 30;
#else
constexpr std::size_t kArenaBytes = std::size_t(512) << 20;
#endif

// The header in front of each guarded block.
struct GuardHeader
{
    std::uintptr_t magic;
    std::uintptr_t pageRun; // the block's committed pages (the guard page follows)
#if UINTPTR_MAX <= 0xFFFFFFFFu
    std::uintptr_t unused[2];
#endif
};
static_assert(sizeof(GuardHeader) == kGuardHeaderBytes, "the header keeps blocks 16-byte aligned");

struct FreeRun
{
    char* pBase;
    FreeRun* pNext;
};

// All state is plain data, usable before any constructor has run.
struct GuardArena
{
    SRWLOCK lock;
    bool bInitDone;
    char* pBase;
    char* pEnd;
    char* pNext; // bump pointer
    std::size_t nPage;
    // The quarantine: a ring of freed runs (base, committed pages).
    char* arrQuarantineBase[kQuarantineBlocks];
    std::size_t arrQuarantinePages[kQuarantineBlocks];
    std::size_t nQuarantineHead;
    std::size_t nQuarantineCount;
    // Reusable runs by committed page count; the nodes come from a pool.
    FreeRun* arrFree[kMaxGuardedPages + 1];
    FreeRun* pFreeNodes;
    FreeRun* pNodePool;
    std::size_t nNodePoolUsed;
    std::size_t nNodePoolSize;
    // Counters for the report.
    std::size_t nGuarded;
    std::size_t nUnguarded;
};

GuardArena g_guardArena; // zero-initialised: SRWLOCK_INIT is all zeros

void GuardInitLocked()
{
    GuardArena& a = g_guardArena;
    a.bInitDone = true;
    SYSTEM_INFO si;
    ::GetSystemInfo(&si);
    a.nPage = si.dwPageSize;
    a.pBase = static_cast<char*>(::VirtualAlloc(nullptr, kArenaBytes, MEM_RESERVE, PAGE_NOACCESS));
    a.pNext = a.pBase;
    a.pEnd = a.pBase != nullptr ? a.pBase + kArenaBytes : nullptr;
    // One node per smallest run the arena can hold.
    a.nNodePoolSize = kArenaBytes / (2 * a.nPage);
    a.pNodePool = static_cast<FreeRun*>(
        ::VirtualAlloc(nullptr, a.nNodePoolSize * sizeof(FreeRun), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (a.pNodePool == nullptr)
        a.nNodePoolSize = 0;
}

FreeRun* GuardNewNodeLocked()
{
    GuardArena& a = g_guardArena;
    if (a.pFreeNodes != nullptr)
    {
        FreeRun* p = a.pFreeNodes;
        a.pFreeNodes = p->pNext;
        return p;
    }
    if (a.nNodePoolUsed < a.nNodePoolSize)
        return &a.pNodePool[a.nNodePoolUsed++];
    return nullptr;
}

// A committed run of nPages pages followed by an uncommitted one, or null.
char* GuardTakeRunLocked(std::size_t nPages)
{
    GuardArena& a = g_guardArena;
    char* pRun = nullptr;
    if (FreeRun* pNode = a.arrFree[nPages])
    {
        a.arrFree[nPages] = pNode->pNext;
        pRun = pNode->pBase;
        pNode->pNext = a.pFreeNodes;
        a.pFreeNodes = pNode;
        DWORD dwOld = 0;
        if (!::VirtualProtect(pRun, nPages * a.nPage, PAGE_READWRITE, &dwOld))
            return nullptr;
        return pRun;
    }
    const std::size_t nSpan = (nPages + 1) * a.nPage;
    if (a.pBase == nullptr || static_cast<std::size_t>(a.pEnd - a.pNext) < nSpan)
        return nullptr;
    pRun = a.pNext;
    a.pNext += nSpan;
    if (::VirtualAlloc(pRun, nPages * a.nPage, MEM_COMMIT, PAGE_READWRITE) == nullptr)
        return nullptr;
    return pRun;
}

// A freed run enters the quarantine; the oldest one there leaves it and
// waits for reuse.
void GuardReleaseLocked(char* pRun, std::size_t nPages)
{
    GuardArena& a = g_guardArena;
    std::size_t nSlot = (a.nQuarantineHead + a.nQuarantineCount) % kQuarantineBlocks;
    if (a.nQuarantineCount == kQuarantineBlocks)
    {
        // The oldest freed run becomes reusable.
        char* pOld = a.arrQuarantineBase[a.nQuarantineHead];
        const std::size_t nOldPages = a.arrQuarantinePages[a.nQuarantineHead];
        if (FreeRun* pNode = GuardNewNodeLocked())
        {
            pNode->pBase = pOld;
            pNode->pNext = a.arrFree[nOldPages];
            a.arrFree[nOldPages] = pNode;
        }
        a.nQuarantineHead = (a.nQuarantineHead + 1) % kQuarantineBlocks;
        --a.nQuarantineCount;
        nSlot = (a.nQuarantineHead + a.nQuarantineCount) % kQuarantineBlocks;
    }
    a.arrQuarantineBase[nSlot] = pRun;
    a.arrQuarantinePages[nSlot] = nPages;
    ++a.nQuarantineCount;
}

// The C runtime's own heap functions: blocks too large for the arena, and
// blocks the runtime made itself (a program that also links
// guard_heap_c.cpp replaces malloc and free by the checking heap's, so
// these cannot be called by those names).
struct CrtHeap
{
    void* (*pfnMalloc)(std::size_t);
    void* (*pfnRealloc)(void*, std::size_t);
    void (*pfnFree)(void*);
};

const CrtHeap& GetCrtHeap()
{
    static CrtHeap crt = [] {
        CrtHeap heap = {};
        for (const char* pszModule : {"ucrtbase.dll", "msvcrt.dll"})
        {
            HMODULE hModule = ::GetModuleHandleA(pszModule);
            if (hModule == nullptr)
                continue;
            heap.pfnMalloc = reinterpret_cast<void* (*)(std::size_t)>(
                reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "malloc")));
            heap.pfnRealloc = reinterpret_cast<void* (*)(void*, std::size_t)>(
                reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "realloc")));
            heap.pfnFree =
                reinterpret_cast<void (*)(void*)>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "free")));
            if (heap.pfnMalloc != nullptr && heap.pfnRealloc != nullptr && heap.pfnFree != nullptr)
                return heap;
        }
        std::abort();
    }();
    return crt;
}

bool IsGuardedBlock(const void* p)
{
    const GuardArena& a = g_guardArena;
    const char* pc = static_cast<const char*>(p);
    return a.pBase != nullptr && pc >= a.pBase && pc < a.pEnd;
}

void* GuardAllocate(std::size_t nSize)
{
    const std::size_t nBytes = ((nSize == 0 ? 1 : nSize) + 15) & ~std::size_t(15);
    ::AcquireSRWLockExclusive(&g_guardArena.lock);
    GuardArena& a = g_guardArena;
    if (!a.bInitDone)
        GuardInitLocked();
    void* pBlock = nullptr;
    const std::size_t nPages = a.nPage != 0 ? (nBytes + kGuardHeaderBytes + a.nPage - 1) / a.nPage : 0;
    if (nPages != 0 && nPages <= kMaxGuardedPages)
    {
        if (char* pRun = GuardTakeRunLocked(nPages))
        {
            // The block ends where the inaccessible page starts.
            char* pUser = pRun + nPages * a.nPage - nBytes;
            auto* pHeader = reinterpret_cast<GuardHeader*>(pUser - kGuardHeaderBytes);
            pHeader->magic = kGuardHeapMagic;
            pHeader->pageRun = nPages;
            pBlock = pUser;
            ++a.nGuarded;
        }
    }
    if (pBlock == nullptr)
        ++a.nUnguarded;
    ::ReleaseSRWLockExclusive(&g_guardArena.lock);
    return pBlock != nullptr ? pBlock : GetCrtHeap().pfnMalloc(nBytes);
}

void GuardFree(void* p)
{
    if (p == nullptr)
        return;
    if (!IsGuardedBlock(p))
    {
        GetCrtHeap().pfnFree(p);
        return;
    }
    // A block freed twice faults here: its header's page is inaccessible.
    auto* pHeader = reinterpret_cast<GuardHeader*>(static_cast<char*>(p) - kGuardHeaderBytes);
    if (pHeader->magic != kGuardHeapMagic)
        std::abort();
    const std::size_t nPages = pHeader->pageRun;
    ::AcquireSRWLockExclusive(&g_guardArena.lock);
    GuardArena& a = g_guardArena;
    // The header always lies in the run's first page.
    char* pRun = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(pHeader) & ~(a.nPage - 1));
    pHeader->magic = 0;
    DWORD dwOld = 0;
    ::VirtualProtect(pRun, nPages * a.nPage, PAGE_NOACCESS, &dwOld);
    GuardReleaseLocked(pRun, nPages);
    ::ReleaseSRWLockExclusive(&g_guardArena.lock);
}

// A fault ends the program at once with its address and the return
// addresses on the stack (for addr2line), instead of waiting for a debugger.
LONG WINAPI GuardHeapFaultFilter(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
    char sz[160];
    const ULONG_PTR nData = pRecord->NumberParameters >= 2 ? pRecord->ExceptionInformation[1] : 0;
    int n = wsprintfA(sz, "fault %08lX at %p touching %p; stack:", pRecord->ExceptionCode, pRecord->ExceptionAddress,
                      reinterpret_cast<void*>(nData));
    const HANDLE hErr = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD nWritten = 0;
    ::WriteFile(hErr, sz, static_cast<DWORD>(n), &nWritten, nullptr);
    void* arrFrames[48];
    const USHORT nFrames = ::RtlCaptureStackBackTrace(0, 48, arrFrames, nullptr);
    for (USHORT i = 0; i < nFrames; ++i)
    {
        n = wsprintfA(sz, " %p", arrFrames[i]);
        ::WriteFile(hErr, sz, static_cast<DWORD>(n), &nWritten, nullptr);
    }
    ::WriteFile(hErr, "\n", 1, &nWritten, nullptr);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

struct GuardHeapFaultReport
{
    GuardHeapFaultReport() { ::SetUnhandledExceptionFilter(GuardHeapFaultFilter); }
} g_guardHeapFaultReport;

} // namespace

namespace test_support {

void* GuardHeapAllocate(std::size_t nSize)
{
    return GuardAllocate(nSize);
}

void GuardHeapFree(void* p)
{
    GuardFree(p);
}

void* GuardHeapReallocate(void* p, std::size_t nSize)
{
    if (p == nullptr)
        return GuardAllocate(nSize);
    if (nSize == 0)
    {
        GuardFree(p);
        return nullptr;
    }
    if (!IsGuardedBlock(p))
        return GetCrtHeap().pfnRealloc(p, nSize);
    // What the old block can hold: from its start to the end of its run.
    const auto* pHeader = reinterpret_cast<const GuardHeader*>(static_cast<char*>(p) - kGuardHeaderBytes);
    if (pHeader->magic != kGuardHeapMagic)
        std::abort();
    const std::size_t nPage = g_guardArena.nPage;
    const char* pRun = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(pHeader) & ~(nPage - 1));
    const std::size_t nOld = static_cast<std::size_t>(pRun + pHeader->pageRun * nPage - static_cast<char*>(p));
    void* pNew = GuardAllocate(nSize);
    if (pNew == nullptr)
        return nullptr;
    std::memcpy(pNew, p, nOld < nSize ? nOld : nSize);
    GuardFree(p);
    return pNew;
}

GuardHeapCounts GetGuardHeapCounts()
{
    ::AcquireSRWLockExclusive(&g_guardArena.lock);
    const GuardHeapCounts counts{g_guardArena.nGuarded, g_guardArena.nUnguarded, g_guardArena.nQuarantineCount};
    ::ReleaseSRWLockExclusive(&g_guardArena.lock);
    return counts;
}

} // namespace test_support

void* operator new(std::size_t n)
{
    if (void* p = GuardAllocate(n))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return GuardAllocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    return GuardAllocate(n);
}
void operator delete(void* p) noexcept
{
    GuardFree(p);
}
void operator delete[](void* p) noexcept
{
    GuardFree(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    GuardFree(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    GuardFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    GuardFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    GuardFree(p);
}
