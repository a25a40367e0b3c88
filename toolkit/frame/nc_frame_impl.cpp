// CExtNcFrameImpl: construction, attaching to the host, the registered
// messages, the pre- and post-processing of the host's messages, the hit
// test and the caption buttons.
#include "toolkit/frame/nc_frame_impl.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/frame/memory_dc.h"

#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/frame/frame_messages.h"

#include <algorithm>

UINT CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl = ::RegisterWindowMessageA(ext_msg_name::kNcFrameImplFindExtNcFrameImpl);

int CExtNcFrameImpl::g_nOwnLoopThreadPriority = THREAD_PRIORITY_ABOVE_NORMAL;
int CExtNcFrameImpl::g_nOwnLoopsRunning = 0;

namespace {

// The caption buttons in the order the pointer finds them.
const UINT g_arrButtonOrder[4] = {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE, SC_CONTEXTHELP};

CPoint PointOf(LPARAM lParam)
{
    return CPoint(lParam);
}

} // namespace

// ---------------------------------------------------------------------------
// CExtPmBridgeNC

CExtPmBridgeNC::CExtPmBridgeNC(CExtNcFrameImpl* pNcFrameImpl) : m_pNcFrameImpl(pNcFrameImpl)
{
    JoinPaintManagerList();
}

CExtPmBridgeNC::~CExtPmBridgeNC()
{
    LeavePaintManagerList();
}

HWND CExtPmBridgeNC::GetBridgedHwnd()
{
    return m_pNcFrameImpl != nullptr ? m_pNcFrameImpl->HostHwnd() : nullptr;
}

void CExtPmBridgeNC::ReapplyToHost()
{
    if (m_pNcFrameImpl == nullptr || GetBridgedHwnd() == nullptr || !::IsWindow(GetBridgedHwnd()))
        return;
    CExtNcFrameImpl& impl = *m_pNcFrameImpl;
    impl.m_nReapplyState |= CExtNcFrameImpl::REAPPLY_RUNNING;
    impl.RefreshDwmState();
    impl.ApplyWindowRegion(nullptr);
    impl.RecalcFrame();
    impl.m_nReapplyState &= static_cast<BYTE>(~CExtNcFrameImpl::REAPPLY_RUNNING);
    if (::IsWindow(GetBridgedHwnd()))
        ::RedrawWindow(GetBridgedHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CExtPmBridgeNC::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    HandlePaintManagerChange(pPM, g_PaintManager.m_bDeferNcSkinReapply);
}

void CExtPmBridgeNC::HandlePaintManagerChange(CExtPaintManager* pPM, bool bDeferReapply)
{
    CExtPmBridge::OnPaintManagerChanged(pPM);
    // A caption bridge (the ribbon) makes the frame again itself.
    if (m_pNcFrameImpl == nullptr || (m_pNcFrameImpl->m_nState & CExtNcFrameImpl::STATE_BRIDGE_CONNECTED) != 0)
        return;
    const HWND hWnd = GetBridgedHwnd();
    // Deferred, the skin is made again when the holder's message comes back
    // to the host; it then runs at once, whatever the option says, or the
    // message would only be posted again.
    if (bDeferReapply && hWnd != nullptr && ::IsWindow(hWnd))
        ::PostMessage(hWnd, g_PaintManager.m_nMsgPaintManagerChanged, 0, 0);
    else
        ReapplySkin();
    if (hWnd != nullptr && ::IsWindow(hWnd) && pPM == GetPaintManager())
    {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void CExtPmBridgeNC::OnSysColorChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc)
{
    CExtPmBridge::OnSysColorChange(pPM, pWndNotifySrc);
    ReapplyToHost();
}

void CExtPmBridgeNC::OnSettingChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection)
{
    CExtPmBridge::OnSettingChange(pPM, pWndNotifySrc, uFlags, lpszSection);
    ReapplyToHost();
}

void CExtPmBridgeNC::OnDisplayChange(CExtPaintManager* pPM, CWnd* pWndNotifySrc, INT nDepthBPP, int cxScreen,
                                     int cyScreen)
{
    CExtPmBridge::OnDisplayChange(pPM, pWndNotifySrc, nDepthBPP, cxScreen, cyScreen);
    const HWND hWnd = GetBridgedHwnd();
    if (hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) == 0)
    {
        // Not while a screen saver runs: the desktop is not the user's.
        BOOL bScreenSaver = FALSE;
        if (::SystemParametersInfo(SPI_GETSCREENSAVERRUNNING, 0, &bScreenSaver, 0) && bScreenSaver)
            return;
    }
    ReapplySkin();
}

void CExtPmBridgeNC::OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam)
{
    CExtPmBridge::OnThemeChanged(pPM, pWndNotifySrc, wParam, lParam);
    ReapplySkin();
}

namespace {

// Dispatches the frame's pending position, size and non-client messages of
// the thread, while any is left.
void DispatchPendingFrameMessages()
{
    static const UINT s_arrMessages[] = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCCALCSIZE, WM_SIZE};
    for (bool bFound = true; bFound;)
    {
        bFound = false;
        for (UINT nMsg : s_arrMessages)
        {
            MSG msg;
            while (::PeekMessage(&msg, nullptr, nMsg, nMsg, PM_REMOVE))
            {
                bFound = true;
                ::DispatchMessage(&msg);
            }
        }
    }
}

// Moves a window one pixel wider and back, so that the system lays out its
// frame again.
void NudgeWindowWidth(HWND hWnd, UINT nFlags)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    const HWND hWndParent = ::GetParent(hWnd);
    if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) != 0 && hWndParent != nullptr)
        ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<POINT*>(&rc), 2);
    const UINT nCommon = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | nFlags;
    ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.Width() + 1, rc.Height(), nCommon);
    ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), nCommon);
}

} // namespace

