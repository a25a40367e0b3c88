// The record a progress bar hands to the installed theme's PaintProgress:
// the themed progress control, progress bars inside tree items and the
// progress cells of the grids fill one on their stack for one call, and draw
// the classic bar themselves when the theme answers false.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManager::ProgressPaintParams
{
public:
    // A bar in normal mode (no marquee), the marquee block a third of the
    // bar.
    ProgressPaintParams(long long nPos, long long nRange, const RECT& rcProgress, bool bHorzBar, bool bSmooth,
                        bool bBorder, CWnd* pWnd = nullptr, LPARAM lParam = 0);

    // The position within the range and the range, both from the lower
    // bound: 64-bit, as a range of 32-bit bounds spans up to 2^32 - 1.
    long long m_nPos;
    long long m_nRange;
    // The bar in the DC's coordinates.
    RECT m_rcProgress;
    // Clear: a vertical bar, filling from the bottom up.
    bool m_bHorzBar : 1;
    // No chunks.
    bool m_bSmooth : 1;
    bool m_bBorder : 1;
    // Marquee (endless) mode: a block of m_nMarqueeNumerator /
    // m_nMarqueeDenominator of the bar moves along it; the position places
    // the block between the bar's start (0) and its end (the range).
    bool m_bMarquee : 1;
    int m_nMarqueeNumerator;
    int m_nMarqueeDenominator;
    CWnd* m_pWnd;
    LPARAM m_lParam;

    // The length of the filled part of a bar nLength pixels long in normal
    // mode, 0..nLength (a position outside the range is held to it; an
    // empty range fills nothing).
    int GetFillLength(int nLength) const;
    // The start (from the bar's beginning) and the length of the marquee
    // block of a bar nLength pixels long, both within 0..nLength.
    void GetMarqueeBlock(int nLength, int& nOffset, int& nBlock) const;

    // nLength * nPos / nRange rounded to the nearest pixel, as MulDiv does,
    // without its 32-bit limits: nPos held to 0..nRange, 0 for a range below
    // 1 or a length below 0. Exact for every span of two 32-bit bounds.
    static int ScaleToLength(int nLength, long long nPos, long long nRange);
};
