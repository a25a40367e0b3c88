// Popup menu: the item records built from a menu resource, a command tree,
// the recent-file list and the MDI window list; the item API; the layout
// geometry, the hit test and scrolling at the work area's edge.
#include <gtest/gtest.h>

#include "toolkit/base/resource_manager.h"

#include "popup_menu_test_res.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// MFC expects one global application object. The tests also need it to carry the recent-file list
// that the menus expand.
class CMenuTestApp : public CWinApp
{
public:
    CMenuTestApp() : CWinApp("toolkit_menu_tests") {}
};
CMenuTestApp theApp;

constexpr char kProfile[] = "menu_tests";

// A theme with fixed menu metrics.
class CTestMenuTheme : public CExtPaintManager
{
public:
    // Left 3, top 2, right 3, bottom 2. The pixel values expected in the layout tests are built on
    // these and on the heights below, so a change here shifts them all.
    void GetPopupMenuBorderMetrics(RECT& rc, CObject*, LPARAM) override { rc = {3, 2, 3, 2}; }
    int GetMenuSeparatorHeight() const override { return 6; }
    int GetMenuExpandButtonHeight() override { return 16; }
    int GetMenuTearOffCaptionHeight() override { return 8; }
    int GetMenuPopupArrowWidth() override { return 16; }
    // Unscaled, so that the expected pixel values hold at any display DPI.
    int UiScale(int nValue, int) const override { return nValue; }
};

// One theme shared by all test menus, built on first use and kept until the process ends, so it
// outlives every menu that points to it.
CTestMenuTheme& TestTheme()
{
    static CTestMenuTheme s_theme;
    return s_theme;
}

// A menu measured with the test theme.
class CTestMenu : public CExtPopupMenuWnd
{
public:
    CExtPaintManager* GetPaintManager() override { return &TestTheme(); }
};

// Gives EXPECT_EQ a type that compares and prints the characters instead of a pointer.
std::string Str(const CString& s)
{
    return std::string(static_cast<LPCTSTR>(s));
}

// The width DrawText gives a one-line text in the default GUI font.
int TextWidth(const char* text)
{
    // DT_CALCRECT only measures, so drawing to the screen DC leaves no mark. DT_NOPREFIX counts an
    // ampersand as an ordinary character, so callers pass the text without its mnemonic mark.
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hDC, text, -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return rc.right - rc.left;
}

// Binds a hidden-state-free owner window to the command profile for each test and undoes the
// global changes afterwards: the expanding flag, the binding and the application's recent-file
// list.
class PopupMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every item shown, as the client sets it at start-up.
        CExtPopupMenuWnd::g_bMenuExpanding = false;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_owner.hwnd()));
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::g_bMenuExpanding = true;
        g_CmdManager->UnbindWindowFromProfile(m_owner.hwnd(), true);
        // The list is created by the recent-file test alone; for the others this deletes null. The
        // pointer is cleared because the application object outlives the test and the next menu
        // build would read it.
        delete theApp.m_pRecentFileList;
        theApp.m_pRecentFileList = nullptr;
    }
    // The first popup of the test menu resource, its default item set.
    HMENU LoadTestMenu()
    {
        // The caller owns the returned menu and must destroy it. FALSE in the next call picks the
        // default item by command id, not by position.
        HMENU hMenu = ::LoadMenuA(::GetModuleHandle(nullptr), MAKEINTRESOURCEA(IDR_MENU_TEST));
        ::SetMenuDefaultItem(::GetSubMenu(hMenu, 0), ID_T_DEFAULT, FALSE);
        return hMenu;
    }

    test_support::TestWindow m_owner{200, 100, false};
};

// What one item is expected to hold. The position is the item's place in its source, not in the
// built menu, so a gap in the numbers shows where an entry was dropped.
struct ItemRow
{
    UINT cmd;
    const char* text;
    const char* accel;
    char mnemonic;
    int position;
    bool enabled, checked, bold;
};

