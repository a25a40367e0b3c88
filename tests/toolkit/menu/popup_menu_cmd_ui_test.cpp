// The command-UI update before a menu shows: the command target's update
// handlers set enabled, checked, indeterminate, radio and text of the items,
// sub-menus included; a command without any handler is disabled.
#include "popup_menu_input_support.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"

#include <functional>
#include <map>
#include <set>

namespace {

using namespace menu_input;
using test_support::PumpUntil;

// One profile name ties the set-up together: SetUp creates it, binds m_target to it and allocates
// its commands, and TearDown removes it by the same name.
constexpr char kProfile[] = "menu_cmd_ui_tests";
constexpr UINT ID_FORCED = 42010;  // always enabled
constexpr UINT ID_CLEARED = 42011; // checked and indeterminate before the update

// The command target of the items: its update handlers and command
// handlers come from the test.
class UpdateTarget : public CWnd
{
public:
    // An id with an entry here makes OnCmdMsg report the update as handled; an id without one gets
    // FALSE.
    std::map<UINT, std::function<void(CCmdUI*)>> m_update;
    std::set<UINT> m_handled; // ids with a command handler
    // Ids are recorded before the handler lookup, so even an update nobody handles leaves a trace,
    // and an empty list means no update arrived.
    std::vector<UINT> m_updated;
    // Set by Build before tracking starts; while it is null, the visibility check in OnCmdMsg is
    // skipped.
    CExtPopupMenuWnd* m_pMenu = nullptr;
    bool m_bShownDuringUpdate = false;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
        {
            m_updated.push_back(nID);
            if (m_pMenu != nullptr && m_pMenu->GetSafeHwnd() != nullptr && ::IsWindowVisible(m_pMenu->GetSafeHwnd()))
                m_bShownDuringUpdate = true;
            auto it = m_update.find(nID);
            if (it == m_update.end())
                return FALSE;
            it->second(static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
        // With a non-null pHandlerInfo, MFC asks only whether a handler exists and runs nothing.
        // The answer comes from m_handled, which lets the menu tell ID_EDIT (enabled) from ID_ALSO
        // (disabled).
        if (nCode == static_cast<int>(CN_COMMAND) && pHandlerInfo != nullptr)
            return m_handled.count(nID) != 0;
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

class MenuCmdUI : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        ASSERT_TRUE(m_target.CreateEx(0, AfxRegisterWndClass(0), "alvo", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_receiver.m_hWnd));
        ASSERT_TRUE(g_CmdManager->BindWindowToProfile(kProfile, m_target.m_hWnd));
        for (UINT id : std::initializer_list<UINT>{ID_OPEN, ID_ARCHIVE, ID_SEARCH, ID_CUT, ID_DATA, ID_EDIT, ID_ALSO,
                                                   ID_FORCED, ID_CLEARED})
        {
            CExtCmdItem* pCmd = g_CmdManager->AllocCommand(kProfile, id);
            ASSERT_NE(nullptr, pCmd);
            // Build passes nullptr as the text of these items, so their text has to come from the
            // command: ID_FORCED, 42010, becomes "Comando 10".
            pCmd->m_sMenuText.Format("Comando %u", id - 42000);
        }
        // This flag is static and outlives the test, so TearDown sets it to true again.
        CExtPopupMenuWnd::g_bMenuExpanding = false;
    }
    void TearDown() override
    {
        // The base goes first, while the profile and the target window that the items refer to
        // still exist.
        MenuFixture::TearDown();
        CExtPopupMenuWnd::g_bMenuExpanding = true;
        g_CmdManager->RemoveProfile(kProfile, true);
        m_target.DestroyWindow();
    }

    // Every command at the top, ID_DATA in a sub-menu.
    CExtPopupMenuWnd* Build()
    {
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        pMenu->InitPopupMenu(m_receiver.m_hWnd);
        // The items carry the target's window while the menu itself is given m_receiver, so the
        // updates reach UpdateTarget::OnCmdMsg.
        const HWND h = m_target.m_hWnd;
        for (UINT id : std::initializer_list<UINT>{ID_OPEN, ID_ARCHIVE, ID_SEARCH, ID_CUT, ID_EDIT, ID_ALSO, ID_FORCED,
                                                   ID_CLEARED})
            pMenu->ItemInsert(id, -1, nullptr, CExtCmdIcon(), h);
        // Position -1 appends, so the sub-menu's item is the last one and ItemGetCount() - 1 finds
        // it, here and in the test.
        pMenu->ItemInsert(static_cast<UINT>(-1), -1, "&Mais", CExtCmdIcon(), h);
        CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(pMenu->ItemGetCount() - 1);
        pSub->SetCmdReceiverHwnd(m_receiver.m_hWnd);
        pSub->ItemInsert(ID_DATA, -1, nullptr, CExtCmdIcon(), h);
        const int nForced = pMenu->ItemFindByCmdId(ID_FORCED);
        // The handler of ID_FORCED calls Enable(FALSE), yet the item is expected to stay enabled
        // because of this flag.
        pMenu->ItemGetAt(nForced).m_nFlagsB |= CExtPopupMenuWnd::MENUITEMDATA::B_FORCE_ENABLED;
        CExtPopupMenuWnd::MENUITEMDATA& cleared = pMenu->ItemGetAt(pMenu->ItemFindByCmdId(ID_CLEARED));
        // Both bits start set, so the test can see that SetCheck(0) really clears them.
        cleared.m_nFlagsB |=
            CExtPopupMenuWnd::MENUITEMDATA::B_CHECKED | CExtPopupMenuWnd::MENUITEMDATA::B_INDETERMINATE;
        m_target.m_pMenu = pMenu;
        return pMenu;
    }
    // Returns null only when tracking does not start. The result of the wait is not checked, so
    // after a timeout the menu is returned all the same. The chosen command arrives in m_nResult.
    CExtPopupMenuWnd* Track(CExtPopupMenuWnd* pMenu, UINT nFlags)
    {
        if (!pMenu->TrackPopupMenu(nFlags | TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr,
                                   &m_nResult))
            return nullptr;
        PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
        return pMenu;
    }

    UpdateTarget m_target;
};

TEST_F(MenuCmdUI, HandlersSetTheItemStatesBeforeTheMenuShows)
{
    // SetCheck(2) has to give both checked and indeterminate, while SetRadio(TRUE) sets radio
    // without checked.
    m_target.m_update = {
        {ID_OPEN, [](CCmdUI* p) { p->Enable(FALSE); }},           {ID_ARCHIVE, [](CCmdUI* p) { p->SetCheck(1); }},
        {ID_SEARCH, [](CCmdUI* p) { p->SetCheck(2); }},           {ID_CUT, [](CCmdUI* p) { p->SetRadio(TRUE); }},
        {ID_DATA, [](CCmdUI* p) { p->SetText("Dados &novos"); }}, {ID_FORCED, [](CCmdUI* p) { p->Enable(FALSE); }},
        {ID_CLEARED, [](CCmdUI* p) { p->SetCheck(0); }},
    };
    // ID_EDIT is here but has no update handler, and ID_ALSO is in neither set; the two differ
    // only in this.
    m_target.m_handled = {ID_ARCHIVE, ID_SEARCH, ID_CUT, ID_DATA, ID_EDIT, ID_CLEARED};
    CExtPopupMenuWnd* pMenu = Track(Build(), 0);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_FALSE(m_target.m_bShownDuringUpdate);
    CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(pMenu->ItemGetCount() - 1);

    struct Expected
    {
        UINT id;
        bool enabled, checked, indeterminate, radio;
    };
    const Expected expected[] = {
        {ID_OPEN, false, false, false, false},   // disabled by its handler
        {ID_ARCHIVE, true, true, false, false},  // checked
        {ID_SEARCH, true, true, true, false},    // indeterminate
        {ID_CUT, true, false, false, true},      // radio
        {ID_EDIT, true, false, false, false},    // no update handler, a command handler
        {ID_ALSO, false, false, false, false},   // no handler at all
        {ID_FORCED, true, false, false, false},  // always enabled
        {ID_CLEARED, true, false, false, false}, // both bits cleared
    };
    for (const Expected& e : expected)
    {
        const int nIndex = pMenu->ItemFindByCmdId(e.id);
        // A missing command gives a negative index, which must not reach ItemGetAt.
        ASSERT_GE(nIndex, 0) << e.id;
        const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(nIndex);
        EXPECT_EQ(e.enabled, item.IsEnabled()) << e.id;
        EXPECT_EQ(e.checked, item.IsChecked()) << e.id;
        EXPECT_EQ(e.indeterminate, item.IsIndeterminate()) << e.id;
        EXPECT_EQ(e.radio, item.IsRadio()) << e.id;
    }
    // The sub-menu was updated with its parent: the new text and mnemonic.
    EXPECT_EQ(CString("Dados &novos"), pSub->ItemGetText(0));
    // The mnemonic is the letter after the ampersand in "Dados &novos", reported in upper case.
    EXPECT_EQ('N', pSub->ItemGetAt(0).GetAccelChar());
    // The disabled item cannot be chosen; the checked one can.
    ClickAt(ItemCenter(pMenu, pMenu->ItemFindByCmdId(ID_OPEN)));
    // The menu has to survive this click, since the next one needs it open.
    EXPECT_FALSE(Closed());
    ClickAt(ItemCenter(pMenu, pMenu->ItemFindByCmdId(ID_ARCHIVE)));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(static_cast<UINT>(ID_ARCHIVE), m_nResult);
}

TEST_F(MenuCmdUI, TheNoUpdateFlagLeavesTheItemsAlone)
{
    // This handler would disable ID_OPEN if it ran, so the item staying enabled below shows that
    // it did not.
    m_target.m_update = {{ID_OPEN, [](CCmdUI* p) { p->Enable(FALSE); }}};
    CExtPopupMenuWnd* pMenu = Track(Build(), TPMX_NO_CMD_UI);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_TRUE(m_target.m_updated.empty());
    EXPECT_TRUE(pMenu->ItemIsEnabled(pMenu->ItemFindByCmdId(ID_OPEN)));
    // ID_ALSO has no handler of either kind and ends up disabled in the test above; without the
    // update it keeps its enabled state.
    EXPECT_TRUE(pMenu->ItemIsEnabled(pMenu->ItemFindByCmdId(ID_ALSO)));
}

} // namespace
