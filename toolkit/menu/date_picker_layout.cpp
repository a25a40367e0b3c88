// The month calendar's geometry and look: the metrics measured from the
// fonts and the locale, the placement of the calendar and its buttons, the
// month blocks with their 42 day cells, and the painting through the
// installed paint manager.
#include "toolkit/menu/date_picker_wnd.h"
#include "toolkit/menu/menu_internal.h"

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

using ext_menu_detail::IsValidDate;

namespace {

// The extent depends on the font selected into the DC at the time of the call, so callers select
// the font first. DT_CALCRECT draws nothing and grows the empty rectangle to the single line's
// size.
CSize MeasureText(CDC& dc, const CString& sText)
{
    CRect rc(0, 0, 0, 0);
    ExtDrawText(dc.GetSafeHdc(), sText, sText.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE);
    return rc.Size();
}

// Works on a copy of the rectangle, so callers can pass constant layout rectangles. Font, text
// colour and background mode come from the DC.
void DrawText(CDC& dc, const CString& sText, const RECT& rcText, UINT nFormat)
{
    CRect rc(rcText);
    ExtDrawText(dc.GetSafeHdc(), sText, sText.GetLength(), &rc, nFormat);
}

// The Gregorian calendar repeats every 400 years to the weekday; days that
// the framework's dates cannot hold are computed in a year shifted by it.
constexpr int kCalendarCycleYears = 400;

} // namespace

// ---------------------------------------------------------------------------
// Fonts and metrics

void CExtDatePickerWnd::MakeFont(CFont& font, bool bBold) const
{
    // Releases the font from an earlier call, so the same CFont can be filled again.
    font.DeleteObject();
    LOGFONT lf = {};
    HFONT hFont = QueryFont();
    // A missing font, or a handle that GetObject cannot read, falls back to the stock GUI font, so
    // lf is filled in before the weight is changed.
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof lf, &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // The weight is only ever raised. Without the flag the base font's own weight stays, so a base
    // font that is already bold gives a bold result either way.
    if (bBold)
        lf.lfWeight = FW_BOLD;
    font.CreateFontIndirect(&lf);
}

void CExtDatePickerWnd::CreateMonthListFont(CFont& font) const
{
    MakeFont(font, (m_dwDatePickerStyle & DPS_BOLD_MONTH_LIST) != 0);
}

// The date is ignored here, so one style bit decides the weight of all days. PaintDayCell calls
// this for each cell it draws and passes the cell's date.
void CExtDatePickerWnd::CreateDayFont(CFont& font, const COleDateTime&) const
{
    MakeFont(font, (m_dwDatePickerStyle & DPS_BOLD_DAYS) != 0);
}

void CExtDatePickerWnd::CreateCaptionFont(CFont& font, int, int) const
{
    MakeFont(font, (m_dwDatePickerStyle & DPS_BOLD_CAPTION) != 0);
}

void CExtDatePickerWnd::CreateDayNamesFont(CFont& font, int, int) const
{
    MakeFont(font, (m_dwDatePickerStyle & DPS_BOLD_DAY_NAMES) != 0);
}

// The margin follows DPS_BORDER alone, while PaintDatePicker also wants DPS_BORDER_PAINTED before
// it draws. A calendar can therefore reserve the four unscaled pixels per side without showing a
// border.
void CExtDatePickerWnd::GetBorderMargins(RECT& rcMargins) const
{
    const int n = (m_dwDatePickerStyle & DPS_BORDER) != 0 ? 4 : 0;
    rcMargins = {n, n, n, n};
}

int CExtDatePickerWnd::GetMonthHorzMargin() const
{
    return m_nMonthHorzMargin;
}

CSize CExtDatePickerWnd::GetDayCellSize() const
{
    return m_sizeDayCell;
}

CSize CExtDatePickerWnd::GetButtonSize() const
{
    return m_sizeButton;
}

CSize CExtDatePickerWnd::GetScrollButtonSize() const
{
    return m_sizeScrollButton;
}

int CExtDatePickerWnd::GetCaptionHeight() const
{
    return m_nCaptionHeight;
}

int CExtDatePickerWnd::GetDayNamesHeight() const
{
    return m_nDayNamesHeight;
}

int CExtDatePickerWnd::GetButtonAreaHeight() const
{
    return m_nButtonAreaHeight;
}

CSize CExtDatePickerWnd::GetMonthSize() const
{
    return m_sizeMonth;
}

