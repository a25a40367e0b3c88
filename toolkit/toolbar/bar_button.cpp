/*
 * Implements one button of a tool bar, menu bar or ribbon: its state bits, size, painting, menu,
 * command, tips and hosted control window. The bar passes hover and clicks in; a button with a
 * menu goes on to OnTrackPopup, a plain one to ExecuteCommand, which looks up the effective
 * command and delivers it. Display flags live both in the button and in its active command node,
 * and the node's answer wins. Menu tracking is shared by all bars through static members of
 * CExtToolControlBar, so the order in which they are saved, cancelled and set matters. Calls that
 * open menus or run commands can destroy the bar, so its window handle is checked afterwards.
 */
#include "toolkit/toolbar/bar_button.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtBarButton, CObject)

namespace {
// The framework's idle prompt of the status bar.
constexpr UINT kIdleMessageId = 57345;
// State animations of a button's pressed look.
constexpr int kAnimationPressed = 2;
constexpr int kAnimationReleased = 3;

bool HasPressedLook(DWORD dwStyle)
{
    return (dwStyle & (CExtBarButton::STYLE_CHECKED | CExtBarButton::STYLE_MENU_TRACKED)) != 0;
}

// The frame (or the frame above a floating mini frame) whose context-help
// mode decides the help hit test and the hover notifications.
bool IsBarInHelpMode(CExtToolControlBar* pBar)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    // The dock site is preferred because a floating bar's parent is its mini frame, while the help
    // mode is kept by the frame the bar docks to.
    CFrameWnd* pFrame = pBar->m_pDockSite != nullptr ? pBar->m_pDockSite : pBar->GetParentFrame();
    return pFrame != nullptr && pFrame->m_bHelpMode != FALSE;
}

CExtPaintManager* ButtonPaintManager()
{
    return g_PaintManager.CurrentPaintManager();
}

// One negative side discards the whole rectangle. The constructor's (-1, -1, -1, -1) with default
// 2 gives 2 on all sides, and so does a half-set (4, -1, 4, 4).
CRect MetricOrDefault(const CRect& rc, int nDefault)
{
    if (rc.left < 0 || rc.top < 0 || rc.right < 0 || rc.bottom < 0)
        return CRect(nDefault, nDefault, nDefault, nDefault);
    return rc;
}
} // namespace

// The -1 values for placement, alignment, margins and wrap width mean "not set"; the getters
// replace them with defaults or read them as no wrapping. Both command ids start at 0 and are
// filled in by SetCmdID.
CExtBarButton::CExtBarButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtAnimationClient(pBar, true, false, 0, 5, 40), m_pBar(pBar), m_pParentButton(nullptr), m_nCmdIdBasic(0),
      m_nCmdIdEffective(0), m_dwStyle(dwStyle), m_size(0, 0), m_rc(0, 0, 0, 0), m_nFlagsA(FLAG_A_VISIBLE), m_nFlagsB(0),
      m_nFlagsC(0x01), m_nIconTextPlacement(-1), m_nTextAlignment(-1), m_rcIconMargins(-1, -1, -1, -1),
      m_rcTextMargins(-1, -1, -1, -1), m_nTextWrapWidth(-1), m_pCmdNodeInitial(nullptr), m_pCmdNodeActive(nullptr),
      m_hWndCtrl(nullptr), m_hMenu(nullptr)
{
    // Sets both ids and makes the separator bit agree with them: id 0 adds STYLE_SEPARATOR to
    // whatever dwStyle held, and another id removes it. Notification is off, so the bar is not
    // laid out again while the button is being built.
    SetCmdID(nCmdID, false, false);
}

// What is freed depends on the ownership bits: the menu goes only with FLAG_B_OWN_MENU, the
// control window only without FLAG_A_CTRL_NOT_OWNED. The IsMenu and IsWindow tests cover handles
// that were already destroyed elsewhere. The children are owned without condition and are deleted
// last.
CExtBarButton::~CExtBarButton()
{
    SetAnimationSite(nullptr);
    HideKeyTip();
    if (m_hMenu != nullptr && (m_nFlagsB & FLAG_B_OWN_MENU) != 0 && ::IsMenu(m_hMenu))
        ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    if (m_hWndCtrl != nullptr && ::IsWindow(m_hWndCtrl) && (m_nFlagsA & FLAG_A_CTRL_NOT_OWNED) == 0)
        ::DestroyWindow(m_hWndCtrl);
    ChildRemove(0, -1, true);
}

CExtToolControlBar* CExtBarButton::GetBar() const
{
    return m_pBar;
}

// The whole subtree has to point to the same bar, because children look up commands, fonts and
// icons through their own m_pBar.
void CExtBarButton::SetBar(CExtToolControlBar* pBar)
{
    m_pBar = pBar;
    for (CExtBarButton* pChild : m_arrChildren)
        pChild->SetBar(pBar);
}

bool CExtBarButton::IsLargeIcons() const
{
    return m_pBar != nullptr && (m_dwStyle & STYLE_SEPARATOR) == 0 && m_pBar->IsLargeIcons();
}

bool CExtBarButton::IsTipEnabled() const
{
    return m_pBar != nullptr && (m_dwStyle & STYLE_SEPARATOR) == 0 && m_pBar->IsScreenTipEnabled();
}

bool CExtBarButton::IsTipShortcutEnabled() const
{
    return m_pBar != nullptr && (m_dwStyle & STYLE_SEPARATOR) == 0 && m_pBar->IsShortcutInTipsEnabled();
}

UINT CExtBarButton::GetCmdID(bool bEffective) const
{
    return bEffective ? m_nCmdIdEffective : m_nCmdIdBasic;
}

