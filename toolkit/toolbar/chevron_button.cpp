// CExtBarContentExpandButton: the chevron at the far end of a tool bar. The
// layout engine lists the buttons it could not show in it; a press opens the
// chevron menu with those buttons and, when the bar asks for them, the
// frame's bars ("Show or Hide Panels") and the add-or-remove-buttons entries.
// The frame hears of the menu as it is built (bar-menu events 12 to 14).
#include "toolkit/toolbar/tool_control_bar.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_ids.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/toolbar_ids.h"

#include <cstdlib>
#include <cstring>

// Builds, opens and paints the button that stands in for the tool-bar buttons that do not fit. A
// press goes through HandleClick to OnTrackPopup, which creates the popup, sets its track flags,
// has FillChevronMenu add the items and then starts tracking. The open menu is recorded in static
// members of CExtToolControlBar, which a second press reads to close it. Notification targets and
// window activation run in the middle of this, so the bar's window handle is saved early and
// tested with IsWindow before the bar is used again.
IMPLEMENT_DYNCREATE(CExtBarContentExpandButton, CExtBarButton)

namespace {

// Track flags of the chevron menu beyond its own: owner-drawn items, and on
// a ribbon page also the ribbon look and all items shown.
constexpr DWORD kChevronMenuFlags = TPMX_OWNERDRAW_FIXED;
constexpr DWORD kChevronMenuFlagsOnRibbon = TPMX_RIBBON_MODE | TPMX_OWNERDRAW_FIXED | TPMX_NO_HIDE_RARELY;

} // namespace

CExtBarContentExpandButton::CExtBarContentExpandButton(CExtToolControlBar* pBar) : CExtBarButton(pBar, 0, 0)
{
    SetCmdID(UINT(-66), false, false);
    EnableAnimation(false);
}

// True even with no hidden buttons; OnTrackPopup decides whether there is anything to open.
bool CExtBarContentExpandButton::HasMenu(bool /*bForCustomize*/) const
{
    return true;
}

// The chevron is 11 pixels long along the bar and takes the bar's minimum size across it: a
// horizontal bar with nMinCy 22 gives 11 x 22, a vertical one with nMinCx 22 gives 22 x 11. A
// theme that returns true from MeasureContentExpandButton replaces both values.
CSize CExtBarContentExpandButton::MeasureButton(CDC& /*dc*/, int nMinCx, int nMinCy, bool bHorizontal)
{
    CSize size = bHorizontal ? CSize(11, nMinCy) : CSize(nMinCx, 11);
    SIZE sizeTheme = {0, 0};
    if (g_PaintManager.CurrentPaintManager()->MeasureContentExpandButton(sizeTheme, size, bHorizontal, 0, this))
        size = sizeTheme;
    SetSize(size);
    return size;
}

// Adds nothing and reports false, so the chevron does not become an item of a popup menu itself.
bool CExtBarContentExpandButton::PutToPopupMenu(CExtPopupMenuWnd* /*pPopup*/)
{
    return false;
}

// The chevron carries no command node: this returns null and the two setters below ignore what
// they are given.
CExtCustomizeCmdTreeNode* CExtBarContentExpandButton::GetCmdNode(bool /*bInitial*/) const
{
    return nullptr;
}

void CExtBarContentExpandButton::SetBasicCmdNode(CExtCustomizeCmdTreeNode* /*pNode*/) {}

void CExtBarContentExpandButton::SetCmdNode(CExtCustomizeCmdTreeNode* /*pNode*/) {}

void CExtBarContentExpandButton::OnHover(CPoint point, bool bEnter, bool* pbHandled)
{
    // Set before the customize-mode return, so that the caller's flag has a defined value on that
    // path too.
    if (pbHandled != nullptr)
        *pbHandled = false;
    if (m_pBar != nullptr && m_pBar->IsCustomizeMode())
        return;
    CExtBarButton::OnHover(point, bEnter, pbHandled);
}

void CExtBarContentExpandButton::HandleClick(CPoint point, bool bDown)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    // The veto is asked first, for presses and releases alike; after that only a press outside
    // customize mode goes on.
    if (m_pBar->OnButtonClickVeto(this, point, bDown) || m_pBar->IsCustomizeMode() || !bDown)
        return;
    // A mouse press ends keyboard mode. OnTrackPopup reads this flag and would otherwise add
    // TPMX_NO_HIDE_RARELY.
    CExtToolControlBar::g_bMenuTrackingByKeyboard = false;
    if (CExtToolControlBar::g_pTrackedMenuButton == this)
    {
        // The press on the chevron of the open chevron menu closes it.
        CExtPopupMenuWnd::CancelMenuTracking();
        CExtToolControlBar::g_pTrackedMenuButton = nullptr;
        return;
    }
    OnTrackPopup(point, false, false);
}

