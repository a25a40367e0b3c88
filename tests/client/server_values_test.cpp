// What a faulty or hostile server sends, as the windows show it: values that
// are not numbers (NaN, infinite, absurdly large) shown as "?" and never
// taken for a best bid; a flood of convocations for the user's own lots.
#include "client/frame.h"

#include "auction/auction.h"
#include "auction/bid.h"
#include "auction/lot.h"
#include "auction/lot_state.h"
#include "auction/server_message.h"
#include "client/ctl_bids.h"
#include "client/ctl_lots.h"
#include "client/ctl_notifier.h"
#include "client/dlg_bids.h"
#include "client/message_box.h"
#include "tests/client/cell_capture.h"
#include "tests/client/frame_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace frame_test;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// A text with a number no price has: "inf", "nan" or more digits in a row
// than fit a column.
bool Unreadable(const std::string& text)
{
    std::string lower;
    int run = 0, longest = 0;
    for (char c : text)
    {
        lower += char(std::tolower(static_cast<unsigned char>(c)));
        run = std::isdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
        longest = run > longest ? run : longest;
    }
    return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos || longest > 18;
}

// The texts one cell of a lot's row paints.
std::vector<std::string> CellTexts(HWND list, const CLot& lot, int column)
{
    DRAWITEMSTRUCT dis = {};
    dis.rcItem = CRect(0, 0, 400, 18);
    std::vector<std::string> out;
    for (const cell_capture::TextRun& run : cell_capture::CaptureRow(
             list, dis, RGB(0, 0, 0), [&](LPDRAWITEMSTRUCT d) { lot.DrawCell(d->hDC, column, d->rcItem); }))
        out.push_back(run.text);
    return out;
}

// The texts one row of the bids list paints.
std::vector<std::string> BidRowTexts(CCtlBids& list, int row)
{
    CRect rect;
    list.GetItemRect(row, &rect);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = UINT(row);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = list.m_hWnd;
    dis.rcItem = rect;
    std::vector<std::string> out;
    for (const cell_capture::TextRun& run :
         cell_capture::CaptureRow(list.m_hWnd, dis, RGB(0, 0, 0), [&](LPDRAWITEMSTRUCT d) { list.DrawItem(d); }))
        out.push_back(run.text);
    return out;
}

class ServerValuesTest : public ClientFrameFixture
{
protected:
    CLot* LotAt(int tender, WORD lot)
    {
        const int row = Row(tender, lot);
        return row >= 0 ? frame->GetLots()->GetLot(row) : nullptr;
    }
    CServerMessage Bid(int tender, WORD lot, int32_t participant, double value, WORD order)
    {
        CServerMessage e = MakeEvent(scenario, kCodeBid, tender, lot);
        e.SetParticipant(participant, 0);
        e.SetValue(value);
        e.SetOrder(order);
        return e;
    }
};

} // namespace

