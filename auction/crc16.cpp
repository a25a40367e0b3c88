#include "auction/crc16.h"

namespace {

// Byte-wise lookup tables, built at compile time. Two tables let the loop
// fold two bytes per step (slice-by-2), which roughly doubles the rate over
// the plain one-table loop on large buffers such as the bulk transfer.
struct Crc16Tables {
    uint16_t t0[256];
    uint16_t t1[256];
    constexpr Crc16Tables() : t0(), t1() {
        for (int i = 0; i < 256; ++i) {
            uint16_t crc = static_cast<uint16_t>(i << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<uint16_t>((crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1));
            t0[i] = crc;
        }
        for (int i = 0; i < 256; ++i)
            t1[i] = static_cast<uint16_t>((t0[i] << 8) ^ t0[t0[i] >> 8]);
    }
};

constexpr Crc16Tables kTables;

} // namespace

uint16_t Crc16Update(uint16_t crc, const void* bytes, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    while (n >= 2) {
        const unsigned x = static_cast<unsigned>(crc) ^ (static_cast<unsigned>(p[0]) << 8 | p[1]);
        crc = static_cast<uint16_t>(kTables.t1[x >> 8] ^ kTables.t0[x & 0xFF]);
        p += 2;
        n -= 2;
    }
    if (n)
        crc = static_cast<uint16_t>((crc << 8) ^ kTables.t0[((crc >> 8) ^ *p) & 0xFF]);
    return crc;
}

uint16_t Crc16(const void* bytes, size_t n)
{
    return Crc16Update(0, bytes, n);
}
