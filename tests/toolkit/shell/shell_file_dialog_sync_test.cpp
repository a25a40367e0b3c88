// The file dialog's tree, list and Look in box showing one folder after any
// sequence of real input (tree clicks, double clicks and Backspace in the
// list, Look in choices, typed folder names), and the dialog answering in
// that folder: the sequences that once left one control behind, and a long
// random walk of such steps (fixed seed) checked after every step.
#include "toolkit/shell/shell_file_dialog.h"

#include "toolkit/shell/shell_ids.h"

#include "tests/support/real_input.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The folder is that of the focused item, not of a selection. A missing record or an empty PIDL
// gives "-", which matches no real path, so a walk that expects a folder keeps waiting while the
// tree has none.
std::string SyncTestTreeFolder(CExtShellDialogFile& dlg)
{
    CExtShellItemData* pData = dlg.GetTree().GetItemData(dlg.GetTree().GetFocusedItem());
    return pData != nullptr && pData->m_pidl.GetPtr() != nullptr ? std::string(pData->m_pidl.GetPath()) : "-";
}

std::string SyncTestListFolder(CExtShellDialogFile& dlg)
{
    const CExtPIDL& pidl = dlg.GetList().GetCurrentFolder();
    return pidl.GetPtr() != nullptr ? std::string(pidl.GetPath()) : "-";
}

std::string SyncTestComboFolder(CExtShellDialogFile& dlg)
{
    const CExtPIDL& pidl = dlg.GetLocationCombo().GetLocation();
    return pidl.GetPtr() != nullptr ? std::string(pidl.GetPath()) : "-";
}

