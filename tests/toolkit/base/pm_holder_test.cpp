// What the foundation reads of the paint-manager holder: the OS flags from
// the probed version, the scale chosen from the screen resolution, and the
// wheel lines read from the system once.
#include <gtest/gtest.h>

#include "toolkit/base/pm_bridge.h"

namespace {

// Concrete holder for the tests: the two overrides give fixed answers, so the values checked below
// come from the base class.
class FakePmHolder : public CExtPmHolder
{
public:
    CExtPaintManager* GetInstalled() override { return nullptr; }
    bool IsNotificationSource(CWnd*) override { return true; }

    // The sixteen flags as bits in declaration order.
    unsigned OsFlags() const
    {
        // The position in this array is the bit number, and the enum below repeats the same order.
        // A flag inserted in one place and not in the other would shift every later comparison.
        const bool flags[] = {m_bOsWin32s, m_bOsWin9x,     m_bOsWin95, m_bOsWin98,   m_bOsWin98Plus,   m_bOsNT,
                              m_bOsNT4,    m_bOsWin2000,   m_bOsXP,    m_bOsNT4Plus, m_bOsWin2000Plus, m_bOsXPPlus,
                              m_bOsVista,  m_bOsVistaPlus, m_bOsWin7,  m_bOsWin7Plus};
        unsigned bits = 0;
        // The sixth entry, m_bOsNT, has index 5 and so sets 1u << 5, which is NT.
        for (size_t i = 0; i < sizeof flags / sizeof flags[0]; ++i)
            if (flags[i])
                bits |= 1u << i;
        return bits;
    }
};

// Unscoped with an unsigned base, so that the names combine with | and compare with OsFlags()
// without casts.
enum : unsigned
{
    Win32s = 1u << 0,
    Win9x = 1u << 1,
    Win95 = 1u << 2,
    Win98 = 1u << 3,
    Win98Plus = 1u << 4,
    NT = 1u << 5,
    NT4 = 1u << 6,
    Win2000 = 1u << 7,
    XP = 1u << 8,
    NT4Plus = 1u << 9,
    Win2000Plus = 1u << 10,
    XPPlus = 1u << 11,
    Vista = 1u << 12,
    VistaPlus = 1u << 13,
    Win7 = 1u << 14,
    Win7Plus = 1u << 15,
};

TEST(PmHolder, OsFlagsFollowTheProbedVersion)
{
    // The checks before the table read what construction left in the holder, so they must stay
    // ahead of the first ApplyOsVersion call.
    FakePmHolder holder;
    EXPECT_EQ(sizeof(OSVERSIONINFOA), holder.m_osVersionInfo.dwOSVersionInfoSize);
    EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), holder.m_osVersionInfo.dwPlatformId) << "probed at start-up";
    EXPECT_TRUE(holder.m_bOsWin2000Plus);
    EXPECT_EQ(&holder, CExtPmHolder::GetHolder());
    // ASSERT rather than EXPECT, because the pointer is called further down.
    ASSERT_NE(nullptr, holder.m_pfnMsImgAlphaBlend) << "Windows 2000 and later blend through MSIMG32";
    // One opaque source pixel over a black target gives the source colour.
    HDC hScreen = ::GetDC(nullptr);
    HDC hTarget = ::CreateCompatibleDC(hScreen), hSource = ::CreateCompatibleDC(hScreen);
    // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP hTargetBmp = ::CreateCompatibleBitmap(hScreen, 1, 1), hSourceBmp = ::CreateCompatibleBitmap(hScreen, 1, 1);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOldTarget = ::SelectObject(hTarget, hTargetBmp), hOldSource = ::SelectObject(hSource, hSourceBmp);
    ::SetPixel(hTarget, 0, 0, RGB(0, 0, 0));
    ::SetPixel(hSource, 0, 0, RGB(10, 200, 30));
    // A constant alpha of 255 with no per-pixel alpha makes the source fully opaque.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, 0};
    EXPECT_TRUE(holder.m_pfnMsImgAlphaBlend(hTarget, 0, 0, 1, 1, hSource, 0, 0, 1, 1, blend));
    EXPECT_EQ(RGB(10, 200, 30), ::GetPixel(hTarget, 0, 0));
    ::SelectObject(hTarget, hOldTarget);
    ::SelectObject(hSource, hOldSource);
    ::DeleteObject(hTargetBmp);
    ::DeleteObject(hSourceBmp);
    ::DeleteDC(hTarget);
    ::DeleteDC(hSource);

    struct Row
    {
        DWORD dwPlatform, dwMajor, dwMinor;
        unsigned nFlags;
    };
    // A plain flag marks one exact version, a Plus flag that version and later ones. So 5.2 sets
    // XPPlus without XP, and 6.1 sets VistaPlus without Vista. Win98Plus stays off in the NT rows.
    const Row rows[] = {
        {VER_PLATFORM_WIN32s, 3, 1, Win32s},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, Win9x | Win95},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, Win9x | Win98 | Win98Plus},
        {VER_PLATFORM_WIN32_NT, 4, 0, NT | NT4 | NT4Plus},
        {VER_PLATFORM_WIN32_NT, 5, 0, NT | Win2000 | NT4Plus | Win2000Plus},
        {VER_PLATFORM_WIN32_NT, 5, 1, NT | XP | NT4Plus | Win2000Plus | XPPlus},
        {VER_PLATFORM_WIN32_NT, 5, 2, NT | NT4Plus | Win2000Plus | XPPlus},
        {VER_PLATFORM_WIN32_NT, 6, 0, NT | NT4Plus | Win2000Plus | XPPlus | Vista | VistaPlus},
        {VER_PLATFORM_WIN32_NT, 6, 1, NT | NT4Plus | Win2000Plus | XPPlus | VistaPlus | Win7 | Win7Plus},
        // Later versions compare as (major, minor) pairs: 6.2 is not 7, 10.0 is 7 or later.
        {VER_PLATFORM_WIN32_NT, 6, 2, NT | NT4Plus | Win2000Plus | XPPlus | VistaPlus | Win7Plus},
        {VER_PLATFORM_WIN32_NT, 7, 0, NT | NT4Plus | Win2000Plus | XPPlus | VistaPlus | Win7Plus},
        {VER_PLATFORM_WIN32_NT, 10, 0, NT | NT4Plus | Win2000Plus | XPPlus | VistaPlus | Win7Plus},
    };
    for (const Row& row : rows)
    {
        // One holder serves all rows, so a flag left set by the row before would show up in the
        // comparison.
        holder.ApplyOsVersion(row.dwMajor, row.dwMinor, row.dwPlatform);
        EXPECT_EQ(row.nFlags, holder.OsFlags()) << row.dwPlatform << " " << row.dwMajor << "." << row.dwMinor;
        EXPECT_EQ(row.dwMajor, holder.m_osVersionInfo.dwMajorVersion);
    }
}

