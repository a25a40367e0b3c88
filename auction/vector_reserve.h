// Room for one more element of a vector before an append: the append that
// follows cannot fail, so a shortage of memory leaves the model as it was.
#pragma once

#include <cstddef>

// Makes room for one more element: doubles the capacity when it is used up,
// or reserves firstCapacity elements for an empty vector. Throws
// std::bad_alloc, leaving the vector as it was.
template <typename V>
void ReserveOneMore(V& v, size_t firstCapacity)
{
    if (v.size() == v.capacity())
        v.reserve(v.empty() ? firstCapacity : v.size() * 2);
}
