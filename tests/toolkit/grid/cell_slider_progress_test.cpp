// The progress cell (fill fraction, its texts, the plain bar's pixels, the
// text over the bar, the themed chunks) and the slider cells (layout and
// extent, stepping, the Alt keys) without a grid window.
#include <gtest/gtest.h>

#include "tests/support/progress_ranges.h"
#include "tests/toolkit/theme/fake_visual_style.h"
#include "toolkit/grid/cells/grid_cell_progress.h"
#include "toolkit/grid/cells/grid_cell_slider.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// A white 32-bit off-screen surface.
class CProgressSurface
{
public:
    // Creates the bitmap and a memory DC and selects the one into the other, so the tests paint
    // with GDI and read the pixels straight from m_pBits.
    CProgressSurface(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        // A negative height makes the bitmap top-down, so row y starts at m_pBits[y * m_cx]. With
        // a positive height the rows would be stored bottom first and At would read the mirror
        // image.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel is exactly one DWORD and the rows need no padding, which the index in
        // At relies on.
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        // The DC's former bitmap is kept, because the destructor must select it back before it
        // deletes ours.
        m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
        m_dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
    }
    // The order matters: a bitmap cannot be deleted while it is selected into a DC. The handle is
    // detached from m_dc before DeleteDC, so the CDC destructor does not delete it a second time.
    ~CProgressSurface()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
        ::DeleteDC(m_dc.Detach());
        ::DeleteObject(m_hBitmap);
    }
    CDC& DC() { return m_dc; }
    // GDI may batch its drawing, so the batch is flushed before the bits are read directly.
    // Coordinates are not checked and must lie on the surface.
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD dw = m_pBits[y * m_cx + x];
        // A DIB pixel is 0x00RRGGBB and a COLORREF 0x00BBGGRR, so red and blue change places.
        // RGB(200, 0, 0) is stored as 0x00C80000; GetBValue picks the 200 out of it and puts it
        // back as red.
        return RGB(GetBValue(dw), GetGValue(dw), GetRValue(dw));
    }
    // How many pixels of a colour lie in [x0, x1) x [y0, y1).
    int Count(COLORREF clr, int x0, int y0, int x1, int y1) const
    {
        // The right and bottom ends are excluded, so neighbouring areas can be counted without a
        // pixel being taken twice.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y) == clr ? 1 : 0;
        return n;
    }

private:
    int m_cx, m_cy;
    DWORD* m_pBits = nullptr;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    CDC m_dc;
};

// Paints without a grid window: the grid pointer is null, the positions are zero, and the cell
// rectangle serves for all the rectangles asked for.
void PaintProgress(const CExtGridCellProgress& cell, CDC& dc, const RECT& rcCell)
{
    cell.PaintText(rcCell, nullptr, dc, 0, 0, 0, 0, 0, 0, rcCell, rcCell, rcCell, 0, 0);
}

