// The frame's commands end to end: a session logged on to the simulated
// server as the auctioneer of the sale tender; for each command a table of
// (lot state, lot, answer to the question or dialog) -> the record the
// server receives, compared byte for byte, or nothing, and the message shown.
// Also the web pages of the operator's site and the convocation question.
#include "tests/client/frame_fixture.h"

#include "auction/base64.h"
#include "auction/bid.h"
#include "auction/lot_state.h"
#include "auction/server_message.h"
#include "auction/tender.h"
#include "client/command_dialog_ids.h"
#include "client/ctl_notifier.h"
#include "framework/clock.h"
#include "hedit/hedit.h"
#include "hedit/hedit_format.h"
#include "tests/client/ribbon_clicks.h"
#include "tests/support/real_input.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace commands_test {

using namespace frame_test;

namespace {

// A table row is built before its lot is looked up, so it holds one of these names and RUN_TABLE
// turns it into a CLot* through LotOf. The head of a cluster is item 0 of lot 2 and kClusterItem
// is item 1 of that lot; both are in the sale tender, and kOtherTender is a lot of the purchase
// tender.
enum Target
{
    kLot1,
    kClusterHead,
    kClusterItem,
    kOtherTender
};

// Everything one command caused, copied out of the recorders by Collect. Because these are copies,
// a test can clear the recorders or run another command and still compare an earlier Outcome.
struct Outcome
{
    std::vector<CServerMessage> records; // what the server received, keep-alives left out
    std::vector<MessageBoxRecorder::Box> boxes;
    std::vector<std::string> dialogs;
};

// Each test gets a frame with a live session. A test selects a lot, puts it in a state, builds the
// record it expects from the model with Expected, gives the command with Run or Collect, and
// compares what reached the server. A derived fixture changes the scenario in AdjustScenario and
// inherits the rest.
class CommandsTest : public ClientFrameFixture
{
protected:
    // Changes to the scenario before the session starts.
    virtual void AdjustScenario() {}

    // The order matters: the base class makes the scenario, AdjustScenario edits it, and only then
    // does ConnectLive start the session that loads it. An edit made after the connection would
    // come after the session had begun. If the connection fails, the fatal assertion in SetUp
    // keeps the test body from running on a frame without lots.
    void SetUp() override
    {
        ClientFrameFixture::SetUp();
        AdjustScenario();
        ASSERT_TRUE(ConnectLive());
        // No hammer was accepted in the last seconds.
        CFrame::SetLastHammerTime(CFrame::HammerClockSeconds() - 10);
    }
    void TearDown() override
    {
        // A test may install an opener that captures its own local variables by reference. Those
        // are gone once the body has returned, so the opener is removed here, before the base
        // class takes the rest down.
        SetShellOpener(nullptr);
        ClientFrameFixture::TearDown();
    }

    // Looks the lot up anew at each call and so needs a session that has loaded its lots. The
    // result is null when the row is not in the list, or for a value outside the enum; RUN_TABLE
    // asserts on that before it touches the lot.
    CLot* LotOf(Target target)
    {
        switch (target)
        {
        case kLot1:
            return LotAt(kSaleTender, 1, 0);
        case kClusterHead:
            return LotAt(kSaleTender, 2, 0);
        case kClusterItem:
            return LotAt(kSaleTender, 2, 1);
        case kOtherTender:
            return LotAt(kPurchaseTender, 1, 0);
        }
        return nullptr;
    }
    // Row gives a negative number for a lot that is not listed, and this becomes a null pointer.
    // Item 0 stands for the lot itself or the head of its cluster, and higher numbers for the
    // items inside the cluster.
    CLot* LotAt(int tender, WORD lot, WORD item)
    {
        const int row = Row(tender, lot, item);
        return row >= 0 ? frame->GetLots()->GetLot(row) : nullptr;
    }
    // Selects the lot's row as a click does.
    CLot* Select(Target target) { return SelectLot(LotOf(target)); }
    // Finds the row from the lot's own six key fields, so the caller need not know where the list
    // has placed it. The lot must not be null and must be in the list. The check at the end proves
    // that the frame followed the list's selection, since the commands act on the frame's selected
    // lot and not on a pointer from the test.
    CLot* SelectLot(CLot* lot)
    {
        const int row = frame->GetLots()->FindRow(lot->GetModality(), lot->GetOfferer(), lot->GetYear(),
                                                  lot->GetTenderNumber(), lot->GetLotNumber(), lot->GetItemNumber());
        frame->GetLots()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_EQ(lot, frame->GetSelectedLot());
        return lot;
    }

    // The record the encoder builds for the lot, before the command's own fields.
    CServerMessage Expected(WORD code, const CLot* lot)
    {
        // Counter and state are read from the lot at the moment of the call. Call this after the
        // lot's state has been set and before the command is given: the server's reply may change
        // the lot, and a record built later would then carry the new state. With a null lot only
        // the room mask, the code and the user token are filled in, as for a free text that is
        // tied to no lot.
        CServerMessage r;
        r.SetRoomMask(frame->roomMask);
        r.SetCode(code);
        r.SetUserToken(kToken);
        if (lot)
        {
            r.SetOfferer(lot->GetOfferer());
            r.SetModality(lot->GetModality());
            r.SetYear(lot->GetYear());
            r.SetTenderNumber(lot->GetTenderNumber());
            r.SetLot(lot->GetLotNumber());
            r.SetItem(lot->GetItemNumber());
            r.SetCounter(lot->GetCounter());
            r.SetState(lot->GetState());
        }
        return r;
    }

    // Gives the command with every question and dialog answered `answer`
    // and collects what the server received up to a closing record.
    Outcome Run(UINT command, int answer)
    {
        // SendMessage returns only when the handler has finished, so by then each question has
        // been answered and each dialog is over. The records are still on their way to the server
        // at that point, which is why Collect has to wait for them.
        return Collect(answer, [&] { frame->SendMessage(WM_COMMAND, command); });
    }
    // The same for a command given by give() (a click on the ribbon).
    Outcome Collect(int answer, const std::function<void()>& give)
    {
        // The recorders are emptied before the answer is set and the command given, so boxes and
        // dialogs of earlier steps cannot be taken for this command's. The same answer serves a
        // message box and a dialog: a row with IDYES answers a question, and one with IDOK
        // confirms a dialog.
        boxes.Clear();
        boxes.SetAnswer([answer](const std::string&, UINT) { return answer; });
        frame->dialogs.clear();
        frame->dialogResult = answer;
        // The number of records the server already holds. Counting from here leaves out the
        // traffic of the connection and of earlier commands, so it must be taken before give()
        // runs.
        const size_t mark = server.Commands().size();
        give();
        boxes.SetAnswer(nullptr);
        Outcome out;
        out.boxes = boxes.Boxes();
        out.dialogs = frame->dialogs;

        // Reading up to a closing record makes an empty result mean something: whatever the
        // command sent would have arrived ahead of that record. Without it, a test for "nothing
        // sent" could pass merely by looking too early.
        out.records = ReceivedSince(mark);
        return out;
    }