// The basic id is the button's own command; the effective id is the one it currently stands for.
// With bEffectiveOnly, a button of id 100 given 205 keeps basic 100, takes effective 205 and
// leaves its separator bit alone.
void CExtBarButton::SetCmdID(UINT nCmdID, bool bEffectiveOnly, bool bNotify)
{
    const UINT nOldEffective = m_nCmdIdEffective;
    m_nCmdIdEffective = nCmdID;
    if (!bEffectiveOnly)
    {
        m_nCmdIdBasic = nCmdID;
        if (nCmdID == 0)
            m_dwStyle |= STYLE_SEPARATOR;
        else
            m_dwStyle &= ~DWORD(STYLE_SEPARATOR);
    }
    // A new layout is asked for only when the effective id really changed and the bar has a
    // window, since the new command may have a text or icon of another size.
    if (!bNotify || nOldEffective == m_nCmdIdEffective || m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    m_pBar->Invalidate();
    // A frame lays out all its bars again; a bar without a parent frame has to refresh itself.
    if (CFrameWnd* pFrame = m_pBar->GetParentFrame())
        pFrame->RecalcLayout();
    else
        m_pBar->OnSystemSettingsChanged();
}

// While an active node is attached, the button's own bit is ignored. It counts again once the node
// is gone.
bool CExtBarButton::IsSeparatedDropDown() const
{
    if (m_pCmdNodeActive != nullptr)
        return (m_pCmdNodeActive->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN) != 0;
    return (m_nFlagsB & FLAG_B_SEPARATED_DROPDOWN) != 0;
}

void CExtBarButton::SetSeparatedDropDown(bool bOn)
{
    // The node is written before the early return below, because its flag can differ from the
    // button's own bit. Returning first would leave the node, and so the visible answer,
    // unchanged.
    if (m_pCmdNodeActive != nullptr)
        m_pCmdNodeActive->ModifyFlags(bOn ? DWORD(CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN) : 0,
                                      bOn ? 0 : DWORD(CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN));
    if (((m_nFlagsB & FLAG_B_SEPARATED_DROPDOWN) != 0) == bOn)
        return;
    if (bOn)
        m_nFlagsB |= FLAG_B_SEPARATED_DROPDOWN;
    else
        m_nFlagsB &= ~FLAG_B_SEPARATED_DROPDOWN;
    UpdateCtrl();
}

bool CExtBarButton::IsAutoChangeID() const
{
    if (m_pCmdNodeActive != nullptr)
        return (m_pCmdNodeActive->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_AUTOCHANGE_ID) != 0;
    return (m_nFlagsB & FLAG_B_AUTOCHANGE_ID) != 0;
}

void CExtBarButton::SetAutoChangeID(bool bOn)
{
    // Becoming set re-applies the effective id first, so that a derived
    // button can react.
    if (bOn && (m_nFlagsB & FLAG_B_AUTOCHANGE_ID) == 0)
        SetCmdID(m_nCmdIdEffective, true, false);
    // As with the separated drop-down, the node is updated even when the button's own bit already
    // has the wanted value.
    if (m_pCmdNodeActive != nullptr)
        m_pCmdNodeActive->ModifyFlags(bOn ? DWORD(CExtCustomizeCmdTreeNode::__ECTN_TBB_AUTOCHANGE_ID) : 0,
                                      bOn ? 0 : DWORD(CExtCustomizeCmdTreeNode::__ECTN_TBB_AUTOCHANGE_ID));
    if (((m_nFlagsB & FLAG_B_AUTOCHANGE_ID) != 0) == bOn)
        return;
    if (bOn)
        m_nFlagsB |= FLAG_B_AUTOCHANGE_ID;
    else
        m_nFlagsB &= ~FLAG_B_AUTOCHANGE_ID;
    UpdateCtrl();
}

// A bar fixed to horizontal overrides the node and the button's bit, so on such a bar
// SetNoRotateVerticalText stores a value without changing this answer.
bool CExtBarButton::IsNoRotateVerticalText() const
{
    if (m_pBar != nullptr && m_pBar->IsFixedHorizontal())
        return true;
    if (m_pCmdNodeActive != nullptr)
        return (m_pCmdNodeActive->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_NO_ROTATE_VL) != 0;
    return (m_nFlagsB & FLAG_B_NO_ROTATE_TEXT) != 0;
}

void CExtBarButton::SetNoRotateVerticalText(bool bOn)
{
    if (m_pCmdNodeActive != nullptr)
        m_pCmdNodeActive->ModifyFlags(bOn ? DWORD(CExtCustomizeCmdTreeNode::__ECTN_TBB_NO_ROTATE_VL) : 0,
                                      bOn ? 0 : DWORD(CExtCustomizeCmdTreeNode::__ECTN_TBB_NO_ROTATE_VL));
    if (((m_nFlagsB & FLAG_B_NO_ROTATE_TEXT) != 0) == bOn)
        return;
    if (bOn)
        m_nFlagsB |= FLAG_B_NO_ROTATE_TEXT;
    else
        m_nFlagsB &= ~FLAG_B_NO_ROTATE_TEXT;
    UpdateCtrl();
}

DWORD CExtBarButton::GetStyle() const
{
    return m_dwStyle;
}

void CExtBarButton::SetStyle(DWORD dwStyle)
{
    // Adding the wanted bits and removing all others leaves exactly dwStyle, while the animation,
    // node and control updates of ModifyStyle still run.
    ModifyStyle(dwStyle, ~dwStyle);
}

// The one path by which a style change reaches the look, the ids, the hosted control and the
// command node. Code that writes m_dwStyle directly skips all of these.
void CExtBarButton::ModifyStyle(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwStyle;
    // Removal is applied last, so a bit named in both arguments ends up cleared: old 1, add 6,
    // remove 2 gives 5.
    const DWORD dwNew = (dwOld | dwAdd) & ~dwRemove;
    // A change between the released and the pressed or checked look fades
    // from the old appearance to the new one (kind 2 pressing, 3 releasing).
    const bool bOldPressed = HasPressedLook(dwOld);
    const bool bNewPressed = HasPressedLook(dwNew);
    const int nLookKind = bNewPressed ? kAnimationPressed : kAnimationReleased;
    bool bLookCaptured = false;
    if (bOldPressed != bNewPressed && m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr)
    {
        // The running animation is stopped and the old look captured before m_dwStyle changes,
        // because the picture is made by painting the button in its current state.
        m_pBar->StopClientAnimation(this);
        bLookCaptured = CaptureHostState(true, nLookKind);
    }
    m_dwStyle = dwNew;
    // The drop-down part stays hot while its menu is tracked or the mouse is over the button.
    // Otherwise it would keep its mark after both are over.
    if ((dwNew & STYLE_MENU_TRACKED) == 0 && !IsHover())
        m_nFlagsB &= ~FLAG_B_DROPDOWN_HOT;
    OnStateChanged();
    // The counterpart of SetCmdID: there id 0 makes a separator, here the separator bit resets
    // both ids to 0. Clearing the bit later does not bring the old ids back.
    if ((m_dwStyle & STYLE_SEPARATOR) != 0)
        m_nCmdIdBasic = m_nCmdIdEffective = 0;
    UpdateCtrl();
    SyncNodeHiddenFlag();
    // The second picture is taken after all state is updated. The animation starts only if both
    // captures worked, so a hidden or windowless button simply switches its look.
    if (bLookCaptured && CaptureHostState(false, nLookKind))
        m_pBar->StartClientAnimation(this, nLookKind);
}

// Does nothing here. ModifyStyle calls it with the new style already stored, but before a
// separator's ids are cleared and the control is updated.
void CExtBarButton::OnStateChanged() {}

// Copies STYLE_HIDDEN one way, from the button to its active node, so that the command tree agrees
// with what the bar shows. Without a bar the node is left alone.
void CExtBarButton::SyncNodeHiddenFlag()
{
    if (m_pBar != nullptr && m_pCmdNodeActive != nullptr)
        m_pCmdNodeActive->ModifyFlags(
            (m_dwStyle & STYLE_HIDDEN) != 0 ? DWORD(CExtCustomizeCmdTreeNode::__ECTN_HIDDEN) : 0,
            (m_dwStyle & STYLE_HIDDEN) != 0 ? 0 : DWORD(CExtCustomizeCmdTreeNode::__ECTN_HIDDEN));
}

// Highlighting is a second source of the hot look beside real hover. PaintButton uses it when no
// menu is being tracked and the bar does not keep hover while tracking. Only the bit changes here,
// so the caller has to redraw.
void CExtBarButton::HighlightOn()
{
    m_nFlagsB |= FLAG_B_HIGHLIGHT;
}

void CExtBarButton::HighlightOff()
{
    m_nFlagsB &= ~FLAG_B_HIGHLIGHT;
}

bool CExtBarButton::IsHighlighted() const
{
    return (m_nFlagsB & FLAG_B_HIGHLIGHT) != 0;
}

void CExtBarButton::SetVertDocked(bool bVertDocked)
{
    if (bVertDocked)
        m_nFlagsA |= FLAG_A_VERT_DOCKED;
    else
        m_nFlagsA &= ~FLAG_A_VERT_DOCKED;
}

// Each layout has its own wrap bit, so a row break in one does not disturb the others. Mode 0 is
// horizontal, 1 vertical, and any other value reads the third bit.
bool CExtBarButton::IsWrap(int nLayoutMode) const
{
    const BYTE nBit = nLayoutMode == 0 ? FLAG_A_WRAP_H : nLayoutMode == 1 ? FLAG_A_WRAP_V : FLAG_A_WRAP_F;
    return (m_nFlagsA & nBit) != 0;
}

void CExtBarButton::SetWrap(int nLayoutMode, bool bWrap)
{
    const BYTE nBit = nLayoutMode == 0 ? FLAG_A_WRAP_H : nLayoutMode == 1 ? FLAG_A_WRAP_V : FLAG_A_WRAP_F;
    if (bWrap)
        m_nFlagsA |= nBit;
    else
        m_nFlagsA &= ~nBit;
}

bool CExtBarButton::IsSeparator()
{
    return (m_dwStyle & STYLE_SEPARATOR) != 0;
}

bool CExtBarButton::IsDisabled() const
{
    return (m_dwStyle & STYLE_DISABLED) != 0;
}

bool CExtBarButton::IsIndeterminate() const
{
    return (m_dwStyle & STYLE_INDETERMINATE) != 0;
}

bool CExtBarButton::IsCheckedOrTracked() const
{
    return (m_dwStyle & (STYLE_CHECKED | STYLE_MENU_TRACKED)) != 0;
}

// Visibility has two independent switches, this flag and STYLE_HIDDEN, and a button is shown only
// when the first is set and the second is clear. Showing a parent therefore does not reveal a
// child that carries STYLE_HIDDEN.
void CExtBarButton::Show(bool bShow)
{
    if (bShow)
        m_nFlagsA |= FLAG_A_VISIBLE;
    else
        m_nFlagsA &= ~FLAG_A_VISIBLE;
    UpdateCtrl();
    for (CExtBarButton* pChild : m_arrChildren)
        pChild->Show(bShow);
}

bool CExtBarButton::IsVisible() const
{
    return (m_nFlagsA & FLAG_A_VISIBLE) != 0;
}

// Changes the hover flag between two captures, so that the hot look fades instead of jumping. It
// does not invalidate the button; OnHover calls RedrawButton afterwards.
void CExtBarButton::SetHover(bool bHover)
{
    // Entering fades in the hot look (kind 0), leaving fades it out (1).
    const int nHoverKind = bHover ? 0 : 1;
    bool bHoverCaptured = false;
    if (IsHover() != bHover && IsAnimationEnabled() && m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr)
    {
        m_pBar->StopClientAnimation(this);
        // Pictures left from an interrupted fade are dropped, so that the new one starts from the
        // look the button has now.
        EmptyAnimationState();
        bHoverCaptured = CaptureHostState(true, nHoverKind);
    }
    if (bHover)
        m_nFlagsA |= FLAG_A_HOVER;
    else
        m_nFlagsA &= ~FLAG_A_HOVER;
    if (bHoverCaptured && CaptureHostState(false, nHoverKind))
        m_pBar->StartClientAnimation(this, nHoverKind);
    UpdateCtrl();
}

// The picture of an animation frame: the button as it paints now.
void CExtBarButton::PaintAnimatedElement(CDC& dc, const RECT& /*rcElement*/, bool /*bStart*/, int /*nAnimationKind*/)
{
    PaintSimple(dc);
}

bool CExtBarButton::IsHover() const
{
    return (m_nFlagsA & FLAG_A_HOVER) != 0;
}

// Commands are stored per profile, and the profile is found through the bar's window. A button
// whose bar has no window yet therefore has no command, which also leaves it without icon and,
// lacking a node, without text.
CExtCmdItem* CExtBarButton::FindCmdItem(bool bEffective) const
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    const UINT nCmdID = GetCmdID(bEffective);
    if (!CExtCmdManager::IsCommandId(nCmdID))
        return nullptr;
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_pBar->GetSafeHwnd());
    return lpszProfile != nullptr ? g_CmdManager->FindCommand(lpszProfile, nCmdID) : nullptr;
}

// The node's text comes first, because customization can rename a button without touching the
// shared command.
CString CExtBarButton::GetButtonText()
{
    if ((m_dwStyle & STYLE_SEPARATOR) != 0)
        return CString();
    CExtCmdItem* pCmdItem = FindCmdItem(true);
    if (m_pCmdNodeActive != nullptr)
        return m_pCmdNodeActive->GetTextInToolbar(pCmdItem, false);
    if (pCmdItem == nullptr)
        return CString();
    CString sText = pCmdItem->m_sToolbarText;
    // Text after a tab is not part of the label: "Open\tCtrl+O" is shown as "Open".
    const int nTab = sText.Find('\t');
    if (nTab >= 0)
        sText = sText.Left(nTab);
    return sText;
}

void CExtBarButton::SetRect(const RECT& rc)
{
    m_rc = rc;
    // The animation side keeps its own rectangle. It has to move together with m_rc, or fades
    // would be drawn at the old place.
    SetElementRect(rc);
    if (m_hWndCtrl != nullptr)
        UpdateCtrl();
}

void CExtBarButton::GetRect(RECT& rc)
{
    rc = m_rc;
}

CRect CExtBarButton::GetRect() const
{
    return m_rc;
}

