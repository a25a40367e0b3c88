// The MDI tab strips in a real MDI frame: resynchronisation from timer 3
// (driven by sending WM_TIMER 3), the hook on the MDI client, activation by
// the window menu and by clicks, the close button and the close mark, hidden
// children and the strip's own visibility, tab texts and icons, the
// non-client frame of strip and client, the context menu and customize mode.
#include "tabs_test_support.h"

#include "tests/support/mdi_frame_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/base/services.h"
#include "toolkit/tabs/tab_mdi_wnd.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tabs_test;
using test_support::ExpectedMessage;
using test_support::MessageRecorder;
using test_support::RectIn;

// A strip whose hook on the MDI client can be made to fail.
class CTestMdiStrip : public CExtTabMdiWnd
{
public:
    bool m_bFailHook = false;
    // Only installing a hook fails; removal goes through to the base class even with m_bFailHook
    // set, so a strip that was hooked earlier can still be unhooked.
    bool HookWindow(HWND hWnd, bool bRemove = false, bool bAddToHead = false) override
    {
        if (m_bFailHook && !bRemove)
            return false;
        return CExtTabMdiWnd::HookWindow(hWnd, bRemove, bAddToHead);
    }
};

// Both strips are plain members without a window until a test passes one of them to CreateStrip. A
// test therefore chooses which strip manages the MDI client, or creates both on the same client.
class CTestMDIFrame : public CExtNCW<CMDIFrameWnd>
{
public:
    CExtStatusControlBar m_wndStatus;
    CTestMdiStrip m_wndTabs;
    CExtTabMdiOneNoteWnd m_wndNotebook;
};

// An MDI child that can stand still under system commands, so that a test can check which command
// arrived without the child closing.
class CTestChild : public CMDIChildWnd
{
    // NewChild hands the frame only a runtime class, so the child must be constructible through
    // it.
    DECLARE_DYNCREATE(CTestChild)
public:
    // With m_bSwallowSysCommands the child only records the system commands
    // it gets (no close, no context-help mode).
    bool m_bSwallowSysCommands = false;
    std::vector<UINT> m_sysCommands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND && m_bSwallowSysCommands)
        {
            // Windows uses the low four bits of a WM_SYSCOMMAND wParam internally. They are masked
            // off so that the value compares equal to an SC_ constant: 0xF063 is stored as 0xF060,
            // SC_CLOSE.
            m_sysCommands.push_back(static_cast<UINT>(wParam & 0xFFF0));
            return 0;
        }
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)

// What the strip asks of docking and the tool bars, as a test answers it.
class CTestSiteServices : public CExtTabWndSiteServices
{
public:
    bool m_bCustomize = false;
    bool m_bPreview = false;
    bool m_bHandleMenu = false;
    bool m_bFillMenu = false;
    std::vector<std::string> m_events;

    bool IsCustomizeMode(CWnd*) override { return m_bCustomize; }
    bool IsPrintPreviewActive(CFrameWnd*) override { return m_bPreview; }
    bool NotifyPopupMenuEvent(UINT nEventKind, CExtPopupMenuWnd* pPopup, CWnd*, const POINT&, UINT nMessage, CObject*,
                              bool bAfter) override
    {
        // Each call leaves one readable string, such as "7 before contextmenu", so a test can
        // compare kind, phase, cause and order in a single vector comparison.
        m_events.push_back(std::to_string(nEventKind) + (bAfter ? " after" : " before") +
                           (nMessage == WM_CONTEXTMENU ? " contextmenu" : ""));
        // The item goes in during the "after" call only, which makes the popup non-empty at the
        // last point where the strip asks. Without m_bFillMenu the popup stays empty.
        if (bAfter && m_bFillMenu)
            pPopup->ItemInsertSpecial(ID_TEST_CMD_A, -1, "Fechar");
        // The "before" call's answer decides whether the strip goes on: with false, no "after"
        // call follows.
        return m_bHandleMenu;
    }
};

