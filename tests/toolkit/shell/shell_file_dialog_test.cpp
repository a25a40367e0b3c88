// The file dialog run modally for real on a temporary folder tree (its
// stored folder under a registry key of the test's own): the texts by mode,
// the parse of the file-name box, OK with its results and the overwrite
// question, typed patterns, Enter on a folder name with the history, the
// filter change in save mode; and the new-folder dialog.
#include "toolkit/shell/shell_file_dialog.h"

#include "toolkit/controls/msg_box.h"
#include "toolkit/shell/shell_ids.h"

#include "framework/clock.h"

#include "tests/support/modal_steps.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<test_support::ModalSteps::Step>;

// Reads a window's text through a zeroed buffer of 520 bytes, so at most 519 characters come back.
// A null handle, as GetDlgItem gives for an id that does not exist, leaves the buffer zeroed and
// yields an empty string, so a missing control shows up as a failed text comparison.
std::string FileDlgTestText(HWND hWnd)
{
    char szText[MAX_PATH * 2] = {};
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    return szText;
}

// Finds the message box through the calling thread's active window, since a modal box is active
// while it waits for an answer. The result is null when something else is active or when the
// active window is not a CExtMsgBox, so callers check it before they use the box.
CExtMsgBox* FileDlgTestMsgBox()
{
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetActiveWindow());
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtMsgBox)) ? static_cast<CExtMsgBox*>(pWnd) : nullptr;
}

// Copies the result paths out of the dialog as std::string, which lets a whole list be compared in
// one EXPECT_EQ and keeps a snapshot that a later RemoveAll on the dialog's array cannot touch.
std::vector<std::string> FileDlgTestPaths(const CExtShellDialogFile& dlg)
{
    std::vector<std::string> paths;
    for (INT_PTR i = 0; i < dlg.m_arrResultPaths.GetSize(); ++i)
        paths.emplace_back(dlg.m_arrResultPaths[i]);
    return paths;
}

// Idle ticks so that the controls' posted requests and timers run first.
Steps FileDlgTestSettled(Steps steps)
{
    // The empty steps go in front and the caller's order is kept: two steps become 22. Tests that
    // must wait again later in the run join several settled lists, so that each stage gets its own
    // 20 ticks.
    Steps all(20, [](HWND) {});
    all.insert(all.end(), steps.begin(), steps.end());
    return all;
}

// Gives each test a fresh folder tree, a private registry key and a restored current directory.
// googletest builds a new fixture object for each test, so what one test adds to m_temp or stores
// in the registry is not there for the next; within a test, several dialogs share both.
class FileDialogTest : public ::testing::Test
{
protected:
    // The current directory is noted before anything can change it. A failed ASSERT here skips the
    // test body, but googletest still calls TearDown, so the directory and the key are put back in
    // that case too.
    void SetUp() override
    {
        ::GetCurrentDirectoryA(MAX_PATH, m_szDirectory);
        // Room enough: the prefix takes 20 characters, an unsigned long at most 10 digits, and the
        // terminator one, so 31 of the 64 bytes are the most that wsprintfA writes.
        char szKey[64];
        // The process id keeps test processes that run side by side from sharing stored state.
        wsprintfA(szKey, "LeilaoTests-filedlg-%lu", ::GetCurrentProcessId());
        // The name is kept without "Software\", which is put in front where the key is deleted.
        // The key is deleted before the test as well as after it, because a run that was cut short
        // leaves its key behind and Windows uses process ids again.
        m_strKey = szKey;
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
        // Tests depend on these four entries: a.txt matches the first filter, "my file.txt" needs
        // quotes, b.log falls outside the first filter, and sub is a folder rather than a file.
        // Another .txt or .log file in the root would change the rows some tests expect.
        ASSERT_TRUE(m_temp.AddFile("a.txt"));
        ASSERT_TRUE(m_temp.AddFile("my file.txt"));
        ASSERT_TRUE(m_temp.AddFile("b.log"));
        ASSERT_TRUE(m_temp.AddFolder("sub"));
    }
    // Restores the current directory while m_temp still exists, since the fixture's members are
    // destroyed after TearDown. Windows does not remove a folder that is some process's current
    // directory, so a test that moved into the tree must be moved out first.
    void TearDown() override
    {
        ::SetCurrentDirectoryA(m_szDirectory);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
    }
    // On the temporary tree, nothing remembered, the tree not led by the
    // current directory.
    void Prepare(CExtShellDialogFile& dlg, DWORD dwAdd = 0, DWORD dwRemove = 0,
                 const char* pszFilter = "Text files|*.txt|Logs|*.log|All files|*.*||")
    {
        // Points the dialog at the private key, so that nothing is read from or written to the
        // settings of a real user of the dialog. Prepare runs before the dialog opens; tests that
        // need another start folder or other options change the fields after this call.
        dlg.m_strRegKey = m_strKey.c_str();
        // Clears first and adds afterwards, so a flag in both dwAdd and dwRemove ends up set. The
        // two start-folder flags are cleared in any case; a caller that wants one of them passes
        // it in dwAdd or sets it after Prepare.
        dlg.m_dwOptions &=
            ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR | CExtShellDialogFile::__FDO_REMEMBER_FOLDER | dwRemove);
        dlg.m_dwOptions |= dwAdd;
        dlg.m_strInitialFolderPath = m_temp.Root().c_str();
        // The string is made of label and mask pairs, with a double bar at the end. With the
        // default string, index 0 is *.txt, index 1 is *.log and index 2 is *.*, which is what the
        // filter numbers in the tests refer to.
        dlg.GetFilterCombo().SetFilterString(pszFilter);
    }
    // Replaces the whole text of the box without needing the keyboard focus. Tests that go on to
    // press a real key have to set the focus themselves.
    static void SetBox(HWND hWnd, const char* pszText)
    {
        ::SetWindowTextA(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_NAME_EDIT), pszText);
    }
    static std::string BoxText(HWND hWnd) { return FileDlgTestText(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_NAME_EDIT)); }
    static bool OkEnabled(HWND hWnd) { return ::IsWindowEnabled(::GetDlgItem(hWnd, IDOK)) != FALSE; }

    char m_szDirectory[MAX_PATH] = {};
    // The key's name below "Software", without that prefix.
    std::string m_strKey;
    // Built together with the fixture, so the root folder's path is known before SetUp adds files
    // to it.
    test_support::TempTree m_temp{"sfiledlg"};
};

// Opens the dialog in modes 0 to 3 and reads its texts in the first step, without idle ticks
// before it, so the texts have to be in place as soon as the dialog runs. The last part repeats
// the reading with custom texts.
TEST_F(FileDialogTest, TextsAndSelectionByMode)
{
    struct Case
    {
        int nMode;
        const char *pszCaption, *pszOk, *pszNameLabel, *pszFilterLabel;
        // Mode 1 is the one case that allows several rows to be selected, which is also why its
        // label reads "File &names:".
        bool bSingleSel;
    };
    for (const Case& c : {Case{0, "Open", "&Open", "File &name:", "Files of &type:", true},
                          Case{1, "Open", "&Open", "File &names:", "Files of &type:", false},
                          Case{2, "Save", "&Save", "File &name:", "Save as &type:", true},
                          Case{3, "Save As", "&Save", "File &name:", "Save as &type:", true}})
    {
        CExtShellDialogFile dlg(nullptr, c.nMode);
        Prepare(dlg);
        // Filled inside the step and checked after Run, because the dialog's window and controls
        // no longer exist once the modal loop has returned.
        std::string strCaption, strOk, strName, strFilter, strCancel;
        bool bSingleSel = false;
        // Steps close the dialog with a posted command, not a sent one, so the step returns before
        // the dialog acts on it. This matters more for OK: where it opens a message box, a sent OK
        // would not return until the box had closed, with the step still on the stack.
        const int nResult = test_support::ModalSteps::Run(
            dlg, Steps{[&](HWND hWnd) {
                strCaption = FileDlgTestText(hWnd);
                strOk = FileDlgTestText(::GetDlgItem(hWnd, IDOK));
                strCancel = FileDlgTestText(::GetDlgItem(hWnd, IDCANCEL));
                strName = FileDlgTestText(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_NAME_LABEL));
                strFilter = FileDlgTestText(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_FILTER_LABEL));
                bSingleSel = (dlg.GetList().GetStyle() & LVS_SINGLESEL) != 0;
                ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
            }});
        EXPECT_EQ(IDCANCEL, nResult);
        // A const char* meets a std::string here, so the characters are compared and not the
        // pointers. The mode printed on failure tells which of the four rows was running.
        EXPECT_EQ(c.pszCaption, strCaption) << c.nMode;
        EXPECT_EQ(c.pszOk, strOk) << c.nMode;
        EXPECT_EQ("&Cancel", strCancel);
        EXPECT_EQ(c.pszNameLabel, strName) << c.nMode;
        EXPECT_EQ(c.pszFilterLabel, strFilter) << c.nMode;
        EXPECT_EQ(c.bSingleSel, bSingleSel) << c.nMode;
    }
    // Custom texts replace those of the mode.
    CExtShellDialogFile dlg(nullptr, 2);
    // Mode 2 has "Save", "&Save" and "Save as &type:" as its own texts, so none of the five custom
    // strings could match by falling back to the mode's text.
    Prepare(dlg);
    dlg.m_strCustomCaption = "Export";
    dlg.m_strCustomOkText = "&Export";
    dlg.m_strCustomCancelText = "&Close";
    dlg.m_strCustomFileNameLabel = "Target:";
    dlg.m_strCustomFilterLabel = "Format:";
    // Holds the caption first and then the four controls in the order of the id list below; the
    // expected vector at the end relies on that order.
    std::vector<std::string> texts;
    test_support::ModalSteps::Run(
        dlg, Steps{[&](HWND hWnd) {
            texts.push_back(FileDlgTestText(hWnd));
            for (int nId : {IDOK, IDCANCEL, IDC_EXT_SHELL_FILE_NAME_LABEL, IDC_EXT_SHELL_FILE_FILTER_LABEL})
                texts.push_back(FileDlgTestText(::GetDlgItem(hWnd, nId)));
            ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        }});
    EXPECT_EQ((std::vector<std::string>{"Export", "&Export", "&Close", "Target:", "Format:"}), texts);
}

