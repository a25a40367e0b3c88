// CWinApp: the application object (one per program, a global of a class
// derived from CWinApp), its profile settings in the registry, message
// boxes, and the program's entry (AfxWinMain).
#pragma once

#include "framework/platform.h"
#include "framework/constants.h"
#include "framework/module.h"
#include "framework/string.h"
#include "framework/collections.h"
#include "framework/thread.h"

class CDocTemplate;
class CDC;
class CPrintDialog;

// What the program's command line asks for (CWinApp::ParseCommandLine). The
// shell prints a document with "/p file" and to a given printer with
// "/pt file printer driver port".
class CCommandLineInfo : public CObject
{
public:
    CCommandLineInfo();

    enum
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileNothing = -1
    } m_nShellCommand;

    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

    // One parameter of the command line, without its '/' or '-' when bFlag.
    virtual void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast);
};

// Most-recently-used file names, kept in the profile as
// <section>\<entry format % n> (n from 1).
class CRecentFileList
{
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 30);
    virtual ~CRecentFileList();
    CRecentFileList(const CRecentFileList&) = delete;
    CRecentFileList& operator=(const CRecentFileList&) = delete;

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex) { return m_arrNames[nIndex]; }

    // Puts a full path at the top (moving it up when already listed).
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The name to show: relative to lpszCurDir (nCurDir characters) when the
    // file is in that folder, else the full path shortened to the display
    // length with "..." (keeping at least the file name when bAtLeastName).
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    CString* m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
};

class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    // The constructor makes this object the application (AfxGetApp).
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Set by AfxWinInit.
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;

    // Owned strings (allocated with malloc; a program that replaces one
    // frees the old value and assigns a _strdup'ed copy).
    LPCTSTR m_pszAppName;     // title (message boxes); default: the AFX_IDS_APP_TITLE string or exe name
    LPCTSTR m_pszRegistryKey; // company key under HKCU\Software (SetRegistryKey)
    LPCTSTR m_pszExeName;     // exe name without extension
    LPCTSTR m_pszHelpFilePath;
    LPCTSTR m_pszProfileName; // application key under the company key (or INI file name)

    BOOL m_bHelpMode;
    CRecentFileList* m_pRecentFileList; // no recent-file list unless the program sets one

    // Resources
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;

    // Profile: HKCU\Software\<registry key>\<profile name>\<section>\<entry>
    // once SetRegistryKey was called, else the INI file m_pszProfileName.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    HKEY GetAppRegistryKey();                // caller closes; nullptr on failure
    HKEY GetSectionKey(LPCTSTR lpszSection); // caller closes; nullptr on failure
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // A nullptr entry deletes the section, a nullptr value deletes the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // *ppData is allocated with new[] (caller deletes it); FALSE when absent.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);

    // The printer: DEVMODE and DEVNAMES blocks of the printer the user chose
    // (nullptr until a printer is known). Owned: freed when replaced and
    // when the application object goes.
    HGLOBAL m_hDevMode;
    HGLOBAL m_hDevNames;
    // The command line ParseCommandLine read last (not owned), which the
    // direct-print command reads for the print-to printer.
    CCommandLineInfo* m_pCmdInfo;

    // The remembered printer, else the system's default printer (then
    // remembered), into pPrintDlg's hDevMode and hDevNames (the application's
    // own handles: the caller does not free them). FALSE without any printer.
    virtual BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    // A DC of that printer attached to dc (its previous DC deleted).
    virtual BOOL CreatePrinterDC(CDC& dc);
    // Runs pPD on the application's printer; on IDOK its choice becomes the
    // application's printer (the previous handles are freed once).
    INT_PTR DoPrintDialog(CPrintDialog* pPD);
    // ID_FILE_PRINT_SETUP: the print-setup dialog, keeping the choice.
    afx_msg void OnFilePrintSetup();
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);

    // Document templates: this layer registers none.
    POSITION GetFirstDocTemplatePosition() const { return nullptr; }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const
    {
        pos = nullptr;
        return nullptr;
    }

    // Overridables
    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    // Every AfxMessageBox comes here; caption m_pszAppName.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // 1 = begin, -1 = end, 0 = restore the wait cursor (counts nest).
    virtual void DoWaitCursor(int nCode);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    virtual void OnHelp();

protected:
    DECLARE_MESSAGE_MAP()
};

CWinApp* AFXAPI AfxGetApp();
LPCTSTR AFXAPI AfxGetAppName();

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// WSAStartup(1.1) once per process, WSACleanup at exit; FALSE on failure.
BOOL AFXAPI AfxSocketInit(WSADATA* lpwsaData = nullptr);

// OLE on the calling thread (OleInitialize: a single-threaded apartment),
// once per thread; FALSE when the platform refuses (a thread already in the
// multithreaded apartment, no memory). A thread that drag and drop should
// reach calls it before it registers its drop targets. It is uninitialised
// when the thread ends: by AfxWinTerm on the program's main thread, when a
// thread of AfxBeginThread returns, or earlier through AfxOleTerm.
BOOL AFXAPI AfxOleInit();
// Uninitialises what AfxOleInit initialised on the calling thread; nothing
// when it did not (OLE initialised by other code stays as it is).
void AFXAPI AfxOleTerm();
// AfxOleInit initialised OLE on the calling thread (and it was not ended
// since). COM that other code or the platform started on the thread does not
// count: drag and drop needs OLE.
BOOL AFXAPI AfxOleIsInitialized();

// Program start: fills in the application object, then InitApplication,
// InitInstance and Run. The framework library supplies WinMain (and main)
// calling AfxWinMain; a program with its own main does not get them.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxWinTerm();
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
