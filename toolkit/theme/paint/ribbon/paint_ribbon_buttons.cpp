// Ribbon buttons: their measuring and the small metrics that measuring and
// painting share (paddings by button kind, icon sizes, gaps, the lower part
// of a large button, tool-group rows), the button painter for the three
// kinds (tool-group member, small, large), the caption painter with its one
// or two lines and drop-down arrow, and ribbon separators. The base look
// paints buttons with the push-button painter; the Office 2007/2010 skin
// engine draws them from its state-to-part tables and button skins.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"

#include <algorithm>

using namespace ribbon_paint;

namespace {

using PushButtonPaintData = CExtPaintManager::PushButtonPaintData;

// The down arrow of ribbon captions drawn without an arrow image: the 9 x 9
// small triangle turned by 180 degrees.
const CExtPaintManager::GlyphImage& CaptionArrowGlyph()
{
    return *g_pGlyphTable[3];
}

// What the painters read of the button they paint.
struct ButtonFacts
{
    CObject* pButton = nullptr;
    CExtBarButtonThemeServices* pServices = nullptr;
    // Defaults describe a small button; ReadButton overwrites these fields, and the layout, icon
    // and caption steps then read them.
    ButtonKind eKind = KIND_SMALL;
    CString strCaption;
    CExtCmdIcon* pIcon = nullptr;
    // Steers the icon placement. The painters decide about the arrow from m_bDropDown of the paint
    // record instead, so the two have to agree for icon and arrow to fit together.
    bool bHasDropDown = false;
    // Set for a button that is itself a group. LayOutButton then reserves no drop-down width
    // beside a lone icon.
    bool bGroup = false;
};

// Gathers the button's data from its theme services when the owner offers them, otherwise from the
// paint record. The second source serves a record whose owner is null or no bar button, so the
// painters below need no case for it except where they call the services directly.
ButtonFacts ReadButton(const PushButtonPaintData& data)
{
    ButtonFacts facts;
    facts.pButton = data.m_pOwner;
    facts.pServices = BarButton(data.m_pOwner);
    facts.eKind = ButtonKindOf(data.m_pOwner);
    facts.bGroup = IsKindOfClassNamed(data.m_pOwner, ext_class_name::kRibbonButtonGroup);
    if (facts.pServices != nullptr)
    {
        facts.strCaption = facts.pServices->GetButtonText();
        facts.pIcon = facts.pServices->GetCmdIcon();
        facts.bHasDropDown = facts.pServices->HasDropDown();
    }
    else
    {
        // The record's text may be null, and the caption then becomes an empty string, which the
        // later steps test with IsEmpty.
        facts.strCaption = data.m_sText != nullptr ? data.m_sText : "";
        facts.pIcon = data.m_pIcon;
        facts.bHasDropDown = data.m_bDropDown;
    }
    return facts;
}

// Steps 3 and 4 of both bodies: the content, text and icon rectangles.
struct ButtonLayout
{
    CRect rcContent;
    CRect rcText;
    CRect rcIcon;
    // The size of the slot the theme reserves, which may differ from the icon's own size;
    // PaintButtonIcon evens out the difference.
    CSize sizeIcon;
    // False for a missing or an empty icon. In that case rcIcon is just the content rectangle and
    // sizeIcon is not filled, so test this before moving or using them.
    bool bIcon = false;
};

// Places icon and caption inside the button without drawing. It works in three shapes: icon above
// text for a large button, icon left of text for a captioned other button, and a centred icon when
// there is no caption. The painters may move the result afterwards, for instance to make room for
// a tool-group arrow.
ButtonLayout LayOutButton(CExtPaintManager& pm, CDC& dc, const PushButtonPaintData& data, const ButtonFacts& facts)
{
    ButtonLayout layout;
    const CRect rcButton(data.m_rcButton);
    RECT rcPadding = {0, 0, 0, 0};
    if (facts.pServices != nullptr)
        facts.pServices->GetLayoutPadding(rcPadding);
    layout.rcContent.SetRect(rcButton.left + rcPadding.left, rcButton.top + rcPadding.top,
                             rcButton.right - rcPadding.right, rcButton.bottom - rcPadding.bottom);
    // Both rectangles start as the whole content area, so a button without an icon leaves here
    // with its text spanning all of it.
    layout.rcText = layout.rcContent;
    layout.rcIcon = layout.rcContent;
    layout.bIcon = facts.pIcon != nullptr && !facts.pIcon->IsEmpty();
    if (!layout.bIcon)
        return layout;
    // Without services the layout counts as 2, the large one, which in the base theme asks for the
    // 32 pixel icon slot rather than the 16 pixel one.
    const int nLayoutKind = facts.pServices != nullptr ? facts.pServices->GetRibbonLayoutKind() : 2;
    SIZE sizeIcon = {0, 0};
    pm.GetRibbonButtonIconSize(sizeIcon, facts.pButton, nLayoutKind, data.m_lParam);
    layout.sizeIcon = sizeIcon;
    const int nGap = pm.GetRibbonButtonIconTextGap(dc, nLayoutKind, facts.pButton, data.m_lParam);
    CRect& rcIcon = layout.rcIcon;
    if (facts.eKind == KIND_LARGE)
    {
        // Centres the slot across the content area and starts it four pixels below its top. With a
        // content width of 42 and a slot of 32 the icon starts 5 pixels in.
        rcIcon.left += (layout.rcContent.Width() - sizeIcon.cx) / 2;
        rcIcon.top += 4;
        rcIcon.right = rcIcon.left + sizeIcon.cx;
        rcIcon.bottom = rcIcon.top + sizeIcon.cy;
        // The three button painters replace this text area with the one from
        // GetRibbonLargeButtonDropDownRect, so a change here alone does not move a large button's
        // caption.
        if (!facts.strCaption.IsEmpty())
            layout.rcText.top = rcIcon.bottom + nGap;
        return layout;
    }
    if (!facts.strCaption.IsEmpty())
    {
        rcIcon.right = rcIcon.left + sizeIcon.cx;
        layout.rcText.left = rcIcon.right + nGap;
    }
    else
    {
        // A lone icon is centred in the whole button, not in the padded content. The drop-down
        // width is taken off first so that the icon is centred in what remains of the button.
        rcIcon = rcButton;
        if (facts.bHasDropDown && !facts.bGroup)
            rcIcon.right -= pm.GetFieldDropDownButtonWidth(facts.pButton, data.m_lParam);
        // The extra pixel shifts the icon right of the exact centre. For a 22 pixel wide area and
        // a 16 pixel slot this gives (22 - 16) / 2 + 1 = 4.
        rcIcon.left += (rcIcon.Width() - sizeIcon.cx) / 2 + 1;
        rcIcon.right = rcIcon.left + sizeIcon.cx;
    }
    // Serves both cases above: the height is that of the content area beside a caption and that of
    // the button for a lone icon. The bottom must be set after the top, because the centring still
    // needs the old height.
    rcIcon.top += (rcIcon.Height() - sizeIcon.cy) / 2;
    rcIcon.bottom = rcIcon.top + sizeIcon.cy;
    return layout;
}

// Step 6 of the base body (the Office body's step 5): the icon at its own
// size around the computed place.
void PaintButtonIcon(CExtPaintManager& pm, CDC& dc, const PushButtonPaintData& data, const ButtonFacts& facts,
                     ButtonLayout& layout)
{
    // Must stay first: facts.pIcon can be null when bIcon is false.
    if (!layout.bIcon)
        return;
    CRect& rcIcon = layout.rcIcon;
    const CSize sizeOwn = facts.pIcon->GetSize();
    // The slot was laid out for the theme's icon size. An icon of another size keeps that size and
    // shares the slot's centre: a 24 pixel icon in a 32 pixel slot moves by 4, and a larger one
    // sticks out on both sides because the offset turns negative.
    if (sizeOwn != layout.sizeIcon)
    {
        rcIcon.OffsetRect((layout.sizeIcon.cx - sizeOwn.cx) / 2, (layout.sizeIcon.cy - sizeOwn.cy) / 2);
        rcIcon.right = rcIcon.left + sizeOwn.cx;
        rcIcon.bottom = rcIcon.top + sizeOwn.cy;
    }
    // With neither caption nor arrow below it, a large button's icon gives up its place near the
    // top and is centred over the full button height. The offset is the wanted top minus the
    // current one, so it works from wherever the steps above left the icon.
    if (facts.eKind == KIND_LARGE && facts.strCaption.IsEmpty() && !data.m_bDropDown)
    {
        const CRect rcButton(data.m_rcButton);
        rcIcon.OffsetRect(0, rcButton.top + (rcButton.Height() - rcIcon.Height()) / 2 - rcIcon.top);
    }
    // The first match wins: disabled beats pushed, and pushed beats hover. An indeterminate button
    // that is neither pushed nor hovered gets the normal icon.
    const int nState = !data.m_bEnabled ? CExtCmdIcon::STATE_DISABLED
                       : data.m_bPushed ? CExtCmdIcon::STATE_3
                       : data.m_bHover  ? CExtCmdIcon::STATE_2
                                        : CExtCmdIcon::STATE_NORMAL;
    facts.pIcon->PaintInRect(&pm, dc.GetSafeHdc(), rcIcon, nState, 255);
}

// The caption step of both bodies.
void PaintButtonCaption(CExtPaintManager& pm, CDC& dc, const PushButtonPaintData& data, const ButtonFacts& facts,
                        const CRect& rcText, UINT nSmallFormat, bool bArrow, COLORREF clrText, CExtBitmap* pArrow)
{
    // An empty caption still goes on when there is a drop-down, because PaintRibbonButtonText also
    // draws the arrow.
    if (facts.strCaption.IsEmpty() && !data.m_bDropDown)
        return;
    CString strCaption;
    UINT nFormat = DT_CENTER;
    if (facts.eKind == KIND_LARGE)
        strCaption = facts.strCaption;
    else
    {
        // Folding the caption into one line matches what MeasureButton measured for the smaller
        // layouts. A large button passes its caption unchanged, and PaintRibbonButtonText splits
        // it with SplitCaptionLines, as the measuring does.
        strCaption = NormalizeSingleLineCaption(facts.strCaption);
        nFormat = nSmallFormat;
    }
    DcTextState state(dc);
    ::SelectObject(dc.GetSafeHdc(), ButtonFont(pm, facts.pButton));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    // The call goes through pm so that a skin can put in its own arrow image. It relies on the
    // font, background mode and colour set just above, since the text drawing takes them from the
    // device context.
    pm.PaintRibbonButtonText(dc, strCaption, rcText, nFormat, bArrow, pArrow, facts.pButton, data.m_lParam);
}

// The record a body hands to the push-button painter for a background: no
// owner (so the call does not come back here), no icon, no text.
PushButtonPaintData BackgroundRecord(const PushButtonPaintData& data)
{
    // Works on a copy because the caller still needs the owner, icon and flags of the original
    // record for the icon and caption it paints after the background.
    PushButtonPaintData copy = data;
    copy.m_pOwner = nullptr;
    copy.m_pIcon = nullptr;
    copy.m_sText = "";
    copy.m_bTransparentBackground = false;
    return copy;
}

// The button's position in its tool group: 0 its only child, 1 the first,
// 3 the last, 2 another.
int ToolGroupPosition(CObject* pButton)
{
    // A button whose parent is no bar button counts as alone. With three children, indexes 0, 1
    // and 2 give positions 1, 2 and 3; the skinned painters use the result directly as an index
    // into arrays of four picture sets, so the range 0 to 3 must hold.
    CExtBarButtonThemeServices* pGroup = BarButton(ParentButton(pButton));
    if (pGroup == nullptr)
        return 0;
    const int nCount = pGroup->GetChildCount();
    const int nIndex = pGroup->GetChildIndex(pButton);
    if (nCount <= 1)
        return 0;
    if (nIndex <= 0)
        return 1;
    return nIndex >= nCount - 1 ? 3 : 2;
}

// The one-line caption format of the skinned bodies: centred, except for
// buttons that are no ribbon buttons (file, check and radio buttons, and
// every such button outside a tool group), which align their text left.
UINT SkinnedSmallCaptionFormat(const ButtonFacts& facts)
{
    // File, check and radio buttons stay left-aligned even inside a tool group, while another
    // non-ribbon button is centred there. A true ribbon button skips the test and is centred.
    bool bLeftText = false;
    if (!IsKindOfClassNamed(facts.pButton, ext_class_name::kRibbonButton))
        bLeftText = IsKindOfClassNamed(facts.pButton, ext_class_name::kRibbonButtonFile) ||
                    IsKindOfClassNamed(facts.pButton, ext_class_name::kBarCheckBoxButton) ||
                    IsKindOfClassNamed(facts.pButton, ext_class_name::kBarRadioBoxButton) ||
                    facts.eKind != KIND_TOOL_GROUP_MEMBER;
    // Left alignment needs no flag of its own, as DT_LEFT is zero.
    return DT_SINGLELINE | DT_VCENTER | (bLeftText ? 0 : DT_CENTER);
}

// The drop-down arrow image centred in the last w pixels of a tool-group
// member.
void PaintToolGroupArrow(CDC& dc, const CRect& rcButton, int w, const CExtBitmap& bmpArrow)
{
    if (bmpArrow.IsEmpty())
        return;
    const CSize sizeArrow = bmpArrow.GetSize();
    // The arrow's place within the strip is its left-over space halved: a strip of 12 pixels and
    // an arrow 5 wide put the arrow 3 pixels into the strip.
    const CRect rcArrow(
        CPoint(rcButton.right - w + (w - sizeArrow.cx) / 2, rcButton.top + (rcButton.Height() - sizeArrow.cy) / 2),
        sizeArrow);
    DrawSkinCell(dc, bmpArrow, rcArrow, CRect(CPoint(0, 0), sizeArrow), CRect(0, 0, 0, 0), true);
}

// A tool-group member split at right - w: the main part from the source
// without its right padding columns, the drop-down part from the source
// without its left ones.
void PaintSplitToolGroupSkin(CDC& dc, const CRect& rcButton, int w, const CExtBitmap& bmpMain, const RECT& rcSrcMain,
                             const CExtBitmap& bmpDrop, const RECT& rcSrcDrop, const RECT& rcPad, BYTE nAlpha)
{
    // The border at the seam is cut from the source and its padding set to zero, so that the two
    // halves meet without an edge between them. With a source 20 wide and 3 pixels of padding at
    // both sides, the main part reads columns 0 to 17 and the drop-down part columns 3 to 20. An
    // empty source rectangle skips its half.
    if (!::IsRectEmpty(&rcSrcMain))
    {
        CRect rcSrc(rcSrcMain);
        rcSrc.right -= rcPad.right;
        RECT rcPadMain = rcPad;
        rcPadMain.right = 0;
        DrawSkinCell(dc, bmpMain, CRect(rcButton.left, rcButton.top, rcButton.right - w, rcButton.bottom), rcSrc,
                     rcPadMain, true, nAlpha);
    }
    if (!::IsRectEmpty(&rcSrcDrop))
    {
        CRect rcSrc(rcSrcDrop);
        rcSrc.left += rcPad.left;
        RECT rcPadDrop = rcPad;
        rcPadDrop.left = 0;
        DrawSkinCell(dc, bmpDrop, CRect(rcButton.right - w, rcButton.top, rcButton.right, rcButton.bottom), rcSrc,
                     rcPadDrop, true, nAlpha);
    }
}

// Computes the button size from icon slot, caption, arrow spacing and padding, then raises it to a
// minimum. The themes share this body and differ by the overridable metrics they answer through pm
// and by the rules record. The size stays zero for an object without button services or,
// separators aside, without a ribbon node.
void MeasureButton(CExtPaintManager& pm, SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind, LPARAM lParam,
                   const MeasureRules& rules)
{
    size.cx = size.cy = 0;
    CExtBarButtonThemeServices* pServices = BarButton(pButton);
    if (pServices == nullptr)
        return;
    if (pServices->IsSeparator())
    {
        size.cx = size.cy = 2;
        return;
    }
    if (pServices->GetRibbonNode() == nullptr)
        return;
    // A negative kind means the button's current layout; other values let a caller measure a
    // layout the button does not have now.
    const int nKind = nLayoutKind < 0 ? pServices->GetRibbonLayoutKind() : nLayoutKind;
    SIZE sizeIcon = {0, 0};
    pm.GetRibbonButtonIconSize(sizeIcon, pButton, nKind, lParam);
    CExtCmdIcon* pIcon = pServices->GetCmdIcon();
    const bool bHasIcon = pIcon != nullptr && !pIcon->IsEmpty();
    CString strText;
    // Layout 0 shows the icon alone, but falls back to the text when there is no icon to show.
    if (!(nKind == 0 && bHasIcon))
        strText = pServices->GetButtonText();
    // A smaller layout gives up the icon space when the button has no icon object. A large one
    // keeps it, so its caption area stays below the slot height.
    if (nKind != 2 && pIcon == nullptr)
        sizeIcon.cx = sizeIcon.cy = 0;

    // The caption as the painter draws it: one normalised line, or the
    // large button's lines after the same split.
    HFONT hFont = ButtonFont(pm, pButton);
    CSize sizeText(0, 0);
    if (nKind == 2)
    {
        // The lines are stacked: the widest line gives the width and the heights add up. Two lines
        // of 30 and 44 pixels, both 13 high, measure 44 by 26.
        for (const CString& strLine : SplitCaptionLines(strText))
        {
            CRect rcLine;
            MeasureTextRect(rcLine, &dc, hFont, strLine, DT_SINGLELINE);
            sizeText.cx = std::max<LONG>(sizeText.cx, rcLine.Width());
            sizeText.cy += rcLine.Height();
        }
    }
    else
    {
        strText = NormalizeSingleLineCaption(strText);
        CRect rcLine;
        MeasureTextRect(rcLine, &dc, hFont, strText, DT_SINGLELINE);
        sizeText = rcLine.Size();
    }
    // Four spare pixels are added to the text width, but not to an empty caption, which would
    // otherwise count as text in the test that follows.
    if (sizeText.cx > 0)
        sizeText.cx += 4;
    const bool bText = sizeText.cx > 0 || sizeText.cy > 0;

    SIZE sizeSpacing = {0, 0};
    // The spacing is room for the caption's arrow, so it stays zero without a drop-down.
    if (pServices->HasDropDown())
        pm.GetRibbonButtonTextSpacing(sizeSpacing, dc, nKind, pButton, lParam);
    RECT rcPadding = {0, 0, 0, 0};
    pServices->GetLayoutPadding(rcPadding);
    // Depending on the rules, the padding is taken as given or scaled here, left and right along
    // axis 0 and top and bottom along axis 1.
    if (rules.bScalePadding)
    {
        rcPadding.left = pm.UiScale(rcPadding.left, 0);
        rcPadding.right = pm.UiScale(rcPadding.right, 0);
        rcPadding.top = pm.UiScale(rcPadding.top, 1);
        rcPadding.bottom = pm.UiScale(rcPadding.bottom, 1);
    }
    const int nGap = pm.GetRibbonButtonIconTextGap(dc, nKind, pButton, lParam);
    // The minimum sizes follow this one font for all buttons, whatever font ButtonFont chose for
    // measuring the caption.
    const int nFontHeight = FontTextHeight(dc, pm.m_FontRibbonA);

    CSize sizeMin;
    if (nKind == 2)
    {
        // Icon and caption stand above each other, so the wider one decides the width while the
        // heights add up. The arrow spacing widens the caption and also sets a least height for
        // it.
        size.cx = std::max<LONG>(sizeIcon.cx, sizeText.cx + sizeSpacing.cx) + rcPadding.left + rcPadding.right;
        size.cy = sizeIcon.cy + (bText ? std::max<LONG>(sizeText.cy, sizeSpacing.cy) + nGap : sizeText.cy) +
                  rcPadding.top + rcPadding.bottom;
        // The two forms of the minimum height differ in whether the font height is scaled along
        // with the 40 pixels. With a font 16 high and a scale of one and a half they give 60 + 32
        // = 92 and (32 + 40) * 1.5 = 108; without scaling they agree.
        sizeMin.cx = pm.UiScale(42, 0);
        sizeMin.cy =
            rules.bLargeMinimumFontUnscaled ? pm.UiScale(40, 1) + 2 * nFontHeight : pm.UiScale(2 * nFontHeight + 40, 1);
    }
    else
    {
        CObject* pParent = pServices->GetParentButton();
        const bool bInToolGroup = IsKindOfClassNamed(pParent, ext_class_name::kRibbonButtonToolGroup);
        int cx = 0;
        if (bText)
        {
            sizeText.cy = std::max<LONG>(sizeText.cy, sizeSpacing.cy);
            // Icon and caption stand side by side. In the base theme without scaling, a 16 pixel
            // icon, 44 pixels of text (its spare 4 included), 10 of arrow spacing and a gap of 2
            // give 16 + 4 + 44 + 10 + 2 = 76 before padding.
            cx = sizeIcon.cx + 4 + sizeText.cx + sizeSpacing.cx + (bHasIcon ? nGap : 0);
        }
        else
        {
            cx = sizeIcon.cx;
            // An icon without text gets a little air: 8 pixels in a tool group, or 7 for a
            // non-ribbon button with a drop-down elsewhere.
            if (bInToolGroup)
                cx += 8;
            else if (!IsKindOfClassNamed(pButton, ext_class_name::kRibbonButton) && pServices->HasDropDown())
                cx += 7;
        }
        size.cx = cx + rcPadding.left + rcPadding.right;
        size.cy = std::max<LONG>(sizeText.cy, sizeIcon.cy) + rcPadding.top + rcPadding.bottom;
        // Adds the drop-down part's width. A group button outside a tool group is left out, in
        // line with LayOutButton, which keeps no such strip free for a group.
        if (pServices->HasDropDown() &&
            (bInToolGroup || !IsKindOfClassNamed(pButton, ext_class_name::kRibbonButtonGroup)))
            size.cx += pm.GetFieldDropDownButtonWidth(pButton, lParam);
        // The least side of a smaller button comes from the font: a height of 13 gives 19, which
        // the floor rule lifts to 22. The same number serves both directions, so the least size is
        // square unless the two axes scale differently.
        int nMin = nFontHeight + 6;
        if (rules.bFloor22)
            nMin = std::max(22, nMin);
        sizeMin.cx = rules.bScaleSmallMinimum ? pm.UiScale(nMin, 0) : nMin;
        sizeMin.cy = rules.bScaleSmallMinimum ? pm.UiScale(nMin, 1) : nMin;
    }
    // The minimum comes last so that it covers padding and drop-down width too; it can enlarge the
    // button but not shrink it.
    size.cx = std::max<LONG>(size.cx, sizeMin.cx);
    size.cy = std::max<LONG>(size.cy, sizeMin.cy);
}

// The separator between a tool group and the next button of its group,
// painted with each member of the tool group.
void PaintToolGroupSeparator(CExtPaintManager& pm, CDC& dc, CObject* pMember, LPARAM lParam)
{
    // The painted button is a member, its parent is the tool group, and the parent's parent is the
    // group in which the neighbour is looked up. The theme is asked first and can turn the line
    // off.
    CObject* pToolGroup = ParentButton(pMember);
    if (!pm.IsRibbonToolGroupSeparatorShown(pToolGroup, lParam))
        return;
    CExtBarButtonThemeServices* pGroup = BarButton(ParentButton(pToolGroup));
    CExtBarButtonThemeServices* pTool = BarButton(pToolGroup);
    if (pGroup == nullptr || pTool == nullptr)
        return;
    const int nIndex = pGroup->GetChildIndex(pToolGroup);
    const int nCount = pGroup->GetChildCount();
    // The upper bound keeps nIndex + 1 a valid child index in the lookup below. With four
    // children, indexes 1 and 2 pass.
    if (nIndex <= 0 || nIndex >= nCount - 1)
        return;
    CExtBarButtonThemeServices* pNext = BarButton(pGroup->GetChildAt(nIndex + 1));
    if (pNext == nullptr)
        return;
    CRect rcTool;
    CRect rcNext;
    pTool->GetRect(rcTool);
    pNext->GetRect(rcNext);
    // The line is drawn just when both neighbours stand in the same row with a real gap between
    // them. After a row break, or when the two touch, there is no place for it.
    if (rcTool.top != rcNext.top || rcTool.bottom != rcNext.bottom || rcTool.right >= rcNext.left)
        return;
    // The separator gets the full gap between the two rectangles, over the tool group's height. No
    // owner is passed.
    pm.PaintRibbonSeparator(dc, CRect(rcTool.right, rcTool.top, rcNext.left, rcTool.bottom), nullptr, 0);
}

} // namespace

