// CExtCmdIcon: the picture of a command, as menus, tool bars, the ribbon,
// buttons and grid cells show it. An icon holds a normal image and up to
// three state images: the disabled image (state 1) and two further state
// images (states 2 and 3, chosen by the ribbon for some items). A state image
// is either the icon's own (its bit is set in the flag word; it is stored and
// copied with the icon) or derived data: the disabled image is built from the
// normal image on first need, by the installed paint manager or by the
// icon's own rule, and dropped again when the theme or the system changes.
//
// What the icon asks of the paint manager (a later subsystem) goes through
// CExtPmIconServices, which the paint-manager holder offers.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"

class CExtPaintManager; // the theme interface, defined by the theme subsystem

class CExtCmdIcon
{
public:
    // Bits of the flag word.
    enum : DWORD
    {
        // The disabled image was set explicitly: it stays and is never generated.
        ICON_OWN_DISABLED = 0x00000001,
        // The state-2 and state-3 images are the icon's own.
        ICON_OWN_STATE2 = 0x00000002,
        ICON_OWN_STATE3 = 0x00000004,
    };

    // Paint states.
    enum : int
    {
        STATE_NORMAL = 0,
        STATE_DISABLED = 1,
        STATE_2 = 2,
        STATE_3 = 3,
        STATE_NONE = 4, // nothing is painted
    };

    CExtCmdIcon() = default;
    CExtCmdIcon(const CExtCmdIcon& other);
    CExtCmdIcon& operator=(const CExtCmdIcon& other);

    // Empty, then the four images.
    virtual ~CExtCmdIcon();
    // Empties this icon, then copies the flag word, the normal image and
    // each state image that is the other icon's own.
    virtual void AssignFrom(const CExtCmdIcon& other);
    // The normal image from an icon handle (its 32-bit image with alpha, or
    // colour and mask; only the mask path with bMaskPathOnly). The handle is
    // destroyed unless bKeepHandle. False for a null handle (the icon is
    // then empty) or when the image cannot be made.
    virtual bool AssignFromHICON(HICON hIcon, bool bKeepHandle, bool bMaskPathOnly = false);
    // The normal image from the bitmap (the rectangle of it, nullptr: all),
    // every alpha 255; with a key colour (COLORREF(-1): none) exactly the
    // pixels of that colour become transparent. The handle is deleted unless
    // bKeepHandle, but not when it could not be read.
    virtual bool AssignFromHBITMAP(HBITMAP hBitmap, COLORREF clrKey = COLORREF(-1), const RECT* pRect = nullptr,
                                   bool bKeepHandle = false);
    // The normal image is empty.
    virtual bool IsEmpty() const;
    // Flag word 0 and all four images emptied.
    virtual void Empty();
    // The flag word, the normal image, then the state images that are the
    // icon's own, each in the image's archive form. Loading empties the icon
    // first. Failures raise the archive's exceptions.
    virtual void Serialize(CArchive& ar);
    // The size of the normal image ((0, 0) when empty).
    virtual CSize GetSize() const;
    // Another theme was installed: the derived state images are dropped (the
    // disabled image is made again on the next painting in state 1).
    virtual void OnPaintManagerChanged();
    // Empties each state image that is not the icon's own.
    virtual void SyncStateImages();
    // Called after every change of the icon; nothing here.
    virtual void OnIconChanged();
    // Builds the disabled image: by the paint manager when one is given (it
    // leaves an own disabled image alone), else by the icon's rule (a grey
    // copy tinted with the button face, every alpha halved) unless the
    // disabled image is the icon's own. Nothing for an empty icon.
    virtual void GenerateDisabledImage(CExtPaintManager* pPM);
    // System changes: the derived state images are dropped, then the
    // disabled image is built again.
    virtual void OnSysColorChange(CExtPaintManager* pPM);
    virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);
    // Resamples every image that is not empty to the size with the box
    // kernel. False for an empty icon or a size below 1 by 1 (true at once
    // for the icon's own size); the first image that fails ends it (false,
    // the images before it stay scaled).
    virtual bool AssignScaled(const SIZE& size);
    // A copy of the other icon scaled to the size. An empty other icon or a
    // size that is not positive fails without changing this icon.
    virtual bool AssignResized(const CExtCmdIcon& other, const SIZE& size);
    // Glyph icons of width x height: the mark drawn in the middle (at
    // (width / 2 - 3, height / 2 - 3)) on a transparent background. Colour
    // COLORREF(-1): the paint manager's glyph colour; background
    // COLORREF(-1): 0xFF00FF, or 0x80FF80 for a 0xFF00FF mark (the background
    // colour must differ from the mark's colours: it becomes transparent).
    // False for a size below 1 or when the drawing surface cannot be made.
    virtual bool CreateCheckMarkGlyph(CExtPaintManager* pPM, COLORREF clr = COLORREF(-1), COLORREF clrBk = COLORREF(-1),
                                      int cx = 16, int cy = 16);
    virtual bool CreateSquareBulletGlyph(CExtPaintManager* pPM, COLORREF clr = COLORREF(-1),
                                         COLORREF clrBk = COLORREF(-1), int cx = 16, int cy = 16);
    virtual bool CreateRoundBulletGlyph(CExtPaintManager* pPM, COLORREF clr = COLORREF(-1),
                                        COLORREF clrBk = COLORREF(-1), int cx = 16, int cy = 16);
    // A fully transparent image of the size (clr is the colour the surface
    // is filled with and keyed by; COLORREF(-1): 0xFF00FF).
    virtual bool CreateEmptyGlyph(CExtPaintManager* pPM, COLORREF clr = COLORREF(-1), int cx = 16, int cy = 16);
    // An icon handle of the normal image (the caller destroys it); nullptr
    // when empty.
    virtual HICON CreateHICON(bool bReplaceSysColors = false, COLORREF clrKey = COLORREF(-1)) const;
    // The image painted for a state: for state 1 the disabled image (built
    // first when missing), for states 2 and 3 their image; the normal image
    // for every other state and when the state's image is empty.
    virtual CExtBitmap& GetStateImage(int nState, CExtPaintManager* pPM);
    // Paints one state alpha-blended into (x, y, cx, cy) with the constant
    // alpha; a negative width or height means the icon's own. Nothing for
    // state 4, a null device context, an empty icon or a size of 0.
    virtual void Paint(CExtPaintManager* pPM, HDC hDC, int x, int y, int cx, int cy, int nState = STATE_NORMAL,
                       BYTE nConstantAlpha = 255);
    // The icon embossed in a colour (the device's nearest): a lighter copy
    // one pixel to the right and down under a grey copy tinted with it.
    virtual void PaintColorized(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx, int cy,
                                BYTE nConstantAlpha = 255);
    // The icon's shape in flat grey RGB(127, 127, 127) with its alpha (the
    // colour has no effect).
    virtual void PaintGreySilhouette(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx, int cy,
                                     BYTE nConstantAlpha = 255);
    // The icon in grey tinted with the colour.
    virtual void PaintTinted(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx, int cy,
                             BYTE nConstantAlpha = 255);
    // CExtBitmap::FindUnusedColor of the normal image; false when empty.
    virtual bool FindUnusedColor(HBITMAP& hBitmap, COLORREF& clrKey, CList<COLORREF, COLORREF>* pColorList = nullptr,
                                 RGBQUAD** ppSurface = nullptr) const;

    // Paint into a rectangle.
    void PaintInRect(CExtPaintManager* pPM, HDC hDC, const RECT& rc, int nState = STATE_NORMAL,
                     BYTE nConstantAlpha = 255);

    CExtBitmap m_bmpNormal;
    CExtBitmap m_bmpDisabled; // state 1
    CExtBitmap m_bmpState2;
    CExtBitmap m_bmpState3;
    DWORD m_dwFlags = 0;

