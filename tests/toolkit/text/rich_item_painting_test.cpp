// Painting of rich content: documents parsed from mark-up whose item
// rectangles are set by hand (as layout would set them), painted into a
// 32-bit memory surface and read back pixel by pixel: clipping of
// overflow-hidden boxes, the delayed-draw layers, borders of every style,
// tiled backgrounds, runs and their underlines, list markers, rules without
// shading and scroll-bar corners. Text is checked by where it lies, never by
// the shapes of a font's glyphs.
#include <gtest/gtest.h>

#include "toolkit/base/bitmap.h"
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_doc_object.h"

#include "dib_dc.h"
#include "rich_test_layout.h"
#include "text_fakes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

typedef CExtRichContentItem Item;

// Red sits in the high byte here, so 0xFF0000 is red and 0x0000FF blue in the literals of the
// tests below. A pixel nothing was painted on is expected to read as this value, which also means
// that white ink cannot be told from bare surface.
const uint32_t WHITE = 0xFFFFFF;

// 0x00RRGGBB of a COLORREF, as DibDC::Pixel answers.
uint32_t Rgb(COLORREF clr)
{
    // A COLORREF keeps red in its lowest byte, the reverse of what DibDC::Pixel answers, so the
    // bytes are put in the other order: RGB(255, 0, 0) is 0x0000FF as a COLORREF and comes out as
    // 0xFF0000. Comparing a pixel with a raw COLORREF would swap red and blue.
    return (static_cast<uint32_t>(GetRValue(clr)) << 16) | (static_cast<uint32_t>(GetGValue(clr)) << 8) |
           GetBValue(clr);
}

// A document with its style sheets attached and its styles resolved against
// a parent of 16 pixels at 96 dpi; rectangles are set by the test.
class PaintedDocument
{
public:
    // The steps depend on each other: mark-up is parsed first, then its sheets are attached, and
    // only then are styles resolved from the root against m_parent, whose font must be filled in
    // by that time. No layout runs, so a test has to set the rectangles, and add the images it
    // names, between construction and Paint.
    explicit PaintedDocument(const char* pszMarkup, int nAngle = 0) : m_layout(nAngle)
    {
        m_holder.ApplyScreenDpi(96, 96);
        m_layout.ParseMarkup(pszMarkup);
        m_layout.AttachStyleSheets();
        // A negative lfHeight asks for a character height of 16 pixels, where a positive one would
        // mean the cell height, leading included.
        m_parent.m_font.m_lf.lfHeight = -16;
        m_parent.m_font.m_lf.lfWeight = 400;
        m_layout.GetRootItem()->ResolveStyles(nullptr, m_parent, 0);
    }
    // The element of that name after nIndex others in document order.
    Item* Nth(const char* pszName, int nIndex = 0)
    {
        // The count only goes down for elements whose name matches, because && evaluates nIndex--
        // last. Nth("p", 1) thus passes over the first paragraph, taking the count from 1 to 0,
        // and returns the second.
        for (Item* pItem = m_layout.GetRootItem()->GetNextInDocument(); pItem != nullptr;
             pItem = pItem->GetNextInDocument())
            if (pItem->m_nKind == Item::ITEM_ELEMENT && pItem->m_strText == pszName && nIndex-- == 0)
                return pItem;
        // ADD_FAILURE records the failure without leaving the function, so the root is returned to
        // give the caller a valid item. The test goes on and ends as failed, where a null pointer
        // would crash the whole run.
        ADD_FAILURE() << "no " << pszName;
        return m_layout.GetRootItem();
    }
    // The first element whose "id" attribute is the name.
    Item* Id(const char* pszId)
    {
        Item* pItem = m_layout.FindById(pszId);
        if (pItem == nullptr)
        {
            ADD_FAILURE() << "no id " << pszId;
            return m_layout.GetRootItem();
        }
        return pItem;
    }
    // With a zero point handed on, the rectangles a test sets are read back at the same
    // coordinates on the surface.
    void Paint(HDC hDC, const RECT& rcClip) { m_layout.Paint(hDC, rcClip, POINT{0, 0}); }
    // An image object of the document.
    CExtBitmap& AddImage(const char* pszName)
    {
        // The name has to equal the one in the mark-up's url() or src, since that is how the
        // painted item finds its image. The reference points into the object given to the
        // document's local objects, so callers fill the bitmap through it before they paint and do
        // not keep it longer than the document.
        CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage(pszName);
        m_layout.GetLocalObjects()->AddObject(pImage, false);
        return pImage->GetBitmap();
    }

    FakePmHolder m_holder{6, 1};
    FixedRunLayout m_layout;
    CExtRichStyleDescription m_parent;
};

void SetRect(Item* pItem, LONG left, LONG top, LONG right, LONG bottom)
{
    // This is the outer box, margins included: with a margin of 5, a rectangle (5, 5, 45, 45) has
    // its border box at (10, 10, 40, 40). Right and bottom are exclusive, so a box ending at 40
    // has its last pixel at 39.
    pItem->m_rcItem = RECT{left, top, right, bottom};
}

// The box around the pixels of an area that are not white; empty when there
// are none.
CRect InkBoxIn(const DibDC& dc, const CRect& rcArea)
{
    CRect rc(0, 0, 0, 0);
    bool bAny = false;
    for (int y = rcArea.top; y < rcArea.bottom; ++y)
        for (int x = rcArea.left; x < rcArea.right; ++x)
            if (dc.Pixel(x, y) != WHITE)
            {
                // The first pixel found starts the box. Without this the minimum with the initial
                // zeros would hold left and top at 0. The result is half open: ink at (3, 4) and
                // (6, 5) gives (3, 4, 7, 6), which compares directly with an item's rectangle.
                if (!bAny)
                    rc = CRect(x, y, x + 1, y + 1);
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                rc.right = std::max<LONG>(rc.right, x + 1);
                rc.bottom = std::max<LONG>(rc.bottom, y + 1);
                bAny = true;
            }
    return rc;
}

// ---- list-marker rectangles -----------------------------------------------------------------

TEST(RichItemPainting, ListMarkerRectanglesAtEveryAngle)
{
    // The paragraph only supplies an item to call the method on. Content, area, size and distances
    // are all passed in, so the expected rectangles do not depend on the document or on a font.
    PaintedDocument doc("<p>x</p>");
    Item* pItem = doc.Nth("p");
    // The content lies to the right of the area, sharing the edge at x = 100. Width and height of
    // the marker differ, 8 and 6, so a row that exchanged them would fail.
    const RECT rcContent = {100, 200, 300, 260}, rcArea = {20, 200, 100, 260};
    const SIZE size = {8, 6};
    const struct
    {
        int nAngle;
        int nPosition;
        RECT rcExpected;
    } rows[] = {
        // Inside at 0: at the content's left, its bottom 2 above the ascent line.
        {0, 0, {100, 200 + 13 - 6 - 2, 108, 200 + 13 - 2}},
        // Outside at 0: 10 pixels before the area's right edge.
        {0, 1, {100 - 8 - 10, 200 + 13 - 6 - 2, 100 - 10, 200 + 13 - 2}},
        {90, 0, {300 + 2 - 13, 200, 300 + 8 + 2 - 13, 206}},
        {90, 1, {100 + 2 - 8 - 13, 260 - 6 - 10, 100 + 2 - 13, 260 - 10}},
        {180, 0, {300 - 8, 260 - 13 - 2, 300, 260 + 6 - 13 - 2}},
        {180, 1, {20 + 10, 260 + 2 - 13, 20 + 8 + 10, 260 + 6 + 2 - 13}},
        {270, 0, {100 + 13 - 2 - 8, 260 - 6, 100 + 13 - 2, 260}},
        {270, 1, {20 + 13 - 8 - 2, 200 + 10, 20 + 13 - 2, 200 + 6 + 10}},
        {45, 0, {0, 0, 0, 0}},
    };
    for (const auto& row : rows)
    {
        // The last three arguments are the ascent, the lift above it and the gap to the area's
        // edge. Outside at 0 degrees gives left 100 - 8 - 10 = 82 and top 200 + 13 - 6 - 2 = 205.
        // The marker stays 8 wide and 6 high at all four right angles, only its place turns, and
        // 45 degrees yields an empty rectangle.
        const CRect rc = pItem->GetListMarkerRect(row.nAngle, row.nPosition, rcContent, rcArea, size, 13, 2, 10);
        EXPECT_EQ(CRect(row.rcExpected), rc) << row.nAngle << " " << row.nPosition;
    }
}

