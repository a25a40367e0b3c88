// CExtBitmap: resampling with a separable two-pass filter, the kernels of
// CExtBitmap::Filter, and bitmaps scaled to the screen for static controls.
#include "toolkit/base/bitmap.h"

#include "toolkit/base/pm_bridge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

const char* const kKernelNames[CExtBitmap::Filter::KERNEL_COUNT] = {
    "Box",      "Linear",  "Bilinear",  "Hermite",  "Sinc",    "Catmull-Rom", "B-Spline",
    "Blackman", "Lanczos", "Quadratic", "Gaussian", "Hamming", "Bicubic",
};

const double kKernelWidths[CExtBitmap::Filter::KERNEL_COUNT] = {0.5, 1, 1, 1, 1, 2, 2, 0.5, 3, 1, 3, 0.5, 2};

inline double Sinc(double t)
{
    if (t == 0.0)
        return 1.0;
    t *= kPi;
    return std::sin(t) / t;
}

// ---- weights ---------------------------------------------------------------

// The passes weigh samples in fixed point with 14 fraction bits: a weight of
// 1 is 16384. Sums are integers, so storing a channel (the integer part of
// sum + 0.5) needs no conversion from floating point, which costs more than
// all the arithmetic of a pass on processors without SSE.
typedef int32_t Weight;
const int kFractionBits = 14;
const int32_t kOne = 1 << kFractionBits;
const int32_t kHalf = 1 << (kFractionBits - 1);
// The most the absolute weights of one destination sample may sum to (256 in
// fixed point): sums of byte samples times weights then fit 31 bits.
const double kMaxAbsWeightSum = double(1 << 22);
// The most weights one pass keeps (kernels far wider than their default).
const uint64_t kMaxWeights = uint64_t(1) << 26;

// For each destination index the source samples it uses (left..right) and
// their weights (kept at index * stride).
struct WeightsTable
{
    std::vector<int> left;
    std::vector<int> right;
    std::vector<Weight> weights;
    size_t nStride = 0;

    const Weight* At(int u) const { return weights.data() + nStride * static_cast<size_t>(u); }
};