    // Turns a whole record into text, so that a failed comparison prints both records and shows
    // the byte that differs. A byte of value 10 becomes "0A ": two digits and a space, which with
    // the terminator fill the four characters of b.
    static std::string Hex(const CServerMessage& m)
    {
        std::string s;
        char b[4];
        for (size_t i = 0; i < CServerMessage::kSize; ++i)
        {
            std::snprintf(b, sizeof(b), "%02X ", m.GetData()[i]);
            s += b;
        }
        return s;
    }
    static void ExpectRecords(const std::vector<CServerMessage>& expected, const Outcome& out)
    {
        // The sizes are checked with a fatal assertion so that the loop below cannot index past
        // the received records. It leaves only this function; the calling test goes on after it.
        ASSERT_EQ(expected.size(), out.records.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(Hex(expected[i]), Hex(out.records[i])) << "record " << i;
    }
};

// One row of a command table.
struct Case
{
    // Shown by SCOPED_TRACE with each failure, and so the quickest way to find the row of a table
    // that failed.
    const char* what;
    Target target;
    WORD state;
    int answer;                                // to the question or the dialog
    WORD code;                                 // record expected, 0: none
    // May be null when the record has no fields beyond those Expected fills in. It runs after
    // Expected, so it can also overwrite one of them.
    std::function<void(CServerMessage&)> fill; // the command's own fields
    // Null leaves the messages unchecked; it does not claim that none came up. The rows that
    // answer No to a question, for example, often have null here although the question was shown.
    const char* box;                           // message expected (the last one), or null
    // Rows may leave this member out: it is then an empty std::function, which tests as false and
    // is skipped. What it changes in the lot stays changed for the later rows of the same test,
    // because the session is not reloaded between rows.
    std::function<void(CLot*)> prepare;        // extra model state, or null
};

} // namespace

// Runs the table of one command.
#define RUN_TABLE(command, cases)                                                                     \
    for (const Case& c : cases)                                                                       \
    {                                                                                                 \
        SCOPED_TRACE(c.what);                                                                         \
        CLot* lot = LotOf(c.target);                                                                  \
        ASSERT_NE(nullptr, lot);                                                                      \
        lot->SetStateAll(c.state);                                                                    \
        if (c.prepare)                                                                                \
            c.prepare(lot);                                                                           \
        Select(c.target);                                                                             \
        lot->SetStateAll(c.state);                                                                    \
        CFrame::SetLastHammerTime(CFrame::HammerClockSeconds() - 10);                                 \
        CServerMessage expected = Expected(c.code, lot);                                              \
        if (c.fill)                                                                                   \
            c.fill(expected);                                                                         \
        const Outcome out = Run(command, c.answer);                                                   \
        if (c.code)                                                                                   \
            ExpectRecords({expected}, out);                                                           \
        else                                                                                          \
            EXPECT_TRUE(out.records.empty()) << out.records.size() << " records, first code "         \
                                             << (out.records.empty() ? 0 : out.records[0].GetCode()); \
        if (c.box)                                                                                    \
        {                                                                                             \
            ASSERT_FALSE(out.boxes.empty());                                                          \
            EXPECT_EQ(c.box, out.boxes.back().text);                                                  \
        }                                                                                             \
    }

TEST_F(CommandsTest, Hammer)
{
    // The order of the two cluster rows with a minimum variation matters. The No row sets the
    // variation on item 2 through its last member, and the Yes row after it has none and relies on
    // the variation still being there. A lot on its way to withdrawal is not hammered at all: Yes
    // sends the record that restarts the count, while No and a closed box send nothing.
    const Case cases[] = {
        {"open lot: hammered at once, no timed closing", kLot1, kStateNegotiating, IDYES, kCodeHammer, nullptr,
         nullptr},
        {"going once: the timed-closing dialog's seconds", kLot1, kStateGoingOnce, IDOK, kCodeHammer,
         [](CServerMessage& r) { r.SetValue(30.0); }, nullptr, nullptr},
        {"going once, dialog cancelled", kLot1, kStateGoingOnce, IDCANCEL, 0, nullptr, nullptr},
        {"withdrawing, Yes: the count restarts", kLot1, kStateOnceToWithdraw, IDYES, kCodeRestartCount, nullptr,
         "Este lote está sendo RETIRADO\r\nDeseja reiniciar fechamento?"},
        {"withdrawing, No", kLot1, kStateTwiceToWithdraw, IDNO, 0, nullptr, nullptr},
        {"withdrawing, a box closed otherwise", kLot1, kStateOnceToWithdraw, IDCANCEL, 0, nullptr, nullptr},
        {"not open", kLot1, kStateNotReleased, IDOK, 0, nullptr, "Situação do lote não permite martelar"},
        {"cluster with an item under a minimum variation, No", kClusterHead, kStateNegotiating, IDNO, 0, nullptr,
         "ATENÇÃO! OPERAÇÃO FORA DO PADRÃO!\r\n\r\nMartela lote com item 2 tendo variação mínima ?",
         [](CLot* head) { head->GetItem(2)->SetMinimumVariation(1.0); }},
        {"cluster with an item under a minimum variation, Yes", kClusterHead, kStateNegotiating, IDYES, kCodeHammer,
         nullptr, "ATENÇÃO! OPERAÇÃO FORA DO PADRÃO!\r\n\r\nMartela lote com item 2 tendo variação mínima ?"},
        {"item of a cluster: only a beep", kClusterItem, kStateNegotiating, IDYES, 0, nullptr, nullptr},
        {"another auctioneer's tender: disabled", kOtherTender, kStateNegotiating, IDYES, 0, nullptr, nullptr},
    };
    // The seconds the timed-closing dialog returns. They reach the record as the value 30.0 in the
    // row for a lot going once; an open lot is hammered without that dialog, so its record keeps
    // the value untouched.
    frame->autocountSeconds = 30;
    // RUN_TABLE sets the lot's state both before and after the selection, so that the record is
    // built from the state the row names. It also moves the last hammer 10 seconds back for each
    // row; otherwise a row that follows an accepted hammer would be refused for coming too soon.
    // Its fatal assertions end the whole test, not just the row.
    RUN_TABLE(ID_HAMMER, cases);
}

TEST_F(CommandsTest, HammerAsksOnATieAndKeepsTheInterval)
{
    CLot* lot = Select(kLot1);
    lot->SetStateAll(kStateNegotiating);
    // Both bids at 120: a tie.
    for (int i = 0; i < lot->GetBidCount(); ++i)
        lot->GetBid(i)->SetValue(120);
    // Answering No leaves the reference time alone as well: the Yes below follows at once and is
    // accepted, which it would not be if the declined attempt had counted as a hammer.
    Outcome out = Run(ID_HAMMER, IDNO);
    EXPECT_TRUE(out.records.empty());
    ASSERT_EQ(1u, out.boxes.size());
    EXPECT_EQ("Martelar lote com empate ?", out.boxes[0].text);

    // Set again before each attempt, so that the command meets an open lot whatever has happened
    // to it in the meantime.
    lot->SetStateAll(kStateNegotiating);
    out = Run(ID_HAMMER, IDYES);
    ASSERT_EQ(1u, out.records.size());
    EXPECT_EQ(kCodeHammer, out.records[0].GetCode());

    // A second hammer (or a withdrawal) within 4 seconds is refused, and the
    // refusal does not move the reference time.
    const int64_t accepted = CFrame::GetLastHammerTime();
    // The server answers an accepted hammer by making the lot negotiated. Without this line the
    // next command could be refused for the lot's state, with another message, and would say
    // nothing about the interval.
    lot->SetStateAll(kStateNegotiating);
    out = Run(ID_HAMMER, IDYES);
    EXPECT_TRUE(out.records.empty());
    EXPECT_EQ("Martelada consecutiva em menos de 3 segundos", out.boxes.back().text);
    EXPECT_EQ(kProductName, out.boxes.back().caption) << "titled with the program's name";
    out = Run(ID_WITHDRAW, IDYES);
    EXPECT_TRUE(out.records.empty());
    EXPECT_EQ("Martelada consecutiva em menos de 3 segundos", out.boxes.back().text);
    EXPECT_EQ(accepted, CFrame::GetLastHammerTime());
}

// A clock the test moves: the system's time set back or forward (the wall
// clock) and the time that passed (the steady clock), each on its own.
class CSettableClock : public CClock
{
public:
    // The clock starts from the real time and then stands still; it moves only when the test adds
    // to a member. The steady part starts on a full second, for instance 12345678 ms becomes
    // 12345000. The members are atomic so that another thread can read the time while the test
    // moves it.
    int64_t SteadyMilliseconds() override { return m_steadyMs.load(); }
    int64_t SecondsSince1970() override { return m_wall.load(); }
    // On a whole second, so that the steps below fall where they say.
    std::atomic<int64_t> m_steadyMs{CClock().SteadyMilliseconds() / 1000 * 1000};
    std::atomic<int64_t> m_wall{CClock().SecondsSince1970()};
};

TEST_F(CommandsTest, TheIntervalBetweenHammersIsTheTimeThatPassedWhateverTheSystemsTime)
{
    CSettableClock clock;
    // Puts the clock in place for as long as this object lives. It is declared after the clock and
    // so destroyed before it, which means that the program's clock is back in place before the
    // settable one disappears.
    CClock::Scope use(&clock);
    CLot* lot = Select(kLot1);
    struct Step
    {
        const char* what;
        int64_t wallSeconds, passedMs; // the clocks moved before the hammer
        bool accepted;
    };
    // In steady time the hammers fall at 0, 5, 6, 7, 9, 9, 12.9 and 13 seconds. Accepted are those
    // at 0, 5, 9 and 13, each at least 4 seconds after the last accepted one. The hammer at 7 is
    // only 2 seconds after the one at 5, although the system's time has jumped a day ahead. The
    // steps add up, so changing one shifts all those after it.
    const Step steps[] = {
        {"the first on this clock", 0, 0, true},
        {"the system's time set back an hour, 5 s later", -3600, 5000, true},
        {"set back again, 1 s later", -3600, 1000, false},
        {"set forward a day, 1 s later", 86400, 1000, false},
        {"4 s after the last accepted", 0, 2000, true},
        {"forward and back again at once", 3600, 0, false},
        {"back a minute, 3.9 s after", -60, 3900, false},
        {"4 s after", 0, 100, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // The two clocks are moved separately, and the wall clock does not advance with the time
        // that passed. A rule that looked at the wall clock would refuse the second step, where an
        // hour is taken off, and accept the fourth, where a day is added.
        clock.m_wall += step.wallSeconds;
        clock.m_steadyMs += step.passedMs;
        // An accepted hammer closes the lot on the server, so it is opened again for each step;
        // the interval is then the only thing left that can refuse the command.
        lot->SetStateAll(kStateNegotiating);
        const Outcome out = Run(ID_HAMMER, IDYES);
        if (step.accepted)
        {
            ASSERT_EQ(1u, out.records.size());
            EXPECT_EQ(kCodeHammer, out.records[0].GetCode());
        }
        else
        {
            EXPECT_TRUE(out.records.empty());
            // Fatal, because back() on an empty vector is undefined; the lines below need at least
            // one box.
            ASSERT_FALSE(out.boxes.empty());
            EXPECT_EQ("Martelada consecutiva em menos de 3 segundos", out.boxes.back().text);
        }
    }
}

TEST_F(CommandsTest, Withdraw)
{
    // The mirror image of the hammer table. A lot on its way to being sold is not withdrawn
    // directly: Yes only restarts the count, with the same code the hammer uses on a lot being
    // withdrawn, and the withdrawal itself would need a further command.
    const Case cases[] = {
        {"open lot", kLot1, kStateNegotiating, IDYES, kCodeWithdrawLot, nullptr, nullptr},
        {"going, Yes: the count restarts", kLot1, kStateGoingTwice, IDYES, kCodeRestartCount, nullptr,
         "Este lote está em FECHAMENTO\r\nDeseja reiniciar fechamento para retirar ?"},
        {"going, No", kLot1, kStateGoingOnce, IDNO, 0, nullptr, nullptr},
        {"going, a box closed otherwise", kLot1, kStateGoingOnce, IDCANCEL, 0, nullptr, nullptr},
        {"not open", kLot1, kStateNegotiated, IDOK, 0, nullptr, "Lote não aberto"},
        {"item of a cluster", kClusterItem, kStateNegotiating, IDYES, 0, nullptr, nullptr},
    };
    RUN_TABLE(ID_WITHDRAW, cases);
}

TEST_F(CommandsTest, OpenAndReopen)
{
    // A withdrawn lot is opened with the same code as one opened for the first time; only the
    // question differs. A lot in its defence period gets a code of its own. The row for that
    // period sets a defence time of 600 on lot 1 and no later row takes it off, so a new row that
    // expects the plain question on this lot belongs above it.
    const Case cases[] = {
        {"not released, Yes", kLot1, kStateNotReleased, IDYES, kCodeOpened, nullptr, "Abrir lote"},
        {"not released, No", kLot1, kStateNotReleased, IDNO, 0, nullptr, "Abrir lote"},
        {"withdrawn, Yes: reopened", kLot1, kStateWithdrawn, IDYES, kCodeOpened, nullptr, "Reabertura do lote"},
        {"withdrawn, No", kLot1, kStateWithdrawn, IDNO, 0, nullptr, nullptr},
        {"withdrawn, a box closed otherwise", kLot1, kStateWithdrawn, IDCANCEL, 0, nullptr, nullptr},
        {"in its defence period, Yes", kLot1, kStateNotReleased, IDYES, kCodeReopenLot, nullptr,
         "ATENÇÃO: LOTE ESTÁ EM PERÍODO DE DEFESA\r\nDeseja abrir lote assim mesmo ?",
         [](CLot* lot) { lot->SetDefenceTime(600); }},
        {"open already", kLot1, kStateNegotiating, IDYES, 0, nullptr, "Lote não pode ser aberto"},
        {"cluster head", kClusterHead, kStateNotReleased, IDYES, kCodeOpened, nullptr, "Abrir lote"},
        {"item of a cluster", kClusterItem, kStateNotReleased, IDYES, 0, nullptr, nullptr},
        {"another auctioneer's tender", kOtherTender, kStateNotReleased, IDYES, 0, nullptr, nullptr},
    };
    RUN_TABLE(ID_OPEN_LOT, cases);
}

TEST_F(CommandsTest, CancelRandomClosingAndExtension)
{
    // The state is checked before the box for a lot is answered, but an item of a cluster gets
    // nothing at all: cancelling, like hammering, goes through the head of the cluster.
    const Case cancel[] = {
        {"Yes", kLot1, kStateNegotiating, IDYES, kCodeCancelled, nullptr,
         "ATENÇÃO - OPERAÇÃO IRREVERSÍVEL !\r\nConfirma Cancelamento de Lote ?"},
        {"No", kLot1, kStateNegotiating, IDNO, 0, nullptr, nullptr},
        {"a box closed otherwise", kLot1, kStateNegotiating, IDCANCEL, 0, nullptr, nullptr},
        {"item of a cluster", kClusterItem, kStateNegotiating, IDYES, 0, nullptr, nullptr},
    };
    RUN_TABLE(ID_CANCEL_LOT, cancel);

    // The scenario's tenders have no random-closing option.
    const Case random[] = {
        {"not open", kLot1, kStateNotReleased, IDYES, 0, nullptr, "Lote não aberto"},
        {"no option in the tender", kLot1, kStateNegotiating, IDYES, 0, nullptr,
         "Edital não prevê fechamento aleatório"},
        {"item of a cluster", kClusterItem, kStateNegotiating, IDYES, 0, nullptr, nullptr},
    };
    RUN_TABLE(ID_RANDOM_CLOSING, random);

    // The extension can start only on a lot that is already negotiated. A lot still open is
    // refused with a message instead of a question, so the Yes of that row is not used.
    const Case start[] = {
        {"negotiated, Yes", kLot1, kStateNegotiated, IDYES, kCodeExtensionStarted, nullptr,
         "Confirma início da prorrogação ?"},
        {"negotiated, No", kLot1, kStateNegotiated, IDNO, 0, nullptr, nullptr},
        {"negotiated, a box closed otherwise", kLot1, kStateNegotiated, IDCANCEL, 0, nullptr, nullptr},
        {"not closed", kLot1, kStateNegotiating, IDYES, 0, nullptr, "Lote ainda não foi fechado."},
    };
    RUN_TABLE(ID_START_EXTENSION, start);

    // The choice the dialog reports for the end of an extension. A deal is sent as the value 1.0;
    // the table further down sets this to false and expects the same code with the value left as
    // Expected made it.
    frame->negotiated = true;
    const Case endDeal[] = {
        {"deal", kLot1, kStateExtension, IDOK, kCodeExtensionEnded, [](CServerMessage& r) { r.SetValue(1.0); },
         nullptr},
        {"dialog cancelled", kLot1, kStateExtension, IDCANCEL, 0, nullptr, nullptr},
        {"not in extension", kLot1, kStateNegotiated, IDOK, 0, nullptr, "Lote não está em prorrogação."},
    };
    RUN_TABLE(ID_END_EXTENSION, endDeal);
    frame->negotiated = false;
    const Case endNoDeal[] = {
        {"no deal", kLot1, kStateExtension, IDOK, kCodeExtensionEnded, nullptr, nullptr},
    };
    RUN_TABLE(ID_END_EXTENSION, endNoDeal);
}

TEST_F(CommandsTest, MinimumVariation)
{
    frame->variation = 2.5;
    // Variation belongs to single items, so the cluster rules are the reverse of the hammer's: an
    // item accepts the command, and the head is refused with a request to move to the item. The
    // 2.5 set above must come back as the record's value, both for a simple lot and for an item of
    // a cluster.
    const Case variation[] = {
        {"open lot with a best bid", kLot1, kStateNegotiating, IDOK, kCodeMinimumVariation,
         [](CServerMessage& r) { r.SetValue(2.5); }, nullptr},
        {"dialog cancelled", kLot1, kStateNegotiating, IDCANCEL, 0, nullptr, nullptr},
        {"item of a cluster", kClusterItem, kStateGoingOnce, IDOK, kCodeMinimumVariation,
         [](CServerMessage& r) { r.SetValue(2.5); }, nullptr},
        {"cluster head", kClusterHead, kStateNegotiating, IDOK, 0, nullptr,
         "Posicione sobre o item que deseja definir variação!"},
        {"not negotiating", kLot1, kStateCancelled, IDOK, 0, nullptr, "Lote não está em negociação!"},
    };
    RUN_TABLE(ID_MINIMUM_VARIATION, variation);
}

TEST_F(CommandsTest, Unlock)
{
    // The participant's number is kept in two halves, low and high, and both go into the record
    // through SetParticipant.
    frame->unlockLow = 111;
    frame->unlockHigh = 0;
    // The last row puts a minimum variation on lot 1 and leaves it there. With it the command is
    // refused before a record is made, so rows that expect an unlock on this lot have to stay
    // above it.
    const Case unlock[] = {
        {"open lot", kLot1, kStateNegotiating, IDOK, kCodeUnlockBid,
         [](CServerMessage& r) { r.SetParticipant(111, 0); }, nullptr},
        {"dialog cancelled", kLot1, kStateNegotiating, IDCANCEL, 0, nullptr, nullptr},
        {"cluster head", kClusterHead, kStateNegotiating, IDOK, 0, nullptr,
         "Posicione sobre o item que deseja destravar!"},
        {"not negotiating", kLot1, kStateNegotiated, IDOK, 0, nullptr, "Lote não está em negociação!"},
        {"with a minimum variation", kLot1, kStateNegotiating, IDOK, 0, nullptr,
         "Remova a \"Variação Mínima\" antes de permitir correção !", [](CLot* lot) { lot->SetMinimumVariation(1.0); }},
    };
    RUN_TABLE(ID_UNLOCK_BID, unlock);
}

TEST_F(CommandsTest, BidMessageAndPublishNames)
{
    // Percentages travel as whole hundredths: 12.5 becomes 1250 in the first amount and 3.25
    // becomes 325 in the second. The value itself is sent as a floating-point number.
    frame->bid.value = 1234.5;
    frame->bid.icmsPercent = 12.5;
    frame->bid.reductionPercent = 3.25;
    frame->bid.clientLow = 111;
    frame->bid.clientHigh = 0;
    // Only IDOK sends a bid; IDNO is treated like a cancelled dialog. Unlike the auctioneer's
    // commands, a bid also works on a tender this user does not auction. In a cluster it is made
    // on an item, never on the head.
    const Case bid[] = {
        {"OK", kLot1, kStateNegotiating, IDOK, kCodeBid,
         [](CServerMessage& r) {
             r.SetValue(1234.5);
             r.SetAmount1(1250);
             r.SetAmount2(325);
             r.SetParticipant(111, 0);
         },
         nullptr},
        {"cancelled", kLot1, kStateNegotiating, IDCANCEL, 0, nullptr, nullptr},
        {"any other end of the dialog", kLot1, kStateNegotiating, IDNO, 0, nullptr, nullptr},
        {"another auctioneer's tender: bids are anyone's", kOtherTender, kStateNegotiating, IDOK, kCodeBid,
         [](CServerMessage& r) {
             r.SetValue(1234.5);
             r.SetAmount1(1250);
             r.SetAmount2(325);
             r.SetParticipant(111, 0);
         },
         nullptr},
        {"cluster head", kClusterHead, kStateNegotiating, IDOK, 0, nullptr,
         "Posicione sobre o item que deseja efetuar lance!"},
    };
    RUN_TABLE(ID_LOT_BID, bid);

    // The free text: two records, with or without the lot.
    CLot* lot = Select(kLot1);
    // The table above ended on the head of the cluster, so lot 1 is selected again and its state
    // set before the expected records are built from it.
    lot->SetStateAll(kStateNegotiating);
    frame->messageText = "Atenção participantes: o lote 1 fecha em 5 minutos";
    frame->messageToLot = true;
    CServerMessage first = Expected(kCodeTextFirst, lot), second = Expected(kCodeTextSecond, lot);
    // The text has 50 characters, one byte each in a single-byte code page, and is split over two
    // records. The first carries 26 of them; the second carries the other 24 and the terminator,
    // which makes the 25 given below.
    first.SetText("Atenção participantes: o lote 1 fecha em 5 minutos", 26);
    second.SetText("Atenção participantes: o lote 1 fecha em 5 minutos" + 26, 25);
    Outcome out = Run(ID_SEND_MESSAGE, IDOK);
    // Tells that the dialog was opened knowing that a lot was selected, which is what lets the
    // user tie the message to it.
    EXPECT_TRUE(frame->messageLotSelected);
    ExpectRecords({first, second}, out);
    frame->messageToLot = false;
    frame->messageText = "Bom dia";
    first = Expected(kCodeTextFirst, nullptr);
    second = Expected(kCodeTextSecond, nullptr);
    // Here the whole text fits in the first record, yet the second one is still sent. Built
    // without a lot, it has no counter or state to cover, so it needs no empty text set on it.
    first.SetText("Bom dia");
    out = Run(ID_SEND_MESSAGE, IDOK);
    ExpectRecords({first, second}, out);
    EXPECT_TRUE(Run(ID_SEND_MESSAGE, IDCANCEL).records.empty());

    // End of the bidding phase: the tender's lots still running and its name.
    frame->finish.publishNames = true;
    frame->finish.endSession = false;
    CServerMessage publish = Expected(kCodePublishNames, lot);
    publish.SetAmount1(1);
    out = Run(ID_PUBLISH_NAMES, IDOK);
    ExpectRecords({publish}, out);
    EXPECT_EQ("12 / 2026", frame->finishTenderText);
    EXPECT_EQ(lot->GetTender()->GetLots().CountOpenLots(), frame->finishOpenLots);
    frame->finish.publishNames = false;
    frame->finish.endSession = true;
    publish.SetAmount1(0);
    publish.SetAmount2(1);
    // The record was first built before the previous command. Counter and state are read from the
    // lot again, in case they have changed since then.
    publish.SetCounter(lot->GetCounter());
    publish.SetState(lot->GetState());
    ExpectRecords({publish}, Run(ID_PUBLISH_NAMES, IDOK));
    EXPECT_TRUE(Run(ID_PUBLISH_NAMES, IDCANCEL).records.empty());
}

TEST_F(CommandsTest, MenuCarriesTheCommandsAndTheUpdateRuleEnablesThem)
{
    // The menu items carry the commands; the update rule enables the
    // auctioneer's only on a lot of a tender this user auctions.
    auto state = [&](UINT id) {
        // Asks through the same route by which a menu or a button learns whether it is enabled.
        // The frame's handler writes its decision into this object and the command itself does not
        // run.
        CStateCmdUI ui;
        ui.m_nID = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.enabled;
    };
    // CommandsWithoutLotsTest at the end goes through the same eleven commands. A new command for
    // the auctioneer belongs in both lists.
    const UINT auctioneer[] = {ID_HAMMER,         ID_WITHDRAW,        ID_OPEN_LOT,          ID_CANCEL_LOT,
                               ID_SEND_MESSAGE,   ID_UNLOCK_BID,      ID_MINIMUM_VARIATION, ID_PUBLISH_NAMES,
                               ID_RANDOM_CLOSING, ID_START_EXTENSION, ID_END_EXTENSION};
    Select(kLot1);
    for (UINT id : auctioneer)
        EXPECT_TRUE(state(id)) << id;
    Select(kOtherTender);
    for (UINT id : auctioneer)
        EXPECT_FALSE(state(id)) << id;
    // The other tender's lot is still selected at this point, so this also shows that the
    // participant's commands do not depend on who auctions the tender.
    for (UINT id : {ID_LOT_BID, ID_LOT_DETAIL, ID_PRESENT_DEFENCE, ID_CONNECT, ID_CONFIGURE})
        EXPECT_TRUE(state(id)) << id;

    // A command chosen from the frame's menu arrives as the menu sends it.
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    // The menu is loaded from the running module, so the test program must have the frame's
    // resources linked in.
    ASSERT_NE(nullptr, menu);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID;
    // With FALSE the item is looked up by command identifier, submenus included, and the call
    // fails if no item has it. The result therefore proves that the menu carries the command; the
    // returned data is not used.
    EXPECT_TRUE(::GetMenuItemInfoA(menu, ID_HAMMER, FALSE, &info));
    EXPECT_TRUE(::GetMenuItemInfoA(menu, ID_LOT_BID, FALSE, &info));
    ::DestroyMenu(menu);
}

// Real clicks on the ribbon: "Efetuar\nLance" with a lot selected opens the
// bid dialog; the auctioneer's buttons follow the update rule, and a
// disabled one sends nothing to the server, where the enabled one hammers.
TEST_F(CommandsTest, RibbonClicksFollowTheCommandStates)
{
    using namespace ribbon_clicks;
    // Wide enough for the groups to show their buttons on the ribbon itself. The test after this
    // one narrows the frame to 250 to get the opposite.
    frame->SetWindowPos(nullptr, 0, 0, 1100, 650, SWP_NOZORDER);
    CLot* lot = Select(kLot1);
    lot->SetStateAll(kStateNegotiating);
    // The dialog is cancelled: its name in the list proves that the click ran the command, and no
    // bid is sent that could change the lot for the later steps.
    Outcome out = Collect(IDCANCEL, [&] { EXPECT_TRUE(ClickCommand(*frame, kParticipantPage, ID_LOT_BID)); });
    EXPECT_EQ(std::vector<std::string>{"bid"}, out.dialogs);
    EXPECT_TRUE(out.records.empty());

    auto hammerButton = [&] {
        // Buttons normally take their state when the program is idle. Sending the update message
        // here brings them up to date at once, after a new selection, and the button is then
        // looked up afresh on the page.
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        return FindShownButton(frame->GetRibbon(), ID_HAMMER);
    };
    Select(kOtherTender);
    ASSERT_TRUE(ShowPage(frame->GetRibbon(), kAuctioneerPage));
    ASSERT_NE(nullptr, hammerButton());
    EXPECT_TRUE(hammerButton()->IsDisabled());
    // The click really lands on the button, as the inner check shows; what must be missing is any
    // effect. The answer would be Yes, so a question, had one come up, could not have held back a
    // record.
    out = Collect(IDYES, [&] { EXPECT_TRUE(ClickCommand(*frame, kAuctioneerPage, ID_HAMMER)); });
    EXPECT_TRUE(out.records.empty()) << out.records.size() << " records, first code "
                                     << (out.records.empty() ? 0 : out.records[0].GetCode());
    EXPECT_TRUE(out.boxes.empty());
    EXPECT_TRUE(out.dialogs.empty());

    Select(kLot1);
    lot->SetStateAll(kStateNegotiating);
    CFrame::SetLastHammerTime(CFrame::HammerClockSeconds() - 10);
    EXPECT_FALSE(hammerButton()->IsDisabled());
    // Built before the click, while the lot is still in the state the hammer is sent with; the
    // server's reply then changes it.
    const CServerMessage hammer = Expected(kCodeHammer, lot);
    out = Collect(IDYES, [&] { EXPECT_TRUE(ClickCommand(*frame, kAuctioneerPage, ID_HAMMER)); });
    ExpectRecords({hammer}, out);
}

// A frame narrowed until the "Pregoeiro" groups collapse: a real click on
// a collapsed group opens its popup, and a button clicked there runs its
// command.
TEST_F(CommandsTest, ACollapsedGroupsPopupRunsItsCommands)
{
    using namespace ribbon_clicks;
    CDXRibbon& ribbon = frame->GetRibbon();
    // An open lot of the tender this user auctions, so that the message button in the popup is
    // enabled and the click on it has an effect.
    Select(kLot1)->SetStateAll(kStateNegotiating);
    frame->SetWindowPos(nullptr, 0, 0, 250, 600, SWP_NOZORDER);
    // The clicks are real mouse input, which goes to whatever window is on top at that place on
    // the screen.
    frame->SetForegroundWindow();
    ASSERT_TRUE(ShowPage(ribbon, kAuctioneerPage));
    ASSERT_EQ(4, ribbon.GetGroupButtonCount());
    CRect rcFrame, rcRibbon;
    frame->GetWindowRect(&rcFrame);
    ribbon.GetClientRect(&rcRibbon);
    for (int g = 0; g < ribbon.GetGroupButtonCount(); ++g)
        EXPECT_TRUE(ribbon.GetGroupButton(g)->IsCollapsed())
            << g << ": frame " << rcFrame.Width() << ", ribbon " << rcRibbon.Width() << ", fitted "
            << ribbon.GetFittedWidth() << " at level " << ribbon.GetFittedLevel() << ", lowest "
            << ribbon.GetLowestLevel();
    // The button must not be found on the ribbon itself. This makes sure that the one found
    // further down belongs to the popup, and that the click goes through the collapsed group.
    EXPECT_EQ(nullptr, FindShownButton(ribbon, ID_SEND_MESSAGE));

    ClickAt(ribbon, ribbon.GetGroupButton(0)->GetRect());
    CExtRibbonPopupMenuWnd* pPopup = ribbon.GetCollapsedGroupPopup();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_TRUE(::IsWindow(pPopup->GetSafeHwnd()));
    EXPECT_TRUE(pPopup->IsWindowVisible());
    CExtBarButton* pMessage = FindShownButton(pPopup->GetPage(), ID_SEND_MESSAGE);
    ASSERT_NE(nullptr, pMessage);
    // The command is given by a click and not through Collect, so the list of dialogs and the
    // answer have to be prepared by hand.
    frame->dialogs.clear();
    frame->dialogResult = IDCANCEL;
    ClickAt(pPopup->GetPage(), pMessage->GetRect());
    EXPECT_EQ(std::vector<std::string>{"message"}, frame->dialogs);
    // The popup may close by destroying its window or by hiding it; either way is accepted, as
    // long as it is no longer on the screen after the button was used.
    EXPECT_FALSE(::IsWindow(pPopup->GetSafeHwnd()) && pPopup->IsWindowVisible());
}

TEST_F(CommandsTest, RealDialogsCarryWhatTheUserChoseIntoTheRecords)
{
    RegisterHEditClasses(); // as the program does at start-up
    // From here on the frame opens the dialogs themselves instead of returning the prepared
    // results, so the values in the records come from the controls of each dialog.
    frame->realDialogs = true;
    CLot* lot = Select(kLot1);
    // Sends the dialog the same notification that the button sends when it is pressed. It reaches
    // the handler without depending on focus or on the position of the mouse.
    auto click = [](HWND dialog, int id) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dialog, id)));
    };
    auto command = [&](UINT id, const std::function<void(HWND)>& act) {
        // Like Collect, but for dialogs that are really open. The first function given to
        // DriveModal gives the command and stays in it until the dialog closes; the second is
        // handed the open dialog, and its true says that it has nothing more to do. The boxes are
        // copied before they are cleared for the next command.
        const size_t mark = server.Commands().size();
        DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, id)); },
                   [&](HWND dialog) {
                       act(dialog);
                       return true;
                   });
        Outcome out;
        out.records = ReceivedSince(mark);
        out.boxes = boxes.Boxes();
        boxes.Clear();
        return out;
    };

    // The bid dialog: the user's client on the lot, the typed total.
    lot->SetStateAll(kStateNegotiating);
    // With totals shown, the amount typed is the total and goes into the record as it stands: 125
    // in the field, 125 in the record. The client is not chosen here; the dialog starts on 111 by
    // itself.
    lot->SetShowTotals(true);
    CServerMessage bid = Expected(kCodeBid, lot);
    bid.SetValue(125.0);
    bid.SetParticipant(111, 0);
    ExpectRecords({bid}, command(ID_LOT_BID, [&](HWND dialog) {
                      // The field takes the address of a double, so the variable has to live until
                      // the message has been handled. SendDlgItemMessage waits for that before it
                      // returns.
                      double value = 125.0;
                      ::SendDlgItemMessageA(dialog, IDC_BID_VALUE, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&value));
                      click(dialog, IDOK);
                  }));
    // Cancelled: nothing.
    EXPECT_TRUE(command(ID_LOT_BID, [&](HWND dialog) { click(dialog, IDCANCEL); }).records.empty());

    // The timed closing of a lot going once, with its default seconds.
    lot->SetStateAll(kStateGoingOnce);
    // Puts the last hammer far enough back that the interval rule cannot refuse this one before
    // the dialog opens.
    CFrame::SetLastHammerTime(CFrame::HammerClockSeconds() - 10);
    CServerMessage hammer = Expected(kCodeHammer, lot);
    // The dialog is confirmed without touching it, so the 15 seconds are the ones it offers on its
    // own.
    hammer.SetValue(15.0);
    ExpectRecords({hammer}, command(ID_HAMMER, [&](HWND dialog) { click(dialog, IDOK); }));
    // The server answers the hammer with the lot negotiated; once that has
    // arrived it cannot change the lot under the next expectation.
    EXPECT_TRUE(Pump([&] { return lot->GetState() == kStateNegotiated; }));

    // The end of an extension without a deal.
    lot->SetStateAll(kStateExtension);
    // No value is added: the end of an extension without a deal is told apart from one with a deal
    // only by the missing 1.0.
    const CServerMessage noDeal = Expected(kCodeExtensionEnded, lot);
    ExpectRecords({noDeal}, command(ID_END_EXTENSION, [&](HWND dialog) {
                      ::SendDlgItemMessageA(dialog, IDC_PROROGATION_NO_DEAL, BM_CLICK, 0, 0);
                      click(dialog, IDOK);
                  }));

    // The free text, tied to the selected lot.
    lot->SetStateAll(kStateNegotiating);
    CServerMessage first = Expected(kCodeTextFirst, lot), second = Expected(kCodeTextSecond, lot);
    first.SetText("Lote 1 em disputa");
    second.SetText(""); // the text field covers the counter and the state
    ExpectRecords({first, second}, command(ID_SEND_MESSAGE, [&](HWND dialog) {
                      ::SetDlgItemTextA(dialog, IDC_MESSAGE_TEXT, "Lote 1 em disputa");
                      click(dialog, IDOK);
                  }));
}

