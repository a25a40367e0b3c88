// The tab, dialog-launcher, minimize and gallery buttons of the ribbon.
#include "toolkit/ribbon/ribbon_button_kinds.h"

#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonTabPage, CExtRibbonButton)
IMPLEMENT_DYNCREATE(CExtRibbonButtonDialogLauncher, CExtRibbonButton)
IMPLEMENT_DYNCREATE(CExtRibbonContractExpandButton, CExtRibbonButton)
IMPLEMENT_DYNCREATE(CExtRibbonButtonQuickAccessContentExpand, CExtRibbonButton)

CExtRibbonButtonTabPage::CExtRibbonButtonTabPage(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{
    // A tab is never a separator, whatever its command id.
    ModifyStyle(0, STYLE_SEPARATOR);
}

CExtRibbonButtonDialogLauncher::CExtRibbonButtonDialogLauncher(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{}

CSize CExtRibbonButtonDialogLauncher::QueryThemeSize(CDC& dc, int)
{
    CSize size(0, 0);
    if ((GetStyle() & STYLE_HIDDEN) == 0)
        g_PaintManager.GetPM()->MeasureRibbonDialogLauncher(size, dc, this);
    return size;
}

void CExtRibbonButtonDialogLauncher::PaintButton(CDC& dc, bool, bool, bool)
{
    if (!IsVisibleForPaint(dc) || GetRect().IsRectEmpty())
        return;
    g_PaintManager.GetPM()->PaintRibbonDialogLauncher(dc, this);
}

CExtRibbonContractExpandButton::CExtRibbonContractExpandButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{}

CExtRibbonButtonQuickAccessContentExpand::CExtRibbonButtonQuickAccessContentExpand(CExtToolControlBar* pBar,
                                                                                   UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{
    // The chevron is never a separator, whatever its command id.
    ModifyStyle(0, STYLE_SEPARATOR);
}
