// CExtBitmap: the image block, life cycle, pixel access, premultiplied alpha,
// conversion to 32 bits per pixel and copying.
#include "toolkit/base/bitmap.h"
#include "toolkit/base/alpha_blend_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The block's own size limit: every offset into it fits an int on both
// builds, and the platform's DIB functions take the sizes as 32-bit values.
const uint64_t kMaxBlockBytes = 0x7FFFFFFF;
// The allocation is this much larger than the block, so that the block can
// start on a 16-byte boundary with room for the raw pointer before it.
const size_t kAlignSlack = 32;

// Adds 15 and clears the low four bits, so 40 becomes 48 and 48 stays 48. AllocateBlock and
// GetRows both rely on it to agree on where the rows begin.
inline uint64_t RoundUp16(uint64_t n)
{
    return (n + 15) & ~uint64_t(15);
}

bool IsKnownDepth(int nBitsPerPixel)
{
    switch (nBitsPerPixel)
    {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// Straight colour of a premultiplied one: min(255, c * 255 / alpha).
inline BYTE Unpremultiply(BYTE c, BYTE a)
{
    // The division needs a nonzero alpha, which callers check first. A stored 64 at alpha 128
    // gives 127. The clamp matters when a colour byte exceeds its alpha: 200 at alpha 100 would
    // give 510.
    const unsigned v = unsigned(c) * 255u / a;
    return static_cast<BYTE>(v > 255u ? 255u : v);
}

inline BYTE Premultiply(BYTE c, BYTE a)
{
    // The division truncates, so a round trip can lose a step: 64 at alpha 128 reads back as 127,
    // and 127 premultiplies to 63.
    return static_cast<BYTE>(unsigned(c) * a / 255u);
}

// The chosen channels of a pixel written over stored straight bytes in
// pixel order: blue, green, red, then alpha (only with a fourth byte).
inline void MergeChannels(BYTE* p, const RGBQUAD& pixel, bool bRed, bool bGreen, bool bBlue, bool bAlpha)
{
    if (bBlue)
        p[0] = pixel.rgbBlue;
    if (bGreen)
        p[1] = pixel.rgbGreen;
    if (bRed)
        p[2] = pixel.rgbRed;
    if (bAlpha)
        p[3] = pixel.rgbReserved;
}

} // namespace

// ---- the block -------------------------------------------------------------

int CExtBitmap::GetColorTableSize(int nBitsPerPixel)
{
    return nBitsPerPixel <= 8 ? (1 << nBitsPerPixel) : 0;
}

int CExtBitmap::GetRowStride(int nWidth, int nBitsPerPixel)
{
    // Bits are rounded up to whole bytes, then to a multiple of 4. Five pixels at 24 bits take 15
    // bytes and a stride of 16; 33 pixels at 1 bit take 5 bytes and a stride of 8.
    const uint64_t nBytes = (uint64_t(nWidth) * unsigned(nBitsPerPixel) + 7) / 8;
    // The narrowing to int holds for sizes AllocateBlock has accepted, since its block limit also
    // bounds one row.
    return static_cast<int>((nBytes + 3) & ~uint64_t(3));
}

BITMAPINFOHEADER* CExtBitmap::AllocateBlock(int nWidth, int nHeight, int nBitsPerPixel, DWORD dwRedMask,
                                            DWORD dwGreenMask, DWORD dwBlueMask, DWORD dwAlphaMask, DWORD dwFlags)
{
    // This must come before the colour table size is worked out, because the substituted depth of
    // 8 brings a 256-entry table with it.
    if (!IsKnownDepth(nBitsPerPixel))
        nBitsPerPixel = 8;
    if (nWidth <= 0 || nHeight <= 0)
        return nullptr;
    const int nColors = GetColorTableSize(nBitsPerPixel);
    // The stride is worked out here in 64 bits instead of through GetRowStride, whose int result
    // would be cut for a huge width: 600,000,000 pixels at 32 bits need 2,400,000,000 bytes.
    const uint64_t nStride = ((uint64_t(nWidth) * unsigned(nBitsPerPixel) + 7) / 8 + 3) & ~uint64_t(3);
    // The prefix is 32 bytes and the block starts on a 16-byte boundary, so rounding this part is
    // enough to align the rows. At 32 bits it is 40 rounded to 48; at 8 bits, 40 + 1024 rounded to
    // 1072.
    const uint64_t nHeaderAndTable = RoundUp16(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * unsigned(nColors));
    const uint64_t nBlockBytes = sizeof(BlockPrefix) + nHeaderAndTable + nStride * unsigned(nHeight);
    // Even the largest int width and height at 32 bits give a product that fits 64 bits, so the
    // sum cannot wrap before it is compared.
    if (nBlockBytes + kAlignSlack > kMaxBlockBytes)
        return nullptr;

    BYTE* pRaw = static_cast<BYTE*>(std::malloc(static_cast<size_t>(nBlockBytes) + kAlignSlack));
    // Running out of memory raises here whatever bRaiseOnFailure a caller was given; only a
    // refused size comes back as nullptr.
    if (pRaw == nullptr)
        AfxThrowMemoryException();
    // The shift is between 17 and 32 bytes: an address with remainder 8 moves by 24, one with
    // remainder 0 by 32. That leaves room for the raw pointer in front and never runs past the
    // slack at the end.
    BYTE* pBlock = pRaw + kAlignSlack - reinterpret_cast<UINT_PTR>(pRaw) % 16;
    std::memset(pBlock, 0, static_cast<size_t>(nBlockBytes));
    // FreeBlock reads this pointer back from the same place, since the aligned address is not the
    // one malloc returned.
    std::memcpy(pBlock - sizeof(pRaw), &pRaw, sizeof(pRaw));

    BlockPrefix* pPrefix = reinterpret_cast<BlockPrefix*>(pBlock);
    pPrefix->m_dwRedMask = dwRedMask;
    pPrefix->m_dwGreenMask = dwGreenMask;
    pPrefix->m_dwBlueMask = dwBlueMask;
    pPrefix->m_dwAlphaMask = dwAlphaMask;
    pPrefix->m_dwFlags = dwFlags;

    BITMAPINFOHEADER* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pBlock + sizeof(BlockPrefix));
    pHeader->biSize = sizeof(BITMAPINFOHEADER);
    pHeader->biWidth = nWidth;
    pHeader->biHeight = nHeight;
    pHeader->biPlanes = 1;
    pHeader->biBitCount = static_cast<WORD>(nBitsPerPixel);
    // The header says BI_RGB even for 5-6-5 pixels. The real format is held in the prefix masks,
    // and GetPlatformInfo builds the bit-field header when the platform needs it.
    pHeader->biCompression = BI_RGB;
    pHeader->biClrUsed = static_cast<DWORD>(nColors);
    pHeader->biClrImportant = static_cast<DWORD>(nColors);
    return pHeader;
}

