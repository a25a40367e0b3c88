#include "toolkit/base/bitmap_cache.h"

#include <algorithm>

// A stretch of the image kept on a 32-bit DIB section in a memory DC of its own.
struct CExtBitmapCache::StretchedCopy
{
    RECT rcSrc = {};
    SIZE size = {};
    HDC hDC = nullptr;
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOld = nullptr;

    StretchedCopy() = default;
    StretchedCopy(const StretchedCopy&) = delete;
    StretchedCopy& operator=(const StretchedCopy&) = delete;
    ~StretchedCopy()
    {
        if (hOld != nullptr)
            ::SelectObject(hDC, hOld);
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        if (hDC != nullptr)
            ::DeleteDC(hDC);
    }
};

namespace {

// Whether a stretch kept on a 32-bit section can be copied onto the DC for
// the platform's own stretch: a memory DC over a 32-bit surface, without
// scaling, mirroring or a world transform, that shows some of the rectangle.
// The copy goes through the DC's clipping, so a cut stretch (by the clipping
// region or the surface's edge) shows the visible part of the whole one.
bool CanCopyStretchOnto(HDC hDC, const RECT& rcDst)
{
    if (::GetObjectType(hDC) != OBJ_MEMDC || ::GetMapMode(hDC) != MM_TEXT || ::GetGraphicsMode(hDC) != GM_COMPATIBLE ||
        (::GetLayout(hDC) & LAYOUT_RTL) != 0)
        return false;
    BITMAP bm = {};
    const HGDIOBJ hSurface = ::GetCurrentObject(hDC, OBJ_BITMAP);
    if (hSurface == nullptr || ::GetObject(hSurface, sizeof bm, &bm) != sizeof bm || bm.bmBitsPixel != 32)
        return false;
    RECT rcBox = {};
    if (::GetClipBox(hDC, &rcBox) == ERROR)
        return false;
    RECT rcBoth = {};
    if (!::IntersectRect(&rcBoth, &rcBox, &rcDst))
        return false;
    if (::EqualRect(&rcBoth, &rcDst))
        return true;
    // A cut stretch is kept whole: only up to the size of the screens, so
    // that a piece stretched far beyond what any window shows holds no
    // section of its own size.
    const LONGLONG nDstPixels = LONGLONG(rcDst.right - rcDst.left) * (rcDst.bottom - rcDst.top);
    const LONGLONG nScreenPixels =
        LONGLONG(::GetSystemMetrics(SM_CXVIRTUALSCREEN)) * ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return nDstPixels <= nScreenPixels;
}

} // namespace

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
    if (m_hCachedDC != nullptr)
    {
        ::SelectObject(m_hCachedDC, m_hCachedOld);
        ::DeleteDC(m_hCachedDC);
        m_hCachedDC = nullptr;
        m_hCachedOld = nullptr;
    }
    if (m_hCachedBitmap != nullptr)
    {
        ::DeleteObject(m_hCachedBitmap);
        m_hCachedBitmap = nullptr;
    }
    m_arrStretched.clear();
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
    if (m_hCachedBitmap == nullptr)
        return;
    m_hCachedDC = ::CreateCompatibleDC(nullptr);
    m_hCachedOld = m_hCachedDC != nullptr ? ::SelectObject(m_hCachedDC, m_hCachedBitmap) : nullptr;
    if (m_hCachedOld == nullptr && m_hCachedDC != nullptr)
    {
        ::DeleteDC(m_hCachedDC);
        m_hCachedDC = nullptr;
    }
}

int CExtBitmapCache::AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                                int nSrcWidth, int nSrcHeight, BYTE nConstantAlpha) const
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    if (m_hCachedBitmap == nullptr)
        BuildCache();
    const PFN_ALPHA_BLEND pfnAlphaBlend = GetPlatformAlphaBlend();
    if (pfnAlphaBlend != nullptr && m_hCachedBitmap != nullptr && (::GetLayout(hDC) & LAYOUT_RTL) == 0)
    {
        // From the kept DC when no other blend has it, else from a DC made
        // for the call.
        if (m_hCachedDC != nullptr && !m_bCachedDCLent.exchange(true))
        {
            const BLENDFUNCTION bf = {AC_SRC_OVER, 0, nConstantAlpha, AC_SRC_ALPHA};
            const BOOL bDone = pfnAlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, m_hCachedDC, nSrcX, nSrcY,
                                             nSrcWidth, nSrcHeight, bf);
            m_bCachedDCLent.store(false);
            if (bDone)
                return 0;
        }
        else if (BlendSection(pfnAlphaBlend, m_hCachedBitmap, hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY,
                              nSrcWidth, nSrcHeight, nConstantAlpha) == 0)
            return 0;
    }
    return CExtBitmap::AlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight,
                                  nConstantAlpha);
}

