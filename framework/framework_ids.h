// Resource ids of the framework layer's own strings (framework.rc). A
// program may define the same ids in its own resources to replace them.
#pragma once

// Application and status-bar strings
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_HELPMODEMESSAGE 0xE002

// System-command prompts (status bar text for the window menu)
#define AFX_IDS_SCFIRST 0xEF00
#define AFX_IDS_SCSIZE 0xEF00
#define AFX_IDS_SCMOVE 0xEF01
#define AFX_IDS_SCMINIMIZE 0xEF02
#define AFX_IDS_SCMAXIMIZE 0xEF03
#define AFX_IDS_SCNEXTWINDOW 0xEF04
#define AFX_IDS_SCPREVWINDOW 0xEF05
#define AFX_IDS_SCCLOSE 0xEF06
#define AFX_IDS_SCRESTORE 0xEF12
#define AFX_IDS_SCTASKLIST 0xEF13

// Dialog data exchange and validation prompts
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117
#define AFX_IDP_PARSE_DATETIME 0xF118
#define AFX_IDP_PARSE_CURRENCY 0xF119

// Printing and print preview
#define AFX_IDS_PRINTONPORT 0xF040     // "on %1"
#define AFX_IDS_PRINTPAGENUM 0xF043    // "Page %u"
#define AFX_IDS_PRINTDEFAULTEXT 0xF045 // "prn"
#define AFX_IDS_PRINTDEFAULT 0xF046    // "Output.prn"
#define AFX_IDS_PRINTFILTER 0xF047     // print-to-file filter
#define AFX_IDS_PRINTCAPTION 0xF048    // "Print to File"
#define AFX_IDS_PRINTTOFILE 0xF049     // "to %1"
#define AFX_IDP_FAILED_TO_START_PRINT 0xF106
// Help id of the print-setup dialog
#define AFX_IDD_PRINTSETUP 0x7009