// False when the kernel's width cannot make a table (not positive).
bool BuildWeights(WeightsTable& table, int nDst, int nSrc, const CExtBitmap::Filter& filter)
{
    const double dWidth = filter.GetWidth();
    if (!(dWidth > 0.0))
        return false;
    const double dScale = double(nDst) / double(nSrc);
    double dSupport = dWidth;
    double f = 1.0;
    if (dScale < 1.0)
    {
        dSupport = dWidth / dScale;
        f = dScale;
    }
    // The window never needs more than every source sample.
    const double dWindow = 2.0 * std::ceil(dSupport) + 1.0;
    const int nWindow = dWindow < double(nSrc) + 1.0 ? static_cast<int>(dWindow) : nSrc + 1;
    table.nStride = static_cast<size_t>(std::min(nWindow, nSrc));
    if (uint64_t(table.nStride) * uint64_t(nDst) > kMaxWeights)
        return false;
    table.left.assign(static_cast<size_t>(nDst), 0);
    table.right.assign(static_cast<size_t>(nDst), 0);
    table.weights.assign(table.nStride * static_cast<size_t>(nDst), 0);
    std::vector<double> w(table.nStride);
    for (int u = 0; u < nDst; ++u)
    {
        const double dCentre = (u + 0.5) / dScale - 0.5;
        int nLeft = static_cast<int>(std::max(0.0, std::floor(dCentre - dSupport)));
        int nRight = static_cast<int>(std::min(double(nSrc - 1), std::ceil(dCentre + dSupport)));
        if (nRight - nLeft + 1 > nWindow)
            ++nLeft;
        nRight = std::min(nRight, nLeft + static_cast<int>(table.nStride) - 1);
        double dSum = 0.0;
        for (int i = nLeft; i <= nRight; ++i)
        {
            const double v = f * filter.Evaluate(f * (dCentre - i));
            w[static_cast<size_t>(i - nLeft)] = v;
            dSum += v;
        }
        const bool bNormalised = dSum > 0.0 && dSum != 1.0;
        if (bNormalised)
        {
            for (int i = nLeft; i <= nRight; ++i)
                w[static_cast<size_t>(i - nLeft)] /= dSum;
            while (nRight > nLeft && w[static_cast<size_t>(nRight - nLeft)] == 0.0)
                --nRight;
        }
        // Weights that sum to 1 still do so in fixed point (the largest one
        // takes the rounding), so flat areas keep their exact colour.
        Weight* q = table.weights.data() + table.nStride * static_cast<size_t>(u);
        int64_t nQuantisedSum = 0;
        int nLargest = 0;
        for (int i = 0; i <= nRight - nLeft; ++i)
        {
            const double v = std::isfinite(w[static_cast<size_t>(i)]) ? w[static_cast<size_t>(i)] * kOne : 0.0;
            q[i] = static_cast<Weight>(std::floor(std::min(kMaxAbsWeightSum, std::max(-kMaxAbsWeightSum, v)) + 0.5));
            nQuantisedSum += q[i];
            if (std::fabs(w[static_cast<size_t>(i)]) > std::fabs(w[static_cast<size_t>(nLargest)]))
                nLargest = i;
        }
        const int64_t nError = kOne - nQuantisedSum; // at most half a unit per weight
        if ((bNormalised || dSum == 1.0) && nError >= -(nRight - nLeft + 1) && nError <= nRight - nLeft + 1)
            q[nLargest] += static_cast<Weight>(nError);
        // Only kernels with odd parameters weigh this much in all: they are
        // scaled down so that no sum of a pass can overflow.
        double dAbsSum = 0.0;
        for (int i = 0; i <= nRight - nLeft; ++i)
            dAbsSum += std::fabs(double(q[i]));
        if (dAbsSum > kMaxAbsWeightSum)
        {
            for (int i = 0; i <= nRight - nLeft; ++i)
                q[i] = static_cast<Weight>(double(q[i]) * (kMaxAbsWeightSum / dAbsSum));
        }
        table.left[static_cast<size_t>(u)] = nLeft;
        table.right[static_cast<size_t>(u)] = nRight;
    }
    return true;
}

// ---- samples ---------------------------------------------------------------

// The integer part of sum + 0.5 of a fixed-point sum, held to 0..nMax.
inline unsigned StoreFixed(int64_t nSum, unsigned nMax)
{
    const int64_t v = (nSum + kHalf) >> kFractionBits;
    return v <= 0 ? 0u : (v >= int64_t(nMax) ? nMax : static_cast<unsigned>(v));
}

// Byte channels taken alike: three (24 bits) or four (32 bits without an
// alpha channel). The channels are spelt out by pack expansion, not a loop:
// these run once per sample of every pass.
template <size_t... nChannel>
struct PixelBytes
{
    enum
    {
        kBytes = sizeof...(nChannel)
    };
    struct Acc
    {
        int32_t c[kBytes];
    };
    static void Add(const BYTE* p, Weight w, Acc& a) { ((a.c[nChannel] += w * p[nChannel]), ...); }
    static bool Store(BYTE* p, const Acc& a)
    {
        ((p[nChannel] = static_cast<BYTE>(StoreFixed(a.c[nChannel], 255))), ...);
        return true;
    }
};
using Pixel24 = PixelBytes<0, 1, 2>;
using Pixel32 = PixelBytes<0, 1, 2, 3>;

// Straight colours with alpha: each colour counts with its sample's weight
// times its alpha and the sums are divided by the weighted alpha again, so
// the result is straight and transparent samples lend no colour. Where the
// result is transparent (alpha below one half) Store declines, and the
// colours are taken as plain weighted sums instead (Pixel32).
struct Pixel32Alpha
{
    enum
    {
        kBytes = 4
    };
    struct Acc
    {
        int64_t c[3];
        int32_t a;
    };
    static void Add(const BYTE* p, Weight w, Acc& a)
    {
        const int32_t wa = w * p[3];
        a.c[0] += int64_t(wa) * p[0];
        a.c[1] += int64_t(wa) * p[1];
        a.c[2] += int64_t(wa) * p[2];
        a.a += wa;
    }
    static bool Store(BYTE* p, const Acc& a)
    {
        if (a.a < kHalf)
            return false;
        const int32_t nHalfAlpha = a.a / 2;
        for (int i = 0; i < 3; ++i)
        {
            // Rounded division; in 32 bits whenever the sum fits (the 64-bit
            // one is a library call on 32-bit processors).
            const int64_t n = a.c[i] + nHalfAlpha;
            const int64_t v = (n >= 0 && n <= 0x7FFFFFFF) ? int64_t(int32_t(n) / a.a) : (n < 0 ? 0 : n / a.a);
            p[i] = static_cast<BYTE>(v >= 255 ? 255 : v);
        }
        p[3] = static_cast<BYTE>(StoreFixed(a.a, 255));
        return true;
    }
};

