// The application object of the shell tests, the apartment every test of
// this program runs in (the shell's folders and menus are apartment
// objects) and the program's own trash, so that no deletion of a test ever
// reaches the user's.
#include "tests/toolkit/shell/shell_test_app.h"

#include "framework/framework.h"

#include <gtest/gtest.h>

namespace {

class CShellTestApp : public CWinApp
{
public:
    CShellTestApp() : CWinApp("toolkit_shell_tests") { SetRegistryKey("LeilaoTests"); }
};

CShellTestApp theShellTestApp;

test_support::PrivateTrash* g_pShellTestTrash = nullptr;

class ShellEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_pShellTestTrash = new test_support::PrivateTrash;
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    }
    void TearDown() override
    {
        ::OleUninitialize();
        delete g_pShellTestTrash;
        g_pShellTestTrash = nullptr;
    }
};

const ::testing::Environment* const g_pShellEnvironment = ::testing::AddGlobalTestEnvironment(new ShellEnvironment);

} // namespace

const test_support::PrivateTrash& ShellTestTrash()
{
    return *g_pShellTestTrash;
}