// Parses each table row by calling ParseFileNameBox directly, so the dialog stays open and one run
// can serve many rows. Rows are grouped by mode and filter, since these two are fixed when the
// dialog is made, while the box text and the two existence rules can change during the run.
TEST_F(FileDialogTest, ParseOfTheFileNameBox)
{
    struct Case
    {
        int nMode;
        DWORD dwOptions;
        // Index into the filter string of Prepare: 0 is *.txt, whose extension new names receive,
        // and 2 is *.*, which adds none.
        int nFilter;
        const char* pszBox;
        // The return value is checked apart from the paths, because a refused parse can still
        // leave paths behind: "my file.txt" in mode 1 gives false together with my.txt and
        // file.txt.
        bool bResult;
        std::vector<std::string> paths; // relative to the tree's root unless they start with "!"
    };
    // These two flags are the rules under test. Each row sets one of them or neither, and the step
    // below swaps them in before it parses.
    const DWORD kFile = CExtShellDialogFile::__FDO_FILE_MUST_EXIST;
    const DWORD kPath = CExtShellDialogFile::__FDO_PATH_MUST_EXIST;
    // Example for the default extension: with filter 0, "new" becomes new.txt, while "NEW.TXT"
    // stays as typed, since it has the extension already in other letter case. With filter 2,
    // "new" stays "new".
    const std::vector<Case> cases = {
        // One name with a blank outside mode 1, two names in it (neither
        // exists, so "file must exist" refuses them).
        {0, kFile, 0, "my file.txt", true, {"my file.txt"}},
        {1, kFile, 0, "my file.txt", false, {"my.txt", "file.txt"}},
        // Quotes; a name typed twice in other letter case counts once.
        {1, kFile, 0, "\"a.txt\" \"my file.txt\"", true, {"a.txt", "my file.txt"}},
        {1, kFile, 0, "\"A.TXT\" a.txt", true, {"a.txt"}},
        // Found on disk through the filter's mask.
        {0, kFile, 0, "a", true, {"a.txt"}},
        // New paths get the default extension once; they are full paths
        // (the tree lies on drive C:).
        {2, kPath, 0, "new", true, {"new.txt"}},
        {2, kPath, 0, "NEW.TXT", true, {"NEW.TXT"}},
        {2, kPath, 2, "new", true, {"new"}},
        {2, kPath, 0, "\\x", true, {"!C:\\x.txt"}},
        {2, kPath, 0, "C:x", true, {"x.txt"}},
        // A folder is no result; path-must-exist wants the folder of each
        // path to exist (several paths in mode 1).
        {0, kFile, 0, "sub", false, {}},
        {1, kPath, 0, "\"a.txt\" \"b.log\"", true, {"a.txt", "b.log"}},
        {1, kPath, 0, "a.txt nosuch\\y.txt", false, {"a.txt", "nosuch\\y.txt"}},
        {0, kPath, 0, "a.txt", true, {"a.txt"}},
        {0, kPath, 0, "nosuch\\x.txt", false, {"nosuch\\x.txt"}},
        {2, kPath, 0, "nosuch\\x", false, {"nosuch\\x.txt"}},
        // A drive the system lacks gives no path.
        {2, kPath, 0, "Q:\\nosuch\\x.txt", false, {}},
        {2, kPath, 0, "sub\\new", true, {"sub\\new.txt"}},
        {2, kPath, 0, "\"sub\\new file\"", true, {"sub\\new file.txt"}},
        // Neither rule: acceptable without a look at the names.
        {0, 0, 0, "whatever", true, {}},
        // A wildcard is a pattern, never a result.
        {0, kFile, 0, "*.txt", false, {}},
        {2, kFile, 0, "x?.txt", false, {}},
    };
    // A new row needs a mode from 0 to 3 and filter 0 or 2, or no group picks it up. The present
    // rows form four groups: modes 0, 1 and 2 with filter 0, and mode 2 with filter 2.
    for (int nMode = 0; nMode < 4; ++nMode)
        for (int nFilter : {0, 2})
        {
            // Pointers into cases, which is const and outlives the loop, so they stay valid while
            // the dialog runs.
            std::vector<const Case*> mine;
            for (const Case& c : cases)
                if (c.nMode == nMode && c.nFilter == nFilter)
                    mine.push_back(&c);
            // No row for this pair, as with mode 3, so no dialog is opened for it.
            if (mine.empty())
                continue;
            CExtShellDialogFile dlg(nullptr, nMode);
            Prepare(dlg);
            // Chosen before the dialog opens, so that the masks and the default extension of the
            // run come from this filter.
            dlg.m_nInitialFilterIndex = nFilter;
            std::vector<bool> results;
            std::vector<std::vector<std::string>> paths;
            test_support::ModalSteps::Run(dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) {
                                              for (const Case* c : mine)
                                              {
                                                  SetBox(hWnd, c->pszBox);
                                                  // Takes out both rule bits before putting in those
                                                  // of the row. Without that, a row would inherit the
                                                  // rule of the one before it; the remaining options
                                                  // keep the values from Prepare.
                                                  dlg.m_dwOptions = (dlg.m_dwOptions & ~(kFile | kPath)) | c->dwOptions;
                                                  // Emptied before each parse, so the paths read
                                                  // afterwards belong to this row alone. "whatever"
                                                  // with neither rule expects no paths, and it could
                                                  // not show that with an earlier row's paths still in
                                                  // the array.
                                                  dlg.m_arrResultPaths.RemoveAll();
                                                  results.push_back(dlg.ParseFileNameBox(false));
                                                  paths.push_back(FileDlgTestPaths(dlg));
                                              }
                                              ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                          }}));
            // If the step never ran, both vectors are empty, and the indexing below would read
            // past their end; this check stops the test first. One push to paths goes with each
            // push to results, so one size check covers both.
            ASSERT_EQ(mine.size(), results.size());
            for (size_t i = 0; i < mine.size(); ++i)
            {
                std::vector<std::string> expected;
                // "!C:\x.txt" loses its mark and is expected as C:\x.txt, whereas "sub\new.txt" is
                // joined to the root of the temporary tree.
                for (const std::string& s : mine[i]->paths)
                    expected.push_back(s[0] == '!' ? s.substr(1) : m_temp.Path(s));
                EXPECT_EQ(mine[i]->bResult, results[i]) << nMode << " " << mine[i]->pszBox;
                EXPECT_EQ(expected, paths[i]) << nMode << " " << mine[i]->pszBox;
            }
        }
}

// Shows the two forms of the result. The path array holds full paths in each mode, while
// m_strResultText holds the quoted full paths when opening and the typed words when saving.
TEST_F(FileDialogTest, OkGivesTheQuotedPathsWhenOpeningAndTheTypedTextWhenSaving)
{
    struct Case
    {
        int nMode;
        const char* pszBox;
        std::string strText;
        std::vector<std::string> paths;
    };
    // In the save row the text stays "report" while the path gains the extension of filter 0,
    // root\report.txt. The file does not exist, so no overwrite question comes between OK and the
    // end of the run.
    for (const Case& c : {Case{0, "a.txt", "\"" + m_temp.Path("a.txt") + "\"", {m_temp.Path("a.txt")}},
                          Case{1,
                               "\"a.txt\" b.log",
                               "\"" + m_temp.Path("a.txt") + "\" \"" + m_temp.Path("b.log") + "\"",
                               {m_temp.Path("a.txt"), m_temp.Path("b.log")}},
                          Case{2, "report", "report", {m_temp.Path("report.txt")}}})
    {
        CExtShellDialogFile dlg(nullptr, c.nMode);
        Prepare(dlg);
        // The text is set in one step and OK is posted in the next, so that whatever the change of
        // the box leaves in the message queue can run before OK is handled.
        const int nResult = test_support::ModalSteps::Run(
            dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) { SetBox(hWnd, c.pszBox); },
                                          [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); }}));
        EXPECT_EQ(IDOK, nResult) << c.pszBox;
        EXPECT_EQ(c.strText, std::string(dlg.m_strResultText));
        EXPECT_EQ(c.paths, FileDlgTestPaths(dlg));
        // The folder is reported without a trailing file name, also when two files were chosen.
        EXPECT_EQ(m_temp.Root(), std::string(dlg.m_strResultFolderPath));
        // Prepare set this field to the root and the dialog never left that folder, so the root
        // must still be there after the run.
        EXPECT_EQ(m_temp.Root(), std::string(dlg.m_strInitialFolderPath));
    }
}

// Five steps follow the idle ones: type the name, press OK, answer No, look at the dialog and
// press OK again, answer Yes. While the box is open its own modal loop is the one running, and the
// answering steps run inside it.
TEST_F(FileDialogTest, SavingOverAFileAsksAndNoKeepsTheDialog)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg);
    std::vector<std::string> messages;
    bool bOpenAfterNo = false;
    // Makes a step that answers the open message box. nAnswer is captured by value because the
    // parameter is gone when answer returns, while messages lives in the test and is captured by
    // reference.
    auto answer = [&](int nAnswer) {
        return [&, nAnswer](HWND) {
            CExtMsgBox* pBox = FileDlgTestMsgBox();
            // A failed ASSERT returns from the step alone, not from the test, and it compiles here
            // because the lambda returns nothing.
            ASSERT_NE(nullptr, pBox);
            // Copied before the answer is posted, since the box goes away once it handles the
            // answer.
            messages.emplace_back(pBox->GetMsgText());
            ::PostMessageA(pBox->GetSafeHwnd(), WM_COMMAND, nAnswer, 0);
        };
    };
    const int nResult = test_support::ModalSteps::Run(
        dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) { SetBox(hWnd, "a.txt"); },
                                      [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); }, answer(IDNO),
                                      [&](HWND hWnd) {
                                          // After No, the dialog must still be visible and the box
                                          // must still hold the typed name, so the user can change
                                          // it or try again.
                                          bOpenAfterNo = ::IsWindowVisible(hWnd) != FALSE && BoxText(hWnd) == "a.txt";
                                          ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
                                      },
                                      answer(IDYES)}));
    EXPECT_EQ(IDOK, nResult);
    EXPECT_TRUE(bOpenAfterNo);
    const std::string strQuestion = "The file " + m_temp.Path("a.txt") + " already exists. Overwrite it?";
    // The question comes twice: No on the first OK is not remembered, and the second OK asks the
    // same thing. It names the full path and not the short name that was typed.
    EXPECT_EQ((std::vector<std::string>{strQuestion, strQuestion}), messages);
    EXPECT_EQ("a.txt", std::string(dlg.m_strResultText));
    EXPECT_EQ(std::vector<std::string>{m_temp.Path("a.txt")}, FileDlgTestPaths(dlg));
}

