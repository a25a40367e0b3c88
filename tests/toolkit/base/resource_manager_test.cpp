/*
 * These tests cover the resource manager: which language and module a resource comes from, locale
 * formatting, the font it hands out, and how holders pass its settings to one another. Most of
 * them work on managers of their own, set up with AllowCustomLang and SetLangIdDesired before
 * loading, so the global manager stays untouched. The expected texts come from the test's
 * resources, which exist in English and partly in Portuguese. In the synchronisation tests the
 * settings travel as a stream that names a class and carries a short record; the helpers there
 * read such streams or forge them byte by byte.
 */
#include <gtest/gtest.h>

#include "toolkit/base/resource_manager.h"
#include "tests/support/test_window.h"
#include "base_test_res.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A language id holds the primary language in its low 10 bits and the sublanguage above them:
// 0x0416 is primary 0x16 with sublanguage 1.
const WORD kEnglishUS = 0x0409;
const WORD kPortugueseBR = 0x0416;
const WORD kGerman = 0x0407;

// A manager whose user's default language the test chooses.
class CTestLangManager : public CExtResourceManager
{
public:
    WORD m_nUserLang = kEnglishUS;

protected:
    // Replaces the query for the machine's setting, so the results don't depend on who runs the
    // tests.
    WORD GetUserDefaultLangId() const override { return m_nUserLang; }
};

TEST(ResourceManager, RightToLeftLanguagesAndOverride)
{
    const WORD rtl[] = {0x0401, 0x040D, 0x0420, 0x0429, 0x0446, 0x0459, 0x0460, 0x0801, 0x0820, 0x0860, 0x0C01, 0x1001,
                        0x1401, 0x1801, 0x1C01, 0x2001, 0x2401, 0x2801, 0x2C01, 0x3001, 0x3401, 0x3801, 0x3C01, 0x4001};
    int nRTL = 0;
    // The counter is wider than a WORD on purpose: a WORD would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (UINT n = 0; n <= 0xFFFF; ++n)
        nRTL += CExtResourceManager::IsRTLLanguage(static_cast<WORD>(n)) ? 1 : 0;
    // Exactly 24 ids in the whole range are right-to-left, and the loop below finds the 24 listed
    // ones among them, so no other id can be.
    EXPECT_EQ(nRTL, 24);
    for (WORD n : rtl)
        EXPECT_TRUE(CExtResourceManager::IsRTLLanguage(n)) << std::hex << n;

    // Default state: the user's language decides; with the custom language
    // the desired one does. The override wins either way.
    struct Case
    {
        bool bCustom;
        WORD nUser;
        WORD nDesired;
        // -1 leaves the decision to the language, 0 forces left-to-right and 1 forces
        // right-to-left.
        int nOverride;
        bool bExpected;
    };
    // The rows pair a right-to-left language with English on either side, so the result tells
    // which of the two was asked. {false, 0x0401, English, -1} is true through the user's
    // language; the same pair with the custom language on is false, as the desired English
    // decides. The last row shows that a bare primary language doesn't count.
    const Case cases[] = {
        {false, 0x0401, kEnglishUS, -1, true},    {false, 0x040D, kEnglishUS, -1, true},
        {false, kEnglishUS, 0x0401, -1, false},   {false, 0x0401, kEnglishUS, 0, false},
        {false, kEnglishUS, kEnglishUS, 1, true}, {true, kEnglishUS, 0x0401, -1, true},
        {true, 0x0401, kEnglishUS, -1, false},    {true, 0x0401, 0x0401, 0, false},
        {true, 0x0401, 0x0401, 1, true},          {false, 0x0001, kEnglishUS, -1, false}, // Arabic, neutral
    };
    for (const Case& c : cases)
    {
        CTestLangManager manager;
        manager.m_nUserLang = c.nUser;
        manager.AllowCustomLang(c.bCustom);
        manager.SetLangIdDesired(c.nDesired);
        // The setter returns the value it replaces; -1 here proves that a new manager has no
        // override.
        EXPECT_EQ(manager.SetLayoutRTLOverride(c.nOverride), -1);
        EXPECT_EQ(manager.IsLayoutRTL(), c.bExpected)
            << c.bCustom << " " << std::hex << c.nUser << " " << c.nDesired << " " << std::dec << c.nOverride;
        EXPECT_EQ(manager.SetLayoutRTLOverride(-1), c.nOverride);
    }
}

