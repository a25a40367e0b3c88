// Start-up pieces of the application: the program's file version and the
// caption made of it, the splash, OLE on the user-interface thread, the
// menus laid out for the commands.
#include "client/app.h"

#include "client/frame.h"
#include "client/resource.h"
#include "framework/framework_ids.h"
#include "tests/client/app_test_support.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/base/startup_order.h"
#include "toolkit/controls/msg_box_ids.h"
#include "toolkit/docking/docking_ids.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_options_ids.h"
#include "toolkit/ribbon/ribbon_options_qatb_ids.h"
#include "toolkit/toolbar/customize/customize_form_ids.h"
#include "toolkit/toolbar/customize/customize_pages_ids.h"
#include "toolkit/toolbar/toolbar_ids.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <gtest/gtest.h>

#include <ole2.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

TEST(AppTest, FileVersionAndCaption)
{
    CFileVersion version;
    // The test program carries the client's version block.
    ASSERT_TRUE(QueryFileVersion(nullptr, version));
    EXPECT_EQ(DWORD(0x00010000), version.ms);
    EXPECT_EQ(DWORD(0x00000001), version.ls);
    EXPECT_STREQ("1.0.0.1", version.text);
    EXPECT_FALSE(version.path.IsEmpty());
    EXPECT_STREQ("Vantor Ruziva Vazirorezu - Versão 1.0.0.1", FormatMainCaption(version));
    // Without a version block: 0.0.0.0.
    EXPECT_STREQ("Vantor Ruziva Vazirorezu - Versão 0.0.0.0", FormatMainCaption(CFileVersion()));
}

// The program's global objects use no toolkit holder: the toolkit's start-up
// builds every holder in its own step, none earlier.
TEST(AppTest, TheToolkitStartUpBuiltEveryHolderInItsStep)
{
    int nSteps = 0;
    for (int i = 0; i < ext_startup_order::EventCount(); ++i)
        if (ext_startup_order::EventAt(i).m_nKind == ext_startup_order::kStep)
            ++nSteps;
    EXPECT_EQ(nSteps, 18);
    EXPECT_EQ(ext_startup_order::OutOfOrderCount(), 0);
}

TEST(AppTest, SplashShowsTheVersionAndFadesOut)
{
    ClientTestApp();
    CSplash* splash = new CSplash;
    ASSERT_TRUE(splash->Create());
    HWND hWnd = splash->GetSafeHwnd();
    EXPECT_TRUE(splash->QueryFileVersion());
    char text[32] = {};
    ::GetDlgItemTextA(hWnd, IDC_SPLASH_VERSION, text, sizeof(text));
    EXPECT_STREQ("1.0.0.1", text);
    EXPECT_NE(0, ::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    ::SendMessageA(hWnd, WM_CLOSE, 0, 0); // fades, then destroys and deletes itself
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(AppTest, SplashIsTheFramesShowsItsPictureAndClosesAfterOneSecond)
{
    ClientTestApp();
    CFrame frame; // its window does not exist yet, as at start-up
    CSplash* splash = CApp::ShowSplash(&frame);
    ASSERT_NE(nullptr, splash);
    const HWND hWnd = splash->GetSafeHwnd();
    EXPECT_EQ(&frame, splash->GetParentObject());
    EXPECT_TRUE(::IsWindowVisible(hWnd));

    // Bitmap 131, the product's name on the gradient.
    const HWND picture = ::GetDlgItem(hWnd, IDC_SPLASH_PICTURE);
    const auto bitmap = reinterpret_cast<HBITMAP>(::SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(nullptr, bitmap);
    BITMAP info = {};
    ASSERT_NE(0, ::GetObjectA(bitmap, sizeof(info), &info));
    EXPECT_EQ(320, info.bmWidth);
    EXPECT_EQ(96, info.bmHeight);

    // One second (asked of the pause, not measured), with the splash still
    // up; then it is gone.
    std::vector<DWORD> pauses;
    bool upDuringThePause = false;
    CApp::SetSplashPause([&](DWORD ms) {
        pauses.push_back(ms);
        upDuringThePause = ::IsWindowVisible(hWnd) != FALSE;
    });
    CApp::CloseSplashAfterOneSecond(splash);
    CApp::SetSplashPause(nullptr);
    EXPECT_EQ(std::vector<DWORD>{1000}, pauses);
    EXPECT_TRUE(upDuringThePause);
    EXPECT_FALSE(::IsWindow(hWnd));
}

// After the client's start-up steps the user-interface thread has OLE, in a
// single-threaded apartment (what drag and drop needs; the frame's drop
// targets: ClientFrameTest.TheFramesDropTargetsAreRegistered). The platform
// may have started COM on the thread for its first windows already, which
// is no OLE: the framework's own record tells them apart. Where OLE cannot
// start (a thread already in the multithreaded apartment) the client says
// so and the start-up ends.
TEST(AppTest, OleRunsOnTheUserInterfaceThreadAndAFailureIsShown)
{
    ClientTestApp();
    EXPECT_TRUE(AfxOleIsInitialized());
    APTTYPE type = APTTYPE_CURRENT;
    APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
    ASSERT_EQ(S_OK, ::CoGetApartmentType(&type, &qualifier));
    EXPECT_TRUE(type == APTTYPE_MAINSTA || type == APTTYPE_STA) << type;
    EXPECT_TRUE(CApp::InitOle()) << "again: nothing more to do";

    // The client's messages go through its seam, as from InitInstance on.
    CClientSeamScope seam(&GetFrameSeam());
    MessageBoxRecorder boxes;
    bool bStarted = true;
    std::thread([&] {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        bStarted = CApp::InitOle();
        ::CoUninitialize();
    }).join();
    EXPECT_FALSE(bStarted);
    EXPECT_EQ(std::vector<std::string>{"Erro na iniciação do OLE"}, boxes.Texts());
}

TEST(AppTest, ToolkitSetUpSetsThePopupMenuSwitches)
{
    ClientTestApp();
    CExtPopupMenuWnd::g_bMenuWithShadows = false;
    CExtPopupMenuWnd::g_bMenuExpanding = true;
    CExtPopupMenuWnd::g_bMenuHighlightRarely = false;
    CExtPopupMenuWnd::g_bMenuShowCoolTips = false;
    CExtPopupMenuWnd::g_bMenuExpandAnimation = false;
    CExtPopupMenuWnd::g_bUseDesktopWorkArea = false;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    CApp::SetupCommandProfile();
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuWithShadows);
    EXPECT_FALSE(CExtPopupMenuWnd::g_bMenuExpanding); // every item shown at once
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuHighlightRarely);
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuShowCoolTips);
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuExpandAnimation);
    EXPECT_TRUE(CExtPopupMenuWnd::g_bUseDesktopWorkArea);
    EXPECT_EQ(4, CExtPopupMenuWnd::g_nDefAnimationType); // "Fade"
}

