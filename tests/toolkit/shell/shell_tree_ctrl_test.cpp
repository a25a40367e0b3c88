// The shell tree: its starting state, lazy filling of a temporary folder
// tree by real input, the attribute filters (with a fake folder where the
// platform's shell answers every folder with sub-folders), hidden items,
// refilling, the watch messages and their coalescing, deleting items, and
// the icon painting with its opacities and the two overlay paths.
#include "toolkit/shell/shell_tree_ctrl.h"

#include "toolkit/frame/ncsb.h"
#include "toolkit/shell/shell_services.h"

#include "tests/support/pump_until_message.h"
#include "tests/support/real_input.h"
#include "tests/support/shell_com_fakes.h"
#include "tests/support/temp_tree.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exposes the protected operations the tests drive and counts the fills.
class ProbeShellTree : public CExtShellTreeCtrl
{
public:
    using CExtShellTreeCtrl::PaintItemIcon;
    // Fills per item, with TVI_ROOT as a key of its own. Reading with [] adds an entry of 0, so
    // tests that ask whether an item was filled at all use count, empty or size.
    std::map<HTREEITEM, int> m_mapFills;
    bool FillChildren(HTREEITEM hItem, bool bClearFirst = true) override
    {
        // Counted before the real fill, so one that fails or finds nothing counts too.
        ++m_mapFills[hItem];
        return CExtShellTreeCtrl::FillChildren(hItem, bClearFirst);
    }
};

// Lists the labels of the direct children in the order shown, so a comparison checks sorting as
// well as content.
std::vector<std::string> TreeChildTexts(CTreeCtrl& tree, HTREEITEM hItem)
{
    std::vector<std::string> texts;
    for (HTREEITEM h = tree.GetChildItem(hItem); h != nullptr; h = tree.GetNextSiblingItem(h))
        texts.push_back(static_cast<LPCSTR>(tree.GetItemText(h)));
    return texts;
}

// Finds a direct child by its exact label, case included. Null may also mean that the parent has
// not been filled yet.
HTREEITEM TreeFindChild(CTreeCtrl& tree, HTREEITEM hItem, const char* pszText)
{
    for (HTREEITEM h = tree.GetChildItem(hItem); h != nullptr; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h) == pszText)
            return h;
    return nullptr;
}

// Reads the flag that decides whether the control draws an expand button. It is kept apart from
// the items themselves: a folder not yet expanded can have the flag 1 and no child item.
int TreeChildrenFlag(CTreeCtrl& tree, HTREEITEM hItem)
{
    TVITEMA item = {};
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = hItem;
    ::SendMessageA(tree.m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.cChildren;
}

// Holds a parent window and a tree object without a window, so that each test can set options
// before CreateTree. RootAt then fills the first level, and ClickButton drives the tree by real
// input.
class ShellTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pParent = std::make_unique<test_support::TestWindow>(420, 520);
        m_pTree = std::make_unique<ProbeShellTree>();
    }
    // The tree's window goes first, then its object, then the parent. Tests that never called
    // CreateTree have no window to destroy.
    void TearDown() override
    {
        if (m_pTree->GetSafeHwnd() != nullptr)
            m_pTree->DestroyWindow();
        m_pTree.reset();
        m_pParent.reset();
    }
    void CreateTree(DWORD dwExtraStyle = 0)
    {
        ASSERT_TRUE(m_pTree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                        TVS_SHOWSELALWAYS | dwExtraStyle,
                                    CRect(0, 0, 400, 500), CWnd::FromHandle(m_pParent->hwnd()), 100));
    }
    // The tree rooted at the temporary folder and filled.
    HTREEITEM RootAt(const std::string& strPath)
    {
        CExtPIDL pidl(strPath.c_str(), nullptr);
        // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(pidl.GetPtr() != nullptr);
        m_pTree->SetRootFolder(pidl);
        m_pTree->RefreshRoot();
        return m_pTree->GetRootItem();
    }
    // Clicks the item's expand button.
    void ClickButton(HTREEITEM hItem)
    {
        // The window must be on the screen and painted before a real click can hit the button.
        m_pParent->ShowAndPaint();
        CRect rc;
        ASSERT_TRUE(m_pTree->GetItemPartRect(hItem, rc, CExtTreeCtrl::PartButton));
        POINT pt = rc.CenterPoint();
        m_pTree->ClientToScreen(&pt);
        test_support::MouseMoveTo(pt);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        // Lets the click and the expansion it starts finish before the test looks at the result.
        test_support::Settle();
    }

    std::unique_ptr<test_support::TestWindow> m_pParent;
    std::unique_ptr<ProbeShellTree> m_pTree;
};

TEST(ShellTreeState, StartsWithTheOptionsMasksAndOpacitiesAndIsCreatableByName)
{
    // No window is created: all these values must come from the constructor alone.
    CExtShellTreeCtrl tree;
    EXPECT_EQ(0x24, tree.GetOptions());
    // The shown mask passes most attributes from the start, while the required and excluded masks
    // are 0 and filter nothing.
    EXPECT_EQ(0xFF378177u, tree.GetShownAttributes());
    EXPECT_EQ(0u, tree.GetRequiredAttributes());
    EXPECT_EQ(0u, tree.GetExcludedAttributes());
    EXPECT_EQ(0x48, tree.GetHiddenAlpha());
    EXPECT_EQ(0x90, tree.GetReadOnlyAlpha());
    EXPECT_STREQ("---", CExtShellTreeCtrl::g_pszPlaceholderText);
    CRuntimeClass* pClass = CRuntimeClass::FromName("CExtShellTreeCtrl");
    // The class must be registered under its name, so that it can be created from a name alone.
    ASSERT_NE(nullptr, pClass);
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    EXPECT_NE(nullptr, dynamic_cast<CExtShellTreeCtrl*>(pObject.get()));
}

