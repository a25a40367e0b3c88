/*
 * Owns a tool bar's buttons in one array and drives their painting, hover, clicks, menus, tips and
 * command updates. WindowProc turns mouse messages into button indexes and passes them to the
 * press, release and hover routines. Buttons are filled in from a resource, an id list or a
 * command tree, with an optional chevron kept last. Pressed, hover and tracking positions are
 * plain indexes, so removing a button resets them to -1. The menu tracking state is static and
 * shared between bars. ToolBarRowBackground, at the end, lets a window hosted on a bar paint the
 * bar's rows behind itself.
 */
#include "toolkit/toolbar/tool_control_bar.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/frame/frame_messages.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/toolbar_messages.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

IMPLEMENT_DYNCREATE(CExtToolControlBar, CExtControlBar)

UINT CExtToolControlBar::g_nMsgTrackButtonMenu = ::RegisterWindowMessageA(ext_msg_name::kToolBarTrackButtonMenu);
UINT CExtToolControlBar::g_nMsgContinueTrackMenu =
    ::RegisterWindowMessageA(ext_msg_name::kToolControlBarContinueTrackMenu);
// Static, so a menu opened from one bar is seen as tracking by the others; CancelAllBarsTracking
// clears it for all of them together.
bool CExtToolControlBar::g_bMenuTracking = false;
bool CExtToolControlBar::g_bMenuTrackingByKeyboard = false;
// A plain pointer to a button that some bar owns. Code that deletes a button clears it first, so
// that it does not dangle.
CExtBarButton* CExtToolControlBar::g_pTrackedMenuButton = nullptr;
bool CExtToolControlBar::g_bLargeIcons = false;
bool CExtToolControlBar::g_bShowScreenTips = true;
bool CExtToolControlBar::g_bShowShortcutInTips = false;
bool CExtToolControlBar::g_bToggleDockingOnEmptyDblClick = false;

namespace {
constexpr UINT_PTR kHoverTimerId = 9950;
constexpr UINT kHoverTimerPeriod = 100;
// Must match the id that the add-or-remove list's handler uses to start the timer; WindowProc
// answers it.
constexpr UINT_PTR kDelayedFrameLayoutTimerId = 1092;
// A coordinate outside the buttons. It is positive on purpose, because ResolvePoint replaces
// negative coordinates with the cursor position.
constexpr int kNoPoint = 0x7FFF;

// Asked afresh on each call instead of being stored, so a changed paint manager is picked up by
// the next call.
CExtPaintManager* BarPaintManager()
{
    return g_PaintManager.CurrentPaintManager();
}
} // namespace

// ---- command UI -------------------------------------------------------------

void CExtToolControlBar::CExtToolControlBarCmdUI::Enable(BOOL bOn)
{
    // Set before the early return below: MFC's CCmdUI::DoUpdate reads this flag to see whether a
    // handler has decided the state, and disables the item itself otherwise.
    m_bEnableChanged = TRUE;
    auto* pBar = static_cast<CExtToolControlBar*>(m_pOther);
    const int nIndex = static_cast<int>(m_nIndex);
    // The chevron has no command of its own to follow, so its style is left alone.
    if (pBar == nullptr || pBar->IsChevronAt(nIndex))
        return;
    DWORD dwStyle = pBar->GetButtonStyle(nIndex);
    if (bOn)
        dwStyle &= ~DWORD(CExtBarButton::STYLE_DISABLED);
    else
        dwStyle |= CExtBarButton::STYLE_DISABLED;
    pBar->SetButtonStyle(nIndex, dwStyle);
}

// Maps 0 to unchecked, 1 to checked and 2 to indeterminate. Both state bits are cleared first, so
// they can't remain set together.
void CExtToolControlBar::CExtToolControlBarCmdUI::SetCheck(int nCheck)
{
    auto* pBar = static_cast<CExtToolControlBar*>(m_pOther);
    const int nIndex = static_cast<int>(m_nIndex);
    if (pBar == nullptr || pBar->IsChevronAt(nIndex))
        return;
    DWORD dwStyle =
        pBar->GetButtonStyle(nIndex) & ~DWORD(CExtBarButton::STYLE_CHECKED | CExtBarButton::STYLE_INDETERMINATE);
    // Set for an unchecked state as well: OnButtonRelease toggles the check of buttons that carry
    // this style.
    dwStyle |= CExtBarButton::STYLE_CHECK_BOX;
    if (nCheck == 1)
        dwStyle |= CExtBarButton::STYLE_CHECKED;
    else if (nCheck == 2)
        dwStyle |= CExtBarButton::STYLE_INDETERMINATE;
    pBar->SetButtonStyle(nIndex, dwStyle);
}

// A radio state has no look of its own here and is shown as an ordinary check.
void CExtToolControlBar::CExtToolControlBarCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

// Text set by an update handler is dropped; the button keeps its own.
void CExtToolControlBar::CExtToolControlBarCmdUI::SetText(LPCTSTR /*lpszText*/) {}

// ---- construction -------------------------------------------------------------

CExtToolControlBar::CExtToolControlBar()
    : m_pChevron(nullptr), m_nBarFlags(BAR_FLAG_CHEVRON_MENU_EXTRAS), m_nInputFlags(0), m_ptLastMouse(-32767, -32767),
      m_nSizingFlags(g_bToggleDockingOnEmptyDblClick ? 0x04 : 0), m_nTrackingIndex(-1), m_nPressedIndex(-1),
      m_nHoverIndex(-1), m_nCustomizeFlags(0x02), m_pTrackedPopup(nullptr), m_nScreenTipToolId(0),
      m_pScreenTipOfTool(nullptr)
{
    m_cxLeftBorder = 1;
    m_cxRightBorder = 1;
    m_cyTopBorder = 0;
    m_cyBottomBorder = 0;
    m_nCaptionExtentHorz = 10;
    m_nCaptionExtentVert = 8;
    m_bFixedSize = true;
    m_bCaptionAlwaysOnTop = false;
    m_bRepositionClient = false;
    m_bCustomizable = true;
}

// The bar owns its buttons, so they are deleted with it.
CExtToolControlBar::~CExtToolControlBar()
{
    RemoveAllButtons();
}

// ---- buttons ------------------------------------------------------------------

int CExtToolControlBar::GetDropDownWidth(const CExtBarButton* pButton, bool bHorizontal)
{
    return BarPaintManager()->GetDropDownButtonExtent(const_cast<CExtBarButton*>(pButton), bHorizontal);
}

// Empties the bar and deletes its buttons, the chevron included. Whatever refers to a button
// (animations, menu tracking, the chevron's list, the screen tip, the indexes) is released around
// the deletion.
void CExtToolControlBar::RemoveAllButtons()
{
    // Animations are stopped while their clients still exist.
    StopButtonAnimations();
    // An open menu belongs to a button about to be deleted, so tracking ends before the buttons
    // go.
    if (m_nTrackingIndex >= 0)
    {
        CancelAllBarsTracking();
        CExtPopupMenuWnd::CancelMenuTracking();
    }
    // The list names buttons that the bar deletes below.
    if (m_pChevron != nullptr)
        m_pChevron->m_arrHiddenButtons.clear();
    // A nested button's children may be buttons of the bar as well: the
    // bar deletes those, so their parents let go of them first.
    const std::unordered_set<const CExtBarButton*> setInBar(m_arrButtons.begin(), m_arrButtons.end());
    for (CExtBarButton* pButton : m_arrButtons)
    {
        // Runs backwards, so that removing a child does not shift those still to be looked at.
        for (int i = pButton->ChildCount() - 1; i >= 0; --i)
        {
            if (setInBar.count(pButton->ChildGet(i)) != 0)
                pButton->ChildRemove(i, 1, false);
        }
    }
    for (CExtBarButton* pButton : m_arrButtons)
    {
        if (g_pTrackedMenuButton == pButton)
            g_pTrackedMenuButton = nullptr;
        pButton->SetAnimationSite(nullptr);
        delete pButton;
    }
    m_arrButtons.clear();
    // The chevron was an entry of the array and has been deleted with the others.
    m_pChevron = nullptr;
    SetScreenTipTool(0, nullptr);
    m_nTrackingIndex = m_nPressedIndex = m_nHoverIndex = -1;
}

int CExtToolControlBar::GetButtonsCount() const
{
    return static_cast<int>(m_arrButtons.size());
}

void CExtToolControlBar::RedrawBar()
{
    if (GetSafeHwnd() == nullptr)
        return;
    Invalidate();
    UpdateWindow();
}

// Needs a window, because the command profile is found through it. The import runs before the
// present buttons are touched, so a failed import leaves the bar as it was.
bool CExtToolControlBar::LoadToolBar(UINT nResourceID, COLORREF clrKey)
{
    LPCTSTR lpszProfile = GetSafeHwnd() != nullptr ? g_CmdManager->FindProfileForWindow(GetSafeHwnd()) : nullptr;
    if (lpszProfile == nullptr)
        return false;
    UINT* pIds = nullptr;
    int nCount = 0;
    if (!g_CmdManager->ImportToolbarResourceById(lpszProfile, nResourceID, &pIds, &nCount, false, true, clrKey))
        return false;
    const bool bResult = SetButtonsFromIds(pIds, nCount);
    // The import allocates the id array and leaves it to the caller; SetButtonsFromIds has only
    // read it.
    delete[] pIds;
    return bResult;
}

