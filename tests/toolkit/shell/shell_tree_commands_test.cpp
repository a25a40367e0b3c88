// The shell tree's commands on a temporary folder tree: focusing by path
// (nested and same-named folders), renaming through the label editor, new
// folders, deleting with the Delete key through the shell's own
// confirmation, the context menu by a real right click, and executing
// items, which a parent can take over (no real verb runs here).
#include "toolkit/shell/shell_tree_ctrl.h"

#include "toolkit/controls/msg_box.h"
#include "toolkit/shell/shell_path_utils.h"

#include "tests/support/dialog_responder.h"
#include "tests/support/real_input.h"
#include "tests/support/temp_tree.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/shell/shell_test_app.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Asks the disk, not the tree, so that a test can hold one against the other. Files and folders
// both count, and a failed query of any cause reads as absent.
bool CommandsPathExists(const std::string& strPath)
{
    return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Looks at direct children only and compares the label exactly, case included. The tree fills
// lazily, so null may also mean that hItem has not been expanded yet; the tests expand a folder
// before they look inside it.
HTREEITEM CommandsFindChild(CTreeCtrl& tree, HTREEITEM hItem, const char* pszText)
{
    for (HTREEITEM h = tree.GetChildItem(hItem); h != nullptr; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h) == pszText)
            return h;
    return nullptr;
}

// The using declarations make these three operations callable from the tests. Nothing is
// overridden, so what runs is the control's own code.
class CommandsProbeTree : public CExtShellTreeCtrl
{
public:
    using CExtShellTreeCtrl::AttachItemData;
    using CExtShellTreeCtrl::DeleteSelectedItems;
    using CExtShellTreeCtrl::OnItemContextMenu;
};

// The parent of the tree: it answers the item-execute notification and
// counts what reached it.
struct ExecuteParentState
{
    int nNotifications = 0;
    // When true, the window procedure sets the handled bit, and ExecuteItem then returns true
    // without running anything itself.
    bool bHandle = false;
    // Filled in step with arrTriggers: index i in both belongs to notification i. The value is the
    // tree item's handle, or 0 when the notification names no item.
    std::vector<INT_PTR> arrItems;
    std::vector<UINT> arrTriggers;
};
// Global because a window procedure is a plain function that gets no fixture pointer. SetUp resets
// it, and a test resets it again between its steps to count from zero.
ExecuteParentState g_executeParent;

LRESULT CALLBACK ExecuteParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message without data is left to the default procedure, since everything below reads
    // through the pointer.
    if (message == CExtShellBase::g_nMsgShellItemExecute && lParam != 0)
    {
        // The structure is the sender's. Its values are copied out at once and the pointer is not
        // kept beyond this call.
        auto* pData = reinterpret_cast<ShellItemExecuteData*>(lParam);
        ++g_executeParent.nNotifications;
        g_executeParent.arrItems.push_back(pData->m_nItem);
        g_executeParent.arrTriggers.push_back(pData->m_nTrigger);
        // The answer travels back in the sender's structure, not in the message result, which is 0
        // whether or not the parent takes over.
        if (g_executeParent.bHandle)
            pData->m_nFlags |= ShellItemExecuteData::__FLAG_HANDLED;
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Gives each test a visible top-level parent and a tree object that has no window yet. Tests call
// CreateTree themselves, so that options such as SetWatching and SetFillOption, or an extra style,
// can be in place before the tree is created and filled.
class ShellTreeCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_executeParent = ExecuteParentState();
        // A window class can be registered only once per process under one name, so the atom
        // outlives the fixture: the first test registers, the later ones skip the block.
        static ATOM s_atom = 0;
        if (s_atom == 0)
        {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &ExecuteParentProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = "ShellTreeCommandsParent";
            s_atom = ::RegisterClassA(&wc);
        }
        // Visible and brought to the foreground, because several tests send real mouse and
        // keyboard input, which goes to what is on the screen and has the focus.
        m_hWndParent = ::CreateWindowExA(0, "ShellTreeCommandsParent", "commands", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60,
                                         60, 440, 540, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, m_hWndParent);
        ::SetForegroundWindow(m_hWndParent);
        m_pTree = std::make_unique<CommandsProbeTree>();
        ::GetCurrentDirectoryA(MAX_PATH, m_szDirectory);
    }
    // The current directory comes back first, since tests move it into their temporary folders.
    // Then the tree's window goes before its object, and the parent last, so that no child window
    // outlives what it depends on.
    void TearDown() override
    {
        ::SetCurrentDirectoryA(m_szDirectory);
        // The window is missing when a test ended before CreateTree, as a skipped one does.
        if (m_pTree->GetSafeHwnd() != nullptr)
            m_pTree->DestroyWindow();
        m_pTree.reset();
        ::DestroyWindow(m_hWndParent);
    }
    // Returns void, as the ASSERT macros require. The extra style is added at creation, for
    // example TVS_EDITLABELS for the renaming tests.
    void CreateTree(DWORD dwExtraStyle = 0)
    {
        ASSERT_TRUE(m_pTree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                        TVS_SHOWSELALWAYS | dwExtraStyle,
                                    CRect(0, 0, 400, 500), CWnd::FromHandle(m_hWndParent), 100));
        // Lets messages posted during creation run before the test looks at the tree.
        test_support::PumpPending();
    }
    // Makes the folder the tree's root and fills its first level; deeper levels stay empty until
    // something expands them. Refreshing the root may replace the root item, so callers use the
    // handle returned here.
    HTREEITEM RootAt(const std::string& strPath)
    {
        CExtPIDL pidl(strPath.c_str(), nullptr);
        m_pTree->SetRootFolder(pidl);
        m_pTree->RefreshRoot();
        return m_pTree->GetRootItem();
    }
    // The path comes from the item list in the tree's record, not from the labels, so it shows
    // whether the record followed a change. An item without a record gives an empty string, which
    // makes a comparison fail instead of crashing.
    std::string ItemPath(HTREEITEM hItem)
    {
        CExtShellItemData* pData = m_pTree->GetItemData(hItem);
        return pData != nullptr ? std::string(pData->m_pidl.GetPath()) : std::string();
    }
    // Keys reach the window with the focus in the foreground. Editors and dialogs take both away,
    // so tests call this again before each round of input; settling lets the activation messages
    // run first.
    void FocusTree()
    {
        ::SetForegroundWindow(m_hWndParent);
        m_pTree->SetFocus();
        test_support::Settle();
    }

    HWND m_hWndParent = nullptr;
    std::unique_ptr<CommandsProbeTree> m_pTree;
    char m_szDirectory[MAX_PATH] = {};
};

