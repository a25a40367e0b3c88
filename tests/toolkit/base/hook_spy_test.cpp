// Shared thread hooks: real input through SendInput reaches the spies of the
// kinds they asked for; lists that change during a walk; the hook coming and
// going with the spies; the wheel translation; focus changes through the CBT
// kind.
#include <gtest/gtest.h>

#include "toolkit/base/hook_spy.h"
#include "toolkit/base/pm_bridge.h"
#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hook_spy_test {

namespace {

using test_support::PumpPending;

// The holder's platform facts, without a theme.
class FakePmHolder : public CExtPmHolder
{
public:
    FakePmHolder()
    {
        // Fixed facts stand in for those of the machine: an NT system of version 10.0 and three
        // lines per wheel notch. The expected values then do not depend on the user's settings.
        ApplyOsVersion(10, 0, VER_PLATFORM_WIN32_NT);
        m_bWheelLinesCached = true;
        m_nWheelScrollLines = 3;
    }
    CExtPaintManager* GetInstalled() override { return nullptr; }
    bool IsNotificationSource(CWnd*) override { return true; }
};

// A window whose left half is client area and whose right half answers
// HTBORDER, so that the same window gets client and non-client mouse input.
const int kWidth = 200;
// With a width of 200, the border between the two halves lies at client x 100; the tests aim at x
// 50 and x 150, well away from it.
const int kHeight = 120;

LRESULT CALLBACK HalfBorderProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_NCHITTEST)
    {
        // The casts to short keep the sign: on a monitor left of or above the primary one the
        // coordinates are negative, and LOWORD alone would turn -10 into 65526.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ScreenToClient(hWnd, &pt);
        // Client x from 100 to 199 answers HTBORDER, so the system sends the non-client mouse
        // messages there. Points outside the window go to the default procedure like those in the
        // left half.
        if (pt.x >= kWidth / 2 && pt.x < kWidth && pt.y >= 0 && pt.y < kHeight)
            return HTBORDER;
    }
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

class HalfBorderWindow
{
public:
    HalfBorderWindow()
    {
        static bool registered = false;
        if (!registered)
        {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = HalfBorderProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            // A class brush may be given as a system colour index plus one, which keeps index 0
            // apart from a null brush.
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = "HookSpyTestWindow";
            ::RegisterClassA(&wc);
            registered = true;
        }
        // Topmost, so that other windows are less likely to cover the spot where the real input
        // lands. A popup without a frame has a client area as large as the window, which the
        // halves depend on.
        m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, "HookSpyTestWindow", "spy", WS_POPUP | WS_VISIBLE, 300, 200, kWidth,
                                   kHeight, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ::SetForegroundWindow(m_hWnd);
        ::SetFocus(m_hWnd);
        ::UpdateWindow(m_hWnd);
        PumpPending();
    }
    ~HalfBorderWindow()
    {
        ::DestroyWindow(m_hWnd);
        // Lets messages left over from the destruction run now and not in the next test.
        PumpPending();
    }
    HWND hwnd() const { return m_hWnd; }
    POINT Screen(int x, int y) const
    {
        POINT pt = {x, y};
        ::ClientToScreen(m_hWnd, &pt);
        return pt;
    }

private:
    HWND m_hWnd;
};

void MoveTo(POINT pt)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the primary screen, whatever its resolution.
    // On a screen 1920 wide, x 350 becomes 350 * 65535 / 1919 = 11952.
    in.mi.dx = pt.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
    // SendInput only queues the event, so the hooks have not necessarily seen it when the call
    // returns.
    test_support::Settle();
}

void ClickAt(POINT pt)
{
    // The button events below carry no position and act where the cursor is, so the move has to
    // come first. It also gives the move spies their events.
    MoveTo(pt);
    // Both events go in one call, which keeps other input from slipping in between press and
    // release.
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof in[0]);
    test_support::Settle();
}

void WheelAt(POINT pt, int nDelta)
{
    MoveTo(pt);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // The field is unsigned; a negative delta, towards the user, goes in as its two's complement,
    // so -120 becomes 0xFFFFFF88.
    in.mi.mouseData = static_cast<DWORD>(nDelta);
    ::SendInput(1, &in, sizeof in);
    test_support::Settle();
}

