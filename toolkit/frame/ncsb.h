// CExtNCSB_Impl<Base> and CExtNCSB<Base>: themed scroll bars for a window
// that has standard window scroll bars (WS_HSCROLL, WS_VSCROLL): list boxes,
// the combo box's popup lists, edits, tree and list controls. The window
// keeps its own scroll bars and the room they take in its non-client area,
// but never shows them: up to four small container windows are laid exactly
// over the scroll-bar areas (kind 2 the horizontal bar, 3 the vertical bar,
// 1 the corner square between them, 0 an optional outer wrapper that becomes
// the parent of the others), the bar containers hosting a themed scroll-bar
// control, and the themed bars and the window's own scroll state are kept in
// step.
//
// The containers and bars belong to the controls library and are reached
// through CExtNCSB_ContainerServices (ncsb_container_services.h); without
// it, or while the process-wide skinned-scroll-bar switch of the theme holder
// is off, the window behaves as its base with its system scroll bars.
//
// Base must be a framework window class with a default constructor.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/ncsb_container_services.h"

// Helpers of the template (ncsb.cpp).
namespace ncsb_detail {
// The theme holder's switch for skinned non-client scroll bars.
bool IsSkinnedScrollBarsOn();
// Windows Vista or later (tree views then track the thumb themselves).
bool IsVistaOrLater();
// The window's class name (up to 511 characters), empty for no window.
CString GetWindowClassName(HWND hWnd);
// Fills the non-client frame of hWnd (all but the client area) with clr, or
// with the theme's docker background when clr is COLORREF(-1), else the
// theme colour 21. Nothing when the window has no frame.
void PaintNcFrame(CWnd* pWnd, COLORREF clr);
// Whether two scroll-information records differ in any field.
bool ScrollInfoDiffers(const SCROLLINFO& a, const SCROLLINFO& b);
} // namespace ncsb_detail

template <class Base>
class CExtNCSB_Impl : public Base
{
public:
    // Container kinds.
    enum : int
    {
        NCSB_KIND_OUTER = 0,
        NCSB_KIND_CORNER = 1,
        NCSB_KIND_HORZ = 2,
        NCSB_KIND_VERT = 3,
        NCSB_KIND_COUNT = 4,
    };
    // Bits of m_nNcsbState.
    enum : BYTE
    {
        NCSB_STATE_DETACHED = 0x01,
        NCSB_STATE_PAINTED = 0x02,
    };
    // Bits of m_nNcsbOptions.
    enum : BYTE
    {
        NCSB_OPT_USE_SCROLL_INFO = 0x01,
        NCSB_OPT_OUTER_CONTAINER = 0x02,
        NCSB_OPT_DROP_REPEATED_MOVES = 0x04,
        NCSB_OPT_DELAYED_CREATION = 0x08,
        NCSB_OPT_LIST_BOX_CLASS = 0x10,
        NCSB_OPT_CREATING = 0x20,
        NCSB_OPT_SYNC_WND_AFTER_HSCROLL = 0x40,
        NCSB_OPT_SYNC_WND_AFTER_VSCROLL = 0x80,
    };
    // Bits of m_nNcsbWndClassOptions.
    enum : BYTE
    {
        NCSB_WCO_TRACK_POS_AFTER_HSCROLL = 0x01,
        NCSB_WCO_TRACK_POS_AFTER_VSCROLL = 0x02,
    };

    // bDelayedCreation: the containers are made on the first layout message
    // instead of when the window is subclassed. bOuterContainer: an outer
    // wrapper becomes the parent of the window and of the other containers.
    explicit CExtNCSB_Impl(bool bDelayedCreation = false, bool bOuterContainer = false)
        : m_clrNcFrame(static_cast<COLORREF>(-1)), m_nNcsbState(0),
          m_nNcsbOptions(NCSB_OPT_USE_SCROLL_INFO | NCSB_OPT_DROP_REPEATED_MOVES |
                         (bDelayedCreation ? NCSB_OPT_DELAYED_CREATION : 0) |
                         (bOuterContainer ? NCSB_OPT_OUTER_CONTAINER : 0)),
          m_nNcsbWndClassOptions(0)
    {
        for (int i = 0; i < NCSB_KIND_COUNT; ++i)
        {
            m_arrHwndContainers[i] = nullptr;
            m_arrContainers[i] = nullptr;
        }
        m_ptLastMouseMove.x = m_ptLastMouseMove.y = -32767;
        m_rcNcMargins.left = m_rcNcMargins.top = m_rcNcMargins.right = m_rcNcMargins.bottom = -1;
    }
    ~CExtNCSB_Impl() override { DestroyContainerWindows(); }