void CExtBitmap::FreeBlock(BITMAPINFOHEADER* pHeader)
{
    if (pHeader == nullptr)
        return;
    // Walks back from the header to the prefix, then to the saved raw pointer. Only headers made
    // by AllocateBlock may be passed, as any other has neither in front of it.
    BYTE* pBlock = reinterpret_cast<BYTE*>(GetPrefix(pHeader));
    BYTE* pRaw = nullptr;
    std::memcpy(&pRaw, pBlock - sizeof(pRaw), sizeof(pRaw));
    std::free(pRaw);
}

CExtBitmap::BlockPrefix* CExtBitmap::GetPrefix(BITMAPINFOHEADER* pHeader)
{
    return reinterpret_cast<BlockPrefix*>(reinterpret_cast<BYTE*>(pHeader) - sizeof(BlockPrefix));
}

const CExtBitmap::BlockPrefix* CExtBitmap::GetPrefix(const BITMAPINFOHEADER* pHeader)
{
    return reinterpret_cast<const BlockPrefix*>(reinterpret_cast<const BYTE*>(pHeader) - sizeof(BlockPrefix));
}

RGBQUAD* CExtBitmap::GetColorTable(BITMAPINFOHEADER* pHeader)
{
    return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(pHeader) + sizeof(BITMAPINFOHEADER));
}

BYTE* CExtBitmap::GetRows(BITMAPINFOHEADER* pHeader)
{
    // The offset is derived from the depth in the header, with the same sum as in AllocateBlock.
    // Changing one without the other, or changing biBitCount in place, would move the rows.
    const int nColors = GetColorTableSize(pHeader->biBitCount);
    return reinterpret_cast<BYTE*>(pHeader) + RoundUp16(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * nColors);
}

