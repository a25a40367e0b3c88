// A temporary folder tree for tests under the test prefix's drive C:
// (the system's temporary folder), removed with everything in it when the
// object goes.
#pragma once

#include "framework/platform.h"

#include <string>
#include <vector>

namespace test_support {

class TempTree
{
public:
    // A new empty folder named after the prefix, the process and a count.
    explicit TempTree(const char* pszPrefix = "tree")
    {
        char szTemp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, szTemp);
        static LONG s_nCount = 0;
        char szName[MAX_PATH];
        wsprintfA(szName, "%sleilao_%s_%lu_%ld", szTemp, pszPrefix, ::GetCurrentProcessId(),
                  ::InterlockedIncrement(&s_nCount));
        m_strRoot = szName;
        // Wine reuses process ids: a folder an earlier run could not remove
        // goes first; so do those earlier trees of this run left behind.
        RemoveAll(m_strRoot);
        RetryLeftBehind();
        ::CreateDirectoryA(m_strRoot.c_str(), nullptr);
    }
    // A folder still watched or open (by a control the test destroys
    // after this object) stays; it is removed by the next tree or at exit,
    // so that the temporary folder does not fill up run after run.
    ~TempTree()
    {
        RemoveAll(m_strRoot);
        if (::GetFileAttributesA(m_strRoot.c_str()) != INVALID_FILE_ATTRIBUTES)
            LeftBehind().roots.push_back(m_strRoot);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return m_strRoot; }
    // The root joined with a relative path.
    std::string Path(const std::string& strRelative) const { return m_strRoot + "\\" + strRelative; }

    bool AddFolder(const std::string& strRelative) const
    {
        return ::CreateDirectoryA(Path(strRelative).c_str(), nullptr) != FALSE;
    }
    bool AddFile(const std::string& strRelative, const std::string& strContent = "x",
                 DWORD dwAttributes = FILE_ATTRIBUTE_NORMAL) const
    {
        HANDLE h =
            ::CreateFileA(Path(strRelative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, dwAttributes, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        DWORD dwWritten = 0;
        ::WriteFile(h, strContent.data(), DWORD(strContent.size()), &dwWritten, nullptr);
        ::CloseHandle(h);
        return true;
    }

    // Removes what earlier trees left behind, keeping what is still held.
    static void RetryLeftBehind()
    {
        std::vector<std::string>& roots = LeftBehind().roots;
        std::vector<std::string> kept;
        for (const std::string& strRoot : roots)
        {
            RemoveAll(strRoot);
            if (::GetFileAttributesA(strRoot.c_str()) != INVALID_FILE_ATTRIBUTES)
                kept.push_back(strRoot);
        }
        roots.swap(kept);
    }

    // Removes a file or folder with everything below it.
    static void RemoveAll(const std::string& strPath)
    {
        const DWORD dwAttributes = ::GetFileAttributesA(strPath.c_str());
        if (dwAttributes == INVALID_FILE_ATTRIBUTES)
            return;
        ::SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_NORMAL | (dwAttributes & FILE_ATTRIBUTE_DIRECTORY));
        if ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        {
            ::DeleteFileA(strPath.c_str());
            return;
        }
        WIN32_FIND_DATAA fd;
        HANDLE hFind = ::FindFirstFileA((strPath + "\\*").c_str(), &fd);
        if (hFind != INVALID_HANDLE_VALUE)
        {
            do
            {
                if (lstrcmpA(fd.cFileName, ".") != 0 && lstrcmpA(fd.cFileName, "..") != 0)
                    RemoveAll(strPath + "\\" + fd.cFileName);
            } while (::FindNextFileA(hFind, &fd));
            ::FindClose(hFind);
        }
        ::RemoveDirectoryA(strPath.c_str());
    }

private:
    struct LeftBehindRoots
    {
        ~LeftBehindRoots()
        {
            for (const std::string& strRoot : roots)
                RemoveAll(strRoot);
        }
        std::vector<std::string> roots;
    };
    static LeftBehindRoots& LeftBehind()
    {
        static LeftBehindRoots s_roots;
        return s_roots;
    }

    std::string m_strRoot;
};

} // namespace test_support
