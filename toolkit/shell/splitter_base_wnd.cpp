/*
 * Runs a window split into rows and columns of panes: it creates the panes, sizes them, paints the
 * gaps between them and lets mouse or keyboard move, add or remove splits. Two arrays of row and
 * column records hold the minimum, ideal and current sizes; creation, dragging and splitting write
 * the ideal sizes, and RecalcLayout turns them into current sizes and child positions. A drag goes
 * from HitTest through StartTracking and OnMouseMove to StopTracking, which shares the tracker
 * rectangles, limits and offset with them. Panes and shared scroll bars are found by control id,
 * so adding or deleting a row or column must keep ids, records and counts in step.
 */
#include "toolkit/shell/splitter_base_wnd.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/paint_manager.h"

#include <climits>

IMPLEMENT_DYNCREATE(CExtSplitterBaseWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CExtSplitterBaseWnd, CSplitterWnd)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCCREATE()
    ON_WM_SYSCOMMAND()
    ON_WM_CANCELMODE()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_NEXTDLGCTL, &CExtSplitterBaseWnd::OnNextDlgCtl)
END_MESSAGE_MAP()

namespace {

// The row-and-column layout: every record but the last at its ideal size
// (0 below its minimum), the last taking the rest; a record too small for
// its minimum gives its room to the one before.
void LayoutSplitterRecords(CSplitterWnd::CRowColInfo* pInfo, int nCount, int nSize, int nGap)
{
    // A window narrower than its borders gives a negative inside size; it is laid out as if it had
    // no room at all.
    if (nSize < 0)
        nSize = 0;
    for (int i = 0; i < nCount - 1; ++i)
    {
        // The last record is left out of this pass because its ideal size is ignored: it takes
        // whatever remains.
        if (pInfo[i].nIdealSize < pInfo[i].nMinSize)
            pInfo[i].nIdealSize = 0;
        pInfo[i].nCurSize = pInfo[i].nIdealSize;
    }
    // A size larger than any window, so the clamp below cuts it to exactly the remaining room.
    // With 200 units, a gap of 7 and a first ideal size of 80, the first record gets 80 and the
    // last 200 - 80 - 7 = 113.
    pInfo[nCount - 1].nCurSize = INT_MAX;
    for (int i = 0; i < nCount; ++i)
    {
        // Once the room is used up, the remaining records collapse to zero; their panes still
        // exist and are placed with no extent.
        if (nSize == 0)
        {
            pInfo[i].nCurSize = 0;
            continue;
        }
        // The first record has no neighbour to give its room to, so it keeps what there is even
        // below its minimum.
        if (nSize < pInfo[i].nMinSize && i != 0)
        {
            pInfo[i].nCurSize = 0;
            // The gap before this record was already taken off, and 2 units of it are handed back
            // as well. With 100 units, a gap of 7, a first size of 85 and a second minimum of 10,
            // 8 units are left for the second: it gets 0 and the first grows to 85 + 8 + 2 = 95.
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
            // No room for a whole gap: the record takes the rest, then gives back the gap less 2
            // units so that part of the bar stays reachable. With 100 units and a first size of
            // 97, 97 + 3 - 5 = 95, the same result as in the branch for a record below its
            // minimum.
            pInfo[i].nCurSize += nSize;
            if (pInfo[i].nCurSize > nGap - 2)
                pInfo[i].nCurSize -= nGap - 2;
            nSize = 0;
        }
    }
}

// The split-cursor cache shared by every splitter of the process.
struct SplitCursorCache
{
    // 0 means that nothing has been cached yet; SetSplitCursor returns before reaching the cache
    // when it has no id of its own.
    UINT nResourceId = 0;
    HCURSOR hCursor = nullptr;
    bool bLoaded = false; // hCursor came from the application's resources
};

// One function-local object for the whole process. SetSplitCursor reads and changes it while
// holding CRIT_SPLITTERWND.
SplitCursorCache& SplitCursors()
{
    static SplitCursorCache cache;
    return cache;
}

} // namespace

// A background of -1 means that no colour was chosen, and OnPaint then asks the paint manager or
// the system. The sizes must be set before the window is created, because layout, hit testing and
// tracking all compute with them. Joining the paint manager list here is paired with leaving it in
// the destructor.
CExtSplitterBaseWnd::CExtSplitterBaseWnd() : m_clrBackground(COLORREF(-1))
{
    m_cxSplitter = m_cySplitter = 7;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxSplitterGap = m_cySplitterGap = 7;
    m_cxBorder = m_cyBorder = 2;
    JoinPaintManagerList();
}

CExtSplitterBaseWnd::~CExtSplitterBaseWnd()
{
    LeavePaintManagerList();
}

// True for codes whose tracker moves vertically: the box that makes a new row and the 15 possible
// row bars, enough for 16 rows. Intersections and HT_BOTH_BOXES answer false here, so callers test
// for those separately.
bool CExtSplitterBaseWnd::IsRowTrackCode(int ht)
{
    return ht == HT_VSPLIT_BOX || (ht >= HT_ROW_BAR && ht <= HT_ROW_BAR + 14);
}

// The horizontal counterpart of IsRowTrackCode, with the same treatment of intersections and
// HT_BOTH_BOXES.
bool CExtSplitterBaseWnd::IsColumnTrackCode(int ht)
{
    return ht == HT_HSPLIT_BOX || (ht >= HT_COLUMN_BAR && ht <= HT_COLUMN_BAR + 14);
}

// ---- creation ---------------------------------------------------------------

