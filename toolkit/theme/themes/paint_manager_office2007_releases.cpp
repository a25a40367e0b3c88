// The Office 2007 themes: the values of each Release 2 colour scheme (read by
// the one step sequence in paint_manager_office2007_release2.cpp), Release 1
// with its own sequence, the Release 3 classes and the aliases.
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/themes/paint_manager_office2007_release_skins.h"
#include "toolkit/theme/themes/theme_values.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

using Release2Skins = CExtPaintManagerOffice2007_Impl::Release2Skins;
using Release3Skins = CExtPaintManagerOffice2007_Impl::Release3Skins;
using Prep = CExtPaintManagerOffice2007_Impl::SkinPrep;

// RGB() leaves the top byte of a COLORREF at zero, so neither of these two constants, nor another
// RGB() value in these records, can equal kOffice2007Keep, which is COLORREF(-2), that is
// 0xFFFFFFFE.
constexpr COLORREF kWhiteColor = RGB(255, 255, 255);
constexpr COLORREF kBlackColor = RGB(0, 0, 0);

// What the three Release 2 themes share.
Release2Skins CommonRelease2Skins()
{
    // The empty braces zero every field. A field that no later step sets is therefore id 0, false
    // or RGB(0,0,0), which is a real black and not the keep marker. That is why the fields that
    // may stay at the default get kOffice2007Keep by hand below, and why a new optional colour in
    // the struct needs a line here too.
    Release2Skins v{};
    v.clrDisabledIconTint = kOffice2007Keep;
    // Luna Blue and Obsidian stay at 0. Silver replaces it with a colour value cast to int, so the
    // field takes both kinds of value.
    v.nClrIdPushButtonText = 0;
    // Obsidian and Luna Blue load their own caption-button images with this preparation. Silver
    // switches to Greyed because it borrows images from Luna Blue.
    v.eNcPrep = Prep::Plain;
    // The schemes differ in how much they change here: Luna Blue keeps both defaults, Obsidian
    // sets the enabled text and keeps the disabled one, Silver sets both.
    v.clrStatusPaneText = v.clrStatusPaneTextDisabled = kOffice2007Keep;
    // The Prep defaults in this function are the ones Luna Blue uses unchanged. Obsidian replaces
    // two of the six, Silver all six. A preparation belongs to the image id it is paired with, so
    // change the two together.
    v.eTabItemPrep = Prep::Marked;
    // None of the later layers touches this id, so the three schemes draw the same radio button,
    // although the check boxes differ.
    v.nIdRadioButton = IDB_EXT_2007_LB_RADIO_BUTTON;
    // The neutral grey serves Obsidian and Silver; Luna Blue puts a pale blue over it.
    v.clrComboBkgnd = RGB(232, 232, 232);
    // Thirteen entries matched by position. Obsidian and Silver use this grey grid as it stands,
    // Luna Blue replaces the whole list, and the Release 1 constructor further down repeats the
    // same thirteen values in its own code, so a change here does not reach it.
    AssignValues(v.arrClrHeaderGrid,
                 {RGB(253, 253, 253), RGB(212, 215, 220), RGB(145, 153, 164), RGB(145, 153, 164), RGB(145, 153, 164),
                  RGB(253, 253, 253), RGB(212, 215, 220), RGB(76, 83, 92), RGB(145, 153, 164), RGB(145, 153, 164),
                  kBlackColor, RGB(235, 235, 235), RGB(70, 70, 70)});
    // Luna Blue alone gives this a colour; for Obsidian and Silver the marker stays and the
    // default text colour remains in force.
    v.clrRibbonText = kOffice2007Keep;
    v.eRibbonGroupPrep = Prep::Marked;
    v.eQatbExpandPrep = Prep::Marked;
    v.eQatbCaptionPrep = Prep::Marked;
    v.eRibbonLauncherPrep = Prep::Marked;
    // Obsidian overrides this with white; the other two leave the item text at its default.
    v.clrShortcutItemText = kOffice2007Keep;
    return v;
}