// ---- clipping ---------------------------------------------------------------------------------

TEST(RichItemPainting, OverflowHiddenClipsAChildButKeepsTheBorders)
{
    for (const char* pszOverflow : {"hidden", "visible"})
    {
        const std::string strMarkup = std::string("<div id=box style='overflow: ") + pszOverflow +
                                      "; border: 2px solid rgb(0,0,255); padding: 3px'>"
                                      "<div id=child style='background-color: rgb(255,0,0)'></div></div>";
        PaintedDocument doc(strMarkup.c_str());
        // The border box runs from 10 to 60 and 2 pixels of border leave a padding box from 12 to
        // 58. Pixel 57 is therefore the last one inside the clip and 58 the first of the border.
        // The 3 pixels of padding end the content box at 55, so a red pixel at 57 shows that the
        // clip is the padding box and not the content box.
        SetRect(doc.Id("box"), 10, 10, 60, 60);
        SetRect(doc.Id("child"), 20, 20, 100, 100); // reaches past the box
        DibDC dc(120, 120);
        doc.Paint(dc, RECT{0, 0, 120, 120});
        const bool bHidden = std::string(pszOverflow) == "hidden";
        // Borders on all four sides either way.
        EXPECT_EQ(0x0000FFu, dc.Pixel(10, 30)) << pszOverflow;
        EXPECT_EQ(0x0000FFu, dc.Pixel(30, 11)) << pszOverflow;
        // The child inside the box, and beyond its padding box only when
        // nothing clips.
        EXPECT_EQ(0xFF0000u, dc.Pixel(30, 30)) << pszOverflow;
        EXPECT_EQ(0xFF0000u, dc.Pixel(57, 57)) << pszOverflow << ": padding belongs to the clip box";
        // Both points lie outside the box but inside the child's rectangle, one diagonally beyond
        // the corner and one just below the bottom edge at 60, so they are red unless the clip
        // holds.
        EXPECT_EQ(bHidden ? WHITE : 0xFF0000u, dc.Pixel(80, 80)) << pszOverflow;
        EXPECT_EQ(bHidden ? WHITE : 0xFF0000u, dc.Pixel(30, 61)) << pszOverflow;
        // A clipped box paints its borders after its inside; otherwise the
        // child comes after the borders.
        EXPECT_EQ(bHidden ? 0x0000FFu : 0xFF0000u, dc.Pixel(58, 58)) << pszOverflow;
        EXPECT_EQ(bHidden ? 0x0000FFu : 0xFF0000u, dc.Pixel(59, 30)) << pszOverflow;
    }
}

TEST(RichItemPainting, RelativeOffsetMovesAClippedBoxWithItsClip)
{
    PaintedDocument doc("<div id=box style='position: relative; left: 30px; overflow: hidden; "
                        "border: 1px solid rgb(0,0,255)'>"
                        "<div id=child style='background-color: rgb(255,0,0)'></div></div>");
    // The box moves from 10..40 to 40..70, which puts its borders at x = 40 and x = 69. The child
    // is made larger than the box on every side, so that after the move only the clip can keep x =
    // 80 white. A clip left at the old place would cut away the whole moved box.
    SetRect(doc.Id("box"), 10, 10, 40, 40);
    SetRect(doc.Id("child"), 0, 0, 100, 100);
    DibDC dc(120, 60);
    doc.Paint(dc, RECT{0, 0, 120, 60});
    EXPECT_EQ(0x0000FFu, dc.Pixel(40, 20)) << "the left border moved by 30";
    EXPECT_EQ(0x0000FFu, dc.Pixel(69, 20)) << "the right border moved by 30";
    EXPECT_EQ(0xFF0000u, dc.Pixel(55, 20)) << "the child inside the moved box";
    EXPECT_EQ(WHITE, dc.Pixel(20, 20)) << "nothing where the box stood";
    EXPECT_EQ(WHITE, dc.Pixel(80, 20)) << "the child is cut at the moved box";
}

TEST(RichItemPainting, ScrolledBoxMovesItsChildrenNotItsBackground)
{
    PaintedDocument doc("<div id=box style='overflow: hidden; background-color: rgb(0,255,0)'>"
                        "<div id=child style='background-color: rgb(255,0,0)'></div></div>");
    Item* pBox = doc.Id("box");
    SetRect(pBox, 10, 10, 60, 60);
    SetRect(doc.Id("child"), 10, 10, 60, 20);
    // Scrolling by 5 shifts the child from rows 10..19 to rows 5..14. Rows 5 to 9 then lie above
    // the box and must be cut, so row 9 stays white, row 14 is the child's last and row 15 shows
    // the background, which does not scroll.
    pBox->m_ptScroll = POINT{0, 5};
    DibDC dc(80, 80);
    doc.Paint(dc, RECT{0, 0, 80, 80});
    EXPECT_EQ(0xFF0000u, dc.Pixel(30, 10)) << "the child's top rows are cut";
    EXPECT_EQ(0xFF0000u, dc.Pixel(30, 14));
    EXPECT_EQ(0x00FF00u, dc.Pixel(30, 15)) << "the child moved up by 5";
    EXPECT_EQ(0x00FF00u, dc.Pixel(30, 59)) << "the background still fills the box";
    EXPECT_EQ(WHITE, dc.Pixel(30, 9));
}

// ---- the layers ---------------------------------------------------------------------------------

TEST(RichItemPainting, DelayedDrawOrderOfSiblingsAndLayers)
{
    // Every box covers the same square; what is painted last shows.
    const struct
    {
        // The mark-up order is chosen against the expected result in the rows about delays and
        // positions, so painting plainly in document order would give the other colour there. The
        // second row has no delay and fixes that plain order for comparison.
        const char* pszMarkup;
        COLORREF clrOnTop;
    } rows[] = {
        // A box delayed "post-sibling" comes after its later siblings.
        {"<div id=a style='ui-delayed-draw: post-sibling; background-color: rgb(255,0,0)'></div>"
         "<div id=b style='background-color: rgb(0,255,0)'></div>",
         RGB(255, 0, 0)},
        // Without a delay the later sibling wins.
        {"<div id=a style='background-color: rgb(255,0,0)'></div>"
         "<div id=b style='background-color: rgb(0,255,0)'></div>",
         RGB(0, 255, 0)},
        // Absolutely positioned boxes come after the flow, even when first.
        {"<div id=a style='position: absolute; background-color: rgb(255,0,0)'></div>"
         "<div id=b style='background-color: rgb(0,255,0)'></div>",
         RGB(255, 0, 0)},
        // "topmost" comes after the positioned boxes.
        {"<div id=a style='ui-delayed-draw: topmost; background-color: rgb(255,0,0)'></div>"
         "<div id=b style='position: absolute; background-color: rgb(0,255,0)'></div>",
         RGB(255, 0, 0)},
        // "non-topmost" comes after the flow but before the positioned boxes.
        {"<div id=b style='position: absolute; background-color: rgb(0,255,0)'></div>"
         "<div id=a style='ui-delayed-draw: non-topmost; background-color: rgb(255,0,0)'></div>",
         RGB(0, 255, 0)},
        {"<div id=a style='ui-delayed-draw: non-topmost; background-color: rgb(255,0,0)'></div>"
         "<div id=b style='background-color: rgb(0,255,0)'></div>",
         RGB(255, 0, 0)},
    };
    for (const auto& row : rows)
    {
        PaintedDocument doc(row.pszMarkup);
        // Both boxes get the same rectangle, so one pixel is enough to tell which of them was
        // painted last.
        SetRect(doc.Id("a"), 10, 10, 30, 30);
        SetRect(doc.Id("b"), 10, 10, 30, 30);
        DibDC dc(40, 40);
        doc.Paint(dc, RECT{0, 0, 40, 40});
        EXPECT_EQ(Rgb(row.clrOnTop), dc.Pixel(20, 20)) << row.pszMarkup;
        // A paint has to leave both lists empty. An entry that stayed behind would still be in the
        // list when the next paint starts.
        EXPECT_TRUE(doc.m_layout.m_listDelayedBeforePositioned.IsEmpty()) << row.pszMarkup;
        EXPECT_TRUE(doc.m_layout.m_listDelayedTopmost.IsEmpty()) << row.pszMarkup;
    }
}

