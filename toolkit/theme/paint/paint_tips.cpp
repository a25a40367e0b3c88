// Tip windows and screen tips. The classic look: the tip window paints
// itself (info colours); a screen tip is laid out from its fonts, margins
// and images and painted on the info background with a 3-D frame. The Office
// 2007/2010 skin engine paints both on its tip skin.
#include "toolkit/theme/core/paint_tips.h"

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>

namespace {

// The layout of a screen tip: each image and text with its margins.
struct ScreenTipLayout
{
    CSize sizeImageMain{0, 0};      // scaled image plus margins
    CSize sizeImageSecondary{0, 0}; // scaled image plus margins
    // The scaled sizes leave the margins out because DrawTipImage needs the bare image size; 0 x 0
    // marks an image that is not there.
    CSize sizeImageMainScaled{0, 0};
    CSize sizeImageSecondaryScaled{0, 0};
    // The four text sizes include the text margins, and an empty text is 0 x 0.
    CSize sizeCaptionMain{0, 0};
    CSize sizeCaptionSecondary{0, 0};
    CSize sizeTextMain{0, 0};
    CSize sizeTextSecondary{0, 0};
    // A block exists when it has an image, a caption or a text; each one alone is enough.
    bool bMain = false;
    bool bSecondary = false;
    // W1 x H1 is the size of the main block, W2 x H2 that of the secondary one, and S the height
    // of the separator between them. Whatever is absent stays 0, so the sums built on them need no
    // further tests.
    int W1 = 0, H1 = 0, W2 = 0, H2 = 0, S = 0;
};

// Gives the text's size with its margins. With no UI scaling a body text of 100 x 15 becomes 100 +
// 13 + 3 = 116 wide and 15 + 3 + 3 = 21 high under the classic margins.
CSize MeasureTipText(CExtPaintManager& pm, CDC& dc, const CString& sText, bool bCaption, bool bMain,
                     const CExtCustomizeCmdScreenTip& tip, CObject* pHelperSrc, LPARAM lParam)
{
    // An empty text takes no room at all, not even its margins, so the layout closes up around it.
    if (sText.IsEmpty())
        return CSize(0, 0);
    CRect rcText;
    // The font comes from the same call with the same arguments as in DrawTipText; a different
    // font there would no longer fit the size measured here.
    MeasureTextRect(rcText, &dc, pm.GetScreenTipFont(bCaption, bMain, tip, pHelperSrc, lParam), sText,
                    bCaption ? DT_CALCRECT | DT_SINGLELINE : DT_CALCRECT);
    CRect rcMargins(0, 0, 0, 0);
    pm.GetScreenTipTextMargins(rcMargins, bCaption, bMain, tip, pHelperSrc, lParam);
    return CSize(rcText.Width() + rcMargins.left + rcMargins.right, rcText.Height() + rcMargins.top + rcMargins.bottom);
}

// An image is measured (and later drawn) at its UI-scaled size.
bool MeasureTipImage(CExtPaintManager& pm, const CExtBitmap& bmp, bool bMain, const CExtCustomizeCmdScreenTip& tip,
                     CObject* pHelperSrc, LPARAM lParam, CSize& sizeScaled, CSize& sizeWithMargins)
{
    const CSize sizeImage = bmp.GetSize();
    // The second argument of UiScale picks the axis: 0 goes with widths, 1 with heights.
    sizeScaled = CSize(pm.UiScale(sizeImage.cx, 0), pm.UiScale(sizeImage.cy, 1));
    if (sizeScaled.cx <= 0 || sizeScaled.cy <= 0)
    {
        // Both sizes are cleared, so that a missing image adds no margins to the block and
        // DrawTipImage skips it.
        sizeScaled = sizeWithMargins = CSize(0, 0);
        return false;
    }
    CRect rcMargins(0, 0, 0, 0);
    pm.GetScreenTipIconMargins(rcMargins, bMain, tip, pHelperSrc, lParam);
    sizeWithMargins =
        CSize(sizeScaled.cx + rcMargins.left + rcMargins.right, sizeScaled.cy + rcMargins.top + rcMargins.bottom);
    return true;
}

// Shared by MeasureScreenTip and PaintScreenTip, so the size reported for a tip and the places
// where its parts are drawn follow from the same numbers. A change to the arrangement here has to
// be matched in PaintScreenTip.
ScreenTipLayout MeasureScreenTipLayout(CExtPaintManager& pm, CDC& dc, const CExtCustomizeCmdScreenTip& tip,
                                       CObject* pHelperSrc, LPARAM lParam)
{
    ScreenTipLayout p;
    if (MeasureTipImage(pm, tip.GetBmpMain(), true, tip, pHelperSrc, lParam, p.sizeImageMainScaled, p.sizeImageMain))
        p.bMain = true;
    if (MeasureTipImage(pm, tip.GetBmpSecondary(), false, tip, pHelperSrc, lParam, p.sizeImageSecondaryScaled,
                        p.sizeImageSecondary))
        p.bSecondary = true;
    p.sizeCaptionMain = MeasureTipText(pm, dc, tip.GetCaptionMain(), true, true, tip, pHelperSrc, lParam);
    p.sizeCaptionSecondary = MeasureTipText(pm, dc, tip.GetCaptionSecondary(), true, false, tip, pHelperSrc, lParam);
    p.sizeTextMain = MeasureTipText(pm, dc, tip.GetTextMain(), false, true, tip, pHelperSrc, lParam);
    p.sizeTextSecondary = MeasureTipText(pm, dc, tip.GetTextSecondary(), false, false, tip, pHelperSrc, lParam);
    if (!tip.GetCaptionMain().IsEmpty() || !tip.GetTextMain().IsEmpty())
        p.bMain = true;
    if (!tip.GetCaptionSecondary().IsEmpty() || !tip.GetTextSecondary().IsEmpty())
        p.bSecondary = true;
    if (p.bMain)
    {
        // The main caption runs above both the image and the text, which stand side by side. With
        // a caption of 80 x 20, an image of 36 x 36 and a text of 116 x 21, W1 = max(80, 36 + 116)
        // = 152 and H1 = 20 + max(21, 36) = 56.
        p.W1 = std::max(p.sizeCaptionMain.cx, p.sizeImageMain.cx + p.sizeTextMain.cx);
        p.H1 = p.sizeCaptionMain.cy + std::max(p.sizeTextMain.cy, p.sizeImageMain.cy);
    }
    if (p.bSecondary)
    {
        // Here the image stands left of both caption and text, which are stacked. With an image of
        // 20 x 20, a caption of 60 x 20 and a text of 116 x 21, W2 = 20 + max(60, 116) = 136 and
        // H2 = max(20 + 21, 20) = 41.
        p.W2 = p.sizeImageSecondary.cx + std::max(p.sizeCaptionSecondary.cx, p.sizeTextSecondary.cx);
        p.H2 = std::max(p.sizeCaptionSecondary.cy + p.sizeTextSecondary.cy, p.sizeImageSecondary.cy);
    }
    // A separator needs a block on both sides; with a single block S stays 0 and no line is drawn.
    if (p.bMain && p.bSecondary)
        p.S = pm.GetScreenTipSeparatorHeight(tip, pHelperSrc, lParam);
    return p;
}

void DeflateBy(CRect& rc, const RECT& rcMargins)
{
    rc.left += rcMargins.left;
    rc.top += rcMargins.top;
    rc.right -= rcMargins.right;
    rc.bottom -= rcMargins.bottom;
}

// Draws one text inside rc, which is a copy, so taking the margins off does not move the caller's
// rectangle. With bMargins false the text gets the whole rectangle.
void DrawTipText(CExtPaintManager& pm, CDC& dc, const CString& sText, CRect rc, UINT nFormat, bool bCaption, bool bMain,
                 bool bMargins, const CExtCustomizeCmdScreenTip& tip, CObject* pHelperSrc, LPARAM lParam)
{
    if (sText.IsEmpty())
        return;
    if (bMargins)
    {
        CRect rcMargins(0, 0, 0, 0);
        pm.GetScreenTipTextMargins(rcMargins, bCaption, bMain, tip, pHelperSrc, lParam);
        DeflateBy(rc, rcMargins);
    }
    // The text colour and the font are put back after each text, so one text's settings do not
    // leak into the next or out to the caller.
    const COLORREF clrOld = dc.SetTextColor(pm.GetScreenTipTextColor(bCaption, bMain, tip, pHelperSrc, lParam));
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), pm.GetScreenTipFont(bCaption, bMain, tip, pHelperSrc, lParam));
    ExtDrawTextSz(dc.GetSafeHdc(), sText, &rc, nFormat);
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    dc.SetTextColor(clrOld);
}

