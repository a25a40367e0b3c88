/*
 * Turns declared style values into the computed style of one item. A rule starts from the values
 * Reset gives, takes in other rules through Assign or Merge, and is then laid over the parent's
 * style by ApplyTo, which changes neither rule nor parent. Reset, Assign and Merge expand the same
 * two property tables, so a new table entry reaches them by itself, whereas ApplyTo needs its own
 * line for it. ApplyTo starts from a copy of the parent, so a step that writes nothing means
 * inheritance.
 */
#include "toolkit/text/rich_style_rule.h"

namespace {

const COLORREF CLR_NOT_SET = static_cast<COLORREF>(-1);

} // namespace

CExtRichStyleRule::CExtRichStyleRule()
{
    // The fields are declared without initialisers, so the numeric ones hold no defined value
    // until this call.
    Reset();
}

CExtRichStyleRule::CExtRichStyleRule(const CExtRichStyleRule& other)
{
    Reset();
    Assign(other);
}

CExtRichStyleRule& CExtRichStyleRule::operator=(const CExtRichStyleRule& other)
{
    Assign(other);
    return *this;
}

CExtRichStyleRule::~CExtRichStyleRule() = default;

// A rule with nothing declared still has an effect in ApplyTo: it puts the properties that are not
// inherited back to their initial values. A caller that skipped it would lose that.
bool CExtRichStyleRule::IsEmpty() const
{
    return false;
}

void CExtRichStyleRule::Reset()
{
    using namespace ext_rich_style;
#define EXT_RICH_STYLE_RESET_OWN(type, member, reset, merge) ext_rich_style::Set(member, reset);
#define EXT_RICH_STYLE_RESET(type, member, initial, reset, merge) ext_rich_style::Set(member, reset);
    EXT_RICH_STYLE_RULE_OWN_PROPERTIES(EXT_RICH_STYLE_RESET_OWN)
    EXT_RICH_STYLE_PROPERTIES(EXT_RICH_STYLE_RESET)
#undef EXT_RICH_STYLE_RESET
#undef EXT_RICH_STYLE_RESET_OWN
}

void CExtRichStyleRule::Assign(const CExtRichStyleRule& o)
{
    if (this == &o)
        return;
#define EXT_RICH_STYLE_COPY_OWN(type, member, reset, merge) ext_rich_style::Copy(member, o.member);
#define EXT_RICH_STYLE_COPY(type, member, initial, reset, merge) ext_rich_style::Copy(member, o.member);
    EXT_RICH_STYLE_RULE_OWN_PROPERTIES(EXT_RICH_STYLE_COPY_OWN)
    EXT_RICH_STYLE_PROPERTIES(EXT_RICH_STYLE_COPY)
#undef EXT_RICH_STYLE_COPY
#undef EXT_RICH_STYLE_COPY_OWN
}

void CExtRichStyleRule::Merge(const CExtRichStyleRule& o)
{
    if (this == &o)
        return;
    using namespace ext_rich_style;
// The merge column decides per field whether o wins. With IfSet(0), a later weight of 700 replaces
// an earlier 400, while a later 0 leaves the 400 in place.
#define EXT_RICH_STYLE_MERGE_OWN(type, member, reset, merge) ext_rich_style::Merge(member, o.member, merge);
#define EXT_RICH_STYLE_MERGE(type, member, initial, reset, merge) ext_rich_style::Merge(member, o.member, merge);
    EXT_RICH_STYLE_RULE_OWN_PROPERTIES(EXT_RICH_STYLE_MERGE_OWN)
    EXT_RICH_STYLE_PROPERTIES(EXT_RICH_STYLE_MERGE)
#undef EXT_RICH_STYLE_MERGE
#undef EXT_RICH_STYLE_MERGE_OWN
}

