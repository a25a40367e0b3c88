// The formatted edit control as a window: real controls in a real parent,
// focus moved with SetFocus, keys and characters sent as messages,
// notifications recorded by the parent, pixels read back from a memory DC.
#include <gtest/gtest.h>

#include "hedit/hedit.h"
#include "hedit/hedit_format.h"
#include "tests/hedit/hedit_test_locale.h"
#include "tests/support/amount_fit_tally.h"
#include "tests/support/dialog_responder.h"
#include "tests/support/message_recorder.h"
#include "tests/support/metafile_text.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace hedit_window_test {

namespace {

using test_support::ExpectedMessage;
using test_support::MessageRecorder;
using test_support::msgPosted;
using test_support::msgSent;
using test_support::msgWParam;

const char* kBid = "%nd###,###,##0.000;[Red]-###,###,##0.000";
const char* kParentClass = "HEditTestParent";

// What the parent saw, and what it answers.
std::vector<WORD> g_codes;
WORD g_acceptCode = 0;
WORD g_destroyCode = 0; // the parent destroys the control on this notification
bool g_noBrush = false; // the parent answers WM_CTLCOLOREDIT/STATIC without a brush

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (g_noBrush && (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC))
        return 0;
    if (msg == WM_COMMAND && lp && LOWORD(wp) == 1015)
    {
        WORD code = HIWORD(wp);
        g_codes.push_back(code);
        if (g_acceptCode && code == g_acceptCode)
            ::SendMessageA(reinterpret_cast<HWND>(lp), HEM_ACCEPT, 0, 0);
        if (g_destroyCode && code == g_destroyCode)
            ::DestroyWindow(reinterpret_cast<HWND>(lp));
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

std::string Shown(HWND ctl)
{
    char buf[256] = {};
    ::GetWindowTextA(ctl, buf, sizeof buf);
    return buf;
}

std::string Name(WORD code)
{
    switch (code)
    {
    case HEN_INVALID:
        return "INVALID";
    case HEN_ABOVEMAX:
        return "ABOVEMAX";
    case HEN_BELOWMIN:
        return "BELOWMIN";
    case HEN_REFUSEDKEY:
        return "REFUSEDKEY";
    case EN_MAXTEXT:
        return "MAXTEXT";
    case EN_SETFOCUS:
        return "SETFOCUS";
    case EN_KILLFOCUS:
        return "KILLFOCUS";
    case EN_CHANGE:
        return "CHANGE";
    case EN_UPDATE:
        return "UPDATE";
    case HEN_RETURN:
        return "RETURN";
    case HEN_ESCAPE:
        return "ESCAPE";
    case HEN_HELP:
        return "HELP";
    }
    return "?";
}

// The value-checking notifications, in order ("INVALID,ABOVEMAX").
std::string Checks()
{
    std::string s;
    for (WORD c : g_codes)
    {
        if (c == HEN_INVALID || c == HEN_ABOVEMAX || c == HEN_BELOWMIN || c == EN_MAXTEXT)
        {
            if (!s.empty())
                s += ",";
            s += Name(c);
        }
    }
    return s;
}

// The notifications, in order ("UPDATE CHANGE ").
std::string Codes()
{
    std::string s;
    for (WORD c : g_codes)
        s += Name(c) + " ";
    return s;
}

// Records, through the thread's hooks, the control's own focus messages,
// the notifications it sends (id 1015) and the dialog-focus moves it asks
// for, in the order they happen.
void TraceFocusAndNotifications(MessageRecorder& rec, HWND ctl)
{
    rec.SetFilter([ctl](const test_support::RecordedMessage& m) {
        if (m.hwnd == ctl)
            return m.message == WM_SETFOCUS || m.message == WM_KILLFOCUS || m.message == HEM_REFOCUS;
        if (m.message == WM_COMMAND)
            return reinterpret_cast<HWND>(m.lParam) == ctl;
        return m.message == WM_NEXTDLGCTL;
    });
    EXPECT_TRUE(rec.HookThread());
}

ExpectedMessage Note(WORD code)
{
    return ExpectedMessage(WM_COMMAND, msgSent | msgWParam, MAKEWPARAM(1015, code));
}

void SetClipboardText(HWND owner, const char* text)
{
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    size_t n = std::strlen(text) + 1;
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(::GlobalLock(mem), text, n);
    ::GlobalUnlock(mem);
    ::SetClipboardData(CF_TEXT, mem);
    ::CloseClipboard();
}

std::string ClipboardText(HWND owner)
{
    std::string s;
    if (!::OpenClipboard(owner))
        return s;
    if (HANDLE h = ::GetClipboardData(CF_TEXT))
    {
        s = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return s;
}

void PressKey(HWND ctl, UINT vk, bool ctrl = false, bool shift = false)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    ::SendMessageA(ctl, WM_KEYDOWN, vk, 1);
    ::SendMessageA(ctl, WM_KEYUP, vk, 0xC0000001);
    keys[VK_CONTROL] = 0;
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
}

// Types a string: plain characters as WM_CHAR, {DEL} {BS} {HOME} {END}
// {LEFT} {RIGHT} as keys.
void Type(HWND ctl, const char* keys)
{
    for (const char* p = keys; *p; ++p)
    {
        if (*p == '{')
        {
            const char* end = std::strchr(p, '}');
            std::string key(p + 1, end);
            if (key == "DEL")
                PressKey(ctl, VK_DELETE);
            else if (key == "BS")
                ::SendMessageA(ctl, WM_CHAR, 8, 1);
            else if (key == "HOME")
                PressKey(ctl, VK_HOME);
            else if (key == "END")
                PressKey(ctl, VK_END);
            else if (key == "LEFT")
                PressKey(ctl, VK_LEFT);
            else if (key == "RIGHT")
                PressKey(ctl, VK_RIGHT);
            else if (key.compare(0, 4, "SEL:") == 0)
            {
                int a = 0, b = 0;
                std::sscanf(key.c_str() + 4, "%d,%d", &a, &b);
                ::SendMessageA(ctl, HEM_SETSELEX, 0, MAKELPARAM(a, b));
            }
            p = end;
            continue;
        }
        ::SendMessageA(ctl, WM_CHAR, static_cast<unsigned char>(*p), 1);
    }
}

void Pump()
{
    MSG msg;
    for (int i = 0; i < 100 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

enum Locale
{
    kDefault,
    kBrazil,
    kBrazilShortYear
};

void UseLocale(Locale locale)
{
    if (locale == kDefault)
        UseDefaultLocale();
    else if (locale == kBrazil)
        UseBrazilianLocale();
    else
    {
        TestIntl intl;
        intl.values = {
            {"sThousand", "."}, {"sDecimal", ","}, {"sShortDate", "dd/MM/yy"}, {"iTLZero", "1"}, {"iTime", "1"}};
        intl.Apply();
    }
}

class HEditWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(RegisterHEditClasses(), 0u);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kParentClass;
        ::RegisterClassA(&wc);
    }

    void SetUp() override
    {
        UseDefaultLocale();
        g_codes.clear();
        g_acceptCode = 0;
        g_noBrush = false;
        parent_ = ::CreateWindowExA(0, kParentClass, "HEdit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 200,
                                    nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(parent_);
        other_ = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 120, 100, 24, parent_,
                                   reinterpret_cast<HMENU>(99), ::GetModuleHandleA(nullptr), nullptr);
        ::SetForegroundWindow(parent_);
        ::SetActiveWindow(parent_);
    }

    void TearDown() override
    {
        ::DestroyWindow(parent_);
        Pump();
        UseDefaultLocale();
    }

    HWND Create(const char* format, DWORD style = HES_RIGHT | HES_BORDER3D | HES_EDITRIGHT, int width = 200)
    {
        HWND ctl = ::CreateWindowExA(0, "HEdit_SS", format, WS_CHILD | WS_VISIBLE | style, 10, 10, width, 24, parent_,
                                     reinterpret_cast<HMENU>(1015), ::GetModuleHandleA(nullptr), nullptr);
        EXPECT_TRUE(ctl) << format;
        return ctl;
    }

    HWND parent_ = nullptr;
    HWND other_ = nullptr;
};

TEST_F(HEditWindowTest, RegistrationIsOneTimeAndBothClassesExist)
{
    WNDCLASSA wc;
    ASSERT_TRUE(::GetClassInfoA(::GetModuleHandleA(nullptr), "HEdit", &wc));
    EXPECT_EQ(wc.style, 0x400Bu);
    EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(void*))) << "one pointer: the control's data";
    EXPECT_EQ(wc.hbrBackground, nullptr);
    ASSERT_TRUE(::GetClassInfoA(::GetModuleHandleA(nullptr), "HEdit_SS", &wc));
    EXPECT_EQ(RegisterHEditClasses(), reinterpret_cast<ULONG_PTR>(::GetModuleHandleA(nullptr)));
}

struct EditCase
{
    const char* name;
    const char* format;
    Locale locale;
    const char* keys;
    const char* paste;     // clipboard text pasted after the keys, or null
    WORD accept;           // notification answered with HEM_ACCEPT
    const char* shown;     // display form after the focus left
    bool hasValue;         // HEM_GETVALUE gives a value
    double value;          // the value (numbers, dates as day numbers, booleans)
    const char* textValue; // value of text and mask controls
    const char* checks;    // value-checking notifications
};