// Checks the upper bound before creating anything; a negative index passes and means "append", as
// in InsertButton.
bool CExtToolControlBar::InsertButtonById(int nIndex, UINT nCmdID, bool bRelayout)
{
    if (nIndex > GetButtonsCount())
        return false;
    CExtBarButton* pButton = CreateButton(nCmdID, 0);
    if (pButton == nullptr)
        return false;
    if (!InsertButton(nIndex, pButton, bRelayout))
    {
        // A refused button did not become the bar's, so it is deleted here.
        delete pButton;
        return false;
    }
    return true;
}

// On success the bar owns the button; on false it stays with the caller. A button already in the
// bar is refused, since a second entry would be deleted twice.
bool CExtToolControlBar::InsertButton(int nIndex, CExtBarButton* pButton, bool bRelayout)
{
    const int nCount = GetButtonsCount();
    if (pButton == nullptr || IndexOfButton(pButton) >= 0)
        return false;
    if (nIndex < 0)
        nIndex = nCount;
    if (nIndex > nCount)
        return false;
    // Keeps the chevron last. With 5 entries and the chevron at 4, an append asks for 5 and is
    // moved to 4, which pushes the chevron to 5.
    if (nIndex == nCount && nCount > 0 && IsChevronAt(nCount - 1))
        --nIndex;
    m_arrButtons.insert(m_arrButtons.begin() + nIndex, pButton);
    pButton->SetBar(this);
    if (bRelayout)
        OnSystemSettingsChanged();
    return true;
}

// Removes and deletes one button, along with those of its children that are buttons of the bar
// too. The chevron can't be removed this way.
bool CExtToolControlBar::RemoveButton(int nIndex, bool bRelayout)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || IsChevronAt(nIndex))
        return false;
    // Taken out of the array before the children are handled, so the child indexes looked up below
    // already fit the shortened array.
    m_arrButtons.erase(m_arrButtons.begin() + nIndex);
    // Children that are buttons of the bar too go with their parent; the
    // parent lets go of each before it is deleted, so that its destructor
    // deletes only the children the bar does not hold.
    for (int i = pButton->ChildCount() - 1; i >= 0; --i)
    {
        // Looked up anew for each child, because the removal of the previous one may have shifted
        // the positions.
        const int nChildIndex = IndexOfButton(pButton->ChildGet(i));
        if (nChildIndex < 0)
            continue;
        pButton->ChildRemove(i, 1, false);
        // Relayout is put off to the outermost call, which does it once after the whole group is
        // gone.
        RemoveButton(nChildIndex, false);
    }
    if (g_pTrackedMenuButton == pButton)
        g_pTrackedMenuButton = nullptr;
    pButton->SetAnimationSite(nullptr);
    delete pButton;
    // Positions behind the removed button have shifted, so the stored indexes could name the wrong
    // button.
    m_nPressedIndex = m_nHoverIndex = m_nTrackingIndex = -1;
    SetScreenTipTool(0, nullptr);
    if (bRelayout)
        OnSystemSettingsChanged();
    return true;
}

bool CExtToolControlBar::CanCustomizeButton(const CExtBarButton* /*pButton*/) const
{
    return true;
}

// Replaces the buttons. The old ones go before the arguments are checked, so a call with bad
// arguments leaves an empty bar and returns false.
bool CExtToolControlBar::SetButtonsFromIds(const UINT* pIds, int nCount)
{
    RemoveAllButtons();
    if (nCount < 0 || (nCount > 0 && pIds == nullptr))
        return false;
    if (pIds == nullptr || nCount == 0)
        return true; // an empty bar has no chevron either
    // In right-to-left order the ids are taken from the end: 10, 20, 30 become buttons 30, 20, 10.
    // The chevron is added afterwards and stays last either way.
    const bool bReverse = IsRightToLeftOrder();
    for (int i = 0; i < nCount; ++i)
    {
        const UINT nCmdID = pIds[bReverse ? nCount - 1 - i : i];
        CExtBarButton* pButton = CreateButton(nCmdID, 0);
        // A button that can't be created ends the fill; those made before it stay in the bar.
        if (pButton == nullptr)
            return false;
        m_arrButtons.push_back(pButton);
    }
    // No chevron is made for a bar that is fixed horizontally, and m_pChevron then stays null.
    if (CExtBarContentExpandButton* pChevron = CreateContentExpandButton())
    {
        m_arrButtons.push_back(pChevron);
        m_pChevron = pChevron;
    }
    OnSystemSettingsChanged();
    return true;
}

// Replaces the buttons with one per child node. Like SetButtonsFromIds it clears the bar first, so
// a null node leaves it empty.
bool CExtToolControlBar::SetButtonsFromNode(CExtCustomizeCmdTreeNode* pNode)
{
    RemoveAllButtons();
    if (pNode == nullptr)
        return false;
    CExtCustomizeSite* pSite = GetCustomizeSite();
    for (int i = 0; i < pNode->GetNodeCount(); ++i)
    {
        CExtCustomizeCmdTreeNode* pChild = pNode->ElementAt(i);
        if (pChild == nullptr)
            continue;
        // The first node never begins a group; any other group start (node
        // flag 0x10) puts a separator before its button.
        if (i == 0)
            pChild->ModifyFlags(0, CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);
        // The check for an empty array covers leading null children: the bar does not begin with a
        // separator even if the first real child starts a group.
        if ((pChild->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START) != 0 && !m_arrButtons.empty())
        {
            if (CExtBarButton* pSeparator = CreateButton(0, 0))
                m_arrButtons.push_back(pSeparator);
        }
        CExtBarButton* pButton = nullptr;
        // With a customization site the site builds the button; otherwise the bar does it and ties
        // the button to the node itself.
        if (pSite != nullptr)
            pButton = pSite->CreateButtonFromNode(this, nullptr, pChild);
        else
        {
            pButton = CreateButton(pChild->GetCmdID(false), 0);
            if (pButton != nullptr)
            {
                pButton->SetBasicCmdNode(pChild);
                pButton->SetCmdNode(pChild);
                pButton->SetCmdID(pChild->GetCmdID(true), true, false);
                // A hidden node still gets a button, so the user can show it again; painting, hit
                // tests and hover skip it.
                if ((pChild->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_HIDDEN) != 0)
                    pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
            }
        }
        if (pButton == nullptr)
            return false;
        m_arrButtons.push_back(pButton);
    }
    if (CExtBarContentExpandButton* pChevron = CreateContentExpandButton())
    {
        m_arrButtons.push_back(pChevron);
        m_pChevron = pChevron;
    }
    OnSystemSettingsChanged();
    return true;
}

// Opens the menu of a button through OnTrackPopup, or returns false when the bar or the button
// can't show one now. A true result also covers the case that this button's menu is already being
// tracked.
bool CExtToolControlBar::TrackButtonMenu(int nIndex, bool bNoAnimation, bool bByKeyboard, LPARAM lParam)
{
    if (GetSafeHwnd() == nullptr || IsCustomizeMode() || !IsWindowVisible())
        return false;
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0 || !pButton->IsVisible())
        return false;
    // Some buttons let their menu open even while the command itself is disabled.
    if (pButton->IsDisabled() && !pButton->CanTrackMenuWhenDisabled())
        return false;
    if (!pButton->HasMenu(false))
        return false;
    // Opening the same menu a second time is avoided; the call counts as done.
    if (g_bMenuTracking && nIndex == m_nTrackingIndex)
        return true;
    // Set before the popup is opened, so that it already holds while OnTrackPopup runs.
    g_bMenuTrackingByKeyboard = bByKeyboard;
    // There is no real click here, so the centre of the button stands in for the click point.
    const CPoint point = pButton->GetRect().CenterPoint();
    pButton->OnTrackPopup(point, lParam != 0, bNoAnimation);
    return true;
}

// An index without a button empties the rectangle and returns false; a null pRect also returns
// false.
bool CExtToolControlBar::GetButtonRect(int nIndex, RECT* pRect) const
{
    if (pRect == nullptr)
        return false;
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
    {
        ::SetRectEmpty(pRect);
        return false;
    }
    *pRect = pButton->GetRect();
    return true;
}

bool CExtToolControlBar::IsKeyTipMode() const
{
    return (m_nBarFlags & BAR_FLAG_KEY_TIP_MODE) != 0;
}

// Turning the mode on needs BAR_FLAG_KEY_TIPS_SUPPORTED. On a bar without that flag, a request to
// turn it on clears the mode instead.
void CExtToolControlBar::SetKeyTipMode(bool bOn)
{
    if (bOn && (m_nBarFlags & BAR_FLAG_KEY_TIPS_SUPPORTED) != 0)
        m_nBarFlags |= BAR_FLAG_KEY_TIP_MODE;
    else
        m_nBarFlags &= ~BAR_FLAG_KEY_TIP_MODE;
}

CExtCustomizeCmdKeyTip& CExtToolControlBar::GetKeyTipHolder()
{
    return m_keyTipHolder;
}

void CExtToolControlBar::SetKeyTipHolder(const CExtCustomizeCmdKeyTip& holder)
{
    m_keyTipHolder = holder;
}

