#include "toolkit/text/rich_style_rule.h"

namespace {

const COLORREF CLR_NOT_SET = static_cast<COLORREF>(-1);

void SetBox(RECT& rc, int nValue)
{
    rc.left = rc.top = rc.right = rc.bottom = nValue;
}

void SetSize(SIZE& size, int nValue)
{
    size.cx = size.cy = nValue;
}

// Overlays the values that are zero or more.
template <class T>
void MergeNonNegative(T& target, T source)
{
    if (source >= 0)
        target = source;
}

void MergeNonNegative(RECT& rcTarget, const RECT& rcSource)
{
    MergeNonNegative(rcTarget.left, rcSource.left);
    MergeNonNegative(rcTarget.top, rcSource.top);
    MergeNonNegative(rcTarget.right, rcSource.right);
    MergeNonNegative(rcTarget.bottom, rcSource.bottom);
}

void MergeNonNegative(SIZE& sizeTarget, const SIZE& sizeSource)
{
    MergeNonNegative(sizeTarget.cx, sizeSource.cx);
    MergeNonNegative(sizeTarget.cy, sizeSource.cy);
}

// Overlays a value that differs from its not-set value.
template <class T>
void MergeIfSet(T& target, const T& source, const T& notSet)
{
    if (source != notSet)
        target = source;
}

void MergeIfSet(RECT& rcTarget, const RECT& rcSource, LONG nNotSet)
{
    MergeIfSet(rcTarget.left, rcSource.left, nNotSet);
    MergeIfSet(rcTarget.top, rcSource.top, nNotSet);
    MergeIfSet(rcTarget.right, rcSource.right, nNotSet);
    MergeIfSet(rcTarget.bottom, rcSource.bottom, nNotSet);
}

// Fills a value only while this rule has none: the first rule that sets it
// wins.
void MergeFirstWins(int& nTarget, int nSource, int nNotSet)
{
    if (nTarget == nNotSet)
        nTarget = nSource;
}

void MergeString(CString& strTarget, const CString& strSource, bool bInheritGivesWay)
{
    if (!strSource.IsEmpty() || (bInheritGivesWay && strTarget.CompareNoCase("inherit") == 0))
        strTarget = strSource;
}

void CopyQuotes(CExtRichStyleDescription::CQuoutesList& listTarget,
                const CExtRichStyleDescription::CQuoutesList& listSource)
{
    listTarget.RemoveAll();
    for (POSITION pos = listSource.GetHeadPosition(); pos != nullptr;)
        listTarget.AddTail(listSource.GetNext(pos));
}

} // namespace

