// The auto-hide areas: tab strips along the frame edges holding the tabs of
// auto-hidden bars (see dyn_auto_hide_area.h).
#include "toolkit/docking/tabbed/dyn_auto_hide_area.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/tabbed/bar_tab_items.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/paint_manager.h"

IMPLEMENT_DYNCREATE(CExtDynAutoHideArea, CExtTabWnd)

bool CExtDynAutoHideArea::g_bAlwaysActive = false;

namespace {

// The order top, bottom, left, right is also the order of the arrays in FindFrameAreas and
// AdjustZOrder, which are matched to this table by index; change them together.
constexpr UINT kAutoHideAreaIds[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                      AFX_IDW_DOCKBAR_RIGHT};

// Gives nullptr when the window is no frame, has no bar of that ID, or has one there that is not a
// CExtDockBar.
CExtDockBar* FrameEdgeDockBar(CWnd* pFrame, UINT nID)
{
    CFrameWnd* pFrameWnd = DYNAMIC_DOWNCAST(CFrameWnd, pFrame);
    return pFrameWnd != nullptr ? DYNAMIC_DOWNCAST(CExtDockBar, pFrameWnd->GetControlBar(nID)) : nullptr;
}

} // namespace

CExtDynAutoHideArea::CExtDynAutoHideArea()
    : m_pRegisteredFrame(nullptr), m_nAreaFlags(0), m_rcLastWindow(0, 0, 0, 0), m_bKeyboardSelect(false),
      m_pSlider(nullptr)
{
    m_dropTarget.m_pArea = this;
}

CExtDynAutoHideArea::~CExtDynAutoHideArea() {}

// The area deletes itself when its window goes, so it must be created with new, and no member may
// be touched after this call.
void CExtDynAutoHideArea::PostNcDestroy()
{
    CExtTabWnd::PostNcDestroy();
    delete this;
}

void CExtDynAutoHideArea::RelayFirstToSlider()
{
    if (m_pSlider != nullptr)
        m_pSlider->OnRelayFirst();
}

void CExtDynAutoHideArea::RelaySecondToSlider()
{
    if (m_pSlider != nullptr)
        m_pSlider->OnRelaySecond();
}

// The area takes the control ID of the dock bar on its edge. IDs alone therefore don't tell the
// two apart among the frame's children, and the finders test the class as well.
bool CExtDynAutoHideArea::CreateArea(CWnd* pFrame, CExtDynAutoHideSlider* pSlider, UINT nDockBarID)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return false;
    m_pSlider = pSlider;
    // The edge is encoded in the low bits of the tab style: 0 top, 1 bottom, 2 left, 3 right.
    DWORD dwOrientation = 0;
    if (nDockBarID == AFX_IDW_DOCKBAR_LEFT)
        dwOrientation = 2;
    else if (nDockBarID == AFX_IDW_DOCKBAR_RIGHT)
        dwOrientation = 3;
    else if (nDockBarID == AFX_IDW_DOCKBAR_BOTTOM)
        dwOrientation = 1;
    if (!Create(pFrame, CRect(0, 0, 0, 0), nDockBarID, WS_CHILD | WS_VISIBLE, dwOrientation | AREA_TAB_STYLE))
        return false;
    // A child window can inherit mirroring from its parent. The strip is kept left to right even
    // in a mirrored frame, and OnSizeParentArea swaps the sides instead.
    if ((GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0)
        ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0, SWP_FRAMECHANGED);
    // Each dock bar in the edge's inner chain gets the pointer, so the area can be reached from
    // whichever row a bar is docked in.
    for (CExtDockBar* pDockBar = FrameEdgeDockBar(pFrame, nDockBarID); pDockBar != nullptr;
         pDockBar = pDockBar->GetInner())
        pDockBar->m_pAutoHideArea = this;
    AdjustZOrder();
    // Hidden until it has a tab.
    UpdateVisibility();
    // Registering fails (and nothing is registered) where the thread has
    // not initialised OLE.
    if (CExtControlBar::g_bAutoHideAreaDropTarget && m_dropTarget.Register(this))
        m_pRegisteredFrame = m_pSlider;
    return true;
}

