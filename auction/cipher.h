// The keystream cipher of the login record: three linear feedback shift
// registers clocked by a controlling register, keyed afresh on every call, so
// the same call both enciphers and deciphers. The server reads the login with
// the same cipher and key, so neither may change.
#pragma once

#include <cstddef>
#include <cstdint>

class CKeyStream
{
public:
    enum
    {
        KeyLength = 16
    };

    // Keys the registers from the 16-byte key, then XORs each of the n bytes
    // with one keystream byte.
    void Encipher(const char* key, void* bytes, size_t n);

    // The registers' start values (also taken by a register keyed to 0).
    static const uint32_t StartA = 0x38702DFC;
    static const uint32_t StartB = 0x3343BBC4;
    static const uint32_t StartC = 0xEFD55447;

private:
    void SetKey(const char* key);
    uint8_t NextByte();

    char m_key[KeyLength] = {};
    uint32_t m_a = StartA, m_b = StartB, m_c = StartC;
};

// The built-in default of the cipher key (the deployment's key is a setting,
// CSessionSettings::cipherKey).
extern const char kDefaultCipherKey[CKeyStream::KeyLength + 1];
