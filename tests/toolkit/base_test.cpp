// Command manager profiles, the installed theme, the popup menu's items and
// themed controls.
#include <gtest/gtest.h>

#include "toolkit/toolkit.h"
#include "tests/support/test_window.h"
#include "toolkit_test_res.h"

#include <vector>

namespace {

// Runs the toolkit against real windows, menus and messages. The command and paint managers are
// globals shared by the tests, so profiles, commands and the theme last beyond the call that set
// them. Popup items take their texts and states from commands of the command manager, which
// loading a menu resource fills. For tracking, a thread timer set before the call fires inside the
// menu's own message loop, where its callback presses keys or cancels, and a sink window records
// the commands that arrive.
TEST(CmdManager, ProfilesBindWindowsAndImportMenus)
{
    const char kProfile[] = "CmdMgrProfile";
    ASSERT_NE(nullptr, g_CmdManager->FindProfile(nullptr)) << "the default profile always exists";
    EXPECT_STREQ("default", g_CmdManager->FindProfile("")->m_sName);
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile));
    CExtCmdProfile* pProfile = g_CmdManager->FindProfile(kProfile);
    ASSERT_NE(nullptr, pProfile);
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile));
    EXPECT_EQ(pProfile, g_CmdManager->FindProfile(kProfile)) << "an existing profile is kept";

    test_support::TestWindow top(200, 100, false);
    // The child is never bound itself, so what it answers below shows that the lookup climbs to
    // its parent.
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hChild);
    EXPECT_FALSE(g_CmdManager->BindWindowToProfile("NoSuchProfile", top));
    EXPECT_FALSE(g_CmdManager->BindWindowToProfile(kProfile, nullptr));
    EXPECT_EQ(nullptr, g_CmdManager->FindProfileForWindow(hChild));
    ASSERT_TRUE(g_CmdManager->BindWindowToProfile(kProfile, top));
    ASSERT_NE(nullptr, g_CmdManager->FindProfileForWindow(hChild)) << "found through the parent";
    EXPECT_STREQ(kProfile, g_CmdManager->FindProfileForWindow(hChild));
    // Binding a bound window answers true without changing anything; to move it to another profile
    // it must be unbound first.
    EXPECT_TRUE(g_CmdManager->BindWindowToProfile("default", top));
    EXPECT_STREQ(kProfile, g_CmdManager->FindProfileForWindow(top)) << "a bound window keeps its profile";

    EXPECT_FALSE(g_CmdManager->ImportMenuResource(kProfile, 4242));
    // A missing profile makes the import fail; it is not created on the way.
    EXPECT_FALSE(g_CmdManager->ImportMenuResource("NoSuchProfile", IDR_TEST_FRAME));
    ASSERT_TRUE(g_CmdManager->ImportMenuResource(kProfile, IDR_TEST_FRAME));
    CExtCmdItem* pA = g_CmdManager->FindCommand(kProfile, ID_TEST_CMD_A);
    ASSERT_NE(nullptr, pA);
    // The menu text and the accelerator are held apart, and the tips come from a string that a
    // command may lack, as B does.
    EXPECT_STREQ("&Conectar", pA->m_sMenuText);
    EXPECT_STREQ("Ctrl+K", pA->m_sAccelText);
    EXPECT_STREQ("Conecta ao servidor", pA->m_sTipStatus);
    EXPECT_STREQ("Conectar", pA->m_sTipTool);
    EXPECT_EQ(pProfile, pA->m_pProfile);
    CExtCmdItem* pB = g_CmdManager->FindCommand(kProfile, ID_TEST_CMD_B);
    ASSERT_NE(nullptr, pB) << "items of sub-menus too";
    EXPECT_STREQ("&Lance", pB->m_sMenuText);
    EXPECT_STREQ("", pB->m_sAccelText);
    EXPECT_STREQ("", pB->m_sTipStatus) << "no string for it";
    EXPECT_EQ(nullptr, g_CmdManager->FindCommand(kProfile, 0));
    EXPECT_EQ(nullptr, g_CmdManager->AllocCommand(kProfile, 0x80000001u)) << "ids with the high bit are no commands";

    // Import keeps edited texts unless asked to replace them.
    pA->m_sMenuText = "editado";
    // The default import answers true although it leaves the edited text alone, so success does
    // not mean that the texts match the resource.
    ASSERT_TRUE(g_CmdManager->ImportMenuResource(kProfile, IDR_TEST_FRAME));
    EXPECT_STREQ("editado", pA->m_sMenuText);
    ASSERT_TRUE(g_CmdManager->ImportMenuResource(kProfile, IDR_TEST_FRAME, true));
    EXPECT_STREQ("&Conectar", pA->m_sMenuText);

    EXPECT_FALSE(g_CmdManager->RemoveProfile(kProfile)) << "a window is still bound";
    // Starts as true, so that the false expected below can only have been written by the call.
    bool bRemoved = true;
    EXPECT_TRUE(g_CmdManager->UnbindWindowFromProfile(top, false, &bRemoved));
    EXPECT_FALSE(bRemoved);
    EXPECT_EQ(nullptr, g_CmdManager->FindProfileForWindow(hChild));
    // The window is no longer bound, so a second unbinding has nothing to do and answers false.
    EXPECT_FALSE(g_CmdManager->UnbindWindowFromProfile(top));
    EXPECT_EQ(pProfile, g_CmdManager->FindProfile(kProfile)) << "the profile stays";

    // Given a window, the setup creates the profile and binds the window in one call.
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("Outro", top));
    EXPECT_STREQ("Outro", g_CmdManager->FindProfileForWindow(hChild));
    // The second argument asks for the profile to go with its last window; with false, as above,
    // it stays without windows.
    EXPECT_TRUE(g_CmdManager->UnbindWindowFromProfile(top, true, &bRemoved));
    EXPECT_TRUE(bRemoved) << "the last window of the profile took it along";
    EXPECT_EQ(nullptr, g_CmdManager->FindProfile("Outro"));
    EXPECT_FALSE(g_CmdManager->RemoveProfile("default"));
}

