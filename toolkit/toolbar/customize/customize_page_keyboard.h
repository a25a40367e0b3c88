// CExtCustomizePageKeyboard: the Customize dialog's Keyboard page. The
// commands of a category (flag bit 0) in a plain command list, the keys the
// chosen command has in the chosen menu context, a key field that takes a
// new combination and tells which command already uses it, and the Assign,
// Remove and Reset All buttons that change the context's key map. The page
// is drawn with the installed theme: its background, labels, boxes and
// buttons are the toolkit's.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/res_dlg.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/edit_hot_key.h"
#include "toolkit/toolbar/customize/customize_command_list_box.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/customize/customize_site.h"

class CExtCustomizePageKeyboard : public CExtResPP, public CExtCustomizeSite::ICustomizeCategoryEnumSite
{
    DECLARE_DYNCREATE(CExtCustomizePageKeyboard)
public:
    // The key field: every change of its combination updates the buttons.
    class CInternalHotKeyWnd : public CExtEditHotKeyBase
    {
    public:
        void OnAccelChanged() override;
    };

    CExtCustomizePageKeyboard();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Adds the category to the category box when its flag bit 0 is set.
    bool OnCustomizeCategoryEnum(int nIndex, CExtCustomizeCmdTreeNode* pRoot, bool bFlag0, bool bFlag1) override;
    // The "used by" text and the enabled state of the three buttons.
    virtual void UpdateButtons();

    // The site that serves the page's window (nullptr: none).
    CExtCustomizeSite* GetCustomizeSite() const;

    CExtLabel m_wndUsedBy;
    CExtLabel m_wndDescription;
    CExtLabel m_wndContextLabel;
    CExtCustomizeCommandListBox m_listCommands;
    CListBox m_listKeys;
    CInternalHotKeyWnd m_wndHotKey;
    CExtComboBox m_comboContext;
    CExtComboBox m_comboCategory;
    CExtButton m_btnResetAll;
    CExtButton m_btnRemove;
    CExtButton m_btnAssign;
    CExtCustomizeCmdTreeNode* m_pCategoryRoot;
    CString m_sProfileName;
    CExtCustomizeSite::CustomizeMenuContext* m_pContext;
    UINT m_nCmdID;
    CExtCustomizeSite::CCmdKeySet m_arrKeys;
    CExtCustomizeSite::CCmdKeyInfo m_keyPending;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The theme's dialog background.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    // Closes the site's node popups.
    void CloseNodePopups();
    afx_msg LRESULT OnSyncContent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCategorySelEndOk();
    afx_msg void OnContextSelEndOk();
    afx_msg void OnCommandSelChange();
    afx_msg void OnKeySelChange();
    afx_msg void OnAssign();
    afx_msg void OnRemove();
    afx_msg void OnResetAll();
    DECLARE_MESSAGE_MAP()
};
