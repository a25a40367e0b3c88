// CExtMiniDockFrameWnd: see mini_dock_frame_wnd.h.
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/docking/bars/bar_nc_area_button.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"

using ext_docking_detail::IsBarEntry;
using ext_docking_detail::PM;

// Runs the window that holds floating control bars: it draws its own border and caption, answers
// hit tests and handles dragging, resizing and docking back. Almost each handler first asks
// FindFloatingBarImpl which bar it acts for, and the bar supplies the caption text, the buttons
// and the floating size. GetFrameMetrics feeds the non-client layout, the hit test and the caption
// rectangle, so these three must keep using it. A resize runs as a modal loop in BeginResizing
// until CancelResizing clears the stored hit code. Work that must wait until the current message
// is done goes through one-shot timers in OnTimer.
IMPLEMENT_DYNCREATE(CExtMiniDockFrameWnd, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(CExtMiniDockFrameWnd, CMiniDockFrameWnd)
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCACTIVATE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONUP()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCRBUTTONDOWN()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_GETMINMAXINFO()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

bool CExtMiniDockFrameWnd::g_bAutoActivate = false;

namespace {

// The mini frame that was activated last (one per process).
HWND g_hWndLastActiveMiniFrame = nullptr;
// A frame is moving itself into the work area.
bool g_bAdjustingAnyPlacement = false;
// ResizingStep is running.
bool g_bInResizingStep = false;
// The period of the check that the frame is above its owner.
constexpr UINT kAboveOwnerMs = 100;

// Null counts as not fixed, so a caller that needs a resizable bar must test the pointer as well,
// as PaintNcArea does.
bool IsFixedSizeBar(const CExtControlBar* pBar)
{
    return pBar != nullptr && (pBar->IsFixedSize() || pBar->IsFixedSizeForLayout());
}

// The first visible bar of a floating or nested dock bar, counting the bars
// of containers; nCount says how many visible bars there are.
void CountVisibleBars(CDockBar* pDockBar, CExtControlBar*& pFound, int& nCount)
{
    // The counters are added to, not reset, because the function calls itself for nested dock
    // bars. The first caller has to pass a null pFound and a zero nCount.
    for (INT_PTR i = 0; i < pDockBar->m_arrBars.GetSize(); ++i)
    {
        // The array can hold entries that are not bar pointers, so the check has to come before
        // the cast below.
        if (!IsBarEntry(pDockBar->m_arrBars[i]))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(pDockBar->m_arrBars[i]);
        if (!pBar->IsVisible())
            continue;
        CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar);
        CExtDynTabControlBar* pTabbed = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar);
        // A plain container is not counted itself; the walk goes into its own dock bar instead. A
        // visible container with two visible bars inside adds 2, and one with only hidden bars
        // adds nothing. A tabbed group is also a container by type, so it is singled out here and
        // counts as one bar.
        if (pContainer != nullptr && pTabbed == nullptr)
        {
            if (pContainer->m_pWndDockBar != nullptr)
                CountVisibleBars(pContainer->m_pWndDockBar, pFound, nCount);
            continue;
        }
        // A tabbed group counts the bar of its selected page.
        CExtControlBar* pCounted = pTabbed != nullptr ? pTabbed->GetSelectedBar(false) : nullptr;
        // Reached for an ordinary bar and for a tabbed group without a selected bar, which then
        // stands for itself. For a bar that is no toolkit bar the cast gives null: it still raises
        // the count, but pFound stays open for a later bar.
        if (pCounted == nullptr)
            pCounted = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        ++nCount;
        if (pFound == nullptr)
            pFound = pCounted;
    }
}

// The hit code of a point on a frame side: the first corner when it is near
// that end of the side, else the second corner when near the other end, else
// the side.
UINT SideOrCornerHit(UINT nSide, bool bNearFirst, UINT nFirstCorner, bool bNearSecond, UINT nSecondCorner)
{
    // The first corner wins when both are near, as on a frame narrower than the two corner zones
    // together.
    return bNearFirst ? nFirstCorner : bNearSecond ? nSecondCorner : nSide;
}

} // namespace

// The cursor position (-32767, -32767) means that no resize step has run yet; ResizingStep and
// CancelResizing compare and reset against the same value. The window does not exist at this
// point, only the object joins the paint manager list, and the destructor takes it out again.
CExtMiniDockFrameWnd::CExtMiniDockFrameWnd()
    : m_bAdjustingPlacement(false), m_bNcActive(false), m_rcFrameButton(0, 0, 0, 0), m_bFrameButtonHover(false),
      m_rcFrameCaption(0, 0, 0, 0), m_ptLastResizeCursor(-32767, -32767), m_sizeResizeOffset(0, 0),
      m_nResizingHitTest(0), m_rcResizingStart(0, 0, 0, 0)
{
    RegisterMiniFrameClass();
    JoinPaintManagerList();
}

// WM_DESTROY clears the remembered handle when it is this frame's own. The test here drops a
// handle whose window is gone, whichever frame it belonged to.
CExtMiniDockFrameWnd::~CExtMiniDockFrameWnd()
{
    LeavePaintManagerList();
    if (g_hWndLastActiveMiniFrame != nullptr && !::IsWindow(g_hWndLastActiveMiniFrame))
        g_hWndLastActiveMiniFrame = nullptr;
}

// Runs in the constructor, which ignores the result, and again in PreCreateWindow, where a failure
// stops the creation.
bool CExtMiniDockFrameWnd::RegisterMiniFrameClass()
{
    return ext_docking_detail::RegisterGlobalWindowClass(ext_class_name::kWindowClassMiniDockFrameWnd,
                                                         CS_GLOBALCLASS | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
}

BOOL CExtMiniDockFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterMiniFrameClass())
        return FALSE;
    // The class name goes in before the base call, so that the base works with the final class.
    // The extended styles below are changed after it, so that nothing the base sets can bring the
    // right-to-left bits back.
    cs.lpszClass = ext_class_name::kWindowClassMiniDockFrameWnd;
    if (!CMiniDockFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~(WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return TRUE;
}

CDockBar* CExtMiniDockFrameWnd::CreateFloatingDockBarObject()
{
    // The dock bar lives on the heap and is marked to delete itself, so the caller gets a pointer
    // it should not delete.
    CExtDockBar* pDockBar = new CExtDockBar(0);
    pDockBar->m_bFloating = TRUE;
    pDockBar->m_bAutoDelete = TRUE;
    return pDockBar;
}

BOOL CExtMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle)
{
    if (!CMiniDockFrameWnd::Create(pParent, dwBarStyle))
        return FALSE;
    // The frame floats bars again: what it stores is its layout once more.
    if (pParent != nullptr)
        ext_docking_detail::SetFloatingBarsLost(pParent->GetSafeHwnd(), false);
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    if (m_pDockBar != nullptr)
    {
        m_pDockBar->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        m_pDockBar->ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0, SWP_FRAMECHANGED);
    }
    // The border and caption are painted by PaintNcArea and measured by OnNcCalcSize. With these
    // styles left on, the system would treat the window as one with a standard caption and sizing
    // border. OnWindowPosChanging removes them again if they return.
    ModifyStyle(WS_CAPTION | WS_THICKFRAME | 0x200, 0);
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again, so the client area is measured
    // anew once the edge styles are gone.
    ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME | WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0,
                  SWP_FRAMECHANGED);
    // One-shot: OnTimer kills it at its first tick. By then Create has returned and the caller has
    // had the chance to put a bar into the frame, whose floating size can then be applied.
    SetTimer(TIMER_FLOATING_SIZE, 1, nullptr);
    // The display can raise the owner over the frame at any time, later than
    // the click or activation that caused it and with no window message
    // (a frame just floated came up under its owner and stayed there under
    // load): the frame checks all its life that it is above its owner.
    SetTimer(TIMER_ABOVE_OWNER, kAboveOwnerMs, nullptr);
    // The flag is read for the timer only at creation. Setting it later changes the mouse move
    // handlers of existing frames but does not start this timer for them.
    if (g_bAutoActivate)
        SetTimer(TIMER_AUTO_ACTIVATE, 50, nullptr);
    EnableToolTips(TRUE);
    if (m_wndToolTip.Create(this))
        m_wndToolTip.Activate(TRUE);
    return TRUE;
}

