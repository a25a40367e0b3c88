// CWinApp: application object, profile, message boxes, program start.
#include "framework/app.h"

#include "framework/framework_ids.h"

#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

namespace {

LPTSTR DupString(LPCTSTR s)
{
    return s != nullptr ? _strdup(s) : nullptr;
}

void FreeString(LPCTSTR& s)
{
    std::free(const_cast<LPTSTR>(s));
    s = nullptr;
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(nullptr), m_hPrevInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(DupString(lpszAppName)), m_pszRegistryKey(nullptr), m_pszExeName(nullptr),
      m_pszHelpFilePath(nullptr), m_pszProfileName(nullptr), m_bHelpMode(FALSE), m_pRecentFileList(nullptr),
      m_hDevMode(nullptr), m_hDevNames(nullptr), m_pCmdInfo(nullptr)
{
    m_bAutoDelete = FALSE; // a global object
    AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
    pModuleState->m_pCurrentWinApp = this;
    if (m_pszAppName != nullptr)
        pModuleState->m_lpszCurrentAppName = m_pszAppName;
    m_hThread = nullptr;
    m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp()
{
    AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
    if (pModuleState->m_pCurrentWinApp == this)
    {
        pModuleState->m_pCurrentWinApp = nullptr;
        pModuleState->m_lpszCurrentAppName = nullptr;
    }
    FreeString(m_pszAppName);
    FreeString(m_pszRegistryKey);
    FreeString(m_pszExeName);
    FreeString(m_pszHelpFilePath);
    FreeString(m_pszProfileName);
    if (m_hDevMode != nullptr)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames != nullptr)
        ::GlobalFree(m_hDevNames);
}

CWinApp* AFXAPI AfxGetApp()
{
    return AfxGetModuleState()->m_pCurrentWinApp;
}

LPCTSTR AFXAPI AfxGetAppName()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pszAppName != nullptr)
        return pApp->m_pszAppName;
    LPCTSTR psz = AfxGetModuleState()->m_lpszCurrentAppName;
    return psz != nullptr ? psz : "";
}

// ---------------------------------------------------------------------------
// Resources

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIcon(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return LoadIcon(MAKEINTRESOURCE(nIDResource));
}
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const
{
    return ::LoadIcon(nullptr, lpszIconName);
}
HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursor(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return LoadCursor(MAKEINTRESOURCE(nIDResource));
}
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    return ::LoadCursor(nullptr, lpszCursorName);
}

// ---------------------------------------------------------------------------
// Profile

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    FreeString(m_pszRegistryKey);
    m_pszRegistryKey = DupString(lpszRegistryKey);
    // The application's key is named after the application.
    FreeString(m_pszProfileName);
    m_pszProfileName = DupString(m_pszAppName != nullptr ? m_pszAppName : AfxGetAppName());
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    char sz[256];
    AfxLoadString(nIDRegistryKey, sz, sizeof sz);
    SetRegistryKey(sz);
}

HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
        return nullptr;
    HKEY hSoftKey = nullptr;
    HKEY hCompanyKey = nullptr;
    HKEY hAppKey = nullptr;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS)
    {
        DWORD dw;
        if (::RegCreateKeyEx(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                             nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS)
        {
            ::RegCreateKeyEx(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                             nullptr, &hAppKey, &dw);
        }
    }
    if (hSoftKey != nullptr)
        ::RegCloseKey(hSoftKey);
    if (hCompanyKey != nullptr)
        ::RegCloseKey(hCompanyKey);
    return hAppKey;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    if (lpszSection == nullptr)
        return nullptr;
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr)
        return nullptr;
    HKEY hSectionKey = nullptr;
    DWORD dw;
    ::RegCreateKeyEx(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                     &hSectionKey, &dw);
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