void ExpectItems(CExtPopupMenuWnd& menu, const std::vector<ItemRow>& rows)
{
    // A wrong count ends this helper at once, which keeps the index into rows in range. It ends
    // only the helper: the calling test goes on.
    ASSERT_EQ(static_cast<int>(rows.size()), menu.ItemGetCount());
    for (int i = 0; i < menu.ItemGetCount(); ++i)
    {
        const ItemRow& r = rows[static_cast<size_t>(i)];
        const CExtPopupMenuWnd::MENUITEMDATA& item = menu.ItemGetAt(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(r.cmd, menu.ItemGetCmdId(i));
        EXPECT_EQ(r.text, Str(menu.ItemGetText(i)));
        EXPECT_EQ(r.accel, Str(menu.ItemGetAccelText(i)));
        EXPECT_EQ(r.mnemonic, item.GetAccelChar());
        EXPECT_EQ(r.position, item.m_nItemIndex);
        EXPECT_EQ(r.enabled, menu.ItemIsEnabled(i));
        EXPECT_EQ(r.checked, item.IsChecked());
        EXPECT_EQ(r.bold, menu.ItemIsBold(i));
        // Compares addresses: each item must point back to the very menu that holds it.
        EXPECT_EQ(&menu, item.m_pOwner);
    }
}

// The command id that stands for a sub-menu item, both when inserting one and when reading it
// back.
constexpr UINT kPopup = static_cast<UINT>(-1);

TEST_F(PopupMenuTest, BuildsItemRecordsFromAMenuResource)
{
    HMENU hMenu = LoadTestMenu();
    // Both builds read the same resource. Standalone keeps the state written there, so Salvar is
    // checked and Sair disabled; bound takes it from the commands, so Salvar is unchecked and Sair
    // enabled.
    for (bool bStandalone : {true, false})
    {
        SCOPED_TRACE(bStandalone ? "standalone" : "bound");
        CTestMenu menu;
        ASSERT_TRUE(menu.BuildFromHMenu(m_owner.hwnd(), hMenu, true, true, bStandalone));
        EXPECT_TRUE(menu.IsTopLevel());
        // Runs of separators collapse; the recent-file placeholder is not
        // copied; a bound command's state comes from its command.
        ExpectItems(menu, {
                              {ID_T_OPEN, "&Abrir", "Ctrl+O", 'A', 0, true, false, false},
                              {0, "", "", 0, 1, false, false, false},
                              {ID_T_SAVE, "&Salvar", "", 'S', 3, true, bStandalone, false},
                              {ID_T_EXIT, "Sai&r", "", 'R', 4, !bStandalone, false, false},
                              {kPopup, "&Mais", "", 'M', 5, true, false, false},
                              {0, "", "", 0, 7, false, false, false},
                              {ID_T_DEFAULT, "&Geral", "", 'G', 8, true, false, true},
                          });
        EXPECT_EQ(bStandalone, menu.ItemGetAt(0).IsNoCmdUI());
        // Index 6 is ID_T_DEFAULT, which LoadTestMenu made the default. Its row above also expects
        // it to be bold.
        EXPECT_TRUE(menu.ItemIsDefault(6));
        // The sub-menu hangs on item 4, points back to its parent and takes over the parent's
        // command receiver, so its commands reach the same window.
        CExtPopupMenuWnd* pSub = menu.ItemGetSubMenu(4);
        ASSERT_NE(nullptr, pSub);
        EXPECT_FALSE(pSub->IsTopLevel());
        EXPECT_EQ(&menu, pSub->GetParentMenuWnd());
        EXPECT_EQ(m_owner.hwnd(), pSub->GetCmdReceiverHwnd());
        ASSERT_EQ(1, pSub->ItemGetCount());
        EXPECT_EQ("&Lance", Str(pSub->ItemGetText(0)));
        EXPECT_EQ(4, menu.ItemFindBySubMenu(pSub));
    }
    EXPECT_NE(nullptr, g_CmdManager->FindCommand(kProfile, ID_T_BID)) << "a bound build imports the commands";
    ::DestroyMenu(hMenu);

    CTestMenu menu;
    // Holds a plain command and no popup, so a build that is told to descend into the first
    // sub-menu finds none and fails.
    HMENU hFlat = ::CreatePopupMenu();
    ::AppendMenuA(hFlat, MF_STRING, ID_T_OPEN, "x");
    EXPECT_FALSE(menu.BuildFromHMenu(m_owner.hwnd(), hFlat, true, true, true)) << "no first sub-menu";
    EXPECT_FALSE(menu.BuildFromHMenu(m_owner.hwnd(), nullptr, false, true, true));
    ::DestroyMenu(hFlat);
    EXPECT_FALSE(menu.LoadMenuResource(m_owner.hwnd(), 4242));
}

// What an item tip says: nothing for separators and sub-menus, the item's
// own text first, the platform's prompt for a system command (up to its last
// line feed), else the command's status text.
TEST_F(PopupMenuTest, ItemTipTexts)
{
    CTestMenu menu;
    menu.SetCmdReceiverHwnd(m_owner.hwnd());
    CExtCmdItem* pSave = g_CmdManager->AllocCommand(kProfile, ID_T_SAVE);
    ASSERT_NE(nullptr, pSave);
    // The item's menu text and the command's status text differ, so a tip taken from the wrong
    // field would show.
    pSave->m_sMenuText = "&Salvar";
    pSave->m_sTipStatus = "Salva o lance";
    CExtCmdItem* pClose = g_CmdManager->AllocCommand(kProfile, SC_CLOSE);
    ASSERT_NE(nullptr, pClose);
    pClose->m_sMenuText = "&Fechar";
    // Must not appear in any tip: for a system command the platform's prompt goes before the
    // command's own status text.
    pClose->m_sTipStatus = "status of close";
    ASSERT_TRUE(menu.ItemInsert(ID_T_SAVE));
    ASSERT_TRUE(menu.ItemInsert(SC_CLOSE));
    ASSERT_TRUE(menu.ItemInsert(0));
    ASSERT_TRUE(menu.ItemInsert(kPopup, -1, "&Mais"));
    ASSERT_TRUE(menu.ItemInsert(ID_T_SAVE));
    // The same command as item 0, now with a text of its own. Item 0 must still give the command's
    // status text, which shows that the tip text belongs to the item and not to the command.
    menu.ItemGetAt(4).SetTipText("Texto do item");
    CString sClosePrompt;
    // The prompt is read from the resources instead of being written out here, so the comparison
    // holds whatever its wording.
    ASSERT_TRUE(g_ResourceManager->LoadString(sClosePrompt, 0xEF06));
    // In item order: the command's status text, the system prompt, the separator, the sub-menu,
    // the item's own text.
    const char* arrExpected[] = {"Salva o lance", sClosePrompt, "", "", "Texto do item"};
    for (int i = 0; i < 5; ++i)
    {
        CString sTip;
        menu.ItemGetAt(i).GetTipText(sTip);
        EXPECT_EQ(std::string(arrExpected[i]), Str(sTip)) << "item " << i;
    }
}

TEST_F(PopupMenuTest, RemovingAllItemsDestroysTheSubMenus)
{
    // The list covers every live menu in the process, so the test counts from what it finds and
    // not from zero.
    const size_t nBefore = CExtPopupMenuWnd::GetAllMenus().size();
    // On the heap, so that the menu can be deleted inside the test and the count checked after its
    // destructor.
    auto* pMenu = new CTestMenu;
    ASSERT_TRUE(pMenu->LoadMenuResource(m_owner.hwnd(), IDR_MENU_TEST, true, true));
    EXPECT_EQ(nBefore + 2, CExtPopupMenuWnd::GetAllMenus().size()) << "the menu and its sub-menu";
    // A null argument empties the menu and still answers true. The sub-menu object goes with its
    // item, while the menu object itself stays, hence one above the start.
    EXPECT_TRUE(pMenu->UpdateFromMenu(nullptr));
    EXPECT_EQ(0, pMenu->ItemGetCount());
    EXPECT_EQ(nBefore + 1, CExtPopupMenuWnd::GetAllMenus().size());
    // Index -1 stands for all items, and an empty menu is no error.
    EXPECT_TRUE(pMenu->ItemRemove(-1)) << "removing all from an empty menu";
    delete pMenu;
    EXPECT_EQ(nBefore, CExtPopupMenuWnd::GetAllMenus().size());
}

TEST_F(PopupMenuTest, RecentFilesExpandInPlaceOfThePlaceholder)
{
    // The files are placed in the current directory, and the items are expected to show bare
    // names: the full path of doc1.lei becomes "&1 doc1.lei".
    char szDir[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, szDir);
    // Room for twelve entries, all filled below. TearDown deletes the list, so an early exit from
    // a failed ASSERT does not leave it to the next test.
    theApp.m_pRecentFileList = new CRecentFileList(0, "Recent", "File%d", 12);
    for (int n = 1; n <= 12; ++n)
    {
        CString sPath;
        sPath.Format("%s\\doc%d.lei", szDir, n);
        (*theApp.m_pRecentFileList)[n - 1] = sPath;
    }
    (*theApp.m_pRecentFileList)[6] = ""; // an empty entry is skipped
    HMENU hMenu = LoadTestMenu();
    CTestMenu menu;
    // A bound build, since the tool and status texts checked below are looked up in the command
    // profile.
    ASSERT_TRUE(menu.BuildFromHMenu(m_owner.hwnd(), hMenu, true, true, false));
    ::DestroyMenu(hMenu);
    struct Row
    {
        int n;
        const char* text;
        char mnemonic;
    };
    // Up to 9 the digit itself is the mnemonic; from 10 on it is the last digit, as in "1&0". The
    // sample includes file 9 to show that numbers are not closed up after the empty entry 7.
    const Row rows[] = {{1, "&1 doc1.lei", '1'},
                        {3, "&3 doc3.lei", '3'},
                        {9, "&9 doc9.lei", '9'},
                        {10, "1&0 doc10.lei", '0'},
                        {12, "1&2 doc12.lei", '2'}};
    // Items 0..4 as built, then the entries from index 5 on.
    ASSERT_EQ(5 + 11 + 2, menu.ItemGetCount());
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.n);
        // Looked up by id, because the skipped entry moves the later ones up: files 1 to 6 sit at
        // 5 to 10, file 8 at 11 and file 9 at 12. The ids keep their numbers, so file 9 is 0xE10F
        // + 9 = 0xE118.
        const int i = menu.ItemFindByCmdId(0xE10F + static_cast<UINT>(r.n));
        ASSERT_GE(i, 5);
        EXPECT_EQ(r.text, Str(menu.ItemGetText(i)));
        EXPECT_EQ(r.mnemonic, menu.ItemGetAt(i).GetAccelChar());
        const CExtCmdItem* pCmd = g_CmdManager->FindCommand(kProfile, 0xE10F + static_cast<UINT>(r.n));
        ASSERT_NE(nullptr, pCmd);
        CString sTool, sTip;
        sTool.Format("Recent file %d", r.n);
        sTip.Format("Recent file %d (\"doc%d.lei\")", r.n, r.n);
        EXPECT_EQ(Str(sTool), Str(pCmd->m_sToolbarText));
        EXPECT_EQ(Str(sTip), Str(pCmd->m_sTipTool));
        EXPECT_EQ(Str(sTip), Str(pCmd->m_sTipStatus));
    }
    EXPECT_EQ(-1, menu.ItemFindByCmdId(0xE10F + 7)) << "the empty entry";
    EXPECT_EQ(0xE110u, menu.ItemGetCmdId(5)) << "the first entry where the placeholder was";
    // The separator of the resource follows the entries: none is added.
    EXPECT_TRUE(menu.ItemGetAt(16).IsSeparator());
    // Eleven entries fill the indexes 5 to 15, which puts the separator at 16 and this item at 17.
    EXPECT_EQ(ID_T_DEFAULT, menu.ItemGetCmdId(17));
}

