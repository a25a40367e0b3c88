// The names of the registered window messages of the header and list
// controls.
#pragma once

namespace ext_msg_name {

// Sent by a header control to its parent when an item's button is clicked
// (wParam the item, lParam the header object); a list view passes it on to
// its own parent.
constexpr char kHeaderCtrlHeaderButtonClick[] = "CExtHeaderCtrl::g_nMsgHeaderButtonClick";

} // namespace ext_msg_name
