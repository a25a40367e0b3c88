// The dispatcher, the event lines, the room list and the bulk records, fed
// directly (no socket) into a session object whose model was loaded from the
// simulated server's bulk records.
#include "tests/auction/session_fixture.h"

#include "auction/event_lines.h"
#include "auction/lot.h"
#include "auction/tender.h"

#include <cstring>
#include <utility>
#include <vector>

using namespace session_test;

namespace {

// Feeds hand-built server messages to a session object and checks the result on two sides: the
// loaded model, read through Lot(), and the calls caught by the recording seam, read through
// Texts() or GetCalls(). SetUp runs the start-up order the tests build on: room list, rooms
// created from a mask, bulk records applied, then the recorded calls cleared. Event() addresses a
// message from the scenario and not from the model, so it can also target a lot the session
// doesn't hold. Checks within a test often build on the state left by earlier messages, so their
// order matters.
class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scope gets the recorder's address before the session exists, and TearDown resets it
        // last, so the session lives entirely inside the recorder's scope.
        scope.reset(new CClientSeamScope(&seam));
        session.reset(new CAuction);
        session->SetVersion(kVersionLow, kVersionHigh);
        // The scenario ties participant 111's bids on lots 1 and 2/1 to kToken. The unlock and
        // convocation tests need the same token here, or ABC would not count as the user's own
        // client.
        session->SetUserToken(kToken);
        frame.reset(new CSessionFrame(*session));
        scenario = MakeScenario("127.0.0.1");
        // Rooms 0 and 2 chosen, then the bulk records applied.
        CServerMessage start;
        start.SetType(kRecordTypeRoomListStart);
        session->OnRoomListRecord(start);
        for (const SimRoom& r : scenario.rooms)
        {
            CServerMessage room;
            room.SetType(kRecordTypeRoom);
            // The room number takes bytes 4 and 5 of the record's data and the name starts at byte
            // 6. The copy takes size() bytes, so it writes no terminator itself.
            std::memcpy(room.GetData() + 4, &r.number, 2);
            std::memcpy(room.GetData() + 6, r.name.c_str(), r.name.size());
            session->OnRoomListRecord(room);
        }
        // 0x0005 has bits 0 and 2 set, which leaves out room 1. That is where kOtherRoomTender
        // sits, so the tests can use that tender as one the server knows and the session does not.
        session->GetRooms().CreateFromMask(0x0005, session->GetRoomList());
        int32_t count = 0;
        const auto records = BuildBulkRecords(scenario, 0x0005, count);
        session->ApplyBulkRecords(records.data(), int(records.size()), count, nullptr, nullptr);
        // Drops what the load itself recorded, so that a test can expect exact lists of calls, or
        // none, from its first message on.
        seam.Clear();
    }
    // The frame was built on *session and must go before it.
    void TearDown() override
    {
        frame.reset();
        session.reset();
        scope.reset();
    }
    // Takes the tender's index in the scenario and finds the lot by its numbers; null if the model
    // lacks the tender. Item 0 of a cluster gives its head: the scenario lists only items 1 and 2
    // of lot 2, yet Lot(kSaleTender, 2, 0) must find a lot after the load.
    CLot* Lot(int tender, WORD lot, WORD item = 0)
    {
        const SimTender& t = scenario.tenders[size_t(tender)];
        CTender* found = session->GetRooms().FindTender(t.modality, t.offerer, t.year, t.number);
        return found ? found->GetLots().GetAt(found->GetLots().IndexOf(found->GetKey(), lot, item)) : nullptr;
    }
    // Sets the address fields and the code. Value, serial, counter, participant and the like are
    // left for the test to fill in where the code under test reads them.
    CServerMessage Event(WORD code, int tender = kSaleTender, WORD lot = 1, WORD item = 0)
    {
        return MakeEvent(scenario, code, tender, lot, item);
    }
    std::vector<std::string> Texts(CRecordingClientSeam::CallKind kind) const
    {
        std::vector<std::string> out;
        for (const auto& c : seam.GetCalls(kind))
            out.push_back(c.text);
        return out;
    }

    // Declared ahead of the scope that holds its address, so it is also destroyed after it.
    CRecordingClientSeam seam;
    std::unique_ptr<CClientSeamScope> scope;
    std::unique_ptr<CAuction> session;
    std::unique_ptr<CSessionFrame> frame;
    SimScenario scenario;
};