// A command-tree node with a helper that appends children.
class CTestNode : public CExtCustomizeCmdTreeNode
{
public:
    CTestNode(UINT nCmdID, DWORD dwFlags, const char* text)
        : CExtCustomizeCmdTreeNode(nCmdID, nCmdID, nullptr, dwFlags, nullptr, text)
    {}
    // Creates the child with new and hands it to this node. Returning it lets the caller add
    // children below it, as the test does for its sub-menu.
    CTestNode* Add(UINT nCmdID, DWORD dwFlags = 0, const char* text = "")
    {
        auto* pChild = new CTestNode(nCmdID, dwFlags, text);
        InsertNode(nullptr, pChild);
        return pChild;
    }
};

TEST_F(PopupMenuTest, BuildsFromCommandTreeNodes)
{
    CExtCmdItem* pOpen = g_CmdManager->AllocCommand(kProfile, ID_T_OPEN);
    ASSERT_NE(nullptr, pOpen);
    // The nodes carry no accelerator text, so the "Ctrl+O" expected below can only come from this
    // command.
    pOpen->m_sAccelText = "Ctrl+O";
    // The menu keeps pointers to the nodes, so the tree is declared before the menu and outlives
    // it.
    CTestNode root(0, CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_POPUP, "raiz");
    root.Add(ID_T_OPEN, 0, "&Abrir");
    root.Add(0);                    // a separator node
    root.Add(ID_T_MRU_PLACEHOLDER); // with an empty list: nothing
    root.Add(0);                    // would double the separator: removed
    root.Add(ID_T_SAVE, CExtCustomizeCmdTreeNode::__ECTN_HIDDEN, "&Oculto");
    // The group start asks for a separator in front, but one is there already, so no second one
    // may appear.
    root.Add(ID_T_EXIT, CExtCustomizeCmdTreeNode::__ECTN_GROUP_START | CExtCustomizeCmdTreeNode::__ECTN_BOLD_IN_MENU,
             "Sai&r");
    CTestNode* pMore = root.Add(0, CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_POPUP, "&Mais");
    pMore->Add(ID_T_BID, 0, "&Lance");

    CTestMenu menu;
    ASSERT_TRUE(menu.BuildFromCommandNode(m_owner.hwnd(), &root));
    EXPECT_EQ(&root, menu.GetCmdNode());
    // The positions are the node indexes: 0 and 1, then 5 and 6. Nodes 2 to 4 are the empty
    // recent-file list, the doubled separator and the hidden command, which leave no item.
    ExpectItems(menu, {
                          {ID_T_OPEN, "&Abrir", "Ctrl+O", 'A', 0, true, false, false},
                          {0, "", "", 0, 1, false, false, false},
                          {ID_T_EXIT, "Sai&r", "", 'R', 5, true, false, true},
                          {kPopup, "&Mais", "", 'M', 6, true, false, false},
                      });
    CExtPopupMenuWnd* pSub = menu.ItemGetSubMenu(3);
    ASSERT_NE(nullptr, pSub);
    EXPECT_EQ(pMore, pSub->GetCmdNode());
    ASSERT_EQ(1, pSub->ItemGetCount());
    EXPECT_EQ("&Lance", Str(pSub->ItemGetText(0)));
    // The item refers to the tree's own node, not to a copy.
    EXPECT_EQ(menu.ItemGetAt(0).GetCmdNode(), root.ElementAt(0));
}

