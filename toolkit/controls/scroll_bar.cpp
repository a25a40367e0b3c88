#include "toolkit/controls/scroll_bar.h"

#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/scroll_bar_skin.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtScrollBar, CScrollBar)
IMPLEMENT_DYNCREATE(CExtZoomScrollBar, CExtScrollBar)
IMPLEMENT_DYNCREATE(CExtScrollBarDynamic, CExtScrollBar)

namespace {

// The kind of the bar's cross-fades.
constexpr int kScrollBarAnimationKind = 0;

struct ScrollMenuItem
{
    UINT nCmdID; // 0: a separator
    const char* pszVertical;
    const char* pszHorizontal;
};

const ScrollMenuItem g_arrScrollMenuItems[] = {
    {CExtScrollBar::ID_SCROLL_HERE, "Scroll Here", "Scroll Here"},
    {0, nullptr, nullptr},
    {CExtScrollBar::ID_SCROLL_TOP, "Top", "Left Edge"},
    {CExtScrollBar::ID_SCROLL_BOTTOM, "Bottom", "Right Edge"},
    {0, nullptr, nullptr},
    {CExtScrollBar::ID_SCROLL_PAGE_UP, "Page Up", "Page Left"},
    {CExtScrollBar::ID_SCROLL_PAGE_DOWN, "Page Down", "Page Right"},
    {0, nullptr, nullptr},
    {CExtScrollBar::ID_SCROLL_LINE_UP, "Scroll Up", "Scroll Left"},
    {CExtScrollBar::ID_SCROLL_LINE_DOWN, "Scroll Down", "Scroll Right"},
};

// An attached window of the layout: its visibility and (unless its hide
// flag is set) its rectangle in the parent's client coordinates.
struct AttachedWindow
{
    HWND hWnd = nullptr;
    bool bHideFlag = false;
    bool bVisible = false;
    bool bHide = false;
    CRect rcOld = CRect(0, 0, 0, 0);
    CRect rcNew = CRect(0, 0, 0, 0);
};

void RememberAttachedWindow(AttachedWindow& attached, HWND hWnd, bool bHideFlag)
{
    attached.hWnd = hWnd != nullptr && ::IsWindow(hWnd) ? hWnd : nullptr;
    attached.bHideFlag = bHideFlag;
    if (attached.hWnd == nullptr)
        return;
    attached.bVisible = (::GetWindowLong(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (bHideFlag)
        return;
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
    if ((::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
        std::swap(rc.left, rc.right);
    attached.rcOld = rc;
    attached.rcNew = rc;
}

} // namespace

CExtScrollBar::CExtScrollBar() : CExtAnimationSingleton(true, 0, 5, 40, nullptr)
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pHolder == nullptr || !pHolder->m_bOsNT4Plus)
        m_nStyleA = static_cast<BYTE>(m_nStyleA & ~ThemedPainting);
}

CExtScrollBar::~CExtScrollBar()
{
    if (CExtAnimationSite* pSite = GetAnimationSite())
        pSite->UnregisterClient(static_cast<CExtAnimationClient*>(this), false);
}

CExtScrollBarDynamic::CExtScrollBarDynamic()
{
    m_nStyleA = static_cast<BYTE>(m_nStyleA | AutoDelete);
}

BYTE CExtScrollBar::ModifyStyleA(BYTE nRemove, BYTE nAdd)
{
    const BYTE nOld = m_nStyleA;
    m_nStyleA = static_cast<BYTE>((m_nStyleA & ~nRemove) | nAdd);
    return nOld;
}

BYTE CExtScrollBar::ModifyStyleB(BYTE nRemove, BYTE nAdd)
{
    const BYTE nOld = m_nStyleB;
    m_nStyleB = static_cast<BYTE>((m_nStyleB & ~nRemove) | nAdd);
    return nOld;
}

BYTE CExtScrollBar::ModifyHostFlags(BYTE nRemove, BYTE nAdd)
{
    const BYTE nOld = m_nHostFlags;
    m_nHostFlags = static_cast<BYTE>((m_nHostFlags & ~nRemove) | nAdd);
    return nOld;
}

// ---- geometry ------------------------------------------------------------------

int CExtScrollBar::GetBarType() const
{
    if (m_nBarType >= 0 && m_nBarType <= 3)
        return m_nBarType;
    const DWORD dwStyle = m_hWnd != nullptr ? static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)) : 0;
    if ((dwStyle & 3) == 2)
        return 0;
    if ((dwStyle & 5) == 4)
        return 1;
    if ((dwStyle & 3) == 3)
        return 2;
    if ((dwStyle & 5) == 5 || (dwStyle & 1) != 0)
        return 3;
    return 1;
}

