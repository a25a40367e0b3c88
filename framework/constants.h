// Numeric constants of the framework layer: its private messages, standard
// window and command ids, bar, frame and layout styles, and flag values.
// They keep the values the framework has always had, because resources and
// stored settings refer to them by number.
#pragma once

#include "framework/platform.h"

// ---------------------------------------------------------------------------
// Private window messages

#define WM_QUERYAFXWNDPROC 0x0360
// Windows sets aside 0x0360 to 0x037F (WM_AFXFIRST to WM_AFXLAST) for the framework, which is why
// these private messages sit below WM_USER. A new one has to stay inside that range, or it may
// clash with a system or control message.
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
// The four reserved names hold their slots open, so that the numbers on either side keep their
// places and nobody reuses one by accident.
#define WM_RESERVED_036F 0x036F
#define WM_RESERVED_0370 0x0370
#define WM_RESERVED_0371 0x0371
#define WM_RESERVED_0372 0x0372
#define WM_SOCKET_NOTIFY 0x0373
#define WM_SOCKET_DEAD 0x0374
#define WM_POPMESSAGESTRING 0x0375

// The 16-bit colour message, used internally to fold the WM_CTLCOLOR*
// family into one message-map entry.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// Base added to a message a parent reflects back to the child control.
#define WM_REFLECT_BASE 0xBC00

// ---------------------------------------------------------------------------
// Command notification codes for CCmdTarget::OnCmdMsg

#define CN_COMMAND 0
// The cast turns -1 into 0xFFFFFFFF, and the codes below count down from there. Control
// notifications in WM_COMMAND carry only 16 bits, at most 0xFFFF, so a real notification code
// can't be mistaken for one of these.
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))
#define CN_EVENT (static_cast<UINT>(-2))
#define CN_OLEVERB (static_cast<UINT>(-3))
#define CN_OLE_UNREGISTER (static_cast<UINT>(-4))

// ---------------------------------------------------------------------------
// Standard window ids

#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PREVIEW_BAR 0xE802
#define AFX_IDW_RESIZE_BAR 0xE803
#define AFX_IDW_REBAR 0xE804
#define AFX_IDW_DIALOGBAR 0xE805
// The dock bar ids are offsets 27 to 31 from AFX_IDW_CONTROLBAR_FIRST, which makes them the top
// five bits of a 32-bit AFX_CONTROLBAR_MASK.
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F
// Gives a bar id its own bit: AFX_IDW_STATUS_BAR is offset 1 and yields 0x2, AFX_IDW_DOCKBAR_TOP
// is offset 27 and yields 0x08000000. A long has 32 bits on Windows, so only ids 0xE800 to 0xE81F
// may be passed, although the control bar range runs on to 0xE8FF.
#define AFX_CONTROLBAR_MASK(nIDC) (1L << ((nIDC)-AFX_IDW_CONTROLBAR_FIRST))

#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
// Sixteen ids, 0xEA00 to 0xEA0F, fit here before the vertical scroll bars begin at 0xEA10; those
// in turn have sixteen before the size box.
#define AFX_IDW_HSCROLL_FIRST 0xEA00
#define AFX_IDW_VSCROLL_FIRST 0xEA10
#define AFX_IDW_SIZE_BOX 0xEA20
#define AFX_IDW_PANE_SAVE 0xEA21

// This range covers the ID_WINDOW_ commands defined further down, which take 0xE130 to 0xE135 of
// it.
#define AFX_IDM_WINDOW_FIRST 0xE130
#define AFX_IDM_WINDOW_LAST 0xE13F
#define AFX_IDM_FIRST_MDICHILD 0xFF00

// ---------------------------------------------------------------------------
// Standard command ids

#define ID_SEPARATOR 0

#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_UPDATE 0xE10A
#define ID_FILE_SAVE_COPY_AS 0xE10B
#define ID_FILE_SEND_MAIL 0xE10C

