// The frame's ribbon under real input: a click on a tab selects its page
// and opens no menu, the buttons and groups show their texts, the page keeps
// its buttons through a bid, Alt shows the key tips, and the minimized
// ribbon shows a page in its popup (a double click on a tab restores it),
// the quick access bar's chevron opens the Options dialog; every command of
// the pages, the application menu, the quick access bar and the ribbon's
// menu is walked by real keys from Alt (FrameKeyWalkTest).
#include "framework/clock.h"
#include "hedit/hedit.h"
#include "tests/client/frame_fixture.h"
#include "tests/client/ribbon_clicks.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_options_dialog.h"
#include "toolkit/ribbon/ribbon_options_page_qatb.h"
#include "toolkit/ribbon/ribbon_options_qatb_ids.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/toolbar/customize/customize_form.h"
#include "toolkit/toolbar/customize/customize_page_keyboard.h"
#include "toolkit/toolbar/customize/customize_pages_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace frame_ribbon_test {

using namespace frame_test;
using namespace ribbon_clicks;

// The client's commands the key-tip walk reaches, and the mark the walk
// frame records for its close (the application menu's "Sair").
const UINT kWalkedCommands[] = {
    ID_LOT_BID,         ID_LOT_DETAIL,     ID_PRESENT_DEFENCE,   ID_OPEN_LOT,  ID_HAMMER,     ID_SEND_MESSAGE,
    ID_PUBLISH_NAMES,   ID_RANDOM_CLOSING, ID_MINIMUM_VARIATION, ID_WITHDRAW,  ID_UNLOCK_BID, ID_CANCEL_LOT,
    ID_START_EXTENSION, ID_END_EXTENSION,  ID_CONNECT,           ID_CONFIGURE, ID_APP_EXIT};
constexpr UINT kFrameClosed = SC_CLOSE;

// The frame of the key-tip walk: every command of the ribbon enabled
// whatever the lot, and each that arrives recorded instead of run, the
// frame's close too, so that one walk reaches them all.
class CWalkFrame : public CTestFrame
{
public:
    std::vector<UINT> received;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (std::find(std::begin(kWalkedCommands), std::end(kWalkedCommands), nID) != std::end(kWalkedCommands))
        {
            if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
            {
                if (pHandlerInfo == nullptr && pExtra != nullptr)
                    static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
                return TRUE;
            }
            if (nCode == static_cast<int>(CN_COMMAND))
            {
                if (pHandlerInfo == nullptr)
                    received.push_back(nID);
                return TRUE;
            }
        }
        return CTestFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        {
            received.push_back(kFrameClosed);
            return 0;
        }
        return CTestFrame::WindowProc(message, wParam, lParam);
    }
};

class FrameRibbonTest : public ClientFrameFixture
{
protected:
    // The fixture's frame replaced by a walk frame nWidth wide, in front.
    CWalkFrame* UseWalkFrame(int nWidth)
    {
        DestroyFrame();
        auto* pFrame = new CWalkFrame;
        frame = pFrame;
        EXPECT_TRUE(frame->LoadClientFrame());
        hFrame = frame->GetSafeHwnd();
        EXPECT_TRUE(frame->CreateListsWindow(
            ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD)),
            ::LoadAcceleratorsA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD))));
        frame->SetWindowPos(nullptr, 0, 0, nWidth, 650, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        frame->SetForegroundWindow();
        test_support::PumpPending();
        return pFrame;
    }

    // Far more than a gradient's spread (sum of the three channels).
    static constexpr int kTextContrast = 150;

    CDXRibbon& Ribbon() { return frame->GetRibbon(); }

    // The frame at 1100 x 650 in front, the participant's page shown; rc gets
    // the lot detail button's place on the screen.
    void ShowDetailButton(CRect& rc)
    {
        frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
        frame->SetForegroundWindow();
        test_support::PumpPending();
        ASSERT_TRUE(ShowPage(Ribbon(), kParticipantPage));
        CExtBarButton* pDetail = FindShownButton(Ribbon(), ID_LOT_DETAIL);
        ASSERT_NE(nullptr, pDetail);
        rc = pDetail->GetRect();
        Ribbon().ClientToScreen(&rc);
    }

    // The ribbon's client area as the screen shows it, the mouse out of the
    // way so that no button is hovered.
    // Without bRedraw, as the ribbon painted itself.
    test_support::PixelCapture CaptureRibbon(bool bRedraw = true)
    {
        CRect rcFrame;
        frame->GetWindowRect(&rcFrame);
        test_support::MouseMoveTo(CPoint(rcFrame.right + 40, rcFrame.bottom + 40));
        test_support::Settle();
        // The pointer left for another window: the ribbon's hover check (a
        // timer) ends the hover of the button it was over.
        EXPECT_TRUE(test_support::PumpUntil([&] { return Ribbon().GetHoverButtonIndex() < 0; }));
        if (bRedraw)
            Ribbon().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        test_support::Settle();
        test_support::PixelCapture capture;
        EXPECT_TRUE(capture.CaptureWindow(Ribbon().GetSafeHwnd()));
        return capture;
    }

    // The spread of brightness inside the rectangle: text, even greyed,
    // stands far apart from the ribbon's gradients, which change a little
    // from one pixel to the next.
    static int Contrast(const test_support::PixelCapture& capture, CRect rc)
    {
        rc.DeflateRect(3, 3);
        int nLow = 255 * 3, nHigh = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
            {
                const COLORREF c = capture.GetPixel(x, y);
                const int n = GetRValue(c) + GetGValue(c) + GetBValue(c);
                nLow = std::min(nLow, n);
                nHigh = std::max(nHigh, n);
            }
        return nHigh - nLow;
    }

    // The part of a command button its text takes: below the icon of a
    // large button, right of the icon of a small one.
    static CRect TextPart(CExtBarButton* pButton)
    {
        CRect rc = pButton->GetRect();
        if (rc.Height() > 40)
            rc.top += 36;
        else
            rc.left += 22;
        return rc;
    }
    // Minimizes the ribbon by a real double click on the "Participante" tab,
    // then opens "Pregoeiro" in the minimized ribbon's popup by a click on
    // its tab. The popup, shown; null (with a failure) when a step failed.
    CExtRibbonPopupMenuWnd* OpenMinimizedAuctioneerPopup()
    {
        CPoint pt = Ribbon().GetTabButton(kParticipantPage)->GetRect().CenterPoint();
        Ribbon().ClientToScreen(&pt);
        test_support::MouseMoveTo(pt);
        test_support::Settle();
        for (int i = 0; i < 2; ++i)
        {
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        }
        test_support::Settle();
        if (Ribbon().IsExpanded())
        {
            ADD_FAILURE() << "the double click did not minimize the ribbon";
            return nullptr;
        }
        ClickAt(Ribbon(), Ribbon().GetTabButton(kAuctioneerPage)->GetRect());
        CExtRibbonPopupMenuWnd* pPopup = Ribbon().GetMinimizedPopup();
        if (pPopup == nullptr || !::IsWindow(pPopup->GetSafeHwnd()) || !pPopup->IsWindowVisible())
        {
            ADD_FAILURE() << "the tab of the minimized ribbon opened no popup";
            return nullptr;
        }
        return pPopup;
    }
};

// A real click on each tab selects its page: no menu opens, and the page's
// own buttons are shown.
TEST_F(FrameRibbonTest, RealClicksOnTheTabsSelectTheirPages)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    struct Case
    {
        int nPage;
        UINT nShownCmd;
    };
    const Case cases[] = {
        {kParticipantPage, ID_LOT_BID},
        {kAuctioneerPage, ID_HAMMER},
        {kApplicationPage, ID_CONNECT},
        {kAuctioneerPage, ID_END_EXTENSION},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPage);
        CExtBarButton* pTab = Ribbon().GetTabButton(c.nPage);
        ASSERT_NE(nullptr, pTab);
        ClickAt(Ribbon(), pTab->GetRect());
        test_support::PumpUntil([&] { return Ribbon().GetSelectedTabIndex() == c.nPage; });
        EXPECT_EQ(c.nPage, Ribbon().GetSelectedTabIndex());
        EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
        EXPECT_NE(nullptr, FindShownButton(Ribbon(), c.nShownCmd));
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
    }
}

// Every group shows its caption and every command button its text: the
// parts they take hold text, far apart from the ribbon's backgrounds.
TEST_F(FrameRibbonTest, ButtonsAndGroupsShowTheirTexts)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    for (int nPage : {kParticipantPage, kAuctioneerPage, kApplicationPage})
    {
        SCOPED_TRACE(nPage);
        ASSERT_TRUE(ShowPage(Ribbon(), nPage));
        const test_support::PixelCapture capture = CaptureRibbon();
        capture.SaveForDebug(("ribbon-texts-" + std::to_string(nPage)).c_str());
        ASSERT_GT(Ribbon().GetGroupButtonCount(), 0);
        for (int g = 0; g < Ribbon().GetGroupButtonCount(); ++g)
        {
            CExtRibbonButtonGroup* pGroup = Ribbon().GetGroupButton(g);
            const CRect rcCaption = Ribbon().GetGroupCaptionRect(pGroup);
            ASSERT_FALSE(rcCaption.IsRectEmpty());
            EXPECT_GT(Contrast(capture, rcCaption), kTextContrast) << "group " << g;
            for (int i = 0; i < pGroup->ChildCount(); ++i)
            {
                CExtBarButton* pButton = pGroup->ChildGet(i);
                if (pButton->GetCmdID(false) == 0 || !pButton->IsVisible())
                    continue;
                EXPECT_GT(Contrast(capture, TextPart(pButton)), kTextContrast)
                    << "command " << pButton->GetCmdID(false);
            }
        }
    }
}

