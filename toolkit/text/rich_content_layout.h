// CExtRichContentLayout: the document object of rich content. It owns the
// item tree that its parsers build from mark-up, style-sheet or plain text,
// keeps the registries through which items and embedded windows are found
// by name, keeps the style rules a style-sheet text declares, attaches the
// style sheets that apply to a document, and starts style computation,
// layout and painting on the root item. It also measures and draws single
// runs of text (through the visual-styles engine or plain GDI) and converts
// CSS units to pixels.
//
// Every document is a broadcaster of its items' notifications
// (CExtRichContentEventsBroadcast). The virtual interface below is complete,
// in its fixed order.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/ext_hash_map.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/text/rich_content_events.h"
#include "toolkit/text/rich_content_item.h"

#include <memory>
#include <uxtheme.h>

class CExtBitmap;
class CExtRichDocObjectBase;
class CExtRichDocObjectContainer;
class CExtRichStyleRule;
struct CExtRichLayoutScratch;

class CExtRichContentLayout : public CExtRichContentEventsBroadcast
{
public:
    // What has been parsed last (m_nContentKind).
    enum e_content_kind_t
    {
        CONTENT_NONE = 0,
        CONTENT_MARKUP = 1,
        CONTENT_STYLE_SHEET = 2,
        CONTENT_PLAIN = 3,
    };
    // m_nCallOptions.
    enum e_call_options_t : BYTE
    {
        // The layout lives for one text-drawing call: heights are not
        // resolved and blocks do not stretch.
        CALL_SINGLE_DRAWING = 0x01,
    };
    // Limits on untrusted mark-up.
    enum e_markup_limits_t
    {
        // Elements nest at most this deep below the root. Layout, painting
        // and style resolution walk the tree recursively, and a few hundred
        // levels are far more than any real document has and far less than
        // the thread's stack holds. A start tag deeper down is kept flat: it
        // stays in the document, but as an empty element, so its content
        // becomes the content of the deepest element; its end tag closes
        // nothing else.
        MAX_ELEMENT_DEPTH = 256,
        // Tables nest at most this deep. Laying out a table lays each cell
        // out a few times (measuring, at its column's width, at its row's
        // height); a box laid out again in a width it had takes its kept
        // result, but each level's measuring still lays the content out at
        // a width of its own. Real documents nest tables two or three deep. A deeper table start tag
        // is kept flat as above: its rows and cells join the table around
        // it.
        MAX_TABLE_DEPTH = 6,
    };
    // m_nLayoutOptions.
    enum e_layout_options_t : BYTE
    {
        LAYOUT_NO_EXTERNAL_LEADING = 0x01, // lines without external leading
        LAYOUT_TRIM_LAST_LEADING = 0x02,   // the last line's external leading is trimmed
        LAYOUT_HALFTONE_STRETCHING = 0x04, // images stretched with halftone on NT
    };

    // An empty document at a rotation of 0, 90, 180 or 270 degrees; with a
    // text, SetContent(text, kind, 0, 0, true) follows.
    explicit CExtRichContentLayout(const char* pszText = nullptr, int nKind = TEXT_KIND_MARKUP, int nRotationAngle = 0);
    // Clear(true), then the window registries are emptied. Bound windows,
    // attached style sheets and the records behind the theme and options
    // pointers are never destroyed.
    ~CExtRichContentLayout() override;

    // ---- the virtual interface after the broadcaster's, in its order ----

