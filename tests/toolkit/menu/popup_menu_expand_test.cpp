// Rarely used items: a collapsed menu hides them behind the expand button;
// Ctrl+Down, a click or a rest on the button, Down past the last shown item
// and the automatic timer expand it, tell the receiver and ask for the
// expansion sound. Real input through SendInput.
#include "popup_menu_input_support.h"
#include "tests/support/real_input.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/sound_player.h"

namespace {

using namespace menu_input;
using test_support::PumpUntil;

constexpr char kExpandProfile[] = "menu_expand_tests";

class MenuExpand : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kExpandProfile, m_receiver.m_hWnd));
        const std::pair<UINT, const char*> commands[] = {
            {ID_OPEN, "&Abrir"}, {ID_ARCHIVE, "A&rquivar"}, {ID_SEARCH, "&Buscar"}, {ID_CUT, "&Cortar"}};
        for (const auto& c : commands)
        {
            CExtCmdItem* pCmd = g_CmdManager->AllocCommand(kExpandProfile, c.first);
            ASSERT_NE(nullptr, pCmd);
            pCmd->m_sMenuText = c.second;
        }
        const UINT basic[] = {ID_OPEN, ID_SEARCH, 0}; // "Arquivar" and "Cortar" are rarely used
        ASSERT_TRUE(g_CmdManager->SetBasicCommands(kExpandProfile, basic));
        m_bOldExpanding = CExtPopupMenuWnd::g_bMenuExpanding;
        CExtPopupMenuWnd::g_bMenuExpanding = true;
        m_recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded}));
        ASSERT_TRUE(m_recorder.Subclass(m_receiver.m_hWnd));
    }
    void TearDown() override
    {
        MenuFixture::TearDown();
        CExtPopupMenuWnd::g_bMenuExpanding = m_bOldExpanding;
        g_CmdManager->RemoveProfile(kExpandProfile, true);
    }

    // "Abrir", "Arquivar" (rarely used), "Buscar" and, with bShownRareItem,
    // "Cortar" (rarely used but always shown); no command-UI update (the
    // receiver has no handlers).
    CExtPopupMenuWnd* OpenCommands(UINT nFlags = 0, bool bShownRareItem = false, CExtPopupMenuWnd* pMenu = nullptr)
    {
        if (pMenu == nullptr)
            pMenu = new CExtPopupMenuWnd;
        pMenu->InitPopupMenu(m_receiver.m_hWnd);
        for (UINT id : {ID_OPEN, ID_ARCHIVE, ID_SEARCH})
            if (!pMenu->ItemInsert(id))
                return nullptr;
        if (bShownRareItem)
        {
            if (!pMenu->ItemInsert(ID_CUT))
                return nullptr;
            pMenu->ItemSetDisplayed(3, true);
        }
        if (!pMenu->TrackPopupMenu(nFlags | TPMX_FORCE_NO_ANIMATION | TPMX_NO_CMD_UI, kMenuAt.x, kMenuAt.y, nullptr,
                                   nullptr, nullptr, &m_nResult))
            return nullptr;
        PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
        return pMenu;
    }
    static bool IsExpanded(CExtPopupMenuWnd* pMenu)
    {
        return (pMenu->GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_EXPANDED) != 0;
    }

    RecordingPlayer m_player;
    bool m_bOldExpanding = false;
};