TEST_F(DispatchTest, SequenceCheckCountsFromTheVersionEventAndWraps)
{
    CServerMessage version = Event(kCodeVersion);
    // The version event carries the high half in the counter field and the low half in the serial
    // field. Both equal what SetUp gave the session, so the check is switched on instead of the
    // program closing.
    version.SetCounter(int32_t(kVersionHigh));
    version.SetSerial(int32_t(kVersionLow));
    session->OnServerMessage(version);
    EXPECT_TRUE(session->IsSequenceCheckOn());
    CServerMessage keepAlive;
    keepAlive.SetCode(kCodeKeepAlive);
    // The first number after the version event is 1. The 256th pass sends BYTE(256), which is 0,
    // so the run covers the step from 255 to 0 that must not be taken for a gap.
    for (int i = 1; i <= 256; ++i)
    {
        keepAlive.SetSequence(BYTE(i)); // ... 255, then 0
        session->OnServerMessage(keepAlive);
    }
    EXPECT_TRUE(seam.GetCalls(CRecordingClientSeam::kMessageBox).empty());
    // The counter is at 0 now: the next must be 1, a 2 is a gap.
    CServerMessage once = Event(kCodeGoingOnce);
    once.SetSequence(2);
    session->OnServerMessage(once);
    EXPECT_EQ(std::vector<std::string>{"Erro de transmissão de dados. Perda excessiva de pacotes."},
              Texts(CRecordingClientSeam::kMessageBox));
    // The message with the gap is not applied as well as reported: the lot has not moved to going
    // once.
    EXPECT_EQ(kStateNegotiating, Lot(kSaleTender, 1)->GetState());
    // Off again for the next connection.
    session->StopSequenceCheck();
    // With the check off, a number that fits no sequence is accepted and the event takes effect.
    once.SetSequence(9);
    session->OnServerMessage(once);
    EXPECT_EQ(kStateGoingOnce, Lot(kSaleTender, 1)->GetState());
}

TEST_F(DispatchTest, VersionEventWithAnotherVersionClosesTheProgram)
{
    CServerMessage version = Event(kCodeVersion);
    version.SetCounter(int32_t(kVersionHigh));
    // One half that differs is enough: the high half still matches here.
    version.SetSerial(int32_t(kVersionLow + 1));
    session->OnServerMessage(version);
    EXPECT_TRUE(session->IsClosing());
    EXPECT_EQ(1, frame->closeRequests);
    EXPECT_EQ(1u, seam.GetCalls(CRecordingClientSeam::kMessageBox).size());
}

TEST_F(DispatchTest, FreeTextLinesAndTheirPrefixes)
{
    // The three cases differ in how much of the address is known: a loaded lot gives the usual
    // prefix, a missing lot in a loaded tender gives the error prefix, and a tender that isn't
    // loaded gives the bare text.
    struct Case
    {
        int tender;
        WORD lot;
        const char* expected;
    } cases[] = {
        {kSaleTender, 1, "PREGAO12:012 / Lote: 1 - primeira metade......segunda"},
        {kSaleTender, 9, "ERRO! MSG EM LOTE NÃO IDENTIFICADO : primeira metade......segunda"},
        {kOtherRoomTender, 1, "primeira metade......segunda"},
    };
    for (const auto& c : cases)
    {
        seam.Clear();
        // Three messages are sent per case, but the serial may rise by one only: a first half,
        // even one that is replaced, does not count.
        const int32_t serial = session->GetLastSerial();
        CServerMessage first = Event(kCodeTextFirst, c.tender, c.lot);
        first.SetText("descartada");
        session->OnServerMessage(first);
        first.SetText("primeira metade..........."); // 26 characters, no terminator
        session->OnServerMessage(first);             // replaces the first half
        EXPECT_TRUE(seam.GetCalls().empty());
        CServerMessage second = Event(kCodeTextSecond, c.tender, c.lot);
        second.SetText("segunda");
        session->OnServerMessage(second);
        std::string expected = c.expected;
        // The table writes the join as six dots for short. The first half really has 15 letters
        // and spaces plus 11 dots, 26 in all, so the six are widened to eleven before comparing.
        expected.replace(expected.find("......"), 6, "...........");
        EXPECT_EQ(std::vector<std::string>{expected}, Texts(CRecordingClientSeam::kHistoryLine));
        EXPECT_EQ(std::vector<std::string>{expected}, Texts(CRecordingClientSeam::kTickerText));
        EXPECT_EQ(serial + 1, session->GetLastSerial());
    }
}

