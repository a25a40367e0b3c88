// The application object of the toolkit tests: the resizable dialogs keep
// their placement in its profile, HKCU\Software\LeilaoTests\toolkit_tests.
#include "framework/framework.h"

#include "toolkit/toolkit_services.h"

#include <gtest/gtest.h>

namespace {

class CToolkitTestApp : public CWinApp
{
public:
    CToolkitTestApp() : CWinApp("toolkit_tests") { SetRegistryKey("LeilaoTests"); }
};

CToolkitTestApp theApp;

// The toolkit's services, installed as the client installs them at start-up.
class CToolkitServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallToolkitServices(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CToolkitServicesEnvironment);

} // namespace
