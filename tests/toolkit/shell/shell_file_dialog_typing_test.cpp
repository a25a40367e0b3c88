// The file dialog's name box as a user types into it: real keys, Enter and
// real clicks on the OK button. A typed folder opens by either way, from the
// folder shown whatever the current directory; a refusal (a missing file or
// folder, a name no file can have) is told by a message the user reaches;
// the results are full normalised paths.
#include "toolkit/shell/shell_file_dialog.h"

#include "toolkit/controls/msg_box.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/shell/shell_ids.h"
#include "toolkit/shell/shell_path_utils.h"

#include "tests/support/real_input.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

bool TypingTestShown(CExtShellDialogFile& dlg)
{
    return dlg.GetSafeHwnd() != nullptr && ::IsWindowVisible(dlg.GetSafeHwnd()) != FALSE;
}

std::string TypingTestListFolder(CExtShellDialogFile& dlg)
{
    const CExtPIDL& pidl = dlg.GetList().GetCurrentFolder();
    return pidl.GetPtr() != nullptr ? std::string(pidl.GetPath()) : "-";
}

std::string TypingTestBox(CExtShellDialogFile& dlg)
{
    char szText[MAX_PATH * 2] = {};
    ::GetDlgItemTextA(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT, szText, sizeof(szText));
    return szText;
}

// The message box in front (of this thread), if one is.
CExtMsgBox* TypingTestMsgBox()
{
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetActiveWindow());
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtMsgBox)) ? static_cast<CExtMsgBox*>(pWnd) : nullptr;
}