bool CExtBitmapCache::RowsAreUniform(const RECT& rcSrc) const
{
    const CSize size = GetSize();
    if (GetBitsPerPixel() != 32 || rcSrc.left < 0 || rcSrc.top < 0 || rcSrc.right > size.cx || rcSrc.bottom > size.cy ||
        rcSrc.left >= rcSrc.right || rcSrc.top >= rcSrc.bottom)
        return false;
    for (LONG y = rcSrc.top; y < rcSrc.bottom; ++y)
    {
        const DWORD* pRow = reinterpret_cast<const DWORD*>(GetScanLine(y));
        for (LONG x = rcSrc.left + 1; x < rcSrc.right; ++x)
        {
            if (pRow[x] != pRow[rcSrc.left])
                return false;
        }
    }
    return true;
}

const CExtBitmapCache::StretchedCopy* CExtBitmapCache::FindStretchedCopy(const RECT& rcSrc, SIZE size) const
{
    const auto it = std::find_if(m_arrStretched.begin(), m_arrStretched.end(), [&](const auto& pCopy) {
        return ::EqualRect(&pCopy->rcSrc, &rcSrc) && pCopy->size.cx == size.cx && pCopy->size.cy == size.cy;
    });
    if (it != m_arrStretched.end())
    {
        std::rotate(m_arrStretched.begin(), it, it + 1);
        return m_arrStretched.front().get();
    }
    auto pCopy = std::make_unique<StretchedCopy>();
    pCopy->rcSrc = rcSrc;
    pCopy->size = size;
    pCopy->hDC = ::CreateCompatibleDC(nullptr);
    if (pCopy->hDC == nullptr)
        return nullptr;
    pCopy->hBitmap = CreateSection32(pCopy->hDC, size.cx, size.cy);
    if (pCopy->hBitmap == nullptr)
        return nullptr;
    pCopy->hOld = ::SelectObject(pCopy->hDC, pCopy->hBitmap);
    if (pCopy->hOld == nullptr)
        return nullptr;
    ::SetStretchBltMode(pCopy->hDC, HALFTONE);
    // Rows of one colour each (a skin's middle part, shaded from top to
    // bottom) stretch to rows of one colour: the platform's stretch to one
    // column of the height, copied across, is its stretch to the whole size
    // at a fraction of the work.
    const bool bColumn = size.cx > 1 && RowsAreUniform(rcSrc);
    if (CExtBitmap::Draw(pCopy->hDC, 0, 0, bColumn ? 1 : size.cx, size.cy, rcSrc.left, rcSrc.top,
                         rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, SRCCOPY) == -1)
        return nullptr;
    if (bColumn)
    {
        for (LONG nDone = 1; nDone < size.cx; nDone *= 2)
        {
            if (!::BitBlt(pCopy->hDC, nDone, 0, std::min(nDone, size.cx - nDone), size.cy, pCopy->hDC, 0, 0, SRCCOPY))
                return nullptr;
        }
    }
    ::GdiFlush();
    if (m_arrStretched.size() >= kMaxStretchedCopies)
        m_arrStretched.pop_back();
    m_arrStretched.insert(m_arrStretched.begin(), std::move(pCopy));
    return m_arrStretched.front().get();
}

int CExtBitmapCache::Draw(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                          int nSrcWidth, int nSrcHeight, DWORD dwRop) const
{
    const bool bLargeStretch =
        !IsEmpty() && hDC != nullptr && dwRop == SRCCOPY && nDstWidth > 0 && nDstHeight > 0 && nSrcWidth > 0 &&
        nSrcHeight > 0 && (nDstWidth != nSrcWidth || nDstHeight != nSrcHeight) &&
        static_cast<long long>(nDstWidth) * nDstHeight >= kMinStretchedPixels && ::GetStretchBltMode(hDC) == HALFTONE;
    if (bLargeStretch)
    {
        const RECT rcDst = {nDstX, nDstY, nDstX + nDstWidth, nDstY + nDstHeight};
        const RECT rcSrc = {nSrcX, nSrcY, nSrcX + nSrcWidth, nSrcY + nSrcHeight};
        if (CanCopyStretchOnto(hDC, rcDst))
            if (const StretchedCopy* pCopy = FindStretchedCopy(rcSrc, SIZE{nDstWidth, nDstHeight}))
                if (::BitBlt(hDC, nDstX, nDstY, nDstWidth, nDstHeight, pCopy->hDC, 0, 0, SRCCOPY))
                    return nSrcHeight;
    }
    return CExtBitmap::Draw(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight, dwRop);
}
