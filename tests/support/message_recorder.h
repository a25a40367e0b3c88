// Message-sequence recorder for window tests, after the manner of the
// platform's own conformance tests: record the messages windows receive
// (through a subclass of chosen windows, or thread hooks that also see the
// messages of window creation), filter out the noise, and compare the result
// with an expected list, printing both side by side when they differ.
#pragma once

#include "framework/platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace test_support {

enum MessageFlags : unsigned
{
    msgSent = 0x01,     // delivered by SendMessage (or a direct call of the procedure)
    msgPosted = 0x02,   // taken from the queue
    msgWParam = 0x04,   // compare wParam
    msgLParam = 0x08,   // compare lParam
    msgOptional = 0x10, // may be missing from the recorded sequence
};

struct RecordedMessage
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    unsigned flags; // msgSent or msgPosted; msgSent for subclass records
};

struct ExpectedMessage
{
    UINT message;
    unsigned flags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    HWND hwnd = nullptr; // when set, the message must go to this window
    ExpectedMessage(UINT msg, unsigned f = 0, WPARAM w = 0, LPARAM l = 0, HWND h = nullptr)
        : message(msg), flags(f), wParam(w), lParam(l), hwnd(h)
    {}
};

class MessageRecorder
{
public:
    using Filter = std::function<bool(const RecordedMessage&)>; // true = keep

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Records what reaches hwnd's window procedure from now on.
    bool Subclass(HWND hwnd);
    void Unsubclass(HWND hwnd);
    // Records sent and retrieved messages of every window of this thread,
    // including those sent while a window is being created. Only one
    // recorder per thread can hook at a time.
    bool HookThread();
    void Unhook();

    // The default filter drops mouse-move, hit-test, cursor, timer, icon and
    // IME traffic, which depends on the pointer and the clock.
    void SetFilter(Filter filter) { m_filter = std::move(filter); }
    static bool IsNoise(UINT message);
    // Keeps only messages to hwnd (and drops noise).
    static Filter OnlyWindow(HWND hwnd);
    // Keeps only the given messages; only those to the given windows when
    // any are named.
    static Filter OnlyMessages(std::vector<UINT> messages, std::vector<HWND> windows = {});

    void Clear() { m_messages.clear(); }
    const std::vector<RecordedMessage>& Messages() const { return m_messages; }
    std::vector<UINT> MessageIds() const;
    int Count(UINT message) const;
    bool Contains(UINT message) const { return Count(message) > 0; }
    // The WM_COMMAND records of one command id (the low word of wParam).
    int CountCommands(UINT nCmdID) const;
    // Index of the first record of message at or after start, or -1.
    int Find(UINT message, int start = 0) const;

    // Compares the recorded sequence with the expected one. Entries marked
    // msgOptional may be absent; msgSent/msgPosted are checked when given.
    ::testing::AssertionResult Matches(const std::vector<ExpectedMessage>& expected) const;
    // Readable list of the recorded messages, one a line.
    std::string Dump() const;

    static std::string MessageName(UINT message);

    // Called by the procedures; public for them only.
    void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned flags);

private:
    std::vector<RecordedMessage> m_messages;
    std::vector<HWND> m_subclassed;
    Filter m_filter;
    HHOOK m_hCallHook = nullptr;
    HHOOK m_hGetHook = nullptr;
};

// Real input played one step at a time. Each step is sent from a thread
// timer, and a timer fires only when the queue is otherwise empty, so
// whatever runs meanwhile (the test's pump, a window's own move loop, the
// system's, a menu's resize loop) has taken in the step before.
class InputScript
{
public:
    // A step: the pointer moves to a screen point, then the buttons of flags
    // (MOUSEEVENTF_LEFTDOWN ...) act.
    InputScript& MouseStep(POINT ptScreen, DWORD flags = 0);
    // Plays the steps, pumping messages until the tick after the last one or
    // timeoutMs; true when every step was played.
    bool Play(DWORD timeoutMs = 5000, UINT periodMs = 30);
    bool Done() const { return m_nextStep > m_steps.size(); }

    InputScript() = default;
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // Called by the timer; public for it only.
    void Tick();

private:
    void StopTimer();

    std::vector<INPUT> m_steps;
    size_t m_nextStep = 0;
    UINT_PTR m_idTimer = 0;
};

} // namespace test_support
