// Helpers of the skinned non-client scroll bars, and the services slot the
// controls library fills.
#include "toolkit/frame/ncsb.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager_holder.h"

namespace ncsb_detail {

bool IsSkinnedScrollBarsOn()
{
    // Read afresh on each call, so WindowProc of the template follows a change of the switch from
    // the next message on.
    return g_PaintManager.m_bNcScrollBars;
}

bool IsVistaOrLater()
{
    return g_PaintManager.m_bOsVistaPlus;
}

CString GetWindowClassName(HWND hWnd)
{
    // Zero-filled, so a null or dead window, or a failed call, yields an empty string.
    char szClass[512] = {};
    if (hWnd != nullptr && ::IsWindow(hWnd))
        ::GetClassNameA(hWnd, szClass, static_cast<int>(sizeof(szClass)));
    return CString(szClass);
}

void PaintNcFrame(CWnd* pWnd, COLORREF clr)
{
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    // Both rectangles are brought to screen coordinates to be comparable, then to window ones. The
    // client moves first, while rcWnd still holds the origin: window at (100,50), client at
    // (103,53) gives (3,3).
    RECT rcWnd, rcClient;
    ::GetWindowRect(hWnd, &rcWnd);
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    if (::EqualRect(&rcWnd, &rcClient))
        return;
    ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
    ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
    CWindowDC dcWindow(pWnd);
    // Clipped before dc is built on it, so output through dcWindow leaves the client area
    // untouched.
    dcWindow.ExcludeClipRect(&rcClient);
    CExtMemoryDC dc(&dcWindow, &rcWnd, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    if (clr != static_cast<COLORREF>(-1))
        dc.FillSolidRect(&rcWnd, clr);
    else if (!g_PaintManager->PaintDockerBackground(false, &dc, pWnd))
        dc.FillSolidRect(&rcWnd, g_PaintManager->GetColor(21, pWnd));
}

bool ScrollInfoDiffers(const SCROLLINFO& a, const SCROLLINFO& b)
{
    // cbSize and fMask are left out: they describe the request, not the scroll state.
    return a.nMin != b.nMin || a.nMax != b.nMax || a.nPage != b.nPage || a.nPos != b.nPos || a.nTrackPos != b.nTrackPos;
}

} // namespace ncsb_detail
