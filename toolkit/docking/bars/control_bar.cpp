// CExtControlBar: construction, creation and registration, the message
// procedure and message map, show and hide, the command-UI update, the
// cursor, caption flashing, the auto-hide switch, system changes and the
// queries of the bar, and the frame docking set-up. The non-client area is
// in control_bar_nc.cpp; rows, resizing and docking into a circle in
// control_bar_rows.cpp.
#include "toolkit/docking/bars/control_bar.h"

#include "toolkit/base/startup_order.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/tabs/tab_messages.h"
#include "toolkit/docking/bars/bar_nc_area_button.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_area.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/docking_messages.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"

#include <algorithm>
#include <set>

using ext_docking_detail::PM;
using ext_docking_detail::ToolBars;

IMPLEMENT_DYNCREATE(CExtControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CExtControlBar, CControlBar)
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONUP()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MBUTTONDOWN()
    ON_WM_NCRBUTTONDOWN()
    ON_MESSAGE(WM_NCMBUTTONDOWN, &CExtControlBar::OnNcMButtonDown)
    ON_WM_RBUTTONUP()
    ON_WM_NCRBUTTONUP()
    ON_WM_CONTEXTMENU()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_MESSAGE(WM_SETTEXT, &CExtControlBar::OnSetText)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_SIZEPARENT, &CExtControlBar::OnSizeParent)
    ON_MESSAGE(WM_HELPHITTEST, &CExtControlBar::OnHelpHitTestMessage)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CExtControlBar::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_INITIALUPDATE, &CExtControlBar::OnInitialUpdate)
END_MESSAGE_MAP()

    // ---------------------------------------------------------------------------
    // Class-wide values

#define BAR_MSG(name) ::RegisterWindowMessageA(ext_msg_name::name)
UINT CExtControlBar::g_nMsgCustomNcAreaQuery = BAR_MSG(kControlBarCustomNcAreaQuery);
UINT CExtControlBar::g_nMsgQueryFocusChangingEnabled = BAR_MSG(kControlBarQueryFocusChangingEnabled);
UINT CExtControlBar::g_nMsgConstructPopupMenu = BAR_MSG(kControlBarConstructPopupMenu);
UINT CExtControlBar::g_nMsgPutToPopupMenu = BAR_MSG(kControlBarPutToPopupMenu);
UINT CExtControlBar::g_nMsgQueryIcon = BAR_MSG(kControlBarQueryIcon);
UINT CExtControlBar::g_nMsgCreateTabbedBar = BAR_MSG(kControlBarCreateTabbedBar);
UINT CExtControlBar::g_nMsgDrawTrackedArea = BAR_MSG(kControlBarDrawTrackedArea);
UINT CExtControlBar::g_nMsgQueryRepositionCalcEffect = BAR_MSG(kControlBarQueryRepositionCalcEffect);
#undef BAR_MSG

bool CExtControlBar::g_bDockingLocked = false;
int CExtControlBar::g_nAutoHideAnimationStepCount = 5;
int CExtControlBar::g_nAutoHideAnimationStepTime = 10;
bool CExtControlBar::g_bNoAutoHideAnimationOnShow = false;
bool CExtControlBar::g_bNoAutoHideAnimationOnHide = false;
bool CExtControlBar::g_bAutoHideAreaDropTarget = true;
bool CExtControlBar::g_bAutoHideAreaKeyCycling = true;
bool CExtControlBar::g_bAutoHideAreaClickToggle = false;
bool CExtControlBar::g_bAutoHideAreaNoStyle8000 = false;
int CExtControlBar::g_nAutoHideTabFlagMode = -1;
bool CExtControlBar::g_bCustomNcAreaQueryEnabled = false;
bool CExtControlBar::g_bCloseDelayed = false;
int CExtControlBar::g_nDragOverTabSelectDelay = 500;
bool CExtControlBar::g_bUseAdvancedToolTips = true;
int CExtControlBar::g_nDockingMetricOverride = -1;
RECT CExtControlBar::g_rcRowResizeLimit = {-32767, -32767, 32767, 32767};
CExtControlBar::BarCursors::BarCursors()
    : m_hArrow(::LoadCursorA(nullptr, IDC_ARROW)), m_hSizeAll(::LoadCursorA(nullptr, IDC_SIZEALL)),
      m_hSizeWE(::LoadCursorA(nullptr, IDC_SIZEWE)), m_hSizeNS(::LoadCursorA(nullptr, IDC_SIZENS))
{}

const CExtControlBar::BarCursors& CExtControlBar::GetBarCursors()
{
    static const BarCursors s_cursors;
    static ExtStartupMark s_mark(5, "control bar cursors");
    return s_cursors;
}
bool CExtControlBar::g_bControlBarClassRegistered = false;
bool CExtControlBar::g_bEnableOnIdleCalls = false;
CExtCustomizeSite* const CExtControlBar::kCustomizeSiteNone =
    reinterpret_cast<CExtCustomizeSite*>(static_cast<UINT_PTR>(1));

namespace {

// The timer posted (never set) for one full redraw.
const UINT_PTR kTimerRedraw = 4101;
// The lParam that tells PostNcPaint's WM_NCPAINT from the others.
const LPARAM kPostedNcPaint = 0x4E435044;
// Frame idle flags: delayed layout and notification.
const UINT kIdleLayout = CFrameWnd::idleLayout | CFrameWnd::idleNotify;
// The extended styles a bar never keeps.
const DWORD kRtlExStyles = WS_EX_LAYOUTRTL | WS_EX_RTLREADING;

int DefaultFrameExtentHorz()
{
    return AfxMin(::GetSystemMetrics(SM_CXFRAME), 4);
}

int DefaultFrameExtentVert()
{
    return AfxMin(::GetSystemMetrics(SM_CYFRAME), 4);
}

int DefaultCaptionExtent()
{
    return ::GetSystemMetrics(SM_CYSMCAPTION) + 1;
}

} // namespace

std::vector<CExtControlBar*>& CExtControlBar::GetAllBars()
{
    static std::vector<CExtControlBar*> s_bars;
    static ExtStartupMark s_mark(5, "control bar array");
    return s_bars;
}

DWORD CExtControlBar::GetDockBarStyle(UINT nDockBarID)
{
    switch (nDockBarID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        return CBRS_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return CBRS_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT:
        return CBRS_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT:
        return CBRS_RIGHT;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Construction and creation

CExtControlBar::CExtControlBar()
    : CExtAnimationSite(true), m_bCaptionAlwaysOnTop(true), m_bEraseBackground(false), m_bFixedMode(false),
      m_bParentLayout(true), m_bUpdatesBlocked(false), m_bNoFrameRefresh(false), m_bInBarMenus(true),
      m_bNcButtonsDirty(false), m_bFixedSize(false), m_bNcPaintPosted(false), m_bNcPaintDue(false),
      m_nCaptionExtentHorz(DefaultCaptionExtent()), m_nCaptionExtentVert(DefaultCaptionExtent()),
      m_nFrameExtentVert(DefaultFrameExtentVert()), m_nFrameExtentHorz(DefaultFrameExtentHorz()), m_nNcExtentHorz(0),
      m_nNcExtentVert(0), m_nTrackPos(0), m_nTrackDelta(0), m_nAutoHideWidth(-1), m_nAutoHideHeight(-1),
      m_sizeDockedH(200, 150), m_sizeDockedV(150, 200), m_sizeFloated(200, 200), m_bRowResizing(false),
      m_bBarResizing(false), m_bDragging(false), m_bDragPending(false), m_bRepositionClient(true), m_bIgnoreSize(false),
      m_bSuppressTips(false), m_nReclaimLength(0), m_ptFloatPos(kNoFloatPos, kNoFloatPos), m_ptDragOffsetFloating(0, 0),
      m_ptDragOffsetDockedH(0, 0), m_ptDragOffsetDockedV(0, 0), m_bCaptionActive(false), m_bResizeAtLeadingEdge(false),
      m_bNcHover(false), m_bHideOnEscape(false), m_bAutoHidden(false), m_ptLastDragPos(-1, -1),
      m_bKeepOnNcDestroy(false), m_nFlashStepsLeft(0), m_nFlashPeriod(0), m_nFlashTimerId(99),
      m_clrFlashText(COLORREF(-1)), m_clrFlashBack(COLORREF(-1)), m_bFlashPhaseOn(false), m_bCustomizable(false),
      m_bUpdateCmdUIWhenHidden(false), m_nDragPhaseValue(0), m_bShowRecorded(false), m_bShowRequested(false),
      m_nBarKey(0), m_pCustomizeSite(nullptr), m_bAppearanceFixed(false)
{
    // A failed registration is reported by CreateBar.
    RegisterBarClass();
    m_nNcExtentHorz = ::GetSystemMetrics(SM_CYSMCAPTION) + m_nFrameExtentHorz + 1;
    m_nNcExtentVert = ::GetSystemMetrics(SM_CYSMCAPTION) + m_nFrameExtentVert + 1;
    m_rcCaption.SetRectEmpty();
    m_rcRowSplitter.SetRectEmpty();
    m_rcTrailingSplitter.SetRectEmpty();
    m_rcLeadingSplitter.SetRectEmpty();
    GetAllBars().push_back(this);
}

CExtControlBar::~CExtControlBar()
{
    RemoveClients(0, -1, false);
    std::vector<CExtControlBar*>& bars = GetAllBars();
    const auto it = std::find(bars.begin(), bars.end(), this);
    if (it != bars.end())
        bars.erase(it);
    RemoveNcButtons();
}

bool CExtControlBar::RegisterBarClass()
{
    if (g_bControlBarClassRegistered)
        return true;
    if (!ext_docking_detail::RegisterGlobalWindowClass(ext_class_name::kWindowClassControlBar,
                                                       CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                                       g_hCursorArrow))
        return false;
    g_bControlBarClassRegistered = true;
    return true;
}

BOOL CExtControlBar::DestroyWindow()
{
    UnhookHostWindow();
    if (m_hWnd == nullptr)
        return TRUE;
    return CControlBar::DestroyWindow();
}

void CExtControlBar::PostNcDestroy()
{
    if (!m_bKeepOnNcDestroy)
        CControlBar::PostNcDestroy();
}

bool CExtControlBar::CreateBar(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    if (!RegisterBarClass())
        return false;
    m_dwStyle = dwStyle & 0x0040FFFF;
    CString sText;
    if (lpszWindowName != nullptr)
        sText = lpszWindowName;
    else if (nID != 0 && nID != static_cast<UINT>(-1))
    {
        LPCTSTR lpszProfile =
            pParentWnd != nullptr ? g_CmdManager->FindProfileForWindow(pParentWnd->GetSafeHwnd()) : nullptr;
        CExtCmdItem* pItem = lpszProfile != nullptr ? g_CmdManager->FindCommand(lpszProfile, nID) : nullptr;
        if (pItem != nullptr)
        {
            sText = pItem->m_sMenuText;
            sText.Remove('&');
        }
        else if (!g_ResourceManager->LoadString(sText, nID))
            sText.Empty();
    }
    const int nNewLine = sText.Find('\n');
    if (nNewLine >= 0)
        sText = sText.Left(nNewLine);
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, g_hCursorArrow, PM()->GetBrush(COLOR_BTNFACE), nullptr);
    const CRect rcEmpty(0, 0, 0, 0);
    if (!CWnd::Create(lpszClass, sText, (dwStyle & 0xFFBF0000) | WS_CLIPCHILDREN, rcEmpty, pParentWnd, nID))
        return false;
    if ((GetExStyle() & kRtlExStyles) != 0)
        ModifyStyleEx(kRtlExStyles, 0, SWP_FRAMECHANGED);
    return true;
}

BOOL CExtControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterBarClass())
        return FALSE;
    if (!CControlBar::PreCreateWindow(cs))
        return FALSE;
    cs.lpszClass = ext_class_name::kWindowClassControlBar;
    return TRUE;
}

