// The ribbon buttons of the tab row, the group captions, the minimize button
// and the quick-access chevron. Each is a ribbon button of its own class, so
// that the page files it and the group layout recognises it. None of them is
// ever a separator. The gallery button has its own header.
#pragma once

#include "toolkit/ribbon/ribbon_button.h"
#include "toolkit/ribbon/ribbon_button_gallery.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/tab_services.h"

// The button of a tab page in the tab row: its text from the tab node, 16
// scaled pixels wider than a bar button, the theme's tab look (selected
// while it is the collection's selected page and the ribbon is expanded).
// A press selects the page (the bar hears of the execution) and expands a
// minimized ribbon; a double click minimizes an expanded one. In the bar's
// minimized popup mode a release without a point (the keyboard's click)
// opens the page popup. The tab painters read the page's separator
// intensity through its theme services.
class CExtRibbonButtonTabPage : public CExtRibbonButton, public CExtRibbonTabPageThemeServices
{
    DECLARE_DYNCREATE(CExtRibbonButtonTabPage)
public:
    explicit CExtRibbonButtonTabPage(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
    // The first non-empty of the node's tool-bar text, menu text and name;
    // else the bar button's text.
    CString GetButtonText() override;
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    bool HasDropDown() override { return false; }
    // A tab's node holds its page's groups, yet the tab has no menu: the
    // keyboard's Enter or Space clicks it (which opens the page popup of a
    // minimized ribbon) instead of tracking a menu of those groups.
    bool HasMenu(bool bForCustomize = false) const override { return bForCustomize && CExtRibbonButton::HasMenu(true); }
    // The tab's node is the selected page of its tab-page collection.
    virtual bool IsSelectedTab() const;
    // The page's tab separator intensity (0-255).
    virtual BYTE GetTabSeparatorAlpha() const;
    // ---- CExtRibbonTabPageThemeServices ----
    // The highlighted look marks the tab the keyboard is on: the selected
    // tab, tracked by its bar's keyboard navigation (a lone Alt, the arrows).
    bool IsRibbonTabHighlighted() override;
    BYTE GetRibbonTabSeparatorAlpha() override { return GetTabSeparatorAlpha(); }
    // The tab row band of the page (client rectangle less the quick access
    // strip below, caption height down, one tab row high).
    virtual CRect GetTabRowBand() const;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    void HandleClick(CPoint point, bool bDown) override;
    bool OnDoubleClickVeto(CPoint point) override;
    // The menu bar's tab-execution mark is set while the command runs.
    void ExecuteCommand() override;
    // A tab never looks checked, tracked or disabled through command updates.
    void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex) override;
    // Its key tip selects the tab and shows the group tips; on a minimized
    // ribbon in popup mode it opens the page popup, which takes the tips.
    void ActivateByKeyTip() override;
    // The selected look: never while the bar's popup host is shown; on a
    // minimized ribbon only in popup mode while the bar tracks the tab or
    // its page popup is visible.
    virtual bool IsSelectedLook() const;

protected:
    // A minimized ribbon whose clicked tab opens its page in a popup (the
    // ribbon bar's mode); a plain page has no such popup.
    virtual bool IsBarInMinimizedPopupMode() const;
    // The point of a click the keyboard made: (0, 0), or the tool bars'
    // "no point" (-1, -1).
    static bool IsClickWithoutPoint(CPoint point);
};

// The dialog launcher in a group's caption: measured and painted by the
// theme's launcher; shown only where the theme has launchers and the page
// shows its group's caption. Pressing it executes its command.
class CExtRibbonButtonDialogLauncher : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonDialogLauncher)
public:
    explicit CExtRibbonButtonDialogLauncher(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
    bool IsVisible() const override;
    CSize QueryThemeSize(CDC& dc, int nLayoutKind) override;
    // The theme's launcher size, stored as the button's size.
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    CString GetButtonText() override { return CString(); }
    CExtCmdIcon* GetIconPtr() override { return nullptr; }
    int RibbonGetLayout() override { return 0; }
};

// The button that minimizes and restores the ribbon: an arrow up (bitmap
// 30811) while the ribbon is expanded, the same arrow flipped while it is
// minimized.
class CExtRibbonContractExpandButton : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonContractExpandButton)
public:
    explicit CExtRibbonContractExpandButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
    CExtCmdIcon* GetIconPtr() override;
    void ExecuteCommand() override;
    bool HasDropDown() override { return false; }
    CString GetButtonText() override { return CString(); }
    int RibbonGetLayout() override { return 0; }
    // Never disabled by command updates.
    void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex) override;

protected:
    CExtCmdIcon m_iconExpanded;
    CExtCmdIcon m_iconMinimized;
};

// The chevron at the end of the quick-access buttons: measured and painted
// by the theme; its menu offers Customize, Reset, the other placement and
// Minimize.
class CExtRibbonButtonQuickAccessContentExpand : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonQuickAccessContentExpand)
public:
    explicit CExtRibbonButtonQuickAccessContentExpand(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                                      DWORD dwStyle = 0);
    bool HasDropDown() override { return true; }
    // Its menu is loaded when it opens, so a press always opens one.
    bool HasMenu(bool /*bForCustomize*/ = false) const override { return true; }
    CString GetButtonText() override { return CString(); }
    int RibbonGetLayout() override { return 0; }
    // The size the theme stores in the button on a ribbon page, else (0, 0).
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    // Opens menu 30510 filtered for the chevron; always -1.
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
    // Never disabled by command updates.
    void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex) override;
    // The chevron has no command node: its key tip is its own, the next of
    // the quick access bar's numbers after its buttons (the bar gives it
    // while showing the tips), so the menu opens from the keyboard too.
    CExtCustomizeCmdKeyTip* GetKeyTipObject() override { return &m_keyTip; }

private:
    CExtCustomizeCmdKeyTip m_keyTip;
};
