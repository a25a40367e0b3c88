/*
 * Scrolls one child window by moving it beneath a pair of themed bars and a corner label.
 * WM_CREATE builds the bars and the label; the layout step then takes the content's size if none
 * is set, runs the base layout, covers the corner and stretches the content over the room left. A
 * scroll goes to the base first, and the content is then put at minus the resulting positions. The
 * content is looked up among the children at each use, so it can be added or exchanged at run
 * time. Flags decide whether commands, messages, focus and the enabled state reach it.
 */
#include "toolkit/controls/scroll_container_wnd.h"

#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtScrollContainerWnd, CExtScrollWnd)

CExtScrollContainerWnd::CExtScrollContainerWnd() = default;

CExtScrollContainerWnd::~CExtScrollContainerWnd()
{
    // The label, then the vertical bar, then the horizontal one.
    if (m_wndCornerLabel.GetSafeHwnd() != nullptr)
        m_wndCornerLabel.DestroyWindow();
    if (m_wndScrollBarV.GetSafeHwnd() != nullptr)
        m_wndScrollBarV.DestroyWindow();
    if (m_wndScrollBarH.GetSafeHwnd() != nullptr)
        m_wndScrollBarH.DestroyWindow();
}

bool CExtScrollContainerWnd::Create(CWnd* pParent, const RECT& rc, UINT nID)
{
    if (m_hWnd != nullptr)
        return false;
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rc, pParent,
                        nID) != FALSE;
}

// Walks the children in z-order and keeps no pointer. The result can be a temporary framework
// wrapper, so callers use it at once and do not store it.
CWnd* CExtScrollContainerWnd::GetContentWindow()
{
    if (m_hWnd == nullptr)
        return nullptr;
    for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        if (hWnd == m_wndCornerLabel.GetSafeHwnd())
            continue;
        // The permanent map is asked because a temporary wrapper would not carry the class
        // CExtScrollBar, and a bar would then pass for the content.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtScrollBar)))
            continue;
        return CWnd::FromHandle(hWnd);
    }
    return nullptr;
}

BOOL CExtScrollContainerWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CExtScrollWnd::PreCreateWindow(cs))
        return FALSE;
    // The control-parent style lets dialog keyboard navigation step into the content instead of
    // stopping at the container.
    cs.dwExStyle = (cs.dwExStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) | WS_EX_CONTROLPARENT;
    cs.style = (cs.style & ~WS_BORDER) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    return cs.lpszClass != nullptr ? TRUE : FALSE;
}

// Runs inside WM_CREATE; a result of -1 makes the window creation fail.
int CExtScrollContainerWnd::OnCreateContainer()
{
    m_wndScrollBarH.m_nBarType = 1;
    m_wndScrollBarV.m_nBarType = 3;
    const CRect rcEmpty(0, 0, 0, 0);
    if (!m_wndScrollBarV.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_VERT | SBS_RIGHTALIGN, rcEmpty, this,
                                ID_VERT_BAR))
        return -1;
    if (!m_wndScrollBarH.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_BOTTOMALIGN, rcEmpty, this, ID_HORZ_BAR))
        return -1;
    // Pairing comes after both Create calls, as it works on the z-order of two existing windows.
    m_wndScrollBarH.PairWithScrollBar(&m_wndScrollBarV);
    m_wndScrollBarV.PairWithScrollBar(&m_wndScrollBarH);
    if (!m_wndCornerLabel.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rcEmpty, this, ID_CORNER_LABEL))
        return -1;
    // The rectangle itself is not used: the call is made for its repositioning, which gives the
    // bars created with empty rectangles their first layout.
    CRect rc;
    CalcClientRectNoBars(rc, true);
    return 0;
}

// With positions 30 and 200 the content's corner goes to (-30, -200). It is put at the bottom of
// the z-order so that the bars and the corner label stay above it.
void CExtScrollContainerWnd::PlaceContent(CWnd* pContent, int cx, int cy, UINT nFlags)
{
    const int x = GetScrollBarPos(SB_HORZ, false);
    const int y = GetScrollBarPos(SB_VERT, false);
    pContent->SetWindowPos(&CWnd::wndBottom, -x, -y, cx, cy, nFlags);
}