// An amount pasted with a real Ctrl+V into the bid dialog's value field: in
// the other regional layout it is refused and the field keeps what it
// held; in the field's own layout it is sent whole.
TEST_F(CommandsTest, APastedBidIsSentWholeOrNotAtAll)
{
    RegisterHEditClasses(); // as the program does at start-up
    frame->realDialogs = true;
    CLot* lot = Select(kLot1);
    lot->SetStateAll(kStateNegotiating);
    lot->SetShowTotals(true);
    const HEditLocale& locale = HEditGetLocale();
    // If both separators were the same, the two texts below would be equal and the test could not
    // tell a refused paste from an accepted one.
    ASSERT_NE(locale.decimalSep, locale.thousandSep);
    // With a comma for decimals and a point for thousands, the first text is "1.234,56" and the
    // second "1,234.56". Taking the separators from the field's own settings lets the test run
    // under any regional layout that has two different ones.
    const std::string own = std::string("1") + locale.thousandSep + "234" + locale.decimalSep + "56";
    const std::string other = std::string("1") + locale.decimalSep + "234" + locale.thousandSep + "56";
    auto setClipboard = [](HWND owner, const std::string& text) {
        ASSERT_TRUE(::OpenClipboard(owner));
        ::EmptyClipboard();
        // The clipboard needs movable memory, and text in the CF_TEXT format must end in a zero,
        // hence the extra byte. After SetClipboardData the memory belongs to the system, so it is
        // not freed here.
        HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(::GlobalLock(mem), text.c_str(), text.size() + 1);
        ::GlobalUnlock(mem);
        ::SetClipboardData(CF_TEXT, mem);
        ::CloseClipboard();
    };
    auto fieldText = [](HWND dialog) {
        char text[64] = {};
        ::GetDlgItemTextA(dialog, IDC_BID_VALUE, text, sizeof text);
        return std::string(text);
    };

    CServerMessage bid = Expected(kCodeBid, lot);
    bid.SetValue(1234.56);
    bid.SetParticipant(111, 0);
    // The amount is kept as pasted (no rounding to whole cents a unit) and
    // its variation confirmed.
    boxes.Clear();
    // The dialog may ask more than one question, so the answer depends on the text: the one about
    // rounding gets No, to keep 1234.56 as pasted, and every other one gets Yes.
    boxes.SetAnswer(
        [](const std::string& text, UINT) { return text.find("arredondar") != std::string::npos ? IDNO : IDYES; });
    const size_t mark = server.Commands().size();
    int step = 0;
    std::string before, afterRefusal;
    DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
               [&](HWND dialog) {
                   // One step a tick: the input a step sends is handled by the
                   // dialog's loop before the next tick.
                   HWND field = ::GetDlgItem(dialog, IDC_BID_VALUE);
                   // The work is spread over four ticks: focus the field, paste the wrong layout,
                   // read the result and paste the right layout, press Enter. Returning false asks
                   // for another tick, and true ends the sequence. Reading the field in the tick
                   // that sent the keys would show it before the paste had been handled.
                   switch (step++)
                   {
                   case 0:
                       ::SetForegroundWindow(dialog);
                       ::SetFocus(field);
                       return false;
                   case 1:
                       // The keys are real input and go to the window with the focus, so a field
                       // without it would make the refusal below look right for the wrong reason.
                       EXPECT_EQ(::GetFocus(), field);
                       before = fieldText(dialog);
                       setClipboard(dialog, other);
                       test_support::KeyPress('V', {VK_CONTROL});
                       return false;
                   case 2:
                       afterRefusal = fieldText(dialog);
                       setClipboard(dialog, own);
                       test_support::KeyPress('V', {VK_CONTROL});
                       return false;
                   default:
                       test_support::KeyPress(VK_RETURN);
                       return true;
                   }
               });
    // Equal texts mean that the refused paste changed nothing. That the following paste then
    // arrives as 1234.56 shows that the field was still usable and that nothing of the first text
    // was left in it.
    EXPECT_EQ(afterRefusal, before) << "the paste in the other layout changed the field";

    Outcome out;
    out.records = ReceivedSince(mark);
    boxes.SetAnswer(nullptr);
    ExpectRecords({bid}, out);
}

