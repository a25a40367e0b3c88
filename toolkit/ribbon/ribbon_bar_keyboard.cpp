// CExtRibbonBar: keyboard navigation across the ribbon's sections (file
// button, quick access buttons, tabs, right-side buttons, groups) and the
// key-tip mode with its two levels of tips.
#include "toolkit/ribbon/ribbon_bar.h"

#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

namespace {

// Accepts null, so the result of a failed lookup can be passed in directly. The arrow keys and the
// key tips share one condition for which buttons they reach.
bool IsNavigableButton(CExtBarButton* pButton)
{
    return pButton != nullptr && pButton->IsKeyTipTarget();
}

} // namespace

// All four conditions are needed. Layout and navigation both ask here, so the arrow keys follow
// the place where the buttons are really drawn.
bool CExtRibbonBar::IsQatbInCaption()
{
    return IsQatbAboveRibbon() && IsCaptionIntegrated() && GetCaptionHeight() > 0 &&
           g_PaintManager.GetPM()->IsRibbonCaptionIntegrationEnabled();
}

// Returns the index of the button to move to, nIndex to stay where it is, or -1 for a key that is
// not handled. The ribbon's own sections are settled first; the rest goes to the page, whose
// answer is then corrected.
int CExtRibbonBar::OnKeyNavigate(UINT nVirtKey, int nIndex)
{
    if (nVirtKey != VK_TAB && nVirtKey != VK_MENU && nVirtKey != VK_LEFT && nVirtKey != VK_RIGHT && nVirtKey != VK_UP &&
        nVirtKey != VK_DOWN)
        return -1;
    CExtBarButton* pCurrent = GetButton(nIndex);
    CExtBarButton* pFile = m_pFileButton;
    // Stays -1 if the file button cannot be reached; the fallbacks below then keep the current
    // button.
    const int nFileIndex = IsNavigableButton(pFile) ? IndexOfButton(pFile) : -1;
    // A tab chosen by the keyboard is executed, which selects its page. The
    // keyboard stays on the ribbon: what the new page's layout makes the
    // frame and its children do (a child's size message ends the tracking)
    // does not hand the next key to the window below.
    const auto chooseTab = [this](CExtBarButton* pTab) {
        if (pTab == nullptr)
            return -1;
        const bool bTracking = IsKeyboardTrackingMode();
        // The handle is copied because executing the tab may destroy the bar's window. In that
        // case the method leaves without touching the bar's members again.
        const HWND hWndBar = GetSafeHwnd();
        pTab->ExecuteCommand();
        if (hWndBar != nullptr && !::IsWindow(hWndBar))
            return -1;
        if (bTracking && !IsKeyboardTrackingMode())
            SetKeyboardTrackingMode(true);
        // Looked up after the command, since selecting a page may rearrange the buttons.
        return IndexOfButton(pTab);
    };
    const auto selectedTab = [this]() -> CExtBarButton* {
        CExtBarButton* pTab = GetButton(IndexOfTab(GetSelectedTabIndex()));
        return IsNavigableButton(pTab) ? pTab : nullptr;
    };
    const auto lastNavigable = [](const std::vector<CExtBarButton*>& arr) -> CExtBarButton* {
        for (auto it = arr.rbegin(); it != arr.rend(); ++it)
            if (IsNavigableButton(*it))
                return *it;
        return nullptr;
    };
    const auto firstNavigable = [](const std::vector<CExtBarButton*>& arr) -> CExtBarButton* {
        for (CExtBarButton* pButton : arr)
            if (IsNavigableButton(pButton))
                return pButton;
        return nullptr;
    };
    // The neighbour in a list, -1 left or +1 right, navigable only.
    const auto neighbour = [](const std::vector<CExtBarButton*>& arr, CExtBarButton* pFrom,
                              int nStep) -> CExtBarButton* {
        const auto it = std::find(arr.begin(), arr.end(), pFrom);
        if (it == arr.end())
            return nullptr;
        // Steps over buttons that cannot be reached and does not wrap. From index 1 going left it
        // tries 0 and then gives up; wrapping between sections is left to the caller.
        for (int i = static_cast<int>(it - arr.begin()) + nStep; i >= 0 && i < static_cast<int>(arr.size()); i += nStep)
            if (IsNavigableButton(arr[static_cast<size_t>(i)]))
                return arr[static_cast<size_t>(i)];
        return nullptr;
    };

    // Entry into the ribbon. A collapsed ribbon starts at the file button. Otherwise the selected
    // tab is taken without executing it, as its page is already chosen; only if it is not
    // reachable is the first reachable tab executed.
    if (pCurrent == nullptr || nVirtKey == VK_MENU)
    {
        if (!IsExpanded() && nFileIndex >= 0)
            return nFileIndex;
        if (CExtBarButton* pTab = selectedTab())
            return IndexOfButton(pTab);
        if (CExtBarButton* pTab = firstNavigable(m_arrTabButtons))
            return chooseTab(pTab);
        return CExtRibbonPage::OnKeyNavigate(nVirtKey, -1);
    }
    const bool bHorizontal = nVirtKey == VK_LEFT || nVirtKey == VK_RIGHT;
    if (bHorizontal && FindTabButton(pCurrent) >= 0)
    {
        CExtBarButton* pTarget = nullptr;
        if (nVirtKey == VK_LEFT)
        {
            pTarget = neighbour(m_arrTabButtons, pCurrent, -1);
            // Left of the first tab come the quick-access buttons, but only if they stand in the
            // tab row. In the caption or below the ribbon they are passed by, and the file button
            // is next.
            if (pTarget == nullptr && IsQatbAboveRibbon() && !IsQatbInCaption())
                pTarget = lastNavigable(m_arrQatbButtons);
            // Only a tab is executed on arrival. A quick-access button just receives the
            // selection, as executing it would run its command.
            if (pTarget != nullptr && FindTabButton(pTarget) >= 0)
                return chooseTab(pTarget);
        }
        else
        {
            pTarget = neighbour(m_arrTabButtons, pCurrent, +1);
            if (pTarget != nullptr)
                return chooseTab(pTarget);
            // Past the last tab the right-side buttons follow, and if there are none the file
            // button closes the circle.
            pTarget = firstNavigable(m_arrRightButtons);
        }
        if (pTarget != nullptr)
            return IndexOfButton(pTarget);
        return nFileIndex >= 0 ? nFileIndex : nIndex;
    }
    if (bHorizontal && FindRightButton(pCurrent) >= 0)
    {
        CExtBarButton* pTarget = neighbour(m_arrRightButtons, pCurrent, nVirtKey == VK_LEFT ? -1 : +1);
        if (pTarget != nullptr)
            return IndexOfButton(pTarget);
        // Going left out of the right-side buttons leads to the last tab and selects its page.
        // Going right out of them wraps round to the file button.
        if (nVirtKey == VK_LEFT)
            if (CExtBarButton* pTab = lastNavigable(m_arrTabButtons))
                return chooseTab(pTab);
        return nFileIndex >= 0 ? nFileIndex : nIndex;
    }
    // The other direction of the circle: left of the file button is its far end. That is the last
    // quick-access button if they are in the caption, otherwise the last right-side button or,
    // without one, the last tab.
    if (nVirtKey == VK_LEFT && pCurrent == pFile)
    {
        CExtBarButton* pTarget = nullptr;
        if (IsQatbInCaption())
            pTarget = lastNavigable(m_arrQatbButtons);
        else
        {
            pTarget = lastNavigable(m_arrRightButtons);
            if (pTarget == nullptr)
                if (CExtBarButton* pTab = lastNavigable(m_arrTabButtons))
                    return chooseTab(pTab);
        }
        return pTarget != nullptr ? IndexOfButton(pTarget) : nIndex;
    }
    // The counterpart of the step above: the chevron leads right to the file button while the
    // quick-access buttons are in the caption.
    if (nVirtKey == VK_RIGHT && pCurrent == GetQatbChevron() && IsQatbInCaption())
        return nFileIndex >= 0 ? nFileIndex : nIndex;

    // The tool bar's navigation, with the ribbon's sections on top of it.
    const int nTarget = CExtRibbonPage::OnKeyNavigate(nVirtKey, nIndex);
    CExtBarButton* pTarget = GetButton(nTarget);
    if (pTarget == nullptr)
        return nTarget;
    // A button that belongs to none of the ribbon's other sections is taken as part of a group's
    // content.
    const bool bFromGroup = FindTabButton(pCurrent) < 0 && FindRightButton(pCurrent) < 0 &&
                            FindQatbButton(pCurrent) < 0 && pCurrent != pFile;
    // An arrow key does not jump from a group to the right-side buttons; the selection stays. The
    // Tab key may go there.
    if (bFromGroup && FindRightButton(pTarget) >= 0 && nVirtKey != VK_TAB)
        return nIndex;
    // Leaving a group upwards ends on the selected tab, whichever tab the page found nearest, so
    // the move does not switch pages. Arrow moves that would land on the file button or on
    // quick-access buttons above the ribbon are led there too, while Tab may reach them from
    // outside a group.
    if ((bFromGroup && FindTabButton(pTarget) >= 0) || (IsQatbAboveRibbon() && FindQatbButton(pTarget) >= 0) ||
        pTarget == pFile)
    {
        if (bFromGroup || nVirtKey != VK_TAB)
        {
            CExtBarButton* pTab = selectedTab();
            return pTab != nullptr ? IndexOfButton(pTab) : nTarget;
        }
    }
    // Moves from a group have returned by now, so a tab reached here comes from another section
    // and is selected.
    if (FindTabButton(pTarget) >= 0)
        return chooseTab(pTarget);
    return nTarget;
}

