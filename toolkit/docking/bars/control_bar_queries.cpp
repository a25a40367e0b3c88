// CExtControlBar: the bar queries that docking, layout and the bars menu ask
// (neighbours in a row, the circle number, the filtered collection of a
// frame's bars) and the row moves (a row of its own, swapping rows, the
// refresh of a dock bar after bars moved).
#include "toolkit/docking/bars/control_bar.h"

#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"

#include <algorithm>

using ext_docking_detail::IsBarEntry;

namespace {

// The filter bits of CollectBarsByFilter.
enum : DWORD
{
    // The low bits form groups for size, place, visibility and window visibility, and
    // QualifiesByFilter wants a match in all of them; the bits from 0x8000 up narrow the choice by
    // a screen point.
    FILTER_FIXED = 0x0001,
    FILTER_RESIZABLE_MIN = 0x0002,
    FILTER_RESIZABLE_NOT_MIN = 0x0004,
    FILTER_SIZE_MASK = 0x0007,
    FILTER_TOP = 0x0008,
    FILTER_BOTTOM = 0x0010,
    FILTER_LEFT = 0x0020,
    FILTER_RIGHT = 0x0040,
    FILTER_FLOATING = 0x0080,
    FILTER_VISIBLE = 0x0100,
    FILTER_HIDDEN = 0x0200,
    FILTER_VISIBLE_MASK = 0x0300,
    FILTER_WND_VISIBLE = 0x0400,
    FILTER_WND_HIDDEN = 0x0800,
    FILTER_WND_MASK = 0x0C00,
    FILTER_ALL = 0x0FFF,
    FILTER_POINT_FIRST = 0x8000,
    FILTER_POINT_CLIENT = 0x10000,
    FILTER_POINT_CAPTION = 0x20000,
    FILTER_POINT_MASK = 0xF7FF8000,
};

// The hit-test bits and the codes they ask for.
struct HitFilterBit
{
    DWORD dwBit;
    UINT nHitTest;
};
const HitFilterBit kHitFilterBits[] = {
    {0x40000, HTLEFT},         {0x80000, HTRIGHT},        {0x100000, HTTOP},         {0x200000, HTBOTTOM},
    {0x400000, HTTOPLEFT},     {0x800000, HTTOPRIGHT},    {0x1000000, HTBOTTOMLEFT}, {0x10000000, HTSIZE},
    {0x20000000, HTMINBUTTON}, {0x40000000, HTMAXBUTTON}, {0x80000000, HTCLIENT},
};

bool QualifiesByFilter(CExtControlBar* pBar, DWORD dwFilter, CPoint pt)
{
    // Size.
    if (pBar->IsFixedSize())
    {
        if ((dwFilter & FILTER_FIXED) == 0)
            return false;
    }
    else if (pBar->IsMinimizedOnRow())
    {
        if ((dwFilter & FILTER_RESIZABLE_MIN) == 0)
            return false;
    }
    else if ((dwFilter & FILTER_RESIZABLE_NOT_MIN) == 0)
        return false;
    // Place.
    if (pBar->IsFloating())
    {
        if ((dwFilter & FILTER_FLOATING) == 0)
            return false;
    }
    else if ((dwFilter & (FILTER_TOP | FILTER_BOTTOM | FILTER_LEFT | FILTER_RIGHT)) !=
             (FILTER_TOP | FILTER_BOTTOM | FILTER_LEFT | FILTER_RIGHT))
    {
        const UINT nID = pBar->m_pDockBar != nullptr && pBar->m_pDockBar->GetSafeHwnd() != nullptr
                             ? static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID())
                             : 0;
        DWORD dwSide = 0;
        switch (nID)
        {
        case AFX_IDW_DOCKBAR_TOP:
            dwSide = FILTER_TOP;
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            dwSide = FILTER_BOTTOM;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            dwSide = FILTER_LEFT;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            dwSide = FILTER_RIGHT;
            break;
        default:
            break;
        }
        // A bar in another dock bar qualifies as docked.
        if (dwSide != 0 && (dwFilter & dwSide) == 0)
            return false;
        // Such a bar has no side of its own, so one side bit out of the four is enough. With
        // FILTER_LEFT alone a bar in a nested dock bar passes, while one in the top dock bar has
        // failed the test above.
        if (dwSide == 0 && (dwFilter & (FILTER_TOP | FILTER_BOTTOM | FILTER_LEFT | FILTER_RIGHT)) == 0)
            return false;
    }
    // Visibility.
    if ((dwFilter & (pBar->IsVisible() ? FILTER_VISIBLE : FILTER_HIDDEN)) == 0)
        return false;
    // MFC's IsVisible takes a pending delayed show or hide into account, while the style bit tells
    // the present state of the window; the two groups can therefore disagree for the same bar.
    if ((dwFilter & (((pBar->GetStyle() & WS_VISIBLE) != 0) ? FILTER_WND_VISIBLE : FILTER_WND_HIDDEN)) == 0)
        return false;
    // The point.
    if ((dwFilter & FILTER_POINT_MASK & ~FILTER_POINT_FIRST) != 0)
    {
        if ((dwFilter & FILTER_POINT_CLIENT) != 0)
        {
            CRect rcClient;
            pBar->GetClientRect(&rcClient);
            pBar->ClientToScreen(&rcClient);
            if (!rcClient.PtInRect(pt))
                return false;
        }
        if ((dwFilter & FILTER_POINT_CAPTION) != 0)
        {
            CRect rcWnd;
            pBar->GetWindowRect(&rcWnd);
            CRect rcCaption = pBar->GetCaptionRect();
            rcCaption.OffsetRect(rcWnd.TopLeft());
            if (!rcCaption.PtInRect(pt))
                return false;
        }
        DWORD dwHitBits = 0;
        for (const HitFilterBit& bit : kHitFilterBits)
            dwHitBits |= bit.dwBit;
        if ((dwFilter & dwHitBits) != 0)
        {
            // The message runs the bar's own OnNcHitTest, which also updates the hover state of
            // its caption buttons, so it is sent only when the filter holds hit-test bits.
            const UINT nHit = static_cast<UINT>(pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
            bool bMatch = false;
            // With several hit-test bits in the filter, a match with one of their codes is enough.
            for (const HitFilterBit& bit : kHitFilterBits)
                if ((dwFilter & bit.dwBit) != 0 && bit.nHitTest == nHit)
                    bMatch = true;
            if (!bMatch)
                return false;
        }
    }
    return true;
}

// The window rectangle a point filter tests: the mini frame's for a
// floating bar.
CRect PointRectOf(CExtControlBar* pBar)
{
    CRect rc;
    CWnd* pWnd = pBar;
    if (pBar->IsFloating())
    {
        if (CFrameWnd* pFrame = pBar->GetParentFrame())
            pWnd = pFrame;
    }
    pWnd->GetWindowRect(&rc);
    return rc;
}

} // namespace

