// The Office 2007 looks: the skin engine CExtPaintManagerOffice2007_Impl
// (never installed by itself: it has no factory), Release 1, the three
// Release 2 colour schemes, the three Release 3 classes on them and the three
// aliases of the Release 3 classes.
#pragma once

#include "toolkit/base/bitmap_cache.h"
#include "toolkit/theme/core/scroll_bar_skin.h"
#include "toolkit/theme/core/skin_layer_cache.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"

class CExtPaintManagerOffice2007_Impl : public CExtPaintManagerOffice2003
{
    DECLARE_DYNAMIC(CExtPaintManagerOffice2007_Impl)
public:
    ~CExtPaintManagerOffice2007_Impl() override;

    // In high contrast the XP rule, otherwise true.
    bool IsStyleThemed() override;
    // The plain popup shadow (-1).
    COLORREF GetShadowColor() override;
    // Buttons and scroll bars 7 steps of 40 ms, date, duration and spin
    // controls 6, galleries and most ribbon buttons 5; the Release 3 and
    // Office 2010 themes do not animate buttons inside other buttons, the
    // file button and the quick-access buttons. Nothing in high contrast or
    // before Windows 2000.
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                          const CExtAnimationClient* pClient,
                                                          LPARAM lParam = 0) override;
    // The Office 2003 scheme from the theme's accent colours, then the
    // accent gradients of the skins; each theme maps its own colours after.
    void SetupThemeColors() override;
    // m_clrThemeAccentLight and m_clrThemeAccentDark; always true.
    bool GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent) override;
    // The skinned caption's height: m_nFrameCaptionHeightActive or
    // m_nFrameCaptionHeightInactive scaled vertically; in high contrast the
    // base answer.
    int NcFrameGetCaptionHeight(bool bActive, const CWnd* pWnd, LPARAM lParam = 0) override;

    // -1 in high contrast, else m_clrDisabledIconTint.
    COLORREF GetDisabledIconTintColor() override;
    // 0 in high contrast, else m_lfDisabledIconAlphaDelta.
    double GetDisabledIconAlphaDelta() override;
    // A zoom slider gets the skin of its placement (for another code the
    // placement-2 skin when vertical, else the placement-0 one), any other
    // bar the skin of the asked set and orientation; nullptr in high
    // contrast and when that skin holds no image (its images failed to
    // load): the bar then paints without a skin.
    SCROLLBARSKINDATA* GetScrollBarSkinData(bool bHorz, CObject* pHelperSrc, LPARAM lParam,
                                            bool bFirstSkinSet) override;
    // Outside high contrast the larger scaled metrics of the look.
    int GetScaledMetric6() override;
    int GetScaledMetric24() override;
    int GetScaledMetric19() override;

    // Caption buttons of control bars: the XP look with the glyph colours
    // of m_arrClrBarNcButton.
    void PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& data) override;
    // Dialog push buttons from the push-button skins (the XP body for bar
    // buttons, popup menus, high contrast, palette displays and missing
    // skins).
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override;
    // Check boxes and radio buttons: 13 x 13 boxes from m_bmpCheckBox and
    // m_bmpRadioButton (the base body in high contrast or without a skin).
    void GetCheckButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data) override;
    void GetRadioButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data) override;
    void PaintCheckButtonBox(CDC& dc, CheckRadioPaintData& data) override;
    void PaintRadioButtonBox(CDC& dc, CheckRadioPaintData& data) override;
    // Edit frames in the combo border colours; combo boxes with the
    // drop-down button skin (the Office 2003 body for popup menus, owners
    // with colours of their own and a missing skin; XP in high contrast).
    void PaintControlFrame(CDC& dc, ControlFramePaintData& data) override;
    void PaintComboFrame(CDC& dc, ComboBoxPaintData& data) override;
    // Text fields on ribbon pages with the combo colours and the skinned
    // drop-down part; other fields as the XP line (XP in high contrast).
    void PaintToolBarTextField(CDC& dc, TextFieldPaintData& data) override;
    // The skinned window frame: caption, borders, region and caption buttons
    // from the frame skins (the base bodies in high contrast).
    HRGN NcFrameGetRegion(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam = 0) override;
    int NcFrameGetBorders(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd, LPARAM lParam = 0) override;
    void NcFramePaint(CDC& dc, HICON hIcon, LPCTSTR lpszCaption, UINT nDrawTextFlags, const RECT& rcWnd,
                      const RECT& rcClient, const RECT& rcIcon, const RECT& rcText, const RECT& rcHelp,
                      const RECT& rcMinimize, const RECT& rcMaximizeRestore, const RECT& rcClose, bool bActive,
                      bool bEnabled, bool bMaximized, int nStateHelp, int nStateMinimize, int nStateMaximizeRestore,
                      int nStateClose, const CWnd* pWnd, LPARAM lParam = 0) override;
    void NcFrameGetElementRect(RECT& rcElement, UINT nHitTest, bool bScreenCoordinates, bool bResizableH,
                               bool bResizableV, HICON hIcon, const CWnd* pWnd, const MINMAXINFO* pMinMaxInfo,
                               LPARAM lParam = 0) override;
    void NcFrameLayoutCaption(HICON hIcon, LPCTSTR lpszCaption, UINT nDrawTextFlags, RECT& rcIcon, RECT& rcText,
                              RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximizeRestore, RECT& rcClose, const CWnd* pWnd,
                              const MINMAXINFO* pMinMaxInfo, LPARAM lParam = 0) override;
    // Spin buttons and slider thumbs on the push-button skin, the size
    // gripper from m_bmpSizeGripper, rounded group-box frames and in-cell
    // buttons on the push-button skin; the base bodies in high contrast.
    void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bFlat, bool bDrawBorder,
                         bool bPushed, bool bHover, bool bHotTrack, CObject* pHelperSrc, LPARAM lParam = 0) override;
    bool PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorz, bool bLeftTopTicks, bool bRightBottomTicks,
                          bool bEnabled, bool bPushed, bool bFocused, bool bHover, CObject* pHelperSrc,
                          LPARAM lParam = 0) override;
    void PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    bool PaintGroupBoxFrame(CDC& dc, const RECT& rc, COLORREF clrFrame, CObject* pHelperSrc,
                            LPARAM lParam = 0) override;
    bool PaintControlButton(CDC& dc, const RECT& rc, int nKind, bool bPushed, bool bHover, bool bFocused, bool bEnabled,
                            COLORREF clrFace, COLORREF clrLight, COLORREF clrDark, COLORREF clrBk, COLORREF clrGlyph,
                            DWORD dwFlags, CObject* pHelperSrc, LPARAM lParam = 0) override;

    // Bars: captions in the skin's caption colours (a mini frame holding a
    // fixed-size bar gets a floating caption), frames of resizable bars and
    // mini frames in the skin's frame colour, the dock site's picture and
    // gradient; each falls back to the Office 2003 or XP body in high
    // contrast and on palette displays.
    void PaintGripper(CDC& dc, BarCaptionPaintData& data) override;
    void PaintDockingFrame(CDC& dc, BarFramePaintData& data) override;
    bool PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    // 1 (0 in high contrast).
    int GetDockMarkerStyle() override;
    int GetAutoHideAreaBorderStyle() override;
    // True unless high contrast is on.
    bool QueryAutoHideTabFlag(CObject* pArea) override;

    // Menu items: the ribbon text colour for enabled items of ribbon-style
    // chains, the gutter lines of m_arrClrCheckRadio, item backgrounds with
    // the sub-menu arrow from the menu-item skins (ribbon-style menus, every
    // menu with m_bOffice2010MenuStyle), skinned check marks and boxes; bar
    // separators etched with insets 1 and 2; scroll buttons over the
    // selection skin. Each is the Office 2003 body in high contrast or
    // without its skins.
    void PaintMenuItem(CDC& dc, MenuItemPaintData& data) override;
    void PaintMenuIconAreaSeparator(CDC& dc, MenuItemPaintData& data, const RECT& rcIconArea,
                                    const RECT& rcTextArea) override;
    bool PaintMenuItemSkinBackground(CDC& dc, MenuItemPaintData& data, const RECT& rcItem) override;
    bool PaintMenuItemCheckMarkSkin(CDC& dc, MenuItemPaintData& data, const RECT& rc, bool bBox) override;
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent, CObject* pHelperSrc,
                        LPARAM lParam = 0) override;
    void PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bUp, const RECT& rc, CObject* pHelperSrc,
                               LPARAM lParam = 0) override;

    // Status bars (the Office 2003 answers in high contrast): no pane
    // outlines; the bar from the image of its last pane's group with the
    // other group's panes over it; pane texts after their icon in the
    // skin's text colours (nothing for a disabled pane when the bar hides
    // such texts or it has none); separators image-wide, centred in the gap.
    // Each draws only inside the bar (the pane for texts) and gives the DC
    // its clip region back; false without its images.
    bool IsStatusPaneOutlineHidden(CObject* pStatusBar, LPARAM lParam = 0) override;
    bool PaintStatusBarBackground(CDC* pDC, const RECT& rc, CObject* pStatusBar, LPARAM lParam = 0) override;
    bool PaintStatusPaneText(CDC* pDC, int nPane, const RECT& rc, UINT nPaneStyle, HICON hIcon, LPCTSTR lpszText,
                             UINT nDrawTextFlags, COLORREF clrText, CObject* pStatusBar, LPARAM lParam = 0) override;
    bool PaintStatusPaneSeparator(CDC* pDC, int nPane, const RECT& rcPaneLeft, int nNextPaneLeft, CObject* pStatusBar,
                                  LPARAM lParam = 0) override;
    // Docking areas: with m_bDockingAreaFromFrameSkin the middle of the
    // active frame skin stretched over the area, else (or when that fails)
    // the Office 2003 gradient; the base fill in high contrast.
    bool PaintDockingAreaBackground(bool bClientArea, CDC* pDC, const RECT& rcArea, const RECT& rcReference,
                                    LPARAM lParam = 0) override;

    // Tips: the gradient under the tip frame skin, corner pixels cut from
    // the tip window's region, the skin's text colours (the classic bodies
    // in high contrast).
    void AdjustTipWindowRegion(HRGN hRgn, const RECT& rcWnd, int nFlag, int nShadowSize, CObject* pHelperSrc = nullptr,
                               LPARAM lParam = 0) override;
    bool PaintTipWindowBackground(CDC& dc, const RECT& rc, int nFlag, CObject* pHelperSrc = nullptr,
                                  LPARAM lParam = 0) override;
    COLORREF GetTipWindowTextColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    COLORREF GetScreenTipTextColor(bool bCaption, bool bMain, const CExtCustomizeCmdScreenTip& tip,
                                   CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintScreenTipBackground(CDC& dc, const RECT& rc, const CExtCustomizeCmdScreenTip& tip,
                                  CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // The tip skin over rc: the gradient inside the content margins, then
    // m_bmpTipWindow as a nine-part image.
    void PaintTipSkin(CDC& dc, const RECT& rc);

    // Popup-menu frames: fields on ribbon pages get narrower drop buttons;
    // menus in a ribbon-style chain a skinned frame (application menus
    // their own frame and bottom band) with cut corners; skinned caption
    // bands and resize areas (the XP line's bodies in high contrast).
    int GetFieldDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetFieldDropDownButtonWidthAlt(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetPopupMenuBorderMetrics(RECT& rcBorders, CObject* pPopup, LPARAM lParam = 0) override;
    DWORD GetMenuResizeAreaSize(int& nHeight, int& nGripperWidth, CObject* pPopup, LPARAM lParam = 0) override;
    void PaintMenuResizeArea(CDC& dc, const RECT& rcBand, CObject* pPopup, LPARAM lParam = 0) override;
    void PaintMenuCaption(CDC& dc, const RECT& rcBand, LPCTSTR lpszCaption, CObject* pPopup,
                          LPARAM lParam = 0) override;
    void PaintPopupMenuBorder(CDC& dc, const RECT& rcWnd, CObject* pPopup, LPARAM lParam = 0) override;
    void ExcludePopupMenuCorners(CObject* pPopup, CDC& dc, bool bSecondPass, LPARAM lParam = 0) override;
    bool IsObjectPopupThemed(CObject* pObject) override;
    // The installed theme is the Release 1 one (ribbon popups keep the XP
    // frame there).
    bool IsReleaseOneTheme();
    // Progress bars from the progress skins: border, track, then the fill
    // up to the value or the marquee block (false in high contrast, without
    // a skin or when a skin fails to draw: the caller paints the bar).
    bool PaintProgress(CDC& dc, ProgressPaintParams& params) override;
    // Tab items from m_arrBmpTabItem with the separator m_arrBmpTabAreaLine,
    // a grey copy tinted in the custom colour of docked, auto-hide and MDI
    // strips and flashing captions; the band m_arrBmpTabArea over the docker
    // background; items 6 pixels larger; hover tracking (the XP bodies in
    // high contrast).
    void PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                      bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                      const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText,
                      CExtCmdIcon* pIcon, CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                      COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator, bool bComposited) override;
    bool QueryTabWndHoverTracking(CObject* pTabWnd, LPARAM lParam = 0) override;
    void PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea, const RECT& rcTabNearBorderArea,
                            DWORD dwOrientation, bool bGroupedMode, CObject* pOwner, LPARAM lParam = 0) override;
    void PaintTabClientAreaPlain(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                 const RECT& rcTabNearBorderArea, DWORD dwOrientation, bool bGroupedMode,
                                 CObject* pOwner, LPARAM lParam = 0) override;
    void PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam = 0) override;
    void AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem) override;
    // A 32-bit copy of a tab skin with its lightness lowered by half and no
    // saturation, made grey and tinted in clrCustom; false when the skin is
    // empty or cannot be copied.
    static bool MakeTintedTabSkin(const CExtBitmap& bmpSkin, COLORREF clrCustom, CExtBitmap& bmpTinted);
    // Header controls: the vertical gradient of m_arrClrHeaderGrid[0..1].
    void PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam = 0) override;

    // Panes (paint/paint_panes.cpp): skinned (Office 2010) or gradient items,
    // the menu colours; the XP bodies in high contrast, the Office 2003 ones
    // on palette displays.
    void PaintPaneItem(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon, bool bBorder, bool bSelected,
                       bool bPressed, bool bHover) override;
    void PaintPaneHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText) override;
    void PaintPaneItemCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText, bool bSelected, bool bPressed, bool bHover,
                              bool bLightOnActive, COLORREF clrText) override;
    void PaintPaneGroupCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText) override;
    void PaintPaneGroupHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText, bool bAlternateColors, bool bIgnored,
                              bool bShowGlyph, bool bExpanded, bool bTopLine) override;
    void PaintPaneMenuGlyph(CDC& dc, const RECT& rc) override;
    void PaintPaneSplitter(CDC& dc, const RECT& rc, bool bGrip) override;
    void PaintPaneSplitterGrip(CDC& dc, const RECT& rc, int nOffsetY) override;

    // Grids (paint/paint_grid_cells.cpp), from m_arrClrHeaderGrid; false (the
    // caller paints) in high contrast.
    bool GetZoomScrollBarMetrics(int* pnHorzBarHeight, int* pnVertBarWidth, int* pnHorzButtonWidth,
                                 int* pnVertButtonHeight, int* pnMinThumbWidth, int* pnMinThumbHeight,
                                 CObject* pHelperSrc, LPARAM lParam = 0) override;
    bool PaintGridSortArrow(CDC& dc, const RECT& rc, bool bTurned, bool bAscending, const COLORREF* pColorValues,
                            CObject* pHelperSrc, LPARAM lParam = 0) override;
    bool PaintGridCellBackground(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo, CObject* pCallerA,
                                 CObject* pCallerB, DWORD dwAreaFlags, DWORD dwCellFlags, CObject* pGridWnd,
                                 LPARAM lParam = 0) override;
    bool PaintHeaderCellBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, DWORD dwFlags) override;
    bool PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending, CObject* pHelperSrc,
                              LPARAM lParam = 0) override;
    bool PaintHeaderAreaBackground(CDC& dc, const RECT& rc, LPCTSTR lpszPrompt, CObject* pHelperSrc,
                                   LPARAM lParam = 0) override;
    COLORREF GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags) override;

    // The ribbon (paint/ribbon/): every body below is the base body in high
    // contrast. Buttons: measured with unscaled paddings (the floor of 22 for
    // small buttons only from Windows Vista at 96 DPI or less); painted from
    // the state-to-part tables m_arrRibbonButtonPartIndex and the button
    // skins, with the separators between tool groups; captions with the skin's
    // drop-down arrow and ribbon text colours; separators from their skins.
    int GetRibbonToolGroupTopOffset(CObject* pToolGroup, LPARAM lParam = 0) override;
    bool IsRibbonToolGroupSeparatorShown(CObject* pToolGroup = nullptr, LPARAM lParam = 0) override;
    void MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind, LPARAM lParam = 0) override;
    void PaintRibbonPushButton(CDC& dc, PushButtonPaintData& data) override;
    int PaintRibbonButtonText(CDC& dc, LPCTSTR lpszText, const RECT& rcText, UINT nDrawTextFlags, bool bDrawArrow,
                              CExtBitmap* pArrow, CObject* pOwner, LPARAM lParam = 0) override;
    void PaintRibbonSeparator(CDC& dc, const RECT& rc, CObject* pOwner, LPARAM lParam = 0) override;
    // Groups: captions always shown, at the place bit 0 of
    // m_dwRibbonGroupCaptionAtTop says; the small icon for collapsed groups;
    // the group area 2 pixels lower than the base's; collapsed, expanded and
    // quick-access groups from the group skins.
    bool AreRibbonGroupCaptionsAlwaysShown(CObject* pObject, LPARAM lParam = 0) override;
    bool IsRibbonGroupCaptionAtTop(CObject* pButton, LPARAM lParam = 0) override;
    CExtCmdIcon* GetRibbonCollapsedGroupIcon(CObject* pGroup, LPARAM lParam = 0) override;
    int GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam = 0) override;
    void PaintRibbonGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam = 0) override;
    bool PaintRibbonQuickAccessGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam = 0) override;
    // Page, tab row, minimized ribbon, quick-access bar below the ribbon and
    // in the caption, popup margins and the caption corner regions (kept
    // once, a new copy answered on every call).
    void PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage, LPARAM lParam = 0) override;
    void GetRibbonPagePadding(RECT& rcPadding, CObject* pRibbonPage, LPARAM lParam = 0) override;
    int GetRibbonTabRowOverlap(CObject* pRibbonBar, LPARAM lParam = 0) override;
    void PaintRibbonTabRowBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabRow, const RECT& rcBand,
                                     CObject* pRibbonBar, LPARAM lParam = 0) override;
    void PaintRibbonTabButton(CDC& dc, const RECT& rcStrip, bool bSelected, const RECT& rcItem, HFONT hFont,
                              LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pTabButton, int nIndex, COLORREF clrText,
                              COLORREF clrBk, COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator) override;
    int GetRibbonMinimizedPageHeight(CObject* pRibbonPage, LPARAM lParam = 0) override;
    void PaintRibbonMinimizedBottomLines(CDC& dc, CObject* pRibbonBar, LPARAM lParam = 0) override;
    int GetRibbonQuickAccessBarBelowAlignment(CObject* pRibbonPage, LPARAM lParam = 0) override;
    void PaintRibbonQuickAccessBarBelowBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage,
                                                  LPARAM lParam = 0) override;
    int GetRibbonQuickAccessBarCaptionLeft(CObject* pRibbonBar, LPARAM lParam = 0) override;
    int GetRibbonQuickAccessBarCaptionTop(bool bOnGlass, CObject* pRibbonBar, LPARAM lParam = 0) override;
    int GetRibbonQuickAccessBarCaptionTail(bool bOnGlass, CObject* pRibbonBar, LPARAM lParam = 0) override;
    void AdjustRibbonQuickAccessButtonRect(CObject* pButton, RECT& rc, LPARAM lParam = 0) override;
    void GetRibbonPopupPageMargins(RECT& rcMargins, CObject* pRibbonPage, LPARAM lParam = 0) override;
    HRGN GetRibbonQuickAccessCornerRegion(CWnd* pWnd, LPARAM lParam = 0) override;
    HRGN GetRibbonQuickAccessCornerRegionEx(CWnd* pWnd, LPARAM lParam = 0) override;
    // The quick-access bar's background in the caption (its two ends, of
    // the active or inactive caption, Release 3's own on glass) under the
    // base look's icon and glowing text.
    void PaintRibbonCaptionGlowText(CDC& dc, bool bActive, bool bIgnored, bool bEnabled, const RECT& rcCaption,
                                    LPCTSTR lpszText, CObject* pRibbonBar, LPARAM lParam = 0) override;
    // Where that background ends at the right, in the bar's client
    // coordinates (the title starts after it); INT_MIN when none is painted.
    int GetQuickAccessCaptionImagesRight(CObject* pRibbonBar, LPARAM lParam = 0);
    // Caption and file button: the title in m_arrClrRibbonCaptionText, the
    // application menu's buttons on the tool-group skin, the round file
    // button from m_bmpRibbonFileButton.
    void PaintRibbonCaptionText(CDC& dc, bool bActive, LPCTSTR lpszText, RECT rcText, LPCTSTR lpszSeparator,
                                CObject* pRibbonBar, LPARAM lParam = 0) override;
    UINT GetRibbonCaptionTextFormat(CObject* pRibbonBar, LPARAM lParam = 0) override;
    void AdjustRibbonCaptionTextRect(RECT& rcText, CObject* pRibbonBar, LPARAM lParam = 0) override;
    int PaintRibbonFileMenuButton(RibbonFileMenuButtonData& data, CExtCmdIcon* pIcon, LPCTSTR lpszText,
                                  LPARAM lParam = 0) override;
    bool IsNcFrameIconShownWithRibbon() override;
    int GetRibbonFileMenuOverlap() override;
    bool LayoutRibbonFileButton(CDC& dc, CObject* pFrameSkin, CObject* pFileButton, LPARAM lParam = 0) override;
    bool PaintRibbonFileButton(CDC& dc, CObject* pFileButton, LPARAM lParam = 0) override;
    // The customize button, the dialog launcher, galleries and the in-place
    // gallery's scroll buttons from their skins.
    bool MeasureQuickAccessExpandButton(CDC& dc, CObject* pButton, LPARAM lParam = 0) override;
    bool PaintQuickAccessExpandButton(CDC& dc, CObject* pButton, LPARAM lParam = 0) override;
    void GetQuickAccessExpandButtonOffset(SIZE& sizeOffset, CDC& dc, CObject* pButton, LPARAM lParam = 0) override;
    bool IsRibbonDialogLauncherVisible(CObject* pButton, LPARAM lParam = 0) override;
    void MeasureRibbonDialogLauncher(SIZE& size, CDC& dc, CObject* pButton, LPARAM lParam = 0) override;
    void PaintRibbonDialogLauncher(CDC& dc, CObject* pButton, LPARAM lParam = 0) override;
    CFont* GetRibbonGalleryItemFont(CObject* pGallery, const void* pItem, LPARAM lParam = 0) override;
    void MeasureRibbonGalleryGroupCaption(SIZE& size, CDC& dc, CObject* pGallery, const void* pItem,
                                          LPARAM lParam = 0) override;
    bool PaintRibbonGalleryItem(CDC& dc, CObject* pGallery, const RECT& rcItem, const void* pItem,
                                LPARAM lParam = 0) override;
    bool PaintRibbonGalleryBackground(CDC& dc, const RECT& rc, DWORD dwValue1, DWORD dwValue2, DWORD dwValue3,
                                      DWORD dwValue4, CObject* pGallery, LPARAM lParam = 0) override;
    int PaintRibbonGalleryScrollButtons(CDC& dc, CObject* pScrollBar, LPARAM lParam = 0) override;

