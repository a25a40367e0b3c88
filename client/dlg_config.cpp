/*
 * Copies the stored settings into two members, shows them in the edits and, on OK, lays them over
 * the session's own settings. DoModal has to load before it calls the base class, because the
 * exchange at initialization shows whatever the members hold by then. Cancel leaves the session
 * unchanged.
 */
#include "client/dlg_config.h"

#include "auction/auction.h"
#include "client/resource.h"

CDlgConfig::CDlgConfig(CAuction& session, CWnd* pParent)
    : CExtNCW<CExtResizableDialog>(IDD_CONFIG, pParent), m_session(session)
{}

bool CDlgConfig::LoadSettings()
{
    CSessionSettings settings;
    if (!LoadClientSettings(settings))
        return false;
    m_nMaxMessages = settings.historyMaximum;
    m_strServerName = settings.serverName;
    return true;
}

INT_PTR CDlgConfig::DoModal()
{
    if (!LoadSettings())
        return IDCANCEL;
    return CExtNCW<CExtResizableDialog>::DoModal();
}

void CDlgConfig::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONFIG_MAX_MESSAGES, m_wndMaxMessages);
    DDX_Control(pDX, IDC_CONFIG_SERVER_NAME, m_wndServerName);
    DDX_Control(pDX, IDOK, m_wndOk);
    DDX_Control(pDX, IDCANCEL, m_wndCancel);
    DDX_Text(pDX, IDC_CONFIG_MAX_MESSAGES, m_nMaxMessages);
    DDV_MinMaxInt(pDX, m_nMaxMessages, kMinMaxMessages, kMaxMaxMessages);
    DDX_Text(pDX, IDC_CONFIG_SERVER_NAME, m_strServerName);
}

BOOL CDlgConfig::OnInitDialog()
{
    EnableSaveRestore("Positions", "DialogConfig-Position", false);
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);
    return TRUE;
}

void CDlgConfig::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Starts from the session's current settings, so that the fields this dialog does not edit
    // keep their values.
    CSessionSettings settings = m_session.GetSettings();
    settings.historyMaximum = ClampMaxMessages(m_nMaxMessages);
    settings.serverName = m_strServerName;
    // The new values take effect at once, stored or not.
    m_session.SetSettings(settings);
    SaveClientSettings(m_session.GetSettings());
    // This local copy holds the cipher key too. SecureZeroMemory is used because a plain memset
    // before the end of the scope could be optimized away.
    SecureZeroMemory(settings.cipherKey, sizeof(settings.cipherKey));
    EndDialog(IDOK);
}