// A bid through the ribbon's "Efetuar Lance" and the real bid dialog leaves
// the page as it was: once the dialog closed, the page shows the same
// buttons, pixel for pixel, without being asked to repaint.
TEST_F(FrameRibbonTest, ThePageKeepsItsButtonsThroughABid)
{
    ASSERT_TRUE(ConnectLive());
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    ASSERT_NE(nullptr, frame->GetSelectedLot());
    frame->GetSelectedLot()->SetStateAll(kStateNegotiating);
    ASSERT_TRUE(ShowPage(Ribbon(), kParticipantPage));
    CExtBarButton* pBid = FindShownButton(Ribbon(), ID_LOT_BID);
    ASSERT_NE(nullptr, pBid);
    const CRect rcPage = Ribbon().GetPageBodyRect();
    const test_support::PixelCapture before = CaptureRibbon();

    RegisterHEditClasses(); // as the program does at start-up
    frame->realDialogs = true;
    bool bDriven = false;
    DriveModal(
        [&] {
            ClickAt(Ribbon(), pBid->GetRect());
            return INT_PTR(0);
        },
        [&](HWND dialog) {
            bDriven = true;
            ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        });
    EXPECT_TRUE(bDriven);
    EXPECT_EQ(std::vector<std::string>{"bid"}, frame->dialogs);
    test_support::PumpPending();
    const test_support::PixelCapture after = CaptureRibbon(false);
    after.SaveForDebug("ribbon-after-bid");
    int nChanged = 0;
    for (int y = rcPage.top; y < rcPage.bottom; ++y)
        for (int x = rcPage.left; x < rcPage.right; ++x)
            nChanged += before.GetPixel(x, y) != after.GetPixel(x, y) ? 1 : 0;
    EXPECT_EQ(0, nChanged);
    EXPECT_EQ(FindShownButton(Ribbon(), ID_LOT_BID), pBid);
}

// A double click on a tab minimizes the ribbon; a click on a tab then opens
// that page in a popup under the tab row, with its groups and buttons.
TEST_F(FrameRibbonTest, TheMinimizedRibbonShowsThePageInItsPopup)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    CExtRibbonPopupMenuWnd* pPopup = OpenMinimizedAuctioneerPopup();
    ASSERT_NE(nullptr, pPopup);
    CExtRibbonPage& page = pPopup->GetPage();
    EXPECT_EQ(4, page.GetGroupButtonCount());
    CExtBarButton* pHammer = FindShownButton(page, ID_HAMMER);
    ASSERT_NE(nullptr, pHammer);
    EXPECT_FALSE(pHammer->GetRect().IsRectEmpty());
    // The popup's page paints its groups and buttons, not only its
    // background: the button's text stands out of it.
    page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::Settle();
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(page.GetSafeHwnd()));
    capture.SaveForDebug("minimized_page_popup");
    EXPECT_GT(Contrast(capture, TextPart(pHammer)), kTextContrast);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
}

// A narrow frame at the right edge of the work area: the minimized ribbon's
// "Pregoeiro" popup holds every group at full size (none cut by the bar's
// width) and stays inside the work area, moved to the left.
TEST_F(FrameRibbonTest, TheMinimizedPopupStaysInTheWorkAreaWithAllItsGroups)
{
    CRect rcWork;
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0));
    frame->SetWindowPos(nullptr, rcWork.right - 600, rcWork.top, 600, 500, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    CExtRibbonPopupMenuWnd* pPopup = OpenMinimizedAuctioneerPopup();
    ASSERT_NE(nullptr, pPopup);
    CRect rcPopup;
    pPopup->GetWindowRect(&rcPopup);
    EXPECT_GE(rcPopup.left, rcWork.left);
    EXPECT_LE(rcPopup.right, rcWork.right);
    CExtRibbonPage& page = pPopup->GetPage();
    CRect rcPage;
    page.GetClientRect(&rcPage);
    ASSERT_EQ(4, page.GetGroupButtonCount());
    for (int i = 0; i < page.GetGroupButtonCount(); ++i)
    {
        CExtRibbonButtonGroup* pGroup = page.GetGroupButton(i);
        ASSERT_NE(nullptr, pGroup);
        const CRect rcGroup = pGroup->GetRect();
        EXPECT_FALSE(rcGroup.IsRectEmpty()) << i;
        EXPECT_LE(rcGroup.right, rcPage.right) << i;
        EXPECT_FALSE(pGroup->IsCollapsed()) << i;
    }
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
}

// "Pregoeiro" in the client's frame as it narrows: the page fits its row at
// each width, and "Permitir Correção" and "Cancelar Lote", which have no
// large image, never show large.
TEST_F(FrameRibbonTest, ThePageFitsEachWidthAndTheSmallOnlyButtonsStaySmall)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    ASSERT_TRUE(ShowPage(Ribbon(), kAuctioneerPage));
    for (const int nWidth : {1100, 900, 750, 600, 450, 250})
    {
        SCOPED_TRACE(nWidth);
        frame->SetWindowPos(nullptr, 0, 0, nWidth, 650, SWP_NOZORDER | SWP_NOMOVE);
        test_support::PumpPending();
        CRect rcRibbon;
        Ribbon().GetClientRect(&rcRibbon);
        // The row fits; only where even every group collapsed does not fit
        // (the narrowest width) are the groups left as the last step put them.
        int nRight = 0;
        bool bAllCollapsed = true;
        for (int g = 0; g < Ribbon().GetGroupButtonCount(); ++g)
        {
            CExtRibbonButtonGroup* pGroup = Ribbon().GetGroupButton(g);
            if (!pGroup->IsVisible())
                continue;
            nRight = std::max(nRight, static_cast<int>(pGroup->GetRect().right));
            bAllCollapsed = bAllCollapsed && pGroup->IsCollapsed();
        }
        if (!bAllCollapsed)
        {
            EXPECT_LE(nRight, rcRibbon.right);
        }
        EXPECT_EQ(nWidth <= 250, bAllCollapsed);
        for (const UINT nCmdID : {ID_UNLOCK_BID, ID_CANCEL_LOT})
        {
            auto* pButton = dynamic_cast<CExtRibbonButton*>(FindShownButton(Ribbon(), nCmdID));
            if (pButton != nullptr)
            {
                EXPECT_NE(2, pButton->GetRibbonSize()) << nCmdID;
            }
        }
    }
}

namespace {

// The tip windows of this thread that are shown: the toolkit's tips and
// the platform's tool-tip control.
BOOL CALLBACK CollectShownTip(HWND hWnd, LPARAM lParam)
{
    char szClass[128] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    const std::string sClass(szClass);
    if (::IsWindowVisible(hWnd) && (sClass.find("Tip") != std::string::npos || sClass == TOOLTIPS_CLASSA))
        reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(sClass);
    return TRUE;
}

std::vector<std::string> ShownTips()
{
    std::vector<std::string> tips;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectShownTip, reinterpret_cast<LPARAM>(&tips));
    return tips;
}

} // namespace

// Resting on a button shows one tip, and only one; it goes when the button
// is pressed and when the pointer leaves the ribbon.
TEST_F(FrameRibbonTest, OneTipAtATimeAndItGoesOnPressAndLeave)
{
    CRect rc;
    ASSERT_NO_FATAL_FAILURE(ShowDetailButton(rc));
    test_support::MouseMoveTo(CPoint(rc.CenterPoint().x - 2, rc.CenterPoint().y));
    test_support::Settle();
    test_support::MouseMoveTo(rc.CenterPoint());
    ASSERT_TRUE(test_support::PumpUntil([] { return !ShownTips().empty(); })) << "no tip came";
    // time is what is tested: no second tip comes while the pointer rests.
    test_support::Settle(600);
    EXPECT_EQ(1u, ShownTips().size());

    // Pressed: the tip goes (the press is taken back by leaving the button
    // before the release, so no command runs).
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    EXPECT_TRUE(ShownTips().empty()) << "after the press";
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    test_support::MouseMoveTo(CPoint(rcFrame.right + 40, rcFrame.bottom + 40));
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();

    // Shown again, then the pointer leaves the ribbon: the tip goes.
    test_support::MouseMoveTo(CPoint(rc.CenterPoint().x - 2, rc.CenterPoint().y));
    test_support::Settle();
    test_support::MouseMoveTo(rc.CenterPoint());
    ASSERT_TRUE(test_support::PumpUntil([] { return !ShownTips().empty(); })) << "no tip came again";
    EXPECT_EQ(1u, ShownTips().size());
    test_support::MouseMoveTo(CPoint(rcFrame.right + 40, rcFrame.bottom + 40));
    EXPECT_TRUE(test_support::PumpUntil([] { return ShownTips().empty(); })) << "after the pointer left";
}

