// The client's settings through the real registry: first run, round trips,
// values of the wrong type or size, bounds, the cipher key, the settings key,
// and the configuration dialog.
#include "client/app.h"
#include "client/dlg_config.h"
#include "client/frame.h"
#include "client/settings.h"

#include "auction/auction.h"
#include "client/resource.h"
#include "tests/client/app_test_support.h"
#include "tests/auction/recording_client_seam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

// Runs the loading, saving and editing of the client's settings against the live key under
// HKEY_CURRENT_USER, which the fixture deletes before and after each test. Some tests plant raw
// bytes with SetRaw, or inspect them with GetRaw, and compare them with what LoadClientSettings
// puts into a CSessionSettings. Others give a CAuction to CDlgConfig, drive the dialog through
// DriveModal, and then check both the session and the registry. The registry key is state shared
// with anything else that uses the same path, so a test must not rely on what another one stored.
class SettingsTest : public ::testing::Test
{
protected:
    // The key is deleted here as well as in TearDown, so values left by a run that broke off
    // cannot turn a first-run case into a stored-value case. The result of the delete is ignored
    // because the key is normally absent.
    void SetUp() override
    {
        ClientTestApp();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKeyPath);
    }
    void TearDown() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKeyPath); }

    CClientSeamScope seam{&GetFrameSeam()};

    // Creates the key when it is absent, so a call also serves to make it exist. The caller owns
    // the handle and must close it.
    static HKEY OpenKey()
    {
        HKEY key = nullptr;
        ::RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return key;
    }
    // Stores the bytes with exactly the type and size given. The registry does not check that they
    // fit together, which lets a test plant a string without a terminator or a number of the wrong
    // length. A failed ASSERT leaves only this function; the calling test runs on.
    static void SetRaw(LPCSTR name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = OpenKey();
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
        ::RegCloseKey(key);
    }
    static std::string GetRaw(LPCSTR name, DWORD* type)
    {
        HKEY key = OpenKey();
        char buffer[4096] = {};
        // Goes in as the buffer's capacity and comes back as the number of bytes stored. Building
        // the string from that count keeps null bytes, including a string value's terminator.
        DWORD size = sizeof(buffer);
        ::RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(buffer), &size);
        ::RegCloseKey(key);
        return std::string(buffer, size);
    }

    MessageBoxRecorder boxes;
};

} // namespace

// With no key at all, loading must succeed silently, and it also writes the defaults. Both the
// loaded struct and the raw registry bytes are checked, because a default held only in memory
// would pass the first checks.
TEST_F(SettingsTest, FirstRunWritesTheDefaults)
{
    CSessionSettings s;
    ASSERT_TRUE(LoadClientSettings(s));
    EXPECT_EQ(30, s.historyMaximum);
    EXPECT_STREQ(kDefaultServerName, s.serverName);
    DWORD type = 0;
    const std::string count = GetRaw("MaxMessageSize", &type);
    EXPECT_EQ(DWORD(REG_DWORD), type);
    // An ASSERT, because the next line reads four bytes through a cast pointer.
    ASSERT_EQ(4u, count.size());
    EXPECT_EQ(30, *reinterpret_cast<const int32_t*>(count.data()));
    std::string name = GetRaw("ServerName", &type);
    // Strips the stored terminator before comparing. For "abc" plus one null the last other
    // character is at 2, so erasing starts at 3; if all were nulls, npos + 1 wraps to 0 and the
    // whole string goes.
    name.erase(name.find_last_not_of('\0') + 1);
    EXPECT_EQ(std::string(kDefaultServerName), name);
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SettingsTest, SavedSettingsReadBack)
{
    CSessionSettings out;
    out.historyMaximum = 77;
    out.serverName = "leilao.exemplo.local";
    ASSERT_TRUE(SaveClientSettings(out) == false); // no key yet: saving reports
    EXPECT_EQ(std::vector<std::string>{"Erro salvando configuração!"}, boxes.Texts());
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(kProductName, boxes.Boxes()[0].caption) << "titled with the program's name";
    ::RegCloseKey(OpenKey());
    // Opening the key just above created it, which is all that the same save lacked the first
    // time.
    ASSERT_TRUE(SaveClientSettings(out));
    CSessionSettings in;
    ASSERT_TRUE(LoadClientSettings(in));
    EXPECT_EQ(77, in.historyMaximum);
    EXPECT_STREQ("leilao.exemplo.local", in.serverName);
}

