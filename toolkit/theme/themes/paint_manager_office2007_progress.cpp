// Progress bars of the Office 2007/2010 skin engine: the border, the track
// and the fill (or the marquee block) from the progress skins.
#include "toolkit/theme/core/paint_progress_bar.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>

namespace {

bool IsEmptyArea(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// An off-screen copy of a rectangle of a DC, drawn into with the DC's own
// coordinates and copied back when it goes out of scope (unless it could
// not be made: then IsValid is false and nothing is copied).
class OffscreenArea
{
public:
    OffscreenArea(CDC& dcTarget, const RECT& rc) : m_dcTarget(dcTarget), m_rc(rc)
    {
        HDC hTarget = dcTarget.GetSafeHdc();
        m_hDC = ::CreateCompatibleDC(hTarget);
        m_hBitmap = m_hDC != nullptr ? ::CreateCompatibleBitmap(hTarget, Width(), Height()) : nullptr;
        if (m_hBitmap == nullptr)
            return;
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        ::BitBlt(m_hDC, 0, 0, Width(), Height(), hTarget, m_rc.left, m_rc.top, SRCCOPY);
        ::SetViewportOrgEx(m_hDC, -m_rc.left, -m_rc.top, nullptr);
    }
    ~OffscreenArea()
    {
        if (m_hBitmap != nullptr)
        {
            ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
            ::BitBlt(m_dcTarget.GetSafeHdc(), m_rc.left, m_rc.top, Width(), Height(), m_hDC, 0, 0, SRCCOPY);
            ::SelectObject(m_hDC, m_hOld);
            ::DeleteObject(m_hBitmap);
        }
        if (m_hDC != nullptr)
            ::DeleteDC(m_hDC);
    }
    OffscreenArea(const OffscreenArea&) = delete;
    OffscreenArea& operator=(const OffscreenArea&) = delete;

    bool IsValid() const { return m_hBitmap != nullptr; }
    HDC Hdc() const { return m_hDC; }

private:
    int Width() const { return m_rc.right - m_rc.left; }
    int Height() const { return m_rc.bottom - m_rc.top; }

    CDC& m_dcTarget;
    RECT m_rc;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

} // namespace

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
    HDC hPaintDC = area.IsValid() ? area.Hdc() : hDC;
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