// Only the first level exists after RootAt, so FocusPath has to fill every level on its way down
// to find its target.
TEST_F(ShellTreeCommandsTest, FocusPathWalksNestedAndSameNamedFoldersByTheirLists)
{
    test_support::TempTree temp("scmd");
    // Parents stand before their children in the list, because each folder is made inside one made
    // earlier.
    for (const char* psz : {"a", "a\\b", "a\\b\\c", "x", "x\\docs", "y", "y\\docs"})
        ASSERT_TRUE(temp.AddFolder(psz));
    CreateTree();
    ASSERT_NE(nullptr, RootAt(temp.Root()));
    const HTREEITEM hC = m_pTree->FocusPath(temp.Path("a\\b\\c").c_str());
    ASSERT_NE(nullptr, hC);
    EXPECT_EQ(hC, m_pTree->GetFocusedItem());
    EXPECT_EQ(temp.Path("a\\b\\c"), ItemPath(hC));
    // The folder above the target was expanded as part of the walk; the test did not expand it.
    EXPECT_TRUE(m_pTree->IsItemExpanded(m_pTree->GetParentItem(hC)));
    // Two folders named "docs": each path reaches its own.
    const HTREEITEM hX = m_pTree->FocusPath(temp.Path("x\\docs").c_str());
    // Asked for last, so y\docs holds the focus when the calls below check that nothing moves.
    const HTREEITEM hY = m_pTree->FocusPath(temp.Path("y\\docs").c_str());
    ASSERT_NE(nullptr, hX);
    ASSERT_NE(nullptr, hY);
    EXPECT_NE(hX, hY);
    EXPECT_EQ(temp.Path("x\\docs"), ItemPath(hX));
    EXPECT_EQ(temp.Path("y\\docs"), ItemPath(hY));
    // Without apply nothing moves; the focused item answers at once.
    EXPECT_EQ(hX, m_pTree->FocusPath(temp.Path("x\\docs").c_str(), true, true, true, false));
    EXPECT_EQ(hY, m_pTree->GetFocusedItem());
    EXPECT_EQ(nullptr, m_pTree->FocusPath(temp.Path("nowhere").c_str()));
    // An empty path is ".".
    ASSERT_TRUE(::SetCurrentDirectoryA(temp.Path("a\\b").c_str()));
    // The last argument is false in both calls, so neither moves the focus. They are compared with
    // each other, which states the rule without naming the item they find.
    EXPECT_EQ(m_pTree->FocusPath(".", false, false, false, false), m_pTree->FocusPath("", false, false, false, false));
}

// Runs three edits on the same item through the real edit control, ended by Enter, and checks
// label, disk and record after each.
TEST_F(ShellTreeCommandsTest, RenamingThroughTheEditorChangesTheFolderOnlyForANewName)
{
    test_support::TempTree temp("scmd");
    ASSERT_TRUE(temp.AddFolder("old"));
    CreateTree(TVS_EDITLABELS);
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hOld = CommandsFindChild(*m_pTree, hRoot, "old");
    ASSERT_NE(nullptr, hOld);
    // A copy, taken before any edit: the item's own list is replaced by a real renaming, so it
    // could not serve as the reference.
    CExtPIDL pidlBefore(m_pTree->GetItemData(hOld)->m_pidl);
    // The order matters, as all cases share one item. The two that must change nothing come first;
    // the third renames the folder, after which "old" no longer exists.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"old", "old"},          // unchanged
        {"  old \t", "old"},     // surrounding blanks only
        {" renamed", "renamed"}, // a new name, the blank before it gone
    };
    for (const auto& c : cases)
    {
        FocusTree();
        // The control answers with the handle of the edit it opened, or null when it refused to
        // edit the item.
        HWND hEdit = reinterpret_cast<HWND>(m_pTree->SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hOld)));
        ASSERT_NE(nullptr, hEdit) << c.first;
        ::SetWindowTextA(hEdit, c.first);
        ::SetFocus(hEdit);
        test_support::KeyPress(VK_RETURN);
        // Enter only queues the key. The label and the folder are looked at once the edit has
        // closed, since closing is what carries the renaming out.
        EXPECT_TRUE(test_support::PumpUntil([&] { return m_pTree->GetEditorWindow() == nullptr; }, 5000)) << c.first;
        EXPECT_EQ(std::string(c.second), std::string(m_pTree->GetItemText(hOld)));
        EXPECT_TRUE(CommandsPathExists(temp.Path(c.second))) << c.first;
        // For an unchanged name, equal item lists show that the record was left as it was; the
        // same label alone would not prove it.
        if (std::string(c.second) == "old")
        {
            EXPECT_TRUE(m_pTree->GetItemData(hOld)->m_pidl.IsEqual(pidlBefore));
        }
    }
    EXPECT_FALSE(CommandsPathExists(temp.Path("old")));
    // After the renaming both the item's list and its watch client must name the new path, or
    // later commands and change notifications would go to a folder that is gone.
    EXPECT_EQ(temp.Path("renamed"), ItemPath(hOld));
    EXPECT_EQ(temp.Path("renamed"), std::string(m_pTree->GetWatchClient(hOld)->GetPath()));
}