// MFC lays out a frame's children in z-order, so this order decides who takes space first. The
// chain is right dock bar, top area, bottom area, left area, right area: the areas come after the
// dock bars, and top and bottom take their full width before the sides. Each call places one area
// behind its predecessor.
void CExtDynAutoHideArea::AdjustZOrder(CExtDynAutoHideArea* const* pFrameAreas)
{
    CWnd* pFrame = GetParent();
    if (m_hWnd == nullptr || pFrame == nullptr)
        return;
    const UINT nID = GetDlgCtrlID();
    UINT nPrevDockBarID = 0;
    bool bPrevIsDockBar = false;
    switch (nID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        nPrevDockBarID = AFX_IDW_DOCKBAR_RIGHT;
        bPrevIsDockBar = true;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        nPrevDockBarID = AFX_IDW_DOCKBAR_TOP;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        nPrevDockBarID = AFX_IDW_DOCKBAR_BOTTOM;
        break;
    default:
        nPrevDockBarID = AFX_IDW_DOCKBAR_LEFT;
        break;
    }
    HWND hPrev = nullptr;
    if (bPrevIsDockBar)
    {
        CExtDockBar* pDockBar = FrameEdgeDockBar(pFrame, nPrevDockBarID);
        hPrev = pDockBar != nullptr ? pDockBar->m_hWnd : nullptr;
    }
    else
    {
        // A caller that already has the four areas passes them to save the search; its array must
        // follow the order of kAutoHideAreaIds.
        CExtDynAutoHideArea* pFound[4] = {nullptr, nullptr, nullptr, nullptr};
        if (pFrameAreas == nullptr)
        {
            FindFrameAreas(pFrame, &pFound[0], &pFound[1], &pFound[2], &pFound[3]);
            pFrameAreas = pFound;
        }
        for (int i = 0; i < 4; ++i)
            if (kAutoHideAreaIds[i] == nPrevDockBarID && pFrameAreas[i] != nullptr)
                hPrev = pFrameAreas[i]->m_hWnd;
    }
    // Without a predecessor the area stays where it is, and when it already follows the
    // predecessor the window call is spared.
    if (hPrev == nullptr || ::GetWindow(hPrev, GW_HWNDNEXT) == m_hWnd)
        return;
    ::SetWindowPos(m_hWnd, hPrev, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// ---------------------------------------------------------------------------
// Finders

void CExtDynAutoHideArea::FindFrameAreas(CWnd* pFrame, CExtDynAutoHideArea** ppTop, CExtDynAutoHideArea** ppBottom,
                                         CExtDynAutoHideArea** ppLeft, CExtDynAutoHideArea** ppRight)
{
    // Callers may pass nullptr for edges they don't need. The outputs are cleared before the frame
    // is tested, so an early return still leaves them defined.
    CExtDynAutoHideArea** ppOut[4] = {ppTop, ppBottom, ppLeft, ppRight};
    for (CExtDynAutoHideArea** pp : ppOut)
        if (pp != nullptr)
            *pp = nullptr;
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    for (HWND hChild = ::GetWindow(pFrame->m_hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        // Only permanent MFC objects are looked at: a temporary wrapper would be a plain CWnd and
        // could not pass the class test.
        CExtDynAutoHideArea* pArea = DYNAMIC_DOWNCAST(CExtDynAutoHideArea, CWnd::FromHandlePermanent(hChild));
        if (pArea == nullptr)
            continue;
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hChild));
        // When two areas carry the same ID, the one higher in the z-order is kept.
        for (int i = 0; i < 4; ++i)
            if (nID == kAutoHideAreaIds[i] && ppOut[i] != nullptr && *ppOut[i] == nullptr)
                *ppOut[i] = pArea;
    }
}

// Accepts a frame or a window inside one. A floating bar sits in a mini frame, which has no areas,
// so the search goes one frame further up.
void CExtDynAutoHideArea::FindAreasForWindow(HWND hWnd, CExtDynAutoHideArea** ppTop, CExtDynAutoHideArea** ppBottom,
                                             CExtDynAutoHideArea** ppLeft, CExtDynAutoHideArea** ppRight)
{
    CWnd* pWnd = hWnd != nullptr && ::IsWindow(hWnd) ? CWnd::FromHandle(hWnd) : nullptr;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
    if (pFrame == nullptr && pWnd != nullptr)
        pFrame = pWnd->GetParentFrame();
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    FindFrameAreas(pFrame, ppTop, ppBottom, ppLeft, ppRight);
}

// Searches the four areas of the bar's frame. AppendBar adds a tabbed group as the tabs of its
// inner bars, so look for an inner bar here; the group bar itself has no tab.
CExtDynAutoHideArea* CExtDynAutoHideArea::FindBarTab(CExtControlBar* pBar, int* pnIndex)
{
    if (pnIndex != nullptr)
        *pnIndex = -1;
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    CExtDynAutoHideArea* pAreas[4] = {nullptr, nullptr, nullptr, nullptr};
    FindAreasForWindow(pBar->m_hWnd, &pAreas[0], &pAreas[1], &pAreas[2], &pAreas[3]);
    for (CExtDynAutoHideArea* pArea : pAreas)
    {
        if (pArea == nullptr)
            continue;
        const int nIndex = pArea->FindItemByData(reinterpret_cast<LPARAM>(pBar), -1, true, true);
        if (nIndex >= 0)
        {
            if (pnIndex != nullptr)
                *pnIndex = nIndex;
            return pArea;
        }
    }
    return nullptr;
}

CExtControlBar* CExtDynAutoHideArea::GetBarAt(int nIndex) const
{
    // AppendBar stores the address as a CExtControlBar*, so the cast back must name that same type
    // and not a derived one.
    return reinterpret_cast<CExtControlBar*>(GetItemDataAt(nIndex));
}

// ---------------------------------------------------------------------------
// Adding and removing bars

void CExtDynAutoHideArea::AppendBar(CExtControlBar* pBar, bool bNoShow)
{
    // A group becomes one tab per inner bar and a single bar becomes a group of one. The tabs are
    // first scrolled into view, and only then, unless bNoShow, does the bar to show slide out.
    if (pBar == nullptr || m_hWnd == nullptr)
        return;
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_hWnd);
    const bool bNoIcon =
        lpszProfile == nullptr || g_CmdManager->GetCommandIcon(lpszProfile, pBar->GetDlgCtrlID()) == nullptr;
    int nSelect = -1;
    CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar);
    if (pGroup != nullptr)
    {
        CExtDynTabWnd* pStrip = pGroup->GetTabWnd();
        const int nGroupSel = pStrip != nullptr ? pStrip->GetSelection() : -1;
        bool bFirst = true;
        for (int i = 0; pStrip != nullptr && i < pStrip->GetItemCount(); ++i)
        {
            CExtControlBar* pInner = pStrip->GetBarAt(i, true);
            if (pInner == nullptr)
                continue;
            pInner->m_bAutoHidden = true;
            // The first inner bar opens a new tab group even if it is hidden, which keeps these
            // tabs apart from those already in the strip.
            DWORD dwStyle = bFirst ? TIS_GROUP_START : 0;
            if (!pInner->IsVisible())
                dwStyle |= TIS_INVISIBLE;
            if (bNoIcon)
                dwStyle |= TAB_NO_ICON;
            bFirst = false;
            InsertItem(nullptr, nullptr, dwStyle, -1, reinterpret_cast<LPARAM>(pInner), false);
            // The first inserted tab is the fallback, and the group's selected tab replaces it.
            // With 5 tabs already here and tab 2 selected in the group, i = 0 sets nSelect to 5
            // and i = 2 sets it to 7.
            if (i == (nGroupSel >= 0 ? nGroupSel : 0) || nSelect < 0)
                nSelect = GetItemCount() - 1;
        }
    }
    else
    {
        pBar->m_bAutoHidden = true;
        InsertItem(nullptr, nullptr, TIS_GROUP_START | (bNoIcon ? DWORD(TAB_NO_ICON) : DWORD(0)), -1,
                   reinterpret_cast<LPARAM>(pBar), false);
        nSelect = GetItemCount() - 1;
    }
    UpdateVisibility();
    // Scroll the new tabs into view without sliding anything out.
    m_nAreaFlags |= AREA_INSERTING | AREA_SKIP_ACTIVE_TEST;
    // AREA_INSERTING keeps OnSelectionChange away from the slider, and AREA_SKIP_ACTIVE_TEST lets
    // the selection pass while another top-level window is active. The focus test in IsFrameActive
    // still applies.
    if (nSelect >= 0)
    {
        SetSelection(nSelect, true, true);
        SetSelection(-1, false, false);
    }
    m_nAreaFlags &= ~(AREA_INSERTING | AREA_SKIP_ACTIVE_TEST);
    if (bNoShow || nSelect < 0)
        return;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
    // The strip may have become visible only just now, so the frame is laid out to give it its
    // place before a bar slides out beside it.
    if (pFrame != nullptr)
        pFrame->RecalcLayout();
    CExtControlBar* pShow = GetBarAt(nSelect);
    if (m_pSlider != nullptr && pShow != nullptr)
    {
        // The selection is set with the slider held back, because the bar is then shown explicitly
        // and without animation; otherwise OnSelectionChange would slide it out too.
        m_nAreaFlags |= AREA_INSERTING;
        SetSelection(nSelect, true, true);
        m_nAreaFlags &= ~AREA_INSERTING;
        m_pSlider->SlideBar(pShow, true, false);
    }
}

