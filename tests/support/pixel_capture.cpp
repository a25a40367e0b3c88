/*
 * Reads drawn pixels back from GDI and answers colour questions about them. The window, print and
 * device captures prepare a DC and a rectangle, then hand over to CaptureDC, which fills m_pixels,
 * m_width and m_height. The queries and savers only read that state, so a capture has to succeed
 * first: on an empty picture GetPixel gives CLR_INVALID, the counts give 0 and the savers return
 * false. Colours are stored as 0x00RRGGBB and turned into COLORREF order only in GetPixel, through
 * which the counting and bounds queries go.
 */
#include "tests/support/pixel_capture.h"
#include "tools/png/png_writer.h"

#include <cstdio>
#include <cstdlib>

namespace test_support {

bool PixelCapture::CaptureDC(HDC hdc, const RECT& rect)
{
    // The old picture goes first, so a capture that fails from here on leaves an empty one, not
    // stale pixels.
    m_pixels.clear();
    m_width = m_height = 0;
    const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    if (!hdc || cx <= 0 || cy <= 0)
        return false;

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes row 0 the top row, so pixel (x, y) sits at index y * width + x.
    bmi.bmiHeader.biHeight = -cy; // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC hMem = ::CreateCompatibleDC(hdc);
    HBITMAP hDib = ::CreateDIBSection(hMem, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!hMem || !hDib || !bits)
    {
        if (hDib)
            ::DeleteObject(hDib);
        if (hMem)
            ::DeleteDC(hMem);
        return false;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hDib);
    // The source rectangle is logical; BitBlt maps it through the source DC.
    const BOOL ok = ::BitBlt(hMem, 0, 0, cx, cy, hdc, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    // GDI may batch drawing calls, hence the flush before the bits are read directly. They belong
    // to the DIB section and must be copied before the bitmap is deleted.
    if (ok)
    {
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        m_pixels.assign(p, p + static_cast<size_t>(cx) * cy);
        // The fourth byte of a 32-bit BI_RGB pixel has no defined value; clearing it lets colours
        // be compared as whole numbers.
        for (auto& px : m_pixels)
            px &= 0x00FFFFFF;
        m_width = cx;
        m_height = cy;
    }
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hDib);
    ::DeleteDC(hMem);
    return ok != FALSE;
}

bool PixelCapture::CaptureDevice(HDC hdc, const RECT& deviceRect)
{
    // Saving the DC state lets the clip region, mapping mode, origins and layout be reset for the
    // copy and put back by one RestoreDC.
    const int nSaved = ::SaveDC(hdc);
    ::SelectClipRgn(hdc, nullptr);
    ::SetMapMode(hdc, MM_TEXT);
    ::SetViewportOrgEx(hdc, 0, 0, nullptr);
    ::SetWindowOrgEx(hdc, 0, 0, nullptr);
    // A right-to-left layout would mirror x coordinates, so it is switched off for the copy.
    const DWORD dwLayout = ::GetLayout(hdc);
    if (dwLayout != GDI_ERROR && dwLayout != 0)
        ::SetLayout(hdc, 0);
    const bool ok = CaptureDC(hdc, deviceRect);
    ::RestoreDC(hdc, nSaved);
    return ok;
}

bool PixelCapture::CaptureWindow(HWND hwnd, bool bClient)
{
    RECT rc;
    HDC hdc;
    if (bClient)
    {
        ::GetClientRect(hwnd, &rc);
        hdc = ::GetDC(hwnd);
    }
    else
    {
        ::GetWindowRect(hwnd, &rc);
        ::OffsetRect(&rc, -rc.left, -rc.top);
        // A window DC has its origin at the window's own corner, so the screen rectangle is
        // shifted there: (100, 50)-(300, 200) becomes (0, 0)-(200, 150).
        hdc = ::GetWindowDC(hwnd);
    }
    const bool ok = CaptureDC(hdc, rc);
    ::ReleaseDC(hwnd, hdc);
    return ok;
}

bool PixelCapture::CapturePrinted(HWND hwnd, LPARAM printFlags, COLORREF fillFirst)
{
    RECT rcClient;
    ::GetClientRect(hwnd, &rcClient);
    const int width = rcClient.right - rcClient.left;
    const int height = rcClient.bottom - rcClient.top;
    if (width <= 0 || height <= 0)
        return false;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    bool ok = false;
    if (hBitmap != nullptr)
    {
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        if (fillFirst != CLR_INVALID)
        {
            HBRUSH hBrush = ::CreateSolidBrush(fillFirst);
            ::FillRect(hMem, &rcClient, hBrush);
            ::DeleteObject(hBrush);
        }
        ::SendMessage(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(hMem), printFlags);
        // Read while the bitmap is still selected into hMem, and in device pixels, since the
        // window's painting may have left origins or clipping changed in the DC.
        ok = CaptureDevice(hMem, rcClient);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
    }
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return ok;
}

COLORREF PixelCapture::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    const uint32_t px = m_pixels[static_cast<size_t>(y) * m_width + x];
    // Red and blue change places: the stored 0x00112233 comes back as the COLORREF 0x00332211.
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

int PixelCapture::CountColor(COLORREF color, const RECT& rect) const
{
    int count = 0;
    // Clipping keeps GetPixel inside the picture. With a width of 10, a rectangle from 8 to 15
    // counts columns 8 and 9; one wholly outside counts 0.
    const int x0 = AfxMax<int>(rect.left, 0), x1 = AfxMin<int>(rect.right, m_width);
    const int y0 = AfxMax<int>(rect.top, 0), y1 = AfxMin<int>(rect.bottom, m_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (GetPixel(x, y) == color)
                ++count;
    return count;
}

int PixelCapture::CountColor(COLORREF color) const
{
    const RECT all = {0, 0, m_width, m_height};
    return CountColor(color, all);
}

int PixelCapture::CountColorNear(COLORREF color, int tolerance, const RECT& rect) const
{
    int count = 0;
    const int x0 = AfxMax<int>(rect.left, 0), x1 = AfxMin<int>(rect.right, m_width);
    const int y0 = AfxMax<int>(rect.top, 0), y1 = AfxMin<int>(rect.bottom, m_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const COLORREF c = GetPixel(x, y);
            // The limit is inclusive and applies per channel: with tolerance 2, a channel of 100
            // accepts 98 to 102.
            if (std::abs(GetRValue(c) - GetRValue(color)) <= tolerance &&
                std::abs(GetGValue(c) - GetGValue(color)) <= tolerance &&
                std::abs(GetBValue(c) - GetBValue(color)) <= tolerance)
                ++count;
        }
    return count;
}

bool PixelCapture::IsUniform(const RECT& rect, COLORREF color) const
{
    // A rectangle reaching past the picture is refused, not clipped. An empty one inside it
    // passes, as 0 matches equal an area of 0.
    if (rect.left < 0 || rect.top < 0 || rect.right > m_width || rect.bottom > m_height)
        return false;
    return CountColor(color, rect) == (rect.right - rect.left) * (rect.bottom - rect.top);
}

RECT PixelCapture::BoundsNot(COLORREF background) const
{
    // Starts inside out so that the first differing pixel sets all four sides. Right and bottom
    // are exclusive: a single pixel at (3, 5) gives {3, 5, 4, 6}. With no such pixel, right stays
    // 0 and the result becomes the zero rectangle.
    RECT r = {m_width, m_height, 0, 0};
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (GetPixel(x, y) != background)
            {
                r.left = AfxMin<LONG>(r.left, x);
                r.top = AfxMin<LONG>(r.top, y);
                r.right = AfxMax<LONG>(r.right, x + 1);
                r.bottom = AfxMax<LONG>(r.bottom, y + 1);
            }
    if (r.right <= r.left)
        r = RECT{0, 0, 0, 0};
    return r;
}

namespace {

void Put16(std::vector<unsigned char>& v, uint32_t n)
{
    v.push_back(n & 0xFF);
    v.push_back((n >> 8) & 0xFF);
}
void Put32(std::vector<unsigned char>& v, uint32_t n)
{
    // Low half first, giving little-endian order: 0x12345678 is written as 78 56 34 12.
    Put16(v, n & 0xFFFF);
    Put16(v, n >> 16);
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first in the condition so that it runs even after a short write; its result
    // also reports data that could not be flushed.
    return std::fclose(f) == 0 && ok;
}

} // namespace

bool PixelCapture::SaveBmp(const std::string& path) const
{
    if (Empty())
        return false;
    const uint32_t imageSize = static_cast<uint32_t>(m_pixels.size() * 4);
    std::vector<unsigned char> v;
    v.push_back('B');
    v.push_back('M');
    // File size, then the offset of the pixels after the 14-byte and 40-byte headers. A 2 by 3
    // picture has 24 bytes of pixels, so 78 in all, starting at 54.
    Put32(v, 14 + 40 + imageSize);
    Put32(v, 0);
    Put32(v, 14 + 40);
    Put32(v, 40);
    Put32(v, static_cast<uint32_t>(m_width));
    Put32(v, static_cast<uint32_t>(-m_height)); // top-down
    Put16(v, 1);
    Put16(v, 32);
    Put32(v, BI_RGB);
    Put32(v, imageSize);
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, 0);
    Put32(v, 0);
    // Little-endian output turns 0x00RRGGBB into the bytes blue, green, red, 0 that the format
    // expects. Rows of 4-byte pixels need no padding.
    for (uint32_t px : m_pixels)
        Put32(v, px);
    return WriteFile(path, v);
}

bool PixelCapture::SavePng(const std::string& path) const
{
    return !Empty() && png_writer::SavePng(path, m_width, m_height, m_pixels);
}

bool PixelCapture::SaveForDebug(const char* name) const
{
    char dir[MAX_PATH];
    const DWORD n = ::GetEnvironmentVariableA("LEILAO_TEST_DUMP_DIR", dir, sizeof dir);
    // 0 means the variable is unset or empty; a value of at least the buffer size means it did not
    // fit. Past this check the path is not empty, so back() is valid.
    if (n == 0 || n >= sizeof dir)
        return false;
    std::string path(dir);
    if (path.back() != '\\' && path.back() != '/')
        path += '\\';
    return SavePng(path + name + ".png");
}

} // namespace test_support
