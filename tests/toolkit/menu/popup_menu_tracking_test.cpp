// Tracking: the registered menu messages (their names, and the order in
// which the command receiver gets them), waiting until the menu closed,
// command delivery with and without WM_COMMAND, the owner's cancel and key
// answers, free-standing menus.
#include "popup_menu_input_support.h"

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/menu/popup_menu_frame_services.h"

#include <algorithm>
#include <utility>

namespace {

using namespace menu_input;
using test_support::ExpectedMessage;
using test_support::MessageRecorder;
using test_support::msgLParam;
using test_support::msgPosted;
using test_support::msgSent;
using test_support::msgWParam;
using test_support::RecordedMessage;
using test_support::PumpUntil;

// RegisterWindowMessage returns the same number for the same string, so asking again with the
// expected name shows which string the toolkit used. A misspelt name would yield another number
// and break programs that register the message by its text.
TEST(MenuMessages, EachIsRegisteredUnderItsName)
{
    const std::pair<UINT, const char*> messages[] = {
        {CExtPopupMenuWnd::g_nMsgPrepareMenu, "CExtPopupMenuWnd::g_nMsgPrepareMenu"},
        {CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, "CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel"},
        {CExtPopupMenuWnd::g_nMsgPrepareDesktopBk, "CExtPopupMenuWnd::g_nMsgPrepareDesktopBk"},
        {CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, "CExtPopupMenuWnd::g_nMsgNotifyMenuClosed"},
        {CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded, "CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded"},
        {CExtPopupMenuWnd::g_nMsgPopupDrawItem, "CExtPopupMenuWnd::g_nMsgPopupDrawItem"},
        {CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea, "CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea"},
        {CExtPopupMenuWnd::g_nMsgPopupDrawBackground, "CExtPopupMenuWnd::g_nMsgPopupDrawBackground"},
        {CExtPopupMenuWnd::g_nMsgPopupNext, "CExtPopupMenuWnd::g_nMsgPopupNext"},
        {CExtPopupMenuWnd::g_nMsgPopupPrev, "CExtPopupMenuWnd::g_nMsgPopupPrev"},
        {CExtPopupMenuWnd::g_nMsgCreateInplaceEdit, "CExtPopupMenuWnd::g_nMsgCreateInplaceEdit"},
        {CExtPopupMenuWnd::g_nMsgItemCoveringNotification, "CExtPopupMenuWnd::g_nMsgItemCoveringNotification"},
        {CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu, "CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu"},
        {CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery, "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery"},
        {CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation,
         "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation"},
        {CExtPopupMenuWnd::g_nMsgTearOff, "CExtPopupMenuWnd::g_nMsgTearOff"},
        {CExtPopupMenuWnd::g_nMsgCustomFloatPos, "CExtPopupMenuWnd::g_nMsgCustomFloatPos"},
        {CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent, "CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent"},
        {CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent, "CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent"},
        {CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, "CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent"},
        {CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, "CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent"},
    };
    std::vector<UINT> seen;
    for (const auto& m : messages)
    {
        EXPECT_EQ(::RegisterWindowMessageA(m.second), m.first) << m.second;
        // Registered messages lie in 0xC000 to 0xFFFF, and a failed registration gives 0. The
        // equality check alone would pass if both sides had failed, so this range check catches
        // that.
        EXPECT_GE(m.first, 0xC000u) << m.second;
        // The search comes before the push_back. In the other order a value would find itself and
        // the check would fail for the first message already.
        EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), m.first)) << m.second;
        seen.push_back(m.first);
    }
}