TEST_F(HEditWindowTest, TypedAndPastedEntries)
{
    const EditCase cases[] = {
        {"bid", kBid, kDefault, "1234.5", nullptr, 0, "1,234.500", true, 1234.5, nullptr, ""},
        {"bid pt-BR", kBid, kBrazil, "1234,5", nullptr, 0, "1.234,500", true, 1234.5, nullptr, ""},
        {"bid pt-BR as it is shown", kBid, kBrazil, "1.234,5", nullptr, 0, "1.234,500", true, 1234.5, nullptr, ""},
        // The group separator typed in the whole part stands where it was
        // typed: it groups three digits, or the text reads as no amount and
        // stays on show (never 12.345 nor 1.234,5).
        {"bid pt-BR group key", kBid, kBrazil, "1234.5", nullptr, 0, "1234.5,000", false, 0, nullptr, "INVALID"},
        {"bid pt-BR grouped three", kBid, kBrazil, "1.234.567", nullptr, 0, "1.234.567,000", true, 1234567, nullptr,
         ""},
        {"bid pt-BR group key taken back", kBid, kBrazil, "5.{BS}76", nullptr, 0, "576,000", true, 576, nullptr, ""},
        {"bid group key", kBid, kDefault, "1,234,567.5", nullptr, 0, "1,234,567.500", true, 1234567.5, nullptr, ""},
        {"bid pt-BR negative", kBid, kBrazil, "-1234,5", nullptr, 0, "-1.234,500", true, -1234.5, nullptr, ""},
        {"bid defaults large", kBid, kDefault, "999999999.999", nullptr, 0, "999,999,999.999", true, 999999999.999,
         nullptr, ""},
        {"fraction limit", "%nd##0.00;[Red]-##0.00", kDefault, "12.567", nullptr, 0, "12.56", true, 12.56, nullptr, ""},
        {"delete then type", "%nd##0.00", kDefault, "12.56{HOME}{RIGHT}{DEL}", nullptr, 0, "1.56", true, 1.56, nullptr,
         ""},
        {"backspace a required digit", "%nd##0.00", kDefault, "12.5{END}{BS}", nullptr, 0, "12.50", true, 12.5, nullptr,
         ""},
        {"backspace a selection only", "%nd##0.00", kDefault, "123.45{SEL:2,3}{BS}", nullptr, 0, "12.45", true, 12.45,
         nullptr, ""},
        {"type over a selection", "%nd###,###,##0.00", kDefault, "123456.78{SEL:1,4}9", nullptr, 0, "1,956.78", true,
         1956.78, nullptr, ""},
        {"type two over a selection", "%nd###,###,##0.00", kDefault, "123456.78{SEL:1,4}98", nullptr, 0, "19,856.78",
         true, 19856.78, nullptr, ""},
        {"type over zeroed selection", "%nd###,###,##0.00", kDefault, "123456.78{SEL:7,9}5", nullptr, 0, "123,456.50",
         true, 123456.5, nullptr, ""},
        {"above maximum", "%nd|0;100|##0.00", kDefault, "150", nullptr, 0, "100.00", true, 100, nullptr, "ABOVEMAX"},
        {"above maximum accepted", "%nd|0;100|##0.00", kDefault, "150", nullptr, HEN_ABOVEMAX, "150.00", true, 150,
         nullptr, "ABOVEMAX"},
        {"below minimum", "%nd|10;100|##0.00", kDefault, "5", nullptr, 0, "10.00", true, 10, nullptr, "BELOWMIN"},
        {"unsigned negative", "%nu*0", kDefault, "-1", nullptr, 0, "-1", false, 0, nullptr, "INVALID"},
        {"byte too large", "%nb*0", kDefault, "300", nullptr, 0, "300", false, 0, nullptr, "INVALID"},
        {"int too large", "%ni*0", kDefault, "2147483648", nullptr, 0, "2147483648", false, 0, nullptr, "INVALID"},
        {"invalid accepted keeps old", "%nu*0", kDefault, "-1", nullptr, HEN_INVALID, "0", true, 0, nullptr, "INVALID"},
        {"paste over a selection", "%nd###,###,##0.00", kDefault, "123456.78{SEL:1,4}", "99", 0, "19,956.78", true,
         19956.78, nullptr, ""},
        {"paste with a letter", "%nd##0.00", kDefault, "5", "12a", 0, "5.00", true, 5, nullptr, "INVALID"},
        {"paste pt-BR grouped", "%nd###,###,##0.00", kBrazil, "", "1.234,56", 0, "1.234,56", true, 1234.56, nullptr,
         ""},
        {"paste pt-BR point", "%nd###,###,##0.00", kBrazil, "", "12.5", 0, "0,00", true, 0, nullptr, "INVALID"},
        {"default picture", "%nd", kDefault, "3.25", nullptr, 0, "3.25", true, 3.25, nullptr, ""},
        {"fixed point", "%zd##0.00", kDefault, "537", nullptr, 0, "5.37", true, 5.37, nullptr, ""},
        {"scientific", "%id", kDefault, "1.5e3", nullptr, 0, "1500", true, 1500, nullptr, ""},
        {"impossible date", "%dd", kBrazil, "31022023", nullptr, 0, "28/02/2023", true, 44985, nullptr, "INVALID"},
        {"leap day", "%dd", kBrazil, "29022024", nullptr, 0, "29/02/2024", true, 45351, nullptr, ""},
        {"date default locale", "%dd", kDefault, "12252023", nullptr, 0, "12/25/2023", true, 45285, nullptr, ""},
        {"year 24", "%dd", kBrazilShortYear, "010124", nullptr, 0, "01/01/24", true, 45292, nullptr, ""},
        {"year 30", "%dd", kBrazilShortYear, "010130", nullptr, 0, "01/01/30", true, 10959, nullptr, ""},
        {"time", "%tthh:mm", kBrazil, "0905", nullptr, 0, "09:05", true, NAN, nullptr, ""},
        {"boolean", "%bbSim;[Red]Não", kDefault, "n", nullptr, 0, "Não", true, 0, nullptr, ""},
        {"mask", "%ms(###) ###-####", kDefault, "5551234567", nullptr, 0, "(555) 123-4567", true, 0, "5551234567", ""},
        {"fixed text limit", "%ss5", kDefault, "abcdefg", nullptr, 0, "abcde", true, 0, "abcde", "MAXTEXT,MAXTEXT"},
        {"character", "%hh", kDefault, "xZ", nullptr, 0, "Z", true, 'Z', nullptr, ""},
    };
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLocale(c.locale);
        HWND ctl = Create(c.format);
        ASSERT_TRUE(ctl);
        g_acceptCode = c.accept;
        ::SetFocus(ctl);
        ASSERT_EQ(::GetFocus(), ctl);
        g_codes.clear();
        Type(ctl, c.keys);
        if (c.paste)
        {
            SetClipboardText(parent_, c.paste);
            ::SendMessageA(ctl, WM_PASTE, 0, 0);
        }
        ::SetFocus(other_);
        EXPECT_EQ(Checks(), c.checks);
        EXPECT_EQ(Shown(ctl), c.shown);
        char cls = static_cast<char>(::SendMessageA(ctl, HEM_GETCLASS, 0, 0));
        char type = static_cast<char>(::SendMessageA(ctl, HEM_GETTYPE, 0, 0));
        unsigned char value[64] = {};
        LRESULT got = ::SendMessageA(ctl, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(value));
        if (!c.hasValue)
        {
            EXPECT_EQ(got, 0) << "a rejected entry must not give a value";
        }
        else if (c.textValue)
        {
            EXPECT_STREQ(reinterpret_cast<char*>(value), c.textValue);
        }
        else if (cls == 'b' || cls == 'h')
        {
            EXPECT_EQ(value[0], c.value);
        }
        else if (!std::isnan(c.value))
        {
            double x = 0;
            ASSERT_TRUE(HEditValueToDouble(&x, value, cls, type));
            EXPECT_NEAR(x, c.value, 1e-9 * (1 + std::fabs(c.value)));
        }
        ::DestroyWindow(ctl);
        g_acceptCode = 0;
    }
}

TEST_F(HEditWindowTest, NotificationSequenceOfATypedEntry)
{
    HWND ctl = Create("%nd##0.00");
    MessageRecorder rec;
    TraceFocusAndNotifications(rec, ctl);
    ::SetFocus(ctl);
    Type(ctl, "7");
    ::SendMessageA(ctl, WM_KEYDOWN, VK_RETURN, 1);
    ::SendMessageA(ctl, WM_KEYDOWN, VK_ESCAPE, 1);
    ::SendMessageA(ctl, WM_KEYDOWN, VK_F1, 1);
    ::SetFocus(other_);
    EXPECT_TRUE(rec.Matches({{WM_SETFOCUS, msgSent},
                             Note(EN_SETFOCUS),
                             Note(EN_UPDATE),
                             Note(EN_CHANGE),
                             Note(HEN_RETURN),
                             Note(HEN_ESCAPE),
                             Note(HEN_HELP),
                             Note(HEN_ESCAPE),
                             {WM_KILLFOCUS, msgSent},
                             Note(EN_KILLFOCUS)}));
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETMODIFY, 0, 0), 1);
    ::SendMessageA(ctl, HEM_SETNOTIFYOFF, 1, 0);
    rec.Clear();
    ::SetFocus(ctl);
    ::SetFocus(other_);
    EXPECT_TRUE(rec.Matches({{WM_SETFOCUS, msgSent}, {WM_KILLFOCUS, msgSent}}));
}

int CALLBACK RefuseAll(HWND, int, void*)
{
    return 1;
}

// Leaving the control commits it: the checks of the typed value come
// before EN_KILLFOCUS, and a refusing validation callback takes the focus
// back afterwards.
TEST_F(HEditWindowTest, CommitOnLeavingNotifiesInOrder)
{
    const struct
    {
        const char* name;
        const char* format;
        const char* keys;
        HEditValidateProc validate;
        std::vector<ExpectedMessage> expected;
    } cases[] = {
        {"above the maximum",
         "%nd|0;100|##0.00",
         "150",
         nullptr,
         {{WM_KILLFOCUS, msgSent}, Note(HEN_ABOVEMAX), Note(EN_KILLFOCUS)}},
        {"unreadable", "%nu*0", "-1", nullptr, {{WM_KILLFOCUS, msgSent}, Note(HEN_INVALID), Note(EN_KILLFOCUS)}},
        {"refused by the callback",
         "%nd##0.00",
         "3",
         &RefuseAll,
         {{WM_KILLFOCUS, msgSent},
          Note(HEN_INVALID),
          Note(EN_KILLFOCUS),
          {HEM_REFOCUS, msgPosted},
          {WM_SETFOCUS, msgSent},
          Note(EN_SETFOCUS)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND ctl = Create(c.format);
        ::SendMessageA(ctl, HEM_SETVALIDATEPROC, 0, reinterpret_cast<LPARAM>(c.validate));
        ::SetFocus(ctl);
        Type(ctl, c.keys);
        MessageRecorder rec;
        TraceFocusAndNotifications(rec, ctl);
        ::SetFocus(other_);
        Pump();
        EXPECT_TRUE(rec.Matches(c.expected));
        EXPECT_EQ(::GetFocus(), c.validate ? ctl : other_);
        ::SendMessageA(ctl, HEM_SETVALIDATEPROC, 0, 0);
        ::DestroyWindow(ctl);
    }
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

// Tab asks the dialog to move the focus first; the control, committed and
// left, then reports the key.
TEST_F(HEditWindowTest, TabMovesTheDialogFocusBeforeNotifying)
{
    HWND dlg = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(900), parent_, PlainDialogProc, 0);
    ASSERT_TRUE(dlg);
    HWND ctl = ::GetDlgItem(dlg, 1015);
    HWND edit = ::GetDlgItem(dlg, 1016);
    ::ShowWindow(dlg, SW_SHOW);
    for (bool shift : {false, true})
    {
        SCOPED_TRACE(shift ? "Shift+Tab" : "Tab");
        ::SetFocus(ctl);
        Type(ctl, "5");
        MessageRecorder rec;
        TraceFocusAndNotifications(rec, ctl);
        PressKey(ctl, VK_TAB, false, shift);
        EXPECT_EQ(::GetFocus(), edit);
        EXPECT_TRUE(rec.Matches({ExpectedMessage(WM_NEXTDLGCTL, msgSent | msgWParam, shift ? 1 : 0),
                                 {WM_KILLFOCUS, msgSent},
                                 Note(EN_KILLFOCUS),
                                 Note(shift ? HEN_BACKTAB : HEN_TAB)}));
    }
    ::DestroyWindow(dlg);
}

TEST_F(HEditWindowTest, DisplayAndEditForms)
{
    UseLocale(kBrazil);
    HWND ctl = Create(kBid);
    double v = 1234.5;
    EXPECT_EQ(::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v)), 1);
    EXPECT_EQ(Shown(ctl), "1.234,500");
    ::SetFocus(ctl);
    EXPECT_EQ(Shown(ctl), "1234,500");
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), MAKELONG(0, 8));
    // F2 shows the display form while held, then the same selection again.
    ::SendMessageA(ctl, HEM_SETSELEX, 0, MAKELPARAM(2, 4));
    ::SendMessageA(ctl, WM_KEYDOWN, VK_F2, 1);
    EXPECT_EQ(Shown(ctl), "1.234,500");
    ::SendMessageA(ctl, WM_KEYUP, VK_F2, 0xC0000001);
    EXPECT_EQ(Shown(ctl), "1234,500");
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), MAKELONG(2, 4));
    // Mode 1 with caret -1 extends the selection to the end.
    ::SendMessageA(ctl, HEM_SETSELEX, 1, MAKELPARAM(0, static_cast<WORD>(-1)));
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), MAKELONG(2, 8));
    DWORD start = 0, end = 0;
    ::SendMessageA(ctl, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 8u);
    ::SetFocus(other_);
    v = -2;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
    EXPECT_EQ(Shown(ctl), "-2,000");
    EXPECT_TRUE(::SendMessageA(ctl, HEM_GETSTATE, 0, 0) & HESF_NEGATIVE);
    EXPECT_EQ(static_cast<COLORREF>(::SendMessageA(ctl, HEM_GETCOLOR, 1, 0)), RGB(255, 0, 0));
}