TEST_F(PopupMenuTest, MdiWindowListNumbersTheVisibleChildren)
{
    // An MFC frame window deletes its object when its window is destroyed, so the test ends with
    // DestroyWindow and never deletes it.
    auto* pFrame = new CMDIFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MDI_TEST, WS_OVERLAPPEDWINDOW));
    ASSERT_TRUE(g_CmdManager->BindWindowToProfile(kProfile, pFrame->m_hWnd));
    pFrame->ShowWindow(SW_SHOWNA);
    // One menu handle shared by all twelve children. It has to stay valid until the frame and its
    // children are gone, so it is destroyed last.
    HMENU hChildMenu = ::LoadMenuA(::GetModuleHandle(nullptr), MAKEINTRESOURCEA(IDR_MDI_TEST));
    std::vector<HWND> children;
    for (int n = 1; n <= 12; ++n)
    {
        CMDIChildWnd* pChild = pFrame->CreateNewChild(RUNTIME_CLASS(CMDIChildWnd), IDR_MDI_TEST, hChildMenu);
        ASSERT_NE(nullptr, pChild);
        CString s;
        s.Format("Doc %d", n);
        pChild->SetWindowText(s);
        children.push_back(pChild->m_hWnd);
    }
    ::ShowWindow(children[1], SW_HIDE); // a hidden child gets no entry
    // Makes "Doc 3" the active child, the one entry that must come out checked.
    pFrame->MDIActivate(CWnd::FromHandle(children[2]));

    CTestMenu menu;
    menu.SetCmdReceiverHwnd(pFrame->m_hWnd);
    // An item already present, so that the list must be added after it, behind a separator.
    ASSERT_TRUE(menu.ItemInsertSpecial(ID_T_OPEN, -1, "&Cascata"));
    ASSERT_TRUE(menu.UpdateMdiWindowsList());
    // The item, a separator, nine numbered children, a separator, More Windows.
    ASSERT_EQ(1 + 1 + 9 + 1 + 1, menu.ItemGetCount());
    EXPECT_TRUE(menu.ItemGetAt(1).IsSeparator());
    // Index of the checked entry, -1 until one is found. It catches both a second checked entry
    // and none at all.
    int nActive = -1;
    for (int k = 0; k < 9; ++k)
    {
        const int i = 2 + k;
        // The entry's command id is also the child's window id in the MDI client, which lets the
        // test find the window behind each entry.
        const UINT nID = menu.ItemGetCmdId(i);
        HWND hChild = ::GetDlgItem(pFrame->m_hWndMDIClient, static_cast<int>(nID));
        ASSERT_NE(nullptr, hChild);
        char title[32];
        ::GetWindowTextA(hChild, title, sizeof title);
        // The title is read from the window found above, so the test relies on no order of the
        // children, only on the numbering: k = 0 gives "&1", k = 8 gives "&9".
        CString sExpected;
        sExpected.Format("&%d %s", k + 1, title);
        EXPECT_EQ(Str(sExpected), Str(menu.ItemGetText(i)));
        const CExtCmdItem* pCmd = g_CmdManager->FindCommand(kProfile, nID);
        ASSERT_NE(nullptr, pCmd);
        CString sTip;
        sTip.Format("Document \"%s\"", title);
        EXPECT_EQ(Str(sTip), Str(pCmd->m_sTipStatus));
        EXPECT_NE(children[1], hChild);
        if (menu.ItemGetAt(i).IsChecked())
        {
            EXPECT_TRUE(menu.ItemGetAt(i).IsRadio());
            EXPECT_EQ(-1, nActive) << "one active child";
            nActive = i;
            EXPECT_EQ(children[2], hChild);
        }
    }
    // Only nine of the eleven visible children are listed, and the active one must be among them.
    EXPECT_NE(-1, nActive);
    EXPECT_TRUE(menu.ItemGetAt(11).IsSeparator());
    EXPECT_EQ(CExtPopupMenuWnd::ID_MDI_MORE_WINDOWS, menu.ItemGetCmdId(12));
    EXPECT_EQ("More Windows", Str(menu.ItemGetText(12)));

    CTestMenu lone;
    // The owner is a plain window, so there is no MDI client whose children could be listed.
    lone.SetCmdReceiverHwnd(m_owner.hwnd());
    EXPECT_FALSE(lone.UpdateMdiWindowsList()) << "no MDI frame";
    // The binding is taken off while the window handle is still valid.
    g_CmdManager->UnbindWindowFromProfile(pFrame->m_hWnd);
    pFrame->DestroyWindow();
    ::DestroyMenu(hChildMenu);
}