// Adds a recorder set-up for tests that look at the receiver alone. Tests that also follow the
// menu windows hook the whole thread and use MenuLife as the filter instead.
class MenuTracking : public MenuFixture
{
protected:
    // Records the menu messages and WM_COMMAND that reach the receiver.
    void Record(bool bWithTranslate)
    {
        std::vector<UINT> ids = {CExtPopupMenuWnd::g_nMsgPrepareMenu,
                                 CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel,
                                 CExtPopupMenuWnd::g_nMsgPrepareDesktopBk,
                                 CExtPopupMenuWnd::g_nMsgNotifyMenuClosed,
                                 CExtPopupMenuWnd::g_nMsgItemCoveringNotification,
                                 WM_COMMAND};
        // The translate messages are optional because they come with the input events, and the
        // number of mouse moves is not fixed. A test that compares a complete ordered table leaves
        // them out; a test that counts them asks for them.
        if (bWithTranslate)
            ids.insert(ids.end(), {CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent,
                                   CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent,
                                   CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent});
        // The filter is set before the window is subclassed, so that recording starts with the
        // wanted messages alone.
        m_recorder.SetFilter(test_support::MessageRecorder::OnlyMessages(ids));
        m_recorder.Subclass(m_receiver.m_hWnd);
    }
};

TEST_F(MenuTracking, TheReceiverGetsTheMenuMessagesInOrder)
{
    Record(false);
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    // The address is taken while the menu is open. After the choice it serves as a number to
    // compare with wParam or lParam and is not dereferenced.
    const LPARAM lMenu = reinterpret_cast<LPARAM>(pMenu);
    MoveTo(ItemCenter(pMenu, IDX_SEARCH));
    ClickAt(ItemCenter(pMenu, IDX_SEARCH));
    ASSERT_TRUE(Closed());
    // The command may still be on its way when the menu has closed, so messages are pumped until
    // it shows up or the wait runs out. Matching at once could miss the last row.
    PumpUntil([&] { return m_recorder.Contains(WM_COMMAND); }, 5000);
    // The flags in a row name what is compared beyond the message itself. The covering
    // notification is checked for being sent, with no parameters; the WM_COMMAND row checks the
    // identifier and leaves open whether it was sent or posted.
    EXPECT_TRUE(m_recorder.Matches({
        {CExtPopupMenuWnd::g_nMsgPrepareMenu, msgSent | msgLParam, 0, lMenu},
        {CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, msgSent | msgLParam, 0, lMenu},
        {CExtPopupMenuWnd::g_nMsgPrepareDesktopBk, msgSent | msgWParam, static_cast<WPARAM>(lMenu)},
        {CExtPopupMenuWnd::g_nMsgItemCoveringNotification, msgSent},
        {CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, msgSent | msgWParam | msgLParam, 0, lMenu},
        {WM_COMMAND, msgWParam, ID_SEARCH},
    }));
}

// What the receiver and an owner bar hear of a menu's life, and what the
// menu windows do: the registered menu messages, WM_COMMAND, the capture
// and mode messages to them; the creation, hiding and destruction of every
// popup-menu window.
MessageRecorder::Filter MenuLife(std::vector<HWND> owners)
{
    const std::vector<UINT> ownerMessages = {CExtPopupMenuWnd::g_nMsgPrepareMenu,
                                             CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel,
                                             CExtPopupMenuWnd::g_nMsgPrepareDesktopBk,
                                             CExtPopupMenuWnd::g_nMsgNotifyMenuClosed,
                                             WM_COMMAND,
                                             WM_CAPTURECHANGED,
                                             WM_CANCELMODE};
    // Both vectors are captured by value: the recorder calls the filter long after MenuLife has
    // returned, when references to its parameter and local would dangle.
    return [owners, ownerMessages](const RecordedMessage& m) {
        // Owners are decided here for good, so their own WM_CREATE, WM_SHOWWINDOW or WM_DESTROY
        // stays out of the record and the tables need no rows for it.
        if (std::find(owners.begin(), owners.end(), m.hwnd) != owners.end())
            return std::find(ownerMessages.begin(), ownerMessages.end(), m.message) != ownerMessages.end();
        if (m.message != WM_CREATE && m.message != WM_SHOWWINDOW && m.message != WM_DESTROY)
            return false;
        // MFC puts a window into the permanent map before its WM_CREATE arrives and takes it out
        // after WM_DESTROY, at WM_NCDESTROY, so the lookup works for the three messages let
        // through. For a window without a permanent MFC object it gives null, and the cast of null
        // is null too.
        return dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(m.hwnd)) != nullptr;
    };
}

