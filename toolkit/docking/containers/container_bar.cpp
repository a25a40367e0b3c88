// The docking container CExtDynControlBar and the layout of its nested dock
// bar CExtDockDynBar: the visible layout (rows of visible bars), its
// one-pixel alignment to the container's client area, the dissolving of a
// container left with one bar or none.
#include "toolkit/docking/containers/container_bar.h"

#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"

#include <algorithm>
#include <cstdlib>

using ext_docking_detail::IsBarEntry;
using ext_docking_detail::PM;

IMPLEMENT_DYNCREATE(CExtDynControlBar, CExtControlBar)
IMPLEMENT_DYNCREATE(CExtDockDynBar, CExtDockBar)

BEGIN_MESSAGE_MAP(CExtDynControlBar, CExtControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CExtDockDynBar, CExtDockBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// A bar's extent along (length) and across (thickness) the rows of a nested
// dock bar: its docked sizes of the matching orientation.
LONG& NestedLength(CExtControlBar* pBar, bool bHorz)
{
    return bHorz ? pBar->m_sizeDockedH.cx : pBar->m_sizeDockedV.cy;
}

LONG& NestedThickness(CExtControlBar* pBar, bool bHorz)
{
    return bHorz ? pBar->m_sizeDockedH.cy : pBar->m_sizeDockedV.cx;
}

int NestedMinLength(const CExtControlBar* pBar, bool bHorz)
{
    return bHorz ? pBar->GetMinWidth() : pBar->GetMinHeight();
}

int NestedMinThickness(const CExtControlBar* pBar, bool bHorz)
{
    return bHorz ? pBar->GetMinHeight() : pBar->GetMinWidth();
}

// Distributes d pixels over the row's bars, one per bar and sweep, in row
// order; shrinking passes over bars at their minimum; with bSkipFixed the
// appearance-fixed bars are passed over. Answers the pixels left and
// whether a bar was passed over for its flag.
int DistributeAlongRow(std::vector<CExtControlBar*>& arrBars, bool bHorz, int d, bool bGrow, bool bSkipFixed,
                       bool& bSkipped)
{
    // Round by round, each bar that can change takes an equal share (the
    // last pixels one each, in row order): the rounds are as many as the
    // bars, not as the pixels (a stored length can be huge).
    bSkipped = false;
    std::vector<CExtControlBar*> arrTaking;
    while (d > 0)
    {
        arrTaking.clear();
        for (CExtControlBar* pBar : arrBars)
        {
            if (bSkipFixed && pBar->CExtControlBar::IsAppearanceFixed())
            {
                bSkipped = true;
                continue;
            }
            if (!bGrow && NestedLength(pBar, bHorz) <= NestedMinLength(pBar, bHorz))
                continue;
            arrTaking.push_back(pBar);
        }
        if (arrTaking.empty())
            break;
        const int nShare = AfxMax(1, d / static_cast<int>(arrTaking.size()));
        for (CExtControlBar* pBar : arrTaking)
        {
            LONG& nLen = NestedLength(pBar, bHorz);
            int nStep = AfxMin(nShare, d);
            if (!bGrow)
                nStep = AfxMin(nStep, static_cast<int>(nLen) - NestedMinLength(pBar, bHorz));
            nLen += bGrow ? nStep : -nStep;
            d -= nStep;
            if (d == 0)
                break;
        }
    }
    return d;
}

} // namespace

// ---------------------------------------------------------------------------
// CExtDockDynBar: the visible layout

CExtDockDynBar::VisibleLayout_t::~VisibleLayout_t()
{
    for (VisibleLayoutItem_t* pRow : m_arrRows)
        delete pRow;
}

CExtDockDynBar::CExtDockDynBar()
    : CExtDockBar(0), m_bRemovedFromFrameList(false), m_bSizeChanged(false), m_bLayoutDue(false)
{}

CExtDockDynBar::~CExtDockDynBar() {}

BOOL CExtDockDynBar::PreTranslateMessage(MSG*)
{
    return FALSE;
}

bool CExtDockDynBar::IsHorizontalLayout() const
{
    const UINT nID = m_hWnd != nullptr ? static_cast<UINT>(GetDlgCtrlID()) : AFX_IDW_DOCKBAR_TOP;
    return nID == AFX_IDW_DOCKBAR_TOP || nID == AFX_IDW_DOCKBAR_BOTTOM;
}

void CExtDockDynBar::VisibleLayoutAddBar(VisibleLayout_t& layout, CExtControlBar* pBar)
{
    if (pBar == nullptr || !pBar->IsVisible())
        return;
    if (layout.m_arrRows.empty())
        layout.m_arrRows.push_back(new VisibleLayoutItem_t);
    layout.m_arrRows.back()->m_arrBars.push_back(pBar);
    ++layout.m_nBarCount;
}

void CExtDockDynBar::VisibleLayoutAddRowBreak(VisibleLayout_t& layout)
{
    if (!layout.m_arrRows.empty() && layout.m_arrRows.back()->IsEmpty())
        return;
    layout.m_arrRows.push_back(new VisibleLayoutItem_t);
}

bool CExtDockDynBar::VisibleLayoutIsEmpty(const VisibleLayout_t& layout)
{
    return layout.m_arrRows.empty() || (layout.m_arrRows.size() == 1 && layout.m_arrRows[0]->IsEmpty());
}