protected:
    // The skinned push-button body without a theme's colour preset.
    void PaintSkinnedPushButton(CDC& dc, PushButtonPaintData& data);

    // Neutral values everywhere, then the tip frame and the progress skins,
    // which every Office theme shares (see the members below).
    CExtPaintManagerOffice2007_Impl();

public:
    // How a release constructor prepares an image as loaded:
    //   Plain          as stored;
    //   Keyed          32 bits, magenta (or the key given) transparent black;
    //   Marked         32 bits, stored premultiplied: only flagged;
    //   Premultiplied  32 bits, the colours multiplied by alpha, flagged;
    //   KeyedPremultiplied  keyed, then premultiplied;
    //   DividedBack    32 bits, stored premultiplied: divided by alpha again;
    //   Greyed         as stored, every pixel but magenta without saturation;
    //   Converted      32 bits, flagged straight (not premultiplied).
    enum class SkinPrep
    {
        Plain,
        Keyed,
        Marked,
        Premultiplied,
        KeyedPremultiplied,
        DividedBack,
        Greyed,
        Converted,
    };
    // The values of one Release 2 theme and of one Release 3 theme
    // (paint_manager_office2007_release_skins.h).
    struct Release2Skins;
    struct Release3Skins;

protected:
    // Loads one skin image and prepares it; a missing resource leaves it
    // empty.
    static void LoadPreparedSkin(CExtBitmap& bmp, UINT nResourceId, SkinPrep ePrep, COLORREF clrKey = RGB(255, 0, 255));
    // The Release 2 constructor's steps with one theme's values.
    void ConstructRelease2(const Release2Skins& skins);
    // The Release 3 steps after the Release 2 constructor: the caption
    // metrics, the caption ends with reduced alpha, the unscaled caption
    // images, no corner, the file button, the menu frame, the customize
    // button's offset and the file menu's overlap.
    void ConstructRelease3(const Release3Skins& skins);

    // Image preparation of the theme constructors. Each does nothing on an
    // empty image, so a skin whose resource is missing stays empty.
    //
    // Loads an RT_BITMAP resource of the program; empty when it is missing
    // or unreadable (never an exception). With bConvertTo32Bpp the image
    // becomes 32 bits per pixel.
    static bool LoadSkinBitmap(CExtBitmap& bmp, UINT nResourceId, bool bConvertTo32Bpp = false);
    // 32 bits per pixel, the key colour (exactly) transparent black, the
    // colours premultiplied and the image flagged so.
    static void MakeKeyedPremultiplied(CExtBitmap& bmp, COLORREF clrKey);
    // 32 bits per pixel and the key colour (exactly) transparent black; the
    // other pixels keep their colour and alpha, the flag word is untouched.
    static void MakeKeyed(CExtBitmap& bmp, COLORREF clrKey);
    // The target becomes a copy of the source whose right half is the mirror
    // image of its left half (the middle column of an odd width stays);
    // the stored pixels are copied exactly, premultiplied or not. Empty when
    // the source is.
    static void AssignMirroredHalves(CExtBitmap& bmpTarget, const CExtBitmap& bmpSource);
    // The target becomes the first nFrameCount frames of the source (stacked
    // vertically, nFrameHeight high; 0: the image height divided by the
    // count; a count of 0: the whole image is one frame), each turned
    // clockwise by nAngle in place, still stacked; empty when the source is
    // or holds fewer frames.
    static void AssignRotatedFrames(CExtBitmap& bmpTarget, const CExtBitmap& bmpSource, int nAngle, int nFrameCount = 0,
                                    int nFrameHeight = 0);

