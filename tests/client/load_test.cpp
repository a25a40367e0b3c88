// What a large or hostile bulk load does to the windows: keys repeated in one
// load (one row a lot, with the last values), a small transfer that unpacks
// into many copies of one lot, and 50,000 lots loaded while the window
// answers and "Cancelar" stops the load.
#include "client/frame.h"

#include "auction/auction.h"
#include "auction/lot.h"
#include "auction/lot_state.h"
#include "auction/packed_transfer.h"
#include "auction/server_message.h"
#include "auction/session_messages.h"
#include "client/ctl_lots.h"
#include "client/dialog_ids.h"
#include "client/dlg_loading.h"
#include "tests/client/frame_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace frame_test;

class ServerLoadTest : public ClientFrameFixture
{
protected:
    // The rows whose lot has the key.
    int CountRows(int tender, WORD lot, WORD item)
    {
        const SimTender& t = scenario.tenders[size_t(tender)];
        CCtlLots* lots = frame->GetLots();
        int n = 0;
        for (int row = 0; row < lots->GetLotCount(); ++row)
        {
            const CLot* p = lots->GetLot(row);
            n += p->GetTenderNumber() == t.number && p->GetOfferer() == t.offerer && p->GetLotNumber() == lot &&
                 p->GetItemNumber() == item;
        }
        return n;
    }
    // Room 0 gets `tenders` more tenders of `lots` lots each.
    void AddLargeTenders(int tenders, int lots)
    {
        scenario.lots.reserve(scenario.lots.size() + size_t(tenders) * size_t(lots));
        for (int t = 0; t < tenders; ++t)
        {
            SimTender tender = scenario.tenders[kSaleTender];
            tender.number = WORD(100 + t);
            scenario.tenders.push_back(tender);
            const int index = int(scenario.tenders.size()) - 1;
            for (int l = 1; l <= lots; ++l)
                scenario.lots.push_back(MakeLot(index, WORD(l), 0, 1 + l % 7, 10 + l % 100, 9));
        }
    }
};

// The clock of a load test: each reading moves the time on by the frame's
// pumping interval and more, so that every step of a load (256 records)
// serves the window's messages whatever the speed of the machine. While the
// load is being applied (the frame takes no input, the loading dialog is up)
// each reading on the test's thread also posts a question to a window of the
// test, which only a load that serves the window's messages answers before
// it ends; and at a chosen reading it clicks "Cancelar" of the loading
// dialog, once.
class CLoadStepClock : public CClock
{
public:
    CLoadStepClock(HWND frame, HWND questions, int cancelAtReading)
        : m_frame(frame), m_questions(questions), m_thread(::GetCurrentThreadId()), m_cancelAt(cancelAtReading)
    {}

    int64_t SteadyMilliseconds() override
    {
        const int64_t now = m_now.fetch_add(kStep) + kStep;
        if (::GetCurrentThreadId() != m_thread || !Applying())
            return now;
        ++m_readings;
        if (m_clickedAt == 0)
            ::PostMessageA(m_questions, WM_APP, 0, 0);
        if (m_readings == m_cancelAt && ClickCancel())
            m_clickedAt = m_readings;
        return now;
    }
    bool Applying() const { return !::IsWindowEnabled(m_frame) && CDlgLoading::GetCurrent() != nullptr; }
    // The readings taken while the load was applied, and the one at which
    // "Cancelar" was clicked (0: not clicked).
    int Readings() const { return m_readings; }
    int ClickedAt() const { return m_clickedAt; }

private:
    static constexpr int64_t kStep = 30;

    bool ClickCancel()
    {
        CDlgLoading* dialog = CDlgLoading::GetCurrent();
        CWnd* button = dialog != nullptr ? dialog->GetDlgItem(IDCANCEL) : nullptr;
        if (button == nullptr || dialog->IsCancelled())
            return false;
        CRect rect;
        button->GetWindowRect(&rect);
        test_support::MouseMoveTo(rect.CenterPoint());
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        return true;
    }

    std::atomic<int64_t> m_now{0};
    const HWND m_frame;
    const HWND m_questions;
    const DWORD m_thread;
    const int m_cancelAt;
    int m_readings = 0;
    int m_clickedAt = 0;
};

