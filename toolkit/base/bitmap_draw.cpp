// CExtBitmap: drawing on a device context: scaled drawing with a raster
// operation, alpha blending (the platform's or the toolkit's own), nine-part
// drawing and skins.
#include "toolkit/base/bitmap.h"
#include "toolkit/base/alpha_blend_rows.h"
#include "toolkit/base/pm_bridge.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

namespace {

// A memory DC with a 32-bit top-down DIB section of at least the asked size
// selected; rows are m_nWidth pixels apart.
struct Section32
{
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    BYTE* m_pBits = nullptr;
    // Doubles as the row stride in pixels. A kept section can be wider than the blend it serves,
    // so its rows have to be reached through Row() and not by the blend's own width.
    int m_nWidth = 0;
    int m_nHeight = 0;

    Section32() = default;
    Section32(const Section32&) = delete;
    Section32& operator=(const Section32&) = delete;
    ~Section32() { Free(); }

    bool Create(int nWidth, int nHeight)
    {
        Free();
        m_hDC = ::CreateCompatibleDC(nullptr);
        if (m_hDC == nullptr)
            return false;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = nWidth;
        // A negative biHeight asks for top-down rows, which makes Row(0) the top one. With a
        // positive height the rows would run the other way and the blends would pair the wrong
        // lines.
        bi.bmiHeader.biHeight = -nHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_hBitmap = ::CreateDIBSection(m_hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        if (m_hBitmap == nullptr || pBits == nullptr)
        {
            Free();
            return false;
        }
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        if (m_hOld == nullptr)
        {
            Free();
            return false;
        }
        m_pBits = static_cast<BYTE*>(pBits);
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        return true;
    }
    // The old bitmap goes back into the DC before the DC is deleted, and the section bitmap is
    // deleted last, because GDI does not delete a bitmap that is still selected into a DC. The
    // fields are reset, so a second call, such as the destructor's after a failed Create, does
    // nothing.
    void Free()
    {
        if (m_hDC != nullptr)
        {
            if (m_hOld != nullptr)
                ::SelectObject(m_hDC, m_hOld);
            ::DeleteDC(m_hDC);
        }
        if (m_hBitmap != nullptr)
            ::DeleteObject(m_hBitmap);
        m_hDC = nullptr;
        m_hBitmap = nullptr;
        m_hOld = nullptr;
        m_pBits = nullptr;
        m_nWidth = m_nHeight = 0;
    }
    BYTE* Row(int y) const { return m_pBits + static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) * 4; }
};

// The sections the blending works in, kept from one call to the next: the
// pages of a new DIB section cost far more on their first touch than a
// blend of them does. Each kept section is lent to one blend at a time (from
// any thread); a blend that finds it lent, or needs more than
// MAX_KEPT_PIXELS, works in a section of its own as before. The area lent is
// cleared first, so that a blend sees the zeros a new section has.
class LentSection
{
public:
    enum Use
    {
        // BlendOwn can hold a target and an image section at the same time, so each use has a kept
        // section of its own; with one shared by both, the second request would find it lent and
        // have to build a new one.
        USE_TARGET,   // own blending: the destination's pixels
        USE_IMAGE,    // own blending: the source drawn stretched
        USE_PLATFORM, // the premultiplied source of the platform's blending
        USE_COUNT
    };

