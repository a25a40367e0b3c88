// The progress-bar record and the arithmetic of its fill and marquee block,
// which every theme body shares. The base theme paints no progress bar
// (PaintProgress answers false and the caller draws the classic bar).
#include "toolkit/theme/core/paint_progress_bar.h"

#include <algorithm>

CExtPaintManager::ProgressPaintParams::ProgressPaintParams(int nPos, int nRange, const RECT& rcProgress, bool bHorzBar,
                                                           bool bSmooth, bool bBorder, CWnd* pWnd, LPARAM lParam)
    : m_nPos(nPos), m_nRange(nRange), m_rcProgress(rcProgress), m_bHorzBar(bHorzBar), m_bSmooth(bSmooth),
      m_bBorder(bBorder), m_bMarquee(false), m_nMarqueeNumerator(1), m_nMarqueeDenominator(3), m_pWnd(pWnd),
      m_lParam(lParam)
{}

int CExtPaintManager::ProgressPaintParams::GetFillLength(int nLength) const
{
    if (nLength <= 0 || m_nRange < 1 || m_nPos < 1)
        return 0;
    const int nPos = std::min(m_nPos, m_nRange);
    return std::clamp(::MulDiv(nLength, nPos, m_nRange), 0, nLength);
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
    if (m_nRange >= 1)
        nOffset = ::MulDiv(nLength - nBlock, std::clamp(m_nPos, 0, m_nRange), m_nRange);
    nOffset = std::clamp(nOffset, 0, nLength - nBlock);
}
