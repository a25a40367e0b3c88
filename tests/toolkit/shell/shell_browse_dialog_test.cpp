// The browse-for-folder dialog run modally for real on a temporary folder
// tree: the layout variants, a typed path driving the tree, Make New Folder
// with nested levels, the remembered folder (under a registry key of the
// test's own), My Computer as the last start choice, and Enter in the tree.
// Also the path helpers it uses.
#include "toolkit/shell/shell_browse_dialog.h"

#include "toolkit/shell/shell_ids.h"
#include "toolkit/shell/shell_path_utils.h"

#include "toolkit/theme/themes/paint_manager_office2007.h"

#include "tests/support/modal_steps.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/temp_tree.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

namespace {

using Steps = std::vector<test_support::ModalSteps::Step>;

std::string BrowseWindowText(HWND hWnd)
{
    // The text is cut at 519 characters plus the terminator. The zeroed buffer makes a window
    // without text, or a failed read, come back as an empty string.
    char szText[MAX_PATH * 2] = {};
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    return szText;
}

bool BrowseIsDirectory(const std::string& strPath)
{
    const DWORD dw = ::GetFileAttributesA(strPath.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
    // test a missing path would count as a folder.
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Each test starts and ends without the test's registry key, so a folder remembered by one test
// cannot lead the next. The current directory is put back because a dialog run with
// __BFO_CHANGE_CURRENT_DIR moves it for the whole process.
class BrowseDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::GetCurrentDirectoryA(MAX_PATH, m_szDirectory);
        char szKey[64];
        // The process id keeps two test programs running at once from sharing the remembered
        // folder. The longest result, 19 characters and ten digits, fits the buffer. SetUp still
        // deletes the key first, since an aborted run with the same id may have left one behind.
        wsprintfA(szKey, "LeilaoTests-browse-%lu", ::GetCurrentProcessId());
        m_strKey = szKey;
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
    }
    void TearDown() override
    {
        ::SetCurrentDirectoryA(m_szDirectory);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
    }
    // Call it after the dialog is built and before it runs. Leaving strInitial out clears the
    // initial folder, and the test of the remembered folder depends on that to see which folder
    // the dialog picks by itself.
    void Prepare(CExtShellDialogBrowseFor& dlg, BYTE nOptions, const std::string& strInitial = std::string())
    {
        dlg.m_strRegKey = m_strKey.c_str();
        dlg.m_bSaveWindowPosition = false;
        dlg.m_nOptions = nOptions;
        dlg.m_strInitialFolder = strInitial.c_str();
    }
    // The path of the dialog's focused tree item.
    static std::string FocusedPath(CExtShellDialogBrowseFor& dlg)
    {
        CExtShellItemData* pData = dlg.GetTree().GetItemData(dlg.GetTree().GetFocusedItem());
        return pData != nullptr ? std::string(pData->m_pidl.GetPath()) : std::string("<none>");
    }
    // Steps with idle ticks in front, so that the tree's delayed focus (it
    // writes the edit) comes first: a pump inside a step would not see the
    // tree's timer.
    static Steps AfterDelayedFocus(Steps steps)
    {
        // One step in gives 21 out: 20 that do nothing, then the real one. The results can be
        // joined end to end, which gives each real step idle ticks of its own.
        Steps all(20, [](HWND) {});
        all.insert(all.end(), steps.begin(), steps.end());
        return all;
    }

    char m_szDirectory[MAX_PATH] = {};
    std::string m_strKey;
};

TEST_F(BrowseDialogTest, TheTreeTakesThePlaceOfAnEmptyPromptAndOfAHiddenEdit)
{
    // Declared before the dialogs, so the folders outlive each dialog that shows them.
    test_support::TempTree temp("sbrowse");
    struct Case
    {
        BYTE nOptions;
        const char* pszPrompt;
        // The first two are about shared edges: the tree's top on the prompt's top, and the tree's
        // bottom on the edit's bottom. False means that the edges must differ, not that they are
        // left unchecked.
        bool bTreeFromPromptTop, bTreeToEditBottom, bButtonShown;
    };
    const BYTE kShow = CExtShellDialogBrowseFor::__BFO_SHOW_EDIT;
    const BYTE kNew = CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER;
    // With no options and no prompt the tree takes both places. With prompt, edit and button it
    // takes neither. With the edit but no prompt it grows upwards only, which shows that the two
    // ends are decided separately.
    for (const Case& c : {Case{0, "", true, true, false}, Case{BYTE(kShow | kNew), "Pick one", false, false, true},
                          Case{kShow, "", true, false, false}})
    {
        CExtShellDialogBrowseFor dlg;
        Prepare(dlg, c.nOptions, temp.Root());
        dlg.m_strPrompt = c.pszPrompt;
        // Filled inside the step and checked after the run, because the controls exist only while
        // the dialog is up.
        RECT rcTree = {}, rcPrompt = {}, rcEdit = {};
        bool bEditShown = false, bPromptShown = false, bButtonShown = false;
        std::string strPrompt;
        const int nResult = test_support::ModalSteps::Run(
            dlg, Steps{[&](HWND hWnd) {
                // The three rectangles are taken relative to the same window, so their edges can
                // be compared directly. The closing command below is posted, not sent, so that the
                // step returns before the dialog starts to end.
                rcTree = test_support::WindowRectIn(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_TREE), hWnd);
                rcPrompt = test_support::WindowRectIn(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_PROMPT), hWnd);
                rcEdit = test_support::WindowRectIn(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_EDIT), hWnd);
                bEditShown = ::IsWindowVisible(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_EDIT)) != FALSE;
                bPromptShown = ::IsWindowVisible(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_PROMPT)) != FALSE;
                bButtonShown = ::IsWindowVisible(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER)) != FALSE;
                strPrompt = BrowseWindowText(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_PROMPT));
                ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
            }});
        EXPECT_EQ(IDCANCEL, nResult);
        // The cast prints the options as a number; a BYTE would be streamed as a character.
        EXPECT_EQ(c.bTreeFromPromptTop, rcTree.top == rcPrompt.top) << int(c.nOptions);
        EXPECT_EQ(c.bTreeToEditBottom, rcTree.bottom == rcEdit.bottom) << int(c.nOptions);
        EXPECT_EQ((c.nOptions & kShow) != 0, bEditShown);
        EXPECT_EQ(c.pszPrompt[0] != 0, bPromptShown);
        EXPECT_EQ(c.bButtonShown, bButtonShown);
        if (c.pszPrompt[0] != 0)
        {
            EXPECT_EQ(std::string(c.pszPrompt), strPrompt);
        }
    }
}

