// Drawing helpers the painters and windows share: gradients, pixel-exact
// lines and small marks, 3-D frames, small colour icons for colour buttons,
// monitor geometry, screen and window capture, pumping of pending paint
// messages, forwarding of DC-carrying messages to child windows, transparent
// bitmap drawing, text measuring and the themed header background. They keep
// no state; some read the paint-manager holder (its GradientFill entry, its
// OS flags and its visual-styles access). GDI objects they return belong to
// the caller. Colours of -1 mean the system default where stated.
#pragma once

#include "framework/framework.h"

// A monitor's rectangle, its work area and whether it is the main monitor.
struct MonitorAreas
{
    // Both rectangles empty; the main-monitor flag set.
    MonitorAreas();

    CRect m_rcMonitor;
    CRect m_rcWorkArea;
    bool m_bPrimaryMonitor : 1;
};

// ---- gradients, lines and marks ------------------------------------------

// Horizontal: clrFrom at the left edge, clrTo at the right; vertical:
// clrFrom at the bottom, clrTo at the top. Without GradientFill the
// rectangle is filled with at most nBands solid bands (at least four pixels
// each on palette displays).
void FillGradientRect(CDC* pDC, const RECT& rc, COLORREF clrFrom, COLORREF clrTo, bool bVertical = false,
                      UINT nBands = 64);
// Two gradients meeting at nNumerator / nDenominator of the extent:
// clr1 -> clr2 -> clr3 from the left (horizontal) or from the top (vertical).
void FillTwoPartGradient(CDC* pDC, const RECT& rc, COLORREF clr1, COLORREF clr2, COLORREF clr3, bool bVertical,
                         int nNumerator, int nDenominator, UINT nBands = 64);
