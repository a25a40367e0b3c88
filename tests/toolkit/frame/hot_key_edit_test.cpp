// The hot-key edit: key combinations pressed through real input and their
// text, compared with the keyboard layout's own key names; default
// modifiers, clearing keys, Tab, ignored keys, a refused change, and the
// mouse and clipboard messages it swallows.
#include <gtest/gtest.h>

#include "edit_test_support.h"
#include "toolkit/frame/edit_hot_key.h"

#include <cctype>
#include <memory>

namespace hot_key_edit_test {

using namespace edit_test;

namespace {

// The layout's name of a key, title-cased: the reference the edit's text is
// compared with.
std::string KeyName(UINT vk)
{
    // GetKeyNameText expects the layout of a key message's lParam: the scan code goes in bits 16
    // to 23, and the low 1 is the repeat count.
    LONG lParam = static_cast<LONG>(::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) << 16) | 1;
    // This range holds the arrows, Home, End, Insert and Delete, which share scan codes with the
    // keypad. Bit 24 marks the extended key; without it Home would get the name of keypad 7. Bit
    // 25 asks for no distinction between left and right keys.
    if (vk >= VK_PRIOR && vk <= VK_HELP)
        lParam |= (1 << 24) | (1 << 25);
    char buf[256] = {};
    ::GetKeyNameTextA(lParam, buf, sizeof buf);
    std::string s(buf);
    bool bStart = true;
    for (char& c : s)
    {
        // toupper and tolower need a value in the range of unsigned char; an accented letter in a
        // localised key name may be negative as a plain char.
        const unsigned char u = static_cast<unsigned char>(c);
        c = static_cast<char>(bStart ? std::toupper(u) : std::tolower(u));
        // A blank makes the next letter a capital, so "PAGE DOWN" becomes "Page Down".
        bStart = std::isspace(u) != 0;
    }
    return s;
}

// A host that notes the focus moves asked of it.
class RecordingHost : public HostWnd
{
public:
    std::vector<WPARAM> m_nextDlgCtl;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // wParam is noted before the base class sees the message, so the requests are kept in the
        // order of their arrival.
        if (message == WM_NEXTDLGCTL)
            m_nextDlgCtl.push_back(wParam);
        return HostWnd::WindowProc(message, wParam, lParam);
    }
};

// Refuses every combination with Alt.
class PickyHotKeyEdit : public CExtEditHotKeyBase
{
public:
    int m_nChanged = 0;
    int m_nKeyComplete = 0;
    // Returning false vetoes the change. Only the new combination's FALT bit is looked at, so Alt
    // pressed alone is vetoed just like Alt with a key.
    bool OnAccelChanging(const ACCEL&, const ACCEL& accelNew) override { return (accelNew.fVirt & FALT) == 0; }
    void OnAccelChanged() override { ++m_nChanged; }
    void OnAccelKeyComplete() override { ++m_nKeyComplete; }
};

class HotKeyEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host must exist first because the edit is created as its child; TearDown releases
        // them in the opposite order.
        m_host = std::make_unique<RecordingHost>();
        m_edit = std::make_unique<PickyHotKeyEdit>();
        const RECT rc = {20, 20, 260, 48};
        ASSERT_TRUE(
            m_edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, m_host.get(), 100));
        Focus();
    }
    void TearDown() override
    {
        m_edit.reset();
        m_host.reset();
    }
    // Real key input goes to the window with the focus, so the edit must hold it before a test
    // presses anything.
    void Focus()
    {
        ::SetForegroundWindow(m_host->GetSafeHwnd());
        ::SetFocus(m_edit->GetSafeHwnd());
        PumpWithPreTranslate();
    }
    std::string Text() const { return WindowText(m_edit->GetSafeHwnd()); }

    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<PickyHotKeyEdit> m_edit;
};

} // namespace

