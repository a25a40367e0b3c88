// Small helpers shared by the sources of the lists library; not part of its
// interface (no header outside toolkit/controls/lists includes this one).
#pragma once

#include "framework/framework.h"

namespace ext_lists_detail {

// What a header or list control does when a paint manager changes: nothing
// once its window is gone; its frame recomputed and the whole window redrawn
// when the changed manager is its own (bOwnManager); always invalidated.
inline void RefreshForChangedPaintManager(CWnd& wnd, bool bOwnManager)
{
    if (wnd.m_hWnd == nullptr || !::IsWindow(wnd.m_hWnd))
        return;
    if (bOwnManager)
    {
        wnd.SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                             SWP_NOOWNERZORDER);
        wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    wnd.Invalidate(TRUE);
}

} // namespace ext_lists_detail
