// Resource and command ids of the client program (client.rc). The dialogs of
// the lists and of the logon, rooms and loading steps keep theirs in
// dialog_ids.h.
#pragma once

// Frame, lots child, icons.
#define IDR_MAINFRAME 128 // frame: menu, accelerators, icon, title
#define IDR_LOTSCHILD 129 // lots child: menu and accelerators
#define IDD_ABOUTBOX 100
#define IDD_SPLASH 130
#define IDB_SPLASH 131 // the splash's picture, 320 x 96
#define IDD_CONFIG 133
#define IDB_NOTIFIER 161 // the notifier's skin, 148 x 120

// Strings.
#define IDS_WINSOCK_INIT_FAILED 104 // "Erro na iniciação do TCP/IP (Winsock)"
#define IDS_OLE_INIT_FAILED 106     // "Erro na iniciação do OLE"

// Controls.
#define IDC_SPLASH_VERSION 1000
#define IDC_SPLASH_PICTURE 1001
#define IDC_CONFIG_MAX_MESSAGES 1009
#define IDC_CONFIG_SERVER_NAME 1061
#define IDC_ABOUT_LINK 1037

// Commands of the frame (menu, accelerators and, later, the ribbon).
#define ID_LOT_DETAIL 32771
#define ID_LOT_BID 32772
#define ID_CONNECT 32773
#define ID_CONFIGURE 32774
#define ID_HAMMER 32775
#define ID_WITHDRAW 32776
#define ID_OPEN_LOT 32777
#define ID_CANCEL_LOT 32778
#define ID_SEND_MESSAGE 32779
#define ID_UNLOCK_BID 32780
#define ID_MINIMUM_VARIATION 32781
#define ID_PUBLISH_NAMES 32782
#define ID_RANDOM_CLOSING 32783
#define ID_START_EXTENSION 32784
#define ID_END_EXTENSION 32785
#define ID_PRESENT_DEFENCE 32802

// Bars and panes.
#define ID_VIEW_BIDS_BAR 105      // the "Lista de Lances" bar's id and toggle command
#define ID_VIEW_HISTORY_BAR 32789 // the "Histórico" bar's id and toggle command
#define ID_VIEW_TOGGLE_137 137    // toggle commands without a bar in this frame
#define ID_VIEW_TOGGLE_32787 32787
#define ID_VIEW_TOGGLE_32801 32801
#define ID_INDICATOR_CONNECTION 59142 // status pane 4: "Sem Conexão"
#define ID_MDI_TABS 32766
#define ID_TICKER_BAR 59647
#define ID_RIBBON_BAR 59397

// The frame's keep-alive timer.
#define ID_TIMER_KEEPALIVE 40

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
