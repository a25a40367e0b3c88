// A memory device context over a white 32-bit picture, for text tests that
// compare what two ways of drawing put on the surface.
#pragma once

#include "framework/platform.h"

#include <cstdint>
#include <vector>

// Gives GDI a memory surface whose pixels can be read directly through the pointer from
// CreateDIBSection. GDI may batch its drawing, so the methods that touch the bits call GdiFlush
// first, or take them from Pixels, which does. The destructor selects the old font and bitmap back
// before it deletes the bitmap and the DC.
class DibDC
{
public:
    DibDC(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = nWidth;
        // A negative height stores the top row first, so the pixel at x, y is at y * width + x.
        bmi.bmiHeader.biHeight = -nHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
        m_hOldFont = ::SelectObject(m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        Clear();
    }
    ~DibDC()
    {
        ::SelectObject(m_hDC, m_hOldFont);
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    DibDC(const DibDC&) = delete;
    DibDC& operator=(const DibDC&) = delete;

    operator HDC() const { return m_hDC; }

    void Clear()
    {
        ::GdiFlush();
        uint32_t* p = static_cast<uint32_t*>(m_pBits);
        for (int i = 0; i < m_nWidth * m_nHeight; ++i)
            p[i] = 0x00FFFFFF;
    }
    // A copy that later drawing does not change. The top byte is left in, while the other readers
    // mask it off.
    std::vector<uint32_t> Pixels() const
    {
        ::GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(m_pBits);
        return std::vector<uint32_t>(p, p + m_nWidth * m_nHeight);
    }
    // The pixel at x, y as 0x00RRGGBB.
    uint32_t Pixel(int x, int y) const
    {
        ::GdiFlush();
        return static_cast<const uint32_t*>(m_pBits)[y * m_nWidth + x] & 0x00FFFFFF;
    }
    // The bounding box of the pixels that are not white; false when none.
    bool InkBox(RECT& rc) const
    {
        ::GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(m_pBits);
        // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
        // exclusive: a single pixel at 3, 5 gives 3, 5, 4, 6. Without ink, right stays 0 and the
        // result is false.
        rc = RECT{m_nWidth, m_nHeight, 0, 0};
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                if ((p[y * m_nWidth + x] & 0x00FFFFFF) != 0x00FFFFFF)
                {
                    rc.left = x < rc.left ? x : rc.left;
                    rc.top = y < rc.top ? y : rc.top;
                    rc.right = x + 1 > rc.right ? x + 1 : rc.right;
                    rc.bottom = y + 1 > rc.bottom ? y + 1 : rc.bottom;
                }
        return rc.right > rc.left;
    }
    bool IsBlank() const
    {
        for (uint32_t px : Pixels())
            if ((px & 0x00FFFFFF) != 0x00FFFFFF)
                return false;
        return true;
    }

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    void* m_pBits = nullptr;
    HGDIOBJ m_hOldBitmap;
    HGDIOBJ m_hOldFont;
};