    // bClear: the caller reads pixels it does not write first.
    LentSection(Use use, int nWidth, int nHeight, bool bClear) : m_pSection(nullptr), m_pFlag(nullptr)
    {
        const size_t nPixels = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
        Kept& kept = KeptSections()[use];
        // The size test comes first, so that an oversized request does not take the flag.
        // exchange(true) sets the flag and reports its old value in one atomic step: of two
        // threads asking together only one reads false and gets the kept section.
        if (nPixels <= MAX_KEPT_PIXELS && !kept.m_bLent.exchange(true))
        {
            // Remembered even if the section cannot be made below, because the flag is already set
            // and the destructor has to clear it.
            m_pFlag = &kept.m_bLent;
            Section32& section = kept.m_section;
            if (section.m_nWidth < nWidth || section.m_nHeight < nHeight)
            {
                // Each side grows to the larger of old and new, so that alternating shapes do not
                // rebuild the section every time: 800x200 kept and 300x600 asked gives 800x600.
                int nKeepWidth = std::max(section.m_nWidth, nWidth), nKeepHeight = std::max(section.m_nHeight, nHeight);
                // If that joint size passes the cap, the section is made just as large as asked:
                // 2000x100 kept and 100x2000 asked would need 4,000,000 pixels, above 1,048,576,
                // so it becomes 100x2000.
                if (static_cast<size_t>(nKeepWidth) * static_cast<size_t>(nKeepHeight) > MAX_KEPT_PIXELS)
                {
                    nKeepWidth = nWidth;
                    nKeepHeight = nHeight;
                }
                section.Create(nKeepWidth, nKeepHeight);
            }
            if (section.m_hDC != nullptr)
                m_pSection = &section;
        }
        if (m_pSection == nullptr && m_own.Create(nWidth, nHeight))
            m_pSection = &m_own;
        if (bClear)
            Clear(nWidth, nHeight);
    }
    ~LentSection()
    {
        // The pointer is set only if this object took the flag, so a blend that worked in its own
        // section does not release one that is lent to another.
        if (m_pFlag != nullptr)
            m_pFlag->store(false);
    }
    LentSection(const LentSection&) = delete;
    LentSection& operator=(const LentSection&) = delete;

    // nullptr when no section could be made.
    const Section32* Get() const { return m_pSection; }

private:
    // Counted in pixels of 4 bytes: at most 4 MiB for each use, 12 MiB for the three uses
    // together.
    static const size_t MAX_KEPT_PIXELS = 1024 * 1024;

    struct Kept
    {
        Section32 m_section;
        std::atomic<bool> m_bLent{false};
    };
    static Kept* KeptSections()
    {
        static Kept s_kept[USE_COUNT];
        return s_kept;
    }

    void Clear(int nWidth, int nHeight)
    {
        // A section made for this call needs no clearing, because the system hands out new DIB
        // sections zeroed. For a kept one, the flush lets drawing still queued by GDI finish
        // before the processor writes to the same memory.
        if (m_pSection == nullptr || m_pSection == &m_own)
            return;
        ::GdiFlush();
        for (int y = 0; y < nHeight; ++y)
            std::memset(m_pSection->Row(y), 0, static_cast<size_t>(nWidth) * 4);
    }

    Section32* m_pSection;
    std::atomic<bool>* m_pFlag;
    Section32 m_own;
};

// A rectangle from its edges.
inline RECT Rc(LONG l, LONG t, LONG r, LONG b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

inline bool IsEmptyRect(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

} // namespace

// ---- what the paint-manager holder found ---------------------------------

CExtBitmap::PFN_ALPHA_BLEND CExtBitmap::GetPlatformAlphaBlend()
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder != nullptr ? pHolder->m_pfnMsImgAlphaBlend : nullptr;
}

bool CExtBitmap::IsPlatformNT()
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder != nullptr && pHolder->m_bOsNT;
}

bool CExtBitmap::IsPlatformBefore2000()
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder != nullptr && (pHolder->m_bOsWin9x || !pHolder->m_bOsWin2000Plus);
}

// ---- plain drawing ---------------------------------------------------------

int CExtBitmap::StretchToDC(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                            int nSrcWidth, int nSrcHeight, DWORD dwRop) const
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    BitFieldsInfo bitFields;
    return ::StretchDIBits(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight,
                           GetRows(m_pImageBuffer), GetPlatformInfo(bitFields), DIB_RGB_COLORS, dwRop);
}