namespace {

int ClampWeight(int nWeight)
{
    return nWeight < 100 ? 100 : nWeight > 900 ? 900 : nWeight;
}

// A tri-state flag of the rule: off for a negative value, on for a positive
// one, unchanged for 0.
void ApplyFlag(BYTE& nTarget, int nRule)
{
    if (nRule < 0)
        nTarget = FALSE;
    else if (nRule > 0)
        nTarget = TRUE;
}

// The rule's value, or the target's (already the parent's) for the inherit
// code.
void TakeOrInherit(int& nTarget, int nRule, int nInheritCode)
{
    if (nRule != nInheritCode)
        nTarget = nRule;
}

// The rule's value when it is set and not the inherit code; otherwise the
// target keeps the parent's.
void TakeIfSet(int& nTarget, int nRule, int nNotSet, int nInheritCode)
{
    if (nRule != nNotSet && nRule != nInheritCode)
        nTarget = nRule;
}

// A colour that the rule sets; -2 becomes -1.
void TakeColor(COLORREF& clrTarget, COLORREF clrRule)
{
    // A rule's -1 changes nothing, so this test has to come before the translation: only a rule's
    // -2 writes -1 into the target.
    if (clrRule == CLR_NOT_SET)
        return;
    clrTarget = clrRule == static_cast<COLORREF>(-2) ? CLR_NOT_SET : clrRule;
}

// Writes all four sides, so nothing of the parent's box survives. A rule of {-1, 4, -1, 2} over a
// parent's {8, 8, 8, 8} gives {0, 4, 0, 2}.
void TakeBox(RECT& rcTarget, const RECT& rcRule)
{
    rcTarget.left = rcRule.left >= 0 ? rcRule.left : 0;
    rcTarget.top = rcRule.top >= 0 ? rcRule.top : 0;
    rcTarget.right = rcRule.right >= 0 ? rcRule.right : 0;
    rcTarget.bottom = rcRule.bottom >= 0 ? rcRule.bottom : 0;
}

// Like TakeBox for two values, but the caller chooses what a negative one becomes: 0 for spacing
// and spans, -1 for the extents, which keeps it distinct from a size of 0.
void TakeSize(SIZE& sizeTarget, const SIZE& sizeRule, LONG nFallback)
{
    sizeTarget.cx = sizeRule.cx >= 0 ? sizeRule.cx : nFallback;
    sizeTarget.cy = sizeRule.cy >= 0 ? sizeRule.cy : nFallback;
}

} // namespace