// Characters as the keyboard's Unicode packets.
void TypingTestType(const std::string& strText)
{
    std::vector<INPUT> inputs;
    for (char ch : strText)
    {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = static_cast<BYTE>(ch);
        in.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(in);
        in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Characters of a UTF-16 text as the keyboard's Unicode packets.
void TypingTestTypeWide(const std::wstring& strText)
{
    std::vector<INPUT> inputs;
    for (wchar_t ch : strText)
    {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = static_cast<WORD>(ch);
        in.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(in);
        in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Puts a UTF-16 text on the clipboard.
bool TypingTestSetClipboard(HWND hWndOwner, const std::wstring& strText)
{
    if (!::OpenClipboard(hWndOwner))
        return false;
    ::EmptyClipboard();
    const size_t nBytes = (strText.size() + 1) * sizeof(wchar_t);
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    bool bSet = false;
    if (hData != nullptr)
    {
        if (void* p = ::GlobalLock(hData))
        {
            std::memcpy(p, strText.c_str(), nBytes);
            ::GlobalUnlock(hData);
            bSet = ::SetClipboardData(CF_UNICODETEXT, hData) != nullptr;
        }
        if (!bSet)
            ::GlobalFree(hData);
    }
    ::CloseClipboard();
    return bSet;
}

// A left click in the middle of a window (no wait: a message box the click
// opens runs its own loop, where the script's next steps go on).
void TypingTestClick(HWND hWnd)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    test_support::MouseMoveTo(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
}

// A click of the right button in the middle of a window.
void TypingTestRightClick(HWND hWnd)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    test_support::MouseMoveTo(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
}

// The path of a wide file name in a folder given as ANSI text.
std::wstring TypingTestWidePath(const std::string& strFolder, const std::wstring& strName)
{
    wchar_t szFolder[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, 0, strFolder.c_str(), -1, szFolder, MAX_PATH);
    return std::wstring(szFolder) + L"\\" + strName;
}

// The long path of the item an ANSI path names (empty when none): a short
// name and the long one reach the same item.
std::wstring TypingTestLongPath(const std::string& strPath)
{
    wchar_t szPath[MAX_PATH] = {}, szLong[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, 0, strPath.c_str(), -1, szPath, MAX_PATH);
    return ::GetLongPathNameW(szPath, szLong, MAX_PATH) != 0 ? std::wstring(szLong) : std::wstring();
}

constexpr DWORD kTypingTestReadyBoundMs = 30000;

// A dialog run modally by the first step of a script of real input; the
// later steps run inside its loop, and inside a message box's it opens.
class TypingTestRun
{
public:
    explicit TypingTestRun(CExtShellDialogFile& dlg) : m_dlg(dlg)
    {
        // A folder the shell lists anew after each text, on a machine whose
        // cores are all busy, can take longer than the default bound: the
        // bound is only there to end a script that would never go on.
        m_script.SetReadyBound(kTypingTestReadyBoundMs);
        m_script.Add([this] { m_nResult = static_cast<int>(m_dlg.DoModal()); });
        m_script.AddUntil([this] { return TypingTestShown(m_dlg) && m_dlg.GetList().GetItemCount() > 0; });
    }
    // Focus in the name box emptied, then the text typed; the next step
    // waits until the box shows it.
    void Type(const std::string& strText)
    {
        Do([this, strText] {
            ::SetForegroundWindow(m_dlg.GetSafeHwnd());
            const HWND hEdit = ::GetDlgItem(m_dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT);
            ::SetFocus(hEdit);
            ::SetWindowTextA(hEdit, "");
            TypingTestType(strText);
        });
        m_script.AddUntil([this, strText] { return !TypingTestShown(m_dlg) || TypingTestBox(m_dlg) == strText; });
    }
    // Keys typed to whichever window has the focus (no focus given first);
    // the next step waits until the box shows the text.
    void TypeAsIs(const std::string& strText)
    {
        Do([strText] { TypingTestType(strText); });
        m_script.AddUntil([this, strText] { return !TypingTestShown(m_dlg) || TypingTestBox(m_dlg) == strText; });
    }
    // Enter in the box, or a click on OK once the typing pause has enabled
    // it (as a user's click comes).
    void Commit(bool bClick)
    {
        if (bClick)
            Until([this] { return ::IsWindowEnabled(::GetDlgItem(m_dlg.GetSafeHwnd(), IDOK)) != FALSE; });
        Do([this, bClick] {
            if (bClick)
                TypingTestClick(::GetDlgItem(m_dlg.GetSafeHwnd(), IDOK));
            else
                test_support::KeyPress(VK_RETURN);
        });
    }
    // The text of the message box that came, answered by Enter ("-" when
    // the dialog ended instead).
    void ReadMessage(std::vector<std::string>& messages)
    {
        m_script.AddUntil([this] { return !TypingTestShown(m_dlg) || TypingTestMsgBox() != nullptr; });
        m_script.Add([this, &messages] {
            CExtMsgBox* pBox = TypingTestMsgBox();
            messages.push_back(pBox != nullptr ? std::string(pBox->GetMsgText()) : "-");
            if (pBox != nullptr)
                test_support::KeyPress(VK_RETURN);
        });
        m_script.AddUntil([this] { return !TypingTestShown(m_dlg) || TypingTestMsgBox() == nullptr; });
    }
    // A step while the dialog shows (none after it ended).
    void Do(std::function<void()> fn)
    {
        m_script.Add([this, fn] {
            if (TypingTestShown(m_dlg))
                fn();
        });
    }
    // A step run whether or not the dialog still shows.
    void Always(std::function<void()> fn) { m_script.Add(std::move(fn)); }
    void Until(std::function<bool()> fn)
    {
        m_script.AddUntil([this, fn] { return !TypingTestShown(m_dlg) || fn(); });
    }
    // A wait for a condition whether or not the dialog still shows (in a
    // dialog of its own it opened).
    void AddUntilAlways(std::function<bool()> fn) { m_script.AddUntil(std::move(fn)); }
    // Cancels the dialog if it still shows; the dialog's result.
    int Finish()
    {
        Do([this] { ::PostMessageA(m_dlg.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0); });
        m_script.Run([this] {
            if (CExtMsgBox* pBox = TypingTestMsgBox())
                pBox->EndDialog(IDCANCEL);
            if (m_dlg.GetSafeHwnd() != nullptr)
                m_dlg.EndDialog(-2);
        });
        return m_nResult;
    }

private:
    CExtShellDialogFile& m_dlg;
    test_support::StepScript m_script;
    int m_nResult = 0;
};

class FileDialogTypingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::GetCurrentDirectoryA(MAX_PATH, m_szDirectory);
        char szKey[64];
        wsprintfA(szKey, "LeilaoTests-filetyping-%lu", ::GetCurrentProcessId());
        m_strKey = szKey;
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
        // "elsewhere" holds a sub\inner of its own: a text taken from the
        // current directory instead of the folder shown finds that one.
        for (const char* pszFolder :
             {"sub", "sub\\inner", "show", "elsewhere", "elsewhere\\sub", "elsewhere\\sub\\inner"})
            ASSERT_TRUE(m_temp.AddFolder(pszFolder));
        ASSERT_TRUE(m_temp.AddFile("show\\a.txt"));
    }
    void TearDown() override
    {
        ::SetCurrentDirectoryA(m_szDirectory);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
    }
    // Shows "show", the current directory "elsewhere".
    void Prepare(CExtShellDialogFile& dlg, DWORD dwAdd = 0, DWORD dwRemove = 0)
    {
        dlg.m_strRegKey = m_strKey.c_str();
        dlg.m_dwOptions &=
            ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR | CExtShellDialogFile::__FDO_REMEMBER_FOLDER | dwRemove);
        dlg.m_dwOptions |= dwAdd;
        dlg.m_strInitialFolderPath = m_temp.Path("show").c_str();
        // The suggestions' list would take keys and clicks of its own.
        dlg.m_bAutoComplete = false;
        dlg.GetFilterCombo().SetFilterString("Text files|*.txt|All files|*.*||");
        ::SetCurrentDirectoryA(m_temp.Path("elsewhere").c_str());
    }
    static std::vector<std::string> Paths(const CExtShellDialogFile& dlg)
    {
        std::vector<std::string> paths;
        for (INT_PTR i = 0; i < dlg.m_arrResultPaths.GetSize(); ++i)
            paths.emplace_back(dlg.m_arrResultPaths[i]);
        return paths;
    }

    char m_szDirectory[MAX_PATH] = {};
    std::string m_strKey;
    test_support::TempTree m_temp{"sfiletype"};
};

TEST_F(FileDialogTypingTest, ATypedFolderOpensByEnterAndByTheButtonFromTheFolderShown)
{
    struct Case
    {
        std::string strTyped;
        std::string strFolder;
    };
    const std::string strRoot = m_temp.Root();
    const std::string strSub = m_temp.Path("sub");
    const std::string strInner = m_temp.Path("sub\\inner");
    // One walk from the root, each text taken from the folder the one
    // before opened.
    const std::vector<Case> cases = {{"sub\\", strSub},        {"..", strRoot},        {"sub\\inner\\", strInner},
                                     {strSub + "\\", strSub},  {".\\inner", strInner}, {"..\\..", strRoot},
                                     {"sub\\inner", strInner}, {strSub, strSub}};
    // Enter and the button take turns; each text meets both over the runs.
    struct Run
    {
        int nMode;
        bool bChangeDirectory;
        bool bClickFirst;
    };
    for (const Run& r :
         {Run{CExtShellDialogFile::__DM_SAVE, false, false}, Run{CExtShellDialogFile::__DM_SAVE, true, true},
          Run{CExtShellDialogFile::__DM_OPEN, false, true}, Run{CExtShellDialogFile::__DM_OPEN, true, false}})
    {
        CExtShellDialogFile dlg(nullptr, r.nMode);
        if (r.bChangeDirectory)
            Prepare(dlg, CExtShellDialogFile::__FDO_CHANGE_CURRENT_DIR);
        else
            Prepare(dlg, 0, CExtShellDialogFile::__FDO_CHANGE_CURRENT_DIR);
        dlg.m_strInitialFolderPath = strRoot.c_str();
        TypingTestRun run(dlg);
        std::vector<std::string> expected, reached;
        bool bClick = !r.bClickFirst;
        for (const Case& c : cases)
        {
            bClick = !bClick;
            const std::string strLabel = c.strTyped + (bClick ? " (click): " : " (Enter): ");
            expected.push_back(strLabel + c.strFolder);
            run.Type(c.strTyped);
            run.Commit(bClick);
            run.Until([&] { return TypingTestListFolder(dlg) == c.strFolder; });
            run.Always([&, strLabel] {
                reached.push_back(strLabel + (TypingTestShown(dlg) ? TypingTestListFolder(dlg) : "ended"));
            });
        }
        EXPECT_EQ(IDCANCEL, run.Finish()) << r.nMode << " " << r.bChangeDirectory;
        EXPECT_EQ(expected, reached) << r.nMode << " " << r.bChangeDirectory;
    }
}

TEST_F(FileDialogTypingTest, FileMustExistNamesTheFirstMissingFileAndTheDialogStays)
{
    struct Case
    {
        const char* pszTyped;
        bool bClick;
        std::string strMissing;
    };
    auto message = [](const std::string& strPath) {
        return "The file " + strPath + " does not exist. Check the name typed.";
    };
    const std::string strNoSuch = m_temp.Path("show\\nosuch.txt");
    for (int nMode : {CExtShellDialogFile::__DM_OPEN_MULTIPLE, CExtShellDialogFile::__DM_OPEN})
    {
        const std::vector<Case> cases =
            nMode == CExtShellDialogFile::__DM_OPEN
                ? std::vector<Case>{{"nosuch.txt", true, strNoSuch}, {"nosuch", false, m_temp.Path("show\\nosuch")}}
                : std::vector<Case>{{"\"a.txt\" \"nosuch.txt\"", true, strNoSuch},
                                    {"\"a.txt\" nosuch.txt gone.txt", false, strNoSuch},
                                    {"\"gone.txt\" \"nosuch.txt\"", true, m_temp.Path("show\\gone.txt")}};
        CExtShellDialogFile dlg(nullptr, nMode);
        Prepare(dlg, CExtShellDialogFile::__FDO_FILE_MUST_EXIST);
        TypingTestRun run(dlg);
        std::vector<std::string> expected, messages;
        for (const Case& c : cases)
        {
            expected.push_back(message(c.strMissing));
            run.Type(c.pszTyped);
            run.Commit(c.bClick);
            run.ReadMessage(messages);
        }
        // A name that exists still closes the dialog.
        run.Type("a.txt");
        run.Commit(true);
        EXPECT_EQ(IDOK, run.Finish()) << nMode;
        EXPECT_EQ(expected, messages) << nMode;
        EXPECT_EQ(std::vector<std::string>{m_temp.Path("show\\a.txt")}, Paths(dlg)) << nMode;
    }
}

TEST_F(FileDialogTypingTest, AMissingFolderIsToldOnEnterAndOnTheButtonAfterTheTypingPause)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg, CExtShellDialogFile::__FDO_PATH_MUST_EXIST);
    TypingTestRun run(dlg);
    std::vector<std::string> messages;
    bool bOkEnabled = false;
    run.Type("nosuch\\x.txt");
    // The typing pause has passed once the box was parsed.
    run.Until([&] { return dlg.m_arrResultPaths.GetSize() == 1; });
    run.Do([&] { bOkEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)) != FALSE; });
    run.Commit(false);
    run.ReadMessage(messages);
    run.Commit(true);
    run.ReadMessage(messages);
    EXPECT_EQ(IDCANCEL, run.Finish());
    EXPECT_TRUE(bOkEnabled);
    const std::string strMessage =
        "The folder " + m_temp.Path("show\\nosuch") + " does not exist. Check the path typed.";
    EXPECT_EQ((std::vector<std::string>{strMessage, strMessage}), messages);
}