// Each metric starts from a scaled minimum and grows to the largest text that has to fit. Results
// are gathered in locals and written to the reference parameters at the end. The DC leaves with
// its original font, which must be back in place before the local fonts are destroyed.
void CExtDatePickerWnd::CalcMetrics(CDC& dc, SIZE& sizeMonth, SIZE& sizeDayCell, SIZE& sizeButton,
                                    SIZE& sizeScrollButton, int& nCaptionHeight, int& nButtonAreaHeight,
                                    int& nDayNamesHeight, int& nMonthHorzMargin)
{
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    auto h = [pPM](int n) { return pPM->UiScale(n, 0); };
    auto v = [pPM](int n) { return pPM->UiScale(n, 1); };
    CFont fontMeasure;
    // Measures in bold as soon as one of the DPS_BOLD_ANY bits is set, because the cells share one
    // size and bold text is usually the wider.
    MakeFont(fontMeasure, (m_dwDatePickerStyle & DPS_BOLD_ANY) != 0);
    CFont* pOldFont = dc.SelectObject(&fontMeasure);

    const int M = h(11);
    int W = h(10);
    int H = v(10);
    CString sText;
    for (int nDay = 1; nDay <= 7; ++nDay)
    {
        GetDayName(sText, nDay);
        const CSize size = MeasureText(dc, sText);
        W = std::max(W, static_cast<int>(size.cx) + h(2));
        H = std::max(H, static_cast<int>(size.cy) + v(2));
    }
    CSize sizeCell(h(17), v(15));
    for (int nDay = 1; nDay <= 31; ++nDay)
    {
        sText.Format("%02d", nDay);
        const CSize size = MeasureText(dc, sText);
        sizeCell.cx = std::max(sizeCell.cx, size.cx + h(2));
        sizeCell.cy = std::max(sizeCell.cy, size.cy + v(2));
    }
    // Day names stand above the day columns, so a cell must be at least as wide as the widest
    // name. With a widest name of 20 pixels and unscaled numbers, W is 22 and the cell grows from
    // 17 to 22.
    sizeCell.cx = std::max(static_cast<int>(sizeCell.cx), W);
    CSize sizeBtn(h(47), v(18));
    for (int nButton : {BUTTON_TODAY, BUTTON_NONE})
    {
        GetButtonText(sText, nButton);
        const CSize size = MeasureText(dc, sText);
        sizeBtn.cx = std::max(sizeBtn.cx, size.cx + h(10));
        sizeBtn.cy = std::max(sizeBtn.cy, size.cy + v(6));
    }
    CSize sizeScroll(h(16), v(16));
    // The scroll arrows are Marlett glyphs, where "3" points left and "4" points right. They are
    // measured in the font PaintMonthHeader draws them with.
    dc.SelectObject(&pPM->m_FontMarlett);
    for (const char* pszGlyph : {"3", "4"})
    {
        const CSize size = MeasureText(dc, pszGlyph);
        sizeScroll.cx = std::max(sizeScroll.cx, size.cx);
        sizeScroll.cy = std::max(sizeScroll.cy, size.cy);
    }
    int CW = h(10);
    int CH = v(10);
    CFont fontMonthList;
    CreateMonthListFont(fontMonthList);
    dc.SelectObject(&fontMonthList);
    for (int nMonth = 1; nMonth <= 12; ++nMonth)
    {
        GetMonthName(sText, nMonth);
        // Four digits stand in for the year, so the width covers the longest year the calendar can
        // show, 9999.
        sText += " 0000";
        const CSize size = MeasureText(dc, sText);
        CW = std::max(CW, static_cast<int>(size.cx));
        CH = std::max(CH, static_cast<int>(size.cy));
    }
    dc.SelectObject(pOldFont);

    nMonthHorzMargin = M;
    sizeDayCell = sizeCell;
    sizeButton = sizeBtn;
    sizeScrollButton = sizeScroll;
    // The extra two pixels make up for the one pixel that LayoutRects takes off the band at top
    // and bottom. A 16 pixel arrow needs a band of 18.
    nCaptionHeight = std::max({CH, static_cast<int>(sizeScroll.cy) + 2, v(18)});
    nDayNamesHeight = std::max(H + v(2), v(16));
    nButtonAreaHeight = std::max(v(10) + static_cast<int>(sizeBtn.cy), v(30));
    // The floors of a month block are not scaled.
    sizeMonth.cx = std::max(
        std::max({7 * static_cast<int>(sizeCell.cx), W, CW + h(4) + 2 * static_cast<int>(sizeScroll.cx)}) + 2 * M, 143);
    // Six rows hold the 42 cells. With unscaled numbers and every part at its minimum the sum is
    // 16 + 6 * 15 + 18 = 124, so the floor of 125 applies; the width likewise comes to 7 * 17 + 22
    // = 141 against its floor of 143.
    sizeMonth.cy = std::max(nDayNamesHeight + 6 * static_cast<int>(sizeCell.cy) + nCaptionHeight, 125);
}

