// CExtBitmap: exchange with the platform's bitmap, device-context and icon
// handles and packed DIBs, and the search for a colour an image does not use.
#include "toolkit/base/bitmap.h"
#include "toolkit/base/image_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A memory DC with one object selected for its lifetime.
class SelectedDC
{
public:
    // Selecting can fail although the DC exists, for example when a bitmap is already selected
    // into another DC. m_hOld then stays null and IsReady reports false.
    SelectedDC(HDC hCompatible, HGDIOBJ hObject) : m_hDC(::CreateCompatibleDC(hCompatible))
    {
        if (m_hDC != nullptr && hObject != nullptr)
            m_hOld = ::SelectObject(m_hDC, hObject);
    }
    // The old object goes back in before the DC is deleted, so the object passed to the
    // constructor is free again. Callers end the scope before they delete that bitmap or hand it
    // to a call that needs it deselected.
    ~SelectedDC()
    {
        if (m_hDC == nullptr)
            return;
        if (m_hOld != nullptr)
            ::SelectObject(m_hDC, m_hOld);
        ::DeleteDC(m_hDC);
    }
    // A copy would own the same DC and delete it a second time.
    SelectedDC(const SelectedDC&) = delete;
    SelectedDC& operator=(const SelectedDC&) = delete;

    // Must be checked before drawing: a null DC, a null object and a failed selection all give
    // false.
    bool IsReady() const { return m_hDC != nullptr && m_hOld != nullptr; }
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
    HGDIOBJ m_hOld = nullptr;
};

// 0x00RRGGBB, the value of a 32-bit pixel whose fourth byte is 0.
inline DWORD PixelValue(COLORREF clr)
{
    // A COLORREF holds red in its lowest byte, a 32-bit pixel holds blue there, so the two cannot
    // be compared directly. RGB(255, 128, 0) is 0x000080FF as a COLORREF and becomes 0x00FF8000
    // here.
    return (DWORD(GetRValue(clr)) << 16) | (DWORD(GetGValue(clr)) << 8) | GetBValue(clr);
}

} // namespace

// Creates a 32-bit section that the caller must free with DeleteObject. ppBits may be null;
// otherwise it receives the pixel memory, or null on failure. That memory belongs to the section
// and is gone once the section is deleted.
HBITMAP CreateSection32(HDC hDC, int nWidth, int nHeight, void** ppBits)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = nWidth;
    // A positive height makes the rows bottom-up. CreateHBITMAP relies on this when it copies its
    // own rows in one block.
    bi.bmiHeader.biHeight = nHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    // DIB_RGB_COLORS does not use the palette of the device context, so hDC may be null, as it is
    // when called through CreateHICON.
    HBITMAP hSection = ::CreateDIBSection(hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hSection != nullptr && pBits == nullptr)
    {
        ::DeleteObject(hSection);
        hSection = nullptr;
    }
    if (ppBits != nullptr)
        *ppBits = pBits;
    return hSection;
}

// ---- bitmaps and device contexts -------------------------------------------