int CExtBitmap::Draw(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) const
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    // The rows are stored bottom-up: drawn mirrored in both the destination
    // and the source, which puts the top row at the top. A mirrored source
    // starts one row past its first row, hence the plus one.
    POINT ptOldOrg = {0, 0};
    ::OffsetWindowOrgEx(hDC, -nDstX, -nDstY, &ptOldOrg);
    // Moving the window origin by the negated position has put the destination's corner at logical
    // (0, 0), so the mirrored call needs only the height: for 10 rows it starts at y = 9 and runs
    // up to 0. The old origin is put back afterwards, so the caller's DC keeps its coordinates.
    const int nResult = StretchToDC(hDC, 0, nDstHeight - 1, nDstWidth, -nDstHeight, nSrcX,
                                    m_pImageBuffer->biHeight - nSrcY + 1, nSrcWidth, -nSrcHeight, dwRop);
    ::SetWindowOrgEx(hDC, ptOldOrg.x, ptOldOrg.y, nullptr);
    return nResult;
}

bool CExtBitmap::DrawRect(HDC hDC, const RECT& rcDst, const RECT& rcSrc, DWORD dwRop) const
{
    if (IsEmpty() || hDC == nullptr)
        return false;
    return Draw(hDC, rcDst.left, rcDst.top, rcDst.right - rcDst.left, rcDst.bottom - rcDst.top, rcSrc.left, rcSrc.top,
                rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, dwRop) != -1;
}

bool CExtBitmap::DrawRectWhole(HDC hDC, const RECT& rcDst, DWORD dwRop) const
{
    if (IsEmpty() || hDC == nullptr)
        return false;
    const CSize size = GetSize();
    return DrawRect(hDC, rcDst, Rc(0, 0, size.cx, size.cy), dwRop);
}

bool CExtBitmap::DrawWhole(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, DWORD dwRop) const
{
    if (IsEmpty() || hDC == nullptr)
        return false;
    const CSize size = GetSize();
    return Draw(hDC, nDstX, nDstY, nDstWidth, nDstHeight, 0, 0, size.cx, size.cy, dwRop) != -1;
}

// ---- alpha blending --------------------------------------------------------

int CExtBitmap::AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                           int nSrcWidth, int nSrcHeight, BYTE nConstantAlpha) const
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    // Without 32-bit pixels or an alpha mask there is no alpha to weigh per pixel, so the image is
    // copied opaque and nConstantAlpha plays no part. The result is then Draw's and not the 0 of a
    // blend, so callers should test for -1.
    if (m_pImageBuffer->biBitCount != 32 || GetAlphaMask() == 0)
        return Draw(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight, SRCCOPY);
    const bool bPremultiplied = IsPremultiplied();
    // The platform's function is tried first. If it is absent, not suited to the DC or reports
    // failure, control falls through to BlendOwn at the end, so a failed platform call is followed
    // by a second attempt.
    const PFN_ALPHA_BLEND pfnAlphaBlend = GetPlatformAlphaBlend();
    if (pfnAlphaBlend != nullptr && CanUsePlatformBlend(hDC))
    {
        // The platform wants premultiplied pixels: a straight image is
        // blended from a premultiplied copy, the image itself stays as it
        // is. An unscaled source inside the image is copied alone into a
        // kept section; any other source is blended from a section of the
        // whole image, made for the call.
        const bool bInside = nSrcWidth == nDstWidth && nSrcHeight == nDstHeight && nDstWidth > 0 && nDstHeight > 0 &&
                             nSrcX >= 0 && nSrcY >= 0 && nSrcX + nSrcWidth <= m_pImageBuffer->biWidth &&
                             nSrcY + nSrcHeight <= m_pImageBuffer->biHeight;
        if (bInside)
        {
            // No clearing, since the pixels the blend reads are all written below. The object
            // lives only in this block, so a kept section is free again before BlendOwn runs.
            const LentSection copy(LentSection::USE_PLATFORM, nSrcWidth, nSrcHeight, false);
            if (const Section32* pCopy = copy.Get())
            {
                ::GdiFlush();
                for (int y = 0; y < nSrcHeight; ++y)
                {
                    const BYTE* pRow = GetScanLine(nSrcY + y) + static_cast<size_t>(nSrcX) * 4;
                    if (bPremultiplied)
                        std::memcpy(pCopy->Row(y), pRow, static_cast<size_t>(nSrcWidth) * 4);
                    else
                        ExtPremultiplyRow(pRow, pCopy->Row(y), nSrcWidth);
                }
                const BLENDFUNCTION bf = {AC_SRC_OVER, 0, nConstantAlpha, AC_SRC_ALPHA};
                if (pfnAlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, pCopy->m_hDC, 0, 0, nSrcWidth, nSrcHeight,
                                  bf))
                    return 0;
            }
        }
        else if (HBITMAP hSection = CreatePremultipliedSection())
        {
            const int nResult = BlendSection(pfnAlphaBlend, hSection, hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX,
                                             nSrcY, nSrcWidth, nSrcHeight, nConstantAlpha);
            ::DeleteObject(hSection);
            if (nResult == 0)
                return 0;
        }
    }
    return BlendOwn(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight, nConstantAlpha,
                    bPremultiplied);
}

