// The hooks through which floating mini frames, control bars, bar buttons
// and status bars let the theme decide metrics and paint parts of their own:
// the bodies that answer more than the neutral value of the base class (the
// floating-frame metrics and caption) and those of the native theme, which
// takes the visual style's parts while control theming is on.
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"

#include <vssym32.h>

namespace {

bool HasDc(const CDC* pDC)
{
    return pDC != nullptr && pDC->GetSafeHdc() != nullptr;
}

// The window of an object given as CObject (a status bar, a frame), or
// nullptr.
HWND WindowOf(const CObject* pObject)
{
    const CWnd* pWnd = dynamic_cast<const CWnd*>(pObject);
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

// Draws part nPartId of the "STATUS" class over the rectangle for the
// status bar's window. False when control theming is off or there is no DC;
// a theme that does not open is taken as painted (the status bar's own painting would
// clash with the visual style).
bool DrawStatusPart(CDC* pDC, const RECT& rc, CObject* pStatusBar, int nPartId)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (!uxTheme.IsControlThemingActive(true) || !HasDc(pDC))
        return false;
    const HWND hWnd = WindowOf(pStatusBar);
    if (hWnd == nullptr || uxTheme.OpenThemeForWindow(hWnd, L"STATUS") == nullptr)
        return true;
    uxTheme.DrawThemeBackground(pDC->GetSafeHdc(), nPartId, 0, &rc, &rc);
    uxTheme.CloseCachedTheme();
    return true;
}

} // namespace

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

bool CExtPaintManagerNativeXP::GetBarNcButtonRect(RECT& rcButton, const RECT& rcCaption, CObject*, CObject* pPrevButton,
                                                  CObject* pBar, LPARAM)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (!uxTheme.IsControlThemingActive(true))
        return false;
    const HWND hWndBar = WindowOf(pBar);
    if (uxTheme.OpenThemeForWindow(hWndBar != nullptr ? hWndBar : ::GetDesktopWindow(), L"WINDOW") == nullptr)
        return false;
    SIZE size = {0, 0};
    HDC hDC = ::GetDC(nullptr);
    const HRESULT hr = uxTheme.GetThemePartSize(hDC, WP_SMALLCLOSEBUTTON, 1, nullptr, TS_TRUE, &size);
    ::ReleaseDC(nullptr, hDC);
    uxTheme.CloseCachedTheme();
    if (hr != S_OK)
        return false;
    rcButton.left = rcCaption.right - size.cx;
    rcButton.top = rcCaption.top;
    rcButton.right = rcCaption.right;
    rcButton.bottom = rcCaption.top + size.cy;
    ::OffsetRect(&rcButton, -2, 3);
    const CExtBarNcAreaButtonThemeServices* pPrev = dynamic_cast<const CExtBarNcAreaButtonThemeServices*>(pPrevButton);
    if (pPrev != nullptr)
    {
        RECT rcPrev = {};
        pPrev->GetButtonRect(rcPrev);
        ::OffsetRect(&rcButton, rcPrev.left - 3 - rcButton.right, 0);
    }
    return true;
}

bool CExtPaintManagerNativeXP::MeasureContentExpandButton(SIZE& sizeOut, const SIZE& sizeIn, bool bHorz, int, CObject*,
                                                          LPARAM)
{
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive(true))
        return false;
    sizeOut.cx = bHorz ? 15 : sizeIn.cx;
    sizeOut.cy = bHorz ? sizeIn.cy : 15;
    return true;
}

bool CExtPaintManagerNativeXP::PaintStatusBarBackground(CDC* pDC, const RECT& rc, CObject* pStatusBar, LPARAM)
{
    return DrawStatusPart(pDC, rc, pStatusBar, 0);
}

bool CExtPaintManagerNativeXP::PaintStatusPaneBackground(CDC* pDC, int nPane, const RECT& rc, CObject* pStatusBar,
                                                         LPARAM)
{
    const CStatusBar* pBar = dynamic_cast<const CStatusBar*>(pStatusBar);
    const bool bLast = pBar != nullptr && nPane == pBar->GetCount() - 1;
    return DrawStatusPart(pDC, rc, pStatusBar, bLast ? SP_GRIPPERPANE : SP_PANE);
}

bool CExtPaintManagerNativeXP::PaintStatusPaneSeparator(CDC*, int, const RECT&, int, CObject*, LPARAM)
{
    // The visual style's pane parts already separate the panes.
    return g_PaintManager.m_UxTheme.IsControlThemingActive(true);
}