bool CExtBitmap::FromHBITMAP(HBITMAP hBitmap, const RECT* pRect, bool bRaiseOnFailure, bool bKeepAlpha)
{
    Empty();
    if (hBitmap == nullptr)
        return Fail(bRaiseOnFailure);
    BITMAP bm = {};
    if (::GetObject(hBitmap, sizeof(bm), &bm) == 0)
        return Fail(bRaiseOnFailure);
    const int nWidth = bm.bmWidth;
    const int nHeight = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    // A rectangle that covers the whole bitmap takes the direct path below. Any other one must lie
    // within the bitmap: for a 32 x 32 bitmap, right = 33 fails instead of being clipped.
    if (pRect != nullptr &&
        !(pRect->left == 0 && pRect->top == 0 && pRect->right == nWidth && pRect->bottom == nHeight))
    {
        if (pRect->left < 0 || pRect->top < 0 || pRect->right > nWidth || pRect->bottom > nHeight)
            return Fail(bRaiseOnFailure);
        // The part is cut from a complete temporary image. The inner call passes no rectangle, so
        // the recursion is one level deep.
        CExtBitmap whole;
        if (!whole.FromHBITMAP(hBitmap, nullptr, bRaiseOnFailure, bKeepAlpha))
            return false;
        return FromBitmapPart(whole, pRect, bRaiseOnFailure);
    }

    // Planar formats count by their total depth: 4 planes of 1 bit are read as a 4-bit image.
    const int nBitsPerPixel = bm.bmBitsPixel * bm.bmPlanes;
    const bool b32 = nBitsPerPixel == 32;
    BITMAPINFOHEADER* pHeader = b32 ? AllocateBlock(nWidth, nHeight, 32, MASK_RED, MASK_GREEN, MASK_BLUE, MASK_ALPHA, 0)
                                    : AllocateBlock(nWidth, nHeight, nBitsPerPixel, 0, 0, 0, 0, 0);
    if (pHeader == nullptr)
        return Fail(bRaiseOnFailure);
    HDC hScreen = ::GetDC(nullptr);
    const int nLines = ::GetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(nHeight), GetRows(pHeader),
                                   reinterpret_cast<BITMAPINFO*>(pHeader), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hScreen);
    if (nLines == 0)
    {
        // The block is not attached yet, so this method still owns it and has to free it.
        FreeBlock(pHeader);
        return Fail(bRaiseOnFailure);
    }
    // The platform may have rewritten the colour counts; the block keeps its own.
    const int nColors = GetColorTableSize(pHeader->biBitCount);
    pHeader->biClrUsed = static_cast<DWORD>(nColors);
    pHeader->biClrImportant = static_cast<DWORD>(nColors);
    pHeader->biCompression = BI_RGB;
    AttachBlock(pHeader);
    // GDI drawing does not maintain the fourth byte, which is often 0 and would read as fully
    // transparent. Unless the caller knows that the bitmap carries real alpha, the pixels are made
    // opaque.
    if (b32 && !bKeepAlpha)
    {
        for (int y = 0; y < nHeight; ++y)
        {
            BYTE* p = GetScanLine(y);
            for (int x = 0; x < nWidth; ++x, p += 4)
                p[3] = 255;
        }
    }
    NotifyChanged();
    return true;
}

// Captures a rectangle of a device context by copying it into a temporary 32-bit section and
// loading that with FromHBITMAP. An empty or inverted rectangle fails.
bool CExtBitmap::FromDC(HDC hDC, const RECT& rc, bool bRaiseOnFailure)
{
    Empty();
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    if (hDC == nullptr || nWidth <= 0 || nHeight <= 0)
        return Fail(bRaiseOnFailure);
    HBITMAP hSection = CreateSection32(hDC, nWidth, nHeight);
    if (hSection == nullptr)
        return Fail(bRaiseOnFailure);
    bool bCopied = false;
    {
        // The inner scope ends the selection before FromHBITMAP runs, because GetDIBits needs a
        // bitmap that is not selected into a DC.
        SelectedDC memDC(hDC, hSection);
        bCopied = memDC.IsReady() && ::BitBlt(memDC, 0, 0, nWidth, nHeight, hDC, rc.left, rc.top, SRCCOPY);
    }
    bool bResult = false;
    // Alpha is not kept, since the copy from the DC brings no meaningful fourth byte. The inner
    // call gets false for raising, so the caller's flag is applied once, in the return below.
    if (bCopied)
        bResult = FromHBITMAP(hSection, nullptr, false, false);
    ::DeleteObject(hSection);
    return bResult || Fail(bRaiseOnFailure);
}

