// Geometry of CExtPopupMenuWnd's window and the operations on the chain of
// open menus: the window size, the window rectangle kept on the monitor
// (flipped to the other side of the exclusion rectangle when it does not fit,
// joined with it into one shape when combined), closing, activation, hit
// tests against the chain and the delivery of a chosen command.
#include "toolkit/menu/popup_menu_wnd.h"

#include "framework/framework_ids.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_ribbon_services.h"
#include "toolkit/menu/sound_player.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

using ext_menu_detail::IsWnd;

namespace {

// The idle prompt in the status bar of the frame that owns hWnd.
void ShowIdlePrompt(HWND hWnd)
{
    // A null or already destroyed window gets no prompt, so CloseMenu can call this without
    // checking its receiver first.
    if (!IsWnd(hWnd))
        return;
    // GA_ROOT follows the parent chain but not owners, so a receiver inside a popup frame gets the
    // prompt in that frame, not in the frame that owns it.
    HWND hWndFrame = ::GetAncestor(hWnd, GA_ROOT);
    if (IsWnd(hWndFrame))
        ::SendMessage(hWndFrame, WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Content in rows

void CExtPopupMenuWnd::RecalcContentSizeInRows()
{
    // Works in two passes. The first sets each item's flags and measures it; the second reads the
    // measured sizes and stacks them in rows, adding row heights and keeping the widest row.
    // GetOuterSize is used only in the second pass because it needs the measurement of the first.
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        pPM = g_PaintManager.GetPM();
    // A separator takes a row of its own, three pixels higher than the theme's separator; with no
    // paint manager at all this is 6 + 3 = 9.
    const int nSeparatorRow = (pPM != nullptr ? pPM->GetMenuSeparatorHeight() : 6) + 3;
    for (MENUITEMDATA& item : m_arrItems)
    {
        item.m_pOwner = this;
        item.m_rcItem.SetRectEmpty();
        item.m_rcKeyTipAnchor.SetRectEmpty();
        item.m_nFlagsA |= MENUITEMDATA::A_COMPACT;
        // Without text the item shows its icon only.
        if (!item.IsSeparator() && item.m_pCmdNode == nullptr && item.m_sItemText.IsEmpty())
            item.m_nFlagsC |= MENUITEMDATA::C_ICON_ONLY;
        item.MeasureItem(pPM);
        item.SetDisplayed(true);
        // A popup item's sub-menu has its content size refreshed along with this one, so a change
        // here also reaches the menus below.
        if (item.IsPopup())
            item.m_pWndChild->RecalcContentSize();
    }
    int nHeight = 0;
    int nWidest = 0;
    const int nCount = ItemGetCount();
    // The loop has no step of its own: a pass consumes either one separator or one row. The row
    // loop starts on an item that is not a separator, so it takes at least that one and i moves
    // forward.
    for (int i = 0; i < nCount;)
    {
        if (m_arrItems[i].IsSeparator())
        {
            nHeight += nSeparatorRow;
            ++i;
            continue;
        }
        int nRowHeight = 0;
        int nRowWidth = 0;
        const int nRowStart = i;
        for (; i < nCount && !m_arrItems[i].IsSeparator(); ++i)
        {
            const MENUITEMDATA& item = m_arrItems[i];
            const CSize sizeOuter = item.GetOuterSize();
            nRowHeight = std::max(nRowHeight, static_cast<int>(sizeOuter.cy));
            // Each item adds two pixels to its row, and an in-place edit adds 3 more when it opens
            // the row or 6 more after another item. An icon of 20 followed by an edit of 60 gives
            // (20 + 2) + (60 + 2 + 6) = 90.
            nRowWidth += sizeOuter.cx + 2;
            if (item.IsInplaceEdit())
                nRowWidth += i == nRowStart ? 3 : 6;
            if (IsRowBreakAfter(i))
            {
                ++i;
                break;
            }
        }
        nHeight += nRowHeight;
        nWidest = std::max(nWidest, nRowWidth);
    }
    // AdjustItemAreaRect is given a zero rectangle, so what it leaves in the four fields are
    // margin widths, not coordinates. That is why left and right are added together below.
    CRect M(0, 0, 0, 0);
    AdjustItemAreaRect(M);
    const int cx = std::max(20, static_cast<int>(nWidest + M.left + M.right + 3));
    // The sum is made in 64 bits so that adding the border cannot wrap around. A height below 10
    // or beyond the int range becomes 10: a menu without items has 0 + 3 = 3 and ends up 10 high.
    long long cy = static_cast<long long>(nHeight) + 3;
    if (cy < 10 || cy > 2147483647LL)
        cy = 10;
    m_nLayoutFlags &= static_cast<BYTE>(~LAYOUT_HIDDEN_ITEMS);
    SetContentSize(CSize(cx, static_cast<int>(cy)));
}

// Marks the items after which a new row starts, filling each row until it has reached the target
// length. A negative or too large nLast means up to the last item. The widths come from
// GetOuterSize, so the items must have been measured before.
void CExtPopupMenuWnd::CalcRowBreaks(bool bAuto, int nFirst, int nLast)
{
    const int nCount = ItemGetCount();
    if (nCount == 0)
        return;
    nFirst = std::max(0, nFirst);
    if (nLast < 0 || nLast >= nCount)
        nLast = nCount - 1;
    // Old breaks are cleared in the given range only; breaks outside it stay. This comes before
    // the early return below, so a short range ends up with no breaks rather than with stale ones.
    for (int i = nFirst; i <= nLast; ++i)
        m_arrItems[i].m_nFlagsA &= static_cast<BYTE>(~MENUITEMDATA::A_ROW_BREAK);
    int nTotal = 0;
    for (int i = nFirst; i <= nLast; ++i)
        if (!m_arrItems[i].IsSeparator())
            nTotal += m_arrItems[i].GetOuterSize().cx + 6;
    if (bAuto && nTotal < 150)
        return;
    // A row aims at a quarter of the total width but at least 150: a total of 1000 gives 250, a
    // total of 400 gives 150 instead of 100.
    const int nRowLength = std::max(150, nTotal * 25 / 100);
    int nAccumulated = 0;
    for (int i = nFirst; i <= nLast; ++i)
    {
        const MENUITEMDATA& item = m_arrItems[i];
        if (item.IsSeparator())
        {
            nAccumulated = 0;
            continue;
        }
        // The length is tested before the item is added, so the break goes on the previous item
        // and a row may exceed the target by part of an item. Ten items counting 100 each have a
        // target of 250: the sum reaches 300 at the fourth item, the third gets the break, and the
        // rows hold 3, 3, 3 and 1.
        if (nAccumulated >= nRowLength)
        {
            const int nBreak = i == nFirst ? i : i - 1;
            m_arrItems[nBreak].m_nFlagsA |= MENUITEMDATA::A_ROW_BREAK;
            nAccumulated = 0;
        }
        nAccumulated += item.GetOuterSize().cx + 6;
    }
}

// ---------------------------------------------------------------------------
// Size

bool CExtPopupMenuWnd::GetApplicationMenuPane(CRect& rcPane, CSize& sizeMinimal)
{
    // A sub-menu of a top-level ribbon application menu goes over the
    // application menu's right pane.
    CExtPopupMenuWnd* pParent = m_pWndParentMenu;
    // The order of the tests matters: the service and the parent are checked for null before
    // either is used. The two outputs are written only when the function returns true, so callers
    // must not read them otherwise.
    if (CExtServices::Installed<CExtPopupMenuRibbonServices>() == nullptr || pParent == nullptr ||
        !pParent->IsTopLevel() || (pParent->m_nTrackFlags & TPMX_RIBBON_FILE_MENU) == 0)
        return false;
    RECT rc = {0, 0, 0, 0};
    SIZE size = {0, 0};
    if (!CExtServices::Installed<CExtPopupMenuRibbonServices>()->GetApplicationMenuRightPane(pParent, rc, size))
        return false;
    rcPane = rc;
    sizeMinimal = size;
    return true;
}

// Adds up the content, the item area's margins, the left area and the shadow, which is counted
// once because it lies on the right and bottom sides only. The tear-off caption is not included;
// CalcWindowRectPass adds it.
void CExtPopupMenuWnd::CalcWindowSize(SIZE& size)
{
    const int s = GetShadowSize();
    CRect M(0, 0, 0, 0);
    AdjustItemAreaRect(M);
    const CSize sizeContent = GetContentSize();
    int cx = m_nLeftAreaWidth + M.left + M.right + s + sizeContent.cx;
    int cy = M.top + M.bottom + s + sizeContent.cy;
    if ((m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) != 0)
        cy += GetScrollButtonHeight();
    // Even an empty menu keeps room for its shadow and a small body: with a shadow of 4 both sides
    // are at least 18. The height then gains one pixel, and one more when no item is displayed, so
    // the least height is 19 or 20.
    cx = std::max(cx, 2 * s + 10);
    cy = std::max(cy, 2 * s + 10);
    cy += 1;
    const bool bAnyDisplayed =
        std::any_of(m_arrItems.begin(), m_arrItems.end(), [](const MENUITEMDATA& item) { return item.IsDisplayed(); });
    if (!bAnyDisplayed)
        cy += 1;
    CRect rcPane;
    CSize sizePane;
    // The pane's minimum includes the shadow, which is taken off here in the same way as in
    // CalcWindowRectPass, so the two agree on the size of a menu laid over the pane.
    if (GetApplicationMenuPane(rcPane, sizePane))
    {
        cx = std::max(cx, static_cast<int>(sizePane.cx - s));
        cy = std::max(cy, static_cast<int>(sizePane.cy - s));
    }
    SIZE sizeCaption = {0, 0};
    CalcRibbonFileCaptionSize(sizeCaption);
    if (sizeCaption.cx > 0 && sizeCaption.cy > 0)
        cx = std::max(cx, static_cast<int>(sizeCaption.cx + M.left + M.right));
    size.cx = cx;
    size.cy = cy;
}

// ---------------------------------------------------------------------------
// Rectangle

void CExtPopupMenuWnd::QueryMonitorArea(const RECT& rcWhere, RECT& rcArea)
{
    MonitorAreas areas;
    GetMonitorAreasFromRect(areas, rcWhere);
    rcArea = g_bUseDesktopWorkArea ? areas.m_rcWorkArea : areas.m_rcMonitor;
}

// The code names the menu edge that meets the exclusion rectangle, so LEFTALIGN places the menu to
// its right. With E = (100, 50, 200, 70) and a menu of 80 by 120 the origins are (200, 50) for
// left, (20, 50) for right, (100, 70) for top and (100, -70) for bottom. Both centred codes use
// the tracking point instead, and without exclusion the tracking point is taken as it is.
CPoint CExtPopupMenuWnd::CalcOriginForAlignment(int nCode, const SIZE& size) const
{
    if ((m_nPopupFlags & 1) == 0)
        return m_ptTrack;
    const CRect& E = m_rcExcludeArea;
    switch (nCode)
    {
    case TPMX_LEFTALIGN:
        return CPoint(E.right, E.top);
    case TPMX_CENTERALIGN:
        return CPoint(m_ptTrack.x - size.cx / 2, m_ptTrack.y);
    case TPMX_RIGHTALIGN:
        return CPoint(E.left - size.cx, E.top);
    case TPMX_TOPALIGN:
        return CPoint(E.left, E.bottom);
    case TPMX_VCENTERALIGN:
        return CPoint(m_ptTrack.x, m_ptTrack.y - size.cy / 2);
    case TPMX_BOTTOMALIGN:
        return CPoint(E.left, E.top - size.cy);
    default:
        return m_ptTrack;
    }
}

void CExtPopupMenuWnd::CalcWindowRect(RECT& rcResult)
{
    // Each restart below removes its reason (the code becomes 6 once, the
    // combination is dropped once), so the loop ends.
    for (int nPass = 0; nPass < 4; ++nPass)
        if (CalcWindowRectPass(rcResult))
            return;
}

// One attempt at the placement. False means that the alignment or the combined flag has been
// changed in the members and the whole calculation must run again from them; rcResult is written
// only when true is returned. The item area, the region, the scrolling flag and the combined side
// are by-products that must match that rectangle.
bool CExtPopupMenuWnd::CalcWindowRectPass(RECT& rcResult)
{
    // What an earlier pass or an earlier placement left is cleared here, because the steps below
    // only ever set these two and do not reset them.
    m_nCombineAlign = COMBINED_NONE;
    m_nLayoutFlags &= static_cast<BYTE>(~LAYOUT_SCROLLING);
    const bool bExclude = (m_nPopupFlags & 1) != 0;
    bool bCombined = (m_nPopupFlags & 2) != 0;
    const bool bTopLevel = IsTopLevel() || m_pWndParentMenu == nullptr;
    const bool bRTL = IsRightToLeft();
    const CRect E = m_rcExcludeArea;

    // 1. The monitor area.
    CRect rcWhere;
    // The monitor is chosen by the exclusion rectangle first, then by the parent's window, then by
    // the origin. The last case uses one pixel by one, since an empty rectangle would intersect no
    // monitor.
    if (bExclude)
        rcWhere = E;
    else if (m_pWndParentMenu != nullptr && IsWnd(m_pWndParentMenu->m_hWnd))
        ::GetWindowRect(m_pWndParentMenu->m_hWnd, &rcWhere);
    else
        rcWhere.SetRect(m_ptWndOrigin.x, m_ptWndOrigin.y, m_ptWndOrigin.x + 1, m_ptWndOrigin.y + 1);
    CRect M;
    QueryMonitorArea(rcWhere, M);

    // 2. The size.
    CSize size;
    CalcWindowSize(size);
    if (IsTearOffEnabled())
        size.cy += GetTearOffCaptionHeight();
    const int s = GetShadowSize();
    CRect rcMargins(0, 0, 0, 0);
    AdjustItemAreaRect(rcMargins);

    // 3. A sub-menu without its own alignment opens beside its item: on the
    // side its parent opened to, else away from the grandparent's centre.
    int nCode = static_cast<int>(m_nTrackFlags & TPMX_ALIGN_MASK);
    if (!bTopLevel && nCode == 0 && !bCombined)
    {
        const int nParentCode = static_cast<int>(m_pWndParentMenu->m_nTrackFlags & TPMX_ALIGN_MASK);
        if (nParentCode == TPMX_LEFTALIGN || nParentCode == TPMX_RIGHTALIGN)
            nCode = nParentCode;
        else
        {
            nCode = TPMX_LEFTALIGN;
            CExtPopupMenuWnd* pGrand = m_pWndParentMenu->m_pWndParentMenu;
            if (pGrand != nullptr && IsWnd(pGrand->m_hWnd) && IsWnd(m_pWndParentMenu->m_hWnd))
            {
                CRect rcParent, rcGrand;
                ::GetWindowRect(m_pWndParentMenu->m_hWnd, &rcParent);
                ::GetWindowRect(pGrand->m_hWnd, &rcGrand);
                // A chain that already runs leftwards goes on leftwards: a parent centred at x =
                // 300 with a grandparent centred at 500 gives right alignment.
                if (rcParent.CenterPoint().x < rcGrand.CenterPoint().x)
                    nCode = TPMX_RIGHTALIGN;
            }
        }
        // The chosen side is stored in the track flags, so that sub-menus of this menu can inherit
        // it as their parent's code and a repeated pass finds it already set.
        m_nTrackFlags = (m_nTrackFlags & ~static_cast<UINT>(TPMX_ALIGN_MASK)) | static_cast<UINT>(nCode);
        m_ptWndOrigin = CalcOriginForAlignment(nCode, size);
    }

    // 4. The rectangle at the origin; a combined one overlaps its area by a
    // pixel.
    CRect rc(m_ptWndOrigin, size);
    // The window's right and bottom edges include the shadow, so a menu that meets its area with
    // one of these sides is moved by s + 1 to make the bodies overlap. With s = 4 and E.top = 100,
    // a bottom-aligned menu moves from bottom 100 to 105, and its body ends at 101.
    if (bCombined)
    {
        switch (nCode)
        {
        case TPMX_TOPALIGN:
            rc.OffsetRect(0, -1);
            break;
        case TPMX_LEFTALIGN:
            rc.OffsetRect(-1, 0);
            break;
        case TPMX_BOTTOMALIGN:
            rc.OffsetRect(0, s + 1);
            break;
        case TPMX_RIGHTALIGN:
            if (!(bRTL && !bTopLevel))
                rc.OffsetRect(s + 1, 0);
            break;
        default:
            break;
        }
    }
    if (bRTL && bExclude && (nCode == TPMX_TOPALIGN || nCode == TPMX_BOTTOMALIGN))
        rc.OffsetRect(E.right - rc.right, 0);

    // 5. Over the right pane of a ribbon application menu.
    CRect rcPane;
    CSize sizePane;
    // This placement returns at once and skips the monitor limits and the side changes below: the
    // pane's position decides, and it is only enlarged when it is smaller than the minimum.
    if (GetApplicationMenuPane(rcPane, sizePane))
    {
        rcPane.right = std::max(rcPane.right, rcPane.left + sizePane.cx - s);
        rcPane.bottom = std::max(rcPane.bottom, rcPane.top + sizePane.cy - s);
        m_rgnWnd.DeleteObject();
        m_rcWindowItemArea.SetRect(0, 0, sizePane.cx - s, sizePane.cy - s);
        rcResult = rcPane;
        return true;
    }

    // 6. Inside the monitor area.
    if (rc.bottom > M.bottom)
    {
        // A menu starting at the top of its item is pulled up until its last row is level with the
        // item. For E from 480 to 500, a height of 204, a shadow of 4 and a top margin of 3, the
        // shift is 20 - 204 + 7 = -177, so 480..684 becomes 303..507. If it still sticks out, it
        // is pushed to the monitor's edge, or without exclusion it opens upwards from the origin.
        if (bExclude)
        {
            const int nExtra = bCombined ? s : s + rcMargins.top;
            rc.OffsetRect(0, E.Height() - rc.Height() + nExtra);
        }
        if (rc.bottom > M.bottom)
        {
            if (bExclude)
                rc.OffsetRect(0, M.bottom - rc.bottom);
            else
                rc.OffsetRect(0, m_ptWndOrigin.y - rc.bottom);
        }
    }
    if (rc.top < M.top)
        rc.OffsetRect(0, M.top - rc.top);
    if (rc.right > M.right)
    {
        // A sub-menu first tries the other side of its item and is pushed to the monitor's edge
        // only when that fails too; a top-level menu with an exclusion rectangle goes straight to
        // the edge. Without exclusion the menu ends at the origin instead of starting there.
        if (!bTopLevel && bExclude)
            rc.OffsetRect(E.left - rc.right, 0);
        if (rc.right > M.right)
        {
            if (bExclude)
                rc.OffsetRect(M.right - rc.right, 0);
            else
                rc.OffsetRect(m_ptWndOrigin.x - rc.right, 0);
        }
    }
    if (rc.left < M.left)
    {
        if (!bTopLevel && bExclude)
            rc.OffsetRect(E.right - rc.left, 0);
        if (rc.left < M.left)
            rc.OffsetRect(M.left - rc.left, 0);
    }

    // 7. The side of the exclusion rectangle with room for the menu.
    if ((bExclude || bCombined) && (bCombined || CRect().IntersectRect(rc, E)))
    {
        const int nOffset = bCombined ? 1 : 0;
        const int nRoomBelow = M.bottom - E.bottom;
        const int nRoomAbove = E.top - M.top;
        const int nRoomLeft = E.left - M.left;
        const int nRoomRight = M.right - E.right;
        switch (nCode)
        {
        case TPMX_TOPALIGN:
            // A menu that exactly fills the room also changes side: with 200 pixels below, a
            // height of 200 flips and 199 stays. The flip does not ask whether there is more room
            // above, and the bottom-aligned case has no flip back, so the two cannot alternate.
            if (rc.Height() >= nRoomBelow)
            {
                // A menu that is already on screen is hidden before it moves, and the receiver's
                // top window is repainted at once if the menu had covered part of it.
                if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
                {
                    CRect rcOld;
                    ::GetWindowRect(m_hWnd, &rcOld);
                    ::ShowWindow(m_hWnd, SW_HIDE);
                    ReleaseResources();
                    HWND hWndTop = m_hWndCmdReceiver != nullptr ? ::GetAncestor(m_hWndCmdReceiver, GA_ROOT) : nullptr;
                    if (IsWnd(hWndTop))
                    {
                        CRect rcTop;
                        ::GetWindowRect(hWndTop, &rcTop);
                        if (CRect().IntersectRect(rcTop, rcOld))
                            ::UpdateWindow(hWndTop);
                    }
                }
                m_nTrackFlags = (m_nTrackFlags & ~static_cast<UINT>(TPMX_ALIGN_MASK)) | TPMX_BOTTOMALIGN;
                m_ptWndOrigin = CalcOriginForAlignment(TPMX_BOTTOMALIGN, size);
                return false;
            }
            // It fits below: it starts at the rectangle's bottom edge.
            rc.OffsetRect(0, E.bottom - nOffset - rc.top);
            break;
        case TPMX_RIGHTALIGN:
            // The menu is put directly against the left side of the rectangle even though it does
            // not fit there, and the final clamps then bring it back onto the monitor. With E.left
            // = 100 and a shadow of 4 its right edge goes to 100, or to 105 when combined.
            if (rc.Width() > nRoomLeft)
                rc.OffsetRect(E.left + nOffset - (rc.right - s) - (bCombined ? 0 : s), 0);
            break;
        case TPMX_BOTTOMALIGN:
            if (rc.Height() > nRoomAbove)
                rc.OffsetRect(0, E.top + nOffset - (rc.bottom - s) - (bCombined ? 0 : s));
            break;
        case TPMX_LEFTALIGN:
            // Too wide for the room on the right: it goes to the left side
            // when that has the room.
            if (rc.Width() > nRoomRight && rc.Width() <= nRoomLeft)
                rc.OffsetRect(E.left - rc.right, 0);
            break;
        default:
            break;
        }
    }

    // 8. Final clamps; a top-level menu pushed back loses its combined look.
    auto dropExclusion = [&]() {
        // Both the exclusion and the combined bits are cleared in the member, so they stay off for
        // later placements. The local copy is cleared as well, so that this pass ends with the
        // plain rectangle. Sub-menus keep their flags.
        if (bTopLevel)
        {
            m_nPopupFlags &= static_cast<BYTE>(~3);
            bCombined = false;
        }
    };
    if (rc.right > M.right)
    {
        rc.OffsetRect(M.right - rc.right, 0);
        dropExclusion();
    }
    if (rc.left < M.left)
    {
        rc.OffsetRect(M.left - rc.left, 0);
        dropExclusion();
    }
    if (rc.bottom > M.bottom)
    {
        rc.OffsetRect(0, M.bottom - rc.bottom);
        dropExclusion();
    }
    // The top is clamped last, so a menu taller than the monitor starts at the monitor's top and
    // loses its lower end. The cut below relies on this: setting the bottom then leaves exactly
    // the monitor's height.
    if (rc.top < M.top)
    {
        rc.OffsetRect(0, M.top - rc.top);
        dropExclusion();
    }

    // 9. Taller than the monitor: cut, with scroll buttons.
    if (rc.Height() > M.Height())
    {
        m_nLayoutFlags |= LAYOUT_SCROLLING;
        rc.bottom = M.bottom;
    }

    // A CRgn must be empty before a region is created in it, and a plain rectangle must not keep
    // the shape of an earlier combined one.
    m_rgnWnd.DeleteObject();
    if (bCombined)
    {
        // 10. The side where the menu touches its area (the one-pixel
        // overlap of step 4 allowed).
        auto touches = [](LONG a, LONG b) { return a == b || a == b + 1 || a == b - 1; };
        int nSide = COMBINED_NONE;
        // The shadow is taken off before the right and bottom edges are compared, since the
        // visible body is what touches. Above and below are tested first, so a menu that meets its
        // area only at a corner counts as one of these.
        if (touches(rc.bottom - s, E.top))
            nSide = COMBINED_ABOVE;
        else if (touches(rc.top, E.bottom))
            nSide = COMBINED_BELOW;
        else if (touches(rc.left, E.right))
            nSide = COMBINED_RIGHT;
        else if (touches(rc.right - s, E.left))
            nSide = COMBINED_LEFT;
        // The limits may have moved the menu away from its area. The joined shape would then make
        // no sense, so the flag is dropped and the next pass places a separate menu.
        if (nSide == COMBINED_NONE)
        {
            m_nPopupFlags &= static_cast<BYTE>(~2);
            return false;
        }
        CRect rcMenu = rc;
        rcMenu.right += s;
        rcMenu.bottom += s;
        CRect rcArea = E;
        const bool bSub = !bTopLevel;
        if (!(bSub && (nSide == COMBINED_BELOW || nSide == COMBINED_ABOVE)))
            rcArea.right += s;
        if (!(bSub && (nSide == COMBINED_LEFT || nSide == COMBINED_RIGHT)))
            rcArea.bottom += s;
        CRgn rgnMenu, rgnArea;
        CRect rcBox;
        rcBox.UnionRect(rcMenu, rcArea);
        if (!rgnMenu.CreateRectRgnIndirect(&rcMenu) || !rgnArea.CreateRectRgnIndirect(&rcArea) ||
            !m_rgnWnd.CreateRectRgn(0, 0, 0, 0) || m_rgnWnd.CombineRgn(&rgnMenu, &rgnArea, RGN_OR) == ERROR)
        {
            // No region: the plain rectangle without the combined look.
            m_rgnWnd.DeleteObject();
            m_nPopupFlags &= static_cast<BYTE>(~2);
            return false;
        }
        m_nCombineAlign = nSide;
        // The regions are built in screen coordinates and moved so that the corner of their common
        // box is (0, 0), as a window's region requires.
        m_rgnWnd.OffsetRgn(-rcBox.left, -rcBox.top);
        // The item area is relative to the box, which also holds the exclusion area. With a shadow
        // of 4, E = (100, 50, 200, 70) and a menu at (100, 69, 304, 273), the box starts at (100,
        // 50) and the items lie in (0, 19, 200, 219).
        m_rcWindowItemArea.SetRect(rc.left - rcBox.left, rc.top - rcBox.top, rc.right - rcBox.left - s,
                                   rc.bottom - rcBox.top - s);
        // Only the position on the screen changes here; the region and the item area are relative
        // to the box and stay valid.
        if (bSub && nSide == COMBINED_LEFT)
            rcBox.OffsetRect(s + 1, 0);
        else if (bSub && nSide == COMBINED_RIGHT)
            rcBox.OffsetRect(-2, 0);
        rcResult = rcBox;
        return true;
    }
    // 11. A plain rectangle.
    m_rcWindowItemArea.SetRect(0, 0, rc.Width() - s, rc.Height() - s);
    rcResult = rc;
    return true;
}

// ---------------------------------------------------------------------------
// The chain of open menus

bool CExtPopupMenuWnd::IsPointOverMenu(POINT ptClient)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    POINT pt = ptClient;
    ::ClientToScreen(m_hWnd, &pt);
    // The point is matched against the topmost window there, so a part of the menu covered by
    // another window, or by a child window of its own, does not count as over the menu.
    HWND hWnd = ::WindowFromPoint(pt);
    return hWnd == m_hWnd;
}

void CExtPopupMenuWnd::ActivateMenu()
{
    if ((m_nTrackFlags & TPMX_FREE_STANDING) != 0)
        return;
    SiteSetActiveMenu(m_hWnd != nullptr && ::IsWindow(m_hWnd) ? this : nullptr);
    if (IsKeyTipModeInChain())
        ShowKeyTips(true);
}

CExtPopupMenuWnd* CExtPopupMenuWnd::GetActiveMenu()
{
    if ((m_nTrackFlags & TPMX_FREE_STANDING) != 0)
        return this;
    return SiteGetActiveMenu();
}

void CExtPopupMenuWnd::DeactivateMenu()
{
    // Only the menu that is active itself is cleared, so closing one menu cannot deactivate
    // another that has become active in the meantime.
    if (SiteGetTopMenu() != nullptr && !SiteIsClosing() && SiteGetActiveMenu() == this)
        SiteSetActiveMenu(nullptr);
}

bool CExtPopupMenuWnd::IntersectsMenuChain(const RECT& rcScreen, bool bParents)
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        CRect rcWnd, rcCommon;
        ::GetWindowRect(m_hWnd, &rcWnd);
        // Rectangles that only share an edge do not intersect: 0..100 and 100..200 give no hit.
        // The search goes up through the parents when asked, never down into sub-menus.
        if (rcCommon.IntersectRect(rcWnd, &rcScreen))
            return true;
    }
    return bParents && m_pWndParentMenu != nullptr && m_pWndParentMenu->IntersectsMenuChain(rcScreen, true);
}