TEST_F(HotKeyEditTest, CombinationsAndTheirText)
{
    const std::string sCtrl = KeyName(VK_CONTROL), sShift = KeyName(VK_SHIFT);
    struct Case
    {
        const char* sName;
        std::vector<WORD> keys;
        BYTE fVirt;
        WORD key;
        std::string sText;
    };
    // A modifier alone gives key 0, no FVIRTKEY and a text ending in "+"; the main key then fills
    // in the rest. The keypad case accepts "Num 1" where the layout has no name for the key.
    const Case cases[] = {
        {"Ctrl alone", {VK_CONTROL}, FCONTROL, 0, sCtrl + "+"},
        {"Ctrl+Shift+F5",
         {VK_CONTROL, VK_SHIFT, VK_F5},
         FVIRTKEY | FCONTROL | FSHIFT,
         VK_F5,
         sCtrl + "+" + sShift + "+" + KeyName(VK_F5)},
        {"Ctrl+Home (an extended key)",
         {VK_CONTROL, VK_HOME},
         FVIRTKEY | FCONTROL,
         VK_HOME,
         sCtrl + "+" + KeyName(VK_HOME)},
        {"F5 alone", {VK_F5}, FVIRTKEY, VK_F5, KeyName(VK_F5)},
        {"Ctrl+V captures instead of pasting", {VK_CONTROL, 'V'}, FVIRTKEY | FCONTROL, 'V', sCtrl + "+" + KeyName('V')},
        {"Ctrl+keypad 1 has a name",
         {VK_CONTROL, VK_NUMPAD1},
         FVIRTKEY | FCONTROL,
         VK_NUMPAD1,
         sCtrl + "+" + (KeyName(VK_NUMPAD1).empty() ? "Num 1" : KeyName(VK_NUMPAD1))},
        {"Ctrl+Backspace is captured",
         {VK_CONTROL, VK_BACK},
         FVIRTKEY | FCONTROL,
         VK_BACK,
         sCtrl + "+" + KeyName(VK_BACK)},
    };
    ClipboardGuard guard;
    // With text on the clipboard a paste would show: Ctrl+V would leave "not pasted" in the edit
    // instead of the combination's name.
    ClipboardGuard::Set("not pasted");
    // The edit is not cleared between cases, so each combination also has to replace the one
    // before it.
    for (const Case& c : cases)
    {
        PressCombo(c.keys);
        const ACCEL& accel = m_edit->GetAccelRef();
        EXPECT_EQ(c.fVirt, accel.fVirt) << c.sName;
        EXPECT_EQ(c.key, accel.key) << c.sName;
        EXPECT_EQ(c.sText, Text()) << c.sName;
        EXPECT_EQ(c.sText, std::string(KeyCombinationToText(accel))) << c.sName;
    }
}

TEST_F(HotKeyEditTest, ClearingKeysAndDefaultModifiers)
{
    for (WORD vk : {VK_BACK, VK_ESCAPE, VK_DELETE})
    {
        // A combination is set first, so that the emptiness checked below is the work of the
        // clearing key. These keys clear only when pressed alone; Ctrl+Backspace is captured in
        // the test above.
        PressCombo({VK_CONTROL, 'K'});
        ASSERT_FALSE(m_edit->IsEmpty());
        PressCombo({vk});
        EXPECT_TRUE(m_edit->IsEmpty()) << vk;
        EXPECT_EQ("", Text()) << vk;
    }
    // 0x80 is no modifier flag and must be dropped: 0x88 goes in, and FCONTROL, 0x08, comes back.
    m_edit->SetDefaultModifiers(FCONTROL | 0x80);
    EXPECT_EQ(FCONTROL, m_edit->GetDefaultModifiers());
    PressCombo({'A'});
    EXPECT_EQ(FVIRTKEY | FCONTROL, m_edit->GetAccelRef().fVirt);
    EXPECT_EQ(KeyName(VK_CONTROL) + "+" + KeyName('A'), Text());
    PressCombo({VK_F5});
    EXPECT_EQ(FVIRTKEY, m_edit->GetAccelRef().fVirt) << "F5 needs no modifier";
}