// A menu tracked by keys, from its owner's side: every level is prepared
// before its window exists; the chosen item hides the chain, the nearest
// menu first; an owner bar hears the choice; the windows go, the receiver
// and the owner bar hear that the menu closed, and only then does the
// command arrive, posted.
TEST_F(MenuTracking, AMenuTrackedByKeysIsPreparedBeforeItShowsAndDeliversAfterItClosed)
{
    test_support::TestWindow ownerBar(100, 60, false, "barra");
    const HWND hReceiver = m_receiver.m_hWnd, hOwnerBar = ownerBar;
    // The two passes cover different paths: without a sub-menu an owner bar is set and must hear
    // the choice, with a sub-menu there is no owner bar and the order within the chain is checked.
    for (const bool bFromSubMenu : {false, true})
    {
        SCOPED_TRACE(bFromSubMenu ? "chosen in the sub-menu" : "chosen in the menu, with an owner bar");
        m_receiver.m_commands.clear();
        // The thread is hooked before the menu is built because the menu windows do not exist yet.
        // Hooking after TrackPopupMenu would lose the prepare messages and WM_CREATE.
        ASSERT_TRUE(m_recorder.HookThread());
        m_recorder.SetFilter(MenuLife({hReceiver, hOwnerBar}));
        m_recorder.Clear();
        // BuildMenu and an explicit TrackPopupMenu stand in for Open, since the owner bar has to
        // be set between the two.
        CExtPopupMenuWnd* pMenu = BuildMenu();
        if (!bFromSubMenu)
            pMenu->SetOwnerBarHwnd(hOwnerBar);
        // Without TPMX_DO_MESSAGE_LOOP the call returns while the menu is still open, so the test
        // can send keys. The choice is written to m_nResult later, which is why that must be a
        // fixture member and not a short-lived local.
        ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr,
                                          &m_nResult));
        SettleMenus();
        // Handle and address are read while the menu is open; the rows about its destruction need
        // them after the window has gone.
        const HWND hMenu = pMenu->GetSafeHwnd();
        const LPARAM lMenu = reinterpret_cast<LPARAM>(pMenu);
        std::vector<ExpectedMessage> table = {
            {CExtPopupMenuWnd::g_nMsgPrepareMenu, msgSent | msgLParam, 0, lMenu, hReceiver},
            {CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, msgSent | msgLParam, 0, lMenu, hReceiver},
            {CExtPopupMenuWnd::g_nMsgPrepareDesktopBk, msgSent | msgWParam, static_cast<WPARAM>(lMenu), 0, hReceiver},
            {WM_CREATE, msgSent, 0, 0, hMenu},
        };
        UINT nChosen = ID_OPEN;
        // Down moves from no current item to the first one, ID_OPEN. That is already the choice of
        // the first pass; the second pass goes on from there.
        Key(VK_DOWN);
        if (bFromSubMenu)
        {
            nChosen = ID_DATA;
            Key(VK_UP); // wraps to the last item
            // From the first item, the first Up goes round to the last item and this one steps to
            // the item before it, IDX_MORE.
            Key(VK_UP);
            ASSERT_EQ(IDX_MORE, pMenu->GetCurrentIndex());
            CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(IDX_MORE);
            // Right opens the sub-menu and also makes ID_DATA current: no Down follows before
            // Return, yet ID_DATA is the expected choice.
            Key(VK_RIGHT);
            ASSERT_TRUE(IsOpen(pSub));
            const HWND hSub = pSub->GetSafeHwnd();
            const LPARAM lSub = reinterpret_cast<LPARAM>(pSub);
            // The sub-menu gets its own level and background messages but no second
            // g_nMsgPrepareMenu, which comes once for the whole tracking. Hiding and destruction
            // both run from the sub-menu to its parent, and both windows are hidden before the
            // first is destroyed.
            table.insert(table.end(),
                         {
                             {CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, msgSent | msgLParam, 0, lSub, hReceiver},
                             {CExtPopupMenuWnd::g_nMsgPrepareDesktopBk, msgSent | msgWParam, static_cast<WPARAM>(lSub),
                              0, hReceiver},
                             {WM_CREATE, msgSent, 0, 0, hSub},
                             {WM_SHOWWINDOW, msgSent | msgWParam, FALSE, 0, hSub},
                             {WM_SHOWWINDOW, msgSent | msgWParam, FALSE, 0, hMenu},
                             {WM_DESTROY, msgSent, 0, 0, hSub},
                             {WM_DESTROY, msgSent, 0, 0, hMenu},
                         });
        }
        else
            table.insert(table.end(), {
                                          {WM_SHOWWINDOW, msgSent | msgWParam, FALSE, 0, hMenu},
                                          {CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, msgSent | msgWParam | msgLParam,
                                           ID_OPEN, lMenu, hOwnerBar},
                                          {WM_DESTROY, msgSent, 0, 0, hMenu},
                                      });
        // The closing notice carries 0 in wParam even though an item was chosen. With an owner
        // bar, that window is told twice: first with ID_OPEN, between hiding and destruction, then
        // with 0 after the receiver.
        table.push_back(
            {CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, msgSent | msgWParam | msgLParam, 0, lMenu, hReceiver});
        if (!bFromSubMenu)
            table.push_back(
                {CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, msgSent | msgWParam | msgLParam, 0, lMenu, hOwnerBar});
        // The command must be posted, not sent: it then arrives from the message queue, when the
        // menu windows have already been destroyed.
        table.push_back({WM_COMMAND, msgPosted | msgWParam | msgLParam, nChosen, 0, hReceiver});
        // Return comes after the table is complete, because it closes the chain and the sub-menu's
        // handle could no longer be read.
        Key(VK_RETURN);
        ASSERT_TRUE(Closed());
        PumpUntil([&] { return !m_receiver.m_commands.empty(); }, 5000);
        EXPECT_EQ(nChosen, m_nResult);
        EXPECT_TRUE(m_recorder.Matches(table));
        // Comparing the whole vector also catches a command that was delivered twice.
        EXPECT_EQ(std::vector<UINT>({nChosen}), m_receiver.m_commands);
        // Each pass hooks the thread afresh, so the hook is taken off before the next one.
        m_recorder.Unhook();
    }
}

