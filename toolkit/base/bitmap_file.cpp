// CExtBitmap: BMP records (reading and writing), the archive form, loading
// from files, memory and resources, and the clipboard.
#include "toolkit/base/bitmap.h"

#include "toolkit/base/resource_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// BMP record values.
const WORD kBmpType = 0x4D42; // "BM"
const DWORD kFileHeaderBytes = 14;
const DWORD kInfoHeaderBytes = 40;
const DWORD kBitFieldsBytes = 12;
static_assert(sizeof(BITMAPINFOHEADER) == kInfoHeaderBytes, "the information header is 40 bytes");

// What a compressed record may claim: at most this many bytes of rows per
// byte of data, unless the rows are this small anyway.
const uint64_t kMaxRleExpansion = 1024;
const uint64_t kRleAlwaysAllowedBytes = 16u << 20;

const uint64_t kUnknownLength = ~uint64_t(0);

// The own clipboard format's name.
const char kClipboardFormatName[] = "Talvex-ExtBitmap";

[[noreturn]] void ThrowBadRecord()
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

[[noreturn]] void ThrowShortRecord()
{
    AfxThrowArchiveException(CArchiveException::endOfFile);
}

// The bytes left in the archive's file from the archive's position, or
// kUnknownLength when the file cannot tell. A loading archive gives its
// read-ahead back to the file first.
uint64_t RemainingBytes(CArchive& ar)
{
    try
    {
        CFile* pFile = ar.GetFile();
        if (pFile == nullptr)
            return kUnknownLength;
        ar.Flush();
        const ULONGLONG nLength = pFile->GetLength();
        const ULONGLONG nPosition = pFile->GetPosition();
        return nLength >= nPosition ? nLength - nPosition : 0;
    }
    catch (CException* e)
    {
        e->Delete();
    }
    return kUnknownLength;
}

// Reads exactly nBytes or throws endOfFile.
void ReadExact(CArchive& ar, void* pBuffer, size_t nBytes)
{
    BYTE* p = static_cast<BYTE*>(pBuffer);
    while (nBytes > 0)
    {
        const UINT nChunk = static_cast<UINT>(std::min<size_t>(nBytes, 0x40000000));
        if (ar.Read(p, nChunk) != nChunk)
            ThrowShortRecord();
        p += nChunk;
        nBytes -= nChunk;
    }
}

void SkipBytes(CArchive& ar, uint64_t nBytes)
{
    BYTE scratch[256];
    while (nBytes > 0)
    {
        const UINT nChunk = static_cast<UINT>(std::min<uint64_t>(nBytes, sizeof scratch));
        ReadExact(ar, scratch, nChunk);
        nBytes -= nChunk;
    }
}

inline BYTE ReadByte(CArchive& ar)
{
    BYTE b = 0;
    ar >> b;
    return b;
}

// Little-endian fields of the file header.
inline WORD GetWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