// String 35 is entry 3 of block 3; the desired language first, the default
// next, the framework's loader while the custom language is off.
TEST(ResourceManager, StringsByLanguage)
{
    struct Case
    {
        // Whether the manager searches by language itself (true) or leaves the loading to the
        // framework (false).
        bool bCustom;
        WORD nDesired;
        UINT nId;
        bool bFound;
        const char* text;
        // Expected for misses too: the language output is set even when no text is found.
        WORD nLangOut;
    };
    // Strings are stored in blocks of 16: the block is id / 16 + 1 and the entry id % 16, so 36 is
    // entry 4 of block 3 and 1000 is entry 8 of block 63. The block decides success: an empty
    // entry in an existing block is found as "", while an absent block is a miss. German has no
    // block 3 and falls back to English. 0x10000 doesn't fit a 16-bit id and must fail, not be cut
    // down to 0.
    const Case cases[] = {
        {true, kPortugueseBR, IDS_BT_BLOCK3_ENTRY3, true, "Seção", kPortugueseBR},
        {true, kPortugueseBR, IDS_BT_BLOCK3_ENTRY5, true, "Quinta", kPortugueseBR},
        {true, kEnglishUS, IDS_BT_BLOCK3_ENTRY3, true, "Section", kEnglishUS},
        {true, kGerman, IDS_BT_BLOCK3_ENTRY3, true, "Section", kEnglishUS},
        // The Portuguese block 3 exists: its missing entries are empty texts.
        {true, kPortugueseBR, IDS_BT_ONLY_ENGLISH, true, "", kPortugueseBR},
        {true, kEnglishUS, IDS_BT_EMPTY, true, "", kEnglishUS},
        {true, kEnglishUS, 36, true, "", kEnglishUS}, // an empty entry of a block that exists
        {true, kEnglishUS, 1000, false, "", kEnglishUS},
        {true, kEnglishUS, 0x10000, false, "", kEnglishUS},
        {false, kPortugueseBR, IDS_BT_ONLY_ENGLISH, true, "Only in English", kEnglishUS},
        {false, kPortugueseBR, 1000, false, "", kEnglishUS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bCustom << " " << std::hex << c.nDesired << " " << std::dec << c.nId);
        CExtResourceManager manager;
        manager.AllowCustomLang(c.bCustom);
        manager.SetLangIdDesired(c.nDesired);
        // The text, the language and the module start with values no case expects, so an output
        // left unwritten shows up as a failure.
        CString strText("stale");
        WORD nLang = 0;
        HINSTANCE hModule = reinterpret_cast<HINSTANCE>(1);
        EXPECT_EQ(manager.LoadString(strText, c.nId, &nLang, &hModule), c.bFound);
        if (c.bFound)
        {
            EXPECT_STREQ(strText, c.text);
            EXPECT_EQ(hModule, AfxGetResourceHandle());
        }
        EXPECT_EQ(nLang, c.nLangOut);
    }
}

TEST(ResourceManager, MenusByLanguage)
{
    // A popup has no command id, so its caption is read by position.
    auto popupText = [](CMenu& menu) {
        char text[64] = {};
        ::GetMenuStringA(menu.m_hMenu, 0, text, sizeof text, MF_BYPOSITION);
        return std::string(text);
    };
    CExtResourceManager manager;
    CMenu menu;
    ASSERT_TRUE(manager.LoadMenu(menu, IDR_BT_MENU));
    EXPECT_EQ(popupText(menu), "&File");
    // A numeric id in the form of a name pointer must take the same way as the plain number. The
    // menu object still holds the first menu, so loading over it is covered as well.
    ASSERT_TRUE(manager.LoadMenu(menu, MAKEINTRESOURCE(IDR_BT_MENU)));
    EXPECT_EQ(popupText(menu), "&File");

    // From here the manager chooses the language itself; the loads above went through the
    // framework.
    manager.AllowCustomLang();
    manager.SetLangIdDesired(kPortugueseBR);
    WORD nLang = 0;
    ASSERT_TRUE(manager.LoadMenu(menu, IDR_BT_MENU, &nLang));
    EXPECT_EQ(popupText(menu), "&Arquivo");
    EXPECT_EQ(nLang, kPortugueseBR);
    // The translated menu must keep the command ids, since the program reacts to those and not to
    // the texts.
    EXPECT_EQ(::GetMenuItemID(::GetSubMenu(menu.m_hMenu, 0), 0), static_cast<UINT>(ID_BT_CMD_A));
    // Names given as text reach only the framework's loader.
    EXPECT_FALSE(manager.LoadMenu(menu, "BT_MENU"));
    // A failed load leaves the object without a menu; the Portuguese one from the load before is
    // not kept.
    EXPECT_EQ(menu.m_hMenu, nullptr);
    EXPECT_FALSE(manager.LoadMenu(menu, 999));
}

