// CExtRichContentItem: one node of a rich-content document: the root, an
// element, a word, a run of blanks, an attribute, a declaration or value
// token, a style rule or a head element. The document (CExtRichContentLayout)
// creates every item, keeps it in its item list and deletes it; the items
// link themselves into a tree.
//
// The virtual interface below is the item's whole table of operations, in
// its fixed order. The item model (fields, links, strings and their
// registration, lookups, style and rule caching, display codes, span
// records) and the interaction (classification, states and notifications,
// focus, hit testing, scroll bars and scrolling, embedded windows, moving a
// tree), parsing, the cascade and its property parsers, measuring, layout,
// inline formatting, table sizing and painting are implemented.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/ext_array.h"
#include "toolkit/text/rich_style_description.h"
#include "toolkit/text/text_services.h"

#include <algorithm>
#include <climits>

class CExtBitmap;
class CExtRichContentLayout;
class CExtRichStyleRule;
class CExtRichTableLayout;
class CExtRichContentItem;

typedef CTypedPtrList<CPtrList, CExtRichContentItem*> CExtRichContentItemList;

// What the result of a box's layout depends on beyond the width of its
// available box, collected while the box is laid out: the height of that
// box, and whether a no-wrap item measured inside came out of another size
// than it went in with (measured again, with the size it now has, it can
// give another result: no layout that holds it may be taken again). Where
// the box is does not count: nothing inside compares a coordinate of the
// document with a fixed one (a no-wrap box held its first child at the
// coordinate 0; it holds it at its content box).
struct CExtRichLayoutUses
{
    bool m_bHeight = false;
    bool m_bUnsettled = false;

    void Add(const CExtRichLayoutUses& uses)
    {
        m_bHeight = m_bHeight || uses.m_bHeight;
        m_bUnsettled = m_bUnsettled || uses.m_bUnsettled;
    }
};

// Hit codes of RichContentHitInfo::m_dwHitCode.
enum e_rich_hit_code_t : DWORD
{
    RICH_HT_NOWHERE = 0,
    RICH_HT_CONTENT = 0x8000,
    RICH_HT_MARGIN_TOP = 0x2000,
    RICH_HT_MARGIN_BOTTOM = 0x3000,
    RICH_HT_MARGIN_RIGHT = 0x1000,
    RICH_HT_BORDER_TOP = 0x800,
    RICH_HT_BORDER_BOTTOM = 0xC00,
    RICH_HT_BORDER_RIGHT = 0x400,
    RICH_HT_PADDING_TOP = 0x200,
    RICH_HT_PADDING_BOTTOM = 0x300,
    RICH_HT_PADDING_RIGHT = 0x100,
    // Scroll-bar parts; the horizontal bar's codes are the vertical bar's
    // times 16.
    RICH_HT_SB_V_ARROW_FIRST = 0x1,
    RICH_HT_SB_V_ARROW_SECOND = 0x2,
    RICH_HT_SB_V_PAGE_BEFORE = 0x3,
    RICH_HT_SB_V_PAGE_AFTER = 0x4,
    RICH_HT_SB_V_THUMB = 0x5,
    RICH_HT_SB_H_ARROW_FIRST = 0x10,
    RICH_HT_SB_H_ARROW_SECOND = 0x20,
    RICH_HT_SB_H_PAGE_BEFORE = 0x30,
    RICH_HT_SB_H_PAGE_AFTER = 0x40,
    RICH_HT_SB_H_THUMB = 0x50,
    RICH_HT_SB_H_NO_PART = 0x10000, // a disabled bar, or between the parts
    RICH_HT_SB_V_NO_PART = 0x20000,
    RICH_HT_SIZE_BOX = 0x4000, // the corner between two bars
};

// One hit: the item, its hit code and the bands the test passed: the top,
// bottom, left and right band of the area that was hit (the left band is
// stored without a code of its own) and the scroll-bar part or size box.
struct RichContentHitInfo
{
    CExtRichContentItem* m_pItem = nullptr;
    DWORD m_dwHitCode = RICH_HT_NOWHERE;
    RECT m_rcTop = {0, 0, 0, 0};
    RECT m_rcBottom = {0, 0, 0, 0};
    RECT m_rcLeft = {0, 0, 0, 0};
    RECT m_rcRight = {0, 0, 0, 0};
    RECT m_rcPart = {0, 0, 0, 0};
};

// A hit test as the host builds it: the point in document coordinates (the
// test moves it into a box's scrolled coordinates while the box's children
// are tested), the same point unscrolled (scroll bars are where they are
// painted), and the hits found, the deepest item first.
struct RichContentHitTestRequest
{
    POINT m_pt = {0, 0};
    POINT m_ptUnscrolled = {0, 0};
    CList<RichContentHitInfo, const RichContentHitInfo&> m_listHits;
};

