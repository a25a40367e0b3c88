// Progress bars: the record and the arithmetic of its fill and marquee
// block, which every theme body shares; the base theme paints none
// (PaintProgress answers false and the caller draws the classic bar), the
// native theme takes the visual style's "PROGRESS" class and the Office
// 2007/2010 skin engine its progress skins.
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_progress_bar.h"

#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>
#include <vssym32.h>

CExtPaintManager::ProgressPaintParams::ProgressPaintParams(long long nPos, long long nRange, const RECT& rcProgress,
                                                           bool bHorzBar, bool bSmooth, bool bBorder, CWnd* pWnd,
                                                           LPARAM lParam)
    : m_nPos(nPos), m_nRange(nRange), m_rcProgress(rcProgress), m_bHorzBar(bHorzBar), m_bSmooth(bSmooth),
      m_bBorder(bBorder), m_bMarquee(false), m_nMarqueeNumerator(1), m_nMarqueeDenominator(3), m_pWnd(pWnd),
      m_lParam(lParam)
{}

int CExtPaintManager::ProgressPaintParams::ScaleToLength(int nLength, long long nPos, long long nRange)
{
    if (nLength <= 0 || nRange < 1)
        return 0;
    // A span of 32-bit bounds is below 2^32 and a length below 2^31: the
    // product stays below 2^63. Wider spans are first brought down to 32
    // bits, both by the same shift.
    while (nRange > 0xFFFFFFFFLL)
    {
        nRange >>= 1;
        nPos >>= 1;
    }
    nPos = std::clamp(nPos, 0LL, nRange);
    return static_cast<int>((static_cast<long long>(nLength) * nPos + nRange / 2) / nRange);
}

int CExtPaintManager::ProgressPaintParams::GetFillLength(int nLength) const
{
    if (nLength <= 0 || m_nRange < 1 || m_nPos < 1)
        return 0;
    return ScaleToLength(nLength, m_nPos, m_nRange);
}

void CExtPaintManager::ProgressPaintParams::GetMarqueeBlock(int nLength, int& nOffset, int& nBlock) const
{
    nOffset = nBlock = 0;
    if (nLength <= 0)
        return;
    // A fraction outside 0..1 (or with no denominator) is held to the bar.
    nBlock = m_nMarqueeDenominator > 0 ? ::MulDiv(nLength, std::max(m_nMarqueeNumerator, 0), m_nMarqueeDenominator)
                                       : nLength;
    nBlock = std::clamp(nBlock, 0, nLength);
    nOffset = ScaleToLength(nLength - nBlock, m_nPos, m_nRange);
    nOffset = std::clamp(nOffset, 0, nLength - nBlock);
}

// ---------------------------------------------------------------------------
// The base theme paints no progress bar: the caller draws the classic one.

bool CExtPaintManager::PaintProgress(CDC&, ProgressPaintParams&)
{
    return false;
}

// ---------------------------------------------------------------------------
// The native theme: the visual style's "PROGRESS" class.

bool CExtPaintManagerNativeXP::PaintProgress(CDC& dc, ProgressPaintParams& params)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (!uxTheme.IsControlThemingActive())
        return CExtPaintManager::PaintProgress(dc, params);
    if (uxTheme.OpenThemeForWindow(::GetDesktopWindow(), L"PROGRESS") == nullptr)
        return CExtPaintManager::PaintProgress(dc, params);
    const RECT& rcBar = params.m_rcProgress;
    const bool bHorz = params.m_bHorzBar;
    HDC hDC = dc.GetSafeHdc();
    if (uxTheme.DrawThemeBackground(hDC, bHorz ? PP_BAR : PP_BARVERT, 0, &rcBar, &rcBar) == S_OK)
    {
        const int nLength = bHorz ? rcBar.right - rcBar.left : rcBar.bottom - rcBar.top;
        RECT rcFill = rcBar;
        int nOffset = 0, nFill = 0;
        if (params.m_bMarquee)
        {
            // The block moves over the longest stretch that holds whole
            // squares of the bar's thickness.
            const int nThickness = std::max(1, bHorz ? int(rcBar.bottom - rcBar.top) : int(rcBar.right - rcBar.left));
            params.GetMarqueeBlock(nLength - nLength % nThickness, nOffset, nFill);
        }
        else
            nFill = params.GetFillLength(nLength);
        if (bHorz)
        {
            rcFill.left = rcBar.left + nOffset;
            rcFill.right = rcFill.left + nFill;
        }
        else
        {
            rcFill.bottom = rcBar.bottom - nOffset;
            rcFill.top = rcFill.bottom - nFill;
        }
        const int nChunkPart = bHorz ? PP_CHUNK : PP_CHUNKVERT;
        int nChunk = 0, nSpace = 0;
        if (nFill > 0 && uxTheme.GetThemeMetric(hDC, nChunkPart, 0, TMT_PROGRESSCHUNKSIZE, &nChunk) == S_OK &&
            uxTheme.GetThemeMetric(hDC, nChunkPart, 0, TMT_PROGRESSSPACESIZE, &nSpace) == S_OK && nChunk > 0 &&
            nSpace >= 0)
        {
            const int nStep = nChunk + nSpace;
            ::InflateRect(&rcFill, -2, -2);
            RECT rcLimit = rcFill;
            ::InflateRect(&rcLimit, -2, -2);
            RECT rcChunk = bHorz ? RECT{rcFill.left, rcFill.top, rcFill.left + nChunk, rcFill.bottom}
                                 : RECT{rcFill.left, rcFill.bottom - nChunk, rcFill.right, rcFill.bottom};
            for (;;)
            {
                RECT rcClip = {};
                ::IntersectRect(&rcClip, &rcLimit, &rcChunk);
                if (uxTheme.DrawThemeBackground(hDC, nChunkPart, 0, &rcChunk, &rcClip) != S_OK)
                    break;
                if (bHorz ? rcFill.right < rcChunk.right : rcChunk.top < rcFill.top)
                    break;
                ::OffsetRect(&rcChunk, bHorz ? nStep : 0, bHorz ? 0 : -nStep);
            }
        }
    }
    uxTheme.CloseCachedTheme();
    return true;
}

