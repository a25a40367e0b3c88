// Every amount field of the client held by generated input to properties
// seen from the user's side: sequences of real keys (digits, '.', ',', the
// keypad's decimal key, '-', '+', letters, blanks, Backspace and Delete,
// also right after any key, Home, End, arrows, Shift-selections) and
// pastes (grouped, ungrouped, with "R$", with blanks, too long, empty),
// given to each field of a session logged on to the simulated server.
// (A BackSpace over a fraction digit the field requires leaves a '0':
// "6716,7" typed '6' and BackSpace gives "6716,70", "," gives ",0".)
// After every step: the text shown, read as written (tests/client/
// amount_model.h: '.' groups three digits, ',' is the decimal point), is
// the amount the field gives; no character outside the step's reach moved
// or went; a key or paste that changed nothing was told on the field; a
// key taken as an insertion and the BackSpace right after it give back
// the text before the key. The same texts typed key by key and pasted give
// one amount, or the paste is refused where a key was refused or the typed
// text reads as no amount. At the end of each dialog the field's shown
// form reads as the same amount, and the amount the server receives is
// that amount too. The read-only amounts (the bids bar's fields, docked
// and floating, and the dialogs' prices) change under no key and copy
// whole.
//
// A failure prints the seed and the failing sequence, reduced; the seed set
// in AMOUNT_TYPING_SEED replays a pass.
#include "tests/client/frame_fixture.h"

#include "auction/lot_state.h"
#include "auction/number_format.h"
#include "auction/server_message.h"
#include "client/bids_ids.h"
#include "client/command_dialog_ids.h"
#include "client/amount_notice.h"
#include "client/dlg_bid.h"
#include "client/dlg_bids.h"
#include "client/dlg_min_variation.h"
#include "hedit/hedit.h"
#include "hedit/hedit_format.h"
#include "tests/client/amount_model.h"
#include "tests/support/metafile_text.h"
#include "tests/client/cell_capture.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "toolkit/docking/bars/control_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace amount_typing_test {

using namespace frame_test;
using amount_model::AmountRules;
using amount_model::ReadAsWritten;
using amount_model::Trimmed;

