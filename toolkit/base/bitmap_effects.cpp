// CExtBitmap: colour effects, fills and gradients, flips and rotation, and
// window regions cut out of images.
#include "toolkit/base/bitmap.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/base/pm_bridge.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The stored value of pixel x of a row: the colour index below 16 bits, the
// 16-bit word, or the 3 or 4 bytes.
DWORD ReadRaw(const BYTE* pRow, int x, int nBitsPerPixel)
{
    switch (nBitsPerPixel)
    {
    case 1:
        // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1, as 7 - 10 % 8 = 5.
        return (pRow[x / 8] >> (7 - x % 8)) & 1u;
    case 4:
        return (x % 2 == 0) ? DWORD(pRow[x / 2] >> 4) : DWORD(pRow[x / 2] & 0x0F);
    case 8:
        return pRow[x];
    case 16:
        return DWORD(pRow[x * 2]) | (DWORD(pRow[x * 2 + 1]) << 8);
    case 24:
    {
        const BYTE* p = pRow + x * 3;
        return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16);
    }
    default:
    {
        DWORD v;
        std::memcpy(&v, pRow + x * 4, 4);
        return v;
    }
    }
}

// Counterpart of ReadRaw: what one reads at a depth the other stores unchanged. Below 8 bits the
// neighbours in the same byte are kept, so pixels can be written in any order; bits of v beyond
// the depth are dropped.
void WriteRaw(BYTE* pRow, int x, int nBitsPerPixel, DWORD v)
{
    switch (nBitsPerPixel)
    {
    case 1:
    {
        const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
        pRow[x / 8] = static_cast<BYTE>((v & 1u) != 0 ? (pRow[x / 8] | bit) : (pRow[x / 8] & ~bit));
        break;
    }
    case 4:
        pRow[x / 2] = static_cast<BYTE>((x % 2 == 0) ? ((pRow[x / 2] & 0x0F) | ((v & 0x0F) << 4))
                                                     : ((pRow[x / 2] & 0xF0) | (v & 0x0F)));
        break;
    case 8:
        pRow[x] = static_cast<BYTE>(v);
        break;
    case 16:
        pRow[x * 2] = static_cast<BYTE>(v);
        pRow[x * 2 + 1] = static_cast<BYTE>(v >> 8);
        break;
    case 24:
        pRow[x * 3] = static_cast<BYTE>(v);
        pRow[x * 3 + 1] = static_cast<BYTE>(v >> 8);
        pRow[x * 3 + 2] = static_cast<BYTE>(v >> 16);
        break;
    default:
        std::memcpy(pRow + x * 4, &v, 4);
        break;
    }
}

// Whether each channel of the pixel lies in c..min(255, c + t).
inline bool InColorRange(const RGBQUAD& px, COLORREF clr, COLORREF clrTolerance)
{
    // The tolerance reaches upwards only: 100 with tolerance 20 accepts 100 to 120 but not 99, and
    // 250 with 20 stops at 255.
    const auto in = [](int v, int c, int t) { return c <= v && v <= std::min(255, c + t); };
    return in(px.rgbRed, GetRValue(clr), GetRValue(clrTolerance)) &&
           in(px.rgbGreen, GetGValue(clr), GetGValue(clrTolerance)) &&
           in(px.rgbBlue, GetBValue(clr), GetBValue(clrTolerance));
}

inline RGBQUAD QuadOf(COLORREF clr, BYTE nAlpha)
{
    // Set field by field, because a COLORREF holds red in its lowest byte while an RGBQUAD starts
    // with blue; copying the value whole would swap the two.
    RGBQUAD q;
    q.rgbRed = GetRValue(clr);
    q.rgbGreen = GetGValue(clr);
    q.rgbBlue = GetBValue(clr);
    q.rgbReserved = nAlpha;
    return q;
}

// Rectangles gathered for ExtCreateRegion, made into regions in batches that
// are OR-combined into one.
class RegionBuilder
{
public:
    // nBatch rectangles make one region; the buffer grows by nUnit.
    RegionBuilder(int nBatch, int nUnit) : m_nBatch(std::max(1, nBatch)), m_nUnit(std::max(1, nUnit)) {}
    ~RegionBuilder()
    {
        if (m_hRegion != nullptr)
            ::DeleteObject(m_hRegion);
    }
    RegionBuilder(const RegionBuilder&) = delete;
    RegionBuilder& operator=(const RegionBuilder&) = delete;

