// The live path under load: a burst of events on the selected lot, whose
// changes the lots list marks and flushes once its timer fires (and whose
// history lines wait for the history's own timer), leaves the
// windows exactly as the same events do when they come one at a time, each
// flushed and followed by a repaint: the bids list with its rows, their order and
// the best-bid mark, the values panel, the lots list, the history and the
// ticker's texts.
#include "client/frame.h"

#include "auction/auction.h"
#include "auction/lot.h"
#include "auction/server_message.h"
#include "client/ctl_bids.h"
#include "client/ctl_lots.h"
#include "client/dlg_bids.h"
#include "tests/client/frame_fixture.h"
#include "tests/support/pixel_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace frame_test;

// Counts the events the session applied to a lot (one history call each).
class CCountingSeam : public CFrameSeam
{
public:
    void AddEvent(int what, CLot* lot, const CServerMessage* record) override
    {
        if (record != nullptr)
            ++events;
        CFrameSeam::AddEvent(what, lot, record);
    }
    int events = 0;
};

// What the user sees of the live windows.
struct CLiveView
{
    std::vector<std::string> bidRows; // text, value, marks
    std::string values;               // the values panel
    std::vector<std::string> history; // kind and text
    int historySelection = -1;
    std::vector<std::string> ticker; // text and x of every item
    std::vector<COLORREF> bidsPixels, lotsPixels, historyPixels;
};

std::vector<COLORREF> Pixels(HWND hWnd)
{
    test_support::PixelCapture capture;
    std::vector<COLORREF> pixels;
    if (!capture.CaptureWindow(hWnd))
        return pixels;
    for (int y = 0; y < capture.Height(); ++y)
        for (int x = 0; x < capture.Width(); ++x)
            pixels.push_back(capture.GetPixel(x, y));
    return pixels;
}

class LiveBurstTest : public ClientFrameFixture
{
protected:
    // The events: new participants outbidding each other, the two known
    // ones bidding again, the count-down (history and ticker lines) that
    // each new bid restarts, and a new price.
    std::vector<CServerMessage> Events()
    {
        std::vector<CServerMessage> events;
        auto bid = [&](int32_t participant, double value, WORD order) {
            CServerMessage e = MakeEvent(scenario, kCodeBid, kSaleTender, 1);
            e.SetParticipant(participant, 0);
            e.SetValue(value);
            e.SetOrder(order);
            events.push_back(e);
        };
        for (int i = 0; i < 30; ++i)
        {
            bid(5000 + i, 130.0 + i, WORD(10 + i));
            if (i % 7 == 3)
                bid(i % 2 ? 111 : 222, 150.0 + i, WORD(i % 2 ? 1 : 2));
            if (i % 10 == 5)
            {
                events.push_back(MakeEvent(scenario, kCodeGoingOnce, kSaleTender, 1));
                events.push_back(MakeEvent(scenario, kCodeGoingTwice, kSaleTender, 1));
            }
        }
        CServerMessage price = MakeEvent(scenario, kCodeNewPrice, kSaleTender, 1);
        price.SetValue(175.5);
        events.push_back(price);
        bid(6000, 180.0, 99);
        return events;
    }