// Resting on a ribbon button (the ribbon asks for prompts, CBRS_FLYBY)
// shows its command's prompt in the status bar; leaving the ribbon brings
// "Pronto" back.
TEST_F(FrameRibbonTest, RestingOnAButtonShowsItsPromptThenPronto)
{
    CRect rc;
    ASSERT_NO_FATAL_FAILURE(ShowDetailButton(rc));
    const auto prompt = [this] { return std::string(frame->GetStatusBar().GetPaneText(0)); };
    test_support::MouseMoveTo(CPoint(rc.CenterPoint().x - 2, rc.CenterPoint().y));
    test_support::Settle();
    test_support::MouseMoveTo(rc.CenterPoint());
    test_support::PumpUntil([&] { return prompt() == "Detalhes do lote"; });
    EXPECT_EQ("Detalhes do lote", prompt());
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    test_support::MouseMoveTo(CPoint(rcFrame.right + 40, rcFrame.bottom + 40));
    test_support::PumpUntil([&] { return prompt() == "Pronto"; });
    EXPECT_EQ("Pronto", prompt());
}

namespace {

// What the about box's modal loop saw: whether it showed, and whether the
// tips were gone while it was open.
struct SeenAbout
{
    HWND hWndFrame = nullptr;
    bool bSeen = false;
    bool bTipsGone = false;
    int nTicks = 0;
};
SeenAbout* s_pSeenAbout = nullptr;

BOOL CALLBACK FindModalOfFrame(HWND hWnd, LPARAM lParam)
{
    auto* pSeen = reinterpret_cast<SeenAbout*>(lParam);
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    // The dialog of the thread that shows while the frame is disabled.
    if (std::string(szClass) != "#32770" || !::IsWindowVisible(hWnd) || ::IsWindowEnabled(pSeen->hWndFrame))
        return TRUE;
    pSeen->bSeen = true;
    // Give the tip's watch its turns (a few periods of it), then close.
    if (ShownTips().empty())
        pSeen->bTipsGone = true;
    if (pSeen->bTipsGone || ++pSeen->nTicks > 40)
        ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// Inside the dialog's loop.
void CALLBACK LookForAbout(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_pSeenAbout != nullptr && !s_pSeenAbout->bTipsGone)
        ::EnumThreadWindows(::GetCurrentThreadId(), FindModalOfFrame, reinterpret_cast<LPARAM>(s_pSeenAbout));
}

} // namespace

// A dialog opened by a key (F1, the about box) takes the tip of the button
// the pointer rests on away while it is open.
TEST_F(FrameRibbonTest, TheTipGoesWhenAKeyOpensAModalDialog)
{
    CRect rc;
    ASSERT_NO_FATAL_FAILURE(ShowDetailButton(rc));
    test_support::MouseMoveTo(CPoint(rc.CenterPoint().x - 2, rc.CenterPoint().y));
    test_support::Settle();
    test_support::MouseMoveTo(rc.CenterPoint());
    ASSERT_TRUE(test_support::PumpUntil([] { return !ShownTips().empty(); })) << "no tip came";
    ASSERT_EQ(1u, ShownTips().size());

    // The frame is the program's main window, as at start-up: the box is
    // its modal dialog.
    CWinApp& app = ClientTestApp();
    app.m_pMainWnd = frame;
    SeenAbout seen;
    seen.hWndFrame = frame->GetSafeHwnd();
    s_pSeenAbout = &seen;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, LookForAbout);
    PressWithTheProgramLoop(*frame, VK_F1);
    EXPECT_TRUE(test_support::PumpUntil([&] { return seen.bSeen && ::IsWindowEnabled(seen.hWndFrame); }, 10000))
        << "the about box did not come and go";
    ::KillTimer(nullptr, nTimer);
    s_pSeenAbout = nullptr;
    app.m_pMainWnd = nullptr;
    EXPECT_TRUE(seen.bSeen);
    EXPECT_TRUE(seen.bTipsGone);
}

// The ribbon's context menu casts its shadow as a darkening of what lies
// under it, on this display too (where layered windows are shown without
// blending, the menu paints its shadow itself): never solid black.
TEST_F(FrameRibbonTest, TheMenuShadowDarkensWhatLiesUnderIt)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    auto captureScreen = [&]() {
        test_support::PixelCapture shot;
        HDC hScreen = ::GetDC(nullptr);
        EXPECT_TRUE(shot.CaptureDC(hScreen, rcFrame));
        ::ReleaseDC(nullptr, hScreen);
        return shot;
    };
    CRect rcTab = Ribbon().GetTabButton(kApplicationPage)->GetRect();
    Ribbon().ClientToScreen(&rcTab);
    const CPoint ptClick(rcTab.right + 200, rcTab.CenterPoint().y);
    test_support::MouseMoveTo(ptClick);
    test_support::Settle();
    const test_support::PixelCapture before = captureScreen();
    test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
    test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; });
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_TRUE(test_support::PumpUntil([pMenu] { return pMenu->IsAnimationFinished(); }))
        << "the menu's opening did not end";
    CRect rcMenu;
    pMenu->GetWindowRect(&rcMenu);

    // Across the menu's right edge, at its middle: the pixels the menu
    // changed outside its body are its shadow, each darker than it was in
    // every channel and none black. Looked at until they show (the menu's
    // painting reaches the display a moment after it is done); a black
    // shadow shows no darkened pixels and fails at the bound.
    int nBlack = 0;
    int nDarker = 0;
    const int y = rcMenu.CenterPoint().y - rcFrame.top;
    const auto countShadow = [&] {
        const test_support::PixelCapture after = captureScreen();
        nBlack = 0;
        nDarker = 0;
        for (int x = rcMenu.right - 8 - rcFrame.left; x < rcMenu.right + 8 - rcFrame.left; ++x)
        {
            const COLORREF a = before.GetPixel(x, y);
            const COLORREF b = after.GetPixel(x, y);
            if (a == CLR_INVALID || b == CLR_INVALID || a == b)
                continue;
            if (GetRValue(b) < 16 && GetGValue(b) < 16 && GetBValue(b) < 16)
                ++nBlack;
            else if (GetRValue(b) < GetRValue(a) && GetGValue(b) < GetGValue(a) && GetBValue(b) < GetBValue(a))
                ++nDarker;
        }
        return nDarker >= 3;
    };
    test_support::PumpUntil(countShadow);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
    EXPECT_EQ(0, nBlack) << "solid black shadow pixels";
    EXPECT_GE(nDarker, 3) << "no darkened pixels right of the menu";
}

// A menu that comes up at a right press has its corner under the pointer,
// its first row a slip away. A right press on "Conectar" or "Configurar"
// (the ribbon's context menu) or on the caption of the maximized frame (its
// system menu), slipped within the platform's drag distance and released,
// chooses nothing: the button stays off the quick access bar, the frame
// stays maximized, the menu stays open.
TEST_F(FrameRibbonTest, ARightPressSlippedWithinTheDragDistanceChoosesNothing)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    ASSERT_TRUE(ShowPage(Ribbon(), kApplicationPage));
    const auto quickAccessButtons = [this] {
        int n = 0;
        for (int i = 0; i < Ribbon().GetButtonsCount(); ++i)
            n += Ribbon().GetQuickAccessButtonIndex(Ribbon().GetButton(i)) >= 0 ? 1 : 0;
        return n;
    };
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    const int cy = ::GetSystemMetrics(SM_CYDRAG);
    const POINT slips[] = {{1, 1}, {cx, cy}, {0, cy}, {cx, 0}};
    struct Target
    {
        const char* name;
        bool bMaximized;                    // the frame is maximized for it
        std::function<bool(CPoint&)> place; // the press's point on the screen, once the frame is ready
    };
    const auto buttonCentre = [this](UINT nCmdID) {
        return [this, nCmdID](CPoint& pt) {
            CExtBarButton* pButton = FindShownButton(Ribbon(), nCmdID);
            if (pButton == nullptr)
                return false;
            pt = pButton->GetRect().CenterPoint();
            Ribbon().ClientToScreen(&pt);
            return true;
        };
    };
    const Target targets[] = {
        {"Conectar", false, buttonCentre(ID_CONNECT)},
        {"Configurar", false, buttonCentre(ID_CONFIGURE)},
        {"the maximized frame's caption", true,
         [&](CPoint& pt) {
             frame->ShowWindow(SW_MAXIMIZE);
             test_support::PumpPending();
             if (!frame->IsZoomed())
                 return false;
             CRect rcClient;
             Ribbon().GetClientRect(&rcClient);
             pt = CPoint(rcClient.Width() / 2 + 40, Ribbon().GetCaptionHeight() / 2);
             Ribbon().ClientToScreen(&pt);
             return true;
         }},
    };
    for (const Target& target : targets)
    {
        CPoint ptCentre;
        ASSERT_TRUE(target.place(ptCentre)) << target.name;
        const int nQuickAccess = quickAccessButtons();
        for (size_t i = 0; i < std::size(slips); ++i)
        {
            const POINT& slip = slips[i];
            SCOPED_TRACE(std::string(target.name) + ", slip " + std::to_string(slip.x) + "," + std::to_string(slip.y));
            // Each press a little apart from the last: two at one point
            // would make a double click.
            const CPoint ptPress =
                ptCentre + CPoint((static_cast<int>(i) * 2 - 3) * ::GetSystemMetrics(SM_CXDOUBLECLK), 0);
            test_support::MoveOver(Ribbon().m_hWnd, ptPress);
            test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
            test_support::Settle();
            CExtPopupMenuWnd* pMenu = nullptr;
            ASSERT_TRUE(test_support::PumpUntil(
                [&] {
                    pMenu = CExtPopupMenuWnd::GetTrackingMenu();
                    return pMenu != nullptr && pMenu->IsWindowVisible() && pMenu->IsAnimationFinished();
                },
                test_support::kConditionBoundMs));
            test_support::MouseMoveTo({ptPress.x + slip.x, ptPress.y + slip.y});
            test_support::Settle();
            test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
            test_support::Settle();
            EXPECT_TRUE(CExtPopupMenuWnd::IsLiveMenuObject(pMenu) && pMenu->GetSafeHwnd() != nullptr &&
                        pMenu->IsWindowVisible())
                << "the menu stays";
            CExtPopupMenuWnd::CancelMenuTracking();
            test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; });
            test_support::PumpPending();
            EXPECT_EQ(nQuickAccess, quickAccessButtons());
            EXPECT_EQ(target.bMaximized, frame->IsZoomed() != FALSE);
        }
    }
    frame->ShowWindow(SW_RESTORE);
    test_support::PumpPending();
}