// A single bar loses its tab and, unless the layout is delayed, returns to its docked row. A group
// calls this method for its inner bars with bDelayLayout true, so that they don't each cause a
// layout, and then shows the group itself.
void CExtDynAutoHideArea::RemoveBar(CExtControlBar* pBar, bool bDelayLayout)
{
    if (pBar == nullptr)
        return;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
    CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar);
    if (pGroup == nullptr)
    {
        // The flag is cleared even when the bar has no tab here.
        pBar->m_bAutoHidden = false;
        const int nIndex = FindItemByData(reinterpret_cast<LPARAM>(pBar), -1, true, true);
        if (nIndex >= 0)
            RemoveItems(nIndex, 1, true);
        UpdateVisibility();
        if (bDelayLayout)
        {
            // The frame does the layout in its next idle update; the bar is not shown on this
            // path, which is left to the caller.
            if (pFrame != nullptr)
                pFrame->m_nIdleFlags |= CFrameWnd::idleLayout | CFrameWnd::idleNotify;
            return;
        }
        // A bar inside a tabbed group is not put back on its own, since its place in the row
        // belongs to the group.
        const bool bInGroup =
            pBar->m_pDockBar != nullptr && pBar->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynTabBar));
        if (!bInGroup && pFrame != nullptr)
        {
            // The bar takes its recorded place in its row again, then shows.
            pBar->StoreDockedPosition();
            pFrame->ShowControlBar(pBar, TRUE, TRUE);
        }
        return;
    }
    // A group: the tab marked as its group's current one is selected in the
    // group again, at the same place among the visible tabs.
    CExtDynTabWnd* pStrip = pGroup->GetTabWnd();
    CExtControlBar* pKept = nullptr;
    int nKeptPos = 0;
    // Running backwards keeps the kept tab's position right: the tabs after it are gone by then,
    // those before it are still there. For a group at 3 to 6 with the current tab at 5, tab 6 has
    // been removed and nKeptPos is 5 - 3 = 2.
    for (int i = pStrip != nullptr ? pStrip->GetItemCount() - 1 : -1; i >= 0; --i)
    {
        CExtControlBar* pInner = pStrip->GetBarAt(i, true);
        if (pInner == nullptr)
            continue;
        const int nIndex = FindItemByData(reinterpret_cast<LPARAM>(pInner), -1, true, true);
        const TAB_ITEM_INFO* pTii = nIndex >= 0 ? GetItemAt(nIndex) : nullptr;
        if (pKept == nullptr && pTii != nullptr && (pTii->GetStoredStyle() & TIS_GROUP_CURRENT) != 0)
        {
            int nFirst = nIndex, nLast = nIndex;
            GetGroupRange(nIndex, nFirst, nLast);
            nKeptPos = nIndex - nFirst;
            pKept = pInner;
            // The current tab stays in the strip until the loop is over, and it is taken out
            // below.
            continue;
        }
        RemoveBar(pInner, true);
    }
    pGroup->m_bAutoHidden = false;
    if (pKept != nullptr)
    {
        pKept->m_bAutoHidden = false;
        const int nIndex = FindItemByData(reinterpret_cast<LPARAM>(pKept), -1, true, true);
        if (nIndex >= 0)
            RemoveItems(nIndex, 1, true);
    }
    UpdateVisibility();
    if (pFrame == nullptr)
        return;
    // The delayed path only queues the showing and the layout; the recorded position and the
    // group's selection are dealt with on the immediate path alone.
    if (bDelayLayout)
    {
        pFrame->ShowControlBar(pGroup, TRUE, TRUE);
        pFrame->m_nIdleFlags |= CFrameWnd::idleLayout | CFrameWnd::idleNotify;
        return;
    }
    // The position must be stored before the bars are shown, because the last ShowControlBar call
    // is not delayed and lays out the frame with it. The kept bar is shown delayed so that one
    // layout serves both.
    pGroup->StoreDockedPosition();
    if (pKept != nullptr)
        pFrame->ShowControlBar(pKept, TRUE, TRUE);
    pFrame->ShowControlBar(pGroup, TRUE, FALSE);
    if (pKept == nullptr || pStrip == nullptr)
        return;
    // The visible tab at the noted position (the raw index when fewer
    // tabs are visible).
    int nTarget = nKeptPos, nVisible = 0;
    // The count is compared before it is raised, so positions start at 0. With nKeptPos 1 and tab
    // 0 hidden, tab 1 is visible position 0 and tab 2 is position 1, which makes nTarget 2.
    for (int i = 0; i < pStrip->GetItemCount(); ++i)
    {
        const TAB_ITEM_INFO* pTii = pStrip->GetItemAt(i);
        if (pTii == nullptr || !pTii->IsVisible())
            continue;
        if (nVisible++ == nKeptPos)
        {
            nTarget = i;
            break;
        }
    }
    if (nTarget < pStrip->GetItemCount())
        pStrip->SetSelection(nTarget, true, true);
}

