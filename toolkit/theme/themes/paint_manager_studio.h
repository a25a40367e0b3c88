// The Studio looks: CExtPaintManagerStudio2005 on the Office 2003 line, and
// CExtPaintManagerStudio2008 and CExtPaintManagerStudio2010 on it.
#pragma once

#include "toolkit/base/bitmap_cache.h"
#include "toolkit/theme/core/scroll_bar_skin.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"

class CExtPaintManagerStudio2005 : public CExtPaintManagerOffice2003
{
    DECLARE_SERIAL(CExtPaintManagerStudio2005)
public:
    CExtPaintManagerStudio2005();
    ~CExtPaintManagerStudio2005() override;

    UINT GetThemeNameResourceId() const override;
    // The Office 2003 scheme; above 8 bits per pixel the Studio colours from
    // the visual style's accents (kind 3 keeps the Office 2003 ones), the
    // caption colours 4000 to 4002 and the ids 1021 to 1030.
    void SetupThemeColors() override;
    // The base class's colours (not the Office 2003 line's).
    void GetOneNoteTabItemColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrInner, COLORREF& clrBorder,
                                 COLORREF& clrFillFrom, COLORREF& clrFillTo, COLORREF& clrText) override;
    // -1 in high contrast; by visual-style kind: 2 RGB(164,164,144), any
    // other RGB(0,0,128), none the Office 2003 rule.
    COLORREF GetDisabledIconTintColor() override;
    // 0 in high contrast; -0.7 with a visual style, else -0.5.
    double GetDisabledIconAlphaDelta() override;
    // The ribbon page as the base look paints it, the gradient running from
    // the face colour to the highlight and framed in the shadow colour.
    void PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage, LPARAM lParam = 0) override;

    // Bar captions by m_nStyleVariant (1 the base look, 2 and 3 the
    // Studio gradient; any other value counts as 3), floating frames of
    // resizable bars with a 3-D ring; grippers the Office 2003 line's.
    void PaintGripper(CDC& dc, BarCaptionPaintData& data) override;
    void PaintDockingFrame(CDC& dc, BarFramePaintData& data) override;
    // The Studio control colours: a white face, shadow-coloured edges.
    void GetControlColorSet(COLORREF* pclrText, COLORREF* pclrFace, COLORREF* pclrLight, COLORREF* pclrDark,
                            CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // The Office 2003 answer, then fixed Studio colours for the visual-style
    // kinds 1, 2, 4, 5 and 6.
    bool GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent) override;
    // 1 (0 in high contrast).
    int GetDockMarkerStyle() override;
    int GetAutoHideAreaBorderStyle() override;
    // True unless high contrast is on.
    bool QueryAutoHideTabFlag(CObject* pArea) override;

    // m_nStyleVariant when it is 1 or 2, else 3.
    int GetEffectiveStyleVariant() const;
    // Caption buttons: the dark button of a floating bar takes the base
    // body (the menu button keeps the XP one); everything else the XP body.
    void PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& data) override;
    // Tab items outlined with cut corners on the side away from the pages,
    // the selected one filled, separators between unselected ones.
    void PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                      bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                      const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText,
                      CExtCmdIcon* pIcon, CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                      COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator, bool bComposited) override;
    // Tool-bar separators: one-pixel lines of colour id 2002 (the Office
    // 2003 body for other owners, in high contrast and on palette displays).
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent, CObject* pHelperSrc,
                        LPARAM lParam = 0) override;
    // Tab strips: the band is lighter while an item is selected, hovered
    // buttons get a flat push-button face, items grow by m_nStyleVariant.
    COLORREF GetTabBandColor(CObject* pOwner, LPARAM lParam) override;
    void PaintTabClientAreaPlain(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                 const RECT& rcTabNearBorderArea, DWORD dwOrientation, bool bGroupedMode,
                                 CObject* pOwner, LPARAM lParam = 0) override;
    void PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled, bool bHover,
                        bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam, bool bNoFrame) override;
    void QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap, int& nPageGap) override;
    void AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem) override;
    void AdjustTabButtonRect(RECT& rcButton, CObject* pTabWnd) override;

