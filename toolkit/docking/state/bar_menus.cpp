/*
 * Builds and tracks the popup menus of docking bars: the frame's list of bars, shown for right
 * clicks and status bar requests, and the menu of a caption's Options button. Each path makes a
 * popup, lets the notification target handle or change it, fills it through FillBarsMenu unless
 * the target did so, and then tracks it. Handlers can destroy windows while this runs, so handles
 * are saved beforehand and tested with IsWindow afterwards. A popup that does not get as far as
 * tracking is deleted by the code that holds it. InstallDockingBarMenuServices connects the menu
 * library's frame services to the same list.
 */
#include "toolkit/docking/state/bar_menus.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/docking/bars/bar_nc_area_button.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_ids.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/frame/edit_hot_key.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <vector>

using ext_docking_detail::ToolBars;

namespace {

// Command ids of the customization site's menu.
constexpr UINT kCmdCustomize = 30189;

// The flags of the popup menus the bar menus track.
constexpr UINT kTrackRightClick = 0x0800;
constexpr UINT kTrackOptions = 0x0824;

// The item is a separator (a bad index is none).
bool IsSeparatorAt(const CExtPopupMenuWnd* pPopup, int nIndex)
{
    // The range test lets callers pass ItemGetCount() - 1 without checking for an empty menu: the
    // index is then -1 and the answer false.
    return nIndex >= 0 && nIndex < pPopup->ItemGetCount() && pPopup->ItemGetAt(nIndex).IsSeparator();
}

// Removes the second of two separators in a row, repeatedly.
void RemoveDoubledSeparators(CExtPopupMenuWnd* pPopup)
{
    // Going from the end keeps the indices still to be visited valid after a removal. With
    // separators at 2, 3 and 4, item 4 goes, then item 3, and the one at 2 stays.
    for (int i = pPopup->ItemGetCount() - 1; i > 0; --i)
    {
        if (IsSeparatorAt(pPopup, i) && IsSeparatorAt(pPopup, i - 1))
            pPopup->ItemRemove(i);
    }
}

// The command id of a bar window as the menus carry it.
UINT BarCommandId(CWnd* pWnd)
{
    return static_cast<UINT>(pWnd->GetDlgCtrlID());
}

// The key text of the first entry for the command in an accelerator table;
// false when the table has none.
bool FindAcceleratorText(HACCEL hAccel, UINT nCmdID, CString& sText)
{
    // Without a buffer the call returns the number of entries. A null table counts as empty.
    const int nCount = hAccel != nullptr ? ::CopyAcceleratorTableA(hAccel, nullptr, 0) : 0;
    if (nCount <= 0)
        return false;
    std::vector<ACCEL> arrAccel(static_cast<size_t>(nCount));
    const int nCopied = ::CopyAcceleratorTableA(hAccel, arrAccel.data(), nCount);
    // Only the entries really copied are searched, and the first match in table order wins when a
    // command has several keys.
    for (int i = 0; i < nCopied; ++i)
    {
        if (arrAccel[static_cast<size_t>(i)].cmd != nCmdID)
            continue;
        sText = KeyCombinationToText(arrAccel[static_cast<size_t>(i)]);
        return true;
    }
    return false;
}

// Brings the command's accelerator text up to date from the accelerator
// tables of the frame and of the application's main window: the first key
// bound to the command, none when the tables bind none. Without any table
// the text stays as it was (a menu resource may have given it).
void UpdateAcceleratorText(CExtCmdItem& item, CFrameWnd* pFrame)
{
    std::vector<HACCEL> arrTables;
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr && pFrame->GetDefaultAccelerator() != nullptr)
        arrTables.push_back(pFrame->GetDefaultAccelerator());
    // The frame's table is searched before the main window's, so its key wins when both bind the
    // command. When the frame is itself the main window, its table is not added twice.
    CFrameWnd* pMain = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    if (pMain != nullptr && pMain != pFrame && pMain->GetSafeHwnd() != nullptr &&
        pMain->GetDefaultAccelerator() != nullptr)
        arrTables.push_back(pMain->GetDefaultAccelerator());
    if (arrTables.empty())
        return;
    // FindAcceleratorText leaves the text alone when it finds nothing, so a key that is no longer
    // bound has to be cleared here first.
    item.m_sAccelText.Empty();
    for (HACCEL hAccel : arrTables)
        if (FindAcceleratorText(hAccel, item.m_nCmdID, item.m_sAccelText))
            return;
}