namespace {

// The INI file used when no registry key was set: next to the program.
CString IniPath(LPCTSTR pszProfileName)
{
    CString path = pszProfileName != nullptr ? pszProfileName : "";
    if (path.IsEmpty())
        path = "app.ini";
    return path;
}

} // namespace

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (lpszSection == nullptr || lpszEntry == nullptr)
        return static_cast<UINT>(nDefault);
    if (m_pszRegistryKey != nullptr)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return static_cast<UINT>(nDefault);
        DWORD dwValue = 0;
        DWORD dwType = 0;
        DWORD dwCount = sizeof(DWORD);
        LONG lResult =
            ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &dwCount);
        ::RegCloseKey(hSecKey);
        if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD))
            return static_cast<UINT>(dwValue);
        return static_cast<UINT>(nDefault);
    }
    return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, IniPath(m_pszProfileName));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (lpszSection == nullptr || lpszEntry == nullptr)
        return FALSE;
    if (m_pszRegistryKey != nullptr)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        DWORD dwValue = static_cast<DWORD>(nValue);
        LONG lResult =
            ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue);
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    char sz[16];
    wsprintfA(sz, "%d", nValue);
    return ::WritePrivateProfileString(lpszSection, lpszEntry, sz, IniPath(m_pszProfileName));
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    CString strDefault = lpszDefault != nullptr ? lpszDefault : "";
    if (lpszSection == nullptr || lpszEntry == nullptr)
        return strDefault;
    if (m_pszRegistryKey != nullptr)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return strDefault;
        CString strValue;
        DWORD dwType = 0;
        DWORD dwCount = 0;
        LONG lResult = ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
        if (lResult == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ))
        {
            // The stored size counts the terminator, when there is one.
            LPTSTR p = strValue.GetBuffer(static_cast<int>(dwCount));
            lResult = ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(p), &dwCount);
            p[dwCount] = '\0';
            strValue.ReleaseBuffer();
        }
        ::RegCloseKey(hSecKey);
        if (lResult == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ))
            return strValue;
        return strDefault;
    }
    char sz[4096];
    ::GetPrivateProfileString(lpszSection, lpszEntry, strDefault, sz, sizeof sz, IniPath(m_pszProfileName));
    return CString(sz);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (lpszSection == nullptr)
        return FALSE;
    if (m_pszRegistryKey != nullptr)
    {
        if (lpszEntry == nullptr)
        {
            // Remove the whole section.
            HKEY hAppKey = GetAppRegistryKey();
            if (hAppKey == nullptr)
                return FALSE;
            LONG lResult = ::RegDeleteTreeA(hAppKey, lpszSection);
            ::RegCloseKey(hAppKey);
            return lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND;
        }
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        LONG lResult;
        if (lpszValue == nullptr)
        {
            lResult = ::RegDeleteValue(hSecKey, lpszEntry);
            if (lResult == ERROR_FILE_NOT_FOUND)
                lResult = ERROR_SUCCESS;
        }
        else
        {
            lResult = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                      static_cast<DWORD>(std::strlen(lpszValue) + 1));
        }
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, IniPath(m_pszProfileName));
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    if (ppData == nullptr || pBytes == nullptr)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    if (lpszSection == nullptr || lpszEntry == nullptr)
        return FALSE;
    if (m_pszRegistryKey != nullptr)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        DWORD dwType = 0;
        DWORD dwCount = 0;
        LONG lResult = ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
        if (lResult == ERROR_SUCCESS && dwType == REG_BINARY)
        {
            *ppData = new BYTE[dwCount != 0 ? dwCount : 1];
            lResult = ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, *ppData, &dwCount);
        }
        ::RegCloseKey(hSecKey);
        if (lResult == ERROR_SUCCESS && dwType == REG_BINARY && *ppData != nullptr)
        {
            *pBytes = dwCount;
            return TRUE;
        }
        delete[] * ppData;
        *ppData = nullptr;
        return FALSE;
    }
    // INI files keep binary values as hexadecimal text.
    CString str = GetProfileString(lpszSection, lpszEntry, nullptr);
    int nLen = str.GetLength();
    if (nLen == 0 || (nLen % 2) != 0)
        return FALSE;
    UINT nBytes = static_cast<UINT>(nLen / 2);
    LPBYTE p = new BYTE[nBytes];
    LPCTSTR psz = str;
    for (UINT i = 0; i < nBytes; i++)
    {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            return -1;
        };
        int hi = hex(psz[2 * i]);
        int lo = hex(psz[2 * i + 1]);
        if (hi < 0 || lo < 0)
        {
            delete[] p;
            return FALSE;
        }
        p[i] = static_cast<BYTE>(hi * 16 + lo);
    }
    *ppData = p;
    *pBytes = nBytes;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    if (lpszSection == nullptr || lpszEntry == nullptr)
        return FALSE;
    if (m_pszRegistryKey != nullptr)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        LONG lResult = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    CString str;
    LPTSTR p = str.GetBuffer(static_cast<int>(nBytes * 2));
    static const char digits[] = "0123456789ABCDEF";
    for (UINT i = 0; i < nBytes; i++)
    {
        p[2 * i] = digits[pData[i] >> 4];
        p[2 * i + 1] = digits[pData[i] & 0x0F];
    }
    str.ReleaseBuffer(static_cast<int>(nBytes * 2));
    return WriteProfileString(lpszSection, lpszEntry, str);
}