TEST(RichItemPainting, APositionedBoxNotDisplayedIsNotPainted)
{
    // A positioned box would be painted after the flow, over it.
    for (const char* pszPosition : {"absolute", "fixed"})
    {
        const std::string strMarkup = std::string("<div id=a style='position: ") + pszPosition +
                                      "; display: none; background-color: rgb(255,0,0)'></div>"
                                      "<div id=b style='background-color: rgb(0,255,0)'></div>";
        // The box b comes later in the document, yet a would cover it if it were painted, as
        // positioned boxes follow the flow. Green therefore shows both that b was drawn and that
        // display: none also holds in the pass for positioned boxes.
        PaintedDocument doc(strMarkup.c_str());
        SetRect(doc.Id("a"), 10, 10, 30, 30);
        SetRect(doc.Id("b"), 10, 10, 30, 30);
        DibDC dc(40, 40);
        doc.Paint(dc, RECT{0, 0, 40, 40});
        EXPECT_EQ(Rgb(RGB(0, 255, 0)), dc.Pixel(20, 20)) << pszPosition;
    }
}

TEST(RichItemPainting, PostSiblingDelayKeepsCollectionOrderAndHiddenItemsStayUnpainted)
{
    PaintedDocument doc("<div id=a style='ui-delayed-draw: post-sibling; background-color: rgb(255,0,0)'></div>"
                        "<div id=b style='ui-delayed-draw: post-sibling; background-color: rgb(0,0,255)'></div>"
                        "<div id=c style='background-color: rgb(0,255,0)'></div>"
                        "<div id=d style='visibility: hidden; background-color: rgb(0,0,0)'></div>");
    for (const char* pszId : {"a", "b", "c", "d"})
        SetRect(doc.Id(pszId), 10, 10, 30, 30);
    DibDC dc(40, 40);
    // The box c is painted in the flow, while a and b are held back until their siblings are done
    // and then follow in the order they were collected. Blue lies over red, and both lie over
    // green. Emptying the list from its end would leave red on top.
    doc.Paint(dc, RECT{0, 0, 40, 40});
    EXPECT_EQ(0x0000FFu, dc.Pixel(20, 20)) << "b was collected after a";
}

// ---- borders ----------------------------------------------------------------------------------

// The colours of the pixels of one row (or column) from a start for a count.
std::vector<uint32_t> PixelRun(const DibDC& dc, int x, int y, int dx, int dy, int nCount)
{
    // The step (dx, dy) lets one expected list serve all four sides. From x = 10 with dx = 1 it
    // reads the left border inwards, from x = 69 with dx = -1 the right one, both starting at the
    // outer edge.
    std::vector<uint32_t> result;
    for (int i = 0; i < nCount; ++i)
        result.push_back(dc.Pixel(x + i * dx, y + i * dy));
    return result;
}

TEST(RichItemPainting, DoubleBordersSplitIntoThirdsAndNarrowOnesAreSolid)
{
    const uint32_t B = 0x0000FF, W = WHITE;
    const struct
    {
        // In the rows here the two lines are a third of the width, rounded down, and the gap takes
        // what remains: 7 gives 2 + 3 + 2 and 3 gives 1 + 1 + 1. A width of 2 has no room for a
        // gap and comes out solid.
        int nWidth;
        std::vector<uint32_t> expected; // from the outer edge inwards, and one beyond
    } rows[] = {
        {2, {B, B, W}},
        {3, {B, W, B, W}},
        {6, {B, B, W, W, B, B, W}},
        {7, {B, B, W, W, W, B, B, W}},
    };
    for (const auto& row : rows)
    {
        const std::string strMarkup =
            "<div id=box style='border: " + std::to_string(row.nWidth) + "px double rgb(0,0,255)'></div>";
        PaintedDocument doc(strMarkup.c_str());
        SetRect(doc.Id("box"), 10, 10, 70, 70);
        DibDC dc(80, 80);
        doc.Paint(dc, RECT{0, 0, 80, 80});
        // Each list is one longer than the border is wide, and its last entry must be white, so a
        // border that is too thick fails as well as one with a wrong pattern.
        const int n = static_cast<int>(row.expected.size());
        EXPECT_EQ(row.expected, PixelRun(dc, 10, 40, 1, 0, n)) << row.nWidth << " left";
        EXPECT_EQ(row.expected, PixelRun(dc, 69, 40, -1, 0, n)) << row.nWidth << " right";
        EXPECT_EQ(row.expected, PixelRun(dc, 40, 10, 0, 1, n)) << row.nWidth << " top";
        EXPECT_EQ(row.expected, PixelRun(dc, 40, 69, 0, -1, n)) << row.nWidth << " bottom";
        // The lines meet in the corners: along the diagonal of the corner
        // square the outer line is closed.
        EXPECT_EQ(B, dc.Pixel(10, 10)) << row.nWidth;
        EXPECT_EQ(W, dc.Pixel(10 + row.nWidth, 10 + row.nWidth)) << row.nWidth;
    }
}

TEST(RichItemPainting, DashedAndDottedBordersCountFromTheirEnds)
{
    PaintedDocument doc("<div id=box style='border-left: 2px dashed rgb(255,0,0); "
                        "border-right: 3px dotted rgb(0,0,255)'></div>");
    // The box is 40 high, a length that neither pattern fills evenly, so the end from which the
    // counting starts is visible. From the bottom, 6-pixel dashes leave a dash cut to 4 pixels at
    // the top, rows 10 to 13. From the top, 3-pixel dots leave one single gap pixel in row 49.
    SetRect(doc.Id("box"), 10, 10, 40, 50);
    DibDC dc(60, 60);
    doc.Paint(dc, RECT{0, 0, 60, 60});
    for (int y = 10; y < 50; ++y)
    {
        // Left: 6-pixel dashes and gaps from the bottom edge upwards.
        const bool bDash = ((49 - y) / 6) % 2 == 0;
        // Two columns are painted for the width of 2 and the third must be white, so each row also
        // checks how thick the side is.
        EXPECT_EQ(bDash ? 0xFF0000u : WHITE, dc.Pixel(10, y)) << y;
        EXPECT_EQ(bDash ? 0xFF0000u : WHITE, dc.Pixel(11, y)) << y;
        EXPECT_EQ(WHITE, dc.Pixel(12, y)) << y;
        // Right: 3-pixel dots and gaps from the top edge downwards.
        const bool bDot = ((y - 10) / 3) % 2 == 0;
        // The right side covers x = 37 to 39, as the box ends at 40. Its outermost and innermost
        // columns are read, and x = 36 just inside must stay white.
        EXPECT_EQ(bDot ? 0x0000FFu : WHITE, dc.Pixel(37, y)) << y;
        EXPECT_EQ(bDot ? 0x0000FFu : WHITE, dc.Pixel(39, y)) << y;
        EXPECT_EQ(WHITE, dc.Pixel(36, y)) << y;
    }
}

