// The C allocation functions through the checking heap (guard_heap.cpp,
// which a program adding this file must add too): the framework's strings
// and collection blocks, and whatever else of the program calls malloc,
// get pages of their own like the blocks of operator new. Blocks the C
// runtime made itself (a duplicated string, a buffer it returns) still go
// back to the runtime's heap when freed.
#include "tests/support/guard_heap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {

void* malloc(std::size_t nSize)
{
    return test_support::GuardHeapAllocate(nSize);
}

void* calloc(std::size_t nCount, std::size_t nSize)
{
    if (nSize != 0 && nCount > SIZE_MAX / nSize)
        return nullptr;
    void* p = test_support::GuardHeapAllocate(nCount * nSize);
    if (p != nullptr)
        std::memset(p, 0, nCount * nSize);
    return p;
}

void* realloc(void* p, std::size_t nSize)
{
    return test_support::GuardHeapReallocate(p, nSize);
}

void free(void* p)
{
    test_support::GuardHeapFree(p);
}

} // extern "C"