class MdiStripTest : public test_support::MdiFrameFixture<CTestMDIFrame>
{
protected:
    void SetUp() override
    {
        // The theme is installed before the frame exists, because the border widths and colours
        // the tests expect depend on the paint manager in force. A failure here ends SetUp, and
        // the test body is then not run.
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        test_support::MdiFrameFixture<CTestMDIFrame>::SetUp();
        ::SetForegroundWindow(m_hFrame);
    }
    CTestMdiStrip& Strip() { return m_pFrame->m_wndTabs; }
    HWND Client() { return m_pFrame->m_hWndMDIClient; }
    CMDIChildWnd* NewChild(const char* pszTitle)
    {
        // The child is made from CTestChild's runtime class, which is what permits a caller to
        // cast the result to CTestChild.
        CMDIChildWnd* p = m_pFrame->CreateNewChild(RUNTIME_CLASS(CTestChild), IDR_TEST_CHILD, m_hChildMenu, nullptr);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed creation
        // is recorded here and null is returned.
        EXPECT_NE(nullptr, p);
        if (p != nullptr)
        {
            p->SetTitle(pszTitle);
            // SetTitle only stores the text; this call writes it to the window's caption.
            p->OnUpdateFrameTitle(TRUE);
        }
        return p;
    }
    bool CreateStrip(CExtTabWnd& strip)
    {
        // The rectangle is empty because the frame's layout places the strip later; until Sync has
        // run, the strip has no useful position. The test for a failed hook looks for a leftover
        // window by the ID 32766.
        return strip.Create(m_pFrame, CRect(0, 0, 0, 0), 32766, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0x00605310) !=
               FALSE;
    }
    // Timer 3 past its start delay, then what the hook posted, then the frame's layout.
    void Sync(CExtTabWnd& strip)
    {
        // The first two ticks of a new strip only count, and the third resynchronises. On a strip
        // already past that delay every tick resynchronises, so repeating Sync is harmless.
        for (int i = 0; i < 3; ++i)
            strip.SendMessage(WM_TIMER, 3, 0);
        test_support::PumpPending();
        // The layout comes after the pump because the strip's visibility may have changed by then,
        // and the MDI client has to take up or give back the space. The second pump handles what
        // the layout itself posted.
        m_pFrame->RecalcLayout();
        test_support::PumpPending();
    }
    // The children of the MDI client in z-order.
    std::vector<HWND> ZOrder()
    {
        std::vector<HWND> v;
        // GW_CHILD gives the topmost child and GW_HWNDNEXT walks downwards, so the active child
        // normally comes first.
        for (HWND h = ::GetWindow(Client(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            v.push_back(h);
        return v;
    }
    std::vector<HWND> TabChildren(CExtTabWnd& strip)
    {
        std::vector<HWND> v;
        for (int i = 0; i < strip.GetItemCount(); ++i)
            v.push_back(reinterpret_cast<HWND>(strip.GetItemDataAt(i)));
        return v;
    }
    int TabOf(CExtTabWnd& strip, CWnd* pChild)
    {
        // The search is by window handle, the value the strip keeps as item data, and not by the
        // CWnd pointer. The result is -1 when the child has no tab.
        return strip.FindItemByData(reinterpret_cast<LPARAM>(pChild->m_hWnd), -1, true, true);
    }
    CPoint TabCentreOnScreen(CExtTabWnd& strip, int nIndex)
    {
        // Item rectangles are valid only after a layout, so any pending one is forced before they
        // are read.
        strip.UpdateTabWnd(false);
        strip.RecalcLayout();
        CRect rc = strip.GetItemAt(nIndex)->GetItemRect();
        // Item rectangles are relative to the scrolled items area. With the area's left at 4 and a
        // scroll position of 6, an item at 10 moves by -2 and appears at client x 8. Only the
        // horizontal direction scrolls here.
        rc.OffsetRect(strip.GetItemsArea().left - strip.GetScrollPos(), strip.GetItemsArea().top);
        strip.ClientToScreen(&rc);
        return rc.CenterPoint();
    }
    // The border widths of a window's non-client area: left, top, right, bottom.
    static CRect NcBorders(HWND hWnd)
    {
        CRect rcWnd, rcClient;
        ::GetWindowRect(hWnd, &rcWnd);
        ::GetClientRect(hWnd, &rcClient);
        ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
        // The CRect serves as four separate widths, not as a rectangle. A window from x 100 to 300
        // whose client area runs from 102 to 298 gives left 2 and right 2.
        return CRect(rcClient.left - rcWnd.left, rcClient.top - rcWnd.top, rcWnd.right - rcClient.right,
                     rcWnd.bottom - rcClient.bottom);
    }
};

// The children exist before the hook does, so the strip cannot have seen their creation. Only the
// timer's resynchronisation can give them tabs.
TEST_F(MdiStripTest, ChildrenBeforeTheStripGetTabsInZOrder)
{
    NewChild("Sala 1");
    NewChild("Sala 2");
    CMDIChildWnd* pActive = NewChild("Sala 3");
    ASSERT_TRUE(CreateStrip(Strip()));
    EXPECT_TRUE(Strip().IsHookedTo(Client()));
    EXPECT_STREQ("CExtTabMdiWnd", RUNTIME_CLASS(CExtTabMdiWnd)->m_lpszClassName);
    // The first two ticks only count.
    Strip().SendMessage(WM_TIMER, 3, 0);
    Strip().SendMessage(WM_TIMER, 3, 0);
    EXPECT_EQ(0, Strip().GetItemCount());
    Strip().SendMessage(WM_TIMER, 3, 0);
    EXPECT_EQ(ZOrder(), TabChildren(Strip()));
    ASSERT_EQ(3, Strip().GetItemCount());
    EXPECT_EQ(TabOf(Strip(), pActive), Strip().GetSelection());
    // The active child is topmost in z-order, so its tab is the first although the child was
    // created last.
    EXPECT_EQ(0, Strip().GetSelection());
    EXPECT_STREQ("Sala 3", Strip().GetItemAt(0)->GetText());
    test_support::PumpPending();
    // A resynchronisation alone does not settle the strip's place in the frame, so a layout runs
    // before its visibility is checked.
    m_pFrame->RecalcLayout();
    EXPECT_TRUE(Strip().IsWindowVisible());
}

TEST_F(MdiStripTest, NewChildIsAppendedAndClosedChildLosesItsTabAtOnce)
{
    CMDIChildWnd* pOne = NewChild("Sala 1");
    CMDIChildWnd* pTwo = NewChild("Sala 2");
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    ASSERT_EQ(2, Strip().GetItemCount());
    CMDIChildWnd* pFour = NewChild("Sala 4");
    // No timer tick is sent here: the new tab comes from the hook on the client, which needs only
    // the posted messages to be handled.
    test_support::PumpPending();
    ASSERT_EQ(3, Strip().GetItemCount());
    EXPECT_EQ(pFour->m_hWnd, reinterpret_cast<HWND>(Strip().GetItemDataAt(2)));
    EXPECT_EQ(2, Strip().GetSelection());
    // Closing a child that is not active removes its tab before anything is pumped.
    pOne->MDIDestroy();
    EXPECT_EQ(2, Strip().GetItemCount());
    EXPECT_EQ(-1, Strip().FindItemByData(reinterpret_cast<LPARAM>(pOne), -1, true, true));
    // The tab is looked up through the selection because indexes shift on removal. The tabs were
    // 2, 1, 4 in z-order plus the append; without the middle one, the selected tab moves from
    // index 2 to 1.
    EXPECT_EQ(pFour->m_hWnd, reinterpret_cast<HWND>(Strip().GetItemDataAt(Strip().GetSelection())));
    // A child destroyed without the MDI client's help keeps its tab until
    // the next resynchronisation, which removes it.
    const HWND hTwo = pTwo->m_hWnd;
    ::DestroyWindow(hTwo);
    EXPECT_EQ(2, Strip().GetItemCount());
    Sync(Strip());
    EXPECT_EQ(1, Strip().GetItemCount());
    EXPECT_EQ(-1, Strip().FindItemByData(reinterpret_cast<LPARAM>(hTwo), -1, true, true));
}

TEST_F(MdiStripTest, WindowMenuActivationSelectsTheTabWithoutASecondActivation)
{
    CMDIChildWnd* pOne = NewChild("Sala 1");
    NewChild("Sala 2");
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    MessageRecorder recorder;
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_MDIACTIVATE, WM_SETREDRAW}, {Client()}));
    // Recording starts after Sync, so messages from building the tabs do not count.
    ASSERT_TRUE(recorder.Subclass(Client()));
    m_pFrame->MDIActivate(pOne);
    test_support::PumpPending();
    // MDIActivate itself sends the one expected message. A second WM_MDIACTIVATE or any
    // WM_SETREDRAW would mean that the strip, on following the change, had activated the child
    // again.
    EXPECT_TRUE(recorder.Matches({ExpectedMessage(WM_MDIACTIVATE, test_support::msgSent | test_support::msgWParam,
                                                  reinterpret_cast<WPARAM>(pOne->m_hWnd))}));
    EXPECT_EQ(TabOf(Strip(), pOne), Strip().GetSelection());
    recorder.Unsubclass(Client());
}