// Returns a new bitmap that the caller must delete, or null for an empty image or a failure. The
// device-dependent form takes the format of hDC or the screen; the other form is a 32-bit section.
HBITMAP CExtBitmap::CreateHBITMAP(HDC hDC, bool bDeviceDependent) const
{
    if (IsEmpty())
        return nullptr;
    BitFieldsInfo bitFields;
    const BITMAPINFO* pInfo = GetPlatformInfo(bitFields);
    if (bDeviceDependent)
    {
        // Without a device context the screen's format: a fresh memory DC
        // would make a monochrome bitmap.
        HDC hScreen = hDC == nullptr ? ::GetDC(nullptr) : nullptr;
        HBITMAP hBitmap = ::CreateDIBitmap(hDC != nullptr ? hDC : hScreen, &pInfo->bmiHeader, CBM_INIT,
                                           GetRows(m_pImageBuffer), pInfo, DIB_RGB_COLORS);
        if (hScreen != nullptr)
            ::ReleaseDC(nullptr, hScreen);
        return hBitmap;
    }
    const int nWidth = m_pImageBuffer->biWidth;
    const int nHeight = m_pImageBuffer->biHeight;
    void* pBits = nullptr;
    HBITMAP hSection = CreateSection32(hDC, nWidth, nHeight, &pBits);
    if (hSection == nullptr)
        return nullptr;
    // Rows of 32-bit pixels need no padding, so the whole image is one run of width x height x 4
    // bytes. Copying instead of drawing also keeps the alpha byte.
    if (m_pImageBuffer->biBitCount == 32)
    {
        // The same bottom-up rows: the four bytes of every pixel as they are.
        std::memcpy(pBits, GetRows(m_pImageBuffer), static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4);
        return hSection;
    }
    SelectedDC memDC(hDC, hSection);
    if (!memDC.IsReady() || Draw(memDC, 0, 0, nWidth, nHeight, 0, 0, nWidth, nHeight, SRCCOPY) <= 0)
    {
        ::DeleteObject(hSection);
        return nullptr;
    }
    return hSection;
}

// Renders the image through AlphaBlend onto a new 32-bit section, over clrBackground if one is
// given. The caller deletes the returned bitmap; *ppSurface points into it and is valid no longer
// than the bitmap.
HBITMAP CExtBitmap::CreateDIBSectionHandle(HDC hDC, RGBQUAD** ppSurface, COLORREF clrBackground) const
{
    // Cleared first, so that the early returns below leave no stale pointer with the caller.
    if (ppSurface != nullptr)
        *ppSurface = nullptr;
    if (IsEmpty())
        return nullptr;
    const int nWidth = m_pImageBuffer->biWidth;
    const int nHeight = m_pImageBuffer->biHeight;
    void* pBits = nullptr;
    HBITMAP hSection = CreateSection32(hDC, nWidth, nHeight, &pBits);
    if (hSection == nullptr)
        return nullptr;
    {
        SelectedDC memDC(hDC, hSection);
        if (!memDC.IsReady())
        {
            ::DeleteObject(hSection);
            return nullptr;
        }
        // COLORREF(-1) means no background: the fill is skipped and the image is blended onto the
        // section as it was created.
        if (clrBackground != COLORREF(-1))
        {
            HBRUSH hBrush = ::CreateSolidBrush(clrBackground);
            const RECT rc = {0, 0, nWidth, nHeight};
            ::FillRect(memDC, &rc, hBrush);
            ::DeleteObject(hBrush);
        }
        AlphaBlend(memDC, 0, 0, nWidth, nHeight, 0, 0, nWidth, nHeight, 255);
    }
    ::GdiFlush();
    if (ppSurface != nullptr)
        *ppSurface = static_cast<RGBQUAD*>(pBits);
    return hSection;
}

// ---- colours ---------------------------------------------------------------