UINT CExtControlBar::GetCircleNo() const
{
    CExtDockBar* pDockBar = GetExtDockBar();
    return pDockBar != nullptr ? pDockBar->GetCircleNo() : 0;
}

CControlBar* CExtControlBar::GetRowNeighbour(CControlBar* pBar, bool bAfter, bool bExtOnly, bool bResizableOnly)
{
    if (pBar == nullptr || pBar->m_pDockBar == nullptr)
        return nullptr;
    const CPtrArray& arr = pBar->m_pDockBar->m_arrBars;
    const int nCount = static_cast<int>(arr.GetSize());
    const int nPos = pBar->m_pDockBar->FindBar(pBar);
    if (nPos < 0)
        AfxThrowInvalidArgException();
    if (!bAfter && nPos == 0)
        return nullptr;
    // The search walks away from the bar and stops at the null that ends the row, so a neighbour
    // found is in the same row; placeholders and unwanted bars are stepped over.
    for (int i = bAfter ? nPos + 1 : nPos - 1; i >= 0 && i < nCount; i += bAfter ? 1 : -1)
    {
        void* pEntry = arr[i];
        if (pEntry == nullptr)
            return nullptr;
        if (!IsBarEntry(pEntry))
            continue;
        CControlBar* pOther = static_cast<CControlBar*>(pEntry);
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pOther);
        if (bExtOnly && pExt == nullptr)
            continue;
        // bResizableOnly has an effect together with bExtOnly alone, and that flag is also what
        // makes pExt non-null here.
        if (bExtOnly && bResizableOnly && pExt->IsFixedSize())
            continue;
        return pOther;
    }
    return nullptr;
}

void CExtControlBar::MakeOwnRow()
{
    CFrameWnd* pFrame = GetDockingFrame();
    if (m_pDockBar == nullptr || pFrame == nullptr)
        return;
    pFrame->RecalcLayout();
    CPtrArray& arr = m_pDockBar->m_arrBars;
    int nPos = m_pDockBar->FindBar(this);
    if (nPos < 0)
        return;
    // The row end after the bar goes in first, since an insertion before the bar would shift nPos.
    // From null, X, this, Y, null with nPos 2 the list becomes null, X, this, null, Y, null and
    // then null, X, null, this, null, Y, null.
    if (nPos + 1 < arr.GetSize() && IsBarEntry(arr[nPos + 1]))
        arr.InsertAt(nPos + 1, static_cast<void*>(nullptr));
    if (nPos > 0 && IsBarEntry(arr[nPos - 1]))
        arr.InsertAt(nPos, static_cast<void*>(nullptr));
    if (IsDockedHorizontally())
        m_sizeDockedH.cx = 32767;
    else
        m_sizeDockedV.cy = 32767;
    pFrame->RecalcLayout();
}

