// The field chooser, its floating frame and the report grid's factory and
// placement of both.
#include "toolkit/grid/report/report_grid_column_chooser.h"

#include "toolkit/grid/report/report_grid_category_combo.h"
#include "toolkit/grid/report/report_grid_group_area.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/grid/report/report_grid_wnd.h"

#include <mbstring.h>

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CExtReportGridColumnChooserWnd, CExtGridWnd)
IMPLEMENT_DYNAMIC(CExtReportGridColumnChooserMiniFrameWnd, CMiniFrameWnd)

namespace {

const char g_szChooserFrameClassName[] = "Talvex-ColumnChooser-MiniFrame";
constexpr UINT kChooserScrollBarId = 1;
constexpr UINT kChooserPaneId = 0xE900;

} // namespace

// ---- the chooser -------------------------------------------------------------------------------

CExtReportGridColumnChooserWnd::CExtReportGridColumnChooserWnd(CExtReportGridWnd* pOwner)
    : m_pOwner(pOwner), m_rcDockedExtents(150, 150, 150, 150), m_nDockSide(DOCK_FLOATING)
{}

CExtReportGridColumnChooserWnd::~CExtReportGridColumnChooserWnd()
{
    // The owner keeps plain pointers to the chooser and its combo box and clears them in this
    // call, so none is left dangling.
    if (m_pOwner != nullptr)
        m_pOwner->OnColumnChooserDeleted(this);
}

void CExtReportGridColumnChooserWnd::PostNcDestroy()
{
    CExtGridWnd::PostNcDestroy();
    // The chooser deletes itself with its window, so it must be created with new and no member may
    // be used after this.
    delete this;
}

CRect CExtReportGridColumnChooserWnd::GetDockedExtents() const
{
    return m_rcDockedExtents;
}

void CExtReportGridColumnChooserWnd::SetDockedExtents(const RECT& rcExtents)
{
    // The rectangle is not an area but four independent sizes: left and right are widths, top and
    // bottom heights, each for docking at that side. Values below 1 are raised, so (0, -5, 200,
    // 150) is stored as (1, 1, 200, 150). The layout is not redone here.
    m_rcDockedExtents.SetRect(std::max<LONG>(rcExtents.left, 1), std::max<LONG>(rcExtents.top, 1),
                              std::max<LONG>(rcExtents.right, 1), std::max<LONG>(rcExtents.bottom, 1));
}

INT CExtReportGridColumnChooserWnd::GetDockSide() const
{
    return m_nDockSide;
}

void CExtReportGridColumnChooserWnd::SetDockSide(INT nDockSide)
{
    if (m_nDockSide == nDockSide)
        return;
    // The new side must be stored before the owner is called, because PlaceColumnChooser reads it
    // back to decide between frame and docking.
    m_nDockSide = nDockSide;
    if (m_pOwner != nullptr)
        m_pOwner->PlaceColumnChooser();
}

bool CExtReportGridColumnChooserWnd::OnInitialUpdate()
{
    if (!CExtGridWnd::OnInitialUpdate())
        return false;
    ModifyItemWndStyle(0x404, 0, false);
    ModifyItemWndStyleEx(0x2000000, 0, false);
    ModifyBehaviourWord(0, 0x281E0090, false);
    // The existing bar is kept if there is one. When it cannot be created, the update fails before
    // the column is inserted.
    if (m_wndScrollBarV.GetSafeHwnd() == nullptr &&
        !m_wndScrollBarV.Create(0x50000005, CRect(0, 0, 0, 0), this, kChooserScrollBarId))
        return false;
    // The list has a single column, which GetColumnExtent stretches over the whole client width.
    InsertColumns(0, 1, false);
    return true;
}

CScrollBar* CExtReportGridColumnChooserWnd::GetScrollBarCtrl(int nBar) const
{
    // Only the vertical bar is a control of this window; for the horizontal one the caller gets
    // null.
    if (nBar == SB_VERT && m_hWnd != nullptr && m_wndScrollBarV.GetSafeHwnd() != nullptr)
        return const_cast<CExtScrollBar*>(&m_wndScrollBarV);
    return nullptr;
}

