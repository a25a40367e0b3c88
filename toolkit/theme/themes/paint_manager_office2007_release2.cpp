// The construction of the Release 2 themes of the Office 2007 line (Luna-Blue,
// the theme the client installs, Obsidian and Silver) as one sequence of
// steps read from each theme's values, and the Release 3 steps that follow
// it. Every image is prepared once here so that the painters only draw.
// A resource that does not load leaves its member empty and every later step
// on it does nothing: the painters then use the Office 2003 bodies.
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/themes/paint_manager_office2007_release_skins.h"
#include "toolkit/theme/themes/theme_values.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// Lets a theme change single entries of a colour table: an entry equal to kOffice2007Keep leaves
// the target as it was. Both arrays must have the same length, or the call does not compile.
template <size_t N>
void CopyColors(COLORREF (&arrTarget)[N], const COLORREF (&arrSource)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (arrSource[i] != kOffice2007Keep)
            arrTarget[i] = arrSource[i];
}

// Entry 0 holds the skin as loaded (tabs on top); entries 1, 2, 3 its copies
// turned by 180, 270 and 90 degrees, part by part.
template <typename TurnFn>
void TurnForOrientations(CExtBitmapCache (&arr)[4], int nParts, TurnFn turn)
{
    // Each copy is made from entry 0 and not from the one before, so entry 0 has to be loaded
    // before the call. The part count is that of the stacked image: 5 for tab items, 1 for the tab
    // area and its line.
    turn(arr[1], arr[0], 180, nParts);
    turn(arr[2], arr[0], 270, nParts);
    turn(arr[3], arr[0], 90, nParts);
}

} // namespace

// Loads one image and brings its alpha into the form its painter needs. The steps after loading
// run just when the load succeeds. The key colour matters for the two keyed modes and is ignored
// by the others.
void CExtPaintManagerOffice2007_Impl::LoadPreparedSkin(CExtBitmap& bmp, UINT nResourceId, SkinPrep ePrep,
                                                       COLORREF clrKey)
{
    switch (ePrep)
    {
    case SkinPrep::Plain:
        LoadSkinBitmap(bmp, nResourceId);
        break;
    case SkinPrep::Keyed:
        if (LoadSkinBitmap(bmp, nResourceId, true))
            MakeKeyed(bmp, clrKey);
        break;
    case SkinPrep::Marked:
        // The pixels stay as they are; the flag records that their colours already carry the
        // alpha.
        if (LoadSkinBitmap(bmp, nResourceId, true))
            bmp.SetPremultipliedFlag(true);
        break;
    case SkinPrep::Premultiplied:
        if (LoadSkinBitmap(bmp, nResourceId, true))
        {
            // Pixels and flag change together. A flag set without the multiplication, or the
            // reverse, would make the blending too bright or too dark.
            bmp.PremultiplyAlpha(true);
            bmp.SetPremultipliedFlag(true);
        }
        break;
    case SkinPrep::KeyedPremultiplied:
        if (LoadSkinBitmap(bmp, nResourceId, true))
        {
            // Keying comes before multiplying, so that the pixels it makes transparent lose their
            // colour too. In the other order the key colour would remain in them.
            MakeKeyed(bmp, clrKey);
            bmp.PremultiplyAlpha(true);
            bmp.SetPremultipliedFlag(true);
        }
        break;
    case SkinPrep::DividedBack:
        if (LoadSkinBitmap(bmp, nResourceId, true))
        {
            // The reverse of the premultiplied mode: the colours are divided by their alpha again
            // and the flag is cleared to match.
            bmp.PremultiplyAlpha(false);
            bmp.SetPremultipliedFlag(false);
        }
        break;
    case SkinPrep::Greyed:
        // Of the three shifts just the last, saturation, is used: -1.0 takes the colour out and
        // leaves hue and lightness alone.
        if (LoadSkinBitmap(bmp, nResourceId))
            bmp.AdjustHLS(kMagentaKey, RGB(0, 0, 0), 0.0, 0.0, -1.0);
        break;
    case SkinPrep::Converted:
        // Unlike the divided mode this clears the flag without any arithmetic on the pixels.
        if (LoadSkinBitmap(bmp, nResourceId, true))
            bmp.SetPremultipliedFlag(false);
        break;
    }
}