void CExtScrollBar::PairWithScrollBar(CExtScrollBar* pOther)
{
    if (pOther == nullptr || pOther == this || m_hWnd == nullptr || pOther->m_hWnd == nullptr ||
        ::GetWindow(m_hWnd, GW_HWNDNEXT) != pOther->m_hWnd)
        return;
    m_nStyleA = static_cast<BYTE>(m_nStyleA & ~(CornerAtStart | CornerAtEnd));
    pOther->m_nStyleA = static_cast<BYTE>(pOther->m_nStyleA & ~(CornerAtStart | CornerAtEnd));
    if (IsStyleA(NoCornerSpace) || (GetStyle() & WS_VISIBLE) == 0 || (pOther->GetStyle() & WS_VISIBLE) == 0)
        return;
    const int nType = GetBarType();
    const int nOtherType = pOther->GetBarType();
    if (nType <= 1)
    {
        if (nOtherType == 2)
            m_nStyleA |= CornerAtStart;
        else if (nOtherType == 3)
            m_nStyleA |= CornerAtEnd;
    }
    else
    {
        if (nOtherType == 0)
            m_nStyleA |= CornerAtStart;
        else if (nOtherType == 1)
            m_nStyleA |= CornerAtEnd;
    }
}

void CExtScrollBar::MeasureParts()
{
    bool bFromTheme = false;
    if (IsStyleA(ThemedPainting))
        if (CExtPaintManager* pPM = GetPaintManager())
            bFromTheme =
                pPM->GetZoomScrollBarMetrics(&m_nHorzBarHeight, &m_nVertBarWidth, &m_nHorzButtonWidth,
                                             &m_nVertButtonHeight, &m_nMinThumbWidth, &m_nMinThumbHeight, this);
    if (!bFromTheme)
    {
        m_nHorzBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
        m_nVertBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
        m_nHorzButtonWidth = ::GetSystemMetrics(SM_CXHSCROLL);
        m_nVertButtonHeight = ::GetSystemMetrics(SM_CYVSCROLL);
        m_nMinThumbWidth = m_nMinThumbHeight = 9;
    }
    if (IsHostFlag(ZeroThickness))
        m_nHorzBarHeight = m_nVertBarWidth = 0;
}

int CExtScrollBar::HitTestPart(POINT ptClient)
{
    if (m_hWnd == nullptr)
        return PART_NONE;
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    return data.m_bEnabled ? data.HitTest(ptClient) : PART_NONE;
}

// ---- painting and animation --------------------------------------------------------

bool CExtScrollBar::PaintBar(CDC& dc)
{
    if (m_hWnd == nullptr)
        return false;
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return false;
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    data.m_bFirstSkinSet = IsStyleA(SkinVariant);
    if (data.m_bEnabled)
    {
        data.m_nHotPart = m_nCurrentPart;
        data.m_bPressed = (m_nTrackingState & Tracking) != 0 && (m_nTrackingState & PressedOff) == 0;
    }
    pPM->PaintScrollBar(dc, data);
    return true;
}

bool CExtScrollBar::IsAnimationEnabled() const
{
    return IsStyleA(ThemedPainting) && CExtAnimationClient::IsAnimationEnabled();
}

bool CExtScrollBar::IsSiteAnimationEnabled() const
{
    return IsStyleA(ThemedPainting) && CExtAnimationSite::IsSiteAnimationEnabled();
}