    void Repaint()
    {
        ::RedrawWindow(hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        test_support::PumpPending();
    }

    CLiveView View()
    {
        Repaint();
        CLiveView view;
        CDlgBidsList* dialog = frame->GetBidsDialog();
        CCtlBids& list = dialog->GetList();
        for (int row = 0; row < list.GetCount(); ++row)
        {
            const CBidItem* item = list.GetItem(row);
            view.bidRows.push_back(std::string(item->text) + " " + std::to_string(item->value) +
                                   (item->best ? " best" : "") + (item->own ? " own" : "") +
                                   (item->disqualified ? " disqualified" : ""));
        }
        view.values = std::string(dialog->GetBestText()) + "|" + std::string(dialog->GetParticipantText()) + "|" +
                      std::string(dialog->GetValueText()) + "|" + std::string(dialog->GetVariationText()) + "|" +
                      std::to_string(list.GetCurSel()) + "|" + std::to_string(list.GetTopIndex());
        CCtlHistory& history = frame->GetHistory();
        for (int i = 0; i < history.GetCount(); ++i)
        {
            CString text;
            history.GetText(i, text);
            view.history.push_back(std::string(1, history.GetLineKind(i)) + std::string(text));
        }
        view.historySelection = history.GetCurSel();
        for (const CMarqueeThread::ItemInfo& item : frame->GetTicker().GetThread()->GetItems())
            view.ticker.push_back(std::string(item.text) + " @" + std::to_string(item.x));
        view.bidsPixels = Pixels(dialog->GetSafeHwnd());
        view.lotsPixels = Pixels(frame->GetLots()->GetSafeHwnd());
        view.historyPixels = Pixels(history.GetSafeHwnd());
        return view;
    }

    // Connects a fresh run of the program; the ticker stands still so that
    // its items keep the places they were given.
    void StartRun(CCountingSeam& seam)
    {
        ASSERT_TRUE(ConnectLive());
        // The program's bound of 2 s is for its closing; here the thread must
        // stop, however long a busy machine takes (the bound is a watchdog).
        ASSERT_TRUE(frame->GetTicker().StopThread(60000));
        seam.events = 0;
        // The version record handled (the events count from it), then what
        // the load left queued.
        ASSERT_TRUE(Pump([] { return theAuction.IsSequenceCheckOn(); }));
        test_support::PumpPending();
    }
};

} // namespace

TEST_F(LiveBurstTest, BurstShowsWhatEventsOneByOneShow)
{
    const std::vector<CServerMessage> events = Events();
    CCountingSeam seam;
    CClientSeamScope scope(&seam);

    // One at a time, each event applied and painted before the next.
    StartRun(seam);
    ASSERT_EQ(frame->GetSelectedLot(), frame->GetLots()->GetLot(Row(kSaleTender, 1)));
    for (size_t i = 0; i < events.size(); ++i)
    {
        server.Broadcast(events[i]);
        ASSERT_TRUE(Pump([&] { return seam.events == int(i + 1); })) << "event " << i;
        frame->GetLots()->FlushChanges();
        frame->GetHistory().FlushPending();
        frame->GetBidsDialog()->GetList().FlushPendingRows();
        Repaint();
    }
    const CLiveView single = View();

    // The same events in one burst from a fresh run.
    DestroyFrame();
    theAuction.GetConnection().Close();
    server.Stop();
    NewRun();
    CreateFrame();
    StartRun(seam);
    server.Broadcast(events);
    // Applied, and the marked changes, the history's queued lines and the
    // bids list's rows below the view flushed once their timers fired.
    ASSERT_TRUE(Pump(
        [&] {
            return seam.events == int(events.size()) && !frame->GetLots()->HasPendingChanges() &&
                   !frame->GetHistory().HasPending() && !frame->GetBidsDialog()->GetList().HasPendingRows();
        },
        20000));
    const CLiveView burst = View();

    EXPECT_EQ(single.bidRows, burst.bidRows);
    EXPECT_GE(single.bidRows.size(), 33u);
    EXPECT_EQ(single.values, burst.values);
    EXPECT_EQ(single.history, burst.history);
    EXPECT_EQ(single.historySelection, burst.historySelection);
    EXPECT_EQ(single.ticker, burst.ticker);
    EXPECT_FALSE(single.bidsPixels.empty());
    EXPECT_TRUE(single.bidsPixels == burst.bidsPixels) << "the bids dialog";
    EXPECT_TRUE(single.lotsPixels == burst.lotsPixels) << "the lots list";
    EXPECT_TRUE(single.historyPixels == burst.historyPixels) << "the history";
}
