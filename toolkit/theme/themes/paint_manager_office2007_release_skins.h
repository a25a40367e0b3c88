// The values that tell the Release 2 and Release 3 themes of the Office 2007
// line apart: one record per theme, read by the one step sequence of their
// constructors (ConstructRelease2, ConstructRelease3).
#pragma once

#include "toolkit/theme/themes/paint_manager_office2007.h"

// A colour the step leaves at the skin engine's default.
inline constexpr COLORREF kOffice2007Keep = COLORREF(-2);

struct CExtPaintManagerOffice2007_Impl::Release2Skins
{
    // Accents, disabled-icon tint (kOffice2007Keep: not set), dock site.
    COLORREF clrAccentLight, clrAccentDark, clrDisabledIconTint;
    COLORREF arrClrDockSite[3];
    UINT nIdDockSite;
    // The text colour of enabled push buttons (the XP line's colour entry).
    int nClrIdPushButtonText;
    // Bar captions and the glyph colour of their buttons.
    COLORREF arrClrBarCaption[5];
    COLORREF clrBarNcButtonGlyph;
    // Frame images and caption texts.
    UINT nIdFrameActive, nIdFrameInactive;
    COLORREF clrFrameCaptionTextActive, clrFrameCaptionTextInactive;
    // Caption buttons: hover, pressed; glyphs help, close, maximize,
    // restore, minimize; Plain or Greyed.
    UINT nIdNcButtonHover, nIdNcButtonPressed;
    UINT arrIdNcGlyph[5];
    SkinPrep eNcPrep;
    // Status bar; the two text colours may be kept.
    RECT rcStatusBarPadding;
    UINT nIdStatusBar, nIdStatusBarRight, nIdStatusBarSeparator;
    COLORREF clrStatusPaneText, clrStatusPaneTextDisabled;
    // Tabs.
    COLORREF arrClrTabItemText[2];
    UINT nIdTabItem;
    SkinPrep eTabItemPrep;
    UINT nIdTabItemAlt, nIdTabArea, nIdTabAreaLine;
    RECT rcTabAreaPadding;
    // Check box, radio button.
    UINT nIdCheckBox, nIdRadioButton;
    // Menu colours (bMenuColors false: not set; an entry kOffice2007Keep
    // keeps its default).
    bool bMenuColors;
    COLORREF arrClrMenuGradient[4];
    COLORREF arrClrMenu[7];
    // Combo box.
    UINT nIdComboDropButton;
    COLORREF clrComboBkgnd;
    COLORREF arrClrComboBorder[4];
    // Zoom sliders: second arrow, first arrow, thumb, line colours.
    UINT arrIdZoom[3];
    COLORREF arrClrZoomLines[4];
    // Scroll bars: buttons of horizontal and vertical bars; track and
    // pressed page of the first and second set; the second set's arrow
    // glyphs light grey but in the hot states.
    UINT nIdScrollButtonsH, nIdScrollButtonsV;
    UINT arrIdScrollTrack[2][2];
    bool bLightSecondSetGlyphs;
    // Header cells, push buttons.
    COLORREF arrClrHeaderGrid[13];
    UINT nIdPushButton, nIdPushButtonSplitMain, nIdPushButtonSplitArrow;
    // Ribbon groups.
    COLORREF arrClrRibbonMinimizedBottomLine[2];
    COLORREF clrRibbonText; // kOffice2007Keep: not set
    COLORREF clrRibbonGroupCaptionText;
    UINT nIdRibbonGroup;
    SkinPrep eRibbonGroupPrep;
    UINT arrIdRibbonGroupCaption[2];
    UINT arrIdRibbonGroupCollapsed[4];
    UINT nIdRibbonGroupCollapsedIcon;
    UINT nIdRibbonSeparatorH, nIdRibbonSeparatorV;
    // Quick access bar: customize button, caption texts, the four caption
    // images (left active, left inactive, right active, right inactive;
    // Marked or Keyed before scaling), corner, file button, band below.
    UINT nIdQatbExpand;
    SkinPrep eQatbExpandPrep;
    COLORREF arrClrRibbonCaptionText[2];
    UINT arrIdQatbCaption[4];
    SkinPrep eQatbCaptionPrep;
    UINT nIdQatbCaptionCorner, nIdRibbonFileButton, nIdQatbBelow;
    // Dialog launcher, galleries (scroll down, up, more).
    UINT nIdRibbonLauncher;
    SkinPrep eRibbonLauncherPrep;
    COLORREF arrClrRibbonGallery[5];
    UINT arrIdGalleryScroll[3];
    // Drop-down arrow, text-field button, tool-group buttons.
    UINT nIdDropDownArrow, nIdTextFieldButton;
    UINT arrIdRibbonToolGroup[4];
    // Popup menus: resize area, small area, corner, dots; button text;
    // caption; frame; light button; size gripper.
    UINT arrIdMenuResize[4];
    COLORREF clrRibbonButtonText;
    UINT nIdMenuCaption, nIdPopupMenuFrame, nIdPopupMenuButtonAlt, nIdSizeGripper;
    // Spin arrows (down, up) and buttons (up, down).
    UINT arrIdSpin[4];
    // The shortcut-list item text (kOffice2007Keep: not set).
    COLORREF clrShortcutItemText;
};

struct CExtPaintManagerOffice2007_Impl::Release3Skins
{
    // The caption ends under the file button (left, right), the four caption
    // images (left active, left inactive, right active, right inactive), the
    // file button and the application-menu frame.
    UINT arrIdQatbCaptionEnds[2];
    UINT arrIdQatbCaption[4];
    UINT nIdRibbonFileButton, nIdPopupMenuFrame;
};