TEST(RichItemPainting, SolidSidesMeetInMitredCornersAndMarginsStayOutside)
{
    PaintedDocument doc("<div id=box style='margin: 5px; border-left: 4px solid rgb(0,0,255); "
                        "border-top: 4px solid rgb(255,0,0)'></div>");
    SetRect(doc.Id("box"), 5, 5, 45, 45); // border box (10, 10, 40, 40)
    DibDC dc(50, 50);
    doc.Paint(dc, RECT{0, 0, 50, 50});
    EXPECT_EQ(WHITE, dc.Pixel(9, 20)) << "the margin";
    // Within the 4 by 4 corner square starting at (10, 10) the distances from the two edges
    // decide. (10, 13) is 0 across and 3 down and belongs to the left side, (13, 10) to the top
    // side. Equal distances, as at (11, 11), go to the top.
    EXPECT_EQ(0x0000FFu, dc.Pixel(10, 13)) << "below the diagonal: left";
    EXPECT_EQ(0xFF0000u, dc.Pixel(13, 10)) << "above it: top";
    EXPECT_EQ(0xFF0000u, dc.Pixel(11, 11)) << "on it: the top side";
    EXPECT_EQ(0x0000FFu, dc.Pixel(11, 12));
    EXPECT_EQ(WHITE, dc.Pixel(14, 14)) << "inside";
    // Without a bottom side the left side runs square to the bottom edge.
    EXPECT_EQ(0x0000FFu, dc.Pixel(13, 39));
    EXPECT_EQ(WHITE, dc.Pixel(13, 40));
    EXPECT_EQ(0xFF0000u, dc.Pixel(39, 13));
}

TEST(RichItemPainting, ThreeDimensionalStylesLightenAndDarkenTheirSides)
{
    const COLORREF clr = RGB(100, 120, 140);
    // The shades come from AdjustColorHLS, the helper this test also includes, so the test settles
    // which side is lighter or darker and not what the lighter and darker colours are in numbers.
    const uint32_t L = Rgb(AdjustColorHLS(clr, 0.0, 0.25, 0.0)), D = Rgb(AdjustColorHLS(clr, 0.0, -0.25, 0.0));
    const uint32_t S = Rgb(clr);
    const struct
    {
        // Ridge and groove split the width into an outer and an inner half, the outer one rounded
        // down: groove at 3 has 1 dark and 2 light pixels on the left. A width of 1 cannot be
        // split and keeps the plain colour. Inset and outset use one shade for the whole width of
        // a side.
        const char* pszStyle;
        int nWidth;
        std::vector<uint32_t> left;  // from the outer edge inwards
        std::vector<uint32_t> right; // the same
    } rows[] = {
        {"ridge", 4, {L, L, D, D}, {D, D, L, L}},
        {"groove", 4, {D, D, L, L}, {L, L, D, D}},
        {"inset", 2, {D, D}, {L, L}},
        {"outset", 2, {L, L}, {D, D}},
        {"ridge", 1, {S}, {S}},
        {"groove", 3, {D, L, L}, {L, D, D}},
    };
    for (const auto& row : rows)
    {
        const std::string strMarkup = std::string("<div id=box style='border: ") + std::to_string(row.nWidth) + "px " +
                                      row.pszStyle + " rgb(100,120,140)'></div>";
        PaintedDocument doc(strMarkup.c_str());
        SetRect(doc.Id("box"), 10, 10, 50, 50);
        DibDC dc(60, 60);
        doc.Paint(dc, RECT{0, 0, 60, 60});
        const int n = row.nWidth;
        // Top shares its list with left, and bottom with right, as if light fell from the upper
        // left. The reads are taken at 30, the middle of each side, well away from the corners
        // where two sides meet.
        EXPECT_EQ(row.left, PixelRun(dc, 10, 30, 1, 0, n)) << row.pszStyle << " left";
        EXPECT_EQ(row.left, PixelRun(dc, 30, 10, 0, 1, n)) << row.pszStyle << " top";
        EXPECT_EQ(row.right, PixelRun(dc, 49, 30, -1, 0, n)) << row.pszStyle << " right";
        EXPECT_EQ(row.right, PixelRun(dc, 30, 49, 0, -1, n)) << row.pszStyle << " bottom";
    }
}

TEST(RichItemPainting, BordersWiderThanTheBoxStayInsideIt)
{
    // Left and right together would come to 4,000,000,000 pixels, more than a signed 32-bit value
    // holds, while the box is only 20 wide. Every style is run because each lays out its lines in
    // its own way and has to stay within the box for itself.
    for (const char* pszStyle : {"solid", "double", "dotted", "dashed", "ridge", "inset"})
    {
        const std::string strMarkup =
            std::string("<div id=box style='border: 2000000000px ") + pszStyle + " rgb(0,0,255)'></div>";
        PaintedDocument doc(strMarkup.c_str());
        SetRect(doc.Id("box"), 10, 10, 30, 30);
        DibDC dc(40, 40);
        doc.Paint(dc, RECT{0, 0, 40, 40});
        const CRect rcInk = InkBoxIn(dc, CRect(0, 0, 40, 40));
        // The ink must exist and lie wholly in the box. The corner test bounds its left and top,
        // the two comparisons after it bound right and bottom, and together they say that nothing
        // was painted outside (10, 10, 30, 30).
        EXPECT_FALSE(rcInk.IsRectEmpty()) << pszStyle;
        EXPECT_TRUE(CRect(10, 10, 30, 30).PtInRect(rcInk.TopLeft())) << pszStyle;
        EXPECT_LE(rcInk.right, 30) << pszStyle;
        EXPECT_LE(rcInk.bottom, 30) << pszStyle;
    }
}

TEST(RichItemPainting, RuleWithoutShadingIsOneSolidBoxInTheBottomColour)
{
    for (bool bNoShade : {false, true})
    {
        const std::string strMarkup = std::string("<hr id=rule ") + (bNoShade ? "noshade=noshade " : "") +
                                      "style='margin: 0; height: 0; border: 1px inset rgb(100,100,100)'>";
        PaintedDocument doc(strMarkup.c_str());
        // With no height and no margin, the 2 rows of the rectangle are just the borders: row 10
        // is the top side and row 11 the bottom side.
        SetRect(doc.Id("rule"), 10, 10, 90, 12);
        DibDC dc(100, 20);
        doc.Paint(dc, RECT{0, 0, 100, 20});
        const COLORREF clr = RGB(100, 100, 100);
        // Shaded, an inset border is darker at the top and lighter at the bottom. With noshade
        // both rows have to show the plain border colour, so the same two pixels tell the cases
        // apart.
        const uint32_t top = bNoShade ? Rgb(clr) : Rgb(AdjustColorHLS(clr, 0.0, -0.25, 0.0));
        const uint32_t bottom = bNoShade ? Rgb(clr) : Rgb(AdjustColorHLS(clr, 0.0, 0.25, 0.0));
        EXPECT_EQ(top, dc.Pixel(50, 10)) << bNoShade;
        EXPECT_EQ(bottom, dc.Pixel(50, 11)) << bNoShade;
        EXPECT_EQ(WHITE, dc.Pixel(50, 12)) << bNoShade;
        EXPECT_EQ(WHITE, dc.Pixel(9, 10)) << bNoShade;
    }
}

// ---- backgrounds ------------------------------------------------------------------------------

