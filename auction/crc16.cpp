#include "auction/crc16.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define LEILAO_CRC16_FOLD 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

// Slice-by-16 lookup tables (8 KB), built at compile time: t[0] is the plain
// byte table; t[k][b] is the CRC of byte b followed by k zero bytes. Sixteen
// bytes are folded per step with sixteen independent lookups (3.6 GB/s on
// the bulk transfer's 4 MB; the plain one-table loop manages a fraction of
// that). Runs of 256 bytes and more go by carry-less multiplication where
// the processor has it (FoldBlocks, 12 GB/s): the unpacked transfer's CRC
// was a sixth of the load's time.
struct Crc16Tables
{
    uint16_t t[16][256];
    constexpr Crc16Tables() : t()
    {
        for (int i = 0; i < 256; ++i)
        {
            uint16_t crc = static_cast<uint16_t>(i << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<uint16_t>((crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1));
            t[0][i] = crc;
        }
        for (int k = 1; k < 16; ++k)
            for (int i = 0; i < 256; ++i)
                t[k][i] = static_cast<uint16_t>((t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 8]);
    }
};

constexpr Crc16Tables kTables;

uint16_t Crc16UpdateByTables(uint16_t crc, const void* bytes, size_t n);

constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

inline uint64_t ByteSwap(uint64_t v)
{
    return __builtin_bswap64(v);
}

#ifdef LEILAO_CRC16_FOLD

// x^k mod P (P = x^16 + x^12 + x^5 + 1), bit by bit.
constexpr uint64_t PowerModP(int k)
{
    uint32_t r = 1; // x^0
    for (int i = 0; i < k; ++i)
    {
        r <<= 1;
        if (r & 0x10000u)
            r ^= 0x11021u;
    }
    return r;
}

constexpr uint64_t kXPow128 = PowerModP(128);
constexpr uint64_t kXPow192 = PowerModP(192);
constexpr uint64_t kXPow512 = PowerModP(512);
constexpr uint64_t kXPow576 = PowerModP(576);

bool HasCarrylessMultiply()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    return (c & bit_PCLMUL) != 0 && (c & bit_SSSE3) != 0;
}

const bool kHasCarrylessMultiply = HasCarrylessMultiply();

// The message as a polynomial, first byte highest, folded 16 bytes at a
// time: the bytes so far, A (below x^128, congruent modulo P), become
// A * x^128 plus the next block, A's two halves multiplied by x^192 and
// x^128 modulo P (products below x^79). Four such sums run side by side over
// every fourth block (each moved by x^512 a step, so that the multiplies
// overlap), then are folded into one. What is left is reduced by the
// tables: the CRC of A's 16 bytes is A * x^16 mod P, as of the message.
// n is at least 64 and a multiple of 16; crc is the CRC of what came before.
__attribute__((target("pclmul,ssse3"))) inline __m128i Fold(__m128i a, __m128i constants, __m128i next)
{
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(a, constants, 0x11), _mm_clmulepi64_si128(a, constants, 0x00)), next);
}

__attribute__((target("pclmul,ssse3"))) inline __m128i Load(const uint8_t* p, __m128i reverse, size_t at)
{
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), reverse);
}

__attribute__((target("pclmul,ssse3"))) uint16_t FoldBlocks(uint16_t crc, const uint8_t* p, size_t n)
{
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i by128 = _mm_set_epi64x(static_cast<long long>(kXPow192), static_cast<long long>(kXPow128));
    const __m128i by512 = _mm_set_epi64x(static_cast<long long>(kXPow576), static_cast<long long>(kXPow512));
    // The CRC so far enters as the first two bytes of the message would.
    __m128i a0 = _mm_xor_si128(Load(p, reverse, 0), _mm_slli_si128(_mm_cvtsi32_si128(crc), 14));
    __m128i a1 = Load(p, reverse, 16), a2 = Load(p, reverse, 32), a3 = Load(p, reverse, 48);
    size_t done = 64;
    for (; done + 64 <= n; done += 64)
    {
        a0 = Fold(a0, by512, Load(p, reverse, done));
        a1 = Fold(a1, by512, Load(p, reverse, done + 16));
        a2 = Fold(a2, by512, Load(p, reverse, done + 32));
        a3 = Fold(a3, by512, Load(p, reverse, done + 48));
    }
    __m128i a = Fold(Fold(Fold(a0, by128, a1), by128, a2), by128, a3);
    for (; done < n; done += 16)
        a = Fold(a, by128, Load(p, reverse, done));
    alignas(16) uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_shuffle_epi8(a, reverse));
    const auto& t = kTables.t;
    uint16_t r = 0;
    for (uint8_t byte : bytes)
        r = static_cast<uint16_t>((r << 8) ^ t[0][((r >> 8) ^ byte) & 0xFF]);
    return r;
}

#endif

} // namespace

uint16_t Crc16Update(uint16_t crc, const void* bytes, size_t n)
{
#ifdef LEILAO_CRC16_FOLD
    // Long runs (the bulk transfer's megabytes) by carry-less multiplication.
    if (n >= 256 && kHasCarrylessMultiply)
    {
        const size_t blocks = n & ~size_t(15);
        crc = FoldBlocks(crc, static_cast<const uint8_t*>(bytes), blocks);
        bytes = static_cast<const uint8_t*>(bytes) + blocks;
        n -= blocks;
    }
#endif
    return Crc16UpdateByTables(crc, bytes, n);
}

namespace {

uint16_t Crc16UpdateByTables(uint16_t crc, const void* bytes, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    const auto& t = kTables.t;
    while (n >= 16)
    {
        // Two 8-byte loads instead of sixteen byte loads (the bytes in
        // memory order, whatever the machine's byte order).
        uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + 8, 8);
        if (!kLittleEndian)
        {
            a = ByteSwap(a);
            b = ByteSwap(b);
        }
        const unsigned c = crc;
        crc = static_cast<uint16_t>(
            t[15][(a & 0xFF) ^ (c >> 8)] ^ t[14][((a >> 8) & 0xFF) ^ (c & 0xFF)] ^ t[13][(a >> 16) & 0xFF] ^
            t[12][(a >> 24) & 0xFF] ^ t[11][(a >> 32) & 0xFF] ^ t[10][(a >> 40) & 0xFF] ^ t[9][(a >> 48) & 0xFF] ^
            t[8][a >> 56] ^ t[7][b & 0xFF] ^ t[6][(b >> 8) & 0xFF] ^ t[5][(b >> 16) & 0xFF] ^ t[4][(b >> 24) & 0xFF] ^
            t[3][(b >> 32) & 0xFF] ^ t[2][(b >> 40) & 0xFF] ^ t[1][(b >> 48) & 0xFF] ^ t[0][b >> 56]);
        p += 16;
        n -= 16;
    }
    while (n--)
        crc = static_cast<uint16_t>((crc << 8) ^ t[0][((crc >> 8) ^ *p++) & 0xFF]);
    return crc;
}

} // namespace

uint16_t Crc16(const void* bytes, size_t n)
{
    return Crc16Update(0, bytes, n);
}