// The image at its scaled size, below and right of its margins.
void DrawTipImage(CExtPaintManager& pm, CDC& dc, const CExtBitmap& bmp, const CSize& sizeScaled, int x, int y,
                  bool bMain, const CExtCustomizeCmdScreenTip& tip, CObject* pHelperSrc, LPARAM lParam)
{
    // This is the 0 x 0 that MeasureTipImage leaves for a missing image.
    if (sizeScaled.cx <= 0 || sizeScaled.cy <= 0)
        return;
    CRect rcMargins(0, 0, 0, 0);
    pm.GetScreenTipIconMargins(rcMargins, bMain, tip, pHelperSrc, lParam);
    // x and y are the corner of the image's cell with margins, as counted in the layout; the image
    // itself starts inside it.
    const CRect rcImage(CPoint(x + rcMargins.left, y + rcMargins.top), sizeScaled);
    bmp.AlphaBlendAll(dc.GetSafeHdc(), rcImage, 255);
}

} // namespace

// The classic look leaves the window's region as it is.
void CExtPaintManager::AdjustTipWindowRegion(HRGN, const RECT&, int, int, CObject*, LPARAM) {}

// The false result reports that nothing was painted here, which leaves the background to the tip
// window.
bool CExtPaintManager::PaintTipWindowBackground(CDC&, const RECT&, int, CObject*, LPARAM)
{
    return false;
}

