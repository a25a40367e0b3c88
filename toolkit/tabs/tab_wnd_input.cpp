// CExtTabWnd: the mouse (press and hover tracking, item close buttons, the
// seven buttons), tips, the scroll animation (timer 1), the delayed selection
// (timer 2), the tab-list menu and reordering items by dragging.
#include "toolkit/tabs/tab_wnd.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/tabs/tab_run_axis.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/tabs/tabs_ids.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cstdlib>

namespace {

// An item's text for a tip or a menu, which take an "&" for a mnemonic: on a
// strip without prefix processing every "&" is doubled, so that it is shown.
CString TabTextShownAsIs(const CString& sText, DWORD dwTabStyleEx)
{
    // The copy is edited, not the item's own text. Without prefix processing "R&D" becomes "R&&D",
    // which a tip or menu draws as "R&D" again; with prefix processing the text passes through
    // unchanged.
    CString sShown(sText);
    if ((dwTabStyleEx & TWSX_NO_PREFIX) != 0)
        sShown.Replace("&", "&&");
    return sShown;
}

// The test relies on the button codes forming one unbroken range from HIT_END_BUTTON to
// HIT_BACK_BUTTON. A button code added outside that range would be treated as no button by press,
// hover and cancel handling alike.
bool IsButtonCode(LONG nHitTest)
{
    return nHitTest >= CExtTabWnd::HIT_END_BUTTON && nHitTest <= CExtTabWnd::HIT_BACK_BUTTON;
}

// The two popups of a marker drag. Both hand every mouse message to the strip
// and stay open, take neither the capture nor the activation; the image is
// painted by the strip (g_nMsgPaintItemContent), the marker is a pair of red
// arrows pointing at the gap from both sides of the strip.
constexpr DWORD kDragMouseHandOver =
    CExtContentExpandWnd::ECW_LBUTTONDOWN | CExtContentExpandWnd::ECW_MBUTTONDOWN |
    CExtContentExpandWnd::ECW_RBUTTONDOWN | CExtContentExpandWnd::ECW_MOUSEWHEEL | CExtContentExpandWnd::ECW_MOUSEMOVE |
    CExtContentExpandWnd::ECW_NO_CAPTURE | CExtContentExpandWnd::ECW_LBUTTONUP | CExtContentExpandWnd::ECW_MBUTTONUP |
    CExtContentExpandWnd::ECW_RBUTTONUP | CExtContentExpandWnd::ECW_LBUTTONDBLCLK |
    CExtContentExpandWnd::ECW_MBUTTONDBLCLK | CExtContentExpandWnd::ECW_RBUTTONDBLCLK |
    CExtContentExpandWnd::ECW_STAY_OPEN | CExtContentExpandWnd::ECW_DEFAULT_PROCESSING |
    CExtContentExpandWnd::ECW_MOUSEACTIVATE | (3u << 24); // MA_NOACTIVATE
constexpr DWORD kDragImageOptions = kDragMouseHandOver | CExtContentExpandWnd::ECW_CONTENT;
constexpr DWORD kDragMarkerOptions =
    kDragMouseHandOver | CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_ITEM_AREA;
// These two checks pin the combined values, so a changed ECW flag stops the build instead of
// silently changing how the drag popups behave.
static_assert(kDragImageOptions == 0x03EFE05F, "the drag image's options");
static_assert(kDragMarkerOptions == 0x03EFF11F, "the insertion marker's options");

// A grip offset limited in size to nLimit, its sign kept.
int LimitGripOffset(int nOffset, int nLimit)
{
    // An item narrower than the margin gives a negative limit, which becomes 0 here. With a limit
    // of 35 an offset of 40 gives 35 and -40 gives -35; with a limit of -2 both give 0.
    nLimit = std::max(0, nLimit);
    if (std::abs(nOffset) <= nLimit)
        return nOffset;
    return nOffset < 0 ? -nLimit : nLimit;
}

CPoint CursorInClient(HWND hWnd)
{
    // The far-off starting point stays in place when the cursor position can't be read, so that a
    // later test against an item's rectangle fails instead of matching the corner of the strip.
    CPoint pt(-32767, -32767);
    if (::GetCursorPos(&pt))
        ::ScreenToClient(hWnd, &pt);
    return pt;
}

// The tab-list button drawn into the area of the open tab-list menu that
// joins the button.
void CALLBACK PaintTabListButtonInMenu(LPVOID pCookie, CDC& dc, const CWnd& refWndPopup, const RECT& rcExcludeArea, int)
{
    // The cookie is the strip itself, handed over by TrackTabListMenu together with the address of
    // this function. A strip without a window paints nothing.
    CExtTabWnd* pTabWnd = static_cast<CExtTabWnd*>(pCookie);
    if (pTabWnd == nullptr || pTabWnd->GetSafeHwnd() == nullptr)
        return;
    // The area in the coordinates of the DC, which are the menu's.
    CRect rc(rcExcludeArea);
    ::MapWindowPoints(nullptr, refWndPopup.GetSafeHwnd(), reinterpret_cast<LPPOINT>(&rc), 2);
    if (CExtPaintManager* pPM = pTabWnd->GetPaintManager())
        pPM->PaintTabButton(dc, rc, CExtTabWnd::HIT_TAB_LIST_BUTTON, true, false, true, false, false, false, pTabWnd, 0,
                            false);
}

} // namespace

// ---- clicks --------------------------------------------------------------------------------------------

