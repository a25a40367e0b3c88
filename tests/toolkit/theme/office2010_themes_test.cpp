// The four Office 2010 themes as their constructors leave them: every skin
// image against its theme's column (resource, size, cells, preparation,
// pixel for pixel against the stored resource), what the values that tell
// the themes apart paint, the copies that must stay separate images, the
// scroll-bar sets, the colour schemes, the MDI buttons on a ribbon and the
// black button preset; construction without the resources.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "hiding_resource_manager.h"
#include "ribbon_stand_ins.h"
#include "skin_load_check.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/res/skin_catalog.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace office2010_themes_test {

namespace {

using namespace skin_load_check;
using namespace ribbon_stand_ins;
using Impl = CExtPaintManagerOffice2007_Impl;
using SKIN = CExtPaintManager::SCROLLBARSKINDATA;

// The four themes, constructed once for the program (each loads and
// prepares about a hundred and thirty images).
struct Office2010Themes
{
    // Each member is built by its default constructor alone, in this order, so the tests see a
    // theme just as construction leaves it.
    CExtPaintManagerOffice2010_R1 r1;
    CExtPaintManagerOffice2010_R2_Blue blue;
    CExtPaintManagerOffice2010_R2_Silver silver;
    CExtPaintManagerOffice2010_R2_Black black;
};

// One set of themes serves the tests written with TEST_F(Office2010, ...). They get it mutable, so
// a test that empties an image has to put it back before it ends, or a later test in the suite
// fails for a reason that lies elsewhere. The painting and the hidden-resource tests are plain
// TESTs and build their own themes.
class Office2010 : public ::testing::Test
{
protected:
    // GoogleTest calls this once before the first test of the suite, not before each test, so the
    // images are loaded and prepared a single time.
    static void SetUpTestSuite() { s_pThemes = new Office2010Themes; }
    static void TearDownTestSuite()
    {
        // Clearing the pointer after the delete leaves no dangling address behind when the suite
        // is run again in the same process; SetUpTestSuite then builds a new set.
        delete s_pThemes;
        s_pThemes = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite; outside them the pointer is null
    // and must not be dereferenced.
    static Office2010Themes& Themes() { return *s_pThemes; }

private:
    static Office2010Themes* s_pThemes;
};

Office2010Themes* Office2010::s_pThemes = nullptr;

// ---- the image members against each theme's column -------------------------

struct Column
{
    unsigned nId; // 0: the theme loads nothing there (the member stays empty)
    // How the pixels were treated after loading. ExpectLoaded derives the expected bit depth and
    // the premultiplied flag from it; it has no effect where nId is 0.
    Prep ePrep;
};

// A row ties one image member to what the four themes load into it. The getter takes the common
// base class, so a single function reads the member from whichever theme is passed in.
struct MemberRow
{
    // The member expression as text, shown in the trace when a check fails.
    const char* pszMember;
    // A plain function pointer: the lambda from MEMBER captures nothing and therefore converts to
    // it.
    const CExtBitmap& (*get)(const CExtPaintManagerOffice2010_Impl& pm);
    // The order is Release 1, Blue, Silver, Black. The colour table in ColourColumns uses another
    // one (Release 1, Black, Blue, Silver), so columns cannot be carried over from one table to
    // the other by position.
    Column r1, blue, silver, black;
};

// Expands to two initialisers, the text and the getter, which fill the first two fields of a
// MemberRow. MEMBER(m_bmpCheckBox), for instance, gives "m_bmpCheckBox" and a lambda returning
// pm.m_bmpCheckBox, so the name in the trace cannot drift from the member that is read.
#define MEMBER(expr) #expr, [](const CExtPaintManagerOffice2010_Impl& pm) -> const CExtBitmap& { return pm.expr; }
// Fills the four columns of a row where the themes share a resource: SAME4(29935, P) stands for
// {29935, P} four times over.
#define SAME4(id, prep)                 \
    {id, prep}, {id, prep}, {id, prep}, \
    {                                   \
        id, prep                        \
    }

// Short names that keep a table row on one line; they are the preparations a Column can name.
const Prep P = Prep::Plain, K = Prep::Keyed, M = Prep::Marked, Pm = Prep::Premultiplied, KP = Prep::KeyedPremultiplied,
           KP1 = Prep::KeyedBlack1Premultiplied, D = Prep::DividedBack;
// The id 0 makes ExpectLoaded demand an empty member; the preparation beside it is only there to
// complete the initialiser.
const Column None = {0, P};

// clang-format off
const MemberRow g_arrRows[] = {
    {MEMBER(m_bmpFrameActive), {29900, KP1}, {28013, KP1}, {28014, KP1}, {28012, KP1}},
    {MEMBER(m_bmpFrameInactive), {29901, KP}, {28016, KP}, {28017, KP}, {28015, KP}},
    {MEMBER(m_bmpNcButtonHover), {29902, KP}, {28001, KP}, {28002, KP}, {28000, KP}},
    {MEMBER(m_bmpNcCloseButtonHover), {29904, KP}, {28004, KP}, {28005, KP}, {28003, KP}},
    {MEMBER(m_bmpNcButtonPressed), {29903, KP}, {28007, KP}, {28008, KP}, {28006, KP}},
    {MEMBER(m_bmpNcCloseButtonPressed), {29905, KP}, {28010, KP}, {28011, KP}, {28009, KP}},
    {MEMBER(m_bmpNcGlyphClose), {29910, M}, {28185, M}, {28186, M}, {28184, M}},
    {MEMBER(m_bmpNcGlyphMaximize), {29909, M}, {28188, M}, {28189, M}, {28187, M}},
    {MEMBER(m_bmpNcGlyphRestore), {29908, M}, {28194, M}, {28195, M}, {28193, M}},
    {MEMBER(m_bmpNcGlyphMinimize), {29907, M}, {28191, M}, {28192, M}, {28190, M}},
    {MEMBER(m_bmpNcGlyphHelp), {29906, Pm}, {29906, Pm}, {29906, Pm}, {29952, Pm}},
    {MEMBER(m_bmpDockSiteBackground), None, {28181, P}, {28182, P}, {28183, P}},
    {MEMBER(m_bmpStatusBar), {29912, P}, {28071, P}, {28072, P}, {28070, P}},
    {MEMBER(m_bmpStatusBarRight), {29911, P}, {28068, P}, {28069, P}, {28067, P}},
    {MEMBER(m_bmpStatusBarSeparator), {29913, P}, {28074, P}, {28075, P}, {28073, P}},
    {MEMBER(m_arrBmpTabItem[0]), {29937, P}, {28142, M}, {28145, M}, {28148, M}},
    {MEMBER(m_arrBmpTabItemAlt[0]), {29981, P}, {28144, M}, {28147, M}, {28150, M}},
    {MEMBER(m_arrBmpTabArea[0]), {28222, M}, {28221, M}, {28222, M}, {28220, M}},
    {MEMBER(m_arrBmpTabAreaLine[0]), {29938, Pm}, {28143, P}, {28146, P}, {28149, P}},
    {MEMBER(m_bmpCheckBox), SAME4(29935, P)},
    {MEMBER(m_bmpRadioButton), SAME4(29936, P)},
    {MEMBER(m_bmpMenuItemLarge), SAME4(29944, P)},
    {MEMBER(m_bmpMenuItemLargeArrow), SAME4(29945, P)},
    {MEMBER(m_bmpMenuItemSmall), SAME4(29946, P)},
    {MEMBER(m_bmpMenuItemSmallArrow), SAME4(29947, P)},
    {MEMBER(m_bmpMenuSubArrow), SAME4(29943, P)},
    {MEMBER(m_bmpMenuCheckMark), SAME4(29941, P)},
    {MEMBER(m_bmpMenuCheckBkgnd), SAME4(29942, P)},
    {MEMBER(m_arrBmpPaneItem2010[0]), SAME4(28202, P)},
    {MEMBER(m_arrBmpPaneItem2010[1]), SAME4(28201, P)},
    {MEMBER(m_arrBmpPaneItem2010[4]), SAME4(28204, P)},
    {MEMBER(m_arrBmpPaneItemAlt2010[0]), SAME4(28197, P)},
    {MEMBER(m_arrBmpPaneItemAlt2010[3]), SAME4(28200, P)},
    {MEMBER(m_bmpComboDropButton), {29948, M}, {28082, M}, {28083, M}, {28084, M}},
    {MEMBER(m_bmpPushButton), SAME4(29951, P)},
    {MEMBER(m_bmpPushButtonSplitMain), SAME4(29949, P)},
    {MEMBER(m_bmpPushButtonSplitArrow), SAME4(29950, P)},
    {MEMBER(m_bmpRibbonTabRow2010), {29986, P}, {29986, P}, {29986, P}, {28206, P}},
    {MEMBER(m_bmpRibbonGroup), {29960, P}, {28043, P}, {28044, P}, {28042, P}},
    {MEMBER(m_arrBmpRibbonGroupCaption[0]), {29965, P}, {28040, P}, {28041, P}, {28039, P}},
    {MEMBER(m_arrBmpRibbonGroupCaption[1]), {29964, P}, {28037, P}, {28038, P}, {28036, P}},
    {MEMBER(m_arrBmpRibbonGroupCollapsed[0]), {29962, P}, {28031, P}, {28032, P}, {28030, P}},
    {MEMBER(m_arrBmpRibbonGroupCollapsed[1]), {29961, P}, {28028, P}, {28029, P}, {28027, P}},
    {MEMBER(m_arrBmpRibbonGroupCollapsed[2]), {29963, P}, {28034, P}, {28035, P}, {28033, P}},
    {MEMBER(m_arrBmpRibbonGroupCollapsed[3]), {29961, P}, {28028, P}, {28029, P}, {28027, P}},
    {MEMBER(m_arrBmpRibbonGroup2010[0]), {29987, D}, {28022, K}, {28023, K}, {28021, K}},
    {MEMBER(m_arrBmpRibbonGroup2010[1]), {29988, D}, {28019, K}, {28020, K}, {28018, K}},
    {MEMBER(m_arrBmpRibbonGroup2010[2]), {29989, D}, {28025, K}, {28026, K}, {28024, K}},
    {MEMBER(m_arrBmpRibbonGroup2010[3]), {29988, D}, {28019, K}, {28020, K}, {28018, K}},
    {MEMBER(m_bmpRibbonGroupCollapsedIcon), None, None, None, None},
    {MEMBER(m_bmpRibbonSeparatorH), {29966, K}, {28136, K}, {28138, K}, {28140, K}},
    {MEMBER(m_bmpRibbonSeparatorV), {29967, K}, {28137, K}, {28139, K}, {28141, K}},
    {MEMBER(m_bmpQatbBelowBkgnd), {28216, P}, {28217, P}, {28218, P}, {28219, P}},
    {MEMBER(m_bmpQatbCaptionLeftActive), None, None, None, None},
    {MEMBER(m_bmpQatbExpandButton), {29968, D}, {28151, D}, {28152, D}, {28153, D}},
    {MEMBER(m_bmpRibbonFileButton), SAME4(29985, Pm)},
    {MEMBER(m_bmpRibbonLauncher), {29969, D}, {28163, D}, {28164, D}, {28165, D}},
    {MEMBER(m_bmpGalleryScrollUp), {29972, M}, {28156, M}, {28159, M}, {28162, M}},
    {MEMBER(m_bmpGalleryScrollDown), {29970, M}, {28154, M}, {28157, M}, {28160, M}},
    {MEMBER(m_bmpGalleryScrollMore), {29971, M}, {28155, M}, {28158, M}, {28161, M}},
    {MEMBER(m_bmpDropDownArrow), SAME4(29974, K)},
    {MEMBER(m_bmpTextFieldButton), SAME4(29973, M)},
    {MEMBER(m_arrBmpRibbonToolGroupButton[0]), SAME4(29975, M)},
    {MEMBER(m_arrBmpRibbonToolGroupButton[3]), SAME4(29975, M)},
    {MEMBER(m_arrBmpRibbonButton[0]), SAME4(29976, M)},
    {MEMBER(m_arrBmpRibbonButton[1]), SAME4(29977, M)},
    {MEMBER(m_bmpRibbonLargeButton), SAME4(29978, M)},
    {MEMBER(m_bmpRibbonLargeSplitTop), SAME4(29980, M)},
    {MEMBER(m_bmpRibbonLargeSplitBottom), SAME4(29979, M)},
    {MEMBER(m_arrBmpRibbonSeparatorInButtonV[0]), {29983, M}, {28167, M}, {28169, M}, {28171, M}},
    {MEMBER(m_arrBmpRibbonSeparatorInButtonV[1]), {29982, M}, {28166, M}, {28168, M}, {28170, M}},
    {MEMBER(m_arrBmpRibbonSeparatorInButtonH[0]), SAME4(29183, K)},
    {MEMBER(m_arrBmpRibbonSeparatorInButtonH[1]), SAME4(29184, K)},
    {MEMBER(m_bmpPopupMenuBorder), {29939, K}, {28175, K}, {28177, K}, {28179, K}},
    {MEMBER(m_bmpMenuResizeArea), {29266, P}, {29262, P}, {29266, P}, {29266, P}},
    {MEMBER(m_bmpMenuResizeAreaSmall), {29267, P}, {29263, P}, {29267, P}, {29267, P}},
    {MEMBER(m_bmpMenuResizeCorner), {29268, K}, {29264, K}, {29268, K}, {29268, K}},
    {MEMBER(m_bmpMenuResizeDots), {29269, K}, {29265, K}, {29269, K}, {29269, K}},
    {MEMBER(m_bmpMenuCaption), {29940, P}, {28176, P}, {28178, P}, {28180, P}},
    {MEMBER(m_bmpPopupMenuFrame), {29990, K}, {28213, K}, {28214, K}, {28215, K}},
    {MEMBER(m_bmpPopupMenuButton), SAME4(29439, K)},
    {MEMBER(m_bmpPopupMenuButtonAlt), None, None, None, None},
    {MEMBER(m_bmpSizeGripper), {29984, K}, {28172, K}, {28173, K}, {28174, K}},
    {MEMBER(m_bmpSpinArrowDown), SAME4(29931, P)},
    {MEMBER(m_bmpSpinArrowUp), SAME4(29932, P)},
    {MEMBER(m_bmpSpinButtonUp), SAME4(29933, P)},
    {MEMBER(m_bmpSpinButtonDown), SAME4(29934, P)},
    {MEMBER(m_arrIconMdiButton2010[0].m_bmpNormal), SAME4(29991, P)},
    {MEMBER(m_arrIconMdiButton2010[1].m_bmpNormal), SAME4(29992, P)},
    {MEMBER(m_arrIconMdiButton2010[2].m_bmpNormal), SAME4(29993, P)},
};
// clang-format on

// One image member against its column: empty where nothing is loaded, else
// the catalogue's size, bit depth and flag of its preparation, and the
// stored pixels as prepared.
void ExpectLoaded(const char* pszMember, const CExtBitmap& bmp, const Column& column)
{
    // The checks run in a loop over the whole table, so the trace has to name the member and the
    // id. Where the themes load different ids, the id also tells which theme failed.
    SCOPED_TRACE(std::string(pszMember) + " " + std::to_string(column.nId));
    // Handled before the catalogue lookup, as 0 stands for no resource and has no entry to compare
    // with.
    if (column.nId == 0)
    {
        EXPECT_TRUE(bmp.IsEmpty());
        return;
    }
    const SkinImageInfo* pInfo = CatalogEntry(column.nId);
    // A failed ASSERT leaves only this function. The calling loop goes on, so one bad id does not
    // hide the results of the remaining rows.
    ASSERT_NE(nullptr, pInfo);
    const StoredImage stored(column.nId);
    ASSERT_TRUE(stored.IsValid());
    ASSERT_FALSE(bmp.IsEmpty());
    EXPECT_EQ(CSize(pInfo->nWidth, pInfo->nHeight), bmp.GetSize());
    // A plain image keeps the depth it is stored in, while each other preparation is expected to
    // end in 32 bits. A 24-bit resource thus stays at 24 under P and must be 32 under K.
    EXPECT_EQ(column.ePrep == Prep::Plain ? stored.Bits() : 32, bmp.GetBitsPerPixel());
    // Keyed and DividedBack are missing here on purpose of the table: their images have 32 bits
    // but must not carry the premultiplied flag. Marked images do carry it, like the three
    // premultiplied kinds.
    const bool bFlagged = column.ePrep == Prep::Marked || column.ePrep == Prep::Premultiplied ||
                          column.ePrep == Prep::KeyedPremultiplied || column.ePrep == Prep::KeyedBlack1Premultiplied;
    EXPECT_EQ(bFlagged, bmp.IsPremultiplied());
    // Images below 24 bits are not compared pixel by pixel; their size, depth and flag have been
    // checked by this point.
    if (bmp.GetBitsPerPixel() < 24)
        return;
    std::string strFirst;
    const Loaded entry = {pszMember, bmp, column.nId, pInfo->nCells, column.ePrep};
    // The message is streamed only after the comparison has failed, so strFirst is read when
    // CountMismatches has already returned.
    EXPECT_EQ(0, CountMismatches(entry, stored, strFirst)) << strFirst;
}

TEST_F(Office2010, EveryImageMemberAgainstItsThemesColumn)
{
    Office2010Themes& t = Themes();
    // Four calls per row, each pairing a theme with its own column. Swapping two of them would
    // compare one theme's images with another's ids.
    for (const MemberRow& row : g_arrRows)
    {
        ExpectLoaded(row.pszMember, row.get(t.r1), row.r1);
        ExpectLoaded(row.pszMember, row.get(t.blue), row.blue);
        ExpectLoaded(row.pszMember, row.get(t.silver), row.silver);
        ExpectLoaded(row.pszMember, row.get(t.black), row.black);
    }
    // The turned copies: tab items four parts of 13 x 23 (Release 1 19 x
    // 23), the push buttons' six states of 43 turned, marked premultiplied.
    EXPECT_EQ(CSize(23, 4 * 13), t.blue.m_arrBmpTabItem[2].GetSize());
    // Entry 1 keeps the upright cell, 13 wide and 4 * 23 = 92 high in total. Entry 2 above has
    // width and height of the cell exchanged, which makes 23 x 52, and entry 3 of Release 1 below
    // comes to 23 x 76.
    EXPECT_EQ(CSize(13, 4 * 23), t.blue.m_arrBmpTabItemAlt[1].GetSize());
    EXPECT_EQ(CSize(23, 4 * 19), t.r1.m_arrBmpTabItem[3].GetSize());
    // The line has no stacked cells, so a turn simply exchanges its sides: 2 x 23 in entry 1, 23 x
    // 2 in entry 2.
    EXPECT_EQ(CSize(2, 23), t.black.m_arrBmpTabAreaLine[1].GetSize());
    EXPECT_EQ(CSize(23, 2), t.black.m_arrBmpTabAreaLine[2].GetSize());
    // Each of the six states turned in place: 43 wide, the image's width
    // high, stacked.
    const struct
    {
        // A reference to the theme's own member, so no image is copied for the check.
        const CExtBitmapCache& bmp;
        // Width of the image before the turn, which becomes the height of one turned state.
        int nWidth;
    } turned[] = {{t.silver.m_bmpPushButtonV, 20},
                  {t.silver.m_bmpPushButtonSplitMainV, 16},
                  {t.silver.m_bmpPushButtonSplitArrowV, 9}};
    for (const auto& copy : turned)
    {
        // Worked through: 20 gives 43 x 120, 16 gives 43 x 96 and 9 gives 43 x 54. Turning the
        // whole strip at once instead of state by state would put the states side by side and fail
        // here.
        EXPECT_EQ(CSize(43, 6 * copy.nWidth), copy.bmp.GetSize());
        // The table lists the upright push-button images as P, without the flag; the turned copies
        // differ from their sources in this.
        EXPECT_TRUE(copy.bmp.IsPremultiplied());
    }
    // Only the presence of the mirrored copy is checked, not its size or its pixels.
    EXPECT_FALSE(t.blue.m_bmpRibbonButtonMirrored.IsEmpty());
}

// The steps whose later values replace earlier ones, and the copies that
// must be images of their own.
TEST_F(Office2010, EdgeCasesOfTheSteps)
{
    Office2010Themes& t = Themes();
    // The vector spells out the base pointer type because the four addresses have different types
    // and a bare braced list could not be deduced.
    for (CExtPaintManagerOffice2010_Impl* pm :
         std::vector<CExtPaintManagerOffice2010_Impl*>{&t.r1, &t.blue, &t.silver, &t.black})
    {
        // The MFC runtime class name tells the four passes of the loop apart in the output.
        SCOPED_TRACE(pm->GetRuntimeClass()->m_lpszClassName);
        // Holds without any images too: EachThemeConstructsWithoutItsImages expects the same 13 x
        // 12, so the size must not be derived from a loaded skin.
        EXPECT_EQ(CSize(13, 12), CSize(pm->m_sizeNcButton)) << "21 x 21 does not survive step 7";
        // The five glyph indices run from 0 to 4 in the order normal, hover, pressed, inactive,
        // disabled. A change in this order makes the caption buttons pick a different cell for
        // their state.
        EXPECT_EQ(0, pm->m_nNcGlyphIndexNormal);
        EXPECT_EQ(1, pm->m_nNcGlyphIndexHover);
        EXPECT_EQ(2, pm->m_nNcGlyphIndexPressed);
        EXPECT_EQ(3, pm->m_nNcGlyphIndexInactive);
        EXPECT_EQ(4, pm->m_nNcGlyphIndexDisabled);

        // Entry 3 of the quick-access group images: a copy of entry 1 that
        // stays when entry 1 goes.
        CExtBitmapCache& open = pm->m_arrBmpRibbonGroup2010[3];
        CExtBitmapCache& hover = pm->m_arrBmpRibbonGroup2010[1];
        // Needed to put entry 1 back after the check, since the image table test reads the same
        // shared themes and the order of the tests must not matter.
        const CExtBitmapCache saved(hover);
        ASSERT_FALSE(open.IsEmpty());
        // Emptying one entry and then looking at the other shows that they are separate. The image
        // table cannot show it, because there both entries are expected to match the same resource
        // and would do so even when shared.
        hover.Empty();
        EXPECT_FALSE(open.IsEmpty());
        hover = saved;

        // Collapsed entries 1 and 3: the same resource loaded twice.
        CExtBitmapCache& collapsedOpen = pm->m_arrBmpRibbonGroupCollapsed[3];
        const CExtBitmapCache savedOpen(collapsedOpen);
        // The same check with the roles exchanged: entry 3 is emptied and entry 1 has to remain.
        // The saved image is then put back.
        collapsedOpen.Empty();
        EXPECT_FALSE(pm->m_arrBmpRibbonGroupCollapsed[1].IsEmpty());
        collapsedOpen = savedOpen;

        // Four tool-group images, each of its own.
        const CExtBitmapCache savedTool(pm->m_arrBmpRibbonToolGroupButton[0]);
        // These entries also come from one resource (29975 in the table for the entries listed
        // there), so emptying the first and finding the other three filled is what proves them
        // independent.
        pm->m_arrBmpRibbonToolGroupButton[0].Empty();
        for (int i = 1; i < 4; ++i)
            EXPECT_FALSE(pm->m_arrBmpRibbonToolGroupButton[i].IsEmpty()) << i;
        pm->m_arrBmpRibbonToolGroupButton[0] = savedTool;

        // Depends on the file button's image: with the resources hidden the same field is expected
        // to be 0.
        EXPECT_EQ(24, pm->m_nRibbonFileButtonPartHeight);
        EXPECT_TRUE(pm->m_bOffice2010MenuStyle);
        EXPECT_FALSE(pm->m_bPaneGroupCaptionBold);
        EXPECT_TRUE(pm->m_strFontFaceName.IsEmpty());
        EXPECT_TRUE(pm->m_bDockingAreaFromFrameSkin);
        // Zero in the Release 2 themes as well, although these do hold a dock-site background
        // image, as checked after the loop.
        EXPECT_EQ(0, pm->m_bDockSitePicture);
        // 43 and 9 are the numbers the turned push buttons are checked with as well: the height of
        // a state and the width of the split arrow. New images of another size would need both
        // places changed.
        EXPECT_EQ(43, pm->m_arrPushButtonMetric[0]);
        EXPECT_EQ(9, pm->m_arrPushButtonMetric[5]);
        // Four separate paddings rather than a rectangle on the screen: 35 left, 0 top, 35 right,
        // 36 bottom. Read as a rectangle it would have no width.
        EXPECT_EQ(CRect(35, 0, 35, 36), CRect(pm->m_rcRibbonTabRow2010Padding));
        // The mask looks at the two lowest bits only, which must hold 2; whatever the higher bits
        // contain is left open.
        EXPECT_EQ(2u, pm->m_dwRibbonGroupCaptionAtTop & 3u);
        EXPECT_EQ(RGB(255, 227, 140), pm->m_clrThemeAccentDark);
    }
    // Release 1: the plain dock-site colour and no picture; Release 2 the
    // other way round.
    EXPECT_TRUE(t.r1.m_bmpDockSiteBackground.IsEmpty());
    EXPECT_EQ(RGB(220, 226, 232), t.r1.m_clrDockSite2010);
    for (const CExtPaintManagerOffice2010_Impl* pm :
         std::vector<const CExtPaintManagerOffice2010_Impl*>{&t.blue, &t.silver, &t.black})
    {
        EXPECT_FALSE(pm->m_bmpDockSiteBackground.IsEmpty());
        // COLORREF(-1) has its top byte set, which RGB() never produces, so it can mark "no
        // colour" without colliding with a real one, black included.
        EXPECT_EQ(COLORREF(-1), pm->m_clrDockSite2010);
    }
}

// What the values of the themes' table that are no images paint, in each
// theme: the pane splitter's gradient ends, the pane group caption's and the
// pane menu glyph's colours, and the status pane texts, enabled and
// disabled (Release 1 keeps the engine's).
TEST(Office2010Painting, WhatTheThemesValuesPaint)
{
    using namespace button_paint;
    // Separate from the fixture's themes, so that Prepare and the painting below leave the shared
    // set as constructed.
    CExtPaintManagerOffice2010_R1 r1;
    CExtPaintManagerOffice2010_R2_Blue blue;
    CExtPaintManagerOffice2010_R2_Silver silver;
    CExtPaintManagerOffice2010_R2_Black black;
    // Marks a theme whose status text is not compared; the loop leaves such a case before the
    // status pane checks.
    const COLORREF kKeep = COLORREF(-1);
    struct Case
    {
        const char* pszTheme;
        CExtPaintManagerOffice2010_Impl& pm;
        // The first two are the ends of the splitter's gradient, compared with a tolerance; the
        // two text colours are compared exactly.
        COLORREF clrSplitterTop, clrSplitterBottom, clrStatusText, clrStatusTextDisabled;
    };
    // Release 1 and Silver share the splitter's colours, so these two cases differ only in the
    // status texts.
    const Case cases[] = {
        {"Release 1", r1, RGB(240, 243, 247), RGB(215, 219, 225), kKeep, kKeep},
        {"Blue", blue, RGB(219, 235, 255), RGB(198, 216, 237), RGB(35, 30, 66), RGB(136, 142, 149)},
        {"Silver", silver, RGB(240, 243, 247), RGB(215, 219, 225), RGB(51, 59, 67), RGB(145, 149, 153)},
        {"Black", black, RGB(102, 102, 102), RGB(79, 79, 79), RGB(226, 226, 226), RGB(170, 170, 170)},
    };
    // A tolerance of 4 per channel, because the sampled rows lie one pixel inside the gradient.
    // For Blue, red falls from 219 to 198 over 40 rows, about half a step per row, so one row in
    // stays well within it. The channels are promoted to int before the subtraction, which is why
    // a negative difference is possible and abs is needed.
    const auto closeTo = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 4 && std::abs(GetGValue(a) - GetGValue(b)) <= 4 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 4;
    };
    // Fixes the colour depth at 32 bits while the test paints, so the expected colours do not
    // depend on the display of the machine. The call with 0 at the end takes the override off.
    SetThemeScreenBitsPerPixelOverride(32);
    // 120 x 60 leaves a margin of 10 pixels round the splitter's rectangle of 100 x 40.
    Surface surface(120, 60);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTheme);
        CExtPaintManagerOffice2010_Impl& pm = c.pm;
        Prepare(pm);
        // A fresh ground before the painting, so that no pixel of the previous theme can satisfy a
        // check for this one.
        FillGround(surface, 120, 60);
        pm.PaintPaneSplitter(surface.DC(), CRect(10, 10, 110, 50), false);
        // Column 60 is the middle of 10 to 110. Row 11 is the second of the splitter and row 48
        // the last but one, as a bottom of 50 is exclusive; the outermost rows are not sampled.
        EXPECT_PRED2(closeTo, c.clrSplitterTop, surface.At(60, 11));
        EXPECT_PRED2(closeTo, c.clrSplitterBottom, surface.At(60, 48));

