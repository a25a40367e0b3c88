/*
 * Records the window messages of chosen windows or of a whole thread, compares them with an
 * expected list, and plays scripted mouse input. Window subclasses and two thread hooks both feed
 * Record, which passes each message through the filter and appends it to one list in order of
 * arrival; the queries, Dump and Matches read that list. An InputScript queues its steps first,
 * then Play starts a thread timer and pumps messages while each tick sends one step. The hook and
 * timer callbacks find their objects through thread-local variables, so those objects must be
 * detached before they die.
 */
#include "tests/support/message_recorder.h"

#include "tests/support/test_window.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace test_support {

namespace {

// The recorder that hooks this thread (one at a time).
thread_local MessageRecorder* t_hookRecorder = nullptr;

// The reference data is the recorder that Subclass passed in. Recording comes before the default
// handling, so a message stands in the list ahead of those its handling sends. Messages that came
// through the queue are also marked as sent here. A sent message to a window that is subclassed
// while the thread is hooked is recorded twice.
LRESULT CALLBACK RecordSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData)
{
    reinterpret_cast<MessageRecorder*>(refData)->Record(hwnd, msg, wParam, lParam, msgSent);
    return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK CallWndHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && t_hookRecorder)
    {
        const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        t_hookRecorder->Record(cwp->hwnd, cwp->message, cwp->wParam, cwp->lParam, msgSent);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK GetMsgHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    // A peek that leaves the message in the queue also calls this hook, and the same message would
    // come by again later. Recording only on removal lists it once.
    if (code == HC_ACTION && wParam == PM_REMOVE && t_hookRecorder)
    {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        t_hookRecorder->Record(msg->hwnd, msg->message, msg->wParam, msg->lParam, msgPosted);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Windows identifies a subclass by its procedure and this id together, so adding and removing must
// use the same pair. Since the id is shared by all recorders, a second recorder that subclasses
// the same window replaces the first one's reference data.
const UINT_PTR kSubclassId = 0x5245434F; // "RECO"

} // namespace

MessageRecorder::MessageRecorder() : m_filter([](const RecordedMessage& m) { return !IsNoise(m.message); }) {}

MessageRecorder::~MessageRecorder()
{
    // The hooks and subclasses hold plain pointers to this object, so both must be gone before its
    // members are destroyed.
    Unhook();
    // The loop runs over a copy because Unsubclass erases from m_subclassed.
    for (HWND hwnd : std::vector<HWND>(m_subclassed))
        Unsubclass(hwnd);
}

bool MessageRecorder::Subclass(HWND hwnd)
{
    // Windows refuses this for a window of another thread; the window is then not listed, and
    // Unsubclass will ignore it.
    if (!::SetWindowSubclass(hwnd, RecordSubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_subclassed.push_back(hwnd);
    return true;
}

void MessageRecorder::Unsubclass(HWND hwnd)
{
    // A window this recorder did not subclass is left alone.
    auto it = std::find(m_subclassed.begin(), m_subclassed.end(), hwnd);
    if (it == m_subclassed.end())
        return;
    m_subclassed.erase(it);
    // A window destroyed in the meantime has nothing left to remove; only its list entry goes.
    if (::IsWindow(hwnd))
        ::RemoveWindowSubclass(hwnd, RecordSubclassProc, kSubclassId);
}

bool MessageRecorder::HookThread()
{
    // The hook procedures know a single recorder per thread, so a second one is turned away until
    // the first unhooks. Calling again on the same recorder installs only a hook that is still
    // missing.
    if (t_hookRecorder && t_hookRecorder != this)
        return false;
    if (!m_hCallHook)
        m_hCallHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndHookProc, nullptr, ::GetCurrentThreadId());
    if (!m_hGetHook)
        m_hGetHook = ::SetWindowsHookExA(WH_GETMESSAGE, GetMsgHookProc, nullptr, ::GetCurrentThreadId());
    t_hookRecorder = this;
    return m_hCallHook && m_hGetHook;
}

void MessageRecorder::Unhook()
{
    if (m_hCallHook)
        ::UnhookWindowsHookEx(m_hCallHook);
    if (m_hGetHook)
        ::UnhookWindowsHookEx(m_hGetHook);
    m_hCallHook = m_hGetHook = nullptr;
    // The thread may be hooked by another recorder, whose registration must survive this call, for
    // instance when this one is destroyed.
    if (t_hookRecorder == this)
        t_hookRecorder = nullptr;
}

// These messages depend on the pointer, timers or the system's state, so their number and place
// can differ from run to run. WM_TIMER also covers the ticks of an InputScript, which would
// otherwise mix into the sequence it provokes.
bool MessageRecorder::IsNoise(UINT message)
{
    switch (message)
    {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_TIMER:
    case 0x0118: // system timer (caret blink)
    case WM_GETICON:
    case WM_GETOBJECT:
    case WM_ENTERIDLE:
    case WM_DEVICECHANGE:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_IME_REQUEST:
    case WM_DWMNCRENDERINGCHANGED:
        return true;
    default:
        return false;
    }
}

MessageRecorder::Filter MessageRecorder::OnlyWindow(HWND hwnd)
{
    return [hwnd](const RecordedMessage& m) { return m.hwnd == hwnd && !IsNoise(m.message); };
}

MessageRecorder::Filter MessageRecorder::OnlyMessages(std::vector<UINT> messages, std::vector<HWND> windows)
{
    // Unlike OnlyWindow, this does not drop noise: a caller that lists WM_TIMER gets it. An empty
    // window list accepts every window. The lists are captured by value, so the filter can outlive
    // the caller's vectors.
    return [messages, windows](const RecordedMessage& m) {
        return std::find(messages.begin(), messages.end(), m.message) != messages.end() &&
               (windows.empty() || std::find(windows.begin(), windows.end(), m.hwnd) != windows.end());
    };
}

void MessageRecorder::Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned flags)
{
    // Runs inside window and hook procedures: nothing may escape.
    try
    {
        const RecordedMessage m = {hwnd, message, wParam, lParam, flags};
        // An empty filter keeps everything. If the filter throws or memory runs out, this message
        // is lost and the program goes on.
        if (!m_filter || m_filter(m))
            m_messages.push_back(m);
    }
    catch (...)
    {}
}

std::vector<UINT> MessageRecorder::MessageIds() const
{
    std::vector<UINT> ids;
    ids.reserve(m_messages.size());
    for (const auto& m : m_messages)
        ids.push_back(m.message);
    return ids;
}

int MessageRecorder::Count(UINT message) const
{
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(),
                                          [message](const RecordedMessage& m) { return m.message == message; }));
}