// Notes what reaches its typed operations: for mouse input the kind of
// event, by message and by the half of the test window the cursor was in.
class RecordingSpy : public CExtHookSpy
{
public:
    explicit RecordingSpy(std::vector<std::string>* pLog = nullptr, const char* pszName = "")
        : m_pLog(pLog), m_strName(pszName)
    {}

    // A set, because a single movement may arrive as several messages; the tests ask which kinds
    // came and not how often.
    std::set<std::string> m_setKinds;
    std::vector<UINT> m_vecMessages;
    bool m_bSwallowWheel = false;

    bool OnHookSpyMouseMoveMsg(MSG* pMSG) override
    {
        m_setKinds.insert(pMSG->pt.x < kWidth / 2 ? "move" : "ncmove");
        return Note(pMSG);
    }
    bool OnHookSpyMouseClickMsg(MSG* pMSG) override
    {
        // The non-client button messages start at 0x00A1 and lie below WM_LBUTTONDOWN, 0x0201, so
        // one comparison separates the two groups.
        m_setKinds.insert(pMSG->message >= WM_LBUTTONDOWN ? "click" : "ncclick");
        return Note(pMSG);
    }
    bool OnHookSpyMouseWheelMsg(MSG* pMSG) override
    {
        m_setKinds.insert("wheel");
        Note(pMSG);
        return m_bSwallowWheel;
    }
    bool OnHookSpyCallWndProcMsg(MSG* pMSG) override { return Note(pMSG); }
    bool OnHookSpyGetMsg(MSG* pMSG) override { return Note(pMSG); }
    bool OnHookSpyKeyMsg(MSG* pMSG) override { return Note(pMSG); }

    // Set by a test to run inside the call-window-procedure event.
    std::function<void()> m_fnDuringCall;

    // Overrides the raw event, which comes before the typed operation: a test's function changes
    // the list first, and then the base class routes the message on to Note.
    bool HookSpyCallWndProc(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam) override
    {
        if (m_fnDuringCall && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_APP + 7)
        {
            // The function runs from a copy, because the test's function sets m_fnDuringCall to
            // null while it is running. Called directly, it would destroy its own captures under
            // its feet.
            auto fn = m_fnDuringCall;
            fn();
        }
        return CExtHookSpy::HookSpyCallWndProc(bCallNextHook, lResult, nCode, wParam, lParam);
    }

    void SetClientCoordinates() { m_nHookSpyOptions |= HSO_CLIENT_COORDINATES; }

private:
    // Records without handling: the false lets the event go on to the later spies. The shared log
    // takes only WM_APP + 7, so other messages sent meanwhile do not disturb the order the tests
    // compare.
    bool Note(MSG* pMSG)
    {
        m_vecMessages.push_back(pMSG->message);
        if (m_pLog != nullptr && pMSG->message == WM_APP + 7)
            m_pLog->push_back(m_strName);
        return false;
    }
    std::vector<std::string>* m_pLog;
    std::string m_strName;
};

TEST(HookSpy, EachMouseKindReachesOnlyTheSpiesThatAskedForIt)
{
    FakePmHolder holder;
    HalfBorderWindow wnd;
    struct Row
    {
        DWORD dwMask;
        std::set<std::string> setExpected;
    };
    const Row rows[] = {
        {CExtHookSpy::HSF_MOUSE_MOVE, {"move"}},   {CExtHookSpy::HSF_MOUSE_MOVE_NC, {"ncmove"}},
        {CExtHookSpy::HSF_MOUSE_CLICK, {"click"}}, {CExtHookSpy::HSF_MOUSE_CLICK_NC, {"ncclick"}},
        {CExtHookSpy::HSF_MOUSE_WHEEL, {"wheel"}}, {CExtHookSpy::HSF_KEYBOARD, {}},
    };
    // The spies are held by pointer, so that growth of the vector does not move one that is
    // already registered.
    std::vector<std::unique_ptr<RecordingSpy>> spies;
    for (const Row& row : rows)
    {
        spies.push_back(std::make_unique<RecordingSpy>());
        spies.back()->HookSpy(row.dwMask, false);
    }
    // Registered for clicks, then widened to moves as well.
    RecordingSpy widened;
    widened.HookSpy(CExtHookSpy::HSF_MOUSE_CLICK, false);
    // The second call adds to the registration and returns the union of both kinds.
    EXPECT_EQ(CExtHookSpy::HSF_MOUSE_CLICK | CExtHookSpy::HSF_MOUSE_MOVE,
              widened.HookSpy(CExtHookSpy::HSF_MOUSE_MOVE, true));
    // The mouse kinds share one list, so asking with the wheel kind counts the spies of the other
    // mouse kinds too. The keyboard spy is not in it, and widening did not enter its spy twice.
    EXPECT_EQ(6, CExtHookSpy::GetKindList(CExtHookSpy::HSF_MOUSE_WHEEL)->GetSpyCount())
        << "five mouse spies and the widened one, each once";

    ClickAt(wnd.Screen(kWidth / 4, kHeight / 2));
    // x 150 lies in the half that answers HTBORDER, so this move and click arrive as non-client
    // input.
    ClickAt(wnd.Screen(kWidth * 3 / 4, kHeight / 2));
    WheelAt(wnd.Screen(kWidth / 4, kHeight / 2), WHEEL_DELTA);

    // The spies were added in the order of the rows, so the index pairs them. The keyboard row
    // expects nothing and shows that mouse input does not spill into another kind.
    for (size_t i = 0; i < spies.size(); ++i)
        EXPECT_EQ(rows[i].setExpected, spies[i]->m_setKinds) << "mask " << rows[i].dwMask;
    EXPECT_EQ((std::set<std::string>{"move", "click"}), widened.m_setKinds);
}

