// The docking operations of CExtControlBar: splitting a bar's place with an
// arriving bar (the two go into a new CExtDynControlBar), docking relative
// to and beside a bar, docking at a frame edge in a new or the first circle,
// floating in the toolkit's mini frame, toggling between docked and
// floating, and carrying out a docking target (ApplyDraggingState). Tabbed
// docking (DockControlBarIntoTabbed) lives in dyn_tab_control_bar.cpp.
#include "toolkit/docking/bars/control_bar.h"

#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/drag/dragging_state.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/drag/dyn_dock_marker_wnd.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <algorithm>
#include <map>
#include <vector>

// FloatControlBar sets this once its guards have passed and clears it at the early return for a
// lone floating bar, in the catch around the frame's creation and at its end. A new exit added
// there must clear it too, or the pointer goes on naming a bar whose float is over.
CExtControlBar* CExtControlBar::g_pBarBeingFloated = nullptr;

namespace {

// The idle flags that make the next idle pass lay the frame out.
const UINT kIdleRelayout = CFrameWnd::idleLayout | CFrameWnd::idleNotify;

// A null or windowless frame is ignored, so callers pass a dock site unchecked. With bNow the
// layout runs before the call returns; otherwise several requests made before the next idle pass
// collapse into one layout.
void RelayoutFrame(CFrameWnd* pFrame, bool bNow)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    if (bNow)
        pFrame->RecalcLayout(TRUE);
    else
        pFrame->m_nIdleFlags |= kIdleRelayout;
}

// Relies on the framework numbering its four side dock bars consecutively, top, left, right,
// bottom. The floating dock bar's ID comes right after them and is refused, as is the 0 of a
// record that has no side.
bool IsSideId(UINT nDockBarID)
{
    return nDockBarID >= AFX_IDW_DOCKBAR_TOP && nDockBarID <= AFX_IDW_DOCKBAR_BOTTOM;
}

// The side of a kind that comes in fours in the order top, bottom, left,
// right.
UINT SideOfQuad(int nIndex)
{
    // The table is needed because the IDs themselves run top, left, right, bottom, so adding the
    // index to the top ID would give the wrong side for three of the four.
    static const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                   AFX_IDW_DOCKBAR_RIGHT};
    // The mask lets one index run over several groups of four: 6 & 3 is 2, which gives the left
    // side just as 2 does.
    return kSides[nIndex & 3];
}

// Where a resizable bar was docked when it last floated, for the double
// click that docks it back. The frame's docking state from just before the
// float gives back every bar's place and size to the pixel; it is applied
// only while every other bar stands as the float left it (a bar moved,
// hidden or resized since, or the frame resized, and the old state would
// undo that too): otherwise the bar docks into the side and circle it left.
struct BarShot
{
    HWND hWnd;
    HWND hWndParent;
    bool bVisible;
    CRect rc; // in the frame's window for a bar inside it, else the screen's
    // Comparing two vectors of shots goes through this operator element by element, so a different
    // number or order of the frame's bars counts as a change as well.
    bool operator==(const BarShot& o) const
    {
        return hWnd == o.hWnd && hWndParent == o.hWndParent && bVisible == o.bVisible && rc == o.rc;
    }
};

// Filled in two steps: FloatControlBar notes the window, side and circle, then ToggleDocking adds
// the state and the shots. After any other float the state stays empty, and docking back uses the
// side and circle alone. The default side 0 is no side, so such a record docks nothing.
struct DockBackRecord
{
    HWND hWnd = nullptr;
    UINT nSide = 0;
    UINT nCircle = 1;
    std::vector<BYTE> state;    // the frame's docking state before the float
    std::vector<BarShot> after; // the other bars right after it
};

// The map is keyed by the bar's address and holds no ownership. An address alone proves nothing
// once a bar is deleted, which is why each record also carries the window handle it was made for.
std::map<const CExtControlBar*, DockBackRecord>& DockBackRecords()
{
    static std::map<const CExtControlBar*, DockBackRecord> records;
    return records;
}

// Forgets the records of bars that are gone (a new bar may reuse an address).
void PruneDockBackRecords()
{
    auto& records = DockBackRecords();
    for (auto it = records.begin(); it != records.end();)
    {
        // Both tests are needed: the handle must still be a window, and the framework must still
        // map it to this same object, since handles as well as addresses can be reused.
        if (!::IsWindow(it->second.hWnd) || CWnd::FromHandlePermanent(it->second.hWnd) != it->first)
            it = records.erase(it);
        else
            ++it;
    }
}

// Every bar of the frame but pBar, what it holds and its floating frame.
std::vector<BarShot> ShootOtherBars(CFrameWnd* pFrame, CControlBar* pBar)
{
    // The first shot stands for the frame itself, with its rectangle moved to the origin: dragging
    // the whole frame elsewhere changes nothing in the comparison, while resizing or hiding it
    // does. Without a frame window the result is empty.
    std::vector<BarShot> shots;
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return shots;
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    shots.push_back(
        {pFrame->m_hWnd, nullptr, pFrame->IsWindowVisible() != FALSE, CRect(0, 0, rcFrame.Width(), rcFrame.Height())});
    const HWND hWndOwnRoot = ::GetAncestor(pBar->m_hWnd, GA_ROOT);
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CControlBar* p = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        if (p == nullptr || p->GetSafeHwnd() == nullptr || p == pBar || ::IsChild(pBar->m_hWnd, p->m_hWnd))
            continue;
        // Whatever shares the bar's own floating window is left out, because it may move along
        // with the bar. When the bar's root is the main frame this exclusion must not apply, or
        // the bars docked there would all be dropped.
        const HWND hWndRoot = ::GetAncestor(p->m_hWnd, GA_ROOT);
        if (hWndRoot == hWndOwnRoot && hWndRoot != pFrame->m_hWnd)
            continue;
        CRect rc;
        p->GetWindowRect(&rc);
        // Bars inside the frame are stored relative to its window corner. With the frame at (100,
        // 50), a bar at (100, 90)-(300, 400) is kept as (0, 40)-(200, 350), and so compares equal
        // after the frame has moved.
        if (hWndRoot == pFrame->m_hWnd)
            rc.OffsetRect(-rcFrame.TopLeft());
        shots.push_back({p->m_hWnd, ::GetParent(p->m_hWnd), p->IsWindowVisible() != FALSE, rc});
    }
    return shots;
}

// Saves the frame's docking state into a byte vector through a memory file. An empty result still
// counts as success here; DockBackToLastPlace tests the vector itself and passes over an empty
// one.
bool StoreFrameState(CFrameWnd* pFrame, std::vector<BYTE>& bytes)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        if (!CExtControlBar::SerializeFrameState(ar, pFrame, nullptr, true, true))
            return false;
        // The archive buffers what it writes, so it has to be closed before the file's length is
        // taken below; otherwise the tail of the state would be lost.
        ar.Close();
    }
    const ULONGLONG nLength = file.GetLength();
    bytes.resize(static_cast<size_t>(nLength));
    file.SeekToBegin();
    return nLength == 0 || file.Read(bytes.data(), static_cast<UINT>(nLength)) == static_cast<UINT>(nLength);
}

