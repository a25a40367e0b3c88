// Floating mini frames: the border and caption metrics through which the
// theme decides a floating bar's frame, the caption rectangle, and the
// control bars' non-client padding; the native theme takes the system's
// frame metrics.
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"

// ---------------------------------------------------------------------------
// The base class: floating frames

bool CExtPaintManager::GetFloatingFrameMetrics(int& nBorderX, int& nBorderY, int& nCaptionHeight, const CWnd*,
                                               const CObject*, LPARAM)
{
    nBorderX = 3;
    nBorderY = 3;
    nCaptionHeight = ::MulDiv(17, g_PaintManager.m_nDpiY, 96);
    return true;
}

bool CExtPaintManager::GetFloatingFrameCaptionRect(RECT& rcCaption, const CWnd* pFrame, const CObject* pBar,
                                                   LPARAM lParam)
{
    ::SetRectEmpty(&rcCaption);
    const HWND hWndFrame = pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr;
    if (hWndFrame == nullptr)
        return false;
    int nBorderX = 0, nBorderY = 0, nCaptionHeight = 0;
    GetFloatingFrameMetrics(nBorderX, nBorderY, nCaptionHeight, pFrame, pBar, lParam);
    RECT rcWnd = {};
    ::GetWindowRect(hWndFrame, &rcWnd);
    rcCaption.left = nBorderX;
    rcCaption.right = rcWnd.right - rcWnd.left - nBorderX;
    rcCaption.top = nBorderY;
    rcCaption.bottom = nBorderY + nCaptionHeight;
    return true;
}

// Control bars: no padding of the theme's own.
void CExtPaintManager::GetBarNcPadding(RECT& rcPadding, CObject*, LPARAM)
{
    ::SetRectEmpty(&rcPadding);
}

// ---------------------------------------------------------------------------
// Native visual styles

bool CExtPaintManagerNativeXP::GetFloatingFrameMetrics(int& nBorderX, int& nBorderY, int& nCaptionHeight, const CWnd*,
                                                       const CObject*, LPARAM)
{
    nBorderX = ::GetSystemMetrics(SM_CXFRAME);
    nBorderY = ::GetSystemMetrics(SM_CYFRAME);
    nCaptionHeight = ::MulDiv(::GetSystemMetrics(SM_CYSMCAPTION), g_PaintManager.m_nDpiY, 96);
    return true;
}
