#include "toolkit/text/rich_style_description.h"

#include <cstring>

namespace {

// Three-way comparison of a sequence of values: the first difference decides.
class CThreeWay
{
public:
    template <class T>
    CThreeWay& operator()(const T& a, const T& b)
    {
        if (m_nResult == 0)
            m_nResult = a < b ? -1 : (b < a ? 1 : 0);
        return *this;
    }
    CThreeWay& Rect(const RECT& a, const RECT& b)
    {
        return (*this)(a.left, b.left)(a.right, b.right)(a.top, b.top)(a.bottom, b.bottom);
    }
    CThreeWay& Size(const SIZE& a, const SIZE& b) { return (*this)(a.cx, b.cx)(a.cy, b.cy); }
    CThreeWay& Text(const CString& a, const CString& b)
    {
        if (m_nResult == 0)
        {
            const int n = std::strcmp(a, b);
            m_nResult = n < 0 ? -1 : (n > 0 ? 1 : 0);
        }
        return *this;
    }
    CThreeWay& Result(int nResult)
    {
        if (m_nResult == 0)
            m_nResult = nResult;
        return *this;
    }
    int Get() const { return m_nResult; }

private:
    int m_nResult = 0;
};

void SetRect(RECT& rc, int nValue)
{
    rc.left = rc.top = rc.right = rc.bottom = nValue;
}

void SetSize(SIZE& size, int nValue)
{
    size.cx = size.cy = nValue;
}

} // namespace

// ---------------------------------------------------------------------------

void CExtRichItemStates::Clear()
{
    m_nAfter = m_nBefore = m_nFirstChild = m_nFirstLetter = m_nFirstLine = STATE_NOT_SET;
    m_nDisabled = m_nActive = m_nFocus = m_nSelection = m_nHover = m_nPressed = STATE_NOT_SET;
    m_nReserved = m_nLink = m_nVisited = STATE_NOT_SET;
}

void CExtRichItemStates::ResetToDefault()
{
    Clear();
    m_nDisabled = m_nHover = m_nPressed = STATE_YES;
}

void CExtRichItemStates::Merge(const CExtRichItemStates& other)
{
    static int CExtRichItemStates::*const s_arrFlags[] = {
        &CExtRichItemStates::m_nAfter,       &CExtRichItemStates::m_nBefore,    &CExtRichItemStates::m_nFirstChild,
        &CExtRichItemStates::m_nFirstLetter, &CExtRichItemStates::m_nFirstLine, &CExtRichItemStates::m_nDisabled,
        &CExtRichItemStates::m_nActive,      &CExtRichItemStates::m_nFocus,     &CExtRichItemStates::m_nSelection,
        &CExtRichItemStates::m_nHover,       &CExtRichItemStates::m_nPressed,   &CExtRichItemStates::m_nReserved,
        &CExtRichItemStates::m_nLink,        &CExtRichItemStates::m_nVisited};
    static_assert(sizeof s_arrFlags / sizeof s_arrFlags[0] == 14, "fourteen flags");
    for (int CExtRichItemStates::*pFlag : s_arrFlags)
        if (other.*pFlag != STATE_NOT_SET)
            this->*pFlag = other.*pFlag;
}

// ---------------------------------------------------------------------------

CExtRichStyleDescription::CExtRichStyleDescription()
{
    InitFields();
}

CExtRichStyleDescription::CExtRichStyleDescription(const CExtRichStyleDescription& other)
{
    InitFields();
    Assign(other);
}

CExtRichStyleDescription& CExtRichStyleDescription::operator=(const CExtRichStyleDescription& other)
{
    Assign(other);
    return *this;
}

CExtRichStyleDescription::~CExtRichStyleDescription() {}

