// Subclass chains shared by hook sinks, on real windows: the order of the
// sinks, consumption, typed dispatch, window destruction, sinks leaving
// during a dispatch, a procedure installed over the chain, and the
// framework's record of the message being sent, sinks joining and messages
// sent from inside a sink.
#include <gtest/gtest.h>

#include "toolkit/base/hook_sink.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::MessageRecorder;

// The window procedure and the sinks all append to this one log, so the order of its lines is the
// order of the calls across them. Attaching and detaching write lines too, so a test clears it
// after its set-up and just before the message it wants to look at.
std::vector<std::string> g_log;

void Log(const std::string& s)
{
    g_log.push_back(s);
}

// Notes the WM_APP+n messages that reach it, and whether its own procedure
// is back in place when WM_NCDESTROY arrives. WM_APP+9 answers 99.
LRESULT CALLBACK LoggingWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // The message is logged as its offset from WM_APP: WM_APP + 9 with wParam 5 gives "window 9
    // w5". Messages outside the hundred offsets leave no line, so the system's own traffic does
    // not disturb the comparisons.
    if (nMessage >= WM_APP && nMessage < WM_APP + 100)
        Log("window " + std::to_string(nMessage - WM_APP) + " w" + std::to_string(wParam));
    // The procedure is read at the moment the message arrives, which tells whether the chain took
    // itself off before passing WM_NCDESTROY on or only afterwards.
    if (nMessage == WM_NCDESTROY)
        Log(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == LoggingWndProc
                ? "window ncdestroy, own procedure"
                : "window ncdestroy, other procedure");
    // DefWindowProc answers 0 to the other WM_APP messages; a distinct nonzero answer lets a test
    // see that the window's result comes back through the chain.
    if (nMessage == WM_APP + 9)
        return 99;
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

class LoggingWindow
{
public:
    LoggingWindow()
    {
        static bool registered = false;
        // The class stays registered for the whole process, while each test makes its own windows.
        // Registering the same name again would fail.
        if (!registered)
        {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = LoggingWndProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "HookSinkTestWindow";
            ::RegisterClassA(&wc);
            registered = true;
        }
        m_hWnd = ::CreateWindowExA(0, "HookSinkTestWindow", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
        g_log.clear();
    }
    ~LoggingWindow()
    {
        // Several tests destroy the window themselves, so the handle may be dead by now.
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        // Destroying the window above can log its WM_NCDESTROY line, which must not leak into the
        // next test.
        g_log.clear();
    }
    operator HWND() const { return m_hWnd; }
    // The procedure's address serves as the chain's identity. The class is registered through the
    // A functions, so the A form is needed here: across character sets the system may return a
    // special handle instead of the address, and the comparisons would fail.
    WNDPROC CurrentProc() const { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)); }

private:
    HWND m_hWnd;
};

// Logs its callbacks under its name and lets a test plug in behaviour through the two function
// members. Because the log is shared, one comparison shows the turns of several sinks and of the
// window together.
class LoggingSink : public CExtHookSink
{
public:
    explicit LoggingSink(const char* pszName, bool bTypedDispatch = false, bool bAutoDelete = false)
        : CExtHookSink(bTypedDispatch), m_strName(pszName), m_bAutoDelete(bAutoDelete)
    {}
    ~LoggingSink() override
    {
        // Only sinks that the chain deletes leave this line; those on a test's stack go silently
        // at the end of their scope.
        if (m_bAutoDelete)
            Log(m_strName + " deleted");
    }

    // Run while a WM_APP+n message is offered (true consumes it) or told.
    std::function<bool(LRESULT&, UINT, WPARAM&, LPARAM&)> m_fnOnMsg;
    std::function<void(UINT)> m_fnOnPost;

