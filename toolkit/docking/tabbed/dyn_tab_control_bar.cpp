// Tabbed docking: the group CExtDynTabControlBar, its nested dock bar
// CExtDockDynTabBar, its tab strip CExtDynTabWnd, and
// CExtControlBar::DockControlBarIntoTabbed, which makes groups and docks bars
// into them.
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/tabbed/bar_tab_items.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/state/dynamic_bar.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/paint_manager.h"

#include <cstdlib>

using ext_docking_detail::IsBarEntry;
using ext_docking_detail::PM;
using ext_docking_detail::ToolBars;

// Groups control bars behind tabs: a strip selects a bar, and a nested dock bar holds the bars'
// windows stacked at the same full size. Each tab's data is its bar's pointer, so the strip gives
// the bars' order, while the z-order of the nested dock bar's children decides which page is seen.
// A selection change raises the bar and copies its title to the group. DockControlBarIntoTabbed is
// the entry: it inserts into an existing group or puts a new one in the bar's place. Layout locks
// and m_bIgnoreSize hold sizing back while windows change parents, so layout calls come after the
// inserts.
IMPLEMENT_DYNCREATE(CExtDynTabWnd, CExtTabWnd)
IMPLEMENT_DYNCREATE(CExtDockDynTabBar, CExtDockDynBar)
IMPLEMENT_DYNCREATE(CExtDynTabControlBar, CExtDynControlBar)
IMPLEMENT_DYNCREATE(CExtDynamicTabbedControlBar, CExtDynTabControlBar)

BEGIN_MESSAGE_MAP(CExtDynTabControlBar, CExtDynControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

bool CExtControlBar::g_bTabsAtTop = false;
// Read in the group's OnCreate: a later change reaches only groups made after it.
int CExtControlBar::g_nTabbedTabStyle = TWS_FIT_ITEMS;
// Read when a strip's window is created, so a later change leaves existing strips as they are.
bool CExtControlBar::g_bTabWndDropTarget = true;
// Tested at each key message, so a change works at once in every strip.
bool CExtControlBar::g_bTabWndKeyCycling = true;

namespace {

// With idleNotify the idle pass calls RecalcLayout with TRUE, the same as the immediate path of
// RelayoutTabbedFrame.
const UINT kIdleRelayoutTabbed = CFrameWnd::idleLayout | CFrameWnd::idleNotify;

// A bar that is visible and shown as a bar.
bool IsShownBar(const CControlBar* pBar)
{
    // CControlBar::IsVisible goes by the bar's own state, a delayed show or hide included, and not
    // by its parents: a bar in a hidden frame still counts as shown.
    return pBar != nullptr && pBar->m_hWnd != nullptr && pBar->IsVisible();
}

// Lays a frame out now, or at its next idle pass.
void RelayoutTabbedFrame(CFrameWnd* pFrame, bool bNow)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    // The idle path only sets flags, so several requests before the next idle pass cost one
    // layout.
    if (bNow)
        pFrame->RecalcLayout(TRUE);
    else
        pFrame->m_nIdleFlags |= kIdleRelayoutTabbed;
}

// Locks a dock bar's layout for a scope unless it already was locked.
class LayoutLockScope
{
public:
    // Takes the lock only when nobody holds it, so nested scopes on one dock bar unlock once, at
    // the end of the outermost. In the recursion of InsertBarWorker the inner scopes find
    // m_bLayoutLocked set and do nothing. A null dock bar is allowed.
    explicit LayoutLockScope(CExtDockBar* pDockBar)
        : m_hWnd(pDockBar != nullptr ? pDockBar->m_hWnd : nullptr), m_pDockBar(pDockBar),
          m_bLocked(pDockBar != nullptr && !pDockBar->m_bLayoutLocked)
    {
        if (m_bLocked)
            m_pDockBar->SetLayoutLock(true);
    }
    ~LayoutLockScope()
    {
        // The dock bar can be destroyed inside the scope. The handle kept from the start is tested
        // before the pointer is used.
        if (m_bLocked && ::IsWindow(m_hWnd))
            m_pDockBar->SetLayoutLock(false);
    }
    // A copy would release the same lock a second time.
    LayoutLockScope(const LayoutLockScope&) = delete;
    LayoutLockScope& operator=(const LayoutLockScope&) = delete;

private:
    HWND m_hWnd;
    CExtDockBar* m_pDockBar;
    // True only when this scope set the lock itself, and so has to release it.
    bool m_bLocked;
};

} // namespace

// ---------------------------------------------------------------------------
// CExtDynTabWnd

CExtDynTabWnd::CExtDynTabWnd()
{
    // The drop target finds its strip through this pointer and ignores the window passed to its
    // handlers.
    m_dropTarget.m_pTabWnd = this;
}

CExtDynTabWnd::~CExtDynTabWnd() {}

// Found through the window tree, not through a stored pointer: the strip is a direct child of its
// group. Null before the window exists or under a parent of another class, so callers test the
// answer.
CExtDynTabControlBar* CExtDynTabWnd::GetContainer() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtDynTabControlBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// Adds the tab of a bar, with the bar's pointer as item data. That pointer is also the key by
// which the other methods find the tab again.
void CExtDynTabWnd::InsertBarTab(CExtControlBar* pBar, int nIndex, bool bTemporary, bool bUpdate)
{
    if (pBar == nullptr)
        return;
    // A bar that already has a tab is not added twice. Its tab stays where it is, whatever nIndex
    // and bTemporary ask for.
    if (FindItemByData(reinterpret_cast<LPARAM>(pBar), -1, true, true) >= 0)
    {
        UpdateTabWnd(bUpdate);
        return;
    }
    // With 3 tabs, 0 to 3 are kept and 3 appends; -1 or 4 becomes 3.
    if (GetItemCount() == 0 || nIndex < 0 || nIndex > GetItemCount())
        nIndex = GetItemCount();
    // A hidden bar gets a tab too, an invisible one, which keeps its place in the order until
    // OnBarShownOrHidden turns it visible.
    DWORD dwStyle = IsShownBar(pBar) ? 0 : TIS_INVISIBLE;
    if (bTemporary)
        dwStyle |= TAB_TEMPORARY;
    // The icon is looked up by the bar's control id in the command profile of this window. Without
    // a profile the lookup is skipped and the tab is marked as having no icon.
    LPCTSTR lpszProfile = m_hWnd != nullptr ? g_CmdManager->FindProfileForWindow(m_hWnd) : nullptr;
    if (lpszProfile == nullptr || g_CmdManager->GetCommandIcon(lpszProfile, pBar->GetDlgCtrlID()) == nullptr)
        dwStyle |= TAB_NO_ICON;
    // No text or icon is stored with the item: QueryItemText and QueryItemIcon supply them from
    // the bar.
    InsertItem(nullptr, nullptr, dwStyle, nIndex, reinterpret_cast<LPARAM>(pBar), bUpdate);
    // With several rows one more tab can add a row and make the strip taller, so the page area has
    // to be measured again.
    if ((GetTabStyle() & TWS_MULTI_ROW) != 0)
        if (CExtDynTabControlBar* pContainer = GetContainer())
            pContainer->RepositionClientWindow(-1, -1, false);
}

// Null stands for an index without an item and, with bSkipTemporary, for a tab that takes part in
// a running drag.
CExtControlBar* CExtDynTabWnd::GetBarAt(int nIndex, bool bSkipTemporary) const
{
    const TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    if (pTii == nullptr || (bSkipTemporary && (pTii->GetStoredStyle() & TAB_TEMPORARY) != 0))
        return nullptr;
    return reinterpret_cast<CExtControlBar*>(pTii->GetData());
}

bool CExtDynTabWnd::HasTemporaryTabs() const
{
    return FindItemByStyle(TAB_TEMPORARY) >= 0;
}

// Takes out the tabs marked TAB_TEMPORARY, such as the previews from InsertBarTabs. The bars
// themselves are not touched.
void CExtDynTabWnd::RemoveTemporaryTabs(bool bUpdate)
{
    bool bRemoved = false;
    // Runs from the end, so a removal does not shift the indexes still to come. With A, t1, t2, B
    // it removes 2 and then 1; counting upwards, t2 would slip into index 1 and be passed over.
    for (int i = GetItemCount() - 1; i >= 0; --i)
    {
        const TAB_ITEM_INFO* pTii = GetItemAt(i);
        if (pTii != nullptr && (pTii->GetStoredStyle() & TAB_TEMPORARY) != 0)
        {
            RemoveItems(i, 1, false);
            bRemoved = true;
        }
    }
    // The removals above ask for no update, so the strip is brought up to date once, here.
    UpdateTabWnd(bUpdate);
    if (bRemoved && (GetTabStyle() & TWS_MULTI_ROW) != 0)
        if (CExtDynTabControlBar* pContainer = GetContainer())
            pContainer->RepositionClientWindow(-1, -1, false);
}

