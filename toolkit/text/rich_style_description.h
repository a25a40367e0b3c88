// CExtRichStyleDescription: the computed style of a rich-content item: the
// final value of every style property that layout and painting read. And
// CExtRichItemStates, the three-valued state flags that serve as the
// pseudo-class set of a selector and as the states an item may take.
//
// Descriptions are values: constructed, reset, copied and compared with a
// total order. Integer codes per field are listed beside each field.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_font_description.h"

// The value of style fields that are not set (auto, none).
const int RICH_STYLE_NOT_SET = -32761;

class CExtRichItemStates
{
public:
    enum e_state_value_t
    {
        STATE_NOT_SET = 0,
        STATE_NO = 1,
        STATE_YES = 2,
    };

    // All flags not set.
    CExtRichItemStates() { Clear(); }

    // Every flag not set.
    void Clear();
    // The states a description allows by default: every flag not set, then
    // disabled, hover and pressed yes.
    void ResetToDefault();
    void Assign(const CExtRichItemStates& other) { *this = other; }
    // Each flag the other record sets (not 0) replaces this one's.
    void Merge(const CExtRichItemStates& other);

    // Pseudo-elements and structural pseudo-classes...
    int m_nAfter;
    int m_nBefore;
    int m_nFirstChild;
    int m_nFirstLetter;
    int m_nFirstLine;
    // ...and interaction states.
    int m_nDisabled;
    int m_nActive;
    int m_nFocus;
    int m_nSelection;
    int m_nHover;
    int m_nPressed;
    int m_nReserved; // kept in the record; nothing sets it
    int m_nLink;
    int m_nVisited;
};

class CExtRichStyleDescription
{
public:
    // One pair of quotation marks of the quotes property.
    class CQuoutes
    {
    public:
        CQuoutes() = default;
        CQuoutes(LPCTSTR pszOpen, LPCTSTR pszClose) : m_strOpen(pszOpen), m_strClose(pszClose) {}
        CString m_strOpen;
        CString m_strClose;
    };
    typedef CList<CQuoutes, const CQuoutes&> CQuoutesList;

    // Every field at its initial value.
    CExtRichStyleDescription();
    CExtRichStyleDescription(const CExtRichStyleDescription& other);
    CExtRichStyleDescription& operator=(const CExtRichStyleDescription& other);

    // Three-way (-1, 0, 1) and lexicographic over every field but the state
    // flags, in a fixed order; strings byte-wise and case-sensitively.
    virtual int Compare(const CExtRichStyleDescription& other) const;
    // Copies every field (the quotes are copied pair by pair).
    virtual void Assign(const CExtRichStyleDescription& other);
    // Every field back to its initial value, except the font and the quotes,
    // which keep their contents.
    virtual void Reset();
    virtual ~CExtRichStyleDescription();
    // m_font.CreateFontHandle.
    virtual HFONT CreateFontHandle(int nAngle, bool bUnderline) const;

    // The process-wide description with every initial value (for items that
    // reset their computed style, and as the style of plain text).
    static const CExtRichStyleDescription& GetDefault();