// What a new tracking ends before its menu is prepared: a mouse capture
// (its window loses it, then is told to cancel its mode) or a tracked menu
// (its window goes and its receiver hears that it closed). Escape then
// closes the new menu in the same way, with no command.
TEST_F(MenuTracking, ACaptureOrATrackedMenuEndsBeforeTheNewMenuIsPrepared)
{
    const HWND hReceiver = m_receiver.m_hWnd;
    for (const bool bMenuOpen : {false, true})
    {
        SCOPED_TRACE(bMenuOpen ? "a menu is open" : "the receiver has the capture");
        CExtPopupMenuWnd* pFirst = nullptr;
        HWND hFirst = nullptr;
        if (bMenuOpen)
        {
            pFirst = Open();
            ASSERT_NE(nullptr, pFirst);
            hFirst = pFirst->GetSafeHwnd();
        }
        else
        {
            ::SetCapture(hReceiver);
            ASSERT_EQ(hReceiver, ::GetCapture());
        }
        // The hook starts after the first menu is open or the capture is set, so the record begins
        // with what the second tracking ends and holds nothing of the first menu's own
        // preparation.
        ASSERT_TRUE(m_recorder.HookThread());
        m_recorder.SetFilter(MenuLife({hReceiver}));
        m_recorder.Clear();
        CExtPopupMenuWnd* pSecond = BuildMenu();
        ASSERT_TRUE(pSecond->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 300, 120, nullptr, nullptr, nullptr, &m_nResult));
        SettleMenus();
        const HWND hSecond = pSecond->GetSafeHwnd();
        const LPARAM lSecond = reinterpret_cast<LPARAM>(pSecond);
        // This holds in both passes: the old capture is gone, and the open menu does not take the
        // mouse capture for itself.
        EXPECT_EQ(nullptr, ::GetCapture());
        Key(VK_ESCAPE);
        EXPECT_TRUE(Closed());
        test_support::Settle();
        // The rows differ by what was ended. The replaced menu goes straight to WM_DESTROY with no
        // hiding row, unlike the menu closed by Escape below. The lost capture passes to no
        // window, hence lParam 0 in WM_CAPTURECHANGED.
        std::vector<ExpectedMessage> table;
        if (bMenuOpen)
            table.insert(table.end(), {{WM_DESTROY, msgSent, 0, 0, hFirst},
                                       {CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, msgSent | msgWParam | msgLParam, 0,
                                        reinterpret_cast<LPARAM>(pFirst), hReceiver}});
        else
            table.insert(table.end(), {{WM_CAPTURECHANGED, msgSent | msgLParam, 0, 0, hReceiver},
                                       {WM_CANCELMODE, msgSent, 0, 0, hReceiver}});
        // These rows are the same in both passes and come after the ones above, which is the point
        // of the test: the old state has ended before g_nMsgPrepareMenu is sent.
        table.insert(
            table.end(),
            {
                {CExtPopupMenuWnd::g_nMsgPrepareMenu, msgSent | msgLParam, 0, lSecond, hReceiver},
                {CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, msgSent | msgLParam, 0, lSecond, hReceiver},
                {CExtPopupMenuWnd::g_nMsgPrepareDesktopBk, msgSent | msgWParam, static_cast<WPARAM>(lSecond), 0,
                 hReceiver},
                {WM_CREATE, msgSent, 0, 0, hSecond},
                {WM_SHOWWINDOW, msgSent | msgWParam, FALSE, 0, hSecond},
                {WM_DESTROY, msgSent, 0, 0, hSecond},
                {CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, msgSent | msgWParam | msgLParam, 0, lSecond, hReceiver},
            });
        EXPECT_TRUE(m_recorder.Matches(table));
        EXPECT_TRUE(m_receiver.m_commands.empty());
        m_recorder.Unhook();
    }
}