int MessageRecorder::CountCommands(UINT nCmdID) const
{
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(), [nCmdID](const RecordedMessage& m) {
        // The low word of wParam is the command ID and the high word the notification code, so
        // menu choices, accelerators and control notifications with this ID all count.
        return m.message == WM_COMMAND && LOWORD(m.wParam) == nCmdID;
    }));
}

int MessageRecorder::Find(UINT message, int start) const
{
    // A negative start means the beginning, and a start past the end finds nothing. To look for
    // the next occurrence, pass the last result plus one.
    for (size_t i = static_cast<size_t>(AfxMax(start, 0)); i < m_messages.size(); ++i)
        if (m_messages[i].message == message)
            return static_cast<int>(i);
    return -1;
}

std::string MessageRecorder::MessageName(UINT message)
{
    struct Name
    {
        UINT id;
        const char* name;
    };
    static const Name names[] = {
        {WM_NULL, "WM_NULL"},
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETREDRAW, "WM_SETREDRAW"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_DRAWITEM, "WM_DRAWITEM"},
        {WM_MEASUREITEM, "WM_MEASUREITEM"},
        {WM_DELETEITEM, "WM_DELETEITEM"},
        {WM_SETFONT, "WM_SETFONT"},
        {WM_GETFONT, "WM_GETFONT"},
        {WM_COMPAREITEM, "WM_COMPAREITEM"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NOTIFY, "WM_NOTIFY"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_GETICON, "WM_GETICON"},
        {WM_SETICON, "WM_SETICON"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_GETDLGCODE, "WM_GETDLGCODE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_INITDIALOG, "WM_INITDIALOG"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_HSCROLL, "WM_HSCROLL"},
        {WM_VSCROLL, "WM_VSCROLL"},
        {WM_INITMENU, "WM_INITMENU"},
        {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
        {WM_MENUSELECT, "WM_MENUSELECT"},
        {WM_MENUCHAR, "WM_MENUCHAR"},
        {WM_ENTERIDLE, "WM_ENTERIDLE"},
        {WM_UNINITMENUPOPUP, "WM_UNINITMENUPOPUP"},
        {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
        {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"},
        {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
        {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
        {WM_CTLCOLORSCROLLBAR, "WM_CTLCOLORSCROLLBAR"},
        {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
        {WM_MBUTTONUP, "WM_MBUTTONUP"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"},
        {WM_EXITMENULOOP, "WM_EXITMENULOOP"},
        {WM_SIZING, "WM_SIZING"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_MOVING, "WM_MOVING"},
        {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"},
        {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"},
        {WM_MDICREATE, "WM_MDICREATE"},
        {WM_MDIDESTROY, "WM_MDIDESTROY"},
        {WM_MDIACTIVATE, "WM_MDIACTIVATE"},
        {WM_MDIGETACTIVE, "WM_MDIGETACTIVE"},
        {WM_MDISETMENU, "WM_MDISETMENU"},
        {WM_CUT, "WM_CUT"},
        {WM_COPY, "WM_COPY"},
        {WM_PASTE, "WM_PASTE"},
        {WM_CLEAR, "WM_CLEAR"},
        {WM_UNDO, "WM_UNDO"},
        {WM_PRINT, "WM_PRINT"},
        {WM_PRINTCLIENT, "WM_PRINTCLIENT"},
        {WM_THEMECHANGED, "WM_THEMECHANGED"},
        {WM_HELP, "WM_HELP"},
        {WM_NOTIFYFORMAT, "WM_NOTIFYFORMAT"},
        {WM_QUERYUISTATE, "WM_QUERYUISTATE"},
        {WM_UPDATEUISTATE, "WM_UPDATEUISTATE"},
        {WM_CHANGEUISTATE, "WM_CHANGEUISTATE"},
        {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
        {WM_QUERYNEWPALETTE, "WM_QUERYNEWPALETTE"},
        {WM_PALETTECHANGED, "WM_PALETTECHANGED"},
        {0x0361, "WM_SIZEPARENT"},
        {0x0362, "WM_SETMESSAGESTRING"},
        {0x0363, "WM_IDLEUPDATECMDUI"},
        {0x0364, "WM_INITIALUPDATE"},
        {0x0366, "WM_HELPHITTEST"},
        {0x0368, "WM_RECALCPARENT"},
    };
    // The table is searched first; a message without an entry gets a name from the number range it
    // falls in.
    for (const Name& n : names)
        if (n.id == message)
            return n.name;
    // The 0xBC00 range lies inside the WM_APP range (0x8000 to 0xBFFF), so it must be tested
    // first: 0xBC4E gives WM_REFLECT_BASE+0x004E, while 0x8005 gives WM_APP+5. Numbers from 0xC000
    // up, such as registered messages, are printed in hex.
    char buf[40];
    if (message >= 0xBC00 && message < 0xC000)
        std::snprintf(buf, sizeof buf, "WM_REFLECT_BASE+0x%04X", message - 0xBC00);
    else if (message >= WM_APP && message < 0xC000)
        std::snprintf(buf, sizeof buf, "WM_APP+%u", message - WM_APP);
    else if (message >= WM_USER && message < WM_APP)
        std::snprintf(buf, sizeof buf, "WM_USER+%u", message - WM_USER);
    else
        std::snprintf(buf, sizeof buf, "msg 0x%04X", message);
    return buf;
}

namespace {

std::string Describe(UINT message, unsigned flags, WPARAM w, LPARAM l, bool showParams, HWND hwnd = nullptr)
{
    std::string s = MessageRecorder::MessageName(message);
    if (flags & msgSent)
        s += " sent";
    if (flags & msgPosted)
        s += " posted";
    // For an expected message, either parameter flag shows both values, even though Fits compares
    // only the flagged one.
    if (showParams || (flags & (msgWParam | msgLParam)))
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, " w=0x%lX l=0x%lX", static_cast<unsigned long>(w),
                      static_cast<unsigned long>(l));
        s += buf;
    }
    if (hwnd != nullptr)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, " @%p", static_cast<void*>(hwnd));
        s += buf;
    }
    if (flags & msgOptional)
        s += " (optional)";
    return s;
}

// The message number must be equal; each further check applies only if the expected message asks
// for it by a flag or a window.
bool Fits(const ExpectedMessage& e, const RecordedMessage& r)
{
    if (e.message != r.message)
        return false;
    // An entry flagged both sent and posted accepts either. One flagged only posted shares no bit
    // with a message recorded as sent and does not fit.
    if ((e.flags & (msgSent | msgPosted)) && !(e.flags & r.flags & (msgSent | msgPosted)))
        return false;
    if ((e.flags & msgWParam) && e.wParam != r.wParam)
        return false;
    if ((e.flags & msgLParam) && e.lParam != r.lParam)
        return false;
    if (e.hwnd != nullptr && e.hwnd != r.hwnd)
        return false;
    return true;
}

} // namespace

std::string MessageRecorder::Dump() const
{
    std::ostringstream out;
    for (size_t i = 0; i < m_messages.size(); ++i)
    {
        const auto& m = m_messages[i];
        char hwnd[24];
        std::snprintf(hwnd, sizeof hwnd, "%p", static_cast<void*>(m.hwnd));
        // The index in brackets is the one Find returns.
        out << "  [" << i << "] " << Describe(m.message, m.flags, m.wParam, m.lParam, true) << " hwnd=" << hwnd << "\n";
    }
    return out.str();
}

::testing::AssertionResult MessageRecorder::Matches(const std::vector<ExpectedMessage>& expected) const
{
    // Both lists are walked once, without going back. An optional entry that fits takes the
    // message, so an optional A followed by a required A fails against a single recorded A, while
    // the required A followed by the optional one passes.
    size_t e = 0, r = 0;
    while (e < expected.size() && r < m_messages.size())
    {
        // With A, optional B, C expected and A, C recorded, B does not fit C and is skipped, and
        // then C fits C.
        if (Fits(expected[e], m_messages[r]))
        {
            ++e;
            ++r;
        }
        else if (expected[e].flags & msgOptional)
            ++e;
        else
            break;
    }
    // Optional entries left over once the recorded messages run out are no difference.
    while (e < expected.size() && (expected[e].flags & msgOptional))
        ++e;
    // Recorded messages beyond the expected ones are a failure too, so the filter must keep out
    // whatever the list does not name.
    if (e == expected.size() && r == m_messages.size())
        return ::testing::AssertionSuccess();

    // Side-by-side listing with the first difference marked.
    std::ostringstream out;
    out << "message sequence differs at expected #" << e << ", recorded #" << r << "\n";
    out << "  expected                                    | recorded\n";
    // Rows pair entries by index and are not realigned after a skipped optional entry. The two
    // positions can therefore differ: expected #3 against recorded #2 marks both rows 2 and 3.
    const size_t rows = AfxMax(expected.size(), m_messages.size());
    const bool bNamesWindows =
        std::any_of(expected.begin(), expected.end(), [](const ExpectedMessage& x) { return x.hwnd != nullptr; });
    for (size_t i = 0; i < rows; ++i)
    {
        // Windows are shown when the expected list names any.
        std::string left = i < expected.size() ? Describe(expected[i].message, expected[i].flags, expected[i].wParam,
                                                          expected[i].lParam, false, expected[i].hwnd)
                                               : std::string();
        std::string right = i < m_messages.size()
                                ? Describe(m_messages[i].message, m_messages[i].flags, m_messages[i].wParam,
                                           m_messages[i].lParam, true, bNamesWindows ? m_messages[i].hwnd : nullptr)
                                : std::string();
        // Short entries are padded to 44 characters to line up with the heading; longer ones stay
        // whole and push the bar to the right.
        left.resize(AfxMax<size_t>(left.size(), 44), ' ');
        out << (i == e || i == r ? "> " : "  ") << left << "| " << right << "\n";
    }
    return ::testing::AssertionFailure() << out.str();
}

// ---------------------------------------------------------------------------
// InputScript

namespace {

// The scripts whose timers run, by timer id (thread timers carry no data).
thread_local std::vector<std::pair<UINT_PTR, InputScript*>> t_scripts;

void CALLBACK InputScriptTimerProc(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    for (const auto& entry : t_scripts)
        if (entry.first == idEvent)
        {
            InputScript* pScript = entry.second; // Tick may leave the list
            pScript->Tick();
            // Tick may have erased this entry from t_scripts, which invalidates the loop's
            // iterator, so the loop must not go on.
            return;
        }
}

// The absolute coordinate that lands exactly on pixel p of a screen extent
// (the system takes coordinate * extent / 65536, rounded down).
LONG AbsoluteCoordinate(LONG p, int nExtent)
{
    // Rounding up offsets the system's rounding down. For pixel 1 of 1920 this gives 35, and 35 *
    // 1920 / 65536 is 1; rounded down it would be 34, which lands on pixel 0. The product is taken
    // in 64 bits because it leaves 32 bits from pixel 32768 on.
    return static_cast<LONG>((static_cast<long long>(p) * 65536 + nExtent - 1) / nExtent);
}

} // namespace

InputScript& InputScript::MouseStep(POINT ptScreen, DWORD flags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // The coordinates are fixed when the step is queued, from the primary screen's size at that
    // time.
    in.mi.dx = AbsoluteCoordinate(ptScreen.x, ::GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = AbsoluteCoordinate(ptScreen.y, ::GetSystemMetrics(SM_CYSCREEN));
    // Every step moves the pointer, so a button flag takes effect at ptScreen wherever the pointer
    // was before.
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    m_steps.push_back(in);
    return *this;
}

InputScript::~InputScript()
{
    // Otherwise a later tick would reach the destroyed script through t_scripts.
    StopTimer();
}

void InputScript::StopTimer()
{
    // KillTimer does not take back a WM_TIMER already in the queue. Such a late tick finds no
    // entry in t_scripts and does nothing. Calling this again with no timer running is harmless.
    if (m_idTimer != 0)
        ::KillTimer(nullptr, m_idTimer);
    m_idTimer = 0;
    t_scripts.erase(std::remove_if(t_scripts.begin(), t_scripts.end(),
                                   [this](const std::pair<UINT_PTR, InputScript*>& e) { return e.second == this; }),
                    t_scripts.end());
}

bool InputScript::Play(DWORD timeoutMs, UINT periodMs)
{
    // After a timeout the timer keeps running and the script keeps its place, so another Play goes
    // on waiting for the remaining steps without starting a second timer.
    if (m_idTimer == 0 && !Done())
    {
        // Without a window the system ignores the id passed in and returns a new one, which is the
        // key the timer procedure looks up.
        m_idTimer = ::SetTimer(nullptr, 0, periodMs, InputScriptTimerProc);
        if (m_idTimer == 0)
            return false;
        // Ticks arrive only when this thread dispatches messages, so the entry is in place before
        // the first one.
        t_scripts.emplace_back(m_idTimer, this);
    }
    PumpUntil([this] { return Done(); }, timeoutMs);
    return Done();
}

void InputScript::Tick()
{
    // One step per tick lets the program handle each input before the next. Since the ticks are
    // ordinary timer messages, a modal loop started by a step, such as a drag, keeps the script
    // going. A tick with no step left sends nothing and only counts on.
    if (m_nextStep < m_steps.size())
        ::SendInput(1, &m_steps[m_nextStep], sizeof(INPUT));
    ++m_nextStep;
    if (Done())
        StopTimer();
}

} // namespace test_support
