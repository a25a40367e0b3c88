// What the grid window asks of a header-filter cell and of its popup. The
// grid keeps no filter state itself: a cell of an outer header row (column)
// that answers this interface (found by dynamic_cast) filters the inner rows
// (columns) by the values of its inner column (row). The filter cells and
// their popup come with the cell family, which implements these.
#pragma once

#include "framework/framework.h"

class CExtGridCell;
class CExtGridWnd;

class IExtGridHeaderFilter
{
public:
    virtual ~IExtGridHeaderFilter() {}
    // Whether the filter hides anything as it stands.
    virtual bool IsHeaderFilterActive() const = 0;
    // Back to showing everything.
    virtual void ResetHeaderFilter() = 0;
    // True when the data cell fails the filter (hides its row or column).
    virtual bool HeaderFilterFails(const CExtGridCell& cellData) const = 0;
    // The filter's own state, stored or loaded; throws on a malformed state.
    virtual void SerializeHeaderFilterState(CArchive& ar) = 0;
    // Loading in two steps, so that a refused state changes no filter: a
    // scratch filter of this one's making (deleted through this interface)
    // loads the stored state, and once every filter of the state has loaded
    // its own, each takes its scratch filter's state.
    virtual IExtGridHeaderFilter* NewHeaderFilterScratch() const = 0;
    virtual void ApplyHeaderFilterScratch(const IExtGridHeaderFilter& scratch) = 0;
    // The filter cell's own list of the values its row or column holds (the
    // grid fills it); null for a filter without one.
    virtual CStringArray* GetHeaderFilterValueList() { return nullptr; }

    // The filter of a cell, or null when it is no header-filter cell.
    static IExtGridHeaderFilter* Of(CExtGridCell* pCell);
};

// The popup of a header-filter cell as the grid sees it after the user
// changed the choice: its flags (0x1 the value list is to be refilled, which
// clears 0x2) and its sorted list of values.
class IExtGridHeaderFilterPopup
{
public:
    enum : DWORD
    {
        FILTER_POPUP_REFILL_VALUES = 0x1,
        FILTER_POPUP_VALUES_PENDING = 0x2,
    };
    virtual ~IExtGridHeaderFilterPopup() {}
    virtual DWORD GetHeaderFilterPopupFlags() const = 0;
    virtual void ModifyHeaderFilterPopupFlags(DWORD dwAdd, DWORD dwRemove) = 0;
    virtual CStringArray& GetHeaderFilterValues() = 0;
};