void CExtRichStyleDescription::InitFields()
{
    m_nTextAlign = 0;
    m_nVerticalAlign = 5;
    m_nWhiteSpace = 0;
    m_nBackgroundRepeat = 3;
    m_nBackgroundAttachment = 0;
    m_nBackgroundPosition = 0;
    m_nBackgroundPositionKind = 0;
    m_nBackgroundColorKind = 0;
    m_nOutlineStyle = 0;
    m_nListStylePosition = 1;
    m_nListStyleType = 2;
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
    m_nNoShade = 0;
    m_nListNavigation = 0;
    m_nDrawMethod = m_nBackgroundDrawMethod = -1;
    m_nFocusEnsureVisibility = 0;
    m_nDelayedDraw = 0;
    m_nScrollBarType = 0;
    m_ptBackgroundPosition.x = m_ptBackgroundPosition.y = 0;
    m_nTextIndent = 0;
    for (RECT* pRect : {&m_rcPadding, &m_rcBorderWidth, &m_rcMargin, &m_rcCellPadding, &m_rcClip, &m_rcSlice,
                        &m_rcBackgroundSlice, &m_rcBackgroundExtend})
        SetRect(*pRect, 0);
    SetSize(m_sizeCellSpacing, 0);
    SetSize(m_sizeExtent, -1);
    SetSize(m_sizeExtentPercent, -1);
    SetSize(m_sizeSpan, 1);
    m_clrText = static_cast<COLORREF>(-1);
    m_clrBackground = static_cast<COLORREF>(-1);
    for (int i = 0; i < 4; ++i)
    {
        m_clrBorder[i] = 0;
        m_nBorderStyle[i] = -1;
    }
    m_nListStart = 1;
    m_nTransparency = m_nBackgroundTransparency = 255;
    m_strBackgroundImage.Empty();
    m_strListStyleImage.Empty();
    m_strCursorUrl.Empty();
    m_strContent.Empty();
    m_nWordSpacing = m_nLetterSpacing = RICH_STYLE_NOT_SET;
    m_nTextTransform = -1;
    m_nOutlineWidth = 0;
    m_clrOutline = static_cast<COLORREF>(-1);
    m_nMaxHeight = m_nMaxWidth = m_nMinHeight = m_nMinWidth = -1;
    m_nListMarkerWidth = 0;
    m_dMaxHeightPercent = m_dMaxWidthPercent = m_dMinHeightPercent = m_dMinWidthPercent = -1.0;
    SetRect(m_rcOffset, RICH_STYLE_NOT_SET);
    SetRect(m_rcOffsetPercent, RICH_STYLE_NOT_SET);
    m_nZIndex = RICH_STYLE_NOT_SET;
    SetSize(m_sizeBorderSpacing, 0);
    m_strContentBefore.Empty();
    m_strContentAfter.Empty();
    m_states.ResetToDefault();
    m_nFocusOnMakeSelected = m_nFocusOnMakeUnselectedSibling = 0;
    m_nFocusOffMakeUnselected = m_nFocusOffMakeUnselectedSibling = 0;
}

void CExtRichStyleDescription::Reset()
{
    InitFields();
}