TEST(PmHolder, TheScaleFollowsTheHorizontalResolution)
{
    FakePmHolder holder;
    HDC hScreen = ::GetDC(nullptr);
    // Compared before ApplyScreenDpi replaces the measured values.
    EXPECT_EQ(::GetDeviceCaps(hScreen, LOGPIXELSX), holder.m_nDpiX) << "measured at start-up";
    EXPECT_EQ(::GetDeviceCaps(hScreen, LOGPIXELSY), holder.m_nDpiY);
    ::ReleaseDC(nullptr, hScreen);
    struct Row
    {
        int nDpiX, nDpiY, nLevel;
        double dFactor;
    };
    // The pairs 109/110, 129/130 and 159/160 sit on either side of each step. The row 120 by 240
    // shows that the vertical value has no say: its average of 180 would otherwise reach level 4.
    const Row rows[] = {
        {96, 96, 1, 1.0},  {109, 96, 1, 1.0}, {110, 96, 2, 1.25}, {120, 240, 2, 1.25}, {129, 96, 2, 1.25},
        {130, 96, 3, 1.5}, {144, 96, 3, 1.5}, {159, 96, 3, 1.5},  {160, 96, 4, 2.0},   {192, 96, 4, 2.0},
    };
    for (const Row& row : rows)
    {
        holder.ApplyScreenDpi(row.nDpiX, row.nDpiY);
        EXPECT_EQ(row.nLevel, holder.m_nScaleLevel) << row.nDpiX;
        // Exact comparison of doubles works here because 1.0, 1.25, 1.5 and 2.0 have exact binary
        // forms.
        EXPECT_EQ(row.dFactor, holder.m_dScaleFactor) << row.nDpiX;
        // Integer division drops the half: 109 and 96 give 102.
        EXPECT_EQ((row.nDpiX + row.nDpiY) / 2, holder.m_nDpiAvg);
    }
}

TEST(PmHolder, WheelLinesAreTheUsersReadOnce)
{
    // The test changes a setting of the whole session, so the user's value is fetched first and
    // put back at the end.
    UINT nSaved = 3;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nSaved, 0));
    FakePmHolder holder;
    struct Row
    {
        UINT nSystem;
        bool bWin95;
        int nExpected;
    };
    // The page-scroll marker is translated to the holder's own constant, and zero stays zero. The
    // last row expects 3 on Windows 95 although the system says 1.
    const Row rows[] = {{5, false, 5},
                        {3, false, 3},
                        {1, false, 1},
                        {0, false, 0},
                        {WHEEL_PAGESCROLL, false, CExtPmHolder::WHEEL_LINES_PAGE},
                        {1, true, 3}};
    for (const Row& row : rows)
    {
        // The final 0 keeps the change out of the user's stored profile and sends no broadcast.
        ASSERT_TRUE(::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, row.nSystem, nullptr, 0));
        holder.ApplyOsVersion(row.bWin95 ? 4 : 10, 0, row.bWin95 ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT);
        // Without this reset the second row would still get the 5 cached by the first.
        holder.m_bWheelLinesCached = false;
        EXPECT_EQ(row.nExpected, holder.GetWheelScrollLines()) << row.nSystem;
    }
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 7, nullptr, 0);
    // The system now says 7, but the last table row left 3 in the cache.
    EXPECT_EQ(3, holder.GetWheelScrollLines()) << "kept until the cache is cleared";
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, nSaved, nullptr, 0);
}

} // namespace
