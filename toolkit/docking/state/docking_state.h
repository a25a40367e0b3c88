// The docking state of a frame: which bars exist, where each one is docked
// (frame edge, row, inner docking circle, container, tab, auto-hide area) or
// floating, its sizes and visibility, and the placement of the frame window.
// It is captured from the live windows into plain records, written to an
// archive (CExtControlBar::SerializeFrameState) and, by
// CExtControlBar::SaveBarStateToRegistry, stored under the "ControlBar"
// section of the toolkit's profile key.
//
// Archive layout (little-endian), in storing order:
//   DWORD participation flags (bit 0 fixed-size bars, bit 1 resizable bars)
//   4 x DWORD 0
//   string "Talvex (v. <toolkit version>) control bar state" (not compared)
//   DWORD 0x03000000, DWORD 0x0300 (loading refuses a greater short version)
//   4 x DWORD 0
//   string "%d,%d,%d,%d,%d,%d": the frame's normal rectangle, show command
//          and placement flags
//   the framework's CDockState of the frame-edge bars
//   DWORD n, n outer items (OuterItemData_t::Serialize)
//   with the resizable flag: DWORD n, n bar records
//          (InternalDockStateBar::Serialize), DWORD n, n auto-hidden ids
//
// Loading reads and checks the whole archive before anything is applied:
// every position and extent, those of the framework's dock state included,
// is held to the signed 16-bit range of window coordinates, every count is
// held to what the archive can still hold, containers nest
// at most kMaxContainerDepth deep and hold at least one record, kinds and
// participation flags must match, every outer item has the framework's
// record of its bar beside it. A damaged state answers false and changes
// nothing. Applying skips records and auto-hidden ids whose bar no longer
// exists, and reaches a record's bar only while its window lives (applying
// can dissolve containers); a container left with one bar dissolves, so that
// the state stored after an apply applies again to the same bytes.
#pragma once

#include "framework/framework.h"

#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/docked_position_record.h"

#include <memory>
#include <vector>

// The extents of one bar of the frame's edges (or of a floating bar).
struct CExtControlBar::OuterItemData_t
{
    OuterItemData_t();
    // Flags DWORD (bit 0 floating, bit 1 visible), bar id, float position,
    // the docked-horizontally, docked-vertically and floated sizes, the
    // docked-position record.
    void Serialize(CArchive& ar);

    UINT m_nBarID;
    CPoint m_ptFloatPos;
    CSize m_sizeDockedH;
    CSize m_sizeDockedV;
    CSize m_sizeFloated;
    DockedPositionRecord m_dpr;
    bool m_bFloating;
    bool m_bVisible;
};

// The record of one bar of an inner circle, a floating container or a
// container's child; container records own their children.
class CExtControlBar::InternalDockStateBar : public CObject
{
public:
    // The flag bits (bits 0-3: the kind).
    enum Flags : DWORD
    {
        KIND_MASK = 0x000F,
        KIND_PLAIN = 1,
        KIND_DYN_CONTAINER = 2,
        KIND_TABBED_CONTAINER = 3,
        VISIBLE = 0x0010,
        FLOATING_FRAME = 0x0020,
        NEW_ROW = 0x0040,
        CHILD = 0x0080,
        TAB_PAGE = 0x0100,
        SELECTED_PAGE = 0x0200,
        AUTO_HIDDEN = 0x0400,
    };
    // Containers nest no deeper when loaded.
    static constexpr int kMaxContainerDepth = 8;

    InternalDockStateBar();
    ~InternalDockStateBar() override;
    InternalDockStateBar(const InternalDockStateBar&) = delete;
    InternalDockStateBar& operator=(const InternalDockStateBar&) = delete;

