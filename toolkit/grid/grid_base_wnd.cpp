// CExtGridBaseWnd: members and their defaults, cursors, the style words, the
// frozen counts, default extents and visibility locks, and the window
// messages of the base window.
#include "toolkit/grid/grid_base_wnd.h"

#include "toolkit/grid/grid_ids.h"
#include "toolkit/menu/local_resource_helper.h"
#include "toolkit/toolbar/toolbar_ids.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>

// Keeps the base window's settings and routes its messages. Construction scales the default
// extents and loads cursors, PreSubclassWindow sets the starting counts, and the destructor frees
// what the window holds. Changes to styles, frozen counts and default extents follow one path:
// store the value, drop the cached extent sums, then, with a redraw asked for and a live window,
// lay out the scroll bars and refresh. WindowProc hands keys, mouse, edit commands and timers to
// handlers of the class. Losing the capture, the focus, the application's activation or visibility
// leads through WM_CANCELMODE to OnCancelModeMessage, which closes the editor and ends tracking
// and hover.
IMPLEMENT_DYNCREATE(CExtGridBaseWnd, CExtScrollItemWnd)

const DWORD CExtGridBaseWnd::g_arrAreaCodes[AR_COUNT] = {
    0x101,  0x102,  0x104,  0x108,  0x105,  0x109,  0x106,  0x10A,  0x600, 0xA00, 0x1200, 0x2200,
    0x1600, 0x2600, 0x1A00, 0x2A00, 0x1101, 0x2101, 0x1102, 0x2102, 0x504, 0x904, 0x508,  0x908,
};