// ---------------------------------------------------------------------------
// Overridables

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return static_cast<int>(AfxGetThreadState()->m_msgCur.wParam);
}

int CWinApp::Run()
{
    if (m_pMainWnd == nullptr)
        ::PostQuitMessage(0); // nothing to run for
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    (void)nIDPrompt;
    // Owner: the active window of this thread, else the main window when it
    // lives on this thread (a box raised on a worker thread has no owner).
    HWND hWndOwner = ::GetActiveWindow();
    if (hWndOwner == nullptr)
    {
        HWND hWndMain = AfxGetMainWnd()->GetSafeHwnd();
        if (hWndMain != nullptr && ::GetWindowThreadProcessId(hWndMain, nullptr) == ::GetCurrentThreadId())
            hWndOwner = hWndMain;
    }
    if (hWndOwner != nullptr)
    {
        HWND hT;
        while ((hT = AfxGetParentOwner(hWndOwner)) != nullptr)
            hWndOwner = hT;
        if (!::IsWindowEnabled(hWndOwner))
            hWndOwner = ::GetLastActivePopup(hWndOwner);
    }
    if ((nType & MB_ICONMASK) == 0)
    {
        switch (nType & MB_TYPEMASK)
        {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        case MB_ABORTRETRYIGNORE:
        case MB_RETRYCANCEL:
            break;
        }
    }
    return ::MessageBox(hWndOwner, lpszPrompt, m_pszAppName != nullptr ? m_pszAppName : "", nType);
}

void CWinApp::DoWaitCursor(int nCode)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (nCode > 0)
    {
        if (pState->m_nWaitCursorCount++ == 0)
            pState->m_hcurWaitCursorRestore = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        else
            ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    }
    else if (nCode < 0)
    {
        if (pState->m_nWaitCursorCount > 0 && --pState->m_nWaitCursorCount == 0)
            ::SetCursor(pState->m_hcurWaitCursorRestore);
    }
    else if (pState->m_nWaitCursorCount > 0)
    {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    }
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (m_pszHelpFilePath == nullptr)
        return;
    ::WinHelpA(AfxGetMainWnd()->GetSafeHwnd(), m_pszHelpFilePath, nCmd, dwData);
}

void CWinApp::OnHelp()
{
    WinHelp(0, HELP_CONTENTS);
}

// ---------------------------------------------------------------------------
// Message boxes

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBox(::GetActiveWindow(), lpszText, AfxGetAppName(), nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString string;
    string.LoadString(nIDPrompt);
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    return AfxMessageBox(string, nType, nIDHelp);
}

// ---------------------------------------------------------------------------
// Sockets

namespace {
LONG g_socketInit = 0; // 0 not tried, 1 ready, 2 failed
WSADATA g_wsaData;

void SocketCleanup()
{
    ::WSACleanup();
}
} // namespace

BOOL AFXAPI AfxSocketInit(WSADATA* lpwsaData)
{
    static SRWLOCK lock = SRWLOCK_INIT;
    ::AcquireSRWLockExclusive(&lock);
    if (g_socketInit == 0)
    {
        if (::WSAStartup(MAKEWORD(1, 1), &g_wsaData) == 0)
        {
            g_socketInit = 1;
            std::atexit(SocketCleanup);
        }
        else
        {
            g_socketInit = 2;
        }
    }
    BOOL bOK = g_socketInit == 1;
    ::ReleaseSRWLockExclusive(&lock);
    if (bOK && lpwsaData != nullptr)
        *lpwsaData = g_wsaData;
    return bOK;
}

// ---------------------------------------------------------------------------
// OLE

namespace {
// AfxOleInit initialised OLE on this thread.
thread_local bool t_bOleInitialized = false;
} // namespace

