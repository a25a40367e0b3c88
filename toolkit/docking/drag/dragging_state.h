// CExtControlBar::InternalDraggingState_t: one docking target, what a bar
// would do when it were dropped now: float, dock beside a bar, dock at a
// frame edge in a circle, stay, or go into a tabbed container at a tab.
// CExtControlBar::ApplyDraggingState carries a target out through the
// docking operations (docking_operations.cpp); the drag loop computes
// targets from the cursor and draws their outlines (drag_docking.cpp).
#pragma once

#include "toolkit/docking/bars/control_bar.h"

class CExtControlBar::InternalDraggingState_t : public CObject
{
public:
    // The target kinds.
    enum e_kind_t : int
    {
        KIND_FLOAT = 0,
        KIND_ABOVE = 1, // dock above, below, left of, right of the target bar
        KIND_BELOW = 2,
        KIND_LEFT_OF = 3,
        KIND_RIGHT_OF = 4,
        KIND_INNER_TOP = 5, // the inner edges of the frame's docking area, in a circle
        KIND_INNER_BOTTOM = 6,
        KIND_INNER_LEFT = 7,
        KIND_INNER_RIGHT = 8,
        KIND_OUTER_TOP = 9, // the outer edges of the frame (circle 1)
        KIND_OUTER_BOTTOM = 10,
        KIND_OUTER_LEFT = 11,
        KIND_OUTER_RIGHT = 12,
        KIND_STAY = 13, // the bar's current place
        KIND_FRAME_MARKER_TOP = 14,
        KIND_FRAME_MARKER_RIGHT_LAST = 17,
        KIND_CENTRE_MARKER_TOP = 18,
        KIND_CENTRE_MARKER_RIGHT_LAST = 21,
        KIND_BAR_MARKER_TOP = 22,
        KIND_BAR_MARKER_RIGHT_LAST = 25,
        KIND_BAR_MARKER_TAB = 26,
        KIND_CAPTION_TAB = 27,
        KIND_CONTAINER_CAPTION_TAB = 28,
        KIND_CONTAINER_STRIP_TAB = 29,
        KIND_CONTAINER_MARKER_TAB = 30,
    };

    explicit InternalDraggingState_t(CExtControlBar* pBar = nullptr);
    InternalDraggingState_t(const InternalDraggingState_t& other);
    InternalDraggingState_t& operator=(const InternalDraggingState_t& other);
    ~InternalDraggingState_t() override;
    void Serialize(CArchive& ar) override;

    // Tab index 0 and the empty bit; with bEmpty also no target and an empty
    // rectangle.
    void Reset(bool bEmpty = true);
    // Sets the target and tab index 0; unless bKeepHighlight, the old
    // target's drop highlight goes.
    void SetTarget(CExtControlBar* pBar, bool bKeepHighlight = false);
    // Copies all fields; a changed target loses its drop highlight.
    void Assign(const InternalDraggingState_t& other);
    // The drop highlight of a target inside a tabbed container (the caption,
    // the tab strip or a marker over it): preview tabs of the dragged bar in
    // the container's strip, at the tab the bar would take.
    void ShowDropHighlight() const;
    // Takes the preview tabs out of a tabbed container's strip (any other
    // bar, or none: nothing).
    static void ClearDropHighlight(CExtControlBar* pTarget);
    bool IsEqual(const InternalDraggingState_t& other) const;

    // The target for the cursor (screen) of a resizable bar: a marker under
    // the cursor, a band of a bar under it, a frame edge, the bar's own
    // place, else floating. With bCtrl always floating.
    void CalcTarget(CPoint ptScreen, bool bCtrl);
    // A fixed-size bar moves at once: into a frame-edge dock bar near the
    // cursor (DockFixedBarInto), else floating (FloatFixedBarAt).
    void CalcTargetFixed(CPoint ptScreen, bool bCtrl);
    bool DockFixedBarInto(CPoint ptScreen, CExtDockBar* pDockBar);
    void FloatFixedBarAt(CPoint ptScreen);
    // Draws (or erases: the same inversion) the target's outline through the
    // docking frame's g_nMsgDrawTrackedArea, else with the half-tone brush.
    void DrawTrackedArea(bool bErase);

    bool IsEmpty() const { return m_bEmpty; }
    void SetEmpty(bool bEmpty) { m_bEmpty = bEmpty; }
    bool IsNewRow() const { return m_bNewRow; }
    void SetNewRow(bool bNewRow) { m_bNewRow = bNewRow; }

    bool m_bEmpty : 1;
    bool m_bNewRow : 1;
    int m_nKind;
    int m_nCircleNo;
    CRect m_rcTrack; // screen
    CExtControlBar* m_pBarSource;
    CExtControlBar* m_pBarTarget;
    int m_nTabIndex;
};
