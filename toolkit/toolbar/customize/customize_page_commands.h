// CExtCustomizePageCommands: the Customize dialog's Commands page. The
// categories of the customization site on the left; the commands of the
// chosen category in a command list the user drags commands out of onto
// the bars; the chosen command's description below. The page works in any
// property sheet whose window the site serves.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/res_dlg.h"
#include "toolkit/toolbar/customize/customize_command_list_box.h"
#include "toolkit/toolbar/customize/customize_site.h"

class CExtCustomizePageCommands : public CExtResPP, public CExtCustomizeSite::ICustomizeCategoryEnumSite
{
    DECLARE_DYNCREATE(CExtCustomizePageCommands)
public:
    CExtCustomizePageCommands();

    BOOL OnSetActive() override;
    // Adds the category to the list when its flag bit 1 is set.
    bool OnCustomizeCategoryEnum(int nIndex, CExtCustomizeCmdTreeNode* pRoot, bool bFlag0, bool bFlag1) override;

    // The site that serves the page's window (nullptr: none).
    CExtCustomizeSite* GetCustomizeSite() const;

    CListBox m_listCategories;
    CExtCustomizeCommandListBox m_listCommands;
    CStatic m_wndDescription;
    CExtCustomizeCmdTreeNode* m_pCategoryRoot;
    CString m_sProfileName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnSyncContent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCategorySelChange();
    afx_msg void OnCommandSelChange();
    DECLARE_MESSAGE_MAP()
};

// The description the customization pages show for a command: its status
// prompt (empty without an item).
CString CustomizeCommandDescription(const CExtCmdItem* pCmdItem);
// Sends the message to every direct child of the window.
void SendToCustomizePageChildren(CWnd& wnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