TEST_F(MenuExpand, EveryTriggerShowsTheRarelyUsedItems)
{
    struct Case
    {
        const char* name;
        std::function<void(CExtPopupMenuWnd*)> trigger;
    };
    const Case cases[] = {
        {"Ctrl+Down",
         [](CExtPopupMenuWnd*) {
             SendKey(VK_CONTROL, false);
             Key(VK_DOWN);
             SendKey(VK_CONTROL, true);
             test_support::Settle();
         }},
        {"click on the expand button",
         [](CExtPopupMenuWnd* pMenu) { ClickAt(ItemCenter(pMenu, CExtPopupMenuWnd::IDX_EXPAND)); }},
        {"rest on the expand button",
         [](CExtPopupMenuWnd* pMenu) {
             MoveTo(ItemCenter(pMenu, CExtPopupMenuWnd::IDX_EXPAND));
             PumpUntil([&] { return IsExpanded(pMenu); }, 5000);
         }},
        {"Down past the last shown item",
         [](CExtPopupMenuWnd*) {
             Key(VK_DOWN); // Abrir
             Key(VK_DOWN); // Buscar
             Key(VK_DOWN); // the expand button
         }},
        {"the automatic expansion",
         [](CExtPopupMenuWnd* pMenu) {
             // The timer's time has come (the real one waits 4 seconds).
             ::PostMessageA(pMenu->GetSafeHwnd(), WM_TIMER, CExtPopupMenuWnd::ID_TIMER_AUTO_EXPAND, 0);
             test_support::Settle();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_player.m_events.clear();
        m_recorder.Clear();
        // The command chosen in the last case counts as used now.
        ASSERT_TRUE(g_CmdManager->ResetUsageStatistics(kExpandProfile));
        CExtPopupMenuWnd* pMenu = OpenCommands();
        ASSERT_NE(nullptr, pMenu);
        EXPECT_FALSE(pMenu->ItemIsDisplayed(1));
        EXPECT_NE(0, pMenu->GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_HIDDEN_ITEMS);
        CRect rcBefore;
        pMenu->GetWindowRect(&rcBefore);
        EXPECT_EQ(std::vector<UINT>({CExtSoundPlayer::SOUND_MENU_POPUP}), m_player.m_events);

        c.trigger(pMenu);
        ASSERT_TRUE(PumpUntil([&] { return IsExpanded(pMenu) && pMenu->IsAnimationFinished(); }, 5000));
        EXPECT_TRUE(pMenu->ItemIsDisplayed(1));
        EXPECT_EQ(0, pMenu->GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_HIDDEN_ITEMS) << "no expand button";
        CRect rcAfter;
        pMenu->GetWindowRect(&rcAfter);
        EXPECT_GT(rcAfter.Height(), rcBefore.Height());
        EXPECT_TRUE(::IsWindowVisible(pMenu->GetSafeHwnd()));
        EXPECT_TRUE(m_recorder.Matches({{CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded,
                                         test_support::msgSent | test_support::msgWParam | test_support::msgLParam, 0,
                                         reinterpret_cast<LPARAM>(pMenu)}}))
            << m_recorder.Dump();
        EXPECT_EQ(std::vector<UINT>({CExtSoundPlayer::SOUND_MENU_POPUP, CExtSoundPlayer::SOUND_MENU_EXPANDED}),
                  m_player.m_events);

        // The item that was hidden can be chosen now; the command sound follows.
        ClickAt(ItemCenter(pMenu, 1));
        EXPECT_TRUE(Closed());
        EXPECT_EQ(static_cast<UINT>(ID_ARCHIVE), m_nResult);
        EXPECT_EQ(std::vector<UINT>({CExtSoundPlayer::SOUND_MENU_POPUP, CExtSoundPlayer::SOUND_MENU_EXPANDED,
                                     CExtSoundPlayer::SOUND_MENU_COMMAND}),
                  m_player.m_events);
        MoveTo({5, 5});
    }
}

// A menu that tells how long the pointer has rested on its expand button.
class CRestingMenu : public CExtPopupMenuWnd
{
public:
    bool RestedLongEnough() const { return m_nExpandHoverCount > EXPAND_BUTTON_LIMIT; }
};

void LeftButton(bool bDown)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof in);
    test_support::Settle();
}

