// The scroll-bar skin record (its state fall-back and its loaders, checked
// cell by cell against small test images) and the scroll-bar paint data
// built from real scroll-bar windows.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/theme/res/test_skins.h"
#include "toolkit/theme/core/scroll_bar_skin.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"

namespace {

using Skin = CExtPaintManager::SCROLLBARSKINDATA;
using PaintData = CExtPaintManager::PAINTSCROLLBARDATA;

// An id the tests treat as having no image behind it, used to see what the loaders do when a load
// finds nothing.
constexpr UINT kIdMissing = 61999;

// A failed read adds a test failure but does not stop the test; px then stays zero and the caller
// compares against black. The alpha byte is dropped, so checks on transparency have to call
// GetPixel themselves.
COLORREF ColorAt(const CExtBitmap& bmp, int x, int y)
{
    RGBQUAD px = {};
    EXPECT_TRUE(bmp.GetPixel(x, y, px)) << x << "," << y;
    return RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
}

// The pixel pattern of the test images (make_test_skins.py): every pixel
// its own colour.
COLORREF PatternColor(int x, int y, int nBlue)
{
    // The blue value tells the images, or the cells of one image, apart, while red and green give
    // the position. Pixel (2, 1) with blue 40 is RGB(100, 50, 40). RGB keeps a byte for each
    // channel, so the pattern stays unique only up to x = 5 and y = 7.
    return RGB(20 + x * 40, 20 + y * 30, nBlue);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

// The glyph image (3 x 5, blue 40) turned by 270 degrees: 5 x 3, the source
// pixel (x, y) at (y, 2 - x).
void ExpectGlyphTurned270(const CExtBitmap& bmp, const char* pszWhat)
{
    // The size comes first because the loop below reads by position. A fatal assertion in a helper
    // leaves only the helper, so the calling test still goes on to its next check.
    ASSERT_EQ(CSize(5, 3), bmp.GetSize()) << pszWhat;
    // The loop runs over source pixels and works out where each one must have landed: (0, 0) goes
    // to (0, 2) and (2, 4) goes to (4, 0).
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PatternColor(x, y, 40), ColorAt(bmp, y, 2 - x)) << pszWhat << " source " << x << "," << y;
}

TEST(ScrollBarSkin, EmptyStatesFallBackDownwards)
{
    Skin skin;
    // The first index is the state and the second the part. Images exist only in states 0 and 2,
    // and they differ in size, colour and padding, so a result shows which state it came from.
    ASSERT_TRUE(skin.m_arrBmpParts[0][1].CreateFilled(RGB(10, 0, 0), CSize(2, 2)));
    ASSERT_TRUE(skin.m_arrBmpParts[2][1].CreateFilled(RGB(20, 0, 0), CSize(3, 3)));
    skin.m_arrRcPartPadding[2][1] = RECT{1, 2, 3, 4};
    skin.m_arrRcPartPadding[0][1] = RECT{5, 5, 5, 5};
    skin.m_arrClrPartBkgnd[2][1] = RGB(0, 2, 0);
    skin.m_arrClrPartBkgnd[0][1] = RGB(0, 9, 0);
    // COLORREF(-1) stands for "no colour", so the search for the pressed state has to pass over
    // this entry and go on to lower states.
    skin.m_arrClrPartBkgnd[4][1] = COLORREF(-1);

    RECT rcMargins = {};
    COLORREF clr = 0;
    // The search starts at state 4 and goes down. It finds its first image in state 2, and the
    // margins must come from that same state.
    const CExtBitmapCache& bmpPressed = skin.GetPart(Skin::STATE_PRESSED, Skin::PART_ARROW_FIRST, &rcMargins, &clr);
    EXPECT_EQ(&skin.m_arrBmpParts[2][1], &bmpPressed) << "states 4 and 3 have no image";
    EXPECT_TRUE(SameRect(RECT{1, 2, 3, 4}, rcMargins));
    EXPECT_EQ(RGB(0, 2, 0), clr);
    // The first colour found stays, even where the image comes from lower.
    const CExtBitmapCache& bmpNormal = skin.GetPart(Skin::STATE_NORMAL, Skin::PART_ARROW_FIRST, &rcMargins, &clr);
    // The normal state is 1. The image in state 2 is nearer to hand but lies above, and the search
    // goes only downwards, so state 0 supplies the image.
    EXPECT_EQ(&skin.m_arrBmpParts[0][1], &bmpNormal);
    EXPECT_TRUE(SameRect(RECT{5, 5, 5, 5}, rcMargins));
    EXPECT_EQ(RGB(0, 9, 0), clr);
    // With a colour in state 1 and no image there, the colour now comes from state 1 while the
    // image still comes from state 0. The two are looked up separately.
    skin.m_arrClrPartBkgnd[1][1] = RGB(0, 1, 0);
    skin.GetPart(Skin::STATE_NORMAL, Skin::PART_ARROW_FIRST, nullptr, &clr);
    EXPECT_EQ(RGB(0, 1, 0), clr);

    EXPECT_TRUE(skin.GetPart(Skin::STATE_PRESSED, Skin::PART_GRIPPER).IsEmpty()) << "no image in any state";
    // State 5 is one past the last. An index out of range gives an empty bitmap and also resets
    // the colour: clr still held RGB(0, 1, 0) from the call before and must read -1 afterwards.
    EXPECT_TRUE(skin.GetPart(5, 1, &rcMargins, &clr).IsEmpty());
    EXPECT_EQ(COLORREF(-1), clr);
    EXPECT_TRUE(skin.GetPart(1, 9).IsEmpty());
    EXPECT_TRUE(skin.GetPart(-1, 0).IsEmpty());
    EXPECT_FALSE(skin.HasNoImage());
    skin.Empty();
    EXPECT_TRUE(skin.HasNoImage());
    // Empty has to reset the colours as well as drop the images, otherwise a reused skin would
    // keep the background of its former contents.
    EXPECT_EQ(COLORREF(-1), skin.m_arrClrPartBkgnd[2][1]);
}

// Buttons and thumb from the cells of one image, the gripper from its own,
// the glyphs and the pressed page areas turned for a horizontal bar.
TEST(ScrollBarSkin, LoadSkinTakesEachCellForItsStates)
{
    Skin skin;
    const RECT rcButtonMargins = {5, 3, 5, 3}, rcTrackMargins = {0, 2, 0, 2}, rcInset = {1, 1, 1, 1};
    // The button image is cut into cells 6 rows high and the gripper image into cells 5 rows high.
    // The flag after the four glyph ids asks for the turn that a horizontal bar needs.
    skin.LoadSkin(IDB_TEST_SKIN_BUTTONS, 6, IDB_TEST_SKIN_GRIPPER, 5, rcButtonMargins, RGB(1, 2, 3), RGB(4, 5, 6),
                  IDB_TEST_SKIN_GLYPH, IDB_TEST_SKIN_GLYPH, IDB_TEST_SKIN_GLYPH, IDB_TEST_SKIN_GLYPH, true,
                  IDB_TEST_SKIN_TRACK, IDB_TEST_SKIN_PAGE, rcTrackMargins, rcInset);

    struct Cell
    {
        int nState;
        int nPart;
        int nCell;
    };
    // Cell 0 serves the thumb in state 1 but the arrows in state 2; cells 1 and 2 serve all three
    // parts in states 3 and 4. Parts 1 and 2 are the arrows, part 3 is the thumb.
    const Cell arrCells[] = {{1, 3, 0}, {2, 1, 0}, {2, 2, 0}, {3, 1, 1}, {3, 2, 1},
                             {3, 3, 1}, {4, 1, 2}, {4, 2, 2}, {4, 3, 2}};
    for (const Cell& c : arrCells)
    {
        const CExtBitmapCache& bmp = skin.m_arrBmpParts[c.nState][c.nPart];
        ASSERT_EQ(CSize(10, 6), bmp.GetSize()) << c.nState << "/" << c.nPart;
        // One sample lies in the first row of the cell and the next in its last row and column, so
        // a cut that starts too early or too late picks up a neighbouring cell.
        EXPECT_EQ(kTestSkinButtons[c.nCell], ColorAt(bmp, 4, 0)) << c.nState << "/" << c.nPart;
        EXPECT_EQ(kTestSkinButtons[c.nCell], ColorAt(bmp, 9, 5)) << c.nState << "/" << c.nPart;
        EXPECT_TRUE(SameRect(rcButtonMargins, skin.m_arrRcPartPadding[c.nState][c.nPart]));
    }
    EXPECT_TRUE(skin.m_arrBmpParts[1][1].IsEmpty()) << "arrows have no normal state of their own";
    EXPECT_TRUE(skin.m_arrBmpParts[0][1].IsEmpty());
    // The thumb has no image in state 2, so a request for that state falls back to cell 0 in state
    // 1.
    EXPECT_TRUE(skin.m_arrBmpParts[2][3].IsEmpty());
    // State 0 is the end of the fall-back, and the lowest thumb image sits in state 1, so there is
    // nothing left to find.
    EXPECT_TRUE(skin.GetPart(Skin::STATE_DISABLED, Skin::PART_THUMB).IsEmpty()) << "a disabled bar draws no thumb";

    // The position in this array is the gripper's cell number: cell 0 goes to state 1, cell 1 to
    // state 3 and cell 2 to state 4.
    const int arrGripperStates[] = {1, 3, 4};
    for (int nCell = 0; nCell < 3; ++nCell)
    {
        const CExtBitmapCache& bmp = skin.m_arrBmpParts[arrGripperStates[nCell]][Skin::PART_GRIPPER];
        ASSERT_EQ(CSize(4, 5), bmp.GetSize());
        EXPECT_EQ(kTestSkinGripper[nCell], ColorAt(bmp, 1, 2));
    }
    ExpectGlyphTurned270(skin.m_arrBmpParts[1][Skin::PART_GLYPH_FIRST], "first glyph");
    ExpectGlyphTurned270(skin.m_arrBmpParts[0][Skin::PART_GLYPH_FIRST], "first glyph, disabled");
    ExpectGlyphTurned270(skin.m_arrBmpParts[1][Skin::PART_GLYPH_SECOND], "second glyph");
    ExpectGlyphTurned270(skin.m_arrBmpParts[0][Skin::PART_GLYPH_SECOND], "second glyph, disabled");

    // The pressed page areas: the 2 x 4 page image turned like the glyphs.
    for (int nPart : {Skin::PART_PAGE_BEFORE, Skin::PART_PAGE_AFTER})
    {
        const CExtBitmapCache& bmp = skin.m_arrBmpParts[Skin::STATE_PRESSED][nPart];
        // The turn swaps the sides, and source pixel (x, y) must land at (y, 1 - x), so (0, 0)
        // ends up at (0, 1).
        ASSERT_EQ(CSize(4, 2), bmp.GetSize());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(PatternColor(x, y, 140), ColorAt(bmp, y, 1 - x));
    }
    ASSERT_EQ(CSize(6, 6), skin.m_bmpTrack.GetSize());
    EXPECT_EQ(kTestSkinTrack, ColorAt(skin.m_bmpTrack, 3, 3));
    EXPECT_TRUE(SameRect(rcTrackMargins, skin.m_rcTrackPadding));
    EXPECT_TRUE(SameRect(rcInset, skin.m_rcPartInset));

    // Every part colour is the part colour, but the pressed page areas'.
    for (int nState = 0; nState < Skin::STATE_COUNT; ++nState)
    {
        for (int nPart = 0; nPart < Skin::PART_COUNT; ++nPart)
        {
            // State 4 is the pressed state and parts 4 and 5 are the two page areas. Only these
            // two entries take the second colour passed to LoadSkin.
            const bool bPressedPage = nState == 4 && (nPart == 4 || nPart == 5);
            EXPECT_EQ(bPressedPage ? RGB(4, 5, 6) : RGB(1, 2, 3), skin.m_arrClrPartBkgnd[nState][nPart])
                << nState << "/" << nPart;
        }
    }

    // Unturned for a vertical bar.
    skin.LoadSkin(IDB_TEST_SKIN_BUTTONS, 6, IDB_TEST_SKIN_GRIPPER, 5, rcButtonMargins, COLORREF(-1), COLORREF(-1),
                  IDB_TEST_SKIN_GLYPH, kIdMissing, IDB_TEST_SKIN_GLYPH, kIdMissing, false, IDB_TEST_SKIN_TRACK,
                  IDB_TEST_SKIN_PAGE, rcTrackMargins, rcInset);
    const CExtBitmapCache& bmpGlyph = skin.m_arrBmpParts[1][Skin::PART_GLYPH_SECOND];
    ASSERT_EQ(CSize(3, 5), bmpGlyph.GetSize());
    EXPECT_EQ(PatternColor(2, 1, 40), ColorAt(bmpGlyph, 2, 1));
    EXPECT_EQ(CSize(2, 4), skin.m_arrBmpParts[4][4].GetSize());
    // The same record was loaded before with a glyph in this place, so the second load must also
    // clear what it cannot replace.
    EXPECT_TRUE(skin.m_arrBmpParts[0][Skin::PART_GLYPH_FIRST].IsEmpty()) << "a missing glyph stays empty";
    // The first load left RGB(4, 5, 6) here; passing -1 must overwrite it rather than keep the old
    // colour.
    EXPECT_EQ(COLORREF(-1), skin.m_arrClrPartBkgnd[4][4]);
}

TEST(ScrollBarSkin, LoadSkinSkipFirstCellStartsAtTheSecondCell)
{
    Skin skin;
    const RECT rcZero = {0, 0, 0, 0};
    skin.LoadSkinSkipFirstCell(IDB_TEST_SKIN_BUTTONS, 6, IDB_TEST_SKIN_GRIPPER, rcZero, COLORREF(-1), COLORREF(-1),
                               IDB_TEST_SKIN_GLYPH, IDB_TEST_SKIN_GLYPH, IDB_TEST_SKIN_GLYPH, IDB_TEST_SKIN_GLYPH,
                               false, IDB_TEST_SKIN_TRACK, IDB_TEST_SKIN_PAGE, rcZero, rcZero);
    // Each state takes the cell after the one LoadSkin would use: cell 1 for the normal thumb and
    // the state 2 arrows, cell 2 for state 3 and cell 3 for state 4.
    EXPECT_EQ(kTestSkinButtons[1], ColorAt(skin.m_arrBmpParts[1][3], 0, 0));
    EXPECT_EQ(kTestSkinButtons[1], ColorAt(skin.m_arrBmpParts[2][2], 0, 0));
    EXPECT_EQ(kTestSkinButtons[2], ColorAt(skin.m_arrBmpParts[3][1], 0, 0));
    EXPECT_EQ(kTestSkinButtons[3], ColorAt(skin.m_arrBmpParts[4][3], 0, 0));
    // This loader takes no cell height for the gripper, so the three states share the uncut image
    // of 15 rows. Row 14 lies in what would be the third cell of 5 rows, hence the colour of cell
    // 2.
    for (int nState : {1, 3, 4})
    {
        ASSERT_EQ(CSize(4, 15), skin.m_arrBmpParts[nState][8].GetSize()) << "the whole gripper image";
        EXPECT_EQ(kTestSkinGripper[2], ColorAt(skin.m_arrBmpParts[nState][8], 0, 14));
    }
}

// Zoom sliders: cell 0 normal (and a grey, less opaque disabled copy),
// cell 1 hot, cell 2 pressed; the thumb turned by the placement code.
TEST(ScrollBarSkin, LoadZoomSkinCutsThreeCellsAndTurnsTheThumb)
{
    Skin skin;
    skin.LoadZoomSkin(IDB_TEST_SKIN_ZOOM_ARROW, IDB_TEST_SKIN_ZOOM_ARROW, IDB_TEST_SKIN_ZOOM_THUMB, RGB(1, 1, 1),
                      RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4), Skin::ZOOM_PLACEMENT_0, true);
    EXPECT_EQ(RGB(1, 1, 1), skin.m_arrClrTrack[0]);
    EXPECT_EQ(RGB(4, 4, 4), skin.m_arrClrTrack[3]);
    // Both arrows are loaded from the same image. Cell 0 fills states 1 and 2, and pixel (7, 5) is
    // the far corner of an 8 x 6 cell.
    for (int nPart : {1, 2})
    {
        EXPECT_EQ(kTestSkinZoom[0], ColorAt(skin.m_arrBmpParts[2][nPart], 0, 0));
        EXPECT_EQ(kTestSkinZoom[0], ColorAt(skin.m_arrBmpParts[1][nPart], 7, 5));
        EXPECT_EQ(kTestSkinZoom[1], ColorAt(skin.m_arrBmpParts[3][nPart], 0, 0));
        EXPECT_EQ(kTestSkinZoom[2], ColorAt(skin.m_arrBmpParts[4][nPart], 0, 0));
        RGBQUAD px = {};
        ASSERT_TRUE(skin.m_arrBmpParts[0][nPart].GetPixel(3, 3, px));
        EXPECT_TRUE(px.rgbRed == px.rgbGreen && px.rgbGreen == px.rgbBlue) << "grey";
        // Three quarters of 255 is 191.25; the tolerance of 1 allows for either way of rounding.
        // The pixel is read directly because ColorAt does not return alpha.
        EXPECT_NEAR(191, px.rgbReserved, 1) << "a quarter more transparent";
    }
    const CExtBitmapCache& bmpThumb = skin.m_arrBmpParts[3][Skin::PART_THUMB];
    ASSERT_EQ(CSize(4, 6), bmpThumb.GetSize());
    // Blue 100 marks cell 1 of the thumb image, and the pixel is found at its source position
    // because placement 0 does not turn.
    EXPECT_EQ(PatternColor(3, 5, 100), ColorAt(bmpThumb, 3, 5)) << "cell 1 unturned";
    EXPECT_TRUE(skin.m_arrBmpParts[0][0].IsEmpty());

