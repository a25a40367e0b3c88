#include "tools/png/png_writer.h"

#include <algorithm>
#include <cstdio>

namespace png_writer {

namespace {

void Put16(std::vector<unsigned char>& v, uint32_t n)
{
    v.push_back(n & 0xFF);
    v.push_back((n >> 8) & 0xFF);
}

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
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    Put32BE(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32BE(out, Crc32(body.data(), body.size()));
}

} // namespace

std::vector<unsigned char> EncodePng(int nWidth, int nHeight, const std::vector<uint32_t>& pixels)
{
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
    size_t pos = 0;
    do
    {
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        Put16(z, static_cast<uint32_t>(n));
        Put16(z, static_cast<uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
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
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace png_writer