// Uses a screen DC, so it also works before the window exists, which CalcSize relies on.
void CExtDatePickerWnd::MeasureMetrics()
{
    CWindowDC dc(nullptr);
    SIZE sizeMonth, sizeCell, sizeButton, sizeScroll;
    CalcMetrics(dc, sizeMonth, sizeCell, sizeButton, sizeScroll, m_nCaptionHeight, m_nButtonAreaHeight,
                m_nDayNamesHeight, m_nMonthHorzMargin);
    m_sizeMonth = sizeMonth;
    m_sizeDayCell = sizeCell;
    m_sizeButton = sizeButton;
    m_sizeScrollButton = sizeScroll;
}

// Converts a size in months (cx columns, cy rows) to pixels. Without a window the metrics are
// measured afresh; with one the stored metrics are used as they are. For 2 by 1 months of 143 x
// 125, a border of 4 and a button area of 30, the result is 294 x 163.
CSize CExtDatePickerWnd::CalcSize(const SIZE& sizeDimensions)
{
    if (m_hWnd == nullptr)
        MeasureMetrics();
    CRect B;
    GetBorderMargins(B);
    CSize size(sizeDimensions.cx * m_sizeMonth.cx + B.left + B.right,
               sizeDimensions.cy * m_sizeMonth.cy + B.top + B.bottom);
    if ((m_dwDatePickerStyle & (DPS_BUTTON_TODAY | DPS_BUTTON_NONE)) != 0)
        size.cy += m_nButtonAreaHeight;
    return size;
}

// ---------------------------------------------------------------------------
// Layout

void CExtDatePickerWnd::RecalcLayout()
{
    // Places the calendar, the month area and the buttons from the client size and the stored
    // metrics. RebuildMonths reads the outer rectangle and the column and row counts set here, so
    // it has to run afterwards for the blocks to match.
    if (m_hWnd == nullptr)
        return;
    m_nStateFlags |= STATE_IN_LAYOUT;
    // Emptied first because an empty button rectangle is how PaintDatePicker knows that the button
    // is absent.
    m_rcOuter.SetRectEmpty();
    m_rcMonths.SetRectEmpty();
    m_rcButtonNone.SetRectEmpty();
    m_rcButtonToday.SetRectEmpty();
    CRect B;
    GetBorderMargins(B);
    const bool bButtons = (m_dwDatePickerStyle & (DPS_BUTTON_TODAY | DPS_BUTTON_NONE)) != 0;
    const int A = bButtons ? m_nButtonAreaHeight : 0;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int w = m_sizeMonth.cx;
    const int h = m_sizeMonth.cy;
    // The size test keeps unmeasured metrics from causing a division by zero; the minimum
    // dimensions are used instead.
    if ((m_dwDatePickerStyle & DPS_AUTO_DIMENSIONS) != 0 && w > 0 && h > 0)
    {
        int nColumns = (rcClient.Width() - B.left - B.right) / w;
        int nRows = (rcClient.Height() - B.top - B.bottom - A) / h;
        // The minimum is applied last, so it wins over both the available space and the maximum. A
        // client 300 wide with a border of 4 and months of 143 fits 292 / 143 = 2 columns, but a
        // minimum of 3 still gives 3 and the calendar runs past the client's right edge.
        nColumns = std::max(std::min(nColumns, m_nMaxColumns), m_nMinColumns);
        nRows = std::max(std::min(nRows, m_nMaxRows), m_nMinRows);
        m_nCurrentColumns = nColumns;
        m_nCurrentRows = nRows;
    }
    else
    {
        m_nCurrentColumns = m_nMinColumns;
        m_nCurrentRows = m_nMinRows;
    }
    CRect rcOuter = rcClient;
    rcOuter.right = rcOuter.left + m_nCurrentColumns * w + B.left + B.right;
    rcOuter.bottom = rcOuter.top + m_nCurrentRows * h + B.top + B.bottom;
    // At this point rcOuter lacks the button area, hence the A taken off the height. The offsets
    // turn negative when the calendar is larger than the client; they are then ignored so that its
    // top left corner stays visible.
    const int dx = (rcClient.Width() - rcOuter.Width()) / 2;
    const int dy = (rcClient.Height() - rcOuter.Height() - A) / 2;
    rcOuter.OffsetRect((m_dwDatePickerStyle & DPS_CENTER_HORZ) != 0 && dx > 0 ? dx : 0,
                       (m_dwDatePickerStyle & DPS_CENTER_VERT) != 0 && dy > 0 ? dy : 0);
    m_rcMonths.SetRect(rcOuter.left + B.left, rcOuter.top + B.top, rcOuter.right - B.right, rcOuter.bottom - B.bottom);
    // The button area is added only after m_rcMonths was derived, so the month area excludes it
    // and the outer rectangle covers both.
    rcOuter.bottom += A;
    m_rcOuter = rcOuter;
    if (bButtons)
    {
        // The strip starts below the bottom border margin of the months and stops one margin short
        // of the outer edge. With an area of 30 and a border of 4 it is 26 high, so a button of 18
        // goes from 4 to 22 within it.
        const CRect rcStrip(m_rcOuter.left, m_rcMonths.bottom + B.bottom, m_rcOuter.right, m_rcOuter.bottom - B.bottom);
        const int bw = m_sizeButton.cx;
        const int bh = m_sizeButton.cy;
        const int nTop = rcStrip.top + (rcStrip.Height() - bh) / 2;
        const int nBottom = rcStrip.top + (rcStrip.Height() + bh) / 2;
        const int x = m_rcOuter.left + (m_rcOuter.Width() - bw) / 2;
        const bool bToday = (m_dwDatePickerStyle & DPS_BUTTON_TODAY) != 0;
        const bool bNone = (m_dwDatePickerStyle & DPS_BUTTON_NONE) != 0;
        if (bToday && bNone)
        {
            // Ten pixels apart, the pair centred.
            const int xToday = x - bw / 2 - 5;
            const int xNone = x + bw / 2 + 5;
            m_rcButtonToday.SetRect(xToday, nTop, xToday + bw, nBottom);
            m_rcButtonNone.SetRect(xNone, nTop, xNone + bw, nBottom);
        }
        else if (bToday)
            m_rcButtonToday.SetRect(x, nTop, x + bw, nBottom);
        else
            m_rcButtonNone.SetRect(x, nTop, x + bw, nBottom);
    }
    m_nStateFlags &= static_cast<BYTE>(~STATE_IN_LAYOUT);
}

