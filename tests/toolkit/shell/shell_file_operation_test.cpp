// What the shell's file operations do on this platform, as the shell
// commands of the controls will use them: a deletion asks in its own
// dialog, honours "No", and on "Yes" moves the file to the program's own
// trash, never to the user's.
#include "tests/support/dialog_responder.h"
#include "tests/support/temp_tree.h"
#include "tests/toolkit/shell/shell_test_app.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>

namespace {

bool FileExists(const std::string& strPath)
{
    return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A double-zero-ended list of paths.
std::string PathList(std::initializer_list<std::string> paths)
{
    std::string strList;
    for (const std::string& strPath : paths)
        strList += strPath + '\0';
    return strList + '\0';
}

TEST(ShellFileOperation, ADeletionAnsweredNoLeavesTheFile)
{
    test_support::TempTree tree("fileop");
    ASSERT_TRUE(tree.AddFile("keep.txt"));
    const std::string strFrom = PathList({tree.Path("keep.txt")});
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = strFrom.c_str();
    op.fFlags = FOF_ALLOWUNDO;
    test_support::DialogResponder responder("Confirm file deletion", IDNO);
    const int nResult = ::SHFileOperationA(&op);
    // The shell's question is the path under test: none fails.
    ASSERT_EQ(1, responder.Answered()) << "the shell asked nothing (result " << nResult << ")";
    EXPECT_EQ(0, nResult);
    EXPECT_TRUE(op.fAnyOperationsAborted);
    EXPECT_TRUE(FileExists(tree.Path("keep.txt")));
}

TEST(ShellFileOperation, ADeletionAnsweredYesMovesTheFileToTheProgramsOwnTrash)
{
    const test_support::PrivateTrash& trash = ShellTestTrash();
    if (!trash.IsPrivate())
        GTEST_SKIP() << "the trash is the platform's own";
    test_support::TempTree tree("fileop");
    // The tree's folder name is unique to this process and run.
    const std::string strName = tree.Root().substr(tree.Root().rfind('\\') + 1) + ".txt";
    ASSERT_TRUE(tree.AddFile(strName));
    const std::string strFrom = PathList({tree.Path(strName)});
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = strFrom.c_str();
    op.fFlags = FOF_ALLOWUNDO;
    test_support::DialogResponder responder("Confirm file deletion", IDYES);
    EXPECT_EQ(0, ::SHFileOperationA(&op));
    EXPECT_EQ(1, responder.Answered());
    EXPECT_FALSE(op.fAnyOperationsAborted);
    EXPECT_FALSE(FileExists(tree.Path(strName)));
    EXPECT_TRUE(FileExists(trash.FilesFolder() + "\\" + strName));
    const std::string strReal = trash.RealFilesFolder();
    if (!strReal.empty())
    {
        EXPECT_FALSE(FileExists(strReal + "\\" + strName));
    }
}

} // namespace
