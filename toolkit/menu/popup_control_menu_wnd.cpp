// The control-hosting popup menu: its size and layout around the control,
// and the tracking hooks' input handed to the control.
#include "toolkit/menu/popup_control_menu_wnd.h"

#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/menu_messages.h"
#include "toolkit/menu/popup_menu_bar_services.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/menu_internal.h"

#include <algorithm>

using ext_menu_detail::IsWnd;

// Hosts one child window inside a popup menu and shares the menu tracking's input with it.
// CreatePopupWindow makes the window first, then asks a derived class for the control, and resizes
// the popup if the control came out a different size; RecalcLayout later keeps the control in its
// place. The input handlers work as filters in a fixed order: closing and resizing checks, the
// translate notification, the popup's own areas, the control, and for the mouse finally the parent
// menu. Input reaches the control through one sent message whose nonzero answer means it was
// handled. Since these calls can close the popup, several steps test the window again before going
// on.
IMPLEMENT_DYNCREATE(CExtPopupControlMenuWnd, CExtPopupMenuWnd)

UINT CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate =
    ::RegisterWindowMessageA(ext_msg_name::kPopupControlMenuWndControlInputRetranslate);
// Can only take shadows away: both shadow tests below combine it with the base class's answer, so
// true leaves the decision to the base.
bool CExtPopupControlMenuWnd::g_bControlMenuWithShadows = true;

namespace {

// A release of any of the three buttons, client or non-client.
bool IsAnyButtonRelease(UINT nMessage)
{
    switch (nMessage)
    {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
        return true;
    default:
        return false;
    }
}

bool IsClassOf(HWND hWnd, const char* pszClass)
{
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass - 1);
    return ::lstrcmpiA(szClass, pszClass) == 0;
}

} // namespace

CExtPopupControlMenuWnd::CExtPopupControlMenuWnd()
{
    m_rcChildControl.SetRectEmpty();
}

CExtPopupControlMenuWnd::~CExtPopupControlMenuWnd() = default;

// Looks in MFC's permanent handle map first, which also recognises CScrollBar subclasses
// registered under another window class; a plain system scroll bar is found by its class name,
// compared without regard to case.
bool CExtPopupControlMenuWnd::IsScrollBarWindow(HWND hWnd)
{
    if (!IsWnd(hWnd))
        return false;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CScrollBar)))
        return true;
    return IsClassOf(hWnd, "ScrollBar");
}

// Both handles must be live, so a null result from GetFocus or GetCapture does not match a popup
// that has no control.
bool CExtPopupControlMenuWnd::IsControlOrInside(HWND hWnd) const
{
    if (!IsWnd(hWnd) || !IsWnd(m_hWndChildControl))
        return false;
    return hWnd == m_hWndChildControl || ::IsChild(m_hWndChildControl, hWnd);
}

// Rebuilds the WPARAM of a WM_MOUSEWHEEL message from hook data. The pointer must really refer to
// a MOUSEHOOKSTRUCTEX, because mouseData lies beyond the smaller structure. Only Ctrl and Shift
// are reported, not the mouse buttons. One notch down (-120, 0xFF88 as a word) with Ctrl held
// (0x0008) gives 0xFF880008.
WPARAM CExtPopupControlMenuWnd::WheelWParamFromHook(const MOUSEHOOKSTRUCT* pData)
{
    if (pData == nullptr)
        return 0;
    const auto* pDataEx = reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(pData);
    WORD nKeys = 0;
    if ((::GetKeyState(VK_CONTROL) & 0x8000) != 0)
        nKeys |= MK_CONTROL;
    if ((::GetKeyState(VK_SHIFT) & 0x8000) != 0)
        nKeys |= MK_SHIFT;
    return MAKEWPARAM(nKeys, HIWORD(pDataEx->mouseData));
}

bool CExtPopupControlMenuWnd::RetranslateToControl(InputRetranslateData& data)
{
    if (!IsWnd(m_hWndChildControl))
        return false;
    // The structure lives on the caller's stack and its address travels in WPARAM. That works
    // because SendMessage returns only after the control has answered; the control must not keep
    // the pointer.
    data.m_pPopup = this;
    return ::SendMessageA(m_hWndChildControl, g_nMsgControlInputRetranslate, reinterpret_cast<WPARAM>(&data), 0) != 0;
}

