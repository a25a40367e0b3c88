// CExtGridCellBlock: the block of cells the grid puts on the clipboard and
// hands to a drag, written and read in one place for both.
//
// Layout, little-endian signed 32-bit words (offsets of the clipboard block):
//   0, 4, 8   three reserved words, written 0
//   (drag block only) the drag origin's column and row
//   12..24    the bounding rectangle of the ranges: left, right, top, bottom
//   28        the ranges (the range set's archive form)
//   then      the cell count N, then N times column, row (inner positions)
//             and the cell as the cell archive stores it
// The clipboard reader rejects a block whose third reserved word is not 0,
// the drag reader one whose second is not 0; each ignores the others.
//
// A block may come from another process: before anything is made from it,
// its counts must fit its size, its ranges must be ordered and not
// negative, every cell must lie in the ranges and every cell class goes
// through LoadGridCellFromArchive. A block that fails any of these reads as
// nothing.
#pragma once

#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/range_set.h"

class CExtGridCellBlock
{
public:
    enum EKind
    {
        CLIPBOARD = 0,
        DRAG = 1,
    };

    explicit CExtGridCellBlock(EKind eKind = CLIPBOARD) : m_eKind(eKind) {}

    // The header and the ranges into a storing archive; the bounding
    // rectangle is the ranges' own. Archive exceptions pass.
    void StoreHeader(CArchive& ar);
    // Reads them back; the checked reserved word not 0, unordered or
    // negative ranges raise the archive exception.
    void LoadHeader(CArchive& ar);

    // Whether the bytes can hold a block of this kind: the fixed header,
    // the range count and the cell count each within the bytes left.
    static bool CheckLayout(const void* pBytes, SIZE_T nBytes, EKind eKind);

    // Writing in two steps around the walk of a command: BeginWrite opens
    // the walker's storing archive over a movable shared global block (the
    // cells see it during the walk) and writes the header and the ranges;
    // EndWrite adds the walker's collected cells and hands the block over.
    // False or null when the memory file, the archive or a record fails
    // (the archive is closed then).
    bool BeginWrite(CExtGridWnd::for_each_accmd_range_t& walker);
    HGLOBAL EndWrite(CExtGridWnd::for_each_accmd_range_t& walker);
    // Both steps over cells already collected.
    HGLOBAL Write(CExtGridWnd::for_each_accmd_range_t& walker);
    // Reads a whole block (which stays the caller's) into this header and
    // the walker's cells (made in its allocator). False, with the ranges and
    // the walker's cells empty, on any fault.
    bool Read(HGLOBAL hBlock, CExtGridWnd::for_each_accmd_range_t& walker);

    // The offset of the bounding rectangle in a block of the kind.
    static SIZE_T HeaderSize(EKind eKind) { return eKind == DRAG ? 20 : 12; }

    EKind m_eKind;
    // The drag block's origin (column, row).
    CPoint m_ptOrigin{-1, -1};
    // The bounding rectangle of the ranges.
    CRect m_rcBounds{0, 0, 0, 0};
    CExtGridRangeSet m_ranges;
};

// The text form of collected cells: their texts over the bounding rectangle
// of their positions, "\t" between the columns and "\r\n" after every row;
// empty without cells.
CString GridCellsToText(const CExtGridWnd::for_each_accmd_range_t::cell_map_t& mapCells);
