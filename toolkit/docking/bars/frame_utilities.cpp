// Frame-level utilities of the docking code (see frame_utilities.h), the bar
// commands and the re-framing of a frame's bars (CExtControlBar class
// operations), and the window-placement forwarders.
#include "toolkit/docking/bars/frame_utilities.h"

#include "framework/framework_ids.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/frame/placement.h"

#include <algorithm>
#include <set>

using ext_docking_detail::ToolBars;

namespace {

// The frame's docked bars: in its bar list, with a dock site, no dock bars.
void CollectDockedFrameBars(CFrameWnd* pFrame, std::vector<CControlBar*>& arrBars)
{
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        if (pBar != nullptr && pBar->m_pDockSite != nullptr && !pBar->IsDockBar() && pBar->GetSafeHwnd() != nullptr)
            arrBars.push_back(pBar);
    }
}

// The distinct parent frames of the frame's docked bars that are mini frames
// of the given kind (other than the frame).
void CollectFloatingFrames(CFrameWnd* pFrame, CRuntimeClass* pClass, std::vector<CFrameWnd*>& arrFrames)
{
    std::vector<CControlBar*> arrBars;
    CollectDockedFrameBars(pFrame, arrBars);
    for (CControlBar* pBar : arrBars)
    {
        // A bar docked at the frame's own edge reports pFrame itself and is skipped; a floating
        // bar reports the mini frame around it.
        CFrameWnd* pParent = pBar->GetParentFrame();
        if (pParent == nullptr || pParent == pFrame || !pParent->IsKindOf(pClass))
            continue;
        // Several bars can share one mini frame, so each frame is added once, in the order its
        // first bar appears in the bar list.
        if (std::find(arrFrames.begin(), arrFrames.end(), pParent) == arrFrames.end())
            arrFrames.push_back(pParent);
    }
}

// Recurses through ScanChildrenForFlag, which calls back here for each child. The walk does not
// stop at the first true answer, because each call also rewrites the flag of the child it visits.
// A window without permanent children ends with false and its flag cleared.
bool ScanChildren(CWnd* pWnd)
{
    bool bAny = false;
    for (HWND hChild = ::GetWindow(pWnd->m_hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        // A child with no permanent CWnd is passed over together with everything below it.
        CWnd* pChild = CWnd::FromHandlePermanent(hChild);
        if (pChild != nullptr && ScanChildrenForFlag(pChild))
            bAny = true;
    }
    if (bAny)
        pWnd->m_nFlags |= WF_OLECTLCONTAINER;
    else
        pWnd->m_nFlags &= ~WF_OLECTLCONTAINER;
    return bAny;
}

} // namespace

// ---------------------------------------------------------------------------
// The layout pass with a query