void CExtPmBridgeNC::ReapplySkin()
{
    if (m_pNcFrameImpl == nullptr)
        return;
    CExtNcFrameImpl& impl = *m_pNcFrameImpl;
    if ((impl.m_nReapplyState & CExtNcFrameImpl::REAPPLY_RUNNING) != 0 ||
        (impl.m_nSkinFlags & CExtNcFrameImpl::SKIN_ENABLED) == 0)
        return;
    impl.m_nLifeState |= CExtNcFrameImpl::LIFE_CREATED;
    const HWND hWnd = impl.HostHwnd();
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;

    impl.m_nReapplyState |= CExtNcFrameImpl::REAPPLY_RUNNING | CExtNcFrameImpl::REAPPLY_KEEP_SIZES;
    WINDOWPLACEMENT wpSaved = {};
    wpSaved.length = sizeof(wpSaved);
    ::GetWindowPlacement(hWnd, &wpSaved);
    if (!::IsWindowVisible(hWnd))
        wpSaved.showCmd = 0;
    const LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
    const LONG_PTR nCaption = LONG_PTR(impl.m_dwSavedStyle & WS_CAPTION);
    if ((nStyle & nCaption) != nCaption)
        ::SetWindowLongPtr(hWnd, GWL_STYLE, nStyle | nCaption);
    impl.m_nState &= static_cast<BYTE>(~CExtNcFrameImpl::STATE_CAPTION_ACTIVE);
    const HWND hWndFocus = ::GetFocus();
    if (::IsWindowEnabled(hWnd) && hWndFocus != nullptr && (hWndFocus == hWnd || ::IsChild(hWnd, hWndFocus)))
        impl.m_nState |= CExtNcFrameImpl::STATE_CAPTION_ACTIVE;

    // A cover over the host hides the frame being made again.
    CWnd* pHost = CWnd::FromHandlePermanent(hWnd);
    const bool bMdiChild = pHost != nullptr && pHost->IsKindOf(RUNTIME_CLASS(CMDIChildWnd));
    const bool bTopLevelVisible =
        (impl.m_dwSavedStyle & WS_CHILD) == 0 && (impl.m_dwSavedStyle & WS_VISIBLE) != 0 && ::IsWindowVisible(hWnd);
    HWND hWndCover = nullptr;
    if ((bTopLevelVisible && (impl.m_nState & CExtNcFrameImpl::STATE_BRIDGE_CONNECTED) == 0) || bMdiChild)
    {
        CRect rcCover;
        ::GetWindowRect(hWnd, &rcCover);
        if (wpSaved.showCmd == SW_SHOWNORMAL && g_PaintManager.m_bOsXPPlus)
            ++rcCover.right;
        hWndCover = ::CreateWindowExA(0, "Static", "", WS_POPUP, rcCover.left, rcCover.top, rcCover.Width(),
                                      rcCover.Height(), hWnd, nullptr, ::GetModuleHandle(nullptr), nullptr);
        if (hWndCover != nullptr)
        {
            ::EnableWindow(hWndCover, FALSE);
            ::ShowWindow(hWndCover, SW_SHOWNOACTIVATE);
        }
    }

    impl.LockLayout(true);
    // The region the skin had (it is made again below, outside composition).
    if ((impl.m_nState & CExtNcFrameImpl::STATE_SKIN_AT_ATTACH) != 0)
    {
        impl.m_nReapplyState |= CExtNcFrameImpl::REAPPLY_SETTING_REGION;
        ::SetWindowRgn(hWnd, nullptr, TRUE);
        impl.m_nReapplyState &= static_cast<BYTE>(~CExtNcFrameImpl::REAPPLY_SETTING_REGION);
    }
    if (::IsWindow(hWnd))
    {
        impl.LockLayout(false);
        const bool bDwm = impl.IsDwmCaptionMode();
        if (bDwm)
            impl.EnableDwmNcRendering();
        else
            impl.ApplyWindowRegion(nullptr);
        if (bMdiChild && g_PaintManager.m_UxTheme.IsAppThemed())
        {
            CRect rc;
            ::GetWindowRect(hWnd, &rc);
            ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
            const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
            ::SetWindowPos(hWnd, nullptr, rc.left + 1, rc.top, rc.Width() - 1, rc.Height(), nFlags);
            ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
        }
        impl.RecalcFrame();
        pHost = CWnd::FromHandlePermanent(hWnd);
        if (pHost != nullptr && pHost->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            static_cast<CFrameWnd*>(pHost)->RecalcLayout();
        const bool bSkinActive = impl.IsSkinActive();
        if (bSkinActive && !bDwm)
        {
            impl.ApplyWindowRegion(nullptr);
            ::RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
        }
        else
        {
            impl.RecalcFrame();
            if (bTopLevelVisible && wpSaved.showCmd == SW_SHOWNORMAL && g_PaintManager.m_bOsXPPlus)
                NudgeWindowWidth(hWnd, SWP_NOREDRAW);
        }
        if (bDwm)
            impl.RecalcFrame();
        else if (bSkinActive && wpSaved.showCmd != 0)
            ::SetWindowPlacement(hWnd, &wpSaved);
    }

    DispatchPendingFrameMessages();
    if (hWndCover != nullptr)
        ::DestroyWindow(hWndCover);
    PumpPaintMessages();

    if (::IsWindow(hWnd) && !impl.IsDwmCaptionMode())
    {
        // A maximized host fills its work area again with the new frame.
        if (wpSaved.showCmd == SW_SHOWMAXIMIZED)
        {
            ::SendMessage(hWnd, WM_SETREDRAW, FALSE, 0);
            MonitorAreas areas;
            GetMonitorAreasFromHwnd(areas, hWnd);
            MINMAXINFO mmi = {};
            mmi.ptMaxSize = CPoint(areas.m_rcWorkArea.Width(), areas.m_rcWorkArea.Height());
            mmi.ptMaxTrackSize = mmi.ptMaxSize;
            mmi.ptMaxPosition = areas.m_rcWorkArea.TopLeft();
            mmi.ptMinTrackSize = CPoint(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK));
            ::SendMessage(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
            CRect rcBorders(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME),
                            ::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
            if (impl.IsSkinActive())
            {
                RECT rcThemeBorders = {}, rcDistances = {};
                impl.GetPaintManager()->NcFrameGetBorders(rcThemeBorders, rcDistances, impl.HostWnd());
                rcBorders = rcThemeBorders;
            }
            CRect rcWnd;
            ::GetWindowRect(hWnd, &rcWnd);
            const int cx = std::max<int>(areas.m_rcWorkArea.Width(), mmi.ptMaxTrackSize.x);
            const int cy = std::max<int>(areas.m_rcWorkArea.Height(), mmi.ptMaxTrackSize.y);
            WINDOWPLACEMENT wp = wpSaved;
            wp.rcNormalPosition = CRect(rcWnd.left - rcBorders.left, rcWnd.top - rcBorders.top,
                                        rcWnd.left + cx + rcBorders.right, rcWnd.top + cy + rcBorders.bottom);
            wp.showCmd = SW_SHOWMAXIMIZED;
            ::SetWindowPlacement(hWnd, &wp);
            ::SendMessage(hWnd, WM_SETREDRAW, TRUE, 0);
            wp = wpSaved;
            wp.showCmd = SW_SHOWMAXIMIZED;
            ::SetWindowPlacement(hWnd, &wp);
        }
        impl.m_nReapplyState &= static_cast<BYTE>(~CExtNcFrameImpl::REAPPLY_KEEP_SIZES);
        impl.ApplyWindowRegion(nullptr);
    }

    impl.m_nReapplyState &=
        static_cast<BYTE>(~(CExtNcFrameImpl::REAPPLY_RUNNING | CExtNcFrameImpl::REAPPLY_KEEP_SIZES));
    if (impl.IsSkinActive())
        impl.m_nState |= CExtNcFrameImpl::STATE_SKIN_AT_ATTACH;
    else
        impl.m_nState &= static_cast<BYTE>(~CExtNcFrameImpl::STATE_SKIN_AT_ATTACH);
}

// ---------------------------------------------------------------------------
// Construction and the host

CExtNcFrameImpl::CExtNcFrameImpl()
    : m_mmiStored(), m_bMinMaxStored(false), m_nAppBarState(0), m_nAppBarEdge(kAppBarEdgeUnknown), m_nAppBarKnown(0),
      m_nHitTestGuard(0), m_BridgeNC(this), m_nState(0), m_nPaintedCaptionLook(0), m_nReapplyState(0),
      m_dwSavedStyle(0), m_dwSavedExStyle(0), m_nLockLayout(0), m_nShowCmdBeforeMinimize(0), m_nLastCursorHitTest(0),
      m_ptLastCursor(-32767, -32767), m_nLifeState(0), m_nHotElement(-1), m_rcHotElement{-1, -1, -1, -1},
      m_pBridge(nullptr), m_nSkinFlags(SKIN_ENABLED | SKIN_DWM_CAPTION | SKIN_OWN_SIZING | SKIN_OWN_MOVING),
      m_rcCaptionIcon(), m_rcCaptionText(), m_rcButtonHelp(), m_rcButtonClose(), m_rcButtonMaximizeRestore(),
      m_rcButtonMinimize(), m_nButtonHover(0), m_nButtonPressed(0), m_hWndTip(nullptr), m_arrElementCache(),
      m_hCaptionIconHandle(nullptr)
{
    if (g_PaintManager.m_bOsWin7Plus)
        m_nSkinFlags &= static_cast<BYTE>(~SKIN_OWN_MOVING);
}

CExtNcFrameImpl::~CExtNcFrameImpl()
{
    // The host is gone (HostHwnd must not be asked here).
    if (m_hWndTip != nullptr && ::IsWindow(m_hWndTip))
        ::DestroyWindow(m_hWndTip);
    m_hWndTip = nullptr;
    m_BridgeNC.NcFrameImpl_Set(nullptr);
    ResetCaptionIconHandle();
}

CWnd* CExtNcFrameImpl::HostWnd() const
{
    const HWND hWnd = HostHwnd();
    if (hWnd == nullptr)
        return nullptr;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    return pWnd != nullptr ? pWnd : CWnd::FromHandle(hWnd);
}

bool CExtNcFrameImpl::HostExists() const
{
    const HWND hWnd = HostHwnd();
    return hWnd != nullptr && ::IsWindow(hWnd);
}

bool CExtNcFrameImpl::HostIsKindOf(const CRuntimeClass* pClass) const
{
    if (!HostExists())
        return false;
    CWnd* pWnd = CWnd::FromHandlePermanent(HostHwnd());
    return pWnd != nullptr && pWnd->IsKindOf(pClass);
}

LRESULT CExtNcFrameImpl::HostDefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = HostWnd();
    return pWnd != nullptr ? pWnd->DefWindowProc(nMsg, wParam, lParam) : 0;
}