    // True hands the object over to the chain, which deletes it when its window is destroyed. Such
    // a sink has to come from new, and the test must not touch it afterwards.
    bool IsAutoDelete() override { return m_bAutoDelete; }
    // The line is written before the handler runs, so it shows wParam as this sink received it,
    // with the changes of earlier sinks. A handler's answer is final and bypasses the base class;
    // without a handler, or for a message outside the range, the base class decides, and that is
    // where typed dispatch happens.
    bool OnHookWndMsg(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override
    {
        if (nMessage >= WM_APP && nMessage < WM_APP + 100)
        {
            Log(m_strName + " " + std::to_string(nMessage - WM_APP) + " w" + std::to_string(wParam));
            if (m_fnOnMsg)
                return m_fnOnMsg(lResult, nMessage, wParam, lParam);
        }
        return CExtHookSink::OnHookWndMsg(lResult, hWnd, nMessage, wParam, lParam);
    }
    // The result is logged as well, so "a post 9 w5 r99" shows that the sink was told the window's
    // answer after the window gave it.
    void OnPostHookWndMsg(LRESULT lResult, HWND, UINT nMessage, WPARAM wParam, LPARAM) override
    {
        if (nMessage < WM_APP || nMessage >= WM_APP + 100)
            return;
        Log(m_strName + " post " + std::to_string(nMessage - WM_APP) + " w" + std::to_string(wParam) + " r" +
            std::to_string(lResult));
        if (m_fnOnPost)
            m_fnOnPost(nMessage);
    }
    void OnHookedWindowDestroyed() override { Log(m_strName + " destroyed"); }
    void OnHookWindowAttached(HWND) override { Log(m_strName + " attached"); }
    void OnHookWindowDetached(HWND) override { Log(m_strName + " detached"); }

    // The typed operations note their arguments and consume.
    bool OnHookCmdMsg(LRESULT&, HWND, WORD wNotifyCode, WORD wCmdID, HWND hWndCtrl) override
    {
        // The control handle is printed as a decimal number, so a made-up handle of 0x3C appears
        // as 60.
        return Typed("command " + std::to_string(wNotifyCode) + " " + std::to_string(wCmdID) + " " +
                     std::to_string(reinterpret_cast<UINT_PTR>(hWndCtrl)));
    }
    bool OnHookNotify(LRESULT&, HWND, int nIdCtrl, NMHDR* pNMHDR) override
    {
        return Typed("notify " + std::to_string(nIdCtrl) + " " + std::to_string(pNMHDR->code));
    }
    bool OnHookPaint(LRESULT&, HWND, HDC hDC) override { return Typed("paint " + Handle(hDC)); }
    bool OnHookEraseBackground(LRESULT&, HWND, HDC hDC) override { return Typed("erase " + Handle(hDC)); }
    bool OnHookPrintClient(LRESULT&, HWND, HDC hDC) override { return Typed("print " + Handle(hDC)); }
    bool OnHookNcPaint(LRESULT&, HWND, HRGN hRgn) override { return Typed("ncpaint " + Handle(hRgn)); }

    // The flag is added to the word and leaves the bits already there as they were.
    void SetSwallowNcDestroy() { m_nHookSinkFlags |= HSF_SWALLOW_NCDESTROY; }

private:
    // Returning true keeps the message from the window. The typed test depends on that: it passes
    // made-up device contexts such as 0x50, which must not get as far as DefWindowProc.
    bool Typed(const std::string& s)
    {
        Log(m_strName + " " + s);
        return true;
    }
    static std::string Handle(const void* h) { return std::to_string(reinterpret_cast<UINT_PTR>(h)); }

    std::string m_strName;
    bool m_bAutoDelete;
};

using Lines = std::vector<std::string>;

TEST(HookSink, SinksShareOneSubclassingInTheirOrder)
{
    LoggingWindow wnd;
    LoggingSink a("a"), b("b"), c("c");

    // Once destroyed, this handle is not null but names no window, which is a different case from
    // the null handle below.
    HWND hGone = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::DestroyWindow(hGone);
    EXPECT_FALSE(a.HookWindow(nullptr));
    EXPECT_FALSE(a.HookWindow(hGone)) << "not a window";
    // The second argument asks for a detachment. It succeeds even though the sink was not attached
    // to that handle.
    EXPECT_TRUE(a.HookWindow(hGone, true)) << "detaching needs no window";

    ASSERT_TRUE(a.HookWindow(wnd));
    const WNDPROC pfnChain = wnd.CurrentProc();
    EXPECT_NE(LoggingWndProc, pfnChain);
    // The third argument puts the sink at the head. The chain grows from a to b, a and then to c,
    // b, a.
    ASSERT_TRUE(b.HookWindow(wnd, false, true));
    // A repeated attachment succeeds but changes nothing: the log below has a single "a attached",
    // and a keeps its place behind b.
    ASSERT_TRUE(a.HookWindow(wnd)) << "attaching again";
    ASSERT_TRUE(c.HookWindow(wnd, false, true));
    EXPECT_EQ(pfnChain, wnd.CurrentProc()) << "one subclassing for all sinks";
    EXPECT_EQ((Lines{"a attached", "b attached", "c attached"}), g_log);
    EXPECT_TRUE(a.IsHookedTo(wnd));

    g_log.clear();
    EXPECT_EQ(99, ::SendMessageA(wnd, WM_APP + 9, 5, 0));
    // The post-notifications run in the same order as the offers, head first, and not in reverse
    // as nested calls would.
    EXPECT_EQ(
        (Lines{"c 9 w5", "b 9 w5", "a 9 w5", "window 9 w5", "c post 9 w5 r99", "b post 9 w5 r99", "a post 9 w5 r99"}),
        g_log)
        << "the sink attached last at the head goes first";

    g_log.clear();
    // The two ways of leaving are mixed here. With c still attached after these two calls, the
    // chain's procedure must stay on the window.
    a.UnhookAllWindows();
    b.HookWindow(wnd, true);
    EXPECT_EQ(pfnChain, wnd.CurrentProc());
    c.HookWindow(wnd, true);
    EXPECT_EQ(LoggingWndProc, wnd.CurrentProc()) << "the last detachment restores the procedure";
    EXPECT_EQ((Lines{"a detached", "b detached", "c detached"}), g_log);
    EXPECT_FALSE(a.IsHookedTo(wnd));
}

TEST(HookSink, AConsumedMessageReachesNoLaterSinkNorTheWindowNorAPostNotification)
{
    LoggingWindow wnd;
    MessageRecorder rec; // between the chain and the window's procedure
    rec.SetFilter(MessageRecorder::OnlyMessages({WM_APP + 1, WM_APP + 2}));
    // The recorder has to subclass first. The chain then goes on top of it, and a message passes
    // the sinks, the recorder and the window in that order, so what the recorder sees is what the
    // chain let through.
    ASSERT_TRUE(rec.Subclass(wnd));
    LoggingSink first("first"), second("second");
    first.m_fnOnMsg = [](LRESULT& lResult, UINT nMessage, WPARAM& wParam, LPARAM&) {
        if (nMessage == WM_APP + 1)
        {
            // The consuming sink supplies the result itself, and SendMessage returns this 42
            // because the window is not asked.
            lResult = 42;
            return true;
        }
        // wParam is a reference into the message being walked, so the new value replaces the 3
        // that was sent for everyone who comes later.
        wParam = 7; // for the sinks after it and for the window
        return false;
    };
    first.HookWindow(wnd);
    second.HookWindow(wnd);
    g_log.clear();

    EXPECT_EQ(42, ::SendMessageA(wnd, WM_APP + 1, 3, 0));
    EXPECT_EQ((Lines{"first 1 w3"}), g_log);
    EXPECT_FALSE(rec.Contains(WM_APP + 1));

    g_log.clear();
    ::SendMessageA(wnd, WM_APP + 2, 3, 0);
    // The post-notifications carry the changed value 7 too, even for the sink that received 3 in
    // its own turn.
    EXPECT_EQ((Lines{"first 2 w3", "second 2 w7", "window 2 w7", "first post 2 w7 r0", "second post 2 w7 r0"}), g_log);
    EXPECT_TRUE(rec.Matches({{WM_APP + 2, test_support::msgWParam, 7}}));
}

TEST(HookSink, TypedDispatchSplitsTheMessagesItKnows)
{
    LoggingWindow wnd;
    LoggingSink typed("typed", true);
    typed.HookWindow(wnd);
    // The code 0x1234 is 4660 in decimal, the number the WM_NOTIFY row expects.
    NMHDR nmhdr = {wnd, 12, 0x1234};
    struct Row
    {
        UINT nMessage;
        WPARAM wParam;
        LPARAM lParam;
        const char* pszExpected;
    };
    // WM_COMMAND packs the id into the low word and the notification code into the high word,
    // while the log has the code first: id 102 with EN_CHANGE, 0x0300, gives "command 768 102".
    // WM_PRINT and WM_PRINTCLIENT both end in the print operation.
    const Row rows[] = {
        {WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), 0x3C, "typed command 0 101 60"},
        {WM_COMMAND, MAKEWPARAM(102, EN_CHANGE), 0, "typed command 768 102 0"},
        {WM_NOTIFY, 12, reinterpret_cast<LPARAM>(&nmhdr), "typed notify 12 4660"},
        {WM_PAINT, 0x50, 0, "typed paint 80"},
        {WM_ERASEBKGND, 0x51, 0, "typed erase 81"},
        {WM_PRINT, 0x52, 0, "typed print 82"},
        {WM_PRINTCLIENT, 0x53, 0, "typed print 83"},
        {WM_NCPAINT, 0x54, 0, "typed ncpaint 84"},
        {WM_APP + 5, 0, 0, "typed 5 w0"}, // any other message: not consumed, the window has it
    };
    for (const Row& row : rows)
    {
        g_log.clear();
        ::SendMessageA(wnd, row.nMessage, row.wParam, row.lParam);
        // This must be an ASSERT, since front() on an empty log would be undefined.
        ASSERT_FALSE(g_log.empty()) << row.pszExpected;
        EXPECT_EQ(row.pszExpected, g_log.front());
    }
    // The log is cleared at the start of a round, not at its end, so the lines of the last row are
    // still here.
    EXPECT_EQ((Lines{"typed 5 w0", "window 5 w0", "typed post 5 w0 r0"}), g_log);