TEST(RichItemPainting, TiledBackgroundsStartWhereTheirPositionSays)
{
    const COLORREF clrMark = RGB(255, 0, 0), clrBody = RGB(0, 128, 0);
    const struct
    {
        // For the centred row 5 tiles of 30 are 150 wide and start at (100 - 150) / 2 = -25, so
        // the first mark falls outside and the next ones are at 5, 35, 65 and 95. For "right" the
        // last tile starts at 100 - 30 = 70 and the others are found by going back in steps of 30.
        const char* pszPosition;
        std::vector<int> marks; // x of the tiles' first columns inside the area
    } rows[] = {
        // 100 / 30: 4 tiles, an even count: one more, half an image back, so
        // 5 tiles from -25.
        {"center center", {5, 35, 65, 95}},
        // Right: the tiles end at the area's right edge.
        {"right top", {10, 40, 70}},
        {"left top", {0, 30, 60, 90}},
        // Pixels: from the offset on.
        {"12px 0px", {12, 42, 72}},
    };
    for (const auto& row : rows)
    {
        const std::string strMarkup = std::string("<div id=box style='background-image: url(tile.bmp); "
                                                  "background-repeat: repeat-x; background-position: ") +
                                      row.pszPosition + "'></div>";
        PaintedDocument doc(strMarkup.c_str());
        CExtBitmap& tile = doc.AddImage("tile.bmp");
        ASSERT_TRUE(tile.CreateFilled(clrBody, SIZE{30, 10}));
        // Only the first column of the tile is red, so each tile shows its start as exactly one x
        // in the row that is scanned.
        for (int y = 0; y < 10; ++y)
            tile.SetPixelColor(0, y, clrMark);
        SetRect(doc.Id("box"), 0, 0, 100, 10);
        DibDC dc(120, 20);
        doc.Paint(dc, RECT{0, 0, 120, 20});
        std::vector<int> marks;
        // The scan covers the whole surface of 120 and not just the area of 100. A tile starting
        // beyond the area would add its mark to the list and fail the comparison.
        for (int x = 0; x < 120; ++x)
            if (dc.Pixel(x, 5) == Rgb(clrMark))
                marks.push_back(x);
        EXPECT_EQ(row.marks, marks) << row.pszPosition;
        EXPECT_EQ(WHITE, dc.Pixel(100, 5)) << row.pszPosition << ": tiles are cut at the area";
        EXPECT_EQ(WHITE, dc.Pixel(50, 10)) << row.pszPosition << ": repeat-x does not tile downwards";
    }
}

// A single image placed by two keywords: "center" after a horizontal
// keyword is the vertical centre, after a vertical one the horizontal
// centre, in either order.
TEST(RichItemPainting, TwoKeywordsPlaceASingleImageOnBothAxes)
{
    const COLORREF clrImage = RGB(10, 120, 200);
    const struct
    {
        const char* pszPosition;
        // With 90 and 40 pixels left over, right is x = 90, bottom is y = 40, and the centre is x
        // = 45 or y = 20. The two centres differ, so a "center" applied to the wrong axis gives
        // another point.
        POINT ptImage; // in a 100 x 50 box, for a 10 x 10 image
    } rows[] = {
        {"right center", {90, 20}},  {"left center", {0, 20}}, {"center right", {90, 20}}, {"center left", {0, 20}},
        {"center center", {45, 20}}, {"center top", {45, 0}},  {"top center", {45, 0}},    {"bottom center", {45, 40}},
        {"right bottom", {90, 40}},  {"left top", {0, 0}},
    };
    for (const auto& row : rows)
    {
        const std::string strMarkup = std::string("<div id=box style='background-image: url(one.bmp); "
                                                  "background-repeat: no-repeat; background-position: ") +
                                      row.pszPosition + "'></div>";
        PaintedDocument doc(strMarkup.c_str());
        ASSERT_TRUE(doc.AddImage("one.bmp").CreateFilled(clrImage, SIZE{10, 10}));
        SetRect(doc.Id("box"), 0, 0, 100, 50);
        DibDC dc(100, 50);
        doc.Paint(dc, RECT{0, 0, 100, 50});
        // The ink of the whole surface is compared, so the row also fails if the image is repeated
        // or stretched, not only if it is misplaced.
        EXPECT_EQ(CRect(row.ptImage.x, row.ptImage.y, row.ptImage.x + 10, row.ptImage.y + 10),
                  InkBoxIn(dc, CRect(0, 0, 100, 50)))
            << row.pszPosition;
    }
}

TEST(RichItemPainting, TilesOfAHugeAreaAreDrawnWhereTheyShow)
{
    PaintedDocument doc("<div id=box style='background-image: url(dots.bmp); background-repeat: repeat'></div>");
    CExtBitmap& tile = doc.AddImage("dots.bmp");
    ASSERT_TRUE(tile.CreateFilled(RGB(255, 0, 0), SIZE{2, 1}));
    tile.SetPixelColor(1, 0, RGB(0, 0, 255));
    // The area holds 3,000,000 tiles in a row and 6,000,000 rows of them, far too many to draw one
    // by one, so the test can only finish in good time if the work is limited to what the 40 by 30
    // surface shows. The left edge is even, so the red column of the 2-pixel tile falls on even x.
    SetRect(doc.Id("box"), -3000000, -3000000, 3000000, 3000000); // nine billion pixels
    DibDC dc(40, 30);
    doc.Paint(dc, RECT{0, 0, 40, 30});
    for (int y : {0, 17, 29})
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(x % 2 == 0 ? 0xFF0000u : 0x0000FFu, dc.Pixel(x, y)) << x << ", " << y;
}

TEST(RichItemPainting, BackgroundColourFillsInsideTheBordersAndAnUnknownImageDrawsNothing)
{
    PaintedDocument doc("<div id=box style='margin: 2px; border: 3px solid rgb(0,0,0); "
                        "background: rgb(0,0,255) url(missing.bmp)'></div>");
    // Counting from the left, the margin takes 0 and 1, the border 2 to 4 and the background 5 to
    // 34, then the border starts again at 35. The image named in the mark-up is not added to the
    // document, and the colour given beside it must be painted all the same.
    SetRect(doc.Id("box"), 0, 0, 40, 40);
    DibDC dc(50, 50);
    doc.Paint(dc, RECT{0, 0, 50, 50});
    EXPECT_EQ(WHITE, dc.Pixel(1, 20));
    EXPECT_EQ(0x000000u, dc.Pixel(2, 20));
    EXPECT_EQ(0x000000u, dc.Pixel(4, 20));
    EXPECT_EQ(0x0000FFu, dc.Pixel(5, 20));
    EXPECT_EQ(0x0000FFu, dc.Pixel(34, 34));
    EXPECT_EQ(0x000000u, dc.Pixel(35, 34));
}

// ---- runs -----------------------------------------------------------------------------------------

// A paragraph "ab cd" with its runs placed on one line, 7 pixels a byte.
class RunLine
{
public:
    explicit RunLine(const char* pszParagraphStyle)
        : m_doc((std::string("<p id=para style='") + pszParagraphStyle + "'>ab cd</p>").c_str())
    {
        Item* pPara = m_doc.Id("para");
        SetRect(pPara, 0, 0, 100, 13);
        int x = 0;
        // The text "ab cd" becomes three child runs, the blank being one of its own. At 7 pixels a
        // byte they lie at 0..14, 14..21 and 21..35, and these are the positions the expected
        // lists below refer to. GetNext moves pos on before the body uses the item.
        for (POSITION pos = pPara->m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            Item* pRun = pPara->m_listChildren.GetNext(pos);
            // As no layout pass runs, the text to display is still to be set, and it is taken
            // unchanged from the run's source text.
            pRun->m_strDisplayText = pRun->m_strText;
            const int nWidth = 7 * pRun->m_strText.GetLength();
            SetRect(pRun, x, 0, x + nWidth, 13);
            x += nWidth;
            m_runs.push_back(pRun);
        }
    }
    std::vector<std::string> Drawn(HDC hDC)
    {
        // The record of drawn runs belongs to the layout and is emptied first, so that a second
        // call on the same line lists its own paint and nothing from the one before. Each entry
        // reads as text@x, for example "cd@21".
        m_doc.m_layout.m_drawn.clear();
        m_doc.Paint(hDC, RECT{0, 0, 100, 20});
        std::vector<std::string> result;
        for (const auto& run : m_doc.m_layout.m_drawn)
            result.push_back(run.strText + "@" + std::to_string(run.x));
        return result;
    }

    PaintedDocument m_doc;
    std::vector<Item*> m_runs;
};

