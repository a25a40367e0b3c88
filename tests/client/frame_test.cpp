// The main frame end to end: the frame created as the program creates it,
// connected to the simulated server, logged on, rooms chosen, the bulk load
// and live events applied; the lots list, the history, the status pane and
// the model checked; each server misbehaviour shown as its message and the
// client usable for a new Connect; closing, the keep-alive timer and the
// command states.
#include "client/frame.h"

#include "auction/auction.h"
#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/lot_state.h"
#include "auction/server_message.h"
#include "client/settings.h"
#include "client/app.h"
#include "client/bids_ids.h"
#include "client/ctl_history.h"
#include "client/ctl_lots.h"
#include "client/ctl_status.h"
#include "client/bids_ids.h"
#include "client/dlg_bids.h"
#include "client/dlg_loading.h"
#include "client/lots_view.h"
#include "client/resource.h"
#include "tests/auction/session_fixture.h"
#include "tests/client/app_test_support.h"
#include "tests/client/frame_fixture.h"
#include "tests/client/ribbon_clicks.h"
#include "tests/server/sim_server.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/docking/bars/bar_nc_area_button.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/docking/drag/drag_docking.h"
#include "toolkit/base/registry_archiver.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <gtest/gtest.h>

#include <ole2.h>

#include "toolkit/text/draw_text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <new>
#include <string>
#include <random>
#include <vector>

namespace {

using namespace frame_test;

class ClientFrameTest : public ClientFrameFixture
{};

} // namespace

TEST_F(ClientFrameTest, SessionFromLogonToLiveEvents)
{
    scenario.liveEvents = {MakeEvent(scenario, kCodeGoingOnce, kSaleTender, 1)};
    ASSERT_TRUE(ConnectLive());

    // Logon, room choice, loading dialog.
    EXPECT_EQ(1, frame->logonDialogs);
    EXPECT_EQ("leiloeiro", server.LastLoginUser());
    EXPECT_EQ(kToken, theAuction.GetUserToken());
    EXPECT_EQ(1, frame->roomDialogs);
    ASSERT_TRUE(server.WaitForCommand(420, 5000));
    EXPECT_EQ(1, frame->loadingOpened);
    EXPECT_TRUE(frame->loadingShown);
    EXPECT_EQ(nullptr, frame->GetLoadingDialog());
    EXPECT_EQ(0, frame->GetRecordsDone());
    EXPECT_EQ(0, frame->GetRecordsTotal());

    // Rows: the lot and the cluster (head and two items) of room 0 and the
    // lot of room 2; the tender of room 1 was not chosen.
    CCtlLots* lots = frame->GetLots();
    ASSERT_NE(nullptr, lots);
    EXPECT_EQ(5, lots->GetLotCount());
    EXPECT_EQ(0, Row(kSaleTender, 1));
    EXPECT_LT(Row(kSaleTender, 2, 0), Row(kSaleTender, 2, 1));
    EXPECT_LT(Row(kSaleTender, 2, 1), Row(kSaleTender, 2, 2));
    EXPECT_GE(Row(kPurchaseTender, 1), 0);
    EXPECT_EQ(-1, Row(kOtherRoomTender, 1));
    EXPECT_EQ(2, GetFrameSeam().GetClientList().GetCount());
    // The first row is selected and the child carries the room's name.
    ASSERT_NE(nullptr, frame->GetSelectedLot());
    EXPECT_EQ(lots->GetLot(0), frame->GetSelectedLot());
    CString title;
    frame->GetListsChild()->GetWindowText(title);
    EXPECT_STREQ("Sala Zero", title);

    // The MDI tab strip (timer 3 driven by hand): the room's name and the
    // child's icon on the one tab, no close button for the lots child, whose
    // system menu has no SC_CLOSE, and the MDI client in the strip's frame.
    CExtTabMdiWnd& tabs = frame->GetMdiTabs();
    for (int i = 0; i < 3; ++i)
        tabs.SendMessage(WM_TIMER, 3, 0);
    test_support::PumpPending();
    frame->RecalcLayout();
    ASSERT_EQ(1, tabs.GetItemCount());
    EXPECT_STREQ("Sala Zero", tabs.GetItemAt(0)->GetText());
    EXPECT_NE(0u, tabs.GetTabStyleEx() & TWSX_NO_PREFIX) << "a room's name is shown with its \"&\"";
    EXPECT_NE(nullptr, tabs.QueryItemIcon(tabs.GetItemAt(0)));
    EXPECT_EQ(0, tabs.GetSelection());
    EXPECT_EQ(0u, tabs.GetTabStyle() & TWS_CLOSE_ENABLED);
    EXPECT_NE(0u, tabs.GetItemAt(0)->GetItemStyleEx() & TISX_NO_CLOSE_BUTTON);
    EXPECT_TRUE(tabs.IsWindowVisible());
    CRect mdiWindow, mdiClient, tabsWindow;
    ::GetWindowRect(frame->m_hWndMDIClient, &mdiWindow);
    ::GetClientRect(frame->m_hWndMDIClient, &mdiClient);
    ::MapWindowPoints(frame->m_hWndMDIClient, nullptr, reinterpret_cast<LPPOINT>(&mdiClient), 2);
    tabs.GetWindowRect(&tabsWindow);
    EXPECT_EQ(CRect(2, 0, 2, 2), CRect(mdiClient.left - mdiWindow.left, mdiClient.top - mdiWindow.top,
                                       mdiWindow.right - mdiClient.right, mdiWindow.bottom - mdiClient.bottom));
    EXPECT_EQ(tabsWindow.bottom, mdiWindow.top);

    // The live event: the lot goes once, its row repaints red, the history
    // has its line.
    CLot* sale = lots->GetLot(Row(kSaleTender, 1));
    ASSERT_TRUE(Pump([&] { return sale->GetState() == kStateGoingOnce; }));
    ASSERT_TRUE(Pump([&] { return frame->GetHistory().GetCount() > 0; }));
    CString line;
    frame->GetHistory().GetText(frame->GetHistory().GetCount() - 1, line);
    EXPECT_EQ(0, std::strncmp(line, "PREGAO12:012 / Lote: 1", 22)) << line;

    lots->UpdateWindow();
    CRect row;
    lots->GetItemRect(0, &row, LVIR_BOUNDS);
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(lots->GetSafeHwnd()));
    EXPECT_GT(capture.CountColor(RGB(255, 0, 0), row), 0); // "Dou-lhe 1"
    CRect second;
    lots->GetItemRect(Row(kPurchaseTender, 1), &second, LVIR_BOUNDS);
    EXPECT_EQ(0, capture.CountColor(RGB(255, 0, 0), second));

    // The status bar: five panes, the connection pane over the fifth.
    CExtStatusControlBar& status = frame->GetStatusBar();
    ASSERT_NE(nullptr, frame->GetConnectionPane());
    EXPECT_EQ(frame->GetConnectionPane()->GetSafeHwnd(), status.GetPaneControl(ID_INDICATOR_CONNECTION));
    EXPECT_TRUE(frame->GetConnectionPane()->IsWindowVisible());
    EXPECT_EQ(4, status.CommandToIndex(ID_INDICATOR_CONNECTION));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts()[0];
}

// Names come from the server: a room named like mark-up is shown as the text
// it is in the MDI tab and in the frame's caption. Drawn as mark-up, its red
// bold "BLOQUEADO" would fake what the user reads in the frame; the same
// capture with the toolkit's own detection shows the red that the client's
// plain drawing must never show.
TEST_F(ClientFrameTest, ARoomNamedLikeMarkUpIsDrawnAsTheTextItIs)
{
    const std::string name = "<html><b><font color=red>BLOQUEADO</font></b>";
    scenario.rooms[0].name = name;
    ASSERT_TRUE(ConnectLive());
    CString title;
    frame->GetListsChild()->GetWindowText(title);
    EXPECT_EQ(name, std::string(title));
    CExtTabMdiWnd& tabs = frame->GetMdiTabs();
    for (int i = 0; i < 3; ++i)
        tabs.SendMessage(WM_TIMER, 3, 0);
    frame->RecalcLayout();
    ASSERT_EQ(1, tabs.GetItemCount());
    EXPECT_EQ(name, std::string(tabs.GetItemAt(0)->GetText()));

    // Red as the mark-up's "red" draws it, in the tab strip and the whole
    // frame window (its caption).
    auto redPixels = [&] {
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        int count = 0;
        for (HWND h : {tabs.GetSafeHwnd(), hFrame})
        {
            test_support::PixelCapture shot;
            if (!shot.CapturePrinted(h, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN))
                return -1;
            const RECT all = {0, 0, shot.Width(), shot.Height()};
            count += shot.CountColorNear(RGB(255, 0, 0), 40, all);
        }
        return count;
    };
    EXPECT_EQ(0, redPixels());

    const PFNEXTDETECTTEXTFORMATKIND pfnClient = g_pfnDetectTextFormatKind;
    g_pfnDetectTextFormatKind = DetectTextFormatKind;
    const int redAsMarkUp = redPixels();
    g_pfnDetectTextFormatKind = pfnClient;
    EXPECT_GT(redAsMarkUp, 0) << "the capture cannot tell mark-up from plain text";
}

