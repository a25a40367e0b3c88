// CExtRibbonPage: painting through one memory DC: the backgrounds of the
// group area, the tab row and the quick-access strip, then the groups, the
// tabs (the selected one last, over its neighbours), the right-side and the
// quick-access buttons.
#include "toolkit/ribbon/ribbon_page.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

namespace {

// The theme's text colour of the ribbon.
constexpr int kRibbonTextColour = 1015;

void PaintShownButton(CDC& dc, CExtBarButton* pButton)
{
    if (pButton != nullptr && pButton->IsVisible() && (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0)
        pButton->PaintButton(dc, false, true, false);
}

// The small triangles pointing left and right of the glyph table.
constexpr int kGlyphTriangleLeft = 4;
constexpr int kGlyphTriangleRight = 5;

} // namespace

void CExtRibbonPage::PaintGroupScrollButtons(CDC& dc)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    for (const bool bLeft : {true, false})
    {
        const CRect rc = GetGroupScrollButtonRect(bLeft);
        if (rc.IsRectEmpty() || !dc.RectVisible(&rc))
            continue;
        // The page's own background, framed, so that the groups it covers
        // do not show through.
        pPM->PaintRibbonPageBackground(dc, rc, this);
        dc.Draw3dRect(&rc, pPM->GetColor(COLOR_3DHIGHLIGHT, this), pPM->GetColor(COLOR_3DSHADOW, this));
        const COLORREF clrGlyph = pPM->GetColor(kRibbonTextColour, this);
        const COLORREF arrColors[4] = {0, clrGlyph, clrGlyph, clrGlyph};
        pPM->PaintGlyphCentered(&dc, rc, *g_pGlyphTable[bLeft ? kGlyphTriangleLeft : kGlyphTriangleRight], arrColors);
    }
}

void CExtRibbonPage::PaintClientBackground(CDC& dc)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CRect rcClient;
    GetClientRect(&rcClient);
    if (IsPaintingOnBlack())
    {
        // The caption band (and the tab row where the theme puts it on
        // glass too) stays black: the bar background goes below it only.
        CRect rcBelow = rcClient;
        rcBelow.top += GetCaptionHeight() + GetCaptionBandExtra();
        if (pPM->IsRibbonTabRowInCaptionBand())
            rcBelow.top += GetTabRowHeight();
        if (!rcBelow.IsRectEmpty())
        {
            CExtMemoryDC dcBelow(&dc, &rcBelow, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_DIB32);
            CExtControlBar::PaintClientBackground(dcBelow);
        }
    }
    else
        CExtControlBar::PaintClientBackground(dc);
    const int nBottom = GetBottomQatbHeight();
    CRect rcGroupArea = rcClient;
    rcGroupArea.top += GetTabRowHeight() + GetCaptionHeight() + GetCaptionBandExtra();
    rcGroupArea.bottom -= nBottom;
    if (IsExpanded() && dc.RectVisible(&rcGroupArea))
        pPM->PaintRibbonPageBackground(dc, rcGroupArea, this);
    CRect rcTabRow(rcClient.left, rcGroupArea.top - GetTabRowHeight(), rcClient.right, rcGroupArea.top);
    AdjustTabRowRect(rcTabRow);
    CRect rcTabBand = rcTabRow;
    rcTabBand.bottom += GetTabOverlap();
    if (dc.RectVisible(&rcClient) || dc.RectVisible(&rcTabRow) || dc.RectVisible(&rcTabBand))
        pPM->PaintRibbonTabRowBackground(dc, rcClient, rcTabRow, rcTabBand, this);
    if (!IsQatbAboveRibbon() && nBottom > 0)
    {
        CRect rcStrip = rcClient;
        rcStrip.top = rcStrip.bottom - nBottom;
        if (dc.RectVisible(&rcStrip))
            pPM->PaintRibbonQuickAccessBarBelowBackground(dc, rcStrip, this);
    }
}

void CExtRibbonPage::DoPaint(CDC* pDC)
{
    if (pDC == nullptr || GetSafeHwnd() == nullptr)
        return;
    ExcludeChildAreas(pDC->GetSafeHdc(), m_hWnd);
    CRect rcClient;
    GetClientRect(&rcClient);
    const bool bOnBlack = IsPaintingOnBlack();
    CExtMemoryDC dc(pDC, &rcClient,
                    CExtMemoryDC::MDC_OFFSCREEN |
                        (bOnBlack ? CExtMemoryDC::MDC_DIB32 : CExtMemoryDC::MDC_FILL_BACKGROUND));
    if (bOnBlack)
        dc.FillSolidRect(&rcClient, RGB(0, 0, 0));
    PaintClientBackground(dc);
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    dc.SetTextColor(pPM->GetColor(kRibbonTextColour, this));
    dc.SetBkMode(TRANSPARENT);
    CFont* pFont = pPM->m_FontRibbonA.GetSafeHandle() != nullptr ? &pPM->m_FontRibbonA : &pPM->m_FontNormal;
    CFont* pOldFont = dc.SelectObject(pFont);
    if (IsExpanded())
        for (CExtRibbonButtonGroup* pGroup : m_arrGroupButtons)
            PaintShownButton(dc, pGroup);
    if (IsExpanded())
        PaintGroupScrollButtons(dc);
    const int nSelected = GetSelectedTabIndex();
    for (int i = 0; i < GetTabButtonCount(); ++i)
        if (i != nSelected)
            PaintShownButton(dc, GetTabButton(i));
    PaintShownButton(dc, GetTabButton(nSelected));
    for (CExtBarButton* pButton : m_arrRightButtons)
        PaintShownButton(dc, pButton);
    if (!IsCaptionIntegrated())
        for (CExtBarButton* pButton : m_arrQatbButtons)
            PaintShownButton(dc, pButton);
    dc.SelectObject(pOldFont);
    pPM->OnPaintSessionComplete(this, 0);
}