// Covers opening and saving with the same typed path, root\nosuch\x.txt. OK must bring up a
// message and leave the dialog open, so the run ends with the Cancel of the last step.
TEST_F(FileDialogTest, OkOnAPathInAMissingFolderNamesTheFolderAndTheDialogStays)
{
    for (int nMode : {CExtShellDialogFile::__DM_OPEN, CExtShellDialogFile::__DM_SAVE})
    {
        CExtShellDialogFile dlg(nullptr, nMode);
        // File-must-exist is taken out and path-must-exist put in, so that the missing folder is
        // the reason for the refusal and not the missing file.
        Prepare(dlg, CExtShellDialogFile::__FDO_PATH_MUST_EXIST, CExtShellDialogFile::__FDO_FILE_MUST_EXIST);
        std::string strMessage;
        bool bStayed = false;
        const int nResult = test_support::ModalSteps::Run(
            dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) { SetBox(hWnd, "nosuch\\x.txt"); },
                                          [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); },
                                          [&](HWND) {
                                              CExtMsgBox* pBox = FileDlgTestMsgBox();
                                              ASSERT_NE(nullptr, pBox);
                                              // Kept for the check after the run. For
                                              // "nosuch\x.txt" the message names root\nosuch, the
                                              // folder part, and leaves x.txt out.
                                              strMessage = pBox->GetMsgText();
                                              ::PostMessageA(pBox->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
                                          },
                                          [&](HWND hWnd) {
                                              bStayed = ::IsWindowVisible(hWnd) != FALSE;
                                              ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                          }}));
        EXPECT_EQ(IDCANCEL, nResult) << nMode;
        EXPECT_TRUE(bStayed) << nMode;
        EXPECT_EQ("The folder " + m_temp.Path("nosuch") + " does not exist. Check the path typed.", strMessage)
            << nMode;
    }
}

// Typing *.log while the filter is *.txt shows that the typed pattern takes over: b.log appears,
// and a.txt and "my file.txt" vanish. OK acts on the list here and does not end the dialog, even
// in save mode.
TEST_F(FileDialogTest, ATypedPatternFiltersTheListAndTheDialogStays)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg);
    std::vector<std::string> rows;
    bool bStayed = false;
    const int nResult = test_support::ModalSteps::Run(
        dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) { SetBox(hWnd, "*.log"); },
                                      [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); },
                                      [&](HWND hWnd) {
                                          bStayed = ::IsWindowVisible(hWnd) != FALSE;
                                          // The rows are read in the list's own order, so the
                                          // comparison also checks that the folder comes before
                                          // the file.
                                          for (int i = 0; i < dlg.GetList().GetItemCount(); ++i)
                                              rows.emplace_back(dlg.GetList().GetItemText(i, 0));
                                          ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                      }}));
    EXPECT_EQ(IDCANCEL, nResult);
    EXPECT_TRUE(bStayed);
    // Folders are never filtered.
    EXPECT_EQ((std::vector<std::string>{"sub", "b.log"}), rows);
    // The pattern must not leave itself behind as a path that a caller could take for a chosen
    // file.
    EXPECT_EQ(0, dlg.m_arrResultPaths.GetSize());
}

// Runs in two stages. The first types "sub" and presses Enter; after a further 20 ticks the second
// reads the outcome and walks the history with the Back and Forward buttons. Five notes are taken
// in all.
TEST_F(FileDialogTest, EnterOnAFolderNameOpensItAndTheHistoryGoesBackAndForward)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    Prepare(dlg);
    std::string strBox;
    bool bOk = true;
    std::vector<std::string> folders;
    std::vector<bool> back, forward;
    // Records one moment of the dialog: the folder of the list and of the tree joined by "|", and
    // the states of the two history buttons. The three vectors grow together, so the same index in
    // each refers to the same moment.
    auto note = [&](HWND hWnd) {
        folders.emplace_back(dlg.GetList().GetCurrentFolder().GetPath());
        // An item without data is written as "-", which matches none of the expected folders, so a
        // tree that lost its focused item fails the comparison rather than crashing the test.
        CExtShellItemData* pData = dlg.GetTree().GetItemData(dlg.GetTree().GetFocusedItem());
        folders.back() += "|" + std::string(pData != nullptr ? pData->m_pidl.GetPath() : CString("-"));
        back.push_back(::IsWindowEnabled(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_BACK)) != FALSE);
        forward.push_back(::IsWindowEnabled(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_FORWARD)) != FALSE);
    };
    // Sends the click instead of posting it. In the dialog's own thread SendMessage returns after
    // the handler is done, so a note taken on the next line sees the new folder and button states.
    auto click = [](UINT nId) {
        return [nId](HWND hWnd) {
            ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, static_cast<int>(nId))));
        };
    };
    // The dialog is brought to the front and the box given the focus before KeyPress, since Enter
    // has to reach the box as a keystroke and not as an OK command sent to the dialog.
    Steps steps = FileDlgTestSettled(Steps{[&](HWND hWnd) {
                                               note(hWnd);
                                               ::SetForegroundWindow(hWnd);
                                               ::SetFocus(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_NAME_EDIT));
                                               SetBox(hWnd, "sub");
                                           },
                                           [&](HWND) { test_support::KeyPress(VK_RETURN); }});
    // The ticks at the front of this second list give the dialog time to handle the keystroke and
    // open the folder. The whole run has 43 steps: 22 in the first list and 21 in this one.
    const Steps read = FileDlgTestSettled(Steps{[&](HWND hWnd) {
        strBox = BoxText(hWnd);
        bOk = OkEnabled(hWnd);
        note(hWnd);
        click(IDC_EXT_SHELL_FILE_BACK)(hWnd);
        note(hWnd);
        click(IDC_EXT_SHELL_FILE_FORWARD)(hWnd);
        note(hWnd);
        // Past the last entry: only the button changes.
        click(IDC_EXT_SHELL_FILE_FORWARD)(hWnd);
        note(hWnd);
        ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    steps.insert(steps.end(), read.begin(), read.end());
    EXPECT_EQ(IDCANCEL, test_support::ModalSteps::Run(dlg, steps));
    // Opening a folder uses up the typed name: the box is emptied, and with nothing in it OK is
    // disabled.
    EXPECT_EQ("", strBox);
    EXPECT_FALSE(bOk);
    // The list's folder, then the tree's.
    const std::string strRoot = m_temp.Root() + "|" + m_temp.Root();
    const std::string strSub = m_temp.Path("sub") + "|" + m_temp.Path("sub");
    // The order of the notes: start, after Enter, after Back, after Forward, and after a second
    // Forward that has nowhere to go. List and tree must name the same folder each time.
    EXPECT_EQ((std::vector<std::string>{strRoot, strSub, strRoot, strSub, strSub}), folders);
    // Back is disabled in the root, the first entry, and enabled in sub. Forward is the opposite
    // once sub is in the history; at the start both are disabled, as there is just one entry.
    EXPECT_EQ((std::vector<bool>{false, true, false, true, true}), back);
    EXPECT_EQ((std::vector<bool>{false, false, true, false, false}), forward);
    // Root and sub. Back and Forward move the position within the history and add no entries to
    // it.
    EXPECT_EQ(2, dlg.GetHistory().GetSize());
}

// Runs the same steps in an opening and a saving mode; the opening mode shows that the renaming
// belongs to saving.
TEST_F(FileDialogTest, AFilterChangeRenamesTheExtensionWhenSaving)
{
    for (int nMode : {0, 2})
    {
        CExtShellDialogFile dlg(nullptr, nMode);
        // Here index 1 is *.doc and index 2 is *.*, in place of the default filters.
        Prepare(dlg, 0, 0, "Text|*.txt|Documents|*.doc|All files|*.*||");
        std::vector<std::string> boxes;
        // CB_SETCURSEL moves the selection without notifying the parent, so the step sends
        // CBN_SELENDOK itself, as the combo would after a choice by the user. nIndex is captured
        // by value because it ends with the call that makes the step.
        auto choose = [&](int nIndex) {
            return [&, nIndex](HWND hWnd) {
                HWND hCombo = ::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_FILTER_COMBO);
                ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
                ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDC_EXT_SHELL_FILE_FILTER_COMBO, CBN_SELENDOK),
                               reinterpret_cast<LPARAM>(hCombo));
                // Can be read at once, because the notification was sent and the dialog has dealt
                // with it by now.
                boxes.push_back(BoxText(hWnd));
            };
        };
        test_support::ModalSteps::Run(
            dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) { SetBox(hWnd, "report.txt"); }, choose(1), choose(2),
                                          [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0); }}));
        // When saving, report.txt becomes report.doc with filter 1 and stays report.doc with
        // filter 2, since *.* names no extension to change to. When opening, the name stays
        // report.txt throughout.
        if (nMode == 2)
            EXPECT_EQ((std::vector<std::string>{"report.doc", "report.doc"}), boxes);
        else
            EXPECT_EQ((std::vector<std::string>{"report.txt", "report.txt"}), boxes);
    }
}

// The stored state is kept in a section of its own for each set of filters. No dialog is opened;
// GetRegistryLocation works on objects that have no window yet.
TEST_F(FileDialogTest, RegistrySectionFollowsTheFilterSet)
{
    CExtShellDialogFile first, second, same;
    first.GetFilterCombo().SetFilterString("Text|*.txt||");
    same.GetFilterCombo().SetFilterString("Text|*.txt||");
    // Has the same label as the first dialog and differs in its masks alone, so the section must
    // depend on more than the labels.
    second.GetFilterCombo().SetFilterString("Text|*.txt;*.log||");
    // strKey and strProfile just receive the other outputs and are overwritten by each call; the
    // comparison is about the section names.
    CString s1, s2, s3, strKey, strProfile;
    first.GetRegistryLocation(s1, strKey, strProfile);
    second.GetRegistryLocation(s2, strKey, strProfile);
    same.GetRegistryLocation(s3, strKey, strProfile);
    // rfind with position 0 can match nowhere but at the start, so a result of 0 means the string
    // begins with this prefix.
    EXPECT_EQ(0, std::string(s1).rfind("ShellFileDialog-", 0));
    EXPECT_NE(std::string(s1), std::string(s2));
    EXPECT_EQ(std::string(s1), std::string(s3));
    EXPECT_EQ(0, std::string(first.GetObjectName()).rfind("CExtShellDialogFile-", 0));
}

