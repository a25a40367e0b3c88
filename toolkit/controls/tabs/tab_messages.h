// The names of the registered window messages the tab strips handle and that
// a later subsystem (docking) registers and sends as well; the later
// subsystem registers them through these constants.
#pragma once

namespace ext_msg_name {

// Sent by the docking layout to every window it positions: a window that
// takes no room in the layout sets the answer bit of the query record.
constexpr char kControlBarQueryRepositionCalcEffect[] = "CExtControlBar::g_nMsgQueryRepositionCalcEffect";

} // namespace ext_msg_name