TEST(RichItemPainting, BlanksAreDrawnOnlyToCarryALineThrough)
{
    const struct
    {
        // Without a decoration the blank at 14 is skipped, since it would show nothing. With a
        // spacing of 3 every byte moves on by 7 + 3: "b" is at 10, and "d" at 31 because "cd"
        // starts anew at its own rectangle's left edge, 21.
        const char* pszStyle;
        std::vector<std::string> drawn;
    } rows[] = {
        {"", {"ab@0", "cd@21"}},
        {"text-decoration: underline", {"ab@0", " @14", "cd@21"}},
        {"text-decoration: line-through", {"ab@0", " @14", "cd@21"}},
        // Letter spacing: byte by byte, each after the last one's width and
        // the spacing.
        {"letter-spacing: 3px", {"a@0", "b@10", "c@21", "d@31"}},
    };
    for (const auto& row : rows)
    {
        RunLine line(row.pszStyle);
        ASSERT_EQ(3u, line.m_runs.size()) << row.pszStyle;
        DibDC dc(100, 20);
        EXPECT_EQ(row.drawn, line.Drawn(dc)) << row.pszStyle;
    }
    // A run marked underlined draws its blanks under any font.
    RunLine line("");
    // Run 1 is the blank. The paragraph sets no decoration here, so it is the flag on the item
    // alone that makes the blank be drawn.
    line.m_runs[1]->m_bUnderline = true;
    DibDC dc(100, 20);
    EXPECT_EQ((std::vector<std::string>{"ab@0", " @14", "cd@21"}), line.Drawn(dc));
}

TEST(RichItemPainting, HiddenTextRunsPaintOnlyTheirUnderline)
{
    RunLine line("color: rgb(0,0,255)");
    Item* pRun = line.m_runs[0];
    pRun->m_bHiddenText = true;
    // The leading of 2 lifts the underline off the run's bottom edge. The run ends at 13, so the
    // line lies in row 13 - 2 - 1 = 10, across x = 0 to 13.
    pRun->m_nExternalLeading = 2;
    DibDC dc(100, 20);
    EXPECT_EQ((std::vector<std::string>{"cd@21"}), line.Drawn(dc)) << "not underlined: nothing";
    EXPECT_EQ(WHITE, dc.Pixel(5, 10));
    pRun->m_bUnderline = true;
    // The surface is cleared so that the pixels read afterwards come from the second paint alone.
    dc.Clear();
    // The underline does not appear among the drawn texts, so the list is the same as before. It
    // shows only in the pixels read below.
    EXPECT_EQ((std::vector<std::string>{"cd@21"}), line.Drawn(dc));
    // One line across the run at bottom - leading - 1 = 10.
    for (int x = 0; x < 14; ++x)
    {
        EXPECT_EQ(0x0000FFu, dc.Pixel(x, 10)) << x;
        EXPECT_EQ(WHITE, dc.Pixel(x, 9)) << x;
        EXPECT_EQ(WHITE, dc.Pixel(x, 11)) << x;
    }
    EXPECT_EQ(WHITE, dc.Pixel(14, 10));
}

TEST(RichItemPainting, RotatedRunsStartAtTheCornerWhereTurnedTextBegins)
{
    const struct
    {
        // The starting point goes clockwise round the rectangle (10, 20, 23, 48) as the angle
        // grows: top left, top right, bottom right, bottom left. The far corners are the exclusive
        // edges themselves, 23 and 48, and not the last pixels at 22 and 47.
        int nAngle;
        int x;
        int y;
    } rows[] = {{0, 10, 20}, {90, 23, 20}, {180, 23, 48}, {270, 10, 48}};
    for (const auto& row : rows)
    {
        PaintedDocument doc("<p id=para>ab</p>", row.nAngle);
        Item* pPara = doc.Id("para");
        SetRect(pPara, 0, 0, 100, 100);
        // The word has to be a single run, since its rectangle is set by hand on the one child and
        // exactly one drawn entry is expected.
        ASSERT_EQ(1, pPara->m_listChildren.GetCount());
        Item* pWord = pPara->m_listChildren.GetHead();
        pWord->m_strDisplayText = pWord->m_strText;
        SetRect(pWord, 10, 20, 23, 48);
        DibDC dc(100, 100);
        doc.Paint(dc, RECT{0, 0, 100, 100});
        ASSERT_EQ(1u, doc.m_layout.m_drawn.size()) << row.nAngle;
        EXPECT_EQ(row.x, doc.m_layout.m_drawn[0].x) << row.nAngle;
        EXPECT_EQ(row.y, doc.m_layout.m_drawn[0].y) << row.nAngle;
    }
}

// ---- images -----------------------------------------------------------------------------------

TEST(RichItemPainting, ImagesFillTheirContentBoxByTheirDrawMethod)
{
    const COLORREF clr = RGB(0, 160, 0);
    const uint32_t G = Rgb(clr), W = WHITE, K = 0x000000;
    const struct
    {
        const char* pszMarkup;
        // Border 1 and padding 2 put the content box of (10, 10, 50, 40) at x from 13 to 47. A
        // stretched image shows 34 green pixels there. A centred one covers rows 23 to 26 only, so
        // row 20 misses it and is white. A background fills the padding box as well, which makes
        // 38 green pixels between the borders.
        std::vector<uint32_t> row; // y = 20, x from 10 to 49
    } rows[] = {
        // Stretched (not set): the content box inside border and padding.
        {"<img id=pic src=pic.bmp style='border: 1px solid black; padding: 2px'>",
         {K, W, W, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G,
          G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, W, W, K}},
        // Centred at its own size (4 x 4 in a content box of 34 x 24).
        {"<img id=pic src=pic.bmp style='border: 1px solid black; padding: 2px; ui-draw-method: center'>",
         {K, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W,
          W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, K}},
        // A background neither tiled nor placed by keywords: the area.
        {"<div id=pic style='border: 1px solid black; padding: 2px; background-image: url(pic.bmp); "
         "background-repeat: no-repeat'></div>",
         {K, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G,
          G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, K}},
    };
    for (const auto& row : rows)
    {
        PaintedDocument doc(row.pszMarkup);
        ASSERT_TRUE(doc.AddImage("pic.bmp").CreateFilled(clr, SIZE{4, 4}));
        SetRect(doc.Id("pic"), 10, 10, 50, 40);
        DibDC dc(60, 50);
        doc.Paint(dc, RECT{0, 0, 60, 50});
        EXPECT_EQ(row.row, PixelRun(dc, 10, 20, 1, 0, 40)) << row.pszMarkup;
    }
    // Centred: the 4 x 4 image in the middle of the content box (13, 13, 47, 37).
    PaintedDocument doc(rows[1].pszMarkup);
    ASSERT_TRUE(doc.AddImage("pic.bmp").CreateFilled(clr, SIZE{4, 4}));
    SetRect(doc.Id("pic"), 10, 10, 50, 40);
    DibDC dc(60, 50);
    doc.Paint(dc, RECT{0, 0, 60, 50});
    // The search is limited to the content box so that the black border does not count as ink. The
    // place is 13 + (34 - 4) / 2 = 28 across and 13 + (24 - 4) / 2 = 23 down.
    EXPECT_EQ(CRect(28, 23, 32, 27), InkBoxIn(dc, CRect(13, 13, 47, 37)));
}

// ---- docked children --------------------------------------------------------------------------