bool ApplyFrameState(CFrameWnd* pFrame, const std::vector<BYTE>& bytes)
{
    // The file is attached to the vector's own buffer and neither copies nor frees it, so the
    // vector must stay unchanged until the call is over. The cast is there for the constructor's
    // parameter; an archive opened for loading only reads.
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return CExtControlBar::SerializeFrameState(ar, pFrame, nullptr, true, true);
}

// The mini frame a bar floats in, nullptr when it floats in none of the
// toolkit's.
CExtMiniDockFrameWnd* FloatingMiniFrameOf(CControlBar* pBar)
{
    if (pBar == nullptr || pBar->m_pDockBar == nullptr || !pBar->m_pDockBar->m_bFloating)
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pBar->GetParentFrame());
}

// A docked bar about to float gives its length along its row to a visible
// neighbour of the row (the next one, else the previous one), so the row's
// other bars keep their lengths. Tabs of a group share one place and give
// nothing.
void GiveRowLengthToNeighbour(CExtControlBar* pBar)
{
    // Floating and auto-hidden bars hold no length in a visible row, so they return here along
    // with tabs and with bars in a dock bar that is not the toolkit's.
    if (pBar->m_pDockBar == nullptr || pBar->m_pDockBar->m_bFloating || pBar->m_bAutoHidden ||
        !pBar->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockBar)) ||
        pBar->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynTabBar)))
        return;
    std::vector<CExtControlBar*> arrRow;
    int nOwn = -1;
    pBar->GetRowExtBars(arrRow, true, &nOwn);
    if (nOwn < 0)
        return;
    CExtControlBar* pTo = nullptr;
    for (size_t i = static_cast<size_t>(nOwn) + 1; i < arrRow.size() && pTo == nullptr; ++i)
        if (arrRow[i]->IsVisible())
            pTo = arrRow[i];
    for (int i = nOwn - 1; i >= 0 && pTo == nullptr; --i)
        if (arrRow[static_cast<size_t>(i)]->IsVisible())
            pTo = arrRow[static_cast<size_t>(i)];
    if (pTo == nullptr)
        return;
    // The length runs along the row: cx in a horizontal dock bar, cy in a vertical one. If a bar
    // 200 long floats out beside a neighbour 300 long, the neighbour is set to 500 and the row's
    // total is kept.
    if (pBar->IsDockedHorizontally())
        pTo->m_sizeDockedH.cx += pBar->m_sizeDockedH.cx;
    else
        pTo->m_sizeDockedV.cy += pBar->m_sizeDockedV.cy;
}

} // namespace

// ---------------------------------------------------------------------------
// The docking target

CExtControlBar::InternalDraggingState_t::InternalDraggingState_t(CExtControlBar* pBar)
    : m_bEmpty(true), m_bNewRow(false), m_nKind(KIND_FLOAT), m_nCircleNo(0), m_rcTrack(0, 0, 0, 0), m_pBarSource(pBar),
      m_pBarTarget(nullptr), m_nTabIndex(0)
{}

// Delegating first gives the members defined values. Assign compares the old target with the new
// one and may clear the old one's highlight, which would read an uninitialised pointer without
// this step; here it finds null and does nothing.
CExtControlBar::InternalDraggingState_t::InternalDraggingState_t(const InternalDraggingState_t& other)
    : InternalDraggingState_t(other.m_pBarSource)
{
    Assign(other);
}

CExtControlBar::InternalDraggingState_t&
CExtControlBar::InternalDraggingState_t::operator=(const InternalDraggingState_t& other)
{
    Assign(other);
    return *this;
}

CExtControlBar::InternalDraggingState_t::~InternalDraggingState_t() {}

void CExtControlBar::InternalDraggingState_t::Serialize(CArchive&) {}

// Reset(false) marks the state as filled and zeroes the tab index but keeps target and rectangle.
// Reset(true) also removes the target's preview and empties the rectangle. The kind, circle and
// new-row flag keep their old values in both cases.
void CExtControlBar::InternalDraggingState_t::Reset(bool bEmpty)
{
    m_nTabIndex = 0;
    m_bEmpty = bEmpty;
    if (!bEmpty)
        return;
    SetTarget(nullptr, false);
    m_rcTrack.SetRectEmpty();
}

// The old target's preview has to go before the pointer is replaced, since nothing else here
// remembers that target. The tab index is reset as well, so a caller that wants one must set it
// after this call.
void CExtControlBar::InternalDraggingState_t::SetTarget(CExtControlBar* pBar, bool bKeepHighlight)
{
    if (!bKeepHighlight)
        ClearDropHighlight(m_pBarTarget);
    m_pBarTarget = pBar;
    m_nTabIndex = 0;
}

// The preview is a temporary tab for the source bar, inserted into the target's tab strip. It
// applies to the tab kinds from KIND_CONTAINER_CAPTION_TAB to KIND_CONTAINER_MARKER_TAB and to a
// target that is a tabbed container with a window; anything else returns without effect.
void CExtControlBar::InternalDraggingState_t::ShowDropHighlight() const
{
    if (IsEmpty() || m_nKind < KIND_CONTAINER_CAPTION_TAB || m_nKind > KIND_CONTAINER_MARKER_TAB ||
        m_pBarSource == nullptr || m_pBarSource->GetSafeHwnd() == nullptr)
        return;
    auto* pTabbed = DYNAMIC_DOWNCAST(CExtDynTabControlBar, m_pBarTarget);
    if (pTabbed == nullptr || pTabbed->GetSafeHwnd() == nullptr)
        return;
    // A bar dragged out of this container is still shown by its own tab.
    if (m_pBarSource->GetTabbedContainer() == pTabbed)
        return;
    // A target on the caption names no place among the tabs, so -1 is passed instead of the stored
    // index.
    pTabbed->InsertBarTabs(m_pBarSource, m_nKind == KIND_CONTAINER_CAPTION_TAB ? -1 : m_nTabIndex, true);
}

