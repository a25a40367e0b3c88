// Mouse and keyboard input of a tracked menu, through SendInput: hovering,
// sub-menus, choosing, the ways to cancel, keyboard navigation with
// mnemonics and wrapping, the eaten key repeats and the closing click.
#include "popup_menu_input_support.h"
#include "tests/support/real_input.h"

#include "toolkit/menu/popup_menu_tip_wnd.h"

#include <algorithm>

namespace {

using namespace menu_input;
using test_support::PumpFor;
using test_support::PumpUntil;

class MenuInput : public MenuFixture
{
protected:
    // After a case that gave a menu a click or a release: the command
    // chosen, or none and the menu still open (then closed); the pointer
    // goes back off the menus.
    void ExpectChosenOrStaying(CExtPopupMenuWnd* pMenu, UINT nExpected)
    {
        EXPECT_EQ(nExpected, m_nResult);
        if (nExpected == 0)
        {
            EXPECT_TRUE(IsOpen(pMenu)) << "the menu stays";
            KeyNow() += 100; // a standing clock would take the key for a repeat
            Key(VK_ESCAPE);
        }
        EXPECT_TRUE(test_support::PumpUntil([] { return Closed(); }, 5000));
        MoveTo({5, 5});
    }
};

TEST_F(MenuInput, HoverSelectsAndAClickChooses)
{
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_TRUE(Site().AreHooksInstalled());
    MoveTo(ItemCenter(pMenu, IDX_SEARCH));
    EXPECT_EQ(IDX_SEARCH, pMenu->GetCurrentIndex());
    MoveTo(ItemCenter(pMenu, IDX_OPEN));
    EXPECT_EQ(IDX_OPEN, pMenu->GetCurrentIndex());
    // The disabled item and the separator select nothing.
    MoveTo(ItemCenter(pMenu, IDX_CUT));
    EXPECT_EQ(-1, pMenu->GetCurrentIndex());
    ClickAt(ItemCenter(pMenu, IDX_ARCHIVE));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(static_cast<UINT>(ID_ARCHIVE), m_nResult);
    PumpUntil([&] { return !m_receiver.m_commands.empty(); }, 5000);
    EXPECT_EQ(std::vector<UINT>({ID_ARCHIVE}), m_receiver.m_commands);
}

TEST_F(MenuInput, HoverOpensTheSubMenuAndItsItemIsChosen)
{
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(IDX_MORE);
    MoveTo(ItemCenter(pMenu, IDX_MORE));
    ASSERT_TRUE(PumpUntil([&] { return IsOpen(pSub); }, 5000)) << "opens after the hover delay";
    EXPECT_EQ(IDX_MORE, pMenu->GetCurrentIndex());
    MoveTo(ItemCenter(pSub, 1));

    EXPECT_EQ(pSub, Site().GetActiveMenu());
    EXPECT_EQ(1, pSub->GetCurrentIndex());
    EXPECT_EQ(IDX_MORE, pMenu->GetCurrentIndex()) << "the item that opened it stays selected";
    // Back on the parent's popup item: the sub-menu stays open.
    MoveTo(ItemCenter(pMenu, IDX_MORE));
    // time is what is tested: the sub-menu's close delay passes and it stays
    PumpFor(400);
    EXPECT_TRUE(IsOpen(pSub));
    // Onto another item: the sub-menu closes after its delay.
    MoveTo(ItemCenter(pMenu, IDX_OPEN));
    EXPECT_TRUE(PumpUntil([&] { return !IsOpen(pSub); }, 5000));
    MoveTo(ItemCenter(pMenu, IDX_MORE));
    ASSERT_TRUE(PumpUntil([&] { return IsOpen(pSub); }, 5000));
    ClickAt(ItemCenter(pSub, 0));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(static_cast<UINT>(ID_DATA), m_nResult);
    PumpUntil([&] { return !m_receiver.m_commands.empty(); }, 5000);
    EXPECT_EQ(std::vector<UINT>({ID_DATA}), m_receiver.m_commands);
}

// Every way out ends the tracking, removes the hooks and chooses nothing:
// the receiver hears once that the menu closed (and, after a second
// tracking, once that that menu closed), and gets no command; the next key
// reaches the focused window again.
TEST_F(MenuInput, EveryWayOutRemovesTheHooks)
{
    struct Case
    {
        const char* name;
        std::function<void(MenuFixture&, CExtPopupMenuWnd*)> close;
        bool bSecondMenu = false;
    };
    const Case cases[] = {
        {"Escape", [](MenuFixture&, CExtPopupMenuWnd*) { Key(VK_ESCAPE); }},
        {"Alt", [](MenuFixture&, CExtPopupMenuWnd*) { Key(VK_MENU); }},
        {"click outside", [](MenuFixture&, CExtPopupMenuWnd*) { ClickAt(kOutside); }},
        {"right click outside", [](MenuFixture&, CExtPopupMenuWnd*) { ClickAt(kOutside, true); }},
        {"Escape in the sub-menu, then in the menu",
         [](MenuFixture&, CExtPopupMenuWnd* pMenu) {
             Key(VK_DOWN); // the first item
             Key(VK_UP);   // wraps to the last
             Key(VK_UP);   // the popup item
             Key(VK_RIGHT);
             EXPECT_TRUE(IsOpen(pMenu->ItemGetSubMenu(IDX_MORE)));
             Key(VK_ESCAPE);
             EXPECT_FALSE(IsOpen(pMenu->ItemGetSubMenu(IDX_MORE)));
             EXPECT_TRUE(IsOpen(pMenu)) << "only the sub-menu closed";
             EXPECT_EQ(IDX_MORE, pMenu->GetCurrentIndex());
             Key(VK_ESCAPE);
         }},
        {"CancelMenuTracking", [](MenuFixture&, CExtPopupMenuWnd*) { CExtPopupMenuWnd::CancelMenuTracking(); }},
        {"window destroyed", [](MenuFixture&, CExtPopupMenuWnd* pMenu) { ::DestroyWindow(pMenu->GetSafeHwnd()); }},
        {"a second tracking",
         [](MenuFixture& f, CExtPopupMenuWnd*) {
             CExtPopupMenuWnd* pSecond = f.BuildMenu();
             ASSERT_TRUE(pSecond->TrackPopupMenu(TPMX_NO_WM_COMMAND, 300, 300));
             EXPECT_EQ(pSecond, CExtPopupMenuWnd::GetTrackingMenu());
             EXPECT_NE(0u, pSecond->TrackFlagsGet() & TPMX_FORCE_NO_ANIMATION) << "opens without animation";
             PumpUntil([&] { return Site().GetActiveMenu() == pSecond && pSecond->IsAnimationFinished(); }, 5000);
             Key(VK_ESCAPE);
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_receiver.m_commands.clear();
        CExtPopupMenuWnd* pMenu = Open();
        ASSERT_NE(nullptr, pMenu);
        ASSERT_TRUE(Site().AreHooksInstalled());
        test_support::MessageRecorder closing;
        closing.SetFilter(
            test_support::MessageRecorder::OnlyMessages({CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, WM_COMMAND}));
        closing.Subclass(m_receiver.m_hWnd);
        const LPARAM lMenu = reinterpret_cast<LPARAM>(pMenu);
        c.close(*this, pMenu);
        EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
        test_support::Settle();
        EXPECT_TRUE(Closed());
        EXPECT_EQ(0u, m_nResult);
        EXPECT_TRUE(m_receiver.m_commands.empty());
        std::vector<test_support::ExpectedMessage> table = {
            {CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, test_support::msgWParam | test_support::msgLParam, 0, lMenu}};
        if (c.bSecondMenu)
            table.push_back({CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, test_support::msgWParam, 0});
        EXPECT_TRUE(closing.Matches(table));
        closing.Unsubclass(m_receiver.m_hWnd);

        m_recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_KEYDOWN}));
        m_recorder.Subclass(m_receiver.m_hWnd);
        ::SetFocus(m_receiver.m_hWnd);
        Key('Q');
        EXPECT_EQ(1, m_recorder.Count(WM_KEYDOWN)) << "keys reach the focused window again";
        m_recorder.Unsubclass(m_receiver.m_hWnd);
        m_recorder.Clear();
    }
}