// Registers the bar's command (its window text as the menu text, its
// accelerator text up to date) in the command profile of the frame's
// window.
void RegisterBarCommand(LPCTSTR lpszProfile, CFrameWnd* pFrame, CControlBar* pBar)
{
    if (lpszProfile == nullptr)
        return;
    CExtCmdItem item(BarCommandId(pBar));
    pBar->GetWindowText(item.m_sMenuText);
    item.m_sToolbarText = item.m_sMenuText;
    g_CmdManager->UpdateCommand(lpszProfile, &item, true);
    // The stored item's own text: an update never empties a text.
    if (CExtCmdItem* pStored = g_CmdManager->FindCommand(lpszProfile, item.m_nCmdID))
        UpdateAcceleratorText(*pStored, pFrame);
}

// The screen origin of the window that draws a caption button's bar caption:
// the floating frame of a floating bar, the slider of a bar slid out, else
// the bar itself.
CPoint CaptionWindowOrigin(CExtBarNcAreaButton* pButton)
{
    // A caption button's rectangle is relative to the corner returned here, so adding the two
    // gives screen coordinates. OnClick and OnTrackedMenuPaint must both use this origin, or the
    // button painted in the menu would not line up with the one in the caption.
    CExtControlBar* pBar = pButton->GetBar();
    CRect rcWnd;
    CWnd* pWnd = pBar;
    if (pBar->IsFloating())
    {
        if (CFrameWnd* pMini = pBar->GetParentFrame())
            pWnd = pMini;
    }
    else if (CExtDynAutoHideSlider* pSlider = pButton->FindAutoHideSlider())
    {
        // A slider that is showing some other bar does not draw this bar's caption, so the bar's
        // own window is kept.
        if (pSlider->GetShownBar() == pBar)
            pWnd = pSlider;
    }
    pWnd->GetWindowRect(&rcWnd);
    return rcWnd.TopLeft();
}

// The menu library's frame services with the bars menu of the docking bars.
class DockingFramePopupServices : public CExtFramePopupServices
{
public:
    // The services that were installed before, not owned. While it is null, calls go to m_default.
    CExtFramePopupServices* m_pInner = nullptr;

    CExtFramePopupServices& Inner() { return m_pInner != nullptr ? *m_pInner : m_default; }

    bool IsAnyMenuTracking() override { return Inner().IsAnyMenuTracking(); }
    void CancelMenuTracking() override { Inner().CancelMenuTracking(); }
    void ShowTip(HWND hWndOwner, const RECT& rcScreen, LPCTSTR lpszText, int nTipStyle) override
    {
        Inner().ShowTip(hWndOwner, rcScreen, lpszText, nTipStyle);
    }
    void HideTip() override { Inner().HideTip(); }
    CWnd* GetSharedTipWnd() override { return Inner().GetSharedTipWnd(); }
    void ShowSharedTip(CWnd* pTipWnd, CWnd* pOwner, LPCTSTR lpszText, int nTipStyle, const RECT& rcScreen) override
    {
        Inner().ShowSharedTip(pTipWnd, pOwner, lpszText, nTipStyle, rcScreen);
    }
    bool TrackBarsMenu(CFrameWnd* pFrame, HWND hWndAsking, POINT ptScreen) override
    {
        // This request is answered here rather than passed to the inner services. The asking
        // window need not be a bar, and TrackFrameBarsMenu returns false when there is no window
        // for the handle.
        CWnd* pWnd = CWnd::FromHandle(hWndAsking);
        return CExtControlBar::TrackFrameBarsMenu(pFrame, pWnd, CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_STATUS_BAR,
                                                  WM_CONTEXTMENU, ptScreen);
    }

private:
    CExtFramePopupServices m_default;
};

DockingFramePopupServices& BarMenuServices()
{
    // There is one instance for the whole program, so InstallDockingBarMenuServices can recognise
    // it by its address.
    static DockingFramePopupServices s_services;
    return s_services;
}

// The window that gets the commands of a bar's right-click menu: its owner,
// else its parent.
CWnd* RightClickMenuReceiver(CExtControlBar& bar)
{
    CWnd* pReceiver = bar.GetOwner();
    return pReceiver != nullptr ? pReceiver : bar.GetParent();
}

