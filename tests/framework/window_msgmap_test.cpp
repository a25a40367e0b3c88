// Message maps, command routing, reflection, handle maps, the creation hook
// and exception containment at the window procedure.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/framework/window_test_app.h"
#include "tests/framework/window_test_res.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The private messages need distinct numbers. WM_USER + 5 and + 60 are mapped further down, and +
// 50 has to stay without a map entry because a test sends it as the unknown message.
const UINT WM_TEST_BASE = WM_USER + 1;
const UINT WM_TEST_OVERRIDDEN = WM_USER + 2;
const UINT WM_TEST_THROW = WM_USER + 3;
const UINT WM_TEST_THROW_UNKNOWN = WM_USER + 4;
UINT g_registeredLate = 0; // registered after the map was first used

const UINT ID_CMD_PLAIN = 100;
const UINT ID_CMD_DISABLED = 101;
// Both ends belong to the range: 200 to 210 are handled and 211 is not.
const UINT ID_CMD_RANGE_FIRST = 200;
const UINT ID_CMD_RANGE_LAST = 210;
const UINT ID_CMD_EX = 300;

// The handlers append to log in the order they run, prefixed with the class that ran, so one
// comparison shows both which map entry was chosen and when. Tests clear the log after creating
// the window, so that nothing logged during creation counts.
class CBaseTestWnd : public CWnd
{
public:
    std::vector<std::string> log;
    CPoint lastClick;
    // -1 marks a size that no WM_SIZE has delivered yet.
    int sizeCx = -1;
    int sizeCy = -1;
    bool sawNcCreate = false;

protected:
    // The base answer has to be passed on: FALSE from WM_NCCREATE makes the window creation fail.
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs)
    {
        sawNcCreate = true;
        return CWnd::OnNcCreate(lpcs);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CWnd::OnSize(nType, cx, cy);
        sizeCx = cx;
        sizeCy = cy;
        log.push_back("base:size");
    }
    afx_msg void OnLButtonDown(UINT, CPoint point)
    {
        lastClick = point;
        log.push_back("base:lbutton");
    }
    // Answering wParam + 1 proves that the parameter arrived and the result travelled back: 41
    // sent gives 42.
    afx_msg LRESULT OnTestBase(WPARAM wParam, LPARAM)
    {
        log.push_back("base:user1");
        return static_cast<LRESULT>(wParam) + 1;
    }
    // Answers 1 where the derived handler answers 2, so the reply alone tells which entry was
    // used.
    afx_msg LRESULT OnTestOverriddenBase(WPARAM, LPARAM)
    {
        log.push_back("base:user2");
        return 1;
    }
    afx_msg void OnCmdPlain() { log.push_back("base:plain"); }
    DECLARE_MESSAGE_MAP()
};

// The second argument names the class whose map is searched when no entry here fits. A handler
// without an entry in this list is never called by dispatch, whatever its name.
BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
    ON_WM_NCCREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_TEST_BASE, &CBaseTestWnd::OnTestBase)
    ON_MESSAGE(WM_TEST_OVERRIDDEN, &CBaseTestWnd::OnTestOverriddenBase)
    ON_COMMAND(ID_CMD_PLAIN, &CBaseTestWnd::OnCmdPlain)
END_MESSAGE_MAP()

class CDerivedTestWnd : public CBaseTestWnd
{
public:
    // Read by the update handler at each query, so a test can switch the command on and off
    // without touching the map.
    bool enableDisabledCmd = false;
    // The answer of OnCmdEx: true claims the command, false reports it as not handled.
    bool exHandles = true;

protected:
    afx_msg LRESULT OnTestOverridden(WPARAM, LPARAM)
    {
        log.push_back("derived:user2");
        return 2;
    }
    afx_msg LRESULT OnRegisteredLate(WPARAM wParam, LPARAM)
    {
        log.push_back("derived:registered");
        return static_cast<LRESULT>(wParam) * 2;
    }
    afx_msg void OnCmdDisabled() { log.push_back("derived:disabled"); }
    // Runs before the command itself when WM_COMMAND arrives; disabling here keeps OnCmdDisabled
    // from being called.
    afx_msg void OnUpdateCmdDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(enableDisabledCmd); }
    // Logs the offset from the first ID, so command 203 is noted as derived:range3.
    afx_msg void OnCmdRange(UINT nID) { log.push_back("derived:range" + std::to_string(nID - ID_CMD_RANGE_FIRST)); }
    afx_msg BOOL OnCmdEx(UINT)
    {
        log.push_back("derived:ex");
        return exHandles;
    }
    afx_msg void OnTestThrow() { AfxThrowMemoryException(); }
    afx_msg LRESULT OnThrowMsg(WPARAM, LPARAM) { AfxThrowNotSupportedException(); }
    // An int is no framework exception object, so a handler that catches only those would let it
    // through.
    afx_msg LRESULT OnThrowUnknown(WPARAM, LPARAM) { throw 42; }
    DECLARE_MESSAGE_MAP()
};

// WM_TEST_OVERRIDDEN stands in this map and in the base map, and this one is searched first.
// WM_TEST_BASE and ID_CMD_PLAIN are missing here and are found through the chain to CBaseTestWnd.
BEGIN_MESSAGE_MAP(CDerivedTestWnd, CBaseTestWnd)
    ON_MESSAGE(WM_TEST_OVERRIDDEN, &CDerivedTestWnd::OnTestOverridden)
    ON_REGISTERED_MESSAGE(g_registeredLate, &CDerivedTestWnd::OnRegisteredLate)
    ON_COMMAND(ID_CMD_DISABLED, &CDerivedTestWnd::OnCmdDisabled)
    ON_UPDATE_COMMAND_UI(ID_CMD_DISABLED, &CDerivedTestWnd::OnUpdateCmdDisabled)
    ON_COMMAND_RANGE(ID_CMD_RANGE_FIRST, ID_CMD_RANGE_LAST, &CDerivedTestWnd::OnCmdRange)
    ON_COMMAND_EX(ID_CMD_EX, &CDerivedTestWnd::OnCmdEx)
    ON_MESSAGE(WM_TEST_THROW, &CDerivedTestWnd::OnThrowMsg)
    ON_MESSAGE(WM_TEST_THROW_UNKNOWN, &CDerivedTestWnd::OnThrowUnknown)