TEST_F(DispatchTest, EventLinesAndKinds)
{
    CLot* lot = Lot(kSaleTender, 1);
    CLot* item = Lot(kSaleTender, 2, 1);
    // The expected text begins with the kind character, which is written only when the last
    // argument is true; the second check skips it with expected + 1. A bare "0" therefore means a
    // code without a standard line: the kind alone, or an empty string. A null lot switches the
    // prefix from the tender's short name to "Edt:".
    struct Case
    {
        WORD code;
        double value;
        const CLot* lot;
        const char* expected;
    } cases[] = {
        {kCodeGoingOnce, 0, lot, "2PREGAO12:012 / Lote: 1 -  Dou-lhe uma "},
        {kCodeGoingTwiceWithdraw, 0, item, "2PREGAO12:012 / Lote: 2 / Item: 1 - Dou-lhe duas p/ retirar "},
        {kCodeNegotiated, 0, lot, "3PREGAO12:012 / Lote: 1 - Negociado "},
        {kCodeCancelled, 0, nullptr, "xEdt:012 / Lote: 1 - Cancelado "},
        {kCodeNewPrice, 1234.5, lot, "xPREGAO12:012 / Lote: 1 - Novo preço : 1.234,50"},
        {kCodeNewOpeningPrice, 7, lot, "xPREGAO12:012 / Lote: 1 - Novo pço abertura :7,00"},
        {kCodeMinimumVariation, 0, lot, "xPREGAO12:012 / Lote: 1 - Variação Mínima REMOVIDA"},
        {kCodeMinimumVariation, 0.5, lot, "xPREGAO12:012 / Lote: 1 - Variação Mínima : 0,50"},
        {kCodeBid, 10, lot, "0"},
        {kCodeDefenceTime, 10, lot, "0"},
    };
    for (const auto& c : cases)
    {
        CServerMessage record = Event(c.code);
        record.SetValue(c.value);
        char line[kEventLineSize];
        EXPECT_STREQ(c.expected, FormatEventLine(line, sizeof(line), record, c.lot, true)) << c.code;
        EXPECT_STREQ(c.expected + 1, FormatEventLine(line, sizeof(line), record, c.lot, false)) << c.code;
    }
    // Without a lot the record's numbers are read as signed 16-bit numbers.
    CServerMessage record = Event(kCodeOpened);
    // 0xFFFF read as a signed 16-bit number is -1, shown in three places as "-01", just as 12 is
    // shown as "012". The item appears because it is not 0.
    record.SetTenderNumber(0xFFFF);
    record.SetItem(3);
    char line[kEventLineSize];
    EXPECT_STREQ("Edt:-01 / Lote: 1 / Item: 3 - (Re)aberto ",
                 FormatEventLine(line, sizeof(line), record, nullptr, false));
    // A tiny buffer is filled, never overrun.
    char tiny[8];
    // With a size of 5 the line is cut to four characters and a terminator, "3PRE". The 'Z' at
    // index 5, the first byte past the given size, must survive.
    std::memset(tiny, 'Z', sizeof(tiny));
    FormatEventLine(tiny, 5, Event(kCodeNegotiated), lot, true);
    EXPECT_STREQ("3PRE", tiny);
    EXPECT_EQ('Z', tiny[5]);
}