TEST_F(PopupMenuTest, ItemApi)
{
    CTestMenu menu;
    menu.SetCmdReceiverHwnd(m_owner.hwnd());
    EXPECT_EQ(0, menu.ItemGetCount());
    // On an index out of range these calls answer with 0, an empty icon or false, while
    // ItemIsDisplayed throws.
    EXPECT_EQ(0u, menu.ItemGetCmdId(0));
    EXPECT_TRUE(menu.ItemGetIcon(0).IsEmpty());
    EXPECT_FALSE(menu.ItemSetText(0, "x"));
    EXPECT_ANY_THROW(menu.ItemIsDisplayed(0));

    CExtCmdItem* pCmd = g_CmdManager->AllocCommand(kProfile, ID_T_SAVE);
    ASSERT_NE(nullptr, pCmd);
    pCmd->m_sMenuText = "&Salvar";
    pCmd->m_sAccelText = "Ctrl+S";
    EXPECT_FALSE(menu.ItemInsert(40999)) << "unknown to the profile";
    EXPECT_TRUE(menu.ItemInsert(ID_T_SAVE, 0));
    // The menu holds one item here, so index 2 is refused and index 1 is the last one allowed.
    EXPECT_FALSE(menu.ItemInsert(0, 2)) << "count + 1";
    EXPECT_TRUE(menu.ItemInsert(0, 1)) << "at the count: appends";
    EXPECT_TRUE(menu.ItemInsertSpecial(ID_T_OPEN, -1, "Open\tCtrl+O"));
    // Setting a text with a tab splits it: the part before becomes the item text and the part
    // after the accelerator text.
    EXPECT_TRUE(menu.ItemSetText(2, "Open\tCtrl+O"));
    EXPECT_EQ("Open", Str(menu.ItemGetText(2)));
    EXPECT_EQ("Ctrl+O", Str(menu.ItemGetAccelText(2)));
    EXPECT_EQ("", Str(menu.ItemGetText(1))) << "a separator";
    EXPECT_TRUE(menu.ItemInsert(kPopup, -1, "&Mais"));
    CExtPopupMenuWnd* pSub = menu.ItemGetSubMenu(3);
    ASSERT_NE(nullptr, pSub);
    // Gives the sub-menu a sub-menu of its own; the command target test further down needs this
    // second level.
    EXPECT_TRUE(pSub->ItemInsert(kPopup, -1, "&Fundo"));

    // Mnemonics: E&xit has X, a trailing "&" has none, "&&" takes the second.
    struct MnemonicRow
    {
        const char* text;
        char mnemonic;
    };
    for (const MnemonicRow& r : {MnemonicRow{"E&xit", 'X'}, MnemonicRow{"Fim&", 0}, MnemonicRow{"A&&B", '&'}})
    {
        menu.ItemSetText(2, r.text);
        EXPECT_EQ(r.mnemonic, menu.ItemGetAt(2).GetAccelChar()) << r.text;
    }
    // Now items 0 and 2 both answer to S, which the searches below need. The search starts behind
    // the given index and goes round: from 0 it reaches 2, from 2 it comes back to 0.
    menu.ItemSetText(2, "&Salvar como");
    EXPECT_EQ(2, menu.ItemFindByMnemonic('s', 0)) << "never startAfter itself";
    EXPECT_EQ(0, menu.ItemFindByMnemonic('s', 2));
    EXPECT_EQ(0, menu.ItemFindByMnemonic('s', 2, false)) << "the second pass runs without wrap too";
    // Leaves item 0 as the only match for S. From 1 the search passes over 2 and wraps to 0; from
    // 0 the start itself does not count and nothing is found.
    menu.ItemEnable(2, false);
    EXPECT_EQ(0, menu.ItemFindByMnemonic('S', 1)) << "skips a disabled command";
    EXPECT_EQ(-1, menu.ItemFindByMnemonic('S', 0)) << "the only other match is startAfter";
    EXPECT_EQ(3, menu.ItemFindByMnemonic('m'));
    EXPECT_EQ(-1, menu.ItemFindByMnemonic('q'));
    EXPECT_EQ(0, menu.ItemFindByText("&Salvar", 2)) << "wraps round to before startAfter";
    EXPECT_EQ(-1, menu.ItemFindByText(""));

    // Command targets: the first sub-menu level changes, a deeper one not.
    test_support::TestWindow other(50, 50, false);
    pSub->ItemInsertSpecial(ID_T_BID, -1, "&Lance");
    CExtPopupMenuWnd* pDeep = pSub->ItemGetSubMenu(0);
    ASSERT_NE(nullptr, pDeep);
    pDeep->ItemInsertSpecial(ID_T_BID, -1, "&Lance");
    // The flag false stops the change at the first sub-menu level. The item in pDeep therefore
    // keeps the owner, which it had received when it was inserted.
    menu.SetCmdTargetForItems(other.hwnd(), false);
    EXPECT_EQ(other.hwnd(), menu.ItemGetAt(0).m_hWndSpecCmdReceiver);
    EXPECT_EQ(other.hwnd(), pSub->ItemGetAt(1).m_hWndSpecCmdReceiver);
    EXPECT_EQ(m_owner.hwnd(), pDeep->ItemGetAt(0).m_hWndSpecCmdReceiver);

    // Exporting: the accelerator follows a tab; the sub-menu comes along.
    HMENU hExport = menu.ExportToHMenu(true);
    ASSERT_NE(nullptr, hExport);
    char text[64];
    ::GetMenuStringA(hExport, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("&Salvar\tCtrl+S", text);
    EXPECT_EQ(ID_T_SAVE, ::GetMenuItemID(hExport, 0));
    EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), ::GetMenuState(hExport, 1, MF_BYPOSITION) & MF_SEPARATOR);
    // Item 3 is the sub-menu, with "&Fundo" and "&Lance" in it. Its handle belongs to hExport, and
    // destroying that menu destroys this one too, so it must not be destroyed on its own.
    HMENU hSubExport = ::GetSubMenu(hExport, 3);
    ASSERT_NE(nullptr, hSubExport);
    EXPECT_EQ(2, ::GetMenuItemCount(hSubExport));
    ::DestroyMenu(hExport);

    // Margins -1: outer size is width + 2 by height + 1.
    const CExtPopupMenuWnd::MENUITEMDATA& item = menu.ItemGetAt(0);
    EXPECT_EQ(CSize(item.m_nWidth + 2, item.m_nHeight + 1), item.GetOuterSize());

    // The menu is now separator, Salvar, separator, Salvar como, Mais. Removing the two separators
    // leaves three items, so index 2 can be removed once and is out of range the second time.
    EXPECT_TRUE(menu.ItemInsert(0, 0));
    EXPECT_EQ(2, menu.ItemRemoveSeparators());
    EXPECT_EQ(3, menu.ItemGetCount());
    EXPECT_TRUE(menu.ItemRemove(2));
    EXPECT_FALSE(menu.ItemRemove(2));
}

