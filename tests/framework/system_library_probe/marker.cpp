// A library that stands in for a planted copy of a system library: when any
// program loads it, it leaves a file "marker-ran-<its file name>" beside
// itself, and the test that planted it looks for that file.
#include <windows.h>

#include <cstring>

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason != DLL_PROCESS_ATTACH)
        return TRUE;
    char szPath[MAX_PATH];
    const DWORD nPath = ::GetModuleFileNameA(hInstance, szPath, MAX_PATH);
    if (nPath == 0 || nPath >= MAX_PATH)
        return TRUE;
    char* pszName = std::strrchr(szPath, '\\');
    if (pszName == nullptr)
        return TRUE;
    char szMarker[MAX_PATH + 16];
    const size_t nFolder = size_t(pszName - szPath) + 1;
    std::memcpy(szMarker, szPath, nFolder);
    std::strcpy(szMarker + nFolder, "marker-ran-");
    std::strcat(szMarker, pszName + 1);
    HANDLE h = ::CreateFileA(szMarker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
    return TRUE;
}