void CExtDatePickerWnd::RebuildMonths()
{
    // Replaces all month blocks, starting at the current date's month. Each block reads the
    // metrics and the column and row counts while it is constructed, so these must be final before
    // the call.
    DeleteMonths();
    int nYear = m_dtCurrentDate.GetYear();
    int nMonth = m_dtCurrentDate.GetMonth();
    if (!IsValidDate(m_dtCurrentDate))
        return;
    m_dtDisplayedBegin.SetStatus(COleDateTime::null);
    m_dtDisplayedEnd.SetStatus(COleDateTime::null);
    const int nCount = m_nCurrentColumns * m_nCurrentRows;
    // The last month may not pass December 9999: the first one moves back
    // (and is stored without a second rebuild).
    int nLastYear = nYear;
    int nLastMonth = nMonth;
    // StepMonth changes year and month in place. The last month lies nCount - 1 after the first:
    // three months from November 9999 would end in January 10000, so the loop below goes back once
    // and shows October to December.
    StepMonth(nLastYear, nLastMonth, nCount - 1);
    bool bMoved = false;
    while (nLastYear > 9999 && nYear > 100)
    {
        StepMonth(nYear, nMonth, -1);
        StepMonth(nLastYear, nLastMonth, -1);
        bMoved = true;
    }
    // Day 1 exists in every month, whereas the old day might not exist in the month moved to.
    if (bMoved)
        m_dtCurrentDate.SetDate(nYear, nMonth, 1);
    CRect B;
    GetBorderMargins(B);
    const int w = m_sizeMonth.cx;
    const int h = m_sizeMonth.cy;
    bool bEndOfTime = false;
    // Blocks run row by row: with three columns, index 4 is row 1, column 1. The year test ends
    // the loop early if the range is exhausted, which leaves grid positions without a block.
    for (int i = 0; i < nCount && nYear <= 9999; ++i)
    {
        const int nRow = i / m_nCurrentColumns;
        const int nColumn = i % m_nCurrentColumns;
        CRect rcBlock(nColumn * w, nRow * h, (nColumn + 1) * w, (nRow + 1) * h);
        rcBlock.OffsetRect(m_rcOuter.left + B.left, m_rcOuter.top + B.top);
        m_arrMonths.Add(new MONTH_INFO(nRow, nColumn, nMonth, nYear, rcBlock, this));
        if (i == 0)
            m_dtDisplayedBegin.SetDate(nYear, nMonth, 1);
        // The month after December 9999 cannot be held by the framework's dates, so the last day
        // is set directly and the step back after the loop is skipped.
        if (nMonth == 12 && nYear == 9999)
        {
            m_dtDisplayedEnd.SetDate(9999, 12, 31);
            bEndOfTime = true;
        }
        else
        {
            int nNextYear = nYear;
            int nNextMonth = nMonth;
            StepMonth(nNextYear, nNextMonth, 1);
            m_dtDisplayedEnd.SetDate(nNextYear, nNextMonth, 1);
        }
        StepMonth(nYear, nMonth, 1);
    }
    // The end holds the first day of the month after the last block, and one day less gives the
    // last day displayed without a table of month lengths. For a display ending in February 2024,
    // 1 March becomes 29 February. When no block was made the end is still null and is left alone.
    if (!bEndOfTime && IsValidDate(m_dtDisplayedEnd))
        m_dtDisplayedEnd -= COleDateTimeSpan(1, 0, 0, 0);
}