// Compares without regard to case, since the same folder may come back spelt differently from the
// shell and from the test. Nothing else is evened out: a trailing backslash makes two paths
// differ.
bool SyncTestSamePath(const std::string& a, const std::string& b)
{
    return ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// Cuts at the last backslash, so "C:\a\b" gives "C:\a" and "C:\a" gives "C:" without a backslash.
// A path with no backslash comes back unchanged.
std::string SyncTestParent(std::string strPath)
{
    const size_t n = strPath.find_last_of('\\');
    return n == std::string::npos ? strPath : strPath.substr(0, n);
}

// Runs the dialog modally and gives it one action at a time from a thread
// timer. An action sends real input and answers the folder that tree, list
// and Look in box must all come to (empty: no wait, as for OK); the next
// action runs once the three show it and the thread has had nothing queued
// and the tree no delayed focus for three ticks running. The run stops at
// the first action whose folder is not reached within ten seconds.
class SyncTestWalk
{
public:
    using Action = std::function<std::string(HWND hWndDialog)>;
    // The action of step n, or an empty function after the last.
    using Script = std::function<Action(size_t n)>;

    // The dialog is held by reference, so it must outlive the walk.
    SyncTestWalk(CExtShellDialogFile& dlg, Script script) : m_dlg(dlg), m_script(std::move(script)) {}

    // Blocks until the dialog closes and returns its result. The dialog's own message loop
    // dispatches the timer, so the actions run on the dialog's thread and need no locking. A timer
    // callback gets no user pointer, which is why the walk is published through Current(); only
    // one walk can run at a time.
    int Run()
    {
        Current() = this;
        // With a null window the system picks the timer's id, so the returned value has to be kept
        // for KillTimer. The limits below count these 30 ms ticks.
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 30, &Tick);
        const int nResult = static_cast<int>(m_dlg.DoModal());
        ::KillTimer(nullptr, nTimer);
        Current() = nullptr;
        return nResult;
    }

    // Holds step n until it answers true (at most ten seconds); optional.
    std::function<bool(size_t n)> m_fnReady;
    // Empty when every step reached its folder; else what the three showed.
    std::string m_strFailure;
    // Serves both as the index of the next action and as the count of those run, the closing one
    // included. It goes up as soon as an action has sent its input, before the folder is reached.
    size_t m_nStepsDone = 0;

private:
    // A run goes from Start to Wait, then alternates between Act and Wait, and ends in Done. Start
    // leads to Wait rather than Act, so that the first action meets a dialog whose three controls
    // already agree.
    enum class State
    {
        Start,
        Act,
        Wait,
        Done
    };
    // Returns a reference to the pointer, so Run can set and clear it through the same function
    // that Tick reads.
    static SyncTestWalk*& Current()
    {
        static SyncTestWalk* s_pWalk = nullptr;
        return s_pWalk;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (SyncTestWalk* p = Current())
            p->OnTick();
    }
    // The high word of GetQueueStatus tells what is in the queue now; the low word tells only what
    // was added since the last call. Timer and paint messages are left out of the mask, so a
    // waiting timer does not count as work. A delayed focus is asked for separately, because it
    // would still change the folder later without anything being queued yet.
    bool Quiet()
    {
        return HIWORD(::GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0 &&
               m_dlg.GetTree().GetDelayedFocusItem() == nullptr;
    }
    // Ticks before the dialog is visible are dropped, so they use up none of the time limits.
    // m_bInTick keeps a second tick from entering Step if an action lets messages be dispatched
    // while it runs; without it the same step could be started twice.
    void OnTick()
    {
        const HWND hWnd = m_dlg.GetSafeHwnd();
        if (hWnd == nullptr || !::IsWindowVisible(hWnd) || m_bInTick)
            return;
        m_bInTick = true;
        Step(hWnd);
        m_bInTick = false;
    }
    // Does one state's work per tick and returns, so that the dialog can handle the input between
    // ticks.
    void Step(HWND hWnd)
    {
        switch (m_state)
        {
        case State::Start:
            // The start folder settled first.
            m_strExpected = SyncTestListFolder(m_dlg);
            // No step has run yet, so if the controls never agree on the start folder the failure
            // reads "after step 0".
            m_state = State::Wait;
            m_nTicks = m_nStable = 0;
            return;
        case State::Act:
        {
            // The tick count carries on from the wait before this step, so both share the limit of
            // 330 ticks, about ten seconds at 30 ms each.
            if (m_fnReady && !m_fnReady(m_nStepsDone))
            {
                if (++m_nTicks > 330)
                {
                    m_strFailure = "step " + std::to_string(m_nStepsDone) + " never ready";
                    m_state = State::Done;
                    // -2 is neither IDOK nor IDCANCEL, so the test's check of the result fails
                    // along with the check of m_strFailure.
                    m_dlg.EndDialog(-2);
                }
                return;
            }
            m_nTicks = 0;
            const Action action = m_script(m_nStepsDone);
            // The script has no more steps and the dialog is still open. Done gives it its grace
            // period, counted from the zero set above.
            if (!action)
            {
                m_state = State::Done;
                return;
            }
            // The action names the folder itself instead of reading it back afterwards, so the
            // wait compares the controls with what the input should have led to.
            m_strExpected = action(hWnd);
            ++m_nStepsDone;
            m_nTicks = m_nStable = 0;
            m_state = m_strExpected.empty() ? State::Done : State::Wait;
            return;
        }
        case State::Wait:
        {
            const std::string strTree = SyncTestTreeFolder(m_dlg), strList = SyncTestListFolder(m_dlg),
                              strCombo = SyncTestComboFolder(m_dlg);
            const bool bThere = SyncTestSamePath(strTree, m_strExpected) && SyncTestSamePath(strList, m_strExpected) &&
                                SyncTestSamePath(strCombo, m_strExpected);
            // One tick with a wrong folder or a busy queue starts the count again. With good,
            // good, busy, good, good, good the count runs 1, 2, 0, 1, 2, 3, and the next action
            // runs on the seventh tick. This catches a control that shows the right folder for a
            // moment and then moves on.
            m_nStable = bThere && Quiet() ? m_nStable + 1 : 0;
            if (m_nStable >= 3)
                m_state = State::Act;
            else if (++m_nTicks > 330)
            {
                // Shows all three folders, so the control left behind can be told from the
                // message. An action that could not find its target puts the reason into the
                // expected path, and that appears here too.
                m_strFailure = "after step " + std::to_string(m_nStepsDone) + " wanted " + m_strExpected + "; tree " +
                               strTree + ", list " + strList + ", Look in " + strCombo;
                m_state = State::Done;
                m_dlg.EndDialog(-2);
            }
            return;
        }
        // Normally the dialog closes by itself after the last action and no such tick comes. The
        // forced end keeps a dialog that ignored OK or Cancel from hanging the test program.
        case State::Done:
            // Still open three seconds after the last step: ended.
            if (++m_nTicks > 100)
                m_dlg.EndDialog(-2);
            return;
        }
    }

    CExtShellDialogFile& m_dlg;
    Script m_script;
    State m_state = State::Start;
    // The folder the last action answered, or the list's folder at the start.
    std::string m_strExpected;
    // Ticks counted against the limit of the current state.
    int m_nTicks = 0;
    // Ticks in a row on which all three showed the expected folder and nothing was pending.
    int m_nStable = 0;
    bool m_bInTick = false;
};

// Gives each test a folder tree, a registry key and a saved current directory of its own, so that
// no test sees what another left behind.
class FileDialogSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::GetCurrentDirectoryA(MAX_PATH, m_szDirectory);
        char szKey[64];
        // The process id in the key keeps two test programs running at once out of each other's
        // settings. The key is deleted before the test as well as after it, in case a process with
        // the same id ended without cleaning up.
        wsprintfA(szKey, "LeilaoTests-filesync-%lu", ::GetCurrentProcessId());
        m_strKey = szKey;
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
        // Parents are listed before their children, so each folder is added to one that exists.
        for (const char* pszFolder : {"sub", "sub\\inner", "sub\\inner\\deep", "sub\\other", "side"})
            ASSERT_TRUE(m_temp.AddFolder(pszFolder));
        for (const char* pszFile : {"a.txt", "sub\\b.txt", "sub\\inner\\c.txt"})
            ASSERT_TRUE(m_temp.AddFile(pszFile));
    }
    // The current directory belongs to the whole process, so it is put back in case the dialog
    // changed it; later tests would otherwise start somewhere else.
    void TearDown() override
    {
        ::SetCurrentDirectoryA(m_szDirectory);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_strKey).c_str());
    }
    // Must be called before the walk runs the dialog. With both options cleared, neither the
    // current directory nor a remembered folder is meant to replace the root of the temporary tree
    // as the start folder.
    void Prepare(CExtShellDialogFile& dlg)
    {
        dlg.m_strRegKey = m_strKey.c_str();
        dlg.m_dwOptions &=
            ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR | CExtShellDialogFile::__FDO_REMEMBER_FOLDER);
        dlg.m_strInitialFolderPath = m_temp.Root().c_str();
        dlg.GetFilterCombo().SetFilterString("Text files|*.txt|All files|*.*||");
    }

    // ---- actions: real input, answering the folder all three must show ----

    static HTREEITEM TreeItemOf(CExtShellDialogFile& dlg, const std::string& strPath)
    {
        CExtShellTreeCtrl& tree = dlg.GetTree();
        // Follows the visible items from the root down, so a folder under a collapsed parent is
        // not found. Items merely scrolled out of view are.
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextVisibleItem(h))
        {
            CExtShellItemData* pData = tree.GetItemData(h);
            if (pData != nullptr && pData->m_pidl.GetPtr() != nullptr &&
                SyncTestSamePath(std::string(pData->m_pidl.GetPath()), strPath))
                return h;
        }
        return nullptr;
    }
    // The folders of the temporary tree that the tree shows.
    std::vector<std::string> TreeFolders(CExtShellDialogFile& dlg) const
    {
        std::vector<std::string> folders;
        CExtShellTreeCtrl& tree = dlg.GetTree();
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextVisibleItem(h))
        {
            CExtShellItemData* pData = tree.GetItemData(h);
            if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
                continue;
            const std::string strPath(pData->m_pidl.GetPath());
            // Compares only as many characters as the root's path has, so the root and the folders
            // below it pass, while shell items above it, such as a drive, do not.
            if (::StrCmpNIA(strPath.c_str(), m_temp.Root().c_str(), static_cast<int>(m_temp.Root().size())) == 0)
                folders.push_back(strPath);
        }
        return folders;
    }
    // A click on the folder's icon in the tree.
    static std::string ClickTree(CExtShellDialogFile& dlg, HWND hWnd, const std::string& strPath)
    {
        ::SetForegroundWindow(hWnd);
        CExtShellTreeCtrl& tree = dlg.GetTree();
        const HTREEITEM hItem = TreeItemOf(dlg, strPath);
        // No control can show a path with this text added, so the walk times out and its failure
        // message tells why. The other actions answer in the same way when they find no target.
        if (hItem == nullptr)
            return strPath + " (not in the tree)";
        ::SendMessageA(tree.m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem));
        CRect rc;
        // The rectangle is read only after the item has been scrolled into view; before that it
        // could lie outside the control and the click would land elsewhere.
        if (!tree.GetItemPartRect(hItem, rc, CExtTreeCtrl::PartIcon))
            return strPath + " (no icon rectangle)";
        POINT pt = rc.CenterPoint();
        // The rectangle is in the tree's client coordinates, the mouse works in screen
        // coordinates.
        tree.ClientToScreen(&pt);
        test_support::MouseMoveTo(pt);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        return strPath;
    }
    // A double click on a folder row of the list.
    static std::string DoubleClickRow(CExtShellDialogFile& dlg, HWND hWnd, const std::string& strName)
    {
        ::SetForegroundWindow(hWnd);
        CExtShellListCtrl& list = dlg.GetList();
        // Built before the clicks, because the list's folder changes once they are handled.
        const std::string strPath = SyncTestListFolder(dlg) + "\\" + strName;
        const int nRow = FindListItemByName(list, strName.c_str(), -1, true);
        if (nRow < 0)
            return strPath + " (no row)";
        list.EnsureVisible(nRow, FALSE);
        RECT rc = {};
        list.GetItemRect(nRow, &rc, LVIR_ICON);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(list.m_hWnd, &pt);
        test_support::MouseMoveTo(pt);
        // Two quick clicks at one point; the system turns them into a double click itself, as it
        // does for a user's mouse.
        for (int i = 0; i < 2; ++i)
        {
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        }
        return strPath;
    }
    static std::string BackspaceInList(CExtShellDialogFile& dlg, HWND hWnd)
    {
        ::SetForegroundWindow(hWnd);
        // The parent is taken before the key is sent; afterwards the list may already be one level
        // up and the answer would be a level too high.
        const std::string strParent = SyncTestParent(SyncTestListFolder(dlg));
        dlg.GetList().SetFocus();
        test_support::KeyPress(VK_BACK);
        return strParent;
    }
    // The folder chosen in the Look in box's list by keys (F4, arrows, Enter).
    static std::string ChooseInLookIn(CExtShellDialogFile& dlg, HWND hWnd, const std::string& strPath)
    {
        ::SetForegroundWindow(hWnd);
        CExtShellComboBox& combo = dlg.GetLocationCombo();
        int nTarget = -1;
        // Stops at the first entry with this path, comparing full paths because entries in
        // different places may share a name.
        for (int i = 0; i < combo.GetCount() && nTarget < 0; ++i)
            if (CExtShellContentNode* pNode = combo.GetNode(i))
            {
                CExtPIDL pidl;
                pNode->GetFullPIDL(pidl);
                if (SyncTestSamePath(std::string(pidl.GetPath()), strPath))
                    nTarget = i;
            }
        if (nTarget < 0)
            return strPath + " (not in Look in)";
        // The arrow keys are counted from the present choice: from entry 5 to entry 3 takes two
        // presses of Up, and for the entry already chosen none is sent.
        const int nCurrent = combo.GetCurSel();
        combo.SetFocus();
        test_support::KeyPress(VK_F4);
        for (int i = nCurrent; i != nTarget; i += nTarget > nCurrent ? 1 : -1)
            test_support::KeyPress(nTarget > nCurrent ? VK_DOWN : VK_UP);
        test_support::KeyPress(VK_RETURN);
        return strPath;
    }
    // A folder's path typed in the file-name box, then Enter.
    static std::string TypeFolder(HWND hWnd, const std::string& strPath)
    {
        ::SetForegroundWindow(hWnd);
        // The text is set directly, but Enter is a real key press. The focus has to be in the box
        // first, because keys go to the window that has it.
        const HWND hWndEdit = ::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_NAME_EDIT);
        ::SetFocus(hWndEdit);
        ::SetWindowTextA(hWndEdit, strPath.c_str());
        test_support::KeyPress(VK_RETURN);
        return strPath;
    }

    char m_szDirectory[MAX_PATH] = {};
    std::string m_strKey;
    // A fixture object is made for each test, so the tree is new each time and exists before SetUp
    // fills it.
    test_support::TempTree m_temp{"sfilesync"};
};

