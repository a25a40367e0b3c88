/*
 * Turns an array of 0x00RRGGBB pixels into the bytes of a PNG file, in memory or on disk.
 * EncodePng lays the rows out as a filter byte plus RGB triples, wraps their deflate stream in a
 * zlib header and checksum, and puts the result between the header and end chunks. The compressor
 * searches earlier data for repeats and sends literals and matches through one bit buffer, which
 * has to be flushed before the checksum is appended. SavePng encodes first and then writes the
 * finished bytes.
 */
#include "tools/png/png_writer.h"

#include <algorithm>
#include <cstdio>

namespace png_writer {

namespace {

void Put32BE(std::vector<unsigned char>& v, uint32_t n)
{
    v.push_back((n >> 24) & 0xFF);
    v.push_back((n >> 16) & 0xFF);
    v.push_back((n >> 8) & 0xFF);
    v.push_back(n & 0xFF);
}

uint32_t Crc32(const unsigned char* p, size_t n)
{
    static uint32_t table[256];
    static bool init = false;
    if (!init)
    {
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        init = true;
    }
    // Starting from all ones makes leading zero bytes change the result; PNG also wants the final
    // inversion.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The length counts the data alone, while the CRC covers type and data. An empty chunk such as
// IEND therefore takes 12 bytes: length 0, four letters, CRC.
void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    Put32BE(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32BE(out, Crc32(body.data(), body.size()));
}

// The deflate stream's bits, least significant first.
class BitWriter
{
public:
    explicit BitWriter(std::vector<unsigned char>& out) : m_out(out) {}
    // Fewer than 8 bits stay in the buffer between calls, so nCount may be up to 25. nBits must
    // have nothing set above nCount, or it would be ORed into the bits that follow.
    void Put(uint32_t nBits, int nCount)
    {
        m_nBuffer |= nBits << m_nCount;
        m_nCount += nCount;
        while (m_nCount >= 8)
        {
            m_out.push_back(static_cast<unsigned char>(m_nBuffer & 0xFF));
            m_nBuffer >>= 8;
            m_nCount -= 8;
        }
    }
    // A Huffman code goes out most significant bit first.
    void PutCode(uint32_t nCode, int nLength)
    {
        // Put sends the low bit first, so the code is mirrored: 6 (110) of length 3 becomes 3
        // (011).
        uint32_t nReversed = 0;
        for (int i = 0; i < nLength; ++i)
            nReversed |= ((nCode >> i) & 1u) << (nLength - 1 - i);
        Put(nReversed, nLength);
    }
    void Flush()
    {
        // Fills the last byte up with zero bits; at a byte boundary nothing is added.
        if (m_nCount > 0)
            m_out.push_back(static_cast<unsigned char>(m_nBuffer & 0xFF));
        m_nBuffer = 0;
        m_nCount = 0;
    }

private:
    std::vector<unsigned char>& m_out;
    uint32_t m_nBuffer = 0;
    int m_nCount = 0;
};

// A literal or length symbol in the fixed Huffman code.
void PutSymbol(BitWriter& bits, int nSymbol)
{
    if (nSymbol < 144)
        bits.PutCode(0x30 + nSymbol, 8);
    else if (nSymbol < 256)
        bits.PutCode(0x190 + nSymbol - 144, 9);
    else if (nSymbol < 280)
        bits.PutCode(nSymbol - 256, 7);
    else
        bits.PutCode(0xC0 + nSymbol - 280, 8);
}

const int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutMatch(BitWriter& bits, int nLength, int nDistance)
{
    // Searches from the top for the last base not above the value, so 258 gets its own entry
    // rather than 227 plus 31. Length 20 gives i = 12, symbol 269 and 1 in two extra bits;
    // distance 100 gives d = 13 and 3 in five. A length below 3 or a distance below 1 would run
    // off the front of the tables.
    int i = 28;
    while (kLengthBase[i] > nLength)
        --i;
    PutSymbol(bits, 257 + i);
    bits.Put(static_cast<uint32_t>(nLength - kLengthBase[i]), kLengthExtra[i]);
    int d = 29;
    while (kDistanceBase[d] > nDistance)
        --d;
    bits.PutCode(static_cast<uint32_t>(d), 5);
    bits.Put(static_cast<uint32_t>(nDistance - kDistanceBase[d]), kDistanceExtra[d]);
}

// One deflate block with the fixed Huffman codes: matches of 3 to 258 bytes
// up to 32 KB back, found through a hash of three bytes and a short chain.
void Deflate(const std::vector<unsigned char>& data, std::vector<unsigned char>& out)
{
    const int kWindow = 32768, kMaxChain = 32, kMinMatch = 3, kMaxMatch = 258;
    const int kHashSize = 1 << 15;
    // head holds the latest position of each hash, prev the one before it, by position modulo the
    // window; -1 ends a chain.
    std::vector<int> head(kHashSize, -1);
    std::vector<int> prev(kWindow, -1);
    const int nSize = static_cast<int>(data.size());
    auto hashAt = [&data](int i) { return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1); };
    auto insert = [&](int i) {
        if (i + kMinMatch > nSize)
            return;
        const int h = hashAt(i);
        prev[i % kWindow] = head[h];
        head[h] = i;
    };

    BitWriter bits(out);
    bits.Put(1, 1); // the last block
    bits.Put(1, 2); // fixed Huffman codes
    int i = 0;
    while (i < nSize)
    {
        int nBestLength = 0, nBestDistance = 0;
        if (i + kMinMatch <= nSize)
        {
            // A match may run into the bytes it is producing: in a run of equal bytes, distance 1
            // serves for up to 258.
            const int nLimit = std::min(kMaxMatch, nSize - i);
            int nCandidate = head[hashAt(i)];
            for (int nChain = 0; nCandidate >= 0 && i - nCandidate <= kWindow && nChain < kMaxChain; ++nChain)
            {
                int n = 0;
                while (n < nLimit && data[nCandidate + n] == data[i + n])
                    ++n;
                // The chain goes from near to far, so on equal length the nearer match stays,
                // which needs no more extra bits.
                if (n > nBestLength)
                {
                    nBestLength = n;
                    nBestDistance = i - nCandidate;
                    if (n == nLimit)
                        break;
                }
                const int nPrevious = prev[nCandidate % kWindow];
                if (nPrevious >= nCandidate)
                    break; // the slot was reused by a later position
                nCandidate = nPrevious;
            }
        }
        if (nBestLength >= kMinMatch)
        {
            PutMatch(bits, nBestLength, nBestDistance);
            // Every position covered by the match is entered, so that later data can match from
            // inside it.
            for (int k = 0; k < nBestLength; ++k)
                insert(i + k);
            i += nBestLength;
        }
        else
        {
            PutSymbol(bits, data[i]);
            insert(i);
            ++i;
        }
    }
    PutSymbol(bits, 256); // end of block
    bits.Flush();
}

} // namespace

std::vector<unsigned char> EncodePng(int nWidth, int nHeight, const std::vector<uint32_t>& pixels)
{
    // Dividing avoids an overflowing product: 10 pixels at width 3 hold 3 whole rows, so a height
    // of 4 is refused. The width test has to come first to keep zero out of the division.
    if (nWidth <= 0 || nHeight <= 0 || pixels.size() / static_cast<size_t>(nWidth) < static_cast<size_t>(nHeight))
        return {};
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(nHeight) * (static_cast<size_t>(nWidth) * 3 + 1));
    for (int y = 0; y < nHeight; ++y)
    {
        raw.push_back(0); // filter: none
        for (int x = 0; x < nWidth; ++x)
        {
            const uint32_t px = pixels[static_cast<size_t>(y) * nWidth + x];
            raw.push_back((px >> 16) & 0xFF);
            raw.push_back((px >> 8) & 0xFF);
            raw.push_back(px & 0xFF);
        }
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    Deflate(raw, z);
    // Adler-32 of the uncompressed bytes, filter bytes included, which closes the zlib stream.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw)
    {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32BE(z, (b << 16) | a);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    Put32BE(ihdr, static_cast<uint32_t>(nWidth));
    Put32BE(ihdr, static_cast<uint32_t>(nHeight));
    ihdr.push_back(8); // bit depth
    ihdr.push_back(2); // colour type: RGB
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

bool SavePng(const std::string& strPath, int nWidth, int nHeight, const std::vector<uint32_t>& pixels)
{
    const std::vector<unsigned char> data = EncodePng(nWidth, nHeight, pixels);
    if (data.empty())
        return false;
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f)
        return false;
    // The file is closed even after a short write, and a failed close counts as failure, since
    // buffered bytes may only be written then.
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace png_writer