TEST(RichItemPainting, DockedChildrenPaintPreFillPreSidesSidesFillsThenTheFlow)
{
    // Each box overlaps the next one in the expected order by 10 pixels:
    // the later one shows in the overlap.
    PaintedDocument doc("<div id=box>"
                        "<div id=fill style='display: ui-dock; ui-dock: fill; background-color: rgb(255,0,0)'></div>"
                        "<div id=prefill style='display: ui-dock; ui-dock: pre-fill; "
                        "background-color: rgb(0,255,0)'></div>"
                        "<div id=top style='display: ui-dock; ui-dock: top; background-color: rgb(0,0,255)'></div>"
                        "<div id=pretop style='display: ui-dock; ui-dock: pre-top; "
                        "background-color: rgb(255,255,0)'></div>"
                        "<div id=flow style='background-color: rgb(0,0,0)'></div>"
                        "</div>");
    SetRect(doc.Id("box"), 0, 0, 100, 20);
    // The rectangles are set in the expected order of painting, which differs from the order in
    // the mark-up, where fill stands first. Painted in document order, the overlap of top and fill
    // at x = 30 to 39 would be blue instead of red.
    SetRect(doc.Id("prefill"), 0, 0, 20, 20);
    SetRect(doc.Id("pretop"), 10, 0, 30, 20);
    SetRect(doc.Id("top"), 20, 0, 40, 20);
    SetRect(doc.Id("fill"), 30, 0, 50, 20);
    SetRect(doc.Id("flow"), 40, 0, 60, 20);
    DibDC dc(100, 20);
    doc.Paint(dc, RECT{0, 0, 100, 20});
    EXPECT_EQ(0x00FF00u, dc.Pixel(5, 10)) << "pre-fill";
    // From here each pixel is read in the middle of an overlap: x = 15 lies in both pre-fill
    // (0..20) and pre-top (10..30). Only the box painted later can show there, so the four reads
    // together fix the whole sequence.
    EXPECT_EQ(0xFFFF00u, dc.Pixel(15, 10)) << "pre-top after pre-fill";
    EXPECT_EQ(0x0000FFu, dc.Pixel(25, 10)) << "top after pre-top";
    EXPECT_EQ(0xFF0000u, dc.Pixel(35, 10)) << "fill after top";
    EXPECT_EQ(0x000000u, dc.Pixel(45, 10)) << "the flow after the docked children";
}

// ---- list markers -------------------------------------------------------------------------------

TEST(RichItemPainting, OutsideNumberEndsFivePixelsBeforeTheMarkerAreaWithItsBlank)
{
    PaintedDocument doc("<div id=item style='display: list-item; list-style-type: decimal; "
                        "list-style-position: outside'></div>");
    Item* pItem = doc.Id("item");
    SetRect(pItem, 60, 10, 110, 40); // the marker area runs from the clip's left edge to 60
    // The number is set by hand and becomes the text "3. ", whose trailing blank counts for the
    // alignment. The text ends at 60 - 5 = 55, but its last visible pixel lies a blank's width
    // further left.
    pItem->m_nListNumber = 3;
    DibDC dc(120, 50);
    doc.Paint(dc, RECT{0, 0, 120, 50});
    SIZE sizeBlank = {0, 0}, sizeText = {0, 0};
    ::GetTextExtentPoint32A(dc, " ", 1, &sizeBlank);
    ::GetTextExtentPoint32A(dc, "3. ", 3, &sizeText);
    const CRect rcInk = InkBoxIn(dc, CRect(0, 0, 120, 50));
    ASSERT_FALSE(rcInk.IsRectEmpty()) << "the number is drawn";
    // "3. " right-aligned at 60 - 5: the ink ends before the blank and
    // starts no earlier than the whole text.
    EXPECT_LE(rcInk.right, 55 - sizeBlank.cx);
    // Glyphs may leave some empty columns beside their ink, so the right end is given a range of 6
    // pixels instead of one fixed value. This keeps the test independent of the font's shapes.
    EXPECT_GT(rcInk.right, 55 - sizeBlank.cx - 6);
    EXPECT_GE(rcInk.left, 55 - sizeText.cx);
    EXPECT_GE(rcInk.top, 10);
    EXPECT_LE(rcInk.bottom, 10 + sizeText.cy);
}

TEST(RichItemPainting, OutsideDiscAndInsideSquareSitOnTheFirstLine)
{
    // The ascent of the surface's font is measured and not assumed, as it varies with the
    // installed fonts. The small surface for this lives only in the inner block and is gone before
    // the painting starts.
    TEXTMETRICA tm = {};
    {
        DibDC dcMetrics(1, 1);
        ::GetTextMetricsA(dcMetrics, &tm);
    }
    const struct
    {
        const char* pszStyle;
        // With an ascent of 13 for example, the bottom of both markers is 10 + 13 - 2 = 21. The
        // disc then spans (42, 13, 50, 21), and the square (64, 16, 69, 21), starting at 64
        // because of the left padding of 4.
        CRect rcExpected;
    } rows[] = {
        // Outside: 8 x 8, 10 pixels before the area's right edge (60), its
        // bottom 2 above the ascent line.
        {"list-style-type: disc; list-style-position: outside",
         CRect(60 - 8 - 10, 10 + tm.tmAscent - 8 - 2, 60 - 10, 10 + tm.tmAscent - 2)},
        // Inside: 5 x 5 at the content's left.
        {"list-style-type: square; list-style-position: inside; padding-left: 4px",
         CRect(64, 10 + tm.tmAscent - 5 - 2, 64 + 5, 10 + tm.tmAscent - 2)},
    };
    for (const auto& row : rows)
    {
        const std::string strMarkup =
            std::string("<div id=item style='display: list-item; color: rgb(0,0,255); ") + row.pszStyle + "'></div>";
        PaintedDocument doc(strMarkup.c_str());
        Item* pItem = doc.Id("item");
        SetRect(pItem, 60, 10, 110, 40);
        // The inside marker item of the styles pass takes no room here.
        for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;)
            ::SetRectEmpty(&pItem->m_listChildren.GetNext(pos)->m_rcItem);
        DibDC dc(120, 50);
        doc.Paint(dc, RECT{0, 0, 120, 50});
        const CRect rcInk = InkBoxIn(dc, CRect(0, 0, 120, 50));
        EXPECT_EQ(row.rcExpected, rcInk) << row.pszStyle << " ink " << rcInk.left << "," << rcInk.top << ","
                                         << rcInk.right << "," << rcInk.bottom;
        // The ink box would be the same for a mere outline, so the centre is read too. It must
        // have the item's text colour, which shows that the marker is filled.
        const CPoint ptCentre = row.rcExpected.CenterPoint();
        EXPECT_EQ(0x0000FFu, dc.Pixel(ptCentre.x, ptCentre.y)) << row.pszStyle;
    }
}

TEST(RichItemPainting, ListStyleImageTakesThePlaceOfTheBullet)
{
    TEXTMETRICA tm = {};
    {
        DibDC dcMetrics(1, 1);
        ::GetTextMetricsA(dcMetrics, &tm);
    }
    for (const char* pszType : {"disc", "none"})
    {
        const std::string strMarkup = std::string("<div id=item style='display: list-item; list-style-type: ") +
                                      pszType + "; list-style-image: url(mark.bmp); color: rgb(0,0,255)'></div>";
        PaintedDocument doc(strMarkup.c_str());
        // The image is 6 by 4, unlike the 8 by 8 of a disc, so a bullet drawn in its place would
        // give another ink box.
        ASSERT_TRUE(doc.AddImage("mark.bmp").CreateFilled(RGB(0, 160, 0), SIZE{6, 4}));
        SetRect(doc.Id("item"), 60, 10, 110, 40);
        DibDC dc(120, 50);
        doc.Paint(dc, RECT{0, 0, 120, 50});
        const CRect rcInk = InkBoxIn(dc, CRect(0, 0, 120, 50));
        if (std::string(pszType) == "none")
        {
            EXPECT_TRUE(rcInk.IsRectEmpty()) << "type none draws no marker, not even the image";
            continue;
        }
        // Outside, at its own size: 10 before the area's right edge, its
        // bottom 2 above the ascent line.
        EXPECT_EQ(CRect(60 - 6 - 10, 10 + tm.tmAscent - 4 - 2, 60 - 10, 10 + tm.tmAscent - 2), rcInk);
        // Green is the image's colour while a bullet would take the item's blue, so this pixel
        // tells which of the two was drawn.
        EXPECT_EQ(Rgb(RGB(0, 160, 0)), dc.Pixel(rcInk.left, rcInk.top));
    }
}

// ---- scroll bars ----------------------------------------------------------------------------------