int CExtBitmap::CountColors(CMap<COLORREF, COLORREF, DWORD, DWORD>& mapColors) const
{
    // The map must be empty before InitHashTable can replace its table further down.
    mapColors.RemoveAll();
    if (IsEmpty())
        return 0;
    const int nWidth = m_pImageBuffer->biWidth;
    const int nHeight = m_pImageBuffer->biHeight;
    // Images up to 64 x 64 keep the map's 17 buckets; larger ones get a table
    // that keeps the chains short.
    const uint64_t nPixels = uint64_t(nWidth) * uint64_t(nHeight);
    if (nPixels > 4096)
    {
        static const UINT kPrimes[] = {257, 1031, 4099, 16411, 65537};
        UINT nBuckets = kPrimes[0];
        // Takes the first prime that leaves at most 16 pixels per bucket. For 100 x 100 = 10000
        // pixels, 257 x 16 = 4112 is too small and 1031 x 16 = 16496 is enough. Beyond 65537 x 16
        // pixels the last prime stays.
        for (UINT nPrime : kPrimes)
        {
            nBuckets = nPrime;
            if (uint64_t(nPrime) * 16 >= nPixels)
                break;
        }
        mapColors.InitHashTable(nBuckets);
    }
    // Indexed pixels are read through the colour table, the others as
    // GetPixelColor reads them.
    const bool bIndexed = m_pImageBuffer->biBitCount <= 8;
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
        {
            COLORREF clr;
            if (bIndexed)
            {
                const RGBQUAD px = ReadStoredPixel(x, y);
                clr = RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
            }
            else
                clr = GetPixelColor(x, y);
            ++mapColors[clr];
        }
    }
    return m_pImageBuffer->biBitCount;
}

// Lists the distinct colours in the map's iteration order, which is not sorted. An empty image
// gives an empty list.
void CExtBitmap::GetColorList(CList<COLORREF, COLORREF>& listColors) const
{
    listColors.RemoveAll();
    CMap<COLORREF, COLORREF, DWORD, DWORD> mapColors(10);
    if (CountColors(mapColors) == 0)
        return;
    COLORREF clr;
    DWORD dwCount;
    for (POSITION pos = mapColors.GetStartPosition(); pos != nullptr;)
    {
        mapColors.GetNextAssoc(pos, clr, dwCount);
        listColors.AddTail(clr);
    }
}

// Picks a colour that no pixel has and renders the image over it, so that the key marks the places
// the blend leaves untouched. The caller owns hBitmap. If pColorList is given, it receives the key
// first and then the image's own colours.
bool CExtBitmap::FindUnusedColor(HBITMAP& hBitmap, COLORREF& clrKey, CList<COLORREF, COLORREF>* pColorList,
                                 RGBQUAD** ppSurface) const
{
    if (IsEmpty())
        return false;
    CList<COLORREF, COLORREF> listColors;
    GetColorList(listColors);
    std::vector<COLORREF> used;
    used.reserve(static_cast<size_t>(listColors.GetCount()));
    for (POSITION pos = listColors.GetHeadPosition(); pos != nullptr;)
        used.push_back(listColors.GetNext(pos));
    // binary_search in isUsed depends on this order.
    std::sort(used.begin(), used.end());
    auto isUsed = [&](COLORREF clr) { return std::binary_search(used.begin(), used.end(), clr); };

    bool bFound = false;
    // Three customary key colours are tried first. Red and blue are equal in each of them, so the
    // byte order of COLORREF does not matter here.
    for (COLORREF clr : {COLORREF(0xFF00FF), COLORREF(0x00FF00), COLORREF(0xC0C0C0)})
    {
        if (!isUsed(clr))
        {
            clrKey = clr;
            bFound = true;
            break;
        }
    }
    // The used colours are sorted: the first gap above 0 is the smallest
    // free value.
    for (COLORREF clr = 1; !bFound && clr <= 0xFFFFFD; ++clr)
    {
        if (!isUsed(clr))
        {
            clrKey = clr;
            bFound = true;
        }
    }
    if (!bFound)
        return false;

    hBitmap = CreateDIBSectionHandle(nullptr, ppSurface, clrKey);
    if (hBitmap == nullptr)
        return false;
    if (pColorList != nullptr)
    {
        pColorList->RemoveAll();
        pColorList->AddHead(clrKey);
        for (POSITION pos = listColors.GetHeadPosition(); pos != nullptr;)
        {
            const COLORREF clr = listColors.GetNext(pos);
            if (clr != clrKey)
                pColorList->AddTail(clr);
        }
    }
    return true;
}