TEST_F(MenuTracking, EveryEventIsOfferedToTheReceiverFirst)
{
    Record(true);
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    // The receiver now claims Down. If the menu handled the key before asking, its first item
    // would be current and the check for -1 would fail.
    m_receiver.m_nTakeKey = VK_DOWN;
    Key(VK_DOWN);
    EXPECT_EQ(-1, pMenu->GetCurrentIndex()) << "the receiver took Down";
    EXPECT_EQ(1, m_recorder.Count(CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent));
    MoveTo(ItemCenter(pMenu, IDX_OPEN));
    // One move may produce several mouse messages, so this asks for at least one, while the key
    // counts are exact.
    EXPECT_LE(1, m_recorder.Count(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent));
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());
    // One offer for Down and one for Escape. Escape is not claimed by the receiver, so it goes on
    // to the menu and closes it.
    EXPECT_EQ(2, m_recorder.Count(CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent));
    EXPECT_EQ(0, m_recorder.Count(WM_COMMAND));
    m_receiver.m_nTakeKey = 0;
}

TEST_F(MenuTracking, ACancelAnswerKeepsTheMenuAway)
{
    m_receiver.m_bCancelPrepare = true;
    CExtPopupMenuWnd* pMenu = BuildMenu();
    // Counted after BuildMenu, so the new menu is included and a smaller number afterwards means
    // that its object is gone.
    const size_t nMenus = CExtPopupMenuWnd::GetAllMenus().size();
    // The call is asked to wait, but no keys are lined up to close a menu. It has to return
    // because of the cancel answer alone.
    EXPECT_FALSE(pMenu->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP, 100, 100, nullptr, nullptr, nullptr, &m_nResult));
    EXPECT_EQ(0u, m_nResult);
    EXPECT_TRUE(Closed());
    EXPECT_LT(CExtPopupMenuWnd::GetAllMenus().size(), nMenus) << "the menu object went with the tracking";
    m_receiver.m_bCancelPrepare = false;
}

