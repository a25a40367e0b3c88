/*
 * Lays out the control bars docked along one side of a frame and records them in m_arrBars, where
 * a null entry ends a row, a small number stands for the id of an absent bar and other entries are
 * bars. The frame's WM_SIZEPARENT pass leads through OnSizeParent to CalcFixedLayout, and the
 * strip used is taken off the rectangle left for later windows. Docking calls edit the list,
 * reparent the bar, detach it from its former dock bar and request a delayed layout. Dock bars of
 * the four sides form numbered rings, linked from outer to inner, that are added and removed as a
 * set.
 */
#include "toolkit/docking/bars/dock_bar.h"

#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_area.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/paint_manager.h"

#include <vector>

using ext_docking_detail::IsBarEntry;
using ext_docking_detail::ToolBars;

// The runtime class data is what lets DYNAMIC_DOWNCAST tell these dock bars from a plain CDockBar
// when the docking and ring code walks a frame's bar list.
IMPLEMENT_DYNCREATE(CExtDockBar, CDockBar)
IMPLEMENT_DYNCREATE(CExtDockOuterBar, CExtDockBar)

BEGIN_MESSAGE_MAP(CExtDockBar, CDockBar)
    ON_MESSAGE(WM_SIZEPARENT, &CExtDockBar::OnSizeParent)
    ON_WM_ERASEBKGND()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_CONTEXTMENU()
    ON_WM_CANCELMODE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HELPHITTEST, &CExtDockBar::OnHelpHitTestMessage)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CExtDockOuterBar, CExtDockBar)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

// Set after a successful registration and not before, so a failed attempt is repeated by the next
// constructor or PreCreateWindow call.
bool g_bDockBarClassRegistered = false;

// The position in this table is the side index used by the four-element arrays of the ring code,
// so the order matters: index 3 must stay the right side, because CreateInnerCircle and
// InsertCircle start their child order from the right dock bar.
const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};

// Returns the position in kSides, or -1 for an id that is none of the four sides, such as that of
// a floating dock bar. CreateInnerCircle skips a dock bar on that result.
int SideIndex(UINT nDockBarID)
{
    for (int i = 0; i < 4; ++i)
        if (kSides[i] == nDockBarID)
            return i;
    return -1;
}

// The alignment style of a side (an inner ring's window style).
DWORD SideAlignment(UINT nDockBarID)
{
    return CExtControlBar::GetDockBarStyle(nDockBarID) & CBRS_ALIGN_ANY;
}

const DWORD kDockBarWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// Collapses the rectangle onto its edge on the side of dock bar nDockBarID;
// in a mirrored frame the left dock bar keeps the right edge and the right
// one the left edge.
void CollapseOntoSide(CRect& rc, UINT nDockBarID, bool bMirrored)
{
    // With (0, 0, 800, 600) the left side gives (0, 0, 0, 600), or (800, 0, 800, 600) when
    // mirrored. An id of no side leaves the rectangle as it was.
    switch (nDockBarID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        rc.bottom = rc.top;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        rc.top = rc.bottom;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        if (bMirrored)
            rc.left = rc.right;
        else
            rc.right = rc.left;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        if (bMirrored)
            rc.right = rc.left;
        else
            rc.left = rc.right;
        break;
    default:
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Construction, registration, creation

CExtDockBar::CExtDockBar(UINT nCircleNo)
    : CDockBar(FALSE), m_bLayoutLocked(false), m_nCircleNo(nCircleNo), m_pDockBarOuter(nullptr),
      m_pDockBarInner(nullptr), m_rcInnerEdge(0, 0, 0, 0), m_pAutoHideArea(nullptr), m_bInDynamicLayoutUpdate(false),
      m_nAcrossCap(-1), m_nRowThicknessCap(-1)
{
    // MFC deletes an auto-delete bar once its window is gone. Such a dock bar has to come from
    // new, and a pointer to it must not be used after its window is destroyed.
    m_bAutoDelete = TRUE;
    RegisterDockBarClass();
    JoinPaintManagerList(true);
}

CExtDockBar::~CExtDockBar()
{
    LeavePaintManagerList();
}

bool CExtDockBar::RegisterDockBarClass()
{
    if (g_bDockBarClassRegistered)
        return true;
    // Without CS_DBLCLKS a window of this class would get no WM_LBUTTONDBLCLK, the message by
    // which CExtDockOuterBar starts customizing.
    if (!ext_docking_detail::RegisterGlobalWindowClass(ext_class_name::kWindowClassDockBar, CS_GLOBALCLASS | CS_DBLCLKS,
                                                       ::LoadCursor(nullptr, IDC_ARROW)))
        return false;
    g_bDockBarClassRegistered = true;
    return true;
}

BOOL CExtDockBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // The constructor tries the registration too but ignores the result; here a failure stops the
    // creation of the window.
    if (!RegisterDockBarClass())
        return FALSE;
    if (!CDockBar::PreCreateWindow(cs))
        return FALSE;
    // Assigned after the base call, so that this class replaces the one MFC's creation path has
    // put into the structure.
    cs.lpszClass = ext_class_name::kWindowClassDockBar;
    return TRUE;
}

// Creates the window without thickness, so that it covers nothing until the first OnSizeParent
// pass gives it a size. On failure the caller still has to deal with the object.
BOOL CExtDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CDockBar::Create(pParentWnd, dwStyle, nID))
        return FALSE;
    // A zero-thickness rectangle along the parent's edge of the side.
    CRect rc;
    pParentWnd->GetClientRect(&rc);
    CollapseOntoSide(rc, nID, false);
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // A child of a mirrored window is created mirrored as well. The style is taken off again so
    // that this window's client coordinates, in which CalcFixedLayout places the bars, run from
    // left to right.
    if ((GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0)
        ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0, SWP_FRAMECHANGED);
    return TRUE;
}

// Hands the bars back to their dock sites first, because Windows destroys the children of a window
// along with it. OnDestroy, which runs inside the base call, then finds a list with no bars in it.
BOOL CExtDockBar::DestroyWindow()
{
    if (m_hWnd != nullptr)
        ReleaseBars();
    return CDockBar::DestroyWindow();
}

// FALSE lets the message go on up the parent chain. The base version is not called, so the control
// bar's own pre-translation does not run for this window.
BOOL CExtDockBar::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// The dock site comes first; without one the nearest parent frame serves, which for a floating
// dock bar can be a mini frame. The result is null when there is neither a dock site nor a window,
// so callers check it.
CFrameWnd* CExtDockBar::GetDockingFrame() const
{
    if (m_pDockSite != nullptr)
        return m_pDockSite;
    return m_hWnd != nullptr ? GetParentFrame() : nullptr;
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CExtDockBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        EnableToolTips(TRUE);
        break;
    // A neighbour is changed only if it still points here, and the two neighbours are not joined
    // to each other. DestroyCircleBar joins them beforehand and leaves both links null, so nothing
    // remains to be done here after it. WM_NCDESTROY likewise finds the links cleared by
    // WM_DESTROY.
    case WM_DESTROY:
    case WM_NCDESTROY:
        // Out of the circle chain.
        if (m_pDockBarOuter != nullptr && m_pDockBarOuter->m_pDockBarInner == this)
            m_pDockBarOuter->m_pDockBarInner = nullptr;
        if (m_pDockBarInner != nullptr && m_pDockBarInner->m_pDockBarOuter == this)
            m_pDockBarInner->m_pDockBarOuter = nullptr;
        m_pDockBarOuter = nullptr;
        m_pDockBarInner = nullptr;
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC == nullptr)
            return 1;
        CRect rcWnd, rcClient;
        GetWindowRect(&rcWnd);
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        // From here on the rectangle is relative to the window's corner, so its top left is the
        // offset of the client area inside the window.
        rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
        if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0)
        {
            CDC dc;
            dc.Attach(hDC);
            // A print that includes the non-client area has its origin at the window's corner, so
            // the client drawing has to be shifted by the client offset. Without PRF_NONCLIENT the
            // origin is already that of the client area.
            const bool bShift = (lParam & PRF_NONCLIENT) != 0 && rcClient.TopLeft() != CPoint(0, 0);
            CPoint ptOld(0, 0);
            if (bShift)
                ::OffsetViewportOrgEx(hDC, rcClient.left, rcClient.top, &ptOld);
            DoPaint(&dc);
            if (bShift)
                ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
            // The handle belongs to the sender of the message. Left attached, it would be deleted
            // by the destructor of CDC.
            dc.Detach();
        }
        if ((lParam & PRF_CHILDREN) != 0)
            SendDcMessageToChildren(m_hWnd, message, hDC, lParam, true);
        return 1;
    }
    default:
        break;
    }
    return CDockBar::WindowProc(message, wParam, lParam);
}

// Reports the background as erased without drawing; DoPaint fills it in an off-screen image, and a
// separate erase would show as flicker.
BOOL CExtDockBar::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Leaving the proposed rectangle untouched makes the client area cover the whole window, which is
// why OnNcPaint has nothing to draw.
void CExtDockBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}

void CExtDockBar::OnNcPaint() {}

LRESULT CExtDockBar::OnHelpHitTestMessage(WPARAM, LPARAM)
{
    return 0;
}

void CExtDockBar::OnCancelMode()
{
    CDockBar::OnCancelMode();
    CWinApp* pApp = AfxGetApp();
    // Popup menus are closed unless a help mode is on, be it the application's or the bars' own.
    // Tooltips are taken down in both cases.
    const bool bAppHelpMode = pApp != nullptr && pApp->m_bHelpMode;
    if (!bAppHelpMode && !CExtControlBar::IsContextHelpModeActive(m_hWnd))
        CExtPopupMenuWnd::CancelMenuTracking();
    CWnd::CancelToolTips(FALSE);
}

