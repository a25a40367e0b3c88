// The date-time and duration cells with the locale pinned through an
// injected resource manager: texts by mode and hour format, removing a
// hidden field from a format, stepping, the calendar's pick, the duration's
// text, range and value.
#include <gtest/gtest.h>

#include "toolkit/base/resource_manager.h"
#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/menu/date_picker_wnd.h"

#include <map>
#include <string>

namespace {

// Answers the pinned locale items and the day unit; a date formatting that
// fails when told to.
class CPinnedLocaleManager : public CExtResourceManager
{
public:
    std::map<LCTYPE, std::string> m_mapLocale;
    bool m_bFailDate = false;
    const char* m_pszDays = " Days ";

    int GetLocaleInfo(LCTYPE lcType, LPTSTR lpLCData, int cchData) override
    {
        auto it = m_mapLocale.find(lcType);
        if (it == m_mapLocale.end())
            return CExtResourceManager::GetLocaleInfo(lcType, lpLCData, cchData);
        lstrcpynA(lpLCData, it->second.c_str(), cchData);
        return int(it->second.size()) + 1;
    }
    int GetDateFormat(DWORD dwFlags, const SYSTEMTIME* pDate, LPCTSTR lpFormat, LPTSTR lpDateStr, int cch) override
    {
        return m_bFailDate ? 0 : CExtResourceManager::GetDateFormat(dwFlags, pDate, lpFormat, lpDateStr, cch);
    }
    bool LoadString(CString& strText, UINT nStringId, WORD* pLangIdOut, HINSTANCE* phModuleOut) override
    {
        if (nStringId != 30465)
            return CExtResourceManager::LoadString(strText, nStringId, pLangIdOut, phModuleOut);
        if (m_pszDays == nullptr)
            return false;
        strText = m_pszDays;
        return true;
    }
};

class GridCellDateTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pManager = new CPinnedLocaleManager;
        m_pManager->m_mapLocale = {{LOCALE_STIME, ":"},
                                   {LOCALE_SDATE, "/"},
                                   {LOCALE_SSHORTDATE, "dd/MM/yyyy"},
                                   {LOCALE_STIMEFORMAT, "h:mm:ss tt"},
                                   {LOCALE_ITIME, "1"}};
        g_ResourceManager.InstallResourceManager(m_pManager);
    }
    void TearDown() override { g_ResourceManager.InstallResourceManager(nullptr); }

    CPinnedLocaleManager* m_pManager = nullptr;
};

CString DateCellText(const CExtGridCell& cell)
{
    CString strText;
    cell.GetText(strText);
    return strText;
}

TEST_F(GridCellDateTimeTest, TextByModeAndHourFormat)
{
    CExtGridCellDateTime cell;
    EXPECT_STREQ("", DateCellText(cell)); // null at first
    EXPECT_EQ(0, cell.SetDateTime(2026, 12, 5, 14, 30, 0));
    EXPECT_FALSE(cell.IsUndefined());
    // A 24-hour locale: the designator goes with its blank.
    EXPECT_STREQ("05/12/2026  14:30:00", DateCellText(cell));
    cell.SetMode(CExtGridCellDateTime::kTimeOnly);
    EXPECT_STREQ("14:30:00", DateCellText(cell));
    cell.SetMode(CExtGridCellDateTime::kDateOnly);
    EXPECT_STREQ("05/12/2026", DateCellText(cell));
    // The cell's own 24-hour clock over a 12-hour locale.
    m_pManager->m_mapLocale[LOCALE_ITIME] = "0";
    cell.SetMode(CExtGridCellDateTime::kTimeOnly);
    cell.SetHourFormat(CExtGridCellDateTime::kHour24);
    EXPECT_STREQ("14:30:00", DateCellText(cell));
    // Without the date formatting of the system the fields are substituted.
    m_pManager->m_bFailDate = true;
    m_pManager->m_mapLocale[LOCALE_SSHORTDATE] = "d.M.yy";
    cell.SetMode(CExtGridCellDateTime::kDateOnly);
    EXPECT_STREQ("5.12.26", DateCellText(cell));

    VARIANT var;
    cell.GetVariant(var);
    EXPECT_EQ(VT_DATE, var.vt);
    cell.SetDateTime(2026, 2, 30, 0, 0, 0);
    EXPECT_STREQ("", DateCellText(cell));
    cell.GetVariant(var);
    EXPECT_EQ(VT_ERROR, var.vt);
}

TEST(GridCellDateTime, RemoveFormatField)
{
    struct Row
    {
        const char* pszFormat;
        char chLetter;
        const char* pszSeparator;
        const char* pszResult;
    };
    const Row rows[] = {
        {"dd/MM/yyyy", 'M', "/", "dd/yyyy"},
        {"dd/MM/yyyy", 'y', "/", "dd/MM"},
        {"dd/MM/yyyy", 'd', "/", "MM/yyyy"}, // at the start: the following separator goes
        {"tt h:mm:ss", 't', " ", "h:mm:ss"}, // no leading blank remains
        {"h:mm:ss tt", 't', " ", "h:mm:ss"},
        {"HH:mm:ss", 'H', ":", "mm:ss"},
        {"H:mm", 'h', ":", "H:mm"}, // the letter does not occur
        {"", 'd', "/", ""},
    };
    for (const Row& row : rows)
    {
        CString strFormat(row.pszFormat);
        CExtGridCellDateTime::RemoveFormatField(strFormat, row.chLetter, row.pszSeparator);
        EXPECT_STREQ(row.pszResult, strFormat) << row.pszFormat << " without " << row.chLetter;
    }
}