const BYTE* CExtBitmap::GetRows(const BITMAPINFOHEADER* pHeader)
{
    return GetRows(const_cast<BITMAPINFOHEADER*>(pHeader));
}

void CExtBitmap::AttachBlock(BITMAPINFOHEADER* pHeader)
{
    // Attaching the block already held must do nothing; otherwise it would be freed and then kept
    // as a dangling pointer.
    if (m_pImageBuffer == pHeader)
        return;
    FreeBlock(m_pImageBuffer);
    m_pImageBuffer = pHeader;
}

BYTE* CExtBitmap::GetScanLine(int y)
{
    const size_t nStride = static_cast<size_t>(GetRowStride(m_pImageBuffer->biWidth, m_pImageBuffer->biBitCount));
    // Rows are stored bottom first, so the index is turned round: in an image 3 rows high, y = 0
    // lies two strides into the rows and y = 2 at their start.
    return GetRows(m_pImageBuffer) + nStride * static_cast<size_t>(m_pImageBuffer->biHeight - 1 - y);
}

const BYTE* CExtBitmap::GetScanLine(int y) const
{
    // Casting const away is harmless here because the other overload only computes an address; the
    // result is const again.
    return const_cast<CExtBitmap*>(this)->GetScanLine(y);
}

bool CExtBitmap::Fail(bool bRaiseOnFailure)
{
    // The throw does not return, so callers can write "return Fail(...)" and cover both ways of
    // reporting.
    if (bRaiseOnFailure)
        AfxThrowUserException();
    return false;
}

// ---- life cycle ------------------------------------------------------------

CExtBitmap::CExtBitmap() : m_pImageBuffer(nullptr) {}

CExtBitmap::CExtBitmap(const CExtBitmap& other) : m_pImageBuffer(nullptr)
{
    // The pointer has to be null before this call, because AssignFrom starts by freeing the
    // current block. A refused copy leaves the new image empty without any report.
    AssignFrom(other, false);
}

CExtBitmap& CExtBitmap::operator=(const CExtBitmap& other)
{
    AssignFrom(other, false);
    return *this;
}

CExtBitmap::~CExtBitmap()
{
    // Derived parts are already gone at this point, so the notification inside Empty reaches this
    // class's own OnContentChanged and no override.
    CExtBitmap::Empty();
}

void CExtBitmap::Empty()
{
    FreeBlock(m_pImageBuffer);
    // The pointer is cleared before the notification, so an override that looks at the image sees
    // it empty and not a freed block.
    m_pImageBuffer = nullptr;
    OnContentChanged();
}

bool CExtBitmap::IsEmpty() const
{
    return m_pImageBuffer == nullptr;
}

void CExtBitmap::NotifyChanged()
{
    OnContentChanged();
}

void CExtBitmap::OnContentChanged() {}

bool CExtBitmap::AssignFrom(const CExtBitmap& other, bool bRaiseOnFailure)
{
    // Without this test Empty would free the very block that is about to be copied.
    if (&other == this)
        return true;
    Empty();
    if (other.IsEmpty())
        return true;
    const BITMAPINFOHEADER* pSource = other.m_pImageBuffer;
    const BlockPrefix* pPrefix = GetPrefix(pSource);
    BITMAPINFOHEADER* pHeader =
        AllocateBlock(pSource->biWidth, pSource->biHeight, pSource->biBitCount, pPrefix->m_dwRedMask,
                      pPrefix->m_dwGreenMask, pPrefix->m_dwBlueMask, pPrefix->m_dwAlphaMask, pPrefix->m_dwFlags);
    if (pHeader == nullptr)
        return Fail(bRaiseOnFailure);
    // Counts what follows the header: colour table, alignment gap and rows. For 10 x 2 pixels at
    // 24 bits that is 48 - 40 = 8 bytes plus 2 rows of 32, so 72. The header itself is left out
    // because AllocateBlock has filled it in.
    const size_t nBytes = static_cast<size_t>(GetRows(pSource) - reinterpret_cast<const BYTE*>(pSource)) -
                          sizeof(BITMAPINFOHEADER) +
                          static_cast<size_t>(GetRowStride(pSource->biWidth, pSource->biBitCount)) *
                              static_cast<size_t>(pSource->biHeight);
    std::memcpy(reinterpret_cast<BYTE*>(pHeader) + sizeof(BITMAPINFOHEADER),
                reinterpret_cast<const BYTE*>(pSource) + sizeof(BITMAPINFOHEADER), nBytes);
    AttachBlock(pHeader);
    // This is the second notification of a successful copy; Empty sent the first while the image
    // held nothing.
    NotifyChanged();
    return true;
}