// Offers a typed character to the buttons in order and returns the index of the first that accepts
// it, or -1. bActivated tells a complete key tip from one that has matched just its beginning.
int CExtToolControlBar::MatchKeyTipChar(DWORD dwChar, bool& bActivated)
{
    bActivated = false;
    // Kept in a local, because a matching button may run its command and the window may be gone
    // afterwards.
    HWND hWnd = GetSafeHwnd();
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        // The buttons get a copy of the characters typed so far, not the bar's own holder.
        const CExtCustomizeCmdKeyTip typed(m_keyTipHolder);
        if (!m_arrButtons[static_cast<size_t>(i)]->MatchKeyTipChar(typed, dwChar, bActivated))
            continue;
        // After a partial match the character is added, so the next key continues the sequence. It
        // is stored in upper case: "f" (0x66) goes in as 0x46. CharUpperA takes a single character
        // in the low word of its pointer argument.
        if (::IsWindow(hWnd) && !bActivated)
            m_keyTipHolder.AppendChar(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(::CharUpperA(
                                          reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(dwChar & 0xFF))))) &
                                      0xFF);
        return i;
    }
    return -1;
}

void CExtToolControlBar::HideNonMatchingKeyTips(const CExtCustomizeCmdKeyTip& typed)
{
    for (CExtBarButton* pButton : m_arrButtons)
        pButton->HideKeyTipIfNotMatching(typed);
}

// Shows the key tips of the buttons in one deferred move. With phDefer the moves join the caller's
// batch; without it the batch is begun and ended here.
void CExtToolControlBar::ShowKeyTips(HDWP* phDefer)
{
    if (GetSafeHwnd() == nullptr || (m_nBarFlags & BAR_FLAG_KEY_TIPS_SUPPORTED) == 0)
        return;
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, WM_ACTIVATEAPP, WM_ACTIVATEAPP, PM_NOREMOVE) && msg.wParam == 0)
        return;
    // The tips appear only if the active window is the bar's top-level window, is owned by it, or
    // shares its root owner, so a bar of an inactive frame stays quiet.
    HWND hWndActive = ::GetActiveWindow();
    HWND hWndTop = ::GetAncestor(GetSafeHwnd(), GA_ROOT);
    if (hWndActive == nullptr || (hWndActive != hWndTop && ::GetWindow(hWndActive, GW_OWNER) != hWndTop &&
                                  ::GetAncestor(hWndActive, GA_ROOTOWNER) != ::GetAncestor(hWndTop, GA_ROOTOWNER)))
        return;
    SetKeyTipMode(true);
    // A new round starts without characters left over from an earlier one.
    m_keyTipHolder.RemoveAllChars();
    // 64 is an initial size, not a limit: the system enlarges the batch as needed. Deferring can
    // return a different handle, which is why it is passed by address and written back to the
    // caller below.
    HDWP hDefer = phDefer != nullptr ? *phDefer : ::BeginDeferWindowPos(64);
    for (CExtBarButton* pButton : m_arrButtons)
        pButton->ShowKeyTipInBarMode(&hDefer);
    if (phDefer != nullptr)
    {
        *phDefer = hDefer;
    }
    else
    {
        // A null handle means the batch could not be made or was lost, and there is nothing to
        // end.
        if (hDefer != nullptr)
            ::EndDeferWindowPos(hDefer);
        // Painting may run anything: the bar is not read after the pump.
        PumpPaintMessages();
    }
    CExtPopupMenuTipWnd::ReapplyLayeredAlphaToAll();
}

// Ends what ShowKeyTips began: hides the tips, leaves the mode and forgets the typed characters.
void CExtToolControlBar::HideKeyTips()
{
    for (CExtBarButton* pButton : m_arrButtons)
        pButton->HideKeyTip();
    SetKeyTipMode(false);
    m_keyTipHolder.RemoveAllChars();
}

// Lists the key tip targets in bar order. The true result makes HandleNavigationKey move Tab
// through this list; on false, Tab would act as a left or right arrow.
bool CExtToolControlBar::CollectNavigableButtons(std::vector<CExtBarButton*>& arrButtons)
{
    arrButtons.clear();
    for (CExtBarButton* pButton : m_arrButtons)
    {
        if (pButton->IsKeyTipTarget())
            arrButtons.push_back(pButton);
    }
    return true;
}

// This and the two switches below are static settings shared by the bars, not kept for each bar.
bool CExtToolControlBar::IsLargeIcons() const
{
    return g_bLargeIcons;
}

bool CExtToolControlBar::IsScreenTipEnabled() const
{
    return g_bShowScreenTips;
}

bool CExtToolControlBar::IsShortcutInTipsEnabled() const
{
    return g_bShowShortcutInTips;
}

// The new button belongs to the caller until it is put into the array.
CExtBarButton* CExtToolControlBar::CreateButton(UINT nCmdID, DWORD dwStyle)
{
    return new CExtBarButton(this, nCmdID, dwStyle);
}

// Returns nullptr for a bar that is fixed horizontally; the fill routines then leave the bar
// without a chevron.
CExtBarContentExpandButton* CExtToolControlBar::CreateContentExpandButton()
{
    if (IsFixedHorizontal())
        return nullptr;
    return new CExtBarContentExpandButton(this);
}

COLORREF CExtToolControlBar::OnQueryButtonTextColor(const CExtBarButton* /*pButton*/) const
{
    return COLORREF(-1);
}

bool CExtToolControlBar::OnButtonClickVeto(CExtBarButton* /*pButton*/, CPoint /*point*/, bool /*bDown*/)
{
    return false;
}

bool CExtToolControlBar::OnButtonRClick(CExtBarButton* /*pButton*/, CPoint /*point*/)
{
    return false;
}

bool CExtToolControlBar::OnButtonDblClick(CExtBarButton* /*pButton*/)
{
    return false;
}

bool CExtToolControlBar::OnButtonExecuteVeto(CExtBarButton* /*pButton*/)
{
    return false;
}

bool CExtToolControlBar::OnButtonExecuteLate(CExtBarButton* /*pButton*/)
{
    return false;
}

// Gives nullptr for an index out of range, -1 included. Callers rely on that and pass
// m_nHoverIndex or m_nPressedIndex without checking them.
CExtBarButton* CExtToolControlBar::GetButton(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetButtonsCount() ? m_arrButtons[static_cast<size_t>(nIndex)] : nullptr;
}

// Repaints a button and the margin its look may spill into. A 23 by 22 button at the origin
// invalidates at least (-1, -1) to (24, 23).
void CExtToolControlBar::InvalidateButton(int nIndex)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || GetSafeHwnd() == nullptr)
        return;
    CRect rc = pButton->GetRect();
    // A button without a laid-out rectangle has nothing on screen; inflating the empty one would
    // repaint a stray spot.
    if (rc.IsRectEmpty())
        return;
    // What the button's look reaches beyond its rectangle: the chevron's gap
    // where the bar shows the docker background, the customize selection
    // frame, and one pixel for every button.
    CExtPaintManager* pPM = BarPaintManager();
    if (IsChevronAt(nIndex) && pPM->IsDockerBackgroundInherited(this))
    {
        const CSize sizeGap = pPM->GetChevronGap(this);
        rc.InflateRect(sizeGap.cx + 1, sizeGap.cy + 1);
    }
    if (pButton->IsCustomizeActiveItem())
    {
        SIZE sizeMarker = {0, 0};
        pPM->GetDragInsertMarkerSize(sizeMarker);
        rc.InflateRect(sizeMarker.cx + 1, sizeMarker.cy + 1);
    }
    rc.InflateRect(1, 1);
    if (IsDrawnInParentCaption())
    {
        // Drawn into the parent's caption: a button above the client area
        // (or reaching into the caption band) repaints the non-client area.
        if (CWnd* pParent = GetParent())
        {
            CRect rcInParent = rc;
            MapWindowPoints(pParent, &rcInParent);
            // In the parent's client coordinates the caption lies above zero. A bottom edge at or
            // above 0 puts the whole button there, where InvalidateRect on the bar alone would not
            // repaint it.
            if (rcInParent.bottom <= 0 || (rcInParent.top <= 0 && pButton->ReachesIntoParentCaption()))
                pParent->SendMessage(WM_NCPAINT);
        }
    }
    InvalidateRect(&rc, TRUE);
}

// Refreshes one button's command state at once instead of waiting for the idle update; the press
// and release routines call it around a click.
void CExtToolControlBar::UpdateButtonCmdUI(int nIndex)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || GetSafeHwnd() == nullptr)
        return;
    // Commands go to the owner window, or to the parent frame if there is none.
    CWnd* pTarget = GetOwner();
    if (pTarget == nullptr)
        pTarget = GetParentFrame();
    if (pTarget == nullptr)
        return;
    // A frame disables commands without a handler only when it says so.
    auto* pFrameTarget = dynamic_cast<CFrameWnd*>(pTarget);
    // A target that is not a frame disables commands without a handler.
    const bool bDisableIfNoHandler = pFrameTarget == nullptr || pFrameTarget->m_bAutoMenuEnable != FALSE;
    pButton->OnUpdateCmdUI(pTarget, bDisableIfNoHandler, nIndex);
}

// Replaces a point that has a negative coordinate with the cursor position in client coordinates.
// (-1, -1) is thus the way to say "where the mouse is now". If the cursor can't be read, the point
// becomes kNoPoint, which lies on no button.
void CExtToolControlBar::ResolvePoint(POINT& point) const
{
    if (point.x < 0 || point.y < 0)
    {
        if (!::GetCursorPos(&point) || GetSafeHwnd() == nullptr)
        {
            point.x = point.y = kNoPoint;
            return;
        }
        ::ScreenToClient(GetSafeHwnd(), &point);
    }
}

