// CExtTabOneNoteWnd: a tab strip whose tabs look like the coloured index tabs
// of a notebook. Every tab carries its own pair of colours (a light fill and a
// dark border and page colour), taken from a fixed palette of seven pairs
// unless the caller gives them; a tab has a slanted leading edge over the end
// of the tab before it; the margin strip beside the tabs shows the selected
// tab's dark colour below a shadow line; hovering repaints. The strip draws
// its tabs itself (PaintNotebookItem, tab_one_note_paint.cpp) instead of
// letting the theme draw them. The notebook-style MDI strip
// (tab_mdi_wnd.h) and the page container's notebook strip build on it.
#pragma once

#include "toolkit/tabs/tab_wnd.h"

class CExtTabOneNoteWnd : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtTabOneNoteWnd)
public:
    // An item of the notebook strip: the base item and its colour pair.
    class TAB_ITEM_INFO_ONENOTE : public TAB_ITEM_INFO
    {
    public:
        TAB_ITEM_INFO_ONENOTE(CExtTabWnd* pWndTab, TAB_ITEM_INFO* pPrev, TAB_ITEM_INFO* pNext, const char* lpszText,
                              const CExtCmdIcon* pIcon, DWORD dwStyle, LPARAM lParam, COLORREF clrLight,
                              COLORREF clrDark)
            : TAB_ITEM_INFO(pWndTab, pPrev, pNext, lpszText, pIcon, dwStyle, lParam), m_clrLight(clrLight),
              m_clrDark(clrDark)
        {}
        ~TAB_ITEM_INFO_ONENOTE() override {}

        COLORREF GetColorLight() const { return m_clrLight; }
        COLORREF GetColorDark() const { return m_clrDark; }
        void SetColors(COLORREF clrLight, COLORREF clrDark)
        {
            m_clrLight = clrLight;
            m_clrDark = clrDark;
        }

    private:
        COLORREF m_clrLight; // the tab's fill (the lighter colour of its pair)
        COLORREF m_clrDark;  // the tab's border and page colour
    };

    // The tab style a strip subclassed from a dialog template gets:
    // TWS_BOLD_SELECTION, TWS_HELP_ENABLED, TWS_CLOSE_ENABLED,
    // TWS_CENTERED_TEXT, TWS_AUTOHIDE_SCROLL, TWS_TAB_LIST_ENABLED.
    static constexpr DWORD kSubclassedTabStyle = 0x00405340;
    // Along the strip every tab is this much longer than measured, the first
    // tab of the strip (and of each row) this much more; across it is exactly
    // kItemThickness.
    static constexpr int kItemExtraLength = 4;
    static constexpr int kFirstItemExtraLength = 16;
    static constexpr int kItemThickness = 19;

    CExtTabOneNoteWnd();
    ~CExtTabOneNoteWnd() override;

    // ---- overridden operations of the strip, in its order -----------------

    bool IsNotebookStyle() override { return true; }
    // Moves like the base strip; the copy keeps the item's colours.
    bool DoMoveItem(int nFrom, int nTo) override;
    bool IsHoverRepaintNeeded() override { return true; }
    // 1, 2 and 3, whatever the theme.
    void QueryThemeMetrics(int& nItemsIndent, int& nButtonsEndGap, int& nPageGap) override;
    // The theme's notebook background, the shadow line next to the margin
    // area and the margin area in the selected tab's dark colour.
    void PaintBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea, const RECT& rcTabNearBorderArea,
                         int nOrientation, bool bGroupedMode) override;
    // + 4 along (+ 16 more for the first tab of the strip or of a row), 19
    // across; the theme's adjustment is not used.
    void AdjustItemSize(TAB_ITEM_INFO* pTii, CDC& dc, SIZE& sizeItem) override;
    // PaintNotebookItem with no colour overrides.
    void PaintItem(CDC& dc, const RECT& rcTabItemsArea, int nIndex, TAB_ITEM_INFO* pTii, bool bTopLeft, bool bHorz,
                   bool bSelected, bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                   bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxText, int cyText, HFONT hFont,
                   const char* lpszText, CExtCmdIcon* pIcon) override;

    // ---- the strip's own overridable operation ------------------------------

    // The colours a tab is painted in: the theme's notebook colours, with the
    // tab's own pair as fills unless it is hovered and enabled (or nIndex is
    // negative). Each result goes to its pointer when that is not null.
    virtual void GetItemColors(int nIndex, bool bSelected, bool bHover, bool bEnabled, COLORREF* pclrBorder1,
                               COLORREF* pclrBorder2, COLORREF* pclrBkLight, COLORREF* pclrBkDark, COLORREF* pclrText);

    // ---- items ----------------------------------------------------------------

    // Inserts a tab as the base strip does; when the light or the dark colour
    // is -1 both come from the palette (GetPaletteColors of the palette
    // counter, which then grows by one).
    TAB_ITEM_INFO_ONENOTE* InsertItem(const char* lpszText = nullptr, const CExtCmdIcon* pIcon = nullptr,
                                      DWORD dwItemStyle = 0, int nIndex = -1, LPARAM lParam = 0,
                                      COLORREF clrBkLight = COLORREF(-1), COLORREF clrBkDark = COLORREF(-1),
                                      bool bUpdate = false);
    // The same with an HICON (destroyed unless bKeepIcon).
    TAB_ITEM_INFO_ONENOTE* InsertItem(const char* lpszText, HICON hIcon, bool bKeepIcon, DWORD dwItemStyle = 0,
                                      int nIndex = -1, LPARAM lParam = 0, COLORREF clrBkLight = COLORREF(-1),
                                      COLORREF clrBkDark = COLORREF(-1), bool bUpdate = false);
    // Palette pair nIndex mod 7; the face colour twice for a negative index.
    // Either pointer may be null.
    void GetPaletteColors(int nIndex, COLORREF* pclrLight, COLORREF* pclrDark);
    // Tabs coloured from the palette so far; never goes back.
    int GetPaletteCounter() const { return m_nPaletteCounter; }

    // ---- painting one tab -------------------------------------------------------

    // Paints one notebook tab of pStrip: outlines, gradient fill, icon, text
    // and close glyph, all clipped to the tab's inner shape. rcTabItemsArea,
    // cxText and cyText are not used. Colours of -1 take the strip's
    // GetItemColors (the theme's notebook colours when pStrip is no notebook
    // strip).
    static void PaintNotebookItem(CExtTabWnd* pStrip, CDC& dc, const RECT& rcTabItemsArea, int nIndex,
                                  TAB_ITEM_INFO* pTii, bool bTopLeft, bool bHorz, bool bSelected, bool bCenteredText,
                                  bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                                  const RECT& rcEntireItem, int cxText, int cyText, HFONT hFont, const char* lpszText,
                                  CExtCmdIcon* pIcon, COLORREF clrForceText = COLORREF(-1),
                                  COLORREF clrForceTabBk1 = COLORREF(-1), COLORREF clrForceTabBk2 = COLORREF(-1));

protected:
    void PreSubclassWindow() override;

    int m_nPaletteCounter = 0;
};
