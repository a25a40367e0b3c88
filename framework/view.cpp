#include "framework/view.h"

#include "framework/controls.h"
#include "framework/exceptions.h"
#include "framework/gdi.h"

#include <climits>

// ===========================================================================
// CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() {}

CDocument::~CDocument()
{
    // Views outlive nothing they point to: forget this document in them.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;)
    {
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        if (pView->m_pDocument == this)
            pView->m_pDocument = nullptr;
    }
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    // Frames showing this document follow.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;)
    {
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr)
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::AddView(CView* pView)
{
    ASSERT(pView != nullptr);
    if (m_viewList.Find(pView) == nullptr)
        m_viewList.AddTail(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (pos != nullptr)
        m_viewList.RemoveAt(pos);
    if (pView->m_pDocument == this)
        pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;)
    {
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::UpdateFrameCounts()
{
    // Count the distinct frames; number them 1..n only when there are several.
    CPtrList frames;
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;)
    {
        CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr && frames.Find(pFrame) == nullptr)
            frames.AddTail(pFrame);
    }
    const int nFrames = static_cast<int>(frames.GetCount());
    int n = 1;
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr; ++n)
    {
        CFrameWnd* pFrame = static_cast<CFrameWnd*>(frames.GetNext(pos));
        pFrame->m_nWindow = nFrames > 1 ? n : 0;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// ===========================================================================
// CView

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMsg)
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

CView::~CView()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
    {
        VERIFY(AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG));
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    // A bordered view draws a client edge instead of a flat border.
    if (cs.style & WS_BORDER)
    {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    CCreateContext* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // No frame keeps a dead view active.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*)
{
    if (!bActivate)
        return;
    // Take the focus when the top-level window is the active one.
    HWND hWndTop = ::GetAncestor(m_hWnd, GA_ROOT);
    if (hWndTop != nullptr && ::GetForegroundWindow() == ::GetLastActivePopup(hWndTop))
        SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    const int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame != nullptr)
    {
        // A click re-activates the active view (focus back), or makes this view the active one.
        CView* pView = pParentFrame->GetActiveView();
        HWND hWndFocus = ::GetFocus();
        if (pView == this && m_hWnd != hWndFocus && !::IsChild(m_hWnd, hWndFocus))
            OnActivateView(TRUE, this, this);
        else
            pParentFrame->SetActiveView(this);
    }
    return nResult;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::OnScroll(UINT, UINT, BOOL)
{
    return FALSE;
}

BOOL CView::OnScrollBy(CSize, BOOL)
{
    return FALSE;
}

CSplitterWnd* CView::GetParentSplitter() const
{
    return DYNAMIC_DOWNCAST(CSplitterWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

CScrollBar* CView::GetScrollBarCtrl(int nBar) const
{
    if (GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))
        return nullptr; // a bar of its own
    CSplitterWnd* pSplitter = GetParentSplitter();
    return pSplitter != nullptr ? pSplitter->GetPaneScrollBar(nBar, this) : nullptr;
}

// ===========================================================================
// CScrollView

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

// Logical sizes of a mapping mode in pixels of the screen.
CSize ScrollSizeToDevice(int nMapMode, CSize size)
{
    if (nMapMode == MM_TEXT)
        return size;
    CWindowDC dc(nullptr);
    dc.SetMapMode(nMapMode);
    dc.LPtoDP(&size);
    return size;
}

} // namespace

CScrollView::CScrollView()
    : m_bCenter(FALSE), m_nMapMode(MM_TEXT), m_totalLog(0, 0), m_totalDev(0, 0), m_pageDev(0, 0), m_lineDev(0, 0),
      m_bInsideUpdate(FALSE)
{}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    const int nOldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ScrollSizeToDevice(nMapMode, sizeTotal);
    m_pageDev = ScrollSizeToDevice(nMapMode, sizePage);
    m_lineDev = ScrollSizeToDevice(nMapMode, sizeLine);
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd != nullptr)
    {
        UpdateBars();
        if (nOldMapMode != m_nMapMode)
            Invalidate(TRUE);
    }
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT)
    {
        CWindowDC dc(nullptr);
        dc.SetMapMode(m_nMapMode);
        dc.DPtoLP(&pt);
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CPoint ptDev = pt;
    if (m_nMapMode != MM_TEXT)
    {
        CWindowDC dc(nullptr);
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&ptDev);
    }
    ptDev.x = AfxMax(0, AfxMin(static_cast<int>(ptDev.x), GetScrollLimit(SB_HORZ)));
    ptDev.y = AfxMax(0, AfxMin(static_cast<int>(ptDev.y), GetScrollLimit(SB_VERT)));
    ScrollToDevicePosition(ptDev);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    const int xOrig = GetScrollPos(SB_HORZ);
    const int yOrig = GetScrollPos(SB_VERT);
    SetScrollPos(SB_HORZ, ptDev.x);
    SetScrollPos(SB_VERT, ptDev.y);
    const int dx = GetScrollPos(SB_HORZ) - xOrig;
    const int dy = GetScrollPos(SB_VERT) - yOrig;
    if (dx != 0 || dy != 0)
        ScrollWindow(-dx, -dy);
}

