// Resource ids of the dialogs of the auctioneer's and broker's commands
// (client/command_dialogs.rc): bid, unlock, minimum variation, timed
// closing, message, end of auction and end of extension.
#pragma once

// Dialog templates.
#define IDD_BID 132
#define IDD_MESSAGE 135
#define IDD_MIN_VARIATION 139
#define IDD_UNLOCK 140
#define IDD_END_AUCTION 144
#define IDD_TIMED_CLOSE 155
#define IDD_END_EXTENSION 163

// Lot identification shared by the bid, unlock and minimum-variation dialogs.
#define IDC_CMD_TENDER 1001
#define IDC_CMD_LOT 1002
#define IDC_CMD_ITEM 1003
#define IDC_CMD_CLIENTS 1005
#define IDC_CMD_IDENT_GROUP 1029

// Bid dialog.
#define IDC_BID_CLIENT_NAME 1004
#define IDC_BID_VALUE 1015
#define IDC_BID_BEST_VALUE 1016
#define IDC_BID_ICMS 1017
#define IDC_BID_REDUCTION 1019
#define IDC_BID_MODE 1060
#define IDC_BID_MODE_LABEL 1075
#define IDC_BID_TENDER_LABEL 1076
#define IDC_BID_LOT_LABEL 1077
#define IDC_BID_BEST_LABEL 1078
#define IDC_BID_CLIENT_LABEL 1079
#define IDC_BID_VALUE_LABEL 1080
#define IDC_BID_ICMS_LABEL 1081
#define IDC_BID_REDUCTION_LABEL 1082
#define IDC_BID_ICMS_BUTTON 3
#define IDC_BID_ROUND_BUTTON 4

// Minimum-variation dialog.
#define IDC_STEP_OPENING_PRICE 1020
#define IDC_STEP_BEST_PRICE 1021
#define IDC_STEP_MIN_VARIATION 1022
#define IDC_STEP_PRICE_GROUP 1032

// Timed-closing dialog.
#define IDC_AUTOCOUNT_SPIN 1064
#define IDC_AUTOCOUNT_SECONDS 1065
#define IDC_AUTOCOUNT_REPEAT 1066
#define IDC_AUTOCOUNT_GROUP 1067

// Message dialog.
#define IDC_MESSAGE_TEXT 1012
#define IDC_MESSAGE_TIE_TO_LOT 1034

// End-of-auction dialog.
#define IDC_FINISH_END 1024
#define IDC_FINISH_CONTINUE 1025
#define IDC_FINISH_PUBLISH 1026
#define IDC_FINISH_REMAINING 1028
#define IDC_FINISH_MODE_GROUP 1030

// End-of-extension dialog.
#define IDC_PROROGATION_GROUP 1083
#define IDC_PROROGATION_DEAL 1084
#define IDC_PROROGATION_NO_DEAL 1085
