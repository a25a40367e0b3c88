// CExtToolBoxWnd: painting of the background, the items, the caption glyphs
// and the two scroll buttons, through the installed paint manager.
#include "toolkit/ribbon/toolbox_wnd.h"

#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

using TBItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;

namespace {

// Paint-manager colour numbers.
enum : int
{
    // Numbers below 1000 are system colour indices and work without a paint manager; those from
    // 1000 on are known to the paint manager only.
    kClrWindow = COLOR_WINDOW,
    kClrFace = COLOR_3DFACE,
    kClrShadow = COLOR_3DSHADOW,
    kClrGrayText = COLOR_GRAYTEXT,
    kClrText = COLOR_BTNTEXT,
    kClrHighlight = COLOR_3DHILIGHT,
    kClrDarkShadow = COLOR_3DDKSHADOW,
    kClrThemeFace = 1000,
    kClrThemeGlyph = 1015,
};

// The built-in glyphs: plus and minus in a box, small up and down triangles.
constexpr int kGlyphExpand = 24;
constexpr int kGlyphCollapse = 25;
constexpr int kGlyphArrowUp = 2;
constexpr int kGlyphArrowDown = 3;

COLORREF ToolBoxColor(CExtPaintManager* pPM, int nColor, CObject* pHelper)
{
    // Without a paint manager each theme number falls back to the face colour, the glyph colour
    // included.
    return pPM != nullptr ? pPM->GetColor(nColor, pHelper) : ::GetSysColor(nColor < 1000 ? nColor : COLOR_3DFACE);
}

void PaintToolBoxGlyph(CExtPaintManager* pPM, CDC& dc, const CRect& rc, int nGlyph, COLORREF clr)
{
    // Without a paint manager no glyph is drawn at all, so scroll buttons then show only their
    // face and edges.
    if (pPM == nullptr || nGlyph < 0 || nGlyph >= kGlyphTableSize)
        return;
    const COLORREF arrColors[4] = {0, clr, clr, clr};
    pPM->PaintGlyphCentered(&dc, rc, *g_pGlyphTable[nGlyph], arrColors);
}

} // namespace

// A colour of -1 means not set. With neither set, the background comes from the docker if the
// theme passes it on, otherwise from the theme's face colour.
void CExtToolBoxWnd::PaintToolBoxBackground(CDC& dc, const CRect& rcClient)
{
    CExtPaintManager* pPM = GetPaintManager();
    if (m_clrBackground1 == COLORREF(-1) && m_clrBackground2 == COLORREF(-1))
    {
        if (pPM != nullptr && pPM->IsDockerBackgroundInherited(this))
        {
            // The child windows are cut out of the DC before the theme paints. If the theme then
            // declines, the cut stays in force, so the plain fill below does not cover the
            // children either.
            ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd);
            if (pPM->PaintDockerBackground(true, &dc, this))
                return;
        }
        dc.FillSolidRect(&rcClient, ToolBoxColor(pPM, kClrThemeFace, this));
        return;
    }
    // A single colour that is set stands in for the other, which makes the two equal and gives a
    // plain fill instead of a gradient.
    const COLORREF clr1 = m_clrBackground1 != COLORREF(-1) ? m_clrBackground1 : m_clrBackground2;
    const COLORREF clr2 = m_clrBackground2 != COLORREF(-1) ? m_clrBackground2 : m_clrBackground1;
    if (clr1 == clr2)
        dc.FillSolidRect(&rcClient, clr1);
    else
        FillGradientRect(&dc, rcClient, m_bGradientSwapped ? clr2 : clr1, m_bGradientSwapped ? clr1 : clr2);
}

