#include "client/app.h"

#include "auction/number_format.h"

#include "client/settings.h"
#include "client/frame.h"
#include "client/message_box.h"
#include "client/resource.h"
#include "hedit/hedit.h"
#include "hedit/hedit_format.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/toolkit_services.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/hyper_link_button.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/paint_manager.h"

#include <cstdio>
#include <cstring>
#include <vector>

CAuction theAuction;

const char kProductName[] = "Vantor Ruziva Vazirorezu";
const char kHomePage[] = "https://www.quillon.com.br/tramvo/";
const char kDownloadPage[] = "https://www.quillon.com.br/tramvo/download.asp";
const char kCommandProfile[] = "CmdMgrProfile";

namespace {

// "Fade" in the popup menus' list of animations ("(none)", "Random select",
// "Roll", "Slide", "Fade", ...).
const int kMenuAnimationFade = 4;

// Every text is drawn as the text it is. The client writes no mark-up of its
// own, and the names of rooms, tenders and participants and the messages
// come from the server: a room named "<html>..." must not choose how the
// caption, the MDI tabs or any other painter shows it.
int DrawEveryTextPlain(const char*, int)
{
    return TEXT_KIND_PLAIN;
}

// The About box: the program's name and legal notice from its resource, and
// a link to the operator's home page.
class CAboutDlg : public CExtNCW<CExtResizableDialog>
{
public:
    CAboutDlg() : CExtNCW<CExtResizableDialog>(IDD_ABOUTBOX) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
        DDX_Control(pDX, IDOK, m_wndOk);
        DDX_Control(pDX, IDC_ABOUT_LINK, m_wndLink);
    }
    BOOL OnInitDialog() override
    {
        const bool restored = EnableSaveRestore("Positions", "DialogAbout-Position", false);
        CExtNCW<CExtResizableDialog>::OnInitDialog();
        ShowSizeGripper(false);
        // Without a place the user left it at, over the window it was
        // opened from (its owner, the frame), not in the screen's middle.
        if (!restored)
            CenterWindow();
        m_wndLink.SetTooltipText("Visite nossa página");
        m_wndLink.m_strURL = kHomePage;
        m_wndLink.SetUnderlineOnHover(true);
        // OK, the default button, takes the first focus: Enter closes the
        // box rather than following the link.
        GotoDlgCtrl(&m_wndOk);
        return FALSE;
    }

private:
    CExtButton m_wndOk;
    CExtHyperLinkButton m_wndLink;
};

} // namespace

bool QueryFileVersion(HMODULE module, CFileVersion& version)
{
    char path[CAuction::PathLength + 1] = {};
    const DWORD length = ::GetModuleFileNameA(module, path, CAuction::PathLength);
    if (length == 0 || length >= CAuction::PathLength)
        return false;
    version.path = path;
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return false;
    std::vector<BYTE> block(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!::GetFileVersionInfoA(path, 0, size, block.data()) ||
        !::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &infoSize) || !info ||
        infoSize < sizeof(VS_FIXEDFILEINFO))
        return false;
    version.ms = info->dwFileVersionMS;
    version.ls = info->dwFileVersionLS;
    version.text.Format("%d.%d.%d.%d", HIWORD(version.ms), LOWORD(version.ms), HIWORD(version.ls), LOWORD(version.ls));
    return true;
}

CString FormatMainCaption(const CFileVersion& version)
{
    CString caption;
    caption.Format("%s - Versão %d.%d.%d.%d", kProductName, HIWORD(version.ms), LOWORD(version.ms), HIWORD(version.ls),
                   LOWORD(version.ls));
    return caption;
}

// ---------------------------------------------------------------------------
// Splash

BEGIN_MESSAGE_MAP(CSplash, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CSplash::CSplash(CWnd* pParent) : CDialog(IDD_SPLASH, pParent) {}

BOOL CSplash::Create()
{
    if (!CDialog::Create(IDD_SPLASH, m_pParentWnd))
        return FALSE;
    m_bDeleteWithWindow = true;
    return TRUE;
}

bool CSplash::QueryFileVersion()
{
    m_bHasVersion = ::QueryFileVersion(nullptr, m_version);
    if (GetSafeHwnd())
        SetDlgItemText(IDC_SPLASH_VERSION, m_version.text);
    return m_bHasVersion;
}

BOOL CSplash::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    return TRUE;
}

void CSplash::FadeOut()
{
    for (int n = 25500; n >= 0; n -= 255)
        ::SetLayeredWindowAttributes(m_hWnd, 0, BYTE(n / 100), LWA_ALPHA);
}

void CSplash::OnClose()
{
    FadeOut();
    DestroyWindow();
}

void CSplash::PostNcDestroy()
{
    if (m_bDeleteWithWindow)
        delete this;
}

// ---------------------------------------------------------------------------
// Application

BEGIN_MESSAGE_MAP(CApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, &CApp::OnAppAbout)
END_MESSAGE_MAP()

// The program's title names the application: it captions the framework's
// and the toolkit's message boxes (the executable's file name would).
CApp::CApp() : CWinApp(kProductName) {}

