// The root's painting, part, button, check, editing and popup operations
// that need no grid window: the DrawText flags, the part sizes and margins,
// the outer number text, the pressed and check bits, the print background,
// the edited values stored as text and the popup list's base sizes.
#include <gtest/gtest.h>

#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/frame/edit_hot_key.h"
#include "toolkit/grid/cells/grid_cell_ex.h"

#include <functional>

namespace {

// Right and bottom edges are exclusive, so the last pixel inside is (39, 19). The size must stay
// equal to the fixture's bitmap, because pixels are read back up to that corner.
const RECT g_rcPartsCell = {0, 0, 40, 20};

// A cell with the paint context of a 40 x 20 cell in a memory DC.
struct CPartsFixture
{
    // A new memory DC holds only a 1 x 1 monochrome bitmap, so nothing useful can be painted until
    // the constructor has selected the real one.
    CPartsFixture() : hDC(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 40;
        // The negative height makes the bitmap top-down, with row 0 at the top, and 32 bits per
        // pixel let GetPixel give back the exact RGB values that were painted.
        bmi.bmiHeader.biHeight = -20;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, nullptr, nullptr, 0);
        // The previous bitmap is kept because it has to go back into the DC before the fixture's
        // own bitmap can be deleted.
        hOld = ::SelectObject(hDC, hBitmap);
        dc.Attach(hDC);
        // This known starting colour lets a test prove that a call painted nothing: the pixel
        // still reads RGB(1, 2, 3).
        dc.FillSolidRect(&g_rcPartsCell, RGB(1, 2, 3));
    }
    ~CPartsFixture()
    {
        // The CDC must let go of the handle first. Its own destructor runs after this body and
        // would otherwise delete a DC that DeleteDC has already freed.
        dc.Detach();
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hDC);
    }
    // The fixture owns the DC and the bitmap; the CDC member only borrows the DC handle between
    // Attach and Detach.
    HDC hDC;
    HBITMAP hBitmap;
    HGDIOBJ hOld;
    CDC dc;
};

TEST(GridCellParts, DrawTextFlagsFromTheStyleWords)
{
    struct
    {
        DWORD dwStyle, dwStyleEx, dwPaint;
        // Each switch asks for one group of flags: horizontal alignment, vertical alignment, and
        // the rest. With style 0, all three give the full set, while dropping bOther leaves just
        // DT_VCENTER. DT_NOCLIP stands outside the groups: the last row has all three switches off
        // and still expects it.
        bool bHorz, bVert, bOther;
        // DT_LEFT and DT_TOP are both 0, so the rows for styles 0x1 and 0x10 can only expect 0,
        // the same answer as when no group is asked for.
        UINT nFlags;
    } rows[] = {
        {0, 0, 0, true, true, true, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER},
        {0, 0, 0, true, true, false, DT_VCENTER},
        {0x2, 0, 0, true, false, false, DT_RIGHT},
        {0x3, 0, 0, true, false, false, DT_CENTER},
        {0x1, 0, 0, true, false, false, 0},
        {0x3, 0, 0, false, false, false, 0},
        {0x10, 0, 0, false, true, false, 0},
        {0x20, 0, 0, false, true, false, DT_BOTTOM},
        {0x30, 0, 0, false, true, false, DT_VCENTER},
        {0x8, 0x10, 0, false, false, true, DT_NOPREFIX | DT_WORDBREAK | DT_END_ELLIPSIS},
        {0, 0x400000, 0, false, false, true, DT_NOPREFIX},
        // Printing: unclipped and never cut with an ellipsis.
        {0x8, 0, EGCPF_PRINT_PREVIEW, false, false, true, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP},
        {0, 0, EGCPF_PRINTING, false, false, false, DT_NOCLIP},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << std::hex << row.dwStyle << " " << row.dwStyleEx << " " << row.nFlags);
        CExtGridCell cell;
        // The second argument removes bits, and the added ones survive it. Clearing everything
        // drops the bits a new cell starts with, so the style word is exactly the row's value.
        cell.ModifyStyle(row.dwStyle, 0xFFFFFFFF);
        cell.ModifyStyleEx(row.dwStyleEx, 0xFFFFFFFF);
        EXPECT_EQ(row.nFlags,
                  cell.QueryDrawTextFlags(0, 0, 0, 0, 0, 0, 0x200, row.dwPaint, row.bHorz, row.bVert, row.bOther));
        // Both queries must agree for every row, so a change to the flags of one has to reach the
        // other.
        EXPECT_EQ(row.nFlags,
                  cell.QueryValueAlignClass(0, 0, 0, 0, 0, 0, 0x200, row.dwPaint, row.bHorz, row.bVert, row.bOther));
    }
    // Measuring multi-line text without wrapping drops the word break.
    CExtGridCell cell;
    // The flags are passed by reference and edited in place. The first call must leave them alone,
    // so the second starts from the same value and the style bit alone explains the difference.
    UINT nFlags = DT_WORDBREAK | DT_CALCRECT;
    cell.AdjustTextMeasureFlags(nFlags, 0, 0, 0, 0, 0, 0, 0x200);
    EXPECT_EQ(UINT(DT_WORDBREAK | DT_CALCRECT), nFlags);
    cell.ModifyStyleEx(EGCSEX_MULTILINE_NO_WRAP);
    cell.AdjustTextMeasureFlags(nFlags, 0, 0, 0, 0, 0, 0, 0x200);
    EXPECT_EQ(UINT(DT_CALCRECT), nFlags);
}