TEST_F(DispatchTest, LotEventsChangeTheModelAndShowTheirLines)
{
    CLot* lot = Lot(kSaleTender, 1);
    ASSERT_NE(nullptr, lot);

    CServerMessage defence = Event(kCodeDefenceTime);
    // The fraction is dropped, not rounded: 270.9 becomes 270 seconds, 4 minutes and 30 seconds.
    // The serial kept is one above the record's, 900 to 901.
    defence.SetValue(270.9);
    defence.SetSerial(900);
    session->OnServerMessage(defence);
    EXPECT_EQ(std::vector<std::string>{"PREGAO12:012 / Lote: 1 - Ainda faltam 04m30s (tempo de defesa)"},
              Texts(CRecordingClientSeam::kHistoryLine));
    EXPECT_EQ(901, session->GetLastSerial());
    EXPECT_GT(lot->GetDefenceDeadline(), 0);

    // 190: the counter comes from the record, the changed bid adds one back.
    CServerMessage bid = Event(kCodeBidWithCounter);
    bid.SetCounter(7);
    bid.SetParticipant(222, 0);
    // 150 passes the 120 that participant 111 holds from the load, so the best bid moves to 222,
    // whose loaded bid was 110.
    bid.SetValue(150);
    bid.SetOrder(2);
    bid.SetSerial(950);
    session->OnServerMessage(bid);
    EXPECT_EQ(7, lot->GetCounter());
    EXPECT_EQ(901, session->GetLastSerial()); // 190 leaves the serial alone
    EXPECT_EQ(222, lot->GetBestKeyLow());

    seam.Clear();
    CServerMessage variation = Event(kCodeMinimumVariation);
    variation.SetValue(0);
    session->OnServerMessage(variation);
    EXPECT_DOUBLE_EQ(0.0, lot->GetMinimumVariation());
    EXPECT_EQ(std::vector<std::string>{"PREGAO12:012 / Lote: 1 - Variação Mínima REMOVIDA"},
              Texts(CRecordingClientSeam::kTickerText));
    const auto changed = seam.GetCalls(CRecordingClientSeam::kLotChanged);
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(kCodeMinimumVariation, changed[0].code);
    EXPECT_EQ(0, changed[0].index);

    // The value of the end event decides the outcome: 0 withdraws the lot, 1 marks it negotiated.
    // The second pass starts from the withdrawn lot, so an extension must be accepted from there
    // too.
    struct
    {
        double value;
        WORD state;
    } endings[] = {{0.0, kStateWithdrawn}, {1.0, kStateNegotiated}};
    for (const auto& e : endings)
    {
        session->OnServerMessage(Event(kCodeExtensionStarted));
        EXPECT_EQ(kStateExtension, lot->GetState());
        CServerMessage end = Event(kCodeExtensionEnded);
        end.SetValue(e.value);
        session->OnServerMessage(end);
        EXPECT_EQ(e.state, lot->GetState());
    }

    // The two flags land in different places: published names belong to the tender as a whole,
    // hidden prices to the single lot.
    CServerMessage publish = Event(kCodePublishNames);
    publish.SetAmount1(1);
    session->OnServerMessage(publish);
    EXPECT_TRUE(lot->GetTender()->AreNamesPublished());
    CServerMessage hidden = Event(kCodePricesHidden);
    hidden.SetValue(1);
    session->OnServerMessage(hidden);
    EXPECT_TRUE(lot->ArePricesHidden());
}

