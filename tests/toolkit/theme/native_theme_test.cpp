// The native visual-styles theme: its own members and images after
// construction (and with its resources hidden), its colour scheme, and its
// push buttons, bar caption buttons, hosted menu fields and application-menu
// frame, painted through a scripted visual style (the visual styles are off
// under Wine, so both paths are driven here) and, without control theming,
// as the base look.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "hiding_resource_manager.h"
#include "named_stand_ins.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/paint_menu_items.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/res/skin_catalog.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace native_theme_test {

namespace {

using namespace button_paint;
using Data = CExtPaintManager::PushButtonPaintData;
using PartsAndStates = std::vector<std::pair<int, int>>;

// Searches the skin catalogue from the front and returns a pointer into that table, so the caller
// neither owns nor frees it. An id that isn't listed gives a null pointer, which callers must
// check before reading the width or height.
const SkinImageInfo* CatalogEntryOf(UINT nId)
{
    // Iterates by reference because the address of the entry is returned; a by-value loop variable
    // would be gone once the function ends.
    for (const SkinImageInfo& info : g_arrSkinImages)
        if (info.nId == nId)
            return &info;
    // Reached when no entry has this id, including when the catalogue is empty.
    return nullptr;
}

// One row of the image table. It holds a way to reach the member rather than the bitmap itself, so
// the same rows serve a manager built with its resources and one built while they are hidden.
struct NativeImage
{
    // Source text of the member expression, printed when a check on this row fails.
    const char* pszMember;
    // Returns a reference into the manager passed in, so the result is valid no longer than that
    // manager.
    std::function<CExtBitmap&(CExtPaintManagerNativeXP&)> image;
    UINT nId;
};

// The member text is pasted after "pm.", which lets it name an array element such as
// m_arrBmpNativeRibbonTab[2]; a pointer to member could not do that. The same text is turned into
// the string for messages, and the lambda captures nothing.
#define NATIVE_IMAGE(member, id)                                                            \
    {                                                                                       \
#member, [](CExtPaintManagerNativeXP & pm) -> CExtBitmap& { return pm.member; }, id \
    }

// Every image member with the resource it is loaded from (the mirrored split
// halves and the white arrow are copies, checked on their own).
std::vector<NativeImage> NativeImages()
{
    // Arrays are often sampled rather than listed in full, and the ids follow the index: element 0
    // of the text field button is 29850 and element 4 is 29854. The small split button is the
    // exception, with elements 0 and 2 on adjacent ids 29827 and 29828, because 1 and 3 are made
    // by mirroring. The gallery scroll images also need care: up is 29857, while down is 29855.
    return {
        NATIVE_IMAGE(m_bmpNativeTextFieldArrow, 29849),
        NATIVE_IMAGE(m_arrBmpNativeTextFieldButton[0], 29850),
        NATIVE_IMAGE(m_arrBmpNativeTextFieldButton[4], 29854),
        NATIVE_IMAGE(m_bmpNativeRibbonTabRowGlass, 29812),
        NATIVE_IMAGE(m_bmpNativeDropDownArrow, 29813),
        NATIVE_IMAGE(m_bmpNativeRibbonPage, 29800),
        NATIVE_IMAGE(m_bmpNativeRibbonGroup, 29801),
        NATIVE_IMAGE(m_bmpNativeRibbonGroupHover, 29802),
        NATIVE_IMAGE(m_bmpNativeRibbonGroupIconFrame, 29803),
        NATIVE_IMAGE(m_arrBmpNativeRibbonGroupCollapsed[0], 29804),
        NATIVE_IMAGE(m_arrBmpNativeRibbonGroupCollapsed[3], 29807),
        NATIVE_IMAGE(m_arrBmpNativeRibbonTab[0], 29808),
        NATIVE_IMAGE(m_arrBmpNativeRibbonTab[1], 29809),
        NATIVE_IMAGE(m_arrBmpNativeRibbonTab[2], 29810),
        NATIVE_IMAGE(m_arrBmpNativeRibbonTab[3], 29811),
        NATIVE_IMAGE(m_arrBmpNativeRibbonLauncher[0], 29814),
        NATIVE_IMAGE(m_arrBmpNativeRibbonLauncher[3], 29817),
        NATIVE_IMAGE(m_arrBmpNativeFileButton[0], 29818),
        NATIVE_IMAGE(m_arrBmpNativeFileButton[2], 29820),
        NATIVE_IMAGE(m_bmpNativeRibbonSeparatorH, 29821),
        NATIVE_IMAGE(m_bmpNativeRibbonSeparatorV, 29822),
        NATIVE_IMAGE(m_arrBmpNativeRibbonButton[0], 29823),
        NATIVE_IMAGE(m_arrBmpNativeRibbonButton[1], 29824),
        NATIVE_IMAGE(m_arrBmpNativeRibbonLargeButton[0], 29825),
        NATIVE_IMAGE(m_arrBmpNativeRibbonLargeButton[1], 29826),
        NATIVE_IMAGE(m_arrBmpNativeRibbonSplitButton[0], 29827),
        NATIVE_IMAGE(m_arrBmpNativeRibbonSplitButton[2], 29828),
        NATIVE_IMAGE(m_arrBmpNativeRibbonLargeSplit[0], 29829),
        NATIVE_IMAGE(m_arrBmpNativeRibbonLargeSplit[1], 29830),
        NATIVE_IMAGE(m_arrBmpNativeRibbonLargeSplit[3], 29832),
        NATIVE_IMAGE(m_arrBmpNativeToolGroupAlone[0], 29833),
        NATIVE_IMAGE(m_arrBmpNativeToolGroupAlone[3], 29836),
        NATIVE_IMAGE(m_arrBmpNativeToolGroupFirst[0], 29837),
        NATIVE_IMAGE(m_arrBmpNativeToolGroupMiddle[2], 29843),
        NATIVE_IMAGE(m_arrBmpNativeToolGroupLast[3], 29848),
        NATIVE_IMAGE(m_bmpNativeGalleryItem, 29978),
        NATIVE_IMAGE(m_bmpNativeGalleryScrollUp, 29857),
        NATIVE_IMAGE(m_bmpNativeGalleryScrollDown, 29855),
        NATIVE_IMAGE(m_bmpNativeGalleryScrollMore, 29856),
        NATIVE_IMAGE(m_arrBmpNativeGalleryGlyph[0], 29858),
        NATIVE_IMAGE(m_arrBmpNativeGalleryGlyph[3], 29861),
        NATIVE_IMAGE(m_arrBmpNativeGalleryGlyph[5], 29863),
        NATIVE_IMAGE(m_bmpNativeAppMenuFrame, 29864),
    };
}

// Compares all four edges. The test against FALSE turns the Windows BOOL into a bool for the
// expectation macros.
bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

// The manager is deliberately not passed to Prepare here, so what is checked is the work of the
// constructor alone: flags, colours, metrics, paddings, then the images and the ones derived from
// them.
TEST(NativeTheme, MembersAfterConstruction)
{
    CExtPaintManagerNativeXP pm;
    // The page, scrolling-strip, docker and shortcut flags of the base.
    EXPECT_TRUE(pm.m_bPageCaptionAsPushButton && pm.m_bPageItemBorder && pm.m_bPageCaptionFlat);
    EXPECT_TRUE(pm.m_bScrollButtonsAsPushButtons && pm.m_bBarClientDockerBackground &&
                pm.m_bShortcutItemsAsPushButtons);

    EXPECT_EQ(RGB(40, 50, 120), pm.m_clrNativeRibbonTabText);
    EXPECT_EQ(RGB(128, 128, 128), pm.m_arrClrNativeRibbonText[1]);
    EXPECT_EQ(RGB(90, 100, 144), pm.m_clrNativeRibbonGroupCaptionText);
    EXPECT_EQ(RGB(223, 233, 245), pm.m_clrNativeQatbBelowBkgnd);
    EXPECT_EQ(RGB(176, 198, 222), pm.m_arrClrNativeTextFieldBorder[0]);
    EXPECT_EQ(RGB(250, 250, 250), pm.m_arrClrNativeTextFieldBkgnd[1]);
    EXPECT_EQ(RGB(236, 243, 251), pm.m_arrClrNativeRibbonGallery[3]);
    EXPECT_EQ(RGB(255, 255, 255), pm.m_clrNativeFileButtonText);
    EXPECT_EQ(17, pm.m_nNativeRibbonGroupCaptionHeight);
    EXPECT_EQ(66, pm.m_nNativeGalleryItemPartHeight);
    EXPECT_EQ(21, pm.m_nNativeGalleryScrollButtonPartHeight);
    EXPECT_EQ(1, pm.m_arrNativeGalleryItemPartIndex[1]);
    EXPECT_EQ(2, pm.m_arrNativeGalleryItemPartIndex[2]);
    EXPECT_EQ(4, pm.m_arrNativeGalleryScrollButtonPartIndex[0]);
    EXPECT_EQ(3, pm.m_arrNativeGalleryScrollButtonPartIndex[3]);
    // Rectangles are written left, top, right, bottom, so the application menu's 28 is its bottom
    // edge. The name travels with the values so that a failure in the loop below says which
    // padding differs.
    const struct
    {
        const char* pszName;
        RECT rcActual;
        RECT rcExpected;
    } paddings[] = {
        {"page", pm.m_rcNativeRibbonPagePadding, {1, 2, 1, 2}},
        {"group", pm.m_rcNativeRibbonGroupPadding, {0, 0, 3, 0}},
        {"file button", pm.m_rcNativeFileButtonPadding, {2, 3, 3, 1}},
        {"first tool-group member", pm.m_rcNativeToolGroupFirstPadding, {3, 3, 2, 3}},
        {"middle tool-group member", pm.m_rcNativeToolGroupMiddlePadding, {2, 3, 2, 3}},
        {"last tool-group member", pm.m_rcNativeToolGroupLastPadding, {2, 3, 3, 3}},
        {"application menu", pm.m_rcNativeAppMenuFramePadding, {6, 7, 6, 28}},
        {"separator", pm.m_rcNativeRibbonSeparatorVPadding, {0, 0, 0, 0}},
    };
    for (const auto& padding : paddings)
        EXPECT_TRUE(SameRect(padding.rcExpected, padding.rcActual)) << padding.pszName;

    for (const NativeImage& member : NativeImages())
    {
        const SkinImageInfo* pInfo = CatalogEntryOf(member.nId);
        // An assertion rather than an expectation, because the following lines dereference the
        // entry.
        ASSERT_NE(nullptr, pInfo) << member.nId;
        // Only the dimensions are compared with the catalogue, so two resources of equal size
        // would not be told apart by this loop. The pixel checks further down cover the derived
        // images.
        const CSize size = member.image(pm).GetSize();
        EXPECT_EQ(pInfo->nWidth, size.cx) << member.pszMember << " from " << member.nId;
        EXPECT_EQ(pInfo->nHeight, size.cy) << member.pszMember << " from " << member.nId;
    }

    // The white arrow: every pixel but the magenta key ones made white.
    const CExtBitmap& arrow = pm.m_bmpNativeDropDownArrow;
    const CExtBitmap& light = pm.m_bmpNativeDropDownArrowLight;
    // Both images are read at the same coordinates below, so unequal sizes must stop the test
    // first.
    ASSERT_TRUE(arrow.GetSize() == light.GetSize());
    // Counts the key pixels to prove that the image has some. Without the count, an arrow with no
    // magenta would pass the loop and the rule for key pixels would go untested.
    int nKeyPixels = 0;
    for (int y = 0; y < arrow.GetSize().cy; ++y)
        for (int x = 0; x < arrow.GetSize().cx; ++x)
        {
            // The source image decides which pixels are key ones; the light copy must keep them
            // magenta, as turning them white would fill in the arrow's background.
            const bool bKey = arrow.GetPixelColor(x, y) == RGB(255, 0, 255);
            nKeyPixels += bKey;
            EXPECT_EQ(bKey ? RGB(255, 0, 255) : RGB(255, 255, 255), light.GetPixelColor(x, y)) << x << "," << y;
        }
    EXPECT_GT(nKeyPixels, 0);

    // The drop-down halves of the split button: the main halves mirrored.
    for (int nMain : {0, 2})
    {
        // Elements 0 and 2 are main halves, and each mirror sits directly after its source, at 1
        // and 3.
        const CExtBitmap& main = pm.m_arrBmpNativeRibbonSplitButton[nMain];
        const CExtBitmap& mirror = pm.m_arrBmpNativeRibbonSplitButton[nMain + 1];
        ASSERT_TRUE(main.GetSize() == mirror.GetSize());
        // Column x of the main half must reappear at cx - 1 - x. In an image 10 wide, column 0 is
        // compared with column 9 and column 9 with column 0, while rows keep their order.
        const int cx = main.GetSize().cx;
        int nDiffering = 0;
        for (int y = 0; y < main.GetSize().cy; ++y)
            for (int x = 0; x < cx; ++x)
            {
                EXPECT_EQ(main.GetPixelColor(x, y), mirror.GetPixelColor(cx - 1 - x, y)) << nMain << ": " << x;
                // Compares the same column in both halves, unlike the line above. A plain copy
                // would leave this count at zero.
                nDiffering += main.GetPixelColor(x, y) != mirror.GetPixelColor(x, y);
            }
        EXPECT_GT(nDiffering, 0) << "an asymmetric image, so that the mirror shows";
    }

    // The separators: 32 bits, magenta transparent, the rest half opaque.
    for (const CExtBitmap* pSeparator : {&pm.m_bmpNativeRibbonSeparatorH, &pm.m_bmpNativeRibbonSeparatorV})
    {
        EXPECT_EQ(32, pSeparator->GetBitsPerPixel());
        // Each variable starts far from its expected value, 255 against 0 and 0 against 128, so a
        // call that leaves the output untouched makes the check fail.
        BYTE nEndAlpha = 255, nMiddleAlpha = 0;
        pSeparator->GetPixelColor(0, 0, &nEndAlpha);
        const CSize size = pSeparator->GetSize();
        // The integer halves of the size pick a pixel in the middle of either separator, the
        // horizontal or the vertical one, without fixed coordinates.
        pSeparator->GetPixelColor(size.cx / 2, size.cy / 2, &nMiddleAlpha);
        EXPECT_EQ(0, nEndAlpha);
        // One step of tolerance, since half of the 0 to 255 range has no exact whole value: 127,
        // 128 and 129 are accepted.
        EXPECT_NEAR(128, nMiddleAlpha, 1);
    }
    EXPECT_TRUE(pm.m_bmpNativeGalleryItem.IsPremultiplied());
    // The application-menu frame: 32 bits with its magenta centre
    // transparent; every other image as stored (the arrow stays 24-bit).
    EXPECT_EQ(32, pm.m_bmpNativeAppMenuFrame.GetBitsPerPixel());
    // Starts opaque so that the zero expected below must come from the image.
    BYTE nCentreAlpha = 255;
    // Column 31, row 15 lies beyond the frame's left padding of 6 and top padding of 7, so it
    // falls in the centre and not on the border.
    pm.m_bmpNativeAppMenuFrame.GetPixelColor(31, 15, &nCentreAlpha);
    EXPECT_EQ(0, nCentreAlpha);
    EXPECT_EQ(24, pm.m_bmpNativeDropDownArrow.GetBitsPerPixel());
    EXPECT_FALSE(pm.m_bmpNativeRibbonPage.IsPremultiplied());
}

// Construction has to finish when no image can be loaded. The images and the copies derived from
// them stay empty, while paddings and colours, which need no resource, still get their values.
TEST(NativeTheme, ConstructionWithHiddenResourcesLeavesImagesEmpty)
{
    // The ids from 29800 to 29864 are hidden, both ends included. The gallery item image, 29978,
    // lies outside that run and is added separately, so the set covers each id in the image table.
    std::set<UINT> setHidden;
    for (UINT nId = 29800; nId <= 29864; ++nId)
        setHidden.insert(nId);
    setHidden.insert(29978);
    // Must be in place before the manager is declared, because the images are loaded during
    // construction. Declared first, it is also destroyed last.
    const ScopedResourceManager scope(new CHidingResourceManager(setHidden));
    CExtPaintManagerNativeXP pm;
    for (const NativeImage& member : NativeImages())
        EXPECT_TRUE(member.image(pm).IsEmpty()) << member.pszMember;
    // The light arrow and the mirrored half are not in the table, as they come from other members.
    // With an empty source, the result has to be empty too.
    EXPECT_TRUE(pm.m_bmpNativeDropDownArrowLight.IsEmpty());
    EXPECT_TRUE(pm.m_arrBmpNativeRibbonSplitButton[1].IsEmpty());
    EXPECT_TRUE(SameRect(RECT{6, 7, 6, 28}, pm.m_rcNativeAppMenuFramePadding));
    EXPECT_EQ(RGB(243, 247, 252), pm.m_arrClrNativeTextFieldBkgnd[0]);
}

// ---- colour scheme ---------------------------------------------------------------

// The kind of visual style the themes see and the screen depth, for one test.
class StylePin
{
public:
    // Remembers the global kind before changing it. The kind lives in the shared g_PaintManager
    // and the depth in a process-wide override, so both would otherwise carry over into later
    // tests.
    StylePin(int nKind, int nBitsPerPixel) : m_nSavedKind(g_PaintManager.m_nVisualStyle)
    {
        g_PaintManager.m_nVisualStyle = nKind;
        SetThemeScreenBitsPerPixelOverride(nBitsPerPixel);
    }
    // Runs when the scope is left, also after a failed assertion returns early. The kind goes back
    // to its saved value but the depth override goes to 0, so a pin placed inside another would
    // also end the outer one's depth.
    ~StylePin()
    {
        g_PaintManager.m_nVisualStyle = m_nSavedKind;
        SetThemeScreenBitsPerPixelOverride(0);
    }

private:
    int m_nSavedKind;
};

// Covers three routes: the fixed tables for known kinds, mixes of system colours for other kinds,
// and the colours of the base manager at low depth or without visual styles.
TEST(NativeTheme, ColourSchemeByVisualStyleKind)
{
    fake_visual_style::Scope styles(true);
    // The reference for the last part of the test: a plain base manager prepared in the same way
    // as the native ones.
    CExtPaintManager base;
    Prepare(base);
    // Position i here belongs to position i in each expected row, so ids and colours must be
    // reordered together.
    const int arrIds[10] = {1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030};
    const struct
    {
        int nKind;
        COLORREF arrExpected[10];
    } known[] = {
        {1,
         {RGB(123, 162, 231), RGB(99, 117, 214), RGB(33, 93, 198), RGB(66, 142, 255), RGB(255, 255, 255),
          RGB(66, 142, 255), RGB(255, 255, 255), RGB(0, 73, 181), RGB(198, 211, 247), RGB(41, 93, 206)}},
        {2,
         {RGB(204, 217, 173), RGB(165, 189, 132), RGB(86, 102, 45), RGB(114, 146, 29), RGB(255, 255, 255),
          RGB(224, 231, 184), RGB(255, 252, 236), RGB(119, 140, 64), RGB(224, 231, 184), RGB(150, 168, 103)}},
        {3,
         {RGB(196, 200, 212), RGB(177, 179, 200), RGB(63, 61, 61), RGB(126, 124, 124), RGB(255, 255, 255),
          RGB(230, 230, 230), RGB(255, 255, 255), RGB(119, 119, 146), RGB(214, 215, 224), RGB(180, 182, 199)}},
    };
    // Kinds 1, 4 and 6 share the first table, so its row runs three times; kinds 2 and 3 run once
    // each. Every pass builds a new manager, so no colour can be left over from the kind before.
    for (const auto& c : known)
        for (int nKind : c.nKind == 1 ? std::vector<int>{1, 4, 6} : std::vector<int>{c.nKind})
        {
            CExtPaintManagerNativeXP pm;
            Prepare(pm);
            // The kind is pinned after the preparation, which detects it.
            StylePin pin(nKind, 32);
            // Called explicitly so that the colours are worked out again from the pinned kind and
            // depth.
            pm.SetupThemeColors();
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(c.arrExpected[i], pm.GetColor(arrIds[i])) << "kind " << nKind << ", id " << arrIds[i];
            // The shortcut text is a copy taken from the colour table, so it has to agree with the
            // table after the scheme is set up.
            EXPECT_EQ(pm.GetColor(COLOR_BTNTEXT), pm.m_clrShortcutItemText);
        }
    // Any other kind: mixes of the system colours, here spot-checked
    // against the colour arithmetic.
    {
        CExtPaintManagerNativeXP pm;
        Prepare(pm);
        // Kind 7 is in none of the fixed tables, which forces the computed route at full depth.
        StylePin pin(7, 32);
        pm.SetupThemeColors();
        // Expected values are worked out from the live system colours instead of being literals,
        // so the check holds whatever palette the desktop uses. The last argument of the blend
        // differs by id: 128 here, 92 for id 1030.
        EXPECT_EQ(CExtPaintManager::BlendColors(::GetSysColor(3), ::GetSysColor(5), 128), pm.GetColor(1021));
        EXPECT_EQ(CExtPaintManager::BlendColors(::GetSysColor(2), ::GetSysColor(5), 92), pm.GetColor(1030));
        EXPECT_EQ(::GetSysColor(14), pm.GetColor(1025));
        EXPECT_EQ(::GetSysColor(2), pm.GetColor(1028));
    }
    // At 8 bits per pixel, and without visual styles, the base colours.
    for (bool bStyles : {true, false})
    {
        // Nested in the outer scope, which has styles on, so that the second pass can turn them
        // off.
        fake_visual_style::Scope inner(bStyles);
        CExtPaintManagerNativeXP pm;
        Prepare(pm);
        // The kind stays 1 in both passes and a single condition is spoiled each time: styles on
        // at 8 bits, then styles off at 32 bits. Either one alone must be enough to give up the
        // blue table's first entry, RGB(123, 162, 231), for the base colour.
        StylePin pin(1, bStyles ? 8 : 32);
        pm.SetupThemeColors();
        for (int nId : arrIds)
            EXPECT_EQ(base.GetColor(nId), pm.GetColor(nId)) << (bStyles ? "8 bits" : "no styles") << ", id " << nId;
        EXPECT_EQ(pm.GetColor(COLOR_BTNTEXT), pm.m_clrShortcutItemText);
    }
}

// ---- push buttons ----------------------------------------------------------------

LEILAO_NAMED_CLASS(CExtMenuControlBar, CObject)
LEILAO_NAMED_CLASS(CExtToolControlBar, CObject)
LEILAO_NAMED_CLASS(CExtPopupMenuWnd, CObject)
LEILAO_NAMED_BAR_BUTTON(CExtBarButton)

const RECT kButton = {10, 10, 90, 40};

// Builds the normal state from which the cases start: enabled, with no text and no icon, on the
// shared button rectangle. A null owner stands for a dialog button. The flags are positional, so
// the calls that need another state set named members on the result.
Data MakeNativeButton(CObject* pOwner)
{
    return Data(pOwner, true, kButton, "", nullptr, false, false, false, false, true, true, false, false, 1 | 8);
}

// One painting case: who owns the button, how the normal record is changed, and which visual-style
// parts must be drawn.
struct NativeButtonCase
{
    const char* pszCase;
    int nOwner; // 0 none, 1 tool-bar button, 3 popup menu
    // Applied to a new record, so a case need only set what differs from the normal state.
    std::function<void(Data&)> setUp;
    const wchar_t* pszClass;
    // Part and state pairs in the order they are drawn. An empty list means that nothing may be
    // drawn through the visual style; the class name is then not compared.
    PartsAndStates parts;
};

// Drives one manager through all the cases and compares the recorded drawing calls instead of
// pixels. The owner selects the theme class, the drop-down flags select the parts, and the
// remaining flags select the state.
TEST(NativeTheme, PushButtonPartsByOwnerAndState)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    fake_visual_style::Scope styles(true);
    CExtToolControlBar toolBar;
    CExtBarButton barButton;
    // The button itself says nothing about its surroundings; the painter has to ask for its bar
    // and recognise that by its run-time class.
    barButton.m_pBar = &toolBar;
    CExtPopupMenuWnd popup;
    auto dropDown = [](Data& d) { d.m_bDropDown = true; };
    // A split button needs both flags. With the first alone it is an ordinary drop-down button,
    // whose main part is 2 instead of 3.
    auto split = [](Data& d) {
        d.m_bDropDown = true;
        d.m_bSplitDropDown = true;
    };
    const std::vector<NativeButtonCase> cases = {
        {"dialog button, normal", 0, [](Data&) {}, L"BUTTON", {{1, 1}}},
        {"dialog button, hovered", 0, [](Data& d) { d.m_bHover = true; }, L"BUTTON", {{1, 2}}},
        {"dialog button, pushed", 0, [](Data& d) { d.m_bPushed = true; }, L"BUTTON", {{1, 3}}},
        {"dialog button, indeterminate", 0, [](Data& d) { d.m_bIndeterminate = true; }, L"BUTTON", {{1, 3}}},
        {"dialog button, drop-down part pushed",
         0,
         [](Data& d) { d.m_bDropDownPartPushed = true; },
         L"BUTTON",
         {{1, 3}}},
        {"dialog button, disabled", 0, [](Data& d) { d.m_bEnabled = false; }, L"BUTTON", {{1, 4}}},
        {"dialog button, default", 0, [](Data& d) { d.m_bDefaultButton = true; }, L"BUTTON", {{1, 5}}},
        {"dialog button, focused", 0, [](Data& d) { d.m_bDrawFocusRect = true; }, L"BUTTON", {{1, 5}}},
        {"tool-bar button, normal", 1, [](Data&) {}, L"TOOLBAR", {{1, 1}}},
        {"tool-bar button, hovered", 1, [](Data& d) { d.m_bHover = true; }, L"TOOLBAR", {{1, 2}}},
        {"tool-bar button, checked", 1, [](Data& d) { d.m_bChecked = true; }, L"TOOLBAR", {{1, 5}}},
        {"tool-bar button, hovered and checked",
         1,
         [](Data& d) {
             // Hovered and checked together have a state of their own, 6, instead of one flag
             // overriding the other: hovered alone gives 2 and checked alone gives 5.
             d.m_bChecked = true;
             d.m_bHover = true;
         },
         L"TOOLBAR",
         {{1, 6}}},
        {"tool-bar button, pushed", 1, [](Data& d) { d.m_bPushed = true; }, L"TOOLBAR", {{1, 3}}},
        {"tool-bar button, disabled", 1, [](Data& d) { d.m_bEnabled = false; }, L"TOOLBAR", {{1, 4}}},
        {"split, normal", 1, split, L"TOOLBAR", {{3, 1}, {4, 1}}},
        {"split, hovered",
         1,
         [&](Data& d) {
             split(d);
             // Hovering affects both halves, so the main part and the drop-down part are each
             // drawn in state 2.
             d.m_bHover = true;
         },
         L"TOOLBAR",
         {{3, 2}, {4, 2}}},
        {"split, drop-down part pushed",
         1,
         [&](Data& d) {
             split(d);
             // The one case where the halves differ: the drop-down half is pushed, state 3, while
             // the main half is merely shown as hovered, state 2.
             d.m_bDropDownPartPushed = true;
         },
         L"TOOLBAR",
         {{3, 2}, {4, 3}}},
        {"split, checked",
         1,
         [&](Data& d) {
             split(d);
             d.m_bChecked = true;
         },
         L"TOOLBAR",
         {{3, 5}, {4, 5}}},
        {"split, disabled",
         1,
         [&](Data& d) {
             split(d);
             d.m_bEnabled = false;
         },
         L"TOOLBAR",
         {{3, 4}, {4, 4}}},
        {"drop-down button", 1, dropDown, L"TOOLBAR", {{2, 1}, {4, 1}}},
        {"drop-down button, disabled",
         1,
         [&](Data& d) {
             // A drop-down button that isn't split still draws two parts, 2 and then 4, and
             // disabling it puts both in state 4.
             dropDown(d);
             d.m_bEnabled = false;
         },
         L"TOOLBAR",
         {{2, 4}, {4, 4}}},
        {"drop-down part without arrow",
         1,
         [&](Data& d) {
             dropDown(d);
             // Without the arrow the drop-down button in its normal state draws no part at all,
             // not even its main one.
             d.m_bNoDropDownArrow = true;
         },
         L"TOOLBAR",
         {}},
        {"popup-menu button, hovered", 3, [](Data& d) { d.m_bHover = true; }, L"TOOLBAR", {{1, 2}}},
    };
    Surface surface(100, 50);
    for (const NativeButtonCase& c : cases)
    {
        // The record of drawn parts is shared by the whole fake, so calls from the previous case
        // must be removed first.
        fake_visual_style::Scope::Drawn().clear();
        // The casts give the branches of the conditional one common type. The popup menu is passed
        // as the owner itself, whereas a tool bar is reached through its button.
        CObject* pOwner = c.nOwner == 1   ? static_cast<CObject*>(&barButton)
                          : c.nOwner == 3 ? static_cast<CObject*>(&popup)
                                          : nullptr;
        Data data = MakeNativeButton(pOwner);
        c.setUp(data);
        // A copy made after the set-up, to show below that painting did not write its own pushed
        // state back into the caller's record.
        const Data before = data;
        pm.PaintPushButtonPart(surface.DC(), data);
        // Comparing whole vectors also checks the number of parts and their order, so a split
        // button drawn drop-down half first would fail.
        EXPECT_EQ(c.parts, fake_visual_style::Scope::PartsAndStates()) << c.pszCase;
        for (const fake_visual_style::DrawnPart& part : fake_visual_style::Scope::Drawn())
            EXPECT_EQ(std::wstring(c.pszClass), part.strClass) << c.pszCase;
        EXPECT_EQ(before.m_bPushed, data.m_bPushed) << c.pszCase << ": the caller's record is left alone";
    }

