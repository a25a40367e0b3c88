// The size gripper in the corner of a status bar or dialog: diagonal lines
// in the base look, the Office 2003 line's dots, the native theme's
// status-bar gripper part and the Office 2007/2010 skin engine's image.
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

// The visual style's status-bar gripper.
constexpr int kStatusPartGripper = 3;

// Nothing is drawn into an inverted rectangle or one the DC does not show.
bool IsGripperRectPaintable(CDC& dc, const RECT& rc)
{
    return rc.right >= rc.left && rc.bottom >= rc.top && dc.RectVisible(&rc);
}

} // namespace

// ---------------------------------------------------------------------------
// Size gripper

// Three groups of diagonal lines, two dark and one light each, every line
// running from the bottom row up to the right edge; kept inside the
// rectangle however small it is.
void CExtPaintManager::PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsGripperRectPaintable(dc, rc))
        return;
    // The pens outlive the DC state that selects them.
    CPen penLight(PS_SOLID, 1, GetColor(COLOR_WINDOW, pHelperSrc, lParam));
    CPen penDark(PS_SOLID, 1, GetColor(COLOR_3DSHADOW, pHelperSrc, lParam));
    ScopedDcClip clip(dc, rc);
    const int r = rc.right, b = rc.bottom;
    for (int k = 0; k < 3; ++k)
    {
        const int s = 4 * k;
        dc.SelectObject(&penDark);
        dc.MoveTo(r - 2 - s, b - 1);
        dc.LineTo(r, b - 3 - s);
        dc.MoveTo(r - 3 - s, b - 1);
        dc.LineTo(r, b - 4 - s);
        dc.SelectObject(&penLight);
        dc.MoveTo(r - 4 - s, b - 1);
        dc.LineTo(r, b - 5 - s);
    }
}

// Six 2 x 2 dots in a triangle at the lower right corner, each a light
// square under a dark one moved a pixel up and left.
void CExtPaintManagerOffice2003::PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsGripperRectPaintable(dc, rc))
        return;
    if (IsHighContrast() || dc.GetDeviceCaps(BITSPIXEL) <= 8)
    {
        CExtPaintManagerXP::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    ScopedDcClip clip(dc, rc);
    const COLORREF clrLight = GetColor(3002, pHelperSrc, lParam);
    const COLORREF clrDark = GetColor(3003, pHelperSrc, lParam);
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        for (int nDot = 0; nDot < 3 - nColumn; ++nDot)
        {
            const int x = rc.right - 2 - 4 * nColumn, y = rc.bottom - 2 - 4 * nDot;
            dc.FillSolidRect(x, y, 2, 2, clrLight);
            dc.FillSolidRect(x - 1, y - 1, 2, 2, clrDark);
        }
}

void CExtPaintManagerNativeXP::PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsGripperRectPaintable(dc, rc))
        return;
    if (g_PaintManager.m_UxTheme.IsControlThemingActive() &&
        !IsKindOfClassNamed(pHelperSrc, ext_class_name::kPopupMenuWnd))
    {
        const CWnd* pWnd = dynamic_cast<const CWnd*>(pHelperSrc);
        if (g_PaintManager.m_UxTheme.OpenThemeForWindow(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, L"STATUS") !=
            nullptr)
        {
            const HRESULT hr =
                g_PaintManager.m_UxTheme.DrawThemeBackground(dc.GetSafeHdc(), kStatusPartGripper, 0, &rc, &rc);
            g_PaintManager.m_UxTheme.CloseCachedTheme();
            if (hr == S_OK)
                return;
        }
    }
    CExtPaintManager::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
}

// The skin image at its own size in the lower right corner, kept inside the
// rectangle; the Office 2003 dots without it.
void CExtPaintManagerOffice2007_Impl::PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (dc.GetDeviceCaps(BITSPIXEL) <= 8 || m_bmpSizeGripper.IsEmpty())
    {
        CExtPaintManagerOffice2003::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (rc.right < rc.left || rc.bottom < rc.top || !dc.RectVisible(&rc))
        return;
    ScopedDcClip clip(dc, rc);
    dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    const CSize size = m_bmpSizeGripper.GetSize();
    m_bmpSizeGripper.AlphaBlend(dc.GetSafeHdc(), rc.right - size.cx, rc.bottom - size.cy, size.cx, size.cy, 0, 0,
                                size.cx, size.cy, 255);
}