void CExtControlBar::PreSubclassWindow()
{
    CControlBar::PreSubclassWindow();
    m_bUpdatesBlocked = false;
    if (!m_bFixedMode)
    {
        // A bar in a dialog (a parent that is neither a frame nor a bar)
        // lives outside any docking.
        CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
        if (pParent != nullptr && !pParent->IsKindOf(RUNTIME_CLASS(CControlBar)) &&
            !pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        {
            m_bFixedMode = true;
            m_dwStyle = GetStyle() & 0x0040FFFF;
        }
    }
    if ((m_dwStyle & CBRS_TOOLTIPS) != 0)
        EnableToolTips(TRUE);
    if ((GetExStyle() & kRtlExStyles) != 0)
        ModifyStyleEx(kRtlExStyles, 0, SWP_FRAMECHANGED);
    HookHostWindow(true);
}

void CExtControlBar::EnsureFrameDocking()
{
    // The nearest CFrameWnd among the ancestors makes sure it has the
    // toolkit's dock bars (a mini frame stands for its own parent frame).
    // A bar with no CFrameWnd among its ancestors (in a plain window that is
    // not a dialog) gets no dock bars made: there is no frame to lay them
    // out, and the bar stays a plain child window.
    CFrameWnd* pFrame = nullptr;
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        {
            pFrame = static_cast<CFrameWnd*>(pWnd);
            break;
        }
        if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    if (pFrame != nullptr)
        EnableFrameDocking(pFrame, CBRS_ALIGN_ANY, true);
}

// ---------------------------------------------------------------------------
// The message procedure

LRESULT CExtControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        if (!m_bFixedMode && !IsFixedSize())
            EnsureFrameDocking();
        break;
    case WM_DESTROY:
        RemoveClients(0, -1, false);
        m_bUpdatesBlocked = true;
        break;
    case WM_NCDESTROY:
        RemoveClients(0, -1, false);
        if (m_pDockContext != nullptr)
        {
            m_pDockBar = nullptr;
            delete m_pDockContext;
            m_pDockContext = nullptr;
        }
        m_bUpdatesBlocked = true;
        RemoveNcButtons();
        break;
    case WM_SIZE:
    case WM_SHOWWINDOW:
        m_bNcButtonsDirty = true;
        OnDragPhaseNotify(this, 5, true, true);
        break;
    case WM_SETFOCUS:
    {
        const LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        if (m_hWnd != nullptr && IsMinimizedOnRow())
            ExpandOnRow();
        return lResult;
    }
    case WM_SETTEXT:
    {
        m_bNcButtonsDirty = true;
        const LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        if (!IsFixedSize() && !IsKindOfClassNamed(this, ext_class_name::kDynControlBar) &&
            (GetStyle() & WS_VISIBLE) != 0)
            RecalcNcFrame();
        return lResult;
    }
    case WM_CLOSE:
        // Closing a bar is always hiding it (the Close button).
        m_bUpdatesBlocked = true;
        return 0;
    case WM_ERASEBKGND:
        if (!m_bEraseBackground)
            return 1;
        ExcludeChildAreas(reinterpret_cast<HDC>(wParam), m_hWnd);
        break;
    case WM_WINDOWPOSCHANGING:
        m_bNcButtonsDirty = true;
        if (m_pDockBar != nullptr || m_bFixedMode)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_FRAMECHANGED;
        break;
    case WM_WINDOWPOSCHANGED:
    {
        if (CExtPopupMenuTipWnd* pTip = GetTipWnd())
            pTip->Hide();
        if (CExtCustomizeSite* pSite = GetCustomizeSite())
            ToolBars().RefreshFormToolbarList(pSite, this);
        if (m_pDockBar != nullptr || m_bFixedMode)
        {
            if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0)
            {
                MarkContainerLayoutDue();
                // The tab of a bar in a group follows its visibility.
                if (CExtDynTabControlBar* pTabbed = GetTabbedContainer())
                    pTabbed->OnBarShownOrHidden(this);
            }
            if (!IsFixedSize())
                OnVisibilityChangedInRow();
            m_bNcButtonsDirty = true;
            PostNcPaint();
            if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) == 0)
                RecalcNcFrame();
        }
        OnDragPhaseNotify(this, 5, true, true);
        break;
    }
    case WM_NCMOUSEMOVE:
        if (IsInActiveWindowFamily() && GetTipWnd() != nullptr)
        {
            ShowNcButtonTip();
            break;
        }
        return 0;
    case WM_TIMER:
        if (wParam == kTimerRedraw)
        {
            RedrawWindow(nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
            KillTimer(kTimerRedraw);
            return 0;
        }
        if (OnAnimationTimer(wParam))
            return 0;
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        return OnPrintMessage(message, reinterpret_cast<HDC>(wParam), lParam);
    case WM_NCPAINT:
        // Any paint lets the next request post again (a posted paint that
        // never came back does not hold them up).
        m_bNcPaintPosted = false;
        if (lParam == kPostedNcPaint)
        {
            if (!m_bNcPaintDue)
                return 0; // painted as it is since it was asked for
            lParam = 0;
        }
        m_bNcPaintDue = false;
        break;
    default:
        break;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

void CExtControlBar::PostNcPaint()
{
    m_bNcPaintDue = true;
    if (m_bNcPaintPosted || m_hWnd == nullptr)
        return;
    m_bNcPaintPosted = PostMessage(WM_NCPAINT, 0, kPostedNcPaint) != FALSE;
}

LRESULT CExtControlBar::OnPrintMessage(UINT message, HDC hDC, LPARAM lFlags)
{
    if (hDC == nullptr)
        return 1;
    CDC dc;
    dc.Attach(hDC);
    CRect rcWnd, rcClient;
    ext_docking_detail::GetNcAreaRects(*this, rcWnd, rcClient);
    if ((lFlags & PRF_NONCLIENT) != 0)
    {
        const int nSaved = dc.SaveDC();
        dc.ExcludeClipRect(&rcClient);
        PaintNcArea(dc);
        dc.RestoreDC(nSaved);
    }
    if ((lFlags & (PRF_CLIENT | PRF_ERASEBKGND)) != 0)
    {
        CSize sizeClient = rcClient.Size();
        if (IsFloating())
        {
            // Never more than the floating frame shows.
            if (CFrameWnd* pFrame = GetParentFrame())
            {
                CRect rcFrameClient;
                pFrame->GetClientRect(&rcFrameClient);
                sizeClient.cx = AfxMin(static_cast<int>(sizeClient.cx), rcFrameClient.Width());
                sizeClient.cy = AfxMin(static_cast<int>(sizeClient.cy), rcFrameClient.Height());
            }
        }
        if (sizeClient.cx > 0 && sizeClient.cy > 0)
        {
            CDC dcMem;
            CBitmap bmp;
            if (dcMem.CreateCompatibleDC(&dc) && bmp.CreateCompatibleBitmap(&dc, sizeClient.cx, sizeClient.cy))
            {
                CBitmap* pOld = dcMem.SelectObject(&bmp);
                PaintClientBackground(dcMem);
                DoPaint(&dcMem);
                const CPoint ptOffset = (lFlags & PRF_NONCLIENT) != 0 ? rcClient.TopLeft() : CPoint(0, 0);
                dc.BitBlt(ptOffset.x, ptOffset.y, sizeClient.cx, sizeClient.cy, &dcMem, 0, 0, SRCCOPY);
                dcMem.SelectObject(pOld);
            }
        }
    }
    dc.Detach();
    if ((lFlags & PRF_CHILDREN) != 0)
        SendDcMessageToChildren(m_hWnd, message, hDC, lFlags, true);
    return 1;
}

BOOL CExtControlBar::PreTranslateMessage(MSG* pMsg)
{
    if (CControlBar::PreTranslateMessage(pMsg))
        return TRUE;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)) && pParent->PreTranslateMessage(pMsg))
        return TRUE;
    if (m_bFixedMode || IsContextHelpModeActive(m_hWnd))
        return FALSE;
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = GetParent();
    for (CWnd* pWnd = pOwner; pWnd != nullptr;)
    {
        if (pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        CWnd* pNext = pWnd->GetParentFrame();
        if (pNext == pWnd)
            break;
        pWnd = pNext;
    }
    return FALSE;
}