// Builds the complete Luna Blue record in two layers: the common values first, then its own on
// top. The later assignment wins, so the header grid, the combo background, the ribbon text and
// the disabled-icon tint below replace what the first layer put there. The push-button text entry,
// the preparations, the two status text colours, the radio button and the shortcut text pass
// through unchanged.
Release2Skins LunaBlueSkins()
{
    Release2Skins v = CommonRelease2Skins();
    v.clrAccentLight = RGB(191, 219, 255);
    v.clrAccentDark = RGB(255, 200, 91);
    // The one Release 2 scheme that tints disabled icons. The value equals the light accent set
    // above, so keep the two in step if the scheme's base blue changes.
    v.clrDisabledIconTint = RGB(191, 219, 255);
    AssignValues(v.arrClrDockSite, {RGB(136, 170, 214), RGB(86, 125, 176), RGB(101, 145, 205)});
    v.nIdDockSite = IDB_EXT_2007_LB_DOCK_SITE;
    // The five entries are positional, and the same order is used by the other schemes and by
    // m_arrClrBarCaption in Release 1.
    AssignValues(v.arrClrBarCaption,
                 {RGB(49, 101, 165), RGB(49, 101, 165), RGB(21, 74, 147), RGB(21, 74, 147), kWhiteColor});
    v.clrBarNcButtonGlyph = kWhiteColor;
    v.nIdFrameActive = IDB_EXT_2007_LB_FRAME_ACTIVE;
    v.nIdFrameInactive = IDB_EXT_2007_LB_FRAME_INACTIVE;
    v.clrFrameCaptionTextActive = RGB(62, 106, 170);
    v.clrFrameCaptionTextInactive = RGB(105, 112, 121);
    v.nIdNcButtonHover = IDB_EXT_2007_LB_NC_BUTTON_HOVER;
    v.nIdNcButtonPressed = IDB_EXT_2007_LB_NC_BUTTON_PRESSED;
    // The position decides which button gets the glyph: help, close, maximize, restore, minimize.
    // The UINT casts give the list the element type of the array it is copied into. Two swapped
    // ids would still compile and would simply show the wrong glyph.
    AssignValues(v.arrIdNcGlyph, {UINT(IDB_EXT_2007_LB_NC_GLYPH_HELP), UINT(IDB_EXT_2007_LB_NC_GLYPH_CLOSE),
                                  UINT(IDB_EXT_2007_LB_NC_GLYPH_MAXIMIZE), UINT(IDB_EXT_2007_LB_NC_GLYPH_RESTORE),
                                  UINT(IDB_EXT_2007_LB_NC_GLYPH_MINIMIZE)});
    v.rcStatusBarPadding = RectOf(0, 1, 0, 1);
    v.nIdStatusBar = IDB_EXT_2007_LB_STATUS_BAR;
    v.nIdStatusBarRight = IDB_EXT_2007_LB_STATUS_BAR_RIGHT;
    v.nIdStatusBarSeparator = IDB_EXT_2007_LB_STATUS_BAR_SEPARATOR;
    // Both entries get the same ink here, while Obsidian and Silver give the two entries different
    // colours.
    FillValues(v.arrClrTabItemText, RGB(22, 22, 100));
    v.nIdTabItem = IDB_EXT_2007_LB_TAB_ITEM;
    v.nIdTabItemAlt = IDB_EXT_2007_LB_TAB_ITEM_ALT;
    v.nIdTabArea = IDB_EXT_2007_LB_TAB_AREA;
    v.nIdTabAreaLine = IDB_EXT_2007_LB_TAB_AREA_LINE;
    v.rcTabAreaPadding = RectOf(3, 3, 3, 3);
    v.nIdCheckBox = IDB_EXT_2007_LB_CHECK_BOX;
    // This flag makes the two lists below count. With it false, as in Obsidian, the gradient and
    // menu entries are not applied, whatever they hold.
    v.bMenuColors = true;
    AssignValues(v.arrClrMenuGradient,
                 {RGB(227, 239, 255), RGB(197, 222, 255), RGB(173, 209, 255), RGB(193, 220, 255)});
    // All seven entries are real colours here. In Silver the third one is the keep marker, so a
    // reader of this array has to test entries one by one and not just the flag.
    AssignValues(v.arrClrMenu, {kWhiteColor, RGB(182, 214, 255), RGB(101, 147, 207), RGB(21, 66, 139), kBlackColor,
                                RGB(32, 77, 137), RGB(67, 113, 176)});
    v.nIdComboDropButton = IDB_EXT_2007_LB_COMBO_BUTTON;
    v.clrComboBkgnd = RGB(234, 242, 251);
    AssignValues(v.arrClrComboBorder, {RGB(171, 193, 222), RGB(179, 199, 225), RGB(179, 199, 225), RGB(171, 193, 222)});
    // The zoom-in image comes first because entry 0 is the second arrow of the slider and entry 1
    // the first arrow. Putting zoom-out first would exchange the pictures on the two ends.
    AssignValues(v.arrIdZoom,
                 {UINT(IDB_EXT_2007_LB_ZOOM_IN), UINT(IDB_EXT_2007_LB_ZOOM_OUT), UINT(IDB_EXT_2007_LB_ZOOM_THUMB)});
    AssignValues(v.arrClrZoomLines, {RGB(222, 226, 236), RGB(116, 150, 194), RGB(179, 200, 230), RGB(127, 164, 211)});
    v.nIdScrollButtonsH = IDB_EXT_2007_LB_SCROLL_BUTTONS_H;
    v.nIdScrollButtonsV = IDB_EXT_2007_LB_SCROLL_BUTTONS_V;
    // The first index is the scroll-bar set, the second the picture: 0 for the track, 1 for the
    // pressed page. So [1][0] is the track of the second set. The button images above are given
    // once and have no index for the set.
    v.arrIdScrollTrack[0][0] = IDB_EXT_2007_LB_SCROLL_TRACK;
    v.arrIdScrollTrack[0][1] = IDB_EXT_2007_LB_SCROLL_PAGE_PRESSED;
    v.arrIdScrollTrack[1][0] = IDB_EXT_2007_LB_SCROLL_TRACK_2;
    v.arrIdScrollTrack[1][1] = IDB_EXT_2007_LB_SCROLL_PAGE_PRESSED_2;
    // Overwrites the grey grid taken from the common layer with blue shades in the same thirteen
    // positions; entry 10 is black in both lists.
    AssignValues(v.arrClrHeaderGrid,
                 {RGB(252, 253, 255), RGB(197, 222, 255), RGB(154, 198, 255), RGB(154, 198, 255), RGB(154, 198, 255),
                  RGB(252, 253, 255), RGB(197, 222, 255), RGB(101, 147, 207), RGB(154, 198, 255), RGB(154, 198, 255),
                  kBlackColor, RGB(213, 228, 242), RGB(21, 74, 147)});
    v.nIdPushButton = IDB_EXT_2007_LB_PUSH_BUTTON;
    v.nIdPushButtonSplitMain = IDB_EXT_2007_LB_PUSH_BUTTON_SPLIT_MAIN;
    v.nIdPushButtonSplitArrow = IDB_EXT_2007_LB_PUSH_BUTTON_SPLIT_ARROW;
    AssignValues(v.arrClrRibbonMinimizedBottomLine, {RGB(213, 226, 243), RGB(155, 187, 227)});
    v.clrRibbonText = RGB(45, 83, 144);
    v.clrRibbonGroupCaptionText = RGB(65, 115, 175);
    v.nIdRibbonGroup = IDB_EXT_2007_LB_RIBBON_GROUP;
    AssignValues(v.arrIdRibbonGroupCaption,
                 {UINT(IDB_EXT_2007_LB_RIBBON_GROUP_CAPTION), UINT(IDB_EXT_2007_LB_RIBBON_GROUP_CAPTION_HOVER)});
    // The states run normal, hover, pressed, open. Obsidian and Silver bring their own first three
    // images but point the fourth at the open image named here, so replacing that picture changes
    // all three schemes.
    AssignValues(v.arrIdRibbonGroupCollapsed, {UINT(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_NORMAL),
                                               UINT(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_HOVER),
                                               UINT(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_PRESSED),
                                               UINT(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_OPEN)});
    v.nIdRibbonGroupCollapsedIcon = IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_ICON;
    v.nIdRibbonSeparatorH = IDB_EXT_2007_LB_RIBBON_SEPARATOR_H;
    v.nIdRibbonSeparatorV = IDB_EXT_2007_LB_RIBBON_SEPARATOR_V;
    v.nIdQatbExpand = IDB_EXT_2007_LB_QATB_EXPAND;
    AssignValues(v.arrClrRibbonCaptionText, {RGB(100, 100, 100), RGB(40, 80, 140)});
    AssignValues(v.arrIdQatbCaption,
                 {UINT(IDB_EXT_2007_LB_QATB_CAPTION_LEFT_ACTIVE), UINT(IDB_EXT_2007_LB_QATB_CAPTION_LEFT_INACTIVE),
                  UINT(IDB_EXT_2007_LB_QATB_CAPTION_RIGHT_ACTIVE), UINT(IDB_EXT_2007_LB_QATB_CAPTION_RIGHT_INACTIVE)});
    v.nIdQatbCaptionCorner = IDB_EXT_2007_LB_QATB_CAPTION_CORNER;
    v.nIdRibbonFileButton = IDB_EXT_2007_LB_RIBBON_FILE_BUTTON;
    v.nIdQatbBelow = IDB_EXT_2007_LB_QATB_BELOW;
    v.nIdRibbonLauncher = IDB_EXT_2007_LB_RIBBON_LAUNCHER;
    AssignValues(v.arrClrRibbonGallery,
                 {RGB(185, 208, 237), RGB(185, 208, 237), RGB(212, 230, 248), RGB(236, 243, 251), RGB(212, 230, 248)});
    // Down stands before up in this array, against the usual reading order. The Release 1
    // constructor has no such trap, as it loads each picture into a member of its own.
    AssignValues(v.arrIdGalleryScroll, {UINT(IDB_EXT_2007_LB_GALLERY_SCROLL_DOWN),
                                        UINT(IDB_EXT_2007_LB_GALLERY_SCROLL_UP), UINT(IDB_EXT_2007_LB_GALLERY_MORE)});
    v.nIdDropDownArrow = IDB_EXT_2007_LB_DROP_DOWN_ARROW;
    v.nIdTextFieldButton = IDB_EXT_2007_LB_TEXT_FIELD_BUTTON;
    // These four ids carry no LB part, unlike their neighbours; the order is single, first,
    // middle, last, the position of a button within its tool group.
    AssignValues(v.arrIdRibbonToolGroup,
                 {UINT(IDB_EXT_2007_RIBBON_TOOL_GROUP_SINGLE), UINT(IDB_EXT_2007_RIBBON_TOOL_GROUP_FIRST),
                  UINT(IDB_EXT_2007_RIBBON_TOOL_GROUP_MIDDLE), UINT(IDB_EXT_2007_RIBBON_TOOL_GROUP_LAST)});
    AssignValues(v.arrIdMenuResize,
                 {UINT(IDB_EXT_2007_LB_MENU_RESIZE_AREA), UINT(IDB_EXT_2007_LB_MENU_RESIZE_AREA_SMALL),
                  UINT(IDB_EXT_2007_LB_MENU_RESIZE_CORNER), UINT(IDB_EXT_2007_LB_MENU_RESIZE_DOTS)});
    v.clrRibbonButtonText = RGB(20, 20, 90);
    v.nIdMenuCaption = IDB_EXT_2007_LB_MENU_CAPTION;
    v.nIdPopupMenuFrame = IDB_EXT_2007_LB_POPUP_MENU_FRAME;
    v.nIdPopupMenuButtonAlt = IDB_EXT_2007_LB_POPUP_MENU_BUTTON_ALT;
    v.nIdSizeGripper = IDB_EXT_2007_LB_SIZE_GRIPPER;
    // The order turns round in the middle: arrows are down then up, buttons are up then down.
    // Copying the arrow order for the buttons would exchange the two button faces.
    AssignValues(v.arrIdSpin, {UINT(IDB_EXT_2007_LB_SPIN_ARROW_DOWN), UINT(IDB_EXT_2007_LB_SPIN_ARROW_UP),
                               UINT(IDB_EXT_2007_LB_SPIN_BUTTON_UP), UINT(IDB_EXT_2007_LB_SPIN_BUTTON_DOWN)});
    return v;
}