BOOL CExtMiniDockFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // A tooltip control does not see the mouse messages of other windows by itself, so they are
    // relayed before dispatch. The handle test covers a tooltip whose creation failed in Create.
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.RelayEvent(pMsg);
    return CMiniDockFrameWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// The held bar

CControlBar* CExtMiniDockFrameWnd::GetFirstFloatingBar() const
{
    // Takes the first child window of the dock bar in Z order, visible or not, and does not look
    // at the bar array. The result is null when there is no dock bar window, no child, or a child
    // without a permanent control bar object.
    if (m_pDockBar == nullptr || m_pDockBar->GetSafeHwnd() == nullptr)
        return nullptr;
    HWND hChild = ::GetWindow(m_pDockBar->m_hWnd, GW_CHILD);
    return hChild != nullptr ? DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(hChild)) : nullptr;
}

// With bInner true the result is the bar that the dock bar holds directly, even if that is a
// container. With false it is the one visible bar inside the container, if there is exactly one
// that qualifies. A container showing a single palette gives the container for true and the
// palette for false; one showing two palettes gives the container both times. Sizing uses true;
// caption buttons and menus use false.
CExtControlBar* CExtMiniDockFrameWnd::FindFloatingBarImpl(bool bInner)
{
    CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, GetFirstFloatingBar());
    if (pBar == nullptr || bInner)
        return pBar;
    if (CExtControlBar* pCaptionBar = FindCaptionBar())
        return pCaptionBar;
    return pBar;
}

// Falls back to the plain control bar when the frame holds one that is not a toolkit bar, so the
// result can be of either kind and the caller has to check the type.
CObject* CExtMiniDockFrameWnd::FindFloatingBar()
{
    CExtControlBar* pBar = FindFloatingBarImpl(false);
    if (pBar != nullptr)
        return pBar;
    return GetFirstFloatingBar();
}

// Gives null for no visible bar as well as for two or more. It also gives null when the one
// visible bar is not a toolkit bar, since the count is then 1 but nothing was recorded.
CExtControlBar* CExtMiniDockFrameWnd::FindSingleVisibleBar()
{
    if (m_pDockBar == nullptr || m_pDockBar->GetSafeHwnd() == nullptr)
        return nullptr;
    CExtControlBar* pFound = nullptr;
    int nCount = 0;
    CountVisibleBars(m_pDockBar, pFound, nCount);
    return nCount == 1 ? pFound : nullptr;
}

CExtControlBar* CExtMiniDockFrameWnd::FindCaptionBar()
{
    CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, GetFirstFloatingBar());
    if (pContainer == nullptr)
        return nullptr;
    // The one visible bar inside the container, when it is a toolkit bar of
    // this frame that is not fixed size.
    CExtControlBar* pBar = FindSingleVisibleBar();
    // The bar found can be the container itself, when that is a tabbed group without a selected
    // bar. It is rejected then, and FindFloatingBarImpl falls back to the same object anyway.
    if (pBar == nullptr || pBar == pContainer || IsFixedSizeBar(pBar) || pBar->m_pDockSite == nullptr ||
        pBar->GetParentFrame() != this || !pBar->IsVisible())
        return nullptr;
    return pBar;
}

// False goes together with an empty text, either because no single bar speaks for the container or
// because that bar has no caption.
bool CExtMiniDockFrameWnd::GetCaptionText(CString& sText)
{
    sText.Empty();
    CExtControlBar* pBar = FindCaptionBar();
    if (pBar == nullptr)
        return false;
    pBar->GetBarCaptionText(1, sText);
    return !sText.IsEmpty();
}

// Tries sources in turn until one gives a text. A plain container takes the caption of its one
// visible bar, while a tabbed group or a simple bar gives its own. If that is empty the held bar
// is asked, which for a container with several visible bars is the container itself. The window
// text is used only when no toolkit bar is held.
void CExtMiniDockFrameWnd::GetShownCaptionText(CString& sText)
{
    sText.Empty();
    CExtControlBar* pOuter = FindFloatingBarImpl(true);
    CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, pOuter);
    if (pContainer != nullptr && !pContainer->IsKindOf(RUNTIME_CLASS(CExtDynTabControlBar)))
        GetCaptionText(sText);
    else if (pOuter != nullptr)
        pOuter->GetBarCaptionText(1, sText);
    if (!sText.IsEmpty())
        return;
    if (CExtControlBar* pHeld = FindFloatingBarImpl(false))
        pHeld->GetBarCaptionText(1, sText);
    else
        GetWindowText(sText);
}

// ---------------------------------------------------------------------------
// Metrics and layout

void CExtMiniDockFrameWnd::GetFrameMetrics(int& nBorderX, int& nBorderY, int& nCaptionHeight)
{
    // These values stand unless the paint manager changes them, as they are passed in by
    // reference. The bar passed is the directly held one, so the sizes do not change when another
    // page or inner bar becomes the one shown.
    nBorderX = nBorderY = 3;
    nCaptionHeight = 17;
    PM()->GetFloatingFrameMetrics(nBorderX, nBorderY, nCaptionHeight, this, FindFloatingBarImpl(true), 0);
}

// The inverse of the default calculation in OnNcCalcSize; the two must be changed together. With
// borders of 3 and a caption of 17, a client rectangle of (0, 0, 100, 50) becomes (-3, -20, 103,
// 53), so a 100 by 50 client needs a 106 by 73 window.
void CExtMiniDockFrameWnd::CalcWindowRect(LPRECT lpClientRect, UINT)
{
    int bx = 0, by = 0, ch = 0;
    GetFrameMetrics(bx, by, ch);
    lpClientRect->left -= bx;
    lpClientRect->right += bx;
    lpClientRect->top -= by + ch;
    lpClientRect->bottom += by;
}

void CExtMiniDockFrameWnd::RecalcLayout(BOOL bNotify)
{
    // The base class can lay out the frame while a layout is already running; the flag stops that
    // from nesting.
    if (m_hWnd == nullptr || m_bInRecalcLayout)
        return;
    CMiniDockFrameWnd::RecalcLayout(bNotify);
    // Sent, not posted, so the caption matches the new layout when the call returns.
    SendMessage(WM_NCPAINT);
}

void CExtMiniDockFrameWnd::RecalcFrameCaption()
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    // The non-client area is painted in window coordinates, so the rectangle is moved to the
    // origin and the caption and button rectangles are stored relative to the window's corner. The
    // mouse handlers subtract the window corner from a screen point before they compare.
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
    int bx = 0, by = 0, ch = 0;
    GetFrameMetrics(bx, by, ch);
    RECT rcCaption = {bx, by, rcWnd.right - bx, by + ch};
    PM()->GetFloatingFrameCaptionRect(rcCaption, this, FindFloatingBarImpl(true));
    m_rcFrameCaption = rcCaption;
    // This button is used only while no toolkit bar is held; otherwise the bar brings its own
    // buttons. With a caption ending at 197 and a system button width of 17 it spans 180 to 194.
    m_rcFrameButton.SetRect(m_rcFrameCaption.right - ::GetSystemMetrics(SM_CXSMSIZE), m_rcFrameCaption.top + 2,
                            m_rcFrameCaption.right - 3, m_rcFrameCaption.bottom - 2);
}