// Selects the bar's tab and returns its index, or -1 when the bar has no tab here. Raising the
// page is left to OnSelectionChange.
int CExtDynTabWnd::SelectBarTab(CExtControlBar* pBar)
{
    const int nIndex = FindItemByData(reinterpret_cast<LPARAM>(pBar), -1, true, true);
    if (nIndex < 0)
        return -1;
    // A hidden tab is made visible first, so that the selection does not land on a tab that cannot
    // be seen.
    GetItemAt(nIndex)->ModifyStyle(TIS_INVISIBLE, 0);
    SetSelection(nIndex, true, true);
    if (pBar->m_hWnd != nullptr && CExtControlBar::IsFocusChangeAllowed(pBar, pBar->m_hWnd))
        pBar->SetFocus();
    return nIndex;
}

int CExtDynTabWnd::HitTestScreen(CPoint ptScreen)
{
    if (m_hWnd == nullptr)
        return -1;
    ScreenToClient(&ptScreen);
    // Hit results below zero mean that no tab was hit; they are all folded into -1 for the caller.
    const LONG nHit = ItemHitTest(ptScreen);
    return nHit >= 0 ? static_cast<int>(nHit) : -1;
}

bool CExtDynTabWnd::CanStartDrag(int nIndex)
{
    // A tab that is already part of a drag cannot start another, and a strip in the grouped style
    // starts none.
    return GetBarAt(nIndex, true) != nullptr && (GetTabStyle() & TWS_GROUPED) == 0;
}

// False means that no drag began. True is returned once TrackDragging has run, whatever became of
// the bar.
bool CExtDynTabWnd::OnStartDrag(int nIndex)
{
    CPoint ptCursor;
    if (!::GetCursorPos(&ptCursor))
        return false;
    // The strip's own threshold is passed; the pointer must also have left
    // the system's drag rectangle around the press (the strip asks again at
    // the next move), and the bar's drag then starts at once.
    if (m_ptStartDrag.x >= 0)
    {
        // The pointer has to leave the rectangle on one axis only. With a metric of 4 and a press
        // at x 100, x 104 still waits and x 105 starts the drag.
        CPoint ptPress = m_ptStartDrag;
        ClientToScreen(&ptPress);
        if (std::abs(ptCursor.x - ptPress.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
            std::abs(ptCursor.y - ptPress.y) <= ::GetSystemMetrics(SM_CYDRAG))
            return false;
    }
    // The strip's own press state ends before the bar's drag takes over.
    CancelItemTracking(true);
    CancelButtonTracking(true);
    TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    CExtControlBar* pBar = GetBarAt(nIndex, false);
    if (pTii == nullptr || pBar == nullptr)
        return false;
    // Marks the dragged tab for the length of the drag: PaintItem highlights it, and
    // CollectDockedBars leaves its bar out.
    pTii->ModifyStyle(0, TAB_TEMPORARY);
    // The drag can take the bar out and the strip's window with it. The handle is kept in a local,
    // so that no member is read before the window is known to exist.
    const HWND hWndSelf = m_hWnd;
    pBar->TrackDragging(ptCursor, CPoint(0, 0), 0, 0);
    // All tabs are cleared, since the order may have changed during the drag. Neither pTii nor
    // nIndex is used again for the same reason.
    if (::IsWindow(hWndSelf))
        for (int i = 0; i < GetItemCount(); ++i)
            GetItemAt(i)->ModifyStyle(TAB_TEMPORARY, 0);
    return true;
}

bool CExtDynTabWnd::OnItemClicked(int nIndex, bool bPressed, int nMouseButton, UINT nKeyFlags)
{
    // Other buttons do not reach the base class, so a right click does not select a tab.
    if (nMouseButton != MOUSE_LEFT)
        return false;
    return CExtTabWnd::OnItemClicked(nIndex, bPressed, nMouseButton, nKeyFlags);
}

// Called twice for each change: before it, when false stops it, and after it, when the page is
// brought up and the titles follow.
bool CExtDynTabWnd::OnSelectionChange(int nOldIndex, int nNewIndex, bool bBefore)
{
    CExtDynTabControlBar* pContainer = GetContainer();
    if (bBefore)
    {
        // The group is asked before the base class, and its refusal ends the change at once.
        if (pContainer != nullptr && !pContainer->OnTabSelectionChanging(nOldIndex, nNewIndex, true))
            return false;
        return CExtTabWnd::OnSelectionChange(nOldIndex, nNewIndex, true);
    }
    CExtTabWnd::OnSelectionChange(nOldIndex, nNewIndex, false);
    CExtControlBar* pBar = GetBarAt(nNewIndex, false);
    if (pContainer != nullptr && pBar != nullptr && pBar->m_hWnd != nullptr && GetVisibleItemCount() > 0)
    {
        // While the lock holds, the nested dock bar's layout hooks return at once. Raising and
        // focusing the bar therefore cannot start a layout halfway through the switch.
        CExtDockDynTabBar* pDockBar = pContainer->GetTabDockBar();
        if (pDockBar != nullptr)
            pDockBar->SetLayoutLock(true);
        // This is what shows the page. All pages fill the same rectangle, so the topmost one
        // covers the others and none has to be hidden.
        pBar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (CExtControlBar::IsFocusChangeAllowed(pBar, pBar->m_hWnd))
            pBar->SetFocus();
        if (pDockBar != nullptr)
        {
            pDockBar->SetLayoutLock(false);
            // The group's caption shows the selected bar's text, so its frame has to follow the
            // new selection.
            pContainer->RecalcNcFrame();
            pDockBar->LayoutBars(true);
        }
        CString sText;
        pBar->GetWindowText(sText);
        pContainer->SetWindowText(sText);
        // MFC's floating dock frame takes its title from the dock bar inside it, so the text is
        // set there as well as on the group.
        if (pContainer->m_pDockBar != nullptr && pContainer->m_pDockBar->m_hWnd != nullptr)
            pContainer->m_pDockBar->SetWindowText(sText);
        CFrameWnd* pFrame = GetParentFrame();
        // Sent directly, so that a floating frame's caption changes together with the page.
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
            pFrame->SendMessage(WM_NCPAINT);
    }
    // The group hears of the finished change even when there was no bar to raise. The answer is
    // not used in this phase.
    if (pContainer != nullptr)
        pContainer->OnTabSelectionChanging(nOldIndex, nNewIndex, false);
    return true;
}

CExtCmdIcon* CExtDynTabWnd::QueryItemIcon(const TAB_ITEM_INFO* pTii) const
{
    return BarTabIcon(m_hWnd, pTii);
}

const char* CExtDynTabWnd::QueryItemText(const TAB_ITEM_INFO* pTii) const
{
    // m_barTexts keeps its entries by item, so an entry has to go before its item does; the two
    // removal handlers below see to that.
    return m_barTexts.TextOf(pTii, 4);
}

void CExtDynTabWnd::OnItemsRemoving(int nIndex, int nCount, bool bBefore)
{
    // Done before the removal, while the indexes still name the items that go: nIndex 1 and nCount
    // 2 drop the texts of tabs 1 and 2. Afterwards the same indexes would name other tabs.
    if (bBefore)
        for (int i = nIndex; i < nIndex + nCount; ++i)
            m_barTexts.Forget(GetItemAt(i));
    CExtTabWnd::OnItemsRemoving(nIndex, nCount, bBefore);
}

void CExtDynTabWnd::OnAllItemsRemoving(bool bBefore)
{
    // All items go, so the whole store is cleared, again before the items are gone.
    if (bBefore)
        m_barTexts.Clear();
    CExtTabWnd::OnAllItemsRemoving(bBefore);
}

// True only while the bar's caption flashes and is in its lit phase. Otherwise the two colours are
// left unset and must not be read.
bool CExtDynTabWnd::GetTabItemFlashColors(int nIndex, COLORREF& clrText, COLORREF& clrBack)
{
    CExtControlBar* pBar = GetBarAt(nIndex, true);
    bool bPhaseOn = false;
    if (pBar == nullptr || pBar->m_hWnd == nullptr || !pBar->IsFlashCaptionActive(&bPhaseOn) || !bPhaseOn)
        return false;
    // A colour of -1 on the bar means that none was chosen; the theme's highlight colours stand
    // in.
    clrText = pBar->m_clrFlashText != COLORREF(-1) ? pBar->m_clrFlashText : PM()->GetColor(COLOR_HIGHLIGHTTEXT, pBar);
    clrBack = pBar->m_clrFlashBack != COLORREF(-1) ? pBar->m_clrFlashBack : PM()->GetColor(COLOR_HIGHLIGHT, pBar);
    return true;
}

void CExtDynTabWnd::PaintItem(CDC& dc, const RECT& rcTabItemsArea, int nIndex, TAB_ITEM_INFO* pTii, bool bTopLeft,
                              bool bHorz, bool bSelected, bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                              bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxText, int cyText, HFONT hFont,
                              const char* lpszText, CExtCmdIcon* pIcon)
{
    if (pTii != nullptr && HasTemporaryTabs())
    {
        // While a bar is dragged in or out only the temporary tabs are
        // highlighted, one highlight for a run of them.
        const bool bTemporary = (pTii->GetStoredStyle() & TAB_TEMPORARY) != 0;
        const TAB_ITEM_INFO* pPrev = GetItemAt(nIndex - 1);
        // With tabs A, t1, t2, B and A selected, a drag shows only t1 highlighted: A and B are not
        // temporary, and t2 follows a temporary tab. The first tab has no predecessor, so it
        // begins a run when it is temporary.
        bSelected = bTemporary && !(pPrev != nullptr && (pPrev->GetStoredStyle() & TAB_TEMPORARY) != 0);
    }
    COLORREF clrText, clrBack;
    // A flashing bar is drawn as selected even during a drag. Only the answer matters here, not
    // the colours.
    if (GetTabItemFlashColors(nIndex, clrText, clrBack))
        bSelected = true;
    CExtTabWnd::PaintItem(dc, rcTabItemsArea, nIndex, pTii, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode,
                          bInGroupActive, bInvertedVerticalMode, rcEntireItem, cxText, cyText, hFont, lpszText, pIcon);
}

// Selects the next usable tab in the given direction and wraps at the ends. When there is none,
// the selection stays.
void CExtDynTabWnd::CycleTabs(bool bForward)
{
    const int nCount = GetItemCount();
    const int nSel = GetSelection();
    for (int nStep = 1; nStep < nCount; ++nStep)
    {
        // The remainder of a negative number is negative in C++, hence the added nCount. With 4
        // tabs, one step back from 0 gives -1, then 3; one step forward from 3 gives 0. The loop
        // ends before nCount steps, so it never comes back to the tab it started from.
        const int i = ((nSel + (bForward ? nStep : -nStep)) % nCount + nCount) % nCount;
        const TAB_ITEM_INFO* pTii = GetItemAt(i);
        CExtControlBar* pBar = GetBarAt(i, true);
        // Pages covered by the selected one still pass IsWindowVisible, as being covered does not
        // clear the visible style. Hidden bars and tabs in a drag are stepped over.
        if (pTii == nullptr || !pTii->IsVisible() || pBar == nullptr || !pBar->IsWindowVisible())
            continue;
        ClearTips();
        SetSelection(i, true, true);
        return;
    }
}

BOOL CExtDynTabWnd::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl with Page Up or Page Down, without Shift or Alt. The message's target window is not
    // tested: the nested dock bar and the group pass their messages here, so the keys also work
    // while the focus is inside a page.
    if (CExtControlBar::g_bTabWndKeyCycling && pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT) && ::GetKeyState(VK_CONTROL) < 0 &&
        ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_MENU) >= 0 && m_hWnd != nullptr && GetVisibleItemCount() > 0 &&
        GetSelection() >= 0)
    {
        // The key is eaten even when no other tab can be selected.
        CycleTabs(pMsg->wParam == VK_NEXT);
        return TRUE;
    }
    return CExtTabWnd::PreTranslateMessage(pMsg);
}

