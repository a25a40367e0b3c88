// CExtBitmapCache: an image that keeps, next to its pixels, a ready 32-bit DIB
// section of them in premultiplied form, so that alpha-blending the same
// image again and again (the themes keep their skins in it) costs one call of
// the platform's AlphaBlend. The section is made by the first alpha-blended
// drawing and dropped by every change of the image. Large smoothed stretches
// (a window frame's skin stretched over the whole window) are kept too, for
// the last few sizes, and copied instead of worked out again, whole or the
// part a cut leaves visible; a source whose rows are each of one colour is
// stretched to one column and copied across.
#pragma once

#include "toolkit/base/bitmap.h"

#include <atomic>
#include <memory>
#include <vector>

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
    // A smoothed stretch (HALFTONE, SRCCOPY) over at least
    // kMinStretchedPixels on a 32-bit memory DC (plain mapping, left to
    // right) that shows any of the destination (a cut one no larger than
    // the screens) is copied through the DC's clipping from a kept stretch
    // of the same source rectangle to the same size, made whole on a
    // section of its own by the first such drawing.
    // Shown whole, the pixels are the same as drawn straight; cut by the
    // clipping region or the surface's edge (a partial repaint), they are
    // the visible part of the whole stretch, where the platform's own
    // smoothed stretch may fit the source anew into the visible part and
    // leave a seam against the full paint around it. Every other drawing as
    // CExtBitmap::Draw.
    int Draw(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY, int nSrcWidth,
             int nSrcHeight, DWORD dwRop = SRCCOPY) const override;
    // Drops the cached section and the kept stretches.
    void OnContentChanged() override;

    static constexpr int kMinStretchedPixels = 16384;
    static constexpr size_t kMaxStretchedCopies = 4;
    // The kept stretches (most recently used first).
    size_t GetStretchedCopyCount() const { return m_arrStretched.size(); }

    // Makes the cached section again; none when the platform's AlphaBlend is
    // missing or the image has no alpha (empty, not 32 bits, alpha mask 0).
    void BuildCache() const;
    // The cached section (nullptr when there is none); the cache owns it.
    HBITMAP GetCachedBitmap() const { return m_hCachedBitmap; }

private:
    struct StretchedCopy;
    void DropCache() const;
    // The kept stretch of the source rectangle to the size, made when there
    // is none (the oldest one goes when there are too many); nullptr when it
    // cannot be made.
    const StretchedCopy* FindStretchedCopy(const RECT& rcSrc, SIZE size) const;
    // Whether every row of the rectangle of a 32-bit image has one value
    // (colour and alpha) throughout; false for a rectangle outside it.
    bool RowsAreUniform(const RECT& rcSrc) const;

    // Built on demand by the drawing of a const image. The section stays
    // selected in a memory DC of its own, lent to one blend at a time.
    mutable HBITMAP m_hCachedBitmap;
    mutable HDC m_hCachedDC = nullptr;
    mutable HGDIOBJ m_hCachedOld = nullptr;
    mutable std::atomic<bool> m_bCachedDCLent{false};
    mutable std::vector<std::unique_ptr<StretchedCopy>> m_arrStretched;
};