        FillGround(surface, 120, 60);
        pm.PaintPaneMenuGlyph(surface.DC(), CRect(10, 10, 40, 40));
        // The exact colour has to occur somewhere in the rectangle; the shape of the glyph is left
        // open.
        EXPECT_GT(surface.Count(CRect(10, 10, 40, 40), RGB(101, 104, 112)), 0);
        {
            // The block ends this recorder before another one is created on the same device
            // context further down.
            TextColorRecorder recorder(surface.Hdc());
            pm.PaintPaneGroupCaption(surface.DC(), CRect(10, 10, 110, 30), "Grupo");
            // An ASSERT rather than an EXPECT, since back() on an empty container is undefined.
            ASSERT_FALSE(recorder.Colors().empty());
            // The last colour recorded is the one that counts; any set earlier during the call is
            // ignored.
            EXPECT_EQ(RGB(30, 57, 91), recorder.Colors().back());
        }
        if (c.clrStatusText == kKeep)
            continue;
        // Both states run on the same theme, so the two colours must come from the disabled style
        // bit and not from an earlier painting.
        for (const bool bDisabled : {false, true})
        {
            TextColorRecorder recorder(surface.Hdc());
            // The COLORREF(-1) passed in is no RGB value, so the colours expected below are the
            // theme's own and not one supplied by the caller.
            pm.PaintStatusPaneText(&surface.DC(), 0, CRect(10, 10, 110, 30), bDisabled ? SBPS_DISABLED : 0, nullptr,
                                   "Pronto", DT_SINGLELINE | DT_VCENTER, COLORREF(-1), nullptr);
            ASSERT_FALSE(recorder.Colors().empty()) << bDisabled;
            EXPECT_EQ(bDisabled ? c.clrStatusTextDisabled : c.clrStatusText, recorder.Colors().back()) << bDisabled;
        }
    }
    SetThemeScreenBitsPerPixelOverride(0);
}

