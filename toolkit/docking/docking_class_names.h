// The window classes the control bars and dock bars register, and the names
// of the classes of later docking parts and of later subsystems that the bars
// recognise by the name of their run-time class (those the theme already
// names come from toolkit/theme/core/theme_class_names.h).
#pragma once

namespace ext_class_name {

// Window classes registered by this folder.
constexpr char kWindowClassControlBar[] = "Talvex-ControlBar";
constexpr char kWindowClassDockBar[] = "Talvex-DockBar";
constexpr char kWindowClassMiniDockFrameWnd[] = "Talvex-MiniDockFrameWnd";
// The auto-hide slider of the auto-hide areas (dyn_auto_hide_slider.h).
constexpr char kWindowClassAutoHideSlider[] = "Talvex-AutohideSlider";
// The dock markers (and their hidden owner window) and the highlight
// windows of drag docking (dyn_dock_marker_wnd.h).
constexpr char kWindowClassDynDockMarker[] = "Talvex-DynDockMarker";
constexpr char kWindowClassDynDockHighlight[] = "Talvex-DynDockHighlightWnd";

// The nested dock bar of a tabbed container (a later docking part).
constexpr char kDockDynTabBar[] = "CExtDockDynTabBar";
// The bars a dynamic bar site creates (a later docking part).
constexpr char kDynamicControlBar[] = "CExtDynamicControlBar";

} // namespace ext_class_name