BOOL CScrollView::CanScroll(int nBar) const
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return ::IsWindowEnabled(pBar->m_hWnd);
    return (GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

void CScrollView::UpdateBars()
{
    if (m_bInsideUpdate || m_hWnd == nullptr)
        return;
    m_bInsideUpdate = TRUE; // showing or hiding a bar sizes the window again

    // The room for the content: what the parent says when it lays its panes
    // out itself, else the client area as it is without our own bars.
    const BOOL bOwnH = GetScrollBarCtrl(SB_HORZ) == nullptr;
    const BOOL bOwnV = GetScrollBarCtrl(SB_VERT) == nullptr;
    const CSize sizeSb(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
    CSize sizeClient;
    CRect rectParent(0, 0, 0, 0);
    HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent != nullptr &&
        ::SendMessage(hWndParent, WM_RECALCPARENT, 0, reinterpret_cast<LPARAM>(static_cast<LPRECT>(&rectParent))) != 0)
    {
        sizeClient = rectParent.Size();
    }
    else
    {
        CRect rectClient;
        GetClientRect(&rectClient);
        sizeClient = rectClient.Size();
        const DWORD dwStyle = GetStyle();
        if (bOwnV && (dwStyle & WS_VSCROLL))
            sizeClient.cx += sizeSb.cx;
        if (bOwnH && (dwStyle & WS_HSCROLL))
            sizeClient.cy += sizeSb.cy;
    }

    // A bar of our own takes room, which may make the other bar needed.
    BOOL bNeedH = FALSE;
    BOOL bNeedV = FALSE;
    CSize sizeView = sizeClient;
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        bNeedH = m_totalDev.cx > sizeView.cx;
        bNeedV = m_totalDev.cy > sizeView.cy;
        sizeView.cx = sizeClient.cx - (bOwnV && bNeedV ? sizeSb.cx : 0);
        sizeView.cy = sizeClient.cy - (bOwnH && bNeedH ? sizeSb.cy : 0);
    }

    // Keep the position inside the new range.
    CPoint ptMove = GetDeviceScrollPosition();
    ptMove.x = bNeedH ? AfxMax(0L, AfxMin(ptMove.x, m_totalDev.cx - sizeView.cx)) : 0;
    ptMove.y = bNeedV ? AfxMax(0L, AfxMin(ptMove.y, m_totalDev.cy - sizeView.cy)) : 0;
    ScrollToDevicePosition(ptMove);

    SCROLLINFO info = {};
    info.fMask = SIF_PAGE | SIF_RANGE;
    info.nMin = 0;
    EnableScrollBarCtrl(SB_HORZ, bNeedH);
    if (bNeedH)
    {
        info.nMax = m_totalDev.cx - 1;
        info.nPage = static_cast<UINT>(AfxMax(0, static_cast<int>(sizeView.cx)));
        SetScrollInfo(SB_HORZ, &info, TRUE);
    }
    EnableScrollBarCtrl(SB_VERT, bNeedV);
    if (bNeedV)
    {
        info.nMax = m_totalDev.cy - 1;
        info.nPage = static_cast<UINT>(AfxMax(0, static_cast<int>(sizeView.cy)));
        SetScrollInfo(SB_VERT, &info, TRUE);
    }
    m_bInsideUpdate = FALSE;
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    const int xOrig = GetScrollPos(SB_HORZ);
    const int yOrig = GetScrollPos(SB_VERT);
    auto target = [nPos](BYTE nCode, int nOrig, int nLine, int nPage) -> long long {
        switch (nCode)
        {
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return INT_MAX;
        case SB_LINEUP:
            return static_cast<long long>(nOrig) - nLine;
        case SB_LINEDOWN:
            return static_cast<long long>(nOrig) + nLine;
        case SB_PAGEUP:
            return static_cast<long long>(nOrig) - nPage;
        case SB_PAGEDOWN:
            return static_cast<long long>(nOrig) + nPage;
        case SB_THUMBTRACK:
            return nPos;
        default:
            return nOrig;
        }
    };
    const long long x = target(LOBYTE(nScrollCode), xOrig, m_lineDev.cx, m_pageDev.cx);
    const long long y = target(HIBYTE(nScrollCode), yOrig, m_lineDev.cy, m_pageDev.cy);
    auto clampInt = [](long long v) { return static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v)); };
    const BOOL bResult = OnScrollBy(CSize(clampInt(x - xOrig), clampInt(y - yOrig)), bDoScroll);
    if (bResult && bDoScroll)
        UpdateWindow();
    return bResult;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    if (!CanScroll(SB_HORZ))
        sizeScroll.cx = 0;
    if (!CanScroll(SB_VERT))
        sizeScroll.cy = 0;
    const int xOrig = GetScrollPos(SB_HORZ);
    const int yOrig = GetScrollPos(SB_VERT);
    const long long xWant = static_cast<long long>(xOrig) + sizeScroll.cx;
    const long long yWant = static_cast<long long>(yOrig) + sizeScroll.cy;
    const int x = static_cast<int>(AfxMax(0LL, AfxMin(xWant, static_cast<long long>(GetScrollLimit(SB_HORZ)))));
    const int y = static_cast<int>(AfxMax(0LL, AfxMin(yWant, static_cast<long long>(GetScrollLimit(SB_VERT)))));
    if (x == xOrig && y == yOrig)
        return FALSE;
    if (bDoScroll)
    {
        ScrollWindow(xOrig - x, yOrig - y);
        if (x != xOrig)
            SetScrollPos(SB_HORZ, x);
        if (y != yOrig)
            SetScrollPos(SB_VERT, y);
    }
    return TRUE;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    pDC->SetMapMode(m_nMapMode);
    CPoint ptVpOrg(0, 0);
    if (!pDC->IsPrinting())
    {
        ptVpOrg = -GetDeviceScrollPosition();
        if (m_bCenter)
        {
            CRect rect;
            GetClientRect(&rect);
            if (m_totalDev.cx < rect.Width())
                ptVpOrg.x = (rect.Width() - m_totalDev.cx) / 2;
            if (m_totalDev.cy < rect.Height())
                ptVpOrg.y = (rect.Height() - m_totalDev.cy) / 2;
        }
    }
    pDC->SetViewportOrg(ptVpOrg);
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Only our bar: the window's own (no control) or the shared one.
    if (pScrollBar != nullptr)
    {
        CScrollBar* pOurs = GetScrollBarCtrl(SB_HORZ);
        if (pOurs == nullptr || pOurs->m_hWnd != pScrollBar->m_hWnd)
            return;
    }
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr)
    {
        CScrollBar* pOurs = GetScrollBarCtrl(SB_VERT);
        if (pOurs == nullptr || pOurs->m_hWnd != pScrollBar->m_hWnd)
            return;
    }
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // The vertical bar when it scrolls, else the horizontal one.
    const BOOL bVert = CanScroll(SB_VERT);
    if (!bVert && !CanScroll(SB_HORZ))
        return FALSE;
    UINT nLines = 3;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    const int nLine = bVert ? m_lineDev.cy : m_lineDev.cx;
    const int nPage = bVert ? m_pageDev.cy : m_pageDev.cx;
    int nDisplacement;
    if (nLines == WHEEL_PAGESCROLL)
        nDisplacement = zDelta > 0 ? -nPage : nPage;
    else
        nDisplacement = ::MulDiv(-zDelta, static_cast<int>(nLines), WHEEL_DELTA) * nLine;
    const BOOL bResult = OnScrollBy(bVert ? CSize(0, nDisplacement) : CSize(nDisplacement, 0), TRUE);
    if (bResult)
        UpdateWindow();
    return bResult;
}