class CExtRichContentItem
{
public:
    enum e_item_kind_t
    {
        ITEM_ROOT = -1,
        ITEM_WORD = 0,
        ITEM_SPACE_RUN = 1,
        ITEM_ELEMENT = 2,
        ITEM_ATTRIBUTE = 3,
        ITEM_STYLE_ATTRIBUTE = 4,
        ITEM_DECLARATION = 5, // a declaration or a value token
        ITEM_STYLE_RULE = 6,
        ITEM_TITLE = 7,
        ITEM_STYLE = 8,
        ITEM_SCRIPT = 9,
        ITEM_META = 10,
        ITEM_LINK = 11,
    };

    // The parser's verdict on an item (m_nParseStatus).
    enum e_parse_status_t
    {
        PARSE_OK = 0,
        PARSE_UNEXPECTED_END_TAG = 1,
        PARSE_MALFORMED_TAG = 2,
        PARSE_LEFT_OPEN = 3,
        PARSE_EMPTY_NAME = 4,
        PARSE_TEXT_NOT_SPLIT = 5,
        PARSE_STYLE_SHEET_NOT_FOUND = 6,
    };

    // Scroll-bar pointer state flags (m_nScrollBarFlags).
    enum e_scroll_bar_flags_t : BYTE
    {
        SB_STATE_TRACKING = 0x01,   // painted pressed unless SB_STATE_PRESS_OFF
        SB_STATE_PRESS_OFF = 0x04,  // the tracked part is not painted pressed
        SB_STATE_HORIZONTAL = 0x08, // the state belongs to the horizontal bar (clear: vertical)
    };

    // One spanning cell of a table: its grid position, its spans and the
    // cell item.
    struct span_info_t
    {
        int m_nColumn;
        int m_nRow;
        int m_nColumnSpan;
        int m_nRowSpan;
        CExtRichContentItem* m_pCell;
    };
    // Span records sorted by column, then row.
    class span_info_array_t : public CExtArray<span_info_t, const span_info_t&>
    {
    public:
        int CompareElements(const span_info_t& first, const span_info_t& second) const override;
    };

    // All fields at their initial values. Without explicit siblings, an item
    // with a parent follows the tail of the parent's attribute list (kinds 3
    // to 5) or of its child list (every other kind); the siblings' links are
    // set to it. The caller appends the item to the parent's list.
    CExtRichContentItem(CExtRichContentLayout* pLayout, int nKind, CExtRichContentItem* pParent = nullptr,
                        CExtRichContentItem* pPrev = nullptr, CExtRichContentItem* pNext = nullptr);
    CExtRichContentItem(const CExtRichContentItem&) = delete;
    CExtRichContentItem& operator=(const CExtRichContentItem&) = delete;

    // ---- the virtual interface, in its order ----------------------------