// ---------------------------------------------------------------------------
// Selection and clicks

bool CExtDynAutoHideArea::IsFrameActive()
{
    // Two tests decide: the active window must belong to the frame's top-level window, and the
    // focus must be in the frame or in a window that leads up to it. g_bAlwaysActive skips both.
    if (g_bAlwaysActive)
        return true;
    CWnd* pFrame = GetParent();
    if (pFrame == nullptr)
        return false;
    if ((m_nAreaFlags & AREA_SKIP_ACTIVE_TEST) == 0)
    {
        // GetActiveWindow knows only the calling thread's windows and gives null while another
        // program is active. The owner test lets in floating frames and dialogs owned by the
        // top-level window.
        HWND hActive = ::GetActiveWindow();
        HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
        if (hActive == nullptr || (hActive != hTop && ::GetWindow(hActive, GW_OWNER) != hTop))
            return false;
    }
    HWND hFocus = ::GetFocus();
    if (hFocus == nullptr)
        return false;
    if (hFocus == pFrame->m_hWnd || ::IsChild(pFrame->m_hWnd, hFocus))
        return true;
    CWnd* pFocusFrame = CWnd::FromHandle(hFocus)->GetParentFrame();
    if (pFocusFrame == pFrame)
        return true;
    // The focus may be in a frame that itself belongs to this one, such as the mini frame of a
    // floating bar, so one more level is climbed.
    if (pFocusFrame != nullptr)
    {
        CWnd* pUp = pFocusFrame->GetParentFrame();
        if (pUp != nullptr && (pUp == pFrame || ::IsChild(pFrame->m_hWnd, pUp->m_hWnd)))
            return true;
    }
    // For an area inside an MDI child, being the active child is enough, even when the focus is
    // elsewhere.
    CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, pFrame);
    if (pChild != nullptr)
    {
        CMDIFrameWnd* pMdiFrame = pChild->GetMDIFrame();
        return pMdiFrame != nullptr && pMdiFrame->MDIGetActive() == pChild;
    }
    return false;
}

