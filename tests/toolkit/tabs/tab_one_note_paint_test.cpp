// One notebook tab painted by CExtTabOneNoteWnd::PaintNotebookItem into a
// memory DC: the outlines, the gradient towards the page, the slanted lead
// edge of selected and first tabs, the selected fill one row into the page,
// the shapes on right and left strips by index, the 8-bpp fills, the text
// limit and the close glyph.
#include "tabs_test_support.h"

#include "toolkit/tabs/tab_one_note_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/screen_depth.h"

#include <vector>

namespace {

using namespace tabs_test;

constexpr COLORREF kSentinel = RGB(1, 2, 3);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(0, 0, 255);
constexpr COLORREF kText = RGB(255, 0, 0);
constexpr int kCanvas = 160;

// A 32-bit canvas filled with the sentinel colour.
class NotebookCanvas
{
public:
    NotebookCanvas()
    {
        CClientDC dcScreen(nullptr);
        m_dc.CreateCompatibleDC(&dcScreen);
        m_bmp.CreateCompatibleBitmap(&dcScreen, kCanvas, kCanvas);
        m_pOld = m_dc.SelectObject(&m_bmp);
        m_dc.FillSolidRect(0, 0, kCanvas, kCanvas, kSentinel);
    }
    ~NotebookCanvas() { m_dc.SelectObject(m_pOld); }
    CDC& dc() { return m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    bool Painted(int x, int y) { return At(x, y) != kSentinel; }

private:
    CDC m_dc;
    CBitmap m_bmp;
    CBitmap* m_pOld = nullptr;
};

class NotebookPaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pWindow = new test_support::TestWindow(420, 200);
        ASSERT_TRUE(
            m_strip.Create(CWnd::FromHandle(m_pWindow->hwnd()), CRect(0, 0, 300, 40), 100, WS_CHILD | WS_VISIBLE, 0));
        m_strip.m_bReflectParentSizing = false;
        for (int i = 0; i < 4; ++i)
            m_strip.InsertItem("");
        m_strip.SetSelection(-1);
    }
    void TearDown() override
    {
        SetThemeScreenBitsPerPixelOverride(0);
        m_strip.DestroyWindow();
        delete m_pWindow;
        test_support::PumpPending();
    }
    // Paints item nItem (its links decide whether it is the first visible)
    // as index nIndex on a side (0 top ... 3 right).
    void Paint(NotebookCanvas& canvas, int nSide, int nItem, int nIndex, const CRect& rcItem, bool bSelected,
               const char* pszText = "", COLORREF clrLight = kLight, COLORREF clrDark = kDark)
    {
        const bool bHorz = nSide < 2;
        const bool bTopLeft = nSide == 0 || nSide == 2;
        CExtTabOneNoteWnd::PaintNotebookItem(&m_strip, canvas.dc(), rcItem, nIndex, m_strip.GetItemAt(nItem), bTopLeft,
                                             bHorz, bSelected, false, false, false, false, rcItem, 0, 0,
                                             static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), pszText, nullptr,
                                             kText, clrLight, clrDark);
    }

    test_support::TestWindow* m_pWindow = nullptr;
    CExtTabOneNoteWnd m_strip;
};

// The brightness of the red channel: the light fill is white, the dark fill
// has no red.
int Red(COLORREF clr)
{
    return GetRValue(clr);
}

TEST_F(NotebookPaintTest, TopTabOutlinesAndGradient)
{
    const COLORREF clrShadow = g_PaintManager->GetColor(COLOR_3DSHADOW, &m_strip);
    const COLORREF clrFace = g_PaintManager->GetColor(COLOR_3DFACE, &m_strip);
    const CRect rc(60, 20, 120, 39); // a straight tab (item 2 has tabs before it)
    NotebookCanvas canvas;
    Paint(canvas, 0, 2, 2, rc, false);
    // The outer outline on the top row, the inner one below it, both inside
    // the cut corners.
    EXPECT_EQ(clrShadow, canvas.At(90, rc.top));
    EXPECT_EQ(clrFace, canvas.At(90, rc.top + 1));
    // The fill: lighter near the strip's outer edge than at the page edge.
    EXPECT_GT(Red(canvas.At(90, rc.top + 3)), Red(canvas.At(90, rc.bottom - 1)) + 100);
    // Straight: nothing before the lead edge, nothing below the tab.
    EXPECT_FALSE(canvas.Painted(rc.left - 5, rc.bottom - 1));
    EXPECT_FALSE(canvas.Painted(90, rc.bottom));
}

