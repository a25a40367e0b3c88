// Benchmark of the client's start-up, as a user starts it:
//   client_startup_bench.exe [rounds [client program]]
// Starts a bare Win32 program (bare_window.exe, beside this one) and the
// client (client\leilao.exe of the same build, or the program given, such
// as a variant of it linked differently) as new processes, in turn, and
// watches their top-level windows: for the bare program, the time from the
// start of the process to its first visible window; for the client, to
// its first visible window (the splash) and to the logon dialog
// ("Identificação do Usuário"), which the client opens by itself once its
// frame is up. Each process is ended as soon as it was measured. Prints the
// best of the rounds (default 3, interleaved) and the ratios to the bare
// window measured in the same run, with the targets beside them: the splash
// within 1.5 times the bare window, the logon dialog within the splash plus
// 1.2 s (one second of it is the splash's own pause).
// The logon dialog resolves the server's name before it shows: for the run,
// the client's "ServerName" setting names this machine (127.0.0.1), so that
// no name lookup on the network is timed. The dialog's saved placement is
// taken away for the run, as on a first start: with one, the dialog shows
// while it sets itself up, without one once the program's queue is empty,
// which is what the start-up is measured by. Both are put back as they were
// afterwards, and a settings key the run created is removed again.
#include "bench/bench_clock.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using bench_clock::Now;

// The folder of this program, with its final backslash.
std::string OwnFolder()
{
    char szPath[MAX_PATH] = {};
    const DWORD nLength = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string strPath(szPath, nLength);
    const size_t nSlash = strPath.find_last_of("\\/");
    return nSlash == std::string::npos ? std::string() : strPath.substr(0, nSlash + 1);
}

// A visible top-level window of the process, and the first whose caption
// starts with the prefix (when one is given).
struct WindowSearch
{
    DWORD dwProcessId;
    const char* pszCaptionPrefix;
    bool bAnyVisible;
    bool bCaptionFound;
};

BOOL CALLBACK FindProcessWindow(HWND hWnd, LPARAM lParam)
{
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (dwProcessId != search.dwProcessId || !::IsWindowVisible(hWnd))
        return TRUE;
    search.bAnyVisible = true;
    if (search.pszCaptionPrefix != nullptr)
    {
        char szCaption[128] = {};
        ::GetWindowTextA(hWnd, szCaption, sizeof szCaption);
        if (std::strncmp(szCaption, search.pszCaptionPrefix, std::strlen(search.pszCaptionPrefix)) == 0)
            search.bCaptionFound = true;
    }
    return TRUE;
}

struct Launch
{
    double dFirstWindow = -1; // seconds from the start of the process
    double dCaptionWindow = -1;
};

