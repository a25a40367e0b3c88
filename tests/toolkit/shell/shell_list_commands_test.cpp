// The shell list's commands through real input: Backspace, Enter with the
// parent's item-execute answer, double clicks, renaming, deleting with the
// shell's confirmation answered, the context menu's flags and entries on a
// fake folder, and the themed bars' scrolling in both views.
#include "toolkit/shell/shell_list_ctrl.h"

#include "tests/support/dialog_responder.h"
#include "tests/support/real_input.h"
#include "tests/support/shell_com_fakes.h"
#include "tests/support/temp_tree.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/shell/shell_list_test_support.h"
#include "tests/toolkit/shell/shell_test_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test_support::KeyPress;
using test_support::Settle;

// True for folders as well as files, which the check on the Windows folder in the delete test
// relies on. A failure to read the attributes for whatever reason counts as absent.
bool CommandFileExists(const std::string& strPath)
{
    return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Injected keys and clicks go to whatever window is in front, not to a window the test names, so
// each test that uses them calls Focus() after filling the list and before its first key or click.
// The tests that send or post messages straight to the list's window do without it.
class ShellListCommands : public test_support::ShellListFixture
{
protected:
    // The list in front with the keyboard focus.
    void Focus()
    {
        ::SetForegroundWindow(m_parent.m_hWnd);
        // The parent has to come to the front first: the keyboard focus inside a window gets real
        // keys only while that window is the foreground one. Settle() then lets the activation and
        // focus messages run before a key is sent.
        m_pList->SetFocus();
        Settle();
    }
    // The label rectangle is in client coordinates while the mouse moves in screen coordinates,
    // hence the conversion. A label from x 20 to 80 gives client x 50 before it. The row has to be
    // scrolled into view, or the point lies outside the list.
    POINT RowCenterOnScreen(int nRow)
    {
        RECT rc = {};
        m_pList->GetItemRect(nRow, &rc, LVIR_LABEL);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(m_pList->m_hWnd, &pt);
        return pt;
    }
    // Needs at least one name, since the first one also takes the focus, and every name must be a
    // listed row: RowOf() gives -1 for a missing one, and Windows takes item -1 in a state change
    // as all rows.
    void SelectRows(const std::vector<std::string>& names)
    {
        // The old selection and focus go first, so that the rows selected afterwards are exactly
        // the named ones. The mask holds both states; a mask without the focus bit would leave
        // that bit as it was.
        for (int i = 0; i < m_pList->GetItemCount(); ++i)
            m_pList->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (const std::string& strName : names)
            m_pList->SetItemState(RowOf(strName), LVIS_SELECTED, LVIS_SELECTED);
        // The mask holds the focus bit alone, so the selection just made stays. For "folder",
        // "one.txt" and "two.txt" this ends with three selected rows and the focus on "folder".
        m_pList->SetItemState(RowOf(names.front()), LVIS_FOCUSED, LVIS_FOCUSED);
    }
};

// Tries the key from a folder that has a parent and from the desktop, which has none. The first
// half compares the folder shown, the focused row and the whole selection; the second compares row
// count, folder and location messages before and after the key.
TEST_F(ShellListCommands, BackspaceGoesUpSelectingTheFolderLeftAndDoesNothingAtTheDesktop)
{
    test_support::TempTree tree("listback");
    // A second folder beside "inner" gives the parent more than one row, so a list that selected
    // everything, or nothing, would not match the single expected index.
    ASSERT_TRUE(tree.AddFolder("a"));
    ASSERT_TRUE(tree.AddFolder("inner"));
    ASSERT_TRUE(tree.AddFile("inner\\x.txt"));
    Make();
    ASSERT_TRUE(FillPath(tree.Path("inner")));
    Focus();
    KeyPress(VK_BACK);
    Settle();
    CExtPIDL pidlRoot(tree.Root().c_str(), m_pList->m_hWnd);
    EXPECT_TRUE(pidlRoot.IsEqual(m_pList->GetCurrentFolder()));
    const int nInner = RowOf("inner");
    ASSERT_GE(nInner, 0);
    EXPECT_EQ(nInner, m_pList->GetFocusedItem());
    std::vector<int> selected;
    m_pList->GetSelectedItems(selected);
    // Comparing the whole list of indexes also catches additional selected rows, which a look at
    // the focused row alone would miss.
    EXPECT_EQ(std::vector<int>{nInner}, selected);

    ASSERT_TRUE(m_pList->FillFromPIDL(CExtShellBase::GetDesktopPidl()));
    const int nRows = m_pList->GetItemCount();
    // Filling the desktop has sent a location message of its own, so the counter restarts here.
    // Zero after the key then shows that Backspace started no new fill.
    m_parent.m_nLocationMessages = 0;
    KeyPress(VK_BACK);
    Settle();
    EXPECT_TRUE(m_pList->GetCurrentFolder().IsEmpty());
    EXPECT_EQ(nRows, m_pList->GetItemCount());
    EXPECT_EQ(0, m_parent.m_nLocationMessages);
}

// Works through three answers of the parent to the same key: rows handled but not the selection,
// the selection handled, and nothing handled. The recorded requests show how far the list went
// each time, and the current folder shows whether it entered one.
TEST_F(ShellListCommands, EnterAsksTheParentForTheSelectionAndThenForEachFileButEntersNoFolder)
{
    test_support::TempTree tree("listenter");
    ASSERT_TRUE(tree.AddFolder("folder"));
    ASSERT_TRUE(tree.AddFile("one.txt"));
    ASSERT_TRUE(tree.AddFile("two.txt"));
    Make();
    SetOption(CExtShellListCtrl::__OPT_OPEN_FILES, true);
    ASSERT_TRUE(FillPath(tree.Root()));
    SelectRows({"folder", "one.txt", "two.txt"});
    // The parent handles every row, not the selection: it is asked for the
    // selection, then once per file, and nothing runs.
    m_parent.m_arrExecutes.clear();
    m_parent.m_bHandleExecutes = true;
    // With 0 the request for the selection, which carries item -1, goes unhandled and the list
    // moves on to single rows. With -1, set further down, that first request is handled as well
    // and no row follows.
    m_parent.m_nHandleFrom = 0;
    Focus();
    KeyPress(VK_RETURN);
    Settle();
    // Three rows are selected and three requests arrive, but they do not pair up: one is for the
    // selection and two are for the files, so the folder got none. The assertion also guards the
    // indexes 1 and 2 used next.
    ASSERT_EQ(3u, m_parent.m_arrExecutes.size());
    EXPECT_EQ(-1, m_parent.m_arrExecutes[0].m_nItem);
    std::vector<INT_PTR> rows = {m_parent.m_arrExecutes[1].m_nItem, m_parent.m_arrExecutes[2].m_nItem};
    // The order in which the files are asked for is not under test, so the row numbers are sorted.
    // The expected pair is not sorted, which means "one.txt" has to stand above "two.txt" in the
    // list.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ((std::vector<INT_PTR>{RowOf("one.txt"), RowOf("two.txt")}), rows);
    for (const ShellItemExecuteData& data : m_parent.m_arrExecutes)
    {
        // Each request carries the message that set it off, a key press here and a double click in
        // the next test, and the window of the list that sent it.
        EXPECT_EQ(UINT(WM_KEYDOWN), data.m_nTrigger);
        EXPECT_EQ(m_pList->m_hWnd, data.m_hWndSender);
    }
    CExtPIDL pidlRoot(tree.Root().c_str(), m_pList->m_hWnd);
    // The folder was selected and focused, yet the list still shows the root: with several rows
    // selected Enter does not enter it.
    EXPECT_TRUE(pidlRoot.IsEqual(m_pList->GetCurrentFolder()));

    // A parent that handles the selection is asked once.
    m_parent.m_arrExecutes.clear();
    m_parent.m_nHandleFrom = -1;
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(1u, m_parent.m_arrExecutes.size());

    // One folder selected and nobody handling: Enter enters it.
    m_parent.m_bHandleExecutes = false;
    // Selecting the folder alone is what makes the difference to the first part, where the same
    // folder was one of three rows and was passed over.
    SelectRows({"folder"});
    KeyPress(VK_RETURN);
    Settle();
    CExtPIDL pidlFolder(tree.Path("folder").c_str(), m_pList->m_hWnd);
    EXPECT_TRUE(pidlFolder.IsEqual(m_pList->GetCurrentFolder()));
}

// Two double clicks in one list: the first must leave no request and the same folder, the second
// must ask the parent and then enter. Both are made of separate button events, so Windows itself
// has to recognise the pair.
TEST_F(ShellListCommands, ADoubleClickOnEmptySpaceDoesNothingAndOnAFolderEntersIt)
{
    test_support::TempTree tree("listdbl");
    ASSERT_TRUE(tree.AddFolder("folder"));
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    Focus();
    RECT rc = {};
    m_pList->GetClientRect(&rc);
    // The single row sits at the top, so a point 40 pixels in from the lower right corner lies on
    // no row.
    POINT pt = {rc.right - 40, rc.bottom - 40};
    ::ClientToScreen(m_pList->m_hWnd, &pt);
    m_parent.m_arrExecutes.clear();
    test_support::MouseMoveTo(pt);
    for (int i = 0; i < 2; ++i)
    {
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    }
    Settle();
    EXPECT_TRUE(m_parent.m_arrExecutes.empty());
    CExtPIDL pidlRoot(tree.Root().c_str(), m_pList->m_hWnd);
    EXPECT_TRUE(pidlRoot.IsEqual(m_pList->GetCurrentFolder()));

    // Moving to the row takes the pointer away from the empty spot, so Windows counts the next
    // press as a first click and not as a continuation of the earlier pair.
    test_support::MouseMoveTo(RowCenterOnScreen(RowOf("folder")));
    for (int i = 0; i < 2; ++i)
    {
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    }
    ASSERT_TRUE(test_support::PumpUntil([&] { return m_parent.m_arrExecutes.size() >= 2; }, 5000))
        << m_parent.m_arrExecutes.size();
    // Asked for the selection, then for its one row.
    ASSERT_EQ(2u, m_parent.m_arrExecutes.size());
    // The folder's row gets a request of its own here, unlike in the Enter test, where the folder
    // among three selected rows got none. Nobody handles either request, so the list enters the
    // folder.
    EXPECT_EQ(-1, m_parent.m_arrExecutes[0].m_nItem);
    EXPECT_EQ(UINT(WM_LBUTTONDBLCLK), m_parent.m_arrExecutes[0].m_nTrigger);
    CExtPIDL pidlFolder(tree.Path("folder").c_str(), m_pList->m_hWnd);
    EXPECT_TRUE(pidlFolder.IsEqual(m_pList->GetCurrentFolder()));
}

// Goes from the row that cannot be edited, through a folder that denies renaming, to two real
// renames. Each step asks for the editor again, because Enter or a cancel ends the one before.
TEST_F(ShellListCommands, RenamingRefusesSpecialRowsAndIsReadOnlyWithoutTheRenameAttribute)
{
    test_support::TempTree tree("listrename");
    ASSERT_TRUE(tree.AddFile("old.txt"));
    Make();
    SetOption(CExtShellListCtrl::__OPT_PARENT_ENTRY, true);
    // Option and sort order are set before the fill so that the row numbers are fixed: ".." is row
    // 0 and "old.txt" row 1, and the calls below use these numbers.
    SortBy(0, true);
    ASSERT_TRUE(FillPath(tree.Root()));
    ASSERT_EQ((std::vector<std::string>{"..", "old.txt"}), RowTexts());
    Focus();
    EXPECT_EQ(nullptr, m_pList->EditLabel(0));

    // A folder that does not report SFGAO_CANRENAME: a read-only editor.
    test_support::FakeShellFolder fake;
    // The list's folder pointer is swapped by hand, without touching a reference count, so the
    // real pointer is kept and put back before the list renames through it.
    IShellFolder* pReal = m_pList->m_pCurrentFolder;
    m_pList->m_pCurrentFolder = &fake;
    CEdit* pEdit = m_pList->EditLabel(1);
    ASSERT_NE(nullptr, pEdit);
    EXPECT_NE(0, pEdit->GetStyle() & ES_READONLY);
    ::SendMessageA(m_pList->m_hWnd, LVM_CANCELEDITLABEL, 0, 0);
    // The cancelled edit has to be over before the real folder returns, as the list may still turn
    // to its folder while the editor closes.
    Settle();
    m_pList->m_pCurrentFolder = pReal;

    // The real folder renames; blanks around the same name change nothing,
    // blanks before a new name go.
    pEdit = m_pList->EditLabel(1);
    ASSERT_NE(nullptr, pEdit);
    EXPECT_EQ(0, pEdit->GetStyle() & ES_READONLY);
    pEdit->SetWindowText("  old.txt  ");
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_TRUE(CommandFileExists(tree.Path("old.txt")));
    EXPECT_EQ("old.txt", CellText("old.txt", 0));
    pEdit = m_pList->EditLabel(1);
    ASSERT_NE(nullptr, pEdit);
    pEdit->SetWindowText("  new.txt");
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_TRUE(CommandFileExists(tree.Path("new.txt")));
    EXPECT_FALSE(CommandFileExists(tree.Path("old.txt")));
    EXPECT_EQ((std::vector<std::string>{"..", "new.txt"}), RowTexts());
    CExtPIDL pidlNew(tree.Path("new.txt").c_str(), m_pList->m_hWnd);
    // Looking the row up by the new file's item list shows that the row's own record follows the
    // rename, and not just the text in the cell.
    EXPECT_EQ(1, m_pList->FindItemByPIDL(pidlNew, false));
}

// Answers No, then Yes, then expects no question at all. Each answer has a responder in a block of
// its own, so the one for No is gone before the one for Yes starts looking for a dialog with the
// same title.
TEST_F(ShellListCommands, DeleteRemovesWhatTheShellRemovedAndNeverAProtectedDrive)
{
    if (!ShellTestTrash().IsPrivate())
        GTEST_SKIP() << "the trash is the platform's own";
    test_support::TempTree tree("listdelete");
    // Names unique to this run: the trash keeps them.
    const std::string strBase = tree.Root().substr(tree.Root().rfind('\\') + 1);
    const std::string strKeep = strBase + "_keep.txt", strGone = strBase + "_gone.txt";
    ASSERT_TRUE(tree.AddFile(strKeep));
    ASSERT_TRUE(tree.AddFile(strGone));
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    Focus();
    {
        SelectRows({strKeep});
        test_support::DialogResponder responder("Confirm file deletion", IDNO);
        KeyPress(VK_DELETE);
        // The key may arrive late on a loaded machine: the responder stays
        // until it has answered (else the confirmation would wait forever).
        EXPECT_TRUE(test_support::PumpUntil([&] { return responder.Answered() == 1; }, 15000));
        Settle();
    }
    EXPECT_TRUE(CommandFileExists(tree.Path(strKeep)));
    EXPECT_GE(RowOf(strKeep), 0);
    {
        SelectRows({strGone});
        test_support::DialogResponder responder("Confirm file deletion", IDYES);
        KeyPress(VK_DELETE);
        EXPECT_TRUE(test_support::PumpUntil([&] { return responder.Answered() == 1; }, 15000));
        // The answer is counted before the shell has finished deleting and the list has dropped
        // its row, so the row needs a wait of its own.
        EXPECT_TRUE(test_support::PumpUntil([&] { return RowOf(strGone) < 0; }, 5000));
    }
    EXPECT_FALSE(CommandFileExists(tree.Path(strGone)));
    EXPECT_EQ((std::vector<std::string>{strKeep}), RowTexts());

    // A drive in My Computer is protected: nothing is asked.
    CExtPIDL pidlDrives;
    ASSERT_TRUE(pidlDrives.SetSpecialFolder(m_pList->m_hWnd, CSIDL_DRIVES));
    ASSERT_TRUE(m_pList->FillFromPIDL(pidlDrives));
    CExtPIDL pidlC("C:\\", m_pList->m_hWnd);
    const int nC = m_pList->FindItemByPIDL(pidlC, false);
    ASSERT_GE(nC, 0);
    EXPECT_TRUE(m_pList->IsProtectedItem(nC));
    m_pList->SetFocusedItem(nC, true, true);
    // The responder stays ready although no question is expected: one that did come would be
    // answered and counted, and the check for zero would fail instead of the test hanging.
    test_support::DialogResponder responder("Confirm file deletion", IDYES);
    KeyPress(VK_DELETE);
    // A key after it that the list shows: once it has arrived, so has the
    // Delete before it.
    const int nBefore = m_pList->GetNextItem(-1, LVNI_FOCUSED);
    // The key has to move the focus for the wait to end. From row 2 Up leads to row 1, but at row
    // 0 Up would change nothing, so Down is used there; the list needs a second row for that.
    KeyPress(nBefore > 0 ? VK_UP : VK_DOWN);
    EXPECT_TRUE(test_support::PumpUntil([&] { return m_pList->GetNextItem(-1, LVNI_FOCUSED) != nBefore; }, 15000));
    Settle();
    EXPECT_EQ(0, responder.Answered());
    EXPECT_TRUE(CommandFileExists("C:\\windows"));
}

// Each key is pressed after a change on disk that the list has not seen yet, so the rows tell
// whether a refill took place.
TEST_F(ShellListCommands, F5AndCtrlRRefillTheFolderWhileRAloneDoesNot)
{
    // Watching is off: only the keys bring the disk's changes in.
    test_support::TempTree tree("listrefresh");
    ASSERT_TRUE(tree.AddFile("a.txt"));
    ASSERT_TRUE(tree.AddFile("b.txt"));
    Make();
    ASSERT_TRUE(FillPath(tree.Root()));
    Focus();
    // R alone: no refill. A key after it that the list shows: once it has
    // arrived, so has the R before it.
    ASSERT_TRUE(tree.AddFile("new.txt"));
    KeyPress('R');
    const int nBefore = m_pList->GetNextItem(-1, LVNI_FOCUSED);
    // Up is pressed from row 1 on. At row 0, or at -1 when no row has the focus yet, Down is the
    // key that can change the answer.
    KeyPress(nBefore > 0 ? VK_UP : VK_DOWN);
    EXPECT_TRUE(test_support::PumpUntil([&] { return m_pList->GetNextItem(-1, LVNI_FOCUSED) != nBefore; }, 5000));
    EXPECT_EQ(-1, RowOf("new.txt"));
    ASSERT_TRUE(::DeleteFileA(tree.Path("b.txt").c_str()));
    KeyPress(VK_F5);
    EXPECT_TRUE(test_support::PumpUntil([&] { return RowOf("new.txt") >= 0; }, 5000));
    // One refill has to do both: bring in "new.txt", left unseen since the R, and drop "b.txt",
    // deleted just before F5.
    EXPECT_EQ(-1, RowOf("b.txt"));
    ASSERT_TRUE(::DeleteFileA(tree.Path("a.txt").c_str()));
    KeyPress('R', {VK_CONTROL});
    EXPECT_TRUE(test_support::PumpUntil([&] { return RowOf("a.txt") < 0; }, 5000));
    EXPECT_EQ((std::vector<std::string>{"new.txt"}), RowTexts());
}

// Runs the whole right click once a case, with a fake folder whose menu records the flags it is
// queried with. A popup menu runs its own message loop until it closes, so the click, the look at
// the menu and the closing key are steps of a script that go on inside that loop.
TEST_F(ShellListCommands, TheContextMenuAsksTheShellWithTheFlagsOfWhatWasClicked)
{
    test_support::TempTree tree("listmenu");
    ASSERT_TRUE(tree.AddFile("a.txt"));
    ASSERT_TRUE(tree.AddFile("b.txt"));
    test_support::FakeContextMenu menu;
    menu.m_nItems = 20;
    test_support::FakeShellFolder fake;
    fake.m_pMenu = &menu;
    struct Case
    {
        DWORD dwStyle;
        bool bShift;
        UINT nFlags;
        bool bRenameShown;
    };
    // The first two cases ask the shell with the same flags and differ in the window style alone:
    // without editable labels the rename entry is missing from the menu shown. The third holds
    // Shift, which adds the extended verbs to the flags.
    const Case cases[] = {
        {LVS_EDITLABELS, false, CMF_EXPLORE | CMF_CANRENAME | CMF_NODEFAULT, true},
        {0, false, CMF_EXPLORE | CMF_CANRENAME | CMF_NODEFAULT, false},
        {LVS_EDITLABELS, true, CMF_EXPLORE | CMF_CANRENAME | CMF_NODEFAULT | CMF_EXTENDEDVERBS, true},
    };
    for (const Case& c : cases)
    {
        Make(LVS_REPORT | WS_TABSTOP | c.dwStyle);
        ASSERT_TRUE(FillPath(tree.Root()));
        IShellFolder* pReal = m_pList->m_pCurrentFolder;
        m_pList->m_pCurrentFolder = &fake;
        Focus();
        // The fake menu serves all three cases, so the flags of the previous case go first;
        // otherwise the check for exactly one query would fail from the second case on.
        menu.m_arrQueryFlags.clear();
        m_pList->m_arrMenuIds.clear();
        test_support::StepScript script;
        script.Add([&] { test_support::MouseMoveTo(RowCenterOnScreen(RowOf("a.txt"))); });
        script.Add([&] {
            // Shift goes down before the click and comes up once the menu has been read, so it is
            // held while the list builds the flags.
            if (c.bShift)
                test_support::KeyEvent(VK_SHIFT, false);
            test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
            test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
        });
        // The menu's own window gives its menu.
        HWND hWndMenu = nullptr;
        script.AddUntil([&] {
            hWndMenu = ::FindWindowA("#32768", nullptr);
            return hWndMenu != nullptr && ::IsWindowVisible(hWndMenu);
        });
        script.Add([&] {
            // A menu window answers this message with its menu handle, which is the way to read a
            // popup that the test did not create. Without a handle no ids are collected and the
            // check for 10000 fails.
            const HMENU hMenu = reinterpret_cast<HMENU>(::SendMessageA(hWndMenu, MN_GETHMENU, 0, 0));
            for (int i = 0; hMenu != nullptr && i < ::GetMenuItemCount(hMenu); ++i)
                m_pList->m_arrMenuIds.push_back(::GetMenuItemID(hMenu, i));
            if (c.bShift)
                test_support::KeyEvent(VK_SHIFT, true);
            KeyPress(VK_ESCAPE);
        });
        script.Run([] { KeyPress(VK_ESCAPE); });
        m_pList->m_pCurrentFolder = pReal;
        ASSERT_EQ(1u, menu.m_arrQueryFlags.size());
        EXPECT_EQ(c.nFlags, menu.m_arrQueryFlags[0]);
        const auto& ids = m_pList->m_arrMenuIds;
        // Id 10018 has to be there exactly when the case says so. Id 10000 is expected in every
        // case, so a menu that was not read at all cannot pass for one without the rename entry.
        EXPECT_EQ(c.bRenameShown, std::find(ids.begin(), ids.end(), 10018u) != ids.end());
        EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), 10000u));
        Destroy();
    }
}