// ---------------------------------------------------------------------------
// Size and layout

bool CExtPopupControlMenuWnd::UsesPaintedShadow()
{
    return g_bControlMenuWithShadows && CExtPopupMenuWnd::UsesPaintedShadow();
}

bool CExtPopupControlMenuWnd::UsesLayeredShadow()
{
    return g_bControlMenuWithShadows && CExtPopupMenuWnd::UsesLayeredShadow();
}

// Adds the margins, the shadow and the left area around the control. A 200 x 100 control with
// margins of 3 on each side, a shadow of 4 and a left area of 20 gives 230 x 110. Unlike the
// overload below, it counts the shadow but not the tear-off caption.
void CExtPopupControlMenuWnd::CalcWindowSize(SIZE& size)
{
    CRect M(0, 0, 0, 0);
    AdjustItemAreaRect(M);
    const int s = GetShadowSize();
    size.cx = m_nControlWidth + M.left + M.right + s + GetLeftAreaWidth();
    size.cy = m_nControlHeight + M.top + M.bottom + s;
}

CSize CExtPopupControlMenuWnd::CalcWindowSize()
{
    // Starting from an empty rectangle, the adjustment leaves the four margins themselves in M,
    // which is why left and right are added here rather than subtracted.
    CRect M(0, 0, 0, 0);
    AdjustItemAreaRect(M);
    CSize size(m_nControlWidth + M.left + M.right + GetLeftAreaWidth(), m_nControlHeight + M.top + M.bottom);
    if (IsTearOffEnabled())
        size.cy += GetTearOffCaptionHeight();
    return size;
}

// Must agree with the window size calculations, since it places the control inside the same
// margins, left area and caption. With the origin at 0,0, a left area of 20, margins of 3 and a
// caption 8 high, the control's corner is at 23,11.
void CExtPopupControlMenuWnd::CalcChildControlRect(RECT& rc)
{
    // The origin of the popup's own area (a combined popup's area does not
    // start at the window's corner).
    const CPoint ptOrigin = m_rcWindowItemArea.IsRectEmpty() ? CPoint(0, 0) : m_rcWindowItemArea.TopLeft();
    CRect M(0, 0, 0, 0);
    AdjustItemAreaRect(M);
    CRect rcControl(0, 0, m_nControlWidth, m_nControlHeight);
    rcControl.OffsetRect(ptOrigin.x + GetLeftAreaWidth() + M.left, ptOrigin.y + M.top);
    if (IsTearOffEnabled())
        rcControl.OffsetRect(0, GetTearOffCaptionHeight());
    rc = rcControl;
}

// Extension point: a derived class creates its control here and returns the handle. The null
// returned here gives a popup that opens without a control.
HWND CExtPopupControlMenuWnd::OnCreateChildControl(const RECT&)
{
    return nullptr;
}

// Measures the whole control window, its borders included, because the layout positions the window
// and not its client area.
CSize CExtPopupControlMenuWnd::OnQueryChildControlSize() const
{
    if (!IsWnd(m_hWndChildControl))
        return CSize(0, 0);
    CRect rc;
    ::GetWindowRect(m_hWndChildControl, &rc);
    return rc.Size();
}

bool CExtPopupControlMenuWnd::CreatePopupWindow(HWND hWndParent)
{
    if (!CExtPopupMenuWnd::CreatePopupWindow(hWndParent))
        return false;
    CRect rcControl;
    CalcChildControlRect(rcControl);
    m_hWndChildControl = OnCreateChildControl(rcControl);
    if (!IsWnd(m_hWndChildControl))
    {
        // A missing control is not a failure. The handle is normalised to null and the popup still
        // opens.
        m_hWndChildControl = nullptr;
        return true;
    }
    m_rcChildControl = rcControl;
    const CSize size = OnQueryChildControlSize();
    // A control may settle on another size than it was given. If 150 x 100 was asked for and a
    // list box trims itself to 150 x 94, the height becomes 94 and the popup is measured again
    // around it.
    if (size.cx != m_nControlWidth || size.cy != m_nControlHeight)
    {
        m_nControlWidth = size.cx;
        m_nControlHeight = size.cy;
        RecalcPosition(true);
        RecalcLayout();
    }
    return true;
}