void CExtScrollContainerWnd::CalcClientRectNoBars(RECT& rcOut, bool bReposition, const RECT* pRectInput)
{
    CWnd* pContent = GetContentWindow();
    // The size is taken from the window once and then kept, so a later resize of the content does
    // not change the scroll range until m_sizeContent is set anew. When the content is gone the
    // size falls back to (0, 0), ready for the next one.
    if (m_sizeContent == CSize(0, 0) && pContent != nullptr)
    {
        CRect rcContent;
        pContent->GetWindowRect(&rcContent);
        m_sizeContent = rcContent.Size();
    }
    else if (m_sizeContent != CSize(0, 0) && pContent == nullptr)
        m_sizeContent = CSize(0, 0);
    CExtScrollWnd::CalcClientRectNoBars(rcOut, bReposition, pRectInput);
    if (!bReposition || m_sizeContent.cx == 0 || m_sizeContent.cy == 0)
        return;
    const CRect rc(rcOut);
    const int W = rc.Width(), H = rc.Height();
    int hb = 0, vb = 0;
    if (m_wndCornerLabel.GetSafeHwnd() != nullptr && m_wndScrollBarH.GetSafeHwnd() != nullptr &&
        m_wndScrollBarV.GetSafeHwnd() != nullptr)
    {
        CRect rcH, rcV;
        m_wndScrollBarH.GetWindowRect(&rcH);
        m_wndScrollBarV.GetWindowRect(&rcV);
        const bool bH = m_wndScrollBarH.IsWindowVisible() != FALSE;
        const bool bV = m_wndScrollBarV.IsWindowVisible() != FALSE;
        hb = bH ? rcH.Height() : 0;
        vb = bV ? rcV.Width() : 0;
        CRect rcCorner(0, 0, 0, 0);
        if (bH && bV)
        {
            // The corner is the vertical bar's column crossed with the horizontal bar's row, in
            // screen coordinates. It exists while both bars are visible; otherwise the rectangle
            // stays empty and the label is hidden.
            rcCorner = CRect(rcV.left, rcH.top, rcV.right, rcH.bottom);
            ScreenToClient(&rcCorner);
        }
        if (!rcCorner.IsRectEmpty())
            m_wndCornerLabel.SetWindowPos(&CWnd::wndTop, rcCorner.left, rcCorner.top, rcCorner.Width(),
                                          rcCorner.Height(), CHILD_PLACEMENT_FLAGS);
        else if (m_wndCornerLabel.IsWindowVisible())
            m_wndCornerLabel.ShowWindow(SW_HIDE);
    }
    if (pContent != nullptr)
    {
        if (IsContainerFlag(ContentEnableSync) &&
            (IsWindowEnabled() != FALSE) != (pContent->IsWindowEnabled() != FALSE))
            pContent->EnableWindow(IsWindowEnabled());
    }
    if (m_wndCornerLabel.GetSafeHwnd() != nullptr && m_wndCornerLabel.GetBkColor() != m_clrBackground)
        m_wndCornerLabel.SetBkColor(m_clrBackground);
    if (pContent != nullptr)
    {
        const int cx = m_sizeContent.cx, cy = m_sizeContent.cy;
        // The content is never made smaller than its own size. With a content 300 wide, a width of
        // 400 and a bar of 16 it is stretched to 384; with a width of 310 the remaining 294 is too
        // small and it stays at 300.
        PlaceContent(pContent, W < cx ? cx : std::max(cx, W - vb), H < cy ? cy : std::max(cy, H - hb),
                     CHILD_PLACEMENT_FLAGS);
    }
    UpdateScrollBars();
}