// Fills the popup in a fixed order: hidden buttons, the panels submenu, then the add-or-remove
// entries. The target is notified with false before filling and with true afterwards. When the
// first call returns true, the standard items are skipped, but the second notification is still
// sent as long as the bar's window exists.
void CExtBarContentExpandButton::FillChevronMenu(CExtPopupMenuWnd* pPopup)
{
    CExtToolControlBar* pBar = m_pBar;
    const HWND hWndBar = pBar->GetSafeHwnd();
    const bool bExtras = (pBar->GetBarFlags() & CExtToolControlBar::BAR_FLAG_CHEVRON_MENU_EXTRAS) != 0;
    CExtControlBar::POPUP_MENU_EVENT_DATA data(CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_CHEVRON, pPopup, pBar,
                                               CPoint(-1, -1), WM_NCLBUTTONDOWN, this);
    if (!data.NotifyTarget(false) && ::IsWindow(hWndBar))
    {
        // The hidden buttons in bar order; a separator never leads.
        const std::vector<CExtBarButton*> arrHidden = m_arrHiddenButtons;
        // Works on a copy of the list, so a change to m_arrHiddenButtons during the calls cannot
        // upset the loop. Hidden buttons separator, A, separator, B give the items A, separator,
        // B.
        for (size_t i = 0; i < arrHidden.size(); ++i)
        {
            if (i == 0 && arrHidden[i]->IsSeparator())
                continue;
            arrHidden[i]->PutToPopupMenu(pPopup);
        }
        if ((pPopup->TrackFlagsGet() & TPMX_ROW_LAYOUT) != 0)
        {
            // Rows of buttons: no separators, rows broken by width.
            pPopup->ItemRemoveSeparators();
            pPopup->CalcRowBreaks(true, 0, -1);
        }
        CFrameWnd* pFrame = pBar->GetDockingFrame();
        if (!pBar->m_bFixedMode && bExtras)
        {
            // The separator is added only below existing items, so a menu without hidden buttons
            // does not start with one.
            if (pPopup->ItemGetCount() > 0)
                pPopup->ItemInsert(ID_SEPARATOR);
            if (pFrame != nullptr)
            {
                CExtControlBar::POPUP_MENU_EVENT_DATA dataBars(
                    CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_CHEVRON_BEFORE_BARS, pPopup, pBar, CPoint(-1, -1),
                    WM_NCLBUTTONDOWN, this);
                if (!dataBars.NotifyTarget(false) && ::IsWindow(hWndBar))
                {
                    CString sText;
                    if (!g_ResourceManager->LoadString(sText, IDS_EXT_SHOW_HIDE_PANELS) || sText.IsEmpty())
                        sText = "&Show/hide panels";
                    if (pPopup->ItemInsert(UINT(-1), -1, sText))
                    {
                        // The entry was added at the end, so its index is the item count less one.
                        const int nIndex = pPopup->ItemGetCount() - 1;
                        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(nIndex);
                        const bool bWasCompact = (item.m_nFlagsA & CExtPopupMenuWnd::MENUITEMDATA::A_COMPACT) != 0;
                        item.m_nFlagsA |=
                            CExtPopupMenuWnd::MENUITEMDATA::A_CHILD_COMBINE | CExtPopupMenuWnd::MENUITEMDATA::A_COMPACT;
                        // The compact flag affects the item's measured size, so the item is
                        // measured again if the flag was not set before.
                        if (!bWasCompact)
                            item.MeasureItem();
                        CExtPopupMenuWnd* pSub = pPopup->ItemGetSubMenu(nIndex);
                        // The entry is taken out again when it has no submenu or FillBarsMenu
                        // returns false.
                        if (pSub == nullptr ||
                            !CExtControlBar::FillBarsMenu(pFrame, pSub,
                                                          CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_CHEVRON_BARS,
                                                          pBar, WM_NCLBUTTONDOWN, this))
                            pPopup->ItemRemove(nIndex);
                    }
                }
                // Sent even when the target handled the first call and no panels entry was added.
                if (::IsWindow(hWndBar))
                    dataBars.NotifyTarget(true);
            }
        }
        if (::IsWindow(hWndBar) && (pBar->GetCustomizeFlags() & 0x02) != 0 && pBar->GetCustomizeSite() != nullptr)
            CExtDockBar::AppendAddRemoveButtonsMenu(pPopup, pBar);
    }
    if (::IsWindow(hWndBar))
        data.NotifyTarget(true);
}