// ===========================================================================
// CSplitterWnd

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// Sizes of the rows or columns over the room there is: every one but the
// last gets its ideal size (0 below its minimum: hidden), the last the rest;
// one too small for its minimum gives its room to the one before.
void LayoutRowsOrColumns(CSplitterWnd::CRowColInfo* pInfo, int nCount, int nSize, int nGap)
{
    if (nSize < 0)
        nSize = 0;
    for (int i = 0; i < nCount - 1; ++i)
    {
        if (pInfo[i].nIdealSize < pInfo[i].nMinSize)
            pInfo[i].nIdealSize = 0;
        pInfo[i].nCurSize = pInfo[i].nIdealSize;
    }
    pInfo[nCount - 1].nCurSize = INT_MAX;
    for (int i = 0; i < nCount; ++i)
    {
        if (nSize == 0)
        {
            pInfo[i].nCurSize = 0;
            continue;
        }
        if (nSize < pInfo[i].nMinSize && i != 0)
        {
            pInfo[i].nCurSize = 0;
            pInfo[i - 1].nCurSize += nSize + 2;
            nSize = 0;
            continue;
        }
        if (pInfo[i].nCurSize > nSize)
            pInfo[i].nCurSize = nSize;
        nSize -= pInfo[i].nCurSize;
        if (i == nCount - 1)
            break;
        if (nSize > nGap)
        {
            nSize -= nGap;
        }
        else
        {
            pInfo[i].nCurSize += nSize;
            if (pInfo[i].nCurSize > nGap - 2)
                pInfo[i].nCurSize -= nGap - 2;
            nSize = 0;
        }
    }
}

// One move of the layout's batch; only when the place changes. A window with
// a client edge spreads over the border around it.
void DeferPlace(HDWP& hDWP, HWND hWnd, int x, int y, int cx, int cy)
{
    if (hWnd == nullptr)
        return;
    CRect rect(x, y, x + AfxMax(cx, 0), y + AfxMax(cy, 0));
    if (::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
        rect.InflateRect(2, 2);
    CRect rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<LPPOINT>(&rectOld), 2);
    if (rectOld == rect)
        return;
    if (hDWP != nullptr)
        hDWP = ::DeferWindowPos(hDWP, hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
}

bool IsRowTracker(int ht)
{
    return ht == 1 || (ht >= 101 && ht <= 115);
}

bool IsColumnTracker(int ht)
{
    return ht == 2 || (ht >= 201 && ht <= 215);
}

} // namespace

CSplitterWnd::CSplitterWnd()
    : m_pDynamicViewClass(nullptr), m_nMaxRows(0), m_nMaxCols(0), m_nRows(0), m_nCols(0), m_cxSplitter(7),
      m_cySplitter(7), m_cxBorderShare(0), m_cyBorderShare(0), m_cxSplitterGap(7), m_cySplitterGap(7), m_cxBorder(2),
      m_cyBorder(2), m_bHasHScroll(FALSE), m_bHasVScroll(FALSE), m_pColInfo(nullptr), m_pRowInfo(nullptr),
      m_bTracking(FALSE), m_bTracking2(FALSE), m_ptTrackOffset(0, 0), m_rectLimit(0, 0, 0, 0),
      m_rectTracker(0, 0, 0, 0), m_rectTracker2(0, 0, 0, 0), m_htTrack(0)
{}

CSplitterWnd::~CSplitterWnd()
{
    delete[] m_pColInfo;
    delete[] m_pRowInfo;
}

