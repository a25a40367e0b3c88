// CRC-16, the login cipher, the handshake records and the packed bulk data.
#include "auction/cipher.h"
#include "auction/crc16.h"
#include "auction/handshake_records.h"
#include "auction/packed_transfer.h"

#include "protocol_vectors.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes two digits at a time, so the terminator or an odd last digit ends the loop: "abc" gives
// the one byte 0xab, and an empty string gives no bytes. std::stoi throws when a pair does not
// begin with a hex digit, which fails the test that asked.
std::vector<uint8_t> FromHex(const char* hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    return bytes;
}

// Writes the high half of a byte first and in lower case, 0x0A as "0a". The tests compare this
// text directly with the vectors' strings, so those must be in lower case too.
std::string ToHex(const void* data, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < n; ++i)
    {
        const uint8_t b = static_cast<const uint8_t*>(data)[i];
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// The vectors computed apart from this project (tests/auction/vectors).
TEST(ProtocolVectors, Crc16)
{
    for (const CrcVector& v : kCrcVectors)
    {
        const std::vector<uint8_t> data = FromHex(v.dataHex);
        EXPECT_EQ(v.crc, Crc16(data.data(), data.size())) << data.size() << " bytes";
    }
}

TEST(ProtocolVectors, KeystreamOfEachKey)
{
    for (const KeystreamVector& v : kKeystreamVectors)
    {
        const std::vector<uint8_t> key = FromHex(v.keyHex);
        // Encipher gets the key as a bare pointer with no length, so a key of the wrong size has
        // to stop the test before the call.
        ASSERT_EQ(size_t(CKeyStream::KeyLength), key.size());
        // The input is all zeros, so what Encipher leaves in the buffer can be compared as the
        // keystream itself.
        uint8_t stream[70] = {};
        CKeyStream().Encipher(reinterpret_cast<const char*>(key.data()), stream, sizeof(stream));
        EXPECT_EQ(v.streamHex, ToHex(stream, sizeof(stream))) << v.keyHex;
    }
}

TEST(ProtocolVectors, LoginRecordOfEachKey)
{
    for (const LoginVector& v : kLoginVectors)
    {
        const std::vector<uint8_t> keyBytes = FromHex(v.keyHex);
        const char* key = reinterpret_cast<const char*>(keyBytes.data());
        CLoginRecord login;
        // The random value comes from the vector rather than from a generator, which makes the
        // whole enciphered record reproducible byte for byte.
        BuildLogin(login, v.login, v.password, v.lastSerial, v.versionHigh, v.versionLow, v.random, key);
        EXPECT_EQ(v.encipheredHex, ToHex(&login, sizeof(login))) << v.keyHex;

        // The server's side: the vector's enciphered bytes open to its plain bytes.
        const std::vector<uint8_t> enciphered = FromHex(v.encipheredHex);
        // Must hold before the memcpy below, which reads a full record from this vector whatever
        // its size.
        ASSERT_EQ(sizeof(CLoginRecord), enciphered.size());
        CLoginRecord received;
        std::memcpy(&received, enciphered.data(), sizeof(received));
        // OpenLogin deciphers the record in place, so the comparisons after it read plain fields
        // from the same object.
        EXPECT_TRUE(OpenLogin(received, key)) << v.keyHex;
        EXPECT_EQ(v.plainHex, ToHex(&received, sizeof(received))) << v.keyHex;
        EXPECT_EQ(v.code, received.code);
        EXPECT_EQ(v.lastSerial, received.lastSerial);
        EXPECT_STREQ(v.login, received.login);
        EXPECT_STREQ(v.password, received.password);
    }
}

TEST(ProtocolVectors, BulkTransferUnpacksToItsRecords)
{
    std::vector<uint8_t> records;
    for (const char* hex : kBulkRecordsHex)
    {
        const std::vector<uint8_t> r = FromHex(hex);
        ASSERT_EQ(size_t(kBulkRecordSize), r.size());
        records.insert(records.end(), r.begin(), r.end());
    }
    const std::vector<uint8_t> packed = FromHex(kBulkPackedHex);
    ASSERT_EQ(kBulkPackedLength, packed.size());
    ASSERT_EQ(kBulkUnpackedLength, records.size());
    // Both CRCs are checked on the vectors alone first, so a failure here points at the CRC or the
    // vectors and not at the transfer class.
    EXPECT_EQ(kBulkCrcPacked, Crc16(packed.data(), packed.size()));
    EXPECT_EQ(kBulkCrcUnpacked, Crc16(records.data(), records.size()));

    CBulkHeader header = {};
    header.type = CBulkHeader::Type;
    header.recordCount = static_cast<int32_t>(records.size() / kBulkRecordSize);
    header.packedLength = static_cast<int32_t>(kBulkPackedLength);
    header.unpackedLength = static_cast<int32_t>(kBulkUnpackedLength);
    header.packedCrc = static_cast<uint16_t>(kBulkCrcPacked);
    header.unpackedCrc = static_cast<uint16_t>(kBulkCrcUnpacked);
    ASSERT_TRUE(IsPlausibleBulkHeader(header));
    CPackedTransfer transfer(header.packedLength + 1024);
    transfer.SetHeader(header);
    ASSERT_TRUE(transfer.Append(packed.data(), header.packedLength));
    int32_t length = 0;
    // The buffer returned belongs to the caller and goes back through FreeUnpacked; length is set
    // by the call.
    uint8_t* out = transfer.Unpack(length);
    ASSERT_NE(nullptr, out);
    ASSERT_EQ(header.unpackedLength, length);
    EXPECT_EQ(ToHex(records.data(), records.size()), ToHex(out, size_t(length)));
    CPackedTransfer::FreeUnpacked(out);

    // The simulated server packs with the same LZO1X-1 and sends the same bytes.
    lzo_init();
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS), ours(records.size() + records.size() / 16 + 64 + 3);
    lzo_uint ourLength = 0;
    ASSERT_EQ(LZO_E_OK, lzo1x_1_compress(records.data(), records.size(), ours.data(), &ourLength, work.data()));
    // Stricter than a round trip: an LZO that chose other matches would still unpack correctly,
    // yet fail here.
    EXPECT_EQ(kBulkPackedHex, ToHex(ours.data(), ourLength));
}