bool CExtBitmap::CanUsePlatformBlend(HDC hDC) const
{
    // A right-to-left DC mirrors its output, so the platform's blending is used there only if the
    // image carries the flag for it. When GetLayout fails it returns GDI_ERROR, whose bits are all
    // set, so the DC then counts as right-to-left and, without the flag, the own blending is
    // chosen.
    return (GetImageFlags() & FLAG_PLATFORM_BLEND_ON_RTL) != 0 || (::GetLayout(hDC) & LAYOUT_RTL) == 0;
}

// Gives the whole image as a new bitmap with premultiplied pixels, each colour scaled by its
// alpha: 200 at alpha 128 becomes about 100. The caller owns the bitmap and has to delete it;
// nullptr means an empty image, another depth or a section that could not be made.
HBITMAP CExtBitmap::CreatePremultipliedSection() const
{
    if (IsEmpty() || m_pImageBuffer->biBitCount != 32)
        return nullptr;
    const int nWidth = m_pImageBuffer->biWidth;
    const int nHeight = m_pImageBuffer->biHeight;
    void* pBits = nullptr;
    HBITMAP hSection = CreateSection32(nullptr, nWidth, nHeight, &pBits);
    if (hSection == nullptr)
        return nullptr;
    // Both are bottom-up 32-bit rows without padding.
    const size_t nPixels = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    const BYTE* pIn = GetRows(m_pImageBuffer);
    BYTE* pOut = static_cast<BYTE*>(pBits);
    // Pixels that are premultiplied already are copied unchanged; scaling them once more would
    // darken the translucent ones.
    if (IsPremultiplied())
    {
        std::memcpy(pOut, pIn, nPixels * 4);
        return hSection;
    }
    const size_t nRowBytes = static_cast<size_t>(nWidth) * 4;
    for (int y = 0; y < nHeight; ++y, pIn += nRowBytes, pOut += nRowBytes)
        ExtPremultiplyRow(pIn, pOut, nWidth);
    return hSection;
}

// Selects the section into a memory DC for one platform call and returns 0 or -1. The section is
// not owned here, but it has to be out of the DC again before the return, because the caller
// deletes it next.
int CExtBitmap::BlendSection(PFN_ALPHA_BLEND pfnAlphaBlend, HBITMAP hSection, HDC hDC, int nDstX, int nDstY,
                             int nDstWidth, int nDstHeight, int nSrcX, int nSrcY, int nSrcWidth, int nSrcHeight,
                             BYTE nConstantAlpha)
{
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    if (hMemDC == nullptr)
        return -1;
    int nResult = -1;
    HGDIOBJ hOld = ::SelectObject(hMemDC, hSection);
    if (hOld != nullptr)
    {
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, nConstantAlpha, AC_SRC_ALPHA};
        if (pfnAlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, hMemDC, nSrcX, nSrcY, nSrcWidth, nSrcHeight, bf))
            nResult = 0;
        ::SelectObject(hMemDC, hOld);
    }
    ::DeleteDC(hMemDC);
    return nResult;
}