// Each case is a chain of script steps: type a bad name and press Enter, wait for the message box,
// keep its text and close it, wait for the edit to open again, check its content, press Escape and
// wait until it is gone. A script is needed because the box runs its own modal loop inside the
// key's handling.
TEST_F(ShellTreeCommandsTest, ANewNameNoFolderCanHaveIsRefusedWithAMessageNeverChanged)
{
    test_support::TempTree temp("scmdbad");
    ASSERT_TRUE(temp.AddFolder("keep"));
    ASSERT_TRUE(temp.AddFolder("other"));
    CreateTree(TVS_EDITLABELS);
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hKeep = CommandsFindChild(*m_pTree, hRoot, "keep");
    ASSERT_NE(nullptr, hKeep);
    struct Case
    {
        // Wide, because one case holds a character outside the program's code page, which a narrow
        // string would already have lost.
        std::wstring strTyped;
        // True puts the text in through the clipboard and Ctrl+V; false types it character by
        // character.
        bool bPaste;
        std::string strMessage;
        // The process's current directory is the folder renamed (as the
        // file dialog's folder shown is).
        bool bCurrent = false;
    };
    // Cases without bCurrent go back to this directory, so that the one case that moves into
    // "keep" does not affect those after it.
    char szCurrent[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, szCurrent);
    // "OTHER" collides with the folder "other", as file names are compared without regard to case.
    // "y " is refused although the test above accepts "  old \t": surrounding blanks are forgiven
    // when the rest is the present name, but a new name may not end in one.
    const std::vector<Case> cases = {
        {L"nul", false, "The name nul is the name of a device, which no file can have."},
        {L"q*", false, "The name q* holds the character '*', which a file name cannot hold."},
        {L"q?", false, "The name q? holds the character '?', which a file name cannot hold."},
        {L"..", false, "The name .. stands for a folder itself or its parent; no file or folder can have it."},
        {L"OTHER", false, "The name OTHER is already taken: this folder holds a file or folder of that name."},
        {L"moved", false,
         "The folder " + temp.Path("keep") + " cannot be renamed while it is the program's current folder or holds it.",
         true},
        {L"y ", false, "The name y  ends in ' ', which a file name cannot end in."},
        {L"z.", false, "The name z. ends in '.', which a file name cannot end in."},
        {L"a\\b", false, "The name a\\b holds the character '\\', which a file name cannot hold."},
        // Pasted: the editor holds the character, its ANSI text another one.
        {L"\u03A9dir", true,
         "The character U+03A9 is not in the program's code page (1252): a file name cannot hold it here."},
    };
    // Finds the box through the active window of this thread. FromHandlePermanent answers null for
    // a window without a lasting MFC object, and the class check keeps other windows out, so a
    // null result means the box is not up.
    auto msgBox = [] {
        CWnd* pWnd = CWnd::FromHandlePermanent(::GetActiveWindow());
        return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtMsgBox)) ? static_cast<CExtMsgBox*>(pWnd) : nullptr;
    };
    // Both pairs are compared whole after the script has run, so a message that was missing,
    // doubled or out of order shows as a difference.
    std::vector<std::string> expected, messages;
    std::vector<std::wstring> expectedAgain, editedAgain;
    test_support::StepScript script;
    for (const Case& c : cases)
    {
        expected.push_back(c.strMessage);
        expectedAgain.push_back(c.strTyped);
        // The case is copied into the step, as the steps run only after this loop has ended.
        script.Add([&, c] {
            ::SetCurrentDirectoryA(c.bCurrent ? temp.Path("keep").c_str() : szCurrent);
            FocusTree();
            // The edit opens with the present name in it. Selecting all of its text makes the
            // typed or pasted name replace "keep" instead of being added to it.
            const HWND hEdit =
                reinterpret_cast<HWND>(m_pTree->SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hKeep)));
            if (hEdit == nullptr)
                return;
            ::SetFocus(hEdit);
            ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
            if (c.bPaste)
            {
                ASSERT_TRUE(::OpenClipboard(hEdit));
                ::EmptyClipboard();
                // The clipboard's Unicode text must end in a null character, hence the one more:
                // the four characters of the pasted name take (4 + 1) * 2 = 10 bytes.
                const size_t nBytes = (c.strTyped.size() + 1) * sizeof(wchar_t);
                // The clipboard takes movable memory only. Once SetClipboardData has succeeded the
                // block belongs to the system, so it is not freed here.
                HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
                std::memcpy(::GlobalLock(hData), c.strTyped.c_str(), nBytes);
                ::GlobalUnlock(hData);
                ::SetClipboardData(CF_UNICODETEXT, hData);
                ::CloseClipboard();
                test_support::KeyPress('V', {VK_CONTROL});
            }
            else
                test_support::TypeUnicode(c.strTyped);
            test_support::KeyPress(VK_RETURN);
        });
        // Later steps would otherwise send their keys before the box is there to take them.
        script.AddUntil([&] { return msgBox() != nullptr; });
        script.Add([&] {
            if (CExtMsgBox* pBox = msgBox())
            {
                // The text is copied before Enter ends the box.
                messages.emplace_back(pBox->GetMsgText());
                test_support::KeyPress(VK_RETURN);
            }
        });
        // The edit opens again with the name refused, selected, for
        // another one; Escape ends it.
        script.AddUntil([&] { return msgBox() == nullptr && m_pTree->GetEditorWindow() != nullptr; });
        script.Add([&] {
            const HWND hEdit = m_pTree->GetEditorWindow();
            // Read as wide text: the ANSI text of the edit would show another character in place
            // of the pasted one, and the comparison with what was typed would fail.
            editedAgain.push_back(ShellWindowTextWide(hEdit));
            DWORD dwStart = 0, dwEnd = 0;
            ::SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
            // The whole name must be selected, so for "q*" the range is 0 to 2. A wrong selection
            // is written into the kept text, which then differs from the expected name and tells
            // why.
            if (dwStart != 0 || dwEnd != editedAgain.back().size())
                editedAgain.back() += L" (not selected)";
            test_support::KeyPress(VK_ESCAPE);
        });
        // The next case opens an edit on the same item, so this one has to be gone first.
        script.AddUntil([&] { return m_pTree->GetEditorWindow() == nullptr; });
    }
    // The function given to Run ends a box that is still open, because its modal loop would
    // otherwise keep the test from returning.
    script.Run([&] {
        if (CExtMsgBox* pBox = msgBox())
            pBox->EndDialog(IDCANCEL);
    });
    ::SetCurrentDirectoryA(szCurrent);
    EXPECT_EQ(expected, messages);
    EXPECT_EQ(expectedAgain, editedAgain);
    EXPECT_EQ("keep", std::string(m_pTree->GetItemText(hKeep)));
    EXPECT_TRUE(CommandsPathExists(temp.Path("keep")));
    EXPECT_TRUE(CommandsPathExists(temp.Path("other")));
    // These are the names a careless renaming would have made: "y " without its blank, "z."
    // without its dot, "a\b" cut at the separator, the pasted name with its first character
    // replaced, and the one refused for the current folder.
    for (const char* pszWrong : {"y", "z", "a", "Odir", "moved"})
        EXPECT_FALSE(CommandsPathExists(temp.Path(pszWrong))) << pszWrong;
}