BOOL CExtSplitterBaseWnd::CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID)
{
    // The window class belongs to the framework and has to be registered before CreateEx can use
    // it by name.
    VERIFY(AfxDeferRegisterClass(AFX_WNDMDIFRAME_REG));
    // Shared scroll bars are child controls, so the window itself must not get the scroll styles.
    // The unstripped dwStyle goes to SetScrollStyle further down, which needs the row and column
    // counts that the callers set beforehand.
    const DWORD dwCreateStyle = dwStyle & ~(WS_BORDER | WS_HSCROLL | WS_VSCROLL);
    if (!CreateEx(WS_EX_CONTROLPARENT, AFX_WNDMDIFRAME, nullptr, dwCreateStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    try
    {
        // Pointers are cleared before the new allocations, so if one of these throws, the
        // destructor does not free an old array twice and RecalcLayout still sees a null pointer.
        delete[] m_pColInfo;
        delete[] m_pRowInfo;
        m_pColInfo = nullptr;
        m_pRowInfo = nullptr;
        // The arrays are sized for the maximum counts, not the current ones, so a later split
        // finds its record ready and needs no reallocation.
        m_pColInfo = new CRowColInfo[m_nMaxCols];
        m_pRowInfo = new CRowColInfo[m_nMaxRows];
        // Minimum and ideal size start equal; the current size of -1 is a placeholder until the
        // first RecalcLayout.
        for (int col = 0; col < m_nMaxCols; ++col)
            m_pColInfo[col] = {sizeMin.cx, sizeMin.cx, -1};
        for (int row = 0; row < m_nMaxRows; ++row)
            m_pRowInfo[row] = {sizeMin.cy, sizeMin.cy, -1};
        SetScrollStyle(dwStyle);
    }
    catch (CException* e)
    {
        e->Delete();
        // The window already exists when the arrays or scroll bars fail, so it is destroyed before
        // reporting failure; the caller gets either a complete splitter or none.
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

// Makes a dynamic splitter: one pane now, and more from the same view class as the user splits.
// The context must therefore name a view class; with a null context or a null class the window is
// destroyed again and the result is FALSE.
BOOL CExtSplitterBaseWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                                 DWORD dwStyle, UINT nID)
{
    // The counts come first because CreateCommon allocates by the maxima and the scroll bars are
    // created according to the current counts.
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

// Makes a splitter with a fixed grid. Since the maxima equal the counts, no split boxes are drawn
// or hit, and SplitRow and SplitColumn refuse. The panes are not made here: the caller fills the
// cells with CreateView afterwards.
BOOL CExtSplitterBaseWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    m_nRows = m_nMaxRows = nRows;
    m_nCols = m_nMaxCols = nCols;
    return CreateCommon(pParentWnd, CSize(0, 0), dwStyle, nID);
}

// Fills one cell. The size arrays must exist already, row and col must lie inside them, and the
// class must derive from CWnd, since the created object is cast without a check. The ideal sizes
// of the row and the column are overwritten, so the last pane created in a row or column decides
// them.
BOOL CExtSplitterBaseWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                                     CCreateContext* pContext)
{
    m_pColInfo[col].nIdealSize = sizeInit.cx;
    m_pRowInfo[row].nIdealSize = sizeInit.cy;
    CWnd* pWnd = nullptr;
    try
    {
        pWnd = pViewClass != nullptr ? static_cast<CWnd*>(pViewClass->CreateObject()) : nullptr;
    }
    catch (CException* e)
    {
        e->Delete();
        return FALSE;
    }
    if (pWnd == nullptr)
        return FALSE;
    CCreateContext contextActive;
    // Without a context of its own the caller, such as SplitRow, expects a finished view, so the
    // initial update is sent here. With a context the sender of that context remains responsible
    // for it.
    const bool bSendInitialUpdate = pContext == nullptr;
    if (pContext == nullptr)
    {
        // A pane made by splitting shows the same document as the active view. If no view is
        // active, the context stays empty and the pane is created without a document.
        if (CView* pOldView = DYNAMIC_DOWNCAST(CView, GetActivePane()))
        {
            contextActive.m_pLastView = pOldView;
            contextActive.m_pCurrentDoc = pOldView->GetDocument();
        }
        pContext = &contextActive;
    }
    const CRect rect(CPoint(0, 0), sizeInit);
    // The control id encodes the cell; GetPane and RecalcLayout find the pane through it.
    if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, static_cast<UINT>(IdFromRowCol(row, col)),
                      pContext))
        return FALSE;
    if (bSendInitialUpdate)
        pWnd->SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

BOOL CExtSplitterBaseWnd::OnNcCreate(LPCREATESTRUCT lpcs)
{
    if (!CSplitterWnd::OnNcCreate(lpcs))
        return FALSE;
    // The splitter draws its own borders: a client edge of the parent would
    // double them.
    if (CWnd* pParent = GetParent())
    {
        if (pParent->GetExStyle() & WS_EX_CLIENTEDGE)
            pParent->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_DRAWFRAME);
    }
    return TRUE;
}

// ---- the added operations -----------------------------------------------------

COLORREF CExtSplitterBaseWnd::GetBackgroundColor() const
{
    return m_clrBackground;
}

// The framework's operations, made virtual here: the bodies are the
// framework's.
int CExtSplitterBaseWnd::GetRowCount() const
{
    return CSplitterWnd::GetRowCount();
}

int CExtSplitterBaseWnd::GetColumnCount() const
{
    return CSplitterWnd::GetColumnCount();
}

void CExtSplitterBaseWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    CSplitterWnd::GetRowInfo(row, cyCur, cyMin);
}

void CExtSplitterBaseWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    CSplitterWnd::SetRowInfo(row, cyIdeal, cyMin);
}

void CExtSplitterBaseWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    CSplitterWnd::GetColumnInfo(col, cxCur, cxMin);
}

void CExtSplitterBaseWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    CSplitterWnd::SetColumnInfo(col, cxIdeal, cxMin);
}

DWORD CExtSplitterBaseWnd::GetScrollStyle() const
{
    return CSplitterWnd::GetScrollStyle();
}

void CExtSplitterBaseWnd::SetScrollStyle(DWORD dwStyle)
{
    CSplitterWnd::SetScrollStyle(dwStyle);
}

CWnd* CExtSplitterBaseWnd::GetPane(int row, int col) const
{
    return CSplitterWnd::GetPane(row, col);
}

BOOL CExtSplitterBaseWnd::IsChildPane(CWnd* pWnd, int& row, int& col)
{
    // Goes through the pointer form, so both forms give the same answer.
    return IsChildPane(pWnd, &row, &col);
}

BOOL CExtSplitterBaseWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol)
{
    return CSplitterWnd::IsChildPane(pWnd, pRow, pCol);
}

int CExtSplitterBaseWnd::IdFromRowCol(int row, int col) const
{
    return CSplitterWnd::IdFromRowCol(row, col);
}

BOOL CExtSplitterBaseWnd::IsTracking() const
{
    return CSplitterWnd::IsTracking();
}

// Finds the window that the size box in the corner should resize: this one if it has a sizing
// border, else its parent. Null means that the corner does not resize anything. RecalcLayout uses
// the answer for the look of the size box, OnSysCommand for passing on the sizing command.
CWnd* CExtSplitterBaseWnd::GetSizingParent()
{
    if (m_hWnd == nullptr)
        return nullptr;
    CWnd* pWnd = (GetStyle() & WS_THICKFRAME) != 0 ? this : GetParent();
    if (pWnd == nullptr)
        return nullptr;
    // A maximized window cannot be sized by its corner, so it is ruled out along with windows that
    // have no sizing border.
    const DWORD dwStyle = pWnd->GetStyle();
    if ((dwStyle & WS_THICKFRAME) == 0 || (dwStyle & WS_MAXIMIZE) != 0)
        return nullptr;
    CRect rectMine;
    GetClientRect(&rectMine);
    CRect rectSizing;
    pWnd->GetClientRect(&rectSizing);
    pWnd->ClientToScreen(&rectSizing);
    ScreenToClient(&rectSizing);
    // Both client rectangles are in this window's coordinates now. The size box can stand for the
    // other window's corner only if the two bottom right corners coincide; a status bar below the
    // splitter, for example, makes them differ.
    if (rectSizing.BottomRight() != rectMine.BottomRight())
        return nullptr;
    return pWnd;
}

// ---- layout -------------------------------------------------------------------

void CExtSplitterBaseWnd::GetInsideRect(CRect& rect) const
{
    CSplitterWnd::GetInsideRect(rect);
}

// Places one child, either within the deferred batch or at once when there is no batch. hDWP is a
// reference because DeferWindowPos may return a different handle, which the next call must use. A
// null hWnd is ignored, so callers can pass the result of GetDlgItem directly.
void CExtSplitterBaseWnd::DeferChildPlace(HDWP& hDWP, HWND hWnd, int x, int y, int cx, int cy)
{
    if (hWnd == nullptr)
        return;
    if (cx < 0)
        cx = 0;
    if (cy < 0)
        cy = 0;
    const int nID = ::GetDlgCtrlID(hWnd);
    // This id range covers the shared horizontal and vertical bars and the size box, but not the
    // panes.
    if (nID >= AFX_IDW_HSCROLL_FIRST && nID <= AFX_IDW_SIZE_BOX)
    {
        // A bar too thin to show itself keeps a visible outline.
        const LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
        const bool bThin = cx < 2 || cy < 2;
        if (bThin != ((nStyle & WS_BORDER) != 0))
            ::SetWindowLongPtr(hWnd, GWL_STYLE, bThin ? (nStyle | WS_BORDER) : (nStyle & ~LONG_PTR(WS_BORDER)));
    }
    CRect rect(x, y, x + cx, y + cy);
    // A pane with a client edge, or a nested splitter, brings its own 2-unit border, which is laid
    // over the surrounding border or gap. A pane computed at x = 2 with a width of 80 is thus
    // placed from 0 to 84, and its inside still lines up with the record.
    if ((::GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0 ||
        DYNAMIC_DOWNCAST(CExtSplitterBaseWnd, CWnd::FromHandlePermanent(hWnd)) != nullptr)
        rect.InflateRect(2, 2);
    CRect rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rectOld), 2);
    // An unchanged child is left alone, which avoids needless moves and repaints when the layout
    // runs again with the same result.
    if (rectOld == rect)
        return;
    if (hDWP != nullptr)
        hDWP = ::DeferWindowPos(hDWP, hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
}

