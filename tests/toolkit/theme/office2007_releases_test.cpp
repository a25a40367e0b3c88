// The Office 2007 themes other than Release 2 Luna-Blue as their constructors
// leave them: every skin image against its theme's column (resource, size,
// cells, preparation, pixel for pixel against the stored resource), the
// values and switches that tell the releases apart, Obsidian's glyph copies,
// the Release 3 steps, the aliases, missing resources and the GDI objects
// given back; the docking area drawn from the frame skin and the dark
// button preset's owners.
#include <gtest/gtest.h>

#include "hiding_resource_manager.h"
#include "named_stand_ins.h"
#include "skin_load_check.h"
#include "synthetic_skins.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/res/skin_catalog.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <set>
#include <string>
#include <vector>

namespace office2007_releases_test {

namespace {

using namespace skin_load_check;
using Impl = CExtPaintManagerOffice2007_Impl;
using SKIN = CExtPaintManager::SCROLLBARSKINDATA;

// Every theme of this file, constructed once for the program (construction
// loads and prepares about a hundred images).
struct ReleaseThemes
{
    // Release 1 is the odd one out in the tests below: it has no tab area, no ribbon caption
    // images, and a docking area painted from its frame skin.
    CExtPaintManagerOffice2007_R1 r1;
    CExtPaintManagerOffice2007_R2_Obsidian obsidian;
    CExtPaintManagerOffice2007_R2_Silver silver;
    // The Release 2 Luna-Blue theme is here only as the counterpart in the docking-area test,
    // where its output is compared with the Office 2003 painting.
    CExtPaintManagerOffice2007_R2_LunaBlue lunaBlue;
    CExtPaintManagerOffice2007_R3_LunaBlue r3LunaBlue;
    CExtPaintManagerOffice2007_R3_Obsidian r3Obsidian;
    CExtPaintManagerOffice2007_R3_Silver r3Silver;
    // The three aliases are compared with the Release 3 members above: blue with r3LunaBlue, black
    // with r3Obsidian and silverAlias with r3Silver.
    CExtPaintManagerOffice2007_Blue blue;
    CExtPaintManagerOffice2007_Black black;
    CExtPaintManagerOffice2007_Silver silverAlias;
};

class Office2007Releases : public ::testing::Test
{
protected:
    // Allocating here builds the themes when the suite starts, not during static initialisation.
    // All tests of the suite then share one set, so a test that alters a theme has to put it back
    // before it ends.
    static void SetUpTestSuite() { s_pThemes = new ReleaseThemes; }
    static void TearDownTestSuite()
    {
        // Clearing the pointer after the delete leaves nothing stale behind; if the suite is run
        // again in the same process, SetUpTestSuite builds a new set.
        delete s_pThemes;
        s_pThemes = nullptr;
    }
    // Dereferences the pointer unchecked, so it may be called only between suite set-up and
    // tear-down, which holds inside a TEST_F body. The reference is modifiable, and the
    // docking-area test makes use of that.
    static ReleaseThemes& Themes() { return *s_pThemes; }

private:
    static ReleaseThemes* s_pThemes;
};

ReleaseThemes* Office2007Releases::s_pThemes = nullptr;

// ---- the image members against each theme's column -------------------------

struct Column
{
    unsigned nId; // 0: the theme loads nothing there (the member stays empty)
    // Not looked at when nId is 0, because ExpectLoaded returns before it reads the preparation.
    Prep ePrep;
};

// One image member with the expectation for each of three themes. The getter takes the common
// engine class, so the same function reads the member from any of them.
struct MemberRow
{
    // More than a label for failures: ExpectLoaded searches this text for "Inactive" to choose
    // which caption height a scaled image must have.
    const char* pszMember;
    const CExtBitmap& (*get)(const Impl& pm);
    Column r1, obsidian, silver;
};

// Expands to two initialisers, in the order of MemberRow's first two fields: the member's spelling
// as text and a captureless lambda that converts to the function pointer. The explicit return type
// keeps the result a reference to the theme's own image; a deduced type would be a value and would
// not fit the pointer.
#define MEMBER(expr) #expr, [](const Impl& pm) -> const CExtBitmap& { return pm.expr; }

// Short names so that each table row fits on one line. Pm is premultiplied only, while KP and KP1
// are keyed first, with the two kinds of key that K and K1 stand for alone.
const Prep P = Prep::Plain, K = Prep::Keyed, K1 = Prep::KeyedBlack1, M = Prep::Marked, Pm = Prep::Premultiplied,
           KP = Prep::KeyedPremultiplied, KP1 = Prep::KeyedBlack1Premultiplied, G = Prep::Greyed, D = Prep::DividedBack,
           S = Prep::Scaled, S32 = Prep::Scaled32;
// The id 0 is what counts; the P beside it only fills the field. A row with None demands an empty
// image, so a theme that starts loading something there fails the test.
const Column None = {0, P};

// clang-format off
const MemberRow g_arrRows[] = {
    {MEMBER(m_bmpDockSiteBackground), {29320, Pm}, {29322, P}, {29323, P}},
    {MEMBER(m_bmpFrameActive), {29330, KP1}, {29332, K1}, {29333, K1}},
    {MEMBER(m_bmpFrameInactive), {29334, KP}, {29336, K}, {29337, K}},
    {MEMBER(m_bmpNcButtonHover), {29020, KP}, {29019, P}, {29018, G}},
    {MEMBER(m_bmpNcButtonPressed), {29023, KP}, {29022, P}, {29021, G}},
    {MEMBER(m_bmpNcGlyphHelp), {29582, Pm}, {29581, P}, {29580, G}},
    {MEMBER(m_bmpNcGlyphClose), {29008, Pm}, {29007, P}, {29006, G}},
    {MEMBER(m_bmpNcGlyphMaximize), {29011, Pm}, {29010, P}, {29009, G}},
    {MEMBER(m_bmpNcGlyphRestore), {29017, Pm}, {29016, P}, {29015, G}},
    {MEMBER(m_bmpNcGlyphMinimize), {29014, Pm}, {29013, P}, {29012, G}},
    {MEMBER(m_bmpStatusBar), {29454, P}, {29456, P}, {29457, P}},
    {MEMBER(m_bmpStatusBarRight), {29450, P}, {29452, P}, {29453, P}},
    {MEMBER(m_bmpStatusBarSeparator), {29458, P}, {29460, P}, {29461, P}},
    {MEMBER(m_arrBmpTabItem[0]), {29500, P}, {29502, M}, {29503, P}},
    {MEMBER(m_arrBmpTabItemAlt[0]), None, {29505, M}, {29506, M}},
    {MEMBER(m_arrBmpTabArea[0]), None, {29508, M}, {29509, M}},
    {MEMBER(m_arrBmpTabAreaLine[0]), {29510, Pm}, {29512, Pm}, {29513, Pm}},
    {MEMBER(m_bmpCheckBox), {29259, P}, {29261, P}, {29261, P}},
    {MEMBER(m_bmpRadioButton), {29086, P}, {29087, P}, {29087, P}},
    {MEMBER(m_bmpMenuItemLarge), {29550, P}, {29554, M}, {29554, M}},
    {MEMBER(m_bmpMenuItemLargeArrow), {29551, P}, {29555, M}, {29555, M}},
    {MEMBER(m_bmpMenuItemSmall), {29552, P}, {29556, M}, {29556, M}},
    {MEMBER(m_bmpMenuItemSmallArrow), {29553, P}, {29557, M}, {29557, M}},
    {MEMBER(m_bmpMenuSubArrow), {29558, P}, {29558, P}, {29558, P}},
    {MEMBER(m_bmpMenuCheckMark), {29045, P}, {29046, P}, {29046, P}},
    {MEMBER(m_bmpMenuCheckBkgnd), {29047, P}, {29048, P}, {29048, P}},
    {MEMBER(m_bmpComboDropButton), {29052, P}, {29054, P}, {29054, P}},
    {MEMBER(m_bmpPushButton), {29096, P}, {29102, P}, {29102, P}},
    {MEMBER(m_bmpPushButtonSplitMain), {29094, P}, {29100, P}, {29100, P}},
    {MEMBER(m_bmpPushButtonSplitArrow), {29095, P}, {29101, P}, {29101, P}},
    {MEMBER(m_bmpSpinArrowDown), {29519, P}, {29518, P}, {29520, P}},
    {MEMBER(m_bmpSpinArrowUp), {29523, P}, {29522, P}, {29524, P}},
    {MEMBER(m_bmpSpinButtonUp), {29527, P}, {29526, P}, {29528, P}},
    {MEMBER(m_bmpSpinButtonDown), {29531, P}, {29530, P}, {29532, P}},
    {MEMBER(m_bmpTextFieldButton), {29533, P}, {29535, P}, {29536, P}},
    {MEMBER(m_bmpDropDownArrow), {29191, K}, {29193, K}, {29193, K}},
    {MEMBER(m_bmpRibbonGroup), {29370, P}, {29372, M}, {29373, P}},
    {MEMBER(m_arrBmpRibbonGroupCaption[0]), {29366, K}, {29368, K}, {29369, K}},
    {MEMBER(m_arrBmpRibbonGroupCaption[1]), {29362, K}, {29364, K}, {29365, K}},
    {MEMBER(m_arrBmpRibbonGroupCollapsed[0]), {29354, K}, {29356, K}, {29357, K}},
    {MEMBER(m_arrBmpRibbonGroupCollapsed[1]), {29350, K}, {29352, K}, {29353, K}},
    {MEMBER(m_arrBmpRibbonGroupCollapsed[2]), {29358, K}, {29360, K}, {29361, K}},
    {MEMBER(m_arrBmpRibbonGroupCollapsed[3]), {29350, K}, {29237, K}, {29237, K}},
    {MEMBER(m_bmpRibbonGroupCollapsedIcon), None, {29203, D}, {29203, D}},
    {MEMBER(m_bmpRibbonSeparatorH), {29144, K}, {29146, K}, {29146, K}},
    {MEMBER(m_bmpRibbonSeparatorV), {29147, K}, {29149, K}, {29149, K}},
    {MEMBER(m_bmpQatbBelowBkgnd), {29425, P}, {29427, P}, {29428, P}},
    {MEMBER(m_bmpQatbCaptionLeftActive), None, {29404, S}, {29408, S}},
    {MEMBER(m_bmpQatbCaptionLeftInactive), None, {29406, S}, {29410, S}},
    {MEMBER(m_bmpQatbCaptionRightActive), None, {29405, S}, {29409, S}},
    {MEMBER(m_bmpQatbCaptionRightInactive), None, {29407, S}, {29411, S}},
    {MEMBER(m_bmpQatbCaptionCorner), None, {29221, S32}, {29221, S32}},
    {MEMBER(m_bmpRibbonFileButton), None, {29291, P}, {29291, P}},
    {MEMBER(m_bmpQatbExpandButton), {29226, Pm}, {29222, Pm}, {29228, P}},
    {MEMBER(m_bmpRibbonLauncher), {29229, P}, {29231, Pm}, {29231, P}},
    {MEMBER(m_bmpGalleryScrollUp), {29276, P}, {29278, P}, {29278, P}},
    {MEMBER(m_bmpGalleryScrollDown), {29270, P}, {29272, P}, {29272, P}},
    {MEMBER(m_bmpGalleryScrollMore), {29273, P}, {29275, P}, {29275, P}},
    {MEMBER(m_arrBmpRibbonToolGroupButton[0]), {29160, P}, {29168, M}, {29168, M}},
    {MEMBER(m_arrBmpRibbonToolGroupButton[1]), {29161, P}, {29169, M}, {29169, M}},
    {MEMBER(m_arrBmpRibbonToolGroupButton[2]), {29162, P}, {29170, M}, {29170, M}},
    {MEMBER(m_arrBmpRibbonToolGroupButton[3]), {29163, P}, {29171, M}, {29171, M}},
    {MEMBER(m_arrBmpRibbonButton[0]), {29172, P}, {29174, M}, {29174, M}},
    {MEMBER(m_arrBmpRibbonButton[1]), {29173, P}, {29175, M}, {29175, M}},
    {MEMBER(m_bmpRibbonLargeButton), {29176, P}, {29179, P}, {29179, P}},
    {MEMBER(m_bmpRibbonLargeSplitTop), {29177, P}, {29180, M}, {29180, M}},
    {MEMBER(m_bmpRibbonLargeSplitBottom), {29178, P}, {29181, M}, {29181, M}},
    {MEMBER(m_arrBmpRibbonSeparatorInButtonV[0]), {29187, K}, {29189, K}, {29189, K}},
    {MEMBER(m_arrBmpRibbonSeparatorInButtonV[1]), {29188, K}, {29190, K}, {29190, K}},
    {MEMBER(m_arrBmpRibbonSeparatorInButtonH[0]), {29183, K}, {29185, K}, {29185, K}},
    {MEMBER(m_arrBmpRibbonSeparatorInButtonH[1]), {29184, K}, {29186, K}, {29186, K}},
    {MEMBER(m_bmpPopupMenuBorder), {29200, K}, {29201, K}, {29201, K}},
    {MEMBER(m_bmpMenuResizeArea), None, {29266, P}, {29266, P}},
    {MEMBER(m_bmpMenuResizeAreaSmall), None, {29267, P}, {29267, P}},
    {MEMBER(m_bmpMenuResizeCorner), None, {29268, K}, {29268, K}},
    {MEMBER(m_bmpMenuResizeDots), None, {29269, K}, {29269, K}},
    {MEMBER(m_bmpMenuCaption), {29279, P}, {29281, P}, {29281, P}},
    {MEMBER(m_bmpPopupMenuFrame), {29430, K}, {29432, K}, {29433, K}},
    {MEMBER(m_bmpPopupMenuButton), {29439, K}, {29440, K}, {29440, K}},
    {MEMBER(m_bmpPopupMenuButtonAlt), None, {29438, K}, {29438, K}},
    {MEMBER(m_bmpSizeGripper), {29247, K}, {29249, M}, {29249, M}},
};
// clang-format on

// One image member against its column: empty where nothing is loaded, else
// the catalogue's size (a caption height for the scaled ones), bit depth
// and flag of its preparation, and the stored pixels as prepared.
void ExpectLoaded(const char* pszMember, const CExtBitmap& bmp, const Column& column, const Impl& pm)
{
    // Member name and id are added to each failure below, for example "m_bmpStatusBar 29454",
    // since one loop runs through the whole table.
    SCOPED_TRACE(std::string(pszMember) + " " + std::to_string(column.nId));
    // Has to come before the catalogue lookup: id 0 means that no image is expected, so there is
    // no entry or stored resource to compare with.
    if (column.nId == 0)
    {
        EXPECT_TRUE(bmp.IsEmpty());
        return;
    }
    const SkinImageInfo* pInfo = CatalogEntry(column.nId);
    // A failed ASSERT leaves only this helper, not the test that called it, so the remaining rows
    // are still checked. It also keeps the null pointer from being read below.
    ASSERT_NE(nullptr, pInfo);
    const StoredImage stored(column.nId);
    ASSERT_TRUE(stored.IsValid());
    ASSERT_FALSE(bmp.IsEmpty());
    CSize sizeExpected(pInfo->nWidth, pInfo->nHeight);
    // Both scaled preparations change the height to suit the caption, so the catalogue's height
    // does not apply to them; the width is still the catalogue's.
    const bool bScaled = column.ePrep == Prep::Scaled || column.ePrep == Prep::Scaled32;
    if (bScaled)
    {
        // The member name decides between the two heights. "m_bmpQatbCaptionLeftInactive" contains
        // the word and takes the inactive height; "m_bmpQatbCaptionLeftActive" and
        // "m_bmpQatbCaptionCorner" do not and take the active one. Renaming a member therefore can
        // change what is expected of it.
        const bool bInactive = std::string(pszMember).find("Inactive") != std::string::npos;
        // The expected height is the caption height plus the top frame padding of the same state.
        // The cast is there because the height is asked through a method that a const theme does
        // not offer.
        sizeExpected.cy = const_cast<Impl&>(pm).NcFrameGetCaptionHeight(!bInactive, nullptr) +
                          (bInactive ? pm.m_rcFramePaddingInactive.top : pm.m_rcFramePaddingActive.top);
    }
    EXPECT_EQ(sizeExpected, bmp.GetSize());
    // Plain and greyed images keep the bit depth of the resource. The other preparations must end
    // at 32 bits, whatever depth was stored.
    const bool bAsStored = column.ePrep == Prep::Plain || column.ePrep == Prep::Greyed;
    EXPECT_EQ(bAsStored ? stored.Bits() : 32, bmp.GetBitsPerPixel());
    // Marked images carry the premultiplied flag as well, although their preparation is a
    // different one from premultiplying. Keyed images without premultiplication must not carry it,
    // nor may greyed, divided-back or scaled ones.
    const bool bFlagged = column.ePrep == Prep::Marked || column.ePrep == Prep::Premultiplied ||
                          column.ePrep == Prep::KeyedPremultiplied || column.ePrep == Prep::KeyedBlack1Premultiplied;
    EXPECT_EQ(bFlagged, bmp.IsPremultiplied());
    // Pixels are compared one to one only where that is possible: a scaled image has no matching
    // stored pixel, and images below 24 bits are held to size, depth and flag alone.
    if (bScaled || bmp.GetBitsPerPixel() < 24)
        return;
    std::string strFirst;
    // The cell count from the catalogue and the preparation go along, so that the comparison can
    // work out what each stored pixel should have become.
    const Loaded entry = {pszMember, bmp, column.nId, pInfo->nCells, column.ePrep};
    EXPECT_EQ(0, CountMismatches(entry, stored, strFirst)) << strFirst;
    if (column.ePrep == Prep::Premultiplied)
    {
        // The generator gives these images half-transparent pixels: the
        // premultiplication shows.
        int nPartial = 0;
        // Counts alphas from 1 to 254 only. At 255 a multiplication by alpha changes nothing, so
        // an image of opaque pixels would look the same with or without the step; at alpha 128 a
        // channel of 200 drops to about 100.
        for (const Px& px : StoredPixels(bmp))
            nPartial += px.a > 0 && px.a < 255;
        EXPECT_GT(nPartial, 0);
    }
}

TEST_F(Office2007Releases, EveryImageMemberAgainstItsThemesColumn)
{
    ReleaseThemes& t = Themes();
    for (const MemberRow& row : g_arrRows)
    {
        // The theme is handed over twice, once through the getter for the image and once as the
        // source of the caption heights and paddings that the scaled images need.
        ExpectLoaded(row.pszMember, row.get(t.r1), row.r1, t.r1);
        ExpectLoaded(row.pszMember, row.get(t.obsidian), row.obsidian, t.obsidian);
        ExpectLoaded(row.pszMember, row.get(t.silver), row.silver, t.silver);
    }
    // These two members have no row in the table and are checked for Release 1 alone, with the
    // column written in place.
    ExpectLoaded("m_bmpMdiButtonR1", t.r1.m_bmpMdiButtonR1, {29295, P}, t.r1);
    ExpectLoaded("m_bmpRibbonTabRowR1", t.r1.m_bmpRibbonTabRowR1, {29296, K}, t.r1);
    // Release 1's MDI buttons: two states of 35 x 22.
    EXPECT_EQ(CSize(35, 44), t.r1.m_bmpMdiButtonR1.GetSize());

    // The turned tab copies: Release 1's four states of 72 x 25.
    EXPECT_EQ(CSize(25, 4 * 72), t.r1.m_arrBmpTabItem[2].GetSize());
    // The states are stacked downwards, so a copy that keeps its orientation is 72 wide and 4 x 25
    // = 100 high. The turned copy above has cells 25 wide and 72 high, hence 4 x 72 = 288.
    EXPECT_EQ(CSize(72, 4 * 25), t.r1.m_arrBmpTabItem[1].GetSize());
    // The table looks at index 0 only; these loops make sure that the copies for the other sides
    // are empty too.
    for (const CExtBitmapCache& bmp : t.r1.m_arrBmpTabArea)
        EXPECT_TRUE(bmp.IsEmpty()) << "Release 1 has no tab area";
    for (const CExtBitmapCache& bmp : t.r1.m_arrBmpTabItemAlt)
        EXPECT_TRUE(bmp.IsEmpty());
}

// The scroll-bar sets: Release 1 skips the first cell of 17-pixel button
// images; Obsidian and Silver take the shared button images with their own
// second-set tracks.
TEST_F(Office2007Releases, ScrollBarSets)
{
    ReleaseThemes& t = Themes();
    struct Case
    {
        const char* pszTheme;
        // A reference to the shared theme, so the case table copies no images.
        const Impl& pm;
        int nEntry;
        unsigned nIdButtons, nIdTrack;
        // Given by hand because the catalogue describes the whole button image, while the part
        // checked below is a single cell cut from it.
        int nCellHeight;
    };
    // Entries 4 and 5 are the first set, 6 and 7 the second. Obsidian uses button image 29057 in
    // both sets and changes only the track, from 29070 to 29072; Silver keeps 29058 and goes from
    // 29070 to 29480.
    const Case cases[] = {
        {"Release 1", t.r1, 4, 29076, 29082, 17},      {"Release 1", t.r1, 7, 29077, 29084, 17},
        {"Obsidian", t.obsidian, 4, 29057, 29070, 15}, {"Obsidian", t.obsidian, 6, 29057, 29072, 15},
        {"Silver", t.silver, 5, 29058, 29070, 21},     {"Silver", t.silver, 7, 29058, 29480, 21},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszTheme) + " entry " + std::to_string(c.nEntry));
        const SKIN& skin = c.pm.m_arrScrollBarSkin[c.nEntry];
        const SkinImageInfo* pButtons = CatalogEntry(c.nIdButtons);
        const SkinImageInfo* pTrack = CatalogEntry(c.nIdTrack);
        // Both lookups are checked together before either pointer is used for a size.
        ASSERT_TRUE(pButtons != nullptr && pTrack != nullptr);
        // The width comes from the catalogue and the height from the case. A wrong cell count or a
        // first cell skipped by mistake would show in the height or leave parts empty.
        EXPECT_EQ(CSize(pButtons->nWidth, c.nCellHeight),
                  skin.m_arrBmpParts[SKIN::STATE_NORMAL][SKIN::PART_THUMB].GetSize());
        EXPECT_EQ(CSize(pTrack->nWidth, pTrack->nHeight), skin.m_bmpTrack.GetSize());
        // A single part of another state is sampled, to show that the loading went beyond the
        // normal thumb.
        EXPECT_FALSE(skin.m_arrBmpParts[SKIN::STATE_DISABLED][SKIN::PART_GLYPH_SECOND].IsEmpty());
    }
    // Entries 0 to 3 are told apart by their track colours, unlike entries 4 to 7 above, which are
    // checked by their images. Silver is read at colour index 3, the other two themes at index 1.
    for (int nEntry = 0; nEntry < 4; ++nEntry)
    {
        EXPECT_EQ(RGB(163, 175, 203), t.r1.m_arrScrollBarSkin[nEntry].m_arrClrTrack[1]);
        EXPECT_EQ(RGB(37, 37, 37), t.obsidian.m_arrScrollBarSkin[nEntry].m_arrClrTrack[1]);
        EXPECT_EQ(RGB(68, 69, 71), t.silver.m_arrScrollBarSkin[nEntry].m_arrClrTrack[3]);
    }
}