// Keys that arrive while TrackPopupMenu waits in its own loop.
std::vector<WORD> g_pendingKeys;

// TrackPopupMenu does not return while it waits, so the test cannot type from its own code. The
// wait loop dispatches this timer instead, which sends one key per tick; a timer callback has no
// captures, so the keys are kept in a global.
void CALLBACK TypePendingKey(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    CExtPopupMenuWnd* pActive = Site().GetActiveMenu();
    // A tick that finds no active menu, or one still animating, leaves the key in the list for a
    // later tick, so no key is spent before the menu can take it.
    if (g_pendingKeys.empty() || pActive == nullptr || !pActive->IsAnimationFinished())
        return;
    const WORD vk = g_pendingKeys.front();
    g_pendingKeys.erase(g_pendingKeys.begin());
    SendKey(vk, false);
    SendKey(vk, true);
    if (g_pendingKeys.empty())
        ::KillTimer(nullptr, idEvent);
}

TEST_F(MenuTracking, WaitingReturnsTheChoiceAndDeliversItUnlessAskedNotTo)
{
    // The result and the delivered commands are separate fields because they can differ: in the
    // second case ID_OPEN is returned and nothing is delivered. In the first, Down twice goes to
    // ID_ARCHIVE, which is both returned and delivered.
    struct Case
    {
        UINT flags;
        std::vector<WORD> keys;
        UINT result;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {TPMX_DO_MESSAGE_LOOP, {VK_DOWN, VK_DOWN, VK_RETURN}, ID_ARCHIVE, {ID_ARCHIVE}},
        // The client's context menu: wait, all items, no delivery, no
        // refresh, no animation.
        {0x8780, {VK_DOWN, VK_RETURN}, ID_OPEN, {}},
        {TPMX_DO_MESSAGE_LOOP, {VK_DOWN, VK_ESCAPE}, 0, {}},
    };
    for (const Case& c : cases)
    {
        m_receiver.m_commands.clear();
        g_pendingKeys = c.keys;
        // A timer without a window gets a new identifier from the system, so the returned value is
        // needed to stop it. The callback stops it after the last key; the KillTimer after the
        // call covers a tracking that ends with keys left over.
        const UINT_PTR idTimer = ::SetTimer(nullptr, 0, 50, TypePendingKey);
        CExtPopupMenuWnd* pMenu = BuildMenu();
        EXPECT_TRUE(pMenu->TrackPopupMenu(c.flags, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr, &m_nResult));
        ::KillTimer(nullptr, idTimer);
        EXPECT_TRUE(Closed()) << "returns once the menu closed";
        // The pointer may be stale by now, so it is handed over for a lookup and not dereferenced.
        EXPECT_FALSE(CExtPopupMenuWnd::IsLiveMenuObject(pMenu));
        EXPECT_EQ(c.result, m_nResult);
        // A posted command would arrive after the return. Without this pumping, the cases that
        // expect none would pass even if one were on its way.
        test_support::Settle();
        EXPECT_EQ(c.commands, m_receiver.m_commands);
    }
}

// Walks down a toolkit menu with real keys to the Close item and chooses it
// with Enter; a platform menu never gets them, and after a while it is
// closed with Escape so that the test ends (and fails) instead of waiting.
int g_nSystemMenuTicks = 0;
// Tells a toolkit menu from a platform one: it is set when the site has an active menu, which the
// returned command alone would not show.
bool g_bToolkitMenuSeen = false;