inline DWORD GetDword(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

inline void PutWord(BYTE* p, WORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

inline void PutDword(BYTE* p, DWORD v)
{
    PutWord(p, static_cast<WORD>(v));
    PutWord(p + 2, static_cast<WORD>(v >> 16));
}

// Where decoded pixels go: the stored rows (row 0 at the bottom), every write
// checked against the image. Without rows the decoder only walks the data.
struct RleTarget
{
    BYTE* pRows;
    size_t nStride;
    int nWidth;  // in pixels
    int nHeight; // rows
};

// Where compressed data comes from: the archive; the archive with every
// byte kept (to learn how long the data of a stream of unknown length is
// before anything is made for it); or bytes kept that way.
class ArchiveBytes
{
public:
    explicit ArchiveBytes(CArchive& ar) : m_ar(ar) {}
    BYTE Byte() { return ReadByte(m_ar); }
    void Read(BYTE* p, size_t n) { ReadExact(m_ar, p, n); }

private:
    CArchive& m_ar;
};

class KeptArchiveBytes
{
public:
    KeptArchiveBytes(CArchive& ar, std::vector<BYTE>& kept) : m_ar(ar), m_kept(kept) {}
    BYTE Byte()
    {
        const BYTE b = ReadByte(m_ar);
        m_kept.push_back(b);
        return b;
    }
    void Read(BYTE* p, size_t n)
    {
        ReadExact(m_ar, p, n);
        m_kept.insert(m_kept.end(), p, p + n);
    }

private:
    CArchive& m_ar;
    std::vector<BYTE>& m_kept;
};

class KeptBytes
{
public:
    explicit KeptBytes(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    BYTE Byte()
    {
        if (m_nNext >= m_bytes.size())
            ThrowShortRecord();
        return m_bytes[m_nNext++];
    }
    void Read(BYTE* p, size_t n)
    {
        if (n > m_bytes.size() - m_nNext)
            ThrowShortRecord();
        std::memcpy(p, m_bytes.data() + m_nNext, n);
        m_nNext += n;
    }

private:
    const std::vector<BYTE>& m_bytes;
    size_t m_nNext = 0;
};

// Reads nBytes into a buffer that grows as they arrive, a megabyte at a
// time: what a record claims beyond what the stream holds fails having
// taken no more memory than the stream gave.
void ReadGrowing(CArchive& ar, std::vector<BYTE>& out, uint64_t nBytes)
{
    const uint64_t kChunk = 1u << 20;
    while (out.size() < nBytes)
    {
        const size_t nAt = out.size();
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, nBytes - nAt));
        out.resize(nAt + n);
        ReadExact(ar, out.data() + nAt, n);
    }
}

// One colour field of the pixels of a bit-field record, read as the platform
// reads masks: the field is the run of set bits from the mask's lowest one,
// and a field of fewer than 8 bits is widened by repeating its bits (4-bit 15
// becomes 255), a wider one keeps its 8 highest bits.
class MaskField
{
public:
    explicit MaskField(DWORD dwMask)
    {
        if (dwMask == 0)
            return;
        while ((dwMask & 1) == 0)
        {
            dwMask >>= 1;
            ++m_nShift;
        }
        while ((dwMask & 1) != 0 && m_nBits < 32)
        {
            dwMask >>= 1;
            ++m_nBits;
        }
    }
    BYTE Of(DWORD dwPixel) const
    {
        if (m_nBits == 0)
            return 0;
        const DWORD v = (dwPixel >> m_nShift) & (m_nBits >= 32 ? ~DWORD(0) : (DWORD(1) << m_nBits) - 1);
        if (m_nBits >= 8)
            return static_cast<BYTE>(v >> (m_nBits - 8));
        DWORD b = v << (8 - m_nBits);
        for (int n = m_nBits; n < 8; n *= 2)
            b |= b >> n;
        return static_cast<BYTE>(b);
    }

private:
    int m_nShift = 0;
    int m_nBits = 0;
};

// Whether the image block keeps pixels of this depth with these masks as
// they are: 5-5-5 and 5-6-5 words, and blue, green, red bytes.
bool IsStoredLayout(int nBitsPerPixel, DWORD dwRed, DWORD dwGreen, DWORD dwBlue)
{
    if (nBitsPerPixel == 16)
        return dwBlue == 0x001F && ((dwRed == 0x7C00 && dwGreen == 0x03E0) || (dwRed == 0xF800 && dwGreen == 0x07E0));
    return dwRed == 0x00FF0000 && dwGreen == 0x0000FF00 && dwBlue == 0x000000FF;
}

// RLE8 pixels: a byte each.
struct Rle8Pixels
{
    // The bytes of an absolute run of k pixels, padded to a word.
    static size_t AbsoluteBytes(int k) { return static_cast<size_t>(k + (k & 1)); }
    // c pixels of value v from column x of row r, those inside the row.
    static void PutRun(const RleTarget& t, int r, int x, int c, BYTE v)
    {
        const int n = std::max(0, std::min(c, t.nWidth - x));
        if (n > 0 && t.pRows != nullptr)
            std::memset(t.pRows + t.nStride * static_cast<size_t>(r) + x, v, static_cast<size_t>(n));
    }
    static void PutAbsolute(const RleTarget& t, int r, int x, int k, const BYTE* run)
    {
        const int n = std::max(0, std::min(k, t.nWidth - x));
        if (n > 0 && t.pRows != nullptr)
            std::memcpy(t.pRows + t.nStride * static_cast<size_t>(r) + x, run, static_cast<size_t>(n));
    }
};

// RLE4 pixels, by pixel position: a run alternates the value's high and low
// nibble starting with the high one, an absolute run takes the nibbles of
// its ceil(k / 2) bytes in order (padded to a word).
struct Rle4Pixels
{
    static size_t AbsoluteBytes(int k)
    {
        const int nBytes = (k + 1) / 2;
        return static_cast<size_t>(nBytes + (nBytes & 1));
    }
    static void Put(const RleTarget& t, int row, int column, BYTE nibble)
    {
        if (column < 0 || column >= t.nWidth || t.pRows == nullptr)
            return;
        BYTE& b = t.pRows[t.nStride * static_cast<size_t>(row) + static_cast<size_t>(column / 2)];
        b = static_cast<BYTE>((column % 2 == 0) ? ((b & 0x0F) | (nibble << 4)) : ((b & 0xF0) | nibble));
    }
    static void PutRun(const RleTarget& t, int r, int x, int c, BYTE v)
    {
        for (int i = 0; i < c && x + i < t.nWidth; ++i)
            Put(t, r, x + i, static_cast<BYTE>(i % 2 == 0 ? v >> 4 : v & 0x0F));
    }
    static void PutAbsolute(const RleTarget& t, int r, int x, int k, const BYTE* run)
    {
        for (int i = 0; i < k && x + i < t.nWidth; ++i)
            Put(t, r, x + i, static_cast<BYTE>(i % 2 == 0 ? run[i / 2] >> 4 : run[i / 2] & 0x0F));
    }
};

// RLE8 and RLE4 (Pixels: Rle8Pixels, Rle4Pixels) from a byte source
// (Bytes: ArchiveBytes, KeptArchiveBytes, KeptBytes): count/value runs, end
// of line, end of bitmap, deltas (dx pixels) and absolute runs. Returns when
// the end-of-bitmap code comes or a run would start below the last row; the
// end of the data throws.
template <class Pixels, class Bytes>
void DecodeRle(Bytes& in, const RleTarget& t)
{
    int r = 0;
    int x = 0; // pixel column
    for (;;)
    {
        const BYTE c = in.Byte();
        if (c != 0)
        {
            const BYTE v = in.Byte();
            if (r >= t.nHeight)
                return;
            Pixels::PutRun(t, r, x, c, v);
            x = std::min(t.nWidth, x + c);
            continue;
        }
        const BYTE k = in.Byte();
        switch (k)
        {
        case 0: // end of line
            x = 0;
            r = std::min(t.nHeight, r + 1);
            break;
        case 1: // end of bitmap
            return;
        case 2: // delta
        {
            const BYTE dx = in.Byte();
            const BYTE dy = in.Byte();
            x = std::min(t.nWidth, x + dx);
            r = std::min(t.nHeight, r + dy);
            break;
        }
        default: // absolute run of k pixels
        {
            BYTE run[256];
            in.Read(run, Pixels::AbsoluteBytes(k));
            if (r >= t.nHeight)
                return;
            Pixels::PutAbsolute(t, r, x, k, run);
            x = std::min(t.nWidth, x + k);
            break;
        }
        }
    }
}

// RLE8 encoding of one row of bytes into out (end-of-line pair included).
class Rle8RowEncoder
{
public:
    explicit Rle8RowEncoder(std::vector<BYTE>& out) : m_out(out) {}

    void Encode(const BYTE* p, int nWidth)
    {
        m_nLiteral = 0;
        int i = 0;
        while (i < nWidth)
        {
            if (i + 1 < nWidth && p[i] == p[i + 1])
            {
                int nRun = 2;
                while (i + nRun < nWidth && nRun < 255 && p[i + nRun] == p[i])
                    ++nRun;
                if (nRun > 3)
                {
                    Flush();
                    m_out.push_back(static_cast<BYTE>(nRun));
                    m_out.push_back(p[i]);
                }
                else
                {
                    for (int k = 0; k < nRun; ++k)
                        AddLiteral(p[i + k]);
                }
                i += nRun;
                continue;
            }
            AddLiteral(p[i]);
            ++i;
        }
        Flush();
        m_out.push_back(0);
        m_out.push_back(0);
    }

private:
    void AddLiteral(BYTE b)
    {
        m_literal[m_nLiteral++] = b;
        if (m_nLiteral == 254)
            Flush();
    }

    void Flush()
    {
        if (m_nLiteral == 1 || m_nLiteral == 2)
        {
            for (int k = 0; k < m_nLiteral; ++k)
            {
                m_out.push_back(1);
                m_out.push_back(m_literal[k]);
            }
        }
        else if (m_nLiteral >= 3)
        {
            m_out.push_back(0);
            m_out.push_back(static_cast<BYTE>(m_nLiteral));
            m_out.insert(m_out.end(), m_literal, m_literal + m_nLiteral);
            if (m_nLiteral % 2 != 0)
                m_out.push_back(0);
        }
        m_nLiteral = 0;
    }

    std::vector<BYTE>& m_out;
    BYTE m_literal[254] = {};
    int m_nLiteral = 0;
};

} // namespace