INT_PTR CExtControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    CExtControlBar* pThis = const_cast<CExtControlBar*>(this);
    if (CExtPopupMenuWnd::IsAnyMenuTracking() || pThis->GetTipWnd() != nullptr || m_bSuppressTips)
        return -1;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    CExtBarNcAreaButton* pButton = nullptr;
    pThis->NcButtonsHitTest(ptScreen, &pButton);
    if (pButton == nullptr)
        return -1;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    return pButton->OnToolHitTest(ptScreen - rcWnd.TopLeft(), pTI);
}

// ---------------------------------------------------------------------------
// Show and hide

void CExtControlBar::ShowBar(bool bShow, bool bDelay)
{
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr || m_bFixedMode)
    {
        ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
        return;
    }
    pFrame->ShowControlBar(this, bShow ? TRUE : FALSE, bDelay ? TRUE : FALSE);
}

void CExtControlBar::DelayShow(BOOL bShowIn)
{
    bool bShow = bShowIn != FALSE;
    m_bShowRecorded = true;
    m_bShowRequested = bShow;
    // (A docking container would record the same; containers are a later
    // docking part.)
    CFrameWnd* pMiniFrame = GetParentFrame();
    if (pMiniFrame != nullptr && !pMiniFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        pMiniFrame = nullptr;
    if (!IsFloating() || (GetStyle() & WS_VISIBLE) != 0 || IsFixedSize())
    {
        if (AutoHideModeGet())
            bShow = false;
    }
    else
    {
        if (pMiniFrame == nullptr)
        {
            CControlBar::DelayShow(bShow ? TRUE : FALSE);
            return;
        }
        pMiniFrame->ModifyStyle(0, FWS_SNAPTOBARS);
    }
    if (pMiniFrame != nullptr && bShow && m_pDockBar != nullptr && m_pDockBar->GetSafeHwnd() != nullptr)
    {
        CControlBar::DelayShow(TRUE);
        CWnd* pDockParent = m_pDockBar->GetParent();
        if (pDockParent != nullptr && pDockParent->IsKindOf(RUNTIME_CLASS(CControlBar)))
        {
            static_cast<CControlBar*>(pDockParent)->DelayShow(TRUE);
            return;
        }
        pMiniFrame->RecalcLayout();
        pMiniFrame->ShowWindow(SW_SHOWNA);
        return;
    }
    CControlBar::DelayShow(bShow ? TRUE : FALSE);
}

bool CExtControlBar::ShowByFrameCommand()
{
    if (m_bFixedMode)
        return (GetStyle() & WS_VISIBLE) != 0;
    if ((GetStyle() & WS_VISIBLE) != 0 && (m_nStateFlags & delayShow) == 0)
        return true;
    if ((m_nStateFlags & tempHide) != 0)
        return false;
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr)
        return false;
    if (IsOleInPlaceActive() && (m_dwStyle & CBRS_HIDE_INPLACE) != 0)
        return false;
    const HWND hWnd = m_hWnd;
    DoFrameBarCheckCmd(pFrame, static_cast<UINT>(GetDlgCtrlID()), false);
    CExtPopupMenuWnd::PumpPendingMessages(false);
    return ::IsWindow(hWnd) && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// ---------------------------------------------------------------------------
// Command-UI update

LRESULT CExtControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (GetDraggedBar() != nullptr || IsFrameStateSerializing(m_pDockSite))
        return 0;
    const bool bVisible = (GetStyle() & WS_VISIBLE) != 0;
    UINT nSwp = 0;
    if ((m_nStateFlags & delayHide) != 0 && bVisible)
        nSwp = SWP_HIDEWINDOW;
    else if ((m_nStateFlags & delayShow) != 0 && !bVisible)
        nSwp = SWP_SHOWWINDOW;
    m_nStateFlags &= ~(delayShow | delayHide);
    if (nSwp != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, nSwp | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_bUpdateCmdUIWhenHidden)
    {
        if ((GetStyle() & WS_VISIBLE) == 0)
            return 0;
        if (m_pDockBar != nullptr && m_pDockBar->GetSafeHwnd() != nullptr && (m_pDockBar->GetStyle() & WS_VISIBLE) == 0)
            return 0;
    }
    CWnd* pTarget = GetOwner();
    if (pTarget == nullptr)
        pTarget = GetParent();
    CFrameWnd* pFrameTarget = nullptr;
    if (pTarget != nullptr)
        pFrameTarget = pTarget->IsFrameWnd() ? static_cast<CFrameWnd*>(pTarget) : pTarget->GetParentFrame();
    OnUpdateCmdUI(pFrameTarget, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CExtControlBar::OnInitialUpdate(WPARAM, LPARAM)
{
    return OnIdleUpdateCmdUI(TRUE, 0);
}

bool CExtControlBar::UpdateCmdUINow()
{
    if (m_bUpdatesBlocked)
        return true;
    if (m_hWnd == nullptr)
        return false;
    m_bUpdatesBlocked = true;
    OnUpdateCmdUI(m_bFixedMode ? nullptr : GetDockingFrame(), FALSE);
    m_bUpdatesBlocked = false;
    return true;
}

bool CExtControlBar::PreTranslateMessageForChildBars(CWnd* pWnd, MSG* pMsg)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    for (HWND hChild = ::GetWindow(pWnd->m_hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hChild));
        if (pBar != nullptr && pBar->PreTranslateMessage(pMsg))
            return true;
    }
    return false;
}

void CExtControlBar::UpdateCmdUIForChildBars(CWnd* pWnd, bool)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return;
    for (HWND hChild = ::GetWindow(pWnd->m_hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        if (CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hChild)))
            pBar->UpdateCmdUINow();
    }
}

// ---------------------------------------------------------------------------
// Frame layout (a bar that lies directly in a frame or a dialog)