TEST(GridCellParts, ArrowSizesMarginsAndOuterNumber)
{
    CPartsFixture fixture;
    const RECT& rc = g_rcPartsCell;
    struct
    {
        DWORD dwStyle;
        // The types decide whether an arrow has room. The sort arrow measures 14 with row type -1
        // or 1 and nothing at 0, 0. The focus arrow measures 12 when one of the two types is
        // non-zero, and also nothing at 0, 0.
        INT nColType, nRowType;
        // Dropping the focus arrow takes both paint bits together: EGCPF_PRINTER alone or
        // EGCPF_NO_FOCUS_ARROW alone still measures 12. The sort arrow keeps its 14 even with both
        // bits set.
        DWORD dwPaint;
        LONG nSort, nFocus;
    } rows[] = {
        {EGCS_SORT_ARROW, 0, -1, 0, 14, 0},
        {EGCS_SORT_ARROW, 0, 0, 0, 0, 0},
        {EGCS_FOCUS_ARROW_ROOM, -1, 0, 0, 0, 12},
        {EGCS_FOCUS_ARROW_FOCUSED, 1, 0, 0, 0, 12},
        {EGCS_FOCUS_ARROW_ROOM, 0, 0, 0, 0, 0},
        // Printing drops the focus-arrow strip only when asked to.
        {EGCS_FOCUS_ARROW_ROOM, 0, 1, EGCPF_PRINTER, 0, 12},
        {EGCS_FOCUS_ARROW_ROOM | EGCS_SORT_ARROW, 0, 1, EGCPF_PRINTER | EGCPF_NO_FOCUS_ARROW, 14, 0},
        {EGCS_FOCUS_ARROW_ROOM, 0, 1, EGCPF_NO_FOCUS_ARROW, 0, 12},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << std::hex << row.dwStyle << " " << row.nColType << " " << row.nRowType);
        CExtGridCell cell;
        cell.ModifyStyle(row.dwStyle);
        // The area word is derived from the same two types, so the arguments of the measuring
        // calls cannot contradict each other.
        const DWORD dwArea = GridHitFlagsFromAreaTypes(row.nColType, row.nRowType);
        const CSize sizeSort = cell.MeasureSortArrow(nullptr, fixture.dc, 0, 0, 0, 0, row.nColType, row.nRowType, rc,
                                                     rc, rc, dwArea, row.dwPaint);
        const CSize sizeFocus = cell.MeasureFocusArrow(nullptr, fixture.dc, 0, 0, 0, 0, row.nColType, row.nRowType, rc,
                                                       rc, rc, dwArea, row.dwPaint);
        // Both arrows are square, so one number in the row serves as width and height.
        EXPECT_EQ(CSize(row.nSort, row.nSort), sizeSort);
        EXPECT_EQ(CSize(row.nFocus, row.nFocus), sizeFocus);
    }
    // The item number: a row header shows its row, any other its column.
    CExtGridCell cell;
    CString strText;
    // Numbers are zero-based inside and one-based in the text. Here column 4 and row 9 are passed:
    // column type -1 gives 9 + 1 = "10", and row type -1 below gives 4 + 1 = "5".
    cell.GetOuterNumberText(strText, nullptr, fixture.dc, 0, 0, 4, 9, -1, 0, rc, rc, rc, 0x104, 0);
    EXPECT_STREQ("10", strText);
    cell.GetOuterNumberText(strText, nullptr, fixture.dc, 0, 0, 4, 9, 0, -1, rc, rc, rc, 0x101, 0);
    EXPECT_STREQ("5", strText);
    CRect rcMargins;
    // The rectangle carries four separate edge widths, not a position: 2 at the left and right, 0
    // at the top and bottom. The next call reuses the variable, so each call must set all four
    // edges and not add to them.
    cell.GetTextMargins(rcMargins, nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0);
    EXPECT_EQ(CRect(2, 0, 2, 0), rcMargins);
    cell.GetContentMargins(rcMargins, nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0);
    EXPECT_EQ(CRect(1, 1, 1, 1), rcMargins);
    // No check kind measures nothing; a check box measures as the theme's
    // box.
    EXPECT_EQ(CSize(0, 0),
              cell.MeasureCheck(false, false, true, nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0));
    cell.ModifyStyle(EGCS_CHK_CHECK);
    CSize sizeGlyph;
    // The glyph's size depends on the theme, so it serves as an upper bound for the measured check
    // box instead of a fixed number.
    cell.MeasureCheckGlyph(sizeGlyph, &fixture.dc, nullptr);
    const CSize sizeCheck =
        cell.MeasureCheck(false, false, true, nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0);
    EXPECT_GT(sizeCheck.cx, 0);
    EXPECT_LE(sizeCheck.cx, sizeGlyph.cx);
    EXPECT_LE(sizeCheck.cy, sizeGlyph.cy);
}