void RepositionBarsWithQuery(CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                             LPCRECT lpRectClient, bool bStretch)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return;
    const UINT nKind = nFlags & CExtControlBar::BarQueryData::KIND_MASK;
    const bool bQuery = nKind == 1;
    AFX_SIZEPARENTPARAMS layout;
    layout.bStretch = bStretch ? TRUE : FALSE;
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    if (lpRectClient != nullptr)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(pWnd->m_hWnd, &layout.rect);
    // As in CWnd::RepositionBars, a null hDWP marks a pass that only calculates and moves no
    // window. The 8 is just a starting size; the system enlarges the list when needed.
    layout.hDWP = bQuery ? nullptr : ::BeginDeferWindowPos(8);
    HWND hWndLeftOver = nullptr;
    // Z-order decides who gets space first. Each bar cuts its strip from layout.rect before the
    // next one is asked: in an 800 by 600 client area, a 30 pixel bar at the top leaves (0, 30,
    // 800, 600) for the children after it.
    for (HWND hChild = ::GetTopWindow(pWnd->m_hWnd); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hChild)) & 0xFFFF;
        // The rest window is only remembered here, since its rectangle is known once all bars have
        // taken theirs.
        if (nID == nIDLeftOver)
        {
            hWndLeftOver = hChild;
            continue;
        }
        if (CWnd::FromHandlePermanent(hChild) == nullptr)
            continue;
        // A fresh record per child: one child's answer is not another's.
        CExtControlBar::BarQueryData data(static_cast<WORD>(nKind), pWnd, nIDFirst, nIDLast, nIDLeftOver, lpRectParam,
                                          lpRectClient, bStretch);
        ::SendMessage(hChild, CExtControlBar::g_nMsgQueryRepositionCalcEffect, reinterpret_cast<WPARAM>(&data), 0);
        if (bQuery && data.GetAnswer())
            continue;
        // The window is tested again because the query message just sent may have led to its
        // destruction.
        if (nID >= nIDFirst && nID <= nIDLast && ::IsWindow(hChild))
            ::SendMessage(hChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (bQuery)
    {
        // A stretched query returns the rectangle the bars left over; an unstretched one returns
        // the total size they asked for, placed at the origin. No deferred list was opened for a
        // query, so returning here leaves nothing to close.
        if (lpRectParam != nullptr)
        {
            if (bStretch)
                ::CopyRect(lpRectParam, &layout.rect);
            else
                ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        }
        return;
    }
    if (nIDLeftOver != 0 && hWndLeftOver != nullptr && ::IsWindow(hWndLeftOver))
    {
        // The four values act as border widths, not as a position: a rest of (0, 30, 800, 600)
        // with 2 in each value becomes (2, 32, 798, 598).
        if (nKind == 2 && lpRectParam != nullptr)
        {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        // Enlarges the rectangle by the window's own borders, so that its client area rather than
        // its outer edge fills the remaining space.
        CWnd::FromHandle(hWndLeftOver)->CalcWindowRect(&layout.rect);
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
    // The handle is read back from layout because each deferred move may replace it, and a failed
    // one leaves it null. The collected moves take effect together here.
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
}

// ---------------------------------------------------------------------------
// The OLE-control scan

bool ScanChildrenForFlag(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    // The framework hosts no OLE controls, so no window is one itself: the
    // answer comes from the children alone.
    const bool bAnswer = ScanChildren(pWnd);
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
    if (pFrame != nullptr && !pFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
    {
        std::vector<CFrameWnd*> arrFrames;
        CollectFloatingFrames(pFrame, RUNTIME_CLASS(CExtMiniDockFrameWnd), arrFrames);
        // These calls refresh the flags inside the mini frames; their answers are not merged into
        // bAnswer, which covers the frame's child windows only.
        for (CFrameWnd* pMiniFrame : arrFrames)
            ScanChildrenForFlag(pMiniFrame);
    }
    return bAnswer;
}

// ---------------------------------------------------------------------------
// The status prompt

LRESULT SetStatusBarPromptForCommand(CWnd* pWnd, UINT nCmdID)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return 0;
    if (CExtCustomizeSite* pSite = ToolBars().FindSiteForWindow(pWnd->m_hWnd))
    {
        // Switching to the idle id also bypasses the command manager lookup below, so no command
        // tip appears while customizing.
        if (ToolBars().IsCustomizeMode(pSite))
            nCmdID = AFX_IDS_IDLEMESSAGE;
    }
    // Picks the receiver: a frame stands for itself, a child window for its parent frame, and a
    // toolkit mini frame for the frame above it. Anything else gets the message itself.
    CWnd* pTarget = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
    if (pTarget == nullptr && (pWnd->GetStyle() & WS_CHILD) != 0)
        pTarget = pWnd->GetParentFrame();
    if (pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
    {
        if (CFrameWnd* pOuter = pTarget->GetParentFrame())
            pTarget = pOuter;
    }
    if (pTarget == nullptr)
        pTarget = pWnd;
    if (nCmdID != AFX_IDS_IDLEMESSAGE)
    {
        // The direct route needs a profile, a command item and a CStatusBar in the target frame.
        // If one is missing, control falls through to WM_SETMESSAGESTRING.
        LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(pTarget->m_hWnd);
        CExtCmdItem* pItem = lpszProfile != nullptr ? g_CmdManager->FindCommand(lpszProfile, nCmdID) : nullptr;
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pTarget);
        CStatusBar* pStatus = (pItem != nullptr && pFrame != nullptr)
                                  ? DYNAMIC_DOWNCAST(CStatusBar, pFrame->GetDlgItem(AFX_IDW_STATUS_BAR))
                                  : nullptr;
        if (pStatus != nullptr)
        {
            const int nPane = pStatus->CommandToIndex(0);
            if (nPane < 0)
                return -1;
            return pStatus->SetPaneText(nPane, pItem->m_sTipStatus);
        }
    }
    return pTarget->SendMessage(WM_SETMESSAGESTRING, nCmdID);
}

// ---------------------------------------------------------------------------
// Drag detection

bool DetectDragStart(HWND hWnd, int x, int y, UINT nButtonUpMsg)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    const int cy = ::GetSystemMetrics(SM_CYDRAG);
    // The drag metrics are applied in full on both sides. With x = 100 and a metric of 4 the
    // rectangle spans 96 to 104; PtInRect excludes the right and bottom edges, so 104 already
    // counts as outside while 96 is still inside.
    const RECT rcDrag = {x - cx, y - cy, x + cx, y + cy};
    ::SetCapture(hWnd);
    // The window can be destroyed while this loop waits, which ends it with false.
    while (::IsWindow(hWnd))
    {
        MSG msg;
        // Mouse messages are looked for on hWnd only, the two cancelling messages on any window of
        // the thread. Nothing is removed yet, and when none is found the thread sleeps instead of
        // spinning.
        if (!::PeekMessage(&msg, hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE) &&
            !::PeekMessage(&msg, nullptr, WM_CANCELMODE, WM_CANCELMODE, PM_NOREMOVE) &&
            !::PeekMessage(&msg, nullptr, WM_ACTIVATEAPP, WM_ACTIVATEAPP, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        // This test has to come before the removal below, or the ending message would be lost to
        // the normal message loop. Other mouse messages are taken out and dropped without being
        // dispatched.
        if (msg.message == nButtonUpMsg || msg.message == WM_CANCELMODE || msg.message == WM_ACTIVATEAPP)
            break;
        ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
        if (msg.message == WM_MOUSEMOVE)
        {
            // With the mouse captured, the cursor may be left of or above the client area. The
            // cast to short keeps such coordinates negative: a low word of 65531 becomes -5.
            POINT pt = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            ::ClientToScreen(msg.hwnd, &pt);
            if (!::PtInRect(&rcDrag, pt))
            {
                // Capture may have passed to another window meanwhile, so it is released only
                // while hWnd still holds it.
                if (::GetCapture() == hWnd)
                    ::ReleaseCapture();
                return true;
            }
        }
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    return false;
}

bool DragDetectFromPoint(HWND hWnd, POINT ptClient, UINT nButtonUpMsg)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    POINT ptStart = ptClient;
    ::ClientToScreen(hWnd, &ptStart);
    // DetectDragStart judges the position stored in a mouse message, while GetCursorPos gives the
    // present one. If the cursor is back exactly on the start point by then, the wait begins
    // again; a false answer ends the loop.
    while (DetectDragStart(hWnd, ptStart.x, ptStart.y, nButtonUpMsg))
    {
        POINT ptNow;
        ::GetCursorPos(&ptNow);
        if (ptNow.x != ptStart.x || ptNow.y != ptStart.y)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Window searches

HWND GetNonChildAncestor(HWND hWnd)
{
    // The style is tested before each step up, because GetParent on a popup would return its owner
    // and carry the walk past the window wanted. Null comes back for a null handle.
    while (hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

// ---------------------------------------------------------------------------
// CExtControlBar: bar commands, re-framing, placement

bool CExtControlBar::DoFrameBarCheckCmd(CFrameWnd* pFrame, UINT nID, bool bResizableCheckmarks)
{
    if (pFrame == nullptr)
        return false;
    CControlBar* pBar = pFrame->GetControlBar(nID);
    if (pBar == nullptr)
        return false;
    // A toolkit bar decides itself what the command does; another bar is toggled from its
    // WS_VISIBLE style, with no delay. True means only that the bar was found.
    if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar))
        pExt->OnBarCommand(bResizableCheckmarks);
    else
        pFrame->ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return true;
}

void CExtControlBar::DoFrameBarCheckUpdate(CFrameWnd* pFrame, CCmdUI* pCmdUI, bool bResizableCheckmarks)
{
    if (pCmdUI == nullptr)
        return;
    CControlBar* pBar = pFrame != nullptr ? pFrame->GetControlBar(pCmdUI->m_nID) : nullptr;
    if (pBar == nullptr)
    {
        // Lets other handlers update the item when no bar of this frame has its id.
        pCmdUI->ContinueRouting();
        return;
    }
    if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar))
    {
        pExt->OnBarCommandUpdate(pCmdUI, bResizableCheckmarks);
        return;
    }
    // Reads the same style bit that DoFrameBarCheckCmd toggles on, so the check mark agrees with
    // what the command will do.
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
}

void CExtControlBar::RefreshFrameBars(CFrameWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    std::vector<CControlBar*> arrBars;
    CollectDockedFrameBars(pFrame, arrBars);
    for (CControlBar* pBar : arrBars)
    {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt != nullptr && pExt->m_bNoFrameRefresh)
            continue;
        // Nothing moves or changes size; SWP_FRAMECHANGED makes the window recompute its
        // non-client area. The button layout follows afterwards, since the client area may have
        // changed with it.
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (pExt != nullptr)
            ToolBars().RecalcButtonsLayout(pExt);
        pBar->Invalidate();
    }
}

void CExtControlBar::RecalcFloatingMiniFrames(CFrameWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    std::vector<CFrameWnd*> arrFrames;
    // Asks for the framework's general mini frame class, whereas the flag scan asks for the
    // toolkit's own.
    CollectFloatingFrames(pFrame, RUNTIME_CLASS(CMiniFrameWnd), arrFrames);
    for (CFrameWnd* pMiniFrame : arrFrames)
    {
        // Layout comes first, so that the redraw, which RDW_UPDATENOW completes before returning,
        // shows the bars in their new places.
        pMiniFrame->RecalcLayout();
        pMiniFrame->RedrawWindow(nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }
}

// This and the next three operations pass their arguments on unchanged and return the answer of
// the free function, so the handling of bad handles and failures is decided there.
bool CExtControlBar::GetFramePlacement(HWND hWnd, WINDOWPLACEMENT* pWp)
{
    return QueryWindowPlacement(hWnd, pWp);
}

bool CExtControlBar::LoadFramePlacement(HWND hWnd, LPCTSTR sSection, LPCTSTR sEntry, bool bForceHide)
{
    return LoadWindowPlacementFromProfile(hWnd, sSection, sEntry, bForceHide);
}

bool CExtControlBar::SaveFramePlacement(HWND hWnd, LPCTSTR sSection, LPCTSTR sEntry)
{
    return SaveWindowPlacementToProfile(hWnd, sSection, sEntry);
}

bool CExtControlBar::SetFramePlacement(HWND hWnd, const WINDOWPLACEMENT* pWp)
{
    return ApplyWindowPlacement(hWnd, pWp);
}
