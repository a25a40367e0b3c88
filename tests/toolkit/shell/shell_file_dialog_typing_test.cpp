// The file dialog's name box as a user types into it: real keys, Enter and
// real clicks on the OK button. A typed folder opens by either way, from the
// folder shown whatever the current directory; a refusal (a missing file or
// folder, a name no file can have) is told by a message the user reaches;
// the results are full normalised paths.
#include "toolkit/shell/shell_file_dialog.h"

#include "toolkit/controls/msg_box.h"
#include "toolkit/shell/shell_ids.h"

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

// A dialog run modally by the first step of a script of real input; the
// later steps run inside its loop, and inside a message box's it opens.
class TypingTestRun
{
public:
    explicit TypingTestRun(CExtShellDialogFile& dlg) : m_dlg(dlg)
    {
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

} // namespace
