// The menu tests run as a program with popup menus does: the menus' services
// (dialog system menus, edit context menus, button menus, tips) installed
// before the first test.
#include <gtest/gtest.h>

#include "toolkit/menu/popup_menu_frame_services.h"

namespace {

class CMenuServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallPopupMenuServices(); }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CMenuServicesEnvironment);

} // namespace
