// Names the grid registers with the system.
#pragma once

namespace ext_class_name {

// The registered clipboard format of the grid's cell blocks.
constexpr char kGridClipboardFormat[] = "Talvex-CExtGridWnd-clipboard-format";

// The header-filter cell class, made where a filter value refresh finds no
// cell (the cell family registers it).
constexpr char kGridHeaderFilterCellClass[] = "CExtGridCellHeaderFilter";

} // namespace ext_class_name