// MeasureButton is local to this source, so this is the way in for a theme elsewhere that measures
// with its own rules.
void ribbon_paint::MeasureRibbonButtonWith(CExtPaintManager& pm, SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind,
                                           LPARAM lParam, const MeasureRules& rules)
{
    MeasureButton(pm, size, dc, pButton, nLayoutKind, lParam, rules);
}

// ---------------------------------------------------------------------------
// Base theme

void CExtPaintManager::GetRibbonButtonIconSize(SIZE& size, CObject*, int nLayoutKind, LPARAM)
{
    // A negative kind counts as large here. The slot is 32 or 16 pixels before scaling, and the
    // two axes are scaled separately.
    const int n = nLayoutKind < 0 || nLayoutKind == 2 ? 32 : 16;
    size.cx = UiScale(n, 0);
    size.cy = UiScale(n, 1);
}

void CExtPaintManager::GetRibbonButtonTextSpacing(SIZE& size, CDC&, int, CObject*, LPARAM)
{
    // Room for the arrow: the width is added beside the caption, the height is a least height for
    // the caption.
    size.cx = UiScale(10, 0);
    size.cy = UiScale(6, 1);
}

int CExtPaintManager::GetRibbonButtonIconTextGap(CDC&, int nLayoutKind, CObject*, LPARAM)
{
    // The gap runs downwards in a large button and sideways in the others, hence the different
    // scaling axis.
    return nLayoutKind == 2 ? UiScale(1, 1) : UiScale(2, 0);
}