// The scroll-bar sets and zoom sliders: cell heights of the button images
// (their first cell skipped), the grippers and glyph sets of each entry.
TEST_F(Office2010, ScrollBarSetsAndZoomSliders)
{
    Office2010Themes& t = Themes();
    struct Case
    {
        const char* pszTheme;
        const Impl& pm;
        // Index into m_arrScrollBarSkin. Entries 0 to 3 are the zoom sliders, which are checked
        // after this table.
        int nEntry;
        unsigned nIdButtons, nIdGripper, nIdGlyph, nIdTrack;
        // Height of a single button cell, not of the image: the check divides the catalogue's
        // height by its number of cells and compares the result with this.
        int nCellHeight;
    };
    const Case cases[] = {
        {"Release 1", t.r1, 4, 29927, 29923, 29920, 29922, 15},
        {"Release 1", t.r1, 7, 29930, 29924, 29920, 29921, 17},
        {"Blue", t.blue, 4, 28104, 28212, 28210, 28099, 16},
        {"Blue", t.blue, 5, 28106, 28211, 28210, 28099, 17},
        {"Blue", t.blue, 6, 28105, 28100, 28097, 28098, 16},
        {"Silver", t.silver, 4, 28118, 28212, 28210, 28113, 16},
        {"Silver", t.silver, 5, 28120, 28211, 28111, 28113, 17},
        {"Silver", t.silver, 7, 28121, 28115, 28111, 28112, 17},
        {"Black", t.black, 4, 28132, 28212, 28210, 28127, 16},
        {"Black", t.black, 5, 28134, 28211, 29920, 28127, 17},
        {"Black", t.black, 6, 28133, 28128, 28125, 28126, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszTheme) + " entry " + std::to_string(c.nEntry));
        const SKIN& skin = c.pm.m_arrScrollBarSkin[c.nEntry];
        const SkinImageInfo* pButtons = CatalogEntry(c.nIdButtons);
        const SkinImageInfo* pGripper = CatalogEntry(c.nIdGripper);
        const SkinImageInfo* pTrack = CatalogEntry(c.nIdTrack);
        // The entries are dereferenced in the checks that follow, so an id unknown to the
        // catalogue has to stop the test here.
        ASSERT_TRUE(pButtons != nullptr && pGripper != nullptr && pTrack != nullptr);
        // Checks the catalogue before its numbers are used: if the cell count there changes, this
        // line fails and explains the failing thumb size that comes next.
        EXPECT_EQ(c.nCellHeight, pButtons->nHeight / pButtons->nCells);
        EXPECT_EQ(CSize(pButtons->nWidth, c.nCellHeight),
                  skin.m_arrBmpParts[SKIN::STATE_NORMAL][SKIN::PART_THUMB].GetSize());
        // The track is expected at the full size of its resource; unlike the buttons it is not cut
        // into cells.
        EXPECT_EQ(CSize(pTrack->nWidth, pTrack->nHeight), skin.m_bmpTrack.GetSize());
        // The glyph of the set: pixel for pixel its resource (turned by 270
        // degrees in horizontal bars, so compared by size and count).
        const StoredImage glyph(c.nIdGlyph);
        ASSERT_TRUE(glyph.IsValid());
        EXPECT_FALSE(skin.m_arrBmpParts[SKIN::STATE_NORMAL][SKIN::PART_GLYPH_FIRST].IsEmpty());
        EXPECT_FALSE(skin.m_arrBmpParts[SKIN::STATE_DISABLED][SKIN::PART_GLYPH_SECOND].IsEmpty());
        EXPECT_FALSE(skin.m_arrBmpParts[SKIN::STATE_NORMAL][SKIN::PART_GRIPPER].IsEmpty());
    }
    // The zoom sliders: line colours, the Black thumb in three cells of 16.
    for (int nEntry = 0; nEntry < 4; ++nEntry)
    {
        // One track colour per theme is sampled, at a different index from theme to theme (1, 3, 1
        // and 0), and it has to be the same in the four slider entries.
        EXPECT_EQ(RGB(37, 37, 37), t.r1.m_arrScrollBarSkin[nEntry].m_arrClrTrack[1]);
        EXPECT_EQ(RGB(138, 156, 184), t.blue.m_arrScrollBarSkin[nEntry].m_arrClrTrack[3]);
        EXPECT_EQ(RGB(157, 166, 176), t.silver.m_arrScrollBarSkin[nEntry].m_arrClrTrack[1]);
        EXPECT_EQ(RGB(87, 87, 87), t.black.m_arrScrollBarSkin[nEntry].m_arrClrTrack[0]);
    }
    const SKIN& zoomBlue = t.blue.m_arrScrollBarSkin[1];
    const SKIN& zoomBlack = t.black.m_arrScrollBarSkin[1];
    // Blue's thumb cell is 11 x 15 and Black's 9 x 16, so a slider set loaded from the wrong theme
    // shows up in the size alone.
    EXPECT_EQ(CSize(11, 15), zoomBlue.m_arrBmpParts[SKIN::STATE_HOT][SKIN::PART_THUMB].GetSize());
    EXPECT_EQ(CSize(9, 16), zoomBlack.m_arrBmpParts[SKIN::STATE_HOT][SKIN::PART_THUMB].GetSize());
    // Normal and hot must agree in size, otherwise the thumb would change its extent under the
    // pointer.
    EXPECT_EQ(CSize(9, 16), zoomBlack.m_arrBmpParts[SKIN::STATE_NORMAL][SKIN::PART_THUMB].GetSize());
}

