// CExtShadowCtrl: the drop shadow of a popup as a window of its own, a
// layered, click-through window of the class "Talvex-Shadow" just behind its
// owner, n pixels larger to the right and down, showing a 32-bit
// premultiplied image of the shadow. Used when layered windows are available
// (Windows 2000 or later, SetLayeredWindowAttributes and UpdateLayeredWindow
// found in USER32 at run time, a screen of 15 bits per pixel or more) and the
// screen blends them; otherwise the popup paints its shadow itself
// (CExtWndShadow).
//
// The shadow images (sizes 1 to 6) are 32 x 32 BMP files of 4150 bytes made by
// BuildShadowImageFile: black where the shadow falls, white with alpha 0
// elsewhere, drawn as a nine-part skin over the shadow window.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"

#include <vector>

class CExtShadowCtrl : public CWnd
{
public:
    CExtShadowCtrl();
    ~CExtShadowCtrl() override;

    // Layered windows can be used (see above).
    virtual bool IsAvailable() const;
    // Whether the screen blends a layered window's per-pixel alpha with what
    // lies under it, found out once a process: a display without composition
    // shows the window's own colours instead (a shadow comes out solid
    // black), and there popups paint their shadows themselves.
    static bool DisplayBlendsLayeredWindows();
    // Whether layered shadows are both available and blended on the screen.
    bool IsBlendedOnScreen() const { return IsAvailable() && DisplayBlendsLayeredWindows(); }
    // Creates and shows the shadow window behind hOwner (a top-level window)
    // for a shadow of nSize pixels (1..6; larger sizes use 6). False when
    // layered windows are not available, the owner is no window or a child
    // window, the size is 0, or a GDI or window creation fails; the owner is
    // then left without this shadow. A shadow window made earlier is
    // destroyed first.
    virtual bool Create(HWND hOwner, int nSize);
    // Puts the bitmap (32-bit premultiplied) on the window at its current
    // window rectangle with the constant alpha.
    virtual bool UpdateLayered(CBitmap* pBitmap, BYTE nAlpha);
    // The same with the composed shadow of the current owner.
    bool UpdateLayered(BYTE nAlpha = 255);

    HWND GetOwnerHwnd() const { return m_hWndOwner; }
    // The composed shadow (empty before Create and after the window's end).
    CBitmap& GetComposedBitmap() { return m_bmpComposed; }
    // The offsets (0, 0, n, n) and the nine-part padding of the chosen size.
    const CRect& GetShadowOffsets() const { return m_rcOffsets; }
    const CRect& GetShadowPadding() const { return m_rcPadding; }

    // "Talvex-Shadow".
    static LPCTSTR GetWindowClassName();
    // The size served by a requested size: 0 for 0 or less, 6 above 6.
    static int NormalizeSize(int nSize);
    // The nine-part padding of a shadow size (1..6): 3, 4, 6, 8, 8, 10.
    static int GetPaddingForSize(int nSize);
    // The alpha of the shadow image across its right strip (inner to outer,
    // nSize values) and down its bottom strip.
    static const BYTE* GetRightEdgeAlpha(int nSize);
    static const BYTE* GetBottomEdgeAlpha(int nSize);
    // The stored image of a size (1..6) as a complete BMP file: file header,
    // 40-byte header, 32 x 32 pixels of 32 bits, bottom row first (4150
    // bytes). Empty for another size.
    static std::vector<BYTE> BuildShadowImageFile(int nSize);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Composes the shadow of the owner (window rectangle rcWindow) into
    // m_bmpComposed; false on a GDI failure.
    bool ComposeShadow(HWND hOwner, const CRect& rcWindow);
    static bool RegisterWindowClass();

    CExtBitmap m_bmpShadow;
    CBitmap m_bmpComposed;
    CRect m_rcOffsets;
    CRect m_rcPadding;
    HWND m_hWndOwner;
};