TEST_F(MenuInput, ArrowsWrapAtTheEndsAndSkipWhatCannotBeChosen)
{
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    struct Step
    {
        WORD vk;
        int expected;
    };
    const Step steps[] = {
        {VK_DOWN, IDX_OPEN},     // nothing selected: the first item
        {VK_UP, IDX_ALSO},       // wraps to the last
        {VK_UP, IDX_MORE},       //
        {VK_UP, IDX_SEARCH},     // over the disabled item and the separator
        {VK_DOWN, IDX_MORE},     //
        {VK_DOWN, IDX_ALSO},     //
        {VK_DOWN, IDX_OPEN},     // wraps to the first
        {VK_TAB, IDX_ARCHIVE},   // Tab is Down
        {VK_PRIOR, IDX_ARCHIVE}, // Page Up with a current item does nothing
        {VK_SPACE, IDX_ARCHIVE},
    };
    for (const Step& step : steps)
    {
        Key(step.vk);
        EXPECT_EQ(step.expected, pMenu->GetCurrentIndex()) << "after key " << step.vk;
    }
    EXPECT_TRUE(IsOpen(pMenu));
    Key(VK_RETURN);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(static_cast<UINT>(ID_ARCHIVE), m_nResult);
}

TEST_F(MenuInput, RightAndLeftOpenAndCloseTheSubMenu)
{
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(IDX_MORE);
    Key(VK_DOWN);
    Key(VK_RIGHT); // not a popup item: nothing
    EXPECT_FALSE(IsOpen(pSub));
    Key('M'); // the mnemonic of the popup item opens it
    ASSERT_TRUE(IsOpen(pSub));
    EXPECT_EQ(pSub, Site().GetActiveMenu());
    EXPECT_EQ(0, pSub->GetCurrentIndex()) << "its first item selected";
    Key(VK_DOWN);
    EXPECT_EQ(1, pSub->GetCurrentIndex());
    Key(VK_DOWN);
    EXPECT_EQ(0, pSub->GetCurrentIndex()) << "wraps inside the sub-menu";
    Key(VK_LEFT);
    EXPECT_FALSE(IsOpen(pSub));
    EXPECT_EQ(pMenu, Site().GetActiveMenu());
    EXPECT_EQ(IDX_MORE, pMenu->GetCurrentIndex());
    Key(VK_RIGHT);
    ASSERT_TRUE(IsOpen(pSub));
    Key('E'); // unique in the sub-menu: chosen at once
    EXPECT_TRUE(Closed());
    EXPECT_EQ(static_cast<UINT>(ID_EDIT), m_nResult);
}