// Turns the ideal sizes into current sizes, then places size box, scroll bars and panes and has
// the bars repainted. Code that changes ideal sizes, counts or pane ids has to call it afterwards,
// since hit testing and tracking read the current sizes.
void CExtSplitterBaseWnd::RecalcLayout()
{
    // Size messages can arrive while the window is being created, before the arrays exist.
    if (m_hWnd == nullptr || m_pColInfo == nullptr || m_pRowInfo == nullptr || m_nRows <= 0 || m_nCols <= 0)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    rectClient.InflateRect(-m_cxBorder, -m_cyBorder);
    CRect rectInside;
    GetInsideRect(rectInside);
    LayoutSplitterRecords(m_pColInfo, m_nCols, rectInside.Width(), m_cxSplitterGap);
    LayoutSplitterRecords(m_pRowInfo, m_nRows, rectInside.Height(), m_cySplitterGap);

    // Room for the panes, one bar per row and column and the size box: with 2 by 2 panes that is 4
    // + 4 + 1 = 9, and 10 are reserved. If the call fails, hDWP is null and DeferChildPlace moves
    // the windows one by one.
    HDWP hDWP = ::BeginDeferWindowPos((m_nCols + 1) * (m_nRows + 1) + 1);
    // The corner between the bars exists only when both directions have shared bars.
    if (m_bHasHScroll && m_bHasVScroll)
    {
        HWND hWndBox = ::GetDlgItem(m_hWnd, AFX_IDW_SIZE_BOX);
        if (hWndBox != nullptr)
        {
            const bool bSizing = GetSizingParent() != nullptr;
            const LONG_PTR nStyle = ::GetWindowLongPtr(hWndBox, GWL_STYLE);
            // The grip and the plain box are alternative styles, so both bits are cleared before
            // one is set. The style is written only on a change, because the box then has to be
            // repainted.
            const LONG_PTR nNewStyle = (nStyle & ~LONG_PTR(SBS_SIZEGRIP | SBS_SIZEBOX)) |
                                       (bSizing ? LONG_PTR(SBS_SIZEGRIP) : LONG_PTR(SBS_SIZEBOX));
            if (nNewStyle != nStyle)
            {
                ::SetWindowLongPtr(hWndBox, GWL_STYLE, nNewStyle);
                ::InvalidateRect(hWndBox, nullptr, TRUE);
            }
            ::EnableWindow(hWndBox, bSizing ? TRUE : FALSE);
        }
        DeferChildPlace(hDWP, hWndBox, rectInside.right, rectInside.bottom, rectClient.right - rectInside.right,
                        rectClient.bottom - rectInside.bottom);
    }
    if (m_bHasHScroll)
    {
        const int cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
        int x = rectClient.left;
        for (int col = 0; col < m_nCols; ++col)
        {
            int xBar = x;
            int cxBar = m_pColInfo[col].nCurSize;
            // While another column can still be added, the split box sits at the start of the
            // first bar. With a column of 80 and a splitter of 7, the bar starts 7 further right
            // and is 73 wide. OnPaint and HitTest use the same condition for the box.
            if (col == 0 && m_nCols < m_nMaxCols)
            {
                xBar += m_cxSplitter; // room for the split box
                cxBar -= m_cxSplitter;
            }
            DeferChildPlace(hDWP, ::GetDlgItem(m_hWnd, AFX_IDW_HSCROLL_FIRST + col), xBar, rectInside.bottom, cxBar,
                            cyBar);
            // The step must match the gap given to LayoutSplitterRecords, or bars and panes drift
            // apart.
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
            // The same room for the split box, here at the top of the first vertical bar.
            if (row == 0 && m_nRows < m_nMaxRows)
            {
                yBar += m_cySplitter;
                cyBar -= m_cySplitter;
            }
            DeferChildPlace(hDWP, ::GetDlgItem(m_hWnd, AFX_IDW_VSCROLL_FIRST + row), rectInside.right, yBar, cxBar,
                            cyBar);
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
            // Cells without a window give a null handle, which DeferChildPlace skips; a static
            // splitter may therefore be laid out before its panes are all created.
            DeferChildPlace(hDWP, ::GetDlgItem(m_hWnd, IdFromRowCol(row, col)), x, y, cx, cy);
            y += cy + m_cySplitterGap;
        }
        x += cx + m_cxSplitterGap;
    }
    // The children are moved together here, before the bars between them are invalidated.
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    // With a null DC nothing is drawn now: OnDrawSplitter invalidates each rectangle it is given,
    // and the next OnPaint does the drawing.
    DrawAllSplitBars(nullptr, rectInside.right, rectInside.bottom);
}

// ---- painting -------------------------------------------------------------------

void CExtSplitterBaseWnd::OnDrawSplitter(CDC* pDC, ESplitType, const CRect& rect)
{
    if (pDC == nullptr)
        RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
}

// Inverts the rectangle with a halftone pattern, so a second call with the same rectangle restores
// the screen. Callers must pair the calls: invert at the old place, move the rectangle, invert at
// the new one.
void CExtSplitterBaseWnd::OnInvertTracker(const CRect& rect)
{
    // The DC is requested without clipping of children, so the tracker stays visible while it
    // crosses the panes.
    HDC hDC = ::GetDCEx(m_hWnd, nullptr, DCX_WINDOW | DCX_CACHE);
    if (hDC == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hDC, CDC::GetHalftoneBrush()->m_hObject);
    ::PatBlt(hDC, rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
}

void CExtSplitterBaseWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside)
{
    CSplitterWnd::DrawAllSplitBars(pDC, cxInside, cyInside);
}

// Draws into an off-screen DC to avoid flicker: first the background, then split boxes and bars
// over it.
void CExtSplitterBaseWnd::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    CExtMemoryDC dc(&dcPaint, &rectClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd, KeepTransparentChildFilter);
    CExtPaintManager* pPM = GetPaintManager();
    // The paint manager has the first say. If there is none, or it declines, a colour set on this
    // window wins, then the paint manager's colour, and finally the system's face colour.
    if (pPM == nullptr || !pPM->PaintDockerBackground(true, &dc, this))
    {
        COLORREF clr = GetBackgroundColor();
        if (clr == COLORREF(-1))
            clr = pPM != nullptr ? pPM->GetColor(1000, this) : ::GetSysColor(COLOR_3DFACE);
        dc.FillSolidRect(&rectClient, clr);
    }
    CRect rectInside;
    GetInsideRect(rectInside);
    // Here rectClient is the full client area, unlike in RecalcLayout and HitTest where the border
    // is already taken off, so the border is added to each edge.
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

// ---- hit testing and tracking ------------------------------------------------------