// A double click on a tab takes its bar out of the group and floats it where it last floated. Hits
// outside the tabs, tabs in a drag and bars that may not toggle are ignored.
void CExtDynTabWnd::OnDoubleClick(CPoint ptClient)
{
    const LONG nHit = ItemHitTest(ptClient);
    if (nHit < 0)
        return;
    CExtControlBar* pBar = GetBarAt(static_cast<int>(nHit), true);
    if (pBar == nullptr || !pBar->IsDockingToggleEnabled(pBar))
        return;
    pBar->FloatControlBarAtLastPosition(CBRS_ALIGN_TOP);
}

// Offers a menu of the bars in this group, which the frame's own handler can replace or extend.
// There is none while docking is locked, during customizing or in context help mode.
void CExtDynTabWnd::OnContextMenuAt(CPoint ptScreen)
{
    CExtTabWndSiteServices& site = CExtServices::Get<CExtTabWndSiteServices>();
    if (CExtControlBar::g_bDockingLocked || site.IsCustomizeMode(this) || site.IsContextHelpModeActive(this))
        return;
    CExtDynTabControlBar* pContainer = GetContainer();
    // The docking frame receives the menu's commands, not the strip or the group.
    CFrameWnd* pFrame = pContainer != nullptr ? pContainer->m_pDockSite : nullptr;
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return;
    // Until TrackPopupMenu is called the menu belongs to this method, which deletes it on each
    // earlier way out.
    if (!pMenu->InitPopupMenu(pFrame->m_hWnd))
    {
        delete pMenu;
        return;
    }
    const HWND hWndSelf = m_hWnd;
    CExtControlBar::POPUP_MENU_EVENT_DATA data(CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_TABBED_STRIP, pMenu, this,
                                               ptScreen, WM_CONTEXTMENU);
    // A handler that answers true has filled the menu itself and the default items are left out.
    // It may also have destroyed the strip, hence the test of the saved handle before any tab is
    // read.
    if (!data.NotifyTarget(false) && ::IsWindow(hWndSelf))
    {
        // One command per tab whose bar is listed in the bars menu.
        for (int i = 0; i < GetItemCount(); ++i)
        {
            CExtControlBar* pBar = GetBarAt(i, true);
            if (pBar == nullptr || pBar->m_hWnd == nullptr || !pBar->m_bInBarMenus)
                continue;
            CString sText;
            pBar->GetWindowText(sText);
            // The bar's control id doubles as the command id, as in MFC's own commands that show
            // and hide bars.
            pMenu->ItemInsert(static_cast<UINT>(pBar->GetDlgCtrlID()), -1, sText);
        }
    }
    // The second notification comes in either case, so a handler can still change the finished
    // list.
    data.NotifyTarget(true);
    // An empty menu is not shown. A strip destroyed by a handler could not be its owner.
    if (pMenu->ItemGetCount() == 0 || !::IsWindow(hWndSelf))
    {
        delete pMenu;
        return;
    }
    if (CExtControlBar::IsFocusChangeAllowed(pContainer, pFrame->m_hWnd))
        pFrame->SetFocus();
    pMenu->TrackPopupMenu(0x0800, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, nullptr);
}

LRESULT CExtDynTabWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // The base class builds the strip first; a result of -1 means that creation failed, and
        // nothing is registered then.
        const LRESULT lResult = CExtTabWnd::WindowProc(message, wParam, lParam);
        // Registering fails (and nothing is registered) where the thread has
        // not initialised OLE.
        if (lResult != -1 && CExtControlBar::g_bTabWndDropTarget)
            m_dropTarget.Register(this);
        return lResult;
    }
    case WM_DESTROY:
        // The registration is tied to the window handle, so it is given up while that handle is
        // still valid.
        m_dropTarget.Revoke();
        break;
    case WM_LBUTTONDBLCLK:
    {
        // The base class's handling can destroy the window, so the saved handle decides whether
        // OnDoubleClick may run.
        const HWND hWndSelf = m_hWnd;
        const LRESULT lResult = CExtTabWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWndSelf))
            OnDoubleClick(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return lResult;
    }
    case WM_CONTEXTMENU:
        // The casts to short keep negative coordinates, which occur on a monitor left of or above
        // the primary one: 0xFFF6 becomes -10, not 65526.
        OnContextMenuAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        // Passed on, the message would travel to the parent window and could open a second menu.
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // Skips the strip's own mouse handling. The default procedure turns the button's release
        // into WM_CONTEXTMENU, which the case above answers.
        return CWnd::DefWindowProc(message, wParam, lParam);
    default:
        break;
    }
    return CExtTabWnd::WindowProc(message, wParam, lParam);
}

DROPEFFECT CExtDynTabWnd::CDynDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                      CPoint point)
{
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

// A drop is never accepted here, as each path answers DROPEFFECT_NONE. Hovering over a tab only
// brings its page up, so that the drag can go on into it.
DROPEFFECT CExtDynTabWnd::CDynDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point)
{
    CExtDynTabWnd* pTabWnd = m_pTabWnd;
    if (pTabWnd == nullptr || pTabWnd->m_hWnd == nullptr)
        return DROPEFFECT_NONE;
    CExtCustomizeSite* pSite = ToolBars().FindSiteForWindow(pTabWnd->m_hWnd);
    // While tool bars are being customized or one of their items is dragged, hovering leaves the
    // tabs alone.
    if (pSite != nullptr && (ToolBars().IsCustomizeMode(pSite) || ToolBars().GetDraggedNode(pSite) != nullptr))
        return DROPEFFECT_NONE;
    const LONG nHit = pTabWnd->ItemHitTest(point);
    if (nHit < 0)
        return DROPEFFECT_NONE;
    CExtControlBar* pBar = pTabWnd->GetBarAt(static_cast<int>(nHit), true);
    if (pBar == nullptr)
        return DROPEFFECT_NONE;
    // The bar chooses: below 0 hovering does nothing, 0 selects at once, and any other value is
    // the delay passed to DelayedSelect.
    const int nDelay = pBar->GetDragOverTabSelectDelay();
    if (nDelay < 0)
        return DROPEFFECT_NONE;
    if (nDelay == 0)
    {
        if (pTabWnd->GetSelection() != nHit)
            pTabWnd->SetSelection(static_cast<int>(nHit), true, true);
    }
    else if (pTabWnd->GetDelayedSelection() != nHit)
        pTabWnd->DelayedSelect(static_cast<int>(nHit), static_cast<UINT>(nDelay));
    return DROPEFFECT_NONE;
}

