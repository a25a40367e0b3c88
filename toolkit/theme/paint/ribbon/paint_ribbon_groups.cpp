// Ribbon groups: collapsed groups (one button with the group's icon and
// name), expanded groups with their caption band, groups on the quick-access
// bar, and the metrics of groups (caption height and place, the collapsed
// icon, the height of the group area). The base look paints them with the
// push-button painter and plain fills; the Office 2007/2010 skin engine from
// its group skins.
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

using namespace ribbon_paint;

namespace {

// The ribbon page a button sits on (or the page itself), nullptr for none.
CObject* PageOf(CObject* pObject)
{
    // An object that is itself a page is returned at once, so callers can pass either a page or a
    // button. A button whose bar is not a ribbon page gives nullptr, and the popup tests below
    // then come out false.
    if (IsKindOfClassNamed(pObject, ext_class_name::kRibbonPage))
        return pObject;
    CObject* pBar = OwnerBar(pObject);
    return IsKindOfClassNamed(pBar, ext_class_name::kRibbonPage) ? pBar : nullptr;
}

// The page shows the content of one collapsed group in a popup.
bool IsGroupPopupPage(CObject* pPage)
{
    // A popup that shows a whole tab page does not count: there several groups stand side by side,
    // and their captions still tell them apart. An object without page services answers false.
    CExtRibbonPageThemeServices* p = RibbonPage(pPage);
    return p != nullptr && p->IsPageInPopup() && !p->IsPopupWholeTabPage();
}

// The states a group paints with.
struct GroupStates
{
    bool bEnabled;
    bool bHover;
    bool bPushed;
    bool bMenuOpen;
};

// Reads the states once, so that the skin choice and the hover look of one paint call agree with
// each other.
GroupStates ReadGroupStates(CObject* pGroup)
{
    GroupStates states;
    states.bEnabled = IsButtonEnabled(pGroup);
    // Hover is dropped while the bar tracks any button, so a group under the mouse does not light
    // up beside an open menu. The enabled state is not part of it: the expanded painters test
    // bEnabled together with bHover.
    states.bHover = IsButtonHovered(pGroup) && !IsBarTrackingAnyButton(pGroup);
    // A disabled group never counts as pushed, even if the button still reports itself pressed.
    states.bPushed = states.bEnabled && IsButtonPressed(pGroup);
    states.bMenuOpen = IsMenuBarTrackingButton(pGroup);
    return states;
}

// An object without button services has an empty caption, which the painters treat as no text to
// draw.
CString GroupCaption(CObject* pGroup)
{
    CExtBarButtonThemeServices* p = BarButton(pGroup);
    return p != nullptr ? p->GetButtonText() : CString();
}

bool IsGroupCollapsed(CObject* pGroup)
{
    // An object without group services counts as expanded, so the painters take the caption band
    // path for it.
    CExtRibbonButtonThemeServices* p = RibbonGroup(pGroup);
    return p != nullptr && p->IsGroupCollapsed();
}

// Narrows a caption's text rectangle to the group's caption area (which
// leaves room for a dialog launcher) when the group has laid one out.
void NarrowToCaptionArea(CObject* pGroup, CRect& rcText)
{
    CExtRibbonButtonThemeServices* p = RibbonGroup(pGroup);
    if (p == nullptr)
        return;
    // Only the left and right edges are taken over; the vertical place stays as the caller
    // computed it. With a text rectangle from 0 to 100 and a caption area from 4 to 80, the text
    // is centred between 4 and 80. An empty area means the group has laid none out, and the
    // rectangle stays whole.
    CRect rcArea;
    p->GetGroupCaptionRect(rcArea);
    if (rcArea.IsRectEmpty())
        return;
    rcText.left = rcArea.left;
    rcText.right = rcArea.right;
}

// The node's icon of one size, made from the other one resampled to
// sizeWanted when it is empty; nullptr when the node has neither.
CExtCmdIcon* NodeIconOfSize(CObject* pGroup, bool bLarge, const SIZE& sizeWanted)
{
    CExtRibbonNodeThemeServices* pNode = RibbonNode(NodeOf(pGroup));
    if (pNode == nullptr)
        return nullptr;
    // The wanted size and the opposite one are both fetched. The wanted icon object must exist
    // even if it is empty, because it is the target of the resampling below; without it the result
    // is nullptr although the other size may have an image.
    CExtCmdIcon* pIcon = pNode->GetRibbonNodeIcon(bLarge);
    CExtCmdIcon* pOther = pNode->GetRibbonNodeIcon(!bLarge);
    if (pIcon == nullptr)
        return nullptr;
    // This writes into the icon object the node returned, not into a copy. The sizeWanted argument
    // matters only here: an icon that already has an image keeps its own size, so callers must
    // place it by GetSize() and not by the size they asked for.
    if (pIcon->IsEmpty() && pOther != nullptr && !pOther->IsEmpty())
        pIcon->AssignResized(*pOther, sizeWanted);
    return pIcon->IsEmpty() ? nullptr : pIcon;
}

// Three lines of the first ribbon font and a distance (nNear at 120 DPI or
// less, nFar above), less the caption band on a group popup page without
// captions.
int GroupAreaHeight(CExtPaintManager& pm, CObject* pButton, LPARAM lParam, int nNear, int nFar)
{
    // The distance is chosen by the DPI of the global paint manager and then scaled by pm along
    // the vertical axis. With a font height of 13 and a scaled distance of 56 the result is 3 * 13
    // + 56 = 95.
    int nHeight = 3 * FontTextHeight(pm.m_FontRibbonA) + pm.UiScale(g_PaintManager.m_nDpiY > 120 ? nFar : nNear, 1);
    if (pButton != nullptr)
    {
        CObject* pPage = PageOf(pButton);
        // The caption height is asked with nullptr on purpose. With the button passed in,
        // GetRibbonGroupCaptionHeight would find the same popup page and answer 0, and nothing
        // would be taken off.
        if (IsGroupPopupPage(pPage) && !pm.AreRibbonGroupCaptionsAlwaysShown(pPage, lParam))
            nHeight -= pm.GetRibbonGroupCaptionHeight(nullptr, lParam);
    }
    return nHeight;
}

} // namespace

