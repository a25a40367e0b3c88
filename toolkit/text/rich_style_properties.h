// The style properties that a computed description (CExtRichStyleDescription)
// and a declared rule (CExtRichStyleRule) both carry, listed once. Both
// classes declare these members from the table and walk it to initialise,
// reset, copy and (the rule) merge them, so a property is added in one row.
//
// EXT_RICH_STYLE_PROPERTIES(X) calls X(type, member, initial, reset, merge)
// for each property:
//   type     the member's type;
//   member   its name, the same in both classes;
//   initial  the description's initial value (construction and Reset);
//   reset    the rule's value after Reset: its "not set" value, except the
//            border colours, which a reset rule gives as black;
//   merge    how the rule's Merge overlays another rule's value:
//              IfSet(v)      when the other's value is not v;
//              NonNegative   when the other's value is zero or more;
//              FirstWins(v)  the other's value, only while this one is v;
//              Text          a non-empty string;
//              Image         a non-empty string, or anything over "inherit";
//              NonEmptyList  a non-empty list replaces this one;
//              Flags         flag by flag (CExtRichItemStates::Merge).
// The values of a RECT, SIZE, POINT or array hold for each side, member or
// element. The comments give the description's codes, and the rule's inherit
// code where it has one (it asks for the parent's value when the rule is
// applied).
//
// Two walks keep orders of their own, which mean something: the comparison
// of descriptions (rich_style_description.cpp) and the application of a rule
// to its parent's style (rich_style_rule.cpp).
#pragma once

#include "framework/framework.h"

// Per side, in the order left, right, top, bottom.
typedef COLORREF CExtRichSideColors[4];
typedef int CExtRichSideCodes[4];