// Reads the destination back into a memory section, blends the source over it row by row, and
// copies the result to the DC in one step. Returns -1 if a size is not positive or a section could
// not be made; in both cases the DC has not been touched yet.
int CExtBitmap::BlendOwn(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                         int nSrcWidth, int nSrcHeight, BYTE nConstantAlpha, bool bPremultiplied) const
{
    if (nDstWidth <= 0 || nDstHeight <= 0)
        return -1;
    // An unscaled source inside the image is read from the rows as they
    // are; otherwise it is drawn (stretched) into a section of its own.
    const bool bDirect = nSrcWidth == nDstWidth && nSrcHeight == nDstHeight && nSrcX >= 0 && nSrcY >= 0 &&
                         nSrcX + nSrcWidth <= m_pImageBuffer->biWidth && nSrcY + nSrcHeight <= m_pImageBuffer->biHeight;
    const LentSection target(LentSection::USE_TARGET, nDstWidth, nDstHeight, true);
    // Built in place and only when needed: LentSection cannot be copied, and an empty optional
    // keeps no section away from other threads.
    std::optional<LentSection> image;
    if (!bDirect)
        image.emplace(LentSection::USE_IMAGE, nDstWidth, nDstHeight, true);
    const Section32* pTarget = target.Get();
    const Section32* pImage = image ? image->Get() : nullptr;
    if (pTarget == nullptr || (!bDirect && pImage == nullptr))
        return -1;
    const int nOldMode = ::SetStretchBltMode(hDC, COLORONCOLOR);
    ::SetStretchBltMode(pTarget->m_hDC, COLORONCOLOR);
    ::StretchBlt(pTarget->m_hDC, 0, 0, nDstWidth, nDstHeight, hDC, nDstX, nDstY, nDstWidth, nDstHeight, SRCCOPY);
    if (!bDirect)
    {
        ::SetStretchBltMode(pImage->m_hDC, COLORONCOLOR);
        // Scales the source to the destination's size, so that the row loop meets one source pixel
        // for each target pixel. Pixels the drawing does not reach keep the zeros of the cleared
        // section, and so an alpha of 0.
        Draw(pImage->m_hDC, 0, 0, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight, SRCCOPY);
    }
    ::GdiFlush();

    // Both sections are top-down, like y.
    for (int y = 0; y < nDstHeight; ++y)
    {
        // Direct rows come from the image itself, others from the stretched section. The flush
        // above has to come before these reads, since GDI may queue drawing and the processor
        // would otherwise see the sections before they are filled.
        const BYTE* s = bDirect ? GetScanLine(nSrcY + y) + static_cast<size_t>(nSrcX) * 4 : pImage->Row(y);
        ExtBlendRow(s, pTarget->Row(y), nDstWidth, nConstantAlpha, bPremultiplied);
    }

    ::StretchBlt(hDC, nDstX, nDstY, nDstWidth, nDstHeight, pTarget->m_hDC, 0, 0, nDstWidth, nDstHeight, SRCCOPY);
    ::SetStretchBltMode(hDC, nOldMode);
    return 0;
}

int CExtBitmap::AlphaBlendRect(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nConstantAlpha) const
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    return AlphaBlend(hDC, rcDst.left, rcDst.top, rcDst.right - rcDst.left, rcDst.bottom - rcDst.top, rcSrc.left,
                      rcSrc.top, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, nConstantAlpha);
}

int CExtBitmap::AlphaBlendAll(HDC hDC, const RECT& rcDst, BYTE nConstantAlpha) const
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    const CSize size = GetSize();
    return AlphaBlendRect(hDC, rcDst, Rc(0, 0, size.cx, size.cy), nConstantAlpha);
}

int CExtBitmap::AlphaBlendWhole(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, BYTE nConstantAlpha) const
{
    if (IsEmpty() || hDC == nullptr)
        return -1;
    const CSize size = GetSize();
    return AlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, 0, 0, size.cx, size.cy, nConstantAlpha);
}

// ---- nine parts and skins --------------------------------------------------

int CExtBitmap::ChooseStretchMode(bool bHalftone)
{
    return (bHalftone && IsPlatformNT()) ? HALFTONE : COLORONCOLOR;
}

