// CExtHeaderCtrl: reordering columns by dragging them. The picture of the
// dragged item and the insertion marker are two content-expansion popups of
// the menu library; the modal loop reads the thread's queue itself.
#include "toolkit/controls/lists/header_ctrl.h"

#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Both popups hand every mouse message to the header and stay open; neither
// takes the capture or the activation. The image is painted by the header
// (g_nMsgPaintItemContent), the marker is a pair of red arrows at the gap.
constexpr DWORD kHeaderDragMouseHandOver =
    CExtContentExpandWnd::ECW_LBUTTONDOWN | CExtContentExpandWnd::ECW_MBUTTONDOWN |
    CExtContentExpandWnd::ECW_RBUTTONDOWN | CExtContentExpandWnd::ECW_MOUSEWHEEL | CExtContentExpandWnd::ECW_MOUSEMOVE |
    CExtContentExpandWnd::ECW_NO_CAPTURE | CExtContentExpandWnd::ECW_LBUTTONUP | CExtContentExpandWnd::ECW_MBUTTONUP |
    CExtContentExpandWnd::ECW_RBUTTONUP | CExtContentExpandWnd::ECW_LBUTTONDBLCLK |
    CExtContentExpandWnd::ECW_MBUTTONDBLCLK | CExtContentExpandWnd::ECW_RBUTTONDBLCLK |
    CExtContentExpandWnd::ECW_STAY_OPEN | CExtContentExpandWnd::ECW_DEFAULT_PROCESSING |
    CExtContentExpandWnd::ECW_MOUSEACTIVATE | (3u << 24); // MA_NOACTIVATE
constexpr DWORD kHeaderDragImageOptions = kHeaderDragMouseHandOver | CExtContentExpandWnd::ECW_CONTENT;
constexpr DWORD kHeaderDragMarkerOptions =
    kHeaderDragMouseHandOver | CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_ITEM_AREA;
// Both sums are pinned at compile time: a changed flag value stops the build here instead of
// quietly changing how the popups treat the mouse.
static_assert(kHeaderDragImageOptions == 0x03EFE05F, "the drag image's options");
static_assert(kHeaderDragMarkerOptions == 0x03EFF11F, "the insertion marker's options");

// Messages that end the drag and stay in the queue for whoever comes next.
bool EndsDragLeftQueued(const MSG& msg, HWND hWnd)
{
    switch (msg.message)
    {
    // Only the header's own loss of the focus ends the drag; the same message for another window
    // does not.
    case WM_KILLFOCUS:
        return msg.hwnd == hWnd;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_CAPTURECHANGED:
        return true;
    // DoDragItem takes the header's own moves and wheel turns before it asks here, so one queued
    // for another window means that the mouse input goes elsewhere.
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
        return msg.hwnd != hWnd;
    // The high word is 0 for a menu choice and 1 for an accelerator; control notifications with
    // higher codes do not end the drag.
    case WM_COMMAND:
        return HIWORD(msg.wParam) == 0 || HIWORD(msg.wParam) == 1;
    default:
        // Button messages outside client areas. WM_NCMOUSEMOVE lies just below this range and lets
        // the drag go on.
        return msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK;
    }
}

} // namespace

// Picks the gap nearest to the point and names it by the item to its right. For an item from 100
// to 180, x = 150 is 50 from the left and 30 from the right edge, so the answer is the next item
// in visual order; at x = 140 both are 40 and the tie goes to the item itself.
int CExtHeaderCtrl::HitTestDropPosition(const POINT& ptClient)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return -1;
    const int nCount = GetItemCount();
    if (nCount <= 0)
        return -1;
    const int nItem = HitTestEx(ptClient);
    if (nItem >= 0)
    {
        CRect rcItem;
        GetItemRect(nItem, &rcItem);
        const int nToLeft = std::abs(ptClient.x - rcItem.left);
        const int nToRight = std::abs(rcItem.right - ptClient.x);
        if (!(nToRight < nToLeft))
            return nItem;
        const int nPos = ItemIndexToVisualOrder(nItem);
        if (nPos < 0)
            return -1;
        // Nothing follows the last visual position, so the item count stands for the end.
        if (nPos + 1 >= nCount)
            return nCount;
        return VisualOrderToItemIndex(nPos + 1);
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcLast;
    const int nLast = VisualOrderToItemIndex(nCount - 1);
    if (nLast < 0 || !GetItemRect(nLast, &rcLast))
        return -1;
    // The empty strip right of the last column also means the end, but only within the header's
    // height.
    if (ptClient.y >= rcClient.top && ptClient.y < rcClient.bottom && ptClient.x >= rcLast.right)
        return nCount;
    return -1;
}