int CExtSplitterBaseWnd::HitTest(CPoint pt) const
{
    CRect rectClient;
    GetClientRect(&rectClient);
    rectClient.InflateRect(-m_cxBorder, -m_cyBorder);
    CRect rectInside;
    GetInsideRect(rectInside);
    if (m_bHasVScroll && m_nRows < m_nMaxRows &&
        CRect(rectInside.right, rectClient.top, rectClient.right, rectClient.top + m_cySplitter - 1).PtInRect(pt))
        return HT_VSPLIT_BOX;
    if (m_bHasHScroll && m_nCols < m_nMaxCols &&
        CRect(rectClient.left, rectInside.bottom, rectClient.left + m_cxSplitter - 1, rectClient.bottom).PtInRect(pt))
        return HT_HSPLIT_BOX;
    int col = -1;
    CRect rect = rectClient;
    // The bar after column c is searched, so there is one bar fewer than columns. With a left edge
    // of 2, a first column of 80 and a gap of 7, the first bar covers x from 82 to 88, as PtInRect
    // leaves out the right edge.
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
    // Row and column are packed into one number with 15 columns to a row: row 1, column 2 gives 15
    // + 2 = 17, which unpacks as 17 / 15 = 1 and 17 % 15 = 2. The largest pair, 14 and 14, gives
    // 224.
    if (col >= 0 && row >= 0)
        return HT_INTERSECTION + 15 * row + col;
    if (col >= 0)
        return HT_COLUMN_BAR + col;
    if (row >= 0)
        return HT_ROW_BAR + row;
    return HT_NOWHERE;
}

// Computes the tracker rectangle for a bar or split box. It also sets m_ptTrackOffset and narrows
// m_rectLimit, so m_rectLimit must hold the inside rectangle before the first call. It takes
// single bars and boxes; StartTracking splits combined codes into two calls.
void CExtSplitterBaseWnd::GetHitRect(int ht, CRect& rect)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    rectClient.InflateRect(-m_cxBorder, -m_cyBorder);
    int x = rectClient.left;
    int y = rectClient.top;
    int cx = rectClient.Width();
    int cy = rectClient.Height();
    m_ptTrackOffset = CPoint(0, 0);
    if (IsRowTrackCode(ht))
    {
        // With the default sizes the tracker is 7 - 4 + 1 = 4 thick, and the offset of -2 puts its
        // middle under the cursor.
        cy = m_cySplitter - 2 * m_cyBorder + 1;
        m_ptTrackOffset.y = -(cy / 2);
        if (ht != HT_VSPLIT_BOX)
        {
            const int row = ht - HT_ROW_BAR;
            for (int r = 0; r < row; ++r)
                y += m_pRowInfo[r].nCurSize + m_cySplitterGap;
            // A row bar cannot move above the top of its own row, so the rows before it keep their
            // sizes during the drag.
            m_rectLimit.top = y;
            // The extra 1 is taken off again in StopTracking. With a top of 2 and a row height of
            // 80 the tracker starts at 83 and goes back to 82, which is 80 below the pane's top:
            // an accepted drag without movement keeps the size.
            y += m_pRowInfo[row].nCurSize + m_cyBorderShare + 1;
        }
        // The limit applies to the tracker's top edge, so its thickness is subtracted to keep the
        // lower edge inside.
        m_rectLimit.bottom -= cy;
    }
    else if (IsColumnTrackCode(ht))
    {
        cx = m_cxSplitter - 2 * m_cxBorder + 1;
        m_ptTrackOffset.x = -(cx / 2);
        if (ht != HT_HSPLIT_BOX)
        {
            const int col = ht - HT_COLUMN_BAR;
            for (int c = 0; c < col; ++c)
                x += m_pColInfo[c].nCurSize + m_cxSplitterGap;
            m_rectLimit.left = x;
            x += m_pColInfo[col].nCurSize + m_cxBorderShare + 1;
        }
        m_rectLimit.right -= cx;
    }
    rect.SetRect(x, y, x + cx, y + cy);
}

void CExtSplitterBaseWnd::StartTracking(int ht)
{
    if (ht == HT_NOWHERE)
        return;
    // The limits start from the whole inside area on each drag, because the GetHitRect calls below
    // only shrink them.
    GetInsideRect(m_rectLimit);
    if (ht >= HT_INTERSECTION && ht <= HT_INTERSECTION + 224)
    {
        GetHitRect((ht - HT_INTERSECTION) / 15 + HT_ROW_BAR, m_rectTracker);
        // The second GetHitRect call resets the offset, so the vertical part is saved and put
        // back. In a double drag m_rectTracker is the horizontal bar and m_rectTracker2 the
        // vertical one.
        const int yOffset = m_ptTrackOffset.y;
        GetHitRect((ht - HT_INTERSECTION) % 15 + HT_COLUMN_BAR, m_rectTracker2);
        m_ptTrackOffset.y = yOffset;
        m_bTracking2 = TRUE;
    }
    else if (ht == HT_BOTH_BOXES)
    {
        GetHitRect(HT_VSPLIT_BOX, m_rectTracker);
        const int yOffset = m_ptTrackOffset.y;
        GetHitRect(HT_HSPLIT_BOX, m_rectTracker2);
        m_ptTrackOffset.y = yOffset;
        m_rectTracker.OffsetRect(0, m_rectLimit.Height() / 2);
        m_rectTracker2.OffsetRect(m_rectLimit.Width() / 2, 0);
        m_bTracking2 = TRUE;
    }
    else
    {
        GetHitRect(ht, m_rectTracker);
    }
    // The active view is told that its frame deactivates while the bar moves.
    if (CView* pView = DYNAMIC_DOWNCAST(CView, GetActivePane()))
    {
        if (CFrameWnd* pFrame = GetParentFrame())
            pView->OnActivateFrame(WA_INACTIVE, pFrame);
    }
    // Capture keeps the mouse messages coming when the cursor leaves the window; focus brings
    // Return, Escape and the arrow keys to OnKeyDown.
    SetCapture();
    SetFocus();
    // Pending paints are finished before the first inversion. A paint in between would overwrite
    // the tracker, and the second inversion would then leave a trace instead of removing it.
    RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    m_bTracking = TRUE;
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2)
        OnInvertTracker(m_rectTracker2);
    m_htTrack = ht;
    SetSplitCursor(ht);
}

// Ends a drag and, with bAccept, applies it. Does nothing when no drag is running, so OnKeyDown,
// OnMouseMove and OnLButtonDblClk can call it freely.
void CExtSplitterBaseWnd::StopTracking(BOOL bAccept)
{
    if (!m_bTracking)
        return;
    ReleaseCapture();
    // The trackers are erased at their present place before the rectangles are shifted or the
    // layout changes.
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2)
        OnInvertTracker(m_rectTracker2);
    m_bTracking = FALSE;
    m_bTracking2 = FALSE;
    // Remembered before the changes below, which may delete the pane.
    CWnd* pOldActive = GetActivePane();
    // Undoes the extra unit that GetHitRect added to the tracker position.
    m_rectTracker.OffsetRect(-1, -1);
    m_rectTracker2.OffsetRect(-1, -1);
    if (bAccept)
    {
        const int ht = m_htTrack;
        if (ht == HT_VSPLIT_BOX)
        {
            SplitRow(m_rectTracker.top);
        }
        else if (ht == HT_HSPLIT_BOX)
        {
            SplitColumn(m_rectTracker.left);
        }
        else if (ht == HT_BOTH_BOXES)
        {
            // The row goes first; SplitColumn then makes a view for the new row as well, so the
            // result is a full grid.
            SplitRow(m_rectTracker.top);
            SplitColumn(m_rectTracker2.left);
        }
        else if (ht >= HT_ROW_BAR && ht <= HT_ROW_BAR + 14)
        {
            TrackRowSize(m_rectTracker.top, ht - HT_ROW_BAR);
            RecalcLayout();
        }
        else if (ht >= HT_COLUMN_BAR && ht <= HT_COLUMN_BAR + 14)
        {
            TrackColumnSize(m_rectTracker.left, ht - HT_COLUMN_BAR);
            RecalcLayout();
        }
        else if (ht >= HT_INTERSECTION && ht <= HT_INTERSECTION + 224)
        {
            // Both sizes are set before the layout runs, so the two directions change together.
            TrackRowSize(m_rectTracker.top, (ht - HT_INTERSECTION) / 15);
            TrackColumnSize(m_rectTracker2.left, (ht - HT_INTERSECTION) % 15);
            RecalcLayout();
        }
    }
    // StartTracking moved the focus to the splitter, so it goes back to the pane. The saved
    // pointer is merely compared until it is known to be the active pane still; a deleted pane is
    // not touched.
    if (pOldActive != nullptr && pOldActive == GetActivePane())
    {
        SetActivePane(-1, -1, pOldActive);
        pOldActive->SetFocus();
    }
}