void CExtDockBar::OnDestroy()
{
    // Destroyed with its parent (the frame going down): the bars are let go
    // but stay where they are, so that they are destroyed with it. Only an
    // explicit DestroyWindow hands them back to the frame.
    ReleaseBarsImpl(false);
    CDockBar::OnDestroy();
}

void CExtDockBar::OnContextMenu(CWnd*, CPoint)
{
    // No menu appears while the bars are being customized, in context help mode or over a dock bar
    // that holds no bars.
    CExtCustomizeSite* pSite = ToolBars().FindSiteForWindow(m_hWnd);
    if (pSite != nullptr && ToolBars().IsCustomizeMode(pSite))
        return;
    if (CExtControlBar::IsContextHelpModeActive(m_hWnd) || GetDockedCount() == 0)
        return;
    // The cursor's position is used instead of the message's point, which is (-1, -1) for a menu
    // asked for from the keyboard.
    CFrameWnd* pFrame = m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
    POINT ptCursor;
    if (pFrame == nullptr || !::GetCursorPos(&ptCursor))
        return;
    CExtControlBar::TrackFrameBarsMenu(pFrame, this, CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_DOCK_BAR,
                                       WM_CONTEXTMENU, ptCursor);
}

// ---------------------------------------------------------------------------
// Painting

void CExtDockBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    // Has to come before the memory DC is set up: with the children's areas cut out of the target,
    // copying the off-screen image back does not paint over the docked bars.
    ExcludeChildAreas(pDC->GetSafeHdc(), m_hWnd);
    CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    CExtPaintManager* pPM = GetPaintManager();
    pPM->PaintDockBarClientArea(dc, rcClient, this);
    pPM->OnPaintSessionComplete(this, 0);
}

void CExtDockBar::DrawBorders(CDC* pDC, CRect& rect)
{
    if (pDC == nullptr)
        return;
    CExtPaintManager::BarBordersPaintData data(this, CExtPaintManager::BarBordersPaintData::KIND_DOCK_BAR, m_dwStyle,
                                               rect);
    GetPaintManager()->PaintControlBarBorders(*pDC, data);
}

void CExtDockBar::DrawGripper(CDC*, const CRect&) {}

// ---------------------------------------------------------------------------
// Layout

LRESULT CExtDockBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    // A locked dock bar leaves the layout structure as it is: it takes no strip off the rectangle,
    // and its window stays where it was.
    if (m_bLayoutLocked)
        return 0;
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A null hDWP means that the frame is only measuring. m_bLayoutQuery passes this on to
    // CalcFixedLayout, which then moves no window. The old flag and layout rectangle are put back
    // below, since a layout can be nested in another one.
    const BOOL bSavedQuery = m_bLayoutQuery;
    const CRect rcSavedLayout = m_rectLayout;
    if (lpLayout->hDWP == nullptr)
        m_bLayoutQuery = TRUE;
    // CalcFixedLayout takes the length available to its rows from this member, as its parameters
    // carry no size.
    m_rectLayout = lpLayout->rect;
    CFrameWnd* pParentFrame = GetParentFrame();
    const bool bFrameRTL = pParentFrame != nullptr && (pParentFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const DWORD dwStyle = RecalcDelayShow(lpLayout);
    if ((dwStyle & WS_VISIBLE) != 0 && (dwStyle & CBRS_ALIGN_ANY) != 0)
    {
        DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
        if ((m_dwStyle & CBRS_SIZE_DYNAMIC) != 0 && (m_dwStyle & CBRS_FLOATING) != 0)
            dwMode |= LM_HORZ | LM_MRUWIDTH;
        else if ((dwStyle & CBRS_ORIENT_HORZ) != 0)
            dwMode |= LM_HORZ | LM_HORZDOCK;
        else
            dwMode |= LM_VERTDOCK;
        CRect rect(lpLayout->rect);
        const CSize sizeAvail = rect.Size();
        // A ring of resizable bars docked in the frame gives way to the
        // central area (the documents' view) down to its rows' least
        // thickness: a small window keeps its view rather than every
        // docked bar's full size.
        m_nAcrossCap = -1;
        if (m_nCircleNo >= 1 && !m_bFloating && DYNAMIC_DOWNCAST(CFrameWnd, GetParent()) != nullptr)
        {
            const BOOL bHorzSide = (dwStyle & CBRS_ORIENT_HORZ) != 0;
            const int nAvail = bHorzSide ? sizeAvail.cy : sizeAvail.cx;
            // The room is held at 0 or above because a negative m_nAcrossCap means no limit: a
            // frame too small for the central area would otherwise lift the cap instead of
            // tightening it.
            m_nAcrossCap = ShareOfCentralRoom(AfxMax(0, nAvail - kMinCentralExtent), bHorzSide);
        }
        // MFC's dynamic layout leads to CalcFixedLayout, which reads m_nAcrossCap through
        // CappedRowThicknesses. The cap holds for this call alone, so that measurements made at
        // other times are not limited by it.
        CSize size = CalcDynamicLayout(-1, dwMode);
        m_nAcrossCap = -1;
        size.cx = AfxMax(0L, AfxMin(size.cx, sizeAvail.cx));
        size.cy = AfxMax(0L, AfxMin(size.cy, sizeAvail.cy));
        if ((dwStyle & CBRS_ORIENT_HORZ) != 0)
        {
            // Thicknesses add up across the frame while the length is the greatest one found. A
            // top dock bar 30 high moves rect.top from 0 to 30, and the next window starts from
            // there.
            lpLayout->sizeTotal.cy += size.cy;
            lpLayout->sizeTotal.cx = AfxMax(lpLayout->sizeTotal.cx, size.cx);
            if ((dwStyle & CBRS_ALIGN_TOP) != 0)
                lpLayout->rect.top += size.cy;
            else
            {
                // With 600 as the bottom and a height of 20, this dock bar covers 580 to 600 and
                // the rectangle left for the others ends at 580.
                rect.top = rect.bottom - size.cy;
                lpLayout->rect.bottom -= size.cy;
            }
        }
        else
        {
            lpLayout->sizeTotal.cx += size.cx;
            lpLayout->sizeTotal.cy = AfxMax(lpLayout->sizeTotal.cy, size.cy);
            bool bLeft = (dwStyle & CBRS_ALIGN_LEFT) != 0;
            // In a mirrored frame the left dock bar takes its strip from the right end and the
            // right one from the left end. CollapseOntoSide is given the same flag below, so that
            // the inner edge agrees with the strip.
            if (bFrameRTL)
                bLeft = !bLeft;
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
        // In a measuring pass the totals and the remaining rectangle have been updated, which is
        // all the frame needs, and no window is moved.
        if (lpLayout->hDWP != nullptr)
            AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    }
    m_bLayoutQuery = bSavedQuery;
    m_rectLayout = rcSavedLayout;
    if ((m_dwStyle & CBRS_ALIGN_ANY) != 0 && static_cast<UINT>(GetDlgCtrlID()) != AFX_IDW_DOCKBAR_FLOAT)
    {
        if (lpLayout->hDWP != nullptr)
            Invalidate(TRUE);
        // The edge towards the centre: what this dock bar left of the
        // rectangle, collapsed onto the side facing it.
        CRect rc(lpLayout->rect);
        CollapseOntoSide(rc, static_cast<UINT>(GetDlgCtrlID()), bFrameRTL);
        if (CFrameWnd* pFrame = GetDockingFrame())
            pFrame->ClientToScreen(&rc);
        // Kept in screen coordinates, like the edge that InitInnerEdgeFrom derives from a window
        // rectangle. It is also set when the dock bar took no room, and then marks where its strip
        // would begin.
        m_rcInnerEdge = rc;
    }
    return 0;
}

// Goes through m_arrBars once, places the visible bars row by row and returns the size the rows
// need. Windows are moved in one deferred batch unless m_bLayoutQuery is set. Row breaks put in
// for bars that do not fit stay in the list, after a query too, so a later pass starts from the
// rows found here.
CSize CExtDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize sizeFixed = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // Without a rectangle from OnSizeParent, as in a call from outside a layout pass, the parent
    // frame's client area gives the available length.
    CRect rcAvail = m_rectLayout;
    if (rcAvail.IsRectEmpty())
    {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->GetClientRect(&rcAvail);
    }
    const int W = rcAvail.Width();
    const int H = rcAvail.Height();
    AFX_SIZEPARENTPARAMS layout;
    ::ZeroMemory(&layout, sizeof layout);
    layout.hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
    // Under a thickness limit the rows' thicknesses shrink together, each
    // from its bars' docked thickness towards its least one.
    std::vector<int> arrRowThickness = CappedRowThicknesses(bHorz);
    size_t nRow = 0;
    int x = 0, y = 0, nThickness = 0;
    // Closes a row by adding its thickness to the cursor and taking off one pixel, which is given
    // back once at the end. Two horizontal rows of 30 and 25 give 30 - 1 = 29, then 55 - 1 = 54,
    // and finally 55.
    const auto EndRow = [&]() {
        ++nRow;
        if (bHorz)
        {
            y += nThickness;
            sizeFixed.cx = AfxMax(static_cast<int>(sizeFixed.cx), x);
            sizeFixed.cy = AfxMax(static_cast<int>(sizeFixed.cy), y) - 1;
            x = 0;
        }
        else
        {
            x += nThickness;
            sizeFixed.cy = AfxMax(static_cast<int>(sizeFixed.cy), y);
            sizeFixed.cx = AfxMax(static_cast<int>(sizeFixed.cx), x) - 1;
            y = 0;
        }
        nThickness = 0;
    };
    // The pending shows of the bars laid out are applied after the last of
    // them: a bar's show applied with its own place cleared its pending
    // state before the next bar of its row laid the row out again, without
    // it, so the other bars took its length and then shared the excess with
    // it (a bar pinned back came back at about half its length).
    std::vector<CControlBar*> arrLaidOut;
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
    {
        void* pEntry = m_arrBars[i];
        if (pEntry == nullptr)
        {
            // Rows enter the size at their closing break, so the list has to end with a null entry
            // or the last row would not be counted. A row with nothing visible has no thickness
            // and adds nothing.
            if (nThickness != 0)
                EndRow();
            continue;
        }
        // An absent bar keeps its place in the list but takes no room.
        if (IsPlaceHolder(pEntry))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(pEntry);
        // A hidden bar has no place to compute, so its pending state can be applied at once; the
        // visible ones have to wait until the loop is done.
        if (!pBar->IsVisible())
        {
            pBar->RecalcDelayShow(&layout);
            continue;
        }
        DWORD dwMode;
        if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) != 0 && (pBar->m_dwStyle & CBRS_FLOATING) != 0)
            dwMode = LM_HORZ | LM_MRUWIDTH;
        else if (bHorz)
            dwMode = LM_HORZ | LM_HORZDOCK;
        else
            dwMode = LM_VERTDOCK;
        // The limit is in force just while this bar measures itself, and -1 lifts it again. A row
        // beyond the table, or an empty table, has no limit.
        m_nRowThicknessCap = nRow < arrRowThickness.size() ? arrRowThickness[nRow] : -1;
        const CSize sizeBar = pBar->CalcDynamicLayout(-1, dwMode);
        m_nRowThicknessCap = -1;
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        const bool bResizable = pExt != nullptr && !pExt->IsFixedSize();
        // The shortest length the bar may be squeezed to. For a fixed-size bar that is the part
        // taken up by its non-client frame, below which nothing of its content would show.
        int nMinExtent;
        if (bResizable)
            nMinExtent = bHorz ? pExt->GetMinWidth() : pExt->GetMinHeight();
        else
        {
            CRect rcWndBar, rcClientBar;
            pBar->GetWindowRect(&rcWndBar);
            pBar->GetClientRect(&rcClientBar);
            nMinExtent = bHorz ? rcWndBar.Width() - rcClientBar.Width() : rcWndBar.Height() - rcClientBar.Height();
        }
        CRect rcCur;
        pBar->GetWindowRect(&rcCur);
        ScreenToClient(&rcCur);
        // Along the row: a is the leading coordinate, L the available length.
        const int nAlongCursor = bHorz ? x : y;
        const int nAlongSize = bHorz ? sizeBar.cx : sizeBar.cy;
        const int L = bHorz ? W : H;
        // A bar lying further along than the cursor keeps its gap; one overlapped by its
        // predecessor is pushed on to the cursor. Floating dock bars pack their bars without gaps.
        int nLead = nAlongCursor;
        const int nCurLead = bHorz ? rcCur.left : rcCur.top;
        if (nCurLead > nAlongCursor && !m_bFloating)
            nLead = nCurLead;
        int nTrail = nLead + nAlongSize;
        // A bar reaching past the end is moved back, though not over its predecessor. With L =
        // 800, the cursor at 100 and a bar of 200 at 700, the end would be 900, so the bar goes to
        // 600..800. With the cursor at 700 it keeps 700..800 and loses half its length.
        if (nTrail > L && !m_bFloating)
        {
            nLead = AfxMax(nAlongCursor, L - nAlongSize);
            nTrail = L;
        }
        // A bar that already follows a break is not moved to a new row merely for starting at or
        // beyond the end, since another break would gain it nothing.
        const bool bPrevIsBreak = i > 0 && m_arrBars[i - 1] == nullptr;
        if ((nTrail - nLead < nMinExtent || (nLead >= L && !bPrevIsBreak)) && !bResizable)
        {
            // A fixed-size bar that does not fit starts a new row at the row
            // start.
            m_arrBars.InsertAt(i, static_cast<void*>(nullptr));
            // The insertion pushed the bar up by one entry. The index follows it, or the loop
            // would come to the same bar a second time.
            ++i;
            EndRow();
            nLead = 0;
            // On its new row the bar gets its full length, even where that is more than the
            // available length.
            nTrail = nAlongSize;
        }
        const int nAcross = bHorz ? y : x;
        int nAcrossSize = bHorz ? sizeBar.cy : sizeBar.cx;
        // Holds a resizable bar to the row's share even if its own measurement came out thicker;
        // otherwise the row would grow past the limit again.
        if (bResizable && nRow < arrRowThickness.size())
            nAcrossSize = AfxMin(nAcrossSize, arrRowThickness[nRow]);
        CRect rc = bHorz ? CRect(nLead, nAcross, nTrail, nAcross + nAcrossSize)
                         : CRect(nAcross, nLead, nAcross + nAcrossSize, nTrail);
        if (rc != rcCur)
        {
            // Remembers the place for docking the bar again later, in this dock bar's client
            // coordinates. A query must not touch it, since the bar is not really put there.
            if (!m_bLayoutQuery && (pBar->m_dwStyle & CBRS_FLOATING) == 0 && pBar->m_pDockContext != nullptr)
                pBar->m_pDockContext->m_rectMRUDockPos = rc;
            // Bars whose rectangle did not change are left out of the batch, so a layout that
            // changes nothing moves no window.
            if (layout.hDWP != nullptr)
                AfxRepositionWindow(&layout, pBar->m_hWnd, &rc);
        }
        if (bHorz)
        {
            x = rc.left + rc.Width();
            nThickness = AfxMax(nThickness, rc.Height());
        }
        else
        {
            y = rc.top + rc.Height();
            nThickness = AfxMax(nThickness, rc.Width());
        }
        arrLaidOut.push_back(pBar);
    }
    for (CControlBar* pBar : arrLaidOut)
        pBar->RecalcDelayShow(&layout);
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
    // Across the rows this undoes the pixel taken off at each row end; along
    // them the extent ends one pixel beyond the longest row.
    if ((!bStretch || !bHorz) && sizeFixed.cx != 0)
        ++sizeFixed.cx;
    if ((!bStretch || bHorz) && sizeFixed.cy != 0)
        ++sizeFixed.cy;
    // The containers among the bars pass the change on to their nested dock bars after the batch
    // has been carried out, when the new sizes are in place.
    if (!m_bLayoutQuery)
        OnDynamicLayoutUpdate();
    return sizeFixed;
}