    struct TurnCase
    {
        int nCode;
        int nAngle;
    };
    // The angles do not rise with the placement codes: code 1 turns by 180 degrees, code 2 by 270
    // and code 3 by 90.
    for (const TurnCase& c : {TurnCase{Skin::ZOOM_PLACEMENT_1, 180}, TurnCase{Skin::ZOOM_PLACEMENT_2, 270},
                              TurnCase{Skin::ZOOM_PLACEMENT_3, 90}})
    {
        skin.LoadZoomSkin(IDB_TEST_SKIN_ZOOM_ARROW, IDB_TEST_SKIN_ZOOM_ARROW, IDB_TEST_SKIN_ZOOM_THUMB, 0, 0, 0, 0,
                          c.nCode, false);
        // A half turn keeps 4 x 6, while the quarter turns swap the sides to 6 x 4. All five
        // states are checked, so the disabled copy has to be turned too.
        for (int nState = 0; nState < 5; ++nState)
            ASSERT_EQ(c.nAngle == 180 ? CSize(4, 6) : CSize(6, 4), skin.m_arrBmpParts[nState][3].GetSize()) << c.nAngle;
        const CExtBitmapCache& bmp = skin.m_arrBmpParts[4][Skin::PART_THUMB];
        for (int y = 0; y < 6; ++y)
        {
            for (int x = 0; x < 4; ++x)
            {
                // This is where a source pixel of the 4 x 6 cell must land. Pixel (0, 0) goes to
                // (5, 0) at 90 degrees, to (3, 5) at 180 and to (0, 3) at 270.
                const POINT pt = c.nAngle == 90    ? POINT{5 - y, x}
                                 : c.nAngle == 180 ? POINT{3 - x, 5 - y}
                                                   : POINT{y, 3 - x};
                // Blue 160 marks cell 2, the one used for the pressed state.
                EXPECT_EQ(PatternColor(x, y, 160), ColorAt(bmp, pt.x, pt.y)) << c.nAngle << " " << x << "," << y;
            }
        }
        EXPECT_EQ(CSize(8, 6), skin.m_arrBmpParts[4][1].GetSize()) << "arrows are not turned";
    }
}