void CExtPaintManager::GetRibbonLargeButtonDropDownRect(RECT& rc, CObject* pButton, LPARAM)
{
    ::SetRectEmpty(&rc);
    if (CExtBarButtonThemeServices* p = BarButton(pButton))
        p->GetRect(rc);
    // The lower part starts 39 scaled pixels below the button's top and keeps the other three
    // sides. An unscaled button 66 high gets a lower part of 27 pixels. The painters use it both
    // as the caption area and as the seam of the split skin, so the two move together.
    rc.top += UiScale(39, 1);
}

void CExtPaintManager::GetRibbonButtonLayoutPadding(RECT& rcPadding, CObject* pButton, LPARAM)
{
    ::SetRectEmpty(&rcPadding);
    CExtBarButtonThemeServices* pServices = BarButton(pButton);
    if (pServices == nullptr)
        return;
    if (pServices->IsSeparator())
    {
        ::SetRect(&rcPadding, 1, 1, 1, 1);
        return;
    }
    CObject* pParent = pServices->GetParentButton();
    // Groups are handled before buttons: an outermost group gets 2 pixels on all sides, a tool
    // group directly inside a group gets 1 except at the top, and other groups get none.
    if (IsKindOfClassNamed(pButton, ext_class_name::kRibbonButtonGroup))
    {
        if (pParent == nullptr)
            ::SetRect(&rcPadding, 2, 2, 2, 2);
        else if (IsKindOfClassNamed(pButton, ext_class_name::kRibbonButtonToolGroup) &&
                 IsKindOfClassNamed(pParent, ext_class_name::kRibbonButtonGroup))
            ::SetRect(&rcPadding, 1, 0, 1, 1);
        return;
    }
    // Besides ribbon buttons, colour buttons take part in the padding rules below; other kinds
    // keep the zero padding.
    if (!IsKindOfClassNamed(pButton, ext_class_name::kRibbonButton) &&
        !IsKindOfClassNamed(pButton, ext_class_name::kBarColorButton))
        return;
    // The side padding depends on the nesting: 3 without a parent, none in a tool group, 3 when
    // the parent has a parent itself, and 2 directly in an outermost group. Top and bottom stay
    // zero in these cases.
    if (pParent == nullptr)
        ::SetRect(&rcPadding, 3, 0, 3, 0);
    else if (IsKindOfClassNamed(pParent, ext_class_name::kRibbonButtonToolGroup))
        return;
    else if (ParentButton(pParent) != nullptr)
        ::SetRect(&rcPadding, 3, 0, 3, 0);
    else
        ::SetRect(&rcPadding, 2, 0, 2, 0);
}