TEST_F(MdiStripTest, ClientFrameRecomputedOnceForAnUnchangedSelectionTwiceForANewOne)
{
    // A resynchronisation keeps the selection: one frame change of the MDI
    // client; the hook's activation of another child moves it: one before
    // and one after. Either way the screen is what a fresh paint shows.
    CMDIChildWnd* pOne = NewChild("Sala 1");
    NewChild("Sala 2");
    CExtTabMdiOneNoteWnd& strip = m_pFrame->m_wndNotebook;
    ASSERT_TRUE(CreateStrip(strip));
    // This brings the strip past its start delay; otherwise the single tick in the first case
    // would only count and no frame change would follow.
    Sync(strip);
    ASSERT_TRUE(strip.IsWindowVisible());
    struct Case
    {
        const char* pszName;
        std::function<void()> change;
        int nFrameChanges;
    };
    // The order matters: "resync" must run while the selection is unchanged, and the check after
    // the loop relies on "activate" having been last.
    const Case cases[] = {
        {"resync", [&] { strip.SendMessage(WM_TIMER, 3, 0); }, 1},
        {"activate", [&] { m_pFrame->MDIActivate(pOne); }, 2},
    };
    for (const Case& c : cases)
    {
        MessageRecorder recorder;
        recorder.SetFilter(MessageRecorder::OnlyMessages({WM_NCCALCSIZE}, {Client()}));
        ASSERT_TRUE(recorder.Subclass(Client()));
        c.change();
        // Recording stops before anything is pumped, so only frame changes made synchronously
        // inside the change are counted.
        recorder.Unsubclass(Client());
        EXPECT_EQ(c.nFrameChanges, recorder.Count(WM_NCCALCSIZE)) << c.pszName;
        test_support::PumpPending();
        ::UpdateWindow(m_hFrame);
        // The first capture is taken after ordinary painting only, the second after a forced
        // repaint of frame and children. A pixel that differs is one the strip left stale.
        test_support::PixelCapture shown, fresh;
        ASSERT_TRUE(shown.CaptureWindow(m_hFrame));
        ::RedrawWindow(m_hFrame, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ASSERT_TRUE(fresh.CaptureWindow(m_hFrame));
        CRect rcClient;
        ::GetClientRect(m_hFrame, &rcClient);
        int nDiffering = 0;
        for (int y = 0; y < rcClient.bottom; ++y)
            for (int x = 0; x < rcClient.right; ++x)
                nDiffering += shown.GetPixel(x, y) != fresh.GetPixel(x, y);
        EXPECT_EQ(0, nDiffering) << c.pszName;
    }
    EXPECT_EQ(TabOf(strip, pOne), strip.GetSelection());
}

TEST_F(MdiStripTest, LeftClickActivatesWithRedrawOffOtherButtonsDoNotSelect)
{
    CMDIChildWnd* pOne = NewChild("Sala 1");
    CMDIChildWnd* pTwo = NewChild("Sala 2");
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    // The child created last is active, so a click on the first child's tab has something to
    // change.
    ASSERT_EQ(pTwo, m_pFrame->MDIGetActive());
    const int nTabOne = TabOf(Strip(), pOne);
    MessageRecorder recorder;
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_MDIACTIVATE, WM_SETREDRAW}, {Client()}));
    ASSERT_TRUE(recorder.Subclass(Client()));

    // A middle click selects nothing; the right button's press neither (its
    // release raises the context menu, which selects the tab under it).
    const std::pair<DWORD, DWORD> presses[] = {{MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
                                               {MOUSEEVENTF_RIGHTDOWN, 0}};
    // The middle button is pressed and released, while the right button stays down when the loop
    // ends. Its release is sent separately below, so that press and release can be checked apart.
    for (const auto& press : presses)
    {
        MouseMoveTo(TabCentreOnScreen(Strip(), nTabOne));
        MouseButton(press.first);
        if (press.second != 0)
            MouseButton(press.second);
        Settle();
        EXPECT_NE(nTabOne, Strip().GetSelection());
    }
    EXPECT_EQ(0, recorder.Count(WM_MDIACTIVATE));
    MouseButton(MOUSEEVENTF_RIGHTUP);
    Settle();
    EXPECT_EQ(nTabOne, Strip().GetSelection());
    // The context menu's selection has made pOne active, so this goes back to pTwo. The left click
    // below would otherwise hit a tab that is already selected.
    m_pFrame->MDIActivate(m_pFrame->MDIGetActive() == pOne ? pTwo : pOne);
    Settle();
    ASSERT_EQ(pTwo, m_pFrame->MDIGetActive());

    // The right click and the MDIActivate above were recorded as well, and would spoil the exact
    // sequence compared below.
    recorder.Clear();
    MouseMoveTo(TabCentreOnScreen(Strip(), nTabOne));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ(pOne, m_pFrame->MDIGetActive());
    EXPECT_EQ(nTabOne, Strip().GetSelection());
    using test_support::msgSent;
    using test_support::msgWParam;
    // The order is part of the check: redraw goes off, the child is activated, redraw comes back
    // on. This keeps half-finished states off the screen, and without the final TRUE the client
    // would stay unpainted.
    EXPECT_TRUE(recorder.Matches({
        ExpectedMessage(WM_SETREDRAW, msgSent | msgWParam, FALSE),
        ExpectedMessage(WM_MDIACTIVATE, msgSent | msgWParam, reinterpret_cast<WPARAM>(pOne->m_hWnd)),
        ExpectedMessage(WM_SETREDRAW, msgSent | msgWParam, TRUE),
    })) << recorder.Dump();
    recorder.Unsubclass(Client());
}