// The buttons belong to the held bar but lie in this frame's caption, so they have to be placed
// again whenever the frame's size or position changes.
void CExtMiniDockFrameWnd::NcButtonsLayout()
{
    if (CExtControlBar* pBar = FindFloatingBarImpl(false))
    {
        pBar->NcButtonsInit();
        pBar->NcButtonsReposition();
    }
}

void CExtMiniDockFrameWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The paint manager can take over the whole calculation, in which case the rectangle is left
    // as it set it.
    if (PM()->OnFloatingFrameNcCalcSize(lpncsp, this, FindFloatingBarImpl(true)))
        return;
    (void)bCalcValidRects;
    int bx = 0, by = 0, ch = 0;
    GetFrameMetrics(bx, by, ch);
    RECT& rc = lpncsp->rgrc[0];
    rc.left += bx;
    rc.right -= bx;
    rc.top += by + ch;
    rc.bottom -= by;
    // A window smaller than its own borders would give an inverted client rectangle; it is made
    // empty instead.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    if (rc.right < rc.left)
        rc.right = rc.left;
}

// ---------------------------------------------------------------------------
// Hit testing

LRESULT CExtMiniDockFrameWnd::OnNcHitTest(CPoint point)
{
    CExtControlBar* pBar = FindFloatingBarImpl(false);
    // HTNOWHERE keeps the frame out of the mouse handling while any bar is being dragged, and for
    // good when the held bar may not change its docking.
    if (CExtControlBar::GetDraggedBar() != nullptr || (pBar != nullptr && !pBar->IsDockingToggleEnabled(pBar)))
        return HTNOWHERE;
    if ((GetStyle() & MFS_MOVEFRAME) != 0)
        ModifyStyle(MFS_MOVEFRAME, 0);
    CRect W;
    GetWindowRect(&W);
    if (!W.PtInRect(point))
        return HTNOWHERE;
    int bx = 0, by = 0, ch = 0;
    GetFrameMetrics(bx, by, ch);
    UINT nHit = HTCLIENT;
    const bool bNearLeft = point.x < W.left + ch, bNearRight = point.x >= W.right - by;
    const bool bNearTop = point.y < W.top + ch, bNearBottom = point.y >= W.bottom - ch;
    // The sides are tested before the caption, so the topmost strip resizes and does not move.
    // With a border of 3, a caption of 17 and the window top at 100, rows 100 to 102 are the top
    // side, 103 to 119 the caption, and from 120 on the client area begins.
    if (point.y < W.top + by)
        nHit = SideOrCornerHit(HTTOP, bNearLeft, HTTOPLEFT, bNearRight, HTTOPRIGHT);
    else if (point.y >= W.bottom - by)
        nHit = SideOrCornerHit(HTBOTTOM, bNearLeft, HTBOTTOMLEFT, bNearRight, HTBOTTOMRIGHT);
    else if (point.x < W.left + bx)
        nHit = SideOrCornerHit(HTLEFT, bNearTop, HTTOPLEFT, bNearBottom, HTBOTTOMLEFT);
    else if (point.x >= W.right - bx)
        nHit = SideOrCornerHit(HTRIGHT, bNearTop, HTTOPRIGHT, bNearBottom, HTBOTTOMRIGHT);
    else if (point.y < W.top + by + ch)
        nHit = HTCAPTION;
    if (pBar == nullptr)
        return nHit;
    // The caption repaints when the hover of its buttons changes, not at
    // every hit test: a paint posted per hit test keeps the queue's posted
    // messages coming ahead of the mouse input (a hit test runs for every
    // cursor update), and a press on the caption would never arrive.
    const UINT nButtonHit = pBar->NcButtonsHitTest(point);
    const bool bWasHover = pBar->m_bNcHover;
    if (nButtonHit != HTCLIENT)
    {
        pBar->m_bNcHover = true;
        // No message is sure to arrive when the pointer leaves a button, so OnTimer polls the
        // cursor and clears the hover flag. Setting the same timer again on a later hit test only
        // restarts its period.
        SetTimer(TIMER_BAR_BUTTONS, 20, nullptr);
        if (!bWasHover)
            PostMessage(WM_NCPAINT);
        return nButtonHit;
    }
    pBar->m_bNcHover = false;
    // A fixed-size bar picks its size from a length along one direction, so a corner has to stand
    // for a single side. ResizingStep maps the corners in the same way.
    if (IsFixedSizeBar(pBar))
    {
        switch (nHit)
        {
        case HTTOPLEFT:
        case HTTOPRIGHT:
            nHit = HTTOP;
            break;
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            nHit = HTBOTTOM;
            break;
        default:
            break;
        }
        // The eight side and corner codes are consecutive numbers, so one range test covers them.
        // For a bar with this flag its sides act as caption: a press there drags the frame and
        // does not resize it.
        if (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT &&
            (ext_docking_detail::ToolBars().GetToolBarBarFlags(pBar) & 1) != 0)
            nHit = HTCAPTION;
    }
    if (bWasHover)
        PostMessage(WM_NCPAINT);
    return nHit;
}

// ---------------------------------------------------------------------------
// Painting

void CExtMiniDockFrameWnd::OnNcPaint()
{
    // The drawing is kept apart in PaintNcArea so that WM_PRINT can run it on a device context of
    // the caller.
    ext_docking_detail::PaintNcAreaBuffered(*this, [this](CDC& dc) {
        PaintNcArea(dc);
        PM()->OnPaintSessionComplete(this, 0);
    });
}

void CExtMiniDockFrameWnd::PaintNcArea(CDC& dc)
{
    CExtPaintManager* pPM = PM();
    CExtControlBar* pOuter = FindFloatingBarImpl(true);
    CExtControlBar* pHeld = FindFloatingBarImpl(false);
    const bool bResizable = pOuter != nullptr && !IsFixedSizeBar(pOuter);
    const HWND hFocus = ::GetFocus();
    // The active look follows the keyboard focus, not the activation state: the caption is active
    // when the focus is in this frame or in a window below it.
    const bool bActive = hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    CRect rcWnd, rcClient;
    ext_docking_detail::GetNcAreaRects(*this, rcWnd, rcClient);
    // The stored rectangles may date from another window size, so they are computed anew before
    // painting uses them.
    RecalcFrameCaption();
    {
        CExtPaintManager::BarFramePaintData data(this, rcWnd, rcClient, bActive, true, bResizable, false);
        pPM->PaintDockingFrame(dc, data);
    }
    CString sText;
    GetShownCaptionText(sText);
    RECT rcText = m_rcFrameCaption;
    // The caption text must end before the buttons: the bar cuts its own buttons out of the
    // rectangle, and without a bar the text ends at the frame's button. On a very narrow frame the
    // result could be inverted, which the test further down turns into an empty rectangle.
    if (pHeld != nullptr)
        pHeld->NcButtonsExcludeFromCaption(rcText);
    else
        rcText.right = m_rcFrameButton.left;
    ::InflateRect(&rcText, -2, 0);
    if (rcText.right < rcText.left)
        rcText.right = rcText.left;
    CExtControlBar* pSingle = FindSingleVisibleBar();
    CObject* pOwner = pSingle != nullptr ? static_cast<CObject*>(pSingle) : static_cast<CObject*>(this);
    CExtPaintManager::BarCaptionPaintData data(pOwner, m_rcFrameCaption, rcText, bActive, true, false, bResizable,
                                               sText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(sText),
                                               g_ResourceManager->IsLayoutRTL());
    bool bPhaseOn = false;
    // Custom colours apply only in the on phase of a flashing caption; in the off phase the
    // caption is painted as usual, and the change between the two makes the flash. A colour of -1
    // means that none was set, and the highlight colours stand in.
    if (pSingle != nullptr && pSingle->IsFlashCaptionActive(&bPhaseOn) && bPhaseOn)
    {
        data.m_bUseCustomColors = true;
        data.m_clrText = pSingle->m_clrFlashText != COLORREF(-1) ? pSingle->m_clrFlashText
                                                                 : pPM->GetColor(COLOR_HIGHLIGHTTEXT, pSingle);
        data.m_clrBackground =
            pSingle->m_clrFlashBack != COLORREF(-1) ? pSingle->m_clrFlashBack : pPM->GetColor(COLOR_HIGHLIGHT, pSingle);
    }
    // The clip keeps the gripper inside the caption. It is undone before the buttons are painted,
    // and they come last because the caption background would cover them.
    const int nSaved = dc.SaveDC();
    dc.IntersectClipRect(&m_rcFrameCaption);
    pPM->PaintGripper(dc, data);
    dc.RestoreDC(nSaved);
    if (pHeld != nullptr)
        pHeld->PaintNcButtons(dc);
}