// Gives a child's rectangle in the client coordinates of the dialog, so positions taken before and
// after a resize can be compared even if the window moved on the screen. A missing control gives
// an empty rectangle.
CRect FileDlgTestRect(HWND hWnd, int nId)
{
    RECT rc = {};
    ::GetWindowRect(::GetDlgItem(hWnd, nId), &rc);
    ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
    // MapWindowPoints with a count of 2 converted both corners of the rectangle, so its size is
    // unchanged.
    return CRect(rc);
}

// Measures the dialog expanded, collapsed, collapsed a second time and expanded again, all within
// one step. This works because the commands are sent and the layout is finished when each of them
// returns.
TEST_F(FileDialogTest, CollapseMovesTheRowsUpAndOnlyTheWidthCanChange)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    Prepare(dlg, CExtShellDialogFile::__FDO_COLLAPSIBLE, CExtShellDialogFile::__FDO_PERSIST_STATE);
    // The control rectangles are relative to the dialog and the window rectangles are in screen
    // coordinates; the checks compare like with like, or heights alone.
    CRect rcOkBefore, rcBack, rcOkAfter, rcOkTwice, rcOkExpanded, rcWindowBefore, rcWindowAfter;
    // Starting values are the opposite of what is expected, so a step that never ran cannot pass.
    bool bTreeShown = true, bListShown = true, bExpandShown = false, bCollapseShown = true;
    // Filled by sending WM_GETMINMAXINFO while the dialog is collapsed. The smallest and largest
    // tracking heights must both equal the collapsed height, which leaves the user only the width
    // to drag.
    MINMAXINFO mmi = {};
    auto collapse = [](HWND hWnd) { ::SendMessageA(hWnd, WM_COMMAND, IDC_EXT_SHELL_FILE_COLLAPSE, 0); };
    test_support::ModalSteps::Run(dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) {
                                      rcOkBefore = FileDlgTestRect(hWnd, IDOK);
                                      rcBack = FileDlgTestRect(hWnd, IDC_EXT_SHELL_FILE_BACK);
                                      ::GetWindowRect(hWnd, &rcWindowBefore);
                                      collapse(hWnd);
                                      rcOkAfter = FileDlgTestRect(hWnd, IDOK);
                                      ::GetWindowRect(hWnd, &rcWindowAfter);
                                      bTreeShown = dlg.GetTree().IsWindowVisible() != FALSE;
                                      bListShown = dlg.GetList().IsWindowVisible() != FALSE;
                                      bExpandShown =
                                          ::IsWindowVisible(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_EXPAND)) != FALSE;
                                      bCollapseShown =
                                          ::IsWindowVisible(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_COLLAPSE)) != FALSE;
                                      ::SendMessageA(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
                                      // Collapsing again must change nothing; if the rows were
                                      // shifted a second time, rcOkTwice would differ from
                                      // rcOkAfter.
                                      collapse(hWnd);
                                      rcOkTwice = FileDlgTestRect(hWnd, IDOK);
                                      ::SendMessageA(hWnd, WM_COMMAND, IDC_EXT_SHELL_FILE_EXPAND, 0);
                                      rcOkExpanded = FileDlgTestRect(hWnd, IDOK);
                                      ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                  }}));
    // The height that goes away is the distance from the row of the Back button to the row of OK.
    // With Back at 10 and OK at 300, for example, 290 is removed: OK lands at 10, where Back was,
    // and the window becomes 290 lower.
    const int nRemoved = rcOkBefore.top - rcBack.top;
    EXPECT_GT(nRemoved, 0);
    EXPECT_EQ(rcOkBefore.top - nRemoved, rcOkAfter.top);
    EXPECT_EQ(rcWindowBefore.Height() - nRemoved, rcWindowAfter.Height());
    EXPECT_FALSE(bTreeShown);
    EXPECT_FALSE(bListShown);
    EXPECT_TRUE(bExpandShown);
    EXPECT_FALSE(bCollapseShown);
    EXPECT_EQ(rcWindowAfter.Height(), mmi.ptMinTrackSize.y);
    EXPECT_EQ(rcWindowAfter.Height(), mmi.ptMaxTrackSize.y);
    EXPECT_EQ(rcOkAfter, rcOkTwice);
    // Expanding must bring OK back to exactly its old rectangle, so nothing is lost over a round
    // trip.
    EXPECT_EQ(rcOkBefore, rcOkExpanded);
}

// The first dialog switches to the details view, collapses and is closed by Cancel; its state must
// be stored even so. Two further dialogs then look for it, one with the same filters and one with
// others.
TEST_F(FileDialogTest, ASecondRunReopensCollapsedWithTheStoredViewAndAnotherFilterSetDoesNot)
{
    {
        // The inner block ends this dialog's life before the next one is made, so what the second
        // run knows can only have come from storage.
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, CExtShellDialogFile::__FDO_COLLAPSIBLE);
        test_support::ModalSteps::Run(dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) {
                                          ::SendMessageA(hWnd, WM_COMMAND, ID_EXT_SHELL_FILE_VIEW_DETAILS, 0);
                                          ::SendMessageA(hWnd, WM_COMMAND, IDC_EXT_SHELL_FILE_COLLAPSE, 0);
                                          ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                      }}));
    }
    struct Case
    {
        const char* pszFilter;
        bool bCollapsed;
        DWORD dwView;
    };
    // The first row repeats the default filter string of Prepare and so finds the stored state.
    // The second has another filter set and must come up as new: expanded and in the list view.
    for (const Case& c : {Case{"Text files|*.txt|Logs|*.log|All files|*.*||", true, LVS_REPORT},
                          Case{"Other|*.doc||", false, LVS_LIST}})
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, CExtShellDialogFile::__FDO_COLLAPSIBLE, 0, c.pszFilter);
        bool bCollapsed = false;
        DWORD dwView = 0;
        // Read in the first step, without idle ticks, so the stored state must be applied as the
        // dialog opens and not some time later.
        test_support::ModalSteps::Run(dlg, Steps{[&](HWND hWnd) {
                                          bCollapsed = dlg.IsCollapsed();
                                          // The view is a value in a two-bit field, not a flag:
                                          // LVS_LIST is 3 and contains the bit of LVS_REPORT,
                                          // which is 1. The masked value therefore has to be
                                          // compared as a whole.
                                          dwView = dlg.GetList().GetStyle() & LVS_TYPEMASK;
                                          ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                      }});
        EXPECT_EQ(c.bCollapsed, bCollapsed) << c.pszFilter;
        EXPECT_EQ(c.dwView, dwView) << c.pszFilter;
    }
}

// Three set-ups are tried: splitter without tree, neither of them, and both. With a splitter the
// width of its first column tells whether the tree has room; without one the left edge of the list
// does.
TEST_F(FileDialogTest, TheTreeOffLeavesItsAreaToTheListWithOrWithoutTheSplitter)
{
    const DWORD kSplitter = CExtShellDialogFile::__FDO_USE_SPLITTER;
    const DWORD kTree = CExtShellDialogFile::__FDO_SHOW_TREE;
    struct Case
    {
        DWORD dwAdd, dwRemove;
    };
    // Each row names both flags, in dwAdd or in dwRemove, so the result does not depend on the
    // dialog's default options.
    for (const Case& c : {Case{kSplitter, kTree}, Case{0, kSplitter | kTree}, Case{kSplitter | kTree, 0}})
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, c.dwAdd, c.dwRemove);
        CRect rcTreeTemplate, rcList;
        // -1 is no possible width, so a column that was never read fails both the "equal 0" and
        // the "greater than 0" check.
        int nColumn0 = -1, nMinimum = -1;
        bool bTreeShown = false, bFocusOnSplitter = true;
        test_support::ModalSteps::Run(dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) {
                                          // A hidden window still reports its rectangle, so the
                                          // place of the tree can be read even when the tree is
                                          // not shown.
                                          dlg.GetTree().GetWindowRect(&rcTreeTemplate);
                                          dlg.GetList().GetWindowRect(&rcList);
                                          bTreeShown = dlg.GetTree().IsWindowVisible() != FALSE;
                                          // The splitter window exists only in the rows that ask
                                          // for it.
                                          if (dlg.GetSplitter().GetSafeHwnd() != nullptr)
                                          {
                                              dlg.GetSplitter().GetColumnInfo(0, nColumn0, nMinimum);
                                              // Tabbing onto the splitter lands in the tree.
                                              dlg.GetSplitter().SetFocus();
                                              ::SendMessageA(hWnd, WM_NEXTDLGCTL,
                                                             reinterpret_cast<WPARAM>(dlg.GetSplitter().GetSafeHwnd()),
                                                             TRUE);
                                              // WM_NEXTDLGCTL with TRUE takes its first parameter
                                              // as the handle of the control to focus. The message
                                              // was sent, so by now the focus must have moved on
                                              // from the splitter.
                                              bFocusOnSplitter = ::GetFocus() == dlg.GetSplitter().GetSafeHwnd();
                                          }
                                          ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                      }}));
        if ((c.dwAdd & kSplitter) != 0)
        {
            if ((c.dwAdd & kTree) != 0)
                EXPECT_GT(nColumn0, 0);
            else
                EXPECT_EQ(0, nColumn0);
            EXPECT_FALSE(bFocusOnSplitter);
        }
        else
        {
            EXPECT_FALSE(bTreeShown);
            // The list starts where the tree started.
            EXPECT_EQ(rcTreeTemplate.left, rcList.left);
        }
    }
}

// Finds the highest alpha in a bitmap. One number is enough to tell how strongly an icon was
// faded, because the alpha of the most opaque pixel shrinks by the same factor as the rest. A
// bitmap with no readable pixel gives -1.
int FileDlgTestMaxAlpha(const CExtBitmap& bmp)
{
    int nMax = -1;
    const CSize size = bmp.GetSize();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
        {
            // In a 32-bit pixel the rgbReserved byte carries the alpha.
            RGBQUAD pixel = {};
            if (bmp.GetPixel(x, y, pixel))
                nMax = std::max(nMax, static_cast<int>(pixel.rgbReserved));
        }
    return nMax;
}

