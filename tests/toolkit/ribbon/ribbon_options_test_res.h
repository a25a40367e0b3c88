// Ids of ribbon_options_test.rc: two Options dialog templates that space
// their buttons differently, and a page template with one of each of the
// page's small controls.
#pragma once

#define IDD_TEST_OPTIONS_TIGHT 3601
#define IDD_TEST_OPTIONS_LOOSE 3602
#define IDD_TEST_OPTIONS_PAGE 3603
#define IDC_TEST_OPTIONS_LABEL 3611
#define IDC_TEST_OPTIONS_ARROW 3612
#define IDC_TEST_OPTIONS_LIST 3613
#define IDC_TEST_OPTIONS_BUTTON 3614