void CExtNcFrameImpl::SendNcPaint()
{
    if (HostExists())
        ::SendMessage(HostHwnd(), WM_NCPAINT, 0, 0);
}

BYTE CExtNcFrameImpl::CaptionLookNow() const
{
    BYTE nLook = CAPTION_LOOK_KNOWN;
    if (IsCaptionActive())
        nLook |= CAPTION_LOOK_ACTIVE;
    if (HostExists() && ::IsWindowEnabled(HostHwnd()))
        nLook |= CAPTION_LOOK_ENABLED;
    return nLook;
}

void CExtNcFrameImpl::SendNcPaintForActivation()
{
    // An MDI child takes its state from the MDI client when it paints.
    if (m_nPaintedCaptionLook == CaptionLookNow() && !HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        return;
    SendNcPaint();
}

HWND CExtNcFrameImpl::BridgeHwnd() const
{
    if (m_pBridge == nullptr)
        return nullptr;
    const HWND hWnd = m_pBridge->NcFrameImplBridge_GetSafeHwnd();
    return (hWnd != nullptr && ::IsWindow(hWnd)) ? hWnd : nullptr;
}

void CExtNcFrameImpl::InvalidateBridge(bool bUpdate)
{
    const HWND hWnd = BridgeHwnd();
    if (hWnd == nullptr)
        return;
    ::InvalidateRect(hWnd, nullptr, TRUE);
    if (bUpdate)
        ::UpdateWindow(hWnd);
}

bool CExtNcFrameImpl::IsLayoutLocked() const
{
    return m_nLockLayout != 0 && (m_nState & STATE_SIZE_MOVE) == 0;
}

void CExtNcFrameImpl::LockLayout(bool bLock)
{
    m_nLockLayout += bLock ? 1 : -1;
}

CExtPaintManager* CExtNcFrameImpl::GetPaintManager() const
{
    return const_cast<CExtPmBridgeNC&>(m_BridgeNC).GetPaintManager();
}

bool CExtNcFrameImpl::HostHasPlatformMenuBar() const
{
    const HWND hWnd = HostHwnd();
    return (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) == 0 && ::GetMenu(hWnd) != nullptr;
}

void CExtNcFrameImpl::DropSkinRegion()
{
    if ((m_nState & STATE_REGION_APPLIED) == 0 || !HostExists())
        return;
    m_nState &= static_cast<BYTE>(~STATE_REGION_APPLIED);
    m_nReapplyState |= REAPPLY_SETTING_REGION;
    ::SetWindowRgn(HostHwnd(), nullptr, TRUE);
    m_nReapplyState &= static_cast<BYTE>(~REAPPLY_SETTING_REGION);
}

bool CExtNcFrameImpl::IsSkinActive() const
{
    if ((m_nSkinFlags & SKIN_ENABLED) == 0 || !HostExists())
        return false;
    // The platform draws a menu bar only inside its own frame: a window
    // with one keeps the system frame (the toolkit's menu bar and ribbon
    // are bars of the client area).
    if (HostHasPlatformMenuBar())
        return false;
    CExtPaintManager* pPM = GetPaintManager();
    return pPM != nullptr && pPM->NcFrameIsSupported(HostWnd());
}

bool CExtNcFrameImpl::IsDwmCaptionMode() const
{
    return IsSkinActive() && (m_nSkinFlags & SKIN_DWM_CAPTION) != 0 && g_PaintManager.m_DWM.IsCompositionEnabled();
}

bool CExtNcFrameImpl::IsDwmCaptionDrawnByBridge() const
{
    if (!IsDwmCaptionMode())
        return false;
    const HWND hWndBridge = BridgeHwnd();
    return hWndBridge != nullptr && ::IsWindowVisible(hWndBridge) &&
           m_pBridge->NcFrameImplBridge_OnQueryDrawDwmCaption();
}

void CExtNcFrameImpl::GetDwmMargins(MARGINS& margins) const
{
    margins = {0, 0, 0, 0};
}

bool CExtNcFrameImpl::IsCaptionActive() const
{
    return HostExists() && (m_nState & STATE_CAPTION_ACTIVE) != 0;
}

bool CExtNcFrameImpl::NeedsCustomNcPaint() const
{
    if (!IsSkinActive() || g_PaintManager.m_DWM.IsCompositionEnabled())
        return false;
    return (m_nState & STATE_FORCE_NC_PAINT) != 0 || HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd));
}

bool CExtNcFrameImpl::RecalcFrame()
{
    if (IsLayoutLocked() || !HostExists())
        return false;
    ::SetWindowPos(HostHwnd(), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    return true;
}

bool CExtNcFrameImpl::RefreshDwmState()
{
    const bool bDwm = IsDwmCaptionMode();
    if (!bDwm)
        m_nLifeState &= static_cast<BYTE>(~LIFE_DWM_EXTENDED);
    return bDwm;
}

void CExtNcFrameImpl::EmptyElementCache()
{
    for (ElementCacheEntry& entry : m_arrElementCache)
        entry.bValid = false;
}

void CExtNcFrameImpl::AttachToHost()
{
    m_nLifeState &= static_cast<BYTE>(~LIFE_DESTROYING);
    m_mmiStored = MINMAXINFO();
    m_bMinMaxStored = false;
    m_nAppBarKnown = 0;
    if (!HostExists())
        return;
    m_dwSavedStyle = static_cast<DWORD>(::GetWindowLongPtr(HostHwnd(), GWL_STYLE));
    m_dwSavedExStyle = static_cast<DWORD>(::GetWindowLongPtr(HostHwnd(), GWL_EXSTYLE));
    if ((m_dwSavedStyle & WS_CHILD) != 0)
        m_nSkinFlags &= static_cast<BYTE>(~SKIN_DWM_CAPTION);
    if ((m_nSkinFlags & SKIN_DWM_CAPTION) != 0 && g_PaintManager.m_DWM.IsCompositionEnabled())
        m_nSkinFlags &= static_cast<BYTE>(~(SKIN_OWN_SIZING | SKIN_OWN_MOVING));
    const bool bActive = IsSkinActive();
    if (bActive)
        m_nState |= STATE_SKIN_AT_ATTACH;
    else
        m_nState &= static_cast<BYTE>(~STATE_SKIN_AT_ATTACH);
    if ((m_dwSavedStyle & WS_CAPTION) != 0 && bActive)
        RefreshDwmState();
    EmptyElementCache();
    RecalcFrame();
    FixMdiClientStyles();
    m_nSkinFlags &= static_cast<BYTE>(~(SKIN_IN_SIZING | SKIN_IN_MOVING));
}

void CExtNcFrameImpl::DetachFromHost()
{
    m_mmiStored = MINMAXINFO();
    m_bMinMaxStored = false;
    m_nAppBarKnown = 0;
    m_pBridge = nullptr;
    RefreshDwmState();
    m_nLastCursorHitTest = 0;
    m_ptLastCursor = CPoint(-32767, -32767);
    m_iconCaption.Empty();
    ResetCaptionIconHandle();
    HideCaptionTip(true);
    m_nLifeState &= static_cast<BYTE>(~LIFE_FIRST_NCACTIVATE);
    m_nSkinFlags &= static_cast<BYTE>(~(SKIN_IN_SIZING | SKIN_IN_MOVING));
}

bool CExtNcFrameImpl::GetHostPlacement(WINDOWPLACEMENT* pPlacement) const
{
    if (pPlacement == nullptr)
        return false;
    *pPlacement = WINDOWPLACEMENT();
    pPlacement->length = sizeof(WINDOWPLACEMENT);
    return HostExists() && ::GetWindowPlacement(HostHwnd(), pPlacement) != FALSE;
}

bool CExtNcFrameImpl::SetHostPlacement(const WINDOWPLACEMENT* pPlacement) const
{
    return pPlacement != nullptr && HostExists() && ::SetWindowPlacement(HostHwnd(), pPlacement) != FALSE;
}

CExtNcFrameImpl* CExtNcFrameImpl::FindNcFrameImpl(HWND hWndStartSearch, IExtNcFrameImplBridge* pBridge)
{
    for (HWND hWnd = hWndStartSearch; hWnd != nullptr && ::IsWindow(hWnd); hWnd = ::GetParent(hWnd))
    {
        if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) != 0)
            continue;
        CExtNcFrameImpl* pFound = nullptr;
        ::SendMessage(hWnd, g_nMsgFindExtNcFrameImpl, reinterpret_cast<WPARAM>(&pFound),
                      reinterpret_cast<LPARAM>(pBridge));
        if (pFound != nullptr)
            return pFound;
    }
    return nullptr;
}