int CExtPaintManager::GetRibbonGroupOuterGap(CObject*, bool, LPARAM)
{
    return 1;
}

int CExtPaintManager::GetRibbonToolGroupTopOffset(CObject*, LPARAM)
{
    return -1;
}

int CExtPaintManager::GetRibbonToolGroupRowGap(CObject*, LPARAM)
{
    return 1;
}

bool CExtPaintManager::IsRibbonToolGroupSeparatorShown(CObject*, LPARAM)
{
    return false;
}

void CExtPaintManager::MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind, LPARAM lParam)
{
    // Uses the rules record with its default values; a theme that differs sets the flags it needs,
    // as the Office engine does.
    MeasureButton(*this, size, dc, pButton, nLayoutKind, lParam, MeasureRules());
}

// Draws in the order background, icon, caption, since the later steps lie on top of the earlier
// ones. Large and small buttons get a background just while they are active and enabled; a
// tool-group member gets one in every state. An empty or invisible rectangle ends the call before
// the button is read.
void CExtPaintManager::PaintRibbonPushButton(CDC& dc, PushButtonPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcButton) || !dc.RectVisible(&data.m_rcButton))
        return;
    const ButtonFacts facts = ReadButton(data);
    ButtonLayout layout = LayOutButton(*this, dc, data, facts);
    bool bArrow = false;
    const bool bActive = data.m_bHover || data.m_bPushed || data.m_bIndeterminate;
    if (facts.eKind == KIND_LARGE || facts.eKind == KIND_SMALL)
    {
        if (facts.eKind == KIND_LARGE)
        {
            RECT rcDrop;
            GetRibbonLargeButtonDropDownRect(rcDrop, facts.pButton, data.m_lParam);
            layout.rcText = rcDrop;
            bArrow = data.m_bDropDown && IsKindOfClassNamed(facts.pButton, ext_class_name::kRibbonButton);
        }
        else
            bArrow = data.m_bDropDown;
        // Without this background the surface under the button shows through, so an inactive or
        // disabled button consists of icon and caption alone.
        if (data.m_bEnabled && bActive)
        {
            PushButtonPaintData copy = BackgroundRecord(data);
            // The caption step draws the arrow for these two kinds, so the background painter is
            // told to leave it out.
            copy.m_bNoDropDownArrow = true;
            copy.m_bFlat = true;
            if (facts.eKind == KIND_LARGE)
            {
                // The background painter would otherwise treat a large button as having a
                // drop-down part. Here it paints one plain face, and the split is marked by the
                // separate line below.
                copy.m_bDropDown = false;
                copy.m_bSplitDropDown = false;
                copy.m_bDropDownPartPushed = false;
            }
            PaintPushButtonPart(dc, copy);
            if (facts.eKind == KIND_LARGE && data.m_bDropDown && data.m_bSplitDropDown)
            {
                // A strip 3 pixels high along the top of the lower part, drawn as a horizontal
                // separator. It is drawn after the face, which would otherwise cover it.
                const CRect rcLine(layout.rcText.left + 3, layout.rcText.top, layout.rcText.right - 2,
                                   layout.rcText.top + 3);
                PaintSeparator(dc, rcLine, false, true, nullptr, 0);
            }
        }
    }
    else
    {
        PushButtonPaintData copy = BackgroundRecord(data);
        // A tool-group member is painted raised rather than flat. Its drop-down flags stay as they
        // came and bArrow remains false, which leaves the arrow to the push-button painter instead
        // of the caption step.
        copy.m_bFlat = false;
        if (!bActive)
            copy.m_clrBackground = GetColor(1000, nullptr, data.m_lParam);
        PaintPushButtonPart(dc, copy);
        // Moves the icon to 5 pixels from the left edge, away from the drop-down part at the
        // right. The offset is computed from the icon's present place, so its size and height do
        // not change.
        if (data.m_bDropDown && layout.bIcon)
            layout.rcIcon.OffsetRect(data.m_rcButton.left + 5 - layout.rcIcon.left, 0);
    }
    PaintButtonIcon(*this, dc, data, facts, layout);
    PaintButtonCaption(*this, dc, data, facts, layout.rcText, DT_SINGLELINE | DT_VCENTER | DT_CENTER, bArrow,
                       GetColor(data.m_bEnabled ? COLOR_BTNTEXT : 1017, facts.pButton, data.m_lParam), nullptr);
}

