// The construction of the Office 2007 Luna-Blue theme (the theme the client
// installs): its colours, metrics and part tables, and every skin image it
// loads, each prepared once here so that the painters only draw.
//
// Preparation of an image, as loaded from its RT_BITMAP resource:
//   keyed        32 bits per pixel, the key colour transparent black;
//   premultiplied  32 bits, the colours multiplied by alpha, flagged so;
//   marked       32 bits, stored premultiplied: only flagged;
//   divided back   32 bits, stored premultiplied: the colours divided by
//                  alpha again (straight, not flagged);
//   plain        as stored.
// A resource that does not load leaves its member empty and every later
// step on it does nothing: the painters then use the Office 2003 bodies.
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kNone = COLORREF(-1);

template <typename T, size_t N>
void Assign(T (&arr)[N], std::initializer_list<T> values)
{
    std::copy(values.begin(), values.end(), std::begin(arr));
}

template <typename T, size_t N>
void FillAll(T (&arr)[N], const T& value)
{
    std::fill(std::begin(arr), std::end(arr), value);
}

constexpr RECT Rc(LONG nLeft, LONG nTop, LONG nRight, LONG nBottom)
{
    return RECT{nLeft, nTop, nRight, nBottom};
}

} // namespace

CExtPaintManagerOffice2007_R2_LunaBlue::CExtPaintManagerOffice2007_R2_LunaBlue()
{
    const auto loadPlain = [](CExtBitmap& bmp, UINT nId) { LoadSkinBitmap(bmp, nId); };
    const auto loadKeyed = [](CExtBitmap& bmp, UINT nId, COLORREF clrKey = kMagenta) {
        if (LoadSkinBitmap(bmp, nId, true))
            MakeKeyed(bmp, clrKey);
    };
    const auto loadMarked = [](CExtBitmap& bmp, UINT nId) {
        if (LoadSkinBitmap(bmp, nId, true))
            bmp.SetPremultipliedFlag(true);
    };
    const auto loadPremultiplied = [](CExtBitmap& bmp, UINT nId) {
        if (LoadSkinBitmap(bmp, nId, true))
        {
            bmp.PremultiplyAlpha(true);
            bmp.SetPremultipliedFlag(true);
        }
    };
    // Entry 0 holds the skin as loaded (tabs on top); entries 1, 2, 3 its
    // copies turned by 180, 270 and 90 degrees, part by part.
    const auto turnForOrientations = [](CExtBitmapCache(&arr)[4], int nParts) {
        AssignRotatedFrames(arr[1], arr[0], 180, nParts);
        AssignRotatedFrames(arr[2], arr[0], 270, nParts);
        AssignRotatedFrames(arr[3], arr[0], 90, nParts);
    };

    // Accents, dock site.
    m_clrThemeAccentLight = RGB(191, 219, 255);
    m_clrThemeAccentDark = RGB(255, 200, 91);
    m_clrDisabledIconTint = RGB(191, 219, 255);
    Assign(m_arrClrDockSite, {RGB(136, 170, 214), RGB(86, 125, 176), RGB(101, 145, 205)});
    m_bDockSitePicture = 1;
    loadPlain(m_bmpDockSiteBackground, IDB_EXT_2007_LB_DOCK_SITE);

    // Text of enabled and disabled push buttons: black and RGB(141,141,141).
    m_nClrIdXpItem[6] = 0;
    m_nClrIdXpItem[7] = 9276813;

    Assign(m_arrClrBarCaption, {RGB(49, 101, 165), RGB(49, 101, 165), RGB(21, 74, 147), RGB(21, 74, 147), kWhite});
    m_arrClrBarNcButton[6] = kWhite;

    // Frame.
    m_rcFramePaddingActive = m_rcFramePaddingInactive = Rc(3, 4, 3, 2);
    m_nFrameCaptionHeightActive = m_nFrameCaptionHeightInactive = 26;
    loadKeyed(m_bmpFrameActive, IDB_EXT_2007_LB_FRAME_ACTIVE, m_clrFrameActiveKey);
    loadKeyed(m_bmpFrameInactive, IDB_EXT_2007_LB_FRAME_INACTIVE, m_clrFrameInactiveKey);
    m_clrFrameCaptionTextActive = RGB(62, 106, 170);
    m_clrFrameCaptionTextInactive = RGB(105, 112, 121);

    // Caption buttons: 32-bit images with their own alpha, as stored.
    loadPlain(m_bmpNcButtonHover, IDB_EXT_2007_LB_NC_BUTTON_HOVER);
    loadPlain(m_bmpNcButtonPressed, IDB_EXT_2007_LB_NC_BUTTON_PRESSED);
    loadPlain(m_bmpNcGlyphHelp, IDB_EXT_2007_LB_NC_GLYPH_HELP);
    loadPlain(m_bmpNcGlyphClose, IDB_EXT_2007_LB_NC_GLYPH_CLOSE);
    loadPlain(m_bmpNcGlyphMaximize, IDB_EXT_2007_LB_NC_GLYPH_MAXIMIZE);
    loadPlain(m_bmpNcGlyphRestore, IDB_EXT_2007_LB_NC_GLYPH_RESTORE);
    loadPlain(m_bmpNcGlyphMinimize, IDB_EXT_2007_LB_NC_GLYPH_MINIMIZE);

    // Status bar.
    m_rcStatusBarPadding = Rc(0, 1, 0, 1);
    loadPlain(m_bmpStatusBar, IDB_EXT_2007_LB_STATUS_BAR);
    loadPlain(m_bmpStatusBarRight, IDB_EXT_2007_LB_STATUS_BAR_RIGHT);
    m_rcStatusBarRightPadding = Rc(0, 1, 0, 1);
    loadPlain(m_bmpStatusBarSeparator, IDB_EXT_2007_LB_STATUS_BAR_SEPARATOR);

    // Tabs.
    FillAll(m_arrClrTabItemText, RGB(22, 22, 100));
    Assign(m_arrTabItemPartIndex, {-1, -1, 1, 2, 3, 4});
    Assign(m_arrSizeTabItem, {SIZE{57, 24}, SIZE{57, 24}, SIZE{24, 57}, SIZE{24, 57}});
    Assign(m_arrRcTabItemPadding, {Rc(6, 3, 6, 3), Rc(6, 3, 6, 3), Rc(3, 6, 3, 6), Rc(3, 6, 3, 6)});
    loadMarked(m_arrBmpTabItem[0], IDB_EXT_2007_LB_TAB_ITEM);
    turnForOrientations(m_arrBmpTabItem, 5);
    loadMarked(m_arrBmpTabItemAlt[0], IDB_EXT_2007_LB_TAB_ITEM_ALT);
    turnForOrientations(m_arrBmpTabItemAlt, 5);
    FillAll(m_arrRcTabAreaPadding, Rc(3, 3, 3, 3));
    FillAll(m_arrTabAreaItemsOverlap, 1);
    loadMarked(m_arrBmpTabArea[0], IDB_EXT_2007_LB_TAB_AREA);
    turnForOrientations(m_arrBmpTabArea, 1);
    Assign(m_arrSizeTabAreaLine, {SIZE{1, 24}, SIZE{1, 24}, SIZE{24, 1}, SIZE{24, 1}});
    Assign(m_arrRcTabAreaLinePadding, {Rc(0, 2, 0, 2), Rc(0, 2, 0, 2), Rc(2, 0, 2, 0), Rc(2, 0, 2, 0)});
    loadPremultiplied(m_arrBmpTabAreaLine[0], IDB_EXT_2007_LB_TAB_AREA_LINE);
    turnForOrientations(m_arrBmpTabAreaLine, 1);

    // Check box and radio button.
    loadPlain(m_bmpCheckBox, IDB_EXT_2007_LB_CHECK_BOX);
    loadPlain(m_bmpRadioButton, IDB_EXT_2007_LB_RADIO_BUTTON);
    Assign(m_arrClrCheckRadio, {RGB(197, 197, 197), RGB(245, 245, 245)});

    // Menu items.
    loadMarked(m_bmpMenuItemLarge, IDB_EXT_2007_MENU_ITEM_LARGE);
    loadMarked(m_bmpMenuItemLargeArrow, IDB_EXT_2007_MENU_ITEM_LARGE_ARROW);
    loadMarked(m_bmpMenuItemSmall, IDB_EXT_2007_MENU_ITEM_SMALL);
    loadMarked(m_bmpMenuItemSmallArrow, IDB_EXT_2007_MENU_ITEM_SMALL_ARROW);
    loadPlain(m_bmpMenuSubArrow, IDB_EXT_2007_MENU_SUB_ARROW);
    m_sizeMenuCheckMark = SIZE{16, 16};
    m_sizeMenuCheckBkgnd = SIZE{20, 20};
    m_rcMenuCheckMarkPadding = m_rcMenuCheckBkgndPadding = Rc(1, 1, 1, 1);
    m_rcMenuCheckMarkMargins = m_rcMenuCheckBkgndMargins = Rc(2, 2, 2, 2);
    loadPlain(m_bmpMenuCheckMark, IDB_EXT_2007_LB_MENU_CHECK_MARK);
    loadPlain(m_bmpMenuCheckBkgnd, IDB_EXT_2007_LB_MENU_CHECK_BKGND);
    Assign(m_arrClrMenuGradient, {RGB(227, 239, 255), RGB(197, 222, 255), RGB(173, 209, 255), RGB(193, 220, 255)});
    Assign(m_arrClrMenu, {kWhite, RGB(182, 214, 255), RGB(101, 147, 207), RGB(21, 66, 139), kBlack, RGB(32, 77, 137),
                          RGB(67, 113, 176)});

    // Combo box.
    loadPlain(m_bmpComboDropButton, IDB_EXT_2007_LB_COMBO_BUTTON);
    Assign(m_arrClrComboBorder, {RGB(171, 193, 222), RGB(179, 199, 225), RGB(179, 199, 225), RGB(171, 193, 222)});

    // Scroll bars: the zoom-slider skins of placements 2, 0, 3, 1 (the
    // thumb turned to match), then the two scroll-bar sets.
    const COLORREF arrClrZoomLines[4] = {RGB(222, 226, 236), RGB(116, 150, 194), RGB(179, 200, 230),
                                         RGB(127, 164, 211)};
    const int arrZoomPlacement[4] = {SCROLLBARSKINDATA::ZOOM_PLACEMENT_2, SCROLLBARSKINDATA::ZOOM_PLACEMENT_0,
                                     SCROLLBARSKINDATA::ZOOM_PLACEMENT_3, SCROLLBARSKINDATA::ZOOM_PLACEMENT_1};
    for (int nEntry : {1, 3, 0, 2})
        m_arrScrollBarSkin[nEntry].LoadZoomSkin(IDB_EXT_2007_LB_ZOOM_IN, IDB_EXT_2007_LB_ZOOM_OUT,
                                                IDB_EXT_2007_LB_ZOOM_THUMB, arrClrZoomLines[0], arrClrZoomLines[1],
                                                arrClrZoomLines[2], arrClrZoomLines[3], arrZoomPlacement[nEntry], true);
    const UINT arrTracks[2][2] = {{IDB_EXT_2007_LB_SCROLL_TRACK, IDB_EXT_2007_LB_SCROLL_PAGE_PRESSED},
                                  {IDB_EXT_2007_LB_SCROLL_TRACK_2, IDB_EXT_2007_LB_SCROLL_PAGE_PRESSED_2}};
    for (int nSet = 0; nSet < 2; ++nSet)
    {
        m_arrScrollBarSkin[4 + 2 * nSet].LoadSkin(
            IDB_EXT_2007_LB_SCROLL_BUTTONS_H, 15, IDB_EXT_2007_LB_SCROLL_GRIPPER_H, 8, Rc(5, 3, 5, 3), kNone, kNone,
            IDB_EXT_2007_SCROLL_GLYPH_UP, IDB_EXT_2007_SCROLL_GLYPH_UP_DISABLED, IDB_EXT_2007_SCROLL_GLYPH_DOWN,
            IDB_EXT_2007_SCROLL_GLYPH_DOWN_DISABLED, true, arrTracks[nSet][0], arrTracks[nSet][1], Rc(0, 2, 0, 2),
            Rc(1, 1, 1, 1));
        m_arrScrollBarSkin[5 + 2 * nSet].LoadSkin(
            IDB_EXT_2007_LB_SCROLL_BUTTONS_V, 21, IDB_EXT_2007_LB_SCROLL_GRIPPER_V, 8, Rc(3, 5, 3, 5), kNone, kNone,
            IDB_EXT_2007_SCROLL_GLYPH_UP, IDB_EXT_2007_SCROLL_GLYPH_UP_DISABLED, IDB_EXT_2007_SCROLL_GLYPH_DOWN,
            IDB_EXT_2007_SCROLL_GLYPH_DOWN_DISABLED, false, arrTracks[nSet][0], arrTracks[nSet][1], Rc(2, 0, 2, 0),
            Rc(1, 1, 1, 1));
    }

    // Header cells and push buttons; the vertical copies are the first six
    // states turned by 90 degrees.
    Assign(m_arrClrHeaderGrid, {RGB(252, 253, 255), RGB(197, 222, 255), RGB(154, 198, 255), RGB(154, 198, 255),
                                RGB(154, 198, 255), RGB(252, 253, 255), RGB(197, 222, 255), RGB(101, 147, 207),
                                RGB(154, 198, 255), RGB(154, 198, 255), kBlack, RGB(213, 228, 242), RGB(21, 74, 147)});
    m_arrPushButtonMetric[1] = 20;
    m_arrPushButtonMetric[3] = 23;
    m_arrPushButtonMetric[5] = 10;
    loadPlain(m_bmpPushButton, IDB_EXT_2007_LB_PUSH_BUTTON);
    loadPlain(m_bmpPushButtonSplitMain, IDB_EXT_2007_LB_PUSH_BUTTON_SPLIT_MAIN);
    loadPlain(m_bmpPushButtonSplitArrow, IDB_EXT_2007_LB_PUSH_BUTTON_SPLIT_ARROW);
    AssignRotatedFrames(m_bmpPushButtonV, m_bmpPushButton, 90, 6, m_arrPushButtonMetric[0]);
    AssignRotatedFrames(m_bmpPushButtonSplitMainV, m_bmpPushButtonSplitMain, 90, 6, m_arrPushButtonMetric[2]);
    AssignRotatedFrames(m_bmpPushButtonSplitArrowV, m_bmpPushButtonSplitArrow, 90, 6, m_arrPushButtonMetric[4]);

    // Ribbon groups.
    m_nQatbCaptionTailWidth = 30;
    Assign(m_arrClrRibbonMinimizedBottomLine, {RGB(213, 226, 243), RGB(155, 187, 227)});
    m_nRibbonMinimizedPageHeight = 2;
    m_dwRibbonGroupCaptionAtTop = (m_dwRibbonGroupCaptionAtTop & ~DWORD(1)) | DWORD(2);
    Assign(m_arrRibbonGroupMetric, {2, 17, 16, 16});
    m_arrClrComboBkgnd[0] = RGB(234, 242, 251);
    m_nRibbonTabRowOverlap = 1;
    FillAll(m_arrClrRibbonText, RGB(45, 83, 144));
    m_clrRibbonTextDisabled = RGB(128, 128, 128);
    m_clrRibbonGroupCaptionText = RGB(65, 115, 175);
    FillAll(m_arrRibbonGroupCaptionFormat, UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS));
    m_rcRibbonGroupPadding = Rc(5, 19, 5, 10);
    loadMarked(m_bmpRibbonGroup, IDB_EXT_2007_LB_RIBBON_GROUP);
    m_rcRibbonGroupCaptionPadding = Rc(4, 4, 4, 4);
    loadKeyed(m_arrBmpRibbonGroupCaption[0], IDB_EXT_2007_LB_RIBBON_GROUP_CAPTION);
    loadKeyed(m_arrBmpRibbonGroupCaption[1], IDB_EXT_2007_LB_RIBBON_GROUP_CAPTION_HOVER);
    m_rcRibbonGroupCollapsedPadding = Rc(4, 18, 4, 4);
    loadKeyed(m_arrBmpRibbonGroupCollapsed[0], IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_NORMAL);
    loadKeyed(m_arrBmpRibbonGroupCollapsed[1], IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_HOVER);
    loadKeyed(m_arrBmpRibbonGroupCollapsed[2], IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_PRESSED);
    loadKeyed(m_arrBmpRibbonGroupCollapsed[3], IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_OPEN);
    // Stored premultiplied; kept straight.
    if (LoadSkinBitmap(m_bmpRibbonGroupCollapsedIcon, IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_ICON, true))
    {
        m_bmpRibbonGroupCollapsedIcon.PremultiplyAlpha(false);
        m_bmpRibbonGroupCollapsedIcon.SetPremultipliedFlag(false);
    }

    // Ribbon separators.
    m_sizeRibbonSeparatorMode = SIZE{2, 2};
    m_rcRibbonSeparatorHPadding = Rc(6, 0, 6, 0);
    loadKeyed(m_bmpRibbonSeparatorH, IDB_EXT_2007_LB_RIBBON_SEPARATOR_H);
    m_rcRibbonSeparatorVPadding = Rc(0, 6, 0, 6);
    loadKeyed(m_bmpRibbonSeparatorV, IDB_EXT_2007_LB_RIBBON_SEPARATOR_V);

    // Quick-access expand button.
    m_nQatbExpandButtonCellHeight = 22;
    m_arrQatbExpandButtonPartIndex[3] = 3;
    loadMarked(m_bmpQatbExpandButton, IDB_EXT_2007_LB_QATB_EXPAND);
    Assign(m_arrClrRibbonCaptionText, {RGB(100, 100, 100), RGB(65, 115, 175)});

    // The quick-access bar in the caption: its images scaled, once, to the
    // caption heights (plus the frame's top border) of this moment. In high
    // contrast the frame answers no skinned caption; the images are scaled
    // to the skin's own caption all the same, so that they fit when high
    // contrast ends (they are never prepared again).
    m_bRibbonCaptionIntegration = true;
    int nCaptionActive = NcFrameGetCaptionHeight(true, nullptr);
    int nCaptionInactive = NcFrameGetCaptionHeight(false, nullptr);
    if (IsHighContrast())
    {
        nCaptionActive = UiScale(m_nFrameCaptionHeightActive, 1);
        nCaptionInactive = UiScale(m_nFrameCaptionHeightInactive, 1);
    }
    const int nTargetActive = nCaptionActive + m_rcFramePaddingActive.top;
    const int nTargetInactive = nCaptionInactive + m_rcFramePaddingInactive.top;
    const CExtBitmap::Filter filter(CExtBitmap::Filter::KERNEL_BOX);
    m_rcQatbCaptionLeftPadding = Rc(22, 8, 2, 2);
    m_rcQatbCaptionRightPadding = Rc(2, 8, 22, 2);
    const auto loadScaled = [&filter](CExtBitmap& bmp, UINT nId, int nHeight) {
        if (!LoadSkinBitmap(bmp, nId, true))
            return;
        bmp.SetPremultipliedFlag(true);
        bmp.Scale(bmp.GetSize().cx, nHeight, filter);
    };
    loadScaled(m_bmpQatbCaptionLeftActive, IDB_EXT_2007_LB_QATB_CAPTION_LEFT_ACTIVE, nTargetActive);
    loadScaled(m_bmpQatbCaptionLeftInactive, IDB_EXT_2007_LB_QATB_CAPTION_LEFT_INACTIVE, nTargetInactive);
    loadScaled(m_bmpQatbCaptionRightActive, IDB_EXT_2007_LB_QATB_CAPTION_RIGHT_ACTIVE, nTargetActive);
    loadScaled(m_bmpQatbCaptionRightInactive, IDB_EXT_2007_LB_QATB_CAPTION_RIGHT_INACTIVE, nTargetInactive);
    // Its magenta pixels stay: they mark what the frame region cuts away.
    if (LoadSkinBitmap(m_bmpQatbCaptionCorner, IDB_EXT_2007_LB_QATB_CAPTION_CORNER, true))
        m_bmpQatbCaptionCorner.Scale(m_bmpQatbCaptionCorner.GetSize().cx, nTargetActive, filter);

    // File button, quick-access bar below the ribbon.
    loadPlain(m_bmpRibbonFileButton, IDB_EXT_2007_LB_RIBBON_FILE_BUTTON);
    m_rcQatbBelowBkgndPadding = Rc(3, 3, 3, 3);
    loadPlain(m_bmpQatbBelowBkgnd, IDB_EXT_2007_LB_QATB_BELOW);

    // Dialog launcher.
    m_nRibbonLauncherSize = 14;
    Assign(m_arrRibbonLauncherPartIndex, {3, 0, 1, 2});
    m_rcRibbonLauncherPadding = Rc(2, 2, 2, 2);
    loadMarked(m_bmpRibbonLauncher, IDB_EXT_2007_LB_RIBBON_LAUNCHER);

    // Galleries (cell height -1: the default heights 21, 19 and 20).
    Assign(m_arrClrRibbonGallery,
           {RGB(185, 208, 237), RGB(185, 208, 237), RGB(212, 230, 248), RGB(236, 243, 251), RGB(212, 230, 248)});
    m_rcRibbonGalleryPadding = Rc(4, 4, 4, 4);
    m_nGalleryScrollButtonCellHeight = -1;
    m_nGalleryScrollButtonIndexDisabled = 4;
    m_nGalleryScrollButtonIndexNormal = 1;
    m_nGalleryScrollButtonIndexHover = 2;
    m_nGalleryScrollButtonIndexPressed = 3;
    loadPlain(m_bmpGalleryScrollDown, IDB_EXT_2007_LB_GALLERY_SCROLL_DOWN);
    loadPlain(m_bmpGalleryScrollUp, IDB_EXT_2007_LB_GALLERY_SCROLL_UP);
    loadPlain(m_bmpGalleryScrollMore, IDB_EXT_2007_LB_GALLERY_MORE);

    // Drop-down arrow and text-field button.
    loadKeyed(m_bmpDropDownArrow, IDB_EXT_2007_LB_DROP_DOWN_ARROW);
    loadPlain(m_bmpTextFieldButton, IDB_EXT_2007_LB_TEXT_FIELD_BUTTON);

    // Ribbon buttons: the state-to-part table in member order (entries 23
    // and 25 keep -1), the skins, the small button with its right half
    // mirrored from the left.
    Assign(m_arrRibbonButtonPartIndex, {0, 3, 2,  3, 1,  0,  -1, 0, 1, 2, 5, 4, -1, 0,  1, 2, 4, 3, -1, 0, 1,
                                        2, 0, -1, 0, -1, -1, 0,  5, 1, 2, 3, 4, 5,  -1, 0, 4, 1, 2, 2,  3, 4});
    loadMarked(m_arrBmpRibbonToolGroupButton[0], IDB_EXT_2007_RIBBON_TOOL_GROUP_SINGLE);
    loadMarked(m_arrBmpRibbonToolGroupButton[1], IDB_EXT_2007_RIBBON_TOOL_GROUP_FIRST);
    loadMarked(m_arrBmpRibbonToolGroupButton[2], IDB_EXT_2007_RIBBON_TOOL_GROUP_MIDDLE);
    loadMarked(m_arrBmpRibbonToolGroupButton[3], IDB_EXT_2007_RIBBON_TOOL_GROUP_LAST);
    loadMarked(m_arrBmpRibbonButton[0], IDB_EXT_2007_RIBBON_BUTTON);
    loadMarked(m_arrBmpRibbonButton[1], IDB_EXT_2007_RIBBON_BUTTON_DROP_DOWN);
    AssignMirroredHalves(m_bmpRibbonButtonMirrored, m_arrBmpRibbonButton[0]);
    loadPlain(m_bmpRibbonLargeButton, IDB_EXT_2007_RIBBON_LARGE_BUTTON);
    loadMarked(m_bmpRibbonLargeSplitTop, IDB_EXT_2007_RIBBON_LARGE_SPLIT_TOP);
    loadMarked(m_bmpRibbonLargeSplitBottom, IDB_EXT_2007_RIBBON_LARGE_SPLIT_BOTTOM);
    loadKeyed(m_arrBmpRibbonSeparatorInButtonV[0], IDB_EXT_2007_RIBBON_DIVIDER_V);
    loadKeyed(m_arrBmpRibbonSeparatorInButtonV[1], IDB_EXT_2007_RIBBON_DIVIDER_V_PUSHED);
    loadKeyed(m_arrBmpRibbonSeparatorInButtonH[0], IDB_EXT_2007_RIBBON_DIVIDER_H);
    loadKeyed(m_arrBmpRibbonSeparatorInButtonH[1], IDB_EXT_2007_RIBBON_DIVIDER_H_PUSHED);

    // Popup menus.
    loadPlain(m_bmpMenuResizeArea, IDB_EXT_2007_LB_MENU_RESIZE_AREA);
    loadPlain(m_bmpMenuResizeAreaSmall, IDB_EXT_2007_LB_MENU_RESIZE_AREA_SMALL);
    loadKeyed(m_bmpMenuResizeCorner, IDB_EXT_2007_LB_MENU_RESIZE_CORNER);
    loadKeyed(m_bmpMenuResizeDots, IDB_EXT_2007_LB_MENU_RESIZE_DOTS);
    m_clrRibbonButtonText = RGB(20, 20, 90);
    loadKeyed(m_bmpPopupMenuBorder, IDB_EXT_2007_POPUP_MENU_BORDER);
    m_clrMenuCaptionText = RGB(20, 20, 90);
    m_rcMenuCaptionPadding = Rc(0, 2, 0, 2);
    loadPlain(m_bmpMenuCaption, IDB_EXT_2007_LB_MENU_CAPTION);
    m_rcPopupMenuFramePadding = Rc(6, 12, 6, 29);
    loadKeyed(m_bmpPopupMenuFrame, IDB_EXT_2007_LB_POPUP_MENU_FRAME);
    loadKeyed(m_bmpPopupMenuButtonAlt, IDB_EXT_2007_LB_POPUP_MENU_BUTTON_ALT);
    loadKeyed(m_bmpPopupMenuButton, IDB_EXT_2007_POPUP_MENU_BUTTON);
    loadMarked(m_bmpSizeGripper, IDB_EXT_2007_LB_SIZE_GRIPPER);

    // Spin buttons (the arrow glyphs keep their magenta ground).
    loadPlain(m_bmpSpinArrowDown, IDB_EXT_2007_LB_SPIN_ARROW_DOWN);
    loadPlain(m_bmpSpinArrowUp, IDB_EXT_2007_LB_SPIN_ARROW_UP);
    loadPlain(m_bmpSpinButtonUp, IDB_EXT_2007_LB_SPIN_BUTTON_UP);
    loadPlain(m_bmpSpinButtonDown, IDB_EXT_2007_LB_SPIN_BUTTON_DOWN);

    m_bBarClientDockerBackground = true;
}
