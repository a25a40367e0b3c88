// The screen's colour depth as the themes read it for their palette-display
// fallbacks. A program (or a test) may pin it; 0 reads the screen.
#pragma once

// Bits per pixel of the screen, or the pinned value.
int GetThemeScreenBitsPerPixel();
// Pins the depth the themes see (0: the screen's own again).
void SetThemeScreenBitsPerPixelOverride(int nBitsPerPixel);

// A palette display (8 bits per pixel or fewer, as the themes see it): the
// themes then fall back to plain colours and patterns.
inline bool IsPaletteDisplay()
{
    return GetThemeScreenBitsPerPixel() <= 8;
}
