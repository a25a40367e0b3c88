// Colour arithmetic of the images and the themes: conversions between RGB
// and hue, lightness and saturation, blends of two colours, and how well one
// colour reads on another. Colours are
// COLORREF values (0x00BBGGRR); hue, lightness and saturation are doubles in
// 0..1 unless said otherwise. Every channel a function computes is clamped to
// 0..255, never wrapped.
#pragma once

#include "framework/framework.h"

// Hue, saturation and lightness of the colour.
void RGBtoHLS(COLORREF clr, double* pHue, double* pSaturation, double* pLightness);
// The colour of hue, lightness and saturation (the grey of the lightness when
// the saturation is 0); channels truncated.
COLORREF HLStoRGB(double dHue, double dLightness, double dSaturation);
// Each of hue, lightness and saturation moved by its delta d (-1..1): towards
// 1 by (1 - v) * d for d > 0, towards 0 by v * d for d < 0.
COLORREF AdjustColorHLS(COLORREF clr, double dHueDelta, double dLightnessDelta, double dSaturationDelta);
// HLStoRGB with the hue in degrees (0..360), computed in single precision.
COLORREF HSLtoRGBDegrees(double dHueDegrees, double dLightness, double dSaturation);
// Per channel (w * a + (255 - w) * b) / 255: nWeight 0..255 is the share of a.
COLORREF BlendColors(COLORREF clrA, COLORREF clrB, int nWeight);
// Per channel the rounded (w * a + (d - w) * b) / d with d = 100 for a weight
// below 100 (per cent), but d = 1000 for a weight of 100 or more: such a
// weight is read per mille, so 100 is 10 % of a, not 100 %, and 500 is half.
// Callers rely on that reading; it is kept as it is.
COLORREF BlendColorsPercent(COLORREF clrA, COLORREF clrB, int nWeight);

// The relative luminance of the colour (0 black .. 1 white): its channels
// turned linear from sRGB, weighted 0.2126 red, 0.7152 green, 0.0722 blue.
double RelativeLuminance(COLORREF clr);
// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with L1 the
// lighter one's relative luminance: 1 (the same) .. 21 (black on white).
double ContrastRatio(COLORREF clrA, COLORREF clrB);
// An ink that reads on the ground: the ink itself when it reaches the ratio
// there, else the colour nearest to it on its way to black or to white (the
// way that needs the shorter step, in 1/255 of the way) that does; black or
// white, whichever reads better, when no step reaches it.
COLORREF ReadableInk(COLORREF clrInk, COLORREF clrGround, double dMinRatio);