// ---- icons -----------------------------------------------------------------

bool CExtBitmap::AssignFromIcon(HICON hIcon, bool bMaskPathOnly)
{
    Empty();
    if (hIcon == nullptr)
        return true;
    ICONINFO ii = {};
    // GetIconInfo creates copies of both bitmaps, which must be deleted here. A return added
    // between this call and the DeleteObject calls at the end would leak them.
    if (!::GetIconInfo(hIcon, &ii))
        return false;

    int nWidth = 0, nHeight = 0;
    BITMAP bm = {};
    HBITMAP hSizeBitmap = ii.hbmColor != nullptr ? ii.hbmColor : ii.hbmMask;
    if (hSizeBitmap != nullptr && ::GetObject(hSizeBitmap, sizeof(bm), &bm) != 0 && bm.bmWidth > 0 && bm.bmHeight > 0 &&
        bm.bmBitsPixel * bm.bmPlanes > 1)
    {
        nWidth = bm.bmWidth;
        nHeight = bm.bmHeight;
    }
    else
    {
        // A monochrome icon has no colour bitmap, and its mask is twice the icon's height because
        // it stacks two masks. The hotspot of an icon is its centre, so doubling it gives the true
        // size: a 32 x 64 mask with hotspot 16, 16 yields 32 x 32.
        nWidth = static_cast<int>(ii.xHotspot) * 2;
        nHeight = static_cast<int>(ii.yHotspot) * 2;
    }

    if (!bMaskPathOnly && nWidth > 0 && nHeight > 0)
    {
        CExtImageList imageList;
        IMAGEINFO info = {};
        if (imageList.Create(nWidth, nHeight, ILC_COLOR32, 0, 1) && imageList.Add(hIcon) >= 0 &&
            imageList.GetImageInfo(0, &info))
            FromHBITMAP(info.hbmImage, &info.rcImage, false, true);
        bool bHasAlpha = false;
        if (!IsEmpty() && m_pImageBuffer->biBitCount == 32)
        {
            // One pixel with non-zero alpha is enough to accept the result. If all are 0, the icon
            // has no alpha channel and would be invisible, so the image is dropped and the mask
            // path below takes over.
            for (int y = 0; y < m_pImageBuffer->biHeight && !bHasAlpha; ++y)
            {
                const BYTE* p = GetScanLine(y);
                for (int x = 0; x < m_pImageBuffer->biWidth; ++x, p += 4)
                {
                    if (p[3] != 0)
                    {
                        bHasAlpha = true;
                        break;
                    }
                }
            }
        }
        if (!bHasAlpha)
            Empty();
    }

    if (IsEmpty())
    {
        if (ii.hbmColor == nullptr)
        {
            if (ii.hbmMask != nullptr)
            {
                // The upper half of the stacked bitmap is the AND mask; the rectangle keeps the
                // lower half out.
                const RECT rc = {0, 0, nWidth, nHeight};
                FromHBITMAP(ii.hbmMask, &rc, false, false);
            }
        }
        else if (FromHBITMAP(ii.hbmColor, nullptr, false, false) && ConvertTo32Bpp(false) && ii.hbmMask != nullptr)
        {
            CExtBitmap mask;
            if (mask.FromHBITMAP(ii.hbmMask, nullptr, false, false) && mask.ConvertTo32Bpp(false))
            {
                // Opaque where the mask is black.
                const CSize sizeMask = mask.GetSize();
                // The loop stays within both bitmaps if their sizes differ; pixels outside the
                // mask keep the alpha of 255 that FromHBITMAP gave them.
                const int nCopyWidth = std::min<int>(m_pImageBuffer->biWidth, sizeMask.cx);
                const int nCopyHeight = std::min<int>(m_pImageBuffer->biHeight, sizeMask.cy);
                for (int y = 0; y < nCopyHeight; ++y)
                {
                    const BYTE* pMask = mask.GetScanLine(y);
                    BYTE* p = GetScanLine(y);
                    // A mask pixel of 0, 0, 0 gives alpha 255, and one of 255, 255, 255 gives 0.
                    for (int x = 0; x < nCopyWidth; ++x, p += 4, pMask += 4)
                        p[3] = (pMask[0] | pMask[1] | pMask[2]) == 0 ? 255 : 0;
                }
            }
            else
                Empty();
        }
        else
            Empty();
    }

    if (ii.hbmColor != nullptr)
        ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask != nullptr)
        ::DeleteObject(ii.hbmMask);
    if (IsEmpty())
        return false;
    // The alpha bytes were written directly into the rows after FromHBITMAP had sent its own
    // notification.
    NotifyChanged();
    return true;
}