HFONT CExtPaintManager::GetTipWindowFont(CObject*, LPARAM)
{
    return nullptr;
}

// COLORREF(-1) lies outside what RGB can build, so it can stand for "no colour from the theme".
COLORREF CExtPaintManager::GetTipWindowTextColor(CObject*, LPARAM)
{
    return COLORREF(-1);
}

// Captions are bold and body texts normal, in both blocks. The handle still belongs to the paint
// manager's font member, so a caller must not delete it.
HFONT CExtPaintManager::GetScreenTipFont(bool bCaption, bool, const CExtCustomizeCmdScreenTip&, CObject*, LPARAM)
{
    return static_cast<HFONT>(bCaption ? m_FontBold.GetSafeHandle() : m_FontNormal.GetSafeHandle());
}

// A tip whose only text is the main text gets no padding, just the text margins; a tip with any
// caption or a secondary text gets 5 units on each side. Images do not count in this test.
void CExtPaintManager::GetScreenTipPadding(RECT& rcPadding, const CExtCustomizeCmdScreenTip& tip, CObject*, LPARAM)
{
    const bool bMainTextOnly = !tip.GetTextMain().IsEmpty() && tip.GetCaptionMain().IsEmpty() &&
                               tip.GetCaptionSecondary().IsEmpty() && tip.GetTextSecondary().IsEmpty();
    const int n = bMainTextOnly ? 0 : 5;
    rcPadding.left = rcPadding.right = UiScale(n, 0);
    rcPadding.top = rcPadding.bottom = UiScale(n, 1);
}

