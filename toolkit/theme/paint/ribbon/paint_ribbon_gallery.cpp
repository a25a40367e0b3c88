// Three small ribbon elements: the customize button (the chevron) at the end
// of the quick-access bar, the dialog launcher in a group's caption band, and
// the ribbon gallery (its items, group captions, background and the three
// buttons of an in-place gallery's scroll bar). The base look paints them as
// push buttons or plain fills, or declines so that the gallery paints itself;
// the Office 2007/2010 skin engine draws them from stacked skin cells.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_ribbon.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>
#include <iterator>

using namespace ribbon_paint;

namespace {

using GalleryServices = CExtRibbonGalleryThemeServices;
using ScrollBar = CExtRibbonGalleryScrollBarThemeServices;

// A cross-cast from the MFC object to the services interface. It gives null both for a null
// pointer and for an object whose class does not implement the interface, so callers test the
// result once.
ScrollBar* ScrollBarServices(CObject* pObject)
{
    return dynamic_cast<ScrollBar*>(pObject);
}

// The scroll bar's client rectangle: its window's, or the buttons' union
// for a bar without window.
CRect ScrollBarClientRect(CObject* pScrollBar)
{
    // Starts empty because UnionRect ignores an empty source rectangle. The first button then sets
    // the union by itself, and a bar placed away from the origin is not stretched back to (0, 0).
    // An object that has neither a window nor scroll bar services keeps this empty rectangle.
    CRect rc(0, 0, 0, 0);
    if (HWND hWnd = WindowOf(pScrollBar))
    {
        ::GetClientRect(hWnd, &rc);
        // A client rectangle starts at (0, 0), so its bottom is also the bar's height. In the
        // union below, bottom is a coordinate in the buttons' own space.
        return rc;
    }
    if (ScrollBar* p = ScrollBarServices(pScrollBar))
        for (int nButton = ScrollBar::BUTTON_UP; nButton <= ScrollBar::BUTTON_MORE; ++nButton)
        {
            CRect rcButton;
            p->GetScrollButtonRect(nButton, rcButton);
            rc.UnionRect(&rc, &rcButton);
        }
    return rc;
}

// The gallery of a scroll bar is in-place and its drop-down popup is open.
bool IsGalleryPopupOpen(CObject* pGallery)
{
    GalleryServices* p = ribbon_paint::Gallery(pGallery);
    // Only the open state is asked for, not the in-place style. An object without gallery services
    // counts as closed.
    return p != nullptr && p->IsPopupOpen();
}

// The menu the gallery is the content of, when that menu is a gallery popup
// that keeps a menu-style gutter (style bit 0x200000).
bool IsInGutterPopup(GalleryServices* pGallery)
{
    if (pGallery == nullptr)
        return false;
    CObject* pMenu = pGallery->GetHostMenu();
    if (!IsKindOfClassNamed(pMenu, ext_class_name::kRibbonGalleryPopupMenuWnd))
        return false;
    // The style bit is read only after the class test has passed, so another kind of menu with the
    // same bit set never counts as a gutter popup.
    CExtPopupMenuThemeServices* pServices = PopupMenuServices(pMenu);
    return pServices != nullptr && (pServices->GetPopupMenuStyle() & 0x00200000) != 0;
}

// The two gutter lines at x over a height.
void PaintGutterLines(CDC& dc, int x, int nTop, int nBottom)
{
    // Two adjoining one-pixel columns, the darker on the left. FillSolidRect also changes the DC's
    // background colour, so text drawn afterwards needs transparent mode or its own background
    // colour.
    dc.FillSolidRect(x, nTop, 1, nBottom - nTop, RGB(197, 197, 197));
    dc.FillSolidRect(x + 1, nTop, 1, nBottom - nTop, RGB(245, 245, 245));
}

// The item tree has the root at the top, the groups below it and the gallery items below the
// groups, so a direct child of the root is a caption. The gallery pointer is used unchecked and
// must not be null.
bool IsGroupCaptionItem(GalleryServices* pGallery, const void* pItem)
{
    return pGallery->GetItemParent(pItem) == pGallery->GetRootItem();
}

// The launcher skin can be used: loaded, with a cell height and a cell for
// every state.
bool IsLauncherSkinUsable(CExtPaintManagerOffice2007_Impl& pm)
{
    // Measuring and painting both ask this one question, so the size and the look switch to the
    // fallback together. One negative cell index is enough to reject the whole skin, because the
    // painter picks a cell by state without checking it again.
    if (pm.IsHighContrast() || pm.m_bmpRibbonLauncher.IsEmpty() || pm.m_nRibbonLauncherSize <= 0)
        return false;
    return std::all_of(std::begin(pm.m_arrRibbonLauncherPartIndex), std::end(pm.m_arrRibbonLauncherPartIndex),
                       [](int n) { return n >= 0; });
}

// How a skinned theme paints gallery items: the skin of their backgrounds
// (its cell height and the cells of a selected, hot, and hot and selected
// item), the skin's padding and the text colour.
struct GalleryItemLook
{
    // Points at a bitmap that the paint manager owns. The record is a short-lived local of the
    // calling method and must not outlive that manager.
    const CExtBitmap* pSkin;
    int nCellHeight;
    // The order is fixed by nEntry in PaintSkinnedGalleryItem: 0 selected, 1 hot, 2 both. Callers
    // must fill the array in that order.
    int arrCells[3];
    RECT rcPadding;
    COLORREF clrText;
};

// A gallery item of the Office 2007 skin engine and the native theme (the
// two differ only in their look).
bool PaintSkinnedGalleryItem(CExtPaintManager& pm, CDC& dc, GalleryServices* p, CObject* pGallery, const RECT& rcItem,
                             const void* pItem, LPARAM lParam, const GalleryItemLook& look)
{
    const DWORD dwState = p->GetItemState(pItem);
    // A hidden, empty or clipped item still reports true. False would mean that the theme declines
    // the item, which is a different answer from having nothing to draw.
    if ((dwState & GalleryServices::ITEM_VISIBLE) == 0 || ::IsRectEmpty(&rcItem) || !dc.RectVisible(&rcItem))
        return true;
    const DWORD dwStyle = p->GetGalleryStyle();
    const bool bEnabled = (dwState & GalleryServices::ITEM_ENABLED) != 0;
    const bool bGroupCaption = IsGroupCaptionItem(p, pItem);
    // Captions keep this default and so share the row layout further down. Only real items look up
    // their group's mode.
    bool bListMode = true;
    // The band is painted with an empty text on purpose: the caption's own text and icon are drawn
    // by the row code below, in the font chosen for this item. Passing the text here would draw it
    // twice.
    if (bGroupCaption)
        pm.PaintMenuCaption(dc, rcItem, "", p->GetHostMenu(), lParam);
    else
    {
        const void* pParent = p->GetItemParent(pItem);
        // List mode is a flag of the group, not of the item, so all items of one group share a
        // layout. An item without a parent is laid out as a bare icon.
        bListMode = pParent != nullptr && (p->GetItemState(pParent) & GalleryServices::ITEM_LIST_MODE) != 0;
        if (bEnabled)
        {
            const bool bHot = (dwState & (GalleryServices::ITEM_HOT | GalleryServices::ITEM_HOT_ALT)) != 0;
            const bool bSelected = (dwState & GalleryServices::ITEM_SELECTED) != 0;
            // Picks the background cell. For example, a hot item that is not selected gives 1 and
            // so arrCells[1], while an item that is neither gives -1 and gets no background at
            // all. Disabled items do not get here, so they show no selection or hot cell.
            const int nEntry = bHot && bSelected ? 2 : bHot ? 1 : bSelected ? 0 : -1;
            if (nEntry >= 0)
                DrawSkinCell(dc, *look.pSkin, rcItem, SkinCell(*look.pSkin, look.arrCells[nEntry], look.nCellHeight),
                             look.rcPadding, true);
        }
    }
    CExtCmdIcon* pIcon = p->GetItemIcon(pItem);
    // An icon with a zero width or height counts as no icon, so it neither shifts the text nor
    // reaches Paint.
    const bool bIcon = pIcon != nullptr && !pIcon->IsEmpty() && pIcon->GetSize().cx > 0 && pIcon->GetSize().cy > 0;
    const int nIconState = bEnabled ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED;
    // Icon mode draws the icon alone and leaves: no text, no check area and no gutter lines.
    if (!bListMode)
    {
        if (bIcon)
        {
            const CSize size = pIcon->GetSize();
            const CRect r(rcItem);
            // Centres the icon at its own size without stretching. A 32-pixel icon in a 48-pixel
            // item starts (48 - 32) / 2 = 8 pixels in; an icon larger than the item gives a
            // negative offset and overhangs on both sides.
            pIcon->Paint(&pm, dc.GetSafeHdc(), r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2,
                         size.cx, size.cy, nIconState, 255);
        }
        return true;
    }
    CRect rc(rcItem);
    // Either of the two narrow styles takes 2 pixels off the left and the right. Both set together
    // still take them off once.
    if ((dwStyle & (GalleryServices::GALLERY_STYLE_NARROW_LIST_A | GalleryServices::GALLERY_STYLE_NARROW_LIST_B)) != 0)
        rc.DeflateRect(2, 0);
    if (!bGroupCaption && (dwStyle & GalleryServices::GALLERY_STYLE_CHECK_AREA) != 0)
    {
        // The check area is as wide as the row is high, but at least 16 pixels. A row 22 high gets
        // a 22-pixel column, and a row 12 high gets one 16 wide and 12 high.
        const int nSide = std::max(16, rc.Height());
        const CRect rcCheck(rc.left, rc.top, rc.left + nSide, rc.bottom);
        // The gallery style decides which of the two checked bits counts; the other one is
        // ignored.
        const DWORD dwCheckBit = (dwStyle & GalleryServices::GALLERY_STYLE_CHECK_FLAG_ALT) != 0
                                     ? GalleryServices::ITEM_CHECKED_ALT
                                     : GalleryServices::ITEM_CHECKED;
        // Called for unchecked items too, with false, and the column is taken off the row either
        // way. Texts of checked and unchecked rows therefore stay aligned.
        p->PaintItemCheck(dc, rcCheck, (dwState & dwCheckBit) != 0);
        rc.left = rcCheck.right;
    }
    CRect rcContent(rc);
    rcContent.DeflateRect(3, 1);
    CRect rcText(rcContent);
    if (bIcon)
    {
        const CSize size = pIcon->GetSize();
        pIcon->Paint(&pm, dc.GetSafeHdc(), rcContent.left, rcContent.top + (rcContent.Height() - size.cy) / 2, size.cx,
                     size.cy, nIconState, 255);
        // The text starts 3 pixels after the icon. With the content at 10 and a 16-pixel icon it
        // starts at 29; without an icon it starts at the content's left edge.
        rcText.left = rcContent.left + size.cx + 3;
    }
    // A strip of 6 pixels or less in either direction gets no text. The gutter lines below are
    // still painted in that case.
    if (rcText.Width() > 6 && rcText.Height() > 6)
    {
        const CString strText = p->GetItemText(pItem);
        // The theme's font comes first. A theme that answers null, as the base implementation
        // does, leaves the choice to the item's own font, and if that is missing too the font
        // already selected in the DC is used.
        CFont* pFont = pm.GetRibbonGalleryItemFont(pGallery, pItem, lParam);
        if (pFont == nullptr)
            pFont = p->GetItemFont(pItem);
        DcTextState state(dc);
        if (pFont != nullptr && pFont->GetSafeHandle() != nullptr)
            dc.SelectObject(pFont);
        // Keeps the caption band or the selection cell visible behind the letters. The text colour
        // is the same for enabled and disabled items; the disabled state is passed on only to the
        // icon.
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(look.clrText);
        CRect rcDraw(rcText);
        // Draws the vertically centred text one pixel higher. Only a copy of the rectangle is
        // moved.
        rcDraw.OffsetRect(0, -1);
        ExtDrawText(dc.GetSafeHdc(), strText, -1, &rcDraw, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    // The lines are placed from the start of the text, so they fall between icon and text. In the
    // example with the icon at 10 to 25 and the text at 29, they take the columns 27 and 28. They
    // come last so that no background covers them.
    if (IsInGutterPopup(p))
        PaintGutterLines(dc, rcText.left - 2, rcContent.top, rcContent.bottom);
    return true;
}

// The gallery's background in the Office 2007 skin engine and the native
// theme (the two differ only in their colours: the in-place gallery's
// border, back, and the border and back under the cursor). A gallery that
// is not in place takes the window colour (the gutter's in a popup with a
// gutter); an in-place one its back, lighter while its popup is open, and a
// border round its client area.
bool PaintSkinnedGalleryBackground(CExtPaintManager& pm, CDC& dc, const RECT& rc, GalleryServices* p, CObject* pGallery,
                                   LPARAM lParam, const COLORREF (&arrColours)[5])
{
    if ((p->GetGalleryStyle() & GalleryServices::GALLERY_STYLE_INPLACE) == 0)
    {
        if (IsInGutterPopup(p))
        {
            // The lines sit at the left edge of the rectangle being filled and are drawn after the
            // fill, which would otherwise wipe them out.
            dc.FillSolidRect(&rc, RGB(233, 234, 238));
            PaintGutterLines(dc, rc.left, rc.top, rc.bottom);
        }
        else
            dc.FillSolidRect(&rc, pm.GetColor(COLOR_WINDOW, pGallery, lParam));
        return true;
    }
    // Colour order in the array: 0 border, 1 border under the cursor, 2 back, 3 back under the
    // cursor. Entry 4 is not used here; the scroll button painters fill the bar with it.
    COLORREF clrBorder = arrColours[0];
    COLORREF clrBack = arrColours[2];
    if (p->IsPopupOpen())
        clrBack = CExtPaintManager::AdjustColorHLS(clrBack, 0.0, 0.5, 0.0);
    HWND hUnderCursor = GetThemeWindowUnderCursor();
    HWND hGallery = WindowOf(pGallery);
    HWND hScrollBar = WindowOf(p->GetInplaceScrollBar());
    // The scroll bar's window counts as part of the gallery, so moving onto its buttons does not
    // end the hot look. The null test matters: without it, no window under the cursor would equal
    // the null handle of a windowless gallery and paint it hot.
    if (hUnderCursor != nullptr && (hUnderCursor == hGallery || hUnderCursor == hScrollBar))
    {
        clrBorder = arrColours[1];
        // Replaces the lightened back as well, so the cursor wins over an open popup.
        clrBack = arrColours[3];
    }
    CRect rcClient(rc);
    // The back fills the rectangle passed in, while the border follows the window's whole client
    // area. Without a window both use the same rectangle.
    if (hGallery != nullptr)
        ::GetClientRect(hGallery, &rcClient);
    dc.FillSolidRect(&rc, clrBack);
    // The same colour for both edge pairs turns the 3D frame into a plain one-pixel border.
    dc.Draw3dRect(&rcClient, clrBorder, clrBorder);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Base theme

bool CExtPaintManager::MeasureQuickAccessExpandButton(CDC&, CObject* pButton, LPARAM)
{
    // A fixed size in plain pixels, without UiScale. The skin engine's override scales its own
    // size.
    if (CExtBarButtonThemeServices* p = BarButton(pButton))
        p->SetSize(CSize(13, 22));
    return true;
}

void CExtPaintManager::GetQuickAccessExpandButtonOffset(SIZE& sizeOffset, CDC&, CObject*, LPARAM)
{
    // No shift in the base look. Setting both members gives the caller a defined value even if its
    // structure was not initialised.
    sizeOffset.cx = sizeOffset.cy = 0;
}

bool CExtPaintManager::PaintQuickAccessExpandButton(CDC& dc, CObject* pButton, LPARAM lParam)
{
    CExtBarButtonThemeServices* p = BarButton(pButton);
    CRect rc(0, 0, 0, 0);
    if (p != nullptr)
        p->GetRect(rc);
    // Hover, press and enabled state are read afresh at each paint and go into the record. Without
    // button services the rectangle stays empty, but the record is still passed on.
    PushButtonPaintData data(pButton, true, rc, "", nullptr, true, IsButtonHovered(pButton), IsButtonPressed(pButton),
                             false, IsButtonEnabled(pButton), true, false, false, 9, nullptr, true, 0, true);
    data.m_lParam = lParam;
    PaintPushButtonPart(dc, data);
    return true;
}

bool CExtPaintManager::IsRibbonDialogLauncherVisible(CObject* pButton, LPARAM)
{
    // A button whose owner bar is not a ribbon page never shows a launcher in the base look.
    CExtRibbonPageThemeServices* pPage = RibbonPage(OwnerBar(pButton));
    if (pPage == nullptr)
        return false;
    const BYTE nOptions = pPage->GetPageOptions();
    // The option to show always wins over the one to hide. With neither bit, or with both, the
    // launcher shows; only the hide bit alone removes it.
    return (nOptions & CExtRibbonPageThemeServices::PAGE_OPTION_HIDE_LAUNCHERS) == 0 ||
           (nOptions & CExtRibbonPageThemeServices::PAGE_OPTION_SHOW_LAUNCHERS_ALWAYS) != 0;
}

void CExtPaintManager::MeasureRibbonDialogLauncher(SIZE& size, CDC&, CObject*, LPARAM)
{
    // In this code UiScale gets 0 as its second argument for widths and 1 for heights, so the two
    // directions can scale separately.
    size.cx = UiScale(17, 0);
    size.cy = UiScale(15, 1);
}

void CExtPaintManager::PaintRibbonDialogLauncher(CDC& dc, CObject* pButton, LPARAM lParam)
{
    CExtBarButtonThemeServices* p = BarButton(pButton);
    CRect rc(0, 0, 0, 0);
    if (p != nullptr)
        p->GetRect(rc);
    // No owner: the record is painted as the plain button it describes.
    PushButtonPaintData data(nullptr, true, rc, "...", nullptr, false, IsButtonHovered(pButton),
                             IsButtonPressed(pButton), false, IsButtonEnabled(pButton), true, false, false, 9);
    data.m_lParam = lParam;
    PaintPushButtonPart(dc, data);
}

CFont* CExtPaintManager::GetRibbonGalleryItemFont(CObject*, const void*, LPARAM)
{
    // Null means that the theme has no font of its own for the item, and PaintSkinnedGalleryItem
    // then asks the item.
    return nullptr;
}

void CExtPaintManager::MeasureRibbonGalleryGroupCaption(SIZE& size, CDC&, CObject*, const void*, LPARAM)
{
    // Minus one in both directions stands for no size given by the theme. It differs from 0 by 0,
    // which the skin engine returns when the gallery style turns captions off.
    size.cx = size.cy = -1;
}

bool CExtPaintManager::PaintRibbonGalleryItem(CDC&, CObject*, const RECT&, const void*, LPARAM)
{
    return false;
}

bool CExtPaintManager::PaintRibbonGalleryBackground(CDC& dc, const RECT& rc, DWORD, DWORD, DWORD, DWORD,
                                                    CObject* pGallery, LPARAM lParam)
{
    GalleryServices* p = ribbon_paint::Gallery(pGallery);
    CRect rcClient(rc);
    // With a window the fill covers its whole client area, even when the rectangle passed in is
    // smaller.
    if (HWND hWnd = WindowOf(pGallery))
        ::GetClientRect(hWnd, &rcClient);
    // Both conditions are needed: only an in-place gallery with its popup open takes the highlight
    // colour. All others, and an object without gallery services, take the window colour.
    const bool bOpenInPlace =
        p != nullptr && (p->GetGalleryStyle() & GalleryServices::GALLERY_STYLE_INPLACE) != 0 && p->IsPopupOpen();
    dc.FillSolidRect(&rcClient, GetColor(bOpenInPlace ? COLOR_HIGHLIGHT : COLOR_WINDOW, pGallery, lParam));
    return true;
}

void CExtPaintManager::AdjustRibbonGalleryClientRect(RECT& rcClient, CObject* pGallery, LPARAM)
{
    GalleryServices* p = ribbon_paint::Gallery(pGallery);
    if (p == nullptr || (p->GetGalleryStyle() & GalleryServices::GALLERY_STYLE_INPLACE) == 0)
        return;
    HWND hScrollBar = WindowOf(p->GetInplaceScrollBar());
    // The handle is tested with IsWindow as well, because the scroll bar object may still hold the
    // handle of a window that is already destroyed.
    if (hScrollBar == nullptr || !::IsWindow(hScrollBar))
        return;
    // Leaves one pixel free on three sides, where the skinned background draws its border; the
    // right side is not moved. For example, (0, 0, 200, 60) becomes (1, 1, 200, 59).
    rcClient.left += 1;
    rcClient.top += 1;
    rcClient.bottom -= 1;
}

int CExtPaintManager::PaintRibbonGalleryScrollButtons(CDC& dc, CObject* pScrollBar, LPARAM lParam)
{
    ScrollBar* p = ScrollBarServices(pScrollBar);
    if (p == nullptr)
        return 0;
    const bool bPopupOpen = IsGalleryPopupOpen(p->GetGallery());
    // Marlett characters, which that font draws as symbols. The button number indexes the array,
    // so the three button constants must stay 0, 1 and 2 in the order up, down, more.
    static const char* const s_arrGlyphs[3] = {"t", "u", "7"};
    for (int nButton = ScrollBar::BUTTON_UP; nButton <= ScrollBar::BUTTON_MORE; ++nButton)
    {
        CRect rc;
        p->GetScrollButtonRect(nButton, rc);
        const int nState = p->GetScrollButtonState(nButton);
        // An open popup only adds the hot flag to the third button; its pressed or disabled state
        // is still passed on. The skinned painters below replace the state instead.
        const bool bHot = nState == ScrollBar::STATE_HOT || (nButton == ScrollBar::BUTTON_MORE && bPopupOpen);
        PushButtonPaintData data(nullptr, true, rc, s_arrGlyphs[nButton], nullptr, true, bHot,
                                 nState == ScrollBar::STATE_PRESSED, false, nState != ScrollBar::STATE_DISABLED, true,
                                 false, false, 9, static_cast<HFONT>(m_FontMarlett.GetSafeHandle()));
        data.m_lParam = lParam;
        PaintPushButtonPart(dc, data);
    }
    // The base look reports the bottom of the whole bar, not the sum of the button heights.
    return ScrollBarClientRect(pScrollBar).bottom;
}

// ---------------------------------------------------------------------------
// Office 2007/2010 skin engine

bool CExtPaintManagerOffice2007_Impl::MeasureQuickAccessExpandButton(CDC& dc, CObject* pButton, LPARAM lParam)
{
    // The same test stands in PaintQuickAccessExpandButton. The two must agree, or the button
    // would be measured for one look and painted in the other.
    if (IsHighContrast() || m_bmpQatbExpandButton.IsEmpty() || m_nQatbExpandButtonCellHeight <= 0)
        return CExtPaintManagerOffice2003::MeasureQuickAccessExpandButton(dc, pButton, lParam);
    SIZE sizeOffset = {0, 0};
    GetQuickAccessExpandButtonOffset(sizeOffset, dc, pButton, lParam);
    // The size is one scaled skin cell plus the offset, which comes back already scaled. With a
    // cell of 13 by 22, an offset of 10 by 0 and no scaling, the button is 23 by 22 and the
    // painter leaves the first 10 pixels free.
    if (CExtBarButtonThemeServices* p = BarButton(pButton))
        p->SetSize(CSize(UiScale(m_bmpQatbExpandButton.GetSize().cx, 0) + sizeOffset.cx,
                         UiScale(m_nQatbExpandButtonCellHeight, 1) + sizeOffset.cy));
    return true;
}

void CExtPaintManagerOffice2007_Impl::GetQuickAccessExpandButtonOffset(SIZE& sizeOffset, CDC& dc, CObject* pButton,
                                                                       LPARAM lParam)
{
    // The parent theme fills in its offset first, so each early return below leaves a defined
    // value behind.
    CExtPaintManagerOffice2003::GetQuickAccessExpandButtonOffset(sizeOffset, dc, pButton, lParam);
    if (IsHighContrast())
        return;
    CObject* pBar = OwnerBar(pButton);
    CExtRibbonBarThemeServices* pRibbonBar = RibbonBar(pBar);
    CExtRibbonPageThemeServices* pPage = RibbonPage(pBar);
    // The bar must offer both ribbon bar and ribbon page services. The skin's offset applies only
    // while the quick-access bar is above and the ribbon is drawn into the window caption.
    if (pRibbonBar == nullptr || pPage == nullptr || !pPage->IsQuickAccessAbove() ||
        !IsRibbonCaptionIntegrationEnabled())
        return;
    // The call needs this variable for its output, but only the returned height is used. A band
    // without height gets no offset.
    int nExtra = 0;
    if (pRibbonBar->GetCaptionBandHeight(nExtra) <= 0)
        return;
    sizeOffset.cx = UiScale(m_sizeQatbExpandButtonOffset.cx, 0);
    sizeOffset.cy = UiScale(m_sizeQatbExpandButtonOffset.cy, 1);
}

bool CExtPaintManagerOffice2007_Impl::PaintQuickAccessExpandButton(CDC& dc, CObject* pButton, LPARAM lParam)
{
    if (IsHighContrast() || m_bmpQatbExpandButton.IsEmpty() || m_nQatbExpandButtonCellHeight <= 0)
        return CExtPaintManagerOffice2003::PaintQuickAccessExpandButton(dc, pButton, lParam);
    CExtBarButtonThemeServices* p = BarButton(pButton);
    if (p == nullptr)
        return true;
    const bool bEnabled = IsButtonEnabled(pButton);
    // Cell order: 0 normal, 1 hot, 2 pressed. There is no disabled cell, so a disabled button
    // shows the normal one, or the hot one while it is tracked. Pressed is tested first because a
    // pressed button is usually hovered too.
    int nCell = m_arrQatbExpandButtonPartIndex[0];
    if (bEnabled && IsButtonPressed(pButton))
        nCell = m_arrQatbExpandButtonPartIndex[2];
    else if (IsTrackedButton(pButton) || (bEnabled && IsButtonHovered(pButton)))
        nCell = m_arrQatbExpandButtonPartIndex[1];
    SIZE sizeOffset = {0, 0};
    GetQuickAccessExpandButtonOffset(sizeOffset, dc, pButton, lParam);
    CRect rc;
    p->GetRect(rc);
    // Only the left and top edges move, which takes back the room that the measuring method added.
    // The cell then fills the rest up to the button's right and bottom edges.
    rc.left += sizeOffset.cx;
    rc.top += sizeOffset.cy;
    DrawSkinCell(dc, m_bmpQatbExpandButton, rc, SkinCell(m_bmpQatbExpandButton, nCell, m_nQatbExpandButtonCellHeight),
                 m_rcQatbExpandButtonPadding, true);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::IsRibbonDialogLauncherVisible(CObject* pButton, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::IsRibbonDialogLauncherVisible(pButton, lParam);
    // With the skin in use the page's launcher options are not consulted; that is left to the
    // parent theme in high contrast.
    return true;
}

void CExtPaintManagerOffice2007_Impl::MeasureRibbonDialogLauncher(SIZE& size, CDC& dc, CObject* pButton, LPARAM lParam)
{
    if (!IsLauncherSkinUsable(*this))
    {
        CExtPaintManagerOffice2003::MeasureRibbonDialogLauncher(size, dc, pButton, lParam);
        return;
    }
    // The cells are stacked in one column, so the full bitmap width is the width of one cell,
    // while the height is a separate value.
    size.cx = UiScale(m_bmpRibbonLauncher.GetSize().cx, 0);
    size.cy = UiScale(m_nRibbonLauncherSize, 1);
}

void CExtPaintManagerOffice2007_Impl::PaintRibbonDialogLauncher(CDC& dc, CObject* pButton, LPARAM lParam)
{
    if (!IsLauncherSkinUsable(*this))
    {
        CExtPaintManagerOffice2003::PaintRibbonDialogLauncher(dc, pButton, lParam);
        return;
    }
    CExtBarButtonThemeServices* p = BarButton(pButton);
    if (p == nullptr)
        return;
    // Cell order: 0 disabled, 1 normal, 2 hot, 3 pressed. Disabled is tested first so that the
    // cursor cannot light up a disabled launcher, and pressed comes before hot.
    const int nCell = !IsButtonEnabled(pButton)  ? m_arrRibbonLauncherPartIndex[0]
                      : IsButtonPressed(pButton) ? m_arrRibbonLauncherPartIndex[3]
                      : IsButtonHovered(pButton) ? m_arrRibbonLauncherPartIndex[2]
                                                 : m_arrRibbonLauncherPartIndex[1];
    CRect rc;
    p->GetRect(rc);
    DrawSkinCell(dc, m_bmpRibbonLauncher, rc, SkinCell(m_bmpRibbonLauncher, nCell, m_nRibbonLauncherSize),
                 m_rcRibbonLauncherPadding, true);
}

CFont* CExtPaintManagerOffice2007_Impl::GetRibbonGalleryItemFont(CObject* pGallery, const void* pItem, LPARAM lParam)
{
    GalleryServices* p = ribbon_paint::Gallery(pGallery);
    if (IsHighContrast() || p == nullptr || pItem == nullptr)
        return CExtPaintManagerOffice2003::GetRibbonGalleryItemFont(pGallery, pItem, lParam);
    // Both fonts are members of the paint manager. The caller only borrows the pointer and must
    // not delete it.
    return IsGroupCaptionItem(p, pItem) ? &m_FontBold : &m_FontNormal;
}

void CExtPaintManagerOffice2007_Impl::MeasureRibbonGalleryGroupCaption(SIZE& size, CDC& dc, CObject* pGallery,
                                                                       const void* pItem, LPARAM lParam)
{
    GalleryServices* p = ribbon_paint::Gallery(pGallery);
    if (IsHighContrast() || p == nullptr || pItem == nullptr || !IsGroupCaptionItem(p, pItem))
    {
        CExtPaintManagerOffice2003::MeasureRibbonGalleryGroupCaption(size, dc, pGallery, pItem, lParam);
        return;
    }
    if ((p->GetGalleryStyle() & GalleryServices::GALLERY_STYLE_NO_GROUP_CAPTIONS) != 0)
    {
        // Zero, not -1: the caption is wanted without any size, which is a real answer from the
        // theme.
        size.cx = size.cy = 0;
        return;
    }
    // The font comes from the same method that the painter uses, so the measured width fits the
    // text as drawn.
    CFont* pFont = GetRibbonGalleryItemFont(pGallery, pItem, lParam);
    CRect rcText;
    MeasureTextRect(rcText, &dc, pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr,
                    p->GetItemText(pItem), DT_SINGLELINE);
    // Margins of 20 and 8 pixels in total, not scaled. A text of 60 by 13 gives a caption of 80 by
    // 21.
    size.cx = rcText.Width() + 20;
    size.cy = rcText.Height() + 8;
}

bool CExtPaintManagerOffice2007_Impl::PaintRibbonGalleryItem(CDC& dc, CObject* pGallery, const RECT& rcItem,
                                                             const void* pItem, LPARAM lParam)
{
    GalleryServices* p = ribbon_paint::Gallery(pGallery);
    if (IsHighContrast() || p == nullptr || pItem == nullptr)
        return CExtPaintManagerOffice2003::PaintRibbonGalleryItem(dc, pGallery, rcItem, pItem, lParam);
    // Gallery items borrow the large ribbon button's skin. Its cells 19, 20 and 21 serve as
    // selected, hot, and hot and selected, in the order that GalleryItemLook needs.
    const GalleryItemLook look = {
        &m_bmpRibbonLargeButton,
        m_nRibbonLargeButtonHeight,
        {m_arrRibbonButtonPartIndex[19], m_arrRibbonButtonPartIndex[20], m_arrRibbonButtonPartIndex[21]},
        m_arrRcRibbonButtonPadding[2],
        m_clrRibbonButtonText};
    return PaintSkinnedGalleryItem(*this, dc, p, pGallery, rcItem, pItem, lParam, look);
}

bool CExtPaintManagerOffice2007_Impl::PaintRibbonGalleryBackground(CDC& dc, const RECT& rc, DWORD dwValue1,
                                                                   DWORD dwValue2, DWORD dwValue3, DWORD dwValue4,
                                                                   CObject* pGallery, LPARAM lParam)
{
    GalleryServices* p = ribbon_paint::Gallery(pGallery);
    if (IsHighContrast() || p == nullptr)
        return CExtPaintManagerOffice2003::PaintRibbonGalleryBackground(dc, rc, dwValue1, dwValue2, dwValue3, dwValue4,
                                                                        pGallery, lParam);
    return PaintSkinnedGalleryBackground(*this, dc, rc, p, pGallery, lParam, m_arrClrRibbonGallery);
}

int CExtPaintManagerOffice2007_Impl::PaintRibbonGalleryScrollButtons(CDC& dc, CObject* pScrollBar, LPARAM lParam)
{
    ScrollBar* p = ScrollBarServices(pScrollBar);
    if (IsHighContrast() || p == nullptr)
        return CExtPaintManagerOffice2003::PaintRibbonGalleryScrollButtons(dc, pScrollBar, lParam);
    const CRect rcClient = ScrollBarClientRect(pScrollBar);
    // A colour of -1 marks an unset entry: the bar is then not filled and keeps what is already on
    // the DC.
    if (m_arrClrRibbonGallery[4] != COLORREF(-1))
        dc.FillSolidRect(&rcClient, m_arrClrRibbonGallery[4]);
    const bool bPopupOpen = IsGalleryPopupOpen(p->GetGallery());
    const CExtBitmap* const arrSkins[3] = {&m_bmpGalleryScrollUp, &m_bmpGalleryScrollDown, &m_bmpGalleryScrollMore};
    // Used only while the common cell height is negative. A height of 0 is not replaced; it sends
    // the button to the push button branch below.
    static const int s_arrDefaultHeights[3] = {21, 19, 20};
    static const char* const s_arrGlyphs[3] = {"t", "u", "7"};
    int nSum = 0;
    for (int nButton = ScrollBar::BUTTON_UP; nButton <= ScrollBar::BUTTON_MORE; ++nButton)
    {
        const int nHeight =
            m_nGalleryScrollButtonCellHeight < 0 ? s_arrDefaultHeights[nButton] : m_nGalleryScrollButtonCellHeight;
        // Each button adds its nominal height before the skin is checked, so buttons drawn as push
        // buttons count too. The defaults give 21 + 19 + 20 = 60 without scaling.
        nSum += UiScale(nHeight, 1);
        CRect rc;
        p->GetScrollButtonRect(nButton, rc);
        int nState = p->GetScrollButtonState(nButton);
        // The popup's hot look replaces whatever state the third button reported, disabled and
        // pressed included.
        if (nButton == ScrollBar::BUTTON_MORE && bPopupOpen)
            nState = ScrollBar::STATE_HOT;
        const CExtBitmap& bmp = *arrSkins[nButton];
        // Decided for each button on its own, so one missing bitmap leaves the other two skinned.
        if (bmp.IsEmpty() || nHeight <= 0)
        {
            PushButtonPaintData data(nullptr, true, rc, s_arrGlyphs[nButton], nullptr, true,
                                     nState == ScrollBar::STATE_HOT, nState == ScrollBar::STATE_PRESSED, false,
                                     nState != ScrollBar::STATE_DISABLED, true, false, false, 9,
                                     static_cast<HFONT>(m_FontMarlett.GetSafeHandle()));
            data.m_lParam = lParam;
            PaintPushButtonPart(dc, data);
            continue;
        }
        const int nCell = nState == ScrollBar::STATE_DISABLED  ? m_nGalleryScrollButtonIndexDisabled
                          : nState == ScrollBar::STATE_HOT     ? m_nGalleryScrollButtonIndexHover
                          : nState == ScrollBar::STATE_PRESSED ? m_nGalleryScrollButtonIndexPressed
                                                               : m_nGalleryScrollButtonIndexNormal;
        DrawSkinCell(dc, bmp, rc, SkinCell(bmp, nCell, nHeight), m_rcRibbonGalleryPadding, true);
    }
    // The result never exceeds the bar's bottom. With a sum of 60, a bar with its bottom at 50
    // returns 50 and one at 90 returns 60.
    return std::min<int>(rcClient.bottom, nSum);
}

// ---------------------------------------------------------------------------
// Native theme

bool CExtPaintManagerNativeXP::PaintRibbonGalleryBackground(CDC& dc, const RECT& rc, DWORD dwValue1, DWORD dwValue2,
                                                            DWORD dwValue3, DWORD dwValue4, CObject* pGallery,
                                                            LPARAM lParam)
{
    GalleryServices* p = ribbon_paint::Gallery(pGallery);
    if (IsHighContrast() || p == nullptr)
        return CExtPaintManager::PaintRibbonGalleryBackground(dc, rc, dwValue1, dwValue2, dwValue3, dwValue4, pGallery,
                                                              lParam);
    return PaintSkinnedGalleryBackground(*this, dc, rc, p, pGallery, lParam, m_arrClrNativeRibbonGallery);
}

int CExtPaintManagerNativeXP::PaintRibbonGalleryScrollButtons(CDC& dc, CObject* pScrollBar, LPARAM lParam)
{
    ScrollBar* p = ScrollBarServices(pScrollBar);
    if (IsHighContrast() || p == nullptr)
        return CExtPaintManager::PaintRibbonGalleryScrollButtons(dc, pScrollBar, lParam);
    const CRect rcClient = ScrollBarClientRect(pScrollBar);
    // Unlike the skin engine, this theme has no unset marker for the colour and fills the bar each
    // time.
    dc.FillSolidRect(&rcClient, m_arrClrNativeRibbonGallery[4]);
    const bool bPopupOpen = IsGalleryPopupOpen(p->GetGallery());
    const CExtBitmap* const arrSkins[3] = {&m_bmpNativeGalleryScrollUp, &m_bmpNativeGalleryScrollDown,
                                           &m_bmpNativeGalleryScrollMore};
    static const char* const s_arrGlyphs[3] = {"t", "u", "7"};
    // One height serves all three buttons, with no defaults behind it. At 0 or less all three are
    // painted as push buttons.
    const int nHeight = m_nNativeGalleryScrollButtonPartHeight;
    int nSum = 0;
    for (int nButton = ScrollBar::BUTTON_UP; nButton <= ScrollBar::BUTTON_MORE; ++nButton)
    {
        nSum += UiScale(nHeight, 1);
        CRect rc;
        p->GetScrollButtonRect(nButton, rc);
        int nState = p->GetScrollButtonState(nButton);
        if (nButton == ScrollBar::BUTTON_MORE && bPopupOpen)
            nState = ScrollBar::STATE_HOT;
        const CExtBitmap& bmp = *arrSkins[nButton];
        if (bmp.IsEmpty() || nHeight <= 0)
        {
            PushButtonPaintData data(nullptr, true, rc, s_arrGlyphs[nButton], nullptr, true,
                                     nState == ScrollBar::STATE_HOT, nState == ScrollBar::STATE_PRESSED, false,
                                     nState != ScrollBar::STATE_DISABLED, true, false, false, 9,
                                     static_cast<HFONT>(m_FontMarlett.GetSafeHandle()));
            data.m_lParam = lParam;
            PaintPushButtonPart(dc, data);
            continue;
        }
        // Cells: disabled, normal, hot, pressed.
        const int nStateIndex = nState == ScrollBar::STATE_DISABLED  ? 0
                                : nState == ScrollBar::STATE_HOT     ? 2
                                : nState == ScrollBar::STATE_PRESSED ? 3
                                                                     : 1;
        DrawSkinCell(dc, bmp, rc, SkinCell(bmp, m_arrNativeGalleryScrollButtonPartIndex[nStateIndex], nHeight),
                     m_rcNativeRibbonGalleryPadding, true);
        // The glyph (up, down, more; each disabled and enabled) centred on
        // the button at its own size.
        const CExtBitmap& bmpGlyph =
            m_arrBmpNativeGalleryGlyph[nButton * 2 + (nState == ScrollBar::STATE_DISABLED ? 0 : 1)];
        if (!bmpGlyph.IsEmpty())
        {
            const CSize size = bmpGlyph.GetSize();
            // The bitmap's size is used unscaled, whatever the size of the button. A 7-pixel glyph
            // on a 15-pixel button starts 4 pixels in.
            const CRect rcGlyph(CPoint(rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2),
                                size);
            bmpGlyph.AlphaBlendAll(dc.GetSafeHdc(), rcGlyph, 255);
        }
    }
    return std::min<int>(rcClient.bottom, nSum);
}

bool CExtPaintManagerNativeXP::PaintRibbonGalleryItem(CDC& dc, CObject* pGallery, const RECT& rcItem, const void* pItem,
                                                      LPARAM lParam)
{
    GalleryServices* p = ribbon_paint::Gallery(pGallery);
    // The base method returns false, so in high contrast, or without a gallery or item, this theme
    // declines the item instead of painting it.
    if (IsHighContrast() || p == nullptr || pItem == nullptr)
        return CExtPaintManager::PaintRibbonGalleryItem(dc, pGallery, rcItem, pItem, lParam);
    // The item skin is this theme's own, and its first three cells are already in the order
    // selected, hot, hot and selected. The bitmap is passed by address, while the padding and
    // colour are copied.
    const GalleryItemLook look = {
        &m_bmpNativeGalleryItem,
        m_nNativeGalleryItemPartHeight,
        {m_arrNativeGalleryItemPartIndex[0], m_arrNativeGalleryItemPartIndex[1], m_arrNativeGalleryItemPartIndex[2]},
        m_rcNativeGalleryItemPadding,
        m_arrClrNativeRibbonText[0]};
    return PaintSkinnedGalleryItem(*this, dc, p, pGallery, rcItem, pItem, lParam, look);
}
