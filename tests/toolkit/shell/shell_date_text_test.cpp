// Locale date-time text: cutting parts out of locale pictures, the forced
// clocks, quoted literals and the fallbacks when the locale functions fail.
// The pictures come from a resource manager of the test, so the cases do
// not depend on the prefix's locale; formatting is the platform's.
#include "toolkit/shell/shell_date_text.h"

#include "toolkit/base/resource_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(RemoveFormatPart, CutsTheFirstRunAndOneSeparatorNextToIt)
{
    struct Case
    {
        const char* pszPicture;
        char chLetter;
        const char* pszSeparator;
        const char* pszResult;
    } cases[] = {
        {"d/M/yyyy", 'y', "/", "d/M"},
        {"dd/MM/yyyy", 'd', "/", "MM/yyyy"},
        {"h:mm:ss tt", 's', ":", "h:mm tt"},
        {"H:mm", 'H', ":", "mm"},
        {"yyyy-MM-dd", 'y', "-", "MM-dd"},  // the first part takes the separator after it
        {"d/M/yyyy", 'h', "/", "d/M/yyyy"}, // no such letter
        {"", 'd', "/", ""},
        {"h:mm:ss tt", 't', " ", "h:mm:ss"},
        {"HH:mm", 'h', ":", "HH:mm"},         // the run starts at the letter itself
        {"hH:mm", 'h', ":", "mm"},            // and goes on over either case
        {"d. M. yyyy", 'M', ". ", "d. yyyy"}, // a separator of two characters
        {"dMy", 'M', "/", "dy"},              // no separator at all
        {"'at' h:mm", 't', " ", "'at' h:mm"}, // only a quoted letter
        {"H'h'mm", 'h', ":", "H'h'mm"},
        {"'h' h:mm", 'h', ":", "'h' mm"}, // the run after the quoted one
        // Quoted separators are text, not separators.
        {"'d:' HH:mm", 'H', ":", "'d:' mm"},
        {"mm 'h:' ss", 's', ":", "mm 'h:' "},
        {"HH 'x:' mm", 'H', ":", " 'x:' mm"},
        {"H:mm:ss", 's', ":", "H:mm"},
    };
    for (const Case& c : cases)
    {
        CString strPicture = c.pszPicture;
        RemoveFormatPart(strPicture, c.chLetter, c.pszSeparator);
        EXPECT_STREQ(c.pszResult, strPicture) << c.pszPicture << " without " << c.chLetter;
    }
}

// Answers the pictures of the case; the formatting calls are the base's
// unless told to fail.
class CPictureResourceManager : public CExtResourceManager
{
public:
    std::map<LCTYPE, std::string> m_mapLocale;
    bool m_bFailTime = false;
    bool m_bFailDate = false;

    int GetLocaleInfo(LCTYPE lcType, LPTSTR lpLCData, int cchData) override
    {
        auto it = m_mapLocale.find(lcType);
        if (it == m_mapLocale.end())
            return CExtResourceManager::GetLocaleInfo(lcType, lpLCData, cchData);
        lstrcpynA(lpLCData, it->second.c_str(), cchData);
        return int(it->second.size()) + 1;
    }
    int GetTimeFormat(DWORD dwFlags, const SYSTEMTIME* pTime, LPCTSTR lpFormat, LPTSTR lpTimeStr, int cch) override
    {
        return m_bFailTime ? 0 : CExtResourceManager::GetTimeFormat(dwFlags, pTime, lpFormat, lpTimeStr, cch);
    }
    int GetDateFormat(DWORD dwFlags, const SYSTEMTIME* pDate, LPCTSTR lpFormat, LPTSTR lpDateStr, int cch) override
    {
        return m_bFailDate ? 0 : CExtResourceManager::GetDateFormat(dwFlags, pDate, lpFormat, lpDateStr, cch);
    }
};

class DateTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pManager = new CPictureResourceManager;
        m_pManager->m_mapLocale = {{LOCALE_STIME, ":"}, {LOCALE_SDATE, "/"}};
        g_ResourceManager.InstallResourceManager(m_pManager);
    }
    void TearDown() override { g_ResourceManager.InstallResourceManager(nullptr); }
    void Pictures(const char* pszDate, const char* pszTime, const char* pszITime = "1")
    {
        m_pManager->m_mapLocale[LOCALE_SSHORTDATE] = pszDate;
        m_pManager->m_mapLocale[LOCALE_STIMEFORMAT] = pszTime;
        m_pManager->m_mapLocale[LOCALE_ITIME] = pszITime;
    }

    CPictureResourceManager* m_pManager = nullptr;
    const COleDateTime m_value{2026, 3, 5, 14, 7, 9};
};