    // Rectangles wait in m_rects until a batch is full. With a batch of 2000, 4500 rectangles
    // become two regions here and a third one of 500 in Finish.
    void Add(LONG left, LONG top, LONG right, LONG bottom)
    {
        if (m_rects.size() == m_rects.capacity())
            m_rects.reserve(m_rects.capacity() + static_cast<size_t>(m_nUnit));
        RECT rc = {left, top, right, bottom};
        m_rects.push_back(rc);
        if (static_cast<int>(m_rects.size()) >= m_nBatch)
            MakeBatch();
    }
    // The batch's rectangles mirrored inside a width before it is made.
    void SetMirrorWidth(LONG nWidth) { m_nMirrorWidth = nWidth; }
    // Makes the last batch (also an empty one) and hands the region over;
    // nullptr when the platform refused one.
    HRGN Finish()
    {
        // After this the builder no longer owns the region, so its destructor leaves it alone and
        // the caller has to delete it. One refused batch spoils the whole: the region would lack
        // some rectangles, so what was gathered is deleted.
        MakeBatch();
        HRGN hRegion = m_bFailed ? nullptr : m_hRegion;
        if (m_bFailed && m_hRegion != nullptr)
            ::DeleteObject(m_hRegion);
        m_hRegion = nullptr;
        return hRegion;
    }
    // Both parts are needed: m_rects is cleared after each batch, while m_nTotal counts only the
    // rectangles already handed to the platform.
    bool IsEmpty() const { return m_nTotal == 0 && m_rects.empty(); }

private:
    // Turns the waiting rectangles into one region and merges it into m_hRegion. The mirroring
    // happens here and not in Add, so the width has to be set before the first batch fills up.
    void MakeBatch()
    {
        if (m_nMirrorWidth >= 0)
        {
            for (RECT& rc : m_rects)
            {
                // Mirroring swaps the edges, so the new left is worked out before rc.right is
                // overwritten: in a width of 100, 10..30 becomes 70..90.
                const LONG nLeft = m_nMirrorWidth - rc.right;
                rc.right = m_nMirrorWidth - rc.left;
                rc.left = nLeft;
            }
        }
        RGNDATAHEADER header = {};
        header.dwSize = sizeof(RGNDATAHEADER);
        header.iType = RDH_RECTANGLES;
        header.nCount = static_cast<DWORD>(m_rects.size());
        header.nRgnSize = 0;
        header.rcBound.left = header.rcBound.top = 0x7FFFFFFF;
        header.rcBound.right = header.rcBound.bottom = 0;
        for (const RECT& rc : m_rects)
        {
            header.rcBound.left = std::min(header.rcBound.left, rc.left);
            header.rcBound.top = std::min(header.rcBound.top, rc.top);
            header.rcBound.right = std::max(header.rcBound.right, rc.right);
            header.rcBound.bottom = std::max(header.rcBound.bottom, rc.bottom);
        }
        // ExtCreateRegion takes one block, the header followed directly by the rectangles: three
        // of them make 32 + 3 * 16 = 80 bytes.
        std::vector<BYTE> data(sizeof header + m_rects.size() * sizeof(RECT));
        std::memcpy(data.data(), &header, sizeof header);
        if (!m_rects.empty())
            std::memcpy(data.data() + sizeof header, m_rects.data(), m_rects.size() * sizeof(RECT));
        HRGN hBatch =
            ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
        m_nTotal += m_rects.size();
        m_rects.clear();
        if (hBatch == nullptr)
        {
            m_bFailed = true;
            return;
        }
        if (m_hRegion == nullptr)
        {
            m_hRegion = hBatch;
            return;
        }
        ::CombineRgn(m_hRegion, m_hRegion, hBatch, RGN_OR);
        ::DeleteObject(hBatch);
    }

    int m_nBatch;
    int m_nUnit;
    LONG m_nMirrorWidth = -1;
    std::vector<RECT> m_rects;
    size_t m_nTotal = 0;
    HRGN m_hRegion = nullptr;
    bool m_bFailed = false;
};

// The colour-key region's allocation unit and batch size: fixed the first
// time a region is made (Windows NT 4 takes single rectangles).
void GetRegionBatchSizes(int& nBatch, int& nUnit)
{
    static int s_nUnit = 0;
    static int s_nBatch = 0;
    // s_nUnit doubles as the mark that the sizes are settled, which works because both of its
    // possible values are above 0.
    if (s_nUnit == 0)
    {
        const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
        const bool bNT4 = pHolder != nullptr && pHolder->m_bOsNT4;
        s_nUnit = bNT4 ? 1 : 200;
        s_nBatch = bNT4 ? 1 : 2000;
    }
    nBatch = s_nBatch;
    nUnit = s_nUnit;
}

} // namespace