bool CExtNcFrameImpl::PreFilterRegisteredMsg(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (ExtIsRegisteredMessage(nMsg, g_PaintManager.m_nMsgPaintManagerChanged))
    {
        m_BridgeNC.HandlePaintManagerChange(GetPaintManager(), false);
        lResult = 0;
        return true;
    }
    if (ExtIsRegisteredMessage(nMsg, g_nMsgFindExtNcFrameImpl) && wParam != 0)
    {
        *reinterpret_cast<CExtNcFrameImpl**>(wParam) = this;
        m_pBridge = reinterpret_cast<IExtNcFrameImplBridge*>(lParam);
        lResult = 0;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Element rectangles, caption buttons and the cursor

void CExtNcFrameImpl::GetNcElementRect(RECT& rc, UINT nHitTest, bool bScreenCoordinates, const MINMAXINFO* pMinMaxInfo,
                                       const RECT* pRectWnd)
{
    ::SetRectEmpty(&rc);
    if (!HostExists())
        return;
    if (m_pBridge != nullptr &&
        m_pBridge->NcFrameImplBridge_GetNcHtRect(rc, nHitTest, bScreenCoordinates, false, false, pMinMaxInfo, pRectWnd))
        return;
    const bool bCacheable = !bScreenCoordinates && nHitTest < _countof(m_arrElementCache);
    if (bCacheable && m_arrElementCache[nHitTest].bValid)
    {
        rc = m_arrElementCache[nHitTest].rc;
        return;
    }
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return;
    // The theme tells sizable directions from the limits when the window has
    // a sizing border, and gives no sizing area otherwise.
    pPM->NcFrameGetElementRect(rc, nHitTest, bScreenCoordinates, false, false, CaptionIconHandle(), HostWnd(),
                               pMinMaxInfo);
    if (bCacheable)
        m_arrElementCache[nHitTest] = {true, rc};
}

void CExtNcFrameImpl::CaptionButtonRect(RECT& rc, UINT nSC)
{
    ::SetRectEmpty(&rc);
    if (m_pBridge != nullptr && m_pBridge->NcFrameImplBridge_GetNcSysButtonRect(nSC, rc))
        return;
    if (::IsRectEmpty(&m_rcButtonClose))
        RecalcCaptionLayout();
    if (nSC == SC_RESTORE)
        rc = (HostExists() && ::IsIconic(HostHwnd())) ? m_rcButtonMinimize : m_rcButtonMaximizeRestore;
    else if (const RECT* pButton = CaptionButtonLayoutRect(nSC))
        rc = *pButton;
}

const RECT* CExtNcFrameImpl::CaptionButtonLayoutRect(UINT nSC) const
{
    switch (nSC)
    {
    case SC_CLOSE:
        return &m_rcButtonClose;
    case SC_MAXIMIZE:
        return &m_rcButtonMaximizeRestore;
    case SC_MINIMIZE:
        return &m_rcButtonMinimize;
    case SC_CONTEXTHELP:
        return &m_rcButtonHelp;
    default:
        return nullptr;
    }
}

UINT CExtNcFrameImpl::CaptionButtonFromPoint(CPoint ptWnd)
{
    for (UINT nSC : g_arrButtonOrder)
    {
        RECT rc;
        CaptionButtonRect(rc, nSC);
        if (::IsRectEmpty(&rc) || !::PtInRect(&rc, ptWnd))
            continue;
        if (CaptionButtonState(nSC) == BUTTON_ABSENT)
            continue;
        return nSC;
    }
    return 0;
}

bool CExtNcFrameImpl::IsCaptionButtonAvailable(UINT nSC) const
{
    if (!HostExists())
        return false;
    const HWND hWnd = HostHwnd();
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
    const auto allowsGrowth = [this]() {
        if (!m_bMinMaxStored)
            return true;
        return m_mmiStored.ptMinTrackSize.x < m_mmiStored.ptMaxTrackSize.x &&
               m_mmiStored.ptMinTrackSize.y < m_mmiStored.ptMaxTrackSize.y;
    };
    switch (nSC)
    {
    case SC_CLOSE:
    {
        HMENU hMenu = ::GetSystemMenu(hWnd, FALSE);
        if (hMenu == nullptr)
            return false;
        const UINT nState = ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND);
        return nState != UINT(-1) && (nState & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    case SC_MINIMIZE:
        return (dwStyle & WS_MINIMIZEBOX) != 0;
    case SC_MAXIMIZE:
        return (dwStyle & WS_MAXIMIZEBOX) != 0 && allowsGrowth();
    case SC_RESTORE:
    {
        WINDOWPLACEMENT wp;
        if (GetHostPlacement(&wp) && (wp.showCmd == SW_SHOWMAXIMIZED || wp.showCmd == SW_SHOWMINIMIZED ||
                                      wp.showCmd == SW_SHOWMINNOACTIVE || wp.showCmd == SW_RESTORE))
            return true;
        if (::IsZoomed(hWnd) || ::IsIconic(hWnd))
            return true;
        return allowsGrowth();
    }
    default:
        return true;
    }
}

int CExtNcFrameImpl::CaptionButtonState(UINT nSC) const
{
    const RECT* pButton = CaptionButtonLayoutRect(nSC);
    if (pButton == nullptr)
        return BUTTON_ABSENT;
    RECT rc = *pButton;
    if (m_pBridge != nullptr)
        m_pBridge->NcFrameImplBridge_GetNcSysButtonRect(nSC, rc);
    bool bAvailable = IsCaptionButtonAvailable(nSC);
    if (nSC == SC_MAXIMIZE)
        bAvailable = (::GetWindowLongPtr(HostHwnd(), GWL_STYLE) & WS_MAXIMIZEBOX) != 0 &&
                     (IsCaptionButtonAvailable(SC_RESTORE) || IsCaptionButtonAvailable(SC_MAXIMIZE));
    if (::IsRectEmpty(&rc) || !bAvailable)
        return BUTTON_ABSENT;
    if (m_nButtonPressed == nSC)
        return BUTTON_PRESSED;
    if (m_nButtonHover == nSC && m_nButtonPressed == 0)
        return BUTTON_HOVER;
    return BUTTON_NORMAL;
}

void CExtNcFrameImpl::UpdateNcCursor(CPoint point, UINT nHitTest, bool bCheckWindowFromPoint)
{
    POINT ptCursor;
    if (IsSkinActive() && !IsDwmCaptionMode() && ::GetCursorPos(&ptCursor))
    {
        const bool bHostOk = HostExists() && (!bCheckWindowFromPoint || ::WindowFromPoint(point) == HostHwnd());
        if (bHostOk)
        {
            if (point != m_ptLastCursor || nHitTest != m_nLastCursorHitTest)
            {
                m_ptLastCursor = point;
                m_nLastCursorHitTest = nHitTest;
                ::SendMessage(HostHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(HostHwnd()), LPARAM(nHitTest));
            }
            return;
        }
    }
    m_nLastCursorHitTest = 0;
    m_ptLastCursor = CPoint(-32767, -32767);
}

// ---------------------------------------------------------------------------
// Hit testing

bool CExtNcFrameImpl::OnNcHitTest(LRESULT& lResult, CPoint ptScreen)
{
    if (!IsSkinActive())
        return false;
    const HWND hWnd = HostHwnd();
    if (IsDwmCaptionDrawnByBridge())
    {
        LRESULT lDwm = 0;
        if (g_PaintManager.m_DWM.DwmDefWindowProc(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y), &lDwm))
        {
            lResult = lDwm;
            return true;
        }
        CRect rcWnd;
        ::GetWindowRect(hWnd, &rcWnd);
        const int F = ::GetSystemMetrics(SM_CYFRAME);
        const int C = ::GetSystemMetrics(SM_CYCAPTION) + (::IsZoomed(hWnd) ? F : 0);
        const CPoint pt = CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top);
        if (pt.y >= 0 && pt.y < F)
        {
            lResult = HTTOP;
            return true;
        }
        const int X = ::GetSystemMetrics(SM_CXFRAME);
        if (pt.y >= 0 && pt.y < F + C && pt.x >= X && pt.x < rcWnd.Width() - X)
        {
            lResult = HTCAPTION;
            return true;
        }
    }
    if (IsDwmCaptionMode())
        return false;
    if ((m_nHitTestGuard & 1) != 0)
        return false;
    m_nHitTestGuard |= 1;
    struct GuardReset
    {
        BYTE& nGuard;
        ~GuardReset() { nGuard &= static_cast<BYTE>(~1); }
    } guardReset{m_nHitTestGuard};

    CRect rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    const CPoint pt = CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top);

    if (m_pBridge != nullptr)
    {
        HRGN hRgn = m_pBridge->NcFrameImplBridge_GetNcResizingHRGN();
        if (hRgn != nullptr)
        {
            const bool bIn = ::PtInRegion(hRgn, pt.x, pt.y) != FALSE;
            ::DeleteObject(hRgn);
            if (bIn)
            {
                m_nHotElement = HTTOPLEFT;
                lResult = HTTOPLEFT;
                ::SetCursor(::LoadCursor(nullptr, IDC_SIZENWSE));
                return true;
            }
        }
    }

    // The caption buttons answer HTCAPTION, so that the system never draws
    // buttons of its own over the skin's.
    struct ButtonCode
    {
        UINT nSC;
        UINT nHitTest;
    };
    static const ButtonCode arrButtons[4] = {
        {SC_CLOSE, HTCLOSE}, {SC_MINIMIZE, HTMINBUTTON}, {SC_MAXIMIZE, HTMAXBUTTON}, {SC_CONTEXTHELP, HTHELP}};
    for (const ButtonCode& button : arrButtons)
    {
        RECT rc;
        CaptionButtonRect(rc, button.nSC);
        if (::IsRectEmpty(&rc) || !::PtInRect(&rc, pt))
            continue;
        m_nHotElement = static_cast<INT>(button.nHitTest);
        lResult = HTCAPTION;
        UpdateNcCursor(ptScreen, button.nHitTest, false);
        const HWND hWndBridge = BridgeHwnd();
        if (hWndBridge != nullptr)
        {
            CRect rcInBridge(rc);
            rcInBridge.OffsetRect(rcWnd.TopLeft());
            ::MapWindowPoints(nullptr, hWndBridge, reinterpret_cast<POINT*>(&rcInBridge), 2);
            ::InvalidateRect(hWndBridge, &rcInBridge, TRUE);
            if (m_rcHotElement.left != -1)
                ::InvalidateRect(hWndBridge, &m_rcHotElement, TRUE);
            m_rcHotElement = rcInBridge;
        }
        return true;
    }

    // The borders, the system menu and the caption, from the geometry alone
    // (the window's style is left as it is).
    static const UINT arrElements[10] = {HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT, HTTOP,
                                         HTBOTTOM,  HTLEFT,     HTRIGHT,      HTSYSMENU,     HTCAPTION};
    const MINMAXINFO* pMinMax = m_bMinMaxStored ? &m_mmiStored : nullptr;
    for (UINT nElement : arrElements)
    {
        RECT rc;
        GetNcElementRect(rc, nElement, false, pMinMax, &rcWnd);
        if (::IsRectEmpty(&rc) || !::PtInRect(&rc, pt))
            continue;
        m_nHotElement = static_cast<INT>(nElement);
        lResult = nElement;
        UpdateNcCursor(ptScreen, nElement, false);
        return true;
    }
    // Inside the client area the host answers (a resizable dialog's size
    // gripper lies there).
    CRect rcClient;
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    if (rcClient.PtInRect(ptScreen))
        return false;
    lResult = HTCLIENT;
    return true;
}

