// CExtPaintManagerXP: the "Office XP / Visual Studio .NET" look, the theme a
// window gets when none was installed, and the base of the Office 2003,
// Studio and Office 2007/2010 lines.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManagerXP : public CExtPaintManager
{
    DECLARE_SERIAL(CExtPaintManagerXP)
public:
    CExtPaintManagerXP();
    ~CExtPaintManagerXP() override;

    UINT GetThemeNameResourceId() const override;
    int GetMenuSeparatorHeight() const override;
    // Visual styles on for the application and a visual style recognised.
    bool IsStyleThemed() override;
    // The base map, then the XP colours: blends of the system colours (flat
    // system colours at 8 bits per pixel or fewer), or the system's own in
    // high contrast.
    void SetupThemeColors() override;
    // Flat: colour 1033 on every side.
    void PaintClientEdgeBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0) override;

    // The colour depth the colour scheme is built for:
    // m_nSchemeBitsPerPixel when set (above 0), else the screen's.
    int GetSchemeBitsPerPixel() const;
    // The XP line's menu background, colour id 2001.
    COLORREF GetMenuBackgroundColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // Lists and pages on the menu background, colour id 2001.
    COLORREF GetWindowBkColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // A flat, light silhouette in the hue of the menu colour (id 2001) at
    // half opacity; pure white pixels become transparent.
    bool GenerateDisabledIcon(CExtCmdIcon* pIcon) override;

    // Metrics: one pixel off every side of a framed bar; pushed content
    // stays in place.
    void AdjustBarNcClientRect(CObject* pBar, RECT& rc) override;
    CSize GetPushedContentOffset() override;

    // Caption buttons, icons and window-command glyphs: one-colour borders,
    // the lifted hovered icon (m_bXpLiftHoveredIcon), flat caption buttons.
    void PaintControlBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintIcon(CDC& dc, bool bHorz, CExtCmdIcon* pIcon, const RECT& rc, bool bPushed, bool bEnabled, bool bHover,
                   int nIconAlignment, bool bRTL, RECT* prcIcon, RECT* prcRemaining, const RECT* prcMargins,
                   COLORREF clrTint) override;
    void PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& data) override;
    void PaintSysCmdGlyph(CDC& dc, UINT nSysCmdID, const RECT& rc, bool bHover, bool bPushed, bool bEnabled,
                          COLORREF clrGlyph) override;
    // Push buttons: flat fills (the Office 2003 gradients where
    // m_nClrIdXpItem names them) and one-colour frames; the caption is never
    // embossed.
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override;
    // The XP push button; bStudio2008: the Studio 2008 form (gradients only
    // above 8 bits per pixel, menu-bar items as rounded rectangles).
    void PaintXpPushButton(CDC& dc, PushButtonPaintData& data, bool bStudio2008);
    void PaintPushButtonText(CDC& dc, const RECT& rcCaption, PushButtonPaintData& data) override;
    // Edit frames in flat one-colour rings (colour 2004 when hovered or
    // focused); combo boxes with a flat drop-down button.
    void PaintControlFrame(CDC& dc, ControlFramePaintData& data) override;
    void PaintComboFrame(CDC& dc, ComboBoxPaintData& data) override;
    // Spin buttons: flat fills and one-colour rings.
    void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bFlat, bool bDrawBorder,
                         bool bPushed, bool bHover, bool bHotTrack, CObject* pHelperSrc, LPARAM lParam = 0) override;
    // The undo/redo caption without the sunken frame.
    void PaintUndoRedoCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText, CObject* pHelperSrc,
                              LPARAM lParam = 0) override;

    // Bars: captions and grippers (short lines packed against the far end),
    // docking frames (rings of a floating frame, the dotted outline of a
    // docked tool bar on palette displays), the chevron with the theme's
    // glyph pointers, one-colour borders and the XP fills of client areas
    // and shortcut items.
    void PaintGripper(CDC& dc, BarCaptionPaintData& data) override;
    void PaintDockingFrame(CDC& dc, BarFramePaintData& data) override;
    void PaintToolBarChevron(CDC& dc, const RECT& rc, bool bHorz, bool bNoHiddenButtons, bool bEnabled, bool bPushed,
                             bool bHover, CObject* pButton, LPARAM lParam, bool bTransparent) override;
    // True: the chevron's menu joins the chevron.
    bool QueryContentExpandPopupFlag() override;
    void PaintControlBarBorders(CDC& dc, BarBordersPaintData& data) override;
    void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0) override;
    void PaintShortcutListItem(CDC& dc, ShortcutListItemPaintData& data) override;

    // Menu items: an icon-area band (the Office 2003 gradients where
    // m_nClrIdXp names them), a flat selection framed in one colour or the
    // skin hooks below, texts never embossed.
    void PaintMenuItem(CDC& dc, MenuItemPaintData& data) override;
    void PaintMenuItemIcon(CDC& dc, MenuItemPaintData& data) override;
    void PaintMenuItemInPlaceWnd(CDC& dc, MenuItemPaintData& data) override;
    // Text fields framed in one colour; a hot combo's drop-down part as a
    // flat push button.
    void PaintToolBarTextField(CDC& dc, TextFieldPaintData& data) override;
    void PaintMenuSeparator(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed, bool bOwnerPaintsIconArea,
                            CObject* pPopup, LPARAM lParam = 0) override;
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent, CObject* pHelperSrc,
                        LPARAM lParam = 0) override;
    void PaintMenuExpandButton(CDC& dc, const RECT& rcRow, bool bHighlighted, bool bHighlightedAlt, CObject* pPopup,
                               LPARAM lParam = 0) override;
    void PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bUp, const RECT& rc, CObject* pHelperSrc,
                               LPARAM lParam = 0) override;
    // Popup-menu frames: one-pixel borders (29 at the bottom of an
    // application menu), a one-colour frame, the striped tear-off grip.
    void GetPopupMenuBorderMetrics(RECT& rcBorders, CObject* pPopup, LPARAM lParam = 0) override;
    void PaintPopupMenuBorder(CDC& dc, const RECT& rcWnd, CObject* pPopup, LPARAM lParam = 0) override;
    bool IsObjectPopupThemed(CObject* pObject) override;
    bool IsXpStyleActive() override;
    void PaintPopupMenuBorderAttached(CDC& dc, const RECT& rcWnd, const RECT& rcButton, int nAttachedSide,
                                      CObject* pPopup, LPARAM lParam = 0) override;
    void PaintMenuTearOffBar(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pPopup,
                             LPARAM lParam = 0) override;

    // Tab strips: the XP colours of the base body, flat client areas and a
    // one-colour border.
    void PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                      bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                      const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText,
                      CExtCmdIcon* pIcon, CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                      COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator, bool bComposited) override;
    void PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea, const RECT& rcTabNearBorderArea,
                            DWORD dwOrientation, bool bGroupedMode, CObject* pOwner, LPARAM lParam = 0) override;
    void PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam = 0) override;
    // Header controls: flat items with a one-pixel frame.
    void PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
    void PaintHeaderCtrlItem(CDC& dc, RECT rcItem, RECT rcContent, RECT rcIcon, RECT rcText, RECT rcSortArrow,
                             RECT rcButton, RECT rcButtonIcon, bool bSorted, bool bSortAscending, int nItemIndex,
                             int nItemCount, const CExtCmdIcon& icon, const CExtCmdIcon& iconButton, bool bHover,
                             bool bPressed, bool bButtonEvent, LPCTSTR lpszItemText, CObject* pHelperSrc,
                             LPARAM lParam = 0) override;
    // A ribbon page in a popup sits 1 pixel inside the popup's edges.
    void GetRibbonPopupPageMargins(RECT& rcMargins, CObject* pRibbonPage, LPARAM lParam = 0) override;
    // Panes: a shadow-coloured border; active items as flat push buttons.
    void PaintPaneBorder(CDC& dc, const RECT& rc) override;
    void PaintPaneItem(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon, bool bBorder, bool bSelected,
                       bool bPressed, bool bHover) override;

    // Hooks of the XP line's menu-item body; true when the skin painted.
    virtual void PaintMenuIconAreaSeparator(CDC& dc, MenuItemPaintData& data, const RECT& rcIconArea,
                                            const RECT& rcTextArea);
    virtual bool PaintMenuItemSkinBackground(CDC& dc, MenuItemPaintData& data, const RECT& rcItem);
    virtual bool PaintMenuItemSelectionSkin(CDC& dc, MenuItemPaintData& data, const RECT& rcItem);
    // bBox: the box behind a mark, else the check-mark image.
    virtual bool PaintMenuItemCheckMarkSkin(CDC& dc, MenuItemPaintData& data, const RECT& rc, bool bBox);

    // A hovered icon or window-command glyph is lifted over its own shadow.
    bool m_bXpLiftHoveredIcon : 1;
    // The outline of a bar's docking frame has square corners.
    bool m_bXpSquareDockingFrame : 1;
    // The two glyphs of a vertical tool bar's chevron change places.
    bool m_bXpSwapVerticalChevronGlyphs : 1;
    // Built-in glyphs: the customize arrow and the double chevron, and each
    // of them turned for vertical bars.
    const GlyphImage* m_pGlyphCustomizeArrowH;
    const GlyphImage* m_pGlyphChevronH;
    const GlyphImage* m_pGlyphCustomizeArrowV;
    const GlyphImage* m_pGlyphChevronV;
    // Colour ids of the XP painters, -1 for the XP defaults.
    int m_nClrIdXp[6];
    // Colour ids of the gradients under hot (entries 0, 1: light, dark),
    // checked (2, 3) and pressed (4, 5) elements; -1: a flat fill.
    int m_nClrIdXpItem[8];
    // 0: the colour schemes follow the screen's depth; otherwise they are
    // built for this many bits per pixel (tests, off-screen rendering).
    int m_nSchemeBitsPerPixel;
};