// Compares each button's images with the bitmap resource they come from. The normal image must
// have 65 percent of the full alpha and the disabled one 25 percent.
TEST_F(FileDialogTest, IconButtonsTakeTheirImagesWithTheNormalAndDisabledAlpha)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    Prepare(dlg);
    // What one button showed during the run. bExplicit is the ICON_OWN_DISABLED flag of its icon,
    // and strTip is the button's window text.
    struct Seen
    {
        int nId, nOriginal, nNormal, nDisabled;
        bool bExplicit;
        std::string strTip;
    };
    std::vector<Seen> seen;
    test_support::ModalSteps::Run(
        dlg, Steps{[&](HWND hWnd) {
            // The id of each button is also the id of its bitmap resource, which is why nId serves
            // for both lookups below.
            for (int nId : {IDC_EXT_SHELL_FILE_BACK, IDC_EXT_SHELL_FILE_FORWARD, IDC_EXT_SHELL_FILE_UP,
                            IDC_EXT_SHELL_FILE_DELETE, IDC_EXT_SHELL_FILE_NEW_FOLDER, IDC_EXT_SHELL_FILE_REFRESH,
                            IDC_EXT_SHELL_FILE_VIEW_MENU, IDC_EXT_SHELL_FILE_COLLAPSE, IDC_EXT_SHELL_FILE_EXPAND})
            {
                // The permanent map holds just the windows attached to an MFC object, so null here
                // means the dialog did not attach a button object to this control.
                auto* pButton = static_cast<CExtIconButton*>(CWnd::FromHandlePermanent(::GetDlgItem(hWnd, nId)));
                ASSERT_NE(nullptr, pButton);
                CExtBitmap bmp;
                ASSERT_TRUE(bmp.LoadBitmapResource(MAKEINTRESOURCE(nId)));
                CExtCmdIcon& icon = pButton->GetButtonIcon();
                seen.push_back(Seen{nId, FileDlgTestMaxAlpha(bmp), FileDlgTestMaxAlpha(icon.m_bmpNormal),
                                    FileDlgTestMaxAlpha(icon.m_bmpDisabled),
                                    (icon.m_dwFlags & CExtCmdIcon::ICON_OWN_DISABLED) != 0,
                                    FileDlgTestText(::GetDlgItem(hWnd, nId))});
            }
            ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        }});
    // One entry for each id in the list above; a new button has to be added there and counted
    // here.
    ASSERT_EQ(9u, seen.size());
    for (const Seen& s : seen)
    {
        EXPECT_EQ(255, s.nOriginal) << s.nId;
        // 255 * 0.65 is 165.75, so with the tolerance the whole values 165 to 167 pass; this
        // leaves room for rounding either way. For the disabled image 255 * 0.25 is 63.75, and 63
        // to 65 pass.
        EXPECT_NEAR(255 * 0.65, s.nNormal, 1.5) << s.nId;
        EXPECT_NEAR(255 * 0.25, s.nDisabled, 1.5) << s.nId;
        EXPECT_TRUE(s.bExplicit) << s.nId;
        EXPECT_FALSE(s.strTip.empty()) << s.nId;
    }
}

// A clock that moves 10 ms at every reading.
struct FileDlgTestClock : CClock
{
    int64_t SteadyMilliseconds() override
    {
        m_nNow += 10;
        // The first reading gives 10, not 0, because the step is added before the value is
        // returned.
        return m_nNow;
    }
    // Read directly by the test, since a call to SteadyMilliseconds would itself move the time on.
    int64_t m_nNow = 0;
};

// Counts how much time the collapse used by the number of clock readings it took. The command is
// sent, so the animation is over when the elapsed time is noted.
TEST_F(FileDialogTest, TheAnimatedCollapseTakesTwoStepsAtLeast100MsApart)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    Prepare(dlg, CExtShellDialogFile::__FDO_COLLAPSIBLE | CExtShellDialogFile::__FDO_ANIMATE_COLLAPSE,
            CExtShellDialogFile::__FDO_PERSIST_STATE);
    FileDlgTestClock clock;
    CRect rcBefore, rcAfter, rcOk;
    int64_t nElapsed = 0;
    test_support::ModalSteps::Run(dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) {
                                      ::GetWindowRect(hWnd, &rcBefore);
                                      // Put in place after the idle ticks and within this step, so
                                      // the readings counted are those made from here on.
                                      CClock::Scope use(&clock);
                                      ::SendMessageA(hWnd, WM_COMMAND, IDC_EXT_SHELL_FILE_COLLAPSE, 0);
                                      nElapsed = clock.m_nNow;
                                      ::GetWindowRect(hWnd, &rcAfter);
                                      ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                  }}));
    // The first reading is the start; the second step waits for 100 ms more.
    EXPECT_GE(nElapsed, 110);
    // The first reading is 10 and the wait is over at 110, the eleventh reading. The limit of 130
    // allows two more readings around the wait, but not a third 100 ms step.
    EXPECT_LE(nElapsed, 130);
    EXPECT_TRUE(dlg.IsCollapsed() || rcAfter.Height() < rcBefore.Height());
    EXPECT_LT(rcAfter.Height(), rcBefore.Height());
    // The window gets lower from the bottom; its top edge stays where it was.
    EXPECT_EQ(rcBefore.top, rcAfter.top);
}

// Goes two folders deep, returns to the start and opens a third folder. Along the way it checks
// that the list, the tree and the location combo end in the same folder.
TEST_F(FileDialogTest, ANewFolderAfterBackDropsTheEntriesAheadAndTheInitialNameStays)
{
    ASSERT_TRUE(m_temp.AddFolder("sub\\deeper"));
    ASSERT_TRUE(m_temp.AddFolder("other"));
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg);
    // Stands for a name the caller suggests. It must survive each change of folder in this run,
    // unlike a folder name typed into the box, which is used up on opening.
    dlg.m_strInitialFileName = "keep.txt";
    // Makes a step that takes the list to a folder of the tree. The pointer is captured by value;
    // it refers to a string literal, so it is still valid when the step runs.
    auto open = [&](const char* pszRelative) {
        return [&, pszRelative](HWND) {
            CExtPIDL pidl(m_temp.Path(pszRelative).c_str(), nullptr);
            dlg.GetList().FocusPIDL(pidl);
        };
    };
    auto click = [](UINT nId) {
        return [nId](HWND hWnd) {
            ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, static_cast<int>(nId))));
        };
    };
    std::vector<std::string> history;
    int nIndex = -1;
    bool bForward = true;
    std::string strBox, strTree, strCombo;
    // The history grows to root, sub, sub\deeper and the position goes back to 0. Opening "other"
    // there cuts off the two entries ahead and appends itself, which leaves root and other with
    // the position at 1. The five empty steps give the tree and the combo time to follow.
    test_support::ModalSteps::Run(
        dlg, FileDlgTestSettled(
                 Steps{open("sub"), open("sub\\deeper"), click(IDC_EXT_SHELL_FILE_BACK), click(IDC_EXT_SHELL_FILE_BACK),
                       open("other"), [](HWND) {}, [](HWND) {}, [](HWND) {}, [](HWND) {}, [](HWND) {},
                       [&](HWND hWnd) {
                           // The entries are copied as paths while the dialog is open and compared
                           // as one list after the run, so both their number and their order
                           // count.
                           for (INT_PTR i = 0; i < dlg.GetHistory().GetSize(); ++i)
                               history.emplace_back(dlg.GetHistory().GetAt(i)->GetPath());
                           nIndex = dlg.GetHistoryIndex();
                           bForward = ::IsWindowEnabled(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_FORWARD)) != FALSE;
                           strBox = BoxText(hWnd);
                           CExtShellItemData* pData = dlg.GetTree().GetItemData(dlg.GetTree().GetFocusedItem());
                           strTree = pData != nullptr ? std::string(pData->m_pidl.GetPath()) : "";
                           strCombo = dlg.GetLocationCombo().GetLocation().GetPath();
                           // Pressing Forward with nothing ahead only disables it.
                           click(IDC_EXT_SHELL_FILE_FORWARD)(hWnd);
                           ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                       }}));
    EXPECT_EQ((std::vector<std::string>{m_temp.Root(), m_temp.Path("other")}), history);
    EXPECT_EQ(1, nIndex);
    // Dropping entries leaves the Forward button as it was.
    EXPECT_TRUE(bForward);
    // Four folder changes and two kinds of navigation later, the suggested name is still in the
    // box.
    EXPECT_EQ("keep.txt", strBox);
    EXPECT_EQ(m_temp.Path("other"), strTree);
    EXPECT_EQ(m_temp.Path("other"), strCombo);
}

// Selects rows in the list in code and reads what the dialog writes into the box, for one plain
// name, one name with a blank and two names together.
TEST_F(FileDialogTest, TheSelectionFillsTheBoxQuotedWhenNeeded)
{
    struct Case
    {
        std::vector<const char*> rows;
        const char* pszBox;
    };
    // A single name is quoted only if it contains a blank. With several names each one is quoted,
    // so a.txt stands bare in the first case and in quotes in the third.
    const std::vector<Case> cases = {{{"a.txt"}, "a.txt"},
                                     {{"my file.txt"}, "\"my file.txt\""},
                                     {{"a.txt", "my file.txt"}, "\"a.txt\" \"my file.txt\""}};
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN_MULTIPLE);
    Prepare(dlg);
    std::vector<std::string> boxes;
    Steps steps;
    for (const Case& c : cases)
    {
        // c is captured by reference and refers to an element of cases, which lives until the test
        // ends, so each step still finds its own case when it runs later.
        steps.push_back([&](HWND hWnd) {
            ::SetForegroundWindow(hWnd);
            dlg.GetList().SetFocus();
            // Visits all the rows and also clears the ones that are not wanted, so the selection
            // of the previous case does not stay. The box lists the names in the order of the
            // rows, not in the order of c.rows.
            for (int i = 0; i < dlg.GetList().GetItemCount(); ++i)
            {
                const CString strText = dlg.GetList().GetItemText(i, 0);
                bool bWanted = false;
                for (const char* psz : c.rows)
                    bWanted = bWanted || strText == psz;
                // The mask LVIS_SELECTED limits the change to the selection; the focus mark of a
                // row is left alone.
                dlg.GetList().SetItemState(i, bWanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
            }
        });
        // An empty step between selecting and reading, so that the dialog can handle the selection
        // changes before the box is looked at.
        steps.push_back([](HWND) {});
        steps.push_back([&](HWND hWnd) { boxes.push_back(BoxText(hWnd)); });
    }
    steps.push_back([](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0); });
    test_support::ModalSteps::Run(dlg, FileDlgTestSettled(steps));
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.emplace_back(c.pszBox);
    EXPECT_EQ(expected, boxes);
}