    // Elements and the root.
    virtual bool IsElement() const;
    // For an element or the root: bStyle makes the computed style invalid
    // and, when it exists, the default description again; bRule makes the
    // declared rule invalid and resets it. bRecurse does the same for every
    // child.
    virtual void ResetStyles(bool bRecurse, bool bStyle, bool bRule);
    // The cached declared rule, made on first use.
    virtual CExtRichStyleRule& GetRule();
    // The computed style: an element's own (made on first use with every
    // initial value), the parent's for other items (their own when they have
    // no parent).
    virtual CExtRichStyleDescription& GetStyle();
    // With bVisibilityOnly, whether every element ancestor is visible;
    // otherwise also whether the item's visible rectangle lies within its
    // ancestors' (bAnyCorner: overlaps them).
    virtual bool IsVisibleInAncestors(bool bVisibilityOnly, bool bAnyCorner);
    // Kind at most 2 and effective display not none (with bCheckAncestors,
    // also inside the visible parts of its ancestors).
    virtual bool IsDisplayed(bool bCheckAncestors = false);
    // Displayed and effective visibility visible.
    virtual bool IsVisible(bool bCheckAncestors = false);
    // Visible and, for an element, its style lets it be hovered.
    virtual bool CanBeHovered(bool bCheckAncestors, bool bAnyCorner);
    // A visible element whose style lets it take the focus.
    virtual bool CanBeFocused(bool bCheckAncestors);
    // Deletes the attribute items, the class names, the table model, the
    // rule and the style; children belong to the document.
    virtual ~CExtRichContentItem();
    // Pre-order successor and predecessor in the document (the predecessor
    // of the root is the last item: the order wraps around).
    virtual CExtRichContentItem* GetNextInDocument();
    virtual CExtRichContentItem* GetPrevInDocument();
    // Restyles the item with a declaration list given at run time.
    virtual void ApplyInlineStyle(LPCTSTR pszStyleText);
    // Notifications raised through the document's listeners (each returns
    // whether a listener handled it).
    virtual bool RaiseStatesChanging(HWND hWndHost, const CExtRichItemStates& mask, int nValue, bool bRecursive);
    virtual bool RaiseNotifyA(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5,
                              LPARAM lParam6);
    virtual bool RaiseSelectionChanged(HWND hWndHost, bool bSelected);
    // Enables or disables the embedded window, then notifies.
    virtual bool OnEnabledChanged(HWND hWndHost, bool bDisabled);
    // The style's focus side effects (scrolling into view, selecting this
    // item, unselecting its siblings), then the notification.
    virtual bool OnFocusGained(HWND hWndHost, LPARAM lParam);
    virtual bool OnFocusLost(HWND hWndHost, LPARAM lParam);
    // Notifies; when no listener handles it, scrolls the item (vertically
    // when possible, else horizontally) by (amount - 1) line steps.
    virtual bool OnMouseWheel(UINT nFlags, int nAmount, int x, int y, LPARAM lParam, HWND hWndHost);
    virtual bool RaiseNotifyB(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3);
    virtual bool RaiseNotifyC(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3);
    virtual bool RaiseNotifyD(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5,
                              LPARAM lParam6);
    virtual bool RaiseNotifyE(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5,
                              LPARAM lParam6);
    virtual bool RaiseNotifyF(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5);
    virtual bool RaiseNotifyG(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5);
    // The listeners' scroll-bar type for this item.
    virtual int QueryScrollBarType();
    // Whether a style sheet attached to the document has a state rule for
    // the item that matches the mask; false for an empty mask.
    virtual bool HasStateRule(const CExtRichItemStates& mask);
    // SetStates, but true at once for an empty mask.
    virtual bool ApplyStates(const CExtRichItemStates& mask, int nValue, bool bRecursive);
    // Sets every state the mask flags (not 0) to nValue on an item of kind
    // at most 2 and, with bRecursive, on its element children; nValue.
    virtual int SetStates(const CExtRichItemStates& mask, int nValue, bool bRecursive);
    // The rectangle after the scroll positions of its ancestors (up to the
    // first absolutely positioned or fixed one) are applied.
    virtual CRect GetVisibleRect();
    // Whether the request's point hits this item; the hits are appended to
    // the request.
    virtual bool HitTest(RichContentHitTestRequest& request, CExtRichContentItem* pTopItem);
    virtual bool HitTestChildren(RichContentHitTestRequest& request, CExtRichContentItem* pTopItem);
    // The code and bands of the box area under the request's point.
    virtual void HitTestBox(RichContentHitTestRequest& request, RichContentHitInfo& hit);
    // Pixels per wheel line: 1.
    virtual int GetScrollLineStep(bool bHorizontal);
    // Stores a new scroll position and repaints the host window.
    virtual void SetScrollPosition(int x, int y, HWND hWndHost);
    // Attribute setters register the value with the document under the
    // matching registry (the previous value is unregistered first); nullptr
    // means empty.
    virtual void SetSourceId(LPCTSTR pszValue);
    virtual CString GetSourceId() const;
    virtual void SetDestinationId(LPCTSTR pszValue);
    virtual CString GetDestinationId() const;
    virtual void SetId(LPCTSTR pszValue);
    virtual CString GetId() const;
    virtual void SetName(LPCTSTR pszValue);
    virtual CString GetName() const;
    // The lower-case tag name of an element, empty for other kinds.
    virtual CString GetTagName() const;
    // The declared style: the cached rule when valid; otherwise collected now
    // (CollectDeclaredStyle), and the cached rule becomes a copy of it.
    virtual void GetStyleRule(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle);
    // The cascade and the per-side box parsers (style rules and CSS
    // properties).
    virtual void CollectDeclaredStyle(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle);
    virtual void ApplyAttributes(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle);
    virtual void ApplyStyleAttribute(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle);
    virtual bool ParseBorderStyle(CExtRichStyleRule& rule, LPCTSTR pszValue, bool bLeft, bool bRight, bool bTop,
                                  bool bBottom);
    virtual bool ParseBorderColor(CExtRichStyleRule& rule, LPCTSTR pszValue, bool bLeft, bool bRight, bool bTop,
                                  bool bBottom);
    virtual bool ParseBorderWidth(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                  LPCTSTR pszValue, bool bLeft, bool bRight, bool bTop, bool bBottom);
    virtual bool ParseMargin(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle, LPCTSTR pszValue,
                             bool bLeft, bool bRight, bool bTop, bool bBottom);
    virtual bool ParsePadding(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle, LPCTSTR pszValue,
                              bool bLeft, bool bRight, bool bTop, bool bBottom);
    // Appends the units of the item's inline content (low byte of dwFlags
    // set: the item as one atomic unit).
    virtual void CollectFlowItems(CExtRichContentItemList& listUnits, DWORD dwFlags);
    // Classification (cached until ResetClassification).
    virtual bool IsEmptyElement();
    virtual bool IsInlineElement();
    virtual bool IsBlockLevel();
    virtual bool IsInlineNoWrap();
    virtual bool IsOtherDisplay();
    // A cell, row or row group with no table around it (the flow passes
    // through it to its words, as through an inline element). A chain of
    // nested table parts shares one answer, worked out once for all of it.
    bool IsStrayTablePart();
    // 1 hidden, 2 shown.
    virtual int GetHorizontalScrollBarMode();
    virtual int GetVerticalScrollBarMode();
    // The document entry of layout, called on the root.
    virtual void LayoutDocument(HDC hDC, const RECT& rcLayout);
    // Preferred and minimum extents of the item after its children.
    virtual void Measure(HDC hDC, const RECT& rcAvailable);
    // The style-resolution pass of the item and its subtree (generated
    // content, list numbers and markers, docking and positioned lists).
    virtual void ResolveStyles(HDC hDC, const CExtRichStyleDescription& parentStyle, LPARAM lParamExtra);
    // Turns the rectangles of the subtree for the document's rotation.
    virtual void RotateRects();
    // Adds the embedded window, placed on the item's content box less the
    // origin, to a deferred window-position batch; the batch handle.
    virtual HDWP AddWindowPosition(HDWP hDwp, POINT ptOrigin);
    // Lays the item out inside rcAvailable (an absolutely positioned or
    // fixed one only when it is pPositionedItem). The layout has one pass:
    // bSecondPass makes no difference (a box that scrolls keeps its bars'
    // room beside its content).
    virtual void Layout(HDC hDC, const RECT& rcAvailable, CExtRichContentItem* pPositionedItem, bool bSecondPass);
    // Spreads the free width of one line, the units [ppFirst, ppEnd) of
    // its flow, over its gaps.
    virtual void JustifyLine(const RECT& rcContent, int nUsedWidth, CExtRichContentItem* const* ppFirst,
                             CExtRichContentItem* const* ppEnd, bool bFirstLine, const CExtRichStyleDescription& style);
    virtual void ComputeTableBounds();
    // The text of generated content.
    virtual CString ExpandContent(LPCTSTR pszText);
    // The document's answers for this item (2 classic, 3 pop-over light, 4
    // pop-over full, 5 none).
    virtual int GetScrollBarType();
    virtual int GetHorizontalScrollBarHeight();
    virtual int GetVerticalScrollBarWidth();
    // Fills the record of one bar of the item (rcBox: the bar of a classic
    // bar); with bClamp, ClampScrollPosition follows. Nothing for a rotated
    // document.
    virtual void ComputeScrollBarData(bool bHorizontal, const RECT& rcBox, CExtTextServices::PAINTSCROLLBARDATA& data,
                                      bool bClamp);
    // Keeps the positions of an enabled bar and the item's scroll position
    // at most maximum - page - minimum + 1.
    virtual void ClampScrollPosition(CExtTextServices::PAINTSCROLLBARDATA& data);
    // Scrolls the item (and, while nothing scrolled or bContinue, its
    // ancestors) so that the rectangle comes into view; without
    // bEndFirst..., its start wins when it does not fit.
    virtual void EnsureRectVisible(const RECT& rc, bool bHorizontal, bool bVertical, bool bEndFirstH, bool bEndFirstV,
                                   bool bContinue);
    // Painting, in document coordinates on the device context as it is
    // given. The document entry, called on the root: the root, then the
    // items delayed before the positioned ones, the absolutely positioned
    // and fixed items, and the items delayed to the top (the two delayed
    // lists of the document live for this call).
    virtual void PaintDocument(HDC hDC, const RECT& rcClip, POINT ptOrigin);
    // One bar from the item's scroll-bar record and pointer state, through
    // the text services (nothing for a rotated document or an empty bar).
    virtual void PaintScrollBar(HDC hDC, bool bHorizontal, const RECT& rcBar);
    // The corner between two bars in the theme's button-face colour.
    virtual void PaintScrollBarCorner(HDC hDC, const RECT& rcCorner);
    // The bars the item shows, classic or pop-over.
    virtual void PaintScrollBars(HDC hDC, const RECT& rcClip, POINT ptOrigin, CExtRichContentItem* pPositionedItem);
    // Pop-over bars (type 3 light, 4 full) blended from the grey box.
    virtual void PaintPopOverScrollBars(HDC hDC, const RECT& rcBox, int nType, bool bHorizontal, bool bVertical);
    // The four borders in their styles, mitred where drawn sides meet; a
    // rule without shading is one box in the bottom border's colour.
    virtual void PaintBorders(HDC hDC, const CExtRichStyleDescription& style, const RECT& rcClip, POINT ptOrigin,
                              CExtRichContentItem* pPositionedItem);
    // The item and its descendants: relative offset, clipping of scrolled
    // and overflow-hidden boxes (bInsideClip: the inside of such a box is
    // being painted), background, borders, children, own content (runs,
    // list markers, images). An absolutely positioned or fixed element
    // paints only as pPositionedItem.
    virtual void Paint(HDC hDC, const RECT& rcClip, POINT ptOrigin, CExtRichContentItem* pPositionedItem,
                       bool bInsideClip);
    // The children in layer order: pre-fill docked, pre-side docked, side
    // docked, fill docked, the flow; each now or in its delayed layer.
    virtual void PaintChildren(HDC hDC, const RECT& rcClip, POINT ptOrigin, CExtRichContentItem* pPositionedItem);
    // The rectangle of a list marker of a size at an angle (0, 90, 180,
    // 270; others: empty), inside (nPosition 0) at the content's start or
    // outside (1) in the marker area, on the first line's ascent.
    virtual CRect GetListMarkerRect(int nAngle, int nPosition, const RECT& rcContent, const RECT& rcMarkerArea,
                                    SIZE sizeMarker, int nAscent, int nGap, int nOutsideGap);
    // The attribute of that name (any case): the last one for style
    // attributes and style rules (the later declaration wins), otherwise the
    // first; nullptr for an empty name or none.
    virtual CExtRichContentItem* FindAttribute(LPCTSTR pszName);
    // Iteration over the attributes of that name from the start; pos is
    // where the next search begins (nullptr after the last).
    virtual CExtRichContentItem* FindFirstAttribute(POSITION& pos, LPCTSTR pszName);
    virtual CExtRichContentItem* FindNextAttribute(POSITION& pos, LPCTSTR pszName);
    // The same over the children, by raw or by display text.
    virtual CExtRichContentItem* FindChild(LPCTSTR pszName, bool bByDisplayText = false);
    virtual CExtRichContentItem* FindFirstChild(POSITION& pos, LPCTSTR pszName, bool bByDisplayText = false);
    virtual CExtRichContentItem* FindNextChild(POSITION& pos, LPCTSTR pszName, bool bByDisplayText = false);
    // Vertical alignment of the images of one line, the units [ppFirst,
    // ppEnd) of its flow; the new line height or 0 when the line is
    // unchanged.
    virtual int AlignLineImages(CExtRichContentItem* const* ppFirst, CExtRichContentItem* const* ppEnd,
                                int nLineHeight);
    // Moves the item (bSelf) and its children (bChildren); absolutely
    // positioned and fixed items stay unless bForce.
    virtual void OffsetBy(SIZE sizeOffset, bool bSelf = true, bool bChildren = true, bool bForce = false);
    // The rectangle becomes the union of the displayed, not hidden
    // children's (each first computes its own unless bKeepChildren).
    virtual void ComputeBoundsFromChildren(bool bKeepChildren);
    virtual void UnionChildBounds();
    // How far right what the item shows in the flow reaches: its rectangle
    // unless empty and, unless it clips them, its children's (where moves
    // owed to them take them); LONG_MIN when it shows nothing.
    LONG ShownRightEdge();
    // Empties the rectangles of an inline element and its inline children
    // ("img" and inline-nowrap elements keep theirs).
    virtual void ClearInlineBounds();
    // The image named by the "src" attribute, through the document.
    virtual CExtBitmap* GetImage();
    // Keyword parsers of property values.
    virtual bool ParseFontFamily(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                 LPCTSTR pszValue);
    virtual bool ParseFontStyle(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle, LPCTSTR pszValue);
    virtual bool ParseFontSize(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle, LPCTSTR pszValue);
    virtual bool ParseFontWeight(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                 LPCTSTR pszValue);
    virtual bool ParseLineHeight(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                 LPCTSTR pszValue);
    virtual bool ParseOutlineColor(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                   LPCTSTR pszValue);
    virtual bool ParseOutlineStyle(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                   LPCTSTR pszValue);
    virtual bool ParseOutlineWidth(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                   LPCTSTR pszValue);
    virtual bool ParseListStyleImage(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                     LPCTSTR pszValue);
    virtual bool ParseListStylePosition(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                        LPCTSTR pszValue);
    virtual bool ParseListStyleType(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                    LPCTSTR pszValue);
    // nSide: 0 left, 1 top, 2 right, 3 bottom.
    virtual void ParseOffset(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle, LPCTSTR pszValue,
                             int nSide);
    virtual bool ParseBackgroundColor(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                      LPCTSTR pszValue);
    virtual bool ParseBackgroundImage(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                      LPCTSTR pszValue);
    virtual bool ParseBackgroundRepeat(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                       LPCTSTR pszValue);
    virtual bool ParseBackgroundAttachment(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                           LPCTSTR pszValue);
    virtual bool ParseBackgroundPosition(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                         LPCTSTR pszValue, int nCount, int nIndex);
    // Tag and style-attribute parsing and the value tokenizers.
    virtual bool ParseTagText();
    virtual bool ParseStyleAttribute();
    virtual bool TokenizeContent(CExtRichContentItemList& listTokens, LPCTSTR pszText);
    virtual bool TokenizeFontFamily(CExtRichContentItemList& listTokens, LPCTSTR pszText);
    virtual bool TokenizeValue(CExtRichContentItemList& listTokens, LPCTSTR pszText);
    // Cuts a word into words and blank runs (decoding character references).
    virtual bool SplitTextRuns(bool bPreformatted);
    // Kind -1.
    virtual bool IsRoot() const;
    // The shift added to an inline run's baseline (negative: raised).
    virtual int GetBaselineShift();