// Rewrites the header's order array. With order 0 1 2 3, moving item 1 before item 3 gives i = 1
// and j = 3; after the erase the order is 0 2 3, the insertion index is 2 and the result is 0 2 1
// 3.
void CExtHeaderCtrl::MoveItem(int nItem, int nTarget)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    const int nCount = GetItemCount();
    const int i = ItemIndexToVisualOrder(nItem);
    const int j = nTarget == nCount ? nCount : ItemIndexToVisualOrder(nTarget);
    // A target that is the item itself or its right neighbour (j == i + 1) would leave the order
    // as it is.
    if (i < 0 || j < 0 || i >= nCount || j > nCount || i == j || j == i + 1)
        return;
    std::vector<int> order(static_cast<size_t>(nCount));
    if (!::SendMessageA(m_hWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(order.data())))
        return;
    const int nMoved = order[static_cast<size_t>(i)];
    order.erase(order.begin() + i);
    // Erasing position i moves everything behind it one place to the left, so a target further
    // right is one less.
    const int nInsertAt = j > i ? j - 1 : j;
    order.insert(order.begin() + nInsertAt, nMoved);
    ::SendMessageA(m_hWnd, HDM_SETORDERARRAY, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(order.data()));
}

int CExtHeaderCtrl::DoDragItem(int nItem, POINT ptPressScreen, bool bNotify)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return 0;
    const int nCount = GetItemCount();
    if (nCount <= 0)
        return 0;
    // The window can be destroyed while messages are pumped, so the handle is kept in a local, and
    // the loop and the closing steps test it before they go on with the header.
    const HWND hWnd = m_hWnd;
    if (::GetParent(hWnd) == nullptr)
        bNotify = false;
    if (bNotify)
    {
        // A non-zero answer forbids the drag and is passed on; no HDN_ENDDRAG follows then.
        const LRESULT lVeto = SendHeaderNotify(HDN_BEGINDRAG, nItem, 0);
        if (lVeto != 0)
            return static_cast<int>(lVeto);
    }
    HideTip();
    CRect rcItem;
    if (!GetItemRect(nItem, &rcItem))
        return 0;

    CExtContentExpandWnd wndImage, wndMarker;
    m_bDragging = true;
    int nDropItem = -1;
    bool bCancelled = false;
    if (wndImage.ShowOverItem(rcItem, this, kHeaderDragImageOptions))
    {
        CRect rcImageScreen;
        ::GetWindowRect(wndImage.GetSafeHwnd(), &rcImageScreen);
        ::SetCursor(m_hCursorDrag);
        // -1 matches the start, when no marker is shown; the offset is one that no real move
        // gives, so the first move is always handled.
        int nLastDropPos = -1;
        CPoint ptLastOffset(-32767, -32767);
        for (;;)
        {
            if (!::IsWindow(hWnd))
                break;
            MSG msg;
            // The message is only looked at, so those that end the drag can stay queued for the
            // next reader.
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            {
                ::WaitMessage();
                continue;
            }
            if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWnd)
            {
                ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
                // The casts keep the sign: left of or above the header the coordinates are
                // negative, and 0xFFF6 has to become -10, not 65526.
                const CPoint ptClient(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                CPoint ptScreen(ptClient);
                ::ClientToScreen(hWnd, &ptScreen);
                const CPoint ptOffset(ptScreen.x - ptPressScreen.x, ptScreen.y - ptPressScreen.y);
                // Windows can send a move although the cursor stands still, for instance when a
                // window moves beneath it; such a move would only repeat the work.
                if (ptOffset == ptLastOffset)
                    continue;
                ptLastOffset = ptOffset;
                const int nDrop = HitTestDropPosition(ptClient);
                const int nDropPos = nDrop < 0 ? -1 : (nDrop == nCount ? nCount : ItemIndexToVisualOrder(nDrop));
                if (nDropPos != nLastDropPos)
                {
                    nLastDropPos = nDropPos;
                    // The marker's rectangle has no width, just the height of the gap. It stays
                    // empty when there is no drop position, and the height test below then refuses
                    // the drop.
                    CRect rcMarker(0, 0, 0, 0);
                    CRect rcEdge;
                    if (nDropPos == nCount)
                    {
                        if (GetItemRect(VisualOrderToItemIndex(nCount - 1), &rcEdge))
                            rcMarker.SetRect(rcEdge.right, rcEdge.top, rcEdge.right, rcEdge.bottom);
                    }
                    else if (nDropPos >= 0 && GetItemRect(nDrop, &rcEdge))
                        rcMarker.SetRect(rcEdge.left, rcEdge.top, rcEdge.left, rcEdge.bottom);
                    bool bDrop =
                        rcMarker.Height() > 0 && wndMarker.ShowOverItem(rcMarker, this, kHeaderDragMarkerOptions);
                    if (bDrop)
                    {
                        // The drop target changes together with the marker, so what is dropped
                        // goes where the user last saw it.
                        nDropItem = nDrop;
                        ::SetWindowPos(wndMarker.GetSafeHwnd(), wndImage.GetSafeHwnd(), 0, 0, 0, 0,
                                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                        ::SetCursor(m_hCursorDrag);
                    }
                    else
                    {
                        nDropItem = -1;
                        wndMarker.Dismiss();
                        ::SetCursor(m_hCursorNoDrop);
                    }
                }
                // The image is placed from its starting rectangle plus the whole offset, so errors
                // cannot add up over many moves.
                CRect rcImage(rcImageScreen);
                rcImage.OffsetRect(ptOffset);
                ::SetWindowPos(wndImage.GetSafeHwnd(), nullptr, rcImage.left, rcImage.top, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                wndImage.UpdateWindow();
                if (wndMarker.GetSafeHwnd() != nullptr)
                    wndMarker.UpdateWindow();
                ::UpdateWindow(hWnd);
                PumpPaintMessages(true, true, true);
                continue;
            }
            if (msg.message == WM_MOUSEWHEEL && msg.hwnd == hWnd)
            {
                ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
                continue;
            }
            // Any key message ends the drag, not just Escape. The message is removed, so the key
            // or the button release does not act a second time afterwards.
            if ((msg.message >= WM_KEYDOWN && msg.message <= WM_UNICHAR) || msg.message == WM_LBUTTONUP ||
                msg.message == WM_RBUTTONUP || msg.message == WM_MBUTTONUP)
            {
                ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
                // Escape cancels the drop; every other way out drops where
                // the marker stands.
                if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                    bCancelled = true;
                break;
            }
            if (EndsDragLeftQueued(msg, hWnd))
                break;
            // Left in the queue, so that the outer message loop still ends.
            if (msg.message == WM_QUIT)
                break;
            // A false answer means that WM_QUIT was taken out of the queue; it is posted again for
            // the outer loop.
            if (!AfxPumpMessage())
            {
                ::PostQuitMessage(0);
                break;
            }
        }
    }
    wndMarker.Dismiss();
    wndImage.Dismiss();
    if (::IsWindow(hWnd))
    {
        m_bDragging = false;
        EndTracking();
        UpdateCursor();
        // The move comes before HDN_ENDDRAG because the list view reads the new order from the
        // header when it gets that notification. A cancelled drag sends it too, with the order
        // unchanged.
        if (nDropItem >= 0 && !bCancelled)
            MoveItem(nItem, nDropItem);
        if (bNotify && ::GetParent(hWnd) != nullptr)
            SendHeaderNotify(HDN_ENDDRAG, nItem, 0);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    }
    return 0;
}