// Creates a real shortcut link.lnk to b.log with the shell's own object, types its path and
// expects OK to return b.log. COM must be initialised on the test's thread for this.
TEST_F(FileDialogTest, OkResolvesAShortcutToItsTarget)
{
    {
        IShellLinkA* pLink = nullptr;
        ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                                 reinterpret_cast<void**>(&pLink))));
        pLink->SetPath(m_temp.Path("b.log").c_str());
        // The link is filled in through IShellLinkA but saved through IPersistFile, another
        // interface of the same object. Each holds a reference of its own, so both are released
        // below, before the dialog opens.
        IPersistFile* pFile = nullptr;
        ASSERT_TRUE(SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile))));
        // IPersistFile takes its path in UTF-16 even though the link was set up with the ANSI
        // interface, hence the conversion.
        WCHAR wszPath[MAX_PATH] = {};
        ::MultiByteToWideChar(CP_ACP, 0, m_temp.Path("link.lnk").c_str(), -1, wszPath, MAX_PATH);
        EXPECT_TRUE(SUCCEEDED(pFile->Save(wszPath, TRUE)));
        pFile->Release();
        pLink->Release();
    }
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    // With *.* as the single filter no extension is at odds with the shortcut or its target, so
    // the test is about following the link alone.
    Prepare(dlg, 0, 0, "All files|*.*||");
    const int nResult = test_support::ModalSteps::Run(
        dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) { SetBox(hWnd, m_temp.Path("link.lnk").c_str()); },
                                      [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); }}));
    EXPECT_EQ(IDOK, nResult);
    EXPECT_EQ(std::vector<std::string>{m_temp.Path("b.log")}, FileDlgTestPaths(dlg));
}

// Counts the notifications that keep the controls on one folder.
class FileDlgCountingDialog : public CExtShellDialogFile
{
public:
    using CExtShellDialogFile::CExtShellDialogFile;
    // Counts since the last reset; tests set them to 0 after the dialog has settled, so that the
    // notifications of opening do not count.
    int m_nList = 0, m_nCombo = 0, m_nTree = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtShellListCtrl::g_nMsgShellLocationChanged)
            ++m_nList;
        else if (message == CExtShellComboBox::g_nMsgShellLocationChanged)
            ++m_nCombo;
        else if (message == CExtTreeCtrl::g_nMsgTreeItemDelayedFocus)
            ++m_nTree;
        return CExtShellDialogFile::WindowProc(message, wParam, lParam);
    }
};

// Changes the folder through the location combo and checks that list and tree follow, without the
// followers sending the change round again. The second half looks at the Delete button for a file
// and for a drive.
TEST_F(FileDialogTest, TheComboLeadsTreeAndListWithoutAnEcho)
{
    FileDlgCountingDialog dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    Prepare(dlg);
    int nList = -1, nCombo = -1;
    std::string strTree, strList, strCombo;
    // Start opposite to the expected values, so the checks at the end fail if the second step
    // never ran.
    bool bDeleteOnFile = false, bDeleteOnDrive = true;
    Steps steps = FileDlgTestSettled(Steps{[&](HWND) {
        // Reset in the same step as the change, after 20 idle ticks, so what is counted from here
        // comes from the change of location.
        dlg.m_nList = dlg.m_nCombo = dlg.m_nTree = 0;
        CExtPIDL pidl(m_temp.Path("sub").c_str(), nullptr);
        dlg.GetLocationCombo().SetLocation(pidl);
    }});
    const Steps read = FileDlgTestSettled(Steps{[&](HWND hWnd) {
        // The counts are taken first, because the FocusPIDL calls further down change the folder
        // again and would add to them.
        nList = dlg.m_nList;
        nCombo = dlg.m_nCombo;
        CExtShellItemData* pData = dlg.GetTree().GetItemData(dlg.GetTree().GetFocusedItem());
        strTree = pData != nullptr ? std::string(pData->m_pidl.GetPath()) : "";
        strList = dlg.GetList().GetCurrentFolder().GetPath();
        strCombo = dlg.GetLocationCombo().GetLocation().GetPath();
        // Delete follows the protection of the selection.
        CExtPIDL pidlRoot(m_temp.Root().c_str(), nullptr);
        dlg.GetList().FocusPIDL(pidlRoot);
        // Looks for the row by its place in the shell and not by its text, as the text of a row
        // can differ from the file name depending on the user's Explorer settings.
        const int nFile = dlg.GetList().FindItemByPIDL(CExtPIDL(m_temp.Path("a.txt").c_str(), nullptr), false);
        dlg.GetList().SetFocusedItem(nFile, true, true);
        bDeleteOnFile = ::IsWindowEnabled(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_DELETE)) != FALSE;
        // The folder that lists the drives. Drive C: is selected there as an item that must not be
        // deleted, so the Delete button has to turn off.
        CExtPIDL pidlDrives;
        pidlDrives.SetSpecialFolder(nullptr, CSIDL_DRIVES);
        dlg.GetList().FocusPIDL(pidlDrives);
        const int nDrive = dlg.GetList().FindItemByPIDL(CExtPIDL("C:\\", nullptr), false);
        dlg.GetList().SetFocusedItem(nDrive, true, true);
        bDeleteOnDrive = ::IsWindowEnabled(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_DELETE)) != FALSE;
        ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    }});
    steps.insert(steps.end(), read.begin(), read.end());
    test_support::ModalSteps::Run(dlg, steps);
    EXPECT_EQ(m_temp.Path("sub"), strTree);
    EXPECT_EQ(m_temp.Path("sub"), strList);
    EXPECT_EQ(m_temp.Path("sub"), strCombo);
    // One fill of the list and one change of the combo: the requests the
    // list's notification sends back find the controls there already.
    EXPECT_EQ(1, nList);
    EXPECT_EQ(1, nCombo);
    EXPECT_TRUE(bDeleteOnFile);
    EXPECT_FALSE(bDeleteOnDrive);
}

// The counterpart of the test where the combo leads. The same checks run twice, once with the tree
// and once with the list as the control that moves first.
TEST_F(FileDialogTest, TheTreeOrTheListLeadsTheOthersAndTheHistory)
{
    // The tree focusing a folder, or the list opening a folder row, takes
    // the other controls there once and adds the folder to the history.
    for (const char* pszLeader : {"tree", "list"})
    {
        FileDlgCountingDialog dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg);
        // A std::string, so that the comparison with "tree" in the step looks at the characters
        // and not at the pointers.
        const std::string strLeader = pszLeader;
        std::string strTree, strList, strCombo;
        int nList = -1, nCombo = -1;
        bool bBack = false;
        Steps steps = FileDlgTestSettled(Steps{[&](HWND) {
            dlg.m_nList = dlg.m_nCombo = dlg.m_nTree = 0;
            CExtPIDL pidl(m_temp.Path("sub").c_str(), nullptr);
            if (strLeader == "tree")
                dlg.GetTree().FocusPIDL(pidl);
            else
                dlg.GetList().OpenFolderItem(pidl);
        }});
        const Steps read = FileDlgTestSettled(Steps{[&](HWND hWnd) {
            CExtShellItemData* pData = dlg.GetTree().GetItemData(dlg.GetTree().GetFocusedItem());
            strTree = pData != nullptr ? std::string(pData->m_pidl.GetPath()) : "";
            strList = dlg.GetList().GetCurrentFolder().GetPath();
            strCombo = dlg.GetLocationCombo().GetLocation().GetPath();
            // One notification from the list and one from the combo are expected, whoever leads. A
            // second one would mean that a follower had passed the change back to the control it
            // came from.
            nList = dlg.m_nList;
            nCombo = dlg.m_nCombo;
            bBack = ::IsWindowEnabled(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_BACK)) != FALSE;
            ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        }});
        steps.insert(steps.end(), read.begin(), read.end());
        test_support::ModalSteps::Run(dlg, steps);
        EXPECT_EQ(m_temp.Path("sub"), strTree) << pszLeader;
        EXPECT_EQ(m_temp.Path("sub"), strList) << pszLeader;
        EXPECT_EQ(m_temp.Path("sub"), strCombo) << pszLeader;
        EXPECT_EQ(1, nList) << pszLeader;
        EXPECT_EQ(1, nCombo) << pszLeader;
        // An ASSERT, because entry 1 is read below and exists only if the history really has two
        // entries.
        ASSERT_EQ(2, dlg.GetHistory().GetSize()) << pszLeader;
        EXPECT_EQ(1, dlg.GetHistoryIndex()) << pszLeader;
        EXPECT_EQ(m_temp.Path("sub"), std::string(dlg.GetHistory().GetAt(1)->GetPath())) << pszLeader;
        EXPECT_TRUE(bBack) << pszLeader;
    }
}

// Tries the sources of the start folder against each other. The rows build on one another through
// the stored folder and the state of the disk, so their order must be kept.
TEST_F(FileDialogTest, StartFolderRememberedThenCurrentDirectoryThenInitialPathThenMyComputer)
{
    ASSERT_TRUE(m_temp.AddFolder("kept"));
    const DWORD kRemember = CExtShellDialogFile::__FDO_REMEMBER_FOLDER;
    const DWORD kCurrent = CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR;
    CExtPIDL pidlDrives;
    ASSERT_TRUE(pidlDrives.SetSpecialFolder(nullptr, CSIDL_DRIVES));
    struct Case
    {
        DWORD dwOptions;
        const char* pszInitial; // relative; null: none
        const char* pszCurrent; // relative; null: unchanged
        bool bRemoveKept;
        const char* pszExpected; // relative; null: My Computer
    };
    // Row one finds nothing stored and uses the initial path "kept". Row two has no initial path
    // and must get "kept" from storage. Row three prefers the current directory to the initial
    // path, and row four uses the initial path alone. Row five deletes "kept", so the initial path
    // takes over. Row six has no source left and falls back to the drives.
    for (const Case& c :
         {Case{kRemember, "kept", nullptr, false, "kept"}, Case{kRemember, nullptr, nullptr, false, "kept"},
          Case{kCurrent, "kept", "sub", false, "sub"}, Case{0, "sub", nullptr, false, "sub"},
          Case{kRemember, "sub", nullptr, true, "sub"}, Case{0, nullptr, nullptr, false, nullptr}})
    {
        if (c.bRemoveKept)
        {
            // RemoveDirectoryA works on an empty folder only, so nothing may be put into "kept" by
            // this test.
            ASSERT_TRUE(::RemoveDirectoryA(m_temp.Path("kept").c_str()));
        }
        if (c.pszCurrent != nullptr)
        {
            ASSERT_TRUE(::SetCurrentDirectoryA(m_temp.Path(c.pszCurrent).c_str()));
        }
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg);
        // Added after Prepare, which clears both of these flags, so each row runs with just the
        // start-folder flag it names.
        dlg.m_dwOptions |= c.dwOptions;
        // Replaces the root that Prepare set; a null entry gives an empty path, meaning no initial
        // folder. The temporary string lives until the end of this statement, and the field has
        // its own copy by then.
        dlg.m_strInitialFolderPath = c.pszInitial != nullptr ? m_temp.Path(c.pszInitial).c_str() : "";
        CExtPIDL pidlShown;
        test_support::ModalSteps::Run(dlg, Steps{[&](HWND hWnd) {
                                          // Copied during the run, as the list no longer has a
                                          // window after it. Right after the run the current
                                          // directory is put back, so the next row does not start
                                          // inside the tree.
                                          pidlShown = dlg.GetList().GetCurrentFolder();
                                          ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                      }});
        ::SetCurrentDirectoryA(m_szDirectory);
        if (c.pszExpected != nullptr)
            EXPECT_EQ(m_temp.Path(c.pszExpected), std::string(pidlShown.GetPath())) << c.dwOptions;
        else
            EXPECT_TRUE(pidlShown.IsEqual(pidlDrives));
    }
}