TEST_F(NotebookPaintTest, SlantedAndSelectedLeadEdges)
{
    const CRect rc(60, 20, 120, 39);
    NotebookCanvas straight, slanted, selected;
    Paint(straight, 0, 2, 2, rc, false);
    Paint(selected, 0, 2, 2, rc, true);
    // The first visible tab: the curve begins 16 pixels inside the tab.
    Paint(slanted, 0, 0, 0, rc, false);

    // A selected tab's slant reaches back over the tab before.
    EXPECT_TRUE(selected.Painted(rc.left - 5, rc.bottom - 1));
    EXPECT_FALSE(selected.Painted(rc.left - 5, rc.top + 1));
    // Its fill reaches one row into the page; the others stop at the tab.
    EXPECT_TRUE(selected.Painted(90, rc.bottom));
    EXPECT_NE(g_PaintManager->GetColor(COLOR_3DSHADOW, &m_strip), selected.At(90, rc.bottom));
    EXPECT_FALSE(straight.Painted(90, rc.bottom));
    EXPECT_FALSE(slanted.Painted(90, rc.bottom));
    // The first tab's slant lies inside its own rectangle: its top left is
    // free, its bottom left is covered.
    EXPECT_FALSE(slanted.Painted(rc.left + 3, rc.top + 1));
    EXPECT_TRUE(slanted.Painted(rc.left + 3, rc.bottom - 1));
    EXPECT_FALSE(slanted.Painted(rc.left - 5, rc.bottom - 1));
    // The straight tab covers its top left area beyond the small corner.
    EXPECT_TRUE(straight.Painted(rc.left + 6, rc.top + 3));
}

TEST_F(NotebookPaintTest, GradientRunsFromTheOuterEdgeOnEverySide)
{
    struct Row
    {
        int nSide;
        CRect rc;
        CPoint ptOuter, ptInner; // near the strip's outer edge, near the page
    };
    const Row rows[] = {
        {0, CRect(60, 20, 120, 39), CPoint(90, 23), CPoint(90, 37)},
        {1, CRect(60, 20, 120, 39), CPoint(90, 36), CPoint(90, 21)},
        {2, CRect(20, 60, 39, 120), CPoint(23, 90), CPoint(37, 90)},
        {3, CRect(20, 60, 39, 120), CPoint(35, 90), CPoint(21, 90)},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.nSide);
        NotebookCanvas canvas;
        Paint(canvas, r.nSide, 2, 2, r.rc, false);
        ASSERT_TRUE(canvas.Painted(r.ptOuter.x, r.ptOuter.y));
        ASSERT_TRUE(canvas.Painted(r.ptInner.x, r.ptInner.y));
        EXPECT_GT(Red(canvas.At(r.ptOuter.x, r.ptOuter.y)), Red(canvas.At(r.ptInner.x, r.ptInner.y)) + 100);
    }
}

TEST_F(NotebookPaintTest, ShapeByIndexOnRightAndLeftStrips)
{
    const CRect rc(20, 60, 39, 120);
    // Right strip: index 0 and index 3 of the same item paint alike.
    {
        NotebookCanvas index0, index3;
        Paint(index0, 3, 3, 0, rc, false);
        Paint(index3, 3, 3, 3, rc, false);
        int nDiffer = 0;
        for (int y = 0; y < kCanvas; ++y)
            for (int x = 0; x < kCanvas; ++x)
                if (index0.At(x, y) != index3.At(x, y))
                    ++nDiffer;
        EXPECT_EQ(0, nDiffer);
    }
    // Left strip: index 3 lies one pixel lower than index 0.
    {
        NotebookCanvas index0, index3;
        Paint(index0, 2, 3, 0, rc, false);
        Paint(index3, 2, 3, 3, rc, false);
        int nDiffer = 0, nPainted = 0;
        for (int y = rc.top - 20; y < rc.bottom - 5; ++y)
            for (int x = 0; x < kCanvas; ++x)
            {
                const bool b0 = index0.Painted(x, y);
                const bool b3 = index3.Painted(x, y + 1);
                nPainted += b0 ? 1 : 0;
                if (b0 != b3)
                    ++nDiffer;
            }
        EXPECT_GT(nPainted, 500);
        EXPECT_EQ(0, nDiffer);
    }
}