// Obsidian's second set: the state-1 arrow glyphs copied to states 3 and 2,
// then made light grey; the first set keeps its glyphs.
TEST_F(Office2007Releases, ObsidianSecondSetGlyphs)
{
    ReleaseThemes& t = Themes();
    for (int nEntry : {6, 7})
    {
        for (int nPart : {int(SKIN::PART_GLYPH_FIRST), int(SKIN::PART_GLYPH_SECOND)})
        {
            SCOPED_TRACE("entry " + std::to_string(nEntry) + " part " + std::to_string(nPart));
            const SKIN& second = t.obsidian.m_arrScrollBarSkin[nEntry];
            // The matching entry of the first set lies two places lower: 6 is compared with 4 and
            // 7 with 5.
            const SKIN& first = t.obsidian.m_arrScrollBarSkin[nEntry - 2];
            // The reference has to come from the first set, because the normal glyph of the second
            // set has itself been recoloured and no longer shows the original colours.
            const std::vector<Px> original = StoredPixels(first.m_arrBmpParts[SKIN::STATE_NORMAL][nPart]);
            // Two empty images would have equal sizes and no differing pixel, so without this
            // check the comparison of the copies could pass on nothing.
            ASSERT_FALSE(original.empty());
            for (int nState : {int(SKIN::STATE_HOT), int(SKIN::STATE_BAR_HOT)})
            {
                // The hot and bar-hot states must hold the glyph as it was before the recolouring.
                // If the recolouring ran before the copying, these would be grey and differ from
                // the original.
                const std::vector<Px> copy = StoredPixels(second.m_arrBmpParts[nState][nPart]);
                ASSERT_EQ(original.size(), copy.size());
                int nDiffering = 0;
                for (size_t i = 0; i < copy.size(); ++i)
                    nDiffering += !Same(original[i], copy[i]);
                EXPECT_EQ(0, nDiffering) << "state " << nState << " keeps the glyph's own colours";
            }
            const std::vector<Px> grey = StoredPixels(second.m_arrBmpParts[SKIN::STATE_NORMAL][nPart]);
            ASSERT_EQ(original.size(), grey.size());
            int nInk = 0;
            for (size_t i = 0; i < grey.size(); ++i)
            {
                // Only fully opaque pixels are judged for colour. The count beside it makes an
                // image without any such pixel fail at the end, where it would otherwise pass
                // unexamined.
                if (grey[i].a != 255)
                    continue;
                ++nInk;
                // A grey has three equal channels; one step of rounding is allowed between
                // neighbours. 200, 201, 200 passes and 200, 202, 200 does not.
                EXPECT_NEAR(grey[i].r, grey[i].g, 1);
                EXPECT_NEAR(grey[i].g, grey[i].b, 1);
                EXPECT_GT(grey[i].r, 150) << "light grey";
                // The channel sum must rise at each opaque pixel, so a glyph that was left as it
                // was fails here even if it happened to be light grey already.
                EXPECT_GT(grey[i].r + grey[i].g + grey[i].b, original[i].r + original[i].g + original[i].b);
            }
            EXPECT_GT(nInk, 0);
        }
    }
}

