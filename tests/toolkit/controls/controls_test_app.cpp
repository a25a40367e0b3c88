// The application object of the controls tests (frames ask for one; profile
// HKCU\\Software\\LeilaoTests\\toolkit_controls_tests), and the toolkit's services
// installed before the first test as the client installs them at start-up.
#include "framework/framework.h"

#include "toolkit/toolkit_services.h"

#include <gtest/gtest.h>

namespace {

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("toolkit_controls_tests") { SetRegistryKey("LeilaoTests"); }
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