// No row moves while a button is down, and a release chooses only the row
// under the pointer when the press began: a press on the expand button held
// for the rest that expands the menu, then released, runs no command (the
// rows would have shifted under the pointer) and expands the menu as a
// click; the automatic expansion's time coming while a row is held waits
// for the release, which chooses that row; a press on one row released over
// another chooses nothing.
TEST_F(MenuExpand, RowsStayUnderAHeldButtonAndOnlyThePressedRowIsChosen)
{
    const UINT kNone = 0; // the result of a tracking that chose nothing
    struct Case
    {
        const char* name;
        int nPress;   // the element pressed
        int nRelease; // the element released over (as laid out at the press)
        std::function<void(CRestingMenu*)> whileHeld;
        UINT nExpected; // the command run, kNone for none
        bool bExpandedAfter;
    };
    const Case cases[] = {
        {"held on the expand button for its rest", CExtPopupMenuWnd::IDX_EXPAND, CExtPopupMenuWnd::IDX_EXPAND,
         [](CRestingMenu* pMenu) {
             EXPECT_TRUE(PumpUntil([&] { return pMenu->RestedLongEnough() || IsExpanded(pMenu); }, 5000));
             // The display's next timer ticks come and go under the held button.
             const int nSeen = 3;
             for (int i = 0; i < nSeen; ++i)
                 ::PostMessageA(pMenu->GetSafeHwnd(), WM_TIMER, CExtPopupMenuWnd::ID_TIMER_EXPAND_BUTTON, 0);
             test_support::Settle();
         },
         kNone, true},
        {"the automatic expansion under a held row", 2, 2,
         [](CRestingMenu* pMenu) {
             // The timer's time has come (the real one waits 4 seconds).
             ::PostMessageA(pMenu->GetSafeHwnd(), WM_TIMER, CExtPopupMenuWnd::ID_TIMER_AUTO_EXPAND, 0);
             test_support::Settle();
         },
         ID_SEARCH, false},
        {"pressed on a row, released on another", 0, 2, [](CRestingMenu*) {}, kNone, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g_CmdManager->ResetUsageStatistics(kExpandProfile));
        auto* pMenu = static_cast<CRestingMenu*>(OpenCommands(0, false, new CRestingMenu));
        ASSERT_NE(nullptr, pMenu);
        ASSERT_FALSE(IsExpanded(pMenu));
        const POINT ptRelease = ItemCenter(pMenu, c.nRelease);
        MoveTo(ItemCenter(pMenu, c.nPress));
        LeftButton(true);
        c.whileHeld(pMenu);
        EXPECT_FALSE(IsExpanded(pMenu)) << "no row moves while the button is down";
        if (ptRelease.y != ItemCenter(pMenu, c.nPress).y)
            MoveTo(ptRelease);
        LeftButton(false);
        EXPECT_EQ(c.nExpected, m_nResult);
        if (c.nExpected == kNone)
        {
            ASSERT_FALSE(Closed()) << "the menu stays";
            if (c.bExpandedAfter)
                EXPECT_TRUE(PumpUntil([&] { return IsExpanded(pMenu) && pMenu->IsAnimationFinished(); }, 5000))
                    << "a click on the button expands";
            else
                EXPECT_FALSE(IsExpanded(pMenu));
            Key(VK_ESCAPE);
        }
        EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
        MoveTo({5, 5});
    }
}

// Rows that moved under a resting pointer: an expansion (by a rest on the
// expand button, by the automatic timer, by a click on the button) puts
// another row where the pointer stands. A click there at once, or after a
// slip within the drag distance, chooses nothing and the menu stays; once
// the pointer rested the hover time there (on the clock the menus read), or
// moved out of the drag rectangle and back, the click chooses the row that
// lies there now.
TEST_F(MenuExpand, ARowThatMovedUnderTheRestingPointerIsChosenOnlyAfterARestOrAMove)
{
    KeyClockSteps() = false;
    const SIZE drag = {::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG)};
    UINT nHoverMs = 0;
    ::SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &nHoverMs, 0);
    const auto click = [] {
        LeftButton(true);
        LeftButton(false);
    };
    struct Case
    {
        const char* name;
        int nRestOn; // the element the pointer rests on (by its index, or the expand button)
        std::function<void(CExtPopupMenuWnd*)> expand;
        bool bRestNotMove; // then the rest, else a move out of the drag rectangle and back
    };
    const Case cases[] = {
        {"the rest on the expand button", CExtPopupMenuWnd::IDX_EXPAND,
         [](CExtPopupMenuWnd* pMenu) { PumpUntil([&] { return IsExpanded(pMenu); }, 5000); }, true},
        {"the automatic expansion", 2,
         [](CExtPopupMenuWnd* pMenu) {
             // The timer's time has come (the real one waits 4 seconds).
             ::PostMessageA(pMenu->GetSafeHwnd(), WM_TIMER, CExtPopupMenuWnd::ID_TIMER_AUTO_EXPAND, 0);
             test_support::Settle();
         },
         true},
        {"a click on the expand button", CExtPopupMenuWnd::IDX_EXPAND, [&](CExtPopupMenuWnd*) { click(); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g_CmdManager->ResetUsageStatistics(kExpandProfile));
        m_nResult = 0;
        CExtPopupMenuWnd* pMenu = OpenCommands();
        ASSERT_NE(nullptr, pMenu);
        const POINT pt = ItemCenter(pMenu, c.nRestOn);
        MoveTo(pt);
        c.expand(pMenu);
        ASSERT_TRUE(PumpUntil([&] { return IsExpanded(pMenu) && pMenu->IsAnimationFinished(); }, 5000));
        POINT ptClient = pt;
        pMenu->ScreenToClient(&ptClient);
        const int nNow = pMenu->HitTestItem(ptClient);
        ASSERT_GE(nNow, 0) << "a row lies under the pointer now";
        ASSERT_NE(c.nRestOn, nNow) << "another row than before";
        const UINT nNowCmd = pMenu->ItemGetCmdId(nNow);

        click();
        EXPECT_EQ(0u, m_nResult) << "a click at once";
        MoveTo({pt.x + drag.cx, pt.y});
        click();
        EXPECT_EQ(0u, m_nResult) << "a click after a slip";
        ASSERT_TRUE(IsOpen(pMenu));
        if (c.bRestNotMove)
            KeyNow() += static_cast<long>(nHoverMs);
        else
        {
            MoveTo({pt.x + drag.cx + 1, pt.y});
            MoveTo(pt);
        }
        click();
        EXPECT_EQ(nNowCmd, m_nResult) << "the row there now, once the pointer settled on it";
        EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
        MoveTo({5, 5});
    }
}