void CALLBACK ChooseCloseInSystemMenu(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    // At 50 ms a tick, the limit is reached after about five seconds. Ticks without a toolkit menu
    // count as well, which is what ends the wait on a platform menu.
    if (++g_nSystemMenuTicks > 100)
    {
        ::KillTimer(nullptr, idEvent);
        SendKey(VK_ESCAPE, false);
        SendKey(VK_ESCAPE, true);
        return;
    }
    CExtPopupMenuWnd* pActive = Site().GetActiveMenu();
    if (pActive == nullptr || !pActive->IsAnimationFinished())
        return;
    g_bToolkitMenuSeen = true;
    const int nCurrent = pActive->GetCurrentIndex();
    // The index is -1 while no item is current, so it is tested before ItemGetAt is called. The
    // first tick therefore sends Down, and later ticks go on until the current item carries
    // SC_CLOSE.
    const bool bOnClose = nCurrent >= 0 && pActive->ItemGetAt(nCurrent).GetCmdID() == SC_CLOSE;
    const WORD vk = bOnClose ? VK_RETURN : VK_DOWN;
    // The timer stops before Enter is sent, so no later tick can type into whatever has the focus
    // once the menu has closed.
    if (bOnClose)
        ::KillTimer(nullptr, idEvent);
    SendKey(vk, false);
    SendKey(vk, true);
}

// Programs with popup menus show the resizable dialogs' system menu as a
// toolkit menu (the system-menu service installed at start-up); the chosen
// system command comes back to the dialog (which posts it), none is
// delivered by the menu itself.
TEST_F(MenuTracking, TheSystemMenuOfADialogIsAToolkitMenu)
{
    ASSERT_NE(nullptr, CExtServices::Installed<CExtSystemMenuServices>()) << "installed at start-up";
    EXPECT_NE(nullptr, CExtServices::Installed<CExtFramePopupServices>());
    EXPECT_NE(nullptr, CExtServices::Installed<CExtNcFramePopupServices>());
    test_support::TestWindow window(300, 200, true, "janela");
    HMENU hSystemMenu = ::GetSystemMenu(window, FALSE);
    ASSERT_NE(nullptr, hSystemMenu);
    // The callback's state is global and has to be reset before the timer starts; an old tick
    // count would shorten the time allowed.
    g_nSystemMenuTicks = 0;
    g_bToolkitMenuSeen = false;
    const UINT_PTR idTimer = ::SetTimer(nullptr, 0, 50, ChooseCloseInSystemMenu);
    UINT nCmd = 0;
    // The call blocks until the menu closes and writes the choice to nCmd. The keys come from the
    // timer callback, run by the loop inside it.
    const bool bTracked =
        CExtServices::Get<CExtSystemMenuServices>().RunSystemMenu(hSystemMenu, kMenuAt, false, false, window, nCmd);
    ::KillTimer(nullptr, idTimer);
    EXPECT_TRUE(bTracked);
    EXPECT_TRUE(g_bToolkitMenuSeen);
    EXPECT_EQ(static_cast<UINT>(SC_CLOSE), nCmd);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(::IsWindow(window)) << "the menu delivers nothing itself";
}

TEST_F(MenuTracking, AFreeStandingMenuLeavesTheTrackedTreeAlone)
{
    CExtPopupMenuWnd* pTree = Open();
    ASSERT_NE(nullptr, pTree);
    CExtPopupMenuWnd* pFree = BuildMenu();
    ASSERT_TRUE(pFree->TrackPopupMenu(TPMX_FREE_STANDING | TPMX_FORCE_NO_ANIMATION, 300, 120));
    EXPECT_EQ(pTree, CExtPopupMenuWnd::GetTrackingMenu());
    EXPECT_TRUE(IsOpen(pTree));
    // The free-standing menu may not be open as soon as the call returns, so the check pumps until
    // it is.
    EXPECT_TRUE(PumpUntil([&] { return IsOpen(pFree); }, 5000));
    EXPECT_EQ(pFree, pFree->GetActiveMenu()) << "its own active menu";
    // The test deletes this menu itself while the tree is still tracked. The tracking menu and the
    // hooks must survive that, because the tree goes on using them.
    delete pFree;
    EXPECT_EQ(pTree, CExtPopupMenuWnd::GetTrackingMenu());
    EXPECT_TRUE(Site().AreHooksInstalled());
}