int CExtRichStyleDescription::Compare(const CExtRichStyleDescription& other) const
{
    const CExtRichStyleDescription& o = other;
    CThreeWay c;
    c.Result(m_font.Compare(o.m_font));
    c(m_nTextAlign, o.m_nTextAlign)(m_nVerticalAlign, o.m_nVerticalAlign)(m_nTextTransform, o.m_nTextTransform);
    c(m_nWhiteSpace, o.m_nWhiteSpace)(m_nBackgroundRepeat, o.m_nBackgroundRepeat);
    c(m_nBackgroundAttachment, o.m_nBackgroundAttachment)(m_nBackgroundPositionKind, o.m_nBackgroundPositionKind);
    c(m_nBackgroundColorKind, o.m_nBackgroundColorKind)(m_nBackgroundPosition, o.m_nBackgroundPosition);
    c(m_nOutlineStyle, o.m_nOutlineStyle);
    c(m_nListStylePosition, o.m_nListStylePosition)(m_nListStyleType, o.m_nListStyleType);
    c(m_nDisplay, o.m_nDisplay)(m_nDockSide, o.m_nDockSide)(m_nVisibility, o.m_nVisibility);
    c(m_nPosition, o.m_nPosition)(m_nOverflow, o.m_nOverflow)(m_nScrollBarH, o.m_nScrollBarH);
    c(m_nScrollBarV, o.m_nScrollBarV)(m_nFloat, o.m_nFloat)(m_nCursor, o.m_nCursor)(m_nClipKind, o.m_nClipKind);
    c(m_nZIndexKind, o.m_nZIndexKind)(m_nBorderCollapse, o.m_nBorderCollapse)(m_nCaptionSide, o.m_nCaptionSide);
    c(m_nEmptyCells, o.m_nEmptyCells)(m_nTableLayout, o.m_nTableLayout)(m_nNoShade, o.m_nNoShade);
    c(m_nListNavigation, o.m_nListNavigation)(m_nFocusEnsureVisibility, o.m_nFocusEnsureVisibility);
    c(m_nDelayedDraw, o.m_nDelayedDraw)(m_nScrollBarType, o.m_nScrollBarType)(m_nDrawMethod, o.m_nDrawMethod);
    c(m_nBackgroundDrawMethod, o.m_nBackgroundDrawMethod)(m_nTextIndent, o.m_nTextIndent);
    c.Rect(m_rcPadding, o.m_rcPadding).Rect(m_rcBorderWidth, o.m_rcBorderWidth).Rect(m_rcMargin, o.m_rcMargin);
    c.Rect(m_rcCellPadding, o.m_rcCellPadding).Rect(m_rcClip, o.m_rcClip).Rect(m_rcSlice, o.m_rcSlice);
    c.Rect(m_rcBackgroundSlice, o.m_rcBackgroundSlice).Rect(m_rcBackgroundExtend, o.m_rcBackgroundExtend);
    c.Rect(m_rcOffset, o.m_rcOffset).Rect(m_rcOffsetPercent, o.m_rcOffsetPercent);
    c.Size(m_sizeCellSpacing, o.m_sizeCellSpacing).Size(m_sizeExtent, o.m_sizeExtent);
    c.Size(m_sizeExtentPercent, o.m_sizeExtentPercent).Size(m_sizeSpan, o.m_sizeSpan);
    c(m_listQuotes.GetCount(), o.m_listQuotes.GetCount());
    for (POSITION pos = m_listQuotes.GetHeadPosition(), posOther = o.m_listQuotes.GetHeadPosition();
         c.Get() == 0 && pos != nullptr && posOther != nullptr;)
    {
        const CQuoutes& q = m_listQuotes.GetNext(pos);
        const CQuoutes& qOther = o.m_listQuotes.GetNext(posOther);
        c.Text(q.m_strOpen, qOther.m_strOpen).Text(q.m_strClose, qOther.m_strClose);
    }
    c(m_ptBackgroundPosition.x, o.m_ptBackgroundPosition.x)(m_ptBackgroundPosition.y, o.m_ptBackgroundPosition.y);
    c(m_clrText, o.m_clrText)(m_clrBackground, o.m_clrBackground);
    for (int i = 0; i < 4; ++i)
        c(m_clrBorder[i], o.m_clrBorder[i]);
    c(m_clrOutline, o.m_clrOutline);
    for (int i = 0; i < 4; ++i)
        c(m_nBorderStyle[i], o.m_nBorderStyle[i]);
    c(m_nListStart, o.m_nListStart)(m_nTransparency, o.m_nTransparency);
    c(m_nBackgroundTransparency, o.m_nBackgroundTransparency);
    c.Text(m_strBackgroundImage, o.m_strBackgroundImage).Text(m_strListStyleImage, o.m_strListStyleImage);
    c.Text(m_strCursorUrl, o.m_strCursorUrl).Text(m_strContent, o.m_strContent);
    c.Text(m_strContentBefore, o.m_strContentBefore).Text(m_strContentAfter, o.m_strContentAfter);
    c(m_nWordSpacing, o.m_nWordSpacing)(m_nLetterSpacing, o.m_nLetterSpacing)(m_nZIndex, o.m_nZIndex);
    c(m_nOutlineWidth, o.m_nOutlineWidth)(m_nMaxHeight, o.m_nMaxHeight)(m_nMaxWidth, o.m_nMaxWidth);
    c(m_nMinHeight, o.m_nMinHeight)(m_nMinWidth, o.m_nMinWidth)(m_nListMarkerWidth, o.m_nListMarkerWidth);
    c.Size(m_sizeBorderSpacing, o.m_sizeBorderSpacing);
    c(m_dMaxHeightPercent, o.m_dMaxHeightPercent)(m_dMaxWidthPercent, o.m_dMaxWidthPercent);
    c(m_dMinHeightPercent, o.m_dMinHeightPercent)(m_dMinWidthPercent, o.m_dMinWidthPercent);
    c(m_nFocusOnMakeSelected, o.m_nFocusOnMakeSelected);
    c(m_nFocusOnMakeUnselectedSibling, o.m_nFocusOnMakeUnselectedSibling);
    c(m_nFocusOffMakeUnselected, o.m_nFocusOffMakeUnselected);
    c(m_nFocusOffMakeUnselectedSibling, o.m_nFocusOffMakeUnselectedSibling);
    return c.Get();
}

