// The names of the registered window messages the frame skin and dialog
// controls register or handle. Messages that a later subsystem registers but
// these controls already handle (the popup menu's messages about a button's
// menu, the tool bar's request to open a button's menu) are declared here,
// once, and the later subsystem registers them through these constants.
#pragma once

namespace ext_msg_name {

// The skinned frame.
constexpr char kNcFrameImplFindExtNcFrameImpl[] = "CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl";
constexpr char kNcFrameWatchMDIMFSurface[] = "CExtNcFrameWatchMDIMF::g_nMsgSurface";

// The popup menu's messages about a menu opened by a button: a button sends
// them on to its parent.
constexpr char kPopupMenuWndPrepareMenu[] = "CExtPopupMenuWnd::g_nMsgPrepareMenu";
constexpr char kPopupMenuWndPrepareOneMenuLevel[] = "CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel";
constexpr char kPopupMenuWndPopupNext[] = "CExtPopupMenuWnd::g_nMsgPopupNext";
constexpr char kPopupMenuWndPopupPrev[] = "CExtPopupMenuWnd::g_nMsgPopupPrev";
constexpr char kPopupMenuWndNotifyMenuExpanded[] = "CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded";
constexpr char kPopupMenuWndNotifyMenuClosed[] = "CExtPopupMenuWnd::g_nMsgNotifyMenuClosed";
constexpr char kPopupMenuWndPopupDrawItem[] = "CExtPopupMenuWnd::g_nMsgPopupDrawItem";
constexpr char kPopupMenuWndPopupDrawLeftArea[] = "CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea";

// Sent by a tool bar to a button hosted in it: open the button's menu (lParam
// non-zero selects the first item).
constexpr char kToolControlBarContinueTrackMenu[] = "CExtToolControlBar::g_nMsgContinueTrackMenu";

} // namespace ext_msg_name