// ---------------------------------------------------------------------------
// Month blocks

CExtDatePickerWnd::MONTH_INFO::MONTH_INFO(int nRow, int nColumn, int nMonth, int nYear, const RECT& rcBlock,
                                          CExtDatePickerWnd* pPicker)
    : m_nMonth(nMonth), m_nYear(nYear), m_pPicker(pPicker), m_nRow(nRow), m_nColumn(nColumn), m_rcBlock(rcBlock)
{
    // Both steps read the picker through m_pPicker, as well as the block's position and rectangle,
    // so they run after the initializers.
    BuildCells();
    LayoutRects();
}

void CExtDatePickerWnd::MONTH_INFO::BuildCells()
{
    // The grid of a month at the ends of the framework's range (whose first
    // row starts in year 99, or whose last row ends in year 10000) is
    // computed 400 years away and moved back.
    int nShift = 0;
    if (m_nYear <= 100)
        nShift = kCalendarCycleYears;
    else if (m_nYear >= 9999)
        nShift = -kCalendarCycleYears;
    COleDateTime dtStart;
    dtStart.SetDate(m_nYear + nShift, m_nMonth, 1);
    // Converts the picker's first day of the week to the numbering GetDayOfWeek uses, so that the
    // two can be compared.
    const int nFirstDay = FrameworkDayOfWeek(m_pPicker->GetFirstDayOfWeek());
    const COleDateTimeSpan spanDay(1, 0, 0, 0);
    // A month that begins on the first day of the week gets a whole leading row from the month
    // before; otherwise the start goes back one to six days. The lead is thus 1 to 7 days, and
    // with at most 31 days of its own the month needs no more than 38 of the 42 cells.
    if (dtStart.GetDayOfWeek() == nFirstDay)
        dtStart -= COleDateTimeSpan(7, 0, 0, 0);
    else
        while (dtStart.GetDayOfWeek() != nFirstDay)
            dtStart -= spanDay;
    COleDateTime dtFirstOfMonth;
    dtFirstOfMonth.SetDate(m_nYear, m_nMonth, 1);
    const bool bAtEnds = (m_pPicker->m_dwDatePickerStyle & DPS_ADJACENT_AT_ENDS) != 0;
    const bool bFirstBlock = m_nRow == 0 && m_nColumn == 0;
    const bool bLastBlock = m_nRow == m_pPicker->m_nCurrentRows - 1 && m_nColumn == m_pPicker->m_nCurrentColumns - 1;
    COleDateTime dtShifted = dtStart;
    for (int i = 0; i < 42; ++i, dtShifted += spanDay)
    {
        DATE_INFO& cell = m_arrCells[i];
        cell.m_pPicker = m_pPicker;
        cell.m_pMonth = this;
        cell.m_dt.SetStatus(COleDateTime::null);
        // Moves the year back to the real one. For January 100 the grid is computed in January
        // 500, and its leading days in December 499 come out as year 99. Such cells keep their
        // null date, which Paint skips.
        const int nYear = dtShifted.GetYear() - nShift;
        if (nYear < 100 || nYear > 9999)
            continue;
        COleDateTime dtReal;
        // SetDate answers 0 on success, so anything else leaves the cell null.
        if (dtReal.SetDate(nYear, dtShifted.GetMonth(), dtShifted.GetDay()) != 0)
            continue;
        const bool bOwnMonth = nYear == m_nYear && dtReal.GetMonth() == m_nMonth;
        const bool bBefore = dtReal < dtFirstOfMonth;
        // Without DPS_ADJACENT_AT_ENDS each block keeps its neighbours' days. With it, leading
        // days survive in the first block only and trailing days in the last only, so no date
        // appears twice. Showing January to March, the January block keeps the end of December,
        // the March block the start of April, and February just its own days.
        if (bOwnMonth || !bAtEnds || (bLastBlock && !bBefore) || (bFirstBlock && bBefore))
            cell.m_dt = dtReal;
    }
}