// Fills two parallel tables with one entry per row that has a visible bar: the thickness wanted
// and the least one possible. Bars of 120 (least 40) and 90 (least 60) in one row give 120 and 60,
// as the row needs the greater of each. Returns false at the first visible bar of fixed size or of
// another class; the tables are then incomplete and must not be used.
bool CExtDockBar::MeasureRows(BOOL bHorz, std::vector<int>& arrDocked, std::vector<int>& arrLeast)
{
    arrDocked.clear();
    arrLeast.clear();
    bool bRowOpen = false;
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
    {
        void* pEntry = m_arrBars[i];
        if (pEntry == nullptr)
        {
            bRowOpen = false;
            continue;
        }
        if (IsPlaceHolder(pEntry))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(pEntry);
        if (!pBar->IsVisible())
            continue;
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt == nullptr || pExt->IsFixedSize())
            return false;
        // Measured as a query: laid out here, the row's bars were moved to
        // their docked thickness before the capped layout moved them back,
        // and a container shared its bars' lengths out at both sizes, so
        // that they drifted from layout to layout.
        const BOOL bSavedQuery = m_bLayoutQuery;
        m_bLayoutQuery = TRUE;
        const CSize sizeBar = pBar->CalcDynamicLayout(-1, bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
        m_bLayoutQuery = bSavedQuery;
        const int nDocked = bHorz ? sizeBar.cy : sizeBar.cx;
        // The least value is held to the docked one, so that the difference between them, which is
        // what a row can give up, cannot be negative.
        const int nLeast = AfxMin(nDocked, bHorz ? pExt->GetMinHeight() : pExt->GetMinWidth());
        // The entry is opened by the first visible bar and not by the break, so a row of hidden
        // bars or placeholders gets none.
        if (!bRowOpen)
        {
            arrDocked.push_back(0);
            arrLeast.push_back(0);
            bRowOpen = true;
        }
        arrDocked.back() = AfxMax(arrDocked.back(), nDocked);
        arrLeast.back() = AfxMax(arrLeast.back(), nLeast);
    }
    return true;
}

// Sums the tables of MeasureRows over the rows. On false both results are 0 and mean nothing, as a
// dock bar with a fixed-size bar takes no part in the sharing.
bool CExtDockBar::MeasureThickness(BOOL bHorz, int& nDocked, int& nLeast)
{
    std::vector<int> arrDocked, arrLeast;
    nDocked = nLeast = 0;
    if (!MeasureRows(bHorz, arrDocked, arrLeast))
        return false;
    for (size_t r = 0; r < arrDocked.size(); ++r)
    {
        nDocked += arrDocked[r];
        nLeast += arrLeast[r];
    }
    return true;
}

// Shares m_nAcrossCap among the rows; an empty result means no limit. Rows wanting 200 and 100
// with a least of 50 each and a cap of 200 leave a room of 200 - 100 = 100, so they get 50 + 150 *
// 100 / 200 = 125 and 50 + 50 * 100 / 200 = 75, together 200.
std::vector<int> CExtDockBar::CappedRowThicknesses(BOOL bHorz)
{
    std::vector<int> arrRows, arrLeast;
    if (m_nAcrossCap < 0 || m_bFloating || !MeasureRows(bHorz, arrRows, arrLeast))
        return {};
    int nDocked = 0, nLeast = 0;
    for (size_t r = 0; r < arrRows.size(); ++r)
    {
        nDocked += arrRows[r];
        nLeast += arrLeast[r];
    }
    // Nothing to shrink if the rows fit or are already at their least. The second test also keeps
    // the divisor nDocked - nLeast below above zero.
    if (nDocked <= m_nAcrossCap || nDocked <= nLeast)
        return {};
    // What the rows give up above their least thickness, shared in
    // proportion to what each has above it.
    const int nRoom = AfxMax(0, m_nAcrossCap - nLeast);
    for (size_t r = 0; r < arrRows.size(); ++r)
        arrRows[r] = arrLeast[r] + ::MulDiv(arrRows[r] - arrLeast[r], nRoom, nDocked - nLeast);
    return arrRows;
}

