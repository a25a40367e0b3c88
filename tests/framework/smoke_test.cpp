#include <gtest/gtest.h>
#include "framework/framework.h"

// The cross build, the static runtime and Wine work together: a window of a
// registered class can be created on the test display and destroyed again.
TEST(Platform, CreatesAWindowUnderTheTestDisplay)
{
    HWND hwnd = ::CreateWindowExA(0, "STATIC", "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    char text[16] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    EXPECT_STREQ(text, "probe");
    EXPECT_TRUE(::DestroyWindow(hwnd));
}