TEST_F(MenuTracking, AMissingReceiverFails)
{
    CExtPopupMenuWnd* pMenu = BuildMenu();
    pMenu->SetCmdReceiverHwnd(nullptr);
    EXPECT_FALSE(pMenu->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP, 100, 100));
    EXPECT_TRUE(Closed());
    // The failure comes before a window is created. The object is still there to be asked, unlike
    // after a cancel answer, so the test has to delete it.
    EXPECT_EQ(nullptr, pMenu->GetSafeHwnd());
    delete pMenu;
}

TEST_F(MenuTracking, MissingCoordinatesMeanTheCursor)
{
    // The cursor is placed first because TrackPopupMenu reads its position when both coordinates
    // are -32001. The window's top left corner must then be exactly (300, 250), with no offset.
    MoveTo({300, 250});
    CExtPopupMenuWnd* pMenu = BuildMenu();
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, -32001, -32001));
    CRect rc;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rc);
    EXPECT_EQ(CPoint(300, 250), rc.TopLeft());
    SettleMenus();
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());
}

// A ribbon-mode menu fades out when it closes: the tracking ends at once,
// the window stays with falling alpha, one step a tick, and goes at the
// tick after the last step.
TEST_F(MenuTracking, AFadingMenuStepsItsAlphaDownAndThenCloses)
{
    CExtPopupMenuWnd* pMenu = Open(TPMX_RIBBON_MODE);
    ASSERT_NE(nullptr, pMenu);
    if (!pMenu->IsCloseFadeEnabled())
        GTEST_SKIP() << "no layered windows here";
    // The handle is kept apart from the object so that the window can still be checked after the
    // tracking has let go of the menu.
    const HWND hWnd = pMenu->GetSafeHwnd();
    // What Escape does, without pumping the fade's timer meanwhile.
    pMenu->EndTrackingWithCommand(0);
    EXPECT_TRUE(Closed()) << "the tracking ended before the fade";
    ASSERT_TRUE(::IsWindow(hWnd));
    ::KillTimer(hWnd, CExtPopupMenuWnd::ID_TIMER_FADE_OUT);
    std::vector<int> alphas;
    // The menu's own timer was stopped above, so these sent messages are the ticks, handled at
    // once and in a known number. Eight steps reach alpha 0, and the window must still be visible
    // at that point.
    for (int nTick = 0; nTick < 8; ++nTick)
    {
        ::SendMessage(hWnd, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_FADE_OUT, 0);
        BYTE nAlpha = 0;
        DWORD dwFlags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(hWnd, nullptr, &nAlpha, &dwFlags));
        alphas.push_back(nAlpha);
        EXPECT_TRUE(::IsWindowVisible(hWnd));
    }
    // The values match 255 * (8 - n) / 8, rounded, for steps n = 1 to 8: step 1 gives 223.1, so
    // 223, step 4 gives 127.5, so 128, and step 8 gives 0.
    EXPECT_EQ(std::vector<int>({223, 191, 159, 128, 96, 64, 32, 0}), alphas);
    ::SendMessage(hWnd, WM_TIMER, CExtPopupMenuWnd::ID_TIMER_FADE_OUT, 0);
    // The ninth tick finds nothing left to fade and destroys the window.
    EXPECT_FALSE(::IsWindow(hWnd));
    // The faded menu is released with the next tracking.
    CExtPopupMenuWnd* pNext = Open();
    ASSERT_NE(nullptr, pNext);
    // The object outlives its window until another tracking starts, so code that holds a faded
    // menu's pointer must not use it after that. Here the pointer is looked up by address.
    EXPECT_FALSE(CExtPopupMenuWnd::IsLiveMenuObject(pMenu));
    Key(VK_ESCAPE);
}

} // namespace