void CExtRichStyleDescription::Assign(const CExtRichStyleDescription& other)
{
    if (&other == this)
        return;
    const CExtRichStyleDescription& o = other;
    m_font.Assign(o.m_font);
    m_nTextAlign = o.m_nTextAlign;
    m_nVerticalAlign = o.m_nVerticalAlign;
    m_nWhiteSpace = o.m_nWhiteSpace;
    m_nBackgroundRepeat = o.m_nBackgroundRepeat;
    m_nBackgroundAttachment = o.m_nBackgroundAttachment;
    m_nBackgroundPosition = o.m_nBackgroundPosition;
    m_nBackgroundPositionKind = o.m_nBackgroundPositionKind;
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
    m_nDrawMethod = o.m_nDrawMethod;
    m_nBackgroundDrawMethod = o.m_nBackgroundDrawMethod;
    m_nFocusEnsureVisibility = o.m_nFocusEnsureVisibility;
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
    m_nWordSpacing = o.m_nWordSpacing;
    m_nLetterSpacing = o.m_nLetterSpacing;
    m_nTextTransform = o.m_nTextTransform;
    m_nOutlineWidth = o.m_nOutlineWidth;
    m_clrOutline = o.m_clrOutline;
    m_nMaxHeight = o.m_nMaxHeight;
    m_nMaxWidth = o.m_nMaxWidth;
    m_nMinHeight = o.m_nMinHeight;
    m_nMinWidth = o.m_nMinWidth;
    m_nListMarkerWidth = o.m_nListMarkerWidth;
    m_dMaxHeightPercent = o.m_dMaxHeightPercent;
    m_dMaxWidthPercent = o.m_dMaxWidthPercent;
    m_dMinHeightPercent = o.m_dMinHeightPercent;
    m_dMinWidthPercent = o.m_dMinWidthPercent;
    m_rcOffset = o.m_rcOffset;
    m_rcOffsetPercent = o.m_rcOffsetPercent;
    m_listQuotes.RemoveAll();
    for (POSITION pos = o.m_listQuotes.GetHeadPosition(); pos != nullptr;)
        m_listQuotes.AddTail(o.m_listQuotes.GetNext(pos));
    m_nZIndex = o.m_nZIndex;
    m_sizeBorderSpacing = o.m_sizeBorderSpacing;
    m_strContentBefore = o.m_strContentBefore;
    m_strContentAfter = o.m_strContentAfter;
    m_states = o.m_states;
    m_nFocusOnMakeSelected = o.m_nFocusOnMakeSelected;
    m_nFocusOnMakeUnselectedSibling = o.m_nFocusOnMakeUnselectedSibling;
    m_nFocusOffMakeUnselected = o.m_nFocusOffMakeUnselected;
    m_nFocusOffMakeUnselectedSibling = o.m_nFocusOffMakeUnselectedSibling;
}

HFONT CExtRichStyleDescription::CreateFontHandle(int nAngle, bool bUnderline) const
{
    return m_font.CreateFontHandle(nAngle, bUnderline);
}

const CExtRichStyleDescription& CExtRichStyleDescription::GetDefault()
{
    static const CExtRichStyleDescription s_default;
    return s_default;
}

RECT& MergeSetSides(RECT& rcTarget, const RECT& rcSource)
{
    if (rcSource.left != RICH_STYLE_NOT_SET)
        rcTarget.left = rcSource.left;
    if (rcSource.top != RICH_STYLE_NOT_SET)
        rcTarget.top = rcSource.top;
    if (rcSource.right != RICH_STYLE_NOT_SET)
        rcTarget.right = rcSource.right;
    if (rcSource.bottom != RICH_STYLE_NOT_SET)
        rcTarget.bottom = rcSource.bottom;
    return rcTarget;
}
