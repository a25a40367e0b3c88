#include "auction/crc16.h"

namespace {

// Slice-by-8 lookup tables, built at compile time: t[0] is the plain byte
// table; t[k][b] is the CRC of byte b followed by k zero bytes. Eight bytes
// are folded per step with eight independent lookups, which keeps the
// bulk transfer's 4 MB CRCs well above 1 GB/s; the plain one-table loop
// manages a fraction of that.
struct Crc16Tables
{
    uint16_t t[8][256];
    constexpr Crc16Tables() : t()
    {
        for (int i = 0; i < 256; ++i)
        {
            uint16_t crc = static_cast<uint16_t>(i << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<uint16_t>((crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1));
            t[0][i] = crc;
        }
        for (int k = 1; k < 8; ++k)
            for (int i = 0; i < 256; ++i)
                t[k][i] = static_cast<uint16_t>((t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 8]);
    }
};

constexpr Crc16Tables kTables;

} // namespace

uint16_t Crc16Update(uint16_t crc, const void* bytes, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    const auto& t = kTables.t;
    while (n >= 8)
    {
        unsigned c = crc;
        c = t[7][p[0] ^ (c >> 8)] ^ t[6][p[1] ^ (c & 0xFF)] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^
            t[1][p[6]] ^ t[0][p[7]];
        crc = static_cast<uint16_t>(c);
        p += 8;
        n -= 8;
    }
    while (n--)
        crc = static_cast<uint16_t>((crc << 8) ^ t[0][((crc >> 8) ^ *p++) & 0xFF]);
    return crc;
}

uint16_t Crc16(const void* bytes, size_t n)
{
    return Crc16Update(0, bytes, n);
}