namespace {

uint32_t PassSeed(uint32_t fallback)
{
    const char* text = std::getenv("AMOUNT_TYPING_SEED");
    return text != nullptr && *text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

// ---------------------------------------------------------------------------
// Steps

struct Step
{
    enum Kind
    {
        kChar,
        kKeypadDecimal,
        kBackspace,
        kDelete,
        kHome,
        kEnd,
        kLeft,
        kRight,
        kPaste,
        kCopy
    };
    Kind kind = kChar;
    char c = 0;
    bool shift = false;
    std::string clipboard; // kPaste

    std::string Describe() const
    {
        static const char* const kNames[] = {"",    "KeypadDecimal", "Backspace", "Delete", "Home",
                                             "End", "Left",          "Right",     "Paste",  "Ctrl+C"};
        std::string text = kind == kChar ? std::string("'") + c + "'" : kNames[kind];
        if (shift)
            text = "Shift+" + text;
        if (kind == kPaste)
            text += "(\"" + clipboard + "\")";
        return text;
    }
};

std::string Describe(const std::vector<Step>& steps)
{
    std::string text;
    for (const Step& step : steps)
        text += (text.empty() ? "" : " ") + step.Describe();
    return text;
}

// The generator of steps, start values and pasted texts.
class StepSource
{
public:
    explicit StepSource(uint32_t seed) : m_random(seed) {}

    int Below(int n) { return static_cast<int>(m_random() % static_cast<uint32_t>(n)); }

    Step Next(bool editable)
    {
        Step step;
        const int roll = Below(100);
        if (!editable && roll < 12)
        {
            step.kind = Step::kCopy;
            return step;
        }
        if (roll < 28)
            step.c = static_cast<char>('0' + Below(10));
        else if (roll < 35)
            step.c = '.';
        else if (roll < 42)
            step.c = ',';
        else if (roll < 47)
            step.kind = Step::kKeypadDecimal;
        else if (roll < 51)
            step.c = '-';
        else if (roll < 53)
            step.c = '+';
        else if (roll < 54)
            step.c = static_cast<char>('a' + Below(26));
        else if (roll < 58)
            step.c = ' ';
        else if (roll < 64)
            step.kind = Step::kBackspace;
        else if (roll < 70)
            step.kind = Step::kDelete;
        else if (roll < 96)
        {
            static const Step::Kind kMoves[] = {Step::kHome, Step::kEnd,   Step::kLeft,
                                                Step::kLeft, Step::kRight, Step::kRight};
            step.kind = kMoves[Below(6)];
            step.shift = Below(5) < 2;
        }
        else
        {
            step.kind = Step::kPaste;
            step.clipboard = PasteText();
        }
        return step;
    }

    // Digits of a random amount: up to `whole` whole digits (at least one),
    // up to `fraction` fraction digits.
    void Amount(int whole, int fraction, std::string& wholeDigits, std::string& fractionDigits)
    {
        const int w = 1 + Below(whole);
        wholeDigits = std::to_string(1 + Below(9));
        for (int i = 1; i < w; ++i)
            wholeDigits += static_cast<char>('0' + Below(10));
        if (Below(6) == 0)
            wholeDigits = "0";
        fractionDigits.clear();
        const int f = Below(fraction + 1);
        for (int i = 0; i < f; ++i)
            fractionDigits += static_cast<char>('0' + Below(10));
    }

    // A text a user might paste into an amount field.
    std::string PasteText()
    {
        std::string whole, fraction;
        Amount(Below(4) == 0 ? 13 : 9, 4, whole, fraction);
        std::string grouped;
        for (size_t i = 0; i < whole.size(); ++i)
        {
            if (i > 0 && (whole.size() - i) % 3 == 0)
                grouped += '.';
            grouped += whole[i];
        }
        const std::string tail = fraction.empty() ? "" : "," + fraction;
        switch (Below(8))
        {
        case 0:
            return grouped + tail;
        case 1:
            return whole + tail;
        case 2:
            return "R$ " + grouped + tail;
        case 3:
            return "  " + whole + tail + " \r\n";
        case 4:
            return whole.substr(0, whole.size() / 2) + " " + whole.substr(whole.size() / 2) + tail;
        case 5:
            return "";
        case 6:
            return "-" + grouped + tail;
        default:
            // The other regional layout.
            return whole + (fraction.empty() ? "" : "." + fraction);
        }
    }

private:
    std::mt19937 m_random;
};

// ---------------------------------------------------------------------------
// Real input

void SetClipboard(HWND owner, const std::string& text)
{
    if (!::OpenClipboard(owner))
        return;
    ::EmptyClipboard();
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1))
    {
        std::memcpy(::GlobalLock(memory), text.c_str(), text.size() + 1);
        ::GlobalUnlock(memory);
        if (!::SetClipboardData(CF_TEXT, memory))
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
}

std::string ClipboardText(HWND owner)
{
    std::string text;
    if (!::OpenClipboard(owner))
        return "(no clipboard)";
    if (HANDLE data = ::GetClipboardData(CF_TEXT))
    {
        if (const char* p = static_cast<const char*>(::GlobalLock(data)))
        {
            text = p;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

// A key pressed and released with the modifiers held around it, given to
// the system's input in one call.
void PressKey(WORD vk, bool shift = false, bool control = false)
{
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD key, bool up) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(key, 0));
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    };
    if (shift)
        add(VK_SHIFT, false);
    if (control)
        add(VK_CONTROL, false);
    add(vk, false);
    add(vk, true);
    if (control)
        add(VK_CONTROL, true);
    if (shift)
        add(VK_SHIFT, true);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Gives the step to the focused field as keys of the keyboard, and waits
// until they were handled (through the dialog's own pre-translation when
// one is given).
void Send(const Step& step, HWND owner, const std::function<void()>& settle)
{
    static const WORD kKeys[] = {0, VK_DECIMAL, VK_BACK, VK_DELETE, VK_HOME, VK_END, VK_LEFT, VK_RIGHT, 'V', 'C'};
    switch (step.kind)
    {
    case Step::kChar:
    {
        const SHORT key = ::VkKeyScanA(step.c);
        PressKey(LOBYTE(key), (HIBYTE(key) & 1) != 0);
        break;
    }
    case Step::kPaste:
        SetClipboard(owner, step.clipboard);
        PressKey('V', false, true);
        break;
    case Step::kCopy:
        PressKey('C', false, true);
        break;
    default:
        PressKey(kKeys[step.kind], step.shift);
        break;
    }
    settle();
}

std::string WindowText(HWND window)
{
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// ---------------------------------------------------------------------------
// The editable fields

struct EditableField
{
    const char* name;
    int id;
    AmountRules rules;
};

// The start of a sequence: the field holds an amount (or nothing), then
// takes the focus, all of it selected.
struct Start
{
    bool empty = false;
    double value = 0.0;
    std::string Describe() const { return empty ? std::string("(empty)") : std::to_string(value); }
};

Start MakeStart(StepSource& source, const AmountRules& rules)
{
    Start start;
    const int roll = source.Below(10);
    if (roll == 0)
    {
        start.empty = true;
        return start;
    }
    std::string whole, fraction;
    source.Amount(rules.wholeMax, rules.fractionMax, whole, fraction);
    if (roll == 1)
        whole = "0", fraction.clear();
    const bool negative = roll == 2 && (whole != "0" || !fraction.empty());
    start.value = std::strtod(((negative ? "-" : "") + whole + "." + fraction + "0").c_str(), nullptr);
    return start;
}

// Where a step may change a field's text: [first, last) of the text before
// it, from its selection (or caret) and the key; every character before the
// reach must stay where it was, and every one behind it must end the text
// as before.
void Reach(const Step& step, const std::string& text, int start, int end, const AmountRules& rules, int& first,
           int& last)
{
    const int length = static_cast<int>(text.size());
    first = last = start;
    const bool selected = start != end;
    switch (step.kind)
    {
    case Step::kChar:
    case Step::kKeypadDecimal:
        if (step.kind == Step::kKeypadDecimal || step.c == rules.decimal)
        {
            // The whole part ends here: up to the decimal point.
            const size_t point = text.find(rules.decimal, size_t(start));
            last = std::max(end, point == std::string::npos ? start : int(point) + 1);
        }
        else if (step.c == '-')
        {
            first = 0;
            last = std::max(end, text.compare(0, 1, "-") == 0 ? 1 : 0);
        }
        else
        {
            last = selected ? end : std::min(length, start + 1);
        }
        break;
    case Step::kBackspace:
        first = selected ? start : std::max(0, start - 1);
        last = selected ? end : start;
        break;
    case Step::kDelete:
        last = selected ? end : std::min(length, start + 1);
        break;
    case Step::kPaste:
        last = length; // the pasted characters are typed over what follows
        break;
    default:
        first = last = length;
        break;
    }
}

// What the user sees of a field: its text and selection.
struct Seen
{
    std::string text;
    LRESULT selection = 0;
    bool operator==(const Seen& other) const { return text == other.text && selection == other.selection; }
};

Seen See(HWND field)
{
    return {WindowText(field), ::SendMessageA(field, HEM_GETSELRANGE, 0, 0)};
}

// The dialog's notice (the balloon that tells a refused key or paste).
CAmountNotice* NoticeOf(HWND dialog)
{
    CWnd* window = CWnd::FromHandlePermanent(dialog);
    if (auto* bid = dynamic_cast<CDlgBid*>(window))
        return const_cast<CAmountNotice*>(&bid->GetNotice());
    if (auto* step = dynamic_cast<CDlgStep*>(window))
        return const_cast<CAmountNotice*>(&step->GetNotice());
    return nullptr;
}

bool ToldOn(HWND dialog, HWND field)
{
    CAmountNotice* notice = NoticeOf(dialog);
    return notice != nullptr && notice->IsShown() && notice->GetField() == field;
}

void HideNotice(HWND dialog)
{
    if (CAmountNotice* notice = NoticeOf(dialog))
        notice->Hide();
}

// Whether a typed key or a paste: what the user expects to see taken or told.
bool IsInput(const Step& step)
{
    return step.kind == Step::kChar || step.kind == Step::kKeypadDecimal || step.kind == Step::kPaste;
}

// The properties after a step, seen from the user's side; "" when they hold.
// `told`: the notice was on the field right after the step.
std::string Mismatch(HWND field, const AmountRules& rules, const Step& step, const Seen& before, const Seen& after,
                     bool told)
{
    std::ostringstream out;
    if (IsInput(step) && after == before && !told)
        out << "the key or paste changed nothing and nothing told the user so; ";
    if (!(after == before))
    {
        int first = 0, last = 0;
        Reach(step, before.text, LOWORD(before.selection), HIWORD(before.selection), rules, first, last);
        const std::string behind = before.text.substr(size_t(last));
        if (after.text.compare(0, size_t(first), before.text, 0, size_t(first)) != 0 ||
            after.text.size() < behind.size() ||
            after.text.compare(after.text.size() - behind.size(), behind.size(), behind) != 0)
            out << "characters outside the step's reach " << first << ".." << last << " moved or went; ";
    }
    // Shown = read: the text read as written is the amount the field gives.
    double shown = 0.0, read = 0.0;
    const bool readable = ReadAsWritten(after.text, rules, shown);
    const LRESULT size = ::SendMessageA(field, HEM_GETVALUE, sizeof read, reinterpret_cast<LPARAM>(&read));
    const bool gives = size == sizeof read;
    if (readable != gives || (readable && shown != read))
        out << "the field shows \"" << after.text << "\" (" << (readable ? std::to_string(shown) : "no amount")
            << ") and gives " << (gives ? std::to_string(read) : "no amount") << "; ";
    return out.str();
}

// Puts a start into the focused field: the amount set, all of it selected
// (as when the field takes the focus).
void Reset(HWND field, const Start& start)
{
    if (::GetFocus() != field)
        ::SetFocus(field);
    double value = start.value;
    ::SendMessageA(field, HEM_SETVALUE, sizeof value, start.empty ? 0 : reinterpret_cast<LPARAM>(&value));
    ::SendMessageA(field, HEM_SETSELEX, 0, MAKELPARAM(0, 0x7FFF));
}

// Runs the steps from the start; the first mismatch, or "". A key the field
// took as an insertion at the caret and the BackSpace right after it must
// give back the text (and so the amount) from before the key.
std::string Run(HWND dialog, HWND field, const AmountRules& rules, const Start& start, const std::vector<Step>& steps,
                const std::function<void()>& settle)
{
    Reset(field, start);
    std::string undone;    // the text before the last key, when it inserted one character
    bool inserted = false; // the last step inserted one character at the caret
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        HideNotice(dialog);
        const Seen before = See(field);
        Send(step, dialog, settle);
        const Seen after = See(field);
        std::string mismatch = Mismatch(field, rules, step, before, after, ToldOn(dialog, field));
        // A required fraction digit (the field's own rule keeps its places)
        // becomes '0': the same amount, its text one zero longer.
        double was = 0.0, now = 0.0;
        const bool wasRead = ReadAsWritten(undone, rules, was), nowRead = ReadAsWritten(after.text, rules, now);
        const size_t point = undone.find(rules.decimal);
        const bool requiredZero = point != std::string::npos && after.text == undone + "0" &&
                                  int(undone.size() - point - 1) < rules.fractionMax;
        if (inserted && step.kind == Step::kBackspace && !requiredZero &&
            (wasRead != nowRead || was != now || after.text != undone))
            mismatch += "the BackSpace after the key gave \"" + after.text + "\", not \"" + undone + "\"; ";
        if (!mismatch.empty())
            return "step " + std::to_string(i + 1) + " (" + step.Describe() + "), from \"" + before.text +
                   "\": " + mismatch;
        const int caret = LOWORD(before.selection);
        inserted = (step.kind == Step::kChar || step.kind == Step::kKeypadDecimal) &&
                   LOWORD(before.selection) == HIWORD(before.selection) &&
                   after.text.size() == before.text.size() + 1 &&
                   after.text.compare(0, size_t(caret), before.text, 0, size_t(caret)) == 0 &&
                   after.text.compare(size_t(caret) + 1, std::string::npos, before.text, size_t(caret)) == 0 &&
                   after.selection == MAKELRESULT(caret + 1, caret + 1);
        undone = before.text;
    }
    return std::string();
}

// Typed = pasted: the text typed key by key (from the start, all of it
// selected) and the same text pasted give one amount; or the paste is
// refused where a key was refused or the typed text reads as no amount.
// "" when they agree.
std::string TypedAndPasted(HWND dialog, HWND field, const AmountRules& rules, const Start& start,
                           const std::string& clipboard, const std::function<void()>& settle)
{
    const std::string text = Trimmed(clipboard);
    Reset(field, start);
    bool keyRefused = false;
    for (char c : text)
    {
        Step step;
        step.c = c;
        const Seen before = See(field);
        Send(step, dialog, settle);
        keyRefused |= See(field) == before;
    }
    double typed = 0.0, pasted = 0.0;
    const std::string typedText = WindowText(field);
    const bool typedReads = ReadAsWritten(typedText, rules, typed);
    Reset(field, start);
    Step paste;
    paste.kind = Step::kPaste;
    paste.clipboard = clipboard;
    const Seen before = See(field);
    Send(paste, dialog, settle);
    const Seen after = See(field);
    const bool refused = after == before;
    const bool pastedReads = ReadAsWritten(after.text, rules, pasted);
    std::ostringstream out;
    if (refused != (keyRefused || !typedReads) || (!refused && (!pastedReads || pasted != typed)))
        out << "\"" << clipboard << "\" typed " << (keyRefused ? "with a key refused " : "") << "shows \"" << typedText
            << "\"; pasted it " << (refused ? "was refused" : "shows \"" + after.text + "\"");
    return out.str();
}

// Drives `sequences` generated sequences on the field, before every third
// one the typed = pasted check; at the first one the field does not follow, the
// test fails with the seed and that sequence, reduced to the steps that
// still make it fail. `text` is what the field shows at the end.
bool DriveField(HWND dialog, const EditableField& field, StepSource& source, uint32_t seed, int sequences,
                std::string& text, const std::function<void()>& settle)
{
    HWND window = ::GetDlgItem(dialog, field.id);
    for (int sequence = 0; sequence < sequences; ++sequence)
    {
        const Start start = MakeStart(source, field.rules);
        std::vector<Step> steps;
        const int count = 1 + source.Below(8);
        for (int i = 0; i < count; ++i)
        {
            steps.push_back(source.Next(true));
            // A correction right after a key: BackSpace or Delete.
            if ((steps.back().kind == Step::kChar || steps.back().kind == Step::kKeypadDecimal) && source.Below(3) == 0)
            {
                Step correction;
                correction.kind = source.Below(3) == 0 ? Step::kDelete : Step::kBackspace;
                steps.push_back(correction);
            }
        }
        if (sequence % 3 == 1)
        {
            const std::string clipboard = source.PasteText();
            if (!Trimmed(clipboard).empty())
            {
                const std::string disagree = TypedAndPasted(dialog, window, field.rules, start, clipboard, settle);
                if (!disagree.empty())
                {
                    ADD_FAILURE() << field.name << ", seed " << seed << ", sequence " << sequence << ": from "
                                  << start.Describe() << ", " << disagree;
                    return false;
                }
            }
        }
        std::string mismatch = Run(dialog, window, field.rules, start, steps, settle);
        if (!mismatch.empty())
        {
            // The steps that still make it fail, one by one left out.
            for (size_t i = steps.size(); i-- > 0;)
            {
                std::vector<Step> fewer = steps;
                fewer.erase(fewer.begin() + std::ptrdiff_t(i));
                const std::string still = Run(dialog, window, field.rules, start, fewer, settle);
                if (!still.empty())
                {
                    steps = fewer;
                    mismatch = still;
                }
            }
            ADD_FAILURE() << field.name << ", seed " << seed << ", sequence " << sequence << ": from "
                          << start.Describe() << ", " << Describe(steps) << "\n"
                          << mismatch;
            return false;
        }
    }
    text = WindowText(window);
    // The focus gone to the default button, the field shows its display
    // form: the same amount (or, typed unreadable, the same text).
    ::SetFocus(::GetDlgItem(dialog, IDOK));
    settle();
    const std::string shown = WindowText(window);
    double typed = 0.0, amount = 0.0;
    const bool readable = ReadAsWritten(text, field.rules, typed);
    const bool shownReads = ReadAsWritten(shown, field.rules, amount);
    EXPECT_EQ(readable, shownReads) << field.name << " shows \"" << shown << "\" of \"" << text << "\"";
    if (readable && shownReads)
    {
        EXPECT_EQ(typed, amount) << field.name << " shows \"" << shown << "\" of \"" << text << "\"";
    }
    return true;
}

// The read-only HEdit amounts of a dialog: focused by a click they keep
// showing their whole display form, fitted (never the edit form cut at its
// left), no key changes them, and a copy gives the whole amount.
void CheckReadOnlyField(HWND dialog, int id, StepSource& source, uint32_t seed, const std::function<void()>& settle)
{
    HWND field = ::GetDlgItem(dialog, id);
    const std::string whole = WindowText(field);
    double value = 0.0;
    ::SendMessageA(field, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(&value));
    RECT client = {};
    ::GetClientRect(field, &client);
    test_support::ClickClient(field, {client.right / 2, client.bottom / 2});
    settle();
    ASSERT_EQ(::GetFocus(), field) << id;
    // What it draws focused: the whole display form or its fitted form.
    HDC screen = ::GetDC(nullptr);
    HDC meta = ::CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    ::ReleaseDC(nullptr, screen);
    ::SendMessageA(field, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(meta), PRF_CLIENT);
    for (const std::string& drawn : test_support::CloseAndReadTexts(meta))
    {
        const bool fitted = drawn == whole || drawn.find_first_not_of('#') == std::string::npos ||
                            (drawn.size() > 1 && drawn.back() == '\x85' &&
                             whole.compare(0, drawn.size() - 1, drawn, 0, drawn.size() - 1) == 0);
        EXPECT_TRUE(drawn.empty() || fitted) << id << " drew \"" << drawn << "\" of \"" << whole << "\"";
    }
    std::vector<Step> steps;
    for (int i = 0; i < 40; ++i)
    {
        steps.push_back(source.Next(false));
        SetClipboard(dialog, "(nada)");
        Send(steps.back(), dialog, settle);
        double now = 0.0;
        ::SendMessageA(field, HEM_GETVALUE, sizeof now, reinterpret_cast<LPARAM>(&now));
        const std::string copied = ClipboardText(dialog);
        const bool copyRight = steps.back().kind != Step::kCopy || copied == whole;
        if (WindowText(field) != whole || now != value || !copyRight)
        {
            ADD_FAILURE() << "read-only field " << id << ", seed " << seed << ": " << Describe(steps) << "\nshows \""
                          << WindowText(field) << "\" of \"" << whole << "\", reads " << now << " of " << value
                          << ", copied \"" << copied << "\"";
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// The session

class AmountTypingTest : public ClientFrameFixture
{
protected:
    void SetUp() override
    {
        m_locale = HEditGetLocale();
        ClientFrameFixture::SetUp();
        // The sale lot has ICMS: its bid dialog opens the two percentage
        // fields.
        scenario.lots[0].icms = 1;
        ASSERT_TRUE(ConnectLive());
        // The program's own separators, whatever the regional settings.
        CApp::SetupAmountEdits();
        RegisterHEditClasses();
        frame->realDialogs = true;
        const int row = Row(kSaleTender, 1, 0);
        ASSERT_GE(row, 0);
        frame->GetLots()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        lot = frame->GetSelectedLot();
        ASSERT_NE(nullptr, lot);
        lot->SetStateAll(kStateNegotiating);
        lot->SetShowTotals(true);
        // A fraction the variation question or the rounding question asks
        // about is kept as typed: the answers that send the amount as is.
        boxes.SetAnswer([](const std::string& text, UINT style) {
            return text.find("arredondar") != std::string::npos ? IDNO : MessageBoxRecorder::DefaultAnswer(style);
        });
    }
    void TearDown() override
    {
        boxes.SetAnswer(nullptr);
        ClientFrameFixture::TearDown();
        HEditGetLocale() = m_locale;
    }

    static std::function<void()> SettleIn(HWND dialog)
    {
        return [dialog] {
            test_support::SettlePreTranslated([dialog](MSG& msg) {
                CWnd* window = CWnd::FromHandlePermanent(dialog);
                return window != nullptr && window->PreTranslateMessage(&msg) != FALSE;
            });
        };
    }

    void DriveMinimumVariation(uint32_t seed, int runs);

    CLot* lot = nullptr;
    HEditLocale m_locale;
};

// Ends a command dialog whose fields all read as amounts with Enter: it
// closes when the amounts can go (`sent`), else it refuses them and stays
// open, and Escape then leaves it. A dialog with a field that reads as no
// amount is left with Escape.
void Leave(HWND dialog, bool readable, bool sent, const std::function<void()>& settle)
{
    if (readable)
    {
        test_support::KeyPress(VK_RETURN);
        settle();
        if (::IsWindowVisible(dialog) == (sent ? TRUE : FALSE))
            ADD_FAILURE() << (sent ? "Enter left the dialog open" : "Enter took amounts the dialog must refuse");
        if (!::IsWindowVisible(dialog))
            return;
    }
    test_support::KeyPress(VK_ESCAPE);
    settle();
}

AmountRules Rules(int wholeMax, int fractionMax)
{
    AmountRules rules;
    rules.decimal = HEditGetLocale().decimalSep;
    rules.group = HEditGetLocale().thousandSep;
    rules.wholeMax = wholeMax;
    rules.fractionMax = fractionMax;
    return rules;
}

} // namespace

// The bid dialog's amount, ICMS and reduction fields, opened by the frame's
// "Efetuar Lance": each dialog drives its fields, then sends the bid with
// Enter when its amount can go (else leaves with Escape); the bid record
// the server receives carries the amounts the fields held.
TEST_F(AmountTypingTest, TheBidDialogsFieldsShowWhatTheyReadAndSend)
{
    const uint32_t seed = PassSeed(2001);
    StepSource source(seed);
    const EditableField fields[] = {
        {"Lance", IDC_BID_VALUE, Rules(9, 2)},
        {"ICMS", IDC_BID_ICMS, Rules(3, 2)},
        {"Redução", IDC_BID_REDUCTION, Rules(3, 2)},
    };
    constexpr int kDialogs = 8;
    const int sequencesPerField[] = {40, 15, 10};
    for (int run = 0; run < kDialogs && !HasFailure(); ++run)
    {
        SCOPED_TRACE("dialog " + std::to_string(run));
        double amounts[3] = {};
        bool sent = false;
        const size_t mark = server.Commands().size();
        boxes.Clear();
        DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
                   [&](HWND dialog) {
                       const auto settle = [] { test_support::Settle(); };
                       ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_BID_ICMS_BUTTON, BN_CLICKED),
                                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_BID_ICMS_BUTTON)));
                       bool readable = true;
                       for (size_t i = 0; i < 3 && !HasFailure(); ++i)
                       {
                           std::string text;
                           if (!DriveField(dialog, fields[i], source, seed, sequencesPerField[i], text, settle))
                               break;
                           readable = ReadAsWritten(text, fields[i].rules, amounts[i]) && readable;
                       }
                       if (run == 0 && !HasFailure())
                           CheckReadOnlyField(dialog, IDC_BID_BEST_VALUE, source, seed, settle);
                       // The amount goes when the dialog lets it: above 0 and at
                       // most a thousand million, the percentages from 0 to 100.
                       readable = readable && !HasFailure();
                       sent = readable && amounts[0] > 0 && amounts[0] <= 1e9 && amounts[1] >= 0 && amounts[1] <= 100 &&
                              amounts[2] >= 0 && amounts[2] <= 100;
                       Leave(dialog, readable, sent, SettleIn(dialog));
                       return true;
                   });
        const std::vector<CServerMessage> records = ReceivedSince(mark);
        if (!sent)
        {
            EXPECT_TRUE(records.empty()) << "nothing goes out of a dialog left with Escape";
            continue;
        }
        ASSERT_EQ(1u, records.size()) << "the bid";
        EXPECT_EQ(kCodeBid, records[0].GetCode());
        EXPECT_EQ(amounts[0], records[0].GetValue()) << "the bid sent is the amount shown";
        EXPECT_EQ(std::lround(amounts[1] * 100), long(records[0].GetAmount1())) << "ICMS";
        EXPECT_EQ(std::lround(amounts[2] * 100), long(records[0].GetAmount2())) << "reduction";
        // A question about the amount names it in the program's format.
        const std::string amount = "para " + std::string(FormatDecimal(amounts[0], 2)) + " )";
        for (const MessageBoxRecorder::Box& box : boxes.Boxes())
        {
            const bool variation = box.text.find("variação") != std::string::npos;
            EXPECT_TRUE(!variation || box.text.find(amount) != std::string::npos) << box.text;
        }
    }
}

