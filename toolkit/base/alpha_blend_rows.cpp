#include "toolkit/base/alpha_blend_rows.h"

#include <emmintrin.h>

#include <algorithm>

// The SSE2 forms are compiled for SSE2 even where the rest of the program
// is not (an x86 build without -msse2); they only run where the processor
// has it.
#if defined(__SSE2__)
#define EXT_SSE2_FUNCTION
#else
#define EXT_SSE2_FUNCTION __attribute__((target("sse2")))
#endif

namespace {

// round(x / 255) for 0 <= x <= 255 * 255, as MulDiv(a, b, 255) rounds.
inline unsigned Div255Round(unsigned x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Eight 16-bit lanes each divided by 255: round(x / 255) is
// (x + 128) * 257 >> 16 and floor(x / 255) is (x + 1) * 257 >> 16, exactly,
// for every x from 0 to 255 * 255.
EXT_SSE2_FUNCTION inline __m128i Div255RoundLanes(__m128i x)
{
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

EXT_SSE2_FUNCTION inline __m128i Div255FloorLanes(__m128i x)
{
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}

// The alpha lane of each of the two pixels in eight 16-bit lanes, copied
// into the pixel's four lanes.
EXT_SSE2_FUNCTION inline __m128i BroadcastAlpha(__m128i pixels16)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF);
}

// Two pixels of the blend in 16-bit lanes; the alpha lane of the result is
// left for the caller to clear.
template <bool bPremultiplied, bool bConstant>
EXT_SSE2_FUNCTION inline __m128i BlendTwo(__m128i s, __m128i d, __m128i k)
{
    __m128i a;
    if (bPremultiplied)
    {
        if (bConstant)
            s = Div255RoundLanes(_mm_mullo_epi16(s, k)); // the alpha lane too
        a = BroadcastAlpha(s);
    }
    else
    {
        a = BroadcastAlpha(s);
        if (bConstant)
            a = Div255RoundLanes(_mm_mullo_epi16(a, k));
        s = Div255RoundLanes(_mm_mullo_epi16(s, a));
    }
    const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(Div255RoundLanes(_mm_mullo_epi16(d, na)), s);
}

template <bool bPremultiplied, bool bConstant>
EXT_SSE2_FUNCTION void BlendRowSse2(const BYTE* pSrc, BYTE* pDst, int nPixels, BYTE nConstantAlpha)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set1_epi16(nConstantAlpha);
    const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= nPixels; i += 4, pSrc += 16, pDst += 16)
    {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pDst));
        // Four pixels that leave the target's colours (transparent) or take
        // the source's (opaque, no constant alpha) need no arithmetic.
        const __m128i sAlpha = _mm_and_si128(s, alphaMask);
        const __m128i sClear = bPremultiplied ? s : sAlpha;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sClear, zero)) == 0xFFFF)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst), _mm_and_si128(d, colourMask));
            continue;
        }
        if (!bConstant && _mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, alphaMask)) == 0xFFFF)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst), _mm_and_si128(s, colourMask));
            continue;
        }
        const __m128i lo =
            BlendTwo<bPremultiplied, bConstant>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), k);
        const __m128i hi =
            BlendTwo<bPremultiplied, bConstant>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), k);
        // Sums above 255 stop at 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst), _mm_and_si128(_mm_packus_epi16(lo, hi), colourMask));
    }
    ExtBlendRowScalar(pSrc, pDst, nPixels - i, nConstantAlpha, bPremultiplied);
}

// Whether the processor runs the SSE2 forms: every x64 processor does.
bool ProcessorHasSse2()
{
#if defined(__x86_64__) || defined(_M_X64)
    return true;
#else
    return ::IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != FALSE;
#endif
}

} // namespace

namespace {

bool& KeepScalar()
{
    static bool s_bKeepScalar = false;
    return s_bKeepScalar;
}

} // namespace

bool ExtBlendRowsUseSse2()
{
    static const bool s_bSse2 = ProcessorHasSse2();
    return s_bSse2 && !KeepScalar();
}

void ExtBlendRowsKeepScalar(bool bKeepScalar)
{
    KeepScalar() = bKeepScalar;
}