// Applies a dropped row bar. y is in this window's client coordinates; converted into the client
// area of the row's first pane it becomes the new height of the row. The caller runs RecalcLayout
// afterwards.
void CExtSplitterBaseWnd::TrackRowSize(int y, int row)
{
    CWnd* pPane = GetPane(row, 0);
    if (pPane == nullptr)
        return;
    CPoint pt(0, y);
    ClientToScreen(&pt);
    pPane->ScreenToClient(&pt);
    m_pRowInfo[row].nIdealSize = pt.y;
    const bool bDynamic = (GetStyle() & SPLS_DYNAMIC_SPLIT) != 0;
    // Below the minimum the row closes: a dynamic splitter deletes it, a static one keeps its pane
    // at height 0.
    if (pt.y < m_pRowInfo[row].nMinSize)
    {
        m_pRowInfo[row].nIdealSize = 0;
        if (bDynamic)
            DeleteRow(row);
    }
    else if (bDynamic && row + 1 < m_nRows &&
             m_pRowInfo[row].nCurSize + m_pRowInfo[row + 1].nCurSize < pt.y + m_pRowInfo[row + 1].nMinSize)
    {
        DeleteRow(row + 1);
    }
}

// The column version of TrackRowSize, measuring the new width in the first row's pane and closing
// or deleting columns by the same two tests.
void CExtSplitterBaseWnd::TrackColumnSize(int x, int col)
{
    CWnd* pPane = GetPane(0, col);
    if (pPane == nullptr)
        return;
    CPoint pt(x, 0);
    ClientToScreen(&pt);
    pPane->ScreenToClient(&pt);
    m_pColInfo[col].nIdealSize = pt.x;
    const bool bDynamic = (GetStyle() & SPLS_DYNAMIC_SPLIT) != 0;
    if (pt.x < m_pColInfo[col].nMinSize)
    {
        m_pColInfo[col].nIdealSize = 0;
        if (bDynamic)
            DeleteColumn(col);
    }
    else if (bDynamic && col + 1 < m_nCols &&
             m_pColInfo[col].nCurSize + m_pColInfo[col + 1].nCurSize < pt.x + m_pColInfo[col + 1].nMinSize)
    {
        DeleteColumn(col + 1);
    }
}

// Chooses the cursor for a tracking code: the application's own resource if it has one, else the
// matching system cursor, and the arrow for HT_NOWHERE.
void CExtSplitterBaseWnd::SetSplitCursor(int ht)
{
    UINT nResourceId = 0;
    LPCTSTR lpszSystem = IDC_ARROW;
    if (IsRowTrackCode(ht))
    {
        nResourceId = IDC_SPLIT_ROWS;
        lpszSystem = IDC_SIZENS;
    }
    else if (IsColumnTrackCode(ht))
    {
        nResourceId = IDC_SPLIT_COLUMNS;
        lpszSystem = IDC_SIZEWE;
    }
    else if (ht == HT_BOTH_BOXES || (ht >= HT_INTERSECTION && ht <= HT_INTERSECTION + 224))
    {
        nResourceId = IDC_SPLIT_BOTH;
        lpszSystem = IDC_SIZEALL;
    }
    if (nResourceId == 0)
    {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    HCURSOR hCursor = nullptr;
    // The cache is shared by the splitters of the process, so comparing, loading and storing
    // happen under one lock. The handle is copied out before the lock is released.
    AfxLockGlobals(CRIT_SPLITTERWND);
    SplitCursorCache& cache = SplitCursors();
    if (cache.nResourceId != nResourceId)
    {
        if (cache.bLoaded && cache.hCursor != nullptr)
            ::DestroyCursor(cache.hCursor);
        HCURSOR hLoaded = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nResourceId));
        cache.bLoaded = hLoaded != nullptr;
        // The id is recorded even when the system cursor had to stand in, so a missing resource is
        // not searched for again on each mouse move.
        cache.hCursor = hLoaded != nullptr ? hLoaded : ::LoadCursor(nullptr, lpszSystem);
        cache.nResourceId = nResourceId;
    }
    hCursor = cache.hCursor;
    AfxUnlockGlobals(CRIT_SPLITTERWND);
    ::SetCursor(hCursor);
}

BOOL CExtSplitterBaseWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (pWnd == this && nHitTest == HTCLIENT && !m_bTracking)
        return TRUE; // the mouse moves set the cursor
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// Without a drag it shows the cursor for the spot under the mouse. During a drag it moves the
// tracker by erasing, shifting and redrawing it, and leaves the panes alone until StopTracking.
void CExtSplitterBaseWnd::OnMouseMove(UINT, CPoint pt)
{
    // If another window has taken the capture, the button release may not arrive here, so the drag
    // is abandoned unapplied.
    if (m_bTracking && ::GetCapture() != m_hWnd)
        StopTracking(FALSE);
    if (!m_bTracking)
    {
        SetSplitCursor(HitTest(pt));
        return;
    }
    // Turns the cursor position into the tracker's top left corner before clamping: with an offset
    // of -2, a cursor at y = 100 asks for a top of 98.
    pt.Offset(m_ptTrackOffset);
    pt.x = AfxMax(m_rectLimit.left, AfxMin(pt.x, static_cast<LONG>(m_rectLimit.right)));
    pt.y = AfxMax(m_rectLimit.top, AfxMin(pt.y, static_cast<LONG>(m_rectLimit.bottom)));
    // In a double drag m_rectTracker is the horizontal bar, so it follows y here, while
    // m_rectTracker2 follows x below.
    const bool bRow = IsRowTrackCode(m_htTrack) || m_bTracking2;
    const bool bColumn = IsColumnTrackCode(m_htTrack);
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

void CExtSplitterBaseWnd::OnLButtonDown(UINT nFlags, CPoint pt)
{
    CSplitterWnd::OnLButtonDown(nFlags, pt);
}

void CExtSplitterBaseWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN || nChar == VK_ESCAPE)
    {
        // Return applies the drag, Escape drops it. Both keys are consumed even when nothing is
        // being tracked.
        StopTracking(nChar == VK_RETURN);
        return;
    }
    if (m_bTracking && (nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN))
    {
        // 16 pixels per key press, or 1 with Ctrl held for fine placement.
        const int nStep = (::GetKeyState(VK_CONTROL) < 0) ? 1 : 16;
        // The keys move the mouse cursor, not the tracker: the mouse move that follows lets
        // OnMouseMove do the rest. Keys across a single bar's direction leave the position as it
        // is, while a double drag accepts all four.
        const bool bRowOnly = IsRowTrackCode(m_htTrack);
        const bool bColumnOnly = IsColumnTrackCode(m_htTrack);
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (!bRowOnly && nChar == VK_LEFT)
            pt.x -= nStep;
        else if (!bRowOnly && nChar == VK_RIGHT)
            pt.x += nStep;
        else if (!bColumnOnly && nChar == VK_UP)
            pt.y -= nStep;
        else if (!bColumnOnly && nChar == VK_DOWN)
            pt.y += nStep;
        // The cursor is held to the drag limits, so repeated key presses do not carry it far from
        // the tracker.
        pt.x = AfxMax(m_rectLimit.left, AfxMin(pt.x, static_cast<LONG>(m_rectLimit.right)));
        pt.y = AfxMax(m_rectLimit.top, AfxMin(pt.y, static_cast<LONG>(m_rectLimit.bottom)));
        ClientToScreen(&pt);
        ::SetCursorPos(pt.x, pt.y);
        return;
    }
    CSplitterWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CExtSplitterBaseWnd::OnCancelMode()
{
    CSplitterWnd::OnCancelMode();
}