bool CExtRibbonBar::CanNavigate(UINT nVirtKey, int nFrom, int nTo)
{
    // Left and Right from a button inside another button do not jump to the tabs. Other keys
    // follow the page's rule.
    CExtBarButton* pFrom = GetButton(nFrom);
    if ((nVirtKey == VK_LEFT || nVirtKey == VK_RIGHT) && pFrom != nullptr && pFrom->GetParentButton() != nullptr &&
        FindTabButton(GetButton(nTo)) >= 0)
        return false;
    return CExtRibbonPage::CanNavigate(nVirtKey, nFrom, nTo);
}

// Builds the order of the stops: file button, quick-access buttons above the ribbon, the selected
// tab, right-side buttons, remaining buttons, and last the quick-access buttons below the ribbon.
// The old content of the list is dropped.
bool CExtRibbonBar::CollectNavigableButtons(std::vector<CExtBarButton*>& arrButtons)
{
    arrButtons.clear();
    const auto add = [&arrButtons](CExtBarButton* pButton) {
        // A button held in more than one list keeps its first position. The filter on m_arrButtons
        // below does not sort out the file button, so this check does it.
        if (IsNavigableButton(pButton) && std::find(arrButtons.begin(), arrButtons.end(), pButton) == arrButtons.end())
            arrButtons.push_back(pButton);
    };
    add(m_pFileButton);
    if (IsQatbAboveRibbon())
        for (CExtBarButton* pButton : m_arrQatbButtons)
            add(pButton);
    // Only the selected tab is a stop, so walking through the list does not switch pages.
    add(GetButton(IndexOfTab(GetSelectedTabIndex())));
    for (CExtBarButton* pButton : m_arrRightButtons)
        add(pButton);
    for (CExtBarButton* pButton : m_arrButtons)
        if (FindTabButton(pButton) < 0 && FindRightButton(pButton) < 0 && FindQatbButton(pButton) < 0)
            add(pButton);
    if (!IsQatbAboveRibbon())
        for (CExtBarButton* pButton : m_arrQatbButtons)
            add(pButton);
    return true;
}

