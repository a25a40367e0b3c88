/*
 * Measures, lays out, paints and mouse-sizes a dockable bar that wraps one child window. The side
 * the bar sits on, read from the alignment bits in m_dwStyle, decides which stored docked size
 * counts, where the sizing edge lies and which way a drag grows the bar. A drag goes from
 * OnLButtonDown through OnMouseMove to SetDockedThickness, which stores the new size and has the
 * frame lay out again. The framework then asks CalcDynamicLayout for the size, and the resulting
 * OnSize moves the child. The functions at the end are static services for frames and need no bar
 * object.
 */
#include "toolkit/docking/control_bar.h"

#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNAMIC(CExtControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CExtControlBar, CControlBar)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_SETTEXT, &CExtControlBar::OnSetText)
END_MESSAGE_MAP()

namespace {

// Also used twice over as the room a drag must leave to the frame's own pane.
const int kMinThickness = 24; // narrowest a bar can be made with the mouse

// Width of one side border. It is taken off the child's rectangle in RepositionChild and, as the
// overlap between neighbours, added back to the shares in CalcDynamicLayout, so both must use the
// same value.
int BorderX()
{
    return 2 * ::GetSystemMetrics(SM_CXBORDER);
}
int BorderY()
{
    return 2 * ::GetSystemMetrics(SM_CYBORDER);
}

} // namespace

// In both docked sizes the thickness is 150 and the length 200: the horizontal one keeps its
// thickness in cy, the vertical one in cx.
CExtControlBar::CExtControlBar() : m_sizeDockedH(200, 150), m_sizeDockedV(150, 200), m_sizeFloated(200, 200) {}

CExtControlBar::~CExtControlBar() {}

bool CExtControlBar::CreateBar(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    if (pParentWnd == nullptr)
        return false;
    // The bar styles are stored before the window exists, so messages handled during creation
    // already see the right orientation and gripper bit.
    m_dwStyle = dwStyle & CBRS_ALL;
    CString sText;
    // Without a caption, ids 0 and -1 name no string resource and leave the text empty.
    if (lpszWindowName != nullptr)
        sText = lpszWindowName;
    else if (nID != 0 && nID != static_cast<UINT>(-1))
        sText.LoadString(nID);
    // Only the part before the line break becomes the window text: "Lots\nShow the lots" gives
    // "Lots".
    const int nNl = sText.Find('\n');
    if (nNl >= 0)
        sText = sText.Left(nNl);
    LPCTSTR lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE), nullptr);
    // CBRS_* bits are no window style bits (CBRS_GRIPPER would be WS_DLGFRAME).
    return CWnd::Create(lpszClass, sText, (dwStyle & ~CBRS_ALL) | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd,
                        nID) != FALSE;
}

// GW_CHILD gives the child at the top of the Z order, so of several children only that one is
// sized. The result is null before the window is created and while the bar has no child.
HWND CExtControlBar::GetChildWnd() const
{
    return m_hWnd == nullptr ? nullptr : ::GetWindow(m_hWnd, GW_CHILD);
}

// Asked for on each call and not kept in the bar, so a change of theme takes effect at the next
// measuring or painting.
CExtPaintManager* CExtControlBar::PaintManager() const
{
    return g_PaintManager.CurrentPaintManager();
}

int CExtControlBar::GetCaptionHeight() const
{
    if ((m_dwStyle & CBRS_GRIPPER) == 0)
        return 0;
    CExtControlBar* pThis = const_cast<CExtControlBar*>(this);
    // A negative extent means the theme sets none and the system default applies; 0 is a valid
    // answer and gives no caption strip.
    const int nExtent = PaintManager()->GetBarCaptionExtentHorz(pThis);
    return nExtent >= 0 ? nExtent : ::GetSystemMetrics(SM_CYSMCAPTION) + 1;
}

// Follows the same rule as the caption: a negative theme value selects the default, 0 is kept. A
// bar with a vertical orientation is sized across its width, so it asks for the separator's width,
// the others for its height.
int CExtControlBar::GetSizingEdge() const
{
    CExtControlBar* pThis = const_cast<CExtControlBar*>(this);
    if ((m_dwStyle & CBRS_ORIENT_VERT) != 0)
    {
        const int nWidth = PaintManager()->GetBarSeparatorWidth(pThis);
        return nWidth >= 0 ? nWidth : AfxMin(::GetSystemMetrics(SM_CXFRAME), 4);
    }
    const int nHeight = PaintManager()->GetBarSeparatorHeight(pThis);
    return nHeight >= 0 ? nHeight : AfxMin(::GetSystemMetrics(SM_CYFRAME), 4);
}