TEST_F(HotKeyEditTest, TabMovesTheFocusUnlessCaptured)
{
    PressCombo({VK_TAB});
    PressCombo({VK_SHIFT, VK_TAB});
    PressCombo({VK_CONTROL, VK_TAB});
    // Three presses give two requests: wParam 0 asks for the next control, 1 for the previous one,
    // and Ctrl+Tab asks for nothing.
    EXPECT_EQ((std::vector<WPARAM>{0, 1}), m_host->m_nextDlgCtl);
    EXPECT_NE(VK_TAB, m_edit->GetAccelRef().key) << "Tab is not captured";
    m_edit->SetTabCaptured(true);
    PressCombo({VK_TAB});
    EXPECT_EQ(VK_TAB, m_edit->GetAccelRef().key);
    // The count is still two, so the captured Tab did not also move the focus.
    EXPECT_EQ(2u, m_host->m_nextDlgCtl.size());
}

TEST_F(HotKeyEditTest, IgnoredKeysRefusalsAndNotifications)
{
    PressCombo({VK_PAUSE});
    EXPECT_TRUE(m_edit->IsEmpty());
    EXPECT_EQ(0, m_edit->m_nChanged);
    // Every key-down is a change: Ctrl alone, then Ctrl+Q.
    PressCombo({VK_CONTROL, 'Q'});
    EXPECT_EQ(2, m_edit->m_nChanged);
    EXPECT_EQ(1, m_edit->m_nKeyComplete) << "a modifier alone completes no key";
    const std::string sBefore = Text();
    // Both key-downs, Alt and then Alt+Q, are refused, which is why the change count stays at 2
    // below.
    PressCombo({VK_MENU, 'Q'});
    EXPECT_EQ(FVIRTKEY | FCONTROL, m_edit->GetAccelRef().fVirt) << "refused: the old combination stays";
    EXPECT_EQ('Q', m_edit->GetAccelRef().key);
    EXPECT_EQ(sBefore, Text());
    EXPECT_EQ(2, m_edit->m_nChanged);
    // The same combination set again is no change.
    ACCEL accel = m_edit->GetAccelRef();
    // False stands for a key-down here. Ctrl alone replaces the stored Ctrl+Q, which is the third
    // change.
    KeyEvent(VK_CONTROL, false);
    EXPECT_EQ(3, m_edit->m_nChanged);
    KeyEvent('Q', false);
    KeyEvent('Q', false); // auto-repeat
    KeyEvent('Q', true);
    KeyEvent(VK_CONTROL, true);
    // Only the first Q counts as the fourth change; its repeat sets an equal combination, and the
    // two releases change nothing.
    EXPECT_EQ(4, m_edit->m_nChanged);
    EXPECT_EQ(accel.key, m_edit->GetAccelRef().key);
}

TEST_F(HotKeyEditTest, SetAccelAndSwallowedMessages)
{
    ACCEL accel = {FVIRTKEY | FSHIFT, VK_F2, 0};
    m_edit->SetAccel(accel);
    EXPECT_EQ(KeyName(VK_SHIFT) + "+" + KeyName(VK_F2), Text());
    // A plain edit control would alter its text on these messages; here the text must go on
    // matching the stored combination.
    for (UINT msg : {WM_CUT, WM_CLEAR, WM_PASTE, EM_UNDO})
        m_edit->SendMessage(msg);
    EXPECT_EQ(KeyName(VK_SHIFT) + "+" + KeyName(VK_F2), Text());

    // A right click focuses the edit and opens no menu.
    ::SetFocus(m_host->GetSafeHwnd());
    // The focus was moved to the host just before, so finding it on the edit afterwards proves
    // that the click brought it back.
    m_edit->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    m_edit->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpWithPreTranslate();
    EXPECT_EQ(m_edit->GetSafeHwnd(), ::GetFocus());
    // "#32768" is the system's window class for menus, so a null result means that no menu window
    // is open.
    EXPECT_EQ(nullptr, ::FindWindowA("#32768", nullptr));
    m_edit->ClearAccel();
    EXPECT_EQ("", Text());
    EXPECT_TRUE(m_edit->IsEmpty());
}

} // namespace hot_key_edit_test