BOOL AFXAPI AfxOleInit()
{
    if (t_bOleInitialized)
        return TRUE;
    // S_FALSE: already initialised on the thread; the call still counts and
    // is balanced at the end like the first.
    if (FAILED(::OleInitialize(nullptr)))
        return FALSE;
    t_bOleInitialized = true;
    return TRUE;
}

BOOL AFXAPI AfxOleIsInitialized()
{
    return t_bOleInitialized ? TRUE : FALSE;
}

void AFXAPI AfxOleTerm()
{
    if (!t_bOleInitialized)
        return;
    t_bOleInitialized = false;
    ::OleUninitialize();
}

// ---------------------------------------------------------------------------
// Program start

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    AFX_MODULE_STATE* pModuleState = AfxGetModuleState();
    if (hInstance != nullptr)
    {
        pModuleState->m_hCurrentInstanceHandle = hInstance;
        if (pModuleState->m_hCurrentResourceHandle == nullptr)
            pModuleState->m_hCurrentResourceHandle = hInstance;
    }

    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
    {
        pApp->m_hInstance = hInstance;
        pApp->m_hPrevInstance = hPrevInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;

        char szPath[MAX_PATH];
        DWORD n = ::GetModuleFileName(hInstance, szPath, MAX_PATH);
        if (n > 0 && n < MAX_PATH)
        {
            char* pszName = szPath;
            for (char* p = szPath; *p != '\0';
                 p = reinterpret_cast<char*>(_mbsinc(reinterpret_cast<unsigned char*>(p))))
                if (*p == '\\' || *p == '/')
                    pszName = p + 1;
            char szExe[MAX_PATH];
            lstrcpynA(szExe, pszName, MAX_PATH);
            if (char* pDot = std::strrchr(szExe, '.'))
                *pDot = '\0';
            if (pApp->m_pszExeName == nullptr)
                pApp->m_pszExeName = _strdup(szExe);
            if (pApp->m_pszHelpFilePath == nullptr)
            {
                // The program's path with ".HLP" for the file name's extension
                // (a path near MAX_PATH with a short extension grows past it).
                std::string strHelp(szPath, static_cast<size_t>(pszName - szPath));
                const char* pszDot = std::strrchr(pszName, '.');
                strHelp.append(pszName,
                               pszDot != nullptr ? static_cast<size_t>(pszDot - pszName) : std::strlen(pszName));
                strHelp += ".HLP";
                pApp->m_pszHelpFilePath = _strdup(strHelp.c_str());
            }
        }
        if (pApp->m_pszAppName == nullptr)
        {
            char szTitle[256];
            if (AfxLoadString(AFX_IDS_APP_TITLE, szTitle, sizeof szTitle) != 0)
                pApp->m_pszAppName = _strdup(szTitle);
            else if (pApp->m_pszExeName != nullptr)
                pApp->m_pszAppName = _strdup(pApp->m_pszExeName);
        }
        pModuleState->m_lpszCurrentAppName = pApp->m_pszAppName;
        if (pApp->m_pszProfileName == nullptr && pApp->m_pszExeName != nullptr)
        {
            char szIni[MAX_PATH + 8];
            wsprintfA(szIni, "%s.INI", pApp->m_pszExeName);
            pApp->m_pszProfileName = _strdup(szIni);
        }
        pApp->m_hThread = ::GetCurrentThread();
        pApp->m_nThreadID = ::GetCurrentThreadId();
        AfxGetThreadState()->m_pCurrentWinThread = pApp;
    }
    return TRUE;
}

void AFXAPI AfxWinTerm()
{
    AfxTermThreadHandleMaps();
    AfxOleTerm();
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    int nReturnCode = -1;
    try
    {
        CWinThread* pThread = AfxGetThread();
        CWinApp* pApp = AfxGetApp();
        if (pThread == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow))
            return -1;
        if (pApp != nullptr && !pApp->InitApplication())
        {
            AfxWinTerm();
            return -1;
        }
        if (!pThread->InitInstance())
        {
            if (pThread->m_pMainWnd != nullptr && pThread->m_pMainWnd->m_hWnd != nullptr)
                pThread->m_pMainWnd->DestroyWindow();
            nReturnCode = pThread->ExitInstance();
        }
        else
        {
            nReturnCode = pThread->Run();
        }
    }
    catch (CException* e)
    {
        e->Delete();
        nReturnCode = -1;
    }
    catch (...)
    {
        nReturnCode = -1;
    }
    AfxWinTerm();
    return nReturnCode;
}