void CExtPopupMenuWnd::CloseMenu(bool bWithParents)
{
    ShowIdlePrompt(m_hWndCmdReceiver);
    // In customize mode the menu is only hidden, and its window, resources and active state are
    // kept. The mode is read once, before the teardown begins, so that the start and the end of
    // the function take the same way.
    const bool bCustomize = IsCustomizeMode();
    if (!bCustomize)
    {
        HideTipWindows(false);
        ReleaseResources();
        DeactivateMenu();
    }
    for (MENUITEMDATA& item : m_arrItems)
    {
        item.m_nFlagsA &= static_cast<BYTE>(~MENUITEMDATA::A_SELECTED);
        if (item.IsPopup())
        {
            // Closing this menu alone closes its sub-menus recursively, each through its own full
            // CloseMenu; closing with the parents destroys the sub-menu windows directly.
            CExtPopupMenuWnd* pSub = item.m_pWndChild;
            if (bWithParents)
            {
                if (pSub->m_hWnd != nullptr)
                    pSub->DestroyWindow();
            }
            else
                pSub->CloseMenu(false);
        }
    }
    m_nCurIndex = -1;
    m_nDelayedFocusItemIndex = -1;
    if (bWithParents)
    {
        for (CExtPopupMenuWnd* pParent = m_pWndParentMenu; pParent != nullptr; pParent = pParent->m_pWndParentMenu)
            if (pParent->m_hWnd != nullptr)
                pParent->DestroyWindow();
        return;
    }
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // With a closing fade the window is not hidden first, so that it is still visible when its
    // destruction begins.
    if (!IsCloseFadeEnabled())
    {
        if (m_ctrlShadow.GetSafeHwnd() != nullptr && ::IsWindowVisible(m_ctrlShadow.GetSafeHwnd()))
            ::ShowWindow(m_ctrlShadow.GetSafeHwnd(), SW_HIDE);
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
    if (!bCustomize)
    {
        SetHoverItem(-1);
        DestroyWindow();
    }
}

// ---------------------------------------------------------------------------
// Command delivery

void CExtPopupMenuWnd::ExecuteItem(MENUITEMDATA& item)
{
    if (!IsCloseFadeEnabled() && m_ctrlShadow.GetSafeHwnd() != nullptr)
        m_ctrlShadow.DestroyWindow();
    // The mark is set on the top menu before tracking ends, because the chain may be gone
    // afterwards. A null special receiver is allowed: EndTrackingWithCommand then uses the menu's
    // own.
    if (CExtPopupMenuWnd* pTop = GetTopMenu())
        pTop->m_bTopLevelCmdChosen = true;
    // Command-tree nodes that edit text or drop a list down go to the
    // customize site of the tool bars, which does not exist yet: they end
    // with their command like any other item.
    EndTrackingWithCommand(item.GetCmdID(), item.m_hWndSpecCmdReceiver);
}

// Ends tracking with a command, or with none when nCmdId is 0. What the delivery needs is
// collected first, because hiding the chain and notifying others may destroy menu windows; only
// then is the command sent and the tracking finished.
void CExtPopupMenuWnd::EndTrackingWithCommand(UINT nCmdId, HWND hWndReceiver)
{
    const bool bFade = IsCloseFadeEnabled();
    // 1. The key tips and the shadow window go now.
    ShowKeyTips(false);
    if (!bFade && m_ctrlShadow.GetSafeHwnd() != nullptr)
        m_ctrlShadow.DestroyWindow();
    // The result is stored before any message is sent, and also under TPMX_NO_WM_COMMAND, where no
    // command message is sent and this variable carries the choice.
    if (UINT* pResult = SiteGetResultVariable())
        *pResult = nCmdId;
    // 2. The command item of the receiver's profile.
    const UINT nFlags = TrackFlagsGet();
    const bool bNoCommand = (nFlags & TPMX_NO_WM_COMMAND) != 0;
    // 3.
    if (hWndReceiver == nullptr)
        hWndReceiver = m_hWndCmdReceiver;
    CExtCmdItem* pCmd = nullptr;
    if (!bNoCommand && nCmdId != 0 && IsWnd(hWndReceiver))
        pCmd = g_CmdManager->FindCommand(g_CmdManager->FindProfileForWindow(hWndReceiver), nCmdId);
    CExtPopupMenuWnd* pTop = SiteGetTopMenu();
    const HWND hWndTop = pTop != nullptr ? pTop->m_hWnd : nullptr;
    // 4. The chain disappears, the nearest menu first.
    if (!bFade)
        for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
            if (IsWnd(pMenu->m_hWnd))
                ::ShowWindow(pMenu->m_hWnd, SW_HIDE);
    // 5.
    if (IsWnd(m_hWndNotifyMenuClosed))
        ::SendMessage(m_hWndNotifyMenuClosed, g_nMsgNotifyMenuClosed, nCmdId, reinterpret_cast<LPARAM>(this));
    // 6.
    if (!bFade && IsWnd(hWndTop))
        ::PostMessage(hWndTop, WM_CLOSE, 0, 0);
    // The notification above is sent synchronously and its handler may destroy this window, so its
    // state is read only afterwards. The mode and the items are looked at below only while the
    // window lives.
    const bool bWindowAlive = IsWnd(m_hWnd);
    // 7. Delivery.
    if (IsWnd(hWndReceiver) && (!bWindowAlive || !IsCustomizeMode()))
    {
        if (pCmd != nullptr)
        {
            if (!bFade)
                SiteDoneTracking();
            pCmd->DeliverToHwnd(hWndReceiver);
        }
        else
        {
            // With a fade, an open sub-menu takes over the ending and delivers the command itself;
            // the return keeps it from being delivered twice. For an ending without a command its
            // fade step count is -1 during the call and is then restored.
            if (bFade && bWindowAlive && IsIndexValid(m_nCurIndex) && m_arrItems[m_nCurIndex].IsPopup())
            {
                CExtPopupMenuWnd* pSub = m_arrItems[m_nCurIndex].m_pWndChild;
                if (IsWnd(pSub->m_hWnd))
                {
                    const int nSteps = pSub->m_nFadeOutStepCount;
                    if (nCmdId == 0)
                        pSub->m_nFadeOutStepCount = -1;
                    pSub->EndTrackingWithCommand(nCmdId, hWndReceiver);
                    pSub->m_nFadeOutStepCount = nSteps;
                    return;
                }
            }
            // The message is posted, not sent, so its handler runs after this function has
            // returned to the message loop. The zero high word marks it as coming from a menu.
            if (nCmdId != 0 && !bNoCommand)
                ::PostMessage(hWndReceiver, WM_COMMAND, MAKEWPARAM(nCmdId, 0), 0);
        }
        g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND);
        if (!bWindowAlive)
            return;
    }
    // 8.
    if (bFade)
    {
        if (IsWnd(m_hWnd))
            DestroyWindow();
    }
    else
        SiteDoneTracking();
}

