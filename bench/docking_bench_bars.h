// The bars of the docking benchmarks: 50 resizable bars docked in a frame,
// two containers of three bars (at the top and at the left) and the rest in
// rows of circle 1 on the four sides, ids from 5000 in the same order in
// every frame.
#pragma once

#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/containers/container_bar.h"

#include <vector>

namespace docking_bench {

const int kBars = 50;

inline CExtControlBar* MakeBar(CFrameWnd* pFrame, UINT nID)
{
    auto* pBar = new CExtControlBar;
    pBar->m_sizeDockedH = CSize(120, 60);
    pBar->m_sizeDockedV = CSize(60, 120);
    if (!pBar->CreateBar("Barra", pFrame, nID,
                         WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS))
        return nullptr;
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    return pBar;
}

// Docks the bars in pFrame (set up for docking) and lays it out; false when
// a bar could not be made.
inline bool DockBars(CFrameWnd* pFrame, std::vector<CExtControlBar*>& arrBars)
{
    static const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                   AFX_IDW_DOCKBAR_RIGHT};
    UINT nID = 5000;
    for (int nContainer = 0; nContainer < 2; ++nContainer)
    {
        auto* pContainer = new CExtDynControlBar;
        const UINT nSide = nContainer == 0 ? AFX_IDW_DOCKBAR_TOP : AFX_IDW_DOCKBAR_LEFT;
        pContainer->m_sizeDockedH = CSize(300, 120);
        pContainer->m_sizeDockedV = CSize(160, 300);
        if (!pContainer->CreateBar("", pFrame, nSide, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC))
            return false;
        for (int i = 0; i < 3; ++i)
        {
            CExtControlBar* pBar = MakeBar(pFrame, nID++);
            if (pBar == nullptr)
                return false;
            pContainer->m_pWndDockBar->DockControlBar(pBar, nullptr, false, true);
            arrBars.push_back(pBar);
        }
        pContainer->DockControlBarIntoCircle(nSide, 1, pFrame, false);
    }
    for (int i = 0; static_cast<int>(arrBars.size()) < kBars; ++i)
    {
        CExtControlBar* pBar = MakeBar(pFrame, nID++);
        if (pBar == nullptr)
            return false;
        pBar->DockControlBarIntoCircle(kSides[i % 4], 1, pFrame, false);
        arrBars.push_back(pBar);
    }
    pFrame->RecalcLayout();
    pFrame->RecalcLayout();
    return true;
}

} // namespace docking_bench