namespace {

// The header selection cursors' resources, top, bottom, left, right.
const UINT g_arrGridHeaderCursorIds[4] = {IDC_EXT_GRID_SELECT_FROM_TOP, IDC_EXT_GRID_SELECT_FROM_BOTTOM,
                                          IDC_EXT_GRID_SELECT_FROM_LEFT, IDC_EXT_GRID_SELECT_FROM_RIGHT};

// A cursor of the toolkit's resources as a handle of the window's own (not
// shared), which the destructor frees.
HCURSOR LoadGridCursor(UINT nId)
{
    CExtLocalResourceHelper helper;
    // With both sizes 0, LR_DEFAULTSIZE takes the system's cursor size instead of the resource's
    // own. A failed load gives null, which the destructor skips.
    return static_cast<HCURSOR>(
        ::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

// Scales a default extent for the axis (0 for widths, 1 for heights) and never goes below 20.
// Without a paint manager the raw value is used, so 64 stays 64; a scaled result of 15 would be
// lifted to 20.
int ScaledDefaultExtent(CExtPaintManager* pPM, int nValue, int nAxis)
{
    const int nScaled = pPM != nullptr ? pPM->UiScale(nValue, nAxis) : nValue;
    return std::max(nScaled, 20);
}

} // namespace

// Looks at the outer-side bits alone, so a frozen strip counts as inner: 0x104 gives -1, while
// 0x1200 (inner, frozen left) gives 0.
int CExtGridBaseWnd::AreaColumnType(DWORD dwAreaCode)
{
    if ((dwAreaCode & AREA_LEFT) != 0)
        return -1;
    return (dwAreaCode & AREA_RIGHT) != 0 ? 1 : 0;
}

// The row counterpart tests the top and bottom bits. A code can be outer in one direction only:
// 0x1101 gives -1 here but 0 from AreaColumnType.
int CExtGridBaseWnd::AreaRowType(DWORD dwAreaCode)
{
    if ((dwAreaCode & AREA_TOP) != 0)
        return -1;
    return (dwAreaCode & AREA_BOTTOM) != 0 ? 1 : 0;
}

CExtGridBaseWnd::CExtGridBaseWnd()
{
    CExtPaintManager* pPM = GetPaintManager();
    // These replace the unscaled 64 and 20 of the member initialisers.
    m_nDefaultColumnWidth = ScaledDefaultExtent(pPM, 64, 0);
    m_nDefaultRowHeight = ScaledDefaultExtent(pPM, 20, 1);
    // A copy of the system's arrow: the window frees what it holds.
    m_hCursorArrow = static_cast<HCURSOR>(::CopyIcon(::LoadCursor(nullptr, IDC_ARROW)));
    m_hCursorResizeColumn = LoadGridCursor(30262);
    m_hCursorResizeRow = LoadGridCursor(IDC_EXT_CUSTOMIZE_RESIZE_VERTICAL);
    m_hCursorResizeColumnZero = LoadGridCursor(30263);
    m_hCursorResizeRowZero = LoadGridCursor(IDC_EXT_GRID_RESIZE_ROW_ZERO);
}

CExtGridBaseWnd::~CExtGridBaseWnd()
{
    // Every cursor here is the window's own (loaded unshared or copied).
    HCURSOR* arrOwned[] = {&m_hCursorArrow, &m_hCursorResizeColumn, &m_hCursorResizeRow, &m_hCursorResizeColumnZero,
                           &m_hCursorResizeRowZero};
    for (HCURSOR* phCursor : arrOwned)
    {
        if (*phCursor != nullptr)
            ::DestroyCursor(*phCursor);
        *phCursor = nullptr;
    }
    // Entries stay null until GetHeaderSelectCursor loads them, so a grid that never showed such a
    // cursor has nothing to free here.
    for (HCURSOR& hCursor : m_arrHeaderSelectCursors)
    {
        if (hCursor != nullptr)
            ::DestroyCursor(hCursor);
        hCursor = nullptr;
    }
    // A handle stored in this array becomes the window's to destroy, so a derived grid must put in
    // a copy or an unshared load, not a shared system cursor.
    for (HCURSOR& hCursor : m_arrCellPartCursors)
    {
        if (hCursor != nullptr)
            ::DestroyCursor(hCursor);
        hCursor = nullptr;
    }
    // The tip windows and the content popup go before the window object.
    if (m_wndTip.GetSafeHwnd() != nullptr)
        m_wndTip.DestroyWindow();
    if (m_wndCustomTip.GetSafeHwnd() != nullptr)
        m_wndCustomTip.DestroyWindow();
    if (m_wndContentExpand.GetSafeHwnd() != nullptr)
        m_wndContentExpand.DestroyWindow();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DestroyWindow();
    m_arrSelection.RemoveAll();
}

// Loads the cursor on the first request and keeps it until destruction; the caller must not
// destroy it. An area outside 0 to 3 gives null. A failed load leaves the entry null, so the next
// call tries again.
HCURSOR CExtGridBaseWnd::GetHeaderSelectCursor(int nArea)
{
    if (nArea < 0 || nArea > 3)
        return nullptr;
    if (m_arrHeaderSelectCursors[nArea] == nullptr)
        m_arrHeaderSelectCursors[nArea] = LoadGridCursor(g_arrGridHeaderCursorIds[nArea]);
    return m_arrHeaderSelectCursors[nArea];
}

// ---- style words ----------------------------------------------------------------------------

DWORD CExtGridBaseWnd::ModifyItemWndStyle(DWORD dwAdd, DWORD dwRemove, bool bRecalc)
{
    // The base is told not to recalculate, because the inner counts below must first match the new
    // scroll modes; the layout comes at the end, if asked for.
    const DWORD dwOld = CExtScrollItemWnd::ModifyItemWndStyle(dwAdd, dwRemove, false);
    InvalidateExtentCache();
    // A count of -1 marks a virtual direction. Entering virtual mode discards the real count and
    // leaving it starts from 0: 50 columns become -1, then 0, not 50, so the caller must set the
    // count again. A change between other modes keeps the count.
    if (GetScrollModeH() == SCROLL_MODE_VIRTUAL)
    {
        if (m_nInnerColumns >= 0)
            m_nInnerColumns = -1;
    }
    else if (m_nInnerColumns == -1)
        m_nInnerColumns = 0;
    if (GetScrollModeV() == SCROLL_MODE_VIRTUAL)
    {
        if (m_nInnerRows >= 0)
            m_nInnerRows = -1;
    }
    else if (m_nInnerRows == -1)
        m_nInnerRows = 0;
    // Styles may be changed before the window exists; then only the stored state changes.
    if (bRecalc && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        UpdateScrollBars();
        RefreshContent();
    }
    return dwOld;
}

// ---- frozen counts ----------------------------------------------------------------------------

namespace {

// Reduces a pair of frozen counts to fit nCount: the far one first, then
// alternately, a count at 0 staying there.
void FitFrozenPair(LONG& nNear, LONG& nFar, int nCount)
{
    // With no items nothing can be frozen, and the loop below can rely on a positive count.
    if (nCount <= 0)
    {
        nNear = nFar = 0;
        return;
    }
    nNear = std::max<LONG>(nNear, 0);
    nFar = std::max<LONG>(nFar, 0);
    bool bFar = true;
    // The sum is taken in 64 bits so that two large counts cannot overflow. While it exceeds a
    // positive nCount at least one count is above 0, so each pass lowers one and the loop ends.
    while (static_cast<long long>(nNear) + nFar > nCount)
    {
        // Near 3 and far 3 over 4 items go to 3 and 2, then 2 and 2. Near 5 and far 0 over 3 items
        // take both steps from the near count, giving 3 and 0.
        if (bFar ? nFar > 0 : nNear == 0)
            --nFar;
        else
            --nNear;
        bFar = !bFar;
    }
}

} // namespace

// Works on a copy, so the stored counts survive a shortage of items: 3 frozen left columns are
// reported as 2 while the grid has 2 columns, and as 3 again once it has 10. The rectangle's sides
// are four separate counts, not coordinates.
CRect CExtGridBaseWnd::GetFrozenCounts()
{
    CRect rc = m_rcFrozen;
    const int nModeH = GetScrollModeH();
    if (nModeH == SCROLL_MODE_NONE || nModeH == SCROLL_MODE_VIRTUAL)
        rc.left = rc.right = 0;
    else
        FitFrozenPair(rc.left, rc.right, GetInnerColumnCount());
    const int nModeV = GetScrollModeV();
    if (nModeV == SCROLL_MODE_NONE || nModeV == SCROLL_MODE_VIRTUAL)
        rc.top = rc.bottom = 0;
    else
        FitFrozenPair(rc.top, rc.bottom, GetInnerRowCount());
    return rc;
}

// Only the near counts shift the scrolling range; the far ones do not move its first item.
CRect CExtGridBaseWnd::GetItemRangeOffsets()
{
    const CRect rcFrozen = GetFrozenCounts();
    return CRect(rcFrozen.left, rcFrozen.top, 0, 0);
}

// Gives the stored request, which may be more than the grid can freeze now; GetFrozenCounts gives
// the count in effect. The three getters below do the same.
int CExtGridBaseWnd::GetFrozenLeftColumnCount()
{
    return m_rcFrozen.left;
}

int CExtGridBaseWnd::GetFrozenRightColumnCount()
{
    return m_rcFrozen.right;
}

int CExtGridBaseWnd::GetFrozenTopRowCount()
{
    return m_rcFrozen.top;
}

int CExtGridBaseWnd::GetFrozenBottomRowCount()
{
    return m_rcFrozen.bottom;
}

// Stores the count unchecked, since GetFrozenCounts fits it to the items on reading, and returns
// the previous one. An equal count returns early, without a redraw. With bRedraw false the caller
// has to lay out the scroll bars later.
int CExtGridBaseWnd::SetFrozenCount(LONG& nStored, int nCount, bool bRedraw)
{
    const int nOld = nStored;
    if (nOld == nCount)
        return nOld;
    nStored = nCount;
    // The cached sums count from the near frozen items, so they must go before the layout can read
    // them.
    InvalidateExtentCache();
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        // The scroll area changes with the strips: the cached one goes.
        RecalcScrollLayout();
        RefreshContent();
    }
    return nOld;
}

int CExtGridBaseWnd::SetFrozenLeftColumnCount(int nCount, bool bRedraw)
{
    return SetFrozenCount(m_rcFrozen.left, nCount, bRedraw);
}

int CExtGridBaseWnd::SetFrozenRightColumnCount(int nCount, bool bRedraw)
{
    return SetFrozenCount(m_rcFrozen.right, nCount, bRedraw);
}

int CExtGridBaseWnd::SetFrozenTopRowCount(int nCount, bool bRedraw)
{
    return SetFrozenCount(m_rcFrozen.top, nCount, bRedraw);
}

int CExtGridBaseWnd::SetFrozenBottomRowCount(int nCount, bool bRedraw)
{
    return SetFrozenCount(m_rcFrozen.bottom, nCount, bRedraw);
}

// ---- default extents, locks, margins ------------------------------------------------------------

int CExtGridBaseWnd::GetDefaultColumnWidth()
{
    return m_nDefaultColumnWidth;
}

int CExtGridBaseWnd::GetDefaultRowHeight()
{
    return m_nDefaultRowHeight;
}

// The width is stored as given: the scaling and the minimum of 20 belong to the constructor. The
// old width is returned, and an equal one causes no layout.
int CExtGridBaseWnd::SetDefaultColumnWidth(int nWidth, bool bRedraw)
{
    const int nOld = m_nDefaultColumnWidth;
    if (nOld == nWidth)
        return nOld;
    m_nDefaultColumnWidth = nWidth;
    InvalidateExtentCache();
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        RecalcScrollLayout();
        RefreshContent();
    }
    return nOld;
}

