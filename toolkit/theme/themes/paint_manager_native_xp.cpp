// The native theme's identity, its construction (its own colours and the
// images of the ribbon parts and ribbon text fields the visual styles do
// not cover) and its colour scheme.
#include "toolkit/theme/themes/paint_manager_native_xp.h"

#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/themes/color_scheme_writer.h"
#include "toolkit/theme/themes/theme_values.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// The resource as stored; a resource that does not load leaves the image
// empty.
void LoadNative(CExtBitmap& bmp, UINT nId)
{
    // Both calls to Empty matter: the first drops whatever the image held, the second clears
    // anything a failed load may have left. A caller can therefore test IsEmpty alone to learn
    // whether the image is there.
    bmp.Empty();
    if (!bmp.LoadBitmapResource(MAKEINTRESOURCE(nId), RT_BITMAP, nullptr, false, false))
        bmp.Empty();
}

// Fills the array in list order, so the place of an id in the list is its index in the array. The
// index is not checked against N, so a list must not be longer than its array; a shorter list
// leaves the remaining elements as they were.
template <size_t N>
void LoadNativeSet(CExtBitmapCache (&arr)[N], std::initializer_list<UINT> ids)
{
    // The index advances even when a resource does not load. That slot stays empty and the later
    // images keep their places.
    size_t i = 0;
    for (UINT nId : ids)
        LoadNative(arr[i++], nId);
}

// 32 bits per pixel with the magenta key colour transparent.
void MakeNativeKeyed(CExtBitmap& bmp)
{
    // The conversion comes first because only 32-bit pixels have an alpha byte to carry the
    // transparency. An empty image, or one that cannot be converted, does not get its key pixels
    // replaced.
    if (!bmp.IsEmpty() && bmp.ConvertTo32Bpp())
        bmp.ReplaceColorRange(kMagentaKey, RGB(0, 0, 0), 0);
}

} // namespace