END_MESSAGE_MAP()

// Creates a top-level test window of the given class.
template <class T>
bool CreateTop(T& wnd)
{
    // The window has no parent and starts hidden; a test that needs it visible calls ShowWindow.
    // The object is taken by reference because its address is what gets tied to the handle, and
    // the caller destroys the window before the object goes out of scope.
    return wnd.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "teste", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                        nullptr) != FALSE;
}

class MessageMapTest : public ::testing::Test
{
protected:
    // The exception test compares the application's counters with absolute numbers, so each test
    // has to start from a fresh state.
    void SetUp() override { TestApp().Reset(); }
};

TEST_F(MessageMapTest, CreationAttachesBeforeFirstMessageAndDispatchesTypedHandlers)
{
    CDerivedTestWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    EXPECT_TRUE(wnd.sawNcCreate) << "the object must see WM_NCCREATE";
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);

    wnd.log.clear();
    ::SendMessage(wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(123, 45));
    EXPECT_EQ(wnd.sizeCx, 123);
    EXPECT_EQ(wnd.sizeCy, 45);
    ::SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-5), 7));
    // The cast packs -5 as 0xFFFB. Taking that low word as unsigned would give 65531 here.
    EXPECT_EQ(wnd.lastClick.x, -5) << "mouse coordinates are signed";
    EXPECT_EQ(wnd.lastClick.y, 7);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"base:size", "base:lbutton"}));
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(MessageMapTest, DerivedEntriesWinAndBaseEntriesAreInherited)
{
    CDerivedTestWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    wnd.log.clear();
    EXPECT_EQ(::SendMessage(wnd, WM_TEST_BASE, 41, 0), 42);
    EXPECT_EQ(::SendMessage(wnd, WM_TEST_OVERRIDDEN, 0, 0), 2);
    // A message with no entry goes to the default procedure.
    EXPECT_EQ(::SendMessage(wnd, WM_USER + 50, 0, 0), 0);
    // The overridden message left one entry, so the base handler did not run as well, and the
    // unmapped message left none.
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"base:user1", "derived:user2"}));
    wnd.DestroyWindow();
}

TEST_F(MessageMapTest, RegisteredMessageVariableIsReadAtDispatchTime)
{
    CDerivedTestWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    ::SendMessage(wnd, WM_TEST_BASE, 0, 0); // the map is in use now
    // The variable was still 0 when the map was first searched. A map that copied its value at
    // that time would not match the number assigned here; the entry must refer to the variable
    // itself.
    g_registeredLate = ::RegisterWindowMessageA("LeilaoWindowTestRegistered");
    // Registered messages lie from 0xC000 to 0xFFFF, and 0 means the registration failed, which
    // would make the sends below meaningless.
    ASSERT_GE(g_registeredLate, 0xC000u);
    wnd.log.clear();
    EXPECT_EQ(::SendMessage(wnd, g_registeredLate, 21, 0), 42);
    EXPECT_EQ(::SendMessage(wnd, g_registeredLate, 5, 0), 10); // also from the cache
    EXPECT_EQ(wnd.log.size(), 2u);
    wnd.DestroyWindow();
}