void CExtPopupControlMenuWnd::RecalcLayout()
{
    CExtPopupMenuWnd::RecalcLayout();
    if (!IsWnd(m_hWndChildControl))
        return;
    // The rectangle is computed anew on each layout, so changed control sizes take effect here.
    // The control is shown without being activated, which leaves the active window as it was.
    CRect rcControl;
    CalcChildControlRect(rcControl);
    m_rcChildControl = rcControl;
    ::SetWindowPos(m_hWndChildControl, nullptr, rcControl.left, rcControl.top, rcControl.Width(), rcControl.Height(),
                   SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    // A popup already on screen is painted at once instead of waiting for a paint message.
    if (IsWnd(m_hWnd) && ::IsWindowVisible(m_hWnd))
    {
        CClientDC dc(this);
        PaintPopup(dc, true);
    }
}

// Only records the new control size from the change in window size; the control itself moves at
// the next RecalcLayout.
void CExtPopupControlMenuWnd::OnResized(int dx, int dy)
{
    m_nControlWidth += dx;
    m_nControlHeight += dy;
}

void CExtPopupControlMenuWnd::ApplyChildControlSizeLimits()
{
    const int s = GetShadowSize();
    CRect M(0, 0, 0, 0);
    AdjustItemAreaRect(M);
    SIZE sizeWindow;
    CalcWindowSize(sizeWindow);
    // What remains after taking off control, margins and shadow is the space the control does not
    // own. In the example of 230 for a 200 wide control, 230 - 200 - 6 - 4 leaves the left area of
    // 20.
    const int nExtraX = sizeWindow.cx - m_nControlWidth - (M.left + M.right) - s;
    const int nExtraY = sizeWindow.cy - m_nControlHeight - (M.top + M.bottom) - s;
    // A negative value in either dimension means no limit, so both must be set for the pair to
    // count. The maximum below follows the same rule.
    if (m_nMinControlWidth >= 0 && m_nMinControlHeight >= 0)
    {
        SIZE sizeMin;
        GetMinimalSize(sizeMin);
        const CSize sizeNew(
            std::max(static_cast<int>(sizeMin.cx), m_nMinControlWidth + nExtraX) - (M.left + M.right) - s,
            std::max(static_cast<int>(sizeMin.cy), m_nMinControlHeight + nExtraY) - (M.top + M.bottom) - s);
        if (sizeNew != CSize(sizeMin))
            SetMinimalSize(sizeNew.cx, sizeNew.cy);
    }
    if (m_nMaxControlWidth >= 0 && m_nMaxControlHeight >= 0)
    {
        SIZE sizeMax;
        GetMaximalSize(sizeMax);
        const CSize sizeNew(
            std::min(static_cast<int>(sizeMax.cx), m_nMaxControlWidth + nExtraX) - (M.left + M.right) - s,
            std::min(static_cast<int>(sizeMax.cy), m_nMaxControlHeight + nExtraY) - (M.top + M.bottom) - s);
        if (sizeNew != CSize(sizeMax))
            SetMaximalSize(sizeNew.cx, sizeNew.cy);
    }
}

// Walks from this popup up through all its parents, so help or customize mode set on any menu of
// the chain refuses the opening.
bool CExtPopupControlMenuWnd::CanOpenAsSubMenu()
{
    for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->GetParentMenuWnd())
        if ((pMenu->TrackFlagsGet() & (TPMX_HELP_CTX_MODE | TPMX_CUSTOMIZE_MODE)) != 0)
            return false;
    return true;
}

bool CExtPopupControlMenuWnd::ReturnToParentItem()
{
    // Returns false without touching anything when there is no parent window to go back to, so the
    // caller can end the tracking instead.
    CExtPopupMenuWnd* pParent = GetParentMenuWnd();
    if (pParent == nullptr || IsTopLevel() || pParent->GetSafeHwnd() == nullptr)
        return false;
    // The parent takes the keyboard again with the item that opened this
    // popup selected; the popup closes.
    const int nIndex = pParent->ItemFindBySubMenu(this);
    pParent->ActivateMenu();
    // The item index was looked up before this call because deselecting may close this popup. The
    // parent's window is tested again after it, as these calls can destroy the parent too.
    pParent->DeselectCurrentItem(true, true, false);
    if (pParent->GetSafeHwnd() != nullptr && nIndex >= 0)
        pParent->SelectItem(nIndex, false, true, false, false);
    if (pParent->GetSafeHwnd() != nullptr)
        pParent->ActivateMenu();
    return true;
}