void CExtControlBar::InternalDraggingState_t::ClearDropHighlight(CExtControlBar* pTarget)
{
    // The target may have gone while the drag ran (a dissolved container).
    if (pTarget == nullptr)
        return;
    // The pointer is looked up by value in the list of living bars before anything is read through
    // it, so a target already destroyed is simply skipped.
    const std::vector<CExtControlBar*>& arrAll = CExtControlBar::GetAllBars();
    if (std::find(arrAll.begin(), arrAll.end(), pTarget) == arrAll.end())
        return;
    auto* pTabbed = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pTarget);
    CExtDynTabWnd* pTabs = pTabbed != nullptr && pTabbed->GetSafeHwnd() != nullptr ? pTabbed->GetTabWnd() : nullptr;
    if (pTabs == nullptr || pTabs->GetSafeHwnd() == nullptr || !pTabs->HasTemporaryTabs())
        return;
    // The tab of a bar being dragged out of the container is temporary too;
    // it is no preview and stays.
    std::vector<CExtTabWnd::TAB_ITEM_INFO*> arrOwn;
    for (int i = 0; i < pTabs->GetItemCount(); ++i)
    {
        CExtTabWnd::TAB_ITEM_INFO* pTii = pTabs->GetItemAt(i);
        CExtControlBar* pBar = pTabs->GetBarAt(i, false);
        if (pTii != nullptr && pBar != nullptr && (pTii->GetStoredStyle() & CExtDynTabWnd::TAB_TEMPORARY) != 0 &&
            pBar->GetTabbedContainer() == pTabbed)
        {
            // The flag is taken off the container's own tabs so that RemoveTemporaryTabs passes
            // over them, and is put back afterwards. Item pointers are collected rather than
            // indices, because the removal shifts the indices.
            pTii->ModifyStyle(CExtDynTabWnd::TAB_TEMPORARY, 0);
            arrOwn.push_back(pTii);
        }
    }
    // The argument is true when no tab was masked. Otherwise the strip is updated below, once the
    // masked tabs have their style back.
    pTabs->RemoveTemporaryTabs(arrOwn.empty());
    for (CExtTabWnd::TAB_ITEM_INFO* pTii : arrOwn)
        pTii->ModifyStyle(0, CExtDynTabWnd::TAB_TEMPORARY);
    if (!arrOwn.empty())
        pTabs->UpdateTabWnd(true);
}

void CExtControlBar::InternalDraggingState_t::Assign(const InternalDraggingState_t& other)
{
    if (this == &other)
        return;
    // This must come before the copy, while the old target is still known. When both states name
    // the same target, its preview is left standing.
    if (other.m_pBarTarget != m_pBarTarget)
        ClearDropHighlight(m_pBarTarget);
    m_bEmpty = other.m_bEmpty;
    m_bNewRow = other.m_bNewRow;
    m_nKind = other.m_nKind;
    m_nCircleNo = other.m_nCircleNo;
    m_rcTrack = other.m_rcTrack;
    m_pBarSource = other.m_pBarSource;
    m_pBarTarget = other.m_pBarTarget;
    m_nTabIndex = other.m_nTabIndex;
}

// Every field that Assign copies is compared here. A field added to the state belongs in the
// constructor, in Assign and in this comparison.
bool CExtControlBar::InternalDraggingState_t::IsEqual(const InternalDraggingState_t& other) const
{
    return m_bEmpty == other.m_bEmpty && m_nKind == other.m_nKind && m_nCircleNo == other.m_nCircleNo &&
           m_rcTrack == other.m_rcTrack && m_pBarSource == other.m_pBarSource && m_pBarTarget == other.m_pBarTarget &&
           m_bNewRow == other.m_bNewRow && m_nTabIndex == other.m_nTabIndex;
}

// ---------------------------------------------------------------------------
// Splitting a bar's place

bool CExtControlBar::SplitWithBar(CExtControlBar* pBar, UINT nDockBarID, int nPercent)
{
    // This bar keeps its place and pBar arrives on side nDockBarID with nPercent of that place. A
    // new container takes this bar's slot in the dock bar, and both bars move into its nested dock
    // bar as one row. Up to the container's creation nothing has been moved, so a false result
    // leaves both bars where they were.
    if (pBar == nullptr || pBar == this || m_hWnd == nullptr || pBar->m_hWnd == nullptr || m_pDockBar == nullptr ||
        m_pDockBar->m_hWnd == nullptr || m_pDockSite == nullptr || !IsSideId(nDockBarID))
        return false;
    CDockBar* pDockBar = m_pDockBar;
    // The bar must be listed in its dock bar: checked before any window is
    // made, so that a refused split leaves nothing behind.
    const int nPos = pDockBar->FindBar(this);
    // Slot 0 of a dock bar's array is the null that opens the first row, so a real bar stands at 1
    // or higher; a bar that is not listed comes back as -1.
    if (nPos <= 0)
        AfxThrowInvalidArgException();

    // R stays in screen coordinates as the base for both halves, while Rd is the same place in the
    // dock bar's client coordinates, for moving the container there later.
    CRect R;
    GetWindowRect(&R);
    CRect Rd = R;
    pDockBar->ScreenToClient(&Rd);
    // Taken now because m_pDockBar of the arriving bar is overwritten further down, before the bar
    // is removed from its former dock bar.
    CDockBar* pOtherDockBar = pBar->m_pDockBar;

    // T becomes the rectangle of the bar that stays, O that of the arriving one.
    CRect T = R, O = R;
    const bool bVertSplit = nDockBarID == AFX_IDW_DOCKBAR_TOP || nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
    // The share is measured across the split. For a place 400 wide, the left side and 25 percent,
    // n is 100: O is the first 100 pixels and T the remaining 300. The two parts meet at one edge,
    // so no pixel is lost to rounding.
    const int n = ::MulDiv(bVertSplit ? R.Height() : R.Width(), nPercent, 100);
    switch (nDockBarID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        T.top += n;
        O.bottom = R.top + n;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        T.left += n;
        O.right = R.left + n;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        T.right -= n;
        O.left = R.right - n;
        break;
    default:
        T.bottom -= n;
        O.top = R.bottom - n;
        break;
    }

    // Both bars share one row of the nested dock bar. For a top or bottom split they lie one under
    // the other, which needs a vertical dock bar, hence the left ID; a left or right split needs a
    // horizontal one, hence the top ID.
    const UINT nContainerID = bVertSplit ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP;
    DWORD dwStyle = GetStyle() | (m_dwStyle & CBRS_ALIGN_ANY);
    dwStyle &= ~static_cast<DWORD>(0x00400000 | CBRS_FLOATING);
    dwStyle |= CBRS_BORDER_ANY | CBRS_TOOLTIPS;
    auto* pContainer = new CExtDynControlBar;
    pContainer->m_sizeDockedH = m_sizeDockedH;
    pContainer->m_sizeDockedV = m_sizeDockedV;
    if (!pContainer->CreateBar(nullptr, m_pDockSite, nContainerID, dwStyle))
    {
        // A bar whose window was never made is deleted here.
        if (pContainer->m_hWnd == nullptr)
            delete pContainer;
        return false;
    }
    // The nested dock bar is created together with the container's window, so the pointer can be
    // used from here on and not before.
    CExtDockDynBar* pNested = pContainer->m_pWndDockBar;

    pContainer->m_pDockSite = m_pDockSite;
    pContainer->m_pDockBar = pDockBar;
    pContainer->EnableDocking(CBRS_ALIGN_ANY);
    // The container goes into the very slot this bar held, so the neighbours and the nulls between
    // rows stay as they are. The array stores untyped pointers that are read back as CControlBar,
    // so the cast to that base must come first.
    pDockBar->m_arrBars[nPos] = static_cast<CControlBar*>(pContainer);

    m_pDockBar = pNested;
    pBar->m_pDockBar = pNested;
    pNested->m_bFloating = FALSE;
    // Whether the container counts as floating follows from the dock bar that receives it. The two
    // bars inside it are docked in either case and lose the flag.
    if (pDockBar->m_bFloating)
        pContainer->m_dwStyle |= CBRS_FLOATING;
    pNested->m_dwStyle &= ~CBRS_FLOATING;
    m_dwStyle &= ~CBRS_FLOATING;
    pBar->m_dwStyle &= ~CBRS_FLOATING;
    // The flag is raised on all three bars before they are reparented and lowered after the last
    // MoveWindow. It has to be down again before the frame is laid out below, as that layout gives
    // the final sizes.
    pContainer->m_bIgnoreSize = true;
    m_bIgnoreSize = true;
    pBar->m_bIgnoreSize = true;

    pContainer->SetParent(pDockBar);
    SetParent(pNested);
    pBar->SetParent(pNested);

    // The arriving bar leaves its former dock bar after it has its new parent. A floating dock bar
    // that loses its last bar takes its mini frame down, and the bar's window would go with it if
    // it were still a child there.
    if (pOtherDockBar != nullptr)
    {
        CExtDockBar* pOtherExt = DYNAMIC_DOWNCAST(CExtDockBar, pOtherDockBar);
        if (pOtherDockBar->m_bFloating || pOtherExt == nullptr)
            pOtherDockBar->RemoveControlBar(pBar, -1, 0);
        else
            pOtherExt->RemoveControlBarWithPlaceholder(pBar, -1, 0, false);
    }

    pNested->m_arrBars.RemoveAll();
    // The array reads null, first bar, second bar, null. The nulls delimit rows, so the two bars
    // end up in one row; another null between them would make two.
    pNested->m_arrBars.Add(nullptr);
    const bool bArrivingFirst = nDockBarID == AFX_IDW_DOCKBAR_TOP || nDockBarID == AFX_IDW_DOCKBAR_LEFT;
    pNested->m_arrBars.Add(bArrivingFirst ? static_cast<CControlBar*>(pBar) : static_cast<CControlBar*>(this));
    pNested->m_arrBars.Add(bArrivingFirst ? static_cast<CControlBar*>(this) : static_cast<CControlBar*>(pBar));
    pNested->m_arrBars.Add(nullptr);

    // Both docked sizes get the same value, so the layout finds the bar's share whichever
    // orientation it reads. The arriving bar is treated alike.
    m_sizeDockedH = T.Size();
    m_sizeDockedV = T.Size();
    pBar->m_sizeDockedH = O.Size();
    pBar->m_sizeDockedV = O.Size();
    pContainer->m_sizeFloated = Rd.Size();
    pContainer->MoveWindow(&Rd, FALSE);
    // Converted after the container has been moved to its place: the client origin used here would
    // otherwise be that of its old position, and both bars would land shifted.
    pContainer->ScreenToClient(&T);
    pContainer->ScreenToClient(&O);
    MoveWindow(&T, FALSE);
    pBar->MoveWindow(&O, FALSE);

    pContainer->m_bIgnoreSize = false;
    m_bIgnoreSize = false;
    pBar->m_bIgnoreSize = false;
    CExtDockBar::OptimizeCircles(m_pDockSite);
    if (::IsWindow(pContainer->m_hWnd))
    {
        if (CFrameWnd* pFrame = pContainer->GetParentFrame())
        {
            pFrame->RecalcLayout(TRUE);
            pContainer->RepositionClientWindow(-1, -1, true);
            pContainer->NcButtonsInit();
            pContainer->NcButtonsReposition();
            if (pContainer->m_pWndDockBar != nullptr && ::IsWindow(pContainer->m_pWndDockBar->m_hWnd))
                pContainer->m_pWndDockBar->OnDynamicLayoutUpdate();
        }
    }
    // The scan keeps the OLE-control flag of the dock site right; the split
    // itself has succeeded whatever it finds.
    ScanChildrenForFlag(m_pDockSite);
    return true;
}