int CExtReportGridColumnChooserWnd::GetColumnExtent(int nColumn, int& nSpaceBefore, int& nSpaceAfter)
{
    if (nColumn != 0 || m_hWnd == nullptr)
        return CExtGridWnd::GetColumnExtent(nColumn, nSpaceBefore, nSpaceAfter);
    nSpaceBefore = nSpaceAfter = 0;
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    // Column 0 ignores any stored extent and follows the client width, so it fits again after each
    // resize.
    return std::max<int>(rcClient.Width(), 0);
}

bool CExtReportGridColumnChooserWnd::HookPaintCellBackground(const CExtGridCell& cell, CDC& dc, LONG nColNo,
                                                             LONG nRowNo, INT nColType, INT nRowType,
                                                             const RECT& rcCell, DWORD dwAreaFlags,
                                                             DWORD dwHelperPaintFlags)
{
    if (nColType == 0 && nRowType == 0)
    {
        dc.FillSolidRect(&rcCell, ::GetSysColor(COLOR_BTNFACE));
        return true;
    }
    return CExtGridWnd::HookPaintCellBackground(cell, dc, nColNo, nRowNo, nColType, nRowType, rcCell, dwAreaFlags,
                                                dwHelperPaintFlags);
}

void CExtReportGridColumnChooserWnd::PaintForeground(CDC& dc, bool bFocused)
{
    CExtGridWnd::PaintForeground(dc, bFocused);
    // The hint text belongs to the empty list only and is drawn over the finished foreground.
    if (GetInnerRowCount() != 0 || m_pOwner == nullptr)
        return;
    const CString strText = m_pOwner->GetChooserEmptyText();
    CRect rc;
    GetClientRectNoBars(rc);
    rc.DeflateRect(5, 5);
    // With a margin of 5 pixels on each side, a client area 10 pixels wide or high leaves no room
    // and nothing is drawn.
    if (strText.IsEmpty() || rc.IsRectEmpty())
        return;
    HGDIOBJ hOldFont = nullptr;
    if (HFONT hFont = GetItemFont())
        hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(GetItemColor(16));
    dc.DrawText(strText, &rc, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // Colour, background mode and font go back to their former values, since the device context
    // belongs to the caller.
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

LRESULT CExtReportGridColumnChooserWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZEPARENT)
    {
        AFX_SIZEPARENTPARAMS* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // A floating chooser is sized by its frame and a hidden one needs no room, so neither
        // takes part in the grid's layout.
        if (pLayout == nullptr || (GetStyle() & WS_VISIBLE) == 0 || m_nDockSide == DOCK_FLOATING)
            return 0;
        CRect rcFree(pLayout->rect), rc(rcFree);
        // The chooser cuts a strip from one side of the free rectangle and moves that side inward,
        // so windows laid out later share the rest. Docked left with extent 150 in a free range of
        // 0 to 500, it takes 0 to 150 and leaves 150 to 500; with only 100 free it takes just
        // those 100.
        switch (m_nDockSide)
        {
        case DOCK_TOP:
            rc.bottom = std::min<LONG>(rc.top + m_rcDockedExtents.top, rcFree.bottom);
            pLayout->rect.top = rc.bottom;
            break;
        case DOCK_LEFT:
            rc.right = std::min<LONG>(rc.left + m_rcDockedExtents.left, rcFree.right);
            pLayout->rect.left = rc.right;
            break;
        case DOCK_RIGHT:
            rc.left = std::max<LONG>(rc.right - m_rcDockedExtents.right, rcFree.left);
            pLayout->rect.right = rc.left;
            break;
        case DOCK_BOTTOM:
            rc.top = std::max<LONG>(rc.bottom - m_rcDockedExtents.bottom, rcFree.top);
            pLayout->rect.bottom = rc.top;
            break;
        default:
            return 0;
        }
        ::AfxRepositionWindow(pLayout, m_hWnd, &rc);
        return 0;
    }
    return CExtGridWnd::WindowProc(message, wParam, lParam);
}

