// The random seeds of the keyed hashes (key_index.h).
#include "auction/key_index.h"

#include "framework/platform.h"

#include <ntsecapi.h> // RtlGenRandom: the system's random source

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Drawn once: the system's random source, and what differs from run to run
// besides (the clock, the process, where the stack is).
uint64_t RandomBase()
{
    uint64_t base = 0;
    if (!RtlGenRandom(&base, sizeof(base)))
        base = 0;
    LARGE_INTEGER counter = {};
    ::QueryPerformanceCounter(&counter);
    base ^= MixBits64(static_cast<uint64_t>(counter.QuadPart));
    base ^= MixBits64(static_cast<uint64_t>(::GetCurrentProcessId()) << 20 ^
                      static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&base)));
    return base;
}

} // namespace

uint64_t NewHashSeed()
{
    static const uint64_t base = RandomBase();
    static std::atomic<uint64_t> drawn{0};
    // A different seed for every index: the count of seeds given, spread by
    // the mixer (a bijection, so no two counts give one seed).
    return MixBits64(base + 0x9E3779B97F4A7C15ULL * ++drawn);
}

namespace {

// From this size on a table is committed pages of its own.
const size_t kPagedTableBytes = size_t(1) << 20;

} // namespace

void* AllocateZeroedTable(size_t bytes)
{
    void* table = bytes >= kPagedTableBytes ? ::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)
                                            : std::calloc(bytes, 1);
    if (table == nullptr)
        throw std::bad_alloc();
    return table;
}

void FreeZeroedTable(void* table, size_t bytes)
{
    if (bytes >= kPagedTableBytes)
        ::VirtualFree(table, 0, MEM_RELEASE);
    else
        std::free(table);
}