// ---------------------------------------------------------------------------
// Docking relative to and beside a bar

bool CExtControlBar::DockControlBarRelative(int nPercent, CExtControlBar* pBarTarget, UINT nDockBarID, bool)
{
    // This bar is the arriving one and pBarTarget gives up part of its place, so the split below
    // is called on the target with this bar as its argument. The last parameter is ignored.
    if (pBarTarget == nullptr || pBarTarget == this || m_hWnd == nullptr || pBarTarget->m_hWnd == nullptr)
        return false;
    if (CExtMiniDockFrameWnd* pMini = FloatingMiniFrameOf(this))
        if (GetDraggedBar() == this && GetDockingMetric() > 0)
            pMini->ShowWindow(SW_HIDE);
    // A bar in a tab group has no place of its own to divide, so the whole group is split instead.
    CExtControlBar* pPlace = pBarTarget->GetTabbedContainer();
    if (pPlace == nullptr)
        pPlace = pBarTarget;
    // The former site and frame are noted before the split changes the bar's parents. The frame is
    // kept as a handle because a mini frame can be destroyed when its last bar leaves; the handle
    // is tested before that frame is laid out again.
    CFrameWnd* pFormerSite = m_pDockSite;
    HWND hWndRememberedFrame = nullptr;
    if (m_pDockSite != nullptr)
    {
        CFrameWnd* pParentFrame = GetParentFrame();
        if (pParentFrame != nullptr && pParentFrame != pPlace->m_pDockSite)
            hWndRememberedFrame = pParentFrame->m_hWnd;
    }
    pPlace->DelayShow(TRUE);
    DelayShow(TRUE);
    SetAppearanceFixed(false);
    const bool bSplit = pPlace->SplitWithBar(this, nDockBarID, nPercent);
    SetAppearanceFixed(false);
    if (!bSplit)
        return false;
    // The layout calls that follow can dissolve containers, so the handle is kept to check whether
    // the place still exists before it is used again.
    const HWND hWndPlace = pPlace->m_hWnd;
    if (CFrameWnd* pFrame = pPlace->GetParentFrame())
        pFrame->RecalcLayout(TRUE);
    if (hWndRememberedFrame != nullptr && ::IsWindow(hWndRememberedFrame))
        if (CFrameWnd* pOld = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndRememberedFrame)))
            pOld->RecalcLayout(TRUE);
    if (::IsWindow(hWndPlace) && pPlace->m_pDockSite != nullptr)
        pPlace->m_pDockSite->RecalcLayout(TRUE);
    if (::IsWindow(hWndPlace))
    {
        // In a mini frame the container to refresh is the one the frame holds at its top level;
        // elsewhere it is the one directly around the place.
        CExtDynControlBar* pContainer = nullptr;
        CFrameWnd* pParentFrame = pPlace->GetParentFrame();
        if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pParentFrame))
            pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, pMini->GetFirstFloatingBar());
        else
            pContainer = pPlace->GetDynContainer();
        if (pContainer != nullptr)
            pContainer->RepositionClientWindow(-1, -1, true);
    }
    ScanChildrenForFlag(pFormerSite);
    return true;
}

bool CExtControlBar::DockControlBarRelativeHalf(CExtControlBar* pBarTarget, UINT nDockBarID, bool bIgnored)
{
    return DockControlBarRelative(50, pBarTarget, nDockBarID, bIgnored);
}