// Finds the dock bar across the frame in the same ring, provided its turn in the current layout is
// still to come. Null also covers the case that it has been laid out already; its strip is then
// gone from the rectangle and needs no sharing.
CExtDockBar* CExtDockBar::OppositeSideLaidOutLater() const
{
    UINT nOpposite = 0;
    switch (static_cast<UINT>(GetDlgCtrlID()))
    {
    case AFX_IDW_DOCKBAR_TOP:
        nOpposite = AFX_IDW_DOCKBAR_BOTTOM;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        nOpposite = AFX_IDW_DOCKBAR_TOP;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        nOpposite = AFX_IDW_DOCKBAR_RIGHT;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        nOpposite = AFX_IDW_DOCKBAR_LEFT;
        break;
    default:
        return nullptr;
    }
    // The frame's layout reaches its children in their z-order.
    for (HWND hWnd = ::GetWindow(m_hWnd, GW_HWNDNEXT); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        // FromHandlePermanent gives null for a child window without a permanent C++ object, so
        // such children are passed over without creating temporary ones.
        CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(hWnd));
        if (pDockBar != nullptr && pDockBar->m_nCircleNo == m_nCircleNo && !pDockBar->m_bFloating &&
            static_cast<UINT>(pDockBar->GetDlgCtrlID()) == nOpposite)
            return pDockBar;
    }
    return nullptr;
}

// Works out how much of nRoom this side may use. With a room of 300, 200 wanted here (least 50)
// and 200 opposite (least 100), the excess is 100 and the spare 150 and 100. This side gives up
// 100 * 150 / 250 = 60 and gets 140, and the other later finds 300 - 140 = 160, which is its 200
// less 40.
int CExtDockBar::ShareOfCentralRoom(int nRoom, BOOL bHorz)
{
    // The side laid out first takes only its share, so that the other side
    // is not left with whatever it leaves: both give up their excess in
    // proportion to what each has above its least thickness. The other
    // side then finds its share left to it.
    CExtDockBar* pOpposite = OppositeSideLaidOutLater();
    int nDocked = 0, nLeast = 0, nOtherDocked = 0, nOtherLeast = 0;
    // With no opposite side to come, or a fixed-size bar on either side, the whole room is offered
    // and no share is worked out.
    if (pOpposite == nullptr || !MeasureThickness(bHorz, nDocked, nLeast) ||
        !pOpposite->MeasureThickness(bHorz, nOtherDocked, nOtherLeast))
        return nRoom;
    const int nExcess = nDocked + nOtherDocked - nRoom;
    const int nSpare = nDocked - nLeast;
    const int nOtherSpare = nOtherDocked - nOtherLeast;
    if (nExcess <= 0 || nSpare + nOtherSpare <= 0)
        return nRoom;
    // A side gives up no more than it has above its least thickness, so the result does not fall
    // below nLeast even if the excess is larger than both sides can spare.
    return nDocked - AfxMin(nSpare, ::MulDiv(nExcess, nSpare, nSpare + nOtherSpare));
}

// ---------------------------------------------------------------------------
// The auto-hide relays and the layout lock

void CExtDockBar::RelayFirstToAutoHideArea()
{
    if (m_pAutoHideArea != nullptr)
        m_pAutoHideArea->RelayFirstToSlider();
}

void CExtDockBar::RelaySecondToAutoHideArea()
{
    if (m_pAutoHideArea != nullptr)
        m_pAutoHideArea->RelaySecondToSlider();
}

// Null where the side has no such area. The pointer is shared: CreateRingBar and InsertCircle hand
// a new dock bar the one its neighbour on the same side holds.
CExtDynAutoHideArea* CExtDockBar::GetAutoHideArea() const
{
    return m_pAutoHideArea;
}

// A plain flag and not a counter, so one unlock ends the lock however often it was set, and
// ReleaseBarsImpl clears it when done. While it is set, OnSizeParent, the dynamic layout passes
// and the clean-up of the rings do nothing.
void CExtDockBar::SetLayoutLock(bool bLock)
{
    m_bLayoutLocked = bLock;
}

// A bar is a container if one of its direct child windows is a CExtDockDynBar; the first one found
// is returned. Dock bars themselves give null, so the ones in a frame's bar list are not mistaken
// for containers, and so does a bar without a window.
CExtDockBar* CExtDockBar::NestedDockBarOf(CControlBar* pBar)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsDockBar())
        return nullptr;
    for (HWND hChild = ::GetWindow(pBar->m_hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        CExtDockDynBar* pNested = DYNAMIC_DOWNCAST(CExtDockDynBar, CWnd::FromHandlePermanent(hChild));
        if (pNested != nullptr)
            return pNested;
    }
    return nullptr;
}

// Passes a finished layout down through the visible resizable containers to their nested dock
// bars. The flag stops a layout started from within the walk from beginning it again, since
// CalcFixedLayout ends by calling this.
void CExtDockBar::OnDynamicLayoutUpdate()
{
    if (m_bLayoutLocked || m_bInDynamicLayoutUpdate)
        return;
    m_bInDynamicLayoutUpdate = true;
    // Starts at 1 because entry 0 is the leading row break.
    for (int i = 1; i < static_cast<int>(m_arrBars.GetSize()); ++i)
    {
        if (!IsBarEntry(m_arrBars[i]))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(m_arrBars[i]);
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt == nullptr || pExt->IsFixedSize() || pExt->IsFixedSizeForLayout() || !pBar->IsVisible())
            continue;
        if (CExtDockBar* pNested = NestedDockBarOf(pBar))
            pNested->OnDynamicLayoutUpdate();
    }
    m_bInDynamicLayoutUpdate = false;
}

// Takes the same path as OnDynamicLayoutUpdate but also goes into hidden bars, since a container
// may have become empty while it was not shown.
void CExtDockBar::OnDynamicLayoutOptimize()
{
    if (m_bLayoutLocked)
        return;
    for (int i = 1; i < static_cast<int>(m_arrBars.GetSize()); ++i)
    {
        if (!IsBarEntry(m_arrBars[i]))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(m_arrBars[i]);
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt == nullptr || pExt->IsFixedSize() || pExt->IsFixedSizeForLayout())
            continue;
        if (CExtDockBar* pNested = NestedDockBarOf(pBar))
            pNested->OnDynamicLayoutOptimize();
    }
}

// ---------------------------------------------------------------------------
// The bar list

void CExtDockBar::RemoveEntryAt(int nPos)
{
    // Protects entry 0, the leading break, and ignores a position of -1, which is what a search
    // returns for a bar that is not there.
    if (nPos <= 0 || nPos >= static_cast<int>(m_arrBars.GetSize()))
        return;
    m_arrBars.RemoveAt(nPos);
    // No doubled row break (nor a break right after entry 0 with nothing
    // before it).
    if (nPos < static_cast<int>(m_arrBars.GetSize()) && m_arrBars[nPos] == nullptr && m_arrBars[nPos - 1] == nullptr)
        m_arrBars.RemoveAt(nPos);
    // CalcFixedLayout counts a row at its closing break, so the list has to end with one.
    if (m_arrBars.GetSize() == 0 || m_arrBars[m_arrBars.GetSize() - 1] != nullptr)
        m_arrBars.Add(nullptr);
}

// Makes the bar's alignment and floating bits match this dock bar and turns on the borders of its
// four edges; its other style bits are kept. Called before the bar is laid out here, because the
// layout mode is chosen from these bits.
void CExtDockBar::ApplySideStyle(CControlBar* pBar) const
{
    DWORD dwStyle = pBar->GetBarStyle();
    dwStyle &= ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY);
    dwStyle |= (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
    if (m_bFloating)
        dwStyle |= CBRS_FLOATING;
    else
        dwStyle &= ~CBRS_FLOATING;
    pBar->SetBarStyle(dwStyle);
}

// Stricter than having no visible bars: a hidden bar or a mere placeholder also counts as content,
// so a ring that keeps a place for a bar is not removed by OptimizeCirclesPass.
bool CExtDockBar::IsEmpty() const
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] != nullptr)
            return false;
    return true;
}

void CExtDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    DockControlBar(pBar, lpRect, false, false);
}

void CExtDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect, bool bApplyRect, bool bKeepContainers)
{
    DockControlBarAt(pBar, lpRect, bApplyRect, bKeepContainers, -1);
}

