// The values that tell the four Office 2010 themes apart: one record per
// theme, read by the one step sequence of their constructors
// (ConstructOffice2010). Everything the record does not hold is the same in
// all four themes.
#pragma once

#include "toolkit/theme/themes/paint_manager_office2010.h"

// A colour the step leaves at the skin engine's default.
inline constexpr COLORREF kOffice2010Keep = COLORREF(-2);

struct CExtPaintManagerOffice2010_Impl::Office2010Skins
{
    using SkinPrep = CExtPaintManagerOffice2007_Impl::SkinPrep;

    // 1. The light accent.
    COLORREF clrAccentLight;
    // 3. The dock-site picture (0: none) or the plain dock-site colour
    // (kOffice2010Keep: none).
    UINT nIdDockSite;
    COLORREF clrDockSite2010;
    // 6. Frame images and caption texts.
    UINT nIdFrameActive, nIdFrameInactive;
    COLORREF clrFrameCaptionTextActive, clrFrameCaptionTextInactive;
    // 7. Caption buttons: hover, close hover, pressed, close pressed; glyph
    // strips close, maximize, restore, minimize, and help.
    UINT nIdNcButtonHover, nIdNcCloseButtonHover, nIdNcButtonPressed, nIdNcCloseButtonPressed;
    UINT arrIdNcGlyph[4];
    UINT nIdNcGlyphHelp;
    // 8. Status bar (the two text colours may be kept).
    RECT rcStatusBarPadding, rcStatusBarRightPadding;
    UINT nIdStatusBar, nIdStatusBarRight, nIdStatusBarSeparator;
    COLORREF clrStatusPaneText, clrStatusPaneTextDisabled;
    // 9. Tabs: text colours, part indexes 2 to 5, the item width (the
    // height is 23), the item, alternative item, area and edge line with
    // their preparations.
    COLORREF arrClrTabItemText[2], arrClrTabItemText2010[2];
    int arrTabItemPartIndex[4];
    int nTabItemWidth;
    UINT nIdTabItem, nIdTabItemAlt, nIdTabArea, nIdTabAreaLine;
    SkinPrep eTabItemPrep, eTabItemAltPrep, eTabAreaLinePrep;
    // 11. Menu colours (an entry kOffice2010Keep keeps its default).
    COLORREF arrClrMenu[7];
    // 13. Combo box.
    UINT nIdComboDropButton;
    COLORREF arrClrComboBorder[4];
    // 14. Zoom sliders (second arrow, first arrow, thumb; the dark loader
    // for a three-cell thumb) and their line colours; the scroll-bar sets:
    // button images and cell heights, grippers and the four glyphs of each
    // of the entries 4 to 7 (horizontal and vertical of the first set, then
    // of the second), tracks and pressed page areas of each set.
    UINT arrIdZoom[3];
    bool bZoomDark;
    COLORREF arrClrZoomLines[4];
    UINT arrIdScrollButtons[4];
    int arrScrollButtonCellHeight[4];
    UINT arrIdScrollGripper[4];
    UINT arrIdScrollGlyphs[4][4];
    UINT arrIdScrollTrack[2][2];
    // 16, 17. Ribbon tab row, page colours, minimized bottom line; groups:
    // body, captions (normal, hover), collapsed (normal, hover, pressed; the
    // open state loads hover again), paddings, quick-access group images
    // (normal, hover, pressed) and their preparation.
    UINT nIdRibbonTabRow;
    COLORREF arrClrRibbonPage2010[2];
    COLORREF arrClrRibbonMinimizedBottomLine[2];
    UINT nIdRibbonGroup;
    UINT arrIdRibbonGroupCaption[2];
    UINT arrIdRibbonGroupCollapsed[3];
    RECT rcRibbonGroupCaptionPadding;
    UINT arrIdRibbonGroup2010[3];
    SkinPrep eRibbonGroup2010Prep;
    // 18. Ribbon separators.
    UINT nIdRibbonSeparatorH, nIdRibbonSeparatorV;
    // 19, 20. Quick-access expand button; the band below the ribbon; the
    // caption title colours (kOffice2010Keep: not set).
    UINT nIdQatbExpand, nIdQatbBelow;
    RECT rcQatbBelowPadding;
    COLORREF arrClrRibbonCaptionText[2];
    // 21, 22. Dialog launcher; gallery scroll buttons down, up, more.
    UINT nIdRibbonLauncher;
    UINT arrIdGalleryScroll[3];
    // 24. The separators inside split buttons (normal, pushed).
    UINT arrIdRibbonSeparatorInButtonV[2];
    // 25. Popup menus: frame border, resize area, small area, corner, dots,
    // caption band, application-menu frame, size gripper.
    UINT nIdPopupMenuBorder;
    UINT arrIdMenuResize[4];
    UINT nIdMenuCaption, nIdPopupMenuFrame, nIdSizeGripper;
};