// The popup timers held: an animation steps only when the test gives its
// ticks (installed for its lifetime).
class HeldPopupTimer : public CExtPopupTimer
{
public:
    HeldPopupTimer() { CExtPopupBaseWnd::SetPopupTimer(this); }
    ~HeldPopupTimer() override { CExtPopupBaseWnd::SetPopupTimer(nullptr); }
    HeldPopupTimer(const HeldPopupTimer&) = delete;
    HeldPopupTimer& operator=(const HeldPopupTimer&) = delete;
    void SetTimer(HWND, UINT_PTR, UINT) override {}
    void KillTimer(HWND, UINT_PTR) override {}
};

// A click is judged by when it was made, however late a busy thread handles
// it: after a click on the expand arrow the rows under the resting pointer
// count as pointed at once the hover time passed from when they were shown
// (the end of the expansion's animation) to when the press was made (the
// time its message carries). The clock stands still; each press is stamped
// with when it was made and handled with the clock read later.
TEST_F(MenuExpand, AClickIsJudgedByWhenItWasMadeFromWhenTheRowsWereShown)
{
    KeyClockSteps() = false;
    UINT nHoverMs = 0;
    ::SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &nHoverMs, 0);
    const long nHover = static_cast<long>(nHoverMs);
    constexpr long kAnimationMs = 1000; // the clock's move while the animation runs
    struct Case
    {
        const char* name;
        long nMade;    // when the press was made, from the rows' showing
        long nHandled; // when it is handled, from the same
        bool bChooses;
    };
    const Case cases[] = {
        {"made before the rest was over, handled long after", nHover / 4, 3 * nHover, false},
        {"made during the animation, a rest after the arrow's click", -kAnimationMs + nHover + 100, nHover, false},
        {"made once the rest was over, handled later still", nHover, 2 * nHover, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g_CmdManager->ResetUsageStatistics(kExpandProfile));
        m_nResult = 0;
        CExtPopupMenuWnd* pMenu = OpenCommands();
        ASSERT_NE(nullptr, pMenu);
        const POINT pt = ItemCenter(pMenu, CExtPopupMenuWnd::IDX_EXPAND);
        MoveTo(pt);
        {
            HeldPopupTimer timer;
            LeftButton(true);
            LeftButton(false);
            ASSERT_TRUE(IsExpanded(pMenu));
            ASSERT_FALSE(pMenu->IsAnimationFinished()) << "the expansion's animation waits for its ticks";
            KeyNow() += kAnimationMs;
            ASSERT_TRUE(PumpUntil([&] {
                ::PostMessageA(pMenu->GetSafeHwnd(), WM_TIMER, CExtPopupBaseWnd::ID_TIMER_ANIMATION, 0);
                return pMenu->IsAnimationFinished();
            }));
        }
        const long nShown = KeyNow();
        POINT ptClient = pt;
        pMenu->ScreenToClient(&ptClient);
        const int nNow = pMenu->HitTestItem(ptClient);
        ASSERT_GE(nNow, 0) << "a row lies under the pointer now";
        const UINT nNowCmd = pMenu->ItemGetCmdId(nNow);

        KeyNow() = nShown + c.nHandled;
        ClickMadeAt(nShown + c.nMade);
        if (c.bChooses)
        {
            EXPECT_EQ(nNowCmd, m_nResult);
            EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
        }
        else
        {
            EXPECT_EQ(0u, m_nResult);
            EXPECT_TRUE(IsOpen(pMenu)) << "the menu stays";
            Key(VK_ESCAPE);
            EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
        }
        MoveTo({5, 5});
    }
}

