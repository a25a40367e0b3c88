// The Office 2007/2010 skin engine's popup-menu frames: the skinned border of
// menus in a ribbon-style chain and of application menus, their cut corners,
// the skinned caption band and resize area, and the drop-button widths of
// fields on ribbon pages. In high contrast every body is the XP line's.
#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

using Popup = CExtPopupMenuFrameThemeServices;

// Gives callers a single null test: a null object, an object of another class and a popup outside
// a ribbon-style chain all come back as null. In each of these cases the painters below go on to
// the 2003 body.
Popup* RibbonChainPopup(CObject* pPopup)
{
    Popup* p = dynamic_cast<Popup*>(pPopup);
    return p != nullptr && p->IsRibbonStyleChain() ? p : nullptr;
}

// An image, or the size gripper in place of an empty one.
const CExtBitmap& ImageOrGripper(const CExtBitmap& bmp, const CExtBitmap& bmpGripper)
{
    return bmp.IsEmpty() ? bmpGripper : bmp;
}

} // namespace

// Asks for the runtime type, so a class derived from the R1 one also counts. While a constructor
// of this base class runs, the object is not yet an R1 object and the answer is false.
bool CExtPaintManagerOffice2007_Impl::IsReleaseOneTheme()
{
    return dynamic_cast<CExtPaintManagerOffice2007_R1*>(this) != nullptr;
}

// Narrows the case step by step: a bar button, on a ribbon page, then its kind. Whatever drops out
// on the way, and high contrast altogether, gets the common combo box width at the end.
int CExtPaintManagerOffice2007_Impl::GetFieldDropDownButtonWidth(CObject* pHelperSrc, LPARAM)
{
    if (!IsHighContrast() && IsKindOfClassNamed(pHelperSrc, ext_class_name::kBarButton))
    {
        CExtBarButtonThemeServices* pButton = dynamic_cast<CExtBarButtonThemeServices*>(pHelperSrc);
        if (pButton != nullptr && IsKindOfClassNamed(pButton->GetBarOrNull(), ext_class_name::kRibbonPage))
        {
            // The text field is tested before the tool group, so a text field inside a group gets
            // 14 and not the group's 10.
            if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kBarTextFieldButton))
                return 14;
            if (IsKindOfClassNamed(pButton->GetParentButton(), ext_class_name::kRibbonButtonToolGroup))
                return UiScale(10, 0);
            return UiScale(13, 0);
        }
    }
    // The width of the combo box's drop-down part.
    return UiScale(15, 0);
}

int CExtPaintManagerOffice2007_Impl::GetFieldDropDownButtonWidthAlt(CObject* pHelperSrc, LPARAM lParam)
{
    // The qualified name bypasses virtual dispatch: a derived theme that overrides the method
    // above does not change this one with it.
    return CExtPaintManagerOffice2007_Impl::GetFieldDropDownButtonWidth(pHelperSrc, lParam);
}

// Tells how much room the frame takes from the popup, and must agree with what
// PaintPopupMenuBorder draws. An application menu uses the same rectangle for both, so its content
// starts where the stretched centre of the frame starts. The other ribbon-chain menus reserve
// their margins, which are kept apart from the padding that slices the border image.
void CExtPaintManagerOffice2007_Impl::GetPopupMenuBorderMetrics(RECT& rcBorders, CObject* pPopup, LPARAM lParam)
{
    Popup* p = RibbonChainPopup(pPopup);
    if (IsHighContrast() || p == nullptr)
    {
        CExtPaintManagerOffice2003::GetPopupMenuBorderMetrics(rcBorders, pPopup, lParam);
        return;
    }
    rcBorders = (p->GetPopupMenuStyle() & Popup::MENU_STYLE_APPLICATION_MENU) != 0 ? m_rcPopupMenuFramePadding
                                                                                   : m_rcPopupMenuBorderMargins;
}