// The text typed stays as typed whether the edit shows paths or names: a
// rewrite while typing put the caret at its start, and the next keys before
// the folder's name.
TEST_F(BrowseDialogTest, ATypedPathSelectsTheFolderAndTheEditKeepsTheTextTyped)
{
    test_support::TempTree temp("sbrowse");
    ASSERT_TRUE(temp.AddFolder("typed"));
    // The trailing backslash tells typed text from rewritten text. An edit refilled from the tree
    // would hold the folder's path or just "typed", both without the backslash, and the comparison
    // with strTyped would fail.
    const std::string strTyped = temp.Path("typed") + "\\";
    for (bool bShowsPath : {true, false})
    {
        CExtShellDialogBrowseFor dlg;
        Prepare(dlg,
                BYTE(CExtShellDialogBrowseFor::__BFO_SHOW_EDIT |
                     (bShowsPath ? CExtShellDialogBrowseFor::__BFO_EDIT_SHOWS_PATH : 0)),
                temp.Root());
        std::string strFocused, strEdit;
        // Typed after the delayed focus; read after the next one.
        Steps steps = AfterDelayedFocus(Steps{
            [&](HWND hWnd) { ::SetWindowTextA(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_EDIT), strTyped.c_str()); }});
        // The second wait gives the tree time to follow the typed path and to run the delayed
        // focus which that causes. Reading earlier could miss a late rewrite of the edit.
        const Steps read = AfterDelayedFocus(Steps{[&](HWND hWnd) {
            strFocused = FocusedPath(dlg);
            strEdit = BrowseWindowText(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_EDIT));
            ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
        }});
        // 42 steps in all: 20 idle, the typing, 20 idle, then the reading and OK.
        steps.insert(steps.end(), read.begin(), read.end());
        const int nResult = test_support::ModalSteps::Run(dlg, steps);
        EXPECT_EQ(IDOK, nResult);
        // The tree and the results give the folder without the typed backslash, so they are
        // compared with the plain path.
        EXPECT_EQ(temp.Path("typed"), strFocused);
        EXPECT_EQ(strTyped, strEdit);
        EXPECT_EQ(temp.Path("typed"), std::string(dlg.m_strInitialFolder));
        EXPECT_EQ(std::string("typed"), std::string(dlg.m_strDisplayName));
    }
}