// ---------------------------------------------------------------------------
// Resizing by the user

void CExtPopupMenuWnd::TrackResize(int xStart, int yStart, bool bVerticalOnly)
{
    // Runs a message loop of its own until a button is released, a key is pressed or the window
    // goes away. xStart and yStart are screen coordinates, as they are compared with the cursor
    // position.
    if (!IsWnd(m_hWnd))
        return;
    m_bResizing = true;
    DeselectCurrentItem(false, true, false);
    ActivateMenu();
    ShowKeyTips(false);
    const CSize sizeMin = m_sizeMinimal;
    const CSize sizeMax = m_sizeMaximal;
    CRect rcStart;
    ::GetWindowRect(m_hWnd, &rcStart);
    const CRect rcItemAreaStart = m_rcWindowItemArea;
    const int s = GetShadowSize();
    ::SetCapture(m_hWnd);
    while (m_bResizing && IsWnd(m_hWnd))
    {
        MSG msg = {};
        // The message is only looked at here, so that AfxPumpMessage can still fetch and dispatch
        // those not handled below.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        bool bStop = false;
        switch (msg.message)
        {
        // The message that ends the resizing is removed from the queue, so that the menu does not
        // take the release for a click or the key for a command.
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONUP:
        case WM_KEYDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            bStop = true;
            break;
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
            bStop = true;
            break;
        case WM_MOUSEMOVE:
        {
            ::PeekMessage(&msg, msg.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            POINT pt = {};
            ::GetCursorPos(&pt);
            // The size comes from the starting size and the whole distance moved, so limits cause
            // no drift. From a width of 200 a move of 60 gives 260, cut to a maximum of 240, and
            // moving back to 30 gives 230. When the limits contradict each other the minimum wins.
            int cx = rcStart.Width();
            if (!bVerticalOnly)
                cx += pt.x - xStart;
            int cy = rcStart.Height() + pt.y - yStart;
            cx = std::max(static_cast<int>(sizeMin.cx), std::min(cx, static_cast<int>(sizeMax.cx)));
            cy = std::max(static_cast<int>(sizeMin.cy), std::min(cy, static_cast<int>(sizeMax.cy)));
            CRect rcWnd;
            ::GetWindowRect(m_hWnd, &rcWnd);
            // Unlike the size, these are differences from the window as it is now, since the item
            // area and OnResized take the change since the last step.
            const int dx = cx - rcWnd.Width();
            const int dy = cy - rcWnd.Height();
            if (dx == 0 && dy == 0)
                break;
            // The area's state at the start decides, not the current one: a menu that began
            // without an area gets it from the full size less the shadow at every step.
            if (!rcItemAreaStart.IsRectEmpty())
            {
                m_rcWindowItemArea.right += dx;
                m_rcWindowItemArea.bottom += dy;
            }
            else
                m_rcWindowItemArea.SetRect(0, 0, cx - s, cy - s);
            OnResized(dx, dy);
            // The shadow window is destroyed and made again after the resize, so that it is
            // created for the new size.
            const bool bShadow = IsWnd(m_ctrlShadow.GetSafeHwnd());
            if (bShadow)
                m_ctrlShadow.DestroyWindow();
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, cx, cy,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOREDRAW);
            if (bShadow)
            {
                CExtPaintManager* pPM = GetPaintManager();
                m_ctrlShadow.Create(m_hWnd, pPM != nullptr ? pPM->GetPopupShadowSize() : 0);
            }
            // The window was resized without redrawing, so the content and the layout are brought
            // up to date first and the menu is then painted once in its new form.
            RecalcContentSize();
            RecalcLayout();
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
            PumpPaintMessages();
            break;
        }
        default:
            // False means that WM_QUIT has been taken from the queue. It is posted again so that
            // the outer message loop ends too.
            if (!AfxPumpMessage())
            {
                ::PostQuitMessage(0);
                bStop = true;
            }
            break;
        }
        if (bStop)
            break;
    }
    m_bResizing = false;
    // The capture may have passed to another window during the loop, and only our own is released.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (IsWnd(m_hWnd))
        NoteRowsPlaced();
}