// Enlarges the window by a known amount and compares the rectangle of each child before and after
// with what the table predicts.
TEST_F(FileDialogTest, TheAnchorsMoveAndStretchTheChildrenOnResize)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    Prepare(dlg, 0, CExtShellDialogFile::__FDO_PERSIST_STATE);
    // What each child takes of the dialog's growth: its left, top, width and
    // height, as fractions of the growth in x (left, width) and y (top,
    // height).
    struct Case
    {
        int nId;
        // Each value is 0 or 1. OK has 1, 1, 0, 0 and therefore moves right and down at its old
        // size; the splitter has 0, 0, 1, 1, keeps its corner and takes up the growth in both
        // directions.
        int nLeft, nTop, nWidth, nHeight;
    };
    const Case cases[] = {
        {IDC_EXT_SHELL_FILE_BACK, 0, 0, 0, 0},
        {IDC_EXT_SHELL_FILE_FORWARD, 0, 0, 0, 0},
        {IDC_EXT_SHELL_FILE_LOOK_IN_LABEL, 0, 0, 0, 0},
        {IDC_EXT_SHELL_FILE_LOOK_IN_COMBO, 0, 0, 1, 0},
        {IDC_EXT_SHELL_FILE_UP, 1, 0, 0, 0},
        {IDC_EXT_SHELL_FILE_DELETE, 1, 0, 0, 0},
        {IDC_EXT_SHELL_FILE_NEW_FOLDER, 1, 0, 0, 0},
        {IDC_EXT_SHELL_FILE_REFRESH, 1, 0, 0, 0},
        {IDC_EXT_SHELL_FILE_VIEW_MENU, 1, 0, 0, 0},
        {static_cast<int>(CExtShellDialogFile::kSplitterId), 0, 0, 1, 1},
        {IDC_EXT_SHELL_FILE_COLLAPSE, 0, 1, 0, 0},
        {IDC_EXT_SHELL_FILE_NAME_LABEL, 0, 1, 0, 0},
        {IDC_EXT_SHELL_FILE_FILTER_LABEL, 0, 1, 0, 0},
        {IDC_EXT_SHELL_FILE_NAME_EDIT, 0, 1, 1, 0},
        {IDC_EXT_SHELL_FILE_FILTER_COMBO, 0, 1, 1, 0},
        {IDOK, 1, 1, 0, 0},
        {IDCANCEL, 1, 1, 0, 0},
    };
    // Two different amounts, so a child that uses the growth of the wrong axis does not pass by
    // chance: OK must move 120 to the right and 90 down.
    const int kGrowX = 120, kGrowY = 90;
    std::vector<CRect> before, after;
    // The splitter by its window: GetDlgItem meets another child of the
    // same id first.
    auto rectOf = [&](HWND hWnd, int nId) {
        if (nId != static_cast<int>(CExtShellDialogFile::kSplitterId))
            return FileDlgTestRect(hWnd, nId);
        CRect rc;
        dlg.GetSplitter().GetWindowRect(&rc);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    };
    test_support::ModalSteps::Run(
        dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) {
                                          // Measured in the same step that resizes the window,
                                          // just before it; the second measurement waits for the
                                          // next step, so that layout work left in the message
                                          // queue can be done first.
                                          for (const Case& c : cases)
                                              before.push_back(rectOf(hWnd, c.nId));
                                          CRect rc;
                                          ::GetWindowRect(hWnd, &rc);
                                          ::SetWindowPos(hWnd, nullptr, 0, 0, rc.Width() + kGrowX, rc.Height() + kGrowY,
                                                         SWP_NOMOVE | SWP_NOZORDER);
                                      },
                                      [&](HWND hWnd) {
                                          for (const Case& c : cases)
                                              after.push_back(rectOf(hWnd, c.nId));
                                          ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                      }}));
    // Guards the indexing below in case the second step did not run. before is filled by the
    // earlier step, so it is complete when after is.
    ASSERT_EQ(std::size(cases), after.size());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        // An empty rectangle would mean that the control was not found, and then the comparisons
        // below could hold without saying anything.
        EXPECT_FALSE(before[i].IsRectEmpty()) << c.nId;
        EXPECT_EQ(before[i].left + c.nLeft * kGrowX, after[i].left) << c.nId;
        EXPECT_EQ(before[i].top + c.nTop * kGrowY, after[i].top) << c.nId;
        EXPECT_EQ(before[i].Width() + c.nWidth * kGrowX, after[i].Width()) << c.nId;
        EXPECT_EQ(before[i].Height() + c.nHeight * kGrowY, after[i].Height()) << c.nId;
    }
}

// Two starting points: a folder inside the tree, where both climbs succeed, and the list of
// drives, where the first climb reaches the desktop and the second has nowhere to go.
TEST_F(FileDialogTest, UpOneLevelClimbsToTheParentUntilTheDesktop)
{
    ASSERT_TRUE(m_temp.AddFolder("sub\\deeper"));
    CExtPIDL pidlDrives;
    ASSERT_TRUE(pidlDrives.SetSpecialFolder(nullptr, CSIDL_DRIVES));
    // Each run starts in a folder and climbs twice; the list's folder is
    // noted at the start and after each climb, with the Up button's state.
    struct Case
    {
        bool bFromDrives;
        std::vector<std::string> folders;
        std::vector<bool> upEnabled;
    };
    // A readable mark for the desktop, which the list reports as an empty PIDL and which has no
    // path to compare.
    const std::string strDesktop = "<desktop>";
    // In the second row the Up button is disabled once the desktop is reached. The next command is
    // sent to the dialog all the same, since disabling the button does not block it, and the
    // folder must stay the desktop.
    for (const Case& c :
         {Case{false, {m_temp.Path("sub\\deeper"), m_temp.Path("sub"), m_temp.Root()}, {true, true, true}},
          Case{true, {"<drives>", strDesktop, strDesktop}, {true, false, false}}})
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg);
        if (c.bFromDrives)
        {
            // Prepare filled in the root as a path, so it is emptied here and the PIDL is the one
            // start folder given. The list of drives has no file system path, which is why it is
            // passed as a PIDL.
            dlg.m_strInitialFolderPath.Empty();
            dlg.m_pidlInitialFolder = pidlDrives;
        }
        else
            dlg.m_strInitialFolderPath = m_temp.Path("sub\\deeper").c_str();
        std::vector<std::string> folders;
        std::vector<bool> upEnabled;
        auto note = [&](HWND hWnd) {
            const CExtPIDL& pidl = dlg.GetList().GetCurrentFolder();
            // Emptiness is tested first, then the list of drives; only the remaining folders are
            // asked for a path, as the first two have none.
            folders.emplace_back(pidl.IsEmpty()             ? strDesktop
                                 : pidl.IsEqual(pidlDrives) ? std::string("<drives>")
                                                            : std::string(pidl.GetPath()));
            upEnabled.push_back(::IsWindowEnabled(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_UP)) != FALSE);
        };
        // Notes the state first and climbs afterwards. Two such steps and the final note give
        // three entries: the start, after the first climb and after the second.
        auto up = [&](HWND hWnd) {
            note(hWnd);
            ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDC_EXT_SHELL_FILE_UP, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_UP)));
        };
        Steps steps = FileDlgTestSettled(Steps{up});
        const Steps second = FileDlgTestSettled(Steps{up});
        const Steps last = FileDlgTestSettled(Steps{[&](HWND hWnd) {
            note(hWnd);
            ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        }});
        // Three settled lists of 21 steps each make 63 in all; the ticks between them let the
        // dialog finish one climb before the next.
        steps.insert(steps.end(), second.begin(), second.end());
        steps.insert(steps.end(), last.begin(), last.end());
        EXPECT_EQ(IDCANCEL, test_support::ModalSteps::Run(dlg, steps));
        EXPECT_EQ(c.folders, folders);
        EXPECT_EQ(c.upEnabled, upEnabled);
    }
}