// parent is read again in step 4, after target has been changed, so the two must be different
// objects.
void CExtRichStyleRule::ApplyTo(const CExtRichStyleDescription& parent, CExtRichStyleDescription& target) const
{
    // 1. What no step below changes is inherited.
    target.Assign(parent);
    target.m_nPosition = 3;

    // 2. The font.
    LOGFONTA& lf = target.m_font.m_lf;
    if (m_nFontWeight != 0)
        lf.lfWeight = ClampWeight(m_nFontWeight);
    // Comes after the absolute weight, so the delta works on the rule's own weight if there is one
    // and otherwise on the parent's: inherited 400 with +300 gives 700, inherited 700 gives 1000,
    // clamped to 900.
    if (m_nFontWeightDelta != 0)
        lf.lfWeight = ClampWeight(lf.lfWeight + m_nFontWeightDelta);
    ApplyFlag(lf.lfItalic, m_nItalic);
    ApplyFlag(lf.lfUnderline, m_nUnderline);
    ApplyFlag(lf.lfStrikeOut, m_nStrikeOut);
    if (!m_strFontFace.IsEmpty())
        ::lstrcpynA(lf.lfFaceName, m_strFontFace, LF_FACESIZE); // a longer name is cut
    if (m_nWordSpacing > RICH_STYLE_NOT_SET)
        target.m_nWordSpacing = m_nWordSpacing;
    if (m_nLetterSpacing > RICH_STYLE_NOT_SET)
        target.m_nLetterSpacing = m_nLetterSpacing;
    for (POSITION pos = m_listQuotes.GetHeadPosition(); pos != nullptr;)
        target.m_listQuotes.AddTail(m_listQuotes.GetNext(pos));
    // A negative lfHeight asks for the character height rather than the cell height, so 16 pixels
    // is stored as -16. Width 0 lets the font mapper choose a matching width; an inherited one
    // would distort the new size.
    if (m_nFontSize != 0)
    {
        lf.lfWidth = 0;
        lf.lfHeight = -m_nFontSize;
    }
    if (m_dLineHeightFactor != 1.0)
        target.m_font.m_dLineHeightFactor = m_dLineHeightFactor;
    if (m_nLineHeight >= 0)
        target.m_font.m_nLineHeight = m_nLineHeight;
    // Scales whatever height is in place after the absolute size above: -16 with 1.5 gives -24.
    // The product is bounded before the cast because converting a double outside the range of LONG
    // is undefined. The cast cuts the fraction, so -22.5 becomes -22.
    if (m_dFontSizeFactor != 1.0)
    {
        lf.lfWidth = 0;
        const double dHeight = lf.lfHeight * m_dFontSizeFactor;
        LONG nHeight = dHeight >= 2147483647.0    ? 2147483647
                       : dHeight <= -2147483647.0 ? -2147483647
                                                  : static_cast<LONG>(dHeight);
        // Gives a character height whatever sign came in: an inherited cell height of 20 with
        // factor 1.5 ends as -30.
        lf.lfHeight = nHeight > 0 ? -nHeight : nHeight;
    }

    // 3. Alignment and transformation, when set.
    TakeIfSet(target.m_nTextAlign, m_nTextAlign, -1, -1);
    TakeIfSet(target.m_nVerticalAlign, m_nVerticalAlign, -1, -1);
    TakeIfSet(target.m_nTextTransform, m_nTextTransform, -1, -1);

    // 4. Properties that are not inherited: the rule's value or the initial
    // one, unless the rule asks for the parent's.
    TakeOrInherit(target.m_nWhiteSpace, m_nWhiteSpace, 5);
    // Any value but the inherit code is written, even the one Reset left, which stops an
    // undeclared display from passing down. It must be settled before step 5, which tests the
    // target's display, so an inherited 16 counts there too.
    TakeOrInherit(target.m_nDisplay, m_nDisplay, 17);
    TakeOrInherit(target.m_nOverflow, m_nOverflow, 4);
    target.m_nScrollBarH = m_nScrollBarH;
    target.m_nScrollBarV = m_nScrollBarV;
    TakeOrInherit(target.m_nFloat, m_nFloat, 3);
    TakeOrInherit(target.m_nDelayedDraw, m_nDelayedDraw, 1);
    TakeOrInherit(target.m_nScrollBarType, m_nScrollBarType, 1);
    for (int i = 0; i < 4; ++i)
        TakeOrInherit(target.m_nBorderStyle[i], m_nBorderStyle[i], 2);
    // Code 2 keeps the parent's kind, and step 9 then leaves the colour alone too, so kind and
    // colour stay a pair.
    TakeOrInherit(target.m_nBackgroundColorKind, m_nBackgroundColorKind, 2);
    TakeBox(target.m_rcPadding, m_rcPadding);
    TakeBox(target.m_rcBorderWidth, m_rcBorderWidth);
    TakeBox(target.m_rcMargin, m_rcMargin);
    TakeBox(target.m_rcCellPadding, m_rcCellPadding);
    TakeBox(target.m_rcClip, m_rcClip);
    TakeBox(target.m_rcSlice, m_rcSlice);
    TakeBox(target.m_rcBackgroundSlice, m_rcBackgroundSlice);
    TakeBox(target.m_rcBackgroundExtend, m_rcBackgroundExtend);
    TakeSize(target.m_sizeCellSpacing, m_sizeCellSpacing, 0);
    TakeSize(target.m_sizeSpan, m_sizeSpan, 0);
    target.m_ptBackgroundPosition.x = m_ptBackgroundPosition.x >= 0 ? m_ptBackgroundPosition.x : 0;
    target.m_ptBackgroundPosition.y = m_ptBackgroundPosition.y >= 0 ? m_ptBackgroundPosition.y : 0;
    TakeSize(target.m_sizeExtent, m_sizeExtent, -1);
    TakeSize(target.m_sizeExtentPercent, m_sizeExtentPercent, -1);
    // Read from parent, since the target's copy was overwritten with 3 in step 1.
    target.m_nPosition = m_nPosition == 4 ? parent.m_nPosition : m_nPosition;

    // 5. A dock side counts only for an item docked by its display.
    if (target.m_nDisplay == 16 && m_nDockSide != 0)
        target.m_nDockSide = m_nDockSide;

    // 6. Properties that are inherited unless the rule sets them.
    TakeIfSet(target.m_nOutlineStyle, m_nOutlineStyle, 0, 9);
    // The third argument is the not-set value, the fourth the inherit code, and both differ per
    // property. Here 1 means not given and 2 inherit, so 0 is a real value and is written.
    TakeIfSet(target.m_nListStylePosition, m_nListStylePosition, 1, 2);
    TakeIfSet(target.m_nListStyleType, m_nListStyleType, -1, 12);
    TakeIfSet(target.m_nVisibility, m_nVisibility, 0, 3);
    TakeIfSet(target.m_nBorderCollapse, m_nBorderCollapse, 1, 2);
    TakeIfSet(target.m_nCaptionSide, m_nCaptionSide, 0, 2);
    TakeIfSet(target.m_nEmptyCells, m_nEmptyCells, 1, 2);
    TakeIfSet(target.m_nTableLayout, m_nTableLayout, 0, 2);
    TakeIfSet(target.m_nNoShade, m_nNoShade, 0, 0);
    TakeIfSet(target.m_nListNavigation, m_nListNavigation, 0, 0);
    TakeIfSet(target.m_nFocusEnsureVisibility, m_nFocusEnsureVisibility, 0, 0);
    TakeIfSet(target.m_nDrawMethod, m_nDrawMethod, -1, -1);
    TakeIfSet(target.m_nBackgroundDrawMethod, m_nBackgroundDrawMethod, -1, -1);
    if (m_nTextIndent >= 0)
        target.m_nTextIndent = m_nTextIndent;
    TakeColor(target.m_clrText, m_clrText);
    // Reset leaves these at 0, which TakeColor takes for a set colour, so the parent's border
    // colour stays only on a side where the rule holds -1.
    for (int i = 0; i < 4; ++i)
        TakeColor(target.m_clrBorder[i], m_clrBorder[i]);
    TakeColor(target.m_clrOutline, m_clrOutline);
    if (m_nListStart >= 0)
        target.m_nListStart = m_nListStart;
    if (m_nTransparency >= 0)
        target.m_nTransparency = m_nTransparency;
    if (m_nBackgroundTransparency >= 0)
        target.m_nBackgroundTransparency = m_nBackgroundTransparency;
    if (m_nOutlineWidth != 0)
        target.m_nOutlineWidth = m_nOutlineWidth;
    if (m_nMaxHeight >= 0)
        target.m_nMaxHeight = m_nMaxHeight;
    if (m_nMaxWidth >= 0)
        target.m_nMaxWidth = m_nMaxWidth;
    if (m_nMinHeight >= 0)
        target.m_nMinHeight = m_nMinHeight;
    if (m_nMinWidth >= 0)
        target.m_nMinWidth = m_nMinWidth;
    // Each axis counts by itself: {4, -1} sets the horizontal spacing to 4 and keeps the inherited
    // vertical one.
    if (m_sizeBorderSpacing.cx != -1)
        target.m_sizeBorderSpacing.cx = m_sizeBorderSpacing.cx;
    if (m_sizeBorderSpacing.cy != -1)
        target.m_sizeBorderSpacing.cy = m_sizeBorderSpacing.cy;
    if (m_dMaxHeightPercent >= 0.0)
        target.m_dMaxHeightPercent = m_dMaxHeightPercent;
    if (m_dMaxWidthPercent >= 0.0)
        target.m_dMaxWidthPercent = m_dMaxWidthPercent;
    if (m_dMinHeightPercent >= 0.0)
        target.m_dMinHeightPercent = m_dMinHeightPercent;
    if (m_dMinWidthPercent >= 0.0)
        target.m_dMinWidthPercent = m_dMinWidthPercent;
    if (!m_strContent.IsEmpty())
        target.m_strContent = m_strContent;
    if (!m_strContentBefore.IsEmpty())
        target.m_strContentBefore = m_strContentBefore;
    if (!m_strContentAfter.IsEmpty())
        target.m_strContentAfter = m_strContentAfter;
    if (!m_strListStyleImage.IsEmpty() && m_strListStyleImage.CompareNoCase("inherit") != 0)
        target.m_strListStyleImage = m_strListStyleImage;
    TakeIfSet(target.m_nFocusOnMakeSelected, m_nFocusOnMakeSelected, 0, 0);
    TakeIfSet(target.m_nFocusOnMakeUnselectedSibling, m_nFocusOnMakeUnselectedSibling, 0, 0);
    TakeIfSet(target.m_nFocusOffMakeUnselected, m_nFocusOffMakeUnselected, 0, 0);
    TakeIfSet(target.m_nFocusOffMakeUnselectedSibling, m_nFocusOffMakeUnselectedSibling, 0, 0);
    target.m_states.Merge(m_states);

    // 7. Cursor, clip and stacking: the inherit codes keep the parent's.
    if (m_nCursor != 1 && m_nCursor != 18)
    {
        target.m_nCursor = m_nCursor;
        if (m_nCursor == 0)
            target.m_strCursorUrl = m_strCursorUrl;
    }
    if (m_nClipKind != 1 && m_nClipKind != 2)
        target.m_nClipKind = m_nClipKind;
    if (m_nZIndexKind == 2)
    {
        // Kind and number are taken together. With another kind both stay the parent's, so a
        // number given without kind 2 has no effect.
        target.m_nZIndexKind = 2;
        target.m_nZIndex = m_nZIndex;
    }

    // 8. Offsets: the parent's only for an inherited position.
    if (m_nPosition != 4)
    {
        // Drops the parent's offsets before the rule's are merged in. Otherwise a parent with a
        // left offset of 40 would pass that 40 on to a child that gives none.
        const RECT rcNotSet = {RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET};
        target.m_rcOffset = rcNotSet;
        target.m_rcOffsetPercent = rcNotSet;
    }
    MergeSetSides(target.m_rcOffset, m_rcOffset);
    MergeSetSides(target.m_rcOffsetPercent, m_rcOffsetPercent);

    // 9. The background.
    if (m_nBackgroundPositionKind == 0)
    {
        target.m_nBackgroundRepeat = 3;
        target.m_nBackgroundAttachment = 0;
        target.m_nBackgroundPositionKind = 0;
        target.m_nBackgroundPosition = 0;
        target.m_strBackgroundImage.Empty();
    }
    else if (m_nBackgroundPositionKind != 4)
    {
        if (m_nBackgroundRepeat != 4)
            target.m_nBackgroundRepeat = m_nBackgroundRepeat;
        if (m_nBackgroundAttachment != 2)
            target.m_nBackgroundAttachment = m_nBackgroundAttachment;
        target.m_nBackgroundPositionKind = m_nBackgroundPositionKind;
        if (m_nBackgroundPosition != 0)
            target.m_nBackgroundPosition = m_nBackgroundPosition;
        // Unlike the list image above, an empty name is copied and so removes the inherited image;
        // only "inherit" keeps it.
        if (m_strBackgroundImage.CompareNoCase("inherit") != 0)
            target.m_strBackgroundImage = m_strBackgroundImage;
    }
    // Kind 1 writes its colour if it has one, kind 0 writes -2, and otherwise the parent's colour
    // stays. TakeColor would not do here, as it turns -2 into -1.
    if (m_nBackgroundColorKind == 1 && m_clrBackground != CLR_NOT_SET)
        target.m_clrBackground = m_clrBackground;
    else if (m_nBackgroundColorKind == 0)
        target.m_clrBackground = static_cast<COLORREF>(-2);
}
