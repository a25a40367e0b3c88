// Participant keys a hostile server would choose against a fixed hash: the
// hash the model's indexes once used (a well-known 64-bit finaliser, folded
// to the slot bits) is a bijection anyone can run backwards, so the keys
// whose hashes are i << 32 all share every slot of any table up to 2^32
// slots. The tests and benchmarks send them to show that the keyed hashes
// spread them anyway.
#pragma once

#include <cstdint>

namespace colliding_keys {

// The inverse of an odd number modulo 2^64 (Newton's iteration).
inline uint64_t InverseOdd(uint64_t a)
{
    uint64_t x = a;
    for (int i = 0; i < 6; ++i)
        x *= 2 - a * x;
    return x;
}

// The packed participant key (high half << 32 | low half) that the fixed
// hash mapped to i << 32.
inline uint64_t KeyForSlotZero(uint32_t i)
{
    uint64_t y = static_cast<uint64_t>(i) << 32;
    y ^= y >> 32;                           // undoes k ^ (k >> 32)
    y ^= y >> 33;                           // undoes k ^= k >> 33
    y *= InverseOdd(0xff51afd7ed558ccdULL); // undoes the multiplication
    y ^= y >> 33;                           // undoes the first k ^= k >> 33
    return y;
}

inline int32_t LowHalf(uint64_t key)
{
    return static_cast<int32_t>(static_cast<uint32_t>(key));
}
inline int32_t HighHalf(uint64_t key)
{
    return static_cast<int32_t>(static_cast<uint32_t>(key >> 32));
}

} // namespace colliding_keys