// What Obsidian and Silver share beyond the common values.
Release2Skins GraphiteAndSilverSkins()
{
    // The result is an intermediate record and not fit to be passed to ConstructRelease2 by
    // itself: the light accent, dock site, frames, status bar, tabs, ribbon group, spin images and
    // more are still zero. ObsidianSkins and SilverSkins each start from it and must fill those
    // in.
    Release2Skins v = CommonRelease2Skins();
    v.clrAccentDark = RGB(255, 227, 140);
    v.nIdCheckBox = IDB_EXT_2007_OS_CHECK_BOX;
    v.nIdComboDropButton = IDB_EXT_2007_OS_COMBO_BUTTON;
    AssignValues(v.arrIdZoom,
                 {UINT(IDB_EXT_2007_OS_ZOOM_IN), UINT(IDB_EXT_2007_OS_ZOOM_OUT), UINT(IDB_EXT_2007_OS_ZOOM_THUMB)});
    AssignValues(v.arrClrZoomLines, {RGB(204, 204, 204), RGB(37, 37, 37), RGB(148, 149, 151), RGB(68, 69, 71)});
    v.nIdScrollButtonsH = IDB_EXT_2007_OS_SCROLL_BUTTONS_H;
    v.nIdScrollButtonsV = IDB_EXT_2007_OS_SCROLL_BUTTONS_V;
    // The first scroll-bar set looks the same in both schemes. The entries [1][0] and [1][1] stay
    // 0 here, and each scheme has to supply its own second track and pressed page.
    v.arrIdScrollTrack[0][0] = IDB_EXT_2007_OS_SCROLL_TRACK;
    v.arrIdScrollTrack[0][1] = IDB_EXT_2007_OS_SCROLL_PAGE_PRESSED;
    v.nIdPushButton = IDB_EXT_2007_OS_PUSH_BUTTON;
    v.nIdPushButtonSplitMain = IDB_EXT_2007_OS_PUSH_BUTTON_SPLIT_MAIN;
    v.nIdPushButtonSplitArrow = IDB_EXT_2007_OS_PUSH_BUTTON_SPLIT_ARROW;
    v.nIdRibbonGroupCollapsedIcon = IDB_EXT_2007_OS_RIBBON_GROUP_COLLAPSED_ICON;
    v.nIdRibbonSeparatorH = IDB_EXT_2007_OS_RIBBON_SEPARATOR_H;
    v.nIdRibbonSeparatorV = IDB_EXT_2007_OS_RIBBON_SEPARATOR_V;
    // In effect this is Silver's customize button, since Obsidian replaces the id with an image of
    // its own.
    v.nIdQatbExpand = IDB_EXT_2007_OS_QATB_EXPAND;
    v.nIdQatbCaptionCorner = IDB_EXT_2007_OS_QATB_CAPTION_CORNER;
    v.nIdRibbonFileButton = IDB_EXT_2007_OS_RIBBON_FILE_BUTTON;
    // Both schemes keep this launcher image but prepare it differently: Obsidian as Premultiplied,
    // Silver as Plain. A new picture under this id has to work with both preparations.
    v.nIdRibbonLauncher = IDB_EXT_2007_OS_RIBBON_LAUNCHER;
    AssignValues(v.arrIdGalleryScroll, {UINT(IDB_EXT_2007_OS_GALLERY_SCROLL_DOWN),
                                        UINT(IDB_EXT_2007_OS_GALLERY_SCROLL_UP), UINT(IDB_EXT_2007_OS_GALLERY_MORE)});
    v.nIdDropDownArrow = IDB_EXT_2007_OS_DROP_DOWN_ARROW;
    AssignValues(v.arrIdRibbonToolGroup,
                 {UINT(IDB_EXT_2007_OS_RIBBON_TOOL_GROUP_SINGLE), UINT(IDB_EXT_2007_OS_RIBBON_TOOL_GROUP_FIRST),
                  UINT(IDB_EXT_2007_OS_RIBBON_TOOL_GROUP_MIDDLE), UINT(IDB_EXT_2007_OS_RIBBON_TOOL_GROUP_LAST)});
    AssignValues(v.arrIdMenuResize,
                 {UINT(IDB_EXT_2007_OS_MENU_RESIZE_AREA), UINT(IDB_EXT_2007_OS_MENU_RESIZE_AREA_SMALL),
                  UINT(IDB_EXT_2007_OS_MENU_RESIZE_CORNER), UINT(IDB_EXT_2007_OS_MENU_RESIZE_DOTS)});
    v.clrRibbonButtonText = kBlackColor;
    v.nIdMenuCaption = IDB_EXT_2007_OS_MENU_CAPTION;
    v.nIdPopupMenuButtonAlt = IDB_EXT_2007_OS_POPUP_MENU_BUTTON_ALT;
    v.nIdSizeGripper = IDB_EXT_2007_OS_SIZE_GRIPPER;
    // Obsidian uses these five as they are. Silver repeats the list with a different third entry,
    // RGB(232,234,236) in place of RGB(218,226,226), so a change to one of the other four has to
    // be made in both places to keep the schemes alike.
    AssignValues(v.arrClrRibbonGallery,
                 {RGB(172, 172, 172), RGB(172, 172, 172), RGB(218, 226, 226), RGB(247, 247, 247), RGB(218, 226, 226)});
    return v;
}

// Third layer on top of the common and the shared values. What is not named here, such as the
// check box, the push buttons, the first scroll-bar set, the dark accent and the header grid,
// comes from the two layers below. The call in the first line must stay first, because it fills
// the whole record and would wipe out anything set earlier.
Release2Skins ObsidianSkins()
{
    Release2Skins v = GraphiteAndSilverSkins();
    // The customize button lies on the graphite caption: its glyph is light.
    v.nIdQatbExpand = IDB_EXT_2007_OB_QATB_EXPAND;
    v.clrAccentLight = RGB(173, 174, 189);
    AssignValues(v.arrClrDockSite, {RGB(72, 72, 72), RGB(45, 45, 45), RGB(10, 10, 10)});
    v.nIdDockSite = IDB_EXT_2007_OB_DOCK_SITE;
    AssignValues(v.arrClrBarCaption, {RGB(49, 60, 66), RGB(74, 81, 90), kBlackColor, kBlackColor, kWhiteColor});
    v.clrBarNcButtonGlyph = kWhiteColor;
    v.nIdFrameActive = IDB_EXT_2007_OB_FRAME_ACTIVE;
    v.nIdFrameInactive = IDB_EXT_2007_OB_FRAME_INACTIVE;
    v.clrFrameCaptionTextActive = kWhiteColor;
    v.clrFrameCaptionTextInactive = RGB(183, 183, 183);
    v.nIdNcButtonHover = IDB_EXT_2007_OB_NC_BUTTON_HOVER;
    v.nIdNcButtonPressed = IDB_EXT_2007_OB_NC_BUTTON_PRESSED;
    AssignValues(v.arrIdNcGlyph, {UINT(IDB_EXT_2007_OB_NC_GLYPH_HELP), UINT(IDB_EXT_2007_OB_NC_GLYPH_CLOSE),
                                  UINT(IDB_EXT_2007_OB_NC_GLYPH_MAXIMIZE), UINT(IDB_EXT_2007_OB_NC_GLYPH_RESTORE),
                                  UINT(IDB_EXT_2007_OB_NC_GLYPH_MINIMIZE)});
    v.rcStatusBarPadding = RectOf(0, 2, 0, 1);
    v.nIdStatusBar = IDB_EXT_2007_OB_STATUS_BAR;
    v.nIdStatusBarRight = IDB_EXT_2007_OB_STATUS_BAR_RIGHT;
    v.nIdStatusBarSeparator = IDB_EXT_2007_OB_STATUS_BAR_SEPARATOR;
    // Only the enabled text becomes white, to stand on this scheme's own status bar. The disabled
    // text still holds kOffice2007Keep from the common layer and so keeps its default.
    v.clrStatusPaneText = kWhiteColor;
    // The two entries must differ here: the first ink is white and the second black, whereas Luna
    // Blue manages with one colour for both.
    AssignValues(v.arrClrTabItemText, {kWhiteColor, kBlackColor});
    v.nIdTabItem = IDB_EXT_2007_OB_TAB_ITEM;
    v.nIdTabItemAlt = IDB_EXT_2007_OB_TAB_ITEM_ALT;
    v.nIdTabArea = IDB_EXT_2007_OB_TAB_AREA;
    v.nIdTabAreaLine = IDB_EXT_2007_OB_TAB_AREA_LINE;
    v.rcTabAreaPadding = RectOf(4, 4, 4, 4);
    // Already false from the zeroed record, but stated because the gradient and menu arrays are
    // left unfilled. Turning it on without filling them would make those eleven colours black,
    // since zero is RGB(0,0,0) and not the keep marker.
    v.bMenuColors = false;
    FillValues(v.arrClrComboBorder, RGB(137, 137, 137));
    v.arrIdScrollTrack[1][0] = IDB_EXT_2007_OB_SCROLL_TRACK_2;
    v.arrIdScrollTrack[1][1] = IDB_EXT_2007_OB_SCROLL_PAGE_PRESSED_2;
    // The only place that sets this flag; Luna Blue and Silver keep the false that comes from
    // zeroing the record. It affects the glyphs of the second set, whose track images are given
    // just above.
    v.bLightSecondSetGlyphs = true;
    AssignValues(v.arrClrRibbonMinimizedBottomLine, {RGB(98, 98, 98), RGB(79, 79, 79)});
    v.clrRibbonGroupCaptionText = RGB(250, 250, 250);
    v.nIdRibbonGroup = IDB_EXT_2007_OB_RIBBON_GROUP;
    AssignValues(v.arrIdRibbonGroupCaption,
                 {UINT(IDB_EXT_2007_OB_RIBBON_GROUP_CAPTION), UINT(IDB_EXT_2007_OB_RIBBON_GROUP_CAPTION_HOVER)});
    // Three images of its own and, for the open state, the one from Luna Blue.
    AssignValues(v.arrIdRibbonGroupCollapsed, {UINT(IDB_EXT_2007_OB_RIBBON_GROUP_COLLAPSED_NORMAL),
                                               UINT(IDB_EXT_2007_OB_RIBBON_GROUP_COLLAPSED_HOVER),
                                               UINT(IDB_EXT_2007_OB_RIBBON_GROUP_COLLAPSED_PRESSED),
                                               UINT(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_OPEN)});
    // Goes with the customize-button id set at the top of this function. The common layer says
    // Marked, so an Obsidian image without this line would be prepared in Luna Blue's way.
    v.eQatbExpandPrep = Prep::Premultiplied;
    AssignValues(v.arrClrRibbonCaptionText, {kWhiteColor, RGB(180, 216, 255)});
    AssignValues(v.arrIdQatbCaption,
                 {UINT(IDB_EXT_2007_OB_QATB_CAPTION_LEFT_ACTIVE), UINT(IDB_EXT_2007_OB_QATB_CAPTION_LEFT_INACTIVE),
                  UINT(IDB_EXT_2007_OB_QATB_CAPTION_RIGHT_ACTIVE), UINT(IDB_EXT_2007_OB_QATB_CAPTION_RIGHT_INACTIVE)});
    v.nIdQatbBelow = IDB_EXT_2007_OB_QATB_BELOW;
    // The image id is inherited from the shared layer; just its preparation changes here.
    v.eRibbonLauncherPrep = Prep::Premultiplied;
    v.nIdTextFieldButton = IDB_EXT_2007_OB_TEXT_FIELD_BUTTON;
    v.nIdPopupMenuFrame = IDB_EXT_2007_OB_POPUP_MENU_FRAME;
    AssignValues(v.arrIdSpin, {UINT(IDB_EXT_2007_OB_SPIN_ARROW_DOWN), UINT(IDB_EXT_2007_OB_SPIN_ARROW_UP),
                               UINT(IDB_EXT_2007_OB_SPIN_BUTTON_UP), UINT(IDB_EXT_2007_OB_SPIN_BUTTON_DOWN)});
    // Without this line the marker from the common layer would leave the shortcut-list text at its
    // default colour.
    v.clrShortcutItemText = kWhiteColor;
    return v;
}