    // The extent of one run of text: through the visual-styles engine when
    // the layout is not rotated, a class list is given and the system has
    // visual styles (and one opens); otherwise GetTextExtentPoint32A. 0 x 0
    // for a null DC or text, a zero length, or an empty text with a negative
    // length (which means the whole text).
    virtual void MeasureTextRun(SIZE& size, HDC hDC, const char* pszText, int nLength);
    // MeasureTextRun through the process's cache of short runs, by the
    // logical font selected (nullptr: not known, so not cached). Runs are
    // kept only for this class's own measuring, without visual styles, on a
    // device where a logical font and a text always give the same extent.
    void MeasureTextRunCached(SIZE& size, HDC hDC, const LOGFONTA* pLogFont, const char* pszText, int nLength);
    // The partial extents of a run of this class's own measuring (the
    // extent of its first 1, 2, ... characters), from the same cache or
    // measured into pScratch (nLength entries); nullptr when they cannot be
    // measured.
    const INT* GetTextRunPartials(HDC hDC, const LOGFONTA* pLogFont, const char* pszText, int nLength, INT* pScratch);
    // Draws one run with its top-left corner at x, y (background mode
    // transparent meanwhile): themed as above, embossed with pOptions
    // (twice with TextOutA when rotated, DrawStateA otherwise), or TextOutA.
    virtual bool DrawTextRun(HDC hDC, int x, int y, const char* pszText, int nLength);
    // The style-rule item of a selector, made when new: the base item of a
    // name, or a new variant of it for ":hover", ":first-line" and the like
    // (every call makes a new variant); nullptr for an empty selector, one
    // that begins with ':' or one whose pseudo part names nothing known.
    virtual CExtRichContentItem* GetStyleRuleItem(LPCTSTR pszSelector);
    // The base style-rule item of a name (trimmed of blanks, quotes and full
    // stops, any case); nullptr when there is none.
    virtual CExtRichContentItem* FindStyleRuleItem(LPCTSTR pszName);
    // Merges into the target the declared style of the base rule of the name
    // (nullptr: the item's tag name) and then of each of its variants that
    // matches the item's states, in their order.
    virtual void ApplyStyleRules(CExtRichContentItem* pItem, LPCTSTR pszName, CExtRichStyleRule& ruleTarget,
                                 const CExtRichStyleDescription& parentStyle);
    // Whether a variant of the item's tag name or of one of its class names
    // matches the states.
    virtual bool HasStateRule(CExtRichContentItem* pItem, const CExtRichItemStates& states);
    // The registries of "uiidsrc", "uiiddst", "id" (names lower-cased) and
    // "name" (case-sensitive): registering needs a name and an item;
    // registering an id also attaches a window already bound to it.
    virtual void UnregisterSourceId(LPCTSTR pszName);
    virtual void RegisterSourceId(LPCTSTR pszName, CExtRichContentItem* pItem);
    virtual CExtRichContentItem* FindBySourceId(LPCTSTR pszName);
    virtual void UnregisterDestinationId(LPCTSTR pszName);
    virtual void RegisterDestinationId(LPCTSTR pszName, CExtRichContentItem* pItem);
    virtual CExtRichContentItem* FindByDestinationId(LPCTSTR pszName);
    // Moves every bound window onto its item's content box less the origin
    // in one deferred batch.
    virtual void RepositionWindows(POINT ptOrigin);
    // Binds a window to an id (any case) and to the item of that id; a null
    // handle, or one that is no longer a window, unbinds.
    virtual void BindWindow(LPCTSTR pszId, HWND hWnd);
    // The id a window is bound to; empty when none.
    virtual CString GetWindowId(HWND hWnd);
    // The window bound to an id; nullptr when none or no longer a window.
    virtual HWND FindWindowById(LPCTSTR pszId);
    virtual void UnregisterId(LPCTSTR pszName);
    virtual void RegisterId(LPCTSTR pszName, CExtRichContentItem* pItem);
    virtual CExtRichContentItem* FindById(LPCTSTR pszName);
    virtual void UnregisterName(LPCTSTR pszName);
    virtual void RegisterName(LPCTSTR pszName, CExtRichContentItem* pItem);
    virtual CExtRichContentItem* FindByName(LPCTSTR pszName);
    // Empties the document: style sheets detached, per-pass and head lists
    // emptied, every item and style rule destroyed, the item registries
    // emptied; with bFreeLocalObjects also the local document objects. The
    // window registries are kept.
    virtual void Clear(bool bFreeLocalObjects = true);
    // No items and no style rules.
    virtual bool IsEmpty() const;
    // Named document objects: this document's ("$-object-container-local-$",
    // made on first use) and the process-wide ones.
    virtual CExtRichDocObjectContainer* GetLocalObjects();
    virtual CExtRichDocObjectContainer* GetGlobalObjects();
    // Local first, then global.
    virtual CExtRichDocObjectBase* FindObject(LPCTSTR pszName);
    // The bitmap of the named image object; nullptr when there is none, the
    // object is no image or its bitmap is empty.
    virtual CExtBitmap* FindImage(LPCTSTR pszName);
    // Style sheets whose rules apply to the document, in order.
    virtual void DetachStyleSheets();
    // The default sheet, the linked sheets in document order, then the
    // document's own rules.
    virtual void AttachStyleSheets();
    // The sheets named by "link" elements; the number that were not found.
    virtual int AttachLinkedStyleSheets(bool bSearchGlobal, bool bSearchLocal);
    // The first style sheet kept under the name (a layout keeper of content
    // kind 2), global container first; false when there is none. Its layout
    // is attached unless it is empty.
    virtual bool AttachStyleSheet(LPCTSTR pszName, bool bSearchGlobal, bool bSearchLocal);
    virtual void AttachOwnStyleRules();
    virtual void AttachDefaultStyleSheet();
    // Whether the sheet is the default one (kept globally under
    // g_szDefaultStyleSheetName): its rules are for element names only.
    bool IsDefaultStyleSheet(const CExtRichContentLayout* pSheet);
    // Every non-empty style sheet of the chosen containers, the global one
    // first, then the document's own rules when asked.
    virtual void AttachAllStyleSheets(bool bSearchLocal, bool bSearchGlobal, bool bAddOwn);
    // The scroll-bar type of an item: 5 (none) when rotated; else its
    // style's, where 1 takes the parent's and 0 asks the listeners.
    virtual int GetScrollBarType(CExtRichContentItem* pItem);
    // The system's bar extents for an item with classic bars (type 2) of an
    // unrotated document, else 0.
    virtual int GetHorizontalScrollBarHeight(CExtRichContentItem* pItem);
    virtual int GetVerticalScrollBarWidth(CExtRichContentItem* pItem);
    // Lays the document out in the rectangle (nothing when empty).
    virtual void Layout(HDC hDC, const RECT& rcLayout);
    virtual void Paint(HDC hDC, const RECT& rcClip, POINT ptOrigin);
    // The root computes the styles, its parent style being the defaults
    // with the DC's current font.
    virtual void ComputeStyles(HDC hDC, bool bInvalidate, bool bRecurse);
    // Parses a text of a kind (0: detected with g_pfnDetectTextFormatKind,
    // false without a detector); false for an unknown kind.
    virtual bool SetContent(const char* pszText, int nKind, UINT nDtFormat = 0, DWORD dwExtendedFlags = 0,
                            bool bClearAll = true);
    virtual bool SetStyleSheetContent(const char* pszText, bool bClearAll = true);
    virtual bool ParseMarkup(const char* pszText, bool bClearAll = true);
    // Whether the named object is a kept style sheet.
    virtual bool HasStyleSheet(LPCTSTR pszName);
    virtual bool ParsePlainText(const char* pszText, UINT nDtFormat, DWORD dwExtendedFlags, bool bClearAll = true);
    virtual void ParseStyleSheetText(const char* pszText);
    virtual int ParseLength(LPCTSTR pszText, bool bHorizontal, const CExtRichStyleDescription& referenceStyle,
                            int nDefault, double* pdFactor, bool* pbIsPercent, bool* pbNoUnit, bool bAllowNegative);
    virtual COLORREF ParseColor(LPCTSTR pszText, COLORREF clrDefault);
    // Unit conversions to whole pixels. px and ex truncate toward zero; the
    // others round half up. Lengths use the screen's horizontal
    // (bHorizontal) or vertical pixels per inch; em, __qem and % are taken of
    // the absolute font height of the reference style.
    virtual int PixelsFromPx(double dValue, bool bHorizontal);
    virtual int PixelsFromPoints(double dValue, bool bHorizontal);
    virtual int PixelsFromCentimetres(double dValue, bool bHorizontal);
    virtual int PixelsFromEm(double dValue, const CExtRichStyleDescription& referenceStyle);
    virtual int PixelsFromQem(double dValue, const CExtRichStyleDescription& referenceStyle);
    virtual int PixelsFromPercent(double dValue, const CExtRichStyleDescription& referenceStyle);
    virtual int PixelsFromInches(double dValue, bool bHorizontal);
    virtual int PixelsFromMillimetres(double dValue, bool bHorizontal);
    virtual int PixelsFromEx(double dValue, bool bHorizontal);
    virtual int PixelsFromPicas(double dValue, bool bHorizontal);
    // The character of a character reference; 0 when the name is none.
    virtual char DecodeCharacterReference(LPCTSTR pszName);