TEST_F(MenuInput, MnemonicsSelectAndAUniqueOneChooses)
{
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    Key('R'); // two items have it: selected, not chosen
    EXPECT_EQ(IDX_ARCHIVE, pMenu->GetCurrentIndex());
    Key('R');
    EXPECT_EQ(IDX_ALSO, pMenu->GetCurrentIndex());
    Key('R');
    EXPECT_EQ(IDX_ARCHIVE, pMenu->GetCurrentIndex()) << "from the top again";
    Key('C'); // the disabled item has no mnemonic
    EXPECT_EQ(IDX_ARCHIVE, pMenu->GetCurrentIndex());
    Key('Z');
    EXPECT_TRUE(IsOpen(pMenu));
    Key('B');
    EXPECT_TRUE(Closed());
    EXPECT_EQ(static_cast<UINT>(ID_SEARCH), m_nResult);
}

// Presses closer than 20 ms to the last processed one are eaten, measured
// both ways; releases never reach the focused window.
TEST_F(MenuInput, KeyRepeatsWithin20MsAreEaten)
{
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    KeyClockSteps() = false;
    struct Step
    {
        long now;
        int expected;
    };
    const Step steps[] = {
        {5000, IDX_OPEN},    // processed
        {5010, IDX_OPEN},    // eaten
        {5019, IDX_OPEN},    // eaten: 19 ms after the last processed press
        {5020, IDX_ARCHIVE}, // processed
        {5001, IDX_ARCHIVE}, // eaten: the clock went back 19 ms
        {4990, IDX_SEARCH},  // processed: 30 ms back
    };
    m_recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_KEYDOWN, WM_KEYUP}));
    m_recorder.Subclass(m_receiver.m_hWnd);
    for (const Step& step : steps)
    {
        KeyNow() = step.now;
        Key(VK_DOWN);
        EXPECT_EQ(step.expected, pMenu->GetCurrentIndex()) << "at " << step.now;
    }
    EXPECT_TRUE(m_recorder.Messages().empty()) << m_recorder.Dump();
    m_recorder.Unsubclass(m_receiver.m_hWnd);
}