    LoggingSink untyped("untyped", false);
    // The typed sink has to leave first; it would otherwise consume the command and log a line of
    // its own.
    typed.HookWindow(wnd, true);
    untyped.HookWindow(wnd);
    g_log.clear();
    ::SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), 0);
    // The sink logs WM_COMMAND only through a typed operation, so an empty log means that none was
    // called.
    EXPECT_TRUE(g_log.empty()) << "without typed dispatch nothing is split";
}

TEST(HookSink, DestroyingAWindowRestoresItsProcedureBeforeItsLastMessage)
{
    {
        LoggingWindow wnd;
        // These two must come from new because the chain deletes them. The sink on the stack sits
        // between them to show that the two kinds can be mixed in one chain.
        LoggingSink* pX = new LoggingSink("x", false, true);
        LoggingSink* pY = new LoggingSink("y", false, true);
        LoggingSink keep("keep");
        pX->HookWindow(wnd);
        keep.HookWindow(wnd);
        pY->HookWindow(wnd);
        g_log.clear();
        ::DestroyWindow(wnd);
        // All the sinks are told before the first one is deleted, so a sink may still reach
        // another in its destruction callback. The window gets its last message after that, with
        // its own procedure back.
        EXPECT_EQ((Lines{"x destroyed", "keep destroyed", "y destroyed", "x deleted", "y deleted",
                         "window ncdestroy, own procedure"}),
                  g_log);
        EXPECT_FALSE(keep.IsHookedTo(wnd));
    }
    {
        // A sink that swallows WM_NCDESTROY keeps it from the sinks after it
        // and from the window.
        LoggingWindow wnd;
        LoggingSink first("first"), swallower("swallower"), last("last");
        swallower.SetSwallowNcDestroy();
        first.HookWindow(wnd);
        swallower.HookWindow(wnd);
        last.HookWindow(wnd);
        g_log.clear();
        ::DestroyWindow(wnd);
        // The swallower itself is not told either, and the window logs no WM_NCDESTROY line.
        EXPECT_EQ((Lines{"first destroyed"}), g_log);
        // Though last was not told, the chain has dropped its attachment, so no record of the dead
        // handle remains.
        EXPECT_FALSE(last.IsHookedTo(wnd));
    }
}

