// What a large or hostile bulk load does to the windows: keys repeated in one
// load (one row a lot, with the last values), a small transfer that unpacks
// into many copies of one lot, and half a million lots loaded while the
// window answers and "Cancelar" stops the load.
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
#include "tests/support/real_input.h"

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

// Clicks "Cancelar" of the loading dialog, once, as soon as the load is
// being applied (the frame takes no input then): from a thread timer, which
// the steps of the load serve.
struct CancelDuringApply
{
    static HWND s_frame;
    static bool s_clicked;
    static DWORD s_clickedAt;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        CDlgLoading* dialog = CDlgLoading::GetCurrent();
        if (s_clicked || dialog == nullptr || ::IsWindowEnabled(s_frame) || dialog->IsCancelled())
            return;
        CWnd* button = dialog->GetDlgItem(IDCANCEL);
        if (button == nullptr)
            return;
        CRect rect;
        button->GetWindowRect(&rect);
        test_support::MouseMoveTo(rect.CenterPoint());
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        s_clicked = true;
        s_clickedAt = ::GetTickCount();
        ::KillTimer(nullptr, id);
    }
};
HWND CancelDuringApply::s_frame = nullptr;
bool CancelDuringApply::s_clicked = false;
DWORD CancelDuringApply::s_clickedAt = 0;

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

TEST_F(ServerLoadTest, HalfAMillionLotsLoadWhileTheWindowAnswersAndCancelStopsTheLoad)
{
    AddLargeTenders(10, 50000);
    const SimScenario large = scenario;
    {
        SCOPED_TRACE("the whole load");
        ASSERT_TRUE(server.Start(scenario));
        WindowProber prober(hFrame);
        Connect();
        const bool loaded = Pump([&] { return Loaded(); }, 180000);
        prober.Stop();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(500005, frame->GetLots()->GetLotCount());
        EXPECT_GT(prober.Probes(), 10);
        // About 25 ms on an idle machine (the steps serve the window every
        // 25 ms); a window held by the load takes many seconds. The bound
        // leaves room for a loaded machine.
        EXPECT_LT(prober.Slowest(), 1000u) << prober.Probes() << " probes";
        EXPECT_TRUE(::IsWindowEnabled(hFrame));
        theAuction.GetConnection().Close();
        server.Stop();
    }
    {
        SCOPED_TRACE("cancelled while applied");
        DestroyFrame();
        NewRun();
        CreateFrame();
        scenario = large;
        ASSERT_TRUE(server.Start(scenario));
        CancelDuringApply::s_frame = hFrame;
        CancelDuringApply::s_clicked = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, CancelDuringApply::Tick);
        WindowProber prober(hFrame);
        Connect();
        const bool stopped =
            Pump([&] { return CancelDuringApply::s_clicked && !theAuction.GetConnection().IsConnected(); }, 180000);
        const DWORD took = ::GetTickCount() - CancelDuringApply::s_clickedAt;
        ::KillTimer(nullptr, timer);
        prober.Stop();
        ASSERT_TRUE(stopped);
        // The click is taken within a step of the load.
        EXPECT_LT(took, 1000u);
        EXPECT_TRUE(Pump([&] { return CDlgLoading::GetCurrent() == nullptr && ::IsWindowEnabled(hFrame); }));
        EXPECT_EQ(0, frame->GetLots()->GetLotCount());
        EXPECT_EQ(nullptr, theAuction.GetRooms().GetAt(0));
        EXPECT_LT(prober.Slowest(), 1000u) << prober.Probes() << " probes";
        EXPECT_TRUE(server.WaitForNoClients(5000));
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