// The expand animation opens the revealed items band by band: the menu's
// list marks the item the expansion revealed (not a rarely used one that was
// shown already), and each frame shows every band at its own height (a
// revealed one at the progress's share of it) one below the other, pushed to
// the bottom for a menu that opens upwards.
TEST_F(MenuExpand, TheExpandAnimationOpensTheRevealedItemsBandByBand)
{
    CExtPopupMenuWnd* pMenu = OpenCommands(0, true);
    ASSERT_NE(nullptr, pMenu);
    ASSERT_FALSE(pMenu->ItemIsDisplayed(1));
    SendKey(VK_CONTROL, false);
    Key(VK_DOWN);
    SendKey(VK_CONTROL, true);
    ASSERT_TRUE(PumpUntil([&] { return IsExpanded(pMenu) && pMenu->IsAnimationFinished(); }, 5000));
    std::vector<CExtPopupBaseWnd::ExpandEffectItem_t> items;
    pMenu->GetExpandEffectItems(items);
    ASSERT_EQ(4u, items.size());
    for (int i = 0; i < 4; ++i)
    {
        CRect rcItem;
        pMenu->GetItemRect(i, rcItem, true);
        EXPECT_EQ(rcItem, CRect(items[size_t(i)].m_rcItem)) << i;
        EXPECT_EQ(i == 1, items[size_t(i)].m_bRevealed) << i;
    }
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());

    // Bands of an area 100 wide from y 10 to 90: items 10-30, 30-70
    // (revealed), 70-85; the first band starts at the top, the last ends at
    // the bottom.
    const std::vector<CExtPopupBaseWnd::ExpandEffectItem_t> list = {
        {{5, 10, 95, 30}, false}, {{5, 30, 95, 70}, true}, {{5, 70, 95, 85}, false}};
    const RECT rcArea = {0, 10, 100, 90};
    struct Case
    {
        int p;
        bool anchor_bottom;
        int dst_top[3], dst_bottom[3];
    };
    const Case cases[] = {
        {0, false, {10, 30, 30}, {30, 30, 50}},
        {50, false, {10, 30, 50}, {30, 50, 70}},
        {100, false, {10, 30, 70}, {30, 70, 90}},
        {50, true, {30, 50, 70}, {50, 70, 90}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "p=" << c.p << (c.anchor_bottom ? " upwards" : ""));
        std::vector<CExtPopupBaseWnd::ExpandEffectRects_t> bands;
        CExtPopupBaseWnd::CalcExpandEffectRects(list, rcArea, c.p, c.anchor_bottom, bands);
        ASSERT_EQ(3u, bands.size());
        const CRect sources[] = {{0, 10, 100, 30}, {0, 30, 100, 70}, {0, 70, 100, 90}};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(sources[i], CRect(bands[i].m_rcSrc)) << i;
            EXPECT_EQ(CRect(0, c.dst_top[i], 100, c.dst_bottom[i]), CRect(bands[i].m_rcDst)) << i;
        }
    }
}