void CExtReportGridColumnChooserWnd::ShowCategory(LPCTSTR pszCategory)
{
    if (m_hWnd == nullptr || m_pOwner == nullptr)
        return;
    // The list is rebuilt from nothing on each call. A null category stops after the removal and
    // leaves it empty.
    const int nRows = GetInnerRowCount();
    if (nRows > 0)
        RemoveRows(0, nRows, false);
    if (pszCategory != nullptr)
    {
        CTypedPtrArray<CPtrArray, CExtReportGridColumn*> arrColumns;
        m_pOwner->CollectColumns(pszCategory, arrColumns, false, true);
        // Listed by name, as the row sort by column 0 ascending orders them.
        std::vector<CExtReportGridColumn*> sorted;
        for (INT_PTR i = 0; i < arrColumns.GetSize(); ++i)
            sorted.push_back(arrColumns[i]);
        std::sort(sorted.begin(), sorted.end(), [](CExtReportGridColumn* a, CExtReportGridColumn* b) {
            // The comparison is by exact character codes, so "Zoo" comes before "apple". The names
            // are temporary strings, which live until the end of this full expression and thus
            // outlast the comparison.
            return _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(a->GetName())),
                           reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(b->GetName()))) < 0;
        });
        for (size_t i = 0; i < sorted.size(); ++i)
            arrColumns[static_cast<INT_PTR>(i)] = sorted[i];
        const int nCount = static_cast<int>(arrColumns.GetSize());
        if (nCount > 0 && InsertRows(0, nCount, false))
            for (int i = 0; i < nCount; ++i)
            {
                CExtGridCell* pCell = GetCell(0, i, 0, 0, RUNTIME_CLASS(CExtReportGridColumn));
                if (pCell == nullptr)
                    continue;
                // An entry is a copy of the grid's column, not the column itself; BeginDrag
                // therefore looks up the real one by name and category.
                pCell->Assign(*arrColumns[i]);
                // The copied header style may carry sort marks; clearing them keeps the arrow out
                // of the list.
                pCell->ModifyStyle(0, EGCS_SORT_ARROW | EGCS_SORT_DESCENDING);
            }
    }
    UpdateScrollBars();
    if (::IsWindowVisible(m_hWnd))
        Invalidate();
}