// ---- splitting and deleting ---------------------------------------------------

BOOL CExtSplitterBaseWnd::SplitRow(int cyBefore)
{
    // A coordinate minus the border is the height kept above. With one row of 200, a border of 2
    // and a splitter of 7, a drop at 102 keeps 100 and leaves 200 - 100 - 7 = 93 for the new row.
    cyBefore -= m_cyBorder;
    const int rowNew = m_nRows;
    if (rowNew >= m_nMaxRows || m_pDynamicViewClass == nullptr)
        return FALSE;
    const int cyNew = m_pRowInfo[rowNew - 1].nCurSize - cyBefore - m_cySplitter;
    if (cyBefore < m_pRowInfo[rowNew - 1].nMinSize || cyNew < m_pRowInfo[rowNew].nMinSize)
        return FALSE;
    const UINT nBarId = AFX_IDW_VSCROLL_FIRST + rowNew;
    // With shared bars the new row needs its own one. It is made before the views, so a failure
    // here has nothing to undo.
    if (m_bHasVScroll && !CreateScrollBarCtrl(SBS_VERT, nBarId))
        return FALSE;
    // The count is raised before the views are made, because the framework checks pane rows
    // against it when it works out their ids.
    ++m_nRows;
    for (int col = 0; col < m_nCols; ++col)
    {
        if (!CreateView(rowNew, col, m_pDynamicViewClass, CSize(m_pColInfo[col].nCurSize, cyNew), nullptr))
        {
            // A partly filled row is taken back: the views made so far, the scroll bar and finally
            // the count. The count must stay raised until the views are gone, since DeleteView
            // finds them by row.
            for (int colDone = 0; colDone < col; ++colDone)
                DeleteView(rowNew, colDone);
            if (HWND hWndBar = ::GetDlgItem(m_hWnd, nBarId))
                ::DestroyWindow(hWndBar);
            --m_nRows;
            return FALSE;
        }
    }
    m_pRowInfo[rowNew - 1].nIdealSize = cyBefore;
    m_pRowInfo[rowNew].nIdealSize = cyNew;
    RecalcLayout();
    return TRUE;
}

// The column version of SplitRow: it divides the last column at the client coordinate cxBefore,
// with the same checks, order and rollback.
BOOL CExtSplitterBaseWnd::SplitColumn(int cxBefore)
{
    cxBefore -= m_cxBorder;
    const int colNew = m_nCols;
    if (colNew >= m_nMaxCols || m_pDynamicViewClass == nullptr)
        return FALSE;
    const int cxNew = m_pColInfo[colNew - 1].nCurSize - cxBefore - m_cxSplitter;
    if (cxBefore < m_pColInfo[colNew - 1].nMinSize || cxNew < m_pColInfo[colNew].nMinSize)
        return FALSE;
    const UINT nBarId = AFX_IDW_HSCROLL_FIRST + colNew;
    if (m_bHasHScroll && !CreateScrollBarCtrl(SBS_HORZ, nBarId))
        return FALSE;
    ++m_nCols;
    for (int row = 0; row < m_nRows; ++row)
    {
        if (!CreateView(row, colNew, m_pDynamicViewClass, CSize(cxNew, m_pRowInfo[row].nCurSize), nullptr))
        {
            for (int rowDone = 0; rowDone < row; ++rowDone)
                DeleteView(rowDone, colNew);
            if (HWND hWndBar = ::GetDlgItem(m_hWnd, nBarId))
                ::DestroyWindow(hWndBar);
            --m_nCols;
            return FALSE;
        }
    }
    m_pColInfo[colNew - 1].nIdealSize = cxBefore;
    m_pColInfo[colNew].nIdealSize = cxNew;
    RecalcLayout();
    return TRUE;
}

void CExtSplitterBaseWnd::DeleteView(int row, int col)
{
    CWnd* pPane = GetPane(row, col);
    if (pPane == nullptr)
        return;
    // Activation moves on before the window is destroyed, so the frame is not left with an active
    // view that no longer exists.
    if (GetActivePane() == pPane)
        ActivateNext(FALSE);
    pPane->DestroyWindow();
}

// Deletes a row and moves the ones below it up by one, in ids as well as in records. An index out
// of range is ignored, and so is the last remaining row, so the splitter keeps at least one.
void CExtSplitterBaseWnd::DeleteRow(int rowDelete)
{
    if (rowDelete < 0 || rowDelete >= m_nRows || m_nRows <= 1)
        return;
    int rowActive = -1;
    int colActive = -1;
    // Activation goes to the row below in the same column, or to row 0 when the bottom row is
    // deleted. This row survives because there are at least two.
    if (GetActivePane(&rowActive, &colActive) != nullptr && rowActive == rowDelete)
        SetActivePane(rowActive + 1 >= m_nRows ? 0 : rowActive + 1, colActive);
    // Fetched before the renumbering: afterwards the same id belongs to the bar of the next row,
    // and a lookup would find the wrong window.
    HWND hWndBarDeleted = ::GetDlgItem(m_hWnd, AFX_IDW_VSCROLL_FIRST + rowDelete);
    for (int col = 0; col < m_nCols; ++col)
    {
        DeleteView(rowDelete, col);
        // Ids move up in ascending order, each into the place just vacated. With three rows and
        // row 1 deleted, the panes of row 2 become row 1.
        for (int row = rowDelete + 1; row < m_nRows; ++row)
        {
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row - 1, col));
        }
    }
    for (int row = rowDelete + 1; row < m_nRows; ++row)
    {
        if (HWND hWndBar = ::GetDlgItem(m_hWnd, AFX_IDW_VSCROLL_FIRST + row))
            ::SetWindowLongPtr(hWndBar, GWLP_ID, AFX_IDW_VSCROLL_FIRST + row - 1);
        m_pRowInfo[row - 1] = m_pRowInfo[row];
    }
    // Lowered after the loops, because GetPane still has to reach the old bottom row in them.
    --m_nRows;
    if (hWndBarDeleted != nullptr)
        ::DestroyWindow(hWndBarDeleted);
    RecalcLayout();
}