// Uses one list and three menus: an empty one without Ctrl, the same with Ctrl, and a filled one
// from the keyboard. The first part needs no script, because no menu opens and so nothing blocks
// the test.
TEST_F(ShellListCommands, AnEmptyShellMenuShowsOnlyWithCtrlAndTheKeyboardMenuOpensAtTheFocusedRow)
{
    test_support::TempTree tree("listmenu2");
    for (const char* pszName : {"a.txt", "b.txt", "c.txt"})
        ASSERT_TRUE(tree.AddFile(pszName));
    test_support::FakeContextMenu menu;
    test_support::FakeShellFolder fake;
    fake.m_pMenu = &menu;
    Make();
    SortBy(0, true);
    ASSERT_TRUE(FillPath(tree.Root()));
    IShellFolder* pReal = m_pList->m_pCurrentFolder;
    m_pList->m_pCurrentFolder = &fake;
    Focus();
    const auto menuWindow = [] {
        const HWND hWnd = ::FindWindowA("#32768", nullptr);
        // The visibility check keeps a menu window that exists but is not shown from counting as
        // an open menu.
        return hWnd != nullptr && ::IsWindowVisible(hWnd) ? hWnd : nullptr;
    };

    // The shell adds nothing: no menu without Ctrl.
    menu.m_nItems = 0;
    test_support::MouseMoveTo(RowCenterOnScreen(RowOf("b.txt")));
    test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
    // The wait for the query proves that the click reached the list; without it the missing menu
    // window below would prove nothing.
    ASSERT_TRUE(test_support::PumpUntil([&] { return !menu.m_arrQueryFlags.empty(); }, 5000));
    EXPECT_EQ(1u, menu.m_arrQueryFlags.size());
    EXPECT_EQ(nullptr, menuWindow());

    // With Ctrl: the grayed "---" item alone.
    std::vector<UINT> ids;
    UINT nState = 0;
    {
        test_support::StepScript script;
        script.Add([&] {
            test_support::KeyEvent(VK_CONTROL, false);
            test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
            test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
        });
        script.AddUntil([&] { return menuWindow() != nullptr; });
        script.Add([&] {
            const HMENU hMenu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow(), MN_GETHMENU, 0, 0));
            for (int i = 0; hMenu != nullptr && i < ::GetMenuItemCount(hMenu); ++i)
                ids.push_back(::GetMenuItemID(hMenu, i));
            // The state is read while the menu is open, as the handle may be gone once the list
            // has closed it.
            nState = hMenu != nullptr ? ::GetMenuState(hMenu, 32777, MF_BYCOMMAND) : 0;
            test_support::KeyEvent(VK_CONTROL, true);
            KeyPress(VK_ESCAPE);
        });
        script.Run([] { KeyPress(VK_ESCAPE); });
    }
    EXPECT_EQ(std::vector<UINT>{32777u}, ids);
    // Windows answers a missing id with all bits set, which would pass here, so the comparison of
    // the ids above is what shows that the item exists.
    EXPECT_NE(0u, nState & MF_GRAYED);

    // From the keyboard: at the focused row.
    menu.m_nItems = 2;
    m_pList->SetFocusedItem(RowOf("c.txt"), true, true);
    RECT rcRow = {};
    m_pList->GetItemRect(RowOf("c.txt"), &rcRow, LVIR_LABEL);
    // The expected place is the lower left corner of the label, turned into screen coordinates
    // like the menu's window rectangle.
    POINT ptExpected = {rcRow.left, rcRow.bottom};
    ::ClientToScreen(m_pList->m_hWnd, &ptExpected);
    RECT rcMenu = {};
    {
        test_support::StepScript script;
        script.Add([&] { KeyPress(VK_F10, {VK_SHIFT}); });
        script.AddUntil([&] { return menuWindow() != nullptr; });
        script.Add([&] {
            ::GetWindowRect(menuWindow(), &rcMenu);
            KeyPress(VK_ESCAPE);
        });
        script.Run([] { KeyPress(VK_ESCAPE); });
    }
    m_pList->m_pCurrentFolder = pReal;
    EXPECT_EQ(ptExpected.x, rcMenu.left);
    EXPECT_EQ(ptExpected.y, rcMenu.top);
}

