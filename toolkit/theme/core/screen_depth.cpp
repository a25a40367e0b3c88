/*
 * Reports the colour depth the themes go by, which is a pinned value when one above 0 was set,
 * else the screen's own.
 */
#include "toolkit/theme/core/screen_depth.h"

#include "toolkit/theme/core/paint_manager_drawing.h"

namespace {

int g_nScreenBitsPerPixelOverride = 0;

} // namespace

int GetThemeScreenBitsPerPixel()
{
    return g_nScreenBitsPerPixelOverride > 0 ? g_nScreenBitsPerPixelOverride : GetScreenBitsPerPixel();
}

void SetThemeScreenBitsPerPixelOverride(int nBitsPerPixel)
{
    g_nScreenBitsPerPixelOverride = nBitsPerPixel > 0 ? nBitsPerPixel : 0;
}