// Third layer for Silver. Besides its own images it borrows from Luna Blue, namely the caption
// buttons with their glyphs and the open state of collapsed ribbon groups, so edits to those
// pictures show up here as well. It also replaces every one of the six preparation fields set in
// the common layer.
Release2Skins SilverSkins()
{
    Release2Skins v = GraphiteAndSilverSkins();
    v.clrAccentLight = RGB(244, 247, 251);
    // One colour in all three entries, where the other two schemes use three different shades.
    FillValues(v.arrClrDockSite, RGB(200, 203, 211));
    v.nIdDockSite = IDB_EXT_2007_SV_DOCK_SITE;
    // The colour is stored in an int field, and the cast loses nothing: the top byte of an RGB()
    // value is zero, so the number stays positive. RGB(76,83,92) is 0x5C534C, or 6050636. The
    // other schemes leave 0 here.
    v.nClrIdPushButtonText = int(RGB(76, 83, 92));
    // The active caption's ink is a darker shade of the inactive one's
    // RGB(76,83,92), which reaches only 3.6:1 on the dark end of the orange
    // active gradient; the floating caption's is black, as white reads at
    // 4.3:1 only on its light violet band.
    AssignValues(v.arrClrBarCaption,
                 {RGB(122, 121, 153), RGB(122, 121, 153), RGB(61, 66, 74), RGB(76, 83, 92), kBlackColor});
    v.clrBarNcButtonGlyph = kBlackColor;
    v.nIdFrameActive = IDB_EXT_2007_SV_FRAME_ACTIVE;
    v.nIdFrameInactive = IDB_EXT_2007_SV_FRAME_INACTIVE;
    v.clrFrameCaptionTextActive = RGB(92, 98, 106);
    v.clrFrameCaptionTextInactive = RGB(105, 112, 121);
    // Luna-Blue's caption buttons, greyed.
    v.nIdNcButtonHover = IDB_EXT_2007_LB_NC_BUTTON_HOVER;
    v.nIdNcButtonPressed = IDB_EXT_2007_LB_NC_BUTTON_PRESSED;
    AssignValues(v.arrIdNcGlyph, {UINT(IDB_EXT_2007_LB_NC_GLYPH_HELP), UINT(IDB_EXT_2007_LB_NC_GLYPH_CLOSE),
                                  UINT(IDB_EXT_2007_LB_NC_GLYPH_MAXIMIZE), UINT(IDB_EXT_2007_LB_NC_GLYPH_RESTORE),
                                  UINT(IDB_EXT_2007_LB_NC_GLYPH_MINIMIZE)});
    // Applies to the hover, pressed and glyph images just named. Without it Silver would show Luna
    // Blue's caption buttons in their own colours.
    v.eNcPrep = Prep::Greyed;
    v.rcStatusBarPadding = RectOf(0, 1, 0, 1);
    v.nIdStatusBar = IDB_EXT_2007_SV_STATUS_BAR;
    v.nIdStatusBarRight = IDB_EXT_2007_SV_STATUS_BAR_RIGHT;
    v.nIdStatusBarSeparator = IDB_EXT_2007_SV_STATUS_BAR_SEPARATOR;
    // Silver replaces both keep markers, this one and the enabled colour on the next line, so its
    // status bar does not depend on the default text colours.
    v.clrStatusPaneTextDisabled = RGB(128, 128, 128);
    v.clrStatusPaneText = RGB(32, 32, 32);
    // The selected tab's ink: RGB(128,128,128) reaches only 3.9:1 on the
    // lightest face; this grey is the lightest that reads (4.5:1) on every
    // selected face, still lighter than the other tabs' ink.
    AssignValues(v.arrClrTabItemText, {RGB(84, 84, 84), RGB(108, 108, 108)});
    v.nIdTabItem = IDB_EXT_2007_SV_TAB_ITEM;
    // Overrides Marked from the common layer for the tab image named one line above. The ribbon
    // group, the customize button and the launcher are switched to Plain in the same way further
    // down.
    v.eTabItemPrep = Prep::Plain;
    v.nIdTabItemAlt = IDB_EXT_2007_SV_TAB_ITEM_ALT;
    v.nIdTabArea = IDB_EXT_2007_SV_TAB_AREA;
    v.nIdTabAreaLine = IDB_EXT_2007_SV_TAB_AREA_LINE;
    v.rcTabAreaPadding = RectOf(3, 3, 3, 3);
    v.bMenuColors = true;
    AssignValues(v.arrClrMenuGradient,
                 {RGB(235, 238, 250), RGB(215, 219, 229), RGB(197, 199, 209), RGB(212, 216, 226)});
    // The third entry is the keep marker, so that one menu colour stays at its default while the
    // other six are set. The flag above must still be true for the six to take effect.
    AssignValues(v.arrClrMenu, {kWhiteColor, RGB(120, 119, 151), kOffice2007Keep, RGB(21, 66, 139), kBlackColor,
                                RGB(76, 83, 92), RGB(101, 104, 112)});
    FillValues(v.arrClrComboBorder, RGB(169, 177, 184));
    v.arrIdScrollTrack[1][0] = IDB_EXT_2007_SV_SCROLL_TRACK_2;
    v.arrIdScrollTrack[1][1] = IDB_EXT_2007_SV_SCROLL_PAGE_PRESSED_2;
    AssignValues(v.arrClrRibbonMinimizedBottomLine, {RGB(220, 225, 235), RGB(128, 128, 128)});
    v.clrRibbonGroupCaptionText = RGB(84, 84, 84);
    v.nIdRibbonGroup = IDB_EXT_2007_SV_RIBBON_GROUP;
    v.eRibbonGroupPrep = Prep::Plain;
    AssignValues(v.arrIdRibbonGroupCaption,
                 {UINT(IDB_EXT_2007_SV_RIBBON_GROUP_CAPTION), UINT(IDB_EXT_2007_SV_RIBBON_GROUP_CAPTION_HOVER)});
    // As in Obsidian, the fourth state falls back on Luna Blue's open image.
    AssignValues(v.arrIdRibbonGroupCollapsed, {UINT(IDB_EXT_2007_SV_RIBBON_GROUP_COLLAPSED_NORMAL),
                                               UINT(IDB_EXT_2007_SV_RIBBON_GROUP_COLLAPSED_HOVER),
                                               UINT(IDB_EXT_2007_SV_RIBBON_GROUP_COLLAPSED_PRESSED),
                                               UINT(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_OPEN)});
    // The image comes from the shared layer. Obsidian pairs its own picture with Premultiplied
    // instead.
    v.eQatbExpandPrep = Prep::Plain;
    AssignValues(v.arrClrRibbonCaptionText, {RGB(100, 100, 100), RGB(40, 80, 140)});
    AssignValues(v.arrIdQatbCaption,
                 {UINT(IDB_EXT_2007_SV_QATB_CAPTION_LEFT_ACTIVE), UINT(IDB_EXT_2007_SV_QATB_CAPTION_LEFT_INACTIVE),
                  UINT(IDB_EXT_2007_SV_QATB_CAPTION_RIGHT_ACTIVE), UINT(IDB_EXT_2007_SV_QATB_CAPTION_RIGHT_INACTIVE)});
    // Luna Blue and Obsidian prepare their four caption images as Marked. The one field covers all
    // four, so they cannot be prepared differently from one another.
    v.eQatbCaptionPrep = Prep::Keyed;
    v.nIdQatbBelow = IDB_EXT_2007_SV_QATB_BELOW;
    v.eRibbonLauncherPrep = Prep::Plain;
    // Replaces the list from the shared layer; just the third entry is different.
    AssignValues(v.arrClrRibbonGallery,
                 {RGB(172, 172, 172), RGB(172, 172, 172), RGB(232, 234, 236), RGB(247, 247, 247), RGB(218, 226, 226)});
    v.nIdTextFieldButton = IDB_EXT_2007_SV_TEXT_FIELD_BUTTON;
    v.nIdPopupMenuFrame = IDB_EXT_2007_SV_POPUP_MENU_FRAME;
    AssignValues(v.arrIdSpin, {UINT(IDB_EXT_2007_SV_SPIN_ARROW_DOWN), UINT(IDB_EXT_2007_SV_SPIN_ARROW_UP),
                               UINT(IDB_EXT_2007_SV_SPIN_BUTTON_UP), UINT(IDB_EXT_2007_SV_SPIN_BUTTON_DOWN)});
    return v;
}

