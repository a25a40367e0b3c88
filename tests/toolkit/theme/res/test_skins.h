// Written by make_test_skins.py: the test skin images (theme_test.rc).
#pragma once

#define IDB_TEST_SKIN_BUTTONS 61001
#define IDB_TEST_SKIN_GRIPPER 61002
#define IDB_TEST_SKIN_GLYPH 61003
#define IDB_TEST_SKIN_TRACK 61004
#define IDB_TEST_SKIN_PAGE 61005
#define IDB_TEST_SKIN_ZOOM_ARROW 61006
#define IDB_TEST_SKIN_ZOOM_THUMB 61007

#ifndef RC_INVOKED
// The guard hides these from the resource compiler, which defines RC_INVOKED and reads the ids
// above but cannot parse C++ constants. COLORREF and RGB need the Windows headers included before
// this one.
constexpr COLORREF kTestSkinButtons[] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(200, 200, 30)};
constexpr COLORREF kTestSkinGripper[] = {RGB(120, 10, 10), RGB(10, 120, 10), RGB(10, 10, 120)};
constexpr COLORREF kTestSkinZoom[] = {RGB(250, 120, 0), RGB(0, 250, 120), RGB(120, 0, 250)};
constexpr COLORREF kTestSkinTrack = RGB(90, 90, 90);
#endif