LRESULT CExtControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    if (!m_bParentLayout)
        return 0;
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD dwStyle = RecalcDelayShow(lpLayout);
    if ((dwStyle & WS_VISIBLE) == 0 || (dwStyle & CBRS_ALIGN_ANY) == 0)
        return 0;
    DWORD dwMode;
    if (m_bFixedMode && m_bCaptionAlwaysOnTop)
        dwMode = LM_HORZ | LM_MRUWIDTH;
    else if ((dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0)
        dwMode = LM_HORZDOCK | LM_HORZ;
    else
        dwMode = LM_VERTDOCK;
    if (lpLayout->bStretch)
        dwMode |= LM_STRETCH;
    CRect rect(lpLayout->rect);
    const CSize sizeAvail = rect.Size();
    CSize size = CalcDynamicLayout(-1, dwMode);
    size.cx = AfxMax(0L, AfxMin(size.cx, sizeAvail.cx));
    size.cy = AfxMax(0L, AfxMin(size.cy, sizeAvail.cy));
    if ((dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0)
    {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = AfxMax(lpLayout->sizeTotal.cx, size.cx);
        if ((dwStyle & CBRS_ALIGN_TOP) != 0)
            lpLayout->rect.top += size.cy;
        else
        {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    }
    else
    {
        bool bLeft = (dwStyle & CBRS_ALIGN_LEFT) != 0;
        CWnd* pParent = GetParent();
        if (m_pDockBar != nullptr && pParent != nullptr && (pParent->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
            bLeft = !bLeft;
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = AfxMax(lpLayout->sizeTotal.cy, size.cy);
        if (bLeft)
            lpLayout->rect.left += size.cx;
        else
        {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    if (lpLayout->hDWP != nullptr)
        AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

// ---------------------------------------------------------------------------
// Cursor

void CExtControlBar::UpdateCursor(CPoint ptClient)
{
    if (CExtCustomizeSite* pSite = GetCustomizeSite())
    {
        if (ToolBars().GetDraggedNode(pSite) != nullptr)
            return;
        if (!ToolBars().IsCustomizeMode(pSite) && IsContextHelpModeActive(m_hWnd))
            return;
    }
    else if (IsContextHelpModeActive(m_hWnd))
        return;
    const HCURSOR hClassCursor = reinterpret_cast<HCURSOR>(::GetClassLongPtr(m_hWnd, GCLP_HCURSOR));
    HCURSOR hCursor = nullptr;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    CPoint ptWnd = ptClient;
    ClientToScreen(&ptWnd);
    ptWnd -= rcWnd.TopLeft();
    const bool bResizing = m_bRowResizing || m_bBarResizing;
    if (m_bFixedMode)
        hCursor = hClassCursor;
    else if (!m_bDragging && !m_bDragPending && !bResizing)
    {
        if (IsFloating() || !GetCaptionRect().PtInRect(ptWnd))
            hCursor = hClassCursor;
        else
        {
            for (CExtBarNcAreaButton* pButton : m_arrNcButtons)
            {
                if (pButton == nullptr || !pButton->IsVisible())
                    continue;
                hCursor = pButton->QueryCursor(ptWnd);
                if (hCursor != nullptr)
                    break;
            }
            if (hCursor == nullptr)
            {
                if (IsDraggingEnabled(this))
                    hCursor = IsFixedSizeForLayout() ? g_hCursorSizeAll : g_hCursorArrow;
                else
                    hCursor = g_hCursorArrow;
            }
        }
    }
    else if (bResizing && !m_bDragging)
    {
        if (IsDockedVertically())
            hCursor = m_bRowResizing ? g_hCursorSizeWE : g_hCursorSizeNS;
        else
            hCursor = m_bRowResizing ? g_hCursorSizeNS : g_hCursorSizeWE;
    }
    else
    {
        if (IsFixedSizeForLayout())
        {
            if (m_bDragging)
                hCursor = g_hCursorSizeAll;
            else
                hCursor = GetCaptionRect().PtInRect(ptWnd) ? g_hCursorSizeAll : g_hCursorArrow;
        }
        else
            hCursor = g_hCursorArrow;
    }
    if (hCursor == nullptr)
        hCursor = hClassCursor;
    if (hCursor != nullptr && hCursor != ::GetCursor())
        ::SetCursor(hCursor);
}

// ---------------------------------------------------------------------------
// Caption flashing

bool CExtControlBar::FlashCaption(int nSteps, int nPeriod, COLORREF clrText, COLORREF clrBack)
{
    if (m_hWnd == nullptr)
        return false;
    m_bFlashPhaseOn = false;
    if (nSteps < 1 || nPeriod < 1)
    {
        // The caption looks normal at once; a running timer dies at its next
        // tick.
        m_nFlashStepsLeft = 0;
        OnFlashCaptionTimer();
        return true;
    }
    m_clrFlashText = clrText;
    m_clrFlashBack = clrBack;
    m_nFlashStepsLeft = nSteps;
    m_nFlashPeriod = nPeriod;
    SetTimer(m_nFlashTimerId, static_cast<UINT>(nPeriod));
    return true;
}

void CExtControlBar::OnFlashCaptionTimer()
{
    if (m_bFlashPhaseOn)
    {
        m_bFlashPhaseOn = false;
        RedrawCaption();
        --m_nFlashStepsLeft;
        if (m_nFlashStepsLeft <= 0)
            KillTimer(m_nFlashTimerId);
        return;
    }
    m_bFlashPhaseOn = true;
    RedrawCaption();
}

bool CExtControlBar::IsFlashCaptionActive(bool* pbPhaseOn) const
{
    if (m_hWnd == nullptr || m_nFlashStepsLeft <= 0)
        return false;
    if (pbPhaseOn != nullptr)
        *pbPhaseOn = m_bFlashPhaseOn;
    return true;
}

void CExtControlBar::RedrawCaption()
{
    if (m_hWnd == nullptr)
        return;
    // Auto-hidden bars, tabbed containers and dynamic bars in document state
    // come with later docking parts; the bar and its floating frame remain.
    if ((GetStyle() & WS_VISIBLE) != 0)
        SendMessage(WM_NCPAINT);
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && IsKindOfClassNamed(pFrame, ext_class_name::kMiniDockFrameWnd) && pFrame->IsWindowVisible())
        pFrame->SendMessage(WM_NCPAINT);
}

void CExtControlBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nFlashTimerId)
    {
        OnFlashCaptionTimer();
        return;
    }
    CControlBar::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------------------
// Auto-hide switch

bool CExtControlBar::AutoHideModeGet() const
{
    return m_bAutoHidden;
}

bool CExtControlBar::AutoHideModeSet(bool bOn, bool bRecalc, bool bNoShow)
{
    if (bOn || m_bAutoHidden)
    {
        if (IsFixedSize() || IsFixedSizeForLayout())
            return false;
    }
    if (IsFloating())
        return false;
    if (m_bAutoHidden == bOn)
        return true;
    // A bar of a tabbed group switches the whole group; a group switched on
    // this way is never slid out.
    if (m_pDockBar != nullptr && m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynTabBar)))
    {
        CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, m_pDockBar->GetParent());
        if (pGroup == nullptr)
            return false;
        // The length the group keeps while it is pinned is what it takes
        // back from its row when pinned back.
        if (bOn)
            pGroup->m_nReclaimLength = 0;
        return pGroup->AutoHideModeSet(bOn, bRecalc, bOn ? true : bNoShow);
    }
    CExtDockBar* pDockBar = GetExtDockBar();
    CExtDynAutoHideArea* pArea = pDockBar != nullptr ? pDockBar->GetAutoHideArea() : nullptr;
    CFrameWnd* pFrame = m_pDockSite;
    if (pArea == nullptr || pFrame == nullptr)
        return false;
    if (bOn)
    {
        if ((GetStyle() & WS_VISIBLE) != 0)
            pFrame->ShowControlBar(this, FALSE, TRUE);
        pFrame->m_nIdleFlags |= kIdleLayout;
        // The tab of the bar shown in front (a group's selected bar) is the
        // current one of its tab group.
        CExtControlBar* pFront = this;
        if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, this))
            if (CExtControlBar* pSelected = pGroup->GetSelectedBar())
                pFront = pSelected;
        pArea->AppendBar(this, bNoShow);
        const int nIndex = pArea->FindItemByData(reinterpret_cast<LPARAM>(pFront), -1, true, true);
        if (CExtTabWnd::TAB_ITEM_INFO* pTii = nIndex >= 0 ? pArea->GetItemAt(nIndex) : nullptr)
            pTii->ModifyStyle(0, TIS_GROUP_CURRENT);
    }
    else
    {
        pFrame->m_nIdleFlags |= kIdleLayout;
        if (CExtDynAutoHideSlider* pSlider = pArea->GetSlider())
            if (pSlider->GetShownBar() != nullptr)
            {
                // The bar leaves the slider before it goes back to its row.
                CExtControlBar* pShown = pSlider->GetShownBar();
                bool bOurs = pShown == this;
                if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, this))
                    bOurs = bOurs || pShown->m_pDockBar == pGroup->GetTabDockBar();
                if (bOurs)
                    pSlider->SendMessage(WM_CANCELMODE);
            }
        pArea->RemoveBar(this, bNoShow);
        if (bNoShow)
        {
            if (CExtDynTabControlBar* pGroup = DYNAMIC_DOWNCAST(CExtDynTabControlBar, this))
            {
                CExtDynTabWnd* pStrip = pGroup->GetTabWnd();
                for (int i = 0; pStrip != nullptr && i < pStrip->GetItemCount(); ++i)
                {
                    CExtControlBar* pInner = pStrip->GetBarAt(i, true);
                    if (pInner != nullptr && (pInner->GetStyle() & WS_VISIBLE) != 0)
                        pFrame->ShowControlBar(pInner, FALSE, TRUE);
                }
            }
        }
    }
    m_bAutoHidden = bOn;
    ScanChildrenForFlag(pFrame);
    if (!bRecalc)
        return true;
    m_bAutoHidden = false;
    const BOOL bWasInRecalc = pFrame->m_bInRecalcLayout;
    pFrame->m_bInRecalcLayout = TRUE;
    // A bar pinned keeps its length for its return, whether or not the area
    // slides it out meanwhile.
    m_bPinning = bOn;
    OnVisibilityChangedInRow();
    m_bPinning = false;
    pFrame->m_bInRecalcLayout = bWasInRecalc;
    m_bAutoHidden = bOn;
    pFrame->RecalcLayout();
    if (!bOn && m_hWnd != nullptr)
    {
        NcButtonsReposition();
        PostNcPaint();
        PostMessage(WM_TIMER, 4101);
    }
    PumpPaintMessages(true, true, true);
    return true;
}

// ---------------------------------------------------------------------------
// System changes, client window, non-client frame

void CExtControlBar::OnSystemSettingsChanged()
{
    if (!m_bParentLayout || m_bFixedMode)
        return;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)) || pFrame->m_bInRecalcLayout)
        return;
    HWND hTop = pFrame->m_hWnd;
    while (hTop != nullptr && (::GetWindowLongPtr(hTop, GWL_STYLE) & WS_CHILD) != 0)
        hTop = ::GetParent(hTop);
    if (hTop != nullptr)
    {
        WINDOWPLACEMENT wp;
        ::ZeroMemory(&wp, sizeof wp);
        wp.length = sizeof wp;
        if (::GetWindowPlacement(hTop, &wp) && wp.showCmd == SW_SHOWMINIMIZED)
            return;
    }
    if (IsFloating() && IsFixedSize() && !IsFrameStateSerializing(pFrame) && pFrame->IsWindowVisible())
    {
        pFrame->RecalcLayout();
        return;
    }
    pFrame->m_nIdleFlags |= kIdleLayout;
}