void CExtDatePickerWnd::MONTH_INFO::LayoutRects()
{
    const CRect R = m_rcBlock;
    const int M = m_pPicker->GetMonthHorzMargin();
    const CSize sizeScroll = m_pPicker->GetScrollButtonSize();
    const CSize sizeCell = m_pPicker->GetDayCellSize();
    m_rcCaptionBand = R;
    m_rcCaptionBand.bottom = m_rcCaptionBand.top + m_pPicker->GetCaptionHeight();
    m_rcInnerBand = m_rcCaptionBand;
    m_rcInnerBand.DeflateRect(1, 1);
    const CRect& I = m_rcInnerBand;
    m_rcPrevArrow.SetRect(I.left, I.top, I.left + sizeScroll.cx, I.top + sizeScroll.cy);
    // The next arrow is four pixels narrower than the previous one, and the caption text takes
    // those pixels by ending at the same x. In a block from 0 to 143 with 16 pixel arrows, the
    // arrows span 1 to 17 and 130 to 142, and the text 17 to 130.
    m_rcNextArrow.SetRect(I.right - sizeScroll.cx + 4, I.top, I.right, I.top + sizeScroll.cy);
    m_rcCaptionText.SetRect(I.left + sizeScroll.cx, I.top, I.right - sizeScroll.cx + 4, I.bottom);
    m_rcDayGrid.SetRect(R.left + M, m_rcCaptionBand.bottom, R.right - M - 2, R.bottom);
    m_rcDayNames = m_rcDayGrid;
    m_rcDayNames.bottom = m_rcDayNames.top + m_pPicker->GetDayNamesHeight();
    // The names take the top of the grid, so this must follow their placement and precede the
    // cells, which are positioned from the grid's new top.
    m_rcDayGrid.top = m_rcDayNames.bottom;
    for (int i = 0; i < 42; ++i)
    {
        const int r = i / 7;
        const int c = i % 7;
        m_arrCells[i].m_rcCell.SetRect(m_rcDayGrid.left + c * sizeCell.cx, m_rcDayGrid.top + r * sizeCell.cy,
                                       m_rcDayGrid.left + (c + 1) * sizeCell.cx,
                                       m_rcDayGrid.top + (r + 1) * sizeCell.cy);
    }
}

// Rectangles exclude their right and bottom edges, so a point on a shared edge belongs to one
// cell. The cell found may have a null date, which callers have to check. The pointer leads into
// this block and is valid only as long as the block is.
const CExtDatePickerWnd::MONTH_INFO::DATE_INFO* CExtDatePickerWnd::MONTH_INFO::CellFromPoint(const POINT& pt) const
{
    for (const DATE_INFO& cell : m_arrCells)
        if (cell.m_rcCell.PtInRect(pt))
            return &cell;
    return nullptr;
}

void CExtDatePickerWnd::MONTH_INFO::Paint(CDC& dc) const
{
    m_pPicker->PaintMonthHeader(m_nColumn, m_nRow, dc, m_nYear, m_nMonth, m_rcCaptionBand, m_rcInnerBand,
                                m_rcCaptionText, m_rcPrevArrow, m_rcNextArrow);
    m_pPicker->PaintDayNames(m_nYear, m_nMonth, dc, m_rcDayNames);
    const DWORD dwStyle = m_pPicker->GetDatePickerStyle();
    COleDateTime dtToday;
    m_pPicker->GetTodayDate(dtToday);
    for (const DATE_INFO& cell : m_arrCells)
    {
        if (!IsValidDate(cell.m_dt))
            continue;
        // Comparing the month alone is enough, as 42 consecutive days cannot reach the same month
        // of another year.
        const bool bAdjacent = cell.m_dt.GetMonth() != m_nMonth;
        const bool bSelected = m_pPicker->IsDateSelected(cell.m_dt);
        // Compares year, month and day separately, so a time of day in either value does not
        // matter.
        const bool bToday = IsValidDate(dtToday) && cell.m_dt.GetYear() == dtToday.GetYear() &&
                            cell.m_dt.GetMonth() == dtToday.GetMonth() && cell.m_dt.GetDay() == dtToday.GetDay();
        m_pPicker->PaintDayCell(dc, (dwStyle & DPS_SHOW_ADJACENT) != 0, (dwStyle & DPS_MARK_TODAY) != 0, bAdjacent,
                                bToday, cell.m_rcCell, cell.m_dt, bSelected);
    }
}

// ---------------------------------------------------------------------------
// Painting