// Cuts the arrow part from the far end of the button: the bottom of a vertical one, the right of a
// horizontal one, or the left when the bar's window has right-to-left layout.
CRect CExtBarButton::GetDropDownRect() const
{
    CRect rc = m_rc;
    const bool bVertical = (m_nFlagsA & FLAG_A_VERT_DOCKED) != 0 && !IsHorizontalText();
    const int nSize = GetDropDownSize(!bVertical);
    if (bVertical)
    {
        rc.top = std::max(rc.top, rc.bottom - nSize);
        return rc;
    }
    const bool bRightToLeft = m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr &&
                              (::GetWindowLongA(m_pBar->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    if (bRightToLeft)
        rc.right = std::min(rc.right, rc.left + nSize);
    else
        rc.left = std::max(rc.left, rc.right - nSize);
    // The part is limited to the button itself. For x 10 to 50 and an arrow size of 12 it spans 38
    // to 50; a size of 60 would start at -10 and is held at 10.
    return rc;
}

CRect CExtBarButton::GetRectWithoutDropDown() const
{
    CRect rc = m_rc;
    if (IsSeparatedDropDown())
        rc.right = GetDropDownRect().left;
    return rc;
}

void CExtBarButton::SetSize(const SIZE& size)
{
    m_size = size;
}

CSize CExtBarButton::GetSize() const
{
    return m_size;
}

// Replaces the button's menu and records who has to destroy the new one. The previous menu is
// destroyed only if the button owned it and the handle differs, so setting the same handle again
// merely updates the flags.
void CExtBarButton::SetMenu(HMENU hMenu, bool bFirstSubMenu, bool bOwn)
{
    if (m_hMenu != nullptr && m_hMenu != hMenu && (m_nFlagsB & FLAG_B_OWN_MENU) != 0 && ::IsMenu(m_hMenu))
        ::DestroyMenu(m_hMenu);
    m_hMenu = hMenu;
    // The menu's commands are handed to the command manager under the bar's profile. This needs
    // the bar's window, so a menu set before the window exists is stored without being imported.
    if (hMenu != nullptr && m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr)
    {
        if (LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_pBar->GetSafeHwnd()))
            g_CmdManager->ImportMenu(lpszProfile, hMenu);
    }
    if (bFirstSubMenu)
        m_nFlagsA |= FLAG_A_MENU_FIRST_SUB;
    else
        m_nFlagsA &= ~FLAG_A_MENU_FIRST_SUB;
    // A button that receives a menu becomes enabled. This writes the style directly, so neither a
    // fade nor a control update follows.
    m_dwStyle &= ~DWORD(STYLE_DISABLED);
    if (bOwn)
        m_nFlagsB |= FLAG_B_OWN_MENU;
    else
        m_nFlagsB &= ~FLAG_B_OWN_MENU;
}

HMENU CExtBarButton::GetMenu() const
{
    return m_hMenu;
}

// A disabled button with a menu can still open it; only its own command is blocked.
bool CExtBarButton::CanTrackMenuWhenDisabled() const
{
    return HasMenu(false);
}

bool CExtBarButton::HasDropDownArrow() const
{
    return m_pBar != nullptr && HasMenu(false) && !m_pBar->IsMenuBarLike();
}

// A native menu is enough by itself. Otherwise the active node decides, either by its popup flag
// or by having child nodes, so a node flagged as a popup counts even while it is empty.
bool CExtBarButton::HasMenu(bool /*bForCustomize*/) const
{
    if (m_hMenu != nullptr)
        return true;
    if (m_pCmdNodeActive != nullptr)
        return (m_pCmdNodeActive->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_POPUP) != 0 ||
               m_pCmdNodeActive->GetNodeCount() > 0;
    return false;
}

bool CExtBarButton::IsMenuFirstSubMenu() const
{
    return (m_nFlagsA & FLAG_A_MENU_FIRST_SUB) != 0;
}

int CExtBarButton::GetDropDownSize(bool bHorizontal) const
{
    return m_pBar != nullptr
               ? m_pBar->GetDropDownWidth(this, bHorizontal)
               : ButtonPaintManager()->GetDropDownButtonExtent(const_cast<CExtBarButton*>(this), bHorizontal);
}

// Works out the size in stages: icon with margins, text with margins, padding, the theme's
// adjustment, the drop-down part and the theme's extra size. The result is both stored in m_size
// and returned. Starting from nMinCx and nMinCy, the content can only enlarge the button.
CSize CExtBarButton::MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal)
{
    // Text that must not be rotated is measured as on a horizontal bar, even when the bar stands
    // upright.
    if (IsNoRotateVerticalText())
        bHorizontal = true;
    // A hosted control gives the size (not on a vertical bar that hides it).
    if (m_hWndCtrl != nullptr && ::IsWindow(m_hWndCtrl) &&
        ((m_nFlagsA & FLAG_A_VERT_DOCKED) == 0 || IsCtrlVisibleVertically()))
    {
        CRect rcCtrl;
        ::GetWindowRect(m_hWndCtrl, &rcCtrl);
        // The control's width is taken as it is, and its height is raised to the minimum if
        // needed: a control of 120 x 21 with nMinCy 22 gives 120 x 22. Icon, text and drop-down
        // part are not added.
        m_size = CSize(rcCtrl.Width(), std::max(static_cast<int>(rcCtrl.Height()), nMinCy));
        return m_size;
    }
    CSize size(nMinCx, nMinCy);
    // A separator takes 6 pixels along the bar and the minimum size across it.
    if ((m_dwStyle & STYLE_SEPARATOR) != 0)
    {
        if (bHorizontal)
            size.cx = 6;
        else
            size.cy = 6;
    }
    else
    {
        // Without a node and a command there is nothing to measure. The minimum size is returned
        // before any theme or drop-down extra is added.
        if (m_pCmdNodeActive == nullptr && FindCmdItem(true) == nullptr)
        {
            m_size = size;
            return size;
        }
        CSize sizeIcon(0, 0);
        CExtCmdIcon* pIcon = GetIconPtr();
        if (pIcon != nullptr && !pIcon->IsEmpty())
        {
            sizeIcon = pIcon->GetSize();
            if (IsLargeIcons())
            {
                sizeIcon.cx *= 2;
                sizeIcon.cy *= 2;
            }
            // On a vertical bar the content is turned, so the top and bottom margins add to the
            // width and the left and right ones to the height. Text margins and padding below
            // follow the same rule.
            const CRect rcMargins = GetIconMargins();
            if (bHorizontal)
                sizeIcon += CSize(rcMargins.left + rcMargins.right, rcMargins.top + rcMargins.bottom);
            else
                sizeIcon += CSize(rcMargins.top + rcMargins.bottom, rcMargins.left + rcMargins.right);
        }
        CSize sizeContent = sizeIcon;
        const CString sText = GetButtonText();
        if (!sText.IsEmpty())
        {
            CFont* pFont = m_pBar != nullptr ? m_pBar->GetButtonFont(!bHorizontal, true, this) : nullptr;
            HFONT hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle())
                                           : static_cast<HFONT>(ButtonPaintManager()->m_FontNormal.GetSafeHandle());
            HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
            // A wrap width of 0 or more fixes the width and lets DrawText grow the height over
            // several lines. A negative one measures a single line, where the width grows instead.
            CRect rcText(0, 0, GetTextWrapWidth() >= 0 ? GetTextWrapWidth() : 0, 0);
            UINT nFormat = DT_CALCRECT | DT_SINGLELINE;
            if (GetTextWrapWidth() >= 0)
                nFormat = DT_CALCRECT | DT_WORDBREAK;
            ::DrawTextA(dc.GetSafeHdc(), sText, sText.GetLength(), &rcText, nFormat);
            ::SelectObject(dc.GetSafeHdc(), hOldFont);
            // DrawText measures upright text, so width and height change places for a vertical
            // button.
            CSize sizeText =
                bHorizontal ? CSize(rcText.Width(), rcText.Height()) : CSize(rcText.Height(), rcText.Width());
            const CRect rcMargins = GetTextMargins();
            if (bHorizontal)
                sizeText += CSize(rcMargins.left + rcMargins.right, rcMargins.top + rcMargins.bottom);
            else
                sizeText += CSize(rcMargins.top + rcMargins.bottom, rcMargins.right + rcMargins.left);
            const int nPlacement = GetIconTextPlacement();
            // Along the bar: x in a horizontal button, y in a vertical one.
            auto along = [bHorizontal](CSize& s) -> LONG& { return bHorizontal ? s.cx : s.cy; };
            auto across = [bHorizontal](CSize& s) -> LONG& { return bHorizontal ? s.cy : s.cx; };
            // The low two bits of the placement choose the arrangement. Value 8 (8 & 3 = 0) puts
            // icon and text one after the other: 20 and 44 pixels make 64 along the bar. Value 5
            // (5 & 3 = 1, 5 & 0x1C = 4) stacks them across it. Value 9 leaves the content size at
            // zero.
            if ((nPlacement & 3) != 1)
            {
                along(sizeContent) = along(sizeIcon) + along(sizeText);
                across(sizeContent) = std::max(across(sizeIcon), across(sizeText));
            }
            else if ((nPlacement & 0x1C) != 8)
            {
                across(sizeContent) = across(sizeIcon) + across(sizeText);
                along(sizeContent) = std::max(along(sizeIcon), along(sizeText));
            }
            else
            {
                sizeContent = CSize(0, 0);
            }
            // Items of a menu bar get 10 more pixels along the bar as space between the captions;
            // this applies only when there is text.
            if (m_pBar != nullptr && m_pBar->IsMenuBarLike())
                along(sizeContent) += 10;
        }
        const CRect rcPadding = GetPadding();
        if (bHorizontal)
            sizeContent += CSize(rcPadding.left + rcPadding.right, rcPadding.top + rcPadding.bottom);
        else
            sizeContent += CSize(rcPadding.top + rcPadding.bottom, rcPadding.left + rcPadding.right);
        size.cx = std::max(size.cx, sizeContent.cx);
        size.cy = std::max(size.cy, sizeContent.cy);
        SIZE adjusted = size;
        ButtonPaintManager()->AdjustBarButtonSize(this, adjusted);
        size = adjusted;
    }
    // The arrow part is added after the theme's adjustment, so the theme sees the size of the
    // content alone. Items of a menu bar show no arrow and get no room for one.
    if (HasMenu(false) && (m_pBar == nullptr || !m_pBar->IsMenuBarLike()))
    {
        if (bHorizontal)
            size.cx += GetDropDownSize(true);
        else
            size.cy += GetDropDownSize(false);
    }
    // The theme's extra size is added along the bar but acts only as a minimum across it. Extra 4
    // x 24 on a horizontal 30 x 22 button gives 34 x 24.
    const CSize sizeExtra = ButtonPaintManager()->GetBarButtonExtraSize(this);
    if (bHorizontal)
    {
        size.cx += sizeExtra.cx;
        size.cy = std::max(size.cy, sizeExtra.cy);
    }
    else
    {
        size.cy += sizeExtra.cy;
        size.cx = std::max(size.cx, sizeExtra.cx);
    }
    m_size = size;
    return size;
}

// The result is the icon in its normal size; doubling it for large icons is left to MeasureButton
// and PaintButton, which have to agree on the factor 2.
CExtCmdIcon* CExtBarButton::GetIconPtr()
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_pBar->GetSafeHwnd());
    if (lpszProfile == nullptr)
        return nullptr;
    if (!CExtCmdManager::IsCommandId(m_nCmdIdEffective))
        return nullptr;
    if (m_pCmdNodeActive != nullptr)
    {
        CExtCmdIcon* pIcon =
            m_pCmdNodeActive->GetIconInToolbar(g_CmdManager->FindCommand(lpszProfile, m_nCmdIdEffective), false);
        // A node without an icon ends the search, so the command's own icon is not used in its
        // place. For an auto-change node that has one, the icon of the effective command is
        // returned instead, since the button shows the command chosen last.
        if (pIcon == nullptr)
            return nullptr;
        if ((m_pCmdNodeActive->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_AUTOCHANGE_ID) == 0)
            return pIcon;
    }
    return g_CmdManager->GetCommandIcon(lpszProfile, m_nCmdIdEffective);
}

CExtCmdIcon& CExtBarButton::GetIconOrEmpty()
{
    // One empty icon is shared by all buttons, so callers must not change what they get by
    // reference.
    static CExtCmdIcon s_emptyIcon;
    CExtCmdIcon* pIcon = GetIconPtr();
    return pIcon != nullptr ? *pIcon : s_emptyIcon;
}

// Commands and notifications go to the bar's owner, and to its parent window when no owner is set.
CWnd* CExtBarButton::GetCmdTargetWnd() const
{
    if (m_pBar == nullptr)
        return nullptr;
    CWnd* pOwner = m_pBar->GetOwner();
    return pOwner != nullptr ? pOwner : m_pBar->GetParent();
}