    // The split parts: the main part and the drop-down part side by side.
    fake_visual_style::Scope::Drawn().clear();
    Data splitButton = MakeNativeButton(&barButton);
    split(splitButton);
    pm.PaintPushButtonPart(surface.DC(), splitButton);
    // Stops the test before elements 0 and 1 are read from a shorter list.
    ASSERT_EQ(2u, fake_visual_style::Scope::Drawn().size());
    const CRect rcMain = fake_visual_style::Scope::Drawn()[0].rc, rcDrop = fake_visual_style::Scope::Drawn()[1].rc;
    // Asked of the manager so that the test does not depend on a fixed width. If the extent were
    // 12, the main part would run from 10 to 78 and the drop-down part from 78 to 90.
    const int nExtent = pm.GetDropDownButtonExtent(&barButton, true);
    // The right edge of a rectangle is exclusive, so sharing the coordinate 90 - nExtent means
    // that the two parts touch with neither a gap nor an overlap.
    EXPECT_EQ(CRect(10, 10, 90 - nExtent, 40), rcMain);
    EXPECT_EQ(CRect(90 - nExtent, 10, 90, 40), rcDrop);
}

// Two ways to reach the base look: with theming off the result must equal the base manager's pixel
// for pixel, and when the styled drawing call fails the face and frame are still painted.
TEST(NativeTheme, PushButtonWithoutThemingOrFailingDrawPaintsTheBaseBody)
{
    CExtPaintManagerNativeXP native;
    CExtPaintManager base;
    Prepare(native);
    Prepare(base);
    Surface nativeSurface(100, 50), baseSurface(100, 50);
    const std::vector<std::function<void(Data&)>> states = {[](Data&) {}, [](Data& d) { d.m_bHover = true; },
                                                            [](Data& d) { d.m_bPushed = true; },
                                                            [](Data& d) { d.m_bEnabled = false; },
                                                            [](Data& d) {
                                                                d.m_bDropDown = true;
                                                                d.m_bSplitDropDown = true;
                                                            }};
    {
        // Limited to this block so that theming is off for the comparison and a new scope can turn
        // it on afterwards.
        fake_visual_style::Scope noStyles(false);
        for (size_t i = 0; i < states.size(); ++i)
        {
            nativeSurface.Clear();
            baseSurface.Clear();
            // Each manager gets its own record with the same changes, so nothing one painter does
            // to its data can reach the other.
            Data a = MakeNativeButton(nullptr), b = MakeNativeButton(nullptr);
            states[i](a);
            states[i](b);
            native.PaintPushButtonPart(nativeSurface.DC(), a);
            base.PaintPushButtonPart(baseSurface.DC(), b);
            EXPECT_EQ(baseSurface.Pixels(), nativeSurface.Pixels()) << "state " << i;
        }
    }
    // A drawing call that fails: the base face under the rest.
    fake_visual_style::Scope styles(true);
    // The call is still recorded but reports failure, which tests the painter's reaction to the
    // result and not just its check for available styles.
    fake_visual_style::Scope::DrawResult() = E_FAIL;
    nativeSurface.Clear();
    Data data = MakeNativeButton(nullptr);
    native.PaintPushButtonPart(nativeSurface.DC(), data);
    // One entry shows that the styled path was really tried and was not repeated after the
    // failure.
    EXPECT_EQ(1u, fake_visual_style::Scope::Drawn().size());
    // The point (50, 25) is the centre of the button, which spans 10 to 90 and 10 to 40; with no
    // text or icon, the face shows there.
    EXPECT_EQ(native.GetColor(1000), nativeSurface.At(50, 25));
    EXPECT_EQ(native.GetColor(1006), nativeSurface.At(10, 10)) << "the base frame";
}