// "Always show full menus", or the flag that shows every item: nothing is
// hidden, and neither the keys nor the timer change the menu.
TEST_F(MenuExpand, FullMenusHaveNoExpandButton)
{
    struct Case
    {
        const char* name;
        bool bExpanding;
        UINT nFlags;
    };
    const Case cases[] = {
        {"always full menus", false, 0},
        {"every item at once", true, TPMX_NO_HIDE_RARELY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_recorder.Clear();
        CExtPopupMenuWnd::g_bMenuExpanding = c.bExpanding;
        CExtPopupMenuWnd* pMenu = OpenCommands(c.nFlags);
        ASSERT_NE(nullptr, pMenu);
        EXPECT_TRUE(pMenu->ItemIsDisplayed(1));
        EXPECT_EQ(0, pMenu->GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_HIDDEN_ITEMS);
        CRect rc;
        pMenu->GetItemRect(CExtPopupMenuWnd::IDX_EXPAND, rc);
        EXPECT_TRUE(rc.IsRectEmpty());
        SendKey(VK_CONTROL, false);
        Key(VK_DOWN);
        SendKey(VK_CONTROL, true);
        ::PostMessageA(pMenu->GetSafeHwnd(), WM_TIMER, CExtPopupMenuWnd::ID_TIMER_AUTO_EXPAND, 0);
        test_support::Settle();
        EXPECT_FALSE(m_recorder.Contains(CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded));
        Key(VK_ESCAPE);
        EXPECT_TRUE(Closed());
    }
}

// The automatic expansion waits while the current item's sub-menu is open.
TEST_F(MenuExpand, TheTimerStopsWhileASubMenuIsOpen)
{
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    pMenu->InitPopupMenu(m_receiver.m_hWnd);
    ASSERT_TRUE(pMenu->ItemInsert(ID_OPEN));
    ASSERT_TRUE(pMenu->ItemInsert(ID_ARCHIVE));
    ASSERT_TRUE(
        pMenu->ItemInsertSpecial(static_cast<UINT>(-1), -1, "&Mais", nullptr, 0, CExtCmdIcon(), m_receiver.m_hWnd));
    CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(2);
    pSub->SetCmdReceiverHwnd(m_receiver.m_hWnd);
    ASSERT_TRUE(pSub->ItemInsert(ID_SEARCH));
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION | TPMX_NO_CMD_UI, kMenuAt.x, kMenuAt.y, nullptr, nullptr,
                                      nullptr, &m_nResult));
    PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
    ASSERT_FALSE(pMenu->ItemIsDisplayed(1));
    MoveTo(ItemCenter(pMenu, 2));
    ASSERT_TRUE(PumpUntil([&] { return IsOpen(pSub); }, 5000));
    ::PostMessageA(pMenu->GetSafeHwnd(), WM_TIMER, CExtPopupMenuWnd::ID_TIMER_AUTO_EXPAND, 0);
    test_support::Settle();
    EXPECT_FALSE(IsExpanded(pMenu));
    EXPECT_TRUE(IsOpen(pSub));
    EXPECT_FALSE(m_recorder.Contains(CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded));
}

} // namespace

namespace {

using namespace menu_input;
using test_support::PumpUntil;

// The mnemonic of a hidden item: a command that is the only match runs at
// once; a hidden popup item expands the menu and opens its sub-menu.
TEST_F(MenuExpand, TheMnemonicOfAHiddenItem)
{
    // "Arquivar" (hidden, R) is the only item with its mnemonic.
    CExtPopupMenuWnd* pMenu = OpenCommands();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_FALSE(pMenu->ItemIsDisplayed(1));
    Key('R');
    EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
    EXPECT_EQ(static_cast<UINT>(ID_ARCHIVE), m_nResult);
    EXPECT_FALSE(m_recorder.Contains(CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded));

    // A hidden popup item whose sub-menu has only rarely used commands.
    ASSERT_TRUE(g_CmdManager->ResetUsageStatistics(kExpandProfile));
    pMenu = new CExtPopupMenuWnd;
    pMenu->InitPopupMenu(m_receiver.m_hWnd);
    ASSERT_TRUE(pMenu->ItemInsert(ID_OPEN));
    ASSERT_TRUE(pMenu->ItemInsert(static_cast<UINT>(-1), -1, "&Mais"));
    CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(1);
    ASSERT_TRUE(pSub->ItemInsert(ID_ARCHIVE));
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION | TPMX_NO_CMD_UI, kMenuAt.x, kMenuAt.y, nullptr, nullptr,
                                      nullptr, &m_nResult));
    PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
    ASSERT_FALSE(pMenu->ItemIsDisplayed(1));
    Key('M');
    EXPECT_TRUE(IsExpanded(pMenu));
    EXPECT_TRUE(PumpUntil([&] { return IsOpen(pSub); }, 5000));
    EXPECT_EQ(1, pMenu->GetCurrentIndex());
    EXPECT_EQ(1, m_recorder.Count(CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded));
}

} // namespace