// Mirrors DeleteRow for columns; the columns to the right move left by one in ids and records.
void CExtSplitterBaseWnd::DeleteColumn(int colDelete)
{
    if (colDelete < 0 || colDelete >= m_nCols || m_nCols <= 1)
        return;
    int rowActive = -1;
    int colActive = -1;
    if (GetActivePane(&rowActive, &colActive) != nullptr && colActive == colDelete)
        SetActivePane(rowActive, colActive + 1 >= m_nCols ? 0 : colActive + 1);
    HWND hWndBarDeleted = ::GetDlgItem(m_hWnd, AFX_IDW_HSCROLL_FIRST + colDelete);
    for (int row = 0; row < m_nRows; ++row)
    {
        DeleteView(row, colDelete);
        for (int col = colDelete + 1; col < m_nCols; ++col)
        {
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row, col - 1));
        }
    }
    for (int col = colDelete + 1; col < m_nCols; ++col)
    {
        if (HWND hWndBar = ::GetDlgItem(m_hWnd, AFX_IDW_HSCROLL_FIRST + col))
            ::SetWindowLongPtr(hWndBar, GWLP_ID, AFX_IDW_HSCROLL_FIRST + col - 1);
        m_pColInfo[col - 1] = m_pColInfo[col];
    }
    --m_nCols;
    if (hWndBarDeleted != nullptr)
        ::DestroyWindow(hWndBarDeleted);
    RecalcLayout();
}

// On a split box, halves the first row or column; on a bar or intersection, removes a split.
// Static splitters do nothing beyond ending a drag.
void CExtSplitterBaseWnd::OnLButtonDblClk(UINT, CPoint pt)
{
    const int ht = HitTest(pt);
    // The first click of the pair may have started a drag; it is dropped without changing the
    // layout.
    StopTracking(FALSE);
    if ((GetStyle() & SPLS_DYNAMIC_SPLIT) == 0)
        return;
    int rowActive = -1;
    int colActive = -1;
    GetActivePane(&rowActive, &colActive);
    if (ht == HT_VSPLIT_BOX)
    {
        // The half is passed as a coordinate, and SplitRow takes the border off: a row of 200 is
        // divided at 100, leaving 98 above and 200 - 98 - 7 = 95 below.
        SplitRow(m_pRowInfo[0].nCurSize / 2);
    }
    else if (ht == HT_HSPLIT_BOX)
    {
        SplitColumn(m_pColInfo[0].nCurSize / 2);
    }
    else if (ht >= HT_ROW_BAR && ht <= HT_ROW_BAR + 14)
    {
        const int row = ht - HT_ROW_BAR;
        // The bar lies between row and row + 1, and the one that is not active is deleted, so the
        // user keeps the pane in use. With no active pane the index is -1 and the upper row goes.
        DeleteRow(rowActive == row ? row + 1 : row);
    }
    else if (ht >= HT_COLUMN_BAR && ht <= HT_COLUMN_BAR + 14)
    {
        const int col = ht - HT_COLUMN_BAR;
        DeleteColumn(colActive == col ? col + 1 : col);
    }
    else if (ht >= HT_INTERSECTION && ht <= HT_INTERSECTION + 224)
    {
        const int row = (ht - HT_INTERSECTION) / 15;
        const int col = (ht - HT_INTERSECTION) % 15;
        // The active column found earlier is still right after the row is deleted, because
        // deleting a row does not renumber columns.
        DeleteRow(rowActive == row ? row + 1 : row);
        DeleteColumn(colActive == col ? col + 1 : col);
    }
}

// Starts a drag from the keyboard. Existing splits are moved in preference to making new ones, and
// with several bars the first of each direction is taken. FALSE when the splitter can hold just
// one pane.
BOOL CExtSplitterBaseWnd::DoKeyboardSplit()
{
    int ht;
    if (m_nRows > 1 && m_nCols > 1)
        ht = HT_INTERSECTION;
    else if (m_nRows > 1)
        ht = HT_ROW_BAR;
    else if (m_nCols > 1)
        ht = HT_COLUMN_BAR;
    else if (m_nMaxRows > 1 && m_nMaxCols > 1)
        ht = HT_BOTH_BOXES;
    else if (m_nMaxRows > 1)
        ht = HT_VSPLIT_BOX;
    else if (m_nMaxCols > 1)
        ht = HT_HSPLIT_BOX;
    else
        return FALSE;
    StartTracking(ht);
    // The cursor onto the tracker, so that the arrow keys move it.
    CPoint pt(m_rectTracker.CenterPoint());
    // The horizontal tracker spans the full width, so in a double drag x has to come from the
    // vertical one.
    if (m_bTracking2)
        pt.x = m_rectTracker2.CenterPoint().x;
    pt -= m_ptTrackOffset;
    ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
    return TRUE;
}

// ---- activation ------------------------------------------------------------------

CWnd* CExtSplitterBaseWnd::GetActivePane(int* pRow, int* pCol)
{
    CWnd* pView = nullptr;
    if (CFrameWnd* pFrame = GetParentFrame())
        pView = pFrame->GetActiveView();
    if (pView == nullptr)
        pView = CWnd::FromHandle(::GetFocus());
    if (pView != nullptr && !IsChildPane(pView, pRow, pCol))
        pView = nullptr;
    if (pView == nullptr)
    {
        if (pRow != nullptr)
            *pRow = -1;
        if (pCol != nullptr)
            *pCol = -1;
    }
    return pView;
}

// pWnd takes precedence over row and col, which is why StopTracking can pass -1 for both. Views
// are activated through the frame so that it knows its active view; other windows just get the
// focus.
void CExtSplitterBaseWnd::SetActivePane(int row, int col, CWnd* pWnd)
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

BOOL CExtSplitterBaseWnd::CanActivateNext(BOOL bPrev)
{
    return CSplitterWnd::CanActivateNext(bPrev);
}

void CExtSplitterBaseWnd::ActivateNext(BOOL bPrev)
{
    CSplitterWnd::ActivateNext(bPrev);
}

// ---- scrolling -------------------------------------------------------------------

void CExtSplitterBaseWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A null bar means the window's own scroll bar, which the splitter does not use.
    if (pScrollBar == nullptr)
        return;
    const int col = ::GetDlgCtrlID(pScrollBar->m_hWnd) - AFX_IDW_HSCROLL_FIRST;
    if (col < 0 || col >= m_nCols)
        return;
    const int nOldPos = pScrollBar->GetScrollPos();
    for (int row = 0; row < m_nRows; ++row)
    {
        // The panes of a column share this bar, and handling the message moves it. Each pane must
        // start from the same position: at 10, a step of 1 would otherwise take the first pane to
        // 11 and the second to 12. The position is restored without a redraw to avoid flicker.
        if (row > 0)
            pScrollBar->SetScrollPos(nOldPos, FALSE);
        if (CWnd* pPane = GetPane(row, col))
            pPane->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos), reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
    }
}

// The row counterpart of OnHScroll: the bar's id gives the row, and the panes of that row scroll
// from the same starting position.
void CExtSplitterBaseWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr)
        return;
    const int row = ::GetDlgCtrlID(pScrollBar->m_hWnd) - AFX_IDW_VSCROLL_FIRST;
    if (row < 0 || row >= m_nRows)
        return;
    const int nOldPos = pScrollBar->GetScrollPos();
    for (int col = 0; col < m_nCols; ++col)
    {
        if (col > 0)
            pScrollBar->SetScrollPos(nOldPos, FALSE);
        if (CWnd* pPane = GetPane(row, col))
            pPane->SendMessage(WM_VSCROLL, MAKEWPARAM(nSBCode, nPos), reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
    }
}