void CExtControlBar::RecalcNcFrame()
{
    if (m_hWnd == nullptr || (GetStyle() & WS_VISIBLE) == 0)
        return;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

void CExtControlBar::RepositionClientWindow(int cx, int cy, bool bRedraw)
{
    if (!m_bRepositionClient || m_hWnd == nullptr)
        return;
    HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
    if (hChild == nullptr)
        return;
    CRect rc(0, 0, cx, cy);
    if (cx < 0 || cy < 0)
        GetClientRect(&rc);
    if (IsFloating())
        rc.DeflateRect(1, 1);
    CRect rcChild;
    ::GetWindowRect(hChild, &rcChild);
    ScreenToClient(&rcChild);
    if (rcChild == rc)
        return;
    ::MoveWindow(hChild, rc.left, rc.top, rc.Width(), rc.Height(), bRedraw ? TRUE : FALSE);
}

void CExtControlBar::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    if (m_hWnd != nullptr)
    {
        CustomNcAreaQuery query(this, nullptr);
        QueryCustomNcArea(query);
    }
    CExtAnimationSite::OnPaintManagerChanged(pPM);
}

void CExtControlBar::DisableClientWindow()
{
    if (m_hWnd == nullptr || IsKindOfClassNamed(this, ext_class_name::kDynControlBar))
        return;
    if (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD))
        ::EnableWindow(hChild, FALSE);
}

void CExtControlBar::EnableClientWindow()
{
    if (m_hWnd == nullptr || IsKindOfClassNamed(this, ext_class_name::kDynControlBar))
        return;
    if (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD))
        ::EnableWindow(hChild, TRUE);
}

// ---------------------------------------------------------------------------
// Simple members and hooks

bool CExtControlBar::PutIntoPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (!m_bInBarMenus || g_bDockingLocked || pPopup == nullptr || m_hWnd == nullptr)
        return false;
    return pPopup->ItemInsert(static_cast<UINT>(GetDlgCtrlID()), -1);
}

int CExtControlBar::GetCaptionExtentVert() const
{
    return m_nCaptionExtentVert;
}
void CExtControlBar::SetCaptionExtentVert(int nExtent)
{
    m_nCaptionExtentVert = nExtent;
}
int CExtControlBar::GetCaptionExtentHorz() const
{
    return m_nCaptionExtentHorz;
}
void CExtControlBar::SetCaptionExtentHorz(int nExtent)
{
    m_nCaptionExtentHorz = nExtent;
}
int CExtControlBar::GetFrameExtentHorz() const
{
    return m_nFrameExtentHorz;
}
void CExtControlBar::SetFrameExtentHorz(int nExtent)
{
    m_nFrameExtentHorz = nExtent;
}
int CExtControlBar::GetFrameExtentVert() const
{
    return m_nFrameExtentVert;
}
void CExtControlBar::SetFrameExtentVert(int nExtent)
{
    m_nFrameExtentVert = nExtent;
}
bool CExtControlBar::IsCustomNcAreaQueryEnabled() const
{
    return g_bCustomNcAreaQueryEnabled;
}
int CExtControlBar::GetAutoHideWidth() const
{
    return m_nAutoHideWidth;
}
void CExtControlBar::SetAutoHideWidth(int nWidth)
{
    m_nAutoHideWidth = nWidth;
}
int CExtControlBar::GetAutoHideHeight() const
{
    return m_nAutoHideHeight;
}
void CExtControlBar::SetAutoHideHeight(int nHeight)
{
    m_nAutoHideHeight = nHeight;
}
const CRect& CExtControlBar::GetCaptionRect() const
{
    return m_rcCaption;
}
void CExtControlBar::SetCaptionRect(const RECT& rc)
{
    m_rcCaption = rc;
}
const CRect& CExtControlBar::GetRowSplitterRect() const
{
    return m_rcRowSplitter;
}
void CExtControlBar::SetRowSplitterRect(const RECT& rc)
{
    m_rcRowSplitter = rc;
}
const CRect& CExtControlBar::GetTrailingSplitterRect() const
{
    return m_rcTrailingSplitter;
}
void CExtControlBar::SetTrailingSplitterRect(const RECT& rc)
{
    m_rcTrailingSplitter = rc;
}
const CRect& CExtControlBar::GetLeadingSplitterRect() const
{
    return m_rcLeadingSplitter;
}
void CExtControlBar::SetLeadingSplitterRect(const RECT& rc)
{
    m_rcLeadingSplitter = rc;
}
bool CExtControlBar::IsCaptionActive() const
{
    return m_bCaptionActive;
}
void CExtControlBar::OnFrameStateSerialized(bool) {}

bool CExtControlBar::IsFramePrintPreview() const
{
    if (m_pDockSite == nullptr || m_bFixedMode)
        return false;
    return m_pDockSite->IsPrintPreview() != FALSE;
}

void CExtControlBar::AddToCustomizeBarList(CObject* pToolbarsList)
{
    if (m_bCustomizable && pToolbarsList != nullptr)
        ToolBars().AddBarToCustomizeList(pToolbarsList, this);
}

bool CExtControlBar::IsFixedSize() const
{
    return m_bFixedSize;
}
bool CExtControlBar::IsFixedSizeForLayout() const
{
    return IsFixedSize();
}
bool CExtControlBar::IsCloseDelayed() const
{
    return g_bCloseDelayed;
}
int CExtControlBar::GetDragOverTabSelectDelay() const
{
    return g_nDragOverTabSelectDelay;
}

CExtPopupMenuTipWnd* CExtControlBar::GetTipWnd()
{
    if (!g_bUseAdvancedToolTips || m_bSuppressTips || (m_dwStyle & CBRS_TOOLTIPS) == 0)
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, CExtServices::Get<CExtFramePopupServices>().GetSharedTipWnd());
}

bool CExtControlBar::IsSingleOnRow() const
{
    return false;
}
CSize CExtControlBar::GetMinFloatingSize() const
{
    return CSize(80, 60);
}
CSize CExtControlBar::GetMinSize(bool) const
{
    return CSize(GetMinWidth(), GetMinHeight());
}
DockedPositionRecord* CExtControlBar::GetDockedPositionRecord()
{
    return nullptr;
}
void CExtControlBar::SetDockedPositionRecord(const DockedPositionRecord&) {}

void CExtControlBar::StoreDockedPosition()
{
    // A bar with a record takes the first priority of its frame-edge row.
    if (GetDockedPositionRecord() == nullptr)
        return;
    if (CExtDockOuterBar* pOuter = DYNAMIC_DOWNCAST(CExtDockOuterBar, m_pDockBar))
        pOuter->PromoteBarInRow(this);
}

void CExtControlBar::ResetDockedPosition()
{
    if (DockedPositionRecord* pRecord = GetDockedPositionRecord())
        pRecord->Reset();
}

bool CExtControlBar::SharesRowThickness() const
{
    return false;
}

bool CExtControlBar::IsResizingWithContent() const
{
    const int nMetric = g_nDockingMetricOverride != -1 ? g_nDockingMetricOverride : PM()->GetDockMarkerStyle();
    return nMetric > 0;
}

bool CExtControlBar::IsRowResizingLive() const
{
    const int nMetric = g_nDockingMetricOverride != -1 ? g_nDockingMetricOverride : PM()->GetDockMarkerStyle();
    return nMetric < 1 ? IsResizingWithContent() : false;
}

bool CExtControlBar::IsBarResizingLive() const
{
    return IsRowResizingLive();
}

bool CExtControlBar::IsRowResizingEnabled(CExtControlBar*) const
{
    return !g_bDockingLocked;
}
bool CExtControlBar::IsRowResizing() const
{
    return m_bRowResizing;
}
bool CExtControlBar::IsBarResizingEnabled(CExtControlBar*) const
{
    return !g_bDockingLocked;
}
bool CExtControlBar::IsBarResizing() const
{
    return m_bBarResizing;
}
bool CExtControlBar::IsDraggingEnabled(CExtControlBar*) const
{
    return !g_bDockingLocked;
}
bool CExtControlBar::IsDockingToggleEnabled(CExtControlBar*) const
{
    return !g_bDockingLocked;
}
bool CExtControlBar::IsOptionsButtonEnabled(CExtControlBar*) const
{
    return !g_bDockingLocked;
}
bool CExtControlBar::IsCloseEnabled(CExtControlBar*) const
{
    return !g_bDockingLocked;
}
bool CExtControlBar::IsAutoHideEnabled(CExtControlBar*) const
{
    return !g_bDockingLocked;
}

int CExtControlBar::GetDragPhaseValue() const
{
    return m_nDragPhaseValue;
}

void CExtControlBar::OnDragPhaseNotify(CExtControlBar*, int nValue, bool bStarted, bool bEnded)
{
    if (bStarted && !bEnded)
    {
        if (m_nDragPhaseValue == 0)
            m_nDragPhaseValue = nValue;
    }
    else if (bEnded && !bStarted && m_nDragPhaseValue == nValue)
        m_nDragPhaseValue = 0;
}

