// Status bars: the bar's background, the panes' backgrounds, texts and
// separators. The base look answers false everywhere (the status bar paints
// itself); the native theme takes the visual style's "STATUS" parts while
// control theming is on.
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
// Base theme

bool CExtPaintManager::IsStatusPaneOutlineHidden(CObject*, LPARAM)
{
    return false;
}

bool CExtPaintManager::PaintStatusBarBackground(CDC*, const RECT&, CObject*, LPARAM)
{
    return false;
}

bool CExtPaintManager::PaintStatusPaneBackground(CDC*, int, const RECT&, CObject*, LPARAM)
{
    return false;
}

bool CExtPaintManager::PaintStatusPaneText(CDC*, int, const RECT&, UINT, HICON, LPCTSTR, UINT, COLORREF, CObject*,
                                           LPARAM)
{
    return false;
}

bool CExtPaintManager::PaintStatusPaneSeparator(CDC*, int, const RECT&, int, CObject*, LPARAM)
{
    return false;
}

// ---------------------------------------------------------------------------
// Native visual styles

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
