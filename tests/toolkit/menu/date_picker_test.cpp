// The month calendar's data and geometry: locale names in two languages,
// the month grids (first cell and blank cells by month, first day of the
// week, adjacent-day style and block position, at both ends of the
// calendar), the metric floors, the automatic dimensions, the buttons'
// places, the selection notifications, and the painted look read back
// through WM_PRINT.
#include "date_picker_test_support.h"

#include "popup_test_support.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace date_picker_test;
using test_support::PumpPending;

class DatePicker : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_host.Open()); }
    void TearDown() override
    {
        if (m_picker.GetSafeHwnd() != nullptr)
            m_picker.DestroyWindow();
        m_host.DestroyWindow();
    }
    bool CreatePicker(DWORD dwStyle = CExtDatePickerWnd::DPS_DEFAULT, int nColumns = 1, int nRows = 1,
                      const CRect& rc = CRect(10, 10, 600, 460), DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE)
    {
        return m_picker.Create(&m_host, rc, 100, nColumns, nRows, nColumns, nRows, dwWindowStyle, dwStyle);
    }
    // The index of the first cell with a date, and how many cells are blank.
    static void CellFacts(const CExtDatePickerWnd::MONTH_INFO& month, COleDateTime& dtFirstCell, int& nFirstDated,
                          int& nBlank)
    {
        dtFirstCell = month.m_arrCells[0].m_dt;
        nFirstDated = -1;
        nBlank = 0;
        for (int i = 0; i < 42; ++i)
        {
            const bool bDated = month.m_arrCells[i].m_dt.GetStatus() == COleDateTime::valid;
            if (!bDated)
                ++nBlank;
            else if (nFirstDated < 0)
                nFirstDated = i;
        }
    }

    Host m_host;
    TestPicker m_picker;
};

TEST_F(DatePicker, NamesAndFirstDayComeFromTheLocale)
{
    struct Case
    {
        WORD nLang;
        const char* pszMarch;
        const char* pszMonday;
    };
    const Case cases[] = {{kLangPortugueseBrazil, "mar\xE7o", "se"}, {kLangEnglishUS, "March", "Mo"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszMarch);
        PinnedLocale locale(c.nLang);
        CExtDatePickerWnd picker;
        CString s;
        picker.GetMonthName(s, 3);
        EXPECT_STREQ(c.pszMarch, s);
        picker.GetMonthName(s, 3, true);
        CString sUpper(c.pszMarch);
        sUpper.MakeUpper();
        EXPECT_STREQ(sUpper, s);
        picker.GetDayName(s, 1);
        EXPECT_STREQ(c.pszMonday, s) << "cut to two characters";
        EXPECT_EQ(6, picker.GetFirstDayOfWeek()) << "Sunday in both";
        picker.GetMonthName(s, 13);
        EXPECT_TRUE(s.IsEmpty());
    }
}

TEST_F(DatePicker, DefaultsAndButtonTexts)
{
    CExtDatePickerWnd picker;
    EXPECT_EQ(DWORD(0x1E17), picker.GetDatePickerStyle());
    COleDateTime b, e;
    picker.GetSelection(b, e);
    EXPECT_EQ(COleDateTime::null, b.GetStatus());
    EXPECT_EQ(COleDateTime::null, e.GetStatus());
    CSize sizeMin, sizeMax, sizeCur;
    picker.GetDimensions(&sizeMin, &sizeMax, &sizeCur);
    EXPECT_EQ(CSize(1, 1), sizeMin);
    EXPECT_EQ(CSize(1, 1), sizeMax);
    CString s;
    picker.GetButtonText(s, CExtDatePickerWnd::BUTTON_NONE);
    EXPECT_STREQ("None", s);
    picker.GetButtonText(s, CExtDatePickerWnd::BUTTON_TODAY);
    EXPECT_STREQ("Today", s);
    picker.GetButtonText(s, 3);
    EXPECT_TRUE(s.IsEmpty());
    // The default picker: one month with "Today" and without "None".
    ASSERT_TRUE(CreatePicker());
    EXPECT_EQ(1, m_picker.GetMonthCount());
    EXPECT_FALSE(m_picker.GetButtonRect(CExtDatePickerWnd::BUTTON_TODAY).IsRectEmpty());
    EXPECT_TRUE(m_picker.GetButtonRect(CExtDatePickerWnd::BUTTON_NONE).IsRectEmpty());
}