protected:
    // The themed part of SetupThemeColors for a visual-style kind other
    // than 3, from the light and the accent colour.
    void SetupStudioThemedColors(COLORREF clrLight, COLORREF clrAccent);
};

class CExtPaintManagerStudio2008 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2008)
public:
    CExtPaintManagerStudio2008();
    ~CExtPaintManagerStudio2008() override;

    UINT GetThemeNameResourceId() const override;
    // The Studio 2005 scheme, the classic selection image (entry 5) loaded
    // again, the tool-bar gradients and the icon-area lines by visual-style
    // kind, and the selected menu text (1019): the window text, or on older
    // systems with the classic look the highlight text with the classic
    // selection recoloured to the highlight colour.
    void SetupThemeColors() override;
    // 4 from Windows 2000 on, at 24 bits per pixel or more and outside high
    // contrast; otherwise the Studio 2005 answer.
    int GetDockMarkerStyle() override;
    // The XP body with gradients only above 8 bits per pixel; menu-bar
    // items hovered or pushed as rounded rectangles.
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override;
    // Tab items: the visual style's "TAB" item part turned to face the
    // pages, or a plain outline without visual styles.
    void PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                      bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                      const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText,
                      CExtCmdIcon* pIcon, CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                      COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator, bool bComposited) override;
    // Two lines at the icon area's inner edge, colour ids 5000 and 5001.
    void PaintMenuIconAreaSeparator(CDC& dc, MenuItemPaintData& data, const RECT& rcIconArea,
                                    const RECT& rcTextArea) override;
    // A highlighted item's selection: the image of m_arrBmpStudio2008Glyph
    // for the system (the fifth on Windows Vista or later, else by the
    // visual-style kind: 1 the first, 2 the second, 3, 5 and 6 the third, 4
    // the fourth, none the sixth) as a nine-part skin with padding 3; false
    // in high contrast or when that image is empty.
    bool PaintMenuItemSelectionSkin(CDC& dc, MenuItemPaintData& data, const RECT& rcItem) override;

    // The six 7 x 22 menu selection images.
    CExtBitmapCache m_arrBmpStudio2008Glyph[6];
    // Popup menus: an icon column of at least 28 pixels, no popup-themed
    // objects.
    int GetMinMenuIconAreaWidth() override;
    bool IsObjectPopupThemed(CObject* pObject) override;
    // From Windows 2000 on, at 24 bits per pixel and outside high contrast:
    // pictures kept as they are, markers at alpha 144 until hovered.
    bool IsDockMarkerBitmapAdjusted(int nMarkerKind) override;
    BYTE GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam = 0) override;

    // Tab strips: items as large as the "TAB" part (21 without control
    // theming), no indent, hover tracking with control theming.
    void AdjustTabAreaExtent(CObject* pTabWnd, DWORD dwOrientation, int& nExtent, LPARAM lParam = 0) override;
    void QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap, int& nPageGap) override;
    void AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem) override;
    bool QueryTabbedBarTabGap(int& nGap, bool bTabsAtBottom, CObject* pTabWnd) override;
    bool QueryTabWndHoverTracking(CObject* pTabWnd, LPARAM lParam = 0) override;
};