int CExtGridBaseWnd::SetDefaultRowHeight(int nHeight, bool bRedraw)
{
    const int nOld = m_nDefaultRowHeight;
    if (nOld == nHeight)
        return nOld;
    m_nDefaultRowHeight = nHeight;
    InvalidateExtentCache();
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        RecalcScrollLayout();
        RefreshContent();
    }
    return nOld;
}

// Goes through the virtual getters, so a derived grid that overrides them changes the item size as
// well.
CSize CExtGridBaseWnd::GetItemSize()
{
    return CSize(GetDefaultColumnWidth(), GetDefaultRowHeight());
}

// Every column gets the default width, whatever its number. Both spaces are outputs and must be
// set even when there are none.
int CExtGridBaseWnd::GetColumnExtent(int, int& nSpaceBefore, int& nSpaceAfter)
{
    nSpaceBefore = nSpaceAfter = 0;
    return GetDefaultColumnWidth();
}

int CExtGridBaseWnd::GetRowExtent(int, int& nSpaceBefore, int& nSpaceAfter)
{
    nSpaceBefore = nSpaceAfter = 0;
    return GetDefaultRowHeight();
}

CRect CExtGridBaseWnd::GetResizeMargins()
{
    return m_rcResizeMargins;
}

// The lock is a count, so locks nest: after two locks one unlock still leaves it locked. Each lock
// needs exactly one unlock, as the count is not held at 0.
void CExtGridBaseWnd::LockColumnVisibility()
{
    ++m_nColumnVisibilityLock;
}