// Returns the popup's style bits along with the sizes, so that PaintMenuResizeArea can decide from
// one call what to draw. An object that is not a popup gives style 0 and both sizes zero, the same
// as a menu that cannot be resized.
DWORD CExtPaintManagerOffice2007_Impl::GetMenuResizeAreaSize(int& nHeight, int& nGripperWidth, CObject* pPopup,
                                                             LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetMenuResizeAreaSize(nHeight, nGripperWidth, pPopup, lParam);
    Popup* p = dynamic_cast<Popup*>(pPopup);
    const DWORD dwStyle = p != nullptr ? p->GetPopupMenuStyle() : 0;
    // Set before the first early return, so that callers read zeros and not leftovers.
    nHeight = nGripperWidth = 0;
    if ((dwStyle & Popup::MENU_STYLE_RESIZABLE) == 0)
        return dwStyle;
    // The vertical-only bit counts just in combination with the resizable bit tested above. The
    // gripper width then stays zero, as there is no corner to drag.
    if ((dwStyle & Popup::MENU_STYLE_RESIZABLE_VERT_ONLY) != 0)
        nHeight = ImageOrGripper(m_bmpMenuResizeAreaSmall, m_bmpSizeGripper).GetSize().cy;
    else
    {
        // Each image falls back to the gripper by itself, so height and width may come from
        // different images.
        nHeight = ImageOrGripper(m_bmpMenuResizeArea, m_bmpSizeGripper).GetSize().cy;
        nGripperWidth = ImageOrGripper(m_bmpMenuResizeCorner, m_bmpSizeGripper).GetSize().cx;
    }
    return dwStyle;
}

// Draws the band first and then the dots or the corner over it. The sizes come from
// GetMenuResizeAreaSize, so a change there moves the drawing as well.
void CExtPaintManagerOffice2007_Impl::PaintMenuResizeArea(CDC& dc, const RECT& rcBand, CObject* pPopup, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintMenuResizeArea(dc, rcBand, pPopup, lParam);
        return;
    }
    if (!dc.RectVisible(&rcBand))
        return;
    int nHeight = 0, nGripperWidth = 0;
    const DWORD dwStyle = GetMenuResizeAreaSize(nHeight, nGripperWidth, pPopup, lParam);
    if ((dwStyle & Popup::MENU_STYLE_RESIZABLE) == 0)
        return;
    const bool bVertOnly = (dwStyle & Popup::MENU_STYLE_RESIZABLE_VERT_ONLY) != 0;
    const CExtBitmap& bmpBand = bVertOnly ? m_bmpMenuResizeAreaSmall : m_bmpMenuResizeArea;
    if (bmpBand.IsEmpty())
    {
        // Without a band image just the gripper is drawn, at the band's right end and over its
        // full height. With a width of 12 and a band ending at 200 it covers 188 to 200; a
        // vertical-only menu has width 0 and gets nothing.
        if (nGripperWidth > 0)
            PaintSizeGripper(dc, CRect(rcBand.right - nGripperWidth, rcBand.top, rcBand.right, rcBand.bottom), pPopup,
                             lParam);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    bmpBand.AlphaBlendSkinAll(hDC, rcBand, bVertOnly ? m_rcMenuResizeAreaMargins : m_rcMenuResizeAreaPadding,
                              CExtBitmap::SKIN_STRETCH, true, false, 255);
    if (bVertOnly)
    {
        const RECT rcNoPadding = {0, 0, 0, 0};
        m_bmpMenuResizeDots.AlphaBlendSkinAll(hDC, rcBand, rcNoPadding, CExtBitmap::SKIN_CENTER, true, false, 255);
    }
    else if (!m_bmpMenuResizeCorner.IsEmpty())
    {
        // The corner keeps its own size and sits at the bottom right: a 12 by 12 image in a band
        // ending at (200, 300) starts at (188, 288).
        const CSize size = m_bmpMenuResizeCorner.GetSize();
        m_bmpMenuResizeCorner.AlphaBlendAll(
            hDC, CRect(rcBand.right - size.cx, rcBand.bottom - size.cy, rcBand.right, rcBand.bottom), 255);
    }
}

void CExtPaintManagerOffice2007_Impl::PaintMenuCaption(CDC& dc, const RECT& rcBand, LPCTSTR lpszCaption,
                                                       CObject* pPopup, LPARAM lParam)
{
    if (IsHighContrast() || m_bmpMenuCaption.IsEmpty())
    {
        CExtPaintManagerOffice2003::PaintMenuCaption(dc, rcBand, lpszCaption, pPopup, lParam);
        return;
    }
    if (!dc.RectVisible(&rcBand))
        return;
    m_bmpMenuCaption.AlphaBlendSkinAll(dc.GetSafeHdc(), rcBand, m_rcMenuCaptionPadding, CExtBitmap::SKIN_STRETCH, true,
                                       false, 255);
    // The text stays 10 pixels away from both ends, so a band from 0 to 120 leaves it 10 to 110.
    PaintPopupMenuCaptionText(*this, dc, CRect(rcBand.left + 10, rcBand.top, rcBand.right - 10, rcBand.bottom),
                              lpszCaption, m_clrMenuCaptionText, pPopup, lParam);
}