// 16 bits: the three colour fields apart, each in its own range.
template <bool b565>
struct Pixel16
{
    enum
    {
        kBytes = 2
    };
    static const unsigned kGreenMax = b565 ? 63 : 31;
    static const unsigned kRedShift = b565 ? 11 : 10;
    struct Acc
    {
        int32_t c[3];
    };
    static void Add(const BYTE* p, Weight w, Acc& a)
    {
        const unsigned v = p[0] | (unsigned(p[1]) << 8);
        a.c[0] += w * int32_t(v & 31);
        a.c[1] += w * int32_t((v >> 5) & kGreenMax);
        a.c[2] += w * int32_t((v >> kRedShift) & 31);
    }
    static bool Store(BYTE* p, const Acc& a)
    {
        const unsigned v =
            StoreFixed(a.c[0], 31) | (StoreFixed(a.c[1], kGreenMax) << 5) | (StoreFixed(a.c[2], 31) << kRedShift);
        p[0] = static_cast<BYTE>(v);
        p[1] = static_cast<BYTE>(v >> 8);
        return true;
    }
};

// Rows of a block: nWidth pixels, nHeight rows, nStride bytes apart.
struct Plane
{
    BYTE* pRows;
    size_t nStride;
    int nWidth;
    int nHeight;

    BYTE* Row(int y) const { return pRows + nStride * static_cast<size_t>(y); }
};

// The plain colour sums of a declined alpha-weighted store.
inline void StoreTransparent(BYTE* pOut, const Pixel32::Acc& a)
{
    Pixel32::Store(pOut, a);
    pOut[3] = 0;
}

template <class P>
void HorizontalPass(const Plane& src, const Plane& dst, const WeightsTable& table)
{
    for (int y = 0; y < src.nHeight; ++y)
    {
        const BYTE* pIn = src.Row(y);
        BYTE* pOut = dst.Row(y);
        for (int u = 0; u < dst.nWidth; ++u, pOut += P::kBytes)
        {
            const int nLeft = table.left[static_cast<size_t>(u)];
            const int nRight = table.right[static_cast<size_t>(u)];
            const Weight* w = table.At(u);
            typename P::Acc acc = {};
            for (int i = nLeft; i <= nRight; ++i)
                P::Add(pIn + static_cast<size_t>(i) * P::kBytes, w[i - nLeft], acc);
            if (P::Store(pOut, acc))
                continue;
            Pixel32::Acc plain = {};
            for (int i = nLeft; i <= nRight; ++i)
                Pixel32::Add(pIn + static_cast<size_t>(i) * 4, w[i - nLeft], plain);
            StoreTransparent(pOut, plain);
        }
    }
}

template <class P>
void VerticalPass(const Plane& src, const Plane& dst, const WeightsTable& table)
{
    std::vector<typename P::Acc> acc(static_cast<size_t>(src.nWidth));
    for (int v = 0; v < dst.nHeight; ++v)
    {
        const int nTop = table.left[static_cast<size_t>(v)];
        const int nBottom = table.right[static_cast<size_t>(v)];
        const Weight* w = table.At(v);
        std::fill(acc.begin(), acc.end(), typename P::Acc());
        for (int i = nTop; i <= nBottom; ++i)
        {
            const Weight wi = w[i - nTop];
            if (wi == 0)
                continue;
            const BYTE* pIn = src.Row(i);
            typename P::Acc* a = acc.data();
            for (int x = 0; x < src.nWidth; ++x, pIn += P::kBytes, ++a)
                P::Add(pIn, wi, *a);
        }
        BYTE* pOut = dst.Row(v);
        const typename P::Acc* a = acc.data();
        for (int x = 0; x < dst.nWidth; ++x, pOut += P::kBytes, ++a)
        {
            if (P::Store(pOut, *a))
                continue;
            Pixel32::Acc plain = {};
            for (int i = nTop; i <= nBottom; ++i)
                Pixel32::Add(src.Row(i) + static_cast<size_t>(x) * 4, w[i - nTop], plain);
            StoreTransparent(pOut, plain);
        }
    }
}

