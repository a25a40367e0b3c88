// Showing a popup menu and selecting its items, with real windows: the
// owner's preparation messages (and its cancel), the system commands of the
// owner's state, the selection with its notifications, prompts and
// scrolling, and the delivery of a chosen command.
#include <gtest/gtest.h>

#include "framework/framework_ids.h"
#include "popup_test_support.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <vector>

namespace {

// Shows one popup menu over a real owner window and checks both the menu's state and what the
// owner was told. The fixture replaces the owner's window procedure with one that answers from a
// script and records into it, reaching the script through a global pointer that is set before each
// test and cleared after it. The theme and menu subclasses pin metrics and shadow size, so layouts
// do not follow the installed theme. A test fills the menu first, then tracks it, then selects or
// executes items.
class CShowTheme : public CExtPaintManager
{
public:
    void GetPopupMenuBorderMetrics(RECT& rc, CObject*, LPARAM) override { rc = {2, 2, 2, 2}; }
    int GetMenuExpandButtonHeight() override { return 16; }
    // Returns the value as it came, so sizes passed through here stay the same at every display
    // scale.
    int UiScale(int nValue, int) const override { return nValue; }
};

// The theme is built on the first call and lives until the program ends, so the pointer handed out
// by GetPaintManager outlasts the menus that use it.
CShowTheme& ShowTheme()
{
    static CShowTheme s_theme;
    return s_theme;
}

class CShowMenu : public CExtPopupMenuWnd
{
public:
    CExtPaintManager* GetPaintManager() override { return &ShowTheme(); }
    int GetShadowSize() override { return 0; }
};

// The owner's answers, by window: bits for the prepare messages and for the
// covering notification; what it saw.
struct OwnerScript
{
    // Both bit fields are ORed into the message's own bits, so zero leaves the answer as the menu
    // sent it.
    BYTE prepare_bits = 0;
    BYTE covering_bits = 0;
    bool destroy_on_covering = false;
    // The two lists run in parallel: entry i of each comes from the same notification.
    std::vector<int> covering_kinds;
    std::vector<int> covering_items;
    std::vector<WPARAM> prompts;
    // Stays -1 until a prepare message arrives. Each such message overwrites it, so the last one
    // counts.
    int prepared_items = -1;
};
// While this is null the owner's procedure passes every message straight to the old one.
OwnerScript* g_pScript = nullptr;
WNDPROC g_pfnShowOwnerOldProc = nullptr;

// Prepare, covering and prompt messages are answered here with 0 and go no further; the rest falls
// through to the procedure that was replaced. The data structures arrive as pointers in wParam, so
// changes to their bits are seen by the sender.
LRESULT CALLBACK ShowOwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_pScript != nullptr)
    {
        if (message == CExtPopupMenuWnd::g_nMsgPrepareMenu || message == CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel)
        {
            auto* pData = reinterpret_cast<CExtPopupMenuWnd::MsgPrepareMenuData*>(wParam);
            pData->m_nBits |= g_pScript->prepare_bits;
            g_pScript->prepared_items = pData->m_pPopup->ItemGetCount();
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgItemCoveringNotification)
        {
            auto* pData = reinterpret_cast<CExtPopupMenuWnd::ItemCoveringNotification*>(wParam);
            g_pScript->covering_kinds.push_back(pData->m_nKind);
            g_pScript->covering_items.push_back(pData->m_nItemIndex);
            pData->m_nBits |= g_pScript->covering_bits;
            // Destroying the window comes last, after the notification has been recorded and its
            // bits written, so nothing here touches pData once the window is gone.
            if (g_pScript->destroy_on_covering && pData->m_pPopup != nullptr)
                ::DestroyWindow(pData->m_pPopup->GetSafeHwnd());
            return 0;
        }
        if (message == WM_SETMESSAGESTRING)
        {
            g_pScript->prompts.push_back(wParam);
            return 0;
        }
    }
    // The saved value may be a handle rather than a plain function address, so it has to go
    // through CallWindowProc and not be called directly.
    return ::CallWindowProc(g_pfnShowOwnerOldProc, hWnd, message, wParam, lParam);
}

class PopupMenuShowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both are class-wide statics, not settings of m_menu. Setting them here gives each test
        // the same start whatever ran before it.
        CExtPopupMenuWnd::g_bMenuExpanding = false;
        CExtPopupMenuWnd::g_nDefAnimationType = 0;
        g_pScript = &m_script;
        g_pfnShowOwnerOldProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(m_owner.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShowOwnerProc)));
        m_menu.SetCmdReceiverHwnd(m_owner.hwnd());
        m_menu.SetTopLevel(true);
    }
    void TearDown() override
    {
        // The menu closes while the script and the replaced procedure are still in place, so
        // messages sent to the owner during closing are still handled. The old procedure then goes
        // back before the script pointer is cleared.
        m_menu.CloseMenu(false);
        ::SetWindowLongPtr(m_owner.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnShowOwnerOldProc));
        g_pScript = nullptr;
        // These statics outlive the test and could still point to m_menu or to a test's local
        // result variable, so they are reset by hand.
        CExtPopupMenuWnd::SiteSetTopMenu(nullptr);
        CExtPopupMenuWnd::SiteSetActiveMenu(nullptr);
        CExtPopupMenuWnd::SiteSetResultVariable(nullptr);
        CExtPopupMenuWnd::g_bMenuExpanding = true;
    }
    // Gives the items the ids 300, 301 and so on. It expects an empty menu, since the loop index
    // also serves as the item's position. A failed ASSERT leaves only this function; the calling
    // test goes on.
    void AddItems(int nCount)
    {
        for (int i = 0; i < nCount; ++i)
        {
            ASSERT_TRUE(m_menu.ItemInsertSpecial(static_cast<UINT>(300 + i), -1, "Item", nullptr, 0, CExtCmdIcon(),
                                                 m_owner.hwnd()));
            // Looked up like a command: its id is its prompt.
            m_menu.ItemGetAt(i).SetNoCmdUI(false);
        }
    }

    // Members are destroyed in reverse order: the menu goes first, while its owner window and the
    // script still exist, and the switches go last.
    popup_test::PopupSwitches m_switches;
    test_support::TestWindow m_owner{300, 200, false};
    OwnerScript m_script;
    CShowMenu m_menu;
};

