/*
 * Darkens the pixels to the right of and below a rectangle on a DC by composing them off-screen
 * and copying the result back. Paint is the entry point: it stores its arguments in members, then
 * copies finished strips or hands over to one of three painters, chosen by colour depth and
 * options. The painters start from a saved copy of the unshadowed screen, so that copy has to be
 * taken before the first darkening. The saved bitmaps and the clip region outlive the call and are
 * reused without being compared with the new rectangle, so a change of place or size needs Reset
 * first.
 */
#include "toolkit/menu/wnd_shadow.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cmath>

namespace {

// A copy of a DC rectangle in a bitmap compatible with the DC.
bool SaveRect(CBitmap& bitmap, HDC hDC, int x, int y, int cx, int cy)
{
    // The old bitmap goes first, so on failure the member is left empty. Paint tests for exactly
    // that and saves again at the next call.
    bitmap.DeleteObject();
    if (cx <= 0 || cy <= 0)
        return false;
    // The bitmap is made from the source DC and not from the new memory DC, whose default
    // one-pixel monochrome bitmap would give a monochrome copy.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, cx, cy);
    if (hBitmap == nullptr)
        return false;
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == nullptr)
    {
        ::DeleteObject(hBitmap);
        return false;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, cx, cy, hDC, x, y, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    // The bitmap was deselected above, so from here the CBitmap owns it and it can be selected
    // into another DC later.
    return bitmap.Attach(hBitmap) != FALSE;
}

// Copies a whole bitmap onto a DC at (x, y).
void PutBitmap(HDC hDC, int x, int y, CBitmap& bitmap)
{
    // The size comes from the bitmap itself. An empty bitmap, left by a failed save, draws nothing
    // and leaves the target as it was.
    BITMAP bm = {};
    if (bitmap.GetSafeHandle() == nullptr || ::GetObject(bitmap.GetSafeHandle(), sizeof bm, &bm) == 0)
        return;
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hMem, bitmap.GetSafeHandle());
    ::BitBlt(hDC, x, y, bm.bmWidth, bm.bmHeight, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}

// Copies a part of a DC into a bitmap at (x, y).
void PutBitmapPart(CBitmap& bitmap, int x, int y, HDC hSource, int xSource, int ySource, int cx, int cy)
{
    // The target bitmap must not be selected into another DC at this moment, because GDI lets a
    // bitmap be selected into only one DC at a time.
    HDC hMem = ::CreateCompatibleDC(hSource);
    if (hMem == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hMem, bitmap.GetSafeHandle());
    ::BitBlt(hMem, x, y, cx, cy, hSource, xSource, ySource, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}

} // namespace

CExtWndShadow::CExtWndShadow()
    : m_pPixels(nullptr), m_rcShadowed(0, 0, 0, 0), m_rcExclude1(0, 0, 0, 0), m_rcExclude2(0, 0, 0, 0), m_nSize(0),
      m_nBrightMin(75), m_nBrightMax(100), m_nFlags(0)
{
    Reset();
}

CExtWndShadow::~CExtWndShadow()
{
    Reset();
}

// Needed before the object shadows another rectangle, another size or a changed background, since
// Paint reuses whatever is still held here. The size and brightness members may stay, because each
// Paint overwrites them.
void CExtWndShadow::Reset()
{
    m_bmpRightFinished.DeleteObject();
    m_bmpBottomFinished.DeleteObject();
    m_bmpRightSaved.DeleteObject();
    m_bmpBottomSaved.DeleteObject();
    m_rcShadowed.SetRectEmpty();
    m_rgnClip.DeleteObject();
    m_nFlags = 0;
    m_pPixels = nullptr;
}

// Linear from nBrightMin at distance 0 to nBrightMax at distance nSize, in integer steps. With
// size 4 and 75 to 100, distances 0, 1, 2 and 3 give 75, 81, 87 and 93. The value 100 needs
// distance 4, which the straight edges do not reach. A size of zero or less returns the maximum
// and avoids the division.
int CExtWndShadow::BrightnessAt(double dDistance, int nSize, int nBrightMin, int nBrightMax)
{
    if (nSize <= 0)
        return nBrightMax;
    const int nDistance = static_cast<int>(dDistance);
    return nDistance * (nBrightMax - nBrightMin) / nSize + nBrightMin;
}

bool CExtWndShadow::Paint(CExtPaintManager* pPM, CDC& dc, const RECT& rcShadowed, const RECT& rcExclude1,
                          const RECT& rcExclude2, int nSize, int nBrightMin, int nBrightMax, bool bKeep, bool bFlag2,
                          bool bPrepareOnly, HWND hWndOwner, HWND hWndTearOff, const RECT* prcTearOff)
{
    m_rcShadowed = rcShadowed;
    m_rcExclude1 = rcExclude1;
    m_rcExclude2 = rcExclude2;
    m_nSize = nSize;
    m_nBrightMin = nBrightMin;
    m_nBrightMax = nBrightMax;
    // SaveFinishedStrips reads bit 0 from here and not from a parameter, so the flags have to be
    // set before a painter runs.
    m_nFlags = static_cast<BYTE>((bKeep ? 1 : 0) | (bFlag2 ? 2 : 0));
    if (nSize <= 0 || m_rcShadowed.IsRectEmpty())
        return true;
    if (dc.m_hDC == nullptr)
        return false;
    const bool bTearOff =
        hWndTearOff != nullptr && hWndOwner != nullptr && ::IsWindow(hWndTearOff) && ::IsWindowVisible(hWndTearOff);
    const int W = m_rcShadowed.Width();
    const int H = m_rcShadowed.Height();
    const int s = nSize;

    // A visible tear-off window rules out the finished strips, so that window is printed anew at
    // each paint. Without one, kept strips are used as they are, and a new brightness has no
    // effect until Reset.
    const bool bFinished =
        !bTearOff && m_bmpRightFinished.GetSafeHandle() != nullptr && m_bmpBottomFinished.GetSafeHandle() != nullptr;
    // Depth is bits per pixel times planes, so a device with 4 planes of 1 bit counts as 4 and is
    // dithered.
    const int nBits = ::GetDeviceCaps(dc.m_hDC, BITSPIXEL) * ::GetDeviceCaps(dc.m_hDC, PLANES);
    // Nothing under the strips but the screen and nothing kept: only the
    // two strips are pictured, and the screen under them is saved from
    // that picture (PaintTrueColorStrips).
    const bool bStrips = !bFinished && !bTearOff && (m_nFlags & 1) == 0 && nBits > 8 && !(bPrepareOnly && bKeep);
    // Taken before anything is darkened. If either bitmap is missing, both are read again. Each
    // includes the corner: for a 100 x 60 rectangle and size 4, the right one is 4 x 64 and the
    // bottom one 104 x 4.
    if (!bStrips && (m_bmpRightSaved.GetSafeHandle() == nullptr || m_bmpBottomSaved.GetSafeHandle() == nullptr))
    {
        SaveRect(m_bmpRightSaved, dc.m_hDC, m_rcShadowed.right, m_rcShadowed.top, s, H + s);
        SaveRect(m_bmpBottomSaved, dc.m_hDC, m_rcShadowed.left, m_rcShadowed.bottom, W + s, s);
    }
    // The region is built once and kept until Reset. The exclude rectangles only switch it on by
    // both being non-empty; its shape is the L of the two strips, taken from the shadowed
    // rectangle.
    if (!m_rcExclude1.IsRectEmpty() && !m_rcExclude2.IsRectEmpty() && m_rgnClip.GetSafeHandle() == nullptr)
    {
        CRect rcRight(m_rcShadowed.right, m_rcShadowed.top, m_rcShadowed.right + s, m_rcShadowed.bottom + s);
        CRect rcBottom(m_rcShadowed.left, m_rcShadowed.bottom, m_rcShadowed.right + s, m_rcShadowed.bottom + s);
        // Clip regions are in device units while the rectangle is in logical ones. The mapping can
        // swap edges, for example on a mirrored DC, hence the normalising below.
        dc.LPtoDP(&rcRight);
        dc.LPtoDP(&rcBottom);
        rcRight.NormalizeRect();
        rcBottom.NormalizeRect();
        CRgn rgnBottom;
        if (m_rgnClip.CreateRectRgnIndirect(&rcRight) && rgnBottom.CreateRectRgnIndirect(&rcBottom))
            m_rgnClip.CombineRgn(&m_rgnClip, &rgnBottom, RGN_OR);
    }

    if (bPrepareOnly && bKeep)
    {
        // Compute and keep the strips off-screen; nothing reaches the target.
        const CRect rcArea(m_rcShadowed.left, m_rcShadowed.top, m_rcShadowed.left + W + m_rcExclude2.Width() + s,
                           m_rcShadowed.top + H + m_rcExclude2.Height() + s);
        CExtMemoryDC dcMem(&dc, &rcArea, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
        if (!dcMem.IsMemDC())
            return false;
        // The nested call passes false for bPrepareOnly, so it goes only one level deep. It finds
        // the screen already saved from the real DC above, and its keep flag makes the painter
        // store the finished strips, which is the purpose of this pass.
        const bool bResult = Paint(pPM, dcMem, rcShadowed, rcExclude1, rcExclude2, nSize, nBrightMin, nBrightMax, bKeep,
                                   bFlag2, false, hWndOwner, hWndTearOff, prcTearOff);
        dcMem.FlushToTarget(false);
        return bResult;
    }

    // Confines the clip region to this paint; RestoreDC below gives the caller its own clipping
    // back.
    const int nSaved = ::SaveDC(dc.m_hDC);
    if (m_rgnClip.GetSafeHandle() != nullptr)
        ::ExtSelectClipRgn(dc.m_hDC, static_cast<HRGN>(m_rgnClip.GetSafeHandle()), RGN_AND);
    bool bResult = true;
    // Finished strips already contain the darkened pixels, so they are copied opaquely. Darkening
    // them again would deepen the shadow at each repaint.
    if (bFinished)
    {
        PutBitmap(dc.m_hDC, m_rcShadowed.right, m_rcShadowed.top, m_bmpRightFinished);
        PutBitmap(dc.m_hDC, m_rcShadowed.left, m_rcShadowed.bottom, m_bmpBottomFinished);
    }
    else
    {
        // Scaling colour channels needs direct pixels, so palette depths get a pattern instead.
        // The strips variant is the cheaper of the two true-colour ways, and it saves the screen
        // itself if that has not been done.
        if (nBits <= 8)
            bResult = PaintDither(dc, bTearOff, hWndOwner, hWndTearOff, prcTearOff);
        else if (bStrips)
            bResult = PaintTrueColorStrips(dc);
        else
            bResult = PaintTrueColor(dc, bTearOff, hWndOwner, hWndTearOff, prcTearOff);
    }
    ::RestoreDC(dc.m_hDC, nSaved);
    return bResult;
}

void CExtWndShadow::PrepareBackground(HDC hImage, bool bTearOff, HWND hWndOwner, HWND hWndTearOff,
                                      const RECT* prcTearOff)
{
    const int W = m_rcShadowed.Width();
    const int H = m_rcShadowed.Height();
    // Overwrites whatever the image held in the strips, perhaps an earlier shadow, with the
    // unshadowed screen. The two bitmaps overlap in the corner, where they hold the same pixels.
    PutBitmap(hImage, W, 0, m_bmpRightSaved);
    PutBitmap(hImage, 0, H, m_bmpBottomSaved);
    if (!bTearOff)
        return;
    // If the window cannot be captured, the shadow is still painted, just without that window
    // beneath it.
    HBITMAP hPrinted = CaptureWindowBitmap(hWndTearOff, WM_PRINTCLIENT);
    if (hPrinted == nullptr)
        return;
    CRect rcTearOff;
    if (prcTearOff != nullptr)
        rcTearOff = *prcTearOff;
    else
        ::GetWindowRect(hWndTearOff, &rcTearOff);
    // The shadowed rectangle is in the owner's client coordinates and the tear-off rectangle in
    // screen coordinates. With the image origin at screen x 250 and the window at 300, the print
    // lands at x 50. Parts outside the image are clipped by GDI.
    POINT ptOrigin = {m_rcShadowed.left, m_rcShadowed.top};
    ::ClientToScreen(hWndOwner, &ptOrigin);
    CBitmap bitmap;
    if (bitmap.Attach(hPrinted))
        PutBitmap(hImage, rcTearOff.left - ptOrigin.x, rcTearOff.top - ptOrigin.y, bitmap);
}

bool CExtWndShadow::SaveFinishedStrips(HDC hImage)
{
    // Not keeping is a success, so the painters can return this result directly.
    if ((m_nFlags & 1) == 0)
        return true;
    const int W = m_rcShadowed.Width();
    const int H = m_rcShadowed.Height();
    const int s = m_nSize;
    return SaveRect(m_bmpRightFinished, hImage, W, 0, s, H + s) &&
           SaveRect(m_bmpBottomFinished, hImage, 0, H, W + s, s);
}

void CExtWndShadow::CopyToTarget(CDC& dc, HDC hImage)
{
    // The popup's own area is cut out of the clipping, so the copy of the full picture cannot
    // overwrite what the popup shows now. The caller's clipping is restored at the end.
    const int nSaved = ::SaveDC(dc.m_hDC);
    ::ExcludeClipRect(dc.m_hDC, m_rcShadowed.left, m_rcShadowed.top, m_rcShadowed.right, m_rcShadowed.bottom);
    if (m_rgnClip.GetSafeHandle() != nullptr)
        ::ExtSelectClipRgn(dc.m_hDC, static_cast<HRGN>(m_rgnClip.GetSafeHandle()), RGN_AND);
    ::BitBlt(dc.m_hDC, m_rcShadowed.left, m_rcShadowed.top, m_rcShadowed.Width() + m_nSize,
             m_rcShadowed.Height() + m_nSize, hImage, 0, 0, SRCCOPY);
    ::RestoreDC(dc.m_hDC, nSaved);
}

bool CExtWndShadow::PaintTrueColor(CDC& dc, bool bTearOff, HWND hWndOwner, HWND hWndTearOff, const RECT* prcTearOff)
{
    const int W = m_rcShadowed.Width();
    const int H = m_rcShadowed.Height();
    const int s = m_nSize;
    const int cx = W + s;
    const int cy = H + s;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = cx;
    // A positive height puts the last row first in memory, which is why darken below flips y.
    bmi.bmiHeader.biHeight = cy; // bottom-up
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(dc.m_hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hDib == nullptr || pBits == nullptr)
    {
        if (hDib != nullptr)
            ::DeleteObject(hDib);
        return false;
    }
    HDC hImage = ::CreateCompatibleDC(dc.m_hDC);
    if (hImage == nullptr)
    {
        ::DeleteObject(hDib);
        return false;
    }
    HGDIOBJ hOld = ::SelectObject(hImage, hDib);
    ::BitBlt(hImage, 0, 0, cx, cy, dc.m_hDC, m_rcShadowed.left, m_rcShadowed.top, SRCCOPY);
    // Has to follow the copy of the whole area above, since it replaces the strips in it. GdiFlush
    // then makes GDI finish its batched drawing before the pixels are touched directly.
    PrepareBackground(hImage, bTearOff, hWndOwner, hWndTearOff, prcTearOff);
    ::GdiFlush();

    m_pPixels = static_cast<RGBQUAD*>(pBits);
    // (x, y) from the shadowed rectangle's top-left corner; a pixel outside
    // the picture is left alone.
    auto darken = [this, cx, cy](int x, int y, int nBright) {
        if (x < 0 || x >= cx || y < 0 || y >= cy)
            return;
        // Rows of 32-bit pixels need no padding, so the width alone is the stride. A channel of
        // 200 at 75 percent becomes 150.
        RGBQUAD& px = m_pPixels[static_cast<size_t>(cy - 1 - y) * cx + x];
        px.rgbBlue = static_cast<BYTE>(px.rgbBlue * nBright / 100);
        px.rgbGreen = static_cast<BYTE>(px.rgbGreen * nBright / 100);
        px.rgbRed = static_cast<BYTE>(px.rgbRed * nBright / 100);
        px.rgbReserved = 0;
    };
    // The straight edges: k is the distance from the popup, so k = 0 is the darkest line. They
    // start at 2 * s + 1 because the rounded ends cover the pixels up to 2 * s.
    for (int k = 0; k < s; ++k)
    {
        const int nBright = BrightnessAt(k, s, m_nBrightMin, m_nBrightMax);
        for (int x = 2 * s + 1; x < W; ++x)
            darken(x, H + k, nBright);
        for (int y = 2 * s + 1; y < H; ++y)
            darken(W + k, y, nBright);
    }
    // Three quarter circles of radius s: the outer corner, the left end of the bottom strip and
    // the top end of the right one. With size 4, offsets (2, 3) give 13, within 16, so distance 3
    // and 93 percent; (3, 3) give 18 and stay unshaded. The ends cover s + 1 to 2 * s, so in a
    // popup wider and higher than 2 * s no pixel is darkened twice.
    for (int k = 0; k < s; ++k)
        for (int i = 0; i < s; ++i)
        {
            if (k * k + i * i > s * s)
                continue;
            const int nBright =
                BrightnessAt(std::sqrt(static_cast<double>(k * k + i * i)), s, m_nBrightMin, m_nBrightMax);
            darken(W + k, H + i, nBright);
            darken(2 * s - k, H + i, nBright);
            darken(W + k, 2 * s - i, nBright);
        }
    // The pointer leads into the DIB section deleted below, so it must not outlive this step.
    m_pPixels = nullptr;

    CopyToTarget(dc, hImage);
    // Reads from the image, so it has to run while the bitmap is still selected.
    const bool bResult = SaveFinishedStrips(hImage);
    ::SelectObject(hImage, hOld);
    ::DeleteDC(hImage);
    ::DeleteObject(hDib);
    return bResult;
}

bool CExtWndShadow::PaintTrueColorStrips(CDC& dc)
{
    const int W = m_rcShadowed.Width();
    const int H = m_rcShadowed.Height();
    const int s = m_nSize;
    // The bottom strip (W + s) x s with the corner, the right one s x H.
    struct Strip
    {
        HBITMAP hDib = nullptr;
        HDC hDC = nullptr;
        HGDIOBJ hOld = nullptr;
        RGBQUAD* pPixels = nullptr;
    } strips[2];
    const SIZE sizes[2] = {{W + s, s}, {s, H}};
    bool bMade = true;
    // Stops at the first failure. The handles not yet made stay null, and the cleanup at the end
    // relies on that.
    for (int i = 0; i < 2 && bMade; ++i)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = sizes[i].cx;
        // A negative height stores the top row first, so rows are indexed here without the flip
        // used in PaintTrueColor.
        bmi.bmiHeader.biHeight = -sizes[i].cy; // top-down
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        strips[i].hDib = sizes[i].cx > 0 && sizes[i].cy > 0
                             ? ::CreateDIBSection(dc.m_hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0)
                             : nullptr;
        strips[i].hDC = strips[i].hDib != nullptr ? ::CreateCompatibleDC(dc.m_hDC) : nullptr;
        strips[i].pPixels = static_cast<RGBQUAD*>(pBits);
        bMade = strips[i].hDC != nullptr && pBits != nullptr;
        if (bMade)
            strips[i].hOld = ::SelectObject(strips[i].hDC, strips[i].hDib);
    }
    if (bMade && (m_bmpRightSaved.GetSafeHandle() == nullptr || m_bmpBottomSaved.GetSafeHandle() == nullptr))
    {
        // The first paint: the screen under the strips, read once, is also
        // the saved screen a repaint darkens (the right one with the corner).
        ::BitBlt(strips[0].hDC, 0, 0, W + s, s, dc.m_hDC, m_rcShadowed.left, m_rcShadowed.bottom, SRCCOPY);
        ::BitBlt(strips[1].hDC, 0, 0, s, H, dc.m_hDC, m_rcShadowed.right, m_rcShadowed.top, SRCCOPY);
        // The right bitmap is made H + s high although its strip has only H rows, to match the
        // shape Paint saves and PrepareBackground expects. The missing corner is then filled in
        // from the bottom strip. If a save fails, nothing is painted, so the next call still reads
        // an unshadowed screen.
        bMade = SaveRect(m_bmpBottomSaved, strips[0].hDC, 0, 0, W + s, s) &&
                SaveRect(m_bmpRightSaved, strips[1].hDC, 0, 0, s, H + s);
        if (bMade)
            PutBitmapPart(m_bmpRightSaved, 0, H, strips[0].hDC, W, 0, s, s);
    }
    else if (bMade)
    {
        // The saved screen under the strips (the bottom one holds the corner).
        PutBitmap(strips[0].hDC, 0, 0, m_bmpBottomSaved);
        // The saved bitmap is s rows taller than this strip; the surplus corner rows are clipped.
        PutBitmap(strips[1].hDC, 0, 0, m_bmpRightSaved);
    }
    if (bMade)
    {
        ::GdiFlush();
        // (x, y) from the shadowed rectangle's top-left corner, as in
        // PaintTrueColor; the shadowed rectangle itself is never darkened.
        auto darken = [&](int x, int y, int nBright) {
            if (x < 0 || x >= W + s || y < 0 || y >= H + s || (x < W && y < H))
                return;
            // Rows from H down belong to the bottom strip, the rest to the right one. For a 100 x
            // 60 rectangle and size 4, (102, 61) is index 1 * 104 + 102 = 206 in the bottom strip
            // and (102, 30) is 30 * 4 + 2 = 122 in the right one.
            RGBQUAD& px = y >= H ? strips[0].pPixels[static_cast<size_t>(y - H) * (W + s) + x]
                                 : strips[1].pPixels[static_cast<size_t>(y) * s + (x - W)];
            px.rgbBlue = static_cast<BYTE>(px.rgbBlue * nBright / 100);
            px.rgbGreen = static_cast<BYTE>(px.rgbGreen * nBright / 100);
            px.rgbRed = static_cast<BYTE>(px.rgbRed * nBright / 100);
            px.rgbReserved = 0;
        };
        for (int k = 0; k < s; ++k)
        {
            const int nBright = BrightnessAt(k, s, m_nBrightMin, m_nBrightMax);
            for (int x = 2 * s + 1; x < W; ++x)
                darken(x, H + k, nBright);
            for (int y = 2 * s + 1; y < H; ++y)
                darken(W + k, y, nBright);
        }
        for (int k = 0; k < s; ++k)
            for (int i = 0; i < s; ++i)
            {
                if (k * k + i * i > s * s)
                    continue;
                const int nBright =
                    BrightnessAt(std::sqrt(static_cast<double>(k * k + i * i)), s, m_nBrightMin, m_nBrightMax);
                darken(W + k, H + i, nBright);
                darken(2 * s - k, H + i, nBright);
                darken(W + k, 2 * s - i, nBright);
            }
        // The strips lie wholly outside the shadowed rectangle, so unlike CopyToTarget this needs
        // no exclusion of it.
        const int nSaved = ::SaveDC(dc.m_hDC);
        if (m_rgnClip.GetSafeHandle() != nullptr)
            ::ExtSelectClipRgn(dc.m_hDC, static_cast<HRGN>(m_rgnClip.GetSafeHandle()), RGN_AND);
        ::BitBlt(dc.m_hDC, m_rcShadowed.left, m_rcShadowed.bottom, W + s, s, strips[0].hDC, 0, 0, SRCCOPY);
        ::BitBlt(dc.m_hDC, m_rcShadowed.right, m_rcShadowed.top, s, H, strips[1].hDC, 0, 0, SRCCOPY);
        ::RestoreDC(dc.m_hDC, nSaved);
    }
    // Runs after success and failure alike. The bitmap is deselected first, because GDI does not
    // delete one that is still selected into a DC.
    for (Strip& strip : strips)
    {
        if (strip.hDC != nullptr)
        {
            if (strip.hOld != nullptr)
                ::SelectObject(strip.hDC, strip.hOld);
            ::DeleteDC(strip.hDC);
        }
        if (strip.hDib != nullptr)
            ::DeleteObject(strip.hDib);
    }
    return bMade;
}

bool CExtWndShadow::PaintDither(CDC& dc, bool bTearOff, HWND hWndOwner, HWND hWndTearOff, const RECT* prcTearOff)
{
    const int W = m_rcShadowed.Width();
    const int H = m_rcShadowed.Height();
    const int s = m_nSize;
    // The pattern covers at most 4 pixels, whatever the shadow size. The bottom fill runs from 2 *
    // s to W + nStrip, corner included, and the right fill stops at H, so the corner is patterned
    // once. With W 100 and size 6 the bottom fill starts at 12, is 92 wide and ends at 104.
    const int nStrip = std::min(s, 4);
    CRect rcArea(m_rcShadowed.left, m_rcShadowed.top, m_rcShadowed.right + s, m_rcShadowed.bottom + s);
    CExtMemoryDC dcMem(&dc, &rcArea, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
    if (!dcMem.IsMemDC())
        return false;
    // The picture with (0, 0) at the shadowed rectangle's top-left corner.
    const POINT ptOrg = {m_rcShadowed.left, m_rcShadowed.top};
    ::SetWindowOrgEx(dcMem.m_hDC, 0, 0, nullptr);
    // Draws relative to (0, 0), as do the fills and CopyToTarget, so the window origin must
    // already be moved. It is put back before the flush below.
    PrepareBackground(dcMem.m_hDC, bTearOff, hWndOwner, hWndTearOff, prcTearOff);

    // CreateBitmap expects monochrome rows padded to 16 bits, hence one WORD for each row of 8
    // pixels.
    static const WORD kPattern[8] = {0x55, 0xFF, 0xAA, 0xFF, 0x55, 0xFF, 0xAA, 0xFF};
    CBitmap bmpPattern;
    CBrush brush;
    bool bResult = false;
    if (bmpPattern.CreateBitmap(8, 8, 1, 1, kPattern) && brush.CreatePatternBrush(&bmpPattern))
    {
        HGDIOBJ hOldBrush = ::SelectObject(dcMem.m_hDC, brush.GetSafeHandle());
        ::PatBlt(dcMem.m_hDC, 2 * s, H, W - 2 * s + nStrip, nStrip, 0x00A000C9);
        ::PatBlt(dcMem.m_hDC, W, 2 * s, nStrip, H - 2 * s, 0x00A000C9);
        ::SelectObject(dcMem.m_hDC, hOldBrush);
        bResult = true;
    }
    // Also runs when the brush could not be made: the target then gets the plain background, the
    // result is false and no finished strips are kept.
    CopyToTarget(dc, dcMem.m_hDC);
    if (bResult)
        bResult = SaveFinishedStrips(dcMem.m_hDC);
    ::SetWindowOrgEx(dcMem.m_hDC, ptOrg.x, ptOrg.y, nullptr);
    dcMem.FlushToTarget(false);
    return bResult;
}