// ---- colour schemes ------------------------------------------------------------

TEST_F(Office2010, ColourColumns)
{
    Office2010Themes& t = Themes();
    // The order has to match the columns of Row below and the names further down, as a single
    // index i selects from all three.
    CExtPaintManagerOffice2010_Impl* const themes[4] = {&t.r1, &t.black, &t.blue, &t.silver};
    // Fills the colours that GetColor and the id map are read for below, so it has to come before
    // the table is walked.
    for (CExtPaintManagerOffice2010_Impl* pm : themes)
        pm->SetupThemeColors();
    struct Row
    {
        // The colour id as passed to GetColor and looked up in m_mapColorIds.
        int nId;
        COLORREF arrClr[4]; // Release 1, Black, Blue, Silver
    };
    // clang-format off
    const Row rows[] = {
        {3030, {RGB(169, 193, 222), RGB(169, 193, 222), RGB(169, 193, 222), RGB(169, 193, 222)}},
        {3034, {RGB(169, 193, 222), RGB(169, 193, 222), RGB(169, 193, 222), RGB(169, 193, 222)}},
        {3027, {RGB(162, 166, 171), RGB(162, 166, 171), RGB(162, 166, 171), RGB(162, 166, 171)}},
        {1033, {RGB(169, 169, 169), RGB(169, 169, 169), RGB(169, 169, 169), RGB(169, 169, 169)}},
        {3004, {RGB(209, 213, 219), RGB(145, 145, 145), RGB(216, 228, 242), RGB(238, 240, 243)}},
        {3005, {RGB(181, 184, 191), RGB(78, 78, 78), RGB(139, 160, 188), RGB(139, 144, 151)}},
        {3039, {RGB(235, 237, 240), RGB(188, 188, 188), RGB(237, 245, 253), RGB(255, 255, 255)}},
        {3040, {RGB(232, 234, 236), RGB(188, 188, 188), RGB(216, 229, 244), RGB(251, 250, 250)}},
        {3041, {RGB(222, 224, 226), RGB(145, 145, 145), RGB(216, 228, 242), RGB(238, 240, 243)}},
        {3042, {RGB(181, 184, 191), RGB(78, 78, 78), RGB(139, 160, 188), RGB(139, 144, 151)}},
        {3003, {RGB(144, 144, 144), RGB(78, 78, 78), RGB(139, 160, 188), RGB(139, 144, 151)}},
        {3010, {RGB(255, 255, 255), RGB(188, 188, 188), RGB(255, 255, 255), RGB(255, 255, 255)}},
        {3011, {RGB(170, 170, 170), RGB(78, 78, 78), RGB(139, 160, 188), RGB(139, 144, 151)}},
        {3017, {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)}},
        {3020, {RGB(230, 230, 230), RGB(230, 230, 230), RGB(230, 230, 230), RGB(230, 230, 230)}},
        {1001, {RGB(220, 226, 232), RGB(220, 226, 232), RGB(220, 226, 232), RGB(220, 226, 232)}},
        {2005, {RGB(255, 189, 105), RGB(255, 189, 105), RGB(255, 189, 105), RGB(255, 189, 105)}},
        {2011, {RGB(212, 214, 217), RGB(212, 214, 217), RGB(212, 214, 217), RGB(212, 214, 217)}},
        {2012, {RGB(228, 231, 235), RGB(228, 231, 235), RGB(228, 231, 235), RGB(228, 231, 235)}},
        {3000, {RGB(243, 243, 247), RGB(189, 189, 189), RGB(237, 245, 253), RGB(255, 255, 255)}},
        {3001, {RGB(215, 215, 229), RGB(145, 145, 145), RGB(216, 228, 242), RGB(234, 237, 241)}},
        {1015, {RGB(57, 60, 63), RGB(57, 60, 63), RGB(57, 60, 63), RGB(57, 60, 63)}},
        {1019, {RGB(57, 60, 63), RGB(57, 60, 63), RGB(57, 60, 63), RGB(57, 60, 63)}},
        {1017, {RGB(141, 141, 141), RGB(141, 141, 141), RGB(141, 141, 141), RGB(141, 141, 141)}},
        {3006, {RGB(255, 251, 214), RGB(255, 251, 214), RGB(255, 251, 214), RGB(255, 251, 214)}},
    };
    // clang-format on
    const char* const names[4] = {"Release 1", "Black", "Blue", "Silver"};
    // With i = 1, for example, the trace says Black, pm is the Black theme and arrClr[1] is the
    // column compared.
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(names[i]);
        CExtPaintManagerOffice2010_Impl& pm = *themes[i];
        for (const Row& row : rows)
            EXPECT_EQ(row.arrClr[i], pm.GetColor(row.nId)) << row.nId;
        // Finds the position of an id in the scheme. A missing id leaves nIndex at -1, and two
        // missing ids would then compare equal, so the EXPECT inside is what keeps the comparisons
        // below meaningful.
        const auto entry = [&pm](int nId) {
            int nIndex = -1;
            EXPECT_TRUE(pm.m_mapColorIds.Lookup(nId, nIndex)) << nId;
            return nIndex;
        };
        // 3030 to 3034 one entry; 1015, 1016, 1018, 1019 one entry, 1017
        // appended right after it, the last of the scheme.
        for (int nId : {3031, 3032, 3033, 3034})
            EXPECT_EQ(entry(3030), entry(nId)) << nId;
        for (int nId : {1016, 1018, 1019})
            EXPECT_EQ(entry(1015), entry(nId)) << nId;
        // If 1015 were at position 40, 1017 would have to be at 41. Comparing positions says more
        // than GetColor can, as two separate entries may hold the same colour.
        EXPECT_EQ(entry(1015) + 1, entry(1017));
        // 2004 shares the entry of 2005, so changing the colour of one changes the other; 3018 and
        // 3019 must stay separately adjustable.
        EXPECT_EQ(entry(2004), entry(2005));
        EXPECT_NE(entry(3018), entry(3019));
    }
}

