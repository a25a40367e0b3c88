// CExtRibbonPage: the control bar that shows ribbon content. It is a menu bar
// (buttons, hit testing, tracking) and a customization site (the buttons of
// plain command nodes are made by the site). Here the page files the buttons
// made from a node tree into its group, tab, right-side and quick-access
// lists, and answers what the groups ask of it: margins, gaps, caption and
// content geometry, the layout flags of a node and whether a group may widen
// to its caption.
#pragma once

#include "framework/framework.h"

#include "toolkit/theme/core/theme_services.h"
#include "toolkit/toolbar/customize_site.h"
#include "toolkit/toolbar/menu_control_bar.h"

#include <vector>

class CExtBarButton;
class CExtRibbonButtonGroup;

class CExtRibbonPage : public CExtMenuControlBar, public CExtCustomizeSite, public CExtRibbonPageThemeServices
{
    DECLARE_DYNCREATE(CExtRibbonPage)
public:
    // The thickness of a separator between the buttons of a group.
    static constexpr int kSeparatorWidth = 2;

    CExtRibbonPage();
    ~CExtRibbonPage() override;

    // ---- buttons -----------------------------------------------------------
    // The inherited insertion, then the button is filed: tab buttons, the
    // buttons of the right-side and of the quick-access collection, groups.
    // A button nested in another button is not filed.
    bool InsertButton(int nIndex, CExtBarButton* pButton, bool bRelayout = true) override;
    // Empties the lists, then removes the buttons (child buttons are
    // buttons of the page too: each is deleted once).
    void RemoveAllButtons() override;
    // A ribbon button for the command (the site makes the buttons of plain
    // command nodes through it).
    CExtBarButton* CreateButton(UINT nCmdID, DWORD dwStyle) override;
    virtual int GetGroupButtonCount() const { return static_cast<int>(m_arrGroupButtons.size()); }
    virtual CExtRibbonButtonGroup* GetGroupButton(int nIndex) const;
    virtual int FindGroupButton(const CExtBarButton* pButton) const;
    virtual int GetTabButtonCount() const { return static_cast<int>(m_arrTabButtons.size()); }
    virtual CExtBarButton* GetTabButton(int nIndex) const;
    virtual int FindTabButton(const CExtBarButton* pButton) const;
    virtual int GetRightButtonCount() const { return static_cast<int>(m_arrRightButtons.size()); }
    virtual CExtBarButton* GetRightButton(int nIndex) const;
    virtual int FindRightButton(const CExtBarButton* pButton) const;
    // The quick-access list; with bVisibleOnly the hidden buttons are left
    // out of the count and the indexes.
    virtual int GetQatbButtonCount(bool bVisibleOnly = false) const;
    virtual CExtBarButton* GetQatbButton(int nIndex, bool bVisibleOnly = false) const;
    virtual int FindQatbButton(const CExtBarButton* pButton, bool bVisibleOnly = false) const;

    // ---- metrics and group geometry ----------------------------------------
    // The theme's margins of a group, and of any other ribbon button.
    virtual CRect GetGroupMargins(CExtBarButton* pButton);
    virtual CRect GetRibbonButtonMargins(CExtBarButton* pButton);
    // The theme's gap before (bLeading) or after a group; 0 for a group
    // inside another button.
    virtual int GetGroupGap(CExtBarButton* pGroup, bool bLeading);
    virtual int GetSeparatorWidth() { return kSeparatorWidth; }
    // The height of the row of groups (the theme's group area).
    virtual int GetGroupAreaHeight(CExtBarButton* pGroup);
    virtual bool IsGroupCaptionOnTop(CExtBarButton* pGroup);
    // 0 for none and for a group inside another button.
    virtual int GetGroupCaptionHeight(CExtBarButton* pGroup);
    // Shown for every group that is not inside another button.
    virtual bool IsGroupCaptionVisible(CExtBarButton* pGroup);
    // The caption band of the group's rectangle; empty when not shown.
    virtual CRect GetGroupCaptionRect(CExtBarButton* pGroup);
    // The group's rectangle less the caption band and the group margins.
    virtual CRect GetGroupContentRect(CExtBarButton* pGroup);
    // Node flags 0x00200000 (centre) and 0x00400000 (spread); false without
    // node.
    virtual void GetButtonLayoutFlags(CExtBarButton* pButton, bool& bCentre, bool& bSpread);
    // And 0x00800000 (centre in the row).
    virtual void GetButtonLayoutFlagsEx(CExtBarButton* pButton, bool& bCentre, bool& bSpread, bool& bCentreInRow);
    // The page lets a group widen to its caption (a page inside a popup asks
    // its owner page, which comes with the popups).
    virtual bool CanWidenGroupToCaption(CExtBarButton* pGroup);
    // The group's caption is clipped: its caption tool tip is on.
    virtual bool IsGroupTipEnabled(CExtBarButton* pGroup);
    // The font of button texts: the theme's ribbon font.
    virtual CFont* GetButtonFont();

    // ---- CExtRibbonPageThemeServices ----------------------------------------
    int GetGroupCount() override { return GetGroupButtonCount(); }
    CObject* GetGroupAt(int nIndex) override;

protected:
    std::vector<CExtRibbonButtonGroup*> m_arrGroupButtons;
    std::vector<CExtBarButton*> m_arrTabButtons;
    std::vector<CExtBarButton*> m_arrRightButtons;
    std::vector<CExtBarButton*> m_arrQatbButtons;
};