class CExtPaintManagerStudio2010 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2010)
public:
    // One tab-item skin: a generated image and the colours it is made of.
    // The colours are 32-bit words, a COLORREF in the low three bytes and an
    // alpha in the top byte; for the five image colours kNone (white with a
    // zero top byte) means none. The text colour is a plain COLORREF.
    class ITEMSKINDATA
    {
    public:
        static constexpr DWORD kNone = 0x00FFFFFF;

        // Every colour none, both images empty, margins (3, 3, 3, 3).
        ITEMSKINDATA();
        ITEMSKINDATA(const ITEMSKINDATA&) = delete;
        ITEMSKINDATA& operator=(const ITEMSKINDATA&) = delete;

        // Draws m_bmpSkin (32 plus the margins wide and high) from the
        // colours: none without a top colour; one vertical gradient, or two
        // halves when the lower colours are given; the outline on the top
        // row and the side columns; soft top corners.
        void GenerateSkin();
        // The source's colours and margins, its image turned: code 1 by 180
        // degrees, 2 by 270, 3 by 90 (the margins turned with it).
        void InitRotated(const ITEMSKINDATA& source, int nRotationCode);

        DWORD m_clrFillTop;
        DWORD m_clrFillUpperBottom;
        DWORD m_clrFillLowerTop;
        DWORD m_clrFillBottom;
        DWORD m_clrSkinText;
        DWORD m_clrOutline;
        CExtBitmap m_bmpSkin;
        CExtBitmap m_bmpSkinExtra;
        RECT m_rcSkinPadding;
    };

    CExtPaintManagerStudio2010();
    ~CExtPaintManagerStudio2010() override;

    UINT GetThemeNameResourceId() const override;
    // The Studio 2005 scheme, then at every depth and in high contrast the
    // blue-grey table entries and ids, the colour members and every
    // generated image (each emptied and drawn again).
    void SetupThemeColors() override;
    // Skin 0 or 1 (first set, horizontal or vertical) or 2 or 3 (second
    // set); nullptr in high contrast and for a zoom slider.
    SCROLLBARSKINDATA* GetScrollBarSkinData(bool bHorz, CObject* pHelperSrc, LPARAM lParam,
                                            bool bFirstSkinSet) override;
    // Markers at alpha 144 until hovered (as Studio 2008).
    BYTE GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam = 0) override;

    // Bars and the docking area (the Studio 2005 or Office 2003 bodies in
    // high contrast): the docker background by the kind of window the walk
    // up the parents stops at (bar gradient, rounded panel, flat outer dock
    // bar, or the dotted docking-area gradient); tool-bar rows in the bar
    // gradient; chevron caps from the theme's images; outer dock bars flat;
    // the dock site in the docking-area gradient with the dot pattern.
    bool PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam = 0) override;
    bool PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    // Paints nothing: this theme's bars take their band from the docker
    // background.
    void PaintGradientRect(CDC& dc, RECT rc, bool bVert, CObject* pHelperSrc, LPARAM lParam,
                           COLORREF clrFirst = COLORREF(-1), COLORREF clrSecond = COLORREF(-1)) override;
    void PaintToolBarRowBackground(CDC& dc, CObject* pBar, LPARAM lParam, const RECT& rc) override;
    void PaintToolBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0) override;
    void PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar, LPARAM lParam = 0) override;
    // Captions of control bars from the caption images (side captions in a
    // solid colour), dotted grippers without a band, floating frames in the
    // frame colour; mini frames paint no caption here.
    void PaintGripper(CDC& dc, BarCaptionPaintData& data) override;
    void PaintDockingFrame(CDC& dc, BarFramePaintData& data) override;
    // Caption buttons: a framed fill while hovered or pushed, glyphs in the
    // theme's caption-button colours.
    void PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& data) override;
    // Tab items from the item-skin records (the Studio 2005 body in high
    // contrast and for ribbon tabs).
    void PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                      bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                      const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText,
                      CExtCmdIcon* pIcon, CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                      COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator, bool bComposited) override;

    // Tab strips on the docker background, borders of strips and of the MDI
    // client from it, larger items and gaps, hover tracking (the Studio 2005
    // bodies in high contrast).
    void PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea, const RECT& rcTabNearBorderArea,
                            DWORD dwOrientation, bool bGroupedMode, CObject* pOwner, LPARAM lParam = 0) override;
    void PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam = 0) override;
    bool PaintTabMdiClientNcArea(CDC& dc, const RECT& rcWnd, const RECT& rcClient, const RECT& rcInner, HWND hWnd,
                                 CObject* pTabWnd, LPARAM lParam = 0) override;
    void QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap, int& nPageGap) override;
    void AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem) override;
    bool QueryTabWndHoverTracking(CObject* pTabWnd, LPARAM lParam = 0) override;
    // An idle strip button's glyph in the ink of an idle tab's caption, which
    // reads on the strip's dark band (the Studio 2005 body when hovered,
    // pushed or disabled and in high contrast).
    void PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled, bool bHover,
                        bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam, bool bNoFrame) override;
    // The band colour of the strip (the bottom colour of the item-skin
    // record 16); white means none.
    COLORREF GetTabStripBandColor();
    // The Office 2003 line's tests without the class tests: a floating menu
    // or panel bar may look themed too.
    bool IsThemedFloatingToolBar(CObject* pBar) override;
    // A highlighted item's selection: m_bmpMenuSelection as a nine-part skin
    // with padding 3; false in high contrast or while the image is empty.
    bool PaintMenuItemSelectionSkin(CDC& dc, MenuItemPaintData& data, const RECT& rcItem) override;

    // The colours and images SetupThemeColors gives (see there).
    COLORREF m_clrDockerTop;
    COLORREF m_clrDockerMiddle;
    COLORREF m_clrDockerBottom;
    COLORREF m_clrDockerDotDark;
    COLORREF m_clrDockerDotLight;
    // The 800 x 800 dot pattern over the docking area.
    CExtBitmap m_bmpDockerPattern;
    COLORREF m_clrDockBar;
    COLORREF m_clrPanelFill;
    COLORREF m_clrPanelBorder;
    // The 10 x 10 rounded panel, nine-part with margins 3.
    CExtBitmap m_bmpPanel;
    COLORREF m_clrBarGradientLight;
    COLORREF m_clrBarGradientDark;
    // Upper band bottom, upper band top, lower band bottom, lower band top.
    COLORREF m_arrClrChevronHover[4];
    COLORREF m_arrClrChevronPushed[4];
    // Normal, hover, pushed.
    COLORREF m_arrClrChevronGlyph[3];
    // Chevron caps of a horizontal bar (12 x 32) and of a vertical one.
    CExtBitmap m_bmpChevronH, m_bmpChevronHoverH, m_bmpChevronPushedH;
    CExtBitmap m_bmpChevronV, m_bmpChevronHoverV, m_bmpChevronPushedV;
    // Caption image rows; entry 2 is also the side-caption colour.
    COLORREF m_arrClrCaptionActive[5];
    COLORREF m_arrClrCaptionInactive[5];
    // The 64 x 13 caption backgrounds.
    CExtBitmap m_bmpCaptionActive, m_bmpCaptionInactive;
    COLORREF m_clrDockingFrame;
    COLORREF m_clrNcButtonBorder;
    COLORREF m_clrNcButtonHoverFill;
    COLORREF m_clrNcButtonPushedFill;
    COLORREF m_clrNcButtonGlyphDisabled;
    COLORREF m_clrNcButtonGlyph;
    COLORREF m_clrNcButtonGlyphActive, m_clrNcButtonGlyphHover, m_clrNcButtonGlyphPushed;
    COLORREF m_clrCaptionText;
    COLORREF m_clrCaptionTextActive;
    // Upper band top, upper band bottom, lower band top, lower band bottom,
    // border.
    COLORREF m_arrClrMenuSelection[5];
    // The 48 x 34 menu selection image.
    CExtBitmap m_bmpMenuSelection;
    // Tab-item skins, record 4 x state + orientation (0 top, 1 bottom, 2
    // left, 3 right).
    ITEMSKINDATA m_arrStudio2010ItemSkin[28];
    // First set horizontal, vertical; second set horizontal, vertical.
    SCROLLBARSKINDATA m_arrScrollBarSkin[4];

protected:
    void PaintToolBarChevronCap(CDC& dc, const RECT& rcFill, bool bHorz, bool bPushed, bool bHover, CObject* pButton,
                                LPARAM lParam, COLORREF& clrShadow, COLORREF& clrGlyph) override;
    // The docking-area gradient of the dock site with the dot pattern over
    // it, tiled from the rectangle's top-left corner.
    void PaintDockingAreaPattern(CDC& dc, const RECT& rc);
    void SetupStudio2010TableColors();
    void BuildCaptionImage(CExtBitmap& bmp, const COLORREF* pClrRows);
    void BuildChevronImages();
    void BuildItemSkins();
    void BuildScrollBarSkins();
};