// Draws the caption lines and the arrow, and returns 0 on both paths. A caption of at most one
// line in a layout below 2 has its arrow at the right edge; everything else, including an owner
// without button services, takes the stacked form.
int CExtPaintManager::PaintRibbonButtonText(CDC& dc, LPCTSTR lpszText, const RECT& rcText, UINT nDrawTextFlags,
                                            bool bDrawArrow, CExtBitmap* pArrow, CObject* pOwner, LPARAM)
{
    const std::vector<CString> arrLines = SplitCaptionLines(lpszText);
    const bool bImage = pArrow != nullptr && !pArrow->IsEmpty();
    // The size stays zero when no arrow is wanted, and bArrowShown then switches off the arrow
    // code below. A missing or empty image falls back to the glyph.
    CSize sizeArrow(0, 0);
    if (bDrawArrow)
        sizeArrow = bImage ? pArrow->GetSize() : CaptionArrowGlyph().GetSize();
    const bool bArrowShown = sizeArrow.cx > 0 && sizeArrow.cy > 0;
    const COLORREF arrHighlight[2] = {0, GetColor(COLOR_BTNHIGHLIGHT, pOwner)};
    const COLORREF arrText[2] = {0, GetColor(COLOR_BTNTEXT, pOwner)};
    HDC hDC = dc.GetSafeHdc();

    CExtBarButtonThemeServices* pButton = BarButton(pOwner);
    if (arrLines.size() <= 1 && pButton != nullptr && pButton->GetRibbonLayoutKind() < 2)
    {
        CRect rc(rcText);
        if (bArrowShown)
        {
            // The arrow takes a strip as wide as itself from the right, and the text rectangle is
            // shortened by it before the text is drawn, so the two cannot overlap.
            const CRect rcStrip(rc.right - sizeArrow.cx, rc.top, rc.right, rc.bottom);
            rc.right = rcStrip.left;
            if (bImage)
            {
                CRect rcArrow(CPoint(rcStrip.left + (rcStrip.Width() - sizeArrow.cx) / 2,
                                     rcStrip.top + (rcStrip.Height() - sizeArrow.cy) / 2),
                              sizeArrow);
                // An arrow that stands alone sits one pixel below the centre.
                if (arrLines.empty())
                    rcArrow.OffsetRect(0, 1);
                pArrow->AlphaBlendAll(hDC, rcArrow, 255);
            }
            else
            {
                PaintGlyphCentered(&dc, rcStrip, CaptionArrowGlyph(), arrHighlight);
                PaintGlyphCentered(&dc, rcStrip, CaptionArrowGlyph(), arrText);
            }
        }
        // The vertical centring asked for by the caller applies here because the text still has
        // the full height of the rectangle.
        if (arrLines.size() == 1)
            ExtDrawText(hDC, arrLines[0], -1, &rc, nDrawTextFlags);
        return 0;
    }

    // One line after another; the second of two lines carries the arrow
    // beside it, a single line (or none) the arrow under it. Each line is
    // one line, and one that does not fit ends in an ellipsis.
    const UINT nFormat = (nDrawTextFlags & ~UINT(DT_VCENTER | DT_BOTTOM)) | DT_SINGLELINE | DT_END_ELLIPSIS;
    CRect rcRest(rcText);
    CPoint ptArrow(0, 0);
    for (size_t i = 0; i < arrLines.size(); ++i)
    {
        CRect rcMeasured(0, 0, 0, 0);
        RECT rcCalc = {0, 0, 0, 0};
        // DT_CALCRECT just measures. The line gets its final rectangle below, so the measured copy
        // must not be used for drawing.
        ExtDrawText(hDC, arrLines[i], -1, &rcCalc, DT_CALCRECT | DT_SINGLELINE);
        rcMeasured = rcCalc;
        const int h = rcMeasured.Height();
        CRect rcLine(rcRest.left, rcRest.top, rcRest.right, rcRest.top + h);
        UINT nLineFormat = nFormat;
        if (bArrowShown && arrLines.size() > 1 && i + 1 == arrLines.size())
        {
            if ((nDrawTextFlags & DT_CENTER) != 0)
            {
                // Line, a gap of 2 and the arrow are centred as one unit. In an area 60 wide, a
                // line of 30 and an arrow of 5 start at (60 - 30 - 5 - 2) / 2 = 11; the line ends
                // at 41 and the arrow runs from 43 to 48. A line that is too long is cut to 53
                // here, which leaves the arrow its room.
                const int w = std::min<int>(rcMeasured.Width(), std::max<int>(0, rcRest.Width() - sizeArrow.cx - 2));
                rcLine.left = rcRest.left + (rcRest.Width() - w - sizeArrow.cx - 2) / 2;
                rcLine.right = rcLine.left + w;
                // The rectangle already has the centred place, so the line is drawn from its left
                // edge.
                nLineFormat &= ~UINT(DT_CENTER | DT_RIGHT);
                ptArrow.x = rcLine.right + 2;
            }
            else
                ptArrow.x = rcRest.right + 2;
            // Centres the arrow on the height of this line, before rcRest moves on.
            ptArrow.y = rcLine.top + (h - sizeArrow.cy) / 2;
        }
        ExtDrawText(hDC, arrLines[i], -1, &rcLine, nLineFormat);
        rcRest.top += h;
    }
    if (bArrowShown)
    {
        // The loop has moved rcRest.top below the single line, so the arrow lands 4 pixels under
        // the text. Without a line it lands 4 pixels under the top of the area.
        if (arrLines.size() <= 1)
        {
            ptArrow.x = rcRest.left + (rcRest.Width() - sizeArrow.cx) / 2;
            ptArrow.y = rcRest.top + 4;
        }
        if (bImage)
            pArrow->AlphaBlendAll(hDC, CRect(ptArrow, sizeArrow), 255);
        else
        {
            // The highlight goes first and one pixel lower, so that the arrow in text colour
            // covers it except for a light lower edge.
            PaintGlyph(&dc, ptArrow.x, ptArrow.y - 3, CaptionArrowGlyph(), arrHighlight);
            PaintGlyph(&dc, ptArrow.x, ptArrow.y - 4, CaptionArrowGlyph(), arrText);
        }
    }
    return 0;
}