TEST(ScrollBarSkin, LoadZoomSkin2010VariantsMapTheirCells)
{
    Skin skin;
    skin.LoadZoomSkin2010(IDB_TEST_SKIN_ZOOM_ARROW, IDB_TEST_SKIN_ZOOM_ARROW, IDB_TEST_SKIN_ZOOM_THUMB, 0, 0, 0, 0,
                          Skin::ZOOM_PLACEMENT_0, false);
    RGBQUAD px = {};
    // Here state 2 gets a grey image, and the coloured cells move up by one place: cell 0 serves
    // state 3 and cell 1 serves state 4.
    ASSERT_TRUE(skin.m_arrBmpParts[2][1].GetPixel(0, 0, px));
    EXPECT_TRUE(px.rgbRed == px.rgbGreen && px.rgbGreen == px.rgbBlue) << "the bar-hot state is grey";
    EXPECT_EQ(kTestSkinZoom[0], ColorAt(skin.m_arrBmpParts[3][1], 0, 0));
    EXPECT_EQ(kTestSkinZoom[1], ColorAt(skin.m_arrBmpParts[4][1], 0, 0));
    // The thumb image has 18 rows, which the other loaders cut into three cells of 6. This one
    // cuts two cells of 9.
    EXPECT_EQ(CSize(4, 9), skin.m_arrBmpParts[3][3].GetSize()) << "a thumb of two cells";

    skin.LoadZoomSkin2010Dark(IDB_TEST_SKIN_ZOOM_ARROW, IDB_TEST_SKIN_ZOOM_ARROW, IDB_TEST_SKIN_ZOOM_THUMB, 0, 0, 0, 0,
                              Skin::ZOOM_PLACEMENT_0, false);
    // The dark variant takes cell 2 for the normal state and then cells 0 and 1 for states 3 and
    // 4. Its thumb is cut into three cells again.
    EXPECT_EQ(kTestSkinZoom[2], ColorAt(skin.m_arrBmpParts[1][2], 0, 0));
    EXPECT_EQ(kTestSkinZoom[0], ColorAt(skin.m_arrBmpParts[3][2], 0, 0));
    EXPECT_EQ(kTestSkinZoom[1], ColorAt(skin.m_arrBmpParts[4][2], 0, 0));
    EXPECT_EQ(CSize(4, 6), skin.m_arrBmpParts[3][3].GetSize());
}