TEST_F(ServerValuesTest, ValuesThatAreNotNumbersShowAsQuestionMarksAndNeverWin)
{
    // In the bulk load: an infinite bid on the sale lot (a sale's highest),
    // one of minus infinity on the purchase lot (a purchase's lowest), and
    // the purchase lot's opening price not a number.
    SimBid infinite = scenario.bids[1];
    infinite.value = kInfinity;
    infinite.low = 333;
    infinite.code = "BIG";
    infinite.order = 3;
    SimBid negative = scenario.bids[4];
    negative.value = -kInfinity;
    negative.low = 222;
    negative.code = "NEG";
    negative.order = 2;
    scenario.bids.push_back(infinite);
    scenario.bids.push_back(negative);
    scenario.lots[3].opening = kNaN;
    ASSERT_TRUE(ConnectLive());
    CLot* sale = LotAt(kSaleTender, 1);
    CLot* purchase = LotAt(kPurchaseTender, 1);
    ASSERT_NE(nullptr, sale);
    ASSERT_NE(nullptr, purchase);
    ASSERT_EQ(sale, frame->GetSelectedLot());

    // Live: bids of NaN and 1e308 on the sale lot, a new price that is not a
    // number and an infinite minimum variation (both lines with a value).
    CServerMessage price = MakeEvent(scenario, kCodeNewPrice, kSaleTender, 1);
    price.SetValue(kNaN);
    CServerMessage variation = MakeEvent(scenario, kCodeMinimumVariation, kSaleTender, 1);
    variation.SetValue(kInfinity);
    server.Broadcast(std::vector<CServerMessage>{Bid(kSaleTender, 1, 444, kNaN, 4), Bid(kSaleTender, 1, 555, 1e308, 5),
                                                 price, variation});
    // The ticker's lines of the price and the variation (the last events)
    // tell that all four were applied.
    const auto tickerTexts = [&] {
        std::vector<std::string> texts;
        for (const CMarqueeThread::ItemInfo& item : frame->GetTicker().GetThread()->GetItems())
            texts.push_back(std::string(item.text));
        return texts;
    };
    const auto questionLines = [](const std::vector<std::string>& texts) {
        int n = 0;
        for (const std::string& text : texts)
            n += text.size() > 2 && text.compare(text.size() - 1, 1, "?") == 0;
        return n;
    };
    ASSERT_TRUE(Pump(
        [&] {
            return sale->GetBidCount() == 5 && frame->GetHistory().GetCount() >= 2 && questionLines(tickerTexts()) >= 2;
        },
        30000));
    frame->GetLots()->FlushChanges();
    frame->GetHistory().FlushPending();
    CCtlBids& list = frame->GetBidsDialog()->GetList();
    list.FlushPendingRows();
    test_support::PumpPending();

    // The best bids are the readable ones.
    EXPECT_EQ(111, sale->GetBestKeyLow());
    EXPECT_EQ(120.0, sale->GetBestValueField());
    EXPECT_EQ(111, purchase->GetBestKeyLow());
    EXPECT_EQ(45.0, purchase->GetBestValueField());

    // The lots list.
    const HWND lots = frame->GetLots()->GetSafeHwnd();
    EXPECT_EQ(std::vector<std::string>{"120,000"}, CellTexts(lots, *sale, 6));
    EXPECT_EQ(std::vector<std::string>{"?"}, CellTexts(lots, *purchase, 5));
    EXPECT_EQ(std::vector<std::string>{"45,000"}, CellTexts(lots, *purchase, 6));

    // The bids list: the unreadable bids show "?" and carry no best mark.
    ASSERT_EQ(5, list.GetCount());
    int unreadableRows = 0, hugeRow = -1;
    for (int row = 0; row < list.GetCount(); ++row)
    {
        const CBidItem* item = list.GetItem(row);
        const std::vector<std::string> texts = BidRowTexts(list, row);
        ASSERT_FALSE(texts.empty());
        for (const std::string& text : texts)
            EXPECT_FALSE(Unreadable(text)) << text;
        if (item->idLow == 333 || item->idLow == 444 || item->idLow == 555)
        {
            ++unreadableRows;
            EXPECT_EQ("?", texts.back()) << item->idLow;
            EXPECT_FALSE(item->best) << item->idLow;
        }
        if (item->idLow == 555)
            hugeRow = row;
        EXPECT_EQ(item->idLow == 111, item->best) << item->idLow;
    }
    EXPECT_EQ(3, unreadableRows);

    // The bids panel with the 1e308 bid chosen: its value "?", no variation.
    ASSERT_GE(hugeRow, 0);
    list.SetCurSel(hugeRow);
    frame->GetBidsDialog()->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), LBN_SELCHANGE),
                                        reinterpret_cast<LPARAM>(list.m_hWnd));
    EXPECT_EQ("?", std::string(frame->GetBidsDialog()->GetValueText()));
    EXPECT_EQ("", std::string(frame->GetBidsDialog()->GetVariationText()));
    EXPECT_EQ("12,000", std::string(frame->GetBidsDialog()->GetBestText()));

    // The ticker: the two lines with a value end with "?".
    const std::vector<std::string> ticker = tickerTexts();
    for (const std::string& text : ticker)
        EXPECT_FALSE(Unreadable(text)) << text;
    EXPECT_EQ(2, questionLines(ticker));
}