// Bids of the broker's clients that are no amount (not a number, plus and
// minus infinity, 1e308), sent by the server in the bulk load of the sale
// lot: the bid and unlock dialogs show them as "?", as the lists do, and a
// row holding one never fills the bid field.
class UnreadableBidsTest : public CommandsTest
{
protected:
    // One client with a bid that cannot be shown as an amount. The code is what the dialogs print
    // in their first column, so the tests can recognise the row by it.
    struct Odd
    {
        int32_t low;
        const char* code;
        double value;
    };
    static const std::vector<Odd>& Odds()
    {
        static const std::vector<Odd> odds = {{333, "NAN", std::numeric_limits<double>::quiet_NaN()},
                                              {444, "INF", std::numeric_limits<double>::infinity()},
                                              {555, "NEG", -std::numeric_limits<double>::infinity()},
                                              {666, "BIG", 1e308}};
        return odds;
    }
    void AdjustScenario() override
    {
        // The lot already has two bids, so the added ones take the orders 3 to 6 and the lot ends
        // up with the six bids that the test checks for first.
        uint16_t order = 3;
        for (const Odd& odd : Odds())
        {
            // A copy, so that the new bid keeps the tender, the lot and the link to the user; only
            // client, code, value and order are replaced before it is added to the same list.
            SimBid bid = scenario.bids[0]; // the sale lot's, linked to the user
            bid.low = odd.low;
            bid.code = odd.code;
            bid.value = odd.value;
            bid.order = order++;
            scenario.bids.push_back(bid);
            // Client 333 gets no entry of its own here, unlike the other three, although the bid
            // dialog is expected to list all four.
            if (odd.low != 333)
                scenario.clients.push_back({std::string("Cliente ") + odd.code, odd.low, 0, 7});
        }
    }
    static std::string Cell(HWND list, int row, int column)
    {
        // The buffer starts out filled with zeros, so a cell that cannot be read gives an empty
        // text, which then fails the comparison instead of showing leftover memory.
        char text[512] = {};
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static bool IsOdd(const std::string& code)
    {
        for (const Odd& odd : Odds())
            if (code == odd.code)
                return true;
        return false;
    }
    static void SelectRow(HWND list, int row)
    {
        // Selects through the list control itself, which makes it notify the dialog as it does for
        // a user's choice; the dialog fills or empties its bid field in response.
        LVITEMA item = {};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(list, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    }
    static std::string FieldText(HWND dialog)
    {
        char text[128] = {};
        ::GetDlgItemTextA(dialog, IDC_BID_VALUE, text, sizeof text);
        return text;
    }
};

TEST_F(UnreadableBidsTest, BidAndUnlockDialogsShowThemAsQuestionMarks)
{
    RegisterHEditClasses(); // as the program does at start-up
    frame->realDialogs = true;
    CLot* lot = Select(kLot1);
    ASSERT_EQ(6, lot->GetBidCount());
    lot->SetStateAll(kStateNegotiating);
    lot->SetShowTotals(true);

    // Counted outside the dialog's function and checked after it. If the dialog did not open, or
    // listed none of these clients, the count would stay at 0 and the test would fail instead of
    // passing with nothing checked.
    int oddRows = 0;
    DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
               [&](HWND dialog) {
                   HWND list = ::GetDlgItem(dialog, IDC_CMD_CLIENTS);
                   const int rows = int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
                   EXPECT_EQ(5, rows) << "the user's client 111 and the four";
                   int readable = -1;
                   for (int row = 0; row < rows; ++row)
                   {
                       const std::string code = Cell(list, row, 0);
                       SCOPED_TRACE(code);
                       if (!IsOdd(code))
                       {
                           readable = row;
                           // The ordinary bid of client 111 is shown with three decimals. It
                           // proves that the column still prints amounts and does not simply show
                           // "?" for everyone.
                           EXPECT_EQ("120,000", Cell(list, row, 3));
                           continue;
                       }
                       ++oddRows;
                       EXPECT_EQ("?", Cell(list, row, 3));
                       EXPECT_EQ("?", Cell(list, row, 4));
                   }
                   EXPECT_GE(readable, 0);
                   // A readable row fills the field; an odd one after it
                   // leaves it empty, never with the other client's bid.
                   for (int row = 0; row < rows; ++row)
                   {
                       if (row == readable)
                           continue;
                       // The readable row is selected anew before each odd one, so the field holds
                       // 120 when the odd row is chosen. Going from one odd row to the next would
                       // find the field already empty and would not notice a value left behind.
                       SelectRow(list, readable);
                       EXPECT_EQ("120", FieldText(dialog).substr(0, 3));
                       SelectRow(list, row);
                       EXPECT_EQ("", FieldText(dialog)) << Cell(list, row, 0);
                   }
                   ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                  LPARAM(::GetDlgItem(dialog, IDCANCEL)));
                   return true;
               });
    EXPECT_EQ(4, oddRows);