TEST(PaintManager, InstallThemeKeepsTheThemeOfThatClass)
{
    ASSERT_TRUE(g_PaintManager.SetPaintManager(nullptr)) << "null installs the default theme";
    ASSERT_TRUE(InstallTheme(nullptr)) << "keeps the installed theme";
    EXPECT_TRUE(g_PaintManager.CurrentPaintManager()->IsKindOf(RUNTIME_CLASS(CExtPaintManagerXP)));
    // CDC has a runtime class but does not derive from the paint manager, so the class must be
    // checked before the installed theme is given up.
    EXPECT_FALSE(InstallTheme(RUNTIME_CLASS(CDC))) << "not a theme";
    EXPECT_TRUE(g_PaintManager.CurrentPaintManager()->IsKindOf(RUNTIME_CLASS(CExtPaintManagerXP)))
        << "the old theme stays";
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    ASSERT_NE(nullptr, pPM);
    EXPECT_TRUE(pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    EXPECT_TRUE(pPM->IsRibbonCaptionIntegrationEnabled()) << "quick access buttons may stand in the caption";
    // The accent is compared outside high contrast only, so the test also holds on a desktop that
    // uses such a scheme.
    if (!pPM->IsHighContrast())
    {
        EXPECT_EQ(RGB(191, 219, 255), g_PaintManager->GetColor(COLOR_BTNFACE)) << "the theme's light accent";
    }
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), g_PaintManager->GetColor(1015)) << "glyphs take the text colour";
    EXPECT_NE(0u, g_PaintManager.m_nMsgPaintManagerChanged);
}