// The result becomes the state's m_nKind in DockBarBeside. Along the edge, bBefore chooses 3 over
// 4 at the top and bottom and 1 over 2 at the left and right. Across the edge opposite sides
// mirror each other: bBefore gives 2 at the top but 1 at the bottom, 4 at the left but 3 at the
// right. An ID that is no side is treated like the right.
int CExtControlBar::DockBesideKind(UINT nPlaceID, bool bAlongEdge, bool bBefore)
{
    switch (nPlaceID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        return bAlongEdge ? (bBefore ? 3 : 4) : (bBefore ? 2 : 1);
    case AFX_IDW_DOCKBAR_BOTTOM:
        return bAlongEdge ? (bBefore ? 3 : 4) : (bBefore ? 1 : 2);
    case AFX_IDW_DOCKBAR_LEFT:
        return bAlongEdge ? (bBefore ? 1 : 2) : (bBefore ? 4 : 3);
    case AFX_IDW_DOCKBAR_RIGHT:
        return bAlongEdge ? (bBefore ? 1 : 2) : (bBefore ? 3 : 4);
    default:
        return bAlongEdge ? (bBefore ? 1 : 2) : (bBefore ? 3 : 4);
    }
}

bool CExtControlBar::DockBarBeside(CExtControlBar* pBar, bool bAlongEdge, bool bBefore, CFrameWnd* pFrameIn,
                                   bool bRecalcLayout)
{
    // This bar stays and pBar is placed next to it. The method does no docking itself: it builds a
    // docking target with pBar as source and has ApplyDraggingState carry it out as final.
    if (pBar == nullptr || pBar == this || m_hWnd == nullptr)
        return false;
    // A tab page stands for its whole group, so the container handles the call in its place.
    if (m_pDockBar != nullptr && m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynTabBar)))
        if (CExtDynTabControlBar* pContainer = GetTabbedContainer())
            return pContainer->DockBarBeside(pBar, bAlongEdge, bBefore, pFrameIn, bRecalcLayout);
    InternalDraggingState_t state(pBar);
    state.SetEmpty(false);
    GetWindowRect(&state.m_rcTrack);
    state.SetTarget(this);
    state.m_nTabIndex = 0;
    state.m_nKind = DockBesideKind(GetDockBarId(), bAlongEdge, bBefore);
    const bool bResult = ApplyDraggingState(&state, true);
    CFrameWnd* pFrame = pFrameIn != nullptr ? pFrameIn : m_pDockSite;
    RelayoutFrame(pFrame, bRecalcLayout);
    ScanChildrenForFlag(pFrame);
    return bResult;
}

// ---------------------------------------------------------------------------
// Docking at a frame edge

bool CExtControlBar::DockControlBarToFrameEdge(UINT nDockBarID, bool bInnermost, CFrameWnd* pFrameIn,
                                               bool bRecalcLayout)
{
    // Without a frame argument the bar's own dock site is used, and a missing frame or an ID that
    // is no side is refused before any circle is made.
    CFrameWnd* pFrame = pFrameIn != nullptr ? pFrameIn : m_pDockSite;
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || m_hWnd == nullptr || !IsSideId(nDockBarID))
        return false;
    if (CExtMiniDockFrameWnd* pMini = FloatingMiniFrameOf(this))
        pMini->ShowWindow(SW_HIDE);
    // The new circle gets number 1, the outermost. The bar goes into it unless bInnermost is set,
    // in which case CreateInnerCircle supplies the number.
    CExtDockBar::InsertCircle(pFrame, 1);
    const UINT nCircleNo = bInnermost ? CExtDockBar::CreateInnerCircle(pFrame) : 1;
    return DockControlBarIntoCircle(nDockBarID, nCircleNo, pFrame, bRecalcLayout);
}

// ---------------------------------------------------------------------------
// Floating

CExtMiniDockFrameWnd* CExtControlBar::CreateFloatingFrame(DWORD dwStyle)
{
    // Returns a created frame or throws, so the caller needs no null check but must undo its own
    // state in a catch, as FloatControlBar does with g_pBarBeingFloated.
    auto* pMiniFrame = new CExtMiniDockFrameWnd;
    // A failed creation has deleted the frame object with its window.
    if (!pMiniFrame->Create(m_pDockSite, dwStyle))
        AfxThrowResourceException();
    return pMiniFrame;
}