TEST_F(BrowseDialogTest, MakeNewFolderCreatesEveryLevelAndFocusesTheLast)
{
    test_support::TempTree temp("sbrowse");
    CExtShellDialogBrowseFor dlg;
    // "change current directory" is on by default.
    Prepare(dlg,
            BYTE(CExtShellDialogBrowseFor::__BFO_SHOW_EDIT | CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER |
                 CExtShellDialogBrowseFor::__BFO_CHANGE_CURRENT_DIR),
            temp.Root());
    // Both are read in steps. The current directory has to be caught during the run, before the
    // typed text and the button can have any effect on it.
    std::string strCurrent, strFocused;
    const int nResult = test_support::ModalSteps::Run(
        dlg, AfterDelayedFocus(
                 Steps{[&](HWND hWnd) {
                           char sz[MAX_PATH] = {};
                           ::GetCurrentDirectoryA(MAX_PATH, sz);
                           strCurrent = sz;
                           ::SetWindowTextA(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_EDIT), "  one\\two \r\n");
                       },
                       [&](HWND hWnd) {
                           // The click is sent, not posted, so its handler has returned before the
                           // next step reads the focused item.
                           HWND hButton = ::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER);
                           ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER, BN_CLICKED),
                                          reinterpret_cast<LPARAM>(hButton));
                       },
                       [&](HWND hWnd) {
                           strFocused = FocusedPath(dlg);
                           ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                       }}));
    EXPECT_EQ(IDCANCEL, nResult);
    // Opening on the initial folder has already made it the current directory, before any command
    // was given.
    EXPECT_EQ(temp.Root(), strCurrent);
    EXPECT_TRUE(BrowseIsDirectory(temp.Path("one")));
    // The typed "  one\two \r\n" loses the blanks and the line break around it and is taken
    // relative to the tree's folder. "one" has to be made before "two" can be. Both are checked
    // after the cancel, which does not take the new folders back.
    EXPECT_TRUE(BrowseIsDirectory(temp.Path("one\\two")));
    EXPECT_EQ(temp.Path("one\\two"), strFocused);
    // Cancel empties the results.
    EXPECT_TRUE(dlg.m_strInitialFolder.IsEmpty());
    EXPECT_TRUE(dlg.m_strDisplayName.IsEmpty());
    EXPECT_EQ(nullptr, dlg.m_pidlInitialFolder.GetPtr());
}

TEST_F(BrowseDialogTest, CancelRemembersTheFolderForTheNextRunAndMyComputerComesLast)
{
    test_support::TempTree temp("sbrowse");
    ASSERT_TRUE(temp.AddFolder("kept"));
    const BYTE kRemember = CExtShellDialogBrowseFor::__BFO_REMEMBER_FOLDER;
    {
        // The first dialog lives in a block of its own and is gone before the next ones are built,
        // so the folder can reach them only through the registry.
        CExtShellDialogBrowseFor dlg;
        Prepare(dlg, kRemember, temp.Path("kept"));
        std::string strFocused;
        EXPECT_EQ(IDCANCEL, test_support::ModalSteps::Run(dlg, Steps{[&](HWND hWnd) {
                                                              strFocused = FocusedPath(dlg);
                                                              ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                                          }}));
        EXPECT_EQ(temp.Path("kept"), strFocused);
    }
    // My Computer has no file system path to compare, so its item identifier list is built here
    // and compared instead.
    CExtPIDL pidlDrives;
    ASSERT_TRUE(pidlDrives.SetSpecialFolder(nullptr, CSIDL_DRIVES));
    struct Case
    {
        BYTE nOptions;
        bool bKept;
    };
    // Remembered: the kept folder without any initial folder; not
    // remembering and nothing else given: My Computer, with an empty path.
    for (const Case& c : {Case{kRemember, true}, Case{0, false}})
    {
        CExtShellDialogBrowseFor dlg;
        Prepare(dlg, c.nOptions);
        const int nResult =
            test_support::ModalSteps::Run(dlg, Steps{[&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); }});
        EXPECT_EQ(IDOK, nResult);
        if (c.bKept)
            EXPECT_EQ(temp.Path("kept"), std::string(dlg.m_strInitialFolder));
        else
        {
            EXPECT_TRUE(dlg.m_pidlInitialFolder.IsEqual(pidlDrives));
            EXPECT_TRUE(dlg.m_strInitialFolder.IsEmpty());
            // The name of My Computer depends on the Windows version and language, so the test
            // asks just for some text.
            EXPECT_FALSE(dlg.m_strDisplayName.IsEmpty());
        }
    }
}

