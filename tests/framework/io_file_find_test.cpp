// CFileFind on a temporary folder: the read-ahead of FindNextFile, wildcard
// searches, the 64-bit length of a sparse file, the times and the attribute
// tests, each against what the platform's own search answers.
#include "framework/file_find.h"

#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>

#include <winioctl.h>

#include <set>
#include <string>

namespace {

// FindNextFile makes one match current and has already looked for the one after it, so FALSE means
// that nothing follows, not that the call gave nothing. With a.txt and b.txt the first call
// answers TRUE and the second FALSE, and both leave a file to read; a loop that stopped at FALSE
// before reading would lose the last one.
TEST(FileFind, FindNextFileAnswersFalseOnTheLastMatchWhoseDataStay)
{
    test_support::TempTree tree("filefind");
    ASSERT_TRUE(tree.AddFile("a.txt", "abc"));
    ASSERT_TRUE(tree.AddFile("b.txt", "abcdef"));
    ASSERT_TRUE(tree.AddFile("c.log"));
    CFileFind finder;
    EXPECT_EQ(0u, finder.GetLength());
    EXPECT_TRUE(finder.GetFilePath().IsEmpty());
    ASSERT_TRUE(finder.FindFile(tree.Path("*.txt").c_str()));
    // A set, since the order of the matches is up to the file system.
    std::set<std::string> names;
    BOOL bMore = TRUE;
    while (bMore)
    {
        bMore = finder.FindNextFile();
        names.insert(std::string(finder.GetFileName()));
        EXPECT_EQ(tree.Root() + "\\" + std::string(finder.GetFileName()), std::string(finder.GetFilePath()));
        EXPECT_EQ(finder.GetFileName() == "a.txt" ? 3u : 6u, finder.GetLength());
    }
    EXPECT_EQ((std::set<std::string>{"a.txt", "b.txt"}), names);
    EXPECT_FALSE(finder.FindNextFile());
    // A search without matches fails in FindFile itself, so a caller tests that before starting
    // the loop.
    EXPECT_FALSE(finder.FindFile(tree.Path("*.none").c_str()));
}

TEST(FileFind, LengthTimesAndAttributesAreThePlatforms)
{
    test_support::TempTree tree("filefind");
    const std::string strBig = tree.Path("big.bin");
    HANDLE h = ::CreateFileA(strBig.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // The file is made sparse before it is stretched, so that its length need not be backed by
    // disk space.
    DWORD dw = 0;
    ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &dw, nullptr);
    LARGE_INTEGER li;
    // 6442450949 bytes: the high half is 1 and the low half 2147483653, above the signed 32-bit
    // range, so dropping the high half or sign-extending the low one gives a wrong length.
    li.QuadPart = 6LL * 1024 * 1024 * 1024 + 5;
    ASSERT_TRUE(::SetFilePointerEx(h, li, nullptr, FILE_BEGIN));
    ASSERT_TRUE(::SetEndOfFile(h));
    ::CloseHandle(h);
    ASSERT_TRUE(::SetFileAttributesA(strBig.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));

    // Read after the attributes are set, so that both searches describe the same state.
    WIN32_FIND_DATAA fd = {};
    HANDLE hFind = ::FindFirstFileA(strBig.c_str(), &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
    ::FindClose(hFind);

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(strBig.c_str()));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(6ull * 1024 * 1024 * 1024 + 5, finder.GetLength());
    FILETIME ft = {};
    ASSERT_TRUE(finder.GetLastWriteTime(&ft));
    EXPECT_EQ(0, ::CompareFileTime(&ft, &fd.ftLastWriteTime));
    ASSERT_TRUE(finder.GetCreationTime(&ft));
    EXPECT_EQ(0, ::CompareFileTime(&ft, &fd.ftCreationTime));
    ASSERT_TRUE(finder.GetLastAccessTime(&ft));
    EXPECT_EQ(0, ::CompareFileTime(&ft, &fd.ftLastAccessTime));
    const struct
    {
        BOOL bAnswer;
        DWORD dwBit;
    } tests[] = {{finder.IsReadOnly(), FILE_ATTRIBUTE_READONLY},     {finder.IsHidden(), FILE_ATTRIBUTE_HIDDEN},
                 {finder.IsSystem(), FILE_ATTRIBUTE_SYSTEM},         {finder.IsArchived(), FILE_ATTRIBUTE_ARCHIVE},
                 {finder.IsCompressed(), FILE_ATTRIBUTE_COMPRESSED}, {finder.IsDirectory(), FILE_ATTRIBUTE_DIRECTORY}};
    // A BOOL may hold any nonzero value, so both sides are reduced to true or false before they
    // are compared.
    for (const auto& t : tests)
        EXPECT_EQ((fd.dwFileAttributes & t.dwBit) != 0, t.bAnswer != FALSE) << t.dwBit;
    // The loop would also pass if the attributes had not been set; these two checks pin them.
    EXPECT_TRUE(finder.IsReadOnly());
    EXPECT_TRUE(finder.IsHidden());
    EXPECT_FALSE(finder.IsDots());
    ::SetFileAttributesA(strBig.c_str(), FILE_ATTRIBUTE_NORMAL);

    ASSERT_TRUE(finder.FindFile(tree.Path("*").c_str()));
    bool bDots = false;
    for (BOOL bMore = TRUE; bMore;)
    {
        bMore = finder.FindNextFile();
        bDots = bDots || finder.IsDots();
    }
    EXPECT_TRUE(bDots);
}

} // namespace
