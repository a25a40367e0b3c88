#include <gtest/gtest.h>

#include "toolkit/base/integrity_checksum.h"

#include <string>
#include <vector>

namespace {

std::string Text(const CExtIntegrityCheckSum& checksum)
{
    return std::string(static_cast<LPCTSTR>(checksum.FormatText()));
}

TEST(IntegrityCheckSum, Vectors)
{
    const std::string zeros12 = " 00 00 00 00 00 00 00 00 00 00 00 00";
    CExtIntegrityCheckSum empty;
    EXPECT_EQ(Text(empty), "00 00 00 00" + zeros12);
    EXPECT_EQ(Text(empty).size(), 47u);

    CExtIntegrityCheckSum one;
    const BYTE a = 0x41;
    one.UpdateBytes(&a, 1);
    EXPECT_EQ(one.GetAccumulator(0), 0x41u);
    EXPECT_EQ(Text(one), "00 00 00 41" + zeros12);

    CExtIntegrityCheckSum eight;
    const BYTE ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    eight.UpdateBytes(ones, 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(eight.GetAccumulator(i), 0x11u);
    EXPECT_EQ(Text(eight), "00 00 00 11 00 00 00 11 00 00 00 11 00 00 00 11");

    // Nothing fed changes nothing.
    eight.UpdateBytes(nullptr, 0);
    EXPECT_EQ(Text(eight), "00 00 00 11 00 00 00 11 00 00 00 11 00 00 00 11");
}

TEST(IntegrityCheckSum, TopNibbleFolds)
{
    // 0xFF bytes into accumulator 0 (every fourth byte): the sixth step gives
    // 0x10FFFFEF before the fold, which clears bit 28 and flips bit 4
    // (0x00FFFFFF); the seventh gives 0x100000EF and folds to 0x000000FF.
    struct Case
    {
        size_t nBytesToFirst;
        DWORD dwExpected;
    };
    const Case cases[] = {{5, 0x010FFFEFu}, {6, 0x00FFFFFFu}, {7, 0x000000FFu}, {8, 0x000010EFu}};
    for (const Case& c : cases)
    {
        std::vector<BYTE> bytes(4 * c.nBytesToFirst, 0);
        for (size_t i = 0; i < bytes.size(); i += 4)
            bytes[i] = 0xFF;
        CExtIntegrityCheckSum checksum;
        checksum.UpdateBytes(bytes.data(), bytes.size());
        EXPECT_EQ(checksum.GetAccumulator(0), c.dwExpected) << c.nBytesToFirst;
        EXPECT_EQ(checksum.GetAccumulator(1), 0u);
    }

    // Long input never sets the top nibble.
    std::vector<BYTE> noise(5000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<BYTE>(i * 37 + 11);
    CExtIntegrityCheckSum big;
    big.UpdateBytes(noise.data(), noise.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(big.GetAccumulator(i) & 0xF0000000u, 0u);

    // Split feeding gives the same state as feeding at once.
    CExtIntegrityCheckSum split;
    split.UpdateBytes(noise.data(), 3);
    split.UpdateBytes(noise.data() + 3, 1000);
    split.UpdateBytes(noise.data() + 1003, noise.size() - 1003);
    EXPECT_EQ(Text(split), Text(big));
}

} // namespace