// The recent-file ids must stay consecutive, so that an entry's index is its id minus
// ID_FILE_MRU_FIRST: 0xE112 is index 2, the third file. The block is full at sixteen, since the
// next number, 0xE120, is already ID_EDIT_CLEAR.
#define ID_FILE_MRU_FIRST 0xE110
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE2 0xE111
#define ID_FILE_MRU_FILE3 0xE112
#define ID_FILE_MRU_FILE4 0xE113
#define ID_FILE_MRU_FILE5 0xE114
#define ID_FILE_MRU_FILE6 0xE115
#define ID_FILE_MRU_FILE7 0xE116
#define ID_FILE_MRU_FILE8 0xE117
#define ID_FILE_MRU_FILE9 0xE118
#define ID_FILE_MRU_FILE10 0xE119
#define ID_FILE_MRU_FILE11 0xE11A
#define ID_FILE_MRU_FILE12 0xE11B
#define ID_FILE_MRU_FILE13 0xE11C
#define ID_FILE_MRU_FILE14 0xE11D
#define ID_FILE_MRU_FILE15 0xE11E
#define ID_FILE_MRU_FILE16 0xE11F
#define ID_FILE_MRU_LAST 0xE11F

#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_PASTE_LINK 0xE126
#define ID_EDIT_PASTE_SPECIAL 0xE127
#define ID_EDIT_REPEAT 0xE128
#define ID_EDIT_REPLACE 0xE129
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C

#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_WINDOW_SPLIT 0xE135

#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147

// Wizard buttons of property sheets
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025

#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151

#define ID_FORMAT_FONT 0xE160

#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306

#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705
#define ID_INDICATOR_KANA 0xE706

// The toolbar, status bar and rebar commands have the same numbers as the matching AFX_IDW_ window
// ids, so one value names both the command and its bar. Change either side only together with the
// other.
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_VIEW_REBAR 0xE804
#define ID_VIEW_AUTOARRANGE 0xE805

// ---------------------------------------------------------------------------
// Resource types of the framework

#define RT_DLGINIT MAKEINTRESOURCE(240)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// ---------------------------------------------------------------------------
// Control bar styles

#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L

// Each border bit is the align bit of the same side shifted right by four: 0x1000 for left becomes
// 0x0100.
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L

#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
// Lies outside the low word that holds the other bar styles, so CBRS_ALL has to name it
// separately. The bit equals WS_DLGFRAME, so a value that mixes bar and window styles can't tell
// the two apart.
#define CBRS_GRIPPER 0x00400000L

// A bar on the top or bottom edge lies horizontally, giving 0xA000; the vertical pair gives
// 0x5000.
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)

#define CBRS_ALL 0x0040FFFFL

#define CBRS_NOALIGN 0x00000000L
// The border goes on the side opposite the alignment, where the bar meets the rest of the frame.
// CBRS_LEFT is 0x1000 | 0x0400 = 0x1400.
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Layout modes of CControlBar::CalcDynamicLayout
#define LM_STRETCH 0x01
// The modes are single bits and can be combined, as in LM_HORZ | LM_COMMIT = 0x42.
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

// ---------------------------------------------------------------------------
// Frame, mini-frame and splitter styles

#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L

#define SPLS_DYNAMIC_SPLIT 0x0001

// ---------------------------------------------------------------------------
// CWnd::m_nFlags

#define WF_TOOLTIPS 0x0001
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_STAYACTIVE 0x0020
#define WF_NOPOPMSG 0x0040
#define WF_MODALDISABLE 0x0080
#define WF_OLECTLCONTAINER 0x0100
#define WF_KEEPMINIACTIVE 0x0200
#define WF_TRACKINGTOOLTIPS 0x0400
#define WF_NOWIN32ISDIALOGMSG 0x0800
#define WF_ISWINFORMSVIEWWND 0x1000

// Modal loop flags (CWnd::RunModalLoop)
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// ---------------------------------------------------------------------------
// Layout modes of CWnd::RepositionBars
enum
{
    reposDefault = 0,
    reposQuery = 1,
    reposExtra = 2,
    // A flag to be added to one of the modes above, which are plain numbers: reposExtra with it is
    // 0x8002. Mask this bit off before comparing the mode.
    reposNoPosLeftOver = 0x8000
};