void CExtReportGridColumnChooserWnd::BeginDrag(const CExtGridHitTestInfo& hit)
{
    // The dragged column is shared by all report grids, so a second drag cannot start while one is
    // running, even from a message dispatched by the loop below.
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr || hit.m_nColNo != 0 || hit.m_nRowNo < 0 ||
        CExtReportGridWnd::GetDraggedReportColumn() != nullptr)
        return;
    auto* pEntry = DYNAMIC_DOWNCAST(CExtReportGridColumn, GetCell(0, hit.m_nRowNo));
    if (pEntry == nullptr || !pEntry->IsDraggable())
        return;
    // The entry under the pointer is only a copy; the drop needs the grid's own column.
    CExtReportGridColumn* pColumn = m_pOwner->FindColumn(pEntry->GetName(), pEntry->GetCategory());
    if (pColumn == nullptr)
        return;
    // The loop below dispatches messages, and these may rename or delete the column or destroy the
    // windows. Name, category and window handles are copied first, so the state can be checked
    // afterwards without touching a deleted object.
    const CString strName = pColumn->GetName(), strCategory = pColumn->GetCategory();
    CExtReportGridGroupAreaWnd* pArea = m_pOwner->IsGroupAreaVisible() ? m_pOwner->GetGroupAreaWnd() : nullptr;
    const HWND hWnd = m_hWnd, hWndOwner = m_pOwner->GetSafeHwnd();
    CExtReportGridWnd::SetDraggedReportColumn(pColumn);
    CExtContentExpandWnd wndImage, wndMarker;
    CRect rcImage(hit.m_rcCell);
    // Centres the image on the pointer horizontally: a cell from 0 to 100 with the pointer at 30
    // is shown from -20 to 80.
    rcImage.OffsetRect(hit.m_ptClient.x - rcImage.Width() / 2 - rcImage.left, 0);
    wndImage.ShowOverItem(rcImage, this, 0x3EFE05F & ~CExtContentExpandWnd::ECW_LBUTTONDOWN);
    ::SetCapture(hWnd);
    ::SetCursor(m_pOwner->m_hCursorDragInside);
    // The drag starts outside the grid's header, so there is no real source hit. A made-up hit on
    // the top header row, column 0, makes the owner look for a target as it does for a header
    // drag.
    CExtGridHitTestInfo hitSource;
    hitSource.m_dwAreaFlags = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_TOP;
    hitSource.m_nColNo = 0;
    hitSource.m_nRowNo = 0;
    CExtGridHitTestInfo hitTarget;
    INT nGroupIndex = -1;
    bool bDrop = false;
    // Runs for each mouse move: it moves the image, then looks for a target in the header first
    // and in the group area second. The results stay in hitTarget and nGroupIndex, and the drop
    // after the loop uses the last ones found.
    auto fnTrack = [&](CPoint pt) {
        if (wndImage.GetSafeHwnd() != nullptr)
        {
            CRect rcScreen(hit.m_rcCell);
            rcScreen.OffsetRect(pt.x - rcScreen.Width() / 2 - rcScreen.left,
                                pt.y - rcScreen.Height() / 2 - rcScreen.top);
            ClientToScreen(&rcScreen);
            wndImage.SetWindowPos(nullptr, rcScreen.left, rcScreen.top, 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        CPoint ptOwner = pt;
        ::MapWindowPoints(hWnd, hWndOwner, &ptOwner, 1);
        m_pOwner->HitTestHeaderDragTarget(hitSource, hitTarget, ptOwner.x, ptOwner.y);
        nGroupIndex = -1;
        if (!hitTarget.HitsNoItem())
        {
            const bool bAfter = (hitTarget.m_dwAreaFlags & CExtGridHitTestInfo::HT_SECOND_HALF) != 0;
            CRect rcMarker = hitTarget.m_rcCell;
            // The marker rectangle has no width: it collapses to the right edge for the second
            // half of a column and to the left edge for the first.
            rcMarker.left = rcMarker.right = bAfter ? rcMarker.right : rcMarker.left;
            wndMarker.ShowOverItem(rcMarker, m_pOwner,
                                   CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE);
            ::SetCursor(m_pOwner->m_hCursorDragInside);
            return;
        }
        if (pArea != nullptr)
        {
            // The pointer is in chooser coordinates and the group area tests in its own, so the
            // point is mapped again from the original one.
            CPoint ptArea = pt;
            ::MapWindowPoints(hWnd, pArea->GetSafeHwnd(), &ptArea, 1);
            nGroupIndex = pArea->HitTestDropIndex(ptArea);
            CPoint ptMarker;
            INT nHeight = 0;
            if (nGroupIndex >= 0 && pArea->GetDropMarker(nGroupIndex, ptMarker, nHeight))
            {
                wndMarker.ShowOverItem(CRect(ptMarker.x, ptMarker.y, ptMarker.x, ptMarker.y + nHeight), pArea,
                                       CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE);
                ::SetCursor(m_pOwner->m_hCursorDragInside);
                return;
            }
        }
        wndMarker.Dismiss();
        ::SetCursor(::LoadCursor(nullptr, IDC_NO));
    };
    // A private message loop runs until the drag ends. It looks at each message without removing
    // it, so one that ends the drag can stay queued for its normal handling. Leaving with bDrop
    // set applies the last target; leaving without it changes nothing.
    while (::IsWindow(hWnd))
    {
        if (::GetCapture() != hWnd)
        {
            bDrop = true;
            break;
        }
        MSG msg = {};
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        const bool bOwn = msg.hwnd == hWnd;
        if (msg.message == WM_MOUSEMOVE)
        {
            if (!bOwn)
            {
                bDrop = true;
                break;
            }
            ::PeekMessage(&msg, hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            // The removing call above fills msg again, so the position comes from the message
            // actually taken out.
            fnTrack(CPoint(msg.lParam));
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_MBUTTONUP)
        {
            // The chooser's own button release is consumed here, so that it is not processed again
            // after the drag; one for another window stays queued.
            if (bOwn)
                ::PeekMessage(&msg, hWnd, msg.message, msg.message, PM_REMOVE);
            bDrop = true;
            break;
        }
        if (msg.message == WM_MOUSEWHEEL)
        {
            if (bOwn)
            {
                ::PeekMessage(&msg, hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE);
                continue;
            }
            bDrop = true;
            break;
        }
        // Shift and Ctrl are swallowed, so that pressing or releasing them does not count as one
        // of the keys that cancel.
        if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) &&
            (msg.wParam == VK_SHIFT || msg.wParam == VK_CONTROL))
        {
            ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            continue;
        }
        // Every other key and character ends the drag with nothing done.
        if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST))
            break;
        if (msg.message == WM_SYSCOLORCHANGE || msg.message == WM_SETTINGCHANGE || msg.message == WM_ACTIVATEAPP ||
            msg.message == WM_CANCELMODE || msg.message == WM_CONTEXTMENU || msg.message == WM_SYSCOMMAND ||
            msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDOWN ||
            msg.message == WM_RBUTTONDBLCLK || msg.message == WM_MBUTTONDOWN || msg.message == WM_MBUTTONDBLCLK ||
            msg.message == WM_CAPTURECHANGED || (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) ||
            (msg.message == WM_COMMAND && msg.lParam == 0) || (msg.message == WM_KILLFOCUS && bOwn))
        {
            bDrop = true;
            break;
        }
        // Other messages are dispatched as usual, so windows keep painting. This may also destroy
        // the chooser, which is why the loop condition tests its handle.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        // The quit message has been taken from the queue and is posted again, so that the outer
        // message loop ends too.
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    wndImage.Dismiss();
    wndMarker.Dismiss();
    // Reset before the window check, because the shared drag state must be cleared even if the
    // chooser is gone. Past a failed check no member may be used, as the object deletes itself
    // with its window.
    CExtReportGridWnd::SetDraggedReportColumn(nullptr);
    if (!::IsWindow(hWnd))
        return;
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // The order matters: the owner pointer is used only once its window is known to exist. The
    // column is compared by address and not dereferenced before the lookup confirms it.
    if (!bDrop || !::IsWindow(hWndOwner) || m_pOwner->FindColumn(strName, strCategory) != pColumn)
        return;
    if (!hitTarget.HitsNoItem())
    {
        const bool bAfter = (hitTarget.m_dwAreaFlags & CExtGridHitTestInfo::HT_SECOND_HALF) != 0;
        // The target column's number becomes an insert position: a drop on column 3 gives 3 for
        // its first half and 4 for its second.
        m_pOwner->ActivateColumn(strName, strCategory, true, hitTarget.m_nColNo + (bAfter ? 1 : 0), true);
    }
    else if (nGroupIndex >= 0)
        m_pOwner->GroupByDrop(pColumn, nGroupIndex, false);
    else
        return;
    // The drop calls into the grid, which may close the chooser. If it is still there, the list is
    // refilled, since the column may no longer belong in it.
    if (::IsWindow(hWnd))
    {
        m_pOwner->RefillColumnChooserFromCombo();
        Invalidate();
    }
}

