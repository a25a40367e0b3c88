// DockedPositionRecord: where a fixed-size bar (a tool bar) stood in a row of
// a frame-edge dock bar: its priority in the row, its rectangle and its
// recorded lengths. The frame-edge dock bars read and update it while they
// lay their rows out, and the docking state stores it. Plain value record,
// copied by value.
//
// Archive form (little-endian, through CArchive):
//   DWORD 1                                 an empty record; nothing follows
//   DWORD 0, DWORD order, LONG left, top, right, bottom, LONG x, y, DWORD value
// Loading reads the first DWORD and stops when its bit 0 is set.
#pragma once

#include "framework/framework.h"

struct DockedPositionRecord
{
    // The empty record: every field 0, the value 1.
    DockedPositionRecord();

    // The order value is 0.
    bool IsEmpty() const { return m_dwOrder == 0; }
    // Back to the empty record.
    void Reset();
    void CopyFrom(const DockedPositionRecord& other);
    // Stores or loads the record. Loading starts from the empty record; a
    // short read raises the archive's end-of-file exception and leaves the
    // record empty.
    void Serialize(CArchive& ar);

    // The bar's priority in its row; a lower value is a higher priority, 0
    // marks an empty record.
    DWORD m_dwOrder;
    // The bar's recorded place.
    RECT m_rc;
    // x: the recorded length in a horizontal dock bar; y: in a vertical one.
    POINT m_pt;
    // Kept with the record and stored with it.
    DWORD m_dwValue;
};