// The locale's own designator for an afternoon time.
std::string AfternoonDesignator()
{
    SYSTEMTIME st = {2026, 3, 4, 5, 14, 7, 9, 0};
    char sz[32] = {};
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, "tt", sz, 32);
    return sz;
}

TEST_F(DateTextTest, ClocksAndPartsFollowTheAskedMode)
{
    const std::string strPm = AfternoonDesignator();
    struct Case
    {
        const char* pszDate;
        const char* pszTime;
        const char* pszITime;
        bool bDate, bTime;
        int nHourMode;
        bool bYear, bSeconds, bDesignator;
        std::string strExpected;
    } cases[] = {
        // The list's defaults (no seconds) on a 12-hour picture forced to 24.
        {"d/M/yyyy", "h:mm:ss tt", "0", false, true, 24, true, false, true, "14:07"},
        // A 24-hour picture forced to 12: no designator is added.
        {"d/M/yyyy", "HH:mm", "1", false, true, 12, true, true, true, "02:07"},
        {"d/M/yyyy", "h:mm:ss tt", "0", false, true, 12, true, true, true, "2:07:09 " + strPm},
        {"d/M/yyyy", "h:mm:ss tt", "0", false, true, 12, true, true, false, "2:07:09"},
        // The locale's choice: ITIME "0" is a 12-hour clock, else 24.
        {"d/M/yyyy", "h:mm tt", "0", false, true, -1, true, true, true, "2:07 " + strPm},
        {"d/M/yyyy", "h:mm tt", "1", false, true, -1, true, true, true, "14:07"},
        // A quoted letter stays a literal through the swap.
        {"d/M/yyyy", "H'h'mm", "1", false, true, 12, true, true, true, "2h07"},
        {"d/M/yyyy", "h:mm", "1", true, false, 24, false, true, true, "5/3"},
        {"dd/MM/yyyy", "HH:mm:ss", "1", true, true, 24, true, false, true, "05/03/2026 14:07"},
        {"dd/MM/yyyy", "HH:mm", "1", false, false, 24, true, true, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszDate << " " << c.pszTime << " mode " << c.nHourMode);
        Pictures(c.pszDate, c.pszTime, c.pszITime);
        EXPECT_STREQ(c.strExpected.c_str(), FormatShellDateTime(m_value, c.bDate, c.bTime, c.nHourMode, c.bYear, true,
                                                                true, true, true, c.bSeconds, c.bDesignator));
    }
    COleDateTime invalid = m_value;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_STREQ("", FormatShellDateTime(invalid, true, true, 24, true, true, true, true, true, true, true));
}

TEST_F(DateTextTest, FailedFormattingFallsBackToTheValueAndTheHandFilledPicture)
{
    m_pManager->m_bFailTime = true;
    m_pManager->m_bFailDate = true;
    Pictures("dd/MM/yyyy", "HH:mm");
    EXPECT_STREQ(m_value.Format(VAR_TIMEVALUEONLY, LANG_USER_DEFAULT),
                 FormatShellDateTime(m_value, false, true, 24, true, true, true, true, true, true, true));
    struct Case
    {
        const char* pszDate;
        bool bYear, bMonth, bDay;
        const char* pszExpected;
    } cases[] = {
        {"dd/MM/yyyy", true, true, true, "05/03/2026"}, {"d/M/yy", true, true, true, "5/3/26"},
        {"y-M-d", true, true, true, "2026-3-5"},        {"d/M/yyyy", false, true, true, "5/3"},
        {"MM/dd/yyyy", true, false, true, "05/2026"},
    };
    for (const Case& c : cases)
    {
        Pictures(c.pszDate, "HH:mm");
        EXPECT_STREQ(c.pszExpected,
                     FormatShellDateTime(m_value, true, false, 24, c.bYear, c.bMonth, c.bDay, true, true, true, true))
            << c.pszDate;
    }
}

} // namespace
