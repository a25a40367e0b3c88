// The grid cells' file and folder browsing as the shell provides it: found
// through the installed services, each dialog run modally for real on a
// temporary tree, chosen or cancelled, the cell's options turned into the
// dialog's.
#include "toolkit/shell/shell_browse_services.h"

#include "toolkit/shell/shell_browse_dialog.h"
#include "toolkit/shell/shell_file_dialog.h"
#include "toolkit/shell/shell_ids.h"

#include "tests/support/modal_steps.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<test_support::ModalSteps::Step>;

std::string ServicesWindowText(HWND hWnd)
{
    // Room for 519 characters and the terminator; longer text is cut, which the paths of the
    // temporary tree must stay below.
    char szText[MAX_PATH * 2] = {};
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    return szText;
}

bool ServicesChildShown(HWND hWnd, int nId)
{
    // A control that does not exist counts as hidden, because GetDlgItem then gives a null handle.
    // IsWindowVisible also looks at the parents, so the answer means something only while the
    // dialog itself is on screen.
    return ::IsWindowVisible(::GetDlgItem(hWnd, nId)) != FALSE;
}

// Idle ticks first, so that the controls' posted requests and the tree's
// delayed focus have run.
Steps ServicesSettled(Steps steps)
{
    // The given steps keep their order behind 20 that do nothing. Applying it twice simply adds 20
    // more idle ticks in front.
    Steps all(20, [](HWND) {});
    all.insert(all.end(), steps.begin(), steps.end());
    return all;
}

// The dialogs the service makes keep their state under the program's own
// key: emptied around every test, so that no remembered folder leads.
class BrowseServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::GetCurrentDirectoryA(MAX_PATH, m_szDirectory);
        // Cleared before the first dialog as well as after the last, since an earlier run that was
        // cut short may have left its state there.
        RemoveProgramKey();
        ASSERT_TRUE(m_temp.AddFile("a.txt"));
        ASSERT_TRUE(m_temp.AddFile("b.log"));
        ASSERT_TRUE(m_temp.AddFolder("chosen"));
        InstallShellBrowseServices();
    }
    void TearDown() override
    {
        ::SetCurrentDirectoryA(m_szDirectory);
        RemoveProgramKey();
    }
    // Deletes the profile's branch under the program's key and leaves the rest of that key alone.
    // The application must have both names set, as they are joined without a null check.
    static void RemoveProgramKey()
    {
        ::SHDeleteKeyA(
            HKEY_CURRENT_USER,
            (std::string("Software\\") + AfxGetApp()->m_pszRegistryKey + "\\" + AfxGetApp()->m_pszProfileName).c_str());
    }
    // Looked up at each call and not kept, so a test that changes the installed service gets the
    // current one. It gives a usable object even with nothing installed.
    static CExtGridCellBrowseServices& Service() { return CExtServices::Get<CExtGridCellBrowseServices>(); }

    // Members are built before SetUp runs, so the service slot is already emptied when
    // InstallShellBrowseServices fills it.
    CExtServices::Scope<CExtGridCellBrowseServices> m_scope{nullptr};
    char m_szDirectory[MAX_PATH] = {};
    // Destroyed after TearDown, when the current directory has left the tree. Windows does not
    // remove a folder that is a process's current directory.
    test_support::TempTree m_temp{"sbrowsesvc"};
};

TEST_F(BrowseServicesTest, TheShellImplementationIsInstalledAndNothingInstalledKeepsTheText)
{
    // The cast checks the class behind the interface; a mere non-null test would accept any
    // implementation.
    EXPECT_NE(nullptr, dynamic_cast<CExtShellBrowseServices*>(CExtServices::Installed<CExtGridCellBrowseServices>()));
    const std::vector<CString> names = CExtServices::ListInstalled();
    // The list holds the name of the interface, not that of the shell class which implements it.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), CString("CExtGridCellBrowseServices")));

    // Empties the slot again on top of the installed service, so the calls below reach the
    // fallback. It answers false at once and leaves the path as it was, the same as a cancelled
    // dialog would.
    CExtServices::Scope<CExtGridCellBrowseServices> none(nullptr);
    CString strPath = "C:\\kept";
    EXPECT_FALSE(Service().BrowseForFolder("Pick", strPath, nullptr, BIF_EDITBOX, nullptr));
    EXPECT_FALSE(Service().BrowseForFile(true, strPath, "txt", 0, "Text|*.txt||", nullptr));
    EXPECT_STREQ("C:\\kept", strPath);
}