BOOL CSplitterWnd::CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID)
{
    VERIFY(AfxDeferRegisterClass(AFX_WNDMDIFRAME_REG));
    const DWORD dwCreateStyle = dwStyle & ~(WS_BORDER | WS_HSCROLL | WS_VSCROLL);
    if (!CreateEx(WS_EX_CONTROLPARENT, AFX_WNDMDIFRAME, nullptr, dwCreateStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    try
    {
        delete[] m_pColInfo;
        delete[] m_pRowInfo;
        m_pColInfo = nullptr;
        m_pRowInfo = nullptr;
        m_pColInfo = new CRowColInfo[m_nMaxCols];
        m_pRowInfo = new CRowColInfo[m_nMaxRows];
        for (int col = 0; col < m_nMaxCols; ++col)
            m_pColInfo[col] = {sizeMin.cx, sizeMin.cx, -1};
        for (int row = 0; row < m_nMaxRows; ++row)
            m_pRowInfo[row] = {sizeMin.cy, sizeMin.cy, -1};
        SetScrollStyle(dwStyle);
    }
    catch (CException* e)
    {
        e->Delete();
        DestroyWindow();
        return FALSE;
    }
    catch (std::bad_alloc&)
    {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID)
{
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_nRows = 1;
    m_nCols = 1;
    if (!CreateCommon(pParentWnd, sizeMin, dwStyle, nID))
        return FALSE;
    m_pDynamicViewClass = pContext != nullptr ? pContext->m_pNewViewClass : nullptr;
    if (m_pDynamicViewClass == nullptr || !CreateView(0, 0, m_pDynamicViewClass, sizeMin, pContext))
    {
        DestroyWindow();
        return FALSE;
    }
    m_pColInfo[0].nIdealSize = sizeMin.cx;
    m_pRowInfo[0].nIdealSize = sizeMin.cy;
    return TRUE;
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    m_nRows = m_nMaxRows = nRows;
    m_nCols = m_nMaxCols = nCols;
    return CreateCommon(pParentWnd, CSize(0, 0), dwStyle, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    m_pColInfo[col].nIdealSize = sizeInit.cx;
    m_pRowInfo[row].nIdealSize = sizeInit.cy;
    CWnd* pWnd = nullptr;
    try
    {
        pWnd = static_cast<CWnd*>(pViewClass->CreateObject());
    }
    catch (CException* e)
    {
        e->Delete();
        return FALSE;
    }
    if (pWnd == nullptr)
        return FALSE;
    // Without a context the new view shares the active view's document and
    // gets its initial update here.
    CCreateContext contextActive;
    const BOOL bSendInitialUpdate = pContext == nullptr;
    if (pContext == nullptr)
    {
        if (CView* pOldView = DYNAMIC_DOWNCAST(CView, GetActivePane()))
        {
            contextActive.m_pLastView = pOldView;
            contextActive.m_pCurrentDoc = pOldView->GetDocument();
        }
        pContext = &contextActive;
    }
    const CRect rect(CPoint(0, 0), sizeInit);
    if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, static_cast<UINT>(IdFromRowCol(row, col)),
                      pContext))
        return FALSE;
    if (bSendInitialUpdate)
        pWnd->SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

void CSplitterWnd::GetInsideRect(CRect& rect) const
{
    GetClientRect(&rect);
    rect.InflateRect(-m_cxBorder, -m_cyBorder);
    if (m_bHasVScroll)
        rect.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (m_bHasHScroll)
        rect.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
}

void CSplitterWnd::RecalcLayout()
{
    if (m_hWnd == nullptr || m_pColInfo == nullptr || m_pRowInfo == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    rectClient.InflateRect(-m_cxBorder, -m_cyBorder);
    CRect rectInside;
    GetInsideRect(rectInside);
    LayoutRowsOrColumns(m_pColInfo, m_nCols, rectInside.Width(), m_cxSplitterGap);
    LayoutRowsOrColumns(m_pRowInfo, m_nRows, rectInside.Height(), m_cySplitterGap);

    HDWP hDWP = ::BeginDeferWindowPos((m_nCols + 1) * (m_nRows + 1) + 1);
    if (m_bHasHScroll && m_bHasVScroll)
        DeferPlace(hDWP, ::GetDlgItem(m_hWnd, AFX_IDW_SIZE_BOX), rectInside.right, rectInside.bottom,
                   rectClient.right - rectInside.right, rectClient.bottom - rectInside.bottom);
    if (m_bHasHScroll)
    {
        const int cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
        int x = rectClient.left;
        for (int col = 0; col < m_nCols; ++col)
        {
            int xBar = x;
            int cxBar = m_pColInfo[col].nCurSize;
            if (col == 0 && m_nCols < m_nMaxCols)
            {
                xBar += m_cxSplitter; // room for the split box
                cxBar -= m_cxSplitter;
            }
            DeferPlace(hDWP, ::GetDlgItem(m_hWnd, AFX_IDW_HSCROLL_FIRST + col), xBar, rectInside.bottom, cxBar, cyBar);
            x += m_pColInfo[col].nCurSize + m_cxSplitterGap;
        }
    }
    if (m_bHasVScroll)
    {
        const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
        int y = rectClient.top;
        for (int row = 0; row < m_nRows; ++row)
        {
            int yBar = y;
            int cyBar = m_pRowInfo[row].nCurSize;
            if (row == 0 && m_nRows < m_nMaxRows)
            {
                yBar += m_cySplitter;
                cyBar -= m_cySplitter;
            }
            DeferPlace(hDWP, ::GetDlgItem(m_hWnd, AFX_IDW_VSCROLL_FIRST + row), rectInside.right, yBar, cxBar, cyBar);
            y += m_pRowInfo[row].nCurSize + m_cySplitterGap;
        }
    }
    int x = rectClient.left;
    for (int col = 0; col < m_nCols; ++col)
    {
        const int cx = m_pColInfo[col].nCurSize;
        int y = rectClient.top;
        for (int row = 0; row < m_nRows; ++row)
        {
            const int cy = m_pRowInfo[row].nCurSize;
            DeferPlace(hDWP, ::GetDlgItem(m_hWnd, IdFromRowCol(row, col)), x, y, cx, cy);
            y += cy + m_cySplitterGap;
        }
        x += cx + m_cxSplitterGap;
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    DrawAllSplitBars(nullptr, rectInside.right, rectInside.bottom);
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    if (pDC == nullptr)
    {
        RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    if (nType == splitBorder)
    {
        CRect rectEdge = rect;
        pDC->Draw3dRect(rectEdge, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    pDC->FillSolidRect(rect, ::GetSysColor(COLOR_3DFACE));
}

void CSplitterWnd::OnInvertTracker(const CRect& rect)
{
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, CDC::GetHalftoneBrush()->m_hObject);
    ::PatBlt(hDC, rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
}

CScrollBar* CSplitterWnd::GetPaneScrollBar(int nBar, const CWnd* pPane) const
{
    int row = -1;
    int col = -1;
    if (!const_cast<CSplitterWnd*>(this)->IsChildPane(const_cast<CWnd*>(pPane), &row, &col))
        return nullptr;
    int nID;
    if (nBar == SB_HORZ)
    {
        if (!m_bHasHScroll)
            return nullptr;
        nID = AFX_IDW_HSCROLL_FIRST + col;
    }
    else
    {
        if (!m_bHasVScroll)
            return nullptr;
        nID = AFX_IDW_VSCROLL_FIRST + row;
    }
    HWND hWndBar = ::GetDlgItem(m_hWnd, nID);
    return hWndBar != nullptr ? static_cast<CScrollBar*>(CWnd::FromHandle(hWndBar)) : nullptr;
}

BOOL CSplitterWnd::CreateScrollBarCtrl(DWORD dwStyle, UINT nID)
{
    return ::CreateWindowExA(0, "SCROLLBAR", nullptr, dwStyle | WS_VISIBLE | WS_CHILD, 0, 0, 1, 1, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), AfxGetInstanceHandle(),
                             nullptr) != nullptr;
}

void CSplitterWnd::DeleteView(int row, int col)
{
    CWnd* pPane = GetPane(row, col);
    if (pPane == nullptr)
        return;
    if (GetActivePane() == pPane)
        ActivateNext(FALSE);
    pPane->DestroyWindow();
}

BOOL CSplitterWnd::SplitRow(int)
{
    return FALSE;
}

BOOL CSplitterWnd::SplitColumn(int)
{
    return FALSE;
}

void CSplitterWnd::DeleteRow(int) {}

void CSplitterWnd::DeleteColumn(int) {}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CWnd* pView = nullptr;
    if (CFrameWnd* pFrame = GetParentFrame())
        pView = pFrame->GetActiveView();
    if (pView == nullptr)
        pView = CWnd::FromHandle(::GetFocus());
    if (pView != nullptr && !IsChildPane(pView, pRow, pCol))
        pView = nullptr;
    return pView;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pPane = pWnd != nullptr ? pWnd : GetPane(row, col);
    if (pPane == nullptr)
        return;
    if (CView* pView = DYNAMIC_DOWNCAST(CView, pPane))
    {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->SetActiveView(pView);
    }
    else
    {
        pPane->SetFocus();
    }
}

BOOL CSplitterWnd::CanActivateNext(BOOL)
{
    return GetActivePane() != nullptr && (m_nRows > 1 || m_nCols > 1);
}

void CSplitterWnd::ActivateNext(BOOL bPrev)
{
    int row = -1;
    int col = -1;
    if (GetActivePane(&row, &col) == nullptr)
        return;
    const int nPanes = m_nRows * m_nCols;
    const int nNext = (row * m_nCols + col + (bPrev ? nPanes - 1 : 1)) % nPanes;
    SetActivePane(nNext / m_nCols, nNext % m_nCols);
}

BOOL CSplitterWnd::DoKeyboardSplit()
{
    return FALSE;
}

BOOL CSplitterWnd::DoScroll(CView* pViewFrom, UINT nScrollCode, BOOL bDoScroll)
{
    if (!IsChildPane(pViewFrom, nullptr, nullptr))
        return FALSE;
    return pViewFrom->OnScroll(nScrollCode, 0, bDoScroll);
}

BOOL CSplitterWnd::DoScrollBy(CView* pViewFrom, CSize sizeScroll, BOOL bDoScroll)
{
    if (!IsChildPane(pViewFrom, nullptr, nullptr))
        return FALSE;
    return pViewFrom->OnScrollBy(sizeScroll, bDoScroll);
}

int CSplitterWnd::HitTest(CPoint pt) const
{
    CRect rectClient;
    GetClientRect(&rectClient);
    rectClient.InflateRect(-m_cxBorder, -m_cyBorder);
    CRect rectInside;
    GetInsideRect(rectInside);
    if (m_bHasVScroll && m_nRows < m_nMaxRows &&
        CRect(rectInside.right, rectClient.top, rectClient.right, rectClient.top + m_cySplitter - 1).PtInRect(pt))
        return 1;
    if (m_bHasHScroll && m_nCols < m_nMaxCols &&
        CRect(rectClient.left, rectInside.bottom, rectClient.left + m_cxSplitter - 1, rectClient.bottom).PtInRect(pt))
        return 2;
    int col = -1;
    CRect rect = rectClient;
    for (int c = 0; c < m_nCols - 1; ++c)
    {
        rect.left += m_pColInfo[c].nCurSize;
        rect.right = rect.left + m_cxSplitterGap;
        if (rect.PtInRect(pt))
        {
            col = c;
            break;
        }
        rect.left = rect.right;
    }
    int row = -1;
    rect = rectClient;
    for (int r = 0; r < m_nRows - 1; ++r)
    {
        rect.top += m_pRowInfo[r].nCurSize;
        rect.bottom = rect.top + m_cySplitterGap;
        if (rect.PtInRect(pt))
        {
            row = r;
            break;
        }
        rect.top = rect.bottom;
    }
    if (col >= 0 && row >= 0)
        return 301 + 15 * row + col;
    if (col >= 0)
        return 201 + col;
    if (row >= 0)
        return 101 + row;
    return 0;
}

void CSplitterWnd::GetHitRect(int ht, CRect& rect)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    rectClient.InflateRect(-m_cxBorder, -m_cyBorder);
    int x = rectClient.left;
    int y = rectClient.top;
    int cx = rectClient.Width();
    int cy = rectClient.Height();
    m_ptTrackOffset = CPoint(0, 0);
    if (IsRowTracker(ht))
    {
        cy = m_cySplitter - 2 * m_cyBorder + 1;
        m_ptTrackOffset.y = -(cy / 2);
        if (ht != 1)
        {
            const int row = ht - 101;
            for (int r = 0; r < row; ++r)
                y += m_pRowInfo[r].nCurSize + m_cySplitterGap;
            m_rectLimit.top = y;
            y += m_pRowInfo[row].nCurSize + m_cyBorderShare + 1;
        }
        m_rectLimit.bottom -= cy;
    }
    else if (IsColumnTracker(ht))
    {
        cx = m_cxSplitter - 2 * m_cxBorder + 1;
        m_ptTrackOffset.x = -(cx / 2);
        if (ht != 2)
        {
            const int col = ht - 201;
            for (int c = 0; c < col; ++c)
                x += m_pColInfo[c].nCurSize + m_cxSplitterGap;
            m_rectLimit.left = x;
            x += m_pColInfo[col].nCurSize + m_cxBorderShare + 1;
        }
        m_rectLimit.right -= cx;
    }
    rect.SetRect(x, y, x + cx, y + cy);
}

void CSplitterWnd::TrackRowSize(int y, int row)
{
    CWnd* pPane = GetPane(row, 0);
    if (pPane == nullptr)
        return;
    CPoint pt(0, y);
    ClientToScreen(&pt);
    pPane->ScreenToClient(&pt);
    m_pRowInfo[row].nIdealSize = pt.y;
    if (pt.y < m_pRowInfo[row].nMinSize)
    {
        m_pRowInfo[row].nIdealSize = 0;
        if (GetStyle() & SPLS_DYNAMIC_SPLIT)
            DeleteRow(row);
    }
    else if (row + 1 < m_nRows &&
             m_pRowInfo[row].nCurSize + m_pRowInfo[row + 1].nCurSize < pt.y + m_pRowInfo[row + 1].nMinSize)
    {
        if (GetStyle() & SPLS_DYNAMIC_SPLIT)
            DeleteRow(row + 1);
    }
}

void CSplitterWnd::TrackColumnSize(int x, int col)
{
    CWnd* pPane = GetPane(0, col);
    if (pPane == nullptr)
        return;
    CPoint pt(x, 0);
    ClientToScreen(&pt);
    pPane->ScreenToClient(&pt);
    m_pColInfo[col].nIdealSize = pt.x;
    if (pt.x < m_pColInfo[col].nMinSize)
    {
        m_pColInfo[col].nIdealSize = 0;
        if (GetStyle() & SPLS_DYNAMIC_SPLIT)
            DeleteColumn(col);
    }
    else if (col + 1 < m_nCols &&
             m_pColInfo[col].nCurSize + m_pColInfo[col + 1].nCurSize < pt.x + m_pColInfo[col + 1].nMinSize)
    {
        if (GetStyle() & SPLS_DYNAMIC_SPLIT)
            DeleteColumn(col + 1);
    }
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rect = rectClient;
    rect.left += m_cxBorder;
    for (int col = 0; col < m_nCols - 1; ++col)
    {
        rect.left += m_pColInfo[col].nCurSize + m_cxBorderShare;
        if (rect.left > cxInside)
            break;
        rect.right = rect.left + m_cxSplitter;
        OnDrawSplitter(pDC, splitBar, rect);
        rect.left = rect.right + m_cxBorderShare;
    }
    rect = rectClient;
    rect.top += m_cyBorder;
    for (int row = 0; row < m_nRows - 1; ++row)
    {
        rect.top += m_pRowInfo[row].nCurSize + m_cyBorderShare;
        if (rect.top > cyInside)
            break;
        rect.bottom = rect.top + m_cySplitter;
        OnDrawSplitter(pDC, splitBar, rect);
        rect.top = rect.bottom + m_cyBorderShare;
    }
    int x = rectClient.left;
    for (int col = 0; col < m_nCols; ++col)
    {
        int cx = m_pColInfo[col].nCurSize + 2 * m_cxBorder;
        if (col == m_nCols - 1 && m_bHasVScroll)
            cx += ::GetSystemMetrics(SM_CXVSCROLL);
        int y = rectClient.top;
        for (int row = 0; row < m_nRows; ++row)
        {
            int cy = m_pRowInfo[row].nCurSize + 2 * m_cyBorder;
            if (row == m_nRows - 1 && m_bHasHScroll)
                cy += ::GetSystemMetrics(SM_CYHSCROLL);
            OnDrawSplitter(pDC, splitBorder, CRect(x, y, x + cx, y + cy));
            y += cy + m_cySplitterGap - 2 * m_cyBorder;
        }
        x += cx + m_cxSplitterGap - 2 * m_cxBorder;
    }
}

void CSplitterWnd::SetSplitCursor(int ht)
{
    LPCTSTR lpszCursor = IDC_ARROW;
    if (IsRowTracker(ht))
        lpszCursor = IDC_SIZENS;
    else if (IsColumnTracker(ht))
        lpszCursor = IDC_SIZEWE;
    else if (ht == 3 || (ht >= 301 && ht <= 525))
        lpszCursor = IDC_SIZEALL;
    ::SetCursor(::LoadCursor(nullptr, lpszCursor));
}

void CSplitterWnd::StartTracking(int ht)
{
    if (ht == 0)
        return;
    GetInsideRect(m_rectLimit);
    if (ht >= 301 && ht <= 525)
    {
        GetHitRect((ht - 301) / 15 + 101, m_rectTracker);
        const int yOffset = m_ptTrackOffset.y;
        GetHitRect((ht - 301) % 15 + 201, m_rectTracker2);
        m_ptTrackOffset.y = yOffset;
        m_bTracking2 = TRUE;
    }
    else if (ht == 3)
    {
        GetHitRect(1, m_rectTracker);
        const int yOffset = m_ptTrackOffset.y;
        GetHitRect(2, m_rectTracker2);
        m_ptTrackOffset.y = yOffset;
        m_rectTracker.OffsetRect(0, m_rectLimit.Height() / 2);
        m_rectTracker2.OffsetRect(m_rectLimit.Width() / 2, 0);
        m_bTracking2 = TRUE;
    }
    else
    {
        GetHitRect(ht, m_rectTracker);
    }
    SetCapture();
    SetFocus();
    RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    m_bTracking = TRUE;
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2)
        OnInvertTracker(m_rectTracker2);
    m_htTrack = ht;
    SetSplitCursor(ht);
}

void CSplitterWnd::StopTracking(BOOL bAccept)
{
    if (!m_bTracking)
        return;
    ReleaseCapture();
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2)
        OnInvertTracker(m_rectTracker2);
    m_bTracking = FALSE;
    m_bTracking2 = FALSE;
    CWnd* pOldActive = GetActivePane();
    m_rectTracker.OffsetRect(-1, -1);
    m_rectTracker2.OffsetRect(-1, -1);
    if (bAccept)
    {
        const int ht = m_htTrack;
        if (ht == 1)
        {
            SplitRow(m_rectTracker.top);
        }
        else if (ht == 2)
        {
            SplitColumn(m_rectTracker.left);
        }
        else if (ht == 3)
        {
            SplitRow(m_rectTracker.top);
            SplitColumn(m_rectTracker2.left);
        }
        else if (ht >= 101 && ht <= 115)
        {
            TrackRowSize(m_rectTracker.top, ht - 101);
            RecalcLayout();
        }
        else if (ht >= 201 && ht <= 215)
        {
            TrackColumnSize(m_rectTracker.left, ht - 201);
            RecalcLayout();
        }
        else if (ht >= 301 && ht <= 525)
        {
            TrackRowSize(m_rectTracker.top, (ht - 301) / 15);
            TrackColumnSize(m_rectTracker2.left, (ht - 301) % 15);
            RecalcLayout();
        }
    }
    if (pOldActive != nullptr && pOldActive == GetActivePane())
    {
        SetActivePane(-1, -1, pOldActive);
        pOldActive->SetFocus();
    }
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    cyCur = m_pRowInfo[row].nCurSize;
    cyMin = m_pRowInfo[row].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    m_pRowInfo[row].nIdealSize = cyIdeal;
    m_pRowInfo[row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = m_pColInfo[col].nCurSize;
    cxMin = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    m_pColInfo[col].nIdealSize = cxIdeal;
    m_pColInfo[col].nMinSize = cxMin;
}

DWORD CSplitterWnd::GetScrollStyle() const
{
    return (m_bHasVScroll ? WS_VSCROLL : 0) | (m_bHasHScroll ? WS_HSCROLL : 0);
}

void CSplitterWnd::SetScrollStyle(DWORD dwStyle)
{
    dwStyle &= WS_HSCROLL | WS_VSCROLL;
    if (GetScrollStyle() == dwStyle)
        return;
    m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
    m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
    for (int col = 0; col < m_nCols; ++col)
    {
        const UINT nID = AFX_IDW_HSCROLL_FIRST + col;
        if (::GetDlgItem(m_hWnd, nID) == nullptr && !CreateScrollBarCtrl(SBS_HORZ, nID))
            AfxThrowResourceException();
        ::ShowWindow(::GetDlgItem(m_hWnd, nID), m_bHasHScroll ? SW_SHOW : SW_HIDE);
    }
    for (int row = 0; row < m_nRows; ++row)
    {
        const UINT nID = AFX_IDW_VSCROLL_FIRST + row;
        if (::GetDlgItem(m_hWnd, nID) == nullptr && !CreateScrollBarCtrl(SBS_VERT, nID))
            AfxThrowResourceException();
        ::ShowWindow(::GetDlgItem(m_hWnd, nID), m_bHasVScroll ? SW_SHOW : SW_HIDE);
    }
    HWND hWndBox = ::GetDlgItem(m_hWnd, AFX_IDW_SIZE_BOX);
    if (m_bHasHScroll && m_bHasVScroll)
    {
        if (hWndBox == nullptr && !CreateScrollBarCtrl(SBS_SIZEBOX | WS_DISABLED, AFX_IDW_SIZE_BOX))
            AfxThrowResourceException();
        ::ShowWindow(::GetDlgItem(m_hWnd, AFX_IDW_SIZE_BOX), SW_SHOW);
    }
    else if (hWndBox != nullptr)
    {
        ::DestroyWindow(hWndBox);
    }
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    HWND hWnd = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hWnd != nullptr ? CWnd::FromHandle(hWnd) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol)
{
    if (pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd))
    {
        const int nID = ::GetDlgCtrlID(pWnd->m_hWnd);
        if (nID >= AFX_IDW_PANE_FIRST && nID <= AFX_IDW_PANE_FIRST + 255)
        {
            if (pRow != nullptr)
                *pRow = (nID - AFX_IDW_PANE_FIRST) / 16;
            if (pCol != nullptr)
                *pCol = (nID - AFX_IDW_PANE_FIRST) % 16;
            return TRUE;
        }
    }
    if (pRow != nullptr)
        *pRow = -1;
    if (pCol != nullptr)
        *pCol = -1;
    return FALSE;
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
    CWnd::OnSize(nType, cx, cy);
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rectInside;
    GetInsideRect(rectInside);
    if (m_bHasVScroll && m_nRows < m_nMaxRows)
        OnDrawSplitter(&dc, splitBox,
                       CRect(rectInside.right, rectClient.top + m_cyBorder, rectClient.right - m_cxBorder,
                             rectClient.top + m_cyBorder + m_cySplitter));
    if (m_bHasHScroll && m_nCols < m_nMaxCols)
        OnDrawSplitter(&dc, splitBox,
                       CRect(rectClient.left + m_cxBorder, rectInside.bottom,
                             rectClient.left + m_cxBorder + m_cxSplitter, rectClient.bottom - m_cyBorder));
    DrawAllSplitBars(&dc, rectInside.right, rectInside.bottom);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint pt)
{
    if (!m_bTracking)
        StartTracking(HitTest(pt));
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint)
{
    StopTracking(TRUE);
}

void CSplitterWnd::OnMouseMove(UINT, CPoint pt)
{
    if (m_bTracking && ::GetCapture() != m_hWnd)
        StopTracking(FALSE);
    if (!m_bTracking)
    {
        SetSplitCursor(HitTest(pt));
        return;
    }
    pt.Offset(m_ptTrackOffset);
    pt.x = AfxMax(m_rectLimit.left, AfxMin(pt.x, static_cast<LONG>(m_rectLimit.right)));
    pt.y = AfxMax(m_rectLimit.top, AfxMin(pt.y, static_cast<LONG>(m_rectLimit.bottom)));
    const BOOL bRow = IsRowTracker(m_htTrack) || m_bTracking2;
    const BOOL bColumn = IsColumnTracker(m_htTrack);
    if (bRow && m_rectTracker.top != pt.y)
    {
        OnInvertTracker(m_rectTracker);
        m_rectTracker.OffsetRect(0, pt.y - m_rectTracker.top);
        OnInvertTracker(m_rectTracker);
    }
    if (bColumn && m_rectTracker.left != pt.x)
    {
        OnInvertTracker(m_rectTracker);
        m_rectTracker.OffsetRect(pt.x - m_rectTracker.left, 0);
        OnInvertTracker(m_rectTracker);
    }
    if (m_bTracking2 && m_rectTracker2.left != pt.x)
    {
        OnInvertTracker(m_rectTracker2);
        m_rectTracker2.OffsetRect(pt.x - m_rectTracker2.left, 0);
        OnInvertTracker(m_rectTracker2);
    }
}

void CSplitterWnd::OnCancelMode()
{
    StopTracking(FALSE);
    CWnd::OnCancelMode();
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Over the splitter itself the cursor follows the mouse moves.
    if (pWnd == this && nHitTest == HTCLIENT && !m_bTracking)
        return TRUE;
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A shared bar scrolls every pane of its column from the same position.
    if (pScrollBar == nullptr)
        return;
    const int col = ::GetDlgCtrlID(pScrollBar->m_hWnd) - AFX_IDW_HSCROLL_FIRST;
    if (col < 0 || col >= m_nCols)
        return;
    const int nOldPos = ::GetScrollPos(pScrollBar->m_hWnd, SB_CTL);
    for (int row = 0; row < m_nRows; ++row)
    {
        if (row > 0)
            ::SetScrollPos(pScrollBar->m_hWnd, SB_CTL, nOldPos, FALSE);
        if (CWnd* pPane = GetPane(row, col))
            pPane->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos), reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
    }
}

void CSplitterWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr)
        return;
    const int row = ::GetDlgCtrlID(pScrollBar->m_hWnd) - AFX_IDW_VSCROLL_FIRST;
    if (row < 0 || row >= m_nRows)
        return;
    const int nOldPos = ::GetScrollPos(pScrollBar->m_hWnd, SB_CTL);
    for (int col = 0; col < m_nCols; ++col)
    {
        if (col > 0)
            ::SetScrollPos(pScrollBar->m_hWnd, SB_CTL, nOldPos, FALSE);
        if (CWnd* pPane = GetPane(row, col))
            pPane->SendMessage(WM_VSCROLL, MAKEWPARAM(nSBCode, nPos), reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
    }
}