TEST_F(FileDialogTypingTest, ResultsAreFullNormalisedPathsAndNamesNoFileCanHaveAreRefused)
{
    const std::string strShow = m_temp.Path("show");
    struct Saved
    {
        const char* pszTyped;
        std::string strPath;
    };
    for (const Saved& c :
         {Saved{"..\\up.txt", m_temp.Path("up.txt")}, Saved{".\\dot.txt", strShow + "\\dot.txt"},
          Saved{"sub\\..\\dd.txt", strShow + "\\dd.txt"},
          Saved{"\\root.txt", m_temp.Root().substr(0, 2) + "\\root.txt"}, Saved{"C:drel.txt", strShow + "\\drel.txt"},
          Saved{"..\\sub\\new", m_temp.Path("sub\\new.txt")}})
    {
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
        Prepare(dlg);
        TypingTestRun run(dlg);
        run.Type(c.pszTyped);
        run.Commit(true);
        EXPECT_EQ(IDOK, run.Finish()) << c.pszTyped;
        EXPECT_EQ(std::vector<std::string>{c.strPath}, Paths(dlg)) << c.pszTyped;
    }
    struct Refused
    {
        int nMode;
        const char* pszTyped;
        std::string strMessage;
    };
    auto holds = [](const char* pszName, const char* pszCharacter) {
        return std::string("The name ") + pszName + " holds the character '" + pszCharacter +
               "', which a file name cannot hold.";
    };
    const int kSave = CExtShellDialogFile::__DM_SAVE, kSeveral = CExtShellDialogFile::__DM_OPEN_MULTIPLE;
    const std::vector<Refused> refused = {
        {kSave, "a\"b.txt", holds("a\"b.txt", "\"")},
        {kSave, "x.", "The name x. ends in '.', which a file name cannot end in."},
        {kSave, "a|b.txt", holds("a|b.txt", "|")},
        {kSave, "a<b>.txt", holds("a<b>.txt", "<")},
        {kSave, "ab:c.txt", holds("ab:c.txt", ":")},
        {kSave, "nosuch\\", "The folder " + strShow + "\\nosuch does not exist. Check the path typed."},
        {kSeveral, "\"a.txt\" x\"y.txt", holds("x\"y.txt", "\"")},
    };
    for (int nMode : {kSave, kSeveral})
    {
        CExtShellDialogFile dlg(nullptr, nMode);
        Prepare(dlg);
        TypingTestRun run(dlg);
        std::vector<std::string> expected, messages;
        bool bClick = false;
        for (const Refused& c : refused)
            if (c.nMode == nMode)
            {
                expected.push_back(c.strMessage);
                run.Type(c.pszTyped);
                run.Commit(bClick = !bClick);
                run.ReadMessage(messages);
            }
        EXPECT_EQ(IDCANCEL, run.Finish()) << nMode;
        EXPECT_EQ(expected, messages) << nMode;
    }
}