TEST_F(FileDialogSyncTest, TreeListAndLookInShowOneFolderAfterTheSequencesThatLeftOneBehind)
{
    using Action = SyncTestWalk::Action;
    const std::string strSub = m_temp.Path("sub");
    struct Case
    {
        const char* pszName;
        // The table is built before any dialog exists, so it holds functions that take the dialog
        // and only then give an Action. Thus tree(strSub) is called with dlg when its step comes,
        // and the result is called with the window handle.
        std::vector<std::function<Action(CExtShellDialogFile&)>> actions;
    };
    // The path is captured by value at each level, because these functions outlive the call that
    // made them.
    auto tree = [&](std::string strPath) {
        return [strPath](CExtShellDialogFile& dlg) -> Action {
            return [&dlg, strPath](HWND hWnd) { return ClickTree(dlg, hWnd, strPath); };
        };
    };
    auto row = [&](std::string strName) {
        return [strName](CExtShellDialogFile& dlg) -> Action {
            return [&dlg, strName](HWND hWnd) { return DoubleClickRow(dlg, hWnd, strName); };
        };
    };
    auto back = [](CExtShellDialogFile& dlg) -> Action {
        return [&dlg](HWND hWnd) { return BackspaceInList(dlg, hWnd); };
    };
    auto lookIn = [&](std::string strPath) {
        return [strPath](CExtShellDialogFile& dlg) -> Action {
            return [&dlg, strPath](HWND hWnd) { return ChooseInLookIn(dlg, hWnd, strPath); };
        };
    };
    auto typed = [&](std::string strPath) {
        return [strPath](CExtShellDialogFile&) -> Action {
            return [strPath](HWND hWnd) { return TypeFolder(hWnd, strPath); };
        };
    };
    // Each sequence returns to or leaves a folder by another control than the one that went there.
    // The first goes to sub by the tree, to sub\inner by the list and back to sub by the tree,
    // whose earlier request was for that same folder. The last two begin with a typed path, so
    // that sub is an ancestor in the Look in box.
    const std::vector<Case> cases = {
        {"tree, list into inner, tree", {tree(strSub), row("inner"), tree(strSub)}},
        {"tree, Backspace, tree", {tree(strSub), back, tree(strSub)}},
        {"Look in, Backspace", {typed(m_temp.Path("sub\\inner")), lookIn(strSub), back}},
        {"Look in, list into inner, Look in",
         {typed(m_temp.Path("sub\\inner\\deep")), lookIn(strSub), row("inner"), lookIn(strSub)}},
    };
    for (const Case& c : cases)
    {
        // A new dialog for each case, so no sequence starts from the state the one before it left.
        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        Prepare(dlg);
        SyncTestWalk walk(dlg, [&](size_t n) -> Action {
            if (n < c.actions.size())
                return c.actions[n](dlg);
            // One step beyond the case's own closes the dialog. The command is posted, not sent,
            // so it is handled after the tick has returned, and the empty answer tells the walk to
            // wait for no folder.
            if (n == c.actions.size())
                return [](HWND hWnd) {
                    ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                    return std::string();
                };
            return Action();
        });
        EXPECT_EQ(IDCANCEL, walk.Run()) << c.pszName;
        EXPECT_EQ("", walk.m_strFailure) << c.pszName;
    }
}