// Goes through the life of a branch by real input: filled on expansion, emptied on collapse, and
// left without a button when there was nothing to show.
TEST_F(ShellTreeTest, FillsLazilyByClicksAndAnExpansionWithoutChildrenDropsTheButton)
{
    test_support::TempTree temp("stree");
    ASSERT_TRUE(temp.AddFolder("a"));
    ASSERT_TRUE(temp.AddFolder("a\\a1"));
    ASSERT_TRUE(temp.AddFolder("b"));
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    ASSERT_NE(nullptr, hRoot);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), TreeChildTexts(*m_pTree, hRoot));
    const HTREEITEM hA = TreeFindChild(*m_pTree, hRoot, "a");
    const HTREEITEM hB = TreeFindChild(*m_pTree, hRoot, "b");
    // Nothing below the first level until an expansion.
    EXPECT_EQ(nullptr, m_pTree->GetChildItem(hA));
    // The button is there before the child item is: the flag comes from the folder's attributes,
    // not from a fill.
    EXPECT_EQ(1, TreeChildrenFlag(*m_pTree, hA));
    ClickButton(hA);
    EXPECT_TRUE(m_pTree->IsItemExpanded(hA));
    EXPECT_EQ((std::vector<std::string>{"a1"}), TreeChildTexts(*m_pTree, hA));
    // Collapsing (by key) deletes the children and keeps the button.
    m_pTree->SetFocus();
    // The left arrow works on the focused item and collapses it if it is expanded.
    m_pTree->SetFocusedItem(hA);
    test_support::KeyPress(VK_LEFT);
    // time is what is tested: the double click's interval passes before the
    // next click on a button, which is then a click of its own.
    test_support::Settle(::GetDoubleClickTime() + 50);
    EXPECT_FALSE(m_pTree->IsItemExpanded(hA));
    EXPECT_EQ(nullptr, m_pTree->GetChildItem(hA));
    // Without the flag the emptied folder could not be opened again.
    EXPECT_EQ(1, TreeChildrenFlag(*m_pTree, hA));
    // An expansion that finds nothing takes the button away.
    if (TreeChildrenFlag(*m_pTree, hB) != 0)
    {
        ClickButton(hB);
        EXPECT_EQ(nullptr, m_pTree->GetChildItem(hB));
        EXPECT_EQ(0, TreeChildrenFlag(*m_pTree, hB));
    }
}

// The system small-icon index the shell gives the folder, closed or open.
int ShellSmallIconOf(const std::string& strPath, bool bOpen)
{
    CExtPIDL pidl(strPath.c_str(), nullptr);
    SHFILEINFOA sfi = {};
    // With SHGFI_PIDL the first argument is an item list and not a path, hence the cast. A failure
    // gives -2, which is no valid image index and so cannot pass for one.
    if (pidl.GetPtr() == nullptr ||
        ::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl.GetPtr()), 0, &sfi, sizeof(sfi),
                         SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_PIDL | (bOpen ? SHGFI_OPENICON : 0)) == 0)
        return -2;
    return sfi.iIcon;
}