TEST(HookSpy, ZeroWheelDeltaIsSwallowedByTheFirstWheelSpy)
{
    FakePmHolder holder;
    HalfBorderWindow wnd;
    RecordingSpy first, second;
    // Both go in at the head, so the one registered later, first, stands before second.
    second.HookSpy(CExtHookSpy::HSF_MOUSE_WHEEL, true);
    first.HookSpy(CExtHookSpy::HSF_MOUSE_WHEEL, true);

    // The translation, with the holder's facts.
    struct Catcher : CExtHookSpy
    {
        // Zeroed, so that a catcher that was offered no message reads as wheel word 0 in the check
        // below.
        MSG m_msgSeen = {};
        bool OnHookSpyMouseWheelMsg(MSG* pMSG) override
        {
            // Keeps a copy, so the checks can read the message after the call is over.
            m_msgSeen = *pMSG;
            return false;
        }
    };
    MOUSEHOOKSTRUCTEX mhs = {};
    mhs.hwnd = wnd.hwnd();
    mhs.pt = wnd.Screen(10, 10);
    struct Row
    {
        bool bWin2000Plus;
        short nDelta;
        int nLines;
        bool bHandled;
        int nWheelWord; // high word of the translated wParam; 0: no message
    };
    // The translated word is the line count less one with the sign of the delta reversed: 3 lines
    // at +120 give -2, and 5 lines at -120 give 4. Counts of 2 and 1 are not reduced, so a small
    // setting still scrolls.
    const Row rows[] = {
        {true, 0, 3, true, 0},             // nothing to scroll: swallowed
        {true, WHEEL_DELTA, 3, false, -2}, // away from the user: lines less one, negated
        {true, -WHEEL_DELTA, 5, false, 4},
        {true, -WHEEL_DELTA, 2, false, 2},                              // two lines stay two
        {true, -WHEEL_DELTA, 1, false, 1},                              // the user's one line
        {true, -WHEEL_DELTA, CExtPmHolder::WHEEL_LINES_PAGE, false, 0}, // a page: left to the window
        {false, WHEEL_DELTA, 3, false, 0},                              // before Windows 2000: not translated
    };
    for (const Row& row : rows)
    {
        holder.m_bOsWin2000Plus = row.bWin2000Plus;
        holder.m_nWheelScrollLines = row.nLines;
        // The delta belongs in the high word. Going through WORD stops the sign from spreading:
        // -120 is 0xFF88 and becomes 0xFF880000.
        mhs.mouseData = static_cast<DWORD>(static_cast<WORD>(row.nDelta)) << 16;
        Catcher catcher;
        // The translation is called directly, without real input or the hook. Its answer says
        // whether the event was swallowed, which of all the rows only the zero delta is.
        EXPECT_EQ(row.bHandled, catcher.HookSpyMouseWheel(WM_MOUSEWHEEL, &mhs)) << row.nDelta;
        // The word is read back as a short to regain its sign: 0xFFFE is -2.
        EXPECT_EQ(row.nWheelWord, static_cast<short>(HIWORD(catcher.m_msgSeen.wParam))) << row.nDelta;
        if (row.nWheelWord != 0)
        {
            EXPECT_EQ(static_cast<UINT>(WM_MOUSEWHEEL), catcher.m_msgSeen.message);
            EXPECT_EQ(wnd.hwnd(), catcher.m_msgSeen.hwnd);
            EXPECT_EQ(MAKELPARAM(mhs.pt.x, mhs.pt.y), catcher.m_msgSeen.lParam);
        }
    }

    // Through the hook: the first wheel spy takes the zero delta before
    // translating it; the second spy and the window never see it.
    holder.m_bOsWin2000Plus = true;
    // The last row left the holder on the facts before Windows 2000 with its own line count; the
    // real input below needs the translation on.
    holder.m_nWheelScrollLines = 3;
    test_support::MessageRecorder rec;
    rec.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_MOUSEWHEEL}));
    ASSERT_TRUE(rec.Subclass(wnd.hwnd()));
    WheelAt(wnd.Screen(kWidth / 4, kHeight / 2), 0);
    EXPECT_TRUE(first.m_setKinds.empty());
    EXPECT_TRUE(second.m_setKinds.empty());
    EXPECT_FALSE(rec.Contains(WM_MOUSEWHEEL));
    // The counterpart to the zero delta: a real notch reaches both spies and the window, so the
    // silence above did not come from input that failed to arrive.
    WheelAt(wnd.Screen(kWidth / 4, kHeight / 2), -WHEEL_DELTA);
    EXPECT_EQ(1u, first.m_setKinds.count("wheel"));
    EXPECT_EQ(1u, second.m_setKinds.count("wheel"));
    EXPECT_TRUE(rec.Contains(WM_MOUSEWHEEL));
}