// ---- the BMP record --------------------------------------------------------

BITMAPINFOHEADER* CExtBitmap::ReadBmpRecord(CArchive& ar, bool bRaiseOnFailure, bool bWithoutFileHeader)
{
    std::unique_ptr<BITMAPINFOHEADER, void (*)(BITMAPINFOHEADER*)> block(nullptr, &FreeBlock);
    try
    {
        uint64_t nRemaining = RemainingBytes(ar);
        const bool bKnownLength = nRemaining != kUnknownLength;
        // Takes n bytes off what is left; a record that needs more than the
        // data holds is refused before anything is read or allocated.
        const auto take = [&nRemaining, bKnownLength](uint64_t n) {
            if (!bKnownLength)
                return;
            if (n > nRemaining)
                ThrowShortRecord();
            nRemaining -= n;
        };
        uint64_t nPosition = 0; // from the record's start
        DWORD dwOffBits = 0;
        if (!bWithoutFileHeader)
        {
            BYTE fileHeader[kFileHeaderBytes];
            take(kFileHeaderBytes);
            ReadExact(ar, fileHeader, sizeof fileHeader);
            dwOffBits = GetDword(fileHeader + 10);
            nPosition += kFileHeaderBytes;
        }
        BITMAPINFOHEADER info;
        take(kInfoHeaderBytes);
        ReadExact(ar, &info, sizeof info);
        nPosition += kInfoHeaderBytes;

        // Only the 40-byte header; positive width, a height other than 0.
        if (info.biSize != kInfoHeaderBytes || info.biWidth <= 0 || info.biHeight == 0 ||
            info.biHeight == LONG(-2147483647 - 1))
            ThrowBadRecord();
        const int nWidth = info.biWidth;
        const bool bTopDown = info.biHeight < 0;
        const int nHeight = bTopDown ? -info.biHeight : info.biHeight;
        const int nBitsPerPixel = info.biBitCount;
        const DWORD dwCompression = info.biCompression;
        bool bRle = false;
        DWORD dwRedMask = 0, dwGreenMask = 0, dwBlueMask = 0, dwAlphaMask = 0;
        int nTableEntries = 0;
        uint64_t nTableSkip = 0;
        switch (nBitsPerPixel)
        {
        case 1:
        case 4:
        case 8:
            // RLE8 only for 8 bits and RLE4 only for 4 bits: a decoder of
            // another depth would not fit the rows.
            if (dwCompression == BI_RLE8 && nBitsPerPixel == 8)
                bRle = true;
            else if (dwCompression == BI_RLE4 && nBitsPerPixel == 4)
                bRle = true;
            else if (dwCompression != BI_RGB)
                ThrowBadRecord();
            nTableEntries = (info.biClrUsed >= 1 && info.biClrUsed <= (DWORD(1) << nBitsPerPixel))
                                ? static_cast<int>(info.biClrUsed)
                                : (1 << nBitsPerPixel);
            break;
        case 16:
        case 24:
        case 32:
            if (dwCompression != BI_RGB && dwCompression != BI_BITFIELDS)
                ThrowBadRecord();
            if (dwCompression == BI_BITFIELDS)
            {
                BYTE masks[kBitFieldsBytes];
                take(kBitFieldsBytes);
                ReadExact(ar, masks, sizeof masks);
                nPosition += kBitFieldsBytes;
                dwRedMask = GetDword(masks);
                dwGreenMask = GetDword(masks + 4);
                dwBlueMask = GetDword(masks + 8);
            }
            else if (nBitsPerPixel == 16)
            {
                dwRedMask = 0x7C00;
                dwGreenMask = 0x03E0;
                dwBlueMask = 0x001F;
            }
            else
            {
                // A 32-bit record without bit fields keeps its fourth bytes
                // as alpha, as stored: one whose fourth bytes are all 0
                // loads fully transparent. That is how the toolkit writes
                // and reads its own images with alpha; a 40-byte header has
                // no other way to say that the fourth byte means something.
                dwRedMask = MASK_RED;
                dwGreenMask = MASK_GREEN;
                dwBlueMask = MASK_BLUE;
                dwAlphaMask = nBitsPerPixel == 32 ? DWORD(MASK_ALPHA) : 0;
            }
            // A colour table of these depths is not pixel data: it is
            // skipped (the file header's offset tells where the rows begin).
            nTableSkip = uint64_t(info.biClrUsed) * sizeof(RGBQUAD);
            break;
        default:
            ThrowBadRecord();
        }

        // Where the rows begin: right after the table, or at the file
        // header's offset when that lies further on.
        const uint64_t nTableBytes = uint64_t(nTableEntries) * sizeof(RGBQUAD);
        uint64_t nGap = nTableSkip;
        if (!bWithoutFileHeader && dwOffBits >= nPosition + nTableBytes)
            nGap = dwOffBits - (nPosition + nTableBytes);
        const uint64_t nStride = ((uint64_t(nWidth) * unsigned(nBitsPerPixel) + 7) / 8 + 3) & ~uint64_t(3);
        const uint64_t nRowBytes = nStride * uint64_t(nHeight);
        take(nTableBytes);
        take(nGap);
        const auto refuseExpansion = [nRowBytes](uint64_t nDataBytes) {
            if (nRowBytes > kRleAlwaysAllowedBytes && nRowBytes / kMaxRleExpansion > nDataBytes)
                ThrowBadRecord();
        };
        if (bKnownLength)
        {
            if (!bRle)
                take(nRowBytes);
            else
                refuseExpansion(nRemaining);
        }

        std::vector<BYTE> vecTable(static_cast<size_t>(nTableBytes));
        if (!vecTable.empty())
            ReadExact(ar, vecTable.data(), vecTable.size());
        SkipBytes(ar, nGap);
        // A stream that cannot tell its length gets no memory for what its
        // record claims: its rows, or its compressed data up to the end of
        // the image, are read first into memory that grows as they arrive,
        // and the image is made once they are there.
        std::vector<BYTE> vecData;
        if (!bKnownLength)
        {
            if (!bRle)
                ReadGrowing(ar, vecData, nRowBytes);
            else
            {
                KeptArchiveBytes in(ar, vecData);
                const RleTarget walk = {nullptr, static_cast<size_t>(nStride), nWidth, nHeight};
                if (dwCompression == BI_RLE8)
                    DecodeRle<Rle8Pixels>(in, walk);
                else
                    DecodeRle<Rle4Pixels>(in, walk);
                refuseExpansion(vecData.size());
            }
        }

        // Bit fields other than the layouts the image keeps are read
        // through their masks into 32-bit pixels (without alpha: a 40-byte
        // header has no alpha mask).
        const bool bThroughMasks = nBitsPerPixel >= 16 && dwCompression == BI_BITFIELDS &&
                                   !IsStoredLayout(nBitsPerPixel, dwRedMask, dwGreenMask, dwBlueMask);
        block.reset(AllocateBlock(nWidth, nHeight, nBitsPerPixel, dwRedMask, dwGreenMask, dwBlueMask, dwAlphaMask, 0));
        if (!block)
            ThrowBadRecord(); // beyond the block's own size limit
        BITMAPINFOHEADER* pHeader = block.get();
        pHeader->biXPelsPerMeter = info.biXPelsPerMeter;
        pHeader->biYPelsPerMeter = info.biYPelsPerMeter;
        if (nTableEntries > 0)
            std::memcpy(GetColorTable(pHeader), vecTable.data(), vecTable.size());

        BYTE* pRows = GetRows(pHeader);
        if (bRle)
        {
            const RleTarget target = {pRows, static_cast<size_t>(nStride), nWidth, nHeight};
            if (bKnownLength)
            {
                ArchiveBytes in(ar);
                if (dwCompression == BI_RLE8)
                    DecodeRle<Rle8Pixels>(in, target);
                else
                    DecodeRle<Rle4Pixels>(in, target);
            }
            else
            {
                KeptBytes in(vecData);
                if (dwCompression == BI_RLE8)
                    DecodeRle<Rle8Pixels>(in, target);
                else
                    DecodeRle<Rle4Pixels>(in, target);
            }
        }
        else if (!bTopDown)
        {
            if (bKnownLength)
                ReadExact(ar, pRows, static_cast<size_t>(nRowBytes));
            else
                std::memcpy(pRows, vecData.data(), static_cast<size_t>(nRowBytes));
        }
        else
        {
            // The first row read is the top row: the last one stored.
            for (int i = 0; i < nHeight; ++i)
            {
                BYTE* pRow = pRows + static_cast<size_t>(nStride) * static_cast<size_t>(nHeight - 1 - i);
                if (bKnownLength)
                    ReadExact(ar, pRow, static_cast<size_t>(nStride));
                else
                    std::memcpy(pRow, vecData.data() + static_cast<size_t>(nStride) * static_cast<size_t>(i),
                                static_cast<size_t>(nStride));
            }
        }
        if (bThroughMasks)
        {
            std::unique_ptr<BITMAPINFOHEADER, void (*)(BITMAPINFOHEADER*)> converted(
                AllocateBlock(nWidth, nHeight, 32, MASK_RED, MASK_GREEN, MASK_BLUE, 0, 0), &FreeBlock);
            if (!converted)
                ThrowBadRecord();
            converted->biXPelsPerMeter = info.biXPelsPerMeter;
            converted->biYPelsPerMeter = info.biYPelsPerMeter;
            const MaskField red(dwRedMask), green(dwGreenMask), blue(dwBlueMask);
            const size_t nBytesPerPixel = static_cast<size_t>(nBitsPerPixel / 8);
            const size_t nOutStride = static_cast<size_t>(GetRowStride(nWidth, 32));
            BYTE* pOut = GetRows(converted.get());
            for (int y = 0; y < nHeight; ++y)
            {
                const BYTE* p = pRows + static_cast<size_t>(nStride) * static_cast<size_t>(y);
                BYTE* q = pOut + nOutStride * static_cast<size_t>(y);
                for (int x = 0; x < nWidth; ++x, p += nBytesPerPixel, q += 4)
                {
                    DWORD dwPixel = 0;
                    for (size_t i = 0; i < nBytesPerPixel; ++i)
                        dwPixel |= DWORD(p[i]) << (8 * i);
                    q[0] = blue.Of(dwPixel);
                    q[1] = green.Of(dwPixel);
                    q[2] = red.Of(dwPixel);
                    q[3] = 255;
                }
            }
            block = std::move(converted);
        }
        return block.release();
    }
    catch (CException* e)
    {
        block.reset();
        if (bRaiseOnFailure)
            throw;
        e->Delete();
    }
    return nullptr;
}