// ---- helpers ---------------------------------------------------------------

bool CExtBitmap::ClipRect(const RECT* pRect, RECT& rc) const
{
    // Right and bottom lie outside the area, so callers loop with <. In a 100x50 image
    // (-10,20)-(30,80) becomes (0,20)-(30,50). An empty image or no overlap gives false, which the
    // callers treat as their own failure; a null pRect means the whole image.
    if (IsEmpty())
        return false;
    const CSize size = GetSize();
    if (pRect == nullptr)
    {
        ::SetRect(&rc, 0, 0, size.cx, size.cy);
        return true;
    }
    rc.left = std::max(pRect->left, LONG(0));
    rc.top = std::max(pRect->top, LONG(0));
    rc.right = std::min(pRect->right, LONG(size.cx));
    rc.bottom = std::min(pRect->bottom, LONG(size.cy));
    return rc.left < rc.right && rc.top < rc.bottom;
}

COLORREF CExtBitmap::InvertColor(COLORREF clr)
{
    return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
}

// ---- pixel effects ---------------------------------------------------------

bool CExtBitmap::AdjustAlpha(double dFactor, const RECT* pRect)
{
    RECT rc;
    if (GetBitsPerPixel() < 15 || !ClipRect(pRect, rc))
        return false;
    // Nothing to change: returns before the pixels are converted and without a change notice.
    if (dFactor == 0.0)
        return true;
    // Alpha is about to change on its own, which only works while the colours do not depend on it;
    // premultiplied colours would no longer match the new alpha.
    MakeStraight();
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
        {
            RGBQUAD px;
            if (!GetPixel(x, y, px) || px.rgbReserved == 0)
                continue;
            double e = px.rgbReserved / 255.0;
            // A positive factor moves alpha by that share of the way to opaque, a negative one
            // takes that share off: from 128, +0.5 gives 191 and -0.5 gives 64. For factors beyond
            // 1 or -1 the clamp below holds the result at 255 or 0.
            if (dFactor > 0.0)
                e += (1.0 - e) * dFactor;
            else
                e *= 1.0 + dFactor;
            e = std::min(1.0, std::max(0.0, e));
            // The integer part of e * 255; the small allowance keeps products
            // such as 0.5 * a exact where the division by 255 rounded down.
            const BYTE nAlpha = static_cast<BYTE>(e * 255.0 + 1e-9);
            if (nAlpha == px.rgbReserved)
                continue;
            px.rgbReserved = nAlpha;
            SetPixel(x, y, px);
        }
    }
    OnContentChanged();
    return true;
}

bool CExtBitmap::AdjustHLS(COLORREF clrRange, COLORREF clrTolerance, double dHue, double dLightness, double dSaturation,
                           const RECT* pRect)
{
    RECT rc;
    if (GetBitsPerPixel() < 15 || !ClipRect(pRect, rc))
        return false;
    if (dHue == 0.0 && dLightness == 0.0 && dSaturation == 0.0)
        return true;
    MakeStraight();
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
        {
            RGBQUAD px;
            // clrRange names the colours to leave alone: pixels inside it are skipped, and
            // COLORREF(-1) protects none.
            if (!GetPixel(x, y, px) || (clrRange != COLORREF(-1) && InColorRange(px, clrRange, clrTolerance)))
                continue;
            const COLORREF clr = AdjustColorHLS(RGB(px.rgbRed, px.rgbGreen, px.rgbBlue), dHue, dLightness, dSaturation);
            // The flags let red, green and blue through and leave the stored alpha as it is.
            SetPixel(x, y, QuadOf(clr, px.rgbReserved), true, true, true, false);
        }
    }
    OnContentChanged();
    return true;
}

bool CExtBitmap::MakeGrayscale(COLORREF clrTint, const RECT* pRect)
{
    RECT rc;
    if (GetBitsPerPixel() < 15 || !ClipRect(pRect, rc))
        return false;
    double dTintHue = 0.0, dTintSaturation = 0.0;
    // The tint gives only hue and saturation; its own lightness is not used. RGBtoHLS takes its
    // outputs as hue, saturation, lightness, while HLStoRGB wants hue, lightness, saturation, so
    // mind the order when changing either call.
    if (clrTint != COLORREF(-1))
        RGBtoHLS(clrTint, &dTintHue, &dTintSaturation, nullptr);
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
        {
            RGBQUAD px;
            if (!GetPixel(x, y, px))
                continue;
            // 0.30 red + 0.59 green + 0.11 blue, truncated, in integers so
            // that white stays 255.
            const int nGrey = std::min(255, (30 * px.rgbRed + 59 * px.rgbGreen + 11 * px.rgbBlue) / 100);
            COLORREF clr = RGB(nGrey, nGrey, nGrey);
            if (clrTint != COLORREF(-1))
                clr = HLStoRGB(dTintHue, nGrey / 255.0, dTintSaturation);
            SetPixel(x, y, QuadOf(clr, px.rgbReserved), true, true, true, false);
        }
    }
    OnContentChanged();
    return true;
}