CExtRichStyleRule::CExtRichStyleRule()
{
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

bool CExtRichStyleRule::IsEmpty() const
{
    return false;
}

void CExtRichStyleRule::Reset()
{
    m_nFontWeight = m_nFontWeightDelta = 0;
    m_nItalic = m_nUnderline = m_nStrikeOut = 0;
    m_strFontFace.Empty();
    m_nFontSize = 0;
    m_dFontSizeFactor = 1.0;
    m_nTextAlign = m_nVerticalAlign = m_nTextTransform = -1;
    m_nWhiteSpace = 5;
    m_nBackgroundRepeat = 3;
    m_nBackgroundAttachment = 0;
    m_nBackgroundPositionKind = 0;
    m_nBackgroundPosition = 0;
    m_nBackgroundColorKind = 0;
    m_nOutlineStyle = 0;
    m_nListStylePosition = 1;
    m_nListStyleType = -1;
    m_nDisplay = 2;
    m_nDockSide = 0;
    m_nVisibility = 0;
    m_nPosition = 3;
    m_nOverflow = 0;
    m_nScrollBarH = m_nScrollBarV = 0;
    m_nFloat = 2;
    m_nCursor = 1;
    m_nClipKind = 1;
    m_nZIndexKind = 0;
    m_nBorderCollapse = 1;
    m_nCaptionSide = 0;
    m_nEmptyCells = 1;
    m_nTableLayout = 0;
    m_nNoShade = m_nListNavigation = m_nFocusEnsureVisibility = 0;
    m_nDrawMethod = m_nBackgroundDrawMethod = -1;
    m_nDelayedDraw = m_nScrollBarType = 0;
    m_ptBackgroundPosition.x = m_ptBackgroundPosition.y = -1;
    m_nTextIndent = -1;
    SetBox(m_rcPadding, -1);
    SetBox(m_rcBorderWidth, -1);
    SetBox(m_rcMargin, -1);
    SetBox(m_rcCellPadding, -1);
    SetBox(m_rcClip, -1);
    SetBox(m_rcSlice, -1);
    SetBox(m_rcBackgroundSlice, -1);
    SetBox(m_rcBackgroundExtend, -1);
    SetSize(m_sizeCellSpacing, -1);
    SetSize(m_sizeExtent, -1);
    SetSize(m_sizeExtentPercent, -1);
    SetSize(m_sizeSpan, -1);
    m_clrText = m_clrBackground = CLR_NOT_SET;
    for (int i = 0; i < 4; ++i)
    {
        m_clrBorder[i] = 0;
        m_nBorderStyle[i] = -1;
    }
    m_nListStart = -1;
    m_nTransparency = m_nBackgroundTransparency = -1;
    m_strBackgroundImage.Empty();
    m_strListStyleImage.Empty();
    m_strCursorUrl.Empty();
    m_strContent.Empty();
    m_nLineHeight = -1;
    m_dLineHeightFactor = 1.0;
    m_nWordSpacing = m_nLetterSpacing = m_nZIndex = RICH_STYLE_NOT_SET;
    m_nOutlineWidth = 0;
    m_clrOutline = CLR_NOT_SET;
    m_nMaxHeight = m_nMaxWidth = m_nMinHeight = m_nMinWidth = -1;
    m_dMaxHeightPercent = m_dMaxWidthPercent = m_dMinHeightPercent = m_dMinWidthPercent = -1.0;
    SetBox(m_rcOffset, RICH_STYLE_NOT_SET);
    SetBox(m_rcOffsetPercent, RICH_STYLE_NOT_SET);
    m_listQuotes.RemoveAll();
    SetSize(m_sizeBorderSpacing, -1);
    m_strContentBefore.Empty();
    m_strContentAfter.Empty();
    m_states.Clear();
    m_nFocusOnMakeSelected = m_nFocusOnMakeUnselectedSibling = 0;
    m_nFocusOffMakeUnselected = m_nFocusOffMakeUnselectedSibling = 0;
}

void CExtRichStyleRule::Assign(const CExtRichStyleRule& o)
{
    if (this == &o)
        return;
    m_nFontWeight = o.m_nFontWeight;
    m_nFontWeightDelta = o.m_nFontWeightDelta;
    m_nItalic = o.m_nItalic;
    m_nUnderline = o.m_nUnderline;
    m_nStrikeOut = o.m_nStrikeOut;
    m_strFontFace = o.m_strFontFace;
    m_nFontSize = o.m_nFontSize;
    m_dFontSizeFactor = o.m_dFontSizeFactor;
    m_nTextAlign = o.m_nTextAlign;
    m_nVerticalAlign = o.m_nVerticalAlign;
    m_nTextTransform = o.m_nTextTransform;
    m_nWhiteSpace = o.m_nWhiteSpace;
    m_nBackgroundRepeat = o.m_nBackgroundRepeat;
    m_nBackgroundAttachment = o.m_nBackgroundAttachment;
    m_nBackgroundPositionKind = o.m_nBackgroundPositionKind;
    m_nBackgroundPosition = o.m_nBackgroundPosition;
    m_nBackgroundColorKind = o.m_nBackgroundColorKind;
    m_nOutlineStyle = o.m_nOutlineStyle;
    m_nListStylePosition = o.m_nListStylePosition;
    m_nListStyleType = o.m_nListStyleType;
    m_nDisplay = o.m_nDisplay;
    m_nDockSide = o.m_nDockSide;
    m_nVisibility = o.m_nVisibility;
    m_nPosition = o.m_nPosition;
    m_nOverflow = o.m_nOverflow;
    m_nScrollBarH = o.m_nScrollBarH;
    m_nScrollBarV = o.m_nScrollBarV;
    m_nFloat = o.m_nFloat;
    m_nCursor = o.m_nCursor;
    m_nClipKind = o.m_nClipKind;
    m_nZIndexKind = o.m_nZIndexKind;
    m_nBorderCollapse = o.m_nBorderCollapse;
    m_nCaptionSide = o.m_nCaptionSide;
    m_nEmptyCells = o.m_nEmptyCells;
    m_nTableLayout = o.m_nTableLayout;
    m_nNoShade = o.m_nNoShade;
    m_nListNavigation = o.m_nListNavigation;
    m_nFocusEnsureVisibility = o.m_nFocusEnsureVisibility;
    m_nDrawMethod = o.m_nDrawMethod;
    m_nBackgroundDrawMethod = o.m_nBackgroundDrawMethod;
    m_nDelayedDraw = o.m_nDelayedDraw;
    m_nScrollBarType = o.m_nScrollBarType;
    m_ptBackgroundPosition = o.m_ptBackgroundPosition;
    m_nTextIndent = o.m_nTextIndent;
    m_rcPadding = o.m_rcPadding;
    m_rcBorderWidth = o.m_rcBorderWidth;
    m_rcMargin = o.m_rcMargin;
    m_rcCellPadding = o.m_rcCellPadding;
    m_rcClip = o.m_rcClip;
    m_rcSlice = o.m_rcSlice;
    m_rcBackgroundSlice = o.m_rcBackgroundSlice;
    m_rcBackgroundExtend = o.m_rcBackgroundExtend;
    m_sizeCellSpacing = o.m_sizeCellSpacing;
    m_sizeExtent = o.m_sizeExtent;
    m_sizeExtentPercent = o.m_sizeExtentPercent;
    m_sizeSpan = o.m_sizeSpan;
    m_clrText = o.m_clrText;
    m_clrBackground = o.m_clrBackground;
    for (int i = 0; i < 4; ++i)
    {
        m_clrBorder[i] = o.m_clrBorder[i];
        m_nBorderStyle[i] = o.m_nBorderStyle[i];
    }
    m_nListStart = o.m_nListStart;
    m_nTransparency = o.m_nTransparency;
    m_nBackgroundTransparency = o.m_nBackgroundTransparency;
    m_strBackgroundImage = o.m_strBackgroundImage;
    m_strListStyleImage = o.m_strListStyleImage;
    m_strCursorUrl = o.m_strCursorUrl;
    m_strContent = o.m_strContent;
    m_nLineHeight = o.m_nLineHeight;
    m_dLineHeightFactor = o.m_dLineHeightFactor;
    m_nWordSpacing = o.m_nWordSpacing;
    m_nLetterSpacing = o.m_nLetterSpacing;
    m_nZIndex = o.m_nZIndex;
    m_nOutlineWidth = o.m_nOutlineWidth;
    m_clrOutline = o.m_clrOutline;
    m_nMaxHeight = o.m_nMaxHeight;
    m_nMaxWidth = o.m_nMaxWidth;
    m_nMinHeight = o.m_nMinHeight;
    m_nMinWidth = o.m_nMinWidth;
    m_dMaxHeightPercent = o.m_dMaxHeightPercent;
    m_dMaxWidthPercent = o.m_dMaxWidthPercent;
    m_dMinHeightPercent = o.m_dMinHeightPercent;
    m_dMinWidthPercent = o.m_dMinWidthPercent;
    m_rcOffset = o.m_rcOffset;
    m_rcOffsetPercent = o.m_rcOffsetPercent;
    CopyQuotes(m_listQuotes, o.m_listQuotes);
    m_sizeBorderSpacing = o.m_sizeBorderSpacing;
    m_strContentBefore = o.m_strContentBefore;
    m_strContentAfter = o.m_strContentAfter;
    m_states = o.m_states;
    m_nFocusOnMakeSelected = o.m_nFocusOnMakeSelected;
    m_nFocusOnMakeUnselectedSibling = o.m_nFocusOnMakeUnselectedSibling;
    m_nFocusOffMakeUnselected = o.m_nFocusOffMakeUnselected;
    m_nFocusOffMakeUnselectedSibling = o.m_nFocusOffMakeUnselectedSibling;
}

void CExtRichStyleRule::Merge(const CExtRichStyleRule& o)
{
    if (this == &o)
        return;
    MergeIfSet(m_nFontWeight, o.m_nFontWeight, 0);
    MergeIfSet(m_nFontWeightDelta, o.m_nFontWeightDelta, 0);
    MergeIfSet(m_nItalic, o.m_nItalic, 0);
    MergeIfSet(m_nUnderline, o.m_nUnderline, 0);
    MergeIfSet(m_nStrikeOut, o.m_nStrikeOut, 0);
    MergeString(m_strFontFace, o.m_strFontFace, false);
    MergeIfSet(m_nFontSize, o.m_nFontSize, 0);
    MergeIfSet(m_dFontSizeFactor, o.m_dFontSizeFactor, 1.0);
    MergeIfSet(m_nTextAlign, o.m_nTextAlign, -1);
    MergeIfSet(m_nVerticalAlign, o.m_nVerticalAlign, -1);
    MergeIfSet(m_nTextTransform, o.m_nTextTransform, -1);
    MergeIfSet(m_nWhiteSpace, o.m_nWhiteSpace, 5);
    MergeIfSet(m_nBackgroundRepeat, o.m_nBackgroundRepeat, 3);
    MergeIfSet(m_nBackgroundAttachment, o.m_nBackgroundAttachment, 0);
    MergeIfSet(m_nBackgroundPositionKind, o.m_nBackgroundPositionKind, 0);
    MergeIfSet(m_nBackgroundPosition, o.m_nBackgroundPosition, 0);
    MergeFirstWins(m_nBackgroundColorKind, o.m_nBackgroundColorKind, 0);
    MergeIfSet(m_nOutlineStyle, o.m_nOutlineStyle, 0);
    MergeIfSet(m_nListStylePosition, o.m_nListStylePosition, 1);
    MergeIfSet(m_nListStyleType, o.m_nListStyleType, -1);
    MergeIfSet(m_nDisplay, o.m_nDisplay, 2);
    MergeFirstWins(m_nDockSide, o.m_nDockSide, 0);
    MergeIfSet(m_nVisibility, o.m_nVisibility, 0);
    MergeIfSet(m_nPosition, o.m_nPosition, 3);
    MergeIfSet(m_nOverflow, o.m_nOverflow, 0);
    MergeIfSet(m_nScrollBarH, o.m_nScrollBarH, 0);
    MergeIfSet(m_nScrollBarV, o.m_nScrollBarV, 0);
    MergeIfSet(m_nFloat, o.m_nFloat, 2);
    MergeIfSet(m_nCursor, o.m_nCursor, 1);
    MergeIfSet(m_nClipKind, o.m_nClipKind, 1);
    MergeIfSet(m_nZIndexKind, o.m_nZIndexKind, 0);
    MergeIfSet(m_nBorderCollapse, o.m_nBorderCollapse, 1);
    MergeIfSet(m_nCaptionSide, o.m_nCaptionSide, 0);
    MergeIfSet(m_nEmptyCells, o.m_nEmptyCells, 1);
    MergeIfSet(m_nTableLayout, o.m_nTableLayout, 0);
    MergeIfSet(m_nNoShade, o.m_nNoShade, 0);
    MergeIfSet(m_nListNavigation, o.m_nListNavigation, 0);
    MergeIfSet(m_nFocusEnsureVisibility, o.m_nFocusEnsureVisibility, 0);
    MergeIfSet(m_nDrawMethod, o.m_nDrawMethod, -1);
    MergeIfSet(m_nBackgroundDrawMethod, o.m_nBackgroundDrawMethod, -1);
    MergeFirstWins(m_nDelayedDraw, o.m_nDelayedDraw, 0);
    MergeFirstWins(m_nScrollBarType, o.m_nScrollBarType, 0);
    MergeNonNegative(m_ptBackgroundPosition.x, o.m_ptBackgroundPosition.x);
    MergeNonNegative(m_ptBackgroundPosition.y, o.m_ptBackgroundPosition.y);
    MergeNonNegative(m_nTextIndent, o.m_nTextIndent);
    MergeNonNegative(m_rcPadding, o.m_rcPadding);
    MergeNonNegative(m_rcBorderWidth, o.m_rcBorderWidth);
    MergeNonNegative(m_rcMargin, o.m_rcMargin);
    MergeNonNegative(m_rcCellPadding, o.m_rcCellPadding);
    MergeNonNegative(m_rcClip, o.m_rcClip);
    MergeNonNegative(m_rcSlice, o.m_rcSlice);
    MergeNonNegative(m_rcBackgroundSlice, o.m_rcBackgroundSlice);
    MergeNonNegative(m_rcBackgroundExtend, o.m_rcBackgroundExtend);
    MergeNonNegative(m_sizeCellSpacing, o.m_sizeCellSpacing);
    MergeNonNegative(m_sizeExtent, o.m_sizeExtent);
    MergeNonNegative(m_sizeExtentPercent, o.m_sizeExtentPercent);
    MergeNonNegative(m_sizeSpan, o.m_sizeSpan);
    MergeIfSet(m_clrText, o.m_clrText, CLR_NOT_SET);
    MergeIfSet(m_clrBackground, o.m_clrBackground, CLR_NOT_SET);
    for (int i = 0; i < 4; ++i)
    {
        MergeIfSet(m_clrBorder[i], o.m_clrBorder[i], CLR_NOT_SET);
        MergeIfSet(m_nBorderStyle[i], o.m_nBorderStyle[i], -1);
    }
    MergeNonNegative(m_nListStart, o.m_nListStart);
    MergeNonNegative(m_nTransparency, o.m_nTransparency);
    MergeNonNegative(m_nBackgroundTransparency, o.m_nBackgroundTransparency);
    MergeString(m_strBackgroundImage, o.m_strBackgroundImage, true);
    MergeString(m_strListStyleImage, o.m_strListStyleImage, true);
    MergeString(m_strCursorUrl, o.m_strCursorUrl, false);
    MergeString(m_strContent, o.m_strContent, false);
    MergeNonNegative(m_nLineHeight, o.m_nLineHeight);
    MergeIfSet(m_dLineHeightFactor, o.m_dLineHeightFactor, 1.0);
    MergeNonNegative(m_nWordSpacing, o.m_nWordSpacing);
    MergeNonNegative(m_nLetterSpacing, o.m_nLetterSpacing);
    MergeIfSet(m_nZIndex, o.m_nZIndex, RICH_STYLE_NOT_SET);
    MergeIfSet(m_nOutlineWidth, o.m_nOutlineWidth, 0);
    MergeIfSet(m_clrOutline, o.m_clrOutline, CLR_NOT_SET);
    MergeNonNegative(m_nMaxHeight, o.m_nMaxHeight);
    MergeNonNegative(m_nMaxWidth, o.m_nMaxWidth);
    MergeNonNegative(m_nMinHeight, o.m_nMinHeight);
    MergeNonNegative(m_nMinWidth, o.m_nMinWidth);
    MergeIfSet(m_dMaxHeightPercent, o.m_dMaxHeightPercent, -1.0);
    MergeIfSet(m_dMaxWidthPercent, o.m_dMaxWidthPercent, -1.0);
    MergeIfSet(m_dMinHeightPercent, o.m_dMinHeightPercent, -1.0);
    MergeIfSet(m_dMinWidthPercent, o.m_dMinWidthPercent, -1.0);
    MergeIfSet(m_rcOffset, o.m_rcOffset, RICH_STYLE_NOT_SET);
    MergeIfSet(m_rcOffsetPercent, o.m_rcOffsetPercent, RICH_STYLE_NOT_SET);
    if (!o.m_listQuotes.IsEmpty())
        CopyQuotes(m_listQuotes, o.m_listQuotes);
    MergeIfSet(m_sizeBorderSpacing.cx, o.m_sizeBorderSpacing.cx, -1L);
    MergeIfSet(m_sizeBorderSpacing.cy, o.m_sizeBorderSpacing.cy, -1L);
    MergeString(m_strContentBefore, o.m_strContentBefore, false);
    MergeString(m_strContentAfter, o.m_strContentAfter, false);
    m_states.Merge(o.m_states);
    MergeIfSet(m_nFocusOnMakeSelected, o.m_nFocusOnMakeSelected, 0);
    MergeIfSet(m_nFocusOnMakeUnselectedSibling, o.m_nFocusOnMakeUnselectedSibling, 0);
    MergeIfSet(m_nFocusOffMakeUnselected, o.m_nFocusOffMakeUnselected, 0);
    MergeIfSet(m_nFocusOffMakeUnselectedSibling, o.m_nFocusOffMakeUnselectedSibling, 0);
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
    if (clrRule == CLR_NOT_SET)
        return;
    clrTarget = clrRule == static_cast<COLORREF>(-2) ? CLR_NOT_SET : clrRule;
}

void TakeBox(RECT& rcTarget, const RECT& rcRule)
{
    rcTarget.left = rcRule.left >= 0 ? rcRule.left : 0;
    rcTarget.top = rcRule.top >= 0 ? rcRule.top : 0;
    rcTarget.right = rcRule.right >= 0 ? rcRule.right : 0;
    rcTarget.bottom = rcRule.bottom >= 0 ? rcRule.bottom : 0;
}

void TakeSize(SIZE& sizeTarget, const SIZE& sizeRule, LONG nFallback)
{
    sizeTarget.cx = sizeRule.cx >= 0 ? sizeRule.cx : nFallback;
    sizeTarget.cy = sizeRule.cy >= 0 ? sizeRule.cy : nFallback;
}

} // namespace