std::vector<ACCEL> AccelEntries(HACCEL hAccel)
{
    // Called without a buffer, the function returns the number of entries, which sizes the vector
    // for the second call.
    std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTableA(hAccel, nullptr, 0)));
    if (!entries.empty())
        ::CopyAcceleratorTableA(hAccel, entries.data(), static_cast<int>(entries.size()));
    return entries;
}

// The converted table holds what the platform's own loader makes of the
// resource.
TEST(ResourceManager, AcceleratorsMatchThePlatformLoader)
{
    HACCEL hPlatform = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_BT_ACCEL));
    ASSERT_NE(hPlatform, nullptr);
    const std::vector<ACCEL> expected = AccelEntries(hPlatform);
    ::DestroyAcceleratorTable(hPlatform);
    // Fixes the size of the reference table, so that an empty one can't make the comparison pass
    // with nothing compared.
    ASSERT_EQ(expected.size(), 3u);

    CExtResourceManager manager;
    manager.AllowCustomLang();
    HACCEL hAccel = manager.LoadAccelerators(IDR_BT_ACCEL);
    ASSERT_NE(hAccel, nullptr);
    const std::vector<ACCEL> entries = AccelEntries(hAccel);
    ::DestroyAcceleratorTable(hAccel);
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // Bit 0x80 marks the last entry of a table in its resource form. It says nothing about the
        // key, so it is masked out on both sides.
        EXPECT_EQ(entries[i].fVirt & 0x7F, expected[i].fVirt & 0x7F) << i;
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].cmd, expected[i].cmd) << i;
    }

    // The Portuguese table has a single entry, 'B'. Getting one entry instead of three shows that
    // a table is taken whole from one language and not merged with the English one.
    manager.SetLangIdDesired(kPortugueseBR);
    hAccel = manager.LoadAccelerators(IDR_BT_ACCEL);
    ASSERT_NE(hAccel, nullptr);
    const std::vector<ACCEL> portuguese = AccelEntries(hAccel);
    ::DestroyAcceleratorTable(hAccel);
    ASSERT_EQ(portuguese.size(), 1u);
    EXPECT_EQ(portuguese[0].key, 'B');
    // As with menus, a textual name is not found while the custom language is on.
    EXPECT_EQ(manager.LoadAccelerators("BT_ACCEL"), nullptr);
}

TEST(ResourceManager, RawBuffers)
{
    const BYTE expected[] = {'r', 'a', 'w', 0, 0x34, 0x12, 0x78, 0x56};
    // Both ways of loading, by the framework and by language, must deliver the same bytes and
    // module.
    for (bool bCustom : {false, true})
    {
        CExtResourceManager manager;
        manager.AllowCustomLang(bCustom);
        CExtResourceManager::CExtResourceMemoryBuffer buffer;
        HINSTANCE hModule = nullptr;
        ASSERT_TRUE(manager.LoadResourceBuffer(buffer, RT_RCDATA, IDR_BT_RAW, nullptr, &hModule)) << bCustom;
        ASSERT_EQ(buffer.GetSize(), sizeof expected);
        EXPECT_EQ(memcmp(buffer.GetBuffer(), expected, sizeof expected), 0);
        EXPECT_EQ(hModule, AfxGetResourceHandle());
        // A resource of no bytes is found and empty.
        EXPECT_TRUE(manager.LoadResourceBuffer(buffer, RT_RCDATA, IDR_BT_RAW_EMPTY));
        // The buffer held eight bytes from the load before, so being empty shows that a new load
        // replaces the old contents.
        EXPECT_TRUE(buffer.IsEmpty());
        EXPECT_FALSE(manager.LoadResourceBuffer(buffer, RT_RCDATA, 999));
    }
    CExtResourceManager::CExtResourceMemoryBuffer buffer;
    // Asking for zero bytes is refused, unlike loading a resource of zero bytes, which succeeded
    // above.
    EXPECT_FALSE(buffer.Alloc(0));
    ASSERT_TRUE(buffer.Alloc(3, true));
    // The second argument asks for zeroed memory; index 2 is the last of the three bytes.
    EXPECT_EQ(buffer.GetBuffer()[2], 0);
}