// The theme's padding around a bar, and the frame it draws around a docked
// bar, come off the client area.
void CExtControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CControlBar::OnNcCalcSize(bCalcValidRects, lpncsp);
    CExtPaintManager* pPM = PaintManager();
    RECT& rc = lpncsp->rgrc[0];
    // The theme's docked frame is left out while the bar floats; the padding below applies in both
    // states.
    if (m_pDockBar != nullptr && !IsFloating())
        pPM->AdjustBarNcClientRect(this, rc);
    RECT rcPadding = {0, 0, 0, 0};
    pPM->GetBarNcPadding(rcPadding, this);
    rc.left += rcPadding.left;
    rc.top += rcPadding.top;
    rc.right -= rcPadding.right;
    rc.bottom -= rcPadding.bottom;
    // Padding larger than the bar would turn the rectangle inside out. With left 0, right 6 and a
    // padding of 4 on each side the edges become 4 and 2, and right is set back to 4, an empty
    // client area.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
}

// The non-client ring (when the theme leaves one) continues the docking
// area behind the bar.
void CExtControlBar::OnNcPaint()
{
    CRect rectWindow, rectClient;
    GetWindowRect(&rectWindow);
    GetClientRect(&rectClient);
    ClientToScreen(&rectClient);
    // A window DC has its origin at the window's corner, so both rectangles are moved there. The
    // client rectangle must go first, as the next line sets the window's left and top to 0. A
    // window at (300, 200) with its client area at (302, 202) gets a client rectangle starting at
    // (2, 2).
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    if (rectClient == rectWindow)
        return;
    CWindowDC dc(this);
    // Keeps the fill off the client area, which is painted separately.
    dc.ExcludeClipRect(&rectClient);
    if (!PaintManager()->PaintDockerBackground(false, &dc, this))
        dc.FillSolidRect(&rectWindow, ::GetSysColor(COLOR_BTNFACE));
}

// ---------------------------------------------------------------------------
// Layout

// Bars of the dock bar's row (a column at the left and right) that holds this
// bar: their number, and this bar's place among the visible ones.
int CExtControlBar::ColumnBarCount(int* pIndex) const
{
    if (pIndex != nullptr)
        *pIndex = 0;
    // The result is at least 1 on each path, because CalcDynamicLayout divides by it.
    if (m_pDockBar == nullptr)
        return 1;
    const CPtrArray& arr = m_pDockBar->m_arrBars;
    const int nPos = const_cast<CDockBar*>(m_pDockBar)->FindBar(const_cast<CExtControlBar*>(this));
    // Entry 0 of the list is the leading nullptr, so a docked bar's position is 1 or higher;
    // anything lower means the bar is not in the list.
    if (nPos <= 0)
        return 1;
    // Goes back to the entry after the previous row end, then counts forward to the next one. In
    // the list null, A, B, null, C, null the bar B is at 2, its row starts at 1, and the answer is
    // 2 bars with index 1. Hidden bars take no share and are not counted.
    int nFirst = nPos;
    while (nFirst > 0 && arr[nFirst - 1] != nullptr)
        --nFirst;
    int nCount = 0;
    for (int i = nFirst; i < arr.GetSize() && arr[i] != nullptr; ++i)
    {
        CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
        if (pBar == nullptr || !pBar->IsVisible())
            continue;
        if (pBar == this && pIndex != nullptr)
            *pIndex = nCount;
        ++nCount;
    }
    return nCount > 0 ? nCount : 1;
}

