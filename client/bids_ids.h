// Resource ids of the bids-list dialog, its list's context menu and the
// best-bid mark (client/bids.rc).
#pragma once

// Dialog template (a child dialog without caption, hosted in the
// "Lista de Lances" bar).
#define IDD_BIDS_LIST 153

// Images and menus.
#define IDI_BEST_BID 142  // 16 x 16: the best bid's mark
#define IDR_BIDS_MENU 151 // the bids list's context menu

// Controls of the dialog.
#define IDC_BIDS_LIST 1013
#define IDC_BIDS_BEST_LABEL 1050
#define IDC_BIDS_BEST 1052
#define IDC_BIDS_PARTICIPANT 1053
#define IDC_BIDS_VARIATION_LABEL 1054
#define IDC_BIDS_VALUE 1055
#define IDC_BIDS_VARIATION 1056
#define IDC_BIDS_GROUP 1058
#define IDC_BIDS_LIST_LABEL 1059

// Commands of the context menu (handled by the bids list itself).
#define ID_BIDS_CLASSIFY 32795
#define ID_BIDS_DISQUALIFY 32798
#define ID_BIDS_PROPOSAL 32799
#define ID_BIDS_TITLE 65535 // the participant's name, disabled
