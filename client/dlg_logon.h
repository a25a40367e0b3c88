// The logon dialog: asks for the user (digits only) and the password, and
// shows in its status bar the address of the central server it will connect
// to. IDOK leaves the user and the password in the dialog for the caller;
// IDCANCEL also when the server name cannot be resolved.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/frame/status_control_bar.h"

class CServerConnection;

class CDlgLogon : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgLogon)

public:
    enum
    {
        IDD = 134,
        kUserLength = 15,
        kPasswordLength = 20
    };

    // The connection resolves the server name when the dialog opens.
    explicit CDlgLogon(CServerConnection& connection, CWnd* pParent = nullptr);
    ~CDlgLogon() override;

    const CString& GetUser() const { return m_user; }
    const CString& GetPassword() const { return m_password; }
    // Overwrites the password kept in the dialog once the caller has used it.
    void ClearPassword();

    CExtStatusControlBar& GetStatusBar() { return m_statusBar; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The password edit's own buffer is overwritten before the edit goes.
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CServerConnection& m_connection;
    CString m_user;
    CString m_password;
    CExtGroupBox m_group;
    CExtLabel m_userLabel;
    CExtLabel m_passwordLabel;
    CExtEdit m_userEdit;
    CExtEdit m_passwordEdit;
    CExtButton m_ok;
    CExtButton m_cancel;
    CExtStatusControlBar m_statusBar;
};