// Two rules are told apart here: a number of the right type and size but out of range is clamped
// to the nearest bound, while a value of the wrong type or size is dropped for the default.
TEST_F(SettingsTest, StoredValuesAreReadSafely)
{
    struct Case
    {
        const char* name;
        DWORD type;
        std::string data;
        int maxMessages;        // expected, 0: not checked
        const char* serverName; // expected, null: not checked
    };
    const std::string longName(3000, 'x');
    // The case table keeps only a pointer into this string, so it must outlive the loop.
    const std::string boundedName = longName.substr(0, CAuction::HostNameLength);
    // Copies the number's four bytes with an explicit length, since zero bytes would otherwise end
    // the string: 250 becomes FA 00 00 00.
    auto dword = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The negative case shows that the number is read as signed: -5 gives 1, whereas the same
    // bytes taken as unsigned would be 4294967291 and give 999. The last case has six bytes, four
    // of a valid 40 and two extra, and must not be read as 40.
    const Case cases[] = {
        {"ServerName", REG_SZ, std::string("servidor\0", 9), 0, "servidor"}, // with a terminator
        {"ServerName", REG_SZ, "servidor", 0, "servidor"},                   // without one
        {"ServerName", REG_SZ, longName, 0, boundedName.c_str()},
        {"ServerName", REG_BINARY, "abc", 0, kDefaultServerName}, // wrong type: default
        {"MaxMessageSize", REG_DWORD, dword(0), 1, nullptr},      // clamped to 1..999
        {"MaxMessageSize", REG_DWORD, dword(70000), 999, nullptr},
        {"MaxMessageSize", REG_DWORD, dword(-5), 1, nullptr},
        {"MaxMessageSize", REG_DWORD, dword(250), 250, nullptr},
        {"MaxMessageSize", REG_SZ, "12", 30, nullptr},                           // not a DWORD: default
        {"MaxMessageSize", REG_BINARY, std::string("\x05\x00", 2), 30, nullptr}, // too short: default
        {"MaxMessageSize", REG_BINARY, dword(40) + "zz", 30, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type) + " size " +
                     std::to_string(c.data.size()));
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKeyPath);
        // The key has just been deleted, so this is its only value and nothing from the previous
        // case can affect the result.
        SetRaw(c.name, c.type, c.data.data(), DWORD(c.data.size()));
        CSessionSettings s;
        ASSERT_TRUE(LoadClientSettings(s));
        if (c.maxMessages)
        {
            EXPECT_EQ(c.maxMessages, s.historyMaximum);
        }
        if (c.serverName)
        {
            EXPECT_STREQ(c.serverName, s.serverName);
        }
    }
    // Bad stored values are replaced without telling the user.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The type does not decide alone, nor does the size: 16 characters count as text or as binary, and
// 17 bytes count when the last is a terminator but not when it is another character.
TEST_F(SettingsTest, CipherKeyCountsOnlyWithSixteenCharacters)
{
    const std::string deployed = "OutraChave#2026!";
    struct Case
    {
        DWORD type;
        std::string data; // empty: no value
        const char* expected;
    } cases[] = {
        {REG_SZ, "", kDefaultCipherKey},
        {REG_SZ, deployed + '\0', deployed.c_str()},
        {REG_BINARY, deployed, deployed.c_str()},
        {REG_SZ, std::string("curta\0", 6), kDefaultCipherKey},
        {REG_SZ, deployed + "x", kDefaultCipherKey},
        {REG_DWORD, "1234", kDefaultCipherKey},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.data);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKeyPath);
        if (!c.data.empty())
            SetRaw("CipherKey", c.type, c.data.data(), DWORD(c.data.size()));
        CSessionSettings s;
        ASSERT_TRUE(LoadClientSettings(s));
        // Both sides are cut to 16 bytes, so the comparison does not depend on a terminator after
        // the key.
        EXPECT_EQ(std::string(c.expected, 16), std::string(s.cipherKey, 16));
    }
    // Reading is all: the key is never written.
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKeyPath);
    CSessionSettings s;
    ASSERT_TRUE(LoadClientSettings(s));
    HKEY key = OpenKey();
    // With every output pointer null, the query asks only whether the value exists.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ::RegQueryValueExA(key, "CipherKey", nullptr, nullptr, nullptr, nullptr));
    ::RegCloseKey(key);
}