// Gives pixels the tint's hue and saturation but keeps their own lightness, so the shading
// survives. Unlike MakeGrayscale it goes by the HLS lightness and not by the weighted grey. Pixels
// equal to clrKey are left out; COLORREF(-1) means no key.
bool CExtBitmap::Colorize(COLORREF clrKey, COLORREF clrTint, const RECT* pRect)
{
    RECT rc;
    if (GetBitsPerPixel() < 15 || !ClipRect(pRect, rc))
        return false;
    MakeStraight();
    double dTintHue = 0.0, dTintSaturation = 0.0;
    RGBtoHLS(clrTint, &dTintHue, &dTintSaturation, nullptr);
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
        {
            RGBQUAD px;
            if (!GetPixel(x, y, px))
                continue;
            const COLORREF clr = RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
            if (clrKey != COLORREF(-1) && clr == clrKey)
                continue;
            double dLightness = 0.0;
            RGBtoHLS(clr, nullptr, nullptr, &dLightness);
            SetPixel(x, y, QuadOf(HLStoRGB(dTintHue, dLightness, dTintSaturation), px.rgbReserved), true, true, true,
                     false);
        }
    }
    OnContentChanged();
    return true;
}

bool CExtBitmap::ReplaceColorRange(COLORREF clrRange, COLORREF clrTolerance, BYTE nAlpha, const RECT* pRect)
{
    RECT rc;
    if (GetBitsPerPixel() != 32 || !ClipRect(pRect, rc))
        return false;
    MakeStraight();
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
        {
            RGBQUAD px;
            // The 0 given to QuadOf is not stored: the flags let only alpha through, and the pixel
            // keeps its colour.
            if (GetPixel(x, y, px) && InColorRange(px, clrRange, clrTolerance))
                SetPixel(x, y, QuadOf(0, nAlpha), false, false, false, true);
        }
    }
    OnContentChanged();
    return true;
}

bool CExtBitmap::RemapKeyColorsInRect(const RECT& rcArea, BYTE nAlpha, COLORREF clrTransparent, COLORREF clrOpaque)
{
    RECT rc;
    if (GetBitsPerPixel() != 32 || !ClipRect(&rcArea, rc))
        return false;
    MakeStraight();
    // Without either key each pixel in the area simply gets nAlpha, and the colours need not be
    // read. With keys, clrTransparent is tested first, so it wins when both are the same colour;
    // pixels that match neither get nAlpha.
    const bool bAll = clrTransparent == COLORREF(-1) && clrOpaque == COLORREF(-1);
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
        {
            BYTE nNew = nAlpha;
            if (!bAll)
            {
                const COLORREF clr = GetPixelColor(x, y);
                if (clr == clrTransparent)
                    nNew = 0;
                else if (clr == clrOpaque)
                    nNew = 255;
            }
            SetPixel(x, y, QuadOf(0, nNew), false, false, false, true);
        }
    }
    OnContentChanged();
    return true;
}

bool CExtBitmap::RemapKeyColorsInBorder(const RECT& R, const RECT& B, BYTE nAlpha, COLORREF clrTransparent,
                                        COLORREF clrOpaque)
{
    if (GetBitsPerPixel() != 32)
        return false;
    // B holds border widths, not edges. Top and bottom run the full width and the sides fill the
    // rows between, so the corners are handled once: for (0,0)-(100,50) and widths of 5 the sides
    // cover rows 5 to 44.
    const RECT strips[4] = {
        {R.left, R.top, R.right, R.top + B.top},
        {R.left, R.bottom - B.bottom, R.right, R.bottom},
        {R.left, R.top + B.top, R.left + B.left, R.bottom - B.bottom},
        {R.right - B.right, R.top + B.top, R.right, R.bottom - B.bottom},
    };
    bool bAny = false;
    // The call stands before || bAny, so each strip is processed even after one has succeeded; the
    // other way round, the first success would stop the rest. The result is true if at least one
    // strip could be remapped.
    for (const RECT& rc : strips)
        bAny = RemapKeyColorsInRect(rc, nAlpha, clrTransparent, clrOpaque) || bAny;
    return bAny;
}

