// Resources of the popup menu tests.
#pragma once

#define IDR_MENU_TEST 401
#define IDR_MDI_TEST 402
#define ID_T_OPEN 41001
#define ID_T_SAVE 41002
#define ID_T_EXIT 41003
#define ID_T_BID 41004
#define ID_T_DEFAULT 41005
#define ID_T_MRU_PLACEHOLDER 57616
