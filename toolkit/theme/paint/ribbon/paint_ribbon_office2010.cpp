// The Office 2010 ribbon: the tab row belongs to the caption band (the ribbon
// paints it as caption and extends the glass over it), the group area is
// lower, groups have no outer gaps, top-level groups no bottom padding, the
// small-button minimum does not grow with the DPI, tool groups show no
// separator after them, the quick-access bar in the caption starts after the
// frame's icon (which the frame keeps showing), and the file button is a tab
// at the left of the tab row, as large as one cell of its skin.
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"

using namespace ribbon_paint;

bool CExtPaintManagerOffice2010_Impl::IsRibbonTabRowInCaptionBand()
{
    return true;
}

int CExtPaintManagerOffice2010_Impl::GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2007_Impl::GetRibbonGroupAreaHeight(pButton, lParam);
    // Group captions are always shown here, so no popup page drops its band.
    const int nLines = 3 * FontTextHeight(m_FontRibbonA);
    return g_PaintManager.m_nDpiY <= 120 ? nLines + 8 + UiScale(40, 1) : nLines + UiScale(48, 1);
}

int CExtPaintManagerOffice2010_Impl::GetRibbonGroupOuterGap(CObject* pGroup, bool bBefore, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2007_Impl::GetRibbonGroupOuterGap(pGroup, bBefore, lParam);
    return 0;
}

void CExtPaintManagerOffice2010_Impl::GetRibbonButtonLayoutPadding(RECT& rcPadding, CObject* pButton, LPARAM lParam)
{
    // The base paddings, but a top-level group keeps no room at its bottom
    // (in high contrast too).
    CExtPaintManagerOffice2007_Impl::GetRibbonButtonLayoutPadding(rcPadding, pButton, lParam);
    CExtBarButtonThemeServices* pServices = BarButton(pButton);
    if (pServices != nullptr && !pServices->IsSeparator() &&
        IsKindOfClassNamed(pButton, ext_class_name::kRibbonButtonGroup) && pServices->GetParentButton() == nullptr)
        ::SetRect(&rcPadding, 2, 2, 2, 0);
}

void CExtPaintManagerOffice2010_Impl::MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind,
                                                          LPARAM lParam)
{
    // The base measuring, but the kinds 0 and 1 minimum, max(22, font
    // height + 6), stays in pixels whatever the DPI.
    MeasureRules rules;
    rules.bScaleSmallMinimum = false;
    MeasureRibbonButtonWith(*this, size, dc, pButton, nLayoutKind, lParam, rules);
}

bool CExtPaintManagerOffice2010_Impl::IsRibbonToolGroupSeparatorShown(CObject*, LPARAM)
{
    return false;
}

int CExtPaintManagerOffice2010_Impl::GetRibbonQuickAccessBarCaptionLeft(CObject* pRibbonBar, LPARAM lParam)
{
    // The file button sits in the tab row, not in the caption: the bar
    // starts where the base look starts it, after the frame's icon.
    return CExtPaintManager::GetRibbonQuickAccessBarCaptionLeft(pRibbonBar, lParam);
}

bool CExtPaintManagerOffice2010_Impl::IsNcFrameIconShownWithRibbon()
{
    return true;
}

bool CExtPaintManagerOffice2010_Impl::LayoutRibbonFileButton(CDC& dc, CObject* pFrameSkin, CObject* pFileButton,
                                                             LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2007_Impl::LayoutRibbonFileButton(dc, pFrameSkin, pFileButton, lParam);
    if (m_bmpRibbonFileButton.IsEmpty())
        return false;
    const CSize sizeStart(UiScale(m_bmpRibbonFileButton.GetSize().cx, 0),
                          UiScale(m_nRibbonFileButtonPartHeight - 1, 1));
    return LayoutFileButtonInTabRow(*this, dc, pFileButton, sizeStart, 0);
}
