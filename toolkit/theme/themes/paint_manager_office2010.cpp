// The construction of the Office 2010 themes as one sequence of steps read
// from each theme's values (paint_manager_office2010_releases.cpp holds the
// four records). Every image is prepared once here so that the painters
// only draw. A resource that does not load leaves its member empty and
// every later step on it does nothing: the painters then use the Office
// 2003 bodies.
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/themes/paint_manager_office2010_skins.h"
#include "toolkit/theme/themes/theme_values.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// Fills the members of an Office 2010 theme from one record of values, so that painting later
// needs no loading or image work. The constructor sets two plain defaults, and ConstructOffice2010
// does the rest in numbered steps. Within a step the order matters wherever one image is derived
// from another: turned, mirrored and copied images need their source loaded first. Record colours
// equal to kOffice2010Keep leave the member as it was, so values set before the call show through.
constexpr COLORREF kWhite2010 = RGB(255, 255, 255);
constexpr COLORREF kTextInk2010 = RGB(57, 60, 63);

// Copies entry by entry and skips the keep marker, so a record can override single colours of a
// table. Both arrays share the parameter N; tables of different lengths do not compile.
template <size_t N>
void Copy2010Colors(COLORREF (&arrTarget)[N], const COLORREF (&arrSource)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (arrSource[i] != kOffice2010Keep)
            arrTarget[i] = arrSource[i];
}

} // namespace

// No image is loaded here, as the record is not known yet. The theme is complete once
// ConstructOffice2010 has run.
CExtPaintManagerOffice2010_Impl::CExtPaintManagerOffice2010_Impl()
{
    m_bPaneGroupCaptionBold = false;
    m_strFontFaceName.Empty();
}

// Empties the three MDI button icons whose normal bitmaps step 2 of ConstructOffice2010 loads.
CExtPaintManagerOffice2010_Impl::~CExtPaintManagerOffice2010_Impl()
{
    for (CExtCmdIcon& icon : m_arrIconMdiButton2010)
        icon.Empty();
}