// The frame's bars menu for a right click on the bar, filled for the event;
// nullptr when there is no receiver, or the menu could not be made or stayed
// empty.
CExtPopupMenuWnd* NewRightClickBarsMenu(CExtControlBar& bar, CFrameWnd* pFrame, WORD nEventType)
{
    CWnd* pReceiver = RightClickMenuReceiver(bar);
    if (pReceiver == nullptr)
        return nullptr;
    CExtPopupMenuWnd* pPopup =
        CExtPopupMenuWnd::InstantiatePopupMenu(bar.m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), &bar);
    if (pPopup == nullptr)
        return nullptr;
    // Commands go to the bar's owner or parent here, while TrackFrameBarsMenu sends them to the
    // frame.
    if (!pPopup->InitPopupMenu(pReceiver->m_hWnd))
    {
        delete pPopup;
        return nullptr;
    }
    // The message is WM_RBUTTONUP for client and caption clicks alike; nEventType is what tells
    // them apart.
    CExtControlBar::FillBarsMenu(pFrame, pPopup, nEventType, &bar, WM_RBUTTONUP, nullptr);
    if (pPopup->ItemGetCount() == 0)
    {
        delete pPopup;
        return nullptr;
    }
    // The caller owns the popup from here and must either track it or delete it.
    return pPopup;
}

} // namespace

void InstallDockingBarMenuServices()
{
    DockingFramePopupServices& services = BarMenuServices();
    CExtFramePopupServices* pBefore = CExtServices::Installed<CExtFramePopupServices>();
    // A second call must stop here: the services would otherwise become their own inner services,
    // and a forwarded call would recurse without end.
    if (pBefore == &services)
        return;
    services.m_pInner = pBefore;
    CExtServices::Install<CExtFramePopupServices>(&services);
}

// ---------------------------------------------------------------------------
// The bars menu

bool CExtControlBar::FillBarsMenu(CFrameWnd* pFrame, CExtPopupMenuWnd* pPopup, WORD nEventType, CWnd* pWndBar,
                                  UINT nMsgID, CObject* pObjectSource)
{
    // The result is true on every return, even for a null menu, so callers check the item count to
    // learn whether there is anything to show.
    if (pPopup == nullptr)
        return true;
    POPUP_MENU_EVENT_DATA data(nEventType, pPopup, pWndBar, CPoint(-1, -1), nMsgID, pObjectSource);
    // A target that returns true replaces the bar list and the Customize command. The separator
    // clean-up and the second notification still take place.
    const bool bHandled = data.NotifyTarget(false);
    LPCTSTR lpszProfile = nullptr;
    CString sProfile;
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
    {
        if (LPCTSTR psz = g_CmdManager->FindProfileForWindow(pFrame->m_hWnd))
        {
            // The name is copied, so lpszProfile stays valid whatever the command manager does
            // with its own text while the loop registers commands.
            sProfile = psz;
            lpszProfile = sProfile;
        }
    }
    if (!bHandled && pFrame != nullptr)
    {
        std::vector<CExtControlBar*> arrBars;
        CollectBarsByFilter(nullptr, pFrame, arrBars, 4095, -1000, -1000);
        const bool bInPlace = IsOleInPlaceActive(pFrame);
        CExtControlBar* pLastPut = nullptr;
        for (CExtControlBar* pBar : arrBars)
        {
            // Containers are passed over because the bars inside them are what the user switches.
            // A bar without a window text would give an item without a label.
            if (pBar->GetSafeHwnd() == nullptr || pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)) ||
                (pBar->m_nStateFlags & CControlBar::tempHide) != 0 ||
                (bInPlace && (pBar->m_dwStyle & CBRS_HIDE_INPLACE) != 0) || pBar->GetWindowTextLength() == 0)
                continue;
            // A separator where fixed-size and resizable bars meet (it may
            // be doubled or last; the clean-up below removes that).
            if (pLastPut != nullptr && pLastPut->IsFixedSizeForLayout() != pBar->IsFixedSizeForLayout())
                pPopup->ItemInsert(ID_SEPARATOR);
            // Registered first, so that the command and its current texts are in the profile when
            // the bar puts itself into the menu.
            RegisterBarCommand(lpszProfile, pFrame, pBar);
            // Only a bar that was really put in counts for the next comparison. If fixed-size A is
            // in and resizable B declines after its separator, resizable C is still compared with
            // A and adds a second separator, which RemoveDoubledSeparators takes out.
            if (pBar->PutIntoPopupMenu(pPopup))
                pLastPut = pBar;
        }
    }
    RemoveDoubledSeparators(pPopup);
    // The first comparison relies on the numeric order of the event constants: a new event
    // numbered at or below EVENT_MINI_FRAME_CAPTION would be offered the Customize command too.
    if (!bHandled && nEventType <= POPUP_MENU_EVENT_DATA::EVENT_MINI_FRAME_CAPTION &&
        nEventType != POPUP_MENU_EVENT_DATA::EVENT_AUTO_HIDE_SLIDER && pWndBar != nullptr &&
        pWndBar->GetSafeHwnd() != nullptr && lpszProfile != nullptr)
    {
        CExtCustomizeSite* pSite = ToolBars().FindSiteForWindow(pWndBar->m_hWnd);
        // Only a tool bar can be locked in this sense; other windows pass this test.
        const bool bLockedToolBar = ToolBars().IsToolBar(pWndBar) && !ToolBars().IsToolBarCustomizable(pWndBar);
        if (pSite != nullptr && !bLockedToolBar && ToolBars().OffersCustomizeMode(pSite) &&
            g_CmdManager->FindCommand(lpszProfile, kCmdCustomize) != nullptr)
        {
            const int nCount = pPopup->ItemGetCount();
            // No separator is put at the top of an empty menu or straight after another one.
            if (nCount > 0 && !IsSeparatorAt(pPopup, nCount - 1))
                pPopup->ItemInsert(ID_SEPARATOR);
            // The insertion appends, so the new item is the last one.
            if (pPopup->ItemInsert(kCmdCustomize))
                pPopup->ItemGetAt(pPopup->ItemGetCount() - 1).m_nFlagsB |=
                    CExtPopupMenuWnd::MENUITEMDATA::B_FORCE_ENABLED;
        }
    }
    data.NotifyTarget(true);
    // Counted again because the second notification may have added or removed items.
    const int nCount = pPopup->ItemGetCount();
    if (IsSeparatorAt(pPopup, nCount - 1))
        pPopup->ItemRemove(nCount - 1);
    return true;
}