TEST(GridCellParts, ContentOfHiddenCellsAndThePrintBackground)
{
    CPartsFixture fixture;
    const RECT& rc = g_rcPartsCell;
    CTestGridCell cell;
    // Undefined, then defined, empty and invisible: the base content answers
    // true for every hidden state.
    EXPECT_TRUE(cell.PaintContent(rc, nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0));
    // Setting the text makes the cell defined, which is why the undefined case has to be tried
    // before this line.
    cell.SetText("a");
    EXPECT_FALSE(cell.PaintContent(rc, nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0));
    for (DWORD dwHidden : {EGCSEX_EMPTY, EGCSEX_INVISIBLE})
    {
        cell.ModifyStyleEx(dwHidden);
        EXPECT_TRUE(cell.PaintContent(rc, nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0));
        // The bit is taken off again so that the next pass tests its own hidden state alone.
        cell.ModifyStyleEx(0, dwHidden);
    }
    // An empty rectangle counts as painted; on screen the grid paints its
    // own background; printing fills with colour 9, else colour 0.
    CExtGridCellEx cellEx;
    // Only the width is zero here (5 to 5) while the height is 4, so one missing dimension is
    // enough to count as empty.
    const RECT rcEmpty = {5, 5, 5, 9};
    EXPECT_TRUE(
        cellEx.PaintBackground(nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rcEmpty, rcEmpty, rc, 0x200, EGCPF_PRINTER));
    // No colour has been set yet, so even a printing call has nothing to fill with and answers
    // false.
    EXPECT_FALSE(cellEx.PaintBackground(nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, EGCPF_PRINTER));
    cellEx.SetBackColorAt(0, RGB(200, 0, 0));
    EXPECT_FALSE(cellEx.PaintBackground(nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0));
    EXPECT_EQ(RGB(1, 2, 3), fixture.dc.GetPixel(10, 10));
    // A marker colour goes into the DC before the fill; reading it back afterwards proves that
    // painting restores the DC's background colour.
    const COLORREF clrBk = fixture.dc.SetBkColor(RGB(7, 7, 7));
    EXPECT_TRUE(cellEx.PaintBackground(nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, EGCPF_PRINTER));
    EXPECT_EQ(RGB(200, 0, 0), fixture.dc.GetPixel(10, 10));
    EXPECT_EQ(RGB(7, 7, 7), fixture.dc.GetBkColor());
    // Colour 0 is still set, so the blue pixel shows that colour 9 wins when both exist. Reading
    // the last pixel also shows that the fill reaches the far corner.
    cellEx.SetBackColorAt(9, RGB(0, 0, 200));
    EXPECT_TRUE(cellEx.PaintBackground(nullptr, fixture.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, EGCPF_PRINT_PREVIEW));
    EXPECT_EQ(RGB(0, 0, 200), fixture.dc.GetPixel(39, 19));
    fixture.dc.SetBkColor(clrBk);
}