// Items on a menu bar bypass the visual style even when it is available: hovering fills them with
// the highlight colour, and otherwise the background is left as it was.
TEST(NativeTheme, MenuBarItemIsAHighlightFill)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    fake_visual_style::Scope styles(true);
    CExtMenuControlBar menuBar;
    CExtBarButton item;
    item.m_pBar = &menuBar;
    Surface surface(100, 50);
    for (bool bHover : {false, true})
    {
        surface.Clear();
        Data data = MakeNativeButton(&item);
        data.m_bHover = bHover;
        pm.PaintPushButtonPart(surface.DC(), data);
        EXPECT_TRUE(fake_visual_style::Scope::Drawn().empty());
        EXPECT_EQ(bHover ? ::GetSysColor(COLOR_HIGHLIGHT) : kBackground, surface.At(50, 25)) << bHover;
    }
}

// Records the text colours set while a caption is drawn. The owner decides the enabled colour, and
// the embossing flag decides whether a disabled caption is drawn once or twice.
TEST(NativeTheme, PushButtonCaptionColours)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    fake_visual_style::Scope styles(true);
    CExtMenuControlBar menuBar;
    CExtToolControlBar toolBar;
    CExtBarButton menuItem, toolButton;
    menuItem.m_pBar = &menuBar;
    toolButton.m_pBar = &toolBar;
    const struct
    {
        const char* pszCase;
        CObject* pOwner;
        bool bEnabled;
        bool bNoEmboss;
        std::vector<COLORREF> colors;
    } cases[] = {
        {"dialog button", nullptr, true, false, {::GetSysColor(COLOR_BTNTEXT)}},
        {"tool-bar button", &toolButton, true, false, {::GetSysColor(COLOR_BTNTEXT)}},
        {"menu-bar item", &menuItem, true, false, {::GetSysColor(COLOR_HIGHLIGHTTEXT)}},
        // Measured in the disabled colour, then drawn twice.
        {"disabled, embossed",
         nullptr,
         false,
         false,
         {::GetSysColor(COLOR_GRAYTEXT), ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW)}},
        // Never the face colour: a disabled caption stays readable.
        {"disabled, flat", nullptr, false, true, {::GetSysColor(COLOR_GRAYTEXT)}},
    };
    Surface surface(100, 50);
    for (const auto& c : cases)
    {
        // Made anew for each case and tied to the surface's device context, so the colours of one
        // case do not run into the next.
        TextColorRecorder recorder(surface.Hdc());
        Data data = MakeNativeButton(c.pOwner);
        data.m_sText = "Texto";
        data.m_bEnabled = c.bEnabled;
        data.m_bNoEmbossedDisabledText = c.bNoEmboss;
        pm.PaintPushButtonText(surface.DC(), kButton, data);
        std::vector<COLORREF> drawn;
        // Collapses runs of the same colour, since measuring and drawing may both set it. Grey,
        // grey, highlight, shadow becomes grey, highlight, shadow; a colour that returns after
        // another one is kept, so the order still counts.
        for (COLORREF clr : recorder.Colors())
            if (drawn.empty() || drawn.back() != clr)
                drawn.push_back(clr);
        EXPECT_EQ(c.colors, drawn) << c.pszCase;
    }
}