TEST_F(HEditWindowTest, EmptyValuesAndPictures)
{
    HWND ctl = Create("%nd##0.00;[Red]-##0.00");
    EXPECT_EQ(::SendMessageA(ctl, HEM_ISEMPTY, 0, 0), 0);
    ::SendMessageA(ctl, HEM_SETVALUE, 0, 0);
    EXPECT_EQ(::SendMessageA(ctl, HEM_ISEMPTY, 0, 0), 1);
    EXPECT_EQ(Shown(ctl), ""); // no empty text from a window-text format
    double d = 7;
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETVALUE, 8, reinterpret_cast<LPARAM>(&d)), 0);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(::SendMessageA(ctl, HEM_SETPICTURE, 1, reinterpret_cast<LPARAM>("##0.00;[Red]-##0.00;n/d")), 1);
    EXPECT_EQ(Shown(ctl), "n/d");
    ::SetFocus(ctl);
    EXPECT_EQ(Shown(ctl), "");
    Type(ctl, "5");
    ::SetFocus(other_);
    EXPECT_EQ(::SendMessageA(ctl, HEM_ISEMPTY, 0, 0), 0);
    EXPECT_EQ(Shown(ctl), "5.00");
    ::SendMessageA(ctl, HEM_SETPICTURE, 1, reinterpret_cast<LPARAM>("##0.00;;n/d"));
    ::SendMessageA(ctl, HEM_SETVALUE, 0, 0);
    EXPECT_EQ(Shown(ctl), "n/d");
    // The client's picture change with wParam -1 refreshes.
    d = 1234.5;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&d));
    ::SendMessageA(ctl, HEM_SETPICTURE, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>("###,###,##0.00;[Red]-###,###,##0.00"));
    EXPECT_EQ(Shown(ctl), "1,234.50");
    EXPECT_EQ(::SendMessageA(ctl, HEM_SETPICTURE, 1, 0), HE_NULLPTR);
    // A picture the field cannot show is refused, and the old one stays.
    const std::string tooLong(kMaxNumberSectionLength + 1, '#');
    EXPECT_EQ(::SendMessageA(ctl, HEM_SETPICTURE, 1, reinterpret_cast<LPARAM>(tooLong.c_str())), HE_BADARG);
    EXPECT_EQ(Shown(ctl), "1,234.50");
    // The longest integer part with an exponent, shown without the focus.
    const std::string widest = "*" + std::string(kMaxNumberSectionLength - 5, '#') + "E+00";
    d = 1;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&d));
    EXPECT_EQ(::SendMessageA(ctl, HEM_SETPICTURE, 1, reinterpret_cast<LPARAM>(widest.c_str())), 1);
    EXPECT_EQ(Shown(ctl), "1" + std::string(kMaxNumberSectionLength - 6, '0') + "E-249");
}

TEST_F(HEditWindowTest, WindowTextAppliesFormatsAndCommitsValues)
{
    HWND ctl = Create("hello", 0);
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETCLASS, 0, 0), 's');
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETLIMIT, 0, 0), 36);
    EXPECT_EQ(Shown(ctl), "hello");
    ::SetWindowTextA(ctl, "%nd##0.00;[Red]-##0.00");
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETCLASS, 0, 0), 'n');
    ::SetWindowTextA(ctl, "12.5");
    EXPECT_EQ(Shown(ctl), "12.50");
    double d = 0;
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETVALUE, 8, reinterpret_cast<LPARAM>(&d)), 8);
    EXPECT_EQ(d, 12.5);
    EXPECT_EQ(::SendMessageA(ctl, WM_SETTEXT, 0, 0), HE_NULLPTR);
    // Under a ',' decimal, "12.5" is no amount at all, never 125.
    UseLocale(kBrazil);
    g_codes.clear();
    ::SetWindowTextA(ctl, "12.5");
    EXPECT_EQ(Checks(), "INVALID");
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETVALUE, 8, reinterpret_cast<LPARAM>(&d)), 0);
    // A fourth whole digit under "##0.00" is refused whole; under "###0.00"
    // the grouped text is read.
    g_codes.clear();
    EXPECT_EQ(::SendMessageA(ctl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1.234,5")), 0);
    EXPECT_EQ(Checks(), "INVALID");
    ::SetWindowTextA(ctl, "%nd###0.00;[Red]-###0.00");
    ::SetWindowTextA(ctl, "1.234,5");
    EXPECT_EQ(Shown(ctl), "1234,50");
    UseLocale(kDefault);
    HWND limited = Create("%ss10", 0);
    EXPECT_EQ(::SendMessageA(limited, HEM_GETLIMIT, 0, 0), 10);
    EXPECT_TRUE(::SendMessageA(limited, HEM_GETSTATE, 0, 0) & HESF_FIXEDLIMIT);
    EXPECT_EQ(Shown(limited), "");
}

TEST_F(HEditWindowTest, RangesThroughMessages)
{
    HWND ctl = Create("%nd##0.00");
    double v = 500, max = 100, min = 10;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
    ::SendMessageA(ctl, HEM_SETMAX, 0, reinterpret_cast<LPARAM>(&max));
    EXPECT_EQ(Shown(ctl), "100.00");
    ::SendMessageA(ctl, HEM_SETMIN, 0, reinterpret_cast<LPARAM>(&min));
    double got = 0;
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETMIN, 0, reinterpret_cast<LPARAM>(&got)), 1);
    EXPECT_EQ(got, 10);
    ::SendMessageA(ctl, HEM_SETMAX, 0, 0);
    ::SetFocus(ctl);
    Type(ctl, "250");
    ::SetFocus(other_);
    EXPECT_EQ(Shown(ctl), "250.00");
    EXPECT_EQ(Checks(), "");
}

TEST_F(HEditWindowTest, ClipboardKeys)
{
    HWND ctl = Create("%nd##0.00");
    double v = 42.5;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
    ::SetFocus(ctl);
    SetClipboardText(parent_, "nothing");
    PressKey(ctl, 'C', true);
    ::SendMessageA(ctl, WM_CHAR, 3, 1); // the character of Ctrl+C types nothing
    EXPECT_EQ(ClipboardText(parent_), "42.50");
    EXPECT_EQ(Shown(ctl), "42.50");
    SetClipboardText(parent_, "7");
    PressKey(ctl, 'V', true);
    ::SendMessageA(ctl, WM_CHAR, 0x16, 1);
    EXPECT_EQ(Shown(ctl), "7.00");
    PressKey(ctl, 'Z', true);
    EXPECT_EQ(Shown(ctl), "42.50");
    HWND secret = Create("%ss", HES_PASSWORD);
    ::SetWindowTextA(secret, "abc");
    ::SendMessageA(secret, HEM_SETSELEX, 0, MAKELPARAM(0, 3));
    SetClipboardText(parent_, "keep");
    EXPECT_EQ(::SendMessageA(secret, WM_COPY, 0, 0), 0);
    EXPECT_EQ(ClipboardText(parent_), "keep");
}

// An amount pasted with a real Ctrl+V into the bid field holding 7, all of
// it selected: a text that reads as one number in the field's regional
// layout takes the field's place whole; any other is refused with
// HEN_INVALID and the field keeps its 7, never a cut part of the paste.
TEST_F(HEditWindowTest, PastedAmountIsTakenWholeOrRefused)
{
    struct PasteCase
    {
        const char* name;
        Locale locale;
        const char* paste;
        const char* shown; // display form after the focus left
        double value;
        bool refused;
    };
    const PasteCase cases[] = {
        {"pt-BR own layout", kBrazil, "1.234,56", "1.234,560", 1234.56, false},
        {"pt-BR other layout", kBrazil, "1,234.56", "7,000", 7, true},
        // A point that groups no three digits reads as no amount (typed,
        // the same text stays on show unread): refused, never 12,5.
        {"pt-BR point key", kBrazil, "12.5", "7,000", 7, true},
        {"pt-BR two points", kBrazil, "1.2.3", "7,000", 7, true},
        {"pt-BR blank amid the digits", kBrazil, "1 234,56", "7,000", 7, true},
        {"pt-BR spreadsheet cell", kBrazil, " 1.234.567,8\r\n", "1.234.567,800", 1234567.8, false},
        {"pt-BR grouping behind the point", kBrazil, "1,234.567", "7,000", 7, true},
        {"pt-BR too many fraction digits", kBrazil, "1,2345", "7,000", 7, true},
        {"pt-BR currency symbol", kBrazil, "R$ 10,00", "7,000", 7, true},
        {"pt-BR negative", kBrazil, "-1.234,5", "-1.234,500", -1234.5, false},
        {"own layout", kDefault, "1,234.56", "1,234.560", 1234.56, false},
        {"other layout", kDefault, "1.234,56", "7.000", 7, true},
        {"two points", kDefault, "1.2.3", "7.000", 7, true},
        {"sign behind", kDefault, "1234-", "7.000", 7, true},
        {"only spaces", kDefault, "  ", "7.000", 7, true},
    };
    for (const PasteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLocale(c.locale);
        HWND ctl = Create(kBid);
        ASSERT_TRUE(ctl);
        ::SetFocus(ctl);
        ASSERT_EQ(::GetFocus(), ctl);
        test_support::KeyPress('7');
        test_support::KeyPress(VK_HOME);
        test_support::KeyPress(VK_END, {VK_SHIFT});
        test_support::Settle();
        const std::string before = Shown(ctl); // 7 and the required fraction zeros
        ASSERT_EQ(before.substr(0, 1), "7");
        const LRESULT selection = ::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0);
        ASSERT_EQ(selection, MAKELRESULT(0, before.size()));
        SetClipboardText(parent_, c.paste);
        g_codes.clear();
        test_support::KeyPress('V', {VK_CONTROL});
        test_support::Settle();
        if (c.refused)
        {
            EXPECT_EQ(Codes(), "INVALID ") << "refused with no change told";
            EXPECT_EQ(Shown(ctl), before);
            EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), selection) << "the selection stays";
        }
        else
        {
            EXPECT_EQ(Checks(), "");
        }
        ::SetFocus(other_);
        EXPECT_EQ(Shown(ctl), c.shown);
        double value = 0;
        ASSERT_NE(::SendMessageA(ctl, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(&value)), 0);
        EXPECT_NEAR(value, c.value, 1e-9 * (1 + std::fabs(c.value)));
        ::DestroyWindow(ctl);
    }
}