// Builds an icon in which the pixels of clrKey are transparent; COLORREF(-1) selects magenta. The
// image itself is not changed, as the work is done on a copy. The caller must release the icon
// with DestroyIcon.
HICON CExtBitmap::CreateHICON(bool bReplaceSysColors, COLORREF clrKey) const
{
    if (IsEmpty())
        return nullptr;
    if (clrKey == COLORREF(-1))
        clrKey = RGB(255, 0, 255);
    const int nWidth = m_pImageBuffer->biWidth;
    const int nHeight = m_pImageBuffer->biHeight;
    HBITMAP hSection = CreateHBITMAP(nullptr, false);
    if (hSection == nullptr)
        return nullptr;
    RGBQUAD* pSurface = nullptr;
    // The copy exists for its pixel pointer, which CreateHBITMAP does not hand out and the colour
    // replacement below needs.
    HBITMAP hCopy = CopyBitmapRect(hSection, nullptr, &pSurface);
    ::DeleteObject(hSection);
    if (hCopy == nullptr)
        return nullptr;

    const DWORD dwKey = PixelValue(clrKey);
    if (bReplaceSysColors)
    {
        struct Rule
        {
            DWORD dwFrom;
            DWORD dwTo;
        };
        Rule rules[3];
        int nRules = 0;
        const struct
        {
            DWORD dwFrom;
            int nSysColor;
        } table[] = {{0x808080, COLOR_BTNSHADOW}, {0xC0C0C0, COLOR_BTNFACE}, {0xDFDFDF, COLOR_3DLIGHT}};
        // Collects the replacements of three fixed greys by the current system colours. A grey
        // that is itself the key is left out, or the transparent areas would be recoloured; so is
        // one whose system colour already has the same value.
        for (const auto& entry : table)
        {
            const DWORD dwTo = PixelValue(::GetSysColor(entry.nSysColor));
            if (entry.dwFrom != dwKey && dwTo != entry.dwFrom)
                rules[nRules++] = {entry.dwFrom, dwTo};
        }
        if (nRules > 0)
        {
            DWORD* p = reinterpret_cast<DWORD*>(pSurface);
            const size_t nPixels = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
            for (size_t i = 0; i < nPixels; ++i)
            {
                if (p[i] == dwKey)
                    continue;
                for (int n = 0; n < nRules; ++n)
                    if (p[i] == rules[n].dwFrom)
                        p[i] = rules[n].dwTo;
            }
        }
    }

    HICON hIcon = nullptr;
    if (IsPlatformBefore2000())
    {
        // By hand: a monochrome mask, white where the key colour shows
        // through, with those pixels black in the colour bitmap.
        HBITMAP hMask = ::CreateBitmap(nWidth, nHeight, 1, 1, nullptr);
        if (hMask != nullptr)
        {
            {
                // Both bitmaps must be out of their DCs before CreateIconIndirect uses them, hence
                // the inner scope.
                SelectedDC colorDC(nullptr, hCopy);
                SelectedDC maskDC(nullptr, hMask);
                if (colorDC.IsReady() && maskDC.IsReady())
                {
                    ::PatBlt(maskDC, 0, 0, nWidth, nHeight, WHITENESS);
                    for (int y = 0; y < nHeight; ++y)
                    {
                        for (int x = 0; x < nWidth; ++x)
                        {
                            if (::GetPixel(colorDC, x, y) == clrKey)
                                ::SetPixel(colorDC, x, y, RGB(0, 0, 0));
                            else
                                ::SetPixel(maskDC, x, y, RGB(0, 0, 0));
                        }
                    }
                }
            }
            ICONINFO ii = {};
            ii.fIcon = TRUE;
            ii.hbmMask = hMask;
            ii.hbmColor = hCopy;
            // CreateIconIndirect copies both bitmaps, so the mask and hCopy are still to be
            // deleted here.
            hIcon = ::CreateIconIndirect(&ii);
            ::DeleteObject(hMask);
        }
    }
    if (hIcon == nullptr)
    {
        CExtImageList imageList;
        if (imageList.Create(nWidth, nHeight, ILC_COLOR32 | ILC_MASK, 0, 1) &&
            ::ImageList_AddMasked(imageList.GetSafeHandle(), hCopy, clrKey) >= 0)
            hIcon = ::ImageList_GetIcon(imageList.GetSafeHandle(), 0, ILD_NORMAL);
    }
    ::DeleteObject(hCopy);
    return hIcon;
}