// ---------------------------------------------------------------------------
// Caption buttons

bool CExtNcFrameImpl::OnNcMouseMove(LRESULT& lResult, UINT nMsg, LPARAM lParam)
{
    const HWND hWnd = HostHwnd();
    const HWND hWndBridge = BridgeHwnd();
    if (hWndBridge != nullptr && m_rcHotElement.left != -1)
        ::InvalidateRect(hWndBridge, &m_rcHotElement, TRUE);
    if (::IsRectEmpty(&m_rcButtonClose))
        RecalcCaptionLayout();
    CPoint ptScreen = PointOf(lParam);
    if (nMsg == WM_MOUSEMOVE)
        ::ClientToScreen(hWnd, &ptScreen);
    CRect rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    const UINT nButton = CaptionButtonFromPoint(CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top));
    if (nButton != m_nButtonHover)
    {
        m_nButtonHover = nButton;
        SendNcPaint();
        if (!::IsWindow(hWnd))
            return true;
        if (nButton != 0)
        {
            if (::GetCapture() != hWnd)
                ::SetCapture(hWnd);
            ShowCaptionTip(nButton);
        }
        else
        {
            HideCaptionTip(false);
            if (nMsg == WM_MOUSEMOVE && m_nButtonPressed == 0 && ::GetCapture() == hWnd)
                ::ReleaseCapture();
        }
    }
    lResult = 0;
    return true;
}