// Characters typed for real: each one a keyboard packet through the
// thread's queue to the focused control.
void TypeReal(const char* text)
{
    for (const char* p = text; *p; ++p)
    {
        INPUT in[2] = {};
        for (INPUT& i : in)
        {
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = static_cast<BYTE>(*p);
            i.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
        test_support::Settle();
    }
}

// The bid field holding 7, all of it selected, focused: where the user
// types or pastes a new amount.
HWND BidHoldingSevenSelected(HWND ctl)
{
    ::SetFocus(ctl);
    EXPECT_EQ(::GetFocus(), ctl);
    test_support::KeyPress('7');
    test_support::KeyPress(VK_HOME);
    test_support::KeyPress(VK_END, {VK_SHIFT});
    test_support::Settle();
    return ctl;
}

// A whole digit past the picture's nine is refused however it comes:
// typed (the text stays), pasted or set (the whole text refused with
// HEN_INVALID, the field keeps its 7), never moved into the fraction as a
// smaller amount. A typed decimal separator still moves on into the
// fraction.
TEST_F(HEditWindowTest, WholeDigitsPastThePictureAreRefused)
{
    enum How
    {
        kTyped,
        kPasted,
        kSet
    };
    struct Case
    {
        const char* name;
        Locale locale;
        How how;
        const char* input;
        const char* shown; // display form after the focus left
        double value;
        bool refused; // HEN_INVALID, the field as it was
    };
    const Case cases[] = {
        {"typed ten", kDefault, kTyped, "1234567890", "123,456,789.000", 123456789, false},
        {"typed twelve", kDefault, kTyped, "123456789012", "123,456,789.000", 123456789, false},
        {"typed nine and a fraction", kDefault, kTyped, "123456789.5", "123,456,789.500", 123456789.5, false},
        {"typed pt-BR twelve", kBrazil, kTyped, "123456789012", "123.456.789,000", 123456789, false},
        {"typed pt-BR nine and a fraction", kBrazil, kTyped, "123456789,25", "123.456.789,250", 123456789.25, false},
        {"pasted ten", kDefault, kPasted, "1234567890", "7.000", 7, true},
        {"pasted ten grouped", kDefault, kPasted, "1,234,567,890", "7.000", 7, true},
        {"pasted twelve", kDefault, kPasted, "123456789012", "7.000", 7, true},
        {"pasted ten with a fraction", kDefault, kPasted, "1234567890.5", "7.000", 7, true},
        {"pasted nine", kDefault, kPasted, "123456789", "123,456,789.000", 123456789, false},
        {"pasted pt-BR ten grouped", kBrazil, kPasted, "1.234.567.890", "7,000", 7, true},
        {"pasted pt-BR negative ten", kBrazil, kPasted, "-1.234.567.890,5", "7,000", 7, true},
        {"set ten", kDefault, kSet, "1234567890", "7.000", 7, true},
        {"set pt-BR ten grouped", kBrazil, kSet, "1.234.567.890,00", "7,000", 7, true},
        {"set nine", kDefault, kSet, "987654321", "987,654,321.000", 987654321, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLocale(c.locale);
        HWND ctl = BidHoldingSevenSelected(Create(kBid));
        ASSERT_TRUE(ctl);
        const std::string before = Shown(ctl);
        ASSERT_EQ(before.substr(0, 1), "7");
        g_codes.clear();
        if (c.how == kTyped)
            TypeReal(c.input);
        else if (c.how == kPasted)
        {
            SetClipboardText(parent_, c.input);
            test_support::KeyPress('V', {VK_CONTROL});
            test_support::Settle();
        }
        else
        {
            EXPECT_EQ(::SendMessageA(ctl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.input)), c.refused ? 0 : 1);
        }
        if (c.refused)
        {
            EXPECT_EQ(Codes(), "INVALID ");
            EXPECT_EQ(Shown(ctl), before) << "the field as it was";
        }
        else
        {
            EXPECT_EQ(Checks(), "");
        }
        ::SetFocus(other_);
        EXPECT_EQ(Shown(ctl), c.shown);
        double value = 0;
        ASSERT_NE(::SendMessageA(ctl, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(&value)), 0);
        EXPECT_NEAR(value, c.value, 1e-9 * (1 + std::fabs(c.value)));
        ::DestroyWindow(ctl);
    }
}

// A key the bid field refuses, typed for real over a selection or at the
// caret, changes nothing: the selected digits stay (the amount would be
// another), the selection stays, and the refusal is told with
// HEN_REFUSEDKEY alone. An accepted digit over the same selection still
// takes its place.
TEST_F(HEditWindowTest, ARefusedKeyChangesNothingAndIsTold)
{
    struct Case
    {
        const char* name;
        const char* selected; // the part selected ("" the caret at the end, nullptr all)
        const char* key;
        double value; // after the focus left
        bool refused;
    };
    const Case cases[] = {
        {"a letter over 34", "34", "x", 1234, true},       {"a letter over the whole text", nullptr, "a", 1234, true},
        {"a sign behind the digits", "", "-", 1234, true}, {"a fourth fraction digit", "", "5", 1234, true},
        {"a digit over 34", "34", "9", 129, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLocale(kBrazil);
        HWND ctl = Create(kBid);
        ASSERT_TRUE(ctl);
        ::SetFocus(ctl);
        TypeReal("1234,000");
        const std::string before = Shown(ctl);
        int start = 0, end = static_cast<int>(before.size());
        if (c.selected != nullptr)
        {
            const size_t at = *c.selected ? before.find(c.selected) : before.size();
            ASSERT_NE(at, std::string::npos) << before;
            start = static_cast<int>(at);
            end = start + static_cast<int>(std::strlen(c.selected));
        }
        ::SendMessageA(ctl, HEM_SETSELEX, 0, MAKELPARAM(start, end));
        const LRESULT selection = ::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0);
        g_codes.clear();
        TypeReal(c.key);
        if (c.refused)
        {
            EXPECT_EQ(Codes(), "REFUSEDKEY ");
            EXPECT_EQ(Shown(ctl), before) << "the field as it was";
            EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), selection) << "the selection stays";
        }
        else
            EXPECT_EQ(Checks(), "");
        ::SetFocus(other_);
        double value = 0;
        ASSERT_NE(::SendMessageA(ctl, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(&value)), 0);
        EXPECT_NEAR(value, c.value, 1e-9);
        ::DestroyWindow(ctl);
    }
}

// An amount written the way it is shown ("1.234,56") is typed whole: the
// group separator typed in the whole part stands where it was typed (no
// digit moves or goes; a BackSpace takes it back), with no digit in front
// of it or in the fraction it is refused; a blank is refused; the keypad's
// decimal key is the decimal point whatever character the keyboard layout
// gives it.
TEST_F(HEditWindowTest, TheGroupKeyStandsWhereTypedAndTheKeypadDecimalIsThePoint)
{
    struct Case
    {
        const char* name;
        Locale locale;
        double start;      // focused: all of it selected
        const char* moves; // then: H Home, E End, R Right
        const char* keys;  // '|' the keypad's decimal key, '<' BackSpace
        const char* text;  // the edit text after
        int selStart, selEnd;
        const char* codes; // the notifications (nullptr: not looked at)
    };
    const Case cases[] = {
        {"typed as shown", kBrazil, 7, "", "1.234,56", "1.234,560", 8, 8, nullptr},
        {"the group key after the first digit", kBrazil, 1234, "HR", ".", "1.234,000", 2, 2, "UPDATE CHANGE "},
        {"the group key over the whole text", kBrazil, 1234, "", ".", "1234,000", 0, 8, "REFUSEDKEY "},
        {"the group key taken back", kBrazil, 7, "", "1.2<<.250,00", "1.250,000", 8, 8, nullptr},
        {"a blank", kBrazil, 7, "", "1 2", "12,000", 2, 2, nullptr},
        {"the group key in the fraction", kBrazil, 1234, "E", ".", "1234,000", 8, 8, "REFUSEDKEY "},
        {"the keypad's decimal key", kBrazil, 7, "", "12|5", "12,500", 4, 4, nullptr},
        {"the keypad's decimal key, defaults", kDefault, 7, "", "12|5", "12.500", 4, 4, nullptr},
        {"typed as shown, defaults", kDefault, 7, "", "1,234.5", "1,234.500", 7, 7, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLocale(c.locale);
        HWND ctl = Create(kBid);
        ASSERT_TRUE(ctl);
        ::SendMessageA(ctl, HEM_SETVALUE, sizeof c.start, reinterpret_cast<LPARAM>(&c.start));
        ::SetFocus(ctl);
        for (const char* m = c.moves; *m; ++m)
            test_support::KeyPress(*m == 'H' ? VK_HOME : *m == 'E' ? VK_END : VK_RIGHT);
        test_support::Settle();
        g_codes.clear();
        for (const char* k = c.keys; *k; ++k)
        {
            if (*k == '|' || *k == '<')
            {
                test_support::KeyPress(*k == '|' ? VK_DECIMAL : VK_BACK);
                test_support::Settle();
            }
            else
            {
                TypeReal(std::string(1, *k).c_str());
            }
        }
        EXPECT_EQ(Shown(ctl), c.text);
        EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), MAKELRESULT(c.selStart, c.selEnd));
        if (c.codes != nullptr)
        {
            EXPECT_EQ(Codes(), c.codes);
        }
        ::DestroyWindow(ctl);
    }
}

// A read or a focus change the user did not edit with changes nothing
// shown: the amount as typed (group marks or none), its caret and its value
// stay through the dialog's read, a message box over the field, a Tab away
// and back, and a click elsewhere and back ("1.230,01" came back as
// "1230,01", all selected).
TEST_F(HEditWindowTest, AFocusRoundTripKeepsTheTypedTextCaretAndValue)
{
    struct Case
    {
        const char* name;
        Locale locale;
        const char* typed;
        const char* text; // the edit text after typing, then two Lefts
        double value;
    };
    const Case cases[] = {
        {"with group marks", kBrazil, "1.230,01", "1.230,010", 1230.01},
        {"without group marks", kBrazil, "1230,01", "1230,010", 1230.01},
        {"with group marks, defaults", kDefault, "1,230.01", "1,230.010", 1230.01},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLocale(c.locale);
        HWND dlg =
            ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(900), parent_, PlainDialogProc, 0);
        ASSERT_TRUE(dlg);
        HWND ctl = ::GetDlgItem(dlg, 1015);
        HWND edit = ::GetDlgItem(dlg, 1016);
        ::ShowWindow(dlg, SW_SHOW);
        ::SetForegroundWindow(dlg);
        const auto settle = [dlg] {
            test_support::SettlePreTranslated([dlg](MSG& msg) { return ::IsDialogMessageA(dlg, &msg) != FALSE; });
        };
        const double seven = 7;
        ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&seven));
        ::SetFocus(ctl);
        settle();
        ASSERT_EQ(::GetFocus(), ctl);
        TypeReal(c.typed);
        test_support::KeyPress(VK_LEFT);
        test_support::KeyPress(VK_LEFT);
        settle();
        ASSERT_EQ(Shown(ctl), c.text);
        const LRESULT selection = ::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0);
        const auto value = [ctl] {
            double v = 0;
            ::SendMessageA(ctl, HEM_GETVALUE, sizeof v, reinterpret_cast<LPARAM>(&v));
            return v;
        };
        EXPECT_DOUBLE_EQ(value(), c.value);

        {
            SCOPED_TRACE("the dialog's read (a commit and a refresh)");
            EXPECT_EQ(::SendMessageA(ctl, HEM_COMMIT, 1, 1), 0);
            EXPECT_EQ(Shown(ctl), c.text);
            EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), selection);
            EXPECT_DOUBLE_EQ(value(), c.value);
        }
        {
            SCOPED_TRACE("a message box over the field");
            test_support::DialogResponder cancel("Pergunta", IDCANCEL);
            EXPECT_EQ(::MessageBoxA(dlg, "Confirma?", "Pergunta", MB_OKCANCEL), IDCANCEL);
            // The dialog, active again, gives the focus back to its field.
            ASSERT_TRUE(test_support::PumpUntil([ctl] { return ::GetFocus() == ctl; }));
            settle();
            EXPECT_EQ(Shown(ctl), c.text);
            EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), selection);
            EXPECT_DOUBLE_EQ(value(), c.value);
        }
        {
            SCOPED_TRACE("Tab away and back");
            test_support::KeyPress(VK_TAB);
            settle();
            ASSERT_EQ(::GetFocus(), edit);
            test_support::KeyPress(VK_TAB, {VK_SHIFT});
            settle();
            ASSERT_EQ(::GetFocus(), ctl);
            EXPECT_EQ(Shown(ctl), c.text);
            EXPECT_DOUBLE_EQ(value(), c.value);
        }
        {
            SCOPED_TRACE("a click elsewhere and back");
            test_support::ClickClient(edit, {5, 5});
            settle();
            ASSERT_EQ(::GetFocus(), edit);
            RECT rc;
            ::GetClientRect(ctl, &rc);
            test_support::ClickClient(ctl, {rc.right - 2, rc.bottom / 2});
            settle();
            ASSERT_EQ(::GetFocus(), ctl);
            EXPECT_EQ(Shown(ctl), c.text);
            EXPECT_DOUBLE_EQ(value(), c.value);
        }
        ::DestroyWindow(dlg);
    }
}