public:
    // ---- skin members --------------------------------------------------
    //
    // The data the skinned painters read. A skin image holds the states of
    // one element as equal cells stacked vertically unless said otherwise;
    // a padding rectangle gives the fixed borders of a nine-part skin (the
    // corners unscaled, the edges stretched along one axis, the centre in
    // both); a part index of -1 means the state is not drawn from the skin;
    // a colour of -1 means the inherited or system colour. An empty skin
    // image (a resource that failed to load) makes its painter use the
    // Office 2003 body instead. The values named below are this class's
    // defaults; the release constructors fill the skins.

    // Frame.
    // Cleared here, set by the Office 2010 themes (menu corners and items).
    bool m_bOffice2010MenuStyle : 1;
    // Tint and alpha change of disabled icons outside high contrast.
    COLORREF m_clrDisabledIconTint;
    double m_lfDisabledIconAlphaDelta;
    // Key colours removed from the active (RGB(1,1,1)) and inactive
    // (magenta) frame images.
    COLORREF m_clrFrameActiveKey;
    COLORREF m_clrFrameInactiveKey;
    // The skinned window frame (caption and borders), active and inactive;
    // the active one also serves docking areas with
    // m_bDockingAreaFromFrameSkin.
    CExtBitmapCache m_bmpFrameActive;
    CExtBitmapCache m_bmpFrameInactive;
    RECT m_rcFramePaddingActive;
    RECT m_rcFramePaddingInactive;
    // Caption heights before UI scaling.
    int m_nFrameCaptionHeightActive;
    int m_nFrameCaptionHeightInactive;
    bool m_bDockingAreaFromFrameSkin : 1;
    COLORREF m_clrFrameCaptionTextActive;
    COLORREF m_clrFrameCaptionTextInactive;

    // Caption buttons: backgrounds (the close button's own only in Office
    // 2010; when empty the common one serves), their padding (3,3,3,3), the
    // glyph cell size (17 x 16), the glyph strips and the rows of the strips
    // for each state.
    CExtBitmapCache m_bmpNcButtonHover;
    CExtBitmapCache m_bmpNcCloseButtonHover;
    CExtBitmapCache m_bmpNcButtonPressed;
    CExtBitmapCache m_bmpNcCloseButtonPressed;
    RECT m_rcNcButtonPadding;
    SIZE m_sizeNcButton;
    CExtBitmapCache m_bmpNcGlyphHelp;
    CExtBitmapCache m_bmpNcGlyphClose;
    CExtBitmapCache m_bmpNcGlyphMaximize;
    CExtBitmapCache m_bmpNcGlyphRestore;
    CExtBitmapCache m_bmpNcGlyphMinimize;
    int m_nNcGlyphIndexDisabled;
    int m_nNcGlyphIndexNormal;
    int m_nNcGlyphIndexInactive;
    int m_nNcGlyphIndexHover;
    int m_nNcGlyphIndexPressed;

    // Theme colours: the light and dark (highlight) accents, the text
    // colours of bar captions, pane headers and grid cells (two pairs and
    // white), the colours of docked bars' caption buttons and pane items.
    COLORREF m_clrThemeAccentLight;
    COLORREF m_clrThemeAccentDark;
    COLORREF m_arrClrBarCaption[5];
    COLORREF m_arrClrBarNcButton[8];

    // Dock site: gradient and border colours, the picture at the top of the
    // main frame's dock site (drawn when m_bDockSitePicture is 1), the plain
    // colour of Office 2010 Release 1.
    COLORREF m_arrClrDockSite[3];
    CExtBitmapCache m_bmpDockSiteBackground;
    int m_bDockSitePicture;
    COLORREF m_clrDockSite2010;

    // Status bar: background, the darker right-hand group, the separator
    // between panes, pane text colours.
    RECT m_rcStatusBarPadding;
    CExtBitmapCache m_bmpStatusBar;
    CExtBitmapCache m_bmpStatusBarRight;
    RECT m_rcStatusBarRightPadding;
    CExtBitmapCache m_bmpStatusBarSeparator;
    COLORREF m_clrStatusPaneTextDisabled;
    COLORREF m_clrStatusPaneText;

    // Tabs, per tab-strip orientation ([0] as loaded, tabs on top; [1..3]
    // turned by 180, 270 and 90 degrees): the item skins (the second one the
    // orange highlight set), the tab area and its one-pixel edge line, part
    // sizes, paddings, how far the area band reaches over the items; part
    // index per item state (the first two stay -1); text colours.
    CExtBitmapCache m_arrBmpTabItem[4];
    CExtBitmapCache m_arrBmpTabItemAlt[4];
    CExtBitmapCache m_arrBmpTabArea[4];
    CExtBitmapCache m_arrBmpTabAreaLine[4];
    SIZE m_arrSizeTabItem[4];
    SIZE m_arrSizeTabAreaLine[4];
    RECT m_arrRcTabItemPadding[4];
    RECT m_arrRcTabAreaPadding[4];
    RECT m_arrRcTabAreaLinePadding[4];
    int m_arrTabAreaItemsOverlap[4];
    int m_arrTabItemPartIndex[6];
    COLORREF m_arrClrTabItemText[2];
    COLORREF m_arrClrTabItemText2010[2];

    // Check box (12 states of 13 x 13) and radio button (8 states).
    CExtBitmapCache m_bmpCheckBox;
    CExtBitmapCache m_bmpRadioButton;
    COLORREF m_arrClrCheckRadio[2];

    // Menu items: large (two-line) and normal items with their split-arrow
    // parts, the 4 x 7 sub-menu arrow, the check mark (two 16 x 16 states)
    // and the box behind it (two states); part heights 22 and 44; paddings
    // of the four item skins (large, large arrow, normal, normal arrow);
    // gradient, highlight (three sets of four) and menu colours.
    CExtBitmapCache m_bmpMenuItemLarge;
    CExtBitmapCache m_bmpMenuItemLargeArrow;
    CExtBitmapCache m_bmpMenuItemSmall;
    CExtBitmapCache m_bmpMenuItemSmallArrow;
    CExtBitmapCache m_bmpMenuSubArrow;
    CExtBitmapCache m_bmpMenuCheckMark;
    CExtBitmapCache m_bmpMenuCheckBkgnd;
    SIZE m_sizeMenuCheckMark;
    SIZE m_sizeMenuCheckBkgnd;
    int m_nMenuItemSkinHeightSmall;
    int m_nMenuItemSkinHeightLarge;
    RECT m_arrRcMenuItemPadding[4];
    RECT m_rcMenuCheckMarkPadding;
    RECT m_rcMenuCheckBkgndPadding;
    RECT m_rcMenuCheckMarkMargins;
    RECT m_rcMenuCheckBkgndMargins;
    COLORREF m_arrClrMenuGradient[4];
    COLORREF m_arrClrHighlightGradient[12];
    COLORREF m_arrClrMenu[7];

    // The face of the pane group caption font ("Arial"; empty in Office
    // 2010) and its weight (bold when set).
    CString m_strFontFaceName;
    bool m_bPaneGroupCaptionBold : 1;

    // Office 2010 pane items, per item state (0 normal, 1 hover, 2 pressed,
    // 3 selected, 4 selected and hovered): text colours of items with a
    // border, and the 32 x 32 (with a border) and 30 x 30 (without) skins.
    COLORREF m_arrClrPaneItemText2010[5];
    RECT m_arrRcPaneItemPadding2010[5];
    CExtBitmap m_arrBmpPaneItem2010[5];
    RECT m_arrRcPaneItemAltPadding2010[5];
    CExtBitmap m_arrBmpPaneItemAlt2010[5];

    // Combo box: the drop-down button (5 states of 15 x 19), background and
    // border colours (the borders one per state, entry 0 the normal state).
    SIZE m_sizeComboDropButton;
    RECT m_rcComboDropButtonPadding;
    CExtBitmapCache m_bmpComboDropButton;
    COLORREF m_arrClrComboBkgnd[2];
    COLORREF m_arrClrComboBorder[4];

    // Scroll bars: the zoom-slider skins of placements 2, 0, 3, 1, then the
    // first set (horizontal, vertical) and the second set.
    SCROLLBARSKINDATA m_arrScrollBarSkin[8];

    // Header cells and grid outer cells.
    COLORREF m_arrClrHeaderGrid[13];
    // Push buttons: six metrics (the first, third and fifth the part heights
    // of the three skins), six paddings, the whole button, the main and
    // arrow parts of a split button, each with a copy turned by 90 degrees
    // for vertical bars.
    int m_arrPushButtonMetric[6];
    RECT m_arrRcPushButtonPadding[6];
    CExtBitmapCache m_bmpPushButton;
    CExtBitmapCache m_bmpPushButtonV;
    CExtBitmapCache m_bmpPushButtonSplitMain;
    CExtBitmapCache m_bmpPushButtonSplitMainV;
    CExtBitmapCache m_bmpPushButtonSplitArrow;
    CExtBitmapCache m_bmpPushButtonSplitArrowV;

    // Spin buttons: the 7 x 10 arrow glyphs (magenta background) and the
    // backgrounds of the two buttons (4 states).
    CExtBitmapCache m_bmpSpinArrowDown;
    CExtBitmapCache m_bmpSpinArrowUp;
    CExtBitmapCache m_bmpSpinButtonUp;
    CExtBitmapCache m_bmpSpinButtonDown;

    // Tool-bar text fields: the drop-down button (5 states of 15 x 20) and
    // the small drop-down arrow glyph (also ribbon and file buttons).
    SIZE m_sizeTextFieldButton;
    CExtBitmapCache m_bmpTextFieldButton;
    RECT m_rcTextFieldButtonPadding;
    CExtBitmapCache m_bmpDropDownArrow;

    // Ribbon: the Office 2010 tab row and page colours; the group
    // background, caption strips (normal, hover), collapsed group (normal,
    // hover, pressed, open), Office 2010 group parts, the 38 x 38 frame of a
    // collapsed group's icon; group metrics and paddings; bits 0 and 1 the
    // two answers of IsRibbonGroupCaptionAtTop; the minimized ribbon; the
    // page padding (4,3,3,4); separators with their drawing modes (cx
    // horizontal, cy vertical); caption and text colours; the caption
    // shadow offset; the caption DrawText formats; the quick-access bar's
    // alignment below the ribbon.
    CExtBitmapCache m_bmpRibbonTabRow2010;
    RECT m_rcRibbonTabRow2010Padding;
    COLORREF m_arrClrRibbonPage2010[2];
    CExtBitmapCache m_bmpRibbonGroup;
    // Whether the group area's image (m_bmpRibbonGroup, as cached in that
    // section with that padding) has a uniform opaque middle: its skin is
    // then blended by its middle column.
    struct UniformMiddleCheck
    {
        HBITMAP hSection = nullptr;
        RECT rcPadding = {};
        bool bUniform = false;
    };
    UniformMiddleCheck m_ribbonGroupMiddle;
    CExtBitmapCache m_arrBmpRibbonGroupCaption[2];
    CExtBitmapCache m_arrBmpRibbonGroupCollapsed[4];
    CExtBitmapCache m_arrBmpRibbonGroup2010[4];
    CExtBitmapCache m_bmpRibbonGroupCollapsedIcon;
    // The group skins as drawn, per image, size and cells (the state picks
    // the image); a new theme starts with none. Off, every cell is drawn.
    CExtSkinLayerCache m_ribbonSkinLayers;
    int m_arrRibbonGroupMetric[4];
    RECT m_rcRibbonGroupPadding;
    RECT m_rcRibbonGroupCaptionPadding;
    RECT m_rcRibbonGroupCollapsedPadding;
    DWORD m_dwRibbonGroupCaptionAtTop;
    int m_nRibbonMinimizedPageHeight;
    COLORREF m_arrClrRibbonMinimizedBottomLine[2];
    RECT m_rcRibbonPagePadding;
    CExtBitmapCache m_bmpRibbonSeparatorH;
    CExtBitmapCache m_bmpRibbonSeparatorV;
    RECT m_rcRibbonSeparatorHPadding;
    RECT m_rcRibbonSeparatorVPadding;
    SIZE m_sizeRibbonSeparatorMode;
    COLORREF m_clrRibbonGroupCaptionText;
    COLORREF m_clrRibbonGroupCaptionTextAlt;
    COLORREF m_arrClrRibbonText[2];
    COLORREF m_clrRibbonTextDisabled;
    int m_arrRibbonCaptionShadowOffset[2];
    UINT m_arrRibbonGroupCaptionFormat[2];
    int m_nRibbonQatbBelowAlignment;

    // Quick-access bar: below the ribbon, in the caption (the tail, the
    // backgrounds of both ends for active and inactive frames scaled to
    // the caption heights, the Release 3 ones with reduced alpha, the
    // corner under the file button).
    CExtBitmapCache m_bmpQatbBelowBkgnd;
    RECT m_rcQatbBelowBkgndPadding;
    int m_nQatbCaptionTail;
    int m_nQatbCaptionTailWidth;
    int m_nRibbonTabRowOverlap;
    RECT m_rcQatbCaptionLeftPadding;
    RECT m_rcQatbCaptionRightPadding;
    CExtBitmapCache m_bmpQatbCaptionLeftR3;
    CExtBitmapCache m_bmpQatbCaptionRightR3;
    CExtBitmapCache m_bmpQatbCaptionLeftActive;
    CExtBitmapCache m_bmpQatbCaptionLeftInactive;
    CExtBitmapCache m_bmpQatbCaptionRightActive;
    CExtBitmapCache m_bmpQatbCaptionRightInactive;
    CExtBitmapCache m_bmpQatbCaptionCorner;

    // File button: the circular button (3 states of 45), the regions kept
    // by the ribbon frame queries, the two caption title colours.
    CExtBitmapCache m_bmpRibbonFileButton;
    CRgn m_rgnRibbonFrame;
    CRgn m_rgnRibbonFrameDialog;
    int m_nRibbonFileButtonPartHeight;
    COLORREF m_arrClrRibbonCaptionText[2];
    // DrawText format of the ribbon caption title (37: centred, single line).
    UINT m_nRibbonCaptionTextFormat;
    int m_nRibbonFileMenuOverlap;

    // Quick-access expand button: its skin, padding, cell height (also the
    // button's height), part index per state, offset.
    CExtBitmapCache m_bmpQatbExpandButton;
    RECT m_rcQatbExpandButtonPadding;
    int m_nQatbExpandButtonCellHeight;
    int m_arrQatbExpandButtonPartIndex[4];
    SIZE m_sizeQatbExpandButtonOffset;

    // Ribbon: the dialog launcher; gallery colours and padding; the in-ribbon
    // gallery scroll buttons (cell height -1: 21 up, 19 down, 20 more) with
    // their cells per state; ribbon button paddings, metrics, sizes; tool
    // group buttons (left, middle, right, single); the small button (main,
    // drop-down) and its mirrored copy; the large and split buttons; the
    // separators inside split buttons; 42 state-to-part entries; text colour.
    CExtBitmapCache m_bmpRibbonLauncher;
    int m_nRibbonLauncherSize;
    int m_arrRibbonLauncherPartIndex[4];
    RECT m_rcRibbonLauncherPadding;
    COLORREF m_arrClrRibbonGallery[5];
    RECT m_rcRibbonGalleryPadding;
    int m_nGalleryScrollButtonCellHeight;
    int m_nGalleryScrollButtonIndexDisabled;
    int m_nGalleryScrollButtonIndexNormal;
    int m_nGalleryScrollButtonIndexHover;
    int m_nGalleryScrollButtonIndexPressed;
    CExtBitmapCache m_bmpGalleryScrollUp;
    CExtBitmapCache m_bmpGalleryScrollDown;
    CExtBitmapCache m_bmpGalleryScrollMore;
    RECT m_arrRcRibbonButtonPadding[5];
    int m_arrRibbonButtonMetric[8];
    SIZE m_sizeRibbonSmallButton;
    int m_nRibbonLargeButtonHeight;
    int m_nRibbonLargeSplitTopHeight;
    int m_nRibbonLargeSplitBottomHeight;
    CExtBitmapCache m_arrBmpRibbonToolGroupButton[4];
    CExtBitmapCache m_bmpRibbonButtonMirrored;
    CExtBitmapCache m_arrBmpRibbonButton[2];
    CExtBitmapCache m_bmpRibbonLargeButton;
    CExtBitmapCache m_bmpRibbonLargeSplitTop;
    CExtBitmapCache m_bmpRibbonLargeSplitBottom;
    CExtBitmapCache m_arrBmpRibbonSeparatorInButtonV[2];
    CExtBitmapCache m_arrBmpRibbonSeparatorInButtonH[2];
    int m_arrRibbonButtonPartIndex[42];
    COLORREF m_clrRibbonButtonText;

    // Popup menus in a ribbon-style chain: the 12 x 12 frame (magenta key),
    // its padding and the border widths; the resize area at the bottom of a
    // resizable menu (two sizes, the corner and dotted grippers, magenta
    // key); the menu caption.
    CExtBitmapCache m_bmpPopupMenuBorder;
    RECT m_rcPopupMenuBorderPadding;
    RECT m_rcPopupMenuBorderMargins;
    RECT m_rcMenuResizeAreaPadding;
    RECT m_rcMenuResizeAreaMargins;
    CExtBitmapCache m_bmpMenuResizeArea;
    CExtBitmapCache m_bmpMenuResizeAreaSmall;
    CExtBitmapCache m_bmpMenuResizeCorner;
    CExtBitmapCache m_bmpMenuResizeDots;
    COLORREF m_clrMenuCaptionText;
    CExtBitmapCache m_bmpMenuCaption;
    RECT m_rcMenuCaptionPadding;

    // Tips: the frame of tool-tip and screen-tip windows (transparent
    // centre), its padding (3,3,3,3), the inset of the gradient inside it
    // (1,1,1,1), the gradient and text colours; tips lose their corner
    // pixels when m_bTipWindowCutCorners is set.
    CExtBitmapCache m_bmpTipWindow;
    RECT m_rcTipWindowPadding;
    RECT m_rcTipWindowContentMargins;
    COLORREF m_clrTipWindowGradientTop;
    COLORREF m_clrTipWindowGradientBottom;
    COLORREF m_clrTipWindowText;
    bool m_bTipWindowCutCorners : 1;

    // Popup menus: the frame of popup and ribbon menus (its magenta centre
    // transparent), the 24 x 22 button backgrounds used inside popups, the
    // 11 x 11 size gripper.
    RECT m_rcPopupMenuFramePadding;
    CExtBitmapCache m_bmpPopupMenuFrame;
    CExtBitmapCache m_bmpPopupMenuButton;
    CExtBitmapCache m_bmpPopupMenuButtonAlt;
    CExtBitmapCache m_bmpSizeGripper;

    // Progress bars: the 182 x 8 skin of horizontal bars (fill and track
    // side by side) and the 90 x 12 border, each with a copy turned by 270
    // degrees for vertical bars; per pair the first value serves horizontal
    // bars, the second vertical ones (the parts of the turned image).
    CExtBitmapCache m_bmpProgressH;
    CExtBitmapCache m_bmpProgressV;
    CExtBitmapCache m_bmpProgressBorderH;
    CExtBitmapCache m_bmpProgressBorderV;
    RECT m_arrRcProgressFillPart[2];
    RECT m_arrRcProgressTrackPart[2];
    RECT m_arrRcProgressFillPadding[2];
    RECT m_arrRcProgressTrackPadding[2];
    RECT m_arrRcProgressBorderPadding[2];
};