// ---- properties ------------------------------------------------------------

CSize CExtBitmap::GetSize() const
{
    if (IsEmpty())
        return CSize(0, 0);
    return CSize(m_pImageBuffer->biWidth, m_pImageBuffer->biHeight);
}

int CExtBitmap::GetBitsPerPixel() const
{
    return IsEmpty() ? 0 : m_pImageBuffer->biBitCount;
}

DWORD CExtBitmap::GetAlphaMask() const
{
    return IsEmpty() ? 0 : GetPrefix(m_pImageBuffer)->m_dwAlphaMask;
}

DWORD CExtBitmap::GetImageFlags() const
{
    return IsEmpty() ? 0 : GetPrefix(m_pImageBuffer)->m_dwFlags;
}

void CExtBitmap::SetImageFlags(DWORD dwFlags)
{
    if (!IsEmpty())
        GetPrefix(m_pImageBuffer)->m_dwFlags = dwFlags;
}

bool CExtBitmap::IsPremultiplied() const
{
    return (GetImageFlags() & FLAG_PREMULTIPLIED) != 0;
}

void CExtBitmap::SetPremultipliedFlag(bool bPremultiplied)
{
    if (IsEmpty())
        return;
    DWORD& dwFlags = GetPrefix(m_pImageBuffer)->m_dwFlags;
    dwFlags = bPremultiplied ? (dwFlags | FLAG_PREMULTIPLIED) : (dwFlags & ~DWORD(FLAG_PREMULTIPLIED));
}

bool CExtBitmap::AutoPremultiply() const
{
    return true;
}

bool CExtBitmap::Is565() const
{
    // There is no check for an empty image, so a block must exist. Any 16-bit masks other than
    // these three are handled as 5-5-5 by the pixel code.
    const BlockPrefix* pPrefix = GetPrefix(m_pImageBuffer);
    return pPrefix->m_dwRedMask == 0xF800 && pPrefix->m_dwGreenMask == 0x07E0 && pPrefix->m_dwBlueMask == 0x001F;
}

const BITMAPINFO* CExtBitmap::GetPlatformInfo(BitFieldsInfo& buffer) const
{
    // The result points either into the image's block or into the caller's buffer, so both must
    // outlive its use. The image must not be empty.
    if (m_pImageBuffer->biBitCount != 16 || !Is565())
        return reinterpret_cast<const BITMAPINFO*>(m_pImageBuffer);
    buffer.header = *m_pImageBuffer;
    buffer.header.biCompression = BI_BITFIELDS;
    buffer.header.biClrUsed = 0;
    buffer.header.biClrImportant = 0;
    buffer.masks[0] = 0xF800;
    buffer.masks[1] = 0x07E0;
    buffer.masks[2] = 0x001F;
    return reinterpret_cast<const BITMAPINFO*>(&buffer);
}

// ---- pixels ----------------------------------------------------------------

RGBQUAD CExtBitmap::ReadStoredPixel(int x, int y) const
{
    const BYTE* pRow = GetScanLine(y);
    // Alpha starts at 255 and is replaced only by the 32-bit case.
    RGBQUAD px = {0, 0, 0, 255};
    switch (m_pImageBuffer->biBitCount)
    {
    case 1:
    case 4:
    case 8:
    {
        // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is byte 1 shifted right by
        // 5; at 4 bits, an even x takes the high half of the byte and an odd x the low half.
        int nIndex;
        if (m_pImageBuffer->biBitCount == 1)
            nIndex = (pRow[x / 8] >> (7 - x % 8)) & 1;
        else if (m_pImageBuffer->biBitCount == 4)
            nIndex = (x % 2 == 0) ? (pRow[x / 2] >> 4) : (pRow[x / 2] & 0x0F);
        else
            nIndex = pRow[x];
        px = GetColorTable(m_pImageBuffer)[nIndex];
        // The fourth byte of a colour table entry is not an alpha value, so it is overwritten.
        px.rgbReserved = 255;
        break;
    }
    case 16:
    {
        // The 16-bit value is put together from its low byte first, matching the order in which
        // SetPixel writes it.
        const unsigned v = pRow[x * 2] | (unsigned(pRow[x * 2 + 1]) << 8);
        if (Is565())
        {
            // Five bits are stretched to the full range, so 31 gives 255 and 16 gives 131. Red
            // needs no mask here because nothing lies above it; in the 5-5-5 branch the top bit
            // must be masked off.
            px.rgbRed = static_cast<BYTE>((v >> 11) * 255 / 31);
            px.rgbGreen = static_cast<BYTE>(((v >> 5) & 63) * 255 / 63);
        }
        else
        {
            px.rgbRed = static_cast<BYTE>(((v >> 10) & 31) * 255 / 31);
            px.rgbGreen = static_cast<BYTE>(((v >> 5) & 31) * 255 / 31);
        }
        px.rgbBlue = static_cast<BYTE>((v & 31) * 255 / 31);
        break;
    }
    case 24:
        px.rgbBlue = pRow[x * 3];
        px.rgbGreen = pRow[x * 3 + 1];
        px.rgbRed = pRow[x * 3 + 2];
        break;
    case 32:
        std::memcpy(&px, pRow + x * 4, 4);
        break;
    }
    return px;
}

