#include "auction/cipher.h"

#include "framework/platform.h"

#include <cstring>

namespace {

struct RegisterParams
{
    uint32_t tap, mask, fill;
};
const RegisterParams kA = {0x80000062, 0x7FFFFFFF, 0x80000000};
const RegisterParams kB = {0x40000020, 0x3FFFFFFF, 0xC0000000};
const RegisterParams kC = {0x10000002, 0x0FFFFFFF, 0xF0000000};

uint32_t KeyRegister(uint32_t start, const char* four)
{
    uint32_t r = start;
    for (int i = 0; i < 4; ++i)
    {
        // The byte is widened as a signed 8-bit number, as the server does.
        r = (r << 8) | static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(four[i])));
    }
    return r ? r : start;
}

// Steps one register; returns its output bit.
inline uint32_t Step(uint32_t& r, const RegisterParams& p)
{
    if (r & 1)
    {
        r = (r ^ (p.tap >> 1)) | p.fill;
        return 1;
    }
    r = (r >> 1) & p.mask;
    return 0;
}

} // namespace

const char kDefaultCipherKey[CKeyStream::KeyLength + 1] = "Qu1ll0nTr4mv0El3";

void CKeyStream::SetKey(const char* key)
{
    std::memcpy(m_key, key, KeyLength);
    m_a = KeyRegister(StartA, m_key);
    m_b = KeyRegister(StartB, m_key + 4);
    m_c = KeyRegister(StartC, m_key + 8);
}

uint8_t CKeyStream::NextByte()
{
    uint32_t outB = m_b & 1;
    uint32_t outC = m_c & 1;
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i)
    {
        if (Step(m_a, kA))
            outB = Step(m_b, kB);
        else
            outC = Step(m_c, kC);
        result = (result << 1) | (outB ^ outC);
    }
    return static_cast<uint8_t>(result);
}

void CKeyStream::Encipher(const char* key, void* bytes, size_t n)
{
    SetKey(key);
    uint8_t* p = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < n; ++i)
        p[i] ^= NextByte();
    // The key copy is a secret: keep it no longer than the call.
    SecureZeroMemory(m_key, sizeof(m_key));
    m_a = StartA;
    m_b = StartB;
    m_c = StartC;
}