// Recomputes which button is hot and returns whether something changed. It sets the hover flags,
// tells the buttons about leaving and entering, releases a capture no longer needed and keeps the
// hover timer going. Pass (-1, -1) for the cursor, or a far positive point to clear the hover.
bool CExtToolControlBar::UpdateHover(int x, int y, bool bUpdateNow)
{
    if (GetSafeHwnd() == nullptr)
        return false;
    POINT point = {x, y};
    ResolvePoint(point);
    bool bChanged = false;
    int nCandidate = -1;
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (!pButton->IsVisible() || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
            continue;
        const bool bWasHot = pButton->IsHover();
        // A hot flag is taken away from each shown button not under the point, not just from the
        // one at m_nHoverIndex.
        if (pButton->IsSeparator() || !pButton->GetRect().PtInRect(point))
        {
            if (bWasHot)
            {
                pButton->SetHover(false);
                InvalidateButton(i);
                bChanged = true;
            }
            continue;
        }
        // A later button under the point takes the hover from an earlier
        // one, unless it has child buttons.
        if (pButton->ChildCount() > 0 && nCandidate >= 0)
            continue;
        // An earlier button under the point keeps its hot flag, so a parent and its child can both
        // look hot; the index names the one chosen last.
        nCandidate = i;
        if (!bWasHot)
        {
            pButton->SetHover(true);
            InvalidateButton(i);
            bChanged = true;
        }
    }
    CExtBarButton* pCandidate = GetButton(nCandidate);
    // Moving between the two halves of a separated drop-down counts as a change although the
    // button stays the same, so its look and its notice follow the half under the cursor.
    const bool bOnDropDown =
        pCandidate != nullptr && pCandidate->IsSeparatedDropDown() && pCandidate->GetDropDownRect().PtInRect(point);
    if (nCandidate != m_nHoverIndex || bOnDropDown != m_bDropDownHover)
    {
        m_bDropDownHover = bOnDropDown;
        // The old button is told that it was left only if the hover really moves to another index.
        if (m_nHoverIndex >= 0 && m_nHoverIndex != nCandidate)
        {
            if (CExtBarButton* pOld = GetButton(m_nHoverIndex))
                pOld->OnHover(point, false);
        }
        // Compared with the point remembered from the last hover: an equal point means that the
        // button came to the cursor, not the cursor to the button.
        const bool bUnmoved = pCandidate != nullptr && CPoint(point) == m_ptLastMouse;
        m_nHoverIndex = nCandidate;
        bChanged = true;
        // A button the layout moved under a still cursor is hot but gets no
        // enter notice until the mouse moves.
        m_bHoverEnterPending = bUnmoved;
        if (pCandidate != nullptr && !bUnmoved)
            NotifyHoverEnter(nCandidate, point);
    }
    else if (m_bHoverEnterPending && pCandidate != nullptr && CPoint(point) != m_ptLastMouse)
    {
        m_bHoverEnterPending = false;
        NotifyHoverEnter(nCandidate, point);
    }
    // Remembered just while a button is hot; over empty bar space the earlier point stays.
    if (m_nHoverIndex >= 0)
        m_ptLastMouse = point;
    if (bChanged && bUpdateNow)
        UpdateWindow();
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The capture is given up when the cursor is over another window and no button is held;
    // otherwise that window would get no mouse messages.
    if (::GetCapture() == GetSafeHwnd() && !IsBarWindowAt(ptScreen) && m_nPressedIndex < 0)
        ::ReleaseCapture();
    // Set again, because ReleaseCapture sends WM_CAPTURECHANGED at once and its handling resets
    // the index to -1.
    m_nHoverIndex = nCandidate;
    // A mouse that leaves the window sends no further move message, so the timer checks every 100
    // ms whether the button is still under the cursor.
    if (nCandidate >= 0)
        SetTimer(kHoverTimerId, kHoverTimerPeriod, nullptr);
    return bChanged;
}

// Tells a button that the mouse has entered it. Nothing is sent in customize mode, nor to a
// disabled button while a menu is being tracked.
void CExtToolControlBar::NotifyHoverEnter(int nIndex, POINT point)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || (g_bMenuTracking && pButton->IsDisabled()) || IsCustomizeMode())
        return;
    m_ptLastMouse = point;
    pButton->OnHover(point, true);
    InvalidateButton(nIndex);
}

bool CExtToolControlBar::IsRightToLeftLayout() const
{
    return false;
}

CSize CExtToolControlBar::GetDefaultButtonSize() const
{
    return CSize(23, 22);
}

bool CExtToolControlBar::QueryChevronMenuStyle() const
{
    return true;
}

void CExtToolControlBar::UpdateAllCtrls() {}

// Both the bar's own flag 0x2, set by the constructor, and the base class must agree.
bool CExtToolControlBar::IsCustomizeMode()
{
    return (m_nCustomizeFlags & 0x2) != 0 && CExtControlBar::IsCustomizeMode();
}

// Customize mode of a bar docked in a frame; floating, fixed-mode and fixed-horizontal bars are
// left out. DoPaint uses it to keep row lines clear of the chevron.
bool CExtToolControlBar::IsCustomizeDockedMode()
{
    return !m_bFixedMode && m_pDockSite != nullptr && !IsFixedHorizontal() && !IsFloating() && IsCustomizeMode();
}

bool CExtToolControlBar::IsMenuBarLike() const
{
    return false;
}

bool CExtToolControlBar::KeepsHoverWhileTracking() const
{
    return false;
}

// Returns nullptr when no font is wanted, else the paint manager's tool bar font or, failing that,
// its normal font.
CFont* CExtToolControlBar::GetButtonFont(bool bVertical, bool bWanted, const CExtBarButton* /*pButton*/)
{
    if (!bWanted)
        return nullptr;
    CExtPaintManager* pPM = BarPaintManager();
    HFONT hFont = pPM->GetToolBarFont(bVertical, this);
    // FromHandle may return one of MFC's temporary objects, which are discarded at idle time, so
    // the result must not be stored.
    if (hFont != nullptr)
        return CFont::FromHandle(hFont);
    return &pPM->m_FontNormal;
}

// Index of the button at a client point or -1. Separators are left out, so a point on one counts
// as empty bar; the chevron can be hit.
int CExtToolControlBar::HitTest(int x, int y) const
{
    return FindButtonAtPoint(x, y, 0, CExtBarButton::STYLE_SEPARATOR, false);
}

bool CExtToolControlBar::CanSwitchMenuOnHover() const
{
    return true;
}

// ---- index operations -------------------------------------------------------

DWORD CExtToolControlBar::GetButtonStyle(int nIndex) const
{
    CExtBarButton* pButton = GetButton(nIndex);
    return pButton != nullptr ? pButton->GetStyle() : 0;
}

void CExtToolControlBar::SetButtonStyle(int nIndex, DWORD dwStyle)
{
    CExtBarButton* pButton = GetButton(nIndex);
    // An unchanged style causes no repaint, which keeps the frequent command updates from making
    // the bar flicker.
    if (pButton == nullptr || pButton->GetStyle() == dwStyle)
        return;
    pButton->SetStyle(dwStyle);
    InvalidateButton(nIndex);
}

// The null check matters: without a chevron m_pChevron is null as well, and an index out of range
// would otherwise pass for it.
bool CExtToolControlBar::IsChevronAt(int nIndex) const
{
    CExtBarButton* pButton = GetButton(nIndex);
    return pButton != nullptr && pButton == m_pChevron;
}

// Returns the first match, or -1.
int CExtToolControlBar::FindButtonIndexByCommand(UINT nCmdID) const
{
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        if (m_arrButtons[static_cast<size_t>(i)]->GetCmdID(false) == nCmdID)
            return i;
    }
    return -1;
}

// Compares addresses without dereferencing pButton, so it can tell whether a button that may have
// been deleted meanwhile is still in the bar.
int CExtToolControlBar::IndexOfButton(const CExtBarButton* pButton) const
{
    if (pButton == nullptr)
        return -1;
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        if (m_arrButtons[static_cast<size_t>(i)] == pButton)
            return i;
    }
    return -1;
}

// Moves the menu-tracked look from the old button to the one at nIndex; -1 just ends it. This sets
// the look and the index, it opens no menu.
void CExtToolControlBar::SetTrackingButton(int nIndex)
{
    if (GetSafeHwnd() == nullptr || nIndex == m_nTrackingIndex)
        return;
    if (CExtBarButton* pOld = GetButton(m_nTrackingIndex))
    {
        pOld->ModifyStyle(0, CExtBarButton::STYLE_CHECKED | CExtBarButton::STYLE_MENU_TRACKED |
                                 CExtBarButton::STYLE_INDETERMINATE);
        pOld->HighlightOff();
        InvalidateButton(m_nTrackingIndex);
    }
    // Reset first, so that an index without a button leaves the bar with no tracked button.
    m_nTrackingIndex = -1;
    if (CExtBarButton* pNew = GetButton(nIndex))
    {
        pNew->ModifyStyle(CExtBarButton::STYLE_MENU_TRACKED,
                          CExtBarButton::STYLE_CHECKED | CExtBarButton::STYLE_INDETERMINATE);
        pNew->HighlightOn();
        m_nTrackingIndex = nIndex;
        InvalidateButton(nIndex);
    }
}

