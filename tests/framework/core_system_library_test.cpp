// System libraries come from the system directory only: a program started
// from a folder holding libraries named like system ones (a downloads
// folder) never loads them, and its current directory is out of the search.
#include <gtest/gtest.h>

#include "framework/system_library.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string ProgramFolder()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string strPath = szPath;
    return strPath.substr(0, strPath.find_last_of('\\'));
}

std::string SystemFolder()
{
    char szPath[MAX_PATH] = {};
    ::GetSystemDirectoryA(szPath, MAX_PATH);
    return szPath;
}

std::string FolderOf(const std::string& strPath)
{
    const size_t nSlash = strPath.find_last_of('\\');
    return nSlash == std::string::npos ? std::string() : strPath.substr(0, nSlash);
}

bool SameFolder(const std::string& a, const std::string& b)
{
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

bool Exists(const std::string& strPath)
{
    return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs the program with the folder as its current directory and waits for it
// to end (bounded: a hung probe fails the test instead of hanging it).
bool RunIn(const std::string& strProgram, const std::string& strFolder, const std::string& strArgument = "")
{
    // Under Wine a library found in the search is loaded only when the load
    // order prefers it to Wine's own: the planted names are preferred, as a
    // library of the same name always is on Windows.
    ::SetEnvironmentVariableA("WINEDLLOVERRIDES", "mscoree,mshtml=;winmm,dwmapi,leilao_current_folder_marker=n,b");
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string strCommand = "\"" + strProgram + "\"";
    if (!strArgument.empty())
        strCommand += " " + strArgument;
    if (!::CreateProcessA(strProgram.c_str(), &strCommand[0], nullptr, nullptr, FALSE, 0, nullptr, strFolder.c_str(),
                          &si, &pi))
        return false;
    const bool bEnded = ::WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0;
    if (!bEnded)
        ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return bEnded;
}

std::map<std::string, std::string> ReadResult(const std::string& strPath)
{
    std::map<std::string, std::string> result;
    std::ifstream in(strPath);
    std::string strLine;
    while (std::getline(in, strLine))
    {
        const size_t nEq = strLine.find('=');
        if (nEq != std::string::npos)
            result[strLine.substr(0, nEq)] = strLine.substr(nEq + 1);
    }
    return result;
}

TEST(SystemLibrary, PlantedLibrariesBesideTheProgramAndInItsCurrentFolderNeverRun)
{
    test_support::TempTree tree("syslib");
    ASSERT_TRUE(tree.AddFolder("current"));
    const std::string strMarker = ProgramFolder() + "\\system_library_marker.dll";
    const std::string strProgram = tree.Path("leilao.exe");
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + "\\system_library_probe.exe").c_str(), strProgram.c_str(), FALSE));
    // A system library loaded on first use, one loaded explicitly, and the
    // same names in the current folder; there also a library only it holds.
    const char* const planted[] = {"winmm.dll", "dwmapi.dll", "current\\winmm.dll", "current\\dwmapi.dll",
                                   "current\\leilao_current_folder_marker.dll"};
    for (const char* pszName : planted)
        ASSERT_TRUE(::CopyFileA(strMarker.c_str(), tree.Path(pszName).c_str(), FALSE)) << pszName;

    ASSERT_TRUE(RunIn(strProgram, tree.Path("current")));

    const std::map<std::string, std::string> result = ReadResult(tree.Path("probe-result.txt"));
    ASSERT_EQ(1u, result.count("winmm")) << "the probe wrote no result";
    EXPECT_EQ("none", result.at("winmm-before"));
    EXPECT_TRUE(SameFolder(SystemFolder(), FolderOf(result.at("winmm")))) << result.at("winmm");
    EXPECT_EQ("yes", result.at("winmm-answered"));
    EXPECT_TRUE(SameFolder(SystemFolder(), FolderOf(result.at("dwmapi")))) << result.at("dwmapi");
    EXPECT_EQ("none", result.at("current-folder"));
    EXPECT_EQ("", result.at("failures"));
    for (const char* pszFolder : {"", "current\\"})
        for (const char* pszName : {"winmm.dll", "dwmapi.dll", "leilao_current_folder_marker.dll"})
            EXPECT_FALSE(Exists(tree.Path(std::string(pszFolder) + "marker-ran-" + pszName)))
                << pszFolder << pszName << " ran";
}

// The help file path is the program's path with ".HLP" for its extension,
// however long the path: one of 257 to 259 characters with a one-letter
// extension makes a help path longer than MAX_PATH.
TEST(SystemLibrary, TheHelpPathOfAProgramWithALongPathAndAShortExtension)
{
    test_support::TempTree tree("help");
    std::string strFolder = tree.Root();
    // Folders of 100 characters at most until the program's path, "p.e"
    // after a backslash, is 259 characters long.
    const size_t nTarget = 259 - 4;
    while (strFolder.size() < nTarget)
    {
        const size_t nPart = std::min<size_t>(100, nTarget - strFolder.size() - 1);
        strFolder += "\\" + std::string(nPart, 'd');
        ASSERT_TRUE(::CreateDirectoryA(strFolder.c_str(), nullptr)) << strFolder.size();
    }
    const std::string strProgram = strFolder + "\\p.e";
    ASSERT_EQ(259u, strProgram.size());
    ASSERT_TRUE(::CopyFileA((ProgramFolder() + "\\system_library_probe.exe").c_str(), strProgram.c_str(), FALSE));
    const std::string strResult = tree.Path("result.txt");
    ASSERT_TRUE(RunIn(strProgram, tree.Root(), strResult));
    const std::map<std::string, std::string> result = ReadResult(strResult);
    ASSERT_EQ(1u, result.count("help")) << "the probe wrote no result";
    EXPECT_EQ(strFolder + "\\p.HLP", result.at("help"));
}

// The loader takes bare file names only, and the program's own libraries
// (the tests' probe library) come from the program's folder.
TEST(SystemLibrary, BareNamesFromTheSystemFolderAndTheProgramsOwnFromItsFolder)
{
    EXPECT_EQ(nullptr, AfxLoadSystemLibrary("..\\system32\\version.dll"));
    EXPECT_EQ(nullptr, AfxLoadSystemLibrary("C:\\windows\\system32\\version.dll"));
    EXPECT_EQ(nullptr, AfxLoadSystemLibrary(""));
    // A library of the program's folder that no one loaded yet.
    EXPECT_EQ(nullptr, AfxLoadSystemLibrary("system_library_marker.dll"));
    EXPECT_FALSE(Exists(ProgramFolder() + "\\marker-ran-system_library_marker.dll"));
    EXPECT_FALSE(AfxSystemHasLibrary("delay_probe.dll"));
    EXPECT_TRUE(AfxSystemHasLibrary("version.dll"));

    const HMODULE hVersion = AfxLoadSystemLibrary("version.dll");
    ASSERT_NE(nullptr, hVersion);
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(hVersion, szPath, MAX_PATH);
    EXPECT_TRUE(SameFolder(SystemFolder(), FolderOf(szPath))) << szPath;
    ::FreeLibrary(hVersion);

    const HMODULE hProbe = AfxLoadProgramLibrary("delay_probe.dll");
    ASSERT_NE(nullptr, hProbe);
    ::GetModuleFileNameA(hProbe, szPath, MAX_PATH);
    EXPECT_TRUE(SameFolder(ProgramFolder(), FolderOf(szPath))) << szPath;
    ::FreeLibrary(hProbe);
}

} // namespace
