// Drag docking: the modal loop a bar runs while it is dragged by its caption
// (CExtControlBar::TrackDragging, StopDragging, DragMoveStep in
// drag_docking.cpp), the target computation of
// CExtControlBar::InternalDraggingState_t for resizable bars (CalcTarget)
// and fixed-size bars (CalcTargetFixed, DockFixedBarInto, FloatFixedBarAt),
// and the outline a target shows in tracking mode (DrawTrackedArea). In
// marker mode (CExtControlBar::GetDockingMetric 1 or more) the loop shows
// the dock markers of dyn_dock_marker_wnd.h instead of outlines.
#pragma once

#include "toolkit/docking/dragging_state.h"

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

// The two states of the one running drag: the target shown on the screen
// and the candidate computed for the cursor. Both name the dragged bar while
// a drag runs (GetDraggedBar answers it).
CExtControlBar::InternalDraggingState_t& ShownState();
CExtControlBar::InternalDraggingState_t& CandidateState();

// The frame's central area (its client area less what its bars take, as the
// reposition query measures it), in screen coordinates.
CRect GetCentralArea(CFrameWnd* pFrame);

} // namespace ext_drag_docking