// ---- free functions on platform bitmaps ------------------------------------

HBITMAP CopyBitmapRect(HBITMAP hBitmap, const RECT* pRect, RGBQUAD** ppSurface)
{
    if (ppSurface != nullptr)
        *ppSurface = nullptr;
    BITMAP bm = {};
    if (hBitmap == nullptr || ::GetObject(hBitmap, sizeof(bm), &bm) == 0)
        return nullptr;
    const RECT rc = pRect != nullptr ? *pRect : RECT{0, 0, bm.bmWidth, bm.bmHeight};
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    if (nWidth <= 0 || nHeight <= 0)
        return nullptr;
    SelectedDC sourceDC(nullptr, hBitmap);
    if (!sourceDC.IsReady())
        return nullptr;
    void* pBits = nullptr;
    // CreateCompatibleBitmap follows the bitmap selected into sourceDC. A memory DC without that
    // selection would give a monochrome copy.
    HBITMAP hCopy = ppSurface != nullptr ? CreateSection32(sourceDC, nWidth, nHeight, &pBits)
                                         : ::CreateCompatibleBitmap(sourceDC, nWidth, nHeight);
    if (hCopy == nullptr)
        return nullptr;
    bool bCopied = false;
    {
        // The target is deselected at the end of this scope, so it can be deleted on failure or
        // returned ready for use.
        SelectedDC targetDC(sourceDC, hCopy);
        bCopied = targetDC.IsReady() && ::BitBlt(targetDC, 0, 0, nWidth, nHeight, sourceDC, rc.left, rc.top, SRCCOPY);
    }
    if (!bCopied)
    {
        ::DeleteObject(hCopy);
        return nullptr;
    }
    ::GdiFlush();
    if (ppSurface != nullptr)
        *ppSurface = static_cast<RGBQUAD*>(pBits);
    return hCopy;
}

// Replaces the bitmap in bmpTarget with a copy of bmpSource or a part of it. The target owns the
// copy afterwards.
bool ReplaceGdiBitmap(CBitmap& bmpTarget, const CBitmap& bmpSource, const RECT* pRect, RGBQUAD** ppSurface)
{
    HBITMAP hSource = static_cast<HBITMAP>(bmpSource.GetSafeHandle());
    if (hSource == nullptr)
        return false;
    // The copy is made before the target's bitmap is deleted. A failure thus leaves the target as
    // it was, and source and target may be the same object.
    HBITMAP hCopy = CopyBitmapRect(hSource, pRect, ppSurface);
    if (hCopy == nullptr)
        return false;
    bmpTarget.DeleteObject();
    bmpTarget.Attach(hCopy);
    return true;
}