// Expects the members to hold their earlier values already: kept colours, the frame key colours
// and some table entries are read or left as they stand. Later steps do not reload what earlier
// ones prepared, so a step can be followed on its own, apart from the order inside it.
void CExtPaintManagerOffice2010_Impl::ConstructOffice2010(const Office2010Skins& v)
{
    // Entry 0 as loaded (tabs on top), entries 1, 2, 3 turned by 180, 270
    // and 90 degrees, part by part.
    const auto turn = [](CExtBitmapCache(&arr)[4], int nParts) {
        // Entry 0 is the source of all three copies and must be loaded before the call. Turning
        // part by part keeps the parts in their order; turning a four-part image as a whole by 180
        // degrees would put the last part first.
        AssignRotatedFrames(arr[1], arr[0], 180, nParts);
        AssignRotatedFrames(arr[2], arr[0], 270, nParts);
        AssignRotatedFrames(arr[3], arr[0], 90, nParts);
    };

    // 1. Menu style and accents.
    m_bOffice2010MenuStyle = true;
    m_clrThemeAccentLight = v.clrAccentLight;
    m_clrThemeAccentDark = RGB(255, 227, 140);
    m_clrDisabledIconTint = RGB(114, 121, 138);
    // This is the first colour PaintTipSkin passes to its gradient. The other one,
    // m_clrTipWindowGradientTop, is not set here and keeps its earlier value.
    m_clrTipWindowGradientBottom = RGB(229, 229, 240);

    // 2. The MDI buttons' glyphs.
    const UINT arrIdMdiGlyph[3] = {IDB_EXT_2010_MDI_GLYPH_MINIMIZE, IDB_EXT_2010_MDI_GLYPH_RESTORE,
                                   IDB_EXT_2010_MDI_GLYPH_CLOSE};
    for (int i = 0; i < 3; ++i)
        LoadSkinBitmap(m_arrIconMdiButton2010[i].m_bmpNormal, arrIdMdiGlyph[i], true);

    // 3. Dock site: the picture (m_bDockSitePicture stays 0: the 2010 body
    // stretches it) or the plain colour; docking areas from the frame skin.
    if (v.nIdDockSite != 0)
        LoadPreparedSkin(m_bmpDockSiteBackground, v.nIdDockSite, SkinPrep::Plain);
    // Set apart from the picture above: a record may give a picture, a colour, both or neither.
    if (v.clrDockSite2010 != kOffice2010Keep)
        m_clrDockSite2010 = v.clrDockSite2010;
    m_bDockingAreaFromFrameSkin = true;

    // 4. Text of enabled and disabled push buttons (black, RGB(141,141,141)).
    m_nClrIdXpItem[6] = 0;
    // The number is the second colour named above in COLORREF form: 141 * 65536 + 141 * 256 + 141
    // = 9276813.
    m_nClrIdXpItem[7] = 9276813;

    // 5. Bar captions.
    AssignValues(m_arrClrBarCaption,
                 {RGB(83, 96, 125), RGB(83, 96, 125), RGB(51, 51, 51), RGB(51, 51, 51), kWhite2010});
    m_arrClrBarNcButton[6] = kWhite2010;

    // 6. Frame: keyed with its own key colours, then premultiplied.
    m_rcFramePaddingActive = m_rcFramePaddingInactive = RectOf(3, 4, 3, 2);
    m_nFrameCaptionHeightActive = m_nFrameCaptionHeightInactive = 26;
    // The key colour is read from a member that this method does not set, so it must already hold
    // the right value here.
    LoadPreparedSkin(m_bmpFrameActive, v.nIdFrameActive, SkinPrep::KeyedPremultiplied, m_clrFrameActiveKey);
    LoadPreparedSkin(m_bmpFrameInactive, v.nIdFrameInactive, SkinPrep::KeyedPremultiplied, m_clrFrameInactiveKey);
    m_clrFrameCaptionTextActive = v.clrFrameCaptionTextActive;
    m_clrFrameCaptionTextInactive = v.clrFrameCaptionTextInactive;

    // 7. Caption buttons. The Office 2007 size and glyph rows are set first
    // and replaced below by the 13 x 12 glyph cells and their five rows.
    m_sizeNcButton = SIZE{21, 21};
    m_nNcGlyphIndexNormal = m_nNcGlyphIndexInactive = 0;
    m_rcNcButtonPadding = RectOf(4, 4, 4, 4);
    LoadPreparedSkin(m_bmpNcButtonHover, v.nIdNcButtonHover, SkinPrep::KeyedPremultiplied);
    LoadPreparedSkin(m_bmpNcButtonPressed, v.nIdNcButtonPressed, SkinPrep::KeyedPremultiplied);
    LoadPreparedSkin(m_bmpNcCloseButtonHover, v.nIdNcCloseButtonHover, SkinPrep::KeyedPremultiplied);
    LoadPreparedSkin(m_bmpNcCloseButtonPressed, v.nIdNcCloseButtonPressed, SkinPrep::KeyedPremultiplied);
    // From here on the size is that of one glyph cell. Five rows of 12 call for glyph images 60
    // pixels high, the last row starting at 4 * 12 = 48.
    m_sizeNcButton = SIZE{13, 12};
    m_nNcGlyphIndexNormal = 0;
    m_nNcGlyphIndexHover = 1;
    m_nNcGlyphIndexPressed = 2;
    m_nNcGlyphIndexInactive = 3;
    m_nNcGlyphIndexDisabled = 4;
    // The order close, maximize, restore, minimize must match that of arrIdNcGlyph in the record,
    // as the loop pairs them by position. The help glyph is loaded on its own because it is
    // prepared differently.
    CExtBitmapCache* const arrGlyphs[4] = {&m_bmpNcGlyphClose, &m_bmpNcGlyphMaximize, &m_bmpNcGlyphRestore,
                                           &m_bmpNcGlyphMinimize};
    for (int i = 0; i < 4; ++i)
        LoadPreparedSkin(*arrGlyphs[i], v.arrIdNcGlyph[i], SkinPrep::Marked);
    LoadPreparedSkin(m_bmpNcGlyphHelp, v.nIdNcGlyphHelp, SkinPrep::Premultiplied);

    // 8. Status bar.
    if (v.clrStatusPaneText != kOffice2010Keep)
        m_clrStatusPaneText = v.clrStatusPaneText;
    if (v.clrStatusPaneTextDisabled != kOffice2010Keep)
        m_clrStatusPaneTextDisabled = v.clrStatusPaneTextDisabled;
    m_rcStatusBarPadding = v.rcStatusBarPadding;
    LoadPreparedSkin(m_bmpStatusBar, v.nIdStatusBar, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpStatusBarRight, v.nIdStatusBarRight, SkinPrep::Plain);
    m_rcStatusBarRightPadding = v.rcStatusBarRightPadding;
    LoadPreparedSkin(m_bmpStatusBarSeparator, v.nIdStatusBarSeparator, SkinPrep::Plain);

    // 9. Tabs: four parts of the item width x 23 per item skin.
    Copy2010Colors(m_arrClrTabItemText, v.arrClrTabItemText);
    // PaintTabItem reads this table for composited text, entry 1 for selected items. An entry
    // holding the no-colour value sends it back to the ordinary text colours.
    Copy2010Colors(m_arrClrTabItemText2010, v.arrClrTabItemText2010);
    // Fills the table from entry 2 on: hovered, pressed, selected, and selected with hover. Entry
    // 1, the part of a resting tab, keeps its earlier value. The record's array must be at least
    // two entries shorter than the member.
    std::copy(std::begin(v.arrTabItemPartIndex), std::end(v.arrTabItemPartIndex), m_arrTabItemPartIndex + 2);
    const LONG w = v.nTabItemWidth;
    // Sides 2 and 3 swap width and height because their images are turned by a quarter. With a
    // width of 50, a part measures 50 x 23 on top and 23 x 50 at the left. The paddings below are
    // swapped in the same way.
    AssignValues(m_arrSizeTabItem, {SIZE{w, 23}, SIZE{w, 23}, SIZE{23, w}, SIZE{23, w}});
    AssignValues(m_arrRcTabItemPadding,
                 {RectOf(4, 3, 4, 3), RectOf(4, 3, 4, 3), RectOf(3, 4, 3, 4), RectOf(3, 4, 3, 4)});
    // Load first, then turn: the other three sides are made from this entry.
    LoadPreparedSkin(m_arrBmpTabItem[0], v.nIdTabItem, v.eTabItemPrep);
    turn(m_arrBmpTabItem, 4);
    // The alternate skin has the same four parts, since PaintTabItem reads it with the size,
    // padding and part index of the usual one. If it is empty, highlighted ribbon tabs fall back
    // to the hover part.
    LoadPreparedSkin(m_arrBmpTabItemAlt[0], v.nIdTabItemAlt, v.eTabItemAltPrep);
    turn(m_arrBmpTabItemAlt, 4);
    FillValues(m_arrRcTabAreaPadding, RectOf(3, 3, 3, 3));
    // The band reaches one pixel into the items area on every side, so it meets the items without
    // a gap.
    FillValues(m_arrTabAreaItemsOverlap, 1);
    LoadPreparedSkin(m_arrBmpTabArea[0], v.nIdTabArea, SkinPrep::Marked);
    // The band is a single part, so the image is turned as a whole.
    turn(m_arrBmpTabArea, 1);
    // The line is 2 pixels thick along the strip and as long as an item part is high, 23.
    // PaintTabItem lets it overlap the item skin by one pixel.
    AssignValues(m_arrSizeTabAreaLine, {SIZE{2, 23}, SIZE{2, 23}, SIZE{23, 2}, SIZE{23, 2}});
    AssignValues(m_arrRcTabAreaLinePadding,
                 {RectOf(0, 2, 0, 2), RectOf(0, 2, 0, 2), RectOf(2, 0, 2, 0), RectOf(2, 0, 2, 0)});
    LoadPreparedSkin(m_arrBmpTabAreaLine[0], v.nIdTabAreaLine, v.eTabAreaLinePrep);
    turn(m_arrBmpTabAreaLine, 1);

    // 10. Check box and radio button.
    LoadPreparedSkin(m_bmpCheckBox, IDB_EXT_2010_CHECK_BOX, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpRadioButton, IDB_EXT_2010_RADIO_BUTTON, SkinPrep::Plain);
    AssignValues(m_arrClrCheckRadio, {RGB(226, 228, 231), RGB(245, 245, 245)});

    // 11. Menu items (as stored, none marked premultiplied).
    AssignValues(m_arrRcMenuItemPadding,
                 {RectOf(3, 3, 3, 16), RectOf(1, 3, 3, 16), RectOf(3, 3, 3, 10), RectOf(1, 3, 3, 10)});
    LoadPreparedSkin(m_bmpMenuItemLarge, IDB_EXT_2010_MENU_ITEM_LARGE, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuItemLargeArrow, IDB_EXT_2010_MENU_ITEM_LARGE_ARROW, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuItemSmall, IDB_EXT_2010_MENU_ITEM_SMALL, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuItemSmallArrow, IDB_EXT_2010_MENU_ITEM_SMALL_ARROW, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuSubArrow, IDB_EXT_2010_MENU_SUB_ARROW, SkinPrep::Plain);
    m_sizeMenuCheckMark = SIZE{16, 16};
    m_sizeMenuCheckBkgnd = SIZE{20, 20};
    m_rcMenuCheckMarkPadding = m_rcMenuCheckBkgndPadding = RectOf(1, 1, 1, 1);
    m_rcMenuCheckMarkMargins = m_rcMenuCheckBkgndMargins = RectOf(1, 1, 1, 1);
    LoadPreparedSkin(m_bmpMenuCheckMark, IDB_EXT_2010_MENU_CHECK_MARK, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuCheckBkgnd, IDB_EXT_2010_MENU_CHECK_BKGND, SkinPrep::Plain);
    AssignValues(m_arrClrMenuGradient,
                 {RGB(235, 238, 250), RGB(215, 219, 229), RGB(197, 199, 209), RGB(212, 216, 226)});
    // Unlike the gradient above, which is the same for each record, these colours come from the
    // record and may be kept one by one.
    Copy2010Colors(m_arrClrMenu, v.arrClrMenu);

    // 12. Pane items, the same images in every theme: states normal, hover,
    // pressed, selected, selected and hovered.
    const UINT arrIdPaneItem[5] = {IDB_EXT_2010_PANE_ITEM_NORMAL, IDB_EXT_2010_PANE_ITEM_HOVER,
                                   IDB_EXT_2010_PANE_ITEM_PRESSED, IDB_EXT_2010_PANE_ITEM_SELECTED,
                                   IDB_EXT_2010_PANE_ITEM_SELECTED_HOVER};
    const UINT arrIdPaneItemAlt[5] = {IDB_EXT_2010_PANE_ITEM_ALT_NORMAL, IDB_EXT_2010_PANE_ITEM_ALT_HOVER,
                                      IDB_EXT_2010_PANE_ITEM_ALT_PRESSED, IDB_EXT_2010_PANE_ITEM_ALT_SELECTED,
                                      IDB_EXT_2010_PANE_ITEM_ALT_SELECTED_HOVER};
    // The index k is the state in all five arrays, so the order of both id tables has to match.
    // The alternate images have no padding and are stretched as a whole, while the usual ones hold
    // 2 pixels fixed at top and bottom.
    for (int k = 0; k < 5; ++k)
    {
        LoadPreparedSkin(m_arrBmpPaneItem2010[k], arrIdPaneItem[k], SkinPrep::Plain);
        LoadPreparedSkin(m_arrBmpPaneItemAlt2010[k], arrIdPaneItemAlt[k], SkinPrep::Plain);
        m_arrRcPaneItemPadding2010[k] = RectOf(0, 2, 0, 2);
        m_arrRcPaneItemAltPadding2010[k] = RectOf(0, 0, 0, 0);
        m_arrClrPaneItemText2010[k] = RGB(0, 0, 0);
    }

    // 13. Combo box.
    LoadPreparedSkin(m_bmpComboDropButton, v.nIdComboDropButton, SkinPrep::Marked);
    Copy2010Colors(m_arrClrComboBorder, v.arrClrComboBorder);

    // 14. Scroll bars: the zoom-slider skins of placements 2, 0, 3, 1 (the
    // thumb turned to match), then the two scroll-bar sets, whose button
    // images skip their first cell.
    const int arrZoomPlacement[4] = {SCROLLBARSKINDATA::ZOOM_PLACEMENT_2, SCROLLBARSKINDATA::ZOOM_PLACEMENT_0,
                                     SCROLLBARSKINDATA::ZOOM_PLACEMENT_3, SCROLLBARSKINDATA::ZOOM_PLACEMENT_1};
    // The order of entries makes the placements run 0, 1, 2, 3: entry 1 holds placement 0, entry 3
    // placement 1, entry 0 placement 2 and entry 2 placement 3.
    for (int nEntry : {1, 3, 0, 2})
    {
        SCROLLBARSKINDATA& skin = m_arrScrollBarSkin[nEntry];
        // The dark and the ordinary loader take the same arguments, so a record switches between
        // them with one flag.
        if (v.bZoomDark)
            skin.LoadZoomSkin2010Dark(v.arrIdZoom[0], v.arrIdZoom[1], v.arrIdZoom[2], v.arrClrZoomLines[0],
                                      v.arrClrZoomLines[1], v.arrClrZoomLines[2], v.arrClrZoomLines[3],
                                      arrZoomPlacement[nEntry], true);
        else
            skin.LoadZoomSkin2010(v.arrIdZoom[0], v.arrIdZoom[1], v.arrIdZoom[2], v.arrClrZoomLines[0],
                                  v.arrClrZoomLines[1], v.arrClrZoomLines[2], v.arrClrZoomLines[3],
                                  arrZoomPlacement[nEntry], true);
    }
    for (int i = 0; i < 4; ++i)
    {
        // Even values of i are horizontal bars: entries 4 and 6 of the member array are
        // horizontal, 5 and 7 vertical. The paddings swap their sides to match.
        const bool bHorz = i % 2 == 0;
        const UINT(&glyphs)[4] = v.arrIdScrollGlyphs[i];
        // Track images belong to a set and not to a direction. i = 0 and 1 share pair 0, i = 2 and
        // 3 share pair 1, whereas the glyphs are chosen for each bar.
        const UINT(&tracks)[2] = v.arrIdScrollTrack[i / 2];
        m_arrScrollBarSkin[4 + i].LoadSkinSkipFirstCell(
            v.arrIdScrollButtons[i], v.arrScrollButtonCellHeight[i], v.arrIdScrollGripper[i],
            bHorz ? RectOf(5, 3, 5, 3) : RectOf(3, 5, 3, 5), kNoColor, kNoColor, glyphs[0], glyphs[1], glyphs[2],
            glyphs[3], bHorz, tracks[0], tracks[1], RectOf(2, 2, 2, 2), RectOf(1, 1, 1, 1));
    }

    // 15. Header cells and push buttons; the vertical copies are the six
    // states turned by 90 degrees, marked premultiplied.
    AssignValues(m_arrClrHeaderGrid,
                 {RGB(253, 253, 253), RGB(212, 215, 220), RGB(145, 153, 164), RGB(145, 153, 164), RGB(145, 153, 164),
                  RGB(253, 253, 253), RGB(212, 215, 220), RGB(76, 83, 92), RGB(145, 153, 164), RGB(145, 153, 164),
                  RGB(0, 0, 0), RGB(235, 235, 235), RGB(70, 70, 70)});
    // Entries 0, 2 and 4 are used below as the state heights of the three button images, so this
    // table must be filled before the images are turned.
    AssignValues(m_arrPushButtonMetric, {43, 43, 43, 43, 43, 9});
    FillValues(m_arrRcPushButtonPadding, RectOf(3, 3, 3, 3));
    LoadPreparedSkin(m_bmpPushButton, IDB_EXT_2010_PUSH_BUTTON, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpPushButtonSplitMain, IDB_EXT_2010_PUSH_BUTTON_SPLIT_MAIN, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpPushButtonSplitArrow, IDB_EXT_2010_PUSH_BUTTON_SPLIT_ARROW, SkinPrep::Plain);
    // Each state is cut out at the given height, turned and put back in its place, which needs six
    // states of 43 rows, 258 rows in all. The straight image has to be loaded by now.
    AssignRotatedFrames(m_bmpPushButtonV, m_bmpPushButton, 90, 6, m_arrPushButtonMetric[0]);
    AssignRotatedFrames(m_bmpPushButtonSplitMainV, m_bmpPushButtonSplitMain, 90, 6, m_arrPushButtonMetric[2]);
    AssignRotatedFrames(m_bmpPushButtonSplitArrowV, m_bmpPushButtonSplitArrow, 90, 6, m_arrPushButtonMetric[4]);
    // An empty copy is skipped. The straight images are loaded as Plain, so the flag is set on the
    // turned copies alone.
    for (CExtBitmapCache* pTurned : {&m_bmpPushButtonV, &m_bmpPushButtonSplitMainV, &m_bmpPushButtonSplitArrowV})
        if (!pTurned->IsEmpty())
            pTurned->SetPremultipliedFlag(true);

    // 16. Ribbon tab row and page.
    LoadPreparedSkin(m_bmpRibbonTabRow2010, v.nIdRibbonTabRow, SkinPrep::Plain);
    m_rcRibbonTabRow2010Padding = RectOf(35, 0, 35, 36);
    Copy2010Colors(m_arrClrRibbonPage2010, v.arrClrRibbonPage2010);
    Copy2010Colors(m_arrClrRibbonMinimizedBottomLine, v.arrClrRibbonMinimizedBottomLine);
    // Clears bit 0, sets bit 1 and keeps the other bits. A value of 1 becomes 2, and 5 becomes 6.
    m_dwRibbonGroupCaptionAtTop = (m_dwRibbonGroupCaptionAtTop & ~DWORD(1)) | DWORD(2);
    AssignValues(m_arrRibbonGroupMetric, {2, 17, 16, 16});
    m_rcRibbonPagePadding = RectOf(0, 0, 0, 0);
    FillValues(m_arrClrComboBkgnd, kWhite2010);
    m_nRibbonTabRowOverlap = 1;
    // All ribbon text starts from one ink colour. Entry 0 also colours screen tips, so a change
    // here shows there too.
    FillValues(m_arrClrRibbonText, kTextInk2010);
    m_clrRibbonTextDisabled = RGB(128, 128, 128);
    m_clrRibbonGroupCaptionText = RGB(52, 52, 64);
    FillValues(m_arrRibbonGroupCaptionFormat, UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS));

    // 17. Ribbon groups (straight images); the open collapsed group loads
    // the hovered image again, a second image of its own; the quick-access
    // group's open state is a copy of its hovered state.
    m_rcRibbonGroupPadding = RectOf(1, 1, 1, 1);
    LoadPreparedSkin(m_bmpRibbonGroup, v.nIdRibbonGroup, SkinPrep::Converted);
    // The same record padding serves the caption and, further down, the collapsed group; a record
    // can't set them apart.
    m_rcRibbonGroupCaptionPadding = v.rcRibbonGroupCaptionPadding;
    for (int i = 0; i < 2; ++i)
        LoadPreparedSkin(m_arrBmpRibbonGroupCaption[i], v.arrIdRibbonGroupCaption[i], SkinPrep::Converted);
    m_rcRibbonGroupCollapsedPadding = v.rcRibbonGroupCaptionPadding;
    // The fourth entry repeats the second id, so the open state looks like the hovered one while
    // keeping a bitmap of its own.
    const UINT arrIdCollapsed[4] = {v.arrIdRibbonGroupCollapsed[0], v.arrIdRibbonGroupCollapsed[1],
                                    v.arrIdRibbonGroupCollapsed[2], v.arrIdRibbonGroupCollapsed[1]};
    for (int i = 0; i < 4; ++i)
        LoadPreparedSkin(m_arrBmpRibbonGroupCollapsed[i], arrIdCollapsed[i], SkinPrep::Converted);
    for (int i = 0; i < 3; ++i)
        LoadPreparedSkin(m_arrBmpRibbonGroup2010[i], v.arrIdRibbonGroup2010[i], v.eRibbonGroup2010Prep);
    // Must come after the loop, or an image not yet loaded would be copied.
    m_arrBmpRibbonGroup2010[3] = m_arrBmpRibbonGroup2010[1];

    // 18. Ribbon separators.
    m_sizeRibbonSeparatorMode = SIZE{2, 2};
    m_rcRibbonSeparatorHPadding = RectOf(0, 0, 0, 0);
    LoadPreparedSkin(m_bmpRibbonSeparatorH, v.nIdRibbonSeparatorH, SkinPrep::Keyed);
    m_rcRibbonSeparatorVPadding = RectOf(0, 0, 0, 0);
    LoadPreparedSkin(m_bmpRibbonSeparatorV, v.nIdRibbonSeparatorV, SkinPrep::Keyed);

    // 19. Quick-access expand button.
    m_rcQatbExpandButtonPadding = RectOf(3, 3, 3, 3);
    m_nQatbExpandButtonCellHeight = 22;
    // The first state uses the last part of the image, and the next three use parts 0, 1 and 2.
    AssignValues(m_arrQatbExpandButtonPartIndex, {3, 0, 1, 2});
    LoadPreparedSkin(m_bmpQatbExpandButton, v.nIdQatbExpand, SkinPrep::DividedBack);

    // 20. File button and caption bar (no quick-access caption images);
    // the file button's three parts.
    m_nRibbonCaptionTextFormat = 37;
    m_nQatbCaptionTailWidth = 0;
    m_rcQatbCaptionLeftPadding = RectOf(53, 2, 2, 2);
    m_rcQatbCaptionRightPadding = RectOf(2, 2, 42, 2);
    LoadPreparedSkin(m_bmpRibbonFileButton, IDB_EXT_2010_RIBBON_FILE_BUTTON, SkinPrep::Premultiplied);
    // Needs the image loaded just before. The division drops any remainder, so the image height
    // should be a multiple of 3: a height of 70 would give parts of 23 and leave one row unused.
    m_nRibbonFileButtonPartHeight = m_bmpRibbonFileButton.GetSize().cy / 3;
    m_rcQatbBelowBkgndPadding = v.rcQatbBelowPadding;
    LoadPreparedSkin(m_bmpQatbBelowBkgnd, v.nIdQatbBelow, SkinPrep::Plain);
    Copy2010Colors(m_arrClrRibbonCaptionText, v.arrClrRibbonCaptionText);

    // 21. Dialog launcher.
    m_nRibbonLauncherSize = 14;
    // The first two states share part 0, so the image needs three parts for four states.
    AssignValues(m_arrRibbonLauncherPartIndex, {0, 0, 1, 2});
    m_rcRibbonLauncherPadding = RectOf(2, 2, 2, 2);
    LoadPreparedSkin(m_bmpRibbonLauncher, v.nIdRibbonLauncher, SkinPrep::DividedBack);

    // 22. Galleries (cell height -1: the default heights 21, 19 and 20).
    AssignValues(m_arrClrRibbonGallery, {RGB(198, 202, 205), RGB(198, 202, 205), kWhite2010, kWhite2010, kWhite2010});
    m_rcRibbonGalleryPadding = RectOf(3, 3, 3, 3);
    m_nGalleryScrollButtonCellHeight = -1;
    // These four numbers are rows of the scroll images below: normal, hover and pressed come first
    // and disabled last. All three images must follow that order.
    m_nGalleryScrollButtonIndexDisabled = 3;
    m_nGalleryScrollButtonIndexNormal = 0;
    m_nGalleryScrollButtonIndexHover = 1;
    m_nGalleryScrollButtonIndexPressed = 2;
    LoadPreparedSkin(m_bmpGalleryScrollDown, v.arrIdGalleryScroll[0], SkinPrep::Marked);
    LoadPreparedSkin(m_bmpGalleryScrollUp, v.arrIdGalleryScroll[1], SkinPrep::Marked);
    LoadPreparedSkin(m_bmpGalleryScrollMore, v.arrIdGalleryScroll[2], SkinPrep::Marked);

    // 23. Drop-down arrow and text-field button.
    LoadPreparedSkin(m_bmpDropDownArrow, IDB_EXT_2010_DROP_DOWN_ARROW, SkinPrep::Keyed);
    m_rcTextFieldButtonPadding = RectOf(2, 2, 2, 2);
    LoadPreparedSkin(m_bmpTextFieldButton, IDB_EXT_2010_TEXT_FIELD_BUTTON, SkinPrep::Marked);

    // 24. Ribbon buttons: the state-to-part table in member order (entries
    // 23 and 25 keep -1), four separate copies of the tool-group image, the
    // small button with its right half mirrored from the left.
    m_nRibbonLargeButtonHeight = 66;
    // The two halves of a split button must add up to the full height set above: 39 + 27 = 66.
    // Otherwise a split button would not line up with a plain large one.
    m_nRibbonLargeSplitTopHeight = 39;
    m_nRibbonLargeSplitBottomHeight = 27;
    AssignValues(m_arrRcRibbonButtonPadding,
                 {RectOf(3, 3, 3, 3), RectOf(3, 3, 3, 3), RectOf(4, 4, 4, 4), RectOf(4, 4, 4, 4), RectOf(4, 4, 4, 4)});
    // The values are part numbers inside the button images, and -1 stands for no part. Position
    // alone gives an entry its meaning, so inserting or dropping one shifts all that follow.
    AssignValues(m_arrRibbonButtonPartIndex, {-1, 0, 1,  2, 3,  4,  -1, 0, 1, 2, 3, 4, -1, 0,  1, 2, 3, 4, -1, 0, 1,
                                              2,  3, -1, 4, -1, -1, 0,  0, 1, 1, 1, 5, 3,  -1, 0, 0, 1, 1, 1,  5, 3});
    // The loop goes by reference, so the loads land in the member array itself.
    for (CExtBitmapCache& bmp : m_arrBmpRibbonToolGroupButton)
        LoadPreparedSkin(bmp, IDB_EXT_2010_RIBBON_TOOL_GROUP, SkinPrep::Marked);
    LoadPreparedSkin(m_arrBmpRibbonButton[0], IDB_EXT_2010_RIBBON_BUTTON, SkinPrep::Marked);
    LoadPreparedSkin(m_arrBmpRibbonButton[1], IDB_EXT_2010_RIBBON_BUTTON_DROP_DOWN, SkinPrep::Marked);
    // Reads entry 0 of the button images and so has to follow its load.
    AssignMirroredHalves(m_bmpRibbonButtonMirrored, m_arrBmpRibbonButton[0]);
    LoadPreparedSkin(m_bmpRibbonLargeButton, IDB_EXT_2010_RIBBON_LARGE_BUTTON, SkinPrep::Marked);
    LoadPreparedSkin(m_bmpRibbonLargeSplitTop, IDB_EXT_2010_RIBBON_LARGE_SPLIT_TOP, SkinPrep::Marked);
    LoadPreparedSkin(m_bmpRibbonLargeSplitBottom, IDB_EXT_2010_RIBBON_LARGE_SPLIT_BOTTOM, SkinPrep::Marked);
    for (int i = 0; i < 2; ++i)
        LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonV[i], v.arrIdRibbonSeparatorInButtonV[i], SkinPrep::Marked);
    // The horizontal dividers come from the 2007 resources for every record, while the vertical
    // ones above are chosen by the record.
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonH[0], IDB_EXT_2007_R1_RIBBON_DIVIDER_H, SkinPrep::Keyed);
    LoadPreparedSkin(m_arrBmpRibbonSeparatorInButtonH[1], IDB_EXT_2007_R1_RIBBON_DIVIDER_H_PUSHED, SkinPrep::Keyed);

    // 25. Popup menus.
    LoadPreparedSkin(m_bmpMenuResizeArea, v.arrIdMenuResize[0], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuResizeAreaSmall, v.arrIdMenuResize[1], SkinPrep::Plain);
    LoadPreparedSkin(m_bmpMenuResizeCorner, v.arrIdMenuResize[2], SkinPrep::Keyed);
    LoadPreparedSkin(m_bmpMenuResizeDots, v.arrIdMenuResize[3], SkinPrep::Keyed);
    m_clrRibbonButtonText = kTextInk2010;
    LoadPreparedSkin(m_bmpPopupMenuBorder, v.nIdPopupMenuBorder, SkinPrep::Keyed);
    m_clrMenuCaptionText = kTextInk2010;
    m_rcMenuCaptionPadding = RectOf(0, 2, 0, 2);
    LoadPreparedSkin(m_bmpMenuCaption, v.nIdMenuCaption, SkinPrep::Plain);
    // The bottom padding of 29 keeps a much deeper strip unstretched than the 6 pixels on the
    // other sides.
    m_rcPopupMenuFramePadding = RectOf(6, 6, 6, 29);
    LoadPreparedSkin(m_bmpPopupMenuFrame, v.nIdPopupMenuFrame, SkinPrep::Keyed);
    LoadPreparedSkin(m_bmpPopupMenuButton, IDB_EXT_2007_R1_POPUP_MENU_BUTTON, SkinPrep::Keyed);
    LoadPreparedSkin(m_bmpSizeGripper, v.nIdSizeGripper, SkinPrep::Keyed);

    // 26. Spin buttons (the arrow glyphs keep their magenta ground).
    LoadPreparedSkin(m_bmpSpinArrowDown, IDB_EXT_2010_SPIN_ARROW_DOWN, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpSpinArrowUp, IDB_EXT_2010_SPIN_ARROW_UP, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpSpinButtonUp, IDB_EXT_2010_SPIN_BUTTON_UP, SkinPrep::Plain);
    LoadPreparedSkin(m_bmpSpinButtonDown, IDB_EXT_2010_SPIN_BUTTON_DOWN, SkinPrep::Plain);
}