// clang-format off
#define EXT_RICH_STYLE_PROPERTIES(X)                                                                                   \
    /* 0 left, 1 center, 2 right, 3 justify, 4 justify with the last line, 5 justify right to left */                  \
    X(int, m_nTextAlign, 0, -1, IfSet(-1))                                                                             \
    /* 0 top, 1 text-top, 2 middle, 3 bottom, 4 text-bottom, 5 baseline, 6 sub, 7 super */                             \
    X(int, m_nVerticalAlign, 5, -1, IfSet(-1))                                                                         \
    /* 0 normal, 1 nowrap, 2 pre, 3 pre-line, 4 pre-wrap; inherit 5 */                                                 \
    X(int, m_nWhiteSpace, 0, 5, IfSet(5))                                                                              \
    /* 0 repeat, 1 repeat-x, 2 repeat-y, 3 no-repeat; inherit 4 */                                                     \
    X(int, m_nBackgroundRepeat, 3, 3, IfSet(3))                                                                        \
    /* 0 scroll, 1 fixed; inherit 2 */                                                                                 \
    X(int, m_nBackgroundAttachment, 0, 0, IfSet(0))                                                                    \
    /* keyword bits 0-1 horizontal (1 left, 2 center, 3 right), 2-3 vertical (4 top, 8 center, 12 bottom) */           \
    X(int, m_nBackgroundPosition, 0, 0, IfSet(0))                                                                      \
    /* 0 none, 1 keywords, 2 percentages, 3 pixels; a rule's 4 takes the parent's whole background */                  \
    X(int, m_nBackgroundPositionKind, 0, 0, IfSet(0))                                                                  \
    /* 0 transparent (a rule's: or not given), 1 colour given; inherit 2 */                                            \
    X(int, m_nBackgroundColorKind, 0, 0, FirstWins(0))                                                                 \
    /* 0 none, 1 dotted, 2 dashed, 3 solid, 4 double, 5 groove, 6 ridge, 7 inset, 8 outset; inherit 9 */               \
    X(int, m_nOutlineStyle, 0, 0, IfSet(0))                                                                            \
    /* list style: 0 inside, 1 outside; inherit 2 */                                                                   \
    X(int, m_nListStylePosition, 1, 1, IfSet(1))                                                                       \
    /* 0 none, 1 circle, 2 disc, 3 square, 4 decimal, 5 decimal-leading-zero, 6 lower-alpha, 7 upper-alpha,            \
       8 lower-latin, 9 upper-latin, 10 lower-roman, 11 upper-roman; inherit 12 */                                     \
    X(int, m_nListStyleType, 2, -1, IfSet(-1))                                                                         \
    /* 0 none, 1 block, 2 inline, 3 inline-block, 4 inline-table, 5 list-item, 6 run-in, 7 table, 8 table-caption,     \
       9 table-cell, 10 table-column, 11 table-column-group, 12 table-footer-group, 13 table-header-group,             \
       14 table-row, 15 table-row-group, 16 ui-dock; inherit 17 */                                                     \
    X(int, m_nDisplay, 2, 2, IfSet(2))                                                                                 \
    /* side of a docked item: 0 none, 1 top, 2 pre-top, 3 bottom, 4 pre-bottom, 5 left, 6 pre-left, 7 right,           \
       8 pre-right, 9 fill, 10 pre-fill */                                                                             \
    X(int, m_nDockSide, 0, 0, FirstWins(0))                                                                            \
    /* 0 visible, 1 hidden, 2 collapse; inherit 3 */                                                                   \
    X(int, m_nVisibility, 0, 0, IfSet(0))                                                                              \
    /* 0 absolute, 1 fixed, 2 relative, 3 static; inherit 4 */                                                         \
    X(int, m_nPosition, 3, 3, IfSet(3))                                                                                \
    /* 0 visible, 1 hidden, 2 scroll, 3 auto; inherit 4 */                                                             \
    X(int, m_nOverflow, 0, 0, IfSet(0))                                                                                \
    /* the scroll bars: 0 auto, 1 hidden, 2 visible */                                                                 \
    X(int, m_nScrollBarH, 0, 0, IfSet(0))                                                                              \
    X(int, m_nScrollBarV, 0, 0, IfSet(0))                                                                              \
    /* 0 left, 1 right, 2 none; inherit 3 */                                                                           \
    X(int, m_nFloat, 2, 2, IfSet(2))                                                                                   \
    /* 0 the image of m_strCursorUrl, 1 auto, 2 crosshair, 3 default, 4 e-resize, 5 help, 6 move, 7 n-resize,          \
       8 ne-resize, 9 nw-resize, 10 pointer, 11 progress, 12 s-resize, 13 se-resize, 14 sw-resize, 15 text,            \
       16 w-resize, 17 wait; inherit 18 */                                                                             \
    X(int, m_nCursor, 1, 1, IfSet(1))                                                                                  \
    /* 0 clip to m_rcClip, 1 auto; inherit 2 */                                                                        \
    X(int, m_nClipKind, 1, 1, IfSet(1))                                                                                \
    /* 0 auto, 2 the number in m_nZIndex; inherit 1 */                                                                 \
    X(int, m_nZIndexKind, 0, 0, IfSet(0))                                                                              \
    /* 0 collapse, 1 separate; inherit 2 */                                                                            \
    X(int, m_nBorderCollapse, 1, 1, IfSet(1))                                                                          \
    /* 0 top, 1 bottom; inherit 2 */                                                                                   \
    X(int, m_nCaptionSide, 0, 0, IfSet(0))                                                                             \
    /* 0 hide, 1 show; inherit 2 */                                                                                    \
    X(int, m_nEmptyCells, 1, 1, IfSet(1))                                                                              \
    /* 0 auto, 1 fixed; inherit 2 */                                                                                   \
    X(int, m_nTableLayout, 0, 0, IfSet(0))                                                                             \
    /* 1: a horizontal rule drawn without shading */                                                                   \
    X(int, m_nNoShade, 0, 0, IfSet(0))                                                                                 \
    /* 0 not set, 1 none, 2 along x, 3 along y, 4 both */                                                              \
    X(int, m_nListNavigation, 0, 0, IfSet(0))                                                                          \
    /* how an image (content, background) fills its box: -1 not set, 0 hollow, 1 center, 2 stretch,                    \
       3 tile horizontally, 4 vertically, 5 tile */                                                                    \
    X(int, m_nDrawMethod, -1, -1, IfSet(-1))                                                                           \
    X(int, m_nBackgroundDrawMethod, -1, -1, IfSet(-1))                                                                 \
    /* 0 not set, 1 no, 2 yes */                                                                                       \
    X(int, m_nFocusEnsureVisibility, 0, 0, IfSet(0))                                                                   \
    /* 0 default, 2 after the siblings, 3 before fixed and absolute items, 4 after them; inherit 1 */                  \
    X(int, m_nDelayedDraw, 0, 0, FirstWins(0))                                                                         \
    /* 0 default, 2 classic, 3 pop-over light, 4 pop-over full, 5 none; inherit 1 */                                   \
    X(int, m_nScrollBarType, 0, 0, FirstWins(0))                                                                       \
    /* percentages (kind 2) or pixels (kind 3) */                                                                      \
    X(POINT, m_ptBackgroundPosition, 0, -1, NonNegative)                                                               \
    /* pixels */                                                                                                       \
    X(int, m_nTextIndent, 0, -1, NonNegative)                                                                          \
    /* insets in pixels, each side */                                                                                  \
    X(RECT, m_rcPadding, 0, -1, NonNegative)                                                                           \
    X(RECT, m_rcBorderWidth, 0, -1, NonNegative)                                                                       \
    X(RECT, m_rcMargin, 0, -1, NonNegative)                                                                            \
    X(RECT, m_rcCellPadding, 0, -1, NonNegative)                                                                       \
    X(RECT, m_rcClip, 0, -1, NonNegative)                                                                              \
    X(RECT, m_rcSlice, 0, -1, NonNegative)                                                                             \
    X(RECT, m_rcBackgroundSlice, 0, -1, NonNegative)                                                                   \
    X(RECT, m_rcBackgroundExtend, 0, -1, NonNegative)                                                                  \
    /* pixels */                                                                                                       \
    X(SIZE, m_sizeCellSpacing, 0, -1, NonNegative)                                                                     \
    /* pixels; -1 auto */                                                                                              \
    X(SIZE, m_sizeExtent, -1, -1, NonNegative)                                                                         \
    /* 0-100; -1 none */                                                                                               \
    X(SIZE, m_sizeExtentPercent, -1, -1, NonNegative)                                                                  \
    /* column span, row span */                                                                                        \
    X(SIZE, m_sizeSpan, 1, -1, NonNegative)                                                                            \
    /* -1 default (a rule's: not set; -2 the default) */                                                               \
    X(COLORREF, m_clrText, -1, -1, IfSet(-1))                                                                          \
    /* -1 none, -2 transparent (a rule's: -1 not set) */                                                               \
    X(COLORREF, m_clrBackground, -1, -1, IfSet(-1))                                                                    \
    X(CExtRichSideColors, m_clrBorder, 0, 0, IfSet(-1))                                                                \
    /* -1 not set, 0 hidden, 1 none, 3 dotted, 4 dashed, 5 solid, 6 double, 7 groove, 8 ridge, 9 inset,                \
       10 outset; inherit 2 */                                                                                         \
    X(CExtRichSideCodes, m_nBorderStyle, -1, -1, IfSet(-1))                                                            \
    /* number of an ordered list's first item */                                                                       \
    X(int, m_nListStart, 1, -1, NonNegative)                                                                           \
    /* alpha 0-255 of the item's own drawing and of its background */                                                  \
    X(int, m_nTransparency, 255, -1, NonNegative)                                                                      \
    X(int, m_nBackgroundTransparency, 255, -1, NonNegative)                                                            \
    /* image names; a rule's "inherit" asks for the parent's */                                                        \
    X(CString, m_strBackgroundImage, kEmpty, kEmpty, Image)                                                            \
    X(CString, m_strListStyleImage, kEmpty, kEmpty, Image)                                                             \
    X(CString, m_strCursorUrl, kEmpty, kEmpty, Text)                                                                   \
    /* generated content or counter text */                                                                            \
    X(CString, m_strContent, kEmpty, kEmpty, Text)                                                                     \
    /* pixels */                                                                                                       \
    X(int, m_nWordSpacing, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, NonNegative)                                        \
    X(int, m_nLetterSpacing, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, NonNegative)                                      \
    /* -1 none, 0 capitalize, 1 uppercase, 2 lowercase */                                                              \
    X(int, m_nTextTransform, -1, -1, IfSet(-1))                                                                        \
    /* pixels */                                                                                                       \
    X(int, m_nOutlineWidth, 0, 0, IfSet(0))                                                                            \
    /* -1 none; 0 also stands for invert */                                                                            \
    X(COLORREF, m_clrOutline, -1, -1, IfSet(-1))                                                                       \
    /* size limits in pixels; -1 none */                                                                               \
    X(int, m_nMaxHeight, -1, -1, NonNegative)                                                                          \
    X(int, m_nMaxWidth, -1, -1, NonNegative)                                                                           \
    X(int, m_nMinHeight, -1, -1, NonNegative)                                                                          \
    X(int, m_nMinWidth, -1, -1, NonNegative)                                                                           \
    /* size limits in percent 0-100; -1.0 none */                                                                      \
    X(double, m_dMaxHeightPercent, -1.0, -1.0, IfSet(-1.0))                                                            \
    X(double, m_dMaxWidthPercent, -1.0, -1.0, IfSet(-1.0))                                                             \
    X(double, m_dMinHeightPercent, -1.0, -1.0, IfSet(-1.0))                                                            \
    X(double, m_dMinWidthPercent, -1.0, -1.0, IfSet(-1.0))                                                             \
    /* left, top, right and bottom offsets of a positioned item in pixels and in percent */                            \
    X(RECT, m_rcOffset, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, IfSet(RICH_STYLE_NOT_SET))                             \
    X(RECT, m_rcOffsetPercent, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, IfSet(RICH_STYLE_NOT_SET))                      \
    /* quotation marks by nesting level; a description's Reset keeps them */                                           \
    X(CExtRichStyleDescription::CQuoutesList, m_listQuotes, kKeep, kEmpty, NonEmptyList)                               \
    X(int, m_nZIndex, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, IfSet(RICH_STYLE_NOT_SET))                               \
    /* pixels */                                                                                                       \
    X(SIZE, m_sizeBorderSpacing, 0, -1, IfSet(-1))                                                                     \
    X(CString, m_strContentBefore, kEmpty, kEmpty, Text)                                                               \
    X(CString, m_strContentAfter, kEmpty, kEmpty, Text)                                                                \
    /* the states the item may take */                                                                                 \
    X(CExtRichItemStates, m_states, kStatesAllowed, kStatesClear, Flags)                                               \
    /* selection side effects of focus changes: 0 not set, 1 no, 2 yes */                                              \
    X(int, m_nFocusOnMakeSelected, 0, 0, IfSet(0))                                                                     \
    X(int, m_nFocusOnMakeUnselectedSibling, 0, 0, IfSet(0))                                                            \
    X(int, m_nFocusOffMakeUnselected, 0, 0, IfSet(0))                                                                  \
    X(int, m_nFocusOffMakeUnselectedSibling, 0, 0, IfSet(0))