// Puts the bar into the list in one of three ways: in place of a placeholder if nPlaceHolderPos is
// above 0, at the spot lpRect (screen coordinates) points to, or in a new last row. Only then is
// it reparented and taken out of its former dock bar. A given placeholder position must be a valid
// index of this list. bKeepContainers stops the former dock bar from being tidied up.
void CExtDockBar::DockControlBarAt(CControlBar* pBar, LPCRECT lpRect, bool bApplyRect, bool bKeepContainers,
                                   int nPlaceHolderPos)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    CRect rcBar;
    pBar->GetWindowRect(&rcBar);
    // A bar already docked here stays put if no rectangle is given or the rectangle is the one it
    // has.
    if (pBar->m_pDockBar == this && (lpRect == nullptr || rcBar == *lpRect))
        return;
    if (m_bFloating && (pBar->m_dwDockStyle & CBRS_FLOAT_MULTI) != 0)
        m_dwStyle |= CBRS_FLOAT_MULTI;
    // The dock bar takes over the sizing kind of the bar docked last; OnSizeParent reads these
    // bits when it picks the layout mode of a floating dock bar.
    m_dwStyle &= ~(CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC);
    m_dwStyle |= pBar->GetBarStyle() & (CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC);
    if ((m_dwStyle & CBRS_FLOAT_MULTI) != 0)
    {
        CString sText;
        pBar->GetWindowText(sText);
        SetWindowText(sText);
    }
    ApplySideStyle(pBar);
    bool bShow = false;
    // A visible bar is hidden while it changes parent and list, and shown again once it is linked
    // to this dock bar, so it is not seen at places in between.
    if (pBar->m_pDockBar != this && pBar->IsWindowVisible())
    {
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        bShow = true;
    }
    int nPos = -1;
    if (nPlaceHolderPos > 0)
    {
        // The row kept for the bar: the placeholder's entry becomes the bar.
        m_arrBars[nPlaceHolderPos] = pBar;
        nPos = nPlaceHolderPos;
        if (lpRect != nullptr)
        {
            CRect rc(lpRect);
            ScreenToClient(&rc);
            pBar->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        }
    }
    else if (lpRect != nullptr)
    {
        CRect rc(lpRect);
        ScreenToClient(&rc);
        const CPoint ptMid(rc.left + rc.Width() / 2, rc.top + rc.Height() / 2);
        nPos = Insert(pBar, rc, ptMid);
        const auto IsSingleRowBar = [this](int i) {
            if (i < 0 || i >= static_cast<int>(m_arrBars.GetSize()) || !IsBarEntry(m_arrBars[i]))
                return false;
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CControlBar*>(m_arrBars[i]));
            return pExt != nullptr && pExt->IsFixedSizeForLayout() && pExt->IsSingleOnRow();
        };
        // A fixed-size neighbour that insists on a row of its own gets a break between itself and
        // the new bar. In front of the bar this moves it up by one, and nPos has to follow because
        // the removal of the old entry below relies on it.
        if (IsSingleRowBar(nPos - 1))
        {
            m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
            ++nPos;
        }
        if (IsSingleRowBar(nPos + 1))
            m_arrBars.InsertAt(nPos + 1, static_cast<void*>(nullptr));
        pBar->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    else
    {
        m_arrBars.Add(pBar);
        m_arrBars.Add(nullptr);
        // The bar is the last entry but one: [null] becomes [null, P, null], where the size is 3
        // and the position 1.
        nPos = static_cast<int>(m_arrBars.GetSize()) - 2;
        // The negative position lies before the start of the row, so CalcFixedLayout sees no gap
        // to keep and puts the bar at the row's beginning.
        pBar->SetWindowPos(nullptr, -2 * ::GetSystemMetrics(SM_CXBORDER), -2 * ::GetSystemMetrics(SM_CYBORDER), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (pBar->GetParent() != this)
    {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        // A fixed-size bar leaving a frame that is not its dock site, such as a floating one, has
        // that frame hidden and pending painting done before the change of parent.
        if (pExt != nullptr && pExt->IsFixedSize() && pExt->IsFixedSizeForLayout())
        {
            CFrameWnd* pFrame = pExt->GetParentFrame();
            if (pFrame != nullptr && pFrame != pExt->m_pDockSite)
            {
                pFrame->ShowWindow(SW_HIDE);
                PumpPaintMessages(true, true, true);
            }
        }
        pBar->SetParent(this);
    }
    CDockBar* pOld = pBar->m_pDockBar;
    // Moved within this dock bar, the bar is in the list twice for now. Excluding nPos makes the
    // removal hit the old entry and leaves m_pDockBar set.
    if (pOld == this)
        RemoveControlBarWithPlaceholder(pBar, nPos, 0, true);
    else if (pOld != nullptr)
    {
        // Mode 1 leaves a placeholder behind when the bar goes from a docked to a floating dock
        // bar, so that its row can be found again on its return. In other moves no place is kept.
        const int nMode = (m_bFloating && !pOld->m_bFloating) ? 1 : 0;
        if (CExtDockBar* pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, pOld))
        {
            // A floating dock bar that this empties goes with its floating
            // frame inside the removal: it is not touched after it.
            const bool bOldFloating = pOldExt->m_bFloating != FALSE;
            pOldExt->RemoveControlBarWithPlaceholder(pBar, -1, nMode, false);
            if (!bOldFloating && !bKeepContainers && !m_bLayoutLocked)
                pOldExt->OnDynamicLayoutOptimize();
        }
        else
            pOld->RemoveControlBar(pBar, -1, nMode);
    }
    pBar->m_pDockBar = this;
    // Records the side for docking the bar again later. A floating dock bar is not recorded, or
    // the last real side would be lost.
    if (pBar->m_pDockContext != nullptr && !m_bFloating)
        pBar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(GetDlgCtrlID());
    if (bShow)
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else if (bApplyRect && lpRect != nullptr)
    {
        CRect rc(lpRect);
        ScreenToClient(&rc);
        pBar->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
    // A bar that is docked again needs its kept place no more, whether that is in this dock bar or
    // in another one of the frame. Docking in a floating dock bar leaves it alone.
    if (!m_bFloating)
        RemovePlaceHolder(pBar, 0, true);
    // A bar that wants a row of its own gets one.
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    if (pExt != nullptr && pExt->IsSingleOnRow())
    {
        const int nAt = FindBar(pBar);
        if (nAt > 0)
        {
            const bool bBefore = m_arrBars[nAt - 1] != nullptr;
            const bool bAfter = nAt + 1 < static_cast<int>(m_arrBars.GetSize()) && m_arrBars[nAt + 1] != nullptr;
            if (bBefore && bAfter)
            {
                // Between two neighbours the bar moves to a new row in front of theirs: [null, A,
                // P, B, null] becomes [null, P, null, A, B, null]. Putting breaks on both sides of
                // it would split A and B into separate rows instead.
                int nRowStart = nAt;
                while (nRowStart > 0 && m_arrBars[nRowStart - 1] != nullptr)
                    --nRowStart;
                m_arrBars.RemoveAt(nAt);
                m_arrBars.InsertAt(nRowStart, static_cast<void*>(nullptr));
                m_arrBars.InsertAt(nRowStart, pBar);
            }
            else if (bAfter)
                m_arrBars.InsertAt(nAt + 1, static_cast<void*>(nullptr));
            else if (bBefore)
                m_arrBars.InsertAt(nAt, static_cast<void*>(nullptr));
        }
    }
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->DelayRecalcLayout();
}

// Looks both ways from nPos up to the nearest breaks. Other placeholders in the row do not count,
// and nPos itself may hold a bar or a placeholder.
bool CExtDockBar::IsAloneInRow(int nPos) const
{
    const int nCount = static_cast<int>(m_arrBars.GetSize());
    for (int i = nPos - 1; i > 0 && m_arrBars[i] != nullptr; --i)
        if (IsBarEntry(m_arrBars[i]))
            return false;
    for (int i = nPos + 1; i < nCount && m_arrBars[i] != nullptr; ++i)
        if (IsBarEntry(m_arrBars[i]))
            return false;
    return true;
}

// Returns the row counted from 0, or -1 if the bar is not here. Entry 0 is not counted: in [null,
// A, null, B, null] one break lies between entry 0 and B, so B is in row 1. RestorePlaceHolderRow
// takes the same numbering back.
int CExtDockBar::FindRowOfBar(CControlBar* pBar, bool* pbOwnRow)
{
    if (pbOwnRow != nullptr)
        *pbOwnRow = false;
    const int nPos = pBar != nullptr ? FindBar(pBar) : -1;
    if (nPos <= 0)
        return -1;
    int nRow = 0;
    for (int i = 1; i < nPos; ++i)
        if (m_arrBars[i] == nullptr)
            ++nRow;
    if (pbOwnRow != nullptr)
        *pbOwnRow = IsAloneInRow(nPos);
    return nRow;
}

// Puts the placeholder of a bar that has left back into the row it had before, from values as
// returned by FindRowOfBar. Does nothing if the list holds no placeholder for the bar.
void CExtDockBar::RestorePlaceHolderRow(CControlBar* pBar, int nRow, bool bOwnRow)
{
    const UINT nID = pBar != nullptr && pBar->GetSafeHwnd() != nullptr ? static_cast<UINT>(pBar->GetDlgCtrlID()) : 0;
    const int nPos = nID != 0 ? FindPlaceHolder(nID) : -1;
    if (nPos <= 0)
        return;
    if (!bOwnRow)
    {
        // A row the drag made for the bar on its way out is none of its own.
        if (IsAloneInRow(nPos))
            RemoveEntryAt(nPos);
        return;
    }
    // Taken out before the rows are counted, since its present row could otherwise shift the
    // count.
    RemoveEntryAt(nPos);
    // The first entry of that row: past the nRow-th row break after entry 0.
    int nAt = 1;
    // For row 1 of [null, A, null, B, null] the loop passes A and the break and stops at 3. The
    // list becomes [null, A, null, holder, null, B, null].
    for (int nBreaks = 0; nAt < static_cast<int>(m_arrBars.GetSize()) && nBreaks < nRow; ++nAt)
        if (m_arrBars[nAt] == nullptr)
            ++nBreaks;
    void* pHolder = reinterpret_cast<void*>(static_cast<UINT_PTR>(nID));
    if (nAt >= static_cast<int>(m_arrBars.GetSize()))
    {
        // A new last row.
        m_arrBars.Add(pHolder);
        m_arrBars.Add(nullptr);
        return;
    }
    // The second insertion at the same index pushes the break behind the placeholder, which closes
    // the new row.
    m_arrBars.InsertAt(nAt, static_cast<void*>(nullptr));
    m_arrBars.InsertAt(nAt, pHolder);
}

// Docks a returning bar where its placeholder has a row to itself. False means that nothing was
// changed and the bar still has to be docked by another call; so it is when the placeholder is
// missing or shares its row with bars, for a floating dock bar and for a bar that is already here.
bool CExtDockBar::DockControlBarIntoOwnRow(CControlBar* pBar, LPCRECT lpRect)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || m_bFloating || pBar->m_pDockBar == this)
        return false;
    const int nPos = FindPlaceHolder(static_cast<UINT>(pBar->GetDlgCtrlID()));
    if (nPos <= 0 || !IsAloneInRow(nPos))
        return false;
    DockControlBarAt(pBar, lpRect, false, false, nPos);
    return true;
}