// ---------------------------------------------------------------------------
// CExtDockDynTabBar

CExtDockDynTabBar::CExtDockDynTabBar() {}
CExtDockDynTabBar::~CExtDockDynTabBar() {}

// Like the strip, the nested dock bar is a direct child of its group and finds it through the
// window tree.
CExtDynTabControlBar* CExtDockDynTabBar::GetContainer() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtDynTabControlBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

CSize CExtDockDynTabBar::CalcFixedLayout(BOOL, BOOL)
{
    // The nested dock bar has no size of its own to work out: the group sets it, and the layout
    // arguments are ignored.
    return LayoutBars(false);
}

// Stretches each docked bar over the whole client area, one above the other, and returns the
// unchanged window size. With bRelayout the bars also lay out their contents.
CSize CExtDockDynTabBar::LayoutBars(bool bRelayout)
{
    CRect rcWnd(0, 0, 0, 0);
    if (m_hWnd == nullptr)
        return rcWnd.Size();
    GetWindowRect(&rcWnd);
    std::vector<CControlBar*> arrBars;
    // The base class's list is named on purpose. The override in this class goes by the tabs and
    // would miss a bar that is docked before its tab exists, as in InsertBarWorker.
    CExtDockDynBar::CollectDockedBars(arrBars);
    bool bPending = m_bSizeChanged;
    for (CControlBar* pBar : arrBars)
        if ((pBar->m_nStateFlags & (CControlBar::delayShow | CControlBar::delayHide)) != 0)
            bPending = true;
    // Without a size change or a delayed show or hide there is nothing to do, which keeps repeated
    // layout passes cheap.
    if (!bPending)
        return rcWnd.Size();
    // Cleared before any window moves, so that a change noted during the moves is kept for the
    // next call.
    m_bSizeChanged = false;
    CRect rcClient;
    GetClientRect(&rcClient);
    AFX_SIZEPARENTPARAMS params;
    ::ZeroMemory(&params, sizeof params);
    params.hDWP = ::BeginDeferWindowPos(static_cast<int>(AfxMax<size_t>(1, arrBars.size())));
    for (CControlBar* pBar : arrBars)
    {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        // Puts off each bar's own answer to the new size until all the windows are in place; the
        // last loop makes up for it.
        if (bRelayout && pExt != nullptr)
            pExt->m_bIgnoreSize = true;
        const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;
        if (params.hDWP != nullptr)
            params.hDWP = ::DeferWindowPos(params.hDWP, pBar->m_hWnd, nullptr, rcClient.left, rcClient.top,
                                           rcClient.Width(), rcClient.Height(), nFlags);
        // Used when no batch could be started or the batch failed at this bar.
        if (params.hDWP == nullptr)
            pBar->SetWindowPos(nullptr, rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), nFlags);
        // Carries out a delayed show or hide in the same batch. It can replace params.hDWP, which
        // is why the handle is tested again on each round and before EndDeferWindowPos.
        pBar->RecalcDelayShow(&params);
    }
    if (params.hDWP != nullptr)
        ::EndDeferWindowPos(params.hDWP);
    if (bRelayout)
        for (CControlBar* pBar : arrBars)
            if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar))
            {
                // The flag goes off before the bar lays out its contents, which it would otherwise
                // still be holding back.
                pExt->m_bIgnoreSize = false;
                pExt->RepositionClientWindow(-1, -1, true);
            }
    return rcWnd.Size();
}

// Hands the group's docked and floating sizes down to its bars after the base class's update.
// Nothing happens while the layout is locked.
void CExtDockDynTabBar::OnDynamicLayoutUpdate()
{
    if (m_bLayoutLocked)
        return;
    CExtDockDynBar::OnDynamicLayoutUpdate();
    SyncBars(true, false);
}

void CExtDockDynTabBar::OnDynamicLayoutOptimize()
{
    if (m_bLayoutLocked)
        return;
    // The base class can destroy this dock bar while optimizing. The handle alone would not prove
    // survival, since Windows can give it to a new window, so the object behind it is compared as
    // well.
    const HWND hWndSelf = m_hWnd;
    CExtDockDynBar::OnDynamicLayoutOptimize();
    if (::IsWindow(hWndSelf) && CWnd::FromHandlePermanent(hWndSelf) == this)
        SyncBars(false, true);
}

// Lists the bars in tab order, not in the order of m_arrBars, and leaves out those whose tab is
// temporary. The list is added to, not cleared.
void CExtDockDynTabBar::CollectDockedBars(std::vector<CControlBar*>& arrBars) const
{
    CExtDynTabControlBar* pContainer = GetContainer();
    CExtDynTabWnd* pTabWnd = pContainer != nullptr ? pContainer->GetTabWnd() : nullptr;
    if (pTabWnd == nullptr)
        return;
    for (int i = 0; i < pTabWnd->GetItemCount(); ++i)
        if (CExtControlBar* pBar = pTabWnd->GetBarAt(i, true))
            arrBars.push_back(pBar);
}

BOOL CExtDockDynTabBar::PreTranslateMessage(MSG* pMsg)
{
    // Messages for windows inside a page climb through here. Offering them to the group first is
    // what lets the strip see its cycling keys.
    if (CExtDynTabControlBar* pContainer = GetContainer())
        if (pContainer->PreTranslateMessage(pMsg))
            return TRUE;
    return CExtDockDynBar::PreTranslateMessage(pMsg);
}

void CExtDockDynTabBar::SyncBars(bool bCopySizes, bool bSelect)
{
    CExtDynTabControlBar* pContainer = GetContainer();
    if (pContainer == nullptr)
        return;
    if (bCopySizes)
    {
        std::vector<CControlBar*> arrBars;
        // The base class's list again, so that a bar in a drag, which the tab order leaves out,
        // receives the sizes too.
        CExtDockDynBar::CollectDockedBars(arrBars);
        for (CControlBar* pBar : arrBars)
            if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar))
            {
                pExt->m_sizeDockedH = pContainer->m_sizeDockedH;
                pExt->m_sizeDockedV = pContainer->m_sizeDockedV;
                pExt->m_sizeFloated = pContainer->m_sizeFloated;
            }
    }
    if (bSelect)
        pContainer->SelectFirstTabIfNone();
}

// ---------------------------------------------------------------------------
// CExtDynTabControlBar

CExtDynTabControlBar::CExtDynTabControlBar() : m_pTabWnd(nullptr), m_bInShownOrHidden(false) {}

CExtDynTabControlBar::~CExtDynTabControlBar()
{
    // The strip object is made by GetTabWnd and belongs to the group until this point.
    delete m_pTabWnd;
}

// Makes the strip object on first use, so the pointer is never null. Its window comes only in
// OnCreate, which is why callers test GetSafeHwnd instead.
CExtDynTabWnd* CExtDynTabControlBar::GetTabWnd()
{
    if (m_pTabWnd == nullptr)
        m_pTabWnd = new CExtDynTabWnd;
    return m_pTabWnd;
}

// A derived group can refuse a change by answering false in the first phase, or react to it in the
// second. By default all changes pass.
bool CExtDynTabControlBar::OnTabSelectionChanging(int, int, bool)
{
    return true;
}

CExtDockDynTabBar* CExtDynTabControlBar::GetTabDockBar() const
{
    // Null until the inner dock bar exists, or when it is of another class; the layout and insert
    // methods check for that.
    return DYNAMIC_DOWNCAST(CExtDockDynTabBar, m_pWndDockBar);
}

CExtDockDynBar* CExtDynTabControlBar::CreateInnerDockBarObject()
{
    // Gives the group the nested dock bar class that GetTabDockBar casts to.
    return new CExtDockDynTabBar;
}

int CExtDynTabControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CExtDynControlBar::OnCreate(lpcs) == -1)
        return -1;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcStrip = rcClient;
    // A provisional place of 14 pixels at the lower edge, or 10 by 14 in an empty client area.
    // RepositionClientWindow sets the real one.
    rcStrip.top = rcStrip.bottom - 14;
    if (rcClient.IsRectEmpty())
        rcStrip = CRect(0, 0, 10, 14);
    // This orientation is only a start: CalcTabStripHeight and RepositionClientWindow set it again
    // from g_bTabsAtTop.
    DWORD dwTabStyle = static_cast<DWORD>(g_nTabbedTabStyle);
    if (!g_bTabsAtTop || (dwTabStyle & TWS_ORIENT_MASK) != 0)
        dwTabStyle |= 0x01;
    // Answering -1 makes the creation of the group itself fail, so no group exists without its
    // strip's window.
    if (!GetTabWnd()->Create(this, rcStrip, CExtDynTabWnd::kStripCtrlId, WS_CHILD | WS_VISIBLE, dwTabStyle))
        return -1;
    return 0;
}

