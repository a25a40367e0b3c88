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

void CExtRichStyleRule::ApplyTo(const CExtRichStyleDescription& parent, CExtRichStyleDescription& target) const
{
    target.Assign(parent);
    target.m_nPosition = 3;
}