bool CExtBitmap::WriteBmpRecord(const BITMAPINFOHEADER* pHeader, CArchive& ar, bool bRaiseOnFailure, bool bAllowRLE)
{
    if (pHeader == nullptr)
        return Fail(bRaiseOnFailure);
    try
    {
        const int nBitsPerPixel = pHeader->biBitCount;
        const int nWidth = pHeader->biWidth;
        const int nHeight = pHeader->biHeight;
        const size_t nStride = static_cast<size_t>(GetRowStride(nWidth, nBitsPerPixel));
        const bool bRle = bAllowRLE && nBitsPerPixel == 8;
        const DWORD nColors = nBitsPerPixel < 16 ? pHeader->biClrUsed : 0;

        DWORD dwOffBits = kFileHeaderBytes + kInfoHeaderBytes + 4 * pHeader->biClrUsed;
        if (nBitsPerPixel == 16)
            dwOffBits += kBitFieldsBytes;
        BYTE fileHeader[kFileHeaderBytes] = {};
        PutWord(fileHeader, kBmpType);
        PutDword(fileHeader + 2, static_cast<DWORD>(dwOffBits + nStride * static_cast<size_t>(nHeight)));
        PutDword(fileHeader + 10, dwOffBits);
        ar.Write(fileHeader, sizeof fileHeader);

        BITMAPINFOHEADER info = *pHeader;
        info.biCompression = nBitsPerPixel == 16 ? BI_BITFIELDS : (bRle ? BI_RLE8 : BI_RGB);
        ar.Write(&info, sizeof info);
        if (nBitsPerPixel == 16)
        {
            const BlockPrefix* pPrefix = GetPrefix(pHeader);
            BYTE masks[kBitFieldsBytes];
            PutDword(masks, pPrefix->m_dwRedMask);
            PutDword(masks + 4, pPrefix->m_dwGreenMask);
            PutDword(masks + 8, pPrefix->m_dwBlueMask);
            ar.Write(masks, sizeof masks);
        }
        if (nColors > 0)
            ar.Write(
                reinterpret_cast<const BYTE*>(pHeader) + sizeof(BITMAPINFOHEADER),
                static_cast<UINT>(std::min<DWORD>(nColors, DWORD(GetColorTableSize(nBitsPerPixel))) * sizeof(RGBQUAD)));

        const BYTE* pRows = GetRows(pHeader);
        if (!bRle)
        {
            ar.Write(pRows, static_cast<UINT>(nStride * static_cast<size_t>(nHeight)));
            return true;
        }
        std::vector<BYTE> work;
        work.reserve(nStride * 4);
        for (int r = 0; r < nHeight; ++r)
        {
            work.clear();
            Rle8RowEncoder(work).Encode(pRows + nStride * static_cast<size_t>(r), nWidth);
            ar.Write(work.data(), static_cast<UINT>(work.size()));
        }
        const BYTE endOfBitmap[2] = {0, 1};
        ar.Write(endOfBitmap, sizeof endOfBitmap);
        return true;
    }
    catch (CException* e)
    {
        if (bRaiseOnFailure)
            throw;
        e->Delete();
    }
    catch (const std::bad_alloc&)
    {
        if (bRaiseOnFailure)
            AfxThrowMemoryException();
    }
    return false;
}