TEST_F(BrowseServicesTest, AFolderIsChosenOrCancelledWithTheCellsOptions)
{
    // kTypeChosen writes a path into the edit before OK, kOkAtOnce accepts the folder selected at
    // the start, and kCancel leaves with no change.
    enum Action
    {
        kTypeChosen,
        kOkAtOnce,
        kCancel
    };
    struct Case
    {
        DWORD dwOptions;
        const char* pszCaption;
        bool bRootGiven;
        Action action;
        // bEdit and bNewFolder are what the dialog must show, bAnswer what the service must
        // return.
        bool bEdit, bNewFolder, bAnswer;
        const char* pszBufferAfter; // relative to the tree; "" the tree's root
    };
    const char* const kDefaultCaption = "Browse For Folder";
    // BIF_EDITBOX turns the edit on, while BIF_NONEWFOLDERBUTTON turns the button off, so the
    // button is there by default. The three cases give edit and button, neither, and the edit
    // alone. They also cover a caption given, null and empty; the last two take the default one.
    for (const Case& c : {Case{BIF_EDITBOX, "Pick a folder", false, kTypeChosen, true, true, true, "chosen"},
                          Case{BIF_NONEWFOLDERBUTTON, nullptr, false, kCancel, false, false, false, ""},
                          Case{BIF_EDITBOX | BIF_NONEWFOLDERBUTTON, "", true, kOkAtOnce, true, false, true, ""}})
    {
        // Input and output in one: the dialog starts at this folder and OK overwrites it. After a
        // cancel it must still hold the tree's root.
        CString strBuffer = m_temp.Root().c_str();
        std::string strCaption, strFocused, strRoot;
        bool bEdit = false, bNewFolder = false;
        auto read = [&](HWND hWnd) {
            strCaption = ServicesWindowText(hWnd);
            bEdit = ServicesChildShown(hWnd, IDC_EXT_SHELL_BROWSE_FOR_EDIT);
            bNewFolder = ServicesChildShown(hWnd, IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER);
            // The service builds the dialog itself, so the test has just the window handle.
            // FromHandlePermanent returns the existing object and never a temporary CWnd wrapper,
            // on which the cast would fail.
            auto* pDialog = dynamic_cast<CExtShellDialogBrowseFor*>(CWnd::FromHandlePermanent(hWnd));
            ASSERT_NE(nullptr, pDialog);
            CExtShellItemData* pData = pDialog->GetTree().GetItemData(pDialog->GetTree().GetFocusedItem());
            strFocused = pData != nullptr ? std::string(pData->m_pidl.GetPath()) : std::string("<none>");
            strRoot = pDialog->GetTree().GetRootFolder().GetPath();
        };
        Steps steps{read};
        if (c.action == kTypeChosen)
        {
            steps.push_back([&](HWND hWnd) {
                ::SetWindowTextA(::GetDlgItem(hWnd, IDC_EXT_SHELL_BROWSE_FOR_EDIT), m_temp.Path("chosen").c_str());
            });
            // With the second call below, the typing case runs 43 steps: 40 idle, the reading, the
            // typing, and the closing command on the very next step. The reading comes before the
            // typing, so it sees the dialog's starting state.
            steps = ServicesSettled(steps);
        }
        steps.push_back([&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, c.action == kCancel ? IDCANCEL : IDOK, 0); });
        // Tells a cancelled dialog from one that never appeared, since the service answers false
        // in both cases.
        bool bShown = false;
        // The service call blocks until its dialog ends, so the steps have to run inside that
        // dialog's message loop.
        const bool bAnswer = test_support::ModalSteps::RunAround(
            [&] {
                return Service().BrowseForFolder(c.pszCaption, strBuffer,
                                                 c.bRootGiven ? m_temp.Root().c_str() : nullptr, c.dwOptions, nullptr);
            },
            ServicesSettled(steps), &bShown);
        EXPECT_TRUE(bShown);
        EXPECT_EQ(c.bAnswer, bAnswer) << c.dwOptions;
        EXPECT_EQ(c.pszCaption != nullptr && *c.pszCaption != '\0' ? c.pszCaption : kDefaultCaption, strCaption);
        EXPECT_EQ(c.bEdit, bEdit) << c.dwOptions;
        EXPECT_EQ(c.bNewFolder, bNewFolder) << c.dwOptions;
        // The buffer's folder selected at the start.
        EXPECT_EQ(m_temp.Root(), strFocused) << c.dwOptions;
        // Without a given root the tree starts at a folder that has no path, hence the empty
        // string.
        EXPECT_EQ(c.bRootGiven ? m_temp.Root() : std::string(), strRoot) << c.dwOptions;
        EXPECT_EQ(*c.pszBufferAfter != '\0' ? m_temp.Path(c.pszBufferAfter) : m_temp.Root(),
                  std::string(strBuffer.GetString()));
    }
}