enum class SampleKind
{
    k24,
    k32,
    k32Alpha,
    k16_565,
    k16_555,
};

template <class Fn>
void DispatchKind(SampleKind kind, Fn fn)
{
    switch (kind)
    {
    case SampleKind::k24:
        fn(Pixel24());
        break;
    case SampleKind::k32:
        fn(Pixel32());
        break;
    case SampleKind::k32Alpha:
        fn(Pixel32Alpha());
        break;
    case SampleKind::k16_565:
        fn(Pixel16<true>());
        break;
    case SampleKind::k16_555:
        fn(Pixel16<false>());
        break;
    }
}

// One pass along x (bHorizontal) or y; a length that does not change is a
// copy of the rows. False when the kernel makes no table.
bool RunPass(bool bHorizontal, SampleKind kind, const Plane& src, const Plane& dst, const CExtBitmap::Filter& filter)
{
    const int nSrc = bHorizontal ? src.nWidth : src.nHeight;
    const int nDst = bHorizontal ? dst.nWidth : dst.nHeight;
    if (nSrc == nDst)
    {
        for (int y = 0; y < dst.nHeight; ++y)
            std::memcpy(dst.Row(y), src.Row(y), std::min(src.nStride, dst.nStride));
        return true;
    }
    WeightsTable table;
    if (!BuildWeights(table, nDst, nSrc, filter))
        return false;
    DispatchKind(kind, [&](auto pixel) {
        using P = decltype(pixel);
        if (bHorizontal)
            HorizontalPass<P>(src, dst, table);
        else
            VerticalPass<P>(src, dst, table);
    });
    return true;
}

} // namespace

// ---- CExtBitmap::Filter ----------------------------------------------------

CExtBitmap::Filter::Filter(UINT nKernel, const double* pParameters, int nParameterCount)
    : m_nKernel(nKernel), m_dWidth(1.0), m_arrParameters()
{
    ResetWidth();
    const int nCopy = pParameters != nullptr ? std::min(std::max(nParameterCount, 0), int(PARAMETER_COUNT)) : 0;
    for (int i = 0; i < nCopy; ++i)
        m_arrParameters[i] = pParameters[i];
    if (m_nKernel == KERNEL_BICUBIC)
    {
        // B and C of the Mitchell-Netravali family.
        double B = 1.0 / 3.0;
        double C = 1.0 / 3.0;
        if (nCopy >= 2)
        {
            B = m_arrParameters[0];
            C = m_arrParameters[1];
        }
        m_arrParameters[0] = B;
        m_arrParameters[1] = C;
        m_arrParameters[2] = (6.0 - 2.0 * B) / 6.0;
        m_arrParameters[3] = (-18.0 + 12.0 * B + 6.0 * C) / 6.0;
        m_arrParameters[4] = (12.0 - 9.0 * B - 6.0 * C) / 6.0;
        m_arrParameters[5] = (8.0 * B + 24.0 * C) / 6.0;
        m_arrParameters[6] = (-12.0 * B - 48.0 * C) / 6.0;
        m_arrParameters[7] = (6.0 * B + 30.0 * C) / 6.0;
        m_arrParameters[8] = (-B - 6.0 * C) / 6.0;
    }
}

CExtBitmap::Filter::~Filter() = default;

double CExtBitmap::Filter::DefaultWidth(UINT nKernel)
{
    return nKernel < KERNEL_COUNT ? kKernelWidths[nKernel] : 1.0;
}

