/*
 * Collects the user and the password for the caller, and resolves the server's address on opening.
 * The password sits in two places: OnDestroy overwrites the edit's text while the window still
 * exists, and ClearPassword overwrites m_password, which outlives the window so that the caller
 * can read it after DoModal. The destructor calls ClearPassword again in case the caller did not.
 */
#include "client/dlg_logon.h"

#include "auction/client_seam.h"
#include "auction/server_connection.h"
#include "client/dialog_ids.h"

IMPLEMENT_DYNAMIC(CDlgLogon, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CDlgLogon, CExtResizableDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgLogon::CDlgLogon(CServerConnection& connection, CWnd* pParent)
    : CExtNCW<CExtResizableDialog>(IDD, pParent), m_connection(connection)
{}

CDlgLogon::~CDlgLogon()
{
    ClearPassword();
}

void CDlgLogon::ClearPassword()
{
    const int n = m_password.GetLength();
    if (n > 0)
    {
        SecureZeroMemory(m_password.GetBuffer(n), static_cast<SIZE_T>(n));
        // The length is given as 0 because the buffer now holds only zeros.
        m_password.ReleaseBuffer(0);
    }
    m_password.Empty();
}

void CDlgLogon::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOGON_GROUP, m_group);
    DDX_Control(pDX, IDC_LOGON_USER_LABEL, m_userLabel);
    DDX_Control(pDX, IDC_LOGON_PASSWORD_LABEL, m_passwordLabel);
    DDX_Control(pDX, IDC_LOGON_USER, m_userEdit);
    DDX_Control(pDX, IDC_LOGON_PASSWORD, m_passwordEdit);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    // The text limits make the edits accept no more than these.
    DDX_Text(pDX, IDC_LOGON_USER, m_user);
    DDV_MaxChars(pDX, m_user, kUserLength);
    DDX_Text(pDX, IDC_LOGON_PASSWORD, m_password);
    DDV_MaxChars(pDX, m_password, kPasswordLength);
}

BOOL CDlgLogon::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);
    EnableSaveRestore("Positions", "DialogLogon-Position", false);

    // One pane with ID 0, a separator, which needs no string resource and takes the address text
    // below.
    static const UINT kPanes[] = {0};
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kPanes, 1))
    {
        // Ending the dialog during its initialization makes DoModal return IDCANCEL, so the caller
        // sees the same result as a cancel.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // A dialog does not lay out control bars by itself as a frame window does; without this call
    // the status bar would not be placed.
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);

    if (!m_connection.ResolveServer())
    {
        AppMessageBoxEx(m_hWnd, "Erro obtendo endereço do computador central do tramvo.", "Erro", MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CString text;
    text.Format(" Conectando em %s", m_connection.GetAddressText());
    m_statusBar.SetPaneText(0, text);
    return TRUE;
}

void CDlgLogon::OnDestroy()
{
    // The edit keeps the password in a buffer of its own, which it frees
    // without clearing: a text of the same length is written over it in
    // place first, then the edit is emptied.
    if (HWND edit = ::GetDlgItem(m_hWnd, IDC_LOGON_PASSWORD))
    {
        // A parent gets WM_DESTROY before its children are destroyed, so the edit still answers
        // here. A password of 8 characters is covered by 8 asterisks.
        const int length = ::GetWindowTextLengthA(edit);
        if (length > 0)
        {
            CString filler('*', length);
            ::SetWindowTextA(edit, filler);
        }
        ::SetWindowTextA(edit, "");
    }
    CExtNCW<CExtResizableDialog>::OnDestroy();
}