// The base changes the positions first, because PlaceContent reads them back to find the content's
// new place.
bool CExtScrollContainerWnd::ScrollByOffset(int dx, int dy, bool bDoScroll)
{
    const bool bMoved = CExtScrollWnd::ScrollByOffset(dx, dy, bDoScroll);
    if (m_sizeContent.cx != 0 && m_sizeContent.cy != 0)
        if (CWnd* pContent = GetContentWindow())
        {
            CRect r;
            GetClientRectNoBars(r);
            PlaceContent(pContent, std::max<int>(m_sizeContent.cx, r.Width()),
                         std::max<int>(m_sizeContent.cy, r.Height()), SWP_SHOWWINDOW);
            if (m_nRedrawFlags != 0)
                RedrawWindow(nullptr, nullptr, m_nRedrawFlags);
        }
    // Whether a position changed: a nested container at its end leaves the
    // wheel to the scroller around it.
    return bMoved;
}

// A set colour wins over the theme. Without one the theme paints its docker background, and if it
// declines, the plain face colour fills the area so that no part is left unpainted.
void CExtScrollContainerWnd::PaintContent(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_clrBackground != static_cast<COLORREF>(-1))
    {
        dc.FillSolidRect(&rcClient, m_clrBackground);
        return;
    }
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return;
    if (!pPM->PaintDockerBackground(true, &dc, this))
        dc.FillSolidRect(&rcClient, pPM->GetColor(COLOR_3DFACE, this));
}

void CExtScrollContainerWnd::PaintScrollBarCorner(CDC& dc, const RECT& rc)
{
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM != nullptr)
        dc.FillSolidRect(&rc, pPM->GetColor(COLOR_3DFACE, this));
}

CScrollBar* CExtScrollContainerWnd::GetScrollBarCtrl(int nBar) const
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return nullptr;
    // Values other than 0 select the vertical bar. A bar whose window has not been created yet
    // gives null, which can happen while WM_CREATE is still being handled.
    const CExtScrollBar& bar = nBar == 0 ? m_wndScrollBarH : m_wndScrollBarV;
    return bar.GetSafeHwnd() != nullptr ? const_cast<CExtScrollBar*>(&bar) : nullptr;
}

BOOL CExtScrollContainerWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (IsContainerFlag(ContentCommandRouting))
        if (CWnd* pContent = GetContentWindow())
            if (pContent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
                return TRUE;
    return CExtScrollWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CExtScrollContainerWnd::PreTranslateMessage(MSG* pMsg)
{
    if (IsContainerFlag(ContentPreTranslate))
        if (CWnd* pContent = GetContentWindow())
            if (pContent->PreTranslateMessage(pMsg))
                return TRUE;
    return CExtScrollWnd::PreTranslateMessage(pMsg);
}

void CExtScrollContainerWnd::PreSubclassWindow()
{
    CExtScrollWnd::PreSubclassWindow();
    // The state bits are cleared both here and after the window is gone, so an object that gets a
    // second window does not start with the first one's state.
    m_wScrollWndFlags = static_cast<WORD>(m_wScrollWndFlags & ~ScrollWndStateBits);
}

void CExtScrollContainerWnd::PostNcDestroy()
{
    m_wScrollWndFlags = static_cast<WORD>(m_wScrollWndFlags & ~ScrollWndStateBits);
    // The flag is read before the base call, and the deletion comes last, as no member may be
    // touched after it.
    const bool bDelete = IsContainerFlag(ContainerAutoDelete);
    CExtScrollWnd::PostNcDestroy();
    if (bDelete)
        delete this;
}

LRESULT CExtScrollContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        if (lResult == -1)
            return -1;
        // The children are made after the base has handled WM_CREATE with success; the result of
        // this step then decides whether the window lives.
        return OnCreateContainer();
    }
    case WM_SETFOCUS:
    {
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        if (IsContainerFlag(ContentFocus))
            if (CWnd* pContent = GetContentWindow())
                pContent->SetFocus();
        return lResult;
    }
    case WM_ENABLE:
    {
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        if (IsContainerFlag(ContentEnableSync))
            if (CWnd* pContent = GetContentWindow())
                pContent->EnableWindow(wParam != 0);
        return lResult;
    }
    default:
        return CExtScrollWnd::WindowProc(message, wParam, lParam);
    }
}