// The slow reference for Crc16: highest bit first, polynomial 0x1021, starting from 0, with no
// final change. For the single byte 0x01 the CRC starts as 0x0100, seven shifts make it 0x8000,
// and the eighth drops the top bit and leaves 0x1021.
uint16_t BitwiseCrc(const uint8_t* p, size_t n)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i)
    {
        crc ^= uint16_t(p[i] << 8);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

TEST(Crc16, CheckValueEmptyAndAgreesWithBitwiseForm)
{
    EXPECT_EQ(0x31C3, Crc16("123456789", 9));
    EXPECT_EQ(0, Crc16("", 0));
    // Short runs go by the tables, long ones (256 bytes and more) by folding
    // 16 bytes a step where the processor multiplies without carry: both
    // agree with the bitwise form, at every length around the steps, from
    // any starting CRC.
    std::vector<uint8_t> data(70001);
    // Without the last term the pattern would repeat every 2048 bytes, since i * 37 and i >> 3
    // both come back to the same value modulo 256 there.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 37 + (i >> 3) + (i >> 11) * 101);
    for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(400), size_t(1001), size_t(70001)})
        EXPECT_EQ(BitwiseCrc(data.data(), n), Crc16(data.data(), n)) << n;
    // These lengths lie on both sides of 256, where the method changes, and the start 7 bytes in
    // keeps the data off an aligned address.
    for (size_t n = 240; n <= 290; ++n)
        EXPECT_EQ(BitwiseCrc(data.data() + 7, n), Crc16(data.data() + 7, n)) << n;
    // A CRC carried over from the first part must give the same result as one pass. The split at
    // 69000 leaves 1001 bytes to go on from a CRC already under way.
    for (size_t split : {size_t(1), size_t(333), size_t(4096), size_t(69000)})
        EXPECT_EQ(Crc16(data.data(), data.size()),
                  Crc16Update(Crc16(data.data(), split), data.data() + split, data.size() - split))
            << split;
}

TEST(KeyStream, IsItsOwnInverseAndDependsOnKey)
{
    uint8_t buffer[70], original[70];
    for (int i = 0; i < 70; ++i)
        original[i] = buffer[i] = uint8_t(i * 11);
    // One object serves all three calls, so the last restores the text only if each call starts
    // the stream again from its key.
    CKeyStream ks;
    ks.Encipher(kDefaultCipherKey, buffer, sizeof(buffer));
    // A cipher that changed nothing would also pass the inverse check at the end; this rules it
    // out.
    EXPECT_NE(0, std::memcmp(buffer, original, sizeof(buffer)));
    uint8_t other[70];
    std::memcpy(other, original, sizeof(other));
    ks.Encipher("ABCDEFGHIJKLMNOP", other, sizeof(other));
    EXPECT_NE(0, std::memcmp(buffer, other, sizeof(buffer)));
    ks.Encipher(kDefaultCipherKey, buffer, sizeof(buffer));
    EXPECT_EQ(0, std::memcmp(buffer, original, sizeof(buffer)));
}

