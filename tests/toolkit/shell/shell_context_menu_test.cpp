// The shell context menu on COM fakes: which interface it takes, the id
// range, commands and help texts, the menu messages through the owner's
// replaced window procedure, and the owner given back.
#include "toolkit/shell/shell_context_menu.h"
#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_pidl.h"

#include "tests/support/shell_com_fakes.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::FakeContextMenu;
using test_support::FakeShellFolder;

// A child window of the framework that notes what its own procedure sees
// when it goes.
class CScmOwnerWnd : public CWnd
{
public:
    WNDPROC m_pfnAtNcDestroy = nullptr;
    // Starts as a value that is not null, so a null found later proves that the property was
    // looked up and was gone.
    HANDLE m_hPropAtNcDestroy = reinterpret_cast<HANDLE>(1);
    bool Make(HWND hWndParent)
    {
        return CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), CWnd::FromHandle(hWndParent), 1) !=
               FALSE;
    }
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_NCDESTROY)
        {
            // Read before the base class runs, because CWnd detaches the object from its window
            // while handling WM_NCDESTROY, and m_hWnd would then be null.
            m_pfnAtNcDestroy = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC));
            m_hPropAtNcDestroy = ::GetPropA(m_hWnd, CExtSCM::kPropertyName);
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

// A frame that keeps the texts it is asked to show as its message.
class CScmFrame : public CFrameWnd
{
public:
    std::vector<std::string> m_arrTexts;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_SETMESSAGESTRING)
        {
            // lParam carries the text itself or, when it is 0, the sender meant a string resource;
            // that case is noted as "(id)" to keep it apart from an empty text.
            m_arrTexts.push_back(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "(id)");
            return 0;
        }
        return CFrameWnd::WindowProc(nMsg, wParam, lParam);
    }
};

// Sets up a frame, an owner window inside it, and a fake folder that hands out the fake menu. The
// fakes belong to the fixture and outlive each CExtSCM made in a test, so their reference counts
// and logs can be checked after it is gone.
class ScmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On the heap because a CFrameWnd deletes its own object when its window is destroyed.
        m_pFrame = new CScmFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "scm", WS_OVERLAPPEDWINDOW));
        // The owner is a child of the frame, so help texts meant for the owner's frame end up in
        // m_arrTexts.
        ASSERT_TRUE(m_owner.Make(m_pFrame->GetSafeHwnd()));
        m_folder.m_pMenu = &m_menu;
        m_pidl[0] = 4; // one record of two data bytes, then the terminator
    }
    void TearDown() override
    {
        // One test destroys the owner itself, so the window may already be gone here.
        if (m_owner.GetSafeHwnd() != nullptr)
            m_owner.DestroyWindow();
        m_pFrame->DestroyWindow(); // deletes itself
    }
    LPCITEMIDLIST Item() const { return reinterpret_cast<LPCITEMIDLIST>(m_pidl); }

    CScmFrame* m_pFrame = nullptr;
    CScmOwnerWnd m_owner;
    FakeContextMenu m_menu;
    FakeShellFolder m_folder;
    // The leading 4 is the record's size: two bytes for the size field plus two of data. The last
    // two zero bytes are the terminator, which makes six.
    BYTE m_pidl[6] = {};
};