void CExtMiniDockFrameWnd::OnPaint()
{
    // Created before the early return below, because it is this object that validates the update
    // region. Without it the system would keep sending WM_PAINT.
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty() || !dcPaint.RectVisible(&rcClient))
        return;
    // Has to come before the memory device context is made: its content goes to this one, and the
    // excluded areas keep it from painting over the child windows.
    ExcludeChildAreas(dcPaint.GetSafeHdc(), m_hWnd);
    CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    CExtPaintManager* pPM = PM();
    if (!(pPM->IsDockerBackgroundInherited(this) && pPM->PaintDockerBackground(true, &dc, this)))
        dc.FillSolidRect(&rcClient, pPM->GetColor(1000, this));
}

BOOL CExtMiniDockFrameWnd::OnEraseBkgnd(CDC*)
{
    // Claims that the erasing is done, as OnPaint fills the whole client area itself; erasing
    // first would only flicker.
    return TRUE;
}

LRESULT CExtMiniDockFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_DISPLAYCHANGE:
    {
        const LRESULT lResult = CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
        Invalidate(TRUE);
        return lResult;
    }
    case WM_DESTROY:
        // Destroyed while holding a bar (its frame is being destroyed and
        // takes its owned windows first): the frame's floating layout is
        // gone and must not be stored as the user's.
        if (CControlBar* pBar = GetFirstFloatingBar(); pBar != nullptr && pBar->m_pDockSite != nullptr)
            ext_docking_detail::SetFloatingBarsLost(pBar->m_pDockSite->GetSafeHwnd(), true);
        m_bNcActive = false;
        KillTimer(TIMER_AUTO_ACTIVATE);
        // A handle left behind would get a paint message from the next frame that becomes active,
        // and the system may by then have given the value to another window.
        if (g_hWndLastActiveMiniFrame == m_hWnd)
            g_hWndLastActiveMiniFrame = nullptr;
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC != nullptr && (lParam & PRF_NONCLIENT) != 0)
        {
            // The device context belongs to the sender. It has to be detached before the wrapper
            // goes out of scope, as the destructor would otherwise delete it.
            CDC dc;
            dc.Attach(hDC);
            PaintNcArea(dc);
            dc.Detach();
        }
        if (hDC != nullptr && (lParam & PRF_CHILDREN) != 0)
            SendDcMessageToChildren(m_hWnd, message, hDC, lParam, true);
        return 1;
    }
    case WM_SYSCOLORCHANGE:
    {
        const LRESULT lResult = CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
        g_PaintManager.OnSysColorChange(this);
        return lResult;
    }
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
    {
        const LRESULT lResult = CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
        if (message == WM_THEMECHANGED)
            g_PaintManager.OnThemeChanged(this, wParam, lParam);
        // Theme and system settings can change the border and caption sizes. SWP_FRAMECHANGED has
        // the non-client area measured anew before the layout that depends on it. The timer then
        // fits the frame to a fixed-size bar under the new metrics.
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        RecalcLayout();
        if (FindFloatingBarImpl(false) != nullptr)
        {
            RecalcFrameCaption();
            SetTimer(TIMER_FLOATING_SIZE, 1, nullptr);
        }
        return lResult;
    }
    default:
        break;
    }
    return CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Activation

BOOL CExtMiniDockFrameWnd::OnNcActivate(BOOL bActive)
{
    m_bNcActive = bActive != FALSE;
    if (bActive)
    {
        // The frame active before repaints its caption inactive.
        if (g_hWndLastActiveMiniFrame != nullptr && g_hWndLastActiveMiniFrame != m_hWnd &&
            ::IsWindow(g_hWndLastActiveMiniFrame))
            ::SendMessage(g_hWndLastActiveMiniFrame, WM_NCPAINT, 0, 0);
        g_hWndLastActiveMiniFrame = m_hWnd;
    }
    const BOOL bResult = CMiniDockFrameWnd::OnNcActivate(bActive);
    CExtControlBar* pBar = FindFloatingBarImpl(false);
    if (pBar != nullptr)
        pBar->OnFrameNcActivate(bActive != FALSE);
    // Posted, so that the caption is painted after the activation is complete. Its colour depends
    // on the focus, which can still move during the activation.
    if ((GetStyle() & WS_VISIBLE) != 0)
        PostMessage(WM_NCPAINT);
    if (bActive && pBar != nullptr)
        pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return bResult;
}