TEST(RichItemPainting, ClassicBarsLeaveTheirCornerInTheFaceColour)
{
    PaintedDocument doc("<div id=box style='ui-sb-type: classic; ui-sbh: visible; ui-sbv: visible; "
                        "border: 1px solid rgb(0,0,0)'></div>");
    SetRect(doc.Id("box"), 0, 0, 100, 80);
    DibDC dc(100, 80);
    doc.Paint(dc, RECT{0, 0, 100, 80});
    // The thickness of the bars is a system setting, so it is asked for at run time. With both at
    // 17, the border of 1 leaves the corner at x from 82 to 99 and y from 62 to 79, and the pixel
    // read, (90, 70), is near its middle.
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(Rgb(::GetSysColor(COLOR_BTNFACE)), dc.Pixel(99 - 1 - cx / 2, 79 - 1 - cy / 2)) << "the corner";
    EXPECT_EQ(0x000000u, dc.Pixel(99, 40)) << "the border outside the bars";
    // The first arrow button of each bar (the tracks may be white).
    auto anyInk = [&dc](int x0, int y0, int dx, int dy, int nCount) {
        // A line of pixels is scanned because a single one could hit a white part of the button.
        // One pixel that is not white is enough to show that the bar was drawn.
        for (int i = 0; i < nCount; ++i)
            if (dc.Pixel(x0 + i * dx, y0 + i * dy) != WHITE)
                return true;
        return false;
    };
    EXPECT_TRUE(anyInk(99 - 1 - cx / 2, 1, 0, 1, ::GetSystemMetrics(SM_CYVSCROLL))) << "the vertical bar";
    EXPECT_TRUE(anyInk(1, 79 - 1 - cy / 2, 1, 0, ::GetSystemMetrics(SM_CXHSCROLL))) << "the horizontal bar";
    EXPECT_EQ(WHITE, dc.Pixel(40, 30)) << "the inside";
}

// Text services that record the scroll bars they are asked to paint and
// answer one colour for every colour index.
class RecordingServices : public FakeTextServices
{
public:
    COLORREF GetPaintManagerColor(int nColorIndex) override
    {
        // The index is kept so that a test can see which colour was asked for last. The fixed
        // answer is an arbitrary colour, so finding it on the surface shows that the painter used
        // this reply and not the system's own colour.
        m_nColorIndex = nColorIndex;
        return RGB(12, 34, 56);
    }
    void PaintScrollBar(HDC, const PAINTSCROLLBARDATA& data) override
    {
        // The values are copied out because the data is only lent for the call. Their order must
        // match the members of Bar, as the braces fill them by position: a swapped pair of bool
        // values would still compile.
        m_bars.push_back({data.m_bHorzBar, data.m_bEnabled, data.m_bPressed, data.m_nHotPart, data.m_rcClient});
    }
    struct Bar
    {
        bool bHorizontal;
        bool bEnabled;
        bool bPressed;
        int nHotPart;
        RECT rc;
    };
    std::vector<Bar> m_bars;
    int m_nColorIndex = -1;
};

TEST(RichItemPainting, ScrollBarsCarryThePointerStateToTheTheme)
{
    typedef CExtTextServices::PAINTSCROLLBARDATA Data;
    const struct
    {
        // The hit code names the part under the pointer, the flags say whether it is being
        // tracked. Tracking makes a part pressed as well as hot, PRESS_OFF takes the pressed state
        // away but leaves it hot, and no flags at all leave it only hot.
        int nHitCode;
        BYTE nFlags;
        int nHotPart;  // of the vertical bar
        bool bPressed; // the same
    } rows[] = {
        {RICH_HT_SB_V_THUMB, Item::SB_STATE_TRACKING, Data::PART_THUMB, true},
        {RICH_HT_SB_V_THUMB, Item::SB_STATE_TRACKING | Item::SB_STATE_PRESS_OFF, Data::PART_THUMB, false},
        {RICH_HT_SB_V_ARROW_SECOND, 0, Data::PART_ARROW_SECOND, false},
        {RICH_HT_SB_V_PAGE_AFTER, Item::SB_STATE_TRACKING, Data::PART_PAGE_AFTER, true},
        // The state of the other bar, or no part: nothing hot.
        {RICH_HT_SB_H_THUMB, Item::SB_STATE_TRACKING | Item::SB_STATE_HORIZONTAL, Data::PART_NONE, false},
        {-1, Item::SB_STATE_TRACKING, Data::PART_NONE, false},
    };
    for (const auto& row : rows)
    {
        // The document is not told of this object, so the test relies on its being in effect from
        // construction on, and it has to stand before the document. A new one for each row keeps
        // the count of bars to a single paint.
        RecordingServices services;
        PaintedDocument doc("<div id=box style='ui-sb-type: classic; ui-sbh: visible; ui-sbv: visible; "
                            "border: 2px solid black'></div>");
        Item* pBox = doc.Id("box");
        SetRect(pBox, 0, 0, 100, 80);
        // Only the height overflows. The horizontal bar is still painted, because the style asks
        // for it to be visible, but it is reported as disabled.
        pBox->m_sizeOverflow = SIZE{0, 50}; // only the vertical bar scrolls
        pBox->m_nScrollBarHitCode = row.nHitCode;
        pBox->m_nScrollBarFlags = row.nFlags;
        DibDC dc(100, 80);
        doc.Paint(dc, RECT{0, 0, 100, 80});
        ASSERT_EQ(2u, services.m_bars.size()) << row.nHitCode;
        // The bars arrive in a fixed order, horizontal first. The test reads them by position and
        // would mix them up if the painter changed that order.
        const auto& horizontal = services.m_bars[0];
        const auto& vertical = services.m_bars[1];
        const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
        EXPECT_TRUE(horizontal.bHorizontal);
        EXPECT_FALSE(horizontal.bEnabled) << "nothing to scroll";
        // This holds in every row, also in the one whose pointer state belongs to the horizontal
        // bar, which has nothing to scroll here.
        EXPECT_EQ(Data::PART_NONE, horizontal.nHotPart) << row.nHitCode;
        // The border of 2 leaves (2, 2, 98, 78) for the bars, and each one stops short of the
        // other. With a thickness of 17 the horizontal bar is (2, 61, 81, 78), the vertical one
        // (81, 2, 98, 61), and the corner between them ends at pixel (97, 77), which is read
        // below.
        EXPECT_EQ(CRect(2, 78 - cy, 98 - cx, 78), CRect(horizontal.rc));
        EXPECT_FALSE(vertical.bHorizontal);
        EXPECT_TRUE(vertical.bEnabled);
        EXPECT_EQ(row.nHotPart, vertical.nHotPart) << row.nHitCode;
        EXPECT_EQ(row.bPressed, vertical.bPressed) << row.nHitCode;
        EXPECT_EQ(CRect(98 - cx, 2, 98, 78 - cy), CRect(vertical.rc));
        // The corner in the theme's face colour.
        EXPECT_EQ(COLOR_BTNFACE, services.m_nColorIndex);
        EXPECT_EQ(Rgb(RGB(12, 34, 56)), dc.Pixel(97, 77));
    }
}

TEST(RichItemPainting, PopOverBarsBlendOverTheContent)
{
    PaintedDocument doc("<div id=box style='ui-sb-type: pop-over-full; ui-sbv: visible'></div>");
    Item* pBox = doc.Id("box");
    // The box has neither border nor background, so all the ink found is the bar's. It lies at x
    // from 82 to 94 and is laid over the content, where a classic bar would stand against the
    // edge.
    SetRect(pBox, 0, 0, 100, 80);
    pBox->m_sizeOverflow = SIZE{0, 50};
    DibDC dc(100, 80);
    doc.Paint(dc, RECT{0, 0, 100, 80});
    // The bar: 12 wide, 4 + 2 inside the box's right edge.
    const CRect rcInk = InkBoxIn(dc, CRect(0, 0, 100, 80));
    EXPECT_EQ(100 - 6, rcInk.right);
    EXPECT_EQ(100 - 6 - 12, rcInk.left);
    const uint32_t px = dc.Pixel(88, 40);
    EXPECT_NE(WHITE, px);
    // Equal red and blue show a grey without fixing its shade, which depends on how strongly the
    // bar is blended over the white below. The pixel is taken at x = 88, the middle of the bar's
    // 12 columns.
    EXPECT_EQ((px >> 16) & 0xFF, px & 0xFF) << "grey";
}

} // namespace