// Draws the corners at their own size, the edges stretched along one axis and the centre along
// both. nExtraDstTop and nExtraSrcTop describe a second band below the top padding, which may
// differ in height between destination and source. true means the pieces were gone through; the
// results of single pieces are not passed on.
bool CExtBitmap::DrawNinePart(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nExtraDstTop,
                              int nExtraSrcTop, bool bDrawCenter, bool bHalftone, DWORD dwRop) const
{
    if (IsEmpty() || hDC == nullptr)
        return false;
    const int nOldMode = ::SetStretchBltMode(hDC, ChooseStretchMode(bHalftone));
    const RECT& D = rcDst;
    const RECT& S = rcSrc;
    const LONG l = rcPadding.left, t = rcPadding.top, r = rcPadding.right, b = rcPadding.bottom;
    const LONG eD = nExtraDstTop, eS = nExtraSrcTop;
    auto piece = [&](const RECT& rcPieceDst, const RECT& rcPieceSrc) {
        // Pieces can be empty or inverted, for example when the destination is narrower than l +
        // r, and are dropped here instead of being drawn mirrored. RectVisible spares the drawing
        // of pieces outside the clip region.
        if (!IsEmptyRect(rcPieceDst) && !IsEmptyRect(rcPieceSrc) && ::RectVisible(hDC, &rcPieceDst))
            DrawRect(hDC, rcPieceDst, rcPieceSrc, dwRop);
    };
    if (t > 0 || eD > 0)
    {
        // The top edge takes the extra band in one piece, while the side columns split it so that
        // the corners stay unscaled. With paddings of 5, a 100x60 destination, a 30x30 source,
        // nExtraDstTop 8 and nExtraSrcTop 4, the edge goes from (5,0)-(25,9) to (5,0)-(95,13), and
        // the left band from (0,5)-(5,9) to (0,5)-(5,13).
        piece(Rc(D.left + l, D.top, D.right - r, D.top + t + eD), Rc(S.left + l, S.top, S.right - r, S.top + t + eS));
        if (l > 0)
        {
            piece(Rc(D.left, D.top, D.left + l, D.top + t), Rc(S.left, S.top, S.left + l, S.top + t));
            if (eD > 0)
                piece(Rc(D.left, D.top + t, D.left + l, D.top + t + eD),
                      Rc(S.left, S.top + t, S.left + l, S.top + t + eS));
        }
        if (r > 0)
        {
            piece(Rc(D.right - r, D.top, D.right, D.top + t), Rc(S.right - r, S.top, S.right, S.top + t));
            if (eD > 0)
                piece(Rc(D.right - r, D.top + t, D.right, D.top + t + eD),
                      Rc(S.right - r, S.top + t, S.right, S.top + t + eS));
        }
    }
    if (b > 0)
        piece(Rc(D.left + l, D.bottom - b, D.right - r, D.bottom), Rc(S.left + l, S.bottom - b, S.right - r, S.bottom));
    if (l > 0)
    {
        piece(Rc(D.left, D.top + t + eD, D.left + l, D.bottom - b),
              Rc(S.left, S.top + t + eS, S.left + l, S.bottom - b));
        if (b > 0)
            piece(Rc(D.left, D.bottom - b, D.left + l, D.bottom), Rc(S.left, S.bottom - b, S.left + l, S.bottom));
    }
    if (r > 0)
    {
        piece(Rc(D.right - r, D.top + t + eD, D.right, D.bottom - b),
              Rc(S.right - r, S.top + t + eS, S.right, S.bottom - b));
        if (b > 0)
            piece(Rc(D.right - r, D.bottom - b, D.right, D.bottom), Rc(S.right - r, S.bottom - b, S.right, S.bottom));
    }
    if (bDrawCenter)
        piece(Rc(D.left + l, D.top + t + eD, D.right - r, D.bottom - b),
              Rc(S.left + l, S.top + t + eS, S.right - r, S.bottom - b));
    ::SetStretchBltMode(hDC, nOldMode);
    return true;
}

bool CExtBitmap::DrawSkin(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nMode,
                          bool bDrawCenter, bool bHalftone, DWORD dwRop) const
{
    return PaintSkin(
        hDC, rcDst, rcSrc, rcPadding, nMode, bDrawCenter, bHalftone,
        [&](const RECT& rcPieceDst, const RECT& rcPieceSrc) { DrawRect(hDC, rcPieceDst, rcPieceSrc, dwRop); });
}