// Passed as both bar colours, which leaves a single flat colour, so the bar can be measured by
// counting exact matches.
constexpr COLORREF kBar = RGB(200, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(GridCellProgress, BarFillsItsFractionAndStaysInsideTheCell)
{
    // Cell (10, 10)-(110, 50) on a 120 x 60 surface; the bar is filled with
    // one colour inside its 3D edge.
    struct Row
    {
        const char* pszName;
        LONG nLower, nUpper, nPos;
        BYTE nFlags;
        // The bar less one pixel of edge on each side. For 50 % the bar runs from x 10 to 60 and y
        // 10 to 50, so the flat part is (11, 11)-(59, 49), 48 x 38 pixels. Vertical bars grow
        // upwards from the bottom, and 150 % fills no more than the cell.
        CRect rcFilled; // inside the edge; empty: no bar
    };
    const Row rows[] = {
        {"50 %", 0, 100, 50, 0, CRect(11, 11, 59, 49)},
        {"reversed", 0, 100, 50, CExtGridCellProgress::kReversed, CRect(61, 11, 109, 49)},
        {"vertical", 0, 100, 50, CExtGridCellProgress::kVertical, CRect(11, 31, 109, 49)},
        {"lower equals upper", 40, 40, 40, 0, CRect()},
        {"150 %", 0, 100, 150, 0, CRect(11, 11, 109, 49)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        CExtGridCellProgress cell;
        cell.SetRange(row.nLower, row.nUpper);
        cell.SetPos(row.nPos);
        cell.SetProgressFlags(row.nFlags);
        cell.SetBarColors(kBar, kBar);
        CProgressSurface surface(120, 60);
        PaintProgress(cell, surface.DC(), CRect(10, 10, 110, 50));
        const int nFilled = surface.Count(kBar, 0, 0, 120, 60);
        // A range whose ends are equal has no fraction to show, so nothing may be painted, not
        // even the edge; the whole surface must still be white.
        if (row.rcFilled.IsRectEmpty())
        {
            EXPECT_EQ(0, nFilled);
            EXPECT_EQ(120 * 60, surface.Count(kWhite, 0, 0, 120, 60));
            continue;
        }
        // The count over the whole surface and the count inside the expected rectangle are both
        // compared with its area. Together they prove that the fill is complete and that none of
        // it lies elsewhere.
        EXPECT_EQ(row.rcFilled.Width() * row.rcFilled.Height(), nFilled);
        EXPECT_EQ(row.rcFilled.Width() * row.rcFilled.Height(),
                  surface.Count(kBar, row.rcFilled.left, row.rcFilled.top, row.rcFilled.right, row.rcFilled.bottom));
        // Nothing outside the cell is touched.
        EXPECT_EQ(120 * 10, surface.Count(kWhite, 0, 0, 120, 10));
        EXPECT_EQ(120 * 10, surface.Count(kWhite, 0, 50, 120, 60));
        EXPECT_EQ(10 * 40, surface.Count(kWhite, 0, 10, 10, 50));
        EXPECT_EQ(10 * 40, surface.Count(kWhite, 110, 10, 120, 50));
    }
}

TEST(GridCellProgress, TextModesAndFraction)
{
    CExtGridCellProgress cell;
    // The leading blanks are there to be trimmed: the shown texts below begin with "Lote" in every
    // mode that includes the cell's text.
    cell.SetText("  Lote");
    cell.SetPos(150);
    // The fraction is not limited to 1. Only the painting stops at the cell's edge, so the text
    // can still say 150%.
    EXPECT_DOUBLE_EQ(1.5, cell.GetFillFraction());
    // Indexed by the text mode: nothing, the cell's text, the percent, the position, and the text
    // followed by either of the two numbers.
    const char* const expected[] = {"", "Lote", "150%", "150", "Lote 150%", "Lote 150"};
    for (int nMode = 0; nMode < 6; ++nMode)
    {
        cell.SetTextMode(nMode);
        CString strText;
        cell.GetProgressText(strText);
        EXPECT_STREQ(expected[nMode], strText) << nMode;
    }
    // Equal ends would mean a division by zero, so the fraction is taken as 0 although the
    // position is still 150.
    cell.SetRange(7, 7);
    cell.SetTextMode(CExtGridCellProgress::kTextPercent);
    CString strText;
    cell.GetProgressText(strText);
    EXPECT_STREQ("0%", strText);

    // Ordered by fraction, not by text; the string order breaks ties.
    CExtGridCellProgress low, high;
    // The texts are ordered against the positions, "z" at 20 and "a" at 80, so a comparison by
    // text alone would give the opposite signs.
    low.SetText("z");
    low.SetPos(20);
    high.SetText("a");
    high.SetPos(80);
    EXPECT_LT(low.Compare(0, high, 0, 0, 0), 0);
    EXPECT_GT(high.Compare(0, low, 0, 0, 0), 0);
    high.SetPos(20);
    // Both fractions are 20 % now, so the texts decide and "z" comes after "a".
    EXPECT_GT(low.Compare(0, high, 0, 0, 0), 0);
    // The text is stored as given; an undefined cell stays undefined.
    CExtGridCellProgress undefinedCell;
    undefinedCell.ResetValue();
    undefinedCell.SetText("x");
    EXPECT_TRUE(undefinedCell.IsUndefined());
    // The style is present without being set here, so a progress cell refuses the in-place editor
    // by default.
    EXPECT_NE(0u, undefinedCell.GetStyle() & EGCS_NO_INPLACE_CONTROL);
}

TEST(GridCellProgress, PercentIsExactAtEveryPosition)
{
    // Every position of a range, whole ranges whose ends are far apart
    // (the difference overflows 32 bits) and a reversed range.
    struct Range
    {
        LONG nLower, nUpper;
    };
    const Range ranges[] = {{0, 100}, {-50, 50}, {200, 300}, {100, 0}, {LONG_MIN, LONG_MAX}};
    CExtGridCellProgress cell;
    cell.SetTextMode(CExtGridCellProgress::kTextPercent);
    for (const Range& range : ranges)
    {
        cell.SetRange(range.nLower, range.nUpper);
        for (int nPercent = 0; nPercent <= 100; ++nPercent)
        {
            // Widened before the subtraction: from LONG_MIN to LONG_MAX the span is 4294967295,
            // which does not fit a 32-bit LONG.
            const long long nSpan = static_cast<long long>(range.nUpper) - range.nLower;
            // The first position at or past nPercent of the way.
            const long long nRounding = nSpan > 0 ? 99 : -99;
            // Adding 99 before dividing by 100 rounds away from the lower end, and a reversed
            // range needs -99 for the same effect. At 1 % of the widest range, (4294967295 + 99) /
            // 100 = 42949673, the first whole step not below 1 %. The reversed range at 30 % gives
            // (-3000 - 99) / 100 = -30, so position 70. The sum lies between the two ends, so the
            // cast loses nothing.
            cell.SetPos(static_cast<LONG>(range.nLower + (nSpan * nPercent + nRounding) / 100));
            CString strText;
            cell.GetProgressText(strText);
            CString strExpected;
            strExpected.Format("%d%%", nPercent);
            EXPECT_STREQ(strExpected, strText) << range.nLower << ".." << range.nUpper << " at " << nPercent;
        }
    }
}

// Every range of the table, the wide ones included: the plain bar's fill
// along its middle row (its 3D edge takes a pixel at each end) and the
// percent shown. A position far past a narrow range shows its real percent,
// never one wrapped to a negative number.
TEST(GridCellProgress, WideRangesFillTheirShareAndShowTheirPercent)
{
    for (const test_support::ProgressRangeCase& c : test_support::kProgressRanges)
    {
        SCOPED_TRACE(c.name);
        CExtGridCellProgress cell;
        cell.SetRange(c.nLower, c.nUpper);
        cell.SetPos(c.nPos);
        cell.SetBarColors(kBar, kBar);
        cell.SetTextMode(CExtGridCellProgress::kTextPercent);
        CString strText;
        cell.GetProgressText(strText);
        CString strExpected;
        strExpected.Format("%d%%", c.nPercent);
        EXPECT_STREQ(strExpected, strText);
        // The percent is switched off before painting, because its glyphs would cover bar pixels
        // along the row that is counted.
        cell.SetTextMode(CExtGridCellProgress::kTextNone);
        CProgressSurface surface(120, 60);
        PaintProgress(cell, surface.DC(), CRect(10, 10, 110, 50));
        // A single row, y 30, across the 100 pixels of the cell's width. The 2 passed below allows
        // for the edge pixel at each end of the bar, which does not have the bar's colour.
        const int nFilled = surface.Count(kBar, 10, 30, 110, 31);
        EXPECT_TRUE(test_support::FillIsDue(c, 100, nFilled, 2)) << nFilled << " of 100";
    }

    struct Outside
    {
        LONG nLower, nUpper, nPos;
        const char* pszText;
    };
    // The percent needs more than 32 bits. In the first row 2147483647 steps of a range of 1 make
    // 2147483647 * 100 = 214748364700. In the last the distance alone is 4294967295, and times 100
    // it is 429496729500.
    const Outside outside[] = {{0, 1, LONG_MAX, "214748364700%"},
                               {0, 100, LONG_MIN, "2147483648%"},
                               {LONG_MIN, LONG_MIN + 1, LONG_MAX, "429496729500%"}};
    for (const Outside& f : outside)
    {
        CExtGridCellProgress cell;
        cell.SetRange(f.nLower, f.nUpper);
        cell.SetPos(f.nPos);
        cell.SetTextMode(CExtGridCellProgress::kTextPercent);
        CString strText;
        cell.GetProgressText(strText);
        EXPECT_STREQ(f.pszText, strText) << f.nLower << ".." << f.nUpper << " at " << f.nPos;
        // The combined mode must show the same digits as the percent alone, so its path is checked
        // with the same large numbers.
        cell.SetText("Lote");
        cell.SetTextMode(CExtGridCellProgress::kTextCellAndPercent);
        cell.GetProgressText(strText);
        EXPECT_STREQ((std::string("Lote ") + f.pszText).c_str(), strText);
    }
}

TEST(GridCellProgress, TextOnBarColourOnlyOverTheBar)
{
    // Both text colours differ from each other, from the bar and from the white ground, so each
    // count below can belong to one thing only.
    constexpr COLORREF kText = RGB(0, 0, 0), kOnBar = RGB(0, 160, 0);
    CExtGridCellProgress cell;
    cell.ModifyStyle(EGCS_TA_HORZ_CENTER);
    cell.SetPos(50);
    cell.SetBarColors(kBar, kBar);
    cell.SetTextColors(kText, kOnBar);
    cell.SetTextMode(CExtGridCellProgress::kTextPercent);
    CProgressSurface surface(220, 40);
    // The cell is 200 wide, so half of it ends at 10 + 100 = 110, which is also the middle where
    // the centred text lies. The text is therefore cut by the bar's end and needs both colours.
    const CRect rcCell(10, 5, 210, 35);
    PaintProgress(cell, surface.DC(), rcCell);
    // The bar ends at x 110; the centred "50%" straddles it.
    EXPECT_GT(surface.Count(kOnBar, 10, 5, 110, 35), 0);
    EXPECT_EQ(0, surface.Count(kOnBar, 110, 0, 220, 40));
    // Only the presence of the colours is asked for, as the number of glyph pixels depends on the
    // font.
    EXPECT_GT(surface.Count(kText, 110, 5, 210, 35), 0);
    // The area leaves out the bar's one-pixel edge, whose colours are not those of the text.
    EXPECT_EQ(0, surface.Count(kText, 11, 6, 109, 34));

    // In the bar only: no text outside it at all.
    cell.SetTextInBar(true);
    // A new surface, because the first one still holds the text painted outside the bar.
    CProgressSurface inBar(220, 40);
    PaintProgress(cell, inBar.DC(), rcCell);
    EXPECT_EQ(0, inBar.Count(kText, 110, 0, 220, 40));
    EXPECT_EQ(0, inBar.Count(kOnBar, 110, 0, 220, 40));
    EXPECT_GT(inBar.Count(kOnBar, 10, 5, 110, 35), 0);
}

TEST(GridCellProgress, ThemedChunksFromTheVisualStyle)
{
    fake_visual_style::Scope scope(true);
    // The entry points are the shared paint manager's, so the replaced function is what the cell's
    // own theme queries reach.
    CExtUxTheme::EntryPoints& ep = g_PaintManager.m_UxTheme.m_entryPoints;
    // Property 2411 answers 8 and any other 2. These become the chunk's length and the gap after
    // it, which gives the step of 10 expected below. The lambda captures nothing, as it must
    // convert to a plain function pointer.
    ep.pfnGetThemeMetric = [](HTHEME, HDC, int, int, int nProp, int* pnValue) -> HRESULT WINAPI {
        *pnValue = nProp == 2411 ? 8 : 2;
        return S_OK;
    };
    CExtGridCellProgress cell;
    cell.SetPos(50);
    CProgressSurface surface(120, 40);
    PaintProgress(cell, surface.DC(), CRect(0, 0, 100, 20));
    const std::vector<fake_visual_style::DrawnPart>& drawn = fake_visual_style::Scope::Drawn();
    // Must be an ASSERT: the first entry is read right after it, and at least one chunk has to
    // follow the track.
    ASSERT_GE(drawn.size(), 2u);
    // The track comes first and covers the whole cell, so that the chunks are drawn over it. The
    // loop below starts at 1 to pass it by.
    EXPECT_EQ(L"PROGRESS", drawn[0].strClass);
    EXPECT_EQ(1, drawn[0].nPart);
    EXPECT_EQ(CRect(0, 0, 100, 20), drawn[0].rc);
    // Chunks of 8 every 10 pixels from the bar's start (3 in), clipped to
    // the cell less 3; the last one reaches past the bar's end (47).
    std::vector<LONG> lefts;
    for (size_t i = 1; i < drawn.size(); ++i)
    {
        EXPECT_EQ(3, drawn[i].nPart);
        EXPECT_EQ(CRect(3, 3, 97, 17), drawn[i].rcClip);
        lefts.push_back(drawn[i].rc.left);
    }
    // A chunk is drawn when it begins before the bar's end: 43 is below 47, while the next would
    // begin at 53.
    EXPECT_EQ((std::vector<LONG>{3, 13, 23, 33, 43}), lefts);
    // No plain bar over the themed one.
    EXPECT_EQ(0, surface.Count(g_PaintManager->GetColor(COLOR_HIGHLIGHT), 0, 0, 120, 40));
}

// ---- slider cells --------------------------------------------------------------------

TEST(GridCellInplaceSlider, LayoutAndExtent)
{
    struct Row
    {
        const char* pszName;
        ULONG nTotal, nPage, nPos;
        INT nButtons, nSliderWidth;
        // The highest position the slider can reach. Without buttons it is the whole range; with
        // them it is the range less the page, so 100 and 10 give 90. A page that covers the range
        // leaves 0.
        ULONG nExtent;
        CRect rcThumb, rcBefore, rcAfter; // empty: the part is empty
    };
    // A 100 x 20 cell at the origin; the thumb is MulDiv(track, page, total)
    // long (at least 6) and moves by MulDiv(track - thumb, pos, extent).
    const Row rows[] = {
        {"no buttons, page 10", 100, 10, 50, 0, 0, 100, CRect(45, 0, 55, 20), CRect(0, 0, 45, 20),
         CRect(55, 0, 100, 20)},
        {"buttons 16, page 10", 100, 10, 90, 16, 0, 90, CRect(77, 0, 84, 20), CRect(16, 0, 77, 20), CRect()},
        {"page 0: thumb as long as a button", 100, 0, 0, 16, 0, 100, CRect(16, 0, 32, 20), CRect(),
         CRect(32, 0, 84, 20)},
        {"page 0 and no buttons: thumb 6", 50, 0, 50, 0, 0, 50, CRect(94, 0, 100, 20), CRect(0, 0, 94, 20), CRect()},
        {"page covers the range: no thumb", 100, 100, 0, 0, 0, 0, CRect(), CRect(), CRect()},
        {"slider 40 at the right end", 100, 10, 0, 0, 40, 100, CRect(60, 0, 66, 20), CRect(), CRect(66, 0, 100, 20)},
    };
    // Worked from the second row: the track is 100 - 2 * 16 = 68 long, the thumb MulDiv(68, 10,
    // 100) = 7 after rounding, and its shift MulDiv(61, 90, 90) = 61. It starts at 16 + 61 = 77
    // and ends at 84, against the second button.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        CExtGridCellInplaceSlider cell;
        cell.SetScrollTotalRange(row.nTotal);
        cell.SetScrollPageSize(row.nPage);
        cell.SetButtonExtentH(row.nButtons);
        cell.SetSliderExtentH(row.nSliderWidth);
        cell.SetScrollPos(row.nPos);
        EXPECT_EQ(row.nExtent, cell.GetScrollExtent());
        // CalcSliderLayout fills one rectangle for each part, so the array must have kPartCount
        // entries.
        RECT parts[CExtGridCellInplaceSlider::kPartCount];
        cell.CalcSliderLayout(CRect(0, 0, 100, 20), parts);
        // A slider width of 0 means the whole cell. Any other width is measured from the right
        // end, and what remains on the left is the text part.
        const int nSlider = row.nSliderWidth != 0 ? row.nSliderWidth : 100;
        EXPECT_EQ(CRect(100 - nSlider, 0, 100, 20), CRect(parts[CExtGridCellInplaceSlider::kPartSlider]));
        EXPECT_EQ(CRect(0, 0, 100 - nSlider, 20).Width(), CRect(parts[CExtGridCellInplaceSlider::kPartText]).Width());
        EXPECT_EQ(CRect(100 - nSlider + row.nButtons, 0, 100 - row.nButtons, 20),
                  CRect(parts[CExtGridCellInplaceSlider::kPartTrack]));
        // CRect compares coordinates, so a part expected to be empty must come back as all zeros;
        // an empty rectangle at some other place would fail.
        EXPECT_EQ(row.rcThumb, CRect(parts[CExtGridCellInplaceSlider::kPartThumb]));
        EXPECT_EQ(row.rcBefore, CRect(parts[CExtGridCellInplaceSlider::kPartPageBefore]));
        EXPECT_EQ(row.rcAfter, CRect(parts[CExtGridCellInplaceSlider::kPartPageAfter]));
        // The fixed rectangles fit because both rows with buttons use 16 pixels and let the slider
        // fill the cell.
        if (row.nButtons != 0)
        {
            EXPECT_EQ(CRect(0, 0, 16, 20), CRect(parts[CExtGridCellInplaceSlider::kPartArrowFirst]));
            EXPECT_EQ(CRect(84, 0, 100, 20), CRect(parts[CExtGridCellInplaceSlider::kPartArrowSecond]));
        }
    }

    // Vertical: the slider at the bottom, the thumb moving down.
    CExtGridCellInplaceSlider vertical;
    vertical.ModifyStyleEx(EGCSEX_SLIDER_VERTICAL);
    vertical.SetScrollTotalRange(100);
    vertical.SetScrollPageSize(10);
    vertical.SetScrollPos(100);
    RECT parts[CExtGridCellInplaceSlider::kPartCount];
    // The thumb is MulDiv(100, 10, 100) = 10 long and at position 100 of 100 moves the full 90, so
    // it ends exactly at the bottom.
    vertical.CalcSliderLayout(CRect(0, 0, 20, 100), parts);
    EXPECT_EQ(CRect(0, 90, 20, 100), CRect(parts[CExtGridCellInplaceSlider::kPartThumb]));
}

TEST(GridCellInplaceSlider, SteppingTextAndValue)
{
    CExtGridCellInplaceSlider cell;
    cell.SetScrollTotalRange(100);
    cell.SetScrollPageSize(10);
    cell.SetButtonExtentH(16);
    // One step below the end: with buttons the extent is 100 - 10 = 90, so the first increment
    // succeeds and the second is refused without moving.
    cell.SetScrollPos(89);
    EXPECT_TRUE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(90u, cell.GetScrollPos());
    EXPECT_FALSE(cell.CanIncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_FALSE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    cell.SetScrollPos(0);
    EXPECT_FALSE(cell.DecrementValue(nullptr, 0, 0, 0, 0));

    // The text shown is the display text; editing starts from the position.
    cell.SetScrollPos(42);
    cell.SetText("volume");
    CString strText;
    cell.GetText(strText);
    EXPECT_STREQ("volume", strText);
    cell.GetTextForEditing(strText);
    EXPECT_STREQ("42", strText);
    // Typed text is limited by the total range of 100 and not by the extent of 90 that stops the
    // stepping, so "250" ends at 100.
    cell.ApplyEditedText(nullptr, nullptr, 0, 0, 0, 0, 0, 0, CRect(), CRect(), CRect(), "250", true);
    EXPECT_EQ(100u, cell.GetScrollPos());
    // Lowering the range lowers the position first.
    EXPECT_EQ(100u, cell.SetScrollTotalRange(30));
    // The setter answered the former range, 100, and the position was pulled from 100 down to the
    // new end.
    EXPECT_EQ(30u, cell.GetScrollPos());
    cell.ResetValue();
    cell.GetText(strText);
    EXPECT_STREQ("", strText);
    EXPECT_EQ(0u, cell.GetScrollTotalRange());
}

TEST(GridCellInplaceSlider, AltKeys)
{
    // The key state belongs to the thread and would leak into later tests, so it is saved here and
    // restored at the end. The checks in between are EXPECTs, which do not leave the test early
    // and so never skip the restore.
    BYTE saved[256];
    ::GetKeyboardState(saved);
    BYTE keys[256];
    std::copy(saved, saved + 256, keys);
    // The high bit of an entry means that the key is down. Ctrl and Shift are cleared so that keys
    // held during the run cannot change the outcome.
    keys[VK_MENU] = 0x80;
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    // A page step that would pass an end is not shortened but dropped: 5 - 10 and 95 + 10 leave
    // the position where it was. The arrows move by 1, Home and End go straight to the ends.
    struct Row
    {
        UINT nKey;
        ULONG nFrom, nTo;
    };
    // Range 100, page 10, no buttons: extent 100.
    const Row rows[] = {
        {VK_PRIOR, 50, 40}, {VK_PRIOR, 5, 5},    {VK_NEXT, 50, 60},   {VK_NEXT, 95, 95}, {VK_END, 3, 100},
        {VK_HOME, 70, 0},   {VK_RIGHT, 99, 100}, {VK_DOWN, 100, 100}, {VK_LEFT, 1, 0},   {VK_UP, 0, 0},
    };
    for (const Row& row : rows)
    {
        CExtGridCellInplaceSlider cell;
        cell.SetScrollTotalRange(100);
        cell.SetScrollPageSize(10);
        cell.SetScrollPos(row.nFrom);
        // The key counts as handled even when the position cannot move, as with the up arrow at 0.
        EXPECT_TRUE(cell.OnCellSysKey(nullptr, true, row.nKey, 1, 0)) << row.nKey;
        EXPECT_EQ(row.nTo, cell.GetScrollPos()) << row.nKey << " from " << row.nFrom;
    }
    // Read-only cells and Ctrl leave the position to the base.
    CExtGridCellInplaceSlider readOnly;
    readOnly.SetScrollTotalRange(100);
    readOnly.ModifyStyle(EGCS_READ_ONLY);
    readOnly.OnCellSysKey(nullptr, true, VK_END, 1, 0);
    // End would have moved a writable cell to 100, so a position of 0 shows that read-only blocked
    // the key.
    EXPECT_EQ(0u, readOnly.GetScrollPos());
    ::SetKeyboardState(saved);
}

TEST(GridCellSlider, ValueDefaultsAndNoEditorWhenReadOnly)
{
    CExtGridCellSlider cell;
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    // A new slider already holds a 32-bit integer 0 and not an empty variant, so its value can be
    // read before anything is set.
    EXPECT_EQ(VT_I4, var.vt);
    EXPECT_EQ(0, var.lVal);
    EXPECT_EQ(1, cell.GetLineSize());
    EXPECT_EQ(20, cell.GetPageSize());
    EXPECT_EQ(0, cell.GetRangeMin());
    EXPECT_EQ(100, cell.GetRangeMax());
    cell.ApplyEditedInteger(nullptr, nullptr, 0, 0, 0, 0, 0, 0, CRect(), CRect(), CRect(), 37, true);
    EXPECT_EQ(37, cell.GetInt32Value());
    cell.ModifyStyle(EGCS_READ_ONLY);
    // Null means that no editor is opened. The cell could be changed just above, so the refusal
    // comes from the read-only style.
    EXPECT_EQ(nullptr, cell.OnBeginEdit(nullptr, nullptr, 0, 0, 0, 0, 0, 0, CRect(), CRect(), CRect()));

    // Assign from another class restores the defaults.
    cell.SetLineSize(5);
    CExtGridCellVariant other;
    other.AssignInt32(3);
    cell.Assign(other);
    EXPECT_EQ(1, cell.GetLineSize());
}

} // namespace