TEST_F(MessageMapTest, CommandRoutingRefusesDisabledCommandsAndHandlesRangesAndEx)
{
    CDerivedTestWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    wnd.log.clear();

    // Menu commands (no control handle).
    ::SendMessage(wnd, WM_COMMAND, MAKEWPARAM(ID_CMD_PLAIN, 0), 0);
    ::SendMessage(wnd, WM_COMMAND, MAKEWPARAM(ID_CMD_DISABLED, 0), 0); // update handler disables it
    // From here the same command that was just refused goes through, since the update handler is
    // asked again for every command.
    wnd.enableDisabledCmd = true;
    ::SendMessage(wnd, WM_COMMAND, MAKEWPARAM(ID_CMD_DISABLED, 1), 0); // accelerator form
    ::SendMessage(wnd, WM_COMMAND, MAKEWPARAM(ID_CMD_RANGE_FIRST + 3, 0), 0);
    ::SendMessage(wnd, WM_COMMAND, MAKEWPARAM(ID_CMD_RANGE_LAST + 1, 0), 0); // outside the range
    // Five commands were sent and three are logged: 101 was refused once and accepted once, 203
    // falls inside the range, and 211 lies one past its end.
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"base:plain", "derived:disabled", "derived:range3"}));

    // OnCmdMsg answers what ON_COMMAND_EX answers.
    wnd.exHandles = FALSE;
    // With a null last argument OnCmdMsg runs the handler and returns its answer, unlike the
    // probes below.
    EXPECT_FALSE(wnd.OnCmdMsg(ID_CMD_EX, CN_COMMAND, nullptr, nullptr));
    wnd.exHandles = TRUE;
    EXPECT_TRUE(wnd.OnCmdMsg(ID_CMD_EX, CN_COMMAND, nullptr, nullptr));

    // Handler probes call nothing.
    size_t before = wnd.log.size();
    // Passing this structure turns the call into a question: OnCmdMsg fills in who would handle
    // the command and does not run it.
    AFX_CMDHANDLERINFO info = {};
    EXPECT_TRUE(wnd.OnCmdMsg(ID_CMD_PLAIN, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &wnd);
    // 107 has no entry in either map, so the probe answers FALSE.
    EXPECT_FALSE(wnd.OnCmdMsg(ID_CMD_PLAIN + 7, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(wnd.log.size(), before);
    wnd.DestroyWindow();
}

// A CCmdUI that records what the update did.
class CRecordingCmdUI : public CCmdUI
{
public:
    // -1 means Enable was not called, which differs from both expected results.
    int enabled = -1;
    void Enable(BOOL bOn) override
    {
        enabled = bOn ? 1 : 0;
        // The override replaces the base Enable and so has to set the flag itself. It tells
        // DoUpdate that the handler has already decided; otherwise the default for commands
        // without an update handler could overwrite the decision.
        m_bEnableChanged = TRUE;
    }
};

TEST_F(MessageMapTest, DoUpdateDisablesItemsWithoutHandler)
{
    CDerivedTestWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    // enableFlag matters just for ID_CMD_DISABLED, the one ID with an update handler. ID 100 has a
    // command handler alone and 150 has no entry, so those two rows test the default.
    struct Case
    {
        UINT id;
        bool enableFlag;
        int expected;
    } cases[] = {
        {ID_CMD_DISABLED, false, 0}, // update handler decides
        {ID_CMD_DISABLED, true, 1},
        {ID_CMD_PLAIN, false, 1},      // command handler only: enabled
        {ID_CMD_PLAIN + 50, false, 0}, // nothing at all: disabled
    };
    for (const Case& c : cases)
    {
        wnd.enableDisabledCmd = c.enableFlag;
        // A new object for each case, so that enabled and m_bEnableChanged carry nothing over from
        // the row before.
        CRecordingCmdUI ui;
        ui.m_nID = c.id;
        // TRUE asks for the item to be disabled when no handler for its command is found.
        ui.DoUpdate(&wnd, TRUE);
        EXPECT_EQ(ui.enabled, c.expected) << "id " << c.id;
    }
    wnd.DestroyWindow();
}

TEST_F(MessageMapTest, CmdUiDefaultsActOnMenuItemsAndControls)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ::AppendMenuA(menu.m_hMenu, MF_STRING, 900, "Primeiro");
    ::AppendMenuA(menu.m_hMenu, MF_STRING, 901, "Segundo");

    CCmdUI ui;
    ui.m_pMenu = &menu;
    // The item is addressed by its position in the menu, and m_nID is its command. The two must
    // name the same item: position 1 is the second entry, 901.
    ui.m_nIndex = 1;
    ui.m_nID = 901;
    // Greying and checking come before SetText, so the state read afterwards shows whether a new
    // label wipes them out.
    ui.Enable(FALSE);
    EXPECT_TRUE(ui.m_bEnableChanged);
    ui.SetCheck(1);
    ui.SetText("Novo texto");
    UINT state = ::GetMenuState(menu.m_hMenu, 1, MF_BYPOSITION);
    EXPECT_TRUE(state & MF_GRAYED) << "relabelling keeps the state";
    EXPECT_TRUE(state & MF_CHECKED);
    char text[64] = {};
    ::GetMenuStringA(menu.m_hMenu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Novo texto");
    // Changing the text must also leave the command ID alone, or the item would stop sending its
    // command.
    EXPECT_EQ(::GetMenuItemID(menu.m_hMenu, 1), 901u);
    ui.SetRadio(TRUE);
    // The radio mark is a type flag and the check a state flag, so both are requested. Windows
    // refuses the call if cbSize is not set.
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_STATE;
    ::GetMenuItemInfoA(menu.m_hMenu, 1, TRUE, &mii);
    EXPECT_TRUE(mii.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(mii.fState & MFS_CHECKED);
    EXPECT_EQ(::GetMenuState(menu.m_hMenu, 0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), 0u) << "other items untouched";

    // A control: disabling the focused control moves the focus on first.
    CWnd parent;
    ASSERT_TRUE(CreateTop(parent));
    parent.ShowWindow(SW_SHOW);
    // A check box, because a plain push button ignores BM_SETCHECK. Both buttons are tab stops,
    // which gives the focus somewhere to go when this one is disabled.
    HWND hA = ::CreateWindowA("BUTTON", "a", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 50, 20, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(41)), nullptr, nullptr);
    HWND hB = ::CreateWindowA("BUTTON", "b", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30, 50, 20, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(42)), nullptr, nullptr);
    ::SetFocus(hA);
    CCmdUI ctl;
    ctl.m_nID = 41;
    // The button has no object of its own, so FromHandle supplies a temporary one. m_pMenu stays
    // null in this CCmdUI, which makes it act on the control instead of a menu item.
    ctl.m_pOther = CWnd::FromHandle(hA);
    ctl.SetCheck(1);
    EXPECT_EQ(::SendMessage(hA, BM_GETCHECK, 0, 0), BST_CHECKED);
    ctl.SetText("novo");
    char buf[16] = {};
    ::GetWindowTextA(hA, buf, sizeof buf);
    EXPECT_STREQ(buf, "novo");
    // If the focus were not here to begin with, the check after Enable would say nothing about it
    // being moved.
    ASSERT_EQ(::GetFocus(), hA);
    ctl.Enable(FALSE);
    EXPECT_EQ(::GetFocus(), hB);
    EXPECT_FALSE(::IsWindowEnabled(hA));
    parent.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Reflection

using test_support::MessageRecorder;
using test_support::msgWParam;

// The handlers of the reflection tests note their turn in this recorder,
// between the messages it records.
MessageRecorder* g_dispatch = nullptr;
// These markers share one list with real window messages, so they take numbers in the WM_APP range
// that no window in these tests is sent.
const UINT kReflectedHandler = WM_APP + 201; // the control's reflected handler ran
const UINT kParentHandler = WM_APP + 202;    // the parent's own handler ran

// Entering the marker in the same recorder as WM_COMMAND lets one comparison cover the order of
// message and handlers. Outside the reflection test the pointer is null and nothing is noted.
void NoteHandler(HWND hwnd, UINT marker)
{
    if (g_dispatch != nullptr)
        g_dispatch->Record(hwnd, marker, 0, 0, test_support::msgSent);
}

// Handles its own click although Windows sends the notification to the parent. That depends on the
// framework finding this object through the control's handle, so it works just while the button is
// subclassed.
class CReflectButton : public CWnd
{
public:
    bool handleClick = true;
    int clicks = 0;

protected:
    // TRUE ends the handling here, and FALSE passes the same notification on to the parent's map.
    afx_msg BOOL OnReflectedClick()
    {
        ++clicks;
        NoteHandler(m_hWnd, kReflectedHandler);
        return handleClick;
    }
    DECLARE_MESSAGE_MAP()
};

// The _EX form takes a handler that returns BOOL, which is what allows it to decline the
// notification.
BEGIN_MESSAGE_MAP(CReflectButton, CWnd)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectButton::OnReflectedClick)
END_MESSAGE_MAP()

class CReflectParent : public CWnd
{
public:
    int parentClicks = 0;

protected:
    afx_msg void OnButtonClicked()
    {
        ++parentClicks;
        NoteHandler(m_hWnd, kParentHandler);
    }
    DECLARE_MESSAGE_MAP()
};

const UINT IDC_REFLECT_BUTTON = 77;

BEGIN_MESSAGE_MAP(CReflectParent, CWnd)
    ON_BN_CLICKED(IDC_REFLECT_BUTTON, &CReflectParent::OnButtonClicked)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ControlNotificationIsReflectedToTheSubclassedControlFirst)
{
    CReflectParent parent;
    ASSERT_TRUE(CreateTop(parent));
    // Made with the plain API, so no object is attached until SubclassDlgItem looks the button up
    // by its ID in the parent.
    HWND hButton =
        ::CreateWindowA("BUTTON", "ok", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 60, 20, parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_REFLECT_BUTTON)), nullptr, nullptr);
    ASSERT_NE(hButton, nullptr);
    CReflectButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDC_REFLECT_BUTTON, &parent));
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), &button);

    MessageRecorder rec;
    // The two markers have to be in the filter as well, or the record would show WM_COMMAND and no
    // handlers.
    rec.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND, kReflectedHandler, kParentHandler}));
    ASSERT_TRUE(rec.Subclass(parent));
    g_dispatch = &rec;
    // WM_COMMAND carries the control ID in the low word and the notification code in the high
    // word.
    const WPARAM clicked = MAKEWPARAM(IDC_REFLECT_BUTTON, BN_CLICKED);

    // The notification reaches the parent, which hands it to the control
    // first; a handled reflection hides it from the parent's own map.
    ::SendMessage(hButton, BM_CLICK, 0, 0);
    // Only wParam is flagged for comparison. The real message also holds the button's handle in
    // lParam, which the 0 written here does not stand for.
    EXPECT_TRUE(rec.Matches({{WM_COMMAND, msgWParam, clicked, 0, parent}, {kReflectedHandler, 0, 0, 0, hButton}}));

    // _EX answering FALSE lets the parent see it, after the control.
    rec.Clear();
    button.handleClick = false;
    ::SendMessage(hButton, BM_CLICK, 0, 0);
    EXPECT_TRUE(rec.Matches({{WM_COMMAND, msgWParam, clicked, 0, parent},
                             {kReflectedHandler, 0, 0, 0, hButton},
                             {kParentHandler, 0, 0, 0, parent}}));

    // Not reflected any more once the control is unsubclassed.
    EXPECT_EQ(button.UnsubclassWindow(), hButton);
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
    rec.Clear();
    ::SendMessage(hButton, BM_CLICK, 0, 0);
    EXPECT_TRUE(rec.Matches({{WM_COMMAND, msgWParam, clicked, 0, parent}, {kParentHandler, 0, 0, 0, parent}}));
    // Three clicks were sent. The control saw the first two and the parent the last two: the first
    // was claimed by the control, the second declined, and the third came after unsubclassing.
    EXPECT_EQ(button.clicks, 2);
    EXPECT_EQ(parent.parentClicks, 2);
    // The recorder is a local object, so the global pointer must be cleared before it goes away.
    // The parent is also given back its own window procedure before it is destroyed.
    g_dispatch = nullptr;
    rec.Unsubclass(parent);
    parent.DestroyWindow();
}