TEST(ScrollBarSkin, MissingImagesLeaveAnEmptySkin)
{
    Skin skin;
    const RECT rc = {1, 1, 1, 1};
    skin.LoadSkin(kIdMissing, 15, kIdMissing, 8, rc, COLORREF(-1), COLORREF(-1), kIdMissing, kIdMissing, kIdMissing,
                  kIdMissing, true, kIdMissing, kIdMissing, rc, rc);
    EXPECT_TRUE(skin.HasNoImage());
    // This placement asks for a turn, so the turning step must also cope with a thumb that was
    // never loaded.
    skin.LoadZoomSkin(kIdMissing, kIdMissing, kIdMissing, 0, 0, 0, 0, Skin::ZOOM_PLACEMENT_2, true);
    EXPECT_TRUE(skin.HasNoImage());
    // Cells beyond the image stay empty too.
    skin.LoadSkin(IDB_TEST_SKIN_BUTTONS, 10, kIdMissing, 8, rc, COLORREF(-1), COLORREF(-1), kIdMissing, kIdMissing,
                  kIdMissing, kIdMissing, false, kIdMissing, kIdMissing, rc, rc);
    // With cells of 10 rows, cell 1 covers rows 10 to 19 and fits the 24 rows. Cell 2 would need
    // rows 20 to 29 and is left out whole, not cut short.
    EXPECT_FALSE(skin.m_arrBmpParts[3][1].IsEmpty());
    EXPECT_TRUE(skin.m_arrBmpParts[4][1].IsEmpty()) << "the third cell of 10 does not fit 24 rows";
}