// "Variação Mínima", opened by the frame: the field holds to the same
// properties, and the question and the record name the amount it showed;
// `runs` dialogs of the pass of `seed`.
void AmountTypingTest::DriveMinimumVariation(uint32_t seed, int runs)
{
    StepSource source(seed);
    const EditableField field = {"Var. Mínima", IDC_STEP_MIN_VARIATION, Rules(9, 3)};
    constexpr int kSequences = 110;
    for (int run = 0; run < runs && !HasFailure(); ++run)
    {
        SCOPED_TRACE("dialog " + std::to_string(run));
        double amount = 0.0;
        bool sent = false;
        const size_t mark = server.Commands().size();
        boxes.Clear();
        DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_MINIMUM_VARIATION)); },
                   [&](HWND dialog) {
                       const auto settle = [] { test_support::Settle(); };
                       std::string text;
                       const bool driven = DriveField(dialog, field, source, seed, kSequences, text, settle);
                       if (run == 0 && !HasFailure())
                       {
                           CheckReadOnlyField(dialog, IDC_STEP_OPENING_PRICE, source, seed, settle);
                           CheckReadOnlyField(dialog, IDC_STEP_BEST_PRICE, source, seed, settle);
                           ::SetFocus(::GetDlgItem(dialog, IDC_STEP_MIN_VARIATION));
                       }
                       // A negative variation is refused (0 removes it).
                       const bool readable = driven && !HasFailure() && ReadAsWritten(text, field.rules, amount);
                       sent = readable && !(amount < 0.0);
                       Leave(dialog, readable, sent, SettleIn(dialog));
                       return true;
                   });
        const std::vector<CServerMessage> records = ReceivedSince(mark);
        if (!sent)
        {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(kCodeMinimumVariation, records[0].GetCode());
        EXPECT_EQ(amount, records[0].GetValue());
        ASSERT_FALSE(boxes.Boxes().empty());
        // One sign form: the field's "-" in the question's brackets.
        const std::string named = (amount < 0 ? "-" : "") + std::string(FormatDecimal(std::fabs(amount), 3));
        EXPECT_NE(std::string::npos, boxes.Boxes()[0].text.find("( " + named + " )")) << boxes.Boxes()[0].text;
    }
}