// The three calls are made without letting messages run in between, so whatever they posted is
// still queued when it is counted.
TEST_F(ShellListCommands, DelayedFocusKeepsOneMessageAndShowsTheLastFolder)
{
    test_support::TempTree tree("listdelay");
    ASSERT_TRUE(tree.AddFolder("one"));
    ASSERT_TRUE(tree.AddFolder("two"));
    Make();
    CExtPIDL pidlOne(tree.Path("one").c_str(), m_pList->m_hWnd);
    CExtPIDL pidlTwo(tree.Path("two").c_str(), m_pList->m_hWnd);
    m_pList->DelayFocusPIDL(pidlOne);
    m_pList->DelayFocusPIDL(pidlTwo);
    m_pList->DelayFocusPIDL(pidlTwo);
    MSG msg;
    int nQueued = 0;
    // Counting takes the message out of the queue, so the test posts one by hand afterwards. That
    // one carries no folder, hence the folder shown has to come from what the list stored at the
    // last call.
    while (::PeekMessageA(&msg, m_pList->m_hWnd, CExtShellBase::g_nMsgDelayFocusPIDL,
                          CExtShellBase::g_nMsgDelayFocusPIDL, PM_REMOVE))
        ++nQueued;
    EXPECT_EQ(1, nQueued);
    ::PostMessageA(m_pList->m_hWnd, CExtShellBase::g_nMsgDelayFocusPIDL, 0, 0);
    Settle();
    EXPECT_TRUE(pidlTwo.IsEqual(m_pList->GetCurrentFolder()));
}