// ---- archive, files, memory, resources -------------------------------------

void CExtBitmap::MakeStraight()
{
    if (!IsPremultiplied())
        return;
    PremultiplyAlpha(false);
    SetPremultipliedFlag(false);
}

void CExtBitmap::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        MakeStraight();
        ar << DWORD(IsEmpty() ? 1 : 0);
        if (!IsEmpty())
            WriteBmpRecord(m_pImageBuffer, ar, true, true);
        return;
    }
    Empty();
    DWORD dwEmpty = 0;
    ar >> dwEmpty;
    if ((dwEmpty & 1) != 0)
        return;
    AttachBlock(ReadBmpRecord(ar, true, false));
    OnContentChanged();
}

bool CExtBitmap::ReadFromArchive(CArchive& ar, bool bConvertTo32Bpp, bool bRaiseOnFailure, bool bWithoutFileHeader)
{
    Empty();
    BITMAPINFOHEADER* pHeader = ReadBmpRecord(ar, bRaiseOnFailure, bWithoutFileHeader);
    if (pHeader == nullptr)
        return false;
    AttachBlock(pHeader);
    NotifyChanged();
    return !bConvertTo32Bpp || ConvertTo32Bpp(bRaiseOnFailure);
}

bool CExtBitmap::LoadFromFile(CFile& file, bool bConvertTo32Bpp, bool bRaiseOnFailure, bool bWithoutFileHeader)
{
    try
    {
        CArchive ar(&file, CArchive::load, 4096);
        const bool bLoaded = ReadFromArchive(ar, bConvertTo32Bpp, bRaiseOnFailure, bWithoutFileHeader);
        ar.Close();
        return bLoaded;
    }
    catch (CException* e)
    {
        Empty();
        if (bRaiseOnFailure)
            throw;
        e->Delete();
    }
    return false;
}