TEST(GridCellDateTime, SteppingAndCalendarPick)
{
    CExtGridCellDateTime cell;
    EXPECT_FALSE(cell.CanIncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_FALSE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(COleDateTime::null, cell.GetDateTime().GetStatus());

    // Before 30 December 1899 the day steps and the time of day stays.
    cell.SetDateTime(COleDateTime(-1.25));
    EXPECT_TRUE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(0.25, cell.GetDateTime().m_dt);
    EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(-2.25, cell.GetDateTime().m_dt);

    // A day picked in the calendar keeps the time of day.
    cell.SetDateTime(2026, 12, 5, 14, 30, 0);
    CExtDatePickerWnd::SELECTION_NOTIFICATION notification;
    notification.m_dtBegin = COleDateTime(2027, 1, 9, 0, 0, 0);
    notification.m_dtEnd = notification.m_dtBegin;
    EXPECT_FALSE(cell.OnDatePickerSelection(reinterpret_cast<WPARAM>(&notification)));
    EXPECT_EQ(2026, cell.GetDateTime().GetYear());
    notification.m_bFinal = true;
    EXPECT_TRUE(cell.OnDatePickerSelection(reinterpret_cast<WPARAM>(&notification)));
    const COleDateTime& dt = cell.GetDateTime();
    EXPECT_EQ(2027, dt.GetYear());
    EXPECT_EQ(9, dt.GetDay());
    EXPECT_EQ(14, dt.GetHour());
    EXPECT_EQ(30, dt.GetMinute());
    EXPECT_EQ(0, dt.GetSecond());
    EXPECT_EQ(DWORD(0x1e1f), cell.GetDatePickerStyle());
    EXPECT_NE(0u, cell.GetStyle() & EGCS_BUTTON_DROPDOWN);
}

// A duration cell showing the fields from the given one down.
class CDurationFrom : public CExtGridCellDuration
{
public:
    explicit CDurationFrom(int nFirstField) : m_nFirstField(nFirstField) {}
    bool IsFieldShown(int nField) const override { return nField >= m_nFirstField; }
    int m_nFirstField;
};

TEST_F(GridCellDateTimeTest, DurationTextRangeAndValue)
{
    struct Row
    {
        const char* pszText;
        int nFirstField;
        const char* pszShown;
    };
    const int kDays = CExtGridCellDuration::kFieldDays, kHours = CExtGridCellDuration::kFieldHours;
    const int kMinutes = CExtGridCellDuration::kFieldMinutes, kSeconds = CExtGridCellDuration::kFieldSeconds;
    const Row rows[] = {
        {"1.5", kDays, "1 Days  12:00:00"},
        {"1.5", kHours, "36:00:00"},
        {"-0.5", kDays, "0 Days  00:00:00"},
        {"0.0000347222", kDays, "0 Days  00:00:03"}, // 2.99999 seconds rounds up
        {"4000000", kDays, ""},                      // out of range: invalid
        // The first shown field counts every whole unit, past 32 bits.
        {"3615897", kDays, "3615897 Days  00:00:00"},
        {"3615897", kHours, "86781528:00:00"},
        {"3615897", kMinutes, "5206891680:00"},
        {"30000", kSeconds, "2592000000"},
        {"3615897", kSeconds, "312413500800"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.pszText << " from field " << row.nFirstField);
        CDurationFrom cell(row.nFirstField);
        cell.SetText(row.pszText);
        EXPECT_STREQ(row.pszShown, DateCellText(cell));
    }
    CExtGridCellDuration cell;
    cell.SetText("4000000");
    EXPECT_EQ(COleDateTimeSpan::invalid, cell.GetDuration().GetStatus());
    VARIANT var;
    cell.GetVariant(var);
    EXPECT_EQ(VT_ERROR, var.vt);
    EXPECT_FALSE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    cell.SetText("1.5");
    cell.GetVariant(var);
    EXPECT_EQ(VT_R8, var.vt);
    EXPECT_DOUBLE_EQ(129600.0, var.dblVal);
    // Stepping down never goes below 0.
    cell.SetText("0.5");
    EXPECT_FALSE(cell.CanDecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(1.5, cell.GetDuration().m_span);

    // Without the unit string: " Days".
    m_pManager->m_pszDays = nullptr;
    EXPECT_STREQ("1 Days 12:00:00", DateCellText(cell));
    EXPECT_EQ(-43200, CExtGridCellDuration::RoundDaysToSeconds(-0.5));
}

} // namespace