TEST_F(ClientFrameTest, ServerMisbehaviourIsShownAndConnectWorksAgain)
{
    struct Case
    {
        SimFault fault;
        const char* user;
        const char* message;
        bool loggedIn; // the fault came after the login
    };
    const Case cases[] = {
        {SimFault::ShortGreeting, "leiloeiro", "Erro: Frame Size recebendo Greetings", false},
        {SimFault::ShortReply, "leiloeiro", "Frame Size Error in Auth Procedure", false},
        {SimFault::DropAfterHello, "leiloeiro", "Canal de comunicação: Conexão encerrada", false},
        {SimFault::None, "intruso", "Cliente não reconhecido pelo servidor", false},
        {SimFault::NoRooms, "leiloeiro", "Nenhum tramvo disponível !", true},
        {SimFault::DropInRoomList, "leiloeiro", "Canal de comunicação: Conexão encerrada", true},
        // A server that stops or never ends before the first lot: its
        // deadline or bound ends the connection (the record bound is 1.5 s
        // here, the room list's 3 s).
        {SimFault::SilentAfterReply, "leiloeiro", "O servidor não enviou a lista de salas a tempo", true},
        {SimFault::StallInRoomList, "leiloeiro", "O servidor não enviou a lista de salas a tempo", true},
        {SimFault::EndlessRoomList, "leiloeiro", "A lista de salas do servidor passou de 16 salas", true},
        {SimFault::RepeatedRoom, "leiloeiro", "A lista de salas do servidor repete a sala 0", true},
        {SimFault::SilentBeforeBulk, "leiloeiro", "O servidor não começou a enviar os lotes a tempo", true},
        {SimFault::StallInBulk, "leiloeiro", "O servidor parou de enviar os lotes antes do fim", true},
        {SimFault::DropInBulk, "leiloeiro", "Canal de comunicação: Conexão encerrada", true},
        {SimFault::BadPackedCrc, "leiloeiro", "Erro na leitura", true},
        {SimFault::DropInLive, "leiloeiro", "Canal de comunicação: Conexão encerrada", true},
        {SimFault::SequenceGap, "leiloeiro", "Erro de transmissão de dados. Perda excessiva de pacotes.", true},
    };
    const SimScenario good = scenario;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        DestroyFrame();
        NewRun();
        SetServerBounds(1500, 3000);
        CreateFrame();
        boxes.Clear();
        scenario = good;
        scenario.fault = c.fault;
        if (c.fault == SimFault::DropInLive || c.fault == SimFault::SequenceGap)
            scenario.liveEvents = {MakeEvent(scenario, kCodeGoingOnce, kSaleTender, 1),
                                   MakeEvent(scenario, kCodeGoingOnce, kSaleTender, 1)};
        ASSERT_TRUE(server.Start(scenario));
        frame->login = c.user;
        Connect();
        EXPECT_TRUE(Pump([&] { return boxes.Has(c.message); })) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
        if (c.fault == SimFault::BadPackedCrc || c.fault == SimFault::SequenceGap)
            theAuction.GetConnection().Close(); // these keep the connection; the user closes it
        EXPECT_TRUE(Pump([&] { return !theAuction.GetConnection().IsConnected(); }));
        // The loading dialog of a broken load goes with the connection.
        EXPECT_TRUE(Pump([&] { return CDlgLoading::GetCurrent() == nullptr; }, 10000));
        EXPECT_TRUE(::IsWindow(hFrame));
        server.Stop();

        // Connect again to a sound server.
        SetServerBounds(20000, 20000);
        boxes.Clear();
        scenario = good;
        frame->login = "leiloeiro";
        if (!c.loggedIn)
        {
            ASSERT_TRUE(ConnectLive());
            EXPECT_EQ(5, frame->GetLots()->GetLotCount());
            EXPECT_TRUE(boxes.Boxes().empty());
        }
        else
        {
            // A second login in one run starts the program afresh: this
            // copy closes without asking.
            ASSERT_TRUE(server.Start(scenario));
            Connect();
            EXPECT_TRUE(Pump([&] { return !::IsWindow(hFrame); }));
            EXPECT_TRUE(boxes.Boxes().empty());
        }
        theAuction.GetConnection().Close();
        server.Stop();
    }
}

namespace {
// The client message box the thread timer found, and what it saw then.
struct SeenBox
{
    HWND box = nullptr;
    HWND owner = nullptr;
    DWORD thread = 0;
    bool connected = false;
};
SeenBox* s_seenBox = nullptr;

BOOL CALLBACK FindErrorBox(HWND hWnd, LPARAM)
{
    char caption[16] = {}, className[16] = {};
    ::GetWindowTextA(hWnd, caption, sizeof(caption));
    ::GetClassNameA(hWnd, className, sizeof(className));
    if (!::IsWindowVisible(hWnd) || std::string(caption) != "ERRO" || std::string(className) != "#32770")
        return TRUE;
    s_seenBox->box = hWnd;
    s_seenBox->owner = ::GetWindow(hWnd, GW_OWNER);
    s_seenBox->thread = ::GetWindowThreadProcessId(hWnd, nullptr);
    s_seenBox->connected = theAuction.GetConnection().IsConnected();
    ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK LookForErrorBox(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_seenBox->box == nullptr)
        ::EnumThreadWindows(::GetCurrentThreadId(), FindErrorBox, 0);
}
} // namespace

TEST_F(ClientFrameTest, ReceivingThreadErrorIsShownOverTheFrameThenTheConnectionCloses)
{
    const std::string text = "Canal de comunicação: Conexão encerrada";
    // This box is shown for real.
    boxes.SetAnswer(
        [&](const std::string& t, UINT style) { return t == text ? -1 : MessageBoxRecorder::DefaultAnswer(style); });
    SeenBox seen;
    s_seenBox = &seen;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, LookForErrorBox);
    scenario.fault = SimFault::DropInLive;
    scenario.liveEvents = {MakeEvent(scenario, kCodeGoingOnce, kSaleTender, 1)};
    ASSERT_TRUE(server.Start(scenario));
    Connect();
    EXPECT_TRUE(Pump([&] { return seen.box != nullptr && !theAuction.GetConnection().IsConnected(); }));
    ::KillTimer(nullptr, timer);
    s_seenBox = nullptr;
    // Owned by the main window, made by this (the user-interface) thread,
    // while the connection was still open: it closes after the box.
    EXPECT_EQ(hFrame, seen.owner);
    EXPECT_EQ(::GetCurrentThreadId(), seen.thread);
    EXPECT_TRUE(seen.connected);
    EXPECT_EQ(std::vector<std::string>{text}, boxes.Texts());
}

TEST_F(ClientFrameTest, RoomListWithoutRoomsClosesTheConnection)
{
    scenario.fault = SimFault::NoRooms;
    ASSERT_TRUE(server.Start(scenario));
    Connect();
    ASSERT_TRUE(Pump([&] { return boxes.Has("Nenhum tramvo disponível !"); }));
    EXPECT_EQ(0, frame->roomDialogs);
    ASSERT_TRUE(Pump([&] { return !theAuction.GetConnection().IsConnected(); }));
    EXPECT_TRUE(server.WaitForNoClients(60000));
    // The close is the client's own: no socket error follows it.
    test_support::PumpPending();
    EXPECT_EQ(std::vector<std::string>{"Nenhum tramvo disponível !"}, boxes.Texts());
}

TEST_F(ClientFrameTest, CancelledRoomChoiceClosesTheConnection)
{
    frame->roomResult = IDCANCEL;
    ASSERT_TRUE(server.Start(scenario));
    Connect();
    ASSERT_TRUE(Pump([&] { return frame->roomDialogs == 1 && !theAuction.GetConnection().IsConnected(); }));
    EXPECT_EQ(0, frame->loadingOpened);
    // Once the server has seen the connection close, nothing more can come.
    ASSERT_TRUE(server.WaitForNoClients(60000));
    EXPECT_FALSE(server.WaitForCommand(kCodeRoomChoice, 0));
}

TEST_F(ClientFrameTest, RoomChoiceOfNothingCountsAsCancel)
{
    frame->roomMask = 0;
    ASSERT_TRUE(server.Start(scenario));
    Connect();
    ASSERT_TRUE(Pump([&] { return frame->roomDialogs == 1 && !theAuction.GetConnection().IsConnected(); }));
    EXPECT_EQ(0, frame->loadingOpened);
    // Once the server has seen the connection close, nothing more can come.
    ASSERT_TRUE(server.WaitForNoClients(60000));
    EXPECT_FALSE(server.WaitForCommand(kCodeRoomChoice, 0));
}

TEST_F(ClientFrameTest, RoomRecordsOutOfRangeAreRefused)
{
    auto send = [&](BYTE kind, int32_t value, const char* name = "") {
        HLOCAL block = ::LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, 60);
        BYTE* r = static_cast<BYTE*>(block);
        r[0] = kind;
        std::memcpy(r + 4, &value, 4);
        std::memcpy(r + 6, name, std::min<size_t>(std::strlen(name), 51));
        frame->SendMessage(WM_AUCTION_ROOM_LIST, 0, reinterpret_cast<LPARAM>(block));
    };
    frame->roomResult = IDCANCEL;
    send(kRecordTypeRoomListStart, 3);
    send(kRecordTypeRoom, 16, "Fora");
    send(kRecordTypeRoom, 0x10000 | 17, "Fora");
    send(kRecordTypeRoomListEnd, 0);
    EXPECT_TRUE(boxes.Has("Nenhum tramvo disponível !"));
    EXPECT_EQ(0, frame->roomDialogs);
    EXPECT_EQ(0, theAuction.CountAvailableRooms());

    // A name that fills its field ends inside it.
    const std::string longName(60, 'S');
    send(kRecordTypeRoomListStart, 1);
    send(kRecordTypeRoom, 15, longName.c_str());
    send(kRecordTypeRoomListEnd, 0);
    EXPECT_EQ(1, frame->roomDialogs);
    const CRoomListEntry& entry = theAuction.GetRoomList()[15];
    EXPECT_EQ(sizeof(entry.name) - 1, std::strlen(entry.name));
}