TEST(HookSink, SinksMayLeaveWhileAMessageIsOffered)
{
    LoggingWindow wnd;
    LoggingSink a("a"), b("b"), c("c");
    a.HookWindow(wnd);
    b.HookWindow(wnd);
    c.HookWindow(wnd);

    // b leaves during its turn: c is still offered the message.
    b.m_fnOnMsg = [&](LRESULT&, UINT, WPARAM&, LPARAM&) { return !b.HookWindow(wnd, true); };
    // HookWindow returns true for the detachment, and the handler negates it, so the message is
    // not consumed and the walk goes on.
    g_log.clear();
    ::SendMessageA(wnd, WM_APP + 1, 0, 0);
    // Having left, b gets no post-notification, although it was offered the message.
    EXPECT_EQ((Lines{"a 1 w0", "b 1 w0", "b detached", "c 1 w0", "window 1 w0", "a post 1 w0 r0", "c post 1 w0 r0"}),
              g_log);

    // a takes c out before c's turn.
    a.m_fnOnMsg = [&](LRESULT&, UINT, WPARAM&, LPARAM&) { return !c.HookWindow(wnd, true); };
    g_log.clear();
    ::SendMessageA(wnd, WM_APP + 2, 0, 0);
    // Taken out before its turn, c gets neither the offer nor the post-notification.
    EXPECT_EQ((Lines{"a 2 w0", "c detached", "window 2 w0", "a post 2 w0 r0"}), g_log);

    // The last sink leaves: the procedure is back, the message still arrives.
    a.m_fnOnMsg = [&](LRESULT&, UINT, WPARAM&, LPARAM&) { return !a.HookWindow(wnd, true); };
    g_log.clear();
    ::SendMessageA(wnd, WM_APP + 3, 0, 0);
    // With b and c already gone, a was the last sink. The chain comes off in the middle of the
    // dispatch, and the message must still go on to the procedure it had saved.
    EXPECT_EQ((Lines{"a 3 w0", "a detached", "window 3 w0"}), g_log);
    EXPECT_EQ(LoggingWndProc, wnd.CurrentProc());

    // A sink destroying the window in its post-notification ends the
    // post-notifications.
    LoggingSink d("d"), e("e");
    d.HookWindow(wnd);
    e.HookWindow(wnd);
    // LoggingWindow's destructor copes with this, since it checks the handle before destroying it.
    d.m_fnOnPost = [&](UINT) { ::DestroyWindow(wnd); };
    g_log.clear();
    ::SendMessageA(wnd, WM_APP + 4, 0, 0);
    // No "e post" line appears: e is told of the destruction instead, and the walk must not
    // continue on a window that is gone.
    EXPECT_EQ((Lines{"d 4 w0", "e 4 w0", "window 4 w0", "d post 4 w0 r0", "d destroyed", "e destroyed",
                     "window ncdestroy, own procedure"}),
              g_log);
}

