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

    // ---- files, archive, clipboard (bitmap_file.cpp), resampling
    // (bitmap_resample.cpp), effects, fills, geometry and regions
    // (bitmap_effects.cpp) ----------------------------------------------------

    // A reconstruction kernel for Scale: the kernel number, its support width
    // and up to ten parameters (the bicubic kernel's B and C, then its
    // coefficients). A small value object made on the stack for one call.
    class Filter
    {
    public:
        enum : UINT
        {
            KERNEL_BOX = 0,
            KERNEL_LINEAR = 1,
            KERNEL_BILINEAR = 2,
            KERNEL_HERMITE = 3,
            KERNEL_SINC = 4,
            KERNEL_CATMULL_ROM = 5,
            KERNEL_B_SPLINE = 6,
            KERNEL_BLACKMAN = 7,
            KERNEL_LANCZOS = 8,
            KERNEL_QUADRATIC = 9,
            KERNEL_GAUSSIAN = 10,
            KERNEL_HAMMING = 11,
            KERNEL_BICUBIC = 12,
            KERNEL_COUNT = 13,
            PARAMETER_COUNT = 10,
        };

        // The kernel's default width; the first (at most ten) parameters are
        // copied. The bicubic kernel takes B and C (both 1/3 when fewer than
        // two are given) and keeps its coefficients in parameters 2 to 8.
        explicit Filter(UINT nKernel = KERNEL_LANCZOS, const double* pParameters = nullptr, int nParameterCount = 0);
        virtual ~Filter();

        // K(x); 0 outside the kernel's range and for an unknown kernel.
        virtual double Evaluate(double x) const;
        virtual UINT GetType() const;
        // Neither the width nor the bicubic coefficients change with it.
        virtual void SetType(UINT nKernel);
        virtual double GetWidth() const;
        virtual void SetWidth(double dWidth);
        // The current kernel's default width (1 for an unknown kernel).
        virtual void ResetWidth();
        // Whether the kernel's formula reads the width (box, bilinear,
        // Blackman, Lanczos, Gaussian, Hamming).
        virtual bool UsesWidth() const;
        virtual int GetParameterCount() const;
        // 0 for an index outside 0..9.
        virtual double GetParameterAt(int nIndex) const;
        // Ignored outside 0..9.
        virtual void SetParameterAt(int nIndex, double dValue);
        // "Box", "Lanczos", ...; "" for an unknown kernel.
        virtual LPCTSTR GetName() const;

        static double DefaultWidth(UINT nKernel);

    protected:
        UINT m_nKernel;
        double m_dWidth;
        double m_arrParameters[PARAMETER_COUNT];
    };

    // The archive form: a DWORD 1 for an empty image, else 0 and a BMP record
    // with file header (8-bit rows RLE8-compressed). Storing leaves a
    // premultiplied image straight; loading gives flag word 0. Failures raise.
    virtual void Serialize(CArchive& ar);
    // Puts the image up as the toolkit's own format (the archive form) and
    // as CF_DIB (composed over a colour the image does not use); true when at
    // least one was placed. Clipboard failures never raise.
    virtual bool CopyToClipboard(HWND hWndOwner = nullptr, bool bAsDIB = true, bool bOwnFormat = true) const;
    // Empties the image, then takes the own format or, failing that, a
    // CF_BITMAP or CF_DIB through CF_BITMAP (alpha 255).
    virtual bool PasteFromClipboard(HWND hWndOwner = nullptr, bool bFromDIB = true, bool bOwnFormat = true);
    virtual bool CanCopyToClipboard(bool bAsDIB = true, bool bOwnFormat = true) const;
    virtual bool CanPasteFromClipboard(HWND hWndOwner = nullptr, bool bFromDIB = true, bool bOwnFormat = true) const;
    // Registered once per process from GetClipboardFormatName (0 when the
    // name is empty).
    virtual UINT GetClipboardFormat() const;
    // "Talvex-ExtBitmap".
    virtual LPCTSTR GetClipboardFormatName() const;
    // Mirrors the rectangle (nullptr: all) in place through GetPixel and
    // SetPixel; false for an empty image or when neither way is asked for.
    virtual bool Flip(bool bHorizontally, bool bVertically, const RECT* pRect = nullptr);
    // Loads the RT_BITMAP resource, enlarges it to the screen's scale factor
    // with the Lanczos kernel and gives a DIB section of it to the static
    // control (STM_SETIMAGE); answers the control's previous image.
    virtual HBITMAP SetScaledToStatic(UINT nBitmapResourceId, HWND hWndStatic);
    // Resamples a 16-, 24- or 32-bit image to the size with the kernel (two
    // separable passes). A premultiplied image is made straight first; the
    // result is straight. False for an empty image, a size below 1 or fewer
    // than 16 bits per pixel; the image is then unchanged. The same size is
    // a no-op that succeeds.
    virtual bool Scale(int nWidth, int nHeight, const Filter& filter);
    // Scale with the box kernel of default width.
    bool ScaleBox(int nWidth, int nHeight);

    // Reads one BMP record (optionally without file header) into a new block,
    // then NotifyChanged and, when asked, ConvertTo32Bpp. Records with
    // another header than the 40-byte one, dimensions that are not positive
    // or that the data cannot hold, colour tables or offsets beyond the data
    // and unknown depths or compressions are refused before anything is
    // allocated. Errors are swallowed unless bRaiseOnFailure (archive or
    // memory exceptions).
    bool ReadFromArchive(CArchive& ar, bool bConvertTo32Bpp = false, bool bRaiseOnFailure = false,
                         bool bWithoutFileHeader = false);
    bool LoadFromFile(CFile& file, bool bConvertTo32Bpp = false, bool bRaiseOnFailure = false,
                      bool bWithoutFileHeader = false);
    bool LoadFromMemory(const void* pData, size_t nSize, bool bConvertTo32Bpp = false, bool bRaiseOnFailure = false,
                        bool bWithoutFileHeader = false);
    // A resource whose bytes are a BMP record without file header.
    bool LoadFromResourceHandle(HINSTANCE hModule, HRSRC hResource, bool bConvertTo32Bpp = false,
                                bool bRaiseOnFailure = false);
    // A resource of any type holding a BMP record without file header (an
    // RT_BITMAP resource is one); without a module the resource manager
    // tells which module holds it. A missing resource fails or raises
    // CUserException.
    bool LoadBitmapResource(LPCTSTR lpszResourceName, LPCTSTR lpszResourceType = RT_BITMAP, HINSTANCE hModule = nullptr,
                            bool bConvertTo32Bpp = false, bool bRaiseOnFailure = false);

    // Pixel effects on the rectangle (nullptr: all, clipped to the image).
    // Each fails on an empty image, an empty clipped rectangle and below 15
    // bits per pixel (the alpha remapping ones: other than 32 bits). Those
    // marked (straight) first make a premultiplied image straight for good.
    //
    // (straight) Alpha a != 0 becomes a + (255 - a) * f for f > 0, a * (1 + f)
    // for f < 0 (f in -1..1); alpha 0 stays.
    bool AdjustAlpha(double dFactor, const RECT* pRect = nullptr);
    // (straight) Shifts hue, lightness and saturation (AdjustColorHLS) of the
    // pixels outside the colour range (clrRange..clrRange + clrTolerance per
    // channel); all pixels when clrRange is COLORREF(-1).
    bool AdjustHLS(COLORREF clrRange, COLORREF clrTolerance, double dHue, double dLightness, double dSaturation,
                   const RECT* pRect = nullptr);
    // Grey = (30 red + 59 green + 11 blue) / 100; with a tint the tint's hue
    // and saturation at the grey's lightness.
    bool MakeGrayscale(COLORREF clrTint = COLORREF(-1), const RECT* pRect = nullptr);
    // (straight) Pixels other than the key colour take the tint's hue and
    // saturation at their own lightness.
    bool Colorize(COLORREF clrKey, COLORREF clrTint, const RECT* pRect = nullptr);
    // (straight) 32 bits: pixels in the colour range get the alpha.
    bool ReplaceColorRange(COLORREF clrRange, COLORREF clrTolerance, BYTE nAlpha, const RECT* pRect = nullptr);
    // (straight) 32 bits: the transparent colour gets alpha 0, the opaque one
    // 255, every other pixel nAlpha (every pixel when both are -1).
    bool RemapKeyColorsInRect(const RECT& rc, BYTE nAlpha, COLORREF clrTransparent = COLORREF(-1),
                              COLORREF clrOpaque = COLORREF(-1));
    // The same on the top, bottom, left and right strips of rcOuter, as wide
    // as the members of rcBorders.
    bool RemapKeyColorsInBorder(const RECT& rcOuter, const RECT& rcBorders, BYTE nAlpha,
                                COLORREF clrTransparent = COLORREF(-1), COLORREF clrOpaque = COLORREF(-1));

    // Every pixel of the (clipped) rectangle gets the colour and the alpha.
    bool FillRect(COLORREF clr, const RECT& rc, BYTE nAlpha = 255);
    // Up to 256 bands from the start colour (left edge, or bottom edge when
    // vertical) towards the end colour.
    bool FillGradient(COLORREF clrStart, COLORREF clrEnd, bool bVertical, const RECT& rc, UINT nBands = 256,
                      BYTE nStartAlpha = 255, BYTE nEndAlpha = 255);
    // A new 32-bit image of the size, filled.
    bool CreateFilled(COLORREF clr, const SIZE& size, BYTE nAlpha = 255, bool bRaiseOnFailure = false);
    bool CreateGradient(COLORREF clrStart, COLORREF clrEnd, bool bVertical, const SIZE& size, UINT nBands = 256,
                        BYTE nStartAlpha = 255, BYTE nEndAlpha = 255, bool bRaiseOnFailure = false);

    bool FlipHorizontal(const RECT* pRect = nullptr);
    bool FlipVertical(const RECT* pRect = nullptr);
    // This image becomes nFrameCount frames of the source (side by side or
    // one under the other), each turned clockwise by 0, 90, 180, 270 or 360
    // degrees, laid out side by side or one under the other.
    bool AssignRotated(const CExtBitmap& source, int nAngle, int nFrameCount, int nFrameWidth, int nFrameHeight,
                       bool bSourceFramesSideBySide, bool bResultFramesSideBySide);

    // The region (the caller deletes it) of the pixels outside the key range;
    // key and tolerance are 0x00RRGGBB, compared with the stored bytes. With
    // bMirror the region is mirrored left to right. nullptr when empty.
    HRGN CreateRegionByColorKey(bool bMirror, DWORD dwKey, DWORD dwTolerance = 0) const;
    // The destination rectangle without the pixels of the image's corners
    // (sizes from the padding, taken from the source rectangle) whose alpha
    // lies in nAlphaMin..nAlphaMax; nullptr when no corner pixel matched.
    HRGN CreateCornerRegion(bool bMirror, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, BYTE nAlphaMin,
                            BYTE nAlphaMax) const;
    HRGN CreateCornerRegionAll(bool bMirror, const RECT& rcDst, const RECT& rcPadding, BYTE nAlphaMin,
                               BYTE nAlphaMax) const;
    // The matching pixels of one corner, placed in the destination's corner.
    HRGN CreateOneCornerRegion(bool bMirror, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding,
                               bool bLeftCorner, bool bTopCorner, BYTE nAlphaMin, BYTE nAlphaMax) const;

    // 255 minus each channel.
    static COLORREF InvertColor(COLORREF clr);

protected:
    // The BMP record reader and writer: the only code that knows its layout.
    // The reader returns a new block (flag word 0) or nullptr, raising the
    // archive's or a memory exception instead with bRaiseOnFailure.
    static BITMAPINFOHEADER* ReadBmpRecord(CArchive& ar, bool bRaiseOnFailure, bool bWithoutFileHeader);
    static bool WriteBmpRecord(const BITMAPINFOHEADER* pHeader, CArchive& ar, bool bRaiseOnFailure, bool bAllowRLE);
    // Makes a premultiplied image straight (pixels, then flag).
    void MakeStraight();
    // The rectangle (nullptr: all) clipped to the image; false when empty.
    bool ClipRect(const RECT* pRect, RECT& rcClipped) const;

public:
    // ---- end of files, resampling and effects ----------------------------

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
    // top border over nExtraDstTop destination rows. Pieces outside the
    // clipping region are skipped.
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
// A 32-bit DIB section (bottom-up; top-down for a negative height), its
// pixels through ppBits when asked. nullptr when the platform gives no
// section or no pixels; the caller deletes it.
HBITMAP CreateSection32(HDC hDC, int nWidth, int nHeight, void** ppBits = nullptr);