TEST(HookSpy, AListChangedDuringAWalkNeverOffersAnEventTwice)
{
    test_support::TestWindow wnd(100, 100, false);
    std::vector<std::string> log;
    RecordingSpy a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
    a.HookSpy(CExtHookSpy::HSF_CALL_WND_PROC, false);
    b.HookSpy(CExtHookSpy::HSF_CALL_WND_PROC, false);
    c.HookSpy(CExtHookSpy::HSF_CALL_WND_PROC, false);
    // b takes c out and puts d at the head while the event is offered to it.
    b.m_fnDuringCall = [&] {
        // At this moment the walk stands at b. It must neither go on to the c it had ahead of it
        // nor start again because of the new head.
        c.UnhookSpy(CExtHookSpy::HSF_CALL_WND_PROC);
        d.HookSpy(CExtHookSpy::HSF_CALL_WND_PROC, true);
        // Cleared so that the second send finds the list as the first one left it.
        b.m_fnDuringCall = nullptr;
    };
    ::SendMessageA(wnd, WM_APP + 7, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), log) << "c left before its turn, d joined after the start";
    log.clear();
    ::SendMessageA(wnd, WM_APP + 7, 0, 0);
    // For the next event the new head goes first, and c is still out.
    EXPECT_EQ((std::vector<std::string>{"d", "a", "b"}), log);

    // A spy that leaves in its first chance is not asked again.
    struct Leaving : RecordingSpy
    {
        using RecordingSpy::RecordingSpy;
        // Leaves all its kinds from the earliest stage and answers false, not handled. The typed
        // stage would normally follow, but the spy is out by then, so "leaving" must not appear in
        // the log.
        bool OnHookSpyFirstChance(MSG*) override
        {
            UnhookSpy();
            return false;
        }
    } leaving(&log, "leaving");
    leaving.HookSpy(CExtHookSpy::HSF_CALL_WND_PROC | CExtHookSpy::HSF_FIRST_CHANCE, true);
    EXPECT_NE(0u, leaving.GetHookSpyFlags() & CExtHookSpy::HSF_FIRST_CHANCE);
    log.clear();
    ::SendMessageA(wnd, WM_APP + 7, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"d", "a", "b"}), log);
    EXPECT_FALSE(leaving.IsHooked());
    // With its last kind gone the spy holds no flags at all, so a later registration does not
    // inherit an old routing bit.
    EXPECT_EQ(0u, leaving.GetHookSpyFlags()) << "no kind left: the routing bits went too";
}