protected:
    // The glyph icons' common part.
    bool CreateGlyph(CExtPaintManager* pPM, COLORREF clr, COLORREF clrBk, int cx, int cy,
                     void (*pfnDrawGlyph)(HDC, int, int, COLORREF));
    // The size to paint: a negative width or height is the icon's own.
    void ResolvePaintSize(int& cx, int& cy) const;
    // The common start of the colourised, grey and tinted painting: false
    // when there is nothing to paint; else the size to paint is resolved and
    // image holds a 32-bit copy of the normal image to work on.
    bool PrepareEffectImage(CExtBitmap& image, HDC hDC, int& cx, int& cy) const;
};

// What command icons ask of the paint manager: its disabled-image rule and
// its colours. The theme subsystem's holder offers them by deriving from this
// class beside CExtPmHolder.
class CExtPmIconServices
{
public:
    virtual ~CExtPmIconServices() = default;

    // The paint manager's GenerateIconDisabledImage: rebuilds the icon's
    // disabled image from its normal image unless the icon is empty or its
    // disabled image is its own (false, nothing done).
    virtual bool PmGenerateIconDisabledImage(CExtPaintManager* pPM, CExtCmdIcon& icon) = 0;
    // The paint manager's colour of a colour index (pPM nullptr: the
    // installed one); COLORREF(-1) when it has none.
    virtual COLORREF PmGetColor(CExtPaintManager* pPM, int nColorIndex, CObject* pHelperSrc, LPARAM lParam) = 0;

    // The services of the process's holder, nullptr when it offers none.
    static CExtPmIconServices* Get();
};