TEST_F(ScmTest, AttachAsksForTheRichestInterfaceWithTheOwnersWindow)
{
    struct Case
    {
        int nLevel;
        // The interfaces in the order they are asked for, richest first, ending with the first one
        // the fake supports at this level.
        std::vector<const IID*> arrAsked;
    } cases[] = {
        {3, {&IID_IContextMenu3}},
        {2, {&IID_IContextMenu3, &IID_IContextMenu2}},
        {1, {&IID_IContextMenu3, &IID_IContextMenu2, &IID_IContextMenu}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nLevel);
        m_menu.m_nLevel = c.nLevel;
        // The folder is shared by all cases, so its logs are emptied before each.
        m_folder.m_arrAskedIids.clear();
        m_folder.m_arrOwners.clear();
        {
            // The inner block ends the object's life before the reference count is checked again.
            CExtSCM scm;
            scm.SetOwner(&m_owner);
            ASSERT_TRUE(scm.AttachItem(&m_folder, Item()));
            ASSERT_EQ(c.arrAsked.size(), m_folder.m_arrAskedIids.size());
            for (size_t i = 0; i < c.arrAsked.size(); ++i)
                EXPECT_TRUE(IsEqualIID(*c.arrAsked[i], m_folder.m_arrAskedIids[i])) << i;
            EXPECT_EQ(m_owner.GetSafeHwnd(), m_folder.m_arrOwners.back());
            EXPECT_EQ(1u, m_folder.m_arrCounts.back());
            // The same interface again keeps one reference.
            LPCITEMIDLIST item = Item();
            // Attaching again must let go of the reference it held. The count is then 2, one for
            // the fake itself and one for scm; a leak would make it 3.
            ASSERT_TRUE(scm.AttachItems(&m_folder, 1, &item));
            EXPECT_EQ(2, m_menu.m_nRefs);
        }
        EXPECT_EQ(1, m_menu.m_nRefs);
    }
}

TEST_F(ScmTest, AFailedAttachLeavesNoMenuOfEarlierItems)
{
    CExtSCM scm;
    scm.SetOwner(&m_owner);
    ASSERT_TRUE(scm.AttachItem(&m_folder, Item()));
    FakeShellFolder empty; // gives no menu
    EXPECT_FALSE(scm.AttachItem(&empty, Item()));
    // The earlier menu goes although the new attach failed; otherwise a later command would act on
    // the items attached before.
    EXPECT_EQ(nullptr, scm.GetInterface());
    EXPECT_EQ(1, m_menu.m_nRefs);
    CMenu menu;
    menu.CreatePopupMenu();
    EXPECT_FALSE(scm.QueryContextMenu(menu.GetSafeHmenu(), 0, 10000, 20000, CMF_NORMAL));
    EXPECT_EQ(0, ::GetMenuItemCount(menu.GetSafeHmenu()));
    EXPECT_FALSE(scm.InvokeCommand(10000));
    EXPECT_TRUE(m_menu.m_arrInvokedOffsets.empty());
    // Takes scm off the owner's window while both still exist; TearDown destroys the window only
    // after scm is gone.
    scm.SetOwner(nullptr);
}