void CExtPaintManager::GetScreenTipIconMargins(RECT& rcMargins, bool, const CExtCustomizeCmdScreenTip&, CObject*,
                                               LPARAM)
{
    rcMargins.left = rcMargins.right = UiScale(2, 0);
    rcMargins.top = rcMargins.bottom = UiScale(2, 1);
}

void CExtPaintManager::GetScreenTipTextMargins(RECT& rcMargins, bool bCaption, bool, const CExtCustomizeCmdScreenTip&,
                                               CObject*, LPARAM)
{
    // A body text starts 10 units further right than a caption, which indents it under its
    // heading.
    rcMargins.left = UiScale(bCaption ? 3 : 13, 0);
    rcMargins.right = UiScale(3, 0);
    rcMargins.top = rcMargins.bottom = UiScale(3, 1);
}

int CExtPaintManager::GetScreenTipSeparatorHeight(const CExtCustomizeCmdScreenTip& tip, CObject*, LPARAM)
{
    // Without the flag the height is 0: the two blocks then touch and PaintScreenTip draws no
    // line.
    return (tip.GetFlags() & CExtCustomizeCmdScreenTip::SCREEN_TIP_SEPARATOR) != 0 ? UiScale(11, 1) : 0;
}

COLORREF CExtPaintManager::GetScreenTipTextColor(bool, bool, const CExtCustomizeCmdScreenTip&, CObject* pHelperSrc,
                                                 LPARAM lParam)
{
    return GetColor(COLOR_INFOTEXT, pHelperSrc, lParam);
}

// The blocks lie one above the other, so the wider one sets the width and the heights add up. With
// blocks of 152 x 56 and 136 x 41, a separator of 11 and a padding of 5, the tip is 10 + 152 = 162
// wide and 10 + 11 + 56 + 41 = 118 high.
CSize CExtPaintManager::MeasureScreenTip(CDC& dc, const CExtCustomizeCmdScreenTip& tip, CObject* pHelperSrc,
                                         LPARAM lParam)
{
    if (tip.IsEmpty())
        return CSize(0, 0);
    const ScreenTipLayout p = MeasureScreenTipLayout(*this, dc, tip, pHelperSrc, lParam);
    if (!p.bMain && !p.bSecondary)
        return CSize(0, 0);
    CRect rcPadding(0, 0, 0, 0);
    GetScreenTipPadding(rcPadding, tip, pHelperSrc, lParam);
    return CSize(rcPadding.left + rcPadding.right + std::max(p.W1, p.W2),
                 rcPadding.top + rcPadding.bottom + p.S + p.H1 + p.H2);
}

void CExtPaintManager::PaintScreenTipBackground(CDC& dc, const RECT& rc, const CExtCustomizeCmdScreenTip&,
                                                CObject* pHelperSrc, LPARAM lParam)
{
    // The fill comes first, since the frame is drawn on the outermost pixels of the same
    // rectangle.
    dc.FillSolidRect(&rc, GetColor(COLOR_INFOBK, pHelperSrc, lParam));
    dc.Draw3dRect(&rc, GetColor(COLOR_BTNFACE, pHelperSrc, lParam), GetColor(COLOR_BTNSHADOW, pHelperSrc, lParam));
}