TEST_F(SettingsTest, SettingsReachTheSessionAndTheHistoryWhole)
{
    CAuction session;
    CSessionSettings s;
    s.historyMaximum = 123;
    // Longer than a host name may be, so the session must cut it to HostNameLength.
    s.serverName = std::string(2000, 'h').c_str();
    std::memcpy(s.cipherKey, "OutraChave#2026!", 16);
    session.SetSettings(s);
    EXPECT_EQ(123, session.GetHistoryMaximum());
    EXPECT_EQ(size_t(CAuction::HostNameLength), strlen(session.GetHostName()));
    EXPECT_EQ(0, std::memcmp(session.GetSettings().cipherKey, "OutraChave#2026!", 16));

    // The frame's history follows the setting; it is not copied per line.
    CRecordingClientSeam recorder;
    // Takes the place of the fixture's seam from here on. The SetSettings call above came before
    // it, so only the next one is recorded. It is declared after the recorder and therefore ends
    // first.
    CClientSeamScope scope(&recorder);
    s.historyMaximum = 7;
    session.SetSettings(s);
    ASSERT_EQ(1u, recorder.GetCalls(CRecordingClientSeam::kSettingsChanged).size());
    // The notification carries the new history maximum itself.
    EXPECT_EQ(7, recorder.GetCalls(CRecordingClientSeam::kSettingsChanged)[0].what);
}

TEST_F(SettingsTest, EnsureSettingsKeyCreatesTheKeyAndLeavesAnExistingOneAlone)
{
    EnsureSettingsKey();
    CRegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(kSettingsKeyPath, HKEY_CURRENT_USER, KEY_READ | KEY_WRITE));
    // A key that was deleted and made anew by the second EnsureSettingsKey would lose this value.
    const DWORD marker = 4242;
    ASSERT_EQ(ERROR_SUCCESS, key.SetValue("TestMarker", REG_DWORD, &marker, sizeof(marker)));
    key.Close();

    EnsureSettingsKey();
    ASSERT_EQ(ERROR_SUCCESS, key.Open(kSettingsKeyPath));
    DWORD value = 0, size = sizeof(value), type = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryValue("TestMarker", type, &value, size));
    EXPECT_EQ(marker, value);
}

TEST_F(SettingsTest, ConfigurationDialogValidatesPublishesAndStores)
{
    CAuction session;
    CSessionSettings deployed;
    // A key other than the default, so that a dialog publishing a freshly built CSessionSettings
    // instead of the session's own would be noticed below.
    std::memcpy(deployed.cipherKey, "OutraChave#2026!", 16);
    session.SetSettings(deployed);
    CDlgConfig dialog(session);
    int step = 0;
    std::string shownCount, shownServer;
    const INT_PTR result =
        DriveModal([&] { return dialog.DoModal(); },
                   [&](HWND hWnd) {
                       char text[256] = {};
                       if (step == 0)
                       {
                           ::GetDlgItemTextA(hWnd, IDC_CONFIG_MAX_MESSAGES, text, sizeof(text));
                           shownCount = text;
                           ::GetDlgItemTextA(hWnd, IDC_CONFIG_SERVER_NAME, text, sizeof(text));
                           shownServer = text;
                           // Out of range: refused, the dialog stays.
                           ::SetDlgItemTextA(hWnd, IDC_CONFIG_MAX_MESSAGES, "1000");
                       }
                       else
                       {
                           ::SetDlgItemTextA(hWnd, IDC_CONFIG_MAX_MESSAGES, "70");
                           ::SetDlgItemTextA(hWnd, IDC_CONFIG_SERVER_NAME, "127.0.0.9");
                       }
                       ++step;
                       ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                      ::GetDlgItem(hWnd, IDOK) ? LPARAM(::GetDlgItem(hWnd, IDOK)) : 0);
                       // The first OK, with 1000, leaves the dialog open, so a second call is
                       // needed to enter 70 and close it.
                       return step >= 2;
                   });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ("30", shownCount);
    EXPECT_EQ(kDefaultServerName, shownServer);
    EXPECT_EQ(1u, boxes.Boxes().size()); // the range prompt
    EXPECT_EQ(70, session.GetHistoryMaximum());
    EXPECT_STREQ("127.0.0.9", session.GetHostName());
    EXPECT_EQ(0, std::memcmp(session.GetSettings().cipherKey, "OutraChave#2026!", 16)); // untouched
    CSessionSettings stored;
    // Read from the registry, independently of the session checked above.
    ASSERT_TRUE(LoadClientSettings(stored));
    EXPECT_EQ(70, stored.historyMaximum);
    EXPECT_STREQ("127.0.0.9", stored.serverName);
}

