// A trash of the test program's own. Under Wine a deletion that may be
// undone moves the file to the host's trash, found through XDG_DATA_HOME
// (else HOME). Wine reads the variable from the process's environment once,
// at the first move to the trash, so a program that deletes that way makes
// this object before its first test: it points both variables at a new
// folder under the system's temporary folder, and gives them back and
// removes the folder with everything in it when it goes. The trash a
// deleted file lands in is then <folder>\.local\share\Trash, its files in
// the sub-folder "files". Where the process has no Unix side (no Wine), the
// trash is the platform's own and IsPrivate answers false.
#pragma once

#include "tests/support/temp_tree.h"

#include "framework/platform.h"

#include <string>

namespace test_support {

class PrivateTrash
{
public:
    PrivateTrash() : m_tree("trash")
    {
        m_tree.AddFolder(".local");
        m_tree.AddFolder(".local\\share");
        m_strUnixRoot = UnixPathOf(m_tree.Root());
        if (m_strUnixRoot.empty())
            return;
        Replace("HOME", m_strUnixRoot, m_bHadHome, m_strOldHome);
        Replace("XDG_DATA_HOME", m_strUnixRoot + "/.local/share", m_bHadDataHome, m_strOldDataHome);
        m_bPrivate = true;
    }
    ~PrivateTrash()
    {
        if (m_bPrivate)
        {
            ::SetEnvironmentVariableA("HOME", m_bHadHome ? m_strOldHome.c_str() : nullptr);
            ::SetEnvironmentVariableA("XDG_DATA_HOME", m_bHadDataHome ? m_strOldDataHome.c_str() : nullptr);
        }
    }
    PrivateTrash(const PrivateTrash&) = delete;
    PrivateTrash& operator=(const PrivateTrash&) = delete;

    bool IsPrivate() const { return m_bPrivate; }
    // Where a file deleted to the trash lands (a Windows path).
    std::string FilesFolder() const { return m_tree.Path(".local\\share\\Trash\\files"); }
    // The files folder of the trash the user's own HOME leads to (a Windows
    // path through the drive of the host's root), empty when unknown.
    std::string RealFilesFolder() const
    {
        std::string strUnix;
        if (m_bHadDataHome && !m_strOldDataHome.empty())
            strUnix = m_strOldDataHome;
        else if (m_bHadHome && !m_strOldHome.empty())
            strUnix = m_strOldHome + "/.local/share";
        else
            return std::string();
        strUnix += "/Trash/files";
        for (char& ch : strUnix)
        {
            if (ch == '/')
                ch = '\\';
        }
        return "Z:" + strUnix;
    }

private:
    // The host's path of a Windows path, empty without Wine.
    static std::string UnixPathOf(const std::string& strPath)
    {
        typedef char*(__cdecl * UnixFileName)(LPCWSTR);
        const auto pfnUnixFileName = reinterpret_cast<UnixFileName>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
        if (pfnUnixFileName == nullptr)
            return std::string();
        wchar_t szWide[MAX_PATH] = {};
        ::MultiByteToWideChar(CP_ACP, 0, strPath.c_str(), -1, szWide, MAX_PATH);
        char* pszUnix = pfnUnixFileName(szWide);
        if (pszUnix == nullptr)
            return std::string();
        std::string strUnix = pszUnix;
        ::HeapFree(::GetProcessHeap(), 0, pszUnix);
        return strUnix;
    }
    // Sets the variable; notes whether it was set, and its old value.
    static void Replace(const char* pszName, const std::string& strValue, bool& bHad, std::string& strOld)
    {
        char szOld[MAX_PATH * 2] = {};
        const DWORD dwLength = ::GetEnvironmentVariableA(pszName, szOld, DWORD(sizeof(szOld)));
        bHad = dwLength > 0 && dwLength < sizeof(szOld);
        strOld = bHad ? szOld : "";
        ::SetEnvironmentVariableA(pszName, strValue.c_str());
    }

    TempTree m_tree;
    std::string m_strUnixRoot;
    bool m_bPrivate = false;
    bool m_bHadHome = false;
    bool m_bHadDataHome = false;
    std::string m_strOldHome;
    std::string m_strOldDataHome;
};

} // namespace test_support