    virtual bool IsDetached() const { return (m_nNcsbState & NCSB_STATE_DETACHED) != 0; }
    virtual bool UsesOuterContainer() const { return (m_nNcsbOptions & NCSB_OPT_OUTER_CONTAINER) != 0; }

    // The window the containers are created under: the window itself when it
    // is not a child window (or its parent is the desktop), else its parent;
    // nullptr when that parent has no framework window object.
    virtual CWnd* GetContainerParent()
    {
        const HWND hWnd = this->GetSafeHwnd();
        if (hWnd == nullptr || !::IsWindow(hWnd))
            return nullptr;
        if ((::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            return this;
        const HWND hWndParent = ::GetParent(hWnd);
        if (hWndParent == nullptr || hWndParent == ::GetDesktopWindow())
            return this;
        return CWnd::FromHandlePermanent(hWndParent);
    }
    virtual bool IsLeftScrollBar() const
    {
        const HWND hWnd = this->GetSafeHwnd();
        return hWnd != nullptr && (::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    }
    // The container of a kind, nullptr when it is missing or its window died.
    virtual CWnd* GetScrollContainer(int nKind) const
    {
        if (nKind < 0 || nKind >= NCSB_KIND_COUNT)
            return nullptr;
        const HWND hWnd = m_arrHwndContainers[nKind];
        if (hWnd == nullptr || m_arrContainers[nKind] == nullptr || !::IsWindow(hWnd))
            return nullptr;
        return CWnd::FromHandlePermanent(hWnd) == m_arrContainers[nKind] ? m_arrContainers[nKind] : nullptr;
    }
    // The themed scroll-bar control of the horizontal or vertical container,
    // nullptr when there is none.
    CScrollBar* GetNcsbScrollBar(bool bHorz) const
    {
        CWnd* pContainer = GetScrollContainer(bHorz ? NCSB_KIND_HORZ : NCSB_KIND_VERT);
        return pContainer != nullptr ? CExtServices::Get<CExtNCSB_ContainerServices>().GetContainerScrollBar(pContainer)
                                     : nullptr;
    }
    virtual CWnd* CreateScrollContainer(int nKind, CWnd* pParent)
    {
        const HWND hWnd = this->GetSafeHwnd();
        if (IsDetached() || hWnd == nullptr || !::IsWindow(hWnd) || pParent == nullptr ||
            pParent->GetSafeHwnd() == nullptr)
            return nullptr;
        return CExtServices::Get<CExtNCSB_ContainerServices>().CreateScrollContainer(hWnd, nKind, pParent);
    }
    // Makes the containers that are missing: the outer one first when asked
    // for, then the horizontal, vertical and corner ones. When one cannot be
    // made none is kept (the window shows its system scroll bars).
    virtual bool CreateScrollContainers()
    {
        const HWND hWnd = this->GetSafeHwnd();
        if (!ncsb_detail::IsSkinnedScrollBarsOn() || IsDetached() || hWnd == nullptr || !::IsWindow(hWnd))
            return false;
        if (GetScrollContainer(NCSB_KIND_HORZ) != nullptr || GetScrollContainer(NCSB_KIND_VERT) != nullptr ||
            GetScrollContainer(NCSB_KIND_CORNER) != nullptr)
            return true;
        CWnd* pParent = GetContainerParent();
        if (pParent == nullptr || (m_nNcsbOptions & NCSB_OPT_CREATING) != 0)
            return false;
        m_nNcsbOptions |= NCSB_OPT_CREATING;
        bool bResult = false;
        if (UsesOuterContainer())
        {
            if (GetScrollContainer(NCSB_KIND_OUTER) == nullptr)
                RememberContainer(NCSB_KIND_OUTER, CreateScrollContainer(NCSB_KIND_OUTER, pParent));
            pParent = GetScrollContainer(NCSB_KIND_OUTER);
        }
        if (pParent != nullptr)
        {
            static const int arrKinds[3] = {NCSB_KIND_HORZ, NCSB_KIND_VERT, NCSB_KIND_CORNER};
            bResult = true;
            for (int nKind : arrKinds)
            {
                RememberContainer(nKind, CreateScrollContainer(nKind, pParent));
                if (GetScrollContainer(nKind) == nullptr)
                {
                    bResult = false;
                    break;
                }
            }
            if (!bResult)
                DestroyScrollContainers();
        }
        m_nNcsbOptions &= ~NCSB_OPT_CREATING;
        return bResult;
    }
    // Destroys the bar and corner containers and closes the outer one; every
    // container is forgotten.
    virtual void DestroyScrollContainers() { DestroyContainerWindows(); }
    virtual int GetScrollBarSize(bool bHorz) const { return ::GetSystemMetrics(bHorz ? SM_CYHSCROLL : SM_CXVSCROLL); }
    // The window's own scroll information of one bar (zero when detached).
    virtual void GetWindowScrollInfo(bool bHorz, SCROLLINFO* pSI)
    {
        ReadScrollInfo(this->GetSafeHwnd(), bHorz ? SB_HORZ : SB_VERT, pSI);
    }
    virtual void SetWindowScrollInfo(bool bHorz, SCROLLINFO* pSI)
    {
        pSI->cbSize = sizeof(SCROLLINFO);
        const HWND hWnd = this->GetSafeHwnd();
        if (IsDetached() || hWnd == nullptr || !::IsWindow(hWnd))
            return;
        WriteScrollInfo(hWnd, bHorz ? SB_HORZ : SB_VERT, pSI, TRUE);
    }
    virtual void GetBarScrollInfo(CScrollBar* pBar, SCROLLINFO* pSI)
    {
        ReadScrollInfo(pBar != nullptr ? pBar->GetSafeHwnd() : nullptr, SB_CTL, pSI);
    }
    // The window's own position becomes the bar's tracking or current one.
    virtual void SetWindowPosFromBar(bool bHorz, bool bTrack)
    {
        CScrollBar* pBar = GetNcsbScrollBar(bHorz);
        if (pBar == nullptr || IsDetached())
            return;
        const int nPos = CExtServices::Get<CExtNCSB_ContainerServices>().GetScrollBarPosition(pBar, bTrack);
        ::SetScrollPos(this->GetSafeHwnd(), bHorz ? SB_HORZ : SB_VERT, nPos, TRUE);
    }
    virtual void SyncWindowFromBar(bool bHorz)
    {
        CWnd* pContainer = GetScrollContainer(bHorz ? NCSB_KIND_HORZ : NCSB_KIND_VERT);
        CScrollBar* pBar = GetNcsbScrollBar(bHorz);
        if (pContainer == nullptr || pBar == nullptr)
            return;
        const bool bEnabled = ::IsWindowEnabled(this->GetSafeHwnd()) != FALSE;
        pContainer->EnableWindow(bEnabled);
        if (!bEnabled)
            return;
        SCROLLINFO siWnd, siBar;
        GetWindowScrollInfo(bHorz, &siWnd);
        GetBarScrollInfo(pBar, &siBar);
        if (ncsb_detail::ScrollInfoDiffers(siWnd, siBar))
        {
            siBar.fMask = SIF_ALL;
            SetWindowScrollInfo(bHorz, &siBar);
        }
    }
    // The bar takes the window's scroll information; it is enabled only when
    // the window is and there is something to scroll.
    virtual void SyncBarFromWindow(bool bHorz)
    {
        CWnd* pContainer = GetScrollContainer(bHorz ? NCSB_KIND_HORZ : NCSB_KIND_VERT);
        CScrollBar* pBar = GetNcsbScrollBar(bHorz);
        if (pContainer == nullptr || pBar == nullptr)
            return;
        const bool bEnabled = ::IsWindowEnabled(this->GetSafeHwnd()) != FALSE;
        pContainer->EnableWindow(bEnabled);
        SCROLLINFO siWnd;
        GetWindowScrollInfo(bHorz, &siWnd);
        if (bEnabled)
        {
            SCROLLINFO siBar;
            GetBarScrollInfo(pBar, &siBar);
            if (ncsb_detail::ScrollInfoDiffers(siWnd, siBar))
            {
                siWnd.fMask = SIF_ALL;
                WriteScrollInfo(pBar->GetSafeHwnd(), SB_CTL, &siWnd, FALSE);
            }
        }
        const long long nRangeSize = static_cast<long long>(siWnd.nMax) - siWnd.nMin + 1;
        const bool bScrollable = bEnabled && siWnd.nMin < siWnd.nMax && (siWnd.nPage == 0 || siWnd.nPage < nRangeSize);
        pBar->EnableWindow(bScrollable);
        pBar->Invalidate();
        pBar->UpdateWindow();
    }
    virtual void SyncScrollBars()
    {
        SyncBarFromWindow(true);
        SyncBarFromWindow(false);
        if (CWnd* pCorner = GetScrollContainer(NCSB_KIND_CORNER))
        {
            pCorner->Invalidate();
            pCorner->UpdateWindow();
        }
    }
    // Lays the containers over the scroll-bar areas of the non-client frame,
    // showing those whose bar the window has; true when any container moved,
    // was shown or was hidden.
    virtual bool RecalcScrollContainers(bool bSync)
    {
        const HWND hWnd = this->GetSafeHwnd();
        if (IsDetached() || hWnd == nullptr || !::IsWindow(hWnd))
            return false;
        if (GetContainerParent() == nullptr)
        {
            DestroyScrollContainers();
            return false;
        }
        if (!CreateScrollContainers())
            return false;
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE));
        const bool bLeft = IsLeftScrollBar();
        const bool bVisible = ::IsWindowVisible(hWnd) != FALSE;
        const bool bShowHorz = (dwStyle & WS_HSCROLL) != 0 && bVisible;
        const bool bShowVert = (dwStyle & WS_VSCROLL) != 0 && bVisible;
        const int nHorzHeight = GetScrollBarSize(true);
        const int nVertWidth = GetScrollBarSize(false);
        // Without its bar the horizontal container shrinks to the client
        // area's bottom edge; the corner keeps the bar's height.
        RECT rcHorz = {rcClient.left, rcClient.bottom, rcClient.right,
                       rcClient.bottom + ((dwStyle & WS_HSCROLL) != 0 ? nHorzHeight : 0)};
        RECT rcVert = bLeft ? RECT{rcClient.left - nVertWidth, rcClient.top, rcClient.left, rcClient.bottom}
                            : RECT{rcClient.right, rcClient.top, rcClient.right + nVertWidth, rcClient.bottom};
        RECT rcCorner = {rcVert.left, rcClient.bottom, rcVert.right, rcClient.bottom + nHorzHeight};
        const bool bChild =
            (dwStyle & WS_CHILD) != 0 && ::GetParent(hWnd) != nullptr && ::GetParent(hWnd) != ::GetDesktopWindow();
        const HWND hWndTarget = bChild ? ::GetParent(hWnd) : nullptr;
        for (RECT* pRect : {&rcHorz, &rcVert, &rcCorner})
            ::MapWindowPoints(hWnd, hWndTarget, reinterpret_cast<POINT*>(pRect), 2);
        bool bChanged = false;
        bChanged |= PlaceContainer(NCSB_KIND_HORZ, rcHorz, bShowHorz, bChild);
        bChanged |= PlaceContainer(NCSB_KIND_VERT, rcVert, bShowVert, bChild);
        bChanged |= PlaceContainer(NCSB_KIND_CORNER, rcCorner, bShowHorz && bShowVert, bChild);
        if (bSync)
            SyncScrollBars();
        return bChanged;
    }
    // The keys and the mouse buttons, after which a window may have
    // scrolled itself; a mouse move alone re-places nothing (moves are many,
    // and repeated ones are dropped before the base).
    virtual bool IsInputMessage(UINT message) const
    {
        return (message >= WM_KEYDOWN && message <= 0x109) || (message >= WM_LBUTTONDOWN && message <= 0x209);
    }

    // Non-client border widths (left, top, right, bottom) the window's
    // WM_NCCALCSIZE and WM_NCPAINT use; all -1 (the default): the window's
    // own non-client handling. An empty rectangle: no border at all.
    RECT m_rcNcMargins;
    // The colour of that border; COLORREF(-1): the theme's background.
    COLORREF m_clrNcFrame;

protected:
    void PreSubclassWindow() override
    {
        m_nNcsbState &= ~NCSB_STATE_DETACHED;
        Base::PreSubclassWindow();
        if (!ncsb_detail::IsSkinnedScrollBarsOn())
            return;
        const HWND hWnd = this->GetSafeHwnd();
        const CString sClass = ncsb_detail::GetWindowClassName(hWnd);
        if ((m_nNcsbOptions & NCSB_OPT_LIST_BOX_CLASS) == 0 &&
            (sClass.CompareNoCase("LISTBOX") == 0 || sClass.CompareNoCase("COMBOLBOX") == 0))
            m_nNcsbOptions |= NCSB_OPT_LIST_BOX_CLASS;
        // A tree view that tracks the thumb itself (Windows Vista and later)
        // takes the bar's tracking position after each scroll. The theme
        // holder's version flag decides (NT 6.0 or later); a holder that
        // keeps this as its option bit 0x20 sets that bit from the same
        // version test, so the two rules agree.
        if (ncsb_detail::IsVistaOrLater() && sClass.CompareNoCase("SysTreeView32") == 0)
            m_nNcsbWndClassOptions |= NCSB_WCO_TRACK_POS_AFTER_HSCROLL | NCSB_WCO_TRACK_POS_AFTER_VSCROLL;
        const LONG nStyle = ::GetWindowLong(hWnd, GWL_STYLE);
        if ((nStyle & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS)) != (WS_CLIPCHILDREN | WS_CLIPSIBLINGS))
            ::SetWindowLong(hWnd, GWL_STYLE, nStyle | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
        if ((m_nNcsbOptions & NCSB_OPT_DELAYED_CREATION) == 0)
            RecalcScrollContainers(true);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base may delete the object at WM_NCDESTROY.
        if (message == WM_NCDESTROY || !ncsb_detail::IsSkinnedScrollBarsOn())
            return Base::WindowProc(message, wParam, lParam);
        // The containers go with the window even when it was never painted.
        if (message == WM_DESTROY)
        {
            m_nNcsbState |= NCSB_STATE_DETACHED;
            DestroyScrollContainers();
            return Base::WindowProc(message, wParam, lParam);
        }
        // Until the window has been painted only painting is handled here,
        // and the layout of the non-client area, which must match what
        // WM_NCPAINT paints.
        if ((m_nNcsbState & NCSB_STATE_PAINTED) == 0 && message != WM_PAINT && message != WM_ERASEBKGND &&
            message != WM_NCPAINT && message != WM_NCCALCSIZE)
            return Base::WindowProc(message, wParam, lParam);
        switch (message)
        {
        case WM_PAINT:
        case WM_ERASEBKGND:
        {
            m_nNcsbState |= NCSB_STATE_PAINTED;
            const LRESULT lResult = Base::WindowProc(message, wParam, lParam);
            if (message == WM_PAINT)
                SyncScrollBars();
            return lResult;
        }
        case WM_NCCALCSIZE:
            if (HasOwnNcMargins())
            {
                RECT* pRect = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                          : reinterpret_cast<RECT*>(lParam);
                if (pRect == nullptr)
                    return 0;
                pRect->left += m_rcNcMargins.left;
                pRect->top += m_rcNcMargins.top;
                pRect->right -= m_rcNcMargins.right;
                pRect->bottom -= m_rcNcMargins.bottom;
                const DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(this->GetSafeHwnd(), GWL_STYLE));
                if ((dwStyle & WS_HSCROLL) != 0)
                    pRect->bottom -= GetScrollBarSize(true);
                if ((dwStyle & WS_VSCROLL) != 0)
                {
                    if (IsLeftScrollBar())
                        pRect->left += GetScrollBarSize(false);
                    else
                        pRect->right -= GetScrollBarSize(false);
                }
                // A window smaller than its borders gets an empty client area.
                if (pRect->right < pRect->left)
                    pRect->right = pRect->left;
                if (pRect->bottom < pRect->top)
                    pRect->bottom = pRect->top;
                return 0;
            }
            break;
        case WM_NCPAINT:
            m_nNcsbState |= NCSB_STATE_PAINTED;
            if (HasOwnNcMargins())
            {
                // A window without a frame (its whole rectangle is client)
                // has nothing to paint and no bar to place.
                if (!HasNcFrame())
                    return 0;
                ncsb_detail::PaintNcFrame(this, m_clrNcFrame);
                RecalcScrollContainers(true);
                return 0;
            }
            RecalcScrollContainers(true);
            return Base::WindowProc(message, wParam, lParam);
        case WM_SIZE:
        case WM_ENABLE:
        case WM_SHOWWINDOW:
        case WM_WINDOWPOSCHANGED:
            RecalcScrollContainers(true);
            return Base::WindowProc(message, wParam, lParam);
        case WM_MOUSEMOVE:
            if ((m_nNcsbOptions & NCSB_OPT_DROP_REPEATED_MOVES) != 0)
            {
                const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                if (pt.x == m_ptLastMouseMove.x && pt.y == m_ptLastMouseMove.y)
                    return 0;
                m_ptLastMouseMove = pt;
            }
            break;
        default:
            break;
        }
        if (IsInputMessage(message) && RecalcScrollContainers(true))
            this->Invalidate(TRUE);
        const HWND hWnd = this->GetSafeHwnd();
        const LRESULT lResult = Base::WindowProc(message, wParam, lParam);
        if (!::IsWindow(hWnd) || IsDetached())
            return lResult;
        switch (message)
        {
        case WM_HSCROLL:
        case WM_VSCROLL:
        {
            const bool bHorz = message == WM_HSCROLL;
            SyncScrollBars();
            if ((m_nNcsbOptions & (bHorz ? NCSB_OPT_SYNC_WND_AFTER_HSCROLL : NCSB_OPT_SYNC_WND_AFTER_VSCROLL)) != 0)
                SyncWindowFromBar(bHorz);
            else if ((m_nNcsbWndClassOptions &
                      (bHorz ? NCSB_WCO_TRACK_POS_AFTER_HSCROLL : NCSB_WCO_TRACK_POS_AFTER_VSCROLL)) != 0)
                SetWindowPosFromBar(bHorz, true);
            break;
        }
        case WM_MOUSEWHEEL:
            if ((m_nNcsbOptions & NCSB_OPT_LIST_BOX_CLASS) != 0)
            {
                this->Invalidate();
                this->UpdateWindow();
            }
            break;
        default:
            break;
        }
        return lResult;
    }