bool CExtTabWnd::OnMouseClick(const POINT& point, bool bPressed, int nMouseButton, UINT nKeyFlags)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    // In an MDI child a press first brings its child window to the front. This happens before the
    // hit test, so the point is tested against the strip as it stands after the activation.
    if (bPressed)
    {
        CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, GetParentFrame());
        CMDIFrameWnd* pMDIFrame = pChild != nullptr ? pChild->GetMDIFrame() : nullptr;
        if (pMDIFrame != nullptr && pMDIFrame->MDIGetActive() != pChild)
            pChild->MDIActivate();
    }
    const LONG nHit = ItemHitTest(point);
    if (IsButtonCode(nHit))
        return OnButtonClick(nHit, bPressed, nMouseButton, nKeyFlags);
    // The buttons are already dealt with, so a negative code here means neither a button nor an
    // item. Any running press is dropped, and false reports that the click was not used.
    if (nHit < 0)
    {
        OnPressTrackEnd(true);
        Invalidate();
        UpdateWindow();
        return false;
    }
    if (bPressed)
    {
        // The press point must be stored before OnItemClicked: OnPressTrackStart reads it to see
        // whether the close button was hit, and OnMouseMove measures the drag distance from it.
        m_ptStartDrag = point;
        return OnItemClicked(static_cast<int>(nHit), true, nMouseButton, nKeyFlags);
    }
    if (m_nPushedTrackingHitTest >= 0 && m_bPushedTrackingCloseButton)
    {
        // The press began on an item's close button: the release ends the
        // tracking (inside the close button or not) and closes only inside.
        const int nPressed = static_cast<int>(m_nPushedTrackingHitTest);
        // The pressed index and the inside test are taken before OnPressTrackEnd, which resets the
        // tracking fields. The item tested is the one pressed, not the one under the release.
        const TAB_ITEM_INFO* pTii = GetItemAt(nPressed);
        const bool bInside = pTii != nullptr && pTii->GetCloseButtonRect().PtInRect(point);
        OnPressTrackEnd(true);
        // The strip's members are not used after this call, because closing an item may have
        // changed the item list.
        if (bInside)
            OnItemCloseClicked(nPressed);
        return true;
    }
    return OnItemClicked(static_cast<int>(nHit), false, nMouseButton, nKeyFlags);
}

// An item is selected on the press, not on the release, and a press on its close button selects it
// as well. A release, or a press that OnPressTrackStart refuses, ends the tracking. The result is
// false for the right button even when the item was selected.
bool CExtTabWnd::OnItemClicked(int nIndex, bool bPressed, int nMouseButton, UINT)
{
    if (bPressed && OnPressTrackStart(nMouseButton, nIndex))
        SetSelection(nIndex, true, true);
    else
        OnPressTrackEnd(true);
    return nMouseButton != MOUSE_RIGHT;
}

// Back and forward start scrolling on the press, while home, end and the tab list act on the
// release of the left button. The result is true in each case, even when the button is disabled
// and nothing happens.
bool CExtTabWnd::OnButtonClick(LONG nHitTest, bool bPressed, int nMouseButton, UINT)
{
    if (bPressed)
    {
        if (OnPressTrackStart(nMouseButton, nHitTest))
        {
            Invalidate();
            UpdateWindow();
            if (nHitTest == HIT_BACK_BUTTON)
                ScrollItems(-1, true);
            else if (nHitTest == HIT_FORWARD_BUTTON)
                ScrollItems(+1, true);
        }
        return true;
    }
    // Tracking ends before the action, so the button is no longer pushed and the capture is free
    // when the tab-list menu opens. Without page scrolling this call also stops the scrolling that
    // the press began.
    OnPressTrackEnd(true);
    if (nMouseButton != MOUSE_LEFT)
        return true;
    const DWORD dwStyle = GetTabStyle();
    const int nCount = GetItemCount();
    // The enabled bits are read again from the style here, because the button's state may have
    // changed between press and release.
    if (nCount > 0 && nHitTest == HIT_HOME_BUTTON && (dwStyle & TWS_HOME_ENABLED) != 0)
        EnsureVisible(0, true);
    else if (nCount > 0 && nHitTest == HIT_END_BUTTON && (dwStyle & TWS_END_ENABLED) != 0)
        EnsureVisible(nCount - 1, true);
    else if (nCount > 0 && nHitTest == HIT_TAB_LIST_BUTTON && (dwStyle & TWS_TAB_LIST_ENABLED) != 0)
        TrackTabListMenu();
    return true;
}

// ---- press tracking ---------------------------------------------------------------------------------

bool CExtTabWnd::OnPressTrackStart(int nMouseButton, LONG nHitTest)
{
    // While one press is tracked, another mouse button or another target is refused. The same
    // button on the same target simply starts the tracking afresh.
    if (m_bPressTracking && (m_nPushedTrackingButton != nMouseButton || m_nPushedTrackingHitTest != nHitTest))
        return false;
    ClearPushedFlags();
    if (IsButtonCode(nHitTest))
    {
        // Buttons react to the left mouse button and only while enabled, whereas items accept
        // whichever mouse button the caller passes.
        if (nMouseButton != MOUSE_LEFT || !IsButtonEnabled(nHitTest))
            return false;
        PushedFlagOf(nHitTest) = true;
        UpdateTabWnd(true);
    }
    m_bPressTracking = true;
    m_bPushedTrackingCloseButton = false;
    m_nPushedTrackingButton = nMouseButton;
    m_nPushedTrackingHitTest = nHitTest;
    if (nHitTest >= 0)
    {
        const TAB_ITEM_INFO* pTii = GetItemAt(static_cast<int>(nHitTest));
        // A negative x means that no press point has been stored, as after OnPressTrackEnd; the
        // current cursor position is used then.
        const CPoint ptPress = m_ptStartDrag.x >= 0 ? m_ptStartDrag : CursorInClient(m_hWnd);
        // With TWSX_CLOSE_ON_SELECTED the index is compared with the selection from before this
        // press, since OnItemClicked selects afterwards. With item 0 selected, a press on item 2's
        // close button therefore only selects item 2; the next press there can close it.
        if (pTii != nullptr && pTii->GetCloseButtonRect().PtInRect(ptPress) &&
            ((GetTabStyleEx() & TWSX_CLOSE_ON_SELECTED) == 0 || nHitTest == m_nSelIndex))
            m_bPushedTrackingCloseButton = true;
    }
    // With the capture held, a release outside the strip still arrives here. If another window
    // takes the capture, OnCaptureChanged ends the tracking.
    if (::GetCapture() != m_hWnd)
        CExtMouseCaptureSink::SetCapture(m_hWnd);
    return true;
}