// Returns 0 for a horizontally docked bar, 1 for a vertically docked one and 2 for a floating,
// fixed-mode or windowless one. DoPaint and CollectRowRects treat 1 as vertical and the other two
// as horizontal.
int CExtToolControlBar::WrapMode() const
{
    if (m_bFixedMode || GetSafeHwnd() == nullptr || IsFloating())
        return 2;
    return IsDockedVertically() ? 1 : 0;
}

// Finds the button at a client point. It must carry all bits of dwRequiredStyle and none of
// dwExcludedStyle. With bNearest a miss yields the closest button instead of -1, with those on the
// point's own row or column preferred.
int CExtToolControlBar::FindButtonAtPoint(int x, int y, DWORD dwRequiredStyle, DWORD dwExcludedStyle,
                                          bool bNearest) const
{
    if (GetSafeHwnd() == nullptr)
        return -1;
    const CPoint point(x, y);
    // While the mouse is captured, points over other windows arrive here too. Such a point is no
    // hit even if it falls into a button's rectangle.
    if (!bNearest && ::GetCapture() == GetSafeHwnd())
    {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        if (!IsBarWindowAt(ptScreen))
            return -1;
    }
    const bool bAcrossIsY = (GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    int nBest = -1;
    int nBestDistance = 0x7FFF;
    bool bBestAcross = false;
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        const DWORD dwStyle = pButton->GetStyle();
        if (!pButton->IsVisible() || (dwStyle & CExtBarButton::STYLE_HIDDEN) != 0)
            continue;
        // A separator in front of a hidden button is not drawn by DoPaint, so it can't be hit
        // either.
        if ((dwStyle & CExtBarButton::STYLE_SEPARATOR) != 0 && i + 1 < GetButtonsCount() &&
            (m_arrButtons[static_cast<size_t>(i + 1)]->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
            continue;
        if ((dwStyle & dwRequiredStyle) != dwRequiredStyle || (dwStyle & dwExcludedStyle) != 0)
            continue;
        const CRect rc = pButton->GetRect();
        if (rc.PtInRect(point))
            return i;
        if (!bNearest)
            continue;
        // Whether the point is level with the button: within its height on a horizontal bar,
        // within its width on a vertical one.
        const bool bAcross = bAcrossIsY ? (y >= rc.top && y <= rc.bottom) : (x >= rc.left && x <= rc.right);
        const int dx = x - (rc.left + rc.right) / 2;
        const int dy = y - (rc.top + rc.bottom) / 2;
        const int nDistance = static_cast<int>(std::sqrt(double(dx) * dx + double(dy) * dy));
        // The first level button beats an earlier choice that is not level, whatever the distance.
        // For point (200, 10), a button at (0, 0, 23, 22) with distance 189 wins over one at (190,
        // 22, 213, 44) with distance 23.
        if (bAcross && !bBestAcross)
        {
            nBest = i;
            nBestDistance = nDistance;
            bBestAcross = true;
            continue;
        }
        if (bAcross == bBestAcross && nDistance < nBestDistance)
        {
            nBest = i;
            nBestDistance = nDistance;
        }
    }
    return nBest;
}

bool CExtToolControlBar::IsDrawnInParentCaption() const
{
    return false;
}

// For a bar drawn into its parent's caption the parent window counts as the bar too, since it is
// the one found under the cursor there.
bool CExtToolControlBar::IsBarWindowAt(POINT ptScreen) const
{
    const HWND hWndAt = ::WindowFromPoint(ptScreen);
    if (hWndAt == GetSafeHwnd())
        return true;
    return IsDrawnInParentCaption() && hWndAt != nullptr && hWndAt == ::GetParent(GetSafeHwnd());
}

// Uses bit 0x01 of the byte whose bits 0x02 and 0x04 hold the keyboard navigation axes.
void CExtToolControlBar::SetTipForDropDown(bool bOn)
{
    if (bOn)
        m_nInputFlags |= 0x01;
    else
        m_nInputFlags &= ~0x01;
}

// Remembers which tool the screen tip belongs to. The pointer is borrowed, so removing buttons
// clears it; a null tip clears the id as well.
void CExtToolControlBar::SetScreenTipTool(UINT_PTR nToolId, CExtCustomizeCmdScreenTip* pTip)
{
    m_nScreenTipToolId = pTip != nullptr ? nToolId : 0;
    m_pScreenTipOfTool = pTip;
}

// Returns the tip only for the tool it was set for, so a tip left from another button is not
// shown.
CExtCustomizeCmdScreenTip* CExtToolControlBar::GetScreenTipOfTool(UINT_PTR nToolId) const
{
    return m_pScreenTipOfTool != nullptr && nToolId == m_nScreenTipToolId ? m_pScreenTipOfTool : nullptr;
}

void CExtToolControlBar::HideBarTips()
{
    if (CExtPopupMenuTipWnd* pTip = GetTipWnd())
        pTip->Hide();
    if (m_wndNodeScreenTip.GetSafeHwnd() != nullptr)
        m_wndNodeScreenTip.Hide();
}

// Shows either the ordinary tip or, if the hovered button has a screen tip of its own that is not
// empty, that one in m_wndNodeScreenTip. One window is hidden before the other shows, so the two
// don't overlap.
void CExtToolControlBar::ShowBarTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen, LPCTSTR lpszText)
{
    if (pTip != nullptr && DYNAMIC_DOWNCAST(CExtPopupScreenTipWnd, pTip) == nullptr)
    {
        const CExtBarButton* pHover = GetButton(m_nHoverIndex);
        // The tip was stored under a tool id and is found by the hovered button's command id; if
        // they differ, the ordinary tip is used.
        CExtCustomizeCmdScreenTip* pNodeTip =
            pHover != nullptr ? GetScreenTipOfTool(static_cast<UINT_PTR>(pHover->GetCmdID(true))) : nullptr;
        if (pNodeTip != nullptr && !pNodeTip->IsEmpty())
        {
            pTip->Hide();
            m_wndNodeScreenTip.m_cmdScreenTip.Assign(*pNodeTip);
            CExtControlBar::ShowBarTip(&m_wndNodeScreenTip, rcScreen, lpszText);
            return;
        }
        if (m_wndNodeScreenTip.GetSafeHwnd() != nullptr)
            m_wndNodeScreenTip.Hide();
    }
    CExtControlBar::ShowBarTip(pTip, rcScreen, lpszText);
}

UINT CExtToolControlBar::GetDockBarId() const
{
    return m_pDockBar != nullptr ? static_cast<UINT>(m_pDockBar->GetDlgCtrlID()) : 0;
}

void CExtToolControlBar::StopButtonAnimations()
{
    for (INT_PTR i = 0; i < GetClientCount(); ++i)
    {
        if (CExtAnimationClient* pClient = GetClientAt(i))
            StopClientAnimation(pClient);
    }
}

// ---- framework overrides ----------------------------------------------------

INT_PTR CExtToolControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // The bar's own themed tip shows instead of the framework's plain one.
    if (!IsScreenTipEnabled() || g_bMenuTracking || CExtPopupMenuWnd::IsAnyMenuTracking() || m_bSuppressTips ||
        const_cast<CExtToolControlBar*>(this)->GetTipWnd() != nullptr)
        return -1;
    // Reached when the bar has no tip window of its own. A button that answers -1 leaves the
    // question to the base class.
    const int nIndex = HitTest(point.x, point.y);
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton != nullptr)
    {
        const INT_PTR nHit = pButton->GetToolTipInfo(point, pTI);
        if (nHit != -1)
            return nHit;
    }
    return CExtControlBar::OnToolHitTest(point, pTI);
}

// Returns -1 where there is no button, -2 for a button without help, else the button's answer.
// RunHelpModeLoop takes just positive values as a result, so both negative ones leave the click to
// normal handling.
INT_PTR CExtToolControlBar::OnHelpHitTest(CPoint ptClient)
{
    CExtBarButton* pButton = GetButton(HitTest(ptClient.x, ptClient.y));
    if (pButton == nullptr)
        return -1;
    const INT_PTR nHit = pButton->OnHelpHitTest(ptClient);
    return nHit == -1 || nHit == -2 ? -2 : nHit;
}

// Switches the bar between docked and floating. It does nothing unless the bar has a dock site, a
// dock bar and a dock context.
void CExtToolControlBar::ToggleDocking()
{
    if (m_pDockSite == nullptr || m_pDockBar == nullptr || m_pDockContext == nullptr)
        return;
    // A floating bar's mini frame goes away before the bar docks.
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame != nullptr && pParentFrame != m_pDockSite)
        pParentFrame->ShowWindow(SW_HIDE);
    // The bar first tries to return to a row of its own; the framework's toggle runs if that
    // fails.
    if (!DockBackIntoOwnRow())
        m_pDockContext->ToggleDocking();
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->DelayRecalcLayout(TRUE);
    RecalcNcFrame();
}

void CExtToolControlBar::UpdateCursor(CPoint ptClient)
{
    // No style is excluded, so separators can show the customize cursor as well.
    if (CExtBarButton* pButton = GetButton(FindButtonAtPoint(ptClient.x, ptClient.y, 0, 0, false)))
    {
        if (pButton->ShowCustomizeCursor(ptClient))
            return;
    }
    CExtControlBar::UpdateCursor(ptClient);
}

void CExtToolControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CWnd* pUpdateTarget = pTarget;
    if (m_bFixedMode)
    {
        // A bar in fixed mode is not updated by a frame's pass; its commands go to its owner or,
        // without one, its parent.
        if (pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return;
        pUpdateTarget = GetOwner();
        if (pUpdateTarget == nullptr)
            pUpdateTarget = GetParent();
        if (pUpdateTarget == nullptr)
            return;
    }
    else
    {
        CExtControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
        // During a drag of a bar the button states are left as they are.
        if (CExtControlBar::GetDraggedBar() != nullptr || pTarget == nullptr)
            return;
    }
    if (!IsWindowVisible() && !m_bUpdateCmdUIWhenHidden)
        return;
    // The count is read anew at each step, so a handler that removes buttons does not push the
    // loop past the end.
    for (int i = 0; i < GetButtonsCount(); ++i)
        m_arrButtons[static_cast<size_t>(i)]->OnUpdateCmdUI(pUpdateTarget, bDisableIfNoHndler != FALSE, i);
}

// Paints the bar into a memory bitmap and copies it over in one go to prevent flicker. From bottom
// to top the layers are background, row backgrounds, separators and buttons, customize frame and
// drop mark.
void CExtToolControlBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC dcMem;
    CBitmap bmpMem;
    CDC* pPaintDC = pDC;
    CBitmap* pOldBitmap = nullptr;
    // If the bitmap can't be made, pPaintDC stays the target itself and the bar is painted
    // directly.
    if (dcMem.CreateCompatibleDC(pDC) && bmpMem.CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height()))
    {
        pOldBitmap = dcMem.SelectObject(&bmpMem);
        pPaintDC = &dcMem;
    }
    CExtPaintManager* pPM = BarPaintManager();
    PaintClientBackground(*pPaintDC);
    pPaintDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pPaintDC->SelectObject(&pPM->m_FontNormal);
    // Separators ask for their wrap state by this mode, as a button may end a row in one layout
    // and not in another.
    const int nLayoutMode = WrapMode();
    const bool bHorizontal = nLayoutMode != 1;
    if (pPM->QueryToolBarRowBackground(this))
    {
        std::vector<CRect> arrRows;
        CollectRowRects(arrRows);
        for (size_t nRow = 0; nRow < arrRows.size(); ++nRow)
            pPM->PaintToolBarRowBackground(*pPaintDC, this, static_cast<LPARAM>(nRow), arrRows[nRow]);
    }
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (!pButton->IsVisible() || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
            continue;
        const CRect rc = pButton->GetRect();
        // Buttons outside the clip area are skipped.
        if (!pPaintDC->RectVisible(&rc))
            continue;
        if (pButton->IsSeparator())
        {
            if (i + 1 < GetButtonsCount() &&
                (m_arrButtons[static_cast<size_t>(i + 1)]->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
                continue;
            if (pButton->IsWrap(nLayoutMode))
            {
                // A separator that ends a row is a line across the bar in
                // the gap below the row (left of the column when vertical).
                const int nThickness = pPM->GetToolBarRowGap(this);
                // Without a gap between the rows there is no room for the line.
                if (nThickness <= 0)
                    continue;
                CRect rcLine = rcClient;
                if (bHorizontal)
                {
                    rcLine.top = rc.bottom;
                    rcLine.bottom = rc.bottom + nThickness;
                    rcLine.DeflateRect(2, 0);
                }
                else
                {
                    rcLine.right = rc.left;
                    rcLine.left = rc.left - nThickness;
                    rcLine.DeflateRect(0, 2);
                }
                if (IsCustomizeDockedMode() && m_pChevron != nullptr && m_pChevron->IsVisible())
                {
                    const CRect rcChevron = m_pChevron->GetRect();
                    // The line stops 3 pixels before the chevron, so it does not run beneath it.
                    if (bHorizontal)
                        rcLine.right = std::min(rcLine.right, rcChevron.left - 3);
                    else
                        rcLine.bottom = std::min(rcLine.bottom, rcChevron.top - 3);
                }
                pPM->PaintSeparator(*pPaintDC, rcLine, bHorizontal, true, this);
                continue;
            }
            CRect rcSeparator = rc;
            if (bHorizontal)
                rcSeparator.DeflateRect(0, 2);
            else
                rcSeparator.DeflateRect(2, 0);
            // A separator within a row stands across the row, hence the opposite orientation to
            // the row line above.
            pPM->PaintSeparator(*pPaintDC, rcSeparator, !bHorizontal, true, this);
            continue;
        }
        // A running animation paints its current frame; if there is none, the button paints its
        // plain look.
        if (!pButton->PaintAnimationFrame(*pPaintDC))
            pButton->PaintSimple(*pPaintDC);
    }
    // The button the site selected in customize mode is framed.
    if (IsCustomizeMode())
    {
        HWND hWndActive = nullptr;
        CExtBarButton* pActive = GetCustomizeSite()->GetActiveItem(&hWndActive);
        // The site may have selected a button of another bar, so the window and the membership are
        // checked before the pointer is used.
        if (pActive != nullptr && hWndActive == m_hWnd && IndexOfButton(pActive) >= 0 && pActive->IsVisible())
            pPM->PaintCustomizeSelection(*pPaintDC, pActive->GetRect());
    }
    PaintCustomizeDropMark(*pPaintDC);
    pPaintDC->SelectObject(pOldFont);
    if (pPaintDC != pDC)
    {
        pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcMem, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory DC before both are destroyed at the end of the
        // function.
        dcMem.SelectObject(pOldBitmap);
    }
}

// Also serves as the general relayout after buttons were added, removed or changed. Before the
// window exists it does nothing, so buttons can be filled in earlier.
void CExtToolControlBar::OnSystemSettingsChanged()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CExtControlBar::OnSystemSettingsChanged();
    RecalcButtonsLayout();
    Invalidate(TRUE);
    if (m_bFixedMode)
        UpdateWindow();
}

// Hands out the bar's own record, so changes through the pointer take effect directly.
DockedPositionRecord* CExtToolControlBar::GetDockedPositionRecord()
{
    return &m_dockedPosition;
}

void CExtToolControlBar::SetDockedPositionRecord(const DockedPositionRecord& record)
{
    m_dockedPosition.CopyFrom(record);
}

bool CExtToolControlBar::SharesRowThickness() const
{
    return !IsFixedHorizontal();
}

// The smallest size along the docked direction. Asked about the other direction, without a window
// or in panel mode, the base class answers.
CSize CExtToolControlBar::GetMinSize(bool bHorz) const
{
    const bool bDockedHorz = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    if (GetSafeHwnd() == nullptr || IsPanelMode() || bDockedHorz != bHorz)
        return CExtControlBar::GetMinSize(bHorz);
    CSize size = const_cast<CExtToolControlBar*>(this)->CalcMinimalSize();
    CRect rcWindow;
    CRect rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // The frame around the client area is taken off: with a minimal width of 60, a window 104 wide
    // and a client area 100 wide, 60 - 4 = 56 remains. The result does not go below zero.
    if (bHorz)
        size.cx = std::max(0L, size.cx - (rcWindow.Width() - rcClient.Width()));
    else
        size.cy = std::max(0L, size.cy - (rcWindow.Height() - rcClient.Height()));
    return size;
}

