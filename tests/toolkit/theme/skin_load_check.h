// What the skin tests share: a skin resource read straight from its stored
// bytes (without the toolkit's image code), the pixels of a loaded image as
// stored, and the comparison of a loaded image with its resource by the
// preparation its theme gives it.
#pragma once

#include <gtest/gtest.h>

#include "toolkit/base/bitmap.h"
#include "toolkit/theme/res/skin_catalog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace skin_load_check {

// ---- the resource as stored ------------------------------------------------

struct Px
{
    int b, g, r, a;
};

// An RT_BITMAP resource of 24 or 32 bits, read straight from its bytes.
class StoredImage
{
public:
    explicit StoredImage(unsigned nId)
    {
        HMODULE hModule = ::GetModuleHandleW(nullptr);
        HRSRC hResource = ::FindResourceW(hModule, MAKEINTRESOURCEW(nId), MAKEINTRESOURCEW(2)); // RT_BITMAP
        HGLOBAL hData = hResource != nullptr ? ::LoadResource(hModule, hResource) : nullptr;
        if (hData == nullptr || ::SizeofResource(hModule, hResource) < sizeof(BITMAPINFOHEADER))
            return;
        m_pHeader = static_cast<const BITMAPINFOHEADER*>(::LockResource(hData));
        m_pBits = reinterpret_cast<const std::uint8_t*>(m_pHeader) + m_pHeader->biSize +
                  m_pHeader->biClrUsed * sizeof(RGBQUAD);
        m_nStride = ((static_cast<size_t>(m_pHeader->biWidth) * m_pHeader->biBitCount + 31) / 32) * 4;
    }
    bool IsValid() const { return m_pHeader != nullptr; }
    int Width() const { return m_pHeader->biWidth; }
    int Height() const { return m_pHeader->biHeight; }
    int Bits() const { return m_pHeader->biBitCount; }
    // x from the left, y from the top; alpha 255 for 24 bits.
    Px At(int x, int y) const
    {
        const std::uint8_t* p = m_pBits + m_nStride * static_cast<size_t>(Height() - 1 - y) + (Bits() / 8) * x;
        return Px{p[0], p[1], p[2], Bits() == 32 ? p[3] : 255};
    }

private:
    const BITMAPINFOHEADER* m_pHeader = nullptr;
    const std::uint8_t* m_pBits = nullptr;
    size_t m_nStride = 0;
};

// The pixel of an image as stored (not divided back when premultiplied).
inline Px StoredPixel(const CExtBitmap& bmp, int x, int y)
{
    CExtBitmap copy(bmp);
    copy.SetPremultipliedFlag(false);
    RGBQUAD q = {};
    EXPECT_TRUE(copy.GetPixel(x, y, q)) << x << "," << y;
    return Px{q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved};
}

// All stored pixels of a 32-bit image, rows from the top.
inline std::vector<Px> StoredPixels(const CExtBitmap& bmp)
{
    CExtBitmap copy(bmp);
    copy.SetPremultipliedFlag(false);
    const CSize size = copy.GetSize();
    std::vector<Px> pixels;
    pixels.reserve(static_cast<size_t>(size.cx) * size.cy);
    for (int y = 0; y < size.cy; ++y)
    {
        for (int x = 0; x < size.cx; ++x)
        {
            RGBQUAD q = {};
            copy.GetPixel(x, y, q);
            pixels.push_back(Px{q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved});
        }
    }
    return pixels;
}

// A colour channel multiplied by alpha, rounded.
inline int Mul(int nChannel, int nAlpha)
{
    return (nChannel * nAlpha + 127) / 255;
}

inline bool Same(const Px& a, const Px& b)
{
    return a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a;
}

inline std::string Text(const Px& p)
{
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + " a" +
           std::to_string(p.a) + ")";
}

inline const SkinImageInfo* CatalogEntry(unsigned nId)
{
    for (const SkinImageInfo& info : g_arrSkinImages)
        if (info.nId == nId)
            return &info;
    return nullptr;
}

// ---- the load list ---------------------------------------------------------