void CExtControlBar::FloatControlBar(int x, int y, DWORD dwStyle)
{
    // A bar alone in its mini frame just has that frame moved. Any other bar gets a new mini frame
    // and is docked into its dock bar; afterwards the place it left is tidied and the frames
    // concerned are laid out. Without a window or dock site nothing happens.
    if (m_hWnd == nullptr || m_pDockSite == nullptr)
        return;
    g_pBarBeingFloated = this;
    CExtDynControlBar* pOutermost = nullptr;
    if (m_pDockBar != nullptr)
    {
        // Climbs through the nested containers and keeps the last one found. The handle is stored
        // beside the pointer because the float may dissolve that container, and it is checked at
        // the end before the pointer is used.
        for (CExtDynControlBar* p = GetDynContainer(); p != nullptr; p = p->GetDynContainer())
            pOutermost = p;
    }
    const HWND hWndOutermost = pOutermost != nullptr ? pOutermost->m_hWnd : nullptr;

    if (m_pDockBar != nullptr && m_pDockBar->m_bFloating && m_pDockBar->GetDockedCount() == 1)
    {
        // Alone in its mini frame: only the frame moves.
        if (CFrameWnd* pMiniFrame = m_pDockBar->GetParentFrame())
        {
            // The frame is first sent the target rectangle, which has the bar's current size. With
            // x 100, y 80 and a bar of 200 by 150 that is (100, 80)-(300, 230).
            CRect rcWnd;
            GetWindowRect(&rcWnd);
            CRect rcFloat(x, y, x + rcWnd.Width(), y + rcWnd.Height());
            pMiniFrame->SendMessage(CExtPopupMenuWnd::g_nMsgCustomFloatPos,
                                    reinterpret_cast<WPARAM>(pMiniFrame->m_hWnd), reinterpret_cast<LPARAM>(&rcFloat));
            pMiniFrame->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_ptFloatPos = CPoint(x, y);
            g_pBarBeingFloated = nullptr;
            return;
        }
    }

    if (m_pDockBar != nullptr && m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynTabBar)))
        if (CExtDynTabControlBar* pTabbed = GetTabbedContainer())
            pTabbed->RemoveBarTab(this);

    // A bar of dynamic size floats horizontally: a left or right alignment in dwStyle is replaced
    // by the top one. Other bars keep the style they were given.
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) != 0)
    {
        dwStyle |= CBRS_SIZE_DYNAMIC;
        if ((dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0)
        {
            dwStyle &= ~static_cast<DWORD>(0xD000);
            dwStyle |= CBRS_ALIGN_TOP;
        }
    }

    if (m_pDockBar != nullptr && !m_pDockBar->m_bFloating && !IsFixedSizeForLayout())
    {
        // The side and circle the bar leaves, for the double click that docks
        // it back.
        CControlBar* pOuter = this;
        // A nested dock bar is a child of its container, so each step goes from a bar to the
        // container around it, until the bar reached lies in a dock bar that is not nested. That
        // dock bar is the one whose side and circle are recorded.
        while (pOuter->m_pDockBar != nullptr && pOuter->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)))
        {
            CControlBar* pContainer = DYNAMIC_DOWNCAST(CControlBar, pOuter->m_pDockBar->GetParent());
            if (pContainer == nullptr)
                break;
            pOuter = pContainer;
        }
        PruneDockBackRecords();
        DockBackRecord record;
        record.hWnd = m_hWnd;
        if (CExtDockBar* pSide = DYNAMIC_DOWNCAST(CExtDockBar, pOuter->m_pDockBar))
        {
            // The circle is raised to at least 1, so a bar that leaves circle 0 is recorded for
            // circle 1.
            record.nSide = static_cast<UINT>(pSide->GetDlgCtrlID());
            record.nCircle = std::max(1u, pSide->GetCircleNo());
        }
        // Replaces an earlier record of the same bar, along with any state it held. An old frame
        // state can therefore not be applied to a newer float.
        DockBackRecords()[this] = std::move(record);
    }

    // The style bit is read rather than IsWindowVisible, which would also be false when a parent
    // is hidden. It decides below whether the new mini frame is shown.
    const bool bWasVisible = (GetStyle() & WS_VISIBLE) != 0;
    // Docking into the mini frame replaces m_pDockBar and the parent, so the old dock bar and
    // frame are noted first. Their handles tell later whether they still exist.
    CDockBar* pOldDockBar = m_pDockBar;
    const bool bOldDockedExt =
        pOldDockBar != nullptr && !pOldDockBar->m_bFloating && pOldDockBar->IsKindOf(RUNTIME_CLASS(CExtDockBar));
    const HWND hWndOldDockBar = pOldDockBar != nullptr ? pOldDockBar->m_hWnd : nullptr;
    CFrameWnd* pOldParentFrame = GetParentFrame();
    const HWND hWndOldParentFrame = pOldParentFrame != nullptr ? pOldParentFrame->m_hWnd : nullptr;

    CExtMiniDockFrameWnd* pMiniFrame = nullptr;
    try
    {
        pMiniFrame = CreateFloatingFrame(dwStyle);
    }
    catch (...)
    {
        g_pBarBeingFloated = nullptr;
        throw;
    }
    pMiniFrame->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (pMiniFrame->GetOwner() == nullptr)
        pMiniFrame->SetOwner(m_pDockSite);
    if (CExtDockBar* pFloatingDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pMiniFrame->GetFloatingDockBar()))
    {
        m_bIgnoreSize = true;
        pFloatingDockBar->DockControlBar(this, nullptr, false, true);
        m_bIgnoreSize = false;
    }
    pMiniFrame->RecalcLayout(TRUE);
    if (bWasVisible)
    {
        pMiniFrame->ShowWindow(SW_SHOWNA);
        pMiniFrame->UpdateWindow();
    }
    m_ptFloatPos = CPoint(x, y);

    // Optimizing the old dock bar can dissolve containers left with one bar or none. A mini frame
    // around it has its painting turned off meanwhile, and its handle is tested again before
    // painting is turned on and everything redrawn.
    if (bOldDockedExt && ::IsWindow(hWndOldDockBar))
    {
        CExtMiniDockFrameWnd* pOldMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pOldDockBar->GetParentFrame());
        const HWND hWndOldMini = pOldMini != nullptr ? pOldMini->m_hWnd : nullptr;
        if (pOldMini != nullptr)
            pOldMini->SendMessage(WM_SETREDRAW, FALSE);
        static_cast<CExtDockBar*>(pOldDockBar)->OnDynamicLayoutOptimize();
        if (hWndOldMini != nullptr && ::IsWindow(hWndOldMini))
        {
            ::SendMessage(hWndOldMini, WM_SETREDRAW, TRUE, 0);
            ::RedrawWindow(hWndOldMini, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
        }
    }
    // The former mini frame is laid out at once, another kind of frame at the next idle pass. The
    // dock site is excluded because it is laid out just below.
    if (hWndOldParentFrame != nullptr && hWndOldParentFrame != m_pDockSite->m_hWnd && ::IsWindow(hWndOldParentFrame))
        if (CFrameWnd* pOld = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndOldParentFrame)))
            RelayoutFrame(pOld, pOld->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)) != FALSE);
    // A resizable bar finds its way back through DockBackRecords and its placeholder is removed. A
    // fixed-size bar keeps the placeholder.
    if (!IsFixedSizeForLayout())
        CExtDockBar::RemovePlaceHolderFromFrame(m_pDockSite, this, 0);
    CExtDockBar::OptimizeCircles(m_pDockSite);
    m_pDockSite->RecalcLayout(TRUE);
    RepositionClientWindow(-1, -1, true);
    // The handle must still be a window and still belong to the same object; a container dissolved
    // by the layout fails this test and is left alone.
    if (hWndOutermost != nullptr && ::IsWindow(hWndOutermost) &&
        CWnd::FromHandlePermanent(hWndOutermost) == static_cast<CWnd*>(pOutermost))
        pOutermost->RepositionClientWindow(-1, -1, true);
    ScanChildrenForFlag(m_pDockSite);
    g_pBarBeingFloated = nullptr;
}

void CExtControlBar::FloatControlBarAtLastPosition(DWORD dwStyle)
{
    // A remembered position wins over everything else. The fallbacks below pass on just a top-left
    // corner, as the size is not decided here.
    if (HasFloatPos())
    {
        FloatControlBar(m_ptFloatPos.x, m_ptFloatPos.y, dwStyle);
        return;
    }
    // Never floated: where the bar is docked, rather than at the screen's
    // corner over the frame's caption; a bar not shown docked (hidden,
    // auto-hidden) at the top-left of the frame's client area.
    CRect rcPlace(0, 0, 0, 0);
    if (m_hWnd != nullptr && IsWindowVisible())
        GetWindowRect(&rcPlace);
    if (rcPlace.IsRectEmpty() && m_pDockSite != nullptr && m_pDockSite->m_hWnd != nullptr)
    {
        m_pDockSite->GetClientRect(&rcPlace);
        m_pDockSite->ClientToScreen(&rcPlace);
    }
    FloatControlBar(rcPlace.left, rcPlace.top, dwStyle);
}