// Starts the program and waits (at most nTimeoutSeconds) for its first
// visible window and, with a caption prefix, for a visible window of that
// caption; then ends the process.
bool Measure(const std::string& strProgram, const char* pszCaptionPrefix, double dTimeoutSeconds, Launch& launch)
{
    std::string strCommand = "\"" + strProgram + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const double dStart = Now();
    if (!::CreateProcessA(strProgram.c_str(), &strCommand[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    {
        std::printf("cannot start %s (error %lu)\n", strProgram.c_str(), ::GetLastError());
        return false;
    }
    bool bDone = false;
    while (!bDone)
    {
        WindowSearch search = {pi.dwProcessId, pszCaptionPrefix, false, false};
        ::EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
        const double dElapsed = Now() - dStart;
        if (search.bAnyVisible && launch.dFirstWindow < 0)
            launch.dFirstWindow = dElapsed;
        if (search.bCaptionFound && launch.dCaptionWindow < 0)
            launch.dCaptionWindow = dElapsed;
        bDone = launch.dFirstWindow >= 0 && (pszCaptionPrefix == nullptr || launch.dCaptionWindow >= 0);
        if (!bDone && (dElapsed > dTimeoutSeconds || ::WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0))
            break;
    }
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    if (!bDone)
        std::printf("%s showed no %s in %.0f s\n", strProgram.c_str(),
                    launch.dFirstWindow < 0 ? "window" : "logon dialog", dTimeoutSeconds);
    return bDone;
}

// A string value of the current user's, taken away for the run and put
// back as it was when the object ends.
class ValueAwayForRun
{
public:
    ValueAwayForRun(const char* pszKey, const char* pszName) : m_pszKey(pszKey), m_pszName(pszName)
    {
        HKEY hKey = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, pszKey, 0, KEY_READ | KEY_WRITE, &hKey) != ERROR_SUCCESS)
            return;
        DWORD dwType = 0, dwSize = sizeof m_szOld;
        m_bHad = ::RegQueryValueExA(hKey, pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(m_szOld), &dwSize) ==
                     ERROR_SUCCESS &&
                 dwType == REG_SZ;
        m_szOld[sizeof m_szOld - 1] = '\0';
        if (m_bHad)
            ::RegDeleteValueA(hKey, pszName);
        ::RegCloseKey(hKey);
    }
    ~ValueAwayForRun()
    {
        HKEY hKey = nullptr;
        if (!m_bHad || ::RegOpenKeyExA(HKEY_CURRENT_USER, m_pszKey, 0, KEY_WRITE, &hKey) != ERROR_SUCCESS)
            return;
        ::RegSetValueExA(hKey, m_pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(m_szOld),
                         DWORD(std::strlen(m_szOld) + 1));
        ::RegCloseKey(hKey);
    }
    ValueAwayForRun(const ValueAwayForRun&) = delete;
    ValueAwayForRun& operator=(const ValueAwayForRun&) = delete;

private:
    const char* m_pszKey;
    const char* m_pszName;
    bool m_bHad = false;
    char m_szOld[512] = {};
};

// The client's settings key, pointed at this machine for the run and put
// back as it was when the object ends.
class ServerNameForRun
{
public:
    ServerNameForRun()
    {
        HKEY hKey = nullptr;
        m_bCompanyExisted = ::RegOpenKeyExA(HKEY_CURRENT_USER, kCompanyKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS;
        if (hKey != nullptr)
            ::RegCloseKey(hKey);
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &m_hKey,
                              nullptr) != ERROR_SUCCESS)
        {
            m_hKey = nullptr;
            return;
        }
        DWORD dwType = 0, dwSize = sizeof m_szOldName;
        m_bHadName = ::RegQueryValueExA(m_hKey, kServerName, nullptr, &dwType, reinterpret_cast<BYTE*>(m_szOldName),
                                        &dwSize) == ERROR_SUCCESS &&
                     dwType == REG_SZ;
        m_szOldName[sizeof m_szOldName - 1] = '\0';
        static const char szThisMachine[] = "127.0.0.1";
        ::RegSetValueExA(m_hKey, kServerName, 0, REG_SZ, reinterpret_cast<const BYTE*>(szThisMachine),
                         sizeof szThisMachine);
    }
    ~ServerNameForRun()
    {
        if (m_hKey == nullptr)
            return;
        if (m_bHadName)
            ::RegSetValueExA(m_hKey, kServerName, 0, REG_SZ, reinterpret_cast<const BYTE*>(m_szOldName),
                             DWORD(std::strlen(m_szOldName) + 1));
        else
            ::RegDeleteValueA(m_hKey, kServerName);
        ::RegCloseKey(m_hKey);
        if (!m_bCompanyExisted)
            ::RegDeleteTreeA(HKEY_CURRENT_USER, kCompanyKey);
    }
    ServerNameForRun(const ServerNameForRun&) = delete;
    ServerNameForRun& operator=(const ServerNameForRun&) = delete;

private:
    static constexpr const char* kCompanyKey = "SOFTWARE\\Quillon";
    static constexpr const char* kSettingsKey = "SOFTWARE\\Quillon\\TramvoEletronico";
    static constexpr const char* kServerName = "ServerName";
    HKEY m_hKey = nullptr;
    bool m_bCompanyExisted = false;
    bool m_bHadName = false;
    char m_szOldName[512] = {};
};

void Keep(double& dBest, double dValue)
{
    if (dValue >= 0 && (dBest < 0 || dValue < dBest))
        dBest = dValue;
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string strFolder = OwnFolder();
    const std::string strBare = strFolder + "bare_window.exe";
    const std::string strClient = argc > 2 ? std::string(argv[2]) : strFolder + "..\\client\\leilao.exe";
#if defined(_WIN64)
    const char* pszTarget = "x64";
#else
    const char* pszTarget = "x86";
#endif

    const ServerNameForRun serverName;
    const ValueAwayForRun logonPlacement("Software\\Quillon\\TramvoEletronico\\tramvo\\Positions",
                                         "DialogLogon-Position");
    double dBare = -1, dSplash = -1, dLogon = -1, dLogonAfterSplash = -1;
    // A first start of each, not counted, so that every counted one finds
    // the system's files in the cache.
    Launch warmBare, warmClient;
    Measure(strBare, nullptr, 30, warmBare);
    Measure(strClient, "Identifica", 60, warmClient);
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        Launch bare, client;
        if (!Measure(strBare, nullptr, 30, bare) || !Measure(strClient, "Identifica", 60, client))
            return 1;
        Keep(dBare, bare.dFirstWindow);
        Keep(dSplash, client.dFirstWindow);
        Keep(dLogon, client.dCaptionWindow);
        Keep(dLogonAfterSplash, client.dCaptionWindow - client.dFirstWindow);
    }
    std::printf("client start-up (%s), from the start of the process, best of %d rounds\n", pszTarget, nRounds);
    std::printf("  %-40s %6.3f s\n", "bare Win32 window (reference)", dBare);
    std::printf("  %-40s %6.3f s  %5.2fx the bare window (target <= 1.5x)\n", "client: splash", dSplash,
                dSplash / dBare);
    std::printf("  %-40s %6.3f s  splash + %.3f s (target <= splash + 1.2 s)\n", "client: logon dialog", dLogon,
                dLogonAfterSplash);
    return 0;
}
