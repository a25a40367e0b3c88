// Resource ids of the printing windows (toolkit/toolkit.rc takes in
// res/print.rc).
#pragma once

// The printing dialog shown while a job runs: its template and the fields it
// fills (document, printer, port, page); Cancel is IDCANCEL.
#define IDD_EXT_PPVW_PRINTING 30722
#define IDC_EXT_PPVW_PRINTING_DOCUMENT 201
#define IDC_EXT_PPVW_PRINTING_PRINTER 202
#define IDC_EXT_PPVW_PRINTING_PORT 203
#define IDC_EXT_PPVW_PRINTING_PAGE 204

// The preview's cursors: over a page in magnify mode, at the largest zoom.
#define IDC_EXT_PPVW_PAGE 30283
#define IDC_EXT_PPVW_MAX_ZOOM 30284

// The preview tool bar (its resource 30548) and the preview's commands.
#define IDR_EXT_PPVW_TOOLBAR 30548
#define ID_EXT_PPVW_PREV_PAGE 30549
#define ID_EXT_PPVW_PAGE_NUMBER 30550
#define ID_EXT_PPVW_NEXT_PAGE 30551
#define ID_EXT_PPVW_PAGE_MODE_LABEL 30552
#define ID_EXT_PPVW_PAGE_MODE_FIRST 30553
#define ID_EXT_PPVW_PAGE_MODE_LAST 30559
#define ID_EXT_PPVW_VIEW_MODE_LABEL 30560
#define ID_EXT_PPVW_FIT_WIDTH 30561
#define ID_EXT_PPVW_FIT_HEIGHT 30562
#define ID_EXT_PPVW_FIT_SIZE 30563
#define ID_EXT_PPVW_MAGNIFY 30564
#define ID_EXT_PPVW_ZOOM_LABEL 30565
#define ID_EXT_PPVW_ZOOM_IN 30566
#define ID_EXT_PPVW_ZOOM_OUT 30567
#define ID_EXT_PPVW_PAGE_MARGINS 30568
#define ID_EXT_PPVW_OPTIONS 30569
#define ID_EXT_PPVW_PRINT 30570
#define ID_EXT_PPVW_CLOSE 30571
#define ID_EXT_PPVW_ZOOM_PAGE 30572
#define IDS_EXT_PPVW_TIP_ZOOM_IN 30573
#define IDS_EXT_PPVW_TIP_ZOOM_OUT 30574
#define IDS_EXT_PPVW_TIP_ZOOM 30575
#define ID_EXT_PPVW_QUICK_PRINT 30576
#define ID_EXT_PPVW_PRINT_PREVIEW 30577