class CExtPaintManagerOffice2007_R1 : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R1)
public:
    CExtPaintManagerOffice2007_R1();
    ~CExtPaintManagerOffice2007_R1() override;

    // A disabled caption without a colour of its own in RGB(141,141,141),
    // then the skinned body.
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
    // The base fonts; outside high contrast the third one is 13 pixels high.
    void RecreateRibbonFonts() override;
    // Tabbed bars join their tabs without a gap (but notebook strips).
    bool QueryTabbedBarTabGap(int& nGap, bool bTabsAtBottom, CObject* pTabWnd) override;

    // The ribbon of the first release (paint/ribbon/paint_ribbon_office2007_r1.cpp):
    // groups without outer gaps and tool-group rows without gaps, wider
    // paddings in top-level groups, the base measuring, collapsed groups
    // with a 32 x 32 icon, group captions shown only where there is room,
    // the caption band carried on to the right of the last group, the tab
    // row's band behind the file button, and a file button the bar places
    // and this theme paints from the MDI button skin. Each answers the skin
    // engine's or the base look in high contrast.
    int GetRibbonToolGroupRowGap(CObject* pToolGroup, LPARAM lParam = 0) override;
    int GetRibbonGroupOuterGap(CObject* pGroup, bool bBefore, LPARAM lParam = 0) override;
    void GetRibbonButtonLayoutPadding(RECT& rcPadding, CObject* pButton, LPARAM lParam = 0) override;
    void MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind, LPARAM lParam = 0) override;
    CExtCmdIcon* GetRibbonCollapsedGroupIcon(CObject* pGroup, LPARAM lParam = 0) override;
    void PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage, LPARAM lParam = 0) override;
    void GetRibbonPopupPageMargins(RECT& rcMargins, CObject* pRibbonPage, LPARAM lParam = 0) override;
    bool AreRibbonGroupCaptionsAlwaysShown(CObject* pObject, LPARAM lParam = 0) override;
    void PaintRibbonTabButton(CDC& dc, const RECT& rcStrip, bool bSelected, const RECT& rcItem, HFONT hFont,
                              LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pTabButton, int nIndex, COLORREF clrText,
                              COLORREF clrBk, COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator) override;
    void PaintRibbonTabRowBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabRow, const RECT& rcBand,
                                     CObject* pRibbonBar, LPARAM lParam = 0) override;
    int GetRibbonTabRowHeight(CObject* pRibbonBar, LPARAM lParam = 0) override;
    bool LayoutRibbonFileButton(CDC& dc, CObject* pFrameSkin, CObject* pFileButton, LPARAM lParam = 0) override;
    bool PaintRibbonFileButton(CDC& dc, CObject* pFileButton, LPARAM lParam = 0) override;

    // The buttons of a maximized MDI child in the menu bar (two states of
    // 35 x 22); the ribbon's file button is painted from it.
    CExtBitmapCache m_bmpMdiButtonR1;
    // The band of the ribbon's tab row (13 x 26, magenta transparent).
    CExtBitmapCache m_bmpRibbonTabRowR1;
};