TEST(GridCellParts, PressedAndCheckBits)
{
    // A pressed bit changes only on a cell that has the button; the answer
    // is the old word.
    struct
    {
        DWORD dwHas;
        INT nButton;
        // Up and down share a single has-button bit but keep separate pressed bits, so pressing
        // one must not mark the other.
        DWORD dwPressed;
    } rows[] = {
        {EGCS_BUTTON_ELLIPSIS, CExtGridCell::BUTTON_ELLIPSIS, EGCS_PRESSED_ELLIPSIS},
        {EGCS_BUTTON_DROPDOWN, CExtGridCell::BUTTON_DROPDOWN, EGCS_PRESSED_DROPDOWN},
        {EGCS_BUTTON_UPDOWN, CExtGridCell::BUTTON_UP, EGCS_PRESSED_UP},
        {EGCS_BUTTON_UPDOWN, CExtGridCell::BUTTON_DOWN, EGCS_PRESSED_DOWN},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.nButton);
        CExtGridCell cell;
        // 0x40000000 is the style word of a new cell. Without the button the call returns it and
        // changes nothing.
        EXPECT_EQ(0x40000000u, cell.SetButtonPressed(row.nButton, true));
        EXPECT_EQ(0x40000000u, cell.GetStyle());
        cell.ModifyStyle(row.dwHas);
        EXPECT_EQ(0x40000000u | row.dwHas, cell.SetButtonPressed(row.nButton, true));
        EXPECT_EQ(0x40000000u | row.dwHas | row.dwPressed, cell.GetStyle());
        cell.SetButtonPressed(row.nButton, false);
        EXPECT_EQ(0x40000000u | row.dwHas, cell.GetStyle());
    }
    const RECT rc = {0, 0, 1, 1};
    // Check states: a check box takes all three, a radio button keeps its
    // kind and refuses the third; a cell without a check kind takes none.
    struct
    {
        DWORD dwKind;
        INT nCheck;
        bool bAnswer;
        // The third state is not an extra bit: it swaps the kind from EGCS_CHK_CHECK to
        // EGCS_CHK_INDETERMINATE and sets EGCS_CHECKED. Going back to 0 must therefore restore the
        // kind as well as clear the checked bit.
        DWORD dwCheckBits;
    } checks[] = {
        {0, 1, false, 0},
        {EGCS_CHK_CHECK, 1, true, EGCS_CHK_CHECK | EGCS_CHECKED},
        {EGCS_CHK_CHECK | EGCS_CHECKED, 0, true, EGCS_CHK_CHECK},
        {EGCS_CHK_CHECK, 2, true, EGCS_CHK_INDETERMINATE | EGCS_CHECKED},
        {EGCS_CHK_INDETERMINATE | EGCS_CHECKED, 0, true, EGCS_CHK_CHECK},
        {EGCS_CHK_RADIO, 1, true, EGCS_CHK_RADIO | EGCS_CHECKED},
        {EGCS_CHK_RADIO | EGCS_CHECKED, 2, false, EGCS_CHK_RADIO | EGCS_CHECKED},
        {EGCS_CHK_CHECK, 3, false, EGCS_CHK_CHECK},
    };
    for (const auto& row : checks)
    {
        SCOPED_TRACE(testing::Message() << std::hex << row.dwKind << " " << row.nCheck);
        CExtGridCell cell;
        cell.ModifyStyle(row.dwKind);
        EXPECT_EQ(row.bAnswer, cell.SetCheckState(row.nCheck, nullptr, 0, 0, 0, 0, rc, rc));
        EXPECT_EQ(row.dwCheckBits, cell.GetStyle() & (EGCS_CHK_MASK | EGCS_CHECKED));
        // An accepted state makes a new cell defined, even when that state is 0; a refused one
        // leaves it undefined.
        EXPECT_EQ(!row.bAnswer, cell.IsUndefined());
    }
}

