// Filling the tables of values a theme keeps (its member arrays of colours,
// sizes and paddings) in its constructor.
#pragma once

#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

// The first entries of the array become the values, in order; the others
// keep theirs.
template <typename T, size_t N>
void AssignValues(T (&arr)[N], std::initializer_list<T> values)
{
    std::copy(values.begin(), values.end(), std::begin(arr));
}

// Every entry of the array becomes the value.
template <typename T, size_t N>
void FillValues(T (&arr)[N], const T& value)
{
    std::fill(std::begin(arr), std::end(arr), value);
}

// A rectangle, or four paddings, from its left, top, right and bottom.
constexpr RECT RectOf(LONG nLeft, LONG nTop, LONG nRight, LONG nBottom)
{
    return RECT{nLeft, nTop, nRight, nBottom};
}
