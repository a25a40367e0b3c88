// The names of the registered window messages of the header and list
// controls.
#pragma once

namespace ext_msg_name {

// Sent by a header control to its parent when an item's button is clicked
// (wParam the item, lParam the header object); a list view passes it on to
// its own parent.
constexpr char kHeaderCtrlHeaderButtonClick[] = "CExtHeaderCtrl::g_nMsgHeaderButtonClick";

// Sent by a tree control to its parent when its focus moves (wParam the tree
// object, lParam 1, or 3 for a click) and once more (lParam 0) when the focus
// has rested on an item.
constexpr char kTreeCtrlItemDelayedFocus[] = "CExtTreeCtrl::g_nMsgTreeItemDelayedFocus";

} // namespace ext_msg_name