// Text is turned only if all of this holds: the bar is not fixed to horizontal, it is not aligned
// to top or bottom, the button is marked as docked vertically, and rotation is not forbidden for
// it.
bool CExtBarButton::IsHorizontalText() const
{
    if (m_pBar == nullptr)
        return true;
    if (m_pBar->IsFixedHorizontal())
        return true;
    const DWORD dwBarStyle = m_pBar->GetBarStyle();
    if ((dwBarStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0 || (m_nFlagsA & FLAG_A_VERT_DOCKED) == 0)
        return true;
    return IsNoRotateVerticalText();
}

bool CExtBarButton::IsVisibleForPaint(CDC& dc) const
{
    return IsVisible() && (m_dwStyle & STYLE_HIDDEN) == 0 && dc.RectVisible(&m_rc);
}

// Gathers the button's state into one data record and leaves the drawing to the current theme.
// Nothing is drawn for a hidden button, an empty rectangle or one outside the clip area of the
// device context.
void CExtBarButton::PaintButton(CDC& dc, bool bPaintParents, bool /*bPaintChildren*/, bool /*bChildFlag*/)
{
    if (!IsVisibleForPaint(dc) || m_rc.IsRectEmpty())
        return;
    // Parents are painted first, so that this button lands on top of them. They are asked not to
    // paint children, which keeps the call from coming back here.
    if (bPaintParents && m_pParentButton != nullptr)
        m_pParentButton->PaintButton(dc, true, false, true);
    const CString sText = GetButtonText();
    CExtCmdIcon* pIcon = GetIconPtr();
    // The enlarged icon has to live until the theme call at the end, because the data record holds
    // only a pointer to it. If resizing fails, the pointer stays on the normal icon.
    CExtCmdIcon iconLarge;
    if (pIcon != nullptr && !pIcon->IsEmpty() && IsLargeIcons())
    {
        CSize sizeIcon = pIcon->GetSize();
        if (iconLarge.AssignResized(*pIcon, CSize(sizeIcon.cx * 2, sizeIcon.cy * 2)))
            pIcon = &iconLarge;
    }
    CExtPaintManager::PushButtonPaintData data;
    data.m_pOwner = this;
    data.m_bHorizontal = IsHorizontalText();
    data.m_rcButton = m_rc;
    data.m_sText = sText;
    data.m_pIcon = pIcon;
    const bool bCustomize = m_pBar != nullptr && m_pBar->IsCustomizeMode();
    bool bPushed = false;
    bool bEnabled = true;
    bool bHover = false;
    bool bIndeterminate = false;
    // In customize mode the live state is ignored: every button is drawn enabled and at rest, so
    // that disabled ones can be arranged as well.
    if (!bCustomize)
    {
        bPushed = IsCheckedOrTracked();
        bEnabled = !IsDisabled();
        bHover = IsHover();
        const bool bTracking = CExtToolControlBar::g_bMenuTracking || CExtPopupMenuWnd::IsAnyMenuTracking();
        // While a menu is tracked, the hot look is taken away from the buttons; otherwise a
        // highlight counts like hover. A bar that keeps hover while tracking skips both and shows
        // the plain hover flag.
        if (m_pBar == nullptr || !m_pBar->KeepsHoverWhileTracking())
        {
            if (bTracking)
                bHover = false;
            else if (!bHover)
                bHover = IsHighlighted();
        }
        bIndeterminate = IsIndeterminate();
    }
    data.m_bPushed = bPushed;
    data.m_bEnabled = bEnabled;
    data.m_bHover = bHover;
    data.m_bIndeterminate = bIndeterminate;
    data.m_bDropDown = HasDropDownArrow();
    data.m_hFont = nullptr;
    // A disabled button is flat whatever its other state; an enabled one is flat when it is
    // neither hot nor pushed.
    data.m_bFlat = !bEnabled || (!bHover && !bPushed);
    // A menu-bar item at rest shows the bar's own background.
    data.m_bTransparentBackground = data.m_bFlat && m_pBar != nullptr && m_pBar->IsMenuBarLike();
    data.m_rcContentPadding = GetPadding();
    data.m_nIconAlign = static_cast<DWORD>(GetIconTextPlacement());
    data.m_nTextAlign = static_cast<DWORD>(GetTextAlignment());
    data.m_rcIconPadding = GetIconMargins();
    data.m_rcTextMargins = GetTextMargins();
    data.m_bWordBreak = GetTextWrapWidth() >= 0;
    if (IsSeparatedDropDown())
    {
        data.m_bSplitDropDown = true;
        data.m_bDropDownPartHover = (m_nFlagsB & FLAG_B_DROPDOWN_HOT) != 0;
        // The arrow part looks pushed only if it was the hot part, so pressing the main part of a
        // split button leaves the arrow at rest.
        data.m_bDropDownPartPushed = data.m_bDropDownPartHover && bPushed && !bCustomize;
    }
    // COLORREF(-1) means that the bar has no wish, and the theme keeps its own text colours. Any
    // other answer replaces the normal, hot and pushed colours alike.
    const COLORREF clrText = QueryTextColor(dc);
    if (clrText != COLORREF(-1))
        data.m_clrNormalText = data.m_clrHoverText = data.m_clrPushedText = clrText;
    data.m_bChecked = (m_dwStyle & STYLE_CHECKED) != 0;
    // Once the button's menu window is visible, its hover, pushed and checked looks are all
    // cleared and it is drawn flat. Until then it keeps the state worked out above.
    if (CExtToolControlBar::g_bMenuTracking && m_pBar != nullptr && m_pBar->GetTrackingButtonIndex() >= 0 &&
        m_pBar->GetButton(m_pBar->GetTrackingButtonIndex()) == this)
    {
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        if (pMenu != nullptr && pMenu->GetSafeHwnd() != nullptr && pMenu->IsWindowVisible())
        {
            data.m_bHover = data.m_bPushed = data.m_bChecked = false;
            data.m_bDropDownPartHover = data.m_bDropDownPartPushed = false;
            data.m_bFlat = true;
        }
    }
    ButtonPaintManager()->PaintPushButtonPart(dc, data);
}

void CExtBarButton::PaintSimple(CDC& dc)
{
    PaintButton(dc, false, false, false);
}

COLORREF CExtBarButton::QueryTextColor(CDC& /*dc*/) const
{
    return m_pBar != nullptr ? m_pBar->OnQueryButtonTextColor(this) : COLORREF(-1);
}

CExtPopupMenuWnd* CExtBarButton::CreatePopupMenu()
{
    return CExtPopupMenuWnd::InstantiatePopupMenu(m_pBar != nullptr ? m_pBar->GetSafeHwnd() : nullptr,
                                                  RUNTIME_CLASS(CExtPopupMenuWnd), this);
}

// Opens the button's menu and makes this button the tracked one of its bar. The return value is
// UINT(-1) on success as well as on failure, so a caller has to look at the tracking state to
// learn whether a menu opened.
UINT CExtBarButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr || m_pBar->IsCustomizeMode())
        return UINT(-1);
    if (IsDisabled() && !CanTrackMenuWhenDisabled())
        return UINT(-1);
    if (!HasMenu(false))
        return UINT(-1);
    const int nIndex = m_pBar->IndexOfButton(this);
    // The menu of this button is already open; opening it again would close it and start anew.
    if (CExtToolControlBar::g_bMenuTracking && m_pBar->GetTrackingButtonIndex() == nIndex)
        return UINT(-1);
    if (IsSeparatedDropDown())
        m_nFlagsB |= FLAG_B_DROPDOWN_HOT;
    // Cancelling the other bars can end menu mode, so the flag is saved and put back. This keeps
    // menu mode on when the mouse moves from one open menu to the next.
    const bool bWasTracking = CExtToolControlBar::g_bMenuTracking;
    CExtToolControlBar::CancelAllBarsTracking();
    CExtToolControlBar::g_bMenuTracking = bWasTracking;

    CExtPopupMenuWnd* pPopup = CreatePopupMenu();
    if (pPopup == nullptr)
        return UINT(-1);
    DWORD dwFlags = GetTrackPopupFlags() | 0x820;
    if (bNoAnimation)
        dwFlags |= 0x8000;
    if (bSelectAny)
        dwFlags |= 0x40;
    CWnd* pCmdTarget = GetCmdTargetWnd();
    HWND hWndCmdTarget = pCmdTarget != nullptr ? pCmdTarget->GetSafeHwnd() : m_pBar->GetSafeHwnd();
    pPopup->InitPopupMenu(hWndCmdTarget);
    // The bar learns of the menu's close (g_nMsgNotifyMenuClosed).
    pPopup->SetOwnerBarHwnd(m_pBar->GetSafeHwnd());
    // The popup has not been opened yet and still belongs to this method, so it is deleted here.
    // After TrackPopupMenu has been called it is no longer deleted by this code.
    if (!FillDropDownPopup(pPopup, hWndCmdTarget))
    {
        delete pPopup;
        return UINT(-1);
    }
    CRect rcButton = m_rc;
    // The caller passes the point in client coordinates, while the menu is placed in screen
    // coordinates. The point and a copy of the rectangle are converted; m_rc stays as it is.
    m_pBar->ClientToScreen(&rcButton);
    m_pBar->ClientToScreen(&point);
    if (CExtToolControlBar::g_bMenuTrackingByKeyboard)
        dwFlags |= 0x100;
    m_pBar->SetTrackingButton(nIndex);
    // Opening a menu can dispatch messages that destroy the bar. The handle is kept so that
    // IsWindow can be asked before m_pBar is used again.
    HWND hWndBar = m_pBar->GetSafeHwnd();
    // An auto-change button needs to know which command was chosen, so its menu runs in a loop of
    // its own. In help mode, and on a bar that sits inside a popup menu, the usual path is taken
    // instead.
    if (IsAutoChangeID() && !IsBarInHelpMode(m_pBar) &&
        !(m_pBar->GetParent() != nullptr && m_pBar->GetParent()->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd))))
    {
        TrackAutoChangeMenu(pPopup, dwFlags, point, rcButton);
        return UINT(-1);
    }
    // Set before the menu opens, because painting during the opening already needs to know the
    // button; it is cleared again if opening fails.
    CExtToolControlBar::g_pTrackedMenuButton = this;
    // Where the theme joins the menu to the button, the bar paints the
    // button into the joined area.
    if (!pPopup->TrackPopupMenu(dwFlags, point.x, point.y, &rcButton, m_pBar,
                                reinterpret_cast<void*>(&CExtToolControlBar::PaintCombinedButton), nullptr, true))
    {
        CExtToolControlBar::g_pTrackedMenuButton = nullptr;
        if (::IsWindow(hWndBar))
            CExtToolControlBar::CancelAllBarsTracking();
        return UINT(-1);
    }
    // Opening this menu closed the one it replaces, and that close ended
    // every bar's tracking: this button is the tracked one again.
    CExtToolControlBar::g_pTrackedMenuButton = this;
    CExtToolControlBar::g_bMenuTracking = true;
    if (::IsWindow(hWndBar))
    {
        m_pBar->SetTrackedPopup(pPopup);
        m_pBar->SetTrackingButton(nIndex);
    }
    return UINT(-1);
}

// The command node takes precedence over the native menu. False means that there is nothing to
// show, and OnTrackPopup then drops the popup.
bool CExtBarButton::FillDropDownPopup(CExtPopupMenuWnd* pPopup, HWND hWndCmdTarget)
{
    if (m_pCmdNodeActive != nullptr)
        return pPopup->BuildFromCommandNode(hWndCmdTarget, m_pCmdNodeActive, true);
    // A menu loaded from a resource often has a single top entry whose submenu holds the real
    // items; the flag selects that submenu instead of the bar-like top level.
    HMENU hMenu = IsMenuFirstSubMenu() ? ::GetSubMenu(m_hMenu, 0) : m_hMenu;
    return hMenu != nullptr && pPopup->UpdateFromMenu(hMenu, true, false);
}

void CExtBarButton::TrackAutoChangeMenu(CExtPopupMenuWnd* pPopup, DWORD dwFlags, CPoint ptScreen,
                                        const CRect& rcButtonScreen)
{
    // The menu runs to its end here and hands the chosen command back
    // instead of sending it; the button then takes it and executes it.
    HWND hWndBar = m_pBar->GetSafeHwnd();
    // The bar is copied to a local because the message loop below can destroy this button, after
    // which m_pBar must not be read.
    CExtToolControlBar* pBar = m_pBar;
    CExtToolControlBar::g_bMenuTracking = true;
    CExtToolControlBar::g_pTrackedMenuButton = this;
    UINT nChosen = 0;
    const bool bRan = pPopup->TrackPopupMenu(dwFlags | TPMX_DO_MESSAGE_LOOP | TPMX_NO_WM_COMMAND, ptScreen.x,
                                             ptScreen.y, &rcButtonScreen, nullptr, nullptr, &nChosen);
    CExtToolControlBar::g_pTrackedMenuButton = nullptr;
    // If the bar's window is gone, the button may be gone with it, so the method leaves without
    // touching a member.
    if (!::IsWindow(hWndBar))
        return;
    if (!bRan)
    {
        CExtToolControlBar::CancelAllBarsTracking();
        return;
    }
    // The bar lives, but the button may have been removed from it while the menu ran. The lookup
    // only compares the pointer, so it can be done before any member is used.
    if (pBar->IndexOfButton(this) < 0)
        return;
    // The menu is closed: the bar leaves menu-tracking mode with it (else
    // the next hover would open menus by itself).
    CExtToolControlBar::g_bMenuTracking = false;
    pBar->SetTrackingButton(-1);
    ModifyStyle(0, STYLE_MENU_TRACKED);
    pBar->Invalidate();
    if (nChosen == 0)
        return;
    // Only the effective id changes. A button of basic id 100 that chose 205 now shows and sends
    // 205, while 100 still identifies the button itself.
    SetCmdID(nChosen, true, false);
    if (m_pCmdNodeActive != nullptr)
    {
        // The node carries its own texts, so they are renewed from the chosen command. The menu
        // text serves where the command has no tool-bar text; without a command both become empty.
        CExtCmdItem* pCmdItem = FindCmdItem(true);
        CString sText = pCmdItem != nullptr ? pCmdItem->m_sToolbarText : CString();
        if (sText.IsEmpty() && pCmdItem != nullptr)
            sText = pCmdItem->m_sMenuText;
        m_pCmdNodeActive->SetTextInToolbar(sText);
        m_pCmdNodeActive->SetTextInMenu(sText);
    }
    // The new text can need another width, so the bars are laid out before the command runs.
    if (CFrameWnd* pFrame = pBar->GetParentFrame())
        pFrame->RecalcLayout();
    else
        pBar->OnSystemSettingsChanged();
    ExecuteCommand();
    // The command may have closed the window that holds the bar. If the bar is still there and
    // holds the button, its state is refreshed at once for the new command instead of at the next
    // idle time.
    if (::IsWindow(hWndBar))
    {
        const int nIndex = pBar->IndexOfButton(this);
        if (nIndex >= 0)
            pBar->UpdateButtonCmdUI(nIndex);
    }
}

