// The application object of the grid window tests (frames ask for one; profile
// HKCU\\Software\\LeilaoTests\\toolkit_grid_window_tests), and the toolkit's services
// installed before the first test as the client installs them at start-up.
#include "framework/framework.h"

#include "toolkit/toolkit_services.h"

#include <gtest/gtest.h>

LONG g_nGridWindowTestsIdleCalls = 0;

namespace {

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("toolkit_grid_window_tests") { SetRegistryKey("LeilaoTests"); }
    // Counted for the tests of the toolkit's idle-update switch.
    BOOL OnIdle(LONG lCount) override
    {
        ++g_nGridWindowTestsIdleCalls;
        return CWinApp::OnIdle(lCount);
    }
};

CTestApp theApp;

class CToolkitServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallToolkitServices(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CToolkitServicesEnvironment);

} // namespace
