#include "toolkit/shell/shell_path_utils.h"

#include <io.h>

namespace {

bool PathUtilIsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

bool PathUtilDirectoryExists(CString strPath)
{
    while (strPath.GetLength() > 1 && PathUtilIsSeparator(strPath[strPath.GetLength() - 1]))
        strPath.Delete(strPath.GetLength() - 1);
    if (strPath.GetLength() == 2 && strPath[1] == ':')
        strPath += '\\';
    const DWORD dwAttributes = ::GetFileAttributesA(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The length of the path's root: "X:" or "\\server\share".
int PathUtilRootLength(const CString& strPath)
{
    const int nLength = strPath.GetLength();
    if (nLength >= 2 && strPath[1] == ':')
        return 2;
    if (nLength >= 2 && PathUtilIsSeparator(strPath[0]) && PathUtilIsSeparator(strPath[1]))
    {
        int nSeparators = 0;
        for (int i = 2; i < nLength; ++i)
            if (PathUtilIsSeparator(strPath[i]) && ++nSeparators == 2)
                return i;
        return nLength;
    }
    return 0;
}

} // namespace

bool IsFolderOrWildcard(LPCTSTR lpszPath)
{
    if (lpszPath == nullptr)
        return false;
    WIN32_FIND_DATAA fd = {};
    const HANDLE hFind = ::FindFirstFileA(lpszPath, &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(hFind);
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return true;
    const int nLength = lstrlenA(lpszPath);
    return nLength >= 3 && std::strcmp(lpszPath + nLength - 3, "*.*") == 0;
}

bool CreateDirectoryPath(LPCTSTR lpszPath)
{
    if (lpszPath == nullptr)
        return false;
    const CString strPath(lpszPath);
    if (strPath.IsEmpty())
        return true;
    const int nRoot = PathUtilRootLength(strPath);
    const int nLength = strPath.GetLength();
    for (int i = nRoot; i < nLength; ++i)
    {
        const bool bEnd = i == nLength - 1;
        const bool bSeparator = PathUtilIsSeparator(strPath[i]);
        if (!(bSeparator && i > nRoot) && !bEnd)
            continue;
        const CString strLevel = strPath.Left(i + 1);
        ::CreateDirectoryA(strLevel, nullptr);
        if (!PathUtilDirectoryExists(strLevel))
            return false;
    }
    return true;
}

bool FileExists(LPCTSTR lpszPath)
{
    if (lpszPath == nullptr || lpszPath[0] == 0)
        return false;
    _finddata_t data = {};
    const intptr_t hFind = _findfirst(lpszPath, &data);
    if (hFind == -1)
        return false;
    _findclose(hFind);
    return true;
}