void CExtPopupControlMenuWnd::ReturnToParentOrClose()
{
    if (!ReturnToParentItem())
        EndTrackingWithCommand(0);
}

// ---------------------------------------------------------------------------
// Input

bool CExtPopupControlMenuWnd::HandleKeyBeforeControl(UINT, bool&)
{
    return false;
}

// Offers the key in turn to the translate notification, the derived class's hook, the popup's own
// Escape handling and the control. The first one to accept it stops the chain.
bool CExtPopupControlMenuWnd::HandleKeyboardEvent(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat)
{
    CExtPopupMenuSite& site = GetMenuSite();
    if (!IsWnd(m_hWnd) || site.IsClosing())
        return true;
    if (IsResizing())
    {
        // Returning false with bNoEat set is how these handlers leave input to the window it was
        // meant for.
        bNoEat = true;
        return false;
    }
    if (SendTranslateKeyboard(nVirtKey, nRepeatCount, nFlags, bNoEat))
        return true;
    if (!IsWnd(m_hWnd))
        return true;
    if (HandleKeyBeforeControl(nVirtKey, bNoEat))
        return true;
    // Without this option Escape goes on to the control like any other key.
    if (nVirtKey == VK_ESCAPE && (m_nControlOptions & OPT_OWN_ESCAPE) != 0)
    {
        bNoEat = false;
        ReturnToParentOrClose();
        return true;
    }
    InputRetranslateData data;
    data.m_nKind = INPUT_KEY;
    data.m_nMessageOrKeyFlags = nFlags;
    data.m_pbNoEat = &bNoEat;
    data.m_nKey = nVirtKey;
    data.m_nRepeatCount = nRepeatCount;
    return RetranslateToControl(data);
}

