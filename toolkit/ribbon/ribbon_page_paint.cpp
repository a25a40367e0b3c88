// CExtRibbonPage: painting through one memory DC: the backgrounds of the
// group area, the tab row and the quick-access strip, then the groups, the
// tabs (the selected one last, over its neighbours), the right-side and the
// quick-access buttons.
#include "toolkit/ribbon/ribbon_page.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/ribbon/ribbon_button_group.h"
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

} // namespace

void CExtRibbonPage::PaintClientBackground(CDC& dc)
{
    CExtControlBar::PaintClientBackground(dc);
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CRect rcClient;
    GetClientRect(&rcClient);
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
    CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    PaintClientBackground(dc);
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    dc.SetTextColor(pPM->GetColor(kRibbonTextColour, this));
    dc.SetBkMode(TRANSPARENT);
    CFont* pFont = pPM->m_FontRibbonA.GetSafeHandle() != nullptr ? &pPM->m_FontRibbonA : &pPM->m_FontNormal;
    CFont* pOldFont = dc.SelectObject(pFont);
    if (IsExpanded())
        for (CExtRibbonButtonGroup* pGroup : m_arrGroupButtons)
            PaintShownButton(dc, pGroup);
    const int nSelected = GetSelectedTabIndex();
    for (int i = 0; i < GetTabButtonCount(); ++i)
        if (i != nSelected)
            PaintShownButton(dc, GetTabButton(i));
    PaintShownButton(dc, GetTabButton(nSelected));
    for (CExtBarButton* pButton : m_arrRightButtons)
        PaintShownButton(dc, pButton);
    // In the caption the bar paints them; in the strip below, the page.
    if (!IsCaptionIntegrated() || !IsQatbAboveRibbon())
        for (CExtBarButton* pButton : m_arrQatbButtons)
            PaintShownButton(dc, pButton);
    dc.SelectObject(pOldFont);
    pPM->OnPaintSessionComplete(this, 0);
}