    // ---- not virtual ------------------------------------------------------

    // Whether the item is an element with this tag name in any case: the
    // test GetTagName() == pszLowerName makes, without a copy of the name.
    bool HasTagName(LPCTSTR pszLowerName) const { return IsElement() && m_strText.CompareNoCase(pszLowerName) == 0; }

    // Forgets the cached classification answers.
    void ResetClassification() { m_nClassification = 0; }
    // The computed style of an element or the root, computed again from its
    // declared rule and the parent style when invalid (bInvalidate makes it
    // so); with bRecurse every child computes its own against it. Other
    // items answer GetStyle. pParentStyle nullptr: the default description.
    CExtRichStyleDescription& ComputeStyle(HDC hDC, const CExtRichStyleDescription* pParentStyle, bool bInvalidate,
                                           bool bRecurse);
    // The table model, made on first use.
    CExtRichTableLayout& GetTableLayout();
    // The ancestors displayed as tables ("table" or "inline-table").
    int TablesAround();
    // Table sizing of an element displayed "table" or "inline-table"
    // (rich_content_item_table.cpp). MeasureTable, called by Measure after
    // the children were measured, collects the grid, measures the cells and
    // computes the column widths and row heights, and raises the table's
    // preferred and minimum extents by them; nothing for an empty grid.
    // bCellsMeasured: the cells were just measured with this very box (by
    // Measure's walk through the children) and are not measured again;
    // measuring each level of nested tables twice made the work grow
    // exponentially with their depth.
    // LayoutTable, called by Layout with the table's content box, shares the
    // width among the columns, places the rows and cells (spanning cells
    // last) and sets the table's rectangle and preferred size.
    void MeasureTable(HDC hDC, const RECT& rcAvailable, bool bCellsMeasured = false);
    void LayoutTable(HDC hDC, const RECT& rcContent, CExtRichContentItem* pPositionedItem);
    // Content of a table that its grid does not hold (beside the rows and
    // groups, in a row beside its cells; all of it when the grid is empty,
    // bGrid false) is not laid out: it and everything inside it but
    // absolutely positioned and fixed boxes is left empty at the table's
    // content origin, so that no rectangle of an earlier layout stays
    // behind (PlaceStrayTableContent, on the table and then on its rows and
    // groups). PlaceEmptyAt: one item and its content.
    void PlaceStrayTableContent(bool bGrid, POINT pt);
    void PlaceEmptyAt(POINT pt);
    // Ascent and external leading: a run's or an image's from measuring; an
    // inline-nowrap element takes the largest of its children's, worked out
    // once a measuring pass (asked for each of nested no-wrap items, a walk
    // through everything below each made the work grow with the square of
    // their depth).
    int GetAscent();
    int GetExternalLeading();
    // Trims blanks from both ends of m_strValue and collapses runs of blanks.
    void NormalizeSpaces();
    // 0 none, 1 block, 2 inline and the other display codes of the style
    // (attributes and the like: none; words and blank runs: inline).
    int GetEffectiveDisplay();
    // 0 absolute, 1 fixed, 2 relative, 3 static (3 for every non-element).
    int GetEffectivePosition();
    // 0 visible, 1 hidden, 2 collapse (attributes and the like: hidden).
    int GetEffectiveVisibility();
    // The box that an inline element with white-space "nowrap" takes when
    // it is laid out alone as a block of its own rules in a container of
    // that style: its extents become that box's (inline formatting). Once
    // a layout of the document: measured again, it takes that result.
    // (nContainerWidth: the width of the container's content box, of which
    // a percentage width of the item is taken; -1 in the unbounded box.)
    void MeasureInlineNoWrap(HDC hDC, const CExtRichStyleDescription& styleContainer, int nContainerWidth = -1);
    // The parent scrolls this item's visible rectangle into view.
    void EnsureVisible(bool bHorizontal, bool bVertical, bool bEndFirstH, bool bEndFirstV, bool bContinue);
    // Sorted span records of the spanning cells from three parallel lists;
    // false (last error ERROR_INVALID_PARAMETER) when sorting failed or the
    // lists differ in length.
    static bool BuildSpanInfo(span_info_array_t& arrSpanInfo, const CList<POINT, const POINT&>& listPositions,
                              const CList<SIZE, const SIZE&>& listSpans, const CExtRichContentItemList& listCells);