TEST_F(FileDialogTypingTest, AFolderOpenedByAClickOnTheButtonLeavesTheFocusInTheNameBox)
{
    // After the click the next keys go to the box: a lost focus made Escape
    // do nothing and the keys act as mnemonics (the "c" of Cancel) or vanish.
    ASSERT_TRUE(m_temp.AddFile("sub\\b.txt"));
    struct Case
    {
        int nMode;
        DWORD dwOptions;
        const char* pszFolder;
        const char* pszName;
    };
    for (const Case& c : {Case{CExtShellDialogFile::__DM_SAVE, 0, "..\\sub", "contract.txt"},
                          Case{CExtShellDialogFile::__DM_SAVE, 0, "..\\sub\\", "new.txt"},
                          Case{CExtShellDialogFile::__DM_OPEN, 0, "..\\sub", "b.txt"}})
    {
        CExtShellDialogFile dlg(nullptr, c.nMode);
        Prepare(dlg, c.dwOptions);
        TypingTestRun run(dlg);
        std::string strFocus = "-";
        run.Type(c.pszFolder);
        run.Commit(true);
        run.Until([&] { return TypingTestListFolder(dlg) == m_temp.Path("sub") && TypingTestBox(dlg).empty(); });
        run.Do([&] {
            const HWND hFocus = ::GetFocus();
            strFocus = hFocus == ::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT) ? "name box"
                       : hFocus == nullptr                                                     ? "none"
                                                                                               : "another control";
        });
        run.TypeAsIs(c.pszName);
        run.Do([] { test_support::KeyPress(VK_RETURN); });
        EXPECT_EQ(IDOK, run.Finish()) << c.pszFolder;
        EXPECT_EQ("name box", strFocus) << c.pszFolder;
        EXPECT_EQ(std::vector<std::string>{m_temp.Path("sub\\") + c.pszName}, Paths(dlg)) << c.pszFolder;
    }
}

TEST_F(FileDialogTypingTest, DeviceNamesPathsTooLongAndATrailingBlankAreRefusedWithAMessage)
{
    const std::string strShow = m_temp.Path("show");
    auto device = [](const std::string& strName) {
        return "The name " + strName + " is the name of a device, which no file can have.";
    };
    const std::string strLong(300, 'n');
    const std::string strTooLong = "The name " + strLong + " gives a path of " +
                                   std::to_string(strShow.size() + 1 + strLong.size() + 4) +
                                   " characters; a file path can have at most 259.";
    struct Refused
    {
        int nMode;
        DWORD dwOptions;
        const char* pszTyped;
        std::string strMessage;
    };
    const int kSave = CExtShellDialogFile::__DM_SAVE, kSeveral = CExtShellDialogFile::__DM_OPEN_MULTIPLE;
    const DWORD kPathMustExist = CExtShellDialogFile::__FDO_PATH_MUST_EXIST;
    const std::vector<Refused> refused = {
        {kSave, 0, "con.txt", device("con.txt")},
        {kSave, 0, "nul", device("nul")},
        {kSave, 0, "Lpt9", device("Lpt9")},
        {kSave, 0, "sub\\aux.log", device("sub\\aux.log")},
        {kSave, 0, "prn .txt", device("prn .txt")},
        {kSave, 0, "x ", "The name x  ends in ' ', which a file name cannot end in."},
        {kSave, 0, strLong.c_str(), strTooLong},
        {kSave, kPathMustExist, "com1.txt", device("com1.txt")},
        {kSave, kPathMustExist, "x ", "The name x  ends in ' ', which a file name cannot end in."},
        {kSeveral, 0, "\"a.txt\" \"x \"", "The name x  ends in ' ', which a file name cannot end in."},
        {kSeveral, 0, "a.txt COM3", device("COM3")},
    };
    for (const Refused& c : refused)
    {
        CExtShellDialogFile dlg(nullptr, c.nMode);
        Prepare(dlg, c.dwOptions);
        TypingTestRun run(dlg);
        std::vector<std::string> messages;
        // A click on OK (once the typing pause enabled it) and Enter both
        // bring the message; the dialog stays.
        run.Type(c.pszTyped);
        run.Commit(true);
        run.ReadMessage(messages);
        run.Commit(false);
        run.ReadMessage(messages);
        EXPECT_EQ(IDCANCEL, run.Finish()) << c.pszTyped;
        EXPECT_EQ((std::vector<std::string>{c.strMessage, c.strMessage}), messages) << c.pszTyped;
    }
    // Names that merely begin like a device, and a blank inside a name,
    // are files.
    for (const char* pszTyped : {"console.txt", "com10.txt", "nul1", "a b.txt", "\"x.txt\" "})
    {
        CExtShellDialogFile dlg(nullptr, kSave);
        Prepare(dlg);
        TypingTestRun run(dlg);
        run.Type(pszTyped);
        run.Commit(true);
        EXPECT_EQ(IDOK, run.Finish()) << pszTyped;
        std::string strName = pszTyped;
        strName.erase(std::remove(strName.begin(), strName.end(), '"'), strName.end());
        while (strName.back() == ' ')
            strName.pop_back();
        if (strName.size() < 4 || strName.compare(strName.size() - 4, 4, ".txt") != 0)
            strName += ".txt";
        EXPECT_EQ(std::vector<std::string>{strShow + "\\" + strName}, Paths(dlg)) << pszTyped;
    }
}