// Paints from back to front: background, items, captions, scroll buttons. Item positions come from
// the members set by the last layout, so a layout must have run first; the areas and regions
// passed in decide only whether and where a group's items may draw.
void CExtToolBoxWnd::PaintToolBox(CDC& dc, const CRect& rcClient, const CRect& rcItemsArea, CRgn& rgnItemsArea,
                                  const CRect& rcPrevItemsArea, CRgn& rgnPrevItemsArea)
{
    PaintToolBoxBackground(dc, rcClient);
    // The client width is asked once: each query lays the bars out, which
    // for thousands of items costs more than painting the few that show.
    // An item wholly outside the area being painted is not asked to paint
    // (its painting would draw nothing there).
    const int nClientWidth = ItemsClientWidth();
    CRect rcPaint;
    const int nClip = dc.GetClipBox(&rcPaint);
    // Any other result, an error included, leaves the test off, and every item is then asked to
    // paint.
    const bool bClipped = nClip == SIMPLEREGION || nClip == COMPLEXREGION;
    auto paintItem = [&](TBItem* p) {
        const CRect rcItem = ItemRectIn(p, nClientWidth);
        if (bClipped && (rcItem.bottom <= rcPaint.top || rcItem.top >= rcPaint.bottom))
            return;
        p->Paint(rcItem, dc);
    };
    if ((m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0)
    {
        for (TBItem* pGroup = m_pItemRoot->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
        {
            if (!pGroup->IsVisible())
                continue;
            paintItem(pGroup);
            if ((pGroup->m_dwState & ITEM_EXPANDED) == 0)
                continue;
            for (TBItem* p = pGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
                if (p->IsVisible())
                    paintItem(p);
        }
        return;
    }
    auto paintGroupItems = [&](TBItem* pGroup, const CRect& rcArea, CRgn& rgn) {
        if (pGroup == nullptr || rcArea.IsRectEmpty() || rgn.GetSafeHandle() == nullptr)
            return;
        const int nSaved = dc.SaveDC();
        // RGN_AND narrows the clip already in the DC, so a partial repaint stays partial. The
        // region keeps half-scrolled rows inside the items area, and RestoreDC lifts it before the
        // captions are drawn.
        dc.SelectClipRgn(&rgn, RGN_AND);
        for (TBItem* p = pGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
            if (p->IsVisible())
                p->Paint(ItemRectIn(p, nClientWidth), dc);
        dc.RestoreDC(nSaved);
    };
    paintGroupItems(m_pItemActiveGroup, rcItemsArea, rgnItemsArea);
    // A percentage below zero means no switch is running, and the previous group's items stay
    // unpainted.
    if (m_nGroupSwitchPercent >= 0)
        paintGroupItems(m_pItemPrevActiveGroup, rcPrevItemsArea, rgnPrevItemsArea);
    for (TBItem* pGroup = m_pItemRoot->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
        if (pGroup->IsVisible())
            pGroup->Paint(ItemRectIn(pGroup, nClientWidth), dc);
    // While the groups are sliding, a held button is drawn as released.
    const bool bSwitching = m_nGroupSwitchPercent >= 0;
    if (!m_rcButtonUp.IsRectEmpty())
        PaintScrollButton(dc, m_rcButtonUp, true, CanScrollItems(true),
                          (m_nInternalFlags & TBF_UP_HELD) != 0 && !bSwitching);
    if (!m_rcButtonDown.IsRectEmpty())
        PaintScrollButton(dc, m_rcButtonDown, false, CanScrollItems(false),
                          (m_nInternalFlags & TBF_DOWN_HELD) != 0 && !bSwitching);
    // The previous group's buttons exist only during the switch. They have their own scroll state
    // and are never drawn pressed.
    if (bSwitching && m_pItemPrevActiveGroup != nullptr)
    {
        if (!m_rcPrevButtonUp.IsRectEmpty())
            PaintScrollButton(dc, m_rcPrevButtonUp, true, CanScrollPrevItems(true), false);
        if (!m_rcPrevButtonDown.IsRectEmpty())
            PaintScrollButton(dc, m_rcPrevButtonDown, false, CanScrollPrevItems(false), false);
    }
}

// Fills one item according to its state. The first match wins: push-button style, strong mark,
// mark, selection, then caption or hover. An item with none of these leaves the window background
// showing.
void CExtToolBoxWnd::ItemPaintBackground(TOOLBOX_ITEM_DATA* pItem, const CRect& rcItem, CDC& dc)
{
    if (pItem == nullptr || !pItem->IsVisible() || rcItem.IsRectEmpty() || !dc.RectVisible(&rcItem))
        return;
    CExtPaintManager* pPM = GetPaintManager();
    const bool bCaption = pItem->IsGroup();
    const bool bTree = (m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0;
    const bool bNarrow = (m_dwToolBoxWndStyle & (TBWS_PUSH_BUTTON_ITEMS | TBWS_FLAT_CAPTIONS)) != 0;
    const DWORD dwState = pItem->m_dwState;
    CRect rc = rcItem;
    // The same inset as in ItemPaint, for which ItemMeasure added four pixels to text rows. Icon
    // items keep their full width.
    if (bNarrow && (bCaption || !pItem->IsIconItem()))
        rc.DeflateRect(2, 0);
    if (bCaption && (m_dwToolBoxWndStyle & TBWS_FLAT_CAPTIONS) != 0)
    {
        // The separator line along the bottom row, two rows above left free.
        const COLORREF clr = ToolBoxColor(pPM, kClrThemeFace, this);
        dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
        // For a caption from 0 to 18 the line takes row 17 and the later fill rows 0 to 15, so row
        // 16 keeps the window background.
        rc.bottom -= 2;
    }
    const bool bHover = (dwState & ITEM_HOVER) != 0;
    const bool bPressed = (dwState & ITEM_PRESSED) != 0;
    const bool bSelected = (dwState & ITEM_SELECTED) != 0;
    const bool bInActiveGroup = !bCaption && pItem->m_pParent == m_pItemActiveGroup;
    if (!bCaption && (m_dwToolBoxWndStyle & TBWS_PUSH_BUTTON_ITEMS) != 0 && pPM != nullptr)
    {
        // In this style a selection shows only in the active group, while hover and pressing show
        // anywhere.
        if (bHover || bPressed || (bSelected && bInActiveGroup))
        {
            CExtPaintManager::PushButtonPaintData data(this, true, rc, "", nullptr, true, bHover || bSelected, bPressed,
                                                       false, true, true, false, false, 0);
            pPM->PaintPushButtonPart(dc, data);
        }
        // Returns even if no button was drawn, so marks have no fill in this style. Without a
        // paint manager the code does not come here and the plain fills below are used.
        return;
    }
    if ((dwState & ITEM_STRONG_MARK) != 0)
        dc.FillSolidRect(&rc, ToolBoxColor(pPM, kClrDarkShadow, this));
    else if ((dwState & ITEM_MARK) != 0)
        dc.FillSolidRect(&rc, ToolBoxColor(pPM, kClrShadow, this));
    else if (!bCaption && bSelected && !bHover && !bPressed && (!bTree || bInActiveGroup))
    {
        // The brush belongs to the paint manager and is only borrowed here; a solid highlight
        // colour takes its place when there is none.
        HBRUSH hBrush = pPM != nullptr ? static_cast<HBRUSH>(pPM->m_brushLighter.GetSafeHandle()) : nullptr;
        if (hBrush != nullptr)
            ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        else
            dc.FillSolidRect(&rc, ToolBoxColor(pPM, kClrHighlight, this));
    }
    else if (bCaption || bHover)
        dc.FillSolidRect(&rc, ToolBoxColor(pPM, kClrThemeFace, this));
}

// Draws the background, then icon, glyph and text, and the frame last so that nothing covers it.
// The paddings are those of ItemMeasure; if the two differ, text is cut off or leaves a gap.
void CExtToolBoxWnd::ItemPaint(TOOLBOX_ITEM_DATA* pItem, const CRect& rcItem, CDC& dc)
{
    if (pItem == nullptr || !pItem->IsVisible() || rcItem.IsRectEmpty() || !dc.RectVisible(&rcItem))
        return;
    // A running animation that paints its own frame replaces the whole item, background included.
    if (pItem->PaintAnimationFrame(dc))
        return;
    ItemPaintBackground(pItem, rcItem, dc);
    CExtPaintManager* pPM = GetPaintManager();
    const bool bCaption = pItem->IsGroup();
    const bool bTree = (m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0;
    const bool bNarrow = (m_dwToolBoxWndStyle & (TBWS_PUSH_BUTTON_ITEMS | TBWS_FLAT_CAPTIONS)) != 0;
    const DWORD dwState = pItem->m_dwState;
    const bool bEnabled = (dwState & ITEM_ENABLED) != 0;
    CExtCmdIcon* pIcon = pItem->IconGet();
    const bool bIcon = pIcon != nullptr && !pIcon->IsEmpty();
    const int nIconState = bEnabled ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED;
    CRect rcFrame = rcItem;
    if (pItem->IsIconItem())
    {
        if (bIcon)
        {
            const CSize sizeIcon = pIcon->GetSize();
            // Centred in the item: a 16-pixel icon in a 26-pixel item starts 5 pixels in.
            const int x = rcItem.left + (rcItem.Width() - sizeIcon.cx) / 2;
            const int y = rcItem.top + (rcItem.Height() - sizeIcon.cy) / 2;
            pIcon->Paint(pPM, dc.GetSafeHdc(), x, y, sizeIcon.cx, sizeIcon.cy, nIconState);
        }
    }
    else
    {
        CRect rc = rcItem;
        if (bNarrow)
        {
            rc.DeflateRect(2, 0);
            rcFrame.DeflateRect(2, 0);
        }
        if (bCaption && (m_dwToolBoxWndStyle & TBWS_CAPTION_GLYPH) != 0)
        {
            // The glyph cell is a square as high as the caption but at least 16. Icon and text
            // start to the right of it.
            const int nSide = std::max(16, static_cast<int>(rc.Height()));
            const CRect rcGlyph(rc.left, rc.top, rc.left + nSide, rc.top + nSide);
            // In tree mode several groups can be open, each with its own flag; in tool-box mode
            // the open group is the active one.
            const bool bExpanded = bTree ? (dwState & ITEM_EXPANDED) != 0 : (dwState & ITEM_ACTIVE_GROUP) != 0;
            ItemPaintGroupGlyph(pItem, rcItem, rcGlyph, bExpanded, dc);
            rc.left = rcGlyph.right;
        }
        CRect rcContent = rc;
        // These are the 6 pixels of width and the 2 of height that ItemMeasure added around the
        // content.
        rcContent.DeflateRect(3, 1);
        if (bIcon)
        {
            const CSize sizeIcon = pIcon->GetSize();
            const int y = rcContent.top + (rcContent.Height() - sizeIcon.cy) / 2;
            pIcon->Paint(pPM, dc.GetSafeHdc(), rcContent.left, y, sizeIcon.cx, sizeIcon.cy, nIconState);
            // The same three-pixel gap between icon and text that was measured.
            rcContent.left += sizeIcon.cx + 3;
        }
        const CString sText = pItem->TextGet();
        // In a space of six pixels or less the text is left out altogether.
        if (rcContent.Width() > 6 && rcContent.Height() > 6 && !sText.IsEmpty())
        {
            CFont* pFont = pItem->GetFont();
            CFont* pOldFont = pFont != nullptr && pFont->GetSafeHandle() != nullptr ? dc.SelectObject(pFont) : nullptr;
            const int nOldMode = dc.SetBkMode(TRANSPARENT);
            // The caption or item may be narrower than its measured width; the text then ends in
            // an ellipsis.
            const UINT nFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
            const bool bMarked = (dwState & (ITEM_STRONG_MARK | ITEM_MARK)) != 0;
            // Disabled text is engraved: a highlight copy one pixel down and to the right, then
            // the shadow copy over it. On a marked item this is skipped, since its fill uses the
            // shadow colours and would swallow the text.
            if (!bEnabled && !bMarked)
            {
                CRect rcShadow = rcContent;
                rcShadow.OffsetRect(1, 1);
                const COLORREF clrOld = dc.SetTextColor(ToolBoxColor(pPM, kClrHighlight, this));
                dc.DrawText(sText, &rcShadow, nFormat);
                dc.SetTextColor(ToolBoxColor(pPM, kClrShadow, this));
                dc.DrawText(sText, &rcContent, nFormat);
                dc.SetTextColor(clrOld);
            }
            else
            {
                // Each text colour goes with the fill chosen in ItemPaintBackground: face on the
                // dark shadow of a strong mark, highlight on the shadow of a mark.
                const int nColor = (dwState & ITEM_STRONG_MARK) != 0 ? kClrFace
                                   : (dwState & ITEM_MARK) != 0      ? kClrHighlight
                                                                     : kClrText;
                const COLORREF clrOld = dc.SetTextColor(ToolBoxColor(pPM, nColor, this));
                dc.DrawText(sText, &rcContent, nFormat);
                dc.SetTextColor(clrOld);
            }
            dc.SetBkMode(nOldMode);
            if (pOldFont != nullptr)
                dc.SelectObject(pOldFont);
        }
    }
    // The frame.
    const COLORREF clrHighlight = ToolBoxColor(pPM, kClrHighlight, this);
    const COLORREF clrShadow = ToolBoxColor(pPM, kClrShadow, this);
    const bool bHover = (dwState & ITEM_HOVER) != 0;
    const bool bPressed = (dwState & ITEM_PRESSED) != 0;
    const bool bSelected = (dwState & ITEM_SELECTED) != 0;
    if (bCaption)
    {
        // A flat caption has only the separator line drawn with its background.
        if ((m_dwToolBoxWndStyle & TBWS_FLAT_CAPTIONS) != 0)
            return;
        if (!bPressed)
        {
            dc.Draw3dRect(&rcFrame, clrHighlight, clrShadow);
            return;
        }
        CRect rcOuter = rcFrame;
        // A pressed caption is drawn sunken with two edges. The outer one reaches one pixel above
        // and below the item, into the gap the layout leaves between rows.
        rcOuter.InflateRect(0, 1);
        dc.Draw3dRect(&rcOuter, clrShadow, clrHighlight);
        CRect rcInner = rcFrame;
        rcInner.DeflateRect(1, 1);
        dc.Draw3dRect(&rcInner, ToolBoxColor(pPM, kClrDarkShadow, this), ToolBoxColor(pPM, kClrFace, this));
        return;
    }
    // The push-button background already has edges of its own.
    if ((m_dwToolBoxWndStyle & TBWS_PUSH_BUTTON_ITEMS) != 0)
        return;
    // In tree mode a selection outside the active group gets no frame, just as it gets no fill;
    // pressing and hovering still show there.
    const bool bOutsideActive = bTree && pItem->m_pParent != m_pItemActiveGroup;
    // Selected and pressed items look sunken, and this wins over the raised hover edge.
    if ((bSelected && !bOutsideActive) || bPressed)
        dc.Draw3dRect(&rcFrame, clrShadow, clrHighlight);
    else if (bHover)
        dc.Draw3dRect(&rcFrame, clrHighlight, clrShadow);
}

void CExtToolBoxWnd::ItemPaintGroupGlyph(TOOLBOX_ITEM_DATA*, const CRect&, const CRect& rcGlyph, bool bExpanded,
                                         CDC& dc)
{
    CExtPaintManager* pPM = GetPaintManager();
    if ((m_dwToolBoxWndStyle & TBWS_GLYPH_ICONS) != 0)
    {
        // The icons are loaded the first time a glyph is painted and kept in the window. While one
        // is still empty, each paint tries again.
        if (pPM != nullptr && m_iconGlyphExpanded.IsEmpty())
            pPM->LoadTreeGridExpandGlyph(m_iconGlyphExpanded, true, false);
        if (pPM != nullptr && m_iconGlyphCollapsed.IsEmpty())
            pPM->LoadTreeGridExpandGlyph(m_iconGlyphCollapsed, false, false);
        CExtCmdIcon& icon = bExpanded ? m_iconGlyphExpanded : m_iconGlyphCollapsed;
        if (!icon.IsEmpty())
        {
            const CSize size = icon.GetSize();
            icon.Paint(pPM, dc.GetSafeHdc(), rcGlyph.left + (rcGlyph.Width() - size.cx) / 2,
                       rcGlyph.top + (rcGlyph.Height() - size.cy) / 2, size.cx, size.cy);
        }
        // If the icon could not be loaded nothing is drawn; the built-in glyphs are not used as a
        // substitute.
        return;
    }
    if (pPM == nullptr)
        return;
    const CExtPaintManager::GlyphImage& glyph = *g_pGlyphTable[bExpanded ? kGlyphCollapse : kGlyphExpand];
    const CSize size(glyph.GetSize());
    // A box of the glyph's own size, centred in the cell, is filled with the window colour first,
    // so the sign stands out from the caption.
    const CRect rcBox(
        CPoint(rcGlyph.left + (rcGlyph.Width() - size.cx) / 2, rcGlyph.top + (rcGlyph.Height() - size.cy) / 2), size);
    dc.FillSolidRect(&rcBox, ToolBoxColor(pPM, kClrWindow, this));
    PaintToolBoxGlyph(pPM, dc, rcGlyph, bExpanded ? kGlyphCollapse : kGlyphExpand,
                      ToolBoxColor(pPM, kClrThemeGlyph, this));
}

// The button's state is ignored here: the face looks the same pressed or disabled, and
// PaintScrollButton shows the difference by the edges and the arrow.
void CExtToolBoxWnd::PaintScrollButtonBackground(CDC& dc, const CRect& rcButton, bool, bool, bool)
{
    dc.FillSolidRect(&rcButton, ToolBoxColor(GetPaintManager(), kClrFace, this));
}

void CExtToolBoxWnd::PaintScrollButton(CDC& dc, const CRect& rcButton, bool bUp, bool bEnabled, bool bPressed)
{
    if (rcButton.IsRectEmpty())
        return;
    CExtPaintManager* pPM = GetPaintManager();
    PaintScrollButtonBackground(dc, rcButton, bUp, bEnabled, bPressed);
    const COLORREF clrHighlight = ToolBoxColor(pPM, kClrHighlight, this);
    const COLORREF clrShadow = ToolBoxColor(pPM, kClrShadow, this);
    CRect rcGlyph = rcButton;
    if (bPressed)
    {
        dc.Draw3dRect(&rcButton, clrShadow, clrHighlight);
        // The arrow moves with the pressed button, one pixel down and to the right, while the
        // edges swap their colours.
        rcGlyph.OffsetRect(1, 1);
    }
    else
        dc.Draw3dRect(&rcButton, clrHighlight, clrShadow);
    const int nGlyph = bUp ? kGlyphArrowUp : kGlyphArrowDown;
    if (bEnabled)
    {
        PaintToolBoxGlyph(pPM, dc, rcGlyph, nGlyph, ToolBoxColor(pPM, kClrThemeGlyph, this));
        return;
    }
    // A disabled arrow is engraved like disabled text. The highlight copy must come first, because
    // the grey arrow has to lie on top of it.
    CRect rcEmboss = rcGlyph;
    rcEmboss.OffsetRect(1, 1);
    PaintToolBoxGlyph(pPM, dc, rcEmboss, nGlyph, clrHighlight);
    PaintToolBoxGlyph(pPM, dc, rcGlyph, nGlyph, ToolBoxColor(pPM, kClrGrayText, this));
}