// Small is a button with a tool group anywhere above it, or a ribbon button of size 0 or 1. Null
// and buttons that are not ribbon buttons are not small.
bool CExtRibbonBar::IsSmallNavigationTarget(CExtBarButton* pButton) const
{
    if (pButton == nullptr)
        return false;
    for (CObject* pParent = pButton->GetParentButton(); pParent != nullptr;
         pParent = static_cast<CExtBarButton*>(pParent)->GetParentButton())
        if (pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonToolGroup)))
            return true;
    auto* pRibbonButton = dynamic_cast<CExtRibbonButton*>(pButton);
    return pRibbonButton != nullptr && pRibbonButton->GetRibbonSize() < 2;
}

// ---- key tips ------------------------------------------------------------------------

void CExtRibbonBar::SetNextKeyTipsTop(bool bTop)
{
    // Only this one bit changes, because the byte also holds the caption's paint flag.
    if (bTop)
        m_nCaptionPaintFlags |= CAPTION_TOP_KEY_TIPS;
    else
        m_nCaptionPaintFlags &= static_cast<BYTE>(~CAPTION_TOP_KEY_TIPS);
}

// Shows the level chosen by SetNextKeyTipsTop. The passed position batch is not used; the overload
// with two levels opens its own.
void CExtRibbonBar::ShowKeyTips(HDWP* /*phDefer*/)
{
    if (GetSafeHwnd() == nullptr || (m_nBarFlags & BAR_FLAG_KEY_TIPS_SUPPORTED) == 0)
        return;
    // Refused while the application is being deactivated, or outside the
    // active window's family.
    MSG msg;
    // The message is only looked at and stays in the queue. A wParam of 0 means that the
    // application is losing its activation.
    if (::PeekMessageA(&msg, nullptr, WM_ACTIVATEAPP, WM_ACTIVATEAPP, PM_NOREMOVE) && msg.wParam == 0)
        return;
    const HWND hWndActive = ::GetActiveWindow();
    const HWND hWndTop = ::GetAncestor(GetSafeHwnd(), GA_ROOT);
    // The active window must be the bar's top-level window, be owned by it, or share its root
    // owner, so an owned dialog or popup does not prevent the tips.
    if (hWndActive == nullptr || (hWndActive != hWndTop && ::GetWindow(hWndActive, GW_OWNER) != hWndTop &&
                                  ::GetAncestor(hWndActive, GA_ROOTOWNER) != ::GetAncestor(hWndTop, GA_ROOTOWNER)))
        return;
    // Assigned anew before the tips appear, so they match the current quick-access buttons.
    AssignQatbKeyTips();
    const bool bTop = IsNextKeyTipsTop();
    ShowKeyTips(bTop, !bTop);
}