// The module list is searched before the framework's resource handle.
TEST(ResourceManager, ModuleListFirst)
{
    // GetModuleHandle adds no reference to the library, so there is nothing to free at the end.
    HMODULE hComctl = ::GetModuleHandleA("comctl32.dll");
    ASSERT_NE(hComctl, nullptr);
    CExtResourceManager manager;
    manager.AllowCustomLang();
    manager.RscInstAdd(nullptr); // skipped
    manager.RscInstAdd(hComctl);
    // The null was ignored and one module added, yet the count is 2: there is one entry besides
    // the added module. Valid indexes are therefore 0 and 1, and index 2 gives null.
    EXPECT_EQ(manager.RscInstGetCount(), 2);
    EXPECT_EQ(manager.RscInstGetAt(2), nullptr);
    HRSRC hResource = nullptr;
    WORD nLang = 0;
    // Relies on comctl32.dll having a dialog 1006 and the test's own resources having none; the
    // last check of this test confirms the second part.
    EXPECT_EQ(manager.FindResourceHandle(RT_DIALOG, MAKEINTRESOURCE(1006), &nLang, &hResource), hComctl);
    EXPECT_NE(hResource, nullptr);
    EXPECT_EQ(nLang, kEnglishUS);
    // comctl32.dll doesn't supply this menu, so the search has to go on to the framework's handle.
    EXPECT_EQ(manager.FindResourceHandle(RT_MENU, MAKEINTRESOURCE(IDR_BT_MENU)), AfxGetResourceHandle());
    EXPECT_EQ(manager.FindResourceHandle(RT_MENU, MAKEINTRESOURCE(999), &nLang, &hResource), nullptr);
    // hResource still held the dialog found earlier, so null here proves that a miss clears it.
    EXPECT_EQ(hResource, nullptr);
    manager.RscInstRemoveAll();
    EXPECT_EQ(manager.FindResourceHandle(RT_DIALOG, MAKEINTRESOURCE(1006)), nullptr);
}

// Locale formats: the desired language, then the default one, then the
// user's and the system's default locales.
TEST(ResourceManager, LocaleChain)
{
    char text[64];
    CExtResourceManager manager;
    manager.AllowCustomLang();
    manager.SetLangIdDesired(kPortugueseBR);
    // A null format means the conventions of the locale. For Brazil 1234.5 gets a point between
    // the thousands, a decimal comma and two decimals.
    ASSERT_GT(manager.GetNumberFormat(0, "1234.5", nullptr, text, sizeof text), 0);
    EXPECT_STREQ(text, "1.234,50");
    manager.SetLangIdDesired(kEnglishUS);
    ASSERT_GT(manager.GetNumberFormat(0, "1234.5", nullptr, text, sizeof text), 0);
    EXPECT_STREQ(text, "1,234.50");
    // A language that is no locale falls to the default language.
    manager.SetLangIdDesired(0x00FF);
    // The default language is English, hence the decimal point.
    ASSERT_GT(manager.GetLocaleInfo(LOCALE_SDECIMAL, text, sizeof text), 0);
    EXPECT_STREQ(text, ".");
    // Without the custom language the user's default locale answers.
    manager.AllowCustomLang(false);
    // Portuguese is set but must have no effect while the custom language is off.
    manager.SetLangIdDesired(kPortugueseBR);
    char expected[64];
    // The platform is asked for the expected value, because the user's default locale differs
    // between machines.
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, expected, sizeof expected), 0);
    ASSERT_GT(manager.GetLocaleInfo(LOCALE_SDECIMAL, text, sizeof text), 0);
    EXPECT_STREQ(text, expected);
    // The fields are year, month, day of week, day, hour, minute, second and milliseconds, so this
    // is 5 March 2024, 14:07:09. The pictures given below fix the order of the fields, whatever
    // the locale prefers.
    SYSTEMTIME st = {2024, 3, 0, 5, 14, 7, 9, 0};
    ASSERT_GT(manager.GetDateFormat(0, &st, "dd/MM/yyyy", text, sizeof text), 0);
    EXPECT_STREQ(text, "05/03/2024");
    ASSERT_GT(manager.GetTimeFormat(0, &st, "HH:mm:ss", text, sizeof text), 0);
    EXPECT_STREQ(text, "14:07:09");
    // An invalid request fails through the whole chain.
    EXPECT_EQ(manager.GetNumberFormat(0, "abc", nullptr, text, sizeof text), 0);
}