bool CExtBitmap::LoadFromMemory(const void* pData, size_t nSize, bool bConvertTo32Bpp, bool bRaiseOnFailure,
                                bool bWithoutFileHeader)
{
    Empty();
    if (pData == nullptr || nSize == 0 || nSize > 0xFFFFFFFFu)
        return Fail(bRaiseOnFailure);
    // The file only reads the caller's bytes.
    CMemFile file(static_cast<BYTE*>(const_cast<void*>(pData)), static_cast<UINT>(nSize));
    return LoadFromFile(file, bConvertTo32Bpp, bRaiseOnFailure, bWithoutFileHeader);
}

bool CExtBitmap::LoadFromResourceHandle(HINSTANCE hModule, HRSRC hResource, bool bConvertTo32Bpp, bool bRaiseOnFailure)
{
    Empty();
    HGLOBAL hGlobal = (hModule != nullptr && hResource != nullptr) ? ::LoadResource(hModule, hResource) : nullptr;
    if (hGlobal == nullptr)
        return Fail(bRaiseOnFailure);
    bool bLoaded = false;
    try
    {
        const void* pData = ::LockResource(hGlobal);
        const DWORD nSize = ::SizeofResource(hModule, hResource);
        if (pData != nullptr && nSize != 0)
        {
            CMemFile file(static_cast<BYTE*>(const_cast<void*>(pData)), nSize);
            CArchive ar(&file, CArchive::load, 4096);
            bLoaded = ReadFromArchive(ar, bConvertTo32Bpp, bRaiseOnFailure, true);
            ar.Close();
        }
    }
    catch (CException* e)
    {
        ::FreeResource(hGlobal);
        Empty();
        if (bRaiseOnFailure)
            throw;
        e->Delete();
        return false;
    }
    ::FreeResource(hGlobal);
    return bLoaded || Fail(bRaiseOnFailure);
}