// Called at each tick of its timer and when the frame is shown, so it must do nothing in the usual
// case: the frame is moved only when the owner is really found above it. A hidden frame or owner
// is left alone.
void CExtMiniDockFrameWnd::KeepAboveOwner()
{
    const HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndOwner == nullptr || !::IsWindowVisible(m_hWnd) || !::IsWindowVisible(hWndOwner))
        return;
    bool bOwnerAbove = false;
    for (HWND h = ::GetWindow(m_hWnd, GW_HWNDPREV); h != nullptr; h = ::GetWindow(h, GW_HWNDPREV))
        if (h == hWndOwner)
        {
            bOwnerAbove = true;
            break;
        }
    if (!bOwnerAbove)
        return;
    // The frame goes right behind the window above its owner, which is just above the owner and no
    // higher. From the order A, owner, frame it becomes A, frame, owner, so A keeps its place.
    // Without a window above the owner the frame goes to the top.
    const HWND hWndAbove = ::GetWindow(hWndOwner, GW_HWNDPREV);
    ::SetWindowPos(m_hWnd, hWndAbove != nullptr ? hWndAbove : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// ---------------------------------------------------------------------------
// Mouse

void CExtMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // In customize mode the site's open node popup is hidden first.
    CExtDockingToolBarServices& toolBars = ext_docking_detail::ToolBars();
    if (CExtCustomizeSite* pSite = toolBars.FindSiteForWindow(m_hWnd))
        if (toolBars.IsCustomizeMode(pSite))
            toolBars.HideNodePopup(pSite);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    CExtControlBar* pBar = FindFloatingBarImpl(false);
    // A press on the frame's own button must not start a move, so it ends here.
    if (pBar == nullptr && m_rcFrameButton.PtInRect(CPoint(point - rcWnd.TopLeft())))
        return;
    if (nHitTest == HTCAPTION)
    {
        ActivateTopParent();
        CExtControlBar* pInner = FindFloatingBarImpl(true);
        // Above the frame in every mode; in customize mode without taking
        // the activation (the Customize dialog keeps it).
        if (pInner == nullptr || !pInner->IsCustomizeMode())
            BringWindowToTop();
        else
            SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // A floating dock bar that may hold several bars is moved as a window by the default
        // handling further down. Otherwise the held bar itself is dragged, so that it can dock.
        if (m_pDockBar != nullptr && (m_pDockBar->m_dwStyle & CBRS_FLOAT_MULTI) == 0 && pBar != nullptr)
        {
            if (!IsFixedSizeBar(pBar) || pBar->IsResizingWithContent())
            {
                // The second point is the press relative to the window's corner, less the shorter
                // caption side in x and half of it in y. For a window at (200, 300), a press at
                // (260, 310) and a side of 17 it is (43, 2).
                const CRect& rcCaption = pBar->GetCaptionRect();
                const int s = AfxMin(rcCaption.Width(), rcCaption.Height());
                pBar->TrackDragging(point, CPoint(point.x - rcWnd.left - s, point.y - rcWnd.top - s / 2),
                                    ::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
            }
            else if (pBar->m_pDockContext != nullptr)
            {
                // The dock context's outline drag starts once the pointer
                // leaves the system's drag rectangle: a click leaves the
                // bar in its frame (it floated it into a new one, placed by
                // the bar's own corner, below the frame in customize mode).
                if (!DetectDragStart(m_hWnd, point.x, point.y, WM_LBUTTONUP))
                    return;
                // The handle is saved because the bar may no longer exist when the drag returns.
                // The bar pointer is used again only after the handle has proved to be a live
                // window.
                const HWND hWndBar = pBar->m_hWnd;
                pBar->m_pDockContext->StartDrag(point);
                // Floated into another frame: that one shows above the frame.
                CFrameWnd* pNewFrame = ::IsWindow(hWndBar) && pBar->IsFloating() ? pBar->GetParentFrame() : nullptr;
                if (pNewFrame != nullptr && pNewFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
                    pNewFrame->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
            return;
        }
        Default();
        return;
    }
    if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT)
    {
        ActivateTopParent();
        CControlBar* pFirst = GetFirstFloatingBar();
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pFirst);
        // A control bar that is not of the toolkit has none of the size fields that ResizingStep
        // needs, so the system's own sizing handles it.
        if (pExt == nullptr)
        {
            Default();
            return;
        }
        if (IsFixedSizeBar(pExt) && !pExt->IsResizingWithContent())
        {
            if (pExt->m_pDockContext != nullptr)
                pExt->m_pDockContext->StartResize(nHitTest, point);
            return;
        }
        BeginResizing(nHitTest, point);
        return;
    }
    // Swallowed, as the default handling would start the system's tracking of its standard
    // buttons. The bar's buttons act on release, in OnNcLButtonUp.
    if (nHitTest == HTGROWBOX || nHitTest == HTMINBUTTON || nHitTest == HTMAXBUTTON)
        return;
    Default();
}

void CExtMiniDockFrameWnd::OnNcLButtonUp(UINT nHitTest, CPoint point)
{
    if (IsResizing())
    {
        CancelResizing();
        return;
    }
    if (CExtControlBar::GetDraggedBar() != nullptr)
        return;
    CExtControlBar* pBar = FindFloatingBarImpl(false);
    if (pBar != nullptr && pBar->m_bNcHover)
    {
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        const CPoint ptWnd = point - rcWnd.TopLeft();
        // A click can close the bar and destroy this frame with it, so the handle is kept in a
        // local that stays readable afterwards.
        const HWND hWnd = m_hWnd;
        // The loop goes over a copy because a click handler may change the bar's button array
        // while it is walked. It ends as soon as a button reports the click handled or the frame's
        // window is gone.
        std::vector<CExtBarNcAreaButton*> arrButtons;
        for (CExtBarNcAreaButton* pButton : pBar->m_arrNcButtons)
            if (pButton != nullptr && pButton->IsVisible())
                arrButtons.push_back(pButton);
        for (CExtBarNcAreaButton* pButton : arrButtons)
        {
            if (pButton->OnClick(ptWnd) || !::IsWindow(hWnd))
                return;
        }
        return;
    }
    CMiniDockFrameWnd::OnNcLButtonUp(nHitTest, point);
}

void CExtMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    if (nHitTest == HTCAPTION && m_rcFrameButton.PtInRect(CPoint(point - rcWnd.TopLeft())) &&
        FindFloatingBarImpl(false) == nullptr)
        return;
    // The bar the floating dock bar holds docks back: a tab group as a
    // whole, not the page its caption shows (a page docks nowhere but in
    // its group, so the group floated by a double click stayed floating).
    CExtControlBar* pBar = FindFloatingBarImpl(true);
    if (pBar == nullptr)
    {
        CMiniDockFrameWnd::OnNcLButtonDblClk(nHitTest, point);
        return;
    }
    if (pBar->IsDockingToggleEnabled(pBar))
        pBar->ToggleDocking();
}

void CExtMiniDockFrameWnd::OnNcRButtonDown(UINT nHitTest, CPoint point)
{
    if (IsResizing())
    {
        CancelResizing();
        return;
    }
    if (nHitTest != HTCAPTION)
    {
        CMiniDockFrameWnd::OnNcRButtonDown(nHitTest, point);
        return;
    }
    CExtControlBar* pBar = FindFloatingBarImpl(false);
    CFrameWnd* pFrame = pBar != nullptr ? pBar->GetDockingFrame() : nullptr;
    POINT ptCursor;
    // The null frame is tested first; it also covers a missing bar, so the bar is used in the rest
    // of the condition only when it exists.
    if (pFrame == nullptr || pBar->IsCustomizeMode() || CExtControlBar::IsContextHelpModeActive(m_hWnd) ||
        !::GetCursorPos(&ptCursor))
        return;
    CExtControlBar::TrackFrameBarsMenu(pFrame, pBar, CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_MINI_FRAME_CAPTION,
                                       WM_NCRBUTTONDOWN, ptCursor);
}

void CExtMiniDockFrameWnd::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    // Raising the frame over an open menu or during a drag would disturb either, so both suspend
    // the raising by pointer.
    if (g_bAutoActivate && !CExtPopupMenuWnd::IsAnyMenuTracking() && CExtControlBar::GetDraggedBar() == nullptr)
        BringWindowToTop();
    if (IsResizing())
        return;
    CMiniDockFrameWnd::OnNcMouseMove(nHitTest, point);
    UpdateNcHover(point, true);
}

void CExtMiniDockFrameWnd::UpdateNcHover(CPoint ptScreen, bool bShowTips)
{
    CExtControlBar* pBar = FindFloatingBarImpl(false);
    if (pBar == nullptr)
    {
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        const bool bHover = m_rcFrameButton.PtInRect(CPoint(ptScreen - rcWnd.TopLeft())) != FALSE;
        if (bHover != m_bFrameButtonHover)
        {
            m_bFrameButtonHover = bHover;
            PostMessage(WM_NCPAINT);
        }
        // Polls the cursor while the button is hot, as the pointer can leave the frame without
        // another message here. The tick that finds it outside repaints the button and kills the
        // timer.
        if (bHover)
            SetTimer(TIMER_FRAME_BUTTON, 20, nullptr);
        else
            KillTimer(TIMER_FRAME_BUTTON);
        return;
    }
    CExtBarNcAreaButton* pButton = nullptr;
    // Called for the button it hands back; the returned hit code is not needed here.
    pBar->NcButtonsHitTest(ptScreen, &pButton);
    if (pButton != nullptr && bShowTips && !pBar->m_bSuppressTips)
        pBar->ShowNcButtonTip();
}

void CExtMiniDockFrameWnd::UpdateNcHoverFromCursor()
{
    // Runs from the timer, so it updates the hover state without showing tips: those belong to
    // real mouse moves.
    CPoint pt;
    if (::GetCursorPos(&pt))
        UpdateNcHover(pt, false);
}