    // Whether a tag name is one of the empty elements, which never have
    // content ("br", "hr", "meta", "link", "![if", "![endif]", "!--",
    // "!DOCTYPE"; any case).
    static bool IsEmptyElementName(LPCTSTR pszTagName);

    // The pop-over scroll-bar metrics (scaled once per process for x and y).
    struct PopOverMetrics
    {
        SIZE m_sizeThickness;   // 12
        SIZE m_sizeOuterMargin; // 4
        SIZE m_sizeInnerMargin; // 2
        SIZE m_sizeGap;         // 2
    };
    static const PopOverMetrics& GetPopOverMetrics();
    // The process-wide 32 x 32 grey box with rounded corners (0x808080 at
    // alpha 200; the corners transparent, their neighbours at alpha 50).
    static const CExtBitmap& GetSharedGrayBoxBitmap();

    // ---- fields -------------------------------------------------------------

    CExtRichContentItem* m_pParent;
    CExtRichContentItem* m_pPrev;
    CExtRichContentItem* m_pNext;
    HWND m_hWndEmbedded; // the window bound to the item's id
    int m_nKind;
    int m_nParseStatus;
    CString m_strText;        // a run's raw text, an element's tag name, an attribute's name
    CString m_strDisplayText; // the text measured and drawn
    CString m_strValue;       // an attribute's value
    bool m_bEndTag : 1;
    bool m_bEmptyElement : 1;
    bool m_bSynthetic : 1; // made by measuring or by the plain-text import, not written in the text
    // Children in document order (not owned). A base style rule holds its
    // state variants here.
    CExtRichContentItemList m_listChildren;
    CExtRichContentItemList m_listAttributes; // owned
    CExtRichContentItemList m_listDockedSide; // not owned
    CExtRichContentItemList m_listDockedFill; // not owned
    RECT m_rcItem;                            // outer rectangle in document coordinates
    SIZE m_sizePreferred;
    SIZE m_sizeSpan; // column and row span with which table sizing places a cell
    SIZE m_sizeMin;
    int m_nAscent;
    int m_nExternalLeading;
    int m_nListNumber;  // -1
    int m_nMarkerWidth; // width of an outside list marker's text, -1 when none
    bool m_bUnitStart : 1;
    bool m_bGeneratedBefore : 1;
    bool m_bGeneratedAfter : 1;
    bool m_bListMarker : 1;
    bool m_bNoWrapMetricsKnown : 1; // GetAscent, GetExternalLeading of an inline-nowrap element
    // The item's node in the document's item list when a style pass made it
    // (generated content, a list marker): the next pass removes it there
    // without a search. nullptr for every other item.
    POSITION m_posInDocument;
    CExtRichContentLayout* m_pLayout;
    CExtRichItemStates m_states; // current interaction states (a style rule's: the states it requires)
    bool m_bRuleValid : 1;
    bool m_bStyleValid : 1;
    POINT m_ptScroll;
    SIZE m_sizeOverflow;
    // Selector names under which the document also looks for the item's
    // state rules; nullptr when none (owned).
    CStringList* m_pListClassNames;
    bool m_bTextProcessed : 1;
    int m_nFixedWidth;  // -1 when absent
    int m_nFixedHeight; // -1 when absent
    bool m_bUnderline : 1;
    bool m_bHiddenText : 1;
    // The scroll-bar part under the pointer (its hit code, -1 none) and the
    // SB_STATE_ flags; set by the host window that delivers pointer input.
    int m_nScrollBarHitCode;
    BYTE m_nScrollBarFlags;

protected:
    // The classification cache: bit pairs "known" and "answer".
    enum e_classification_t : WORD
    {
        CLASS_EMPTY_KNOWN = 0x01,
        CLASS_EMPTY = 0x02,
        CLASS_INLINE_KNOWN = 0x04,
        CLASS_INLINE = 0x08,
        CLASS_BLOCK_KNOWN = 0x10,
        CLASS_BLOCK = 0x20,
        CLASS_NOWRAP_KNOWN = 0x40,
        CLASS_NOWRAP = 0x80,
        CLASS_STRAY_TABLE_PART_KNOWN = 0x100,
        CLASS_STRAY_TABLE_PART = 0x200,
    };
    bool Classified(WORD nKnown, WORD nAnswer, bool& bAnswer) const;
    bool Classify(WORD nKnown, WORD nAnswer, bool bAnswer);

