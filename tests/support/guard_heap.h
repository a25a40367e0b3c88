// The checking heap of tests/support/guard_heap.cpp: a test program that
// adds that file to its sources runs every operator new and delete through
// it (each block ends at an inaccessible page, freed blocks stay
// inaccessible for a while). These are its counts.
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

} // namespace test_support
