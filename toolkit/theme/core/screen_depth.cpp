#include "toolkit/theme/core/screen_depth.h"

#include "framework/framework.h"

namespace {

int g_nScreenBitsPerPixelOverride = 0;

} // namespace

int GetThemeScreenBitsPerPixel()
{
    if (g_nScreenBitsPerPixelOverride > 0)
        return g_nScreenBitsPerPixelOverride;
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return 32;
    const int nBitsPerPixel = ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
    ::ReleaseDC(nullptr, hDC);
    return nBitsPerPixel;
}

void SetThemeScreenBitsPerPixelOverride(int nBitsPerPixel)
{
    g_nScreenBitsPerPixelOverride = nBitsPerPixel > 0 ? nBitsPerPixel : 0;
}
