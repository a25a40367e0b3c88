// Small helpers shared by the sources of the docking library; not part of its
// interface (no header outside toolkit/docking includes this one).
#pragma once

#include "framework/controlbar.h"
#include "toolkit/base/services.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager_holder.h"

namespace ext_docking_detail {

// The installed theme.
inline CExtPaintManager* PM()
{
    return g_PaintManager.CurrentPaintManager();
}

// The tool-bar services of the later subsystem (or their "nothing installed"
// defaults).
inline CExtDockingToolBarServices& ToolBars()
{
    return CExtServices::Get<CExtDockingToolBarServices>();
}

// The strip nDepth deep along the side of rc that a frame-edge dock bar's id
// names (any other id: the right side).
inline CRect EdgeStrip(const CRect& rc, UINT nSide, int nDepth)
{
    CRect rcStrip = rc;
    switch (nSide)
    {
    case AFX_IDW_DOCKBAR_TOP:
        rcStrip.bottom = rcStrip.top + nDepth;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        rcStrip.top = rcStrip.bottom - nDepth;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        rcStrip.right = rcStrip.left + nDepth;
        break;
    default:
        rcStrip.left = rcStrip.right - nDepth;
        break;
    }
    return rcStrip;
}

// An entry of a dock bar's bar list that is a bar (neither a row break nor a
// placeholder of a hidden bar).
inline bool IsBarEntry(void* p)
{
    return p != nullptr && !CDockBar::IsPlaceHolder(p);
}

// The frames whose floating bars went with their mini frames while the frame
// lived on (its destruction takes its owned mini frames first): a state the
// frame stores then would drop them, so it is refused. A new mini frame of the
// frame clears the mark. Defined in state/docking_state.cpp.
void SetFloatingBarsLost(HWND hWndFrame, bool bLost);
bool AreFloatingBarsLost(HWND hWndFrame);

// Registers the global window class pszClassName of the module with
// DefWindowProc, the style and the cursor, unless the module has it already;
// false when the registration fails.
inline bool RegisterGlobalWindowClass(LPCSTR pszClassName, UINT nStyle, HCURSOR hCursor)
{
    HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASSA wc;
    if (::GetClassInfoA(hInstance, pszClassName, &wc))
        return true;
    ::ZeroMemory(&wc, sizeof wc);
    wc.style = nStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = hCursor;
    wc.lpszClassName = pszClassName;
    return ::RegisterClassA(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The half-tone brush of trackers and outlines (made once).
inline HBRUSH HalftoneBrush()
{
    static HBRUSH s_hBrush = [] {
        WORD pattern[8];
        for (int i = 0; i < 8; ++i)
            pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH hBrush = hBitmap != nullptr ? ::CreatePatternBrush(hBitmap) : nullptr;
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        return hBrush;
    }();
    return s_hBrush;
}

// The window's rectangle moved to the origin and its client rectangle in
// the same (window) coordinates: what non-client painting works in.
inline void GetNcAreaRects(const CWnd& wnd, CRect& rcWnd, CRect& rcClient)
{
    wnd.GetWindowRect(&rcWnd);
    wnd.GetClientRect(&rcClient);
    wnd.ClientToScreen(&rcClient);
    rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
}

// Paints a window's non-client area through an off-screen buffer: paint(dc)
// draws into the buffer (window coordinates, the client area clipped out),
// which reaches the screen once paint returns; nothing for an empty window.
template <class PaintFn>
void PaintNcAreaBuffered(CWnd& wnd, PaintFn paint)
{
    CWindowDC dcWindow(&wnd);
    CRect rcWnd, rcClient;
    GetNcAreaRects(wnd, rcWnd, rcClient);
    if (rcWnd.IsRectEmpty())
        return;
    dcWindow.ExcludeClipRect(&rcClient);
    CExtMemoryDC dc(&dcWindow, &rcWnd, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    paint(dc);
}

} // namespace ext_docking_detail
