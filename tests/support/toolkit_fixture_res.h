// Ids of toolkit_fixture.rc, the resources shared by the toolkit's window
// tests (a resizable dialog, an MDI frame with its child menu and
// accelerators, a context menu, prompts and pane texts). Chosen apart from
// the ids of each test program's own resources.
#pragma once

#define IDD_TEST_RESIZABLE 3200
#define IDC_TEST_EDIT 1001
#define IDC_TEST_LIST 1002
#define IDC_TEST_HALF 1003
#define IDR_TEST_FRAME 3300
#define IDR_TEST_CHILD 3301
#define IDR_TEST_POPUP 3302
#define ID_TEST_CMD_A 43001
#define ID_TEST_CMD_B 43002
#define ID_TEST_CMD_C 43003
#define ID_TEST_PANE_CONN 43100
#define ID_TEST_PANE_OTHER 43101