bool CExtPopupControlMenuWnd::HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (!IsWnd(m_hWnd))
        return false;
    CExtPopupMenuSite& site = GetMenuSite();
    if (site.IsClosing())
        return true;
    if (SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent, nMessage, x, y, nullptr, bNoEat))
        return true;
    if (!IsWnd(m_hWnd))
        return true;
    const bool bRelease = IsAnyButtonRelease(nMessage);
    CPoint ptScreen(x, y);
    ::ClientToScreen(m_hWnd, &ptScreen);
    // A press on the sizing border of a resizable popup starts the resizing
    // (outside the hook); its release ends it.
    if ((TrackFlagsGet() & TPMX_RIBBON_RESIZING) != 0)
    {
        // The test takes screen coordinates. HTLEFT to HTBOTTOMRIGHT is an unbroken range covering
        // the four edges and four corners.
        const LRESULT nHit = ::SendMessageA(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
        if (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT)
        {
            if (bRelease)
                m_bResizing = false;
            else
            {
                m_bResizing = true;
                ::PostMessageA(m_hWnd, WM_USER_TRACK_RESIZE, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
            }
            bNoEat = false;
            return true;
        }
        m_bResizing = false;
    }
    if (IsTearOffEnabled() && HitTestItem(CPoint(x, y)) == IDX_TEAROFF)
    {
        // Only a left press starts the tear-off, and it is posted so that it begins after this
        // handler has returned. Other clicks on the caption are swallowed.
        if (nMessage == WM_LBUTTONDOWN)
            ::PostMessageA(m_hWnd, TearOffStartMessage(), 0, 0);
        return true;
    }
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    // The click is left alone when it lands on the control or on a scroll bar directly inside the
    // popup, and also wherever it lands while the control holds the focus or the capture. The
    // branches below therefore run only when none of these is true.
    if (IsControlOrInside(hWndUnder) ||
        (hWndUnder != m_hWnd && IsWnd(hWndUnder) && ::GetParent(hWndUnder) == m_hWnd && IsScrollBarWindow(hWndUnder)) ||
        IsControlOrInside(::GetFocus()) || IsControlOrInside(::GetCapture()))
    {
        bNoEat = true;
        return false;
    }
    if (hWndUnder == m_hWnd)
    {
        const bool bLeftPress = nMessage == WM_LBUTTONDOWN || nMessage == WM_NCLBUTTONDOWN;
        // A left press inside the exclude rectangle closes the popup: a top menu cancels the whole
        // tracking, a sub-menu closes just itself.
        if (bLeftPress && (m_nPopupFlags & 1) != 0 && GetExcludeRect().PtInRect(ptScreen))
        {
            if (site.GetTopMenu() == this)
                CancelMenuTracking();
            else
                CloseMenu(false);
            return false;
        }
        if (!IsWnd(m_hWndChildControl))
            return false;
        // The pointer is on the popup's own surface, so the control may receive coordinates
        // outside itself. With the control at 23,11, a click at 5,20 arrives as -18,9.
        CPoint ptControl = ptScreen;
        ::ScreenToClient(m_hWndChildControl, &ptControl);
        InputRetranslateData data;
        data.m_nKind = INPUT_MOUSE_CLICK;
        data.m_nMessageOrKeyFlags = nMessage;
        data.m_x = ptControl.x;
        data.m_y = ptControl.y;
        data.m_pbNoEat = &bNoEat;
        return RetranslateToControl(data);
    }
    CExtPopupMenuWnd* pParent = GetParentMenuWnd();
    if (pParent == nullptr || !IsWnd(pParent->GetSafeHwnd()))
    {
        if (nMessage == WM_LBUTTONUP || nMessage == WM_RBUTTONUP || nMessage == WM_NCLBUTTONUP ||
            nMessage == WM_NCRBUTTONUP)
            return true;
        if (IsWnd(hWndUnder) && ::IsChild(m_hWnd, hWndUnder))
        {
            CWnd* pWndUnder = CWnd::FromHandlePermanent(hWndUnder);
            if (pWndUnder != nullptr && pWndUnder->IsKindOf(RUNTIME_CLASS(CScrollBar)))
            {
                bNoEat = true;
                return false;
            }
        }
        // The tracking closes the menus on a click outside them.
        return false;
    }
    CPoint ptParent = ptScreen;
    ::ScreenToClient(pParent->GetSafeHwnd(), &ptParent);
    const int nOwn = pParent->ItemFindBySubMenu(this);
    const int nHit = pParent->HitTestItem(ptParent);
    if (bRelease && nOwn >= 0 && nHit == nOwn)
    {
        // A release on the item that opened this popup keeps it; an in-menu
        // edit of the item takes the focus.
        pParent->SelectItem(nOwn, false, true, false, true);
        if (IsWnd(pParent->GetSafeHwnd()) && pParent->ItemGetAt(nOwn).IsInplaceEdit())
            pParent->ActivateInplaceEdit(nOwn);
        // The item count is checked again because selecting the item and starting its edit can
        // change the parent's items.
        CExtCustomizeCmdTreeNode* pNode =
            pParent->ItemGetCount() > nOwn ? pParent->ItemGetAt(nOwn).GetCmdNode() : nullptr;
        return pNode == nullptr || (pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN) != 0;
    }
    bool bParentNoEat = false;
    // The parent judges the click in its own client coordinates. If it is itself a sub-menu of
    // this kind, it can pass the click further up the same way.
    if (!pParent->HandleMouseClickEvent(nMessage, ptParent.x, ptParent.y, bParentNoEat) || bParentNoEat)
    {
        bNoEat = bParentNoEat;
        return false;
    }
    // The parent's handling may have deleted this popup, so the live check must come before m_hWnd
    // is read.
    if (IsLiveMenuObject(this) && IsWnd(m_hWnd))
        CExtServices::Get<CExtPopupMenuBarServices>().CancelAllBarsTracking();
    return true;
}

bool CExtPopupControlMenuWnd::HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (!IsWnd(m_hWnd))
        return false;
    if (GetMenuSite().IsClosing())
        return true;
    if (IsResizing())
    {
        bNoEat = true;
        return false;
    }
    if (SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, nMessage, x, y, nullptr, bNoEat))
        return true;
    CPoint ptScreen(x, y);
    ::ClientToScreen(m_hWnd, &ptScreen);
    bool bControlAnswer = false;
    if (IsWnd(m_hWndChildControl))
    {
        // The control hears of each move that gets this far, even one outside its rectangle, which
        // lets it drop its hover state when the pointer leaves.
        CPoint ptControl = ptScreen;
        ::ScreenToClient(m_hWndChildControl, &ptControl);
        InputRetranslateData data;
        data.m_nKind = INPUT_MOUSE_MOVE;
        data.m_nMessageOrKeyFlags = nMessage;
        data.m_x = ptControl.x;
        data.m_y = ptControl.y;
        data.m_pbNoEat = &bNoEat;
        bControlAnswer = RetranslateToControl(data);
        // The control may have closed or deleted the popup while answering; no member may be used
        // before this check.
        if (!IsLiveMenuObject(this) || !IsWnd(m_hWnd))
            return true;
    }
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    const HWND hWndCapture = ::GetCapture();
    if (IsControlOrInside(hWndUnder) || IsControlOrInside(::GetFocus()) ||
        (IsWnd(hWndCapture) && (IsScrollBarWindow(hWndCapture) || IsControlOrInside(hWndCapture))))
    {
        bNoEat = true;
        return false;
    }
    if (bControlAnswer || hWndUnder == m_hWnd)
    {
        if (!IsTearOffEnabled())
            return bControlAnswer;
        // Off the caption the cursor is put back to the arrow, undoing the sizing cursor set
        // below, and the popup is repainted.
        if (HitTestItem(CPoint(x, y)) != IDX_TEAROFF)
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            return bControlAnswer;
        }
        DeselectCurrentItem(true, false, false);
        ActivateMenu();
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
        ShowTearOffCaptionTip();
        return true;
    }
    if (IsTearOffEnabled())
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    CExtPopupMenuWnd* pParent = GetParentMenuWnd();
    if (pParent == nullptr || !IsWnd(pParent->GetSafeHwnd()))
        return false;
    // The pointer has left the popup, so the parent gets the move and can select another item
    // while this popup is still open.
    CPoint ptParent = ptScreen;
    ::ScreenToClient(pParent->GetSafeHwnd(), &ptParent);
    bool bParentNoEat = false;
    if (!pParent->HandleMouseMoveEvent(nMessage, ptParent.x, ptParent.y, bParentNoEat) || bParentNoEat)
        return false;
    // The parent moved on to another item: this popup closes.
    if (IsLiveMenuObject(this) && IsWnd(m_hWnd) && pParent->GetCurrentIndex() != pParent->ItemFindBySubMenu(this))
        CloseMenu(false);
    return true;
}

