// The Office 2007/2010 skin engine's menu items: skinned item backgrounds
// with the sub-menu arrow, skinned check marks and their boxes, the gutter
// lines of the icon area, the ribbon text colour, bar separators and menu
// scroll buttons.
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_menu_items.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

// A source cell of a stacked skin, moved down by whole parts.
CRect PartRect(int nWidth, int nPartHeight, int nPart)
{
    // With parts 22 high, part 2 covers the rows from 44 up to, but not including, 66.
    return CRect(0, nPart * nPartHeight, nWidth, (nPart + 1) * nPartHeight);
}

} // namespace

// Settles the text colour and leaves the drawing to the 2003 body. The colour is written into the
// caller's data and is still there after the return.
void CExtPaintManagerOffice2007_Impl::PaintMenuItem(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return;
    // COLORREF(-1) stands for "no colour" on both sides: a theme without a ribbon text colour
    // changes nothing, and an override the caller has already set wins. Disabled items keep the
    // colour chosen by the 2003 body.
    if (!IsHighContrast() && data.m_bEnabled && m_clrRibbonButtonText != COLORREF(-1) &&
        data.m_clrTextOverride == COLORREF(-1) && data.IsRibbonStyleChain())
        data.m_clrTextOverride = m_clrRibbonButtonText;
    CExtPaintManagerOffice2003::PaintMenuItem(dc, data);
}

void CExtPaintManagerOffice2007_Impl::PaintMenuIconAreaSeparator(CDC& dc, MenuItemPaintData& data,
                                                                 const RECT& rcIconArea, const RECT&)
{
    if (data.m_bOwnerPaintsIconArea || IsHighContrast() || ::IsRectEmpty(&rcIconArea))
        return;
    // The lines lie at the icon area's inner edge: its right edge, its left
    // edge in right-to-left menus.
    const bool bRtl = data.IsRightToLeft();
    // One line lies just inside the area and the other just outside. An area from 0 to 24 gets
    // them at 23 and 24; in a right-to-left menu an area from 100 to 124 gets them at 100 and 99.
    const int xFirst = bRtl ? rcIconArea.left : rcIconArea.right - 1;
    const int xSecond = bRtl ? rcIconArea.left - 1 : rcIconArea.right;
    const int nHeight = rcIconArea.bottom - rcIconArea.top;
    // Each line is left out on its own if its colour is not set.
    if (m_arrClrCheckRadio[0] != COLORREF(-1))
        dc.FillSolidRect(xFirst, rcIconArea.top, 1, nHeight, m_arrClrCheckRadio[0]);
    if (m_arrClrCheckRadio[1] != COLORREF(-1))
        dc.FillSolidRect(xSecond, rcIconArea.top, 1, nHeight, m_arrClrCheckRadio[1]);
}