TEST_F(ScmTest, QueryKeepsTheDefaultUnderNoDefaultAndSetsTheUsedRange)
{
    struct Case
    {
        UINT nFlags;
        UINT nItems;
        bool bFail;
        bool bAnswer;
        // Two items from 10000 on use 10000 and 10001. With no items the last id is one below the
        // first, 9999, which marks an empty range. A failed query clears both to 0.
        UINT nFirst, nLast;
        // The menu starts with position 0 as default and the fake shell moves it to 2.
        // CMF_NODEFAULT brings back 0, CMF_NORMAL lets 2 stand, and without items nothing moves
        // it.
        UINT nDefaultPos; // after the query
    } cases[] = {
        {CMF_NODEFAULT, 2, false, true, 10000, 10001, 0},
        {CMF_NORMAL, 2, false, true, 10000, 10001, 2},
        {CMF_NORMAL, 0, false, true, 10000, 9999, 0},
        {CMF_NODEFAULT, 2, true, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nFlags << "/" << c.nItems << "/" << c.bFail);
        m_menu.m_nItems = c.nItems;
        m_menu.m_bFailQuery = c.bFail;
        m_menu.m_nSetDefaultPos = c.nItems > 0 ? 2 : -1; // the shell's first item, after ours
        CExtSCM scm;
        ASSERT_TRUE(scm.AttachItem(&m_folder, Item()));
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 1, "own");
        menu.AppendMenu(MF_STRING, 2, "other");
        ::SetMenuDefaultItem(menu.GetSafeHmenu(), 0, TRUE);
        // Position 2 puts the shell's items after the two own ones.
        EXPECT_EQ(c.bAnswer, scm.QueryContextMenu(menu.GetSafeHmenu(), 2, 10000, 20000, c.nFlags));
        EXPECT_EQ(c.nFirst, scm.GetFirstId());
        EXPECT_EQ(c.nLast, scm.GetLastUsedId());
        // Asks for the position instead of the id, and counts a disabled default item as well.
        EXPECT_EQ(c.nDefaultPos, ::GetMenuDefaultItem(menu.GetSafeHmenu(), TRUE, GMDI_USEDISABLED));
        EXPECT_EQ(c.bAnswer && c.nItems > 0, scm.IsOwnCommand(10000));
        // The first id past the range; with no items this is 10000 itself.
        EXPECT_FALSE(scm.IsOwnCommand(10000 + c.nItems));
        EXPECT_FALSE(scm.IsOwnCommand(9999));
        // The cleared range names no command either.
        EXPECT_FALSE(scm.IsOwnCommand(0));
        EXPECT_FALSE(scm.InvokeCommand(0));
    }
    // Nothing added from a first id of 0 leaves no id the shell's.
    m_menu.m_nItems = 0;
    // The last case of the table left the fake failing.
    m_menu.m_bFailQuery = false;
    CExtSCM scm;
    ASSERT_TRUE(scm.AttachItem(&m_folder, Item()));
    CMenu menu;
    menu.CreatePopupMenu();
    ASSERT_TRUE(scm.QueryContextMenu(menu.GetSafeHmenu(), 0, 0, 100, CMF_NORMAL));
    // With a first id of 0 and no items, one below the first wraps round to the largest UINT, and
    // a plain range check would then take 50 for a shell command.
    EXPECT_FALSE(scm.IsOwnCommand(50));
    EXPECT_TRUE(m_menu.m_arrInvokedOffsets.empty());
}

