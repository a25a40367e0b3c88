// CExtToolControlBar in customize mode: the press that selects, resizes or
// drags a button, the bar as a drop target of dragged commands (the drop
// mark, the separator cases of a button dropped on itself or on its right
// neighbour, inserting through the site) and as a drag source (the button
// that left the bar removed with its node and the group marks repaired),
// and the start of customize mode. Every operation keeps the bar's
// separators and the nodes' group flag (0x10) in step.
#include "toolkit/toolbar/tool_control_bar.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/mdi_buttons.h"

namespace {

constexpr DWORD kGroupStart = CExtCustomizeCmdTreeNode::__ECTN_GROUP_START;
// Set by OnCustomizeTargetDrop when a drop was settled without moving the button.
// OnCustomizeSourceDragComplete reads the bit and then leaves the dragged button in the bar
// instead of removing it.
constexpr BYTE kDropChangedGroup = 0x01;
// Without this bit in m_nCustomizeFlags, the press, drop target and drag source handlers below
// return before they touch any state.
constexpr BYTE kCustomizable = 0x02;

bool IsMdiDocButton(CExtBarButton* pButton)
{
    return pButton != nullptr && dynamic_cast<CExtBarMdiDocButton*>(pButton) != nullptr;
}

bool IsSeparatorButton(CExtBarButton* pButton)
{
    return pButton != nullptr && pButton->IsSeparator();
}

// GetKeyState reports the key as of the last message taken from the queue, with the high bit
// meaning down, so the answer matches the mouse message being handled.
bool IsDropKeyDown(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

} // namespace

// ---- the button's side ---------------------------------------------------------------

bool CExtBarButton::CanCustomizeAsCommand() const
{
    return (GetStyle() & STYLE_SEPARATOR) == 0;
}

// Splits the button along the bar: -1 is the first quarter, -2 the middle half, 1 the rest, and 0
// means no target. For a button at 100 with length 40, positions up to 110 give -1, 111 to 129
// give -2, and 130 onwards give 1. The point is not checked against the rectangle, so one past the
// end also gives 1; OnCustomizeTargetOver relies on that for separators.
int CExtBarButton::CustomizeHitTest(CPoint point, const CmdDragData& /*data*/, bool bShowMenu)
{
    if (IsSeparator() || !CanCustomizeAsCommand() || GetCmdNode(false) == nullptr)
        return 0;
    const CRect rc = GetRect();
    // A button without a bar is measured as if it were in a horizontal one.
    const bool bHorizontal = m_pBar == nullptr || (m_pBar->GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const int nStart = bHorizontal ? rc.left : rc.top;
    const int nLength = bHorizontal ? rc.Width() : rc.Height();
    const int nAt = bHorizontal ? point.x : point.y;
    int nPosition = 1;
    if (nAt <= nStart + nLength / 4)
        nPosition = -1;
    else if (nAt < nStart + nLength / 4 + nLength / 2)
        nPosition = -2;
    auto* pToolBar = dynamic_cast<CExtToolControlBar*>(m_pBar);
    CExtCustomizeSite* pSite = pToolBar != nullptr ? pToolBar->GetCustomizeSite() : nullptr;
    // Hovering with a dragged command opens the button's own popup, so the drag can go on into it.
    // Moving to a button without a menu closes the popup left open by the previous one.
    if (bShowMenu && pSite != nullptr && m_pBar->GetSafeHwnd() != nullptr)
    {
        if (HasMenu(true))
        {
            CRect rcScreen = rc;
            m_pBar->ClientToScreen(&rcScreen);
            CPoint ptScreen = point;
            m_pBar->ClientToScreen(&ptScreen);
            pSite->TrackNodePopup(GetCmdNode(false), rcScreen, ptScreen.x, ptScreen.y, GetTrackPopupFlags());
        }
        else
            pSite->HideNodePopup();
    }
    return nPosition;
}

// ---- customize mode starts -------------------------------------------------------------

void CExtToolControlBar::DisableClientWindow()
{
    // Registers the bar as a drop target first, so a bar that keeps its place in the dock bar
    // still accepts commands. Only a docked bar with buttons hidden behind the chevron goes on to
    // get a row of its own.
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if ((m_nCustomizeFlags & kCustomizable) == 0 || pSite == nullptr || m_pDockSite == nullptr ||
        dynamic_cast<CExtDockOuterBar*>(m_pDockBar) == nullptr)
        return;
    pSite->DropTargetRegister(this, this);
    if (IsFloating() || IsSingleOnRow() || GetButtonsCount() == 0 || m_pChevron == nullptr ||
        m_pChevron->m_arrHiddenButtons.empty())
        return;
    // A row of its own shows every button of a docked bar while the user
    // edits it.
    CPtrArray& arrBars = m_pDockBar->m_arrBars;
    INT_PTR nPos = -1;
    for (INT_PTR n = 0; n < arrBars.GetSize() && nPos < 0; ++n)
    {
        if (arrBars[n] == static_cast<void*>(this))
            nPos = n;
    }
    if (nPos < 0)
        return;
    // A null entry in m_arrBars ends a row. The divider after the bar goes in first because it
    // leaves nPos valid for the one before it. With A, this, B in one row the result is A, null,
    // this, null, B. A neighbour that is already null is not doubled.
    if (nPos + 1 < arrBars.GetSize() && arrBars[nPos + 1] != nullptr)
        arrBars.InsertAt(nPos + 1, static_cast<void*>(nullptr));
    if (nPos > 0 && arrBars[nPos - 1] != nullptr)
        arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
    Invalidate();
}

// ---- the press -----------------------------------------------------------------------------

bool CExtToolControlBar::OnCustomizePress(CPoint point)
{
    // Returns false to leave the press to the ordinary handling and true once it has been used up
    // here. Outside customize mode only a press with Alt held gets past the checks.
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if ((m_nCustomizeFlags & kCustomizable) == 0 || pSite == nullptr)
        return false;
    const int nIndex = HitTest(point.x, point.y);
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || pButton->GetCmdNode(false) == nullptr)
        return false;
    const bool bCustomizeMode = pSite->IsCustomizeMode();
    if (!bCustomizeMode && !IsDropKeyDown(VK_MENU))
        return false;
    // Drops any ordinary press in progress, so that the button does not also fire as a command.
    m_nPressedIndex = -1;
    // A separator swallows the press: it can be neither selected nor dragged.
    if (!pButton->CanCustomizeAsCommand())
        return true;
    const HWND hWnd = GetSafeHwnd();
    // Resizing needs an item that was already active, so the first press on a field selects it and
    // a later one on its edge resizes it. A held Alt, Ctrl or Shift turns the same press into a
    // drag.
    if (bCustomizeMode && pButton->IsCustomizeActiveItem() && pButton->IsCustomizeResizeHit(point) &&
        !IsDropKeyDown(VK_MENU) && !IsDropKeyDown(VK_CONTROL) && !IsDropKeyDown(VK_SHIFT))
    {
        int nMin = 0;
        int nMax = 0;
        pSite->GetFieldWidthLimits(pButton, pButton->GetCmdNode(false), nMin, nMax);
        if (pSite->TrackFieldResize(this, pButton, nMin, nMax, pButton->GetRect()))
        {
            pSite->RecalcFrameLayout();
            // The window handle and the button are checked again after each call that may run
            // other code, since either can be gone by then. hWnd was stored beforehand so that the
            // test does not depend on the window object.
            if (::IsWindow(hWnd) && IndexOfButton(pButton) >= 0)
                pButton->CustomizeActivate();
            return true;
        }
        if (!::IsWindow(hWnd) || IndexOfButton(pButton) < 0)
            return true;
    }
    pButton->CustomizeActivate();
    SendMessage(WM_CANCELMODE);
    if (!::IsWindow(hWnd) || IndexOfButton(pButton) < 0)
        return true;
    if (bCustomizeMode)
    {
        CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
        // A press on a button whose popup is already open falls to the else branch and closes it,
        // so repeated presses toggle the popup.
        if (pButton->HasMenu(true) && pSite->GetPopupNode() != pNode)
        {
            pSite->HideNodePopup();
            CRect rcScreen = pButton->GetRect();
            ClientToScreen(&rcScreen);
            CPoint ptScreen = point;
            ClientToScreen(&ptScreen);
            pSite->TrackNodePopup(pNode, rcScreen, ptScreen.x, ptScreen.y, pButton->GetTrackPopupFlags());
        }
        else
            pSite->HideNodePopup();
    }
    // These four values are the state shared by the source and target handlers while DoDragCmdNode
    // runs. They start clean here so that nothing from an earlier drag affects the result.
    m_pDragSourceButton = pButton;
    m_nCustomizeFlags &= BYTE(~kDropChangedGroup);
    m_pDropTargetButton = nullptr;
    m_nDropTargetPosition = 0;
    InvalidateButton(IndexOfButton(pButton));
    // A press released without movement ends as a plain selection; only a detected drag hands the
    // nodes to the site.
    if (DragDetectFromPoint(hWnd, point, WM_LBUTTONUP) && ::IsWindow(hWnd) && IndexOfButton(pButton) >= 0)
        pSite->DoDragCmdNode(this, pButton->GetCmdNode(true), pButton->GetCmdNode(false), CRect(0, 0, 1, 1));
    // The drag may have removed the button, so the pointers are cleared before anything can use
    // them. The members are left alone if the window was destroyed.
    if (::IsWindow(hWnd))
    {
        m_nCustomizeFlags &= BYTE(~kDropChangedGroup);
        m_pDragSourceButton = nullptr;
        m_pDropTargetButton = nullptr;
        m_nDropTargetPosition = 0;
    }
    return true;
}

// ---- the drop target -------------------------------------------------------------------------

int CExtToolControlBar::CountRealButtons() const
{
    // Counts what the user may treat as content: the chevron and the MDI buttons at either end are
    // left out, while separators count. With an MDI button, A, B, another MDI button and the
    // chevron, 5 becomes 2.
    int nCount = GetButtonsCount();
    if (nCount == 0)
        return 0;
    if (m_pChevron != nullptr)
        --nCount;
    if (IsMdiDocButton(GetButton(0)))
        --nCount;
    if (GetButtonsCount() >= 2)
    {
        int nLast = GetButtonsCount() - 1;
        if (m_pChevron != nullptr && GetButton(nLast) == m_pChevron)
            --nLast;
        // The test for nLast > 0 keeps a single MDI button at index 0 from being subtracted twice,
        // for example when only it and the chevron are left.
        if (nLast > 0 && IsMdiDocButton(GetButton(nLast)))
            --nCount;
    }
    return nCount < 0 ? 0 : nCount;
}

// Inserting or removing a button changes the bar's size, so the parent frame has to lay out its
// bars again. A bar outside a dock bar is left as it is.
void CExtToolControlBar::RefreshAfterCustomizeDrop()
{
    if (m_pDockBar == nullptr || GetSafeHwnd() == nullptr)
        return;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
}

// Returns 0 to refuse the drop, 1 with Ctrl held and 2 otherwise, the same values as
// DROPEFFECT_COPY and DROPEFFECT_MOVE. It also keeps the target button and position that the drop
// and the drop mark read later.
int CExtToolControlBar::OnCustomizeTargetOver(const CmdDragData& data, CPoint point, DWORD dwKeyState)
{
    if ((m_nCustomizeFlags & kCustomizable) == 0 || GetSafeHwnd() == nullptr)
        return 0;
    const int nAccept = (dwKeyState & MK_CONTROL) != 0 ? 1 : 2;
    // Brings a floating bar's frame above other windows without activating it, so the window where
    // the drag began keeps the activation.
    if (m_pDockBar != nullptr && IsFloating())
    {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // With no button to aim at, the whole bar accepts the drop. The null target makes
    // OnCustomizeTargetDrop insert at the start.
    if (CountRealButtons() == 0)
    {
        m_pDropTargetButton = nullptr;
        m_nDropTargetPosition = 0;
        return nAccept;
    }
    // The old mark is invalidated before the new target is known, so it disappears whatever this
    // move leads to.
    if (m_pDropTargetButton != nullptr)
        InvalidateButton(IndexOfButton(m_pDropTargetButton));
    int nIndex = FindButtonAtPoint(point.x, point.y, 0, 0, true);
    CExtBarButton* pButton = GetButton(nIndex);
    // Over a separator the target is the button before it. In a left-to-right bar the pointer then
    // lies past that button's end, so the hit test gives 1 and the mark appears after it. Two
    // separators in a row give no target.
    if (IsSeparatorButton(pButton))
    {
        --nIndex;
        pButton = GetButton(nIndex);
        if (IsSeparatorButton(pButton))
            pButton = nullptr;
    }
    const HWND hWnd = GetSafeHwnd();
    const int nPosition = pButton != nullptr ? pButton->CustomizeHitTest(point, data, true) : 0;
    // The hit test can open or close a popup, so the window is checked before any member is used
    // again.
    if (!::IsWindow(hWnd))
        return 0;
    if (nPosition == 0 || IndexOfButton(pButton) < 0)
    {
        m_pDropTargetButton = nullptr;
        m_nDropTargetPosition = 0;
        UpdateWindow();
        return 0;
    }
    if (pButton != m_pDropTargetButton || nPosition != m_nDropTargetPosition)
    {
        m_pDropTargetButton = pButton;
        m_nDropTargetPosition = nPosition;
        InvalidateButton(nIndex);
    }
    UpdateWindow();
    return nAccept;
}

void CExtToolControlBar::OnCustomizeTargetLeave()
{
    if ((m_nCustomizeFlags & kCustomizable) == 0 || GetSafeHwnd() == nullptr || m_pDropTargetButton == nullptr)
        return;
    InvalidateButton(IndexOfButton(m_pDropTargetButton));
    m_pDropTargetButton = nullptr;
    m_nDropTargetPosition = 0;
    UpdateWindow();
}

bool CExtToolControlBar::OnCustomizeTargetDrop(const CmdDragData& data, CPoint /*point*/, DWORD dwDropEffect)
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if ((m_nCustomizeFlags & kCustomizable) == 0 || GetSafeHwnd() == nullptr || dwDropEffect == DROPEFFECT_NONE ||
        pSite == nullptr)
        return false;
    // The index is looked up again because the bar may have changed since the last move over it.
    // Without a valid target the command goes to the front, behind an MDI document button if there
    // is one.
    const int i = IndexOfButton(m_pDropTargetButton);
    if (m_pDropTargetButton == nullptr || i < 0)
    {
        m_pDropTargetButton = nullptr;
        pSite->InsertButtonFromNode(data, this, IsMdiDocButton(GetButton(0)) ? 1 : 0, true);
        RefreshAfterCustomizeDrop();
        return true;
    }
    InvalidateButton(i);
    // An effect that includes copying is no pure move, so it skips the group cases and inserts a
    // new button.
    const bool bMove = (dwDropEffect & DROPEFFECT_MOVE) != 0 && (dwDropEffect & DROPEFFECT_COPY) == 0;
    const int nPosition = m_nDropTargetPosition;
    bool bGroupChanged = false;
    if (bMove && m_pDragSourceButton == m_pDropTargetButton)
    {
        // Dropped on itself: the left quarter ends the group before the
        // button, the right quarter begins one; never at index 0.
        CExtCustomizeCmdTreeNode* pNode = m_pDropTargetButton->GetCmdNode(false);
        // The target stays set on this return. OnCustomizeSourceDragComplete then finds source and
        // target equal and keeps the button instead of removing it.
        if (nPosition == -2 || pNode == nullptr)
            return false;
        if (nPosition == -1)
        {
            // From A, separator, B, dropping B on its own left quarter clears B's mark and removes
            // index 1, which leaves A, B. Without a separator there is no group to end.
            if (i == 0 || !IsSeparatorButton(GetButton(i - 1)))
                return false;
            pNode->ModifyFlags(0, kGroupStart);
            RemoveButton(i - 1, true);
        }
        else
        {
            // From A, B, dropping B on its own right quarter sets its mark and inserts a separator
            // at 1, giving A, separator, B. An MDI document button at index 0 does not count as a
            // button to be parted from.
            if (i == 0 || IsSeparatorButton(GetButton(i - 1)) || (i == 1 && IsMdiDocButton(GetButton(0))))
                return false;
            pNode->ModifyFlags(kGroupStart, 0);
            InsertButtonById(i, 0, true);
        }
        bGroupChanged = true;
    }
    else if (bMove && m_pDragSourceButton != nullptr && i >= 1 && GetButton(i - 1) == m_pDragSourceButton &&
             (nPosition == -1 || nPosition == -2))
    {
        // A small drag onto the right neighbour begins a group before the
        // dragged button instead of moving it. The first button never gets
        // a separator before it: that drop changes nothing.
        if (i == 1)
        {
            // Reported as done and marked as settled, so the source side does not take the refused
            // move for a button dragged off the bar.
            m_nCustomizeFlags |= kDropChangedGroup;
            return true;
        }
        CExtBarButton* pBefore = GetButton(i - 2);
        CExtCustomizeCmdTreeNode* pNode = m_pDragSourceButton->GetCmdNode(false);
        if (!IsSeparatorButton(pBefore) && !(i == 2 && IsMdiDocButton(pBefore)) && pNode != nullptr)
        {
            // In A, B, C with B dropped on the left part of C, i is 2 and the separator goes to
            // index 1, which gives A, separator, B, C.
            pNode->ModifyFlags(kGroupStart, 0);
            InsertButtonById(i - 1, 0, true);
            bGroupChanged = true;
        }
    }
    if (bGroupChanged)
    {
        UpdateWindow();
        RefreshAfterCustomizeDrop();
        m_nCustomizeFlags |= kDropChangedGroup;
        return true;
    }
    // Only the last quarter inserts after the target; the middle half counts as before it, as the
    // drop mark shows.
    const int nInsertAt = nPosition == 1 ? i + 1 : i;
    m_pDropTargetButton = nullptr;
    m_nDropTargetPosition = 0;
    UpdateWindow();
    pSite->InsertButtonFromNode(data, this, nInsertAt, true);
    RefreshAfterCustomizeDrop();
    return true;
}

// ---- the drag source -------------------------------------------------------------------------

void CExtToolControlBar::OnCustomizeSourceDragComplete(DWORD dwEffect, bool bCancelled, bool* pbKeepActiveItem)
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if ((m_nCustomizeFlags & kCustomizable) == 0 || GetSafeHwnd() == nullptr)
        return;
    // A drop on this same bar may have shifted the source button, so its index is taken afresh.
    const int i = IndexOfButton(m_pDragSourceButton);
    const bool bMoveOrNone = dwEffect == DROPEFFECT_NONE || dwEffect == DROPEFFECT_MOVE;
    if (i < 0)
    {
        // The button is gone already.
    }
    else if (bCancelled || (m_nCustomizeFlags & kDropChangedGroup) != 0)
        InvalidateButton(i);
    else
    {
        CPoint ptCursor(0, 0);
        ::GetCursorPos(&ptCursor);
        ScreenToClient(&ptCursor);
        const int nUnder = GetButtonsCount() > 0 ? HitTest(ptCursor.x, ptCursor.y) : -1;
        // A copy leaves the source button where it was, so it needs repainting and a layout pass
        // but no removal.
        if (!bMoveOrNone)
        {
            InvalidateButton(i);
            if (m_pDockBar != nullptr)
            {
                if (CFrameWnd* pFrame = GetParentFrame())
                    pFrame->RecalcLayout();
                if (IsFloating())
                    GetParentFrame()->SendMessage(WM_NCPAINT);
            }
        }
        else if (m_pDragSourceButton == m_pDropTargetButton || nUnder == i)
        {
            // Dropped where it started: the button stays, and the caller is told to keep it as the
            // active item.
            if (IsCustomizeMode() && pbKeepActiveItem != nullptr)
                *pbKeepActiveItem = true;
        }
        else
        {
            // The button left the bar: it goes with its node.
            m_pDragSourceButton = nullptr;
            CExtCustomizeCmdTreeNode* pDragged = pSite != nullptr ? pSite->GetDraggedNode() : nullptr;
            if (pSite != nullptr && pDragged != nullptr && pDragged == pSite->GetPopupNode())
                pSite->HideNodePopup();
            // The button goes before its node, so the bar holds no button whose node has been
            // removed. pDragged keeps the node for the repair below after the site has let go of
            // it.
            RemoveButton(i, true);
            if (pSite != nullptr)
                pSite->SetDraggedNode(nullptr);
            CExtCustomizeCmdTreeNode* pParent = pDragged != nullptr ? pDragged->GetParentNode() : nullptr;
            if (pParent != nullptr)
            {
                const int h = pDragged->GetIndexInParent();
                const int n = pParent->GetNodeCount();
                bool g = (pDragged->GetFlags() & kGroupStart) != 0;
                bool f = false;
                // The next node takes over the group mark when it has none, and the separator
                // stays for it. If it already begins a group, g stays true and one of two adjacent
                // separators must go.
                if (g && h + 1 < n && (pParent->ElementAt(h + 1)->GetFlags() & kGroupStart) == 0)
                {
                    pParent->ElementAt(h + 1)->ModifyFlags(kGroupStart, 0);
                    g = false;
                }
                // The node after a removed first one becomes first itself, where a group mark has
                // no meaning, so its mark and its separator both go.
                if (h == 0 && n >= 2 && (pParent->ElementAt(1)->GetFlags() & kGroupStart) != 0)
                {
                    pParent->ElementAt(1)->ModifyFlags(0, kGroupStart);
                    f = true;
                }
                // Removal comes after the repair because the index and the neighbours are read
                // from the parent's list.
                pDragged->RemoveSelf(pSite, false);
                auto removeSeparatorAt = [this](int nIndex) {
                    if (IsSeparatorButton(GetButton(nIndex)))
                        RemoveButton(nIndex, true);
                };
                if (!IsRightToLeftLayout())
                {
                    // The higher index is removed first so that the lower one stays valid. From A,
                    // separator, B, separator, C, removing B at 2 leaves two separators, and index
                    // 1 goes. From A, separator, B, removing A leaves a separator at 0, and index
                    // 0 goes.
                    if (f)
                        removeSeparatorAt(i);
                    if (g)
                        removeSeparatorAt(i - 1);
                }
                else
                {
                    if (g)
                        removeSeparatorAt(i);
                    if (f)
                        removeSeparatorAt(i - 1);
                }
            }
            if (m_pDockBar != nullptr)
            {
                if (CFrameWnd* pFrame = GetParentFrame())
                {
                    pFrame->RecalcLayout();
                    if (IsFloating())
                        pFrame->SendMessage(WM_NCPAINT);
                }
                Invalidate();
            }
        }
    }
    // Runs for every outcome above, so the next drag starts without old pointers or a leftover
    // group bit.
    m_nCustomizeFlags &= BYTE(~kDropChangedGroup);
    m_pDragSourceButton = nullptr;
    m_pDropTargetButton = nullptr;
    m_nDropTargetPosition = 0;
    UpdateWindow();
}

// ---- the drop mark -----------------------------------------------------------------------------

void CExtToolControlBar::PaintCustomizeDropMark(CDC& dc)
{
    const int nIndex = IndexOfButton(m_pDropTargetButton);
    if (nIndex < 0 || !IsCustomizeMode() || !m_pDropTargetButton->IsVisible())
        return;
    const bool bHorizontal = (GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    // Positions -1 and -2 both draw the mark before the button, which matches the index that
    // OnCustomizeTargetDrop inserts at.
    g_PaintManager.CurrentPaintManager()->PaintDragInsertMarker(dc, m_pDropTargetButton->GetRect(),
                                                                m_nDropTargetPosition != 1, bHorizontal);
}