// Gives one rectangle for each row (column when vertical) in client coordinates. Buttons are
// joined until one wraps; the index in arrRows is the row number the paint manager gets.
void CExtToolControlBar::CollectRowRects(std::vector<CRect>& arrRows) const
{
    arrRows.clear();
    if (GetSafeHwnd() == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nLayoutMode = WrapMode();
    const bool bHorizontal = nLayoutMode != 1;
    CRect rcRow(0, 0, 0, 0);
    bool bRowOpen = false;
    // Ends the open row and stretches it to the full client length. Two buttons spanning (0, 0) to
    // (46, 22) on a client area 200 wide give the row (0, 0, 200, 22). Without an open row it does
    // nothing, so no empty rows arise.
    auto closeRow = [&]() {
        if (!bRowOpen)
            return;
        if (bHorizontal)
        {
            rcRow.left = rcClient.left;
            rcRow.right = rcClient.right;
        }
        else
        {
            rcRow.top = rcClient.top;
            rcRow.bottom = rcClient.bottom;
        }
        arrRows.push_back(rcRow);
        bRowOpen = false;
    };
    for (size_t i = 0; i < m_arrButtons.size(); ++i)
    {
        const CExtBarButton* pButton = m_arrButtons[i];
        if (!pButton->IsVisible() || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
            continue;
        const CRect rc = pButton->GetRect();
        // An empty rectangle adds nothing to the row, but the button can still end it through its
        // wrap flag below.
        if (!rc.IsRectEmpty())
        {
            if (bRowOpen)
                rcRow.UnionRect(&rcRow, &rc);
            else
                rcRow = rc;
            bRowOpen = true;
        }
        if (pButton->IsWrap(nLayoutMode))
            closeRow();
    }
    // The last row usually has no wrapping button and is closed here.
    closeRow();
}

bool CExtToolControlBar::IsSingleOnRow() const
{
    return (m_nSizingFlags & 0x01) != 0;
}

bool CExtToolControlBar::IsResizingWithContent() const
{
    return true;
}

bool CExtToolControlBar::CanTabWith(CExtControlBar* /*pBar*/) const
{
    return false;
}

// ---- input ----------------------------------------------------------------------

void CExtToolControlBar::OnButtonPress(CPoint point)
{
    // Customize mode has the first claim on a press; a press it takes does not reach the button.
    if (OnCustomizePress(point))
        return;
    FocusOwnerWindow();
    m_nPressedIndex = HitTest(point.x, point.y);
    CExtBarButton* pButton = GetButton(m_nPressedIndex);
    if (pButton == nullptr)
    {
        m_nPressedIndex = -1;
        // A press beside the buttons ends pending mouse states, in this window and in the base
        // class.
        SendMessage(WM_CANCELMODE);
        return;
    }
    const int nIndex = m_nPressedIndex;
    // Refreshes the command state first, so the check for a disabled button below does not work
    // with an outdated style.
    UpdateButtonCmdUI(nIndex);
    // A press on the button whose menu is open goes straight to the button, which decides what
    // happens to the menu. No press is kept and no capture taken.
    if (nIndex == m_nTrackingIndex && (g_bMenuTracking || CExtPopupMenuWnd::IsAnyMenuTracking()))
    {
        m_nPressedIndex = -1;
        pButton->HandleClick(point, true);
        return;
    }
    if (pButton->IsDisabled() && !pButton->CanTrackMenuWhenDisabled())
    {
        m_nPressedIndex = -1;
        return;
    }
    pButton->ModifyStyle(CExtBarButton::STYLE_MENU_TRACKED, 0);
    pButton->HighlightOn();
    InvalidateButton(nIndex);
    // Saved before the click, because the click may destroy the window.
    HWND hWnd = GetSafeHwnd();
    pButton->HandleClick(point, true);
    // A button that ran a loop of its own (the slider) may have ended the
    // press already (capture released, pressed index reset): no capture then.
    if (!::IsWindow(hWnd) || g_bMenuTracking || IndexOfButton(pButton) != nIndex || m_nPressedIndex != nIndex)
    {
        if (::IsWindow(hWnd))
            m_nPressedIndex = -1;
        return;
    }
    // With the capture the release arrives here even if the mouse has left the bar by then.
    CExtMouseCaptureSink::SetCapture(hWnd);
}

void CExtToolControlBar::OnButtonRelease(CPoint point)
{
    POINT pt = point;
    // A release to the left of or above the bar has negative coordinates; the current cursor
    // position is used in their place.
    ResolvePoint(pt);
    point = pt;
    HWND hWnd = GetSafeHwnd();
    if (m_nPressedIndex >= 0)
    {
        const int nIndex = m_nPressedIndex;
        CExtBarButton* pButton = GetButton(nIndex);
        // Cleared before the capture is released, so the cancel handling this can set off finds no
        // pressed button.
        m_nPressedIndex = -1;
        if (pButton != nullptr)
        {
            if (pButton->IsHighlighted())
            {
                pButton->HighlightOff();
                InvalidateButton(nIndex);
            }
            DWORD dwNewStyle = pButton->GetStyle() & ~DWORD(CExtBarButton::STYLE_MENU_TRACKED);
            // A release elsewhere cancels the click: the pressed look goes, and neither the toggle
            // nor the command takes place.
            const bool bSameButton = HitTest(point.x, point.y) == nIndex;
            // Works out the toggled check but does not apply it yet. An indeterminate button loses
            // that state, and its checked bit is then flipped, so it becomes checked.
            if (bSameButton && (dwNewStyle & CExtBarButton::STYLE_CHECK_BOX) != 0 &&
                (dwNewStyle & CExtBarButton::STYLE_DISABLED) == 0)
            {
                dwNewStyle &= ~DWORD(CExtBarButton::STYLE_INDETERMINATE);
                dwNewStyle ^= CExtBarButton::STYLE_CHECKED;
            }
            if (::GetCapture() == hWnd)
                ::ReleaseCapture();
            if (bSameButton)
            {
                UpdateButtonCmdUI(nIndex);
                pButton->HandleClick(point, false);
                // The click may have destroyed the window or rebuilt the buttons; pButton and
                // nIndex are then no longer valid.
                if (!::IsWindow(hWnd) || IndexOfButton(pButton) != nIndex)
                    return;
            }
            InvalidateButton(nIndex);
            // If the click opened a menu, the tracked look must stay, so the style computed above
            // is dropped.
            if (!g_bMenuTracking)
            {
                SetButtonStyle(nIndex, dwNewStyle);
                // The command's own update handler has the last word over the toggled check.
                UpdateButtonCmdUI(nIndex);
            }
        }
    }
    StopButtonAnimations();
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (pButton->IsHover())
        {
            pButton->SetHover(false);
            InvalidateButton(i);
        }
    }
    // The hover is rebuilt from scratch: the button under the cursor is
    // entered again.
    m_nHoverIndex = -1;
    // The constructor's starting value: no real point equals it, so UpdateHover does not take the
    // cursor for unmoved and sends the enter notice.
    m_ptLastMouse = CPoint(-32767, -32767);
    UpdateHover(-1, -1, false);
}

void CExtToolControlBar::OnButtonDoubleClick(CPoint point)
{
    CExtBarButton* pButton = GetButton(HitTest(point.x, point.y));
    if (pButton == nullptr)
    {
        // Separators are not hit by HitTest, so they are looked up by their style. A double click
        // on one toggles docking, unless the bar floats, is in fixed mode or docking is locked.
        const int nIndex = FindButtonAtPoint(point.x, point.y, CExtBarButton::STYLE_SEPARATOR, 0, false);
        if (nIndex >= 0 && !IsFloating() && !m_bFixedMode && !CExtControlBar::g_bDockingLocked)
        {
            ToggleDocking();
            return;
        }
        return;
    }
    if (pButton->OnDoubleClickVeto(point))
        return;
    // A double click replaces the second press, so a release and a press are sent in its place;
    // two quick clicks then work as two separate ones.
    const LPARAM lParam = MAKELPARAM(point.x, point.y);
    SendMessage(WM_LBUTTONUP, 0, lParam);
    // The release may have destroyed the window.
    if (::IsWindow(GetSafeHwnd()))
        SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
}

void CExtToolControlBar::OnCancelModeMessage()
{
    const int nPressed = m_nPressedIndex;
    if (CExtBarButton* pButton = GetButton(nPressed))
    {
        // The button whose menu is open keeps its tracked look; SetTrackingButton takes it away
        // later.
        if (nPressed != m_nTrackingIndex)
            pButton->ModifyStyle(0, CExtBarButton::STYLE_MENU_TRACKED);
        pButton->HighlightOff();
    }
    m_nPressedIndex = -1;
    if (m_nHoverIndex >= 0)
        UpdateHover(-1, -1, false);
    // The capture is released just for a held button. m_nPressedIndex is already -1 by now, so the
    // resulting message can't start this again for the same press.
    if (nPressed >= 0)
    {
        if (::GetCapture() == GetSafeHwnd())
            ::ReleaseCapture();
        Invalidate();
    }
}

bool CExtToolControlBar::OnButtonRightRelease(CPoint point)
{
    const int nIndex = HitTest(point.x, point.y);
    CExtBarButton* pButton = GetButton(nIndex);
    // False passes the release to the control bar, which shows its own menu.
    if (pButton == nullptr || pButton->IsSeparator() || IsChevronAt(nIndex))
        return false;
    // The button context menu of customize mode belongs to the
    // customization site; a bar without one hands the release on.
    if (IsCustomizeMode())
        return OnCustomizeContextMenu(point);
    // Clears the hover before the button acts. The huge coordinates are positive, so ResolvePoint
    // does not turn them into the cursor position.
    if (m_nHoverIndex >= 0)
        UpdateHover(0x7FFFFFFF, 0x7FFFFFFF, true);
    // Hover notices run button code, so the bar and the button are checked again.
    if (GetSafeHwnd() == nullptr || IndexOfButton(pButton) != nIndex)
        return true;
    return pButton->OnRClick(point, false);
}

// Watches for the mouse leaving the hot button without a message. It stops itself when nothing is
// hot.
void CExtToolControlBar::OnHoverTimer()
{
    if (m_nHoverIndex < 0)
    {
        KillTimer(kHoverTimerId);
        return;
    }
    POINT point = {-1, -1};
    ResolvePoint(point);
    CRect rcClient;
    GetClientRect(&rcClient);
    const bool bOverBar = rcClient.PtInRect(point) != FALSE;
    // The cursor is still on the hot button: the timer goes on.
    if (bOverBar && HitTest(point.x, point.y) == m_nHoverIndex)
        return;
    KillTimer(kHoverTimerId);
    // While a menu is open and the cursor is over the bar, neither branch runs and the hover stays
    // as it is.
    if (bOverBar && !CExtPopupMenuWnd::IsAnyMenuTracking())
        UpdateHover(point.x, point.y, false);
    else if (!bOverBar)
        UpdateHover(kNoPoint, kNoPoint, false);
}

LRESULT CExtToolControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep the sign: with the capture a point left of the bar arrives as 0xFFFF
    // and must read as -1, not 65535. The value has meaning for the mouse messages alone.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press ends the tip: what the button opens (a menu, a dialog)
        // shows without the tip over it.
        HideBarTips();
        break;
    default:
        break;
    }
    switch (message)
    {
    case WM_LBUTTONDOWN:
        if (IsRowResizing() || IsBarResizing() || m_bDragging)
            break;
        if (HitTest(point.x, point.y) < 0)
            break; // the control bar drags the bar
        OnButtonPress(point);
        return 0;
    case WM_LBUTTONUP:
        // A release without a pressed button belongs to the base class.
        if (m_nPressedIndex < 0 || IsRowResizing() || IsBarResizing() || m_bDragging)
            break;
        OnButtonRelease(point);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (IsRowResizing() || IsBarResizing() || m_bDragging)
            break;
        // On bare bar space the base class handles the double click if the bar floats or flag 0x04
        // is set; otherwise it is swallowed.
        if (FindButtonAtPoint(point.x, point.y, 0, 0, false) < 0 && (IsFloating() || (m_nSizingFlags & 0x04) != 0))
            break;
        OnButtonDoubleClick(point);
        return 0;
    case WM_MOUSEMOVE:
        if (!IsRowResizing() && !IsBarResizing() && !m_bDragging && HandleMouseMove(static_cast<UINT>(wParam), point))
            return 0;
        break;
    case WM_CANCELMODE:
    {
        // The base class ends its own dragging or resizing first, then the button state is
        // dropped.
        const LRESULT lResult = CExtControlBar::WindowProc(message, wParam, lParam);
        OnCancelModeMessage();
        return lResult;
    }
    case WM_RBUTTONUP:
        if (IsRowResizing() || IsBarResizing() || m_bDragging)
            break;
        if (OnButtonRightRelease(point))
            return 0;
        break; // the control bar's bars menu
    case WM_SETTINGCHANGE:
    {
        const LRESULT lResult = CExtControlBar::WindowProc(message, wParam, lParam);
        // The base class may have destroyed the window while handling the message.
        if (GetSafeHwnd() == nullptr)
            return lResult;
        // A fixed-mode bar lays itself out; for others the frame's delayed layout does it.
        if (m_bFixedMode)
            OnSystemSettingsChanged();
        else if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->DelayRecalcLayout(TRUE);
        return lResult;
    }
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, or it was released. WM_CANCELMODE drops the press
        // and its look, then both indexes are reset in case the cancel handling set the hover
        // anew.
        if (reinterpret_cast<HWND>(lParam) != GetSafeHwnd() && (m_nPressedIndex >= 0 || m_nHoverIndex >= 0))
        {
            SendMessage(WM_CANCELMODE);
            m_nPressedIndex = m_nHoverIndex = -1;
        }
        break;
    case WM_TIMER:
        if (wParam == kHoverTimerId)
        {
            OnHoverTimer();
            return 0;
        }
        if (wParam == kDelayedFrameLayoutTimerId)
        {
            // The frame is laid out once no menu is tracked and no bar is
            // dragged (after the add-or-remove list changed the bar).
            if (CExtPopupMenuWnd::IsAnyMenuTracking() || g_bMenuTracking || CExtControlBar::GetDraggedBar() != nullptr)
                return 0;
            KillTimer(kDelayedFrameLayoutTimerId);
            if (CFrameWnd* pFrame = GetParentFrame())
            {
                pFrame->RecalcLayout(TRUE);
                if (pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
                    pFrame->SendMessage(WM_NCPAINT);
            }
            return 0;
        }
        break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    {
        // The base class goes first, so the buttons are laid out for the new size.
        const LRESULT lResult = CExtControlBar::WindowProc(message, wParam, lParam);
        RecalcButtonsLayout();
        Invalidate();
        return lResult;
    }
    case WM_DESTROY:
    case WM_NCDESTROY:
        m_ptLastMouse = CPoint(-32767, -32767);
        // The tip window is destroyed along with the bar's window.
        if (m_wndNodeScreenTip.GetSafeHwnd() != nullptr)
            m_wndNodeScreenTip.DestroyWindow();
        break;
    default:
        if (ExtIsRegisteredMessage(message, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed))
        {
            // The menu of a button closed by itself (a choice, a click
            // elsewhere, Esc): the tracking and the tracked look end with it,
            // unless another menu took its place meanwhile.
            auto* pClosed = reinterpret_cast<CExtPopupMenuWnd*>(lParam);
            // pClosed is only compared, not dereferenced, so it does not matter whether the menu
            // object still exists.
            if (pClosed != nullptr && pClosed == m_pTrackedPopup)
            {
                m_pTrackedPopup = nullptr;
                // The shared tracking state is cleared just if the tracked button is one of this
                // bar's; otherwise another bar's menu is running and must keep it.
                if (IndexOfButton(g_pTrackedMenuButton) >= 0)
                {
                    g_pTrackedMenuButton = nullptr;
                    g_bMenuTracking = false;
                }
                SetTrackingButton(-1);
            }
            UpdateHover(-1, -1, false);
            return 0;
        }
        if (ExtIsRegisteredMessage(message, g_nMsgTrackButtonMenu))
        {
            // Nothing while the command target is disabled (a modal state)
            // or the bar is empty.
            CWnd* pTarget = m_bFixedMode ? GetOwner() : static_cast<CWnd*>(m_pDockSite);
            if ((pTarget != nullptr && pTarget->GetSafeHwnd() != nullptr && !pTarget->IsWindowEnabled()) ||
                GetButtonsCount() == 0)
                return 0;
            // wParam carries the button index. An index without a button, such as -1, cancels the
            // tracking of all bars.
            const int nIndex = static_cast<int>(wParam);
            CExtBarButton* pButton = GetButton(nIndex);
            if (pButton == nullptr)
            {
                CancelAllBarsTracking();
                return 0;
            }
            // The message moves an already running tracking to another button; it does not start
            // one. Without a menu in progress, or for a button that has none, the code below ends
            // the tracking.
            if (pButton->HasMenu(false) && (g_bMenuTracking || CExtPopupMenuWnd::IsAnyMenuTracking()))
            {
                TrackButtonMenu(nIndex, true, false, lParam);
                return 0;
            }
            CancelAllBarsTracking();
            if (::GetCapture() == GetSafeHwnd())
                ::ReleaseCapture();
            return 0;
        }
        break;
    }
    return CExtControlBar::WindowProc(message, wParam, lParam);
}