// With the option on, the click that closes the menus is spent on closing
// them; off, the window beneath gets the press.
TEST_F(MenuInput, TheClosingClickReachesTheWindowBeneathOnlyWhenNotEaten)
{
    for (const bool bEat : {true, false})
    {
        SCOPED_TRACE(bEat ? "eaten" : "passed on");
        CExtPopupMenuWnd::g_bEatClosingClick = bEat;
        ASSERT_NE(nullptr, Open());
        m_recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_LBUTTONDOWN}));
        m_recorder.Subclass(m_receiver.m_hWnd);
        ClickAt(kOutside);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(bEat ? 0 : 1, m_recorder.Count(WM_LBUTTONDOWN));
        m_recorder.Unsubclass(m_receiver.m_hWnd);
        m_recorder.Clear();
    }
}

// With no tracked menu the hook procedures keep nothing from the thread.
TEST(MenuHooks, WithNothingTrackedEveryKeyAndClickGoesOn)
{
    ASSERT_TRUE(Site().IsEmpty());
    const LPARAM keyFlags[] = {0x00000001, static_cast<LPARAM>(0xC0000001u), static_cast<LPARAM>(0xE0380001u)};
    for (const WORD vk : {WORD('A'), WORD(VK_MENU), WORD(VK_ESCAPE), WORD(VK_SHIFT)})
        for (const LPARAM lParam : keyFlags)
            EXPECT_EQ(0, CExtPopupMenuWnd::KeyboardHookProc(HC_ACTION, vk, lParam)) << vk << " " << lParam;
    MOUSEHOOKSTRUCT mhs = {};
    mhs.pt = {10, 10};
    for (const UINT msg : {UINT(WM_LBUTTONDOWN), UINT(WM_MOUSEMOVE), UINT(WM_MOUSEWHEEL)})
        EXPECT_EQ(0, CExtPopupMenuWnd::MouseHookProc(HC_ACTION, msg, reinterpret_cast<LPARAM>(&mhs)));
}

// The application while it lives: records the help asked of it, and gives
// the program's application back when it goes.
class CHelpRecordingApp : public CWinApp
{
public:
    explicit CHelpRecordingApp(CWinApp* pOld = AfxGetApp()) : m_pOld(pOld) {}
    ~CHelpRecordingApp() override { AfxGetModuleState()->m_pCurrentWinApp = m_pOld; }
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override { m_requests.emplace_back(dwData, nCmd); }

    std::vector<std::pair<DWORD_PTR, UINT>> m_requests;

private:
    CWinApp* m_pOld;
};

// F1 on a command item asks the application for the command's help: the
// menus close, nothing chosen. With no current item, or on a popup item,
// the menu stays and nobody is asked.
TEST_F(MenuInput, TheHelpKeyAsksForTheHelpOfTheCurrentCommand)
{
    CHelpRecordingApp app;
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    Key(VK_F1);
    EXPECT_TRUE(IsOpen(pMenu));
    pMenu->SelectItem(IDX_MORE, false, true, false, false);
    Key(VK_F1);
    EXPECT_TRUE(IsOpen(pMenu)) << "a popup item has no help of its own";
    EXPECT_TRUE(app.m_requests.empty());
    pMenu->SelectItem(IDX_ARCHIVE, false, true, false, false);
    Key(VK_F1);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(0u, m_nResult);
    test_support::Settle();
    EXPECT_TRUE(m_receiver.m_commands.empty());
    const std::vector<std::pair<DWORD_PTR, UINT>> expected = {{ID_ARCHIVE, HELP_CONTEXT}};
    EXPECT_EQ(expected, app.m_requests);
}

// The platform's drag distance and hover time, which tell a deliberate move
// and a rest from a slip.
SIZE DragDistance()
{
    return {::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG)};
}
long HoverTimeMs()
{
    UINT nMs = 0;
    ::SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &nMs, 0);
    return static_cast<long>(nMs);
}

