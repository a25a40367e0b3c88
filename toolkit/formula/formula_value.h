// CExtFormulaValue: what an expression node, a function's argument or a
// referenced cell evaluates to. It is nothing (empty), one value (held as
// the VARIANT of an embedded variant cell, so that the grid's conversions,
// texts and comparison apply and a formula cell can take the value as it
// is) or a set of cell ranges (data-area columns and rows) standing for the
// cells themselves. Errors are not values: evaluation answers its error
// code beside the value.
//
// The value cell is made without a data provider and never counts as
// undefined (EGCSEX_UNDEFINED removed), not even after a reset. Results are
// written with the cell's Assign... setters, then the kind is set to
// KIND_SINGLE. Values are not copied but assigned.
#pragma once

#include "framework/framework.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/grid/range_set.h"

class CExtFormulaValue
{
public:
    enum e_kind_t : LONG
    {
        KIND_EMPTY = 0,
        KIND_SINGLE = 1,
        KIND_RANGE = 2,
    };

    // Empty, no ranges, the cell holding VT_EMPTY and defined.
    CExtFormulaValue();
    // Reset, then the ranges and the cell go.
    virtual ~CExtFormulaValue();
    CExtFormulaValue(const CExtFormulaValue&) = delete;
    CExtFormulaValue& operator=(const CExtFormulaValue&) = delete;

    // A VT_DATE value becomes the VT_R8 number of the same date (days since
    // 30 December 1899, the time as the fraction); on 1 January 1900, at any
    // time of the day, 2 less. Answers false and changes nothing for any
    // other type.
    virtual bool DateToNumber();
    // The two cells compared as the grid compares cells (the VARIANTs first:
    // one type directly, mixed types through the platform's comparison):
    // negative, 0 or positive.
    virtual int Compare(const CExtFormulaValue& other) const;
    // The kind and the whole cell (value, colours, fonts, join, texts); the
    // ranges stay as they were. The copied VARIANT is the copy's own.
    virtual void Assign(const CExtFormulaValue& other);
    virtual bool IsEmpty() const;
    // Empty; numeric, boolean, currency, decimal, date and error values keep
    // their type with a zero value, any other (a text) becomes VT_EMPTY; the
    // cell stays defined; no ranges.
    virtual void Reset();

    // The VARIANT type of the value (VT_EMPTY when it holds none).
    VARTYPE GetValueType() const;

    LONG m_nKind;
    CExtGridCellVariant m_cell;
    CExtGridRangeSet m_ranges;
};