bool CExtPopupControlMenuWnd::HandleMouseWheelEvent(UINT nMessage, const MOUSEHOOKSTRUCT* pData, bool& bNoEat)
{
    if (!IsWnd(m_hWnd))
        return true;
    if (IsResizing())
    {
        // While resizing, the wheel is consumed here, whereas keys and moves are let through.
        bNoEat = false;
        return true;
    }
    if (GetMenuSite().IsClosing())
        return true;
    // The hook's point is in screen coordinates and is passed on unconverted, unlike the client
    // coordinates of the click and move handlers.
    const POINT pt = pData != nullptr ? pData->pt : POINT{0, 0};
    if (SendTranslateMouse(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, nMessage, pt.x, pt.y, pData, bNoEat))
        return true;
    if (!IsWnd(m_hWndChildControl))
        return true;
    InputRetranslateData data;
    data.m_nKind = INPUT_MOUSE_WHEEL;
    data.m_pbNoEat = &bNoEat;
    data.m_wParamWheel = WheelWParamFromHook(pData);
    data.m_pWheelData = pData;
    return RetranslateToControl(data);
}

// ---------------------------------------------------------------------------
// Window

LRESULT CExtPopupControlMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CLOSE:
    case WM_DESTROY:
        // The handle is dropped before the base class acts on the message, so input arriving
        // during the teardown finds no control. Nothing is destroyed here; Windows destroys child
        // windows together with their parent.
        m_hWndChildControl = nullptr;
        m_rcChildControl.SetRectEmpty();
        break;
    case WM_CANCELMODE:
    {
        // A control popup opened as a sub-menu ends the whole tracking on
        // cancel mode (a final choice in its control closes the menus).
        CExtPopupMenuSite& site = GetMenuSite();
        CExtPopupMenuWnd* pTop = site.GetTopMenu();
        if (pTop != nullptr && pTop != this && !site.IsClosing() && !IsCustomizeMode() &&
            (TrackFlagsGet() & TPMX_FREE_STANDING) == 0 && IsWnd(pTop->GetSafeHwnd()))
        {
            ::PostMessageA(pTop->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
}
