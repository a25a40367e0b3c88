// End-to-end runs of the session object against the simulated server on
// loopback: login, room list, bulk load, live events, commands, keep-alive,
// and every misbehaviour of the server.
#include "tests/auction/session_fixture.h"

#include "auction/lot.h"
#include "auction/packed_transfer.h"
#include "auction/tender.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

using namespace session_test;

namespace {

TEST_F(SessionFixture, FullSessionLoadsRoomsAndAppliesLiveEventsAndCommands)
{
    // Live events the server streams after its 310.
    CServerMessage once = MakeEvent(scenario, kCodeGoingOnce, kSaleTender, 1);
    CServerMessage purchaseBid = MakeEvent(scenario, kCodeBid, kPurchaseTender, 1);
    purchaseBid.SetParticipant(222, 0);
    purchaseBid.SetValue(40);
    purchaseBid.SetOrder(2);
    purchaseBid.SetUserToken(88);
    CServerMessage text1 = MakeEvent(scenario, kCodeTextFirst, kSaleTender, 1);
    text1.SetText("Atenção: pregão reinicia e");
    CServerMessage text2 = MakeEvent(scenario, kCodeTextSecond, kSaleTender, 1);
    text2.SetText("m cinco minutos");
    CServerMessage variation = MakeEvent(scenario, kCodeMinimumVariation, kSaleTender, 1);
    variation.SetValue(5);
    scenario.liveEvents = {once, purchaseBid, text1, text2, variation};
    ASSERT_TRUE(ConnectLive());
    ASSERT_TRUE(Pump([&] { return frame->events >= 6; }));

    // Login and room list.
    EXPECT_EQ("leiloeiro", server.LastLoginUser());
    EXPECT_EQ("segredo", server.LastLoginPassword());
    EXPECT_EQ(1, frame->loginAccepted);
    EXPECT_EQ(kToken, session->GetUserToken());
    EXPECT_EQ(1000, session->GetSessionId());
    EXPECT_EQ(3, session->CountAvailableRooms());
    EXPECT_STREQ("Sala Dois", session->GetRoomList()[2].name);
    EXPECT_EQ(1, frame->roomDialogs);
    EXPECT_TRUE(session->GetConnection().IsLoggedIn());
    EXPECT_EQ(CServerConnection::PhaseLive, session->GetConnection().GetPhase());

    // Bulk: rooms 0 and 2 chosen, the tender of room 1 dropped.
    EXPECT_TRUE(frame->bulkApplied);
    ASSERT_FALSE(frame->progress.empty());
    int32_t count = 0;
    BuildBulkRecords(scenario, 0x0005, count);
    EXPECT_EQ(WPARAM(0), frame->progress.back().first);
    EXPECT_EQ(LPARAM(count), frame->progress.back().second);
    // One message after each 400-byte block: (bytes so far, packed total),
    // never 0, the last one the whole.
    for (size_t i = 0; i + 1 < frame->progress.size(); ++i)
    {
        const LPARAM packed = frame->progress[0].second;
        EXPECT_EQ(WPARAM(std::min<LPARAM>(LPARAM(400 * (i + 1)), packed)), frame->progress[i].first);
        EXPECT_EQ(packed, frame->progress[i].second);
    }
    ASSERT_GE(frame->progress.size(), 2u);
    EXPECT_EQ(WPARAM(frame->progress[0].second), frame->progress[frame->progress.size() - 2].first);
    ASSERT_NE(nullptr, session->GetRooms().GetAt(0));
    EXPECT_EQ(nullptr, session->GetRooms().GetAt(1));
    ASSERT_NE(nullptr, session->GetRooms().GetAt(2));
    EXPECT_EQ(nullptr, FindLot(*session, scenario, kOtherRoomTender, 1, 0));
    const CLot* head = FindLot(*session, scenario, kSaleTender, 2, 0);
    const CLot* item1 = FindLot(*session, scenario, kSaleTender, 2, 1);
    ASSERT_NE(nullptr, head);
    ASSERT_NE(nullptr, item1);
    EXPECT_EQ(head, item1->GetHead());
    EXPECT_EQ(item1, head->GetItem(1));
    const CBid* ownItemBid = item1->FindBid(111, 0);
    ASSERT_NE(nullptr, ownItemBid);
    EXPECT_TRUE(ownItemBid->HasUser(kToken));
    EXPECT_EQ(2, seam.GetClientList().GetCount());

    // Live events applied.
    const CLot* saleLot = FindLot(*session, scenario, kSaleTender, 1, 0);
    const CLot* purchaseLot = FindLot(*session, scenario, kPurchaseTender, 1, 0);
    ASSERT_NE(nullptr, saleLot);
    ASSERT_NE(nullptr, purchaseLot);
    EXPECT_EQ(kStateGoingOnce, saleLot->GetState());
    EXPECT_DOUBLE_EQ(5.0, saleLot->GetMinimumVariation());
    EXPECT_EQ(222, purchaseLot->GetBestKeyLow());
    EXPECT_DOUBLE_EQ(40.0, purchaseLot->GetBestValue());
    bool textShown = false;
    for (const auto& c : seam.GetCalls(CRecordingClientSeam::kHistoryLine))
        textShown |= c.text == "PREGAO12:012 / Lote: 1 - Atenção: pregão reinicia em cinco minutos";
    EXPECT_TRUE(textShown);
    EXPECT_TRUE(session->IsSequenceCheckOn());

    // Commands: the server reflects bids and the hammer as events.
    CProtocol& p = session->GetProtocol();
    ASSERT_TRUE(p.SendBid(saleLot, 130, 1250, 0, 111, 0));
    ASSERT_TRUE(server.WaitForCommand(kCodeBid, 3000));
    ASSERT_TRUE(Pump([&] { return saleLot->GetBestValue() == 130.0; }));
    EXPECT_EQ(111, saleLot->GetBestKeyLow());
    EXPECT_EQ(kStateNegotiating, saleLot->GetState()); // a changed bid reopens a lot going once
    ASSERT_TRUE(p.SendHammer(saleLot, 30));
    ASSERT_TRUE(Pump([&] { return saleLot->GetState() == kStateNegotiated; }));

    struct Expected
    {
        WORD code;
        bool (*send)(CProtocol&, const CLot*);
    };
    const Expected senders[] = {
        {kCodeWithdrawLot, [](CProtocol& q, const CLot* l) { return q.SendWithdraw(l); }},
        {kCodeCancelled, [](CProtocol& q, const CLot* l) { return q.SendCancelLot(l); }},
        {kCodeOpened, [](CProtocol& q, const CLot* l) { return q.SendOpenLot(l); }},
        {kCodeReopenLot, [](CProtocol& q, const CLot* l) { return q.SendReopenLot(l); }},
        {kCodeRandomClosing, [](CProtocol& q, const CLot* l) { return q.SendRandomClosing(l); }},
        {kCodeUnlockBid, [](CProtocol& q, const CLot* l) { return q.SendUnlockBid(l, 111, 0); }},
        {kCodeMinimumVariation, [](CProtocol& q, const CLot* l) { return q.SendMinimumVariation(l, 2.5); }},
        {kCodePublishNames, [](CProtocol& q, const CLot* l) { return q.SendPublishNames(l, 1, 0); }},
        {kCodeRestartCount, [](CProtocol& q, const CLot* l) { return q.SendRestartCount(l); }},
        {kCodeClassify, [](CProtocol& q, const CLot* l) { return q.SendClassify(l, 111, 0); }},
        {kCodeDisqualify, [](CProtocol& q, const CLot* l) { return q.SendDisqualify(l, 222, 0); }},
        {kCodeConvocationAnswer, [](CProtocol& q, const CLot* l) { return q.SendConvocationAnswer(l, 111, 0); }},
        {kCodeExtensionStarted, [](CProtocol& q, const CLot* l) { return q.SendStartExtension(l); }},
        {kCodeExtensionEnded, [](CProtocol& q, const CLot* l) { return q.SendEndExtension(l, true); }},
    };
    for (const auto& e : senders)
        ASSERT_TRUE(e.send(p, item1)) << e.code;
    ASSERT_TRUE(p.SendMessageText(nullptr, "Lote retomado às 15h; todos os corretores, atenção!"));
    ASSERT_TRUE(server.WaitForCommand(kCodeTextSecond, 3000));
    const auto commands = server.Commands();
    ASSERT_GE(commands.size(), 19u);
    // 420 first, with the chosen rooms; every later command carries them too.
    EXPECT_EQ(kCodeRoomChoice, commands[0].GetCode());
    for (const auto& c : commands)
    {
        EXPECT_EQ(0x0005, c.GetRoomMask()) << c.GetCode();
        EXPECT_EQ(kToken, c.GetUserToken()) << c.GetCode();
        EXPECT_EQ(0, c.GetType());
    }
    EXPECT_EQ(1250u, commands[1].GetAmount1());
    EXPECT_DOUBLE_EQ(130.0, commands[1].GetValue());
    EXPECT_DOUBLE_EQ(30.0, commands[2].GetValue());
    for (size_t i = 0; i < sizeof(senders) / sizeof(senders[0]); ++i)
    {
        const CServerMessage& c = commands[3 + i];
        EXPECT_EQ(senders[i].code, c.GetCode());
        EXPECT_EQ(12, c.GetTenderNumber());
        EXPECT_EQ(2, c.GetLot());
        const bool itemZero =
            c.GetCode() == kCodeClassify || c.GetCode() == kCodeDisqualify || c.GetCode() == kCodeConvocationAnswer;
        EXPECT_EQ(itemZero ? 0 : 1, c.GetItem()) << c.GetCode();
    }
    const CServerMessage& t1 = commands[commands.size() - 2];
    const CServerMessage& t2 = commands.back();
    char half[27];
    t1.GetText(half);
    EXPECT_STREQ("Lote retomado às 15h; todo", half);
    t2.GetText(half);
    EXPECT_STREQ("s os corretores, atenção!", half);
    EXPECT_EQ(0, t1.GetTenderNumber());
}

TEST_F(SessionFixture, KeysRepeatedInOneLoadUpdateWhatTheyName)
{
    // Lot 1 of the sale tender 50 times with other prices and states; the
    // tender again (another short name) with lot 1 once more and a new lot
    // 3; lot 4's items around its head's own record; a bid sent twice.
    for (int i = 0; i < 50; ++i)
        scenario.lots.push_back(MakeLot(kSaleTender, 1, 0, 10 + i, 200 + i, WORD(i % 2 ? kStateGoingOnce : 11), 0));
    scenario.lots.push_back(MakeLot(kSaleTender, 4, 1, 2, 20, 9, 1));
    scenario.lots.push_back(MakeLot(kSaleTender, 4, 0, 5, 70, 9, 1));
    scenario.lots.push_back(MakeLot(kSaleTender, 4, 2, 3, 30, 9, 1));
    SimTender again = scenario.tenders[kSaleTender];
    again.shortName = "NOVO";
    scenario.tenders.push_back(again);
    const int againIndex = int(scenario.tenders.size()) - 1;
    scenario.lots.push_back(MakeLot(againIndex, 1, 0, 3, 500, kStateGoingTwice, 0));
    scenario.lots.push_back(MakeLot(againIndex, 3, 0, 1, 1, 9, 0));
    SimBid twice = scenario.bids[1]; // XYZ on lot 1
    twice.value = 115;
    scenario.bids.push_back(twice);
    scenario.liveEvents = {MakeEvent(scenario, kCodeNegotiated, kSaleTender, 1)};
    ASSERT_TRUE(ConnectLive());
    ASSERT_TRUE(Pump([&] { return frame->events >= 2; }));

    // One tender of the key, with the last record's fields.
    const SimTender& t = scenario.tenders[kSaleTender];
    const CTender* tender = session->GetRooms().FindTender(t.modality, t.offerer, t.year, t.number);
    ASSERT_NE(nullptr, tender);
    EXPECT_EQ(1, session->GetRooms().GetAt(0)->GetTenders().GetCount());
    EXPECT_STREQ("NOVO", tender->GetShortName());
    // One lot per key: 1, 2 (head made for its items), 2.1, 2.2, 4 (the
    // head its items made first, then its own record), 4.1, 4.2, 3.
    const CLotArray& lots = tender->GetLots();
    EXPECT_EQ(8, lots.GetCount());
    for (int i = 0; i < lots.GetCount(); ++i)
        for (int j = i + 1; j < lots.GetCount(); ++j)
            EXPECT_FALSE(lots.GetAt(i)->GetLotNumber() == lots.GetAt(j)->GetLotNumber() &&
                         lots.GetAt(i)->GetItemNumber() == lots.GetAt(j)->GetItemNumber())
                << i << " " << j;
    // Lot 1: the last record's values; both bulk bids on it, the one sent
    // twice with its later value, and the live event on it too.
    const CLot* one = FindLot(*session, scenario, kSaleTender, 1, 0);
    ASSERT_NE(nullptr, one);
    EXPECT_DOUBLE_EQ(3.0, one->GetQuantity());
    EXPECT_DOUBLE_EQ(500.0, one->GetOpeningPrice());
    EXPECT_EQ(2, one->GetBidCount());
    ASSERT_NE(nullptr, one->FindBid(222, 0));
    EXPECT_DOUBLE_EQ(115.0, one->FindBid(222, 0)->GetValue());
    EXPECT_EQ(kStateNegotiated, one->GetState());
    int codes = 0;
    for (int i = 0; i < tender->GetParticipantCodeCount(); ++i)
        codes += tender->GetParticipantCodeAt(i).lot == 1;
    EXPECT_EQ(2, codes);
    ASSERT_NE(nullptr, tender->FindParticipantCode(1, 0, 222, 0));
    EXPECT_DOUBLE_EQ(115.0, tender->FindParticipantCode(1, 0, 222, 0)->value);
    // Lot 4: its own quantity and its two items', its opening price, both
    // items under it.
    const CLot* head = FindLot(*session, scenario, kSaleTender, 4, 0);
    ASSERT_NE(nullptr, head);
    EXPECT_DOUBLE_EQ(10.0, head->GetQuantity());
    EXPECT_DOUBLE_EQ(70.0, head->GetOpeningPrice());
    EXPECT_EQ(2, head->GetItemCount());
    EXPECT_EQ(FindLot(*session, scenario, kSaleTender, 4, 1), head->GetItem(1));
    EXPECT_EQ(FindLot(*session, scenario, kSaleTender, 4, 2), head->GetItem(2));
    EXPECT_NE(nullptr, FindLot(*session, scenario, kSaleTender, 3, 0));
    // The tender's running total counts each lot once, with its last quantity.
    double total = 0;
    for (const CLot* each : lots)
        if (!each->IsClusterLot())
            total += each->GetQuantity();
    total += 5; // lot 4's own record
    EXPECT_DOUBLE_EQ(total, lots.GetTotalQuantity());
}

TEST_F(SessionFixture, KeepAliveAfterFifteenSilentTicksAndCloseAfterThirty)
{
    scenario.answerKeepAlive = false;
    ASSERT_TRUE(ConnectLive());
    ASSERT_TRUE(Pump([&] { return frame->events >= 1; })); // the 310
    CProtocol& p = session->GetProtocol();
    for (int tick = 1; tick <= 14; ++tick)
        p.OnTimerTick();
    ASSERT_TRUE(SendMarker());
    EXPECT_EQ(0u, CountCommands(kCodeKeepAlive));
    p.OnTimerTick();
    EXPECT_TRUE(server.WaitForCommand(kCodeKeepAlive, 3000));
    const CServerMessage keepAlive = server.Commands().back();
    EXPECT_EQ(0, keepAlive.GetRoomMask());
    EXPECT_EQ(0, keepAlive.GetUserToken());
    for (int tick = 16; tick <= 30; ++tick)
        p.OnTimerTick();
    EXPECT_TRUE(session->GetConnection().IsConnected());
    p.OnTimerTick();
    EXPECT_FALSE(session->GetConnection().IsConnected());
    EXPECT_EQ(0, session->KeepAliveCounter().load());
    EXPECT_TRUE(server.WaitForNoClients(60000));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(SessionFixture, RecordFromServerRestartsKeepAliveCount)
{
    ASSERT_TRUE(ConnectLive());
    // Let the server's first live record (the 310) arrive before counting:
    // arriving during the ticks it would restart the count too early.
    ASSERT_TRUE(Pump([&] { return frame->events >= 1; }));
    CProtocol& p = session->GetProtocol();
    for (int tick = 1; tick <= 15; ++tick)
        p.OnTimerTick();
    ASSERT_TRUE(server.WaitForCommand(kCodeKeepAlive, 3000));
    // The server's 330 answer zeroes the counter on the receiving thread.
    ASSERT_TRUE(Pump([&] { return session->KeepAliveCounter().load() == 0; }));
    for (int tick = 1; tick <= 20; ++tick)
        p.OnTimerTick();
    EXPECT_TRUE(session->GetConnection().IsConnected());
}

TEST_F(SessionFixture, NoKeepAliveBeforeTheLoadHasFinished)
{
    // The room list has ended; the user has not chosen yet.
    frame->holdRoomChoice = true;
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Pump([&] { return frame->roomDialogs == 1; }));
    for (int tick = 0; tick < 40; ++tick)
        session->GetProtocol().OnTimerTick();
    EXPECT_TRUE(session->GetConnection().IsConnected());
    ASSERT_TRUE(SendMarker());
    EXPECT_EQ(0u, CountCommands(kCodeKeepAlive));
}

TEST_F(SessionFixture, RoomListWithoutRoomsClosesTheConnectionSoALoginCanFollow)
{
    scenario.fault = SimFault::NoRooms;
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Pump([&] { return HasMessage("Nenhum tramvo disponível !"); }));
    EXPECT_EQ(0, frame->roomDialogs);
    EXPECT_FALSE(session->GetConnection().IsConnected());
    EXPECT_TRUE(server.WaitForNoClients(60000));
    // Nothing else was said about it: no socket error after the close.
    EXPECT_EQ(std::vector<std::string>{"Nenhum tramvo disponível !"}, MessageTexts());
    EXPECT_EQ(0, frame->sessionErrors);
}