// The texts a control draws when it paints into a metafile (WM_PRINTCLIENT).
std::vector<std::string> DrawnTexts(HWND ctl)
{
    HDC screen = ::GetDC(nullptr);
    HDC meta = ::CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    ::ReleaseDC(nullptr, screen);
    ::SendMessageA(ctl, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(meta), PRF_CLIENT);
    return test_support::CloseAndReadTexts(meta);
}

// A read-only amount never shows its edit form: clicked (focused) in a
// field narrower than it, it keeps drawing its display form fitted (its
// edit form, right-aligned, lost its first digits off the left edge), with
// no caret; no key changes it; Ctrl+C copies the whole display text.
TEST_F(HEditWindowTest, AReadOnlyAmountFocusedKeepsItsFittedFormAndCopiesWhole)
{
    UseLocale(kBrazil);
    HWND ctl = Create(kBid, HES_RIGHT | HES_BORDER3D | HES_EDITRIGHT | HES_READONLY, 60);
    ASSERT_TRUE(ctl);
    const double amount = 1234567.125;
    ::SendMessageA(ctl, HEM_SETVALUE, sizeof amount, reinterpret_cast<LPARAM>(&amount));
    const std::string whole = Shown(ctl);
    ASSERT_EQ(whole, "1.234.567,125");
    const std::vector<std::string> unfocused = DrawnTexts(ctl);
    test_support::ClickClient(ctl, {30, 12});
    ASSERT_EQ(::GetFocus(), ctl);
    EXPECT_EQ(Shown(ctl), whole) << "the display form, not the edit form";
    EXPECT_EQ(DrawnTexts(ctl), unfocused) << "drawn fitted, as without the focus";
    for (WORD key : {WORD(VK_HOME), WORD('5'), WORD(VK_DELETE), WORD(VK_BACK), WORD(VK_END)})
        test_support::KeyPress(key);
    test_support::KeyPress(VK_LEFT, {VK_SHIFT});
    test_support::Settle();
    EXPECT_EQ(Shown(ctl), whole);
    SetClipboardText(parent_, "nothing");
    test_support::KeyPress('C', {VK_CONTROL});
    test_support::Settle();
    EXPECT_EQ(ClipboardText(parent_), whole);
    EXPECT_EQ(Shown(ctl), whole) << "the character of Ctrl+C types nothing";
    ::DestroyWindow(ctl);
}

// An amount shown in a field narrower than its text is never drawn as a
// shorter number (right-aligned, it lost its leading digits: a number a
// thousand times smaller): as the field narrows, every whole digit stays
// and an ellipsis says the fraction is cut, or "#" marks fill the field;
// what is drawn fits the field. Edited (focused), the text is whole.
TEST_F(HEditWindowTest, AnAmountWiderThanItsFieldIsNeverDrawnShorter)
{
    UseLocale(kBrazil);
    HWND ctl = Create(kBid);
    ASSERT_TRUE(ctl);
    const double amount = 123456789.125;
    ASSERT_NE(::SendMessageA(ctl, HEM_SETVALUE, sizeof amount, reinterpret_cast<LPARAM>(&amount)), 0);
    const std::string whole = Shown(ctl);
    ASSERT_EQ(whole, "123.456.789,125");
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(ctl, WM_GETFONT, 0, 0));
    HDC dc = ::GetDC(ctl);
    HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
    test_support::AmountFitTally tally(whole);
    for (int width = 200; width >= 20; width -= 6)
    {
        SCOPED_TRACE(width);
        ::SetWindowPos(ctl, nullptr, 0, 0, width, 24, SWP_NOMOVE | SWP_NOZORDER);
        const std::vector<std::string> texts = DrawnTexts(ctl);
        ASSERT_EQ(texts.size(), 1u);
        const std::string& text = texts[0];
        RECT client;
        ::GetClientRect(ctl, &client);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        EXPECT_LE(size.cx, client.right) << "drawn whole inside the field: " << text;
        tally.Add(text);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(ctl, dc);
    EXPECT_GT(tally.Cut(), 0);
    EXPECT_GT(tally.Marks(), 0);
    ::SetFocus(ctl);
    // Drawn once, and once more over the selection.
    const std::vector<std::string> edited = DrawnTexts(ctl);
    ASSERT_FALSE(edited.empty());
    for (const std::string& text : edited)
        EXPECT_EQ(text, Shown(ctl)) << "edited, the text is whole";
    ::DestroyWindow(ctl);
}

// A negative amount selected whole (End then Shift+Home, or Home then
// Shift+End) and cleared by Delete or Backspace leaves no sign behind, so
// the "-" typed next makes the new amount negative.
TEST_F(HEditWindowTest, ClearedNegativeAmountKeepsNoSign)
{
    for (WORD key : {WORD(VK_DELETE), WORD(VK_BACK)})
    {
        SCOPED_TRACE(key == VK_DELETE ? "Delete" : "Backspace");
        HWND ctl = Create(kBid);
        ::SetFocus(ctl);
        TypeReal("-1234");
        test_support::KeyPress(VK_END);
        test_support::KeyPress(VK_HOME, {VK_SHIFT});
        test_support::KeyPress(key);
        test_support::Settle();
        EXPECT_EQ(Shown(ctl).find('-'), std::string::npos) << Shown(ctl);
        TypeReal("-12");
        ::SetFocus(other_);
        EXPECT_EQ(Shown(ctl), "-12.000");
        ::DestroyWindow(ctl);
    }
}

// A date pasted in another order is refused whole: the field keeps its
// date, never a cut or shifted one.
TEST_F(HEditWindowTest, RefusedDatePasteLeavesTheFieldAsItWas)
{
    UseLocale(kBrazil);
    HWND ctl = Create("%dd");
    ::SetFocus(ctl);
    TypeReal("16122026");
    ::SetFocus(other_);
    ASSERT_EQ(Shown(ctl), "16/12/2026");
    ::SetFocus(ctl);
    const std::string before = Shown(ctl);
    for (const char* paste : {"2024-02-29", "2024/02/29", "29 de fevereiro"})
    {
        SCOPED_TRACE(paste);
        SetClipboardText(parent_, paste);
        g_codes.clear();
        test_support::KeyPress('V', {VK_CONTROL});
        test_support::Settle();
        EXPECT_EQ(Codes(), "INVALID ");
        EXPECT_EQ(Shown(ctl), before);
    }
    SetClipboardText(parent_, "29/02/2024");
    test_support::KeyPress('V', {VK_CONTROL});
    test_support::Settle();
    ::SetFocus(other_);
    EXPECT_EQ(Shown(ctl), "29/02/2024");
}

// A typed date the written rule corrects (a year past 2200 read as its
// first two digits after 1900, a day past the month's end) is what the
// field then holds and shows, however the entry is committed and whatever
// it held before; the parent is told with HEN_INVALID.
TEST_F(HEditWindowTest, ACorrectedDateShowsWhatItHolds)
{
    enum Commit
    {
        kFocusLeaves,
        kReadThenFocusLeaves,
        kF2,
        kCommitMessage
    };
    struct Case
    {
        const char* name;
        const char* before; // typed and committed first, or "" for an empty field
        const char* typed;
        Commit commit;
        short year, month, day;
        const char* shown;
    };
    const Case cases[] = {
        {"year 2500, focus leaves", "", "01012500", kFocusLeaves, 1925, 1, 1, "01/01/1925"},
        {"year 2500, value read", "", "01012500", kReadThenFocusLeaves, 1925, 1, 1, "01/01/1925"},
        {"31 February, value read", "", "31022026", kReadThenFocusLeaves, 2026, 2, 28, "28/02/2026"},
        {"31 February over the same date", "28022026", "31022026", kReadThenFocusLeaves, 2026, 2, 28, "28/02/2026"},
        {"31 February over another date", "16122026", "31022026", kFocusLeaves, 2026, 2, 28, "28/02/2026"},
        {"31 February, F2", "16122026", "31022026", kF2, 2026, 2, 28, "28/02/2026"},
        {"year 2500, commit message", "16122026", "01012500", kCommitMessage, 1925, 1, 1, "01/01/1925"},
    };
    UseLocale(kBrazil);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND ctl = Create("%dd", HES_BORDER3D);
        ::SetFocus(ctl);
        if (*c.before)
        {
            TypeReal(c.before);
            ::SetFocus(other_);
            ::SetFocus(ctl);
        }
        g_codes.clear();
        TypeReal(c.typed);
        short value[3] = {};
        switch (c.commit)
        {
        case kFocusLeaves:
            ::SetFocus(other_);
            break;
        case kReadThenFocusLeaves:
        {
            // The read gives no value yet and changes nothing; the entry
            // ending corrects it.
            const std::string typed = Shown(ctl);
            EXPECT_EQ(::SendMessageA(ctl, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(value)), 0);
            EXPECT_EQ(Shown(ctl), typed);
            EXPECT_EQ(Checks(), "");
            ::SetFocus(other_);
            ::SetFocus(ctl);
            break;
        }
        case kF2:
            test_support::KeyPress(VK_F2);
            test_support::Settle();
            break;
        case kCommitMessage:
            ::SendMessageA(ctl, HEM_COMMIT, 1, 0);
            break;
        }
        EXPECT_EQ(Checks(), "INVALID") << "the parent is told of the correction";
        EXPECT_EQ(Shown(ctl), c.shown);
        EXPECT_EQ(::SendMessageA(ctl, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(value)), 6);
        EXPECT_EQ(value[0], c.year);
        EXPECT_EQ(value[1], c.month);
        EXPECT_EQ(value[2], c.day);
        ::SetFocus(other_);
        EXPECT_EQ(Shown(ctl), c.shown) << "and once the focus has left";
        ::DestroyWindow(ctl);
    }
}

// A program reading the value while the user types (a dialog enabling OK on
// every change) changes nothing: the same real keys, with the value read
// after each and without, show the same texts key by key and leave the same
// value and text once the entry ends. The read gives the value of a whole
// text within the range, else nothing yet.
TEST_F(HEditWindowTest, AReadWhileTheUserTypesChangesNothing)
{
    struct Case
    {
        const char* name;
        const char* format;
        const char* before;      // typed and committed first
        const char* typed;       // after Home
        double minimum, maximum; // a range when minimum < maximum
        const char* ended;       // shown once the focus has left
    };
    const Case cases[] = {
        {"a date over 01/01/1925", "%dd", "01011925", "16122026", 0, 0, "16/12/2026"},
        {"29 February of a leap year", "%dd", "01011925", "29022024", 0, 0, "29/02/2024"},
        {"the last day of 2099", "%dd", "01011925", "31122099", 0, 0, "31/12/2099"},
        {"a corrected date, corrected once it ends", "%dd", "01011925", "31022026", 0, 0, "28/02/2026"},
        {"an amount of 10 to 100", "%nd##0.00", "", "50", 10, 100, "50,00"},
        {"an amount above the range, taken at its end", "%nd##0.00", "", "500", 10, 100, "100,00"},
    };
    UseLocale(kBrazil);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown[2];
        std::string ended[2];
        std::vector<char> value[2];
        for (int nReads = 0; nReads < 2; ++nReads)
        {
            HWND ctl = Create(c.format, HES_BORDER3D);
            if (c.minimum < c.maximum)
            {
                double minimum = c.minimum, maximum = c.maximum;
                ::SendMessageA(ctl, HEM_SETMIN, 0, reinterpret_cast<LPARAM>(&minimum));
                ::SendMessageA(ctl, HEM_SETMAX, 0, reinterpret_cast<LPARAM>(&maximum));
            }
            ::SetFocus(ctl);
            if (*c.before)
            {
                TypeReal(c.before);
                ::SetFocus(other_);
                ::SetFocus(ctl);
            }
            test_support::KeyPress(VK_HOME);
            test_support::Settle();
            for (const char* p = c.typed; *p; ++p)
            {
                const char key[2] = {*p, 0};
                TypeReal(key);
                if (nReads)
                {
                    char read[64] = {};
                    const std::string before = Shown(ctl);
                    ::SendMessageA(ctl, HEM_GETVALUE, sizeof read, reinterpret_cast<LPARAM>(read));
                    ::SendMessageA(ctl, HEM_GETMODIFY, 0, 0);
                    EXPECT_EQ(Shown(ctl), before) << "the read at key " << (p - c.typed);
                }
                shown[nReads].push_back(Shown(ctl));
            }
            ::SetFocus(other_);
            ended[nReads] = Shown(ctl);
            const int nSize = static_cast<int>(::SendMessageA(ctl, HEM_GETVALUESIZE, 0, 0));
            value[nReads].assign(static_cast<size_t>(nSize > 0 ? nSize : 1), 0);
            ::SendMessageA(ctl, HEM_GETVALUE, static_cast<WPARAM>(value[nReads].size()),
                           reinterpret_cast<LPARAM>(value[nReads].data()));
            ::DestroyWindow(ctl);
        }
        EXPECT_EQ(shown[1], shown[0]) << "key by key, with the reads and without";
        EXPECT_EQ(ended[0], c.ended);
        EXPECT_EQ(ended[1], c.ended);
        EXPECT_EQ(value[1], value[0]);
    }
}