namespace {

// A double click on a floating resizable bar's caption: back where it left.
void DockBackToLastPlace(CExtControlBar* pBar)
{
    // The handle is compared because the record may belong to an earlier bar at the same address.
    // Without a usable record the bar stays floating.
    auto it = DockBackRecords().find(pBar);
    if (it == DockBackRecords().end() || it->second.hWnd != pBar->m_hWnd)
        return;
    // The record is moved out and erased before any docking, so it serves one attempt and no
    // reference into the map is held while bars are being created or destroyed.
    DockBackRecord record = std::move(it->second);
    DockBackRecords().erase(it);
    CFrameWnd* pFrame = pBar->m_pDockSite;
    // Compared as laid out, as when they were shot.
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
        pFrame->RecalcLayout();
    if (!record.state.empty() && ShootOtherBars(pFrame, pBar) == record.after)
    {
        // Nothing else moved: the state from before the float. The bar keeps
        // where and how large it floated, for its next float.
        const HWND hWnd = pBar->m_hWnd;
        const CPoint ptFloatPos = pBar->m_ptFloatPos;
        const CSize sizeFloated = pBar->m_sizeFloated;
        // If the state cannot be applied, control falls through to docking by side and circle.
        if (ApplyFrameState(pFrame, record.state))
        {
            // A tab group is made anew by the state; its old object is gone.
            if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pBar)
            {
                pBar->m_ptFloatPos = ptFloatPos;
                pBar->m_sizeFloated = sizeFloated;
            }
            return;
        }
    }
    if (IsSideId(record.nSide))
        pBar->DockControlBarIntoCircle(record.nSide, record.nCircle, pFrame, true);
}

} // namespace

void CExtControlBar::ToggleDocking()
{
    // Fixed-size bars are left to the framework. A resizable bar that floats goes back through its
    // record, and a docked one floats with the frame's state saved, so that the next toggle can
    // restore it.
    if (IsFixedSizeForLayout())
    {
        // A fixed-size bar toggles through the framework's dock context.
        if (m_pDockContext == nullptr)
            return;
        // The framework's own toggle is the fallback for when the bar cannot be put back into a
        // row of its own.
        if (!DockBackIntoOwnRow())
            m_pDockContext->ToggleDocking();
        if (CFrameWnd* pFrame = GetDockingFrame())
            pFrame->m_nIdleFlags |= kIdleRelayout;
        RecalcNcFrame();
        return;
    }
    if (m_pDockBar == nullptr || m_pDockSite == nullptr)
        return;
    if (m_pDockBar->m_bFloating)
    {
        DockBackToLastPlace(this);
        return;
    }
    // A bar inside a floating container lies in a nested dock bar that is not marked floating, yet
    // its parent is a mini frame. Such a bar is neither floated nor docked back here.
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame != nullptr && pParentFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        return;
    // The state before the float, to give every bar back when the bar docks
    // again (FloatControlBar notes the side it leaves).
    std::vector<BYTE> state;
    // Must run before the float, because it captures the layout to return to. The record that will
    // hold it does not exist until FloatControlBar has made it, so the bytes wait in a local and
    // are swapped in afterwards.
    const bool bStored = StoreFrameState(m_pDockSite, state);
    FloatControlBarAtLastPosition(CBRS_ALIGN_TOP);
    auto it = DockBackRecords().find(this);
    if (bStored && IsFloating() && it != DockBackRecords().end())
    {
        it->second.state.swap(state);
        // The other bars as the frame lays them out once the bar has left.
        m_pDockSite->RecalcLayout();
        it->second.after = ShootOtherBars(m_pDockSite, this);
    }
}

bool CExtControlBar::DockBackIntoOwnRow()
{
    // Uses what the framework's dock context remembers: the dock bar's ID and the rectangle the
    // bar last had there. False means nothing suitable was found or the docking failed, and the
    // caller then tries another way.
    if (m_pDockContext == nullptr || m_pDockSite == nullptr || m_pDockBar == nullptr || !m_pDockBar->m_bFloating ||
        (m_dwDockStyle & CBRS_ALIGN_ANY) == 0)
        return false;
    CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, m_pDockSite->GetControlBar(m_pDockContext->m_uMRUDockID));
    if (pDockBar == nullptr)
        return false;
    // The remembered rectangle is in the dock bar's client coordinates and is converted to screen
    // coordinates. An empty one is not converted; null is passed instead.
    CRect rc = m_pDockContext->m_rectMRUDockPos;
    const bool bRect = !rc.IsRectEmpty();
    if (bRect)
        pDockBar->ClientToScreen(&rc);
    if (!pDockBar->DockControlBarIntoOwnRow(this, bRect ? &rc : nullptr))
        return false;
    m_pDockSite->RecalcLayout();
    return true;
}

void CExtControlBar::SelectVisibleTab(int nIndex, bool bEnsureVisible, bool bUpdate)
{
    // Works on this bar if it is a tabbed container, otherwise on the group that holds it; with
    // neither, nothing is selected.
    CExtDynTabControlBar* pTabbed = DYNAMIC_DOWNCAST(CExtDynTabControlBar, this);
    if (pTabbed == nullptr)
        pTabbed = GetTabbedContainer();
    if (pTabbed == nullptr)
        return;
    CExtDynTabWnd* pTabWnd = pTabbed->GetTabWnd();
    if (pTabWnd == nullptr || pTabWnd->GetSafeHwnd() == nullptr)
        return;
    // nIndex counts visible tabs and is translated to an item index. With items A visible, B
    // hidden and C visible, index 1 selects C, which is item 2.
    int nVisible = 0;
    for (int i = 0; i < pTabWnd->GetItemCount(); ++i)
    {
        const CExtTabWnd::TAB_ITEM_INFO* pTii = pTabWnd->GetItemAt(i);
        if (pTii == nullptr || !pTii->IsVisible())
            continue;
        if (nVisible++ == nIndex)
        {
            pTabWnd->SetSelection(i, bEnsureVisible, bUpdate);
            return;
        }
    }
    // Reached when fewer visible tabs exist than nIndex asks for, or when it is negative; the
    // number is then handed on as a plain item index.
    pTabWnd->SetSelection(nIndex, bEnsureVisible, bUpdate);
}

// ---------------------------------------------------------------------------
// A menu torn off into the bar

bool CExtControlBar::TearOffIsAttachedToFrame()
{
    return m_hWnd != nullptr && m_pDockSite != nullptr && m_pDockSite->GetSafeHwnd() != nullptr;
}

bool CExtControlBar::TearOffIsVisible()
{
    if (m_hWnd == nullptr || !IsWindowVisible())
        return false;
    return true;
}

bool CExtControlBar::TearOffIsDockedOrReady()
{
    // True while the bar floats in one of the toolkit's mini frames; a bar docked at a side of the
    // main frame gives false.
    return TearOffGetFloatingFrame() != nullptr;
}

void CExtControlBar::TearOffPrepareFloating()
{
    if (m_hWnd == nullptr || m_pDockSite == nullptr || TearOffGetFloatingFrame() != nullptr)
        return;
    // It floats hidden until the drag shows it under the cursor.
    m_pDockSite->ShowControlBar(this, FALSE, FALSE);
    // The bar was hidden first because FloatControlBar reads its WS_VISIBLE style and shows the
    // new mini frame only if it is set.
    FloatControlBarAtLastPosition(CBRS_ALIGN_TOP);
}

HWND CExtControlBar::TearOffGetFloatingFrame()
{
    CExtMiniDockFrameWnd* pMini = FloatingMiniFrameOf(this);
    return pMini != nullptr ? pMini->m_hWnd : nullptr;
}