void CExtDockDynBar::BuildVisibleLayout(VisibleLayout_t& layout)
{
    const bool bHorz = IsHorizontalLayout();
    const int nCount = static_cast<int>(m_arrBars.GetSize());
    const auto Holds = [](const std::vector<CControlBar*>& arr, const CControlBar* pBar) {
        return std::find(arr.begin(), arr.end(), pBar) != arr.end();
    };
    // A bar away that left the list is forgotten.
    m_arrAway.erase(
        std::remove_if(m_arrAway.begin(), m_arrAway.end(), [this](CControlBar* pBar) { return FindBar(pBar) <= 0; }),
        m_arrAway.end());
    for (int i = 1; i < nCount; ++i)
    {
        void* pEntry = m_arrBars[i];
        if (pEntry == nullptr)
        {
            if (i < nCount - 1)
                VisibleLayoutAddRowBreak(layout);
            continue;
        }
        if (!IsBarEntry(pEntry))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(pEntry);
        if ((pBar->m_nStateFlags & CControlBar::delayShow) != 0)
            ++layout.m_nDelayedShowCount;
        if (pBar->IsVisible())
        {
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
            if (pExt != nullptr && Holds(m_arrAway, pBar))
            {
                layout.m_arrReturning.push_back(pExt);
                if (layout.m_arrRows.empty())
                    layout.m_arrRows.push_back(new VisibleLayoutItem_t);
                layout.m_arrRows.back()->m_bReturning = true;
            }
            VisibleLayoutAddBar(layout, pExt);
        }
        else
        {
            pBar->m_nStateFlags &= ~CControlBar::delayShow;
            if ((pBar->m_nStateFlags & CControlBar::delayHide) != 0)
                layout.m_arrHiding.push_back(pBar);
            if (Holds(m_arrLaidOut, pBar) && !Holds(m_arrAway, pBar))
                m_arrAway.push_back(pBar);
        }
    }
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        GetClientRect(&rcClient);
    const int nExtent = bHorz ? rcClient.Width() : rcClient.Height();
    // While a bar is dragged in, a row in which one bar is as long as the
    // whole container starts again from equal lengths; not a container
    // without a size yet (one just made by a split: every bar is as long as
    // nothing, and the lengths the split gave them became none, so that the
    // first real layout shared the split out anew, its odd pixel to the
    // first bar whichever half the split gave it).
    if (CExtControlBar::GetDraggedBar() != nullptr && nExtent > 0)
    {
        for (VisibleLayoutItem_t* pRow : layout.m_arrRows)
        {
            if (pRow->m_arrBars.size() < 2)
                continue;
            for (CExtControlBar* pBar : pRow->m_arrBars)
                if (NestedLength(pBar, bHorz) >= nExtent)
                    pRow->m_bEqualLengths = true;
        }
    }
    for (VisibleLayoutItem_t* pRow : layout.m_arrRows)
    {
        if (pRow->IsEmpty())
            continue;
        if (pRow->m_bEqualLengths)
        {
            const int nEach = nExtent / static_cast<int>(pRow->m_arrBars.size());
            for (CExtControlBar* pBar : pRow->m_arrBars)
                NestedLength(pBar, bHorz) = nEach;
        }
        CExtControlBar* pFirst = pRow->m_arrBars.front();
        pRow->m_nThickness = NestedThickness(pFirst, bHorz);
        pRow->m_nMinThickness = NestedMinThickness(pFirst, bHorz);
        int nMinThickness = pRow->m_nMinThickness, nMinLengths = 0;
        pRow->m_nLength = 0;
        for (CExtControlBar* pBar : pRow->m_arrBars)
        {
            pRow->m_nLength += NestedLength(pBar, bHorz);
            nMinThickness = AfxMin(nMinThickness, NestedMinThickness(pBar, bHorz));
            nMinLengths += NestedMinLength(pBar, bHorz);
        }
        layout.m_nThicknessSum += pRow->m_nThickness;
        layout.m_nMinThicknessSum += nMinThickness;
        layout.m_nMaxMinLength = AfxMax(layout.m_nMaxMinLength, nMinLengths);
    }
}

void CExtDockDynBar::ShareTheRoom(VisibleLayout_t& layout, int nAvailAcross, int nAvailAlong)
{
    const bool bHorz = IsHorizontalLayout();
    // 1. Across the rows: the difference, one pixel per row and pass. Rows
    // coming back (a bar in them shown again after it was hidden) give only
    // what the others cannot: they took the room one pixel per row when the
    // bar left and give it back the same way, so each row is as before.
    {
        const int nAvail = nAvailAcross;
        int d = std::abs(layout.m_nThicknessSum - nAvail);
        const bool bGrow = layout.m_nThicknessSum < nAvail;
        for (int nRound = bGrow || layout.m_arrReturning.empty() ? 1 : 0; nRound < 2 && d > 0; ++nRound)
        {
            while (d > 0)
            {
                bool bAny = false;
                for (VisibleLayoutItem_t* pRow : layout.m_arrRows)
                {
                    if (pRow->IsEmpty() || (nRound == 0 && pRow->m_bReturning))
                        continue;
                    if (!bGrow && pRow->m_nThickness <= pRow->m_nMinThickness)
                        continue;
                    pRow->m_nThickness += bGrow ? 1 : -1;
                    bAny = true;
                    if (--d == 0)
                        break;
                }
                if (!bAny)
                    break;
            }
        }
        // The bars of a row lie in one band: each takes its row's thickness.
        for (VisibleLayoutItem_t* pRow : layout.m_arrRows)
            for (CExtControlBar* pBar : pRow->m_arrBars)
                NestedThickness(pBar, bHorz) = pRow->m_nThickness;
    }

    // 2. Along each row.
    for (VisibleLayoutItem_t* pRow : layout.m_arrRows)
    {
        std::vector<CExtControlBar*>& arrBars = pRow->m_arrBars;
        if (arrBars.empty())
            continue;
        // A bar below its minimum is raised to it first (growing too: a row
        // that grew past a bar left below its minimum had it raised, and so
        // a row shrunk and grown back to its length, at the next layout).
        int nLength = 0;
        for (CExtControlBar* pBar : arrBars)
        {
            LONG& nLen = NestedLength(pBar, bHorz);
            nLen = AfxMax(static_cast<int>(nLen), NestedMinLength(pBar, bHorz));
            nLength += nLen;
        }
        const bool bGrow = nLength < nAvailAlong;
        int d = std::abs(nLength - nAvailAlong);
        if (d == 0)
            continue;
        const bool bMany = arrBars.size() >= 2;
        if (bMany && std::all_of(arrBars.begin(), arrBars.end(),
                                 [](CExtControlBar* pBar) { return pBar->CExtControlBar::IsAppearanceFixed(); }))
        {
            // Every bar wants its length kept: none is changed.
            for (CExtControlBar* pBar : arrBars)
                pBar->CExtControlBar::SetAppearanceFixed(false);
            continue;
        }
        bool bSkipped = false;
        if (!layout.m_arrReturning.empty())
        {
            // Bars coming back keep the length they left with while the
            // others can give or take: the others took the whole change of
            // the row while they were away (the row shrank as a pinned bar's
            // tab took room at the frame's edge), and take its return too.
            std::vector<CExtControlBar*> arrOthers;
            for (CExtControlBar* pBar : arrBars)
                if (std::find(layout.m_arrReturning.begin(), layout.m_arrReturning.end(), pBar) ==
                    layout.m_arrReturning.end())
                    arrOthers.push_back(pBar);
            if (!arrOthers.empty() && arrOthers.size() < arrBars.size())
                d = DistributeAlongRow(arrOthers, bHorz, d, bGrow, arrOthers.size() >= 2, bSkipped);
            if (d == 0)
                continue;
        }
        d = DistributeAlongRow(arrBars, bHorz, d, bGrow, bMany, bSkipped);
        if (d > 0 && bSkipped)
        {
            // The others could not take it all: the fixed bars give too.
            for (CExtControlBar* pBar : arrBars)
                pBar->CExtControlBar::SetAppearanceFixed(false);
            DistributeAlongRow(arrBars, bHorz, d, bGrow, false, bSkipped);
        }
    }
}