bool CExtBitmap::AlphaBlendSkin(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nMode,
                                bool bDrawCenter, bool bHalftone, BYTE nConstantAlpha) const
{
    return PaintSkin(hDC, rcDst, rcSrc, rcPadding, nMode, bDrawCenter, bHalftone,
                     [&](const RECT& rcPieceDst, const RECT& rcPieceSrc) {
                         // BlendOwn may change the DC's stretch mode for a piece, but puts back
                         // the one it found, so the next piece still has the mode PaintSkin chose.
                         AlphaBlendRect(hDC, rcPieceDst, rcPieceSrc, nConstantAlpha);
                     });
}

// Cuts source and destination along the paddings and hands matching pairs of rectangles to
// drawPiece. Corners are never tiled, the top and bottom edges tile only across, the sides only
// down, and the centre both ways, as nMode allows. Since the template's body stands in this source
// file, new callers belong here too.
template <class DrawPiece>
bool CExtBitmap::PaintSkin(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nMode,
                           bool bDrawCenter, bool bHalftone, DrawPiece drawPiece) const
{
    // Tested before the image: with nothing to paint, even an empty image or a null DC counts as
    // success.
    if (nMode == SKIN_NONE)
        return true;
    if (IsEmpty() || hDC == nullptr)
        return false;
    const RECT& D = rcDst;
    const RECT& S = rcSrc;
    // Centred at its own size, without scaling; paddings, bDrawCenter and bHalftone are not used.
    // In a destination from 0 to 100 a 40-wide source starts at x = 30 and a 120-wide one at x =
    // -10, so a larger image reaches past both sides.
    if (nMode == SKIN_CENTER)
    {
        const LONG nWidth = S.right - S.left, nHeight = S.bottom - S.top;
        const LONG x = D.left + (D.right - D.left - nWidth) / 2;
        const LONG y = D.top + (D.bottom - D.top - nHeight) / 2;
        const RECT rc = Rc(x, y, x + nWidth, y + nHeight);
        if (::RectVisible(hDC, &rc))
            drawPiece(rc, S);
        return true;
    }

    const int nOldMode = ::SetStretchBltMode(hDC, ChooseStretchMode(bHalftone));
    const LONG l = rcPadding.left, t = rcPadding.top, r = rcPadding.right, b = rcPadding.bottom;
    const bool bTileAcross = nMode == SKIN_TILE_H || nMode == SKIN_TILE_ALL;
    const bool bTileDown = nMode == SKIN_TILE_V || nMode == SKIN_TILE_ALL;

    // One piece: stretched once, or laid as tiles of the source's size whose
    // last column and row are cut at the destination's edge (never squeezed).
    auto piece = [&](const RECT& rcPieceDst, const RECT& rcPieceSrc, bool bAcross, bool bDown) {
        if (IsEmptyRect(rcPieceDst) || IsEmptyRect(rcPieceSrc) || !::RectVisible(hDC, &rcPieceDst))
            return;
        if (!bAcross && !bDown)
        {
            drawPiece(rcPieceDst, rcPieceSrc);
            return;
        }
        // An axis that does not tile gets the whole destination length as its tile, so its loop
        // runs once and the source is stretched along it. The IsEmptyRect test above has ruled out
        // lengths of 0, with which these loops would not end.
        const LONG nTileWidth = bAcross ? rcPieceSrc.right - rcPieceSrc.left : rcPieceDst.right - rcPieceDst.left;
        const LONG nTileHeight = bDown ? rcPieceSrc.bottom - rcPieceSrc.top : rcPieceDst.bottom - rcPieceDst.top;
        for (LONG y = rcPieceDst.top; y < rcPieceDst.bottom; y += nTileHeight)
        {
            const LONG nRowHeight = std::min(nTileHeight, rcPieceDst.bottom - y);
            for (LONG x = rcPieceDst.left; x < rcPieceDst.right; x += nTileWidth)
            {
                const LONG nColWidth = std::min(nTileWidth, rcPieceDst.right - x);
                const RECT rcTile = Rc(x, y, x + nColWidth, y + nRowHeight);
                if (!::RectVisible(hDC, &rcTile))
                    continue;
                RECT rcTileSrc = rcPieceSrc;
                // The source is cut by the same amount as the tile. 100 pixels filled from a
                // 30-wide source give tiles at 0, 30, 60 and 90; the last is 10 wide and shows the
                // source's first 10 columns at their true scale.
                if (bAcross)
                    rcTileSrc.right = rcTileSrc.left + nColWidth;
                if (bDown)
                    rcTileSrc.bottom = rcTileSrc.top + nRowHeight;
                drawPiece(rcTile, rcTileSrc);
            }
        }
    };

    if (l > 0 && t > 0)
        piece(Rc(D.left, D.top, D.left + l, D.top + t), Rc(S.left, S.top, S.left + l, S.top + t), false, false);
    if (t > 0)
        piece(Rc(D.left + l, D.top, D.right - r, D.top + t), Rc(S.left + l, S.top, S.right - r, S.top + t), bTileAcross,
              false);
    if (r > 0 && t > 0)
        piece(Rc(D.right - r, D.top, D.right, D.top + t), Rc(S.right - r, S.top, S.right, S.top + t), false, false);
    if (l > 0)
        piece(Rc(D.left, D.top + t, D.left + l, D.bottom - b), Rc(S.left, S.top + t, S.left + l, S.bottom - b), false,
              bTileDown);
    if (r > 0)
        piece(Rc(D.right - r, D.top + t, D.right, D.bottom - b), Rc(S.right - r, S.top + t, S.right, S.bottom - b),
              false, bTileDown);
    if (l > 0 && b > 0)
        piece(Rc(D.left, D.bottom - b, D.left + l, D.bottom), Rc(S.left, S.bottom - b, S.left + l, S.bottom), false,
              false);
    if (b > 0)
        piece(Rc(D.left + l, D.bottom - b, D.right - r, D.bottom), Rc(S.left + l, S.bottom - b, S.right - r, S.bottom),
              bTileAcross, false);
    if (r > 0 && b > 0)
        piece(Rc(D.right - r, D.bottom - b, D.right, D.bottom), Rc(S.right - r, S.bottom - b, S.right, S.bottom), false,
              false);
    if (bDrawCenter)
        piece(Rc(D.left + l, D.top + t, D.right - r, D.bottom - b),
              Rc(S.left + l, S.top + t, S.right - r, S.bottom - b), bTileAcross, bTileDown);
    ::SetStretchBltMode(hDC, nOldMode);
    return true;
}

