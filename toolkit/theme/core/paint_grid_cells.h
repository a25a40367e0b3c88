// What the grid painters (outer and header cells, sort arrows, the group-by
// area) ask of the grid window, the report grid and its columns. The grid
// subsystems come later; their classes implement these interfaces and the
// painters find them with dynamic_cast on the object they are given.
//
// Outer-area codes as the grid passes them to PaintGridCellBackground: 0x100
// marks an outer (header) area; the low nibble is 1 top, 2 bottom, 4 left,
// 8 right, 5, 6, 9 and 10 the corners; 0x1000 and 0x2000 mark two further
// kinds of top and bottom areas, 0x400 and 0x800 two further kinds of left and
// right areas.
#pragma once

#include "toolkit/base/bitmap.h"
#include "toolkit/theme/core/paint_manager.h"

// Implemented by CExtGridWnd (and so by the report grid).
class CExtGridWndThemeServices
{
public:
    enum : DWORD
    {
        AREA_OUTER = 0x100,
        AREA_SIDE_MASK = 0x0F,
        AREA_TOP = 0x01,
        AREA_BOTTOM = 0x02,
        AREA_LEFT = 0x04,
        AREA_RIGHT = 0x08,
    };

    virtual ~CExtGridWndThemeServices() = default;

    // The background colour the grid gives a cell (nVisibleColNo and
    // nVisibleRowNo are 0 for the painters' queries), COLORREF(-1) for the
    // cell's own background.
    virtual COLORREF GetCellBackgroundColor(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                            CObject* pCallerA, CObject* pCallerB, DWORD dwAreaFlags,
                                            DWORD dwCellFlags) = 0;
    // The grid's colour of a system-colour index.
    virtual COLORREF GetGridColor(int nSysColorIndex) = 0;
    // The grid's brush of a code: -1 dark, -2 darker, -3 darkest (the
    // paint manager's half-tone brushes or their system variants).
    virtual HBRUSH GetGridBrush(int nCode) = 0;
    // How many outer columns the grid has at the left and at the right.
    virtual LONG GetOuterColumnCountLeft() = 0;
    virtual LONG GetOuterColumnCountRight() = 0;
    // The grid's style word.
    virtual DWORD GetGridStyle() = 0;
    // How many data columns the grid has, and the top header cell of one
    // (nullptr when none).
    virtual LONG GetColumnCount() = 0;
    virtual CObject* GetTopHeaderCell(LONG nColNo) = 0;
};

// Implemented by CExtReportGridWnd.
class CExtReportGridThemeServices
{
public:
    enum : DWORD
    {
        // The two flags that frame header cells and drop their separators.
        FLAG_HEADER_A = 0x01,
        FLAG_HEADER_B = 0x02,
        // The style bit that drops the last top header cell's separator.
        STYLE_NO_LAST_SEPARATOR = 0x1000,
    };

    virtual ~CExtReportGridThemeServices() = default;

    virtual DWORD GetReportGridFlags() = 0;
    virtual DWORD GetReportGridStyle() = 0;
    // The report grid's window (nullptr before it is created).
    virtual HWND GetReportGridHwnd() = 0;
    // The shared 8 x 22 header image the report grid loads when it is
    // constructed (the Office 2003 line draws header cells from it).
    virtual const CExtBitmap& GetHeaderImage() = 0;
};

// Implemented by CExtReportGridColumn.
class CExtReportGridColumnThemeServices
{
public:
    virtual ~CExtReportGridColumnThemeServices() = default;

    // The report grid the column belongs to (nullptr when none); it
    // implements CExtReportGridThemeServices and CExtGridWndThemeServices.
    virtual CObject* GetReportGrid() = 0;
};