bool CExtScrollBar::CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind)
{
    // The picture is the bar's real look, never a frame of a running
    // cross-fade.
    LockAnimation();
    PaintBar(dc);
    UnlockAnimation();
    return CExtAnimationClient::CaptureFrame(dc, rcElement, bStart, nAnimationKind);
}

const CExtAnimationParameters* CExtScrollBar::GetAnimationParameters(int nAnimationKind)
{
    return CExtPmAnimationServices::GetAnimationParameters(nAnimationKind, static_cast<CWnd*>(this), this, 0);
}

void CExtScrollBar::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    CExtAnimationSingleton::OnPaintManagerChanged(pPM);
    if (IsStyleA(ThemedPainting))
        MeasureParts();
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

void CExtScrollBar::ResetAnimation()
{
    StopClientAnimation(this);
    EmptyAnimationState();
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        GetClientRect(&rcClient);
    SetElementRect(rcClient);
}

void CExtScrollBar::InvalidateBar()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (GetCaptureWindow() == m_hWnd)
        UpdateWindow();
}

LRESULT CExtScrollBar::OnPaintMessage()
{
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    if (IsStyleA(ThemedPainting))
    {
        if (!PaintAnimationFrame(dc))
            PaintBar(dc);
    }
    else
        CScrollBar::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    return 0;
}

// ---- positions ---------------------------------------------------------------------

bool CExtScrollBar::IsStateChangeMessage(UINT message) const
{
    if (!IsStyleA(ThemedPainting))
        return false;
    switch (message)
    {
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_ENABLE_ARROWS:
    case SBM_SETRANGEREDRAW:
    case SBM_SETSCROLLINFO:
        return true;
    default:
        return false;
    }
}

int CExtScrollBar::GetScrollPosition(bool bTrack) const
{
    if (m_hWnd == nullptr)
        return 0;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = bTrack ? SIF_TRACKPOS : SIF_POS;
    if (::GetScrollInfo(m_hWnd, SB_CTL, &si))
        return bTrack ? si.nTrackPos : si.nPos;
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

void CExtScrollBar::SetScrollPosition(int nPos, bool bTrack, bool bRedraw, bool bNotify)
{
    if (m_hWnd == nullptr)
        return;
    ResetAnimation();
    m_nTrackedPos = nPos;
    // The platform keeps no track position that could be written: the
    // tracked position answers for it (SBM_GETSCROLLINFO) and the bar is
    // repainted below. A written position repaints through the state-change
    // handling.
    bool bSkipRepaint = false;
    if (!bTrack)
    {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_POS;
        si.nPos = nPos;
        ::SetScrollInfo(m_hWnd, SB_CTL, &si, bRedraw ? TRUE : FALSE);
        SCROLLINFO siCheck = {};
        siCheck.cbSize = sizeof(siCheck);
        siCheck.fMask = SIF_POS;
        if (::GetScrollInfo(m_hWnd, SB_CTL, &siCheck))
            bSkipRepaint = IsStyleA(ThemedPainting);
        else
            ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw ? TRUE : FALSE);
    }
    const HWND hWnd = m_hWnd;
    if (bNotify && IsWindowEnabled() && (m_nCurrentPart == PART_THUMB || IsHostFlag(NcHostBar)))
        NotifyParent(bTrack ? SB_THUMBTRACK : SB_THUMBPOSITION, nPos);
    if (!bSkipRepaint && bRedraw && ::IsWindow(hWnd))
        InvalidateBar();
}

