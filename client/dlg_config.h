// The configuration dialog: the central server's name and the number of
// lines the history keeps, read from the registry when it opens; OK hands
// the session its settings with both changed, then stores them.
#pragma once

#include "framework/framework.h"
#include "client/settings.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"

class CAuction;

class CDlgConfig : public CExtNCW<CExtResizableDialog>
{
public:
    explicit CDlgConfig(CAuction& session, CWnd* pParent = nullptr);

    // Fills the two members from the registry, writing missing defaults;
    // false (after its message) when the settings key cannot be used.
    bool LoadSettings();

    // Loads the settings first; IDCANCEL without showing the dialog when
    // that fails.
    INT_PTR DoModal() override;

    int m_nMaxMessages = 0;
    CString m_strServerName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CAuction& m_session;
    CExtEdit m_wndMaxMessages;
    CExtEdit m_wndServerName;
    CExtButton m_wndOk;
    CExtButton m_wndCancel;
};