TEST_F(SessionFixture, HandshakeFailuresShowTheirMessageAndCloseTheSocket)
{
    struct Case
    {
        SimFault fault;
        const char* user;
        const char* message;
    } cases[] = {
        {SimFault::ShortGreeting, "leiloeiro", "Erro: Frame Size recebendo Greetings"},
        {SimFault::SilentGreeting, "leiloeiro", "Erro no Canal de comunicação: Servidor não responde"},
        {SimFault::ShortReply, "leiloeiro", "Frame Size Error in Auth Procedure"},
        {SimFault::DropAfterHello, "leiloeiro", "Canal de comunicação: Conexão encerrada"},
        {SimFault::None, "intruso", "Cliente não reconhecido pelo servidor"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Each case on an address of its own, derived from the test's.
        MoveServer(200 + n++);
        scenario.fault = c.fault;
        ASSERT_TRUE(StartServer());
        // A short record is known short only once the time-out ends the
        // wait for its rest; it must not end the wait for the record's first
        // part, which a busy machine's server may send late (then the
        // message would be that the server does not answer). Nothing comes
        // from the silent server: there the time-out is what is tested.
        session->GetConnection().SetReceiveTimeout(c.fault == SimFault::SilentGreeting ? 400 : 5000);
        EXPECT_FALSE(Connect(c.user));
        EXPECT_EQ(std::vector<std::string>{c.message}, MessageTexts());
        EXPECT_FALSE(session->GetConnection().IsConnected());
        EXPECT_TRUE(server.WaitForNoClients(60000));
        EXPECT_EQ(0, frame->loginAccepted);
    }
}

TEST_F(SessionFixture, DrippedHandshakeFailsByItsDeadlineWhileTheWindowAnswers)
{
    // A byte every 100 ms keeps every single receive well inside its time;
    // only a deadline for the whole record or handshake ends the wait.
    struct Case
    {
        SimFault fault;
        DWORD recordMs, handshakeMs;
        const char* message;
    } cases[] = {
        {SimFault::DripGreeting, 1500, 60000, "Erro: Frame Size recebendo Greetings"},
        {SimFault::DripReply, 60000, 1500, "Frame Size Error in Auth Procedure"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        MoveServer(210 + n++);
        scenario.fault = c.fault;
        scenario.dripInterval = 100;
        ASSERT_TRUE(StartServer());
        session->GetConnection().SetReceiveTimeout(c.recordMs);
        session->GetConnection().SetHandshakeTimeout(c.handshakeMs);

        // The name is resolved first (not part of the handshake). Another
        // thread then asks the window for an answer all along; only the
        // answers given while the connection was being made count.
        ASSERT_TRUE(session->GetConnection().ResolveServer());
        WindowProber prober(frame->GetHwnd());
        const DWORD start = GetTickCount();
        const bool connected = session->Connect("leiloeiro", "segredo");
        const DWORD took = GetTickCount() - start;
        prober.Stop();

        EXPECT_FALSE(connected);
        EXPECT_EQ(std::vector<std::string>{c.message}, MessageTexts());
        EXPECT_FALSE(session->GetConnection().IsConnected());
        // The short deadline ended it (at least its 1.5 s), not the other
        // phase's minute; the dripped record alone would take 6 to 20 s.
        EXPECT_GE(took + 50, 1500u);
        EXPECT_LT(took, 30000u);
        EXPECT_GT(prober.Probes(), 5);
        // The window answered all along: some 20 ms an answer on an idle
        // machine, where a window held by the handshake answers only at its
        // end. Half of the whole wait holds at any speed of the machine.
        EXPECT_LT(prober.Slowest(), took / 2) << prober.Probes() << " probes";
        EXPECT_TRUE(server.WaitForNoClients(60000));
    }
}

TEST_F(SessionFixture, EveryPhaseBeforeTheFirstLotEndsByItsDeadlineWhileTheWindowAnswers)
{
    // Each server accepts the login and then fails to send what comes next.
    // The deadlines are shortened here; with its own bound each case ends
    // with the message that names what did not come, the connection closed.
    struct Case
    {
        SimFault fault;
        DWORD recordMs, listMs; // each record's bound, the room list's
        const char* message;
        DWORD bound; // when the case must have ended, 0: at once
    } cases[] = {
        {SimFault::SilentAfterReply, 400, 60000, "O servidor não enviou a lista de salas a tempo", 400},
        // Half a record after a room: only the list's bound ends it.
        {SimFault::StallInRoomList, 60000, 600, "O servidor não enviou a lista de salas a tempo", 600},
        {SimFault::EndlessRoomList, 60000, 60000, "A lista de salas do servidor passou de 16 salas", 0},
        {SimFault::RepeatedRoom, 60000, 60000, "A lista de salas do servidor repete a sala 0", 0},
        {SimFault::SilentBeforeBulk, 400, 60000, "O servidor não começou a enviar os lotes a tempo", 400},
        {SimFault::StallInBulk, 400, 60000, "O servidor parou de enviar os lotes antes do fim", 400},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A fresh run: one login per session object.
        MoveServer(220 + n++);
        NewSession();
        scenario.fault = c.fault;
        ASSERT_TRUE(StartServer());
        session->GetConnection().SetReceiveTimeout(c.recordMs);
        session->GetConnection().SetHandshakeTimeout(c.listMs);
        ASSERT_TRUE(session->GetConnection().ResolveServer());

        WindowProber prober(frame->GetHwnd());
        ASSERT_TRUE(session->Connect("leiloeiro", "segredo"));
        const DWORD start = GetTickCount();
        const int probesBefore = prober.Probes();
        const bool ended = Pump([&] { return !session->GetConnection().IsConnected(); }, 30000);
        const DWORD took = GetTickCount() - start;
        const int probesDuring = prober.Probes() - probesBefore;
        prober.Stop();

        EXPECT_TRUE(ended);
        EXPECT_EQ(std::vector<std::string>{c.message}, MessageTexts());
        EXPECT_EQ(1, frame->sessionErrors);
        EXPECT_FALSE(frame->loadFinished);
        // Without the deadlines these wait for as long as the server likes;
        // the other phases' bounds are a minute, so ending within half of
        // it shows the case's own deadline (or none) ended it.
        EXPECT_GE(took + 50, c.bound);
        EXPECT_LT(took, 30000u);
        // The window answered while the case waited for its deadline: a
        // window held by the wait answers one question at its end, one that
        // is served answers every 10 ms (some 20 ms an answer on an idle
        // machine, against deadlines of 0.4 and 0.6 s, so no bound on the
        // time of an answer would tell the two apart on a busy machine). A
        // case that ends at once has nothing to hold the window for.
        if (c.bound != 0)
        {
            EXPECT_GE(probesDuring, 2) << took << " ms, slowest answer " << prober.Slowest() << " ms";
        }
        EXPECT_TRUE(server.WaitForNoClients(60000));
    }
}

TEST_F(SessionFixture, RequiredVersionOtherThanOwnClosesTheProgram)
{
    scenario.fault = SimFault::OtherVersion;
    ASSERT_TRUE(StartServer());
    EXPECT_FALSE(Connect());
    EXPECT_TRUE(HasMessage("A versão deste programa está desatualizada !\r\nClique OK para encerrar."));
    EXPECT_TRUE(session->IsClosing());
    EXPECT_EQ(1, frame->closeRequests);
    EXPECT_EQ(0, server.LoginCount() + server.BadLoginCount());
    EXPECT_TRUE(server.WaitForNoClients(60000));
}

TEST_F(SessionFixture, SecondLoginRestartsTheProgram)
{
    scenario.fault = SimFault::NewSessionId;
    ASSERT_TRUE(ConnectLive());
    session->GetConnection().Close();
    EXPECT_FALSE(session->IsClosing());
    // The server now greets with another session id.
    EXPECT_FALSE(Connect());
    EXPECT_TRUE(HasMessage("O Servidor iniciou uma nova sessão !\r\nClique OK para reiniciar o tramvo."));
    EXPECT_TRUE(session->IsClosing());
    EXPECT_EQ(1, frame->closeRequests);
    EXPECT_EQ(1, server.LoginCount());
}

TEST_F(SessionFixture, ReconnectingToTheSameSessionAlsoRestarts)
{
    ASSERT_TRUE(ConnectLive());
    session->GetConnection().Close();
    EXPECT_FALSE(Connect());
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(session->IsClosing());
    EXPECT_EQ(1, frame->closeRequests);
}

TEST_F(SessionFixture, TransferFailuresCloseOrReportAsSpecified)
{
    struct Case
    {
        SimFault fault;
        const char* message; // null: none
        bool staysConnected;
        bool dataHandedOver;
    } cases[] = {
        {SimFault::DropInRoomList, "Canal de comunicação: Conexão encerrada", false, false},
        {SimFault::DropInBulk, "Canal de comunicação: Conexão encerrada", false, false},
        {SimFault::BadHeaderType, "O servidor começou a enviar os lotes com um registro inválido", false, false},
        {SimFault::AbsurdLength, "Erro na leitura", false, false},
        {SimFault::BadPackedCrc, "Erro na leitura", true, true},
        {SimFault::BadUnpackedCrc, "Erro na leitura", true, true},
        {SimFault::BadTrailer, "O servidor terminou de enviar os lotes com um registro inválido", false, true},
        {SimFault::DropInLive, "Canal de comunicação: Conexão encerrada", false, true},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.fault));
        MoveServer(210 + n++);
        NewSession();
        scenario.fault = c.fault;
        ASSERT_TRUE(StartServer());
        ASSERT_TRUE(Connect());
        if (c.staysConnected)
        {
            ASSERT_TRUE(Pump([&] { return frame->loadFinished; }));
            EXPECT_TRUE(session->GetConnection().IsConnected());
            EXPECT_FALSE(frame->bulkApplied);
            EXPECT_EQ(nullptr, FindLot(*session, scenario, kSaleTender, 1, 0));
        }
        else
        {
            ASSERT_TRUE(Pump([&] { return !session->GetConnection().IsConnected(); }));
            EXPECT_TRUE(server.WaitForNoClients(60000));
            EXPECT_FALSE(frame->loadFinished && c.fault != SimFault::DropInLive);
        }
        // Closing joins the receiving thread: after it, and the messages it
        // left in the queue, nothing more can come.
        session->GetConnection().Close();
        Pump([] { return true; });
        EXPECT_EQ(c.dataHandedOver ? 1 : 0, frame->bulkTransfers);
        if (c.message)
            EXPECT_EQ(std::vector<std::string>{c.message}, MessageTexts());
        else
            EXPECT_TRUE(MessageTexts().empty());
    }
}