// Runs from top to bottom with a few fixed dependencies: an image is loaded before its turned or
// mirrored copies are made, and the frame's heights and paddings of step 4 are set before step 16
// scales the caption images to them. Values equal to kOffice2007Keep leave the member as it was,
// so the object must already hold usable defaults.
void CExtPaintManagerOffice2007_Impl::ConstructRelease2(const Release2Skins& v)
{
    const auto turn = [](CExtBitmap& bmpTarget, const CExtBitmap& bmpSource, int nAngle, int nParts) {
        AssignRotatedFrames(bmpTarget, bmpSource, nAngle, nParts);
    };

    // 1. Accents, dock site.
    m_clrThemeAccentLight = v.clrAccentLight;
    m_clrThemeAccentDark = v.clrAccentDark;
    if (v.clrDisabledIconTint != kOffice2007Keep)
        m_clrDisabledIconTint = v.clrDisabledIconTint;
    CopyColors(m_arrClrDockSite, v.arrClrDockSite);
    m_bDockSitePicture = 1;
    LoadPreparedSkin(m_bmpDockSiteBackground, v.nIdDockSite, SkinPrep::Plain);

    // 2. Text of enabled and disabled push buttons (disabled RGB(141,141,141)).
    m_nClrIdXpItem[6] = v.nClrIdPushButtonText;
    // 9276813 is 0x8D8D8D, and 0x8D is 141: the slot holds the packed colour itself.
    m_nClrIdXpItem[7] = 9276813;

    // 3. Bar captions.
    CopyColors(m_arrClrBarCaption, v.arrClrBarCaption);
    m_arrClrBarNcButton[6] = v.clrBarNcButtonGlyph;

    // 4. Frame.
    m_rcFramePaddingActive = m_rcFramePaddingInactive = RectOf(3, 4, 3, 2);
    // Step 16 needs these heights and the top padding of 4. Without scaling they add up to 26 + 4
    // = 30.
    m_nFrameCaptionHeightActive = m_nFrameCaptionHeightInactive = 26;
    // The key colours are members and do not come from the theme's values, so they must be set
    // before this method runs.
    LoadPreparedSkin(m_bmpFrameActive, v.nIdFrameActive, SkinPrep::Keyed, m_clrFrameActiveKey);
    LoadPreparedSkin(m_bmpFrameInactive, v.nIdFrameInactive, SkinPrep::Keyed, m_clrFrameInactiveKey);
    m_clrFrameCaptionTextActive = v.clrFrameCaptionTextActive;
    m_clrFrameCaptionTextInactive = v.clrFrameCaptionTextInactive;

    // 5. Caption buttons: 32-bit images with their own alpha.
    LoadPreparedSkin(m_bmpNcButtonHover, v.nIdNcButtonHover, v.eNcPrep);
    LoadPreparedSkin(m_bmpNcButtonPressed, v.nIdNcButtonPressed, v.eNcPrep);
    // The order has to match the theme's list of glyph ids: help, close, maximize, restore,
    // minimize.
    CExtBitmapCache* const arrGlyphs[5] = {&m_bmpNcGlyphHelp, &m_bmpNcGlyphClose, &m_bmpNcGlyphMaximize,
                                           &m_bmpNcGlyphRestore, &m_bmpNcGlyphMinimize};
    for (int i = 0; i < 5; ++i)
        LoadPreparedSkin(*arrGlyphs[i], v.arrIdNcGlyph[i], v.eNcPrep);

    // 6. Status bar.
    m_rcStatusBarPadding = v.rcStatusBarPadding;
    LoadPreparedSkin(m_bmpStatusBar, v.nIdStatusBar, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpStatusBarRight, v.nIdStatusBarRight, SkinPrep::Plain);
    m_rcStatusBarRightPadding = v.rcStatusBarPadding;
    LoadPreparedSkin(m_bmpStatusBarSeparator, v.nIdStatusBarSeparator, SkinPrep::Plain);
    if (v.clrStatusPaneTextDisabled != kOffice2007Keep)
        m_clrStatusPaneTextDisabled = v.clrStatusPaneTextDisabled;
    if (v.clrStatusPaneText != kOffice2007Keep)
        m_clrStatusPaneText = v.clrStatusPaneText;

    // 7. Tabs.
    CopyColors(m_arrClrTabItemText, v.arrClrTabItemText);
    // The highest part named here is 4, which fits the five parts per image that the turning below
    // works with.
    AssignValues(m_arrTabItemPartIndex, {-1, -1, 1, 2, 3, 4});
    // Entries 2 and 3 belong to the copies turned by a quarter, so width and height change places,
    // and the paddings below do the same.
    AssignValues(m_arrSizeTabItem, {SIZE{57, 24}, SIZE{57, 24}, SIZE{24, 57}, SIZE{24, 57}});
    AssignValues(m_arrRcTabItemPadding,
                 {RectOf(6, 3, 6, 3), RectOf(6, 3, 6, 3), RectOf(3, 6, 3, 6), RectOf(3, 6, 3, 6)});
    // Has to come before the turning, which reads entry 0.
    LoadPreparedSkin(m_arrBmpTabItem[0], v.nIdTabItem, v.eTabItemPrep);
    TurnForOrientations(m_arrBmpTabItem, 5, turn);
    LoadPreparedSkin(m_arrBmpTabItemAlt[0], v.nIdTabItemAlt, SkinPrep::Marked);
    TurnForOrientations(m_arrBmpTabItemAlt, 5, turn);
    FillValues(m_arrRcTabAreaPadding, v.rcTabAreaPadding);
    FillValues(m_arrTabAreaItemsOverlap, 1);
    LoadPreparedSkin(m_arrBmpTabArea[0], v.nIdTabArea, SkinPrep::Marked);
    TurnForOrientations(m_arrBmpTabArea, 1, turn);
    AssignValues(m_arrSizeTabAreaLine, {SIZE{1, 24}, SIZE{1, 24}, SIZE{24, 1}, SIZE{24, 1}});
    AssignValues(m_arrRcTabAreaLinePadding,
                 {RectOf(0, 2, 0, 2), RectOf(0, 2, 0, 2), RectOf(2, 0, 2, 0), RectOf(2, 0, 2, 0)});
    LoadPreparedSkin(m_arrBmpTabAreaLine[0], v.nIdTabAreaLine, SkinPrep::Premultiplied);
    TurnForOrientations(m_arrBmpTabAreaLine, 1, turn);

    // 8. Check box and radio button.
    LoadPreparedSkin(m_bmpCheckBox, v.nIdCheckBox, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpRadioButton, v.nIdRadioButton, SkinPrep::Plain);
    // PaintMenuIconAreaSeparator also draws with these two: the darker 197 for the line inside the
    // icon area, the lighter 245 for the one outside.
    AssignValues(m_arrClrCheckRadio, {RGB(197, 197, 197), RGB(245, 245, 245)});

    // 9. Menu items (the same skins in every Release 2 theme).
    LoadPreparedSkin(m_bmpMenuItemLarge, IDB_EXT_2007_MENU_ITEM_LARGE, SkinPrep::Marked);
    LoadPreparedSkin(m_bmpMenuItemLargeArrow, IDB_EXT_2007_MENU_ITEM_LARGE_ARROW, SkinPrep::Marked);
    LoadPreparedSkin(m_bmpMenuItemSmall, IDB_EXT_2007_MENU_ITEM_SMALL, SkinPrep::Marked);
    LoadPreparedSkin(m_bmpMenuItemSmallArrow, IDB_EXT_2007_MENU_ITEM_SMALL_ARROW, SkinPrep::Marked);
    LoadPreparedSkin(m_bmpMenuSubArrow, IDB_EXT_2007_MENU_SUB_ARROW, SkinPrep::Plain);
    // These are the sizes of one cell. The disabled cell lies below the enabled one, so it starts
    // at row 16 for the mark and at row 20 for the box.
    m_sizeMenuCheckMark = SIZE{16, 16};
    m_sizeMenuCheckBkgnd = SIZE{20, 20};
    // Enabled and disabled get equal values: 1 pixel for the mark here, 2 for the box on the next
    // line.
    m_rcMenuCheckMarkPadding = m_rcMenuCheckBkgndPadding = RectOf(1, 1, 1, 1);
    m_rcMenuCheckMarkMargins = m_rcMenuCheckBkgndMargins = RectOf(2, 2, 2, 2);
    LoadPreparedSkin(m_bmpMenuCheckMark, IDB_EXT_2007_LB_MENU_CHECK_MARK, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuCheckBkgnd, IDB_EXT_2007_LB_MENU_CHECK_BKGND, SkinPrep::Plain);
    // A theme that leaves this off keeps both menu colour tables whole, whatever its own tables
    // contain.
    if (v.bMenuColors)
    {
        CopyColors(m_arrClrMenuGradient, v.arrClrMenuGradient);
        CopyColors(m_arrClrMenu, v.arrClrMenu);
    }

    // 10. Combo box.
    LoadPreparedSkin(m_bmpComboDropButton, v.nIdComboDropButton, SkinPrep::Plain);
    // Assigned without a test for kOffice2007Keep, so each theme has to give a real colour here.
    m_arrClrComboBkgnd[0] = v.clrComboBkgnd;
    CopyColors(m_arrClrComboBorder, v.arrClrComboBorder);

    // 11. Scroll bars: the zoom-slider skins of placements 2, 0, 3, 1 (the
    // thumb turned to match), then the two scroll-bar sets.
    const int arrZoomPlacement[4] = {SCROLLBARSKINDATA::ZOOM_PLACEMENT_2, SCROLLBARSKINDATA::ZOOM_PLACEMENT_0,
                                     SCROLLBARSKINDATA::ZOOM_PLACEMENT_3, SCROLLBARSKINDATA::ZOOM_PLACEMENT_1};
    // The entries are visited in the order of their placements: entry 1 is placement 0, entry 3
    // placement 1, entry 0 placement 2 and entry 2 placement 3.
    for (int nEntry : {1, 3, 0, 2})
        m_arrScrollBarSkin[nEntry].LoadZoomSkin(v.arrIdZoom[0], v.arrIdZoom[1], v.arrIdZoom[2], v.arrClrZoomLines[0],
                                                v.arrClrZoomLines[1], v.arrClrZoomLines[2], v.arrClrZoomLines[3],
                                                arrZoomPlacement[nEntry], true);
    // Set 0 fills entries 4 and 5, set 1 entries 6 and 7, the even one horizontal and the odd one
    // vertical. The two sets differ in their track images alone.
    for (int nSet = 0; nSet < 2; ++nSet)
    {
        m_arrScrollBarSkin[4 + 2 * nSet].LoadSkin(
            v.nIdScrollButtonsH, 15, IDB_EXT_2007_LB_SCROLL_GRIPPER_H, 8, RectOf(5, 3, 5, 3), kNoColor, kNoColor,
            IDB_EXT_2007_SCROLL_GLYPH_UP, IDB_EXT_2007_SCROLL_GLYPH_UP_DISABLED, IDB_EXT_2007_SCROLL_GLYPH_DOWN,
            IDB_EXT_2007_SCROLL_GLYPH_DOWN_DISABLED, true, v.arrIdScrollTrack[nSet][0], v.arrIdScrollTrack[nSet][1],
            RectOf(0, 2, 0, 2), RectOf(1, 1, 1, 1));
        // The vertical twin of the call above: the paddings have their sides exchanged, 5, 3, 5, 3
        // becoming 3, 5, 3, 5.
        m_arrScrollBarSkin[5 + 2 * nSet].LoadSkin(
            v.nIdScrollButtonsV, 21, IDB_EXT_2007_LB_SCROLL_GRIPPER_V, 8, RectOf(3, 5, 3, 5), kNoColor, kNoColor,
            IDB_EXT_2007_SCROLL_GLYPH_UP, IDB_EXT_2007_SCROLL_GLYPH_UP_DISABLED, IDB_EXT_2007_SCROLL_GLYPH_DOWN,
            IDB_EXT_2007_SCROLL_GLYPH_DOWN_DISABLED, false, v.arrIdScrollTrack[nSet][0], v.arrIdScrollTrack[nSet][1],
            RectOf(2, 0, 2, 0), RectOf(1, 1, 1, 1));
    }
    if (v.bLightSecondSetGlyphs)
    {
        // The glyphs keep their own colours in the hot states only.
        for (int nEntry : {6, 7})
        {
            // Entries 6 and 7 are the two directions of the second set.
            SCROLLBARSKINDATA& skin = m_arrScrollBarSkin[nEntry];
            for (int nPart : {int(SCROLLBARSKINDATA::PART_GLYPH_FIRST), int(SCROLLBARSKINDATA::PART_GLYPH_SECOND)})
            {
                CExtBitmapCache& bmpNormal = skin.m_arrBmpParts[SCROLLBARSKINDATA::STATE_NORMAL][nPart];
                // The hot states take their copies before the normal image is changed below. Done
                // afterwards, they would get the pale glyph as well.
                skin.m_arrBmpParts[SCROLLBARSKINDATA::STATE_HOT][nPart] = bmpNormal;
                skin.m_arrBmpParts[SCROLLBARSKINDATA::STATE_BAR_HOT][nPart] = bmpNormal;
                // Raises the lightness by 0.75 and removes all saturation, which leaves a pale
                // grey glyph for the normal state.
                if (!bmpNormal.IsEmpty())
                    bmpNormal.AdjustHLS(COLORREF(-1), RGB(0, 0, 0), 0.0, 0.75, -1.0);
            }
        }
    }

    // 12. Header cells and push buttons; the vertical copies are the first
    // six states turned by 90 degrees.
    CopyColors(m_arrClrHeaderGrid, v.arrClrHeaderGrid);
    // Just the odd entries are set here. Entries 0, 2 and 4 go into the turning below and must
    // have their values from before.
    m_arrPushButtonMetric[1] = 20;
    m_arrPushButtonMetric[3] = 23;
    m_arrPushButtonMetric[5] = 10;
    LoadPreparedSkin(m_bmpPushButton, v.nIdPushButton, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpPushButtonSplitMain, v.nIdPushButtonSplitMain, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpPushButtonSplitArrow, v.nIdPushButtonSplitArrow, SkinPrep::Plain);
    // Made from the image loaded above, so a theme that replaces the push button later has to turn
    // it again.
    AssignRotatedFrames(m_bmpPushButtonV, m_bmpPushButton, 90, 6, m_arrPushButtonMetric[0]);
    AssignRotatedFrames(m_bmpPushButtonSplitMainV, m_bmpPushButtonSplitMain, 90, 6, m_arrPushButtonMetric[2]);
    AssignRotatedFrames(m_bmpPushButtonSplitArrowV, m_bmpPushButtonSplitArrow, 90, 6, m_arrPushButtonMetric[4]);

    // 13. Ribbon groups.
    m_nQatbCaptionTailWidth = 30;
    CopyColors(m_arrClrRibbonMinimizedBottomLine, v.arrClrRibbonMinimizedBottomLine);
    m_nRibbonMinimizedPageHeight = 2;
    // Clears bit 0, sets bit 1 and leaves the other bits alone: 5 becomes 6.
    m_dwRibbonGroupCaptionAtTop = (m_dwRibbonGroupCaptionAtTop & ~DWORD(1)) | DWORD(2);
    AssignValues(m_arrRibbonGroupMetric, {2, 17, 16, 16});
    m_nRibbonTabRowOverlap = 1;
    // One colour fills the whole table, or the table stays as it was.
    if (v.clrRibbonText != kOffice2007Keep)
        FillValues(m_arrClrRibbonText, v.clrRibbonText);
    m_clrRibbonTextDisabled = RGB(128, 128, 128);
    m_clrRibbonGroupCaptionText = v.clrRibbonGroupCaptionText;
    // DT_VCENTER takes effect just together with DT_SINGLELINE, so the two must stay paired.
    FillValues(m_arrRibbonGroupCaptionFormat, UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS));
    m_rcRibbonGroupPadding = RectOf(5, 19, 5, 10);
    LoadPreparedSkin(m_bmpRibbonGroup, v.nIdRibbonGroup, v.eRibbonGroupPrep);
    m_rcRibbonGroupCaptionPadding = RectOf(4, 4, 4, 4);
    for (int i = 0; i < 2; ++i)
        LoadPreparedSkin(m_arrBmpRibbonGroupCaption[i], v.arrIdRibbonGroupCaption[i], SkinPrep::Keyed);
    m_rcRibbonGroupCollapsedPadding = RectOf(4, 18, 4, 4);
    for (int i = 0; i < 4; ++i)
        LoadPreparedSkin(m_arrBmpRibbonGroupCollapsed[i], v.arrIdRibbonGroupCollapsed[i], SkinPrep::Keyed);
    // Stored premultiplied; kept straight.
    LoadPreparedSkin(m_bmpRibbonGroupCollapsedIcon, v.nIdRibbonGroupCollapsedIcon, SkinPrep::DividedBack);

    // 14. Ribbon separators.
    m_sizeRibbonSeparatorMode = SIZE{2, 2};
    m_rcRibbonSeparatorHPadding = RectOf(6, 0, 6, 0);
    LoadPreparedSkin(m_bmpRibbonSeparatorH, v.nIdRibbonSeparatorH, SkinPrep::Keyed);
    m_rcRibbonSeparatorVPadding = RectOf(0, 6, 0, 6);
    LoadPreparedSkin(m_bmpRibbonSeparatorV, v.nIdRibbonSeparatorV, SkinPrep::Keyed);

    // 15. Quick-access expand button.
    m_nQatbExpandButtonCellHeight = 22;
    m_arrQatbExpandButtonPartIndex[3] = 3;
    LoadPreparedSkin(m_bmpQatbExpandButton, v.nIdQatbExpand, v.eQatbExpandPrep);
    CopyColors(m_arrClrRibbonCaptionText, v.arrClrRibbonCaptionText);

    // 16. The quick-access bar in the caption: its images scaled, once, to
    // the caption heights (plus the frame's top border) of this moment. In
    // high contrast the frame answers no skinned caption; the images are
    // scaled to the skin's own caption all the same, so that they fit when
    // high contrast ends (they are never prepared again).
    m_bRibbonCaptionIntegration = true;
    int nCaptionActive = NcFrameGetCaptionHeight(true, nullptr);
    int nCaptionInactive = NcFrameGetCaptionHeight(false, nullptr);
    if (IsHighContrast())
    {
        nCaptionActive = UiScale(m_nFrameCaptionHeightActive, 1);
        nCaptionInactive = UiScale(m_nFrameCaptionHeightInactive, 1);
    }
    // The images also cover the frame's top border, so its padding is added to the caption height:
    // 26 and 4 give 30.
    const int nTargetActive = nCaptionActive + m_rcFramePaddingActive.top;
    const int nTargetInactive = nCaptionInactive + m_rcFramePaddingInactive.top;
    const CExtBitmap::Filter filter(CExtBitmap::Filter::KERNEL_BOX);
    m_rcQatbCaptionLeftPadding = RectOf(22, 8, 2, 2);
    m_rcQatbCaptionRightPadding = RectOf(2, 8, 22, 2);
    // Active and inactive alternate, and the loop picks the target height by i % 2. A changed
    // order would scale images to the wrong height.
    CExtBitmapCache* const arrCaption[4] = {&m_bmpQatbCaptionLeftActive, &m_bmpQatbCaptionLeftInactive,
                                            &m_bmpQatbCaptionRightActive, &m_bmpQatbCaptionRightInactive};
    for (int i = 0; i < 4; ++i)
    {
        CExtBitmap& bmp = *arrCaption[i];
        LoadPreparedSkin(bmp, v.arrIdQatbCaption[i], v.eQatbCaptionPrep);
        // The width stays and just the height is fitted. An image that did not load is skipped.
        if (!bmp.IsEmpty())
            bmp.Scale(bmp.GetSize().cx, i % 2 == 0 ? nTargetActive : nTargetInactive, filter);
    }
    // Its magenta pixels stay: they mark what the frame region cuts away.
    if (LoadSkinBitmap(m_bmpQatbCaptionCorner, v.nIdQatbCaptionCorner, true))
        m_bmpQatbCaptionCorner.Scale(m_bmpQatbCaptionCorner.GetSize().cx, nTargetActive, filter);

    // 17. File button, quick-access bar below the ribbon.
    LoadPreparedSkin(m_bmpRibbonFileButton, v.nIdRibbonFileButton, SkinPrep::Plain);
    m_rcQatbBelowBkgndPadding = RectOf(3, 3, 3, 3);
    LoadPreparedSkin(m_bmpQatbBelowBkgnd, v.nIdQatbBelow, SkinPrep::Plain);

    // 18. Dialog launcher.
    m_nRibbonLauncherSize = 14;
    AssignValues(m_arrRibbonLauncherPartIndex, {3, 0, 1, 2});
    m_rcRibbonLauncherPadding = RectOf(2, 2, 2, 2);
    LoadPreparedSkin(m_bmpRibbonLauncher, v.nIdRibbonLauncher, v.eRibbonLauncherPrep);

    // 19. Galleries (cell height -1: the default heights 21, 19 and 20).
    CopyColors(m_arrClrRibbonGallery, v.arrClrRibbonGallery);
    m_rcRibbonGalleryPadding = RectOf(4, 4, 4, 4);
    m_nGalleryScrollButtonCellHeight = -1;
    // Part numbers within the scroll button images; the highest is 4, so an image needs at least
    // five parts.
    m_nGalleryScrollButtonIndexDisabled = 4;
    m_nGalleryScrollButtonIndexNormal = 1;
    m_nGalleryScrollButtonIndexHover = 2;
    m_nGalleryScrollButtonIndexPressed = 3;
    LoadPreparedSkin(m_bmpGalleryScrollDown, v.arrIdGalleryScroll[0], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpGalleryScrollUp, v.arrIdGalleryScroll[1], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpGalleryScrollMore, v.arrIdGalleryScroll[2], SkinPrep::Plain);

    // 20. Drop-down arrow and text-field button.
    LoadPreparedSkin(m_bmpDropDownArrow, v.nIdDropDownArrow, SkinPrep::Keyed);
    LoadPreparedSkin(m_bmpTextFieldButton, v.nIdTextFieldButton, SkinPrep::Plain);

    // 21, 22. Ribbon buttons: the state-to-part table in member order
    // (entries 23 and 25 keep -1), the skins, the small button with its
    // right half mirrored from the left.
    AssignValues(m_arrRibbonButtonPartIndex, {0, 3, 2,  3, 1,  0,  -1, 0, 1, 2, 5, 4, -1, 0,  1, 2, 4, 3, -1, 0, 1,
                                              2, 0, -1, 0, -1, -1, 0,  5, 1, 2, 3, 4, 5,  -1, 0, 4, 1, 2, 2,  3, 4});
    for (int i = 0; i < 4; ++i)
        LoadPreparedSkin(m_arrBmpRibbonToolGroupButton[i], v.arrIdRibbonToolGroup[i], SkinPrep::Marked);
    LoadPreparedSkin(m_arrBmpRibbonButton[0], IDB_EXT_2007_RIBBON_BUTTON, SkinPrep::Marked);
    LoadPreparedSkin(m_arrBmpRibbonButton[1], IDB_EXT_2007_RIBBON_BUTTON_DROP_DOWN, SkinPrep::Marked);
    // Reads entry 0 loaded two lines above, so it has to stay behind that load.
    AssignMirroredHalves(m_bmpRibbonButtonMirrored, m_arrBmpRibbonButton[0]);
    LoadPreparedSkin(m_bmpRibbonLargeButton, IDB_EXT_2007_RIBBON_LARGE_BUTTON, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpRibbonLargeSplitTop, IDB_EXT_2007_RIBBON_LARGE_SPLIT_TOP, SkinPrep::Marked);
    LoadPreparedSkin(m_bmpRibbonLargeSplitBottom, IDB_EXT_2007_RIBBON_LARGE_SPLIT_BOTTOM, SkinPrep::Marked);
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonV[0], IDB_EXT_2007_RIBBON_DIVIDER_V, SkinPrep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonV[1], IDB_EXT_2007_RIBBON_DIVIDER_V_PUSHED, SkinPrep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonH[0], IDB_EXT_2007_RIBBON_DIVIDER_H, SkinPrep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonH[1], IDB_EXT_2007_RIBBON_DIVIDER_H_PUSHED, SkinPrep::Keyed);

    // 23. Popup menus.
    LoadPreparedSkin(m_bmpMenuResizeArea, v.arrIdMenuResize[0], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuResizeAreaSmall, v.arrIdMenuResize[1], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuResizeCorner, v.arrIdMenuResize[2], SkinPrep::Keyed);
    LoadPreparedSkin(m_bmpMenuResizeDots, v.arrIdMenuResize[3], SkinPrep::Keyed);
    // PaintMenuItem uses this for enabled items in ribbon-style chains; COLORREF(-1) would switch
    // that off.
    m_clrRibbonButtonText = v.clrRibbonButtonText;
    // The padding and margins that go with this border are not set here and must have their values
    // from before.
    LoadPreparedSkin(m_bmpPopupMenuBorder, IDB_EXT_2007_POPUP_MENU_BORDER, SkinPrep::Keyed);
    m_clrMenuCaptionText = RGB(20, 20, 90);
    // Two rows at the top and bottom keep their height, while the rest stretches with the band.
    m_rcMenuCaptionPadding = RectOf(0, 2, 0, 2);
    LoadPreparedSkin(m_bmpMenuCaption, v.nIdMenuCaption, SkinPrep::Plain);
    // Serves both as the slicing of the frame image and as the room reserved around the content. A
    // menu 300 high keeps 300 - 12 - 29 = 259 for its inside.
    m_rcPopupMenuFramePadding = RectOf(6, 12, 6, 29);
    LoadPreparedSkin(m_bmpPopupMenuFrame, v.nIdPopupMenuFrame, SkinPrep::Keyed);
    LoadPreparedSkin(m_bmpPopupMenuButtonAlt, v.nIdPopupMenuButtonAlt, SkinPrep::Keyed);
    LoadPreparedSkin(m_bmpPopupMenuButton, IDB_EXT_2007_POPUP_MENU_BUTTON, SkinPrep::Keyed);
    // Also stands in for the resize area and corner images when GetMenuResizeAreaSize finds them
    // empty.
    LoadPreparedSkin(m_bmpSizeGripper, v.nIdSizeGripper, SkinPrep::Marked);

    // 24. Spin buttons (the arrow glyphs keep their magenta ground).
    LoadPreparedSkin(m_bmpSpinArrowDown, v.arrIdSpin[0], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpSpinArrowUp, v.arrIdSpin[1], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpSpinButtonUp, v.arrIdSpin[2], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpSpinButtonDown, v.arrIdSpin[3], SkinPrep::Plain);

    // 25.
    m_bBarClientDockerBackground = true;
    if (v.clrShortcutItemText != kOffice2007Keep)
        m_clrShortcutItemText = v.clrShortcutItemText;
}