TEST(HandshakeRecords, LoginLayoutCrcAndCipher)
{
    CLoginRecord login;
    BuildLogin(login, "leiloeiro", "12345678901234567890xyz", 77, 0x00010002, 0x00030004, 1234, kDefaultCipherKey);
    CLoginRecord plain = login;
    // Enciphering again deciphers, so the layout is checked here without relying on OpenLogin.
    CKeyStream().Encipher(kDefaultCipherKey, &plain, sizeof(plain));
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&plain);
    EXPECT_EQ(0, b[0] | b[1]);
    // The length is stored low byte first: 0x0E and 0x01 give 14 + 256 = 270.
    EXPECT_EQ(270, b[2] | b[3] << 8);
    EXPECT_EQ(77, plain.lastSerial);
    EXPECT_STREQ("leiloeiro", plain.login);
    // A 20-character password fills its field; the zero at 48 ends it.
    EXPECT_EQ(0, std::memcmp(plain.password, "12345678901234567890", 20));
    EXPECT_EQ(0u, plain.zero48);
    EXPECT_EQ(0x00010002u, plain.versionHigh);
    EXPECT_EQ(0x00030004u, plain.versionLow);
    EXPECT_EQ(1234, plain.random);
    // The CRC is of the plain bytes, so it can be compared only after deciphering.
    EXPECT_EQ(Crc16(&plain, 68), plain.crc);
    // Each attempt gets its own copy because OpenLogin works in place.
    CLoginRecord opened = login;
    EXPECT_TRUE(OpenLogin(opened, kDefaultCipherKey));
    CLoginRecord wrongKey = login;
    EXPECT_FALSE(OpenLogin(wrongKey, "ABCDEFGHIJKLMNOP"));

    // A login name longer than its field is cut and still terminated.
    BuildLogin(login, "abcdefghijklmnopqrstuvwxyz", "", 0, 0, 0, 0, kDefaultCipherKey);
    ASSERT_TRUE(OpenLogin(login, kDefaultCipherKey));
    // Of the 26 letters 19 remain, the field's last byte being kept for the terminator.
    EXPECT_EQ(19u, strlen(login.login));
}

TEST(HandshakeRecords, HelloIsMagicThenZeros)
{
    CHelloRecord hello;
    // Filled with a nonzero byte first, so any byte BuildHello failed to write would show up
    // below.
    std::memset(&hello, 0xCC, sizeof(hello));
    BuildHello(hello);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&hello);
    EXPECT_EQ(0xAA, b[0]);
    EXPECT_EQ(0x55, b[1]);
    for (int i = 2; i < 52; ++i)
        EXPECT_EQ(0, b[i]);
}

// A transfer with real LZO1X data of the given bytes.
struct Packed
{
    CBulkHeader header = {};
    std::vector<uint8_t> packed;
};

Packed Pack(const std::vector<uint8_t>& raw)
{
    lzo_init();
    Packed p;
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    // LZO1X can grow data it cannot compress, and the compressor is not told the buffer's size, so
    // the worst case is reserved: 26400 raw bytes need 26400 + 1650 + 67 = 28117.
    p.packed.resize(raw.size() + raw.size() / 16 + 64 + 3);
    lzo_uint out = 0;
    lzo1x_1_compress(raw.data(), raw.size(), p.packed.data(), &out, work.data());
    // Cut to the real size, because the tests take packed.size() as the length to append.
    p.packed.resize(out);
    p.header.type = 9;
    p.header.recordCount = int32_t(raw.size() / 88);
    p.header.packedLength = int32_t(out);
    p.header.unpackedLength = int32_t(raw.size());
    p.header.packedCrc = Crc16(p.packed.data(), out);
    p.header.unpackedCrc = Crc16(raw.data(), raw.size());
    return p;
}

// Puts a 3 at the start of each 88-byte record. The other bytes repeat every 320, as 320 * 7 / 5 =
// 448 is a multiple of 64, which gives LZO something to compress.
std::vector<uint8_t> SampleRecords(size_t records)
{
    std::vector<uint8_t> raw(records * 88);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = uint8_t((i % 88 == 0) ? 3 : (i * 7 / 5) & 0x3F);
    return raw;
}