TEST_F(SessionFixture, RecordCountBeyondTheRecordsOnlyDrivesTheProgress)
{
    // A server that announces more records than it sends.
    scenario.extraRecordCount = 100000;
    ASSERT_TRUE(ConnectLive());
    EXPECT_TRUE(frame->bulkApplied);
    EXPECT_NE(nullptr, FindLot(*session, scenario, kSaleTender, 1, 0));
    ASSERT_FALSE(frame->progress.empty());
    EXPECT_EQ(WPARAM(0), frame->progress.back().first);
    EXPECT_GT(frame->progress.back().second, LPARAM(100000));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(SessionFixture, SequenceGapAfterVersionEventStopsTheSession)
{
    scenario.fault = SimFault::SequenceGap;
    scenario.liveEvents = {MakeEvent(scenario, kCodeGoingOnce, kSaleTender, 1)};
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Pump([&] { return !session->GetConnection().IsConnected(); }));
    EXPECT_TRUE(HasMessage("Erro de transmissão de dados. Perda excessiva de pacotes."));
    const CLot* lot = FindLot(*session, scenario, kSaleTender, 1, 0);
    ASSERT_NE(nullptr, lot);
    EXPECT_EQ(kStateNegotiating, lot->GetState()); // the record after the gap was not applied
}