void CExtPaintManager::PaintScreenTip(CDC& dc, const RECT& rc, const CExtCustomizeCmdScreenTip& tip,
                                      CObject* pHelperSrc, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return;
    // A balloon tip window paints its own background.
    CExtPopupTipThemeServices* pTipWnd = dynamic_cast<CExtPopupTipThemeServices*>(pHelperSrc);
    // Any other helper object, or none, gets the background painted here. This comes before the
    // test for an empty tip, so an empty tip still shows its background.
    if (pTipWnd == nullptr || pTipWnd->GetTipShapeKind() != 1)
        PaintScreenTipBackground(dc, rc, tip, pHelperSrc, lParam);
    if (tip.IsEmpty())
        return;
    // The layout is measured again on this device context; rc sets only the position and the right
    // edge of the content.
    const ScreenTipLayout p = MeasureScreenTipLayout(*this, dc, tip, pHelperSrc, lParam);
    if (!p.bMain && !p.bSecondary)
        return;
    CRect rcPadding(0, 0, 0, 0);
    GetScreenTipPadding(rcPadding, tip, pHelperSrc, lParam);
    // C is the area of the main block: as wide as rc allows inside the padding, but only H1 high.
    // Without a main block it has no height.
    const CRect C(rc.left + rcPadding.left, rc.top + rcPadding.top, rc.right - rcPadding.right,
                  rc.top + rcPadding.top + p.H1);
    // Text must not paint its own background over the fill or the skin. The old mode comes back at
    // the end, so a return added in between would have to restore it too.
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    const int nCaptionHeight = p.sizeCaptionMain.cy;
    if (p.W1 > 0 && p.H1 > 0)
    {
        DrawTipText(*this, dc, tip.GetCaptionMain(), CRect(C.left, C.top, C.right, C.top + nCaptionHeight),
                    DT_SINGLELINE, true, true, true, tip, pHelperSrc, lParam);
        // A tip of a main text alone shows it centred on one line.
        const bool bCaption = !tip.GetCaptionMain().IsEmpty();
        // Without a caption the text is drawn without margins, though the layout still counted
        // them. A one-line text of 100 x 15 measured as 116 x 21 is centred in those 116 x 21,
        // with 8 pixels free at each side and 3 above and below.
        DrawTipText(
            *this, dc, tip.GetTextMain(), CRect(C.left + p.sizeImageMain.cx, C.top + nCaptionHeight, C.right, C.bottom),
            bCaption ? 0 : DT_CENTER | DT_VCENTER | DT_SINGLELINE, false, true, bCaption, tip, pHelperSrc, lParam);
        // The image starts below the caption, level with the top of the text's rectangle, as H1
        // assumes.
        DrawTipImage(*this, dc, tip.GetBmpMain(), p.sizeImageMainScaled, C.left, C.top + nCaptionHeight, true, tip,
                     pHelperSrc, lParam);
    }
    if (p.S != 0)
    {
        // The line is 2 pixels high, a dark row over a light one, which looks engraved. With S =
        // 11 it starts 5 pixels below the main block and leaves 4 below itself.
        const int nTop = C.top + p.H1 + p.S / 2;
        const CRect rcLine(C.left, nTop, C.right, nTop + 2);
        dc.Draw3dRect(&rcLine, RGB(145, 153, 164), RGB(224, 224, 224));
    }
    if (p.W2 > 0 && p.H2 > 0)
    {
        // The secondary block starts under the main block and the separator. With no main block H1
        // and S are both 0, so it starts at the top of the content.
        const int T = C.top + p.H1 + p.S;
        const int nImageWidth = p.sizeImageSecondary.cx;
        const int nCaptionSecondaryHeight = p.sizeCaptionSecondary.cy;
        DrawTipText(*this, dc, tip.GetCaptionSecondary(),
                    CRect(C.left + nImageWidth, T, C.right, T + nCaptionSecondaryHeight), DT_SINGLELINE, true, false,
                    true, tip, pHelperSrc, lParam);
        DrawTipText(*this, dc, tip.GetTextSecondary(),
                    CRect(C.left + nImageWidth, T + nCaptionSecondaryHeight, C.right, T + p.H2), 0, false, false, true,
                    tip, pHelperSrc, lParam);
        // Unlike the main image, this one is level with its caption, not below it.
        DrawTipImage(*this, dc, tip.GetBmpSecondary(), p.sizeImageSecondaryScaled, C.left, T, false, tip, pHelperSrc,
                     lParam);
    }
    dc.SetBkMode(nOldBkMode);
}