TEST(PackedTransfer, UnpacksAcrossAppendsAndGrowth)
{
    const auto raw = SampleRecords(300);
    Packed p = Pack(raw);
    CPackedTransfer t(16); // smaller than the data: Append must grow it
    t.SetHeader(p.header);
    // The pieces are 400 bytes, the last one whatever remains, so together they make exactly the
    // header's packedLength.
    for (size_t off = 0; off < p.packed.size(); off += 400)
        ASSERT_TRUE(t.Append(p.packed.data() + off, int32_t(std::min<size_t>(400, p.packed.size() - off))));
    int32_t length = -1;
    uint8_t* out = t.Unpack(length);
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(int32_t(raw.size()), length);
    EXPECT_EQ(0, std::memcmp(out, raw.data(), raw.size()));
    // Unpack's buffer holds a zero one byte past the data, so it is at least length + 1 bytes
    // long.
    EXPECT_EQ(0, out[length]);
    CPackedTransfer::FreeUnpacked(out);
}

TEST(PackedTransfer, RefusesEveryMismatch)
{
    const auto raw = SampleRecords(50);
    struct Case
    {
        const char* name;
        void (*spoil)(Packed&);
    } cases[] = {
        {"packed crc", [](Packed& p) { p.header.packedCrc ^= 1; }},
        {"unpacked crc", [](Packed& p) { p.header.unpackedCrc ^= 1; }},
        {"unpacked length short", [](Packed& p) { p.header.unpackedLength -= 1; }},
        {"unpacked length long", [](Packed& p) { p.header.unpackedLength += 88; }},
        {"corrupt data",
         [](Packed& p) {
             p.packed[p.packed.size() / 2] ^= 0x5A;
             // The packed CRC is made again to match the damage, so the refusal has to come from a
             // later check than that one.
             p.header.packedCrc = Crc16(p.packed.data(), p.packed.size());
         }},
        {"truncated data",
         [](Packed& p) {
             p.packed.resize(p.packed.size() - 5);
             // Length and CRC follow the cut, so the transfer looks complete and only unpacking
             // can reveal the lost end.
             p.header.packedLength -= 5;
             p.header.packedCrc = Crc16(p.packed.data(), p.packed.size());
         }},
        {"negative unpacked", [](Packed& p) { p.header.unpackedLength = -1; }},
    };
    for (const auto& c : cases)
    {
        // Packed afresh for each case, so one case's damage does not carry into the next.
        Packed p = Pack(raw);
        c.spoil(p);
        CPackedTransfer t(int32_t(p.packed.size()) + 1024);
        t.SetHeader(p.header);
        // Append accepts the spoiled data too; the refusal is Unpack's, as a null pointer and a
        // length of 0.
        ASSERT_TRUE(t.Append(p.packed.data(), int32_t(p.packed.size())));
        int32_t length = 1;
        uint8_t* out = t.Unpack(length);
        EXPECT_EQ(nullptr, out) << c.name;
        EXPECT_EQ(0, length) << c.name;
        // The pointer is null when the case passes, so FreeUnpacked has to accept null.
        CPackedTransfer::FreeUnpacked(out);
    }
}

TEST(PackedTransfer, EmptyTransferUnpacksToNothing)
{
    CBulkHeader h = {};
    h.type = 9;
    CPackedTransfer t(1024);
    t.SetHeader(h);
    int32_t length = -1;
    uint8_t* out = t.Unpack(length);
    // An empty transfer is told from a refused one by the pointer alone: both give length 0, but
    // this one is not null and still has to be freed.
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(0, length);
    CPackedTransfer::FreeUnpacked(out);
}

TEST(PackedTransfer, HeaderPlausibility)
{
    CBulkHeader h = {};
    h.type = 9;
    h.recordCount = 10;
    h.unpackedLength = 880;
    h.packedLength = 300;
    EXPECT_TRUE(IsPlausibleBulkHeader(h));
    // The count only drives the progress: any count passes.
    for (int32_t count : {0, 11, 12, 1 << 30, INT32_MAX, -1, INT32_MIN})
    {
        h.recordCount = count;
        EXPECT_TRUE(IsPlausibleBulkHeader(h)) << count;
    }
    struct
    {
        int32_t packed, unpacked;
    } bad[] = {
        {-5, 880}, {300, -880}, {300, kMaxUnpackedLength + 1}, {2000, 880}, {0, 880}, {100, 0},
    };
    // The loop above left INT32_MIN in the count; an ordinary value again means the lengths alone
    // cause the refusals below.
    h.recordCount = 10;
    for (const auto& b : bad)
    {
        h.packedLength = b.packed;
        h.unpackedLength = b.unpacked;
        EXPECT_FALSE(IsPlausibleBulkHeader(h)) << b.packed << " " << b.unpacked;
    }
}

} // namespace