bool CExtBitmap::LoadBitmapResource(LPCTSTR lpszResourceName, LPCTSTR lpszResourceType, HINSTANCE hModule,
                                    bool bConvertTo32Bpp, bool bRaiseOnFailure)
{
    Empty();
    if (hModule == nullptr)
        hModule = g_ResourceManager->FindResourceHandle(lpszResourceType, lpszResourceName);
    HRSRC hResource = hModule != nullptr ? ::FindResourceA(hModule, lpszResourceName, lpszResourceType) : nullptr;
    if (hResource == nullptr)
        return Fail(bRaiseOnFailure);
    return LoadFromResourceHandle(hModule, hResource, bConvertTo32Bpp, bRaiseOnFailure);
}

// ---- clipboard -------------------------------------------------------------

LPCTSTR CExtBitmap::GetClipboardFormatName() const
{
    return kClipboardFormatName;
}

UINT CExtBitmap::GetClipboardFormat() const
{
    static UINT s_nFormat = 0;
    if (s_nFormat == 0)
    {
        LPCTSTR lpszName = GetClipboardFormatName();
        if (lpszName != nullptr && lpszName[0] != '\0')
            s_nFormat = ::RegisterClipboardFormatA(lpszName);
    }
    return s_nFormat;
}

bool CExtBitmap::CanCopyToClipboard(bool bAsDIB, bool bOwnFormat) const
{
    if ((!bAsDIB && !bOwnFormat) || IsEmpty())
        return false;
    if (bOwnFormat && GetClipboardFormat() != 0)
        return true;
    return bAsDIB;
}