// Sets the colours, paddings and part indexes as plain values and loads each image through
// LoadNative, so a missing resource leaves one image empty and does not stop the rest. Some steps
// depend on earlier ones: copies, mirrored images and keyed images need their source loaded first.
CExtPaintManagerNativeXP::CExtPaintManagerNativeXP()
{
    // 1. How page containers, scrolling strips, bar backgrounds and shortcut
    // lists look in this theme.
    m_bPageCaptionAsPushButton = true;
    m_bPageItemBorder = true;
    m_bPageCaptionFlat = true;
    m_bScrollButtonsAsPushButtons = true;
    m_bBarClientDockerBackground = true;
    m_bShortcutItemsAsPushButtons = true;

    // 2. Ribbon text colours and fills.
    m_clrNativeRibbonTabText = RGB(40, 50, 120);
    AssignValues(m_arrClrNativeRibbonText, {RGB(40, 50, 120), RGB(128, 128, 128)});
    m_clrNativeRibbonGroupCaptionText = RGB(90, 100, 144);
    m_clrNativeRibbonTabRow = RGB(223, 233, 245);
    m_clrNativeQatbBelowBkgnd = RGB(223, 233, 245);

    // 3. The tab-row glass, the drop-down arrow and its white copy (the
    // magenta key pixels stay magenta).
    LoadNative(m_bmpNativeRibbonTabRowGlass, IDB_EXT_NATIVE_RIBBON_TAB_ROW_GLASS);
    LoadNative(m_bmpNativeDropDownArrow, IDB_EXT_NATIVE_DROP_DOWN_ARROW);
    // The adjustment works on a copy, so the coloured arrow stays as loaded. The magenta pixels
    // have to survive the whitening because MakeNativeKeyed finds them by that exact colour at the
    // end of the constructor.
    m_bmpNativeDropDownArrowLight = m_bmpNativeDropDownArrow;
    m_bmpNativeDropDownArrowLight.AdjustHLS(kMagentaKey, RGB(0, 0, 0), 0.0, 1.0, 0.0);

    // 4. Page and groups.
    m_nNativeRibbonGroupCaptionHeight = 17;
    LoadNative(m_bmpNativeRibbonGroupIconFrame, IDB_EXT_NATIVE_RIBBON_GROUP_ICON_FRAME);
    // The values are in RECT order: left, top, right, bottom. Here that is 1 pixel at the sides
    // and 2 at the top and bottom; the group padding below, {0, 0, 3, 0}, keeps 3 pixels at the
    // right edge alone.
    m_rcNativeRibbonPagePadding = {1, 2, 1, 2};
    LoadNative(m_bmpNativeRibbonPage, IDB_EXT_NATIVE_RIBBON_PAGE);
    m_rcNativeRibbonGroupPadding = {0, 0, 3, 0};
    LoadNative(m_bmpNativeRibbonGroup, IDB_EXT_NATIVE_RIBBON_GROUP);
    LoadNative(m_bmpNativeRibbonGroupHover, IDB_EXT_NATIVE_RIBBON_GROUP_HOVER);

    // 5. Collapsed groups, tabs, launchers and the file button.
    m_rcNativeRibbonGroupCollapsedPadding = {4, 4, 4, 4};
    // This set starts with the menu-open image and has no disabled one, so its indexes do not
    // match those of the launcher set below: normal is index 2 here and index 1 there.
    LoadNativeSet(m_arrBmpNativeRibbonGroupCollapsed,
                  {IDB_EXT_NATIVE_RIBBON_GROUP_COLLAPSED_MENU, IDB_EXT_NATIVE_RIBBON_GROUP_COLLAPSED_HOVER,
                   IDB_EXT_NATIVE_RIBBON_GROUP_COLLAPSED_NORMAL, IDB_EXT_NATIVE_RIBBON_GROUP_COLLAPSED_PUSHED});
    m_rcNativeRibbonTabPadding = {5, 5, 5, 5};
    LoadNativeSet(m_arrBmpNativeRibbonTab,
                  {IDB_EXT_NATIVE_RIBBON_TAB_HOT, IDB_EXT_NATIVE_RIBBON_TAB_SELECTED,
                   IDB_EXT_NATIVE_RIBBON_TAB_MENU_OPEN, IDB_EXT_NATIVE_RIBBON_TAB_SELECTED_HOT});
    m_rcNativeRibbonLauncherPadding = {1, 1, 1, 1};
    LoadNativeSet(m_arrBmpNativeRibbonLauncher,
                  {IDB_EXT_NATIVE_RIBBON_LAUNCHER_DISABLED, IDB_EXT_NATIVE_RIBBON_LAUNCHER_NORMAL,
                   IDB_EXT_NATIVE_RIBBON_LAUNCHER_HOVER, IDB_EXT_NATIVE_RIBBON_LAUNCHER_PUSHED});
    m_clrNativeFileButtonText = RGB(255, 255, 255);
    // Uneven on purpose of the values: 2 at the left, 3 at the top and right, 1 at the bottom.
    m_rcNativeFileButtonPadding = {2, 3, 3, 1};
    LoadNativeSet(m_arrBmpNativeFileButton, {IDB_EXT_NATIVE_FILE_BUTTON_NORMAL, IDB_EXT_NATIVE_FILE_BUTTON_TRACKED,
                                             IDB_EXT_NATIVE_FILE_BUTTON_PRESSED});

    // 6. Separators: 32 bits, magenta transparent, half as opaque.
    m_rcNativeRibbonSeparatorHPadding = {0, 0, 0, 0};
    m_rcNativeRibbonSeparatorVPadding = {0, 0, 0, 0};
    LoadNative(m_bmpNativeRibbonSeparatorH, IDB_EXT_NATIVE_RIBBON_SEPARATOR_H);
    LoadNative(m_bmpNativeRibbonSeparatorV, IDB_EXT_NATIVE_RIBBON_SEPARATOR_V);
    // The list holds pointers, so the loop changes the two members themselves and not copies of
    // them.
    for (CExtBitmap* pSeparator : {static_cast<CExtBitmap*>(&m_bmpNativeRibbonSeparatorH),
                                   static_cast<CExtBitmap*>(&m_bmpNativeRibbonSeparatorV)})
    {
        // Keying must precede the change of opacity, since it gives the image the alpha channel
        // that is then halved. Key pixels are at 0 already and stay invisible.
        MakeNativeKeyed(*pSeparator);
        pSeparator->AdjustAlpha(-0.5);
    }

    // 7. Ribbon buttons; the split button's drop-down halves are the mirror
    // images of its main halves.
    m_rcNativeRibbonButtonPadding = {3, 3, 3, 3};
    LoadNativeSet(m_arrBmpNativeRibbonButton, {IDB_EXT_NATIVE_RIBBON_BUTTON_HOT, IDB_EXT_NATIVE_RIBBON_BUTTON_PUSHED});
    m_rcNativeRibbonLargeButtonPadding = {3, 3, 3, 3};
    LoadNativeSet(m_arrBmpNativeRibbonLargeButton,
                  {IDB_EXT_NATIVE_RIBBON_LARGE_BUTTON_HOT, IDB_EXT_NATIVE_RIBBON_LARGE_BUTTON_PUSHED});
    m_rcNativeRibbonSplitMainPadding = {3, 3, 3, 3};
    m_rcNativeRibbonSplitArrowPadding = {3, 3, 3, 3};
    // Only the even slots are loaded from resources, 0 for hot and 2 for pushed; the loop below
    // derives the odd ones from them.
    LoadNative(m_arrBmpNativeRibbonSplitButton[0], IDB_EXT_NATIVE_RIBBON_SPLIT_HOT);
    LoadNative(m_arrBmpNativeRibbonSplitButton[2], IDB_EXT_NATIVE_RIBBON_SPLIT_PUSHED);
    // Slot 1 is made from slot 0 and slot 3 from slot 2, so both loads must come before this loop.
    // The flip is applied after the copy, which leaves the main half unmirrored.
    for (int i : {1, 3})
    {
        m_arrBmpNativeRibbonSplitButton[i] = m_arrBmpNativeRibbonSplitButton[i - 1];
        m_arrBmpNativeRibbonSplitButton[i].FlipHorizontal();
    }
    m_rcNativeRibbonLargeSplitTopPadding = {3, 3, 3, 3};
    m_rcNativeRibbonLargeSplitBottomPadding = {3, 3, 3, 3};
    LoadNativeSet(m_arrBmpNativeRibbonLargeSplit,
                  {IDB_EXT_NATIVE_RIBBON_LARGE_SPLIT_UPPER_HOT, IDB_EXT_NATIVE_RIBBON_LARGE_SPLIT_LOWER_HOT,
                   IDB_EXT_NATIVE_RIBBON_LARGE_SPLIT_UPPER_PUSHED, IDB_EXT_NATIVE_RIBBON_LARGE_SPLIT_LOWER_PUSHED});

    // 8. Tool groups.
    m_rcNativeToolGroupAlonePadding = {3, 3, 3, 3};
    LoadNativeSet(m_arrBmpNativeToolGroupAlone,
                  {IDB_EXT_NATIVE_TOOL_GROUP_ALONE_DISABLED, IDB_EXT_NATIVE_TOOL_GROUP_ALONE_NORMAL,
                   IDB_EXT_NATIVE_TOOL_GROUP_ALONE_HOVER, IDB_EXT_NATIVE_TOOL_GROUP_ALONE_PRESSED});
    // A side that faces a neighbour in the group has 2 pixels instead of 3: the right side of the
    // first button, both sides of a middle one and the left side of the last. The four sets share
    // one state order, so one state index serves them all.
    m_rcNativeToolGroupFirstPadding = {3, 3, 2, 3};
    LoadNativeSet(m_arrBmpNativeToolGroupFirst,
                  {IDB_EXT_NATIVE_TOOL_GROUP_FIRST_DISABLED, IDB_EXT_NATIVE_TOOL_GROUP_FIRST_NORMAL,
                   IDB_EXT_NATIVE_TOOL_GROUP_FIRST_HOVER, IDB_EXT_NATIVE_TOOL_GROUP_FIRST_PRESSED});
    m_rcNativeToolGroupMiddlePadding = {2, 3, 2, 3};
    LoadNativeSet(m_arrBmpNativeToolGroupMiddle,
                  {IDB_EXT_NATIVE_TOOL_GROUP_MIDDLE_DISABLED, IDB_EXT_NATIVE_TOOL_GROUP_MIDDLE_NORMAL,
                   IDB_EXT_NATIVE_TOOL_GROUP_MIDDLE_HOVER, IDB_EXT_NATIVE_TOOL_GROUP_MIDDLE_PRESSED});
    m_rcNativeToolGroupLastPadding = {2, 3, 3, 3};
    LoadNativeSet(m_arrBmpNativeToolGroupLast,
                  {IDB_EXT_NATIVE_TOOL_GROUP_LAST_DISABLED, IDB_EXT_NATIVE_TOOL_GROUP_LAST_NORMAL,
                   IDB_EXT_NATIVE_TOOL_GROUP_LAST_HOVER, IDB_EXT_NATIVE_TOOL_GROUP_LAST_PRESSED});

    // 9. Ribbon text fields.
    AssignValues(m_arrClrNativeTextFieldText, {RGB(0, 0, 0), RGB(128, 128, 128)});
    AssignValues(m_arrClrNativeTextFieldBorder, {RGB(176, 198, 222), RGB(228, 230, 234)});
    AssignValues(m_arrClrNativeTextFieldBkgnd, {RGB(243, 247, 252), RGB(250, 250, 250)});
    m_rcNativeTextFieldButtonPadding = {3, 3, 3, 3};
    LoadNative(m_bmpNativeTextFieldArrow, IDB_EXT_NATIVE_TEXT_FIELD_ARROW);
    // The disabled image takes slot 0, which shifts the others by one: image index 3, pressed, is
    // in slot 4.
    LoadNativeSet(m_arrBmpNativeTextFieldButton,
                  {IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_DISABLED, IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_NORMAL,
                   IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_HOT, IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_TRACKED,
                   IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_PRESSED});

    // 10. Gallery items and the in-ribbon gallery.
    m_nNativeGalleryItemPartHeight = 66;
    m_rcNativeGalleryItemPadding = {4, 4, 4, 4};
    // Selected and hot share part 1; an item that is both has part 2.
    AssignValues(m_arrNativeGalleryItemPartIndex, {1, 1, 2});
    // This image comes from a 2010 resource, unlike the others here. The flag below marks its
    // colours as already multiplied by their alpha, and is set only when the image has loaded.
    LoadNative(m_bmpNativeGalleryItem, IDB_EXT_2010_RIBBON_LARGE_BUTTON);
    if (!m_bmpNativeGalleryItem.IsEmpty())
        m_bmpNativeGalleryItem.SetPremultipliedFlag(true);
    // Each button has a pair, disabled then enabled, so the index is twice the button's number
    // plus 1 when enabled. With up, down and more as 0, 1 and 2, the enabled down glyph is 2 * 1 +
    // 1 = 3.
    LoadNativeSet(m_arrBmpNativeGalleryGlyph,
                  {IDB_EXT_NATIVE_GALLERY_GLYPH_UP_DISABLED, IDB_EXT_NATIVE_GALLERY_GLYPH_UP,
                   IDB_EXT_NATIVE_GALLERY_GLYPH_DOWN_DISABLED, IDB_EXT_NATIVE_GALLERY_GLYPH_DOWN,
                   IDB_EXT_NATIVE_GALLERY_GLYPH_MORE_DISABLED, IDB_EXT_NATIVE_GALLERY_GLYPH_MORE});
    AssignValues(m_arrClrNativeRibbonGallery,
                 {RGB(185, 208, 237), RGB(212, 230, 248), RGB(185, 208, 237), RGB(236, 243, 251), RGB(212, 230, 248)});
    m_rcNativeRibbonGalleryPadding = {4, 4, 4, 4};
    m_nNativeGalleryScrollButtonPartHeight = 21;
    // Maps a state to a part of the button image. Disabled is the first state but uses the last
    // part, 4; normal, hot and pressed use 1, 2 and 3.
    AssignValues(m_arrNativeGalleryScrollButtonPartIndex, {4, 1, 2, 3});
    LoadNative(m_bmpNativeGalleryScrollDown, IDB_EXT_NATIVE_GALLERY_SCROLL_DOWN);
    LoadNative(m_bmpNativeGalleryScrollUp, IDB_EXT_NATIVE_GALLERY_SCROLL_UP);
    LoadNative(m_bmpNativeGalleryScrollMore, IDB_EXT_NATIVE_GALLERY_MORE);

    // 11. The application-menu frame: 32 bits, magenta transparent.
    m_rcNativeAppMenuFramePadding = {6, 7, 6, 28};
    LoadNative(m_bmpNativeAppMenuFrame, IDB_EXT_NATIVE_APP_MENU_FRAME);
    MakeNativeKeyed(m_bmpNativeAppMenuFrame);

    // The arrows the painters draw: keyed copies, so that the magenta
    // ground does not show around the glyph.
    m_bmpNativeDropDownArrowKeyed = m_bmpNativeDropDownArrow;
    MakeNativeKeyed(m_bmpNativeDropDownArrowKeyed);
    // The source is the white arrow with its magenta ground intact, so keying removes the ground
    // and leaves the white glyph. The unkeyed member is not touched.
    m_bmpNativeDropDownArrowLightKeyed = m_bmpNativeDropDownArrowLight;
    MakeNativeKeyed(m_bmpNativeDropDownArrowLightKeyed);
}