// Tries the skin that fits the popup and returns as soon as one is drawn; all other cases run down
// to the 2003 border at the end. An application menu whose frame image is empty also goes there,
// without trying the ordinary border image.
void CExtPaintManagerOffice2007_Impl::PaintPopupMenuBorder(CDC& dc, const RECT& rcWnd, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcWnd))
        return;
    Popup* p = RibbonChainPopup(pPopup);
    if (!IsHighContrast() && p != nullptr)
    {
        if ((p->GetPopupMenuStyle() & Popup::MENU_STYLE_APPLICATION_MENU) != 0)
        {
            if (!m_bmpPopupMenuFrame.IsEmpty())
            {
                // The magenta centre of the frame image is transparent.
                m_bmpPopupMenuFrame.AlphaBlendSkinAll(dc.GetSafeHdc(), rcWnd, m_rcPopupMenuFramePadding,
                                                      CExtBitmap::SKIN_STRETCH, false, false, 255);
                return;
            }
        }
        else if (!(IsKindOfClassNamed(pPopup, ext_class_name::kRibbonPopupMenuWnd) && IsReleaseOneTheme()) &&
                 !m_bmpPopupMenuBorder.IsEmpty())
        {
            m_bmpPopupMenuBorder.AlphaBlendSkinAll(dc.GetSafeHdc(), rcWnd, m_rcPopupMenuBorderPadding,
                                                   CExtBitmap::SKIN_STRETCH, false, false, 255);
            return;
        }
    }
    CExtPaintManagerOffice2003::PaintPopupMenuBorder(dc, rcWnd, pPopup, lParam);
}

// Takes the corner pixels out of the clip region, so that later painting through this DC leaves
// them alone. Just the first pass is handled here; the second pass, and each popup that does not
// get the skinned ribbon-chain border, goes to the 2003 body.
void CExtPaintManagerOffice2007_Impl::ExcludePopupMenuCorners(CObject* pPopup, CDC& dc, bool bSecondPass, LPARAM lParam)
{
    Popup* p = RibbonChainPopup(pPopup);
    CWnd* pWnd = dynamic_cast<CWnd*>(pPopup);
    if (bSecondPass || IsHighContrast() || p == nullptr || pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr ||
        (IsKindOfClassNamed(pPopup, ext_class_name::kRibbonPopupMenuWnd) && IsReleaseOneTheme()))
    {
        CExtPaintManagerOffice2003::ExcludePopupMenuCorners(pPopup, dc, bSecondPass, lParam);
        return;
    }
    CRect rc;
    pWnd->GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    // ExcludeClipRect leaves out the right and bottom edges, so each call removes exactly one
    // pixel. In a client area of 100 by 50 these are (0, 0), (0, 49) and (99, 0).
    dc.ExcludeClipRect(rc.left, rc.top, rc.left + 1, rc.top + 1);
    dc.ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
    dc.ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
    if (p->IsPopupShadowShown())
    {
        // The shadow's grey runs into the corner.
        const COLORREF clrGrey = dc.GetNearestColor(RGB(164, 164, 164));
        // In the same 100 by 50 area these are (99, 49), (98, 49) and (99, 48), the corner pixel
        // and its two neighbours along the edges.
        const POINT pts[3] = {
            {rc.right - 1, rc.bottom - 1}, {rc.right - 2, rc.bottom - 1}, {rc.right - 1, rc.bottom - 2}};
        for (const POINT& pt : pts)
        {
            // The pixel is set before it is excluded; in the other order the clip region would
            // swallow it.
            dc.SetPixelV(pt.x, pt.y, clrGrey);
            dc.ExcludeClipRect(pt.x, pt.y, pt.x + 1, pt.y + 1);
        }
    }
}

bool CExtPaintManagerOffice2007_Impl::IsObjectPopupThemed(CObject* pObject)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::IsObjectPopupThemed(pObject);
    // The first class that matches ends the search, so the order has no effect on the answer.
    for (const char* pszClass :
         {ext_class_name::kToolControlBar, ext_class_name::kBarNcAreaButton, ext_class_name::kBarButton,
          ext_class_name::kMiniDockFrameWnd, ext_class_name::kPopupMenuWnd})
        if (IsKindOfClassNamed(pObject, pszClass))
            return true;
    return false;
}