// Opens the chevron menu. Every path returns UINT(-1), so the result does not tell the caller
// whether a menu opened.
UINT CExtBarContentExpandButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr || m_pBar->IsCustomizeMode() || IsDisabled())
        return UINT(-1);
    CExtToolControlBar* pBar = m_pBar;
    const int nIndex = pBar->IndexOfButton(this);
    if (CExtToolControlBar::g_bMenuTracking && pBar->GetTrackingButtonIndex() == nIndex)
        return UINT(-1);
    // Without hidden buttons the menu is worth opening only if the bar asks for the extra entries.
    // PaintButton uses the same condition to draw the chevron disabled.
    if ((pBar->GetBarFlags() & CExtToolControlBar::BAR_FLAG_CHEVRON_MENU_EXTRAS) == 0 && m_arrHiddenButtons.empty())
        return UINT(-1);
    const HWND hWndBar = pBar->GetSafeHwnd();
    // The tracking flag is saved and put back around the cancel, so that ending the other bars'
    // tracking leaves its value unchanged.
    const bool bWasTracking = CExtToolControlBar::g_bMenuTracking;
    CExtToolControlBar::CancelAllBarsTracking();
    CExtToolControlBar::g_bMenuTracking = bWasTracking;
    if (pBar->IsFloating())
    {
        if (CFrameWnd* pMiniFrame = pBar->GetParentFrame())
        {
            // Activating the floating frame runs window message handlers, hence the check below
            // that the bar still exists.
            pMiniFrame->SetActiveWindow();
            pMiniFrame->BringWindowToTop();
        }
        if (!::IsWindow(hWndBar))
            return UINT(-1);
    }

    DWORD dwFlags = GetTrackPopupFlags() | (IsOnRibbonPage() ? kChevronMenuFlagsOnRibbon : kChevronMenuFlags);
    CExtPopupMenuWnd* pPopup = CreatePopupMenu();
    if (pPopup == nullptr)
        return UINT(-1);
    CWnd* pCmdTarget = GetCmdTargetWnd();
    pPopup->InitPopupMenu(pCmdTarget != nullptr ? pCmdTarget->GetSafeHwnd() : hWndBar);
    // The flags must be set before filling, because FillChevronMenu reads TPMX_ROW_LAYOUT from the
    // popup. The flags added further down are only passed to TrackPopupMenu.
    pPopup->TrackFlagsSet(dwFlags);
    FillChevronMenu(pPopup);
    if (!::IsWindow(hWndBar) || pPopup->ItemGetCount() == 0)
    {
        // The popup has not been handed to TrackPopupMenu yet, so it is deleted here.
        delete pPopup;
        return UINT(-1);
    }

    if (bSelectAny)
        dwFlags |= TPMX_SELECT_ANY;
    if (CExtToolControlBar::g_bMenuTrackingByKeyboard)
        dwFlags |= TPMX_NO_HIDE_RARELY;
    if (bNoAnimation)
        dwFlags |= TPMX_FORCE_NO_ANIMATION;
    // A copy is converted to screen coordinates for the popup; m_rc stays in the bar's client
    // coordinates.
    CRect rcButton = m_rc;
    pBar->ClientToScreen(&rcButton);
    pBar->ClientToScreen(&point);
    pBar->SetTrackingButton(nIndex);
    pPopup->SetOwnerBarHwnd(hWndBar);
    CExtToolControlBar::g_pTrackedMenuButton = this;
    if (!pPopup->TrackPopupMenu(dwFlags, point.x, point.y, &rcButton))
    {
        CExtToolControlBar::g_pTrackedMenuButton = nullptr;
        if (::IsWindow(hWndBar))
            CExtToolControlBar::CancelAllBarsTracking();
        return UINT(-1);
    }
    // This test must come before any further use of pBar or of the button's members, since the bar
    // may have gone while the menu was opening.
    if (!::IsWindow(hWndBar))
        return UINT(-1);
    // Opening this menu closed the one it replaces, and that close ended
    // every bar's tracking: the chevron is the tracked button again. The
    // site's commands (reset, add or remove) work on this bar meanwhile.
    if (CExtCustomizeSite* pSite = pBar->GetCustomizeSite())
        pSite->SetActiveBar(pBar);
    CExtToolControlBar::g_bMenuTracking = true;
    CExtToolControlBar::g_pTrackedMenuButton = this;
    pBar->SetTrackedPopup(pPopup);
    pBar->SetTrackingButton(nIndex);
    return UINT(-1);
}