void CExtPaintManager::PaintRibbonSeparator(CDC& dc, const RECT& rcIn, CObject* pOwner, LPARAM lParam)
{
    CRect rc(rcIn);
    // Widens a thin rectangle evenly around its centre. One pass adds 2 pixels, so a width of 2
    // becomes 4 and a width of 1 becomes 3; the height is treated the same way below 3.
    while (rc.Width() <= 2)
        rc.InflateRect(1, 0);
    while (rc.Height() < 3)
        rc.InflateRect(0, 1);
    // The direction is decided after the widening: taller than wide is vertical, and a square
    // counts as horizontal.
    PaintSeparator(dc, rc, rc.Width() < rc.Height(), true, pOwner, lParam);
}

// ---------------------------------------------------------------------------
// Office 2007/2010 skin engine

int CExtPaintManagerOffice2007_Impl::GetRibbonToolGroupTopOffset(CObject* pToolGroup, LPARAM lParam)
{
    // High contrast leaves the skin aside and takes the inherited answer. The other overrides of
    // this class make the same switch, so that measuring and painting stay in step.
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonToolGroupTopOffset(pToolGroup, lParam);
    return 0;
}

bool CExtPaintManagerOffice2007_Impl::IsRibbonToolGroupSeparatorShown(CObject* pToolGroup, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::IsRibbonToolGroupSeparatorShown(pToolGroup, lParam);
    return true;
}

void CExtPaintManagerOffice2007_Impl::MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind,
                                                          LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::MeasureRibbonButton(size, dc, pButton, nLayoutKind, lParam);
        return;
    }
    MeasureRules rules;
    rules.bScalePadding = false;
    rules.bLargeMinimumFontUnscaled = true;
    // The 22 pixel floor applies just on Vista or later and up to 96 dpi. At higher settings the
    // least size follows the font alone.
    rules.bFloor22 = g_PaintManager.m_bOsVistaPlus && g_PaintManager.m_nDpiY <= 96;
    MeasureButton(*this, size, dc, pButton, nLayoutKind, lParam, rules);
}

int CExtPaintManagerOffice2007_Impl::PaintRibbonButtonText(CDC& dc, LPCTSTR lpszText, const RECT& rcText,
                                                           UINT nDrawTextFlags, bool bDrawArrow, CExtBitmap* pArrow,
                                                           CObject* pOwner, LPARAM lParam)
{
    // Supplies the skin's arrow when the caller passed none. If that image is empty too, the
    // inherited painter still falls back to its glyph.
    if (!IsHighContrast() && bDrawArrow && (pArrow == nullptr || pArrow->IsEmpty()))
        pArrow = &m_bmpDropDownArrow;
    return CExtPaintManagerOffice2003::PaintRibbonButtonText(dc, lpszText, rcText, nDrawTextFlags, bDrawArrow, pArrow,
                                                             pOwner, lParam);
}

void CExtPaintManagerOffice2007_Impl::PaintRibbonSeparator(CDC& dc, const RECT& rc, CObject* pOwner, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintRibbonSeparator(dc, rc, pOwner, lParam);
        return;
    }
    const CRect rcArea(rc);
    // A wide area gets the horizontal image and everything else, squares included, the vertical
    // one. The base painter treats a square the other way round.
    if (rcArea.Width() > rcArea.Height())
    {
        const CSize size = m_bmpRibbonSeparatorH.GetSize();
        // The image keeps its own thickness and is centred in the area, while its length is
        // stretched. The bottom is a placeholder until the next line, which needs the finished
        // top.
        CRect rcDst(rcArea.left, rcArea.top + (rcArea.Height() - size.cy) / 2, rcArea.right, 0);
        rcDst.bottom = rcDst.top + size.cy;
        if (!m_bmpRibbonSeparatorH.IsEmpty() && dc.RectVisible(&rcDst))
            m_bmpRibbonSeparatorH.AlphaBlendSkin(dc.GetSafeHdc(), rcDst, CRect(CPoint(0, 0), size),
                                                 m_rcRibbonSeparatorHPadding, m_sizeRibbonSeparatorMode.cx, true, false,
                                                 255);
        return;
    }
    const CSize size = m_bmpRibbonSeparatorV.GetSize();
    // The same placement turned by a quarter: an image 2 wide in an area 10 wide starts 4 pixels
    // in.
    CRect rcDst(rcArea.left + (rcArea.Width() - size.cx) / 2, rcArea.top, 0, rcArea.bottom);
    rcDst.right = rcDst.left + size.cx;
    if (!m_bmpRibbonSeparatorV.IsEmpty() && dc.RectVisible(&rcDst))
        m_bmpRibbonSeparatorV.AlphaBlendSkin(dc.GetSafeHdc(), rcDst, CRect(CPoint(0, 0), size),
                                             m_rcRibbonSeparatorVPadding, m_sizeRibbonSeparatorMode.cy, true, false,
                                             255);
}