// ---------------------------------------------------------------------------
// Layout

class PopupMenuLayoutTest : public PopupMenuTest
{
protected:
    void SetUp() override
    {
        PopupMenuTest::SetUp();
        m_menu.SetCmdReceiverHwnd(m_owner.hwnd());
        ASSERT_TRUE(m_menu.ItemInsertSpecial(ID_T_OPEN, -1, "&Dois"));
        // The same text as the first item, so that the difference in width between the two is the
        // accelerator's alone.
        ASSERT_TRUE(m_menu.ItemInsertSpecial(ID_T_SAVE, -1, "&Dois", "Ctrl+D"));
        // Command id 0 makes this a separator.
        ASSERT_TRUE(m_menu.ItemInsertSpecial(0, -1, nullptr));
        CExtCmdIcon icon;
        HDC hDC = ::GetDC(nullptr);
        ASSERT_TRUE(icon.AssignFromHBITMAP(::CreateCompatibleBitmap(hDC, 32, 32)));
        ::ReleaseDC(nullptr, hDC);
        ASSERT_TRUE(m_menu.ItemInsertSpecial(ID_T_EXIT, -1, "&Tres", nullptr, 0, icon));
    }

    CTestMenu m_menu;
};

TEST_F(PopupMenuLayoutTest, GeometryOfItemsSeparatorsIconsAndAccelerators)
{
    // Heights: a text item at least 22, a separator 6, the 32-pixel icon
    // 4 + 32; each plus the bottom margin of 1. Borders 3, 2, 3, 2.
    const CRect rcWnd = m_menu.CalcWindowRect(CPoint(100, 100), CRect(0, 0, 1000, 800));
    EXPECT_EQ(CPoint(100, 100), rcWnd.TopLeft());
    // Top border, the four items and bottom border: 94 pixels.
    EXPECT_EQ(2 + 23 + 23 + 7 + 37 + 2, rcWnd.Height());
    const int nContent = m_menu.GetContentSize().cx;
    EXPECT_EQ(3 + nContent + 3, rcWnd.Width());
    struct Row
    {
        int index, top, height;
    };
    // Each top is the previous top plus the previous height: 2, 25, 48, 55. The last item ends at
    // 92, where the bottom border begins.
    for (const Row& r : {Row{0, 2, 23}, Row{1, 25, 23}, Row{2, 48, 7}, Row{3, 55, 37}})
    {
        SCOPED_TRACE(r.index);
        CRect rc, rcContent;
        m_menu.GetItemRect(r.index, rc, true);
        m_menu.GetItemRect(r.index, rcContent, false);
        EXPECT_EQ(CRect(3, r.top, 3 + nContent, r.top + r.height), rc);
        // One pixel less on the left, on the right and at the bottom; the top stays, as there is
        // no margin there.
        EXPECT_EQ(CRect(4, r.top, 2 + nContent, r.top + r.height - 1), rcContent) << "less the margins";
        // The icon of the last item sets the width for every row, so that the texts line up. The
        // separator gets the same value.
        EXPECT_EQ(38, m_menu.ItemGetAt(r.index).m_nIconAreaWidth) << "the widest icon area: 36 + 2";
    }
    // The accelerator widens its item by its own text extent.
    EXPECT_EQ(TextWidth("DoisCtrl+D") - TextWidth("Dois"), m_menu.ItemGetAt(1).m_nWidth - m_menu.ItemGetAt(0).m_nWidth);
    EXPECT_EQ(0, m_menu.ItemGetAt(2).m_nWidth) << "a separator has no width";

    m_menu.SetLeftAreaWidth(20);
    // The new left area enters the stored content size here, before the window rectangle is worked
    // out from it.
    m_menu.RecalcContentSize();
    const CRect rcWide = m_menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    EXPECT_EQ(rcWnd.Width() + 20, rcWide.Width());
    CRect rc;
    m_menu.GetItemRect(0, rc, true);
    // Border 3 plus the left area of 20.
    EXPECT_EQ(23, rc.left) << "beside the left area";

    // Placement moves the menu into the work area, above the point when it
    // does not fit below.
    m_menu.SetLeftAreaWidth(0);
    m_menu.RecalcContentSize();
    // To the right only 10 pixels are left, so the menu moves left until it ends at 1000. Below
    // also only 10 are left, so it goes above the point: with its height of 94 it spans 696 to
    // 790.
    const CRect rcEdge = m_menu.CalcWindowRect(CPoint(990, 790), CRect(0, 0, 1000, 800));
    EXPECT_EQ(CRect(1000 - rcWnd.Width(), 790 - rcWnd.Height(), 1000, 790), rcEdge);
    EXPECT_EQ(0, m_menu.GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_SCROLLING);

    CExtPopupMenuWnd::visible_items_t arr;
    m_menu.CollectVisibleItems(nullptr, arr);
    ASSERT_EQ(4u, arr.size());
    EXPECT_EQ(CExtPopupMenuWnd::VisibleItemDefinition_t::SEPARATOR, arr[2].m_nHelperFlags);
    CTestMenu empty;
    // The array still holds the four entries from above, so finding it empty shows that the call
    // clears it first.
    empty.CollectVisibleItems(nullptr, arr);
    EXPECT_TRUE(arr.empty());
}

