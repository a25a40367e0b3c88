// The names of the registered window messages of the tool bars. Each is
// registered once, at start-up, under the name given here.
#pragma once

namespace ext_msg_name {

// Opens the menu of a tool-bar button (WPARAM: the button index, LPARAM: the
// popup selects its first item).
constexpr char kToolBarTrackButtonMenu[] = "CExtToolControlBar::g_nMsgTrackButtonMenu";
// Sent by a button to its hosted control when its menu should open
// (WPARAM: the button, LPARAM: select the first item).
constexpr char kToolBarContinueTrackMenu[] = "CExtToolControlBar::g_nMsgContinueTrackMenu";

} // namespace ext_msg_name