void CExtGridBaseWnd::UnlockColumnVisibility()
{
    --m_nColumnVisibilityLock;
}

bool CExtGridBaseWnd::IsColumnVisibilityLocked()
{
    return m_nColumnVisibilityLock > 0;
}

void CExtGridBaseWnd::LockRowVisibility()
{
    ++m_nRowVisibilityLock;
}

void CExtGridBaseWnd::UnlockRowVisibility()
{
    --m_nRowVisibilityLock;
}

bool CExtGridBaseWnd::IsRowVisibilityLocked()
{
    return m_nRowVisibilityLock > 0;
}

// ---- virtual directions, scroll state, hover hooks ------------------------------------------------

bool CExtGridBaseWnd::QueryVirtualBackward(bool)
{
    return false;
}

bool CExtGridBaseWnd::QueryVirtualForward(bool)
{
    return false;
}

// In virtual mode there is no total to compare a position with, so the answer is whether items
// remain before the view. With the base queries answering false, such a direction is at its start
// and its end at once.
bool CExtGridBaseWnd::IsScrolledToStart(bool bHorz)
{
    if ((bHorz ? GetScrollModeH() : GetScrollModeV()) != SCROLL_MODE_VIRTUAL)
        return CExtScrollItemWnd::IsScrolledToStart(bHorz);
    return !QueryVirtualBackward(bHorz);
}