    // The box inside the item's cell padding, margin (unless absolutely
    // positioned or fixed) and border widths of a rectangle.
    CRect DeflateToPaddingBox(const RECT& rc);
    // Whether the horizontal, vertical bar is shown (layout not rotated).
    bool ShowsHorizontalScrollBar();
    bool ShowsVerticalScrollBar();
    // One step of EnsureRectVisible on this item; whether it scrolled.
    bool ScrollRectIntoView(CRect& rc, bool bHorizontal, bool bVertical, bool bEndFirstH, bool bEndFirstV);
    // Painting steps of Paint: the background image of an element in its
    // background area, a word's or blank run's text (or only its underline),
    // a list item's marker.
    void PaintBackgroundImage(HDC hDC, const CExtRichStyleDescription& style, const RECT& rcArea, int nAngle);
    void PaintTextRun(HDC hDC, const CExtRichStyleDescription& style, const RECT& rcRun, int nAngle);
    // The plain text runs that follow one another among the children from
    // pFirst on, drawn in this element's style selected once; pos then
    // moves past them. False (nothing drawn, pos unchanged) when they are
    // drawn another way: rotated, themed, embossed, decorated, spaced out,
    // or by a layout of a class of its own.
    bool PaintPlainRuns(HDC hDC, CExtRichContentItem* pFirst, POSITION& pos);
    void PaintListMarker(HDC hDC, const CExtRichStyleDescription& style, const RECT& rcClip, const RECT& rcVisible,
                         int nAngle);
    // The selection side effect of a focus change: on this item, or on its
    // siblings of the same kind and tag that can take the focus. Listeners
    // hear of the selection first and may take over the state change.
    void ChangeSelection(HWND hWndHost, bool bSelected);
    void ChangeSiblingSelection(HWND hWndHost, bool bSelected);