TEST_F(ShellTreeCommandsTest, CreateNewFolderMakesTheFolderAndFocusesItsItem)
{
    test_support::TempTree temp("scmd");
    ASSERT_TRUE(temp.AddFolder("p"));
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hP = CommandsFindChild(*m_pTree, hRoot, "p");
    // The new folder is made under the focused item, so the focus decides where it goes.
    m_pTree->SetFocusedItem(hP);
    // An empty name is refused and gives no item.
    EXPECT_EQ(nullptr, m_pTree->CreateNewFolder(""));
    const HTREEITEM hNew = m_pTree->CreateNewFolder("fresh");
    ASSERT_NE(nullptr, hNew);
    EXPECT_TRUE(CommandsPathExists(temp.Path("p\\fresh")));
    EXPECT_EQ(hNew, m_pTree->GetFocusedItem());
    EXPECT_EQ(std::string("fresh"), std::string(m_pTree->GetItemText(hNew)));
    EXPECT_EQ(hP, m_pTree->GetParentItem(hNew));
    // An existing name fails.
    m_pTree->SetFocusedItem(hP);
    // The focus had moved to the new item and was put back on "p" first; otherwise the call would
    // ask for p\fresh\fresh, a name that is still free.
    EXPECT_EQ(nullptr, m_pTree->CreateNewFolder("fresh"));
}

// Closes any other dialog of the process that stays up for a second and a
// half (a shell error or progress window a deletion may show), so that a
// test fails instead of waiting for ever; keeps the titles.
class StrayDialogCloser
{
public:
    // The lock and the stop event are made before the thread, which uses both as soon as it
    // starts.
    StrayDialogCloser()
    {
        ::InitializeCriticalSection(&m_cs);
        // Manual reset and not signalled: once set it stays set, so the worker sees the stop
        // whenever it next waits.
        m_hStop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hThread = ::CreateThread(nullptr, 0, &StrayDialogCloser::ThreadProc, this, 0, nullptr);
    }
    // Signal, wait, then release: the worker may still be inside a pass that uses the lock. The
    // wait goes on answering sent messages, since a plain one could lock up if the worker were in
    // a call that this thread's windows must answer.
    ~StrayDialogCloser()
    {
        ::SetEvent(m_hStop);
        test_support::JoinAnsweringSentMessages(m_hThread);
        ::CloseHandle(m_hThread);
        ::CloseHandle(m_hStop);
        ::DeleteCriticalSection(&m_cs);
    }
    // The worker holds this object's address, and the destructor closes its handles, so a copy
    // would neither be watched nor own anything.
    StrayDialogCloser(const StrayDialogCloser&) = delete;
    StrayDialogCloser& operator=(const StrayDialogCloser&) = delete;
    // May be called while the worker runs, so the text is copied under the lock and returned after
    // it is released.
    std::string Titles()
    {
        ::EnterCriticalSection(&m_cs);
        const std::string str = m_strTitles;
        ::LeaveCriticalSection(&m_cs);
        return str;
    }

private:
    static DWORD WINAPI ThreadProc(void* p)
    {
        auto* pThis = static_cast<StrayDialogCloser*>(p);
        // The wait is both the pause between two passes, 50 milliseconds, and the test for the
        // end: a timeout means another pass, a set event leaves the loop.
        while (::WaitForSingleObject(pThis->m_hStop, 50) == WAIT_TIMEOUT)
            ::EnumWindows(&StrayDialogCloser::EnumProc, reinterpret_cast<LPARAM>(pThis));
        return 0;
    }
    // Called for each top-level window in a pass, and returns TRUE on every path, as FALSE would
    // end the pass before the remaining windows were seen.
    static BOOL CALLBACK EnumProc(HWND hWnd, LPARAM lParam)
    {
        auto* pThis = reinterpret_cast<StrayDialogCloser*>(lParam);
        DWORD dwProcess = 0;
        ::GetWindowThreadProcessId(hWnd, &dwProcess);
        char szClass[16] = {};
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        // "#32770" is the system's class for dialog boxes. Dialogs of other processes are left
        // alone, even when they look the same.
        if (dwProcess != ::GetCurrentProcessId() || lstrcmpA(szClass, "#32770") != 0)
            return TRUE;
        const std::string strTitle = test_support::TitleWithoutMessages(hWnd);
        // These captions must stay the same as those in DeletionAnswers. One missing here would be
        // cancelled by this thread after a while, in competition with the responder meant to
        // answer it.
        const bool bKnown = strTitle == "Confirm file deletion" || strTitle == "Confirm folder deletion" ||
                            strTitle == "Confirm multiple file deletion";
        if (!::IsWindowVisible(hWnd))
        {
            // A dialog box shows itself once its queue is idle: a known one
            // kept hidden for long is shown, so that it can be answered.
            if (bKnown && hWnd == pThis->m_hWndHidden && ::GetTickCount() - pThis->m_dwHidden > 1000)
                ::ShowWindowAsync(hWnd, SW_SHOWNA);
            else if (bKnown && hWnd != pThis->m_hWndHidden)
            {
                // The first sight of a hidden dialog starts its clock; a later pass that finds the
                // same window still hidden after more than 1000 milliseconds shows it. Another
                // known dialog restarts the clock.
                pThis->m_hWndHidden = hWnd;
                pThis->m_dwHidden = ::GetTickCount();
            }
            return TRUE;
        }
        if (bKnown)
            return TRUE;
        // An unknown dialog is only noted the first time, which leaves a short-lived progress
        // window time to go away by itself.
        if (hWnd != pThis->m_hWndSeen)
        {
            pThis->m_hWndSeen = hWnd;
            pThis->m_dwSeen = ::GetTickCount();
            return TRUE;
        }
        // With a pass about every 50 milliseconds, the dialog is closed on the first one that
        // finds it 1500 milliseconds old or more. The unsigned difference stays right when the
        // tick count wraps.
        if (::GetTickCount() - pThis->m_dwSeen < 1500)
            return TRUE;
        ::EnterCriticalSection(&pThis->m_cs);
        // The brackets keep the list from being empty even for a dialog without a title, so
        // DeletionAnswers still notices it.
        pThis->m_strTitles += "[" + strTitle + "]";
        ::LeaveCriticalSection(&pThis->m_cs);
        ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        // Forgets the window, so a dialog that ignored the posted messages gets a fresh period and
        // is then closed and listed again.
        pThis->m_hWndSeen = nullptr;
        return TRUE;
    }