bool CExtGridBaseWnd::IsScrolledToEnd(bool bHorz)
{
    if ((bHorz ? GetScrollModeH() : GetScrollModeV()) != SCROLL_MODE_VIRTUAL)
        return CExtScrollItemWnd::IsScrolledToEnd(bHorz);
    return !QueryVirtualForward(bHorz);
}

bool CExtGridBaseWnd::OnScrollStateChanging(const SCROLL_STATE&, const SCROLL_STATE&)
{
    return true;
}

// The tip windows are hidden, not destroyed, so they can be shown again. One not yet created is
// skipped.
void CExtGridBaseWnd::HideCellTip()
{
    if (m_wndTip.GetSafeHwnd() != nullptr)
        m_wndTip.Hide();
    if (m_wndCustomTip.GetSafeHwnd() != nullptr)
        m_wndCustomTip.Hide();
}

// When the popup was never created this returns at once, leaving the tip record and a visible cell
// tip as they are.
void CExtGridBaseWnd::DismissContentExpand()
{
    if (m_wndContentExpand.GetSafeHwnd() == nullptr)
        return;
    m_wndContentExpand.Dismiss();
    m_htTip.Empty();
    HideCellTip();
}

// An editor may be destroyed without the grid being told, so a handle that no longer names a
// window is dropped here. Use this instead of reading the member directly.
HWND CExtGridBaseWnd::GetActiveEditorHwnd()
{
    if (m_hWndInplaceEditor != nullptr && !::IsWindow(m_hWndInplaceEditor))
        m_hWndInplaceEditor = nullptr;
    return m_hWndInplaceEditor;
}

// ---- window life and messages ---------------------------------------------------------------------

void CExtGridBaseWnd::PreSubclassWindow()
{
    m_rcClientCache.SetRectEmpty();
    m_ptLastMouse = CPoint(-32767, -32767);
    CExtScrollItemWnd::PreSubclassWindow();
    // The scroll modes decide the starting counts, so counts stored before the window was attached
    // are overwritten here.
    m_nInnerColumns = GetScrollModeH() == SCROLL_MODE_VIRTUAL ? -1 : 0;
    m_nInnerRows = GetScrollModeV() == SCROLL_MODE_VIRTUAL ? -1 : 0;
    // The tool tip control of the cells' tips (used while the cell-tip style
    // is 0).
    if (m_wndToolTip.GetSafeHwnd() == nullptr && m_wndToolTip.Create(this))
        m_wndToolTip.Activate(TRUE);
}

// Members are used before the base call, because MFC window classes commonly delete themselves in
// PostNcDestroy.
void CExtGridBaseWnd::PostNcDestroy()
{
    m_ptLastMouse = CPoint(-32767, -32767);
    if (m_wndContentExpand.GetSafeHwnd() != nullptr)
        m_wndContentExpand.Dismiss();
    m_htTip.Empty();
    HideCellTip();
    CExtScrollItemWnd::PostNcDestroy();
}

void CExtGridBaseWnd::OnCancelModeMessage()
{
    // Releasing the capture or destroying the editor can send messages that lead back to
    // WM_CANCELMODE; the flag makes such a nested call return at once.
    if (m_bCancelModeEntered)
        return;
    m_bCancelModeEntered = true;
    HWND hWndEditor = GetActiveEditorHwnd();
    if (hWndEditor != nullptr)
    {
        if (::GetCapture() == hWndEditor)
            ::ReleaseCapture();
        // Cleared before the window is destroyed, so messages sent during the destruction find no
        // active editor.
        m_hWndInplaceEditor = nullptr;
        ::DestroyWindow(hWndEditor);
    }
    HideCellTip();
    // A resize ends with the size it reached.
    if (m_nTrackingMode == 8 || m_nTrackingMode == 9)
        TrackResize(false, true);
    if (m_nTrackingMode != 0)
    {
        // The mode is 0 before the capture is released below, so the resulting WM_CAPTURECHANGED
        // does not start another cancel.
        m_nTrackingMode = 0;
        m_ptLastMouse = CPoint(-32767, -32767);
        m_nResizeMin = m_nResizeMax = m_nResizeExtent = 0;
        m_htPressed.Empty();
    }
    // The hover leaves the capture alone here; the check that follows releases it only if the grid
    // still holds it.
    EndHover(false);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bCancelModeEntered = false;
}

