// Loading the platform's own libraries from the system directory only (see
// system_library.h).
#include "framework/system_library.h"

#include <cstring>

namespace {

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

bool IsBareFileName(LPCSTR pszFileName)
{
    if (pszFileName == nullptr || *pszFileName == '\0')
        return false;
    return std::strpbrk(pszFileName, "\\/:") == nullptr;
}

// "<folder>\<file>" into szPath when it fits.
bool JoinPath(char (&szPath)[MAX_PATH], size_t nFolder, LPCSTR pszFileName)
{
    const size_t nFile = std::strlen(pszFileName);
    if (nFolder == 0 || nFolder + 1 + nFile >= MAX_PATH)
        return false;
    if (szPath[nFolder - 1] != '\\')
        szPath[nFolder++] = '\\';
    std::memcpy(szPath + nFolder, pszFileName, nFile + 1);
    return true;
}

// The full path of pszFileName in the system directory.
bool SystemPath(char (&szPath)[MAX_PATH], LPCSTR pszFileName)
{
    const UINT nFolder = ::GetSystemDirectoryA(szPath, MAX_PATH);
    return nFolder < MAX_PATH && JoinPath(szPath, nFolder, pszFileName);
}

} // namespace

bool AfxSystemHasLibrary(LPCSTR pszFileName)
{
    char szPath[MAX_PATH];
    return IsBareFileName(pszFileName) && SystemPath(szPath, pszFileName) &&
           ::GetFileAttributesA(szPath) != INVALID_FILE_ATTRIBUTES;
}

HMODULE AfxLoadSystemLibrary(LPCSTR pszFileName)
{
    if (!IsBareFileName(pszFileName))
    {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The search flag keeps the manifest's redirection (the common controls'
    // version) and looks nowhere but in the system directory.
    if (HMODULE hModule = ::LoadLibraryExA(pszFileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return hModule;
    if (::GetLastError() != ERROR_INVALID_PARAMETER)
        return nullptr;
    // A system without the search flags: the full path in the system
    // directory, its own dependencies searched from there.
    char szPath[MAX_PATH];
    if (!SystemPath(szPath, pszFileName))
    {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    return ::LoadLibraryExA(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE AfxLoadProgramLibrary(LPCSTR pszFileName)
{
    if (!IsBareFileName(pszFileName))
    {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    char szPath[MAX_PATH];
    const DWORD nPath = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    if (nPath == 0 || nPath >= MAX_PATH)
    {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    size_t nFolder = nPath;
    while (nFolder > 0 && szPath[nFolder - 1] != '\\' && szPath[nFolder - 1] != '/')
        --nFolder;
    if (!JoinPath(szPath, nFolder, pszFileName))
    {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    return ::LoadLibraryExA(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void AfxRestrictLibrarySearch()
{
    // Where the system has it, every later load by bare name (the program's
    // own and those of the system libraries' dependencies) searches the
    // system directory only: the program ships no library of its own.
    // Elsewhere an empty folder takes the current directory out of the
    // search order.
    using PFN_SET_DEFAULT_DLL_DIRECTORIES = BOOL(WINAPI*)(DWORD);
    const auto pfnSetDefaultDllDirectories = reinterpret_cast<PFN_SET_DEFAULT_DLL_DIRECTORIES>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    if (pfnSetDefaultDllDirectories != nullptr && pfnSetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    ::SetDllDirectoryA("");
}
