/*
 * Splits colours into hue, lightness and saturation, puts them back together, mixes two colours by
 * weight and searches for an ink that reads on a ground. The two conversions back to RGB reduce
 * lightness and saturation to a low and a high level, from which a helper picks each channel by
 * its hue offset. The ink search builds its candidates with the 0..255 blend and tests them by
 * contrast ratio. The functions share no state.
 */
#include "toolkit/base/color_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace {

// The integer part of a channel value, held to 0..255.
inline BYTE ClampChannel(double v)
{
    // Both limits are tested before the cast, since converting a double outside the range of BYTE
    // is undefined.
    if (!(v > 0.0)) // also NaN
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<BYTE>(v);
}

inline BYTE ClampChannel(long long v)
{
    // Clamped while still wide: narrowing first would turn 256 into 0.
    return static_cast<BYTE>(std::min(255LL, std::max(0LL, v)));
}

inline double Clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

// One channel of HLStoRGB.
double HueValue(double m1, double m2, double h)
{
    if (h < 0.0)
        h += 1.0;
    else if (h > 1.0)
        h -= 1.0;
    // Over the hue circle the channel rises for a sixth, stays at m2 up to a half, falls until two
    // thirds and rests at m1. One wrap above is enough because callers add or subtract at most a
    // third.
    if (6.0 * h < 1.0)
        return m1 + (m2 - m1) * h * 6.0;
    if (2.0 * h < 1.0)
        return m2;
    if (3.0 * h < 2.0)
        return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6.0;
    return m1;
}

// One channel of HSLtoRGBDegrees.
float HueValueDegrees(float m1, float m2, float h)
{
    if (h < 0.0f)
        h += 360.0f;
    else if (h > 360.0f)
        h -= 360.0f;
    if (h < 60.0f)
        return m1 + (m2 - m1) * h / 60.0f;
    if (h < 180.0f)
        return m2;
    if (h < 240.0f)
        return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
    return m1;
}

double Shift(double v, double d)
{
    // With v = 0.4, d = 0.5 gives 0.4 + 0.6 * 0.5 = 0.7 and d = -0.5 gives 0.2.
    if (d > 0.0)
        v += (1.0 - v) * d;
    else if (d < 0.0)
        v *= 1.0 + d;
    return Clamp01(v);
}

} // namespace

void RGBtoHLS(COLORREF clr, double* pHue, double* pSaturation, double* pLightness)
{
    const double r = GetRValue(clr) / 255.0;
    const double g = GetGValue(clr) / 255.0;
    const double b = GetBValue(clr) / 255.0;
    const double dMax = std::max(r, std::max(g, b));
    const double dMin = std::min(r, std::min(g, b));
    const double l = (dMax + dMin) / 2.0;
    double h = 0.0;
    double s = 0.0;
    // Greys skip this block, which would divide by a zero d; their hue and saturation stay 0.
    if (dMax != dMin)
    {
        const double d = dMax - dMin;
        s = l < 0.5 ? d / (dMax + dMin) : d / (2.0 - dMax - dMin);
        if (r == dMax)
            h = (g - b) / d;
        else if (g == dMax)
            h = 2.0 + (b - r) / d;
        else
            h = 4.0 + (r - g) / d;
        h /= 6.0;
        // Only a red maximum with more blue than green gets here: magenta gives -1, then -1/6, and
        // wraps to 5/6.
        if (h < 0.0)
            h += 1.0;
    }
    if (pHue != nullptr)
        *pHue = h;
    if (pSaturation != nullptr)
        *pSaturation = s;
    if (pLightness != nullptr)
        *pLightness = l;
}

COLORREF HLStoRGB(double h, double l, double s)
{
    if (s == 0.0)
    {
        const BYTE v = ClampChannel(l * 255.0);
        return RGB(v, v, v);
    }
    // m1 and m2 lie equally far from l. For l = 0.5 and s = 1 they are 0 and 1, so hue 0 yields
    // pure red.
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    return RGB(ClampChannel(HueValue(m1, m2, h + 1.0 / 3.0) * 255.0), ClampChannel(HueValue(m1, m2, h) * 255.0),
               ClampChannel(HueValue(m1, m2, h - 1.0 / 3.0) * 255.0));
}