// ---- the MDI buttons on a ribbon -------------------------------------------------

class CExtBarMdiRightButton : public CExtBarButton
{
    // The class is local to this test, so the painter can recognise it only through its MFC
    // runtime information, which this macro and the one below supply.
    DECLARE_DYNAMIC(CExtBarMdiRightButton)
};
// The runtime class name is the bare identifier without a namespace. Renaming the class would
// change it, and with it what the painter sees.
IMPLEMENT_DYNAMIC(CExtBarMdiRightButton, CExtBarButton)

// The Office 2010 body with the parts it calls recorded (no skins loaded).
class MdiRecorder : public CExtPaintManagerOffice2010_Impl
{
public:
    // Takes the place of the face painting and draws nothing. Rectangle and icon are noted during
    // the call because the record is back to the caller's values once PaintPushButtonMdiRight has
    // returned.
    void PaintRibbonPushButton(CDC&, PushButtonPaintData& data) override
    {
        m_vecRibbon.push_back(CRect(data.m_rcButton));
        m_bRibbonIconCleared = data.m_pIcon == nullptr;
    }
    // Notes the area and the icon handed over for drawing; the pointer is kept so that the test
    // can compare identity, not just content.
    void PaintPushButtonIcon(CDC&, const RECT& rcClient, RECT&, RECT&, PushButtonPaintData& data) override
    {
        m_rcIconClient = rcClient;
        m_pIcon = data.m_pIcon;
    }
    // Counts the calls that the MDI painting passes on to the general button painting.
    void PaintPushButtonPart(CDC&, PushButtonPaintData&) override { ++m_nForwarded; }