// The minimized ribbon's popup page shows each command as the page does:
// the frame's update handlers run for its buttons before it shows and
// while it stays open.
TEST_F(FrameRibbonTest, ThePopupPageShowsTheCommandStatesOfThePage)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    ASSERT_TRUE(ShowPage(Ribbon(), kAuctioneerPage));
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    test_support::PumpPending();
    const UINT commands[] = {ID_OPEN_LOT,          ID_HAMMER,          ID_SEND_MESSAGE, ID_PUBLISH_NAMES,
                             ID_RANDOM_CLOSING,    ID_WITHDRAW,        ID_UNLOCK_BID,   ID_CANCEL_LOT,
                             ID_MINIMUM_VARIATION, ID_START_EXTENSION, ID_END_EXTENSION};
    std::vector<bool> onPage;
    for (const UINT nCmdID : commands)
    {
        CExtBarButton* pButton = FindShownButton(Ribbon(), nCmdID);
        ASSERT_NE(nullptr, pButton) << nCmdID;
        onPage.push_back(pButton->IsDisabled());
    }
    ASSERT_NE(onPage.end(), std::find(onPage.begin(), onPage.end(), true)) << "no command disabled on the page";

    CExtRibbonPopupMenuWnd* pPopup = OpenMinimizedAuctioneerPopup();
    ASSERT_NE(nullptr, pPopup);
    CExtRibbonPage& page = pPopup->GetPage();
    auto expectStates = [&](const char* when) {
        for (size_t i = 0; i < std::size(commands); ++i)
        {
            CExtBarButton* pButton = FindShownButton(page, commands[i]);
            ASSERT_NE(nullptr, pButton) << commands[i];
            EXPECT_EQ(onPage[i], pButton->IsDisabled()) << commands[i] << " " << when;
        }
    };
    expectStates("when the popup opens");

    // While it is open the frame's idle update reaches it too: every
    // command disabled by the frame's handlers shows disabled at once.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    test_support::PumpPending();
    expectStates("after an idle update");

    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
}

// Alt alone, pressed for real with the program's loop running (the frame's
// translation first), puts the ribbon into key-tip mode; Escape leaves it.
TEST_F(FrameRibbonTest, AltShowsTheKeyTips)
{
    frame->SetForegroundWindow();
    ::SetFocus(frame->GetLots()->GetSafeHwnd());
    auto pressWithTheProgramLoop = [&](WORD key) { ribbon_clicks::PressWithTheProgramLoop(*frame, key); };
    pressWithTheProgramLoop(VK_MENU);
    EXPECT_TRUE(Ribbon().IsKeyTipMode());
    // The tips shown: on every tab and on the application button.
    const auto tipShown = [](CExtBarButton* pButton) {
        CExtPopupKeyTipWnd* pTip = pButton != nullptr ? pButton->GetKeyTipWnd() : nullptr;
        return pTip != nullptr && pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible();
    };
    EXPECT_TRUE(tipShown(Ribbon().GetFileButton())) << "the application button";
    for (int i = 0; i < Ribbon().GetTabButtonCount(); ++i)
        EXPECT_TRUE(tipShown(Ribbon().GetTabButton(i))) << "tab " << i;
    pressWithTheProgramLoop(VK_ESCAPE);
    pressWithTheProgramLoop(VK_ESCAPE);
    EXPECT_FALSE(Ribbon().IsKeyTipMode());
}

// The application button opens its menu (the application's commands) by
// its key tip and by a click; Escape closes it with nothing run.
TEST_F(FrameRibbonTest, TheApplicationButtonOpensItsMenu)
{
    frame->SetForegroundWindow();
    ::SetFocus(frame->GetLots()->GetSafeHwnd());
    const auto menuTexts = [] {
        std::vector<std::string> texts;
        if (CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu())
            for (int i = 0; i < pMenu->ItemGetCount(); ++i)
                texts.push_back(static_cast<LPCSTR>(pMenu->ItemGetText(i)));
        return texts;
    };
    for (const bool byKeyTip : {true, false})
    {
        SCOPED_TRACE(byKeyTip ? "key tip" : "click");
        if (byKeyTip)
        {
            ribbon_clicks::PressWithTheProgramLoop(*frame, VK_MENU);
            ribbon_clicks::PressWithTheProgramLoop(*frame, 'A');
        }
        else
        {
            ribbon_clicks::MainWindowScope mainWindow(*frame);
            ribbon_clicks::ClickAt(Ribbon(), Ribbon().GetFileButton()->GetRect());
        }
        // Shown and done with its opening animation: the menu takes keys.
        ASSERT_TRUE(test_support::PumpUntil([] {
            CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
            return pMenu != nullptr && pMenu->IsWindowVisible() && pMenu->IsAnimationFinished();
        }));
        const std::vector<std::string> texts = menuTexts();
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Conectar"));
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Configurar"));
        ribbon_clicks::PressWithTheProgramLoop(*frame, VK_ESCAPE);
        EXPECT_TRUE(test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; }));
        if (Ribbon().IsKeyTipMode() || Ribbon().IsKeyboardTrackingMode())
            ribbon_clicks::PressWithTheProgramLoop(*frame, VK_ESCAPE);
    }
}

// On "Pregoeiro" the arrows visit the buttons of "Outras Operações" in
// order: Right from "Martelar para Retirar" reaches "Permitir Correção",
// then "Cancelar Lote" (the two small buttons stand in a column beside it),
// and Left comes back the same way.
TEST_F(FrameRibbonTest, ArrowsVisitTheAuctioneersButtonsInOrder)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    ASSERT_TRUE(ShowPage(Ribbon(), kAuctioneerPage));
    CExtBarButton* pWithdraw = FindShownButton(Ribbon(), ID_WITHDRAW);
    CExtBarButton* pUnlock = FindShownButton(Ribbon(), ID_UNLOCK_BID);
    CExtBarButton* pCancel = FindShownButton(Ribbon(), ID_CANCEL_LOT);
    ASSERT_TRUE(pWithdraw != nullptr && pUnlock != nullptr && pCancel != nullptr);
    ::SetFocus(frame->GetLots()->GetSafeHwnd());
    const auto tracked = [&] { return Ribbon().GetButton(Ribbon().GetKeyboardTrackedIndex()); };
    const auto press = [&](WORD key) { ribbon_clicks::PressWithTheProgramLoop(*frame, key); };
    press(VK_MENU);
    ASSERT_TRUE(Ribbon().IsKeyboardTrackingMode());
    press(VK_DOWN);
    ASSERT_NE(nullptr, tracked());
    ASSERT_NE(nullptr, tracked()->GetParentButton()) << "Down enters the page";
    for (int nGuard = 0; tracked() != pWithdraw; ++nGuard)
    {
        ASSERT_LT(nGuard, 12) << "Right does not reach \"Martelar para Retirar\"";
        press(VK_RIGHT);
    }
    press(VK_RIGHT);
    EXPECT_EQ(pUnlock, tracked()) << "Right from \"Martelar para Retirar\"";
    press(VK_RIGHT);
    EXPECT_EQ(pCancel, tracked());
    press(VK_LEFT);
    EXPECT_EQ(pUnlock, tracked());
    press(VK_LEFT);
    EXPECT_EQ(pWithdraw, tracked());
    press(VK_ESCAPE);
    press(VK_ESCAPE);
    EXPECT_FALSE(Ribbon().IsKeyboardTrackingMode());
}

// What the Options dialog showed while it was open.
struct SeenOptions
{
    bool bSeen = false;
    std::string sCaption, sCancel, sBelowCheck;
    bool bQatbPage = false;
    int nPages = 0;
    DWORD dwStyle = 0;
    bool bMaximizeButton = true; // the skinned caption shows a maximize button
    bool bMinimizeButton = true; // and a minimize button
};
SeenOptions* s_pSeenOptions = nullptr;

