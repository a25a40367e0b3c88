// Status bars: the bar's background, the panes' backgrounds, texts and
// separators. The base look answers false everywhere (the status bar paints
// itself); the native theme takes the visual style's "STATUS" parts while
// control theming is on; the Office 2007/2010 skins draw the bar, the pane
// texts and the separators from their status-bar images.
#include "toolkit/base/cmd_icon.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <vssym32.h>

namespace {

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

// ---------------------------------------------------------------------------
// Office 2007/2010 skins

namespace {

// The DC's clip region while a skinned status-bar hook paints: narrowed to
// a rectangle, given back as the caller had it when the hook returns.
class StatusClipScope
{
public:
    StatusClipScope(CDC& dc, const RECT& rcLimit) : m_hDC(dc.GetSafeHdc())
    {
        m_hSaved = ::CreateRectRgn(0, 0, 0, 0);
        m_bHadClip = m_hSaved != nullptr && ::GetClipRgn(m_hDC, m_hSaved) == 1;
        ::IntersectClipRect(m_hDC, rcLimit.left, rcLimit.top, rcLimit.right, rcLimit.bottom);
    }
    ~StatusClipScope()
    {
        ::SelectClipRgn(m_hDC, m_bHadClip ? m_hSaved : nullptr);
        if (m_hSaved != nullptr)
            ::DeleteObject(m_hSaved);
    }
    StatusClipScope(const StatusClipScope&) = delete;
    StatusClipScope& operator=(const StatusClipScope&) = delete;

private:
    HDC m_hDC;
    HRGN m_hSaved = nullptr;
    bool m_bHadClip = false;
};

// The client rectangle of the status bar's window (empty without one).
RECT StatusBarClientRect(CObject* pStatusBar)
{
    RECT rc = {0, 0, 0, 0};
    const HWND hWnd = WindowOf(pStatusBar);
    if (hWnd != nullptr)
        ::GetClientRect(hWnd, &rc);
    return rc;
}

bool IsUsableSkin(const CExtBitmap& bmp)
{
    return !bmp.IsEmpty();
}

} // namespace

bool CExtPaintManagerOffice2007_Impl::IsStatusPaneOutlineHidden(CObject* pStatusBar, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::IsStatusPaneOutlineHidden(pStatusBar, lParam);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintStatusBarBackground(CDC* pDC, const RECT& rc, CObject* pStatusBar,
                                                               LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintStatusBarBackground(pDC, rc, pStatusBar, lParam);
    if (!HasDc(pDC) || !IsUsableSkin(m_bmpStatusBar) || !IsUsableSkin(m_bmpStatusBarRight))
        return false;
    CExtStatusBarThemeServices* pBar = dynamic_cast<CExtStatusBarThemeServices*>(pStatusBar);
    const int nCount = pBar != nullptr ? pBar->GetPaneCount() : 0;
    // The base image is the one of the last pane's group; the panes of the
    // other group get their own image over it.
    const bool bMainBase = nCount <= 0 || pBar->GetPaneDrawKind(nCount - 1) == 1;
    const CExtBitmap& bmpBase = bMainBase ? m_bmpStatusBar : m_bmpStatusBarRight;
    const CExtBitmap& bmpOther = bMainBase ? m_bmpStatusBarRight : m_bmpStatusBar;
    const int nOtherGroup = bMainBase ? 2 : 1;
    const HDC hDC = pDC->GetSafeHdc();
    const StatusClipScope clip(*pDC, rc);
    bmpBase.DrawNinePartAll(hDC, rc, m_rcStatusBarPadding, 0, 0, true, false, SRCCOPY);
    for (int nPane = 0; nPane < nCount; ++nPane)
    {
        if (pBar->GetPaneDrawKind(nPane) != nOtherGroup)
            continue;
        RECT rcPane = {0, 0, 0, 0};
        if (!pBar->GetPaneRect(nPane, rcPane))
            continue;
        rcPane.top = rc.top;
        rcPane.bottom = rc.bottom;
        if (rcPane.right <= rcPane.left || rcPane.bottom <= rcPane.top || !pDC->RectVisible(&rcPane))
            continue;
        bmpOther.DrawNinePartAll(hDC, rcPane, m_rcStatusBarPadding, 0, 0, true, false, SRCCOPY);
    }
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintStatusPaneText(CDC* pDC, int nPane, const RECT& rc, UINT nPaneStyle,
                                                          HICON hIcon, LPCTSTR lpszText, UINT nDrawTextFlags,
                                                          COLORREF clrText, CObject* pStatusBar, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintStatusPaneText(pDC, nPane, rc, nPaneStyle, hIcon, lpszText,
                                                               nDrawTextFlags, clrText, pStatusBar, lParam);
    if (!HasDc(pDC))
        return false;
    RECT rcPane = rc;
    ::InflateRect(&rcPane, -1, -1);
    if (rcPane.right <= rcPane.left || rcPane.bottom <= rcPane.top)
        return true;
    const StatusClipScope clip(*pDC, rcPane);
    const HDC hDC = pDC->GetSafeHdc();
    RECT rcText = rcPane;
    if (hIcon != nullptr)
    {
        CExtCmdIcon icon;
        if (icon.AssignFromHICON(hIcon, true))
        {
            const CSize size = icon.GetSize();
            icon.Paint(this, hDC, rcPane.left, rcPane.top + (rcPane.bottom - rcPane.top - size.cy) / 2, size.cx,
                       size.cy, CExtCmdIcon::STATE_NORMAL, 255);
            rcText.left += size.cx + 1;
        }
    }
    const bool bDisabled = (nPaneStyle & SBPS_DISABLED) != 0;
    const bool bEmpty = lpszText == nullptr || *lpszText == '\0';
    const CExtStatusBarThemeServices* pBar = dynamic_cast<CExtStatusBarThemeServices*>(pStatusBar);
    if (bDisabled && (bEmpty || (pBar != nullptr && pBar->IsDisabledPaneTextHidden())))
        return true;
    if (bEmpty || rcText.right <= rcText.left)
        return true;
    COLORREF clr = clrText;
    if (clr == COLORREF(-1))
        clr = bDisabled ? m_clrStatusPaneTextDisabled : m_clrStatusPaneText;
    if (clr == COLORREF(-1))
        return true;
    const COLORREF clrOld = ::SetTextColor(hDC, clr);
    ExtDrawText(hDC, lpszText, -1, &rcText, nDrawTextFlags);
    ::SetTextColor(hDC, clrOld);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintStatusPaneSeparator(CDC* pDC, int nPane, const RECT& rcPaneLeft,
                                                               int nNextPaneLeft, CObject* pStatusBar, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintStatusPaneSeparator(pDC, nPane, rcPaneLeft, nNextPaneLeft, pStatusBar,
                                                                    lParam);
    if (!HasDc(pDC) || !IsUsableSkin(m_bmpStatusBarSeparator))
        return false;
    const RECT rcClient = StatusBarClientRect(pStatusBar);
    RECT rc = {rcPaneLeft.right, rcClient.top, nNextPaneLeft, rcClient.bottom};
    if (rcClient.bottom <= rcClient.top)
    {
        rc.top = rcPaneLeft.top;
        rc.bottom = rcPaneLeft.bottom;
    }
    const int cxImage = m_bmpStatusBarSeparator.GetSize().cx;
    if (rc.right - rc.left != cxImage)
    {
        rc.left += (rc.right - rc.left - cxImage) / 2;
        rc.right = rc.left + cxImage;
    }
    if (rc.bottom <= rc.top)
        return true;
    const RECT rcLimit = rcClient.bottom > rcClient.top ? rcClient : rc;
    const StatusClipScope clip(*pDC, rcLimit);
    m_bmpStatusBarSeparator.AlphaBlendSkinAll(pDC->GetSafeHdc(), rc, m_rcStatusBarPadding, CExtBitmap::SKIN_STRETCH,
                                              true, false, 255);
    return true;
}