bool CExtBitmap::GetPixel(int x, int y, RGBQUAD& pixel) const
{
    if (IsEmpty() || x < 0 || y < 0 || x >= m_pImageBuffer->biWidth || y >= m_pImageBuffer->biHeight)
        return false;
    const int nBitsPerPixel = m_pImageBuffer->biBitCount;
    // Images with a colour table are refused although ReadStoredPixel could read them, which keeps
    // GetPixel and SetPixel to the same depths.
    if (nBitsPerPixel != 16 && nBitsPerPixel != 24 && nBitsPerPixel != 32)
        return false;
    pixel = ReadStoredPixel(x, y);
    // A pixel with alpha 0 is returned as stored, since its straight colour cannot be recovered
    // and the division would be by zero.
    if (nBitsPerPixel == 32 && IsPremultiplied() && pixel.rgbReserved != 0)
    {
        pixel.rgbRed = Unpremultiply(pixel.rgbRed, pixel.rgbReserved);
        pixel.rgbGreen = Unpremultiply(pixel.rgbGreen, pixel.rgbReserved);
        pixel.rgbBlue = Unpremultiply(pixel.rgbBlue, pixel.rgbReserved);
    }
    return true;
}

bool CExtBitmap::SetPixel(int x, int y, const RGBQUAD& pixel, bool bRed, bool bGreen, bool bBlue, bool bAlpha)
{
    if (IsEmpty() || x < 0 || y < 0 || x >= m_pImageBuffer->biWidth || y >= m_pImageBuffer->biHeight)
        return false;
    BYTE* pRow = GetScanLine(y);
    switch (m_pImageBuffer->biBitCount)
    {
    case 16:
    {
        // The value is built from zero and not from the stored pixel. Low bits are dropped: 200 is
        // stored as 25 and reads back as 205, which is stored as 25 again.
        unsigned v = bBlue ? unsigned(pixel.rgbBlue / 8) : 0u;
        if (Is565())
        {
            v |= bRed ? unsigned(pixel.rgbRed / 8) << 11 : 0u;
            v |= bGreen ? unsigned(pixel.rgbGreen / 4) << 5 : 0u;
        }
        else
        {
            v |= bRed ? unsigned(pixel.rgbRed / 8) << 10 : 0u;
            v |= bGreen ? unsigned(pixel.rgbGreen / 8) << 5 : 0u;
        }
        pRow[x * 2] = static_cast<BYTE>(v);
        pRow[x * 2 + 1] = static_cast<BYTE>(v >> 8);
        break;
    }
    case 24:
        MergeChannels(pRow + x * 3, pixel, bRed, bGreen, bBlue, false);
        break;
    case 32:
    {
        BYTE* p = pRow + x * 4;
        if (!IsPremultiplied())
        {
            MergeChannels(p, pixel, bRed, bGreen, bBlue, bAlpha);
            break;
        }
        // The channels that stay are taken back to straight form, so that
        // the whole pixel is premultiplied once by its (new) alpha.
        RGBQUAD px;
        // The qualified call skips any override and cannot fail here, as position and depth are
        // already checked. Example: a stored blue of 64 at alpha 128 becomes 127; setting only
        // alpha to 255 then stores 127.
        CExtBitmap::GetPixel(x, y, px);
        BYTE straight[4] = {px.rgbBlue, px.rgbGreen, px.rgbRed, px.rgbReserved};
        MergeChannels(straight, pixel, bRed, bGreen, bBlue, bAlpha);
        p[0] = Premultiply(straight[0], straight[3]);
        p[1] = Premultiply(straight[1], straight[3]);
        p[2] = Premultiply(straight[2], straight[3]);
        p[3] = straight[3];
        break;
    }
    default:
        return false;
    }
    OnContentChanged();
    return true;
}