TEST(PopupMenu, ItemsFromAMenuResource)
{
    test_support::TestWindow owner(200, 100, false);
    // Created on the heap because a tracked menu disposes of itself; this one is never tracked and
    // is deleted at the end.
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    EXPECT_FALSE(pMenu->LoadMenuResource(owner.hwnd(), 4242));
    ASSERT_TRUE(pMenu->LoadMenuResource(owner.hwnd(), IDR_TEST_POPUP));
    ASSERT_EQ(4, pMenu->ItemGetCount());
    EXPECT_EQ(static_cast<UINT>(ID_TEST_CMD_A), pMenu->ItemGetCmdId(0));
    EXPECT_TRUE(pMenu->ItemGetAt(1).IsSeparator());
    EXPECT_STREQ("", pMenu->ItemGetText(1));
    EXPECT_TRUE(pMenu->ItemIsEnabled(2)) << "a bound command takes its state from its command, not the resource";
    EXPECT_STREQ("&Defesa", pMenu->ItemGetText(3));
    EXPECT_EQ(0, pMenu->ItemGetCmdId(9)) << "a bad index gives the neutral answer";
    // ItemGetAt returns a reference to the item, so it has no neutral answer for a bad index and
    // throws instead.
    EXPECT_ANY_THROW(pMenu->ItemGetAt(9));

    // The tab divides the string: what stands before it becomes the item's text, what follows the
    // accelerator text.
    EXPECT_TRUE(pMenu->ItemSetText(0, "Ver &proposta\tCtrl+P"));
    EXPECT_STREQ("Ver &proposta", pMenu->ItemGetText(0));
    EXPECT_STREQ("Ctrl+P", pMenu->ItemGetAccelText(0));
    pMenu->ItemEnable(2, true);
    EXPECT_TRUE(pMenu->ItemIsEnabled(2));
    // The line above has just enabled the item, so its previous state is true.
    EXPECT_TRUE(pMenu->ItemGetAt(2).Enable(false)) << "answers the previous state";
    EXPECT_FALSE(pMenu->ItemSetText(9, "x"));
    EXPECT_EQ(3, pMenu->ItemFindByCmdId(ID_TEST_CMD_C));
    // The search starts after the given index: C stands at 3 itself, so nothing is left to find.
    // Passing the last hit thus continues a search.
    EXPECT_EQ(-1, pMenu->ItemFindByCmdId(ID_TEST_CMD_C, 3));

    // Commands come from the command manager: the loaded ones are known now.
    EXPECT_FALSE(pMenu->ItemInsert(40999)) << "a command the profile does not have";
    EXPECT_FALSE(pMenu->ItemInsert(ID_TEST_CMD_B, 9)) << "past the count";
    // An index equal to the count appends; with four items 4 is accepted, while 9 was refused
    // above.
    ASSERT_TRUE(pMenu->ItemInsert(ID_TEST_CMD_B, 4));
    // The frame menu gave B the text "&Lance" in the first test's profile; here B has the text of
    // this menu's profile.
    EXPECT_STREQ("&Motivo", pMenu->ItemGetText(4));
    ASSERT_TRUE(pMenu->ItemInsert(0, 1)) << "a separator";
    // One separator came from the resource and one was inserted at 1, so the count goes from 4 to
    // 6 and back to 4.
    EXPECT_EQ(2, pMenu->ItemRemoveSeparators());
    EXPECT_EQ(4, pMenu->ItemGetCount());
    EXPECT_TRUE(pMenu->ItemRemove(3));
    EXPECT_FALSE(pMenu->ItemRemove(9));
    EXPECT_EQ(owner.hwnd(), pMenu->GetCmdReceiverHWND());
    delete pMenu; // never tracked: its creator deletes it
}

// A window that records the commands it receives.
class CCommandSink : public CWnd
{
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The low word holds the command id; the high word is a notification code and would spoil
        // the comparison.
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// Counts how often ChooseFirstItem sent its keys. It is never reset, so the test checks it for 1
// after the first tracking only.
int g_nMenuKeys = 0;

// Each key press comes 100 ms after the last one (none is eaten as a repeat).
class SteppingKeyClock : public CClock
{
public:
    // Time advances by each reading instead of by waiting, so two readings never give the same
    // moment.
    int64_t SteadyMilliseconds() override { return m_nNow += 100; }
    int64_t m_nNow = 0;
};

// Sends the press and the release in one call, so no other input can come between them. The keys
// go to whatever window has the keyboard focus.
void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof in[0]);
}

// Chooses the first item of the tracked menu with the keyboard once it is up.
void CALLBACK ChooseFirstItem(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    // Returning leaves the timer running, so the next tick tries again until the menu is up and no
    // longer animating. Once it is, the timer is killed before the keys are sent, and they go out
    // once.
    if (pMenu == nullptr || !pMenu->IsAnimationFinished())
        return;
    ::KillTimer(nullptr, idEvent);
    // Down moves the highlight to the first item and Return chooses it.
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ++g_nMenuKeys;
}

// Waits for the menu as ChooseFirstItem does, then ends the tracking without a choice. No
// animation check is needed, since no key has to reach an item.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    if (!CExtPopupMenuWnd::IsAnyMenuTracking())
        return;
    ::KillTimer(nullptr, idEvent);
    CExtPopupMenuWnd::CancelMenuTracking();
}