// Filled by position, in the order the struct declares its members: two caption ends, four caption
// images, file button, menu frame, eight ids in all. They all have type UINT, so the compiler does
// not notice two exchanged ids, and a new member in the struct must be added at the same place in
// the three records.
const Release3Skins kLunaBlueRelease3 = {
    {IDB_EXT_2007_R3_LB_QATB_CAPTION_LEFT, IDB_EXT_2007_R3_LB_QATB_CAPTION_RIGHT},
    {IDB_EXT_2007_R3_LB_QATB_CAPTION_LEFT_ACTIVE, IDB_EXT_2007_R3_LB_QATB_CAPTION_LEFT_INACTIVE,
     IDB_EXT_2007_R3_LB_QATB_CAPTION_RIGHT_ACTIVE, IDB_EXT_2007_R3_LB_QATB_CAPTION_RIGHT_INACTIVE},
    IDB_EXT_2007_R3_LB_RIBBON_FILE_BUTTON,
    IDB_EXT_2007_R3_LB_POPUP_MENU_FRAME};
// Same positions as the record above. Within the four caption images the side changes last: left
// active, left inactive, right active, right inactive.
const Release3Skins kObsidianRelease3 = {
    {IDB_EXT_2007_R3_OB_QATB_CAPTION_LEFT, IDB_EXT_2007_R3_OB_QATB_CAPTION_RIGHT},
    {IDB_EXT_2007_R3_OB_QATB_CAPTION_LEFT_ACTIVE, IDB_EXT_2007_R3_OB_QATB_CAPTION_LEFT_INACTIVE,
     IDB_EXT_2007_R3_OB_QATB_CAPTION_RIGHT_ACTIVE, IDB_EXT_2007_R3_OB_QATB_CAPTION_RIGHT_INACTIVE},
    IDB_EXT_2007_R3_OB_RIBBON_FILE_BUTTON,
    IDB_EXT_2007_R3_OB_POPUP_MENU_FRAME};
// Silver has its own id in every position and, unlike its Release 2 record, borrows nothing from
// Luna Blue.
const Release3Skins kSilverRelease3 = {
    {IDB_EXT_2007_R3_SV_QATB_CAPTION_LEFT, IDB_EXT_2007_R3_SV_QATB_CAPTION_RIGHT},
    {IDB_EXT_2007_R3_SV_QATB_CAPTION_LEFT_ACTIVE, IDB_EXT_2007_R3_SV_QATB_CAPTION_LEFT_INACTIVE,
     IDB_EXT_2007_R3_SV_QATB_CAPTION_RIGHT_ACTIVE, IDB_EXT_2007_R3_SV_QATB_CAPTION_RIGHT_INACTIVE},
    IDB_EXT_2007_R3_SV_RIBBON_FILE_BUTTON,
    IDB_EXT_2007_R3_SV_POPUP_MENU_FRAME};

} // namespace

// ---------------------------------------------------------------------------
// Release 2 and Release 3.

CExtPaintManagerOffice2007_R2_LunaBlue::CExtPaintManagerOffice2007_R2_LunaBlue()
{
    // The record is built when the first object of this class is constructed, then reused by later
    // ones. Being static it also outlives this call, and C++ guarantees that its initialization
    // runs once even if two threads arrive together.
    static const Release2Skins s_skins = LunaBlueSkins();
    // The constructor body runs after the base-class constructors, so a field marked
    // kOffice2007Keep leaves standing what they have set.
    ConstructRelease2(s_skins);
}

CExtPaintManagerOffice2007_R2_Obsidian::CExtPaintManagerOffice2007_R2_Obsidian()
{
    // A separate static from the ones in the Luna Blue and Silver constructors: a scheme that is
    // never constructed never has its record built.
    static const Release2Skins s_skins = ObsidianSkins();
    ConstructRelease2(s_skins);
}

CExtPaintManagerOffice2007_R2_Silver::CExtPaintManagerOffice2007_R2_Silver()
{
    // SilverSkins runs its three layers once here; the finished record is const and shared by
    // later Silver objects.
    static const Release2Skins s_skins = SilverSkins();
    ConstructRelease2(s_skins);
}

CExtPaintManagerOffice2007_R3_LunaBlue::CExtPaintManagerOffice2007_R3_LunaBlue()
{
    // No static is needed in the body, as the Release 3 records are constants at namespace scope
    // with every member written out.
    ConstructRelease3(kLunaBlueRelease3);
}

CExtPaintManagerOffice2007_R3_Obsidian::CExtPaintManagerOffice2007_R3_Obsidian()
{
    ConstructRelease3(kObsidianRelease3);
}

CExtPaintManagerOffice2007_R3_Silver::CExtPaintManagerOffice2007_R3_Silver()
{
    ConstructRelease3(kSilverRelease3);
}

// ---------------------------------------------------------------------------
// Release 1: its own sequence.