TEST(HookSpy, TheRoutingBitsChooseTheStages)
{
    test_support::TestWindow wnd(100, 100, false);
    // Notes the stages it is asked at; the stage named by m_strHandles handles.
    struct StageSpy : CExtHookSpy
    {
        std::string m_strStages, m_strHandles;
        bool Stage(MSG* pMSG, const char* pszStage)
        {
            // The hook sees the other messages sent on this thread too; they must not add stages.
            if (pMSG->message != WM_APP + 7)
                return false;
            m_strStages += m_strStages.empty() ? pszStage : std::string(" ") + pszStage;
            // The empty string equals none of the stage names, so a row with "" handles nowhere
            // and shows every stage its bits allow.
            return m_strHandles == pszStage;
        }
        bool OnHookSpyFirstChance(MSG* pMSG) override { return Stage(pMSG, "first"); }
        bool OnHookSpySecondChance(MSG* pMSG) override { return Stage(pMSG, "second"); }
        bool OnHookSpyCallWndProcMsg(MSG* pMSG) override { return Stage(pMSG, "typed"); }
        bool OnHookSpyLastChance(MSG* pMSG) override { return Stage(pMSG, "last"); }
    };
    struct Row
    {
        DWORD dwRouting;
        const char* pszHandles;
        const char* pszStages;
    };
    // The typed stage needs no bit; the other three run only when asked for. Handling ends the
    // sequence: in the fourth row "second" handles, so neither "typed" nor "last" follows it.
    const Row rows[] = {
        {0, "", "typed"},
        {CExtHookSpy::HSF_LAST_CHANCE, "", "typed last"},
        {CExtHookSpy::HSF_ROUTING, "", "first second typed last"},
        {CExtHookSpy::HSF_ROUTING, "second", "first second"},
        {CExtHookSpy::HSF_FIRST_CHANCE | CExtHookSpy::HSF_LAST_CHANCE, "typed", "first typed"},
    };
    for (const Row& row : rows)
    {
        // Each row has a new spy, which leaves its list at the end of the round, so no routing
        // bits carry over.
        StageSpy spy;
        spy.m_strHandles = row.pszHandles;
        EXPECT_EQ(CExtHookSpy::HSF_CALL_WND_PROC | row.dwRouting,
                  spy.HookSpy(CExtHookSpy::HSF_CALL_WND_PROC | row.dwRouting));
        ::SendMessageA(wnd, WM_APP + 7, 0, 0);
        EXPECT_EQ(row.pszStages, spy.m_strStages) << row.dwRouting << " " << row.pszHandles;
    }
    StageSpy idle;
    EXPECT_EQ(0u, idle.HookSpy(CExtHookSpy::HSF_ROUTING)) << "no kind, no routing bits";
}

TEST(HookSpy, TheHookComesWithTheFirstSpyAndGoesWithTheLast)
{
    // The list exists without spies, so this pointer can be used throughout to watch the hook come
    // and go.
    const CExtHookSpy::HookKindList* pList = CExtHookSpy::GetKindList(CExtHookSpy::HSF_GET_MESSAGE);
    ASSERT_NE(nullptr, pList);
    // This is a routing bit and not a kind, so no list belongs to it.
    EXPECT_EQ(nullptr, CExtHookSpy::GetKindList(CExtHookSpy::HSF_LAST_CHANCE));
    EXPECT_EQ(nullptr, pList->GetHook()) << "no spy, no hook";

    test_support::TestWindow wnd(100, 100, false);
    // Held by pointer so that the test can end this spy's life early and see its destructor take
    // it off the list.
    auto pFirst = std::make_unique<RecordingSpy>();
    RecordingSpy second;
    EXPECT_FALSE(pFirst->IsHooked());
    pFirst->HookSpy(CExtHookSpy::HSF_GET_MESSAGE);
    ASSERT_NE(nullptr, pList->GetHook());
    second.HookSpy(CExtHookSpy::HSF_GET_MESSAGE);
    EXPECT_TRUE(second.IsHooked());
    // Asked about no kind at all, even a registered spy answers false.
    EXPECT_FALSE(second.IsHooked(0));
    ::PostMessageA(wnd, WM_APP + 3, 0, 0);
    // This hook fires when a message is taken from the queue, so the message has to be posted and
    // then pumped; a sent one would not pass through it.
    PumpPending();
    EXPECT_EQ(1, std::count(second.m_vecMessages.begin(), second.m_vecMessages.end(), WM_APP + 3u));

    pFirst.reset();
    EXPECT_NE(nullptr, pList->GetHook()) << "one spy left";
    // Leaving a kind the spy does not have is harmless and must not touch the registration it does
    // have.
    second.UnhookSpy(CExtHookSpy::HSF_KEYBOARD);
    EXPECT_TRUE(second.IsHooked()) << "not registered for that kind";
    second.UnhookSpy(CExtHookSpy::HSF_GET_MESSAGE);
    EXPECT_EQ(nullptr, pList->GetHook()) << "the last spy took the hook along";
    ::PostMessageA(wnd, WM_APP + 4, 0, 0);
    PumpPending();
    // The messages are still being pumped, but without a hook the spy hears nothing. Each step
    // uses another number, because the spy's record is not cleared in between.
    EXPECT_EQ(0, std::count(second.m_vecMessages.begin(), second.m_vecMessages.end(), WM_APP + 4u));

    second.HookSpy(CExtHookSpy::HSF_GET_MESSAGE);
    EXPECT_NE(nullptr, pList->GetHook()) << "a new first spy, a new hook";
    ::PostMessageA(wnd, WM_APP + 5, 0, 0);
    PumpPending();
    EXPECT_EQ(1, std::count(second.m_vecMessages.begin(), second.m_vecMessages.end(), WM_APP + 5u));
}