void CExtDockDynBar::AlignVisibleLayout(VisibleLayout_t& layout)
{
    if (!m_bSizeChanged && !m_bLayoutDue && layout.m_nDelayedShowCount <= 0 && layout.m_arrHiding.empty() &&
        layout.m_arrReturning.empty())
        return;
    const bool bOnlyResized = m_bSizeChanged && !m_bLayoutDue && layout.m_nDelayedShowCount <= 0 &&
                              layout.m_arrHiding.empty() && layout.m_arrReturning.empty();
    m_bSizeChanged = false;
    m_bLayoutDue = false;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cx = rcClient.Width(), cy = rcClient.Height();
    if (cx <= 0 || cy <= 0)
        return;
    const bool bHorz = IsHorizontalLayout();
    const bool bFromBase = TakeBaseSizes(layout, bOnlyResized);

    ShareTheRoom(layout, bHorz ? cy : cx, bHorz ? cx : cy);
    NoteLaidSizes(layout, bHorz ? cy : cx, bHorz ? cx : cy, bFromBase);

    // The bars coming back have their room back from this layout: the
    // length each would reclaim from its row as it shows is not taken twice.
    for (CExtControlBar* pBar : layout.m_arrReturning)
        pBar->m_nReclaimLength = 0;

    // 3. Positions, in one deferred batch (each bar moved directly once
    // deferral fails).
    AFX_SIZEPARENTPARAMS params;
    ::ZeroMemory(&params, sizeof params);
    params.hDWP = ::BeginDeferWindowPos(AfxMax(1, layout.m_nBarCount));
    int nAcross = 0;
    for (VisibleLayoutItem_t* pRow : layout.m_arrRows)
    {
        int nAlong = 0;
        for (CExtControlBar* pBar : pRow->m_arrBars)
        {
            const int nLen = NestedLength(pBar, bHorz), nThick = NestedThickness(pBar, bHorz);
            const CRect rc = bHorz ? CRect(nAlong, nAcross, nAlong + nLen, nAcross + nThick)
                                   : CRect(nAcross, nAlong, nAcross + nThick, nAlong + nLen);
            const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER;
            if (params.hDWP != nullptr)
                params.hDWP = ::DeferWindowPos(params.hDWP, pBar->m_hWnd, nullptr, rc.left, rc.top, rc.Width(),
                                               rc.Height(), nFlags);
            if (params.hDWP == nullptr)
            {
                pBar->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
                pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
            }
            // A pending show is applied with the move.
            pBar->RecalcDelayShow(&params);
            pBar->m_nStateFlags &= ~CControlBar::delayShow;
            nAlong += nLen;
        }
        nAcross += pRow->m_nThickness;
    }
    // A bar hidden with delay (pinned to an auto-hide area, say) goes with
    // the move: its room is the others' now.
    for (CControlBar* pBar : layout.m_arrHiding)
    {
        pBar->RecalcDelayShow(&params);
        if (params.hDWP == nullptr)
        {
            pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            pBar->m_nStateFlags &= ~CControlBar::delayHide;
        }
    }
    if (params.hDWP != nullptr)
        ::EndDeferWindowPos(params.hDWP);

    // 4. The bars lose their flag and fill their client areas again; the
    // ones laid out are noted (none of them is away now).
    m_arrLaidOut.clear();
    for (VisibleLayoutItem_t* pRow : layout.m_arrRows)
        for (CExtControlBar* pBar : pRow->m_arrBars)
        {
            m_arrLaidOut.push_back(pBar);
            m_arrAway.erase(std::remove(m_arrAway.begin(), m_arrAway.end(), pBar), m_arrAway.end());
            pBar->CExtControlBar::SetAppearanceFixed(false);
            pBar->RepositionClientWindow(-1, -1, true);
        }
}