TEST_F(FileDialogTypingTest, ACharacterTheCodePageLacksIsRefusedWithAMessageNeverChanged)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg);
    TypingTestRun run(dlg);
    std::vector<std::string> messages, boxes;
    auto message = [](const char* pszCode) {
        return std::string("The character ") + pszCode +
               " is not in the program's code page (1252): a file name cannot hold it here.";
    };
    // Typed: the character is not entered; the box keeps what came before.
    run.Type("x");
    run.Do([] { TypingTestTypeWide(L"\u03A9"); });
    run.ReadMessage(messages);
    run.Do([&] { boxes.push_back(TypingTestBox(dlg)); });
    run.Do([] { TypingTestTypeWide(L"\u65E5"); });
    run.ReadMessage(messages);
    run.Do([&] { boxes.push_back(TypingTestBox(dlg)); });
    // Pasted: the paste is refused whole.
    run.Do([&] {
        TypingTestSetClipboard(dlg.GetSafeHwnd(), L"\u65E5\u672C.txt");
        ::SetFocus(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT));
        test_support::KeyPress('V', {VK_CONTROL});
    });
    run.ReadMessage(messages);
    run.Do([&] { boxes.push_back(TypingTestBox(dlg)); });
    // A character the code page holds is typed and pasted as it is.
    run.Do([&] {
        TypingTestSetClipboard(dlg.GetSafeHwnd(), L"\u00E9.txt");
        ::SetFocus(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT));
        ::SetWindowTextA(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT), "");
        TypingTestTypeWide(L"caf");
        test_support::KeyPress('V', {VK_CONTROL});
    });
    run.Until([&] { return TypingTestBox(dlg) == "caf\xE9.txt"; });
    run.Commit(true);
    EXPECT_EQ(IDOK, run.Finish());
    EXPECT_EQ((std::vector<std::string>{message("U+03A9"), message("U+65E5"), message("U+65E5")}), messages);
    EXPECT_EQ((std::vector<std::string>{"x", "x", "x"}), boxes);
    EXPECT_EQ(std::vector<std::string>{m_temp.Path("show\\caf\xE9.txt")}, Paths(dlg));
}

// The answers to the dialog's questions and refusals (a part of its own).
class FileDialogAnswerTest : public FileDialogTypingTest
{};

TEST_F(FileDialogAnswerTest, AfterAQuestionOrARefusalTheNextTypingReplacesTheName)
{
    // Whichever way the question or the refusal was reached and answered,
    // the name box has the focus with its text selected: a focus left on
    // the button took "n" as the mnemonic of "File name", "c" as Cancel's,
    // and a name not selected took the next typing after it.
    enum Answer
    {
        kClickNo,
        kKeyNo,
        kClickOk,
        kEnter,
        kNone,
    };
    struct Case
    {
        int nMode;
        const char* pszTyped;
        bool bClick;
        Answer answer;
        const char* pszNext;
        std::string strMessage;
    };
    const int kSave = CExtShellDialogFile::__DM_SAVE, kSaveAs = CExtShellDialogFile::__DM_SAVE_AS;
    const std::string strQuestion = "The file " + m_temp.Path("show\\a.txt") + " already exists. Overwrite it?";
    const std::string strDot = "The name x. ends in '.', which a file name cannot end in.";
    const std::vector<Case> cases = {
        {kSave, "a.txt", true, kClickNo, "new.txt", strQuestion},
        {kSaveAs, "a.txt", true, kKeyNo, "contract.txt", strQuestion},
        {kSave, "a.txt", false, kClickNo, "copy.txt", strQuestion},
        {kSave, "x.", true, kClickOk, "y.txt", strDot},
        {kSaveAs, "x.", false, kEnter, "new.txt", strDot},
        {CExtShellDialogFile::__DM_OPEN, "*.log", true, kNone, "w1", ""},
        {CExtShellDialogFile::__DM_OPEN, "*.log", false, kNone, "w2", ""},
    };
    for (const Case& c : cases)
    {
        CExtShellDialogFile dlg(nullptr, c.nMode);
        Prepare(dlg);
        TypingTestRun run(dlg);
        std::string strMessage;
        run.Type(c.pszTyped);
        run.Commit(c.bClick);
        if (c.answer != kNone)
        {
            run.Until([] { return TypingTestMsgBox() != nullptr; });
            run.Do([&c, &strMessage] {
                CExtMsgBox* pBox = TypingTestMsgBox();
                strMessage = pBox != nullptr ? std::string(pBox->GetMsgText()) : "-";
                if (pBox == nullptr)
                    return;
                if (c.answer == kClickNo || c.answer == kClickOk)
                    TypingTestClick(::GetDlgItem(pBox->GetSafeHwnd(), c.answer == kClickNo ? IDNO : IDOK));
                else
                    test_support::KeyPress(c.answer == kKeyNo ? 'N' : VK_RETURN);
            });
            run.Until([] { return TypingTestMsgBox() == nullptr; });
        }
        else
            run.Until([&] { return dlg.GetList().GetItemCount() == 0; });
        run.TypeAsIs(c.pszNext);
        if (c.answer != kNone)
            run.Do([] { test_support::KeyPress(VK_RETURN); });
        const int nResult = run.Finish();
        EXPECT_EQ(c.strMessage, strMessage) << c.pszTyped;
        if (c.answer != kNone)
        {
            EXPECT_EQ(IDOK, nResult) << c.pszTyped << " " << c.pszNext;
            EXPECT_EQ(std::vector<std::string>{m_temp.Path("show\\") + c.pszNext}, Paths(dlg)) << c.pszTyped;
        }
    }
}

