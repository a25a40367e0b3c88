// The names of the registered window messages the control bars and dock bars
// register and send. Each is registered once, at start-up, under the name
// given here; a later subsystem that answers one (the dynamic bar site answers
// its finder) takes the constant from this header.
#pragma once

namespace ext_msg_name {

// The bar asks its dock site (else its owner, else its parent) to measure or
// paint its non-client area (WPARAM: CExtControlBar::CustomNcAreaQuery*).
constexpr char kControlBarCustomNcAreaQuery[] = "CExtControlBar::g_nMsgCustomNcAreaQuery";
// May the focus move (WPARAM: CExtControlBar::FocusChangeQuery*).
constexpr char kControlBarQueryFocusChangingEnabled[] = "CExtControlBar::g_nMsgQueryFocusChangingEnabled";
// A bar menu is being built: the receiver may supply or fill it.
constexpr char kControlBarConstructPopupMenu[] = "CExtControlBar::g_nMsgConstructPopupMenu";
// A bar button puts its command into a bar menu.
constexpr char kControlBarPutToPopupMenu[] = "CExtControlBar::g_nMsgPutToPopupMenu";
// The menu bar asks for the icon of an item.
constexpr char kControlBarQueryIcon[] = "CExtControlBar::g_nMsgQueryIcon";
// The frame may supply the tabbed container a tab docking creates.
constexpr char kControlBarCreateTabbedBar[] = "CExtControlBar::g_nMsgCreateTabbedBar";
// A tracker or docking outline is about to be drawn (WPARAM:
// CExtControlBar::TrackedAreaPaintData*); a receiver that draws it itself
// marks the record handled.
constexpr char kControlBarDrawTrackedArea[] = "CExtControlBar::g_nMsgDrawTrackedArea";
// The reposition query sent to every child window during a layout pass of the
// frame (WPARAM: CExtControlBar::BarQueryData*) is named by the tab strips,
// which answer it: kControlBarQueryRepositionCalcEffect in
// toolkit/tabs/tab_messages.h.
// Finds the dynamic bar site that serves a window (WPARAM: the address of a
// pointer the site fills).
constexpr char kDynamicBarSiteFindDynamicBarSite[] = "CExtDynamicBarSite::g_nMsgFindDynamicBarSite";

} // namespace ext_msg_name