bool CExtDockDynBar::SameRows(const VisibleLayout_t& layout, const std::vector<BarSize_t>& arrSizes)
{
    size_t nAt = 0;
    for (size_t nRow = 0; nRow < layout.m_arrRows.size(); ++nRow)
        for (CExtControlBar* pBar : layout.m_arrRows[nRow]->m_arrBars)
        {
            if (nAt >= arrSizes.size() || arrSizes[nAt].m_pBar != pBar ||
                arrSizes[nAt].m_nRow != static_cast<int>(nRow))
                return false;
            ++nAt;
        }
    return nAt == arrSizes.size();
}

void CExtDockDynBar::SetSizes(VisibleLayout_t& layout, const std::vector<BarSize_t>& arrSizes)
{
    const bool bHorz = IsHorizontalLayout();
    size_t nAt = 0;
    layout.m_nThicknessSum = 0;
    for (VisibleLayoutItem_t* pRow : layout.m_arrRows)
    {
        pRow->m_nLength = 0;
        for (CExtControlBar* pBar : pRow->m_arrBars)
        {
            const BarSize_t& size = arrSizes[nAt++];
            NestedThickness(pBar, bHorz) = size.m_nThickness;
            NestedLength(pBar, bHorz) = size.m_nLength;
            pRow->m_nLength += size.m_nLength;
        }
        if (!pRow->IsEmpty())
        {
            pRow->m_nThickness = NestedThickness(pRow->m_arrBars.front(), bHorz);
            layout.m_nThicknessSum += pRow->m_nThickness;
        }
    }
}

std::vector<CExtDockDynBar::BarSize_t> CExtDockDynBar::GetSizes(const VisibleLayout_t& layout) const
{
    const bool bHorz = IsHorizontalLayout();
    std::vector<BarSize_t> arrSizes;
    for (size_t nRow = 0; nRow < layout.m_arrRows.size(); ++nRow)
        for (CExtControlBar* pBar : layout.m_arrRows[nRow]->m_arrBars)
        {
            BarSize_t size;
            size.m_pBar = pBar;
            size.m_nRow = static_cast<int>(nRow);
            size.m_nThickness = NestedThickness(pBar, bHorz);
            size.m_nLength = NestedLength(pBar, bHorz);
            arrSizes.push_back(size);
        }
    return arrSizes;
}

bool CExtDockDynBar::TakeBaseSizes(VisibleLayout_t& layout, bool bOnlyResized)
{
    // A base that holds a bar gone from the list is forgotten.
    m_arrBases.erase(std::remove_if(m_arrBases.begin(), m_arrBases.end(),
                                    [this](const std::vector<BarSize_t>& arrBase) {
                                        return std::any_of(
                                            arrBase.begin(), arrBase.end(),
                                            [this](const BarSize_t& size) { return FindBar(size.m_pBar) <= 0; });
                                    }),
                     m_arrBases.end());
    // The layout for a new size alone starts again from the base of its
    // rows, while each bar is at the size the last layout gave it.
    if (!bOnlyResized || GetSizes(layout) != m_arrLastLaid)
        return false;
    for (const std::vector<BarSize_t>& arrBase : m_arrBases)
        if (SameRows(layout, arrBase))
        {
            SetSizes(layout, arrBase);
            return true;
        }
    return false;
}

void CExtDockDynBar::NoteLaidSizes(VisibleLayout_t& layout, int nAvailAcross, int nAvailAlong, bool bFromBase)
{
    m_arrLastLaid = GetSizes(layout);
    if (bFromBase)
        return;
    // The rows as laid out are the base of their next new sizes, unless the
    // base they had gives them now (a bar pinned and pinned back, say): the
    // base then stays, so that the rows' sizes still depend on the
    // container's size alone.
    auto it = std::find_if(m_arrBases.begin(), m_arrBases.end(),
                           [&](const std::vector<BarSize_t>& arrBase) { return SameRows(layout, arrBase); });
    if (it != m_arrBases.end())
    {
        std::vector<CExtControlBar*> arrReturning;
        arrReturning.swap(layout.m_arrReturning);
        std::vector<bool> arrRowReturning;
        for (VisibleLayoutItem_t* pRow : layout.m_arrRows)
        {
            arrRowReturning.push_back(pRow->m_bReturning);
            pRow->m_bReturning = false;
        }
        SetSizes(layout, *it);
        ShareTheRoom(layout, nAvailAcross, nAvailAlong);
        const bool bBaseGivesThem = GetSizes(layout) == m_arrLastLaid;
        SetSizes(layout, m_arrLastLaid);
        arrReturning.swap(layout.m_arrReturning);
        for (size_t i = 0; i < arrRowReturning.size(); ++i)
            layout.m_arrRows[i]->m_bReturning = arrRowReturning[i];
        if (bBaseGivesThem)
            return;
        m_arrBases.erase(it);
    }
    m_arrBases.insert(m_arrBases.begin(), m_arrLastLaid);
    if (m_arrBases.size() > kBasesKept)
        m_arrBases.pop_back();
}

CSize CExtDockDynBar::CalcFixedLayout(BOOL bStretch, BOOL)
{
    VisibleLayout_t layout;
    BuildVisibleLayout(layout);
    CRect rcWnd(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        GetWindowRect(&rcWnd);
    if (!VisibleLayoutIsEmpty(layout) && bStretch && rcWnd.Width() > 0 && rcWnd.Height() > 0)
        AlignVisibleLayout(layout);
    return rcWnd.Size();
}

void CExtDockDynBar::OnDynamicLayoutUpdate()
{
    if (m_bLayoutLocked || m_bInDynamicLayoutUpdate || m_hWnd == nullptr)
        return;
    m_bInDynamicLayoutUpdate = true;
    CalcFixedLayout(TRUE, IsHorizontalLayout() ? TRUE : FALSE);
    m_bInDynamicLayoutUpdate = false;
    CExtDockBar::OnDynamicLayoutUpdate();
}

void CExtDockDynBar::OnSize(UINT nType, int cx, int cy)
{
    m_bSizeChanged = true;
    CExtDockBar::OnSize(nType, cx, cy);
    if (!m_bRemovedFromFrameList)
    {
        // The frame's own layout pass never positions a nested dock bar.
        if (CFrameWnd* pFrame = GetDockingFrame())
            pFrame->RemoveControlBar(this);
        m_bRemovedFromFrameList = true;
    }
}

CExtDockBar* CExtDockDynBar::GetContainerDockBar() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    CControlBar* pContainer = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    return pContainer != nullptr ? DYNAMIC_DOWNCAST(CExtDockBar, pContainer->m_pDockBar) : nullptr;
}