// ---------------------------------------------------------------------------
// Base theme

bool CExtPaintManager::AreRibbonGroupCaptionsAlwaysShown(CObject*, LPARAM)
{
    // With this answer a group popup page drops its caption band: the caption height becomes 0,
    // the group area shrinks by the band and PaintRibbonGroup draws no name. The themes that
    // return true switch all three off together.
    return false;
}

int CExtPaintManager::GetRibbonGroupCaptionHeight(CObject* pButton, LPARAM lParam)
{
    // Without a button there is no page to look at, so the full band height is returned.
    // GroupAreaHeight relies on this to learn how much to subtract.
    if (pButton != nullptr)
    {
        CObject* pPage = PageOf(pButton);
        if (IsGroupPopupPage(pPage) && !AreRibbonGroupCaptionsAlwaysShown(pPage, lParam))
            return 0;
    }
    int nHeight = UiScale(FontTextHeight(m_FontRibbonB), 1);
    // The 5 pixels are added after scaling and only up to 96 DPI: a scaled font height of 13 gives
    // 18 there, and the bare scaled height above. The native theme takes exactly these 5 pixels
    // off again, so the two must change together.
    if (g_PaintManager.m_nDpiY <= 96)
        nHeight += 5;
    return nHeight;
}

bool CExtPaintManager::IsRibbonGroupCaptionAtTop(CObject*, LPARAM)
{
    return true;
}

CExtCmdIcon* CExtPaintManager::GetRibbonCollapsedGroupIcon(CObject* pGroup, LPARAM lParam)
{
    // The size is used only if the large icon has to be made from the small one; a large icon that
    // has an image is returned at its own size.
    SIZE sizeLarge = {0, 0};
    GetRibbonButtonIconSize(sizeLarge, pGroup, 2, lParam);
    return NodeIconOfSize(pGroup, true, sizeLarge);
}

int CExtPaintManager::GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam)
{
    return GroupAreaHeight(*this, pButton, lParam, 56, 62);
}

