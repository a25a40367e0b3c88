// CExtBitmap: the toolkit's image. One device-independent bitmap of 1, 4, 8,
// 16, 24 or 32 bits per pixel kept in a single 16-byte aligned block of
// memory together with the colour masks of its pixel format and a flag word;
// 32-bit images carry a per-pixel alpha channel, stored straight or
// premultiplied (flag bit 0).
//
// The block, in memory order: a 32-byte prefix (red, green, blue and alpha
// masks, the flag word, 12 reserved bytes), the BITMAPINFOHEADER (the object
// points at it, so header and colour table can go to the platform's DIB
// functions as a BITMAPINFO), the colour table (2, 16 or 256 entries for 1,
// 4 or 8 bits per pixel), then the rows, bottom row first, starting at the
// first 16-byte boundary after the colour table, each row padded to 4 bytes.
//
// Coordinates of the pixel and drawing operations have x from the left and y
// from the top. Every operation that changes the pixels ends in
// OnContentChanged, which derived images (the cached image) use to drop what
// they derived from the pixels.
//
// Drawing never changes the image: alpha-blended drawing of a straight image
// works from a premultiplied copy of its pixels (CExtBitmapCache keeps that
// copy between drawings).
#pragma once

#include "framework/framework.h"

class CExtBitmap
{
public:
    // Bits of the flag word.
    enum : DWORD
    {
        // The colour channels of the 32-bit pixels are premultiplied by alpha.
        FLAG_PREMULTIPLIED = 0x00000001,
        // The platform's alpha blending may be used on a device context with
        // right-to-left layout; set around one drawing call.
        FLAG_PLATFORM_BLEND_ON_RTL = 0x00000002,
    };

    // Skin drawing modes (DrawSkin, AlphaBlendSkin).
    enum : int
    {
        SKIN_NONE = 0,     // nothing is drawn
        SKIN_CENTER = 1,   // the source unscaled in the middle, no padding
        SKIN_STRETCH = 2,  // corners unscaled, edges and centre stretched
        SKIN_TILE_H = 3,   // top and bottom edges and the centre repeated across
        SKIN_TILE_V = 4,   // left and right edges and the centre repeated downwards
        SKIN_TILE_ALL = 5, // all edges along their length, the centre both ways
    };

    CExtBitmap();
    CExtBitmap(const CExtBitmap& other);
    CExtBitmap& operator=(const CExtBitmap& other);
    virtual ~CExtBitmap();

    // Builds the image from an icon: the icon's 32-bit image with its alpha,
    // or (when that has no alpha at all, or bMaskPathOnly) its colour bitmap
    // made opaque where the mask is black and transparent elsewhere. A null
    // icon gives an empty image and true.
    virtual bool AssignFromIcon(HICON hIcon, bool bMaskPathOnly = false);
    // Copy of the other image (masks and flag word included). An empty source
    // leaves this image empty and succeeds.
    virtual bool AssignFrom(const CExtBitmap& other, bool bRaiseOnFailure = false);
    // Frees the block, then OnContentChanged.
    virtual void Empty();
    virtual bool IsEmpty() const;

    // Makes a bitmap of the image composed over a colour it does not use
    // (0xFF00FF, else 0x00FF00, else 0xC0C0C0, else the smallest free value
    // from 1 up), so that code that knows only a transparent key colour can
    // show it. pColorList receives the image's colours with the key first;
    // ppSurface the bitmap's pixels. The caller deletes the bitmap.
    virtual bool FindUnusedColor(HBITMAP& hBitmap, COLORREF& clrKey, CList<COLORREF, COLORREF>* pColorList = nullptr,
                                 RGBQUAD** ppSurface = nullptr) const;
    // A new icon of the image (the caller destroys it); pixels of the key
    // colour (COLORREF(-1): 0xFF00FF) are transparent. bReplaceSysColors maps
    // 0x808080, 0xC0C0C0 and 0xDFDFDF to the system's button shadow, face and
    // 3-D light colours.
    virtual HICON CreateHICON(bool bReplaceSysColors, COLORREF clrKey = COLORREF(-1)) const;