// clang-format on

// Declares a property as a member (X of EXT_RICH_STYLE_PROPERTIES).
#define EXT_RICH_STYLE_DECLARE(type, member, initial, reset, merge) type member;

// The walks over the table, for the classes' own bodies.
namespace ext_rich_style {

// Values of the initial and reset columns beside plain numbers.
struct CEmpty
{};
struct CKeep
{};
struct CStatesAllowed
{};
struct CStatesClear
{};
constexpr CEmpty kEmpty{};                 // strings and lists emptied
constexpr CKeep kKeep{};                   // left as it is
constexpr CStatesAllowed kStatesAllowed{}; // CExtRichItemStates::ResetToDefault
constexpr CStatesClear kStatesClear{};     // CExtRichItemStates::Clear

// The merge column.
template <class V>
struct CIfSet
{
    V m_notSet;
};
template <class V>
constexpr CIfSet<V> IfSet(V notSet)
{
    return CIfSet<V>{notSet};
}
template <class V>
struct CFirstWins
{
    V m_notSet;
};
template <class V>
constexpr CFirstWins<V> FirstWins(V notSet)
{
    return CFirstWins<V>{notSet};
}
struct CNonNegative
{};
struct CText
{};
struct CImage
{};
struct CNonEmptyList
{};
struct CFlags
{};
constexpr CNonNegative NonNegative{};
constexpr CText Text{};
constexpr CImage Image{};
constexpr CNonEmptyList NonEmptyList{};
constexpr CFlags Flags{};

// ---- a value into a property ----------------------------------------------------------

template <class T, class V>
void Set(T& field, V value)
{
    field = static_cast<T>(value);
}
template <class V>
void Set(RECT& rc, V value)
{
    rc.left = rc.top = rc.right = rc.bottom = static_cast<LONG>(value);
}
template <class V>
void Set(SIZE& size, V value)
{
    size.cx = size.cy = static_cast<LONG>(value);
}
template <class V>
void Set(POINT& pt, V value)
{
    pt.x = pt.y = static_cast<LONG>(value);
}
template <class T, size_t N, class V>
void Set(T (&arr)[N], V value)
{
    for (T& element : arr)
        Set(element, value);
}
inline void Set(CString& str, CEmpty)
{
    str.Empty();
}
template <class TYPE, class ARG_TYPE>
void Set(CList<TYPE, ARG_TYPE>& list, CEmpty)
{
    list.RemoveAll();
}
template <class T>
void Set(T&, CKeep)
{}
template <class TStates>
void Set(TStates& states, CStatesAllowed)
{
    states.ResetToDefault();
}
template <class TStates>
void Set(TStates& states, CStatesClear)
{
    states.Clear();
}

// ---- a copy of a property -------------------------------------------------------------

template <class T>
void Copy(T& target, const T& source)
{
    target = source;
}
template <class T, size_t N>
void Copy(T (&target)[N], const T (&source)[N])
{
    for (size_t i = 0; i < N; ++i)
        target[i] = source[i];
}
// The list is emptied and refilled with copies of the elements.
template <class TYPE, class ARG_TYPE>
void Copy(CList<TYPE, ARG_TYPE>& target, const CList<TYPE, ARG_TYPE>& source)
{
    target.RemoveAll();
    for (POSITION pos = source.GetHeadPosition(); pos != nullptr;)
        target.AddTail(source.GetNext(pos));
}

// ---- another rule's value over a property ------------------------------------------

template <class T, class V>
void Merge(T& target, const T& source, CIfSet<V> how)
{
    if (source != static_cast<T>(how.m_notSet))
        target = source;
}
template <class V>
void Merge(RECT& target, const RECT& source, CIfSet<V> how)
{
    Merge(target.left, source.left, how);
    Merge(target.top, source.top, how);
    Merge(target.right, source.right, how);
    Merge(target.bottom, source.bottom, how);
}
template <class V>
void Merge(SIZE& target, const SIZE& source, CIfSet<V> how)
{
    Merge(target.cx, source.cx, how);
    Merge(target.cy, source.cy, how);
}
template <class T, size_t N, class V>
void Merge(T (&target)[N], const T (&source)[N], CIfSet<V> how)
{
    for (size_t i = 0; i < N; ++i)
        Merge(target[i], source[i], how);
}
template <class T>
void Merge(T& target, const T& source, CNonNegative)
{
    if (source >= 0)
        target = source;
}
inline void Merge(RECT& target, const RECT& source, CNonNegative how)
{
    Merge(target.left, source.left, how);
    Merge(target.top, source.top, how);
    Merge(target.right, source.right, how);
    Merge(target.bottom, source.bottom, how);
}
inline void Merge(SIZE& target, const SIZE& source, CNonNegative how)
{
    Merge(target.cx, source.cx, how);
    Merge(target.cy, source.cy, how);
}
inline void Merge(POINT& target, const POINT& source, CNonNegative how)
{
    Merge(target.x, source.x, how);
    Merge(target.y, source.y, how);
}
template <class T, class V>
void Merge(T& target, const T& source, CFirstWins<V> how)
{
    if (target == static_cast<T>(how.m_notSet))
        target = source;
}
inline void Merge(CString& target, const CString& source, CText)
{
    if (!source.IsEmpty())
        target = source;
}
inline void Merge(CString& target, const CString& source, CImage)
{
    if (!source.IsEmpty() || target.CompareNoCase("inherit") == 0)
        target = source;
}
template <class TYPE, class ARG_TYPE>
void Merge(CList<TYPE, ARG_TYPE>& target, const CList<TYPE, ARG_TYPE>& source, CNonEmptyList)
{
    if (!source.IsEmpty())
        Copy(target, source);
}
template <class TStates>
void Merge(TStates& target, const TStates& source, CFlags)
{
    target.Merge(source);
}

} // namespace ext_rich_style