// A count the dialog cannot take (blank, not a number, zero, too large) is
// refused with a Portuguese prompt captioned with the program's title, and
// the dialog stays open; a good count after them is taken.
TEST_F(SettingsTest, RefusedCountsArePromptedInPortugueseUnderTheProgramsTitle)
{
    CAuction session;
    CDlgConfig dialog(session);
    const struct
    {
        const char* typed;
        const char* prompt;
    } refused[] = {
        {"", "Digite um número inteiro."},
        {"dez", "Digite um número inteiro."},
        {"0", "Digite um número inteiro entre 1 e 999."},
        {"1000", "Digite um número inteiro entre 1 e 999."},
    };
    size_t step = 0;
    const INT_PTR result =
        DriveModal([&] { return dialog.DoModal(); },
                   [&](HWND hWnd) {
                       // Calls 0 to 3 type the four refused entries; the fifth types 12.
                       const char* typed = step < std::size(refused) ? refused[step].typed : "12";
                       ::SetDlgItemTextA(hWnd, IDC_CONFIG_MAX_MESSAGES, typed);
                       ++step;
                       ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(hWnd, IDOK)));
                       // The step has already been advanced, so this turns true at 5, after the OK
                       // for 12.
                       return step > std::size(refused);
                   });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(12, session.GetHistoryMaximum());
    const std::vector<MessageBoxRecorder::Box> shown = boxes.Boxes();
    // One prompt for each refused entry and none for 12, which also lets the loop below pair them
    // by index.
    ASSERT_EQ(std::size(refused), shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_EQ(refused[i].prompt, shown[i].text) << "\"" << refused[i].typed << "\"";
        EXPECT_EQ(kProductName, shown[i].caption) << "\"" << refused[i].typed << "\"";
    }
    // The toolkit's own message boxes (the keyboard sheet's questions) are
    // captioned with the application's name.
    EXPECT_STREQ(kProductName, AfxGetAppName());
}

// The dialog opens in the middle of the work area, not over the frame's
// application button at the screen's corner, even when an earlier run stored
// the corner as its place.
TEST_F(SettingsTest, ConfigurationDialogOpensCentredOverAStoredCornerPlace)
{
    AfxGetApp()->WriteProfileString("Positions", "DialogConfig-Position", "0,0,360,160,1,0");
    CAuction session;
    CDlgConfig dialog(session);
    CRect shown;
    const INT_PTR result = DriveModal([&] { return dialog.DoModal(); },
                                      [&](HWND hWnd) {
                                          ::GetWindowRect(hWnd, &shown);
                                          ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                          return true;
                                      });
    // A null value removes the entry, so it cannot place the dialog in later tests. This comes
    // before the checks, because a failed ASSERT would skip it.
    AfxGetApp()->WriteProfileString("Positions", "DialogConfig-Position", nullptr);
    EXPECT_EQ(IDCANCEL, result);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    // Measures against the monitor on which the dialog actually opened, or the primary one if it
    // touches none.
    ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromRect(&shown, MONITOR_DEFAULTTOPRIMARY), &mi));
    const CRect work(mi.rcWork);
    // The theme's frame may change the caption's height by a few pixels.
    EXPECT_NEAR(shown.CenterPoint().x, work.CenterPoint().x, 8) << shown.left << "," << shown.top;
    EXPECT_NEAR(shown.CenterPoint().y, work.CenterPoint().y, 8) << shown.left << "," << shown.top;
}

TEST_F(SettingsTest, CancelLeavesRegistryAndSessionAlone)
{
    CAuction session;
    CSessionSettings before;
    before.serverName = "antes";
    session.SetSettings(before);
    CDlgConfig dialog(session);
    const INT_PTR result = DriveModal([&] { return dialog.DoModal(); },
                                      [&](HWND hWnd) {
                                          ::SetDlgItemTextA(hWnd, IDC_CONFIG_SERVER_NAME, "depois");
                                          ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                          return true;
                                      });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_STREQ("antes", session.GetHostName());
    CSessionSettings stored;
    ASSERT_TRUE(LoadClientSettings(stored));
    // Had the dialog stored "depois" in spite of Cancel, this load would return it. "antes" is not
    // expected either, since it was given only to the session.
    EXPECT_STREQ(kDefaultServerName, stored.serverName);
}