    // The process-wide switch that lets a straight image be premultiplied
    // for alpha-blended drawing; always true. Drawing itself premultiplies a
    // copy, never the image.
    virtual bool AutoPremultiply() const;
    // Converts the pixels of a 32-bit image to (or back from) premultiplied
    // form; other depths are left alone. The flag word is not touched: pair
    // it with SetPremultipliedFlag.
    virtual void PremultiplyAlpha(bool bPremultiply);
    virtual bool IsPremultiplied() const;
    // Sets or clears flag bit 0 without touching the pixels.
    virtual void SetPremultipliedFlag(bool bPremultiplied);

    // One StretchDIBits of the whole block, with the coordinates as the
    // platform takes them (the source y counted from the bottom row); the
    // platform's result, -1 for an empty image or a null device context.
    // 5-6-5 pixels are handed over with their bit fields.
    virtual int StretchToDC(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                            int nSrcWidth, int nSrcHeight, DWORD dwRop = SRCCOPY) const;
    // The source rectangle (y from the top) stretched over the destination.
    virtual int Draw(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop = SRCCOPY) const;
    // A nine-part image: corners of the padding's sizes, edges and centre
    // stretched. The top band may stretch nExtraSrcTop source rows below the
    // top border over nExtraDstTop destination rows.
    virtual bool DrawNinePart(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nExtraDstTop,
                              int nExtraSrcTop, bool bDrawCenter, bool bHalftone, DWORD dwRop = SRCCOPY) const;
    // A skin in one of the SKIN_ modes; pieces outside the clipping region
    // are skipped.
    virtual bool DrawSkin(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nMode,
                          bool bDrawCenter, bool bHalftone, DWORD dwRop = SRCCOPY) const;
    // Alpha-blended drawing with the per-pixel alpha and a constant alpha:
    // through the platform's AlphaBlend when the paint-manager holder found
    // it (and the device context is not right-to-left, unless flag bit 1 is
    // set), otherwise by the toolkit's own blending. Images without alpha
    // (not 32 bits, or alpha mask 0) are drawn opaque. 0 on success, -1 on
    // failure.
    virtual int AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY,
                           int nSrcWidth, int nSrcHeight, BYTE nConstantAlpha = 255) const;
    // DrawSkin with every piece alpha-blended.
    virtual bool AlphaBlendSkin(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nMode,
                                bool bDrawCenter, bool bHalftone, BYTE nConstantAlpha = 255) const;

    // One pixel of a 16-, 24- or 32-bit image (a premultiplied pixel is read
    // back straight); false outside the image and for 1, 4 and 8 bits.
    virtual bool GetPixel(int x, int y, RGBQUAD& pixel) const;
    // Writes the selected channels of one pixel of a 16-, 24- or 32-bit
    // image (16 bits: channels not selected become 0; alpha only at 32 bits).
    // A premultiplied pixel keeps its straight colours premultiplied by its
    // alpha. OnContentChanged after each pixel.
    virtual bool SetPixel(int x, int y, const RGBQUAD& pixel, bool bRed = true, bool bGreen = true, bool bBlue = true,
                          bool bAlpha = true);
    // Calls OnContentChanged.
    virtual void NotifyChanged();
    // The pixels changed; nothing here.
    virtual void OnContentChanged();

    // (0, 0) when empty.
    CSize GetSize() const;
    // 0 when empty.
    int GetBitsPerPixel() const;
    DWORD GetAlphaMask() const;
    // The whole flag word (no notification).
    DWORD GetImageFlags() const;
    void SetImageFlags(DWORD dwFlags);

    // Converts the image to 32 bits per pixel with alpha 255 (a 32-bit image
    // with the standard colour masks and no alpha mask only gets the alpha
    // mask). False for an empty image, or raises CUserException with
    // bRaiseOnFailure.
    bool ConvertTo32Bpp(bool bRaiseOnFailure = false);
    // This image becomes the rectangle (nullptr: all) of the source: a
    // straight 32-bit copy, or an exact copy for the whole source. A
    // rectangle that is not inside the source fails and leaves it empty.
    bool FromBitmapPart(const CExtBitmap& source, const RECT* pRect = nullptr, bool bRaiseOnFailure = false);
    // RGB of GetPixel, COLORREF(-1) when the pixel cannot be read.
    COLORREF GetPixelColor(int x, int y, BYTE* pAlpha = nullptr) const;
    // Sets the colour (unless COLORREF(-1)) and the alpha (unless negative;
    // above 255 counts as 255); false when both are left alone.
    bool SetPixelColor(int x, int y, COLORREF clr, int nAlpha = -1);

    bool DrawRect(HDC hDC, const RECT& rcDst, const RECT& rcSrc, DWORD dwRop = SRCCOPY) const;
    bool DrawRectWhole(HDC hDC, const RECT& rcDst, DWORD dwRop = SRCCOPY) const;
    bool DrawWhole(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, DWORD dwRop = SRCCOPY) const;
    int AlphaBlendRect(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nConstantAlpha = 255) const;
    int AlphaBlendAll(HDC hDC, const RECT& rcDst, BYTE nConstantAlpha = 255) const;
    int AlphaBlendWhole(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, BYTE nConstantAlpha = 255) const;
    bool DrawNinePartAll(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nExtraDstTop, int nExtraSrcTop,
                         bool bDrawCenter, bool bHalftone, DWORD dwRop = SRCCOPY) const;
    bool DrawSkinAll(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nMode, bool bDrawCenter, bool bHalftone,
                     DWORD dwRop = SRCCOPY) const;
    bool AlphaBlendSkinAll(HDC hDC, const RECT& rcDst, const RECT& rcPadding, int nMode, bool bDrawCenter,
                           bool bHalftone, BYTE nConstantAlpha = 255) const;

    // Loads a bitmap handle, whole or a rectangle of it (a rectangle gives a
    // straight 32-bit image). A 32-bit bitmap gets alpha 255 everywhere
    // unless bKeepAlpha.
    bool FromHBITMAP(HBITMAP hBitmap, const RECT* pRect = nullptr, bool bRaiseOnFailure = false,
                     bool bKeepAlpha = false);
    // Loads a rectangle of what a device context shows (alpha 255).
    bool FromDC(HDC hDC, const RECT& rc, bool bRaiseOnFailure = false);
    // A device-dependent bitmap of the image (bDeviceDependent), or a 32-bit
    // DIB section holding the pixels' four bytes as they are. The caller
    // deletes it.
    HBITMAP CreateHBITMAP(HDC hDC = nullptr, bool bDeviceDependent = false) const;
    // A 32-bit DIB section of the image alpha-blended (constant alpha 255)
    // over the background colour (COLORREF(-1): over black with alpha 0).
    HBITMAP CreateDIBSectionHandle(HDC hDC = nullptr, RGBQUAD** ppSurface = nullptr,
                                   COLORREF clrBackground = COLORREF(-1)) const;
    // The image's distinct colours.
    void GetColorList(CList<COLORREF, COLORREF>& listColors) const;
    // Each distinct colour with its number of pixels; returns the bits per
    // pixel (0 when empty).
    int CountColors(CMap<COLORREF, COLORREF, DWORD, DWORD>& mapColors) const;