TEST_F(FileDialogTypingTest, EveryReservedNameAndAPartOver255CharactersAreRefused)
{
    auto device = [](const std::string& strName) {
        return "The name " + strName + " is the name of a device, which no file can have.";
    };
    // A 256-character part at the root: the path (259 characters) is short
    // enough, its part is not.
    const std::string strPart = "C:\\" + std::string(252, 'p');
    const std::vector<std::string> typed = {"CONIN$",  "conout$",     "CONIN$.txt", "sub\\conin$", "COM\xB9.txt",
                                            "COM\xB2", "lpt\xB3.log", "com0.txt",   "LPT0",        strPart};
    std::vector<std::string> expected;
    for (size_t i = 0; i + 1 < typed.size(); ++i)
        expected.push_back(device(typed[i]));
    expected.push_back("The name " + strPart + " has a part of 256 characters; a part of a path can have at most 255.");
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg, CExtShellDialogFile::__FDO_PATH_MUST_EXIST);
    TypingTestRun run(dlg);
    std::vector<std::string> messages;
    bool bClick = false;
    for (const std::string& strTyped : typed)
    {
        run.Type(strTyped);
        run.Commit(bClick = !bClick);
        run.ReadMessage(messages);
    }
    // Names that only begin like one are files.
    run.Type("conin$x.txt");
    run.Commit(true);
    EXPECT_EQ(IDOK, run.Finish());
    EXPECT_EQ(expected, messages);
    EXPECT_EQ(std::vector<std::string>{m_temp.Path("show\\conin$x.txt")}, Paths(dlg));
}

TEST_F(FileDialogTypingTest, AnOpenWithNoNameDoesNothing)
{
    for (int nMode : {CExtShellDialogFile::__DM_OPEN, CExtShellDialogFile::__DM_OPEN_MULTIPLE})
    {
        CExtShellDialogFile dlg(nullptr, nMode);
        Prepare(dlg);
        TypingTestRun run(dlg);
        HWND hBox = nullptr;
        bool bOkEnabled = true;
        run.Do([&] {
            hBox = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT);
            ::SetFocus(hBox);
            ::SetWindowTextA(hBox, "");
            // OK follows the box at once: with no name it is off.
            bOkEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)) != FALSE;
        });
        // A click on it leaves the dialog open, the focus in the box.
        run.Do([&] { TypingTestClick(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)); });
        run.Until([&] { return ::GetFocus() == hBox; });
        run.TypeAsIs("a.txt");
        run.Do([] { test_support::KeyPress(VK_RETURN); });
        EXPECT_EQ(IDOK, run.Finish()) << nMode;
        EXPECT_FALSE(bOkEnabled) << nMode;
        EXPECT_EQ(std::vector<std::string>{m_temp.Path("show\\a.txt")}, Paths(dlg)) << nMode;
    }
}

// Files whose names the program's code page lacks, beside one that the
// best fit of such a name would give.
class FileDialogCodePageTest : public FileDialogTypingTest
{
protected:
    void SetUp() override
    {
        FileDialogTypingTest::SetUp();
        for (const wchar_t* pszName : {L"\u03A9mega.txt", L"\u65E5\u672C.txt"})
        {
            const std::wstring strPath = TypingTestWidePath(m_temp.Path("show"), pszName);
            const HANDLE hFile = ::CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
            // A size of its own: the best fit of its name must not give
            // another file its data.
            const std::string strContent(3000, 'w');
            DWORD dwWritten = 0;
            ::WriteFile(hFile, strContent.data(), static_cast<DWORD>(strContent.size()), &dwWritten, nullptr);
            ::CloseHandle(hFile);
            m_created.push_back(strPath);
        }
        ASSERT_TRUE(m_temp.AddFile("show\\Omega.txt"));
    }
    void TearDown() override
    {
        // The tree removes what it finds by ANSI names only.
        for (const std::wstring& strPath : m_created)
            ::DeleteFileW(strPath.c_str());
        FileDialogTypingTest::TearDown();
    }
    std::vector<std::wstring> m_created;
};

