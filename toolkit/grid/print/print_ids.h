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