// Handles the mouse entering or leaving: it notifies the command receiver, sets the status-bar
// prompt, lights the button and, in menu mode, opens its menu. On leaving, the hover flag itself
// is not cleared here.
void CExtBarButton::OnHover(CPoint point, bool bEnter, bool* pbHandled)
{
    if (pbHandled != nullptr)
        *pbHandled = false;
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr || m_pBar->IsCustomizeMode())
        return;
    const bool bTracking = CExtPopupMenuWnd::IsAnyMenuTracking();
    if (!bTracking && !IsBarInHelpMode(m_pBar))
    {
        // The command receiver hears that the button is covered (1) or left
        // (0), as it hears of menu items; its answer is the suppress bit.
        CWnd* pReceiver = GetCmdTargetWnd();
        if (pReceiver != nullptr && pReceiver->GetSafeHwnd() != nullptr)
        {
            // The receiver is foreign code and may destroy the bar during the message, so the
            // handle is tested before the method goes on.
            HWND hWndBar = m_pBar->GetSafeHwnd();
            CExtPopupMenuWnd::ItemCoveringNotification data;
            data.m_pBarButton = this;
            data.m_nKind = bEnter ? CExtPopupMenuWnd::ItemCoveringNotification::ICN_SELECTED
                                  : CExtPopupMenuWnd::ItemCoveringNotification::ICN_UNSELECTED;
            ::SendMessageA(pReceiver->GetSafeHwnd(), CExtPopupMenuWnd::g_nMsgItemCoveringNotification,
                           reinterpret_cast<WPARAM>(&data), 0);
            if (pbHandled != nullptr)
                *pbHandled = (data.m_nBits & CExtPopupMenuWnd::ItemCoveringNotification::SUPPRESS_TIPS) != 0;
            if (!::IsWindow(hWndBar))
                return;
        }
    }
    if (!bEnter)
    {
        // While a menu is open, the arrow part keeps its mark even though the mouse has moved away
        // into the menu.
        if (!bTracking)
            m_nFlagsB &= ~FLAG_B_DROPDOWN_HOT;
        SetStatusBarPromptForCommand(m_pBar, kIdleMessageId);
        return;
    }
    // A button inside a group lights its parents up to the top as well, so that the whole chain is
    // drawn hot.
    for (CExtBarButton* p = this; p != nullptr; p = p->m_pParentButton)
    {
        p->SetHover(true);
        p->RedrawButton(false);
    }
    if (!bTracking)
    {
        if (IsSeparatedDropDown() && GetDropDownRect().PtInRect(point))
            m_nFlagsB |= FLAG_B_DROPDOWN_HOT;
        else
            m_nFlagsB &= ~FLAG_B_DROPDOWN_HOT;
    }
    if (!CExtToolControlBar::g_bMenuTracking)
    {
        // A menu bar's menus prompt nothing; its plain commands prompt as a
        // tool bar's do where the bar asks for prompts (a ribbon's buttons).
        const bool bNoPrompt = m_pBar->IsMenuBarLike() && (HasMenu(false) || (m_pBar->GetBarStyle() & CBRS_FLYBY) == 0);
        // The cast makes ids with the top bit set negative, so UINT(-1) gets the idle prompt just
        // as 0 does.
        const UINT nPrompt = bNoPrompt || static_cast<int>(m_nCmdIdBasic) <= 0 ? kIdleMessageId : m_nCmdIdEffective;
        SetStatusBarPromptForCommand(m_pBar, nPrompt);
    }
    else if (CanSwitchTrackedMenu())
    {
        // Menu mode is on, so moving over this button replaces the open menu with its own, where
        // the bar allows it.
        OnTrackPopup(point, false, false);
    }
}

bool CExtBarButton::CanSwitchTrackedMenu() const
{
    return m_pBar != nullptr && m_pBar->CanSwitchMenuOnHover();
}

// A press opens menus and a release runs commands. The two halves are linked by
// FLAG_B_DROPDOWN_HOT, which the press sets and the release reads and clears.
void CExtBarButton::HandleClick(CPoint point, bool bDown)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    // The bar is asked before anything else, even in customize mode, where the click belongs to
    // customization and goes no further here.
    if (m_pBar->OnButtonClickVeto(this, point, bDown) || m_pBar->IsCustomizeMode())
        return;
    const bool bInDropDown = IsSeparatedDropDown() && GetDropDownRect().PtInRect(point);
    // A disabled split button still reacts on its arrow part, since its menu stays available;
    // elsewhere a disabled button ignores the click.
    if (IsDisabled() && !(CanTrackMenuWhenDisabled() && bInDropDown))
        return;
    if (bDown)
    {
        // Must be worked out before tracking is cancelled in the next statement, which may reset
        // the very state it reads.
        const bool bWasTracked = CExtToolControlBar::g_pTrackedMenuButton == this &&
                                 (CExtToolControlBar::g_bMenuTracking || CExtPopupMenuWnd::IsAnyMenuTracking());
        CExtToolControlBar::CancelAllBarsTracking();
        if (bInDropDown)
            m_nFlagsB |= FLAG_B_DROPDOWN_HOT;
        else
            m_nFlagsB &= ~FLAG_B_DROPDOWN_HOT;
        // A plain press is one on a button without menu or on the main part of a split button. It
        // only shows the prompt; the command waits for the release.
        const bool bPlainPress = (IsSeparatedDropDown() && !bInDropDown) || !HasMenu(false);
        if (bPlainPress)
        {
            SetStatusBarPromptForCommand(m_pBar, m_nCmdIdBasic);
            return;
        }
        CExtToolControlBar::g_bMenuTrackingByKeyboard = false;
        // A second press on the button whose menu was open closes that menu and does not open it
        // again.
        if (bWasTracked)
        {
            CExtPopupMenuWnd::CancelMenuTracking();
            CExtToolControlBar::g_pTrackedMenuButton = nullptr;
            return;
        }
        OnTrackPopup(point, false, false);
        return;
    }
    SetStatusBarPromptForCommand(m_pBar, kIdleMessageId);
    const bool bDropDownHot = (m_nFlagsB & FLAG_B_DROPDOWN_HOT) != 0;
    m_nFlagsB &= ~FLAG_B_DROPDOWN_HOT;
    // The release after opening a menu must not run the command as well. For a split button this
    // depends on where the press was: arrow part, no command; main part, the command runs.
    if ((HasMenu(false) && !IsSeparatedDropDown()) || bDropDownHot)
        return;
    ExecuteCommand();
}

bool CExtBarButton::OnRClick(CPoint point, bool /*bDown*/)
{
    return m_pBar != nullptr && m_pBar->OnButtonRClick(this, point);
}

// Ends tracking if this button's menu is open, then lets the bar answer. True means that the bar
// has dealt with the double click.
bool CExtBarButton::OnDoubleClickVeto(CPoint /*point*/)
{
    if (m_pBar == nullptr)
        return false;
    if (CExtToolControlBar::g_pTrackedMenuButton == this && CExtPopupMenuWnd::IsAnyMenuTracking())
        CExtToolControlBar::CancelAllBarsTracking();
    return m_pBar->OnButtonDblClick(this);
}

// The bar can stop the command twice: before the running button animations are ended, and again
// just after.
void CExtBarButton::ExecuteCommand()
{
    if (m_pBar == nullptr || m_pBar->OnButtonExecuteVeto(this))
        return;
    m_pBar->StopButtonAnimations();
    if (m_pBar->OnButtonExecuteLate(this))
        return;
    // The basic id decides whether there is a command at all, but the effective one is delivered,
    // so an auto-change button sends the command chosen last.
    if (static_cast<int>(m_nCmdIdBasic) <= 0 || m_pBar->GetSafeHwnd() == nullptr)
        return;
    if (CExtCmdItem* pCmdItem = FindCmdItem(true))
        pCmdItem->Deliver(m_pBar, true);
}

// Answers a tip control's hit test with the effective id, or -1 when there is no tip. It also
// updates which part of a split button is hot, because the two parts can have different tips.
INT_PTR CExtBarButton::GetToolTipInfo(CPoint point, TOOLINFO* pTI)
{
    if (!IsTipEnabled())
        return -1;
    const bool bInDropDown = IsSeparatedDropDown() && GetDropDownRect().PtInRect(point);
    if (bInDropDown)
        m_nFlagsB |= FLAG_B_DROPDOWN_HOT;
    else
        m_nFlagsB &= ~FLAG_B_DROPDOWN_HOT;
    m_pBar->SetTipForDropDown(bInDropDown);
    // A screen tip of the initial node for the part under the point: the
    // bar marks the tool as a screen-tip tool itself (never through the
    // tool's text, which any command's tip text could imitate); the text is
    // the tip's caption, for a tip control that shows plain texts.
    CExtCustomizeCmdScreenTip* pScreenTip =
        m_pCmdNodeInitial != nullptr ? m_pCmdNodeInitial->GetScreenTipEx(!bInDropDown) : nullptr;
    if (pScreenTip != nullptr && !pScreenTip->IsEmpty())
    {
        m_pBar->SetScreenTipTool(static_cast<UINT_PTR>(m_nCmdIdEffective), pScreenTip);
        if (pTI != nullptr)
        {
            CRect rcTool = m_rc;
            if (IsSeparatedDropDown())
                rcTool = bInDropDown ? GetDropDownRect() : GetRectWithoutDropDown();
            pTI->rect = rcTool;
            pTI->uId = m_nCmdIdEffective;
            pTI->hwnd = m_pBar->GetSafeHwnd();
            const CString sCaption =
                !pScreenTip->GetCaptionMain().IsEmpty() ? pScreenTip->GetCaptionMain() : pScreenTip->GetTextMain();
            const size_t nBytes = static_cast<size_t>(sCaption.GetLength()) + 1;
            // The text is allocated with malloc because MFC releases the text of a tool hit test
            // with free. If memory runs out, the callback value makes the tip control ask for the
            // text later.
            LPSTR lpszText = static_cast<LPSTR>(::malloc(nBytes));
            if (lpszText != nullptr)
                ::memcpy(lpszText, static_cast<LPCTSTR>(sCaption), nBytes);
            pTI->lpszText = lpszText != nullptr ? lpszText : LPSTR_TEXTCALLBACKA;
        }
        return static_cast<INT_PTR>(m_nCmdIdEffective);
    }
    // Clears the mark left by an earlier screen tip, so that this plain text is not taken for one.
    m_pBar->SetScreenTipTool(0, nullptr);
    CExtCmdItem* pCmdItem = FindCmdItem(true);
    if (pCmdItem == nullptr || pCmdItem->m_sTipTool.IsEmpty())
        return -1;
    CString sText = pCmdItem->m_sTipTool;
    // A tip "Save" with the accelerator Ctrl+S becomes "Save (Ctrl+S)".
    if (IsTipShortcutEnabled() && !pCmdItem->m_sAccelText.IsEmpty())
        sText += " (" + pCmdItem->m_sAccelText + ")";
    if (pTI != nullptr)
    {
        pTI->rect = m_rc;
        pTI->uId = m_nCmdIdEffective;
        pTI->hwnd = m_pBar->GetSafeHwnd();
        const size_t nBytes = static_cast<size_t>(sText.GetLength()) + 1;
        LPSTR lpszText = static_cast<LPSTR>(::malloc(nBytes));
        if (lpszText != nullptr)
            ::memcpy(lpszText, static_cast<LPCTSTR>(sText), nBytes);
        pTI->lpszText = lpszText != nullptr ? lpszText : LPSTR_TEXTCALLBACKA;
    }
    return static_cast<INT_PTR>(m_nCmdIdEffective);
}

