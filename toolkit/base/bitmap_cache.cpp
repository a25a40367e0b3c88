#include "toolkit/base/bitmap_cache.h"

CExtBitmapCache::CExtBitmapCache() : m_hCachedBitmap(nullptr) {}

CExtBitmapCache::CExtBitmapCache(const CExtBitmapCache& other) : CExtBitmap(), m_hCachedBitmap(nullptr)
{
    CExtBitmap::AssignFrom(other, false);
}

CExtBitmapCache& CExtBitmapCache::operator=(const CExtBitmapCache& other)
{
    AssignFrom(other, false);
    return *this;
}

CExtBitmapCache::~CExtBitmapCache()
{
    DropCache();
}

void CExtBitmapCache::DropCache() const
{
    if (m_hCachedBitmap != nullptr)
    {
        ::DeleteObject(m_hCachedBitmap);
        m_hCachedBitmap = nullptr;
    }
}

bool CExtBitmapCache::AssignFrom(const CExtBitmap& other, bool bRaiseOnFailure)
{
    if (&other == this)
        return true;
    Empty();
    return CExtBitmap::AssignFrom(other, bRaiseOnFailure);
}

void CExtBitmapCache::Empty()
{
    DropCache();
    CExtBitmap::Empty();
}

void CExtBitmapCache::OnContentChanged()
{
    DropCache();
}

void CExtBitmapCache::BuildCache() const
{
    DropCache();
    if (GetPlatformAlphaBlend() == nullptr || IsEmpty() || GetBitsPerPixel() != 32 || GetAlphaMask() == 0)
        return;
    // The section holds the pixels premultiplied; the image keeps its own.
    m_hCachedBitmap = CreatePremultipliedSection();
}

int CExtBitmapCache::AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                                int nSrcWidth, int nSrcHeight, BYTE nConstantAlpha) const
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    if (m_hCachedBitmap == nullptr)
        BuildCache();
    const PFN_ALPHA_BLEND pfnAlphaBlend = GetPlatformAlphaBlend();
    if (pfnAlphaBlend != nullptr && m_hCachedBitmap != nullptr && (::GetLayout(hDC) & LAYOUT_RTL) == 0 &&
        BlendSection(pfnAlphaBlend, m_hCachedBitmap, hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth,
                     nSrcHeight, nConstantAlpha) == 0)
        return 0;
    return CExtBitmap::AlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight,
                                  nConstantAlpha);
}
