// Rows of 32-bit pixels (bytes blue, green, red, alpha) blended and
// premultiplied: the inner loops of the image's own alpha blending and of the
// premultiplied copies the platform's AlphaBlend is given.
//
// Each operation has a scalar form and an SSE2 form that give the same bytes
// for every input (premultiplying also an AVX2 form); the plain names choose
// the widest form the processor has (SSE2 always on x64; on x86 asked of the
// system once; AVX2 asked of the processor and the system once) and the
// scalar form elsewhere. Rows of any length are handled: each wide form takes
// as many pixels at a time as it can and leaves the rest to the next
// narrower form.
#pragma once

#include "framework/framework.h"

// One row of the own blending: source pixels s (colour bytes, alpha a) over
// target pixels d with the constant alpha k, every product rounded to the
// nearest as MulDiv(x, y, 255) rounds:
// - a straight source: a = a * k / 255 when k != 255, then each colour
//   s = s * a / 255;
// - a premultiplied source: when k != 255, s = s * k / 255 for each colour
//   and a = a * k / 255;
// - each target colour becomes d * (255 - a) / 255 + s, at most 255 (a
//   colour above its alpha, not a valid premultiplied pixel, would overflow
//   the byte), and the target's fourth byte becomes 0.
// A straight pixel with alpha 0 leaves the target's colours, one with alpha
// 255 copies the source's.
void ExtBlendRow(const BYTE* pSrc, BYTE* pDst, int nPixels, BYTE nConstantAlpha, bool bPremultiplied);
void ExtBlendRowScalar(const BYTE* pSrc, BYTE* pDst, int nPixels, BYTE nConstantAlpha, bool bPremultiplied);
void ExtBlendRowSse2(const BYTE* pSrc, BYTE* pDst, int nPixels, BYTE nConstantAlpha, bool bPremultiplied);

// Premultiplies one row into another (they may be the same): each colour c
// becomes c * a / 255 rounded down; alpha is kept.
void ExtPremultiplyRow(const BYTE* pSrc, BYTE* pDst, int nPixels);
void ExtPremultiplyRowScalar(const BYTE* pSrc, BYTE* pDst, int nPixels);
void ExtPremultiplyRowSse2(const BYTE* pSrc, BYTE* pDst, int nPixels);
// Only where ExtPremultiplyRowsUseAvx2 says so.
void ExtPremultiplyRowAvx2(const BYTE* pSrc, BYTE* pDst, int nPixels);

// Whether the plain names take the SSE2 forms: on this processor, unless
// they were told to keep to the scalar forms.
bool ExtBlendRowsUseSse2();
// Whether ExtPremultiplyRow takes the AVX2 form: on this processor and
// system, unless the rows keep to the scalar forms or it keeps to SSE2.
bool ExtPremultiplyRowsUseAvx2();
// Makes ExtPremultiplyRow keep to the SSE2 form (true) or take the AVX2 form
// where the processor has it (false, the start): the benchmark measures what
// processors without AVX2 get with it.
void ExtPremultiplyRowsKeepSse2(bool bKeepSse2);
// Makes the plain names keep to the scalar forms (true) or take the SSE2
// forms where the processor has them (false, the start): the benchmark
// measures both in one run with it.
void ExtBlendRowsKeepScalar(bool bKeepScalar);