// Length of the side the bar is docked on, as the frame offers it now.
int CExtControlBar::ColumnLength() const
{
    const bool bVert = (m_dwStyle & CBRS_ORIENT_VERT) != 0;
    // The layout rectangle comes first because during a layout pass the dock bar's window may
    // still have its old size. The window is the second choice, and the bar's own stored length
    // serves when neither has an extent.
    if (m_pDockBar != nullptr && !m_pDockBar->m_rectLayout.IsRectEmpty())
        return bVert ? m_pDockBar->m_rectLayout.Height() : m_pDockBar->m_rectLayout.Width();
    if (m_pDockBar != nullptr && m_pDockBar->m_hWnd != nullptr)
    {
        CRect rect;
        m_pDockBar->GetWindowRect(&rect);
        if (!rect.IsRectEmpty())
            return bVert ? rect.Height() : rect.Width();
    }
    return bVert ? m_sizeDockedV.cy : m_sizeDockedH.cx;
}

// 32767 stands for as long as possible in the stretched direction; the thickness stays the stored
// one.
CSize CExtControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (bHorz)
        return CSize(bStretch ? 32767 : m_sizeDockedH.cx, m_sizeDockedH.cy);
    return CSize(m_sizeDockedV.cx, bStretch ? 32767 : m_sizeDockedV.cy);
}

CSize CExtControlBar::CalcDynamicLayout(int, DWORD nMode)
{
    if ((nMode & (LM_HORZDOCK | LM_VERTDOCK)) == 0)
    {
        // Floating.
        return m_sizeFloated;
    }
    // Docked: the bars of one column share the side's length. The dock bar
    // overlaps neighbours by a border, so each share gets it back.
    const bool bVert = (nMode & LM_VERTDOCK) != 0;
    int nIndex = 0;
    const int nCount = ColumnBarCount(&nIndex);
    const int nOverlap = bVert ? BorderY() : BorderX();
    const int nLength = ColumnLength() + nOverlap * (nCount + 1);
    int nShare = nLength / nCount;
    // The last bar takes what the division leaves over, so the shares add up exactly. With a
    // length of 600, three bars and an overlap of 2, nLength is 608: the first two get 202 each
    // and the last 204.
    if (nIndex == nCount - 1)
        nShare = nLength - nShare * (nCount - 1);
    if (bVert)
        return CSize(m_sizeDockedV.cx, nShare);
    return CSize(nShare, m_sizeDockedH.cy);
}

void CExtControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // The hosted window updates itself.
}

// The sizing edge lies on the side facing the inside of the frame, so a bar docked at the right
// has it at its left. The rectangle is empty for a floating or undocked bar, and for a style with
// no alignment bit or several; callers take an empty rectangle as no sizing edge.
CRect CExtControlBar::GetGripRect() const
{
    CRect rect;
    ::GetClientRect(m_hWnd, &rect);
    if (m_pDockBar == nullptr || IsFloating())
        return CRect(0, 0, 0, 0);
    const int nEdge = GetSizingEdge();
    switch (m_dwStyle & CBRS_ALIGN_ANY)
    {
    case CBRS_ALIGN_RIGHT:
        return CRect(rect.left, rect.top, rect.left + nEdge, rect.bottom);
    case CBRS_ALIGN_LEFT:
        return CRect(rect.right - nEdge, rect.top, rect.right, rect.bottom);
    case CBRS_ALIGN_BOTTOM:
        return CRect(rect.left, rect.top, rect.right, rect.top + nEdge);
    case CBRS_ALIGN_TOP:
        return CRect(rect.left, rect.bottom - nEdge, rect.right, rect.bottom);
    default:
        return CRect(0, 0, 0, 0);
    }
}

void CExtControlBar::RepositionChild()
{
    HWND hChild = GetChildWnd();
    if (hChild == nullptr)
        return;
    CRect rect;
    GetClientRect(&rect);
    // Borders, caption strip and the sizing edge are the bar's own.
    if (m_dwStyle & CBRS_BORDER_LEFT)
        rect.left += BorderX();
    if (m_dwStyle & CBRS_BORDER_TOP)
        rect.top += BorderY();
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= BorderX();
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= BorderY();
    const CRect rectGrip = GetGripRect();
    if (!rectGrip.IsRectEmpty())
    {
        switch (m_dwStyle & CBRS_ALIGN_ANY)
        {
        case CBRS_ALIGN_RIGHT:
            // The larger value is taken, not the sum, because the border lies within the sizing
            // edge: a border of 2 and an edge of 4 start the child at 4, not at 6.
            rect.left = AfxMax(rect.left, rectGrip.right);
            break;
        case CBRS_ALIGN_LEFT:
            rect.right = AfxMin(rect.right, rectGrip.left);
            break;
        case CBRS_ALIGN_BOTTOM:
            rect.top = AfxMax(rect.top, rectGrip.bottom);
            break;
        case CBRS_ALIGN_TOP:
            rect.bottom = AfxMin(rect.bottom, rectGrip.top);
            break;
        }
    }
    // Added after the sizing edge is taken off, so in a bar docked at the bottom the child starts
    // below both the edge and the caption height.
    rect.top += GetCaptionHeight();
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    CRect rectOld;
    ::GetWindowRect(hChild, &rectOld);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rectOld), 2);
    // The child's old rectangle was mapped to the bar's coordinates for this comparison; an
    // unchanged child is not moved and gets no needless size messages.
    if (rectOld != rect)
        ::SetWindowPos(hChild, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

void CExtControlBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    RepositionChild();
    // Caption strip and borders follow the bar's size, so the whole bar is repainted and not just
    // the newly uncovered part.
    Invalidate();
}

void CExtControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
    const int cyCaption = GetCaptionHeight();
    if (cyCaption > 0)
    {
        const CRect rectGrip = GetGripRect();
        CRect rectCaption(rect.left, rect.top, rect.right, rect.top + cyCaption);
        if ((m_dwStyle & CBRS_ALIGN_ANY) == CBRS_ALIGN_RIGHT && !rectGrip.IsRectEmpty())
            rectCaption.left = AfxMax(rectCaption.left, rectGrip.right);
        if ((m_dwStyle & CBRS_ALIGN_ANY) == CBRS_ALIGN_LEFT && !rectGrip.IsRectEmpty())
            rectCaption.right = AfxMin(rectCaption.right, rectGrip.left);
        ::DrawEdge(pDC->m_hDC, &rectCaption, BDR_RAISEDINNER, BF_RECT);
        CString sText;
        GetWindowText(sText);
        // A stock font needs no deletion, but the DC belongs to the caller, so font, text colour
        // and background mode are all put back at the end.
        HGDIOBJ hOldFont = ::SelectObject(pDC->m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        const int nOldMode = ::SetBkMode(pDC->m_hDC, TRANSPARENT);
        const COLORREF clrOld = ::SetTextColor(pDC->m_hDC, ::GetSysColor(COLOR_BTNTEXT));
        CRect rectText = rectCaption;
        rectText.DeflateRect(4, 0);
        ::DrawTextA(pDC->m_hDC, sText, sText.GetLength(), &rectText,
                    DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
        ::SetTextColor(pDC->m_hDC, clrOld);
        ::SetBkMode(pDC->m_hDC, nOldMode);
        ::SelectObject(pDC->m_hDC, hOldFont);
    }
}

LRESULT CExtControlBar::OnSetText(WPARAM, LPARAM)
{
    // The default handling stores the new text first; DoPaint reads it back from the window when
    // it draws the caption.
    const LRESULT lResult = Default();
    if (m_hWnd != nullptr)
        Invalidate();
    return lResult;
}

// ---------------------------------------------------------------------------
// Docking

bool CExtControlBar::DockControlBarIntoCircle(UINT nDockBarID, UINT, CFrameWnd* pDockSite, bool bRecalcLayout)
{
    CFrameWnd* pFrame = pDockSite != nullptr ? pDockSite : (m_pDockSite != nullptr ? m_pDockSite : GetParentFrame());
    if (pFrame == nullptr || m_hWnd == nullptr)
        return false;
    CDockBar* pDockBar = dynamic_cast<CDockBar*>(pFrame->GetControlBar(nDockBarID));
    // The dock bar's side must be among the sides the bar itself allows. A missing dock bar means
    // docking was not enabled for that side of the frame.
    if (pDockBar == nullptr || (pDockBar->m_dwStyle & m_dwDockStyle & CBRS_ALIGN_ANY) == 0)
        return false;
    const bool bLeading = nDockBarID == AFX_IDW_DOCKBAR_RIGHT || nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
    CPtrArray& arr = pDockBar->m_arrBars;
    if (m_pDockBar == pDockBar && arr.GetSize() > 1 && arr[1] == this)
        return true; // already the first entry

    // The framework docks the bar as a new last row; the bar is then moved
    // to its place in the list (the list keeps its nullptr row ends).
    pFrame->DockControlBar(this, pDockBar, nullptr);
    // The bar's own pointer tells whether the framework accepted the docking; if not, the list is
    // left alone.
    if (m_pDockBar != pDockBar)
        return false;
    int nPos = pDockBar->FindBar(this);
    if (nPos > 0)
    {
        // Taking the bar out can leave two row ends together: null, A, null, B, null without B
        // ends in null, null, and one of them is dropped. The leading nullptr at 0 is never
        // counted as such a pair's first half, so an empty list stays null, null and the bar can
        // go between them.
        arr.RemoveAt(nPos);
        // Drop the row end of a row that became empty.
        if (nPos < arr.GetSize() && arr[nPos] == nullptr && arr[nPos - 1] == nullptr && nPos - 1 > 0)
            arr.RemoveAt(nPos);
        if (bLeading)
        {
            // A new first row.
            arr.InsertAt(1, this);
            // Without a row end of its own the bar would join the row behind it. Putting B before
            // null, A, null first gives null, B, A, null, and this makes it null, B, null, A,
            // null.
            if (arr.GetSize() < 3 || arr[2] != nullptr)
                arr.InsertAt(2, static_cast<void*>(nullptr));
        }
        else
        {
            // At the end of the last row (before the final nullptr).
            int nEnd = static_cast<int>(arr.GetSize()) - 1;
            if (nEnd < 0 || arr[nEnd] != nullptr)
            {
                arr.Add(nullptr);
                nEnd = static_cast<int>(arr.GetSize()) - 1;
            }
            // Inserted before the final row end, the bar shares the last row: null, A, null
            // becomes null, A, B, null.
            arr.InsertAt(nEnd, this);
        }
    }
    if (bRecalcLayout)
        pFrame->RecalcLayout();
    return true;
}

void CExtControlBar::SetDockedThickness(int nThickness, bool bRecalcLayout)
{
    if (nThickness < kMinThickness)
        nThickness = kMinThickness;
    const bool bVert = (m_dwStyle & CBRS_ORIENT_VERT) != 0;
    // The side to change is chosen by this bar's orientation, and the same one is then set in the
    // row's other bars.
    auto apply = [&](CExtControlBar* pBar) {
        if (bVert)
            pBar->m_sizeDockedV.cx = nThickness;
        else
            pBar->m_sizeDockedH.cy = nThickness;
    };
    apply(this);
    if (m_pDockBar != nullptr)
    {
        const CPtrArray& arr = m_pDockBar->m_arrBars;
        const int nPos = m_pDockBar->FindBar(this);
        if (nPos > 0)
        {
            // Finds the row as ColumnBarCount does, but includes hidden bars, so that they fit the
            // row when shown again. Bars of other classes keep their own size.
            int nFirst = nPos;
            while (nFirst > 0 && arr[nFirst - 1] != nullptr)
                --nFirst;
            for (int i = nFirst; i < arr.GetSize() && arr[i] != nullptr; ++i)
            {
                CExtControlBar* pBar = dynamic_cast<CExtControlBar*>(m_pDockBar->GetDockedControlBar(i));
                if (pBar != nullptr)
                    apply(pBar);
            }
        }
    }
    CFrameWnd* pFrame = GetDockingFrame();
    if (bRecalcLayout && pFrame != nullptr)
        pFrame->RecalcLayout();
}

// ---------------------------------------------------------------------------
// Sizing with the mouse

BOOL CExtControlBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT)
    {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (m_bTracking || GetGripRect().PtInRect(pt))
        {
            const bool bVert = (m_dwStyle & CBRS_ORIENT_VERT) != 0;
            ::SetCursor(::LoadCursor(nullptr, bVert ? IDC_SIZEWE : IDC_SIZENS));
            // Ends the handling here, so the default code does not put the arrow cursor back.
            return TRUE;
        }
    }
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CExtControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (GetGripRect().PtInRect(point))
    {
        m_bTracking = true;
        m_ptTrackStart = point;
        // Kept in screen coordinates because the bar moves and changes size under the cursor
        // during the drag, which would shift client coordinates.
        ClientToScreen(&m_ptTrackStart);
        CRect rect;
        GetWindowRect(&rect);
        // Each mouse move is measured from this starting thickness, not from the last step, so
        // rounding and limits do not add up over the drag.
        m_nTrackStartThickness = (m_dwStyle & CBRS_ORIENT_VERT) ? m_sizeDockedV.cx : m_sizeDockedH.cy;
        SetCapture();
        return;
    }
    CControlBar::OnLButtonDown(nFlags, point);
}

void CExtControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking)
    {
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    CPoint pt = point;
    ClientToScreen(&pt);
    int nDelta = 0;
    // Moving toward the inside of the frame makes the bar thicker. For a bar docked at the right
    // and pressed at x = 800, moving to 770 gives +30, so a starting thickness of 150 becomes 180.
    switch (m_dwStyle & CBRS_ALIGN_ANY)
    {
    case CBRS_ALIGN_RIGHT:
        nDelta = m_ptTrackStart.x - pt.x;
        break;
    case CBRS_ALIGN_LEFT:
        nDelta = pt.x - m_ptTrackStart.x;
        break;
    case CBRS_ALIGN_BOTTOM:
        nDelta = m_ptTrackStart.y - pt.y;
        break;
    case CBRS_ALIGN_TOP:
        nDelta = pt.y - m_ptTrackStart.y;
        break;
    }
    int nThickness = m_nTrackStartThickness + nDelta;
    // Leave the frame some room for its own pane.
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame != nullptr)
    {
        CRect rectFrame;
        pFrame->GetClientRect(&rectFrame);
        // In a frame 640 wide the bar can reach 640 - 48 = 592. If the frame is so small that this
        // limit falls below the minimum, SetDockedThickness raises the value to 24 again.
        const int nMax = ((m_dwStyle & CBRS_ORIENT_VERT) ? rectFrame.Width() : rectFrame.Height()) - 2 * kMinThickness;
        if (nThickness > nMax)
            nThickness = nMax;
    }
    const int nOld = (m_dwStyle & CBRS_ORIENT_VERT) ? m_sizeDockedV.cx : m_sizeDockedH.cy;
    if (nThickness != nOld)
        SetDockedThickness(nThickness, true);
}

void CExtControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking)
    {
        // Cleared before the release, since ReleaseCapture sends WM_CAPTURECHANGED at once and
        // OnCaptureChanged should find the drag finished.
        m_bTracking = false;
        ::ReleaseCapture();
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}

void CExtControlBar::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture to another window also ends the drag; the thickness reached so far is
    // kept.
    m_bTracking = false;
    CControlBar::OnCaptureChanged(pWnd);
}

// ---------------------------------------------------------------------------
// Frame set-up and bar commands

bool CExtControlBar::SetupFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle, bool)
{
    if (pFrame == nullptr || pFrame->m_hWnd == nullptr)
        return false;
    // Other style bits are masked off, so callers may pass a full bar style.
    pFrame->EnableDocking(dwDockStyle & CBRS_ALIGN_ANY);
    return true;
}

bool CExtControlBar::SetupFrameAutoHide(CFrameWnd* pFrame)
{
    return pFrame != nullptr && pFrame->m_hWnd != nullptr;
}

bool CExtControlBar::DoFrameBarCheckCmd(CFrameWnd* pFrame, UINT nID, bool)
{
    if (pFrame == nullptr)
        return false;
    CControlBar* pBar = pFrame->GetControlBar(nID);
    if (pBar == nullptr)
        return false;
    // Tests the bar's own style bit and not its visibility on screen, so the toggle also works
    // while the frame is hidden.
    pFrame->ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    pFrame->RecalcLayout();
    return true;
}

void CExtControlBar::DoFrameBarCheckUpdate(CFrameWnd* pFrame, CCmdUI* pCmdUI, bool)
{
    if (pCmdUI == nullptr)
        return;
    CControlBar* pBar = pFrame != nullptr ? pFrame->GetControlBar(pCmdUI->m_nID) : nullptr;
    if (pBar == nullptr)
    {
        // Lets another handler set the state of an item whose id belongs to no bar of this frame.
        pCmdUI->ContinueRouting();
        return;
    }
    // Uses the same style bit as DoFrameBarCheckCmd, so the check mark agrees with what the next
    // click does.
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
}

bool CExtControlBar::SaveBarStateToRegistry(CFrameWnd*, LPCTSTR, LPCTSTR, LPCTSTR, LPWINDOWPLACEMENT, bool, bool, HKEY,
                                            bool)
{
    return false;
}