TEST_F(DispatchTest, StateEventsAndLineEventsByCode)
{
    CLot* lot = Lot(kSaleTender, 1);
    // The rows run in order on one lot that is never reset. The refused opening, the cancelled
    // hammer and the missing convocation expect the negotiating state that kCodeRestartCount left,
    // so moving rows can change what they must expect.
    struct Case
    {
        WORD code;
        WORD state;       // the lot's state afterwards
        const char* line; // the line added to the history, or null
    } cases[] = {
        {kCodeGoingOnceWithdraw, kStateOnceToWithdraw, nullptr},
        {kCodeGoingTwice, kStateGoingTwice, nullptr},
        {kCodeGoingTwiceWithdraw, kStateTwiceToWithdraw, nullptr},
        {kCodeNegotiated, kStateNegotiated, nullptr},
        {kCodeWithdrawn, kStateWithdrawn, nullptr},
        {kCodeCancelled, kStateCancelled, nullptr},
        {kCodeOpened, kStateNegotiating, nullptr},
        {kCodeGoingOnce, kStateGoingOnce, nullptr},
        {kCodeRestartCount, kStateNegotiating, nullptr},
        {kCodeOpeningRefused, kStateNegotiating,
         "PREGAO12:012 / Lote: 1 - Abertura de lote negada - Edital já encerrado"},
        {kCodeHammerCancelled, kStateNegotiating, "PREGAO12:012 / Lote: 1 -  Martelada cancelada (está automática)"},
        {kCodeNoConvocation, kStateNegotiating, "PREGAO12:012 / Lote: 1 -  não terá fase de convocação (LCP123)"},
        {kCodeRandomClosing, kStateRandomClosing, "PREGAO12:012 / Lote: 1 -  fechamento súbito em tempo aleatório"},
    };
    for (const auto& c : cases)
    {
        seam.Clear();
        CServerMessage e = Event(c.code);
        // A serial of its own for each row, so that a serial left over from the row before cannot
        // pass: code c must leave c * 10 + 1.
        e.SetSerial(c.code * 10);
        session->OnServerMessage(e);
        EXPECT_EQ(c.state, lot->GetState()) << c.code;
        EXPECT_EQ(c.code * 10 + 1, session->GetLastSerial()) << c.code;
        const auto lines = Texts(CRecordingClientSeam::kHistoryLine);
        // Null means nothing in the history, not that the code has no text: EventLinesAndKinds
        // shows a standard line for kCodeNegotiated, for one.
        if (c.line)
            EXPECT_EQ(std::vector<std::string>{c.line}, lines) << c.code;
        else
            EXPECT_TRUE(lines.empty()) << c.code;
    }

    // 210 stores any state, unchecked and uncounted.
    const int32_t counter = lot->GetCounter();
    CServerMessage state = Event(kCodeNewState);
    state.SetState(25);
    session->OnServerMessage(state);
    EXPECT_EQ(25, lot->GetState());
    EXPECT_EQ(counter, lot->GetCounter());

    // 350 leaves the serial; its standard line goes to the ticker only.
    seam.Clear();
    const int32_t serial = session->GetLastSerial();
    CServerMessage rejected = Event(kCodeBidRejected);
    // Had this serial been taken over, the session's would have dropped to 6.
    rejected.SetSerial(5);
    session->OnServerMessage(rejected);
    EXPECT_EQ(serial, session->GetLastSerial());
    EXPECT_EQ(std::vector<std::string>{"PREGAO12:012 / Lote: 1 - Lance rejeitado"},
              Texts(CRecordingClientSeam::kTickerText));
    EXPECT_TRUE(Texts(CRecordingClientSeam::kHistoryLine).empty());

    // 180 sets the counter; 360 a new opening price (counted).
    CServerMessage counterEvent = Event(kCodeLotCounter);
    counterEvent.SetCounter(40);
    session->OnServerMessage(counterEvent);
    EXPECT_EQ(40, lot->GetCounter());
    CServerMessage opening = Event(kCodeNewOpeningPrice);
    opening.SetValue(88);
    session->OnServerMessage(opening);
    EXPECT_DOUBLE_EQ(88.0, lot->GetOpeningPrice());
    // The 40 stored by the counter event just above, plus one for the changed opening price.
    EXPECT_EQ(41, lot->GetCounter());

    // 191 registers a participant; 300 names the user's own entry only.
    CServerMessage order = Event(kCodeParticipantOrder);
    // No loaded bid belongs to 444, so the entry found below must have been created by this event.
    order.SetParticipant(444, 0);
    order.SetOrder(9);
    order.SetUserToken(kToken);
    session->OnServerMessage(order);
    ASSERT_NE(nullptr, lot->FindBid(444, 0));
    EXPECT_EQ(9, lot->FindBid(444, 0)->GetOrder());
    seam.Clear();
    CServerMessage unlock = Event(kCodeUnlockBid);
    unlock.SetParticipant(111, 0); // linked to the user by the bulk
    session->OnServerMessage(unlock);
    unlock.SetParticipant(222, 0); // someone else's
    session->OnServerMessage(unlock);
    EXPECT_EQ(std::vector<std::string>{"PREGAO12:012 / Lote: 1 - Lance liberado para ABC"},
              Texts(CRecordingClientSeam::kHistoryLine));
}