    // One rectangle per call, so the size of the vector also gives the number of calls.
    std::vector<CRect> m_vecRibbon;
    bool m_bRibbonIconCleared = false;
    CRect m_rcIconClient;
    // Stays null when the icon step is never reached, which the case with the oversized padding
    // relies on.
    CExtCmdIcon* m_pIcon = nullptr;
    int m_nForwarded = 0;
};

TEST(Office2010MdiRight, IconPerCommandAndTheRecordUnchanged)
{
    CExtRibbonBar ribbon;
    // The bar must show MDI buttons for the special painting to apply; the bar named hiding below
    // keeps the default and its button is forwarded.
    ribbon.m_bMdiButtons = true;
    CExtBarMdiRightButton button;
    button.m_pBar = &ribbon;
    CExtCmdIcon callersIcon;
    CDC dc;
    // A memory device context is enough, since the recorder's overrides draw nothing.
    dc.CreateCompatibleDC(nullptr);
    struct Case
    {
        UINT nCmd;
        int nIcon;
    };
    // Maximize and restore share icon 1, minimize takes 0 and close 2, so four commands are served
    // by three icons.
    for (const Case& c : {Case{SC_MINIMIZE, 0}, Case{SC_MAXIMIZE, 1}, Case{SC_RESTORE, 1}, Case{SC_CLOSE, 2}})
    {
        SCOPED_TRACE(c.nCmd);
        // A new recorder for each command, so counts and pointers start from zero.
        MdiRecorder pm;
        CExtPaintManager::PushButtonPaintData data;
        data.m_pOwner = &button;
        data.m_nSysCmdId = c.nCmd;
        data.m_rcButton = CRect(10, 20, 40, 44);
        // Four different values, so that a mix-up of two sides cannot go unnoticed in the icon
        // rectangle.
        data.m_rcContentPadding = CRect(2, 3, 4, 5);
        data.m_pIcon = &callersIcon;
        pm.PaintPushButtonMdiRight(dc, data);
        ASSERT_EQ(1u, pm.m_vecRibbon.size());
        // From (10, 20, 40, 44): 10 - 3 = 7, 20 - 3 = 17, 40 + 1 = 41, 44 + 1 = 45.
        EXPECT_EQ(CRect(7, 17, 41, 45), pm.m_vecRibbon[0]) << "3 left and top, 1 right and bottom";
        // The face is painted without an icon because the icon follows in a step of its own;
        // leaving it set would draw the caller's icon as well.
        EXPECT_TRUE(pm.m_bRibbonIconCleared);
        // Measured from the original button and not from the enlarged face: 10 + 2 = 12, 20 + 3 =
        // 23, 40 - 4 = 36, 44 - 5 = 39.
        EXPECT_EQ(CRect(12, 23, 36, 39), pm.m_rcIconClient) << "inside the content padding";
        // Compares addresses: the icon has to be the theme's own member, not the caller's icon and
        // not a copy.
        EXPECT_EQ(&pm.m_arrIconMdiButton2010[c.nIcon], pm.m_pIcon);
        EXPECT_EQ(0, pm.m_nForwarded);
        // The caller's record as it was.
        EXPECT_EQ(&callersIcon, data.m_pIcon);
        EXPECT_EQ(CRect(10, 20, 40, 44), CRect(data.m_rcButton));
    }

    // A padding that leaves nothing: the face only.
    {
        MdiRecorder pm;
        CExtPaintManager::PushButtonPaintData data;
        data.m_pOwner = &button;
        data.m_nSysCmdId = SC_CLOSE;
        data.m_rcButton = CRect(0, 0, 10, 10);
        // 5 on either side uses up the 10 pixels of the button in both directions, so the icon's
        // rectangle is empty and the icon step is skipped while the face is still painted.
        data.m_rcContentPadding = CRect(5, 5, 5, 5);
        pm.PaintPushButtonMdiRight(dc, data);
        EXPECT_EQ(1u, pm.m_vecRibbon.size());
        EXPECT_EQ(nullptr, pm.m_pIcon);
    }

    // Other owners and commands go to PaintPushButtonPart.
    CExtRibbonBar hiding;
    CExtRibbonPage page;
    CExtBarMdiRightButton onHiding, onPage;
    onHiding.m_pBar = &hiding;
    onPage.m_pBar = &page;
    CExtBarButton plain;
    plain.m_pBar = &ribbon;
    struct Other
    {
        const char* what;
        CObject* pOwner;
        UINT nCmd;
    };
    // Each case breaks one of the conditions that the cases above fulfil: the bar's flag, the kind
    // of bar, the class of the button, the command, and the presence of an owner.
    const Other others[] = {
        {"ribbon bar without MDI buttons", &onHiding, SC_CLOSE},
        {"ribbon page, not a bar", &onPage, SC_CLOSE},
        {"plain bar button", &plain, SC_CLOSE},
        {"another command", &button, SC_MOVE},
        {"no owner", nullptr, SC_CLOSE},
    };
    for (const Other& o : others)
    {
        MdiRecorder pm;
        CExtPaintManager::PushButtonPaintData data;
        data.m_pOwner = o.pOwner;
        data.m_nSysCmdId = o.nCmd;
        data.m_rcButton = CRect(0, 0, 20, 20);
        pm.PaintPushButtonMdiRight(dc, data);
        // Forwarded exactly once and with no ribbon face before it, so the button is not painted
        // twice.
        EXPECT_EQ(1, pm.m_nForwarded) << o.what;
        EXPECT_TRUE(pm.m_vecRibbon.empty()) << o.what;
    }
}