// Scrolls one view and the views that share its bars: its row follows vertically, its column
// horizontally. TRUE if at least one of them scrolled.
BOOL CExtSplitterBaseWnd::DoScroll(CView* pViewFrom, UINT nScrollCode, BOOL bDoScroll)
{
    int rowFrom = -1;
    int colFrom = -1;
    if (!IsChildPane(pViewFrom, &rowFrom, &colFrom))
        return FALSE;
    CScrollBar* pBarV = pViewFrom->GetScrollBarCtrl(SB_VERT);
    CScrollBar* pBarH = pViewFrom->GetScrollBarCtrl(SB_HORZ);
    // Saved before the first view scrolls, because that call already moves the shared bars.
    const int nOldV = pBarV != nullptr ? pBarV->GetScrollPos() : 0;
    const int nOldH = pBarH != nullptr ? pBarH->GetScrollPos() : 0;
    BOOL bResult = pViewFrom->OnScroll(nScrollCode, 0, bDoScroll);
    if (pBarV != nullptr)
    {
        for (int col = 0; col < m_nCols; ++col)
        {
            CView* pView = DYNAMIC_DOWNCAST(CView, GetPane(rowFrom, col));
            if (col == colFrom || pView == nullptr)
                continue;
            pBarV->SetScrollPos(nOldV, FALSE);
            // The low byte of the code is the horizontal action, the high byte the vertical one;
            // 0xFF names no action. The neighbours in the row thus scroll vertically and keep
            // their horizontal position.
            if (pView->OnScroll(MAKEWORD(0xFF, HIBYTE(nScrollCode)), 0, bDoScroll))
                bResult = TRUE;
        }
    }
    if (pBarH != nullptr)
    {
        for (int row = 0; row < m_nRows; ++row)
        {
            CView* pView = DYNAMIC_DOWNCAST(CView, GetPane(row, colFrom));
            if (row == rowFrom || pView == nullptr)
                continue;
            pBarH->SetScrollPos(nOldH, FALSE);
            // The reverse: panes in the same column take the horizontal action and leave the
            // vertical one out.
            if (pView->OnScroll(MAKEWORD(LOBYTE(nScrollCode), 0xFF), 0, bDoScroll))
                bResult = TRUE;
        }
    }
    return bResult;
}

// Like DoScroll, but by a distance. Row neighbours get the vertical part and column neighbours the
// horizontal part, with 0 for the other direction.
BOOL CExtSplitterBaseWnd::DoScrollBy(CView* pViewFrom, CSize sizeScroll, BOOL bDoScroll)
{
    int rowFrom = -1;
    int colFrom = -1;
    if (!IsChildPane(pViewFrom, &rowFrom, &colFrom))
        return FALSE;
    CScrollBar* pBarV = pViewFrom->GetScrollBarCtrl(SB_VERT);
    CScrollBar* pBarH = pViewFrom->GetScrollBarCtrl(SB_HORZ);
    const int nOldV = pBarV != nullptr ? pBarV->GetScrollPos() : 0;
    const int nOldH = pBarH != nullptr ? pBarH->GetScrollPos() : 0;
    BOOL bResult = pViewFrom->OnScrollBy(sizeScroll, bDoScroll);
    if (pBarV != nullptr)
    {
        for (int col = 0; col < m_nCols; ++col)
        {
            CView* pView = DYNAMIC_DOWNCAST(CView, GetPane(rowFrom, col));
            if (col == colFrom || pView == nullptr)
                continue;
            pBarV->SetScrollPos(nOldV, FALSE);
            if (pView->OnScrollBy(CSize(0, sizeScroll.cy), bDoScroll))
                bResult = TRUE;
        }
    }
    if (pBarH != nullptr)
    {
        for (int row = 0; row < m_nRows; ++row)
        {
            CView* pView = DYNAMIC_DOWNCAST(CView, GetPane(row, colFrom));
            if (row == rowFrom || pView == nullptr)
                continue;
            pBarH->SetScrollPos(nOldH, FALSE);
            if (pView->OnScrollBy(CSize(sizeScroll.cx, 0), bDoScroll))
                bResult = TRUE;
        }
    }
    return bResult;
}

// Passes the wheel to the scroll views that have a shared bar, whichever pane the mouse is over.
// The answer is TRUE even when no pane took it.
BOOL CExtSplitterBaseWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    for (int row = 0; row < m_nRows; ++row)
    {
        for (int col = 0; col < m_nCols; ++col)
        {
            CScrollView* pView = DYNAMIC_DOWNCAST(CScrollView, GetPane(row, col));
            if (pView == nullptr)
                continue;
            CScrollBar* pBar = pView->GetScrollBarCtrl(SB_VERT);
            if (pBar == nullptr)
                pBar = pView->GetScrollBarCtrl(SB_HORZ);
            if (pBar == nullptr)
                continue;
            const int nOldPos = pBar->GetScrollPos();
            pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, static_cast<WORD>(zDelta)),
                               MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
            // Views in a row share the vertical bar, so it is put back for the next one; the last
            // column leaves it at the new position.
            if (col < m_nCols - 1)
                pBar->SetScrollPos(nOldPos, FALSE);
        }
    }
    return TRUE;
}

// ---- other messages -----------------------------------------------------------------

void CExtSplitterBaseWnd::OnSize(UINT nType, int cx, int cy)
{
    CSplitterWnd::OnSize(nType, cx, cy);
}

void CExtSplitterBaseWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The system uses the low four bits of the command internally, so they are masked off before
    // the comparison; the unmasked value is passed on. Dragging the size box thus resizes the
    // window found by GetSizingParent.
    if ((nID & 0xFFF0) == SC_SIZE)
    {
        if (CWnd* pSizing = GetSizingParent())
        {
            pSizing->SendMessage(WM_SYSCOMMAND, nID, lParam);
            return;
        }
    }
    CWnd::OnSysCommand(nID, lParam);
}

LRESULT CExtSplitterBaseWnd::OnNextDlgCtl(WPARAM wParam, LPARAM lParam)
{
    CWnd* pParent = GetParent();
    HWND hWndFocus = ::GetFocus();
    // A nonzero low word means that wParam is a window handle and not a direction. That form is
    // left unhandled, as is a message without a parent or a focused window.
    if (LOWORD(lParam) != 0 || pParent == nullptr || hWndFocus == nullptr)
        return 1;
    HWND hWndNext = CExtResizableDialog::FindNextTabStop(pParent->m_hWnd, pParent->m_hWnd, hWndFocus, wParam != 0);
    if (hWndNext != nullptr)
        ::SetFocus(hWndNext);
    return 0;
}

LRESULT CExtSplitterBaseWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CSplitterWnd::WindowProc(message, wParam, lParam);
    // These changes can alter the scroll bar metrics that RecalcLayout reads, so the layout runs
    // again after the base class is done. The handle is tested because handling the message may
    // have destroyed the window.
    if ((message == WM_DISPLAYCHANGE || message == WM_SETTINGCHANGE) && m_hWnd != nullptr &&
        (GetStyle() & WS_VISIBLE) != 0 && !IsIconic())
        RecalcLayout();
    return lResult;
}

// Commands from the panes that are not handled here go on to the frame; without a frame they count
// as unhandled.
BOOL CExtSplitterBaseWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CSplitterWnd::OnCommand(wParam, lParam))
        return TRUE;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return FALSE;
    return pFrame->SendMessage(WM_COMMAND, wParam, lParam) != 0;
}

// Notifications take the same way as commands, but once a frame exists they count as handled, and
// its answer is returned through pResult.
BOOL CExtSplitterBaseWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CSplitterWnd::OnNotify(wParam, lParam, pResult))
        return TRUE;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return FALSE;
    *pResult = pFrame->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

// Makes a shared bar of 1 by 1 at the origin; RecalcLayout gives it its real place. The id must be
// the one for its row or column, because layout, scrolling and deletion find the bar by it.
BOOL CExtSplitterBaseWnd::CreateScrollBarCtrl(DWORD dwStyle, UINT nID)
{
    return ::CreateWindowExA(
               0, "SCROLLBAR", nullptr, dwStyle | WS_VISIBLE | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 1, 1,
               m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), AfxGetInstanceHandle(), nullptr) != nullptr;
}