// The minimum variation's pass, in two tests of four dialogs each (each
// well inside its program's time on a busy machine).
TEST_F(AmountTypingTest, TheMinimumVariationShowsWhatItReadsAndSends)
{
    DriveMinimumVariation(PassSeed(2002), 4);
}

TEST_F(AmountTypingTest, TheMinimumVariationShowsWhatItReadsAndSendsFurtherSeeds)
{
    DriveMinimumVariation(PassSeed(2002) + 1000, 4);
}

// The bids bar's amounts (best bid, the clicked bid's value, its variation),
// docked and floating: no key changes them, and a copy gives the whole
// amount, also where the field shows it cut.
TEST_F(AmountTypingTest, TheBidsBarsAmountsChangeUnderNoKeyAndCopyWhole)
{
    const uint32_t seed = PassSeed(2003);
    StepSource source(seed);
    auto* bar = DYNAMIC_DOWNCAST(CExtControlBar, frame->GetControlBar(ID_VIEW_BIDS_BAR));
    ASSERT_NE(nullptr, bar);
    CDlgBidsList* bids = frame->GetBidsDialog();
    ASSERT_NE(nullptr, bids);
    // A best bid wider than the fields (its unit value 9.876.543.210.987,500).
    ASSERT_TRUE(lot->AddBid(777, 0, 98765432109875.0, 0.0, 0.0, 9, -1));
    lot->RecalcBestBid();
    bids->ShowLot(lot);
    bids->GetList().SetCurSel(0);
    bids->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BIDS_LIST, LBN_SELCHANGE), LPARAM(bids->GetList().m_hWnd));
    const auto settle = [] { test_support::Settle(); };
    int cut = 0;
    for (const bool floating : {false, true})
    {
        SCOPED_TRACE(floating ? "floating" : "docked");
        if (floating)
        {
            bar->FloatControlBar(300, 300);
            test_support::PumpPending();
            ASSERT_TRUE(bar->IsFloating());
        }
        struct Field
        {
            int id;
            const CString& whole;
        } const fieldsOfBar[] = {{IDC_BIDS_BEST, bids->GetBestText()},
                                 {IDC_BIDS_VALUE, bids->GetValueText()},
                                 {IDC_BIDS_VARIATION, bids->GetVariationText()}};
        for (const Field& f : fieldsOfBar)
        {
            HWND field = ::GetDlgItem(bids->m_hWnd, f.id);
            const std::string whole = f.whole.GetString();
            ASSERT_FALSE(whole.empty()) << f.id;
            const std::string shown = WindowText(field);
            cut += shown != whole;
            RECT client = {};
            ::GetClientRect(field, &client);
            test_support::ClickClient(field, {client.right / 2, client.bottom / 2});
            ASSERT_EQ(field, ::GetFocus()) << f.id;
            std::vector<Step> steps;
            for (int i = 0; i < 60 && !HasFailure(); ++i)
            {
                steps.push_back(source.Next(false));
                SetClipboard(bids->m_hWnd, "(nada)");
                DWORD start = 0, end = 0;
                ::SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                Send(steps.back(), bids->m_hWnd, settle);
                // Copied: the whole amount from a field that shows it cut,
                // else what is selected (nothing: the clipboard as it was).
                const std::string copied = ClipboardText(bids->m_hWnd);
                const std::string expected = shown != whole ? whole
                                             : start < end  ? shown.substr(start, end - start)
                                                            : std::string("(nada)");
                if (WindowText(field) != shown || std::string(f.whole) != whole ||
                    (steps.back().kind == Step::kCopy && copied != expected))
                    ADD_FAILURE() << "field " << f.id << ", seed " << seed << ": " << Describe(steps) << "\nshows \""
                                  << WindowText(field) << "\" of \"" << whole << "\", copied \"" << copied
                                  << "\", expected \"" << expected << "\"";
            }
        }
    }
    EXPECT_GT(cut, 0) << "an amount shown cut";
}