    CExtRichFontDescription m_font;
    // Text: align 0 left, 1 center, 2 right, 3 justify, 4 justify with the
    // last line, 5 justify right to left; vertical align 0 top, 1 text-top,
    // 2 middle, 3 bottom, 4 text-bottom, 5 baseline, 6 sub, 7 super; white
    // space 0 normal, 1 nowrap, 2 pre, 3 pre-line, 4 pre-wrap.
    int m_nTextAlign;
    int m_nVerticalAlign;
    int m_nWhiteSpace;
    // Background: repeat 0 repeat, 1 repeat-x, 2 repeat-y, 3 no-repeat;
    // attachment 0 scroll, 1 fixed; position keyword bits 0-1 horizontal (1
    // left, 2 center, 3 right) and 2-3 vertical (4 top, 8 center, 12 bottom);
    // position kind 0 none, 1 keywords, 2 percentages, 3 pixels; colour kind
    // 0 transparent, 1 colour given.
    int m_nBackgroundRepeat;
    int m_nBackgroundAttachment;
    int m_nBackgroundPosition;
    int m_nBackgroundPositionKind;
    int m_nBackgroundColorKind;
    // 0 none, 1 dotted, 2 dashed, 3 solid, 4 double, 5 groove, 6 ridge, 7
    // inset, 8 outset.
    int m_nOutlineStyle;
    // List style: position 0 inside, 1 outside; type 0 none, 1 circle, 2
    // disc, 3 square, 4 decimal, 5 decimal-leading-zero, 6 lower-alpha, 7
    // upper-alpha, 8 lower-latin, 9 upper-latin, 10 lower-roman, 11
    // upper-roman.
    int m_nListStylePosition;
    int m_nListStyleType;
    // 0 none, 1 block, 2 inline, 3 inline-block, 4 inline-table, 5
    // list-item, 6 run-in, 7 table, 8 table-caption, 9 table-cell, 10
    // table-column, 11 table-column-group, 12 table-footer-group, 13
    // table-header-group, 14 table-row, 15 table-row-group, 16 ui-dock.
    int m_nDisplay;
    // Side of a docked item: 0 none, 1 top, 2 pre-top, 3 bottom, 4
    // pre-bottom, 5 left, 6 pre-left, 7 right, 8 pre-right, 9 fill, 10
    // pre-fill.
    int m_nDockSide;
    int m_nVisibility; // 0 visible, 1 hidden, 2 collapse
    int m_nPosition;   // 0 absolute, 1 fixed, 2 relative, 3 static
    int m_nOverflow;   // 0 visible, 1 hidden, 2 scroll, 3 auto
    int m_nScrollBarH; // 0 auto, 1 hidden, 2 visible
    int m_nScrollBarV;
    int m_nFloat; // 0 left, 1 right, 2 none
    // 0 the image of m_strCursorUrl, 1 auto, 2 crosshair, 3 default, 4
    // e-resize, 5 help, 6 move, 7 n-resize, 8 ne-resize, 9 nw-resize, 10
    // pointer, 11 progress, 12 s-resize, 13 se-resize, 14 sw-resize, 15
    // text, 16 w-resize, 17 wait.
    int m_nCursor;
    int m_nClipKind;       // 0 clip to m_rcClip, 1 auto
    int m_nZIndexKind;     // 0 auto, 2 the number in m_nZIndex
    int m_nBorderCollapse; // 0 collapse, 1 separate
    int m_nCaptionSide;    // 0 top, 1 bottom
    int m_nEmptyCells;     // 0 hide, 1 show
    int m_nTableLayout;    // 0 auto, 1 fixed
    int m_nNoShade;        // 1: a horizontal rule drawn without shading
    int m_nListNavigation; // 0 not set, 1 none, 2 along x, 3 along y, 4 both
    // How an image (content, background) fills its box: -1 not set, 0
    // hollow, 1 center, 2 stretch, 3 tile horizontally, 4 vertically, 5 tile.
    int m_nDrawMethod;
    int m_nBackgroundDrawMethod;
    int m_nFocusEnsureVisibility; // 0 not set, 1 no, 2 yes
    // 0 default, 2 after the siblings, 3 before fixed and absolute items, 4
    // after them.
    int m_nDelayedDraw;
    int m_nScrollBarType;         // 0 default, 2 classic, 3 pop-over light, 4 pop-over full, 5 none
    POINT m_ptBackgroundPosition; // percentages (kind 2) or pixels (kind 3)
    int m_nTextIndent;            // pixels
    // Insets in pixels, each side.
    RECT m_rcPadding;
    RECT m_rcBorderWidth;
    RECT m_rcMargin;
    RECT m_rcCellPadding;
    RECT m_rcClip;
    RECT m_rcSlice;
    RECT m_rcBackgroundSlice;
    RECT m_rcBackgroundExtend;
    SIZE m_sizeCellSpacing;   // pixels
    SIZE m_sizeExtent;        // pixels; -1 auto
    SIZE m_sizeExtentPercent; // 0-100; -1 none
    SIZE m_sizeSpan;          // column span, row span
    COLORREF m_clrText;       // -1 default
    COLORREF m_clrBackground; // -1 none, -2 transparent
    COLORREF m_clrBorder[4];  // left, right, top, bottom
    // Left, right, top, bottom: -1 not set, 0 hidden, 1 none, 3 dotted, 4
    // dashed, 5 solid, 6 double, 7 groove, 8 ridge, 9 inset, 10 outset.
    int m_nBorderStyle[4];
    int m_nListStart;    // number of an ordered list's first item
    int m_nTransparency; // alpha 0-255 of the item's own drawing
    int m_nBackgroundTransparency;
    CString m_strBackgroundImage;
    CString m_strListStyleImage;
    CString m_strCursorUrl;
    CString m_strContent;  // generated content or counter text
    int m_nWordSpacing;    // pixels; RICH_STYLE_NOT_SET
    int m_nLetterSpacing;  // pixels; RICH_STYLE_NOT_SET
    int m_nTextTransform;  // -1 none, 0 capitalize, 1 uppercase, 2 lowercase
    int m_nOutlineWidth;   // pixels
    COLORREF m_clrOutline; // -1 none; 0 also stands for invert
    // Size limits in pixels; -1 none.
    int m_nMaxHeight;
    int m_nMaxWidth;
    int m_nMinHeight;
    int m_nMinWidth;
    int m_nListMarkerWidth; // width of an inside list marker, pixels
    // Size limits in percent 0-100; -1.0 none.
    double m_dMaxHeightPercent;
    double m_dMaxWidthPercent;
    double m_dMinHeightPercent;
    double m_dMinWidthPercent;
    // Left, top, right and bottom offsets of a positioned item in pixels and
    // in percent; RICH_STYLE_NOT_SET each.
    RECT m_rcOffset;
    RECT m_rcOffsetPercent;
    CQuoutesList m_listQuotes; // by nesting level
    int m_nZIndex;             // RICH_STYLE_NOT_SET
    SIZE m_sizeBorderSpacing;  // pixels
    CString m_strContentBefore;
    CString m_strContentAfter;
    CExtRichItemStates m_states; // the states the item may take
    // Selection side effects of focus changes: 0 not set, 1 no, 2 yes.
    int m_nFocusOnMakeSelected;
    int m_nFocusOnMakeUnselectedSibling;
    int m_nFocusOffMakeUnselected;
    int m_nFocusOffMakeUnselectedSibling;

private:
    // Every field but the font and the quotes to its initial value.
    void InitFields();
};

// Copies each side of the source that is not RICH_STYLE_NOT_SET into the
// target; returns the target.
RECT& MergeSetSides(RECT& rcTarget, const RECT& rcSource);
