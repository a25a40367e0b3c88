// Painting of CExtPopupMenuWnd: the paint pass over the item area (buffered
// in a memory DC), the owner's chances to paint the background, the left
// area and single items through the registered messages, the default item
// painting through the installed theme, the painted shadow, the combined
// area and the caption band of a ribbon application menu.
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/menu_internal.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

// The theme's menu-item record comes with the menu-item painters (see
// toolkit/menu/CMakeLists.txt).
#include "toolkit/theme/core/paint_menu_items.h"

#include <algorithm>

using ext_menu_detail::IsWnd;
using ext_menu_detail::PaintManagerOf;

namespace {

// Removes a rectangle (when not empty) from the DC's clip region.
void ExcludeRect(CDC& dc, const RECT& rc)
{
    if (!::IsRectEmpty(&rc))
        ::ExcludeClipRect(dc.m_hDC, rc.left, rc.top, rc.right, rc.bottom);
}

} // namespace

// ---------------------------------------------------------------------------
// The paint pass

void CExtPopupMenuWnd::PaintPopup(CDC& dc, bool bBuffered)
{
    // Paints the whole menu in numbered steps. With bBuffered the item area is composed in a
    // memory DC and copied over at the end, otherwise the same steps draw straight onto dc. The
    // shadow and the last pass over the combined area go onto dc in both cases.
    CExtPaintManager* pPM = PaintManagerOf(this);
    if (pPM == nullptr || dc.m_hDC == nullptr)
        return;
    // The menu can be painted without a window: the client size then comes from the layout, and
    // the steps that need child windows, the cursor or screen coordinates are left out.
    const bool bWindow = IsWnd(m_hWnd);
    // 1.
    if (bWindow)
        ExcludeChildAreas(dc.m_hDC, m_hWnd);
    // 2. Margins, shadow, client rectangle C and item area A (with the
    // borders).
    CRect M(0, 0, 0, 0);
    // M holds thicknesses, not a position. An item area of (3,3,103,203) with margins of 3 gives A
    // as (0,0,106,206), and A.top + M.top leads back to the first item row at 3.
    AdjustItemAreaRect(M);
    const int s = GetShadowSize();
    CRect C;
    if (bWindow)
        ::GetClientRect(m_hWnd, &C);
    else
        C = CRect(CPoint(0, 0), GetClientSizeForLayout());
    CRect A = m_rcItemArea;
    A.InflateRect(M.left, M.top, M.right, M.bottom);
    // 3.
    HPALETTE hOldPalette = nullptr;
    const bool bPalette =
        (::GetDeviceCaps(dc.m_hDC, RASTERCAPS) & RC_PALETTE) != 0 && pPM->m_paletteHalftone.GetSafeHandle() != nullptr;
    if (bPalette)
    {
        // The previous palette is kept for the last step, which puts it back into the caller's DC.
        // A null here means there is nothing to restore.
        hOldPalette = ::SelectPalette(dc.m_hDC, static_cast<HPALETTE>(pPM->m_paletteHalftone.GetSafeHandle()), FALSE);
        ::RealizePalette(dc.m_hDC);
    }
    pPM->ExcludePopupMenuCorners(this, dc, false);
    // 4.
    SIZE sizeCaption = {0, 0};
    CalcRibbonFileCaptionSize(sizeCaption);
    const bool bCaption = sizeCaption.cx > 0 && sizeCaption.cy > 0;
    CRect rcBuffer = A;
    // The caption band lies above the items, so the buffer has to grow upwards to hold it. With
    // A.top at 20, a top margin of 3 and a caption height of 20, the buffer starts at 0 and the
    // band runs from 3 to 23.
    if (bCaption)
        rcBuffer.top -= sizeCaption.cy;
    // 5. The item area goes through a memory DC.
    {
        CExtMemoryDC dcMem(
            &dc, &rcBuffer,
            bBuffered ? static_cast<DWORD>(CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND) : 0);
        HPALETTE hOldMemPalette = nullptr;
        if (bBuffered)
        {
            if (bPalette)
                hOldMemPalette =
                    ::SelectPalette(dcMem.m_hDC, static_cast<HPALETTE>(pPM->m_paletteHalftone.GetSafeHandle()), FALSE);
            // The memory DC has a clip region of its own, so cutting the corners out of the target
            // above doesn't cover it.
            pPM->ExcludePopupMenuCorners(this, dcMem, true);
        }
        // From here to the end of the block everything draws through D, so the steps needn't know
        // whether they are buffered.
        CDC& D = bBuffered ? static_cast<CDC&>(dcMem) : dc;
        // 6.
        HGDIOBJ hOldFont =
            ::SelectObject(D.m_hDC, pPM->m_FontNormal.GetSafeHandle() != nullptr ? pPM->m_FontNormal.GetSafeHandle()
                                                                                 : ::GetStockObject(DEFAULT_GUI_FONT));
        // 7. Background and border, unless the owner paints them.
        BackgroundDrawRecord bk;
        bk.m_pDC = &D;
        bk.m_rcItemArea = A;
        bk.m_pPopup = this;
        // The record lives on the stack and points to D, so the receiver may use it only while the
        // message is being handled. SendMessage returns after that, with the bits set by the
        // receiver.
        if (IsWnd(m_hWndCmdReceiver))
            ::SendMessage(m_hWndCmdReceiver, g_nMsgPopupDrawBackground, 0, reinterpret_cast<LPARAM>(&bk));
        // Background and border have separate bits, so an owner can paint one of them and leave
        // the other to the theme.
        if ((bk.m_nBits & BackgroundDrawRecord::BACKGROUND_PAINTED) == 0)
        {
            bool bDone = false;
            if (IsRowLayout() && (m_nTrackFlags & TPMX_PALETTE) != 0)
            {
                // The clip to A keeps the docker background within the menu. The state is saved
                // because this narrower clip must not reach the later steps.
                const int nSaved = ::SaveDC(D.m_hDC);
                ::IntersectClipRect(D.m_hDC, A.left, A.top, A.right, A.bottom);
                bDone = bWindow && pPM->PaintDockerBackground(true, &D, this);
                if (!bDone)
                    D.FillSolidRect(&A, pPM->GetColor(1000, this));
                ::RestoreDC(D.m_hDC, nSaved);
                // Set after either way of painting, so that the plain menu colour below doesn't
                // cover the result.
                bDone = true;
            }
            if (!bDone)
            {
                const COLORREF clr = pPM->GetMenuBackgroundColor(this);
                // A colour of -1 means that there is none, and the fill is skipped.
                if (clr != static_cast<COLORREF>(-1))
                    D.FillSolidRect(&A, clr);
            }
        }
        if ((bk.m_nBits & BackgroundDrawRecord::BORDER_PAINTED) == 0)
            pPM->PaintPopupMenuBorder(D, A, this);
        // 8. The caption band of a ribbon application menu.
        if (bCaption)
            PaintRibbonFileCaption(D, A.left + M.left, A.top + M.top - sizeCaption.cy, A.right - M.right,
                                   A.top + M.top);
        // 9. The resize band of a resizable menu.
        if ((m_nTrackFlags & TPMX_RIBBON_RESIZING) != 0)
        {
            CRect rcBorders(0, 0, 0, 0);
            pPM->GetPopupMenuBorderMetrics(rcBorders, this);
            int nHeight = 0, nGripper = 0;
            pPM->GetMenuResizeAreaSize(nHeight, nGripper, this);
            if (nHeight > 0)
            {
                // The band sits directly above the bottom border. With A.bottom at 206, a border
                // of 3 and a height of 10 it covers 193 to 203.
                const CRect rcBand(A.left + rcBorders.left, A.bottom - rcBorders.bottom - nHeight,
                                   A.right - rcBorders.right, A.bottom - rcBorders.bottom);
                pPM->PaintMenuResizeArea(D, rcBand, this);
            }
        }
        // 10. The elements and the border bands stay out of the items.
        const int nSavedClip = ::SaveDC(D.m_hDC);
        if (!m_rcExpandBtn.IsRectEmpty())
            ExcludeRect(D, CRect(C.left, m_rcExpandBtn.top, C.right, m_rcExpandBtn.bottom));
        if (!m_rcTearOffBtn.IsRectEmpty())
            ExcludeRect(D, CRect(C.left, m_rcTearOffBtn.top, C.right, m_rcTearOffBtn.bottom));
        const bool bScrolling = (m_nLayoutFlags & LAYOUT_SCROLLING) != 0;
        const int nLowest = CalcMaxScrollOffset();
        // A scroll strip is cut out only while there is something to scroll to on its side. At
        // offset 0 the upper strip stays open to the items, and at the lowest offset the lower one
        // does. Step 15 draws the buttons under the same conditions, and the two places have to
        // agree.
        if (bScrolling && m_nDyScrollOffset != 0)
            ExcludeRect(D, m_rcScrollTop);
        if (bScrolling && m_nDyScrollOffset != nLowest)
            ExcludeRect(D, m_rcScrollBottom);
        // Everything from the client top down to the first item row is closed to the items, the
        // caption band included. With A.top at 20 and a margin of 3 that is 0 to 23.
        if (A.top >= C.top)
            ExcludeRect(D, CRect(C.left, C.top, C.right, A.top + M.top));
        if (A.bottom <= C.bottom)
            ExcludeRect(D, CRect(C.left, A.bottom - M.bottom, C.right, C.bottom));
        // 11.
        PaintItems(D);
        PaintCustomizeDropMark(D);
        // 12.
        ::RestoreDC(D.m_hDC, nSavedClip);
        // The clip had to be restored first, or the buttons would fall into their own excluded
        // areas. The far-off start position keeps them from looking hot when there is no window to
        // convert the cursor position for.
        POINT ptCursor = {-32000, -32000};
        if (bWindow && ::GetCursorPos(&ptCursor))
            ::ScreenToClient(m_hWnd, &ptCursor);
        // 13.-15. Expand button, tear-off caption, scroll buttons.
        if (!m_rcExpandBtn.IsRectEmpty())
        {
            const bool bHot = m_rcExpandBtn.PtInRect(ptCursor) != FALSE;
            pPM->PaintMenuExpandButton(D, m_rcExpandBtn, bHot, bHot, this);
        }
        if (!m_rcTearOffBtn.IsRectEmpty())
        {
            const bool bHot = m_rcTearOffBtn.PtInRect(ptCursor) != FALSE && !IsCustomizeMode();
            pPM->PaintMenuTearOffBar(D, m_rcTearOffBtn, bHot, bHot, this);
        }
        if (bScrolling)
        {
            if (m_nDyScrollOffset != 0 && !m_rcScrollTop.IsRectEmpty())
                pPM->PaintMenuScrollButton(D, m_rcScrollTop.PtInRect(ptCursor) != FALSE, m_nScrollingDirection > 0,
                                           true, m_rcScrollTop, this);
            if (m_nDyScrollOffset != nLowest && !m_rcScrollBottom.IsRectEmpty())
                pPM->PaintMenuScrollButton(D, m_rcScrollBottom.PtInRect(ptCursor) != FALSE, m_nScrollingDirection < 0,
                                           false, m_rcScrollBottom, this);
        }
        // 16. The left area is the owner's.
        if (m_nLeftAreaWidth > 0 && IsWnd(m_hWndCmdReceiver))
        {
            // The area starts inside the left margin: with A.left at 0, a margin of 3 and a width
            // of 40 it runs from 3 to 43. Nothing is painted there by default, so without a
            // receiver it keeps the background.
            CRect rcLeft(A.left + M.left, A.top + M.top, A.left + M.left + m_nLeftAreaWidth, A.bottom - M.bottom);
            LeftAreaDrawRecord la;
            la.m_pDC = &D;
            la.m_pRectLeftArea = &rcLeft;
            la.m_pPopup = this;
            ::SendMessage(m_hWndCmdReceiver, g_nMsgPopupDrawLeftArea, 0, reinterpret_cast<LPARAM>(&la));
        }
        // 17. The combined area.
        if (IsCombinedAreaPresent() && bWindow)
        {
            ::SelectClipRgn(D.m_hDC, nullptr);
            // The clip is dropped first, which also lifts the cuts for child windows and corners.
            // The window is needed because the combined area is stored in screen coordinates.
            PaintCombinedArea(D, A);
        }
        // 18. The bottom buttons of a ribbon application menu are the
        // owner's.
        if ((TrackFlagsGet() & TPMX_RIBBON_FILE_MENU) != 0)
        {
            const struct
            {
                UINT nFlag;
                const CRect& rc;
                int nIndex;
            } buttons[] = {
                {TPMX_RIBBON_FILE_BUTTON_B, m_rcRibbonBtnB, IDX_RIBBON_FILE_MENU_BUTTON_B},
                {TPMX_RIBBON_FILE_BUTTON_A, m_rcRibbonBtnA, IDX_RIBBON_FILE_MENU_BUTTON_A},
            };
            for (const auto& b : buttons)
            {
                if ((m_nTrackFlags & b.nFlag) == 0 || b.rc.IsRectEmpty())
                    continue;
                ::SelectClipRgn(D.m_hDC, nullptr);
                // A fresh record for each button keeps the handled mark of one from carrying over
                // to the next.
                RibbonFileButtonQueryData q;
                q.m_pPopup = this;
                q.m_nMenuTrackFlag = b.nFlag;
                q.m_pDC = &D;
                q.m_rcButton = b.rc;
                // Hover follows the menu's current index and not the cursor position used for the
                // scroll and tear-off buttons.
                q.m_bHover = m_nCurIndex == b.nIndex;
                // Pressed as the button is held while painting.
                q.m_bPressed = q.m_bHover && (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
                // The command receiver is asked first, and the window notified of the menu's
                // closing only when the query is still unhandled. If neither answers, the button
                // isn't painted.
                if (IsWnd(m_hWndCmdReceiver))
                    ::SendMessage(m_hWndCmdReceiver, g_nMsgRibbonFileMenuButtonQuery, reinterpret_cast<WPARAM>(&q), 0);
                if (!q.m_bQueryHandled && IsWnd(m_hWndNotifyMenuClosed))
                    ::SendMessage(m_hWndNotifyMenuClosed, g_nMsgRibbonFileMenuButtonQuery, reinterpret_cast<WPARAM>(&q),
                                  0);
            }
        }
        // 19.-20.
        ::SelectObject(D.m_hDC, hOldFont);
        if (bBuffered)
        {
            // Palette and font are put back before the memory DC goes out of scope, so that it is
            // not destroyed with foreign objects selected.
            if (hOldMemPalette != nullptr)
                ::SelectPalette(dcMem.m_hDC, hOldMemPalette, FALSE);
            // Must come before the end of the block, where the memory DC is destroyed. Without
            // buffering the steps have already drawn onto the target.
            dcMem.FlushToTarget();
        }
    }
    // 21. The painted shadow, once the opening animation is over.
    if (UsesPaintedShadow() && IsAnimationFinished() && s > 0 && bWindow)
    {
        ::SelectClipRgn(dc.m_hDC, nullptr);
        // Mind the coordinates: the two exclude rectangles are passed in screen coordinates, while
        // A and rcCombined are in client ones, like the DC. Without a combined area both exclude
        // rectangles stay empty.
        CRect rcExclude1(0, 0, 0, 0), rcExclude2(0, 0, 0, 0);
        CRect rcCombined(0, 0, 0, 0);
        if (IsCombinedAreaPresent())
        {
            rcExclude1 = A;
            ClientToScreen(&rcExclude1);
            rcExclude2 = m_rcExcludeArea;
            rcCombined = m_rcExcludeArea;
            ScreenToClient(&rcCombined);
            // Only a top-level menu paints the shadow of the combined area. The menu itself is
            // clipped out meanwhile, so that this shadow doesn't fall on the finished items.
            if (IsTopLevel())
            {
                const int nSaved = ::SaveDC(dc.m_hDC);
                ExcludeRect(dc, A);
                m_wndShadow2.Paint(pPM, dc, rcCombined, rcExclude1, rcExclude2, s, 75, 100, true, true, false, m_hWnd);
                ::RestoreDC(dc.m_hDC, nSaved);
            }
            // Keeps the menu's own shadow, painted next, off the combined area.
            ExcludeRect(dc, rcCombined);
        }
        m_wndShadow1.Paint(pPM, dc, A, rcExclude1, rcExclude2, s, 75, 100, true, true, false, m_hWnd);
        ::SelectClipRgn(dc.m_hDC, nullptr);
    }
    // 22. The combined area once more, straight onto the target.
    if (IsCombinedAreaPresent() && bWindow)
    {
        ::SelectClipRgn(dc.m_hDC, nullptr);
        // The buffer of step 5 spans only A and the caption band. When buffering is on, the part
        // of the combined area outside that rectangle is reached only by this pass.
        CRect rcCombined = m_rcExcludeArea;
        ScreenToClient(&rcCombined);
        CExtMemoryDC dcCombined(&dc, &rcCombined, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        PaintCombinedArea(dcCombined, A);
        dcCombined.FlushToTarget();
    }
    // 23.
    if (hOldPalette != nullptr)
        ::SelectPalette(dc.m_hDC, hOldPalette, FALSE);
}

// Expects the item area in client coordinates, borders included, and converts the stored combined
// area itself, so the window must exist. The paint manager is used without a test because
// PaintPopup returns early when there is none.
void CExtPopupMenuWnd::PaintCombinedArea(CDC& dc, const RECT& rcItemArea)
{
    CExtPaintManager* pPM = PaintManagerOf(this);
    CRect rcCombined = m_rcExcludeArea;
    ScreenToClient(&rcCombined);
    // The joining border is painted after the items: it may fill the whole
    // menu rectangle, so the items inside the border stay clipped out.
    CRect rcMargins(0, 0, 0, 0);
    pPM->GetPopupMenuBorderMetrics(rcMargins, this);
    // Shrinks the item area by the border widths, which leaves the inner part to be protected:
    // (0,0,106,206) with borders of 3 becomes (3,3,103,203).
    CRect rcInside(rcItemArea);
    rcInside.DeflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
    const int nSaved = ::SaveDC(dc.m_hDC);
    if (!rcInside.IsRectEmpty())
        ::ExcludeClipRect(dc.m_hDC, rcInside.left, rcInside.top, rcInside.right, rcInside.bottom);
    pPM->PaintPopupMenuBorderAttached(dc, rcItemArea, rcCombined, m_nCombineAlign, this);
    ::RestoreDC(dc.m_hDC, nSaved);
    if (m_pCbPaintCombinedContent != nullptr)
    {
        CExtMemoryDC dcContent(&dc, &rcCombined, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_COPY_TARGET);
        // The content comes last and so lies over the joining border. The callback gets the area
        // in screen coordinates, whereas the DC was made for the client rectangle.
        m_pCbPaintCombinedContent(m_pCbPaintCombinedCookie, dcContent, *this, m_rcExcludeArea, m_nCombineAlign);
        dcContent.FlushToTarget();
    }
}

// ---------------------------------------------------------------------------
// Items

void CExtPopupMenuWnd::PaintItems(CDC& dc)
{
    CExtPaintManager* pPM = PaintManagerOf(this);
    if (pPM == nullptr)
        return;
    visible_items_t arr;
    // The painter works on this list and not on m_arrItems directly. Each entry holds the index of
    // its item, its rectangles and the flags about its neighbours.
    CollectVisibleItems(dc.m_hDC, arr);
    const bool bHighlight = g_bMenuHighlightRarely;
    CExtPopupMenuWnd* pTop = GetTopMenu();
    // The flag is read from the top menu, so sub-menus follow it without carrying it themselves.
    // In customize mode the default painting is used throughout.
    const bool bOwnerDraw = pTop != nullptr && (pTop->m_nTrackFlags & TPMX_OWNERDRAW_FIXED) != 0 && !IsCustomizeMode();
    const bool bRows = IsRowLayout();
    for (size_t i = 0; i < arr.size(); ++i)
    {
        VisibleItemDefinition_t& vi = arr[i];
        MENUITEMDATA& item = m_arrItems[vi.m_nIndex];
        // Separators are dealt with before a draw record is built, so an owner-draw receiver is
        // not asked about them.
        if ((vi.m_nHelperFlags & VisibleItemDefinition_t::SEPARATOR) != 0)
        {
            // Between rows of tool-button-like items, and after such an
            // item, the separator is the bars' line, not the column's.
            if (bRows || (i > 0 && m_arrItems[arr[i - 1].m_nIndex].IsCompact()))
            {
                pPM->PaintSeparator(dc, vi.m_rcItem, false, true, this);
                continue;
            }
            const bool bRarely = bHighlight && (vi.m_nHelperFlags & VisibleItemDefinition_t::RARELY) != 0;
            const bool bLook = (item.m_nFlagsB & MENUITEMDATA::B_APP_MENU_LOOK) != 0 || IsRibbonApplicationMenu();
            pPM->PaintMenuSeparator(dc, vi.m_rcItem, item.m_nIconAreaWidth, bRarely, bLook, this);
            continue;
        }
        // The record points into the list and the item array, so it is good only until this item
        // is done.
        ItemDrawRecord record;
        record.m_pDC = &dc;
        record.m_pRectItem = &vi.m_rcItem;
        record.m_pRectItemWithIndents = &vi.m_rcItemWithIndents;
        record.m_pItemData = &item;
        record.m_pPopup = this;
        if ((vi.m_nHelperFlags & VisibleItemDefinition_t::POPUP) != 0)
            record.m_nBits |= ItemDrawRecord::POPUP;
        // The rarely-used bits are passed on only while highlighting is switched on. Otherwise
        // such items look like their neighbours.
        if (bHighlight)
        {
            if ((vi.m_nHelperFlags & VisibleItemDefinition_t::RARELY) != 0)
                record.m_nBits |= ItemDrawRecord::RARELY;
            if ((vi.m_nHelperFlags & VisibleItemDefinition_t::RARELY_PREV) != 0)
                record.m_nBits |= ItemDrawRecord::RARELY_PREV;
            if ((vi.m_nHelperFlags & VisibleItemDefinition_t::RARELY_NEXT) != 0)
                record.m_nBits |= ItemDrawRecord::RARELY_NEXT;
        }
        if (bOwnerDraw)
        {
            // A non-zero answer means that the owner has painted the item. On zero, or without a
            // receiver, the default painting follows with the owner-draw bit still set in the
            // record.
            record.m_nBits |= ItemDrawRecord::OWNER_DRAW;
            if (IsWnd(m_hWndCmdReceiver) &&
                ::SendMessage(m_hWndCmdReceiver, g_nMsgPopupDrawItem, 0, reinterpret_cast<LPARAM>(&record)) != 0)
                continue;
        }
        PaintItemDefault(record);
    }
}

// Turns an item's state into one of two theme records: a push button for a compact item, a menu
// row for the others. The skip arguments leave out the icon or the text, and skipping the text
// drops the accelerator as well.
void CExtPopupMenuWnd::PaintItemDefault(ItemDrawRecord& record, bool bSkipIcon, bool bSkipText)
{
    CExtPaintManager* pPM = PaintManagerOf(this);
    if (pPM == nullptr || record.m_pDC == nullptr || record.m_pItemData == nullptr)
        return;
    CDC& dc = *record.m_pDC;
    MENUITEMDATA& item = *record.m_pItemData;
    const bool bSelected = (item.m_nFlagsA & MENUITEMDATA::A_SELECTED) != 0;
    // A greyed popup item looks disabled; another one without a command-tree
    // node looks enabled.
    const bool bEnabled = item.IsPopup() ? (item.m_nFlagsA & MENUITEMDATA::A_DISABLED_POPUP) == 0 &&
                                               (item.IsEnabled() || item.m_pCmdNode == nullptr)
                                         : item.IsEnabled();
    // The child window can exist without being shown, so only a visible one counts as an open
    // sub-menu.
    const bool bSubMenuOpen =
        item.IsPopup() && IsWnd(item.m_pWndChild->m_hWnd) && ::IsWindowVisible(item.m_pWndChild->m_hWnd);
    CExtCmdIcon* pIcon = bSkipIcon ? nullptr : const_cast<CExtCmdIcon*>(item.GetIconPtr());
    const CString sText = bSkipText ? CString() : item.GetText();
    const UINT nCmdID = item.IsPopup() ? 0 : item.GetCmdID();
    // A compact item with an in-place edit takes the menu-row path below, which passes on the
    // edit's rectangle and text. For the button, an open sub-menu counts the same as a check.
    if (item.IsCompact() && !item.IsInplaceEdit())
    {
        // A compact item is a flat push button.
        CExtPaintManager::PushButtonPaintData data(this, true, *record.m_pRectItem, sText, pIcon, true, bSelected,
                                                   item.IsChecked() || bSubMenuOpen, false, bEnabled, false, false,
                                                   false, 9, nullptr, item.IsPopup());
        data.m_nIconAlign = 8;
        data.m_rcContentPadding = {1, 1, 1, 1};
        data.m_rcIconPadding = {2, 1, 1, 1};
        data.m_rcTextMargins = {1, 1, 1, 1};
        pPM->PaintPushButtonPart(dc, data);
        return;
    }
    const CString sAccel = bSkipText || (TrackFlagsGet() & TPMX_NO_ACCEL_COLUMN) != 0 ? CString() : item.GetAccelText();
    const bool bCommand = !item.IsPopup();
    // Only identifiers from 0xF000 to 0xF1EF are passed on as system commands. SC_CLOSE, 0xF060,
    // goes through, while 0xE100 becomes 0. Popup items have had their identifier set to 0 above
    // and never qualify.
    const UINT nSysCmd = nCmdID >= 0xF000 && nCmdID <= 0xF1EF ? nCmdID : 0;
    HFONT hFont = nullptr;
    // Without a bold font the handle stays null and the choice of font is left to the theme.
    if ((item.IsBold() || (item.m_nFlagsC & MENUITEMDATA::C_DEFAULT) != 0) &&
        pPM->m_FontBold.GetSafeHandle() != nullptr)
        hFont = static_cast<HFONT>(pPM->m_FontBold.GetSafeHandle());
    CExtPaintManager::MenuItemPaintData data(
        this, *record.m_pRectItemWithIndents, *record.m_pRectItem, item.m_nIconAreaWidth, sText, sAccel, pIcon,
        // A radio item is checked and radio: it shows the bullet, not the
        // check mark.
        item.IsPopup(), bSelected, bCommand && item.IsChecked() && !item.IsRadio(), bCommand && item.IsRadio(),
        bCommand && item.IsIndeterminate(), bEnabled, (record.m_nBits & ItemDrawRecord::RARELY) != 0,
        (record.m_nBits & ItemDrawRecord::RARELY_PREV) != 0, (record.m_nBits & ItemDrawRecord::RARELY_NEXT) != 0,
        nSysCmd, hFont);
    // In help mode a split item is painted as an undivided one.
    data.m_bSplitSubMenu = item.IsSplitItem() && !IsHelpMode();
    data.m_bLargeItem = (item.m_nFlagsB & MENUITEMDATA::B_BIG_ACCENT) != 0;
    data.m_bOwnerPaintsIconArea = (item.m_nFlagsB & MENUITEMDATA::B_APP_MENU_LOOK) != 0 || IsRibbonApplicationMenu();
    data.m_bSubMenuOpen = bSubMenuOpen;
    CString sHosted;
    if (item.IsInplaceEdit())
    {
        // The rectangle is derived from the item's current one, so the painted field moves with
        // the item when the menu scrolls.
        data.m_rcHostedControl = item.GetInplaceEditRect(*record.m_pRectItem, pPM);
        data.m_sHostedControlText = item.GetInplaceEditText();
    }
    pPM->PaintMenuItem(dc, data);
}

// ---------------------------------------------------------------------------
// Resources and repainting

void CExtPopupMenuWnd::ReleaseResources()
{
    // Can run before the window exists or after it is gone, as only the timer depends on the
    // handle.
    m_rgnWnd.DeleteObject();
    m_wndShadow1.Reset();
    m_wndShadow2.Reset();
    DeleteAnimationImages();
    if (IsWnd(m_hWnd))
        GetPopupTimer()->KillTimer(m_hWnd, ID_TIMER_ANIMATION);
}

void CExtPopupMenuWnd::RefreshMenuChain()
{
    // Repaints the chain from the root outwards. Each menu hides itself and then calls its parent,
    // and the root lets the windows below repaint. As the calls return, the menus are shown and
    // painted again, parents first. For A with sub-menu B and its sub-menu C, the order is hide C,
    // B, A and then paint A, B, C. The shadows are reset first so that they are not reused over a
    // changed background.
    m_wndShadow1.Reset();
    m_wndShadow2.Reset();
    if (!IsWnd(m_hWnd))
        return;
    // With a separate shadow window the menu stays visible, and only the repainting remains.
    const bool bLayeredShadow = IsWnd(m_ctrlShadow.GetSafeHwnd());
    if (!bLayeredShadow)
        ::ShowWindow(m_hWnd, SW_HIDE);
    if (m_pWndParentMenu != nullptr)
        m_pWndParentMenu->RefreshMenuChain();
    else
    {
        HWND hWndTop = IsWnd(m_hWndCmdReceiver) ? ::GetAncestor(m_hWndCmdReceiver, GA_ROOT) : nullptr;
        if (IsWnd(hWndTop))
            ::UpdateWindow(hWndTop);
        // Lets the uncovered windows paint before any menu is shown again. Handling messages can
        // destroy this menu's window, which is why the handle is tested once more below.
        PumpPaintMessages();
    }
    if (!IsWnd(m_hWnd))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW |
                       SWP_NOOWNERZORDER);
    // The window was shown again without activation or redraw, so its content is painted here
    // directly instead of waiting for a paint message.
    CClientDC dc(this);
    PaintPopup(dc, true);
}

// ---------------------------------------------------------------------------
// The caption band of a ribbon application menu

void CExtPopupMenuWnd::SetRibbonFileCaption(LPCTSTR sText)
{
    m_sRibbonFileCaption = sText != nullptr ? sText : "";
    // Clearing the stored size makes the next CalcRibbonFileCaptionSize measure the new text.
    m_sizeRibbonFileCaption = CSize(0, 0);
}

void CExtPopupMenuWnd::CalcRibbonFileCaptionSize(SIZE& size)
{
    // The stored size counts only when both sides are positive. An empty caption therefore gives 0
    // by 0 on each call, which PaintPopup reads as no band.
    if (m_sizeRibbonFileCaption.cx > 0 && m_sizeRibbonFileCaption.cy > 0)
    {
        size = m_sizeRibbonFileCaption;
        return;
    }
    size = {0, 0};
    if (m_sRibbonFileCaption.IsEmpty())
        return;
    CExtPaintManager* pPM = PaintManagerOf(this);
    if (pPM == nullptr)
        return;
    // A DC of the whole screen is enough for measuring and works before the menu has a window.
    CWindowDC dc(nullptr);
    pPM->MeasureMenuCaption(size, dc, m_sRibbonFileCaption, this);
    m_sizeRibbonFileCaption = size;
}

void CExtPopupMenuWnd::PaintRibbonFileCaption(CDC& dc, int left, int top, int right, int bottom)
{
    const CRect rc(left, top, right, bottom);
    // Relies on the stored size, so CalcRibbonFileCaptionSize has to run first, as it does in step
    // 4 of PaintPopup. A band wholly outside the clip region is skipped.
    if (m_sizeRibbonFileCaption.cx <= 0 || m_sizeRibbonFileCaption.cy <= 0 || rc.IsRectEmpty() ||
        !::RectVisible(dc.m_hDC, &rc))
        return;
    CExtPaintManager* pPM = PaintManagerOf(this);
    if (pPM != nullptr)
        pPM->PaintMenuCaption(dc, rc, m_sRibbonFileCaption, this);
}

// ---------------------------------------------------------------------------
// What the theme reads of the menu

bool CExtPopupMenuWnd::IsRibbonStyleChain()
{
    // One menu with the flag is enough, whether it is this one or any parent up to the root. The
    // flag of a sub-menu doesn't affect the menus above it.
    for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->GetParentMenuWnd())
        if ((pMenu->TrackFlagsGet() & TPMX_RIBBON_MODE) != 0)
            return true;
    return false;
}

void CExtPopupMenuWnd::GetMenuClientRect(RECT& rcClient)
{
    ::SetRectEmpty(&rcClient);
    // Without a window the caller gets an empty rectangle, not stale values.
    if (GetSafeHwnd() != nullptr)
        ::GetClientRect(GetSafeHwnd(), &rcClient);
}

CObject* CExtPopupMenuWnd::GetPopupOwnerBar()
{
    const HWND hWndBar = GetOwnerBarHwnd();
    // The permanent map returns only a CWnd object that is already attached to the handle.
    // FromHandle would create a temporary wrapper instead, which doesn't have the bar's real
    // class.
    return hWndBar != nullptr ? CWnd::FromHandlePermanent(hWndBar) : nullptr;
}