void CExtDynTabControlBar::InvalidateTabStrip()
{
    CExtDynTabWnd* pTabs = GetTabWnd();
    // Repaints at once instead of waiting for the next paint message; a hidden strip is left
    // alone.
    if (pTabs != nullptr && pTabs->GetSafeHwnd() != nullptr && pTabs->IsWindowVisible())
        pTabs->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The strip's thickness: its items, 2 pixels and the theme's gap. Items of 20 pixels give 26 with
// the default gap of 4, or 23 when the theme answers 1. The result is 0 while the strip has no
// window.
int CExtDynTabControlBar::CalcTabStripHeight()
{
    CExtDynTabWnd* pTabWnd = GetTabWnd();
    if (pTabWnd->GetSafeHwnd() == nullptr)
        return 0;
    // g_bTabsAtTop can change while groups exist, so the strip is turned before it is measured.
    const int nOrientation = g_bTabsAtTop ? 0 : 1;
    if (pTabWnd->GetOrientation() != nOrientation)
        pTabWnd->SetOrientation(nOrientation, false);
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcNeeded;
    pTabWnd->CalcLayoutInRect(rcNeeded, rcClient);
    // The strip is as thick as its items area, also when the group is too
    // narrow to leave the items any length: the strip then answers its own
    // window's rectangle, and a group squeezed to a sliver took the strip's
    // last height as what it needs, so that each layout made the strip 7
    // pixels taller (a group made anew by a loaded state came back with
    // shorter pages).
    int nNeeded = rcNeeded.Height();
    // The items area is filled in by the CalcLayoutInRect call above, so it has to be read after
    // it.
    const CRect& rcItems = pTabWnd->GetItemsArea();
    if (!rcClient.IsRectEmpty() && rcItems.Height() > 0)
        nNeeded = rcItems.Height();
    // The theme's extra space for a group's strip, 4 where it gives none.
    int nExtra = 4;
    int nThemeExtra = 0;
    if (PM()->QueryTabbedBarTabGap(nThemeExtra, !g_bTabsAtTop, pTabWnd))
        nExtra = nThemeExtra;
    return nNeeded + 2 + nExtra;
}

// Divides the client area between the strip and the nested dock bar. A negative cx or cy means the
// present client size. With bRecalc the group's sizes are handed down to the bars as well.
void CExtDynTabControlBar::RepositionClientWindow(int cx, int cy, bool bRecalc)
{
    CExtDynTabWnd* pTabWnd = GetTabWnd();
    CExtDockDynTabBar* pDockBar = GetTabDockBar();
    if (m_hWnd == nullptr || pTabWnd->GetSafeHwnd() == nullptr || pDockBar == nullptr ||
        pDockBar->GetSafeHwnd() == nullptr)
        return;
    const int nOrientation = g_bTabsAtTop ? 0 : 1;
    if (pTabWnd->GetOrientation() != nOrientation)
        pTabWnd->SetOrientation(nOrientation, false);
    CRect R;
    if (cx >= 0 && cy >= 0)
        R.SetRect(0, 0, cx, cy);
    else
        GetClientRect(&R);
    // Directly inside a floating frame's dock bar one more pixel is left free on each side.
    if (m_pDockBar != nullptr && m_pDockBar->GetSafeHwnd() != nullptr &&
        static_cast<UINT>(m_pDockBar->GetDlgCtrlID()) == AFX_IDW_DOCKBAR_FLOAT)
        R.DeflateRect(1, 1);
    // Strip and pages both use h + 1, so they meet without a gap. In a client area of 300 by 200
    // with h 26 and the tabs at the bottom, the strip runs from 173 to 200 and the pages from 0 to
    // 173.
    const int h = CalcTabStripHeight();
    CRect rcStrip = R;
    if (g_bTabsAtTop)
        rcStrip.bottom = rcStrip.top + h + 1;
    else
        rcStrip.top = rcStrip.bottom - h - 1;
    pTabWnd->SetWindowPos(nullptr, rcStrip.left, rcStrip.top, rcStrip.Width(), rcStrip.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // With fewer than two visible tabs there is nothing to choose: the strip is hidden and the
    // page keeps the whole area.
    if (pTabWnd->GetVisibleItemCount() >= 2)
    {
        if (!pTabWnd->IsWindowVisible())
            pTabWnd->ShowWindow(SW_SHOWNA);
        if (g_bTabsAtTop)
            R.top += h + 1;
        else
            R.bottom -= h + 1;
    }
    else if (pTabWnd->IsWindowVisible())
        pTabWnd->ShowWindow(SW_HIDE);
    pDockBar->SetWindowPos(nullptr, R.left, R.top, R.Width(), R.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // Comes after the nested dock bar has its new size, because LayoutBars reads the client area
    // from it.
    pDockBar->LayoutBars(true);
    pTabWnd->UpdateTabWnd(false);
    // The strip was moved without redrawing and updated without painting, so it has to be marked
    // for repainting here.
    pTabWnd->Invalidate();
    if (bRecalc)
        pDockBar->OnDynamicLayoutUpdate();
}

// The largest minimum width and height among the shown bars, taken separately: bars of 100 by 60
// and 80 by 90 need at least 100 by 90. Covered pages count, as each of them can be selected;
// hidden bars do not.
CSize CExtDynTabControlBar::CalcMinFloatingSize()
{
    // The base class is named on purpose. A virtual call would come back through GetMinWidth to
    // this method without end.
    CSize size(CExtControlBar::GetMinWidth(), CExtControlBar::GetMinHeight());
    CExtDockDynTabBar* pDockBar = GetTabDockBar();
    if (pDockBar == nullptr || pDockBar->GetSafeHwnd() == nullptr)
        return size;
    for (INT_PTR i = 0; i < pDockBar->m_arrBars.GetSize(); ++i)
    {
        // A dock bar's array also holds null row breaks and place holders, which must not be used
        // as bar pointers.
        if (!IsBarEntry(pDockBar->m_arrBars[i]))
            continue;
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CControlBar*>(pDockBar->m_arrBars[i]));
        if (pBar == nullptr || !IsShownBar(pBar))
            continue;
        size.cx = AfxMax(size.cx, static_cast<LONG>(pBar->GetMinWidth()));
        size.cy = AfxMax(size.cy, static_cast<LONG>(pBar->GetMinHeight()));
    }
    return size;
}

int CExtDynTabControlBar::GetMinWidth() const
{
    return const_cast<CExtDynTabControlBar*>(this)->CalcMinFloatingSize().cx;
}

int CExtDynTabControlBar::GetMinHeight() const
{
    return const_cast<CExtDynTabControlBar*>(this)->CalcMinFloatingSize().cy;
}

CSize CExtDynTabControlBar::GetMinFloatingSize() const
{
    return const_cast<CExtDynTabControlBar*>(this)->CalcMinFloatingSize();
}

int CExtDynTabControlBar::GetCaptionExtentVert() const
{
    return CExtControlBar::GetCaptionExtentVert();
}

int CExtDynTabControlBar::GetCaptionExtentHorz() const
{
    return CExtControlBar::GetCaptionExtentHorz();
}

// Both outputs are optional. The caption is reported as lying on top in each case, and pbShown
// ends up equal to the returned value.
bool CExtDynTabControlBar::IsCaptionVisible(bool* pbOnTop, bool* pbShown) const
{
    if (pbOnTop != nullptr)
        *pbOnTop = true;
    if (pbShown != nullptr)
        *pbShown = false;
    if (m_hWnd == nullptr || (m_dwStyle & CBRS_GRIPPER) == 0)
        return false;
    // The only visible bar of a floating frame: the frame shows the caption.
    if (m_pDockBar != nullptr && m_pDockBar->m_bFloating && m_pDockBar->GetDockedVisibleCount() <= 1)
        return false;
    if (pbShown != nullptr)
        *pbShown = true;
    return true;
}

// Null when the strip has no window or no tab is selected and, with bSkipTemporary, while the
// selected tab is part of a drag.
CExtControlBar* CExtDynTabControlBar::GetSelectedBar(bool bSkipTemporary) const
{
    if (m_pTabWnd == nullptr || m_pTabWnd->GetSafeHwnd() == nullptr)
        return nullptr;
    return m_pTabWnd->GetBarAt(m_pTabWnd->GetSelection(), bSkipTemporary);
}

// The group has no caption text of its own: it asks the selected bar, with purpose 0 passed on as
// 2 and 1 as 3, other values unchanged. The text stays empty when no bar is found.
void CExtDynTabControlBar::GetBarCaptionText(int nPurpose, CString& sText) const
{
    sText.Empty();
    const int nPassed = nPurpose == 0 ? 2 : nPurpose == 1 ? 3 : nPurpose;
    CExtControlBar* pBar = GetSelectedBar(false);
    if (pBar == nullptr && m_pTabWnd != nullptr && m_pTabWnd->GetSafeHwnd() != nullptr &&
        m_pTabWnd->GetItemCount() > 0 && m_pWndDockBar != nullptr && m_pWndDockBar->GetSafeHwnd() != nullptr)
    {
        // Tabs exist but none is selected: the first bar among the children is taken. They come in
        // z-order from the top, so it is the page lying uppermost.
        for (CWnd* pChild = m_pWndDockBar->GetWindow(GW_CHILD); pChild != nullptr && pBar == nullptr;
             pChild = pChild->GetWindow(GW_HWNDNEXT))
            pBar = DYNAMIC_DOWNCAST(CExtControlBar, pChild);
    }
    if (pBar != nullptr && pBar != this)
        pBar->GetBarCaptionText(nPassed, sText);
}

// The selected bar decides, and the common setting applies only when there is none.
bool CExtDynTabControlBar::IsCloseDelayed() const
{
    if (CExtControlBar* pBar = GetSelectedBar())
        return pBar->IsCloseDelayed();
    return g_bCloseDelayed;
}

// Only a hide with bActiveTabOnly and a selected bar acts on that bar alone. Every other call
// shows or hides the group as a whole.
void CExtDynTabControlBar::ShowBar(bool bShow, bool bDelay, bool bActiveTabOnly)
{
    CExtControlBar* pBar = GetSelectedBar();
    if (bShow || !bActiveTabOnly || pBar == nullptr)
    {
        ShowBar(bShow, bDelay);
        return;
    }
    pBar->ShowBar(false, bDelay);
    if (CFrameWnd* pFrame = GetDockingFrame())
    {
        pFrame->ShowControlBar(pBar, FALSE, bDelay ? TRUE : FALSE);
        // A delayed hide is left to a later layout. Otherwise the parent frame is laid out now,
        // which for a floating group is not the docking frame.
        if (!bDelay)
            if (CFrameWnd* pParentFrame = GetParentFrame())
                pParentFrame->RecalcLayout();
    }
}

// The caption buttons act on the bar of the selected tab.
#define EXT_TAB_HOOK(Name, Params, Args)             \
    bool CExtDynTabControlBar::Name Params           \
    {                                                \
        if (CExtControlBar* pBar = GetSelectedBar()) \
            if (pBar->Name Args)                     \
                return true;                         \
        return CExtControlBar::Name Args;            \
    }
// Each hook asks the selected bar first, and its true ends the matter. Otherwise CExtControlBar's
// version answers, named directly. Reference arguments are shared, so what a bar changed before
// answering false is passed on.
EXT_TAB_HOOK(OnNcButtonClickHook, (CExtBarNcAreaButton * pButton, CPoint ptWnd, bool& bResult),
             (pButton, ptWnd, bResult))
EXT_TAB_HOOK(OnNcButtonQueryVisible, (CExtBarNcAreaButton * pButton, bool& bVisible), (pButton, bVisible))
EXT_TAB_HOOK(OnNcButtonDraw, (CExtBarNcAreaButton * pButton, CDC& dc), (pButton, dc))
EXT_TAB_HOOK(OnNcButtonHover, (CExtBarNcAreaButton * pButton, CPoint ptWnd, UINT& nHitTest), (pButton, ptWnd, nHitTest))
EXT_TAB_HOOK(OnNcButtonQueryCursor, (CExtBarNcAreaButton * pButton, CPoint ptWnd, HCURSOR& hCursor),
             (pButton, ptWnd, hCursor))
EXT_TAB_HOOK(OnNcButtonReposition, (CExtBarNcAreaButton * pButton, CExtBarNcAreaButton* pPrevButton),
             (pButton, pPrevButton))
EXT_TAB_HOOK(OnNcButtonQueryTip, (CExtBarNcAreaButton * pButton, CPoint ptWnd, TOOLINFO* pTI, INT_PTR& nResult),
             (pButton, ptWnd, pTI, nResult))
#undef EXT_TAB_HOOK

void CExtDynTabControlBar::OnNcButtonClickDone(CExtBarNcAreaButton* pButton, CPoint ptWnd)
{
    if (CExtControlBar* pBar = GetSelectedBar())
        pBar->OnNcButtonClickDone(pButton, ptWnd);
}

BOOL CExtDynTabControlBar::PreTranslateMessage(MSG* pMsg)
{
    // The strip comes first, so its cycling keys are eaten before the group handles the message.
    if (m_pTabWnd != nullptr && m_pTabWnd->GetSafeHwnd() != nullptr && m_pTabWnd->PreTranslateMessage(pMsg))
        return TRUE;
    return CExtDynControlBar::PreTranslateMessage(pMsg);
}

LRESULT CExtDynTabControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCALCSIZE:
        // Either form of lParam starts with the window's rectangle, so the cast holds whatever
        // wParam is. A window of 200 by 100 gets a client area of 198 by 98.
        if (m_pDockBar != nullptr && m_pDockBar->m_bFloating)
        {
            // A floating group: the client area is the window less a pixel.
            auto* pRect = reinterpret_cast<RECT*>(lParam);
            ::InflateRect(pRect, -1, -1);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    {
        const LRESULT lResult = CExtDynControlBar::WindowProc(message, wParam, lParam);
        CExtControlBar* pBar = GetSelectedBar();
        // The group has nothing to type into, so the focus goes on to the selected page if it is
        // visible and allows it.
        if (pBar != nullptr && pBar->IsWindowVisible() && IsFocusChangeAllowed(pBar, pBar->m_hWnd))
            pBar->SetFocus();
        return lResult;
    }
    default:
        break;
    }
    return CExtDynControlBar::WindowProc(message, wParam, lParam);
}

// Docks a bar, or all bars of another group, at a tab index; an index out of range appends. With
// bRecalc false the caller has to lay the group out afterwards.
void CExtDynTabControlBar::InsertBar(CExtControlBar* pBar, int nIndex, bool bRecalc)
{
    CExtDynTabWnd* pTabWnd = GetTabWnd();
    if (pBar == nullptr || pBar == this || pTabWnd->GetSafeHwnd() == nullptr || GetTabDockBar() == nullptr)
        return;
    // The previews go before the index is checked against the count, as they take up places in the
    // strip.
    pTabWnd->RemoveTemporaryTabs(false);
    if (nIndex < 0 || nIndex > pTabWnd->GetItemCount())
        nIndex = pTabWnd->GetItemCount();
    InsertBarWorker(pBar, nIndex);
    pTabWnd->UpdateTabWnd(bRecalc);
    if (bRecalc)
    {
        CExtDockBar::OptimizeCircles(m_pDockSite);
        // Optimizing can remove windows, so the group is tested before it is laid out.
        if (::IsWindow(m_hWnd))
        {
            RepositionClientWindow(-1, -1, true);
            ::UpdateWindow(m_hWnd);
        }
    }
}

// Does the insertion without a final layout. nIndex comes back one higher for each bar inserted,
// so the next one goes right behind it.
void CExtDynTabControlBar::InsertBarWorker(CExtControlBar* pBar, int& nIndex)
{
    LayoutLockScope lockHolding(DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar));
    CExtDockDynTabBar* pNested = GetTabDockBar();
    CExtDynTabWnd* pTabWnd = GetTabWnd();
    if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar))
    {
        // Every bar of another group, in its tab order.
        CExtDockDynTabBar* pOtherNested = pGroup->GetTabDockBar();
        if (pOtherNested == nullptr)
            return;
        pOtherNested->RemoveAllPlaceHolders(false);
        std::vector<CControlBar*> arrBars;
        // The list is complete before the loop starts, because each round takes a tab out of the
        // strip it was read from.
        pOtherNested->CollectDockedBars(arrBars);
        for (CControlBar* pInner : arrBars)
        {
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pInner);
            if (pExt == nullptr)
                continue;
            // While bars leave it, the other group's dock bar must not optimize itself:
            // OnDynamicLayoutOptimize returns at once under the lock.
            LayoutLockScope lockOther(pOtherNested);
            pGroup->RemoveBarTab(pExt);
            // Three bars inserted at index 1 become tabs 1, 2 and 3, and nIndex ends at 4.
            InsertBarWorker(pExt, nIndex);
        }
        return;
    }
    // The bar is hidden while it changes its parent, so it is not seen at a wrong place; its
    // former state is remembered for later.
    const bool bWasShown = IsShownBar(pBar);
    if (bWasShown)
        pBar->ShowWindow(SW_HIDE);
    pNested->DockControlBar(pBar, nullptr, false, true);
    ScanChildrenForFlag(m_pDockSite);
    if (!pNested->m_bLayoutLocked)
    {
        CRect rc;
        pNested->GetClientRect(&rc);
        const int h = CalcTabStripHeight();
        // The strip is still hidden when the group has had a single page, and this bar will bring
        // it up. Its height is taken off now, so that the page gets its final size at once.
        if (bWasShown && !pTabWnd->IsWindowVisible() && h >= 1)
            rc.bottom -= h + 1;
        pBar->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        pBar->RepositionClientWindow(-1, -1, true);
    }
    // Has to come before the tab is inserted: InsertBarTab looks at whether the bar is shown and
    // would give a hidden one an invisible tab.
    if (bWasShown)
        pBar->ShowWindow(SW_SHOWNA);
    // Drops the place holder that marked the bar's former place in the frame, now that it lives in
    // the group.
    CExtDockBar::RemovePlaceHolderFromFrame(m_pDockSite, pBar, 0);
    pTabWnd->InsertBarTab(pBar, nIndex, false, false);
    ++nIndex;
}