class CExtPaintManagerOffice2007_R2_LunaBlue : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_LunaBlue)
public:
    CExtPaintManagerOffice2007_R2_LunaBlue();
    ~CExtPaintManagerOffice2007_R2_LunaBlue() override;

    // The band below the ribbon is 26 pixels high, scaled (the base's 24 in
    // high contrast).
    int GetRibbonQuickAccessBarBelowHeight(CObject* pRibbonPage, LPARAM lParam = 0) override;

    // A disabled caption without a colour of its own in RGB(141,141,141),
    // then the skinned body.
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
};

class CExtPaintManagerOffice2007_R2_Obsidian : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_Obsidian)
public:
    CExtPaintManagerOffice2007_R2_Obsidian();
    ~CExtPaintManagerOffice2007_R2_Obsidian() override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
    // The dark preset, then the skinned body: a button that is neither
    // hovered nor pushed and has no caption colour of its own gets a white
    // caption where it sits on the dark skin (IsOnDarkSurface), a disabled
    // one without its own colour RGB(141,141,141); framework buttons get
    // the skinned body as they are; the XP body in high contrast.
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override;
    // Whether a button of this owner sits on the dark skin: no owner; a
    // bar button (not the one painted into a popup) on a menu bar that is
    // no ribbon page, or on another bar that paints its own background
    // (option bit 0x4 clear without a dock bar, bit 0x8 set with one); an
    // MDI-right button; a window that is no bar button, popup, menu bar or
    // date picker.
    static bool IsOnDarkSurface(CObject* pOwner);
    // Strip buttons with white glyphs (black in popup menus).
    void PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled, bool bHover,
                        bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam, bool bNoFrame) override;
    // Light texts of dialog controls on the dark skin: a button's own
    // colours, a group box's caption colour, else white (grey when
    // disabled); -1 in high contrast or without an asking object.
    COLORREF GetControlTextColor(CDC& dc, bool bEnabled, bool bIgnored, bool bHover, bool bPushed, CObject* pHelperSrc,
                                 LPARAM lParam = 0) override;
};