    // ---- not virtual ------------------------------------------------------

    // The root item (the head of the item list); nullptr when empty.
    CExtRichContentItem* GetRootItem() const;
    // Whether variant states V match item states I: a pseudo-element
    // variant always matches; otherwise every interaction state V requires
    // must be on in I, and at least one of them.
    static bool StatesMatch(const CExtRichItemStates& statesVariant, const CExtRichItemStates& statesItem);
    // Pixels per inch of the screen along an axis (96 until known).
    static int GetScreenDpi(bool bHorizontal);

    // ---- fields -------------------------------------------------------------

    BYTE m_nCallOptions;
    UINT m_nDtFormat;         // DT_ flags of the drawing call
    DWORD m_dwExtendedFlags;  // DTX_ flags of the drawing call
    int m_nDefaultLineHeight; // pixels: the height of empty lines of plain text
    // Themed text: the window whose visual-style data is opened (nullptr:
    // the desktop), the class list (nullptr or empty: none; not owned), the
    // extended open's flags, part, state and the themed-text options (not
    // owned; may be nullptr).
    HWND hWndTheme;
    const wchar_t* pszThemeClassList;
    DWORD dwThemeOpenFlags;
    int nThemePartId;
    int nThemeStateId;
    const DTTOPTS* pThemeTextOptions;
    // Embossed text (not owned; may be nullptr).
    const TextDrawOptions* pOptions;
    CExtRichDocObjectContainer* m_pLocalObjects; // owned, made on first use
    int m_nContentKind;
    const int m_nRotationAngle;
    CExtRichContentItemList m_listItems;         // every item in creation order (owned); the root first
    CExtRichContentItemList m_listHeadElements;  // title, style, script, meta, link
    CExtRichContentItemList m_listRelativeItems; // per pass
    CExtRichContentItemList m_listPositionedItems;
    CExtRichContentItemList m_listDelayedBeforePositioned;
    CExtRichContentItemList m_listDelayedTopmost;
    CMapStringToPtr m_mapStyleRules;                           // lower-case selector name to its base item (owned)
    CMapStringToPtr m_mapIds;                                  // lower-case "id" to item
    CMapStringToPtr m_mapWindows;                              // lower-case "id" to HWND
    CMapStringToPtr m_mapNames;                                // "name" to item, case-sensitive
    CMapStringToPtr m_mapSourceIds;                            // lower-case "uiidsrc" to item
    CMapStringToPtr m_mapDestinationIds;                       // lower-case "uiiddst" to item
    CExtHashMapT<HWND, HWND, CString, LPCTSTR> m_mapWindowIds; // 17 buckets by handle / 16
    CString m_strTabReplacement;                               // four blanks
    BYTE m_nLayoutOptions;
    CRect m_rcLayout;                                                          // the rectangle of the last layout
    CTypedPtrList<CPtrList, CExtRichContentLayout*> m_listAttachedStyleSheets; // not owned
    // Layout bookkeeping. Each layout of the document is a new generation:
    // the results its boxes keep (CExtRichContentItem::LayoutMemo) hold
    // within it only, and only while m_bKeepingLayouts is set (inside the
    // document's layout). m_layoutUses collects, while a box is laid out,
    // what its result depends on besides the width of its available box.
    // m_nBoxLayouts counts the boxes laid out (each pass of each box, a kept
    // result taken again not counted): the work of a layout in a unit that
    // does not depend on the machine.
    unsigned m_nLayoutGeneration = 0;
    // Whether boxes keep their results within a layout (on unless a test
    // compares with the layout that lays every box out afresh).
    bool m_bKeepLayouts = true;
    bool m_bKeepingLayouts = false;
    CExtRichLayoutUses m_layoutUses;
    unsigned long m_nBoxLayouts = 0;
    // The steps taken up the ancestors of items to find whether a table part
    // has a table around it (CExtRichContentItem::IsStrayTablePart): the
    // same kind of measure for the walks a layout makes.
    unsigned long m_nAncestorSteps = 0;
    // Set while the box being laid out is the unbounded one content is
    // measured in (a table's cells measured, a no-wrap item's box) or a box
    // inside it without a width of its own: what stretches to its box (a
    // percentage width, a block's stretch, an aligned line, a right float)
    // takes its content's own width there instead of the box's.
    bool m_bUnboundedBox = false;
    // The scratch objects of the layouts (rich_layout_scratch.h), made on
    // first use.
    CExtRichLayoutScratch& GetLayoutScratch();

private:
    CExtRichContentLayout(const CExtRichContentLayout&) = delete;
    // The device last asked whether extents measured on it can be kept,
    // until the next Layout.
    HDC m_hExtentDC = nullptr;
    bool m_bExtentDCCacheable = false;
    // The key of the logical font in the cache of run extents; -1 when the
    // runs cannot be kept.
    int ExtentFontKey(HDC hDC, const LOGFONTA* pLogFont, int nLength);
    CExtRichContentLayout& operator=(const CExtRichContentLayout&) = delete;

    // Appends a sheet unless it has nothing to give.
    void AttachSheet(CExtRichContentLayout* pSheet);

    std::unique_ptr<CExtRichLayoutScratch> m_pLayoutScratch;
};
