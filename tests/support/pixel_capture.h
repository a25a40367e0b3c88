// Pixel read-back for drawing tests: copies a window's client area, a whole
// window or part of any DC into a 32-bit top-down buffer, answers GetPixel-like
// queries and can dump the picture to a PNG or BMP file for a human to look at.
#pragma once

#include "framework/platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

class PixelCapture
{
public:
    PixelCapture() = default;

    // Copies the rectangle (in the DC's logical coordinates) of a DC.
    bool CaptureDC(HDC hdc, const RECT& rect);
    // Copies the rectangle in device pixels, whatever mapping mode, origins
    // and clipping the DC has at the moment (they are left as they were).
    // Use it for a memory DC: its bitmap cannot be selected elsewhere.
    bool CaptureDevice(HDC hdc, const RECT& deviceRect);
    // Copies a window's client area (bClient) or whole window from the screen;
    // the window must be visible and not covered.
    bool CaptureWindow(HWND hwnd, bool bClient = true);
    // Has a window paint its client area into a 24-bit DIB through
    // WM_PRINT with the given PRF_ flags and copies it; works for a window
    // that is hidden or covered. With a fill colour the DIB is filled with it
    // first (CLR_INVALID: left black).
    bool CapturePrinted(HWND hwnd, LPARAM printFlags, COLORREF fillFirst = CLR_INVALID);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_pixels.empty(); }

    // The colour at (x, y) as COLORREF (0x00BBGGRR); CLR_INVALID outside.
    COLORREF GetPixel(int x, int y) const;
    // Number of pixels of the given colour inside rect (clipped to the image).
    int CountColor(COLORREF color, const RECT& rect) const;
    int CountColor(COLORREF color) const;
    // Pixels whose channels each lie within tolerance of the colour
    // (for anti-aliased or dithered output).
    int CountColorNear(COLORREF color, int tolerance, const RECT& rect) const;
    // True when every pixel of rect has the colour.
    bool IsUniform(const RECT& rect, COLORREF color) const;
    // Bounding box of the pixels that differ from background; empty if none.
    RECT BoundsNot(COLORREF background) const;

    bool SaveBmp(const std::string& path) const;
    bool SavePng(const std::string& path) const;
    // Writes <name>.png into the folder named by the environment variable
    // LEILAO_TEST_DUMP_DIR, when it is set (for looking at a failing test).
    bool SaveForDebug(const char* name) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels; // 0x00RRGGBB, top row first
};

} // namespace test_support