// ---- bar caption buttons -------------------------------------------------------

TEST(NativeTheme, BarCaptionButtons)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    fake_visual_style::Scope styles(true);
    fake_visual_style::Scope::FillsParts() = false;
    const RECT rc = {10, 10, 26, 26};
    // The close glyph, 1, has a part in each state. The other glyph gets a tool-bar part only when
    // it is enabled and either hovered or pushed, so its normal and disabled rows expect no parts,
    // and their empty class name is never compared.
    const struct
    {
        const char* pszCase;
        int nGlyph;
        // Pushed takes precedence over hovered: the close button with both set is expected in
        // state 3, not 2.
        bool bHover, bPushed, bEnabled;
        const wchar_t* pszClass;
        PartsAndStates parts;
    } cases[] = {
        {"close", 1, false, false, true, L"WINDOW", {{19, 1}}},
        {"close, hovered", 1, true, false, true, L"WINDOW", {{19, 2}}},
        {"close, pushed", 1, true, true, true, L"WINDOW", {{19, 3}}},
        {"close, disabled", 1, false, false, false, L"WINDOW", {{19, 4}}},
        {"other glyph", 2, false, false, true, L"", {}},
        {"other glyph, hovered", 2, true, false, true, L"TOOLBAR", {{1, 2}}},
        {"other glyph, pushed", 2, false, true, true, L"TOOLBAR", {{1, 3}}},
        {"other glyph, disabled and hovered", 2, true, false, false, L"", {}},
    };
    Surface surface(40, 40);
    for (const auto& c : cases)
    {
        fake_visual_style::Scope::Drawn().clear();
        CExtPaintManager::NcButtonPaintData data(nullptr, rc, c.nGlyph, c.bHover, c.bPushed, c.bEnabled, false, true,
                                                 false);
        pm.PaintBarNcAreaButton(surface.DC(), data);
        EXPECT_EQ(c.parts, fake_visual_style::Scope::PartsAndStates()) << c.pszCase;
        for (const fake_visual_style::DrawnPart& part : fake_visual_style::Scope::Drawn())
            EXPECT_EQ(std::wstring(c.pszClass), part.strClass) << c.pszCase;
    }
    // Glyph colours, and the glyph moved by (1, 1) while pushed.
    auto glyphBounds = [&](bool bHover, bool bPushed, bool bEnabled, COLORREF clr) {
        // The ground is repainted for each call, because the bounds are found by colour and pixels
        // of an earlier glyph would widen them.
        FillGround(surface, 40, 40);
        CExtPaintManager::NcButtonPaintData data(nullptr, rc, 2, bHover, bPushed, bEnabled, false, true, false);
        pm.PaintBarNcAreaButton(surface.DC(), data);
        return surface.Bounds(clr);
    };
    // Hovered and pushed glyphs use the same text colour, so their bounding boxes can be compared
    // directly.
    const CRect rcHover = glyphBounds(true, false, true, ::GetSysColor(COLOR_BTNTEXT));
    const CRect rcPushed = glyphBounds(false, true, true, ::GetSysColor(COLOR_BTNTEXT));
    // A glyph that was not drawn at all stops the test here, before its position is compared.
    ASSERT_FALSE(rcHover.IsRectEmpty());
    // If the hovered glyph started at column 14, the pushed one would have to start at 15, with
    // the same size.
    EXPECT_EQ(rcHover + CPoint(1, 1), rcPushed);
    // The glyph without hover or push uses the highlight text colour and the disabled one the grey
    // text colour; finding any pixel of that colour is enough.
    EXPECT_FALSE(glyphBounds(false, false, true, ::GetSysColor(COLOR_HIGHLIGHTTEXT)).IsRectEmpty());
    EXPECT_FALSE(glyphBounds(false, false, false, ::GetSysColor(COLOR_GRAYTEXT)).IsRectEmpty());

    // Without control theming: the base body.
    fake_visual_style::Scope noStyles(false);
    CExtPaintManager base;
    Prepare(base);
    Surface baseSurface(40, 40);
    // The other surface is new, so this one must be brought back to its initial background before
    // all the pixels are compared.
    surface.Clear();
    // The second record is copied before either paint call, so both managers start from equal
    // data.
    CExtPaintManager::NcButtonPaintData a(nullptr, rc, 1, true, false, true, false, true, false), b = a;
    pm.PaintBarNcAreaButton(surface.DC(), a);
    base.PaintBarNcAreaButton(baseSurface.DC(), b);
    EXPECT_EQ(baseSurface.Pixels(), surface.Pixels());
}