    // Guards m_strTitles, the one field both threads use while the worker runs; the window and
    // time fields below belong to the worker alone.
    CRITICAL_SECTION m_cs;
    HANDLE m_hStop = nullptr;
    HANDLE m_hThread = nullptr;
    HWND m_hWndSeen = nullptr;
    DWORD m_dwSeen = 0;
    HWND m_hWndHidden = nullptr;
    DWORD m_dwHidden = 0;
    std::string m_strTitles;
};

// Answers the shell's confirmation of a deletion, whatever its caption;
// other dialogs are closed and their titles kept.
struct DeletionAnswers
{
    // One responder for each caption, all pressing the same button, because the caption depends on
    // what is being deleted.
    explicit DeletionAnswers(int nButton)
        : file("Confirm file deletion", nButton), folder("Confirm folder deletion", nButton),
          multiple("Confirm multiple file deletion", nButton)
    {}
    // The body runs before the members are destroyed, so the closer is still at work when its
    // titles are read.
    ~DeletionAnswers() { EXPECT_EQ(std::string(), stray.Titles()) << "dialogs nobody expected"; }
    // A sum, so that a test can ask how many questions came without knowing which caption was
    // used.
    LONG Answered() const { return file.Answered() + folder.Answered() + multiple.Answered(); }
    test_support::DialogResponder file, folder, multiple;
    // Declared last and so destroyed first: the closer's thread has ended before the responders
    // go.
    StrayDialogCloser stray;
};

// The deletion the Delete key runs, called directly: a shell dialog run
// inside the keyboard hook's call now and then never ended under a loaded
// test run (the key's route through the hook is the one Enter takes, tested
// below).
TEST_F(ShellTreeCommandsTest, DeletingDeletesOnlyWhatTheShellDeleted)
{
    // Without a private trash, deleted folders would land in that of the user running the tests,
    // so the test is skipped.
    if (!ShellTestTrash().IsPrivate())
        GTEST_SKIP() << "the trash is the platform's own";
    test_support::TempTree temp("scmd");
    for (const char* psz : {"keep", "goes", "dir"})
        ASSERT_TRUE(temp.AddFolder(psz));
    ASSERT_TRUE(temp.AddFile("dir\\inner.txt"));
    // Without watching, an item can go only through the deletion itself; a change message that
    // refills the folder would hide a deletion that forgot its item.
    m_pTree->SetWatching(false);
    // Files are listed too, which the last part needs for inner.txt.
    m_pTree->SetFillOption(true, false);
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    // No: the folder stays, and so does its item.
    HTREEITEM hKeep = CommandsFindChild(*m_pTree, hRoot, "keep");
    m_pTree->SetFocusedItem(hKeep);
    {
        // Made before the deletion, because the call below does not return until the shell's
        // question has been answered.
        DeletionAnswers answers(IDNO);
        FocusTree();
        m_pTree->DeleteSelectedItems();
        test_support::Settle();
        // The shell's question is the path under test: none fails.
        ASSERT_EQ(1, answers.Answered()) << "the shell asked nothing";
    }
    EXPECT_TRUE(CommandsPathExists(temp.Path("keep")));
    // The same handle, not just the same label: the item was kept, not removed and made again.
    EXPECT_EQ(hKeep, CommandsFindChild(*m_pTree, hRoot, "keep"));
    // Yes: the folder goes and the item with it; the focus moves on.
    const HTREEITEM hGoes = CommandsFindChild(*m_pTree, hRoot, "goes");
    m_pTree->SetFocusedItem(hGoes);
    {
        DeletionAnswers answers(IDYES);
        FocusTree();
        m_pTree->DeleteSelectedItems();
        test_support::Settle();
        EXPECT_EQ(1, answers.Answered());
    }
    EXPECT_FALSE(CommandsPathExists(temp.Path("goes")));
    EXPECT_EQ(nullptr, CommandsFindChild(*m_pTree, hRoot, "goes"));
    // The item that held the focus is gone, so the tree must have chosen another.
    EXPECT_NE(nullptr, m_pTree->GetFocusedItem());
    // A folder and a file inside it, both selected: the folder only is
    // given to the shell, which asks about one item, not several (answered
    // No: Wine's trash handles folders with content unreliably).
    const HTREEITEM hDir = CommandsFindChild(*m_pTree, hRoot, "dir");
    // Items below "dir" exist only after it has been expanded.
    m_pTree->ExpandItemNotify(hDir, TVE_EXPAND);
    const HTREEITEM hInner = CommandsFindChild(*m_pTree, hDir, "inner.txt");
    ASSERT_NE(nullptr, hInner);
    // Switched on before the second selection, which would otherwise take the place of the first.
    m_pTree->ModifyTreeStyle(0, CExtTreeCtrl::TreeStyleMultiSelect);
    m_pTree->SetFocusedItem(hDir);
    m_pTree->SelectItem(hInner, true);
    ASSERT_TRUE(m_pTree->IsItemSelected(hDir));
    {
        DeletionAnswers answers(IDNO);
        FocusTree();
        m_pTree->DeleteSelectedItems();
        test_support::Settle();
        EXPECT_EQ(1, answers.Answered());
        // Had the inner file been handed over as well, the shell would have asked about several
        // items. The folder's deletion already covers it.
        EXPECT_EQ(0, answers.multiple.Answered());
    }
    EXPECT_TRUE(CommandsPathExists(temp.Path("dir\\inner.txt")));
    EXPECT_EQ(hDir, CommandsFindChild(*m_pTree, hRoot, "dir"));
    EXPECT_EQ(hKeep, CommandsFindChild(*m_pTree, hRoot, "keep"));
}