TEST(AppTest, MenusCarryEveryCommandAndExit)
{
    ClientTestApp();
    for (UINT id : {UINT(IDR_MAINFRAME), UINT(IDR_LOTSCHILD)})
    {
        HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
        ASSERT_NE(nullptr, menu);
        std::vector<UINT> commands = {
            ID_LOT_BID,         ID_LOT_DETAIL,     ID_PRESENT_DEFENCE,   ID_OPEN_LOT,  ID_HAMMER,     ID_SEND_MESSAGE,
            ID_PUBLISH_NAMES,   ID_RANDOM_CLOSING, ID_MINIMUM_VARIATION, ID_WITHDRAW,  ID_UNLOCK_BID, ID_CANCEL_LOT,
            ID_START_EXTENSION, ID_END_EXTENSION,  ID_CONNECT,           ID_CONFIGURE, ID_APP_EXIT,   ID_APP_ABOUT};
        for (UINT command : commands)
            EXPECT_NE(UINT(-1), ::GetMenuState(menu, command, MF_BYCOMMAND)) << "menu " << id << " command " << command;
        char text[64] = {};
        ::GetMenuStringA(menu, ID_APP_EXIT, text, sizeof(text), MF_BYCOMMAND);
        EXPECT_STREQ("&Sair", text);
        // Pages in the order of the command surface.
        ::GetMenuStringA(menu, 0, text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ("&Participante", text);
        ::GetMenuStringA(menu, 2, text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ("&Aplicação", text);
        ::DestroyMenu(menu);
    }
}

namespace {

// The string-table blocks of the program in each language they come in:
// block number to languages.
BOOL CALLBACK NoteBlockLanguage(HMODULE, LPCSTR, LPCSTR lpszName, WORD nLang, LONG_PTR lParam)
{
    (*reinterpret_cast<std::map<UINT, std::vector<WORD>>*>(lParam))[UINT(reinterpret_cast<UINT_PTR>(lpszName))]
        .push_back(nLang);
    return TRUE;
}
BOOL CALLBACK NoteBlock(HMODULE hModule, LPCSTR lpszType, LPSTR lpszName, LONG_PTR lParam)
{
    if (IS_INTRESOURCE(lpszName))
        ::EnumResourceLanguagesA(hModule, lpszType, lpszName, NoteBlockLanguage, lParam);
    return TRUE;
}

// The lengths of the sixteen strings of a block in a language.
std::vector<WORD> BlockLengths(HMODULE hModule, UINT nBlock, WORD nLang)
{
    std::vector<WORD> lengths;
    HRSRC hResource = ::FindResourceExA(hModule, RT_STRING, MAKEINTRESOURCEA(nBlock), nLang);
    const BYTE* p =
        hResource != nullptr ? static_cast<const BYTE*>(::LockResource(::LoadResource(hModule, hResource))) : nullptr;
    const BYTE* pEnd = p != nullptr ? p + ::SizeofResource(hModule, hResource) : nullptr;
    while (p != nullptr && pEnd - p >= 2 && lengths.size() < 16)
    {
        WORD n = 0;
        std::memcpy(&n, p, 2);
        lengths.push_back(n);
        p += 2 + size_t(n) * 2;
    }
    return lengths;
}

} // namespace

// The program speaks Portuguese: its start-up asks the toolkit's resource
// manager for Portuguese (Brazil), which finds the toolkit's texts in that
// language, and every string-table block that comes in Portuguese holds
// every string its English block holds (a block found answers for all its
// strings, so a missing one would be an empty text).
TEST(AppTest, TheToolkitSpeaksPortugueseWithWholeBlocks)
{
    ClientTestApp();
    const WORD kPortuguese = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN);
    EXPECT_TRUE(g_ResourceManager->IsCustomLangAllowed());
    EXPECT_EQ(kPortuguese, g_ResourceManager->GetLangIdDesired());
    CString text;
    ASSERT_TRUE(g_ResourceManager->LoadString(text, ID_EXT_DYN_BAR_FLOATING));
    EXPECT_STREQ("Flutuante\nFlutuante", text);

    const HMODULE hModule = ::GetModuleHandleA(nullptr);
    std::map<UINT, std::vector<WORD>> blocks;
    ::EnumResourceNamesA(hModule, RT_STRING, NoteBlock, reinterpret_cast<LONG_PTR>(&blocks));
    int nPortugueseToolkitBlocks = 0;
    for (const auto& [nBlock, langs] : blocks)
    {
        const bool bPortuguese = std::find(langs.begin(), langs.end(), kPortuguese) != langs.end();
        const auto other = std::find_if(langs.begin(), langs.end(), [&](WORD n) { return n != kPortuguese; });
        if (!bPortuguese || other == langs.end())
            continue;
        ++nPortugueseToolkitBlocks;
        const std::vector<WORD> english = BlockLengths(hModule, nBlock, *other);
        const std::vector<WORD> portuguese = BlockLengths(hModule, nBlock, kPortuguese);
        ASSERT_EQ(16u, english.size()) << "block " << nBlock;
        ASSERT_EQ(16u, portuguese.size()) << "block " << nBlock;
        for (UINT i = 0; i < 16; ++i)
            EXPECT_FALSE(english[i] != 0 && portuguese[i] == 0)
                << "string " << (nBlock - 1) * 16 + i << " has no Portuguese text";
    }
    EXPECT_GT(nPortugueseToolkitBlocks, 5);
}

// What the client can show of the toolkit comes in Portuguese: the Options
// dialog with its page, the keyboard sheet it opens, and the strings these,
// the caption buttons, the docking bars and the message box take. A text
// missing here is met in English (or empty) by a Portuguese user.
TEST(AppTest, WhatTheClientShowsOfTheToolkitComesInPortuguese)
{
    ClientTestApp();
    const WORD kPortuguese = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN);
    const HMODULE hModule = ::GetModuleHandleA(nullptr);
    for (UINT nID :
         {UINT(IDD_EXT_RIBBON_OPTIONS), UINT(ID_EXT_RIBBON_OPTIONS_QATB_PAGE), UINT(IDD_EXT_CUSTOMIZE_PAGE_KEYBOARD)})
        EXPECT_NE(nullptr, ::FindResourceExA(hModule, RT_DIALOG, MAKEINTRESOURCEA(nID), kPortuguese))
            << "dialog " << nID << " has no Portuguese template";
    const UINT strings[] = {
        IDS_EXT_RIBBON_QATB_PAGE_CAPTION,
        IDS_EXT_RIBBON_QATB_KEYBOARD_FAILED,
        IDS_EXT_ALL_COMMANDS,
        IDS_EXT_CUSTOMIZE_FORM_CAPTION,
        IDS_EXT_CUSTOMIZE_PAGE_KEYBOARD,
        IDS_EXT_CUSTOMIZE_FORM_CLOSE,
        IDS_EXT_RESET_KEYS_QUERY,
        AFX_IDS_SCMINIMIZE,
        AFX_IDS_SCMAXIMIZE,
        AFX_IDS_SCRESTORE,
        AFX_IDS_SCCLOSE,
        IDS_EXT_BAR_TIP_HIDE,
        IDS_EXT_MSGBOX_BTN_OK,
    };
    for (UINT nID : strings)
    {
        const std::vector<WORD> lengths = BlockLengths(hModule, nID / 16 + 1, kPortuguese);
        EXPECT_TRUE(lengths.size() == 16 && lengths[nID % 16] != 0) << "string " << nID << " has no Portuguese text";
    }
}