void CExtControlBar::NotifyDragPhase(CExtControlBar* pBarDragged, int nValue, bool bStarted, bool bEnded)
{
    m_bShowRecorded = true;
    m_bShowRequested = IsVisible() != FALSE;
    CFrameWnd* pFrame = pBarDragged != nullptr ? pBarDragged->m_pDockSite : nullptr;
    if (pFrame == nullptr)
        pFrame = FindDockingFrame();
    // Every bar of the dock site (the collection with filter 4095): with a
    // window, not in fixed mode, not a plain container, of that frame.
    std::vector<CExtControlBar*> arrBars;
    for (CExtControlBar* pBar : GetAllBars())
    {
        if (pBar->GetSafeHwnd() == nullptr || pBar->m_bFixedMode ||
            (IsKindOfClassNamed(pBar, ext_class_name::kDynControlBar) &&
             !IsKindOfClassNamed(pBar, ext_class_name::kDynTabControlBar)))
            continue;
        if (pBar->FindDockingFrame() == pFrame)
            arrBars.push_back(pBar);
    }
    for (CExtControlBar* pBar : arrBars)
        pBar->OnDragPhaseNotify(pBarDragged, nValue, bStarted, bEnded);
}

void CExtControlBar::OnLayoutPhase(CExtControlBar* pBar, int nKind, bool bStarted, bool bEnded)
{
    NotifyDragPhase(pBar, nKind, bStarted, bEnded);
}

void CExtControlBar::OnFrameNcActivate(bool) {}

bool CExtControlBar::IsCustomizeMode()
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    return pSite != nullptr && ToolBars().IsCustomizeMode(pSite);
}

bool CExtControlBar::CanDockRelativeToBars() const
{
    return true;
}

// ---------------------------------------------------------------------------
// Bar-menu announcements

CExtControlBar::POPUP_MENU_EVENT_DATA::POPUP_MENU_EVENT_DATA(WORD nEventType, CExtPopupMenuWnd* pPopup,
                                                             CWnd* pWndSource, POINT ptScreen, UINT nMsgID,
                                                             CObject* pObjectSource)
    : m_nEventType(nEventType), m_pPopup(pPopup), m_pWndSource(pWndSource), m_nMsgID(nMsgID),
      m_pObjectSource(pObjectSource), m_pWndTarget(nullptr), m_bPostNotification(false), m_ptScreen(ptScreen)
{
    if (m_ptScreen.x < 0 || m_ptScreen.y < 0)
    {
        if (!::GetCursorPos(&m_ptScreen))
            m_ptScreen = CPoint(0, 0);
    }
}

bool CExtControlBar::POPUP_MENU_EVENT_DATA::IsControlBarMenuListNotification() const
{
    return m_nEventType <= 6 || m_nEventType == 11 || m_nEventType == 14;
}

bool CExtControlBar::POPUP_MENU_EVENT_DATA::NotifyTarget(bool bPost)
{
    m_bPostNotification = bPost;
    m_pWndTarget = nullptr;
    if (m_pWndSource == nullptr || m_pWndSource->GetSafeHwnd() == nullptr)
        return false;
    if (CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, m_pWndSource))
        m_pWndTarget = pBar->m_pDockSite;
    if (m_pWndTarget == nullptr)
    {
        CFrameWnd* pFrame = m_pWndSource->GetParentFrame();
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
            pFrame = pFrame->GetParentFrame();
        m_pWndTarget = pFrame != nullptr ? static_cast<CWnd*>(pFrame) : m_pWndSource->GetParent();
    }
    if (m_pWndTarget == nullptr || m_pWndTarget->GetSafeHwnd() == nullptr)
        return false;
    return m_pWndTarget->SendMessage(g_nMsgConstructPopupMenu, reinterpret_cast<WPARAM>(this), 0) != 0;
}

int CExtControlBar::GetDockingMetric()
{
    return g_nDockingMetricOverride != -1 ? g_nDockingMetricOverride : PM()->GetDockMarkerStyle();
}

bool CExtControlBar::CanTabWith(CExtControlBar*) const
{
    return !(IsResizingWithContent() && GetDockingMetric() < 1);
}

bool CExtControlBar::CanDockBeside(CExtControlBar*) const
{
    return true;
}

CExtDynTabControlBar* CExtControlBar::GetTabbedContainer() const
{
    if (m_hWnd == nullptr || m_pDockBar == nullptr || !m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynTabBar)))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtDynTabControlBar, CWnd::FromHandlePermanent(::GetParent(m_pDockBar->m_hWnd)));
}

CExtDynControlBar* CExtControlBar::GetDynContainer() const
{
    if (m_hWnd == nullptr || m_pDockBar == nullptr || !m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtDynControlBar, CWnd::FromHandlePermanent(::GetParent(m_pDockBar->m_hWnd)));
}

void CExtControlBar::OnBarCommand(bool bToggle)
{
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr)
        return;
    if (m_bAutoHidden && bToggle)
    {
        // A pinned bar is shown (its tab in the frame's edge): the toggle
        // hides it, as its Hide button does.
        AutoHideModeSet(false, true, true);
        ShowBar(false, false);
        return;
    }
    if (m_bAutoHidden)
    {
        // An auto-hidden bar is shown by sliding it out of its area.
        int nIndex = -1;
        CExtDynAutoHideArea* pArea = CExtDynAutoHideArea::FindBarTab(this, &nIndex);
        CExtDynAutoHideSlider* pSlider = pArea != nullptr ? pArea->GetSlider() : nullptr;
        if (pSlider == nullptr || nIndex < 0)
            return;
        if (pSlider->GetShownBar() == this)
            return;
        pArea->m_nAreaFlags |= CExtDynAutoHideArea::AREA_INSERTING;
        pArea->SetSelection(nIndex, true, true);
        pArea->m_nAreaFlags &= ~CExtDynAutoHideArea::AREA_INSERTING;
        pSlider->SlideBar(this, true, true);
        return;
    }
    const bool bVisible = (GetStyle() & WS_VISIBLE) != 0;
    if (IsFixedSizeForLayout() || (bToggle && bVisible))
    {
        pFrame->ShowControlBar(this, bVisible ? FALSE : TRUE, FALSE);
        return;
    }
    if (!bVisible)
    {
        SetAppearanceFixed(true);
        pFrame->ShowControlBar(this, TRUE, FALSE);
        CFrameWnd* pParentFrame = GetParentFrame();
        if (pParentFrame != nullptr && pParentFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
        {
            OnVisibilityChangedInRow();
            pParentFrame->RecalcLayout();
        }
    }
    pFrame->m_nIdleFlags |= kIdleLayout;
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame != nullptr && pParentFrame != pFrame && pParentFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
    {
        // A floating bar: its frame comes to the top and the bar fills it.
        pParentFrame->BringWindowToTop();
        if (!IsFixedSize() && m_pDockBar != nullptr && m_pDockBar->GetSafeHwnd() != nullptr &&
            static_cast<UINT>(m_pDockBar->GetDlgCtrlID()) == AFX_IDW_DOCKBAR_FLOAT)
        {
            CRect rcClient;
            pParentFrame->GetClientRect(&rcClient);
            m_pDockBar->MoveWindow(&rcClient);
            MoveWindow(CRect(0, 0, rcClient.Width(), rcClient.Height()));
        }
    }
    if (IsFocusChangeAllowed(this, m_hWnd))
        SetFocus();
}

void CExtControlBar::OnBarCommandUpdate(CCmdUI* pCmdUI, bool bToggle)
{
    if (pCmdUI == nullptr)
        return;
    pCmdUI->Enable(IsCloseEnabled(this) ? TRUE : FALSE);
    // An auto-hidden bar is shown too: its tab stays at the frame's edge
    // while its window is away.
    if (IsFixedSizeForLayout() || bToggle)
        pCmdUI->SetCheck((GetStyle() & WS_VISIBLE) != 0 || m_bAutoHidden ? 1 : 0);
}

int CExtControlBar::GetBarKey() const
{
    return m_nBarKey;
}
void CExtControlBar::SetBarKey(int nKey)
{
    m_nBarKey = nKey;
}

bool CExtControlBar::IsTabItemShownOnInsert() const
{
    return true;
}
bool CExtControlBar::IsTabItemShown() const
{
    return true;
}

void CExtControlBar::GetBarCaptionText(int, CString& sText) const
{
    if (m_hWnd == nullptr)
    {
        sText.Empty();
        return;
    }
    GetWindowText(sText);
}

bool CExtControlBar::OnNcButtonClickHook(CExtBarNcAreaButton*, CPoint, bool&)
{
    return false;
}
void CExtControlBar::OnNcButtonClickDone(CExtBarNcAreaButton*, CPoint) {}
bool CExtControlBar::OnNcButtonQueryVisible(CExtBarNcAreaButton*, bool&)
{
    return false;
}
bool CExtControlBar::OnNcButtonDraw(CExtBarNcAreaButton*, CDC&)
{
    return false;
}
bool CExtControlBar::OnNcButtonHover(CExtBarNcAreaButton*, CPoint, UINT&)
{
    return false;
}
bool CExtControlBar::OnNcButtonQueryCursor(CExtBarNcAreaButton*, CPoint, HCURSOR&)
{
    return false;
}
bool CExtControlBar::OnNcButtonReposition(CExtBarNcAreaButton*, CExtBarNcAreaButton*)
{
    return false;
}
bool CExtControlBar::OnNcButtonQueryTip(CExtBarNcAreaButton*, CPoint, TOOLINFO*, INT_PTR&)
{
    return false;
}

bool CExtControlBar::IsInActiveWindowFamily() const
{
    if (m_hWnd == nullptr)
        return false;
    return CExtPopupMenuWnd::IsWindowInFamily(m_hWnd, ::GetActiveWindow(), true, true, true);
}

INT_PTR CExtControlBar::OnHelpHitTest(CPoint)
{
    return -1;
}