    // The unlock dialog has the bid in column 1. For the ordinary rows the text may contain none
    // of the characters i, n and #, which turn up when a C library prints an infinity or a value
    // that is no number, as in "inf", "nan" or "1.#INF".
    int unlockOdd = 0;
    DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_UNLOCK_BID)); },
               [&](HWND dialog) {
                   HWND list = ::GetDlgItem(dialog, IDC_CMD_CLIENTS);
                   const int rows = int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
                   for (int row = 0; row < rows; ++row)
                   {
                       const std::string code = Cell(list, row, 0);
                       SCOPED_TRACE(code);
                       if (IsOdd(code))
                       {
                           ++unlockOdd;
                           EXPECT_EQ("?", Cell(list, row, 1));
                       }
                       else
                           EXPECT_EQ(std::string::npos, Cell(list, row, 1).find_first_of("in#")) << Cell(list, row, 1);
                   }
                   ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                  LPARAM(::GetDlgItem(dialog, IDCANCEL)));
                   return true;
               });
    EXPECT_EQ(4, unlockOdd);
}

TEST_F(CommandsTest, WebPagesOfTheOperatorSite)
{
    CLot* lot = Select(kLot1);
    Outcome out = Run(ID_LOT_DETAIL, IDOK);
    // The frame keeps each page asked for as a pair of path and data, so no browser is opened in
    // this part. The list has to be cleared by hand between the steps, because Run does not empty
    // it.
    ASSERT_EQ(1u, frame->pages.size());
    EXPECT_EQ("/tramvo/item_detalhe.asp", frame->pages[0].first);
    EXPECT_EQ("edt_codigo=12&edt_ano=2026&edt_ofertante=1234&edt_modalidade=1&lot_codigo=1&ite_codigo=0",
              frame->pages[0].second);
    EXPECT_TRUE(out.records.empty());

    // The defence page: only for a not-released lot with the user's
    // disqualified participant.
    frame->pages.clear();
    // The three conditions are met one after the other: first the wrong state, then the right
    // state without a disqualified bid, then both. Each refusal has its own message and opens no
    // page.
    lot->SetStateAll(kStateNegotiating);
    out = Run(ID_PRESENT_DEFENCE, IDOK);
    EXPECT_EQ("Lote não está em situação que permita defesa.", out.boxes.back().text);
    lot->SetStateAll(kStateNotReleased);
    out = Run(ID_PRESENT_DEFENCE, IDOK);
    EXPECT_EQ("Nenhum participante desclassificado encontrado.", out.boxes.back().text);
    EXPECT_TRUE(frame->pages.empty());
    ASSERT_NE(nullptr, lot->FindBid(111, 0));
    lot->FindBid(111, 0)->SetDisqualified(true);
    out = Run(ID_PRESENT_DEFENCE, IDOK);
    // The text after << is evaluated only when the check fails, that is, when there is a box to
    // read; on success the empty list is not indexed.
    EXPECT_TRUE(out.boxes.empty()) << out.boxes[0].text;
    ASSERT_EQ(1u, frame->pages.size());
    EXPECT_EQ("/tramvo/pm_defesa.asp", frame->pages[0].first);
    EXPECT_EQ("0126010000123400001200001"
              "00000000000111"
              "ABC",
              frame->pages[0].second);

    // The address: base64's "+", "/" and "=" percent-encoded.
    const char key[] = "\xfb\xff>?"; // base64 "+/8+Pw=="
    EXPECT_STREQ("https://www.quillon.com.br/tramvo/pm_defesa.asp?proguid=%2B%2F8%2BPw%3D%3D",
                 BuildOperatorPageAddress(kOperatorSite, "/tramvo/pm_defesa.asp", key));

    // A browser that cannot be opened is reported.
    std::string opened;
    int shown = -1;
    // Takes the place of the system call that opens the browser: it notes the address and the
    // window state, and its false reports a failure. It refers to local variables of this test,
    // which is why TearDown removes it.
    SetShellOpener([&](LPCSTR address, int show) {
        opened = address;
        shown = show;
        return false;
    });
    boxes.Clear();
    EXPECT_FALSE(OpenOperatorPage("/tramvo/pm_motivo.asp", "chave"));
    // The expected address is built with the same two encoding functions; the literal comparison
    // above has already tied their combined result to a fixed text.
    EXPECT_EQ(std::string("https://www.quillon.com.br/tramvo/pm_motivo.asp?proguid=") +
                  LPCSTR(PercentEncode(Base64Encode("chave", 5))),
              opened);
    EXPECT_EQ(SW_SHOWMINIMIZED, shown);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Não foi possível abrir o navegador para exibir a página.", boxes.Boxes()[0].text);
}