TEST_F(BrowseServicesTest, AFileIsChosenOrCancelledWithTheCellsOptions)
{
    // The case with two files passes the bare names "a.txt" and "b.log", which become full paths
    // only through the current directory.
    ASSERT_TRUE(::SetCurrentDirectoryA(m_temp.Root().c_str()));
    const std::string strBoth = "\"" + m_temp.Path("a.txt") + "\" \"" + m_temp.Path("b.log") + "\"";
    // The dialog's order of several chosen files is its own.
    const std::string strBothSwapped = "\"" + m_temp.Path("b.log") + "\" \"" + m_temp.Path("a.txt") + "\"";
    struct Case
    {
        bool bOpen;
        DWORD dwOptions;
        std::string strBuffer;
        const char *pszDefaultExtension, *pszFilter;
        // Expected on screen: the dialog's caption, the label in front of the name box, and the
        // box's text when the dialog opens.
        const char *pszCaption, *pszNameLabel, *pszBox;
        // Zero-based position in the filter list: in kFilter "Text" is 0, "Logs" 1 and "All files"
        // 2.
        int nFilter;
        bool bOk, bAnswer;
        std::string strBufferAfter;
    };
    const char* const kFilter = "Text|*.txt|Logs|*.log|All files|*.*||";
    // In the first case the blank, the quotes and the line break around the path are dropped and
    // the box shows the bare name. The extension "log" picks filter 1. In the last, "zip" matches
    // no filter and the first one stays, and the cancel leaves the buffer as given.
    for (const Case& c :
         {Case{true, OFN_FILEMUSTEXIST, " \"" + m_temp.Path("b.log") + "\"\r\n", "log", kFilter, "Open",
               "File &name:", "b.log", 1, true, true, m_temp.Path("b.log")},
          // The multi-select file cell's usual flags take two files.
          Case{true, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, "\"a.txt\" \"b.log\"", nullptr,
               kFilter, "Open", "File &names:", "\"a.txt\" \"b.log\"", 0, true, true, strBoth},
          Case{false, OFN_OVERWRITEPROMPT, m_temp.Path("new.txt"), "txt", "", "Save", "File &name:", "new.txt", 0, true,
               true, m_temp.Path("new.txt")},
          Case{true, 0, m_temp.Path("a.txt"), "zip", kFilter, "Open", "File &name:", "a.txt", 0, false, false,
               m_temp.Path("a.txt")}})
    {
        // The multiple selection opens where the current directory is and
        // lists every file.
        const char* pszFilter = (c.dwOptions & OFN_ALLOWMULTISELECT) != 0 ? "All files|*.*||" : c.pszFilter;
        CString strBuffer = c.strBuffer.c_str();
        std::string strCaption, strNameLabel, strBox;
        // Starts at -1, which no valid selection has, so a step that never ran cannot pass for
        // filter 0.
        int nFilter = -1;
        DWORD dwOptions = 0;
        const bool bAnswer = test_support::ModalSteps::RunAround(
            [&] {
                return Service().BrowseForFile(c.bOpen, strBuffer, c.pszDefaultExtension, c.dwOptions, pszFilter,
                                               nullptr);
            },
            ServicesSettled(Steps{[&](HWND hWnd) {
                                      strCaption = ServicesWindowText(hWnd);
                                      strNameLabel =
                                          ServicesWindowText(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_NAME_LABEL));
                                      strBox = ServicesWindowText(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_NAME_EDIT));
                                      nFilter = static_cast<int>(::SendDlgItemMessageA(
                                          hWnd, IDC_EXT_SHELL_FILE_FILTER_COMBO, CB_GETCURSEL, 0, 0));
                                      auto* pDialog =
                                          dynamic_cast<CExtShellDialogFile*>(CWnd::FromHandlePermanent(hWnd));
                                      ASSERT_NE(nullptr, pDialog);
                                      // Copied out during the run, because the dialog object
                                      // belongs to the service and may be gone after the call.
                                      dwOptions = pDialog->m_dwOptions;
                                  },
                                  [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, c.bOk ? IDOK : IDCANCEL, 0); }}));
        EXPECT_EQ(c.bAnswer, bAnswer) << c.strBuffer;
        EXPECT_EQ(c.pszCaption, strCaption) << c.strBuffer;
        EXPECT_EQ(c.pszNameLabel, strNameLabel) << c.strBuffer;
        EXPECT_EQ(c.pszBox, strBox) << c.strBuffer;
        // The Save case gives no filters, so there is no position to compare.
        if (*pszFilter != '\0')
        {
            EXPECT_EQ(c.nFilter, nFilter) << c.strBuffer;
        }
        struct Pair
        {
            DWORD dwCell, dwDialog;
        };
        // The cell's flags and the dialog's are separate sets of bits, so each pair is compared as
        // on or off and not by value. A flag the cell did not set must be off in the dialog too.
        for (const Pair& pair : {Pair{OFN_PATHMUSTEXIST, CExtShellDialogFile::__FDO_PATH_MUST_EXIST},
                                 Pair{OFN_FILEMUSTEXIST, CExtShellDialogFile::__FDO_FILE_MUST_EXIST},
                                 Pair{OFN_OVERWRITEPROMPT, CExtShellDialogFile::__FDO_PROMPT_OVERWRITE}})
            EXPECT_EQ((c.dwOptions & pair.dwCell) != 0, (dwOptions & pair.dwDialog) != 0) << c.strBuffer;
        const std::string strAfter = strBuffer.GetString();
        // The swapped order is turned into the expected one before comparing; any other text is
        // compared as it is.
        EXPECT_EQ(c.strBufferAfter, strAfter == strBothSwapped ? strBoth : strAfter);
    }
}