// A window of the test that counts the questions it answers while a load is
// being applied.
class CLoadQuestions
{
public:
    explicit CLoadQuestions(HWND frame) : m_frame(frame), m_window(16, 16, false, "load questions")
    {
        m_recorder.SetFilter([this](const test_support::RecordedMessage& m) {
            if (m.message == WM_APP && !::IsWindowEnabled(m_frame))
                ++m_answeredWhileApplying;
            return false;
        });
        m_recorder.Subclass(m_window.hwnd());
    }
    ~CLoadQuestions() { m_recorder.Unsubclass(m_window.hwnd()); }
    HWND Window() const { return m_window.hwnd(); }
    int AnsweredWhileApplying() const { return m_answeredWhileApplying; }

private:
    const HWND m_frame;
    test_support::TestWindow m_window;
    test_support::MessageRecorder m_recorder;
    int m_answeredWhileApplying = 0;
};

} // namespace

TEST_F(ServerLoadTest, KeysRepeatedInOneLoadShowOneRowALotWithTheLastValues)
{
    // Lot 1 of the sale tender 50 times with other prices and states, the
    // tender again with lot 1 once more, lot 4's items around its head.
    for (int i = 0; i < 50; ++i)
        scenario.lots.push_back(
            MakeLot(kSaleTender, 1, 0, 10 + i, 200 + i, WORD(i % 2 ? kStateGoingOnce : kStateGoingTwice)));
    scenario.lots.push_back(MakeLot(kSaleTender, 4, 1, 2, 20, 9, 1));
    scenario.lots.push_back(MakeLot(kSaleTender, 4, 0, 5, 70, 9, 1));
    scenario.lots.push_back(MakeLot(kSaleTender, 4, 2, 3, 30, 9, 1));
    SimTender again = scenario.tenders[kSaleTender];
    again.shortName = "NOVO";
    scenario.tenders.push_back(again);
    scenario.lots.push_back(MakeLot(int(scenario.tenders.size()) - 1, 1, 0, 3, 500, kStateGoingTwice));
    ASSERT_TRUE(ConnectLive());

    // The scenario's 5 rows and lot 4's three.
    EXPECT_EQ(8, frame->GetLots()->GetLotCount());
    for (WORD item : {0, 1, 2})
        EXPECT_EQ(1, CountRows(kSaleTender, 4, item)) << item;
    ASSERT_EQ(1, CountRows(kSaleTender, 1, 0));
    const int row = Row(kSaleTender, 1);
    CLot* lot = frame->GetLots()->GetLot(row);
    ASSERT_NE(nullptr, lot);
    EXPECT_DOUBLE_EQ(500.0, lot->GetOpeningPrice());
    EXPECT_EQ(kStateGoingTwice, lot->GetState());
    // The bulk bids and a live change reach the lot of that one row.
    EXPECT_EQ(2, lot->GetBidCount());
    CServerMessage bid = MakeEvent(scenario, kCodeBid, kSaleTender, 1);
    bid.SetParticipant(333, 0);
    bid.SetValue(150);
    bid.SetOrder(3);
    server.Broadcast(bid);
    ASSERT_TRUE(Pump([&] { return lot->GetBidCount() == 3; }));
    EXPECT_EQ(333, lot->GetBestKeyLow());
}

TEST_F(ServerLoadTest, ASmallTransferThatUnpacksIntoManyCopiesOfOneLotShowsOneRow)
{
    // One tender and its lot record, then the lot record again and again:
    // the packed transfer is a small part of the unpacked one.
    const int copies = 20000;
    auto records = std::make_shared<std::vector<uint8_t>>();
    SimScenario one = scenario;
    one.tenders.resize(1);
    one.lots = {MakeLot(kSaleTender, 7, 0, 1, 100, 9)};
    one.bids.clear();
    one.clients.clear();
    int32_t count = 0;
    const std::vector<uint8_t> base = BuildBulkRecords(one, 0x0005, count);
    ASSERT_EQ(3, count); // tender, lot, end of its lots
    records->insert(records->end(), base.begin(), base.begin() + 2 * kBulkRecordSize);
    for (int i = 1; i < copies; ++i)
        records->insert(records->end(), base.begin() + kBulkRecordSize, base.begin() + 2 * kBulkRecordSize);
    records->insert(records->end(), base.begin() + 2 * kBulkRecordSize, base.end());
    scenario.bulkRecords = records;
    scenario.lots = one.lots;
    ASSERT_TRUE(ConnectLive());
    EXPECT_EQ(1, frame->GetLots()->GetLotCount());
    EXPECT_EQ(1, CountRows(kSaleTender, 7, 0));
}