CExtDynAutoHideArea* CExtDockDynBar::GetAutoHideArea() const
{
    CExtDockBar* pDockBar = GetContainerDockBar();
    return pDockBar != nullptr ? pDockBar->GetAutoHideArea() : nullptr;
}

void CExtDockDynBar::SetLayoutLock(bool bLock)
{
    CExtDockBar::SetLayoutLock(bLock);
    if (CExtDockBar* pDockBar = GetContainerDockBar())
        pDockBar->SetLayoutLock(bLock);
}

void CExtDockDynBar::CollectDockedBars(std::vector<CControlBar*>& arrBars) const
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (IsBarEntry(m_arrBars[i]))
            arrBars.push_back(static_cast<CControlBar*>(m_arrBars[i]));
}

// ---------------------------------------------------------------------------
// CExtDockDynBar: dissolving

void CExtDockDynBar::OnDynamicLayoutOptimize()
{
    if (m_bLayoutLocked || m_hWnd == nullptr)
        return;
    CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    // Entries that count: real bars, and a placeholder after a real bar.
    int nCounted = 0, nReal = 0;
    CControlBar* pOnly = nullptr;
    for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i)
    {
        void* pEntry = m_arrBars[i];
        if (pEntry == nullptr)
            continue;
        if (IsBarEntry(pEntry))
        {
            ++nCounted;
            ++nReal;
            pOnly = static_cast<CControlBar*>(pEntry);
        }
        else if (nReal > 0)
            ++nCounted;
    }
    if (nCounted >= 2 || pContainer == nullptr)
    {
        CExtDockBar::OnDynamicLayoutOptimize();
        return;
    }
    if (nReal == 0 && nCounted == 0 && m_arrBars.GetSize() > 0)
    {
        // Placeholders only (none after a real bar) keep the container.
        for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
            if (m_arrBars[i] != nullptr)
                return;
    }
    CFrameWnd* pFrame = GetDockingFrame();
    CFrameWnd* pParentFrame = GetParentFrame();
    CMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CMiniFrameWnd, pParentFrame);
    if (pMiniFrame != nullptr)
        pMiniFrame->DelayRecalcLayout();
    CDockBar* pHolding = pContainer->m_pDockBar;
    CExtDockBar* pHoldingExt = DYNAMIC_DOWNCAST(CExtDockBar, pHolding);

    if (nReal == 1 && pHolding != nullptr)
    {
        // The last bar takes the container's place and size.
        CControlBar* pBar = pOnly;
        pContainer->m_nStateFlags &= ~CControlBar::delayShow;
        pContainer->ShowWindow(SW_HIDE);
        const int nPos = pHolding->FindBar(pContainer);
        if (nPos > 0)
            pHolding->m_arrBars[nPos] = pBar;
        CRect rcContainer;
        pContainer->GetWindowRect(&rcContainer);
        pHolding->ScreenToClient(&rcContainer);
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt != nullptr && !pExt->IsFixedSize())
        {
            // The container's window size is the bar's size in either
            // orientation (cx across or along, as the window is), but in a
            // row of the frame's dock bars the bar keeps the container's
            // docked thickness: a row squeezed by the central area is shown
            // thinner than that, and the shown thickness taken as the bar's
            // own made the row thinner for good (the other rows took what
            // it lost, and kept it once the container was made again).
            CSize sizeDocked = rcContainer.Size();
            if (pHoldingExt != nullptr && !pHoldingExt->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)) &&
                !pHoldingExt->m_bFloating)
            {
                if ((pHolding->m_dwStyle & CBRS_ORIENT_HORZ) != 0)
                    sizeDocked.cy = AfxMax(sizeDocked.cy, pContainer->m_sizeDockedH.cy);
                else
                    sizeDocked.cx = AfxMax(sizeDocked.cx, pContainer->m_sizeDockedV.cx);
            }
            pExt->m_sizeDockedH = sizeDocked;
            pExt->m_sizeDockedV = sizeDocked;
            pBar->SetWindowPos(nullptr, 0, 0, rcContainer.Width(), rcContainer.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                                   SWP_NOSENDCHANGING);
            DWORD dwStyle = pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY);
            dwStyle |= (pContainer->GetBarStyle() & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
            pBar->SetBarStyle(dwStyle);
        }
        if (CExtDockDynBar* pHoldingNested = DYNAMIC_DOWNCAST(CExtDockDynBar, pHolding))
            pHoldingNested->m_bLayoutDue = true;
        m_arrBars.RemoveAll();
        m_arrBars.Add(nullptr);
        if (pExt != nullptr)
            pExt->CExtControlBar::SetAppearanceFixed(true);
        pBar->m_pDockBar = pHolding;
        pBar->SetParent(pHolding);
        pBar->SetWindowPos(nullptr, rcContainer.left, rcContainer.top, rcContainer.Width(), rcContainer.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        if (pExt != nullptr)
            pExt->CExtControlBar::SetAppearanceFixed(false);
        if (pBar->m_pDockContext != nullptr && pContainer->m_pDockContext != nullptr)
        {
            pBar->m_pDockContext->m_rectLast = pContainer->m_pDockContext->m_rectLast;
            pBar->m_pDockContext->m_sizeLast = pContainer->m_pDockContext->m_sizeLast;
            pBar->m_pDockContext->m_rectMRUDockPos = pContainer->m_pDockContext->m_rectMRUDockPos;
            pBar->m_pDockContext->m_uMRUDockID = pContainer->m_pDockContext->m_uMRUDockID;
        }
    }
    else if (nReal != 0)
        return;

    // The container goes: it forgets this dock bar, leaves the dock bar that
    // holds it (no placeholder) and is destroyed with this dock bar (nothing
    // of this object is touched after that).
    pContainer->m_pWndDockBar = nullptr;
    if (pFrame != nullptr)
        pFrame->RemoveControlBar(this);
    // Leaving a floating dock bar empty destroys its floating frame, and the
    // container and the frame go with it: they, and the holding dock bar,
    // are reached afterwards only through windows that still stand.
    const HWND hContainer = pContainer->m_hWnd;
    const HWND hFrame = pFrame != nullptr ? pFrame->m_hWnd : nullptr;
    const HWND hHolding = pHoldingExt != nullptr ? pHoldingExt->m_hWnd : nullptr;
    const bool bInMiniFrame = pMiniFrame != nullptr;
    const auto Lives = [](HWND hWnd, const CWnd* pWnd) {
        return hWnd != nullptr && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pWnd;
    };
    if (pHolding != nullptr)
    {
        if (pHolding->FindBar(pContainer) > 0)
            pHolding->RemoveControlBar(pContainer, -1, 0);
        if (Lives(hContainer, pContainer))
            pContainer->m_pDockBar = nullptr;
    }
    if (Lives(hContainer, pContainer))
        pContainer->DestroyWindow();
    if (!bInMiniFrame && Lives(hFrame, pFrame))
        pFrame->DelayRecalcLayout();
    if (Lives(hHolding, pHoldingExt))
        pHoldingExt->OnDynamicLayoutUpdate();
}

