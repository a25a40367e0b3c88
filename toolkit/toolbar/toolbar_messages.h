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

// The customization site: the site query up a window's parents (WPARAM
// points to the site pointer to fill), a new accelerator table for the frame
// (WPARAM), the accelerator rebuild posted to the host, the Customize
// dialog's content refresh, and customize mode started late.
constexpr char kCustomizeSiteQueryCustomizeSite[] = "CExtCustomizeSite::g_nMsgQueryCustomizeSite";
constexpr char kCustomizeSiteAssignAccelTable[] = "CExtCustomizeSite::g_nMsgAssignAccelTable";
constexpr char kCustomizeSiteSyncAccelTable[] = "CExtCustomizeSite::g_nMsgSyncAccelTable";
constexpr char kCustomizeSiteSyncContent[] = "CExtCustomizeSite::g_nMsgSyncContent";
constexpr char kCustomizeSiteDelayCustomization[] = "CExtCustomizeSite::g_nMsgDelayCustomization";

// A slider button's position was changed by the user (WPARAM: the button's
// command id, LPARAM: the new position), sent to its command target.
constexpr char kBarSliderButtonPositionChanged[] = "CExtBarSliderButton::g_nMsgPositionChanged";

} // namespace ext_msg_name

namespace ext_class_name {

// The frame window a field button's width is dragged with.
constexpr char kCustomizeSiteResizerWindow[] = "Talvex-CustomizeSite-ResizerWindow";

} // namespace ext_class_name