// ---------------------------------------------------------------------------
// The paint data of real scroll-bar windows.

class CTestScrollBar : public CWnd, public CExtScrollBarThemeServices
{
public:
    // The layout code asks these methods for what the window itself does not tell. Each answers
    // from a public field, so a test can change one value between two paint data objects.
    int GetScrollBarPlacementCode() override { return m_nPlacement; }
    int GetScrollBarButtonLength(bool) override { return m_nButton; }
    int GetScrollBarMinThumbLength(bool) override { return m_nMinThumb; }
    // The bar counts as a zoom slider exactly while it has a paint manager, so setting the one
    // pointer switches both answers together.
    bool IsZoomSlider() override { return m_pZoomPM != nullptr; }
    CExtPaintManager* GetScrollBarPaintManager() override { return m_pZoomPM; }

    int m_nPlacement = 0;
    // The expected rectangles in the tests rest on these two lengths. They differ, so a thumb of
    // 17 or of 9 pixels shows which of them was used.
    int m_nButton = 17;
    int m_nMinThumb = 9;
    CExtPaintManager* m_pZoomPM = nullptr;
};

class ScrollBarPaintData : public ::testing::Test
{
protected:
    // A scroll-bar control of that size and range in the test window.
    void Make(bool bHorz, int cx, int cy, int nMin, int nMax, UINT nPage, int nPos)
    {
        // A test may call Make several times. The earlier window has to be detached and destroyed
        // first, so that m_bar is free to take the new handle.
        if (m_bar.GetSafeHwnd() != nullptr)
            ::DestroyWindow(m_bar.Detach());
        HWND hWnd = ::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | (bHorz ? SBS_HORZ : SBS_VERT), 0, 0,
                                      cx, cy, m_window, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, hWnd);
        m_bar.Attach(hWnd);
        // Make sets the placement again each time, so a test that wants another code must assign
        // it after the call.
        m_bar.m_nPlacement = bHorz ? 1 : 3;
        SCROLLINFO si = {};
        // SetScrollInfo relies on this size to recognise the structure, so it must be filled in
        // before the call.
        si.cbSize = sizeof(si);
        // SIF_DISABLENOSCROLL makes Windows disable a bar that has nothing to scroll instead of
        // removing it.
        si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        si.nMin = nMin;
        si.nMax = nMax;
        si.nPage = nPage;
        si.nPos = nPos;
        ::SetScrollInfo(hWnd, SB_CTL, &si, FALSE);
    }
    void TearDown() override
    {
        // The handle is null when a test never got as far as creating a bar. The bar is destroyed
        // here, before the fixture's members and with them its parent window go away.
        if (m_bar.GetSafeHwnd() != nullptr)
            ::DestroyWindow(m_bar.Detach());
    }

    test_support::TestWindow m_window;
    CTestScrollBar m_bar;
};

