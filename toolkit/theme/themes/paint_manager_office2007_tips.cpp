// The Office 2007/2010 skin engine's tips: a white-to-blue gradient under the
// tip frame skin, corner pixels cut off the tip window, the skin's text
// colours. In high contrast every body is the classic one.
#include "toolkit/theme/core/customize_cmd_screen_tip.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

// Draws tip windows and screen tips from one shared body, PaintTipSkin, and answers for their text
// colours and window shape. PaintTipSkin fills a gradient inside the content margins and then
// blends the frame skin over the full rectangle, so the fill must come first. The margins are four
// separate distances, not a rectangle; if they use up the whole tip, the gradient is left out. The
// public methods test IsHighContrast and otherwise use the skin members; PaintTipSkin does not
// test it, so its callers must.
void CExtPaintManagerOffice2007_Impl::PaintTipSkin(CDC& dc, const RECT& rc)
{
    CRect rcInner(rc);
    rcInner.left += m_rcTipWindowContentMargins.left;
    rcInner.top += m_rcTipWindowContentMargins.top;
    rcInner.right -= m_rcTipWindowContentMargins.right;
    rcInner.bottom -= m_rcTipWindowContentMargins.bottom;
    if (!rcInner.IsRectEmpty())
        FillGradientRect(&dc, rcInner, m_clrTipWindowGradientBottom, m_clrTipWindowGradientTop, true, 255);
    if (!m_bmpTipWindow.IsEmpty())
        m_bmpTipWindow.AlphaBlendSkinAll(dc.GetSafeHdc(), rc, m_rcTipWindowPadding, CExtBitmap::SKIN_STRETCH, true,
                                         false, 255);
}

// Changes the caller's region in place and leaves its ownership with the caller. hRgn and rcWnd
// must use the same coordinates.
void CExtPaintManagerOffice2007_Impl::AdjustTipWindowRegion(HRGN hRgn, const RECT& rcWnd, int nFlag, int nShadowSize,
                                                            CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast() || !m_bTipWindowCutCorners)
    {
        CExtPaintManagerOffice2003::AdjustTipWindowRegion(hRgn, rcWnd, nFlag, nShadowSize, pHelperSrc, lParam);
        return;
    }
    if (hRgn == nullptr)
        return;
    // The shadow is taken off first so that the corners are those of the tip body. With a right
    // edge of 100 and a shadow of 4, B.right is 96 and the corner pixel is column 95, as the right
    // edge is exclusive.
    const CRect B(rcWnd.left, rcWnd.top, rcWnd.right - nShadowSize, rcWnd.bottom - nShadowSize);
    const POINT corners[4] = {
        {B.left, B.top}, {B.right - 1, B.top}, {B.left, B.bottom - 1}, {B.right - 1, B.bottom - 1}};
    // A tip whose shadow joins it at the bottom-right keeps that corner.
    const int nCount = nShadowSize == 0 && nFlag == 0 ? 4 : 3;
    // The bottom-right corner is last in the array, so a count of 3 is what spares it.
    for (int i = 0; i < nCount; ++i)
    {
        // A corner whose region can't be created just stays square, and the loop goes on with the
        // next.
        HRGN hCorner = ::CreateRectRgn(corners[i].x, corners[i].y, corners[i].x + 1, corners[i].y + 1);
        if (hCorner == nullptr)
            continue;
        ::CombineRgn(hRgn, hRgn, hCorner, RGN_DIFF);
        ::DeleteObject(hCorner);
    }
}

// Outside high contrast the result is true even if the frame image is empty and just the gradient
// was drawn.
bool CExtPaintManagerOffice2007_Impl::PaintTipWindowBackground(CDC& dc, const RECT& rc, int nFlag, CObject* pHelperSrc,
                                                               LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintTipWindowBackground(dc, rc, nFlag, pHelperSrc, lParam);
    PaintTipSkin(dc, rc);
    return true;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetTipWindowTextColor(CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetTipWindowTextColor(pHelperSrc, lParam);
    return m_clrTipWindowText;
}

// Caption and body text share one ribbon text colour; bCaption, bMain and tip matter in high
// contrast alone.
COLORREF CExtPaintManagerOffice2007_Impl::GetScreenTipTextColor(bool bCaption, bool bMain,
                                                                const CExtCustomizeCmdScreenTip& tip,
                                                                CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetScreenTipTextColor(bCaption, bMain, tip, pHelperSrc, lParam);
    return m_arrClrRibbonText[0];
}

void CExtPaintManagerOffice2007_Impl::PaintScreenTipBackground(CDC& dc, const RECT& rc,
                                                               const CExtCustomizeCmdScreenTip& tip,
                                                               CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintScreenTipBackground(dc, rc, tip, pHelperSrc, lParam);
        return;
    }
    PaintTipSkin(dc, rc);
}
