// A program started through the framework's entry, as the client is, from a
// folder where the test planted marker libraries named like system ones. It
// calls a function of a library loaded on first use (winmm.dll), loads a
// system library explicitly (dwmapi.dll) and a library by bare name that
// lies only in its current directory, then writes where each came from into
// "probe-result.txt" beside itself, one "name=path" line each ("none" when
// it did not load), and the help file path the framework made from its own
// path. Given a path on its command line, it writes the result there.
#include "framework/framework.h"

#include "framework/delay_load.h"
#include "framework/system_library.h"

#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string g_strFailures;

void RecordFailure(const char* pszText)
{
    g_strFailures += pszText;
    g_strFailures += "\n";
}

std::string PathOf(HMODULE hModule)
{
    char szPath[MAX_PATH] = {};
    if (hModule == nullptr || ::GetModuleFileNameA(hModule, szPath, MAX_PATH) == 0)
        return "none";
    return szPath;
}

class CProbeApp : public CWinApp
{
public:
    CProbeApp() : CWinApp("SystemLibraryProbe") {}

    BOOL InitInstance() override
    {
        AfxSetDelayLoadFailureHandler(RecordFailure);
        const bool bWinmmBefore = ::GetModuleHandleA("winmm.dll") != nullptr;
        const DWORD dwTime = ::timeGetTime();

        std::string strResult;
        strResult += std::string("winmm-before=") + (bWinmmBefore ? "loaded" : "none") + "\n";
        strResult += "winmm=" + PathOf(::GetModuleHandleA("winmm.dll")) + "\n";
        strResult += std::string("winmm-answered=") + (dwTime != 0 ? "yes" : "no") + "\n";
        strResult += "dwmapi=" + PathOf(AfxLoadSystemLibrary("dwmapi.dll")) + "\n";
        strResult += "current-folder=" + PathOf(::LoadLibraryA("leilao_current_folder_marker.dll")) + "\n";
        strResult += "failures=" + g_strFailures + "\n";
        strResult += std::string("help=") + (m_pszHelpFilePath != nullptr ? m_pszHelpFilePath : "none") + "\n";

        std::string strOut = m_lpCmdLine != nullptr ? m_lpCmdLine : "";
        if (strOut.empty())
        {
            char szOut[MAX_PATH] = {};
            const DWORD nPath = ::GetModuleFileNameA(nullptr, szOut, MAX_PATH);
            strOut.assign(szOut, nPath < MAX_PATH ? nPath : 0);
            strOut = strOut.substr(0, strOut.find_last_of('\\') + 1) + "probe-result.txt";
        }
        if (FILE* pFile = std::fopen(strOut.c_str(), "wb"))
        {
            std::fwrite(strResult.data(), 1, strResult.size(), pFile);
            std::fclose(pFile);
        }
        return FALSE; // no window: the program ends here
    }
};

CProbeApp g_app;

} // namespace
