#include "toolkit/base/alpha_blend_rows.h"

#include <immintrin.h>

#include <algorithm>

// The SSE2 forms are compiled for SSE2 even where the rest of the program
// is not (an x86 build without -msse2); they only run where the processor
// has it.
#if defined(__SSE2__)
#define EXT_SSE2_FUNCTION
#else
#define EXT_SSE2_FUNCTION __attribute__((target("sse2")))
#endif
// The AVX2 form of premultiplying is compiled for AVX2 alone; it only runs
// where the processor and the system have it.
#define EXT_AVX2_FUNCTION __attribute__((target("avx2")))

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

// Four pixels premultiplied without widening them: the blue and red bytes
// of each pixel are two 16-bit lanes of one register, green and alpha two
// lanes of another. Blue and red are multiplied by alpha; green by alpha and
// alpha by 255, which brings alpha back unchanged (a * 255 / 255 is a), so
// the two registers merge into the result with one shift and one OR.
EXT_SSE2_FUNCTION inline __m128i PremultiplyFour(__m128i s)
{
    const __m128i blueRed = _mm_and_si128(s, _mm_set1_epi32(0x00FF00FF));
    const __m128i greenAlpha = _mm_srli_epi16(s, 8);
    // Each pixel's alpha lane copied into both of its lanes; then the upper
    // one made 255 (alpha | 255 is 255).
    const __m128i alphaAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(greenAlpha, 0xF5), 0xF5);
    const __m128i alpha255 = _mm_or_si128(alphaAlpha, _mm_set1_epi32(0x00FF0000));
    const __m128i pBlueRed = Div255FloorLanes(_mm_mullo_epi16(blueRed, alphaAlpha));
    const __m128i pGreenAlpha = Div255FloorLanes(_mm_mullo_epi16(greenAlpha, alpha255));
    return _mm_or_si128(pBlueRed, _mm_slli_epi16(pGreenAlpha, 8));
}

// PremultiplyFour for eight pixels: the same lanes, twice as wide.
EXT_AVX2_FUNCTION inline __m256i PremultiplyEight(__m256i s)
{
    const __m256i blueRed = _mm256_and_si256(s, _mm256_set1_epi32(0x00FF00FF));
    const __m256i greenAlpha = _mm256_srli_epi16(s, 8);
    const __m256i alphaAlpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(greenAlpha, 0xF5), 0xF5);
    const __m256i alpha255 = _mm256_or_si256(alphaAlpha, _mm256_set1_epi32(0x00FF0000));
    const __m256i one = _mm256_set1_epi16(1), k257 = _mm256_set1_epi16(257);
    const __m256i pBlueRed = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(blueRed, alphaAlpha), one), k257);
    const __m256i pGreenAlpha =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(greenAlpha, alpha255), one), k257);
    return _mm256_or_si256(pBlueRed, _mm256_slli_epi16(pGreenAlpha, 8));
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

// Whether the processor and the system run the AVX2 form (the system
// keeps the wide registers across thread switches).
bool ProcessorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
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

bool& KeepSse2()
{
    static bool s_bKeepSse2 = false;
    return s_bKeepSse2;
}

} // namespace

bool ExtBlendRowsUseSse2()
{
    static const bool s_bSse2 = ProcessorHasSse2();
    return s_bSse2 && !KeepScalar();
}

bool ExtPremultiplyRowsUseAvx2()
{
    static const bool s_bAvx2 = ProcessorHasAvx2();
    return s_bAvx2 && !KeepSse2() && ExtBlendRowsUseSse2();
}

void ExtPremultiplyRowsKeepSse2(bool bKeepSse2)
{
    KeepSse2() = bKeepSse2;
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
    const __m128i allOnes = _mm_set1_epi32(-1);
    int i = 0;
    // Eight pixels a round (both groups are read before either is written,
    // which keeps it right in place), then four, then the scalar form. Eight
    // opaque pixels are copied as they are (c * 255 / 255 is c).
    for (; i + 8 <= nPixels; i += 8, pSrc += 32, pDst += 32)
    {
        __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc));
        __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + 16));
        const int nAlpha255 = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(s0, s1), allOnes)) & 0x8888;
        if (nAlpha255 != 0x8888)
        {
            s0 = PremultiplyFour(s0);
            s1 = PremultiplyFour(s1);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst), s0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + 16), s1);
    }
    if (i + 4 <= nPixels)
    {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst), PremultiplyFour(s));
        i += 4;
        pSrc += 16;
        pDst += 16;
    }
    ExtPremultiplyRowScalar(pSrc, pDst, nPixels - i);
}

EXT_AVX2_FUNCTION void ExtPremultiplyRowAvx2(const BYTE* pSrc, BYTE* pDst, int nPixels)
{
    int i = 0;
    for (; i + 8 <= nPixels; i += 8, pSrc += 32, pDst += 32)
    {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pSrc));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDst), PremultiplyEight(s));
    }
    // The SSE2 code after this (ours and the caller's) runs at full speed
    // only with the wide registers' upper halves cleared.
    _mm256_zeroupper();
    ExtPremultiplyRowSse2(pSrc, pDst, nPixels - i);
}

void ExtPremultiplyRow(const BYTE* pSrc, BYTE* pDst, int nPixels)
{
    if (ExtPremultiplyRowsUseAvx2())
        ExtPremultiplyRowAvx2(pSrc, pDst, nPixels);
    else if (ExtBlendRowsUseSse2())
        ExtPremultiplyRowSse2(pSrc, pDst, nPixels);
    else
        ExtPremultiplyRowScalar(pSrc, pDst, nPixels);
}