TEST_F(PopupMenuLayoutTest, HitTest)
{
    // The hit test works on the layout this call computes, so it is needed even where the
    // rectangle itself is not used.
    const CRect rcWnd = m_menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    const int cx = rcWnd.Width();
    struct Row
    {
        POINT pt;
        int expected;
    };
    // The points sit on the edges: x = 1 and y = 1 are border, y = 24 is the last line of item 0
    // and 25 the first of item 1, cx - 4 is the last column before the right border, and 92 is
    // border again. An item's margin counts as the item.
    const Row rows[] = {
        {{-1, 5}, -1}, {{cx, 5}, -1},     {{1, 10}, -1}, {{10, 1}, -1}, {{10, 2}, 0},   {{10, 24}, 0},
        {{10, 25}, 1}, {{cx - 4, 30}, 1}, {{10, 50}, 2}, {{10, 91}, 3}, {{10, 92}, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.expected, m_menu.HitTestItem(r.pt)) << r.pt.x << "," << r.pt.y;

    // The tear-off caption sits above the items; in the customize mode it
    // hits nothing.
    m_menu.TrackFlagsSet(TPMX_TEAROFF);
    // The caption takes its room only in a new layout. It is 8 high and starts below the top
    // border of 2, so y = 4 falls on it.
    m_menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    EXPECT_EQ(CExtPopupMenuWnd::IDX_TEAROFF, m_menu.HitTestItem(CPoint(10, 4)));
    EXPECT_EQ(0, m_menu.HitTestItem(CPoint(10, 11))) << "items moved down by the caption";
    m_menu.TrackFlagsSet(TPMX_TEAROFF | TPMX_CUSTOMIZE_MODE);
    EXPECT_EQ(-1, m_menu.HitTestItem(CPoint(10, 4)));
}

TEST_F(PopupMenuLayoutTest, ScrollsWhenTallerThanTheWorkArea)
{
    // The work area is 60 high and the menu needs 94. It is cut to 60 and moved up from y = 30 to
    // the top of the area at 20.
    const CRect rcWnd = m_menu.CalcWindowRect(CPoint(10, 30), CRect(0, 20, 1000, 80));
    EXPECT_EQ(CRect(10, 20, 10 + rcWnd.Width(), 80), rcWnd) << "as tall as the work area";
    EXPECT_NE(0, m_menu.GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_SCROLLING);
    const int cx = rcWnd.Width();
    CRect rcUp, rcDown;
    m_menu.GetItemRect(CExtPopupMenuWnd::IDX_SCROLL_TOP, rcUp, true);
    m_menu.GetItemRect(CExtPopupMenuWnd::IDX_SCROLL_BOTTOM, rcDown, true);
    // A button is 16 high and lies one pixel inside the borders: 3 to 19 at the top, 41 to 57 at
    // the bottom.
    EXPECT_EQ(CRect(4, 3, cx - 4, 19), rcUp);
    EXPECT_EQ(CRect(4, 60 - 2 - 16 - 1, cx - 4, 60 - 2 - 1), rcDown);
    // At the lowest offset the scroll-down button is gone and the last item
    // ends at the bottom of the item area: no empty band below it.
    const int nLowest = m_menu.CalcMaxScrollOffset();
    // The item area is 56 high and the items 90, so the lowest offset is -34. Offsets are zero or
    // negative.
    EXPECT_EQ((60 - 2 - 2) - 90, nLowest);

    EXPECT_EQ(0, m_menu.HitTestItem(CPoint(10, 5))) << "no scroll-up at offset 0";
    // The item rows run on below the button, so y = 50 would fall on the separator at 48 to 55;
    // the button has to win.
    EXPECT_EQ(CExtPopupMenuWnd::IDX_SCROLL_BOTTOM, m_menu.HitTestItem(CPoint(10, 50)));
    m_menu.StartAutoScroll(CExtPopupMenuWnd::IDX_SCROLL_BOTTOM);
    EXPECT_EQ(CExtPopupMenuWnd::IDX_SCROLL_BOTTOM, m_menu.GetCurrentIndex());
    int nTicks = 0;
    // The test calls the tick itself and needs no timer. Six ticks answer true and end at -30; the
    // seventh would pass the limit, stops at -34 and answers false, so it is not counted.
    while (m_menu.OnAutoScrollTick())
    {
        ++nTicks;
        EXPECT_EQ(-5 * nTicks, m_menu.GetScrollOffset()) << "5 pixels a tick";
        // Ends the test should the scrolling never report its end.
        ASSERT_LT(nTicks, 100);
    }
    EXPECT_EQ(-nLowest / 5, nTicks);
    EXPECT_EQ(nLowest, m_menu.GetScrollOffset()) << "stops at the lowest offset";
    CRect rcLast;
    m_menu.GetItemRect(3, rcLast, true);
    // The last item runs from 55 to 92 unscrolled; moved by -34 it runs from 21 to 58, the top of
    // the bottom border.
    EXPECT_EQ(60 - 2, rcLast.bottom);
    EXPECT_EQ(3, m_menu.HitTestItem(CPoint(10, 50))) << "no scroll-down at the lowest offset, but the last item";
    EXPECT_EQ(3, m_menu.HitTestItem(CPoint(10, 60 - 2 - 1)));
    EXPECT_EQ(3, m_menu.HitTestItem(CPoint(10, 30)));
    EXPECT_EQ(CExtPopupMenuWnd::IDX_SCROLL_TOP, m_menu.HitTestItem(CPoint(10, 5)));

    // The way back also ends on a shorter step: from -34 six ticks lead to -4, and the next must
    // stop at 0 and not at 1.
    m_menu.StartAutoScroll(CExtPopupMenuWnd::IDX_SCROLL_TOP);
    while (m_menu.OnAutoScrollTick())
        ASSERT_LE(m_menu.GetScrollOffset(), 0);
    EXPECT_EQ(0, m_menu.GetScrollOffset());
}

} // namespace