TEST_F(ClientFrameTest, OnlyTheKeepAliveTimerCountsSilentSeconds)
{
    scenario.answerKeepAlive = false;
    ASSERT_TRUE(ConnectLive());
    frame->KillTimer(ID_TIMER_KEEPALIVE);
    // The version record, the last the server sends, handled: nothing more
    // comes in to zero the count.
    ASSERT_TRUE(Pump([] { return theAuction.IsSequenceCheckOn(); }));
    theAuction.KeepAliveCounter() = 0;
    for (int i = 0; i < 5; ++i)
        frame->SendMessage(WM_TIMER, 41, 0);
    EXPECT_EQ(0, theAuction.KeepAliveCounter().load());
    for (int i = 0; i < 3; ++i)
        frame->SendMessage(WM_TIMER, ID_TIMER_KEEPALIVE, 0);
    EXPECT_EQ(3, theAuction.KeepAliveCounter().load());
}

TEST_F(ClientFrameTest, ClosingAsksAndClosesTheConnection)
{
    ASSERT_TRUE(ConnectLive());
    boxes.SetAnswer([](const std::string&, UINT) { return IDNO; });
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT); // "&Sair" asks the same question
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Tem certeza que deseja encerrar a aplicação ?", boxes.Boxes()[0].text);
    EXPECT_EQ("ATENÇÃO", boxes.Boxes()[0].caption);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), boxes.Boxes()[0].style);
    EXPECT_TRUE(::IsWindow(hFrame));
    EXPECT_TRUE(theAuction.GetConnection().IsConnected());

    boxes.SetAnswer(nullptr); // Yes
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_FALSE(theAuction.GetConnection().IsConnected());
    EXPECT_EQ(nullptr, GetClientFrame());
    EXPECT_TRUE(server.WaitForNoClients(60000));
}

TEST_F(ClientFrameTest, ProgramThatMustQuitClosesWithoutAsking)
{
    scenario.fault = SimFault::OtherVersion;
    ASSERT_TRUE(server.Start(scenario));
    Connect();
    ASSERT_TRUE(Pump([&] { return !::IsWindow(hFrame); }));
    EXPECT_EQ(std::vector<std::string>{"A versão deste programa está desatualizada !\r\nClique OK para encerrar."},
              boxes.Texts());
}

namespace {
// The version box the thread timer found: whether the frame still stood
// then; the box is then answered Ok.
struct SeenVersionBox
{
    HWND box = nullptr;
    HWND owner = nullptr;
    HWND frame = nullptr;
    bool frameStood = false;
};
SeenVersionBox* s_seenVersionBox = nullptr;

BOOL CALLBACK FindVersionText(HWND child, LPARAM found)
{
    char text[128] = {};
    ::GetWindowTextA(child, text, sizeof(text));
    if (std::strstr(text, "desatualizada") != nullptr)
        *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

BOOL CALLBACK FindVersionBox(HWND hWnd, LPARAM)
{
    char className[16] = {};
    ::GetClassNameA(hWnd, className, sizeof(className));
    bool found = false;
    if (::IsWindowVisible(hWnd) && std::string(className) == "#32770")
        ::EnumChildWindows(hWnd, FindVersionText, reinterpret_cast<LPARAM>(&found));
    if (!found)
        return TRUE;
    s_seenVersionBox->box = hWnd;
    s_seenVersionBox->owner = ::GetWindow(hWnd, GW_OWNER);
    s_seenVersionBox->frameStood = ::IsWindow(s_seenVersionBox->frame) != FALSE;
    ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK LookForVersionBox(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_seenVersionBox->box == nullptr)
        ::EnumThreadWindows(::GetCurrentThreadId(), FindVersionBox, 0);
}
} // namespace

TEST_F(ClientFrameTest, LiveRecordOfAnotherVersionIsShownAndTheProgramEndsAfterOk)
{
    const std::string text = "A versão deste programa está desatualizada !\r\nClique OK para encerrar.";
    // This box is shown for real.
    boxes.SetAnswer(
        [&](const std::string& t, UINT style) { return t == text ? -1 : MessageBoxRecorder::DefaultAnswer(style); });
    SeenVersionBox seen;
    seen.frame = hFrame;
    s_seenVersionBox = &seen;
    // The frame is the program's main window, as at start-up: its end ends
    // the program (a quit message).
    CWinApp& app = ClientTestApp();
    app.m_pMainWnd = frame;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, LookForVersionBox);
    scenario.fault = SimFault::OtherVersionLive;
    ASSERT_TRUE(server.Start(scenario));
    Connect();
    MSG quit = {};
    EXPECT_TRUE(Pump([&] { return ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE; }));
    ::KillTimer(nullptr, timer);
    s_seenVersionBox = nullptr;
    app.m_pMainWnd = nullptr;
    // The box stood over the frame, and the program ended only after its Ok.
    EXPECT_NE(nullptr, seen.box);
    EXPECT_TRUE(seen.frameStood);
    EXPECT_EQ(hFrame, seen.owner);
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(std::vector<std::string>{text}, boxes.Texts());
    EXPECT_TRUE(theAuction.IsClosing());
}

TEST_F(ClientFrameTest, CommandStatesAndBarToggles)
{
    auto state = [&](UINT id) {
        CStateCmdUI ui;
        ui.m_nID = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    };
    // Without a lot the auctioneer's commands are disabled; the others are
    // always enabled (they check the lot themselves).
    const UINT always[] = {ID_CONNECT, ID_CONFIGURE, ID_LOT_DETAIL, ID_LOT_BID, ID_PRESENT_DEFENCE};
    const UINT auctioneer[] = {ID_HAMMER,         ID_WITHDRAW,        ID_OPEN_LOT,          ID_CANCEL_LOT,
                               ID_SEND_MESSAGE,   ID_UNLOCK_BID,      ID_MINIMUM_VARIATION, ID_PUBLISH_NAMES,
                               ID_RANDOM_CLOSING, ID_START_EXTENSION, ID_END_EXTENSION};
    for (UINT id : always)
        EXPECT_TRUE(state(id).enabled) << id;
    for (UINT id : auctioneer)
        EXPECT_FALSE(state(id).enabled) << id;

    // The two bars show, hide and carry their check marks.
    CControlBar* history = frame->GetControlBar(ID_VIEW_HISTORY_BAR);
    ASSERT_NE(nullptr, history);
    EXPECT_TRUE(state(ID_VIEW_HISTORY_BAR).checked);
    frame->SendMessage(WM_COMMAND, ID_VIEW_HISTORY_BAR);
    frame->RecalcLayout();
    EXPECT_FALSE(history->IsWindowVisible());
    EXPECT_FALSE(state(ID_VIEW_HISTORY_BAR).checked);
    frame->SendMessage(WM_COMMAND, ID_VIEW_HISTORY_BAR);
    frame->RecalcLayout();
    EXPECT_TRUE(history->IsWindowVisible());
    // So does the bids list's bar, by its command 105.
    CControlBar* bids = frame->GetControlBar(ID_VIEW_BIDS_BAR);
    ASSERT_NE(nullptr, bids);
    EXPECT_TRUE(state(ID_VIEW_BIDS_BAR).checked);
    frame->SendMessage(WM_COMMAND, ID_VIEW_BIDS_BAR);
    EXPECT_FALSE(bids->IsWindowVisible());
    EXPECT_FALSE(state(ID_VIEW_BIDS_BAR).checked);
    frame->SendMessage(WM_COMMAND, ID_VIEW_BIDS_BAR);
    EXPECT_TRUE(bids->IsWindowVisible());
    // The toggles without a bar in this frame change nothing and pass the
    // command on.
    for (UINT id : {UINT(ID_VIEW_TOGGLE_137), UINT(ID_VIEW_TOGGLE_32787), UINT(ID_VIEW_TOGGLE_32801)})
    {
        EXPECT_EQ(nullptr, frame->GetControlBar(id)) << id;
        EXPECT_FALSE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
        EXPECT_FALSE(state(id).checked) << id;
        EXPECT_TRUE(history->IsWindowVisible()) << id;
        EXPECT_TRUE(bids->IsWindowVisible()) << id;
    }
    // Both bars stand at the right edge.
    CRect client, bar;
    frame->GetClientRect(&client);
    history->GetWindowRect(&bar);
    frame->ScreenToClient(&bar);
    EXPECT_GT(bar.left, client.Width() / 2);
}

namespace {

// The frame's window procedure while the strip test listens to it: the
// popup-menu events it is offered, each (event, after) and its source; the
// first offer is taken with one "Fechar" item.
struct StripMenuOffers
{
    WNDPROC pfnOld = nullptr;
    std::vector<std::pair<WORD, bool>> seen;
    std::vector<HWND> sources;
    int nShownItems = -1;
};
StripMenuOffers* g_pStripOffers = nullptr;

LRESULT CALLBACK StripOffersProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CExtControlBar::g_nMsgConstructPopupMenu && g_pStripOffers != nullptr)
    {
        auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(wParam);
        g_pStripOffers->seen.emplace_back(pData->m_nEventType, static_cast<bool>(pData->m_bPostNotification));
        g_pStripOffers->sources.push_back(pData->m_pWndSource->GetSafeHwnd());
        if (!pData->m_bPostNotification)
        {
            pData->m_pPopup->ItemInsertSpecial(ID_APP_EXIT, -1, "Fechar");
            return 1;
        }
        return 0;
    }
    return ::CallWindowProcA(g_pStripOffers->pfnOld, hWnd, message, wParam, lParam);
}