// The values that tell the releases apart.
TEST_F(Office2007Releases, ValuesAndSwitches)
{
    ReleaseThemes& t = Themes();
    // COLORREF(-1) has all 32 bits set, while RGB leaves the top byte at zero, so this marker for
    // "no colour" cannot be mistaken for a real one such as white.
    const COLORREF kNone = COLORREF(-1), kWhite = RGB(255, 255, 255);
    // Release 1.
    EXPECT_EQ(RGB(114, 121, 138), t.r1.m_clrDisabledIconTint);
    // The switch behind the docking-area test further down, where Release 1 fills the area from
    // the middle of its frame image.
    EXPECT_TRUE(t.r1.m_bDockingAreaFromFrameSkin);
    EXPECT_EQ(0, t.r1.m_bDockSitePicture);
    EXPECT_FALSE(t.r1.m_bRibbonCaptionIntegration);
    EXPECT_FALSE(t.r1.m_bBarClientDockerBackground);
    // The wrapping in CSize, and in CRect further on, gives the comparison a type with an equality
    // operator; the plain Win32 structures have none.
    EXPECT_EQ(CSize(21, 21), CSize(t.r1.m_sizeNcButton));
    EXPECT_EQ(0, t.r1.m_nNcGlyphIndexInactive);
    EXPECT_EQ(CSize(72, 25), CSize(t.r1.m_arrSizeTabItem[0]));
    // Index 3 is a turned side, so width and height of index 0 change places, in line with the
    // turned tab images checked earlier.
    EXPECT_EQ(CSize(25, 72), CSize(t.r1.m_arrSizeTabItem[3]));
    EXPECT_EQ(0, t.r1.m_arrTabAreaItemsOverlap[0]);
    // The first two entries hold -1, which is no cell index; entries 2 to 5 count from 0 to 3 and
    // so cover the four cells of Release 1's tab image.
    const int arrTabPart[6] = {-1, -1, 0, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(arrTabPart[i], t.r1.m_arrTabItemPartIndex[i]) << i;
    EXPECT_EQ(0, t.r1.m_nRibbonQatbBelowAlignment) << "an alignment code: centred";
    EXPECT_EQ(66, t.r1.m_nRibbonLargeButtonHeight);
    // The mask keeps the two lowest bits and both must be set; the other bits of the value are not
    // checked.
    EXPECT_EQ(DWORD(3), t.r1.m_dwRibbonGroupCaptionAtTop & 3);
    EXPECT_EQ(UINT(37), t.r1.m_nRibbonCaptionTextFormat);
    EXPECT_EQ(RGB(229, 229, 240), t.r1.m_clrTipWindowGradientBottom);
    EXPECT_EQ(CRect(8, 8, 8, 26), CRect(t.r1.m_rcPopupMenuFramePadding));
    EXPECT_EQ(6, t.r1.m_arrRibbonButtonPartIndex[28]);
    EXPECT_TRUE(t.r1.m_bmpRibbonGroupCollapsedIcon.IsEmpty());
    EXPECT_TRUE(t.r1.m_bmpQatbCaptionLeftActive.IsEmpty());

    // Obsidian.
    EXPECT_EQ(kNone, t.obsidian.m_clrDisabledIconTint);
    EXPECT_EQ(kWhite, t.obsidian.m_clrStatusPaneText);
    EXPECT_EQ(kWhite, t.obsidian.m_clrShortcutItemText);
    EXPECT_EQ(RGB(128, 128, 128), t.obsidian.m_clrStatusPaneTextDisabled) << "the engine's default";
    EXPECT_EQ(CRect(4, 4, 4, 4), CRect(t.obsidian.m_arrRcTabAreaPadding[2]));
    EXPECT_EQ(CRect(0, 2, 0, 1), CRect(t.obsidian.m_rcStatusBarPadding));
    // No menu gradient, menu colours or ribbon text of its own: the engine's.
    CExtPaintManagerOffice2007_Impl* pEngine = &t.obsidian;
    // Read through a pointer to the engine class, the name means the engine's own member, even if
    // a derived class were to declare one with the same name.
    EXPECT_EQ(RGB(248, 248, 249), pEngine->m_arrClrMenuGradient[0]);
    EXPECT_EQ(RGB(196, 200, 206), pEngine->m_arrClrMenu[1]);
    EXPECT_EQ(RGB(0, 0, 0), pEngine->m_arrClrRibbonText[0]);
    EXPECT_EQ(kWhite, t.obsidian.m_arrClrTabItemText[0]);
    EXPECT_EQ(RGB(72, 72, 72), t.obsidian.m_arrClrDockSite[0]);
    EXPECT_EQ(0, t.obsidian.m_nClrIdXpItem[6]);

    // Silver.
    EXPECT_EQ(kNone, t.silver.m_clrDisabledIconTint);
    EXPECT_EQ(RGB(32, 32, 32), t.silver.m_clrStatusPaneText);
    EXPECT_EQ(RGB(128, 128, 128), t.silver.m_clrStatusPaneTextDisabled);
    // The cast makes both sides unsigned, as RGB yields a COLORREF. The next entry is compared as
    // a plain number and needs none.
    EXPECT_EQ(RGB(76, 83, 92), static_cast<COLORREF>(t.silver.m_nClrIdXpItem[6]));
    EXPECT_EQ(9276813, t.silver.m_nClrIdXpItem[7]);
    EXPECT_EQ(RGB(0, 0, 0), t.silver.m_arrClrBarNcButton[6]);
    EXPECT_EQ(RGB(124, 124, 124), t.silver.m_arrClrMenu[2]) << "entry 2 keeps the engine's default";
    EXPECT_EQ(RGB(120, 119, 151), t.silver.m_arrClrMenu[1]);
    EXPECT_TRUE(t.silver.m_bRibbonCaptionIntegration);
    EXPECT_TRUE(t.silver.m_bBarClientDockerBackground);
    EXPECT_EQ(RGB(244, 247, 251), t.silver.m_clrThemeAccentLight);
}

// Release 3: the Release 2 theme, then its six steps; the aliases equal
// their Release 3 class in every image and value and are of its kind.
TEST_F(Office2007Releases, Release3StepsAndAliases)
{
    ReleaseThemes& t = Themes();
    // One row for each Release 3 theme with the ids that differ between them; the paddings,
    // offsets and sizes tested in the loop are the same for all three.
    struct Case
    {
        const char* pszTheme;
        const Impl& pm;
        unsigned nIdLeftEnd, nIdRightEnd, nIdLeftActive, nIdFile, nIdFrame;
    };
    const Case cases[] = {{"Luna-Blue", t.r3LunaBlue, 29570, 29571, 29412, 29292, 29434},
                          {"Obsidian", t.r3Obsidian, 29572, 29573, 29416, 29293, 29435},
                          {"Silver", t.r3Silver, 29574, 29575, 29420, 29294, 29436}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTheme);
        // The Release 2 Obsidian and Silver themes load image 29221 here. Release 3 must leave the
        // member empty and the tail width at zero, although it starts out as the Release 2 theme.
        EXPECT_TRUE(c.pm.m_bmpQatbCaptionCorner.IsEmpty());
        EXPECT_EQ(0, c.pm.m_nQatbCaptionTailWidth);
        EXPECT_EQ(CRect(53, 2, 2, 2), CRect(c.pm.m_rcQatbCaptionLeftPadding));
        EXPECT_EQ(CRect(2, 2, 42, 2), CRect(c.pm.m_rcQatbCaptionRightPadding));
        EXPECT_EQ(CRect(6, 18, 6, 29), CRect(c.pm.m_rcPopupMenuFramePadding));
        EXPECT_EQ(CSize(10, 0), CSize(c.pm.m_sizeQatbExpandButtonOffset));
        EXPECT_EQ(20, c.pm.m_nRibbonFileMenuOverlap);
        // Unscaled, keyed caption images of 67 x 28.
        ExpectLoaded("m_bmpQatbCaptionLeftActive", c.pm.m_bmpQatbCaptionLeftActive, {c.nIdLeftActive, K}, c.pm);
        // A fixed size, independent of the caption height. In the Release 2 columns the same
        // members are marked as scaled, and their height follows the caption.
        EXPECT_EQ(CSize(67, 28), c.pm.m_bmpQatbCaptionLeftActive.GetSize());
        EXPECT_EQ(CSize(67, 28), c.pm.m_bmpQatbCaptionRightInactive.GetSize());
        ExpectLoaded("m_bmpRibbonFileButton", c.pm.m_bmpRibbonFileButton, {c.nIdFile, P}, c.pm);
        ExpectLoaded("m_bmpPopupMenuFrame", c.pm.m_bmpPopupMenuFrame, {c.nIdFrame, K}, c.pm);
        // The caption ends keep 40 % of their alpha.
        for (const auto& end : {std::make_pair(&c.pm.m_bmpQatbCaptionLeftR3, c.nIdLeftEnd),
                                std::make_pair(&c.pm.m_bmpQatbCaptionRightR3, c.nIdRightEnd)})
        {
            const StoredImage stored(end.second);
            ASSERT_TRUE(stored.IsValid());
            // Needed before the pixel loop: the index y * width + x is computed from the stored
            // size and stays inside the vector only if the loaded image is just as large.
            ASSERT_EQ(CSize(stored.Width(), stored.Height()), end.first->GetSize());
            const std::vector<Px> pixels = StoredPixels(*end.first);
            int nBad = 0, nOpaque = 0;
            for (int y = 0; y < stored.Height(); ++y)
                for (int x = 0; x < stored.Width(); ++x)
                {
                    // Only alpha is compared, not colour. A stored 255 gives 255 * 4 / 10 = 102,
                    // and 101 to 103 are accepted, which leaves room for either way of rounding.
                    const int nWant = stored.At(x, y).a;
                    nOpaque += nWant > 0;
                    nBad += std::abs(pixels[static_cast<size_t>(y) * stored.Width() + x].a - nWant * 4 / 10) > 1;
                }
            EXPECT_EQ(0, nBad) << end.second;
            // The counter takes in any alpha above zero. A stored image that is wholly transparent
            // would satisfy the 40 % check without proving it, since 40 % of zero is zero.
            EXPECT_GT(nOpaque, 0);
        }
    }
    // The loop above only compares with the stored size; here the numbers themselves are fixed for
    // Luna-Blue, whose right end is narrower than its left.
    EXPECT_EQ(CSize(67, 28), t.r3LunaBlue.m_bmpQatbCaptionLeftR3.GetSize());
    EXPECT_EQ(CSize(43, 28), t.r3LunaBlue.m_bmpQatbCaptionRightR3.GetSize());

    struct AliasCase
    {
        const char* pszAlias;
        Impl& alias;
        Impl& release3;
        // The runtime classes that the alias must descend from: its Release 3 class and, one step
        // further, the Release 2 class below that.
        CRuntimeClass* pRelease3;
        CRuntimeClass* pRelease2;
    };
    const AliasCase aliases[] = {
        {"Blue", t.blue, t.r3LunaBlue, RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue),
         RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)},
        {"Black", t.black, t.r3Obsidian, RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Obsidian),
         RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian)},
        {"Silver", t.silverAlias, t.r3Silver, RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Silver),
         RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Silver)},
    };
    for (const AliasCase& a : aliases)
    {
        SCOPED_TRACE(a.pszAlias);
        // IsKindOf follows the chain of MFC runtime classes. An alias whose macro named the
        // Release 2 class as its base would pass the second check but fail this one.
        EXPECT_TRUE(a.alias.IsKindOf(a.pRelease3));
        EXPECT_TRUE(a.alias.IsKindOf(a.pRelease2));
        EXPECT_EQ(a.release3.GetThemeNameResourceId(), a.alias.GetThemeNameResourceId());
        const auto aliasMembers = synthetic_skins::Members(a.alias);
        const auto release3Members = synthetic_skins::Members(a.release3);
        // The two lists are walked by one index, which relies on both being built in the same
        // member order. The equal length has to be certain before the second list is indexed.
        ASSERT_EQ(release3Members.size(), aliasMembers.size());
        for (size_t i = 0; i < aliasMembers.size(); ++i)
        {
            SCOPED_TRACE(aliasMembers[i].first);
            const CExtBitmap& mine = *aliasMembers[i].second;
            const CExtBitmap& theirs = *release3Members[i].second;
            // An ASSERT because the pixel loop runs over the alias's pixels and reads the other
            // vector at the same positions.
            ASSERT_EQ(theirs.GetSize(), mine.GetSize());
            EXPECT_EQ(theirs.IsPremultiplied(), mine.IsPremultiplied());
            // The same limit as in ExpectLoaded: images below 24 bits are compared by size and
            // flag only.
            if (!mine.IsEmpty() && mine.GetBitsPerPixel() >= 24)
            {
                const std::vector<Px> p1 = StoredPixels(mine), p2 = StoredPixels(theirs);
                int nDiffering = 0;
                for (size_t k = 0; k < p1.size(); ++k)
                    nDiffering += !Same(p1[k], p2[k]);
                EXPECT_EQ(0, nDiffering);
            }
        }
        // The member lists cover images only, so a few colours and measures are sampled for the
        // values.
        EXPECT_EQ(a.release3.m_clrStatusPaneText, a.alias.m_clrStatusPaneText);
        EXPECT_EQ(a.release3.m_clrFrameCaptionTextActive, a.alias.m_clrFrameCaptionTextActive);
        EXPECT_EQ(a.release3.m_nRibbonFileMenuOverlap, a.alias.m_nRibbonFileMenuOverlap);
        EXPECT_EQ(CRect(a.release3.m_rcQatbCaptionLeftPadding), CRect(a.alias.m_rcQatbCaptionLeftPadding));
    }
}

