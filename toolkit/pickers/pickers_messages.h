// The names of the registered window messages of the field editors.
#pragma once

#include "toolkit/menu/menu_messages.h"

namespace ext_msg_name {

constexpr char kDurationWndChangingNotification[] = "CExtDurationWnd::g_nMsgChangingNotification";
constexpr char kDateTimeWndChangingNotification[] = "CExtDateTimeWnd::g_nMsgChangingNotification";
constexpr char kLLBaseControlPropertiesChangingNotification[] =
    "CExtLLBaseControlProperties::g_nMsgChangingNotification";

} // namespace ext_msg_name