// ---- hosted field and application menu --------------------------------------------

TEST(NativeTheme, HostedFieldInAMenuItem)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    fake_visual_style::Scope styles(true);
    fake_visual_style::Scope::FillsParts() = false;
    // The popup menu that hosts the field: a real window, whose theme data
    // the edit frame asks for.
    CWnd popup;
    // The window is created without the visible style, so it serves as a handle and does not
    // appear. A failure ends the test, as the painting below relies on the window.
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), "menu", WS_POPUP, CRect(0, 0, 200, 40), nullptr, 0));
    Surface surface(200, 40);
    const RECT rcItem = {0, 0, 200, 40}, rcField = {80, 10, 180, 30};
    for (bool bEnabled : {true, false})
    {
        FillGround(surface, 200, 40);
        fake_visual_style::Scope::Drawn().clear();
        CExtPaintManager::MenuItemPaintData data(&popup, rcItem, rcItem, 24, "Campo", "", nullptr, false, true, false,
                                                 false, false, bEnabled, false, false, false, 0, nullptr);
        // The constructor call does not take the field's rectangle. It has to be set before
        // painting, because the box is derived from it and not from the item's rectangle.
        data.m_rcHostedControl = rcField;
        pm.PaintMenuItemInPlaceWnd(surface.DC(), data);
        // The box: grown by 2 left and top, 1 right, 2 bottom.
        const COLORREF clrFill = ::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE);
        // From the field 80, 10, 180, 30: 80 - 2 = 78, 10 - 2 = 8, 180 + 1 = 181 and 30 + 2 = 32.
        const CRect rcBox(78, 8, 181, 32);
        EXPECT_EQ(kGround, surface.At(rcBox.left - 1, 20));
        // The right edge is exclusive, so this column is already the first one outside the box and
        // must still show the ground.
        EXPECT_EQ(kGround, surface.At(rcBox.right, 20));
        // Read one pixel in from the left on the top row, which the frame, deflated from the box,
        // does not cover.
        EXPECT_EQ(clrFill, surface.At(rcBox.left + 1, rcBox.top)) << bEnabled;
        if (bEnabled)
        {
            // The plain field's frame is the visual style's edit frame, on
            // the box deflated by 3.
            ASSERT_FALSE(fake_visual_style::Scope::Drawn().empty());
            EXPECT_EQ(std::wstring(L"EDIT"), fake_visual_style::Scope::Drawn().front().strClass);
            // The box deflated by 3 on each side: 78 + 3 = 81, 8 + 3 = 11, 181 - 3 = 178 and 32 -
            // 3 = 29.
            EXPECT_EQ(CRect(81, 11, 178, 29), fake_visual_style::Scope::Drawn().front().rc);
        }
        else
        {
            // A disabled field does not use the visual style. Its frame is drawn in the window
            // colour, which shows against the button face that fills the box.
            EXPECT_TRUE(fake_visual_style::Scope::Drawn().empty());
            EXPECT_EQ(::GetSysColor(COLOR_WINDOW), surface.At(rcBox.left + 2, 20)) << "the frame deflated by 2";
        }
    }
    // Destroyed explicitly while the CWnd object is still alive, so that the handle does not
    // outlast the test body.
    popup.DestroyWindow();
}