TEST_F(MdiStripTest, GreyedCloseDisablesTheCloseButtonUntilTheChildIsClosableAgain)
{
    CMDIChildWnd* pOne = NewChild("Sala 1");
    CMDIChildWnd* pTwo = NewChild("Sala 2");
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    // The program's own mark on the first child's tab stays whatever happens.
    Strip().GetItemAt(TabOf(Strip(), pOne))->ModifyStyleEx(0, TISX_NO_CLOSE_BUTTON);
    EXPECT_NE(0u, Strip().GetTabStyle() & TWS_CLOSE_ENABLED);

    ::EnableMenuItem(::GetSystemMenu(pTwo->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // Greying a system menu item notifies nobody, so the strip learns of it only by looking during
    // a resynchronisation.
    Sync(Strip());
    // The strip-wide close button follows the active child, here pTwo, while the mark sits on that
    // child's own tab.
    EXPECT_EQ(0u, Strip().GetTabStyle() & TWS_CLOSE_ENABLED);
    EXPECT_NE(0u, Strip().GetItemAt(TabOf(Strip(), pTwo))->GetStoredStyleEx() & TISX_NO_CLOSE_BUTTON);

    ::EnableMenuItem(::GetSystemMenu(pTwo->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    Sync(Strip());
    EXPECT_NE(0u, Strip().GetTabStyle() & TWS_CLOSE_ENABLED);
    EXPECT_EQ(0u, Strip().GetItemAt(TabOf(Strip(), pTwo))->GetStoredStyleEx() & TISX_NO_CLOSE_BUTTON);

    m_pFrame->MDIActivate(pOne);
    Sync(Strip());
    // pOne's system menu allows closing, and pTwo's mark was cleared in the same situation above.
    // The difference is who set it: the strip takes back only marks it made itself.
    EXPECT_NE(0u, Strip().GetItemAt(TabOf(Strip(), pOne))->GetStoredStyleEx() & TISX_NO_CLOSE_BUTTON);
}

TEST_F(MdiStripTest, CloseButtonClosesTheActiveChild)
{
    NewChild("Sala 1");
    CMDIChildWnd* pTwo = NewChild("Sala 2");
    // The handle is kept because the child object is gone once the window closes, and the wait
    // below has to test for exactly that.
    const HWND hTwo = pTwo->m_hWnd;
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    Strip().UpdateTabWnd(false);
    Strip().RecalcLayout();
    // Button rectangles are in client coordinates and filled in by the layout, hence the forced
    // layout before and the conversion to screen coordinates after.
    CRect rcClose = Strip().GetButtonRect(CExtTabWnd::HIT_CLOSE_BUTTON);
    ASSERT_FALSE(rcClose.IsRectEmpty());
    Strip().ClientToScreen(&rcClose);
    MouseMoveTo(rcClose.CenterPoint());
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    // The close need not have finished when the button is released, so messages are pumped until
    // the window is gone, for at most five seconds.
    EXPECT_TRUE(test_support::PumpUntil([&] { return !::IsWindow(hTwo); }, 5000));
    test_support::PumpPending();
    EXPECT_EQ(1, Strip().GetItemCount());
}

TEST_F(MdiStripTest, HelpAndItemCloseButtonsPostSystemCommandsToTheSelectedChild)
{
    NewChild("Sala 1");
    auto* pTwo = static_cast<CTestChild*>(NewChild("Sala 2"));
    // Without this the SC_CLOSE row would destroy the child whose record is being checked, and
    // SC_CONTEXTHELP would start the help mode.
    pTwo->m_bSwallowSysCommands = true;
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    Strip().ModifyTabStyle(0, TWS_HELP_BUTTON);
    Strip().ModifyTabStyleEx(0, TWSX_ITEM_CLOSE_BUTTONS, true);
    const int nTabTwo = TabOf(Strip(), pTwo);
    ASSERT_EQ(nTabTwo, Strip().GetSelection());
    // The two styles add buttons, and their rectangles exist only after another layout.
    Strip().RecalcLayout();
    CRect rcHelp = Strip().GetButtonRect(CExtTabWnd::HIT_HELP_BUTTON);
    CRect rcItemClose = Strip().GetItemAt(nTabTwo)->GetCloseButtonRect();
    ASSERT_FALSE(rcHelp.IsRectEmpty());
    ASSERT_FALSE(rcItemClose.IsRectEmpty());
    Strip().ClientToScreen(&rcHelp);
    Strip().ClientToScreen(&rcItemClose);
    struct Row
    {
        const char* pszButton;
        CPoint pt;
        UINT nCommand;
    };
    const Row rows[] = {{"help", rcHelp.CenterPoint(), SC_CONTEXTHELP},
                        {"item close", rcItemClose.CenterPoint(), SC_CLOSE}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.pszButton);
        pTwo->m_sysCommands.clear();
        MouseMoveTo(r.pt);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        // The command is posted, not sent, so it reaches the child only while messages are pumped.
        EXPECT_TRUE(test_support::PumpUntil([&] { return !pTwo->m_sysCommands.empty(); }, 5000));
        EXPECT_EQ(std::vector<UINT>{r.nCommand}, pTwo->m_sysCommands);
    }
}

TEST_F(MdiStripTest, HiddenChildrenAndPrintPreviewHideTabsAndStrip)
{
    CMDIChildWnd* pOne = NewChild("Sala 1");
    CMDIChildWnd* pTwo = NewChild("Sala 2");
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    ASSERT_TRUE(Strip().IsWindowVisible());

    pOne->ShowWindow(SW_HIDE);
    // There is no Sync between hiding and checking: the strip has to react to the hiding itself.
    // The tab stays in the list and only becomes invisible, so TabOf still finds it.
    EXPECT_FALSE(Strip().GetItemAt(TabOf(Strip(), pOne))->IsVisible());
    EXPECT_EQ(1, Strip().GetVisibleItemCount());

    // Print preview hides the strip; the frame lays out without it.
    CTestSiteServices site;
    {
        site.m_bPreview = true;
        // The inner block ends this scope before the next Sync, which then sees print preview
        // switched off again.
        CExtServices::Scope<CExtTabWndSiteServices> scope(&site);
        Sync(Strip());
        EXPECT_FALSE(Strip().IsWindowVisible());
        // With the strip hidden the client starts at the very top of the frame. Once it is back,
        // the client's top meets the strip's bottom edge.
        EXPECT_EQ(0, RectIn(Client(), m_hFrame).top);
    }
    Sync(Strip());
    EXPECT_TRUE(Strip().IsWindowVisible());
    EXPECT_EQ(RectIn(Strip().m_hWnd, m_hFrame).bottom, RectIn(Client(), m_hFrame).top);

    // No visible tab: the strip goes.
    pTwo->ShowWindow(SW_HIDE);
    Sync(Strip());
    EXPECT_FALSE(Strip().IsWindowVisible());
}

TEST_F(MdiStripTest, TabTextsAndIcon)
{
    CMDIChildWnd* pReport = NewChild("Report");
    // The number is set after NewChild has written the caption, and the test does not update the
    // caption again. The expected "Report:2" is thus put together from the title and the window
    // number.
    pReport->m_nWindow = 2;
    CMDIChildWnd* pPlain = NewChild("");
    // This child has an empty title, so the tab text has to come from the window's caption
    // instead.
    pPlain->SetWindowText("Pregão 7");
    // LoadIcon returns a shared icon that must not be destroyed. It comes in the system's large
    // icon size, yet the tab is expected to show it at 16 by 16.
    HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    pPlain->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    EXPECT_STREQ("Report:2", Strip().GetItemAt(TabOf(Strip(), pReport))->GetText());
    const CExtTabWnd::TAB_ITEM_INFO* pPlainTab = Strip().GetItemAt(TabOf(Strip(), pPlain));
    EXPECT_STREQ("Pregão 7", pPlainTab->GetText());
    const CExtCmdIcon* pIcon = Strip().QueryItemIcon(pPlainTab);
    ASSERT_NE(nullptr, pIcon);
    EXPECT_EQ(CSize(16, 16), pIcon->GetSize());
}

TEST_F(MdiStripTest, EachStripBuildsItsTextsInItsOwnBuffer)
{
    CMDIChildWnd* pOne = NewChild("Sala 1");
    CMDIChildWnd* pTwo = NewChild("Sala 2");
    ASSERT_TRUE(CreateStrip(Strip()));
    ASSERT_TRUE(CreateStrip(m_pFrame->m_wndNotebook));
    Sync(Strip());
    Sync(m_pFrame->m_wndNotebook);
    // Both pointers are fetched before either is compared. If the strips shared one buffer, the
    // second query would overwrite the first text and pszOne would read "Sala 2".
    const char* pszOne = Strip().QueryItemText(Strip().GetItemAt(TabOf(Strip(), pOne)));
    const char* pszTwo =
        m_pFrame->m_wndNotebook.QueryItemText(m_pFrame->m_wndNotebook.GetItemAt(TabOf(m_pFrame->m_wndNotebook, pTwo)));
    EXPECT_STREQ("Sala 1", pszOne);
    EXPECT_STREQ("Sala 2", pszTwo);
}

TEST_F(MdiStripTest, StripAndClientShareOneFrame)
{
    NewChild("Sala 1");
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    ASSERT_TRUE(Strip().IsWindowVisible());
    // The client has no top border and the strip no bottom border, so the two meet without a line
    // between them and together form one closed frame of 2 pixels.
    EXPECT_EQ(CRect(2, 0, 2, 2), NcBorders(Client()));
    EXPECT_EQ(CRect(2, 2, 2, 0), NcBorders(Strip().m_hWnd));
    EXPECT_EQ(RectIn(Strip().m_hWnd, m_hFrame).bottom, RectIn(Client(), m_hFrame).top);

    CTestSiteServices site;
    site.m_bPreview = true;
    CExtServices::Scope<CExtTabWndSiteServices> scope(&site);
    Sync(Strip());
    ASSERT_FALSE(Strip().IsWindowVisible());
    // With the strip hidden, the client has to draw the top border itself, so it grows from 0 to
    // 2.
    EXPECT_EQ(CRect(2, 2, 2, 2), NcBorders(Client()));
}

TEST_F(MdiStripTest, NotebookStripFramesTheClientInTheSelectedTabsColour)
{
    NewChild("Sala 1");
    CExtTabMdiOneNoteWnd& strip = m_pFrame->m_wndNotebook;
    ASSERT_TRUE(CreateStrip(strip));
    Sync(strip);
    ASSERT_TRUE(strip.IsWindowVisible());
    ASSERT_EQ(0, strip.GetSelection());
    // The 4 pixels at each side are the 2 of the frame plus the 2 of the inner margin checked
    // next. The top stays 0 because the strip adjoins there.
    EXPECT_EQ(CRect(4, 0, 4, 4), NcBorders(Client()));
    EXPECT_EQ(CRect(2, 0, 2, 2), strip.GetInnerMargin());
    // The inner margin shows the selected tab's dark colour (the first
    // palette pair's).
    CRect rcClient;
    ::GetClientRect(Client(), &rcClient);
    ::RedrawWindow(Client(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    // A window DC is needed because the margin lies outside the client area. In its coordinates
    // the left border covers x 0 to 3: the frame takes 0 and 1, the inner margin 2 and 3, so x 3
    // reads the margin.
    HDC hDC = ::GetWindowDC(Client());
    const COLORREF clr = ::GetPixel(hDC, 3, 10);
    ::ReleaseDC(Client(), hDC);
    EXPECT_EQ(RGB(138, 168, 228), clr);
}

TEST_F(MdiStripTest, ContextMenuIsShownOnlyWhenTheFrameBuildsIt)
{
    NewChild("Sala 1");
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    CRect rcStrip;
    Strip().GetWindowRect(&rcStrip);
    // WM_CONTEXTMENU carries screen coordinates, so the point is taken from the strip's window
    // rectangle.
    const LPARAM lParam = MAKELPARAM(rcStrip.left + 40, rcStrip.top + 8);
    CTestSiteServices site;
    CExtServices::Scope<CExtTabWndSiteServices> scope(&site);

    struct Row
    {
        bool bHandle, bFill;
        std::vector<std::string> events;
        bool bShown;
    };
    // The rows follow the two conditions in turn. An unhandled "before" event ends the matter; a
    // handled one leads to the "after" event, but an empty popup is still not shown; only a
    // handled and filled one is.
    const Row rows[] = {
        {false, false, {"7 before contextmenu"}, false},
        {true, false, {"7 before contextmenu", "7 after contextmenu"}, false},
        {true, true, {"7 before contextmenu", "7 after contextmenu"}, true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(::testing::Message() << "handled " << r.bHandle << " filled " << r.bFill);
        site.m_events.clear();
        site.m_bHandleMenu = r.bHandle;
        site.m_bFillMenu = r.bFill;
        // A shown menu is seen tracking, then cancelled, from a timer.
        const bool bShown = ContextMenuTracks(Strip(), lParam);
        EXPECT_EQ(r.events, site.m_events);
        EXPECT_EQ(r.bShown, bShown);
    }
}

TEST_F(MdiStripTest, CustomizeModeRefusesSelectionAndClicks)
{
    CMDIChildWnd* pOne = NewChild("Sala 1");
    NewChild("Sala 2");
    ASSERT_TRUE(CreateStrip(Strip()));
    Sync(Strip());
    const int nTabOne = TabOf(Strip(), pOne);
    // The point is worked out before customize mode begins, so forcing the layout happens in the
    // normal state.
    const CPoint pt = TabCentreOnScreen(Strip(), nTabOne);
    CTestSiteServices site;
    site.m_bCustomize = true;
    CExtServices::Scope<CExtTabWndSiteServices> scope(&site);
    // Even a selection made by code is refused in this mode, not only one made with the mouse.
    Strip().SetSelection(nTabOne);
    EXPECT_NE(nTabOne, Strip().GetSelection());
    MouseMoveTo(pt);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_NE(pOne, m_pFrame->MDIGetActive());
    Strip().SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(pt.x, pt.y));
    // Not even the "before" event may appear: in customize mode the strip drops the request before
    // asking the frame.
    EXPECT_TRUE(site.m_events.empty());
}

TEST_F(MdiStripTest, FailedHookLeavesNoWindowBehind)
{
    Strip().m_bFailHook = true;
    EXPECT_FALSE(CreateStrip(Strip()));
    // Creation has to undo itself completely: the object holds no handle, and the frame has no
    // child left under the strip's ID.
    EXPECT_EQ(nullptr, Strip().GetSafeHwnd());
    EXPECT_EQ(nullptr, ::GetDlgItem(m_hFrame, 32766));
}

// A strip in a window that gets its MDI client only later.
TEST(MdiStripLateClientTest, StripHooksTheClientAtItsFirstLayout)
{
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
    test_support::TestWindow window(500, 300);
    CExtTabMdiWnd strip;
    // Creation succeeds although the parent has no MDI client yet; a missing client is not treated
    // like a failed hook.
    ASSERT_TRUE(strip.Create(CWnd::FromHandle(window.hwnd()), CRect(0, 0, 500, 30), 32766,
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0x00605310));
    // The MDICLIENT class requires this structure as its creation parameter. Left at zero, it
    // names no window menu.
    CLIENTCREATESTRUCT ccs = {};
    HWND hClient = ::CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 30, 500, 270,
                                     window.hwnd(), nullptr, ::GetModuleHandle(nullptr), &ccs);
    ASSERT_NE(nullptr, hClient);
    EXPECT_EQ(hClient, strip.GetMdiClientHwnd());
    // The strip can already find the client by looking among its parent's windows, but finding it
    // does not hook it. That happens only during the layout below.
    EXPECT_FALSE(strip.IsHookedTo(hClient));
    AFX_SIZEPARENTPARAMS layout = {};
    layout.rect = CRect(0, 0, 500, 300);
    // This is the message MFC sends to control bars during a frame's layout, with rect holding the
    // space still available. Sending it by hand replaces the frame, which this plain window is
    // not.
    strip.SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_TRUE(strip.IsHookedTo(hClient));
    // The strip goes first, while the client it is hooked to still exists.
    strip.DestroyWindow();
    ::DestroyWindow(hClient);
}

} // namespace