LRESULT CExtControlBar::OnHelpHitTestMessage(WPARAM wParam, LPARAM lParam)
{
    if (::GetCapture() == m_hWnd)
        SendMessage(WM_CANCELMODE);
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    const INT_PTR nHit = OnHelpHitTest(point);
    switch (nHit)
    {
    case -3:
        return 0;
    case -2:
        return -1;
    case -1:
        return CControlBar::OnHelpHitTest(wParam, lParam);
    default:
        return nHit + 0x10000;
    }
}

bool CExtControlBar::HandleMouseMove(UINT, CPoint ptClient)
{
    UpdateCursor(ptClient);
    if (m_bNcHover)
        return true;
    if (m_bRowResizing)
    {
        RowResizeStep();
        return true;
    }
    if (m_bBarResizing)
    {
        BarResizeStep();
        return true;
    }
    if (!m_bDragging)
        return false;
    CPoint ptScreen = ptClient;
    ClientToScreen(&ptScreen);
    DragMoveStep(ptScreen, ::GetKeyState(VK_CONTROL) < 0);
    return true;
}

CExtCustomizeSite* CExtControlBar::GetCustomizeSite()
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (m_pCustomizeSite == nullptr)
    {
        m_pCustomizeSite = ToolBars().FindSiteForWindow(m_hWnd);
        if (m_pCustomizeSite == nullptr)
            m_pCustomizeSite = kCustomizeSiteNone;
    }
    return m_pCustomizeSite == kCustomizeSiteNone ? nullptr : m_pCustomizeSite;
}

bool CExtControlBar::IsAppearanceFixed() const
{
    return m_bAppearanceFixed;
}
void CExtControlBar::SetAppearanceFixed(bool bFixed)
{
    m_bAppearanceFixed = bFixed;
}

// ---------------------------------------------------------------------------
// Class operations

bool CExtControlBar::IsBarWithGripper() const
{
    return (m_dwStyle & CBRS_GRIPPER) != 0;
}

DWORD CExtControlBar::GetDockingStateBits() const
{
    DWORD dw = 0;
    if (m_bCaptionAlwaysOnTop)
        dw |= 0x01;
    if (m_bEraseBackground)
        dw |= 0x02;
    if (m_bFixedMode)
        dw |= 0x04;
    if (m_bParentLayout)
        dw |= 0x08;
    if (m_bUpdatesBlocked)
        dw |= 0x10;
    if (m_bNoFrameRefresh)
        dw |= 0x20;
    if (m_bInBarMenus)
        dw |= 0x40;
    if (m_bNcButtonsDirty)
        dw |= 0x80;
    return dw;
}

CExtDockBar* CExtControlBar::GetExtDockBar() const
{
    return DYNAMIC_DOWNCAST(CExtDockBar, m_pDockBar);
}

UINT CExtControlBar::GetDockBarId() const
{
    if (m_pDockBar == nullptr || m_pDockBar->GetSafeHwnd() == nullptr)
        return AFX_IDW_DOCKBAR_FLOAT;
    const UINT nID = static_cast<UINT>(m_pDockBar->GetDlgCtrlID());
    if (nID >= AFX_IDW_DOCKBAR_TOP && nID <= AFX_IDW_DOCKBAR_BOTTOM && !m_pDockBar->m_bFloating)
        return nID;
    return AFX_IDW_DOCKBAR_FLOAT;
}

bool CExtControlBar::IsDocked() const
{
    if (m_pDockSite == nullptr)
        return true;
    return GetDockBarId() != AFX_IDW_DOCKBAR_FLOAT;
}

bool CExtControlBar::IsFloating() const
{
    if (m_hWnd == nullptr || IsDocked())
        return false;
    return GetParentFrame() != nullptr;
}

bool CExtControlBar::IsDockedAtTop() const
{
    if (m_pDockSite == nullptr)
        return (m_dwStyle & CBRS_ALIGN_TOP) != 0;
    return GetDockBarId() == AFX_IDW_DOCKBAR_TOP;
}

bool CExtControlBar::IsDockedAtBottom() const
{
    if (m_pDockSite == nullptr)
        return (m_dwStyle & CBRS_ALIGN_BOTTOM) != 0;
    return GetDockBarId() == AFX_IDW_DOCKBAR_BOTTOM;
}

bool CExtControlBar::IsDockedAtLeft() const
{
    if (m_pDockSite == nullptr)
        return (m_dwStyle & CBRS_ALIGN_LEFT) != 0;
    return GetDockBarId() == AFX_IDW_DOCKBAR_LEFT;
}

bool CExtControlBar::IsDockedAtRight() const
{
    if (m_pDockSite == nullptr)
        return (m_dwStyle & CBRS_ALIGN_RIGHT) != 0;
    return GetDockBarId() == AFX_IDW_DOCKBAR_RIGHT;
}

bool CExtControlBar::IsDockedHorizontally() const
{
    if (m_pDockSite == nullptr)
        return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    return IsDockedAtTop() || IsDockedAtBottom();
}

bool CExtControlBar::IsDockedVertically() const
{
    if (m_pDockSite == nullptr)
        return (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    return IsDockedAtLeft() || IsDockedAtRight();
}

CFrameWnd* CExtControlBar::FindDockingFrame() const
{
    if (m_pDockSite != nullptr)
        return m_pDockSite;
    if (m_hWnd == nullptr)
        return nullptr;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    return pFrame;
}

bool CExtControlBar::QueryFocusChange(HWND hWndToAsk, HWND hWnd, HWND hWndNewFocus)
{
    if (CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hWnd)))
    {
        if (pBar->IsFixedSize())
            return false;
    }
    if (hWndToAsk == nullptr || !::IsWindow(hWndToAsk))
        return true;
    FocusChangeQuery query(hWnd, hWndNewFocus);
    ::SendMessage(hWndToAsk, g_nMsgQueryFocusChangingEnabled, reinterpret_cast<WPARAM>(&query), 0);
    return query.m_bAnswer;
}

bool CExtControlBar::IsFocusChangeAllowed(CExtControlBar* pBar, HWND hWndNewFocus)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return false;
    HWND hWndToAsk = pBar->m_pDockSite != nullptr ? pBar->m_pDockSite->GetSafeHwnd() : nullptr;
    if (hWndToAsk == nullptr)
        hWndToAsk = ::GetParent(pBar->m_hWnd);
    return QueryFocusChange(hWndToAsk, pBar->m_hWnd, hWndNewFocus);
}

bool CExtControlBar::IsContextHelpModeActive(HWND hWnd)
{
    for (HWND h = hWnd; h != nullptr; h = ::GetParent(h))
    {
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(h));
        if (pFrame == nullptr || pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
            continue;
        if (pFrame->m_bHelpMode)
            return true;
    }
    return false;
}

bool CExtControlBar::IsOleInPlaceActive(CFrameWnd*)
{
    return false;
}

bool CExtControlBar::IsOleInPlaceActive() const
{
    return IsOleInPlaceActive(FindDockingFrame());
}

CExtControlBar* CExtControlBar::FindFrameBarByKey(CFrameWnd* pFrame, int nKey)
{
    if (nKey == 0 || pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return nullptr;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        if (pBar->IsDockBar())
            continue;
        CExtControlBar* pExtBar = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExtBar != nullptr && pExtBar->GetBarKey() == nKey)
            return pExtBar;
    }
    return nullptr;
}

bool CExtControlBar::QueryCustomNcArea(CustomNcAreaQuery& query)
{
    query.m_bHandled = false;
    if (IsCustomNcAreaQueryEnabled())
    {
        HWND hWnd = m_pDockSite != nullptr ? m_pDockSite->GetSafeHwnd() : nullptr;
        if (hWnd == nullptr)
        {
            CWnd* pOwner = GetOwner();
            hWnd = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
        }
        if (hWnd == nullptr)
            hWnd = ::GetParent(m_hWnd);
        if (hWnd != nullptr)
            ::SendMessage(hWnd, g_nMsgCustomNcAreaQuery, reinterpret_cast<WPARAM>(&query), 0);
    }
    if (!query.m_bHandled)
    {
        CExtPaintManager* pPM = PM();
        int n = pPM->GetBarSeparatorWidth(this);
        SetFrameExtentHorz(n < 0 ? DefaultFrameExtentHorz() : n);
        n = pPM->GetBarSeparatorHeight(this);
        SetFrameExtentVert(n < 0 ? DefaultFrameExtentVert() : n);
        if ((m_dwStyle & CBRS_GRIPPER) != 0 && !IsFixedSize())
        {
            n = pPM->GetBarCaptionExtentVert(this);
            SetCaptionExtentVert(n < 0 ? DefaultCaptionExtent() : n);
            n = pPM->GetBarCaptionExtentHorz(this);
            SetCaptionExtentHorz(n < 0 ? DefaultCaptionExtent() : n);
        }
    }
    return query.m_bHandled;
}

void CExtControlBar::FocusOwnerWindow()
{
    CWnd* pOwner = m_bFixedMode ? GetParent() : GetDockingFrame();
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == nullptr)
        return;
    CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(pOwner->m_hWnd));
    if (pChild != nullptr)
    {
        CMDIFrameWnd* pMain = pChild->GetMDIFrame();
        if (pMain != nullptr)
        {
            if (pMain->MDIGetActive() != pChild)
                pChild->MDIActivate();
            return;
        }
    }
    HWND hFocus = ::GetFocus();
    if (hFocus == pOwner->m_hWnd || (hFocus != nullptr && ::IsChild(pOwner->m_hWnd, hFocus)))
        return;
    if (IsInActiveWindowFamily())
        return;
    if (IsFocusChangeAllowed(this, pOwner->m_hWnd))
        pOwner->SetFocus();
}