// Sinks joining while a message is offered wait for the next message (the
// post-notifications, offered after the window's procedure, include them);
// a message sent from inside a sink runs through the whole chain before the
// outer one goes on, and what a sink eats there stays eaten there only.
TEST(HookSink, SinksJoiningAndNestedSendsDuringAMessage)
{
    struct Case
    {
        const char* name;
        // The sinks are passed in because the table is built before they exist. The handlers keep
        // references to sinks of the loop body below, so they must not outlive one round.
        std::function<void(HWND, LoggingSink&, LoggingSink&, LoggingSink&)> setup;
        Lines expected;
        Lines next; // the sinks offered the next message, in order
    };
    const Case cases[] = {
        {"c joins at the tail in a's turn",
         [](HWND hWnd, LoggingSink& a, LoggingSink&, LoggingSink& c) {
             a.m_fnOnMsg = [hWnd, &c](LRESULT&, UINT, WPARAM&, LPARAM&) { return !c.HookWindow(hWnd); };
         },
         {"a 1 w0", "c attached", "b 1 w0", "window 1 w0", "a post 1 w0 r0", "b post 1 w0 r0", "c post 1 w0 r0"},
         {"a 3 w0", "b 3 w0", "c 3 w0"}},
        {"c joins at the head in b's turn",
         [](HWND hWnd, LoggingSink&, LoggingSink& b, LoggingSink& c) {
             // Joining at the head moves a and b one place back while the walk stands at b. The
             // expected lines have b once, so the walk must not rely on positions that shift.
             b.m_fnOnMsg = [hWnd, &c](LRESULT&, UINT, WPARAM&, LPARAM&) { return !c.HookWindow(hWnd, false, true); };
         },
         {"a 1 w0", "b 1 w0", "c attached", "window 1 w0", "c post 1 w0 r0", "a post 1 w0 r0", "b post 1 w0 r0"},
         {"c 3 w0", "a 3 w0", "b 3 w0"}},
        {"a sends another message in its turn",
         [](HWND hWnd, LoggingSink& a, LoggingSink&, LoggingSink&) {
             a.m_fnOnMsg = [hWnd](LRESULT&, UINT nMessage, WPARAM&, LPARAM&) {
                 // The handler runs for the nested message as well; without this test it would
                 // send WM_APP + 2 to itself without end.
                 if (nMessage == WM_APP + 1)
                     ::SendMessageA(hWnd, WM_APP + 2, 5, 0);
                 return false;
             };
         },
         {"a 1 w0", "a 2 w5", "b 2 w5", "window 2 w5", "a post 2 w5 r0", "b post 2 w5 r0", "b 1 w0", "window 1 w0",
          "a post 1 w0 r0", "b post 1 w0 r0"},
         {"a 3 w0", "b 3 w0"}},
        {"b eats the message a sends in its turn",
         [](HWND hWnd, LoggingSink& a, LoggingSink& b, LoggingSink&) {
             a.m_fnOnMsg = [hWnd](LRESULT&, UINT nMessage, WPARAM&, LPARAM&) {
                 if (nMessage == WM_APP + 1)
                     ::SendMessageA(hWnd, WM_APP + 2, 5, 0);
                 return false;
             };
             b.m_fnOnMsg = [](LRESULT& lResult, UINT nMessage, WPARAM&, LPARAM&) {
                 // The value is written for both messages but counts only for the one consumed.
                 // WM_APP + 1 goes on to the window, whose 0 replaces the 7, hence "b post 1 w0
                 // r0".
                 lResult = 7;
                 return nMessage == WM_APP + 2;
             };
         },
         {"a 1 w0", "a 2 w5", "b 2 w5", "b 1 w0", "window 1 w0", "a post 1 w0 r0", "b post 1 w0 r0"},
         {"a 3 w0", "b 3 w0"}},
    };
    for (const Case& c : cases)
    {
        LoggingWindow wnd;
        // This sink is named "c" in the log but starts out unattached; the first two cases attach
        // it from inside a handler.
        LoggingSink a("a"), b("b"), late("c");
        a.HookWindow(wnd);
        b.HookWindow(wnd);
        c.setup(wnd, a, b, late);
        g_log.clear();
        ::SendMessageA(wnd, WM_APP + 1, 0, 0);
        EXPECT_EQ(c.expected, g_log) << c.name;
        // The next message reaches every sink in the chain's order.
        a.m_fnOnMsg = nullptr;
        b.m_fnOnMsg = nullptr;
        g_log.clear();
        ::SendMessageA(wnd, WM_APP + 3, 0, 0);
        Lines offered;
        // An offer such as "a 3 w0" has exactly six characters: a one-letter name and the five
        // compared here. The window's line and the post-notifications are longer and drop out.
        for (const std::string& line : g_log)
            if (line.size() == 6 && line.compare(1, 5, " 3 w0") == 0)
                offered.push_back(line);
        EXPECT_EQ(c.next, offered) << c.name;
    }
}