    void PostNcDestroy() override
    {
        m_nNcsbState |= NCSB_STATE_DETACHED | NCSB_STATE_PAINTED;
        for (int i = 0; i < NCSB_KIND_COUNT; ++i)
            ForgetContainer(i);
        m_ptLastMouseMove.x = m_ptLastMouseMove.y = -32767;
        // The base may delete the object here.
        Base::PostNcDestroy();
    }

    // The window's rectangle differs from its client area.
    bool HasNcFrame() const
    {
        const HWND hWnd = this->GetSafeHwnd();
        if (hWnd == nullptr || !::IsWindow(hWnd))
            return false;
        RECT rcWnd, rcClient;
        ::GetWindowRect(hWnd, &rcWnd);
        ::GetClientRect(hWnd, &rcClient);
        ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
        return ::EqualRect(&rcWnd, &rcClient) == FALSE;
    }
    bool HasOwnNcMargins() const
    {
        return m_rcNcMargins.left >= 0 && m_rcNcMargins.top >= 0 && m_rcNcMargins.right >= 0 &&
               m_rcNcMargins.bottom >= 0;
    }
    void RememberContainer(int nKind, CWnd* pContainer)
    {
        if (nKind < 0 || nKind >= NCSB_KIND_COUNT)
            return;
        m_arrContainers[nKind] = pContainer;
        m_arrHwndContainers[nKind] = pContainer != nullptr ? pContainer->GetSafeHwnd() : nullptr;
    }
    void ForgetContainer(int nKind) { RememberContainer(nKind, nullptr); }
    // Destroys the horizontal, the vertical and the corner container, in
    // that order, and closes the outer one; every container is forgotten.
    void DestroyContainerWindows()
    {
        for (const int nKind : {NCSB_KIND_HORZ, NCSB_KIND_VERT, NCSB_KIND_CORNER})
        {
            CWnd* pContainer = GetScrollContainer(nKind);
            ForgetContainer(nKind);
            if (pContainer != nullptr)
                pContainer->DestroyWindow();
        }
        CWnd* pOuter = GetScrollContainer(NCSB_KIND_OUTER);
        ForgetContainer(NCSB_KIND_OUTER);
        if (pOuter != nullptr)
            pOuter->PostMessage(WM_CLOSE);
    }
    // Zeroes the record; reads the scroll information of a bar of hWnd (its
    // range and position only when the full read fails or is not used).
    void ReadScrollInfo(HWND hWnd, int nBar, SCROLLINFO* pSI) const
    {
        *pSI = SCROLLINFO();
        pSI->cbSize = sizeof(SCROLLINFO);
        if (IsDetached() || hWnd == nullptr || !::IsWindow(hWnd))
            return;
        if ((m_nNcsbOptions & NCSB_OPT_USE_SCROLL_INFO) != 0)
        {
            pSI->fMask = SIF_ALL;
            if (::GetScrollInfo(hWnd, nBar, pSI))
                return;
            *pSI = SCROLLINFO();
            pSI->cbSize = sizeof(SCROLLINFO);
        }
        ::GetScrollRange(hWnd, nBar, &pSI->nMin, &pSI->nMax);
        pSI->nPos = pSI->nTrackPos = ::GetScrollPos(hWnd, nBar);
    }
    void WriteScrollInfo(HWND hWnd, int nBar, SCROLLINFO* pSI, BOOL bRedraw) const
    {
        pSI->cbSize = sizeof(SCROLLINFO);
        if ((m_nNcsbOptions & NCSB_OPT_USE_SCROLL_INFO) != 0)
        {
            ::SetScrollInfo(hWnd, nBar, pSI, bRedraw);
            return;
        }
        if ((pSI->fMask & SIF_RANGE) != 0)
            ::SetScrollRange(hWnd, nBar, pSI->nMin, pSI->nMax, bRedraw);
        if ((pSI->fMask & SIF_POS) != 0)
            ::SetScrollPos(hWnd, nBar, pSI->nPos, bRedraw);
    }
    // Moves, shows or hides one container when its rectangle (in its
    // parent's coordinates) or visibility differs; true when it did.
    bool PlaceContainer(int nKind, const RECT& rcWanted, bool bShow, bool bChild)
    {
        CWnd* pContainer = GetScrollContainer(nKind);
        if (pContainer == nullptr)
            return false;
        const HWND hWndContainer = pContainer->GetSafeHwnd();
        RECT rcNow;
        ::GetWindowRect(hWndContainer, &rcNow);
        const HWND hWndParent =
            (::GetWindowLong(hWndContainer, GWL_STYLE) & WS_CHILD) != 0 ? ::GetParent(hWndContainer) : nullptr;
        ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<POINT*>(&rcNow), 2);
        const bool bShownNow = (::GetWindowLong(hWndContainer, GWL_STYLE) & WS_VISIBLE) != 0;
        if (bShownNow == bShow && ::EqualRect(&rcNow, &rcWanted))
            return false;
        const UINT nFlags = (bChild ? 0x300U : 0x310U) | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
        ::SetWindowPos(hWndContainer, bChild ? HWND_TOP : HWND_TOPMOST, rcWanted.left, rcWanted.top,
                       rcWanted.right - rcWanted.left, rcWanted.bottom - rcWanted.top, nFlags);
        return true;
    }

    // Indexed by kind.
    HWND m_arrHwndContainers[NCSB_KIND_COUNT];
    CWnd* m_arrContainers[NCSB_KIND_COUNT];
    BYTE m_nNcsbState;
    POINT m_ptLastMouseMove;
    BYTE m_nNcsbOptions;
    BYTE m_nNcsbWndClassOptions;
};

template <class Base>
class CExtNCSB : public CExtNCSB_Impl<Base>
{
public:
    explicit CExtNCSB(bool bDelayedCreation = false, bool bOuterContainer = false)
        : CExtNCSB_Impl<Base>(bDelayedCreation, bOuterContainer)
    {}
};