TEST_F(ScrollBarPaintData, LaysOutArrowsThumbAndPages)
{
    // 0..99 with a page of 10: 90 positions; the track of 166 pixels holds a
    // thumb of 166 * 10 / 99.
    Make(true, 200, 17, 0, 99, 10, 45);
    // The arguments are the pressed flag, the hot part (3, the thumb) and a value that is only
    // carried along in m_lParam.
    PaintData data(&m_bar, true, 3, 7);
    EXPECT_TRUE(data.m_bHorzBar);
    EXPECT_TRUE(data.m_bEnabled);
    EXPECT_TRUE(data.m_bPressed);
    EXPECT_TRUE(data.m_bFirstSkinSet);
    EXPECT_EQ(7, data.m_lParam);
    EXPECT_TRUE(SameRect(RECT{0, 0, 17, 17}, data.m_rcArrowFirst));
    EXPECT_TRUE(SameRect(RECT{183, 0, 200, 17}, data.m_rcArrowSecond));
    EXPECT_TRUE(SameRect(RECT{17, 0, 183, 17}, data.m_rcTrack));
    // MulDiv rounds to the nearest integer: 1660 / 99 gives 17. The start is 17 + 149 * 45 / 90,
    // where 74.5 rounds up to 75, so the thumb covers 92 to 109.
    const int nThumb = ::MulDiv(166, 10, 99);
    const int nStart = 17 + ::MulDiv(166 - nThumb, 45, 90);
    EXPECT_TRUE(SameRect(RECT{nStart, 0, nStart + nThumb, 17}, data.m_rcThumb));
    // The page areas fill what the thumb leaves of the track, here 17 to 92 and 109 to 183,
    // without a gap or an overlap.
    EXPECT_TRUE(SameRect(RECT{17, 0, nStart, 17}, data.m_rcPageBefore));
    EXPECT_TRUE(SameRect(RECT{nStart + nThumb, 0, 183, 17}, data.m_rcPageAfter));
    EXPECT_TRUE(SameRect(data.m_rcThumb, data.GetCurrentPartRect()));
    EXPECT_EQ(3, data.HitTest(POINT{nStart + 1, 8}));
    EXPECT_EQ(1, data.HitTest(POINT{3, 8}));
    // Pixel 182 is the last one of the track, since the right edge is exclusive and 183 already
    // belongs to the second arrow. Unlike HitTest, this call also replaces the hot part, which was
    // 3.
    EXPECT_EQ(5, data.HitTestAndStore(POINT{182, 8}));
    EXPECT_EQ(5, data.m_nHotPart);

    // At the start no page before; a minimum range moves to 0.
    Make(false, 17, 300, 50, 149, 10, 50);
    PaintData top(&m_bar, false, -1, 0);
    EXPECT_FALSE(top.m_bHorzBar);
    // The range 50..149 becomes 0..99 and the position moves with it, from 50 to 0. The thumb
    // therefore starts right behind the first arrow.
    EXPECT_EQ(0, top.m_si.nMin);
    EXPECT_EQ(99, top.m_si.nMax);
    EXPECT_TRUE(::IsRectEmpty(&top.m_rcPageBefore));
    EXPECT_EQ(17, top.m_rcThumb.top);
    const RECT rcNoPart = top.GetCurrentPartRect();
    EXPECT_TRUE(::IsRectEmpty(&rcNoPart));
}

