// The application object of the shell tests and the apartment every test
// of this program runs in (the shell's folders and menus are apartment
// objects).
#include "framework/framework.h"

#include <gtest/gtest.h>

namespace {

class CShellTestApp : public CWinApp
{
public:
    CShellTestApp() : CWinApp("toolkit_shell_tests") { SetRegistryKey("LeilaoTests"); }
};

CShellTestApp theShellTestApp;

class OleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
    void TearDown() override { ::OleUninitialize(); }
};

const ::testing::Environment* const g_pOleEnvironment = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

} // namespace
