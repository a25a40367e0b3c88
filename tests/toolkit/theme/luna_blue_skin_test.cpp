// The Office 2007 Luna-Blue theme as its constructor leaves it: every skin
// image it loads, checked against the catalogue and pixel for pixel against
// the stored resource (read here without the toolkit's image code) for its
// preparation; the turned and mirrored copies; the caption images scaled to
// the caption height; what missing resources leave.
#include <gtest/gtest.h>

#include "hiding_resource_manager.h"
#include "skin_load_check.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/res/skin_catalog.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <set>
#include <string>
#include <vector>

namespace luna_blue_skin_test {

namespace {

using namespace skin_load_check;
using SKIN = CExtPaintManager::SCROLLBARSKINDATA;

// The theme with the skin engine's preparation helpers reachable.
class CProbeLunaBlue : public CExtPaintManagerOffice2007_R2_LunaBlue
{
public:
    using CExtPaintManagerOffice2007_Impl::AssignMirroredHalves;
    using CExtPaintManagerOffice2007_Impl::MakeKeyed;
};

// The vertical UI scale for one test.
class ScopedVerticalDpi
{
public:
    // Saves the two values of the global paint manager before the body overwrites them. A theme
    // has to be built while this object lives, because its constructor scales the caption images.
    explicit ScopedVerticalDpi(int nDpi) : m_nDpi(g_PaintManager.m_nDpiY), m_bScale(g_PaintManager.m_bUiScaleY)
    {
        g_PaintManager.m_nDpiY = nDpi;
        g_PaintManager.m_bUiScaleY = true;
    }
    // Runs on early exits too, so a failed ASSERT in the middle of a test does not leave the
    // altered scale to the tests that follow.
    ~ScopedVerticalDpi()
    {
        g_PaintManager.m_nDpiY = m_nDpi;
        g_PaintManager.m_bUiScaleY = m_bScale;
    }

private:
    // The values found at construction, not the ones set for the test.
    int m_nDpi;
    bool m_bScale;
};

// What the Luna-Blue constructor loads itself: member, resource, the cells
// the painters read, preparation.
std::vector<Loaded> LoadList(const CExtPaintManagerOffice2007_R2_LunaBlue& pm)
{
    // Short names for the three preparations that occur most often; the rest are written out in
    // their rows.
    const Prep P = Prep::Plain, K = Prep::Keyed, M = Prep::Marked;
    // The number after the resource is its count of stacked cells, which the test compares with
    // the catalogue. A new row also means raising the two totals in LoadListMatchesTheResources.
    // Both callers keep the theme alive while they use the list.
    return {
        {"m_bmpDockSiteBackground", pm.m_bmpDockSiteBackground, 29321, 1, P},
        {"m_bmpFrameActive", pm.m_bmpFrameActive, 29331, 1, Prep::KeyedBlack1},
        {"m_bmpFrameInactive", pm.m_bmpFrameInactive, 29335, 1, K},
        {"m_bmpNcButtonHover", pm.m_bmpNcButtonHover, 29018, 1, P},
        {"m_bmpNcButtonPressed", pm.m_bmpNcButtonPressed, 29021, 1, P},
        {"m_bmpNcGlyphHelp", pm.m_bmpNcGlyphHelp, 29580, 5, P},
        {"m_bmpNcGlyphClose", pm.m_bmpNcGlyphClose, 29006, 5, P},
        {"m_bmpNcGlyphMaximize", pm.m_bmpNcGlyphMaximize, 29009, 5, P},
        {"m_bmpNcGlyphRestore", pm.m_bmpNcGlyphRestore, 29015, 5, P},
        {"m_bmpNcGlyphMinimize", pm.m_bmpNcGlyphMinimize, 29012, 5, P},
        {"m_bmpStatusBar", pm.m_bmpStatusBar, 29455, 1, P},
        {"m_bmpStatusBarRight", pm.m_bmpStatusBarRight, 29451, 1, P},
        {"m_bmpStatusBarSeparator", pm.m_bmpStatusBarSeparator, 29459, 1, P},
        {"m_arrBmpTabItem[0]", pm.m_arrBmpTabItem[0], 29501, 5, M},
        {"m_arrBmpTabItemAlt[0]", pm.m_arrBmpTabItemAlt[0], 29504, 5, M},
        {"m_arrBmpTabArea[0]", pm.m_arrBmpTabArea[0], 29507, 1, M},
        {"m_arrBmpTabAreaLine[0]", pm.m_arrBmpTabAreaLine[0], 29511, 1, Prep::Premultiplied},
        {"m_bmpCheckBox", pm.m_bmpCheckBox, 29260, 12, P},
        {"m_bmpRadioButton", pm.m_bmpRadioButton, 29087, 8, P},
        {"m_bmpMenuItemLarge", pm.m_bmpMenuItemLarge, 29554, 4, M},
        {"m_bmpMenuItemLargeArrow", pm.m_bmpMenuItemLargeArrow, 29555, 4, M},
        {"m_bmpMenuItemSmall", pm.m_bmpMenuItemSmall, 29556, 4, M},
        {"m_bmpMenuItemSmallArrow", pm.m_bmpMenuItemSmallArrow, 29557, 4, M},
        {"m_bmpMenuSubArrow", pm.m_bmpMenuSubArrow, 29558, 1, P},
        {"m_bmpMenuCheckMark", pm.m_bmpMenuCheckMark, 29046, 2, P},
        {"m_bmpMenuCheckBkgnd", pm.m_bmpMenuCheckBkgnd, 29048, 2, P},
        {"m_bmpComboDropButton", pm.m_bmpComboDropButton, 29053, 5, P},
        {"m_bmpPushButton", pm.m_bmpPushButton, 29099, 11, P},
        {"m_bmpPushButtonSplitMain", pm.m_bmpPushButtonSplitMain, 29097, 11, P},
        {"m_bmpPushButtonSplitArrow", pm.m_bmpPushButtonSplitArrow, 29098, 11, P},
        {"m_bmpRibbonGroup", pm.m_bmpRibbonGroup, 29371, 1, M},
        {"m_arrBmpRibbonGroupCaption[0]", pm.m_arrBmpRibbonGroupCaption[0], 29367, 1, K},
        {"m_arrBmpRibbonGroupCaption[1]", pm.m_arrBmpRibbonGroupCaption[1], 29363, 1, K},
        {"m_arrBmpRibbonGroupCollapsed[0]", pm.m_arrBmpRibbonGroupCollapsed[0], 29355, 1, K},
        {"m_arrBmpRibbonGroupCollapsed[1]", pm.m_arrBmpRibbonGroupCollapsed[1], 29351, 1, K},
        {"m_arrBmpRibbonGroupCollapsed[2]", pm.m_arrBmpRibbonGroupCollapsed[2], 29329, 1, K},
        {"m_arrBmpRibbonGroupCollapsed[3]", pm.m_arrBmpRibbonGroupCollapsed[3], 29237, 1, K},
        {"m_bmpRibbonGroupCollapsedIcon", pm.m_bmpRibbonGroupCollapsedIcon, 29202, 1, Prep::DividedBack},
        {"m_bmpRibbonSeparatorH", pm.m_bmpRibbonSeparatorH, 29145, 1, K},
        {"m_bmpRibbonSeparatorV", pm.m_bmpRibbonSeparatorV, 29148, 1, K},
        {"m_bmpQatbExpandButton", pm.m_bmpQatbExpandButton, 29227, 4, M},
        {"m_bmpQatbCaptionLeftActive", pm.m_bmpQatbCaptionLeftActive, 29400, 1, Prep::Scaled},
        {"m_bmpQatbCaptionLeftInactive", pm.m_bmpQatbCaptionLeftInactive, 29402, 1, Prep::Scaled},
        {"m_bmpQatbCaptionRightActive", pm.m_bmpQatbCaptionRightActive, 29401, 1, Prep::Scaled},
        {"m_bmpQatbCaptionRightInactive", pm.m_bmpQatbCaptionRightInactive, 29403, 1, Prep::Scaled},
        {"m_bmpQatbCaptionCorner", pm.m_bmpQatbCaptionCorner, 29220, 1, Prep::Scaled32},
        {"m_bmpRibbonFileButton", pm.m_bmpRibbonFileButton, 29290, 3, P},
        {"m_bmpQatbBelowBkgnd", pm.m_bmpQatbBelowBkgnd, 29426, 1, P},
        {"m_bmpRibbonLauncher", pm.m_bmpRibbonLauncher, 29230, 4, M},
        {"m_bmpGalleryScrollDown", pm.m_bmpGalleryScrollDown, 29271, 5, P},
        {"m_bmpGalleryScrollUp", pm.m_bmpGalleryScrollUp, 29277, 5, P},
        {"m_bmpGalleryScrollMore", pm.m_bmpGalleryScrollMore, 29274, 5, P},
        {"m_bmpDropDownArrow", pm.m_bmpDropDownArrow, 29192, 1, K},
        {"m_bmpTextFieldButton", pm.m_bmpTextFieldButton, 29534, 5, P},
        {"m_arrBmpRibbonToolGroupButton[0]", pm.m_arrBmpRibbonToolGroupButton[0], 29164, 5, M},
        {"m_arrBmpRibbonToolGroupButton[1]", pm.m_arrBmpRibbonToolGroupButton[1], 29165, 5, M},
        {"m_arrBmpRibbonToolGroupButton[2]", pm.m_arrBmpRibbonToolGroupButton[2], 29166, 5, M},
        {"m_arrBmpRibbonToolGroupButton[3]", pm.m_arrBmpRibbonToolGroupButton[3], 29167, 5, M},
        {"m_arrBmpRibbonButton[0]", pm.m_arrBmpRibbonButton[0], 29174, 6, M},
        {"m_arrBmpRibbonButton[1]", pm.m_arrBmpRibbonButton[1], 29175, 5, M},
        {"m_bmpRibbonLargeButton", pm.m_bmpRibbonLargeButton, 29179, 4, P},
        {"m_bmpRibbonLargeSplitTop", pm.m_bmpRibbonLargeSplitTop, 29180, 6, M},
        {"m_bmpRibbonLargeSplitBottom", pm.m_bmpRibbonLargeSplitBottom, 29181, 5, M},
        {"m_arrBmpRibbonSeparatorInButtonV[0]", pm.m_arrBmpRibbonSeparatorInButtonV[0], 29189, 1, K},
        {"m_arrBmpRibbonSeparatorInButtonV[1]", pm.m_arrBmpRibbonSeparatorInButtonV[1], 29190, 1, K},
        {"m_arrBmpRibbonSeparatorInButtonH[0]", pm.m_arrBmpRibbonSeparatorInButtonH[0], 29185, 1, K},
        {"m_arrBmpRibbonSeparatorInButtonH[1]", pm.m_arrBmpRibbonSeparatorInButtonH[1], 29186, 1, K},
        {"m_bmpMenuResizeArea", pm.m_bmpMenuResizeArea, 29262, 1, P},
        {"m_bmpMenuResizeAreaSmall", pm.m_bmpMenuResizeAreaSmall, 29263, 1, P},
        {"m_bmpMenuResizeCorner", pm.m_bmpMenuResizeCorner, 29264, 1, K},
        {"m_bmpMenuResizeDots", pm.m_bmpMenuResizeDots, 29265, 1, K},
        {"m_bmpPopupMenuBorder", pm.m_bmpPopupMenuBorder, 29201, 1, K},
        {"m_bmpMenuCaption", pm.m_bmpMenuCaption, 29280, 1, P},
        {"m_bmpPopupMenuFrame", pm.m_bmpPopupMenuFrame, 29431, 1, K},
        {"m_bmpPopupMenuButtonAlt", pm.m_bmpPopupMenuButtonAlt, 29437, 1, K},
        {"m_bmpPopupMenuButton", pm.m_bmpPopupMenuButton, 29440, 1, K},
        {"m_bmpSizeGripper", pm.m_bmpSizeGripper, 29248, 1, M},
        {"m_bmpSpinArrowDown", pm.m_bmpSpinArrowDown, 29517, 1, P},
        {"m_bmpSpinArrowUp", pm.m_bmpSpinArrowUp, 29521, 1, P},
        {"m_bmpSpinButtonUp", pm.m_bmpSpinButtonUp, 29525, 4, P},
        {"m_bmpSpinButtonDown", pm.m_bmpSpinButtonDown, 29529, 4, P},
    };
}

// The resource numbers the constructor passes to the scroll-bar loaders.
const unsigned g_arrScrollBarIds[] = {29254, 29257, 29251, 29055, 29056, 29059, 29060, 29064,
                                      29063, 29062, 29061, 29065, 29067, 29068, 29069};

// ---------------------------------------------------------------------------

// Every image the constructor loads is in the catalogue and the resources,
// and arrives with the catalogue's size and cells and its preparation.
TEST(LunaBlueSkins, LoadListMatchesTheResources)
{
    CProbeLunaBlue pm;
    const std::vector<Loaded> list = LoadList(pm);
    // Starts with the scroll-bar numbers, so a resource that is in both lists is reported as a
    // duplicate, just like one that appears twice in the load list.
    std::set<unsigned> setIds(std::begin(g_arrScrollBarIds), std::end(g_arrScrollBarIds));
    for (const Loaded& entry : list)
        EXPECT_TRUE(setIds.insert(entry.nId).second) << entry.nId << " loaded twice";
    EXPECT_EQ(81u, list.size());
    // 81 + 15 = 96 different numbers. The sum comes out only if no number is shared within or
    // between the two lists.
    EXPECT_EQ(81u + 15u, setIds.size());

    // The caption images cover the caption and the top border of the frame. Asking the theme for
    // both values keeps the expectation right at whatever scale is in force.
    const int nCaptionActive = pm.NcFrameGetCaptionHeight(true, nullptr) + pm.m_rcFramePaddingActive.top;
    const int nCaptionInactive = pm.NcFrameGetCaptionHeight(false, nullptr) + pm.m_rcFramePaddingInactive.top;
    for (const Loaded& entry : list)
    {
        SCOPED_TRACE(std::string(entry.pszMember) + " " + std::to_string(entry.nId));
        const SkinImageInfo* pInfo = CatalogEntry(entry.nId);
        // The lines below dereference the entry. A failed ASSERT ends the whole test, so the
        // remaining images and the scroll-bar checks are then not reached.
        ASSERT_NE(nullptr, pInfo);
        const StoredImage stored(entry.nId);
        ASSERT_TRUE(stored.IsValid());
        // Catalogue and stored image have to agree first; the checks after this use the
        // catalogue's numbers for both.
        ASSERT_EQ(pInfo->nWidth, stored.Width());
        ASSERT_EQ(pInfo->nHeight, stored.Height());
        EXPECT_EQ(entry.nCells, pInfo->nCells);
        // Cells are stacked and equally high, so a remainder would mean that the cell count does
        // not fit the image.
        EXPECT_EQ(0, pInfo->nHeight % pInfo->nCells);
        ASSERT_FALSE(entry.bmp.IsEmpty());

        CSize sizeExpected(pInfo->nWidth, pInfo->nHeight);
        // Scaling changes the height and keeps the width. The member's name picks the caption:
        // "Inactive" selects the inactive height. The corner image has neither word in its name
        // and so gets the active one.
        if (entry.ePrep == Prep::Scaled || entry.ePrep == Prep::Scaled32)
            sizeExpected.cy = strstr(entry.pszMember, "Inactive") != nullptr ? nCaptionInactive : nCaptionActive;
        EXPECT_EQ(sizeExpected, entry.bmp.GetSize());

        const bool bAsStored = entry.ePrep == Prep::Plain;
        // A plain image keeps the depth it is stored with, while the other preparations deliver 32
        // bits per pixel.
        EXPECT_EQ(bAsStored ? stored.Bits() : 32, entry.bmp.GetBitsPerPixel());
        const bool bFlagged = entry.ePrep == Prep::Marked || entry.ePrep == Prep::Premultiplied;
        // Keyed images have transparent pixels too but do not carry the flag, so their colours
        // count as straight.
        EXPECT_EQ(bFlagged, entry.bmp.IsPremultiplied());
        // Size, depth and flag have been checked by now; just the pixel comparison is left out.
        // Plain images of fewer than 24 bits are skipped here as well.
        if (entry.ePrep == Prep::Scaled || entry.ePrep == Prep::Scaled32 || entry.bmp.GetBitsPerPixel() < 24)
            continue; // the scaled images: CaptionImagesFitTheCaption
        std::string strFirst;
        // The helper counts the differing pixels and describes one of them, so a wrong preparation
        // gives one message and not thousands.
        EXPECT_EQ(0, CountMismatches(entry, stored, strFirst)) << strFirst;
    }

    // The scroll-bar skins: the cells as the loaders cut them.
    for (int nEntry = 0; nEntry < 4; ++nEntry)
    {
        SCOPED_TRACE(nEntry);
        const SKIN& skin = pm.m_arrScrollBarSkin[nEntry];
        // Entries 0 to 3 are built from the zoom images. Each of these is a stack of three cells,
        // hence the divisions by 3 below.
        const SkinImageInfo* pArrow = CatalogEntry(IDB_EXT_2007_LB_ZOOM_IN);
        const SkinImageInfo* pThumb = CatalogEntry(IDB_EXT_2007_LB_ZOOM_THUMB);
        ASSERT_TRUE(pArrow != nullptr && pThumb != nullptr);
        // The arrows are expected at the same size in all four entries, whereas the thumb changes
        // sides with the direction.
        EXPECT_EQ(CSize(pArrow->nWidth, pArrow->nHeight / 3), skin.m_arrBmpParts[SKIN::STATE_NORMAL][2].GetSize());
        EXPECT_EQ(CSize(pArrow->nWidth, pArrow->nHeight / 3), skin.m_arrBmpParts[SKIN::STATE_PRESSED][1].GetSize());
        // Entries 1 and 3 keep the thumb upright (turned by 0 and 180).
        const CSize sizeThumb(pThumb->nWidth, pThumb->nHeight / 3);
        // For entries 0 and 2 width and height change places; for 1 and 3 they stay. The height
        // here is that of one cell, not of the whole stack.
        const CSize sizeTurned = nEntry % 2 == 1 ? sizeThumb : CSize(sizeThumb.cy, sizeThumb.cx);
        EXPECT_EQ(sizeTurned, skin.m_arrBmpParts[SKIN::STATE_HOT][SKIN::PART_THUMB].GetSize());
    }
    // The sets combine two choices. Entries 4 and 6 share buttons and gripper, as do 5 and 7,
    // while 4 and 5 share track and page, as do 6 and 7.
    struct SetCase
    {
        int nEntry;
        unsigned nIdButtons, nIdGripper, nIdTrack, nIdPage;
        int nCellHeight;
    };
    const SetCase arrSets[] = {{4, 29055, 29059, 29065, 29067, 15},
                               {5, 29056, 29060, 29065, 29067, 21},
                               {6, 29055, 29059, 29068, 29069, 15},
                               {7, 29056, 29060, 29068, 29069, 21}};
    for (const SetCase& c : arrSets)
    {
        SCOPED_TRACE(c.nEntry);
        const SKIN& skin = pm.m_arrScrollBarSkin[c.nEntry];
        const SkinImageInfo* pButtons = CatalogEntry(c.nIdButtons);
        const SkinImageInfo* pGripper = CatalogEntry(c.nIdGripper);
        const SkinImageInfo* pTrack = CatalogEntry(c.nIdTrack);
        const SkinImageInfo* pPage = CatalogEntry(c.nIdPage);
        ASSERT_TRUE(pButtons != nullptr && pGripper != nullptr && pTrack != nullptr && pPage != nullptr);
        // The cells of the given height must use up the whole image. If the cell height were
        // wrong, the loader would cut across the boundaries between states.
        EXPECT_EQ(pButtons->nCells * c.nCellHeight, pButtons->nHeight);
        EXPECT_EQ(CSize(pButtons->nWidth, c.nCellHeight),
                  skin.m_arrBmpParts[SKIN::STATE_NORMAL][SKIN::PART_THUMB].GetSize());
        // The gripper is cut into three cells, each 8 high; the check after this one makes sure
        // that nothing of the image is left over.
        EXPECT_EQ(CSize(pGripper->nWidth, 8), skin.m_arrBmpParts[SKIN::STATE_PRESSED][SKIN::PART_GRIPPER].GetSize());
        EXPECT_EQ(3 * 8, pGripper->nHeight);
        EXPECT_EQ(CSize(pTrack->nWidth, pTrack->nHeight), skin.m_bmpTrack.GetSize());
        const CSize sizePage = skin.m_arrBmpParts[SKIN::STATE_PRESSED][SKIN::PART_PAGE_BEFORE].GetSize();
        // Compares the area and not the sides, so a page image with width and height exchanged is
        // accepted.
        EXPECT_EQ(pPage->nWidth * pPage->nHeight, sizePage.cx * sizePage.cy);
        // For the glyphs it is enough that they exist. One is taken from the normal state and one
        // from the disabled state.
        EXPECT_FALSE(skin.m_arrBmpParts[SKIN::STATE_NORMAL][SKIN::PART_GLYPH_FIRST].IsEmpty());
        EXPECT_FALSE(skin.m_arrBmpParts[SKIN::STATE_DISABLED][SKIN::PART_GLYPH_SECOND].IsEmpty());
    }
}

// The preparation helpers on small images: exactly the key colour becomes
// transparent black, nothing else changes, the image is not flagged; the
// mirrored copy moves stored values unchanged.
TEST(LunaBlueSkins, KeyingAndMirroringHelpers)
{
    CExtBitmap bmp;
    // Three pixels for three rules: the first keeps the key colour, the second misses it by one in
    // blue, the third has another colour and is half transparent.
    ASSERT_TRUE(bmp.CreateFilled(RGB(1, 1, 1), CSize(3, 1), 255));
    bmp.SetPixelColor(1, 0, RGB(1, 1, 2), 255);
    bmp.SetPixelColor(2, 0, RGB(9, 8, 7), 128);
    CProbeLunaBlue::MakeKeyed(bmp, RGB(1, 1, 1));
    EXPECT_FALSE(bmp.IsPremultiplied());
    // Px lists blue, green, red, alpha: RGB(1,1,2) at full alpha reads back as {2, 1, 1, 255} in
    // the next check.
    EXPECT_TRUE(Same(Px{0, 0, 0, 0}, StoredPixel(bmp, 0, 0)));
    EXPECT_TRUE(Same(Px{2, 1, 1, 255}, StoredPixel(bmp, 1, 0)));
    // The colours stay at 7, 8, 9 under an alpha of 128. Premultiplying would have roughly halved
    // them.
    EXPECT_TRUE(Same(Px{7, 8, 9, 128}, StoredPixel(bmp, 2, 0)));

    CExtBitmap bmpMirrored;
    // Filled beforehand, so that an empty result shows the helper clearing its target and not
    // merely leaving it as it was.
    ASSERT_TRUE(bmpMirrored.CreateFilled(RGB(5, 5, 5), CSize(2, 2)));
    CProbeLunaBlue::AssignMirroredHalves(bmpMirrored, CExtBitmap());
    EXPECT_TRUE(bmpMirrored.IsEmpty()) << "the mirrored copy of an empty skin is empty";
}

// Turned copies, frame by frame (the frames stay stacked), pixel for pixel
// as stored, flag included.
void ExpectTurned(const char* pszName, const CExtBitmap& bmpSource, const CExtBitmap& bmpTurned, int nAngle,
                  int nFrames, int cyFrame)
{
    SCOPED_TRACE(std::string(pszName) + " by " + std::to_string(nAngle));
    // An ASSERT in this helper leaves the helper only; the caller carries on with its next image.
    ASSERT_FALSE(bmpSource.IsEmpty());
    const int cx = bmpSource.GetSize().cx;
    // A quarter turn either way exchanges the sides of each frame, a half turn keeps them.
    const bool bSideways = nAngle != 180;
    const int cxNew = bSideways ? cyFrame : cx, cyNew = bSideways ? cx : cyFrame;
    // For a quarter turn of frames W wide and 22 high, six frames give an image 22 wide and 6 * W
    // high. The index arithmetic below relies on this size, so a mismatch has to stop here.
    ASSERT_EQ(CSize(cxNew, cyNew * nFrames), bmpTurned.GetSize());
    EXPECT_EQ(bmpSource.IsPremultiplied(), bmpTurned.IsPremultiplied());
    // Both lists are read row by row from the top: pixel (x, y) is at y * width + x.
    const std::vector<Px> source = StoredPixels(bmpSource);
    const std::vector<Px> turned = StoredPixels(bmpTurned);
    int nBad = 0;
    for (int nFrame = 0; nFrame < nFrames; ++nFrame)
    {
        for (int y = 0; y < cyNew; ++y)
        {
            for (int x = 0; x < cxNew; ++x)
            {
                // Works backwards, from a pixel of the turned frame to the place in the source
                // frame that it came from, so that no pixel of the result goes unchecked.
                int sx = 0, sy = 0;
                // Clockwise: with frames 22 high, the turned pixel (0,0) comes from (0,21), the
                // bottom left, and (21,0) from (0,0). The last branch, 270, goes the other way and
                // takes (0,0) from the top right.
                if (nAngle == 90)
                    sx = y, sy = cyFrame - 1 - x;
                else if (nAngle == 180)
                    sx = cx - 1 - x, sy = cyFrame - 1 - y;
                else
                    sx = cx - 1 - y, sy = x;
                // The two stacks advance by different heights. With source frames 22 high, frame 2
                // starts at source row 44 but at row 2 * cyNew in the turned image.
                const Px& want = source[static_cast<size_t>(nFrame * cyFrame + sy) * cx + sx];
                const Px& got = turned[static_cast<size_t>(nFrame * cyNew + y) * cxNew + x];
                // The counter moves only on a mismatch, so the first bad pixel is reported with
                // its position and the others just add to the total.
                if (!Same(want, got) && nBad++ == 0)
                    ADD_FAILURE() << "frame " << nFrame << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(0, nBad);
}

TEST(LunaBlueSkins, TurnedAndMirroredCopies)
{
    CProbeLunaBlue pm;
    struct TabSet
    {
        const char* pszName;
        // A reference to an array of exactly four: slot 0 is the loaded image, slots 1 to 3 hold
        // its turned copies.
        const CExtBitmapCache (&arr)[4];
        int nFrames;
    };
    const TabSet arrTabs[] = {{"m_arrBmpTabItem", pm.m_arrBmpTabItem, 5},
                              {"m_arrBmpTabItemAlt", pm.m_arrBmpTabItemAlt, 5},
                              {"m_arrBmpTabArea", pm.m_arrBmpTabArea, 1},
                              {"m_arrBmpTabAreaLine", pm.m_arrBmpTabAreaLine, 1}};
    for (const TabSet& tabs : arrTabs)
    {
        // The frame height comes from the loaded image, so the check does not depend on the size
        // of the artwork.
        const int cyFrame = tabs.arr[0].GetSize().cy / tabs.nFrames;
        // The slots do not follow the size of the angle: slot 1 is turned by 180, slot 2 by 270
        // and slot 3 by 90 degrees.
        ExpectTurned(tabs.pszName, tabs.arr[0], tabs.arr[1], 180, tabs.nFrames, cyFrame);
        ExpectTurned(tabs.pszName, tabs.arr[0], tabs.arr[2], 270, tabs.nFrames, cyFrame);
        ExpectTurned(tabs.pszName, tabs.arr[0], tabs.arr[3], 90, tabs.nFrames, cyFrame);
    }
    // The tab part sizes are those of the turned images' parts.
    EXPECT_EQ(CSize(pm.m_arrSizeTabItem[2]), CSize(pm.m_arrBmpTabItem[2].GetSize().cx, 57));
    // The area line has a single frame, so its part is the whole turned image. The tab item has
    // five, which is why its part height is given separately as 57.
    EXPECT_EQ(CSize(pm.m_arrSizeTabAreaLine[3]), pm.m_arrBmpTabAreaLine[3].GetSize());

    // Vertical push buttons: the first six states, turned by 90 degrees.
    ExpectTurned("m_bmpPushButtonV", pm.m_bmpPushButton, pm.m_bmpPushButtonV, 90, 6, 22);
    // The sources hold eleven states, but the turned copies stop after six. The comparison
    // therefore reads only the first 6 * 22 = 132 rows of each source.
    ExpectTurned("m_bmpPushButtonSplitMainV", pm.m_bmpPushButtonSplitMain, pm.m_bmpPushButtonSplitMainV, 90, 6, 22);
    ExpectTurned("m_bmpPushButtonSplitArrowV", pm.m_bmpPushButtonSplitArrow, pm.m_bmpPushButtonSplitArrowV, 90, 6, 22);

    // The mirrored small ribbon button: 23 wide, columns 12 to 22 are
    // columns 10 down to 0, the rest as loaded.
    const CExtBitmap& bmpButton = pm.m_arrBmpRibbonButton[0];
    const CExtBitmap& bmpMirrored = pm.m_bmpRibbonButtonMirrored;
    ASSERT_EQ(bmpButton.GetSize(), bmpMirrored.GetSize());
    // The loops below use 23 as the row length, so any other width has to stop the test here.
    ASSERT_EQ(23, bmpMirrored.GetSize().cx);
    EXPECT_TRUE(bmpMirrored.IsPremultiplied());
    const std::vector<Px> source = StoredPixels(bmpButton);
    const std::vector<Px> mirrored = StoredPixels(bmpMirrored);
    // nBad counts pixels that break the mirroring rule; nDiffering counts those in the right part
    // that the mirroring really changed.
    int nBad = 0, nDiffering = 0;
    for (int y = 0; y < bmpMirrored.GetSize().cy; ++y)
    {
        for (int x = 0; x < 23; ++x)
        {
            // Column 12 comes from 10, column 17 from 5 and column 22 from 0. Column 11 is the
            // axis and stays, as do the columns left of it.
            const int sx = x >= 12 ? 22 - x : x;
            nBad += !Same(source[static_cast<size_t>(y) * 23 + sx], mirrored[static_cast<size_t>(y) * 23 + x]);
            // Compares with the same column of the loaded image. If this stayed at zero, a plain
            // copy would pass the check above too.
            nDiffering +=
                x >= 12 && !Same(source[static_cast<size_t>(y) * 23 + x], mirrored[static_cast<size_t>(y) * 23 + x]);
        }
    }
    EXPECT_EQ(0, nBad);
    EXPECT_GT(nDiffering, 0) << "the image's right half is not already its mirror: the test would see nothing";
}

// The quick-access images of the caption are as high as the caption (UI
// scaled) plus the frame's top border, keep their width, and are scaled
// rather than cut: their top and bottom rows are the stored ones.
TEST(LunaBlueSkins, CaptionImagesFitTheCaption)
{
    // 96 is the unscaled case, 144 scales by one and a half.
    for (int nDpi : {96, 144})
    {
        SCOPED_TRACE(nDpi);
        // Has to come before the theme: the images are scaled during construction, and a later
        // change would not reach them.
        const ScopedVerticalDpi dpi(nDpi);
        CProbeLunaBlue pm;
        // Gives 26 at 96 dpi and 26 * 144 / 96 = 39 at 144 dpi.
        const int nCaption = ::MulDiv(26, nDpi, 96);
        EXPECT_EQ(nCaption, pm.NcFrameGetCaptionHeight(true, nullptr));
        EXPECT_EQ(nCaption, pm.NcFrameGetCaptionHeight(false, nullptr));
        // The 4 is the frame's top border, which is not scaled: the images are 30 high at 96 dpi
        // and 43 at 144.
        const int nTarget = nCaption + 4;
        // Refers to the theme's bitmaps without copying them; the table and the theme end with the
        // same round of the loop.
        struct Scaled
        {
            const CExtBitmap& bmp;
            unsigned nId;
        };
        const Scaled arrScaled[] = {{pm.m_bmpQatbCaptionLeftActive, 29400},
                                    {pm.m_bmpQatbCaptionLeftInactive, 29402},
                                    {pm.m_bmpQatbCaptionRightActive, 29401},
                                    {pm.m_bmpQatbCaptionRightInactive, 29403},
                                    {pm.m_bmpQatbCaptionCorner, 29220}};
        for (const Scaled& s : arrScaled)
        {
            SCOPED_TRACE(s.nId);
            const StoredImage stored(s.nId);
            ASSERT_TRUE(stored.IsValid());
            // Stops on a wrong size, because the pixel reads below go up to row nTarget - 1.
            ASSERT_EQ(CSize(stored.Width(), nTarget), s.bmp.GetSize());
            EXPECT_FALSE(s.bmp.IsPremultiplied()) << "scaling leaves the colours straight";
            for (int x = 0; x < stored.Width(); ++x)
            {
                // Looks at the two outer rows only. An image that was cut or padded to the new
                // height would have the wrong pixels in one of them.
                for (const int y : {0, stored.Height() - 1})
                {
                    const Px want = stored.At(x, y);
                    // The stored top row maps to row 0 and the stored bottom row to the last
                    // scaled one, row 29 at 96 dpi or 42 at 144.
                    const Px got = StoredPixel(s.bmp, x, y == 0 ? 0 : nTarget - 1);
                    ASSERT_NEAR(want.a, got.a, 1) << x << "," << y;
                    // Alpha is compared for each sampled pixel, the colours only where the stored
                    // pixel is fully opaque. Both may be off by one through rounding.
                    if (want.a == 255)
                    {
                        ASSERT_NEAR(want.r, got.r, 1) << x << "," << y;
                        ASSERT_NEAR(want.g, got.g, 1) << x << "," << y;
                        ASSERT_NEAR(want.b, got.b, 1) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(LunaBlueSkins, PartTablesAndSwitches)
{
    CProbeLunaBlue pm;
    // The order matters as much as the values: each position is compared on its own, and the
    // values run from -1 to 5.
    const int arrRibbonButton[42] = {0, 3, 2,  3, 1,  0,  -1, 0, 1, 2, 5, 4, -1, 0,  1, 2, 4, 3, -1, 0, 1,
                                     2, 0, -1, 0, -1, -1, 0,  5, 1, 2, 3, 4, 5,  -1, 0, 4, 1, 2, 2,  3, 4};
    for (int i = 0; i < 42; ++i)
        EXPECT_EQ(arrRibbonButton[i], pm.m_arrRibbonButtonPartIndex[i]) << i;
    const int arrTabItem[6] = {-1, -1, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(arrTabItem[i], pm.m_arrTabItemPartIndex[i]) << i;
    // Not the identity: the first position selects 3 and the others follow one behind. The expand
    // button's table below maps each position to itself.
    const int arrLauncher[4] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(arrLauncher[i], pm.m_arrRibbonLauncherPartIndex[i]) << i;
    const int arrExpand[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(arrExpand[i], pm.m_arrQatbExpandButtonPartIndex[i]) << i;
    const int arrPushMetric[6] = {22, 20, 22, 23, 22, 10};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(arrPushMetric[i], pm.m_arrPushButtonMetric[i]) << i;
    EXPECT_EQ(0, pm.m_nClrIdXpItem[6]);
    EXPECT_EQ(9276813, pm.m_nClrIdXpItem[7]);
    // The same number seen as a colour: 141 * 65536 + 141 * 256 + 141 = 9276813. The member is
    // cast because it is not a COLORREF itself.
    EXPECT_EQ(RGB(141, 141, 141), static_cast<COLORREF>(pm.m_nClrIdXpItem[7]));
    // Looks at the two lowest bits only: the second must be set and the first clear. The other
    // bits may have any value.
    EXPECT_EQ(DWORD(2), pm.m_dwRibbonGroupCaptionAtTop & 3);
    EXPECT_EQ(UINT(32805), pm.m_arrRibbonGroupCaptionFormat[0]);
    // The gallery scroll images have five cells, so 4 is the last one.
    EXPECT_EQ(4, pm.m_nGalleryScrollButtonIndexDisabled);
    EXPECT_EQ(1, pm.m_bDockSitePicture);
    EXPECT_TRUE(pm.m_bRibbonCaptionIntegration);
    EXPECT_TRUE(pm.m_bBarClientDockerBackground);
    EXPECT_EQ(RGB(191, 219, 255), pm.m_clrDisabledIconTint);
}

// Missing resources leave exactly their members (and the copies made of
// them) empty; with none of its resources the theme is still built, every
// skin empty and no scroll-bar skin offered, so the painters use the
// Office 2003 bodies.
TEST(LunaBlueSkins, MissingResourcesLeaveEmptySkins)
{
    {
        // Takes one image from several kinds of preparation: with turned copies, with a vertical
        // copy, mirrored, scaled, keyed and divided back. It must be installed before the theme is
        // built, since the constructor does the loading.
        const ScopedResourceManager scope(new CHidingResourceManager({29501, 29099, 29174, 29400, 29331, 29202}));
        CProbeLunaBlue pm;
        // Covers the loaded slot and its three turned copies, which have nothing to be made from.
        for (const CExtBitmapCache& bmp : pm.m_arrBmpTabItem)
            EXPECT_TRUE(bmp.IsEmpty());
        EXPECT_TRUE(pm.m_bmpPushButton.IsEmpty());
        EXPECT_TRUE(pm.m_bmpPushButtonV.IsEmpty());
        EXPECT_TRUE(pm.m_arrBmpRibbonButton[0].IsEmpty());
        EXPECT_TRUE(pm.m_bmpRibbonButtonMirrored.IsEmpty());
        EXPECT_TRUE(pm.m_bmpQatbCaptionLeftActive.IsEmpty());
        EXPECT_TRUE(pm.m_bmpFrameActive.IsEmpty());
        EXPECT_TRUE(pm.m_bmpRibbonGroupCollapsedIcon.IsEmpty());
        // Their neighbours are there.
        for (const CExtBitmapCache& bmp : pm.m_arrBmpTabItemAlt)
            EXPECT_FALSE(bmp.IsEmpty());
        // This vertical copy is made from another resource than the hidden push button, so it must
        // not be affected.
        EXPECT_FALSE(pm.m_bmpPushButtonSplitMainV.IsEmpty());
        EXPECT_FALSE(pm.m_arrBmpRibbonButton[1].IsEmpty());
        EXPECT_FALSE(pm.m_bmpQatbCaptionLeftInactive.IsEmpty());
        EXPECT_FALSE(pm.m_bmpFrameInactive.IsEmpty());
    }
    {
        // Joins the scroll-bar numbers with the whole catalogue. A set takes numbers that occur in
        // both without trouble.
        std::set<UINT> setAll(std::begin(g_arrScrollBarIds), std::end(g_arrScrollBarIds));
        for (const SkinImageInfo& info : g_arrSkinImages)
            setAll.insert(info.nId);
        const ScopedResourceManager scope(new CHidingResourceManager(setAll));
        CProbeLunaBlue pm;
        // Reuses the load list, so an image added there is covered by this test as well.
        for (const Loaded& entry : LoadList(pm))
            EXPECT_TRUE(entry.bmp.IsEmpty()) << entry.pszMember;
        // Members that the load list does not name: turned, vertical and mirrored copies, and two
        // further images.
        for (const CExtBitmapCache* pBmp : {&pm.m_arrBmpTabItem[3], &pm.m_arrBmpTabAreaLine[1], &pm.m_bmpPushButtonV,
                                            &pm.m_bmpRibbonButtonMirrored, &pm.m_bmpTipWindow, &pm.m_bmpProgressV})
            EXPECT_TRUE(pBmp->IsEmpty());
        for (const SKIN& skin : pm.m_arrScrollBarSkin)
            EXPECT_TRUE(skin.HasNoImage());
        // Tries the four combinations of direction and end, and each must answer with a null
        // pointer.
        for (bool bHorz : {true, false})
            for (bool bFirst : {true, false})
                EXPECT_EQ(nullptr, pm.GetScrollBarSkinData(bHorz, nullptr, 0, bFirst));
        // The values the painters read beside the skins are set all the same.
        EXPECT_EQ(26, pm.m_nFrameCaptionHeightActive);
        // The second value of the table checked in PartTablesAndSwitches, taken as a sample that
        // the tables do not depend on the images.
        EXPECT_EQ(3, pm.m_arrRibbonButtonPartIndex[1]);
    }
}

} // namespace

} // namespace luna_blue_skin_test