COLORREF CExtBitmap::GetPixelColor(int x, int y, BYTE* pAlpha) const
{
    RGBQUAD px;
    // On failure pAlpha is left untouched, so the caller must test the returned colour before
    // using it.
    if (!GetPixel(x, y, px))
        return COLORREF(-1);
    if (pAlpha != nullptr)
        *pAlpha = px.rgbReserved;
    return RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
}

bool CExtBitmap::SetPixelColor(int x, int y, COLORREF clr, int nAlpha)
{
    const bool bColor = clr != COLORREF(-1);
    const bool bAlpha = nAlpha >= 0;
    if (!bColor && !bAlpha)
        return false;
    RGBQUAD px;
    px.rgbRed = GetRValue(clr);
    px.rgbGreen = GetGValue(clr);
    px.rgbBlue = GetBValue(clr);
    // A negative alpha turns into a meaningless byte here, but bAlpha is then false and SetPixel
    // does not write it. The same goes for the channels of COLORREF(-1).
    px.rgbReserved = static_cast<BYTE>(std::min(nAlpha, 255));
    return SetPixel(x, y, px, bColor, bColor, bColor, bAlpha);
}

void CExtBitmap::PremultiplyAlpha(bool bPremultiply)
{
    // The premultiplied flag is not consulted, so calling this twice in the same direction scales
    // the colours twice. Callers must know which form the pixels are in.
    if (IsEmpty() || m_pImageBuffer->biBitCount != 32)
        return;
    const int nWidth = m_pImageBuffer->biWidth;
    for (int y = 0; y < m_pImageBuffer->biHeight; ++y)
    {
        BYTE* p = GetScanLine(y);
        if (bPremultiply)
        {
            // The row is converted in place, with the same pointer given for input and output.
            ExtPremultiplyRow(p, p, nWidth);
            continue;
        }
        for (int x = 0; x < nWidth; ++x, p += 4)
        {
            const BYTE a = p[3];
            // Fully transparent pixels keep their stored bytes, which also avoids dividing by
            // zero.
            if (a != 0)
            {
                p[0] = Unpremultiply(p[0], a);
                p[1] = Unpremultiply(p[1], a);
                p[2] = Unpremultiply(p[2], a);
            }
        }
    }
    OnContentChanged();
}

// ---- conversion and copies -------------------------------------------------

bool CExtBitmap::ConvertTo32Bpp(bool bRaiseOnFailure)
{
    if (IsEmpty())
        return Fail(bRaiseOnFailure);
    BlockPrefix* pPrefix = GetPrefix(m_pImageBuffer);
    if (m_pImageBuffer->biBitCount == 32)
    {
        // A 32-bit image keeps its pixels: only the mask changes, so the alpha bytes already
        // stored start to count. Nothing is notified when the mask was already set.
        if (pPrefix->m_dwRedMask == MASK_RED && pPrefix->m_dwGreenMask == MASK_GREEN &&
            pPrefix->m_dwBlueMask == MASK_BLUE && pPrefix->m_dwAlphaMask != MASK_ALPHA)
        {
            pPrefix->m_dwAlphaMask = MASK_ALPHA;
            OnContentChanged();
        }
        return true;
    }
    const int nWidth = m_pImageBuffer->biWidth;
    const int nHeight = m_pImageBuffer->biHeight;
    BITMAPINFOHEADER* pHeader = AllocateBlock(nWidth, nHeight, 32, MASK_RED, MASK_GREEN, MASK_BLUE, MASK_ALPHA, 0);
    if (pHeader == nullptr)
    {
        // A size that fits at a low depth can be refused at 32 bits: 30000 x 30000 takes about 113
        // MB at 1 bit but 3.6 GB at 32. The image is then lost, not kept in its old form.
        Empty();
        return Fail(bRaiseOnFailure);
    }
    const size_t nStride = static_cast<size_t>(GetRowStride(nWidth, 32));
    BYTE* pRows = GetRows(pHeader);
    for (int y = 0; y < nHeight; ++y)
    {
        BYTE* pOut = pRows + nStride * static_cast<size_t>(nHeight - 1 - y);
        for (int x = 0; x < nWidth; ++x, pOut += 4)
        {
            // Reads still go to the old block while the new one is being filled, so AttachBlock,
            // which frees the old one, must wait until the loop is done.
            RGBQUAD px = ReadStoredPixel(x, y);
            px.rgbReserved = 255;
            std::memcpy(pOut, &px, 4);
        }
    }
    AttachBlock(pHeader);
    OnContentChanged();
    return true;
}