// Builds the background from two skins side by side, a 16-pixel piece at the arrow end and the
// rest, and then puts the arrow on top. All reasons to refuse are checked before the first drawing
// call, so after false the item is untouched and the caller can paint it in another way.
bool CExtPaintManagerOffice2007_Impl::PaintMenuItemSkinBackground(CDC& dc, MenuItemPaintData& data, const RECT& rcItem)
{
    if (IsHighContrast())
        return false;
    if (!m_bOffice2010MenuStyle && IsKindOfClassNamed(data.m_pOwner, ext_class_name::kPopupMenuWnd) &&
        !data.IsRibbonStyleMenu())
        return false;
    // All five images are required, the arrow even for items without a sub-menu, so that the items
    // of one menu do not mix skinned and plain looks.
    if (m_bmpMenuItemLarge.IsEmpty() || m_bmpMenuItemLargeArrow.IsEmpty() || m_bmpMenuItemSmall.IsEmpty() ||
        m_bmpMenuItemSmallArrow.IsEmpty() || m_bmpMenuSubArrow.IsEmpty())
        return false;
    const bool bLarge = data.m_bLargeItem;
    const CExtBitmap& bmpMain = bLarge ? m_bmpMenuItemLarge : m_bmpMenuItemSmall;
    const CExtBitmap& bmpArrow = bLarge ? m_bmpMenuItemLargeArrow : m_bmpMenuItemSmallArrow;
    const int nPartHeight = bLarge ? m_nMenuItemSkinHeightLarge : m_nMenuItemSkinHeightSmall;
    // Copies, since an unsplit item changes them below. The table holds the large main, large
    // arrow, small main and small arrow paddings in this order.
    CRect rcPadMain(m_arrRcMenuItemPadding[bLarge ? 0 : 2]);
    CRect rcPadArrow(m_arrRcMenuItemPadding[bLarge ? 1 : 3]);

    const bool bRtl = data.IsRightToLeft();
    CRect rcMainDst(rcItem), rcArrowDst(rcItem);
    // An item from 0 to 200 is split at 184, or at 16 in a right-to-left menu.
    const int xSplit = bRtl ? rcItem.left + 16 : rcItem.right - 16;
    rcMainDst.right = xSplit;
    rcArrowDst.left = xSplit;

    const bool bRelease1 = IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R1));
    int nMainPart = data.m_bHighlighted ? (bRelease1 ? 2 : 1) : 0;
    int nArrowPart = nMainPart;
    // A split item shows which half is active. In Release 1 the parts for main and arrow are 2 and
    // 2 with the sub-menu closed, 2 and 1 with it open; in the other themes they are 1 and 2
    // closed, 2 and 1 open.
    if (data.m_bHighlighted && data.m_bSplitSubMenu)
    {
        if (bRelease1)
        {
            if (data.m_bSubMenuOpen)
                nArrowPart = 1;
        }
        else if (data.m_bSubMenuOpen)
            nMainPart = 2;
        else
            nArrowPart = 2;
    }
    CRect rcMainSrc = PartRect(bmpMain.GetSize().cx, nPartHeight, nMainPart);
    CRect rcArrowSrc = PartRect(bmpArrow.GetSize().cx, nPartHeight, nArrowPart);
    // Without a split the two pieces must look like one, so the borders where they meet are cut
    // from the sources. Their paddings become zero along with that; otherwise plain background
    // would be treated as border.
    if (!data.m_bSplitSubMenu)
    {
        rcMainSrc.right -= rcPadMain.right;
        rcPadMain.right = 0;
        rcArrowSrc.left += rcPadArrow.left;
        rcPadArrow.left = 0;
    }
    HDC hDC = dc.GetSafeHdc();
    const int nOldMode = dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    bmpMain.AlphaBlendSkin(hDC, rcMainDst, rcMainSrc, rcPadMain, CExtBitmap::SKIN_STRETCH, true, true, 255);
    bmpArrow.AlphaBlendSkin(hDC, rcArrowDst, rcArrowSrc, rcPadArrow, CExtBitmap::SKIN_STRETCH, true, true, 255);
    // The DC belongs to the caller and gets its stretch mode back.
    dc.SetStretchBltMode(nOldMode);

    if (data.m_bSubMenu)
    {
        const CRect& rcPiece = bRtl ? rcMainDst : rcArrowDst;
        CExtBitmap bmpMirrored;
        const CExtBitmap* pGlyph = &m_bmpMenuSubArrow;
        if (bRtl)
        {
            // A copy is flipped, as the member is used again for the next item.
            bmpMirrored = m_bmpMenuSubArrow;
            bmpMirrored.FlipHorizontal();
            pGlyph = &bmpMirrored;
        }
        const CSize sizeGlyph = pGlyph->GetSize();
        // Centred in the 16-pixel piece: a glyph 5 wide starts 5 pixels in, as (16 - 5) / 2 rounds
        // down.
        const int x = rcPiece.left + (rcPiece.Width() - sizeGlyph.cx) / 2;
        const int y = rcPiece.top + (rcPiece.Height() - sizeGlyph.cy) / 2;
        pGlyph->AlphaBlend(hDC, x, y, sizeGlyph.cx, sizeGlyph.cy, 0, 0, sizeGlyph.cx, sizeGlyph.cy, 255);
    }
    return true;
}

// Draws the box or the mark, depending on bBox. Both images must be there even though one call
// uses just one of them, so a skinned mark never lands in a box of another style.
bool CExtPaintManagerOffice2007_Impl::PaintMenuItemCheckMarkSkin(CDC& dc, MenuItemPaintData& data, const RECT& rc,
                                                                 bool bBox)
{
    if (IsHighContrast() || m_bmpMenuCheckMark.IsEmpty() || m_bmpMenuCheckBkgnd.IsEmpty())
        return false;
    const CExtBitmap& bmp = bBox ? m_bmpMenuCheckBkgnd : m_bmpMenuCheckMark;
    const SIZE& sizePart = bBox ? m_sizeMenuCheckBkgnd : m_sizeMenuCheckMark;
    const bool bDisabled = !data.m_bEnabled;
    // The member names do not follow bBox: the margins belong to the box and the paddings to the
    // mark, while the CheckMark pair serves enabled items and the CheckBkgnd pair disabled ones.
    const RECT& rcPadding = bBox ? (bDisabled ? m_rcMenuCheckBkgndMargins : m_rcMenuCheckMarkMargins)
                                 : (bDisabled ? m_rcMenuCheckBkgndPadding : m_rcMenuCheckMarkPadding);
    const CRect rcSrc = PartRect(sizePart.cx, sizePart.cy, bDisabled ? 1 : 0);
    // An indeterminate item is drawn at 64 of 255, about a quarter of full strength, box and mark
    // alike.
    bmp.AlphaBlendSkin(dc.GetSafeHdc(), rc, rcSrc, rcPadding, CExtBitmap::SKIN_STRETCH, true, true,
                       data.m_bIndeterminate ? 64 : 255);
    return true;
}

void CExtPaintManagerOffice2007_Impl::PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent,
                                                     CObject* pHelperSrc, LPARAM lParam)
{
    // The helper reports whether it drew the separator; if not, the XP body is called by name,
    // past the 2003 class.
    if (!PaintEtchedBarSeparator(*this, dc, rc, bVert, bTransparent, pHelperSrc, lParam, 1, 2))
        CExtPaintManagerXP::PaintSeparator(dc, rc, bVert, bTransparent, pHelperSrc, lParam);
}

void CExtPaintManagerOffice2007_Impl::PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bUp,
                                                            const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
        CExtPaintManagerOffice2003::PaintMenuScrollButton(dc, bHover, bPushed, bUp, rc, pHelperSrc, lParam);
    else
        PaintMenuScrollButtonSelectionSkinned(*this, dc, bHover, bPushed, bUp, rc, pHelperSrc, lParam);
}
