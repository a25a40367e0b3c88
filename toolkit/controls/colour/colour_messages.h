// The names of the registered window messages of the colour controls.
#pragma once

namespace ext_msg_name {

// Sent by a colour control to its parent after a mouse gesture changed the
// selected colour (wParam the control's window, lParam its colour block).
constexpr char kColorCtrlColorChanged[] = "CExtColorCtrl::g_nMsgColorChanged";

} // namespace ext_msg_name