TEST_F(DispatchTest, ClassifyAndDisqualifyOnAClusterHead)
{
    CLot* head = Lot(kSaleTender, 2, 0);
    ASSERT_NE(nullptr, head);
    CServerMessage disqualify = Event(kCodeDisqualify, kSaleTender, 2, 0);
    // The participant's loaded bid is on item 2 of the cluster, not on the head, yet the event
    // goes to item 0 and must find an entry there. Disqualifying marks that entry and keeps it,
    // which is what lets the later event classify it again.
    disqualify.SetParticipant(222, 0);
    session->OnServerMessage(disqualify);
    ASSERT_NE(nullptr, head->FindBid(222, 0));
    EXPECT_TRUE(head->FindBid(222, 0)->IsDisqualified());
    CServerMessage classify = Event(kCodeClassify, kSaleTender, 2, 0);
    classify.SetParticipant(222, 0);
    session->OnServerMessage(classify);
    EXPECT_FALSE(head->FindBid(222, 0)->IsDisqualified());
    EXPECT_EQ((std::vector<std::string>{"PREGAO12:012 / Lote: 2 - XYZ desclassificado",
                                        "PREGAO12:012 / Lote: 2 - XYZ classificado"}),
              Texts(CRecordingClientSeam::kHistoryLine));
}

TEST_F(DispatchTest, ConvocationOfTheUsersOwnClientNotifies)
{
    CLot* head = Lot(kSaleTender, 2, 0);
    ASSERT_NE(nullptr, head);
    ASSERT_TRUE(head->IsClusterLot());
    CServerMessage start = Event(kCodeConvocationStarted, kSaleTender, 2, 0);
    // 111 is linked to the user's token through the bid on item 1. That link brings the second
    // history line and the notification on top of the start line.
    start.SetParticipant(111, 0);
    session->OnServerMessage(start);
    EXPECT_EQ(kStateConvocation, head->GetState());
    EXPECT_EQ(111, head->GetConvocationLow());
    const auto lines = Texts(CRecordingClientSeam::kHistoryLine);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("PREGAO12:012 / Lote: 2 -  início fase de CONVOCAÇÃO para ABC (5min)", lines[0]);
    EXPECT_EQ("Cliente ABC candidato à LCP123", lines[1]);
    const auto notes = seam.GetCalls(CRecordingClientSeam::kNotification);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(head, notes[0].lot);

    seam.Clear();
    session->OnServerMessage(Event(kCodeConvocationEnded, kSaleTender, 2, 0));
    EXPECT_EQ(kStateNegotiated, head->GetState());
    EXPECT_FALSE(head->HasConvocation());

    // A participant without an entry: nothing shown, only the mark.
    seam.Clear();
    start.SetParticipant(999, 0);
    session->OnServerMessage(start);
    EXPECT_TRUE(Texts(CRecordingClientSeam::kHistoryLine).empty());
    EXPECT_EQ(kStateNegotiated, head->GetState());
}

TEST_F(DispatchTest, EventsForUnknownLotsAreDroppedSilently)
{
    // Unlike free text, which is shown and counted even without a lot, these state events leave no
    // call and no change of serial. The first names a missing lot in a loaded tender, the second a
    // tender in a room that was not chosen.
    const int32_t serial = session->GetLastSerial();
    session->OnServerMessage(Event(kCodeGoingOnce, kSaleTender, 77));
    session->OnServerMessage(Event(kCodeGoingOnce, kOtherRoomTender, 1));
    EXPECT_TRUE(seam.GetCalls().empty());
    EXPECT_EQ(serial, session->GetLastSerial());
}