void MouseButtonNow(DWORD dwFlags)
{
    test_support::MouseButton(dwFlags);
    test_support::Settle();
}

// The release of the button held as a menu comes up (a right press for a
// context menu, a press on a bar's button or arrow) chooses a row only
// after a deliberate move: not within the drag distance of the press, and
// not before the pointer left the drag rectangle around where it stood as
// the menu came up. A context menu comes up with its corner under the
// pointer, its first row a slip away; such a release chooses nothing and the
// menu stays. Resting counts for nothing while the button is held.
TEST_F(MenuInput, TheOpeningPressChoosesOnlyAfterADeliberateMove)
{
    KeyClockSteps() = false;
    const SIZE drag = DragDistance();
    // Where the rows lie for a menu that comes up at kMenuAt.
    CExtPopupMenuWnd* pMeasured = Open();
    ASSERT_NE(nullptr, pMeasured);
    const POINT ptSearch = ItemCenter(pMeasured, IDX_SEARCH);
    CRect rcFirst;
    pMeasured->GetItemRect(IDX_OPEN, rcFirst);
    pMeasured->ClientToScreen(&rcFirst);
    // The point of the first row nearest the corner.
    const POINT ptSlip = {std::max(kMenuAt.x, rcFirst.left), std::max(kMenuAt.y, rcFirst.top)};
    ASSERT_LE(ptSlip.x - kMenuAt.x, drag.cx) << "the first row lies a slip from the corner";
    ASSERT_LE(ptSlip.y - kMenuAt.y, drag.cy);
    Key(VK_ESCAPE);
    ASSERT_TRUE(Closed());
    struct Case
    {
        const char* name;
        bool bRight;              // the right button (a context menu), else the left
        POINT ptPress;            // where the button goes down; the menu comes up at kMenuAt
        std::vector<POINT> moves; // with the button held, once the menu is up
        bool bRest;               // the hover time passes before the release
        UINT nExpected;           // the command chosen, 0 for none (the menu stays)
    };
    const Case cases[] = {
        {"right: no move", true, kMenuAt, {}, false, 0},
        {"right: a slip of one pixel", true, kMenuAt, {{kMenuAt.x + 1, kMenuAt.y + 1}}, false, 0},
        {"right: a slip onto the first row", true, kMenuAt, {ptSlip}, false, 0},
        {"right: a slip onto the first row, rested", true, kMenuAt, {ptSlip}, true, 0},
        {"right: at the drag distance", true, kMenuAt, {{kMenuAt.x + drag.cx, kMenuAt.y + drag.cy}}, false, 0},
        {"right: onto a row", true, kMenuAt, {ptSearch}, false, ID_SEARCH},
        {"right: onto a row and back within the drag distance", true, kMenuAt, {ptSearch, ptSlip}, false, 0},
        {"left: a slip onto the first row", false, kMenuAt, {ptSlip}, false, 0},
        {"left: opened away from the pointer, onto a row", false, kOutside, {ptSearch}, false, ID_SEARCH},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_nResult = 0;
        MoveTo(c.ptPress);
        MouseButtonNow(c.bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
        CExtPopupMenuWnd* pMenu = BuildMenu();
        ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr,
                                          &m_nResult));
        ASSERT_TRUE(PumpUntil([&] { return IsOpen(pMenu); }, 5000));
        for (const POINT& pt : c.moves)
            MoveTo(pt);
        if (c.bRest)
            KeyNow() += HoverTimeMs();
        MouseButtonNow(c.bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
        ExpectChosenOrStaying(pMenu, c.nExpected);
    }
}