TEST_F(ScrollBarPaintData, EdgeCases)
{
    // A page as long as the range makes one more position: the thumb takes
    // the page's share of the track, not the shortest thumb.
    Make(true, 200, 17, 0, 50, 50, 0);
    PaintData full(&m_bar, false, -1, 0);
    // The maximum is raised from 50 to 51. The thumb is then 166 * 50 / 51, rounded to 163 pixels,
    // and 3 pixels of the track remain.
    EXPECT_EQ(51, full.m_si.nMax);
    EXPECT_TRUE(SameRect(RECT{17, 0, 17 + ::MulDiv(166, 50, 51), 17}, full.m_rcThumb));

    // A short bar: half arrows, no thumb.
    Make(true, 20, 17, 0, 99, 10, 10);
    PaintData shortBar(&m_bar, false, -1, 0);
    // Two arrows of 17 pixels do not fit into 20, so each gets half the length and no track is
    // left between them.
    EXPECT_TRUE(SameRect(RECT{0, 0, 10, 17}, shortBar.m_rcArrowFirst));
    EXPECT_TRUE(SameRect(RECT{10, 0, 20, 17}, shortBar.m_rcArrowSecond));
    EXPECT_TRUE(::IsRectEmpty(&shortBar.m_rcThumb));
    EXPECT_TRUE(::IsRectEmpty(&shortBar.m_rcPageBefore));

    // A track of 5 pixels or less has no thumb.
    Make(true, 39, 17, 0, 99, 10, 10);
    PaintData narrow(&m_bar, false, -1, 0);
    // The arrows take 34 of the 39 pixels, which leaves exactly 5, the longest track that still
    // has no thumb.
    EXPECT_TRUE(::IsRectEmpty(&narrow.m_rcThumb));
    EXPECT_FALSE(::IsRectEmpty(&narrow.m_rcArrowFirst));

    // A disabled bar has no thumb.
    Make(true, 200, 17, 0, 99, 10, 10);
    ::EnableWindow(m_bar.GetSafeHwnd(), FALSE);
    PaintData disabled(&m_bar, false, -1, 0);
    EXPECT_FALSE(disabled.m_bEnabled);
    EXPECT_TRUE(::IsRectEmpty(&disabled.m_rcThumb));
    EXPECT_FALSE(::IsRectEmpty(&disabled.m_rcArrowSecond));

    // No page: a thumb as long as an arrow.
    Make(true, 200, 17, 0, 99, 0, 0);
    PaintData noPage(&m_bar, false, -1, 0);
    // The length is that of the arrow and not the minimum of 9 that the bar also reports.
    EXPECT_EQ(17, noPage.m_rcThumb.right - noPage.m_rcThumb.left);

    // Another placement code: no geometry, nothing hit.
    m_bar.m_nPlacement = 7;
    PaintData none(&m_bar, false, -1, 0);
    EXPECT_TRUE(::IsRectEmpty(&none.m_rcClient));
    EXPECT_EQ(-1, none.HitTest(POINT{5, 5}));
    PaintData unattached;
    EXPECT_EQ(-1, unattached.m_nHotPart);
    EXPECT_TRUE(unattached.m_bFirstSkinSet);
    EXPECT_EQ(nullptr, unattached.m_pScrollBar);
}