class CExtPaintManagerOffice2007_R2_Silver : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_Silver)
public:
    CExtPaintManagerOffice2007_R2_Silver();
    ~CExtPaintManagerOffice2007_R2_Silver() override;

    // A disabled caption without a colour of its own in RGB(141,141,141),
    // then the skinned body.
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
};

class CExtPaintManagerOffice2007_R3_LunaBlue : public CExtPaintManagerOffice2007_R2_LunaBlue
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_LunaBlue)
public:
    CExtPaintManagerOffice2007_R3_LunaBlue();
    ~CExtPaintManagerOffice2007_R3_LunaBlue() override;

    UINT GetThemeNameResourceId() const override;
};

class CExtPaintManagerOffice2007_R3_Obsidian : public CExtPaintManagerOffice2007_R2_Obsidian
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_Obsidian)
public:
    CExtPaintManagerOffice2007_R3_Obsidian();
    ~CExtPaintManagerOffice2007_R3_Obsidian() override;

    UINT GetThemeNameResourceId() const override;
};

class CExtPaintManagerOffice2007_R3_Silver : public CExtPaintManagerOffice2007_R2_Silver
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_Silver)
public:
    CExtPaintManagerOffice2007_R3_Silver();
    ~CExtPaintManagerOffice2007_R3_Silver() override;

    UINT GetThemeNameResourceId() const override;
};

// Aliases of the Release 3 classes.
class CExtPaintManagerOffice2007_Blue : public CExtPaintManagerOffice2007_R3_LunaBlue
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Blue)
public:
    CExtPaintManagerOffice2007_Blue();
    ~CExtPaintManagerOffice2007_Blue() override;
};

class CExtPaintManagerOffice2007_Black : public CExtPaintManagerOffice2007_R3_Obsidian
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Black)
public:
    CExtPaintManagerOffice2007_Black();
    ~CExtPaintManagerOffice2007_Black() override;
};

class CExtPaintManagerOffice2007_Silver : public CExtPaintManagerOffice2007_R3_Silver
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Silver)
public:
    CExtPaintManagerOffice2007_Silver();
    ~CExtPaintManagerOffice2007_Silver() override;
};