INT_PTR CExtMiniDockFrameWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    auto* pThis = const_cast<CExtMiniDockFrameWnd*>(this);
    CExtControlBar* pBar = pThis->FindFloatingBarImpl(false);
    if (pTI == nullptr || m_wndToolTip.GetSafeHwnd() == nullptr || pBar == nullptr ||
        (pBar->GetBarStyle() & CBRS_TOOLTIPS) == 0)
        return -1;
    // The point comes in this frame's client coordinates, while the bar expects its own, so it
    // goes through screen coordinates.
    CPoint ptBar = point;
    ClientToScreen(&ptBar);
    pBar->ScreenToClient(&ptBar);
    const INT_PTR nHit = static_cast<CWnd*>(pBar)->OnToolHitTest(ptBar, pTI);
    // LPSTR_TEXTCALLBACK is a marker value and not a string, so it must be neither passed on nor
    // freed.
    if (nHit >= 0 && pTI->lpszText != nullptr && pTI->lpszText != LPSTR_TEXTCALLBACK)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        pThis->m_wndToolTip.AddTool(pThis, pTI->lpszText, &rcClient, 1);
        // The tip control keeps its own copy; nobody else frees this one.
        ::free(pTI->lpszText);
        pTI->lpszText = nullptr;
    }
    // The result is -1 even when a tip was found: the frame has handed the text to its own
    // tooltip, and a hit reported here could show a second one.
    return -1;
}

void CExtMiniDockFrameWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (g_bAutoActivate && !CExtPopupMenuWnd::IsAnyMenuTracking())
        BringWindowToTop();
    if (IsResizing())
    {
        // The live position is used, not the message's point, which is in client coordinates and
        // may be out of date since the window itself moves during a resize.
        CPoint ptScreen;
        ::GetCursorPos(&ptScreen);
        ResizingStep(ptScreen);
        return;
    }
    CMiniDockFrameWnd::OnMouseMove(nFlags, point);
}

void CExtMiniDockFrameWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    // With the mouse captured the release arrives as a client message even over the border, so the
    // normal end of a resize is here.
    if (IsResizing())
    {
        CancelResizing();
        return;
    }
    CMiniDockFrameWnd::OnLButtonUp(nFlags, point);
}

void CExtMiniDockFrameWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (IsResizing())
    {
        CancelResizing();
        return;
    }
    CMiniDockFrameWnd::OnRButtonDown(nFlags, point);
}

void CExtMiniDockFrameWnd::OnCancelMode()
{
    CMiniDockFrameWnd::OnCancelMode();
    CExtPopupMenuWnd::CancelMenuTracking();
    CWnd::CancelToolTips();
    CancelResizing();
}

void CExtMiniDockFrameWnd::OnCaptureChanged(CWnd* pWnd)
{
    // Another window has taken the capture, so no more mouse messages are sure to come and the
    // resize cannot go on.
    if (IsResizing() && (pWnd == nullptr || pWnd->m_hWnd != m_hWnd))
    {
        CancelResizing();
        return;
    }
    CMiniDockFrameWnd::OnCaptureChanged(pWnd);
}

// ---------------------------------------------------------------------------
// Resizing