LRESULT CExtGridBaseWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEACTIVATE:
        // The member is returned as the activation code; its default 1 is MA_ACTIVATE, which
        // activates the window and lets the click through.
        return m_nFocusOnClick;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_GETDLGCODE:
        return OnKeyMessage(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return OnMouseMessage(message, wParam, lParam);
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    {
        LRESULT lResult = 0;
        // A command that is disabled or did not run falls through to the base window's handling.
        if (OnEditMessage(message, lResult))
            return lResult;
        return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
    }
    case WM_SETCURSOR:
        // Only the grid's own client area is handled; borders and child windows, such as an
        // editor, keep their own cursors. TRUE stops further processing, which could replace the
        // cursor just set.
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_hWnd)
        {
            CPoint pt;
            if (::GetCursorPos(&pt))
            {
                ScreenToClient(&pt);
                if (SetCursorAtPoint(pt))
                    return TRUE;
            }
        }
        return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
    case WM_TIMER:
        // The hover is asked first, and the content popup only when the timer was not the hover's.
        // Other timers go to the base.
        if (OnHoverTimer(static_cast<UINT>(wParam)) || OnContentExpandTimer(static_cast<UINT>(wParam)))
            return 0;
        return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
    case WM_NOTIFY:
    {
        // The cells' tool tip comes up over the grid without taking the
        // activation.
        const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
        if (pHeader != nullptr && pHeader->code == TTN_SHOW && m_wndToolTip.GetSafeHwnd() != nullptr &&
            pHeader->hwndFrom == m_wndToolTip.GetSafeHwnd())
        {
            ::SetWindowPos(pHeader->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
            return 0;
        }
        return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
    }
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        // The capture is checked afresh, so tracking is cancelled only when the grid no longer
        // holds it.
        if (m_nTrackingMode != 0 && ::GetCapture() != m_hWnd)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case WM_KILLFOCUS:
    {
        // The grid's own editor taking the focus changes nothing.
        const HWND hWndEditor = GetActiveEditorHwnd();
        if (hWndEditor != nullptr && reinterpret_cast<HWND>(wParam) == hWndEditor)
            return 0;
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        // Sent after the base has handled the loss of focus; it closes an open editor and ends
        // tracking and hover.
        SendMessage(WM_CANCELMODE);
        Invalidate();
        return lResult;
    }
    case WM_SETFOCUS:
    {
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        HoverAtCursor();
        Invalidate();
        return lResult;
    }
    case WM_ACTIVATEAPP:
        // Leaving the application ends every mouse mode.
        if (wParam == FALSE)
            SendMessage(WM_CANCELMODE);
        return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        OnCancelModeMessage();
        return lResult;
    }
    case WM_SHOWWINDOW:
    {
        // WS_VISIBLE is cleared only after this message: hiding is told by
        // the flag itself.
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        if (wParam == FALSE || (GetStyle() & WS_VISIBLE) == 0)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    {
        // Emptied before the base handles the message, so a layout made there measures the new
        // client area.
        m_rcClientCache.SetRectEmpty();
        const LRESULT lResult = CExtScrollItemWnd::WindowProc(message, wParam, lParam);
        // Hiding can also come with a position change, so a mouse mode is ended here too once the
        // visible flag is gone.
        if ((GetStyle() & WS_VISIBLE) == 0)
            SendMessage(WM_CANCELMODE);
        return lResult;
    }
    default:
        return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
    }
}