// Hides both levels and sets the next start back to the top level.
void CExtRibbonBar::HideKeyTips()
{
    ShowKeyTips(false, false);
    CExtRibbonPage::HideKeyTips();
    SetNextKeyTipsTop(true);
}

// Shows one level and hides the other in a single pass, since each button is told either to show
// or to hide. With both arguments false all tips go and the mode ends.
void CExtRibbonBar::ShowKeyTips(bool bTop, bool bGroups)
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (bTop || bGroups)
    {
        SetKeyTipMode(true);
        // Characters typed for the previous level must not count towards a tip of the new one.
        m_keyTipHolder.RemoveAllChars();
        PumpPaintMessages();
    }
    // The 64 is only the starting size of the batch. Its handle is passed by address because
    // deferring a window can return a different one.
    HDWP hDefer = ::BeginDeferWindowPos(64);
    if (m_pFileButton != nullptr)
        m_pFileButton->ShowKeyTip(bTop, &hDefer);
    for (CExtBarButton* pButton : m_arrQatbButtons)
        pButton->ShowKeyTip(bTop, &hDefer);
    for (CExtBarButton* pButton : m_arrRightButtons)
        pButton->ShowKeyTip(bTop, &hDefer);
    for (CExtBarButton* pButton : m_arrTabButtons)
        pButton->ShowKeyTip(bTop, &hDefer);
    for (CExtRibbonButtonGroup* pGroup : m_arrGroupButtons)
    {
        if (bGroups)
            pGroup->ShowKeyTipDeep(true, &hDefer);
        else
        {
            // The group's own tip and those of its children are hidden separately.
            pGroup->HideKeyTip();
            for (int i = 0; i < pGroup->ChildCount(); ++i)
                pGroup->ChildGet(i)->ShowKeyTipDeep(false, &hDefer);
        }
    }
    if (!bTop && !bGroups)
    {
        // The mode ends only after every button has been told to hide its tip.
        SetKeyTipMode(false);
        m_keyTipHolder.RemoveAllChars();
    }
    // The handle is null if the batch could not be created or was lost on the way, and must then
    // not be ended.
    if (hDefer != nullptr)
        ::EndDeferWindowPos(hDefer);
    PumpPaintMessages();
    if (bTop || bGroups)
        CExtPopupMenuTipWnd::ReapplyLayeredAlphaToAll();
}