// The value read while the user types: a whole date gives it, half a date,
// a date the rule would correct and a number out of the range give none yet.
TEST_F(HEditWindowTest, AReadWhileTheUserTypesGivesOnlyAWholeValue)
{
    UseLocale(kBrazil);
    HWND date = Create("%dd", HES_BORDER3D);
    ::SetFocus(date);
    TypeReal("01011925");
    ::SetFocus(other_);
    ::SetFocus(date);
    test_support::KeyPress(VK_HOME);
    test_support::Settle();
    short value[3] = {};
    TypeReal("1612");
    EXPECT_EQ(::SendMessageA(date, HEM_GETMODIFY, 0, 0), 1) << "16/12/1925 is another date";
    EXPECT_EQ(::SendMessageA(date, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(value)), 6);
    EXPECT_EQ(value[0], 1925);
    EXPECT_EQ(value[1], 12);
    EXPECT_EQ(value[2], 16);
    TypeReal("2");
    EXPECT_EQ(::SendMessageA(date, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(value)), 0)
        << "the year 2925 is corrected only when the entry ends";
    EXPECT_EQ(Shown(date), "16/12/2925");
    TypeReal("026");
    EXPECT_EQ(::SendMessageA(date, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(value)), 6);
    EXPECT_EQ(value[0], 2026);
    EXPECT_EQ(Checks(), "") << "a read tells nothing";

    HWND amount = Create("%nd##0.00", HES_BORDER3D);
    double minimum = 10, maximum = 100, got = 0;
    ::SendMessageA(amount, HEM_SETMIN, 0, reinterpret_cast<LPARAM>(&minimum));
    ::SendMessageA(amount, HEM_SETMAX, 0, reinterpret_cast<LPARAM>(&maximum));
    ::SetFocus(amount);
    TypeReal("5");
    EXPECT_EQ(::SendMessageA(amount, HEM_GETVALUE, sizeof got, reinterpret_cast<LPARAM>(&got)), 0)
        << "5 is below the range";
    TypeReal("0");
    EXPECT_EQ(::SendMessageA(amount, HEM_GETVALUE, sizeof got, reinterpret_cast<LPARAM>(&got)), 8);
    EXPECT_EQ(got, 50);
    EXPECT_EQ(Checks(), "");
    ::SetFocus(other_);
    EXPECT_EQ(::SendMessageA(amount, HEM_GETVALUE, sizeof got, reinterpret_cast<LPARAM>(&got)), 8);
    EXPECT_EQ(got, 50);
}

// An empty date field is edited in its mask with blanks, so that a date can
// be typed or pasted into it; a date whose digits were all deleted is empty
// again, never a zero date corrected into 01/01/2000.
TEST_F(HEditWindowTest, AnEmptyDateFieldTakesADateAndADeletedDateIsEmpty)
{
    UseLocale(kBrazil);
    HWND ctl = Create("%dd", HES_BORDER3D);
    ::SendMessageA(ctl, HEM_SETVALUE, 0, 0);
    ::SetFocus(ctl);
    EXPECT_EQ(Shown(ctl), "  /  /    ");
    TypeReal("16122026");
    EXPECT_EQ(Shown(ctl), "16/12/2026");
    ::SetFocus(other_);
    EXPECT_EQ(Shown(ctl), "16/12/2026");
    EXPECT_EQ(::SendMessageA(ctl, HEM_ISEMPTY, 0, 0), 0);

    ::SetFocus(ctl);
    test_support::KeyPress(VK_DELETE);
    test_support::Settle();
    EXPECT_EQ(Shown(ctl), "  /  /    ");
    g_codes.clear();
    ::SetFocus(other_);
    EXPECT_EQ(Shown(ctl), "");
    EXPECT_EQ(::SendMessageA(ctl, HEM_ISEMPTY, 0, 0), 1);
    EXPECT_EQ(Checks(), "") << "nothing typed is no invalid date";

    ::SetFocus(ctl);
    SetClipboardText(parent_, "29/02/2024");
    test_support::KeyPress('V', {VK_CONTROL});
    test_support::Settle();
    ::SetFocus(other_);
    EXPECT_EQ(Shown(ctl), "29/02/2024");
}

// A refused paste is no edit: Ctrl+Z after it and some typing undoes the
// typing, back to the amount the field held.
TEST_F(HEditWindowTest, RefusedPasteDoesNotTakeTheUndo)
{
    UseLocale(kBrazil);
    HWND ctl = Create(kBid);
    const double seven7 = 7;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&seven7));
    ::SetFocus(ctl);
    const std::string seven = Shown(ctl);
    SetClipboardText(parent_, "1,234.56");
    test_support::KeyPress('V', {VK_CONTROL});
    test_support::Settle();
    ASSERT_EQ(Shown(ctl), seven) << "refused";
    TypeReal("123");
    ASSERT_NE(Shown(ctl), seven);
    test_support::KeyPress('Z', {VK_CONTROL});
    test_support::Settle();
    EXPECT_EQ(Shown(ctl), seven);
    ::SetFocus(other_);
    EXPECT_EQ(Shown(ctl), "7,000");
}

// Undo gives back the text shown before the user's change: a text the
// program set that the field does not read as an amount (shown as set) comes
// back as it was shown, never as the value held under it (a zero, the
// range's end). Typed by the user, the same steps give back what the field
// showed before the entry.
// The change: Home, then 9 (a Delete where the digit finds no room).
TEST_F(HEditWindowTest, UndoGivesBackTheTextShownBeforeTheChange)
{
    struct Case
    {
        const char* name;
        Locale locale;
        const char* set; // by the program; null: typed by the user
        double minimum, maximum;
        const char* undone; // null: what the field showed before the entry
    };
    const Case cases[] = {
        {"Brazilian settings", kBrazil, "12.50", 0, 0, "12.50"},
        {"Brazilian settings, a range of 100 to 200", kBrazil, "12.50", 100, 200, "12.50"},
        {"English settings", kDefault, "1.234,56", 0, 0, "1.234,56"},
        {"typed by the user", kBrazil, nullptr, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLocale(c.locale);
        HWND ctl = Create("%nd###,##0.00", HES_BORDER3D);
        if (c.minimum < c.maximum)
        {
            double minimum = c.minimum, maximum = c.maximum;
            ::SendMessageA(ctl, HEM_SETMIN, 0, reinterpret_cast<LPARAM>(&minimum));
            ::SendMessageA(ctl, HEM_SETMAX, 0, reinterpret_cast<LPARAM>(&maximum));
        }
        if (c.set != nullptr)
        {
            ::SetWindowTextA(ctl, c.set);
            ASSERT_EQ(c.set, Shown(ctl)) << "shown as set";
            ::SetFocus(ctl);
        }
        std::string entered;
        if (c.set == nullptr)
        {
            ::SetFocus(ctl);
            entered = Shown(ctl);
            TypeReal("12");
        }
        test_support::KeyPress(VK_HOME);
        test_support::Settle();
        const std::string before = Shown(ctl);
        TypeReal("9");
        if (before == Shown(ctl))
        {
            // No room for the digit: the change is a Delete.
            test_support::KeyPress(VK_DELETE);
            test_support::Settle();
        }
        ASSERT_NE(before, Shown(ctl)) << "the key went in";
        test_support::KeyPress('Z', {VK_CONTROL});
        test_support::Settle();
        EXPECT_EQ(c.undone != nullptr ? std::string(c.undone) : entered, Shown(ctl));
        ::DestroyWindow(ctl);
    }
}

// Undo after any key gives back the text shown before it, generated: a text
// the program set (an amount in either layout, or none), the caret at either
// end, one key (a digit, a separator, a sign, Backspace or Delete), Ctrl+Z.
// The seed and case are printed.
TEST_F(HEditWindowTest, UndoAfterAGeneratedKeyGivesBackTheTextShownBefore)
{
    constexpr unsigned kSeed = 2251;
    std::mt19937 rng(kSeed);
    const std::string alphabet = "0123456789.,-";
    int nUndone = 0;
    for (int nCase = 0; nCase < 40; ++nCase)
    {
        const bool brazil = rng() % 2 == 0;
        std::string set;
        for (int i = 1 + static_cast<int>(rng() % 8); i > 0; --i)
            set += alphabet[rng() % alphabet.size()];
        const WORD vkWhere = rng() % 2 ? VK_HOME : VK_END;
        const int nKey = static_cast<int>(rng() % (alphabet.size() + 2));
        SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", case " << nCase << (brazil ? ", Brazilian" : "")
                                          << ", set \"" << set << "\", key " << nKey);
        UseLocale(brazil ? kBrazil : kDefault);
        HWND ctl = Create("%nd###,##0.00", HES_BORDER3D);
        ::SetWindowTextA(ctl, set.c_str());
        ::SetFocus(ctl);
        test_support::KeyPress(vkWhere);
        test_support::Settle();
        const std::string before = Shown(ctl);
        if (nKey < static_cast<int>(alphabet.size()))
            TypeReal(std::string(1, alphabet[static_cast<size_t>(nKey)]).c_str());
        else
        {
            test_support::KeyPress(nKey == static_cast<int>(alphabet.size()) ? VK_BACK : VK_DELETE);
            test_support::Settle();
        }
        if (Shown(ctl) != before)
        {
            ++nUndone;
            test_support::KeyPress('Z', {VK_CONTROL});
            test_support::Settle();
            EXPECT_EQ(before, Shown(ctl));
        }
        ::DestroyWindow(ctl);
    }
    EXPECT_GT(nUndone, 10);
}

TEST_F(HEditWindowTest, TextWithoutAutoScrollStopsAtTheEdge)
{
    HWND ctl = Create("%ss", 0, 60);
    ::SetFocus(ctl);
    Type(ctl, "WWWWWWWWWWWWWWWWWWWW");
    std::string shown = Shown(ctl);
    EXPECT_GT(shown.size(), 0u);
    EXPECT_LT(shown.size(), 20u);
    HWND scrolled = Create("%ss", HES_AUTOHSCROLL, 60);
    ::SetFocus(scrolled);
    Type(scrolled, "WWWWWWWWWWWWWWWWWWWW");
    EXPECT_EQ(Shown(scrolled).size(), 20u);
    EXPECT_GT(::SendMessageA(scrolled, HEM_GETFIRSTVISIBLE, 0, 0), 0);
}