    void ResetFields();
    // Deletes the children, then ResetFields.
    void Clear();
    void Capture(CExtControlBar* pBar, InternalDockStateBar* pParent);
    // Docks the record's bar (a container is created first) where the
    // record says; a record whose bar no longer exists is skipped.
    void Apply(CFrameWnd* pFrame, InternalDockStateBar* pParent);
    // A container record: a new container (a tabbed one as the frame's
    // g_nMsgCreateTabbedBar answer makes it), docked or floated where the
    // record says, then its children into it in order.
    void ApplyContainer(CFrameWnd* pFrame, InternalDockStateBar* pParent);
    // The container of the record's kind, id, sizes and side, with the
    // frame as dock site and owner; nullptr when its window fails.
    CExtDynControlBar* CreateContainer(CFrameWnd* pFrame);
    // A bar at the end of the last row of a container's nested dock bar.
    static void DockIntoContainer(CExtControlBar* pContainer, CExtControlBar* pBar);
    // A top-level record's bar into the dock bar of the record's id and
    // circle (at the end of its last row).
    void DockTopLevel(CFrameWnd* pFrame, CExtControlBar* pBar);
    // After docking: the row break, the visibility and the extents.
    void FixPlacement(CFrameWnd* pFrame, InternalDockStateBar* pParent);
    void RestoreExtents(CFrameWnd* pFrame, InternalDockStateBar* pParent);
    void FinishApply(CFrameWnd* pFrame, InternalDockStateBar* pParent);
    void Serialize(CArchive& ar) override;
    // Loading at a nesting depth (the records of a container's children are
    // one deeper).
    void Load(CArchive& ar, int nDepth);

    DWORD GetKind() const { return m_dwFlags & KIND_MASK; }
    // A container record without children (refused when loaded).
    bool IsEmptyContainer() const { return GetKind() != KIND_PLAIN && m_arrChildren.empty(); }
    // The bar the record was applied to while it still lives: a step of the
    // apply can destroy a container (emptied, or dissolved into its dock
    // bar), so the record keeps the bar's window and answers nullptr once
    // that window is gone or belongs to another object.
    CExtControlBar* Bar() const;
    void SetBar(CExtControlBar* pBar);

    UINT m_nBarID;
    UINT m_nDockBarID;
    UINT m_nCircleNo;
    UINT m_nMRUWidth;
    DWORD m_dwBarStyle;
    DWORD m_dwFlags;
    DWORD m_dwMRUFloatStyle;
    DWORD m_dwFloatingFrameStyle;
    int m_nReclaimLength;
    CPoint m_ptFloatPos;
    CPoint m_ptMRUFloatPos;
    CRect m_rcMRUDockPos;
    CRect m_rcFloatingFrame;
    CRect m_rcInContainer;
    CSize m_sizeDockedH;
    CSize m_sizeDockedV;
    CSize m_sizeFloated;
    int m_nAutoHideWidth;
    int m_nAutoHideHeight;
    std::vector<std::unique_ptr<InternalDockStateBar>> m_arrChildren;
    // Applying: the child to select in a tabbed container, and the bar (read
    // through Bar()).
    int m_nSelectedChild;
    CExtControlBar* m_pBar;
    HWND m_hWndBar;
};

// The whole state of one frame for one state operation.
class CExtControlBar::InternalDockStateSite : public CObject
{
public:
    InternalDockStateSite(CFrameWnd* pFrame, bool bFixedBars, bool bResizableBars);
    ~InternalDockStateSite() override;

    void Clear();
    void Capture();
    // Applies a loaded state (bPlaceFrame: the frame's placement too).
    void Apply(bool bPlaceFrame);
    // Stores items 3 to 14 of the archive; loading reads and checks them
    // into this site (cleared first); a damaged archive throws and leaves
    // the site cleared.
    void Serialize(CArchive& ar) override;

    bool IsFixedBars() const { return m_bFixedBars; }
    bool IsResizableBars() const { return m_bResizableBars; }

    OuterPropsArr_t m_arrOuterProps;
    CFrameWnd* m_pFrame;
    WINDOWPLACEMENT m_wp;
    std::unique_ptr<CDockState> m_pDockState;
    bool m_bFixedBars;
    bool m_bResizableBars;
    std::vector<std::unique_ptr<InternalDockStateBar>> m_arrBarStates;
    std::vector<DWORD> m_arrAutoHiddenIds;

private:
    void CaptureFloatingContainer(CExtControlBar* pBar);
    void CaptureDockBar(CExtDockBar* pDockBar);
    void Load(CArchive& ar);
};