COLORREF AdjustColorHLS(COLORREF clr, double dHueDelta, double dLightnessDelta, double dSaturationDelta)
{
    double h = 0.0, s = 0.0, l = 0.0;
    RGBtoHLS(clr, &h, &s, &l);
    // Lightness goes in before saturation here, while RGBtoHLS hands them out the other way round;
    // a mix-up would still compile.
    return HLStoRGB(Shift(h, dHueDelta), Shift(l, dLightnessDelta), Shift(s, dSaturationDelta));
}

COLORREF HSLtoRGBDegrees(double dHueDegrees, double dLightness, double dSaturation)
{
    const float h = static_cast<float>(dHueDegrees);
    const float l = static_cast<float>(dLightness);
    const float s = static_cast<float>(dSaturation);
    if (s == 0.0f)
    {
        const BYTE v = ClampChannel(static_cast<double>(l * 255.0f));
        return RGB(v, v, v);
    }
    const float m2 = l <= 0.5f ? l * s + l : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    return RGB(ClampChannel(static_cast<double>(HueValueDegrees(m1, m2, h + 120.0f) * 255.0f)),
               ClampChannel(static_cast<double>(HueValueDegrees(m1, m2, h) * 255.0f)),
               ClampChannel(static_cast<double>(HueValueDegrees(m1, m2, h - 120.0f) * 255.0f)));
}

COLORREF BlendColors(COLORREF clrA, COLORREF clrB, int nWeight)
{
    const long long w = nWeight;
    // The division truncates: a = 200, b = 100, w = 64 gives 31900 / 255 = 125. Weights 0 and 255
    // return b and a exactly.
    const auto mix = [w](int a, int b) { return ClampChannel((w * a + (255 - w) * b) / 255); };
    return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)),
               mix(GetBValue(clrA), GetBValue(clrB)));
}

COLORREF BlendColorsPercent(COLORREF clrA, COLORREF clrB, int nWeight)
{
    // A weight of 100 or more is per mille: 100 gives a tenth of a.
    const long long d = nWeight < 100 ? 100 : 1000;
    const long long w = nWeight;
    // Adding d / 2 rounds halves up: 255 over 0 at weight 50 gives 12800 / 100 = 128.
    const auto mix = [w, d](int a, int b) { return ClampChannel((w * a + (d - w) * b + d / 2) / d); };
    return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)),
               mix(GetBValue(clrA), GetBValue(clrB)));
}

namespace {

double LinearChannel(int v)
{
    const double c = v / 255.0;
    // Channels 0 to 10 fall on the straight segment, the rest on the power curve.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(COLORREF clr)
{
    return 0.2126 * LinearChannel(GetRValue(clr)) + 0.7152 * LinearChannel(GetGValue(clr)) +
           0.0722 * LinearChannel(GetBValue(clr));
}

double ContrastRatio(COLORREF clrA, COLORREF clrB)
{
    const double la = RelativeLuminance(clrA), lb = RelativeLuminance(clrB);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF ReadableInk(COLORREF clrInk, COLORREF clrGround, double dMinRatio)
{
    // Clears the high byte, so an ink returned unchanged is a plain RGB value like the blended
    // ones.
    clrInk &= 0x00FFFFFF;
    if (ContrastRatio(clrInk, clrGround) >= dMinRatio)
        return clrInk;
    const COLORREF arrTargets[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    // Both directions are tried at each step, so the smallest step wins, and black wins a tie.
    // Step 255 is the pure target.
    for (int nStep = 1; nStep <= 255; ++nStep)
        for (const COLORREF clrTarget : arrTargets)
        {
            const COLORREF clr = BlendColors(clrTarget, clrInk, nStep);
            if (ContrastRatio(clr, clrGround) >= dMinRatio)
                return clr;
        }
    return ContrastRatio(arrTargets[0], clrGround) >= ContrastRatio(arrTargets[1], clrGround) ? arrTargets[0]
                                                                                              : arrTargets[1];
}