enum class Prep
{
    Plain,                    // as stored
    Keyed,                    // 32 bits, magenta transparent black
    KeyedBlack1,              // 32 bits, RGB(1,1,1) transparent black
    Marked,                   // stored premultiplied, flagged
    Premultiplied,            // stored straight, premultiplied at load and flagged
    DividedBack,              // stored premultiplied, divided back, not flagged
    Scaled,                   // flagged, then scaled to a caption height (straight)
    Scaled32,                 // 32 bits, scaled to the active caption height
    KeyedPremultiplied,       // keyed (magenta), then premultiplied and flagged
    KeyedBlack1Premultiplied, // keyed (RGB(1,1,1)), then premultiplied and flagged
    Greyed,                   // as stored, without saturation (magenta kept)
};

struct Loaded
{
    const char* pszMember;
    const CExtBitmap& bmp;
    unsigned nId;
    int nCells;
    Prep ePrep;
};

// The stored image and the loaded one agree pixel for pixel as the
// preparation says; answers the number of pixels that do not.
inline int CountMismatches(const Loaded& entry, const StoredImage& stored, std::string& strFirst)
{
    int nBad = 0;
    const auto fail = [&](int x, int y, const Px& got, const Px& want) {
        if (nBad++ == 0)
            strFirst = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + Text(got) + " for " + Text(want);
    };
    const std::vector<Px> pixels = StoredPixels(entry.bmp);
    for (int y = 0; y < stored.Height(); ++y)
    {
        for (int x = 0; x < stored.Width(); ++x)
        {
            const Px want = stored.At(x, y);
            Px got = pixels[static_cast<size_t>(y) * stored.Width() + x];
            if (stored.Bits() == 24 && entry.ePrep == Prep::Plain)
                got.a = 255; // no alpha to compare
            switch (entry.ePrep)
            {
            case Prep::Plain:
            case Prep::Marked:
                if (!Same(got, want))
                    fail(x, y, got, want);
                break;
            case Prep::Keyed:
            case Prep::KeyedBlack1:
            case Prep::KeyedPremultiplied:
            case Prep::KeyedBlack1Premultiplied:
            {
                const bool bMagenta = entry.ePrep == Prep::Keyed || entry.ePrep == Prep::KeyedPremultiplied;
                const int nKey = bMagenta ? 0xFF00FF : 0x010101;
                const bool bKey = ((want.r << 16) | (want.g << 8) | want.b) == nKey;
                const Px expected = bKey ? Px{0, 0, 0, 0} : Px{want.b, want.g, want.r, 255};
                if (!Same(got, expected))
                    fail(x, y, got, expected);
                break;
            }
            case Prep::Premultiplied:
            {
                const Px expected = {Mul(want.b, want.a), Mul(want.g, want.a), Mul(want.r, want.a), want.a};
                if (got.a != want.a || std::abs(got.b - expected.b) > 1 || std::abs(got.g - expected.g) > 1 ||
                    std::abs(got.r - expected.r) > 1)
                    fail(x, y, got, expected);
                break;
            }
            case Prep::DividedBack:
            {
                // Multiplied again, the straight colour gives the stored one.
                const Px again = {Mul(got.b, got.a), Mul(got.g, got.a), Mul(got.r, got.a), got.a};
                if (got.a != want.a || std::abs(again.b - want.b) > 1 || std::abs(again.g - want.g) > 1 ||
                    std::abs(again.r - want.r) > 1)
                    fail(x, y, again, want);
                break;
            }
            case Prep::Greyed:
            {
                // The lightness stays, the saturation goes (magenta is kept).
                const bool bMagenta = want.r == 255 && want.g == 0 && want.b == 255;
                const int nLight = (std::max({want.r, want.g, want.b}) + std::min({want.r, want.g, want.b}) + 1) / 2;
                const bool bGood =
                    got.a == want.a &&
                    (bMagenta ? Same(got, want)
                              : (want.a == 0 || (std::abs(got.r - nLight) <= 2 && std::abs(got.g - nLight) <= 2 &&
                                                 std::abs(got.b - nLight) <= 2)));
                if (!bGood)
                    fail(x, y, got, Px{nLight, nLight, nLight, want.a});
                break;
            }
            default:
                break;
            }
        }
    }
    return nBad;
}

} // namespace skin_load_check
