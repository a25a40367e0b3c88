// The application object of the tab-strip tests (profile
// HKCU\Software\LeilaoTests\toolkit_tabs_tests), and the popup
// menus' services installed before the first test as a program installs them
// at start-up (the strips show their tips in the menus' shared tip window).
#include "framework/framework.h"

#include "toolkit/menu/popup_menu_frame_services.h"

#include <gtest/gtest.h>

namespace {

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("toolkit_tabs_tests") { SetRegistryKey("LeilaoTests"); }
};

CTestApp theApp;

class CTabsServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallPopupMenuServices(); }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CTabsServicesEnvironment);

} // namespace