// The grids of months against the calendar (the expected first cells were
// worked out apart from the code, from the proleptic Gregorian calendar).
TEST_F(DatePicker, MonthGrids)
{
    PinnedLocale locale(kLangEnglishUS);
    const DWORD kNoEnds = CExtDatePickerWnd::DPS_DEFAULT & ~CExtDatePickerWnd::DPS_ADJACENT_AT_ENDS;
    struct Case
    {
        const char* name;
        int nYear, nMonth;
        int nFirstDay; // 0 Monday .. 6 Sunday
        DWORD dwStyle;
        int nColumns;
        int nBlock;
        COleDateTime dtFirstCell; // of the block, null when blank
        int nFirstDated;          // index of the first cell with a date
        int nBlank;
    };
    const Case cases[] = {
        {"March 2024, Sunday first", 2024, 3, 6, kNoEnds, 1, 0, Date(2024, 2, 25), 0, 0},
        {"March 2024, Monday first", 2024, 3, 0, kNoEnds, 1, 0, Date(2024, 2, 26), 0, 0},
        {"September 2024 starts on the first day: a week earlier", 2024, 9, 6, kNoEnds, 1, 0, Date(2024, 8, 25), 0, 0},
        // Adjacent days at the ends only: three months across.
        {"first of three blocks", 2024, 3, 6, CExtDatePickerWnd::DPS_DEFAULT, 3, 0, Date(2024, 2, 25), 0, 6},
        {"middle block", 2024, 3, 6, CExtDatePickerWnd::DPS_DEFAULT, 3, 1, NullDate(), 1, 12},
        {"last block", 2024, 3, 6, CExtDatePickerWnd::DPS_DEFAULT, 3, 2, NullDate(), 3, 3},
        {"middle block without the ends rule", 2024, 3, 6, kNoEnds, 3, 1, Date(2024, 3, 31), 0, 0},
        // 1 January 100 was a Friday: five blank cells before it.
        {"January 100", 100, 1, 6, CExtDatePickerWnd::DPS_DEFAULT, 1, 0, NullDate(), 5, 5},
        {"February 100, Monday first", 100, 2, 0, CExtDatePickerWnd::DPS_DEFAULT, 1, 0, Date(100, 1, 25), 0, 0},
        // 1 December 9999 is a Wednesday; the grid ends in year 10000.
        {"December 9999", 9999, 12, 6, CExtDatePickerWnd::DPS_DEFAULT, 1, 0, Date(9999, 11, 28), 0, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_picker.m_nFirstDay = c.nFirstDay;
        ASSERT_TRUE(CreatePicker(c.dwStyle, c.nColumns, 1));
        m_picker.SetCurrentDate(Date(c.nYear, c.nMonth, 17), false);
        ASSERT_EQ(c.nColumns, m_picker.GetMonthCount());
        const CExtDatePickerWnd::MONTH_INFO* pMonth = m_picker.GetMonthAt(c.nBlock);
        ASSERT_NE(nullptr, pMonth);
        COleDateTime dtFirst;
        int nFirstDated = -1, nBlank = 0;
        CellFacts(*pMonth, dtFirst, nFirstDated, nBlank);
        EXPECT_EQ(c.dtFirstCell.GetStatus(), dtFirst.GetStatus());
        if (c.dtFirstCell.GetStatus() == COleDateTime::valid)
        {
            EXPECT_TRUE(c.dtFirstCell == dtFirst) << dtFirst.Format("%Y-%m-%d");
        }
        EXPECT_EQ(c.nFirstDated, nFirstDated);
        EXPECT_EQ(c.nBlank, nBlank);
        // Consecutive days, each on its weekday column.
        for (int i = 1; i < 42; ++i)
        {
            const COleDateTime& a = pMonth->m_arrCells[i - 1].m_dt;
            const COleDateTime& b = pMonth->m_arrCells[i].m_dt;
            if (a.GetStatus() == COleDateTime::valid && b.GetStatus() == COleDateTime::valid)
            {
                EXPECT_EQ(1.0, double(b - a)) << i;
            }
            if (b.GetStatus() == COleDateTime::valid)
            {
                EXPECT_EQ((i % 7 + c.nFirstDay + 1) % 7 + 1, b.GetDayOfWeek()) << i;
            }
        }
        m_picker.DestroyWindow();
    }
}

TEST_F(DatePicker, TheLastMonthIsDecember9999)
{
    ASSERT_TRUE(CreatePicker(CExtDatePickerWnd::DPS_DEFAULT, 2, 1));
    m_picker.SetCurrentDate(Date(9999, 12, 5), false);
    EXPECT_TRUE(Date(9999, 11, 1) == m_picker.GetCurrentDate()) << "November 9999 first";
    ASSERT_EQ(2, m_picker.GetMonthCount()) << "exactly the two blocks";
    EXPECT_EQ(11, m_picker.GetMonthAt(0)->m_nMonth);
    EXPECT_EQ(12, m_picker.GetMonthAt(1)->m_nMonth);
    COleDateTime dtFirst, dtLast;
    m_picker.GetDisplayedRange(dtFirst, dtLast);
    EXPECT_TRUE(Date(9999, 11, 1) == dtFirst);
    EXPECT_TRUE(Date(9999, 12, 31) == dtLast);
    // A rebuild keeps exactly one block per place.
    m_picker.UpdateDatePicker(true, true, false);
    EXPECT_EQ(2, m_picker.GetMonthCount());
    // An ordinary range ends on the last day of the last month.
    m_picker.SetCurrentDate(Date(2024, 1, 31), false);
    m_picker.GetDisplayedRange(dtFirst, dtLast);
    EXPECT_TRUE(Date(2024, 1, 1) == dtFirst);
    EXPECT_TRUE(Date(2024, 2, 29) == dtLast);
    EXPECT_TRUE(m_picker.EnsureVisible(Date(2024, 5, 3), false));
    EXPECT_TRUE(Date(2024, 5, 3) == m_picker.GetCurrentDate()) << "its month shown first";
    EXPECT_EQ(5, m_picker.GetMonthAt(0)->m_nMonth);
    EXPECT_FALSE(m_picker.EnsureVisible(NullDate(), false));
}

TEST_F(DatePicker, MetricFloorsAndAutomaticDimensions)
{
    // A font too small for the floors: a month is 143 by 125 pixels.
    CFont fontTiny;
    fontTiny.CreatePointFont(10, "MS Sans Serif");
    ASSERT_TRUE(CreatePicker(CExtDatePickerWnd::DPS_DEFAULT | CExtDatePickerWnd::DPS_AUTO_DIMENSIONS));
    m_picker.SetFont(&fontTiny, FALSE);
    m_picker.ModifyDatePickerStyle(0, CExtDatePickerWnd::DPS_BOLD_CAPTION, false);
    EXPECT_EQ(CSize(143, 125), m_picker.GetMonthSize());
    m_picker.SetFont(nullptr, FALSE);
    m_picker.ModifyDatePickerStyle(CExtDatePickerWnd::DPS_BOLD_CAPTION, 0, false);

    m_picker.SetDimensions(1, 1, 3, 2, false);
    struct Case
    {
        CSize sizeFor; // the window is made as large as CalcSize of this
        int nExtra;    // pixels added to both sides
        CSize sizeExpected;
    };
    const Case cases[] = {
        {CSize(2, 1), 0, CSize(2, 1)},    {CSize(2, 1), -1, CSize(1, 1)},
        {CSize(3, 2), 0, CSize(3, 2)},    {CSize(3, 2), 500, CSize(3, 2)}, // never beyond the maximum
        {CSize(1, 1), -100, CSize(1, 1)},                                  // never below the minimum
    };
    for (const Case& c : cases)
    {
        const CSize size = m_picker.CalcSize(c.sizeFor) + CSize(c.nExtra, c.nExtra);
        m_picker.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CSize sizeCurrent;
        m_picker.GetDimensions(nullptr, nullptr, &sizeCurrent);
        EXPECT_EQ(c.sizeExpected, sizeCurrent) << c.sizeFor.cx << "x" << c.sizeFor.cy << " " << c.nExtra;
        EXPECT_EQ(sizeCurrent.cx * sizeCurrent.cy, m_picker.GetMonthCount());
    }
    // Without automatic dimensions the picker goes back to the minimum.
    m_picker.ModifyDatePickerStyle(CExtDatePickerWnd::DPS_AUTO_DIMENSIONS, 0, false);
    CSize sizeCurrent;
    m_picker.GetDimensions(nullptr, nullptr, &sizeCurrent);
    EXPECT_EQ(CSize(1, 1), sizeCurrent);
}

TEST_F(DatePicker, ButtonsAreCentredTenPixelsApart)
{
    ASSERT_TRUE(CreatePicker(CExtDatePickerWnd::DPS_DEFAULT | CExtDatePickerWnd::DPS_BUTTON_NONE));
    const CRect rcToday = m_picker.GetButtonRect(CExtDatePickerWnd::BUTTON_TODAY);
    const CRect rcNone = m_picker.GetButtonRect(CExtDatePickerWnd::BUTTON_NONE);
    const CRect rcOuter = m_picker.GetOuterRect();
    EXPECT_EQ(m_picker.GetButtonSize(), rcToday.Size());
    // Ten pixels apart for an even width (the pair is placed from the
    // centre by half widths).
    EXPECT_EQ(rcToday.right + 10 - rcToday.Width() % 2, rcNone.left) << "Today left of None";
    EXPECT_EQ(rcToday.top, rcNone.top);
    EXPECT_LE(std::abs((rcToday.left + rcNone.right) - (rcOuter.left + rcOuter.right)), 2) << "the pair centred";
    EXPECT_GE(rcToday.top, m_picker.GetMonthsRect().bottom);
    EXPECT_LE(rcToday.bottom, rcOuter.bottom);
    // One button sits in the middle.
    m_picker.ModifyDatePickerStyle(CExtDatePickerWnd::DPS_BUTTON_TODAY, 0, false);
    const CRect rcAlone = m_picker.GetButtonRect(CExtDatePickerWnd::BUTTON_NONE);
    EXPECT_TRUE(m_picker.GetButtonRect(CExtDatePickerWnd::BUTTON_TODAY).IsRectEmpty());
    EXPECT_LE(std::abs((rcAlone.left + rcAlone.right) - (rcOuter.left + rcOuter.right)), 1);
}

// Every SetSelection change is reported (not final); the same days again are
// not; normalizing swaps a reversed range; removing the range style
// collapses the selection to its begin.
TEST_F(DatePicker, SelectionNotifications)
{
    ASSERT_TRUE(CreatePicker(CExtDatePickerWnd::DPS_DEFAULT | CExtDatePickerWnd::DPS_MULTIPLE_SELECTION));
    m_host.m_notices.clear();
    m_picker.SetSelection(Date(2024, 3, 9), Date(2024, 3, 4), true, false);
    m_picker.SetSelection(Date(2024, 3, 4), Date(2024, 3, 9), false, false);
    COleDateTime b, e;
    m_picker.GetSelection(b, e);
    EXPECT_TRUE(b == Date(2024, 3, 4) && e == Date(2024, 3, 9)) << "swapped";
    ASSERT_EQ(1u, m_host.m_notices.size()) << "the same days again send nothing";
    EXPECT_FALSE(m_host.m_notices[0].bFinal);
    EXPECT_TRUE(m_host.m_notices[0].bCloseParent);
    EXPECT_TRUE(m_picker.IsDateSelected(Date(2024, 3, 6)));
    EXPECT_TRUE(m_picker.IsDateSelected(Date(2024, 3, 9)));
    EXPECT_TRUE(m_picker.IsDateSelected(COleDateTime(2024, 3, 3, 23, 59, 59) + COleDateTimeSpan(0.6 / 86400.0)))
        << "half a second counts as equal";
    EXPECT_FALSE(m_picker.IsDateSelected(COleDateTime(2024, 3, 3, 23, 59, 58)));
    EXPECT_FALSE(m_picker.IsDateSelected(Date(2024, 3, 10)));
    m_picker.ModifyDatePickerStyle(CExtDatePickerWnd::DPS_MULTIPLE_SELECTION, 0, false);
    m_picker.GetSelection(b, e);
    EXPECT_TRUE(b == Date(2024, 3, 4) && e == Date(2024, 3, 4));
    m_picker.SelectionClear(false);
    m_picker.GetSelection(b, e);
    EXPECT_EQ(COleDateTime::null, b.GetStatus());
    EXPECT_EQ(2u, m_host.m_notices.size());
    // The time of day is dropped.
    m_picker.SetSelection(COleDateTime(2024, 3, 5, 13, 30, 0), COleDateTime(2024, 3, 5, 18, 0, 0), false, false);
    m_picker.GetSelection(b, e);
    EXPECT_EQ(0, b.GetHour());
}

// ---------------------------------------------------------------------------
// The look, printed into a 32-bit surface.

class DatePickerLook : public DatePicker
{
protected:
    void Print(popup_test::DibTarget& target)
    {
        target.Clear(0x123456);
        m_picker.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(target.GetSafeHdc()), PRF_CLIENT);
        ::GdiFlush();
    }
    int CountInRect(const popup_test::DibTarget& target, const CRect& rc, COLORREF clr)
    {
        const uint32_t rgb = (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += target.Pixel(x, y) == rgb ? 1 : 0;
        return n;
    }
};

TEST_F(DatePickerLook, TodayFramedSelectionFilledAdjacentDaysGrey)
{
    ASSERT_TRUE(CreatePicker());
    m_picker.SetCurrentDate(Date(2024, 3, 1), false);
    m_picker.SetSelection(Date(2024, 3, 20), Date(2024, 3, 20), false, false);
    CRect rcClient;
    m_picker.GetClientRect(&rcClient);
    popup_test::DibTarget target(rcClient.Width(), rcClient.Height());
    Print(target);

    const CRect rcToday = CellOf(m_picker, Date(2024, 3, 14));
    ASSERT_FALSE(rcToday.IsRectEmpty());
    const COLORREF clrMark = RGB(128, 0, 0);
    // The one-pixel frame: every pixel of its edges, none inside.
    EXPECT_EQ(2 * rcToday.Width() + 2 * rcToday.Height() - 4, CountInRect(target, rcToday, clrMark));
    EXPECT_EQ(0, CountInRect(target, CellOf(m_picker, Date(2024, 3, 13)), clrMark));

    const COLORREF clrSelected = g_PaintManager->GetColor(1001, &m_picker);
    const CRect rcSelected = CellOf(m_picker, Date(2024, 3, 20));
    EXPECT_GT(CountInRect(target, rcSelected, clrSelected), rcSelected.Width() * rcSelected.Height() / 2);
    EXPECT_EQ(0, CountInRect(target, CellOf(m_picker, Date(2024, 3, 21)), clrSelected));

    // A day of February in the first row is drawn in the grey text colour,
    // a day of March in the normal one.
    const CExtDatePickerWnd::MONTH_INFO* pMonth = m_picker.GetMonthAt(0);
    ASSERT_EQ(2, pMonth->m_arrCells[0].m_dt.GetMonth());
    const COLORREF clrGrey = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrText = g_PaintManager->GetColor(COLOR_BTNTEXT, &m_picker);
    EXPECT_GT(CountInRect(target, pMonth->m_arrCells[0].m_rcCell, clrGrey), 0);
    EXPECT_EQ(0, CountInRect(target, pMonth->m_arrCells[0].m_rcCell, clrText));
    const CRect rcMarch5 = CellOf(m_picker, Date(2024, 3, 5));
    EXPECT_GT(CountInRect(target, rcMarch5, clrText), 0);
    EXPECT_EQ(0, CountInRect(target, rcMarch5, clrGrey));
}

// The arrows at the limits are grey, and a right-to-left window trades the
// two glyphs so that each still points outward: the printed picture of the
// arrows is the same as in a left-to-right picker.
TEST_F(DatePickerLook, ArrowsGreyAtTheLimitsAndSwappedRightToLeft)
{
    ASSERT_TRUE(CreatePicker());
    m_picker.SetCurrentDate(Date(100, 1, 1), false);
    CRect rcClient;
    m_picker.GetClientRect(&rcClient);
    popup_test::DibTarget target(rcClient.Width(), rcClient.Height());
    Print(target);
    const CExtDatePickerWnd::MONTH_INFO* pMonth = m_picker.GetMonthAt(0);
    const CRect rcPrev = pMonth->m_rcPrevArrow;
    const CRect rcNext = pMonth->m_rcNextArrow;
    const COLORREF clrGrey = g_PaintManager->GetColor(COLOR_BTNSHADOW, &m_picker);
    const COLORREF clrText = g_PaintManager->GetColor(COLOR_BTNTEXT, &m_picker);
    EXPECT_GT(CountInRect(target, rcPrev, clrGrey), 0) << "January 100: no month before";
    EXPECT_EQ(0, CountInRect(target, rcPrev, clrText));
    EXPECT_GT(CountInRect(target, rcNext, clrText), 0);
    m_picker.SetCurrentDate(Date(9999, 12, 1), false);
    Print(target);
    EXPECT_GT(CountInRect(target, rcNext, clrGrey), 0) << "December 9999: no month after";

    m_picker.SetCurrentDate(Date(2024, 3, 1), false);
    Print(target);
    const int W = rcClient.Width();
    auto mirror = [W](const CRect& rc) { return CRect(W - rc.right, rc.top, W - rc.left, rc.bottom); };
    // Which way a glyph points: the side of its box where most of its
    // pixels lie (a triangle is heavy at its base).
    auto skew = [&clrText](const popup_test::DibTarget& t, const CRect& rc) {
        const uint32_t rgb = (GetRValue(clrText) << 16) | (GetGValue(clrText) << 8) | GetBValue(clrText);
        long nSum = 0, nCount = 0, nMin = rc.right, nMax = rc.left;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (t.Pixel(x, y) == rgb)
                {
                    nSum += x;
                    ++nCount;
                    nMin = std::min<long>(nMin, x);
                    nMax = std::max<long>(nMax, x);
                }
        if (nCount == 0)
            return 0;
        const long nTwiceOffset = 2 * nSum - nCount * (nMin + nMax);
        return nTwiceOffset > 0 ? 1 : nTwiceOffset < 0 ? -1 : 0;
    };
    const int nLeft = skew(target, rcPrev);
    const int nRight = skew(target, rcNext);
    ASSERT_NE(0, nLeft);
    EXPECT_EQ(-nLeft, nRight) << "the two arrows point apart";

    TestPicker pickerRtl;
    ASSERT_TRUE(pickerRtl.Create(&m_host, CRect(10, 10, 600, 460), 101, 1, 1, 1, 1, WS_CHILD | WS_VISIBLE,
                                 CExtDatePickerWnd::DPS_DEFAULT));
    pickerRtl.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    pickerRtl.SetCurrentDate(Date(2024, 3, 1), false);
    popup_test::DibTarget targetRtl(rcClient.Width(), rcClient.Height());
    targetRtl.Clear(0x123456);
    // The window mirrors its painting; so does its print.
    ::SetLayout(targetRtl.GetSafeHdc(), LAYOUT_RTL);
    pickerRtl.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(targetRtl.GetSafeHdc()), PRF_CLIENT);
    ::SetLayout(targetRtl.GetSafeHdc(), 0);
    ::GdiFlush();
    // The previous-month arrow is now on the right and points right.
    EXPECT_EQ(nRight, skew(targetRtl, mirror(rcPrev)));
    EXPECT_EQ(nLeft, skew(targetRtl, mirror(rcNext)));
    pickerRtl.DestroyWindow();
}

} // namespace