// Mode 1 turns the entry into a placeholder, 0 removes the entry and the bar's placeholder too,
// and -1 removes the entry alone. nPosExclude names an entry the search passes over, or is -1. A
// floating dock bar may destroy its frame in here, and this object with it, so callers must not
// touch a floating dock bar afterwards.
BOOL CExtDockBar::RemoveControlBarWithPlaceholder(CControlBar* pBar, int nPosExclude, int nPlaceholderMode,
                                                  bool bDelayRecalc)
{
    if (pBar == nullptr)
        return FALSE;
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    // Resizable bars leave no placeholder behind, whatever the caller asked for.
    if (pExt != nullptr && !pExt->IsFixedSizeForLayout())
        nPlaceholderMode = 0;
    const int nPos = FindBar(pBar, nPosExclude);
    if (nPos > 0)
    {
        const UINT nID = pBar->GetSafeHwnd() != nullptr ? static_cast<UINT>(pBar->GetDlgCtrlID()) : 0;
        // The id is stored in a pointer slot, so it has to fit into 16 bits: Windows maps no
        // objects at such low addresses, which keeps it distinct from a real bar.
        if (nPlaceholderMode == 1 && nID != 0 && nID <= 0xFFFF)
        {
            m_arrBars[nPos] = reinterpret_cast<void*>(static_cast<UINT_PTR>(nID));
            // One placeholder per id.
            for (int i = 1; i < static_cast<int>(m_arrBars.GetSize()); ++i)
            {
                // If an older placeholder of the same id exists, that one stays and the one just
                // made goes. The loop has to stop then, because the removal shifts the entries.
                if (i != nPos && IsPlaceHolder(m_arrBars[i]) &&
                    reinterpret_cast<UINT_PTR>(m_arrBars[i]) == static_cast<UINT_PTR>(nID))
                {
                    RemoveEntryAt(nPos);
                    break;
                }
            }
        }
        else
        {
            RemoveEntryAt(nPos);
            if (nPlaceholderMode != -1)
                RemovePlaceHolder(pBar, 0, true);
        }
        // With an excluded position the bar is still in the list there, so it keeps pointing to
        // this dock bar.
        if (pBar->m_pDockBar == this && nPosExclude == -1)
            pBar->m_pDockBar = nullptr;
    }
    if (pBar->m_pDockContext == nullptr)
        return FALSE;
    if (m_bFloating && m_hWnd != nullptr && GetDockedVisibleCount() == 0)
    {
        CWnd* pMiniFrame = GetParent();
        if (pMiniFrame != nullptr && pMiniFrame->IsFrameWnd())
        {
            // Without any bar left the floating frame goes; with hidden ones left it is merely
            // hidden, so they can be shown again. The return follows at once because this object
            // may have gone with the frame.
            if (GetDockedCount() == 0)
                pMiniFrame->DestroyWindow();
            else
                pMiniFrame->ShowWindow(SW_HIDE);
        }
        return TRUE;
    }
    if (bDelayRecalc)
    {
        if (CFrameWnd* pFrame = GetDockingFrame())
            pFrame->DelayRecalcLayout();
    }
    return TRUE;
}

// Given a bar, its id replaces nID, and a bar without a window counts as id 0, for which nothing
// is done. This list is searched first and the rest of the frame only if nothing was found here.
void CExtDockBar::RemovePlaceHolder(CControlBar* pBar, UINT nID, bool bSearchFrame, bool* pbRemoved)
{
    if (pbRemoved != nullptr)
        *pbRemoved = false;
    if (pBar != nullptr)
        nID = pBar->GetSafeHwnd() != nullptr ? static_cast<UINT>(pBar->GetDlgCtrlID()) : 0;
    if (nID == 0)
        return;
    const int nPos = FindPlaceHolder(nID);
    if (nPos > 0)
    {
        RemoveEntryAt(nPos);
        if (pbRemoved != nullptr)
            *pbRemoved = true;
        return;
    }
    if (bSearchFrame)
        RemovePlaceHolderFromFrame(GetDockingFrame(), pBar, nID, pbRemoved);
}

// Goes through the frame's dock bars and the nested dock bars of its containers and stops at the
// first placeholder removed. The inner calls do not search the frame again, which would end up
// here once more without end.
void CExtDockBar::RemovePlaceHolderFromFrame(CFrameWnd* pFrame, CControlBar* pBar, UINT nID, bool* pbRemoved)
{
    if (pbRemoved != nullptr)
        *pbRemoved = false;
    if (pFrame == nullptr)
        return;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CControlBar* pEntry = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        CExtDockBar* pDockBar = pEntry->IsDockBar() ? DYNAMIC_DOWNCAST(CExtDockBar, pEntry) : NestedDockBarOf(pEntry);
        if (pDockBar == nullptr)
            continue;
        bool bRemoved = false;
        pDockBar->RemovePlaceHolder(pBar, nID, false, &bRemoved);
        if (bRemoved)
        {
            if (pbRemoved != nullptr)
                *pbRemoved = true;
            return;
        }
    }
}

void CExtDockBar::RemoveAllPlaceHolders(bool bSearchFrame)
{
    // The ids are collected first because the removal changes the list, breaks included, and would
    // upset an index running over it.
    std::vector<UINT> arrIDs;
    for (int i = 1; i < static_cast<int>(m_arrBars.GetSize()); ++i)
        if (IsPlaceHolder(m_arrBars[i]))
            arrIDs.push_back(static_cast<UINT>(reinterpret_cast<UINT_PTR>(m_arrBars[i])));
    for (UINT nID : arrIDs)
        RemovePlaceHolder(nullptr, nID, bSearchFrame);
}

// Docks the bar at one end of the list, or moves it there if it is already in it. With bOptimize
// set, empty rings and containers are cleaned up at the end.
void CExtDockBar::DockControlBarAtEnd(CControlBar* pBar, bool bLeading, bool bOptimize)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    const UINT nID = static_cast<UINT>(GetDlgCtrlID());
    // Rows run from the left or the top. On the right and bottom sides the first row is therefore
    // the one facing the centre, and only there is a leading position accepted.
    if (nID != AFX_IDW_DOCKBAR_RIGHT && nID != AFX_IDW_DOCKBAR_BOTTOM)
        bLeading = false;
    const int nPos = FindBar(pBar);
    if (nPos > 0)
    {
        if (nPos == 1)
            return;
        RemoveEntryAt(nPos);
        if (bLeading)
        {
            m_arrBars.InsertAt(1, pBar);
            // The bar needs its own closing break: [null, A, null] becomes [null, P, A, null] and
            // then [null, P, null, A, null]. In an empty list the size test adds the break that
            // ends the row.
            if (m_arrBars.GetSize() < 3 || m_arrBars[2] != nullptr)
                m_arrBars.InsertAt(2, static_cast<void*>(nullptr));
        }
        else
        {
            m_arrBars.Add(pBar);
            m_arrBars.Add(nullptr);
        }
    }
    else
    {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        const UINT nHide = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW;
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0, nHide);
        // The flag covers the change of parent alone and is taken back directly after it.
        if (pExt != nullptr)
            pExt->m_bIgnoreSize = true;
        if (pBar->GetParent() != this)
            pBar->SetParent(this);
        if (pExt != nullptr)
            pExt->m_bIgnoreSize = false;
        ApplySideStyle(pBar);
        if (pBar->IsWindowVisible())
            pBar->SetWindowPos(nullptr, 0, 0, 0, 0, nHide);
        CDockBar* pOld = pBar->m_pDockBar;
        if (pOld != nullptr && pOld != this)
        {
            CExtDockBar* pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, pOld);
            if (pOldExt != nullptr && !pOldExt->m_bFloating)
            {
                pOldExt->RemoveControlBarWithPlaceholder(pBar, -1, 0, true);
                if (bOptimize)
                    pOldExt->OnDynamicLayoutOptimize();
            }
            else
                pOld->RemoveControlBar(pBar, -1, 0);
        }
        if (bLeading)
        {
            m_arrBars.InsertAt(1, pBar);
            if (m_arrBars.GetSize() < 3 || m_arrBars[2] != nullptr)
                m_arrBars.InsertAt(2, static_cast<void*>(nullptr));
        }
        else if (m_arrBars.GetSize() <= 1)
        {
            // With nothing but the leading break in the list, the bar and a closing break form the
            // first row. Otherwise the bar goes in front of the final break and so joins the last
            // row: [null, A, null] becomes [null, A, P, null].
            m_arrBars.Add(pBar);
            m_arrBars.Add(nullptr);
        }
        else
            m_arrBars.InsertAt(m_arrBars.GetSize() - 1, pBar);
        pBar->m_pDockBar = this;
        if (pBar->m_pDockContext != nullptr)
            pBar->m_pDockContext->m_uMRUDockID = nID;
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
    if (bOptimize)
        OptimizeCirclesIfUnlocked();
}