namespace {
// A tender whose number and modality do not fit the signed 16- and 8-bit
// ranges.
class CommandsLargeNumbersTest : public CommandsTest
{
protected:
    void AdjustScenario() override
    {
        scenario.tenders[kSaleTender].number = 40000;
        scenario.tenders[kSaleTender].modality = 200;
    }
};
} // namespace

TEST_F(CommandsLargeNumbersTest, WebPageKeysPrintUnsignedFieldsUnsigned)
{
    CLot* lot = Select(kLot1);
    // Run does not clear the pages, so the detail page stays at index 0 and the defence page
    // follows at index 1.
    Run(ID_LOT_DETAIL, IDOK);
    lot->SetStateAll(kStateNotReleased);
    lot->FindBid(111, 0)->SetDisqualified(true);
    Run(ID_PRESENT_DEFENCE, IDOK);
    ASSERT_EQ(2u, frame->pages.size());
    EXPECT_EQ("edt_codigo=40000&edt_ano=2026&edt_ofertante=1234&edt_modalidade=200&lot_codigo=1&ite_codigo=0",
              frame->pages[0].second);
    // The modality 1 of the ordinary tender is printed as 01, and 200 takes three digits, so this
    // key is one character longer; the number 40000 appears as 040000. Read as signed 8- and
    // 16-bit values, the two would come out as -56 and -25536.
    EXPECT_EQ("0126200000012340400000000100000000000111ABC", frame->pages[1].second);
}