CExtPaintManagerOffice2007_R1::CExtPaintManagerOffice2007_R1()
{
    // Fills entries 1 to 3 of a four-sided image set from entry 0, turned by 180, 270 and 90
    // degrees. Entry 0 must be loaded before the call, otherwise there is nothing to turn. nParts
    // is the number of frames in the image: 4 for the tabs, 1 for the line of the tab area. The
    // parameter is a reference to an array of exactly four, so another size does not compile.
    const auto turn = [](CExtBitmapCache(&arr)[4], int nParts) {
        AssignRotatedFrames(arr[1], arr[0], 180, nParts);
        AssignRotatedFrames(arr[2], arr[0], 270, nParts);
        AssignRotatedFrames(arr[3], arr[0], 90, nParts);
    };

    m_clrTipWindowGradientBottom = RGB(229, 229, 240);
    m_bDockingAreaFromFrameSkin = true;
    m_bRibbonCaptionIntegration = false;

    // Accents, dock site (its picture is loaded but not shown).
    m_clrThemeAccentLight = RGB(205, 205, 205);
    m_clrThemeAccentDark = RGB(156, 193, 234);
    m_clrDisabledIconTint = RGB(114, 121, 138);
    // Release 1 uses no record: it writes straight into the members that ConstructRelease2 fills
    // from one for the other themes. A change to the Release 2 tables therefore has no effect on
    // this constructor.
    AssignValues(m_arrClrDockSite, {RGB(172, 180, 198), RGB(113, 125, 152), RGB(132, 141, 166)});
    LoadPreparedSkin(m_bmpDockSiteBackground, IDB_EXT_2007_R1_DOCK_SITE, Prep::Premultiplied);
    AssignValues(m_arrClrBarCaption,
                 {RGB(83, 96, 125), RGB(83, 96, 125), RGB(51, 51, 51), RGB(51, 51, 51), kWhiteColor});
    // Changes a single entry, the seventh, and leaves the rest of the button colours as the base
    // class set them.
    m_arrClrBarNcButton[6] = kWhiteColor;

    // Frame: keyed and premultiplied.
    m_rcFramePaddingActive = m_rcFramePaddingInactive = RectOf(3, 4, 3, 2);
    m_nFrameCaptionHeightActive = m_nFrameCaptionHeightInactive = 26;
    // The key colour is read from the member at this moment. A different key has to be assigned
    // before the load, since changing the member afterwards does not prepare the image again. The
    // inactive frame has a key member of its own.
    LoadPreparedSkin(m_bmpFrameActive, IDB_EXT_2007_R1_FRAME_ACTIVE, Prep::KeyedPremultiplied, m_clrFrameActiveKey);
    LoadPreparedSkin(m_bmpFrameInactive, IDB_EXT_2007_R1_FRAME_INACTIVE, Prep::KeyedPremultiplied,
                     m_clrFrameInactiveKey);
    m_clrFrameCaptionTextActive = RGB(69, 69, 69);
    m_clrFrameCaptionTextInactive = RGB(163, 163, 163);

    // Caption buttons of 21 x 21; an inactive window's buttons use the
    // normal glyph row.
    LoadPreparedSkin(m_bmpNcButtonHover, IDB_EXT_2007_R1_NC_BUTTON_HOVER, Prep::KeyedPremultiplied);
    LoadPreparedSkin(m_bmpNcButtonPressed, IDB_EXT_2007_R1_NC_BUTTON_PRESSED, Prep::KeyedPremultiplied);
    m_sizeNcButton = SIZE{21, 21};
    LoadPreparedSkin(m_bmpNcGlyphHelp, IDB_EXT_2007_R1_NC_GLYPH_HELP, Prep::Premultiplied);
    LoadPreparedSkin(m_bmpNcGlyphClose, IDB_EXT_2007_R1_NC_GLYPH_CLOSE, Prep::Premultiplied);
    LoadPreparedSkin(m_bmpNcGlyphMaximize, IDB_EXT_2007_R1_NC_GLYPH_MAXIMIZE, Prep::Premultiplied);
    LoadPreparedSkin(m_bmpNcGlyphRestore, IDB_EXT_2007_R1_NC_GLYPH_RESTORE, Prep::Premultiplied);
    LoadPreparedSkin(m_bmpNcGlyphMinimize, IDB_EXT_2007_R1_NC_GLYPH_MINIMIZE, Prep::Premultiplied);
    // Both indexes name row 0 of the glyph images loaded above.
    m_nNcGlyphIndexNormal = 0;
    m_nNcGlyphIndexInactive = 0;

    // Status bar.
    m_rcStatusBarPadding = m_rcStatusBarRightPadding = RectOf(0, 2, 0, 1);
    LoadPreparedSkin(m_bmpStatusBar, IDB_EXT_2007_R1_STATUS_BAR, Prep::Plain);
    LoadPreparedSkin(m_bmpStatusBarRight, IDB_EXT_2007_R1_STATUS_BAR_RIGHT, Prep::Plain);
    LoadPreparedSkin(m_bmpStatusBarSeparator, IDB_EXT_2007_R1_STATUS_BAR_SEPARATOR, Prep::Plain);

    // Tabs: four states of 72 x 25; no tab area and no alternative skin.
    FillValues(m_arrClrTabItemText, RGB(8, 32, 100));
    // Six entries for an image with four frames: the last four map to frames 0 to 3, while the
    // first two hold -1, which is no frame number. With more frames in the picture, this list and
    // the count passed to turn below have to change together.
    AssignValues(m_arrTabItemPartIndex, {-1, -1, 0, 1, 2, 3});
    // Entries 2 and 3 belong to the images turned by 270 and 90 degrees, so width and height
    // change places: 72 x 25 becomes 25 x 72. Entry 1 is turned by 180 degrees and keeps the size.
    AssignValues(m_arrSizeTabItem, {SIZE{72, 25}, SIZE{72, 25}, SIZE{25, 72}, SIZE{25, 72}});
    // The paddings follow the same rule as the sizes: 6, 3, 6, 3 becomes 3, 6, 3, 6 for the
    // quarter turns. Opposite sides are equal, so it makes no difference here whether the turn is
    // 90 or 270 degrees.
    AssignValues(m_arrRcTabItemPadding,
                 {RectOf(6, 3, 6, 3), RectOf(6, 3, 6, 3), RectOf(3, 6, 3, 6), RectOf(3, 6, 3, 6)});
    LoadPreparedSkin(m_arrBmpTabItem[0], IDB_EXT_2007_R1_TAB_ITEM, Prep::Plain);
    // Must follow the load of entry 0. The count of 4 makes the frames turn one by one and not as
    // one tall picture, which would put them in the wrong places.
    turn(m_arrBmpTabItem, 4);
    AssignValues(m_arrSizeTabAreaLine, {SIZE{1, 25}, SIZE{1, 25}, SIZE{25, 1}, SIZE{25, 1}});
    AssignValues(m_arrRcTabAreaLinePadding,
                 {RectOf(0, 2, 0, 2), RectOf(0, 2, 0, 2), RectOf(2, 0, 2, 0), RectOf(2, 0, 2, 0)});
    LoadPreparedSkin(m_arrBmpTabAreaLine[0], IDB_EXT_2007_R1_TAB_AREA_LINE, Prep::Premultiplied);
    // The line image has a single frame, hence the count of 1; its sizes and paddings above swap
    // for entries 2 and 3 just as the tabs' do.
    turn(m_arrBmpTabAreaLine, 1);

    // Check box and radio button.
    LoadPreparedSkin(m_bmpCheckBox, IDB_EXT_2007_R1_CHECK_BOX, Prep::Plain);
    LoadPreparedSkin(m_bmpRadioButton, IDB_EXT_2007_R1_RADIO_BUTTON, Prep::Plain);
    AssignValues(m_arrClrCheckRadio, {RGB(225, 225, 225), kWhiteColor});

    // Menu items.
    LoadPreparedSkin(m_bmpMenuItemLarge, IDB_EXT_2007_R1_MENU_ITEM_LARGE, Prep::Plain);
    LoadPreparedSkin(m_bmpMenuItemLargeArrow, IDB_EXT_2007_R1_MENU_ITEM_LARGE_ARROW, Prep::Plain);
    LoadPreparedSkin(m_bmpMenuItemSmall, IDB_EXT_2007_R1_MENU_ITEM_SMALL, Prep::Plain);
    LoadPreparedSkin(m_bmpMenuItemSmallArrow, IDB_EXT_2007_R1_MENU_ITEM_SMALL_ARROW, Prep::Plain);
    // An image without R1 in its id, unlike the other menu pictures here.
    LoadPreparedSkin(m_bmpMenuSubArrow, IDB_EXT_2007_MENU_SUB_ARROW, Prep::Plain);
    m_sizeMenuCheckMark = SIZE{16, 16};
    m_sizeMenuCheckBkgnd = SIZE{20, 20};
    m_rcMenuCheckMarkPadding = m_rcMenuCheckBkgndPadding = RectOf(1, 1, 1, 1);
    m_rcMenuCheckMarkMargins = m_rcMenuCheckBkgndMargins = RectOf(1, 1, 1, 1);
    LoadPreparedSkin(m_bmpMenuCheckMark, IDB_EXT_2007_R1_MENU_CHECK_MARK, Prep::Plain);
    LoadPreparedSkin(m_bmpMenuCheckBkgnd, IDB_EXT_2007_R1_MENU_CHECK_BKGND, Prep::Plain);
    // Of the menu colours just the fourth is set; the others stay as the base class left them.
    m_arrClrMenu[3] = RGB(51, 51, 51);

    // Combo box.
    LoadPreparedSkin(m_bmpComboDropButton, IDB_EXT_2007_R1_COMBO_BUTTON, Prep::Plain);
    // Sets the first background entry alone, while the borders on the next line are given in full.
    m_arrClrComboBkgnd[0] = RGB(231, 234, 241);
    AssignValues(m_arrClrComboBorder, {RGB(177, 187, 198), RGB(148, 168, 198), RGB(148, 168, 198), RGB(177, 187, 198)});

    // Scroll bars: zoom sliders not premultiplied; the scroll-bar sets skip
    // the first cell of their button image.
    const int arrZoomPlacement[4] = {SCROLLBARSKINDATA::ZOOM_PLACEMENT_2, SCROLLBARSKINDATA::ZOOM_PLACEMENT_0,
                                     SCROLLBARSKINDATA::ZOOM_PLACEMENT_3, SCROLLBARSKINDATA::ZOOM_PLACEMENT_1};
    // The entries are visited so that the placements come out in ascending order: entry 1 takes
    // ZOOM_PLACEMENT_0, entry 3 takes 1, entry 0 takes 2 and entry 2 takes 3. The table is indexed
    // by entry, not by the turn of the loop, so it must not be sorted to match.
    for (int nEntry : {1, 3, 0, 2})
        m_arrScrollBarSkin[nEntry].LoadZoomSkin(
            IDB_EXT_2007_R1_ZOOM_IN, IDB_EXT_2007_R1_ZOOM_OUT, IDB_EXT_2007_R1_ZOOM_THUMB, RGB(222, 226, 236),
            RGB(163, 175, 203), RGB(213, 218, 231), RGB(185, 194, 215), arrZoomPlacement[nEntry], false);
    // First index the set, second index track or pressed page, the same layout as arrIdScrollTrack
    // in the Release 2 record.
    const UINT arrTracks[2][2] = {{IDB_EXT_2007_R1_SCROLL_TRACK, IDB_EXT_2007_R1_SCROLL_PAGE_PRESSED},
                                  {IDB_EXT_2007_R1_SCROLL_TRACK_2, IDB_EXT_2007_R1_SCROLL_PAGE_PRESSED_2}};
    // Entries 0 to 3 went to the zoom sliders, so the scroll bars follow from 4: set 0 fills
    // entries 4 and 5, set 1 fills 6 and 7. The even one is horizontal, the odd one vertical. The
    // two sets differ in the track and pressed-page images alone.
    for (int nSet = 0; nSet < 2; ++nSet)
    {
        m_arrScrollBarSkin[4 + 2 * nSet].LoadSkinSkipFirstCell(
            IDB_EXT_2007_R1_SCROLL_BUTTONS_H, 17, IDB_EXT_2007_R1_SCROLL_GRIPPER_H, RectOf(5, 3, 5, 3), kNoColor,
            kNoColor, IDB_EXT_2007_R1_SCROLL_GLYPH_UP, IDB_EXT_2007_R1_SCROLL_GLYPH_UP_DISABLED,
            IDB_EXT_2007_R1_SCROLL_GLYPH_DOWN, IDB_EXT_2007_R1_SCROLL_GLYPH_DOWN_DISABLED, true, arrTracks[nSet][0],
            arrTracks[nSet][1], RectOf(0, 2, 0, 2), RectOf(1, 1, 1, 1));
        // The vertical twin of the call above: the V images, false in place of true, and paddings
        // with their axes exchanged, 5, 3, 5, 3 becoming 3, 5, 3, 5 and 0, 2, 0, 2 becoming 2, 0,
        // 2, 0. The glyph ids are the same up and down pictures in both calls, so edits to one
        // call usually need their mirror in the other.
        m_arrScrollBarSkin[5 + 2 * nSet].LoadSkinSkipFirstCell(
            IDB_EXT_2007_R1_SCROLL_BUTTONS_V, 17, IDB_EXT_2007_R1_SCROLL_GRIPPER_V, RectOf(3, 5, 3, 5), kNoColor,
            kNoColor, IDB_EXT_2007_R1_SCROLL_GLYPH_UP, IDB_EXT_2007_R1_SCROLL_GLYPH_UP_DISABLED,
            IDB_EXT_2007_R1_SCROLL_GLYPH_DOWN, IDB_EXT_2007_R1_SCROLL_GLYPH_DOWN_DISABLED, false, arrTracks[nSet][0],
            arrTracks[nSet][1], RectOf(2, 0, 2, 0), RectOf(1, 1, 1, 1));
    }

    // Header cells and push buttons.
    AssignValues(m_arrClrHeaderGrid,
                 {RGB(253, 253, 253), RGB(212, 215, 220), RGB(145, 153, 164), RGB(145, 153, 164), RGB(145, 153, 164),
                  RGB(253, 253, 253), RGB(212, 215, 220), RGB(76, 83, 92), RGB(145, 153, 164), RGB(145, 153, 164),
                  kBlackColor, RGB(235, 235, 235), RGB(70, 70, 70)});
    // Replaces one metric and leaves the rest. Entries 0, 2 and 4 are read a few lines below for
    // turning the images, so a theme that changes those must do it before that point.
    m_arrPushButtonMetric[5] = 9;
    LoadPreparedSkin(m_bmpPushButton, IDB_EXT_2007_R1_PUSH_BUTTON, Prep::Plain);
    LoadPreparedSkin(m_bmpPushButtonSplitMain, IDB_EXT_2007_R1_PUSH_BUTTON_SPLIT_MAIN, Prep::Plain);
    LoadPreparedSkin(m_bmpPushButtonSplitArrow, IDB_EXT_2007_R1_PUSH_BUTTON_SPLIT_ARROW, Prep::Plain);
    // The vertical buttons have no resources of their own; they are made from the three horizontal
    // images by a turn of 90 degrees, six frames each. The sources must be loaded first. Each
    // image has its own metric entry, 0, 2 and 4, so the pairs must not be mixed up.
    AssignRotatedFrames(m_bmpPushButtonV, m_bmpPushButton, 90, 6, m_arrPushButtonMetric[0]);
    AssignRotatedFrames(m_bmpPushButtonSplitMainV, m_bmpPushButtonSplitMain, 90, 6, m_arrPushButtonMetric[2]);
    AssignRotatedFrames(m_bmpPushButtonSplitArrowV, m_bmpPushButtonSplitArrow, 90, 6, m_arrPushButtonMetric[4]);

    // Spin buttons, text field, drop-down arrow.
    LoadPreparedSkin(m_bmpSpinArrowDown, IDB_EXT_2007_R1_SPIN_ARROW_DOWN, Prep::Plain);
    LoadPreparedSkin(m_bmpSpinArrowUp, IDB_EXT_2007_R1_SPIN_ARROW_UP, Prep::Plain);
    LoadPreparedSkin(m_bmpSpinButtonUp, IDB_EXT_2007_R1_SPIN_BUTTON_UP, Prep::Plain);
    LoadPreparedSkin(m_bmpSpinButtonDown, IDB_EXT_2007_R1_SPIN_BUTTON_DOWN, Prep::Plain);
    LoadPreparedSkin(m_bmpTextFieldButton, IDB_EXT_2007_R1_TEXT_FIELD_BUTTON, Prep::Plain);
    // The arrow is Keyed while the spin and text-field images above are Plain.
    LoadPreparedSkin(m_bmpDropDownArrow, IDB_EXT_2007_R1_DROP_DOWN_ARROW, Prep::Keyed);

    // Ribbon groups (captions at the top in both answers).
    LoadPreparedSkin(m_bmpRibbonGroup, IDB_EXT_2007_R1_RIBBON_GROUP, Prep::Plain);
    LoadPreparedSkin(m_arrBmpRibbonGroupCaption[0], IDB_EXT_2007_R1_RIBBON_GROUP_CAPTION, Prep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonGroupCaption[1], IDB_EXT_2007_R1_RIBBON_GROUP_CAPTION_HOVER, Prep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonGroupCollapsed[0], IDB_EXT_2007_R1_RIBBON_GROUP_COLLAPSED_NORMAL, Prep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonGroupCollapsed[1], IDB_EXT_2007_R1_RIBBON_GROUP_COLLAPSED_HOVER, Prep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonGroupCollapsed[2], IDB_EXT_2007_R1_RIBBON_GROUP_COLLAPSED_PRESSED, Prep::Keyed);
    // Release 1 has no separate open image: the fourth state loads the hover picture a second
    // time, so an open collapsed group looks the same as one under the mouse.
    LoadPreparedSkin(m_arrBmpRibbonGroupCollapsed[3], IDB_EXT_2007_R1_RIBBON_GROUP_COLLAPSED_HOVER, Prep::Keyed);
    AssignValues(m_arrRibbonGroupMetric, {0, 17, 16, 16});
    m_rcRibbonGroupPadding = RectOf(5, 19, 5, 10);
    m_rcRibbonGroupCaptionPadding = RectOf(5, 4, 5, 4);
    m_rcRibbonGroupCollapsedPadding = RectOf(6, 18, 6, 4);
    // Sets the two lowest bits and keeps the others, so flags set earlier survive; a value of 4,
    // for instance, becomes 7. A plain assignment would clear them.
    m_dwRibbonGroupCaptionAtTop |= DWORD(3);
    m_rcRibbonPagePadding = RectOf(0, 0, 0, 0);
    m_sizeRibbonSeparatorMode = SIZE{3, 4};
    m_rcRibbonSeparatorHPadding = RectOf(8, 0, 8, 0);
    m_rcRibbonSeparatorVPadding = RectOf(0, 9, 0, 9);
    LoadPreparedSkin(m_bmpRibbonSeparatorH, IDB_EXT_2007_R1_RIBBON_SEPARATOR_H, Prep::Keyed);
    LoadPreparedSkin(m_bmpRibbonSeparatorV, IDB_EXT_2007_R1_RIBBON_SEPARATOR_V, Prep::Keyed);
    m_clrRibbonGroupCaptionText = RGB(240, 240, 240);
    m_clrRibbonGroupCaptionTextAlt = kBlackColor;
    // Gives every entry of the ribbon text array one colour. The disabled text is a separate
    // member and is set on the next line.
    FillValues(m_arrClrRibbonText, RGB(32, 0, 112));
    m_clrRibbonTextDisabled = RGB(128, 128, 128);
    FillValues(m_arrRibbonCaptionShadowOffset, 1);
    // An alignment code: 0 centres the quick access bar below the ribbon.
    m_nRibbonQatbBelowAlignment = 0;
    m_nRibbonCaptionTextFormat = 37;
    // The band's rounded corners and border stay as they are; its middle
    // stretches, so the band is one piece the same in every column.
    m_rcQatbBelowBkgndPadding = RectOf(3, 3, 3, 3);
    LoadPreparedSkin(m_bmpQatbBelowBkgnd, IDB_EXT_2007_R1_QATB_BELOW, Prep::Plain);

    // Quick-access customize button, launcher, galleries.
    LoadPreparedSkin(m_bmpQatbExpandButton, IDB_EXT_2007_R1_QATB_EXPAND, Prep::Premultiplied);
    m_nQatbExpandButtonCellHeight = 18;
    // Sends the fourth entry to part 0; the other entries keep their earlier part numbers.
    m_arrQatbExpandButtonPartIndex[3] = 0;
    LoadPreparedSkin(m_bmpRibbonLauncher, IDB_EXT_2007_R1_RIBBON_LAUNCHER, Prep::Plain);
    m_nRibbonLauncherSize = 12;
    // Four entries share three parts of the launcher image: the first two both use part 0, the
    // others parts 1 and 2.
    AssignValues(m_arrRibbonLauncherPartIndex, {0, 0, 1, 2});
    m_rcRibbonLauncherPadding = RectOf(1, 1, 1, 1);
    AssignValues(m_arrClrRibbonGallery,
                 {RGB(195, 202, 217), RGB(171, 180, 199), RGB(195, 202, 217), RGB(192, 202, 222), RGB(198, 204, 218)});
    m_rcRibbonGalleryPadding = RectOf(3, 3, 3, 3);
    m_nGalleryScrollButtonCellHeight = -1;
    // The four indexes give the frame order disabled, normal, hover, pressed. They are not kept
    // per picture, so the up, down and more images loaded below need their frames in this same
    // order.
    m_nGalleryScrollButtonIndexDisabled = 0;
    m_nGalleryScrollButtonIndexNormal = 1;
    m_nGalleryScrollButtonIndexHover = 2;
    m_nGalleryScrollButtonIndexPressed = 3;
    LoadPreparedSkin(m_bmpGalleryScrollUp, IDB_EXT_2007_R1_GALLERY_SCROLL_UP, Prep::Plain);
    LoadPreparedSkin(m_bmpGalleryScrollDown, IDB_EXT_2007_R1_GALLERY_SCROLL_DOWN, Prep::Plain);
    LoadPreparedSkin(m_bmpGalleryScrollMore, IDB_EXT_2007_R1_GALLERY_MORE, Prep::Plain);

    // Ribbon buttons.
    m_nRibbonLargeButtonHeight = 66;
    // Forty-two part numbers matched by position; the break between the two source lines has no
    // meaning. An entry added or dropped in the middle shifts all later ones to the wrong button
    // state without an error from the compiler. The entries of -1 are no part numbers, and the
    // highest part used is 6.
    AssignValues(m_arrRibbonButtonPartIndex, {0, 3, 2,  0, 1,  0,  -1, 0, 1, 2, 3, 4, -1, 0,  1, 2, 3, -1, -1, 0, 1,
                                              2, 0, -1, 0, -1, -1, 0,  6, 1, 2, 3, 5, 6,  -1, 0, 5, 1, 2,  2,  4, 5});
    // The array order is single, first, middle, last, as in arrIdRibbonToolGroup of the Release 2
    // record.
    LoadPreparedSkin(m_arrBmpRibbonToolGroupButton[0], IDB_EXT_2007_R1_RIBBON_TOOL_GROUP_SINGLE, Prep::Plain);
    LoadPreparedSkin(m_arrBmpRibbonToolGroupButton[1], IDB_EXT_2007_R1_RIBBON_TOOL_GROUP_FIRST, Prep::Plain);
    LoadPreparedSkin(m_arrBmpRibbonToolGroupButton[2], IDB_EXT_2007_R1_RIBBON_TOOL_GROUP_MIDDLE, Prep::Plain);
    LoadPreparedSkin(m_arrBmpRibbonToolGroupButton[3], IDB_EXT_2007_R1_RIBBON_TOOL_GROUP_LAST, Prep::Plain);
    LoadPreparedSkin(m_arrBmpRibbonButton[0], IDB_EXT_2007_R1_RIBBON_BUTTON, Prep::Plain);
    LoadPreparedSkin(m_arrBmpRibbonButton[1], IDB_EXT_2007_R1_RIBBON_BUTTON_DROP_DOWN, Prep::Plain);
    // Derived from the image two loads above and not from a resource, so it has to come after that
    // load; a changed ribbon button picture is carried over by itself.
    AssignMirroredHalves(m_bmpRibbonButtonMirrored, m_arrBmpRibbonButton[0]);
    LoadPreparedSkin(m_bmpRibbonLargeButton, IDB_EXT_2007_R1_RIBBON_LARGE_BUTTON, Prep::Plain);
    LoadPreparedSkin(m_bmpRibbonLargeSplitTop, IDB_EXT_2007_R1_RIBBON_LARGE_SPLIT_TOP, Prep::Plain);
    LoadPreparedSkin(m_bmpRibbonLargeSplitBottom, IDB_EXT_2007_R1_RIBBON_LARGE_SPLIT_BOTTOM, Prep::Plain);
    // Entry 0 is the divider at rest and entry 1 the one in a pushed button; the horizontal pair
    // below follows the same order.
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonV[0], IDB_EXT_2007_R1_RIBBON_DIVIDER_V, Prep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonV[1], IDB_EXT_2007_R1_RIBBON_DIVIDER_V_PUSHED, Prep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonH[0], IDB_EXT_2007_R1_RIBBON_DIVIDER_H, Prep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonH[1], IDB_EXT_2007_R1_RIBBON_DIVIDER_H_PUSHED, Prep::Keyed);
    m_clrRibbonButtonText = RGB(0, 0, 128);

    // Popup menus.
    LoadPreparedSkin(m_bmpPopupMenuBorder, IDB_EXT_2007_R1_POPUP_MENU_BORDER, Prep::Keyed);
    m_clrMenuCaptionText = RGB(0, 0, 128);
    m_rcMenuCaptionPadding = RectOf(0, 2, 0, 2);
    LoadPreparedSkin(m_bmpMenuCaption, IDB_EXT_2007_R1_MENU_CAPTION, Prep::Plain);
    // The fourth value is 26 against 8 for the others, so the frame is not symmetrical; it has to
    // match the picture loaded next.
    m_rcPopupMenuFramePadding = RectOf(8, 8, 8, 26);
    LoadPreparedSkin(m_bmpPopupMenuFrame, IDB_EXT_2007_R1_POPUP_MENU_FRAME, Prep::Keyed);
    LoadPreparedSkin(m_bmpPopupMenuButton, IDB_EXT_2007_R1_POPUP_MENU_BUTTON, Prep::Keyed);
    LoadPreparedSkin(m_bmpSizeGripper, IDB_EXT_2007_R1_SIZE_GRIPPER, Prep::Keyed);

    // Its own two images.
    LoadPreparedSkin(m_bmpMdiButtonR1, IDB_EXT_2007_R1_MDI_BUTTON, Prep::Plain);
    // The key colour is passed explicitly here, whereas the other Keyed loads in this constructor
    // rely on the default of LoadPreparedSkin.
    LoadPreparedSkin(m_bmpRibbonTabRowR1, IDB_EXT_2007_R1_RIBBON_TAB_ROW, Prep::Keyed, kMagentaKey);
}