protected:
    // The 32 bytes before the header.
    struct BlockPrefix
    {
        DWORD m_dwRedMask;
        DWORD m_dwGreenMask;
        DWORD m_dwBlueMask;
        DWORD m_dwAlphaMask;
        DWORD m_dwFlags;
        BYTE m_reserved[12];
    };
    static_assert(sizeof(BlockPrefix) == 32, "the image prefix is 32 bytes");

    // The standard masks of 24- and 32-bit images.
    enum : DWORD
    {
        MASK_RED = 0x00FF0000,
        MASK_GREEN = 0x0000FF00,
        MASK_BLUE = 0x000000FF,
        MASK_ALPHA = 0xFF000000,
    };

    // A new zero-filled block; a depth other than 1, 4, 8, 16, 24 or 32 is
    // made 8 bits per pixel. nullptr for a non-positive width or height or a
    // block larger than 2 GB (nothing is allocated then); a failing
    // allocation raises CMemoryException.
    static BITMAPINFOHEADER* AllocateBlock(int nWidth, int nHeight, int nBitsPerPixel, DWORD dwRedMask,
                                           DWORD dwGreenMask, DWORD dwBlueMask, DWORD dwAlphaMask, DWORD dwFlags);
    static void FreeBlock(BITMAPINFOHEADER* pHeader);
    static BlockPrefix* GetPrefix(BITMAPINFOHEADER* pHeader);
    static const BlockPrefix* GetPrefix(const BITMAPINFOHEADER* pHeader);
    // 2, 16 or 256 for 1, 4 or 8 bits per pixel; 0 otherwise.
    static int GetColorTableSize(int nBitsPerPixel);
    static int GetRowStride(int nWidth, int nBitsPerPixel);
    static RGBQUAD* GetColorTable(BITMAPINFOHEADER* pHeader);
    static BYTE* GetRows(BITMAPINFOHEADER* pHeader);
    static const BYTE* GetRows(const BITMAPINFOHEADER* pHeader);

    // Frees the current block (no notification) and keeps the given one.
    void AttachBlock(BITMAPINFOHEADER* pHeader);
    // Row y counted from the top (no checks).
    BYTE* GetScanLine(int y);
    const BYTE* GetScanLine(int y) const;
    // The 16-bit pixel format: 5-6-5 only for exactly those masks.
    bool Is565() const;
    // Any depth, through the colour table for 1, 4 and 8 bits; alpha 255
    // below 32 bits, the stored bytes at 32 bits. (x, y) must be inside.
    RGBQUAD ReadStoredPixel(int x, int y) const;
    // The header as the platform's DIB functions take it: the block's own,
    // or for 5-6-5 pixels a copy in buffer with BI_BITFIELDS and the masks.
    struct BitFieldsInfo
    {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    };
    const BITMAPINFO* GetPlatformInfo(BitFieldsInfo& buffer) const;
    // Fails or raises CUserException.
    static bool Fail(bool bRaiseOnFailure);

    // The platform's alpha blending as the paint-manager holder found it
    // (nullptr when it did not), and whether the system is of the NT family
    // (HALFTONE stretching) or older than Windows 2000 (icons made by hand).
    typedef BOOL(WINAPI* PFN_ALPHA_BLEND)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    static PFN_ALPHA_BLEND GetPlatformAlphaBlend();
    static bool IsPlatformNT();
    static bool IsPlatformBefore2000();
    // HALFTONE when asked for and the system has it, else COLORONCOLOR.
    static int ChooseStretchMode(bool bHalftone);
    // The platform's blending may be used on that device context.
    bool CanUsePlatformBlend(HDC hDC) const;
    // A 32-bit bottom-up DIB section of the pixels in premultiplied form
    // (the image is not changed); nullptr unless 32 bits per pixel.
    HBITMAP CreatePremultipliedSection() const;
    // The platform's blending of a premultiplied section: 0 or -1.
    static int BlendSection(PFN_ALPHA_BLEND pfnAlphaBlend, HBITMAP hSection, HDC hDC, int nDstX, int nDstY,
                            int nDstWidth, int nDstHeight, int nSrcX, int nSrcY, int nSrcWidth, int nSrcHeight,
                            BYTE nConstantAlpha);
    // The toolkit's own blending through two DIB sections: 0 or -1.
    int BlendOwn(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY, int nSrcWidth,
                 int nSrcHeight, BYTE nConstantAlpha, bool bPremultiplied) const;
    // The skin algorithm of DrawSkin and AlphaBlendSkin; drawPiece(dst, src)
    // draws one piece.
    template <class DrawPiece>
    bool PaintSkin(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nMode, bool bDrawCenter,
                   bool bHalftone, DrawPiece drawPiece) const;

    BITMAPINFOHEADER* m_pImageBuffer;
};

// A copy of a rectangle (nullptr: all) of a bitmap: a 32-bit DIB section when
// ppSurface asks for its pixels, otherwise a bitmap of the source's format
// (compatible with a memory DC holding it). nullptr on failure; the caller
// deletes it.
HBITMAP CopyBitmapRect(HBITMAP hBitmap, const RECT* pRect = nullptr, RGBQUAD** ppSurface = nullptr);
// The target object's bitmap is replaced by a copy of a rectangle of the
// source's; false when the source holds no bitmap.
bool ReplaceGdiBitmap(CBitmap& bmpTarget, const CBitmap& bmpSource, const RECT* pRect = nullptr,
                      RGBQUAD** ppSurface = nullptr);
// A packed DIB (header, colour table, rows) of a bitmap in global memory, the
// colours seen through the palette (nullptr: the default palette). nullptr on
// failure; the caller frees it.
HGLOBAL DDBtoDIB(HBITMAP hBitmap, HPALETTE hPalette = nullptr);