void CALLBACK CountShownMenuItems(HWND, UINT, UINT_PTR, DWORD)
{
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    if (pMenu == nullptr || g_pStripOffers == nullptr)
        return;
    g_pStripOffers->nShownItems = pMenu->ItemGetCount();
    CExtPopupMenuWnd::CancelMenuTracking();
}

} // namespace

// The MDI strip asks docking what the tab windows cannot know: a real right
// click on its tab offers the strip's menu to the frame (event 7, before it
// is filled and after), and the menu shows what the frame put in; in the
// docking layout's query pass the strip answers for the frame that it takes
// no space, and for no other window or pass.
TEST_F(ClientFrameTest, MdiStripMenuAndLayoutQueryGoThroughDocking)
{
    ASSERT_TRUE(ConnectLive());
    CExtTabMdiWnd& tabs = frame->GetMdiTabs();
    for (int i = 0; i < 3; ++i)
        tabs.SendMessage(WM_TIMER, 3, 0);
    frame->RecalcLayout();
    test_support::PumpPending();
    ASSERT_EQ(1, tabs.GetItemCount());
    CRect rcTab = tabs.GetItemAt(0)->GetItemRect();
    tabs.ClientToScreen(&rcTab);

    StripMenuOffers offers;
    g_pStripOffers = &offers;
    offers.pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StripOffersProc)));
    const UINT_PTR idTimer = ::SetTimer(nullptr, 0, 60, CountShownMenuItems);
    test_support::MouseMoveTo(rcTab.CenterPoint());
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
    Pump([&] { return offers.nShownItems >= 0; }, 10000);
    ::KillTimer(nullptr, idTimer);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
    ::SetWindowLongPtrA(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(offers.pfnOld));
    g_pStripOffers = nullptr;
    EXPECT_EQ((std::vector<std::pair<WORD, bool>>{{7, false}, {7, true}}), offers.seen);
    for (HWND hSource : offers.sources)
        EXPECT_EQ(tabs.m_hWnd, hSource);
    EXPECT_EQ(1, offers.nShownItems) << "the strip's menu as the frame filled it";

    const struct
    {
        const char* pszName;
        WORD nKind;
        CWnd* pAbout;
        bool bAnswer;
    } queries[] = {
        {"query pass for the frame", 1, frame, true},
        {"layout pass for the frame", 0, frame, false},
        {"query pass for another window", 1, &tabs, false},
    };
    for (const auto& q : queries)
    {
        CExtControlBar::BarQueryData data(q.nKind, q.pAbout, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST,
                                          AFX_IDW_PANE_FIRST, nullptr, nullptr, true);
        tabs.SendMessage(CExtControlBar::g_nMsgQueryRepositionCalcEffect, reinterpret_cast<WPARAM>(&data), 0);
        EXPECT_EQ(q.bAnswer, data.GetAnswer()) << q.pszName;
    }
}

// The connection pane shows its control and nothing of its own text: the
// pane's edges around "Sem Conexão" look the same with the pane's text as
// without it.
TEST_F(ClientFrameTest, ConnectionPaneShowsNoStubsOfItsText)
{
    frame->RecalcLayout();
    CExtStatusControlBar& bar = frame->GetStatusBar();
    CRect rcPane;
    bar.GetItemRect(CFrame::kConnectionPane, &rcPane);
    CRect rcControl;
    frame->GetConnectionPane()->GetWindowRect(&rcControl);
    bar.ScreenToClient(&rcControl);
    ASSERT_TRUE(rcPane.PtInRect(rcControl.CenterPoint()));
    auto capture = [&](const char* pszText) {
        EXPECT_TRUE(bar.SetPaneText(CFrame::kConnectionPane, pszText));
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        test_support::Settle();
        test_support::PixelCapture shot;
        EXPECT_TRUE(shot.CaptureWindow(bar.m_hWnd));
        return shot;
    };
    const test_support::PixelCapture withText = capture("Status da Conexão");
    const test_support::PixelCapture without = capture("");
    int nDiffering = 0;
    for (int y = rcPane.top; y < rcPane.bottom; ++y)
        for (int x = rcPane.left; x < rcPane.right; ++x)
            if (!rcControl.PtInRect(CPoint(x, y)) && withText.GetPixel(x, y) != without.GetPixel(x, y))
                ++nDiffering;
    EXPECT_EQ(0, nDiffering);
}

// "Histórico" floated by a real double click on its caption: its mini frame
// is owned by the frame and, once a click activates the frame (the lots list
// in the lots child after the mini frame was active too), is still shown
// above it.
TEST_F(ClientFrameTest, AFloatingBarStaysAboveItsFrame)
{
    frame->SetWindowPos(nullptr, 100, 100, 1000, 700, SWP_NOZORDER);
    frame->SetForegroundWindow();
    frame->RecalcLayout();
    test_support::PumpPending();
    auto* history = DYNAMIC_DOWNCAST(CExtControlBar, frame->GetControlBar(ID_VIEW_HISTORY_BAR));
    ASSERT_NE(nullptr, history);
    CRect rcBar;
    history->GetWindowRect(&rcBar);
    test_support::MoveOver(history->GetSafeHwnd(), CPoint(rcBar.left + 40, rcBar.top + 6));
    for (int i = 0; i < 2; ++i)
    {
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    }
    test_support::Settle();
    ASSERT_TRUE(history->IsFloating());
    CWnd* pMini = history->GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    ASSERT_NE(frame, pMini);
    EXPECT_EQ(frame->GetSafeHwnd(), ::GetWindow(pMini->GetSafeHwnd(), GW_OWNER));

    // Clicks on the frame away from the mini frame (its status bar, a tab
    // of its ribbon), then one in the mini frame, which activates it, and
    // one on the lots list inside the lots child, which activates the frame
    // again.
    CRect rcMini;
    pMini->GetWindowRect(&rcMini);
    CRect rcStatus;
    frame->GetStatusBar().GetWindowRect(&rcStatus);
    CRect rcTab = frame->GetRibbon().GetTabButton(ribbon_clicks::kAuctioneerPage)->GetRect();
    frame->GetRibbon().ClientToScreen(&rcTab);
    ASSERT_FALSE(rcMini.PtInRect(rcTab.CenterPoint()));
    ASSERT_NE(nullptr, frame->GetLots());
    CRect rcLots;
    frame->GetLots()->GetWindowRect(&rcLots);
    const CPoint ptLots(rcLots.left + 40, rcLots.bottom - 20);
    ASSERT_FALSE(rcMini.PtInRect(ptLots));
    const struct
    {
        const char* pszWhere;
        CPoint pt;
        HWND hWndActivated;
    } clicks[] = {
        {"status bar", rcStatus.CenterPoint(), frame->GetSafeHwnd()},
        {"ribbon tab", rcTab.CenterPoint(), frame->GetSafeHwnd()},
        {"mini frame", CPoint(rcMini.CenterPoint().x, rcMini.bottom - 20), pMini->GetSafeHwnd()},
        {"lots list", ptLots, frame->GetSafeHwnd()},
    };
    for (const auto& click : clicks)
    {
        // The press waits until its point is over the window it is for (the
        // mini frame is put back above the frame by a timer).
        test_support::MoveOver(click.hWndActivated, click.pt);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        // The click has activated its window; the mini frame's own checks
        // after it lost the activation then bring it above its frame again
        // (a mini frame left under its frame fails).
        EXPECT_TRUE(test_support::PumpUntil([&] { return ::GetActiveWindow() == click.hWndActivated; }, 5000))
            << click.pszWhere;
        EXPECT_TRUE(history->IsFloating()) << click.pszWhere;
        EXPECT_TRUE(pMini->IsWindowVisible()) << click.pszWhere;
        // Top-level windows from the top of the z-order down: the mini
        // frame comes before its frame.
        const auto miniFirst = [&] {
            for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            {
                if (h == pMini->GetSafeHwnd())
                    return true;
                if (h == frame->GetSafeHwnd())
                    return false;
            }
            return false;
        };
        test_support::PumpUntil(miniFirst, 5000);
        EXPECT_TRUE(miniFirst()) << click.pszWhere;
    }
}