// ---------------------------------------------------------------------------
// The Office 2007/2010 skin engine's tips: a white-to-blue gradient under the
// tip frame skin, corner pixels cut off the tip window, the skin's text
// colours. In high contrast every body is the classic one.

void CExtPaintManagerOffice2007_Impl::PaintTipSkin(CDC& dc, const RECT& rc)
{
    // The gradient fills only the part inside the content margins; the frame skin, blended over
    // the whole rectangle afterwards, covers the rest. The order matters, as the gradient would
    // otherwise paint over the skin.
    CRect rcInner(rc);
    rcInner.left += m_rcTipWindowContentMargins.left;
    rcInner.top += m_rcTipWindowContentMargins.top;
    rcInner.right -= m_rcTipWindowContentMargins.right;
    rcInner.bottom -= m_rcTipWindowContentMargins.bottom;
    // Margins larger than a small tip leave an empty or inverted rectangle, and then there is no
    // gradient to draw.
    if (!rcInner.IsRectEmpty())
        FillGradientRect(&dc, rcInner, m_clrTipWindowGradientBottom, m_clrTipWindowGradientTop, true, 255);
    if (!m_bmpTipWindow.IsEmpty())
        m_bmpTipWindow.AlphaBlendSkinAll(dc.GetSafeHdc(), rc, m_rcTipWindowPadding, CExtBitmap::SKIN_STRETCH, true,
                                         false, 255);
}

// Cuts single pixels out of hRgn in place; the region stays the caller's. rcWnd must be in the
// same coordinates as the region.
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
    // The corners are those of the tip's body without the shadow. A window of 200 x 50 at 0, 0
    // with a shadow of 4 gives a body of 196 x 46 and the corner pixels (0, 0), (195, 0), (0, 45)
    // and (195, 45).
    const CRect B(rcWnd.left, rcWnd.top, rcWnd.right - nShadowSize, rcWnd.bottom - nShadowSize);
    // The bottom-right corner has to stay last: a count of 3 leaves out exactly that one.
    const POINT corners[4] = {
        {B.left, B.top}, {B.right - 1, B.top}, {B.left, B.bottom - 1}, {B.right - 1, B.bottom - 1}};
    // A tip whose shadow joins it at the bottom-right keeps that corner.
    const int nCount = nShadowSize == 0 && nFlag == 0 ? 4 : 3;
    for (int i = 0; i < nCount; ++i)
    {
        // A region excludes its right and bottom edges, so adding 1 to each makes it exactly one
        // pixel.
        HRGN hCorner = ::CreateRectRgn(corners[i].x, corners[i].y, corners[i].x + 1, corners[i].y + 1);
        // If the small region can't be created, that corner just stays square and the others are
        // still cut.
        if (hCorner == nullptr)
            continue;
        ::CombineRgn(hRgn, hRgn, hCorner, RGN_DIFF);
        ::DeleteObject(hCorner);
    }
}

bool CExtPaintManagerOffice2007_Impl::PaintTipWindowBackground(CDC& dc, const RECT& rc, int nFlag, CObject* pHelperSrc,
                                                               LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintTipWindowBackground(dc, rc, nFlag, pHelperSrc, lParam);
    PaintTipSkin(dc, rc);
    // True tells the caller that the background is done, the opposite of the classic answer.
    return true;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetTipWindowTextColor(CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetTipWindowTextColor(pHelperSrc, lParam);
    return m_clrTipWindowText;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetScreenTipTextColor(bool bCaption, bool bMain,
                                                                const CExtCustomizeCmdScreenTip& tip,
                                                                CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetScreenTipTextColor(bCaption, bMain, tip, pHelperSrc, lParam);
    // One colour serves captions and body texts of both blocks; only the high contrast path passes
    // bCaption and bMain on.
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
    // The skin brings its own frame, so the 3-D frame of the classic background is not drawn.
    PaintTipSkin(dc, rc);
}
