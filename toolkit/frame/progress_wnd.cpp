/*
 * Draws a progress control in the theme's colours, as a smooth bar, a row of blocks or an endless
 * marquee block. WM_PAINT and the print messages both end in OnPaintProgress, which fills the
 * background, lets the paint manager draw the bar if it can, and otherwise draws border and bar
 * itself from the rectangle CalcBarRect works out. Position and range stay in the platform control
 * and are read back at each paint; only the look is held here. The setters may be called before
 * the window exists, as they invalidate only once there is one.
 */
#include "toolkit/frame/progress_wnd.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_progress_bar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtProgressWnd, CProgressCtrl)

CExtProgressWnd::CExtProgressWnd()
{
    JoinPaintManagerList();
}

CExtProgressWnd::~CExtProgressWnd()
{
    LeavePaintManagerList();
}

// A colour of -1 stands for "not set": at paint time the first then falls back to the highlight
// colour and the second to the first, so a theme change is followed without a new call.
void CExtProgressWnd::SetBarColors(COLORREF clrBar, COLORREF clrBar2)
{
    m_clrBar = clrBar;
    m_clrBar2 = clrBar2;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtProgressWnd::SetBackgroundColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtProgressWnd::SetBorderColors(COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    m_clrBorder = clrTopLeft;
    m_clrBorder2 = clrBottomRight;
    if (m_hWnd != nullptr)
        Invalidate();
}

// A factor of 0.0 leaves its colour unadjusted; any other value goes to AdjustColorHLS when the
// bar is painted.
void CExtProgressWnd::SetColorFactors(double dFirst, double dSecond)
{
    m_dFactor1 = dFirst;
    m_dFactor2 = dSecond;
    if (m_hWnd != nullptr)
        Invalidate();
}

// Sizes are kept unscaled and scaled by CalcInnerRect at each use; negative values become 0 so
// that the inner rectangle never grows past the client area.
void CExtProgressWnd::SetBorderSize(int cx, int cy)
{
    m_cxBorder = std::max(0, cx);
    m_cyBorder = std::max(0, cy);
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtProgressWnd::SetBlockGaps(int nHorz, int nVert)
{
    m_nBlockGapHorz = std::max(0, nHorz);
    m_nBlockGapVert = std::max(0, nVert);
    if (m_hWnd != nullptr)
        Invalidate();
}

// Bits are removed before others are added, so a bit named in both arguments ends up set.
void CExtProgressWnd::ModifyOptions(BYTE nRemove, BYTE nAdd)
{
    m_nOptions = static_cast<BYTE>((m_nOptions & ~nRemove) | nAdd);
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtProgressWnd::SetEndless(bool bEndless)
{
    ModifyOptions(bEndless ? 0 : OPT_ENDLESS, bEndless ? OPT_ENDLESS : 0);
}

// SWP_FRAMECHANGED makes the system compute the non-client area again for a window that may have
// been created before this object was attached; nothing else about the window moves. A window of
// empty size is left alone.
void CExtProgressWnd::PreSubclassWindow()
{
    CProgressCtrl::PreSubclassWindow();
    CRect rc;
    GetWindowRect(&rc);
    if (!rc.IsRectEmpty())
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

CRect CExtProgressWnd::CalcInnerRect(const CRect& rcClient) const
{
    CRect rc(rcClient);
    if ((m_nOptions & OPT_BORDER) != 0)
    {
        CExtPaintManager* pPM = const_cast<CExtProgressWnd*>(this)->GetPaintManager();
        const int cx = pPM != nullptr ? pPM->UiScale(m_cxBorder, 0) : m_cxBorder;
        const int cy = pPM != nullptr ? pPM->UiScale(m_cyBorder, 1) : m_cyBorder;
        rc.DeflateRect(cx, cy);
    }
    return rc;
}

// The filled part in client coordinates, or an empty rectangle when there is no window, no room
// inside the border or, outside endless mode, no progress. For a range of 50 to 150 and position
// 75, nPos is 25 and nSpan 100.
CRect CExtProgressWnd::CalcBarRect(const CRect& rcClient) const
{
    CRect rcInner = CalcInnerRect(rcClient);
    if (m_hWnd == nullptr || rcInner.IsRectEmpty())
        return CRect(0, 0, 0, 0);
    int nLower = 0, nUpper = 0;
    GetRange(nLower, nUpper);
    // In 64 bits: the span of two 32-bit bounds reaches 2^32 - 1.
    const long long nSpan = static_cast<long long>(nUpper) - nLower;
    // The control keeps the position inside its range; held there all the same.
    const long long nPos = std::clamp(static_cast<long long>(GetPos()) - nLower, 0LL, std::max(nSpan, 0LL));
    const DWORD dwStyle = GetStyle();
    const bool bHorz = (dwStyle & PBS_VERTICAL) == 0;
    const bool bSmooth = (dwStyle & PBS_SMOOTH) != 0;
    int nLength = bHorz ? rcInner.Width() : rcInner.Height();
    const int nThickness = bHorz ? rcInner.Height() : rcInner.Width();
    int nStart = 0, nEnd = 0;
    if (IsEndless())
    {
        // Block style trims the track to a whole number of thicknesses: a length of 200 with a
        // thickness of 16 loses 200 % 16 = 8 and becomes 192.
        if (!bSmooth && nThickness > 0)
            nLength -= nLength % nThickness;
        const int nBlock = ::MulDiv(nLength, m_nEndlessNum, m_nEndlessDen);
        // Only the track left over by the block is scaled, so the block stays whole at the far
        // end: with a track of 192 and a block of 48, the start is scaled over 144.
        nStart = CExtPaintManager::ProgressPaintParams::ScaleToLength(nLength - nBlock, nPos, nSpan);
        nEnd = nStart + nBlock;
    }
    else
    {
        // Position 0 and an empty range both draw no bar; the endless block above is drawn even at
        // position 0.
        if (nPos < 1 || nSpan < 1)
            return CRect(0, 0, 0, 0);
        nEnd = CExtPaintManager::ProgressPaintParams::ScaleToLength(nLength, nPos, nSpan);
    }
    if (bHorz)
        return CRect(rcInner.left + nStart, rcInner.top, rcInner.left + nEnd, rcInner.bottom);
    // A vertical bar grows upwards, so offsets count from the bottom: with bottom 100, start 20
    // and end 50 it covers 50 to 80.
    return CRect(rcInner.left, rcInner.bottom - nEnd, rcInner.right, rcInner.bottom - nStart);
}

void CExtProgressWnd::FillBar(CDC& dc, const CRect& rc, COLORREF clrA, COLORREF clrB, bool) const
{
    if (clrA == clrB)
        dc.FillSolidRect(&rc, clrA);
    else
        FillGradientRect(&dc, rc, clrA, clrB, (m_nOptions & OPT_GRADIENT_VERTICAL) != 0, 256);
}

void CExtProgressWnd::OnPaintProgress(CDC& dc, const CRect& rcClient)
{
    if (rcClient.IsRectEmpty() || !dc.RectVisible(&rcClient))
        return;
    CExtPaintManager* pPM = GetPaintManager();
    const bool bHorz = (GetStyle() & PBS_VERTICAL) == 0;
    const bool bSmooth = (GetStyle() & PBS_SMOOTH) != 0;

    // Background.
    if (!(pPM != nullptr && pPM->IsDockerBackgroundInherited(this) && pPM->PaintDockerBackground(true, &dc, this)))
    {
        // Reached when no docker background is inherited or the paint manager did not paint it; an
        // unset colour becomes the button face.
        COLORREF clrBack = m_clrBackground;
        if (clrBack == static_cast<COLORREF>(-1))
            clrBack = pPM != nullptr ? pPM->GetColor(COLOR_BTNFACE, this) : ::GetSysColor(COLOR_BTNFACE);
        dc.FillSolidRect(&rcClient, dc.GetNearestColor(clrBack));
    }

    // The theme's own progress bar first, when it has one.
    if ((m_nOptions & OPT_THEME_FIRST) != 0 && pPM != nullptr)
    {
        int nLower = 0, nUpper = 0;
        GetRange(nLower, nUpper);
        // The position is passed relative to the lower bound, and both differences are taken in 64
        // bits because the full 32-bit range would overflow an int.
        CExtPaintManager::ProgressPaintParams params(static_cast<long long>(GetPos()) - nLower,
                                                     static_cast<long long>(nUpper) - nLower, rcClient, bHorz, bSmooth,
                                                     (m_nOptions & OPT_BORDER) != 0, this, 0);
        params.m_bMarquee = IsEndless();
        params.m_nMarqueeNumerator = m_nEndlessNum;
        params.m_nMarqueeDenominator = m_nEndlessDen;
        // True means that the theme has drawn the bar, border included if asked for; on false the
        // drawing below takes over, over the background already painted.
        if (pPM->PaintProgress(dc, params))
            return;
    }

    if ((m_nOptions & OPT_BORDER) != 0)
    {
        COLORREF clrBorder = m_clrBorder;
        if (clrBorder == static_cast<COLORREF>(-1))
            clrBorder = pPM != nullptr ? pPM->GetColor(COLOR_3DDKSHADOW, this) : ::GetSysColor(COLOR_3DDKSHADOW);
        // An unset second colour repeats the first, which gives a flat border instead of a raised
        // or sunken one.
        const COLORREF clrBorder2 = m_clrBorder2 == static_cast<COLORREF>(-1) ? clrBorder : m_clrBorder2;
        dc.Draw3dRect(&rcClient, clrBorder, clrBorder2);
    }
    const CRect rcInner = CalcInnerRect(rcClient);
    if (rcInner.IsRectEmpty())
        return;
    CRect rcBar = CalcBarRect(rcClient);
    rcBar.IntersectRect(&rcBar, &rcInner);
    if (rcBar.IsRectEmpty() || !dc.RectVisible(&rcBar))
        return;

    COLORREF clrA = m_clrBar;
    if (clrA == static_cast<COLORREF>(-1))
        clrA = pPM != nullptr ? pPM->GetColor(COLOR_HIGHLIGHT, this) : ::GetSysColor(COLOR_HIGHLIGHT);
    if (m_dFactor1 != 0.0)
        clrA = CExtPaintManager::AdjustColorHLS(clrA, 0.0, m_dFactor1, 0.0);
    COLORREF clrB = m_clrBar2 == static_cast<COLORREF>(-1) ? clrA : m_clrBar2;
    // With a second factor set, the end colour is derived from the start colour, itself already
    // adjusted by the first factor, and m_clrBar2 plays no part.
    if (m_dFactor2 != 0.0)
        clrB = CExtPaintManager::AdjustColorHLS(clrA, 0.0, m_dFactor2, 0.0);
    clrA = dc.GetNearestColor(clrA);
    clrB = dc.GetNearestColor(clrB);

    if (bSmooth)
    {
        FillBar(dc, rcBar, clrA, clrB, bHorz);
        return;
    }
    // Blocks from the bar's start, each thickness * 7 / 10 long; the last one
    // may reach past the bar but never past the border.
    const int nThickness = bHorz ? rcInner.Height() : rcInner.Width();
    const int nGap = pPM != nullptr ? (bHorz ? pPM->UiScale(m_nBlockGapHorz, 0) : pPM->UiScale(m_nBlockGapVert, 1))
                                    : (bHorz ? m_nBlockGapHorz : m_nBlockGapVert);
    // The minimum of 1 keeps the loops below advancing when a thin bar rounds the block down to 0.
    // A thickness of 20 at 7 / 10 gives blocks of 14, and with a gap of 2 a new one starts every
    // 16 pixels.
    const int nBlock = bHorz ? std::max(1, nThickness * m_nBlockRatioHorzNum / m_nBlockRatioHorzDen)
                             : std::max(1, nThickness * m_nBlockRatioVertNum / m_nBlockRatioVertDen);
    if (bHorz)
    {
        for (int x = rcBar.left; x < rcBar.right; x += nBlock + nGap)
        {
            CRect rc(x, rcBar.top, x + nBlock, rcBar.bottom);
            // Clipped to the inner rectangle, not to the bar: for a bar from 0 to 40 with the
            // blocks above, the last one starts at 32 and runs to 46 if there is room.
            rc.IntersectRect(&rc, &rcInner);
            if (!rc.IsRectEmpty() && dc.RectVisible(&rc))
                FillBar(dc, rc, clrA, clrB, bHorz);
        }
    }
    else
    {
        // Here y is the bottom edge of each block, stepping upwards from where the vertical bar
        // starts.
        for (int y = rcBar.bottom; y > rcBar.top; y -= nBlock + nGap)
        {
            CRect rc(rcBar.left, y - nBlock, rcBar.right, y);
            rc.IntersectRect(&rc, &rcInner);
            if (!rc.IsRectEmpty() && dc.RectVisible(&rc))
                FillBar(dc, rc, clrA, clrB, bHorz);
        }
    }
}

LRESULT CExtProgressWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        // The picture is composed off screen to avoid flicker; being declared after dcPaint, this
        // context is destroyed before the paint DC it draws to.
        CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        OnPaintProgress(dc, rcClient);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, since OnPaintProgress fills the whole client area
        // itself; erasing here as well would flicker.
        return 1;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        // wParam carries the caller's DC, drawn to directly without the off-screen step.
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CRect rcClient;
        GetClientRect(&rcClient);
        if (pDC != nullptr)
            OnPaintProgress(*pDC, rcClient);
        return 1;
    }
    default:
        break;
    }
    // The handle is kept because handling the message may destroy or detach the window; the
    // repaint below needs the same window still attached.
    const HWND hWnd = m_hWnd;
    const LRESULT lResult = CProgressCtrl::WindowProc(message, wParam, lParam);
    if ((m_nOptions & OPT_REPAINT_AT_ONCE) != 0 && hWnd != nullptr && ::IsWindow(hWnd) && m_hWnd == hWnd)
    {
        switch (message)
        {
        // These messages move the bar or change its scale. UpdateWindow paints at once, so
        // progress shows even while a long task keeps the thread from its message loop.
        case PBM_SETRANGE:
        case PBM_SETPOS:
        case PBM_DELTAPOS:
        case PBM_STEPIT:
        case PBM_SETRANGE32:
            if (IsWindowVisible())
            {
                Invalidate(TRUE);
                UpdateWindow();
            }
            break;
        default:
            break;
        }
    }
    return lResult;
}
