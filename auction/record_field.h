// Reading one little-endian field of a raw wire record (a bulk record, a
// room-phase record) at its byte offset, with no alignment assumption.
#pragma once

#include "framework/platform.h"

#include <cstddef>
#include <cstring>

template <typename T>
inline T ReadAt(const BYTE* record, size_t offset)
{
    T v;
    std::memcpy(&v, record + offset, sizeof(T));
    return v;
}