TEST_F(CommandsTest, ConvocationQuestion)
{
    CLot* lot = LotOf(kLot1);
    lot->MarkConvocation(111, 0);
    // Plays the part of the notifier at its end: a flag and a key that names the lot. The key is
    // allocated here and not deleted by the test; it goes to the frame with the message. Flag 0
    // ends the candidate's notice and raises the question, flag 1 ends the five-minute notice.
    auto finished = [&](int flag, const CLot* about) {
        LPARAM key =
            about ? reinterpret_cast<LPARAM>(new CNotificationLotKey(CNotificationLotKey::FromLot(*about))) : 0;
        frame->SendMessage(WM_NOTIFIER_DONE, WPARAM(flag), key);
    };
    const std::string question = "PREGAO12:012 / Lote: 1 -  permite que o cliente ABC se beneficie da Lei "
                                 "Complementar 123\r\n\r\nDeseja participar da CONVOCAÇÃO EFETUANDO NOVOS LANCES ?";

    // No: the client declines (520 with the participant).
    const size_t mark = server.Commands().size();
    boxes.SetAnswer([](const std::string&, UINT) { return IDNO; });
    finished(0, lot);
    boxes.SetAnswer(nullptr);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(question, boxes.Boxes()[0].text);
    EXPECT_EQ("ATENÇÃO", boxes.Boxes()[0].caption);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), boxes.Boxes()[0].style);
    // The answer crosses the connection to the server, so the test waits up to 3 seconds for it
    // before it looks at the records.
    ASSERT_TRUE(server.WaitForCommand(kCodeConvocationAnswer, 3000));
    CServerMessage answer = Expected(kCodeConvocationAnswer, lot);
    answer.SetItem(0);
    answer.SetParticipant(111, 0);
    // The records are gathered by hand, without Collect, because its closing record has the same
    // code as the answer being checked. Keep-alives may arrive at any moment and are skipped;
    // exactly one record must remain.
    const std::vector<CServerMessage> all = server.Commands();
    std::vector<CServerMessage> received;
    for (size_t i = mark; i < all.size(); ++i)
        if (all[i].GetCode() != kCodeKeepAlive)
            received.push_back(all[i]);
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(Hex(answer), Hex(received[0]));

    // Yes: nothing sent (up to the closing record), the five-minute
    // notification shows (flag 1).
    const Outcome yes = Collect(IDYES, [&] { finished(0, lot); });
    EXPECT_EQ(1u, yes.boxes.size());
    EXPECT_TRUE(yes.records.empty());
    EXPECT_STREQ("VOCÊ TEM 5 MINUTOS PARA EFETUAR LANCES", frame->GetNotifier().GetText());
    EXPECT_EQ(1, frame->GetNotifier().GetFlag());

    // The whole way: the dispatcher's notification shows in the notifier;
    // clicked away, it raises the question.
    boxes.Clear();
    boxes.SetAnswer([](const std::string&, UINT) { return IDNO; });
    CCtlNotifier& notifier = frame->GetNotifier();
    // The five-minute notice goes first, asking nothing.
    ASSERT_TRUE(Pump([&] { return notifier.GetState() == CCtlNotifier::kShown; }));
    // Dismissing the five-minute notice takes time, so the test waits for the notifier to be idle
    // and then handles the pending messages. Only after that does an empty list of boxes prove
    // that this notice asks nothing.
    notifier.Dismiss();
    ASSERT_TRUE(Pump([&] { return notifier.GetState() == CCtlNotifier::kIdle; }));
    // The notifier's end, posted as it went idle, handled.
    test_support::PumpPending();
    EXPECT_TRUE(boxes.Boxes().empty());
    // Starts at the point where the dispatcher reports a notification, not at the end message as
    // above. The question may come only after the notice has been dismissed, so the boxes are
    // checked once while it is still shown.
    GetFrameSeam().ShowNotification("Cliente ABC candidato à LCP123", 0, lot);
    ASSERT_TRUE(Pump([&] { return notifier.GetState() == CCtlNotifier::kShown; }));
    EXPECT_STREQ("Cliente ABC candidato à LCP123", notifier.GetText());
    EXPECT_TRUE(boxes.Boxes().empty());
    notifier.Dismiss();
    EXPECT_TRUE(Pump([&] { return boxes.Has(question); }));
    boxes.SetAnswer(nullptr);
    // The third answer: the No above, the closing record of the Yes, this.
    EXPECT_TRUE(server.WaitForCommand(kCodeConvocationAnswer, 10000, 3));

    // Its end, a notification without a lot, and a lot that is gone ask nothing.
    boxes.Clear();
    finished(1, lot);
    finished(0, nullptr);
    // The message carries the lot's key and not a pointer to it, so a lot may disappear while its
    // notice is on the screen. Lot 99 does not exist: the frame finds nothing for the key and must
    // not ask.
    CNotificationLotKey gone = CNotificationLotKey::FromLot(*lot);
    gone.lot = 99;
    frame->SendMessage(WM_NOTIFIER_DONE, 0, reinterpret_cast<LPARAM>(new CNotificationLotKey(gone)));
    EXPECT_TRUE(boxes.Boxes().empty());
}

