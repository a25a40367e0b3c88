// CExtCustomizePageToolbars: the Toolbars page of the Customize dialog
// (which tool bars are shown, user tool bars created, renamed and deleted,
// bars reset, the menu context chosen), and CExtCustomizeDlgToolbarName,
// the small modal dialog that asks for a tool bar's name. Every action goes
// straight to the customization site of the page's window.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/res_dlg.h"
#include "toolkit/toolbar/customize/customize_toolbars_list.h"

class CExtCustomizeSite;
class CExtToolControlBar;

class CExtCustomizePageToolbars : public CExtResPP
{
    DECLARE_DYNCREATE(CExtCustomizePageToolbars)
public:
    CExtCustomizePageToolbars();
    ~CExtCustomizePageToolbars() override;

    BOOL OnSetActive() override;

    CButton m_btnReset;
    CButton m_btnRename;
    CButton m_btnDelete;
    CButton m_btnCreate;
    CComboBox m_comboMenu;
    CExtCustomizeToolbarsListBox m_listBars;
    // What the site said of the selected line's bar.
    CString m_sBarName;
    bool m_bUserBar;
    CExtToolControlBar* m_pSelectedBar;

    afx_msg void OnBarSelChange();
    afx_msg void OnMenuSelEndOk();
    afx_msg void OnCreateBar();
    afx_msg void OnRenameBar();
    afx_msg void OnDeleteBar();
    afx_msg void OnResetBar();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnSyncContent(WPARAM wParam, LPARAM lParam);
    CExtCustomizeSite* GetSite() const;

    DECLARE_MESSAGE_MAP()
};

class CExtCustomizeDlgToolbarName : public CExtResDlg
{
public:
    // nIDTemplate: IDD_EXT_CUSTOMIZE_NEW_BAR or IDD_EXT_CUSTOMIZE_RENAME_BAR.
    CExtCustomizeDlgToolbarName(UINT nIDTemplate, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    // The name trimmed of spaces; a blank one is refused with a message and
    // the dialog stays open with the focus in the name.
    void OnOK() override;

    CString m_sName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