BOOL CALLBACK FindOptionsDialog(HWND hWnd, LPARAM lParam)
{
    auto* pDialog = DYNAMIC_DOWNCAST(CExtRibbonOptionsDialog, CWnd::FromHandlePermanent(hWnd));
    if (pDialog == nullptr || !::IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<CExtRibbonOptionsDialog**>(lParam) = pDialog;
    return FALSE;
}

// Inside the dialog's loop: notes what it shows, then clicks its Cancel.
void CALLBACK LookForOptionsDialog(HWND, UINT, UINT_PTR, DWORD)
{
    CExtRibbonOptionsDialog* pDialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindOptionsDialog, reinterpret_cast<LPARAM>(&pDialog));
    if (pDialog == nullptr || s_pSeenOptions == nullptr || s_pSeenOptions->bSeen)
        return;
    s_pSeenOptions->bSeen = true;
    s_pSeenOptions->bQatbPage =
        DYNAMIC_DOWNCAST(CExtRibbonOptionsPageCustomizeQATB, pDialog->GetShownPage()) != nullptr;
    s_pSeenOptions->nPages = pDialog->GetPageClassCount();
    s_pSeenOptions->dwStyle = pDialog->GetStyle();
    s_pSeenOptions->bMaximizeButton = pDialog->IsCaptionButtonAvailable(SC_MAXIMIZE);
    s_pSeenOptions->bMinimizeButton = pDialog->IsCaptionButtonAvailable(SC_MINIMIZE);
    const auto text = [](CWnd* pWnd) {
        CString s;
        if (pWnd != nullptr)
            pWnd->GetWindowText(s);
        return std::string(s);
    };
    s_pSeenOptions->sCaption = text(pDialog);
    s_pSeenOptions->sCancel = text(pDialog->GetDlgItem(IDCANCEL));
    if (CWnd* pPage = pDialog->GetShownPage())
        s_pSeenOptions->sBelowCheck = text(pPage->GetDlgItem(IDC_EXT_RIBBON_QATB_BELOW));
    CWnd* pCancel = pDialog->GetDlgItem(IDCANCEL);
    if (pCancel == nullptr)
    {
        pDialog->EndDialog(IDCANCEL);
        return;
    }
    CRect rcCancel;
    pCancel->GetWindowRect(&rcCancel);
    test_support::MouseMoveTo(rcCancel.CenterPoint());
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
}

// The quick access bar's menu speaks Portuguese, its items' prompts in the
// status bar too; once the menu is gone the status bar says "Pronto" again.
TEST_F(FrameRibbonTest, TheQuickAccessMenuAndItsPromptsArePortugueseAndEndInPronto)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    CExtBarButton* pChevron = Ribbon().GetQatbChevron();
    ASSERT_NE(nullptr, pChevron);
    CPoint ptChevron = pChevron->GetRect().CenterPoint();
    Ribbon().ClientToScreen(&ptChevron);
    test_support::MouseMoveTo(ptChevron);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; });
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::PumpPending();
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    const auto itemText = [pMenu](UINT nCmdID) {
        const int n = pMenu->ItemFindByCmdId(nCmdID);
        return n >= 0 ? std::string(pMenu->ItemGetText(n)) : std::string("(none)");
    };
    EXPECT_EQ("Personalizar a Barra de Ferramentas de A&cesso Rápido", itemText(ID_EXT_RIBBON_QATB_CUSTOMIZE));
    EXPECT_EQ("Mostrar a Barra de Ferramentas de Acesso Rápido a&baixo da Faixa de Opções",
              itemText(ID_EXT_RIBBON_QATB_BELOW));
    EXPECT_EQ("Mi&nimizar a Faixa de Opções", itemText(ID_EXT_RIBBON_MINIMIZE));
    for (int i = 0; i < pMenu->ItemGetCount(); ++i)
        EXPECT_EQ(std::string::npos, std::string(pMenu->ItemGetText(i)).find("Quick Access")) << i;

    // A command's prompt in the status bar, as an item the pointer rests on
    // shows it: Portuguese too.
    const auto prompt = [this] { return std::string(frame->GetStatusBar().GetPaneText(0)); };
    frame->SendMessage(WM_SETMESSAGESTRING, ID_EXT_RIBBON_QATB_BELOW);
    EXPECT_EQ("Mostrar a Barra de Ferramentas de Acesso Rápido abaixo da Faixa de Opções", prompt());

    // The menu ends (as any way out of it ends it: the toolkit's own
    // cancelling, which a lost activation or Escape also comes to): the idle
    // prompt. A real Escape is not used here: it reaches the menu only while
    // the frame holds the foreground, which a test lane does not promise.
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; });
    ASSERT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
    test_support::PumpUntil([&] { return prompt() == "Pronto"; });
    EXPECT_EQ("Pronto", prompt());
}

// The quick access bar's chevron menu: its "Customize Quick
// Access Toolbar" opens the Options dialog on the quick-access page (the
// bar's own pages: the client adds none) in a resizable frame without a
// maximize or minimize box; Cancel closes it.
TEST_F(FrameRibbonTest, TheChevronsCustomizeItemOpensTheOptionsDialog)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    CExtBarButton* pChevron = Ribbon().GetQatbChevron();
    ASSERT_NE(nullptr, pChevron);
    ASSERT_FALSE(pChevron->GetRect().IsRectEmpty());
    // A real press on the chevron in the shared caption opens its menu.
    CPoint ptChevron = pChevron->GetRect().CenterPoint();
    Ribbon().ClientToScreen(&ptChevron);
    test_support::MouseMoveTo(ptChevron);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; });
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::PumpPending();
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    // The menu takes no click while its opening animation runs.
    ASSERT_TRUE(test_support::PumpUntil([pMenu] { return pMenu->IsAnimationFinished(); }));
    const int nItem = pMenu->ItemFindByCmdId(ID_EXT_RIBBON_QATB_CUSTOMIZE);
    ASSERT_GE(nItem, 0);
    CRect rcItem;
    pMenu->GetItemRect(nItem, rcItem);
    SeenOptions seen;
    s_pSeenOptions = &seen;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, LookForOptionsDialog);
    ClickAt(*pMenu, rcItem);
    const auto optionsLeft = [] {
        CExtRibbonOptionsDialog* pDialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindOptionsDialog, reinterpret_cast<LPARAM>(&pDialog));
        return pDialog;
    };
    // Seen, then closed by the click on its Cancel.
    EXPECT_TRUE(test_support::PumpUntil([&] { return seen.bSeen && optionsLeft() == nullptr; }, 10000))
        << "seen " << seen.bSeen;
    ::KillTimer(nullptr, nTimer);
    s_pSeenOptions = nullptr;
    EXPECT_TRUE(seen.bSeen);
    EXPECT_TRUE(seen.bQatbPage);
    EXPECT_EQ(1, seen.nPages);
    // Its frame: resizable, neither a maximize nor a minimize box (modal
    // over the frame, a minimized dialog would leave the frame taking no
    // click).
    EXPECT_NE(0u, seen.dwStyle & WS_THICKFRAME);
    EXPECT_EQ(0u, seen.dwStyle & WS_MINIMIZEBOX);
    EXPECT_EQ(0u, seen.dwStyle & WS_MAXIMIZEBOX);
    EXPECT_FALSE(seen.bMaximizeButton);
    EXPECT_FALSE(seen.bMinimizeButton);
    // In the program's language.
    EXPECT_EQ("Opções", seen.sCaption);
    EXPECT_EQ("Cancelar", seen.sCancel);
    EXPECT_EQ("Mo&strar abaixo da Faixa de Opções", seen.sBelowCheck);
    // Cancel closed it.
    EXPECT_EQ(nullptr, optionsLeft());
}

// What the keyboard sheet did with real keys while it was open.
struct SheetRun
{
    int nStep = 0;
    bool bAssignOn = false;       // a key typed, Assign came on
    bool bAssigned = false;       // Space on Assign assigned it
    bool bFocusOnRemove = false;  // and the focus went on to Remove
    bool bClosedByEscape = false; // Escape then closed the sheet
    bool bThemedFrame = false;    // the sheet's caption is the skin's
    DWORD dwStyle = WS_MINIMIZEBOX;
    HWND hWndSheet = nullptr;
};
SheetRun* s_pSheetRun = nullptr;