namespace {
// A purchase tender without the classification option, and a tender of its
// own (room 0) with classification but without defence, whose lot has
// neither an opening price nor a bid yet.
class CommandsTenderOptionsTest : public CommandsTest
{
protected:
    // The index the added tender gets. It holds only as long as the scenario has exactly three
    // tenders before the push_back below; another tender in the fixture would shift it.
    static const int kNoDefenceTender = 3;
    void AdjustScenario() override
    {
        scenario.tenders[kPurchaseTender].classification = 0;
        // Copied from the sale tender, so it keeps the classification option and differs in its
        // number, its name and the missing defence. That way the refusal can only come from the
        // defence option.
        SimTender noDefence = scenario.tenders[kSaleTender];
        noDefence.number = 13;
        noDefence.shortName = "PREGAO13";
        noDefence.defence = 0;
        scenario.tenders.push_back(noDefence);
        SimLot lot;
        lot.tender = kNoDefenceTender;
        lot.lot = 1;
        lot.quantity = 2;
        lot.opening = 0;
        scenario.lots.push_back(lot);
    }
};

// Derived from the basic fixture and not from CommandsTest, so no session is started and the list
// of lots stays empty.
class CommandsWithoutLotsTest : public ClientFrameFixture
{};
} // namespace

TEST_F(CommandsTenderOptionsTest, DefenceNeedsBothOptionsAndAVariationAPrice)
{
    CLot* noDefence = LotAt(kNoDefenceTender, 1, 0);
    ASSERT_NE(nullptr, noDefence);
    struct
    {
        CLot* lot;
        UINT command;
        const char* box;
        const char* caption;
        UINT style;
    } const cases[] = {
        {LotOf(kOtherTender), ID_PRESENT_DEFENCE, "Edital sem opção de classificação", "Ruziva Vazirorezu",
         MB_OK | MB_ICONERROR},
        {noDefence, ID_PRESENT_DEFENCE, "Edital sem opção de defesa", "Ruziva Vazirorezu", MB_OK | MB_ICONERROR},
        {noDefence, ID_MINIMUM_VARIATION, "Lote não tem preço de abertura", "Atenção", MB_OK | MB_ICONEXCLAMATION},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.box);
        SelectLot(c.lot);
        // Each command gets the state in which it would otherwise be allowed: not released for the
        // defence, negotiating for the variation. With another state the refusal would come from
        // the lot's state and the message expected here would not appear.
        c.lot->SetStateAll(kStateNotReleased);
        if (c.command == ID_MINIMUM_VARIATION)
            c.lot->SetStateAll(kStateNegotiating);
        const Outcome out = Run(c.command, IDOK);
        ASSERT_EQ(1u, out.boxes.size());
        EXPECT_EQ(c.box, out.boxes[0].text);
        EXPECT_EQ(c.caption, out.boxes[0].caption);
        EXPECT_EQ(c.style, out.boxes[0].style);
        EXPECT_TRUE(out.records.empty());
        // The refusal comes before anything is opened: there is one message, and neither a dialog,
        // a page nor a record.
        EXPECT_TRUE(out.dialogs.empty());
        EXPECT_TRUE(frame->pages.empty());
    }
}

TEST_F(CommandsWithoutLotsTest, RefuseOrStayDisabled)
{
    // Before any load: the participant's commands say there are no lots,
    // the auctioneer's are disabled, publishing names does nothing.
    ASSERT_EQ(nullptr, frame->GetSelectedLot());
    for (UINT id : {ID_LOT_BID, ID_LOT_DETAIL, ID_PRESENT_DEFENCE})
    {
        // Cleared for each command, since these are sent directly and not through Collect; the
        // check for exactly one box would otherwise count the earlier ones.
        boxes.Clear();
        frame->SendMessage(WM_COMMAND, id);
        ASSERT_EQ(1u, boxes.Boxes().size()) << id;
        EXPECT_EQ("Não existem lotes", boxes.Boxes()[0].text);
        EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), boxes.Boxes()[0].style);
    }
    boxes.Clear();
    // The commands are sent straight to the frame, past any greyed menu item or button, so it is
    // the frame itself that has to leave them without effect when no lot is selected.
    for (UINT id : {ID_HAMMER, ID_WITHDRAW, ID_OPEN_LOT, ID_CANCEL_LOT, ID_SEND_MESSAGE, ID_UNLOCK_BID,
                    ID_MINIMUM_VARIATION, ID_PUBLISH_NAMES, ID_RANDOM_CLOSING, ID_START_EXTENSION, ID_END_EXTENSION})
        frame->SendMessage(WM_COMMAND, id);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(frame->dialogs.empty());
    EXPECT_TRUE(frame->pages.empty());
}

} // namespace commands_test