// ---- the floating frame ---------------------------------------------------------------------------

CExtReportGridColumnChooserMiniFrameWnd::CExtReportGridColumnChooserMiniFrameWnd(CExtReportGridWnd* pOwner)
    : m_pOwner(pOwner)
{}

LPCTSTR CExtReportGridColumnChooserMiniFrameWnd::GetWindowClassName()
{
    return g_szChooserFrameClassName;
}

bool CExtReportGridColumnChooserMiniFrameWnd::RegisterMiniFrameClass()
{
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return true;
    HINSTANCE hInstance = ::AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // A class already registered under this name for the module is accepted as it is.
    if (::GetClassInfoA(hInstance, g_szChooserFrameClassName, &wc))
        return s_bRegistered = true;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    // MFC puts its own window procedure in place when the window is created, so the default one is
    // enough here.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = g_szChooserFrameClassName;
    s_bRegistered = ::RegisterClassA(&wc) != 0;
    return s_bRegistered;
}

bool CExtReportGridColumnChooserMiniFrameWnd::CreateFor(CExtReportGridColumnChooserWnd* pChooser)
{
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr || pChooser == nullptr ||
        pChooser->GetSafeHwnd() == nullptr || !RegisterMiniFrameClass())
        return false;
    DWORD dwStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    // The frame takes over the chooser's visibility, so floating a hidden chooser does not make it
    // appear.
    if ((pChooser->GetStyle() & WS_VISIBLE) != 0)
        dwStyle |= WS_VISIBLE;
    if (!CreateEx(0, g_szChooserFrameClassName, m_pOwner->GetChooserCaption(), dwStyle, CRect(200, 200, 400, 500),
                  m_pOwner, 0))
        return false;
    if (CMenu* pSysMenu = GetSystemMenu(FALSE))
        for (int i = pSysMenu->GetMenuItemCount() - 1; i >= 0; --i)
        {
            const UINT nID = pSysMenu->GetMenuItemID(i);
            if (nID != SC_SIZE && nID != SC_MOVE && nID != SC_CLOSE)
                pSysMenu->RemoveMenu(i, MF_BYPOSITION);
        }
    pChooser->SetParent(this);
    const UINT nOldId = static_cast<UINT>(pChooser->GetDlgCtrlID());
    // MFC's frame layout stretches the child with the first pane's id over the client area. The
    // chooser borrows that id for one layout pass and then gets its own back; it must already be a
    // child of the frame by then.
    pChooser->SetDlgCtrlID(kChooserPaneId);
    RecalcLayout();
    pChooser->SetDlgCtrlID(static_cast<int>(nOldId));
    return true;
}