void CExtMiniDockFrameWnd::BeginResizing(UINT nHitTest, CPoint ptScreen)
{
    CExtPopupMenuWnd::CancelMenuTracking();
    CWnd::CancelToolTips();
    CExtControlBar* pBar = FindFloatingBarImpl(true);
    if (pBar == nullptr || !pBar->IsDockingToggleEnabled(pBar))
        return;
    if (IsFixedSizeBar(pBar) && !pBar->IsResizingWithContent())
    {
        if (pBar->m_pDockContext != nullptr)
            pBar->m_pDockContext->StartResize(nHitTest, ptScreen);
        return;
    }
    if (nHitTest < HTLEFT || nHitTest > HTBOTTOMRIGHT)
        return;
    m_nResizingHitTest = nHitTest;
    const bool bResizable = !IsFixedSizeBar(pBar);
    // This style makes a floating frame fit itself to its bars, which would work against the sizes
    // ResizingStep sets. CancelResizing puts it back.
    if (bResizable)
        ModifyStyle(FWS_SNAPTOBARS, 0);
    BringWindowToTop();
    CExtMouseCaptureSink::SetCapture(m_hWnd);
    GetWindowRect(&m_rcResizingStart);
    // Messages handled in the loop can destroy the frame or the bar. The loop condition tests the
    // saved frame handle before it reads a member, and the last notification tests the bar's
    // handle before it uses the pointer.
    const HWND hWnd = m_hWnd, hWndBar = pBar->m_hWnd;
    // The last two arguments mark the start and the end of the operation: true and false here,
    // both false for each step, false and true after the loop.
    pBar->OnDragPhaseNotify(pBar, 4, true, false);
    ResizingStep(ptScreen);
    pBar->OnDragPhaseNotify(pBar, 4, false, false);
    while (::IsWindow(hWnd) && m_nResizingHitTest != 0)
    {
        MSG msg;
        // The message is only looked at and stays in the queue, so the loop can end on it and
        // leave it for the normal dispatch.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (CExtControlBar::g_bEnableOnIdleCalls)
            {
                // Idle work goes on until OnIdle returns FALSE, which says that nothing is left to
                // do.
                for (LONG nIdle = 0; AfxGetThread()->OnIdle(nIdle); ++nIdle)
                {}
            }
            // The idle work above may have peeked at input that came meanwhile:
            // wake for any message in the queue, seen or not.
            ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        if (msg.message == WM_ACTIVATEAPP || msg.message == WM_COMMAND ||
            (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST))
        {
            // The message stays queued for its window.
            CancelResizing();
            break;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            // Queued moves are dropped down to the last, and the step uses the live cursor
            // position. A slow layout thus skips steps and does not lag behind the pointer.
            while (::PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
            {}
            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            ResizingStep(ptCursor);
            pBar->OnDragPhaseNotify(pBar, 4, false, false);
            continue;
        }
        // Checked before each message that is passed on: once the capture is gone, the release of
        // the button might never reach this frame.
        if (::GetCapture() != hWnd)
        {
            CancelResizing();
            break;
        }
        // PumpMessage returns FALSE on WM_QUIT and has then taken it from the queue. It is posted
        // again so that the outer message loop also ends.
        if (!AfxGetThread()->PumpMessage())
        {
            ::PostQuitMessage(0);
            CancelResizing();
            break;
        }
    }
    if (::IsWindow(hWndBar))
        pBar->OnDragPhaseNotify(pBar, 4, false, true);
}

void CExtMiniDockFrameWnd::ResizingStep(CPoint ptScreen)
{
    if (g_bInResizingStep || m_nResizingHitTest == 0 || ptScreen == m_ptLastResizeCursor)
        return;
    CExtControlBar* pBar = FindFloatingBarImpl(true);
    if (pBar == nullptr)
        return;
    // SetWindowPos and the layout below send messages that could start another step, which this
    // flag refuses. It is shared by all frames of this class, so a return added below must clear
    // it, or no frame could be resized any more.
    g_bInResizingStep = true;
    const bool bFixed = IsFixedSizeBar(pBar);
    UINT nHit = m_nResizingHitTest;
    if (bFixed)
    {
        // Corners act as the top or bottom edge.
        if (nHit == HTTOPLEFT || nHit == HTTOPRIGHT)
            nHit = HTTOP;
        else if (nHit == HTBOTTOMLEFT || nHit == HTBOTTOMRIGHT)
            nHit = HTBOTTOM;
    }
    const bool bLeft = nHit == HTLEFT || nHit == HTTOPLEFT || nHit == HTBOTTOMLEFT;
    const bool bRight = nHit == HTRIGHT || nHit == HTTOPRIGHT || nHit == HTBOTTOMRIGHT;
    const bool bTop = nHit == HTTOP || nHit == HTTOPLEFT || nHit == HTTOPRIGHT;
    const bool bBottom = nHit == HTBOTTOM || nHit == HTBOTTOMLEFT || nHit == HTBOTTOMRIGHT;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    // On the first step the gap between the pointer and the grabbed edge is stored, so the edge
    // does not jump to the pointer. With the right edge at 500 and the press at 498 the offset is
    // 2, and a pointer at 520 puts the edge at 522.
    if (m_ptLastResizeCursor == CPoint(-32767, -32767))
    {
        m_sizeResizeOffset.cx = bLeft ? rcWnd.left - ptScreen.x : (bRight ? rcWnd.right - ptScreen.x : 0);
        m_sizeResizeOffset.cy = bTop ? rcWnd.top - ptScreen.y : (bBottom ? rcWnd.bottom - ptScreen.y : 0);
    }
    m_ptLastResizeCursor = ptScreen;
    const CPoint ptWanted = ptScreen + m_sizeResizeOffset;
    CRect rcClient;
    GetClientRect(&rcClient);
    const CSize sizeNc(rcWnd.Width() - rcClient.Width(), rcWnd.Height() - rcClient.Height());
    CSize sizeMin(AfxMax(static_cast<int>(sizeNc.cx), pBar->GetMinWidth()),
                  AfxMax(static_cast<int>(sizeNc.cy), pBar->GetMinHeight()));
    CRect rc = rcWnd;
    // An edge pulled past the opposite one stops there, so the rectangle cannot turn inside out.
    // The minimum size is then applied to an ordered rectangle.
    if (bLeft)
        rc.left = AfxMin(static_cast<int>(ptWanted.x), static_cast<int>(rc.right));
    if (bRight)
        rc.right = AfxMax(static_cast<int>(ptWanted.x), static_cast<int>(rc.left));
    if (bTop)
        rc.top = AfxMin(static_cast<int>(ptWanted.y), static_cast<int>(rc.bottom));
    if (bBottom)
        rc.bottom = AfxMax(static_cast<int>(ptWanted.y), static_cast<int>(rc.top));
    if (!bFixed)
    {
        const CSize sizeFloatMin = pBar->GetMinFloatingSize();
        sizeMin.cx = AfxMax(sizeMin.cx, sizeFloatMin.cx);
        sizeMin.cy = AfxMax(sizeMin.cy, sizeFloatMin.cy);
    }
    // Below the minimum the far edge stays and the grabbed one stops.
    if (rc.Width() < sizeMin.cx)
    {
        if (bLeft)
            rc.left = rc.right - sizeMin.cx;
        else
            rc.right = rc.left + sizeMin.cx;
    }
    if (rc.Height() < sizeMin.cy)
    {
        if (bTop)
            rc.top = rc.bottom - sizeMin.cy;
        else
            rc.bottom = rc.top + sizeMin.cy;
    }
    if (!bFixed)
    {
        const CRect rcWork = GetWorkArea();
        // An empty work area means that it could not be found, and no upper limit is applied.
        // Otherwise an oversized frame gives way at the grabbed edge, as with the minimum.
        if (!rcWork.IsRectEmpty())
        {
            if (rc.Width() > rcWork.Width())
            {
                if (bLeft)
                    rc.left = rc.right - rcWork.Width();
                else
                    rc.right = rc.left + rcWork.Width();
            }
            if (rc.Height() > rcWork.Height())
            {
                if (bTop)
                    rc.top = rc.bottom - rcWork.Height();
                else
                    rc.bottom = rc.top + rcWork.Height();
            }
        }
        // The change of the window is added to the bar's size, which leaves out the borders. A
        // frame going from 300 to 320 adds 20 to the width, whatever the borders measure. It must
        // be done before RecalcLayout, which takes the frame's size from the bar.
        pBar->m_sizeFloated.cx += rc.Width() - rcWnd.Width();
        pBar->m_sizeFloated.cy += rc.Height() - rcWnd.Height();
        if (rc != rcWnd)
        {
            SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            RecalcLayout();
        }
        SetTimer(TIMER_FLOATING_SIZE, 1, nullptr);
    }
    else
    {
        const bool bAlongX = bLeft || bRight;
        // The bar is asked which size it takes for the wanted length. A left or right drag gives a
        // width; a top or bottom drag gives a height, which LM_LENGTHY tells the bar. The window
        // follows the answer, so it moves in the steps of the bar's layouts.
        const int nLength = bAlongX ? rc.Width() - sizeNc.cx : rc.Height() - sizeNc.cy;
        const CSize sizeBar =
            pBar->CalcDynamicLayout(nLength, bAlongX ? (LM_HORZ | LM_COMMIT) : (LM_HORZ | LM_COMMIT | LM_LENGTHY));
        // Many pointer positions lead to the same layout; the window is touched only when the
        // layout really differs.
        if (sizeBar != pBar->m_sizeFloated)
        {
            pBar->m_sizeFloated = sizeBar;
            // The left and top edges stay where the resize began.
            SetWindowPos(nullptr, m_rcResizingStart.left, m_rcResizingStart.top, sizeBar.cx + sizeNc.cx,
                         sizeBar.cy + sizeNc.cy, SWP_NOZORDER | SWP_NOACTIVATE);
            PostMessage(WM_NCPAINT);
            RecalcLayout();
            pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
    g_bInResizingStep = false;
}

void CExtMiniDockFrameWnd::CancelResizing()
{
    // Reset even when no resize is running, so the next one measures its pointer offset anew.
    m_ptLastResizeCursor = CPoint(-32767, -32767);
    m_sizeResizeOffset = CSize(0, 0);
    if (m_nResizingHitTest == 0)
        return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once. A nested call then finds zero and returns, and the loop in BeginResizing ends at its
    // next check.
    m_nResizingHitTest = 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CExtControlBar* pBar = FindFloatingBarImpl(true);
    if (pBar != nullptr && !IsFixedSizeBar(pBar))
        ModifyStyle(0, FWS_SNAPTOBARS);
}

// ---------------------------------------------------------------------------
// The work area

CRect CExtMiniDockFrameWnd::GetWorkArea() const
{
    // With several monitors the whole virtual screen counts, so a frame may lie across two of
    // them; taskbars are then not left out. Two screens of 1920 by 1080 with the second one on the
    // left give (-1920, 0, 1920, 1080). An empty rectangle says that the area is unknown, and
    // callers then apply no limit.
    if (::GetSystemMetrics(SM_CMONITORS) > 1)
        return CRect(0, 0, ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)) +
               CPoint(::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN));
    MONITORINFO mi;
    mi.cbSize = sizeof mi;
    HMONITOR hMonitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
    if (hMonitor == nullptr || !::GetMonitorInfo(hMonitor, &mi))
        return CRect(0, 0, 0, 0);
    return CRect(mi.rcWork);
}

void CExtMiniDockFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CMiniDockFrameWnd::OnGetMinMaxInfo(lpMMI);
    const CRect rcWork = GetWorkArea();
    if (!rcWork.IsRectEmpty())
    {
        // This limits only the size that tracking can reach. The position is handled in
        // OnWindowPosChanged and by the work area timer.
        lpMMI->ptMaxTrackSize.x = rcWork.Width();
        lpMMI->ptMaxTrackSize.y = rcWork.Height();
    }
}

void CExtMiniDockFrameWnd::OnWindowPosChanging(WINDOWPOS* lpWndPos)
{
    CMiniDockFrameWnd::OnWindowPosChanging(lpWndPos);
    const UINT nFlags = 0x73F;
    // Changing the style with position flags calls SetWindowPos, which comes back to this handler.
    // The style test ends that: on the second pass the bits are already gone.
    if ((GetStyle() & (WS_CAPTION | WS_THICKFRAME | 0x200)) != 0)
        ModifyStyle(WS_CAPTION | WS_THICKFRAME | 0x200, 0, nFlags & ~SWP_NOREDRAW);
    if ((GetExStyle() & (WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME)) != 0)
        ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 0, nFlags & ~SWP_NOREDRAW);
}