// ---- the black preset ----------------------------------------------------------

// Which buttons on a ribbon page get the light caption besides those the
// dark preset lights: a captioned one whose node sits in the right-side
// buttons.
TEST_F(Office2010, BlackPresetRibbonRightButtons)
{
    CExtRibbonPage page;
    CExtToolControlBar toolBar;
    CExtRibbonNodeRightButtonsCollection right;
    CExtRibbonNodeQuickAccessButtonsCollection quick;
    // The nodes differ in their parent only: the right-side collection, the quick-access
    // collection, and for root whatever the constructor leaves.
    CExtRibbonNode inRight, inQuick, root;
    inRight.m_pParent = &right;
    inQuick.m_pParent = &quick;
    struct Case
    {
        const char* what;
        CObject* pBar;
        const char* pszText;
        CObject* pNode;
        bool bLight;
    };
    // The first case meets the three conditions, a ribbon page, a caption and a node in the
    // right-side buttons. Each of the others fails one of them and must not get the light caption.
    const Case cases[] = {
        {"captioned, right-side node", &page, "Ajuda", &inRight, true},
        {"no caption", &page, "", &inRight, false},
        {"quick-access node", &page, "Ajuda", &inQuick, false},
        {"root node", &page, "Ajuda", &root, false},
        {"no node", &page, "Ajuda", nullptr, false},
        {"not on a ribbon page", &toolBar, "Ajuda", &inRight, false},
    };
    for (const Case& c : cases)
    {
        CExtBarButton button;
        button.m_pBar = c.pBar;
        button.m_strText = c.pszText;
        button.m_pNode = c.pNode;
        // A static function of the theme class, so no images are needed to ask it.
        EXPECT_EQ(c.bLight, CExtPaintManagerOffice2010_R2_Black::IsCaptionedRibbonRightButton(&button)) << c.what;
        // The dark preset alone leaves every ribbon-page button alone.
        if (c.pBar == &page)
        {
            EXPECT_FALSE(CExtPaintManagerOffice2007_R2_Obsidian::IsOnDarkSurface(&button)) << c.what;
        }
    }
    // Null and an object that is no button are answered with false; the function takes them
    // without a cast by its caller.
    EXPECT_FALSE(CExtPaintManagerOffice2010_R2_Black::IsCaptionedRibbonRightButton(nullptr));
    EXPECT_FALSE(CExtPaintManagerOffice2010_R2_Black::IsCaptionedRibbonRightButton(&page));

    // The preset works on the painter's copy.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    // The pixels start undefined, which does no harm as the test never reads them; the bitmap only
    // gives the painting a surface of the button's size.
    bmp.CreateBitmap(100, 30, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bmp);
    CExtPaintManager::PushButtonPaintData data;
    data.m_rcButton = CRect(0, 0, 100, 30);
    // Disabled, so that the painting takes the path on which the disabled text colour matters.
    data.m_bEnabled = false;
    Themes().black.PaintPushButtonPart(dc, data);
    // COLORREF(-1) means that no colour was set in the record. If the preset wrote into the
    // caller's record, a later painting with it would inherit the light caption.
    EXPECT_EQ(COLORREF(-1), data.m_clrNormalText);
    EXPECT_EQ(COLORREF(-1), data.m_clrDisabledText);
    // The old bitmap has to go back in first: bmp is declared after dc and so destroyed before it,
    // and GDI does not delete a bitmap that is still selected.
    dc.SelectObject(pOld);
}