// In context help a button with a menu opens it and runs the help loop, so that an item inside can
// be chosen. A plain button answers its basic id, and only if that command is known; otherwise the
// answer is -1.
INT_PTR CExtBarButton::OnHelpHitTest(CPoint point)
{
    if ((m_dwStyle & STYLE_SEPARATOR) != 0)
        return -1;
    if (HasMenu(false))
    {
        if (m_pBar == nullptr)
            return -3;
        OnTrackPopup(point, false, false);
        return CExtToolControlBar::RunHelpModeLoop(m_pBar);
    }
    return FindCmdItem(false) != nullptr ? static_cast<INT_PTR>(m_nCmdIdBasic) : -1;
}

void CExtBarButton::OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex)
{
    if (m_pBar == nullptr)
        return;
    if (pTarget == nullptr)
        pTarget = GetCmdTargetWnd();
    if (pTarget == nullptr)
        return;
    // Separators have no command state, and the top items of a menu bar are only openers, so no
    // handler is asked about them.
    if ((m_dwStyle & STYLE_SEPARATOR) != 0 || (HasMenu(false) && m_pBar->IsMenuBarLike()))
        return;
    CExtToolControlBar::CExtToolControlBarCmdUI state;
    state.m_pOther = m_pBar;
    state.m_nIndex = static_cast<UINT>(nIndex);
    state.m_nIndexMax = static_cast<UINT>(m_pBar->GetButtonsCount());
    // The effective id is used, so enabling and check marks follow the command the button
    // currently stands for.
    state.m_nID = m_nCmdIdEffective;
    state.DoUpdate(pTarget, bDisableIfNoHandler ? TRUE : FALSE);
}

// Adds this button to a popup, for example one that lists buttons that do not fit on the bar.
// There are three forms: a submenu, a check-marked item for row layout, and a plain item or
// separator.
bool CExtBarButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return false;
    // A hosted control may insert itself; a non-zero answer means that it did, and nothing more is
    // added.
    if (m_hWndCtrl != nullptr && ::IsWindow(m_hWndCtrl) &&
        ::SendMessageA(m_hWndCtrl, CExtControlBar::g_nMsgPutToPopupMenu, reinterpret_cast<WPARAM>(pPopup), 0) != 0)
        return true;
    CWnd* pCmdTarget = GetCmdTargetWnd();
    HWND hWndCmdTarget = pCmdTarget != nullptr ? pCmdTarget->GetSafeHwnd() : nullptr;
    // A menu in row layout shows the bar's buttons with their check marks.
    const bool bWithChecks = (pPopup->TrackFlagsGet() & TPMX_ROW_LAYOUT) != 0;
    const bool bSeparator = (m_dwStyle & STYLE_SEPARATOR) != 0;
    // Items are inserted at position -1, the end, so the count before the insertion is the index
    // of the new item.
    const int nNewIndex = pPopup->ItemGetCount();
    if (HasMenu(false) && !bSeparator)
    {
        CExtCmdItem* pCmdItem = FindCmdItem(false);
        CString sText = pCmdItem != nullptr ? pCmdItem->m_sToolbarText : CString();
        if (sText.IsEmpty() && pCmdItem != nullptr)
            sText = pCmdItem->m_sMenuText;
        if (!pPopup->ItemInsert(UINT(-1), -1, sText, GetIconOrEmpty(), hWndCmdTarget))
            return false;
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(nNewIndex);
        // The submenu is filled from the same source as the button's own drop-down: the node
        // first, otherwise the native menu or its first submenu.
        if (CExtPopupMenuWnd* pSubMenu = item.m_pWndChild)
        {
            if (m_pCmdNodeActive != nullptr)
                pSubMenu->BuildFromCommandNode(hWndCmdTarget, m_pCmdNodeActive, false);
            else if (m_hMenu != nullptr)
            {
                HMENU hMenu = IsMenuFirstSubMenu() ? ::GetSubMenu(m_hMenu, 0) : m_hMenu;
                if (hMenu != nullptr)
                    pSubMenu->UpdateFromMenu(hMenu, false, false);
            }
        }
        if (bWithChecks)
            item.Check((m_dwStyle & STYLE_CHECKED) != 0);
    }
    else if (bWithChecks && !bSeparator)
    {
        if (!pPopup->ItemInsertSpecial(m_nCmdIdEffective, -1, GetButtonText(), nullptr,
                                       (m_dwStyle & STYLE_CHECKED) != 0 ? 1 : 0, CExtCmdIcon(), hWndCmdTarget))
            return false;
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(nNewIndex);
        item.Enable(!IsDisabled());
        CExtCmdItem* pCmdItem = FindCmdItem(false);
        if (pCmdItem != nullptr && !pCmdItem->m_sTipTool.IsEmpty())
            item.SetText(pCmdItem->m_sTipTool);
    }
    else if (!pPopup->ItemInsert(bSeparator ? 0 : m_nCmdIdEffective, -1, nullptr, GetIconOrEmpty(), hWndCmdTarget))
    {
        return false;
    }
    // The item gets the button's active node as well, which ties it to the same entry of the
    // command tree. The index test guards against an insertion that added nothing.
    if (m_pCmdNodeActive != nullptr && nNewIndex < pPopup->ItemGetCount())
        pPopup->ItemGetAt(nNewIndex).SetCmdNode(m_pCmdNodeActive);
    return true;
}

bool CExtBarButton::HasCommandIcon()
{
    CExtCmdIcon* pIcon = GetIconPtr();
    return pIcon != nullptr && !pIcon->IsEmpty();
}

CExtCustomizeCmdTreeNode* CExtBarButton::GetCmdNode(bool bInitial) const
{
    return bInitial ? m_pCmdNodeInitial : m_pCmdNodeActive;
}

void CExtBarButton::SetBasicCmdNode(CExtCustomizeCmdTreeNode* pNode)
{
    m_pCmdNodeInitial = pNode;
}

void CExtBarButton::SetCmdNode(CExtCustomizeCmdTreeNode* pNode)
{
    m_pCmdNodeActive = pNode;
}

void CExtBarButton::CustomizeActivate()
{
    if (IsSeparator() || m_pBar == nullptr)
        return;
    CExtCustomizeSite* pSite = m_pBar->GetCustomizeSite();
    if (pSite == nullptr)
        return;
    pSite->SetActiveItem(this, m_pBar->GetSafeHwnd());
    RedrawButton();
}

void CExtBarButton::RedrawButton(bool bUpdateNow)
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr || !IsVisible() || (m_dwStyle & STYLE_HIDDEN) != 0)
        return;
    // A button found in the bar's own list is invalidated through the bar. One that is not found
    // there has only its own rectangle to go by.
    const int nIndex = m_pBar->IndexOfButton(this);
    if (nIndex >= 0)
        m_pBar->InvalidateButton(nIndex);
    else
        m_pBar->InvalidateRect(&m_rc);
    if (bUpdateNow)
        m_pBar->UpdateWindow();
}

bool CExtBarButton::IsCustomizeActiveItem() const
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return false;
    CExtCustomizeSite* pSite = m_pBar->GetCustomizeSite();
    return pSite != nullptr && pSite->GetActiveItem() == this;
}

// With this answer ShowCustomizeCursor returns false before it changes the cursor.
bool CExtBarButton::IsCustomizeResizeHit(CPoint /*point*/) const
{
    return false;
}

bool CExtBarButton::ShowCustomizeCursor(CPoint point)
{
    if (!IsCustomizeActiveItem() || m_pCmdNodeActive == nullptr ||
        (m_pCmdNodeActive->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_RESIZABLE) == 0 ||
        !IsCustomizeResizeHit(point))
        return false;
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    return true;
}

// The low value tells the menu which side of the button to open on: 1 for a bar at the left, 3 at
// the right, 6 at the bottom, otherwise 4. The key-tip bit does not overlap these, so adding works
// like OR: a left bar in key-tip mode gives 0x10000001.
DWORD CExtBarButton::GetTrackPopupFlags() const
{
    if (m_pBar == nullptr)
        return 4;
    const DWORD dwKeyTip = m_pBar->IsKeyTipMode() ? 0x10000000 : 0;
    // A fixed bar is not docked, so its side comes from its alignment style instead of a dock bar
    // id.
    if (m_pBar->m_bFixedMode)
    {
        const DWORD dwAlign = m_pBar->GetBarStyle() & CBRS_ALIGN_ANY;
        if (dwAlign == CBRS_ALIGN_RIGHT)
            return 3 + dwKeyTip;
        if (dwAlign == CBRS_ALIGN_LEFT)
            return 1 + dwKeyTip;
        if (dwAlign == CBRS_ALIGN_BOTTOM)
            return 6 + dwKeyTip;
        return 4 + dwKeyTip;
    }
    switch (m_pBar->GetDockBarId())
    {
    case AFX_IDW_DOCKBAR_LEFT:
        return 1 + dwKeyTip;
    case AFX_IDW_DOCKBAR_RIGHT:
        return 3 + dwKeyTip;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return 6 + dwKeyTip;
    default:
        return 4 + dwKeyTip;
    }
}

CObject* CExtBarButton::GetParentButton()
{
    return m_pParentButton;
}

void CExtBarButton::SetParentButton(CExtBarButton* pParent)
{
    m_pParentButton = pParent;
}

int CExtBarButton::ChildCount() const
{
    return static_cast<int>(m_arrChildren.size());
}

CExtBarButton* CExtBarButton::ChildGet(int nIndex) const
{
    return nIndex >= 0 && nIndex < ChildCount() ? m_arrChildren[static_cast<size_t>(nIndex)] : nullptr;
}

// The button takes ownership of the child, which its destructor deletes. An index out of range
// appends. The child's bar is not changed here, and a child already present is not detected, so it
// must not be inserted twice.
void CExtBarButton::ChildInsert(int nIndex, CExtBarButton* pChild)
{
    if (pChild == nullptr)
        return;
    if (nIndex < 0 || nIndex > ChildCount())
        nIndex = ChildCount();
    m_arrChildren.insert(m_arrChildren.begin() + nIndex, pChild);
    pChild->m_pParentButton = this;
}

// Removes a run of children and returns how many. A negative count means "up to the end", and one
// too large is cut: with 5 children, index 3 and count 10 remove 2. An index out of range or a
// count of 0 removes nothing.
int CExtBarButton::ChildRemove(int nIndex, int nCount, bool bDestroy)
{
    const int nHave = ChildCount();
    if (nIndex < 0 || nIndex >= nHave || nCount == 0)
        return 0;
    if (nCount < 0 || nCount > nHave - nIndex)
        nCount = nHave - nIndex;
    for (int i = 0; i < nCount; ++i)
    {
        CExtBarButton* pChild = m_arrChildren[static_cast<size_t>(nIndex + i)];
        // Removed children are deleted or handed back without a parent; in the second case the
        // caller has to take care of them.
        if (bDestroy)
            delete pChild;
        else
            pChild->m_pParentButton = nullptr;
    }
    m_arrChildren.erase(m_arrChildren.begin() + nIndex, m_arrChildren.begin() + nIndex + nCount);
    return nCount;
}