// Adds temporary tabs for a bar, or for each shown bar of a group, without docking anything.
// RemoveTemporaryTabs takes them out again.
void CExtDynTabControlBar::InsertBarTabs(CExtControlBar* pBar, int nIndex, bool bUpdate)
{
    CExtDynTabWnd* pTabWnd = GetTabWnd();
    if (pBar == nullptr || pTabWnd->GetSafeHwnd() == nullptr)
        return;
    if (nIndex < 0 || nIndex > pTabWnd->GetItemCount())
        nIndex = pTabWnd->GetItemCount();
    std::vector<CExtControlBar*> arrBars;
    std::vector<CExtControlBar*> arrPending(1, pBar);
    while (!arrPending.empty())
    {
        CExtControlBar* p = arrPending.front();
        arrPending.erase(arrPending.begin());
        if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, p))
        {
            std::vector<CControlBar*> arrInner;
            if (CExtDockDynTabBar* pOtherNested = pGroup->GetTabDockBar())
                pOtherNested->CollectDockedBars(arrInner);
            for (CControlBar* pInner : arrInner)
                if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pInner))
                    if (IsShownBar(pExt))
                        arrBars.push_back(pExt);
        }
        else
            arrBars.push_back(p);
    }
    for (CExtControlBar* p : arrBars)
    {
        // InsertBarTab would add nothing for a bar that already has a tab in this strip, so the
        // items are inserted directly.
        pTabWnd->InsertItem(nullptr, nullptr, CExtDynTabWnd::TAB_TEMPORARY, nIndex, reinterpret_cast<LPARAM>(p), false);
        ++nIndex;
    }
    pTabWnd->UpdateTabWnd(bUpdate);
}