// ---- fills -----------------------------------------------------------------

bool CExtBitmap::FillRect(COLORREF clr, const RECT& rcArea, BYTE nAlpha)
{
    RECT rc;
    if (GetBitsPerPixel() < 15 || !ClipRect(&rcArea, rc))
        return false;
    const RGBQUAD px = QuadOf(clr, nAlpha);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            SetPixel(x, y, px);
    OnContentChanged();
    return true;
}

bool CExtBitmap::FillGradient(COLORREF clrStart, COLORREF clrEnd, bool bVertical, const RECT& rcArea, UINT nBands,
                              BYTE nStartAlpha, BYTE nEndAlpha)
{
    RECT rc;
    if (nBands == 0 || GetBitsPerPixel() < 15 || !ClipRect(&rcArea, rc))
        return false;
    // Measured after clipping, so the gradient runs over the part of rcArea inside the image, not
    // over the whole area asked for.
    const int nExtent = bVertical ? rc.bottom - rc.top : rc.right - rc.left;
    // No more bands than pixels, since further ones would have no room. N is at least 1, because
    // nBands and the clipped extent are, and this keeps the divisions by N valid.
    const int N = static_cast<int>(std::min<UINT>(std::min<UINT>(nBands, 256), static_cast<UINT>(nExtent)));
    // k stays below N, so the first band has the start value and the last stops one step short of
    // the end: 0 to 200 in 4 bands gives 0, 50, 100 and 150.
    const auto mix = [N](int a, int b, int k) { return (a * (N - k) + b * k) / N; };
    int nEdge = bVertical ? rc.bottom : rc.left; // where the next band starts
    for (int k = 0; k < N; ++k)
    {
        const COLORREF clr =
            RGB(mix(GetRValue(clrStart), GetRValue(clrEnd), k), mix(GetGValue(clrStart), GetGValue(clrEnd), k),
                mix(GetBValue(clrStart), GetBValue(clrEnd), k));
        const BYTE nAlpha = static_cast<BYTE>(mix(nStartAlpha, nEndAlpha, k));
        RECT rcBand = rc;
        if (bVertical)
        {
            // From the bottom up.
            rcBand.bottom = nEdge;
            // MulDiv forms the product in 64 bits and rounds the quotient. Each band starts at
            // nEdge, where the one before ended, so there is no gap or overlap, and the last is
            // set to the rectangle's edge whatever the rounding did. Four bands over rows 0 to 3
            // get the tops 3, 2, 1 and 0.
            rcBand.top = (k == N - 1) ? rc.top : rc.bottom - ::MulDiv(k, nExtent, N) - 1;
            nEdge = rcBand.top;
        }
        else
        {
            rcBand.left = nEdge;
            rcBand.right = (k == N - 1) ? rc.right : rc.left + 1 + ::MulDiv(k, nExtent, N);
            nEdge = rcBand.right;
        }
        if (rcBand.left < rcBand.right && rcBand.top < rcBand.bottom)
            FillRect(clr, rcBand, nAlpha);
    }
    OnContentChanged();
    return true;
}

bool CExtBitmap::CreateFilled(COLORREF clr, const SIZE& size, BYTE nAlpha, bool bRaiseOnFailure)
{
    // The old image is dropped before the size is checked, so a failure leaves the bitmap empty
    // and not as it was.
    Empty();
    if (size.cx < 1 || size.cy < 1)
        return Fail(bRaiseOnFailure);
    BITMAPINFOHEADER* pHeader = AllocateBlock(size.cx, size.cy, 32, MASK_RED, MASK_GREEN, MASK_BLUE, MASK_ALPHA, 0);
    if (pHeader == nullptr)
        return Fail(bRaiseOnFailure);
    AttachBlock(pHeader);
    const RECT rc = {0, 0, size.cx, size.cy};
    FillRect(clr, rc, nAlpha);
    NotifyChanged();
    return true;
}

bool CExtBitmap::CreateGradient(COLORREF clrStart, COLORREF clrEnd, bool bVertical, const SIZE& size, UINT nBands,
                                BYTE nStartAlpha, BYTE nEndAlpha, bool bRaiseOnFailure)
{
    Empty();
    if (size.cx < 1 || size.cy < 1 || nBands == 0)
        return Fail(bRaiseOnFailure);
    BITMAPINFOHEADER* pHeader = AllocateBlock(size.cx, size.cy, 32, MASK_RED, MASK_GREEN, MASK_BLUE, MASK_ALPHA, 0);
    if (pHeader == nullptr)
        return Fail(bRaiseOnFailure);
    AttachBlock(pHeader);
    const RECT rc = {0, 0, size.cx, size.cy};
    FillGradient(clrStart, clrEnd, bVertical, rc, std::min<UINT>(nBands, 256), nStartAlpha, nEndAlpha);
    NotifyChanged();
    return true;
}