void CExtDatePickerWnd::PaintDatePicker(CDC& dc, const RECT& rcClient)
{
    if (!dc.RectVisible(&rcClient))
        return;
    // A true answer ends the painting, leaving the animation frame as the whole picture.
    if (PaintAnimationFrame(dc))
        return;
    PaintBackground(dc, rcClient);
    if ((m_dwDatePickerStyle & (DPS_BORDER | DPS_BORDER_PAINTED)) == (DPS_BORDER | DPS_BORDER_PAINTED))
        PaintBorder(dc, m_rcOuter);
    for (int nRow = 0; nRow < m_nCurrentRows; ++nRow)
        for (int nColumn = 0; nColumn < m_nCurrentColumns; ++nColumn)
            if (const MONTH_INFO* pMonth = FindMonth(nRow, nColumn))
                pMonth->Paint(dc);
    if ((m_dwDatePickerStyle & DPS_BUTTON_SEPARATOR) != 0 &&
        (m_dwDatePickerStyle & (DPS_BUTTON_TODAY | DPS_BUTTON_NONE)) != 0)
    {
        const int M = GetMonthHorzMargin();
        PaintButtonsSeparator(
            dc, CRect(m_rcMonths.left + M, m_rcMonths.bottom + 1, m_rcMonths.right - M, m_rcMonths.bottom + 2));
    }
    CString sText;
    if (!m_rcButtonToday.IsRectEmpty())
    {
        GetButtonText(sText, BUTTON_TODAY);
        PaintButton(dc, m_rcButtonToday, BUTTON_TODAY, sText, false, true, m_nTrackingState == TRACK_TODAY_PRESSED,
                    m_nTrackingState == TRACK_TODAY_HOVER, QueryFont());
    }
    if (!m_rcButtonNone.IsRectEmpty())
    {
        GetButtonText(sText, BUTTON_NONE);
        PaintButton(dc, m_rcButtonNone, BUTTON_NONE, sText, false, true, m_nTrackingState == TRACK_NONE_PRESSED,
                    m_nTrackingState == TRACK_NONE_HOVER, QueryFont());
    }
}

void CExtDatePickerWnd::PaintBackground(CDC& dc, const RECT& rcClient)
{
    GetPaintManager()->PaintDatePickerBackground(dc, rcClient, m_rcOuter, this);
}

void CExtDatePickerWnd::PaintBorder(CDC& dc, const RECT& rc)
{
    GetPaintManager()->PaintDatePickerBorder(dc, rc, this);
}

void CExtDatePickerWnd::PaintButtonsSeparator(CDC& dc, const RECT& rc)
{
    GetPaintManager()->PaintDatePickerSeparator(dc, rc, this);
}

void CExtDatePickerWnd::PaintButton(CDC& dc, const RECT& rc, int nButton, const CString& sText, bool bOption,
                                    bool bEnabled, bool bPushed, bool bHover, HFONT hFont)
{
    // The paint manager takes hover before pushed, the reverse of this method's own order. Both
    // are plain bools, so a mix-up would compile.
    GetPaintManager()->PaintDatePickerButton(dc, rc, nButton, sText, bOption, bEnabled, bHover, bPushed, hFont, this);
}

void CExtDatePickerWnd::PaintMonthHeaderBackground(int nColumn, int nRow, CDC& dc, int nYear, int nMonth,
                                                   const RECT& rcCaptionBand, const RECT& rcInnerBand, const RECT&,
                                                   const RECT&, const RECT&)
{
    const bool bFirst = nRow == 0 && nColumn == 0;
    const bool bLast = nRow == m_nCurrentRows - 1 && nColumn == m_nCurrentColumns - 1;
    GetPaintManager()->PaintDatePickerHeader(dc, rcCaptionBand, rcInnerBand, nYear, nMonth, bFirst, bLast, this);
}