// ---------------------------------------------------------------------------
// CExtDynControlBar

CExtDynControlBar::CExtDynControlBar() : m_pWndDockBar(nullptr)
{
    m_bInBarMenus = false;
    m_bAutoDelete = TRUE;
}

CExtDynControlBar::~CExtDynControlBar() {}

int CExtDynControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CControlBar::OnCreate(lpcs) == -1)
        return -1;
    UINT nID = static_cast<UINT>(GetDlgCtrlID());
    if (nID == AFX_IDW_DOCKBAR_FLOAT && IsKindOfClassNamed(this, ext_class_name::kDynTabControlBar))
        nID = AFX_IDW_DOCKBAR_TOP;
    CExtDockDynBar* pDockBar = CreateInnerDockBarObject();
    if (pDockBar == nullptr)
        return -1;
    pDockBar->m_bAutoDelete = TRUE;
    CWnd* pParent = GetParent();
    if (pParent == nullptr ||
        !pDockBar->Create(
            pParent, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP | CBRS_BORDER_ANY, nID))
    {
        delete pDockBar;
        return -1;
    }
    pDockBar->SetParent(this);
    m_pWndDockBar = pDockBar;
    EnableToolTips(TRUE);
    return 0;
}

CExtDockDynBar* CExtDynControlBar::CreateInnerDockBarObject()
{
    return new CExtDockDynBar;
}

void CExtDynControlBar::GetInnerExtBars(std::vector<CExtControlBar*>& arrBars) const
{
    arrBars.clear();
    if (m_pWndDockBar == nullptr || m_pWndDockBar->GetSafeHwnd() == nullptr)
        return;
    for (INT_PTR i = 0; i < m_pWndDockBar->m_arrBars.GetSize(); ++i)
    {
        if (!IsBarEntry(m_pWndDockBar->m_arrBars[i]))
            continue;
        if (CExtControlBar* pExt =
                DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CControlBar*>(m_pWndDockBar->m_arrBars[i])))
            arrBars.push_back(pExt);
    }
}

CSize CExtDynControlBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    if (IsFloating() && m_pWndDockBar != nullptr && m_pWndDockBar->GetSafeHwnd() != nullptr)
    {
        // Floating, the container holds its rows at their least sizes inside
        // its 1-pixel border (OnNcCalcSize): a floated extent below that (a
        // damaged stored state) squeezed the bars inside past their minimum,
        // and the next layout shared the container out in other lengths.
        const CSize sizeMin = CalcMinFloatingSize() + CSize(2, 2);
        m_sizeFloated.cx = AfxMax(static_cast<int>(m_sizeFloated.cx), static_cast<int>(sizeMin.cx));
        m_sizeFloated.cy = AfxMax(static_cast<int>(m_sizeFloated.cy), static_cast<int>(sizeMin.cy));
    }
    CSize size = CExtControlBar::CalcDynamicLayout(nLength, nMode);
    if (m_pDockBar == nullptr || m_pDockBar->m_bLayoutQuery || m_pWndDockBar == nullptr ||
        m_pWndDockBar->GetSafeHwnd() == nullptr)
        return size;
    if (m_pWndDockBar->GetDockedVisibleCount() == 0)
    {
        if (CFrameWnd* pFrame = GetDockingFrame())
            pFrame->ShowControlBar(this, FALSE, FALSE);
        return CSize(0, 0);
    }
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame != nullptr && pParentFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)) &&
        !m_pWndDockBar->m_bLayoutLocked &&
        static_cast<CMiniDockFrameWnd*>(pParentFrame)->GetFloatingDockBar() == m_pDockBar)
        m_pWndDockBar->OnDynamicLayoutUpdate();
    return size;
}

void CExtDynControlBar::PaintClientBackground(CDC& dc)
{
    if (m_pDockBar != nullptr && m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockBar)) && !IsFloating())
    {
        CExtControlBar::PaintClientBackground(dc);
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtPaintManager* pPM = PM();
    if (!(pPM->IsDockerBackgroundInherited(this) && pPM->PaintDockerBackground(true, &dc, this)))
        dc.FillSolidRect(&rcClient, pPM->GetColor(1000, this));
}

void CExtDynControlBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    if (m_pDockBar != nullptr && m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockBar)) && !IsFloating())
    {
        CExtControlBar::DoPaint(pDC);
        return;
    }
    PaintClientBackground(*pDC);
}

void CExtDynControlBar::PaintNcArea(CDC& dc)
{
    if (m_pDockBar != nullptr && m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockBar)) && !IsFloating())
    {
        CExtControlBar::PaintNcArea(dc);
        return;
    }
    CRect rcWnd, rcClient;
    ext_docking_detail::GetNcAreaRects(*this, rcWnd, rcClient);
    const int nSaved = dc.SaveDC();
    dc.ExcludeClipRect(&rcClient);
    CExtPaintManager* pPM = PM();
    if (!(pPM->IsDockerBackgroundInherited(this) && pPM->PaintDockerBackground(false, &dc, this)))
        dc.FillSolidRect(&rcWnd, pPM->GetColor(1000, this));
    dc.RestoreDC(nSaved);
}

int CExtDynControlBar::GetCaptionExtentVert() const
{
    return 0;
}

int CExtDynControlBar::GetCaptionExtentHorz() const
{
    return 0;
}

bool CExtDynControlBar::FlashCaption(int, int, COLORREF, COLORREF)
{
    return false;
}

bool CExtDynControlBar::IsCaptionVisible(bool* pbOnTop, bool* pbShown) const
{
    if (pbOnTop != nullptr)
        *pbOnTop = false;
    if (pbShown != nullptr)
        *pbShown = false;
    return false;
}

void CExtDynControlBar::ShowBar(bool bShow, bool bDelay)
{
    CFrameWnd* pFrame = GetDockingFrame();
    if (m_pWndDockBar != nullptr && m_pWndDockBar->GetSafeHwnd() != nullptr)
    {
        std::vector<CControlBar*> arrBars;
        m_pWndDockBar->CollectDockedBars(arrBars);
        for (CControlBar* pBar : arrBars)
        {
            if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar))
            {
                pExt->ShowBar(bShow, true);
                pExt->SetAppearanceFixed(false);
            }
            else if (pFrame != nullptr)
                pFrame->ShowControlBar(pBar, bShow ? TRUE : FALSE, TRUE);
        }
    }
    CExtControlBar::SetAppearanceFixed(true);
    if (pFrame != nullptr)
        pFrame->ShowControlBar(this, bShow ? TRUE : FALSE, TRUE);
    if (!bDelay && pFrame != nullptr)
        pFrame->RecalcLayout();
}

int CExtDynControlBar::GetMinWidth() const
{
    std::vector<CExtControlBar*> arrBars;
    GetInnerExtBars(arrBars);
    int n = 0;
    for (CExtControlBar* pBar : arrBars)
        n = AfxMax(n, pBar->GetMinWidth());
    return n;
}

int CExtDynControlBar::GetMinHeight() const
{
    std::vector<CExtControlBar*> arrBars;
    GetInnerExtBars(arrBars);
    int n = 0;
    for (CExtControlBar* pBar : arrBars)
        n = AfxMax(n, pBar->GetMinHeight());
    return n;
}

CSize CExtDynControlBar::GetMinFloatingSize() const
{
    return const_cast<CExtDynControlBar*>(this)->CalcMinFloatingSize();
}

CSize CExtDynControlBar::CalcMinFloatingSize()
{
    if (m_pWndDockBar == nullptr || m_pWndDockBar->GetSafeHwnd() == nullptr)
        return CExtControlBar::GetMinFloatingSize();
    CExtDockDynBar::VisibleLayout_t layout;
    m_pWndDockBar->BuildVisibleLayout(layout);
    // Rows one under the other: as wide as the longest row's minimum
    // lengths, as high as the rows' minimum thicknesses together; the other
    // way round for columns.
    if (m_pWndDockBar->IsHorizontalLayout())
        return CSize(layout.m_nMaxMinLength, layout.m_nMinThicknessSum);
    return CSize(layout.m_nMinThicknessSum, layout.m_nMaxMinLength);
}

void CExtDynControlBar::RepositionClientWindow(int cx, int cy, bool bRedraw)
{
    if (m_hWnd == nullptr || m_pWndDockBar == nullptr || m_pWndDockBar->GetSafeHwnd() == nullptr)
        return;
    CRect rc(0, 0, cx, cy);
    if (cx < 0 || cy < 0)
        GetClientRect(&rc);
    CRect rcDockBar;
    m_pWndDockBar->GetWindowRect(&rcDockBar);
    ScreenToClient(&rcDockBar);
    if (rcDockBar != rc)
        m_pWndDockBar->MoveWindow(&rc, bRedraw ? TRUE : FALSE);
    else if (bRedraw)
    {
        CExtDockDynBar::VisibleLayout_t layout;
        m_pWndDockBar->BuildVisibleLayout(layout);
        if (!CExtDockDynBar::VisibleLayoutIsEmpty(layout) && rc.Width() > 0 && rc.Height() > 0)
        {
            m_pWndDockBar->m_bSizeChanged = true;
            m_pWndDockBar->AlignVisibleLayout(layout);
        }
    }
    m_pWndDockBar->OnDynamicLayoutUpdate();
}

// The permission queries: false as soon as one inner bar says no.
#define EXT_DYN_PERMISSION(Name)                             \
    bool CExtDynControlBar::Name(CExtControlBar* pBar) const \
    {                                                        \
        std::vector<CExtControlBar*> arrBars;                \
        GetInnerExtBars(arrBars);                            \
        for (CExtControlBar * pInner : arrBars)              \
            if (!pInner->Name(pBar))                         \
                return false;                                \
        return CExtControlBar::Name(pBar);                   \
    }
