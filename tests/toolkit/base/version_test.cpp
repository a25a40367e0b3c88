// The toolkit version, the command-id ranges, the OS version probe with a
// pretended version verification, and the mouse capture sink.
#include <gtest/gtest.h>

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/mouse_capture_sink.h"
#include "toolkit/base/version.h"
#include "tests/support/test_window.h"

namespace {

// Checks version texts and command-id ranges against fixed values, and the operating system probe
// against a system that the test makes up. The probe asks its questions through a replaceable
// function: while a VerifySubstitute lives they go to PretendVerify, which compares them with
// g_system. A test therefore fills g_system before it calls the probe. The probe of the real
// system runs without the substitute, and the capture test uses real windows.
TEST(ToolkitVersion, NumberAndText)
{
    EXPECT_EQ(0x03000000u, GetToolkitVersion());
    EXPECT_EQ(0x0300u, GetToolkitVersion(true));
    CString s;
    GetToolkitVersionText(s);
    EXPECT_STREQ("3.0.0.0", s);
    FormatToolkitVersion(s, '-');
    EXPECT_STREQ("3-0-0-0", s);
}

TEST(CommandIds, RangeBoundaries)
{
    struct Row
    {
        UINT nID;
        bool bCommand, bReserved, bSystemOrReserved;
    };
    // The rows stand on both sides of each edge: 0xF000 to 0xF1EF counts as system, 0xFF00 to
    // 0xFF09 as reserved, and ids just outside, such as 0xF1F0 and 0xFEFF, are plain commands.
    // Zero and an id with the high bit are no commands.
    const Row rows[] = {
        {0, false, false, false},           {1, true, false, false},      {0xFFFF, true, false, false},
        {0x80000000u, false, false, false}, {0xEFFF, true, false, false}, {0xF000, true, false, true},
        {0xF1EF, true, false, true},        {0xF1F0, true, false, false}, {0xFEFF, true, false, false},
        {0xFF00, true, true, true},         {0xFF09, true, true, true},   {0xFF0A, true, false, false},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.bCommand, CExtCmdManager::IsCommandId(row.nID)) << std::hex << row.nID;
        EXPECT_EQ(row.bReserved, IsToolkitReservedCommandId(row.nID)) << std::hex << row.nID;
        EXPECT_EQ(row.bSystemOrReserved, IsSystemOrReservedCommandId(row.nID)) << std::hex << row.nID;
    }
}

// The system the probe is made to believe it runs on.
struct PretendedSystem
{
    DWORD dwMajor, dwMinor;
    WORD wServicePack;
    DWORD dwPlatform;
    BYTE nProductType;
};
PretendedSystem g_system;
// The size field of the record in the latest PretendVerify call.
DWORD g_dwRecordSize = 0;

BOOL WINAPI PretendVerify(LPOSVERSIONINFOEXA p, DWORD dwTypeMask, DWORDLONG)
{
    g_dwRecordSize = p->dwOSVersionInfoSize;
    // One field is compared per call, and for equality, whatever condition the third argument
    // carries. A mask that joins several fields matches no case and verifies nothing.
    switch (dwTypeMask)
    {
    case VER_MAJORVERSION:
        return p->dwMajorVersion == g_system.dwMajor;
    case VER_MINORVERSION:
        return p->dwMinorVersion == g_system.dwMinor;
    case VER_SERVICEPACKMAJOR:
        return p->wServicePackMajor == g_system.wServicePack;
    case VER_PLATFORMID:
        return p->dwPlatformId == g_system.dwPlatform;
    case VER_PRODUCT_TYPE:
        return p->wProductType == g_system.nProductType;
    default:
        return FALSE;
    }
}

class VerifySubstitute
{
public:
    VerifySubstitute() : m_pfnOld(SetVerifyVersionInfoFunc(PretendVerify)) {}
    // Puts the former function back even when a failed ASSERT leaves the test early.
    ~VerifySubstitute() { SetVerifyVersionInfoFunc(m_pfnOld); }

private:
    PFN_VERIFY_VERSION_INFO m_pfnOld;
};