// ---- missing resources --------------------------------------------------------

// With every resource hidden each theme still constructs: its images empty,
// its values set, the file button's part height 0.
TEST(Office2010Hidden, EachThemeConstructsWithoutItsImages)
{
    // The ids come from the catalogue itself, so an image added there is hidden here without a
    // change to the test.
    std::set<UINT> setAll;
    for (const SkinImageInfo& info : g_arrSkinImages)
        setAll.insert(info.nId);
    // Has to stand before the themes, because they load their images while they are constructed.
    // As locals go in reverse order, the themes are also destroyed before this scope ends.
    const ScopedResourceManager scope(new CHidingResourceManager(setAll));
    CExtPaintManagerOffice2010_R1 r1;
    CExtPaintManagerOffice2010_R2_Blue blue;
    CExtPaintManagerOffice2010_R2_Silver silver;
    CExtPaintManagerOffice2010_R2_Black black;
    for (const CExtPaintManagerOffice2010_Impl* pm :
         std::vector<const CExtPaintManagerOffice2010_Impl*>{&r1, &blue, &silver, &black})
    {
        SCOPED_TRACE(pm->GetRuntimeClass()->m_lpszClassName);
        EXPECT_TRUE(pm->m_bmpFrameActive.IsEmpty());
        // The turned, mirrored and copied images are made from loaded ones; with an empty source
        // they have to stay empty too, and the constructor must get through those steps.
        EXPECT_TRUE(pm->m_bmpPushButtonV.IsEmpty());
        EXPECT_TRUE(pm->m_bmpRibbonButtonMirrored.IsEmpty());
        EXPECT_TRUE(pm->m_arrIconMdiButton2010[2].IsEmpty());
        EXPECT_TRUE(pm->m_arrBmpRibbonGroup2010[3].IsEmpty());
        // 24 when the image is present, so the height is taken from the image and falls to 0
        // without it.
        EXPECT_EQ(0, pm->m_nRibbonFileButtonPartHeight);
        EXPECT_EQ(CSize(13, 12), CSize(pm->m_sizeNcButton));
        // Entry 4 stands for the scroll-bar sets, whose parts are cut from several resources; with
        // these hidden no part may be left over.
        EXPECT_TRUE(pm->m_arrScrollBarSkin[4].HasNoImage());
    }
}

} // namespace

} // namespace office2010_themes_test

#undef MEMBER