// Amounts typed with real keys the way the program shows them, each ended
// with Enter: the whole amount is what the server receives ("1.250,00"
// went as 1,25, "1.234,5" as 1,234); a group separator typed after the
// first digit of "1234,00" groups it; a BackSpace takes back a typed '.'
// ("5.<76" gave 76, "1.2<<.250,00" 250); a blank is refused, never a step
// into the fraction ("1 234,56" gave 1,23, "7 320" was sent as 7,32).
TEST_F(AmountTypingTest, AmountsTypedAsTheyAreShownAreSentWhole)
{
    struct Case
    {
        const char* name;
        UINT command;
        int field;
        const char* keys; // typed over the whole field ('|': Home, Right; '<': BackSpace)
        WORD code;
        double sent;
    } const cases[] = {
        {"bid", ID_LOT_BID, IDC_BID_VALUE, "1.250,00", kCodeBid, 1250.0},
        {"bid with cents", ID_LOT_BID, IDC_BID_VALUE, "1.234,56", kCodeBid, 1234.56},
        {"group key inside the digits", ID_LOT_BID, IDC_BID_VALUE, "1234,00|.", kCodeBid, 1234.0},
        {"minimum variation", ID_MINIMUM_VARIATION, IDC_STEP_MIN_VARIATION, "1.234,5", kCodeMinimumVariation, 1234.5},
        {"a typed point taken back", ID_LOT_BID, IDC_BID_VALUE, "5.<76", kCodeBid, 576.0},
        {"a typed point and digit taken back", ID_LOT_BID, IDC_BID_VALUE, "1.2<<.250,00", kCodeBid, 1250.0},
        {"a blank in the bid", ID_LOT_BID, IDC_BID_VALUE, "1 234,56", kCodeBid, 1234.56},
        {"a blank in the variation", ID_MINIMUM_VARIATION, IDC_STEP_MIN_VARIATION, "7 320", kCodeMinimumVariation,
         7320.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t mark = server.Commands().size();
        DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, c.command)); },
                   [&](HWND dialog) {
                       HWND field = ::GetDlgItem(dialog, c.field);
                       ::SetFocus(field);
                       test_support::Settle();
                       for (const char* key = c.keys; *key; ++key)
                       {
                           Step step;
                           if (*key == '|')
                           {
                               step.kind = Step::kHome;
                               Send(step, dialog, [] { test_support::Settle(); });
                               step.kind = Step::kRight;
                           }
                           else if (*key == '<')
                           {
                               step.kind = Step::kBackspace;
                           }
                           else
                           {
                               step.c = *key;
                           }
                           Send(step, dialog, [] { test_support::Settle(); });
                       }
                       Leave(dialog, true, true, SettleIn(dialog));
                       return true;
                   });
        const std::vector<CServerMessage> records = ReceivedSince(mark);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(c.code, records[0].GetCode());
        EXPECT_EQ(c.sent, records[0].GetValue());
    }
}

} // namespace amount_typing_test