TEST(HookSink, AProcedureInstalledOverTheChainSurvivesADetach)
{
    LoggingWindow wnd;
    LoggingSink a("a");
    a.HookWindow(wnd);
    const WNDPROC pfnChain = wnd.CurrentProc();
    MessageRecorder foreign; // subclasses the window over the chain
    foreign.SetFilter(MessageRecorder::OnlyMessages({WM_APP + 1}));
    // The recorder now sits above the chain and holds the chain's procedure as the one to call
    // next.
    ASSERT_TRUE(foreign.Subclass(wnd));
    const WNDPROC pfnForeign = wnd.CurrentProc();
    ASSERT_NE(pfnChain, pfnForeign);

    a.HookWindow(wnd, true);
    // Putting the window's own procedure back here would cut the recorder out, so the chain stays
    // in place without sinks.
    EXPECT_EQ(pfnForeign, wnd.CurrentProc()) << "not overwritten";
    g_log.clear();
    ::SendMessageA(wnd, WM_APP + 1, 0, 0);
    EXPECT_EQ(1, foreign.Count(WM_APP + 1));
    EXPECT_EQ((Lines{"window 1 w0"}), g_log) << "the chain below passes messages on";

    foreign.Unsubclass(wnd);
    // Unsubclassing restores what the recorder had found, the chain's procedure, although no sink
    // is attached any more.
    EXPECT_EQ(pfnChain, wnd.CurrentProc());
    g_log.clear();
    ::SendMessageA(wnd, WM_APP + 2, 0, 0);
    EXPECT_EQ((Lines{"window 2 w0"}), g_log);

    a.HookWindow(wnd);
    g_log.clear();
    ::SendMessageA(wnd, WM_APP + 3, 0, 0);
    // One line from a shows that the attachment reused the procedure still in place and did not
    // stack a second one.
    EXPECT_EQ((Lines{"a 3 w0", "window 3 w0", "a post 3 w0 r0"}), g_log);
    a.HookWindow(wnd, true);
    EXPECT_EQ(LoggingWndProc, wnd.CurrentProc()) << "now on top again, the chain goes";
}