// A control that colours itself and answers its own notifications.
class CSelfColouringStatic : public CWnd
{
public:
    // A stock brush belongs to the system, so nothing here has to delete it.
    HBRUSH m_hBrush = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    // No CTLCOLOR_ type has this value, so the later check cannot pass unless the handler ran.
    UINT m_nCtlType = 0xFFFF;
    int m_nNotifies = 0;

protected:
    // The returned brush becomes the parent's answer to the colour message.
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        m_nCtlType = nCtlColor;
        return m_hBrush;
    }
    // What is stored in pResult becomes the return value of WM_NOTIFY, so 1234 has to reach the
    // sender.
    afx_msg void OnCustom(NMHDR*, LRESULT* pResult)
    {
        ++m_nNotifies;
        *pResult = 1234;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfColouringStatic, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
    ON_NOTIFY_REFLECT(NM_CLICK, &CSelfColouringStatic::OnCustom)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ColourAndNotifyMessagesAreReflected)
{
    CWnd parent;
    ASSERT_TRUE(CreateTop(parent));
    CSelfColouringStatic label;
    // Created through the framework, so the label has a permanent object that the parent can find
    // and reflect to.
    ASSERT_TRUE(label.Create("STATIC", "rótulo", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent, 33));
    HDC hDC = ::GetDC(parent);
    // Sent by hand instead of waiting for a paint. The message names the control in lParam, and
    // that handle decides where it is reflected.
    LRESULT brush =
        ::SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(label.m_hWnd));
    ::ReleaseDC(parent, hDC);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), label.m_hBrush);
    // The handler receives the control type, not the number of the window message.
    EXPECT_EQ(label.m_nCtlType, static_cast<UINT>(CTLCOLOR_STATIC));

    // The first field names the sending control and directs the reflection, and the code has to
    // match the NM_CLICK entry in the label's map.
    NMHDR nm = {label.m_hWnd, 33, static_cast<UINT>(NM_CLICK)};
    EXPECT_EQ(::SendMessage(parent, WM_NOTIFY, 33, reinterpret_cast<LPARAM>(&nm)), 1234);
    EXPECT_EQ(label.m_nNotifies, 1);
    parent.DestroyWindow();
}

// Maps of class templates.
template <class TBase>
class CCountingWnd : public TBase
{
public:
    int m_nBase = 0;

protected:
    // The count is also the answer, so the first message returns 1.
    afx_msg LRESULT OnCount(WPARAM, LPARAM) { return ++m_nBase; }
    DECLARE_MESSAGE_MAP()
};

