// PNG writing for the developer programs and the tests: 8-bit RGB, the
// pixels compressed by a small deflate of its own (fixed Huffman codes), so
// that it needs no zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png_writer {

// The PNG file of a picture whose pixels are 0x00RRGGBB, top row first
// (the top byte is ignored). Empty for a size below 1 or too few pixels.
std::vector<unsigned char> EncodePng(int nWidth, int nHeight, const std::vector<uint32_t>& pixels);

// Writes EncodePng to the file; false when the picture is empty or the file
// cannot be written.
bool SavePng(const std::string& strPath, int nWidth, int nHeight, const std::vector<uint32_t>& pixels);

} // namespace png_writer