void CExtRichStyleRule::ApplyTo(const CExtRichStyleDescription& parent, CExtRichStyleDescription& target) const
{
    // 1. What no step below changes is inherited.
    target.Assign(parent);
    target.m_nPosition = 3;

    // 2. The font.
    LOGFONTA& lf = target.m_font.m_lf;
    if (m_nFontWeight != 0)
        lf.lfWeight = ClampWeight(m_nFontWeight);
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
    if (m_nFontSize != 0)
    {
        lf.lfWidth = 0;
        lf.lfHeight = -m_nFontSize;
    }
    if (m_dLineHeightFactor != 1.0)
        target.m_font.m_dLineHeightFactor = m_dLineHeightFactor;
    if (m_nLineHeight >= 0)
        target.m_font.m_nLineHeight = m_nLineHeight;
    if (m_dFontSizeFactor != 1.0)
    {
        lf.lfWidth = 0;
        const double dHeight = lf.lfHeight * m_dFontSizeFactor;
        LONG nHeight = dHeight >= 2147483647.0    ? 2147483647
                       : dHeight <= -2147483647.0 ? -2147483647
                                                  : static_cast<LONG>(dHeight);
        lf.lfHeight = nHeight > 0 ? -nHeight : nHeight;
    }

    // 3. Alignment and transformation, when set.
    TakeIfSet(target.m_nTextAlign, m_nTextAlign, -1, -1);
    TakeIfSet(target.m_nVerticalAlign, m_nVerticalAlign, -1, -1);
    TakeIfSet(target.m_nTextTransform, m_nTextTransform, -1, -1);

    // 4. Properties that are not inherited: the rule's value or the initial
    // one, unless the rule asks for the parent's.
    TakeOrInherit(target.m_nWhiteSpace, m_nWhiteSpace, 5);
    TakeOrInherit(target.m_nDisplay, m_nDisplay, 17);
    TakeOrInherit(target.m_nOverflow, m_nOverflow, 4);
    target.m_nScrollBarH = m_nScrollBarH;
    target.m_nScrollBarV = m_nScrollBarV;
    TakeOrInherit(target.m_nFloat, m_nFloat, 3);
    TakeOrInherit(target.m_nDelayedDraw, m_nDelayedDraw, 1);
    TakeOrInherit(target.m_nScrollBarType, m_nScrollBarType, 1);
    for (int i = 0; i < 4; ++i)
        TakeOrInherit(target.m_nBorderStyle[i], m_nBorderStyle[i], 2);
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
    target.m_nPosition = m_nPosition == 4 ? parent.m_nPosition : m_nPosition;

    // 5. A dock side counts only for an item docked by its display.
    if (target.m_nDisplay == 16 && m_nDockSide != 0)
        target.m_nDockSide = m_nDockSide;

    // 6. Properties that are inherited unless the rule sets them.
    TakeIfSet(target.m_nOutlineStyle, m_nOutlineStyle, 0, 9);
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
        target.m_nZIndexKind = 2;
        target.m_nZIndex = m_nZIndex;
    }

    // 8. Offsets: the parent's only for an inherited position.
    if (m_nPosition != 4)
    {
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
        if (m_strBackgroundImage.CompareNoCase("inherit") != 0)
            target.m_strBackgroundImage = m_strBackgroundImage;
    }
    if (m_nBackgroundColorKind == 1 && m_clrBackground != CLR_NOT_SET)
        target.m_clrBackground = m_clrBackground;
    else if (m_nBackgroundColorKind == 0)
        target.m_clrBackground = static_cast<COLORREF>(-2);
}