void CExtControlBar::TearOffFloatAt(POINT ptTopLeft)
{
    if (m_hWnd == nullptr || m_pDockSite == nullptr)
        return;
    FloatControlBar(ptTopLeft.x, ptTopLeft.y, CBRS_ALIGN_TOP);
}

void CExtControlBar::TearOffShow(bool bShow)
{
    if (m_hWnd == nullptr || m_pDockSite == nullptr)
        return;
    m_pDockSite->ShowControlBar(this, bShow ? TRUE : FALSE, FALSE);
    if (CExtMiniDockFrameWnd* pMini = FloatingMiniFrameOf(this))
        pMini->RecalcLayout(TRUE);
}

// ---------------------------------------------------------------------------
// Carrying out a docking target

bool CExtControlBar::ApplyDraggingState(InternalDraggingState_t* pState, bool bFinal)
{
    // Source and target are taken from the state; the bar this is called on plays no part. The
    // kinds are tested as ranges, so the order of their values matters: a kind inserted into a
    // range changes which branch handles it and which side it maps to.
    if (pState == nullptr || pState->IsEmpty())
        return false;
    CExtControlBar* pBar = pState->m_pBarSource;
    if (pBar == nullptr || pBar->m_hWnd == nullptr || pBar->IsFixedSizeForLayout())
        return false;
    CExtControlBar* pTarget = pState->m_pBarTarget;
    CFrameWnd* pFrame = pBar->m_pDockSite;
    const int nKind = pState->m_nKind;
    using S = InternalDraggingState_t;
    // Not final: the marker under the cursor of the target's kind lights up;
    // a floating target floats the bar along.
    if (!bFinal)
    {
        if (nKind >= S::KIND_FRAME_MARKER_TOP && nKind <= S::KIND_BAR_MARKER_TAB)
        {
            CPoint ptCursor;
            if (!::GetCursorPos(&ptCursor))
                return false;
            CExtDynDockMarkerWnd* pMarker = CExtDynDockMarkerWnd::MarkerFromPoint(ptCursor);
            // The target may lag behind the cursor, so a marker of another kind is not lit and the
            // call reports false.
            if (pMarker == nullptr || pMarker->GetDockKind() != nKind)
                return false;
            return pMarker->SetHot(true);
        }
        if (nKind != S::KIND_FLOAT)
            return false;
    }
    if (nKind == S::KIND_FLOAT)
    {
        CPoint pt = pState->m_rcTrack.TopLeft();
        if (pFrame != nullptr)
        {
            CRect rcFrame;
            pFrame->GetWindowRect(&rcFrame);
            pt -= rcFrame.TopLeft();
        }
        // Must precede the float, since the neighbours are read from the row the bar is still in.
        if (!pBar->IsFloating())
            GiveRowLengthToNeighbour(pBar);
        pBar->FloatControlBar(pt.x, pt.y, CBRS_ALIGN_TOP);
        if (pBar->m_pDockContext != nullptr)
            pBar->m_pDockContext->m_ptMRUFloatPos = pt;
        return true;
    }
    if ((nKind >= S::KIND_ABOVE && nKind <= S::KIND_RIGHT_OF) ||
        (nKind >= S::KIND_BAR_MARKER_TOP && nKind <= S::KIND_BAR_MARKER_RIGHT_LAST))
    {
        if (pTarget == nullptr)
            return false;
        // Subtracting the first kind of the range leaves an index whose lowest two bits name the
        // side, so KIND_ABOVE plus 2 docks on the left. The arriving bar then takes half of the
        // target's place.
        const int nQuad = nKind <= S::KIND_RIGHT_OF ? nKind - S::KIND_ABOVE : nKind - S::KIND_BAR_MARKER_TOP;
        return pBar->DockControlBarRelative(50, pTarget, SideOfQuad(nQuad));
    }
    if (nKind >= S::KIND_INNER_TOP && nKind <= S::KIND_OUTER_RIGHT)
    {
        if (pFrame == nullptr)
            return false;
        const bool bOuter = nKind >= S::KIND_OUTER_TOP;
        const UINT nSide = SideOfQuad(nKind - (bOuter ? S::KIND_OUTER_TOP : S::KIND_INNER_TOP));
        UINT nCircle = bOuter ? 1 : static_cast<UINT>(pState->m_nCircleNo);
        // Outer targets use circle 1, but only the left and right ones insert a new circle for it.
        // The insertion comes before the lookup below, so that the dock bar found belongs to the
        // new circle.
        if (bOuter && (nSide == AFX_IDW_DOCKBAR_LEFT || nSide == AFX_IDW_DOCKBAR_RIGHT))
            CExtDockBar::InsertCircle(pFrame, 1);
        CExtDockBar* pDockBar = CExtDockBar::FindFrameDockBar(pFrame, nCircle, nSide, true);
        if (pDockBar == nullptr)
            return false;
        const bool bHorz = nSide == AFX_IDW_DOCKBAR_TOP || nSide == AFX_IDW_DOCKBAR_BOTTOM;
        // The tracking rectangle sets the thickness across the edge and leaves the length alone:
        // 600 by 120 at the top sets cy to 120 and keeps cx. It has to be set before docking and
        // layout use it.
        if (bHorz)
            pBar->m_sizeDockedH.cy = pState->m_rcTrack.Height();
        else
            pBar->m_sizeDockedV.cx = pState->m_rcTrack.Width();
        pDockBar->DockControlBarAtEnd(pBar, true, true);
        pFrame->RecalcLayout(TRUE);
        return true;
    }
    if (nKind == S::KIND_STAY)
    {
        RelayoutFrame(pFrame, false);
        return true;
    }
    if (nKind >= S::KIND_FRAME_MARKER_TOP && nKind <= S::KIND_CENTRE_MARKER_RIGHT_LAST)
    {
        // Both marker groups are laid out in fours, so the group's first kind is subtracted to get
        // the side; the centre markers ask for the innermost circle.
        const bool bInnermost = nKind >= S::KIND_CENTRE_MARKER_TOP;
        const UINT nSide = SideOfQuad(nKind - (bInnermost ? S::KIND_CENTRE_MARKER_TOP : S::KIND_FRAME_MARKER_TOP));
        return pBar->DockControlBarToFrameEdge(nSide, bInnermost, pFrame, true);
    }
    if (nKind >= S::KIND_BAR_MARKER_TAB && nKind <= S::KIND_CONTAINER_MARKER_TAB)
    {
        if (pTarget == nullptr)
            return false;
        // Only the kinds from KIND_CONTAINER_STRIP_TAB on carry a tab position; the earlier ones
        // pass -1. Here the call is made on the target with the bar as argument, the reverse of
        // relative docking above.
        const int nIndex = nKind >= S::KIND_CONTAINER_STRIP_TAB ? pState->m_nTabIndex : -1;
        return pTarget->DockControlBarIntoTabbed(pBar, nIndex, pFrame, true);
    }
    return false;
}