TEST(GridCellParts, EditedValuesBecomeText)
{
    const RECT rc = {0, 0, 1, 1};
    CTestGridCell cell;
    CString strText;
    struct
    {
        // The flag is passed on as the last argument of the apply call and decides whether the
        // value is stored at all.
        std::function<void(CExtGridCell&, bool)> fnApply;
        const char* pszText;
    } rows[] = {
        {[&](CExtGridCell& c, bool b) { c.ApplyEditedText(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, "abc", b); },
         "abc"},
        {[&](CExtGridCell& c, bool b) { c.ApplyEditedInteger(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, -42, b); },
         "-42"},
        {[&](CExtGridCell& c, bool b) {
             // The address is packed with its first part in the highest byte: C0, A8, 0A, 01 read
             // as 192, 168, 10, 1.
             c.ApplyEditedIPAddress(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0xC0A80A01, b);
         },
         "192.168.10.1"},
        // Whole seconds, half a second rounding away from zero.
        {[&](CExtGridCell& c, bool b) {
             // A COleDateTimeSpan counts in days, so seconds are divided by 86400. Here -1.4
             // seconds becomes -1, where rounding down would give -2; below, 1.5 becomes 2, where
             // truncation would give 1.
             c.ApplyEditedDuration(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, COleDateTimeSpan(-1.4 / 86400.0), b);
         },
         "-1"},
        {[&](CExtGridCell& c, bool b) {
             c.ApplyEditedDuration(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, COleDateTimeSpan(1.5 / 86400.0), b);
         },
         "2"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.pszText);
        // Resetting the text for each row keeps the previous row's result from passing as this
        // one's.
        cell.SetText("before");
        row.fnApply(cell, false);
        cell.GetText(strText);
        EXPECT_STREQ("before", strText);
        row.fnApply(cell, true);
        cell.GetText(strText);
        EXPECT_STREQ(row.pszText, strText);
    }
    // The hot key's text is the accelerator's display text.
    ACCEL accel = {FVIRTKEY | FCONTROL, 'S', 0};
    // The low word 0x0053 is the key 'S' and the high word 0x0009 is FVIRTKEY | FCONTROL (1 + 8),
    // the same combination as the ACCEL above.
    cell.ApplyEditedHotKey(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x00090053, true);
    cell.GetText(strText);
    EXPECT_STREQ(KeyCombinationToText(accel), strText);
    // SetTextWithContext is SetText.
    cell.SetTextWithContext("ctx", false, &accel);
    cell.GetText(strText);
    EXPECT_STREQ("ctx", strText);
    // The editor is read-only for a read-only cell; the colours stay its own.
    bool bReadOnly = false, bHidden = false;
    // COLORREF(-1) is no real RGB colour, so it works as a marker: if the query wrote a colour of
    // its own, the checks below would show it.
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    cell.ModifyStyle(EGCS_READ_ONLY);
    cell.QueryEditorTextOptions(nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0x200, bReadOnly, bHidden, clrBack, clrText);
    EXPECT_TRUE(bReadOnly);
    EXPECT_FALSE(bHidden);
    EXPECT_EQ(COLORREF(-1), clrBack);
    EXPECT_EQ(COLORREF(-1), clrText);
}

} // namespace