// A click on a row that came up under a resting pointer (a menu opened by a
// key, or where the pointer happened to be) chooses it only once the
// pointer moved out of the drag rectangle around where it stood, or rested
// there for the hover time; until then the click chooses nothing and the
// menu stays.
TEST_F(MenuInput, AClickChoosesARowThatCameUpUnderThePointerOnlyAfterAMoveOrARest)
{
    KeyClockSteps() = false;
    const SIZE drag = DragDistance();
    CExtPopupMenuWnd* pMeasured = Open();
    ASSERT_NE(nullptr, pMeasured);
    const POINT ptSearch = ItemCenter(pMeasured, IDX_SEARCH);
    Key(VK_ESCAPE);
    ASSERT_TRUE(Closed());
    struct Case
    {
        const char* name;
        std::vector<POINT> moves; // once the menu is up
        long nRestMs;             // then the clock moves on
        UINT nExpected;
    };
    const long nHover = HoverTimeMs();
    const Case cases[] = {
        {"at once", {}, 0, 0},
        {"after a slip", {{ptSearch.x + drag.cx, ptSearch.y + drag.cy}}, 0, 0},
        {"just before the hover time", {}, nHover - 1, 0},
        {"after the hover time", {}, nHover, ID_SEARCH},
        {"after a slip and the hover time", {{ptSearch.x - drag.cx, ptSearch.y}}, nHover, ID_SEARCH},
        {"after a move away and back", {{ptSearch.x + drag.cx + 1, ptSearch.y}, ptSearch}, 0, ID_SEARCH},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_nResult = 0;
        MoveTo(ptSearch);
        CExtPopupMenuWnd* pMenu = Open();
        ASSERT_NE(nullptr, pMenu);
        for (const POINT& pt : c.moves)
            MoveTo(pt);
        KeyNow() += c.nRestMs;
        MouseButtonNow(MOUSEEVENTF_LEFTDOWN);
        MouseButtonNow(MOUSEEVENTF_LEFTUP);
        ExpectChosenOrStaying(pMenu, c.nExpected);
    }
}

// A resizable menu follows the mouse from a press on its sizing corner until
// the button goes up: the press starts the resize loop (a request the menu
// posts itself), the loop captures the mouse, each move resizes the window,
// the release is the loop's own and the capture goes last.
TEST_F(MenuInput, APressOnTheSizingCornerResizesAResizableMenu)
{
    CExtPopupMenuWnd* pMenu = Open(TPMX_RIBBON_RESIZING);
    ASSERT_NE(nullptr, pMenu);
    CRect rcBefore;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rcBefore);
    const POINT ptCorner = {rcBefore.right - 2, rcBefore.bottom - 2};
    MoveTo(ptCorner);
    const HWND hMenu = pMenu->GetSafeHwnd();
    ASSERT_TRUE(m_recorder.HookThread());
    m_recorder.SetFilter(test_support::MessageRecorder::OnlyMessages(
        {CExtPopupMenuWnd::WM_USER_TRACK_RESIZE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_WINDOWPOSCHANGING,
         WM_WINDOWPOSCHANGED, WM_SIZE, WM_CAPTURECHANGED},
        {hMenu}));
    test_support::InputScript input;
    input.MouseStep(ptCorner, MOUSEEVENTF_LEFTDOWN)
        .MouseStep({ptCorner.x + 40, ptCorner.y + 30})
        .MouseStep({ptCorner.x + 40, ptCorner.y + 30}, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(input.Play());
    test_support::Settle();
    EXPECT_FALSE(pMenu->IsResizing());
    CRect rcAfter;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rcAfter);
    EXPECT_EQ(rcBefore.TopLeft(), rcAfter.TopLeft());
    EXPECT_EQ(rcBefore.Width() + 40, rcAfter.Width());
    EXPECT_EQ(rcBefore.Height() + 30, rcAfter.Height());
    EXPECT_TRUE(IsOpen(pMenu)) << "resizing keeps the menu open";
    using test_support::msgPosted;
    using test_support::msgSent;
    EXPECT_TRUE(m_recorder.Matches({
        {CExtPopupMenuWnd::WM_USER_TRACK_RESIZE, msgPosted},
        {WM_WINDOWPOSCHANGING, msgSent},
        {WM_WINDOWPOSCHANGED, msgSent},
        {WM_SIZE, msgSent},
        {WM_LBUTTONUP, msgPosted}, // taken by the loop
        {WM_CAPTURECHANGED, msgSent | test_support::msgLParam, 0, 0},
    }));
    m_recorder.Unhook();
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());
}