bool CExtBitmap::CanPasteFromClipboard(HWND hWndOwner, bool bFromDIB, bool bOwnFormat) const
{
    if (!bFromDIB && !bOwnFormat)
        return false;
    if (!::OpenClipboard(hWndOwner != nullptr ? hWndOwner : ::GetDesktopWindow()))
        return false;
    const UINT nFormat = bOwnFormat ? GetClipboardFormat() : 0;
    const bool bCan = (nFormat != 0 && ::IsClipboardFormatAvailable(nFormat)) ||
                      (bFromDIB && (::IsClipboardFormatAvailable(CF_BITMAP) || ::IsClipboardFormatAvailable(CF_DIB)));
    ::CloseClipboard();
    return bCan;
}

bool CExtBitmap::CopyToClipboard(HWND hWndOwner, bool bAsDIB, bool bOwnFormat) const
{
    // An empty image would only wipe what the clipboard holds.
    if ((!bAsDIB && !bOwnFormat) || IsEmpty())
        return false;
    if (IsPremultiplied())
    {
        CExtBitmap straight(*this);
        straight.MakeStraight();
        return straight.CopyToClipboard(hWndOwner, bAsDIB, bOwnFormat);
    }
    if (!::OpenClipboard(hWndOwner != nullptr ? hWndOwner : ::GetDesktopWindow()))
        return false;
    if (!::EmptyClipboard())
    {
        ::CloseClipboard();
        return false;
    }
    int nPlaced = 0;
    const UINT nFormat = bOwnFormat ? GetClipboardFormat() : 0;
    if (nFormat != 0)
    {
        try
        {
            CSharedFile file(GMEM_MOVEABLE, 4096);
            CArchive ar(&file, CArchive::store, 4096);
            ar << DWORD(0);
            WriteBmpRecord(m_pImageBuffer, ar, true, true);
            ar.Close();
            HGLOBAL hData = file.Detach();
            if (hData != nullptr)
            {
                if (::SetClipboardData(nFormat, hData) != nullptr)
                    ++nPlaced;
                else
                    ::GlobalFree(hData);
            }
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
    if (bAsDIB)
    {
        HBITMAP hBitmap = nullptr;
        COLORREF clrKey = 0;
        if (FindUnusedColor(hBitmap, clrKey) && hBitmap != nullptr)
        {
            HGLOBAL hDib = DDBtoDIB(hBitmap);
            if (hDib != nullptr)
            {
                if (::SetClipboardData(CF_DIB, hDib) != nullptr)
                    ++nPlaced;
                else
                    ::GlobalFree(hDib);
            }
        }
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
    }
    ::CloseClipboard();
    return nPlaced > 0;
}

bool CExtBitmap::PasteFromClipboard(HWND hWndOwner, bool bFromDIB, bool bOwnFormat)
{
    Empty();
    if (!bFromDIB && !bOwnFormat)
        return false;
    if (!::OpenClipboard(hWndOwner != nullptr ? hWndOwner : ::GetDesktopWindow()))
        return false;
    const UINT nFormat = bOwnFormat ? GetClipboardFormat() : 0;
    if (nFormat != 0 && ::IsClipboardFormatAvailable(nFormat))
    {
        HGLOBAL hData = ::GetClipboardData(nFormat);
        if (hData != nullptr)
        {
            // The handle stays with the clipboard.
            CSharedFile file;
            file.SetHandle(hData, FALSE);
            try
            {
                CArchive ar(&file, CArchive::load, 4096);
                Serialize(ar);
                ar.Close();
            }
            catch (CException* e)
            {
                e->Delete();
                Empty();
            }
            file.Detach();
        }
    }
    if (IsEmpty() && bFromDIB && (::IsClipboardFormatAvailable(CF_BITMAP) || ::IsClipboardFormatAvailable(CF_DIB)))
    {
        HBITMAP hBitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
        if (hBitmap != nullptr)
            FromHBITMAP(hBitmap, nullptr, false, false);
    }
    ::CloseClipboard();
    return !IsEmpty();
}