// The arguments are the class, its template parameter and its base. The last two are the same here
// because the class derives directly from its parameter.
BEGIN_TEMPLATE_MESSAGE_MAP(CCountingWnd, TBase, TBase)
    ON_MESSAGE(WM_USER + 60, &CCountingWnd::OnCount)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, TemplateClassesHaveMapsChainedToTheirBase)
{
    // Lookup passes through three maps: the template's own, then CDerivedTestWnd's, then
    // CBaseTestWnd's.
    CCountingWnd<CDerivedTestWnd> wnd;
    ASSERT_TRUE(CreateTop(wnd));
    EXPECT_EQ(::SendMessage(wnd, WM_USER + 60, 0, 0), 1);
    EXPECT_EQ(::SendMessage(wnd, WM_TEST_OVERRIDDEN, 0, 0), 2) << "the template's base map still answers";
    wnd.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Handle maps

TEST_F(MessageMapTest, HandleMapsGiveTemporariesForUnknownHandlesPerThread)
{
    test_support::TestWindow plain(100, 100, false);
    // Asking for a permanent object creates nothing, so a window the framework does not know gives
    // null. FromHandle below makes a wrapper instead.
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    CWnd* pTemp = CWnd::FromHandle(plain);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hWnd, plain.hwnd());
    EXPECT_EQ(CWnd::FromHandle(plain), pTemp) << "one temporary per handle until idle";
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(nullptr), nullptr);

    CHandleMap* pMap = nullptr;
    {
        CDerivedTestWnd perm;
        ASSERT_TRUE(CreateTop(perm));
        EXPECT_EQ(CWnd::FromHandle(perm.m_hWnd), &perm);
        HWND hPerm = perm.m_hWnd;

        // Another thread sees only temporaries, never this thread's object.
        CWnd* pOther = nullptr;
        // Starts as a non-null value, so the null found after the join must have been written by
        // the thread.
        CWnd* pOtherPerm = reinterpret_cast<CWnd*>(1);
        HWND hOtherSeen = nullptr;
        std::thread t([&] {
            pOtherPerm = CWnd::FromHandlePermanent(hPerm);
            pOther = CWnd::FromHandle(hPerm);
            // The handle is copied inside the thread because the temporary object belongs to that
            // thread and is deleted when it ends.
            hOtherSeen = pOther != nullptr ? pOther->m_hWnd : nullptr;
        });
        t.join();
        EXPECT_EQ(pOtherPerm, nullptr);
        // Only the address is compared, since the object it pointed to is gone by now.
        EXPECT_NE(pOther, &perm);
        EXPECT_EQ(hOtherSeen, hPerm);
        perm.DestroyWindow();
        // Destroying the window removes the map entry, so a stale handle no longer leads to the
        // object.
        EXPECT_EQ(CWnd::FromHandlePermanent(hPerm), nullptr);
    }

    // A temporary someone still holds survives the handle becoming permanent.
    CWnd* pHeld = CWnd::FromHandle(plain);
    {
        CWnd perm;
        ASSERT_TRUE(perm.Attach(plain));
        // The handle now has both a temporary and a permanent object, and the permanent one is
        // preferred.
        EXPECT_EQ(CWnd::FromHandle(plain), &perm);
        EXPECT_EQ(pHeld->m_hWnd, plain.hwnd());
        // Gives the handle back before perm goes out of scope, so the window stays with plain.
        perm.Detach();
    }
    EXPECT_EQ(pHeld->m_hWnd, plain.hwnd());

    // Idle processing deletes the temporaries.
    CWnd::FromHandle(plain);
    (void)pMap;
    TestApp().OnIdle(1);
    // The old pointer may no longer be used after the idle call. The new one is checked by its
    // handle and not against the old address, which the allocator may hand out again.
    CWnd* pAfter = CWnd::FromHandle(plain);
    ASSERT_NE(pAfter, nullptr);
    EXPECT_EQ(pAfter->m_hWnd, plain.hwnd());
    AfxDeleteTempMaps();
}

// The generic mechanism with a wrapper class of its own.
class CCountedWrapper : public CObject
{
public:
    HANDLE m_h = nullptr;
};
int g_wrappersDeleted = 0;
// Called by the map when a handle has no object yet; the map later returns the object through
// DeleteCounted.
CObject* NewCounted(HANDLE h)
{
    auto* p = new CCountedWrapper;
    p->m_h = h;
    return p;
}
void DeleteCounted(CObject* p)
{
    // A plain int is enough although a second thread adds to it, because the test reads it after
    // joining that thread.
    ++g_wrappersDeleted;
    delete p;
}
// The address of this pair identifies the kind of wrapper, and each thread has one map for it.
const AFX_HANDLEMAP_CLASS g_countedClass = {NewCounted, DeleteCounted};

TEST(HandleMapTest, TemporariesGoAtIdleUnlessLockedAndWhenTheThreadEnds)
{
    // The counter is global, so a repeated run has to begin at zero.
    g_wrappersDeleted = 0;
    CHandleMap* pMap = AfxGetHandleMap(&g_countedClass);
    // Just a key for the map; the wrapper stores it and no system call receives it.
    HANDLE h = reinterpret_cast<HANDLE>(0x1234);
    CObject* p = pMap->FromHandle(h);
    EXPECT_EQ(pMap->FromHandle(h), p);
    // Two lookups of the same handle share one object.
    EXPECT_EQ(pMap->GetTemporaryCount(), 1);
    // While the lock is held, a deletion request leaves the temporaries alone; releasing it
    // carries the deletion out.
    AfxLockTempMaps();
    AfxDeleteTempMaps();
    EXPECT_EQ(g_wrappersDeleted, 0) << "locked";
    EXPECT_TRUE(AfxUnlockTempMaps()); // deletes them now
    EXPECT_EQ(g_wrappersDeleted, 1);
    EXPECT_EQ(pMap->GetTemporaryCount(), 0);

    // A thread's temporaries are deleted when it ends, whoever started it.
    std::thread t([&] {
        CHandleMap* pThreadMap = AfxGetHandleMap(&g_countedClass);
        pThreadMap->FromHandle(h);
        pThreadMap->FromHandle(reinterpret_cast<HANDLE>(0x5678));
    });
    t.join();
    // One wrapper was deleted by the unlock and two more with the thread's map: 1 + 2 = 3.
    EXPECT_EQ(g_wrappersDeleted, 3);
    // FALSE asks for an existing map without creating one, so this also shows that the thread's
    // end left the map here in place.
    EXPECT_EQ(AfxGetHandleMap(&g_countedClass, FALSE), pMap) << "this thread's map is its own";
}