// Answers the questions the frame painter asks of a popup menu. All answers but the style are
// fixed, so the two menus in the test differ by their style bits alone.
class CPopupStandIn : public CObject, public CExtPopupMenuFrameThemeServices
{
public:
    DWORD GetPopupMenuStyle() override { return m_dwStyle; }
    bool IsRibbonStyleChain() override { return true; }
    bool IsPopupRightToLeft() override { return false; }
    bool IsPopupShadowShown() override { return false; }
    CObject* GetPopupOwnerBar() override { return nullptr; }
    bool IsDefaultItemPainting() override { return true; }
    // Ribbon style is the default; adding the application-menu bit to it is what turns on the
    // bitmap frame.
    DWORD m_dwStyle = MENU_STYLE_RIBBON;
};

// The application menu takes its borders and frame from the loaded bitmap, and another ribbon
// popup takes thin borders and visual-style parts. Both are painted with styles on, so the choice
// comes from the menu's style.
TEST(NativeTheme, ApplicationMenuFrame)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    fake_visual_style::Scope styles(true);
    CPopupStandIn appMenu, plainMenu;
    // Combined with the existing bits, so the menu stays a ribbon menu as well.
    appMenu.m_dwStyle |= CPopupStandIn::MENU_STYLE_APPLICATION_MENU;
    RECT rcBorders = {};
    pm.GetPopupMenuBorderMetrics(rcBorders, &appMenu);
    EXPECT_TRUE(SameRect(RECT{6, 7, 6, 28}, rcBorders));
    pm.GetPopupMenuBorderMetrics(rcBorders, &plainMenu);
    EXPECT_TRUE(SameRect(RECT{1, 1, 1, 1}, rcBorders));

    Surface surface(200, 150);
    const RECT rcWnd = {0, 0, 200, 150};
    pm.PaintPopupMenuBorder(surface.DC(), rcWnd, &appMenu);
    // The frame comes entirely from the bitmap, so no styled part may be recorded although styles
    // are available.
    EXPECT_TRUE(fake_visual_style::Scope::Drawn().empty());
    // Corners at their own size, the transparent centre left alone, the
    // bottom band drawn.
    const CExtBitmap& frame = pm.m_bmpNativeAppMenuFrame;
    EXPECT_EQ(frame.GetPixelColor(2, 2), surface.At(2, 2));
    // Both points lie 3 from the right and bottom edges of the window, 200 - 197 and 150 - 147.
    // Matching colours show that the corner is anchored to the far edges and not stretched.
    EXPECT_EQ(frame.GetPixelColor(60, 54), surface.At(197, 147));
    // Row 60 lies between the top border of 7 and the start of the bottom band at 150 - 28 = 122,
    // so the transparent centre must leave the background visible.
    EXPECT_EQ(kBackground, surface.At(100, 60));
    // Row 140 is below 122 and so inside the bottom band, which has to be painted.
    EXPECT_NE(kBackground, surface.At(100, 140));

    // Any other popup: the "MENU" background and border parts.
    fake_visual_style::Scope::Drawn().clear();
    // The surface still holds the first frame, which does no harm because this half compares the
    // recorded parts and not pixels.
    pm.PaintPopupMenuBorder(surface.DC(), rcWnd, &plainMenu);
    // Order matters: the background, part 9, must come before the border, part 10, or it could
    // cover it.
    EXPECT_EQ((PartsAndStates{{9, 0}, {10, 0}}), fake_visual_style::Scope::PartsAndStates());
}

} // namespace

} // namespace native_theme_test
