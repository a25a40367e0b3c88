// CExtPaintManagerNativeXP: the theme that paints through the system's
// visual styles, with images of its own for the ribbon parts and the ribbon
// text fields that the visual styles do not cover.
#pragma once

#include "toolkit/base/bitmap_cache.h"
#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManagerNativeXP : public CExtPaintManager
{
    DECLARE_SERIAL(CExtPaintManagerNativeXP)
public:
    CExtPaintManagerNativeXP();
    ~CExtPaintManagerNativeXP() override;

    UINT GetThemeNameResourceId() const override;
    // The base scheme; above 8 bits per pixel with a visual style, the task
    // colours 1021..1030 by the style's kind; always the shortcut-item text.
    void SetupThemeColors() override;
    // Visual styles on for the application and a visual style recognised.
    bool IsStyleThemed() override;
    // COLOR_MENU while the visual styles are on for the application.
    COLORREF GetMenuBackgroundColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // Buttons and spin controls animate (7 steps of 40 ms) while the desktop
    // is composed, from Windows 2000 on; nothing else animates.
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                          const CExtAnimationClient* pClient,
                                                          LPARAM lParam = 0) override;

    // Floating frames with the system's frame metrics; with control theming
    // the bar caption buttons, content-expand buttons and status bars take
    // the visual style's parts.
    bool GetFloatingFrameMetrics(int& nBorderX, int& nBorderY, int& nCaptionHeight, const CWnd* pFrame,
                                 const CObject* pBar, LPARAM lParam = 0) override;
    bool GetBarNcButtonRect(RECT& rcButton, const RECT& rcCaption, CObject* pButton, CObject* pPrevButton,
                            CObject* pBar, LPARAM lParam = 0) override;
    bool MeasureContentExpandButton(SIZE& sizeOut, const SIZE& sizeIn, bool bHorz, int nValue, CObject* pButton,
                                    LPARAM lParam = 0) override;
    bool PaintStatusBarBackground(CDC* pDC, const RECT& rc, CObject* pStatusBar, LPARAM lParam = 0) override;
    bool PaintStatusPaneBackground(CDC* pDC, int nPane, const RECT& rc, CObject* pStatusBar,
                                   LPARAM lParam = 0) override;
    bool PaintStatusPaneSeparator(CDC* pDC, int nPane, const RECT& rcPaneLeft, int nNextPaneLeft, CObject* pStatusBar,
                                  LPARAM lParam = 0) override;
    // Nothing while the visual styles draw the controls; otherwise the base
    // look.
    void PaintControlBarBorders(CDC& dc, BarBordersPaintData& data) override;
    // With visual styles: captions in the system's caption colours, the
    // rebar's gripper, frames from the rebar and the small window frame;
    // chevrons from the tool-bar part; tool-bar and dock-bar areas from the
    // rebar. Without them the base look.
    void PaintGripper(CDC& dc, BarCaptionPaintData& data) override;
    void PaintDockingFrame(CDC& dc, BarFramePaintData& data) override;
    void PaintToolBarChevron(CDC& dc, const RECT& rc, bool bHorz, bool bNoHiddenButtons, bool bEnabled, bool bPushed,
                             bool bHover, CObject* pButton, LPARAM lParam, bool bTransparent) override;
    void PaintToolBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0) override;
    void PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar, LPARAM lParam = 0) override;
    // Metrics that follow whether visual styles are on for the application.
    CSize GetPushedContentOffset() override;
    void GetSpinNcMargins(RECT& rcMargins, bool bRightAligned, bool bLeftAligned, bool bBuddyScrollBars) override;
    // Docker backgrounds: always inherited; the rebar part behind docked
    // tool bars.
    bool IsDockerBackgroundInherited(CObject* pObject, LPARAM lParam = 0) override;
    bool PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam = 0) override;
    // Edit and combo frames from the "EDIT" and "COMBOBOX" visual styles;
    // the base bodies without control theming.
    void PaintControlFrame(CDC& dc, ControlFramePaintData& data) override;
    void PaintComboFrame(CDC& dc, ComboBoxPaintData& data) override;

    // Spins, sliders, duration-window buttons and the size gripper through
    // the visual style's parts; the base bodies without visual styles.
    void PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bFlat, bool bDrawBorder,
                         bool bPushed, bool bHover, bool bHotTrack, CObject* pHelperSrc, LPARAM lParam = 0) override;
    bool PaintSliderChannel(CDC& dc, const RECT& rc, bool bHorz, bool bEnabled, CObject* pHelperSrc,
                            LPARAM lParam = 0) override;
    bool PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorz, bool bLeftTopTicks, bool bRightBottomTicks,
                          bool bEnabled, bool bPushed, bool bFocused, bool bHover, CObject* pHelperSrc,
                          LPARAM lParam = 0) override;
    int GetSpinButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetDurationContentMargins(RECT& rcMargins, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetDurationButtonMargins(RECT& rcMargins, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    bool PaintUpDownButton(CDC& dc, const RECT& rc, bool bUp, bool bEnabled, bool bPushed, bool bHover,
                           CObject* pHelperSrc, LPARAM lParam = 0) override;
    bool PaintDropDownButton(CDC& dc, const RECT& rc, bool bEnabled, bool bPushed, bool bHover, CObject* pHelperSrc,
                             LPARAM lParam = 0) override;

    // Menu items, separators, bar separators and expand rows through the
    // visual style ("MENU", "TOOLBAR"); the base bodies while visual styles
    // are off; a classic body on system colours when a themed call fails.
    void PaintMenuItem(CDC& dc, MenuItemPaintData& data) override;
    // Marks and hover frames from the "TOOLBAR" class's button.
    void PaintMenuItemIcon(CDC& dc, MenuItemPaintData& data) override;
    void PaintMenuSeparator(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed, bool bOwnerPaintsIconArea,
                            CObject* pPopup, LPARAM lParam = 0) override;
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent, CObject* pHelperSrc,
                        LPARAM lParam = 0) override;
    void PaintMenuExpandButton(CDC& dc, const RECT& rcRow, bool bHighlighted, bool bHighlightedAlt, CObject* pPopup,
                               LPARAM lParam = 0) override;

    // Popup-menu frames with visual styles: field drop buttons of the
    // scroll-thumb width, one-pixel borders of the "MENU" parts, the tear-off
    // bar of the "REBAR" parts (the classic bodies without visual styles).
    int GetFieldDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetFieldDropDownButtonWidthAlt(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetFieldContentMargins(RECT& rcMargins, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetPopupMenuBorderMetrics(RECT& rcBorders, CObject* pPopup, LPARAM lParam = 0) override;
    void PaintPopupMenuBorder(CDC& dc, const RECT& rcWnd, CObject* pPopup, LPARAM lParam = 0) override;
    void PaintMenuTearOffBar(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pPopup,
                             LPARAM lParam = 0) override;
    // Progress bars through the visual style's "PROGRESS" class: the bar,
    // then chunks over the filled part or the marquee block (only when the
    // style gives chunk and space sizes); false without visual styles.
    bool PaintProgress(CDC& dc, ProgressPaintParams& params) override;
    // Tab items with control theming: the "TAB" item part facing the pages
    // (a tinted grey copy for custom colours), the icon and the text; the base
    // body in grouped mode or without control theming.
    void PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                      bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                      const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText,
                      CExtCmdIcon* pIcon, CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                      COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator, bool bComposited) override;
    // Tab strips with control theming: the docker background with the
    // "EDIT" border colour along the band, items as large as the "TAB" part,
    // no indent or gaps, hover tracking; the base bodies otherwise.
    void PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea, const RECT& rcTabNearBorderArea,
                            DWORD dwOrientation, bool bGroupedMode, CObject* pOwner, LPARAM lParam = 0) override;
    void PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam = 0) override;
    void AdjustTabAreaExtent(CObject* pTabWnd, DWORD dwOrientation, int& nExtent, LPARAM lParam = 0) override;
    void QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap, int& nPageGap) override;
    void AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem) override;
    bool QueryTabbedBarTabGap(int& nGap, bool bTabsAtBottom, CObject* pTabWnd) override;
    bool QueryTabWndHoverTracking(CObject* pTabWnd, LPARAM lParam = 0) override;
    // Grid and report header cells through the "HEADER" class, sort arrows
    // and header texts in the system colours.
    bool PaintGridSortArrow(CDC& dc, const RECT& rc, bool bTurned, bool bAscending, const COLORREF* pColorValues,
                            CObject* pHelperSrc, LPARAM lParam = 0) override;
    bool PaintHeaderCellBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, DWORD dwFlags) override;
    bool PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending, CObject* pHelperSrc,
                              LPARAM lParam = 0) override;
    COLORREF GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags) override;
    // Header controls through the "HEADER" class; the base look (background)
    // or the XP look (items) when it does not draw.
    void PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
    void PaintHeaderCtrlItem(CDC& dc, RECT rcItem, RECT rcContent, RECT rcIcon, RECT rcText, RECT rcSortArrow,
                             RECT rcButton, RECT rcButtonIcon, bool bSorted, bool bSortAscending, int nItemIndex,
                             int nItemCount, const CExtCmdIcon& icon, const CExtCmdIcon& iconButton, bool bHover,
                             bool bPressed, bool bButtonEvent, LPCTSTR lpszItemText, CObject* pHelperSrc,
                             LPARAM lParam = 0) override;

    // Push buttons through the "BUTTON" and "TOOLBAR" visual-style parts (a
    // menu-bar item as a highlight fill); captions and glyphs in system
    // colours. The base bodies without control theming.
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override;
    void PaintPushButtonText(CDC& dc, const RECT& rcCaption, PushButtonPaintData& data) override;
    void PaintPushButtonIcon(CDC& dc, const RECT& rcClient, RECT& rcCaption, RECT& rcFocus,
                             PushButtonPaintData& data) override;
    // Bar caption buttons: the close glyph as the small close button of the
    // "WINDOW" class, the others over the "TOOLBAR" button when hot or
    // pushed. The base body without control theming.
    void PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& data) override;
    // A control hosted in a menu item: its grown box in system colours, a
    // plain field framed by PaintControlFrame.
    void PaintMenuItemInPlaceWnd(CDC& dc, MenuItemPaintData& data) override;
    // Text fields on a ribbon page with the theme's own colours and images;
    // every other field (and every field in high contrast) the base body.
    void PaintToolBarTextField(CDC& dc, TextFieldPaintData& data) override;

    // The ribbon with the theme's own images and colours
    // (paint/ribbon/paint_ribbon_native.cpp): group captions always shown, at
    // the bottom and without the base look's 5 extra pixels; a group area 2
    // pixels higher above 96 DPI; the page padding 2 pixels deeper at the
    // bottom under a visual style; the page image, the tab row, the page
    // tabs and the band below the ribbon in the theme's images and colours; its separator images; the
    // file button 20 pixels wider than the base look's and painted from its
    // three images; its launcher images; the quick-access customize button
    // on its ribbon-button images. Each answers as the base look in
    // high contrast.
    int GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam = 0) override;
    int GetRibbonGroupCaptionHeight(CObject* pButton, LPARAM lParam = 0) override;
    bool IsRibbonGroupCaptionAtTop(CObject* pButton, LPARAM lParam = 0) override;
    bool AreRibbonGroupCaptionsAlwaysShown(CObject* pObject, LPARAM lParam = 0) override;
    CExtCmdIcon* GetRibbonCollapsedGroupIcon(CObject* pGroup, LPARAM lParam = 0) override;
    void GetRibbonPagePadding(RECT& rcPadding, CObject* pRibbonPage, LPARAM lParam = 0) override;
    void PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage, LPARAM lParam = 0) override;
    void PaintRibbonTabRowBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabRow, const RECT& rcBand,
                                     CObject* pRibbonBar, LPARAM lParam = 0) override;
    void PaintRibbonTabButton(CDC& dc, const RECT& rcStrip, bool bSelected, const RECT& rcItem, HFONT hFont,
                              LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pTabButton, int nIndex, COLORREF clrText,
                              COLORREF clrBk, COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator) override;
    int GetRibbonQuickAccessBarBelowAlignment(CObject* pRibbonPage, LPARAM lParam = 0) override;
    void PaintRibbonQuickAccessBarBelowBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage,
                                                  LPARAM lParam = 0) override;
    void PaintRibbonSeparator(CDC& dc, const RECT& rc, CObject* pOwner, LPARAM lParam = 0) override;
    bool LayoutRibbonFileButton(CDC& dc, CObject* pFrameSkin, CObject* pFileButton, LPARAM lParam = 0) override;
    bool PaintRibbonFileButton(CDC& dc, CObject* pFileButton, LPARAM lParam = 0) override;
    void MeasureRibbonDialogLauncher(SIZE& size, CDC& dc, CObject* pButton, LPARAM lParam = 0) override;
    void PaintRibbonDialogLauncher(CDC& dc, CObject* pButton, LPARAM lParam = 0) override;
    bool PaintQuickAccessExpandButton(CDC& dc, CObject* pButton, LPARAM lParam = 0) override;
    // The gallery's background and the in-place gallery's scroll buttons as
    // the Office 2007 skin engine paints them, in the theme's colours and
    // images, with a glyph image on each button
    // (paint/ribbon/paint_ribbon_gallery.cpp).
    bool PaintRibbonGalleryBackground(CDC& dc, const RECT& rc, DWORD dwValue1, DWORD dwValue2, DWORD dwValue3,
                                      DWORD dwValue4, CObject* pGallery, LPARAM lParam = 0) override;
    int PaintRibbonGalleryScrollButtons(CDC& dc, CObject* pScrollBar, LPARAM lParam = 0) override;
    // Gallery items as the skin engine paints them, from the theme's item
    // image and in its ribbon text colour.
    bool PaintRibbonGalleryItem(CDC& dc, CObject* pGallery, const RECT& rcItem, const void* pItem,
                                LPARAM lParam = 0) override;
    // A group on the quick-access bar from the theme's collapsed-group
    // images (menu open, hover, normal, pushed) with the group's small icon
    // centred (paint/ribbon/paint_ribbon_groups.cpp).
    bool PaintRibbonQuickAccessGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam = 0) override;
    // Ribbon buttons as the skin engine lays them out, on the theme's hot
    // and pushed images by kind (large, small, split parts) and on its
    // tool-group sets by position; captions in its ribbon text colours with
    // its arrow (paint/ribbon/paint_ribbon_buttons.cpp).
    void PaintRibbonPushButton(CDC& dc, PushButtonPaintData& data) override;
    // Collapsed groups on the theme's collapsed-group images with the icon
    // frame; expanded groups from its group image with the caption band cut
    // from the image's last rows (paint/ribbon/paint_ribbon_groups.cpp).
    void PaintRibbonGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam = 0) override;
    // The theme's sheen over the tab row of a composited caption, then the
    // base look's icon and glowing text (paint/ribbon/paint_ribbon_page.cpp).
    void PaintRibbonCaptionGlowText(CDC& dc, bool bActive, bool bIgnored, bool bEnabled, const RECT& rcCaption,
                                    LPCTSTR lpszText, CObject* pRibbonBar, LPARAM lParam = 0) override;

    // Menu parts through the visual styles; false: the classic body paints.
    virtual bool PaintMenuItemNative(CDC& dc, MenuItemPaintData& data);
    virtual bool PaintMenuSysCmdGlyphNative(CDC& dc, UINT nSysCmdID, const RECT& rc, bool bHover, bool bPushed,
                                            bool bEnabled);
    virtual bool PaintMenuItemIconNative(CDC& dc, MenuItemPaintData& data);
    virtual bool PaintMenuSeparatorNative(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed,
                                          bool bOwnerPaintsIconArea, CObject* pPopup, LPARAM lParam = 0);

    // The theme's own colours and images, in this order; set once by the
    // constructor. Images keep the format of their resources except where
    // the constructor says.
    COLORREF m_arrClrNativeTextFieldText[2];   // ribbon text field: enabled, disabled
    COLORREF m_arrClrNativeTextFieldBorder[2]; // its frame: enabled, disabled
    COLORREF m_arrClrNativeTextFieldBkgnd[2];  // its background: enabled, disabled
    RECT m_rcNativeTextFieldButtonPadding;
    CExtBitmapCache m_bmpNativeTextFieldArrow;
    // The disabled drop-down part, then the parts for the image indexes 0..3
    // (normal, hot, hot or tracked, pressed).
    CExtBitmapCache m_arrBmpNativeTextFieldButton[5];
    COLORREF m_clrNativeRibbonTabText;
    COLORREF m_arrClrNativeRibbonText[2]; // enabled, disabled
    COLORREF m_clrNativeRibbonGroupCaptionText;
    COLORREF m_clrNativeRibbonTabRow;
    COLORREF m_clrNativeQatbBelowBkgnd;
    CExtBitmapCache m_bmpNativeRibbonTabRowGlass;
    CExtBitmapCache m_bmpNativeDropDownArrow;
    // The arrow made white (its magenta key pixels kept), for the file button.
    CExtBitmapCache m_bmpNativeDropDownArrowLight;
    RECT m_rcNativeRibbonPagePadding;
    CExtBitmapCache m_bmpNativeRibbonPage;
    int m_nNativeRibbonGroupCaptionHeight;
    RECT m_rcNativeRibbonGroupPadding;
    CExtBitmapCache m_bmpNativeRibbonGroup;
    CExtBitmapCache m_bmpNativeRibbonGroupHover;
    CExtBitmapCache m_bmpNativeRibbonGroupIconFrame;
    RECT m_rcNativeRibbonGroupCollapsedPadding;
    CExtBitmapCache m_arrBmpNativeRibbonGroupCollapsed[4]; // menu open, hover, normal, pushed
    RECT m_rcNativeRibbonTabPadding;
    CExtBitmapCache m_arrBmpNativeRibbonTab[4]; // hot, selected, menu open, selected and hot
    RECT m_rcNativeRibbonLauncherPadding;
    CExtBitmapCache m_arrBmpNativeRibbonLauncher[4]; // disabled, normal, hover, pushed
    COLORREF m_clrNativeFileButtonText;
    RECT m_rcNativeFileButtonPadding;
    CExtBitmapCache m_arrBmpNativeFileButton[3]; // normal, tracked or hot, pressed
    RECT m_rcNativeRibbonSeparatorHPadding;
    RECT m_rcNativeRibbonSeparatorVPadding;
    // 32 bits, magenta transparent, alpha halved.
    CExtBitmapCache m_bmpNativeRibbonSeparatorH;
    CExtBitmapCache m_bmpNativeRibbonSeparatorV;
    RECT m_rcNativeRibbonButtonPadding;
    CExtBitmapCache m_arrBmpNativeRibbonButton[2]; // hot, pushed
    RECT m_rcNativeRibbonLargeButtonPadding;
    CExtBitmapCache m_arrBmpNativeRibbonLargeButton[2]; // hot, pushed
    RECT m_rcNativeRibbonSplitMainPadding;
    RECT m_rcNativeRibbonSplitArrowPadding;
    // Main part hot, drop-down part hot (the mirror image of the first),
    // main part pushed, drop-down part pushed (the mirror image of the third).
    CExtBitmapCache m_arrBmpNativeRibbonSplitButton[4];
    RECT m_rcNativeRibbonLargeSplitTopPadding;
    RECT m_rcNativeRibbonLargeSplitBottomPadding;
    CExtBitmapCache m_arrBmpNativeRibbonLargeSplit[4]; // upper hot, lower hot, upper pushed, lower pushed
    // Tool-group members (disabled, normal, hot, pushed): alone in their
    // group, first, between first and last, last.
    RECT m_rcNativeToolGroupAlonePadding;
    CExtBitmapCache m_arrBmpNativeToolGroupAlone[4];
    RECT m_rcNativeToolGroupFirstPadding;
    CExtBitmapCache m_arrBmpNativeToolGroupFirst[4];
    RECT m_rcNativeToolGroupMiddlePadding;
    CExtBitmapCache m_arrBmpNativeToolGroupMiddle[4];
    RECT m_rcNativeToolGroupLastPadding;
    CExtBitmapCache m_arrBmpNativeToolGroupLast[4];
    int m_nNativeGalleryItemPartHeight;
    RECT m_rcNativeGalleryItemPadding;
    int m_arrNativeGalleryItemPartIndex[3]; // selected, hot, hot and selected
    CExtBitmapCache m_bmpNativeGalleryItem; // marked premultiplied
    COLORREF m_arrClrNativeRibbonGallery[5];
    RECT m_rcNativeRibbonGalleryPadding;
    int m_nNativeGalleryScrollButtonPartHeight;
    int m_arrNativeGalleryScrollButtonPartIndex[4]; // disabled, normal, hot, pressed
    CExtBitmapCache m_bmpNativeGalleryScrollUp;
    CExtBitmapCache m_bmpNativeGalleryScrollDown;
    CExtBitmapCache m_bmpNativeGalleryScrollMore;
    // Up disabled, up, down disabled, down, more disabled, more.
    CExtBitmapCache m_arrBmpNativeGalleryGlyph[6];
    // Also the border widths of an application menu.
    RECT m_rcNativeAppMenuFramePadding;
    CExtBitmapCache m_bmpNativeAppMenuFrame; // 32 bits, magenta transparent
    // The two drop-down arrows as the painters draw them: 32 bits with the
    // magenta key transparent (the members above keep their resource's
    // format, magenta included).
    CExtBitmapCache m_bmpNativeDropDownArrowKeyed;
    CExtBitmapCache m_bmpNativeDropDownArrowLightKeyed;
};