// Ends a press in whatever state it is and can be called when none is running. Pass false when the
// capture has already moved on and must not be released.
void CExtTabWnd::OnPressTrackEnd(bool bReleaseCapture)
{
    // Without page scrolling the animation lasts only as long as the press. WM_CANCELMODE leads to
    // OnCancelMode, which stops the animation before it calls back into this method.
    if ((GetTabStyle() & TWS_SCROLL_BY_PAGE) == 0 && IsScrollAnimating() && m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
    m_ptStartDrag = CPoint(-1, -1);
    // The stored code picks the flag to clear, so this has to come before the code is reset to -1
    // below.
    if (IsButtonCode(m_nPushedTrackingHitTest))
    {
        PushedFlagOf(m_nPushedTrackingHitTest) = false;
        UpdateTabWnd(true);
    }
    m_bPushedTrackingCloseButton = false;
    m_bPressTracking = false;
    m_nPushedTrackingButton = -1;
    m_nPushedTrackingHitTest = -1;
    // The capture goes last because ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // OnCaptureChanged calls this method again. By then the press fields are already reset.
    if (bReleaseCapture && m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// Releasing the capture in the first call can already end the hover through OnCaptureChanged. The
// second call covers the case where the capture was not held or was to be kept.
void CExtTabWnd::CancelItemTracking(bool bReleaseCapture)
{
    OnPressTrackEnd(bReleaseCapture);
    OnHoverTrackEnd(bReleaseCapture);
}

void CExtTabWnd::CancelButtonTracking(bool bReleaseCapture)
{
    // The flags are read before ClearPushedFlags wipes them, since a repaint is needed only if
    // some button was drawn pushed.
    const bool bWasPushed = m_bPushedBack || m_bPushedForward || m_bPushedHome || m_bPushedEnd || m_bPushedHelp ||
                            m_bPushedClose || m_bPushedTabList;
    ClearPushedFlags();
    // The tracking fields are reset only if they refer to a button, so the recorded press on an
    // item survives this step.
    if (IsButtonCode(m_nPushedTrackingHitTest))
    {
        m_bPressTracking = false;
        m_bPushedTrackingCloseButton = false;
        m_nPushedTrackingButton = -1;
        m_nPushedTrackingHitTest = -1;
    }
    if (IsButtonCode(m_nHoverTrackingHitTest) || IsButtonCode(m_nHoverPaintHitTest))
    {
        m_bHoverTracking = false;
        m_nHoverTrackingHitTest = -1;
        m_nHoverPaintHitTest = -1;
    }
    if (bWasPushed && m_hWnd != nullptr)
    {
        Invalidate();
        UpdateWindow();
    }
    if (bReleaseCapture && m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// ---- hover -------------------------------------------------------------------------------------------

void CExtTabWnd::OnMouseMove(UINT, const POINT& point)
{
    // During a drag the loop in OnStartDrag evaluates the mouse moves itself.
    if (IsDragging())
        return;
    if (m_bPressTracking)
    {
        // The press is on a button or there are no items, so no drag can begin. If no button is
        // pushed and nothing scrolls, the press has no purpose left and is cancelled, which also
        // frees the capture.
        if (m_nPushedTrackingHitTest < 0 || GetItemCount() == 0)
        {
            ClearTips();
            const bool bAnyPushed = m_bPushedBack || m_bPushedForward || m_bPushedHome || m_bPushedEnd ||
                                    m_bPushedHelp || m_bPushedClose || m_bPushedTabList;
            if (!bAnyPushed && !IsScrollAnimating())
                SendMessage(WM_CANCELMODE);
            return;
        }
        const int nPressed = static_cast<int>(m_nPushedTrackingHitTest);
        // A drag needs more than 5 pixels on either axis: from a press at x = 100, x = 105 is not
        // enough and x = 106 is. CanStartDrag has to stay last in the condition, because it may
        // hand the drag to another service and so must not run before the distance is reached.
        if ((std::abs(point.x - m_ptStartDrag.x) > 5 || std::abs(point.y - m_ptStartDrag.y) > 5) &&
            !m_bPushedTrackingCloseButton && CanStartDrag(nPressed))
        {
            ClearTips();
            // OnStartDrag runs its own message loop and returns when the drag is over. The strip's
            // window may be gone by then, so no member is used after it.
            if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
                OnStartDrag(nPressed);
            return;
        }
        ClearTips();
        return;
    }
    if (!CExtPopupMenuWnd::IsWindowInFamily(m_hWnd, ::GetActiveWindow(), true, true, true))
        return;
    const LONG nHit = ItemHitTest(point);
    if (IsButtonCode(nHit))
    {
        // The button is already tracked, so its tip and highlight are left as they are instead of
        // being rebuilt on every move.
        if (nHit == m_nHoverTrackingHitTest)
            return;
        if (!OnHoverTrackStart(nHit))
            ClearTips();
        return;
    }
    if (nHit >= 0)
    {
        if (nHit != m_nHoverTrackingHitTest)
        {
            const bool bStarted = OnHoverTrackStart(nHit);
            if (!bStarted || IsHoverRepaintNeeded())
            {
                Invalidate();
                UpdateWindow();
            }
        }
    }
    else
    {
        // A hover holds the capture, so the first move outside the items and buttons still arrives
        // here. This is where the highlight is removed and the capture given back.
        OnHoverTrackEnd(true);
        Invalidate();
        UpdateWindow();
    }
    if (nHit < 0 || m_nVisibleItemCount == 0)
    {
        ClearTips();
        return;
    }
    TAB_ITEM_INFO* pTii = GetItemAt(static_cast<int>(nHit));
    if ((GetTabStyle() & TWS_HOVER_SELECT) != 0)
    {
        // The comparison keeps the 200 ms timer from restarting with each move inside the same
        // item. Moving to another item replaces the pending index, so only an item the mouse rests
        // on gets selected.
        if (nHit != m_nDelayedSelIndex)
            DelayedSelect(static_cast<int>(nHit), 200);
        ClearTips();
        return;
    }
    if (pTii == nullptr || !AreToolTipsEnabled() || (GetPopupTipWnd() == nullptr && PlatformTip() == nullptr))
        return;
    // An item's own tip text comes first. Its label serves as the tip only when the item is
    // shrunk; an item with neither clears the tip of the one before.
    CString sText = pTii->GetTooltipText();
    if (sText.IsEmpty() && pTii->IsShrunk())
        sText = TabTextShownAsIs(pTii->GetText(), GetTabStyleEx());
    if (sText.IsEmpty())
    {
        ClearTips();
        return;
    }
    ShowTipForRect(ItemClientRect(pTii), sText, true);
}

// Returns true when the hover is running on nHitTest, also if it was already. False means that the
// active window does not belong to the strip's family, and nothing has been changed. Tips for
// buttons are shown here, tips for items in OnMouseMove.
bool CExtTabWnd::OnHoverTrackStart(LONG nHitTest)
{
    if (nHitTest == m_nHoverTrackingHitTest)
        return true;
    if (!CExtPopupMenuWnd::IsWindowInFamily(m_hWnd, ::GetActiveWindow(), true, true, true))
        return false;
    m_bHoverTracking = true;
    m_nHoverPaintHitTest = nHitTest;
    Invalidate();
    UpdateWindow();
    // The capture lets the strip notice the mouse leaving it, since moves outside would otherwise
    // go to other windows.
    if (::GetCapture() != m_hWnd)
        CExtMouseCaptureSink::SetCapture(m_hWnd);
    m_nHoverTrackingHitTest = nHitTest;
    if (!IsButtonCode(nHitTest) || !AreToolTipsEnabled() || (GetPopupTipWnd() == nullptr && PlatformTip() == nullptr))
        return true;
    UINT nStringId = 0;
    const char* lpszFallback = "";
    switch (nHitTest)
    {
    case HIT_BACK_BUTTON:
        nStringId = IDS_EXT_TABWND_PREVIOUS;
        lpszFallback = "Previous";
        break;
    case HIT_FORWARD_BUTTON:
        nStringId = IDS_EXT_TABWND_NEXT;
        lpszFallback = "Next";
        break;
    case HIT_HELP_BUTTON:
        nStringId = IDS_EXT_TABWND_HELP;
        lpszFallback = "Help";
        break;
    case HIT_CLOSE_BUTTON:
        nStringId = IDS_EXT_TABWND_CLOSE;
        break;
    case HIT_TAB_LIST_BUTTON:
        nStringId = IDS_EXT_TABWND_TAB_LIST;
        break;
    case HIT_HOME_BUTTON:
        nStringId = IDS_EXT_TABWND_HOME;
        lpszFallback = "Home";
        break;
    // Only the end button is left at this point, as IsButtonCode has limited the codes to the
    // seven buttons and the other six have their own cases.
    default:
        nStringId = IDS_EXT_TABWND_END;
        lpszFallback = "End";
        break;
    }
    CString sText;
    // The text from the resources has priority, and the built-in text is used only if loading
    // fails.
    if (!g_ResourceManager->LoadString(sText, nStringId))
        sText = lpszFallback;
    if (sText.IsEmpty())
        ClearTips();
    else
        ShowTipForRect(GetButtonRect(nHitTest), sText, false);
    return true;
}

void CExtTabWnd::OnHoverTrackEnd(bool bReleaseCapture)
{
    // The code is forgotten even if no hover is running, so that the next move over the same
    // target counts as a new one.
    m_nHoverTrackingHitTest = -1;
    if (!m_bHoverTracking)
        return;
    // The flag is cleared before the capture is released: the resulting WM_CAPTURECHANGED calls
    // this method again, which then returns early.
    m_bHoverTracking = false;
    m_nHoverPaintHitTest = -1;
    if (m_hWnd == nullptr)
        return;
    Invalidate();
    if (bReleaseCapture && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

bool CExtTabWnd::IsHoverRepaintNeeded()
{
    // With close buttons on the items the look depends on the hovered item, so a repaint is needed
    // whatever the theme says. Otherwise the theme decides, and without a paint manager there is
    // no repaint.
    if ((GetTabStyleEx() & TWSX_ITEM_CLOSE_BUTTONS) != 0)
        return true;
    CExtPaintManager* pPM = GetPaintManager();
    return pPM != nullptr && pPM->QueryTabWndHoverTracking(this, 0);
}

// ---- tips -----------------------------------------------------------------------------------------------

CExtPopupMenuTipWnd* CExtTabWnd::GetPopupTipWnd()
{
    if (!g_bTabWndPopupTips)
        return nullptr;
    // The tip window is shared through the frame services, so the strip only fills, shows and
    // hides it and must not destroy it. A shared window of another class gives null, and the
    // platform tip is used instead.
    return DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, CExtServices::Get<CExtFramePopupServices>().GetSharedTipWnd());
}

void CExtTabWnd::ShowPopupTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen, const char* lpszText)
{
    if (pTip == nullptr)
        return;
    pTip->SetTipStyle(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
    pTip->SetText(lpszText);
    HDWP hDefer = nullptr;
    pTip->Show(this, rcScreen, false, &hDefer);
}

// Both kinds of tip are cleared, so nothing is left over whichever of them is in use. The shared
// popup is hidden only if it is visible.
void CExtTabWnd::ClearTips()
{
    CExtPopupMenuTipWnd* pTip = GetPopupTipWnd();
    if (pTip != nullptr && pTip->GetSafeHwnd() != nullptr && ::IsWindowVisible(pTip->GetSafeHwnd()))
        pTip->Hide();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DelTool(this, 1);
    CWnd::CancelToolTips(FALSE);
}

void CExtTabWnd::ShowTipForRect(const CRect& rcClient, const CString& sText, bool bGrowPopupRect)
{
    // The popup tip has priority and needs screen coordinates, while the platform tip works with
    // the client rectangle as given.
    if (CExtPopupMenuTipWnd* pTip = GetPopupTipWnd())
    {
        CRect rcScreen(rcClient);
        if (bGrowPopupRect)
            rcScreen.InflateRect(4, 4);
        ClientToScreen(&rcScreen);
        ShowPopupTip(pTip, rcScreen, sText);
        return;
    }
    if (PlatformTip() == nullptr)
        return;
    TOOLINFO ti = {};
    // The strip keeps a single tool, number 1, and moves it from target to target. Rectangle and
    // text are set only when they differ, so moves within one item do not disturb a tip that is
    // already showing.
    if (m_wndToolTip.GetToolInfo(ti, this, 1))
    {
        CString sOld;
        m_wndToolTip.GetText(sOld, this, 1);
        if (CRect(ti.rect) != rcClient)
            m_wndToolTip.SetToolRect(this, 1, &rcClient);
        if (sOld != sText)
            m_wndToolTip.UpdateTipText(sText, this, 1);
        return;
    }
    m_wndToolTip.AddTool(this, sText, &rcClient, 1);
}

BOOL CExtTabWnd::PreTranslateMessage(MSG* pMsg)
{
    // The platform tip learns of mouse moves only through messages relayed to it; the popup tip is
    // driven from OnMouseMove and needs no relay.
    if (AreToolTipsEnabled() && GetPopupTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- capture, cancel mode, size --------------------------------------------------------------------------

void CExtTabWnd::OnCaptureChanged(CWnd* pWnd)
{
    CWnd::OnCaptureChanged(pWnd);
    // The capture has gone to another window or to none. Both calls pass false, because there is
    // nothing of the strip's left to release.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() != m_hWnd)
    {
        OnPressTrackEnd(false);
        OnHoverTrackEnd(false);
    }
    else if (m_bHoverTracking)
        SendMessage(WM_CANCELMODE);
}

void CExtTabWnd::StopScrollAnimation()
{
    // Clearing the rest matters besides killing the timer: a WM_TIMER already in the queue still
    // arrives, and OnScrollTimer then moves nothing.
    m_nScrollDirectionRest = 0;
    if (m_hWnd != nullptr)
        KillTimer(TIMER_SCROLL);
}

void CExtTabWnd::OnCancelMode()
{
    CWnd::OnCancelMode();
    // A page scroll covers a fixed distance and is left to finish. The other kind runs towards the
    // end of the strip for as long as the button is held, so it has to stop here.
    if ((GetTabStyle() & TWS_SCROLL_BY_PAGE) == 0)
        StopScrollAnimation();
    OnPressTrackEnd(true);
    OnHoverTrackEnd(true);
}

void CExtTabWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A hidden strip is not laid out on a change of size.
    if (!IsWindowVisible())
        return;
    ClearTips();
    UpdateTabWnd(true);
}

void CExtTabWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CWnd::OnWindowPosChanged(lpwndpos);
    // Showing the strip sends this message as well, so a layout skipped while it was hidden is
    // made up for here.
    if (!IsWindowVisible())
        return;
    ClearTips();
    UpdateTabWnd(true);
}

// ---- timers -----------------------------------------------------------------------------------------------

void CExtTabWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_SCROLL)
        OnScrollTimer();
    else if (nIDEvent == TIMER_DELAYED_SELECTION)
        OnDelayedSelectionTimer();
    else
        CWnd::OnTimer(nIDEvent);
}

// A negative nStep scrolls back, any other scrolls forward. Without animation nStep is the
// distance in pixels; with it only the sign counts, and the distance comes from the style.
void CExtTabWnd::ScrollItems(int nStep, bool bAnimated)
{
    if (!IsScrollable() || m_rcTabItemsArea.IsRectEmpty() || GetItemCount() == 0 || m_nVisibleItemCount == 0)
        return;
    const int nLength = ItemsAreaLength();
    const bool bByPage = (GetTabStyle() & TWS_SCROLL_BY_PAGE) != 0;
    if (nStep < 0)
    {
        if (m_nScrollPos == 0)
            return;
        if (bAnimated)
        {
            // At position 70 in an area 300 long, a page scroll stores -300 and a held button -70.
            // OnScrollTimer works this rest off step by step.
            m_nScrollDirectionRest = bByPage ? -nLength : -m_nScrollPos;
            SetTimer(TIMER_SCROLL, 20, nullptr);
        }
        else
        {
            // The position stays between 0 and m_nScrollMaxPos here and in the forward branch, so
            // a step that is too long ends exactly at the limit.
            m_nScrollPos = std::max<LONG>(m_nScrollPos + nStep, 0);
            UpdateTabWnd(true);
        }
        return;
    }
    if (m_nScrollPos == m_nScrollMaxPos)
        return;
    if (bAnimated)
    {
        m_nScrollDirectionRest = bByPage ? nLength : m_nScrollMaxPos - m_nScrollPos;
        SetTimer(TIMER_SCROLL, 20, nullptr);
    }
    else
    {
        m_nScrollPos = std::min<LONG>(m_nScrollPos + nStep, m_nScrollMaxPos);
        UpdateTabWnd(true);
    }
}

void CExtTabWnd::OnScrollTimer()
{
    LONG nRest = m_nScrollDirectionRest;
    if (nRest != 0)
    {
        // Each tick moves at most 10 pixels. A rest of 25 gives steps of 10, 10 and 5, and the
        // third tick stops the timer. A page rest longer than the way left runs down without
        // further movement, as ScrollItems stops at the limit.
        const int nStep = static_cast<int>(std::min<LONG>(std::labs(nRest), 10));
        ScrollItems(nRest > 0 ? nStep : -nStep, false);
        nRest = nRest > 0 ? std::max<LONG>(nRest - 10, 0) : std::min<LONG>(nRest + 10, 0);
        m_nScrollDirectionRest = nRest;
    }
    if (m_nScrollDirectionRest == 0)
        KillTimer(TIMER_SCROLL);
}

// Each call replaces the pending selection. A negative index only cancels it and counts as
// success; an item that is missing or not visible gives false and leaves nothing pending.
bool CExtTabWnd::DelayedSelect(int nIndex, UINT nDelay)
{
    if (m_hWnd != nullptr)
        KillTimer(TIMER_DELAYED_SELECTION);
    m_nDelayedSelIndex = -1;
    if (nIndex < 0)
        return true;
    const TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    if (m_nVisibleItemCount == 0 || pTii == nullptr || !pTii->IsVisible() || m_hWnd == nullptr)
        return false;
    m_nDelayedSelIndex = nIndex;
    SetTimer(TIMER_DELAYED_SELECTION, nDelay, nullptr);
    return true;
}

void CExtTabWnd::OnDelayedSelectionTimer()
{
    // A window timer repeats until it is killed, so this makes it fire once. The pending index is
    // cleared before SetSelection, which may lead to a new delayed selection.
    KillTimer(TIMER_DELAYED_SELECTION);
    const int nPending = static_cast<int>(m_nDelayedSelIndex);
    m_nDelayedSelIndex = -1;
    const TAB_ITEM_INFO* pTii = GetItemAt(nPending);
    // The cursor is looked up again, because the mouse may have left the item since the timer was
    // set. The item must also still exist, be visible and not be selected already.
    if (nPending != m_nSelIndex && pTii != nullptr && m_nVisibleItemCount > 0 && pTii->IsVisible() &&
        ItemHitTest(CursorInClient(m_hWnd)) == nPending)
        SetSelection(nPending, true, true);
}

// ---- what the items show -------------------------------------------------------------------------

CExtCmdIcon* CExtTabWnd::QueryItemIcon(const TAB_ITEM_INFO* pTii) const
{
    // The icon returned is the item's own, not a copy, so it is valid only as long as the item is.
    return pTii != nullptr ? const_cast<CExtCmdIcon*>(&pTii->m_icon) : nullptr;
}

const char* CExtTabWnd::QueryItemText(const TAB_ITEM_INFO* pTii) const
{
    // The pointer leads into the item's string and is valid only until that text changes or the
    // item goes away.
    return pTii != nullptr ? static_cast<const char*>(pTii->m_sText) : nullptr;
}

const char* CExtTabWnd::QueryItemTooltipText(const TAB_ITEM_INFO* pTii) const
{
    return pTii != nullptr ? static_cast<const char*>(pTii->m_sTooltipText) : nullptr;
}

// ---- the tab-list menu -----------------------------------------------------------------------------------

void CExtTabWnd::TrackTabListMenu()
{
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return;
    if (!pMenu->InitPopupMenu(m_hWnd))
    {
        // The menu has to be deleted here only if it could not be set up; once TrackPopupMenu has
        // been called this method no longer deletes it.
        delete pMenu;
        return;
    }
    static const CExtCmdIcon s_iconEmpty;
    const bool bGrouped = (GetTabStyle() & TWS_GROUPED) != 0;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        TAB_ITEM_INFO* pTii = m_arrItems[i];
        int nFirst = -1, nLast = -1;
        // A divider goes before the first item of each group after the first: with groups 0-1 and
        // 2-3 it is added at i = 2. This comes before the visibility test, so a hidden first item
        // does not lose its group's divider.
        if (bGrouped && i > 0 && GetGroupRange(i, nFirst, nLast) && nFirst == i)
            pMenu->ItemInsertSpecial(0, -1, nullptr, nullptr, 0, s_iconEmpty, m_hWnd);
        if (!pTii->IsVisible())
            continue;
        const CExtCmdIcon* pIcon = QueryItemIcon(pTii);
        // The command carries the item's index, so hidden items leave gaps in the numbers but do
        // not shift them. Item 3 gets TAB_LIST_FIRST_CMD + 3 even if item 1 is left out.
        pMenu->ItemInsertSpecial(TAB_LIST_FIRST_CMD + static_cast<UINT>(i), -1,
                                 TabTextShownAsIs(pTii->GetText(), GetTabStyleEx()), nullptr, i == m_nSelIndex ? 1 : 0,
                                 pIcon != nullptr ? *pIcon : s_iconEmpty, m_hWnd);
        // The entry was just appended, so it is the last one in the menu; its position differs
        // from i when items are hidden or dividers were added.
        pMenu->ItemEnable(pMenu->ItemGetCount() - 1, pTii->IsEnabled());
    }
    CRect rcButton(m_rcBtnTabList);
    ClientToScreen(&rcButton);
    UINT nAlign = TPMX_TOPALIGN;
    switch (GetOrientation())
    {
    case 1:
        nAlign = TPMX_BOTTOMALIGN;
        break;
    case 2:
        nAlign = TPMX_LEFTALIGN;
        break;
    case 3:
        nAlign = TPMX_RIGHTALIGN;
        break;
    default:
        break;
    }
    // The handle is kept in a local variable because the strip may be destroyed while the menu is
    // open, and its members must not be read then.
    const HWND hWnd = m_hWnd;
    UINT nResult = 0;
    if (!pMenu->TrackPopupMenu(nAlign | 0xFA0, rcButton.left, rcButton.bottom, &rcButton, this,
                               reinterpret_cast<void*>(&PaintTabListButtonInMenu), &nResult, true))
        return;
    if (!::IsWindow(hWnd))
        return;
    // The result stays 0 when nothing is chosen, which is below the first command. Otherwise
    // subtracting the base gives back the item's index.
    if (nResult >= TAB_LIST_FIRST_CMD)
        SetSelection(static_cast<int>(nResult - TAB_LIST_FIRST_CMD), true, true);
    Invalidate();
}

// ---- dragging ---------------------------------------------------------------------------------------------

bool CExtTabWnd::CanStartDrag(int nIndex)
{
    const TAB_ITEM_INFO* pTii = GetItemAt(nIndex);
    const DWORD dwStyle = GetTabStyle();
    if (pTii == nullptr || (dwStyle & TWS_DRAG_REORDER) == 0 || (dwStyle & TWS_GROUPED) != 0)
        return false;
    // The item's data is treated as a window only if it is a live window handle. The site service
    // may then run the drag itself, and false tells OnMouseMove not to start one here. The method
    // is thus more than a query and should be called once per drag.
    const HWND hWndItem = reinterpret_cast<HWND>(pTii->GetData());
    if (hWndItem != nullptr && ::IsWindow(hWndItem) &&
        CExtServices::Get<CExtTabWndSiteServices>().TakeOverTabDrag(this, nIndex, hWndItem))
        return false;
    return true;
}

// Runs the whole drag in a message loop of its own. False means that no drag began; true means
// that one ran, even if it was cancelled or the strip's window went away during it.
bool CExtTabWnd::OnStartDrag(int nIndex)
{
    if (m_bDragging || GetItemAt(nIndex) == nullptr)
        return false;
    const DWORD dwStyleEx = GetTabStyleEx();
    const bool bMarker = (dwStyleEx & TWSX_DRAG_MARKER) != 0;
    // The floating image belongs to the marker drag only: a live drag moves
    // the item itself under the mouse.
    const bool bImage = bMarker && (dwStyleEx & TWSX_DRAG_IMAGE) != 0;
    // The handle is kept locally, so that the loop can ask whether the window still exists without
    // reading a member.
    const HWND hWnd = m_hWnd;
    const bool bHorz = IsHorizontalLayout();
    // The picture of the dragged item and the insertion marker; closed when
    // the drag ends, also when the strip goes away during it.
    CExtContentExpandWnd wndImage, wndMarker;
    CPoint ptGrip(0, 0);
    CPoint ptLastScreen(0, 0);
    ::GetCursorPos(&ptLastScreen);
    if (bMarker)
    {
        // Where the cursor holds the item, kept while the image follows it.
        const CRect rcDragged = ItemClientRect(GetItemAt(nIndex));
        CRect rcScreen(rcDragged);
        ClientToScreen(&rcScreen);
        // The grip is kept at least 5 pixels from the left and right edges, and 3 from top and
        // bottom. On an item 100 wide, a cursor at 2 grips at 5, at 40 it stays at 40, and at 98
        // it grips at 95.
        ptGrip.x = LimitGripOffset(std::max(5, static_cast<int>(ptLastScreen.x - rcScreen.left)), rcScreen.Width() - 5);
        ptGrip.y = LimitGripOffset(std::max(3, static_cast<int>(ptLastScreen.y - rcScreen.top)), rcScreen.Height() - 3);
        // If the image can't be shown the method leaves before the dragging flag and the capture
        // are set, so there is nothing to undo.
        if (bImage && !wndImage.ShowOverItem(rcDragged, this, kDragImageOptions))
            return false;
    }
    HCURSOR hDragCursor = nullptr;
    if (!bImage)
    {
        if (HINSTANCE hModule =
                g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCE(IDC_EXT_TABWND_DRAG)))
            hDragCursor = ::LoadCursorA(hModule, MAKEINTRESOURCE(IDC_EXT_TABWND_DRAG));
    }
    if (::GetCapture() != hWnd)
        CExtMouseCaptureSink::SetCapture(hWnd);
    // From here on OnMouseMove ignores moves and a second OnStartDrag is refused, though other
    // messages are still dispatched to the strip from the loop.
    m_bDragging = true;
    if (hDragCursor != nullptr)
        ::SetCursor(hDragCursor);
    // nDragged follows the item in a live drag and stays put in a marker drag. nGap counts the
    // gaps with the dragged item still in its place; -1 means that there is nowhere to drop.
    int nDragged = nIndex;
    int nGap = -1;
    bool bCancelled = false;
    for (;;)
    {
        // Any message dispatched or painted may have destroyed the strip. The method then returns
        // without touching a member, and the two popups close with their local objects.
        if (!::IsWindow(hWnd))
            return true;
        MSG msg;
        // The message is only looked at, so that each case can decide whether to take it off the
        // queue itself or leave it to the common dispatch below.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        // A message that sets this flag is still removed and dispatched before the loop ends, so
        // its window gets to see it.
        bool bEnd = false;
        switch (msg.message)
        {
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_CONTEXTMENU:
        case WM_LBUTTONUP:
            bEnd = true;
            break;
        case WM_CAPTURECHANGED:
            bEnd = reinterpret_cast<HWND>(msg.lParam) != hWnd;
            break;
        case WM_KEYDOWN:
            // Escape ends the drag where it is; a marker drag drops nothing.
            if (msg.wParam == VK_ESCAPE)
            {
                ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
                // The key message has been removed and is not dispatched, so Escape ends only the
                // drag and does nothing else.
                bCancelled = true;
            }
            break;
        case WM_SETCURSOR:
            if (hDragCursor != nullptr)
            {
                ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
                ::SetCursor(hDragCursor);
                // The message is swallowed, since the window under the mouse would otherwise
                // replace the drag cursor with its own.
                continue;
            }
            break;
        case WM_MOUSEMOVE:
        {
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            // The casts to short keep the sign, because with the capture held the mouse may be
            // left of or above the strip. A low word of 0xFFF6 is then -10 and not 65526.
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            // The move may have been sent to another window, so the point is converted to the
            // strip's coordinates.
            if (msg.hwnd != hWnd)
                ::MapWindowPoints(msg.hwnd, hWnd, &pt, 1);
            if (hDragCursor != nullptr)
                ::SetCursor(hDragCursor);
            Invalidate();
            if (bImage && wndImage.GetSafeHwnd() != nullptr)
            {
                CPoint ptScreen(pt);
                ClientToScreen(&ptScreen);
                if (ptScreen != ptLastScreen)
                {
                    ptLastScreen = ptScreen;
                    ::SetWindowPos(wndImage.GetSafeHwnd(), nullptr, ptScreen.x - ptGrip.x, ptScreen.y - ptGrip.y, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    wndImage.UpdateWindow();
                    PumpPaintMessages();
                    if (!::IsWindow(hWnd))
                        return true;
                }
            }
            CRect rcClient;
            GetClientRect(&rcClient);
            // Only the direction along the strip decides about scrolling; moving the mouse off
            // across the strip starts none.
            const int nAlong = bHorz ? pt.x : pt.y;
            const int nStart = bHorz ? rcClient.left : rcClient.top;
            const int nEnd = bHorz ? rcClient.right : rcClient.bottom;
            LONG nHit = HIT_NOWHERE;
            if (nAlong >= nStart && nAlong <= nEnd)
            {
                StopScrollAnimation();
                nHit = ItemHitTest(pt);
            }
            else if (!IsScrollAnimating())
            {
                // Beyond either end the strip begins to scroll that way, and the marker is taken
                // away until a later move finds a gap again. At the scroll limit ScrollItems does
                // nothing.
                ScrollItems(nAlong < nStart ? -1 : +1, true);
                wndMarker.Dismiss();
                nGap = -1;
                continue;
            }
            else
                nHit = ItemHitTest(pt);
            if (!bMarker)
            {
                if (nHit >= 0 && nHit != nDragged && nHit < GetItemCount())
                {
                    const bool bNeighbours = std::abs(static_cast<int>(nHit) - nDragged) == 1;
                    // Keeps two neighbours of unequal size from swapping back and forth. Say the
                    // dragged item covers 0-40 and its neighbour 40-140: a move at 45 swaps them,
                    // and the neighbour then covers 0-100, under the mouse again. The stored
                    // rectangle 40-140 still contains 45, so no swap follows until the mouse
                    // leaves it.
                    if (!(bNeighbours && m_rcLastMovedItemRect.PtInRect(pt)))
                    {
                        int a = 0, b = 0, c = 0;
                        QueryThemeMetrics(a, b, c);
                        // The target's rectangle is taken before MoveItem changes the layout, then
                        // shifted by the theme's offset and the scroll position so that it can be
                        // compared with the mouse.
                        m_rcLastMovedItemRect = GetItemAt(static_cast<int>(nHit))->GetItemRect();
                        MoveAlong(m_rcLastMovedItemRect, bHorz, a - m_nScrollPos);
                        if (MoveItem(nDragged, static_cast<int>(nHit), true))
                        {
                            nDragged = static_cast<int>(nHit);
                            SetSelection(nDragged, false, false);
                        }
                        else
                            m_rcLastMovedItemRect.SetRectEmpty();
                    }
                }
                continue;
            }
            // The gap before or after the item under the mouse, and the
            // marker on that edge of it.
            int nNewGap = -1;
            CRect rcMarker;
            if (nHit >= 0 && nHit != nDragged && nHit < GetItemCount())
            {
                const CRect rcItem = ItemClientRect(GetItemAt(static_cast<int>(nHit)));
                // For item 3 covering 200 to 300 the middle is 250: a mouse at 240 gives gap 3,
                // and one at 260 gives gap 4.
                const bool bFarHalf = nAlong > (bHorz ? rcItem.CenterPoint().x : rcItem.CenterPoint().y);
                nNewGap = bFarHalf ? static_cast<int>(nHit) + 1 : static_cast<int>(nHit);
                if (bHorz)
                {
                    const int x = bFarHalf ? rcItem.right : rcItem.left;
                    // The rectangle has no width, as it stands for the edge itself; in a vertical
                    // strip it has no height.
                    rcMarker.SetRect(x, rcItem.top, x, rcItem.bottom);
                }
                else
                {
                    const int y = bFarHalf ? rcItem.bottom : rcItem.top;
                    rcMarker.SetRect(rcItem.left, y, rcItem.right, y);
                }
                // Beside the dragged item itself nothing would move.
                if (nNewGap == nDragged || nNewGap == nDragged + 1)
                    nNewGap = -1;
            }
            if (nNewGap < 0)
            {
                wndMarker.Dismiss();
                nGap = -1;
            }
            else if (nNewGap != nGap || !wndMarker.IsShown())
            {
                nGap = nNewGap;
                // The image is placed directly behind the marker in the window order, so that the
                // arrows are not covered by it.
                if (wndMarker.ShowOverItem(rcMarker, this, kDragMarkerOptions) && wndImage.GetSafeHwnd() != nullptr)
                {
                    ::SetWindowPos(wndImage.GetSafeHwnd(), wndMarker.GetSafeHwnd(), 0, 0, 0, 0,
                                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                    PumpPaintMessages();
                    if (!::IsWindow(hWnd))
                        return true;
                }
            }
            continue;
        }
        default:
            if ((msg.message >= 0x00A1 && msg.message <= 0x00A9) || (msg.message >= 0x0204 && msg.message <= 0x020A))
                bEnd = true;
            break;
        }
        if (bCancelled)
            break;
        // The message looked at, taken off the queue and dispatched.
        if (!::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE))
            continue;
        // The quit message was taken from a nested loop, so it is posted again for the outer one.
        // The drag is then finished in the usual way.
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        // Losing the capture is checked here as well, because WM_CAPTURECHANGED is normally sent
        // straight to the window and does not pass through the queue.
        if (bEnd || !::IsWindow(hWnd) || ::GetCapture() != hWnd)
            break;
    }
    // The popups are closed before the check for the window, as that works even if the strip is
    // gone.
    wndMarker.Dismiss();
    wndImage.Dismiss();
    if (!::IsWindow(hWnd))
        return true;
    // A gap behind the item moves down by one once the item is taken out. Dragging item 1 to gap 4
    // puts it at index 3, while gap 0 stays index 0. Without a valid drop nGap becomes -1, which
    // also skips the selection below.
    if (bMarker && nGap >= 0 && !bCancelled)
        MoveItem(nDragged, nGap > nDragged ? nGap - 1 : nGap, false);
    else
        nGap = -1;
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    m_nPushedTrackingHitTest = -1;
    m_nScrollDirectionRest = 0;
    m_rcLastMovedItemRect.SetRectEmpty();
    KillTimer(TIMER_SCROLL);
    m_bDelayRecalcLayout = true;
    UpdateTabWnd(true);
    // The same index as for MoveItem, limited to the last item. A live drag has already selected
    // its item with each move.
    if (nGap >= 0)
        SetSelection(std::min(nGap > nDragged ? nGap - 1 : nGap, GetItemCount() - 1), false, false);
    // The flag is cleared last, so that mouse moves handled during the layout and selection above
    // start neither a hover nor another drag.
    m_bDragging = false;
    return true;
}
