// The Studio line's menu parts: thin tool-bar separators, the two gutter
// lines of Studio 2008 and the selection images of Studio 2008 and 2010.
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_menu_items.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/core/theme_class_names.h"

// Only a tool bar in normal colours gets the thin line. High contrast, a screen of 8 bits per
// pixel or fewer, or another kind of helper object is handed unchanged to the Office 2003
// painting.
void CExtPaintManagerStudio2005::PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent,
                                                CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast() || GetThemeScreenBitsPerPixel() <= 8 ||
        !IsKindOfClassNamed(pHelperSrc, ext_class_name::kToolControlBar))
    {
        CExtPaintManagerOffice2003::PaintSeparator(dc, rc, bVert, bTransparent, pHelperSrc, lParam);
        return;
    }
    if (!bTransparent && !::IsRectEmpty(&rc))
        dc.FillSolidRect(&rc, GetColor(1000, pHelperSrc, lParam));
    const COLORREF clrLine = GetColor(2002, pHelperSrc, lParam);
    // A vertical line is one pixel in the middle column. A horizontal one starts 1 pixel in and
    // stops 3 pixels short: for left 0 and right 20 it covers x 1 to 16. The test above 4 keeps
    // that width positive.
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
    // The two lines lie on either side of the icon area's inner edge. With a right edge of 24,
    // colour 5000 fills column 23 and colour 5001 column 24, just outside the area. Right to left,
    // the same pair sits at left and left - 1.
    dc.FillSolidRect(bRtl ? rcIconArea.left : rcIconArea.right - 1, rcIconArea.top, 1, nHeight,
                     GetColor(5000, data.m_pOwner, data.m_lParam));
    dc.FillSolidRect(bRtl ? rcIconArea.left - 1 : rcIconArea.right, rcIconArea.top, 1, nHeight,
                     GetColor(5001, data.m_pOwner, data.m_lParam));
}

// A selection image drawn as a nine-part skin with padding 3 over the item.
static bool PaintSelectionImage(CDC& dc, const CExtBitmap& bmp, const RECT& rcItem)
{
    // An image that was not loaded reports false, so the menu-item body knows that no skin was
    // painted.
    if (bmp.IsEmpty())
        return false;
    const RECT rcPadding = {3, 3, 3, 3};
    const CSize size = bmp.GetSize();
    bmp.AlphaBlendSkin(dc.GetSafeHdc(), rcItem, CRect(0, 0, size.cx, size.cy), rcPadding, CExtBitmap::SKIN_STRETCH,
                       true, true, 255);
    return true;
}

bool CExtPaintManagerStudio2008::PaintMenuItemSelectionSkin(CDC& dc, MenuItemPaintData& data, const RECT& rcItem)
{
    if (IsHighContrast() || !data.m_bHighlighted)
        return false;
    int nImage;
    // The Vista flag is tested first, so the visual style kind counts only without it. Kinds 3, 5
    // and 6 share image 2, and an unlisted kind, 0 included, takes image 5.
    if (g_PaintManager.m_bOsVistaPlus)
        nImage = 4;
    else
        switch (GetVisualStyleKind())
        {
        case 1:
            nImage = 0;
            break;
        case 2:
            nImage = 1;
            break;
        case 4:
            nImage = 3;
            break;
        case 3:
        case 5:
        case 6:
            nImage = 2;
            break;
        default:
            nImage = 5;
            break;
        }
    return PaintSelectionImage(dc, m_arrBmpStudio2008Glyph[nImage], rcItem);
}

bool CExtPaintManagerStudio2010::PaintMenuItemSelectionSkin(CDC& dc, MenuItemPaintData& data, const RECT& rcItem)
{
    if (IsHighContrast() || !data.m_bHighlighted)
        return false;
    return PaintSelectionImage(dc, m_bmpMenuSelection, rcItem);
}