// Turns the button's flags into one state number for the main part and one for the drop-down part,
// looks up the skin part for both, and draws background, icon and caption in that order. A
// negative table entry means that there is no picture for the state.
void CExtPaintManagerOffice2007_Impl::PaintRibbonPushButton(CDC& dc, PushButtonPaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintRibbonPushButton(dc, data);
        return;
    }
    if (::IsRectEmpty(&data.m_rcButton) || !dc.RectVisible(&data.m_rcButton))
        return;
    const ButtonFacts facts = ReadButton(data);
    ButtonLayout layout = LayOutButton(*this, dc, data, facts);
    const CRect rcButton(data.m_rcButton);
    // Puts the icon 3 pixels from the left, clear of the arrow that PaintToolGroupArrow centres in
    // the drop-down strip.
    if (facts.eKind == KIND_TOOL_GROUP_MEMBER && facts.bHasDropDown && layout.bIcon)
        layout.rcIcon.OffsetRect(rcButton.left + 3 - layout.rcIcon.left, 0);

    // Tested first in both state chains below, so an open menu outranks the disabled, pushed and
    // hover states.
    const bool bMenuOpen = IsMenuBarTrackingButton(facts.pButton);
    // A tool-group member has its arrow drawn with the background, so the caption step must not
    // draw a second one.
    const bool bArrow = data.m_bDropDown && facts.eKind != KIND_TOOL_GROUP_MEMBER;

    // The state of the main part (a) and of the drop-down part (b).
    int a = 0;
    int b = 0;
    // The order of the tests is the ranking of the states: menu open, disabled, pushed, hover,
    // indeterminate. A button that is both indeterminate and hovered therefore looks hovered.
    if (facts.eKind == KIND_LARGE)
    {
        if (bMenuOpen)
            a = b = 7;
        else if (!data.m_bEnabled)
            a = b = 0;
        else if (data.m_bPushed)
        {
            a = b = 3;
            // Both parts start with the same state, and on a split button the part that is not
            // pressed is then changed to 2. A press on the main part gives a = 3 and b = 2.
            if (data.m_bSplitDropDown)
                (data.m_bDropDownPartPushed ? a : b) = 2;
        }
        else if (data.m_bHover)
        {
            a = b = 1;
            if (data.m_bSplitDropDown)
                (data.m_bDropDownPartHover ? a : b) = 2;
        }
        else if (data.m_bIndeterminate)
            a = b = 6;
    }
    else
    {
        if (bMenuOpen)
            a = b = 4;
        else if (!data.m_bEnabled)
            a = b = 0;
        else if (data.m_bPushed || (data.m_bIndeterminate && !data.m_bHover))
        {
            a = b = 2;
            // The part that is not pressed takes state 4, the same one an open menu uses.
            if (data.m_bSplitDropDown)
                (data.m_bDropDownPartPushed ? a : b) = 4;
        }
        else if (data.m_bHover)
        {
            a = b = 1;
            if (data.m_bSplitDropDown)
                (data.m_bDropDownPartHover ? a : b) = 4;
        }
    }
    // The state is added to the start of the kind's table. A large split button pressed on its
    // main part reads entries 26 + 3 = 29 and 34 + 2 = 36; a small one hovered there reads 6 + 1 =
    // 7 and 12 + 4 = 16. Both parts of a tool-group member use the same table.
    const int nTableMain = facts.eKind == KIND_LARGE ? 26 : facts.eKind == KIND_SMALL ? 6 : 0;
    const int nTableDrop = facts.eKind == KIND_LARGE ? 34 : facts.eKind == KIND_SMALL ? 12 : 0;
    const int nPartMain = m_arrRibbonButtonPartIndex[nTableMain + a];
    const int nPartDrop = m_arrRibbonButtonPartIndex[nTableDrop + b];
    // A button that is merely indeterminate gets a fainter background. As soon as it is hovered or
    // pushed the picture is drawn at full strength.
    const BYTE nAlpha =
        data.m_bIndeterminate && data.m_bEnabled && !data.m_bHover && !data.m_bPushed && !data.m_bDropDownPartPushed
            ? BYTE(96)
            : BYTE(255);
    const int w = GetFieldDropDownButtonWidth(facts.pButton, data.m_lParam);

    if (facts.eKind == KIND_LARGE)
    {
        RECT rcDrop;
        GetRibbonLargeButtonDropDownRect(rcDrop, facts.pButton, data.m_lParam);
        layout.rcText = rcDrop;
        if (nPartMain >= 0)
        {
            CRect rcSrcTop = SkinCell(m_bmpRibbonLargeSplitTop, nPartMain, m_nRibbonLargeSplitTopHeight);
            CRect rcSrcBottom = SkinCell(m_bmpRibbonLargeSplitBottom, nPartDrop, m_nRibbonLargeSplitBottomHeight);
            RECT rcPadTop = m_arrRcRibbonButtonPadding[3];
            RECT rcPadBottom = m_arrRcRibbonButtonPadding[4];
            // The skin comes as an upper and a lower piece. Without a split, the borders that face
            // each other are cut from both sources and their paddings cleared, so the pieces join
            // into one face.
            if (!data.m_bSplitDropDown)
            {
                rcSrcTop.bottom -= rcPadTop.bottom;
                rcPadTop.bottom = 0;
                rcSrcBottom.top += rcPadBottom.top;
                rcPadBottom.top = 0;
            }
            // The pieces meet at the top of the caption area, so the seam follows
            // GetRibbonLargeButtonDropDownRect.
            DrawSkinCell(dc, m_bmpRibbonLargeSplitTop,
                         CRect(rcButton.left, rcButton.top, rcButton.right, layout.rcText.top), rcSrcTop, rcPadTop,
                         true, nAlpha);
            if (nPartDrop >= 0)
                DrawSkinCell(dc, m_bmpRibbonLargeSplitBottom,
                             CRect(rcButton.left, layout.rcText.top, rcButton.right, rcButton.bottom), rcSrcBottom,
                             rcPadBottom, true, nAlpha);
        }
    }
    else if (facts.eKind == KIND_SMALL)
    {
        const int nCellHeight = m_sizeRibbonSmallButton.cy;
        const RECT& rcPad = m_arrRcRibbonButtonPadding[1];
        if (nPartMain >= 0 && data.m_bSplitDropDown)
        {
            // The seam lies one pixel plus the right padding inside the drop-down width. With w =
            // 12 and a right padding of 2 it is 9 pixels from the right edge. Both parts use the
            // same x and so neither overlap nor leave a gap.
            const int x = rcButton.right - (w - 1 - rcPad.right);
            DrawSkinCell(dc, m_arrBmpRibbonButton[0], CRect(rcButton.left, rcButton.top, x, rcButton.bottom),
                         SkinCell(m_arrBmpRibbonButton[0], nPartMain, nCellHeight), rcPad, true, nAlpha);
            if (nPartDrop >= 0)
                DrawSkinCell(dc, m_arrBmpRibbonButton[1], CRect(x, rcButton.top, rcButton.right, rcButton.bottom),
                             SkinCell(m_arrBmpRibbonButton[1], nPartDrop, nCellHeight), rcPad, true, nAlpha);
        }
        else if (nPartMain >= 0)
            DrawSkinCell(dc, m_bmpRibbonButtonMirrored, rcButton,
                         SkinCell(m_bmpRibbonButtonMirrored, nPartMain, nCellHeight), rcPad, true, nAlpha);
    }
    else
    {
        const CExtBitmap& bmp = m_arrBmpRibbonToolGroupButton[ToolGroupPosition(facts.pButton)];
        // One size member holds two cell heights: cx for the tool-group images and cy for the
        // small button images above.
        const int nCellHeight = m_sizeRibbonSmallButton.cx;
        const RECT& rcPad = m_arrRcRibbonButtonPadding[0];
        if (!data.m_bSplitDropDown)
        {
            if (nPartMain >= 0)
                DrawSkinCell(dc, bmp, rcButton, SkinCell(bmp, nPartMain, nCellHeight), rcPad, true, nAlpha);
        }
        else
        {
            PaintSplitToolGroupSkin(dc, rcButton, w, bmp, SkinCell(bmp, nPartMain, nCellHeight), bmp,
                                    SkinCell(bmp, nPartDrop, nCellHeight), rcPad, nAlpha);
            // The divider is drawn after the two halves and covers the last columns of the main
            // part, ending where the drop-down part begins. A resting or disabled button shows
            // none.
            if (data.m_bEnabled && (data.m_bHover || data.m_bPushed || data.m_bIndeterminate))
            {
                // The same test as in the state choice above, so that the divider matches the look
                // of the halves beside it.
                const bool bPushedLook = data.m_bPushed || (data.m_bIndeterminate && !data.m_bHover);
                const CExtBitmap& bmpDivider = m_arrBmpRibbonSeparatorInButtonV[bPushedLook ? 1 : 0];
                const CSize sizeDivider = bmpDivider.GetSize();
                const RECT rcPadDivider = {m_arrRibbonButtonMetric[0], m_arrRibbonButtonMetric[1],
                                           m_arrRibbonButtonMetric[2], m_arrRibbonButtonMetric[3]};
                DrawSkinCell(
                    dc, bmpDivider,
                    CRect(rcButton.right - w - sizeDivider.cx, rcButton.top, rcButton.right - w, rcButton.bottom),
                    CRect(CPoint(0, 0), sizeDivider), rcPadDivider, true, nAlpha);
            }
        }
        // Drawn after the skin, which would otherwise cover the arrow.
        if (data.m_bDropDown)
            PaintToolGroupArrow(dc, rcButton, w, m_bmpDropDownArrow);
        PaintToolGroupSeparator(*this, dc, facts.pButton, data.m_lParam);
    }

    PaintButtonIcon(*this, dc, data, facts, layout);

    COLORREF clrText = data.m_bEnabled ? m_arrClrRibbonText[1] : m_clrRibbonTextDisabled;
    const bool bDarkCaptionTheme = IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian)) ||
                                   IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black));
    // In the two dark themes a resting button of the right-hand collection takes the frame
    // caption's text colours, with the inactive one standing for disabled. Hovered or pushed it
    // keeps the ribbon's own text colour.
    if (bDarkCaptionTheme && !data.m_bHover && !data.m_bPushed &&
        IsNodeInCollection(facts.pButton, ext_class_name::kRibbonNodeRightButtonsCollection))
        clrText = data.m_bEnabled ? m_clrFrameCaptionTextActive : m_clrFrameCaptionTextInactive;
    // The format passed here counts for small buttons and tool-group members; PaintButtonCaption
    // centres a large button's lines itself.
    PaintButtonCaption(*this, dc, data, facts, layout.rcText, SkinnedSmallCaptionFormat(facts), bArrow, clrText,
                       &m_bmpDropDownArrow);
}

// ---------------------------------------------------------------------------
// Native theme