void CApp::SetupCommandProfile()
{
    g_CmdManager->SetupCommandProfile(kCommandProfile);
    // Every text the user meets is Portuguese: the toolkit's strings, menus
    // and dialog templates are looked up in Portuguese (Brazil) first and in
    // English, their default language, second.
    g_ResourceManager->AllowCustomLang(true);
    g_ResourceManager->SetLangIdDesired(MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN));
    InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));
    // What the toolkit's later libraries answer to the earlier ones: popup
    // menus and tips for frames, dialogs and controls, themed scroll bars
    // over the lists of the toolkit's controls.
    InstallToolkitServices();
    g_pfnDetectTextFormatKind = DrawEveryTextPlain;

    // The popup menus: shadows, every item shown at once (rarely used ones
    // highlighted), screen tips, the expansion animation, popups and tips
    // kept inside the monitor's work area, and "Fade" as the animation.
    CExtPopupMenuWnd::g_bMenuWithShadows = true;
    CExtPopupMenuWnd::g_bMenuExpanding = false;
    CExtPopupMenuWnd::g_bMenuHighlightRarely = true;
    CExtPopupMenuWnd::g_bMenuShowCoolTips = true;
    CExtPopupMenuWnd::g_bMenuExpandAnimation = true;
    CExtPopupMenuWnd::g_bUseDesktopWorkArea = true;
    CExtPopupMenuWnd::g_nDefAnimationType = kMenuAnimationFade;
}

void CApp::SetupAmountEdits()
{
    RegisterHEditClasses();
    // The separators of the program's own format, read off a number it
    // formats ("1.000,5"): an amount typed in the bid dialog, its best bid
    // and the lists then read alike (with other regional settings the
    // edits showed "1,000.5" beside the lists' "1.000,5").
    const CString sample = FormatDecimal(1000.5, 1);
    if (sample.GetLength() == 7)
    {
        HEditLocale& locale = HEditGetLocale();
        locale.thousandSep = sample[1];
        locale.decimalSep = sample[5];
    }
}

void CApp::SetupRegistry()
{
    SetRegistryKey("Quillon\\TramvoEletronico");
    free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = _strdup("tramvo");
}

bool CApp::InitOle()
{
    if (AfxOleInit())
        return true;
    CString text;
    text.LoadString(IDS_OLE_INIT_FAILED);
    AppMessageBox(text, kProductName, MB_OK);
    return false;
}

namespace {
CApp::SplashPause& SplashPauseFunction()
{
    static CApp::SplashPause pause;
    return pause;
}
} // namespace

void CApp::SetSplashPause(SplashPause pause)
{
    SplashPauseFunction() = std::move(pause);
}

void CApp::CloseSplashAfterOneSecond(CSplash* splash)
{
    const DWORD oneSecond = 1000;
    if (SplashPauseFunction())
        SplashPauseFunction()(oneSecond);
    else
        ::Sleep(oneSecond);
    if (splash != nullptr && splash->GetSafeHwnd() != nullptr)
        splash->SendMessage(WM_CLOSE);
}

CSplash* CApp::ShowSplash(CWnd* pFrame)
{
    CSplash* splash = new CSplash(pFrame);
    if (!splash->Create())
    {
        delete splash;
        return nullptr;
    }
    splash->CenterWindow(CWnd::GetDesktopWindow());
    splash->ShowWindow(SW_SHOW);
    splash->UpdateWindow();
    if (splash->QueryFileVersion())
        theAuction.SetVersion(splash->GetVersion().ls, splash->GetVersion().ms);
    theAuction.SetProgramPath(splash->GetVersion().path);
    return splash;
}

BOOL CApp::InitInstance()
{
    // Messages of the session core go through the client's message box.
    SetClientSeam(&GetFrameSeam());

    // The splash comes first: it is a plain dialog that needs none of the
    // toolkit (it has no owner either way: the frame has no window yet).
    // The theme, the toolkit's services, the editor classes, the registry
    // key and OLE are set up while it shows.
    CSplash* splash = ShowSplash(nullptr);

    SetupCommandProfile();
    SetupAmountEdits();
    SetupRegistry();

    // OLE before the frame, whose windows register as drop targets.
    if (!InitOle())
    {
        if (splash)
            splash->DestroyWindow();
        return FALSE;
    }

    CFrame* frame = new CFrame;
    m_pMainWnd = frame;

    CFileVersion version;
    if (splash)
        version = splash->GetVersion();

    if (!AfxSocketInit())
    {
        CString text;
        text.LoadString(IDS_WINSOCK_INIT_FAILED);
        AppMessageBox(text, kProductName, MB_OK);
        if (splash)
            splash->DestroyWindow();
        return FALSE;
    }

    // The settings are read once, here, and handed to the session whole.
    CSessionSettings settings = FallbackSessionSettings();
    LoadClientSettings(settings);
    theAuction.SetSettings(settings);
    SecureZeroMemory(settings.cipherKey, sizeof(settings.cipherKey));
    theAuction.SetDownloadPage(kDownloadPage);
    EnsureSettingsKey();

    if (!frame->LoadClientFrame())
    {
        m_pMainWnd = nullptr; // a frame that failed to create has deleted itself
        if (splash)
            splash->DestroyWindow();
        return FALSE;
    }
    m_hMDIMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_LOTSCHILD));
    m_hMDIAccel = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_LOTSCHILD));
    frame->CreateListsWindow(m_hMDIMenu, m_hMDIAccel);

    CloseSplashAfterOneSecond(splash);

    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    frame->SetWindowText(FormatMainCaption(version));
    frame->SendMessage(WM_COMMAND, ID_CONNECT);
    return TRUE;
}

int CApp::ExitInstance()
{
    if (m_hMDIMenu)
    {
        ::DestroyMenu(m_hMDIMenu);
        m_hMDIMenu = nullptr;
    }
    if (m_hMDIAccel)
    {
        ::DestroyAcceleratorTable(m_hMDIAccel);
        m_hMDIAccel = nullptr;
    }
    theAuction.GetConnection().Close();
    SetClientSeam(nullptr);
    return CWinApp::ExitInstance();
}

int CApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    return AppMessageBox(lpszPrompt, m_pszAppName, nType);
}

void CApp::OnAppAbout()
{
    CAboutDlg dialog;
    dialog.DoModal();
}