// Generated round trips over the client's own bars ("Histórico" and "Lista
// de Lances" at the right edge): each bar hidden and shown by its toggle
// command, pinned to the edge's auto-hide area and pinned back, floated by a
// real double click on its caption and docked by one on its floating
// frame's caption, or the frame's layout saved and loaded again, in an order
// drawn from a seed; after each round trip every bar has its rectangle and
// visibility of before, to the pixel. A failure prints the seed and the
// steps so far.
TEST_F(ClientFrameTest, TheBarsComeBackAsTheyWereAfterGeneratedRoundTrips)
{
    frame->SetWindowPos(nullptr, 100, 100, 1000, 700, SWP_NOZORDER);
    frame->RecalcLayout();
    test_support::PumpPending();
    auto* history = DYNAMIC_DOWNCAST(CExtControlBar, frame->GetControlBar(ID_VIEW_HISTORY_BAR));
    auto* bids = DYNAMIC_DOWNCAST(CExtControlBar, frame->GetControlBar(ID_VIEW_BIDS_BAR));
    ASSERT_NE(nullptr, history);
    ASSERT_NE(nullptr, bids);
    const auto layout = [&] {
        frame->RecalcLayout();
        frame->RecalcLayout();
        test_support::PumpPending();
    };
    const auto shot = [&] {
        std::vector<CRect> arr;
        for (CExtControlBar* pBar : {history, bids})
        {
            CRect rc;
            pBar->GetWindowRect(&rc);
            arr.push_back(pBar->IsWindowVisible() ? rc : CRect());
        }
        return arr;
    };
    // A double click: two presses and releases once the pointer stands over
    // the window at the point.
    const auto doubleClick = [](HWND hWnd, CPoint pt) {
        test_support::MoveOver(hWnd, pt);
        for (int i = 0; i < 2; ++i)
        {
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        }
        test_support::Settle();
    };
    const unsigned nSeed = 215;
    std::mt19937 rng(nSeed);
    std::string sSteps;
    for (int nStep = 0; nStep < 16; ++nStep)
    {
        CExtControlBar* pBar = (rng() % 2) == 0 ? history : bids;
        const UINT nCmd = pBar == history ? ID_VIEW_HISTORY_BAR : ID_VIEW_BIDS_BAR;
        const int nKind = static_cast<int>(rng() % 4);
        static const char* const kKinds[] = {"hide and show", "pin and pin back", "float and dock by double clicks",
                                             "save and load the layout"};
        sSteps += std::string(" {") + kKinds[nKind] + (pBar == history ? " Histórico}" : " Lista de Lances}");
        SCOPED_TRACE(testing::Message() << "seed " << nSeed << ", steps:" << sSteps);
        const std::vector<CRect> before = shot();
        if (nKind == 0)
        {
            frame->SendMessage(WM_COMMAND, nCmd);
            layout();
            ASSERT_FALSE(pBar->IsWindowVisible());
            frame->SendMessage(WM_COMMAND, nCmd);
            layout();
        }
        else if (nKind == 1)
        {
            ASSERT_TRUE(pBar->AutoHideModeSet(true, true, true));
            layout();
            ASSERT_TRUE(pBar->AutoHideModeSet(false, true, false));
            layout();
        }
        else if (nKind == 2)
        {
            CRect rcCaption = pBar->GetCaptionRect();
            ASSERT_FALSE(rcCaption.IsRectEmpty());
            CRect rcWnd;
            pBar->GetWindowRect(&rcWnd);
            rcCaption.OffsetRect(rcWnd.TopLeft());
            doubleClick(pBar->m_hWnd, CPoint(rcCaption.left + 8, rcCaption.CenterPoint().y));
            layout();
            ASSERT_TRUE(pBar->IsFloating());
            auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pBar->GetParentFrame());
            ASSERT_NE(nullptr, pMini);
            CRect rcMini;
            pMini->GetWindowRect(&rcMini);
            int bx = 0, by = 0, ch = 0;
            pMini->GetFrameMetrics(bx, by, ch);
            // Away from the docked caption's point (the bar first floats where
            // it was docked): the platform pairs a press with the last one
            // near it into a double click.
            doubleClick(pMini->m_hWnd, CPoint(rcMini.left + bx + 40, rcMini.top + by + ch / 2));
            layout();
            ASSERT_FALSE(pBar->IsFloating());
        }
        else
        {
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                ASSERT_TRUE(CExtControlBar::SerializeFrameState(ar, frame, nullptr, true, true));
                ar.Close();
            }
            file.SeekToBegin();
            {
                CArchive ar(&file, CArchive::load);
                ASSERT_TRUE(CExtControlBar::SerializeFrameState(ar, frame, nullptr, true, true));
            }
            layout();
        }
        const std::vector<CRect> after = shot();
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(before[i], after[i])
                << (i == 0 ? "Histórico" : "Lista de Lances") << " as before: (" << before[i].left << ","
                << before[i].top << ")-(" << before[i].right << "," << before[i].bottom << ") then (" << after[i].left
                << "," << after[i].top << ")-(" << after[i].right << "," << after[i].bottom << ")";
    }
}

// The history docked at the bottom of a window made small: the docked bar
// gives way (down to its least height) before the lots list does, and takes
// its height back when the window grows again.
TEST_F(ClientFrameTest, ASmallWindowSharesItsHeightBetweenTheHistoryAndTheLots)
{
    auto* history = DYNAMIC_DOWNCAST(CExtControlBar, frame->GetControlBar(ID_VIEW_HISTORY_BAR));
    ASSERT_NE(nullptr, history);
    ASSERT_TRUE(history->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_BOTTOM, 1, frame, true));
    const auto layOut = [&](int cy) {
        frame->SetWindowPos(nullptr, 50, 50, 1000, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
        test_support::PumpPending();
    };
    const auto heightOf = [](CWnd* pWnd) {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        return rc.Height();
    };
    // The central area: what the docked bars leave (the documents' tabs and
    // the lots child).
    const auto centralHeight = [&] { return ext_drag_docking::GetCentralArea(frame).Height(); };
    layOut(760);
    const int nHistoryTall = heightOf(history);
    EXPECT_EQ(history->m_sizeDockedH.cy, nHistoryTall);
    bool bGaveWay = false;
    for (int cy = 720; cy >= 300; cy -= 40)
    {
        layOut(cy);
        const int nHistory = heightOf(history);
        const int nCentral = centralHeight();
        EXPECT_GE(nHistory, history->GetMinHeight()) << cy;
        EXPECT_LE(nHistory, nHistoryTall) << cy;
        if (nHistory > history->GetMinHeight())
        {
            EXPECT_GE(nCentral, CExtDockBar::kMinCentralExtent) << cy << ": the history gives way first";
        }
        bGaveWay |= nHistory < nHistoryTall;
    }
    EXPECT_TRUE(bGaveWay);
    layOut(760);
    EXPECT_EQ(nHistoryTall, heightOf(history)) << "its height back";
}

// The start-up docking: both bars at the right edge in circle 1, each a row
// of its own, the bids list inner; each with a themed caption and its Close
// button, and a splitter between them.
TEST_F(ClientFrameTest, BarsDockAtTheRightEdgeInCircleOne)
{
    frame->RecalcLayout();
    auto* history = DYNAMIC_DOWNCAST(CExtControlBar, frame->GetControlBar(ID_VIEW_HISTORY_BAR));
    auto* bids = DYNAMIC_DOWNCAST(CExtControlBar, frame->GetControlBar(ID_VIEW_BIDS_BAR));
    ASSERT_NE(nullptr, history);
    ASSERT_NE(nullptr, bids);
    auto* dock = DYNAMIC_DOWNCAST(CExtDockBar, bids->m_pDockBar);
    ASSERT_NE(nullptr, dock);
    EXPECT_EQ(dock, history->m_pDockBar);
    EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, dock->GetDlgCtrlID());
    EXPECT_EQ(1u, dock->GetCircleNo());
    ASSERT_EQ(5, dock->m_arrBars.GetSize());
    EXPECT_EQ(bids, dock->m_arrBars[1]);
    EXPECT_EQ(nullptr, dock->m_arrBars[2]);
    EXPECT_EQ(history, dock->m_arrBars[3]);
    CRect client, rcBids, rcHistory;
    frame->GetClientRect(&client);
    bids->GetWindowRect(&rcBids);
    history->GetWindowRect(&rcHistory);
    frame->ScreenToClient(&rcBids);
    frame->ScreenToClient(&rcHistory);
    EXPECT_EQ(client.right, rcHistory.right);
    EXPECT_EQ(rcHistory.left, rcBids.right);
    EXPECT_EQ(200, rcBids.Width());
    EXPECT_EQ(200, rcHistory.Width());
    for (CExtControlBar* bar : {bids, history})
    {
        CString text;
        bar->GetWindowText(text);
        SCOPED_TRACE(static_cast<LPCTSTR>(text));
        EXPECT_FALSE(bar->GetCaptionRect().IsRectEmpty());
        ASSERT_FALSE(bar->m_arrNcButtons.empty());
        EXPECT_TRUE(bar->m_arrNcButtons.front()->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonClose)));
        EXPECT_TRUE(bar->m_arrNcButtons.front()->IsVisible());
        EXPECT_FALSE(bar->GetRowSplitterRect().IsRectEmpty());
    }
    // The history's splitter lies between the two bars.
    CRect splitter = history->GetRowSplitterRect();
    EXPECT_EQ(0, splitter.left);
}

namespace {
// A drop target that takes nothing: what RegisterDragDrop is offered to see
// whether a window is a drop target already.
class CProbeDropTarget : public IDropTarget
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IDropTarget)
        {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* pdwEffect) override
    {
        *pdwEffect = DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* pdwEffect) override
    {
        *pdwEffect = DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* pdwEffect) override
    {
        *pdwEffect = DROPEFFECT_NONE;
        return S_OK;
    }
};
} // namespace

