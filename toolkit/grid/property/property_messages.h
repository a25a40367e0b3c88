// The name of the registered window message of the property grid control.
// The control itself is not part of the toolkit; the name is registered with
// the other registered messages when the toolkit starts.
#pragma once

namespace ext_msg_name {

constexpr char kPropertyGridCtrlInitPropertyGridCtrl[] = "CExtPropertyGridCtrl::g_nMsgInitPropertyGridCtrl";

} // namespace ext_msg_name