// Puts pBar into a row of its own before or after the row of pBarRef, which has to be in this dock
// bar's list. Both may be the same bar, which then leaves a shared row for one of its own.
void CExtDockBar::DockControlBarNextTo(CControlBar* pBarRef, CControlBar* pBar, bool bBefore)
{
    if (pBarRef == nullptr || pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    CDockBar* pOld = pBar->m_pDockBar;
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    const UINT nHide = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW;
    if (pBar->GetParent() != this)
    {
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0, nHide);
        if (pExt != nullptr)
            pExt->m_bIgnoreSize = true;
        pBar->SetParent(this);
        if (pExt != nullptr)
            pExt->m_bIgnoreSize = false;
    }
    ApplySideStyle(pBar);
    bool bRemoveOldLater = false;
    if (pOld == this)
    {
        // The old entry goes before the reference is looked up, so that nRef is a position in the
        // list as it will be used. When both bars are the same, the entry is still needed as the
        // reference and is removed further down.
        if (pBar != pBarRef)
            RemoveEntryAt(FindBar(pBar));
        else
            bRemoveOldLater = true;
    }
    else if (pOld != nullptr)
    {
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0, nHide);
        CExtDockBar* pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, pOld);
        if (pOldExt != nullptr && !pOldExt->m_bFloating)
            pOldExt->RemoveControlBarWithPlaceholder(pBar, -1, 0, true);
        else
            pOld->RemoveControlBar(pBar, -1, 0);
    }
    int nRef = FindBar(pBarRef);
    if (nRef < 0)
        return;
    const int nCount = static_cast<int>(m_arrBars.GetSize());
    int nAt = nRef;
    if (bBefore)
    {
        // The new row must not split the reference's row, so the position moves to the break in
        // front of it, or below to the one behind it.
        while (nAt > 0 && m_arrBars[nAt] != nullptr)
            --nAt;
    }
    else
    {
        while (nAt < nCount - 1 && m_arrBars[nAt] != nullptr)
            ++nAt;
    }
    // A row of its own: the bar, then the break in front of it.
    m_arrBars.InsertAt(nAt, pBar);
    // For a place before B in [null, A, null, B, null], nAt is 2 and the result is [null, A, null,
    // P, null, B, null]. At nAt 0 the new break becomes entry 0, so the list still starts with
    // one.
    m_arrBars.InsertAt(nAt, static_cast<void*>(nullptr));
    pBar->m_pDockBar = this;
    if (pBar->m_pDockContext != nullptr)
        pBar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(GetDlgCtrlID());
    if (bRemoveOldLater)
    {
        // The bar sits one past its break. Excluding that position makes the search find the old
        // entry and not the new one.
        const int nNew = nAt + 1;
        const int nOldPos = FindBar(pBar, nNew);
        if (nOldPos > 0)
            RemoveEntryAt(nOldPos);
    }
    // Entry 0 stays a break and no break is doubled.
    for (int i = static_cast<int>(m_arrBars.GetSize()) - 1; i >= 1; --i)
        if (m_arrBars[i] == nullptr && m_arrBars[i - 1] == nullptr)
            m_arrBars.RemoveAt(i);
    if (m_arrBars[m_arrBars.GetSize() - 1] != nullptr)
        m_arrBars.Add(nullptr);
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    OnDynamicLayoutUpdate();
    CExtDockBar* pOldExt = DYNAMIC_DOWNCAST(CExtDockBar, pOld);
    if (pOldExt != nullptr && pOldExt != this && !pOldExt->m_bFloating && pOldExt->GetSafeHwnd() != nullptr)
        pOldExt->OnDynamicLayoutUpdate();
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        OptimizeCirclesIfUnlocked();
}

void CExtDockBar::ReleaseBars()
{
    ReleaseBarsImpl(true);
}

// Empties the list from the back, placeholders included, down to its first and last entry. The
// lock keeps a layout from working on the half-emptied list. With bReparent the bars' windows move
// to their dock sites and survive this window; without it they keep their parents.
void CExtDockBar::ReleaseBarsImpl(bool bReparent)
{
    m_bLayoutLocked = true;
    for (int i = static_cast<int>(m_arrBars.GetSize()) - 2; i >= 1; --i)
    {
        void* pEntry = m_arrBars[i];
        if (IsBarEntry(pEntry))
        {
            CControlBar* pBar = static_cast<CControlBar*>(pEntry);
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
            if (pExt != nullptr)
                pExt->m_bIgnoreSize = true;
            if (pBar->m_pDockBar == this)
                pBar->m_pDockBar = nullptr;
            // A container's own bars are let go before the container itself is moved, so that with
            // bReparent they too go back to their dock sites.
            if (CExtDockBar* pNested = NestedDockBarOf(pBar))
                pNested->ReleaseBarsImpl(bReparent);
            if (bReparent && pBar->GetSafeHwnd() != nullptr && pBar->m_pDockSite != nullptr &&
                pBar->GetParent() != pBar->m_pDockSite)
                pBar->SetParent(pBar->m_pDockSite);
            if (pExt != nullptr)
                pExt->m_bIgnoreSize = false;
        }
        m_arrBars.RemoveAt(i);
    }
    m_bLayoutLocked = false;
}

// ---------------------------------------------------------------------------
// Circles

UINT CExtDockBar::GetInnerCircleNo()
{
    // Ring numbers rise by one with each step inwards, which InsertCircle and OptimizeCirclesPass
    // maintain by renumbering, so the number follows without a search. If there is no inner ring
    // yet one is made for the four sides; 0 then means that there was no frame to make it in.
    if (m_pDockBarInner != nullptr)
        return m_nCircleNo + 1;
    return CreateInnerCircle(GetDockingFrame());
}

// Gives a dock bar that has not been laid out yet a provisional inner edge in screen coordinates,
// until OnSizeParent works out the real one. An outer dock bar that shows no bars has no extent to
// start from, so its own inner edge is copied.
void CExtDockBar::InitInnerEdgeFrom(CExtDockBar* pOuter)
{
    if (pOuter == nullptr)
        return;
    if (pOuter->IsWindowVisible() && pOuter->GetDockedVisibleCount() > 0)
    {
        CRect rc;
        pOuter->GetWindowRect(&rc);
        switch (GetDlgCtrlID())
        {
        case AFX_IDW_DOCKBAR_TOP:
            rc.bottom = rc.top;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            rc.right = rc.left;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            rc.left = rc.right;
            break;
        default:
            rc.top = rc.bottom;
            break;
        }
        m_rcInnerEdge = rc;
    }
    else
        m_rcInnerEdge = pOuter->m_rcInnerEdge;
}

// Makes one side of a ring as a child of the frame and puts it into the child order after
// hWndInsertAfter; that order decides its turn in the layout. MFC enters the new bar into the
// frame's bar list, where FindFrameDockBar later finds it. The inner and outer links are left to
// the caller. Null means that the window could not be created.
CExtDockBar* CExtDockBar::CreateRingBar(CFrameWnd* pFrame, UINT nCircleNo, UINT nDockBarID, CExtDockBar* pOuter,
                                        HWND hWndInsertAfter)
{
    CExtDockBar* pNew = new CExtDockBar(nCircleNo);
    if (!pNew->Create(pFrame, SideAlignment(nDockBarID) | kDockBarWindowStyle, nDockBarID))
    {
        delete pNew;
        return nullptr;
    }
    if (pOuter != nullptr)
    {
        pNew->SetBarStyle(pOuter->GetBarStyle());
        pNew->m_pAutoHideArea = pOuter->m_pAutoHideArea;
        pNew->InitInnerEdgeFrom(pOuter);
    }
    if (hWndInsertAfter != nullptr)
        ::SetWindowPos(pNew->m_hWnd, hWndInsertAfter, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    // The auto-hide areas stay right behind the outer dock bars. One search
    // of the frame's children serves all four: moving an area in the child
    // order changes none of them.
    CExtDynAutoHideArea* pAreas[4] = {nullptr, nullptr, nullptr, nullptr};
    CExtDynAutoHideArea::FindFrameAreas(pFrame, &pAreas[0], &pAreas[1], &pAreas[2], &pAreas[3]);
    for (CExtDynAutoHideArea* pArea : pAreas)
        if (pArea != nullptr)
            pArea->AdjustZOrder(pAreas);
    return pNew;
}

// Adds a ring inside the present ones. The first pass finds the highest ring number and the
// innermost dock bar of each side, the second makes four new ones and links them. With just ring 0
// in place the new number is 1. Returns 0 without a frame window and throws if a window cannot be
// created.
UINT CExtDockBar::CreateInnerCircle(CFrameWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return 0;
    UINT nMax = 0;
    CExtDockBar* arrInnermost[4] = {nullptr, nullptr, nullptr, nullptr};
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CExtDockBar* pDockBar =
            DYNAMIC_DOWNCAST(CExtDockBar, static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
        // Nested dock bars of containers belong to no ring and must not be taken for the innermost
        // one of a side.
        if (pDockBar == nullptr || pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)) ||
            pDockBar->GetSafeHwnd() == nullptr)
            continue;
        const int nSide = SideIndex(static_cast<UINT>(pDockBar->GetDlgCtrlID()));
        if (nSide < 0)
            continue;
        nMax = AfxMax(nMax, pDockBar->m_nCircleNo);
        if (arrInnermost[nSide] == nullptr || pDockBar->m_nCircleNo >= arrInnermost[nSide]->m_nCircleNo)
            arrInnermost[nSide] = pDockBar;
    }
    const UINT nNew = nMax + 1;
    // The new top dock bar right after the innermost right one, each further
    // one after the one made before it.
    HWND hWndAfter = arrInnermost[3] != nullptr ? arrInnermost[3]->m_hWnd : nullptr;
    for (int nSide = 0; nSide < 4; ++nSide)
    {
        CExtDockBar* pOuter = arrInnermost[nSide];
        CExtDockBar* pNew = CreateRingBar(pFrame, nNew, kSides[nSide], pOuter, hWndAfter);
        if (pNew == nullptr)
            AfxThrowResourceException();
        if (pOuter != nullptr)
        {
            pOuter->m_pDockBarInner = pNew;
            pNew->m_pDockBarOuter = pOuter;
        }
        hWndAfter = pNew->m_hWnd;
    }
    return nNew;
}