void CExtDatePickerWnd::PaintMonthHeader(int nColumn, int nRow, CDC& dc, int nYear, int nMonth,
                                         const RECT& rcCaptionBand, const RECT& rcInnerBand, const RECT& rcCaptionText,
                                         const RECT& rcPrevArrow, const RECT& rcNextArrow)
{
    if ((m_dwDatePickerStyle & DPS_NO_CAPTION_BACKGROUND) == 0)
        PaintMonthHeaderBackground(nColumn, nRow, dc, nYear, nMonth, rcCaptionBand, rcInnerBand, rcCaptionText,
                                   rcPrevArrow, rcNextArrow);
    CExtPaintManager* pPM = GetPaintManager();
    const COLORREF clrText = pPM->GetColor(COLOR_BTNTEXT, this);
    const COLORREF clrGrey = pPM->GetColor(COLOR_BTNSHADOW, this);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(clrText);
    CString sCaption;
    GetMonthName(sCaption, nMonth);
    CString sYear;
    sYear.Format(" %d", nYear);
    sCaption += sYear;
    CFont fontCaption;
    CreateCaptionFont(fontCaption, nYear, nMonth);
    CFont* pOldFont = dc.SelectObject(&fontCaption);
    DrawText(dc, sCaption, rcCaptionText, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // The arrows; a right-to-left window mirrors its drawing but not the
    // glyphs, so the two trade places to keep pointing outward.
    dc.SelectObject(&pPM->m_FontMarlett);
    const bool bRTL = m_hWnd != nullptr && (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // The previous arrow belongs to the first block alone. It turns grey at January 100, the first
    // month the dates can hold, but is still drawn.
    if (nRow == 0 && nColumn == 0 && !CRect(rcPrevArrow).IsRectEmpty())
    {
        const bool bAtStart = nYear == 100 && nMonth == 1;
        dc.SetTextColor(bAtStart ? clrGrey : clrText);
        DrawText(dc, bRTL ? "4" : "3", rcPrevArrow, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    if (nRow == 0 && nColumn == m_nCurrentColumns - 1 && !CRect(rcNextArrow).IsRectEmpty())
    {
        int nLastYear = nYear;
        int nLastMonth = nMonth;
        // The next arrow sits in the top right block, while the end of the range concerns the last
        // month shown, which is one row's worth of months later for each further row. With 3
        // columns and 2 rows starting in January, the top right block is March and the month
        // tested is 3 * 1 later, June.
        StepMonth(nLastYear, nLastMonth, m_nCurrentColumns * (m_nCurrentRows - 1));
        const bool bBeforeEnd = nLastYear < 9999 || (nLastYear == 9999 && nLastMonth < 12);
        dc.SetTextColor(bBeforeEnd ? clrText : clrGrey);
        DrawText(dc, bRTL ? "3" : "4", rcNextArrow, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    // Takes the caption and Marlett fonts out of the DC; fontCaption is destroyed on return and
    // must not be selected then.
    dc.SelectObject(pOldFont);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
}

void CExtDatePickerWnd::PaintDayNames(int nYear, int nMonth, CDC& dc, const RECT& rc)
{
    CExtPaintManager* pPM = GetPaintManager();
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(pPM->GetColor(COLOR_BTNTEXT, this));
    CFont font;
    CreateDayNamesFont(font, nYear, nMonth);
    CFont* pOldFont = dc.SelectObject(&font);
    const int nFirst = GetFirstDayOfWeek();
    const CSize sizeCell = GetDayCellSize();
    CString sName;
    for (int d = 0; d < 7; ++d)
    {
        // Rotates the names to begin with the picker's first day. GetDayName counts from 1, so a
        // first day of 1 asks for 2, 3, 4, 5, 6, 7 and then 1.
        GetDayName(sName, (d + nFirst) % 7 + 1);
        // Columns use the cell width, and the right edge is pulled in by two pixels as in
        // PaintDayCell, so the right-aligned names line up with the numbers below.
        CRect rcName(rc.left + d * sizeCell.cx, rc.top, rc.left + (d + 1) * sizeCell.cx - 2, rc.top + sizeCell.cy);
        rcName.OffsetRect(0, -1);
        DrawText(dc, sName, rcName, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    dc.FillSolidRect(rc.left, rc.bottom - 2, rc.right - rc.left, 1, ::GetSysColor(COLOR_BTNSHADOW));
    dc.SelectObject(pOldFont);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
}

void CExtDatePickerWnd::PaintDayCell(CDC& dc, bool bShowAdjacent, bool bMarkToday, bool bAdjacentMonth, bool bToday,
                                     const RECT& rcCell, const COleDateTime& dt, bool bSelected)
{
    // Returning here also leaves out the selection fill and the today marker for a hidden adjacent
    // day.
    if (bAdjacentMonth && !bShowAdjacent)
        return;
    CExtPaintManager* pPM = GetPaintManager();
    // Selection overrides the grey of adjacent days, so a selected one gets the normal text colour
    // on the selection fill.
    const COLORREF clrText =
        (bAdjacentMonth && !bSelected) ? ::GetSysColor(COLOR_BTNSHADOW) : pPM->GetColor(COLOR_BTNTEXT, this);
    if (bSelected)
        dc.FillSolidRect(&rcCell, pPM->GetColor(1001, this));
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(clrText);
    CFont font;
    CreateDayFont(font, dt);
    CFont* pOldFont = dc.SelectObject(&font);
    CString sDay;
    sDay.Format("%d", dt.GetDay());
    CRect rcText(rcCell);
    rcText.right -= 2;
    DrawText(dc, sDay, rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    dc.SelectObject(pOldFont);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
    // Comes last so that the frame lies on top of the selection fill.
    PaintTodayMarker(dc, bShowAdjacent, bMarkToday, bAdjacentMonth, bToday, rcCell, dt, bSelected);
}

void CExtDatePickerWnd::PaintTodayMarker(CDC& dc, bool, bool bMarkToday, bool, bool bToday, const RECT& rcCell,
                                         const COleDateTime&, bool)
{
    if (!bMarkToday || !bToday)
        return;
    CBrush brush;
    // GetNearestColor picks a colour the device can show as a solid one. FrameRect takes the brush
    // directly, so nothing has to be selected or restored.
    brush.CreateSolidBrush(dc.GetNearestColor(RGB(128, 0, 0)));
    dc.FrameRect(&rcCell, &brush);
}