BOOL CALLBACK FindKeyboardSheet(HWND hWnd, LPARAM lParam)
{
    auto* pForm = DYNAMIC_DOWNCAST(CExtCustomizeForm, CWnd::FromHandlePermanent(hWnd));
    if (pForm == nullptr || !::IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<CExtCustomizeForm**>(lParam) = pForm;
    return FALSE;
}

// One step a tick, each once the keys of the step before were handled (a
// timer's tick comes only when no input waits): the Options dialog's
// "Personalizar..." opens the sheet; in the sheet a key is typed into the
// key field, Space pressed on Assign, then Escape; then the Options dialog
// is cancelled.
void CALLBACK DriveKeyboardSheet(HWND, UINT, UINT_PTR, DWORD)
{
    SheetRun* pRun = s_pSheetRun;
    if (pRun == nullptr)
        return;
    CExtRibbonOptionsDialog* pDialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindOptionsDialog, reinterpret_cast<LPARAM>(&pDialog));
    CExtCustomizeForm* pForm = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindKeyboardSheet, reinterpret_cast<LPARAM>(&pForm));
    auto* pPage = pForm != nullptr ? DYNAMIC_DOWNCAST(CExtCustomizePageKeyboard, pForm->GetActivePage()) : nullptr;
    switch (pRun->nStep)
    {
    case 0:
        if (pDialog == nullptr || pDialog->GetShownPage() == nullptr)
            return;
        if (CWnd* pButton = pDialog->GetShownPage()->GetDlgItem(IDC_EXT_RIBBON_QATB_KEYBOARD))
        {
            pButton->PostMessage(BM_CLICK);
            pRun->nStep = 1;
        }
        return;
    case 1:
        if (pPage == nullptr || pPage->m_listCommands.GetCount() == 0)
            return;
        pRun->hWndSheet = pForm->m_hWnd;
        pRun->dwStyle = pForm->GetStyle();
        pRun->bThemedFrame = pForm->NcFrameImpl_IsSkinActive();
        pForm->SetForegroundWindow();
        pPage->m_listCommands.SetCurSel(0);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXT_CUSTOMIZE_COMMANDS, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(pPage->m_listCommands.m_hWnd));
        pPage->m_wndHotKey.SetFocus();
        test_support::KeyPress('J', {VK_CONTROL, VK_SHIFT});
        pRun->nStep = 2;
        return;
    case 2:
        if (pPage == nullptr)
            return;
        pRun->bAssignOn = pPage->m_btnAssign.IsWindowEnabled() != FALSE;
        pPage->m_btnAssign.SetFocus();
        test_support::KeyPress(VK_SPACE);
        pRun->nStep = 3;
        return;
    case 3:
        if (pPage == nullptr)
            return;
        pRun->bAssigned = pPage->m_listKeys.GetCount() > 0 && !pPage->m_btnAssign.IsWindowEnabled();
        pRun->bFocusOnRemove = ::GetFocus() == pPage->m_btnRemove.m_hWnd;
        if (std::getenv("LEILAO_TEST_DUMP_DIR") != nullptr)
        {
            test_support::PixelCapture picture;
            if (picture.CaptureWindow(pForm->m_hWnd, false))
                picture.SaveForDebug("client_keyboard_sheet");
        }
        test_support::KeyPress(VK_ESCAPE);
        pRun->nStep = 4;
        return;
    case 4:
        pRun->bClosedByEscape = !::IsWindow(pRun->hWndSheet);
        pRun->nStep = 5;
        if (pForm != nullptr)
            pForm->PostMessage(WM_CLOSE);
        return;
    case 5:
        if (pForm != nullptr)
            return;
        if (pDialog != nullptr)
            pDialog->EndDialog(IDCANCEL);
        pRun->nStep = 6;
        return;
    default:
        return;
    }
}

// Opções -> Personalizar... -> the keyboard sheet, with real keys: the
// sheet is drawn by the skin, has no minimize box, and Assign, pressed with
// Space, hands the focus on to Remove, so that Escape still closes the sheet.
TEST_F(FrameRibbonTest, TheKeyboardSheetKeepsTheFocusOnItsWayOut)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    SheetRun run;
    s_pSheetRun = &run;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, DriveKeyboardSheet);
    Ribbon().OnCustomizeQatb();
    ::KillTimer(nullptr, nTimer);
    s_pSheetRun = nullptr;
    EXPECT_EQ(6, run.nStep);
    EXPECT_TRUE(run.bThemedFrame);
    EXPECT_EQ(0u, run.dwStyle & WS_MINIMIZEBOX);
    EXPECT_TRUE(run.bAssignOn);
    EXPECT_TRUE(run.bAssigned);
    EXPECT_TRUE(run.bFocusOnRemove);
    EXPECT_TRUE(run.bClosedByEscape);
}

} // namespace frame_ribbon_test

namespace frame_ribbon_test {

namespace {

// The command buttons under a group, in order (a group's groups too).
void CommandButtons(CExtBarButton* pButton, std::vector<CExtBarButton*>& found)
{
    for (int i = 0; i < pButton->ChildCount(); ++i)
    {
        CExtBarButton* pChild = pButton->ChildGet(i);
        if (pChild == nullptr)
            continue;
        if (pChild->ChildCount() > 0)
            CommandButtons(pChild, found);
        else if (pChild->GetCmdID(false) != 0 && !pChild->IsSeparator())
            found.push_back(pChild);
    }
}

} // namespace

// Every command of every page is reached by its key tips with real keys:
// after Alt and the page's letter every command button of the page shows
// its tip, a letter of its own within the page and none of the first
// level's (the application button's, the tabs', the quick access bar's:
// "Abrir Lote", "Martelar para Retirar" and "Prorrogar" had A, R and P) (Alt
// and the tab letter showed the tab tips only, and a button's letter did
// nothing); the letters of the commands that open the fakes' dialogs run
// them.
TEST_F(FrameRibbonTest, EveryButtonIsReachedByItsKeyTips)
{
    ASSERT_TRUE(ConnectLive());
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    ASSERT_NE(nullptr, frame->GetSelectedLot());
    frame->GetSelectedLot()->SetStateAll(kStateNegotiating);
    const struct Page
    {
        int index;
        WORD letter;
        WORD run;           // a button's letter pressed after the tips: 0 none
        const char* dialog; // the dialog it opens
    } pages[] = {{kParticipantPage, 'P', 'L', "bid"},
                 {kAuctioneerPage, 'R', 'V', "variation"},
                 {kAuctioneerPage, 'R', 'E', "message"},
                 {kApplicationPage, 'I', 0, nullptr}};
    const auto tipShown = [](CExtBarButton* pButton) {
        CExtPopupKeyTipWnd* pTip = pButton != nullptr ? pButton->GetKeyTipWnd() : nullptr;
        return pTip != nullptr && pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible();
    };
    for (const Page& page : pages)
    {
        SCOPED_TRACE(page.index);
        ::SetFocus(frame->GetLots()->GetSafeHwnd());
        PressWithTheProgramLoop(*frame, VK_MENU);
        ASSERT_TRUE(Ribbon().IsKeyTipMode());
        // The first level's letters, as shown.
        std::vector<std::string> firstLevel;
        for (int i = 0; i < Ribbon().GetButtonsCount(); ++i)
            if (tipShown(Ribbon().GetButton(i)))
                firstLevel.push_back(static_cast<LPCSTR>(Ribbon().GetButton(i)->GetKeyTipText()));
        EXPECT_NE(firstLevel.end(), std::find(firstLevel.begin(), firstLevel.end(), "A"));
        PressWithTheProgramLoop(*frame, page.letter);
        EXPECT_EQ(page.index, Ribbon().GetSelectedTabIndex());
        std::vector<CExtBarButton*> buttons;
        for (int g = 0; g < Ribbon().GetGroupButtonCount(); ++g)
            CommandButtons(Ribbon().GetGroupButton(g), buttons);
        EXPECT_FALSE(buttons.empty());
        std::vector<std::string> letters;
        for (CExtBarButton* pButton : buttons)
        {
            const std::string letter = static_cast<LPCSTR>(pButton->GetKeyTipText());
            EXPECT_TRUE(tipShown(pButton)) << "command " << pButton->GetCmdID(false);
            EXPECT_FALSE(letter.empty()) << "command " << pButton->GetCmdID(false);
            EXPECT_EQ(letters.end(), std::find(letters.begin(), letters.end(), letter)) << letter;
            EXPECT_EQ(firstLevel.end(), std::find(firstLevel.begin(), firstLevel.end(), letter))
                << letter << " is a first-level letter too";
            letters.push_back(letter);
        }
        if (page.run != 0)
        {
            frame->dialogs.clear();
            PressWithTheProgramLoop(*frame, page.run);
            EXPECT_TRUE(test_support::PumpUntil([&] { return !frame->dialogs.empty(); }));
            EXPECT_EQ(std::vector<std::string>{page.dialog}, frame->dialogs);
            EXPECT_FALSE(Ribbon().IsKeyTipMode()) << "the command ran: the tips are gone";
        }
        else
        {
            PressWithTheProgramLoop(*frame, VK_ESCAPE);
            PressWithTheProgramLoop(*frame, VK_ESCAPE);
        }
        if (Ribbon().IsKeyTipMode() || Ribbon().IsKeyboardTrackingMode())
            PressWithTheProgramLoop(*frame, VK_ESCAPE);
    }
}

} // namespace frame_ribbon_test

namespace frame_ribbon_test {

namespace {

// The texts of the key tips this thread shows.
BOOL CALLBACK CollectKeyTipText(HWND hWnd, LPARAM lParam)
{
    auto* pTip = DYNAMIC_DOWNCAST(CExtPopupKeyTipWnd, CWnd::FromHandlePermanent(hWnd));
    if (pTip != nullptr && ::IsWindowVisible(hWnd))
        reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(static_cast<LPCSTR>(pTip->GetText()));
    return TRUE;
}

std::vector<std::string> ShownKeyTipTexts()
{
    std::vector<std::string> texts;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectKeyTipText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// One key of a walk: a letter typed at the tips, a key with Shift, or a
// letter typed in an open menu (its mnemonic).
struct WalkKey
{
    WORD vk;
    bool bShift = false;
    bool bInMenu = false;
};

std::string Describe(const std::vector<WalkKey>& keys)
{
    std::string s = "Alt";
    for (const WalkKey& key : keys)
    {
        s += ", ";
        if (key.bShift)
            s += "Shift+";
        if (key.vk == VK_F10)
            s += "F10";
        else if (key.vk == VK_APPS)
            s += "Menu";
        else
            s += static_cast<char>(key.vk);
    }
    return s;
}

} // namespace

class FrameKeyWalk
{
public:
    FrameKeyWalk(CWalkFrame& frame) : m_frame(frame) {}