// Makes, fills and tracks the bars menu for a source window that need not be a bar, with the frame
// receiving the commands. It returns false when a window is missing, the menu cannot be made or
// stays empty, or the source window is destroyed during the filling.
bool CExtControlBar::TrackFrameBarsMenu(CFrameWnd* pFrame, CWnd* pWndSource, WORD nEventType, UINT nMsgID,
                                        POINT ptScreen)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || pWndSource == nullptr ||
        pWndSource->GetSafeHwnd() == nullptr)
        return false;
    CExtPopupMenuWnd* pPopup =
        CExtPopupMenuWnd::InstantiatePopupMenu(pWndSource->m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), pWndSource);
    if (pPopup == nullptr)
        return false;
    if (!pPopup->InitPopupMenu(pFrame->m_hWnd))
    {
        delete pPopup;
        return false;
    }
    // Saved before the filling, whose notifications run handlers that may destroy the source
    // window; its pointer could not be relied on afterwards.
    const HWND hWndSource = pWndSource->m_hWnd;
    FillBarsMenu(pFrame, pPopup, nEventType, pWndSource, nMsgID, nullptr);
    if (pPopup->ItemGetCount() == 0 || !::IsWindow(hWndSource))
    {
        delete pPopup;
        return false;
    }
    return pPopup->TrackPopupMenu(kTrackRightClick, ptScreen.x, ptScreen.y, nullptr, nullptr, nullptr, nullptr);
}

bool CExtDockBar::AppendAddRemoveButtonsMenu(CExtPopupMenuWnd* pPopup, CControlBar* pBar)
{
    if (pPopup == nullptr || pBar == nullptr || !ToolBars().IsToolBar(pBar))
        return false;
    // True means that the bar is a tool bar and the request was passed on, not that items were
    // added.
    ToolBars().AppendAddRemoveButtonsMenu(pPopup, pBar);
    return true;
}

// ---------------------------------------------------------------------------
// Right clicks on a bar

void CExtControlBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (IsCustomizeMode())
        return;
    CFrameWnd* pFrame = GetDockingFrame();
    if (m_bFixedMode || pFrame == nullptr || IsContextHelpModeActive(m_hWnd))
    {
        CControlBar::OnRButtonUp(nFlags, point);
        return;
    }
    CPoint ptCursor;
    // The menu opens at the cursor; the point argument is used only for the base class call.
    if (!::GetCursorPos(&ptCursor))
        return;
    // In a resizable bar's client area the click belongs to its client
    // window (tool bars and panels show the menu there too).
    if (!IsFixedSize() && !IsPanelBar())
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        if (rcClient.PtInRect(ptCursor))
            return;
    }
    CExtPopupMenuWnd* pPopup = NewRightClickBarsMenu(*this, pFrame, POPUP_MENU_EVENT_DATA::EVENT_BAR_CLIENT);
    if (pPopup == nullptr)
        return;
    HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD);
    if (hWndChild != nullptr && IsFocusChangeAllowed(this, hWndChild))
    {
        // Pumping messages below may destroy the bar and this object with it, so the test
        // afterwards must use a local copy of the handle and touch no member.
        const HWND hWndSelf = m_hWnd;
        ::SetFocus(hWndChild);
        CExtPopupMenuWnd::PumpPendingMessages(true);
        if (!::IsWindow(hWndSelf))
        {
            delete pPopup;
            return;
        }
        // The caption is marked active and repainted at once, so that it already looks active when
        // the menu opens.
        m_bCaptionActive = true;
        SendMessage(WM_NCPAINT);
    }
    pPopup->TrackPopupMenu(kTrackRightClick, ptCursor.x, ptCursor.y, nullptr, nullptr, nullptr, nullptr);
}

// The caption counterpart of OnRButtonUp. It needs no client area test, and it gives the focus to
// the window receiving the commands rather than to the bar's first child.
void CExtControlBar::OnNcRButtonUp(UINT nHitTest, CPoint point)
{
    if (IsCustomizeMode())
        return;
    CFrameWnd* pFrame = GetDockingFrame();
    if (m_bFixedMode || pFrame == nullptr || IsContextHelpModeActive(m_hWnd))
    {
        CControlBar::OnNcRButtonUp(nHitTest, point);
        return;
    }
    CPoint ptCursor;
    if (!::GetCursorPos(&ptCursor))
        return;
    CExtPopupMenuWnd* pPopup = NewRightClickBarsMenu(*this, pFrame, POPUP_MENU_EVENT_DATA::EVENT_BAR_NC);
    if (pPopup == nullptr)
        return;
    // Used without a null test because NewRightClickBarsMenu makes no menu unless this same lookup
    // finds a window.
    CWnd* pReceiver = RightClickMenuReceiver(*this);
    if (IsFocusChangeAllowed(this, pReceiver->m_hWnd))
        pReceiver->SetFocus();
    pPopup->TrackPopupMenu(kTrackRightClick, ptCursor.x, ptCursor.y, nullptr, nullptr, nullptr, nullptr);
}

// Shows the menu only for points outside the client area, by passing them on to OnRButtonUp, which
// applies its own tests again.
void CExtControlBar::OnContextMenu(CWnd*, CPoint point)
{
    CPoint ptClient = point;
    ScreenToClient(&ptClient);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.PtInRect(ptClient))
        return;
    OnRButtonUp(0, ptClient);
}

// ---------------------------------------------------------------------------
// The Options caption button