// Takes out only the tab; the bar's window stays where it is docked. A bar without a tab is
// ignored.
void CExtDynTabControlBar::RemoveBarTab(CExtControlBar* pBar)
{
    CExtDynTabWnd* pTabWnd = GetTabWnd();
    if (pTabWnd->GetSafeHwnd() == nullptr)
        return;
    const int nIndex = pTabWnd->FindItemByData(reinterpret_cast<LPARAM>(pBar), -1, true, true);
    if (nIndex >= 0)
        pTabWnd->RemoveItems(nIndex, 1, false);
}

// Gives a group of two or more tabs a selection when it has none. A single tab or an existing
// selection is left as it is.
void CExtDynTabControlBar::SelectFirstTabIfNone()
{
    CExtDynTabWnd* pTabWnd = GetTabWnd();
    CExtDockDynTabBar* pNested = GetTabDockBar();
    if (pTabWnd->GetSafeHwnd() == nullptr || pNested == nullptr || pNested->GetSafeHwnd() == nullptr ||
        pTabWnd->GetItemCount() <= 1 || pTabWnd->GetSelection() >= 0)
        return;
    // The children come in z-order from the top, so the page already seen is tried first and the
    // selection agrees with it. Children without a tab are passed over.
    for (CWnd* pChild = pNested->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
    {
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, pChild);
        if (pBar != nullptr && pTabWnd->SelectBarTab(pBar) >= 0)
            return;
    }
}

// Brings a bar's tab, the selection and the strip in line after the bar was shown or hidden.
void CExtDynTabControlBar::OnBarShownOrHidden(CExtControlBar* pBar)
{
    CExtDynTabWnd* pTabWnd = GetTabWnd();
    // The selection and layout steps below can bring the group back here; the flag cuts that
    // short. A group that is neither docked nor in fixed mode is left alone.
    if (m_bInShownOrHidden || pBar == nullptr || pTabWnd->GetSafeHwnd() == nullptr ||
        (m_pDockBar == nullptr && !m_bFixedMode))
        return;
    const int nIndex = pTabWnd->FindItemByData(reinterpret_cast<LPARAM>(pBar), -1, true, true);
    if (nIndex < 0)
        return;
    m_bInShownOrHidden = true;
    const bool bShown = IsShownBar(pBar);
    if (!bShown && pTabWnd->GetSelection() == nIndex)
    {
        int nNext = -1;
        // The selected page is going: the next shown bar below it in the z-order takes over, which
        // is the page that now comes into view. If none is found, nNext stays -1 and nothing is
        // selected.
        for (CWnd* pChild = pBar->GetWindow(GW_HWNDNEXT); pChild != nullptr && nNext < 0;
             pChild = pChild->GetWindow(GW_HWNDNEXT))
        {
            CExtControlBar* pOther = DYNAMIC_DOWNCAST(CExtControlBar, pChild);
            if (IsShownBar(pOther))
                nNext = pTabWnd->FindItemByData(reinterpret_cast<LPARAM>(pOther), -1, true, true);
        }
        pTabWnd->SetSelection(nNext, false, false);
    }
    CExtTabWnd::TAB_ITEM_INFO* pTii = pTabWnd->GetItemAt(nIndex);
    const bool bWasVisible = pTii->IsVisible();
    // The first argument is taken away and the second added: a shown bar's tab loses
    // TIS_INVISIBLE, a hidden one's gains it.
    pTii->ModifyStyle(bShown ? TIS_INVISIBLE : 0, bShown ? 0 : TIS_INVISIBLE);
    // Only a tab that has just become visible is selected. A repeated notice for a shown bar does
    // not take the selection from another.
    if (bShown && !bWasVisible)
        pTabWnd->SetSelection(nIndex, true, false);
    pTabWnd->UpdateTabWnd(true);
    if (CFrameWnd* pParentFrame = pBar->GetParentFrame())
        if (pParentFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
            pParentFrame->m_nIdleFlags |= kIdleRelayoutTabbed;
    // The number of visible tabs may have crossed two, which shows or hides the strip and changes
    // the page area.
    RepositionClientWindow(-1, -1, true);
    m_bInShownOrHidden = false;
}

// ---------------------------------------------------------------------------
// CExtDynamicTabbedControlBar

bool CExtDynamicTabbedControlBar::CanTabWith(CExtControlBar* pBar) const
{
    return CanDockBeside(pBar);
}

void CExtDynamicTabbedControlBar::NcButtonsInit()
{
    // Can be called repeatedly, as DockControlBarIntoTabbed does for each new group: an existing
    // set of buttons is kept.
    if (!m_arrNcButtons.empty())
        return;
    m_arrNcButtons.push_back(new CExtDynamicBarNcAreaButtonClose(this));
    m_arrNcButtons.push_back(new CExtDynamicBarNcAreaButtonAutoHide(this));
    m_arrNcButtons.push_back(new CExtDynamicBarNcAreaButtonMenu(this));
}

bool CExtDynamicTabbedControlBar::CanDockBeside(CExtControlBar* pBar) const
{
    auto* pDynamic = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pBar);
    // A CExtDynamicControlBar is accepted only in its docked state; bars of other classes are not
    // restricted here.
    return pDynamic == nullptr || pDynamic->BarStateGet() == CExtDynamicControlBar::STATE_DOCKED;
}

// ---------------------------------------------------------------------------
// Docking into a group