// The strip calls this before the change, where false refuses it, and again after it. Bars are put
// away in the first call and slid out in the second.
bool CExtDynAutoHideArea::OnSelectionChange(int nOldIndex, int nNewIndex, bool bBefore)
{
    if (bBefore)
    {
        // While the frame is inactive only clearing the selection is allowed, so merely passing
        // over the tabs does not open bars.
        if (!IsFrameActive())
            return nNewIndex < 0;
        // The bar on show is put away without animation before another tab's bar comes out, since
        // the slider is shared. Reselecting the same tab leaves it alone.
        if ((m_nAreaFlags & AREA_INSERTING) == 0 && nNewIndex >= 0 && m_pSlider != nullptr &&
            m_pSlider->GetShownBar() != nullptr && nOldIndex != nNewIndex)
            m_pSlider->SlideBar(nullptr, false, false);
        return CExtTabWnd::OnSelectionChange(nOldIndex, nNewIndex, bBefore);
    }
    CExtTabWnd::OnSelectionChange(nOldIndex, nNewIndex, bBefore);
    if ((m_nAreaFlags & AREA_INSERTING) != 0 || nNewIndex < 0 || nNewIndex >= GetItemCount() ||
        GetVisibleItemCount() == 0 || m_pSlider == nullptr)
        return true;
    // Selecting the current tab again does nothing while the slider is visible; if the slider has
    // been hidden meanwhile, the bar slides out again.
    if (nOldIndex == nNewIndex && m_pSlider->IsWindowVisible())
        return true;
    // A selection made by CycleTabs shows its bar at once instead of animating. The mark is used
    // up here, so the next selection by mouse animates again.
    const bool bAnimate = !m_bKeyboardSelect;
    m_bKeyboardSelect = false;
    CExtControlBar* pBar = GetBarAt(nNewIndex);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsCustomizeMode())
        return true;
    m_pSlider->SlideBar(pBar, true, bAnimate);
    return true;
}

bool CExtDynAutoHideArea::OnItemClicked(int nIndex, bool bPressed, int nMouseButton, UINT nKeyFlags)
{
    if (CExtControlBar::g_bAutoHideAreaClickToggle && bPressed && nMouseButton == MOUSE_LEFT && nIndex >= 0 &&
        nIndex == GetSelection())
    {
        // Clearing the selection lets the next click on the same tab miss this branch and count as
        // a new selection, which slides the bar out again.
        SetSelection(-1, false, false);
        if (m_pSlider != nullptr && m_pSlider->GetShownBar() != nullptr)
            m_pSlider->SlideBar(nullptr, false, true);
        return false;
    }
    return CExtTabWnd::OnItemClicked(nIndex, bPressed, nMouseButton, nKeyFlags);
}

// Tries the other tabs in order from the selected one, wrapping at the ends, and stops at the
// first that can be shown. True means a selection was attempted; with fewer than two tabs the loop
// never runs.
bool CExtDynAutoHideArea::CycleTabs(bool bForward)
{
    const int nCount = GetItemCount();
    const int nSel = GetSelection();
    for (int nStep = 1; nStep < nCount; ++nStep)
    {
        // The remainder of a negative number is negative in C++, hence the second addition. With 4
        // tabs and tab 0 selected, one step back gives (-1 % 4 + 4) % 4 = 3.
        const int i = ((nSel + (bForward ? nStep : -nStep)) % nCount + nCount) % nCount;
        const TAB_ITEM_INFO* pTii = GetItemAt(i);
        CExtControlBar* pBar = GetBarAt(i);
        if (pTii == nullptr || !pTii->IsVisible() || pBar == nullptr || pBar->GetSafeHwnd() == nullptr ||
            pBar->IsWindowVisible())
            continue;
        ClearTips();
        m_bKeyboardSelect = true;
        SetSelection(i, true, true);
        // Cleared here as well, because OnSelectionChange can return before it uses up the mark.
        m_bKeyboardSelect = false;
        // The slider's first child is taken as the content to focus, but only if it is visible and
        // enabled and QueryFocusChange does not object.
        HWND hContent =
            m_pSlider != nullptr && m_pSlider->m_hWnd != nullptr ? ::GetWindow(m_pSlider->m_hWnd, GW_CHILD) : nullptr;
        if (hContent != nullptr && ::IsWindowVisible(hContent) && ::IsWindowEnabled(hContent) &&
            CExtControlBar::QueryFocusChange(pBar->m_pDockSite != nullptr ? pBar->m_pDockSite->m_hWnd : nullptr,
                                             pBar->m_hWnd, hContent))
            ::SetFocus(hContent);
        return true;
    }
    return false;
}

BOOL CExtDynAutoHideArea::PreTranslateMessage(MSG* pMsg)
{
    // Only Ctrl with Page Up or Page Down counts; with Shift or Alt held the message goes on to
    // the base class. A tab must be selected already, which gives CycleTabs its starting point.
    if (CExtControlBar::g_bAutoHideAreaKeyCycling && pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT) && ::GetKeyState(VK_CONTROL) < 0 &&
        ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_MENU) >= 0 && m_hWnd != nullptr && GetVisibleItemCount() > 0 &&
        GetSelection() >= 0)
    {
        // Eaten also when no other tab can be selected.
        CycleTabs(pMsg->wParam == VK_NEXT);
        return TRUE;
    }
    return CExtTabWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Style, texts, icons, layout

