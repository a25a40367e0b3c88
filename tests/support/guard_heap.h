// The checking heap of tests/support/guard_heap.cpp: a test program that
// adds that file to its sources runs every operator new and delete through
// it (each block ends at an inaccessible page, freed blocks stay
// inaccessible for a while); one that also adds guard_heap_c.cpp runs
// malloc, calloc, realloc and free through it as well. These are its counts
// and operations.
#pragma once

#include <cstddef>

namespace test_support {

struct GuardHeapCounts
{
    std::size_t nGuarded;     // blocks given their own pages
    std::size_t nUnguarded;   // blocks from the C heap (large, or the pages ran out)
    std::size_t nQuarantined; // freed blocks still kept inaccessible
};

GuardHeapCounts GetGuardHeapCounts();

// The checking heap's own operations, for the C allocation functions of
// guard_heap_c.cpp: a block of its own pages (or of the C runtime's heap
// when too large), its release (a block the C runtime made goes back to
// it), and a move to a block of the new size (nullptr and size 0 as realloc
// takes them).
void* GuardHeapAllocate(std::size_t nSize);
void GuardHeapFree(void* p);
void* GuardHeapReallocate(void* p, std::size_t nSize);

} // namespace test_support
