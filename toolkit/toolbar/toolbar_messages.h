// The names of the registered window messages of the tool bars. Each is
// registered once, at start-up, under the name given here.
#pragma once

namespace ext_msg_name {

// Opens the menu of a tool-bar button (WPARAM: the button index, LPARAM: the
// popup selects its first item).
constexpr char kToolBarTrackButtonMenu[] = "CExtToolControlBar::g_nMsgTrackButtonMenu";
// Sent by the menu bar to its dock site (else its parent) before it shows a
// system menu (WPARAM: the popup menu, LPARAM: the window of the menu).
constexpr char kMenuControlBarPrepareSystemMenu[] = "CExtMenuControlBar::g_nMsgPrepareSystemMenu";
// The message a button sends to its hosted control when its menu should open
// is named by the frame skin, whose buttons answer it:
// kToolControlBarContinueTrackMenu in toolkit/frame/frame_messages.h.

} // namespace ext_msg_name