// Every second pixel from the start rounded up to an even coordinate, the
// end excluded.
void DrawDottedLineH(CDC* pDC, int xFrom, int xTo, int y, COLORREF clr);
void DrawDottedLineV(CDC* pDC, int x, int yFrom, int yTo, COLORREF clr);
// A one-pixel frame without its four corner pixels: top and left in
// clrTopLeft, right and bottom in clrBottomRight.
void Draw3dRectCutCorners(CDC* pDC, int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
void Draw3dRectCutCornersRc(CDC* pDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight);
// Fills rcOuter with clrOuter; unless bOuterOnly, fills rcInner with
// clrInner and one edge line of it (nSide 0 top, 1 bottom, 2 left, 3 right)
// with clrLine. The third argument is not read.
void FillRectWithEdgeLine(CDC* pDC, const RECT& rcOuter, int nIgnored, const RECT& rcInner, int nSide, bool bOuterOnly,
                          COLORREF clrOuter, COLORREF clrInner, COLORREF clrLine);
// Small marks with a shadow in the inverted colour: a check mark 7 pixels
// wide, and square and round bullets of 6 x 6 with the shadow one pixel
// lower right.
void DrawCheckMarkGlyph(CDC* pDC, int x, int y, COLORREF clr);
void DrawSquareBulletGlyph(CDC* pDC, int x, int y, COLORREF clr);
void DrawRoundBulletGlyph(CDC* pDC, int x, int y, COLORREF clr);
// The outline of an ellipse around ptCenter, each pixel shaded by its angle
// from clr2 (towards the lower right) to clr1 (towards the upper left).
void DrawAngleShadedEllipse(HDC hDC, POINT ptCenter, int nRadiusX, int nRadiusY, COLORREF clr1, COLORREF clr2);

// ---- bitmaps and icons -----------------------------------------------------

// A 16 x 16 bitmap compatible with the screen: where (x & nCutMaskX) or
// (y & nCutMaskY) the colour clrOverride (clr1 as passed when that is -1),
// elsewhere clr1 / clr2 alternating by (x & nMaskX) and (y & nMaskY). clr1
// -1 is COLOR_BTNFACE, clr2 -1 COLOR_BTNHIGHLIGHT. nullptr on failure.
HBITMAP CreateHalftonePatternBitmap(COLORREF clr1 = COLORREF(-1), COLORREF clr2 = COLORREF(-1), int nMaskX = 1,
                                    int nMaskY = 1, int nCutMaskX = 0, int nCutMaskY = 0,
                                    COLORREF clrOverride = COLORREF(-1));
// 16 x 16 icons: an opaque square in the colour; a frame two pixels wide in
// the colour (opaque 1,2 - 15,14 with a hole 3,4 - 13,12); a black letter
// centred in the upper 12 rows over a bar (2,13 - 14,16) in the colour.
HICON CreateColorSwatchIcon(COLORREF clr);
HICON CreateFramedColorSwatchIcon(COLORREF clr);
HICON CreateColorLetterIcon(COLORREF clr, HFONT hFont, char chLetter);
HICON CreateColorLetterAIcon(COLORREF clr, HFONT hFont);

// ---- screen and monitors ---------------------------------------------------

int GetScreenBitsPerPixel();
// The desktop window's rectangle and the system work area, main monitor.
void GetDesktopMonitorAreas(MonitorAreas& areas);
// The monitor nearest to a point, rectangle or window; the desktop's areas
// when the system cannot tell. A minimised window counts with its restored
// rectangle; a null window or CWnd gives the desktop's areas.
void GetMonitorAreasFromPoint(MonitorAreas& areas, POINT pt);
void GetMonitorAreasFromRect(MonitorAreas& areas, const RECT& rc);
void GetMonitorAreasFromHwnd(MonitorAreas& areas, HWND hWnd);
void GetMonitorAreasFromWnd(MonitorAreas& areas, CWnd* pWnd);
// Moves a rectangle lying wholly beyond an edge of its monitor (work area
// or whole monitor) back to touch that edge; with bFullyInside also moves
// one that sticks out, ending aligned left / top when it is larger.
CRect FitRectIntoMonitor(const RECT& rc, bool bUseWorkArea = true, bool bFullyInside = false);

// ---- capture and message forwarding ----------------------------------------

// A 32-bit bottom-up DIB section of cx x cy made for the DC; *ppBits
// receives its pixels (bottom row first) when asked. nullptr on failure.
HBITMAP CreateDibSection32(HDC hDC, int cx, int cy, RGBQUAD** ppBits = nullptr);
// A 32-bit bottom-up DIB section holding a copy of a screen rectangle;
// *ppBits receives its pixels when asked. nullptr for an empty rectangle or
// on failure.
HBITMAP CaptureScreenRect(const RECT& rcScreen, RGBQUAD** ppBits = nullptr);
// A 32-bit DIB section of the window's client size (whole window size with
// PRF_NONCLIENT) that the window printed itself into with nMessage
// (WM_PRINT or WM_PRINTCLIENT); a rectangle of hSrcDC is copied in first
// when both are given. nullptr on failure.
HBITMAP CaptureWindowBitmap(HWND hWnd, UINT nMessage = WM_PRINTCLIENT,
                            LPARAM lPrintFlags = PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN, HDC hSrcDC = nullptr,
                            const RECT* pSrcRect = nullptr);
// Dispatches the pending WM_NCPAINT, WM_ERASEBKGND and WM_PAINT messages
// (those selected) of a window (nullptr: every window of the thread), in
// that order; answers how many were dispatched. A window that leaves its
// update region invalid after its WM_PAINT ends the paint pass.
int PumpWindowPaintMessages(HWND hWnd, bool bNcPaint = true, bool bEraseBackground = true, bool bPaint = true);
int PumpPaintMessages(bool bNcPaint = true, bool bEraseBackground = true, bool bPaint = true);
// Sends a DC-carrying message (WM_PRINT, WM_PRINTCLIENT and the like) to
// every visible child, the viewport origin moved to the child's client or
// (PRF_NONCLIENT) window origin; into grandchildren too when bRecursive.
// The two values are passed on to the recursion unread.
void SendDcMessageToChildren(HWND hWnd, UINT nMessage, HDC hDC, LPARAM lPrintFlags, bool bRecursive,
                             WPARAM wReserved = 0, LPARAM lReserved = 0);
// Answers true to keep a child's area in the clip region.
typedef bool (*ExcludeChildFilter)(HDC hDC, HWND hWndParent, HWND hWndChild, LPVOID pValue);
// Removes the rectangles of the visible children from the DC's clip region,
// except those the filter keeps.
void ExcludeChildAreas(HDC hDC, HWND hWnd, ExcludeChildFilter pfnFilter = nullptr, LPVOID pValue = nullptr);

// ---- transparent blits and text ----------------------------------------------

// Draws the source rectangle (stretched to cx, cy; negative sizes: the
// source's) with every pixel of clrTransparent left out.
void DrawTransparentBitmap(HDC hDstDC, int x, int y, int cx, int cy, HDC hSrcDC, int xSrc, int ySrc, int cxSrc,
                           int cySrc, COLORREF clrTransparent);
// The size of a text drawn with a font and DrawText format (DT_CALCRECT is
// forced, DT_EXPANDTABS added for a text with tabs), as a rectangle at the
// origin; empty for an empty text. The Ex form takes the text kind and the
// angle of the toolkit's text drawing.
CRect& MeasureTextRect(CRect& rcOut, CDC* pDC, HFONT hFont, LPCTSTR lpszText, UINT nFormat, DWORD dwExtendedFlags = 0);
CRect& MeasureTextRectEx(CRect& rcOut, int nTextKind, int nAngle, CDC* pDC, HFONT hFont, LPCTSTR lpszText, UINT nFormat,
                         DWORD dwExtendedFlags = 0);

// ---- visual styles ---------------------------------------------------------

// The header control's background by the visual style ("HEADER", part 3),
// and with bDrawItem an item over it (part 1; state 3 pressed, 2 hover, 1
// normal). False when there is no window, control theming is off or a part
// fails to draw. The fourth argument is not read.
bool PaintThemedHeaderBackground(CDC* pDC, const RECT& rc, CObject* pWnd, int nIgnored, bool bDrawItem, bool bHover,
                                 bool bPressed);

// ---- off-screen drawing ------------------------------------------------------

// An off-screen copy of a rectangle of a DC, drawn into with the DC's own
// coordinates and copied back in one blit when it goes out of scope (no
// flicker). When it cannot be made, IsValid is false, DC() is the target
// itself and nothing is copied.
class OffscreenArea
{
public:
    OffscreenArea(CDC& dcTarget, const RECT& rc);
    ~OffscreenArea();
    OffscreenArea(const OffscreenArea&) = delete;
    OffscreenArea& operator=(const OffscreenArea&) = delete;

    bool IsValid() const { return m_hBitmap != nullptr; }
    HDC Hdc() const { return IsValid() ? m_hDC : m_dcTarget.GetSafeHdc(); }
    CDC& DC() { return IsValid() ? m_dc : m_dcTarget; }

private:
    CDC& m_dcTarget;
    CRect m_rc;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    CDC m_dc;
};

// ---- clipping ----------------------------------------------------------------

// For its lifetime the DC draws only inside the rectangle (on top of its
// own clip region); the DC's whole state is restored when it ends, so
// objects selected meanwhile must outlive it.
class ScopedDcClip
{
public:
    ScopedDcClip(CDC& dc, const RECT& rc) : m_dc(dc), m_nSaved(dc.SaveDC()) { m_dc.IntersectClipRect(&rc); }
    ~ScopedDcClip() { m_dc.RestoreDC(m_nSaved); }
    ScopedDcClip(const ScopedDcClip&) = delete;
    ScopedDcClip& operator=(const ScopedDcClip&) = delete;

private:
    CDC& m_dc;
    int m_nSaved;
};
