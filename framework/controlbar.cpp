#include "framework/controlbar.h"

#include "framework/archive.h"
#include "framework/gdi.h"
#include "framework/frame.h"

#include <cstring>
#include <new>

namespace {

// Doubled system border: the width of bar borders and dock-bar row overlaps.
int CxBorder2()
{
    return 2 * ::GetSystemMetrics(SM_CXBORDER);
}
int CyBorder2()
{
    return 2 * ::GetSystemMetrics(SM_CYBORDER);
}

// Gripper geometry (drawn inside the bar, before its items).
const int kGripper = 3;
const int kGripperBorder = 2;

// Space between the text of a status pane and its border.
const int kPaneBorder = 6;
// Status pane bit: the text has not been given to the control yet.
const UINT kPaneUpdate = 0x0001;

// The layer's control-bar class (button-face background).
LPCTSTR ControlBarClass()
{
    VERIFY(AfxDeferRegisterClass(AFX_WNDCONTROLBAR_REG));
    return AFX_WNDCONTROLBAR;
}

} // namespace

// ===========================================================================
// CControlBar

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, &CControlBar::OnHelpHitTest)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_bAutoDelete(FALSE), m_cxLeftBorder(6), m_cxRightBorder(6), m_cyTopBorder(1), m_cyBottomBorder(1),
      m_cxDefaultGap(2), m_nMRUWidth(32767), m_nCount(0), m_pData(nullptr), m_nStateFlags(0), m_dwStyle(0),
      m_dwDockStyle(0), m_pDockSite(nullptr), m_pDockBar(nullptr), m_pDockContext(nullptr)
{}

CControlBar::~CControlBar()
{
    // A bar deleted while its window still exists must leave its frame's list.
    if (m_pDockSite != nullptr)
    {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    if (m_hWnd != nullptr)
        DestroyWindow();
    delete m_pDockContext;
    m_pDockContext = nullptr;
    ::free(m_pData);
    m_pData = nullptr;
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    ASSERT(cxLeft >= 0 && cyTop >= 0 && cxRight >= 0 && cyBottom >= 0);
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwStyle == dwStyle)
        return;
    const DWORD dwOld = m_dwStyle;
    m_dwStyle = dwStyle;
    OnBarStyleChange(dwOld, dwStyle);
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    // Only the alignment and the float-multi bit make sense here.
    ASSERT((dwDockStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI)) == 0);
    m_dwDockStyle = dwDockStyle;
    if (m_pDockContext == nullptr)
        m_pDockContext = new CDockContext(this);
    if (m_hWndOwner == nullptr && m_pDockSite != nullptr)
        m_hWndOwner = m_pDockSite->m_hWnd; // a floating bar still reports to its frame
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    CFrameWnd* pFrame = GetParentFrame();
    return pFrame;
}