void CExtScrollBar::NotifyParent(UINT nCode, int nPos)
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    const bool bHorz = GetBarType() <= 1;
    ::SendMessage(hWndParent, bHorz ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(nCode, static_cast<WORD>(nPos)),
                  reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- mouse tracking ------------------------------------------------------------------

HWND CExtScrollBar::GetCaptureWindow() const
{
    return ::GetCapture();
}

void CExtScrollBar::CaptureMouse()
{
    if (m_hWnd != nullptr && ::GetCapture() != m_hWnd)
        ::SetCapture(m_hWnd);
}

void CExtScrollBar::ReleaseMouse()
{
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

bool CExtScrollBar::StepPressedPart()
{
    if ((m_nTrackingState & Tracking) == 0 || (m_nTrackingState & PressedOff) != 0)
        return false;
    switch (m_nCurrentPart)
    {
    case PART_ARROW_FIRST:
        NotifyParent(SB_LINEUP, 0);
        return true;
    case PART_ARROW_SECOND:
        NotifyParent(SB_LINEDOWN, 0);
        return true;
    case PART_PAGE_BEFORE:
        NotifyParent(SB_PAGEUP, 0);
        return true;
    case PART_PAGE_AFTER:
        NotifyParent(SB_PAGEDOWN, 0);
        return true;
    default:
        return false;
    }
}

void CExtScrollBar::TrackButtonDown(POINT pt)
{
    if ((m_nTrackingState & Tracking) != 0 || !IsWindowEnabled())
        return;
    const HWND hWnd = m_hWnd;
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    const int nPart = data.m_bEnabled ? data.HitTest(pt) : PART_NONE;
    if (nPart == PART_NONE)
        return;
    ResetAnimation();
    m_nCurrentPart = nPart;
    m_nTrackingState = Tracking;
    m_nTrackedPos = GetScrollPosition(false);
    if (nPart == PART_THUMB)
    {
        m_nTrackingState |= ButtonTracking;
        m_nThumbGrabOffset = data.m_bHorzBar ? pt.x - data.m_rcThumb.left : pt.y - data.m_rcThumb.top;
    }
    CaptureMouse();
    Invalidate();
    if (nPart != PART_THUMB)
    {
        StepPressedPart();
        if (::IsWindow(hWnd) && (m_nTrackingState & Tracking) != 0)
            SetTimer(TIMER_ID_REPEAT, REPEAT_DELAY_MS, nullptr);
    }
}

void CExtScrollBar::OnMouseMoveTracking(POINT pt)
{
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    if (m_nCurrentPart != PART_THUMB)
    {
        const bool bOff = data.HitTest(pt) != m_nCurrentPart;
        if (bOff != ((m_nTrackingState & PressedOff) != 0))
        {
            m_nTrackingState =
                static_cast<BYTE>(bOff ? (m_nTrackingState | PressedOff) : (m_nTrackingState & ~PressedOff));
            Invalidate();
        }
        return;
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, SB_CTL, &si))
        return;
    const bool bHorz = data.m_bHorzBar;
    const int nTrackStart = bHorz ? data.m_rcTrack.left : data.m_rcTrack.top;
    const int nTrackLength =
        bHorz ? data.m_rcTrack.right - data.m_rcTrack.left : data.m_rcTrack.bottom - data.m_rcTrack.top;
    const int nThumbLength =
        bHorz ? data.m_rcThumb.right - data.m_rcThumb.left : data.m_rcThumb.bottom - data.m_rcThumb.top;
    const int nTravel = nTrackLength - nThumbLength;
    const long long nMaxPos = static_cast<long long>(si.nMax) - std::max(static_cast<long long>(si.nPage) - 1, 0LL);
    if (nTravel <= 0 || nMaxPos <= si.nMin)
        return;
    const int nOffset =
        std::clamp(static_cast<int>((bHorz ? pt.x : pt.y) - m_nThumbGrabOffset - nTrackStart), 0, nTravel);
    const int nPos =
        si.nMin + static_cast<int>((static_cast<long long>(nOffset) * (nMaxPos - si.nMin) + nTravel / 2) / nTravel);
    if (nPos == m_nTrackedPos)
        return;
    SetScrollPosition(nPos, IsStyleB(SendStepNotifications), true, true);
}

void CExtScrollBar::EndTracking(bool bCancelled)
{
    if ((m_nTrackingState & Tracking) == 0)
        return;
    const HWND hWnd = m_hWnd;
    const int nPart = m_nCurrentPart;
    const int nTrackedPos = m_nTrackedPos;
    m_nTrackingState = 0;
    KillTimer(TIMER_ID_REPEAT);
    ReleaseMouse();
    if (!::IsWindow(hWnd))
        return;
    if (!bCancelled)
    {
        // As with the platform's bar, the parent sets the new position.
        if (nPart == PART_THUMB && IsStyleB(SendStepNotifications))
            NotifyParent(SB_THUMBPOSITION, nTrackedPos);
        if (::IsWindow(hWnd))
            NotifyParent(SB_ENDSCROLL, 0);
    }
    if (!::IsWindow(hWnd))
        return;
    m_nCurrentPart = PART_NONE;
    m_nTrackedPos = -1;
    Invalidate();
}

// ---- layout ------------------------------------------------------------------------

LRESULT CExtScrollBar::OnSizeParent(LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (pLayout == nullptr || !IsStyleA(AnswerLayout) || (GetStyle() & WS_VISIBLE) == 0)
        return 0;
    AttachedWindow start, end;
    if (pLayout->hDWP != nullptr)
    {
        RememberAttachedWindow(start, m_hWndStart, IsStyleB(HideStartWindow));
        RememberAttachedWindow(end, m_hWndEnd, IsStyleB(HideEndWindow));
    }
    CRect rcLayout(pLayout->rect);
    CRect rcBar(rcLayout);
    const int h = m_nHorzBarHeight;
    const int w = m_nVertBarWidth;
    const int nType = GetBarType();
    switch (nType)
    {
    case 0:
        rcLayout.top += h;
        rcBar.bottom = rcBar.top + h;
        pLayout->sizeTotal.cy += h;
        break;
    case 1:
        rcLayout.bottom -= h;
        rcBar.top = rcBar.bottom - h;
        pLayout->sizeTotal.cy += h;
        break;
    case 2:
        rcLayout.left += w;
        rcBar.right = rcBar.left + w;
        pLayout->sizeTotal.cx += w;
        break;
    default:
        rcLayout.right -= w;
        rcBar.left = rcBar.right - w;
        pLayout->sizeTotal.cx += w;
        break;
    }
    pLayout->rect = rcLayout;
    if (nType <= 1)
    {
        if (IsStyleA(CornerAtStart))
            rcBar.left += w;
        if (IsStyleA(CornerAtEnd))
            rcBar.right -= w;
    }
    else
    {
        if (IsStyleA(CornerAtStart))
            rcBar.top += h;
        if (IsStyleA(CornerAtEnd))
            rcBar.bottom -= h;
    }
    if (nType != 2)
    {
        const bool bHorz = nType <= 1;
        const int m = 2 * ::GetSystemMetrics(bHorz ? SM_CXHSCROLL : SM_CYVSCROLL);
        if (end.hWnd != nullptr && !end.bHideFlag)
        {
            if (bHorz)
            {
                const int nLeft = rcBar.right - end.rcOld.Width();
                if (nLeft <= rcBar.left + m)
                    end.bHide = true;
                else
                {
                    end.rcNew = CRect(nLeft, rcBar.top, rcBar.right, rcBar.bottom);
                    rcBar.right = nLeft;
                }
            }
            else
            {
                const int nTop = rcBar.bottom - end.rcOld.Height();
                if (nTop <= rcBar.top + m)
                    end.bHide = true;
                else
                {
                    end.rcNew = CRect(rcBar.left, nTop, rcBar.right, rcBar.bottom);
                    rcBar.bottom = nTop;
                }
            }
        }
        if (start.hWnd != nullptr && !start.bHideFlag)
        {
            if (bHorz)
            {
                const int nRight = rcBar.left + start.rcOld.Width();
                if (nRight >= rcBar.right - m)
                    start.bHide = true;
                else
                {
                    start.rcNew = CRect(rcBar.left, rcBar.top, nRight, rcBar.bottom);
                    rcBar.left = nRight;
                }
            }
            else
            {
                const int nBottom = rcBar.top + start.rcOld.Height();
                if (nBottom >= rcBar.bottom - m)
                    start.bHide = true;
                else
                {
                    start.rcNew = CRect(rcBar.left, rcBar.top, rcBar.right, nBottom);
                    rcBar.top = nBottom;
                }
            }
        }
    }
    if (pLayout->hDWP == nullptr)
        return 0;
    AfxRepositionWindow(pLayout, m_hWnd, &rcBar);
    for (AttachedWindow* pAttached : {&start, &end})
    {
        if (pAttached->hWnd == nullptr)
            continue;
        if ((pAttached->bHideFlag && pAttached->bVisible) || pAttached->bHide)
            ::SetWindowPos(pAttached->hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else if (!pAttached->bHideFlag && pAttached->rcNew != pAttached->rcOld)
            ::SetWindowPos(pAttached->hWnd, nullptr, pAttached->rcNew.left, pAttached->rcNew.top,
                           pAttached->rcNew.Width(), pAttached->rcNew.Height(),
                           SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        else if (!pAttached->bHideFlag && !pAttached->bVisible)
            ::SetWindowPos(pAttached->hWnd, nullptr, 0, 0, 0, 0,
                           SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

// ---- the context menu ----------------------------------------------------------------

void CExtScrollBar::OnContextMenuMessage(CPoint ptScreen)
{
    if (!IsHostFlag(ContextMenu) || (GetStyle() & SBS_SIZEBOX) != 0)
        return;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    if (!::GetScrollInfo(m_hWnd, SB_CTL, &si) || CExtPopupMenuWnd::IsAnyMenuTracking())
        return;
    if (CExtNCSB_ScrollContainer* pContainer = dynamic_cast<CExtNCSB_ScrollContainer*>(GetParent()))
        if (const HWND hWndHost = pContainer->GetHostWindow())
        {
            char szClass[64] = {};
            ::GetClassNameA(hWndHost, szClass, static_cast<int>(sizeof(szClass)));
            if (::lstrcmpiA(szClass, "combolbox") == 0)
                return;
        }
    const HWND hWnd = m_hWnd;
    if (::GetFocus() == nullptr)
    {
        const HWND hWndParent = ::GetParent(m_hWnd);
        ::SetFocus(hWndParent != nullptr ? hWndParent : m_hWnd);
        if (!::IsWindow(hWnd))
            return;
    }
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return;
    if (!pMenu->InitPopupMenu(m_hWnd))
    {
        delete pMenu;
        return;
    }
    static const CExtCmdIcon s_iconEmpty;
    const bool bVertical = (GetStyle() & SBS_VERT) != 0;
    for (const ScrollMenuItem& item : g_arrScrollMenuItems)
        pMenu->ItemInsertSpecial(item.nCmdID, -1, bVertical ? item.pszVertical : item.pszHorizontal, nullptr, 0,
                                 s_iconEmpty, m_hWnd);
    if (!pMenu->TrackPopupMenu(CONTEXT_MENU_TRACK_FLAGS, ptScreen.x, ptScreen.y) &&
        CExtPopupMenuWnd::IsLiveMenuObject(pMenu) && pMenu->GetSafeHwnd() == nullptr)
        delete pMenu;
}

bool CExtScrollBar::OnScrollCommand(UINT nID)
{
    if (nID < ID_SCROLL_HERE || nID > ID_SCROLL_LINE_DOWN)
        return false;
    if (!IsHostFlag(ContextMenu) || (GetStyle() & SBS_SIZEBOX) != 0)
        return true;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hWnd, SB_CTL, &si))
        return true;
    const long long nMin = si.nMin, nMax = si.nMax, nPage = si.nPage;
    const long long nRange = nMax - nMin;
    if (nRange <= 0 || nPage >= nRange)
        return true;
    // Every target is held to the largest position the bar really takes.
    const long long nLimit = std::max(nMin, nMax - std::max(nPage - 1, 0LL));
    const long long nPos = ::GetScrollPos(m_hWnd, SB_CTL);
    const long long nLine = std::max(1, GetLineStep());
    long long nTarget = nPos;
    switch (nID)
    {
    case ID_SCROLL_HERE:
    {
        // The bar's own arrow length along its own axis.
        const bool bVertical = (GetStyle() & SBS_VERT) != 0;
        CRect rcClient;
        GetClientRect(&rcClient);
        const int b = bVertical ? m_nVertButtonHeight : m_nHorzButtonWidth;
        const int c = bVertical ? m_ptContextMenu.y : m_ptContextMenu.x;
        const int e = bVertical ? rcClient.Height() : rcClient.Width();
        if (e - 2 * b < 2)
            return true;
        const long long nOffset = ::MulDiv(static_cast<int>(nRange), c - b, e - 2 * b);
        nTarget = std::min(nMin + std::max(nOffset, 0LL), nMax);
        break;
    }
    case ID_SCROLL_TOP:
        nTarget = std::min(nMin, nMax);
        break;
    case ID_SCROLL_BOTTOM:
        nTarget = nMax;
        break;
    case ID_SCROLL_PAGE_UP:
        nTarget = std::clamp(nPos - nPage, nMin, nMax);
        break;
    case ID_SCROLL_PAGE_DOWN:
        nTarget = std::clamp(nPos + nPage, nMin, nMax);
        break;
    case ID_SCROLL_LINE_UP:
        nTarget = std::clamp(nPos - nLine, nMin, nMax);
        break;
    default:
        nTarget = std::clamp(nPos + nLine, nMin, nMax);
        break;
    }
    nTarget = std::clamp(nTarget, nMin, nLimit);
    if (nTarget == nPos)
        return true;
    const HWND hWnd = m_hWnd;
    SetScrollPosition(static_cast<int>(nTarget), false, true, true);
    if (!::IsWindow(hWnd))
        return true;
    HWND hWndRefresh = ::GetParent(m_hWnd);
    if (CExtNCSB_ScrollContainer* pContainer = dynamic_cast<CExtNCSB_ScrollContainer*>(GetParent()))
        if (const HWND hWndHost = pContainer->GetHostWindow())
            hWndRefresh = hWndHost;
    if (hWndRefresh != nullptr)
    {
        ::InvalidateRect(hWndRefresh, nullptr, TRUE);
        ::UpdateWindow(hWndRefresh);
    }
    return true;
}

// ---- lifecycle and messages --------------------------------------------------------------

void CExtScrollBar::PreSubclassWindow()
{
    CScrollBar::PreSubclassWindow();
    m_nTrackingState = 0;
    m_nCurrentPart = PART_NONE;
    m_nTrackedPos = -1;
    if (!IsZoomSlider() && (GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(WS_EX_LAYOUTRTL, 0, SWP_FRAMECHANGED);
    MeasureParts();
    ResetAnimation();
    if (IsStyleB(HookRouting))
        HookSpy(HSF_MOUSE_MOVE | HSF_MOUSE_MOVE_NC | HSF_MOUSE_CLICK | HSF_MOUSE_CLICK_NC | HSF_CALL_WND_PROC |
                HSF_SECOND_CHANCE);
}

void CExtScrollBar::PostNcDestroy()
{
    m_nTrackingState = 0;
    m_nCurrentPart = PART_NONE;
    m_nTrackedPos = -1;
    if (IsStyleB(HookRouting))
        UnhookSpy();
    CScrollBar::PostNcDestroy();
    if (IsStyleA(AutoDelete))
        delete this;
}

LRESULT CExtScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd != nullptr && IsStateChangeMessage(message))
    {
        // The platform paints the bar at once when its state changes: keep
        // it from drawing over the themed bar.
        const bool bVisible = IsWindowVisible() != FALSE;
        if (bVisible)
            SendMessage(WM_SETREDRAW, FALSE, 0);
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        if (bVisible && ::IsWindow(m_hWnd))
        {
            SendMessage(WM_SETREDRAW, TRUE, 0);
            InvalidateBar();
        }
        return lResult;
    }
    const bool bThemed = IsStyleA(ThemedPainting);
    switch (message)
    {
    case WM_SIZEPARENT:
        return OnSizeParent(lParam);
    case WM_COMMAND:
        if (lParam == 0 && OnScrollCommand(LOWORD(wParam)))
            return 0;
        break;
    case WM_PAINT:
        if (!bThemed && !IsStyleA(BufferedPainting))
            break;
        return OnPaintMessage();
    case WM_ERASEBKGND:
        if (!bThemed && !IsStyleA(BufferedPainting))
            break;
        return 1;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); pDC != nullptr && wParam != 0)
        {
            if (bThemed)
                PaintBar(*pDC);
            else
                CScrollBar::DefWindowProc(WM_PAINT, wParam, 0);
        }
        return 1;
    case WM_SHOWWINDOW:
        // The part tips come with the mouse tracking; nothing to hide yet.
        break;
    case WM_SETTINGCHANGE:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        MeasureParts();
        return lResult;
    }
    default:
        break;
    }
    if (!bThemed)
        return CScrollBar::WindowProc(message, wParam, lParam);
    switch (message)
    {
    case SBM_GETSCROLLINFO:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        SCROLLINFO* pSI = reinterpret_cast<SCROLLINFO*>(lParam);
        if (lResult != 0 && pSI != nullptr && pSI->cbSize == sizeof(SCROLLINFO) && (pSI->fMask & SIF_TRACKPOS) != 0 &&
            (m_nTrackingState & ButtonTracking) != 0)
            pSI->nTrackPos = m_nTrackedPos;
        return lResult;
    }
    case WM_NCCALCSIZE:
    case WM_WINDOWPOSCHANGING:
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_MOUSEACTIVATE:
        return m_nMouseActivate;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        ResetAnimation();
        if (IsWindowVisible())
            InvalidateBar();
        return lResult;
    }
    case WM_ENABLE:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        if (wParam == 0)
            EndTracking(true);
        if (::IsWindow(m_hWnd) && IsWindowVisible())
            InvalidateBar();
        return lResult;
    }
    case WM_CANCELMODE:
        if ((m_nTrackingState & Cancelling) == 0)
        {
            KillTimer(TIMER_ID_REPEAT);
            m_nCurrentPart = PART_NONE;
            m_nTrackedPos = -1;
            m_nTrackingState = Cancelling;
            ReleaseMouse();
            if (::IsWindow(m_hWnd))
            {
                InvalidateBar();
                m_nTrackingState = static_cast<BYTE>(m_nTrackingState & ~Cancelling);
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
    {
        const HWND hWndNew = reinterpret_cast<HWND>(lParam);
        if (hWndNew == m_hWnd)
            m_nStyleB |= SimulatedCapture;
        else
        {
            m_nStyleB = static_cast<BYTE>(m_nStyleB & ~SimulatedCapture);
            if (hWndNew != nullptr)
                SendMessage(WM_CANCELMODE);
        }
        return 0;
    }
    case WM_TIMER:
        if (OnAnimationTimer(wParam))
            return 0;
        if (wParam == TIMER_ID_REPEAT)
        {
            if ((m_nTrackingState & Tracking) == 0)
                KillTimer(TIMER_ID_REPEAT);
            else
            {
                SetTimer(TIMER_ID_REPEAT, REPEAT_PERIOD_MS, nullptr);
                StepPressedPart();
            }
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        TrackButtonDown(pt);
        return 0;
    }
    case WM_MOUSEMOVE:
        if ((m_nTrackingState & Tracking) != 0)
        {
            const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            OnMouseMoveTracking(pt);
        }
        return 0;
    case WM_LBUTTONUP:
        EndTracking(false);
        return 0;
    case WM_RBUTTONDOWN:
        if (IsHostFlag(ContextMenu))
        {
            m_ptContextMenu = CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            CPoint ptScreen(m_ptContextMenu);
            ClientToScreen(&ptScreen);
            SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(ptScreen.x, ptScreen.y));
        }
        return 0;
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenuMessage(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    default:
        break;
    }
    return CScrollBar::WindowProc(message, wParam, lParam);
}