TEST_F(BrowseDialogTest, EnterInTheTreeEndsTheDialogWithOk)
{
    test_support::TempTree temp("sbrowse");
    ASSERT_TRUE(temp.AddFolder("chosen"));
    CExtShellDialogBrowseFor dlg;
    Prepare(dlg, CExtShellDialogBrowseFor::__BFO_SHOW_EDIT, temp.Path("chosen"));
    // The key press names no window and goes to whatever has the keyboard focus. The dialog is
    // therefore brought to the front and the tree focused one step earlier.
    const int nResult = test_support::ModalSteps::Run(dlg, Steps{[&](HWND hWnd) {
                                                                     ::SetForegroundWindow(hWnd);
                                                                     dlg.GetTree().SetFocus();
                                                                 },
                                                                 [&](HWND) { test_support::KeyPress(VK_RETURN); }});
    // No step posts a command here, so IDOK can come only from the Enter key.
    EXPECT_EQ(IDOK, nResult);
    EXPECT_EQ(temp.Path("chosen"), std::string(dlg.m_strInitialFolder));
}

// The dialog as a user sees it, in Luna Blue: prompt, edit and Make New
// Folder shown, the hidden folder of the tree dimmed. The picture goes to
// build/<target>/screenshots/shell/.
TEST_F(BrowseDialogTest, Screenshot)
{
    test_support::TempTree temp("sbrowse");
    ASSERT_TRUE(temp.AddFolder("Archive"));
    ASSERT_TRUE(temp.AddFolder("Hidden notes"));
    ASSERT_TRUE(temp.AddFolder("Reports"));
    ASSERT_TRUE(temp.AddFolder("Reports\\2026"));
    ::SetFileAttributesA(temp.Path("Hidden notes").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // The theme is shared by the whole program, so the earlier one is kept and installed again
    // after the run.
    CRuntimeClass* pPrevTheme = g_PaintManager->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CExtShellDialogBrowseFor dlg;
    Prepare(dlg,
            BYTE(CExtShellDialogBrowseFor::__BFO_SHOW_EDIT | CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER |
                 CExtShellDialogBrowseFor::__BFO_EDIT_SHOWS_PATH),
            temp.Root());
    dlg.m_strPrompt = "Choose the folder for the auction reports:";
    // Rooting the tree at the temporary folder keeps the machine's own folders out of the picture.
    // It also makes the test folders direct children of the root item, where the loop below looks
    // for them.
    dlg.m_pidlRoot.SetFromPath(temp.Root().c_str(), nullptr);
    // The hidden attribute is added to those already shown, so the ordinary folders stay listed
    // beside "Hidden notes".
    dlg.GetTree().SetShownAttributes(dlg.GetTree().GetShownAttributes() | SFGAO_HIDDEN);
    bool bHiddenListed = false, bSkinned = false;
    test_support::ModalSteps::Run(
        dlg, AfterDelayedFocus(Steps{[&](HWND hWnd) {
            CExtShellTreeCtrl& tree = dlg.GetTree();
            for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h != nullptr; h = tree.GetNextSiblingItem(h))
                if (tree.GetItemText(h) == "Hidden notes")
                {
                    CExtShellItemData* pData = tree.GetItemData(h);
                    bHiddenListed = pData != nullptr && (pData->m_dwAttributes & SFGAO_HIDDEN) != 0;
                }
            // RDW_UPDATENOW in the redraw below makes the windows paint before the call returns,
            // so the capture does not take a half-drawn dialog.
            bSkinned = dlg.IsSkinActive();
            ::RedrawWindow(hWnd, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            test_support::PixelCapture capture;
            ASSERT_TRUE(capture.CaptureWindow(hWnd));
            // CreateDirectoryA makes just the last level, so the parent must exist. Its result is
            // not needed: an existing folder is fine, and a missing one shows up when the picture
            // is saved.
            const std::string strDir = LEILAO_SHELL_SCREENSHOT_DIR;
            ::CreateDirectoryA(strDir.c_str(), nullptr);
            EXPECT_TRUE(capture.SavePng(strDir + "/browse_for_folder_dialog.png"));
            ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        }}));
    // The theme and the attribute are put back before the checks, so a failed check leaves neither
    // changed.
    g_PaintManager.InstallTheme(pPrevTheme);
    ::SetFileAttributesA(temp.Path("Hidden notes").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(bHiddenListed);
    EXPECT_TRUE(bSkinned);
}

TEST_F(BrowseDialogTest, RegistryLocationDefaultsAndOverrides)
{
    CExtShellDialogBrowseFor dlg;
    CString strSection, strKey, strProfile;
    // The dialog is never shown: the location is worked out from its members and the application
    // object alone.
    dlg.GetRegistryLocation(strSection, strKey, strProfile);
    EXPECT_STREQ("ShellBrowseForDialog-", strSection);
    // The test program's own key and profile.
    EXPECT_STREQ(AfxGetApp()->m_pszRegistryKey, strKey);
    EXPECT_STREQ(AfxGetApp()->m_pszProfileName, strProfile);
    dlg.m_strRegSection = "S";
    dlg.m_strRegKey = "K";
    dlg.m_strRegProfile = "P";
    dlg.GetRegistryLocation(strSection, strKey, strProfile);
    EXPECT_STREQ("S", strSection);
    EXPECT_STREQ("K", strKey);
    EXPECT_STREQ("P", strProfile);
}

TEST(ShellPathUtils, FolderOrWildcardAndCreatingEveryLevel)
{
    test_support::TempTree temp("spath");
    ASSERT_TRUE(temp.AddFolder("dir"));
    ASSERT_TRUE(temp.AddFile("file.txt"));
    EXPECT_FALSE(IsFolderOrWildcard(nullptr));
    EXPECT_TRUE(IsFolderOrWildcard(temp.Path("dir").c_str()));
    EXPECT_FALSE(IsFolderOrWildcard(temp.Path("file.txt").c_str()));
    // A pattern is judged by the folder in front of it: "*.*" in the temporary root passes, while
    // the same pattern under "missing" does not.
    EXPECT_TRUE(IsFolderOrWildcard(temp.Path("*.*").c_str()));
    EXPECT_FALSE(IsFolderOrWildcard(temp.Path("missing").c_str()));
    EXPECT_FALSE(IsFolderOrWildcard(temp.Path("missing\\*.*").c_str()));

    EXPECT_FALSE(CreateDirectoryPath(nullptr));
    // An empty path has no level to create and succeeds, unlike a null pointer.
    EXPECT_TRUE(CreateDirectoryPath(""));
    // Both kinds of slash separate levels, and one at the end adds no further level.
    EXPECT_TRUE(CreateDirectoryPath(temp.Path("a\\b/c\\").c_str()));
    EXPECT_TRUE(BrowseIsDirectory(temp.Path("a\\b\\c")));
    // A folder that already exists counts as success, so a caller need not check first.
    EXPECT_TRUE(CreateDirectoryPath(temp.Path("a\\b").c_str()));
    // A level that is a file cannot become a folder.
    EXPECT_FALSE(CreateDirectoryPath(temp.Path("file.txt\\sub").c_str()));

    char szBefore[MAX_PATH] = {}, szFull[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, szBefore);
    // AfxFullPath completes a relative path from the current directory. This test has no fixture
    // to restore it, so it does that itself right after the call.
    ASSERT_TRUE(::SetCurrentDirectoryA(temp.Root().c_str()));
    // "x" is never created: the ".." removes it from the text, and "x\..\dir" ends as "dir" under
    // the temporary root.
    EXPECT_TRUE(AfxFullPath(szFull, "x\\..\\dir"));
    ::SetCurrentDirectoryA(szBefore);
    EXPECT_EQ(temp.Path("dir"), std::string(szFull));
}

} // namespace
