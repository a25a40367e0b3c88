// The application object of the in-place editing tests (profile
// HKCU\\Software\\LeilaoTests\\toolkit_grid_editors_tests), and the toolkit's
// services installed before the first test as the client installs them.
#include "framework/framework.h"

#include "toolkit/toolkit_services.h"

#include <gtest/gtest.h>

namespace {

class CEditorsTestApp : public CWinApp
{
public:
    CEditorsTestApp() : CWinApp("toolkit_grid_editors_tests") { SetRegistryKey("LeilaoTests"); }
};

CEditorsTestApp theEditorsTestApp;

class CEditorsServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallToolkitServices(); }
};

const ::testing::Environment* const g_pEditorsEnvironment =
    ::testing::AddGlobalTestEnvironment(new CEditorsServicesEnvironment);

} // namespace