TEST_F(ShellTreeCommandsTest, AVirtualItemIsLeftOutOfADeletion)
{
    // A virtual item beside a real folder (My Computer's list, which has no
    // file-system path), so that the desktop's namespace is not walked.
    test_support::TempTree temp("scmd");
    ASSERT_TRUE(temp.AddFolder("real"));
    m_pTree->SetWatching(false);
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hReal = CommandsFindChild(*m_pTree, hRoot, "real");
    ASSERT_NE(nullptr, hReal);
    // My Computer's list on an item of this tree.
    CExtPIDL pidlDrives;
    ASSERT_TRUE(pidlDrives.SetSpecialFolder(nullptr, CSIDL_DRIVES));
    // A bare item first: the record that makes it a shell item is attached in a separate call
    // below.
    const HTREEITEM hVirtual = m_pTree->InsertItem("virtual", hRoot);
    ASSERT_NE(nullptr, hVirtual);
    m_pTree->AttachItemData(hVirtual, pidlDrives, SFGAO_FOLDER, 0, true);
    ASSERT_NE(nullptr, hVirtual);
    // The condition the test rests on: an empty path is what marks the item as having no place on
    // the disk.
    ASSERT_TRUE(m_pTree->GetItemData(hVirtual)->m_pidl.GetPath().IsEmpty());
    m_pTree->ModifyTreeStyle(0, CExtTreeCtrl::TreeStyleMultiSelect);
    m_pTree->SetFocusedItem(hReal);
    m_pTree->SelectItem(hVirtual, true);
    // Makes sure both items are selected, so that a question about one item proves the virtual one
    // was left out rather than never chosen.
    std::list<HTREEITEM> selected;
    m_pTree->CollectItems(selected, nullptr, true, false);
    ASSERT_EQ(2u, selected.size());
    // The shell is asked about one item (answered No: the test needs no
    // more than the question).
    {
        DeletionAnswers answers(IDNO);
        FocusTree();
        m_pTree->DeleteSelectedItems();
        test_support::Settle();
        EXPECT_EQ(1, answers.Answered());
        EXPECT_EQ(0, answers.multiple.Answered());
    }
    EXPECT_TRUE(CommandsPathExists(temp.Path("real")));
    EXPECT_EQ(hReal, CommandsFindChild(*m_pTree, hRoot, "real"));
}

// The menu the tree tracks now (null when none is up).
HMENU CommandsTrackedMenu()
{
    // "#32768" is the system's class for menu windows. The search covers the whole desktop, and a
    // hidden window counts as no menu.
    HWND hWndMenu = ::FindWindowA("#32768", nullptr);
    if (hWndMenu == nullptr || !::IsWindowVisible(hWndMenu))
        return nullptr;
    // The menu window itself is asked for its menu handle, so tests can read the items without
    // knowing who built them.
    return reinterpret_cast<HMENU>(::SendMessageA(hWndMenu, MN_GETHMENU, 0, 0));
}