    // Measuring of text runs: a blank run after its white-space processing,
    // a word; the splitting of preformatted text at its line feeds into "br"
    // elements and new runs after this one.
    void MeasureSpaceRun(HDC hDC, const CExtRichStyleDescription& style, int nAngle);
    void MeasureWord(HDC hDC, const CExtRichStyleDescription& style, int nAngle);
    void SplitAtLineFeeds(HDC hDC);
    // The inline formatting of a block container inside its content box:
    // lines, floats and the block children in the flow. Answers the pen's
    // top below the last line; nLastLeading receives the last line's
    // largest external leading.
    int FormatInlineContent(HDC hDC, const RECT& rcContent, CExtRichContentItem* pPositionedItem, int& nLastLeading);

    // What the last layout of a box gave within one layout of its document.
    // A box laid out again there with the same inputs (the width of its
    // available box; its height, place or the room it may move when the
    // layout used them; its preferred and minimum sizes; the options and
    // the positioned box) takes that result moved to its new place instead
    // of laying its content out once more: a parent that lays a child out a
    // few times (a table cell measured, at its column's width and at its
    // row's height; a no-wrap item measured in each layout of its parent)
    // would otherwise multiply the work at each level of nesting. The result
    // taken is the one a fresh layout would give: everything a layout reads
    // is among the inputs or the same as when the result was kept (a layout
    // in which a no-wrap item's measure changed its size is not taken).
    struct LayoutMemo
    {
        unsigned m_nGeneration = 0; // the document's layout that made it; 0: nothing kept
        SIZE m_sizeBox = {0, 0};    // of the available box
        CExtRichLayoutUses m_uses;
        bool m_bNoWrapMeasure = false; // laid out as the box of a no-wrap item being measured
        bool m_bUnbounded = false;     // laid out in the unbounded measuring box
        BYTE m_nOptions = 0;
        CExtRichContentItem* m_pPositionedItem = nullptr;
        SIZE m_sizePreferredIn = {0, 0};
        SIZE m_sizeMinIn = {0, 0};
        POINT m_ptOrigin = {0, 0}; // the available box's top left corner
        RECT m_rcResult = {0, 0, 0, 0};
        SIZE m_sizePreferredOut = {0, 0};
        SIZE m_sizeShift = {0, 0}; // how far the box and its content moved since
    };
    // The layout of one box and its content (Layout keeps and reuses the
    // results).
    void LayoutBox(HDC hDC, const RECT& rcAvailable, CExtRichContentItem* pPositionedItem);
    // Whether this box's layout may be kept: an element with content, laid
    // out whole by its own layout (a block container or a table), in the
    // flow, during a layout of its document.
    bool CanKeepLayout();
    // The kept result for these inputs moved to the available box; false
    // when none matches.
    bool TakeKeptLayout(const RECT& rcAvailable, CExtRichContentItem* pPositionedItem);
    void KeepLayout(const RECT& rcAvailable, CExtRichContentItem* pPositionedItem, const SIZE& sizePreferredIn,
                    const SIZE& sizeMinIn, const CExtRichLayoutUses& uses);
    LayoutMemo m_layoutMemo;

public:
    // Drops what the box keeps of its last layout (laid out with floats of
    // the flow around reaching into its lines, an input the memo does not
    // hold).
    void ForgetKeptLayout() { m_layoutMemo.m_nGeneration = 0; }

protected:
    // Set while MeasureInlineNoWrap lays the item out as its box.
    bool m_bMeasuringNoWrap = false;
    // A box whose layout is done, during a layout of its document: moving it
    // moves its rectangle at once and adds the move to m_sizeChildShift,
    // which reaches its children when they are next read or laid out (the
    // box laid out again, UnionChildBounds, ComputeBoundsFromChildren) and
    // at the end of the document's layout. Each level of nesting moves the
    // box inside it, so moving every item of it each time made the work
    // grow with the square of the depth.
    bool m_bClosedBox = false;
    SIZE m_sizeChildShift = {0, 0};
    // Gives the pending move to the children (those not positioned
    // absolutely or fixed), or to the whole subtree.
    void ApplyChildShift();
    void ApplyChildShiftsDeep();
    // Works out an inline-nowrap element's ascent and external leading once
    // a measuring pass.
    void KnowNoWrapMetrics();
    // Gives the moves still owed down the chain from the root to this item,
    // so that every ancestor's rectangle is where its layout put it.
    void ApplyAncestorShifts();

    CExtRichTableLayout* m_pTableLayout;
    CExtRichStyleRule* m_pRule;
    CExtRichStyleDescription* m_pStyle;
    WORD m_nClassification;
    CString m_strId;
    CString m_strName;
    CString m_strSourceId;
    CString m_strDestinationId;
};