// With none of their resources the themes still construct, every skin
// empty; constructed with them, painted once (so that the cached images
// make their bitmaps) and deleted, they give every GDI object back.
TEST_F(Office2007Releases, MissingResourcesAndGdiObjectsGivenBack)
{
    {
        // Every id of the catalogue is hidden, so that no skin image can be found while the themes
        // below are constructed.
        std::set<UINT> setAll;
        for (const SkinImageInfo& info : g_arrSkinImages)
            setAll.insert(info.nId);
        // Declared before the themes, so it is still in place while they are destroyed, and
        // confined to this block, so that the second half of the test constructs its themes with
        // the resources available.
        const ScopedResourceManager scope(new CHidingResourceManager(setAll));
        // The themes are held as engine pointers although they are of derived classes; deleting
        // them that way relies on the virtual destructor inherited from CObject.
        std::vector<std::unique_ptr<Impl>> themes;
        // Themes of the test's own are needed here, since the shared ones were constructed while
        // the resources could be found.
        themes.emplace_back(new CExtPaintManagerOffice2007_R1);
        themes.emplace_back(new CExtPaintManagerOffice2007_R3_Obsidian);
        themes.emplace_back(new CExtPaintManagerOffice2007_R3_Silver);
        for (const auto& pTheme : themes)
        {
            SCOPED_TRACE(pTheme->GetRuntimeClass()->m_lpszClassName);
            for (const auto& member : synthetic_skins::Members(*pTheme))
                EXPECT_TRUE(member.second->IsEmpty()) << member.first;
            for (const SKIN& skin : pTheme->m_arrScrollBarSkin)
                EXPECT_TRUE(skin.HasNoImage());
            // Guards against a constructor that gives up at the first missing image and leaves its
            // measures unset.
            EXPECT_EQ(26, pTheme->m_nFrameCaptionHeightActive) << "the values are set all the same";
        }
    }

    const HANDLE hProcess = ::GetCurrentProcess();
    // The count is for the whole process and includes what the shared themes hold. That does not
    // disturb the test as long as nothing outside the block below creates or frees GDI objects
    // before the second count.
    const DWORD nBefore = ::GetGuiResources(hProcess, GR_GDIOBJECTS);
    {
        // Local to the block, so that the destructors have run before the objects are counted
        // again.
        CExtPaintManagerOffice2007_R1 r1;
        CExtPaintManagerOffice2007_R3_Obsidian obsidian;
        test_support::PixelCapture cap;
        CDC dc;
        // A memory DC starts with a monochrome bitmap of one pixel, so the 32-bit bitmap has to be
        // selected before the drawing means anything.
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(120, 60, 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        // The list type is spelled out because the two addresses have different pointer types and
        // none could be deduced from the braces.
        for (Impl* pTheme : std::initializer_list<Impl*>{&r1, &obsidian})
        {
            // Two ways of drawing are used, a blended skin and a nine-part one, on two different
            // images. The rectangles, rows 0 to 22 and 30 to 52, both lie within the 120 x 60
            // bitmap.
            pTheme->m_bmpPushButton.AlphaBlendSkinAll(dc.GetSafeHdc(), CRect(0, 0, 80, 22), CRect(3, 3, 3, 3),
                                                      CExtBitmap::SKIN_STRETCH, true, false);
            pTheme->m_bmpStatusBar.DrawNinePartAll(dc.GetSafeHdc(), CRect(0, 30, 120, 52), CRect(0, 1, 0, 1), 0, 0,
                                                   true, false);
        }
        // The old bitmap goes back first because bmp is destroyed before dc, and Windows does not
        // delete a bitmap that is still selected into a DC. The object left over would upset the
        // count.
        dc.SelectObject(pOld);
    }
    EXPECT_EQ(nBefore, ::GetGuiResources(hProcess, GR_GDIOBJECTS));
}

// The docking area: Release 1 stretches the middle of its active frame skin
// over it; Luna-Blue draws the Office 2003 gradient; high contrast the face.
TEST_F(Office2007Releases, DockingAreaFromTheFrameSkin)
{
    ReleaseThemes& t = Themes();
    // Both differ from the RGB(1, 2, 3) with which the target is filled, so a border pixel, a
    // middle pixel and an unpainted one can be told apart.
    const COLORREF clrBorder = RGB(200, 0, 0), clrMiddle = RGB(0, 90, 200);
    // A synthetic frame: the border and caption band in one colour, the
    // middle (below the caption, inside the paddings) in another.
    CExtBitmapCache bmpSaved = t.r1.m_bmpFrameActive;
    // A reference to the shared theme's own image, so the edits below change what Release 1 paints
    // with until the saved copy is put back at the end.
    CExtBitmap& frame = t.r1.m_bmpFrameActive;
    ASSERT_TRUE(frame.CreateFilled(clrBorder, CSize(135, 50), 255));
    const RECT& pad = t.r1.m_rcFramePaddingActive;
    // With a caption height of 26 the middle begins at row 26 + pad.top and ends just before row
    // 50 - pad.bottom. These bounds must match the source area the painter takes, or border colour
    // would appear in the result.
    for (int y = t.r1.m_nFrameCaptionHeightActive + pad.top; y < 50 - pad.bottom; ++y)
        for (int x = pad.left; x < 135 - pad.right; ++x)
            frame.SetPixelColor(x, y, clrMiddle, 255);

    const CRect rcArea(0, 0, 300, 40);
    // Paints one theme into a fresh bitmap and returns the pixels. The flag selects whether the
    // theme's own override runs or the Office 2003 body on the same object.
    const auto paint = [&rcArea](Impl& pm, bool bOffice2003Body) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(rcArea.Width(), rcArea.Height(), 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        // A known colour underneath shows up as a difference wherever the painter leaves a pixel
        // untouched.
        dc.FillSolidRect(&rcArea, RGB(1, 2, 3));
        // The qualified name switches off virtual dispatch, so the base class's painting runs even
        // though the object is an Office 2007 theme. That provides the reference without
        // constructing another theme.
        const bool bPainted = bOffice2003Body
                                  ? pm.CExtPaintManagerOffice2003::PaintDockingAreaBackground(true, &dc, rcArea, rcArea)
                                  : pm.PaintDockingAreaBackground(true, &dc, rcArea, rcArea);
        EXPECT_TRUE(bPainted);
        test_support::PixelCapture cap;
        // The pixels are taken while the bitmap is still selected; after the next line the DC no
        // longer refers to it.
        cap.CaptureDC(dc.GetSafeHdc(), rcArea);
        dc.SelectObject(pOld);
        return cap;
    };
    const test_support::PixelCapture capR1 = paint(t.r1, false);
    // All 300 x 40 = 12000 pixels must have the middle colour, so a single border or unpainted
    // pixel makes the test fail.
    EXPECT_EQ(rcArea.Width() * rcArea.Height(), capR1.CountColor(clrMiddle)) << "only the frame's middle";

    const test_support::PixelCapture capLuna = paint(t.lunaBlue, false);
    const test_support::PixelCapture capGradient = paint(t.lunaBlue, true);
    int nDiffering = 0;
    // A grid is enough for a smooth gradient: 43 columns by 8 rows, 344 points in all.
    for (int x = 0; x < rcArea.Width(); x += 7)
        for (int y = 0; y < rcArea.Height(); y += 5)
            nDiffering += capLuna.GetPixel(x, y) != capGradient.GetPixel(x, y);
    EXPECT_EQ(0, nDiffering) << "Luna-Blue: the Office 2003 band";

    // The themes are shared by the suite, so leaving the synthetic frame in place would make the
    // result of other tests depend on the order they run in.
    t.r1.m_bmpFrameActive = bmpSaved;
}

// ---- the dark button preset ------------------------------------------------

class BarStandIn : public CControlBar, public CExtControlBarThemeServices
{
    DECLARE_DYNAMIC(BarStandIn)

public:
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    // Constant, even for the rows that speak of a floating tool bar. What varies there is
    // m_pDockBar, which is null for a floating bar and set for a docked one.
    bool IsFloating() const override { return false; }
    bool IsDockedVertically() const override { return false; }
    bool IsDockedHorizontally() const override { return true; }
    bool IsFixedSizeBar() const override { return true; }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    // Hands out a public field, so that the table can set the option bits anew for each row.
    DWORD GetToolBarOptionBits() const override { return m_dwOptions; }
    DWORD m_dwOptions = 0;
};
IMPLEMENT_DYNAMIC(BarStandIn, CControlBar)

LEILAO_NAMED_CLASS(CExtToolControlBar, BarStandIn)
LEILAO_NAMED_CLASS(CExtMenuControlBar, CExtToolControlBar)
LEILAO_NAMED_CLASS(CExtRibbonPage, CExtMenuControlBar)
LEILAO_NAMED_CLASS(CExtPopupBaseWnd, CWnd)
LEILAO_NAMED_CLASS(CExtDatePickerWnd, CWnd)
LEILAO_NAMED_BAR_BUTTON(CExtBarButton)

class CExtBarMdiRightButton : public CExtBarButton
{
    // A runtime class of its own lets the button be told apart from its base class, on which the
    // table expects a different answer.
    DECLARE_DYNAMIC(CExtBarMdiRightButton)
};
IMPLEMENT_DYNAMIC(CExtBarMdiRightButton, CExtBarButton)

// Which owners give a caption white text on the dark skin.
TEST_F(Office2007Releases, DarkPresetOwnerTable)
{
    CExtToolControlBar toolBar;
    CExtMenuControlBar menuBar;
    CExtRibbonPage ribbonPage;
    CDockBar dockBar;
    CExtPopupBaseWnd popup;
    CExtDatePickerWnd datePicker;
    CWnd plainWindow;
    // The last of these is never given a bar, for the row about a detached button.
    CExtBarButton onToolBar, onMenuBar, onRibbonPage, detached;
    CExtBarMdiRightButton mdiRight;
    onToolBar.m_pBar = &toolBar;
    onMenuBar.m_pBar = &menuBar;
    onRibbonPage.m_pBar = &ribbonPage;
    // Placed on the same ribbon page as the ordinary button, so the different answers in the table
    // can come only from the class of the button.
    mdiRight.m_pBar = &ribbonPage;
    struct Case
    {
        const char* what;
        CObject* pOwner;
        // This and the option bits are applied to the one tool bar, so they matter only for rows
        // whose owner is the button on it.
        CDockBar* pDockBar;
        DWORD dwOptions;
        bool bIntoPopup;
        bool bWhite;
    };
    // The tool-bar rows show which bit counts in which position. Without a dock bar, bit 4 decides
    // and white needs it clear; with one, bit 8 decides and white needs it set. The docked row
    // with 0x4 is therefore not white because bit 8 is missing.
    const Case cases[] = {
        {"no owner", nullptr, nullptr, 0, false, true},
        {"menu-bar button", &onMenuBar, nullptr, 0, false, true},
        {"ribbon-page button", &onRibbonPage, nullptr, 0, false, false},
        {"floating tool bar, bit 4 clear", &onToolBar, nullptr, 0, false, true},
        {"floating tool bar, bit 4 set", &onToolBar, nullptr, 0x4, false, false},
        {"docked tool bar, bit 8 set", &onToolBar, &dockBar, 0x8, false, true},
        {"docked tool bar, bit 8 clear", &onToolBar, &dockBar, 0x4, false, false},
        {"the button painted into a popup", &onToolBar, nullptr, 0, true, false},
        {"a detached bar button", &detached, nullptr, 0, false, false},
        {"an MDI-right button", &mdiRight, nullptr, 0, false, true},
        {"a popup window", &popup, nullptr, 0, false, false},
        {"a menu bar itself", &menuBar, nullptr, 0, false, false},
        {"a date picker", &datePicker, nullptr, 0, false, false},
        {"a plain window", &plainWindow, nullptr, 0, false, true},
    };
    for (const Case& c : cases)
    {
        // Both settings are written for each row, including the zero and null ones, so that
        // nothing carries over from the row before.
        toolBar.m_pDockBar = c.pDockBar;
        toolBar.m_dwOptions = c.dwOptions;
        // Names the owner itself as the button being painted into a popup, or clears the mark. The
        // popup row otherwise equals the floating row with bit 4 clear, and the mark alone turns
        // its answer from white to not white.
        theme_bars::SetButtonPaintedIntoPopup(c.bIntoPopup ? c.pOwner : nullptr);
        EXPECT_EQ(c.bWhite, CExtPaintManagerOffice2007_R2_Obsidian::IsOnDarkSurface(c.pOwner)) << c.what;
    }
    // The mark is kept outside this test and would go on pointing to a local button after it is
    // gone. Clearing it here does not depend on which row comes last.
    theme_bars::SetButtonPaintedIntoPopup(nullptr);
    // dockBar is declared after toolBar and so destroyed before it; without this the tool bar
    // could be left with a pointer to a dead object.
    toolBar.m_pDockBar = nullptr;
}

// The preset works on the painter's copy: the caller's record keeps its
// colours, and a framework button gets no preset.
TEST_F(Office2007Releases, DarkPresetLeavesTheCallersRecord)
{
    ReleaseThemes& t = Themes();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(100, 30, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bmp);
    CExtPaintManager::PushButtonPaintData data;
    data.m_rcButton = CRect(0, 0, 100, 30);
    // Disabled, so that painting has a reason to use the disabled text colour, the second of the
    // two fields checked below.
    data.m_bEnabled = false;
    t.obsidian.PaintPushButtonPart(dc, data);
    // The test never sets the two colours, so they must still hold the -1 they were constructed
    // with. A preset written into the caller's record would replace it and carry over to the next
    // use of that record.
    EXPECT_EQ(COLORREF(-1), data.m_clrNormalText);
    EXPECT_EQ(COLORREF(-1), data.m_clrDisabledText);
    dc.SelectObject(pOld);
}

} // namespace

} // namespace office2007_releases_test

#undef MEMBER