TEST_F(MessageMapTest, AttachDetachAndSelfDeletingObjects)
{
    test_support::TestWindow plain(100, 100, false);
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.Attach(plain));
        EXPECT_EQ(CWnd::FromHandle(plain), &wnd);
        EXPECT_EQ(wnd.Detach(), plain.hwnd());
        EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    }
    EXPECT_TRUE(::IsWindow(plain)) << "a detached window outlives its object";

    // Static because the methods of a local class cannot use the ordinary local variables of the
    // function around it.
    static int s_deleted = 0;
    class CSelfDeleting : public CWnd
    {
    protected:
        void PostNcDestroy() override
        {
            ++s_deleted;
            delete this;
        }
    };
    // Has to come from new, since PostNcDestroy deletes the object.
    auto* p = new CSelfDeleting;
    ASSERT_TRUE(CreateTop(*p));
    // Saved now because p is no longer valid once the window is destroyed.
    HWND h = p->m_hWnd;
    ::DestroyWindow(h);
    // The window was destroyed through the plain API, not through the object, and the framework
    // still has to notice it.
    EXPECT_EQ(s_deleted, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

// A window that notes when the framework lets go of it.
class CNotingWnd : public CWnd
{
public:
    static const UINT kPostNcDestroy = WM_APP + 203;
    MessageRecorder* recorder = nullptr;
    HWND handle = nullptr; // m_hWnd is gone by PostNcDestroy

protected:
    // Records before handing over to the base class. The test fills in recorder and handle; with a
    // null recorder the window behaves like a plain CWnd.
    void PostNcDestroy() override
    {
        if (recorder != nullptr)
            recorder->Record(handle, kPostNcDestroy, 0, 0, test_support::msgSent);
        CWnd::PostNcDestroy();
    }
};

TEST_F(MessageMapTest, CreationAndDestructionKeepThePlatformsOrder)
{
    // A class of their own tells these windows from any the framework or the
    // system makes meanwhile.
    static const char kClass[] = "LeilaoOrderTest";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    ::RegisterClassA(&wc); // may exist from an earlier run in this process
    MessageRecorder rec;
    // The marker is let through before the class name is looked up, so it does not depend on a
    // window that is just being taken down. If the lookup fails, name stays empty and the message
    // is dropped.
    rec.SetFilter([](const test_support::RecordedMessage& m) {
        if (m.message == CNotingWnd::kPostNcDestroy)
            return true;
        char name[32] = {};
        ::GetClassNameA(m.hwnd, name, sizeof(name));
        return std::string(name) == kClass && (m.message == WM_NCCREATE || m.message == WM_CREATE ||
                                               m.message == WM_DESTROY || m.message == WM_NCDESTROY);
    });
    // Installed before the windows exist, because WM_NCCREATE and WM_CREATE are sent inside the
    // creation call.
    ASSERT_TRUE(rec.HookThread());
    CNotingWnd parent, child;
    parent.recorder = child.recorder = &rec;
    ASSERT_TRUE(parent.CreateEx(0, kClass, "pai", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr));
    parent.handle = parent.m_hWnd;
    ASSERT_TRUE(child.Create(kClass, "filho", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 5));
    child.handle = child.m_hWnd;
    // Copied while the windows live, since both m_hWnd members are null by the time the record is
    // compared.
    const HWND hParent = parent.m_hWnd, hChild = child.m_hWnd;
    parent.DestroyWindow();
    // Recording stops before the comparison, so that nothing later can add to the list.
    rec.Unhook();

    // Each window is created whole before the next; the parent goes first and
    // its children inside its WM_DESTROY; the objects let go of each window at
    // the end of its WM_NCDESTROY.
    EXPECT_TRUE(rec.Matches({{WM_NCCREATE, 0, 0, 0, hParent},
                             {WM_CREATE, 0, 0, 0, hParent},
                             {WM_NCCREATE, 0, 0, 0, hChild},
                             {WM_CREATE, 0, 0, 0, hChild},
                             {WM_DESTROY, 0, 0, 0, hParent},
                             {WM_DESTROY, 0, 0, 0, hChild},
                             {WM_NCDESTROY, 0, 0, 0, hChild},
                             {CNotingWnd::kPostNcDestroy, 0, 0, 0, hChild},
                             {WM_NCDESTROY, 0, 0, 0, hParent},
                             {CNotingWnd::kPostNcDestroy, 0, 0, 0, hParent}}));
    EXPECT_EQ(nullptr, parent.m_hWnd);
    EXPECT_EQ(nullptr, child.m_hWnd);
}

// ---------------------------------------------------------------------------
// Exception containment

class CThrowOnCreate : public CWnd
{
protected:
    // Leaves by exception, so no result is ever returned for WM_CREATE; the window procedure has
    // to supply one.
    afx_msg int OnCreate(LPCREATESTRUCT) { AfxThrowUserException(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowOnCreate, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ExceptionsNeverLeaveTheWindowProcedure)
{
    CDerivedTestWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    // A contained exception gives the sender 0 instead of the handler's answer.
    EXPECT_EQ(::SendMessage(wnd, WM_TEST_THROW, 0, 0), 0);
    EXPECT_EQ(TestApp().m_nContained, 1);
    EXPECT_EQ(TestApp().m_nLastExceptionMsg, WM_TEST_THROW);
    // Not a framework exception: contained too, with the default answer.
    EXPECT_EQ(::SendMessage(wnd, WM_TEST_THROW_UNKNOWN, 0, 0), 0);
    // The window still works and m_lastSentMsg was restored.
    EXPECT_EQ(::SendMessage(wnd, WM_TEST_BASE, 1, 0), 2);
    wnd.DestroyWindow();

    // WM_CREATE failing through an exception fails the creation.
    CThrowOnCreate failing;
    // Containing the exception is not enough here: WM_CREATE must also be answered as failed, or a
    // half-made window would remain.
    EXPECT_FALSE(CreateTop(failing));
    EXPECT_EQ(failing.m_hWnd, nullptr);
    // The two are WM_TEST_THROW and this WM_CREATE. The thrown int in between was contained
    // without being counted.
    EXPECT_EQ(TestApp().m_nContained, 2);
    EXPECT_TRUE(TestApp().m_messageBoxes.empty()) << "user exceptions are not reported again";
}

TEST_F(MessageMapTest, ModifyStyleAndSendToDescendants)
{
    CDerivedTestWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    // The first argument lists the bits to remove and the second those to add. WS_MAXIMIZEBOX is
    // present to start with, as part of WS_OVERLAPPEDWINDOW.
    EXPECT_TRUE(wnd.ModifyStyle(WS_MAXIMIZEBOX, WS_CLIPCHILDREN, SWP_FRAMECHANGED));
    EXPECT_EQ(wnd.GetStyle() & (WS_MAXIMIZEBOX | WS_CLIPCHILDREN), static_cast<DWORD>(WS_CLIPCHILDREN));
    // WS_CLIPCHILDREN was set by the call above, so old and new style are equal.
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_CLIPCHILDREN)) << "no change answers FALSE";

    // Children: one permanent, one plain; bOnlyPerm reaches only the first.
    CDerivedTestWnd child;
    // A null class name makes the framework use a window class of its own.
    ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, 5));
    HWND hPlain = ::CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 5, 5, wnd, nullptr, nullptr, nullptr);
    ASSERT_NE(hPlain, nullptr);
    // Creating the child may have logged a size already; the comparison below expects the walk's
    // message alone.
    child.log.clear();
    wnd.SendMessageToDescendants(WM_TEST_BASE, 0, 0, TRUE, TRUE);
    EXPECT_EQ(child.log, (std::vector<std::string>{"base:user1"}));
    EXPECT_EQ(wnd.GetDescendantWindow(5, TRUE), &child);
    EXPECT_EQ(child.GetParent(), &wnd);
    EXPECT_EQ(child.GetTopLevelParent(), &wnd);
    EXPECT_EQ(child.GetDlgCtrlID(), 5);
    wnd.DestroyWindow();
    EXPECT_EQ(child.m_hWnd, nullptr) << "children are detached when destroyed with the parent";
}