// Replaces part of what ConstructRelease2 has set and keeps the rest, so it has to run second; in
// the other order its values would be overwritten.
void CExtPaintManagerOffice2007_Impl::ConstructRelease3(const Release3Skins& v)
{
    // Release 2 has 30 here.
    m_nQatbCaptionTailWidth = 0;
    // The left end grows from 22 to 53 and the top shrinks from 8 to 2, to suit the images loaded
    // below.
    m_rcQatbCaptionLeftPadding = RectOf(53, 2, 2, 2);
    m_rcQatbCaptionRightPadding = RectOf(2, 2, 42, 2);
    LoadPreparedSkin(m_bmpQatbCaptionLeftR3, v.arrIdQatbCaptionEnds[0], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpQatbCaptionRightR3, v.arrIdQatbCaptionEnds[1], SkinPrep::Plain);
    // Lowers the alpha of both end images, so the caption shows through them more. Images that did
    // not load are passed over.
    for (CExtBitmapCache* pBmp : {&m_bmpQatbCaptionLeftR3, &m_bmpQatbCaptionRightR3})
        if (!pBmp->IsEmpty())
            pBmp->AdjustAlpha(-0.6);
    CExtBitmapCache* const arrCaption[4] = {&m_bmpQatbCaptionLeftActive, &m_bmpQatbCaptionLeftInactive,
                                            &m_bmpQatbCaptionRightActive, &m_bmpQatbCaptionRightInactive};
    // Loads over the images that Release 2 scaled to the caption height. These are not scaled, so
    // they keep the size of their resource.
    for (int i = 0; i < 4; ++i)
        LoadPreparedSkin(*arrCaption[i], v.arrIdQatbCaption[i], SkinPrep::Keyed);
    // Drops the corner image of Release 2, so code that uses it has to accept an empty one.
    m_bmpQatbCaptionCorner.Empty();
    LoadPreparedSkin(m_bmpRibbonFileButton, v.nIdRibbonFileButton, SkinPrep::Plain);
    // The top grows from 12 to 18, which moves the content of application menus down by 6 pixels
    // through GetPopupMenuBorderMetrics. It has to change together with the frame image loaded
    // next.
    m_rcPopupMenuFramePadding = RectOf(6, 18, 6, 29);
    LoadPreparedSkin(m_bmpPopupMenuFrame, v.nIdPopupMenuFrame, SkinPrep::Keyed);
    m_sizeQatbExpandButtonOffset = SIZE{10, 0};
    m_nRibbonFileMenuOverlap = 20;
}