TEST_F(HEditWindowTest, ClockFollowsTheCurrentTime)
{
    HWND ctl = Create("%kT", 0);
    ::SendMessageA(ctl, WM_TIMER, 1, 0);
    long long value = 0;
    ASSERT_EQ(::SendMessageA(ctl, HEM_GETVALUE, 8, reinterpret_cast<LPARAM>(&value)), 8);
    long long now = static_cast<long long>(_time64(nullptr));
    EXPECT_LE(std::llabs(value - now), 61);
}

// Counts pixels of a colour family in a control painted into a memory DC.
struct Pixels
{
    int red = 0, blue = 0, dark = 0;
};

Pixels PaintAndCount(HWND ctl)
{
    RECT rc;
    ::GetClientRect(ctl, &rc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = rc.right;
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::SendMessageA(ctl, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
    Pixels p;
    const DWORD* px = static_cast<const DWORD*>(bits);
    for (int i = 0; i < rc.right * rc.bottom; ++i)
    {
        int r = (px[i] >> 16) & 0xFF, g = (px[i] >> 8) & 0xFF, b = px[i] & 0xFF;
        if (r > 160 && g < 90 && b < 90)
            ++p.red;
        if (b > 160 && r < 90 && g < 90)
            ++p.blue;
        if (r < 90 && g < 90 && b < 90)
            ++p.dark;
    }
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    return p;
}

// Sends WM_ERASEBKGND with a small memory DC filled with start; the colour
// at (1, 1) afterwards and the message's result.
COLORREF ErasedColour(HWND ctl, COLORREF start, LRESULT* result = nullptr)
{
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 8, 8);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    RECT all = {0, 0, 8, 8};
    HBRUSH fill = ::CreateSolidBrush(start);
    ::FillRect(mem, &all, fill);
    ::DeleteObject(fill);
    LRESULT r = ::SendMessageA(ctl, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
    if (result)
        *result = r;
    COLORREF c = ::GetPixel(mem, 1, 1);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    return c;
}

TEST_F(HEditWindowTest, SectionColoursArePainted)
{
    HWND ctl = Create("%nd##0.00;[Red]-##0.00", HES_RIGHT);
    double v = -5;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
    Pixels negative = PaintAndCount(ctl);
    EXPECT_GT(negative.red, 5);
    EXPECT_EQ(negative.dark, 0);
    v = 5;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
    Pixels positive = PaintAndCount(ctl);
    EXPECT_EQ(positive.red, 0);
    EXPECT_GT(positive.dark, 5);

    UseLocale(kBrazil);
    HWND date = Create("%dd[Blue]dd/mm/yyyy", 0);
    short ymd[3] = {2024, 2, 29};
    ::SendMessageA(date, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(ymd));
    EXPECT_EQ(Shown(date), "29/02/2024");
    Pixels d = PaintAndCount(date);
    EXPECT_GT(d.blue, 5);
    EXPECT_EQ(d.dark, 0);
}

} // namespace

namespace {

TEST_F(HEditWindowTest, MouseFocusesSelectsAndPicksWords)
{
    HWND ctl = Create("%ss", 0);
    ::SetWindowTextA(ctl, "hello world");
    RECT r;
    ::SendMessageA(ctl, HEM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    // The first click only takes the focus, which selects everything.
    ::SendMessageA(ctl, WM_LBUTTONDOWN, 0, MAKELPARAM(r.left + 1, r.top + 2));
    ::SendMessageA(ctl, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 1, r.top + 2));
    EXPECT_EQ(::GetFocus(), ctl);
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), MAKELONG(0, 11));
    ::SendMessageA(ctl, WM_LBUTTONDOWN, 0, MAKELPARAM(r.left, r.top + 2));
    ::SendMessageA(ctl, WM_LBUTTONUP, 0, MAKELPARAM(r.left, r.top + 2));
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), MAKELONG(0, 0));
    g_codes.clear();
    ::SendMessageA(ctl, WM_LBUTTONDBLCLK, 0, MAKELPARAM(r.left + 2, r.top + 2));
    ::SendMessageA(ctl, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 2, r.top + 2));
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), MAKELONG(0, 6)); // the word and its space
    ASSERT_FALSE(g_codes.empty());
    EXPECT_EQ(g_codes.back(), HEN_DBLCLK);
    // Shift+click extends from the anchor.
    ::SendMessageA(ctl, WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(r.right - 1, r.top + 2));
    ::SendMessageA(ctl, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(LOWORD(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0)), 0);
    EXPECT_EQ(HIWORD(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0)), 11);
}

TEST_F(HEditWindowTest, RightAlignedScrollsBackToEarlierCharacters)
{
    HWND ctl = Create("%ss", HES_RIGHT | HES_AUTOHSCROLL, 60);
    ::SetWindowTextA(ctl, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETFIRSTVISIBLE, 0, 0), 0); // the last characters show
    g_codes.clear();
    ::UpdateWindow(ctl);
    ::SendMessageA(ctl, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETFIRSTVISIBLE, 0, 0), 1);
    ASSERT_FALSE(g_codes.empty());
    EXPECT_EQ(g_codes.back(), EN_HSCROLL);
    // The text moved right: what is left to paint is the strip at the left.
    RECT r, update = {};
    ::SendMessageA(ctl, HEM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    ASSERT_TRUE(::GetUpdateRect(ctl, &update, FALSE));
    EXPECT_EQ(update.left, r.left);
    EXPECT_LT(update.right, r.right);
    ::SendMessageA(ctl, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETFIRSTVISIBLE, 0, 0), 0);
}

TEST_F(HEditWindowTest, ReadOnlyRefusesChanges)
{
    HWND ctl = Create("%nd##0.00", HES_READONLY);
    double v = 12.5;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
    ::SetFocus(ctl);
    Type(ctl, "9{DEL}");
    EXPECT_EQ(::SendMessageA(ctl, WM_CUT, 0, 0), 0);
    EXPECT_EQ(Shown(ctl), "12.50");
    EXPECT_EQ(::SendMessageA(ctl, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

const char* kChildVariable = "HEDIT_REGISTRATION_CHILD";

// Runs in a fresh process: nothing registered yet there.
TEST(HEditRegistrationChild, EitherFailureIsReported)
{
    char flag[4] = {};
    if (!::GetEnvironmentVariableA(kChildVariable, flag, sizeof flag))
        GTEST_SKIP() << "runs as a child process";
    HINSTANCE inst = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = inst;
    wc.style = CS_GLOBALCLASS;
    wc.lpszClassName = "HEdit"; // the name is taken
    ASSERT_TRUE(::RegisterClassA(&wc));
    EXPECT_EQ(RegisterHEditClasses(), 0u);
    WNDCLASSA info;
    EXPECT_FALSE(::GetClassInfoA(inst, "HEdit_SS", &info)) << "nothing may stay half registered";
    ::UnregisterClassA("HEdit", inst);
    EXPECT_NE(RegisterHEditClasses(), 0u); // a later call can succeed
    EXPECT_TRUE(::GetClassInfoA(inst, "HEdit_SS", &info));
}

TEST(HEditRegistrationTest, FailedRegistrationIsReportedToTheCaller)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string cmd = std::string("\"") + path + "\" --gtest_filter=HEditRegistrationChild.*";
    ::SetEnvironmentVariableA(kChildVariable, "1");
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    BOOL started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableA(kChildVariable, nullptr);
    ASSERT_TRUE(started);
    ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    EXPECT_EQ(code, 0u);
}

} // namespace

namespace {

TEST_F(HEditWindowTest, BoundVariableFollowsCommitsAndRefreshes)
{
    HWND ctl = Create("%nd##0.00");
    double bound = 3.5;
    EXPECT_EQ(::SendMessageA(ctl, HEM_BINDVAR, 1, reinterpret_cast<LPARAM>(&bound)), 1);
    EXPECT_EQ(Shown(ctl), "3.50");
    ::SetFocus(ctl);
    Type(ctl, "42");
    ::SetFocus(other_);
    EXPECT_EQ(bound, 42);
    bound = 7.25; // the caller changes its variable and asks for a refresh
    ::SendMessageA(ctl, HEM_COMMIT, 0, 0);
    EXPECT_EQ(Shown(ctl), "7.25");
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETBOUNDVAR, 0, 0), reinterpret_cast<LRESULT>(&bound));
    ::SendMessageA(ctl, HEM_BINDVAR, 0, 0); // unbinding empties the value
    EXPECT_EQ(::SendMessageA(ctl, HEM_ISEMPTY, 0, 0), 1);
}

// A text value grows with what is set or typed; the caller's variable keeps
// the size it had when it was bound, and no copy goes past it.
TEST_F(HEditWindowTest, ABoundTextVariableIsNeverWrittenPastItsSize)
{
    HWND ctl = Create("%ss", 0);
    const int size = 32; // an empty text value's size
    std::vector<char> bound(static_cast<size_t>(size) + 32, 'G');
    bound[0] = '\0';
    EXPECT_EQ(::SendMessageA(ctl, HEM_BINDVAR, 0, reinterpret_cast<LPARAM>(bound.data())), 1);
    const std::string longText(static_cast<size_t>(size) * 3, 'x');
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(longText.c_str()));
    EXPECT_EQ(std::string(bound.data()), longText.substr(0, static_cast<size_t>(size) - 1));
    ::SetFocus(ctl);
    Type(ctl, "yyyy");
    ::SetFocus(other_);
    EXPECT_EQ(std::string(bound.data()), "yyyy"); // typing over the selected text
    for (size_t i = static_cast<size_t>(size); i < bound.size(); ++i)
        ASSERT_EQ('G', bound[i]) << "byte " << i << " past the variable";
}

TEST_F(HEditWindowTest, FocusBrushPaintsTheFocusedBackground)
{
    HWND ctl = Create("%nd##0.00", HES_FOCUSBRUSH);
    HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessageA(ctl, HEM_GETFOCUSBRUSH, 0, 0));
    EXPECT_EQ(brush, ::GetStockObject(::GetSysColor(COLOR_WINDOW) == RGB(255, 255, 255) ? LTGRAY_BRUSH : WHITE_BRUSH));
    EXPECT_EQ(ErasedColour(ctl, RGB(10, 20, 30)), ::GetSysColor(COLOR_WINDOW)); // the parent's edit colour
    ::SetFocus(ctl);
    LOGBRUSH lb;
    ::GetObject(brush, sizeof lb, &lb);
    EXPECT_EQ(ErasedColour(ctl, RGB(10, 20, 30)), lb.lbColor);
}

} // namespace

namespace {

TEST_F(HEditWindowTest, ParentMayDestroyTheControlInANotification)
{
    const struct
    {
        const char* format;
        DWORD style;
        WORD code;
        const char* keys;
    } cases[] = {
        {"%nd##0.00", 0, EN_UPDATE, "5"},
        {"%nd##0.00", 0, EN_CHANGE, "5"},
        {"%nd|0;10|##0.00", 0, HEN_ABOVEMAX, "50"},
        {"%nu*0", 0, HEN_INVALID, "-1"},
        {"%ss", HES_AUTOHSCROLL, EN_HSCROLL, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
        {"%ss3", 0, EN_MAXTEXT, "abcd"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        HWND ctl = Create(c.format, c.style, 60);
        ::SetFocus(ctl);
        g_destroyCode = c.code;
        for (const char* k = c.keys; *k && ::IsWindow(ctl); ++k)
            ::SendMessageA(ctl, WM_CHAR, static_cast<unsigned char>(*k), 1);
        if (::IsWindow(ctl))
            ::SetFocus(other_);
        g_destroyCode = 0;
        EXPECT_FALSE(::IsWindow(ctl));
    }
}

} // namespace

namespace {

TEST_F(HEditWindowTest, BooleanReadsTheTextTyped)
{
    const struct
    {
        const char* format;
        char key;
        const char* shown;
        unsigned char value;
    } cases[] = {
        {"%bb", 'f', "FALSE", 0},
        {"%bb", 't', "TRUE", 1},
        {"%bbSim;Não", 'n', "Não", 0},
        {"%bbSim;Não", 's', "Sim", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " " + c.key);
        HWND ctl = Create(c.format, 0);
        unsigned char start = c.value ? 0 : 1;
        ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&start));
        ::SetFocus(ctl);
        ::SendMessageA(ctl, WM_CHAR, static_cast<unsigned char>(c.key), 1);
        EXPECT_EQ(Shown(ctl), c.shown);
        const bool negative = c.value == 0; // false texts take the colour of section 2
        EXPECT_EQ((::SendMessageA(ctl, HEM_GETSTATE, 0, 0) & HESF_NEGATIVE) != 0, negative);
        ::SetFocus(other_);
        unsigned char value = 0xAA;
        EXPECT_EQ(::SendMessageA(ctl, HEM_GETVALUE, 1, reinterpret_cast<LPARAM>(&value)), 1);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Shown(ctl), c.shown);
        EXPECT_EQ((::SendMessageA(ctl, HEM_GETSTATE, 0, 0) & HESF_NEGATIVE) != 0, negative);
        ::DestroyWindow(ctl);
    }
}