TEST_F(FileDialogCodePageTest, AListRowTheCodePageCannotShowOpensItsOwnFile)
{
    for (const wchar_t* pszName : {L"\u03A9mega.txt", L"\u65E5\u672C.txt"})
    {
        const std::wstring strWanted = TypingTestWidePath(m_temp.Path("show"), pszName);
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg, CExtShellDialogFile::__FDO_FILE_MUST_EXIST);
        TypingTestRun run(dlg);
        std::vector<std::string> rows, sizes;
        int nRow = -1;
        run.Until([&] { return dlg.GetList().GetItemCount() == 4; });
        run.Do([&] {
            CExtShellListCtrl& list = dlg.GetList();
            for (int i = 0; i < list.GetItemCount(); ++i)
            {
                rows.emplace_back(list.GetItemText(i, 0));
                const CExtShellItemData* pData = list.GetItemRecord(i);
                // Each row with its own file's size (1 byte for the ASCII
                // ones, 3000 for the others).
                if (pData != nullptr)
                    sizes.push_back(rows.back() + " " +
                                    std::to_string(static_cast<const CExtShellListItemData*>(pData)->m_nFileSize));
                wchar_t szPath[MAX_PATH] = {};
                if (pData != nullptr && ::SHGetPathFromIDListW(pData->m_pidl.GetPtr(), szPath) &&
                    ::lstrcmpiW(szPath, strWanted.c_str()) == 0)
                    nRow = i;
            }
            RECT rc = {};
            if (nRow < 0 || !list.GetItemRect(nRow, &rc, LVIR_LABEL))
                return;
            POINT pt = {rc.left + 4, (rc.top + rc.bottom) / 2};
            ::ClientToScreen(list.GetSafeHwnd(), &pt);
            test_support::MouseMoveTo(pt);
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        });
        // The row's name comes into the box; Open takes that row's file.
        run.Until([&] { return nRow >= 0 && TypingTestBox(dlg) == rows[static_cast<size_t>(nRow)]; });
        run.Commit(true);
        EXPECT_EQ(IDOK, run.Finish());
        ASSERT_GE(nRow, 0);
        // No two rows read alike; none reads as a pattern.
        std::vector<std::string> sorted = rows;
        for (std::string& strRow : sorted)
            std::transform(strRow.begin(), strRow.end(), strRow.begin(), ::tolower);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end())) << rows[0] << " " << rows[1];
        EXPECT_EQ(std::string::npos, rows[static_cast<size_t>(nRow)].find_first_of("*?"));
        for (const std::string& strSize : sizes)
        {
            const bool bAscii = strSize.rfind("a.txt ", 0) == 0 || strSize.rfind("Omega.txt ", 0) == 0;
            EXPECT_EQ(bAscii ? " 1" : " 3000", strSize.substr(strSize.rfind(' '))) << strSize;
        }
        ASSERT_EQ(1, dlg.m_arrResultPaths.GetSize());
        EXPECT_EQ(0, ::lstrcmpiW(strWanted.c_str(), TypingTestLongPath(std::string(dlg.m_arrResultPaths[0])).c_str()))
            << dlg.m_arrResultPaths[0];
    }
}

TEST_F(FileDialogCodePageTest, ANameTheCodePageLacksIsRefusedByEveryPasteAndInANewFolder)
{
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg);
    TypingTestRun run(dlg);
    std::vector<std::string> messages;
    HWND hBox = nullptr;
    auto codePage = [](const char* pszCode) {
        return std::string("The character ") + pszCode +
               " is not in the program's code page (1252): a file name cannot hold it here.";
    };
    // The box's context menu, opened by a right click and by Shift+F10, its
    // Paste chosen by P, its mnemonic.
    auto menuShown = [] {
        const HWND hMenu = ::FindWindowA("#32768", nullptr);
        return (hMenu != nullptr && ::IsWindowVisible(hMenu) != FALSE) ||
               CExtPopupMenuWnd::GetTrackingMenu() != nullptr;
    };
    for (bool bKeys : {false, true})
    {
        run.Do([&, bKeys] {
            hBox = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NAME_EDIT);
            TypingTestSetClipboard(dlg.GetSafeHwnd(), bKeys ? L"\u65E5\u672C.txt" : L"\u03A9mega.txt");
            ::SetFocus(hBox);
            ::SetWindowTextA(hBox, "");
            if (bKeys)
                test_support::KeyPress(VK_F10, {VK_SHIFT});
            else
                TypingTestRightClick(hBox);
        });
        run.Until(menuShown);
        run.Do([] { test_support::KeyPress('P'); });
        run.ReadMessage(messages);
        run.Always([&] { messages.push_back("box: " + TypingTestBox(dlg)); });
    }
    // The new folder's name: typed, pasted, a device's name; a good one
    // is made.
    auto createFolder = []() -> HWND {
        const HWND hActive = ::GetActiveWindow();
        return ::GetDlgItem(hActive, IDC_EXT_SHELL_CREATE_FOLDER_EDIT) != nullptr ? hActive : nullptr;
    };
    run.Do([&] { TypingTestClick(::GetDlgItem(dlg.GetSafeHwnd(), IDC_EXT_SHELL_FILE_NEW_FOLDER)); });
    run.AddUntilAlways([&] { return createFolder() != nullptr; });
    run.Always([] { TypingTestTypeWide(L"\u03A9"); });
    run.ReadMessage(messages);
    run.Always([&] {
        TypingTestSetClipboard(createFolder(), L"\u03A9dir");
        test_support::KeyPress('V', {VK_CONTROL});
    });
    run.ReadMessage(messages);
    run.Always([] { TypingTestType("nul"); });
    run.AddUntilAlways([&] {
        char szText[64] = {};
        ::GetDlgItemTextA(createFolder(), IDC_EXT_SHELL_CREATE_FOLDER_EDIT, szText, sizeof(szText));
        return std::string(szText) == "nul";
    });
    run.Always([] { test_support::KeyPress(VK_RETURN); });
    run.ReadMessage(messages);
    // The refused name is selected: the next typing replaces it.
    run.Always([] { TypingTestType("made"); });
    run.AddUntilAlways([&] {
        char szText[64] = {};
        ::GetDlgItemTextA(createFolder(), IDC_EXT_SHELL_CREATE_FOLDER_EDIT, szText, sizeof(szText));
        return std::string(szText) == "made";
    });
    run.Always([] { test_support::KeyPress(VK_RETURN); });
    run.AddUntilAlways([&] { return createFolder() == nullptr; });
    EXPECT_EQ(IDCANCEL, run.Finish());
    EXPECT_EQ(
        (std::vector<std::string>{codePage("U+03A9"), "box: ", codePage("U+65E5"), "box: ", codePage("U+03A9"),
                                  codePage("U+03A9"), "The name nul is the name of a device, which no file can have."}),
        messages);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_temp.Path("show\\made").c_str()));
    for (const char* pszWrong : {"show\\Odir", "show\\O"})
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_temp.Path(pszWrong).c_str())) << pszWrong;
}