void CExtPaintManagerNativeXP::PaintRibbonPushButton(CDC& dc, PushButtonPaintData& data)
{
    // High contrast goes straight to the base painter, which draws the background with the
    // push-button painter instead of the theme images.
    if (IsHighContrast())
    {
        CExtPaintManager::PaintRibbonPushButton(dc, data);
        return;
    }
    if (::IsRectEmpty(&data.m_rcButton) || !dc.RectVisible(&data.m_rcButton))
        return;
    const ButtonFacts facts = ReadButton(data);
    ButtonLayout layout = LayOutButton(*this, dc, data, facts);
    const CRect rcButton(data.m_rcButton);
    // As in the Office painter, the icon moves to 3 pixels from the left to leave the drop-down
    // strip to the arrow.
    if (facts.eKind == KIND_TOOL_GROUP_MEMBER && facts.bHasDropDown && layout.bIcon)
        layout.rcIcon.OffsetRect(rcButton.left + 3 - layout.rcIcon.left, 0);
    const bool bArrow = data.m_bDropDown && facts.eKind != KIND_TOOL_GROUP_MEMBER;

    // Each part has a hot and a pushed image; the normal and disabled states
    // draw nothing (except tool-group members, which have an image for
    // every state). An open menu looks hot.
    const bool bMenuOpen = IsMenuBarTrackingButton(facts.pButton);
    // An open menu or a disabled button rules out the pushed look, and hovering beats the
    // indeterminate state. The hot look is computed from this result, so the two cannot both be
    // true.
    const bool bPushedLook =
        !bMenuOpen && data.m_bEnabled && (data.m_bPushed || (data.m_bIndeterminate && !data.m_bHover));
    const bool bHotLook = !bPushedLook && (bMenuOpen || (data.m_bEnabled && data.m_bHover));
    const bool bSplit = data.m_bSplitDropDown;
    const int w = GetFieldDropDownButtonWidth(facts.pButton, data.m_lParam);
    // These images hold one state per bitmap, so the whole bitmap is the source, unlike the Office
    // skin, where a cell is cut from a strip.
    const auto whole = [](const CExtBitmap& bmp) { return CRect(CPoint(0, 0), bmp.GetSize()); };

    if (facts.eKind == KIND_LARGE)
    {
        RECT rcDrop;
        GetRibbonLargeButtonDropDownRect(rcDrop, facts.pButton, data.m_lParam);
        layout.rcText = rcDrop;
        if ((bHotLook || bPushedLook) && !bSplit)
        {
            const CExtBitmap& bmp = m_arrBmpNativeRibbonLargeButton[bPushedLook ? 1 : 0];
            DrawSkinCell(dc, bmp, rcButton, whole(bmp), m_rcNativeRibbonLargeButtonPadding, true);
        }
        else if (bHotLook || bPushedLook)
        {
            // Upper hot 0, lower hot 1, upper pushed 2, lower pushed 3; the
            // pushed part is the one the press went to.
            int nUpper = 0;
            int nLower = 1;
            if (bPushedLook)
                (data.m_bDropDownPartPushed ? nLower : nUpper) += 2;
            // Just the height of the lower part is taken from the drop-down rectangle; its place
            // is counted from the button's bottom edge.
            const CRect rcLower(rcButton.left, rcButton.bottom - CRect(rcDrop).Height(), rcButton.right,
                                rcButton.bottom);
            // The upper part reaches one row into the lower one. The lower part is drawn second
            // and so decides how the shared row looks.
            const CRect rcUpper(rcButton.left, rcButton.top, rcButton.right, rcLower.top + 1);
            const CExtBitmap& bmpUpper = m_arrBmpNativeRibbonLargeSplit[nUpper];
            const CExtBitmap& bmpLower = m_arrBmpNativeRibbonLargeSplit[nLower];
            DrawSkinCell(dc, bmpUpper, rcUpper, whole(bmpUpper), m_rcNativeRibbonLargeSplitTopPadding, true);
            DrawSkinCell(dc, bmpLower, rcLower, whole(bmpLower), m_rcNativeRibbonLargeSplitBottomPadding, true);
        }
    }
    else if (facts.eKind == KIND_SMALL)
    {
        if ((bHotLook || bPushedLook) && !bSplit)
        {
            const CExtBitmap& bmp = m_arrBmpNativeRibbonButton[bPushedLook ? 1 : 0];
            DrawSkinCell(dc, bmp, rcButton, whole(bmp), m_rcNativeRibbonButtonPadding, true);
        }
        else if (bHotLook || bPushedLook)
        {
            // Main hot 0, drop-down hot 1 (its mirror), main pushed 2,
            // drop-down pushed 3.
            int nMain = 0;
            int nDrop = 1;
            if (bPushedLook)
                (data.m_bDropDownPartPushed ? nDrop : nMain) += 2;
            const CExtBitmap& bmpMain = m_arrBmpNativeRibbonSplitButton[nMain];
            const CExtBitmap& bmpDrop = m_arrBmpNativeRibbonSplitButton[nDrop];
            // The main part reaches one column into the drop-down part, which is drawn second and
            // covers that column.
            DrawSkinCell(dc, bmpMain, CRect(rcButton.left, rcButton.top, rcButton.right - w + 1, rcButton.bottom),
                         whole(bmpMain), m_rcNativeRibbonSplitMainPadding, true);
            DrawSkinCell(dc, bmpDrop, CRect(rcButton.right - w, rcButton.top, rcButton.right, rcButton.bottom),
                         whole(bmpDrop), m_rcNativeRibbonSplitArrowPadding, true);
        }
    }
    else
    {
        // The set of the member's position (alone, first, middle, last) and
        // its picture: disabled 0, normal 1, hot 2, pushed 3. A split member
        // shows its pushed part pushed and the other one hot, as the small
        // split button does.
        const CExtBitmapCache* const arrSets[4] = {m_arrBmpNativeToolGroupAlone, m_arrBmpNativeToolGroupFirst,
                                                   m_arrBmpNativeToolGroupMiddle, m_arrBmpNativeToolGroupLast};
        // Both arrays follow the numbers ToolGroupPosition returns, 0 to 3, so their order must
        // stay alone, first, middle, last.
        const RECT* const arrPaddings[4] = {&m_rcNativeToolGroupAlonePadding, &m_rcNativeToolGroupFirstPadding,
                                            &m_rcNativeToolGroupMiddlePadding, &m_rcNativeToolGroupLastPadding};
        const int nPosition = ToolGroupPosition(facts.pButton);
        const CExtBitmapCache* pSet = arrSets[nPosition];
        const RECT& rcPad = *arrPaddings[nPosition];
        // Exactly one picture results, and there is one for the resting state too. For example, a
        // disabled member whose menu is open gets picture 2, because the hot look is tested before
        // m_bEnabled.
        const int nPicture = bPushedLook ? 3 : bHotLook ? 2 : data.m_bEnabled ? 1 : 0;
        if (!bSplit)
            DrawSkinCell(dc, pSet[nPicture], rcButton, whole(pSet[nPicture]), rcPad, true);
        else
        {
            int nMain = nPicture;
            int nDrop = nPicture;
            if (bPushedLook)
                (data.m_bDropDownPartPushed ? nMain : nDrop) = 2;
            // The split halves are drawn at full strength; this painter has no fainter form for an
            // indeterminate button.
            PaintSplitToolGroupSkin(dc, rcButton, w, pSet[nMain], whole(pSet[nMain]), pSet[nDrop], whole(pSet[nDrop]),
                                    rcPad, 255);
        }
        if (data.m_bDropDown)
            PaintToolGroupArrow(dc, rcButton, w, m_bmpNativeDropDownArrowKeyed);
    }

    // From here the steps are the same as in the Office painter; icon and caption come after the
    // images so that they stay visible on top.
    PaintButtonIcon(*this, dc, data, facts, layout);
    PaintButtonCaption(*this, dc, data, facts, layout.rcText, SkinnedSmallCaptionFormat(facts), bArrow,
                       m_arrClrNativeRibbonText[data.m_bEnabled ? 0 : 1], &m_bmpNativeDropDownArrowKeyed);
}