TEST_F(DispatchTest, RoomListRecordsAreBoundedAndIndexed)
{
    CServerMessage start;
    start.SetType(kRecordTypeRoomListStart);
    const int32_t total = 1234;
    // The start record carries the total to load as four bytes at offset 4. It also empties the
    // table: the three rooms from SetUp are gone before the new ones arrive.
    std::memcpy(start.GetData() + 4, &total, 4);
    session->OnRoomListRecord(start);
    EXPECT_EQ(0, session->CountAvailableRooms());
    EXPECT_EQ(1234, session->GetLoadingTotal());
    CServerMessage room;
    room.SetType(kRecordTypeRoom);
    // Fills bytes 4 to 59; the number then overwrites the first two, leaving 54 name bytes with no
    // zero among them. The stored name must stop at 50 characters.
    std::memset(room.GetData() + 4, 'N', 56); // a name without its terminator
    // 15 is the last number accepted and 16 the first refused, so two records add one room.
    const WORD fifteen = 15, sixteen = 16;
    std::memcpy(room.GetData() + 4, &fifteen, 2);
    session->OnRoomListRecord(room);
    std::memcpy(room.GetData() + 4, &sixteen, 2);
    session->OnRoomListRecord(room);
    EXPECT_EQ(1, session->CountAvailableRooms());
    EXPECT_EQ(50u, strlen(session->GetRoomList()[15].name));
    CServerMessage end;
    end.SetType(kRecordTypeRoomListEnd);
    // The end record answers whether there is a room to choose. With one room it returns true and
    // shows nothing; once the table is cleared it returns false and shows the single message
    // expected below.
    EXPECT_TRUE(session->OnRoomListRecord(end));
    session->ClearRoomTable();
    EXPECT_FALSE(session->OnRoomListRecord(end));
    EXPECT_EQ(std::vector<std::string>{"Nenhum tramvo disponível !"}, Texts(CRecordingClientSeam::kMessageBox));
}

TEST_F(DispatchTest, BulkRecordEdgeCases)
{
    // Removes the tenders loaded by SetUp and makes the rooms anew from the room list, which is
    // still there. Without this the null check below would find the old lot.
    session->GetRooms().DestroyAll();
    session->GetRooms().CreateFromMask(0x0005, session->GetRoomList());
    int32_t count = 0;
    auto records = BuildBulkRecords(scenario, 0x0005, count);
    // 87 bytes: not one whole record.
    session->ApplyBulkRecords(records.data(), 87, count, nullptr, nullptr);
    EXPECT_EQ(nullptr, Lot(kSaleTender, 1));
    // A bid-user record with no bid before it is ignored.
    std::vector<uint8_t> orphan(88, 0);
    // The first byte of a record is its type. No expectation follows this call: it just has to
    // return.
    orphan[0] = 5;
    session->ApplyBulkRecords(orphan.data(), 88, 1, nullptr, nullptr);
    // The whole data, with progress every kBulkStepRecords records and at
    // the end, with the data's own count (not the header's).
    struct Progress
    {
        std::vector<std::pair<int, int>> calls;
        bool go = true;
    } progress;
    // The lambda captures nothing; its state comes in through the void pointer given as the last
    // argument of ApplyBulkRecords.
    const CAuction::BulkProgress record = [](void* c, int done, int total) {
        auto* p = static_cast<Progress*>(c);
        p->calls.emplace_back(done, total);
        return p->go;
    };
    // The count passed is 1 on purpose: the reported total must still be the number of records in
    // the data. There is one report because the scenario's data is shorter than a step; a scenario
    // grown past kBulkStepRecords would add more.
    EXPECT_TRUE(session->ApplyBulkRecords(records.data(), int(records.size()), 1, record, &progress));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{count, count}}), progress.calls);
    ASSERT_NE(nullptr, Lot(kSaleTender, 1));
    const int step = CAuction::kBulkStepRecords;
    // Two and a half steps, so the final report does not fall on a step. With a step of 100 this
    // would be 250 records and reports at 100, 200 and 250.
    const int many = 2 * step + step / 2;
    std::vector<uint8_t> unused(size_t(many) * 88, 0);
    for (size_t i = 0; i < unused.size(); i += 88)
        unused[i] = 4;
    progress.calls.clear();
    EXPECT_TRUE(session->ApplyBulkRecords(unused.data(), int(unused.size()), 1, record, &progress));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{step, many}, {2 * step, many}, {many, many}}), progress.calls);
    // A false answer stops the load at once.
    progress.calls.clear();
    // The callback now answers false at its first report, so the load returns false with one call
    // recorded, though one and a half steps are left.
    progress.go = false;
    EXPECT_FALSE(session->ApplyBulkRecords(unused.data(), int(unused.size()), many, record, &progress));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{step, many}}), progress.calls);
    // The scenario has two clients, 111 and 333, and its data has been applied in full twice by
    // now, in SetUp and above.
    EXPECT_EQ(2, seam.GetClientList().GetCount());
    // The same clients again are not added twice.
    session->ApplyBulkRecords(records.data(), int(records.size()), count, nullptr, nullptr);
    EXPECT_EQ(2, seam.GetClientList().GetCount());
}

} // namespace