// ---- geometry --------------------------------------------------------------

bool CExtBitmap::Flip(bool bHorizontally, bool bVertically, const RECT* pRect)
{
    RECT rc;
    if ((!bHorizontally && !bVertically) || !ClipRect(pRect, rc))
        return false;
    // The stored values move as they are: exact at every depth, also for
    // indexed and premultiplied pixels.
    const int nBitsPerPixel = GetBitsPerPixel();
    if (bHorizontally)
    {
        // Half the width is enough, since each step swaps a pair: of five columns, 0 changes with
        // 4 and 1 with 3, while 2 stays. Going the full width would swap the pairs back.
        const int nHalf = (rc.right - rc.left) / 2;
        for (int y = rc.top; y < rc.bottom; ++y)
        {
            BYTE* pRow = GetScanLine(y);
            for (int k = 0; k < nHalf; ++k)
            {
                const int a = rc.left + k;
                const int b = rc.right - 1 - k;
                const DWORD va = ReadRaw(pRow, a, nBitsPerPixel);
                WriteRaw(pRow, a, nBitsPerPixel, ReadRaw(pRow, b, nBitsPerPixel));
                WriteRaw(pRow, b, nBitsPerPixel, va);
            }
        }
    }
    if (bVertically)
    {
        const int nHalf = (rc.bottom - rc.top) / 2;
        for (int k = 0; k < nHalf; ++k)
        {
            BYTE* pA = GetScanLine(rc.top + k);
            BYTE* pB = GetScanLine(rc.bottom - 1 - k);
            // Swapped pixel by pixel and not as whole rows, because the area may cover only part
            // of a row, and below 8 bits a pixel can share its byte with a neighbour outside the
            // area.
            for (int x = rc.left; x < rc.right; ++x)
            {
                const DWORD va = ReadRaw(pA, x, nBitsPerPixel);
                WriteRaw(pA, x, nBitsPerPixel, ReadRaw(pB, x, nBitsPerPixel));
                WriteRaw(pB, x, nBitsPerPixel, va);
            }
        }
    }
    OnContentChanged();
    return true;
}

bool CExtBitmap::FlipHorizontal(const RECT* pRect)
{
    return Flip(true, false, pRect);
}

bool CExtBitmap::FlipVertical(const RECT* pRect)
{
    return Flip(false, true, pRect);
}