TEST(HookSink, TheFrameworksRecordOfTheSentMessageIsKeptAcrossTheChain)
{
    LoggingWindow wnd, other;
    AFX_THREAD_STATE* pState = ::AfxGetThreadState();
    // A recognisable record that none of the messages sent below would produce, so finding it at
    // the end proves that it was restored and not just left by the last dispatch.
    MSG msgBefore = {};
    msgBefore.message = WM_APP + 50;
    msgBefore.wParam = 50;
    pState->m_lastSentMsg = msgBefore;

    LoggingSink a("a"), b("b");
    MSG msgSeen = {}, msgAfterNested = {};
    LRESULT lOriginal = 0;
    a.m_fnOnMsg = [&](LRESULT& lResult, UINT nMessage, WPARAM&, LPARAM&) {
        if (nMessage != WM_APP + 4)
            return false;
        // The record is copied, because the live one is overwritten by the nested send that
        // follows.
        msgSeen = pState->m_lastSentMsg;
        ::SendMessageA(other, WM_APP + 5, 0, 0);
        msgAfterNested = pState->m_lastSentMsg;
        // Calls the window's procedure with the current message and new parameters, which logs
        // "window 4 w8". The second call replaces the message too, and its 99 becomes the result
        // of the outer send.
        lOriginal = a.CallOriginalWithParams(8, 9);
        lResult = a.CallOriginalWithMessage(WM_APP + 9, 1, 2);
        return true;
    };
    a.HookWindow(wnd);
    b.HookWindow(other);
    g_log.clear();
    EXPECT_EQ(99, ::SendMessageA(wnd, WM_APP + 4, 3, 33));

    EXPECT_EQ(static_cast<HWND>(wnd), msgSeen.hwnd);
    EXPECT_EQ(static_cast<UINT>(WM_APP + 4), msgSeen.message);
    EXPECT_EQ(3u, msgSeen.wParam);
    EXPECT_EQ(33, msgSeen.lParam);
    EXPECT_EQ(msgSeen.hwnd, msgAfterNested.hwnd);
    EXPECT_EQ(msgSeen.message, msgAfterNested.message) << "restored after the nested dispatch";
    EXPECT_EQ(0, lOriginal);
    // Neither direct call offers its message to a again. As a consumes the outer message, the
    // window does not see the 3 that was sent, and no "a post" line follows.
    EXPECT_EQ((Lines{"a 4 w3", "b 5 w0", "window 5 w0", "b post 5 w0 r0", "window 4 w8", "window 9 w1"}), g_log);
    EXPECT_EQ(static_cast<UINT>(WM_APP + 50), pState->m_lastSentMsg.message) << "the record of before is back";
    EXPECT_EQ(50u, pState->m_lastSentMsg.wParam);
}

} // namespace
