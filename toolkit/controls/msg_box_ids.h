// Ids of the toolkit message box (toolkit/toolkit.rc, msg_box.h): the button
// and control ids beyond the platform's, and the strings of the button
// captions and check-box texts.
#pragma once

// Button and control ids (the platform's go from IDOK 1 to IDCONTINUE 11).
#define IDYESTOALL 14
#define IDNOTOALL 15
#define IDSKIP 16
#define IDSKIPALL 17
#define IDIGNOREALL 18
#define IDDONOTSHOWAGAIN 19
#define IDCOPY 20

#define IDS_EXT_MSGBOX_BTN_OK 30742
#define IDS_EXT_MSGBOX_BTN_CANCEL 30743
#define IDS_EXT_MSGBOX_BTN_ABORT 30744
#define IDS_EXT_MSGBOX_BTN_RETRY 30745
#define IDS_EXT_MSGBOX_BTN_IGNORE 30746
#define IDS_EXT_MSGBOX_BTN_IGNORE_ALL 30747
#define IDS_EXT_MSGBOX_BTN_YES 30748
#define IDS_EXT_MSGBOX_BTN_YES_TO_ALL 30749
#define IDS_EXT_MSGBOX_BTN_NO 30750
#define IDS_EXT_MSGBOX_BTN_NO_TO_ALL 30751
#define IDS_EXT_MSGBOX_BTN_CONTINUE 30752
#define IDS_EXT_MSGBOX_BTN_SKIP 30753
#define IDS_EXT_MSGBOX_BTN_SKIP_ALL 30754
#define IDS_EXT_MSGBOX_BTN_HELP 30755
#define IDS_EXT_MSGBOX_CHECK_DO_NOT_DISPLAY_AGAIN 30756
#define IDS_EXT_MSGBOX_CHECK_DO_NOT_ASK_AGAIN 30757
#define IDS_EXT_MSGBOX_BTN_COPY 30758