bool CExtBitmap::FromBitmapPart(const CExtBitmap& source, const RECT* pRect, bool bRaiseOnFailure)
{
    if (&source == this)
    {
        // The Empty call below would destroy the source, so the work is repeated from a temporary
        // copy, which takes the normal path.
        const CExtBitmap copy(source);
        return FromBitmapPart(copy, pRect, bRaiseOnFailure);
    }
    Empty();
    if (source.IsEmpty())
        return Fail(bRaiseOnFailure);
    const CSize size = source.GetSize();
    // This path keeps depth, masks and flag word, so the result may have a colour table or be
    // premultiplied. Callers that need 32-bit straight pixels must still convert it.
    if (pRect == nullptr ||
        (pRect->left == 0 && pRect->top == 0 && pRect->right == size.cx && pRect->bottom == size.cy))
        return AssignFrom(source, bRaiseOnFailure);
    const RECT rc = *pRect;
    if (rc.left < 0 || rc.top < 0 || rc.right > size.cx || rc.bottom > size.cy || rc.right <= rc.left ||
        rc.bottom <= rc.top)
        return Fail(bRaiseOnFailure);

    // A 32-bit source with the usual colour masks is cut as it is; any other
    // is converted first (a caller cutting many parts converts it once).
    const BlockPrefix* pSourcePrefix = GetPrefix(source.m_pImageBuffer);
    const bool bDirect = source.m_pImageBuffer->biBitCount == 32 && pSourcePrefix->m_dwRedMask == MASK_RED &&
                         pSourcePrefix->m_dwGreenMask == MASK_GREEN && pSourcePrefix->m_dwBlueMask == MASK_BLUE;
    CExtBitmap converted;
    // The conversion works on a private copy, so the source stays as it is. If either step fails,
    // this image remains empty.
    if (!bDirect && (!converted.AssignFrom(source, bRaiseOnFailure) || !converted.ConvertTo32Bpp(bRaiseOnFailure)))
        return false;
    const CExtBitmap& whole = bDirect ? source : converted;
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    // The flag word starts at 0 because the loop below leaves the pixels straight, whatever form
    // the source had.
    BITMAPINFOHEADER* pHeader = AllocateBlock(nWidth, nHeight, 32, MASK_RED, MASK_GREEN, MASK_BLUE, MASK_ALPHA, 0);
    if (pHeader == nullptr)
        return Fail(bRaiseOnFailure);
    // The block is attached before it is filled because GetScanLine works on the current block.
    AttachBlock(pHeader);
    const bool bPremultiplied = whole.IsPremultiplied();
    for (int y = 0; y < nHeight; ++y)
    {
        // Both images number rows from the top here, so the bottom-up storage of blocks with
        // different heights needs no further care. The left edge is skipped at 4 bytes per pixel.
        const BYTE* pIn = whole.GetScanLine(rc.top + y) + rc.left * 4;
        BYTE* pOut = GetScanLine(y);
        std::memcpy(pOut, pIn, static_cast<size_t>(nWidth) * 4);
        if (!bPremultiplied)
            continue;
        for (int x = 0; x < nWidth; ++x, pOut += 4)
        {
            // Pixels with alpha 0 stay exactly as copied.
            if (pOut[3] != 0)
            {
                pOut[0] = Unpremultiply(pOut[0], pOut[3]);
                pOut[1] = Unpremultiply(pOut[1], pOut[3]);
                pOut[2] = Unpremultiply(pOut[2], pOut[3]);
            }
        }
    }
    NotifyChanged();
    return true;
}