double CExtBitmap::Filter::Evaluate(double x) const
{
    const double w = m_dWidth;
    const double a = std::fabs(x);
    const double* p = m_arrParameters;
    switch (m_nKernel)
    {
    case KERNEL_BOX:
        return a <= w ? 1.0 : 0.0;
    case KERNEL_LINEAR:
        if (x >= -1.0 && x < 0.0)
            return x + 1.0;
        if (x >= 0.0 && x < 1.0)
            return 1.0 - x;
        return 0.0;
    case KERNEL_BILINEAR:
        return a < w ? w - a : 0.0;
    case KERNEL_HERMITE:
        return (x >= -1.0 && x < 1.0) ? (2.0 * a - 3.0) * x * x + 1.0 : 0.0;
    case KERNEL_SINC:
        return Sinc(x);
    case KERNEL_CATMULL_ROM:
        if (x < -2.0)
            return 0.0;
        if (x < -1.0)
            return 0.5 * (((x + 5.0) * x + 8.0) * x + 4.0);
        if (x < 0.0)
            return 0.5 * ((-5.0 - 3.0 * x) * x * x + 2.0);
        if (x < 1.0)
            return 0.5 * ((3.0 * x - 5.0) * x * x + 2.0);
        if (x < 2.0)
            return 0.5 * (((5.0 - x) * x - 8.0) * x + 4.0);
        return 0.0;
    case KERNEL_B_SPLINE:
        if (a < 1.0)
            return ((3.0 * a - 6.0) * a * a + 4.0) / 6.0;
        if (a < 2.0)
            return (2.0 - a) * (2.0 - a) * (2.0 - a) / 6.0;
        return 0.0;
    case KERNEL_BLACKMAN:
    {
        if (a > w)
            return 0.0;
        const double t = x / (2.0 * w);
        return 0.42 + 0.5 * std::cos(2.0 * kPi * t) + 0.08 * std::cos(4.0 * kPi * t);
    }
    case KERNEL_LANCZOS:
        return a < w ? Sinc(a / w) * Sinc(a) : 0.0;
    case KERNEL_QUADRATIC:
        if (x < -1.5)
            return 0.0;
        if (x < -0.5)
            return 0.5 * (x + 1.5) * (x + 1.5);
        if (x < 0.5)
            return 0.75 - x * x;
        if (x < 1.5)
            return 0.5 * (x - 1.5) * (x - 1.5);
        return 0.0;
    case KERNEL_GAUSSIAN:
        return a <= w ? std::exp(-x * x / 2.0) / std::sqrt(2.0 * kPi) : 0.0;
    case KERNEL_HAMMING:
        return a <= w ? (0.54 + 0.46 * std::cos(2.0 * kPi * x)) * Sinc(x) : 0.0;
    case KERNEL_BICUBIC:
        if (a < 1.0)
            return p[2] + a * a * (p[3] + p[4] * a);
        if (a < 2.0)
            return p[5] + a * (p[6] + a * (p[7] + p[8] * a));
        return 0.0;
    default:
        return 0.0;
    }
}

UINT CExtBitmap::Filter::GetType() const
{
    return m_nKernel;
}

void CExtBitmap::Filter::SetType(UINT nKernel)
{
    m_nKernel = nKernel;
}

double CExtBitmap::Filter::GetWidth() const
{
    return m_dWidth;
}

void CExtBitmap::Filter::SetWidth(double dWidth)
{
    m_dWidth = dWidth;
}

void CExtBitmap::Filter::ResetWidth()
{
    m_dWidth = DefaultWidth(m_nKernel);
}

bool CExtBitmap::Filter::UsesWidth() const
{
    switch (m_nKernel)
    {
    case KERNEL_BOX:
    case KERNEL_BILINEAR:
    case KERNEL_BLACKMAN:
    case KERNEL_LANCZOS:
    case KERNEL_GAUSSIAN:
    case KERNEL_HAMMING:
        return true;
    default:
        return false;
    }
}

int CExtBitmap::Filter::GetParameterCount() const
{
    return PARAMETER_COUNT;
}

double CExtBitmap::Filter::GetParameterAt(int nIndex) const
{
    return (nIndex >= 0 && nIndex < int(PARAMETER_COUNT)) ? m_arrParameters[nIndex] : 0.0;
}