void CExtControlBar::AppendBarOnce(std::vector<CExtControlBar*>& arrBars, CExtControlBar* pBar)
{
    // A bar in a tabbed container is counted as its container.
    while (pBar != nullptr && pBar->m_pDockBar != nullptr &&
           IsKindOfClassNamed(pBar->m_pDockBar, ext_class_name::kDockDynTabBar) &&
           pBar->m_pDockBar->GetSafeHwnd() != nullptr)
    {
        // The loop climbs from the tab dock bar to the bar that holds it and repeats this for
        // containers within containers. It ends when there is no such bar, or when the climb would
        // return the same one.
        CExtControlBar* pContainer =
            DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(::GetParent(pBar->m_pDockBar->m_hWnd)));
        if (pContainer == nullptr || pContainer == pBar)
            break;
        pBar = pContainer;
    }
    if (pBar == nullptr || std::find(arrBars.begin(), arrBars.end(), pBar) != arrBars.end())
        return;
    arrBars.push_back(pBar);
}

void CExtControlBar::CollectBarsByFilter(CExtControlBar* pBarExclude, CFrameWnd* pFrame,
                                         std::vector<CExtControlBar*>& arrBars, DWORD dwFilter, int x, int y)
{
    arrBars.clear();
    // These three groups need at least one bit each, as no bar could pass a group without one; the
    // list then comes back empty.
    if ((dwFilter & FILTER_SIZE_MASK) == 0 || (dwFilter & FILTER_VISIBLE_MASK) == 0 ||
        (dwFilter & FILTER_WND_MASK) == 0)
        return;
    const CPoint pt(x, y);
    for (CExtControlBar* pBar : GetAllBars())
    {
        if (pBar->GetSafeHwnd() == nullptr || pBar == pBarExclude || pBar->m_bFixedMode)
            continue;
        // Bars inside the excluded one are skipped too; otherwise AppendBarOnce could climb from a
        // tabbed child and put the excluded container back into the list.
        if (pBarExclude != nullptr && pBarExclude->GetSafeHwnd() != nullptr &&
            ::IsChild(pBarExclude->m_hWnd, pBar->m_hWnd))
            continue;
        if (pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)) &&
            !IsKindOfClassNamed(pBar, ext_class_name::kDynTabControlBar))
            continue;
        if (pBar->FindDockingFrame() != pFrame)
            continue;
        // This outer rectangle has to hold the point for all point filters; the finer tests follow
        // in QualifiesByFilter.
        if ((dwFilter & FILTER_POINT_MASK) != 0 && !PointRectOf(pBar).PtInRect(pt))
            continue;
        if ((dwFilter & FILTER_POINT_FIRST) != 0)
        {
            // This mode takes the first bar under the point and ends the search, without the tests
            // in QualifiesByFilter or the climb to the container in AppendBarOnce.
            arrBars.clear();
            arrBars.push_back(pBar);
            return;
        }
        // A filter of exactly FILTER_ALL has the bits for both outcomes of every test, so the
        // tests are left out.
        if ((dwFilter & FILTER_ALL) != FILTER_ALL || (dwFilter & ~FILTER_ALL) != 0)
        {
            if (!QualifiesByFilter(pBar, dwFilter, pt))
                continue;
        }
        AppendBarOnce(arrBars, pBar);
    }
}

void CExtControlBar::CollectFrameBars(bool bExcludeThis, std::vector<CExtControlBar*>& arrBars, DWORD dwFilter, int x,
                                      int y)
{
    CollectBarsByFilter(bExcludeThis ? this : nullptr, GetDockingFrame(), arrBars, dwFilter, x, y);
}

// ---------------------------------------------------------------------------
// Moving rows