bool CExtControlBar::DockControlBarIntoTabbed(CExtControlBar* pBar, int nTabIndex, CFrameWnd* pFrameIn,
                                              bool bRecalcLayout)
{
    // There are three cases: this bar is a group and takes the bar in, it lies in a group that
    // does so, or a new group takes its place and holds both. False is returned before either bar
    // has been moved.
    if (pBar == nullptr || pBar == this || m_hWnd == nullptr || pBar->m_hWnd == nullptr || m_pDockSite == nullptr)
        return false;
    // Both bars have to agree to share tabs, and a bar of fixed size cannot follow the group's
    // page area.
    if (!CanTabWith(pBar) || !pBar->CanTabWith(this) || IsFixedSize() || IsFixedSizeForLayout() ||
        pBar->IsFixedSize() || pBar->IsFixedSizeForLayout())
        return false;

    if (CExtDynTabControlBar* pSelf = DYNAMIC_DOWNCAST(CExtDynTabControlBar, this))
    {
        // Noted before the insertion: afterwards the bar has another parent, and its former frame
        // may no longer exist.
        CFrameWnd* pGivenFrame = pBar->GetParentFrame();
        const HWND hWndGivenFrame = pGivenFrame != nullptr ? pGivenFrame->m_hWnd : nullptr;
        m_bIgnoreSize = true;
        pBar->m_bIgnoreSize = true;
        if (pBar->IsDocked() && pGivenFrame != nullptr)
            RelayoutTabbedFrame(pGivenFrame, false);
        const HWND hWndGiven = pBar->m_hWnd;
        const bool bGivenIsGroup = pBar->IsKindOf(RUNTIME_CLASS(CExtDynTabControlBar)) != FALSE;
        pSelf->InsertBar(pBar, nTabIndex, false);
        // A negative index means append, so the new bar is at the end: a third bar is selected as
        // tab 2.
        if (nTabIndex < 0)
            nTabIndex = pSelf->GetTabWnd()->GetItemCount() - 1;
        SelectVisibleTab(nTabIndex, true, false);
        RepositionClientWindow(-1, -1, false);
        RelayoutTabbedFrame(GetParentFrame(), bRecalcLayout);
        if (bGivenIsGroup)
        {
            // Its bars have moved over: the emptied group goes.
            if (::IsWindow(hWndGiven))
            {
                // Both the frame and the dock bar let go of the empty group before its window is
                // destroyed. The window is tested again before each later step, as an earlier one
                // may already have ended it.
                if (pBar->m_pDockSite != nullptr)
                    pBar->m_pDockSite->RemoveControlBar(pBar);
                if (pBar->m_pDockBar != nullptr && ::IsWindow(pBar->m_pDockBar->m_hWnd))
                    pBar->m_pDockBar->RemoveControlBar(pBar, -1, 0);
                if (::IsWindow(hWndGiven))
                    pBar->DestroyWindow();
            }
        }
        else
            pBar->RepositionClientWindow(-1, -1, false);
        m_bIgnoreSize = false;
        // A given group has been taken down above, so its object is not touched again here or
        // below.
        if (::IsWindow(hWndGiven) && !bGivenIsGroup)
            pBar->m_bIgnoreSize = false;
        if (bRecalcLayout)
        {
            CExtDockBar::OptimizeCircles(m_pDockSite);
            // The former frame is looked up again by its handle, since a floating frame can
            // disappear with its last bar.
            if (hWndGivenFrame != nullptr && ::IsWindow(hWndGivenFrame))
                if (CFrameWnd* pOld = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndGivenFrame)))
                    pOld->RecalcLayout(TRUE);
        }
        if (::IsWindow(hWndGiven) && !bGivenIsGroup)
            ScanChildrenForFlag(pBar->m_pDockSite);
        if (bRecalcLayout && ::IsWindow(m_hWnd))
            RepositionClientWindow(-1, -1, true);
        return true;
    }
    // A bar that is already a page passes the request on to its group, so groups are not nested by
    // this call.
    if (CExtDynTabControlBar* pGroup = GetTabbedContainer())
        return pGroup->DockControlBarIntoTabbed(pBar, nTabIndex, pFrameIn, bRecalcLayout);

    // A new group takes this bar's place. The bar must be listed in its dock
    // bar: checked before any window is made.
    CDockBar* pDockBar = m_pDockBar;
    if (pDockBar == nullptr || pDockBar->GetSafeHwnd() == nullptr)
        return false;
    const int nPos = pDockBar->FindBar(this);
    // Entry 0 of a dock bar's array is its leading row break, so a bar that is really docked is
    // found at 1 or higher.
    if (nPos <= 0)
        AfxThrowInvalidArgException();
    // The dock bar and frame the given bar leaves are noted while the bar still points to them;
    // they are tidied up at the end.
    CDockBar* pGivenDockBar = pBar->m_pDockBar;
    const bool bGivenFromExt = pGivenDockBar != nullptr && pGivenDockBar->IsKindOf(RUNTIME_CLASS(CExtDockBar));
    const HWND hWndGivenDockBar = pGivenDockBar != nullptr ? pGivenDockBar->m_hWnd : nullptr;
    CFrameWnd* pGivenFrame = pBar->GetParentFrame();
    const HWND hWndGivenFrame = pGivenFrame != nullptr ? pGivenFrame->m_hWnd : nullptr;
    CRect Rd;
    GetWindowRect(&Rd);
    // The group goes into the same dock bar, so it can take this rectangle over as it stands.
    pDockBar->ScreenToClient(&Rd);

    DWORD dwStyle = (GetStyle() & ~static_cast<DWORD>(CBRS_FLOATING)) | (m_dwStyle & CBRS_ALIGN_ANY) | 0x00400F10;
    const UINT nID = GetDockBarId();
    CExtDynTabControlBar* pGroup = nullptr;
    // The docking frame may supply a group object of its own class through the pointer whose
    // address is sent. If it leaves it null, a plain group is made.
    m_pDockSite->SendMessage(g_nMsgCreateTabbedBar, reinterpret_cast<WPARAM>(&pGroup));
    if (pGroup == nullptr)
        pGroup = new CExtDynTabControlBar;
    if (!pGroup->CreateBar(nullptr, m_pDockSite, nID, dwStyle))
    {
        if (pGroup->m_hWnd == nullptr)
            delete pGroup;
        return false;
    }
    CExtDockDynTabBar* pNested = pGroup->GetTabDockBar();
    pGroup->m_pDockSite = m_pDockSite;
    pGroup->m_pDockBar = pDockBar;
    pGroup->EnableDocking(CBRS_ALIGN_ANY);
    // The group replaces this bar in its own entry, so the row and the order of the neighbours
    // stay as they were.
    pDockBar->m_arrBars[nPos] = static_cast<CControlBar*>(pGroup);
    m_pDockBar = pNested;
    pNested->m_bFloating = FALSE;
    // The floating style moves from the bar to the group: from now on only the group lies directly
    // in the floating dock bar.
    if (pDockBar->m_bFloating)
        pGroup->m_dwStyle |= CBRS_FLOATING;
    pNested->m_dwStyle &= ~CBRS_FLOATING;
    m_dwStyle &= ~CBRS_FLOATING;
    // Size messages are ignored until both bars are in place; the layout below then does the work
    // once.
    pGroup->m_bIgnoreSize = true;
    m_bIgnoreSize = true;
    pBar->m_bIgnoreSize = true;

    // The group goes under the dock bar first, so that this bar moves into a window already in its
    // right place.
    pGroup->SetParent(pDockBar);
    SetParent(pNested);
    // A null before and after the bar makes up one row, the form in which a dock bar expects its
    // array.
    pNested->m_arrBars.RemoveAll();
    pNested->m_arrBars.Add(nullptr);
    pNested->m_arrBars.Add(static_cast<CControlBar*>(this));
    pNested->m_arrBars.Add(nullptr);
    // The group starts with this bar's sizes and so takes the same room in the frame as the bar
    // did.
    pGroup->m_sizeDockedH = m_sizeDockedH;
    pGroup->m_sizeDockedV = m_sizeDockedV;
    pGroup->m_sizeFloated = m_sizeFloated;
    pGroup->MoveWindow(&Rd, FALSE);
    SetWindowPos(nullptr, 0, 0, Rd.Width(), Rd.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

    // This bar was moved in by hand, so its tab is added by hand too. InsertBar then docks the
    // given bar, which becomes the last tab whatever nTabIndex says.
    pGroup->GetTabWnd()->InsertBarTab(this, -1, false, false);
    pGroup->InsertBar(pBar, -1, false);
    pGroup->m_bIgnoreSize = false;
    m_bIgnoreSize = false;
    pBar->m_bIgnoreSize = false;

    // The dock bar that lost the given bar can now close up, provided it still exists.
    if (bGivenFromExt && ::IsWindow(hWndGivenDockBar))
        static_cast<CExtDockBar*>(pGivenDockBar)->OnDynamicLayoutOptimize();
    CExtDockBar::RemovePlaceHolderFromFrame(m_pDockSite, this, 0);
    CExtDockBar::RemovePlaceHolderFromFrame(m_pDockSite, pBar, 0);
    CExtDockBar::OptimizeCircles(m_pDockSite);
    // The clean-up above can end the group's window. The docking itself has been done, so the
    // answer is still true.
    if (!::IsWindow(pGroup->m_hWnd))
        return true;
    pNested->LayoutBars(true);
    // Tab 0 is the bar that was here before, so the page the user saw stays in view.
    pGroup->SelectVisibleTab(0, true, false);
    // When the group itself lies inside another dynamic bar, that one has to fit its contents
    // again.
    if (CExtDynControlBar* pOuter = pGroup->GetDynContainer())
        pOuter->RepositionClientWindow(-1, -1, true);

    CFrameWnd* pGroupFrame = pGroup->GetParentFrame();
    const bool bInMiniFrame = pGroupFrame != nullptr && pGroupFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd));
    // In a main frame with no layout asked for, the work ends here and the layout is left to the
    // caller.
    if (!bInMiniFrame && !bRecalcLayout)
    {
        ScanChildrenForFlag(m_pDockSite);
        return true;
    }
    pGroup->NcButtonsInit();
    pGroup->NcButtonsReposition();
    const bool bExtMini = pGroupFrame != nullptr && pGroupFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd));
    // The toolkit's own floating frame is laid out at once, another kind of frame at its next idle
    // pass.
    RelayoutTabbedFrame(pGroupFrame, bExtMini);
    if (bInMiniFrame)
        RelayoutTabbedFrame(m_pDockSite, bExtMini);
    else
        RelayoutTabbedFrame(m_pDockSite, true);
    pGroup->RepositionClientWindow(-1, -1, true);
    // The frame the given bar came from closes its gap. It is skipped when it is the group's own
    // frame, which has been dealt with above.
    if (bRecalcLayout && hWndGivenFrame != nullptr && ::IsWindow(hWndGivenFrame) && pGivenFrame != pGroupFrame)
        if (CFrameWnd* pOld = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndGivenFrame)))
            pOld->RecalcLayout(TRUE);
    ScanChildrenForFlag(m_pDockSite);
    return true;
}