TEST(ResourceManager, FontFaceAndApplyFont)
{
    CExtResourceManager manager;
    EXPECT_EQ(manager.GetFont(), nullptr);
    test_support::TestWindow top(200, 100, false);
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
    // The third level of windows is what lets the depth argument of ApplyFont be observed.
    HWND hGrandChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, hChild, nullptr, nullptr, nullptr);
    auto fontOf = [](HWND hWnd) { return reinterpret_cast<HFONT>(::SendMessage(hWnd, WM_GETFONT, 0, 0)); };
    const HFONT hBefore = fontOf(hGrandChild);
    // Without a face the manager has no font to give, and the window must keep the one it has.
    manager.ApplyFont(hChild, 1);
    EXPECT_EQ(fontOf(hChild), hBefore) << "no face, no change";

    manager.SetFontFaceName("Tahoma");
    EXPECT_STREQ(manager.GetFontFaceName(), "Tahoma");
    const HFONT hFont = manager.GetFont();
    ASSERT_NE(hFont, nullptr);
    LOGFONTA lf = {}, lfNormal = {};
    ::GetObjectA(hFont, sizeof lf, &lf);
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lfNormal, &lfNormal);
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    // The font takes its height from the platform's default GUI font, so a new face doesn't change
    // the text size.
    EXPECT_EQ(lf.lfHeight, lfNormal.lfHeight);
    manager.SetFontFaceName("Tahoma");
    // Windows keep using the handle they were given, so setting the same face again must not
    // replace it.
    EXPECT_EQ(manager.GetFont(), hFont) << "the same face keeps the font";

    // Depth 1: the window and its children, not their children.
    manager.ApplyFont(top, 1);
    EXPECT_EQ(fontOf(hChild), hFont);
    EXPECT_EQ(fontOf(hGrandChild), hBefore);
    // A depth far beyond the real nesting reaches the whole tree, so the grandchild changes now.
    manager.ApplyFont(top, 0x7FFE);
    EXPECT_EQ(fontOf(hGrandChild), hFont);

    manager.SetFontFaceName("Courier New");
    const HFONT hOther = manager.GetFont();
    ASSERT_NE(hOther, nullptr);
    ::GetObjectA(hOther, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    // An empty name counts as no face: the name and the font both go back to null, as in a new
    // manager.
    manager.SetFontFaceName("");
    EXPECT_EQ(manager.GetFontFaceName(), nullptr);
    EXPECT_EQ(manager.GetFont(), nullptr);
}

// ---------------------------------------------------------------------------
// Synchronisation between holders

// A class of another kind, counting its constructions.
class CSyncForeign : public CObject
{
    // Lets the class be created from its name alone, as the reading of a stream does. The refusal
    // tests need a name that is known but of the wrong kind.
    DECLARE_DYNCREATE(CSyncForeign)
public:
    CSyncForeign() { ++s_nConstructed; }
    static int s_nConstructed;
};
int CSyncForeign::s_nConstructed = 0;
// Registers the class with the framework. Without this its name would be as unknown as
// "NoSuchClass", and the check of the kind would not be reached.
IMPLEMENT_DYNCREATE(CSyncForeign, CObject)

std::vector<BYTE> StreamBytes(IStream* pStream)
{
    STATSTG stat = {};
    // STATFLAG_NONAME leaves out the stream's name, which the caller would otherwise have to free.
    pStream->Stat(&stat, STATFLAG_NONAME);
    std::vector<BYTE> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG nRead = 0;
    pStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &nRead);
    // Reading starts at the current position, so a stream that was not at its beginning yields
    // fewer bytes and fails the comparison.
    bytes.resize(nRead);
    return bytes;
}