TEST(ProbeOsVersion, KnownVersionsScannedVersionsAndTheFallback)
{
    OSVERSIONINFOA real = {};
    real.dwOSVersionInfoSize = sizeof real;
    // The last two rows expect these numbers, which differ from machine to machine and so cannot
    // be written into the table.
    ASSERT_TRUE(::GetVersionExA(&real));

    VerifySubstitute substitute;
    struct Row
    {
        PretendedSystem system;
        DWORD dwMajor, dwMinor, dwPlatform; // expected
    };
    // Each system reads major, minor, service pack, platform, product type. 5.1 lies below the
    // scanned majors and 11.0 above them, so both end at the fallback.
    const Row rows[] = {
        {{6, 1, 1, 2, 1}, 6, 1, 2},   // a row of the table
        {{5, 0, 4, 2, 3}, 5, 0, 2},   // the table's last row
        {{10, 0, 0, 2, 1}, 10, 0, 2}, // found by the scan of majors 6 to 10
        {{6, 4, 0, 2, 1}, 6, 4, 2},   // the scan starts major 6 at minor 3
        {{8, 1, 0, 1, 0}, 8, 1, 1},   // minors of later majors from 0; platform 1
        {{5, 1, 4, 2, 1}, real.dwMajorVersion, real.dwMinorVersion, real.dwPlatformId}, // neither: the version query
        {{11, 0, 0, 2, 1}, real.dwMajorVersion, real.dwMinorVersion, real.dwPlatformId},
    };
    for (const Row& row : rows)
    {
        g_system = row.system;
        OSVERSIONINFOA osvi = {};
        osvi.dwOSVersionInfoSize = sizeof osvi;
        // Marks in fields the probe must leave as the caller set them, whichever way the version
        // was found.
        osvi.dwBuildNumber = 1234;
        lstrcpyA(osvi.szCSDVersion, "kept");
        ASSERT_TRUE(ProbeOsVersion(&osvi)) << row.system.dwMajor << "." << row.system.dwMinor;
        EXPECT_EQ(row.dwMajor, osvi.dwMajorVersion) << row.system.dwMajor << "." << row.system.dwMinor;
        EXPECT_EQ(row.dwMinor, osvi.dwMinorVersion) << row.system.dwMajor << "." << row.system.dwMinor;
        EXPECT_EQ(row.dwPlatform, osvi.dwPlatformId) << row.system.dwMajor << "." << row.system.dwMinor;
        EXPECT_EQ(1234u, osvi.dwBuildNumber);
        EXPECT_STREQ("kept", osvi.szCSDVersion);
        // The caller's record is the short one, yet the verification must be handed the size of
        // the extended record.
        EXPECT_EQ(sizeof(OSVERSIONINFOEXA), g_dwRecordSize);
    }
    EXPECT_FALSE(ProbeOsVersion(nullptr));

    const BYTE kTypes[] = {0, VER_NT_WORKSTATION, VER_NT_DOMAIN_CONTROLLER, VER_NT_SERVER};
    for (BYTE nType : kTypes)
    {
        // Only the product type changes here; the rest of g_system stays as the last row left it.
        g_system.nProductType = nType;
        EXPECT_EQ(nType, GetOsProductType());
    }
    g_system.dwPlatform = 7;
    EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), GetOsPlatformId()) << "none verifies";
}

TEST(ProbeOsVersion, TheRealSystemIsFound)
{
    OSVERSIONINFOA osvi = {};
    osvi.dwOSVersionInfoSize = sizeof osvi;
    ASSERT_TRUE(ProbeOsVersion(&osvi));
    // No version is written here, since it depends on the machine; the numbers found are held
    // against the two separate checks instead.
    EXPECT_TRUE(IsOsMajorVersion(osvi.dwMajorVersion));
    EXPECT_TRUE(IsOsMinorVersion(osvi.dwMinorVersion));
}

TEST(MouseCaptureSink, TakesTheCaptureAndAnswersThePreviousHolder)
{
    test_support::TestWindow first(50, 50), second(50, 50);
    ::SetCapture(first);
    CExtMouseCaptureSink sink;
    // The answer is the window that held the capture before, so first has to own it when the sink
    // is called.
    EXPECT_EQ(static_cast<HWND>(first), sink.SetCapture(second));
    EXPECT_EQ(static_cast<HWND>(second), ::GetCapture());
    ::ReleaseCapture();
}

} // namespace