void CExtPaintManager::PaintRibbonGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam)
{
    // A group that has a parent button is not painted here. The emptiness test comes before the
    // visibility test and spares an empty rectangle all further work.
    if (ParentButton(pGroup) != nullptr || ::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return;
    // The painted area is one pixel wider and higher than the rectangle passed in: from 0 to 99
    // becomes 0 to 100. All placement below is computed from r, not from rc.
    const CRect r(rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    const GroupStates states = ReadGroupStates(pGroup);
    const CString strCaption = GroupCaption(pGroup);
    // The collapsed look is complete in itself and returns at the end of its block; nothing of the
    // caption band code runs for it.
    if (IsGroupCollapsed(pGroup))
    {
        PushButtonPaintData data;
        data.m_rcButton = r;
        data.m_bHorizontal = true;
        data.m_bHover = states.bHover;
        data.m_bPushed = states.bPushed;
        data.m_bEnabled = states.bEnabled;
        data.m_lParam = lParam;
        PaintPushButtonPart(dc, data);
        // Without an icon the name starts 16 pixels below the top. With one, this top is replaced
        // by a place below the icon.
        CRect rcCaption(r.left, r.top + 16, r.right, r.bottom);
        if (CExtCmdIcon* pIcon = GetRibbonCollapsedGroupIcon(pGroup, lParam))
        {
            const CSize size = pIcon->GetSize();
            // For a group 90 pixels high and an icon of 32, nTop is 29 - 6 = 23. The icon is drawn
            // 10 higher, at 13 to 45, and the caption starts at 23 + 32 + 7 = 62, which the offset
            // of -5 further down turns into 57.
            const int nTop = r.top + (r.Height() - size.cy) / 2 - 6;
            rcCaption.top = nTop + size.cy + 7;
            pIcon->Paint(this, dc.GetSafeHdc(), r.left + (r.Width() - size.cx) / 2, nTop - 10, size.cx, size.cy,
                         CExtCmdIcon::STATE_NORMAL, 255);
        }
        if (!strCaption.IsEmpty())
        {
            DcTextState state(dc);
            dc.SelectObject(&m_FontRibbonB);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(GetColor(COLOR_BTNTEXT, pGroup, lParam));
            rcCaption.OffsetRect(0, -5);
            // No arrow image is passed here, whereas the skinned themes hand over their own
            // drop-down arrow bitmap.
            PaintRibbonButtonText(dc, strCaption, rcCaption, DT_CENTER, true, nullptr, pGroup, lParam);
        }
        return;
    }
    CObject* pPage = PageOf(pGroup);
    CString strBand;
    int nBandHeight = 0;
    // The band stays unless the page is a group popup without captions. Otherwise strBand and
    // nBandHeight keep their empty start values, and the test further down ends the painting
    // before any band is drawn.
    if (!(IsGroupPopupPage(pPage) && !AreRibbonGroupCaptionsAlwaysShown(pPage, lParam)))
    {
        // The caption is brought to one line because the band draws it with DT_SINGLELINE; the
        // collapsed button above uses the text as it is.
        strBand = NormalizeSingleLineCaption(strCaption);
        nBandHeight = GetRibbonGroupCaptionHeight(pGroup, lParam);
    }
    COLORREF clrBorder = GetColor(COLOR_BTNSHADOW, pGroup, lParam);
    // Hover fills the whole group with the lighter brush and darkens the border colour, which is
    // used only for the frame of the band. A hovered group without a band therefore shows the fill
    // alone, and one that is not hovered gets nothing from this method.
    if (states.bEnabled && states.bHover)
    {
        dc.FillRect(&r, &m_brushLighter);
        clrBorder = GetColor(COLOR_3DDKSHADOW, pGroup, lParam);
    }
    if (nBandHeight <= 0 || strBand.IsEmpty())
        return;
    // The band is cut from one end of the group. With a group from 0 to 100 and a height of 18 it
    // covers 0 to 18 at the top, or 82 to 100 at the bottom.
    CRect rcBand(r);
    if (IsRibbonGroupCaptionAtTop(pGroup, lParam))
        rcBand.bottom = rcBand.top + nBandHeight;
    else
        rcBand.top = rcBand.bottom - nBandHeight;
    const COLORREF clrBand = GetColor(COLOR_BTNSHADOW, pGroup, lParam);
    dc.FillSolidRect(&rcBand, clrBand);
    dc.Draw3dRect(&rcBand, clrBorder, clrBorder);
    CRect rcText(rcBand);
    // Only the text is narrowed. The band's fill and frame keep the full width, so the band also
    // runs behind the dialog launcher.
    NarrowToCaptionArea(pGroup, rcText);
    DcTextState state(dc);
    dc.SelectObject(&m_FontRibbonB);
    dc.SetBkMode(TRANSPARENT);
    const UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    CRect rcShadow(rcText);
    rcShadow.OffsetRect(1, 1);
    // The highlight colour on the shadow band need not read (white on a mid
    // grey): it turns as far towards black or white as it takes, and a
    // caption turned dark is engraved, its offset copy in the highlight.
    const COLORREF clrHighlight = GetColor(COLOR_BTNHIGHLIGHT, pGroup, lParam);
    // If the highlight colour is returned unchanged, it is the text colour and the offset copy is
    // dark. If it had to be changed, the roles turn round and the highlight becomes the offset
    // copy. Comparing with clrHighlight is what tells the two cases apart.
    const COLORREF clrText = ReadableInk(clrHighlight, clrBand, 4.5);
    dc.SetTextColor(clrText == clrHighlight ? GetColor(COLOR_3DDKSHADOW, pGroup, lParam) : clrHighlight);
    // The offset copy is drawn first, so that the real text covers it where the two overlap.
    ExtDrawText(dc.GetSafeHdc(), strBand, -1, &rcShadow, nFormat);
    dc.SetTextColor(clrText);
    ExtDrawText(dc.GetSafeHdc(), strBand, -1, &rcText, nFormat);
}

bool CExtPaintManager::PaintRibbonQuickAccessGroup(CDC&, const RECT&, CObject*, LPARAM)
{
    // The result tells whether the group was painted. The base look has no special image for the
    // quick-access bar and reports false without touching the DC.
    return false;
}

// ---------------------------------------------------------------------------
// Office 2007/2010 skin engine

bool CExtPaintManagerOffice2007_Impl::AreRibbonGroupCaptionsAlwaysShown(CObject* pObject, LPARAM lParam)
{
    // High contrast hands over to the parent class here and in the other overrides, so that
    // metrics and painting switch together. If only some of them did, the layout would reserve a
    // band that the painter does not draw, or the reverse.
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::AreRibbonGroupCaptionsAlwaysShown(pObject, lParam);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::IsRibbonGroupCaptionAtTop(CObject* pButton, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::IsRibbonGroupCaptionAtTop(pButton, lParam);
    // Only the lowest bit of the value decides; the other bits are ignored here.
    return (m_dwRibbonGroupCaptionAtTop & 1) != 0;
}

CExtCmdIcon* CExtPaintManagerOffice2007_Impl::GetRibbonCollapsedGroupIcon(CObject* pGroup, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonCollapsedGroupIcon(pGroup, lParam);
    // This engine shows the small icon on a collapsed group, where the base look shows the large
    // one. The large icon serves as the source if the small one is empty, resampled to the size
    // read here.
    SIZE sizeSmall = {0, 0};
    GetRibbonButtonIconSize(sizeSmall, pGroup, 0, lParam);
    return NodeIconOfSize(pGroup, false, sizeSmall);
}

int CExtPaintManagerOffice2007_Impl::GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonGroupAreaHeight(pButton, lParam);
    // Both distances are 2 less than in the base look, before scaling. As this theme keeps
    // captions on popup pages, the subtraction in GroupAreaHeight does not apply unless a derived
    // theme answers otherwise.
    return GroupAreaHeight(*this, pButton, lParam, 54, 60);
}

void CExtPaintManagerOffice2007_Impl::PaintRibbonGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintRibbonGroup(dc, rc, pGroup, lParam);
        return;
    }
    if (ParentButton(pGroup) != nullptr || ::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return;
    const CRect r(rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    const GroupStates states = ReadGroupStates(pGroup);
    const CString strCaption = GroupCaption(pGroup);
    if (IsGroupCollapsed(pGroup))
    {
        // An open menu wins over pushed, and pushed over hover. The number is also the index of
        // the skin image, so the order of the images in the array must match: normal, hover,
        // pushed, menu open.
        const int nState = states.bMenuOpen ? 3 : states.bPushed ? 2 : states.bHover ? 1 : 0;
        const CExtBitmapCache& bmpSkin = m_arrBmpRibbonGroupCollapsed[nState];
        // The whole image is one cell stretched over the group. The padding marks the edges of the
        // image that the skin drawing treats apart from its middle.
        const SkinLayerCell cell = {r, CRect(CPoint(0, 0), bmpSkin.GetSize()), m_rcRibbonGroupCollapsedPadding};
        DrawSkinCellsKept(m_ribbonSkinLayers, dc, bmpSkin, &cell, 1);
        CRect rcCaption(r.left, r.top + 16, r.right, r.bottom);
        if (CExtCmdIcon* pIcon = GetRibbonCollapsedGroupIcon(pGroup, lParam))
        {
            const CSize size = pIcon->GetSize();
            if (!m_bmpRibbonGroupCollapsedIcon.IsEmpty())
            {
                // The frame keeps its own size, is centred across the group and starts at the
                // skin's own distance below the top.
                const CSize sizeFrame = m_bmpRibbonGroupCollapsedIcon.GetSize();
                const CRect rcFrame(CPoint(r.left + (r.Width() - sizeFrame.cx) / 2, r.top + m_arrRibbonGroupMetric[0]),
                                    sizeFrame);
                m_bmpRibbonGroupCollapsedIcon.AlphaBlendAll(dc.GetSafeHdc(), rcFrame, 255);
                // The icon is centred across the frame but sits 4 pixels above its middle. With a
                // frame 32 high and an icon of 16 it starts at (32 - 16 - 8) / 2 = 4 instead of 8.
                pIcon->Paint(this, dc.GetSafeHdc(), rcFrame.left + (sizeFrame.cx - size.cx) / 2,
                             rcFrame.top + (sizeFrame.cy - size.cy - 8) / 2, size.cx, size.cy,
                             CExtCmdIcon::STATE_NORMAL, 255);
                rcCaption.top = rcFrame.bottom + 2;
            }
            else
            {
                // Without a frame the icon is placed by the group's height: with 90 pixels and an
                // icon of 16, nTop is 37 - 6 = 31 and the caption starts at 31 + 16 + 7 = 54.
                const int nTop = r.top + (r.Height() - size.cy) / 2 - 6;
                rcCaption.top = nTop + size.cy + 7;
                pIcon->Paint(this, dc.GetSafeHdc(), r.left + (r.Width() - size.cx) / 2, nTop, size.cx, size.cy,
                             CExtCmdIcon::STATE_NORMAL, 255);
            }
        }
        if (!strCaption.IsEmpty())
        {
            DcTextState state(dc);
            dc.SelectObject(&m_FontRibbonB);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(m_arrClrRibbonText[0]);
            // The first release lifts the caption by 5 pixels; the others
            // lower its top by 10 above 96 DPI.
            if (IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R1)))
                rcCaption.OffsetRect(0, -5);
            else if (g_PaintManager.m_nDpiY > 96)
                rcCaption.top += 10;
            PaintRibbonButtonText(dc, strCaption, rcCaption, DT_CENTER, true, &m_bmpDropDownArrow, pGroup, lParam);
        }
        return;
    }

    CObject* pPage = PageOf(pGroup);
    // This class answers true for captions outside high contrast, so the flag can be set only if a
    // derived theme overrides AreRibbonGroupCaptionsAlwaysShown.
    const bool bCaptionsDropped = IsGroupPopupPage(pPage) && !AreRibbonGroupCaptionsAlwaysShown(pPage, lParam);
    const CString strBand = bCaptionsDropped ? CString() : NormalizeSingleLineCaption(strCaption);
    const int nBandHeight = bCaptionsDropped ? 0 : GetRibbonGroupCaptionHeight(pGroup, lParam);
    // The expanded group has two images, normal and hovered. A disabled group keeps the normal one
    // even with the mouse over it.
    const CExtBitmapCache& bmpSkin = m_arrBmpRibbonGroupCaption[states.bEnabled && states.bHover ? 1 : 0];
    const CRect rcImage(CPoint(0, 0), bmpSkin.GetSize());
    const bool bAtTop = IsRibbonGroupCaptionAtTop(pGroup, lParam);
    const int nImageBand = m_arrRibbonGroupMetric[1];
    CRect rcBand(r);
    if (nBandHeight > 0)
    {
        // The image is split into a band part and a body part, so that the nImageBand rows of the
        // image fit a band of nBandHeight pixels while the body takes the rest of the group. Both
        // parts go out in one call.
        const GroupCaptionCells cells =
            GroupCaptionSkinCells(bmpSkin, r, nBandHeight, nImageBand, bAtTop, m_rcRibbonGroupCaptionPadding);
        DrawSkinCellsKept(m_ribbonSkinLayers, dc, bmpSkin, cells.arrCells, 2);
        // The text is laid out in the band's destination cell and not in a second calculation, so
        // it follows the place where the band was really drawn.
        rcBand = cells.Band().rcDst;
    }
    else
    {
        // Without a band: the whole image, or on a group popup page without
        // captions the body without its band.
        CRect rcSrc(rcImage);
        if (bCaptionsDropped)
        {
            // The band rows are cut off at the end where the caption lies, then 2 pixels on each
            // side. An image 80 rows high with a band of 17 leaves 63 rows, and 59 after the
            // deflation, which are stretched over the whole group.
            if (bAtTop)
                rcSrc.top += nImageBand;
            else
                rcSrc.bottom -= nImageBand;
            rcSrc.DeflateRect(2, 2);
        }
        const SkinLayerCell cell = {r, rcSrc, m_rcRibbonGroupCaptionPadding};
        DrawSkinCellsKept(m_ribbonSkinLayers, dc, bmpSkin, &cell, 1);
    }
    // This test comes after the skin is drawn, so a group without a name still gets its background
    // and an empty band.
    if (nBandHeight <= 0 || strBand.IsEmpty())
        return;
    DcTextState state(dc);
    dc.SelectObject(&m_FontRibbonB);
    dc.SetBkMode(TRANSPARENT);
    // The skin's horizontal padding keeps the text off the band's edges, and 2 pixels are left
    // free above and below. A band at the bottom has its text raised by one more pixel.
    CRect rcText(rcBand.left + m_rcRibbonGroupCaptionPadding.left, rcBand.top + 2,
                 rcBand.right - m_rcRibbonGroupCaptionPadding.right, rcBand.bottom - 2);
    if (!bAtTop)
        rcText.OffsetRect(0, -1);
    // The shadow lies under the text it shades: both in the caption area
    // left beside a dialog launcher.
    NarrowToCaptionArea(pGroup, rcText);
    // The value -1 stands for no shadow colour; the shadow is then left out and only the main text
    // is drawn.
    if (m_clrRibbonGroupCaptionTextAlt != COLORREF(-1))
    {
        CRect rcShadow(rcText);
        rcShadow.OffsetRect(m_arrRibbonCaptionShadowOffset[0], m_arrRibbonCaptionShadowOffset[1]);
        dc.SetTextColor(m_clrRibbonGroupCaptionTextAlt);
        ExtDrawText(dc.GetSafeHdc(), strBand, -1, &rcShadow, m_arrRibbonGroupCaptionFormat[1]);
    }
    dc.SetTextColor(m_clrRibbonGroupCaptionText);
    ExtDrawText(dc.GetSafeHdc(), strBand, -1, &rcText, m_arrRibbonGroupCaptionFormat[0]);
}