void CExtReportGridColumnChooserMiniFrameWnd::PostNcDestroy()
{
    CMiniFrameWnd::PostNcDestroy();
}

LRESULT CExtReportGridColumnChooserMiniFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        // Closing only hides the chooser through the owner. The base class is not called, as it
        // would destroy the frame and the chooser inside it.
        if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
            m_pOwner->ShowColumnChooser(false);
        else
            ShowWindow(SW_HIDE);
        return 0;
    }
    return CMiniFrameWnd::WindowProc(message, wParam, lParam);
}

// ---- the report grid's side ------------------------------------------------------------------------

CWnd* CExtReportGridWnd::CreateColumnChooser()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return nullptr;
    CExtReportGridColumnChooserWnd* pChooser = new CExtReportGridColumnChooserWnd(this);
    if (!pChooser->Create(this, CRect(0, 0, 0, 0), ID_COLUMN_CHOOSER, 0, 0x46010000))
    {
        if (pChooser->GetSafeHwnd() == nullptr)
        {
            pChooser->DetachOwner();
            delete pChooser;
        }
        return nullptr;
    }
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // PlaceColumnChooser works on this member, so it has to be set before the call.
    m_pWndColumnChooser = pChooser;
    PlaceColumnChooser();
    return pChooser;
}

void CExtReportGridWnd::OnColumnChooserDeleted(CExtReportGridColumnChooserWnd* pChooser)
{
    // The combo box is a child window of the chooser and is destroyed with it, so both pointers
    // are cleared together. Another chooser object leaves them alone.
    if (m_pWndColumnChooser == pChooser)
    {
        m_pWndColumnChooser = nullptr;
        m_pWndCategoryComboBox = nullptr;
    }
}

