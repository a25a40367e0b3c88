// The application object of the header and list tests (profile
// HKCU\Software\LeilaoTests\toolkit_controls_lists_tests), and the popup
// menus' services installed before the first test as a program installs them
// at start-up (the header shows its tips in the menus' shared tip window).
#include "framework/framework.h"

#include "toolkit/menu/popup_menu_frame_services.h"

#include <gtest/gtest.h>

namespace {

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("toolkit_controls_lists_tests") { SetRegistryKey("LeilaoTests"); }
};

CTestApp theApp;

class CListsServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallPopupMenuServices(); }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CListsServicesEnvironment);

} // namespace