TEST(PopupMenu, TrackingDeliversTheChosenCommand)
{
    CCommandSink sink;
    ASSERT_TRUE(sink.CreateEx(0, AfxRegisterWndClass(0), "dono", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                              nullptr, nullptr));
    SteppingKeyClock keyClock;
    // Declared after keyClock, so the scope ends before the clock it points to is destroyed.
    CClock::Scope useKeyClock(&keyClock);

    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->LoadMenuResource(&sink, IDR_TEST_POPUP, true, true));
    // Starts with a value of its own, so that the check after the tracking shows that the call
    // wrote the result.
    UINT nChosen = 77;
    ::SetTimer(nullptr, 0, 100, ChooseFirstItem);
    // With TPMX_DO_MESSAGE_LOOP the call returns after the menu has closed. Its loop also
    // dispatches the timer, without which nobody would choose an item and the test would hang.
    EXPECT_TRUE(pMenu->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP, 100, 100, nullptr, nullptr, nullptr, &nChosen));
    EXPECT_EQ(1, g_nMenuKeys);
    EXPECT_EQ(static_cast<UINT>(ID_TEST_CMD_A), nChosen);
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    // The command is posted, so it may still be in the queue when the call returns and needs the
    // messages to be pumped.
    test_support::PumpUntil([&] { return !sink.m_commands.empty(); }, 2000);
    EXPECT_EQ(std::vector<UINT>({ID_TEST_CMD_A}), sink.m_commands) << "posted to the receiver";

    // With TPMX_NO_WM_COMMAND only the result variable gets the choice.
    sink.m_commands.clear();
    // A new menu for each tracking: the former one disposed of itself when it closed, and its
    // pointer must not be used again.
    pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->LoadMenuResource(&sink, IDR_TEST_POPUP, true, true));
    ::SetTimer(nullptr, 0, 100, ChooseFirstItem);
    EXPECT_TRUE(pMenu->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP | TPMX_NO_WM_COMMAND, -32767, -32767, nullptr, nullptr,
                                      nullptr, &nChosen));
    EXPECT_EQ(static_cast<UINT>(ID_TEST_CMD_A), nChosen);
    // An absence can only be shown after waiting: a command posted by mistake would arrive during
    // these 100 ms.
    test_support::PumpFor(100);
    EXPECT_TRUE(sink.m_commands.empty());

    // Cancelled: nothing chosen, nothing delivered.
    pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->LoadMenuResource(&sink, IDR_TEST_POPUP, true, true));
    ::SetTimer(nullptr, 0, 100, CloseMenu);
    EXPECT_TRUE(pMenu->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP, 100, 100, nullptr, nullptr, nullptr, &nChosen));
    // nChosen still held the id of the previous choice, so 0 shows that a cancelled menu clears
    // the variable.
    EXPECT_EQ(0u, nChosen);
    test_support::PumpFor(100);
    EXPECT_TRUE(sink.m_commands.empty());
    // Destroyed while the object is still whole, so that its last messages reach the derived
    // class.
    sink.DestroyWindow();
}

TEST(Controls, ThemedControlsAreThePlatformControls)
{
    CWnd parentWnd;
    ASSERT_TRUE(
        parentWnd.CreateEx(0, AfxRegisterWndClass(0), "pai", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr));
    CWnd* pParent = &parentWnd;
    const HWND parent = parentWnd.m_hWnd;
    CExtButton button;
    ASSERT_TRUE(button.Create("&Ok !", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 80, 30), pParent, 1));
    button.SetTooltipText("Visite nossa página");
    EXPECT_NE(nullptr, button.GetTooltipWnd());
    EXPECT_STREQ("Visite nossa página", button.GetTooltipText());
    // The tooltip window alone would show nothing; the button must be registered in it as its one
    // tool.
    EXPECT_EQ(1, static_cast<int>(::SendMessage(button.GetTooltipWnd(), TTM_GETTOOLCOUNT, 0, 0)));

    CExtLabel label;
    ASSERT_TRUE(label.Create("Melhor lance", WS_CHILD | WS_VISIBLE, CRect(5, 40, 150, 60), pParent, 1050));
    label.SetBkColor(RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 0, 255), label.GetBkColor());
    // The label answers its colour message with its own brush.
    HDC hDC = ::GetDC(label.m_hWnd);
    // Sent to the parent, as a static control does before it paints. The parent passes the message
    // back to the label, so the brush returned is the label's own.
    const LRESULT hbr =
        ::SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(label.m_hWnd));
    ::ReleaseDC(label.m_hWnd, hDC);
    LOGBRUSH lb = {};
    // Reads the colour out of the brush, which is what gets painted, whereas GetBkColor above
    // merely answers the stored value.
    ASSERT_NE(0, ::GetObjectA(reinterpret_cast<HGDIOBJ>(hbr), sizeof lb, &lb));
    EXPECT_EQ(RGB(0, 0, 255), lb.lbColor);
    CExtProgressWnd progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(5, 70, 200, 85), pParent, 1068));
    progress.SetRange(0, 100);
    progress.SetPos(25);
    EXPECT_EQ(25, progress.GetPos());
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(progress.IsKindOf(RUNTIME_CLASS(CProgressCtrl)));
    // Takes the child windows down with it while the C++ objects of the controls still exist.
    parentWnd.DestroyWindow();
}

} // namespace