TEST_F(ShellTreeCommandsTest, ARightClickShowsTheShellMenuAndItsRenameCommandEditsTheClickedItem)
{
    test_support::TempTree temp("scmd");
    ASSERT_TRUE(temp.AddFolder("one"));
    ASSERT_TRUE(temp.AddFolder("two"));
    // Two rounds, without and with label editing. The style is given at creation, so each round
    // takes a new tree.
    for (bool bEditLabels : {false, true})
    {
        if (m_pTree->GetSafeHwnd() != nullptr)
            m_pTree->DestroyWindow();
        m_pTree = std::make_unique<CommandsProbeTree>();
        CreateTree(bEditLabels ? TVS_EDITLABELS : 0);
        const HTREEITEM hRoot = RootAt(temp.Root());
        const HTREEITEM hOne = CommandsFindChild(*m_pTree, hRoot, "one");
        const HTREEITEM hTwo = CommandsFindChild(*m_pTree, hRoot, "two");
        // The focus is on "one" while the click goes to "two", so a menu made for the focused item
        // would be noticed.
        m_pTree->SetFocusedItem(hOne);
        FocusTree();
        CRect rc;
        ASSERT_TRUE(m_pTree->GetItemPartRect(hTwo, rc, CExtTreeCtrl::PartLabel));
        // The rectangle is in client coordinates, the mouse moves in screen coordinates; hence the
        // conversion before the click.
        POINT pt = rc.CenterPoint();
        m_pTree->ClientToScreen(&pt);
        // Stays -1 when no menu was seen, which fails the check for more than 0 items below.
        int nItems = -1;
        bool bRename = false;
        test_support::StepScript script;
        // The steps run while the menu's own loop holds the thread; plain code after the click
        // would not run until the menu had closed.
        script.Add([&] {
            test_support::MouseMoveTo(pt);
            test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
            test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
        });
        script.AddUntil([] { return CommandsTrackedMenu() != nullptr; });
        script.Add([&] {
            HMENU hMenu = CommandsTrackedMenu();
            nItems = ::GetMenuItemCount(hMenu);
            // GetMenuState answers UINT(-1) for a command the menu does not hold.
            bRename = ::GetMenuState(hMenu, CExtShellTreeCtrl::__CMD_RENAME, MF_BYCOMMAND) != UINT(-1);
            test_support::KeyPress(VK_ESCAPE);
        });
        script.Run([] { test_support::KeyPress(VK_ESCAPE); });
        EXPECT_GT(nItems, 0);
        if (!bEditLabels)
        {
            EXPECT_FALSE(bRename);
        }
        // The clicked item (not the focused one) is the context item.
        EXPECT_EQ(hTwo, m_pTree->GetContextItem());
        // The tracking bit has to be gone once the menu has closed, here after Escape, or the tree
        // would believe that a menu is still up.
        EXPECT_EQ(0, m_pTree->GetOptions() & CExtShellTreeCtrl::__STF_MENU_TRACKING);
        // The command is sent directly instead of being picked from the menu. The context item
        // outlives the menu so that the command can find its target, and is cleared once the
        // command has run, with or without label editing.
        m_pTree->SendMessage(WM_COMMAND, CExtShellTreeCtrl::__CMD_RENAME);
        EXPECT_EQ(nullptr, m_pTree->GetContextItem());
        if (bEditLabels)
        {
            EXPECT_EQ(hTwo, m_pTree->GetEditingItem());
        }
        // Ends the edit opened by the command before the next round destroys the tree.
        if (m_pTree->GetEditorWindow() != nullptr)
            m_pTree->SendMessage(WM_CANCELMODE);
    }
}

