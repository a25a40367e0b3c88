// The hash maps of the formula engine, all CExtHashMapT of toolkit/base with
// blocks of 10 associations:
//   - CExtFormulaCellMap: cell position to formula cell, the formula cells of
//     a sheet and the evaluation context of one recalculation (the cells
//     computed, or being computed, in it);
//   - CExtFormulaPairMap: cell position to cell position, the pairs of cells
//     that reference each other;
//   - CExtFormulaItemSet: expression node to bool, the nodes made during one
//     parse that no tree owns yet.
// A cell position is 64 bits: the column index of the grid's data area in the
// low half and the row index in the high half (outer header columns and rows
// not counted). The maps never own what their pointers point to.
//
// The position-to-position map has an archive form (the count, then 8 bytes
// for each key and each value); maps holding pointers have none.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/ext_hash_map.h"

class CExtFormulaGridCell;
class CExtFormulaItem;

typedef CExtHashMapT<ULONGLONG, ULONGLONG, CExtFormulaGridCell*, CExtFormulaGridCell*> CExtFormulaCellMap;
typedef CExtHashMapT<ULONGLONG, ULONGLONG, ULONGLONG, ULONGLONG> CExtFormulaPairMap;
typedef CExtHashMapT<CExtFormulaItem*, CExtFormulaItem*, bool, bool> CExtFormulaItemSet;

// The 64-bit position of a cell of the data area.
inline ULONGLONG FormulaCellKey(LONG nColumn, LONG nRow)
{
    return static_cast<ULONGLONG>(static_cast<ULONG>(nColumn)) |
           (static_cast<ULONGLONG>(static_cast<ULONG>(nRow)) << 32);
}
inline LONG FormulaCellKeyColumn(ULONGLONG nKey)
{
    return static_cast<LONG>(static_cast<ULONG>(nKey));
}
inline LONG FormulaCellKeyRow(ULONGLONG nKey)
{
    return static_cast<LONG>(static_cast<ULONG>(nKey >> 32));
}