bool CExtBarNcAreaButtonMenu::OnClick(CPoint ptWnd)
{
    bool bResult = false;
    // When the hook takes the click over, neither the button state is cleared nor
    // OnNcButtonClickDone called here.
    if (m_pBar->OnNcButtonClickHook(this, ptWnd, bResult))
        return true;
    ClearState();
    const HWND hWndBar = m_pBar->GetSafeHwnd();
    // Runs on every exit below, also after the menu was tracked. The bar may be gone by then, so
    // its saved handle is tested before m_pBar is used.
    auto clickDone = [&]() {
        if (::IsWindow(hWndBar))
            m_pBar->OnNcButtonClickDone(this, ptWnd);
    };
    if (m_pBar->IsCustomizeMode() || CExtControlBar::IsContextHelpModeActive(hWndBar))
    {
        clickDone();
        return true;
    }
    if (!m_rc.PtInRect(ptWnd))
    {
        clickDone();
        return false;
    }
    CFrameWnd* pFrame = m_pBar->GetDockingFrame();
    CExtPopupMenuWnd* pPopup =
        pFrame != nullptr ? CExtPopupMenuWnd::InstantiatePopupMenu(hWndBar, RUNTIME_CLASS(CExtPopupMenuWnd), this)
                          : nullptr;
    // A popup exists only when there is a frame, so pFrame is not null when the second test reads
    // it. Deleting a null popup does nothing.
    if (pPopup == nullptr || !pPopup->InitPopupMenu(pFrame->m_hWnd))
    {
        delete pPopup;
        clickDone();
        return false;
    }
    CExtControlBar::POPUP_MENU_EVENT_DATA data(CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_OPTIONS_BUTTON, pPopup,
                                               m_pBar, CPoint(-1, -1), WM_NCLBUTTONDOWN, this);
    if (!data.NotifyTarget(false) && ::IsWindow(hWndBar))
    {
        CString sText;
        if (!g_ResourceManager->LoadString(sText, IDS_EXT_SHOW_HIDE_PANELS) || sText.IsEmpty())
            sText = "&Show/hide panels";
        // The item with id -1 carries the submenu that is fetched below and filled with the
        // frame's bars.
        if (pPopup->ItemInsert(static_cast<UINT>(-1), -1, sText))
        {
            const int nIndex = pPopup->ItemGetCount() - 1;
            CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(nIndex);
            const bool bWasCompact = (item.m_nFlagsA & CExtPopupMenuWnd::MENUITEMDATA::A_COMPACT) != 0;
            item.m_nFlagsA |=
                CExtPopupMenuWnd::MENUITEMDATA::A_CHILD_COMBINE | CExtPopupMenuWnd::MENUITEMDATA::A_COMPACT;
            // The item was measured when inserted, so its size is out of date once the compact
            // flag is newly set.
            if (!bWasCompact)
                item.MeasureItem();
            // The submenu has its own event type, so a target can tell its notifications from
            // those of the whole Options menu.
            if (CExtPopupMenuWnd* pSub = pPopup->ItemGetSubMenu(nIndex))
                CExtControlBar::FillBarsMenu(pFrame, pSub, CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_OPTIONS_BARS,
                                             m_pBar, WM_NCLBUTTONDOWN, this);
        }
        if (ToolBars().IsToolBar(m_pBar) && ToolBars().IsToolBarCustomizable(m_pBar) &&
            ToolBars().FindSiteForWindow(hWndBar) != nullptr)
            CExtDockBar::AppendAddRemoveButtonsMenu(pPopup, m_pBar);
    }
    data.NotifyTarget(true);
    // Handlers of either notification may have emptied the menu or destroyed the bar.
    if (pPopup->ItemGetCount() == 0 || !::IsWindow(hWndBar))
    {
        delete pPopup;
        clickDone();
        return false;
    }
    CRect rcButton = m_rc;
    rcButton.OffsetRect(CaptionWindowOrigin(this));
    rcButton.InflateRect(1, 1);
    // With m_rc (100,4)-(114,18) and a window origin of (500,300), the button lies at
    // (600,304)-(614,318) on screen, grows to (599,303)-(615,319), and the menu is tracked at its
    // centre (607,311).
    const CPoint ptTrack((rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2);
    if (CExtControlBar::IsFocusChangeAllowed(m_pBar, pFrame->m_hWnd))
        pFrame->SetFocus();
    // The paint function is passed as an untyped pointer, so the compiler does not check its
    // signature: keep it in step with what the menu calls. The button goes along as its cookie.
    const bool bTracked =
        pPopup->TrackPopupMenu(kTrackOptions, ptTrack.x, ptTrack.y, &rcButton, this,
                               reinterpret_cast<void*>(&CExtBarNcAreaButton::OnTrackedMenuPaint), nullptr, true);
    clickDone();
    return bTracked;
}

// Paints the caption button into the menu window while the menu is open, at the place where it
// lies on the screen. Nothing is painted without a button, an excluded rectangle or a bar window.
void CALLBACK CExtBarNcAreaButton::OnTrackedMenuPaint(LPVOID pCookie, CDC& dc, const CWnd& refWndMenu,
                                                      const RECT& rcExclude, int)
{
    auto* pButton = static_cast<CExtBarNcAreaButton*>(pCookie);
    if (pButton == nullptr || ::IsRectEmpty(&rcExclude) || pButton->GetBar()->GetSafeHwnd() == nullptr)
        return;
    const CPoint ptBar = CaptionWindowOrigin(pButton);
    CRect rcMenuClient;
    refWndMenu.GetClientRect(&rcMenuClient);
    refWndMenu.ClientToScreen(&rcMenuClient);
    // Shifts the drawing from menu client to caption window coordinates. With the caption window
    // at (500,300) and the menu client at (590,300), the origin becomes (-90,0), and a button at x
    // = 100 is drawn at x = 10.
    const CPoint ptOld = dc.SetViewportOrg(ptBar.x - rcMenuClient.left, ptBar.y - rcMenuClient.top);
    // Set only around Draw, so that the button can tell this paint from one in its caption.
    pButton->m_bPaintingInMenu = true;
    pButton->Draw(dc);
    pButton->m_bPaintingInMenu = false;
    dc.SetViewportOrg(ptOld);
}