    // Alt, then the keys with the program's loop, the focus in the lots
    // list as the user works. Before each letter its tip shows, and the
    // tips shown then are each unique where the letter is typed: none is
    // the start of another. False (with a failure) where a step failed.
    bool Press(const std::vector<WalkKey>& keys)
    {
        SCOPED_TRACE(Describe(keys));
        ::SetFocus(m_frame.GetLots()->GetSafeHwnd());
        ribbon_clicks::PressWithTheProgramLoop(m_frame, VK_MENU);
        if (!m_frame.GetRibbon().IsKeyTipMode())
        {
            ADD_FAILURE() << "Alt showed no key tips";
            return false;
        }
        std::string typed; // the letters typed at this level so far
        for (const WalkKey& key : keys)
        {
            const bool bLetter =
                !key.bShift && !key.bInMenu && ((key.vk >= 'A' && key.vk <= 'Z') || (key.vk >= '0' && key.vk <= '9'));
            if (key.bInMenu && !test_support::PumpUntil([] {
                    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
                    return pMenu != nullptr && pMenu->IsWindowVisible() && pMenu->IsAnimationFinished();
                }))
            {
                ADD_FAILURE() << "no menu open for " << static_cast<char>(key.vk);
                return false;
            }

            if (bLetter)
            {
                const std::string letter(1, static_cast<char>(key.vk));
                std::vector<std::string> shown;
                const auto tipShows = [&] {
                    shown = ShownKeyTipTexts();
                    for (const std::string& tip : shown)
                        if (StartsWith(tip, typed + letter) || StartsWith(tip, letter))
                            return true;
                    return false;
                };
                if (!test_support::PumpUntil(tipShows))
                {
                    std::string sShown;
                    for (const std::string& tip : shown)
                        sShown += " [" + tip + "]";
                    ADD_FAILURE() << "no tip shows " << typed + letter << "; shown:" << sShown;
                    return false;
                }
                if (std::none_of(shown.begin(), shown.end(),
                                 [&](const std::string& tip) { return StartsWith(tip, typed + letter); }))
                    typed.clear();
                for (size_t i = 0; i < shown.size(); ++i)
                    for (size_t j = 0; j < shown.size(); ++j)
                        EXPECT_TRUE(i == j || !StartsWith(shown[j], shown[i]))
                            << "tips [" << shown[i] << "] and [" << shown[j] << "] shown together";
                typed += letter;
                if (std::find(shown.begin(), shown.end(), typed) != shown.end())
                    typed.clear();
            }
            else
                typed.clear();
            if (key.bInMenu)
            {
                // An open menu takes a press that follows the last sooner
                // than its repeat interval for the key's own repeat.
                const int64_t nLast = m_nLastPress;
                test_support::PumpUntil(
                    [&] { return CClock::Get().SteadyMilliseconds() - nLast > CExtPopupMenuWnd::KEY_REPEAT_MIN_MS; });
            }
            m_nLastPress = CClock::Get().SteadyMilliseconds();
            if (key.bShift)
                ribbon_clicks::PressWithTheProgramLoop(m_frame, key.vk, {VK_SHIFT});
            else
                ribbon_clicks::PressWithTheProgramLoop(m_frame, key.vk);
            if (!::IsWindow(m_frame.GetSafeHwnd()))
            {
                ADD_FAILURE() << "the frame went";
                return false;
            }
        }
        return true;
    }

    // Whatever the walk left open closed: menus, popups, key tips.
    void Reset()
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        for (int i = 0; i < 3 && (m_frame.GetRibbon().IsKeyTipMode() || m_frame.GetRibbon().IsKeyboardTrackingMode());
             ++i)
            ribbon_clicks::PressWithTheProgramLoop(m_frame, VK_ESCAPE);
        test_support::PumpPending();
    }

    // The walk's keys, then the command received (once, alone).
    void ExpectCommand(const std::vector<WalkKey>& keys, UINT nCmdID)
    {
        m_frame.received.clear();
        if (Press(keys))
        {
            test_support::PumpUntil([&] { return !m_frame.received.empty(); });
            EXPECT_EQ(std::vector<UINT>{nCmdID}, m_frame.received) << Describe(keys);
        }
        Reset();
    }

private:
    CWalkFrame& m_frame;
    int64_t m_nLastPress = 0;
};

// The key-tip walks: the ribbon's fixture, a CTest part of their own.
class FrameKeyWalkTest : public FrameRibbonTest
{};

namespace {

std::vector<WalkKey> Keys(const std::string& letters)
{
    std::vector<WalkKey> keys;
    for (const char c : letters)
        keys.push_back({static_cast<WORD>(c)});
    return keys;
}

// The commands of the pages: the page's letter, the group (its id, its
// collapsed tip) and the command's letter.
struct PageCommand
{
    char page;
    UINT nGroupID;
    const char* groupTip;
    char letter;
    UINT nCmdID;
};
const PageCommand kPageCommands[] = {
    {'P', ID_RIBBON_GROUP_PARTICIPANT_LOT, "ZL", 'L', ID_LOT_BID},
    {'P', ID_RIBBON_GROUP_PARTICIPANT_LOT, "ZL", 'D', ID_LOT_DETAIL},
    {'P', ID_RIBBON_GROUP_PARTICIPANT_LOT, "ZL", 'F', ID_PRESENT_DEFENCE},
    {'R', ID_RIBBON_GROUP_AUCTIONEER_LOT, "ZL", 'B', ID_OPEN_LOT},
    {'R', ID_RIBBON_GROUP_AUCTIONEER_LOT, "ZL", 'M', ID_HAMMER},
    {'R', ID_RIBBON_GROUP_AUCTIONEER_LOT, "ZL", 'E', ID_SEND_MESSAGE},
    {'R', ID_RIBBON_GROUP_TENDER, "ZE", 'N', ID_PUBLISH_NAMES},
    {'R', ID_RIBBON_GROUP_OTHER_OPERATIONS, "ZO", 'F', ID_RANDOM_CLOSING},
    {'R', ID_RIBBON_GROUP_OTHER_OPERATIONS, "ZO", 'V', ID_MINIMUM_VARIATION},
    {'R', ID_RIBBON_GROUP_OTHER_OPERATIONS, "ZO", 'D', ID_WITHDRAW},
    {'R', ID_RIBBON_GROUP_OTHER_OPERATIONS, "ZO", 'C', ID_UNLOCK_BID},
    {'R', ID_RIBBON_GROUP_OTHER_OPERATIONS, "ZO", 'L', ID_CANCEL_LOT},
    {'R', ID_RIBBON_GROUP_EXTENSION, "ZP", 'O', ID_START_EXTENSION},
    {'R', ID_RIBBON_GROUP_EXTENSION, "ZP", 'T', ID_END_EXTENSION},
    {'I', ID_RIBBON_GROUP_APPLICATION, "ZA", 'C', ID_CONNECT},
    {'I', ID_RIBBON_GROUP_APPLICATION, "ZA", 'O', ID_CONFIGURE},
    {'I', ID_RIBBON_GROUP_APPLICATION, "ZA", 'S', ID_APP_EXIT},
};

} // namespace

// Every command of every page is run by real keys from Alt, the page's
// letter and the command's, in the wide frame; in the frame 300 pixels wide,
// where the groups collapse, with the collapsed group's tip between them
// (its popup then shows the group's commands with their tips). Every
// letter shows before it is typed and is unique where it is typed.
TEST_F(FrameKeyWalkTest, EveryPageCommandRunsByItsKeyTipsWideAndCollapsed)
{
    for (const int nWidth : {1100, 300, 250})
    {
        SCOPED_TRACE(nWidth);
        CWalkFrame* pFrame = UseWalkFrame(nWidth);
        FrameKeyWalk walk(*pFrame);
        int nCollapsed = 0;
        for (const PageCommand& c : kPageCommands)
        {
            SCOPED_TRACE(c.nCmdID);
            // Is the group collapsed at this width? Seen on its page.
            const int nPage = c.page == 'P' ? kParticipantPage : c.page == 'R' ? kAuctioneerPage : kApplicationPage;
            ASSERT_TRUE(ShowPage(Ribbon(), nPage));
            bool bCollapsed = false;
            for (int g = 0; g < Ribbon().GetGroupButtonCount(); ++g)
                if (Ribbon().GetGroupButton(g)->GetCmdID(false) == c.nGroupID)
                    bCollapsed = Ribbon().GetGroupButton(g)->IsCollapsed();
            nCollapsed += bCollapsed ? 1 : 0;
            std::string letters(1, c.page);
            if (bCollapsed)
                letters += c.groupTip;
            letters += c.letter;
            walk.ExpectCommand(Keys(letters), c.nCmdID);
        }
        // Wide every group shows its buttons, large or small; at 250 pixels
        // every group of "Pregoeiro" is collapsed (the other pages' one
        // group still fits).
        const auto nAuctioneer = std::count_if(std::begin(kPageCommands), std::end(kPageCommands),
                                               [](const PageCommand& c) { return c.page == 'R'; });
        EXPECT_EQ(nWidth == 250 ? nAuctioneer : 0, nCollapsed);
    }
}

// The application menu (A) runs "Conectar" (C) and "Configurar" (O) and
// shows their tips, its "Sair" (S) closes the frame and its "Opções" (P)
// opens the Options dialog; the quick access bar's button runs its
// command (1).
TEST_F(FrameKeyWalkTest, TheApplicationMenuAndTheQuickAccessBarRunByTheirKeyTips)
{
    CWalkFrame* pFrame = UseWalkFrame(1100);
    FrameKeyWalk walk(*pFrame);
    walk.ExpectCommand(Keys("AC"), ID_CONNECT);
    walk.ExpectCommand(Keys("AO"), ID_CONFIGURE);
    walk.ExpectCommand(Keys("AS"), kFrameClosed);
    walk.ExpectCommand(Keys("1"), ID_LOT_DETAIL);

    SeenOptions seen;
    s_pSeenOptions = &seen;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, LookForOptionsDialog);
    pFrame->received.clear();
    EXPECT_TRUE(walk.Press(Keys("AP")));
    EXPECT_TRUE(test_support::PumpUntil([&] { return seen.bSeen; }));
    ::KillTimer(nullptr, nTimer);
    s_pSeenOptions = nullptr;
    walk.Reset();
    EXPECT_TRUE(seen.bSeen) << "Opções";
    EXPECT_TRUE(pFrame->received.empty());
}