// ---------------------------------------------------------------------------
// Message-map handlers

void CExtControlBar::OnCancelMode()
{
    if (m_bRowResizing)
        RowResizeEnd(true);
    if (m_bBarResizing)
        BarResizeEnd(true);
    if (m_bDragging)
        StopDragging(true);
    CWnd::CancelToolTips();
    if (m_bNcHover)
    {
        m_bNcHover = false;
        PostNcPaint();
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    CControlBar::OnCancelMode();
}

void CExtControlBar::OnCaptureChanged(CWnd* pWnd)
{
    if (m_bRowResizing)
        RowResizeEnd(true);
    if (m_bBarResizing)
        BarResizeEnd(true);
    CControlBar::OnCaptureChanged(pWnd);
}

void CExtControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (CExtPopupMenuWnd::IsAnyMenuTracking() || IsInActiveWindowFamily() || m_bRowResizing || m_bBarResizing ||
        m_bDragging)
    {
        if (!HandleMouseMove(nFlags, point))
            CControlBar::OnMouseMove(nFlags, point);
    }
}

void CExtControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_pDockBar == nullptr || CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    FocusOwnerWindow();
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    if (IsFixedSize() && !IsResizingWithContent())
    {
        // Fixed-size bars in tracking mode are dragged by the framework.
        if (m_pDockContext != nullptr)
            m_pDockContext->StartDrag(ptScreen);
        return;
    }
    if (m_pDockBar->m_bFloating)
    {
        if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame()))
        {
            pMini->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION,
                               MAKELPARAM(static_cast<short>(ptScreen.x), static_cast<short>(ptScreen.y)));
            return;
        }
    }
    if (!IsFixedSize() && IsFocusChangeAllowed(this, m_hWnd))
        SetFocus();
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    TrackDragging(ptScreen, ptScreen - rcWnd.TopLeft(), ::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
}

bool CExtControlBar::FinishResizing()
{
    if (m_bRowResizing)
    {
        RowResizeEnd(false);
        return true;
    }
    if (m_bBarResizing)
    {
        BarResizeEnd(false);
        return true;
    }
    return false;
}

void CExtControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (FinishResizing())
        return;
    if (m_bDragging)
    {
        StopDragging(false);
        return;
    }
    if (!m_bNcHover)
    {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    if (::GetCapture() != m_hWnd)
        return;
    ::ReleaseCapture();
    CPoint ptWnd = point;
    ClientToScreen(&ptWnd);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    ptWnd -= rcWnd.TopLeft();
    std::vector<CExtBarNcAreaButton*> arrButtons;
    VisibleNcButtons(arrButtons);
    const HWND hWnd = m_hWnd;
    for (CExtBarNcAreaButton* pButton : arrButtons)
    {
        if (pButton->OnClick(ptWnd))
            break;
        if (!::IsWindow(hWnd))
            break;
    }
}

void CExtControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pDockBar == nullptr)
    {
        CControlBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    if (IsDockingToggleEnabled(this))
        ToggleDocking();
}

void CExtControlBar::OnNcLButtonUp(UINT nHitTest, CPoint point)
{
    if (FinishResizing())
        return;
    if (!m_bDragging)
        CControlBar::OnNcLButtonUp(nHitTest, point);
}

void CExtControlBar::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    // A double click on a caption button is a second press of it, as a push
    // button takes one: Auto Hide pressed again within the double click's
    // time after the last press (the bar pinned back meanwhile) pins it.
    CExtBarNcAreaButton* pButton = nullptr;
    NcButtonsHitTest(point, &pButton);
    if (pButton != nullptr)
    {
        OnNcLButtonDown(nHitTest, point);
        return;
    }
    if (nHitTest == HTCAPTION && m_pDockBar != nullptr && IsDockingToggleEnabled(this))
    {
        ToggleDocking();
        return;
    }
    CControlBar::OnNcLButtonDblClk(nHitTest, point);
}

void CExtControlBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    FocusOwnerWindow();
    CControlBar::OnRButtonDown(nFlags, point);
}

void CExtControlBar::OnMButtonDown(UINT nFlags, CPoint point)
{
    FocusOwnerWindow();
    CControlBar::OnMButtonDown(nFlags, point);
}

void CExtControlBar::OnNcRButtonDown(UINT nHitTest, CPoint point)
{
    FocusOwnerWindow();
    CControlBar::OnNcRButtonDown(nHitTest, point);
}

LRESULT CExtControlBar::OnNcMButtonDown(WPARAM, LPARAM)
{
    FocusOwnerWindow();
    return Default();
}

void CExtControlBar::OnSize(UINT nType, int cx, int cy)
{
    if (m_bIgnoreSize)
        return;
    CControlBar::OnSize(nType, cx, cy);
    RepositionClientWindow(cx, cy, true);
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
    {
        NcButtonsReposition();
        pFrame->SendMessage(WM_NCPAINT);
    }
}

void CExtControlBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CControlBar::OnShowWindow(bShow, nStatus);
    if (CExtPopupMenuTipWnd* pTip = GetTipWnd())
        pTip->Hide();
    if (CExtCustomizeSite* pSite = GetCustomizeSite())
        ToolBars().RefreshFormToolbarList(pSite, this);
    if (nStatus == 0)
    {
        MarkContainerLayoutDue();
        OnVisibilityChangedInRow();
    }
}

void CExtControlBar::OnSetFocus(CWnd* pOldWnd)
{
    CControlBar::OnSetFocus(pOldWnd);
    if (IsFixedSize())
        return;
    HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
    if (hChild != nullptr && IsFocusChangeAllowed(this, hChild))
        ::SetFocus(hChild);
}

LRESULT CExtControlBar::OnSetText(WPARAM, LPARAM)
{
    const LRESULT lResult = Default();
    CFrameWnd* pFrame = GetParentFrame();
    if (IsFloating() && pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
    {
        CString sText;
        GetWindowText(sText);
        if (m_pDockBar != nullptr)
            m_pDockBar->SetWindowText(sText);
        pFrame->SetWindowText(sText);
        pFrame->DelayRecalcLayout();
        pFrame->SendMessage(WM_NCPAINT);
    }
    if (IsCaptionVisible())
        SendMessage(WM_NCPAINT);
    return lResult;
}

void CExtControlBar::OnSysColorChange()
{
    CControlBar::OnSysColorChange();
    OnSystemSettingsChanged();
}

void CExtControlBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CControlBar::OnSettingChange(uFlags, lpszSection);
    g_PaintManager.OnSettingChange(this, uFlags, lpszSection);
    g_CmdManager->OnSettingChange(PM(), uFlags, lpszSection);
    OnSystemSettingsChanged();
}

// ---------------------------------------------------------------------------
// Frame set-up

bool CExtControlBar::SetupFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle, bool bToolkitMiniFrames)
{
    return EnableFrameDocking(pFrame, dwDockStyle, bToolkitMiniFrames);
}

bool CExtControlBar::EnableFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle, bool bToolkitMiniFrames)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return false;
    static const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                   AFX_IDW_DOCKBAR_RIGHT};
    // Every side is checked before any is replaced, so that a refused side
    // leaves the frame as it was instead of half replaced.
    for (UINT nSide : kSides)
    {
        if ((GetDockBarStyle(nSide) & dwDockStyle & CBRS_ALIGN_ANY) == 0)
            return false;
    }
    pFrame->EnableDocking(dwDockStyle & CBRS_ALIGN_ANY);
    for (UINT nSide : kSides)
    {
        if (!ReplaceDockBar(pFrame, nSide))
            return false;
    }
    if (bToolkitMiniFrames)
        pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CExtMiniDockFrameWnd);
    return true;
}

bool CExtControlBar::ReplaceDockBar(CFrameWnd* pFrame, UINT nSide)
{
    CControlBar* pOld = pFrame->GetControlBar(nSide);
    if (pOld != nullptr && pOld->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar)))
        return true;
    if (pOld != nullptr)
    {
        pFrame->RemoveControlBar(pOld);
        pOld->m_pDockSite = nullptr;
        const bool bAutoDelete = pOld->m_bAutoDelete != FALSE;
        pOld->DestroyWindow();
        if (!bAutoDelete)
            delete pOld;
    }
    CExtDockOuterBar* pNew = new CExtDockOuterBar;
    if (!pNew->Create(pFrame, GetDockBarStyle(nSide) | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                      nSide))
    {
        delete pNew;
        return false;
    }
    return true;
}

bool CExtControlBar::SetupFrameAutoHide(CFrameWnd* pFrame)
{
    return AddAutoHideAreas(pFrame);
}

bool CExtControlBar::AddAutoHideAreas(CFrameWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return false;
    // The slider first, then the areas top, bottom, left, right; the first
    // failure ends the set-up.
    CExtDynAutoHideSlider* pSlider = new CExtDynAutoHideSlider;
    if (!pSlider->CreateSlider(pFrame))
    {
        delete pSlider;
        return false;
    }
    const UINT nIds[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
    for (UINT nID : nIds)
    {
        CExtDynAutoHideArea* pArea = new CExtDynAutoHideArea;
        if (!pArea->CreateArea(pFrame, pSlider, nID))
        {
            if (pArea->m_hWnd == nullptr)
                delete pArea;
            return false;
        }
    }
    pFrame->m_nIdleFlags |= kIdleLayout;
    return true;
}
