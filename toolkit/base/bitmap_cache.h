// CExtBitmapCache: an image that keeps, next to its pixels, a ready 32-bit DIB
// section of them in premultiplied form, so that alpha-blending the same
// image again and again (the themes keep their skins in it) costs one call of
// the platform's AlphaBlend. The section is made by the first alpha-blended
// drawing and dropped by every change of the image.
#pragma once

#include "toolkit/base/bitmap.h"

class CExtBitmapCache : public CExtBitmap
{
public:
    CExtBitmapCache();
    // A copy of the image, without a cache.
    CExtBitmapCache(const CExtBitmapCache& other);
    CExtBitmapCache& operator=(const CExtBitmapCache& other);
    ~CExtBitmapCache() override;

    bool AssignFrom(const CExtBitmap& other, bool bRaiseOnFailure = false) override;
    void Empty() override;
    // From the cached section through the platform's AlphaBlend (made first
    // when there is none); on a right-to-left device context, without the
    // platform's blending, or when it fails, as CExtBitmap::AlphaBlend.
    int AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY, int nSrcWidth,
                   int nSrcHeight, BYTE nConstantAlpha = 255) const override;
    // Drops the cached section.
    void OnContentChanged() override;

    // Makes the cached section again; none when the platform's AlphaBlend is
    // missing or the image has no alpha (empty, not 32 bits, alpha mask 0).
    void BuildCache() const;
    // The cached section (nullptr when there is none); the cache owns it.
    HBITMAP GetCachedBitmap() const { return m_hCachedBitmap; }

private:
    void DropCache() const;

    // Built on demand by the drawing of a const image.
    mutable HBITMAP m_hCachedBitmap;
};