// Sends the scroll messages directly and reads the index of the top row after each. In the report
// view a step is one row; in the list view it is one column, so there the index moves by the
// number of rows in a column.
TEST_F(ShellListCommands, TheBarsScrollByRowsInTheReportViewAndByColumnsInTheListView)
{
    test_support::TempTree tree("listscroll");
    for (int i = 0; i < 120; ++i)
    {
        char szName[32];
        // Three digits with leading zeros make the order by name the order by number, so the row
        // index equals the number in the name.
        wsprintfA(szName, "file%03d.txt", i);
        ASSERT_TRUE(tree.AddFile(szName));
    }
    Make(LVS_REPORT, {0, 0, 400, 200});
    SortBy(0, true);
    ASSERT_TRUE(FillPath(tree.Root()));
    const HWND hWnd = m_pList->m_hWnd;
    const auto top = [&] { return int(::SendMessageA(hWnd, LVM_GETTOPINDEX, 0, 0)); };
    const int nPage = int(::SendMessageA(hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
    // A page of one row could not be told apart from a line. With a page of 8 the top index goes
    // 0, 1, 9, 8, then to the thumb positions 40 and 10, and a page up leads to 2.
    ASSERT_GT(nPage, 1);
    ASSERT_EQ(0, top());
    ::SendMessageA(hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(1, top());
    ::SendMessageA(hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(1 + nPage, top());
    ::SendMessageA(hWnd, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(nPage, top());
    ::SendMessageA(hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0);
    EXPECT_EQ(40, top());
    ::SendMessageA(hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
    EXPECT_EQ(10, top());
    ::SendMessageA(hWnd, WM_VSCROLL, SB_PAGEUP, 0);
    // Scrolling stops at the first row, so a page of more than 10 rows ends at 0.
    EXPECT_EQ(std::max(0, 10 - nPage), top());

    // The list view: whole columns.
    m_pList->ModifyStyle(LVS_TYPEMASK, LVS_LIST);
    Settle();
    ::SendMessageA(hWnd, LVM_ENSUREVISIBLE, 0, FALSE);
    ASSERT_EQ(0, top());
    RECT rcItem = {};
    m_pList->GetItemRect(0, &rcItem, LVIR_BOUNDS);
    // Counts the rows from the first on that share its left edge. If rows 0 to 9 stand at the same
    // x and row 10 further right, the result is 10; with a single column the loop ends at the row
    // count.
    const int nPerColumn = [&] {
        int n = 1;
        RECT rc = {};
        while (n < m_pList->GetItemCount() && m_pList->GetItemRect(n, &rc, LVIR_BOUNDS) && rc.left == rcItem.left)
            ++n;
        return n;
    }();
    ::SendMessageA(hWnd, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(nPerColumn, top());
    ::SendMessageA(hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
    EXPECT_EQ(3 * nPerColumn, top());
    ::SendMessageA(hWnd, WM_HSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(2 * nPerColumn, top());
    // A page: the columns the client area shows whole.
    RECT rcClient = {};
    m_pList->GetClientRect(&rcClient);
    // With a client width of 400 and columns of 150, two columns fit whole. At 10 rows a column
    // the page then leads from 20 to (2 + 2) * 10 = 40 and back. A column wider than the window
    // still gives a page of one.
    const int nColumnsPerPage = std::max<int>(1, rcClient.right / (rcItem.right - rcItem.left));
    ::SendMessageA(hWnd, WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ((2 + nColumnsPerPage) * nPerColumn, top());
    ::SendMessageA(hWnd, WM_HSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(2 * nPerColumn, top());
}

} // namespace
