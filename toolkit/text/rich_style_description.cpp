/*
 * Gives a rich style its starting values, its copy and a total sort order, all driven by two macro
 * lists. The property table, defined outside this source, feeds the initialising and the copying,
 * so a new property is picked up there by itself. The comparison order is written out by hand
 * here, and compile-time checks hold it against the table. The font and the list-marker width
 * stand outside the table and are handled by name. Item states and rectangles merge by one rule: a
 * value that is set replaces the target's, one that is not set leaves it alone.
 */
#include "toolkit/text/rich_style_description.h"

#include "toolkit/base/startup_order.h"

#include <cstring>

namespace {

// Three-way comparison of a sequence of values: the first difference decides.
class CThreeWay
{
public:
    // The general case needs nothing but operator< on the type. Structs, strings and arrays have
    // overloads of their own, which win over this one; a struct with neither an overload nor
    // operator< does not compile. COLORREF is unsigned, so a colour of -1 sorts after the real
    // colours.
    template <class T>
    CThreeWay& operator()(const T& a, const T& b)
    {
        // Once a difference is found the result stays fixed, so later calls in the chain may still
        // run but change nothing.
        if (m_nResult == 0)
            m_nResult = a < b ? -1 : (b < a ? 1 : 0);
        return *this;
    }
    // Rectangles left, right, top, bottom; pairs first then second member.
    CThreeWay& operator()(const RECT& a, const RECT& b)
    {
        return (*this)(a.left, b.left)(a.right, b.right)(a.top, b.top)(a.bottom, b.bottom);
    }
    CThreeWay& operator()(const SIZE& a, const SIZE& b) { return (*this)(a.cx, b.cx)(a.cy, b.cy); }
    CThreeWay& operator()(const POINT& a, const POINT& b) { return (*this)(a.x, b.x)(a.y, b.y); }
    template <class T, size_t N>
    CThreeWay& operator()(const T (&a)[N], const T (&b)[N])
    {
        // Runs to the end even after a difference: for {1, 5, 0} against {1, 3, 9} the second
        // element gives 1, and the third is then ignored.
        for (size_t i = 0; i < N; ++i)
            (*this)(a[i], b[i]);
        return *this;
    }
    // Byte-wise and case-sensitive.
    CThreeWay& operator()(const CString& a, const CString& b)
    {
        if (m_nResult == 0)
        {
            // The sign is reduced to -1, 0 or 1 because strcmp promises nothing about the size of
            // its result.
            const int n = std::strcmp(a, b);
            m_nResult = n < 0 ? -1 : (n > 0 ? 1 : 0);
        }
        return *this;
    }
    // The number of pairs, then pair by pair the opening and the closing
    // marks.
    CThreeWay& operator()(const CExtRichStyleDescription::CQuoutesList& a,
                          const CExtRichStyleDescription::CQuoutesList& b)
    {
        (*this)(a.GetCount(), b.GetCount());
        // With different counts the result is already decided and the body never runs, so a list
        // of one pair sorts before a list of two whatever their marks are.
        for (POSITION pos = a.GetHeadPosition(), posOther = b.GetHeadPosition();
             m_nResult == 0 && pos != nullptr && posOther != nullptr;)
        {
            // GetNext returns the current pair and moves the position on, so it is called once per
            // list in a pass to keep the two lists in step.
            const CExtRichStyleDescription::CQuoutes& q = a.GetNext(pos);
            const CExtRichStyleDescription::CQuoutes& qOther = b.GetNext(posOther);
            (*this)(q.m_strOpen, qOther.m_strOpen)(q.m_strClose, qOther.m_strClose);
        }
        return *this;
    }
    CThreeWay& operator()(const CExtRichFontDescription& a, const CExtRichFontDescription& b)
    {
        // The font's own result is taken over without being reduced to -1, 0 or 1, so callers
        // should test the sign.
        if (m_nResult == 0)
            m_nResult = a.Compare(b);
        return *this;
    }
    int Get() const { return m_nResult; }

private:
    // Zero means no difference so far; any other value is final.
    int m_nResult = 0;
};

// The order in which descriptions compare: it sorts them, so it is kept as
// it is, apart from the order of the table. Every property of the table but
// the states takes part (checked below), and so do the font and the
// list-marker width.
// clang-format off
#define EXT_RICH_STYLE_COMPARISON_ORDER(C)                                                                             \
    C(m_font)                                                                                                          \
    C(m_nTextAlign) C(m_nVerticalAlign) C(m_nTextTransform) C(m_nWhiteSpace) C(m_nBackgroundRepeat)                    \
    C(m_nBackgroundAttachment) C(m_nBackgroundPositionKind) C(m_nBackgroundColorKind) C(m_nBackgroundPosition)         \
    C(m_nOutlineStyle) C(m_nListStylePosition) C(m_nListStyleType) C(m_nDisplay) C(m_nDockSide) C(m_nVisibility)       \
    C(m_nPosition) C(m_nOverflow) C(m_nScrollBarH) C(m_nScrollBarV) C(m_nFloat) C(m_nCursor) C(m_nClipKind)            \
    C(m_nZIndexKind) C(m_nBorderCollapse) C(m_nCaptionSide) C(m_nEmptyCells) C(m_nTableLayout) C(m_nNoShade)           \
    C(m_nListNavigation) C(m_nFocusEnsureVisibility) C(m_nDelayedDraw) C(m_nScrollBarType) C(m_nDrawMethod)            \
    C(m_nBackgroundDrawMethod) C(m_nTextIndent)                                                                        \
    C(m_rcPadding) C(m_rcBorderWidth) C(m_rcMargin) C(m_rcCellPadding) C(m_rcClip) C(m_rcSlice)                        \
    C(m_rcBackgroundSlice) C(m_rcBackgroundExtend) C(m_rcOffset) C(m_rcOffsetPercent)                                  \
    C(m_sizeCellSpacing) C(m_sizeExtent) C(m_sizeExtentPercent) C(m_sizeSpan)                                          \
    C(m_listQuotes)                                                                                                    \
    C(m_ptBackgroundPosition)                                                                                          \
    C(m_clrText) C(m_clrBackground) C(m_clrBorder) C(m_clrOutline) C(m_nBorderStyle)                                   \
    C(m_nListStart) C(m_nTransparency) C(m_nBackgroundTransparency)                                                    \
    C(m_strBackgroundImage) C(m_strListStyleImage) C(m_strCursorUrl) C(m_strContent) C(m_strContentBefore)             \
    C(m_strContentAfter)                                                                                               \
    C(m_nWordSpacing) C(m_nLetterSpacing) C(m_nZIndex) C(m_nOutlineWidth) C(m_nMaxHeight) C(m_nMaxWidth)               \
    C(m_nMinHeight) C(m_nMinWidth) C(m_nListMarkerWidth) C(m_sizeBorderSpacing)                                        \
    C(m_dMaxHeightPercent) C(m_dMaxWidthPercent) C(m_dMinHeightPercent) C(m_dMinWidthPercent)                          \
    C(m_nFocusOnMakeSelected) C(m_nFocusOnMakeUnselectedSibling) C(m_nFocusOffMakeUnselected)                          \
    C(m_nFocusOffMakeUnselectedSibling)
// clang-format on

constexpr bool SameName(const char* a, const char* b)
{
    while (*a != 0 && *a == *b)
    {
        ++a;
        ++b;
    }
    // Both strings must end together: "m_rc" against "m_rcClip" stops at the end of the first,
    // where 0 differs from 'C', so a prefix does not count as equal.
    return *a == *b;
}

#define EXT_RICH_STYLE_NAME_OF(member) #member,
// The same list that generates the comparison is turned into strings here, so the checks below
// test the real order and not a second copy of it.
constexpr const char* kComparedNames[] = {EXT_RICH_STYLE_COMPARISON_ORDER(EXT_RICH_STYLE_NAME_OF)};
#undef EXT_RICH_STYLE_NAME_OF

constexpr bool IsCompared(const char* pszName)
{
    for (const char* pszCompared : kComparedNames)
        if (SameName(pszCompared, pszName))
            return true;
    return false;
}

// Every property but the states has its place in the order, and no name
// stands there twice: the table's properties without the states, with the
// font and the list-marker width.
#define EXT_RICH_STYLE_CHECK_COMPARED(type, member, initial, reset, merge) \
    static_assert(IsCompared(#member) || SameName(#member, "m_states"),    \
                  #member " has no place in the comparison order");
// Expands to one assertion per table property, so a property added to the table without a place in
// the order stops the build under its own name. The count that follows takes one off for the
// states and adds two for the font and the list-marker width: a table of 5 properties needs 6
// names, and a name repeated in the order would make 7.
EXT_RICH_STYLE_PROPERTIES(EXT_RICH_STYLE_CHECK_COMPARED)
#undef EXT_RICH_STYLE_CHECK_COMPARED
#define EXT_RICH_STYLE_COUNT(...) +1
static_assert(sizeof kComparedNames / sizeof kComparedNames[0] ==
                  0 EXT_RICH_STYLE_PROPERTIES(EXT_RICH_STYLE_COUNT) - 1 + 2,
              "every compared name once");
#undef EXT_RICH_STYLE_COUNT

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
    // Clearing has to come first, as it would wipe the three flags set next.
    Clear();
    m_nDisabled = m_nHover = m_nPressed = STATE_YES;
}

void CExtRichItemStates::Merge(const CExtRichItemStates& other)
{
    // Pointers to members let one loop apply the rule to the flags. A new flag needs an entry here
    // and in Clear; the assertion counts this list and not the fields of the class.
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
    // The font is not part of this step: its own constructor has already run.
    InitFields();
}

CExtRichStyleDescription::CExtRichStyleDescription(const CExtRichStyleDescription& other)
{
    // No member is copied in an initialiser list, so the fields get their starting values first
    // and Assign then copies over them.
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
    using namespace ext_rich_style;
// Uses the table's member and initial columns; the reset and merge columns are ignored here.
#define EXT_RICH_STYLE_INIT(type, member, initial, reset, merge) ext_rich_style::Set(member, initial);
    EXT_RICH_STYLE_PROPERTIES(EXT_RICH_STYLE_INIT)
#undef EXT_RICH_STYLE_INIT
    m_nListMarkerWidth = 0;
}

void CExtRichStyleDescription::Reset()
{
    InitFields();
}

int CExtRichStyleDescription::Compare(const CExtRichStyleDescription& other) const
{
    // The first differing member in the listed order decides: with equal fonts and text alignments
    // 1 and 2 the result is -1, whatever the colours are. The states take no part, so 0 does not
    // mean that two styles are identical.
    CThreeWay c;
#define EXT_RICH_STYLE_COMPARE(member) c(member, other.member);
    EXT_RICH_STYLE_COMPARISON_ORDER(EXT_RICH_STYLE_COMPARE)
#undef EXT_RICH_STYLE_COMPARE
    return c.Get();
}

void CExtRichStyleDescription::Assign(const CExtRichStyleDescription& other)
{
    // Assigning a style to itself returns before any member is touched.
    if (&other == this)
        return;
    m_font.Assign(other.m_font);
#define EXT_RICH_STYLE_COPY(type, member, initial, reset, merge) ext_rich_style::Copy(member, other.member);
    EXT_RICH_STYLE_PROPERTIES(EXT_RICH_STYLE_COPY)
#undef EXT_RICH_STYLE_COPY
    m_nListMarkerWidth = other.m_nListMarkerWidth;
}

HFONT CExtRichStyleDescription::CreateFontHandle(int nAngle, bool bUnderline) const
{
    return m_font.CreateFontHandle(nAngle, bUnderline);
}

const CExtRichStyleDescription& CExtRichStyleDescription::GetDefault()
{
    // Built on the first call and shared by later callers, who get a const reference and must copy
    // it to change anything. The mark after it is constructed once too, when the default style is
    // complete.
    static const CExtRichStyleDescription s_default;
    static ExtStartupMark s_mark(11, "default rich style description");
    return s_default;
}

RECT& MergeSetSides(RECT& rcTarget, const RECT& rcSource)
{
    // Sides are taken one by one: a target of 2 on each side merged with a source that sets just
    // left to 5 ends with left 5 and the others still 2.
    if (rcSource.left != RICH_STYLE_NOT_SET)
        rcTarget.left = rcSource.left;
    if (rcSource.top != RICH_STYLE_NOT_SET)
        rcTarget.top = rcSource.top;
    if (rcSource.right != RICH_STYLE_NOT_SET)
        rcTarget.right = rcSource.right;
    if (rcSource.bottom != RICH_STYLE_NOT_SET)
        rcTarget.bottom = rcSource.bottom;
    // The reference returned is the caller's own rectangle, changed in place.
    return rcTarget;
}