// Goes to sub, up to the root and to sub again by the tree, then saves. A dialog that kept the
// root as its folder would put new.txt there, even if the tree showed sub.
TEST_F(FileDialogSyncTest, SavingAfterTheTreeWentBackToAFolderSavesInThatFolder)
{
    using Action = SyncTestWalk::Action;
    const std::string strSub = m_temp.Path("sub");
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_SAVE);
    Prepare(dlg);
    const std::vector<Action> actions = {
        [&](HWND hWnd) { return ClickTree(dlg, hWnd, strSub); },
        [&](HWND hWnd) { return BackspaceInList(dlg, hWnd); },
        [&](HWND hWnd) { return ClickTree(dlg, hWnd, strSub); },
        [&](HWND hWnd) {
            // Typing a plain file name without Enter must leave the folder alone, so the expected
            // folder is still sub.
            const HWND hWndEdit = ::GetDlgItem(hWnd, IDC_EXT_SHELL_FILE_NAME_EDIT);
            ::SetFocus(hWndEdit);
            ::SetWindowTextA(hWndEdit, "new.txt");
            return strSub;
        },
        // Save clicked once the typed name has enabled it.
        [&](HWND hWnd) {
            const HWND hWndOk = ::GetDlgItem(hWnd, IDOK);
            RECT rc = {};
            ::GetWindowRect(hWndOk, &rc);
            test_support::MouseMoveTo({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
            return std::string();
        },
    };
    SyncTestWalk walk(dlg, [&](size_t n) { return n < actions.size() ? actions[n] : Action(); });
    // Step 4, counted from zero, is the click on Save. A click on a button still disabled would be
    // lost, so this step alone is held back; the others are ready at once.
    walk.m_fnReady = [&](size_t n) {
        return n != 4 || ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)) != FALSE;
    };
    EXPECT_EQ(IDOK, walk.Run());
    EXPECT_EQ("", walk.m_strFailure);
    // An ASSERT, because the next check reads element 0.
    ASSERT_EQ(1, dlg.m_arrResultPaths.GetSize());
    EXPECT_TRUE(SyncTestSamePath(m_temp.Path("sub\\new.txt"), std::string(dlg.m_arrResultPaths[0])))
        << dlg.m_arrResultPaths[0];
    EXPECT_TRUE(SyncTestSamePath(strSub, std::string(dlg.m_strResultFolderPath))) << dlg.m_strResultFolderPath;
}