namespace {

const char kConvocationQuestion[] = "Deseja participar da CONVOCAÇÃO EFETUANDO NOVOS LANCES ?";

class ConvocationFloodTest : public ServerValuesTest
{
protected:
    // A second cluster lot of the sale tender (lot 3) whose first item has
    // the user's own bid, as lot 2 has.
    void AddSecondClusterLot()
    {
        SimLot item1 = scenario.lots[1];
        item1.lot = 3;
        SimLot item2 = scenario.lots[2];
        item2.lot = 3;
        scenario.lots.push_back(item1);
        scenario.lots.push_back(item2);
        SimBid own = scenario.bids[2];
        own.lot = 3;
        scenario.bids.push_back(own);
    }
    CServerMessage Convocation(WORD lot)
    {
        CServerMessage e = MakeEvent(scenario, kCodeConvocationStarted, kSaleTender, lot);
        e.SetParticipant(111, 0);
        return e;
    }
    // Sends the records, then one whose effect shows that all were handled.
    ::testing::AssertionResult SendAndWait(std::vector<CServerMessage> records)
    {
        CLot* purchase = LotAt(kPurchaseTender, 1);
        if (!purchase)
            return ::testing::AssertionFailure() << "no purchase lot";
        records.push_back(MakeEvent(scenario, kCodeGoingOnce, kPurchaseTender, 1));
        server.Broadcast(records);
        if (!Pump([&] { return purchase->GetState() == kStateGoingOnce; }, 20000))
            return ::testing::AssertionFailure() << "the records were not handled";
        return ::testing::AssertionSuccess();
    }
    size_t Answers(WORD lot)
    {
        size_t n = 0;
        for (const CServerMessage& m : server.Commands())
            n += m.GetCode() == kCodeConvocationAnswer && m.GetLot() == lot;
        return n;
    }
};

bool IsQuestion(const std::string& text)
{
    return text.find(kConvocationQuestion) != std::string::npos;
}

// The convocation question shown for real, as a thread timer found it.
struct SeenQuestion
{
    HWND box = nullptr;
    CRect rect;
};
SeenQuestion* s_seenQuestion = nullptr;

BOOL CALLBACK FindQuestion(HWND hWnd, LPARAM)
{
    char caption[16] = {}, className[16] = {};
    ::GetWindowTextA(hWnd, caption, sizeof(caption));
    ::GetClassNameA(hWnd, className, sizeof(className));
    if (!::IsWindowVisible(hWnd) || std::string(caption) != "ATENÇÃO" || std::string(className) != "#32770")
        return TRUE;
    s_seenQuestion->box = hWnd;
    ::GetWindowRect(hWnd, &s_seenQuestion->rect);
    ::PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK LookForQuestion(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_seenQuestion->box == nullptr)
        ::EnumThreadWindows(::GetCurrentThreadId(), FindQuestion, 0);
}

} // namespace