void ExtBlendRowScalar(const BYTE* s, BYTE* d, int nPixels, BYTE nConstantAlpha, bool bPremultiplied)
{
    const unsigned k = nConstantAlpha;
    for (int i = 0; i < nPixels; ++i, s += 4, d += 4)
    {
        unsigned a = s[3];
        unsigned sb = s[0], sg = s[1], sr = s[2];
        if (k != 255)
        {
            a = Div255Round(a * k);
            if (bPremultiplied)
            {
                sb = Div255Round(sb * k);
                sg = Div255Round(sg * k);
                sr = Div255Round(sr * k);
            }
        }
        d[3] = 0;
        if (a == 0 && !bPremultiplied)
            continue;
        if (!bPremultiplied)
        {
            if (a == 255)
            {
                d[0] = static_cast<BYTE>(sb);
                d[1] = static_cast<BYTE>(sg);
                d[2] = static_cast<BYTE>(sr);
                continue;
            }
            sb = Div255Round(sb * a);
            sg = Div255Round(sg * a);
            sr = Div255Round(sr * a);
        }
        // A colour above its alpha (not a valid premultiplied pixel) would
        // overflow the byte: the sum stops at 255.
        const unsigned na = 255 - a;
        d[0] = static_cast<BYTE>(std::min(255u, Div255Round(na * d[0]) + sb));
        d[1] = static_cast<BYTE>(std::min(255u, Div255Round(na * d[1]) + sg));
        d[2] = static_cast<BYTE>(std::min(255u, Div255Round(na * d[2]) + sr));
    }
}

void ExtBlendRowSse2(const BYTE* pSrc, BYTE* pDst, int nPixels, BYTE nConstantAlpha, bool bPremultiplied)
{
    if (bPremultiplied)
    {
        if (nConstantAlpha != 255)
            BlendRowSse2<true, true>(pSrc, pDst, nPixels, nConstantAlpha);
        else
            BlendRowSse2<true, false>(pSrc, pDst, nPixels, nConstantAlpha);
    }
    else
    {
        if (nConstantAlpha != 255)
            BlendRowSse2<false, true>(pSrc, pDst, nPixels, nConstantAlpha);
        else
            BlendRowSse2<false, false>(pSrc, pDst, nPixels, nConstantAlpha);
    }
}

void ExtBlendRow(const BYTE* pSrc, BYTE* pDst, int nPixels, BYTE nConstantAlpha, bool bPremultiplied)
{
    if (ExtBlendRowsUseSse2())
        ExtBlendRowSse2(pSrc, pDst, nPixels, nConstantAlpha, bPremultiplied);
    else
        ExtBlendRowScalar(pSrc, pDst, nPixels, nConstantAlpha, bPremultiplied);
}

void ExtPremultiplyRowScalar(const BYTE* pSrc, BYTE* pDst, int nPixels)
{
    for (int i = 0; i < nPixels; ++i, pSrc += 4, pDst += 4)
    {
        const unsigned a = pSrc[3];
        pDst[0] = static_cast<BYTE>(pSrc[0] * a / 255u);
        pDst[1] = static_cast<BYTE>(pSrc[1] * a / 255u);
        pDst[2] = static_cast<BYTE>(pSrc[2] * a / 255u);
        pDst[3] = static_cast<BYTE>(a);
    }
}

EXT_SSE2_FUNCTION void ExtPremultiplyRowSse2(const BYTE* pSrc, BYTE* pDst, int nPixels)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= nPixels; i += 4, pSrc += 16, pDst += 16)
    {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc));
        const __m128i sAlpha = _mm_and_si128(s, alphaMask);
        __m128i result;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, alphaMask)) == 0xFFFF)
        {
            result = s; // opaque: c * 255 / 255 is c
        }
        else
        {
            const __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
            const __m128i pLo = Div255FloorLanes(_mm_mullo_epi16(lo, BroadcastAlpha(lo)));
            const __m128i pHi = Div255FloorLanes(_mm_mullo_epi16(hi, BroadcastAlpha(hi)));
            result = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(pLo, pHi), colourMask), sAlpha);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst), result);
    }
    ExtPremultiplyRowScalar(pSrc, pDst, nPixels - i);
}

void ExtPremultiplyRow(const BYTE* pSrc, BYTE* pDst, int nPixels)
{
    if (ExtBlendRowsUseSse2())
        ExtPremultiplyRowSse2(pSrc, pDst, nPixels);
    else
        ExtPremultiplyRowScalar(pSrc, pDst, nPixels);
}