// A stream holding a new-class record for the name, then the record.
IStream* MakeStream(const char* pszClass, WORD wSchema, DWORD dwFlags, DWORD dwLang)
{
    // This is how the framework's archive introduces a class: the tag 0xFFFF, the schema, the
    // length of the name, then the name without a terminator.
    std::vector<BYTE> bytes = {0xFF, 0xFF, LOBYTE(wSchema), HIBYTE(wSchema)};
    const WORD nLen = static_cast<WORD>(strlen(pszClass));
    bytes.push_back(LOBYTE(nLen));
    bytes.push_back(HIBYTE(nLen));
    bytes.insert(bytes.end(), pszClass, pszClass + nLen);
    // The record is three DWORDs, low byte first; a language of 0x0416 becomes 16 04 00 00. The
    // third one is zero.
    for (DWORD dw : {dwFlags, dwLang, DWORD(0)})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(dw >> (8 * i)));
    // TRUE ties the memory to the stream, so the caller's Release frees both.
    IStream* pStream = nullptr;
    ::CreateStreamOnHGlobal(nullptr, TRUE, &pStream);
    pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    LARGE_INTEGER zero = {};
    // Writing left the position at the end; a reader would find nothing without going back.
    pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return pStream;
}

TEST(ResourceManagerSync, StreamHoldsTheClassAndTheRecord)
{
    CExtResourceManager::CExtResourceManagerAutoPtr holder;
    holder->AllowCustomLang();
    holder->SetLangIdDesired(kPortugueseBR);
    IStream* pStream = holder.CreateSynchronizationStream();
    ASSERT_NE(pStream, nullptr);
    // The whole stream has 6 + 19 + 12 = 37 bytes: tag, schema 1 and name length, the 19 letters
    // of the class name, and the record.
    std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, 19, 0};
    const char name[] = "CExtResourceManager";
    expected.insert(expected.end(), name, name + 19);
    // The first DWORD is 1 because the custom language is allowed, the second is 0x0416, the
    // desired language.
    const BYTE record[12] = {1, 0, 0, 0, 0x16, 0x04, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), record, record + 12);
    EXPECT_EQ(StreamBytes(pStream), expected);

    // Another holder takes the settings in a new manager.
    CExtResourceManager::CExtResourceManagerAutoPtr other;
    CExtResourceManager* pOld = other.GetResourceManager();
    LARGE_INTEGER zero = {};
    // StreamBytes has read to the end, so the stream is rewound before the other holder reads it.
    pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
    other.ApplySynchronizationStream(pStream);
    pStream->Release();
    EXPECT_NE(other.GetResourceManager(), pOld);
    EXPECT_TRUE(other->IsCustomLangAllowed());
    EXPECT_EQ(other->GetLangIdDesired(), kPortugueseBR);
}

// A stream naming a class of another kind is refused before anything of it
// is constructed; one naming no known class or cut short changes nothing.
TEST(ResourceManagerSync, ForeignOrDamagedStreamsAreRefused)
{
    CExtResourceManager::CExtResourceManagerAutoPtr holder;
    CExtResourceManager* pManager = holder.GetResourceManager();
    struct Case
    {
        const char* pszClass;
        WORD wSchema;
    };
    // The foreign class comes once with 0xFFFF, the schema that IMPLEMENT_DYNCREATE gives it, and
    // once with 1. It must be refused whether the schema matches or not.
    const Case cases[] = {{"CSyncForeign", 0xFFFF}, {"CSyncForeign", 1}, {"NoSuchClass", 1}};
    for (const Case& c : cases)
    {
        // The record would turn on the custom language if it were applied, so the check at the end
        // of the loop notices any part of it getting through.
        IStream* pStream = MakeStream(c.pszClass, c.wSchema, 1, kPortugueseBR);
        holder.ApplySynchronizationStream(pStream);
        pStream->Release();
        // The counter has to stay at zero: checking the kind after construction would already be
        // too late.
        EXPECT_EQ(CSyncForeign::s_nConstructed, 0) << c.pszClass;
        EXPECT_EQ(holder.GetResourceManager(), pManager) << c.pszClass;
        EXPECT_FALSE(holder->IsCustomLangAllowed());
    }
    // The record cut short: the new manager is dropped.
    IStream* pStream = MakeStream("CExtResourceManager", 1, 1, kPortugueseBR);
    ULARGE_INTEGER shorter;
    // Keeps 33 of the 37 bytes: the class and the first two DWORDs are complete, the third is
    // missing. The failure therefore comes after the settings were read, and they still must not
    // reach the holder.
    shorter.QuadPart = 6 + 19 + 8;
    pStream->SetSize(shorter);
    holder.ApplySynchronizationStream(pStream);
    pStream->Release();
    EXPECT_EQ(holder.GetResourceManager(), pManager);
    // The busy mark must be cleared after a failure as well, or the holder would ignore later
    // streams.
    EXPECT_FALSE(holder.IsSynchronizing());
}