// Converts a bitmap into a packed DIB: header, colour table and pixels in one movable global
// block. The block is returned unlocked and the caller must free it; null means failure. Without a
// palette the default one is used.
HGLOBAL DDBtoDIB(HBITMAP hBitmap, HPALETTE hPalette)
{
    BITMAP bm = {};
    if (hBitmap == nullptr || ::GetObject(hBitmap, sizeof(bm), &bm) == 0)
        return nullptr;
    if (hPalette == nullptr)
        hPalette = static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    const WORD nBitsPerPixel = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
    const int nHeight = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    // The table is full size for the depth: 4 bits give 16 entries, so the pixels start at 40 + 16
    // x 4 = 104 bytes. Above 8 bits there is no table.
    const DWORD nColors = nBitsPerPixel <= 8 ? (DWORD(1) << nBitsPerPixel) : 0;
    const size_t nInfoBytes = sizeof(BITMAPINFOHEADER) + nColors * sizeof(RGBQUAD);

    HDC hDC = ::CreateCompatibleDC(nullptr);
    if (hDC == nullptr)
        return nullptr;
    // GetDIBits translates the colours of a palette bitmap through the palette selected into the
    // DC, so it must be selected and realized before the calls below.
    HPALETTE hOldPalette = ::SelectPalette(hDC, hPalette, FALSE);
    ::RealizePalette(hDC);

    // The size query may write bit-field masks after the header: it gets a
    // buffer with room for them.
    std::vector<BYTE> info(nInfoBytes + 3 * sizeof(DWORD), 0);
    BITMAPINFOHEADER* pQuery = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    pQuery->biSize = sizeof(BITMAPINFOHEADER);
    pQuery->biWidth = bm.bmWidth;
    pQuery->biHeight = nHeight;
    pQuery->biPlanes = 1;
    pQuery->biBitCount = nBitsPerPixel;
    pQuery->biCompression = BI_RGB;
    HGLOBAL hDib = nullptr;
    // With a null buffer GetDIBits copies no pixels and fills in the header, including
    // biSizeImage, which determines the allocation.
    if (::GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(nHeight), nullptr, reinterpret_cast<BITMAPINFO*>(pQuery),
                    DIB_RGB_COLORS) != 0)
    {
        uint64_t nImageBytes = pQuery->biSizeImage;
        // Fallback when no size was reported: rows are rounded up to 4 bytes. At 24 bits, 10
        // pixels are 240 bits, which round up to 256 bits or 32 bytes per row.
        if (nImageBytes == 0)
            nImageBytes = ((uint64_t(nBitsPerPixel) * uint64_t(bm.bmWidth) + 31) & ~uint64_t(31)) / 8 * nHeight;
        if (nInfoBytes + nImageBytes <= 0x7FFFFFFF)
            hDib = ::GlobalAlloc(GMEM_MOVEABLE, nInfoBytes + static_cast<size_t>(nImageBytes));
        BYTE* pDib = hDib != nullptr ? static_cast<BYTE*>(::GlobalLock(hDib)) : nullptr;
        bool bFilled = false;
        if (pDib != nullptr)
        {
            BITMAPINFOHEADER* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pDib);
            std::memcpy(pHeader, pQuery, sizeof(BITMAPINFOHEADER));
            pHeader->biCompression = BI_RGB;
            pHeader->biSizeImage = static_cast<DWORD>(nImageBytes);
            // 0 stands for the full table of the bit depth, which matches the nColors entries
            // reserved between header and pixels.
            pHeader->biClrUsed = 0;
            pHeader->biClrImportant = 0;
            bFilled = ::GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(nHeight), pDib + nInfoBytes,
                                  reinterpret_cast<BITMAPINFO*>(pHeader), DIB_RGB_COLORS) != 0;
            ::GlobalUnlock(hDib);
        }
        // A block that could not be locked or filled is freed, so a returned handle holds a
        // complete DIB.
        if (!bFilled && hDib != nullptr)
        {
            ::GlobalFree(hDib);
            hDib = nullptr;
        }
    }
    ::SelectPalette(hDC, hOldPalette, FALSE);
    ::DeleteDC(hDC);
    return hDib;
}