TEST_F(FileDialogCodePageTest, ARenameInTheListIsRefusedWithAMessageNeverChanged)
{
    ASSERT_TRUE(m_temp.AddFile("show\\ren.txt"));
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg);
    // The list shows every file, so that the row renamed stays in view.
    dlg.GetFilterCombo().SetFilterString("All files|*.*||");
    TypingTestRun run(dlg);
    struct Case
    {
        std::wstring strTyped;
        bool bPaste;
        std::string strMessage;
    };
    auto holds = [](const char* pszName, const char* pszCharacter) {
        return std::string("The name ") + pszName + " holds the character '" + pszCharacter +
               "', which a file name cannot hold.";
    };
    auto ends = [](const char* pszName, const char* pszCharacter) {
        return std::string("The name ") + pszName + " ends in '" + pszCharacter + "', which a file name cannot end in.";
    };
    const std::string strCodePage =
        "The character U+03A9 is not in the program's code page (1252): a file name cannot hold it here.";
    const std::vector<Case> cases = {
        {L"\u03A9ren.txt", false, strCodePage},
        {L"\u03A9ren.txt", true, strCodePage},
        {L"nul.txt", false, "The name nul.txt is the name of a device, which no file can have."},
        {L"sub2\\q.txt", false, holds("sub2\\q.txt", "\\")},
        {L"y ", false, ends("y ", " ")},
        {L"z.", false, ends("z.", ".")},
        {L"q*.txt", false, holds("q*.txt", "*")},
        {L"q?.txt", false, holds("q?.txt", "?")},
        {L"..", false, "The name .. stands for a folder itself or its parent; no file or folder can have it."},
        // Another file's name, in other letters: never written over.
        {L"A.TXT", false, "The name A.TXT is already taken: this folder holds a file or folder of that name."},
    };
    std::vector<std::string> expected, messages;
    std::vector<std::wstring> expectedAgain, editedAgain;
    const DWORD dwDoubleClick = ::GetDoubleClickTime();
    DWORD dwClicked = 0;
    auto row = [&dlg]() { return FindListItemByName(dlg.GetList(), "ren.txt", -1, true); };
    auto clickRow = [&dlg, &row, &dwClicked] {
        RECT rc = {};
        dlg.GetList().GetItemRect(row(), &rc, LVIR_LABEL);
        POINT pt = {rc.left + 4, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(dlg.GetList().GetSafeHwnd(), &pt);
        test_support::MouseMoveTo(pt);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        dwClicked = ::GetTickCount();
    };
    auto editor = [&dlg] {
        return reinterpret_cast<HWND>(::SendMessageA(dlg.GetList().GetSafeHwnd(), LVM_GETEDITCONTROL, 0, 0));
    };
    for (const Case& c : cases)
    {
        expected.push_back(c.strMessage);
        // A click on the row, and one more past the double click's time
        // on the row selected, starts its rename.
        run.Until([&] { return row() >= 0; });
        run.Do(clickRow);
        run.Until([&] {
            return (dlg.GetList().GetItemState(row(), LVIS_SELECTED) & LVIS_SELECTED) != 0 &&
                   ::GetTickCount() - dwClicked > dwDoubleClick + 50;
        });
        run.Do([&] {
            if (editor() == nullptr)
                clickRow();
        });
        run.Until([&] { return editor() != nullptr; });
        run.Do([&, c] {
            // The whole name replaced.
            test_support::KeyPress(VK_HOME);
            test_support::KeyPress(VK_END, {VK_SHIFT});
            // The whole name, typed or pasted, is refused when the edit
            // ends (a message at the character's key would end the edit
            // with the name typed so far).
            if (c.bPaste)
            {
                TypingTestSetClipboard(dlg.GetSafeHwnd(), c.strTyped);
                test_support::KeyPress('V', {VK_CONTROL});
            }
            else
                TypingTestTypeWide(c.strTyped);
            test_support::KeyPress(VK_RETURN);
        });
        run.ReadMessage(messages);
        // The edit opens again with the name refused, selected, for
        // another one; Escape ends it.
        expectedAgain.push_back(c.strTyped);
        run.Until([&] { return editor() != nullptr; });
        run.Do([&] {
            editedAgain.push_back(ShellWindowTextWide(editor()));
            DWORD dwStart = 0, dwEnd = 0;
            ::SendMessageA(editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
            if (dwStart != 0 || dwEnd != editedAgain.back().size())
                editedAgain.back() += L" (not selected)";
            test_support::KeyPress(VK_ESCAPE);
        });
        run.Until([&] { return editor() == nullptr; });
    }
    EXPECT_EQ(IDCANCEL, run.Finish());
    EXPECT_EQ(expected, messages);
    EXPECT_EQ(expectedAgain, editedAgain);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_temp.Path("show\\a.txt").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_temp.Path("show\\ren.txt").c_str()));
    // (The device's name gives attributes whether or not a file has it.)
    for (const char* pszWrong : {"show\\Oren.txt", "show\\y", "show\\z", "show\\sub2"})
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_temp.Path(pszWrong).c_str())) << pszWrong;
}

} // namespace
