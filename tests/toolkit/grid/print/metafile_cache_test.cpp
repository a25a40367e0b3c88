// The page metafile store: pages in temporary files loaded while drawn, or
// kept in memory; enhanced or old-style metafiles; every handle it is given
// is its own, and nothing stays behind it.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/grid/print/print_test_app.h"
#include "toolkit/grid/print/metafile_cache.h"

#include <regex>
#include <string>

namespace {

// A small page of either format, written to lpszFile (or in memory).
HANDLE MakeCachePage(bool bEnhanced, LPCTSTR lpszFile)
{
    if (bEnhanced)
    {
        HDC hDC = ::CreateEnhMetaFileA(nullptr, lpszFile, nullptr, nullptr);
        ::Rectangle(hDC, 10, 10, 60, 40);
        return ::CloseEnhMetaFile(hDC);
    }
    HDC hDC = ::CreateMetaFileA(lpszFile);
    ::Rectangle(hDC, 10, 10, 60, 40);
    return ::CloseMetaFile(hDC);
}

// Whether a handle still names a metafile of the format.
bool CacheHandleAlive(HANDLE hMetafile, bool bEnhanced)
{
    if (bEnhanced)
        return ::GetEnhMetaFileHeader(static_cast<HENHMETAFILE>(hMetafile), 0, nullptr) != 0;
    return ::GetMetaFileBitsEx(static_cast<HMETAFILE>(hMetafile), 0, nullptr) != 0;
}

bool CacheFileExists(const CString& strPath)
{
    return ::GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
}

DWORD WINAPI NoTempPath(DWORD, LPSTR lpBuffer)
{
    if (lpBuffer != nullptr)
        lpBuffer[0] = '\0';
    return 0;
}

TEST(MetafileCache, FileNamesAreFreshForEveryRendering)
{
    CExtPPVW_MetafileCache cache;
    const CString strFirst = cache.MakeMetafilePath(3), strSecond = cache.MakeMetafilePath(3);
    EXPECT_NE(strFirst, strSecond);
    const std::string strFolder(CExtPPVW_MetafileCache::GetTempFolderPath());
    ASSERT_EQ(0, std::string(strFirst).compare(0, strFolder.size(), strFolder));
    const std::string strRest = std::string(strFirst).substr(strFolder.size());
    char szPrefix[64] = {};
    sprintf(szPrefix, "%d-%d-", static_cast<int>(::GetCurrentProcessId()), static_cast<int>(::GetCurrentThreadId()));
    EXPECT_EQ(0, strRest.compare(0, strlen(szPrefix), szPrefix)) << strRest;
    EXPECT_TRUE(std::regex_match(strRest, std::regex("[0-9]+-[0-9]+-[0-9A-F]+-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                     "[0-9a-f]{4}-[0-9a-f]{12}-3\\.Metafile")))
        << strRest;
}

// In both formats: a page file is loaded on use and its handle lives until
// the last of its users gives it back; the file goes with RemoveAllPages.
TEST(MetafileCache, TempFilePagesAreLoadedWhileUsed)
{
    for (const bool bEnhanced : {true, false})
    {
        SCOPED_TRACE(bEnhanced ? "enhanced" : "old-style");
        CExtPPVW_MetafileCache cache;
        cache.SetEnhancedFormat(bEnhanced);
        ASSERT_TRUE(cache.IsTempFileMode());
        ASSERT_TRUE(cache.BeginCollect(2));
        EXPECT_EQ(nullptr, cache.GetPage(0)); // not while collecting
        const CString strPath = cache.MakeMetafilePath(0);
        HANDLE hGiven = MakeCachePage(bEnhanced, strPath);
        ASSERT_TRUE(cache.SetPage(0, hGiven, strPath));
        cache.EndCollect(true);
        EXPECT_EQ(2, cache.GetPageCount());
        EXPECT_TRUE(CacheFileExists(strPath));

        HANDLE hFirst = cache.GetPage(0);
        ASSERT_NE(nullptr, hFirst);
        EXPECT_EQ(hFirst, cache.GetPage(0));
        EXPECT_EQ(nullptr, cache.GetPage(1)); // never stored: a blank sheet
        EXPECT_FALSE(cache.ReleasePage(1));
        EXPECT_TRUE(cache.ReleasePage(0));
        EXPECT_TRUE(CacheHandleAlive(hFirst, bEnhanced));
        EXPECT_TRUE(cache.ReleasePage(0));
        EXPECT_FALSE(CacheHandleAlive(hFirst, bEnhanced));
        EXPECT_FALSE(cache.ReleasePage(0));

        // Pages present: no new collection, no change of mode.
        EXPECT_FALSE(cache.BeginCollect(1));
        cache.SetTempFileMode(false);
        EXPECT_TRUE(cache.IsTempFileMode());

        // A page still in use when the pages go: its handle goes too.
        HANDLE hInUse = cache.GetPage(0);
        ASSERT_NE(nullptr, hInUse);
        cache.RemoveAllPages();
        EXPECT_FALSE(CacheHandleAlive(hInUse, bEnhanced));
        EXPECT_FALSE(CacheFileExists(strPath));
        EXPECT_EQ(0, cache.GetPageCount());
        EXPECT_FALSE(cache.ReleasePage(0));
    }
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
}

TEST(MetafileCache, MemoryPagesAreKeptUntilRemoved)
{
    for (const bool bEnhanced : {true, false})
    {
        SCOPED_TRACE(bEnhanced ? "enhanced" : "old-style");
        CExtPPVW_MetafileCache cache;
        cache.SetEnhancedFormat(bEnhanced);
        cache.SetTempFileMode(false);
        ASSERT_FALSE(cache.IsTempFileMode());
        ASSERT_TRUE(cache.BeginCollect(1));
        HANDLE hPage = MakeCachePage(bEnhanced, nullptr);
        ASSERT_TRUE(cache.SetPage(0, hPage, nullptr));
        cache.EndCollect(true);
        EXPECT_EQ(hPage, cache.GetPage(0));
        EXPECT_TRUE(cache.ReleasePage(0));
        EXPECT_TRUE(CacheHandleAlive(hPage, bEnhanced));
        cache.RemoveAllPages();
        EXPECT_FALSE(CacheHandleAlive(hPage, bEnhanced));
    }
}

// Every handle SetPage refuses is deleted: a page never leaks.
TEST(MetafileCache, RefusedPagesAreDeleted)
{
    struct Case
    {
        const char* pszName;
        bool bTempFiles;
        bool bCollecting;
        int nIndex;
        bool bTakenBefore;
        bool bName;
    };
    const Case arrCases[] = {
        {"temporary file without a name", true, true, 0, false, false},
        {"not collecting", true, false, 0, false, true},
        {"index past the count", true, true, 2, false, true},
        {"negative index", false, true, -1, false, false},
        {"memory entry already set", false, true, 0, true, false},
        {"memory, not collecting", false, false, 0, false, false},
    };
    for (const Case& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        CExtPPVW_MetafileCache cache;
        cache.SetTempFileMode(c.bTempFiles);
        if (c.bCollecting)
        {
            ASSERT_TRUE(cache.BeginCollect(2));
            if (c.bTakenBefore)
            {
                ASSERT_TRUE(cache.SetPage(c.nIndex, MakeCachePage(true, nullptr), nullptr));
            }
        }
        const CString strPath = c.bName ? cache.MakeMetafilePath(0) : CString();
        HANDLE hPage = MakeCachePage(true, c.bName ? static_cast<LPCTSTR>(strPath) : nullptr);
        EXPECT_FALSE(cache.SetPage(c.nIndex, hPage, c.bName ? static_cast<LPCTSTR>(strPath) : ""));
        EXPECT_FALSE(CacheHandleAlive(hPage, true));
        if (c.bName)
            ::DeleteFileA(strPath);
        cache.EndCollect(false);
        EXPECT_EQ(0, cache.GetPageCount());
    }
}

// Without a temporary folder the pages stay in memory, never in whatever
// the current folder is; temporary files come back with the next empty
// store.
TEST(MetafileCache, NoTemporaryFolderKeepsPagesInMemory)
{
    auto* pfnBefore = CExtPPVW_MetafileCache::g_pfnGetTempPath;
    CExtPPVW_MetafileCache::g_pfnGetTempPath = &NoTempPath;
    EXPECT_EQ(CString(".\\"), CExtPPVW_MetafileCache::GetTempFolderPath());
    CExtPPVW_MetafileCache cache;
    cache.AvoidCurrentFolder();
    CExtPPVW_MetafileCache::g_pfnGetTempPath = pfnBefore;
    EXPECT_FALSE(cache.IsTempFileMode());
    ASSERT_TRUE(cache.BeginCollect(1));
    ASSERT_TRUE(cache.SetPage(0, MakeCachePage(true, nullptr), nullptr));
    cache.EndCollect(true);
    EXPECT_NE(nullptr, cache.GetPage(0));
    cache.ReleasePage(0);
    cache.RemoveAllPages();
    EXPECT_TRUE(cache.IsTempFileMode());
    // With a temporary folder nothing changes.
    cache.AvoidCurrentFolder();
    EXPECT_TRUE(cache.IsTempFileMode());
}

} // namespace