void CExtBitmap::Filter::SetParameterAt(int nIndex, double dValue)
{
    if (nIndex >= 0 && nIndex < int(PARAMETER_COUNT))
        m_arrParameters[nIndex] = dValue;
}

LPCTSTR CExtBitmap::Filter::GetName() const
{
    return m_nKernel < KERNEL_COUNT ? kKernelNames[m_nKernel] : "";
}

// ---- CExtBitmap ------------------------------------------------------------

bool CExtBitmap::Scale(int nWidth, int nHeight, const Filter& filter)
{
    if (IsEmpty() || nWidth < 1 || nHeight < 1 || m_pImageBuffer->biBitCount < 16)
        return false;
    const int w = m_pImageBuffer->biWidth;
    const int h = m_pImageBuffer->biHeight;
    if (nWidth == w && nHeight == h)
        return true;
    MakeStraight();

    const int nBitsPerPixel = m_pImageBuffer->biBitCount;
    const BlockPrefix prefix = *GetPrefix(m_pImageBuffer);
    SampleKind kind = SampleKind::k24;
    if (nBitsPerPixel == 32)
        kind = prefix.m_dwAlphaMask != 0 ? SampleKind::k32Alpha : SampleKind::k32;
    else if (nBitsPerPixel == 16)
        kind = Is565() ? SampleKind::k16_565 : SampleKind::k16_555;

    // The pass that leaves the smaller intermediate runs first.
    const bool bVerticalFirst = uint64_t(nHeight) * uint64_t(w) < uint64_t(nWidth) * uint64_t(h);
    const int nMidWidth = bVerticalFirst ? w : nWidth;
    const int nMidHeight = bVerticalFirst ? nHeight : h;
    const auto allocate = [&](int cx, int cy) {
        return AllocateBlock(cx, cy, nBitsPerPixel, prefix.m_dwRedMask, prefix.m_dwGreenMask, prefix.m_dwBlueMask,
                             prefix.m_dwAlphaMask, prefix.m_dwFlags);
    };
    const auto plane = [](BITMAPINFOHEADER* pHeader) {
        Plane p = {GetRows(pHeader), static_cast<size_t>(GetRowStride(pHeader->biWidth, pHeader->biBitCount)),
                   pHeader->biWidth, pHeader->biHeight};
        return p;
    };
    BITMAPINFOHEADER* pMid = nullptr;
    BITMAPINFOHEADER* pResult = nullptr;
    bool bDone = false;
    try
    {
        pMid = allocate(nMidWidth, nMidHeight);
        pResult = pMid != nullptr ? allocate(nWidth, nHeight) : nullptr;
        if (pResult != nullptr)
        {
            const Plane src = plane(m_pImageBuffer);
            const Plane mid = plane(pMid);
            const Plane dst = plane(pResult);
            bDone = RunPass(!bVerticalFirst, kind, src, mid, filter) && RunPass(bVerticalFirst, kind, mid, dst, filter);
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (const std::exception&) // memory for the weights
    {}
    FreeBlock(pMid);
    if (!bDone)
    {
        FreeBlock(pResult);
        return false;
    }
    AttachBlock(pResult);
    OnContentChanged();
    return true;
}

bool CExtBitmap::ScaleBox(int nWidth, int nHeight)
{
    return Scale(nWidth, nHeight, Filter(Filter::KERNEL_BOX));
}

HBITMAP CExtBitmap::SetScaledToStatic(UINT nBitmapResourceId, HWND hWndStatic)
{
    LoadBitmapResource(MAKEINTRESOURCE(nBitmapResourceId), RT_BITMAP, nullptr, false, false);
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    const double dFactor = pHolder != nullptr ? pHolder->m_dScaleFactor : 1.0;
    const CSize size = GetSize();
    Scale(static_cast<int>(size.cx * dFactor), static_cast<int>(size.cy * dFactor), Filter(Filter::KERNEL_LANCZOS));
    HBITMAP hBitmap = CreateHBITMAP(nullptr, false);
    return reinterpret_cast<HBITMAP>(
        ::SendMessage(hWndStatic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