bool CExtBitmap::AssignRotated(const CExtBitmap& source, int nAngle, int nFrameCount, int nFrameWidth, int nFrameHeight,
                               bool bSourceFramesSideBySide, bool bResultFramesSideBySide)
{
    if (&source == this)
    {
        // Empty() below would throw away the source as well, so a bitmap rotated onto itself works
        // from a copy. The copy has another address, so the call goes no deeper than once.
        const CExtBitmap copy(source);
        return AssignRotated(copy, nAngle, nFrameCount, nFrameWidth, nFrameHeight, bSourceFramesSideBySide,
                             bResultFramesSideBySide);
    }
    if (source.GetBitsPerPixel() < 15 || nFrameCount < 1 || nFrameWidth < 1 || nFrameHeight < 1)
        return false;
    if (nAngle != 0 && nAngle != 90 && nAngle != 180 && nAngle != 270 && nAngle != 360)
        return false;
    // The depth, frame sizes and angle are checked before this, so a bad argument there leaves the
    // bitmap as it was, while the failures below leave it empty.
    Empty();
    const bool bTurned = nAngle == 90 || nAngle == 270;
    const int rw = bTurned ? nFrameHeight : nFrameWidth;
    const int rh = bTurned ? nFrameWidth : nFrameHeight;
    // Multiplied in 64 bits, because the frames laid in one line can exceed the largest int, which
    // is refused below.
    const long long nTotal = static_cast<long long>(nFrameCount) * (bResultFramesSideBySide ? rw : rh);
    if (nTotal > 0x7FFFFFFF)
        return false;
    const BITMAPINFOHEADER* pSource = source.m_pImageBuffer;
    const BlockPrefix* pPrefix = GetPrefix(pSource);
    const int nBitsPerPixel = pSource->biBitCount;
    // Same depth, masks and flags as the source: the stored values are moved without conversion
    // and mean the same only under the same layout.
    BITMAPINFOHEADER* pHeader =
        AllocateBlock(bResultFramesSideBySide ? static_cast<int>(nTotal) : rw,
                      bResultFramesSideBySide ? rh : static_cast<int>(nTotal), nBitsPerPixel, pPrefix->m_dwRedMask,
                      pPrefix->m_dwGreenMask, pPrefix->m_dwBlueMask, pPrefix->m_dwAlphaMask, pPrefix->m_dwFlags);
    if (pHeader == nullptr)
        return false;
    AttachBlock(pHeader);
    const CSize sizeSource = source.GetSize();
    for (int k = 0; k < nFrameCount; ++k)
    {
        const int sx0 = bSourceFramesSideBySide ? k * nFrameWidth : 0;
        const int sy0 = bSourceFramesSideBySide ? 0 : k * nFrameHeight;
        const int dx0 = bResultFramesSideBySide ? k * rw : 0;
        const int dy0 = bResultFramesSideBySide ? 0 : k * rh;
        for (int y = 0; y < nFrameHeight; ++y)
        {
            const int sy = sy0 + y;
            // A source smaller than its frames add up to is read only as far as it goes; the rest
            // of the result stays as AllocateBlock left it.
            if (sy >= sizeSource.cy)
                break;
            const BYTE* pIn = source.GetScanLine(sy);
            for (int x = 0; x < nFrameWidth; ++x)
            {
                const int sx = sx0 + x;
                if (sx >= sizeSource.cx)
                    break;
                int tx = x, ty = y;
                // Turns clockwise. A 3x2 frame at 90 becomes 2x3: (0,0) goes to (1,0), the top
                // right, and (2,1) to (0,2). At 270 the same pixels go to (0,2) and (1,0). 0 and
                // 360 keep x and y.
                switch (nAngle)
                {
                case 90:
                    tx = rw - 1 - y;
                    ty = x;
                    break;
                case 180:
                    tx = rw - 1 - x;
                    ty = rh - 1 - y;
                    break;
                case 270:
                    tx = y;
                    ty = rh - 1 - x;
                    break;
                default:
                    break;
                }
                WriteRaw(GetScanLine(dy0 + ty), dx0 + tx, nBitsPerPixel, ReadRaw(pIn, sx, nBitsPerPixel));
            }
        }
    }
    NotifyChanged();
    return true;
}

// ---- regions ---------------------------------------------------------------

HRGN CExtBitmap::CreateRegionByColorKey(bool bMirror, DWORD dwKey, DWORD dwTolerance) const
{
    if (IsEmpty())
        return nullptr;
    if (GetBitsPerPixel() != 32)
    {
        CExtBitmap copy(*this);
        if (!copy.ConvertTo32Bpp())
            return nullptr;
        return copy.CreateRegionByColorKey(bMirror, dwKey, dwTolerance);
    }
    // Byte 0 of a pixel (blue) against the key's lowest byte, and so on.
    BYTE lo[3], hi[3];
    for (int i = 0; i < 3; ++i)
    {
        // The key is laid out like the pixel, with blue lowest, whereas a COLORREF has red there.
        // The tolerance reaches upwards only and stops at 255: 0xF0 with 0x20 covers 0xF0 to 0xFF.
        lo[i] = static_cast<BYTE>(dwKey >> (8 * i));
        hi[i] =
            static_cast<BYTE>(std::min<unsigned>(255u, unsigned(lo[i]) + unsigned((dwTolerance >> (8 * i)) & 0xFF)));
    }
    const auto transparent = [&lo, &hi](const BYTE* p) {
        return lo[0] <= p[0] && p[0] <= hi[0] && lo[1] <= p[1] && p[1] <= hi[1] && lo[2] <= p[2] && p[2] <= hi[2];
    };
    int nBatch = 0, nUnit = 0;
    GetRegionBatchSizes(nBatch, nUnit);
    RegionBuilder builder(nBatch, nUnit);
    const CSize size = GetSize();
    if (bMirror)
        builder.SetMirrorWidth(size.cx);
    for (int y = size.cy - 1; y >= 0; --y)
    {
        const BYTE* pRow = GetScanLine(y);
        int x = 0;
        while (x < size.cx)
        {
            // Each run of pixels outside the key range becomes one rectangle, one row high: if
            // columns 2 to 4 and 6 are outside it, the row adds 2..5 and 6..7. Alpha is not looked
            // at.
            while (x < size.cx && transparent(pRow + x * 4))
                ++x;
            const int nStart = x;
            while (x < size.cx && !transparent(pRow + x * 4))
                ++x;
            if (x > nStart)
                builder.Add(nStart, y, x, y + 1);
        }
    }
    return builder.Finish();
}