bool CExtNcFrameImpl::OnLButtonUp(LRESULT& lResult, LPARAM lParam)
{
    const HWND hWnd = HostHwnd();
    const HWND hWndBridge = BridgeHwnd();
    if (hWndBridge != nullptr && m_rcHotElement.left != -1)
        ::InvalidateRect(hWndBridge, &m_rcHotElement, TRUE);
    m_rcHotElement = {-1, -1, -1, -1};
    m_nHotElement = -1;
    if (m_nButtonPressed == 0)
        return false;
    UINT nSC = m_nButtonPressed;
    RECT rcButton;
    CaptionButtonRect(rcButton, nSC);
    const bool bZoomed = ::IsZoomed(hWnd) != FALSE;
    const bool bIconic = ::IsIconic(hWnd) != FALSE;
    const bool bMaximizeButton = nSC == SC_MAXIMIZE;
    if (nSC == SC_MAXIMIZE && bZoomed)
        nSC = SC_RESTORE;
    else if (nSC == SC_MINIMIZE && bIconic)
        nSC = SC_RESTORE;
    m_nButtonPressed = 0;
    m_nButtonHover = 0;
    HideCaptionTip(false);
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    SendNcPaint();
    if (!::IsWindow(hWnd))
    {
        lResult = 0;
        return true;
    }
    CPoint ptScreen = PointOf(lParam);
    ::ClientToScreen(hWnd, &ptScreen);
    CRect rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    if (!::PtInRect(&rcButton, CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top)))
        return false;
    bool bAvailable = IsCaptionButtonAvailable(nSC);
    if (!bAvailable && bMaximizeButton)
        bAvailable = IsCaptionButtonAvailable(nSC == SC_RESTORE ? SC_MAXIMIZE : SC_RESTORE);
    if (!bAvailable)
        return false;
    if (nSC == SC_MAXIMIZE)
    {
        if (bIconic && HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && g_PaintManager.m_bOsVistaPlus)
            ::SendMessage(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (::IsWindow(hWnd) && !::IsZoomed(hWnd))
            ::SendMessage(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return false;
    }
    ::SendMessage(hWnd, WM_SYSCOMMAND, nSC, 0);
    if (nSC == SC_CLOSE)
    {
        if (::IsWindow(hWnd))
            SendNcPaint();
        lResult = 0;
        return true;
    }
    return !::IsWindow(hWnd);
}

bool CExtNcFrameImpl::OnNcLButtonDown(LRESULT& lResult, WPARAM wParam, LPARAM lParam)
{
    const HWND hWnd = HostHwnd();
    const UINT nHitTest = static_cast<UINT>(wParam);
    const CPoint ptScreen = PointOf(lParam);
    if (IsDwmCaptionDrawnByBridge() && (nHitTest == HTCAPTION || nHitTest == HTSYSMENU || nHitTest == HTTOP))
    {
        const HWND hWndBridge = BridgeHwnd();
        CPoint pt = ptScreen;
        ::ScreenToClient(hWndBridge, &pt);
        lResult = ::SendMessage(hWndBridge, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        return true;
    }
    const bool bDwm = IsDwmCaptionMode();
    if ((m_nSkinFlags & (SKIN_OWN_SIZING | SKIN_OWN_MOVING)) == 0 && !bDwm)
    {
        m_nSkinFlags |= SKIN_OWN_SIZING | SKIN_OWN_MOVING;
        if (nHitTest == HTCAPTION && g_PaintManager.m_bOsWin7Plus)
            m_nSkinFlags &= static_cast<BYTE>(~SKIN_OWN_MOVING);
    }
    if ((m_nSkinFlags & (SKIN_OWN_SIZING | SKIN_OWN_MOVING)) != 0)
    {
        if (bDwm)
            m_nSkinFlags &= static_cast<BYTE>(~(SKIN_OWN_SIZING | SKIN_OWN_MOVING));
        if (::GetActiveWindow() != hWnd && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            ::SetActiveWindow(hWnd);
        if (!::IsWindow(hWnd))
            return true;
    }
    if (::IsRectEmpty(&m_rcButtonClose))
        RecalcCaptionLayout();
    CRect rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    const UINT nButton = CaptionButtonFromPoint(CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top));
    if (nButton != 0)
    {
        // A press on a caption button is the button's: no move loop starts.
        m_nButtonPressed = nButton;
        InvalidateBridge();
        SendNcPaint();
        if (::IsWindow(hWnd) && ::GetCapture() != hWnd)
            ::SetCapture(hWnd);
        lResult = 0;
        return true;
    }
    if (nHitTest == HTSYSMENU)
        return false;
    if (nHitTest == HTCAPTION && (m_nSkinFlags & SKIN_OWN_MOVING) != 0 && RunOwnMoveLoop(ptScreen))
    {
        lResult = 0;
        return true;
    }
    if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT && (m_nSkinFlags & SKIN_OWN_SIZING) != 0 &&
        RunOwnSizeLoop(nHitTest, ptScreen))
    {
        lResult = 0;
        return true;
    }
    lResult = HostDefWindowProc(WM_NCLBUTTONDOWN, wParam, lParam);
    return true;
}

// ---------------------------------------------------------------------------
// Pre-processing

bool CExtNcFrameImpl::PreWindowProc(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_SETTINGCHANGE || nMsg == WM_DISPLAYCHANGE)
        m_nAppBarKnown = 0;
    if ((m_nSkinFlags & SKIN_ENABLED) == 0)
        return false;
    m_nState &= static_cast<BYTE>(~STATE_PREPROCESSING);
    const HWND hWnd = HostHwnd();
    switch (nMsg)
    {
    case WM_CREATE:
        EmptyElementCache();
        EnableDwmNcRendering();
        if (IsSkinActive())
            RecalcFrame();
        return false;
    case WM_DESTROY:
    case WM_NCDESTROY:
        m_nLifeState &= static_cast<BYTE>(~(LIFE_CREATED | LIFE_DWM_EXTENDED));
        m_nLifeState |= LIFE_DESTROYING;
        HideCaptionTip(true);
        EmptyElementCache();
        return false;
    case WM_WININICHANGE:
        EmptyElementCache();
        if (wParam == SPI_SETWORKAREA && IsSkinActive() && !IsDwmCaptionMode())
        {
            WINDOWPLACEMENT wp;
            if (GetHostPlacement(&wp) && wp.showCmd == SW_SHOWMAXIMIZED)
            {
                wp.showCmd = SW_SHOWNORMAL;
                SetHostPlacement(&wp);
                wp.showCmd = SW_SHOWMAXIMIZED;
                SetHostPlacement(&wp);
            }
        }
        return false;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        return IsSkinActive() && !IsDwmCaptionMode() && (m_nState & STATE_SIZE_MOVE) == 0 && IsLayoutLocked();
    case WM_ACTIVATE:
    {
        if (LOWORD(wParam) != WA_INACTIVE)
            m_nState |= STATE_CAPTION_ACTIVE;
        else
        {
            m_nState &= static_cast<BYTE>(~STATE_CAPTION_ACTIVE);
            const HWND hWndOther = reinterpret_cast<HWND>(lParam);
            if (::IsWindowEnabled(hWnd) && hWndOther != nullptr)
            {
                CWnd* pOther = CWnd::FromHandlePermanent(hWndOther);
                if (hWndOther == hWnd || (pOther != nullptr && pOther->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))))
                    m_nState |= STATE_CAPTION_ACTIVE;
            }
        }
        if (!::IsWindowEnabled(hWnd) || IsDwmCaptionMode())
        {
            if (IsDwmCaptionDrawnByBridge())
                ::RedrawWindow(BridgeHwnd(), nullptr, nullptr,
                               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        }
        else
        {
            RefreshDwmState();
            ApplyWindowRegion(nullptr);
        }
        SendNcPaintForActivation();
        // A disabled frame (a modal window's owner) has the bridge repaint
        // its caption part with the queue's next paints, together with what
        // the modal window's start changes in it besides.
        InvalidateBridge(::IsWindowEnabled(hWnd) != FALSE);
        return false;
    }
    case WM_ACTIVATEAPP:
        if (wParam == FALSE)
            m_nState &= static_cast<BYTE>(~STATE_CAPTION_ACTIVE);
        if (IsSkinActive() && !IsDwmCaptionMode())
            InvalidateBridge();
        if (!IsDwmCaptionMode() || IsDwmCaptionDrawnByBridge())
            SendNcPaintForActivation();
        return false;
    case WM_SETTEXT:
        if (!IsSkinActive())
            return false;
        if (IsDwmCaptionMode())
        {
            InvalidateBridge();
            return false;
        }
        {
            // The system would paint its own caption with the new text.
            const LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
            ::SetWindowLongPtr(hWnd, GWL_STYLE, nStyle & ~LONG_PTR(WS_CAPTION));
            lResult = HostDefWindowProc(nMsg, wParam, lParam);
            if (!::IsWindow(hWnd))
                return true;
            ::SetWindowLongPtr(hWnd, GWL_STYLE, nStyle);
            SendNcPaint();
            InvalidateBridge();
        }
        return true;
    case WM_GETMINMAXINFO:
        if ((m_nSkinFlags & (SKIN_IN_SIZING | SKIN_IN_MOVING)) != 0 || !IsSkinActive())
            return false;
        {
            lResult = HostDefWindowProc(nMsg, wParam, lParam);
            MINMAXINFO* pMMI = reinterpret_cast<MINMAXINFO*>(lParam);
            if (pMMI == nullptr || !::IsWindow(hWnd))
                return true;
            const bool bAdjusted = AdjustMinMaxInfo(pMMI);
            m_mmiStored = *pMMI;
            m_bMinMaxStored = true;
            return bAdjusted;
        }
    case WM_DISPLAYCHANGE:
        EmptyElementCache();
        return false;
    case WM_SETICON:
        if (wParam == ICON_SMALL && lParam != 0)
        {
            m_iconCaption.AssignFromHICON(reinterpret_cast<HICON>(lParam), true);
            m_iconCaption.AssignScaled(CSize(16, 16));
            ResetCaptionIconHandle();
            EmptyElementCache();
        }
        if (!IsSkinActive() || IsDwmCaptionMode())
            return false;
        {
            // The system would paint its own caption with the new icon.
            const LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
            ::SetWindowLongPtr(hWnd, GWL_STYLE, nStyle & ~LONG_PTR(WS_CAPTION));
            lResult = HostDefWindowProc(nMsg, wParam, lParam);
            if (!::IsWindow(hWnd))
                return true;
            ::SetWindowLongPtr(hWnd, GWL_STYLE, nStyle);
            SendNcPaint();
        }
        return true;
    case WM_NCCALCSIZE:
        return OnNcCalcSize(lResult, wParam, lParam);
    case WM_NCHITTEST:
        return OnNcHitTest(lResult, PointOf(lParam));
    case WM_NCPAINT:
        if ((m_nLifeState & LIFE_DESTROYING) != 0)
        {
            lResult = 0;
            return true;
        }
        if (!IsSkinActive() || IsDwmCaptionMode())
        {
            m_nPaintedCaptionLook = 0; // the system paints the frame
            return false;
        }
        if (HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && ::IsWindowEnabled(hWnd))
        {
            const HWND hWndClient = ::GetParent(hWnd);
            const HWND hWndActive = reinterpret_cast<HWND>(::SendMessage(hWndClient, WM_MDIGETACTIVE, 0, 0));
            if (hWndActive == hWnd)
                m_nState |= STATE_CAPTION_ACTIVE;
            else
                m_nState &= static_cast<BYTE>(~STATE_CAPTION_ACTIVE);
        }
        {
            CWindowDC dc(HostWnd());
            PaintNcArea(&dc, false);
            // A frame that shows nothing has nothing of its look on the screen.
            RECT rcShown;
            m_nPaintedCaptionLook = ::GetClipBox(dc.GetSafeHdc(), &rcShown) != NULLREGION ? CaptionLookNow() : 0;
        }
        lResult = 0;
        return true;
    case WM_NCACTIVATE:
        if (!IsSkinActive() || IsDwmCaptionMode())
        {
            if (IsDwmCaptionDrawnByBridge())
            {
                InvalidateBridge();
                ::RedrawWindow(BridgeHwnd(), nullptr, nullptr,
                               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
                SendNcPaint();
            }
            return false;
        }
        InvalidateBridge();
        if ((m_nLifeState & LIFE_FIRST_NCACTIVATE) == 0)
        {
            m_nLifeState |= LIFE_FIRST_NCACTIVATE;
            m_nPaintedCaptionLook = 0; // the system's default paints the caption
            return false;
        }
        if (HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        {
            ::SendMessage(hWnd, WM_SETREDRAW, FALSE, 0);
            HostDefWindowProc(nMsg, wParam, lParam);
            if (!::IsWindow(hWnd))
                return true;
            ::SendMessage(hWnd, WM_SETREDRAW, TRUE, 0);
            ::RedrawWindow(hWnd, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        }
        SendNcPaintForActivation();
        lResult = TRUE;
        return true;
    case WM_NCMOUSEMOVE:
        if (!IsSkinActive() || IsDwmCaptionMode())
        {
            if (IsDwmCaptionDrawnByBridge() && (wParam == HTCAPTION || wParam == HTSYSMENU))
            {
                CPoint pt = PointOf(lParam);
                ::ScreenToClient(BridgeHwnd(), &pt);
                lResult = ::SendMessage(BridgeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
                return true;
            }
            return false;
        }
        return OnNcMouseMove(lResult, nMsg, lParam);
    case WM_MOUSEMOVE:
        if (!IsSkinActive() || IsDwmCaptionMode() || (m_nButtonHover == 0 && m_nButtonPressed == 0))
            return false;
        return OnNcMouseMove(lResult, nMsg, lParam);
    case WM_NCLBUTTONDOWN:
        if (!IsSkinActive())
            return false;
        return OnNcLButtonDown(lResult, wParam, lParam);
    case WM_LBUTTONDOWN:
    {
        if (!IsSkinActive() || IsDwmCaptionMode())
            return false;
        if (HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
            ::SendMessage(::GetParent(hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
        RecalcCaptionLayout();
        CPoint ptScreen = PointOf(lParam);
        ::ClientToScreen(hWnd, &ptScreen);
        CRect rcWnd;
        ::GetWindowRect(hWnd, &rcWnd);
        const UINT nButton = CaptionButtonFromPoint(CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top));
        if (nButton != 0)
        {
            m_nButtonPressed = nButton;
            if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) == 0 && ::GetActiveWindow() != hWnd)
                ::SetActiveWindow(hWnd);
            SendNcPaint();
            InvalidateBridge();
            if (::IsWindow(hWnd) && ::GetCapture() != hWnd)
                ::SetCapture(hWnd);
        }
        return false;
    }
    case WM_LBUTTONUP:
        if (!IsSkinActive() || IsDwmCaptionMode())
            return false;
        return OnLButtonUp(lResult, lParam);
    case WM_NCLBUTTONUP:
        if (IsDwmCaptionDrawnByBridge() && (wParam == HTCAPTION || wParam == HTSYSMENU || wParam == HTTOP))
        {
            CPoint pt = PointOf(lParam);
            ::ScreenToClient(BridgeHwnd(), &pt);
            lResult = ::SendMessage(BridgeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
            return true;
        }
        return IsSkinActive();
    case WM_NCLBUTTONDBLCLK:
        if (IsDwmCaptionDrawnByBridge() && (wParam == HTCAPTION || wParam == HTSYSMENU || wParam == HTTOP))
        {
            CPoint pt = PointOf(lParam);
            ::ScreenToClient(BridgeHwnd(), &pt);
            lResult = ::SendMessage(BridgeHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
            return true;
        }
        if (!IsSkinActive() || IsDwmCaptionMode())
            return false;
        if (wParam == HTCAPTION)
        {
            if (::IsZoomed(hWnd))
            {
                if (IsCaptionButtonAvailable(SC_RESTORE))
                    ::SendMessage(hWnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
            }
            else if (IsCaptionButtonAvailable(SC_MAXIMIZE))
                ::SendMessage(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
            lResult = 0;
            return true;
        }
        if (wParam == HTSYSMENU && IsCaptionButtonAvailable(SC_CLOSE))
        {
            ::SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            if (::IsWindow(hWnd))
                SendNcPaint();
            lResult = 0;
            return true;
        }
        return false;
    case 0x00AE: // the visual styles' requests to draw the caption and the
    case 0x00AF: // frame themselves
        if (IsSkinActive() && !IsDwmCaptionMode())
        {
            lResult = 0;
            return true;
        }
        return false;
    case WM_INITDIALOG:
        EnableDwmNcRendering();
        if (IsSkinActive() && !IsDwmCaptionMode())
        {
            CExtPaintManager* pPM = GetPaintManager();
            const int nDiff = pPM->NcFrameGetCaptionHeight(true, HostWnd()) - ::GetSystemMetrics(SM_CYCAPTION);
            WINDOWPLACEMENT wp;
            if (nDiff != 0 && GetHostPlacement(&wp))
            {
                wp.rcNormalPosition.bottom += nDiff;
                if (wp.showCmd == SW_SHOWNORMAL || wp.showCmd == SW_RESTORE)
                    ::SetWindowPos(hWnd, nullptr, 0, 0, wp.rcNormalPosition.right - wp.rcNormalPosition.left,
                                   wp.rcNormalPosition.bottom - wp.rcNormalPosition.top,
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOOWNERZORDER);
            }
        }
        ApplyWindowRegion(nullptr);
        return false;
    case WM_SYSCOMMAND:
        return OnSysCommandPre(lResult, wParam, lParam);
    case WM_MDIACTIVATE:
    case WM_MDIRESTORE:
    case WM_MDIMAXIMIZE:
        if (IsSkinActive() && !IsDwmCaptionMode())
        {
            const HWND hWndClient = HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? ::GetParent(hWnd) : nullptr;
            if (hWndClient != nullptr)
            {
                CRect rcClient;
                ::GetClientRect(hWndClient, &rcClient);
                ::SendMessage(hWndClient, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcClient.Width(), rcClient.Height()));
            }
            ApplyWindowRegion(nullptr);
            if (nMsg == WM_MDIACTIVATE && hWndClient != nullptr)
            {
                const HWND hWndDeactivate = reinterpret_cast<HWND>(wParam);
                const HWND hWndActivate = reinterpret_cast<HWND>(lParam);
                MSG msg;
                for (HWND hWndChild : {hWndDeactivate, hWndActivate})
                    if (hWndChild != nullptr)
                        while (::PeekMessage(&msg, hWndChild, WM_NCPAINT, WM_NCPAINT, PM_REMOVE))
                        {}
                if (hWndDeactivate != nullptr)
                    ::PostMessage(hWndDeactivate, WM_NCACTIVATE, FALSE, 0);
                if (hWndActivate != nullptr)
                    ::PostMessage(hWndActivate, WM_NCACTIVATE, TRUE, 0);
            }
        }
        return false;
    case WM_ENTERSIZEMOVE:
        m_nState |= STATE_SIZE_MOVE;
        return false;
    case WM_EXITSIZEMOVE:
        m_nState &= static_cast<BYTE>(~STATE_SIZE_MOVE);
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Post-processing

bool CExtNcFrameImpl::PostWindowProc(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if ((m_nSkinFlags & SKIN_ENABLED) == 0 || !HostExists())
        return false;
    const HWND hWnd = HostHwnd();
    switch (nMsg)
    {
    case WM_NCPAINT:
        if (IsDwmCaptionDrawnByBridge())
        {
            CWindowDC dcWindow(HostWnd());
            CRect rcWnd, rcClient;
            ::GetWindowRect(hWnd, &rcWnd);
            ::GetClientRect(hWnd, &rcClient);
            ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
            rcClient.OffsetRect(-rcWnd.TopLeft());
            rcWnd.OffsetRect(-rcWnd.TopLeft());
            dcWindow.ExcludeClipRect(&rcClient);
            CExtMemoryDC dc(&dcWindow, &rcWnd, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
            dc.FillSolidRect(&rcWnd, RGB(0, 0, 0));
            const int nOffsetY = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME) -
                                 GetPaintManager()->NcFrameGetCaptionHeight(true, HostWnd());
            const POINT ptOld = dc.SetViewportOrg(::GetSystemMetrics(SM_CXFRAME), nOffsetY);
            ::SendMessage(BridgeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
            dc.SetViewportOrg(ptOld);
        }
        return false;
    case WM_CREATE:
        m_nLifeState |= LIFE_CREATED;
        return false;
    case WM_SIZE:
        if (IsSkinActive())
        {
            m_nButtonHover = 0;
            m_nButtonPressed = 0;
            EmptyElementCache();
            if ((::GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0 && !IsDwmCaptionMode())
            {
                m_nState &= static_cast<BYTE>(~STATE_NO_FRAME_CHANGED);
                ApplyWindowRegion(nullptr);
            }
            if (HostIsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
            {
                CMDIFrameWnd* pFrame = static_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(hWnd));
                CMDIChildWnd* pChild = pFrame->MDIGetActive();
                if (pChild != nullptr && pChild->GetSafeHwnd() != nullptr)
                    ::SendMessage(pChild->GetSafeHwnd(), WM_NCMOUSEMOVE, HTNOWHERE, 0);
            }
        }
        return false;
    case WM_ENABLE:
        if (wParam == FALSE && (m_nState & STATE_CAPTION_ACTIVE) != 0)
        {
            m_nState &= static_cast<BYTE>(~STATE_CAPTION_ACTIVE);
            if (IsSkinActive() && !IsDwmCaptionMode())
                SendNcPaintForActivation();
        }
        return false;
    case WM_WINDOWPOSCHANGING:
        if (IsSkinActive() && !IsDwmCaptionMode() && (m_nReapplyState & REAPPLY_SETTING_REGION) == 0)
        {
            const WINDOWPOS* pWP = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (pWP != nullptr && (pWP->flags & SWP_FRAMECHANGED) == 0)
                m_nState |= STATE_NO_FRAME_CHANGED;
            else
                m_nState &= static_cast<BYTE>(~STATE_NO_FRAME_CHANGED);
            if (HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && ::IsZoomed(hWnd))
            {
                m_nReapplyState |= REAPPLY_SETTING_REGION;
                ::SetWindowRgn(hWnd, nullptr, TRUE);
                m_nReapplyState &= static_cast<BYTE>(~REAPPLY_SETTING_REGION);
            }
            else
                ApplyWindowRegion(pWP);
        }
        return false;
    case WM_WINDOWPOSCHANGED:
        if (IsSkinActive() && !IsDwmCaptionMode())
        {
            m_nState &= static_cast<BYTE>(~STATE_NO_FRAME_CHANGED);
            if (HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && ::IsZoomed(hWnd))
            {
                const HWND hWndClient = ::GetParent(hWnd);
                CRect rcClient;
                ::GetClientRect(hWndClient, &rcClient);
                ::SendMessage(hWndClient, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcClient.Width(), rcClient.Height()));
            }
            if ((m_nLifeState & LIFE_CREATED) != 0 && ::IsWindow(hWnd))
            {
                SendNcPaint();
                InvalidateBridge(true);
            }
        }
        return false;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        if (pDC == nullptr)
            return false;
        if ((lParam & PRF_NONCLIENT) != 0 && IsSkinActive() && !IsDwmCaptionMode())
        {
            CRect rcWnd, rcClient;
            ::GetWindowRect(hWnd, &rcWnd);
            ::GetClientRect(hWnd, &rcClient);
            ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
            rcClient.OffsetRect(-rcWnd.TopLeft());
            rcWnd.OffsetRect(-rcWnd.TopLeft());
            const int nSaved = pDC->SaveDC();
            pDC->IntersectClipRect(&rcWnd);
            pDC->ExcludeClipRect(&rcClient);
            PaintNcArea(pDC, false);
            pDC->RestoreDC(nSaved);
        }
        if ((lParam & PRF_CHILDREN) != 0)
            SendDcMessageToChildren(hWnd, nMsg, pDC->GetSafeHdc(), lParam, true);
        return false;
    }
    case WM_DWMCOMPOSITIONCHANGED:
    {
        m_BridgeNC.OnThemeChanged(GetPaintManager(), HostWnd(), 0, 0);
        if (!::IsWindow(hWnd))
            return false;
        if (HostIsKindOf(RUNTIME_CLASS(CFrameWnd)))
            static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hWnd))->RecalcLayout();
        const HWND hWndBridge = BridgeHwnd();
        if (hWndBridge != nullptr && ::IsWindowVisible(hWndBridge) && !::IsZoomed(hWnd))
        {
            BOOL bEnabled = FALSE;
            if (g_PaintManager.m_DWM.DwmIsCompositionEnabled(&bEnabled) != S_OK || !bEnabled)
                ::RedrawWindow(::GetDesktopWindow(), nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        }
        return false;
    }
    case WM_CAPTURECHANGED:
        if (IsSkinActive() && !IsDwmCaptionMode() && reinterpret_cast<HWND>(lParam) != hWnd)
        {
            const LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
            const LONG_PTR nCaption = LONG_PTR(m_dwSavedStyle & WS_CAPTION);
            if ((nStyle & nCaption) != nCaption)
                ::SetWindowLongPtr(hWnd, GWL_STYLE, nStyle | nCaption);
        }
        return false;
    case WM_NCLBUTTONDBLCLK:
        if (!IsDwmCaptionMode())
            m_nState &= static_cast<BYTE>(~STATE_PREPROCESSING);
        return false;
    case WM_SYSCOMMAND:
        OnSysCommandPost(wParam);
        return false;
    default:
        return false;
    }
}