BOOL CControlBar::IsFloating() const
{
    return m_pDockBar != nullptr && m_pDockBar->m_bFloating;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size;
    size.cx = (bStretch && bHorz) ? 32767 : 0;
    size.cy = (bStretch && !bHorz) ? 32767 : 0;
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode)
{
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    const DWORD dwStyle = m_dwStyle;
    if (dwStyle & CBRS_BORDER_LEFT)
        rect.left += CxBorder2();
    if (dwStyle & CBRS_BORDER_TOP)
        rect.top += CyBorder2();
    if (dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= CxBorder2();
    if (dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= CyBorder2();

    const bool bGripper = (m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER;
    if (bHorz)
    {
        rect.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
        if (bGripper)
            rect.left += kGripperBorder + kGripper + kGripperBorder;
    }
    else
    {
        // Vertical bars turn their borders by a quarter.
        rect.DeflateRect(m_cyTopBorder, m_cxLeftBorder, m_cyBottomBorder, m_cxRightBorder);
        if (bGripper)
            rect.top += kGripperBorder + kGripper + kGripperBorder;
    }
}

void CControlBar::DelayShow(BOOL bShow)
{
    m_nStateFlags &= ~(delayHide | delayShow);
    const BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
    if (bShow && !bVisible)
        m_nStateFlags |= delayShow;
    else if (!bShow && bVisible)
        m_nStateFlags |= delayHide;
}

BOOL CControlBar::IsVisible() const
{
    if (m_nStateFlags & delayHide)
        return FALSE;
    return (m_nStateFlags & delayShow) != 0 || (GetStyle() & WS_VISIBLE) != 0;
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout)
{
    DWORD dwStyle = (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | (GetStyle() & WS_VISIBLE);
    if ((m_nStateFlags & (delayHide | delayShow)) == 0)
        return dwStyle;

    UINT swp = 0;
    if ((m_nStateFlags & delayHide) && (dwStyle & WS_VISIBLE))
        swp = SWP_HIDEWINDOW;
    else if ((m_nStateFlags & delayShow) && !(dwStyle & WS_VISIBLE))
        swp = SWP_SHOWWINDOW;

    if (swp == 0)
    {
        // The window already matches the intent.
        m_nStateFlags &= ~(delayHide | delayShow);
        return dwStyle;
    }
    // The layout sees the bar as it will be.
    dwStyle ^= WS_VISIBLE;
    if (lpLayout->hDWP != nullptr)
    {
        m_nStateFlags &= ~(delayHide | delayShow);
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                          swp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return dwStyle;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD dwStyle = RecalcDelayShow(lpLayout);
    if (!(dwStyle & WS_VISIBLE) || !(dwStyle & CBRS_ALIGN_ANY))
        return 0;

    CRect rect(lpLayout->rect);
    const CSize sizeAvail = rect.Size();

    DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
        dwMode |= LM_HORZ | LM_MRUWIDTH;
    else if (dwStyle & CBRS_ORIENT_HORZ)
        dwMode |= LM_HORZ | LM_HORZDOCK;
    else
        dwMode |= LM_VERTDOCK;

    CSize size = CalcDynamicLayout(-1, dwMode);
    size.cx = AfxMin(size.cx, sizeAvail.cx);
    size.cy = AfxMin(size.cy, sizeAvail.cy);
    if (size.cx < 0)
        size.cx = 0;
    if (size.cy < 0)
        size.cy = 0;

    if (dwStyle & CBRS_ORIENT_HORZ)
    {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = AfxMax(lpLayout->sizeTotal.cx, size.cx);
        if (dwStyle & CBRS_ALIGN_TOP)
            lpLayout->rect.top += size.cy;
        else if (dwStyle & CBRS_ALIGN_BOTTOM)
        {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    }
    else if (dwStyle & CBRS_ORIENT_VERT)
    {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = AfxMax(lpLayout->sizeTotal.cy, size.cy);
        if (dwStyle & CBRS_ALIGN_LEFT)
            lpLayout->rect.left += size.cx;
        else if (dwStyle & CBRS_ALIGN_RIGHT)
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

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Apply a delayed show or hide that no layout has applied yet.
    const BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
    UINT swp = 0;
    if ((m_nStateFlags & delayHide) && bVisible)
        swp = SWP_HIDEWINDOW;
    else if ((m_nStateFlags & delayShow) && !bVisible)
        swp = SWP_SHOWWINDOW;
    m_nStateFlags &= ~(delayShow | delayHide);
    if (swp != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, swp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Update the items only while the bar (and its dock bar) can be seen.
    if ((GetStyle() & WS_VISIBLE) && (m_pDockBar == nullptr || (m_pDockBar->GetStyle() & WS_VISIBLE)))
    {
        CWnd* pOwner = GetOwner();
        CFrameWnd* pTarget =
            (pOwner != nullptr && pOwner->IsFrameWnd()) ? static_cast<CFrameWnd*>(pOwner) : GetParentFrame();
        if (pTarget != nullptr)
            OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    }
    return 0;
}

LRESULT CControlBar::OnHelpHitTest(WPARAM, LPARAM)
{
    return static_cast<LRESULT>(-1);
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // The creators keep the CBRS_* bits in m_dwStyle; siblings must not paint over bars.
    cs.style |= WS_CLIPSIBLINGS;
    if (cs.lpszClass == nullptr)
        cs.lpszClass = ControlBarClass();
    return TRUE;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // A bar created inside a frame joins that frame's bar list.
    CWnd* pParent = GetParent();
    if (pParent != nullptr && pParent->IsFrameWnd())
    {
        m_pDockSite = static_cast<CFrameWnd*>(pParent);
        m_pDockSite->AddControlBar(this);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite != nullptr)
    {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    if (m_pDockBar != nullptr)
    {
        CDockBar* pDockBar = m_pDockBar;
        m_pDockBar = nullptr;
        pDockBar->RemoveControlBar(this);
    }
    CWnd::OnDestroy();
}

BOOL CControlBar::DestroyWindow()
{
    if (m_hWnd != nullptr && IsFloating())
        return GetDockingFrame()->DestroyWindow();
    return CWnd::DestroyWindow();
}

void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg)
{
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Commands and notifications from the bar's items go to its owner (the frame).
    if (nMsg == WM_COMMAND || nMsg == WM_NOTIFY || nMsg == WM_DRAWITEM || nMsg == WM_MEASUREITEM)
    {
        LRESULT lResult = 0;
        if (OnWndMsg(nMsg, wParam, lParam, &lResult))
            return lResult;
        CWnd* pOwner = GetOwner();
        if (pOwner != nullptr && pOwner != this)
            return pOwner->SendMessage(nMsg, wParam, lParam);
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
}

BOOL CControlBar::AllocElements(int nElements, int cbElement)
{
    ASSERT(nElements >= 0 && cbElement >= 0);
    void* pData = nullptr;
    if (nElements > 0)
    {
        pData = ::calloc(static_cast<size_t>(nElements), static_cast<size_t>(cbElement));
        if (pData == nullptr)
            return FALSE;
    }
    ::free(m_pData);
    m_pData = pData;
    m_nCount = nElements;
    return TRUE;
}

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    ::FillRect(pDC->m_hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
    DrawGripper(pDC, rect);
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    const DWORD dwStyle = m_dwStyle;
    if (!(dwStyle & CBRS_BORDER_ANY))
        return;
    HDC hDC = pDC->m_hDC;
    HBRUSH hShadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH hLight = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    const int cx = CxBorder2() / 2;
    const int cy = CyBorder2() / 2;
    // Each border is an etched line: shadow outside, highlight inside.
    if (dwStyle & CBRS_BORDER_TOP)
    {
        RECT r = {rect.left, rect.top, rect.right, rect.top + cy};
        ::FillRect(hDC, &r, hShadow);
        ::OffsetRect(&r, 0, cy);
        ::FillRect(hDC, &r, hLight);
        rect.top += 2 * cy;
    }
    if (dwStyle & CBRS_BORDER_BOTTOM)
    {
        RECT r = {rect.left, rect.bottom - 2 * cy, rect.right, rect.bottom - cy};
        ::FillRect(hDC, &r, hShadow);
        ::OffsetRect(&r, 0, cy);
        ::FillRect(hDC, &r, hLight);
        rect.bottom -= 2 * cy;
    }
    if (dwStyle & CBRS_BORDER_LEFT)
    {
        RECT r = {rect.left, rect.top, rect.left + cx, rect.bottom};
        ::FillRect(hDC, &r, hShadow);
        ::OffsetRect(&r, cx, 0);
        ::FillRect(hDC, &r, hLight);
        rect.left += 2 * cx;
    }
    if (dwStyle & CBRS_BORDER_RIGHT)
    {
        RECT r = {rect.right - 2 * cx, rect.top, rect.right - cx, rect.bottom};
        ::FillRect(hDC, &r, hShadow);
        ::OffsetRect(&r, cx, 0);
        ::FillRect(hDC, &r, hLight);
        rect.right -= 2 * cx;
    }
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect)
{
    if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER)
        return;
    CRect grip;
    if (m_dwStyle & CBRS_ORIENT_HORZ)
        grip.SetRect(rect.left + kGripperBorder, rect.top + m_cyTopBorder, rect.left + kGripperBorder + kGripper,
                     rect.bottom - m_cyBottomBorder);
    else
        grip.SetRect(rect.left + m_cyTopBorder, rect.top + kGripperBorder, rect.right - m_cyBottomBorder,
                     rect.top + kGripperBorder + kGripper);
    ::DrawEdge(pDC->m_hDC, &grip, BDR_RAISEDINNER, BF_RECT);
}

// ===========================================================================
// CDockBar

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, &CDockBar::OnDockSizeParent)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating), m_bLayoutQuery(FALSE)
{
    m_arrBars.Add(nullptr);
    m_bAutoDelete = TRUE;
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
    m_rectLayout.SetRectEmpty();
}

CDockBar::~CDockBar()
{
    // The bars still docked here lose their dock bar, not their window.
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    {
        CControlBar* pBar = GetDockedControlBar(static_cast<int>(i));
        if (pBar != nullptr && pBar->m_pDockBar == this)
            pBar->m_pDockBar = nullptr;
    }
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    ASSERT(pParentWnd != nullptr);
    ASSERT(dwStyle & CBRS_ALIGN_ANY);
    m_dwStyle = dwStyle & CBRS_ALL;
    CRect rect;
    rect.SetRectEmpty();
    // CBRS_* bits are no window style bits (CBRS_GRIPPER would be WS_DLGFRAME).
    return CWnd::Create(ControlBarClass(), nullptr, dwStyle & ~CBRS_ALL, rect, pParentWnd, nID);
}

CControlBar* CDockBar::GetDockedControlBar(int nPos) const
{
    void* p = m_arrBars[nPos];
    if (p == nullptr || IsPlaceHolder(p))
        return nullptr;
    return static_cast<CControlBar*>(p);
}

int CDockBar::FindBar(CControlBar* pBar, int nPosExclude)
{
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
        if (i != nPosExclude && m_arrBars[i] == pBar)
            return i;
    return -1;
}

int CDockBar::FindPlaceHolder(UINT nID) const
{
    for (int i = 1; i < static_cast<int>(m_arrBars.GetSize()); ++i)
        if (IsPlaceHolder(m_arrBars[i]) && reinterpret_cast<UINT_PTR>(m_arrBars[i]) == nID)
            return i;
    return -1;
}

void CDockBar::DropEmptyRows()
{
    // A row end right after another one (or after the leading nullptr) ends an empty row.
    for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 1; --i)
        if (m_arrBars[i] == nullptr && m_arrBars[i - 1] == nullptr)
            m_arrBars.RemoveAt(i);
}

int CDockBar::GetDockedCount() const
{
    int n = 0;
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
        if (GetDockedControlBar(i) != nullptr)
            ++n;
    return n;
}

int CDockBar::GetDockedVisibleCount() const
{
    int n = 0;
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
    {
        CControlBar* pBar = GetDockedControlBar(i);
        if (pBar != nullptr && pBar->IsVisible())
            ++n;
    }
    return n;
}

int CDockBar::Insert(CControlBar* pBar, CRect rect, CPoint ptMid)
{
    ASSERT(pBar != nullptr);
    // Rows run along the side and are stacked away from the edge. The row whose
    // band holds ptMid (across the side) takes the bar, after the last bar of
    // that row starting before rect (along the side). Before the first row or
    // past the last one the bar opens a row of its own.
    const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    const int across = bHorz ? ptMid.y : ptMid.x;
    const int along = bHorz ? rect.left : rect.top;
    const int overlap = bHorz ? CyBorder2() : CxBorder2();

    if (across < 0)
    {
        m_arrBars.InsertAt(1, static_cast<void*>(nullptr));
        m_arrBars.InsertAt(1, pBar);
        return 1;
    }

    int nBandEnd = 0;     // far edge of the rows passed so far
    int nThickness = 0;   // thickness of the current row
    int nInsertAfter = 0; // the bar goes after this position
    const int nSize = static_cast<int>(m_arrBars.GetSize());
    for (int nPos = 1; nPos < nSize; ++nPos)
    {
        void* pEntry = m_arrBars[nPos];
        if (pEntry != nullptr)
        {
            CControlBar* pCur = GetDockedControlBar(nPos);
            if (pCur != nullptr && pCur->IsVisible())
            {
                CRect rectCur;
                pCur->GetWindowRect(&rectCur);
                ScreenToClient(&rectCur);
                nThickness = AfxMax(nThickness, static_cast<int>(bHorz ? rectCur.Height() : rectCur.Width()));
                if (along > (bHorz ? rectCur.left : rectCur.top))
                    nInsertAfter = nPos;
            }
            continue;
        }
        // End of a row.
        nBandEnd += nThickness - overlap;
        if (nThickness > 0 && across < nBandEnd)
        {
            m_arrBars.InsertAt(nInsertAfter + 1, pBar);
            return nInsertAfter + 1;
        }
        nThickness = 0;
        nInsertAfter = nPos;
    }
    // Past the last row.
    m_arrBars.Add(pBar);
    m_arrBars.Add(nullptr);
    return nSize;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    ASSERT(pBar != nullptr);
    CRect rectBar;
    pBar->GetWindowRect(&rectBar);
    if (pBar->m_pDockBar == this && (lpRect == nullptr || rectBar == *lpRect))
        return;
    // A floating dock bar holds several bars once a bar asks for it.
    if (m_bFloating && (pBar->m_dwDockStyle & CBRS_FLOAT_MULTI) != 0)
        m_dwStyle |= CBRS_FLOAT_MULTI;

    // The bar takes this side's alignment and all borders.
    DWORD dwStyle = pBar->GetBarStyle();
    dwStyle &= ~CBRS_ALIGN_ANY;
    dwStyle |= (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
    if (m_bFloating)
        dwStyle |= CBRS_FLOATING;
    else
        dwStyle &= ~CBRS_FLOATING;
    pBar->SetBarStyle(dwStyle);

    // Hide while moving to a new site, to avoid flashing.
    BOOL bShow = FALSE;
    if (pBar->m_pDockBar != this && pBar->IsWindowVisible())
    {
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        bShow = TRUE;
    }

    int nPos = -1;
    if (lpRect != nullptr)
    {
        CRect rect(lpRect);
        ScreenToClient(&rect);
        CPoint ptMid(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
        nPos = Insert(pBar, rect, ptMid);
        pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    else
    {
        // Back into the place it left (its placeholder), else a new row at the end.
        const int nPlace = pBar->GetDlgCtrlID() != 0 ? FindPlaceHolder(pBar->GetDlgCtrlID()) : -1;
        if (nPlace > 0)
        {
            m_arrBars[nPlace] = pBar;
            nPos = nPlace;
        }
        else
        {
            m_arrBars.Add(pBar);
            m_arrBars.Add(nullptr);
        }
        pBar->SetWindowPos(nullptr, -CxBorder2(), -CyBorder2(), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }

    if (pBar->GetParent() != this)
        pBar->SetParent(this);
    if (pBar->m_pDockBar == this)
        RemoveControlBar(pBar, nPos);
    else if (pBar->m_pDockBar != nullptr)
        pBar->m_pDockBar->RemoveControlBar(pBar, -1, m_bFloating && !pBar->m_pDockBar->m_bFloating);
    pBar->m_pDockBar = this;
    if (pBar->m_pDockContext != nullptr && !m_bFloating)
        pBar->m_pDockContext->m_uMRUDockID = GetDlgCtrlID();

    if (bShow)
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    // Drop a placeholder this bar may still have here, and the row it leaves empty.
    const int nPlace = pBar->GetDlgCtrlID() != 0 ? FindPlaceHolder(pBar->GetDlgCtrlID()) : -1;
    if (nPlace > 0)
    {
        m_arrBars.RemoveAt(nPlace);
        DropEmptyRows();
    }

    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame != nullptr)
        pFrame->DelayRecalcLayout();
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder)
{
    ASSERT(pBar != nullptr);
    const int nPos = FindBar(pBar, nPosExclude);
    if (nPos <= 0)
        return FALSE;

    if (nAddPlaceHolder == 1 && pBar->GetDlgCtrlID() != 0)
    {
        // Keep the place for re-docking (a bar without id has no place to keep:
        // a zero entry would end a row).
        m_arrBars[nPos] = reinterpret_cast<void*>(static_cast<UINT_PTR>(pBar->GetDlgCtrlID()));
    }
    else
    {
        m_arrBars.RemoveAt(nPos);
        DropEmptyRows();
    }
    if (pBar->m_pDockBar == this && nPosExclude == -1)
        pBar->m_pDockBar = nullptr;

    if (m_bFloating && m_hWnd != nullptr && GetDockedVisibleCount() == 0)
    {
        // A floating frame with nothing left to show goes: hidden while bars or
        // places remain, else destroyed (with this dock bar: touch nothing after).
        CWnd* pMiniFrame = GetParent();
        bool bEmpty = true;
        for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
            bEmpty = bEmpty && m_arrBars[i] == nullptr;
        if (pMiniFrame != nullptr && pMiniFrame->IsFrameWnd())
        {
            if (bEmpty)
            {
                pMiniFrame->DestroyWindow();
                return TRUE;
            }
            pMiniFrame->ShowWindow(SW_HIDE);
        }
    }

    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame != nullptr && m_hWnd != nullptr)
        pFrame->DelayRecalcLayout();
    return TRUE;
}

LRESULT CDockBar::OnDockSizeParent(WPARAM wParam, LPARAM lParam)
{
    // The bar layout below needs the rectangle offered and whether this is a query.
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const BOOL bQuery = m_bLayoutQuery;
    const CRect rectLayout = m_rectLayout;
    m_bLayoutQuery = (lpLayout->hDWP == nullptr);
    m_rectLayout = lpLayout->rect;
    LRESULT lResult = CControlBar::OnSizeParent(wParam, lParam);
    m_bLayoutQuery = bQuery;
    m_rectLayout = rectLayout;
    return lResult;
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize sizeFixed = CControlBar::CalcFixedLayout(bStretch, bHorz);

    AFX_SIZEPARENTPARAMS layout;
    std::memset(&layout, 0, sizeof layout);
    layout.hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));

    // Rows run along the side; bars of a row one after another, rows stacked
    // away from the edge. Docked at a frame edge, neighbouring bars and rows
    // overlap by the border (the outer one hides under the frame's edge); a
    // floating dock bar shows its bars whole.
    const int cxOverlap = m_bFloating ? 0 : CxBorder2();
    const int cyOverlap = m_bFloating ? 0 : CyBorder2();
    CPoint pt(-cxOverlap, -cyOverlap);
    int nRowWidth = 0;
    for (int nPos = 0; nPos < static_cast<int>(m_arrBars.GetSize()); ++nPos)
    {
        CControlBar* pBar = GetDockedControlBar(nPos);
        if (pBar != nullptr && pBar->IsVisible())
        {
            DWORD dwMode;
            if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (pBar->m_dwStyle & CBRS_FLOATING))
                dwMode = LM_HORZ | LM_MRUWIDTH;
            else if (pBar->m_dwStyle & CBRS_ORIENT_HORZ)
                dwMode = LM_HORZ | LM_HORZDOCK;
            else
                dwMode = LM_VERTDOCK;
            CSize sizeBar = pBar->CalcDynamicLayout(-1, dwMode);
            CRect rect(pt, sizeBar);
            if (layout.hDWP != nullptr)
            {
                AfxRepositionWindow(&layout, pBar->m_hWnd, &rect);
                if (!m_bFloating && pBar->m_pDockContext != nullptr)
                    pBar->m_pDockContext->m_rectMRUDockPos = rect;
            }
            if (bHorz)
            {
                pt.x = rect.left + sizeBar.cx - cxOverlap;
                nRowWidth = AfxMax(nRowWidth, static_cast<int>(sizeBar.cy));
            }
            else
            {
                pt.y = rect.top + sizeBar.cy - cyOverlap;
                nRowWidth = AfxMax(nRowWidth, static_cast<int>(sizeBar.cx));
            }
        }
        if (m_arrBars[nPos] == nullptr && nRowWidth != 0)
        {
            if (bHorz)
            {
                pt.y += nRowWidth - cyOverlap;
                sizeFixed.cx = AfxMax(sizeFixed.cx, pt.x + cxOverlap);
                sizeFixed.cy = AfxMax(sizeFixed.cy, pt.y + cyOverlap);
                pt.x = -cxOverlap;
            }
            else
            {
                pt.x += nRowWidth - cxOverlap;
                sizeFixed.cx = AfxMax(sizeFixed.cx, pt.x + cxOverlap);
                sizeFixed.cy = AfxMax(sizeFixed.cy, pt.y + cyOverlap);
                pt.y = -cyOverlap;
            }
            nRowWidth = 0;
        }
    }
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);

    // The dock bar's own borders.
    CRect rect;
    rect.SetRectEmpty();
    CalcInsideRect(rect, bHorz);
    if ((!bStretch || !bHorz) && sizeFixed.cx != 0)
        sizeFixed.cx += rect.left - rect.right;
    if ((!bStretch || bHorz) && sizeFixed.cy != 0)
        sizeFixed.cy += rect.top - rect.bottom;
    return sizeFixed;
}

void CDockBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // The docked bars update themselves (they are descendants of the frame).
}

void CDockBar::DrawBorders(CDC* pDC, CRect& rect)
{
    CControlBar::DrawBorders(pDC, rect);
}

// ===========================================================================
// CDockContext

CDockContext::CDockContext(CControlBar* pBar)
    : m_pBar(pBar), m_pDockSite(pBar->m_pDockSite), m_uMRUDockID(0), m_dwMRUFloatStyle(0), m_ptMRUFloatPos(-1, -1),
      m_sizeLast(0, 0), m_bDragging(FALSE)
{
    m_rectMRUDockPos.SetRectEmpty();
    m_rectLast.SetRectEmpty();
}

CDockContext::~CDockContext() {}

namespace {

// The outline of a dragged or resized bar: a 3-pixel frame inverted on the
// desktop (drawing it again erases it).
void InvertDragOutline(const CRect& rc)
{
    if (rc.IsRectEmpty())
        return;
    HDC hDC = ::GetDCEx(::GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    const int w = 3;
    ::PatBlt(hDC, rc.left, rc.top, rc.Width(), w, DSTINVERT);
    ::PatBlt(hDC, rc.left, rc.bottom - w, rc.Width(), w, DSTINVERT);
    ::PatBlt(hDC, rc.left, rc.top + w, w, rc.Height() - 2 * w, DSTINVERT);
    ::PatBlt(hDC, rc.right - w, rc.top + w, w, rc.Height() - 2 * w, DSTINVERT);
    ::ReleaseDC(::GetDesktopWindow(), hDC);
}

// How a modal tracking loop of the dock context ended.
enum class DragEnd
{
    Done,
    Cancelled,
    Quit
};

// Runs the tracking loop of the dock context: every mouse move goes to
// onMove (screen point); the release ends it as done; Esc, another button,
// cancel mode and a lost capture cancel it; a quit request cancels it (the
// caller posts the request again). Ctrl is read at the end by the caller.
template <class MoveFn>
DragEnd RunDockContextLoop(HWND hWnd, int& nQuitCode, MoveFn onMove)
{
    for (;;)
    {
        if (!::IsWindow(hWnd) || ::GetCapture() != hWnd)
            return DragEnd::Cancelled;
        MSG msg;
        if (!::GetMessage(&msg, nullptr, 0, 0))
        {
            nQuitCode = static_cast<int>(msg.wParam);
            return DragEnd::Quit;
        }
        switch (msg.message)
        {
        case WM_MOUSEMOVE:
        {
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(msg.hwnd, &pt);
            onMove(pt);
            break;
        }
        case WM_LBUTTONUP:
            return DragEnd::Done;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                return DragEnd::Cancelled;
            break;
        case WM_KEYUP:
        case WM_CHAR:
            break;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_CANCELMODE:
            return DragEnd::Cancelled;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
            break;
        }
    }
}

// Tracks the outline rcOutline with the mouse, captured by hWnd: every move
// puts the outline at nextOutline(screen point). The outline is off the
// screen again and the capture released when it ends; a quit request is
// posted again. True only when the release ended it and hWnd still exists.
template <class NextOutlineFn>
bool TrackDockOutline(HWND hWnd, CRect& rcOutline, BOOL& bDragging, NextOutlineFn nextOutline)
{
    bDragging = TRUE;
    ::SetCapture(hWnd);
    InvertDragOutline(rcOutline);
    int nQuitCode = 0;
    const DragEnd end = RunDockContextLoop(hWnd, nQuitCode, [&](CPoint ptMove) {
        InvertDragOutline(rcOutline);
        rcOutline = nextOutline(ptMove);
        InvertDragOutline(rcOutline);
    });
    InvertDragOutline(rcOutline);
    bDragging = FALSE;
    if (::IsWindow(hWnd) && ::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (end == DragEnd::Quit)
        ::PostQuitMessage(nQuitCode);
    return end == DragEnd::Done && ::IsWindow(hWnd);
}

// The frame-edge dock bar that takes a bar dropped at pt: the first side
// (top, bottom, left, right) whose dock bar the bar may dock in and whose
// window, or for an empty one a 16-pixel band along that edge of the
// frame's client area, holds the point.
CDockBar* FindDropDockBar(CFrameWnd* pSite, CControlBar* pBar, CPoint pt)
{
    static const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                   AFX_IDW_DOCKBAR_RIGHT};
    static const DWORD kAlign[4] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    CRect rcClient;
    pSite->GetClientRect(&rcClient);
    pSite->ClientToScreen(&rcClient);
    const int nBand = 16;
    for (int i = 0; i < 4; ++i)
    {
        if ((pBar->m_dwDockStyle & kAlign[i]) == 0)
            continue;
        CDockBar* pDockBar = dynamic_cast<CDockBar*>(pSite->GetControlBar(kSides[i]));
        if (pDockBar == nullptr || pDockBar->GetSafeHwnd() == nullptr)
            continue;
        CRect rc;
        pDockBar->GetWindowRect(&rc);
        CRect rcBand = rcClient;
        switch (i)
        {
        case 0:
            rcBand.bottom = rcBand.top + nBand;
            break;
        case 1:
            rcBand.top = rcBand.bottom - nBand;
            break;
        case 2:
            rcBand.right = rcBand.left + nBand;
            break;
        default:
            rcBand.left = rcBand.right - nBand;
            break;
        }
        if ((!rc.IsRectEmpty() && rc.PtInRect(pt)) || rcBand.PtInRect(pt))
            return pDockBar;
    }
    return nullptr;
}

} // namespace

void CDockContext::StartDrag(CPoint pt)
{
    CFrameWnd* pSite = m_pDockSite != nullptr ? m_pDockSite : m_pBar->m_pDockSite;
    const HWND hWnd = m_pBar->GetSafeHwnd();
    if (pSite == nullptr || hWnd == nullptr || m_bDragging)
        return;
    CRect rcBar;
    m_pBar->GetWindowRect(&rcBar);
    const CPoint ptOffset = pt - rcBar.TopLeft();
    m_rectLast = rcBar;
    m_sizeLast = rcBar.Size();
    CPoint ptLast = pt;
    const auto moved = [&](CPoint ptMove) {
        ptLast = ptMove;
        return CRect(CPoint(ptMove - ptOffset), m_sizeLast);
    };
    if (!TrackDockOutline(hWnd, m_rectLast, m_bDragging, moved))
        return;
    // Ctrl floats; otherwise the frame-edge dock bar under the cursor takes
    // the bar, else it floats where it was dropped.
    CDockBar* pDockBar = ::GetKeyState(VK_CONTROL) < 0 ? nullptr : FindDropDockBar(pSite, m_pBar, ptLast);
    if (pDockBar != nullptr)
        pSite->DockControlBar(m_pBar, pDockBar, &m_rectLast);
    else
    {
        DWORD dwStyle = m_dwMRUFloatStyle & CBRS_ALIGN_ANY;
        if (dwStyle == 0)
            dwStyle = CBRS_ALIGN_TOP;
        pSite->FloatControlBar(m_pBar, m_rectLast.TopLeft(), dwStyle);
    }
    pSite->RecalcLayout();
}

void CDockContext::StartResize(int nHitTest, CPoint pt)
{
    const HWND hWnd = m_pBar->GetSafeHwnd();
    if (hWnd == nullptr || m_bDragging || !m_pBar->IsFloating())
        return;
    CFrameWnd* pMiniFrame = m_pBar->GetParentFrame();
    if (pMiniFrame == nullptr || pMiniFrame->GetSafeHwnd() == nullptr)
        return;
    CRect rcStart;
    pMiniFrame->GetWindowRect(&rcStart);
    m_rectLast = rcStart;
    const int nMin = 2 * ::GetSystemMetrics(SM_CYSMCAPTION);
    const auto resized = [&](CPoint ptMove) {
        const CSize delta = ptMove - pt;
        CRect rc = rcStart;
        if (nHitTest == HTLEFT || nHitTest == HTTOPLEFT || nHitTest == HTBOTTOMLEFT)
            rc.left = AfxMin(rc.left + delta.cx, rc.right - nMin);
        if (nHitTest == HTRIGHT || nHitTest == HTTOPRIGHT || nHitTest == HTBOTTOMRIGHT)
            rc.right = AfxMax(rc.right + delta.cx, rc.left + nMin);
        if (nHitTest == HTTOP || nHitTest == HTTOPLEFT || nHitTest == HTTOPRIGHT)
            rc.top = AfxMin(rc.top + delta.cy, rc.bottom - nMin);
        if (nHitTest == HTBOTTOM || nHitTest == HTBOTTOMLEFT || nHitTest == HTBOTTOMRIGHT)
            rc.bottom = AfxMax(rc.bottom + delta.cy, rc.top + nMin);
        return rc;
    };
    if (!TrackDockOutline(hWnd, m_rectLast, m_bDragging, resized) || !::IsWindow(pMiniFrame->GetSafeHwnd()))
        return;
    // A dynamic bar takes the new length (the frame snaps to its bars);
    // a bar of fixed size keeps its size.
    if ((m_pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) != 0)
    {
        const bool bHeight = nHitTest == HTTOP || nHitTest == HTBOTTOM;
        const CSize sizeFrame = rcStart.Size() - m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
        const int nLength = bHeight ? m_rectLast.Height() - sizeFrame.cy : m_rectLast.Width() - sizeFrame.cx;
        m_pBar->CalcDynamicLayout(nLength, LM_HORZ | LM_COMMIT | (bHeight ? LM_LENGTHY : 0));
    }
    pMiniFrame->SetWindowPos(nullptr, m_rectLast.left, m_rectLast.top, m_rectLast.Width(), m_rectLast.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    pMiniFrame->RecalcLayout();
}

void CDockContext::ToggleDocking()
{
    CFrameWnd* pSite = m_pDockSite != nullptr ? m_pDockSite : m_pBar->m_pDockSite;
    if (pSite == nullptr)
        return;
    if (m_pBar->IsFloating())
    {
        // Back where it was docked last (only if it may dock at all).
        if ((m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY) == 0)
            return;
        CDockBar* pDockBar = m_uMRUDockID != 0 ? dynamic_cast<CDockBar*>(pSite->GetControlBar(m_uMRUDockID)) : nullptr;
        if (pDockBar != nullptr && !m_rectMRUDockPos.IsRectEmpty())
        {
            CRect rect = m_rectMRUDockPos;
            pDockBar->ClientToScreen(&rect);
            pSite->ReDockControlBar(m_pBar, pDockBar, &rect);
        }
        else
            pSite->ReDockControlBar(m_pBar, pDockBar, nullptr);
        pSite->RecalcLayout();
    }
    else
    {
        // Float where it floated last, else where it stands now.
        CPoint ptFloat = m_ptMRUFloatPos;
        if (ptFloat.x < 0 || ptFloat.y < 0)
        {
            CRect rect;
            m_pBar->GetWindowRect(&rect);
            ptFloat = rect.TopLeft();
        }
        DWORD dwStyle = m_dwMRUFloatStyle & CBRS_ALIGN_ANY;
        if (dwStyle == 0)
            dwStyle = (m_pBar->m_dwStyle & CBRS_ORIENT_VERT) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
        pSite->FloatControlBar(m_pBar, ptFloat, dwStyle);
    }
}

// ===========================================================================
// Bar state records

void CControlBar::GetBarInfo(CControlBarInfo* pInfo)
{
    ASSERT(pInfo != nullptr);
    pInfo->m_pBar = this;
    pInfo->m_nBarID = static_cast<UINT>(GetDlgCtrlID());
    pInfo->m_bVisible = IsVisible(); // the intent, delayed changes included
    pInfo->m_nMRUWidth = m_nMRUWidth;
    if (m_pDockBar != nullptr)
    {
        CRect rect;
        GetWindowRect(&rect);
        m_pDockBar->ScreenToClient(&rect);
        pInfo->m_pointPos = rect.TopLeft();
    }
    pInfo->m_bDocking = m_pDockContext != nullptr;
    if (m_pDockContext != nullptr)
    {
        pInfo->m_uMRUDockID = m_pDockContext->m_uMRUDockID;
        pInfo->m_rectMRUDockPos = m_pDockContext->m_rectMRUDockPos;
        pInfo->m_dwMRUFloatStyle = m_pDockContext->m_dwMRUFloatStyle;
        pInfo->m_ptMRUFloatPos = m_pDockContext->m_ptMRUFloatPos;
    }
}

void CControlBar::SetBarInfo(CControlBarInfo* pInfo, CFrameWnd*)
{
    ASSERT(pInfo != nullptr);
    UINT nFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (pInfo->m_bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    if (m_pDockBar == nullptr || pInfo->m_bFloating)
        nFlags |= SWP_NOMOVE;
    m_nMRUWidth = pInfo->m_nMRUWidth;
    SetWindowPos(nullptr, pInfo->m_pointPos.x, pInfo->m_pointPos.y, 0, 0, nFlags);
    DelayShow(pInfo->m_bVisible); // clears an intent that says otherwise
    if (pInfo->m_bDocking && m_pDockContext != nullptr)
    {
        m_pDockContext->m_uMRUDockID = pInfo->m_uMRUDockID;
        m_pDockContext->m_rectMRUDockPos = pInfo->m_rectMRUDockPos;
        m_pDockContext->m_dwMRUFloatStyle = pInfo->m_dwMRUFloatStyle;
        m_pDockContext->m_ptMRUFloatPos = pInfo->m_ptMRUFloatPos;
    }
}

void CDockBar::GetBarInfo(CControlBarInfo* pInfo)
{
    CControlBar::GetBarInfo(pInfo);
    pInfo->m_bDockBar = TRUE;
    pInfo->m_bFloating = m_bFloating;
    pInfo->m_bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    if (m_bFloating)
    {
        // Where its floating frame stands.
        CRect rect;
        CWnd* pFrame = GetParent();
        if (pFrame != nullptr)
        {
            pFrame->GetWindowRect(&rect);
            pInfo->m_pointPos = rect.TopLeft();
        }
    }
    pInfo->m_arrBarID.RemoveAll();
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
    {
        void* pEntry = m_arrBars[i];
        UINT_PTR nEntry = 0;
        if (IsPlaceHolder(pEntry))
            nEntry = reinterpret_cast<UINT_PTR>(pEntry) | CControlBarInfo::kPlaceHolderFlag;
        else if (pEntry != nullptr)
            nEntry = static_cast<UINT>(static_cast<CControlBar*>(pEntry)->GetDlgCtrlID()) & 0xFFFF;
        pInfo->m_arrBarID.Add(reinterpret_cast<void*>(nEntry));
    }
}

void CDockBar::SetBarInfo(CControlBarInfo* pInfo, CFrameWnd* pFrameWnd)
{
    ASSERT(pFrameWnd != nullptr);
    // Rebuild the entries from the ids: known bars move in, unknown ids are
    // kept as places for bars that may come later.
    CPtrArray arrNew;
    for (INT_PTR i = 0; i < pInfo->m_arrBarID.GetSize(); ++i)
    {
        const UINT_PTR nEntry = reinterpret_cast<UINT_PTR>(pInfo->m_arrBarID[i]);
        const UINT nID = static_cast<UINT>(nEntry & 0xFFFF);
        if (nID == 0)
        {
            // A row end (no empty rows, and the list starts with one).
            if (arrNew.GetSize() == 0 || arrNew[arrNew.GetSize() - 1] != nullptr)
                arrNew.Add(nullptr);
            continue;
        }
        if (arrNew.GetSize() == 0)
            arrNew.Add(nullptr);
        CControlBar* pBar = (nEntry & CControlBarInfo::kPlaceHolderFlag) ? nullptr : pFrameWnd->GetControlBar(nID);
        if (pBar == nullptr || pBar == this || pBar->IsDockBar())
        {
            arrNew.Add(reinterpret_cast<void*>(static_cast<UINT_PTR>(nID)));
            continue;
        }
        // A bar docked elsewhere leaves its old dock bar first.
        if (pBar->m_pDockBar != nullptr && pBar->m_pDockBar != this)
            pBar->m_pDockBar->RemoveControlBar(pBar);
        if (pBar->GetParent() != this)
            pBar->SetParent(this);
        DWORD dwStyle = (pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
        dwStyle = m_bFloating ? (dwStyle | CBRS_FLOATING) : (dwStyle & ~CBRS_FLOATING);
        pBar->SetBarStyle(dwStyle);
        pBar->m_pDockBar = this;
        arrNew.Add(pBar);
    }
    if (arrNew.GetSize() == 0 || arrNew[arrNew.GetSize() - 1] != nullptr)
        arrNew.Add(nullptr);

    // Bars that were here and are not in the record stay docked at the end.
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    {
        CControlBar* pOld = GetDockedControlBar(static_cast<int>(i));
        if (pOld == nullptr || pOld->m_pDockBar != this)
            continue;
        bool bKept = false;
        for (INT_PTR j = 0; j < arrNew.GetSize() && !bKept; ++j)
            bKept = arrNew[j] == pOld;
        if (!bKept)
        {
            arrNew.Add(pOld);
            arrNew.Add(nullptr);
        }
    }
    m_arrBars.RemoveAll();
    for (INT_PTR i = 0; i < arrNew.GetSize(); ++i)
        m_arrBars.Add(arrNew[i]);

    if (m_bFloating)
    {
        // Its floating frame goes where it stood.
        CWnd* pFrame = GetParent();
        if (pFrame != nullptr && pFrame->IsFrameWnd())
            pFrame->SetWindowPos(nullptr, pInfo->m_pointPos.x, pInfo->m_pointPos.y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CFrameWnd* pDockingFrame = GetDockingFrame();
    if (pDockingFrame != nullptr)
        pDockingFrame->DelayRecalcLayout();
}

CControlBarInfo::CControlBarInfo()
    : m_nBarID(0), m_bVisible(FALSE), m_bFloating(FALSE), m_bHorz(FALSE), m_bDockBar(FALSE), m_pointPos(-1, -1),
      m_nMRUWidth(32767), m_bDocking(FALSE), m_uMRUDockID(0), m_dwMRUFloatStyle(0), m_ptMRUFloatPos(-1, -1),
      m_pBar(nullptr)
{
    m_rectMRUDockPos.SetRectEmpty();
}

namespace {

enum : BYTE
{
    infoVisible = 1,
    infoFloating = 2,
    infoHorz = 4,
    infoDockBar = 8,
    infoDocking = 16
};

void StorePoint(CArchive& ar, const POINT& pt)
{
    ar << static_cast<LONG>(pt.x) << static_cast<LONG>(pt.y);
}

void LoadPoint(CArchive& ar, POINT& pt)
{
    LONG x = 0, y = 0;
    ar >> x >> y;
    pt.x = x;
    pt.y = y;
}

} // namespace

BOOL CControlBarInfo::Serialize(CArchive& ar, CDockState* pDockState)
{
    const DWORD dwVersion = pDockState != nullptr ? pDockState->GetVersion() : 2;
    if (ar.IsStoring())
    {
        BYTE flags = 0;
        flags |= m_bVisible ? infoVisible : 0;
        flags |= m_bFloating ? infoFloating : 0;
        flags |= m_bHorz ? infoHorz : 0;
        flags |= m_bDockBar ? infoDockBar : 0;
        flags |= m_bDocking ? infoDocking : 0;
        ar << static_cast<DWORD>(m_nBarID) << flags;
        StorePoint(ar, m_pointPos);
        if (dwVersion > 1)
            ar << static_cast<DWORD>(m_nMRUWidth);
        if (m_bDocking)
        {
            ar << static_cast<DWORD>(m_uMRUDockID);
            StorePoint(ar, m_rectMRUDockPos.TopLeft());
            StorePoint(ar, m_rectMRUDockPos.BottomRight());
            ar << m_dwMRUFloatStyle;
            StorePoint(ar, m_ptMRUFloatPos);
        }
        if (m_bDockBar)
        {
            const INT_PTR n = AfxMin<INT_PTR>(m_arrBarID.GetSize(), 0xFFFF);
            ar << static_cast<WORD>(n);
            for (INT_PTR i = 0; i < n; ++i)
                ar << static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_arrBarID[i]));
        }
        return TRUE;
    }

    DWORD nBarID = 0;
    BYTE flags = 0;
    ar >> nBarID >> flags;
    m_nBarID = nBarID;
    m_bVisible = (flags & infoVisible) != 0;
    m_bFloating = (flags & infoFloating) != 0;
    m_bHorz = (flags & infoHorz) != 0;
    m_bDockBar = (flags & infoDockBar) != 0;
    m_bDocking = (flags & infoDocking) != 0;
    LoadPoint(ar, m_pointPos);
    if (dwVersion > 1)
    {
        DWORD nMRUWidth = 0;
        ar >> nMRUWidth;
        m_nMRUWidth = nMRUWidth;
    }
    if (m_bDocking)
    {
        DWORD nDockID = 0;
        ar >> nDockID;
        m_uMRUDockID = nDockID;
        CPoint tl, br;
        LoadPoint(ar, tl);
        LoadPoint(ar, br);
        m_rectMRUDockPos.SetRect(tl, br);
        ar >> m_dwMRUFloatStyle;
        LoadPoint(ar, m_ptMRUFloatPos);
    }
    m_arrBarID.RemoveAll();
    if (m_bDockBar)
    {
        WORD n = 0;
        ar >> n;
        for (WORD i = 0; i < n; ++i)
        {
            DWORD nEntry = 0;
            ar >> nEntry;
            // Ids are 16 bits, plus the placeholder flag: anything else is not ours.
            if ((nEntry & ~static_cast<DWORD>(0xFFFF | kPlaceHolderFlag)) != 0)
            {
                m_arrBarID.RemoveAll();
                return FALSE;
            }
            m_arrBarID.Add(reinterpret_cast<void*>(static_cast<UINT_PTR>(nEntry)));
        }
    }
    if (pDockState != nullptr && pDockState->m_bScaling)
    {
        // Floating positions are screen positions; docked ones stay as they are.
        if (m_bFloating)
            pDockState->ScalePoint(m_pointPos);
        pDockState->ScaleRectPos(m_rectMRUDockPos);
        if (m_ptMRUFloatPos.x >= 0 && m_ptMRUFloatPos.y >= 0)
            pDockState->ScalePoint(m_ptMRUFloatPos);
    }
    return TRUE;
}

IMPLEMENT_SERIAL(CDockState, CObject, 0)

CDockState::CDockState() : m_dwVersion(2), m_bScaling(FALSE)
{
    m_sizeScreen = CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    m_sizeSaved = m_sizeScreen;
}

CDockState::~CDockState()
{
    Clear();
}

void CDockState::Clear()
{
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i)
        delete static_cast<CControlBarInfo*>(m_arrBarInfo[i]);
    m_arrBarInfo.RemoveAll();
}

CSize CDockState::GetScreenSize() const
{
    return m_sizeScreen;
}

void CDockState::SetScreenSize(const CSize& size)
{
    m_sizeScreen = size;
    m_bScaling = m_sizeSaved != m_sizeScreen && m_sizeSaved.cx > 0 && m_sizeSaved.cy > 0;
}

void CDockState::ScalePoint(CPoint& pt) const
{
    if (!m_bScaling)
        return;
    pt.x = ::MulDiv(pt.x, m_sizeScreen.cx, m_sizeSaved.cx);
    pt.y = ::MulDiv(pt.y, m_sizeScreen.cy, m_sizeSaved.cy);
}

void CDockState::ScaleRectPos(CRect& rect) const
{
    // The rectangle moves with its corner and keeps its size.
    CPoint pt = rect.TopLeft();
    ScalePoint(pt);
    rect.OffsetRect(pt.x - rect.left, pt.y - rect.top);
}

void CDockState::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_dwVersion;
        if (m_dwVersion > 1)
            ar << static_cast<LONG>(m_sizeScreen.cx) << static_cast<LONG>(m_sizeScreen.cy);
        const INT_PTR n = AfxMin<INT_PTR>(m_arrBarInfo.GetSize(), 0xFFFF);
        ar << static_cast<WORD>(n);
        for (INT_PTR i = 0; i < n; ++i)
            static_cast<CControlBarInfo*>(m_arrBarInfo[i])->Serialize(ar, this);
        return;
    }

    Clear();
    ar >> m_dwVersion;
    m_sizeSaved = m_sizeScreen;
    if (m_dwVersion > 1)
    {
        LONG cx = 0, cy = 0;
        ar >> cx >> cy;
        m_sizeSaved = CSize(cx, cy);
    }
    // A saved size of nothing (a broken record) scales nothing.
    m_bScaling = m_sizeSaved != m_sizeScreen && m_sizeSaved.cx > 0 && m_sizeSaved.cy > 0;
    WORD n = 0;
    ar >> n;
    for (WORD i = 0; i < n; ++i)
    {
        CControlBarInfo* pInfo = new CControlBarInfo;
        m_arrBarInfo.Add(pInfo);
        if (!pInfo->Serialize(ar, this))
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    m_dwVersion = 2;
}

// ===========================================================================
// CStatusBar

namespace {

// Updates a status pane from the command-update handlers: enabling shows the
// text, checking pops the pane out, SetText replaces the text.
class CStatusCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        CStatusBar* pBar = static_cast<CStatusBar*>(m_pOther);
        UINT nNewStyle = pBar->GetPaneStyle(m_nIndex) & ~SBPS_DISABLED;
        if (!bOn)
            nNewStyle |= SBPS_DISABLED;
        pBar->SetPaneStyle(m_nIndex, nNewStyle);
    }
    void SetCheck(int nCheck) override
    {
        CStatusBar* pBar = static_cast<CStatusBar*>(m_pOther);
        UINT nNewStyle = pBar->GetPaneStyle(m_nIndex) & ~SBPS_POPOUT;
        if (nCheck != 0)
            nNewStyle |= SBPS_POPOUT;
        pBar->SetPaneStyle(m_nIndex, nNewStyle);
    }
    void SetText(LPCTSTR lpszText) override { static_cast<CStatusBar*>(m_pOther)->SetPaneText(m_nIndex, lpszText); }
};

// The control lays its parts out (their rectangles, with the bar's height)
// only when their right edges change. A bar whose height changes while the
// edges stay (no pane stretches, say, because the panes are wider than the
// bar) would keep the rectangles of its old height, as low as nothing when
// the bar was created empty: the last edge is moved by one, so that the
// edges given next are new to the control.
void ForgetStatusPartLayout(HWND hWnd)
{
    int rights[256];
    const int nParts = static_cast<int>(::SendMessage(hWnd, SB_GETPARTS, 256, reinterpret_cast<LPARAM>(rights)));
    if (nParts < 1 || nParts > 256)
        return;
    rights[nParts - 1] = rights[nParts - 1] == -1 ? 0x7FFF : rights[nParts - 1] + 1;
    ::SendMessage(hWnd, SB_SETPARTS, static_cast<WPARAM>(nParts), reinterpret_cast<LPARAM>(rights));
}

} // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
    ON_MESSAGE(SB_SETMINHEIGHT, &CStatusBar::OnSetMinHeight)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() : m_nMinHeight(0)
{
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar()
{
    // The pane texts are CString objects inside the raw item array.
    AFX_STATUSPANE* pPanes = static_cast<AFX_STATUSPANE*>(m_pData);
    for (int i = 0; i < m_nCount; ++i)
        pPanes[i].~AFX_STATUSPANE();
    m_nCount = 0;
}

BOOL CStatusBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // At the bottom the frame's client edge already separates the bar: no border of its own.
    if ((m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) == CBRS_BOTTOM)
        m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D);
    return CControlBar::PreCreateWindow(cs);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    ASSERT(pParentWnd != nullptr);
    m_dwStyle = dwStyle & CBRS_ALL;
    dwStyle &= ~CBRS_ALL;
    // The frame lays the control out; it must not move or size itself.
    dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    if (pParentWnd->GetStyle() & WS_THICKFRAME)
        dwStyle |= SBARS_SIZEGRIP;
    dwStyle |= dwCtrlStyle;
    CRect rect;
    rect.SetRectEmpty();
    return CWnd::Create(STATUSCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID);
}

AFX_STATUSPANE* CStatusBar::_GetPanePtr(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < m_nCount);
    return static_cast<AFX_STATUSPANE*>(m_pData) + nIndex;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    ASSERT(nIDCount >= 1);
    ASSERT(m_hWnd != nullptr);

    // Replace the pane array (the texts are objects: destroy and build them).
    AFX_STATUSPANE* pOld = static_cast<AFX_STATUSPANE*>(m_pData);
    for (int i = 0; i < m_nCount; ++i)
        pOld[i].~AFX_STATUSPANE();
    m_nCount = 0;
    if (!AllocElements(nIDCount, sizeof(AFX_STATUSPANE)))
        return FALSE;
    AFX_STATUSPANE* pPanes = static_cast<AFX_STATUSPANE*>(m_pData);
    for (int i = 0; i < nIDCount; ++i)
        new (&pPanes[i]) AFX_STATUSPANE{0, 0, 0, CString(), 0};

    BOOL bResult = TRUE;
    if (lpIDArray != nullptr)
    {
        HDC hDC = ::GetDC(nullptr);
        HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        for (int i = 0; i < nIDCount; ++i)
        {
            AFX_STATUSPANE* pSBP = &pPanes[i];
            pSBP->nID = lpIDArray[i];
            pSBP->nFlags |= kPaneUpdate;
            if (pSBP->nID != 0)
            {
                // The pane's text (and so its width) is the indicator's string.
                if (!pSBP->strText.LoadString(pSBP->nID))
                {
                    TRACE("status bar: no string for indicator %u\n", pSBP->nID);
                    bResult = FALSE;
                    break;
                }
                SIZE size = {0, 0};
                ::GetTextExtentPoint32(hDC, pSBP->strText, pSBP->strText.GetLength(), &size);
                pSBP->cxText = size.cx;
            }
            else
            {
                // A separator pane has no text of its own: a quarter of the screen,
                // and the first one stretches over the free space without borders.
                pSBP->cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
                if (i == 0)
                    pSBP->nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
            }
        }
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        ::ReleaseDC(nullptr, hDC);
    }
    UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

void CStatusBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    CControlBar::SetBorders(cxLeft, cyTop, cxRight, cyBottom);
}

void CStatusBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    CControlBar::CalcInsideRect(rect, bHorz);
    // The size grip takes the right end unless the parent is maximised.
    if ((GetStyle() & SBARS_SIZEGRIP) && !::IsZoomed(::GetParent(m_hWnd)))
    {
        int borders[3] = {0, 0, 0};
        ::SendMessage(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        rect.right -= borders[0] + ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXBORDER) * 2;
    }
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (m_hWnd == nullptr)
        return;
    if (bUpdateRects && m_nCount > 0)
    {
        CRect rect;
        GetWindowRect(&rect);
        rect.OffsetRect(-rect.left, -rect.top);
        CalcInsideRect(rect, TRUE);

        int borders[3] = {0, 0, 0};
        ::SendMessage(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));

        // Space left for the stretchy panes, shared out evenly.
        int cxExtra = rect.Width() + borders[2];
        int nStretchy = 0;
        for (int i = 0; i < m_nCount; ++i)
        {
            const AFX_STATUSPANE* pSBP = _GetPanePtr(i);
            if (pSBP->nStyle & SBPS_STRETCH)
                ++nStretchy;
            cxExtra -= pSBP->cxText + kPaneBorder + borders[2];
        }

        int rights[256];
        int* pRights = m_nCount <= 256 ? rights : new int[m_nCount];
        int right = borders[0];
        for (int i = 0; i < m_nCount; ++i)
        {
            const AFX_STATUSPANE* pSBP = _GetPanePtr(i);
            right += pSBP->cxText + kPaneBorder;
            if ((pSBP->nStyle & SBPS_STRETCH) && cxExtra > 0)
            {
                const int cxAdd = cxExtra / nStretchy;
                right += cxAdd;
                cxExtra -= cxAdd;
                --nStretchy;
            }
            pRights[i] = right;
            right += borders[2];
        }
        ::SendMessage(m_hWnd, SB_SETPARTS, m_nCount, reinterpret_cast<LPARAM>(pRights));
        if (pRights != rights)
            delete[] pRights;
    }
    if (bUpdateText)
    {
        for (int i = 0; i < m_nCount; ++i)
        {
            AFX_STATUSPANE* pSBP = _GetPanePtr(i);
            if (pSBP->nFlags & kPaneUpdate)
                SetPaneText(i, pSBP->strText, TRUE);
        }
    }
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (_GetPanePtr(i)->nID == nIDFind)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return 0;
    return _GetPanePtr(nIndex)->nID;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ASSERT(lpRect != nullptr);
    ::SetRectEmpty(lpRect);
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    ::SendMessage(m_hWnd, SB_GETRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = (nIndex >= 0 && nIndex < m_nCount) ? _GetPanePtr(nIndex)->strText : CString();
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    CString s;
    GetPaneText(nIndex, s);
    return s;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return FALSE;
    AFX_STATUSPANE* pSBP = _GetPanePtr(nIndex);
    if (lpszNewText == nullptr)
        lpszNewText = _T("");
    if (!(pSBP->nFlags & kPaneUpdate) && std::strcmp(pSBP->strText, lpszNewText) == 0)
        return TRUE; // nothing changed
    pSBP->strText = lpszNewText;
    if (!bUpdate)
    {
        // The control learns it at the next UpdateAllPanes.
        pSBP->nFlags |= kPaneUpdate;
        return TRUE;
    }
    pSBP->nFlags &= ~kPaneUpdate;
    // A disabled pane shows no text.
    LPCTSTR lpszShown = (pSBP->nStyle & SBPS_DISABLED) ? _T("") : static_cast<LPCTSTR>(pSBP->strText);
    const WPARAM wParam = static_cast<WPARAM>(nIndex) | (pSBP->nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW));
    return ::SendMessage(m_hWnd, SB_SETTEXT, wParam, reinterpret_cast<LPARAM>(lpszShown)) != 0;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
    {
        nID = 0;
        nStyle = 0;
        cxWidth = 0;
        return;
    }
    const AFX_STATUSPANE* pSBP = _GetPanePtr(nIndex);
    nID = pSBP->nID;
    nStyle = pSBP->nStyle;
    cxWidth = pSBP->cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    AFX_STATUSPANE* pSBP = _GetPanePtr(nIndex);
    pSBP->nID = nID;
    const bool bChanged = pSBP->cxText != cxWidth;
    pSBP->cxText = cxWidth;
    SetPaneStyle(nIndex, nStyle);
    if (bChanged)
        UpdateAllPanes(TRUE, FALSE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return 0;
    return _GetPanePtr(nIndex)->nStyle;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    AFX_STATUSPANE* pSBP = _GetPanePtr(nIndex);
    if (pSBP->nStyle == nStyle)
        return;
    const bool bStretchChanged = ((pSBP->nStyle ^ nStyle) & SBPS_STRETCH) != 0;
    pSBP->nStyle = nStyle;
    // The control keeps border style and text together: give it the text again.
    pSBP->nFlags |= kPaneUpdate;
    SetPaneText(nIndex, pSBP->strText, TRUE);
    if (bStretchChanged)
        UpdateAllPanes(TRUE, FALSE);
}

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const
{
    // The bar is the status-bar control itself; the control wrapper adds only members.
    return *reinterpret_cast<CStatusBarCtrl*>(const_cast<CStatusBar*>(this));
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    // Height: the font's character height plus the control's and the bar's borders.
    TEXTMETRIC tm;
    std::memset(&tm, 0, sizeof tm);
    HDC hDC = ::GetDC(nullptr);
    HFONT hFont = m_hWnd != nullptr ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    ::GetTextMetrics(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);

    CRect rect;
    rect.SetRectEmpty();
    CalcInsideRect(rect, bHorz);
    int borders[3] = {0, 0, 0};
    if (m_hWnd != nullptr)
        ::SendMessage(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));

    CSize size;
    size.cx = 32767;
    size.cy =
        tm.tmHeight - tm.tmInternalLeading - 1 + borders[1] * 2 + ::GetSystemMetrics(SM_CYBORDER) * 2 - rect.Height();
    if (size.cy < m_nMinHeight)
        size.cy = m_nMinHeight;
    return size;
}

