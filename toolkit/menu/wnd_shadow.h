// CExtWndShadow: the drop shadow of a popup painted into the pixels next to
// it, used when layered windows are not available. The shadow darkens a strip
// of s pixels to the right of and below the shadowed rectangle, from the
// darkest brightness next to the popup to the lightest at the outer edge,
// with rounded ends. What lay under the strips before the first shadow is
// kept, so that a repaint darkens the screen and not an earlier shadow; with
// "keep" the finished strips are kept too and later paints only copy them.
//
// Every pixel read or written lies inside the work image: the shadow of a
// popup smaller than its shadow is cut at the image's edges.
#pragma once

#include "framework/framework.h"

class CExtPaintManager;

class CExtWndShadow
{
public:
    CExtWndShadow();
    virtual ~CExtWndShadow();
    CExtWndShadow(const CExtWndShadow&) = delete;
    CExtWndShadow& operator=(const CExtWndShadow&) = delete;

    // Paints the shadow of rcShadowed (client coordinates of the DC) of nSize
    // pixels with brightness nBrightMin (next to the popup) to nBrightMax
    // (outer edge), in percent. rcExclude1 and rcExclude2 (screen
    // coordinates, both empty without a combined area) limit the painting to
    // the two strips. hWndTearOff, when visible, is printed into the picture
    // under the shadow (at prcTearOff, screen coordinates, or its window
    // rectangle). True when painted or nothing had to be painted.
    bool Paint(CExtPaintManager* pPM, CDC& dc, const RECT& rcShadowed, const RECT& rcExclude1, const RECT& rcExclude2,
               int nSize, int nBrightMin = 75, int nBrightMax = 100, bool bKeep = true, bool bFlag2 = false,
               bool bPrepareOnly = false, HWND hWndOwner = nullptr, HWND hWndTearOff = nullptr,
               const RECT* prcTearOff = nullptr);
    // Forgets the saved screen, the finished strips and the clip region.
    void Reset();

    // The brightness in percent of a pixel at distance d (0 next to the
    // popup) of a shadow of size s.
    static int BrightnessAt(double dDistance, int nSize, int nBrightMin, int nBrightMax);

protected:
    bool PaintTrueColor(CDC& dc, bool bTearOff, HWND hWndOwner, HWND hWndTearOff, const RECT* prcTearOff);
    // The same picture made of the two strips alone (no tear-off window,
    // nothing kept): the area they shadow is neither copied nor allocated.
    bool PaintTrueColorStrips(CDC& dc);
    bool PaintDither(CDC& dc, bool bTearOff, HWND hWndOwner, HWND hWndTearOff, const RECT* prcTearOff);
    // Restores the saved screen into a picture of (W + s) x (H + s) whose
    // (0, 0) is the shadowed rectangle's top-left corner, and prints the
    // tear-off window into it.
    void PrepareBackground(HDC hImage, bool bTearOff, HWND hWndOwner, HWND hWndTearOff, const RECT* prcTearOff);
    // Keeps the strips of the finished picture; false on failure.
    bool SaveFinishedStrips(HDC hImage);
    // Copies the picture onto the DC outside the shadowed rectangle.
    void CopyToTarget(CDC& dc, HDC hImage);

    CBitmap m_bmpRightFinished;
    CBitmap m_bmpBottomFinished;
    CBitmap m_bmpRightSaved;
    CBitmap m_bmpBottomSaved;
    RGBQUAD* m_pPixels;
    CRect m_rcShadowed;
    CRect m_rcExclude1;
    CRect m_rcExclude2;
    int m_nSize;
    int m_nBrightMin;
    int m_nBrightMax;
    BYTE m_nFlags; // bit 0 keep, bit 1 the second option flag
    CRgn m_rgnClip;
};
