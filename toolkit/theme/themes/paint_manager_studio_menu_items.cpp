// The Studio line's menu parts: thin tool-bar separators and, in Studio
// 2008, the two gutter lines at the inner edge of a menu's icon area.
#include "toolkit/theme/core/paint_menu_items.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

void CExtPaintManagerStudio2005::PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent,
                                                CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast() || GetThemeScreenBitsPerPixel() <= 8 || !IsKindOfClassNamed(pHelperSrc, "CExtToolControlBar"))
    {
        CExtPaintManagerOffice2003::PaintSeparator(dc, rc, bVert, bTransparent, pHelperSrc, lParam);
        return;
    }
    if (!bTransparent && !::IsRectEmpty(&rc))
        dc.FillSolidRect(&rc, GetColor(1000, pHelperSrc, lParam));
    const COLORREF clrLine = GetColor(2002, pHelperSrc, lParam);
    if (bVert)
        dc.FillSolidRect((rc.left + rc.right) / 2, rc.top, 1, rc.bottom - rc.top, clrLine);
    else if (rc.right - rc.left > 4)
        dc.FillSolidRect(rc.left + 1, (rc.top + rc.bottom) / 2, rc.right - rc.left - 4, 1, clrLine);
}

void CExtPaintManagerStudio2008::PaintMenuIconAreaSeparator(CDC& dc, MenuItemPaintData& data, const RECT& rcIconArea,
                                                            const RECT&)
{
    if (data.m_bOwnerPaintsIconArea || IsHighContrast() || ::IsRectEmpty(&rcIconArea))
        return;
    const bool bRtl = data.IsRightToLeft();
    const int nHeight = rcIconArea.bottom - rcIconArea.top;
    dc.FillSolidRect(bRtl ? rcIconArea.left : rcIconArea.right - 1, rcIconArea.top, 1, nHeight,
                     GetColor(5000, data.m_pOwner, data.m_lParam));
    dc.FillSolidRect(bRtl ? rcIconArea.left - 1 : rcIconArea.right, rcIconArea.top, 1, nHeight,
                     GetColor(5001, data.m_pOwner, data.m_lParam));
}