EXT_DYN_PERMISSION(IsRowResizingEnabled)
EXT_DYN_PERMISSION(IsBarResizingEnabled)
EXT_DYN_PERMISSION(IsDraggingEnabled)
EXT_DYN_PERMISSION(IsDockingToggleEnabled)
EXT_DYN_PERMISSION(IsOptionsButtonEnabled)
EXT_DYN_PERMISSION(IsCloseEnabled)
EXT_DYN_PERMISSION(IsAutoHideEnabled)
#undef EXT_DYN_PERMISSION

void CExtDynControlBar::OnDragPhaseNotify(CExtControlBar* pBarDragged, int nValue, bool bStarted, bool bEnded)
{
    std::vector<CExtControlBar*> arrBars;
    GetInnerExtBars(arrBars);
    for (CExtControlBar* pBar : arrBars)
        pBar->OnDragPhaseNotify(pBarDragged, nValue, bStarted, bEnded);
    CExtControlBar::OnDragPhaseNotify(pBarDragged, nValue, bStarted, bEnded);
}

void CExtDynControlBar::OnFrameNcActivate(bool bActive)
{
    std::vector<CExtControlBar*> arrBars;
    GetInnerExtBars(arrBars);
    for (CExtControlBar* pBar : arrBars)
        pBar->OnFrameNcActivate(bActive);
}

bool CExtDynControlBar::CanTabWith(CExtControlBar* pBar) const
{
    if (!CExtControlBar::CanTabWith(pBar))
        return false;
    std::vector<CExtControlBar*> arrBars;
    GetInnerExtBars(arrBars);
    for (CExtControlBar* pInner : arrBars)
        if (!pInner->CanTabWith(pBar))
            return false;
    return true;
}

int CExtDynControlBar::GetBarKey() const
{
    return 0;
}

void CExtDynControlBar::SetBarKey(int) {}

bool CExtDynControlBar::OnNcButtonClickHook(CExtBarNcAreaButton* pButton, CPoint ptWnd, bool& bResult)
{
    // A hook may destroy bars: each is looked up again by its window.
    std::vector<CExtControlBar*> arrBars;
    GetInnerExtBars(arrBars);
    std::vector<HWND> arrWnds;
    for (CExtControlBar* pBar : arrBars)
        arrWnds.push_back(pBar->m_hWnd);
    const HWND hWndSelf = m_hWnd;
    const HWND hWndDockBar = m_pWndDockBar != nullptr ? m_pWndDockBar->m_hWnd : nullptr;
    bool bHandled = false;
    for (HWND hWnd : arrWnds)
    {
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hWnd));
        if (pBar != nullptr && ::IsWindow(hWnd) && pBar->OnNcButtonClickHook(pButton, ptWnd, bResult))
            bHandled = true;
    }
    if (bHandled)
        return true;
    if (!::IsWindow(hWndSelf) || hWndDockBar == nullptr || !::IsWindow(hWndDockBar))
        return false;
    return CExtControlBar::OnNcButtonClickHook(pButton, ptWnd, bResult);
}

void CExtDynControlBar::OnNcButtonClickDone(CExtBarNcAreaButton* pButton, CPoint ptWnd)
{
    std::vector<CExtControlBar*> arrBars;
    GetInnerExtBars(arrBars);
    std::vector<HWND> arrWnds;
    for (CExtControlBar* pBar : arrBars)
        arrWnds.push_back(pBar->m_hWnd);
    for (HWND hWnd : arrWnds)
    {
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hWnd));
        if (pBar != nullptr && ::IsWindow(hWnd))
            pBar->OnNcButtonClickDone(pButton, ptWnd);
    }
}

// The other hooks: the first inner bar that answers wins.
#define EXT_DYN_HOOK(Name, Params, Args)      \
    bool CExtDynControlBar::Name Params       \
    {                                         \
        std::vector<CExtControlBar*> arrBars; \
        GetInnerExtBars(arrBars);             \
        for (CExtControlBar * pBar : arrBars) \
            if (pBar->Name Args)              \
                return true;                  \
        return CExtControlBar::Name Args;     \
    }
EXT_DYN_HOOK(OnNcButtonQueryVisible, (CExtBarNcAreaButton * pButton, bool& bVisible), (pButton, bVisible))
EXT_DYN_HOOK(OnNcButtonDraw, (CExtBarNcAreaButton * pButton, CDC& dc), (pButton, dc))
EXT_DYN_HOOK(OnNcButtonHover, (CExtBarNcAreaButton * pButton, CPoint ptWnd, UINT& nHitTest), (pButton, ptWnd, nHitTest))
EXT_DYN_HOOK(OnNcButtonQueryCursor, (CExtBarNcAreaButton * pButton, CPoint ptWnd, HCURSOR& hCursor),
             (pButton, ptWnd, hCursor))
EXT_DYN_HOOK(OnNcButtonReposition, (CExtBarNcAreaButton * pButton, CExtBarNcAreaButton* pPrevButton),
             (pButton, pPrevButton))
EXT_DYN_HOOK(OnNcButtonQueryTip, (CExtBarNcAreaButton * pButton, CPoint ptWnd, TOOLINFO* pTI, INT_PTR& nResult),
             (pButton, ptWnd, pTI, nResult))
#undef EXT_DYN_HOOK

bool CExtDynControlBar::IsAppearanceFixed() const
{
    if (CExtControlBar::IsAppearanceFixed())
        return true;
    std::vector<CExtControlBar*> arrBars;
    GetInnerExtBars(arrBars);
    for (CExtControlBar* pBar : arrBars)
        if (pBar->IsAppearanceFixed())
            return true;
    return false;
}

void CExtDynControlBar::SetAppearanceFixed(bool bFixed)
{
    CExtControlBar::SetAppearanceFixed(bFixed);
    std::vector<CExtControlBar*> arrBars;
    GetInnerExtBars(arrBars);
    for (CExtControlBar* pBar : arrBars)
        pBar->SetAppearanceFixed(bFixed);
}