// The cell's Save: Down in the tree into a folder, Alt+N and a name typed
// at once (the tree's delay, 1 ms here, ends among the keys): the name goes
// whole into that folder.
TEST_F(BrowseServicesTest, ANameTypedRightAfterAKeyboardMoveInTheTreeIsSavedWholeInTheNewFolder)
{
    CString strBuffer = m_temp.Path("x.txt").c_str();
    // Appends one real key event, press or release, with both the virtual key and its scan code.
    // Nothing is sent until the whole list is ready.
    auto key = [](std::vector<INPUT>& inputs, WORD vk, bool bUp) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
        in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    };
    // Sends each character as a Unicode press and release, so the text does not depend on the
    // keyboard layout. The plain cast to WORD holds for ASCII text, which is what the test types.
    auto chars = [](std::vector<INPUT>& inputs, const char* psz) {
        for (; *psz != '\0'; ++psz)
            for (DWORD dwUp : {0UL, static_cast<DWORD>(KEYEVENTF_KEYUP)})
            {
                INPUT in = {};
                in.type = INPUT_KEYBOARD;
                in.ki.wScan = static_cast<WORD>(*psz);
                in.ki.dwFlags = KEYEVENTF_UNICODE | dwUp;
                inputs.push_back(in);
            }
    };
    // One SendInput call puts the whole list into the input queue with no other input in between.
    // Separate calls would leave gaps in which the tree's delay could end.
    auto send = [](std::vector<INPUT>& inputs) {
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    };
    const bool bAnswer = test_support::ModalSteps::RunAround(
        [&] { return Service().BrowseForFile(false, strBuffer, "txt", 0, "All files|*.*||", nullptr); },
        ServicesSettled(Steps{[&](HWND hWnd) {
                                  auto* pDialog = dynamic_cast<CExtShellDialogFile*>(CWnd::FromHandlePermanent(hWnd));
                                  ASSERT_NE(nullptr, pDialog);
                                  CExtShellTreeCtrl& tree = pDialog->GetTree();
                                  // With such a short delay the tree's late work falls between the
                                  // two bursts of keys, where a rewrite of the name box would
                                  // damage the name.
                                  tree.m_nDelayedFocusDelay = 1;
                                  ::SetForegroundWindow(hWnd);
                                  tree.SetFocus();
                                  // Expanding shows "chosen", the tree's only subfolder, right
                                  // below the focused item, so a single Down reaches it. The two
                                  // empty steps that follow let this settle.
                                  tree.ExpandItemNotify(tree.GetFocusedItem(), TVE_EXPAND);
                              },
                              [](HWND) {}, [](HWND) {},
                              [&](HWND) {
                                  // The move, the way to the box and the keys
                                  // before the delay ends, in one burst.
                                  std::vector<INPUT> inputs;
                                  key(inputs, VK_DOWN, false);
                                  key(inputs, VK_DOWN, true);
                                  // Alt is held while N is pressed and released. That is the
                                  // mnemonic of the "File &name:" label, which moves the focus to
                                  // the box behind it.
                                  key(inputs, VK_MENU, false);
                                  key(inputs, 'N', false);
                                  key(inputs, 'N', true);
                                  key(inputs, VK_MENU, true);
                                  chars(inputs, "nov");
                                  send(inputs);
                              },
                              [](HWND) {}, [](HWND) {},
                              [&](HWND) {
                                  std::vector<INPUT> inputs;
                                  // The rest of the name comes two idle ticks later. "nov" and
                                  // "o1.txt" must join to "novo1.txt": text replaced in between
                                  // would lose the start, and a caret moved to the front would mix
                                  // the parts.
                                  chars(inputs, "o1.txt");
                                  key(inputs, VK_RETURN, false);
                                  key(inputs, VK_RETURN, true);
                                  send(inputs);
                              }}));
    EXPECT_TRUE(bAnswer);
    // The folder comes from the Down key and the name from the typing; nothing of the proposed
    // "x.txt" in the root remains.
    EXPECT_EQ(m_temp.Path("chosen\\novo1.txt"), std::string(strBuffer.GetString()));
}

