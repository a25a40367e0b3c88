/*
 * Sizes and paints a command's screen tip through the theme, and falls back to the plain tip when
 * the record is empty. CalcRegion measures the record and turns that size into the window shape;
 * PaintPopup fills the client area through an offscreen DC. Both test the same m_cmdScreenTip, so
 * a change between the two calls would paint content the window was not sized for.
 */
#include "toolkit/menu/popup_screen_tip_wnd.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNAMIC(CExtPopupScreenTipWnd, CExtPopupMenuTipWnd)

CExtPopupScreenTipWnd::CExtPopupScreenTipWnd()
{
    m_nQuickDelay = 500;
    m_nNormalDelay = 900;
    SetTipStyle(__ETS_RECTANGLE_NO_ICON);
    SetAnimationType(g_PaintManager.m_bOsWin2000Plus ? __AT_NONE : __AT_FADE);
}

CExtPopupScreenTipWnd::~CExtPopupScreenTipWnd() = default;

HRGN CExtPopupScreenTipWnd::CalcRegion(CDC* pDC, SIZE* pSize)
{
    if (m_cmdScreenTip.IsEmpty())
        return CExtPopupMenuTipWnd::CalcRegion(pDC, pSize);
    // For other shapes the result is null and pSize stays unwritten.
    if (!IsRectangleStyle() && !IsBalloonStyle())
        return nullptr;
    CSize sizeContent(0, 0);
    CExtPaintManager* pPM = GetPaintManager();
    if (pDC != nullptr && pPM != nullptr)
        sizeContent = pPM->MeasureScreenTip(*pDC, m_cmdScreenTip, this);
    // The theme's measure holds the record's padding and text margins.
    return CalcShapeRegion(sizeContent, true, pSize, false);
}

void CExtPopupScreenTipWnd::PaintPopup(CDC& dc, bool bFinal)
{
    if (m_cmdScreenTip.IsEmpty())
    {
        CExtPopupMenuTipWnd::PaintPopup(dc, bFinal);
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    CExtPaintManager* pPM = GetPaintManager();
    CExtMemoryDC dcMem(&dc, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    CRect rc(rcClient);
    if (IsRectangleStyle())
    {
        // The shadow takes the right and bottom strips: a 200 by 60 client with a shadow of 4
        // leaves 196 by 56 for the record.
        const int s = GetEffectiveShadowSize();
        if (s > 0)
        {
            rc.right -= s;
            rc.bottom -= s;
            PaintScreenUnderTip(dcMem, rcClient);
            const CRect rcNone(0, 0, 0, 0);
            m_wndShadow1.Paint(pPM, dcMem, rc, rcNone, rcNone, s, 70, 95);
        }
    }
    else
    {
        CRect rcText;
        PaintTipBody(dcMem, rcText);
        rc = rcText;
        // A gap of 4 and an icon width of 16 would start the record 20 further right.
        if ((m_nTipStyle == __ETS_BALLOON || m_nTipStyle == __ETS_INV_BALLOON) && HasIcon())
            rc.left += m_nIconTextGap + m_nIconWidth;
    }
    if (pPM != nullptr)
        pPM->PaintScreenTip(dcMem, rc, m_cmdScreenTip, this);
}