// ---------------------------------------------------------------------------
// Progress bars of the Office 2007/2010 skin engine: the border, the track
// and the fill (or the marquee block) from the progress skins.

bool CExtPaintManagerOffice2007_Impl::PaintProgress(CDC& dc, ProgressPaintParams& params)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintProgress(dc, params);
    const RECT rcBar = params.m_rcProgress;
    if (IsEmptyArea(rcBar) || !dc.RectVisible(&rcBar))
        return false;
    const bool bHorz = params.m_bHorzBar;
    const int nOrientation = bHorz ? 0 : 1;
    const CExtBitmap& bmpSkin = bHorz ? m_bmpProgressH : m_bmpProgressV;
    if (bmpSkin.IsEmpty())
        return false;

    HDC hDC = dc.GetSafeHdc();
    RECT rcWork = rcBar;
    if (params.m_bBorder)
    {
        const CExtBitmap& bmpBorder = bHorz ? m_bmpProgressBorderH : m_bmpProgressBorderV;
        if (bmpBorder.IsEmpty())
            return false;
        const RECT& rcPadding = m_arrRcProgressBorderPadding[nOrientation];
        if (!bmpBorder.AlphaBlendSkinAll(hDC, rcBar, rcPadding, CExtBitmap::SKIN_STRETCH, true, true, 255))
            return false;
        rcWork.left += rcPadding.left;
        rcWork.top += rcPadding.top;
        rcWork.right -= rcPadding.right;
        rcWork.bottom -= rcPadding.bottom;
    }
    if (IsEmptyArea(rcWork) || !dc.RectVisible(&rcWork))
        return true;

    OffscreenArea area(dc, rcWork);
    HDC hPaintDC = area.Hdc();
    // Nothing leaves the working rectangle, also without the off-screen
    // surface.
    const int nSaved = ::SaveDC(hPaintDC);
    ::IntersectClipRect(hPaintDC, rcWork.left, rcWork.top, rcWork.right, rcWork.bottom);
    bool bResult =
        bmpSkin.AlphaBlendSkin(hPaintDC, rcWork, m_arrRcProgressTrackPart[nOrientation],
                               m_arrRcProgressTrackPadding[nOrientation], CExtBitmap::SKIN_STRETCH, true, true, 255);
    if (bResult)
    {
        // The fill ends at the value; its rounded end (the far padding of
        // the fill part) stays whole by drawing the skin at least that long
        // and cutting it at the value.
        const RECT& rcFillPadding = m_arrRcProgressFillPadding[nOrientation];
        const int nLength = bHorz ? rcWork.right - rcWork.left : rcWork.bottom - rcWork.top;
        int nOffset = 0, nFill = 0;
        if (params.m_bMarquee)
            params.GetMarqueeBlock(nLength, nOffset, nFill);
        else
            nFill = params.GetFillLength(nLength);
        if (nFill > 0)
        {
            RECT rcFill = rcWork, rcSkin = rcWork;
            if (bHorz)
            {
                rcFill.left = rcWork.left + nOffset;
                rcFill.right = rcFill.left + nFill;
                rcSkin = rcFill;
                rcSkin.right = std::max<LONG>(rcSkin.right, rcSkin.left + rcFillPadding.left + rcFillPadding.right + 1);
            }
            else
            {
                rcFill.bottom = rcWork.bottom - nOffset;
                rcFill.top = rcFill.bottom - nFill;
                rcSkin = rcFill;
                rcSkin.top = std::min<LONG>(rcSkin.top, rcSkin.bottom - rcFillPadding.top - rcFillPadding.bottom - 1);
            }
            if (::RectVisible(hPaintDC, &rcFill))
            {
                ::IntersectClipRect(hPaintDC, rcFill.left, rcFill.top, rcFill.right, rcFill.bottom);
                bResult = bmpSkin.AlphaBlendSkin(hPaintDC, rcSkin, m_arrRcProgressFillPart[nOrientation], rcFillPadding,
                                                 CExtBitmap::SKIN_STRETCH, true, true, 255);
            }
        }
    }
    ::RestoreDC(hPaintDC, nSaved);
    return bResult;
}