// Sends the four view commands in turn and, after each, checks the style of the list and asks the
// dialog for the state of all four menu entries.
TEST_F(FileDialogTest, TheViewCommandsSetTheListStyleAndMarkTheirRadio)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    Prepare(dlg, 0, CExtShellDialogFile::__FDO_PERSIST_STATE);
    // Stands in for a menu item: it has no menu or window attached and simply records what an
    // update handler calls on it. m_nRadio stays -1 when the handler never calls SetRadio.
    class RadioProbe : public CCmdUI
    {
    public:
        void Enable(BOOL bOn) override { m_bEnabled = bOn != FALSE; }
        void SetRadio(BOOL bOn) override { m_nRadio = bOn != FALSE ? 1 : 0; }
        bool m_bEnabled = false;
        int m_nRadio = -1;
    };
    struct Case
    {
        UINT nCommand;
        DWORD dwStyle;
    };
    const Case cases[] = {{ID_EXT_SHELL_FILE_VIEW_DETAILS, LVS_REPORT},
                          {ID_EXT_SHELL_FILE_VIEW_TILES, LVS_SMALLICON},
                          {ID_EXT_SHELL_FILE_VIEW_ICONS, LVS_ICON},
                          {ID_EXT_SHELL_FILE_VIEW_LIST, LVS_LIST}};
    std::vector<DWORD> styles;
    std::vector<std::string> marks;
    test_support::ModalSteps::Run(dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) {
                                      for (const Case& c : cases)
                                      {
                                          ::SendMessageA(hWnd, WM_COMMAND, c.nCommand, 0);
                                          // Masked to the view field, since the style holds many
                                          // other bits that have nothing to do with the view.
                                          styles.push_back(dlg.GetList().GetStyle() & LVS_TYPEMASK);
                                          // One mark per command, in the table's order.
                                          std::string strMarks;
                                          for (const Case& other : cases)
                                          {
                                              // A new probe for each command, so that a handler
                                              // that does nothing cannot show the result of the
                                              // previous one.
                                              RadioProbe probe;
                                              probe.m_nID = other.nCommand;
                                              // DoUpdate sends the probe through the dialog's
                                              // command routing, the same way that MFC updates a
                                              // real item. FALSE means that an item without a
                                              // handler is not disabled automatically.
                                              probe.DoUpdate(&dlg, FALSE);
                                              // X is marked and enabled, x marked but disabled,
                                              // "-" unmarked and enabled, "_" unmarked and
                                              // disabled, and "?" is never asked for a mark. A
                                              // correct row has one X in the place of the command
                                              // just sent, as "-X--" after the second.
                                              strMarks += probe.m_nRadio == 1   ? (probe.m_bEnabled ? "X" : "x")
                                                          : probe.m_nRadio == 0 ? (probe.m_bEnabled ? "-" : "_")
                                                                                : "?";
                                          }
                                          marks.push_back(strMarks);
                                      }
                                      ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                  }}));
    EXPECT_EQ((std::vector<DWORD>{LVS_REPORT, LVS_SMALLICON, LVS_ICON, LVS_LIST}), styles);
    EXPECT_EQ((std::vector<std::string>{"X---", "-X--", "--X-", "---X"}), marks);
}

std::string FileDlgScreenshotPath(const char* pszName)
{
    // The folder comes from a macro of the build. CreateDirectoryA makes just the last level of
    // the path, so the parent must exist; when the folder is there already the call fails, and
    // that changes nothing.
    const std::string strDir = LEILAO_SHELL_SCREENSHOT_DIR;
    ::CreateDirectoryA(strDir.c_str(), nullptr);
    return strDir + "/" + pszName + ".png";
}

// Repaints the window, its frame and its children at once and then captures it. Without
// RDW_UPDATENOW the painting would wait for the message loop, and the picture could show an
// earlier state.
void FileDlgSaveShot(HWND hWnd, const char* pszName)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    test_support::PixelCapture capture;
    // A failed capture ends this function before there is anything to save; the step that called
    // it goes on.
    ASSERT_TRUE(capture.CaptureWindow(hWnd));
    EXPECT_TRUE(capture.SavePng(FileDlgScreenshotPath(pszName)));
}

// Writes pictures of the dialog for people to look at. Nothing is compared with a stored picture,
// so the test fails just when a window cannot be captured or saved, or the overwrite question does
// not appear.
TEST_F(FileDialogTest, Screenshots)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg, CExtShellDialogFile::__FDO_COLLAPSIBLE, CExtShellDialogFile::__FDO_PERSIST_STATE);
    dlg.m_nListView = 1;
    test_support::ModalSteps::Run(
        dlg, FileDlgTestSettled(Steps{[&](HWND hWnd) { FileDlgSaveShot(hWnd, "file_dialog_details"); },
                                      [&](HWND hWnd) {
                                          ::SendMessageA(hWnd, WM_COMMAND, IDC_EXT_SHELL_FILE_COLLAPSE, 0);
                                          FileDlgSaveShot(hWnd, "file_dialog_collapsed");
                                          ::SendMessageA(hWnd, WM_COMMAND, IDC_EXT_SHELL_FILE_EXPAND, 0);
                                          // The dialog is expanded again first. a.txt exists in
                                          // the tree, so the OK of the next step raises the
                                          // overwrite question that the third picture needs.
                                          SetBox(hWnd, "a.txt");
                                      },
                                      [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); },
                                      [&](HWND) {
                                          CExtMsgBox* pBox = FileDlgTestMsgBox();
                                          ASSERT_NE(nullptr, pBox);
                                          // The box is captured by its own handle, because the
                                          // dialog's window does not include it. No is then
                                          // posted, which leaves the dialog open for the Cancel of
                                          // the last step.
                                          FileDlgSaveShot(pBox->GetSafeHwnd(), "file_dialog_overwrite_question");
                                          ::PostMessageA(pBox->GetSafeHwnd(), WM_COMMAND, IDNO, 0);
                                      },
                                      [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0); }}));
    // A second modal run after the first has ended. The name is typed just for the picture, as the
    // dialog is cancelled afterwards.
    CExtShellDialogCreateFolder dlgFolder;
    test_support::ModalSteps::Run(dlgFolder, Steps{[&](HWND hWnd) {
                                      ::SetWindowTextA(::GetDlgItem(hWnd, IDC_EXT_SHELL_CREATE_FOLDER_EDIT), "Reports");
                                      FileDlgSaveShot(hWnd, "new_folder_dialog");
                                      ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                                  }});
}

// Starts in sub and types three special names. "." stays in sub, ".." goes to the root of the
// tree, and "\" goes to the desktop. In each case the box is emptied and OK is disabled, as after
// a folder name.
TEST_F(FileDialogTest, EnterOnDotsAndTheRootEmptiesTheBoxAndMovesTheTree)
{
    struct Case
    {
        const char* pszTyped;
        const char* pszFolder; // relative; "" the root; null: the desktop
    };
    for (const Case& c : {Case{".", "sub"}, Case{"..", ""}, Case{"\\", nullptr}})
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg);
        // Replaces the root set by Prepare, so that ".." has a parent inside the temporary tree to
        // go to.
        dlg.m_strInitialFolderPath = m_temp.Path("sub").c_str();
        // Neither "?" nor an enabled OK is an expected outcome, so both checks fail if the reading
        // step never ran.
        std::string strBox = "?";
        bool bOk = true;
        CExtPIDL pidlShown;
        Steps steps = FileDlgTestSettled(Steps{[&](HWND hWnd) {
                                                   ::SetForegroundWindow(hWnd);
                                                   ::SetFocus(::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_NAME_EDIT));
                                                   SetBox(hWnd, c.pszTyped);
                                               },
                                               [&](HWND) { test_support::KeyPress(VK_RETURN); }});
        const Steps read = FileDlgTestSettled(Steps{[&](HWND hWnd) {
            strBox = BoxText(hWnd);
            bOk = OkEnabled(hWnd);
            pidlShown = dlg.GetList().GetCurrentFolder();
            ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        }});
        steps.insert(steps.end(), read.begin(), read.end());
        EXPECT_EQ(IDCANCEL, test_support::ModalSteps::Run(dlg, steps)) << c.pszTyped;
        EXPECT_EQ("", strBox) << c.pszTyped;
        EXPECT_FALSE(bOk) << c.pszTyped;
        // The desktop has no path to compare and shows as an empty PIDL, so it is checked apart
        // from the other two rows.
        if (c.pszFolder == nullptr)
        {
            EXPECT_TRUE(pidlShown.IsEmpty()) << c.pszTyped;
        }
        else
        {
            // The empty string in the table means the root, which is taken from Root() and not by
            // joining an empty name to it.
            EXPECT_EQ(c.pszFolder[0] != 0 ? m_temp.Path(c.pszFolder) : m_temp.Root(), std::string(pidlShown.GetPath()))
                << c.pszTyped;
        }
    }
}

// Uses a plain TEST, as the dialog only asks for a name and needs neither the folder tree nor the
// registry key. Refused names must bring up a message and leave the dialog open; an accepted one
// ends it with OK.
TEST(ShellCreateFolderDialog, FocusInTheEditEmptyNameAndNamesNoFolderCanHaveRefused)
{
    struct Case
    {
        const char* pszName;
        // A refused name leaves the dialog open, so those rows end by the Cancel of the extra step
        // below; the accepted name ends with IDOK.
        int nEnd;
        const char* pszResult;
        std::string strMessage;
    };
    // A name is kept as typed, never trimmed: one no folder can have is
    // refused with a message.
    const std::vector<Case> cases = {
        {"", IDCANCEL, "", "Type a name for the new folder."},
        {"   ", IDCANCEL, "", "The name     ends in ' ', which a file name cannot end in."},
        {"sub\\x", IDCANCEL, "", "The name sub\\x holds the character '\\', which a file name cannot hold."},
        {"aux", IDCANCEL, "", "The name aux is the name of a device, which no file can have."},
        {"x*", IDCANCEL, "", "The name x* holds the character '*', which a file name cannot hold."},
        {"..", IDCANCEL, "", "The name .. stands for a folder itself or its parent; no file or folder can have it."},
        {" New one", IDOK, " New one", ""},
    };
    for (const Case& c : cases)
    {
        CExtShellDialogCreateFolder dlg;
        bool bFocusInEdit = false;
        std::string strMessage;
        Steps steps{[&](HWND hWnd) {
                        // Checked in the first step, before the text is set, so the dialog must
                        // have placed the focus itself as it opened.
                        bFocusInEdit = ::GetFocus() == ::GetDlgItem(hWnd, IDC_EXT_SHELL_CREATE_FOLDER_EDIT);
                        ::SetWindowTextA(::GetDlgItem(hWnd, IDC_EXT_SHELL_CREATE_FOLDER_EDIT), c.pszName);
                    },
                    [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); }};
        // Refused names need two more steps, one to close the message box and one to cancel the
        // dialog. An accepted name has closed the dialog by then, so it runs with the first two
        // alone.
        if (!c.strMessage.empty())
        {
            steps.push_back([&](HWND) {
                CExtMsgBox* pBox = FileDlgTestMsgBox();
                ASSERT_NE(nullptr, pBox);
                strMessage = pBox->GetMsgText();
                ::PostMessageA(pBox->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
            });
            steps.push_back([&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0); });
        }
        EXPECT_EQ(c.nEnd, test_support::ModalSteps::Run(dlg, steps)) << c.pszName;
        EXPECT_TRUE(bFocusInEdit);
        // After a refusal and Cancel the name is empty; the text that was typed does not come
        // through to the caller.
        EXPECT_EQ(c.pszResult, std::string(dlg.GetFolderName()));
        EXPECT_EQ(c.strMessage, strMessage) << c.pszName;
    }
}

} // namespace