TEST(ResourceManagerSync, AttachDetachAndBroadcast)
{
    CExtResourceManager::CExtResourceManagerAutoPtr a, b, c;
    // A holder can't be its own sink.
    EXPECT_FALSE(a.InstallSynchronizeSink(&a));
    a->SetLangIdDesired(kPortugueseBR);
    a->AllowCustomLang();
    // Attaching with synchronisation hands b the settings at once.
    ASSERT_TRUE(a.InstallSynchronizeSink(&b));
    EXPECT_EQ(b->GetLangIdDesired(), kPortugueseBR);
    // The arguments after the sink are attach or detach, and whether to synchronise at once.
    // Attaching a listed sink again succeeds but adds nothing.
    EXPECT_TRUE(a.InstallSynchronizeSink(&b, true, false));
    EXPECT_EQ(a.GetSinkCount(), 1) << "listed once";
    ASSERT_TRUE(a.InstallSynchronizeSink(&c, true, false));
    // Attached without synchronisation, c keeps its default language until the next broadcast.
    EXPECT_EQ(c->GetLangIdDesired(), kEnglishUS);

    // Listed both ways: the stream that comes back finds b busy.
    ASSERT_TRUE(b.InstallSynchronizeSink(&a, true, false));
    a->SetLangIdDesired(kGerman);
    // Changing a setting sends nothing by itself; the broadcast does.
    a.SynchronizeAll();
    EXPECT_EQ(b->GetLangIdDesired(), kGerman);
    EXPECT_EQ(c->GetLangIdDesired(), kGerman);
    // So far c had received nothing from a, so this shows that the broadcast carries the custom
    // language flag along with the language.
    EXPECT_TRUE(c->IsCustomLangAllowed());

    EXPECT_TRUE(a.InstallSynchronizeSink(&c, false));
    // Detaching reports whether the sink was listed, so the second attempt returns false.
    EXPECT_FALSE(a.InstallSynchronizeSink(&c, false));
    EXPECT_EQ(a.GetSinkCount(), 1);
    // Null together with detaching removes whatever sinks remain, here b.
    EXPECT_TRUE(a.InstallSynchronizeSink(nullptr, false));
    EXPECT_EQ(a.GetSinkCount(), 0);

    // Sinks are kept in step on one thread only.
    std::unique_ptr<CExtResourceManager::CExtResourceManagerAutoPtr> pForeign;
    // The holder is constructed on the other thread and so belongs to it. The join makes sure that
    // pForeign is set before it is used here.
    std::thread([&pForeign] { pForeign.reset(new CExtResourceManager::CExtResourceManagerAutoPtr); }).join();
    EXPECT_FALSE(a.InstallSynchronizeSink(pForeign.get()));
    EXPECT_EQ(a.GetSinkCount(), 0);
}

TEST(ResourceManagerSync, InstallReplacesTheManager)
{
    CExtResourceManager::CExtResourceManagerAutoPtr holder;
    CExtResourceManager* pDefault = holder.GetResourceManager();
    // These three checks pin down the state of a new manager: custom language off, English desired
    // and no layout override.
    EXPECT_FALSE(pDefault->IsCustomLangAllowed());
    EXPECT_EQ(pDefault->GetLangIdDesired(), kEnglishUS);
    EXPECT_EQ(pDefault->GetLayoutRTLOverride(), -1);
    auto* pMine = new CExtResourceManager;
    holder.InstallResourceManager(pMine);
    EXPECT_EQ(holder.GetResourceManager(), pMine);
    // Installing the current manager again must not destroy it, or the holder would be left with a
    // dangling pointer.
    holder.InstallResourceManager(pMine); // the installed one again: kept
    EXPECT_EQ(holder.GetResourceManager(), pMine);
    holder.InstallResourceManager();
    // Installing nothing brings in a default manager, so the holder is not left empty.
    EXPECT_NE(holder.GetResourceManager(), nullptr);
    // The arrow operator and GetResourceManager must lead to the same object.
    EXPECT_EQ(&*g_ResourceManager.GetResourceManager(), g_ResourceManager.operator->());
}

} // namespace