void CExtReportGridWnd::PlaceColumnChooser()
{
    CExtReportGridColumnChooserWnd* pChooser = DYNAMIC_DOWNCAST(CExtReportGridColumnChooserWnd, m_pWndColumnChooser);
    if (m_hWnd == nullptr || pChooser == nullptr || pChooser->GetSafeHwnd() == nullptr)
        return;
    CWnd* pParent = pChooser->GetParent();
    if (pChooser->GetDockSide() == CExtReportGridColumnChooserWnd::DOCK_FLOATING)
    {
        // A frame is built only while the chooser still sits directly in the grid; one that
        // already floats keeps its frame.
        if (pParent == this)
        {
            auto* pFrame = new CExtReportGridColumnChooserMiniFrameWnd(this);
            if (!pFrame->CreateFor(pChooser) && pFrame->GetSafeHwnd() == nullptr)
                delete pFrame;
        }
    }
    else if (pParent != this)
    {
        // Read while the chooser is still in its frame, then applied again after the change of
        // parent.
        const bool bVisible = IsColumnChooserVisible();
        pChooser->SetParent(this);
        pChooser->ShowWindow(bVisible ? SW_SHOWNA : SW_HIDE);
        // The old frame goes only after the chooser has moved out, because destroying a window
        // also destroys its children.
        if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr)
            pParent->DestroyWindow();
    }
    RecalcLayoutAndScroll();
    Invalidate();
}

CWnd* CExtReportGridWnd::CreateCategoryComboBox()
{
    CWnd* pChooser = GetColumnChooser();
    if (pChooser == nullptr || pChooser->GetSafeHwnd() == nullptr)
        return nullptr;
    CExtReportGridCategoryComboBox* pCombo = new CExtReportGridCategoryComboBox(this);
    // The combo box starts hidden, as a child of the chooser. It is returned without being stored
    // in m_pWndCategoryComboBox, through which the methods below reach it.
    if (!pCombo->CreateComboBox(pChooser, false))
    {
        delete pCombo;
        return nullptr;
    }
    pChooser->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    return pCombo;
}

void CExtReportGridWnd::OnCategoryAdded(LPCTSTR pszCategory)
{
    // The downcast gives null for a null pointer, so without a combo box the notice is dropped.
    if (auto* pCombo = DYNAMIC_DOWNCAST(CExtReportGridCategoryComboBox, m_pWndCategoryComboBox))
        pCombo->OnCategoryAdded(pszCategory);
}

void CExtReportGridWnd::OnCategoryRemoved(LPCTSTR pszCategory)
{
    if (auto* pCombo = DYNAMIC_DOWNCAST(CExtReportGridCategoryComboBox, m_pWndCategoryComboBox))
        pCombo->OnCategoryRemoved(pszCategory);
}

void CExtReportGridWnd::RefillColumnChooserFromCombo()
{
    if (auto* pCombo = DYNAMIC_DOWNCAST(CExtReportGridCategoryComboBox, m_pWndCategoryComboBox))
        pCombo->RefillChooser();
}

void CExtReportGridWnd::RefillColumnChooser(LPCTSTR pszCategory)
{
    auto* pCombo = DYNAMIC_DOWNCAST(CExtReportGridCategoryComboBox, m_pWndCategoryComboBox);
    if (pCombo == nullptr || pCombo->GetSafeHwnd() == nullptr)
        return;
    // Null refills in every case. A given category refills only if it is the selected one,
    // compared with case: a change in "Sales" does nothing while "Stock" is shown.
    if (pszCategory != nullptr)
    {
        const int nSel = pCombo->GetCurSel();
        if (nSel < 0)
            return;
        CString strSelected;
        pCombo->GetLBText(nSel, strSelected);
        if (strSelected != pszCategory)
            return;
    }
    pCombo->RefillChooser();
}