// Walks the links of this side, outwards for a lower number and inwards for a higher one, and adds
// rings on the way as needed: asked for 2 with only ring 0 present, it makes 1 and then 2. Null if
// the links end before the number is reached.
CExtDockBar* CExtDockBar::FindCircle(UINT nCircleNo)
{
    CExtDockBar* pDockBar = this;
    while (pDockBar != nullptr && nCircleNo < pDockBar->m_nCircleNo)
        pDockBar = pDockBar->m_pDockBarOuter;
    while (pDockBar != nullptr && nCircleNo > pDockBar->m_nCircleNo)
    {
        if (pDockBar->m_pDockBarInner == nullptr)
        {
            pDockBar->GetInnerCircleNo();
            // Tested again because the creation may fail, or may hang the new ring on another dock
            // bar of this side.
            if (pDockBar->m_pDockBarInner == nullptr)
                return nullptr;
        }
        pDockBar = pDockBar->m_pDockBarInner;
    }
    return pDockBar;
}

CExtDockBar* CExtDockBar::GetSideInCircle(UINT nDockBarID, bool bCreate)
{
    if (static_cast<UINT>(GetDlgCtrlID()) == nDockBarID)
        return this;
    return FindFrameDockBar(GetDockingFrame(), m_nCircleNo, nDockBarID, bCreate);
}

CExtDockBar* CExtDockBar::FindFrameDockBar(CFrameWnd* pFrame, UINT nCircleNo, UINT nDockBarID, bool bCreate)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return nullptr;
    // The second turn searches once more after a ring has been added. One ring at most is added,
    // so a missing ring is found this way if its number comes right after the present innermost
    // one.
    for (int nTry = 0; nTry < 2; ++nTry)
    {
        for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        {
            CExtDockBar* pDockBar =
                DYNAMIC_DOWNCAST(CExtDockBar, static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
            if (pDockBar != nullptr && pDockBar->GetSafeHwnd() != nullptr &&
                !pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)) &&
                static_cast<UINT>(pDockBar->GetDlgCtrlID()) == nDockBarID && pDockBar->m_nCircleNo == nCircleNo)
                return pDockBar;
        }
        if (!bCreate || nTry != 0)
            break;
        CreateInnerCircle(pFrame);
    }
    return nullptr;
}

// Opens an empty ring at nCircleNo and moves the one there, with those inside it, one step
// inwards. Ring 0 cannot be displaced. FindCircle makes the ring if it is missing, so asking for
// the number after the innermost ring ends at the test for empty ones, with that new ring in
// place.
void CExtDockBar::InsertCircle(CFrameWnd* pFrame, UINT nCircleNo)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || nCircleNo == 0)
        return;
    CExtDockBar* arrFound[4] = {nullptr, nullptr, nullptr, nullptr};
    bool bAllEmpty = true;
    for (int nSide = 0; nSide < 4; ++nSide)
    {
        CExtDockBar* pEdge = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(kSides[nSide]));
        if (pEdge == nullptr)
            return;
        arrFound[nSide] = pEdge->FindCircle(nCircleNo);
        if (arrFound[nSide] == nullptr)
            return;
        if (!arrFound[nSide]->IsEmpty())
            bAllEmpty = false;
    }
    // A ring with nothing docked on its four sides can serve as the new one, so no second is made.
    if (bAllEmpty)
        return;
    // The new dock bars follow the right one of the next outer ring in the child order, so they
    // come before the displaced ring and are laid out outside it.
    HWND hWndAfter = arrFound[3]->m_pDockBarOuter != nullptr ? arrFound[3]->m_pDockBarOuter->m_hWnd : nullptr;
    for (int nSide = 0; nSide < 4; ++nSide)
    {
        CExtDockBar* pFound = arrFound[nSide];
        CExtDockBar* pOuter = pFound->m_pDockBarOuter;
        CExtDockBar* pNew = CreateRingBar(pFrame, nCircleNo, kSides[nSide], nullptr, hWndAfter);
        if (pNew == nullptr)
            AfxThrowResourceException();
        pNew->SetBarStyle(pFound->GetBarStyle());
        pNew->m_pAutoHideArea = pFound->m_pAutoHideArea;
        pNew->InitInnerEdgeFrom(pFound);
        pNew->m_pDockBarOuter = pOuter;
        pNew->m_pDockBarInner = pFound;
        if (pOuter != nullptr)
            pOuter->m_pDockBarInner = pNew;
        pFound->m_pDockBarOuter = pNew;
        // Renumbers this side from the displaced dock bar inwards. With rings 0, 1 and 2 and an
        // insertion at 1, the old 1 becomes 2 and the old 2 becomes 3.
        for (CExtDockBar* p = pFound; p != nullptr; p = p->m_pDockBarInner)
            ++p->m_nCircleNo;
        hWndAfter = pNew->m_hWnd;
    }
}

void CExtDockBar::InsertCircleAfter()
{
    InsertCircle(GetDockingFrame(), m_nCircleNo + 1);
}

// One round of tidying up: first the empty rings, then the empty containers. True means that
// containers were collected, whose removal may have emptied others, so another round is
// worthwhile. Needs the four outer dock bars of the frame to be present.
bool CExtDockBar::OptimizeCirclesPass(CFrameWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return false;
    CExtDockBar* arrEdge[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int nSide = 0; nSide < 4; ++nSide)
    {
        arrEdge[nSide] = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(kSides[nSide]));
        if (arrEdge[nSide] == nullptr)
            return false;
    }
    if (arrEdge[0]->m_pDockBarInner == nullptr)
        return false;
    // 1. The rings from circle 1 inwards: empty ones go, the others renumber.
    CExtDockBar* arrCur[4];
    for (int nSide = 0; nSide < 4; ++nSide)
        arrCur[nSide] = arrEdge[nSide]->m_pDockBarInner;
    UINT nRemoved = 0;
    while (arrCur[0] != nullptr && arrCur[1] != nullptr && arrCur[2] != nullptr && arrCur[3] != nullptr)
    {
        CExtDockBar* arrNext[4];
        bool bAllEmpty = true;
        for (int nSide = 0; nSide < 4; ++nSide)
        {
            // The next ring has to be read before the current one is destroyed, because
            // DestroyCircleBar clears the links and the object may be gone afterwards.
            arrNext[nSide] = arrCur[nSide]->m_pDockBarInner;
            // Closes the gaps left by removed rings. If ring 1 is empty and ring 2 is not, ring 1
            // goes, nRemoved becomes 1 and the old ring 2 is renumbered to 1.
            arrCur[nSide]->m_nCircleNo -= nRemoved;
            if (!arrCur[nSide]->IsEmpty())
                bAllEmpty = false;
        }
        // A ring goes only as a whole; one bar or placeholder on one side keeps its other three
        // sides as well.
        if (bAllEmpty)
        {
            for (int nSide = 0; nSide < 4; ++nSide)
                arrCur[nSide]->DestroyCircleBar();
            ++nRemoved;
        }
        else
        {
            for (int nSide = 0; nSide < 4; ++nSide)
                arrCur[nSide]->OnDynamicLayoutOptimize();
        }
        for (int nSide = 0; nSide < 4; ++nSide)
            arrCur[nSide] = arrNext[nSide];
    }
    // 2. Containers whose nested dock bar holds no bar dissolve; a locked one
    // is left for a later pass (it would only be collected again).
    std::vector<HWND> arrEmpty;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        CExtDockBar* pNested = NestedDockBarOf(pBar);
        if (pNested != nullptr && !pNested->m_bLayoutLocked && pNested->GetDockedCount() <= 0)
            arrEmpty.push_back(pNested->m_hWnd);
    }
    for (HWND hWnd : arrEmpty)
    {
        if (!::IsWindow(hWnd))
            continue;
        if (CExtDockBar* pNested = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(hWnd)))
            pNested->OnDynamicLayoutOptimize();
    }
    return !arrEmpty.empty();
}

void CExtDockBar::OptimizeCircles(CFrameWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    // Each pass dissolves what it collected; a container that does not
    // dissolve would be collected again, so the passes are bounded by the
    // number of bars the frame holds.
    const INT_PTR nMaxPasses = pFrame->m_listControlBars.GetCount() + 1;
    for (INT_PTR nPass = 0; nPass < nMaxPasses; ++nPass)
    {
        if (!OptimizeCirclesPass(pFrame))
            break;
    }
}

void CExtDockBar::OptimizeCirclesIfUnlocked()
{
    if (!m_bLayoutLocked)
        OptimizeCircles(GetDockingFrame());
}

// Joins the outer and inner neighbours to each other before the window goes, so that the chain of
// this side stays whole. The caller must not use the object afterwards, as it is deleted in here.
void CExtDockBar::DestroyCircleBar()
{
    if (m_pDockBarInner != nullptr)
        m_pDockBarInner->m_pDockBarOuter = m_pDockBarOuter;
    if (m_pDockBarOuter != nullptr)
        m_pDockBarOuter->m_pDockBarInner = m_pDockBarInner;
    m_pDockBarInner = nullptr;
    m_pDockBarOuter = nullptr;
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->RemoveControlBar(this);
    // Read beforehand, since the destruction of the window deletes an auto-delete object and its
    // members can then no longer be read. An object without that flag is deleted below.
    const bool bAutoDelete = m_bAutoDelete != FALSE;
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (!bAutoDelete)
        delete this;
}

// ---------------------------------------------------------------------------
// CExtDockOuterBar

CExtDockOuterBar::CExtDockOuterBar() : CExtDockBar(0) {}

CExtDockOuterBar::~CExtDockOuterBar() {}

// A double-click on the outermost dock bar starts customizing if a customize site belongs to this
// window and is not in that mode already. Without a site the click gets its normal handling, and
// in context help mode it is ignored.
void CExtDockOuterBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (CExtControlBar::IsContextHelpModeActive(m_hWnd))
        return;
    CExtCustomizeSite* pSite = ToolBars().FindSiteForWindow(m_hWnd);
    if (pSite == nullptr)
    {
        CExtDockBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    if (!ToolBars().IsCustomizeMode(pSite))
        ToolBars().DoCustomize(pSite);
}