TEST_F(ScmTest, CommandsRunByTheirOffsetAndHelpTextsComeWideThenNarrow)
{
    CExtSCM scm;
    scm.SetOwner(&m_owner);
    ASSERT_TRUE(scm.AttachItem(&m_folder, Item()));
    CMenu menu;
    menu.CreatePopupMenu();
    m_menu.m_nItems = 3;
    ASSERT_TRUE(scm.QueryContextMenu(menu.GetSafeHmenu(), 0, 10000, 20000, CMF_NORMAL));
    // The shell gets the offset from the first id, not the id: 10002 - 10000 = 2. The next id,
    // 10003, lies past the three items and must not reach the menu, so the log holds just the 2.
    EXPECT_TRUE(scm.InvokeCommand(10002));
    EXPECT_FALSE(scm.InvokeCommand(10003));
    EXPECT_EQ(std::vector<UINT>{2}, m_menu.m_arrInvokedOffsets);
    // The size passed is that of the plain structure, not of the extended one.
    EXPECT_EQ(std::vector<DWORD>{DWORD(sizeof(CMINVOKECOMMANDINFO))}, m_menu.m_arrInvokeSizes);
#ifndef _WIN64
    // Nine fields of four bytes each in a 32-bit build.
    EXPECT_EQ(36u, sizeof(CMINVOKECOMMANDINFO));
#endif

    struct Case
    {
        const wchar_t* pszW;
        const char* pszA;
        bool bAnswer;
        const char* pszText;
        // The wide text is asked for first and the narrow one only if the wide one is empty. If
        // both are empty the call fails and the text is empty. The accented letter in the first
        // case needs an ANSI code page that has it at E9, such as 1252.
        std::vector<UINT> arrKinds;
    } cases[] = {
        {L"wide \x00E9", "narrow", true, "wide \xE9", {GCS_HELPTEXTW}},
        {L"", "narrow", true, "narrow", {GCS_HELPTEXTW, GCS_HELPTEXTA}},
        {L"", "", false, "", {GCS_HELPTEXTW, GCS_HELPTEXTA}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        m_menu.m_strHelpW = c.pszW;
        m_menu.m_strHelpA = c.pszA;
        m_menu.m_arrHelpKinds.clear();
        CString strText;
        EXPECT_EQ(c.bAnswer, scm.GetHelpText(10001, strText));
        EXPECT_STREQ(c.pszText, strText);
        EXPECT_EQ(c.arrKinds, m_menu.m_arrHelpKinds);
    }
    CString strText;
    // Ids outside the range have no help text, just as they run no command.
    EXPECT_FALSE(scm.GetHelpText(10003, strText));
    scm.SetOwner(nullptr);
}

TEST_F(ScmTest, OwnerDrawnMenuMessagesGoToTheRichestInterfaceAndControlsPassUntouched)
{
    struct Case
    {
        int nLevel;
        UINT nMsg;
        UINT nCtlType;
        // Level 1 is the plain IContextMenu, which has no method for menu messages. Measure and
        // draw messages from a button or a list box belong to the owner's controls, so they must
        // not reach the shell either.
        bool bReachesShell;
    } cases[] = {
        {3, WM_MEASUREITEM, ODT_MENU, true},  {2, WM_MEASUREITEM, ODT_MENU, true},
        {1, WM_MEASUREITEM, ODT_MENU, false}, {3, WM_MEASUREITEM, ODT_BUTTON, false},
        {3, WM_DRAWITEM, ODT_MENU, true},     {3, WM_DRAWITEM, ODT_LISTBOX, false},
        {3, WM_INITMENUPOPUP, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nLevel << "/" << c.nMsg << "/" << c.nCtlType);
        m_menu.m_nLevel = c.nLevel;
        m_menu.m_arrHandledMessages.clear();
        CExtSCM scm;
        scm.SetOwner(&m_owner);
        ASSERT_TRUE(scm.AttachItem(&m_folder, Item()));
        // Only the first field, the control type, is set; the rest become zero.
        MEASUREITEMSTRUCT mis = {c.nCtlType};
        DRAWITEMSTRUCT dis = {c.nCtlType};
        LPARAM lParam = 0;
        if (c.nMsg == WM_MEASUREITEM)
            lParam = reinterpret_cast<LPARAM>(&mis);
        else if (c.nMsg == WM_DRAWITEM)
            lParam = reinterpret_cast<LPARAM>(&dis);
        HMENU hMenu = ::CreatePopupMenu();
        // WM_INITMENUPOPUP carries the menu in wParam; for the other two, 0 is what a menu sends
        // in place of a control id.
        const WPARAM wParam = c.nMsg == WM_INITMENUPOPUP ? reinterpret_cast<WPARAM>(hMenu) : 0;
        // Sent to the owner's window, so it passes through the procedure that SetOwner put in
        // place. SendMessage returns only after handling, so the local structures live long
        // enough.
        const LRESULT lResult = m_owner.SendMessage(c.nMsg, wParam, lParam);
        ::DestroyMenu(hMenu);
        EXPECT_EQ(c.bReachesShell ? std::vector<UINT>{c.nMsg} : std::vector<UINT>{}, m_menu.m_arrHandledMessages);
        if (c.bReachesShell)
        {
            // A handled measure or draw message answers TRUE, while WM_INITMENUPOPUP answers 0.
            EXPECT_EQ(c.nMsg == WM_INITMENUPOPUP ? 0 : 1, lResult);
        }
        scm.SetOwner(nullptr);
        EXPECT_EQ(2, m_menu.m_nRefs); // the object's own reference until it goes
    }
}

TEST_F(ScmTest, MenuSelectionShowsHelpInTheFrameAndTheSystemMenuClearsIt)
{
    CExtSCM scm;
    scm.SetOwner(&m_owner);
    ASSERT_TRUE(scm.AttachItem(&m_folder, Item()));
    CMenu menu;
    menu.CreatePopupMenu();
    m_menu.m_nItems = 2;
    m_menu.m_strHelpA = "help of the shell";
    ASSERT_TRUE(scm.QueryContextMenu(menu.GetSafeHmenu(), 0, 10000, 20000, CMF_NORMAL));
    m_owner.SendMessage(WM_MENUSELECT, MAKEWPARAM(10001, MF_STRING), reinterpret_cast<LPARAM>(menu.GetSafeHmenu()));
    EXPECT_EQ(std::vector<std::string>{"help of the shell"}, m_pFrame->m_arrTexts);
    // A selection in the system menu sends an empty text, not a null one, which the frame would
    // have noted as "(id)".
    m_owner.SendMessage(WM_MENUSELECT, MAKEWPARAM(SC_CLOSE, MF_SYSMENU), 0);
    EXPECT_EQ((std::vector<std::string>{"help of the shell", ""}), m_pFrame->m_arrTexts);
    // A foreign id and a closing menu are not the shell's.
    m_owner.SendMessage(WM_MENUSELECT, MAKEWPARAM(5, MF_STRING), reinterpret_cast<LPARAM>(menu.GetSafeHmenu()));
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu was closed.
    m_owner.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(2u, m_pFrame->m_arrTexts.size());
    scm.SetOwner(nullptr);
}

TEST_F(ScmTest, DestroyingTheOwnerGivesItsProcedureBackAndRemovesTheProperty)
{
    // Taken before SetOwner, as the value the window must have again at the end.
    const WNDPROC pfnBefore = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_owner.GetSafeHwnd(), GWLP_WNDPROC));
    CExtSCM scm;
    scm.SetOwner(&m_owner);
    EXPECT_NE(pfnBefore, reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_owner.GetSafeHwnd(), GWLP_WNDPROC)));
    // The window property leads from the window back to the object that replaced its procedure.
    EXPECT_EQ(&scm, ::GetPropA(m_owner.GetSafeHwnd(), CExtSCM::kPropertyName));
    m_owner.DestroyWindow();
    // The old procedure must be back by the time the owner's own WindowProc handles WM_NCDESTROY,
    // and the property must be gone by then too.
    EXPECT_EQ(pfnBefore, m_owner.m_pfnAtNcDestroy);
    EXPECT_EQ(nullptr, m_owner.m_hPropAtNcDestroy);
    // scm drops the owner as well, so it keeps no pointer to a window that no longer exists.
    EXPECT_EQ(nullptr, scm.GetOwner());
}