// A zoom slider's thumb keeps the length of its skin's thumb image.
TEST_F(ScrollBarPaintData, ZoomSliderThumbKeepsItsImageLength)
{
    class CSkinnedTheme : public CExtPaintManagerOffice2007_R2_LunaBlue
    {
    public:
        // Both answers are fixed so that the lengths below do not depend on the contrast and
        // scaling settings of the machine running the test.
        bool IsHighContrast() override { return false; }
        bool IsUiScalingEnabled(int) const override { return false; }
    } theme;
    // This is a reference into the theme, so filling or emptying it changes what the paint data
    // reads through the paint manager.
    Skin& skin = theme.m_arrScrollBarSkin[1];
    // State 2 supplies the lengths: 14 pixels for an arrow and 11 for the thumb, both different
    // from the bar's own 17 and 9.
    ASSERT_TRUE(skin.m_arrBmpParts[2][1].CreateFilled(RGB(1, 1, 1), CSize(14, 14)));
    ASSERT_TRUE(skin.m_arrBmpParts[2][3].CreateFilled(RGB(2, 2, 2), CSize(11, 14)));
    Make(true, 150, 17, 0, 99, 0, 99);
    m_bar.m_nPlacement = 0;
    m_bar.m_pZoomPM = &theme;
    PaintData data(&m_bar, false, -1, 0);
    EXPECT_EQ(14, data.m_rcArrowFirst.right);
    EXPECT_EQ(11, data.m_rcThumb.right - data.m_rcThumb.left);
    // The track is 150 - 2 * 14 = 122 pixels. Without a page there are 100 positions, so the last
    // one, 99, gives 111 * 99 / 100, rounded to 110. The thumb covers 124 to 135, one pixel short
    // of the track's end at 136.
    EXPECT_EQ(14 + ::MulDiv(122 - 11, 99, 100), data.m_rcThumb.left) << "near the end of the track";

    // Without a skin the slider's own lengths.
    skin.Empty();
    PaintData plain(&m_bar, false, -1, 0);
    EXPECT_EQ(17, plain.m_rcArrowFirst.right);
    // A slider without a skin falls back to the minimum thumb length, whereas an ordinary bar
    // without a page gets a thumb as long as its arrow.
    EXPECT_EQ(9, plain.m_rcThumb.right - plain.m_rcThumb.left);
}

} // namespace