int CExtBarButton::ChildFind(const CExtBarButton* pChild) const
{
    for (int i = 0; i < ChildCount(); ++i)
    {
        if (m_arrChildren[static_cast<size_t>(i)] == pChild)
            return i;
    }
    return -1;
}

CExtCustomizeCmdKeyTip* CExtBarButton::GetKeyTipObject()
{
    return m_pCmdNodeActive != nullptr ? m_pCmdNodeActive->GetKeyTip(true) : nullptr;
}

CString CExtBarButton::GetKeyTipText()
{
    CExtCustomizeCmdKeyTip* pKeyTip = GetKeyTipObject();
    return pKeyTip != nullptr ? pKeyTip->GetText() : CString();
}

// Key tips belong to a top-level window, so the climb goes past all child windows. A floating bar
// uses its parent frame directly.
CWnd* CExtBarButton::GetKeyTipHostWnd()
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    if (m_pBar->IsFloating())
        return m_pBar->GetParentFrame();
    HWND hWnd = m_pBar->GetSafeHwnd();
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    return hWnd != nullptr ? CWnd::FromHandle(hWnd) : nullptr;
}

CPoint CExtBarButton::GetKeyTipPosition()
{
    CPoint point(m_rc.CenterPoint().x, m_rc.bottom);
    // On a ribbon page, buttons laid out in rows (small, or icon and text)
    // take their label's height from the third of the page body they sit
    // in, so that the labels of stacked rows do not cover each other; an
    // icon-and-text button puts it near its icon.
    const int nLayoutKind = IsOnRibbonPage() ? RibbonGetLayout() : 2;
    if (nLayoutKind < 2)
    {
        const CRect rcBody = m_pBar->GetPageBodyRect();
        const CPoint ptCentre = m_rc.CenterPoint();
        if (!rcBody.IsRectEmpty() && rcBody.PtInRect(ptCentre))
        {
            // For a body from y 0 to 90 a third is 30: a button centred at 10 puts its tip at its
            // top edge, one at 45 at its centre, and one at 75 keeps the bottom edge.
            const int nThird = rcBody.Height() / 3;
            if (ptCentre.y < rcBody.top + nThird)
                point.y = m_rc.top;
            else if (ptCentre.y < rcBody.top + 2 * nThird)
                point.y = ptCentre.y;
            if (nLayoutKind == 1)
                point.x = m_rc.left + ButtonPaintManager()->UiScale(18, 0);
        }
    }
    if (m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr)
        m_pBar->ClientToScreen(&point);
    return point;
}

// Looks through all ancestors, not just the direct parent, since a button can sit in a tool group
// inside a collapsed group. ShowKeyTip shows no tip for such a button.
bool CExtBarButton::IsInCollapsedRibbonGroup() const
{
    for (CExtBarButton* pParent = m_pParentButton; pParent != nullptr; pParent = pParent->m_pParentButton)
    {
        auto* pGroup = dynamic_cast<CExtRibbonButtonThemeServices*>(pParent);
        if (pGroup != nullptr && pGroup->IsGroupCollapsed())
            return true;
    }
    return false;
}

CExtPopupKeyTipWnd* CExtBarButton::GetKeyTipWnd()
{
    return m_pKeyTipWnd;
}

// Shows the tip only if every condition holds, and otherwise removes one that is still up. Calling
// it with unchanged arguments after a state change is therefore enough to bring the tip up to
// date.
bool CExtBarButton::ShowKeyTip(bool bShow, HDWP* phDefer)
{
    const CString sText = bShow ? GetKeyTipText() : CString();
    if (!bShow || sText.IsEmpty() || !IsVisible() || (m_dwStyle & STYLE_HIDDEN) != 0 || m_pBar == nullptr ||
        m_pBar->GetSafeHwnd() == nullptr || !m_pBar->IsKeyTipMode() || IsInCollapsedRibbonGroup())
    {
        HideKeyTip();
        return false;
    }
    CWnd* pHost = GetKeyTipHostWnd();
    if (pHost == nullptr)
        return false;
    // The tip window is created on first use and belongs to the button until HideKeyTip deletes
    // it.
    if (m_pKeyTipWnd == nullptr)
        m_pKeyTipWnd = new CExtPopupKeyTipWnd;
    const CPoint point = GetKeyTipPosition();
    return m_pKeyTipWnd->ShowKeyTip(pHost, point.x, point.y, sText, IsEnabled(), phDefer);
}

// bShowSelf concerns this button alone; all descendants are asked to show their tips.
void CExtBarButton::ShowKeyTipDeep(bool bShowSelf, HDWP* phDefer)
{
    if (bShowSelf)
        ShowKeyTip(true, phDefer);
    for (CExtBarButton* pChild : m_arrChildren)
        pChild->ShowKeyTipDeep(true, phDefer);
}

// Tests one typed letter against this button's key tip. True means that the letter fits;
// bActivated tells whether it also completed the tip and ran the button.
bool CExtBarButton::MatchKeyTipChar(const CExtCustomizeCmdKeyTip& typed, DWORD dwChar, bool& bActivated)
{
    bActivated = false;
    CExtCustomizeCmdKeyTip* pKeyTip = GetKeyTipObject();
    if (pKeyTip == nullptr || pKeyTip->IsEmpty() || !IsKeyTipTarget() || IsDisabled())
        return false;
    // Only a tip the user sees takes a letter: the tips of another level (the
    // application button and the tabs while a page shows its buttons' tips,
    // a page's buttons while only the tabs show theirs) and those the letters
    // typed so far hid are not there to be typed.
    if (m_pKeyTipWnd == nullptr || m_pKeyTipWnd->GetSafeHwnd() == nullptr)
        return false;
    // The letter is tried on a copy, so the caller's typed sequence is unchanged if it does not
    // fit.
    CExtCustomizeCmdKeyTip candidate(typed);
    // CharUpperA converts a single character when the pointer's high part is zero, hence the
    // casts: "p" becomes "P".
    const DWORD dwUpper = static_cast<DWORD>(
        reinterpret_cast<UINT_PTR>(::CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(dwChar & 0xFF)))));
    candidate.AppendChar(dwUpper & 0xFF);
    if (!pKeyTip->MatchPrefix(candidate))
        return false;
    // Equal length after a matching prefix means that the tip is complete. For the tip "FP" with
    // "F" typed, the letter "p" gives 2 of 2 characters and activates; typing "F" alone matches
    // without activating.
    if (candidate.GetCharCount() == pKeyTip->GetCharCount())
    {
        bActivated = true;
        ActivateByKeyTip();
    }
    return true;
}

void CExtBarButton::HideKeyTipIfNotMatching(const CExtCustomizeCmdKeyTip& typed)
{
    CExtCustomizeCmdKeyTip* pKeyTip = GetKeyTipObject();
    if (pKeyTip == nullptr || !pKeyTip->MatchPrefix(typed))
        HideKeyTip();
}

// Does what a click would do: focus for a hosted control, the command for a plain button, the menu
// for a button that has one.
void CExtBarButton::ActivateByKeyTip()
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return;
    if (!HasMenu(false))
    {
        if (m_hWndCtrl != nullptr && ::IsWindow(m_hWndCtrl) && ::IsWindowVisible(m_hWndCtrl))
        {
            // A bar that holds the mouse capture is told to give it up first, so that the control
            // can work with the mouse once it has the focus.
            if (::GetCapture() == m_pBar->GetSafeHwnd())
                m_pBar->SendMessage(WM_CANCELMODE);
            ::SetFocus(m_hWndCtrl);
            return;
        }
        HWND hWndBar = m_pBar->GetSafeHwnd();
        m_pBar->HideKeyTips();
        if (::IsWindow(hWndBar))
            ExecuteCommand();
        return;
    }
    CExtToolControlBar::g_bMenuTrackingByKeyboard = false;
    // From here on messages are dispatched that can destroy the bar or this button, so both bar
    // pointer and handle are kept in locals.
    CExtToolControlBar* pBar = m_pBar;
    HWND hWndBar = pBar->GetSafeHwnd();
    pBar->HideKeyTips();
    pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The pending paint may take the bar away: nothing opens then.
    if (::IsWindow(hWndBar))
        PumpPaintMessages();
    // The window can survive while the button is rebuilt or removed, so both are checked before
    // members are read again.
    if (!::IsWindow(hWndBar) || pBar->IndexOfButton(this) < 0)
        return;
    // The menu opens as from the keyboard: its first item selected, no
    // animation, placed for key-tip mode.
    const bool bWasKeyTipMode = pBar->IsKeyTipMode();
    // Key-tip mode has to be on during the call, because GetTrackPopupFlags reads it to place the
    // menu. The old mode is put back only if the bar's window still exists.
    pBar->SetKeyTipMode(true);
    // The point is the last pixel inside the button, in client coordinates: a right edge of 40 and
    // a bottom of 22 give (39, 21).
    OnTrackPopup(CPoint(m_rc.right - 1, m_rc.bottom - 1), true, true);
    if (::IsWindow(hWndBar))
        pBar->SetKeyTipMode(bWasKeyTipMode);
}

bool CExtBarButton::ShowKeyTipInBarMode(HDWP* phDefer)
{
    return ShowKeyTip(m_pBar != nullptr && m_pBar->IsKeyTipMode(), phDefer);
}

void CExtBarButton::HideKeyTip()
{
    if (m_pKeyTipWnd == nullptr)
        return;
    CExtPopupKeyTipWnd* pWnd = m_pKeyTipWnd;
    // The member is cleared before the window is destroyed, so a call that comes back here during
    // DestroyWindow finds nothing left to delete.
    m_pKeyTipWnd = nullptr;
    if (pWnd->GetSafeHwnd() != nullptr)
        pWnd->DestroyWindow();
    delete pWnd;
}

// A button with children is only a container and takes no letter; its children have their own
// tips.
bool CExtBarButton::IsKeyTipTarget()
{
    return IsVisible() && (m_dwStyle & (STYLE_HIDDEN | STYLE_SEPARATOR)) == 0 && m_arrChildren.empty();
}

CRect CExtBarButton::GetKeyTipRect()
{
    CRect rc = m_rc;
    // The buttons of one row of a ribbon tool group are one joined strip:
    // each answers the whole run of its row, up to a separator.
    CExtBarButton* pParent = m_pParentButton;
    if (pParent == nullptr || !IsKindOfClassNamed(pParent, ext_class_name::kRibbonButtonToolGroup))
        return rc;
    const int nSelf = pParent->GetChildIndex(this);
    if (nSelf < 0)
        return rc;
    // Walks outward from this button, first to the left and then to the right, and widens the
    // rectangle with each neighbour of the same row.
    for (const int nStep : {-1, 1})
    {
        for (int i = nSelf + nStep; i >= 0 && i < pParent->ChildCount(); i += nStep)
        {
            CExtBarButton* pSibling = pParent->ChildGet(i);
            // Tested before visibility, so a hidden separator ends the run too, while an ordinary
            // hidden button is only skipped.
            if (pSibling->IsSeparator())
                break;
            if (!pSibling->IsVisible() || (pSibling->GetStyle() & STYLE_HIDDEN) != 0)
                continue;
            const CRect& rcSibling = pSibling->m_rc;
            // Another row: rows do not share any height.
            if (rcSibling.bottom <= m_rc.top || rcSibling.top >= m_rc.bottom)
                break;
            rc.UnionRect(rc, rcSibling);
        }
    }
    return rc;
}

// ---- ribbon ---------------------------------------------------------------------

bool CExtBarButton::IsOnRibbonPage() const
{
    return IsKindOfClassNamed(m_pBar, ext_class_name::kRibbonPage);
}

bool CExtBarButton::ReachesIntoParentCaption() const
{
    return false;
}

bool CExtBarButton::QueryRibbonFlag() const
{
    return false;
}