void CStatusBar::OnBarStyleChange(DWORD, DWORD)
{
    UpdateAllPanes(TRUE, FALSE);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_nCount);
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        state.m_nID = _GetPanePtr(static_cast<int>(state.m_nIndex))->nID;
        // The message pane (id 0) belongs to the frame's prompts, not to a command.
        if (state.m_nID == 0)
            continue;
        // The bar's own handlers first, then the frame's. Panes are indicators,
        // not commands: one without a handler is never disabled for that.
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        state.DoUpdate(pTarget, FALSE);
    }
    // Child windows hosted in panes update like dialog controls.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    ForgetStatusPartLayout(m_hWnd);
    UpdateAllPanes(TRUE, FALSE);
}

void CStatusBar::OnPaint()
{
    Default();
}

BOOL CStatusBar::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

void CStatusBar::DoPaint(CDC*) {}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The window text is the text of the message pane (id 0); TRUE when set,
    // as WM_SETTEXT answers.
    const int nIndex = CommandToIndex(0);
    if (nIndex < 0)
        return FALSE;
    return SetPaneText(nIndex, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    const int nIndex = CommandToIndex(0);
    if (nIndex < 0 || wParam == 0 || lParam == 0)
        return 0;
    const CString& text = _GetPanePtr(nIndex)->strText;
    const int nLen = AfxMin(text.GetLength(), static_cast<int>(wParam) - 1);
    std::memcpy(reinterpret_cast<char*>(lParam), static_cast<LPCTSTR>(text), nLen);
    reinterpret_cast<char*>(lParam)[nLen] = '\0';
    return nLen;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    const int nIndex = CommandToIndex(0);
    return nIndex < 0 ? 0 : _GetPanePtr(nIndex)->strText.GetLength();
}

LRESULT CStatusBar::OnSetMinHeight(WPARAM wParam, LPARAM)
{
    const LRESULT lResult = Default();
    m_nMinHeight = static_cast<int>(wParam);
    return lResult;
}