TEST_F(PopupMenuShowTest, OwnerPreparesEachLevelAndMayCancel)
{
    AddItems(3);
    test_support::MessageRecorder rec;
    ASSERT_TRUE(rec.Subclass(m_owner.hwnd()));
    // Other messages reach the owner while a menu is shown; the filter keeps them out, so the list
    // below can be matched exactly.
    rec.SetFilter(test_support::MessageRecorder::OnlyMessages(
        {CExtPopupMenuWnd::g_nMsgPrepareMenu, CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel}));
    // DoTrack returns with the menu open and runs no message loop, so the test can go on working
    // with the shown window.
    ASSERT_TRUE(m_menu.DoTrack(0, 120, 110));
    EXPECT_TRUE(rec.Matches({{CExtPopupMenuWnd::g_nMsgPrepareMenu, test_support::msgSent},
                             {CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, test_support::msgSent}}))
        << rec.Dump();
    EXPECT_EQ(3, m_script.prepared_items);
    ASSERT_TRUE(::IsWindowVisible(m_menu.GetSafeHwnd()));
    EXPECT_EQ(0, ::GetWindowLongPtr(m_menu.GetSafeHwnd(), GWL_STYLE) & WS_CHILD);
    EXPECT_NE(0, ::GetWindowLongPtr(m_menu.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(m_menu.GetSafeHwnd(), ::GetActiveWindow()) << "shown without activation";
    CRect rcWnd;
    ::GetWindowRect(m_menu.GetSafeHwnd(), &rcWnd);
    EXPECT_EQ(CPoint(120, 110), rcWnd.TopLeft());
    // The recorder comes off before TearDown puts the first procedure back, so the two
    // replacements are undone in reverse order.
    rec.Unsubclass(m_owner.hwnd());

    // The cancel bit keeps the menu from appearing.
    m_menu.CloseMenu(false);
    m_script.prepare_bits = CExtPopupMenuWnd::MsgPrepareMenuData::CANCEL;
    EXPECT_FALSE(m_menu.DoTrack(0, 120, 110));
    EXPECT_EQ(nullptr, m_menu.GetSafeHwnd());
}

TEST_F(PopupMenuShowTest, SelectionNotifiesTheOwnerShowsPromptsAndSelectsTheFirstItem)
{
    AddItems(2);
    m_menu.ItemEnable(0, false);
    ASSERT_TRUE(m_menu.DoTrack(TPMX_SELECT_ANY, 100, 100));
    // Item 0 is disabled, so the first selection passes over it to index 1, whose id 300 + 1 is
    // the prompt expected below.
    EXPECT_EQ(1, m_menu.GetCurrentIndex()) << "the first selectable item";
    EXPECT_EQ(std::vector<int>{CExtPopupMenuWnd::ItemCoveringNotification::ICN_SELECTED}, m_script.covering_kinds);
    EXPECT_EQ(std::vector<WPARAM>{301}, m_script.prompts) << "a command's own id is its prompt";

    // Clears the answers as well as the records, so the lists below hold only what follows. The
    // object stays in place and the global pointer remains valid.
    m_script = {};
    m_script.covering_bits = CExtPopupMenuWnd::ItemCoveringNotification::SUPPRESS_TIPS;
    m_menu.SelectItem(0, false);
    // Leaving the old item is reported before entering the new one: unselected for item 1, then
    // selected for item 0. Selecting by index accepts the disabled item that the first selection
    // skipped.
    EXPECT_EQ((std::vector<int>{CExtPopupMenuWnd::ItemCoveringNotification::ICN_UNSELECTED,
                                CExtPopupMenuWnd::ItemCoveringNotification::ICN_SELECTED}),
              m_script.covering_kinds);
    EXPECT_EQ((std::vector<int>{1, 0}), m_script.covering_items);
    EXPECT_EQ((std::vector<WPARAM>{AFX_IDS_IDLEMESSAGE, AFX_IDS_IDLEMESSAGE}), m_script.prompts)
        << "deselecting shows the idle prompt, and so does a disabled item";
    EXPECT_NE(0, m_menu.GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_COVERING);
    EXPECT_EQ(0, m_menu.ItemGetAt(0).m_nFlagsA & CExtPopupMenuWnd::MENUITEMDATA::A_SELECTED)
        << "a disabled item is current but not drawn selected";
    EXPECT_EQ(0, m_menu.ItemGetAt(1).m_nFlagsA & CExtPopupMenuWnd::MENUITEMDATA::A_SELECTED);

    m_script = {};
    // Hovering is kept apart from selection: item 1 becomes pending and only the hover notice is
    // sent. Passing -1 clears the pending item.
    m_menu.SetHoverItem(1);
    EXPECT_EQ(std::vector<int>{CExtPopupMenuWnd::ItemCoveringNotification::ICN_HOVER}, m_script.covering_kinds);
    EXPECT_EQ(1, m_menu.GetPendingHoverIndex());
    m_menu.SetHoverItem(-1);
    EXPECT_EQ(-1, m_menu.GetPendingHoverIndex());
}

TEST_F(PopupMenuShowTest, SelectingAnItemBelowTheVisiblePartScrollsItIntoView)
{
    AddItems(150);
    m_menu.RecalcContentSize();
    // Taller than the work area: the menu is cut and scrolls.
    ASSERT_TRUE(m_menu.DoTrack(0, 100, 100));
    // The checks below mean something only if the menu scrolls, so the test stops here when all
    // 150 items fit on the screen.
    ASSERT_NE(0, m_menu.GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_SCROLLING) << "the screen is not tall enough";
    m_menu.SelectItem(149, false);
    CRect rcItem, rcDown;
    m_menu.GetItemRect(149, rcItem, true);
    m_menu.GetItemRect(CExtPopupMenuWnd::IDX_SCROLL_BOTTOM, rcDown, true);
    EXPECT_EQ(m_menu.CalcMaxScrollOffset(), m_menu.GetScrollOffset()) << "the last item needs the lowest offset";
    EXPECT_GT(rcItem.bottom, rcDown.top) << "the scroll-down button is gone: the last item takes its place";
    m_menu.SelectItem(0, false);
    EXPECT_EQ(0, m_menu.GetScrollOffset());
}

TEST_F(PopupMenuShowTest, SystemCommandsFollowTheOwnersState)
{
    const UINT cmds[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    for (UINT cmd : cmds)
        ASSERT_TRUE(m_menu.ItemInsertSpecial(cmd, -1, "x", nullptr, 0, CExtCmdIcon(), m_owner.hwnd()));
    ::ShowWindow(m_owner.hwnd(), SW_MAXIMIZE);
    ASSERT_TRUE(::IsZoomed(m_owner.hwnd()));
    ASSERT_TRUE(m_menu.DoTrack(0, 100, 100));
    struct Row
    {
        UINT cmd;
        bool enabled;
    };
    // The states are those of a maximized window, which can be restored but not moved, sized or
    // maximized again. Rows keep the order of cmds, because row i is checked against item i.
    const Row rows[] = {{SC_RESTORE, true},  {SC_MOVE, false},     {SC_SIZE, false},
                        {SC_MINIMIZE, true}, {SC_MAXIMIZE, false}, {SC_CLOSE, true}};
    // FALSE asks for the window's current system menu; TRUE would reset it to the default one.
    HMENU hSys = ::GetSystemMenu(m_owner.hwnd(), FALSE);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(rows[i].cmd);
        EXPECT_EQ(rows[i].enabled, m_menu.ItemIsEnabled(i));
        // The text is the system menu's, split at its tab.
        char sz[256] = {};
        ::GetMenuStringA(hSys, rows[i].cmd, sz, sizeof sz - 1, MF_BYCOMMAND);
        CString sExpected(sz);
        // For example, "&Close\tAlt+F4" is cut to "&Close". A command the system menu has no text
        // for leaves the zeroed buffer empty and is not compared.
        const int nTab = sExpected.Find('\t');
        if (nTab >= 0)
            sExpected = sExpected.Left(nTab);
        sExpected.Trim();
        if (!sExpected.IsEmpty())
        {
            EXPECT_STREQ(sExpected, m_menu.ItemGetText(i));
        }
    }
    ::ShowWindow(m_owner.hwnd(), SW_HIDE);
}

TEST_F(PopupMenuShowTest, ChosenCommandGoesToTheResultAndTheReceiver)
{
    AddItems(2);
    for (const bool bNoCommand : {false, true})
    {
        SCOPED_TRACE(bNoCommand ? "no WM_COMMAND" : "WM_COMMAND");
        UINT nResult = 0;
        // The previous round ended tracking and cleared the top menu, so it is set again, and the
        // result pointer moves to this round's variable. The items stay in the menu.
        CExtPopupMenuWnd::SiteSetTopMenu(&m_menu);
        CExtPopupMenuWnd::SiteSetResultVariable(&nResult);
        ASSERT_TRUE(m_menu.DoTrack(bNoCommand ? TPMX_NO_WM_COMMAND : 0, 100, 100));
        m_menu.SelectItem(1, false);
        m_menu.ExecuteItem(m_menu.ItemGetAt(1));
        EXPECT_EQ(301u, nResult);
        EXPECT_FALSE(::IsWindow(m_menu.GetSafeHwnd())) << "tracking ended";
        EXPECT_EQ(nullptr, CExtPopupMenuWnd::SiteGetTopMenu());
        MSG msg = {};
        // The command is posted, not sent, so it waits in the queue. Removing it matters: left
        // there, it would look like a delivery in the second round, which expects none.
        const bool bPosted = ::PeekMessage(&msg, m_owner.hwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE) != FALSE;
        EXPECT_EQ(!bNoCommand, bPosted);
        if (bPosted)
        {
            EXPECT_EQ(301u, LOWORD(msg.wParam));
            EXPECT_EQ(0, msg.lParam);
        }
    }
}

TEST_F(PopupMenuShowTest, SystemCommandIsDeliveredAsWmSysCommandWithItsPrompt)
{
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("menu_show_tests", m_owner.hwnd()));
    ASSERT_TRUE(m_menu.ItemInsertSpecial(SC_MINIMIZE, -1, "x", nullptr, 0, CExtCmdIcon(), m_owner.hwnd()));
    m_menu.ItemGetAt(0).SetNoCmdUI(false);
    CExtPopupMenuWnd::SiteSetTopMenu(&m_menu);
    ASSERT_TRUE(m_menu.DoTrack(0, 100, 100));
    m_menu.SelectItem(0, false);
    // MFC numbers these prompts from 0xEF00, one for each step of 0x10 above 0xF000. SC_MINIMIZE
    // is 0xF020, two steps up, which gives 0xEF02 or 61186.
    EXPECT_EQ(std::vector<WPARAM>{61186}, m_script.prompts) << "the prompt of SC_MINIMIZE";
    // The points are relative to the menu, not the screen: it was shown at (100, 100), yet (3, 3)
    // lies over it.
    EXPECT_TRUE(m_menu.IsPointOverMenu(CPoint(3, 3)));
    EXPECT_FALSE(m_menu.IsPointOverMenu(CPoint(-30, -30)));
    m_menu.ExecuteItem(m_menu.ItemGetAt(0));
    MSG msg = {};
    ASSERT_TRUE(::PeekMessage(&msg, m_owner.hwnd(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(SC_MINIMIZE), msg.wParam);
    // The owner gets the system command alone, with no WM_COMMAND beside it.
    EXPECT_FALSE(::PeekMessage(&msg, m_owner.hwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    // The command manager is global and outlives the test, so the owner is unbound while its
    // window still exists.
    g_CmdManager->UnbindWindowFromProfile(m_owner.hwnd(), true);
}

// Takes the place of DwmIsCompositionEnabled and reports composition as on, whatever the real
// desktop does. Its signature has to match that entry point.
HRESULT WINAPI ComposedDesktop(BOOL* pfEnabled)
{
    *pfEnabled = TRUE;
    return S_OK;
}

TEST_F(PopupMenuShowTest, ComposedDesktopKeepsThePictureUnderTheMenuForTheAnimation)
{
    AddItems(2);
    const bool bVista = g_PaintManager.m_bOsVistaPlus;
    // The paint manager is global, so the whole entry point table is copied here and put back
    // after both rounds, along with the version flag.
    const CExtDWM::EntryPoints saved = g_PaintManager.m_DWM.m_entryPoints;
    for (const bool bComposed : {false, true})
    {
        SCOPED_TRACE(bComposed ? "composed" : "not composed");
        g_PaintManager.m_bOsVistaPlus = bComposed;
        g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled = bComposed ? &ComposedDesktop : nullptr;
        ASSERT_TRUE(m_menu.DoTrack(0, 100, 100));
        HBITMAP hCapture = static_cast<HBITMAP>(m_menu.GetScreenCapture().GetSafeHandle());
        EXPECT_EQ(bComposed, hCapture != nullptr);
        if (hCapture != nullptr)
        {
            BITMAP bm = {};
            ::GetObject(hCapture, sizeof bm, &bm);
            CRect rc;
            ::GetWindowRect(m_menu.GetSafeHwnd(), &rc);
            // The picture has the size of the whole window rectangle, borders included, not just
            // the client area.
            EXPECT_EQ(rc.Size(), CSize(bm.bmWidth, bm.bmHeight));
        }
        m_menu.CloseMenu(false);
    }
    g_PaintManager.m_bOsVistaPlus = bVista;
    g_PaintManager.m_DWM.m_entryPoints = saved;
}

TEST_F(PopupMenuShowTest, WindowDestroyedByTheOwnerDuringTheFirstSelectionFailsTheShowing)
{
    AddItems(2);
    m_script.destroy_on_covering = true;
    // TPMX_SELECT_ANY selects an item within DoTrack, and the notice of that selection makes the
    // owner destroy the window. DoTrack therefore comes back without a window and has to answer
    // false.
    EXPECT_FALSE(m_menu.DoTrack(TPMX_SELECT_ANY, 100, 100));
    EXPECT_EQ(nullptr, m_menu.GetSafeHwnd());
    // Without the first selection the menu shows; a later selection that
    // loses the window stops there.
    ASSERT_TRUE(m_menu.DoTrack(0, 100, 100));
    // The script still destroys on covering, so the window goes away inside this call. The menu
    // object belongs to the fixture and survives, which is why it can still be asked for its
    // handle.
    m_menu.SelectItem(1, true);
    EXPECT_EQ(nullptr, m_menu.GetSafeHwnd());
}

} // namespace