bool CExtPaintManagerOffice2007_Impl::PaintRibbonQuickAccessGroup(CDC& dc, const RECT& rc, CObject* pGroup,
                                                                  LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintRibbonQuickAccessGroup(dc, rc, pGroup, lParam);
    // An empty or hidden rectangle counts as handled, so the caller is told true although nothing
    // was drawn. False is kept for the case without an image.
    if (::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return true;
    const GroupStates states = ReadGroupStates(pGroup);
    const int nState = states.bMenuOpen ? 3 : states.bPushed ? 2 : states.bHover ? 1 : 0;
    // The image made for this bar is preferred, with the collapsed group image of the same state
    // as the fallback. Both arrays share one state order, so nState fits either. If both are
    // empty, false is returned before anything has been drawn.
    const CExtBitmap* pSkin = &m_arrBmpRibbonGroup2010[nState];
    if (pSkin->IsEmpty())
        pSkin = &m_arrBmpRibbonGroupCollapsed[nState];
    if (pSkin->IsEmpty())
        return false;
    // The rectangle is used as passed in, without the extra pixel that PaintRibbonGroup adds.
    pSkin->AlphaBlendSkin(dc.GetSafeHdc(), rc, CRect(CPoint(0, 0), pSkin->GetSize()), CRect(3, 3, 3, 3),
                          CExtBitmap::SKIN_STRETCH, true, true, 255);
    // The icon is drawn at its own size in the middle of the button, with no caption. A node
    // without any icon still leaves the background painted and the result true.
    SIZE sizeSmall = {0, 0};
    GetRibbonButtonIconSize(sizeSmall, pGroup, 0, lParam);
    if (CExtCmdIcon* pIcon = NodeIconOfSize(pGroup, false, sizeSmall))
    {
        const CSize size = pIcon->GetSize();
        const CRect r(rc);
        pIcon->Paint(this, dc.GetSafeHdc(), r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2,
                     size.cx, size.cy, CExtCmdIcon::STATE_NORMAL, 255);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Native theme

bool CExtPaintManagerNativeXP::PaintRibbonQuickAccessGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManager::PaintRibbonQuickAccessGroup(dc, rc, pGroup, lParam);
    if (::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return true;
    // The images: menu open, hover, normal, pushed.
    const GroupStates states = ReadGroupStates(pGroup);
    // The image order differs from the Office skins: there 0 is normal, here 0 is the open menu
    // and 2 is normal. The priority is the same, so only the numbers must not be copied between
    // the two. PaintRibbonGroup below reads the same array in the same order.
    const int nImage = states.bMenuOpen ? 0 : states.bPushed ? 3 : states.bHover ? 1 : 2;
    const CExtBitmap& bmp = m_arrBmpNativeRibbonGroupCollapsed[nImage];
    // A missing image is reported before any drawing, so the caller gets false with the DC
    // untouched.
    if (bmp.IsEmpty())
        return false;
    bmp.AlphaBlendSkin(dc.GetSafeHdc(), rc, CRect(CPoint(0, 0), bmp.GetSize()), m_rcNativeRibbonGroupCollapsedPadding,
                       CExtBitmap::SKIN_STRETCH, true, true, 255);
    SIZE sizeSmall = {0, 0};
    GetRibbonButtonIconSize(sizeSmall, pGroup, 0, lParam);
    if (CExtCmdIcon* pIcon = NodeIconOfSize(pGroup, false, sizeSmall))
    {
        const CSize size = pIcon->GetSize();
        const CRect r(rc);
        pIcon->Paint(this, dc.GetSafeHdc(), r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2,
                     size.cx, size.cy, CExtCmdIcon::STATE_NORMAL, 255);
    }
    return true;
}

// Follows the same path as the Office painter, with this theme's images and no shadow under the
// caption. High contrast goes straight to the base look.
void CExtPaintManagerNativeXP::PaintRibbonGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintRibbonGroup(dc, rc, pGroup, lParam);
        return;
    }
    if (ParentButton(pGroup) != nullptr || ::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return;
    const CRect r(rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    const GroupStates states = ReadGroupStates(pGroup);
    const CString strCaption = GroupCaption(pGroup);
    if (IsGroupCollapsed(pGroup))
    {
        // The images: menu open, hover, normal, pushed.
        const int nImage = states.bMenuOpen ? 0 : states.bPushed ? 3 : states.bHover ? 1 : 2;
        const CExtBitmap& bmpSkin = m_arrBmpNativeRibbonGroupCollapsed[nImage];
        // The image is picked by the state index above and drawn whole over the enlarged
        // rectangle.
        DrawSkinCell(dc, bmpSkin, r, CRect(CPoint(0, 0), bmpSkin.GetSize()), m_rcNativeRibbonGroupCollapsedPadding,
                     false);
        CRect rcCaption(r.left, r.top + 16, r.right, r.bottom);
        if (CExtCmdIcon* pIcon = GetRibbonCollapsedGroupIcon(pGroup, lParam))
        {
            const CSize size = pIcon->GetSize();
            if (!m_bmpNativeRibbonGroupIconFrame.IsEmpty())
            {
                // The frame at its own size, centred, 5 pixels below the
                // top; the icon in its middle; the name 2 pixels below it.
                const CSize sizeFrame = m_bmpNativeRibbonGroupIconFrame.GetSize();
                const CRect rcFrame(CPoint(r.left + (r.Width() - sizeFrame.cx) / 2, r.top + 5), sizeFrame);
                DrawSkinCell(dc, m_bmpNativeRibbonGroupIconFrame, rcFrame, CRect(CPoint(0, 0), sizeFrame),
                             CRect(0, 0, 0, 0), false);
                pIcon->Paint(this, dc.GetSafeHdc(), rcFrame.left + (sizeFrame.cx - size.cx) / 2,
                             rcFrame.top + (sizeFrame.cy - size.cy) / 2, size.cx, size.cy, CExtCmdIcon::STATE_NORMAL,
                             255);
                rcCaption.top = rcFrame.bottom + 2;
            }
            else
            {
                // Without a frame the icon and the name are placed by the group's height, as in
                // the Office painter: a height of 90 and an icon of 16 put the icon at 31 and the
                // name at 54.
                const int nTop = r.top + (r.Height() - size.cy) / 2 - 6;
                rcCaption.top = nTop + size.cy + 7;
                pIcon->Paint(this, dc.GetSafeHdc(), r.left + (r.Width() - size.cx) / 2, nTop, size.cx, size.cy,
                             CExtCmdIcon::STATE_NORMAL, 255);
            }
        }
        if (!strCaption.IsEmpty())
        {
            DcTextState state(dc);
            dc.SelectObject(&m_FontRibbonB);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(m_arrClrNativeRibbonText[0]);
            PaintRibbonButtonText(dc, strCaption, rcCaption, DT_CENTER, true, &m_bmpNativeDropDownArrowKeyed, pGroup,
                                  lParam);
        }
        return;
    }

    // Expanded: the group image (the hovered one while hovered), its last
    // m_nNativeRibbonGroupCaptionHeight rows stretched over the caption band.
    CObject* pPage = PageOf(pGroup);
    const bool bCaptionsDropped = IsGroupPopupPage(pPage) && !AreRibbonGroupCaptionsAlwaysShown(pPage, lParam);
    const CString strBand = bCaptionsDropped ? CString() : NormalizeSingleLineCaption(strCaption);
    const int nBandHeight = bCaptionsDropped ? 0 : GetRibbonGroupCaptionHeight(pGroup, lParam);
    const CExtBitmap& bmpSkin = states.bEnabled && states.bHover ? m_bmpNativeRibbonGroupHover : m_bmpNativeRibbonGroup;
    const bool bAtTop = IsRibbonGroupCaptionAtTop(pGroup, lParam);
    CRect rcBand(r);
    // DrawGroupCaptionSkin both draws the group and returns the rectangle of the band, which the
    // text below needs. The start value of rcBand stays only when there is no band, and then the
    // method returns before using it.
    if (nBandHeight > 0)
        rcBand = DrawGroupCaptionSkin(dc, bmpSkin, r, nBandHeight, m_nNativeRibbonGroupCaptionHeight, bAtTop,
                                      m_rcNativeRibbonGroupPadding);
    else
    {
        CRect rcSrc(CPoint(0, 0), bmpSkin.GetSize());
        // With captions dropped the image's band rows are left out of the source, or a strip of
        // caption background would be stretched into the popup. If the height is 0 for another
        // reason, the whole image is used.
        if (bCaptionsDropped)
        {
            if (bAtTop)
                rcSrc.top += m_nNativeRibbonGroupCaptionHeight;
            else
                rcSrc.bottom -= m_nNativeRibbonGroupCaptionHeight;
        }
        DrawSkinCell(dc, bmpSkin, r, rcSrc, m_rcNativeRibbonGroupPadding, false);
    }
    if (nBandHeight <= 0 || strBand.IsEmpty())
        return;
    DcTextState state(dc);
    dc.SelectObject(&m_FontRibbonB);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_clrNativeRibbonGroupCaptionText);
    // Only the sides are inset by the padding. The text keeps the full height of the band, and
    // DT_VCENTER puts it in the middle.
    CRect rcText(rcBand.left + m_rcNativeRibbonGroupPadding.left, rcBand.top,
                 rcBand.right - m_rcNativeRibbonGroupPadding.right, rcBand.bottom);
    // This comes last, because it replaces the left and right edges set from the padding when the
    // group has a caption area of its own.
    NarrowToCaptionArea(pGroup, rcText);
    ExtDrawText(dc.GetSafeHdc(), strBand, -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}