TEST_F(ShellTreeTest, TheWholeTreeFillsTheRootFolderOnceAndGivesEachFolderItsClosedAndOpenIcons)
{
    // Two plain folders and one whose desktop.ini names its own icon (the
    // shell reads it for a read-only folder): the open icon of one folder
    // must not stand for another's.
    test_support::TempTree temp("stree");
    for (const char* psz : {"plain1", "custom", "plain2", "plain2\\inner"})
        ASSERT_TRUE(temp.AddFolder(psz));
    // The shell reads a folder's own icon from this file, which is marked hidden and system as
    // usual.
    ASSERT_TRUE(temp.AddFile("custom\\desktop.ini",
                             "[.ShellClassInfo]\r\nIconFile=%SystemRoot%\\system32\\"
                             "shell32.dll\r\nIconIndex=12\r\n",
                             FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(::SetFileAttributesA(temp.Path("custom").c_str(), FILE_ATTRIBUTE_READONLY));
    // Maps a name to its closed and its open icon index, asked of the shell directly so that the
    // tree's answers have an independent reference.
    std::map<std::string, std::pair<int, int>> icons;
    for (const char* psz : {"plain1", "custom", "plain2"})
        icons[psz] = {ShellSmallIconOf(temp.Path(psz), false), ShellSmallIconOf(temp.Path(psz), true)};
    // (Run after the list's tests, Wine answers 0 for an open icon not yet
    // in the system list: only the closed ones are sure to differ.)
    ASSERT_NE(icons["custom"].first, icons["plain1"].first);
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    ASSERT_NE(nullptr, hRoot);
    // The root folder is enumerated by the tree's fill alone: its item's
    // expansion does not fill it again, yet expands and watches it.
    EXPECT_EQ(1, m_pTree->m_mapFills[TVI_ROOT]);
    // count does not add an entry, as reading with [] would.
    EXPECT_EQ(0u, m_pTree->m_mapFills.count(hRoot));
    EXPECT_TRUE(m_pTree->IsItemExpanded(hRoot));
    EXPECT_EQ(1, TreeChildrenFlag(*m_pTree, hRoot));
    // Sorted by name: "custom" was made second but stands first.
    ASSERT_EQ((std::vector<std::string>{"custom", "plain1", "plain2"}), TreeChildTexts(*m_pTree, hRoot));
    EXPECT_TRUE(CExtSWDC_ThreadPool::GetInstance().IsRegistered(m_pTree->GetWatchClient(hRoot)));
    for (const char* psz : {"plain1", "custom", "plain2"})
    {
        const HTREEITEM hChild = TreeFindChild(*m_pTree, hRoot, psz);
        // Children are watched as soon as they are listed, before anything expands them.
        EXPECT_TRUE(CExtSWDC_ThreadPool::GetInstance().IsRegistered(m_pTree->GetWatchClient(hChild))) << psz;
        TVITEMA item = {};
        // The closed icon is the item's normal image and the open one its selected image, so both
        // are read in one call.
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
        item.hItem = hChild;
        ASSERT_TRUE(::SendMessageA(m_pTree->m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_EQ(icons[psz].first, item.iImage) << psz;
        EXPECT_EQ(icons[psz].second, item.iSelectedImage) << psz;
    }
}

TEST_F(ShellTreeTest, HiddenItemsShowOnlyWithTheHiddenBitAndARefillDropsOneThatTurnedHidden)
{
    test_support::TempTree temp("stree");
    ASSERT_TRUE(temp.AddFolder("shown"));
    ASSERT_TRUE(temp.AddFolder("secret"));
    ASSERT_TRUE(temp.AddFolder("later"));
    ::SetFileAttributesA(temp.Path("secret").c_str(), FILE_ATTRIBUTE_HIDDEN);
    CreateTree();
    HTREEITEM hRoot = RootAt(temp.Root());
    EXPECT_EQ((std::vector<std::string>{"later", "shown"}), TreeChildTexts(*m_pTree, hRoot));
    // With the hidden bit in the shown mask hidden items are enumerated too.
    m_pTree->SetShownAttributes(m_pTree->GetShownAttributes() | SFGAO_HIDDEN);
    // Refreshing from TVI_ROOT makes the root item again, so its handle is read anew below.
    m_pTree->RefreshItem(TVI_ROOT);
    hRoot = m_pTree->GetRootItem();
    EXPECT_EQ((std::vector<std::string>{"later", "secret", "shown"}), TreeChildTexts(*m_pTree, hRoot));
    // Back to the default mask: a refill keeps the items that stay and drops
    // the one that turned hidden.
    m_pTree->SetShownAttributes(CExtShellTreeCtrl::kDefaultShownAttributes);
    const HTREEITEM hShown = TreeFindChild(*m_pTree, hRoot, "shown");
    ::SetFileAttributesA(temp.Path("later").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // With false the fill does not clear first: it compares the folder with the items there, keeps
    // those that still belong and removes the others.
    m_pTree->FillChildren(hRoot, false);
    // The same handle proves that the item was kept; a cleared and refilled folder would give new
    // ones.
    EXPECT_EQ(hShown, TreeFindChild(*m_pTree, hRoot, "shown"));
    EXPECT_EQ(nullptr, TreeFindChild(*m_pTree, hRoot, "later"));
    // This one was hidden all along. It goes because the default mask no longer shows hidden
    // items.
    EXPECT_EQ(nullptr, TreeFindChild(*m_pTree, hRoot, "secret"));
    ::SetFileAttributesA(temp.Path("later").c_str(), FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesA(temp.Path("secret").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ShellTreeTest, TheChildrenFlagFollowsFilesOptionRemovableAndSubFolderBits)
{
    // The platform's shell sets SFGAO_HASSUBFOLDER on every folder, so the
    // rules are read through a fake folder that answers chosen attributes.
    test_support::TempTree temp("stree");
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    ASSERT_NE(nullptr, hRoot);
    // The fake children are added below the root, and AddChildItem needs the parent's own item
    // list for that.
    CExtShellItemData* pRootData = m_pTree->GetItemData(hRoot);
    ASSERT_NE(nullptr, pRootData);
    struct Case
    {
        SFGAOF nAttributes;
        bool bFiles;
        int nFlag;
    };
    const SFGAOF kFolder = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR;
    const Case cases[] = {
        {kFolder, false, 0},                              // a folder with only files
        {kFolder | SFGAO_HASSUBFOLDER, false, 1},         // a folder with folders
        {kFolder | SFGAO_REMOVABLE, false, 1},            // a removable drive, untouched
        {kFolder, true, 1},                               // files shown: always a button
        {SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER, true, 0}, // a file
    };
    for (const Case& c : cases)
    {
        // Set before the item is added, since the flag is worked out as the item is made.
        m_pTree->SetFillOption(c.bFiles, false);
        test_support::FakeShellFolder folder;
        folder.m_bAnswerAttributes = true;
        // The rename bit is set in every case and does not affect the flag.
        folder.m_nAttributes = c.nAttributes | SFGAO_CANRENAME;
        folder.m_nDisplayKind = STRRET_CSTR;
        folder.m_strDisplayA = "fake";
        BYTE record[8] = {6, 0, 'f', 'a', 'k', 'e', 0, 0};
        const HTREEITEM hChild =
            m_pTree->AddChildItem(hRoot, pRootData->m_pidl, PidlClone(LPCITEMIDLIST(record)), &folder, false, false);
        ASSERT_NE(nullptr, hChild) << c.nAttributes;
        EXPECT_EQ("fake", std::string(m_pTree->GetItemText(hChild)));
        // The removable drive gets 1 without the sub-folder bit, so the tree need not touch the
        // drive. The last entry gets 0 in spite of that bit, because it is not a folder.
        EXPECT_EQ(c.nFlag, TreeChildrenFlag(*m_pTree, hChild)) << std::hex << c.nAttributes << " " << c.bFiles;
        // Removed again, so each case starts from the same tree.
        m_pTree->DeleteItem(hChild);
    }
}

TEST_F(ShellTreeTest, TheDialogsRequiredAncestorBitHidesVirtualFolders)
{
    CreateTree();
    m_pTree->RefreshRoot();
    for (int nFolder : {CSIDL_BITBUCKET, CSIDL_CONTROLS})
    {
        CExtPIDL pidl;
        // A shell without this special folder has nothing to test here.
        if (!pidl.SetSpecialFolder(nullptr, nFolder))
            continue;
        // The last argument is false: the tree only looks for the item and does not move the
        // focus.
        const bool bShownWithout = m_pTree->FocusPIDL(pidl, false, false, false, false) != nullptr;
        m_pTree->SetRequiredAttributes(SFGAO_FILESYSANCESTOR);
        // A new mask works on the next fill, so the tree is refilled after each change.
        m_pTree->RefreshItem(TVI_ROOT);
        EXPECT_EQ(nullptr, m_pTree->FocusPIDL(pidl, false, false, false, false)) << nFolder;
        // Taken off again so that the next folder is first looked up without the filter.
        m_pTree->SetRequiredAttributes(0);
        m_pTree->RefreshItem(TVI_ROOT);
        // The folder was missing even without the filter, so its absence says nothing about the
        // mask. This is printed, not counted as a failure.
        if (!bShownWithout)
            std::printf("special folder %d is not in this shell's tree at all\n", nFolder);
    }
}

TEST_F(ShellTreeTest, WatchedFoldersGainAndLoseSubFoldersByTheWatchMessages)
{
    test_support::TempTree temp("stree");
    ASSERT_TRUE(temp.AddFolder("w"));
    ASSERT_TRUE(temp.AddFolder("w\\old"));
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hW = TreeFindChild(*m_pTree, hRoot, "w");
    ASSERT_NE(nullptr, hW);
    // The content of "w" is filled by its expansion, so "old" has an item before the first change.
    m_pTree->ExpandItemNotify(hW, TVE_EXPAND);
    ASSERT_EQ((std::vector<std::string>{"old"}), TreeChildTexts(*m_pTree, hW));
    CExtSWDC* pClient = m_pTree->GetWatchClient(hW);
    ASSERT_NE(nullptr, pClient);
    ASSERT_TRUE(CExtSWDC_ThreadPool::GetInstance().IsRegistered(pClient));
    // The watch's worker opens the folder's notification a moment after the
    // registration (and again whenever it rebuilds its waits): a change made
    // before is not reported. So a probe folder comes and goes until its
    // message does; its messages are dropped.
    int nProbes = 0;
    const auto watchArmed = [&] {
        // Up to five probes of 2 seconds each, so at most about ten seconds before the test gives
        // up.
        for (int nTry = 0; nTry < 5; ++nTry)
        {
            // The counter lives outside the lambda, so the second call goes on with new names
            // instead of using the first call's again.
            const std::string strProbe = "w\\probe" + std::to_string(nProbes++);
            if (!temp.AddFolder(strProbe) || !::RemoveDirectoryA(temp.Path(strProbe).c_str()))
                return false;
            if (test_support::PumpUntilMessage(m_pTree->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent,
                                               reinterpret_cast<WPARAM>(pClient), false, 2000))
            {
                // Messages of the probe that are still queued would otherwise be taken for the
                // change the test makes next.
                test_support::DrainMessages(m_pTree->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent);
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(watchArmed());

    ASSERT_TRUE(temp.AddFolder("w\\new"));
    MSG msg = {};
    ASSERT_TRUE(test_support::PumpUntilMessage(m_pTree->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent,
                                               reinterpret_cast<WPARAM>(pClient), false, 10000, &msg));
    // The wait handed the message to the test instead of the tree, so it is sent on here. This way
    // the test decides when the refill happens.
    m_pTree->SendMessage(msg.message, msg.wParam, msg.lParam);
    // A refill adds new items at the end: "new" stands after "old" although it would sort before
    // it.
    EXPECT_EQ((std::vector<std::string>{"old", "new"}), TreeChildTexts(*m_pTree, hW));

    // Asked again, because the worker may have rebuilt its waits since, and a removal in that gap
    // would go unreported.
    ASSERT_TRUE(watchArmed());
    // A sub-folder the tree does not watch itself (it came after the
    // expansion): under Wine a folder with an open change notification is
    // only removed when that notification is closed.
    ASSERT_TRUE(::RemoveDirectoryA(temp.Path("w\\new").c_str()));
    ASSERT_TRUE(test_support::PumpUntilMessage(m_pTree->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent,
                                               reinterpret_cast<WPARAM>(pClient), false, 10000, &msg));
    m_pTree->SendMessage(msg.message, msg.wParam, msg.lParam);
    EXPECT_EQ((std::vector<std::string>{"old"}), TreeChildTexts(*m_pTree, hW));

    // Collapsing stops the watching of the folder.
    m_pTree->ExpandItemNotify(hW, TVE_COLLAPSE);
    EXPECT_FALSE(CExtSWDC_ThreadPool::GetInstance().IsRegistered(pClient));
}

TEST_F(ShellTreeTest, AMessageForADeletedItemIsIgnoredAndQueuedOnesRefreshEachFolderOnce)
{
    test_support::TempTree temp("stree");
    for (const char* psz : {"f1", "f2", "f3", "gone"})
        ASSERT_TRUE(temp.AddFolder(psz));
    // Real change messages would add fills of their own and spoil the counts below. The items have
    // watch clients all the same, which serve as the messages' addresses.
    m_pTree->SetWatching(false);
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    std::vector<HTREEITEM> folders;
    for (const char* psz : {"f1", "f2", "f3"})
    {
        folders.push_back(TreeFindChild(*m_pTree, hRoot, psz));
        ASSERT_NE(nullptr, folders.back());
        m_pTree->ExpandItemNotify(folders.back(), TVE_EXPAND);
    }
    // A client whose item went: both messages are ignored.
    const HTREEITEM hGone = TreeFindChild(*m_pTree, hRoot, "gone");
    CExtSWDC* pGone = m_pTree->GetWatchClient(hGone);
    ASSERT_NE(nullptr, pGone);
    // From here on pGone is only a value to put into a message. The tree must find out by
    // comparing that no item has this client, without reading through it.
    m_pTree->DeleteItem(hGone);
    // Fills from the set-up are dropped, so the map holds only what the messages cause.
    m_pTree->m_mapFills.clear();
    EXPECT_EQ(0, m_pTree->SendMessage(CExtShellBase::g_nMsgUpdateItemContent, reinterpret_cast<WPARAM>(pGone)));
    EXPECT_EQ(0, m_pTree->SendMessage(CExtShellBase::g_nMsgChangeChildrenState, reinterpret_cast<WPARAM>(pGone)));
    EXPECT_TRUE(m_pTree->m_mapFills.empty());
    // Two queued messages for each of three folders, one sent first.
    for (int nRound = 0; nRound < 2; ++nRound)
        for (HTREEITEM h : folders)
            m_pTree->PostMessage(CExtShellBase::g_nMsgUpdateItemContent,
                                 reinterpret_cast<WPARAM>(m_pTree->GetWatchClient(h)));
    // Six messages are queued and a seventh is sent. Handling the sent one takes the queued ones
    // along and refreshes each folder once: seven messages, three fills.
    m_pTree->SendMessage(CExtShellBase::g_nMsgUpdateItemContent,
                         reinterpret_cast<WPARAM>(m_pTree->GetWatchClient(folders[0])));
    // None may be left in the queue, or every folder would be filled again later.
    EXPECT_EQ(0, test_support::DrainMessages(m_pTree->m_hWnd, CExtShellBase::g_nMsgUpdateItemContent));
    ASSERT_EQ(3u, m_pTree->m_mapFills.size());
    for (HTREEITEM h : folders)
        EXPECT_EQ(1, m_pTree->m_mapFills[h]);
}

TEST_F(ShellTreeTest, AFolderChangeRefillKeepsItsItemsAndDropsWhatWent)
{
    // What happens on the disk under an expanded folder "dir" holding "a"
    // and "b", and the children it shows after the folder-change message;
    // "a" keeps its item while it stays.
    struct Case
    {
        const char* pszName;
        // The labels expected after the refill, in order. A renamed "b" leaves as one item and
        // comes back as the new item "c".
        std::vector<std::string> children;
        bool bKeepsA;
    };
    for (const Case& c :
         {Case{"renamed", {"a", "c"}, true}, Case{"removed", {"a"}, true}, Case{"folder gone", {}, false}})
    {
        test_support::TempTree temp("stree");
        for (const char* psz : {"dir", "dir\\a", "dir\\b"})
            ASSERT_TRUE(temp.AddFolder(psz));
        // Each case works on its own folder tree, so the control is made anew as well.
        if (m_pTree->GetSafeHwnd() != nullptr)
            m_pTree->DestroyWindow();
        m_pTree = std::make_unique<ProbeShellTree>();
        // Set before the window is created. With no watch open on them, the folders can be removed
        // at once on every platform.
        m_pTree->SetWatching(false);
        CreateTree();
        const HTREEITEM hDir = TreeFindChild(*m_pTree, RootAt(temp.Root()), "dir");
        ASSERT_NE(nullptr, hDir);
        m_pTree->ExpandItemNotify(hDir, TVE_EXPAND);
        const HTREEITEM hA = TreeFindChild(*m_pTree, hDir, "a");
        ASSERT_NE(nullptr, hA);
        const std::string strName = c.pszName;
        // A folder can be removed only when it is empty, so in the last case the children go
        // before "dir".
        if (strName == "renamed")
            ASSERT_TRUE(::MoveFileA(temp.Path("dir\\b").c_str(), temp.Path("dir\\c").c_str()));
        else if (strName == "removed")
            ASSERT_TRUE(::RemoveDirectoryA(temp.Path("dir\\b").c_str()));
        else
            for (const char* psz : {"dir\\a", "dir\\b", "dir"})
                ASSERT_TRUE(::RemoveDirectoryA(temp.Path(psz).c_str()));
        // Stands in for the message a watch would send, and being sent it has done its work when
        // the call returns.
        m_pTree->SendMessage(CExtShellBase::g_nMsgUpdateItemContent,
                             reinterpret_cast<WPARAM>(m_pTree->GetWatchClient(hDir)));
        EXPECT_EQ(c.children, TreeChildTexts(*m_pTree, hDir)) << c.pszName;
        // When the folder is gone no "a" is found, and null differs from the old handle, which is
        // the false expected there.
        EXPECT_EQ(c.bKeepsA, TreeFindChild(*m_pTree, hDir, "a") == hA) << c.pszName;
    }
}

TEST_F(ShellTreeTest, DeletingTheFocusedItemFocusesItsParentAndTheLastChildClearsTheButton)
{
    test_support::TempTree temp("stree");
    ASSERT_TRUE(temp.AddFolder("p"));
    ASSERT_TRUE(temp.AddFolder("p\\c1"));
    ASSERT_TRUE(temp.AddFolder("p\\c2"));
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hP = TreeFindChild(*m_pTree, hRoot, "p");
    m_pTree->ExpandItemNotify(hP, TVE_EXPAND);
    const HTREEITEM hC1 = TreeFindChild(*m_pTree, hP, "c1");
    const HTREEITEM hC2 = TreeFindChild(*m_pTree, hP, "c2");
    m_pTree->SetFocusedItem(hC1);
    // Deletes only the item in the tree; the folder stays on the disk.
    m_pTree->DeleteItem(hC1);
    EXPECT_EQ(hP, m_pTree->GetFocusedItem());
    EXPECT_TRUE(m_pTree->IsItemSelected(hP));
    // "c2" is still there, so the parent keeps its button.
    EXPECT_EQ(1, TreeChildrenFlag(*m_pTree, hP));
    m_pTree->SetFocusedItem(hC2);
    m_pTree->DeleteItem(hC2);
    EXPECT_EQ(hP, m_pTree->GetFocusedItem());
    // The last child has gone, and the flag with it: a button that opens nothing must not remain.
    EXPECT_EQ(0, TreeChildrenFlag(*m_pTree, hP));
}

TEST_F(ShellTreeTest, TheItemToFocusAfterADeletionIsTheFirstUnselectedSiblingElseTheParent)
{
    test_support::TempTree temp("stree");
    for (const char* psz : {"a", "b", "c"})
        ASSERT_TRUE(temp.AddFolder(psz));
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    const HTREEITEM hA = TreeFindChild(*m_pTree, hRoot, "a");
    const HTREEITEM hB = TreeFindChild(*m_pTree, hRoot, "b");
    const HTREEITEM hC = TreeFindChild(*m_pTree, hRoot, "c");
    m_pTree->ModifyTreeStyle(0, CExtTreeCtrl::TreeStyleMultiSelect);
    // a and b selected, a focused: forward to c.
    m_pTree->SetFocusedItem(hA);
    m_pTree->SelectItem(hB, true);
    // Without an argument the search starts at the focused item. From "a" it passes the selected
    // "b" and stops at "c".
    EXPECT_EQ(hC, m_pTree->GetItemToFocusAfterDelete());
    // b and c selected, c focused: back to a.
    m_pTree->SetFocusedItem(hC);
    m_pTree->SelectItem(hB, true);
    EXPECT_EQ(hA, m_pTree->GetItemToFocusAfterDelete());
    // All selected: the parent.
    m_pTree->SelectItem(hA, true);
    // Started from "b" by the argument. With all three selected neither direction offers a
    // sibling, so the parent is left.
    EXPECT_EQ(hRoot, m_pTree->GetItemToFocusAfterDelete(hB));
}

// ---- icons ---------------------------------------------------------------------------------------------------

class FakeIconPlatform : public CExtShellPlatform
{
public:
    // 6.1 lies just below the version from which the shell's own overlaid icon is used, so tests
    // that change nothing get the older path.
    DWORD m_dwMajor = 6, m_dwMinor = 1;
    // Green, while the tests hand in a red icon: the colour of one pixel tells which of the two
    // was painted.
    COLORREF m_clrOverlaid = RGB(0, 255, 0);
    int m_nOverlayCalls = 0;
    void GetOsVersion(DWORD& dwMajor, DWORD& dwMinor) override
    {
        dwMajor = m_dwMajor;
        dwMinor = m_dwMinor;
    }
    HICON GetSmallIconWithOverlays(LPCITEMIDLIST) override
    {
        ++m_nOverlayCalls;
        return MakeSolidIcon(m_clrOverlaid, 32);
    }
    // Makes a square icon of one opaque colour, so that any pixel of it can be compared whatever
    // the scaling.
    static HICON MakeSolidIcon(COLORREF clr, int nSize)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = nSize;
        bmi.bmiHeader.biHeight = nSize;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HBITMAP hColor = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        auto* p = static_cast<DWORD*>(pBits);
        // A COLORREF has red in its lowest byte, a 32-bit bitmap has blue there, so the channels
        // are swapped: RGB(255, 0, 0), which is 0x000000FF, becomes 0xFFFF0000 with full alpha on
        // top.
        for (int i = 0; i < nSize * nSize; ++i)
            p[i] = 0xFF000000 | (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
        HBITMAP hMask = ::CreateBitmap(nSize, nSize, 1, 1, nullptr);
        ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
        // The system copies both bitmaps into the icon, so they are deleted right after.
        HICON hIcon = ::CreateIconIndirect(&ii);
        ::DeleteObject(hColor);
        ::DeleteObject(hMask);
        return hIcon;
    }
};

// The pixel in the middle of an icon painted over white.
COLORREF PaintIconPixel(ProbeShellTree& tree, HTREEITEM hItem, CExtCmdIcon& icon)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 16;
    bmi.bmiHeader.biHeight = 16;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    // The old bitmap is kept and selected again before the new one is deleted, since a bitmap
    // still selected into a device context cannot be deleted.
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hBitmap);
    ::PatBlt(dc.GetSafeHdc(), 0, 0, 16, 16, WHITENESS);
    // 255 asks for full opacity, so any dimming seen in the pixel comes from the item's own
    // attributes.
    tree.PaintItemIcon(hItem, dc, icon, CRect(0, 0, 16, 16), 255);
    const COLORREF clr = ::GetPixel(dc.GetSafeHdc(), 8, 8);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ::DeleteObject(hBitmap);
    return clr;
}

// Compares each channel with a tolerance of 3, which leaves room for rounding in the blending.
void ExpectNear(COLORREF clrExpected, COLORREF clr, const char* pszWhat)
{
    EXPECT_NEAR(GetRValue(clrExpected), GetRValue(clr), 3) << pszWhat;
    EXPECT_NEAR(GetGValue(clrExpected), GetGValue(clr), 3) << pszWhat;
    EXPECT_NEAR(GetBValue(clrExpected), GetBValue(clr), 3) << pszWhat;
}

// Red over white at an opacity.
COLORREF RedOverWhite(int nAlpha)
{
    const int nOther = 255 - nAlpha;
    return RGB(255, nOther, nOther);
}

TEST_F(ShellTreeTest, IconsPaintHiddenAndReadOnlyItemsWithTheirOpacities)
{
    test_support::TempTree temp("stree");
    ASSERT_TRUE(temp.AddFile("plain.txt"));
    ASSERT_TRUE(temp.AddFile("hidden.txt", "x", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(temp.AddFile("readonly.txt", "x", FILE_ATTRIBUTE_READONLY));
    FakeIconPlatform platform;
    // Puts the fake in place of the platform service until the end of the scope, so the version
    // and the shell's icons do not depend on the machine.
    CExtServices::Scope<CExtShellPlatform> scope(&platform);
    m_pTree->SetFillOption(true, false);
    // Set before the fill, or hidden.txt would have no item to paint.
    m_pTree->SetShownAttributes(m_pTree->GetShownAttributes() | SFGAO_HIDDEN);
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    CExtCmdIcon red;
    red.AssignFromHICON(FakeIconPlatform::MakeSolidIcon(RGB(255, 0, 0), 16), false);
    struct Case
    {
        const char* pszName;
        int nAlpha;
    };
    for (const Case& c : {Case{"plain.txt", 255}, Case{"hidden.txt", 0x48}, Case{"readonly.txt", 0x90}})
    {
        const HTREEITEM hItem = TreeFindChild(*m_pTree, hRoot, c.pszName);
        ASSERT_NE(nullptr, hItem) << c.pszName;
        ExpectNear(RedOverWhite(c.nAlpha), PaintIconPixel(*m_pTree, hItem, red), c.pszName);
    }
    // Both opacities 255: no dimming at all.
    m_pTree->SetHiddenAlpha(255);
    // Shows that the opacities are read when an item is painted: the tree is not filled again
    // between the two checks.
    m_pTree->SetReadOnlyAlpha(255);
    ExpectNear(RGB(255, 0, 0), PaintIconPixel(*m_pTree, TreeFindChild(*m_pTree, hRoot, "hidden.txt"), red), "255");
    ::SetFileAttributesA(temp.Path("readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ShellTreeTest, FromVersionSixTwoTheShellsOverlaidIconIsPaintedBeforeItTheGivenOne)
{
    test_support::TempTree temp("stree");
    ASSERT_TRUE(temp.AddFolder("x"));
    FakeIconPlatform platform;
    CExtServices::Scope<CExtShellPlatform> scope(&platform);
    CreateTree();
    const HTREEITEM hX = TreeFindChild(*m_pTree, RootAt(temp.Root()), "x");
    ASSERT_NE(nullptr, hX);
    CExtCmdIcon red;
    red.AssignFromHICON(FakeIconPlatform::MakeSolidIcon(RGB(255, 0, 0), 16), false);
    struct Case
    {
        DWORD dwMajor, dwMinor;
        bool bOverlaid;
    };
    // 10.0 has a minor version below 2 and still takes the shell's icon.
    for (const Case& c : {Case{6, 1, false}, Case{6, 2, true}, Case{10, 0, true}, Case{5, 1, false}})
    {
        // Changed between paints of the same item, so the tree has to ask for the version at each
        // paint.
        platform.m_dwMajor = c.dwMajor;
        platform.m_dwMinor = c.dwMinor;
        platform.m_nOverlayCalls = 0;
        const COLORREF clr = PaintIconPixel(*m_pTree, hX, red);
        ExpectNear(c.bOverlaid ? RGB(0, 255, 0) : RGB(255, 0, 0), clr, "version");
        // One call for each paint on the new path and none on the old one, where the icon passed
        // in is used.
        EXPECT_EQ(c.bOverlaid ? 1 : 0, platform.m_nOverlayCalls) << c.dwMajor << "." << c.dwMinor;
    }
}

TEST_F(ShellTreeTest, BeforeVersionSixTwoTheLinkOverlayIsPaintedOverTheIcon)
{
    test_support::TempTree temp("stree");
    ASSERT_TRUE(temp.AddFile("plain.txt"));
    {
        // The shortcut is written and both interfaces are released in this block, before the tree
        // reads the folder.
        IShellLinkA* pLink = nullptr;
        ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                                 reinterpret_cast<void**>(&pLink))));
        pLink->SetPath(temp.Path("plain.txt").c_str());
        IPersistFile* pFile = nullptr;
        ASSERT_TRUE(SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile))));
        // IPersistFile takes wide paths only, so the temporary path is converted first.
        WCHAR wszPath[MAX_PATH] = {};
        ::MultiByteToWideChar(CP_ACP, 0, temp.Path("link.lnk").c_str(), -1, wszPath, MAX_PATH);
        EXPECT_TRUE(SUCCEEDED(pFile->Save(wszPath, TRUE)));
        pFile->Release();
        pLink->Release();
    }
    FakeIconPlatform platform;
    CExtServices::Scope<CExtShellPlatform> scope(&platform);
    m_pTree->SetFillOption(true, false);
    CreateTree();
    const HTREEITEM hRoot = RootAt(temp.Root());
    // The shortcut shows without its extension. Injected overlays: blue for links (the share overlay kept, or
    // yellow), put back afterwards.
    CExtCmdIcon& link = CExtShellBase::GetOverlayIcon(CExtShellBase::__OVERLAY_LINK, true);
    // References to icons that all shell controls share, not copies. What the test puts in stays
    // there until it is put back.
    CExtCmdIcon& share = CExtShellBase::GetOverlayIcon(CExtShellBase::__OVERLAY_SHARE, true);
    // Copies of the present content, taken before anything is replaced.
    const CExtCmdIcon savedLink(link), savedShare(share);
    link.AssignFromHICON(FakeIconPlatform::MakeSolidIcon(RGB(0, 0, 255), 16), false);
    // Yellow differs from both the red icon and the blue link, so a share overlay painted by
    // mistake would show in the pixel.
    if (share.IsEmpty())
        share.AssignFromHICON(FakeIconPlatform::MakeSolidIcon(RGB(255, 255, 0), 16), false);
    CExtCmdIcon red;
    red.AssignFromHICON(FakeIconPlatform::MakeSolidIcon(RGB(255, 0, 0), 16), false);
    struct Case
    {
        const char* pszName;
        COLORREF clr;
    };
    // The blue overlay fills its whole square and covers the red in the middle. The plain file
    // shows that the overlay goes to links only.
    for (const Case& c : {Case{"link", RGB(0, 0, 255)}, Case{"plain.txt", RGB(255, 0, 0)}})
    {
        const HTREEITEM hItem = TreeFindChild(*m_pTree, hRoot, c.pszName);
        ASSERT_NE(nullptr, hItem) << c.pszName;
        ExpectNear(c.clr, PaintIconPixel(*m_pTree, hItem, red), c.pszName);
    }
    EXPECT_EQ(0, platform.m_nOverlayCalls);
    // Without this, later tests in the same process would paint with the coloured squares.
    link = savedLink;
    share = savedShare;
}

// ---- the scroll-bar wrapper --------------------------------------------------------------------------------

TEST_F(ShellTreeTest, TheScrollBarWrapperSetsUpAfterTheTreeAndResetsBeforeItsCleanUp)
{
    // The tree inside the wrapper runs through creation, a fill and destruction, to show that the
    // wrapper leaves the tree's own set-up and clean-up working.
    CExtNCSB<CExtShellTreeCtrl> wrapper;
    EXPECT_FALSE(wrapper.UsesOuterContainer());
    ASSERT_TRUE(wrapper.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200),
                               CWnd::FromHandle(m_pParent->hwnd()), 101));
    // The tree's own set-up ran: the desktop record of TVI_ROOT and the key
    // hook are there.
    EXPECT_NE(nullptr, wrapper.GetItemData(TVI_ROOT));
    EXPECT_TRUE(wrapper.IsHooked(CExtHookSpy::HSF_KEYBOARD));
    // The root item appears with the first refresh; creation alone makes only the record of
    // TVI_ROOT.
    wrapper.RefreshRoot();
    EXPECT_NE(nullptr, wrapper.GetRootItem());
    // Destroyed explicitly while the object lives on, so that the state left behind can be read.
    wrapper.DestroyWindow();
    EXPECT_TRUE(wrapper.IsDetached());
    // A hook that stayed on would go on sending keys to a tree without a window.
    EXPECT_FALSE(wrapper.IsHooked(CExtHookSpy::HSF_KEYBOARD));
    EXPECT_EQ(nullptr, wrapper.GetItemData(TVI_ROOT));
}

} // namespace