bool CExtBitmap::DrawNinePartAll(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nExtraDstTop, int nExtraSrcTop,
                                 bool bDrawCenter, bool bHalftone, DWORD dwRop) const
{
    if (IsEmpty() || hDC == nullptr)
        return false;
    const CSize size = GetSize();
    return DrawNinePart(hDC, rcDst, Rc(0, 0, size.cx, size.cy), rcPadding, nExtraDstTop, nExtraSrcTop, bDrawCenter,
                        bHalftone, dwRop);
}

bool CExtBitmap::DrawSkinAll(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nMode, bool bDrawCenter,
                             bool bHalftone, DWORD dwRop) const
{
    // Unlike DrawSkin, an empty image fails here even with SKIN_NONE, because this test comes
    // before the mode is looked at.
    if (IsEmpty() || hDC == nullptr)
        return false;
    const CSize size = GetSize();
    return DrawSkin(hDC, rcDst, Rc(0, 0, size.cx, size.cy), rcPadding, nMode, bDrawCenter, bHalftone, dwRop);
}

bool CExtBitmap::AlphaBlendSkinAll(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nMode, bool bDrawCenter,
                                   bool bHalftone, BYTE nConstantAlpha) const
{
    if (IsEmpty() || hDC == nullptr)
        return false;
    const CSize size = GetSize();
    return AlphaBlendSkin(hDC, rcDst, Rc(0, 0, size.cx, size.cy), rcPadding, nMode, bDrawCenter, bHalftone,
                          nConstantAlpha);
}
