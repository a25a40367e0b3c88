// What the grid window asks of particular cells. The grid names no concrete
// cell class for these: it finds the interface on a cell with dynamic_cast,
// and the cells that have the value implement it.
#pragma once

#include "framework/framework.h"

class CExtGridCell;

// An IP-address cell's address, the first octet in the high byte. Editing
// started by typing a digit puts that digit into the first octet.
class IExtGridIPAddressValue
{
public:
    virtual ~IExtGridIPAddressValue() {}
    virtual DWORD GetAddress() const = 0;
    virtual void SetAddress(DWORD dwAddress) = 0;
};

// The header filter cells answer IExtGridHeaderFilter (grid_header_filter.h).