TEST_F(HEditWindowTest, ThreeDimensionalBorderDrawsBothFrames)
{
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF white = RGB(255, 255, 255);
    // The sunken edge of the system's edit fields (EDGE_SUNKEN).
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF darkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_3DLIGHT);
    const struct
    {
        const char* name;
        DWORD style;
        COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    } cases[] = {
        {"sunken", HES_BORDER3D, shadow, highlight, darkShadow, light},
        {"with WS_BORDER", HES_BORDER3D | WS_BORDER, white, shadow, shadow, white},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND ctl = Create("%nd##0.00", c.style);
        ::RedrawWindow(ctl, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        RECT wr, cr;
        ::GetWindowRect(ctl, &wr);
        ::GetClientRect(ctl, &cr);
        const int w = wr.right - wr.left, h = wr.bottom - wr.top;
        EXPECT_EQ(cr.right, w - 4); // two frames of one pixel on each side
        EXPECT_EQ(cr.bottom, h - 4);
        test_support::PixelCapture cap;
        ASSERT_TRUE(cap.CaptureWindow(ctl, false));
        cap.SaveForDebug(c.style & WS_BORDER ? "hedit_border3d_wsborder" : "hedit_border3d");
        EXPECT_EQ(cap.GetPixel(w / 2, 0), c.outerTopLeft);
        EXPECT_EQ(cap.GetPixel(0, h / 2), c.outerTopLeft);
        EXPECT_EQ(cap.GetPixel(w / 2, h - 1), c.outerBottomRight);
        EXPECT_EQ(cap.GetPixel(w - 1, h / 2), c.outerBottomRight);
        EXPECT_EQ(cap.GetPixel(w / 2, 1), c.innerTopLeft);
        EXPECT_EQ(cap.GetPixel(1, h / 2), c.innerTopLeft);
        EXPECT_EQ(cap.GetPixel(w / 2, h - 2), c.innerBottomRight);
        EXPECT_EQ(cap.GetPixel(w - 2, h / 2), c.innerBottomRight);
        ::DestroyWindow(ctl);
    }
}

TEST_F(HEditWindowTest, ColoursSetByMessageOutliveAFormatWithoutColours)
{
    HWND ctl = Create("%nd##0.00");
    ::SendMessageA(ctl, HEM_SETCOLOR, 0, RGB(0, 0, 255));
    ::SendMessageA(ctl, HEM_SETCOLOR, 1, RGB(0, 128, 0));
    ::SetWindowTextA(ctl, "%nd###,##0.000");
    EXPECT_EQ(static_cast<COLORREF>(::SendMessageA(ctl, HEM_GETCOLOR, 0, 0)), RGB(0, 0, 255));
    EXPECT_EQ(static_cast<COLORREF>(::SendMessageA(ctl, HEM_GETCOLOR, 1, 0)), RGB(0, 128, 0));
    // A format that names the negative colour changes that one only.
    ::SetWindowTextA(ctl, "%nd##0.00;[Red]-##0.00");
    EXPECT_EQ(static_cast<COLORREF>(::SendMessageA(ctl, HEM_GETCOLOR, 0, 0)), RGB(0, 0, 255));
    EXPECT_EQ(static_cast<COLORREF>(::SendMessageA(ctl, HEM_GETCOLOR, 1, 0)), RGB(255, 0, 0));
}

TEST_F(HEditWindowTest, EraseWithoutABrushPaintsNothingAndAnswersOne)
{
    HWND ctl = Create("%nd##0.00", 0);
    g_noBrush = true;
    LRESULT result = 0;
    EXPECT_EQ(ErasedColour(ctl, RGB(10, 20, 30), &result), RGB(10, 20, 30));
    EXPECT_EQ(result, 1);
    g_noBrush = false;
    EXPECT_EQ(ErasedColour(ctl, RGB(10, 20, 30), &result), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(result, 1);
}

// A Delete that only steps over a fixed character and a key that only
// moves the caret are edits all the same: EN_UPDATE, EN_CHANGE, changed flag.
TEST_F(HEditWindowTest, KeysThatOnlyMoveTheCaretStillCountAsEdits)
{
    double amount = 12.5;
    short leapDay[3] = {2024, 2, 29};
    const struct
    {
        const char* name;
        const char* format;
        Locale locale;
        const void* value;
        const char* moves; // caret placed before the key
        const char* key;
        const char* shown;
        int caret; // after the key
    } cases[] = {
        {"Delete before the decimal point", "%nd##0.00", kDefault, &amount, "{HOME}{RIGHT}{RIGHT}", "{DEL}", "12.50",
         3},
        {"date separator key", "%dd", kBrazil, leapDay, "{HOME}", "/", "29/02/2024", 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLocale(c.locale);
        HWND ctl = Create(c.format);
        ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(c.value));
        ::SetFocus(ctl);
        Type(ctl, c.moves);
        g_codes.clear();
        Type(ctl, c.key);
        EXPECT_EQ(Shown(ctl), c.shown);
        EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), MAKELONG(c.caret, c.caret));
        EXPECT_EQ(Codes(), "UPDATE CHANGE ");
        EXPECT_TRUE(::SendMessageA(ctl, HEM_GETSTATE, 0, 0) & HESF_CHANGED);
        // Read back on leaving, the value is the same: not modified.
        ::SetFocus(other_);
        EXPECT_EQ(::SendMessageA(ctl, HEM_GETMODIFY, 0, 0), 0);
        ::DestroyWindow(ctl);
    }
}

// Keeping the caret visible scrolls a third of the page plus the caret's
// movement, and moves the drawn text with the window's contents.
TEST_F(HEditWindowTest, KeepingTheCaretVisibleScrollsAThirdOfThePagePlusTheMove)
{
    HWND ctl = Create("%ss", HES_AUTOHSCROLL | HES_NOHIDESEL, 200);
    ::SetWindowTextA(ctl, std::string(80, 'x').c_str());
    ::SetFocus(ctl);
    ASSERT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), 0); // the caret stays at 0
    RECT r;
    ::SendMessageA(ctl, HEM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    TEXTMETRICA tm = {};
    HDC dc = ::GetDC(ctl);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(ctl, dc);
    const int page = (r.right - r.left) / tm.tmAveCharWidth;
    int first = 0;
    for (int i = 0; i < 80 && first == 0; ++i)
    {
        PressKey(ctl, VK_RIGHT);
        first = static_cast<int>(::SendMessageA(ctl, HEM_GETFIRSTVISIBLE, 0, 0));
    }
    EXPECT_EQ(first, page / 3 + 1);
    PressKey(ctl, VK_HOME);
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETFIRSTVISIBLE, 0, 0), 0);

    // A scroll moves what is drawn: only the uncovered strip is left to paint.
    ::UpdateWindow(ctl);
    ::SendMessageA(ctl, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETFIRSTVISIBLE, 0, 0), 1);
    RECT update = {};
    ASSERT_TRUE(::GetUpdateRect(ctl, &update, FALSE));
    EXPECT_EQ(update.right, r.right);
    EXPECT_LE(update.right - update.left, 2 * tm.tmMaxCharWidth);
}

TEST_F(HEditWindowTest, InsertKeySwitchesTextControlsToOverwrite)
{
    HWND ctl = Create("%ss", 0);
    struct InsertModeAfter
    {
        HWND ctl;
        ~InsertModeAfter() { ::SendMessageA(ctl, HEM_SETOVERWRITE, 0, 0); }
    } restore{ctl};
    ::SetWindowTextA(ctl, "abcd");
    ::SetFocus(ctl);
    Type(ctl, "{SEL:1,1}X");
    EXPECT_EQ(Shown(ctl), "aXbcd");
    PressKey(ctl, VK_INSERT);
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETOVERWRITE, 0, 0), 1);
    Type(ctl, "Y");
    EXPECT_EQ(Shown(ctl), "aXYcd");
    PressKey(ctl, VK_INSERT);
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETOVERWRITE, 0, 0), 0);
    Type(ctl, "Z");
    EXPECT_EQ(Shown(ctl), "aXYZcd");
}

TEST_F(HEditWindowTest, CaseStylesConvertTypedLetters)
{
    const struct
    {
        DWORD style;
        const char* text;
    } cases[] = {
        {HES_UPPERCASE, "ABC-1"},
        {HES_LOWERCASE, "abc-1"},
        {HES_UPPERCASE | HES_LOWERCASE, "ABC-1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        HWND ctl = Create("%ss", c.style);
        ::SetFocus(ctl);
        Type(ctl, "aBc-1");
        ::SetFocus(other_);
        char value[16] = {};
        ::SendMessageA(ctl, HEM_GETVALUE, sizeof value, reinterpret_cast<LPARAM>(value));
        EXPECT_STREQ(value, c.text);
        ::DestroyWindow(ctl);
    }
}

TEST_F(HEditWindowTest, ClearUndoAndReplaceSelection)
{
    // WM_CLEAR: the value becomes zero (not empty), all of it selected.
    HWND ctl = Create("%nd##0.00");
    ::SendMessageA(ctl, HEM_SETVALUE, 0, 0);
    ::SetFocus(ctl);
    EXPECT_EQ(::SendMessageA(ctl, WM_CLEAR, 0, 0), 1);
    EXPECT_EQ(::SendMessageA(ctl, HEM_ISEMPTY, 0, 0), 0);
    EXPECT_EQ(Shown(ctl), "0.00");
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), MAKELONG(0, 4));

    // WM_UNDO: what was typed since the last commit goes.
    double v = 42.5;
    ::SendMessageA(ctl, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&v));
    Type(ctl, "7");
    EXPECT_NE(Shown(ctl), "42.50");
    EXPECT_EQ(::SendMessageA(ctl, WM_UNDO, 0, 0), 1);
    EXPECT_EQ(Shown(ctl), "42.50");
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETSELRANGE, 0, 0), 0);
    ::SetFocus(other_);
    EXPECT_EQ(::SendMessageA(ctl, HEM_GETMODIFY, 0, 0), 0);
    EXPECT_EQ(Shown(ctl), "42.50");

    // HEM_REPLACESEL types a text in place of the selection.
    HWND text = Create("%ss", 0);
    ::SetWindowTextA(text, "hello world");
    ::SetFocus(text);
    ::SendMessageA(text, HEM_SETSELEX, 0, MAKELPARAM(0, 5));
    EXPECT_EQ(::SendMessageA(text, HEM_REPLACESEL, 0, reinterpret_cast<LPARAM>("bye")), 1);
    EXPECT_EQ(Shown(text), "bye world");
    EXPECT_EQ(::SendMessageA(text, HEM_GETSELRANGE, 0, 0), MAKELONG(3, 3));
}

} // namespace

} // namespace hedit_window_test
