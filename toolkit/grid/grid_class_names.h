// Names the grid registers with the system.
#pragma once

namespace ext_class_name {

// The registered clipboard format of the grid's cell blocks.
constexpr char kGridClipboardFormat[] = "Talvex-CExtGridWnd-clipboard-format";

} // namespace ext_class_name