namespace {

// Commands nobody used yet are rarely used; basic commands never are.
TEST_F(PopupMenuTest, RarelyUsedItemsAndTheirSeparators)
{
    const UINT ids[] = {ID_T_OPEN, ID_T_SAVE, ID_T_EXIT, ID_T_BID};
    for (UINT id : ids)
    {
        CExtCmdItem* pCmd = g_CmdManager->AllocCommand(kProfile, id);
        ASSERT_NE(nullptr, pCmd);
        // The texts are all the same, because only the use of the commands matters in this test.
        pCmd->m_sMenuText = "&x";
    }
    // The list ends with 0. Save and Exit are left out of it and have not been used, which makes
    // them the rare ones.
    const UINT basic[] = {ID_T_OPEN, ID_T_BID, 0};
    ASSERT_TRUE(g_CmdManager->SetBasicCommands(kProfile, basic));
    CTestMenu menu;
    menu.SetCmdReceiverHwnd(m_owner.hwnd());
    // Two rare commands around the first separator, and the second separator between a rare and a
    // basic command, so that both kinds of separator occur.
    for (UINT id : {ID_T_OPEN, ID_T_SAVE, 0, ID_T_EXIT, 0, ID_T_BID})
        ASSERT_TRUE(menu.ItemInsert(id));
    menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    using V = CExtPopupMenuWnd::VisibleItemDefinition_t;
    CExtPopupMenuWnd::visible_items_t arr;
    // SetUp turned expanding off, so all six items are collected, and the rare ones are merely
    // flagged. A flag for the neighbour looks at the next or previous entry, separators included:
    // item 3 has no RARELY_NEXT because separator 4 is not rare.
    menu.CollectVisibleItems(nullptr, arr);
    const BYTE expected[] = {
        V::RARELY_NEXT,                                             // basic
        V::RARELY | V::RARELY_NEXT,                                 // rare, then a rare separator
        V::SEPARATOR | V::RARELY | V::RARELY_PREV | V::RARELY_NEXT, // between two rare items
        V::RARELY | V::RARELY_PREV,                                 // rare
        V::SEPARATOR | V::RARELY_PREV,                              // next to a basic one: not rare
        0,                                                          // basic
    };
    ASSERT_EQ(6u, arr.size());
    for (size_t i = 0; i < arr.size(); ++i)
        EXPECT_EQ(expected[i], arr[i].m_nHelperFlags) << i;

    // Hiding them leaves an expand button under the items.
    CExtPopupMenuWnd::g_bMenuExpanding = true;
    // The flag alone changes nothing in an existing layout; which items are displayed is decided
    // anew here. Open, the first separator and Bid remain.
    menu.RecalcContentSize();
    EXPECT_FALSE(menu.ItemIsDisplayed(1));
    EXPECT_TRUE(menu.ItemIsDisplayed(0));
    EXPECT_TRUE(menu.ItemIsDisplayed(2)) << "the first separator follows a shown item";
    EXPECT_FALSE(menu.ItemIsDisplayed(4)) << "the second would meet the first";
    EXPECT_NE(0, menu.GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_HIDDEN_ITEMS);
    const CRect rcWnd = menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    CRect rcExpand;
    menu.GetItemRect(CExtPopupMenuWnd::IDX_EXPAND, rcExpand, true);
    // The button is 16 high, one pixel above the bottom border, and as wide as the space between
    // the side borders.
    EXPECT_EQ(CRect(3, rcWnd.Height() - 2 - 16 - 1, rcWnd.Width() - 3, rcWnd.Height() - 2 - 1), rcExpand);
    EXPECT_EQ(CExtPopupMenuWnd::IDX_EXPAND, menu.HitTestItem(rcExpand.CenterPoint()));
    CRect rc;
    menu.GetItemRect(1, rc, true);
    EXPECT_TRUE(rc.IsRectEmpty()) << "a hidden item has no rectangle";
    // An explicit setting overrules the hiding of a rare command.
    menu.ItemSetDisplayed(1, true);
    EXPECT_TRUE(menu.ItemIsDisplayed(1)) << "forced displayed";

    // Collapsed, no separator starts or ends the shown list, and hidden
    // separators alone leave nothing to expand.
    struct Case
    {
        std::vector<UINT> ids;
        std::vector<bool> shown;
        bool expand_button;
    };
    // In the first case Save is hidden, so the separators on both sides of it trail behind Open
    // and go too, and Save leaves something to expand. In the second both commands are basic: of
    // the doubled separators one stays, and only separators are hidden, so there is no button.
    const Case cases[] = {
        {{0, ID_T_OPEN, 0, ID_T_SAVE, 0}, {false, true, false, false, false}, true},
        {{0, ID_T_OPEN, 0, 0, ID_T_BID, 0}, {false, true, true, false, true, false}, false},
    };
    for (const Case& c : cases)
    {
        CTestMenu collapsed;
        collapsed.SetCmdReceiverHwnd(m_owner.hwnd());
        for (UINT id : c.ids)
            ASSERT_TRUE(collapsed.ItemInsert(id));
        // Expanding is still on from above, so each new menu is laid out collapsed. TearDown
        // leaves the flag on as well.
        collapsed.RecalcContentSize();
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(c.shown[i], collapsed.ItemIsDisplayed(int(i))) << i;
        EXPECT_EQ(c.expand_button, (collapsed.GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_HIDDEN_ITEMS) != 0);
    }
}

} // namespace
