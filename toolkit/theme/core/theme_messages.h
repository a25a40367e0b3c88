// The names of the registered window messages of the theme core.
#pragma once

namespace ext_msg_name {

constexpr char kPaintManagerPaintInheritedBackground[] = "CExtPaintManager::g_nMsgPaintInheritedBackground";
constexpr char kPaintManagerAutoPtrPaintManagerChanged[] =
    "CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged";

} // namespace ext_msg_name