// Random walks of tree, list, Look In and typed steps, two of 100 steps
// (each a CTest part of its own: one walk of 200 took a third of the
// program's time-out beside other work).
class FileDialogSyncWalkTest : public FileDialogSyncTest
{
protected:
    void Walk(unsigned nSeed, size_t kSteps);
};

TEST_F(FileDialogSyncWalkTest, ARandomWalkOfTreeListLookInAndTypedStepsKeepsTheThreeOnOneFolder)
{
    // The two walks differ only in their seeds; a fixed seed lets a failing walk be run again with
    // the same draws.
    Walk(156, 100);
}

TEST_F(FileDialogSyncWalkTest, AnotherRandomWalkOfTreeListLookInAndTypedStepsKeepsTheThreeOnOneFolder)
{
    Walk(157, 100);
}

// Each step is chosen from what the dialog shows at that moment, so the draws alone do not fix the
// path: the folders open in the tree and the rows in the list decide what they pick.
void FileDialogSyncWalkTest::Walk(unsigned nSeed, size_t kSteps)
{
    using Action = SyncTestWalk::Action;
    CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
    Prepare(dlg);
    // A short delay of the tree's focus keeps the walk quick; the order of
    // the requests is what is tested.
    dlg.GetTree().m_nDelayedFocusDelay = 40;
    SCOPED_TRACE(testing::Message() << "seed " << nSeed);
    std::mt19937 random(nSeed);
    std::vector<std::string> kinds;
    SyncTestWalk walk(dlg, [&](size_t n) -> Action {
        // Step kSteps, the one after the last random step, cancels the dialog and is counted as
        // well.
        if (n == kSteps)
            return [](HWND hWnd) {
                ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
                return std::string();
            };
        if (n > kSteps)
            return Action();
        // Runs after the script has returned, so n, captured by reference, must not be used in
        // here. The dialog, the generator and kinds live until the run is over.
        return [&](HWND hWnd) -> std::string {
            const std::string strList = SyncTestListFolder(dlg);
            const bool bAtRoot = SyncTestSamePath(strList, m_temp.Root());
            // The list's folder rows.
            std::vector<std::string> rows;
            for (int i = 0; i < dlg.GetList().GetItemCount(); ++i)
            {
                CExtShellItemData* pData = dlg.GetList().GetItemRecord(i);
                // The answer is masked again, so other attributes that come back with it do not
                // make a file count as a folder.
                if (pData != nullptr && pData->m_dwEntryKind == 0 &&
                    (pData->m_pidl.GetAttributesOf(SFGAO_FOLDER) & SFGAO_FOLDER) != 0)
                    rows.emplace_back(dlg.GetList().GetItemText(i, 0));
            }
            // A continue inside the switch goes to this loop and draws again when the kind of step
            // is not possible here. The loop ends because a typed folder is always possible. Tree
            // clicks have two of the six numbers and so come up about twice as often as each other
            // kind.
            for (;;)
                switch (random() % 6)
                {
                case 0:
                case 1:
                {
                    // Another folder of the tree.
                    std::vector<std::string> folders = TreeFolders(dlg);
                    // The folder already shown is taken out, so that the click asks for a change.
                    folders.erase(std::remove_if(folders.begin(), folders.end(),
                                                 [&](const std::string& s) { return SyncTestSamePath(s, strList); }),
                                  folders.end());
                    if (folders.empty())
                        continue;
                    kinds.push_back("tree");
                    return ClickTree(dlg, hWnd, folders[random() % folders.size()]);
                }
                case 2:
                    if (rows.empty())
                        continue;
                    kinds.push_back("row");
                    return DoubleClickRow(dlg, hWnd, rows[random() % rows.size()]);
                case 3:
                    // Backspace at the root would lead out of the temporary tree, where the later
                    // steps have nothing to choose from.
                    if (bAtRoot)
                        continue;
                    kinds.push_back("back");
                    return BackspaceInList(dlg, hWnd);
                case 4:
                {
                    // A folder of the chain up to the tree's root.
                    if (bAtRoot)
                        continue;
                    std::vector<std::string> chain;
                    // Each parent is shorter than its child, so the loop ends just above the root.
                    // From sub\inner\deep the chain is sub\inner, sub and the root: three choices.
                    // Below the root it holds at least the root, so the remainder is never taken
                    // by zero.
                    for (std::string s = SyncTestParent(strList); s.size() >= m_temp.Root().size();
                         s = SyncTestParent(s))
                        chain.push_back(s);
                    kinds.push_back("look in");
                    return ChooseInLookIn(dlg, hWnd, chain[random() % chain.size()]);
                }
                default:
                {
                    static const char* const s_folders[] = {"",           "sub", "sub\\inner", "sub\\inner\\deep",
                                                            "sub\\other", "side"};
                    // The 6 must match the number of entries above. The empty entry stands for the
                    // root, and the folder already shown may be drawn too, which tests typing a
                    // path that changes nothing.
                    const std::string strRelative = s_folders[random() % 6];
                    kinds.push_back("typed");
                    return TypeFolder(hWnd, strRelative.empty() ? m_temp.Root() : m_temp.Path(strRelative));
                }
                }
        };
    });
    EXPECT_EQ(IDCANCEL, walk.Run());
    EXPECT_EQ("", walk.m_strFailure) << (kinds.empty() ? std::string() : "last step: " + kinds.back());
    // 100 random steps and the cancelling one make 101. A dialog that closed early with IDCANCEL
    // would pass the two checks above but not this one.
    EXPECT_EQ(kSteps + 1, walk.m_nStepsDone);
}

} // namespace