// The images are members held by value, so their own destructors release them.
CExtPaintManagerNativeXP::~CExtPaintManagerNativeXP() = default;

UINT CExtPaintManagerNativeXP::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_NATIVE_XP;
}

// Runs the base scheme first and then puts this theme's entries for 1021 to 1030 on top. On a
// screen of 8 bits per pixel or fewer, or without a recognised style, those entries are left as
// the base set them.
void CExtPaintManagerNativeXP::SetupThemeColors()
{
    CExtPaintManager::SetupThemeColors();
    ColorSchemeWriter map(*this);
    if (GetThemeScreenBitsPerPixel() > 8 && IsStyleThemed())
    {
        // IsStyleThemed has already ruled out kind 0, so the fallback below serves only kinds
        // outside 1 to 6.
        const int nKind = GetVisualStyleKind();
        // Columns: kinds 1 and 4 to 6, kind 2, kind 3.
        struct KnownColors
        {
            int nId;
            COLORREF arrClr[3];
        };
        // One row per colour id and one column per group of styles; a new row needs all three
        // colours, as a missing one would become black.
        static const KnownColors s_arrKnown[] = {
            {1021, {RGB(123, 162, 231), RGB(204, 217, 173), RGB(196, 200, 212)}},
            {1022, {RGB(99, 117, 214), RGB(165, 189, 132), RGB(177, 179, 200)}},
            {1023, {RGB(33, 93, 198), RGB(86, 102, 45), RGB(63, 61, 61)}},
            {1024, {RGB(66, 142, 255), RGB(114, 146, 29), RGB(126, 124, 124)}},
            {1025, {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)}},
            {1026, {RGB(66, 142, 255), RGB(224, 231, 184), RGB(230, 230, 230)}},
            {1027, {RGB(255, 255, 255), RGB(255, 252, 236), RGB(255, 255, 255)}},
            {1028, {RGB(0, 73, 181), RGB(119, 140, 64), RGB(119, 119, 146)}},
            {1029, {RGB(198, 211, 247), RGB(224, 231, 184), RGB(214, 215, 224)}},
            {1030, {RGB(41, 93, 206), RGB(150, 168, 103), RGB(180, 182, 199)}},
        };
        // Kind 5 gives column 0, kind 2 column 1 and kind 3 column 2; kind 7 gives -1, which must
        // not index the table and leads to the mixes instead.
        const int nColumn = (nKind == 1 || (nKind >= 4 && nKind <= 6)) ? 0 : nKind == 2 ? 1 : nKind == 3 ? 2 : -1;
        if (nColumn >= 0)
        {
            for (const KnownColors& known : s_arrKnown)
                map.Color({known.nId}, known.arrClr[nColumn]);
        }
        else
        {
            // Any other style: mixes of the table's system colours.
            const auto tc = [&](int n) { return map.Table(n); };
            // Several ids mix the same pair and differ only in weight: 1021 and 1029 use entries 3
            // and 5 at 128 and 92, 1023 and 1024 use 13 and 8 at 192 and 240. These results follow
            // the system colours, while the table above is fixed.
            map.Color({1021}, BlendColors(tc(3), tc(5), 128));
            map.Color({1022}, BlendColors(tc(2), tc(5), 192));
            map.Color({1023}, BlendColors(tc(13), tc(8), 192));
            map.Color({1024}, BlendColors(tc(13), tc(8), 240));
            map.Color({1025}, tc(14));
            map.Color({1026}, BlendColors(tc(14), tc(13), 128));
            map.Color({1027}, tc(5));
            map.Color({1028}, tc(2));
            map.Color({1029}, BlendColors(tc(3), tc(5), 92));
            map.Color({1030}, BlendColors(tc(2), tc(5), 92));
        }
    }
    // Stands outside the condition so that it is set in every case, and comes last so that it
    // reads the finished scheme.
    m_clrShortcutItemText = GetColor(COLOR_BTNTEXT);
}