DWORD CExtDynAutoHideArea::GetTabStyle() const
{
    DWORD dwStyle = CExtTabWnd::GetTabStyle();
    // The bit is masked out of the returned value only. The stored style keeps it, so the result
    // follows the two settings whenever they change.
    if (CExtControlBar::g_bAutoHideAreaNoStyle8000 || CExtControlBar::g_bAutoHideAreaClickToggle)
        dwStyle &= ~DWORD(0x8000);
    return dwStyle;
}

CExtCmdIcon* CExtDynAutoHideArea::QueryItemIcon(const TAB_ITEM_INFO* pTii) const
{
    return BarTabIcon(m_hWnd, pTii);
}

const char* CExtDynAutoHideArea::QueryItemText(const TAB_ITEM_INFO* pTii) const
{
    return m_barTexts.TextOf(pTii, 5);
}

// The stored texts are keyed by the address of the tab item, so they are dropped before the
// removal, while GetItemAt still finds the items. A later item at the same address then cannot
// meet an old entry.
void CExtDynAutoHideArea::OnItemsRemoving(int nIndex, int nCount, bool bBefore)
{
    if (bBefore)
        for (int i = nIndex; i < nIndex + nCount; ++i)
            m_barTexts.Forget(GetItemAt(i));
    CExtTabWnd::OnItemsRemoving(nIndex, nCount, bBefore);
}

void CExtDynAutoHideArea::OnAllItemsRemoving(bool bBefore)
{
    if (bBefore)
        m_barTexts.Clear();
    CExtTabWnd::OnAllItemsRemoving(bBefore);
}

void CExtDynAutoHideArea::OnItemInserted(int nIndex, TAB_ITEM_INFO* pTii)
{
    CExtTabWnd::OnItemInserted(nIndex, pTii);
    UpdateTabWnd(false);
}

// The colours are set to -1 first, so a caller sees defined values even when the answer is false.
// True comes only during the lit phase of the flashing.
bool CExtDynAutoHideArea::GetTabItemFlashColors(int nIndex, COLORREF& clrText, COLORREF& clrBack)
{
    clrText = clrBack = COLORREF(-1);
    CExtControlBar* pBar = GetBarAt(nIndex);
    bool bPhaseOn = false;
    if (pBar == nullptr || !pBar->IsFlashCaptionActive(&bPhaseOn) || !bPhaseOn)
        return false;
    clrText = pBar->m_clrFlashText;
    clrBack = pBar->m_clrFlashBack;
    return true;
}

void CExtDynAutoHideArea::PaintItem(CDC& dc, const RECT& rcTabItemsArea, int nIndex, TAB_ITEM_INFO* pTii, bool bTopLeft,
                                    bool bHorz, bool bSelected, bool bCenteredText, bool bGroupedMode,
                                    bool bInGroupActive, bool bInvertedVerticalMode, const RECT& rcEntireItem,
                                    int cxText, int cyText, HFONT hFont, const char* lpszText, CExtCmdIcon* pIcon)
{
    CExtControlBar* pBar = GetBarAt(nIndex);
    bool bPhaseOn = false;
    // A flashing tab is drawn as if selected during the lit phase; only the argument changes, not
    // the strip's selection.
    if (pBar != nullptr && pBar->IsFlashCaptionActive(&bPhaseOn) && bPhaseOn)
        bSelected = true;
    CExtTabWnd::PaintItem(dc, rcTabItemsArea, nIndex, pTii, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode,
                          bInGroupActive, bInvertedVerticalMode, rcEntireItem, cxText, cyText, hFont, lpszText, pIcon);
}

void CExtDynAutoHideArea::QueryThemeMetrics(int& nItemsIndent, int& nButtonsEndGap, int& nPageGap)
{
    CExtTabWnd::QueryThemeMetrics(nItemsIndent, nButtonsEndGap, nPageGap);
    nPageGap = 0;
    // Only horizontal strips give way at the corners. Their own height stands in for the width of
    // a side strip: a strip 22 high with tabs only in the left area gets 22 more items indent and
    // an unchanged end gap.
    if (!IsHorizontalLayout() || m_hWnd == nullptr)
        return;
    CWnd* pFrame = GetParent();
    CExtDockBar* pLeftBar = FrameEdgeDockBar(pFrame, AFX_IDW_DOCKBAR_LEFT);
    CExtDockBar* pRightBar = FrameEdgeDockBar(pFrame, AFX_IDW_DOCKBAR_RIGHT);
    if (pLeftBar == nullptr || pRightBar == nullptr || pLeftBar->m_bLayoutLocked || pRightBar->m_bLayoutLocked)
        return;
    CExtDynAutoHideArea* pLeft = pLeftBar->GetAutoHideArea();
    CExtDynAutoHideArea* pRight = pRightBar->GetAutoHideArea();
    if (pLeft == nullptr || pRight == nullptr)
        return;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    if (pLeft->GetItemCount() > 0)
        nItemsIndent += rcWnd.Height();
    if (pRight->GetItemCount() > 0)
        nButtonsEndGap += rcWnd.Height();
}