TEST_F(ShellTreeCommandsTest, AMenuThatCouldNotBeBuiltShowsTheGreyedPlaceholderOnlyWithCtrlDown)
{
    // An item without a list: no shell menu can be built for it.
    test_support::TempTree temp("scmd");
    ASSERT_TRUE(temp.AddFolder("real"));
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hBare = m_pTree->InsertItem("bare", hRoot);
    ASSERT_NE(nullptr, hBare);
    // A record with a null list: the item is known to the tree, but there is nothing to ask the
    // shell about.
    m_pTree->AttachItemData(hBare, nullptr, 0, 0, true);
    for (bool bCtrl : {true, false})
    {
        FocusTree();
        CRect rc;
        ASSERT_TRUE(m_pTree->GetItemPartRect(hBare, rc, CExtTreeCtrl::PartLabel));
        int nItems = -1;
        std::string strText;
        UINT nState = 0;
        test_support::StepScript script;
        // Ctrl held while the tree asks for its menu, as a right click does.
        script.Add([&] {
            if (bCtrl)
                test_support::KeyEvent(VK_CONTROL, false);
        });
        // The high bit tells that the key is down now. The menu is not asked for before that, or
        // the tree might not see Ctrl.
        script.AddUntil([&] { return !bCtrl || (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; });
        script.Add([&] {
            const CPoint ptClient = rc.CenterPoint();
            // With Ctrl down this call stays inside the menu's loop, and the steps queued after it
            // run from there.
            m_pTree->OnItemContextMenu(hBare, ptClient.x, ptClient.y, TVHT_ONITEMLABEL);
        });
        // With Ctrl a menu can be waited for. Without it there is nothing to wait for, so five
        // empty steps give a wrongly shown menu time to appear.
        if (bCtrl)
            script.AddUntil([] { return CommandsTrackedMenu() != nullptr; });
        else
            for (int i = 0; i < 5; ++i)
                script.Add([] {});
        script.Add([&] {
            // With no menu up, nItems keeps its -1, which is what the case without Ctrl expects.
            if (HMENU hMenu = CommandsTrackedMenu())
            {
                nItems = ::GetMenuItemCount(hMenu);
                char szText[32] = {};
                ::GetMenuStringA(hMenu, CExtShellTreeCtrl::__CMD_PLACEHOLDER, szText, sizeof(szText), MF_BYCOMMAND);
                strText = szText;
                nState = ::GetMenuState(hMenu, CExtShellTreeCtrl::__CMD_PLACEHOLDER, MF_BYCOMMAND);
                test_support::KeyPress(VK_ESCAPE);
            }
            // Ctrl was pressed as real input and would stay down for the tests that follow, so it
            // is released here and also in the function given to Run.
            if (bCtrl)
                test_support::KeyEvent(VK_CONTROL, true);
        });
        script.Run([] {
            test_support::KeyPress(VK_ESCAPE);
            test_support::KeyEvent(VK_CONTROL, true);
        });
        if (bCtrl)
        {
            EXPECT_EQ(1, nItems);
            EXPECT_EQ("---", strText);
            EXPECT_NE(0u, nState & MF_GRAYED);
        }
        else
        {
            // Nothing to show: no menu at all.
            EXPECT_EQ(-1, nItems);
        }
        EXPECT_EQ(0, m_pTree->GetOptions() & CExtShellTreeCtrl::__STF_MENU_TRACKING);
    }
}

// The shell makes a context menu through one parent folder for children of that folder, so the
// items must all lie in the same one.
TEST_F(ShellTreeCommandsTest, BuildingTheMenuNeedsOneParentForAllItems)
{
    test_support::TempTree temp("scmd");
    ASSERT_TRUE(temp.AddFolder("a"));
    ASSERT_TRUE(temp.AddFolder("a\\inner"));
    ASSERT_TRUE(temp.AddFolder("b"));
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hA = CommandsFindChild(*m_pTree, hRoot, "a");
    const HTREEITEM hB = CommandsFindChild(*m_pTree, hRoot, "b");
    m_pTree->ExpandItemNotify(hA, TVE_EXPAND);
    const HTREEITEM hInner = CommandsFindChild(*m_pTree, hA, "inner");
    CExtSCM scm;
    // No items, no menu: there is no parent folder to ask.
    EXPECT_FALSE(m_pTree->BuildContextMenu({}, scm));
    EXPECT_TRUE(m_pTree->BuildContextMenu({hA, hB}, scm));
    EXPECT_NE(nullptr, scm.GetInterface());
    // "a" lies in the root folder and "inner" in "a", so the two have different parents although
    // one contains the other.
    EXPECT_FALSE(m_pTree->BuildContextMenu({hA, hInner}, scm));
}

TEST_F(ShellTreeCommandsTest, ExecutingRunsFilesOnlyWithTheOptionAndAParentCanTakeItOver)
{
    test_support::TempTree temp("scmd");
    ASSERT_TRUE(temp.AddFolder("dir"));
    ASSERT_TRUE(temp.AddFile("file.txt"));
    // Files must be listed for file.txt to have an item; whether they may be executed is a
    // separate option, left off here.
    m_pTree->SetFillOption(true, false);
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hDir = CommandsFindChild(*m_pTree, hRoot, "dir");
    const HTREEITEM hFile = CommandsFindChild(*m_pTree, hRoot, "file.txt");
    ASSERT_NE(nullptr, hFile);
    // Folders never and files not without the option: the parent is asked
    // first, then nothing runs.
    EXPECT_FALSE(m_pTree->ExecuteItem(hDir, WM_LBUTTONDBLCLK));
    EXPECT_FALSE(m_pTree->ExecuteItem(hFile, WM_LBUTTONDBLCLK));
    // Two calls, four notifications: with nobody taking over, the parent is asked twice for each
    // item. The handled case below stops after one.
    EXPECT_EQ(4, g_executeParent.nNotifications);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(hFile), g_executeParent.arrItems.back());
    // A parent that sets the handled bit takes over, whatever the options.
    g_executeParent = ExecuteParentState();
    // Set after the reset, which clears it along with the counts.
    g_executeParent.bHandle = true;
    EXPECT_TRUE(m_pTree->ExecuteItem(hFile, WM_LBUTTONDBLCLK));
    EXPECT_EQ(1, g_executeParent.nNotifications);
    // Enter executes the selected items with the key-down trigger: the
    // first notification names none, then the item is asked about twice
    // (once for the selected items' run, once for itself).
    g_executeParent = ExecuteParentState();
    m_pTree->SetFocusedItem(hFile);
    FocusTree();
    test_support::KeyPress(VK_RETURN);
    // The key takes effect only once its messages have run, so the test pumps until the third
    // notification or the time limit.
    test_support::PumpUntil([] { return g_executeParent.nNotifications >= 3; }, 5000);
    ASSERT_EQ(3, g_executeParent.nNotifications);
    EXPECT_EQ(0, g_executeParent.arrItems[0]);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(hFile), g_executeParent.arrItems[1]);
    EXPECT_EQ(UINT(WM_KEYDOWN), g_executeParent.arrTriggers[0]);
    // A double click on the label executes too (taken over here).
    g_executeParent = ExecuteParentState();
    // Taken over by the parent, so that a double click on the file cannot start a program.
    g_executeParent.bHandle = true;
    CRect rc;
    ASSERT_TRUE(m_pTree->GetItemPartRect(hFile, rc, CExtTreeCtrl::PartLabel));
    POINT pt = rc.CenterPoint();
    m_pTree->ClientToScreen(&pt);
    test_support::MouseMoveTo(pt);
    // Both clicks come at the same point with no pause, so the system joins them into one double
    // click.
    for (int i = 0; i < 2; ++i)
    {
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    }
    test_support::PumpUntil([] { return g_executeParent.nNotifications >= 1; }, 5000);
    ASSERT_GE(g_executeParent.nNotifications, 1);
    // The last trigger is checked, as other notifications may come before it.
    EXPECT_EQ(UINT(WM_LBUTTONDBLCLK), g_executeParent.arrTriggers.back());
}

TEST_F(ShellTreeCommandsTest, ADelayedFocusIsCarriedOutWhenItsMessageArrives)
{
    test_support::TempTree temp("scmd");
    ASSERT_TRUE(temp.AddFolder("later"));
    ASSERT_TRUE(temp.AddFolder("later\\deep"));
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    CExtPIDL pidl(temp.Path("later\\deep").c_str(), nullptr);
    m_pTree->DelayFocusPIDL(pidl);
    // Nothing before the message.
    EXPECT_EQ(nullptr, CommandsFindChild(*m_pTree, CommandsFindChild(*m_pTree, hRoot, "later"), "deep"));
    // The focus arrives while messages are pumped. It is recognized by its path, as the item's
    // handle did not exist when the request was made.
    ASSERT_TRUE(
        test_support::PumpUntil([&] { return ItemPath(m_pTree->GetFocusedItem()) == temp.Path("later\\deep"); }));
    EXPECT_TRUE(m_pTree->IsItemSelected(m_pTree->GetFocusedItem()));
}

} // namespace