// Empties the two images that belong to this class, in the reverse order of their loading. The
// many inherited images filled by the constructor are not touched here; they belong to the base
// classes, whose destructors run after this one.
CExtPaintManagerOffice2007_R1::~CExtPaintManagerOffice2007_R1()
{
    m_bmpRibbonTabRowR1.Empty();
    m_bmpMdiButtonR1.Empty();
}

// ---------------------------------------------------------------------------
// The aliases change nothing.

CExtPaintManagerOffice2007_Blue::CExtPaintManagerOffice2007_Blue() = default;

// Defaulted here and not in the class body, so the alias's constructor and destructor are compiled
// in this source file while the class only declares them.
CExtPaintManagerOffice2007_Blue::~CExtPaintManagerOffice2007_Blue() = default;

// A defaulted constructor runs the base-class constructor and the members' own initialization, so
// the alias sets no colour or image itself.
CExtPaintManagerOffice2007_Black::CExtPaintManagerOffice2007_Black() = default;

CExtPaintManagerOffice2007_Black::~CExtPaintManagerOffice2007_Black() = default;

// As with the other two aliases, a change to the look belongs in the theme class behind it.
CExtPaintManagerOffice2007_Silver::CExtPaintManagerOffice2007_Silver() = default;

CExtPaintManagerOffice2007_Silver::~CExtPaintManagerOffice2007_Silver() = default;