// Fills the tool info with the button's rectangle in bar client coordinates and returns TOOL_ID,
// or -1 when there is no structure or no bar.
INT_PTR CExtBarContentExpandButton::GetToolTipInfo(CPoint /*point*/, TOOLINFO* pTI)
{
    if (pTI == nullptr || m_pBar == nullptr)
        return -1;
    CString sText;
    if (!g_ResourceManager->LoadString(sText, IDS_EXT_TOOLBAR_OPTIONS) || sText.IsEmpty())
        sText = "Where are buttons?";
    pTI->rect = m_rc;
    pTI->uId = TOOL_ID;
    pTI->hwnd = m_pBar->GetSafeHwnd();
    // One byte more than the length, for the terminating zero. The text is copied to a malloc
    // block because sText ends with this method; the block is not kept here, so releasing it with
    // free falls to the receiver. If the allocation fails, the text callback value is used
    // instead.
    const size_t nBytes = static_cast<size_t>(sText.GetLength()) + 1;
    LPSTR lpszText = static_cast<LPSTR>(::malloc(nBytes));
    if (lpszText != nullptr)
        ::memcpy(lpszText, static_cast<LPCTSTR>(sText), nBytes);
    pTI->lpszText = lpszText != nullptr ? lpszText : LPSTR_TEXTCALLBACKA;
    return TOOL_ID;
}

DWORD CExtBarContentExpandButton::GetTrackPopupFlags() const
{
    // The combine and row-layout bits of the base class are cleared first, so that only the bar's
    // and the theme's answers below decide them.
    DWORD dwFlags = CExtBarButton::GetTrackPopupFlags() & ~DWORD(TPMX_COMBINE_MASK | TPMX_ROW_LAYOUT);
    if (m_pBar != nullptr && m_pBar->QueryChevronMenuStyle())
        dwFlags |= TPMX_ROW_LAYOUT;
    if (g_PaintManager.CurrentPaintManager()->QueryContentExpandPopupFlag())
        dwFlags |= TPMX_COMBINE_DEFAULT;
    return dwFlags;
}

void CExtBarContentExpandButton::PaintButton(CDC& dc, bool bPaintParents, bool bPaintChildren, bool /*bChildFlag*/)
{
    if (!IsVisibleForPaint(dc))
        return;
    // The parent is painted without its children, which keeps it from painting this button in
    // turn.
    if (bPaintParents && m_pParentButton != nullptr)
        m_pParentButton->PaintButton(dc, true, false, true);
    if (m_rc.IsRectEmpty())
        return;
    const bool bNoHidden = m_arrHiddenButtons.empty();
    const bool bCustomize = m_pBar != nullptr && m_pBar->IsCustomizeMode();
    // In customize mode a disabled chevron is still drawn enabled, unless the test below finds
    // nothing to show.
    bool bEnabled = !IsDisabled() || bCustomize;
    const bool bExtras =
        m_pBar != nullptr && (m_pBar->GetBarFlags() & CExtToolControlBar::BAR_FLAG_CHEVRON_MENU_EXTRAS) != 0;
    // Nothing to show: the chevron looks disabled.
    if (bNoHidden && !bExtras)
        bEnabled = false;
    // Both states depend on bEnabled: with no hidden buttons and no extras the chevron is drawn
    // neither pushed nor hovered. Hover is also left out while a menu is being tracked.
    const bool bPushed = IsCheckedOrTracked() && bEnabled && !bCustomize;
    const bool bHover = bEnabled && !bCustomize && IsHover() && !CExtToolControlBar::g_bMenuTracking &&
                        !CExtPopupMenuWnd::IsAnyMenuTracking();
    g_PaintManager.CurrentPaintManager()->PaintToolBarChevron(dc, m_rc, IsHorizontalText(), bNoHidden, bEnabled,
                                                              bPushed, bHover, this, 0, false);
    if (bPaintChildren)
    {
        for (int i = 0; i < ChildCount(); ++i)
            ChildGet(i)->PaintButton(dc, false, true, true);
    }
}
