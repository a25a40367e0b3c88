// Images of any depth and mask set for the image tests, built straight in the
// image block, and a memory DC over a 32-bit DIB section whose pixels the
// tests read back.
#pragma once

#include "toolkit/base/bitmap.h"
#include "toolkit/base/pm_bridge.h"

#include <gtest/gtest.h>

#include <cstring>

namespace bitmap_test {

// Opens the block of CExtBitmap to the tests and counts content changes.
class TestBitmap : public CExtBitmap
{
public:
    using CExtBitmap::AllocateBlock;
    using CExtBitmap::BlockPrefix;
    using CExtBitmap::FreeBlock;
    using CExtBitmap::GetPrefix;
    using CExtBitmap::GetRowStride;
    using CExtBitmap::GetRows;

    // A zero-filled image; 16-bit images are 5-5-5 unless b565.
    bool Make(int nWidth, int nHeight, int nBitsPerPixel, bool b565 = false, DWORD dwAlphaMask = 0xFF000000)
    {
        DWORD r = 0x00FF0000, g = 0x0000FF00, b = 0x000000FF, a = dwAlphaMask;
        if (nBitsPerPixel == 16)
        {
            r = b565 ? 0xF800 : 0x7C00;
            g = b565 ? 0x07E0 : 0x03E0;
            b = 0x001F;
            a = 0;
        }
        else if (nBitsPerPixel < 16)
            r = g = b = a = 0;
        else if (nBitsPerPixel == 24)
            a = 0;
        BITMAPINFOHEADER* pHeader = AllocateBlock(nWidth, nHeight, nBitsPerPixel, r, g, b, a, 0);
        if (pHeader == nullptr)
            return false;
        AttachBlock(pHeader);
        NotifyChanged();
        return true;
    }
    // A 32-bit image filled with one straight pixel.
    bool Make32(int nWidth, int nHeight, BYTE r, BYTE g, BYTE b, BYTE a)
    {
        if (!Make(nWidth, nHeight, 32))
            return false;
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                Put32(x, y, r, g, b, a);
        return true;
    }
    void Put32(int x, int y, BYTE r, BYTE g, BYTE b, BYTE a)
    {
        BYTE* p = GetScanLine(y) + x * 4;
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
    BITMAPINFOHEADER* Header() { return m_pImageBuffer; }
    BYTE* Row(int y) { return GetScanLine(y); }
    RGBQUAD* Table() { return GetColorTable(m_pImageBuffer); }
    void OnContentChanged() override { ++m_nChanges; }

    int m_nChanges = 0;
};

// The process's paint-manager holder while it lives: the platform facts
// probed from the running system, changeable by the test.
class TestHolder : public CExtPmHolder
{
public:
    CExtPaintManager* GetInstalled() override { return nullptr; }
    bool IsNotificationSource(CWnd*) override { return true; }
};

// A memory DC over a top-down 32-bit DIB section, filled with a colour.
class Surface
{
public:
    Surface(int nWidth, int nHeight, DWORD dwFill = 0xFFFFFFFF) : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = nWidth;
        bi.bmiHeader.biHeight = -nHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBitmap = ::CreateDIBSection(m_hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_pBits = static_cast<DWORD*>(pBits);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        Fill(dwFill);
    }
    ~Surface()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    operator HDC() const { return m_hDC; }
    void Fill(DWORD dwPixel)
    {
        ::GdiFlush();
        for (int i = 0; i < m_nWidth * m_nHeight; ++i)
            m_pBits[i] = dwPixel;
    }
    // The pixel's four bytes as 0xAARRGGBB.
    DWORD At(int x, int y) const
    {
        ::GdiFlush();
        return m_pBits[y * m_nWidth + x];
    }
    DWORD Rgb(int x, int y) const { return At(x, y) & 0x00FFFFFF; }

    int m_nWidth;
    int m_nHeight;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    DWORD* m_pBits;
};

// The alpha of a pixel as GetPixelColor gives it.
inline BYTE AlphaAt(const CExtBitmap& bmp, int x, int y)
{
    BYTE nAlpha = 0;
    bmp.GetPixelColor(x, y, &nAlpha);
    return nAlpha;
}

inline RGBQUAD Quad(BYTE r, BYTE g, BYTE b, BYTE a)
{
    RGBQUAD q;
    q.rgbRed = r;
    q.rgbGreen = g;
    q.rgbBlue = b;
    q.rgbReserved = a;
    return q;
}

} // namespace bitmap_test