// ---------------------------------------------------------------------------
// CRecentFileList

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_nSize(nSize > 0 ? nSize : 1), m_arrNames(new CString[nSize > 0 ? nSize : 1]),
      m_strSectionName(lpszSection != nullptr ? lpszSection : ""),
      m_strEntryFormat(lpszEntryFormat != nullptr ? lpszEntryFormat : "File%d"), m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen)
{}

CRecentFileList::~CRecentFileList()
{
    delete[] m_arrNames;
}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    if (lpszPathName == nullptr || *lpszPathName == '\0')
        return;
    // Where it already is (or the last slot), then shift down to make room.
    int iMRU = 0;
    for (; iMRU < m_nSize - 1; iMRU++)
    {
        if (m_arrNames[iMRU].CompareNoCase(lpszPathName) == 0)
            break;
    }
    for (; iMRU > 0; iMRU--)
        m_arrNames[iMRU] = m_arrNames[iMRU - 1];
    m_arrNames[0] = lpszPathName;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    for (int i = nIndex; i < m_nSize - 1; i++)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
{
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty())
        return FALSE;
    const CString& strPath = m_arrNames[nIndex];
    LPCTSTR pszPath = strPath;
    int nLen = strPath.GetLength();

    // The file's folder ends at its last separator (double-byte aware).
    const char* pszName = pszPath;
    for (const char* p = pszPath; *p != '\0';
         p = reinterpret_cast<const char*>(_mbsinc(reinterpret_cast<const unsigned char*>(p))))
        if (*p == '\\' || *p == '/' || *p == ':')
            pszName = p + 1;
    int nDirLen = static_cast<int>(pszName - pszPath);

    if (lpszCurDir != nullptr && nCurDir > 0 && nCurDir < MAX_PATH)
    {
        // Compare the folder without its trailing separator.
        int nDir = nDirLen > 0 && (pszPath[nDirLen - 1] == '\\' || pszPath[nDirLen - 1] == '/') ? nDirLen - 1 : nDirLen;
        int nCur = nCurDir;
        if (nCur > 0 && (lpszCurDir[nCur - 1] == '\\' || lpszCurDir[nCur - 1] == '/'))
            nCur--;
        if (nDir == nCur &&
            _mbsnbicmp(reinterpret_cast<const unsigned char*>(pszPath),
                       reinterpret_cast<const unsigned char*>(lpszCurDir), static_cast<size_t>(nCur)) == 0)
        {
            strName = pszName;
            return TRUE;
        }
    }

    int nMax = m_nMaxDisplayLength > 0 ? m_nMaxDisplayLength : MAX_PATH;
    if (nLen <= nMax)
    {
        strName = strPath;
        return TRUE;
    }
    // Too long: "<root>\...\<name>", or the name alone.
    CString strFileName = pszName;
    int nNameLen = strFileName.GetLength();
    const char* pszRootEnd = pszPath;
    for (int nSep = 0; *pszRootEnd != '\0'; ++pszRootEnd)
    {
        if ((*pszRootEnd == '\\' || *pszRootEnd == '/') && ++nSep == (pszPath[0] == '\\' && pszPath[1] == '\\' ? 4 : 1))
        {
            ++pszRootEnd;
            break;
        }
    }
    int nRootLen = static_cast<int>(pszRootEnd - pszPath);
    if (nRootLen + 4 + nNameLen <= nMax && nRootLen < nDirLen)
    {
        strName = CString(pszPath).Left(nRootLen) + "...\\" + strFileName;
    }
    else
    {
        strName = bAtLeastName || nNameLen <= nMax ? strFileName : CString();
    }
    return TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    for (int i = 0; i < m_nSize; i++)
    {
        char szEntry[64];
        _snprintf(szEntry, sizeof szEntry, m_strEntryFormat, i + 1);
        szEntry[sizeof szEntry - 1] = '\0';
        m_arrNames[i] = pApp->GetProfileString(m_strSectionName, szEntry, "");
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; i++)
    {
        if (m_arrNames[i].IsEmpty())
            continue;
        char szEntry[64];
        _snprintf(szEntry, sizeof szEntry, m_strEntryFormat, i + 1);
        szEntry[sizeof szEntry - 1] = '\0';
        pApp->WriteProfileString(m_strSectionName, szEntry, m_arrNames[i]);
    }
}
