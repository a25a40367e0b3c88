// CExtCustomizePageParms: the Customize dialog's Options page. Ten check
// boxes and the menu animation combo bound to the global settings of the
// popup menus and the tool bars, the dependencies between them, and the
// reset of the usage counters that personalized menus are built from.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/res_dlg.h"
#include "toolkit/toolbar/customize/customize_site.h"

class CExtCustomizePageParms : public CExtResPP
{
    DECLARE_DYNCREATE(CExtCustomizePageParms)
public:
    CExtCustomizePageParms();

    BOOL OnSetActive() override;
    // Enables the boxes the settings and the site's options allow.
    virtual void UpdateOptionsControls();

    // The site that serves the page's window (nullptr: none).
    CExtCustomizeSite* GetCustomizeSite() const;

    CButton m_checkFullMenus;
    CButton m_checkFullAfterDelay;
    CButton m_checkHighlightRarely;
    CButton m_checkAnimateExpanding;
    CButton m_checkMenuShadows;
    CButton m_checkMenuLargeIcons;
    CButton m_checkBarLargeIcons;
    CButton m_checkMenuScreenTips;
    CButton m_checkBarScreenTips;
    CButton m_checkShortcutsInTips;
    CComboBox m_comboAnimation;
    // The boxes show the settings; the handlers do nothing while it is
    // false (while the page fills them).
    bool m_bSynced : 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnSyncContent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCheckBox(UINT nID);
    afx_msg void OnAnimationSelEndOk();
    afx_msg void OnResetUsageData();
    DECLARE_MESSAGE_MAP()
};
