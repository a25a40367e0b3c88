// The ribbon buttons of the tab row, the group captions and the minimize
// button, as far as the node tree and the groups need them: each is a ribbon
// button of its own class, so that the page files it and the group layout
// recognises it. Their own clicks, menus and painting come with the tab row
// and the popups. The gallery button has its own header.
#pragma once

#include "toolkit/ribbon/ribbon_button.h"
#include "toolkit/ribbon/ribbon_button_gallery.h"

// The button of a tab page in the tab row.
class CExtRibbonButtonTabPage : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonTabPage)
public:
    explicit CExtRibbonButtonTabPage(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
};

// The dialog launcher in a group's caption: measured and painted by the
// theme's launcher.
class CExtRibbonButtonDialogLauncher : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonDialogLauncher)
public:
    explicit CExtRibbonButtonDialogLauncher(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
    CSize QueryThemeSize(CDC& dc, int nLayoutKind) override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
};

// The button that minimizes and restores the ribbon.
class CExtRibbonContractExpandButton : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonContractExpandButton)
public:
    explicit CExtRibbonContractExpandButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
};

// The chevron at the end of the quick-access buttons (its menu and its
// theme measuring come with the quick-access bar).
class CExtRibbonButtonQuickAccessContentExpand : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonQuickAccessContentExpand)
public:
    explicit CExtRibbonButtonQuickAccessContentExpand(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                                      DWORD dwStyle = 0);
};
