// CExtRichStyleRule: declared style, the values that style sheets,
// presentational attributes and style declarations give for one item, each
// field with a value that means "not given". Rules are merged (later rules
// overlay earlier ones) and then applied to the parent's computed style to
// give the item's CExtRichStyleDescription.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_style_description.h"

class CExtRichStyleRule
{
public:
    // Every field not set (Reset).
    CExtRichStyleRule();
    CExtRichStyleRule(const CExtRichStyleRule& other);
    CExtRichStyleRule& operator=(const CExtRichStyleRule& other);

    virtual ~CExtRichStyleRule();
    // Copies every field; assigning a rule to itself does nothing.
    virtual void Assign(const CExtRichStyleRule& other);
    // Overlays the fields the other rule sets. Set means: zero or more for
    // the boxes, spacings, sizes, spans, background position, text indent,
    // line height, list start, transparencies, pixel limits and the word and
    // letter spacing; not -1 for colours, border styles and border spacing;
    // otherwise different from the field's not-set value. The background
    // colour kind, dock side, delayed draw and scroll-bar type keep this
    // rule's value once set; strings are replaced by non-empty ones (and the
    // image names' "inherit" by anything); a non-empty quotes list replaces
    // this one; states merge flag by flag.
    virtual void Merge(const CExtRichStyleRule& other);
    // Always false, so that callers always apply a rule.
    virtual bool IsEmpty() const;
    // Every field to its not-set value, but the four border colours to 0
    // (black): a rule gives black borders unless it states a colour.
    virtual void Reset();
    // Computes the target from the parent's computed style and this rule:
    // a copy of the parent with a static position; then the font; alignment;
    // the properties that are not inherited (the rule's value or the initial
    // one); the dock side; the inherited properties the rule sets; cursor,
    // clip and stacking; the offsets; the background.
    virtual void ApplyTo(const CExtRichStyleDescription& parent, CExtRichStyleDescription& target) const;

    // Font: weight 100-900 and a delta (-300 lighter, +300 bolder); italic,
    // underline and strike-out positive on, negative off; the lower-case
    // face name; the size in pixels and a factor of the font height.
    int m_nFontWeight;      // 0
    int m_nFontWeightDelta; // 0
    int m_nItalic;          // 0
    int m_nUnderline;       // 0
    int m_nStrikeOut;       // 0
    CString m_strFontFace;
    int m_nFontSize;          // 0
    double m_dFontSizeFactor; // 1.0
    // The codes of CExtRichStyleDescription; "not set" and the inherit code
    // (where the property has one) after each.
    int m_nTextAlign;              // -1
    int m_nVerticalAlign;          // -1
    int m_nTextTransform;          // -1
    int m_nWhiteSpace;             // 5, inherit 5
    int m_nBackgroundRepeat;       // 3, inherit 4
    int m_nBackgroundAttachment;   // 0, inherit 2
    int m_nBackgroundPositionKind; // 0; 4: the whole background from the parent
    int m_nBackgroundPosition;     // 0
    int m_nBackgroundColorKind;    // 0, inherit 2
    int m_nOutlineStyle;           // 0, inherit 9
    int m_nListStylePosition;      // 1, inherit 2
    int m_nListStyleType;          // -1, inherit 12
    int m_nDisplay;                // 2, inherit 17
    int m_nDockSide;               // 0
    int m_nVisibility;             // 0, inherit 3
    int m_nPosition;               // 3, inherit 4
    int m_nOverflow;               // 0, inherit 4
    int m_nScrollBarH;             // 0
    int m_nScrollBarV;             // 0
    int m_nFloat;                  // 2, inherit 3
    int m_nCursor;                 // 1, inherit 18
    int m_nClipKind;               // 1, inherit 2
    int m_nZIndexKind;             // 0, inherit 1
    int m_nBorderCollapse;         // 1, inherit 2
    int m_nCaptionSide;            // 0, inherit 2
    int m_nEmptyCells;             // 1, inherit 2
    int m_nTableLayout;            // 0, inherit 2
    int m_nNoShade;                // 0
    int m_nListNavigation;         // 0
    int m_nFocusEnsureVisibility;  // 0
    int m_nDrawMethod;             // -1
    int m_nBackgroundDrawMethod;   // -1
    int m_nDelayedDraw;            // 0, inherit 1
    int m_nScrollBarType;          // 0, inherit 1
    POINT m_ptBackgroundPosition;  // -1 each
    int m_nTextIndent;             // -1
    // Boxes in pixels, -1 per side.
    RECT m_rcPadding;
    RECT m_rcBorderWidth;
    RECT m_rcMargin;
    RECT m_rcCellPadding;
    RECT m_rcClip;
    RECT m_rcSlice;
    RECT m_rcBackgroundSlice;
    RECT m_rcBackgroundExtend;
    // -1 per member.
    SIZE m_sizeCellSpacing;
    SIZE m_sizeExtent;
    SIZE m_sizeExtentPercent;
    SIZE m_sizeSpan;
    // -1 not set; -2 the default text colour or a transparent background.
    COLORREF m_clrText;
    COLORREF m_clrBackground;
    COLORREF m_clrBorder[4]; // left, right, top, bottom; 0 after Reset
    int m_nBorderStyle[4];   // -1, inherit 2
    int m_nListStart;        // -1
    int m_nTransparency;     // -1; 0-255
    int m_nBackgroundTransparency;
    CString m_strBackgroundImage; // "inherit" asks for the parent's
    CString m_strListStyleImage;  // likewise
    CString m_strCursorUrl;
    CString m_strContent;
    int m_nLineHeight;          // -1
    double m_dLineHeightFactor; // 1.0
    int m_nWordSpacing;         // RICH_STYLE_NOT_SET
    int m_nLetterSpacing;       // RICH_STYLE_NOT_SET
    int m_nZIndex;              // RICH_STYLE_NOT_SET
    int m_nOutlineWidth;        // 0
    COLORREF m_clrOutline;      // -1
    int m_nMaxHeight;           // -1 each
    int m_nMaxWidth;
    int m_nMinHeight;
    int m_nMinWidth;
    double m_dMaxHeightPercent; // -1.0 each
    double m_dMaxWidthPercent;
    double m_dMinHeightPercent;
    double m_dMinWidthPercent;
    RECT m_rcOffset;        // RICH_STYLE_NOT_SET per side
    RECT m_rcOffsetPercent; // RICH_STYLE_NOT_SET per side
    CExtRichStyleDescription::CQuoutesList m_listQuotes;
    SIZE m_sizeBorderSpacing; // -1 per member
    CString m_strContentBefore;
    CString m_strContentAfter;
    CExtRichItemStates m_states;
    int m_nFocusOnMakeSelected; // 0 each
    int m_nFocusOnMakeUnselectedSibling;
    int m_nFocusOffMakeUnselected;
    int m_nFocusOffMakeUnselectedSibling;
};