void SwapRows(CControlBar* pBarA, CControlBar* pBarB)
{
    if (pBarA == nullptr || pBarB == nullptr || pBarA->m_pDockBar == nullptr || pBarA->m_pDockBar != pBarB->m_pDockBar)
        return;
    CDockBar* pDockBar = pBarA->m_pDockBar;
    CPtrArray& arr = pDockBar->m_arrBars;
    const int nPosA = pDockBar->FindBar(pBarA);
    const int nPosB = pDockBar->FindBar(pBarB);
    // Position 0 is for the null that opens the list, so bars are expected from 1 on; 0 or -1 is
    // taken as a wrong argument.
    if (nPosA <= 0 || nPosB <= 0)
        AfxThrowInvalidArgException();
    // A's row: [nStartA, nEndA) without its row ends.
    int nStartA = nPosA;
    while (nStartA > 0 && arr[nStartA - 1] != nullptr)
        --nStartA;
    int nEndA = nPosA + 1;
    while (nEndA < arr.GetSize() && arr[nEndA] != nullptr)
        ++nEndA;
    if (nPosB >= nStartA && nPosB < nEndA)
        return; // one row
    // With the list null, A, null, B, null, taking out A's row and its end leaves null, B, null;
    // nInsert becomes 3 and the result is null, B, null, A, null. Rows between the two keep their
    // order, so A's row is moved past B's row, and B's row does not go to A's old place.
    const bool bABefore = nPosA < nPosB;
    std::vector<void*> arrRow;
    for (int i = nStartA; i < nEndA; ++i)
        arrRow.push_back(arr[i]);
    // Out with its row end.
    const int nRemove = (nEndA < arr.GetSize()) ? nEndA - nStartA + 1 : nEndA - nStartA;
    arr.RemoveAt(nStartA, nRemove);
    // The removal shifts B when it stood after A, so its position is looked up anew.
    const int nPosB2 = pDockBar->FindBar(pBarB);
    int nInsert;
    if (bABefore)
    {
        // Right after B's row (a row end is added when B's row has none).
        int nEndB = nPosB2 + 1;
        while (nEndB < arr.GetSize() && arr[nEndB] != nullptr)
            ++nEndB;
        if (nEndB >= arr.GetSize())
            arr.Add(nullptr);
        nInsert = nEndB + 1;
    }
    else
    {
        int nStartB = nPosB2;
        while (nStartB > 0 && arr[nStartB - 1] != nullptr)
            --nStartB;
        // Index 0 must keep the opening null, so the row goes in no earlier than 1.
        nInsert = AfxMax(1, nStartB);
    }
    // The new row end goes in first, and the bars are then inserted at the same index from last to
    // first, which puts them before it in their old order.
    arr.InsertAt(nInsert, static_cast<void*>(nullptr));
    for (int i = static_cast<int>(arrRow.size()) - 1; i >= 0; --i)
        arr.InsertAt(nInsert, arrRow[i]);
    if (arr.GetSize() == 0 || arr[arr.GetSize() - 1] != nullptr)
        arr.Add(nullptr);
    // These calls just mark the windows for repainting; the bars keep their old places until a
    // layout pass runs, such as the one in RefreshDockBarAfterMove.
    pDockBar->Invalidate();
    pBarA->Invalidate();
    pBarB->Invalidate();
}

void RefreshDockBarAfterMove(CFrameWnd* pFrame, CDockBar* pDockBar)
{
    if (pDockBar == nullptr || pDockBar->GetSafeHwnd() == nullptr)
        return;
    pDockBar->Invalidate();
    if ((pDockBar->GetStyle() & WS_VISIBLE) == 0)
    {
        if (pFrame != nullptr)
            pFrame->RecalcLayout();
        return;
    }
    const BOOL bSavedQuery = pDockBar->m_bLayoutQuery;
    const CRect rcSavedLayout = pDockBar->m_rectLayout;
    CRect rcWnd;
    pDockBar->GetWindowRect(&rcWnd);
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
    const bool bHorz = (pDockBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    // In query mode MFC's CalcFixedLayout measures and moves no bar, so the outcome can be judged
    // before anything changes on the screen.
    pDockBar->m_bLayoutQuery = TRUE;
    pDockBar->m_rectLayout = rcWnd;
    const CSize size = pDockBar->CalcFixedLayout(TRUE, bHorz ? TRUE : FALSE);
    // A dock bar as thick as before can have its bars moved in place. A horizontal one 26 high
    // that measures 26 is laid out right here, while at 52 the whole frame has to make room.
    const bool bSameThickness = bHorz ? size.cy == rcWnd.Height() : size.cx == rcWnd.Width();
    if (bSameThickness)
    {
        pDockBar->m_bLayoutQuery = FALSE;
        pDockBar->CalcFixedLayout(TRUE, bHorz ? TRUE : FALSE);
    }
    // The saved members go back before RecalcLayout, which would otherwise work with the temporary
    // values.
    pDockBar->m_bLayoutQuery = bSavedQuery;
    pDockBar->m_rectLayout = rcSavedLayout;
    if (!bSameThickness && pFrame != nullptr)
        pFrame->RecalcLayout();
    PumpPaintMessages();
}