CExtRibbonNodeLayoutQueries* CExtBarButton::RibbonLayoutNode() const
{
    // The cast gives null both for a missing node and for one that is not a ribbon node, so
    // callers need only one test.
    return dynamic_cast<CExtRibbonNodeLayoutQueries*>(m_pCmdNodeActive);
}

CExtCustomizeCmdTreeNode* CExtBarButton::QueryRibbonNode() const
{
    return RibbonLayoutNode() != nullptr ? m_pCmdNodeActive : nullptr;
}

CObject* CExtBarButton::GetRibbonNode()
{
    return QueryRibbonNode();
}

namespace {
// Answers of a button without ribbon node.
CExtRibbonNodeLayoutQueries& PlainRibbonLayout()
{
    static CExtRibbonNodeLayoutQueries s_plain;
    return s_plain;
}

// The node sits in the ribbon's right-side or quick-access collection, whose
// buttons are always small.
bool IsInSmallButtonCollection(const CExtCustomizeCmdTreeNode* pNode)
{
    const CExtCustomizeCmdTreeNode* pParent = pNode != nullptr ? pNode->GetParentNode() : nullptr;
    return IsKindOfClassNamed(pParent, ext_class_name::kRibbonNodeRightButtonsCollection) ||
           IsKindOfClassNamed(pParent, ext_class_name::kRibbonNodeQuickAccessButtonsCollection);
}
} // namespace

// The answer comes from the ribbon node if there is one. Without it, a button from the right-side
// or quick-access collection is 0, and any other gets the shared plain answers.
int CExtBarButton::RibbonQueryLayout(int nSizeLevel)
{
    if (CExtRibbonNodeLayoutQueries* pNode = RibbonLayoutNode())
        return pNode->RibbonQueryLayout(nSizeLevel);
    return IsInSmallButtonCollection(m_pCmdNodeActive) ? 0 : PlainRibbonLayout().RibbonQueryLayout(nSizeLevel);
}

int CExtBarButton::RibbonGetLayout()
{
    if (CExtRibbonNodeLayoutQueries* pNode = RibbonLayoutNode())
        return pNode->RibbonGetLayout();
    return IsInSmallButtonCollection(m_pCmdNodeActive) ? 0 : PlainRibbonLayout().RibbonGetLayout();
}

// Without a ribbon node there is nowhere to keep the layout, and the call has no effect.
void CExtBarButton::RibbonSetLayout(int nLayoutKind)
{
    if (CExtRibbonNodeLayoutQueries* pNode = RibbonLayoutNode())
        pNode->RibbonSetLayout(nLayoutKind);
}

int CExtBarButton::RibbonGetCollapseLevel()
{
    CExtRibbonNodeLayoutQueries* pNode = RibbonLayoutNode();
    return (pNode != nullptr ? *pNode : PlainRibbonLayout()).RibbonGetCollapseLevel();
}

bool CExtBarButton::RibbonIsCollapsedAt(int nSizeLevel)
{
    CExtRibbonNodeLayoutQueries* pNode = RibbonLayoutNode();
    return (pNode != nullptr ? *pNode : PlainRibbonLayout()).RibbonIsCollapsedAt(nSizeLevel);
}

int CExtBarButton::RibbonGetWrapLevel()
{
    CExtRibbonNodeLayoutQueries* pNode = RibbonLayoutNode();
    return (pNode != nullptr ? *pNode : PlainRibbonLayout()).RibbonGetWrapLevel();
}

bool CExtBarButton::RibbonIsWrappedAt(int nSizeLevel)
{
    CExtRibbonNodeLayoutQueries* pNode = RibbonLayoutNode();
    return (pNode != nullptr ? *pNode : PlainRibbonLayout()).RibbonIsWrappedAt(nSizeLevel);
}

// A button that is not shown measures 0 x 0, so it takes no room in the ribbon's layout.
CSize CExtBarButton::QueryThemeSize(CDC& dc, int nLayoutKind)
{
    CSize size(0, 0);
    if (IsButtonShown())
        ButtonPaintManager()->MeasureRibbonButton(size, dc, this, nLayoutKind);
    return size;
}

void CExtBarButton::GetOuterMargins(RECT* pMargins)
{
    if (pMargins != nullptr)
        ButtonPaintManager()->GetRibbonButtonLayoutPadding(*pMargins, this);
}

// Passes the call down to the children that are shown; a hidden child cuts off its whole subtree.
void CExtBarButton::OnRibbonLayoutPass(int nPass)
{
    for (CExtBarButton* pChild : m_arrChildren)
    {
        if (pChild->IsButtonShown())
            pChild->OnRibbonLayoutPass(nPass);
    }
}

int CExtBarButton::GetRibbonSizeLevels() const
{
    return 2;
}

// Finds the size levels at which the layout changes and widens the caller's range to include them.
// If levels 12 and up give layout 2, 5 to 11 give 1 and those below give 0, the changes are met at
// 11 and 4. The bounds are only ever widened, so the caller has to set them to suitable starting
// values.
void CExtBarButton::CollectRibbonSizeLevels(int& nLow, int& nHigh)
{
    int nPrevious = RibbonQueryLayout(30);
    for (int nLevel = 29; nLevel >= 0; --nLevel)
    {
        const int nLayout = RibbonQueryLayout(nLevel);
        if (nLayout != nPrevious)
        {
            nLow = std::min(nLow, nLevel);
            nHigh = std::max(nHigh, nLevel);
        }
        nPrevious = nLayout;
    }
    // The children add their own changes to the same range, so the result covers the whole
    // subtree.
    for (CExtBarButton* pChild : m_arrChildren)
        pChild->CollectRibbonSizeLevels(nLow, nHigh);
}

CRect CExtBarButton::GetPadding() const
{
    return CRect(1, 1, 1, 1);
}

int CExtBarButton::GetTextAlignment() const
{
    return m_nTextAlignment >= 0 ? m_nTextAlignment : 9;
}

int CExtBarButton::GetIconTextPlacement()
{
    if (m_nIconTextPlacement >= 0)
        return m_nIconTextPlacement;
    // The default depends on the text: 9 for an icon alone, 8 for icon and text, which
    // MeasureButton lays out one after the other.
    return GetButtonText().IsEmpty() ? 9 : 8;
}

CRect CExtBarButton::GetTextMargins() const
{
    return MetricOrDefault(m_rcTextMargins, 2);
}

CRect CExtBarButton::GetIconMargins() const
{
    return MetricOrDefault(m_rcIconMargins, 2);
}

int CExtBarButton::GetTextWrapWidth() const
{
    return m_nTextWrapWidth;
}

CObject* CExtBarButton::GetBarOrNull()
{
    return m_pBar;
}

bool CExtBarButton::IsButtonShown()
{
    return IsVisible() && (m_dwStyle & STYLE_HIDDEN) == 0;
}

int CExtBarButton::GetChildIndex(const CObject* pChild)
{
    // An object of another class becomes null in the cast. As ChildInsert refuses null children,
    // the search then answers -1.
    return ChildFind(dynamic_cast<const CExtBarButton*>(pChild));
}

// ---- the attached control window ---------------------------------------------

bool CExtBarButton::IsCtrlVisibleVertically() const
{
    if (m_pCmdNodeActive != nullptr)
        return (m_pCmdNodeActive->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_CTRL_VIS_VERT) != 0;
    return (m_nFlagsB & FLAG_B_CTRL_VIS_VERT) != 0;
}

// Unlike the other display flags it always re-places the control.
void CExtBarButton::SetCtrlVisibleVertically(bool bOn)
{
    if (m_pCmdNodeActive != nullptr)
        m_pCmdNodeActive->ModifyFlags(bOn ? DWORD(CExtCustomizeCmdTreeNode::__ECTN_TBB_CTRL_VIS_VERT) : 0,
                                      bOn ? 0 : DWORD(CExtCustomizeCmdTreeNode::__ECTN_TBB_CTRL_VIS_VERT));
    if (bOn)
        m_nFlagsB |= FLAG_B_CTRL_VIS_VERT;
    else
        m_nFlagsB &= ~FLAG_B_CTRL_VIS_VERT;
    UpdateCtrl();
}

bool CExtBarButton::CanShowCtrl() const
{
    return m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr && m_pBar->CanRepositionControls(this);
}

// Brings the hosted control in line with the button: position, visibility, enabled state and check
// mark. The setters call it after a change, and it does nothing without a control or while the bar
// forbids moving controls.
void CExtBarButton::UpdateCtrl()
{
    if (m_hWndCtrl == nullptr || !::IsWindow(m_hWndCtrl) || !CanShowCtrl())
        return;
    const bool bVertical = (m_nFlagsA & FLAG_A_VERT_DOCKED) != 0;
    const bool bShown = IsVisible() && (m_dwStyle & STYLE_HIDDEN) == 0 && (!bVertical || IsCtrlVisibleVertically());
    if (bShown)
    {
        CRect rcCtrl;
        ::GetWindowRect(m_hWndCtrl, &rcCtrl);
        m_pBar->ScreenToClient(&rcCtrl);
        // The control keeps its size and is only moved. It is centred across the bar: an 18 pixel
        // high control in a 22 pixel high button starts 2 pixels lower. On a vertical bar it is
        // centred sideways instead.
        CRect rcTarget(m_rc.TopLeft(), rcCtrl.Size());
        if (bVertical)
            rcTarget.OffsetRect((m_rc.Width() - rcCtrl.Width()) / 2, 0);
        else
            rcTarget.OffsetRect(0, (m_rc.Height() - rcCtrl.Height()) / 2);
        // The window is moved only if its place really differs, which avoids needless messages,
        // since this method runs on every hover change.
        if (rcTarget != rcCtrl)
            ::SetWindowPos(m_hWndCtrl, nullptr, rcTarget.left, rcTarget.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    ::ShowWindow(m_hWndCtrl, bShown ? SW_SHOW : SW_HIDE);
    ::EnableWindow(m_hWndCtrl, IsDisabled() ? FALSE : TRUE);
    // Sixteen characters are enough here: a longer class name is cut off and still cannot equal
    // "Button".
    char szClass[16] = {};
    if (::GetClassNameA(m_hWndCtrl, szClass, sizeof szClass) > 0 && ::lstrcmpiA(szClass, "Button") == 0)
    {
        // A native check box or push button follows the button's state. Checked or tracked comes
        // before indeterminate, so a button with both bits is shown as checked.
        const WPARAM nCheck = IsCheckedOrTracked() ? BST_CHECKED : IsIndeterminate() ? BST_INDETERMINATE : 0;
        ::SendMessageA(m_hWndCtrl, BM_SETCHECK, nCheck, 0);
    }
}

// Replaces the hosted control and records whether the button owns the new one. It does not place
// or show the control; a later UpdateCtrl does that.
void CExtBarButton::AttachCtrl(HWND hWnd, bool bKeepObject)
{
    if (m_hWndCtrl != nullptr && m_hWndCtrl != hWnd && ::IsWindow(m_hWndCtrl))
    {
        // The C++ object has to be looked up before the window is destroyed, because MFC removes
        // the handle from its permanent map during destruction.
        CWnd* pOld = CWnd::FromHandlePermanent(m_hWndCtrl);
        // The flag still describes the old control at this point; it is overwritten for the new
        // one further down.
        const bool bKeepOld = (m_nFlagsA & FLAG_A_CTRL_NOT_OWNED) != 0;
        ::DestroyWindow(m_hWndCtrl);
        if (pOld != nullptr && !bKeepOld)
            delete pOld;
    }
    m_hWndCtrl = hWnd;
    if (bKeepObject)
        m_nFlagsA |= FLAG_A_CTRL_NOT_OWNED;
    else
        m_nFlagsA &= ~FLAG_A_CTRL_NOT_OWNED;
}