// The frame is made after OLE started on its thread (as at start-up), so its
// windows that take drops are registered: the auto-hide areas of its four
// edges, where a dragged item opens the bar under it.
TEST_F(ClientFrameTest, TheFramesDropTargetsAreRegistered)
{
    ASSERT_TRUE(AfxOleIsInitialized());
    CProbeDropTarget probe;
    std::vector<UINT> areas;
    for (HWND hWnd = ::GetWindow(hFrame, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd == nullptr || std::strcmp(pWnd->GetRuntimeClass()->m_lpszClassName, "CExtDynAutoHideArea") != 0)
            continue;
        areas.push_back(pWnd->GetDlgCtrlID());
        // Refused as registered already; a window that was not is revoked again.
        const HRESULT hr = ::RegisterDragDrop(hWnd, &probe);
        EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, hr) << std::hex << hr << " area " << pWnd->GetDlgCtrlID();
        if (hr == S_OK)
            ::RevokeDragDrop(hWnd);
    }
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(
        (std::vector<UINT>{AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_BOTTOM}),
        areas);
}

// The ribbon is the frame's one command surface: created with its id and
// style at the top of the frame, with "Aplicação" selected; the frame shows
// no platform menu (the lots child's menu stays with the child), so the
// skin paints the frame and its watcher holds the MDI client.
TEST_F(ClientFrameTest, TheRibbonTakesThePlaceOfThePlatformMenu)
{
    test_support::PumpPending();
    frame->RecalcLayout();
    EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd()));
    CDXRibbon& ribbon = frame->GetRibbon();
    ASSERT_TRUE(::IsWindow(ribbon.GetSafeHwnd()));
    EXPECT_EQ(frame, ribbon.GetParent());
    EXPECT_EQ(ID_RIBBON_BAR, ribbon.GetDlgCtrlID());
    const DWORD windowStyle = DWORD(::GetWindowLongPtrA(ribbon.GetSafeHwnd(), GWL_STYLE));
    const DWORD windowBits = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    EXPECT_EQ(windowBits, windowStyle & windowBits);
    const DWORD barBits = CBRS_GRIPPER | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;
    EXPECT_EQ(barBits, ribbon.GetBarStyle() & barBits);
    EXPECT_NE(nullptr, ribbon.GetRootNode());
    EXPECT_EQ(CDXRibbon::kInitialPage, ribbon.GetSelectedTabIndex());
    ASSERT_NE(nullptr, frame->GetListsChild());
    EXPECT_NE(nullptr, frame->GetListsChild()->m_hMenuShared);
    // The ribbon stands across the top of the frame's client area.
    CRect client, rcRibbon;
    frame->GetClientRect(&client);
    ribbon.GetWindowRect(&rcRibbon);
    frame->ScreenToClient(&rcRibbon);
    EXPECT_EQ(0, rcRibbon.left);
    EXPECT_EQ(client.right, rcRibbon.right);
    EXPECT_LE(rcRibbon.top, 0);
    EXPECT_GT(rcRibbon.Height(), 60);
    EXPECT_TRUE(frame->NcFrameImpl_IsSkinActive());
    EXPECT_TRUE(frame->m_wndWatchMDIMF.IsHookedTo(frame->m_hWndMDIClient));
}

// Real clicks on the "Aplicação" buttons reach the frame's handlers:
// "Conectar" opens the logon dialog, "Sair" asks the close question (No
// keeps the program running).
TEST_F(ClientFrameTest, ClicksOnTheApplicationButtonsReachTheHandlers)
{
    using namespace ribbon_clicks;
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    frame->logonResult = IDCANCEL;
    ASSERT_TRUE(ClickCommand(*frame, kApplicationPage, ID_CONNECT));
    EXPECT_EQ(1, frame->logonDialogs);
    EXPECT_TRUE(boxes.Boxes().empty());

    boxes.SetAnswer([](const std::string&, UINT) { return IDNO; });
    ASSERT_TRUE(ClickCommand(*frame, kApplicationPage, ID_APP_EXIT));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Tem certeza que deseja encerrar a aplicação ?", boxes.Boxes()[0].text);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), boxes.Boxes()[0].style);
    EXPECT_TRUE(::IsWindow(hFrame));
    EXPECT_EQ(1, frame->logonDialogs);
}

// The frame's keys reach their commands once through the frame's message
// translation, where the ribbon sees them first: F5 the logon dialog, F1
// the About box; pressed for real, with the program's loop (translation,
// then dispatch) running.
TEST_F(ClientFrameTest, FunctionKeysWorkThroughTheRibbon)
{
    frame->logonResult = IDCANCEL;
    auto pressWithTheProgramLoop = [&](WORD key) {
        frame->SetForegroundWindow();
        ::SetFocus(frame->GetLots()->GetSafeHwnd());
        ribbon_clicks::PressWithTheProgramLoop(*frame, key);
        return INT_PTR(0);
    };
    pressWithTheProgramLoop(VK_F5);
    EXPECT_EQ(1, frame->logonDialogs);

    std::string caption;
    DriveModal([&] { return pressWithTheProgramLoop(VK_F1); },
               [&](HWND dialog) {
                   char text[128] = {};
                   ::GetWindowTextA(dialog, text, sizeof(text));
                   caption = text;
                   ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                   return true;
               });
    EXPECT_EQ("Sobre o Ruziva Vazirorezu", caption);
    EXPECT_EQ(1, frame->logonDialogs);
}

// Ctrl+Tab and Ctrl+F6 (next child) and their Shift forms, pressed in the
// lots list with the one lots child: it stays maximized and keeps the focus.
TEST_F(ClientFrameTest, NextChildKeysLeaveTheOnlyChildMaximized)
{
    const HWND child = frame->GetListsChild()->GetSafeHwnd();
    const HWND lots = frame->GetLots()->GetSafeHwnd();
    ASSERT_TRUE(::IsZoomed(child));
    auto press = [&](const char* name, const std::function<void()>& pressKey) {
        frame->SetForegroundWindow();
        ::SetFocus(lots);
        pressKey();
        EXPECT_TRUE(::IsZoomed(child)) << name;
        EXPECT_EQ(lots, ::GetFocus()) << name;
    };
    press("Ctrl+Tab", [&] { ribbon_clicks::PressWithTheProgramLoop(*frame, VK_TAB, {VK_CONTROL}); });
    press("Ctrl+Shift+Tab", [&] { ribbon_clicks::PressWithTheProgramLoop(*frame, VK_TAB, {VK_CONTROL, VK_SHIFT}); });
    press("Ctrl+F6", [&] { ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F6, {VK_CONTROL}); });
}

// F6 takes the focus from the lots list to the bids list, the history and
// back round; Shift+F6 the other way; a hidden bar's list is passed over.
TEST_F(ClientFrameTest, F6MovesTheFocusAmongTheLists)
{
    const HWND lots = frame->GetLots()->GetSafeHwnd();
    const HWND bids = frame->GetBidsDialog()->GetList().GetSafeHwnd();
    const HWND history = frame->GetHistory().GetSafeHwnd();
    frame->SetForegroundWindow();
    ::SetFocus(lots);
    ASSERT_EQ(lots, ::GetFocus());
    for (HWND expected : {bids, history, lots})
    {
        ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F6);
        EXPECT_EQ(expected, ::GetFocus()) << "F6";
    }
    for (HWND expected : {history, bids, lots})
    {
        ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F6, {VK_SHIFT});
        EXPECT_EQ(expected, ::GetFocus()) << "Shift+F6";
    }
    // From a field of the bids bar (not its list), F6 goes on to the
    // history and Shift+F6 back to the lots list, as from the list.
    const HWND best = ::GetDlgItem(frame->GetBidsDialog()->GetSafeHwnd(), IDC_BIDS_BEST);
    ASSERT_NE(nullptr, best);
    for (const bool shift : {false, true})
    {
        ::SetFocus(best);
        ASSERT_EQ(best, ::GetFocus());
        if (shift)
            ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F6, {VK_SHIFT});
        else
            ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F6);
        EXPECT_EQ(shift ? lots : history, ::GetFocus()) << (shift ? "Shift+F6" : "F6") << " from a field";
    }
    frame->SendMessage(WM_COMMAND, ID_VIEW_BIDS_BAR);
    test_support::PumpUntil([&] { return !::IsWindowVisible(bids); }, 3000);
    ASSERT_FALSE(::IsWindowVisible(bids));
    ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F6);
    EXPECT_EQ(history, ::GetFocus()) << "F6 past the hidden bids list";
}