// Both conditions are needed, and the kind is not asked for while visual styles are off. Callers
// that index by kind can rely on a nonzero value after true.
bool CExtPaintManagerNativeXP::IsStyleThemed()
{
    return g_PaintManager.m_UxTheme.IsAppThemed() && GetVisualStyleKind() != 0;
}

COLORREF CExtPaintManagerNativeXP::GetMenuBackgroundColor(CObject* pHelperSrc, LPARAM lParam)
{
    // Tests only whether visual styles are on, not IsStyleThemed, so a style of kind 0 also gets
    // the system's menu colour here.
    if (g_PaintManager.m_UxTheme.IsAppThemed())
        return ::GetSysColor(COLOR_MENU);
    return CExtPaintManager::GetMenuBackgroundColor(pHelperSrc, lParam);
}

// The animation kind is ignored; the class of the helper object and the state of the desktop
// decide. The result is the address of a shared parameter object, never null, and the caller does
// not own it.
const CExtAnimationParameters* CExtPaintManagerNativeXP::GetAnimationParameters(int, CObject* pHelperSrc,
                                                                                const CExtAnimationClient*, LPARAM)
{
    // All the conditions must hold for the animated set, whose 7 steps of 40 ms last 280 ms in
    // total. With composition off, even buttons get the set without animation.
    if (g_PaintManager.m_bOsWin2000Plus && g_PaintManager.m_DWM.IsCompositionEnabled() &&
        (IsKindOfClassNamed(pHelperSrc, ext_class_name::kButton) ||
         IsKindOfClassNamed(pHelperSrc, ext_class_name::kSpinWnd)))
        return &g_AnimationParameters7x40;
    return &g_AnimationParametersNone;
}