TEST_F(SessionFixture, RoomListEndingWithoutChoiceOpensNoDialog)
{
    scenario.fault = SimFault::RoomPhaseEndOnly;
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Pump([&] { return frame->loadFinished; }));
    EXPECT_EQ(0, frame->roomDialogs);
    EXPECT_TRUE(frame->bulkApplied);
    EXPECT_EQ(nullptr, session->GetRooms().GetAt(0)); // no rooms chosen: nothing stored
}

TEST_F(SessionFixture, CancelledRoomChoiceClosesTheConnection)
{
    frame->roomChoice = 0;
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Pump([&] { return !session->GetConnection().IsConnected(); }));
    EXPECT_TRUE(server.WaitForNoClients(60000));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(SessionFixture, ConnectToNobodyIsRefusedWithoutWaitingForTheTimeOut)
{
    // Nothing listens on this address: the refusal ends the connect, which
    // would otherwise wait for longer than any test runs.
    session->GetConnection().SetConnectTimeout(3600 * 1000);
    EXPECT_FALSE(Connect());
    EXPECT_EQ(std::vector<std::string>{"Não foi possível conectar-se ao Tramvo"}, MessageTexts());
}

TEST_F(SessionFixture, DestroyingTheSessionWhileLiveEndsTheThread)
{
    ASSERT_TRUE(ConnectLive());
    // The server keeps streaming while the session object goes away.
    std::atomic<bool> stop{false};
    std::thread streamer([&] {
        CServerMessage e = MakeEvent(scenario, kCodeCheckBestBid, kSaleTender, 1);
        while (!stop)
            server.Broadcast(e);
    });
    Pump([&] { return frame->events > 50; }, 3000);
    frame->Detach();
    session.reset();
    stop = true;
    streamer.join();
    EXPECT_TRUE(server.WaitForNoClients(60000));
}

TEST_F(SessionFixture, CommandsBeforeRoomChoiceCarryAllRooms)
{
    // Not connected: the send fails with its message, and the record it
    // built carries 0xFFFF.
    CServerMessage record;
    session->GetProtocol().BuildFrame(record, kCodeWithdrawLot, nullptr);
    EXPECT_EQ(0xFFFF, record.GetRoomMask());
    EXPECT_FALSE(session->GetProtocol().SendWithdraw(nullptr));
    EXPECT_EQ(std::vector<std::string>{"Comando não enviado"}, MessageTexts());
}

} // namespace