void CExtMiniDockFrameWnd::OnWindowPosChanged(WINDOWPOS* lpWndPos)
{
    CMiniDockFrameWnd::OnWindowPosChanged(lpWndPos);
    // Shown: above its owner (a frame made while the owner was active could
    // come up below it).
    if ((lpWndPos->flags & SWP_SHOWWINDOW) != 0)
        KeepAboveOwner();
    // During a resize the pointer decides where the edges are, and a correction would pull them
    // away from it. The global flag keeps the move made below from being corrected in turn.
    if (IsResizing() || g_bAdjustingAnyPlacement || (lpWndPos->flags & SWP_NOMOVE) != 0)
        return;
    CExtControlBar* pBar = FindFloatingBarImpl(false);
    if (pBar == nullptr || !pBar->IsFloating())
        return;
    const CRect rcWork = GetWorkArea();
    if (rcWork.IsRectEmpty())
        return;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    int bx = 0, by = 0, ch = 0;
    GetFrameMetrics(bx, by, ch);
    CPoint ptNew = rcWnd.TopLeft();
    // Only the vertical position is corrected here, so that the caption stays within reach. With a
    // work area ending at 1040, a border of 3 and a caption of 17, a frame whose top is at 1030 is
    // moved up to 1020. The lower limit on the result keeps the caption below the top of a very
    // low work area.
    if (rcWnd.bottom < rcWork.top)
        ptNew.y = rcWork.top;
    else if (rcWnd.top + by + ch > rcWork.bottom)
        ptNew.y = AfxMax(static_cast<int>(rcWork.top), static_cast<int>(rcWork.bottom) - by - ch);
    if (ptNew == rcWnd.TopLeft())
        return;
    g_bAdjustingAnyPlacement = true;
    SetWindowPos(nullptr, ptNew.x, ptNew.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_bAdjustingAnyPlacement = false;
    NcButtonsLayout();
    PostMessage(WM_NCPAINT);
    PumpPaintMessages();
}

void CExtMiniDockFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    const CRect rcWork = GetWorkArea();
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    // Two things are asked: whether the frame is no larger than the work area, and whether any
    // part of it lies inside. An unknown work area passes both.
    const bool bFits = rcWork.IsRectEmpty() || (rcWnd.Width() <= rcWork.Width() && rcWnd.Height() <= rcWork.Height());
    CRect rcTouch;
    const bool bTouches = rcWork.IsRectEmpty() || rcTouch.IntersectRect(&rcWnd, &rcWork);
    if (bFits && bTouches)
    {
        CMiniDockFrameWnd::OnSize(nType, cx, cy);
        RecalcFrameCaption();
        NcButtonsLayout();
        // While the frame holds the capture, as in a resize, the caption is painted at once to
        // keep up with the pointer.
        if (::GetCapture() == m_hWnd)
            SendMessage(WM_NCPAINT);
        PumpPaintMessages();
        return;
    }
    CMiniDockFrameWnd::OnSize(nType, cx, cy);
    // The correction waits for a timer because it would set the size again from within the
    // handling of a size change. The flag keeps the timer's own SetWindowPos from starting it
    // anew.
    if (!m_bAdjustingPlacement)
        SetTimer(TIMER_WORK_AREA, 1, nullptr);
}

void CExtMiniDockFrameWnd::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent)
    {
    // This timer is not killed here, as the check is repeated for as long as the frame exists.
    case TIMER_ABOVE_OWNER:
        KeepAboveOwner();
        return;
    case TIMER_FLOATING_SIZE:
    {
        KillTimer(nIDEvent);
        CExtControlBar* pBar = FindFloatingBarImpl(true);
        if (pBar != nullptr && IsFixedSizeBar(pBar))
        {
            // The bar's floating size leaves out the borders, so the difference between window and
            // client size is added. A resizable bar skips this step, and only its buttons and
            // caption are brought up to date.
            CRect rcWnd, rcClient;
            GetWindowRect(&rcWnd);
            GetClientRect(&rcClient);
            const CSize sizeNc(rcWnd.Width() - rcClient.Width(), rcWnd.Height() - rcClient.Height());
            SetWindowPos(nullptr, 0, 0, pBar->m_sizeFloated.cx + sizeNc.cx, pBar->m_sizeFloated.cy + sizeNc.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        NcButtonsLayout();
        if ((GetStyle() & WS_VISIBLE) != 0)
            SendMessage(WM_NCPAINT);
        return;
    }
    case TIMER_FRAME_BUTTON:
        UpdateNcHoverFromCursor();
        return;
    case TIMER_BAR_BUTTONS:
    {
        CExtControlBar* pBar = FindFloatingBarImpl(false);
        // During a drag the hover no longer matters, and without a bar there is none to clear, so
        // the polling stops.
        if (CExtControlBar::GetDraggedBar() != nullptr || pBar == nullptr)
        {
            KillTimer(nIDEvent);
            return;
        }
        CPoint pt;
        ::GetCursorPos(&pt);
        if (pBar->NcButtonsHitTest(pt) == HTCLIENT)
        {
            PostMessage(WM_NCPAINT);
            pBar->m_bNcHover = false;
        }
        if (!pBar->m_bNcHover)
            KillTimer(nIDEvent);
        return;
    }
    case TIMER_WORK_AREA:
    {
        KillTimer(nIDEvent);
        const CRect rcWork = GetWorkArea();
        if (rcWork.IsRectEmpty())
            return;
        m_bAdjustingPlacement = true;
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        if (rcWnd.Width() > rcWork.Width() || rcWnd.Height() > rcWork.Height())
        {
            // Each side is cut only where it is too long. A frame 2000 wide in an area 1920 wide
            // becomes 1920, and its resizable bar floats 80 narrower.
            const CSize sizeNew(AfxMin(rcWnd.Width(), rcWork.Width()), AfxMin(rcWnd.Height(), rcWork.Height()));
            // The frame takes its size from its bar: a resizable bar floats
            // smaller by as much, or the frame's next layout would undo this.
            CExtControlBar* pBar = FindFloatingBarImpl(true);
            if (pBar != nullptr && !IsFixedSizeBar(pBar))
            {
                pBar->m_sizeFloated.cx -= rcWnd.Width() - sizeNew.cx;
                pBar->m_sizeFloated.cy -= rcWnd.Height() - sizeNew.cy;
            }
            SetWindowPos(nullptr, 0, 0, sizeNew.cx, sizeNew.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            PostMessage(WM_NCPAINT);
            // Read again because the size may have been adjusted while it was set, and the
            // position below is computed from the real one.
            GetWindowRect(&rcWnd);
        }
        CPoint ptNew = rcWnd.TopLeft();
        // The frame is moved along an axis only when it lies wholly outside there; one that still
        // shows in part stays where the user left it. With an area from 0 to 1920, a frame 300
        // wide at x 1950 goes to 1620.
        if (rcWnd.right <= rcWork.left)
            ptNew.x = rcWork.left;
        else if (rcWnd.left >= rcWork.right)
            ptNew.x = rcWork.right - rcWnd.Width();
        if (rcWnd.bottom <= rcWork.top)
            ptNew.y = rcWork.top;
        else if (rcWnd.top >= rcWork.bottom)
            ptNew.y = rcWork.bottom - rcWnd.Height();
        if (ptNew != rcWnd.TopLeft())
        {
            SetWindowPos(nullptr, ptNew.x, ptNew.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            PostMessage(WM_NCPAINT);
        }
        m_bAdjustingPlacement = false;
        return;
    }
    case TIMER_AUTO_ACTIVATE:
    {
        // A null focus means that this thread has no window with the keyboard focus, as when
        // another application is in use. The frame does not push itself forward then. The timer
        // goes on running, so the check resumes by itself.
        if (IsResizing() || CExtPopupMenuWnd::IsAnyMenuTracking() || !IsWindowEnabled() || ::GetFocus() == nullptr)
            return;
        CPoint pt;
        ::GetCursorPos(&pt);
        HWND hUnder = ::WindowFromPoint(pt);
        if (hUnder == m_hWnd || ::IsChild(m_hWnd, hUnder))
            BringWindowToTop();
        return;
    }
    default:
        break;
    }
    // Only timers this class does not know reach the base class; the ones above return from their
    // own cases.
    CMiniDockFrameWnd::OnTimer(nIDEvent);
}