// A dialog or a question opened while the bids list has the focus (the About
// box by F1, closed by Escape; a Yes/No question answered "Não" by its
// mnemonic) gives the focus back to the list when it closes, with the bar
// docked and floating; Tab then goes round the bar's fields and back to the
// list.
TEST_F(ClientFrameTest, AfterADialogTheFocusIsBackOnTheBidsList)
{
    frame->SetWindowPos(nullptr, 100, 100, 1000, 700, SWP_NOZORDER);
    frame->SetForegroundWindow();
    frame->RecalcLayout();
    test_support::PumpPending();
    auto* bar = DYNAMIC_DOWNCAST(CExtControlBar, frame->GetControlBar(ID_VIEW_BIDS_BAR));
    ASSERT_NE(nullptr, bar);
    CDlgBidsList* bids = frame->GetBidsDialog();
    ASSERT_NE(nullptr, bids);
    const HWND list = bids->GetList().GetSafeHwnd();
    const std::string question = "Confirma a operação?";
    boxes.SetAnswer([&](const std::string& t, UINT style) {
        return t == question ? -1 : MessageBoxRecorder::DefaultAnswer(style);
    });
    const auto closeWith = [](WORD key) {
        return [key, calls = 0](HWND dialog) mutable {
            if (++calls > 1)
            {
                // The key left it open: closed here, the test fails below.
                ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return true;
            }
            test_support::KeyPress(key);
            return false;
        };
    };
    for (const bool floating : {false, true})
    {
        const char* where = floating ? "floating" : "docked";
        if (floating)
        {
            bar->FloatControlBar(300, 300);
            test_support::PumpPending();
            ASSERT_TRUE(bar->IsFloating());
        }
        ::SetFocus(list);
        test_support::PumpPending();
        ASSERT_EQ(list, ::GetFocus()) << where;
        DriveModal(
            [&] {
                ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F1);
                return INT_PTR(0);
            },
            closeWith(VK_ESCAPE));
        test_support::Settle();
        EXPECT_EQ(list, ::GetFocus()) << where << ": About";

        ::SetFocus(list);
        int answer = 0;
        DriveModal(
            [&] {
                answer = AppMessageBox(question.c_str(), "ATENÇÃO", MB_YESNO | MB_ICONQUESTION);
                return INT_PTR(answer);
            },
            closeWith('N'));
        test_support::Settle();
        EXPECT_EQ(IDNO, answer) << where;
        EXPECT_EQ(list, ::GetFocus()) << where << ": question";

        // Tab goes round the bar's dialog and wraps, as in every dialog:
        // each field, then the list again; Shift+Tab the other way round.
        const HWND best = ::GetDlgItem(bids->GetSafeHwnd(), IDC_BIDS_BEST);
        const HWND value = ::GetDlgItem(bids->GetSafeHwnd(), IDC_BIDS_VALUE);
        const HWND variation = ::GetDlgItem(bids->GetSafeHwnd(), IDC_BIDS_VARIATION);
        for (const bool back : {false, true})
        {
            std::vector<HWND> stops;
            for (int i = 0; i < 4; ++i)
            {
                ribbon_clicks::PressWithTheProgramLoop(
                    *frame, VK_TAB, back ? std::initializer_list<WORD>{VK_SHIFT} : std::initializer_list<WORD>{});
                stops.push_back(::GetFocus());
            }
            const std::vector<HWND> expected = back ? std::vector<HWND>{variation, value, best, list}
                                                    : std::vector<HWND>{best, value, variation, list};
            EXPECT_EQ(expected, stops) << where << (back ? ", Shift+Tab" : ", Tab");
        }
    }
}

// Shift+F10 or the menu key (a context menu asked without a point) in the
// lots list or the history opens the menu at the selected row, wherever the
// pointer is.
TEST_F(ClientFrameTest, KeyboardMenusOfTheListsOpenAtTheSelectedRow)
{
    ASSERT_TRUE(ConnectLive());
    CCtlLots* lots = frame->GetLots();
    CCtlHistory& history = frame->GetHistory();
    history.AddLine("primeira");
    history.AddLine("segunda");
    history.FlushPending();
    ASSERT_GE(lots->GetItemCount(), 2);
    lots->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    history.SetCurSel(1);
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    struct Case
    {
        const char* name;
        CWnd* list;
        std::function<CRect()> row;
    } const cases[] = {
        {"lots", lots,
         [&] {
             CRect rc;
             lots->GetItemRect(1, &rc, LVIR_BOUNDS);
             return rc;
         }},
        {"history", &history,
         [&] {
             CRect rc;
             history.GetItemRect(1, &rc);
             return rc;
         }},
    };
    for (const Case& c : cases)
    {
        ::SetCursorPos(rcFrame.right - 20, rcFrame.bottom - 20);
        c.list->SetFocus();
        c.list->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.list->GetSafeHwnd()), MAKELPARAM(-1, -1));
        CExtPopupMenuWnd* menu = CExtPopupMenuWnd::GetTrackingMenu();
        ASSERT_NE(nullptr, menu) << c.name;
        CRect rcRow = c.row();
        c.list->ClientToScreen(&rcRow);
        CRect rcMenu;
        menu->GetWindowRect(&rcMenu);
        EXPECT_GE(rcMenu.top, rcRow.top - 2) << c.name;
        EXPECT_LE(rcMenu.top, rcRow.bottom + 2) << c.name;
        EXPECT_LT(std::abs(rcMenu.left - rcRow.left), 40) << c.name;
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
    }
}

// The history shows its selected line while it holds the focus: reached by
// Shift+F6 from the lots list, Shift+F10 opens the bars menu at a line the
// user sees selected; once the focus goes back to the lots list the line
// shows its kind's colour again.
TEST_F(ClientFrameTest, TheHistoryShowsItsSelectedLineWhileItHoldsTheFocus)
{
    CCtlHistory& history = frame->GetHistory();
    history.AddLine("primeira");
    history.AddLine("segunda");
    history.AddLine("terceira");
    history.FlushPending();
    history.SetCurSel(1);
    const HWND lots = frame->GetLots()->GetSafeHwnd();
    frame->SetForegroundWindow();
    ::SetFocus(lots);
    ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F6, {VK_SHIFT});
    ASSERT_EQ(history.GetSafeHwnd(), ::GetFocus());
    // The share of the line's right third (past its text, clear of a menu
    // opened at its left) in the highlight colour, as the screen shows it.
    const auto highlighted = [&](int line) {
        history.UpdateWindow();
        test_support::PumpPending();
        CRect rc;
        history.GetItemRect(line, &rc);
        rc.left = rc.right - rc.Width() / 3;
        test_support::PixelCapture picture;
        if (!picture.CaptureWindow(history.GetSafeHwnd()))
            return -1.0;
        return double(picture.CountColor(::GetSysColor(COLOR_HIGHLIGHT), rc)) / double(rc.Width() * rc.Height());
    };
    ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F10, {VK_SHIFT});
    ASSERT_NE(nullptr, CExtPopupMenuWnd::GetTrackingMenu()) << "Shift+F10 opens the menu";
    EXPECT_EQ(history.GetSafeHwnd(), ::GetFocus());
    EXPECT_GT(highlighted(1), 0.9) << "the selected line";
    EXPECT_EQ(0.0, highlighted(0));
    EXPECT_EQ(0.0, highlighted(2));
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; }, 5000);
    ribbon_clicks::PressWithTheProgramLoop(*frame, VK_F6);
    ASSERT_EQ(lots, ::GetFocus());
    EXPECT_EQ(0.0, highlighted(1)) << "the focus gone";
}

// The text a shown tip window shows, into the std::string at lParam.
static BOOL CALLBACK NoteShownTipText(HWND hWnd, LPARAM lParam)
{
    char cls[32] = {};
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    if (_stricmp(cls, TOOLTIPS_CLASSA) != 0 || !::IsWindowVisible(hWnd))
        return TRUE;
    char text[1024] = {};
    ::GetWindowTextA(hWnd, text, sizeof(text));
    *reinterpret_cast<std::string*>(lParam) = text;
    return TRUE;
}

// A history line cut at the bar's edge shows its whole text in a tip while
// the pointer rests on it; a line that fits has none.
TEST_F(ClientFrameTest, AHistoryLineCutAtTheEdgeShowsItsTextInATip)
{
    CCtlHistory& history = frame->GetHistory();
    std::string longLine = "Lote 001 -";
    while (longLine.size() < 400)
        longLine += " lance recebido de participante";
    history.AddLine("curta");
    history.AddLine(longLine.c_str());
    history.FlushPending();
    CRect rcShort, rcLong, rcClient;
    history.GetItemRect(0, &rcShort);
    history.GetItemRect(1, &rcLong);
    history.GetClientRect(&rcClient);
    ASSERT_LT(rcClient.Width(), 2000);
    EXPECT_EQ(-1, history.OnToolHitTest(rcShort.CenterPoint(), nullptr)) << "a line that fits";
    EXPECT_NE(-1, history.OnToolHitTest(rcLong.CenterPoint(), nullptr)) << "a line cut";

    frame->SetForegroundWindow();
    ribbon_clicks::MainWindowScope mainWindow(*frame);
    CPoint pt(rcLong.left + 40, rcLong.CenterPoint().y);
    history.ClientToScreen(&pt);
    test_support::MouseMoveTo(pt);
    test_support::SettlePreTranslated([](MSG& msg) { return AfxPreTranslateMessage(&msg) != FALSE; });
    // The tip of the line: the shown tip window whose current tool has the
    // line's text.
    std::string shown;
    const auto tipText = [&] {
        shown.clear();
        ::EnumThreadWindows(::GetCurrentThreadId(), NoteShownTipText, reinterpret_cast<LPARAM>(&shown));
        return shown;
    };
    EXPECT_TRUE(test_support::PumpUntil([&] { return tipText() == longLine; }, 5000)) << "shown: " << shown;
}