const UINT WM_TEST_WALK = WM_USER + 5;

// A window that notes the walk's message and then does what it is told: goes
// away, or makes a child of its own.
class CWalkedWnd : public CWnd
{
public:
    enum Action
    {
        kNote,
        kDestroySelf,
        kAddChild,
    };
    std::string name;
    std::vector<std::string>* pLog = nullptr;
    Action action = kNote;
    std::unique_ptr<CWalkedWnd> added;

    // The name and the log are set before the window exists, because OnWalk uses both. Siblings
    // share the ID 1, which does no harm as nothing here looks a window up by ID.
    bool CreateIn(CWnd* pParent, const std::string& strName, std::vector<std::string>* pWalkLog)
    {
        name = strName;
        pLog = pWalkLog;
        return Create(nullptr, strName.c_str(), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pParent, 1) != FALSE;
    }

protected:
    afx_msg LRESULT OnWalk(WPARAM, LPARAM)
    {
        // Noted before acting, so a window that destroys itself is still in the log.
        pLog->push_back(name);
        if (action == kDestroySelf)
            DestroyWindow();
        else if (action == kAddChild)
        {
            // The new object keeps the default action, so it does not add another child in turn.
            // This window owns it, which keeps it alive for the rest of the walk.
            added = std::make_unique<CWalkedWnd>();
            added->CreateIn(this, name + "+", pLog);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWalkedWnd, CWnd)
    ON_MESSAGE(WM_TEST_WALK, &CWalkedWnd::OnWalk)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, SendToDescendantsWalksTheTreeAsItStandsAfterEachMessage)
{
    // The tree a (b1 b2 (b21)) c in sibling order; one window acts on the
    // message. Windows made meanwhile are reached, windows gone are passed over
    // for their next sibling.
    struct Case
    {
        // An empty name matches no window, which makes the first row the undisturbed walk.
        const char* actor;
        CWalkedWnd::Action action;
        std::vector<std::string> expected;
    };
    // When b destroys itself, b1, b2 and b21 go with it and the walk goes on at c. A child added
    // by b comes after its existing ones, so b+ follows b21, whereas b21+ comes directly after
    // b21.
    const Case cases[] = {
        {"", CWalkedWnd::kNote, {"a", "b", "b1", "b2", "b21", "c"}},
        {"a", CWalkedWnd::kDestroySelf, {"a", "b", "b1", "b2", "b21", "c"}},
        {"b", CWalkedWnd::kDestroySelf, {"a", "b", "c"}},
        {"b1", CWalkedWnd::kDestroySelf, {"a", "b", "b1", "b2", "b21", "c"}},
        {"b21", CWalkedWnd::kDestroySelf, {"a", "b", "b1", "b2", "b21", "c"}},
        {"c", CWalkedWnd::kDestroySelf, {"a", "b", "b1", "b2", "b21", "c"}},
        {"b", CWalkedWnd::kAddChild, {"a", "b", "b1", "b2", "b21", "b+", "c"}},
        {"b21", CWalkedWnd::kAddChild, {"a", "b", "b1", "b2", "b21", "b21+", "c"}},
        {"c", CWalkedWnd::kAddChild, {"a", "b", "b1", "b2", "b21", "c", "c+"}},
    };
    for (const Case& test : cases)
    {
        // Every window in the tree has a permanent object, so both settings must visit the same
        // ones.
        for (const BOOL bOnlyPerm : {TRUE, FALSE})
        {
            SCOPED_TRACE(std::string(test.actor) + (bOnlyPerm ? " (permanent only)" : " (all)"));
            std::vector<std::string> log;
            CWnd root;
            ASSERT_TRUE(CreateTop(root));
            // The objects live here on the stack, so a window that destroys itself during the walk
            // leaves its object intact for the second part.
            CWalkedWnd a, b, b1, b2, b21, c;
            ASSERT_TRUE(a.CreateIn(&root, "a", &log));
            ASSERT_TRUE(b.CreateIn(&root, "b", &log));
            ASSERT_TRUE(b1.CreateIn(&b, "b1", &log));
            ASSERT_TRUE(b2.CreateIn(&b, "b2", &log));
            ASSERT_TRUE(b21.CreateIn(&b2, "b21", &log));
            ASSERT_TRUE(c.CreateIn(&root, "c", &log));
            for (CWalkedWnd* pWnd : {&a, &b, &b1, &b2, &b21, &c})
                if (pWnd->name == test.actor)
                    pWnd->action = test.action;
            root.SendMessageToDescendants(WM_TEST_WALK, 0, 0, TRUE, bOnlyPerm);
            EXPECT_EQ(log, test.expected);

            // Not deep: the root's own children only.
            log.clear();
            // Without this reset the actor would destroy itself or add another child during the
            // second walk too.
            for (CWalkedWnd* pWnd : {&a, &b, &b1, &b2, &b21, &c})
                pWnd->action = CWalkedWnd::kNote;
            root.SendMessageToDescendants(WM_TEST_WALK, 0, 0, FALSE, bOnlyPerm);
            std::vector<std::string> expectedTop;
            // One-letter names are the root's own children. A root child that destroyed itself in
            // the first walk is left out: if b did, a and c remain.
            for (const std::string& name : test.expected)
                if (name.size() == 1 && !(name == test.actor && test.action == CWalkedWnd::kDestroySelf))
                    expectedTop.push_back(name);
            EXPECT_EQ(log, expectedTop);
            root.DestroyWindow();
        }
    }
}

TEST_F(MessageMapTest, FrameworkToolTipsFollowTheControlUnderTheMouse)
{
    CWnd parent;
    ASSERT_TRUE(CreateTop(parent));
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    HWND hButton = ::CreateWindowA("BUTTON", "b", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20, parent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_WT_BUTTON)), nullptr, nullptr);
    ASSERT_NE(hButton, nullptr);
    parent.EnableToolTips(TRUE);

    // The coordinates are relative to the parent even when the message is for the button, and are
    // converted to the screen position a real message carries. Calling the pre-translation
    // directly replaces a running message loop.
    auto mouseMove = [&](HWND hWnd, int x, int y) {
        MSG msg = {};
        msg.hwnd = hWnd;
        msg.message = WM_MOUSEMOVE;
        POINT pt = {x, y};
        ::ClientToScreen(parent, &pt);
        msg.pt = pt;
        CWnd::WalkPreTranslateTree(parent, &msg);
    };
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The point 20, 15 lies inside the button, which covers 10 to 70 across and 10 to 30 down.
    mouseMove(hButton, 20, 15);
    // The tip window is used through this pointer from here on, so the test stops if the first
    // mouse move did not create it.
    ASSERT_NE(pState->m_pToolTip, nullptr);
    EXPECT_EQ(pState->m_pToolTip->GetToolCount(), 1);
    EXPECT_EQ(pState->m_nLastHit, IDC_WT_BUTTON);
    // At 200, 150 there is no control, so the button's tool must be removed and the last hit go
    // back to -1.
    mouseMove(parent, 200, 150); // nothing there
    EXPECT_EQ(pState->m_pToolTip->GetToolCount(), 0);
    EXPECT_EQ(pState->m_nLastHit, -1);

    // The text comes from the command's string, after its newline.
    NMTTDISPINFOA nm = {};
    // Builds the request a tip control sends when it needs its text. With TTF_IDISHWND, idFrom
    // holds the control's window handle instead of its ID.
    nm.hdr.hwndFrom = pState->m_pToolTip->m_hWnd;
    nm.hdr.idFrom = reinterpret_cast<UINT_PTR>(hButton);
    nm.hdr.code = TTN_NEEDTEXTA;
    nm.uFlags = TTF_IDISHWND;
    ::SendMessage(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    EXPECT_STREQ(nm.szText, "Dica do botão");
    parent.DestroyWindow();
}

