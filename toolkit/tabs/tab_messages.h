// The names of the registered window messages the tab strips handle and that
// a later subsystem (docking) registers and sends as well; the later
// subsystem registers them through these constants. And the private messages
// of this folder's windows.
#pragma once

namespace ext_msg_name {

// Sent by the docking layout to every window it positions: a window that
// takes no room in the layout sets the answer bit of the query record.
constexpr char kControlBarQueryRepositionCalcEffect[] = "CExtControlBar::g_nMsgQueryRepositionCalcEffect";

} // namespace ext_msg_name

namespace ext_msg {

// WM_USER + 200, posted by a tab page container to itself when it was made
// from a dialog template: it creates its strip once the window is attached.
constexpr unsigned int kTabPageContainerCreateStrip = 0x0400 + 200;

} // namespace ext_msg