TEST_F(ScmTest, TheRealShellFillsAMenuForAFileInsideTheRange)
{
    // No verb is run: only the menu the shell fills.
    CExtShellLock lock;
    test_support::TempTree tree("scm");
    ASSERT_TRUE(tree.AddFile("file.txt"));
    CExtPIDL file(tree.Path("file.txt").c_str(), nullptr);
    ASSERT_NE(nullptr, file.GetPtr());
    // The folder comes with a reference that the test has to release at the end.
    IShellFolder* pParent = file.GetParentFolder();
    ASSERT_NE(nullptr, pParent);
    {
        // The block makes scm let go of the shell's menu before the parent folder is released.
        CExtSCM scm;
        scm.SetOwner(&m_owner);
        ASSERT_TRUE(scm.AttachItem(pParent, file));
        CMenu menu;
        menu.CreatePopupMenu();
        ASSERT_TRUE(scm.QueryContextMenu(menu.GetSafeHmenu(), 0, 10000, 20000, CMF_NORMAL));
        EXPECT_GE(scm.GetLastUsedId(), 10000u);
        EXPECT_LE(scm.GetLastUsedId(), 20000u);
        const int nItems = ::GetMenuItemCount(menu.GetSafeHmenu());
        EXPECT_GT(nItems, 0);
        for (int i = 0; i < nItems; ++i)
        {
            const UINT nId = ::GetMenuItemID(menu.GetSafeHmenu(), i);
            // A separator has the id 0 and an item that opens a submenu gives UINT(-1); neither is
            // a command, so the range does not apply to them.
            if (nId != 0 && nId != UINT(-1))
            {
                EXPECT_TRUE(scm.IsOwnCommand(nId)) << nId;
            }
        }
        scm.SetOwner(nullptr);
    }
    pParent->Release();
}

} // namespace