// A window whose vertical bar is a separate scroll-bar control (as split
// panes share one).
class CSharedBarWnd : public CWnd
{
public:
    CScrollBar m_bar;
    CScrollBar* GetScrollBarCtrl(int nBar) const override
    {
        // The override is const but must return a pointer that can be changed, hence the cast.
        // Null for the horizontal bar means the window's own bar is used.
        return nBar == SB_VERT ? const_cast<CScrollBar*>(&m_bar) : nullptr;
    }
};

TEST_F(MessageMapTest, ScrollFunctionsUseTheScrollBarControlWhenThereIsOne)
{
    CWnd parent;
    ASSERT_TRUE(CreateTop(parent));
    CSharedBarWnd pane;
    // The pane also has standard bars of its own, so a call that went to the wrong bar would show
    // up there.
    ASSERT_TRUE(
        pane.Create(nullptr, "p", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 100, 100), &parent, 1));
    // The bar is a child of the parent, beside the pane and not inside it.
    ASSERT_TRUE(pane.m_bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(100, 0, 116, 100), &parent, 2));

    // Range and page are set before the position, because Windows limits a position to what they
    // allow at that moment.
    pane.SetScrollRange(SB_VERT, 0, 100, FALSE);
    SCROLLINFO si = {};
    si.fMask = SIF_PAGE;
    si.nPage = 10;
    pane.SetScrollInfo(SB_VERT, &si, FALSE);
    pane.SetScrollPos(SB_VERT, 40, FALSE);
    EXPECT_EQ(::GetScrollPos(pane.m_bar, SB_CTL), 40);
    EXPECT_EQ(::GetScrollPos(pane, SB_VERT), 0) << "the window's own bar is left alone";
    EXPECT_EQ(pane.GetScrollPos(SB_VERT), 40);
    // The highest reachable position leaves one page visible: 100 - 10 + 1 = 91.
    EXPECT_EQ(pane.GetScrollLimit(SB_VERT), 91);
    pane.ShowScrollBar(SB_VERT, FALSE);
    EXPECT_FALSE(::IsWindowVisible(pane.m_bar));

    pane.SetScrollRange(SB_HORZ, 0, 50, FALSE); // no control: the window's own bar
    pane.SetScrollPos(SB_HORZ, 7, FALSE);
    EXPECT_EQ(::GetScrollPos(pane, SB_HORZ), 7);
    parent.DestroyWindow();
}

TEST(HandleMapSafety, GetSafeHwndOnNullPointer)
{
    // The pointer comes through a volatile so the compiler cannot see it is null.
    CWnd* volatile pNull = nullptr;
    CWnd* p = pNull;
    EXPECT_EQ(p->GetSafeHwnd(), nullptr);
    EXPECT_EQ(static_cast<HWND>(*p), nullptr);
}

} // namespace