TEST_F(ClientFrameTest, MenuTextsAndTipsComeThroughTheCommandProfile)
{
    // The frame and the windows in its bars find the program's profile.
    EXPECT_STREQ("CmdMgrProfile", g_CmdManager->FindProfileForWindow(frame->GetSafeHwnd()));
    ASSERT_NE(nullptr, frame->GetBidsDialog());
    EXPECT_STREQ("CmdMgrProfile", g_CmdManager->FindProfileForWindow(frame->GetBidsDialog()->GetSafeHwnd()));
    struct Row
    {
        UINT nCmdID;
        const char* pszMenu;
        const char* pszAccel;
        const char* pszStatus;
        const char* pszTip;
    };
    // The menu's commands come into the profile with their tips; the
    // ribbon's nodes then give them the ribbon's texts (its line breaks as
    // spaces), and its key map the texts of the frame's keys.
    const Row rows[] = {
        {ID_CONNECT, "Conectar", "F5", "Conectar ao tramvo", "Conectar"},
        {ID_HAMMER, "Martelar Lote", "", "Martelar Lote", "Martelar Lote"},
        {ID_APP_ABOUT, "Sobre o Vuvuvo...", "F1", "Informações sobre o programa, sua versão e seus direitos",
         "Sobre o Vuvuvo"},
    };
    for (const Row& row : rows)
    {
        CExtCmdItem* pItem = g_CmdManager->FindCommand("CmdMgrProfile", row.nCmdID);
        ASSERT_NE(nullptr, pItem) << row.nCmdID;
        EXPECT_STREQ(row.pszMenu, pItem->m_sMenuText) << row.nCmdID;
        EXPECT_STREQ(row.pszAccel, pItem->m_sAccelText) << row.nCmdID;
        EXPECT_STREQ(row.pszStatus, pItem->m_sTipStatus) << row.nCmdID;
        EXPECT_STREQ(row.pszTip, pItem->m_sTipTool) << row.nCmdID;
    }
}

TEST_F(ClientFrameTest, TheTickerLiesUnderTheStatusBarAtTheBottomEdge)
{
    frame->RecalcLayout();
    auto rectOf = [&](CWnd& bar) {
        CRect r;
        bar.GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    };
    CRect client;
    frame->GetClientRect(&client);
    const CRect ticker = rectOf(frame->GetTicker());
    const CRect status = rectOf(frame->GetStatusBar());
    ASSERT_FALSE(ticker.IsRectEmpty());
    ASSERT_FALSE(status.IsRectEmpty());
    EXPECT_EQ(client.bottom, ticker.bottom);
    EXPECT_EQ(ticker.top, status.bottom);
    EXPECT_EQ(CRollBar::kHeight, ticker.Height());
    EXPECT_EQ(client.left, ticker.left);
    EXPECT_EQ(client.right, ticker.right);
}

namespace {
// Refuses the creation of the frame's MDI tab strip (a tab window with its
// id: the auto-hide slider shares the id).
HHOOK s_refuseTabsHook = nullptr;
LRESULT CALLBACK RefuseTheTabStrip(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND)
    {
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        const bool bTabClass = HIWORD(reinterpret_cast<UINT_PTR>(cs->lpszClass)) != 0 &&
                               std::strcmp(cs->lpszClass, CExtTabWnd::g_szClassName) == 0;
        if ((cs->style & WS_CHILD) && bTabClass &&
            cs->hMenu == reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_MDI_TABS)))
            return 1;
    }
    return ::CallNextHookEx(s_refuseTabsHook, code, wParam, lParam);
}
} // namespace

TEST_F(ClientFrameTest, AFrameWithoutItsTabStripIsNotCreated)
{
    DestroyFrame();
    s_refuseTabsHook = ::SetWindowsHookExA(WH_CBT, RefuseTheTabStrip, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, s_refuseTabsHook);
    CTestFrame* failed = new CTestFrame; // a frame that fails to create deletes itself
    const BOOL created = failed->LoadClientFrame();
    ::UnhookWindowsHookEx(s_refuseTabsHook);
    s_refuseTabsHook = nullptr;
    EXPECT_FALSE(created);
    EXPECT_EQ(nullptr, GetClientFrame());
    CreateFrame();
}

TEST_F(ClientFrameTest, HistoryKeepsTheLimit)
{
    // A new maximum reaches the history through the settings.
    CSessionSettings settings = theAuction.GetSettings();
    settings.historyMaximum = 3;
    theAuction.SetSettings(settings);
    for (int i = 0; i < 5; ++i)
        GetFrameSeam().AddHistoryLine(("linha " + std::to_string(i)).c_str());
    CCtlHistory& history = frame->GetHistory();
    history.FlushPending();
    ASSERT_EQ(3, history.GetCount());
    CString first, last;
    history.GetText(0, first);
    history.GetText(2, last);
    EXPECT_STREQ("linha 2", first);
    EXPECT_STREQ("linha 4", last);
    EXPECT_EQ(2, history.GetCurSel());
}

TEST_F(ClientFrameTest, SeamFeedsTheTickerAndTheNotifier)
{
    // The ticker's thread runs; a line of the session lands on its strip.
    CMarqueeThread* ticker = frame->GetTicker().GetThread();
    ASSERT_NE(nullptr, ticker);
    const int before = ticker->GetItemCount();
    GetFrameSeam().AddTickerText("PREGAO12:012 / Lote: 1 - Dou-lhe uma");
    ASSERT_EQ(before + 1, ticker->GetItemCount());
    EXPECT_STREQ("PREGAO12:012 / Lote: 1 - Dou-lhe uma", ticker->GetItems().back().text);
    // A notification without a lot shows in the notifier, skinned 148 x 120.
    EXPECT_EQ(CSize(148, 120), frame->GetNotifier().GetSkinSize());
    GetFrameSeam().ShowNotification("VOCÊ TEM 5 MINUTOS PARA EFETUAR LANCES", 1, nullptr);
    EXPECT_TRUE(Pump([&] { return frame->GetNotifier().GetState() != CCtlNotifier::kIdle; }));
    EXPECT_STREQ("VOCÊ TEM 5 MINUTOS PARA EFETUAR LANCES", frame->GetNotifier().GetText());
    // The bids list stands in its bar.
    ASSERT_NE(nullptr, frame->GetBidsDialog());
    EXPECT_TRUE(
        ::IsChild(frame->GetControlBar(ID_VIEW_BIDS_BAR)->GetSafeHwnd(), frame->GetBidsDialog()->GetSafeHwnd()));
}

// The About box opens with the focus on OK, its default button: Enter
// closes it (rather than following the link); it has no minimize box.
TEST_F(ClientFrameTest, AboutBoxOpensFromTheFrame)
{
    std::string caption, link;
    int focused = 0;
    DWORD style = WS_MINIMIZEBOX;
    int calls = 0;
    DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_APP_ABOUT)); },
               [&](HWND dialog) {
                   if (++calls > 1)
                   {
                       // Enter left the box open.
                       ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                       return true;
                   }
                   char text[128] = {};
                   ::GetWindowTextA(dialog, text, sizeof(text));
                   caption = text;
                   ::GetDlgItemTextA(dialog, IDC_ABOUT_LINK, text, sizeof(text));
                   link = text;
                   style = DWORD(::GetWindowLongA(dialog, GWL_STYLE));
                   focused = ::GetDlgCtrlID(::GetFocus());
                   if (focused != IDOK)
                   {
                       ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                       return true;
                   }
                   test_support::KeyPress(VK_RETURN);
                   return false;
               });
    EXPECT_EQ("Sobre o Ruziva Vazirorezu", caption);
    EXPECT_EQ("Visite nossa página", link);
    EXPECT_EQ(IDOK, focused);
    EXPECT_EQ(1, calls) << "Enter closed the box";
    EXPECT_EQ(0u, style & WS_MINIMIZEBOX);
}

// A right click on a bar's caption, and the context menu of the documents'
// area, show the frame's bars menu with both bars; destroying the frame
// stores its docking state under the program's profile key.
TEST_F(ClientFrameTest, BarsMenuAndDockingStateOnDestroy)
{
    frame->RecalcLayout();
    test_support::PumpPending();
    auto* bids = DYNAMIC_DOWNCAST(CExtControlBar, frame->GetControlBar(ID_VIEW_BIDS_BAR));
    ASSERT_NE(nullptr, bids);
    CRect rcBids;
    bids->GetWindowRect(&rcBids);
    CRect rcDocuments;
    ::GetWindowRect(frame->m_hWndMDIClient, &rcDocuments);
    const std::function<void()> openings[] = {
        [&] {
            ::SetCursorPos(rcBids.CenterPoint().x, rcBids.top + 4);
            bids->SendMessage(WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(rcBids.CenterPoint().x, rcBids.top + 4));
        },
        [&] {
            const CPoint pt = rcDocuments.CenterPoint();
            ::SetCursorPos(pt.x, pt.y);
            ::SendMessage(frame->m_hWndMDIClient, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame->m_hWndMDIClient),
                          MAKELPARAM(pt.x, pt.y));
        },
    };
    for (const auto& open : openings)
    {
        open();
        CExtPopupMenuWnd* menu = CExtPopupMenuWnd::GetTrackingMenu();
        ASSERT_NE(nullptr, menu);
        std::vector<std::string> texts;
        for (int i = 0; i < menu->ItemGetCount(); ++i)
            texts.push_back(static_cast<LPCTSTR>(menu->ItemGetText(i)));
        std::sort(texts.begin(), texts.end());
        // The two bars, a separator and the menu bar.
        // The two bars; the ribbon is no bar to show or hide.
        EXPECT_EQ((std::vector<std::string>{"Histórico", "Lista de Lances"}), texts);
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
    }

    const CString key = BuildProfileRegistryKey("ControlBar", "tramvo", "Quillon\\TramvoEletronico", "tramvo");
    EXPECT_STREQ("Software\\Quillon\\TramvoEletronico\\tramvo\\Talvex\\Profiles\\tramvo\\ControlBar", key);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, key);
    DestroyFrame();
    CMemFile stored;
    ASSERT_TRUE(RegistryArchiverRead(stored, key, HKEY_CURRENT_USER));
    EXPECT_GT(stored.GetLength(), 100u);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, key);
}