namespace amount_typing_test {
namespace {

using cell_capture::TextRun;

// The texts a window paints of itself (WM_PRINTCLIENT into a metafile),
// each with the x it starts at in the window's client area.
std::vector<TextRun> PaintedTexts(HWND window)
{
    HDC ref = ::GetDC(window);
    HDC emf = ::CreateEnhMetaFileA(ref, nullptr, nullptr, nullptr);
    ::ReleaseDC(window, ref);
    ::SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(emf), PRF_CLIENT);
    HENHMETAFILE h = ::CloseEnhMetaFile(emf);
    std::vector<TextRun> runs;
    std::pair<std::vector<TextRun>*, COLORREF> state(&runs, RGB(0, 0, 0));
    ::EnumEnhMetaFile(nullptr, h, cell_capture::CollectRuns, &state, nullptr);
    ::DeleteEnhMetaFile(h);
    return runs;
}

// A text's width measured with the font `window` paints with; `overhang`
// gets how far the last character's ink may stand past its advance: what
// its font says (a C width below 0), and at least the one pixel column
// after it, which the lists' font under Wine inks for some glyphs (a digit
// drawn a pixel past its measure at every separator is past that).
int MeasuredWidth(HWND window, const std::string& text, int* overhang = nullptr)
{
    HDC dc = ::GetDC(window);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, font != nullptr ? font : ::GetStockObject(SYSTEM_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (overhang != nullptr)
    {
        ABC abc = {};
        const UINT last = text.empty() ? ' ' : static_cast<unsigned char>(text.back());
        *overhang = ::GetCharABCWidthsA(dc, last, last, &abc) && abc.abcC < -1 ? -abc.abcC : 1;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size.cx;
}

// One text a window shows and the part of its client area the text must
// stay in (`room`: its cell or field less its margins), within `painted`
// (the cell or field as painted, up to its edge).
struct Placed
{
    std::string text;
    int x;
    RECT room;
    RECT painted;
};

// The text lies, by its measure, inside its room; and on the screen nothing
// but the background stands between its measured end and the edge of what
// is painted for it (a last digit drawn past its measure showed cut there:
// "1.250,50C"). The background is read at the painted part's top right
// corner, which no text of one centred line reaches.
void ExpectInside(HWND window, const std::vector<Placed>& shown, const char* where, double amount)
{
    test_support::PixelCapture screen;
    ASSERT_TRUE(screen.CaptureWindow(window)) << where;
    for (const Placed& p : shown)
    {
        // The strip after a text is checked where no other text of its
        // cell follows it, and where the cell shows whole.
        bool last = p.painted.right <= screen.Width();
        for (const Placed& other : shown)
            last = last && !(::EqualRect(&other.painted, &p.painted) && other.x > p.x);
        int overhang = 0;
        const int width = MeasuredWidth(window, p.text, &overhang);
        EXPECT_GE(p.x, p.room.left) << where << ": \"" << p.text << "\" of " << amount;
        EXPECT_LE(p.x + width, p.room.right) << where << ": \"" << p.text << "\" of " << amount;
        const COLORREF background = screen.GetPixel(p.painted.right - 1, p.painted.top);
        const RECT after = {p.x + width + overhang, p.painted.top, p.painted.right, p.painted.bottom};
        EXPECT_TRUE(!last || after.left >= after.right || screen.IsUniform(after, background))
            << where << ": \"" << p.text << "\" of " << amount << " inks past its measured end at x " << after.left
            << " (edge " << p.painted.right << ")";
    }
}

// The text a formatted field paints, in its formatting rectangle.
std::vector<Placed> FieldText(HWND field)
{
    RECT client = {}, rect = {};
    ::GetClientRect(field, &client);
    ::SendMessageA(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    std::vector<Placed> shown;
    for (const TextRun& run : PaintedTexts(field))
        shown.push_back({run.text, run.x, rect, client});
    return shown;
}

} // namespace

// The longest amounts the client receives and takes, negative ones and a
// short one, in every place that shows them: the lots list's price
// columns, the bids list's rows and the bids bar's fields, "Variação
// Mínima"'s "Inicial", "Atual" and its own field (shown, and with its caret
// at the end; the bid dialog's amounts are the same formatted fields). Each
// text stays inside its cell or field by its measure, and nothing of it is
// drawn past that.
TEST_F(AmountTypingTest, LongAmountsEndInsideTheirCellsAndFields)
{
    struct Amount
    {
        double received; // an opening price and a bid from the server
        double typed;    // what the variation field takes
    } const amounts[] = {
        {999999999999999.875, 999999999.999},
        {-999999999999999.875, -999999999.999},
        {888888888.888, 111111111.111},
        {1250.5, -0.5},
    };
    CDlgBidsList* bids = frame->GetBidsDialog();
    ASSERT_NE(nullptr, bids);
    CCtlBids& list = bids->GetList();
    CCtlLots* lots = frame->GetLots();
    const int lotRow = Row(kSaleTender, 1, 0);
    ASSERT_GE(lotRow, 0);
    int participant = 900;
    for (const Amount& a : amounts)
    {
        SCOPED_TRACE(a.received);
        lot->SetOpeningPrice(a.received);
        // Enough bids for the list's scroll bar, the amount's the best.
        for (int i = 0; i < 12; ++i)
            lot->AddBid(participant++, 0, i == 0 ? a.received : 1250.5 + i * 111111.125, 0.0, 0.0, 9, -1);
        lot->RecalcBestBid();
        // The list takes the new amounts as a load gives them.
        lots->Reload();
        bids->ShowLot(lot);
        list.SetCurSel(0);
        bids->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BIDS_LIST, LBN_SELCHANGE), LPARAM(list.m_hWnd));
        test_support::Settle();

        // The lots list: each cell of the lot's row, less the gap at its right.
        {
            CRect row;
            ASSERT_TRUE(lots->GetItemRect(lotRow, &row, LVIR_BOUNDS));
            std::vector<int> edges = {row.left};
            for (int c = 0; c < CCtlLots::kColumnCount; ++c)
                edges.push_back(edges.back() + lots->GetColumnWidth(c));
            CRect client;
            lots->GetClientRect(&client);
            std::vector<Placed> shown;
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_LISTVIEW;
            dis.itemID = UINT(lotRow);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hwndItem = lots->m_hWnd;
            dis.rcItem = row;
            HGDIOBJ font = reinterpret_cast<HGDIOBJ>(lots->SendMessage(WM_GETFONT));
            for (const TextRun& run :
                 cell_capture::CaptureRow(lots->m_hWnd, dis, RGB(0, 0, 0), [&](LPDRAWITEMSTRUCT d) {
                     ::SelectObject(d->hDC, font);
                     lots->DrawItem(d);
                 }))
            {
                if (run.x < row.left || run.x >= client.right)
                    continue;
                size_t c = 0;
                while (c + 2 < edges.size() && run.x >= edges[c + 1])
                    ++c;
                const RECT cell = {edges[c], row.top, edges[c + 1], row.bottom};
                RECT room = cell;
                room.right -= CCtlLots::kCellGap;
                shown.push_back({run.text, run.x, room, cell});
            }
            ASSERT_FALSE(shown.empty());
            ExpectInside(lots->m_hWnd, shown, "lots list", a.received);
        }

        // The bids list's rows that show, less their margins, within the
        // list's client area (the scroll bar is not).
        {
            CRect client;
            list.GetClientRect(&client);
            std::vector<Placed> shown;
            for (int r = list.GetTopIndex(); r < list.GetCount(); ++r)
            {
                CRect item;
                list.GetItemRect(r, &item);
                if (item.top >= client.bottom)
                    break;
                if (item.bottom > client.bottom)
                    continue;
                RECT cell = {item.left, item.top, std::min(item.right, client.right), item.bottom};
                RECT room = {cell.left + 3, cell.top, cell.right - 3, cell.bottom};
                // The row's texts: its code and its amount.
                DRAWITEMSTRUCT dis = {};
                dis.CtlType = ODT_LISTBOX;
                dis.itemID = UINT(r);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.hwndItem = list.m_hWnd;
                dis.rcItem = item;
                HGDIOBJ font = reinterpret_cast<HGDIOBJ>(list.SendMessage(WM_GETFONT));
                for (const TextRun& run :
                     cell_capture::CaptureRow(list.m_hWnd, dis, RGB(1, 2, 3), [&](LPDRAWITEMSTRUCT d) {
                         ::SelectObject(d->hDC, font);
                         list.DrawItem(d);
                     }))
                    shown.push_back({run.text, run.x, room, cell});
            }
            ASSERT_FALSE(shown.empty());
            ExpectInside(list.m_hWnd, shown, "bids list", a.received);
        }

        // The bids bar's fields (system edits showing the amount fitted):
        // the last character's place and measure.
        for (const int id : {IDC_BIDS_BEST, IDC_BIDS_VALUE, IDC_BIDS_VARIATION})
        {
            HWND field = ::GetDlgItem(bids->m_hWnd, id);
            const std::string text = WindowText(field);
            ASSERT_FALSE(text.empty()) << id;
            RECT client = {}, rect = {};
            ::GetClientRect(field, &client);
            ::SendMessageA(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
            const LRESULT at = ::SendMessageA(field, EM_POSFROMCHAR, 0, 0);
            const int x = short(LOWORD(at));
            ExpectInside(field, {{text, x, rect, client}}, "bids bar", a.received);
        }

        // "Variação Mínima": its prices as received, its field at the
        // longest amount it takes, shown and then edited with its caret at
        // the end.
        DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_MINIMUM_VARIATION)); },
                   [&](HWND dialog) {
                       HWND variation = ::GetDlgItem(dialog, IDC_STEP_MIN_VARIATION);
                       double typed = a.typed;
                       ::SendMessageA(variation, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&typed));
                       ::SetFocus(::GetDlgItem(dialog, IDCANCEL));
                       test_support::Settle();
                       for (const int id : {IDC_STEP_OPENING_PRICE, IDC_STEP_BEST_PRICE, IDC_STEP_MIN_VARIATION})
                       {
                           HWND field = ::GetDlgItem(dialog, id);
                           const std::vector<Placed> shown = FieldText(field);
                           EXPECT_EQ(1u, shown.size()) << id;
                           ExpectInside(field, shown, "Variação Mínima", a.received);
                       }
                       test_support::ClickClient(variation, {4, 4});
                       test_support::KeyPress(VK_END);
                       test_support::Settle();
                       EXPECT_EQ(variation, ::GetFocus());
                       const std::vector<Placed> edited = FieldText(variation);
                       POINT caret = {};
                       ::GetCaretPos(&caret);
                       RECT client = {};
                       ::GetClientRect(variation, &client);
                       if (edited.size() == 1u)
                       {
                           const Placed& p = edited[0];
                           const int end = p.x + MeasuredWidth(variation, p.text);
                           EXPECT_LE(end, p.room.right) << p.text;
                           // In the last column of the text's advance, or after it.
                           EXPECT_GE(caret.x, end - 1) << "the caret at the end stands on \"" << p.text << "\"";
                           EXPECT_LT(caret.x, client.right) << p.text;
                       }
                       else
                       {
                           ADD_FAILURE() << "the edited field shows " << edited.size() << " texts";
                       }
                       test_support::KeyPress(VK_ESCAPE);
                       test_support::Settle();
                       if (::IsWindow(dialog))
                           ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                       return true;
                   });
    }
}

} // namespace amount_typing_test