// The wheel scrolls nothing by itself while a menu tracks, and reaches no
// window either.
TEST_F(MenuInput, TheWheelIsEatenWhileAMenuTracks)
{
    CExtPopupMenuWnd* pMenu = Open();
    ASSERT_NE(nullptr, pMenu);
    m_recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_MOUSEWHEEL}));
    m_recorder.Subclass(m_receiver.m_hWnd);
    for (const POINT pt : {ItemCenter(pMenu, IDX_OPEN), kOutside})
    {
        MoveTo(pt);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
        ::SendInput(1, &in, sizeof in);
        test_support::Settle();
    }
    EXPECT_EQ(0, m_recorder.Count(WM_MOUSEWHEEL));
    EXPECT_TRUE(IsOpen(pMenu));
    m_recorder.Unsubclass(m_receiver.m_hWnd);
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());
}

// The menu's tip: the tear-off caption shows its own; an item's tip text
// shows only in row layout (column menus use tip style 0, which only hides).
TEST_F(MenuInput, TipsOfTheTearOffCaptionAndOfItems)
{
    CExtPopupMenuWnd* pMenu = Open(TPMX_TEAROFF);
    ASSERT_NE(nullptr, pMenu);
    pMenu->ItemGetAt(IDX_OPEN).SetTipText("Abre o lote");
    MoveTo(ItemCenter(pMenu, IDX_OPEN));
    EXPECT_EQ(IDX_OPEN, pMenu->GetCurrentIndex());
    EXPECT_FALSE(pMenu->IsTipVisible());
    EXPECT_EQ(0, pMenu->GetItemTipStyle());

    MoveTo(ItemCenter(pMenu, CExtPopupMenuWnd::IDX_TEAROFF));
    EXPECT_EQ(-1, pMenu->GetCurrentIndex());
    CExtPopupMenuTipWnd* pTip = pMenu->GetTipWnd();
    EXPECT_EQ(std::string("Drag to make this menu float"), std::string(pTip->GetText()));
    EXPECT_EQ(int(CExtPopupMenuTipWnd::__ETS_INV_RECTANGLE_NO_ICON), pTip->GetTipStyle());
    CRect rcCaption;
    pMenu->GetItemRect(CExtPopupMenuWnd::IDX_TEAROFF, rcCaption);
    ::MapWindowPoints(pMenu->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcCaption), 2);
    EXPECT_EQ(rcCaption, pTip->GetTargetRect());
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());

    pMenu = Open(TPMX_ROW_LAYOUT);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(int(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON), pMenu->GetItemTipStyle());
    pMenu->ItemGetAt(IDX_OPEN).SetTipText("Abre o lote");
    MoveTo(ItemCenter(pMenu, IDX_OPEN));
    pTip = pMenu->GetTipWnd();
    EXPECT_EQ(std::string("Abre o lote"), std::string(pTip->GetText()));
    EXPECT_EQ(int(CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON), pTip->GetTipStyle());
    CRect rcItem;
    pMenu->GetItemRect(IDX_OPEN, rcItem);
    ::MapWindowPoints(pMenu->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
    EXPECT_EQ(rcItem, pTip->GetTargetRect());
    // A deselected item takes its tip away.
    MoveTo(kOutside);
    EXPECT_FALSE(pMenu->IsTipVisible());
}

// A split sub-menu item: its command part selects it without opening the
// sub-menu; its arrow part (the last 16 pixels) opens it.
TEST_F(MenuInput, SplitItemOpensOnlyFromItsArrowPart)
{
    CExtPopupMenuWnd* pMenu = BuildMenu();
    static int s_nSplitMarker = 0;
    pMenu->ItemGetAt(IDX_MORE).m_pCbItemSplit = &s_nSplitMarker;
    ASSERT_TRUE(
        pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr, &m_nResult));
    PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
    CRect rcContent;
    pMenu->GetItemRect(IDX_MORE, rcContent, false);
    ::MapWindowPoints(pMenu->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcContent), 2);
    CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(IDX_MORE);
    MoveTo({rcContent.left + 10, rcContent.CenterPoint().y});
    EXPECT_EQ(IDX_MORE, pMenu->GetCurrentIndex());
    EXPECT_EQ(-1, pMenu->GetPendingHoverIndex()) << "no hover opening from the command part";
    EXPECT_EQ(nullptr, pSub->GetSafeHwnd());
    MoveTo({rcContent.right - 6, rcContent.CenterPoint().y});
    EXPECT_TRUE(
        PumpUntil([&] { return pSub->GetSafeHwnd() != nullptr && ::IsWindowVisible(pSub->GetSafeHwnd()); }, 5000));
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
}

} // namespace