// Collects the pixels of one corner whose alpha lies in nAlphaMin..nAlphaMax, as a region in
// destination coordinates. The corner has the same size in source and destination, so no scaling
// comes in. nullptr means an empty image, a corner without size, no match or a refused region.
HRGN CExtBitmap::CreateOneCornerRegion(bool bMirror, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                                       bool bLeftCorner, bool bTopCorner, BYTE nAlphaMin, BYTE nAlphaMax) const
{
    if (IsEmpty())
        return nullptr;
    const int cw = bLeftCorner ? rcPadding.left : rcPadding.right;
    const int ch = bTopCorner ? rcPadding.top : rcPadding.bottom;
    if (cw <= 0 || ch <= 0)
        return nullptr;
    const int sx0 = bLeftCorner ? rcSrc.left : rcSrc.right - cw;
    const int sy0 = bTopCorner ? rcSrc.top : rcSrc.bottom - ch;
    const int dx0 = bLeftCorner ? rcDst.left : rcDst.right - cw;
    const int dy0 = bTopCorner ? rcDst.top : rcDst.bottom - ch;
    // Runs of matching pixels per row make the same region as single pixels.
    RegionBuilder builder(0x7FFFFFFF, 64);
    for (int y = 0; y < ch; ++y)
    {
        int x = 0;
        while (x < cw)
        {
            const auto matches = [&](int column) {
                RGBQUAD px;
                return GetPixel(sx0 + column, sy0 + y, px) && nAlphaMin <= px.rgbReserved &&
                       px.rgbReserved <= nAlphaMax;
            };
            while (x < cw && !matches(x))
                ++x;
            const int nStart = x;
            while (x < cw && matches(x))
                ++x;
            if (x == nStart)
                continue;
            // Done here and not with SetMirrorWidth, which reflects within 0..width and knows
            // nothing of dx0. In a corner 10 wide the run 2..5 becomes 5..8.
            if (bMirror) // reflected inside the destination corner
                builder.Add(dx0 + cw - x, dy0 + y, dx0 + cw - nStart, dy0 + y + 1);
            else
                builder.Add(dx0 + nStart, dy0 + y, dx0 + x, dy0 + y + 1);
        }
    }
    if (builder.IsEmpty())
        return nullptr;
    return builder.Finish();
}

// Starts from all of rcDst and takes away the matching pixels of each corner. If no corner gives a
// region the result is nullptr and not the full rectangle, so callers have to expect it; otherwise
// they own the region.
HRGN CExtBitmap::CreateCornerRegion(bool bMirror, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                                    BYTE nAlphaMin, BYTE nAlphaMax) const
{
    HRGN corners[4] = {
        CreateOneCornerRegion(bMirror, rcDst, rcSrc, rcPadding, true, true, nAlphaMin, nAlphaMax),
        CreateOneCornerRegion(bMirror, rcDst, rcSrc, rcPadding, true, false, nAlphaMin, nAlphaMax),
        CreateOneCornerRegion(bMirror, rcDst, rcSrc, rcPadding, false, true, nAlphaMin, nAlphaMax),
        CreateOneCornerRegion(bMirror, rcDst, rcSrc, rcPadding, false, false, nAlphaMin, nAlphaMax),
    };
    HRGN hRegion = nullptr;
    if (corners[0] != nullptr || corners[1] != nullptr || corners[2] != nullptr || corners[3] != nullptr)
        hRegion = ::CreateRectRgnIndirect(&rcDst);
    // The corner regions belong to this method and are deleted one by one, also when the
    // rectangle's region could not be made.
    for (HRGN hCorner : corners)
    {
        if (hCorner == nullptr)
            continue;
        if (hRegion != nullptr)
            ::CombineRgn(hRegion, hRegion, hCorner, RGN_DIFF);
        ::DeleteObject(hCorner);
    }
    return hRegion;
}

HRGN CExtBitmap::CreateCornerRegionAll(bool bMirror, const RECT& rcDst, const RECT& rcPadding, BYTE nAlphaMin,
                                       BYTE nAlphaMax) const
{
    const CSize size = GetSize();
    const RECT rcSrc = {0, 0, size.cx, size.cy};
    return CreateCornerRegion(bMirror, rcDst, rcSrc, rcPadding, nAlphaMin, nAlphaMax);
}