// The ribbon's own menu opens from the keyboard as the platform has it:
// Shift+F10 while the keyboard is on the ribbon (after Alt; the menu key is
// taken there too, but under this display's system its release opens the
// focused list's menu whatever the ribbon does with its messages), and the
// quick access bar's menu by its chevron's tip (the number
// after its buttons'); "Minimizar a Faixa de Opções" (N) minimizes the
// ribbon and, chosen again the same way, restores it; "abaixo" (B) and
// "acima" (I) move the quick access bar and back; "Personalizar" (C) opens
// the Options dialog; Down and Enter reach and choose its items too.
TEST_F(FrameKeyWalkTest, TheRibbonsMenusOpenFromTheKeyboardAndRestoreAMinimizedRibbon)
{
    CWalkFrame* pFrame = UseWalkFrame(1100);
    FrameKeyWalk walk(*pFrame);
    const WalkKey shiftF10{VK_F10, true};
    const WalkKey chevron{'2'};
    const WalkKey n{'N', false, true};
    struct Way
    {
        const char* name;
        std::vector<WalkKey> minimize, restore;
    } ways[] = {
        {"Shift+F10", {shiftF10, n}, {shiftF10, n}},
        {"the quick access bar's chevron", {chevron, n}, {chevron, n}},
        {"Shift+F10 on the Pregoeiro tab", {{'R'}, shiftF10, n}, {shiftF10, n}},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(Ribbon().IsExpanded());
        EXPECT_TRUE(walk.Press(way.minimize));

        EXPECT_TRUE(test_support::PumpUntil([&] { return !Ribbon().IsExpanded(); })) << "not minimized";
        walk.Reset();
        EXPECT_TRUE(walk.Press(way.restore));
        EXPECT_TRUE(test_support::PumpUntil([&] { return Ribbon().IsExpanded(); })) << "not restored";
        walk.Reset();
        if (!Ribbon().IsExpanded())
            Ribbon().SetExpanded(true, true);
        EXPECT_TRUE(pFrame->received.empty());
    }

    for (const std::vector<WalkKey>& open : {std::vector<WalkKey>{shiftF10}, std::vector<WalkKey>{chevron}})
    {
        SCOPED_TRACE(Describe(open));
        ASSERT_TRUE(Ribbon().IsQatbAboveRibbon());
        std::vector<WalkKey> keys = open;
        keys.push_back({'B', false, true});
        EXPECT_TRUE(walk.Press(keys));
        EXPECT_TRUE(test_support::PumpUntil([&] { return !Ribbon().IsQatbAboveRibbon(); })) << "not below";
        walk.Reset();
        keys = open;
        keys.push_back({'I', false, true});
        EXPECT_TRUE(walk.Press(keys));
        EXPECT_TRUE(test_support::PumpUntil([&] { return Ribbon().IsQatbAboveRibbon(); })) << "not above";
        walk.Reset();
        if (!Ribbon().IsQatbAboveRibbon())
            Ribbon().SetQatbAboveRibbon(true, true);

        SeenOptions seen;
        s_pSeenOptions = &seen;
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, LookForOptionsDialog);
        keys = open;
        keys.push_back({'C', false, true});
        EXPECT_TRUE(walk.Press(keys));
        EXPECT_TRUE(test_support::PumpUntil([&] { return seen.bSeen; }));
        ::KillTimer(nullptr, nTimer);
        s_pSeenOptions = nullptr;
        walk.Reset();
        EXPECT_TRUE(seen.bSeen) << "Personalizar";

        // The arrows and Enter work there too: Down to "Minimizar", Enter.
        // Each key comes at least the menus' repeat interval after the last
        // (a press sooner is taken for the key's own repeat), as a user's do.
        ASSERT_TRUE(Ribbon().IsExpanded());
        EXPECT_TRUE(walk.Press(open));
        CExtPopupMenuWnd* pMenu = nullptr;
        EXPECT_TRUE(test_support::PumpUntil([&] {
            pMenu = CExtPopupMenuWnd::GetTrackingMenu();
            return pMenu != nullptr && pMenu->IsWindowVisible() && pMenu->IsAnimationFinished();
        }));
        const auto pressApart = [&](WORD vk) {
            const int64_t nLast = CClock::Get().SteadyMilliseconds();
            test_support::PumpUntil(
                [&] { return CClock::Get().SteadyMilliseconds() - nLast > CExtPopupMenuWnd::KEY_REPEAT_MIN_MS; });
            ribbon_clicks::PressWithTheProgramLoop(*pFrame, vk);
        };
        for (int i = 0; i < 8 && CExtPopupMenuWnd::IsLiveMenuObject(pMenu) &&
                        pMenu->ItemGetCmdId(pMenu->GetCurrentIndex()) != ID_EXT_RIBBON_MINIMIZE;
             ++i)
            pressApart(VK_DOWN);
        pressApart(VK_RETURN);
        EXPECT_TRUE(test_support::PumpUntil([&] { return !Ribbon().IsExpanded(); })) << "Down, Enter";
        walk.Reset();
        Ribbon().SetExpanded(true, true);
        test_support::PumpPending();
    }
}

// A real double click on a tab of the minimized ribbon restores it, and
// one on a tab of the expanded ribbon minimizes it, the clicks 80 to 300 ms
// apart by their messages' times (the system's double-click time is
// longer): the page popup the first press opens takes not the second.
TEST_F(FrameRibbonTest, ARealDoubleClickOnATabOfTheMinimizedRibbonRestoresIt)
{
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->SetForegroundWindow();
    test_support::PumpPending();
    ASSERT_TRUE(Ribbon().IsExpanded());
    // Stamps far from any real input's time and far from one another: only
    // the two presses of one double click are near.
    static DWORD s_nStamp = ::GetTickCount() - 0x40000000u;
    for (const DWORD nGap : {80u, 300u})
    {
        ASSERT_LT(nGap, ::GetDoubleClickTime());
        for (const int nPage : {kAuctioneerPage, kParticipantPage})
        {
            SCOPED_TRACE(std::to_string(nGap) + " ms, page " + std::to_string(nPage));
            const bool bWasExpanded = Ribbon().IsExpanded();
            CPoint pt = Ribbon().GetTabButton(nPage)->GetRect().CenterPoint();
            Ribbon().ClientToScreen(&pt);
            test_support::MoveOver(Ribbon().m_hWnd, pt);
            s_nStamp += 100000;
            INPUT in[4] = {};
            const DWORD flags[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
            const DWORD times[] = {s_nStamp, s_nStamp + 1, s_nStamp + nGap, s_nStamp + nGap + 1};
            for (int i = 0; i < 4; ++i)
            {
                in[i].type = INPUT_MOUSE;
                in[i].mi.dwFlags = flags[i];
                in[i].mi.time = times[i];
            }
            // Press by press, each handled before the next, as a user's.
            for (int i = 0; i < 4; ++i)
            {
                ::SendInput(1, &in[i], sizeof in[i]);
                test_support::Settle();
            }
            EXPECT_TRUE(test_support::PumpUntil([&] { return Ribbon().IsExpanded() != bWasExpanded; }))
                << (bWasExpanded ? "not minimized" : "not restored");
            CExtRibbonPopupMenuWnd* pPopup = Ribbon().GetMinimizedPopup();
            EXPECT_TRUE(pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr || !pPopup->IsWindowVisible())
                << "the page popup stays";
            CExtPopupMenuWnd::CancelMenuTracking();
            test_support::PumpPending();
        }
    }
    EXPECT_TRUE(Ribbon().IsExpanded());
}

} // namespace frame_ribbon_test