TEST_F(ConvocationFloodTest, OnePopupALotAndOneQuestionAtATime)
{
    AddSecondClusterLot();
    ASSERT_TRUE(ConnectLive());
    ASSERT_NE(nullptr, LotAt(kSaleTender, 3));
    std::vector<CServerMessage> flood;
    for (int i = 0; i < 200; ++i)
        flood.push_back(Convocation(WORD(2 + i % 2)));
    ASSERT_TRUE(SendAndWait(flood));

    // One pop-up for each lot: the one on the screen and one waiting.
    CCtlNotifier& notifier = frame->GetNotifier();
    EXPECT_NE(CCtlNotifier::kIdle, notifier.GetState());
    EXPECT_EQ(1, notifier.GetQueueCount());

    // The user clicks the pop-up; while its question is open the user clicks
    // the next one too, which asks nothing until the first is answered.
    // (An answerer of its own: a question opened inside another must be
    // counted, not wait for the recorder's lock.)
    int open = 0, deepest = 0, asked = 0;
    SetMessageBoxAnswerer([&](const char* text, const char*, UINT style) {
        if (!IsQuestion(text))
            return MessageBoxRecorder::DefaultAnswer(style);
        ++asked;
        deepest = std::max(deepest, ++open);
        if (asked == 1)
        {
            EXPECT_TRUE(Pump([&] { return notifier.GetState() != CCtlNotifier::kIdle; }));
            notifier.Dismiss();
            EXPECT_TRUE(Pump([&] { return notifier.GetState() == CCtlNotifier::kIdle; }));
            test_support::PumpPending();
        }
        --open;
        return IDNO;
    });
    notifier.Dismiss();
    ASSERT_TRUE(Pump([&] { return asked == 2; }));
    test_support::PumpPending();
    EXPECT_EQ(1, deepest);
    EXPECT_EQ(2, asked);
    // Each "Não" answered its own lot once.
    ASSERT_TRUE(server.WaitForCommand(kCodeConvocationAnswer, 5000, 2));
    // A record the server ignores, sent after them: once it has arrived, no
    // answer sent before it can still come.
    CServerMessage marker;
    marker.SetCode(9000);
    ASSERT_TRUE(theAuction.GetConnection().Send(marker));
    ASSERT_TRUE(server.WaitForCommand(9000, 5000));
    EXPECT_EQ(1u, Answers(2));
    EXPECT_EQ(1u, Answers(3));
    EXPECT_EQ(CCtlNotifier::kIdle, notifier.GetState());
    EXPECT_EQ(0, notifier.GetQueueCount());
    SetMessageBoxAnswerer(
        [](const char*, const char*, UINT style) { return MessageBoxRecorder::DefaultAnswer(style); });
}

TEST_F(ConvocationFloodTest, TheQuestionStandsAwayFromThePopup)
{
    ASSERT_TRUE(ConnectLive());
    // A work area whose right edge takes the pop-up to the middle of the
    // screen, and the main window centred on the pop-up: a box centred on
    // the screen or on its owner would stand where the user clicks.
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    struct RestoreWork
    {
        CRect rect;
        ~RestoreWork() { ::SystemParametersInfo(SPI_SETWORKAREA, 0, &rect, 0); }
    } restore{work};
    CRect narrow(0, 0, ::GetSystemMetrics(SM_CXSCREEN) / 2 + 80, ::GetSystemMetrics(SM_CYSCREEN) / 2 + 70);
    ASSERT_TRUE(::SystemParametersInfo(SPI_SETWORKAREA, 0, &narrow, 0));
    ASSERT_TRUE(SendAndWait({Convocation(2)}));
    CCtlNotifier& notifier = frame->GetNotifier();
    ASSERT_TRUE(Pump([&] { return notifier.GetState() == CCtlNotifier::kShown; }));
    const CRect popup = notifier.GetShownRect();
    CRect window;
    frame->GetWindowRect(&window);
    frame->SetWindowPos(nullptr, popup.CenterPoint().x - window.Width() / 2,
                        popup.CenterPoint().y - window.Height() / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // This question is shown for real.
    boxes.SetAnswer([](const std::string& text, UINT style) {
        return IsQuestion(text) ? -1 : MessageBoxRecorder::DefaultAnswer(style);
    });
    SeenQuestion seen;
    s_seenQuestion = &seen;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, LookForQuestion);
    notifier.Dismiss();
    EXPECT_TRUE(Pump([&] { return seen.box != nullptr && !::IsWindow(seen.box); }));
    ::KillTimer(nullptr, timer);
    s_seenQuestion = nullptr;
    boxes.SetAnswer(nullptr);
    ASSERT_NE(nullptr, seen.box);
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(seen.rect, popup))
        << "question " << seen.rect.left << "," << seen.rect.top << " " << seen.rect.Width() << "x"
        << seen.rect.Height() << ", pop-up " << popup.left << "," << popup.top << " " << popup.Width() << "x"
        << popup.Height();
    EXPECT_TRUE(server.WaitForCommand(kCodeConvocationAnswer, 5000));
}
