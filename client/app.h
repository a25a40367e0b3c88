// The application object of the client and the process-wide session object.
// CApp brings the client up in a fixed order (splash, toolkit profile and
// theme, formatted-edit classes, registry key, OLE, main frame, sockets,
// settings, frame window, lots child, caption with the file version) and
// ends by sending the frame the Connect command.
#pragma once

#include "framework/framework.h"
#include "auction/auction.h"

#include <functional>

// The one session object of the program.
extern CAuction theAuction;

// The product's name, shown in the caption before the version.
extern const char kProductName[];
// Pages of the operator's web site.
extern const char kHomePage[];
extern const char kDownloadPage[];
// The toolkit command profile of the main frame, "CmdMgrProfile": set up
// before any window exists (CApp::SetupCommandProfile), then bound to the
// frame with the main menu's commands.
extern const char kCommandProfile[];

// The program's file version from its version block: the two 32-bit words
// (major:minor, build:revision) and "%d.%d.%d.%d". False (all zero) without
// a version block; path receives the module's file name either way.
struct CFileVersion
{
    DWORD ms = 0;
    DWORD ls = 0;
    CString text = "0.0.0.0";
    CString path;
};
bool QueryFileVersion(HMODULE module, CFileVersion& version);

// The caption "Vantor Ruziva Vazirorezu - Versão %d.%d.%d.%d".
CString FormatMainCaption(const CFileVersion& version);

// The splash window shown while the client starts: a plain dialog with the
// product's picture and the version, made layered so that it can fade out on
// WM_CLOSE. Its parent is the main frame's object (whose window does not
// exist yet when the splash opens).
class CSplash : public CDialog
{
public:
    explicit CSplash(CWnd* pParent = nullptr);
    // Creates the modeless window from resource 130 over the parent given
    // at construction; from then on the object goes with its window. On
    // failure the object stays the caller's.
    BOOL Create();
    BOOL OnInitDialog() override;
    CWnd* GetParentObject() const { return m_pParentWnd; }
    const CFileVersion& GetVersion() const { return m_version; }
    bool HasVersion() const { return m_bHasVersion; }
    bool QueryFileVersion();

protected:
    afx_msg void OnClose();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void FadeOut();
    CFileVersion m_version;
    bool m_bHasVersion = false;
    bool m_bDeleteWithWindow = false;
};

class CApp : public CWinApp
{
public:
    CApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Framework messages (validation prompts, reported exceptions) go
    // through the client's message box too.
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    // The lots child's shared menu and accelerators (resource 129).
    HMENU GetChildMenu() const { return m_hMDIMenu; }
    HACCEL GetChildAccel() const { return m_hMDIAccel; }

    // Toolkit set-up before any window exists: the command profile
    // "CmdMgrProfile", the theme and the popup menus' process-wide switches.
    static void SetupCommandProfile();
    // The formatted edits' classes, which show and read amounts in the
    // program's number format (the one of every list and field: "1.234,56"),
    // whatever the user's regional settings say.
    static void SetupAmountEdits();
    // The registry key and profile name of the framework's settings.
    void SetupRegistry();
    // OLE on the calling (user-interface) thread, before the frame is
    // created: the frame's docking, tab and customization windows register
    // as drop targets when they are made, which needs it. The framework ends
    // it at exit. On failure the client's message box says so
    // (IDS_OLE_INIT_FAILED) and false comes back: the start-up ends.
    static bool InitOle();

    // Creates and shows the splash over the frame object (its parent) and
    // hands the program's version to the session. Null when it could not be
    // created.
    static CSplash* ShowSplash(CWnd* pFrame);
    // Keeps the splash up for one more second, then closes it (it fades
    // out). The pause is the platform's Sleep unless a test replaced it
    // (null restores it).
    static void CloseSplashAfterOneSecond(CSplash* splash);
    using SplashPause = std::function<void(DWORD milliseconds)>;
    static void SetSplashPause(SplashPause pause);

protected:
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    HMENU m_hMDIMenu = nullptr;
    HACCEL m_hMDIAccel = nullptr;
};