TEST_F(NotebookPaintTest, PaletteDisplaysFillSolid)
{
    SetThemeScreenBitsPerPixelOverride(8);
    const CRect rc(60, 20, 120, 39);
    NotebookCanvas plain, selected;
    Paint(plain, 0, 2, 2, rc, false);
    Paint(selected, 0, 2, 2, rc, true);
    EXPECT_EQ(g_PaintManager->GetColor(COLOR_3DFACE, &m_strip), plain.At(90, 30));
    EXPECT_EQ(g_PaintManager->GetColor(COLOR_WINDOW, &m_strip), selected.At(90, 30));
    EXPECT_EQ(g_PaintManager->GetColor(COLOR_WINDOW, &m_strip), selected.At(90, rc.bottom));
}

TEST_F(NotebookPaintTest, TextNeedsMoreThanSixPixels)
{
    // On a top strip without icon the text runs from left + 4 to right - 4:
    // a 14-pixel tab leaves 6 pixels, a 40-pixel tab 32.
    struct Row
    {
        int nWidth;
        bool bText;
    };
    for (const Row& r : {Row{14, false}, Row{15, true}, Row{40, true}})
    {
        SCOPED_TRACE(r.nWidth);
        NotebookCanvas withText, empty;
        Paint(withText, 0, 2, 2, CRect(60, 20, 60 + r.nWidth, 39), false, "i");
        Paint(empty, 0, 2, 2, CRect(60, 20, 60 + r.nWidth, 39), false, "");
        int nDiffer = 0;
        for (int y = 0; y < kCanvas; ++y)
            for (int x = 0; x < kCanvas; ++x)
                if (withText.At(x, y) != empty.At(x, y))
                    ++nDiffer;
        EXPECT_EQ(r.bText, nDiffer > 0);
    }
}

TEST_F(NotebookPaintTest, CloseGlyphMovesTowardsThePageAndHidesInStateFour)
{
    m_strip.ModifyTabStyleEx(0, TWSX_ITEM_CLOSE_BUTTONS);
    CExtTabWnd::TAB_ITEM_INFO* pTii = m_strip.GetItemAt(2);
    CExtCmdIcon* pGlyph = m_strip.GetItemCloseButtonIcon(pTii);
    ASSERT_NE(nullptr, pGlyph);
    const CSize size = pGlyph->GetSize();
    const CRect rc(40, 20, 120, 39);
    const CRect rcClose(rc.right - 3 - size.cx, rc.top + 2, rc.right - 3, rc.top + 2 + size.cy);
    pTii->SetCloseButtonRect(rcClose);
    // The glyph alone, one pixel lower, painted by the icon itself.
    const int nState = m_strip.GetItemCloseButtonState(pTii);
    ASSERT_NE(4, nState);
    NotebookCanvas withGlyph, reference;
    Paint(withGlyph, 0, 2, 2, rc, false);
    // The reference: the same tab without close buttons, then the icon one
    // pixel down, without clipping to the tab (the glyph lies inside it).
    m_strip.ModifyTabStyleEx(TWSX_ITEM_CLOSE_BUTTONS, 0);
    Paint(reference, 0, 2, 2, rc, false);
    m_strip.ModifyTabStyleEx(0, TWSX_ITEM_CLOSE_BUTTONS);
    pGlyph->PaintInRect(g_PaintManager.CurrentPaintManager(), reference.dc().GetSafeHdc(),
                        CRect(rcClose.left, rcClose.top + 1, rcClose.right, rcClose.bottom + 1), nState, 255);
    int nDiffer = 0;
    for (int y = rcClose.top; y <= rcClose.bottom; ++y)
        for (int x = rcClose.left; x < rcClose.right; ++x)
            if (withGlyph.At(x, y) != reference.At(x, y))
                ++nDiffer;
    EXPECT_EQ(0, nDiffer);

    // State 4 (only the selected tab shows its glyph): the area is the tab's fill.
    m_strip.ModifyTabStyleEx(0, TWSX_CLOSE_ON_SELECTED);
    ASSERT_EQ(4, m_strip.GetItemCloseButtonState(pTii));
    NotebookCanvas hidden;
    Paint(hidden, 0, 2, 2, rc, false);
    m_strip.ModifyTabStyleEx(TWSX_ITEM_CLOSE_BUTTONS | TWSX_CLOSE_ON_SELECTED, 0);
    NotebookCanvas noGlyph;
    Paint(noGlyph, 0, 2, 2, rc, false);
    nDiffer = 0;
    for (int y = rcClose.top; y <= rcClose.bottom; ++y)
        for (int x = rcClose.left; x < rcClose.right; ++x)
            if (hidden.At(x, y) != noGlyph.At(x, y))
                ++nDiffer;
    EXPECT_EQ(0, nDiffer);
}

} // namespace