TEST_F(ServerLoadTest, FiftyThousandLotsLoadWhileTheWindowAnswersAndCancelStopsTheLoad)
{
    // 50,000 lots: 196 steps of 256 records (half a million, and their
    // times, are client_load_bench's "distinct" round and
    // client_load_cancel_bench).
    AddLargeTenders(1, 50000);
    const SimScenario large = scenario;
    // The simulated server builds and packs the whole load before its first
    // byte: on a busy machine that can take longer than a short record
    // deadline, and the client then gives the load up ("O servidor não
    // começou a enviar os lotes a tempo"). The deadlines are not what is
    // tested here.
    const DWORD kLargeLoadRecordMs = 60000;
    theAuction.GetConnection().SetReceiveTimeout(kLargeLoadRecordMs);
    {
        SCOPED_TRACE("the whole load");
        CLoadQuestions questions(hFrame);
        CLoadStepClock clock(hFrame, questions.Window(), 0);
        CClock::Scope use(&clock);
        ASSERT_TRUE(server.Start(scenario));
        Connect();
        ASSERT_TRUE(Pump([&] { return Loaded(); }, 90000));
        EXPECT_EQ(50005, frame->GetLots()->GetLotCount());
        // Each step served the window (two readings a step): the questions
        // asked while the load was applied were answered before it ended,
        // but for those of its last step. A window held by the load answers
        // none of them before its end.
        EXPECT_GE(clock.Readings(), 2 * 40);
        EXPECT_GE(questions.AnsweredWhileApplying(), clock.Readings() / 2);
        EXPECT_TRUE(::IsWindowEnabled(hFrame));
        theAuction.GetConnection().Close();
        server.Stop();
    }
    {
        SCOPED_TRACE("cancelled while applied");
        DestroyFrame();
        NewRun();
        theAuction.GetConnection().SetReceiveTimeout(kLargeLoadRecordMs);
        CreateFrame();
        scenario = large;
        CLoadQuestions questions(hFrame);
        // "Cancelar" at the sixth step.
        CLoadStepClock clock(hFrame, questions.Window(), 11);
        CClock::Scope use(&clock);
        ASSERT_TRUE(server.Start(scenario));
        Connect();
        ASSERT_TRUE(Pump([&] { return clock.ClickedAt() != 0 && !theAuction.GetConnection().IsConnected(); }, 90000));
        // The click is taken within a step, which stops the load: a few
        // readings after the click, where the rest of the load would take
        // some 80.
        EXPECT_LT(clock.Readings() - clock.ClickedAt(), 8);
        EXPECT_GE(questions.AnsweredWhileApplying(), clock.ClickedAt() / 2);
        EXPECT_TRUE(Pump([&] { return CDlgLoading::GetCurrent() == nullptr && ::IsWindowEnabled(hFrame); }));
        EXPECT_EQ(0, frame->GetLots()->GetLotCount());
        EXPECT_EQ(nullptr, theAuction.GetRooms().GetAt(0));
        EXPECT_TRUE(server.WaitForNoClients(30000));
        // "Conectar" opens the logon dialog again.
        boxes.Clear();
        frame->logonResult = IDCANCEL;
        Connect();
        EXPECT_EQ(2, frame->logonDialogs);
        EXPECT_FALSE(boxes.Has("Usuário já conectado"));
    }
}

TEST_F(ServerLoadTest, TheLoadingDialogSaysBytesWhileTheTransferComesAndRecordsAfter)
{
    // The frame gets the receiving thread's progress as it comes: packed
    // bytes after each block, then 0 and the record count once unpacked.
    CDlgLoading* dialog = CDlgLoading::Open(CWnd::FromHandle(hFrame), theAuction.GetConnection());
    ASSERT_NE(nullptr, dialog);
    const auto line = [&] {
        char text[128] = {};
        ::GetWindowTextA(::GetDlgItem(dialog->m_hWnd, IDC_LOADING_LINE3), text, sizeof(text));
        return std::string(text);
    };
    ::SendMessage(hFrame, WM_AUCTION_BULK_PROGRESS, 800, 1000);
    EXPECT_EQ("Recebidos 800 de 1000 bytes", line());
    ::SendMessage(hFrame, WM_AUCTION_BULK_PROGRESS, 0, 50);
    EXPECT_EQ("Registro 0 de 50", line());
    CDlgLoading::Close();
}