TEST(ShellBrowseServicesText, ModesAndJoinedPaths)
{
    struct ModeCase
    {
        bool bOpen;
        DWORD dwOptions;
        int nMode;
    };
    // The multiple-selection flag counts only for opening. A save with the same flag stays a plain
    // save.
    for (const ModeCase& c : {ModeCase{true, 0, CExtShellDialogFile::__DM_OPEN},
                              ModeCase{true, OFN_ALLOWMULTISELECT, CExtShellDialogFile::__DM_OPEN_MULTIPLE},
                              ModeCase{false, OFN_ALLOWMULTISELECT, CExtShellDialogFile::__DM_SAVE},
                              ModeCase{false, 0, CExtShellDialogFile::__DM_SAVE}})
        EXPECT_EQ(c.nMode, CExtShellBrowseServices::FileDialogMode(c.bOpen, c.dwOptions));
    struct JoinCase
    {
        std::vector<const char*> paths;
        bool bMultiple;
        const char* pszText;
    };
    // Quotes are added only when several paths are joined for a multiple selection. A single path
    // stays bare even with a blank in it, two paths without the multiple flag are joined by a
    // blank alone, and no paths give an empty text.
    for (const JoinCase& c :
         {JoinCase{{"C:\\a b.txt"}, true, "C:\\a b.txt"},
          JoinCase{{"C:\\a.txt", "C:\\b c.txt"}, true, "\"C:\\a.txt\" \"C:\\b c.txt\""},
          JoinCase{{"C:\\a.txt", "C:\\b.txt"}, false, "C:\\a.txt C:\\b.txt"}, JoinCase{{}, true, ""}})
    {
        CStringArray arr;
        for (const char* p : c.paths)
            arr.Add(p);
        EXPECT_STREQ(c.pszText, CExtShellBrowseServices::JoinResultPaths(arr, c.bMultiple)) << c.pszText;
    }
    // A single path's folder and name, whatever its length.
    const CString strLongFolder = "C:\\" + CString('d', MAX_PATH) + "\\";
    struct SplitCase
    {
        CString strPath, strFolder, strName;
    };
    // The cut comes after the last backslash, slash or drive colon, and that character stays with
    // the folder. Folder and name joined therefore give the path back: "C:a.txt" splits into "C:"
    // and "a.txt". A path that ends in a separator has an empty name.
    for (const SplitCase& c :
         {SplitCase{"C:\\dados\\a.txt", "C:\\dados\\", "a.txt"}, SplitCase{"a.txt", "", "a.txt"},
          SplitCase{"C:a.txt", "C:", "a.txt"}, SplitCase{"C:/dados/a.txt", "C:/dados/", "a.txt"},
          SplitCase{"\\\\srv\\share\\", "\\\\srv\\share\\", ""},
          SplitCase{strLongFolder + CString('n', MAX_PATH), strLongFolder, CString('n', MAX_PATH)}})
    {
        CString strFolder, strName;
        CExtShellBrowseServices::SplitPath(c.strPath, strFolder, strName);
        EXPECT_EQ(c.strFolder, strFolder) << c.strPath.GetString();
        EXPECT_EQ(c.strName, strName) << c.strPath.GetString();
    }
}

} // namespace