void CExtDynAutoHideArea::UpdateVisibility()
{
    if (m_hWnd == nullptr)
        return;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
    const bool bShow = GetItemCount() > 0 && (pFrame == nullptr || !pFrame->IsPrintPreview());
    // The style bit is read rather than IsWindowVisible, which would also be false while the frame
    // is hidden. Returning when nothing changes spares a frame change at every layout.
    if (bShow == ((GetStyle() & WS_VISIBLE) != 0))
        return;
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER |
                     (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CExtDynAutoHideArea::SyncAutoHideTabFlag()
{
    // Mode 1 turns the bit on, -1 asks the theme, every other value turns
    // it off.
    const int nMode = CExtControlBar::g_nAutoHideTabFlagMode;
    const bool bWanted = nMode == 1 || (nMode == -1 && ext_docking_detail::PM()->QueryAutoHideTabFlag(this));
    // The base class is asked directly because this class's GetTabStyle may mask bits. The style
    // is changed only on a difference: this runs at every paint, and an unconditional update could
    // keep asking for another.
    const bool bHas = (CExtTabWnd::GetTabStyle() & 0x800000) != 0;
    if (bWanted != bHas)
    {
        ModifyTabStyle(bWanted ? 0 : 0x800000, bWanted ? 0x800000 : 0, false);
        UpdateTabWnd(false);
    }
}

// Reports the thickness of the strip to the dock bar of its edge by moving one side of that bar's
// m_rcInnerEdge. A top strip 22 high moves the bottom side down by 22. A hidden strip, or a dock
// bar with a locked layout, changes nothing.
void CExtDynAutoHideArea::OnSizeParentArea(LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* pParams = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (pParams == nullptr || (GetStyle() & WS_VISIBLE) == 0)
        return;
    CWnd* pFrame = GetParent();
    CExtDockBar* pDockBar = FrameEdgeDockBar(pFrame, GetDlgCtrlID());
    if (pDockBar == nullptr || pDockBar->m_bLayoutLocked)
        return;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    UINT nID = GetDlgCtrlID();
    // In a mirrored frame left and right trade places on the screen. The dock bar has already been
    // found by the real ID, so only the side to adjust is swapped.
    if (pFrame != nullptr && (pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
    {
        if (nID == AFX_IDW_DOCKBAR_LEFT)
            nID = AFX_IDW_DOCKBAR_RIGHT;
        else if (nID == AFX_IDW_DOCKBAR_RIGHT)
            nID = AFX_IDW_DOCKBAR_LEFT;
    }
    CRect& rcEdge = pDockBar->m_rcInnerEdge;
    switch (nID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        rcEdge.bottom += rcWnd.Height();
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        rcEdge.top -= rcWnd.Height();
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        rcEdge.right += rcWnd.Width();
        break;
    default:
        rcEdge.left -= rcWnd.Width();
        break;
    }
}

// Both WM_SIZE and WM_WINDOWPOSCHANGED lead here, often for the same change; comparing with the
// last rectangle makes the slider hear of it once.
void CExtDynAutoHideArea::OnWindowMoved(bool bFromPosChanged)
{
    if (m_hWnd == nullptr)
        return;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    if (rcWnd == m_rcLastWindow)
        return;
    // Recorded before the tests below, so a move made during an animation or a resize is not acted
    // on afterwards.
    m_rcLastWindow = rcWnd;
    if (m_pSlider == nullptr || m_pSlider->m_hWnd == nullptr || m_pSlider->GetShownBar() == nullptr ||
        m_pSlider->IsAnimating() || (bFromPosChanged && m_pSlider->IsResizing()))
        return;
    // Posted rather than sent, so the slider handles it after the current size or position message
    // is finished.
    m_pSlider->PostMessage(WM_CANCELMODE);
}

// Builds a menu of the bars that have tabs here, after giving the notified target a chance to fill
// it. The menu object belongs to this method until TrackPopupMenu, so the earlier exits delete it.
void CExtDynAutoHideArea::OnContextMenuAt(CPoint ptScreen)
{
    CExtTabWndSiteServices& site = CExtServices::Get<CExtTabWndSiteServices>();
    if (CExtControlBar::g_bDockingLocked || site.IsCustomizeMode(this) || site.IsContextHelpModeActive(this) ||
        (m_pSlider != nullptr && m_pSlider->IsAnimating()) || GetDelayedSelection() >= 0)
        return;
    CWnd* pFrame = GetParent();
    if (pFrame == nullptr)
        return;
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return;
    if (!pMenu->InitPopupMenu(pFrame->m_hWnd))
    {
        delete pMenu;
        return;
    }
    // A notification handler may destroy this window, and the object deletes itself with it. The
    // handle is therefore kept in a local and tested with IsWindow before members are used again.
    const HWND hWndSelf = m_hWnd;
    CExtControlBar::POPUP_MENU_EVENT_DATA data(CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_AUTO_HIDE_AREA, pMenu, this,
                                               ptScreen, WM_CONTEXTMENU);
    // True from the first notification means the target has taken over the filling, so the default
    // list is skipped. The second notification follows in either case.
    if (!data.NotifyTarget(false) && ::IsWindow(hWndSelf))
    {
        for (int i = 0; i < GetItemCount(); ++i)
        {
            CExtControlBar* pBar = GetBarAt(i);
            const TAB_ITEM_INFO* pTii = GetItemAt(i);
            if (pBar == nullptr || pBar->m_hWnd == nullptr || !pBar->m_bInBarMenus)
                continue;
            // A separator goes in only along with the item of a group's first tab and never at the
            // top of the menu, so the list cannot begin or end with one.
            if (i > 0 && pTii != nullptr && (pTii->GetStoredStyle() & TIS_GROUP_START) != 0 &&
                pMenu->ItemGetCount() > 0)
                pMenu->ItemInsert(ID_SEPARATOR);
            CString sText;
            pBar->GetWindowText(sText);
            pMenu->ItemInsert(static_cast<UINT>(pBar->GetDlgCtrlID()), -1, sText);
        }
    }
    data.NotifyTarget(true);
    if (pMenu->ItemGetCount() == 0 || !::IsWindow(hWndSelf))
    {
        delete pMenu;
        return;
    }
    if (CExtControlBar::QueryFocusChange(pFrame->m_hWnd, m_hWnd, pFrame->m_hWnd))
        pFrame->SetFocus();
    pMenu->TrackPopupMenu(0x0800, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, nullptr);
}

LRESULT CExtDynAutoHideArea::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZEPARENT:
    {
        // A frame laid out with no room (minimized) leaves the area as it
        // is: the strip's own rule hides itself there, and nothing would
        // show the area of a pinned bar again.
        const auto* pParams = reinterpret_cast<const AFX_SIZEPARENTPARAMS*>(lParam);
        if (pParams != nullptr &&
            (pParams->rect.right <= pParams->rect.left || pParams->rect.bottom <= pParams->rect.top))
            return 0;
        // The visibility is settled first, because a strip shown only now has to take its space in
        // this same layout. The dock bar's edge is adjusted last, once the base class has handled
        // the message.
        UpdateVisibility();
        const LRESULT lResult = CExtTabWnd::WindowProc(message, wParam, lParam);
        OnSizeParentArea(lParam);
        return lResult;
    }
    case WM_SIZE:
    {
        const LRESULT lResult = CExtTabWnd::WindowProc(message, wParam, lParam);
        OnWindowMoved(false);
        return lResult;
    }
    case WM_WINDOWPOSCHANGED:
    {
        const LRESULT lResult = CExtTabWnd::WindowProc(message, wParam, lParam);
        OnWindowMoved(true);
        return lResult;
    }
    case WM_PAINT:
        SyncAutoHideTabFlag();
        break;
    case WM_CONTEXTMENU:
        // The casts to short keep the sign: on a monitor left of the primary one, 0xFFF6 must
        // become -10 and not 65526.
        OnContextMenuAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_DESTROY:
        // A non-null value marks the drop target as registered; clearing it prevents a second
        // revoke.
        if (m_pRegisteredFrame != nullptr)
        {
            m_dropTarget.Revoke();
            m_pRegisteredFrame = nullptr;
        }
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // The strip's own mouse handling is bypassed. The default procedure turns the button
        // release into WM_CONTEXTMENU, which opens the menu above.
        return CWnd::DefWindowProc(message, wParam, lParam);
    default:
        break;
    }
    return CExtTabWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The drop target

DROPEFFECT CExtDynAutoHideArea::CDynDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                            CPoint point)
{
    // Entering counts as a first move, so the tab under the pointer reacts without waiting for
    // another one.
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

// Nothing can be dropped on the strip, so the effect is DROPEFFECT_NONE throughout. Hovering over
// a tab selects it, which slides its bar out so the drag can go on into the bar.
DROPEFFECT CExtDynAutoHideArea::CDynDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point)
{
    CExtDynAutoHideArea* pArea = m_pArea;
    if (pArea == nullptr || pArea->m_hWnd == nullptr)
        return DROPEFFECT_NONE;
    CExtDockingToolBarServices& toolBars = ext_docking_detail::ToolBars();
    CExtCustomizeSite* pSite = toolBars.FindSiteForWindow(pArea->m_hWnd);
    // Hovering does nothing in customize mode or while a toolbar node is being dragged.
    if (pSite != nullptr && (toolBars.IsCustomizeMode(pSite) || toolBars.GetDraggedNode(pSite) != nullptr))
        return DROPEFFECT_NONE;
    const LONG nHit = pArea->ItemHitTest(point);
    // Drag-over calls repeat while the pointer rests, so a tab already selected is not selected
    // again. The selection passes through OnSelectionChange, which still refuses it while the
    // frame is inactive.
    if (nHit >= 0 && pArea->GetSelection() != nHit)
        pArea->SetSelection(static_cast<int>(nHit), true, true);
    return DROPEFFECT_NONE;
}