// ---- row backgrounds behind hosted windows ----------------------------------

bool ToolBarRowBackground::Collect(HWND hWnd)
{
    // Starts from a clean state, so an object can be used again for another window and a failed
    // call leaves no old rectangles.
    m_arrRects.clear();
    m_arrRowIndexes.clear();
    m_pBar = nullptr;
    m_pMiniFrame = nullptr;
    m_hWndHost = hWnd;
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    // Climbs from the hosted window through its parents to the nearest tool bar and also notes the
    // first mini frame found on the way.
    for (HWND hWalk = hWnd; hWalk != nullptr && ::IsWindow(hWalk);)
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWalk);
        if (m_pMiniFrame == nullptr && pWnd != nullptr)
        {
            if (CFrameWnd* pFrame = pWnd->GetParentFrame())
            {
                if (pFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
                    m_pMiniFrame = pFrame;
            }
        }
        auto* pBar = dynamic_cast<CExtToolControlBar*>(pWnd);
        // The window itself does not count, even if it is a tool bar: what is wanted is the bar
        // beneath it.
        if (pBar != nullptr && hWalk != hWnd)
        {
            std::vector<CRect> arrRows;
            pBar->CollectRowRects(arrRows);
            for (size_t i = 0; i < arrRows.size(); ++i)
            {
                // Stored in screen coordinates, independent of both windows; RectsToClient or
                // RectsToWindow converts them afterwards.
                CRect rc = arrRows[i];
                pBar->ClientToScreen(&rc);
                m_arrRects.push_back(rc);
                m_arrRowIndexes.push_back(static_cast<int>(i));
            }
            m_pBar = pBar;
            return true;
        }
        // A window without WS_CHILD is a top-level one. The climb ends there, since GetParent
        // would return its owner.
        if ((::GetWindowLongA(hWalk, GWL_STYLE) & WS_CHILD) == 0)
            break;
        hWalk = ::GetParent(hWalk);
    }
    return false;
}

// Converts the collected rectangles in place from screen to the host's client coordinates, for
// painting its client area. Call either this or RectsToWindow, once after Collect; a second
// conversion would shift them again.
void ToolBarRowBackground::RectsToClient()
{
    if (m_hWndHost == nullptr || !::IsWindow(m_hWndHost))
        return;
    // Each rectangle is passed as its two corner points, hence the count of 2; the null source
    // window stands for the screen.
    for (CRect& rc : m_arrRects)
        ::MapWindowPoints(nullptr, m_hWndHost, reinterpret_cast<POINT*>(&rc), 2);
}

// Makes the rectangles relative to the host's upper left window corner, as a window DC that
// includes the frame expects. With the window at (100, 50), a row at (120, 60) moves to (20, 10).
void ToolBarRowBackground::RectsToWindow()
{
    if (m_hWndHost == nullptr || !::IsWindow(m_hWndHost))
        return;
    CRect rcWindow;
    ::GetWindowRect(m_hWndHost, &rcWindow);
    for (CRect& rc : m_arrRects)
        rc.OffsetRect(-rcWindow.left, -rcWindow.top);
}

// Paints the bar's row backgrounds into the host's DC. The rectangles must already be in that DC's
// coordinates. Without a bar from Collect it does nothing.
void ToolBarRowBackground::PaintBars(CDC& dc)
{
    if (m_pBar == nullptr)
        return;
    CExtPaintManager* pPM = BarPaintManager();
    for (size_t i = 0; i < m_arrRects.size(); ++i)
    {
        // The row number from Collect goes along, so the paint manager draws the same row
        // background as it does for the bar itself.
        if (dc.RectVisible(&m_arrRects[i]))
            pPM->PaintToolBarRowBackground(dc, m_pBar, static_cast<LPARAM>(m_arrRowIndexes[i]), m_arrRects[i]);
    }
}