// The CBT kind: a focus change reaches the spy with the window that gains
// the focus and the one that loses it, a spy can refuse it, and the hook
// comes and goes with the spy.
class FocusSpy : public CExtHookSpy
{
public:
    // Works on the raw event: for HCBT_SETFOCUS, wParam is the window gaining the focus and lParam
    // the one losing it.
    bool HookSpyCbt(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam) override
    {
        if (nCode != HCBT_SETFOCUS)
            return false;
        m_changes.emplace_back(reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
        if (!m_bRefuse)
            return false;
        // A nonzero result refuses the focus change. The next hook is left out, so that its answer
        // cannot replace this one.
        bCallNextHook = false;
        lResult = 1;
        return true;
    }
    std::vector<std::pair<HWND, HWND>> m_changes; // gaining, losing
    bool m_bRefuse = false;
};

TEST(HookSpy, TheCbtKindSeesFocusChangesAndCanRefuseThem)
{
    const CExtHookSpy::HookKindList* pList = CExtHookSpy::GetKindList(CExtHookSpy::HSF_CBT);
    ASSERT_NE(nullptr, pList);
    EXPECT_EQ(nullptr, pList->GetHook()) << "no spy, no hook";
    test_support::TestWindow wnd(200, 100, true);
    const HWND hFirst =
        ::CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, wnd, nullptr, nullptr, nullptr);
    const HWND hSecond =
        ::CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 30, 80, 20, wnd, nullptr, nullptr, nullptr);
    ::SetFocus(hFirst);
    {
        // The first edit got the focus before the spy existed, so that change is not recorded, and
        // hFirst is the loser in the first one that is.
        FocusSpy spy;
        EXPECT_EQ(DWORD(CExtHookSpy::HSF_CBT), spy.HookSpy(CExtHookSpy::HSF_CBT));
        EXPECT_NE(nullptr, pList->GetHook());
        EXPECT_EQ(nullptr, CExtHookSpy::GetKindList(CExtHookSpy::HSF_CALL_WND_PROC)->GetHook())
            << "no window-procedure hook comes with it";
        ::SetFocus(hSecond);
        // An ASSERT, because the next lines index into the vector.
        ASSERT_EQ(1u, spy.m_changes.size());
        EXPECT_EQ(hSecond, spy.m_changes[0].first);
        EXPECT_EQ(hFirst, spy.m_changes[0].second);
        spy.m_bRefuse = true;
        ::SetFocus(hFirst);
        // A refused change is recorded as well, since the spy notes it before deciding. The focus
        // itself stays where it was.
        EXPECT_EQ(2u, spy.m_changes.size());
        EXPECT_EQ(hSecond, ::GetFocus()) << "refused";
    }
    EXPECT_EQ(nullptr, pList->GetHook()) << "the last spy took the hook along";
    ::SetFocus(hFirst);
    // The same change that was refused above goes through once the spy and its hook are gone.
    EXPECT_EQ(hFirst, ::GetFocus());
}

} // namespace

} // namespace hook_spy_test
