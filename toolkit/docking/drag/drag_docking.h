// Drag docking: the modal loop a bar runs while it is dragged by its caption
// (CExtControlBar::TrackDragging, StopDragging, DragMoveStep in
// drag_docking.cpp), the target computation of
// CExtControlBar::InternalDraggingState_t for resizable bars (CalcTarget)
// and fixed-size bars (CalcTargetFixed, DockFixedBarInto, FloatFixedBarAt),
// and the outline a target shows in tracking mode (DrawTrackedArea). In
// marker mode (CExtControlBar::GetDockingMetric 1 or more) the loop shows
// the dock markers of dyn_dock_marker_wnd.h instead of outlines.
#pragma once

#include "toolkit/docking/drag/dragging_state.h"

namespace ext_drag_docking {

// The timer of the drag loop: while the mouse rests it posts a move every
// period so the target stays current.
constexpr UINT kDragTimerId = 4100;
constexpr UINT kDragTimerPeriod = 50;
// The status prompts: while a bar is dragged, and the idle prompt after.
constexpr UINT kPromptDragging = 30057;
constexpr UINT kPromptIdle = 57345;
// The band widths of the target computation: a target bar's caption and
// side bands, the inner edges of the frame's docking area, its outer edges.
constexpr int kBarBand = 32;
constexpr int kInnerEdgeBand = 12;
constexpr int kOuterEdgeBand = 16;
// Over a bar docked at an edge that the first search refused, the minimum
// sizes a target must keep are capped at this.
constexpr int kEdgeBarMinSizeLimit = 64;

// The two states of the one running drag: the target shown on the screen
// and the candidate computed for the cursor. Both name the dragged bar while
// a drag runs (GetDraggedBar answers it).
CExtControlBar::InternalDraggingState_t& ShownState();
CExtControlBar::InternalDraggingState_t& CandidateState();

// The resizable bar under a point that the dragged bar may dock to, searched
// as the windows lie on the screen: the frame's floating mini frames from
// the top (a frame's border and caption count as its bar's), then the
// frame's own children, looking into dock bars and plain containers (a
// tabbed container stands for the bars in it). The dragged bar (and a
// container that holds it) is passed over; *pbOnlySelf tells that it was
// under the point and no other bar was. nullptr when none.
CExtControlBar* FindTargetBarAt(CExtControlBar* pBarDragged, CFrameWnd* pFrame, CPoint ptScreen,
                                bool* pbOnlySelf = nullptr);

// The frame's central area (its client area less what its bars take, as the
// reposition query measures it), in screen coordinates.
CRect GetCentralArea(CFrameWnd* pFrame);

} // namespace ext_drag_docking
