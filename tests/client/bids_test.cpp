// The bids list (rows, colours, context-menu commands and their web pages),
// the bids-list dialog's values, and the history list (line kinds, colours,
// the maximum number of lines).
#include "client/ctl_bids.h"
#include "client/ctl_history.h"
#include "client/dlg_bids.h"
#include "client/bids_ids.h"
#include "client/frame.h"
#include "client/app.h"

#include "auction/auction.h"
#include "auction/base64.h"
#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/number_format.h"
#include "auction/server_message.h"
#include "auction/tender.h"
#include "tests/auction/model_builders.h"
#include "tests/client/cell_capture.h"
#include "tests/client/child_pixels.h"
#include "tests/support/amount_fit_tally.h"
#include "tests/support/ampersand_names.h"
#include "tests/support/metafile_text.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "tests/auction/recording_client_seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bids_test {

using namespace cell_capture;
using namespace model_test;
using namespace test_support;

namespace {

const int32_t kAuctioneer = 77; // the auctioneer token of TenderRecord
const int32_t kBroker = 501;

// A framework window as parent: it reflects owner draw and notifications.
struct ParentWnd : CWnd
{
    ParentWnd(int width, int height)
    {
        CreateEx(0,
                 AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                 "Lances", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
    }
    ~ParentWnd() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// The logged-in user's token for the length of a test.
struct UserToken
{
    explicit UserToken(int32_t token) { theAuction.SetUserToken(token); }
    ~UserToken() { theAuction.SetUserToken(0); }
};

// Paints one row of an owner-drawn list box into a metafile and reads back
// the texts and their colours.
std::vector<TextRun> PaintRow(CListBox& list, int row, bool selected = false)
{
    CRect item;
    list.GetItemRect(row, &item);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = static_cast<UINT>(row);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = selected ? ODS_SELECTED : 0;
    dis.hwndItem = list.m_hWnd;
    dis.rcItem = item;
    dis.itemData = list.GetItemData(row);
    return CaptureRow(list.m_hWnd, dis, RGB(1, 2, 3), [&list](LPDRAWITEMSTRUCT d) { list.DrawItem(d); });
}

std::string PercentEncoded(const CString& text)
{
    std::string out;
    static const char hex[] = "0123456789ABCDEF";
    for (const char* p = text; *p; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
        {
            out += char(c);
        }
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A purchase tender (lowest bid wins) with lot 1 (quantity 10) and four
// participants: A the best, B the user's own, C disqualified and the user's
// too, D registered without a bid yet.
struct BidsModel
{
    OneTender model;
    CLot* lot = nullptr;

    explicit BidsModel(TenderSpec spec = Purchase(), WORD state = kStateNotReleased) : model(spec)
    {
        LotSpec l;
        l.quantity = 10.0;
        l.opening = 100.0;
        l.state = state;
        lot = model.AddLot(l);
        Bid(100.0, 11, 0, "AAA01", 1);
        Bid(110.0, 22, 0, "BBB02", 2);
        Bid(120.0, 33, 1, "CCC03", 3);
        Bid(0.0, 44, 0, "", 4);
        lot->RecalcBestBid();
        lot->FindBid(22, 0)->AddUser(kBroker);
        lot->FindBid(33, 1)->AddUser(kBroker);
        lot->FindBid(33, 1)->SetDisqualified(true);
    }
    static TenderSpec Purchase()
    {
        TenderSpec t;
        t.modality = 2;
        return t;
    }
    void Bid(double value, int32_t low, int32_t high, const char* code, WORD order)
    {
        BidSpec b;
        b.value = value;
        b.low = low;
        b.high = high;
        b.code = code;
        b.order = order;
        model.Bid(b);
    }
};

// The bids list in a parent window, as the dialog's template makes it.
struct ListFixture
{
    ParentWnd parent{420, 300};
    CCtlBids list;
    ListFixture()
    {
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_NOTIFY |
                                    LBS_NOINTEGRALHEIGHT,
                                CRect(0, 0, 400, 260), &parent, IDC_BIDS_LIST));
    }
};

} // namespace

TEST(BidsList, RowsListTheLotsParticipantsInOrderWithTheirColours)
{
    BidsModel m;
    ASSERT_EQ(11, m.lot->GetBestKeyLow());
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    UserToken user(kBroker);
    ListFixture f;
    f.list.Fill(m.lot);
    ASSERT_EQ(4, f.list.GetCount());
    EXPECT_EQ(CCtlBids::kRowHeight, f.list.GetItemHeight(0));
    EXPECT_EQ(m.lot, f.list.GetLot());
    EXPECT_EQ(nullptr, f.list.GetSelectedItem());

    struct Row
    {
        const char* text;
        const char* value;
        bool best, own, disqualified;
        COLORREF colour;
    } const rows[] = {
        {"AAA01", "100,000", true, false, false, CCtlBids::kBestColour},
        {"BBB02", "110,000", false, true, false, CCtlBids::kOwnColour},
        {"CCC03", "120,000", false, true, true, CCtlBids::kDisqualifiedColour},
        {"00000000000044", "0,000", false, false, false, CCtlBids::kNoBidColour},
    };
    for (int i = 0; i < 4; ++i)
    {
        const Row& r = rows[i];
        const CBidItem* item = f.list.GetItem(i);
        ASSERT_NE(nullptr, item) << i;
        EXPECT_STREQ(r.text, item->text) << i;
        EXPECT_EQ(r.best, item->best) << i;
        EXPECT_EQ(r.own, item->own) << i;
        EXPECT_EQ(r.disqualified, item->disqualified) << i;
        EXPECT_EQ(3, item->decimals);
        EXPECT_EQ(m.lot, item->lot);
        std::vector<TextRun> runs = PaintRow(f.list, i);
        const TextRun* name = FindRun(runs, r.text);
        const TextRun* value = FindRun(runs, r.value);
        ASSERT_NE(nullptr, name) << r.text;
        ASSERT_NE(nullptr, value) << r.value;
        EXPECT_EQ(r.colour, name->colour) << r.text;
        EXPECT_EQ(r.colour, value->colour) << r.text;
    }

    // The best bid stays red even when it is the user's own.
    m.lot->FindBid(11, 0)->AddUser(kBroker);
    f.list.Fill(m.lot);
    EXPECT_TRUE(f.list.GetItem(0)->own);
    EXPECT_EQ(CCtlBids::kBestColour, FindRun(PaintRow(f.list, 0), "AAA01")->colour);

    // Refilling replaces the rows; no lot leaves the list empty.
    f.list.Fill(nullptr);
    EXPECT_EQ(0, f.list.GetCount());
    EXPECT_EQ(nullptr, f.list.GetLot());
}

TEST(BidsList, ShowsClientNamesWhereTheTenderPublishesThem)
{
    TenderSpec spec = BidsModel::Purchase();
    spec.namesPublished = 1;
    BidsModel m(spec);
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    CClientRecord client = {};
    std::strcpy(client.name, "Comercial Lima Ltda");
    ASSERT_TRUE(seam.GetClientList().Add(22, 0, client));
    ListFixture f;
    f.list.Fill(m.lot);
    ASSERT_EQ(4, f.list.GetCount());
    EXPECT_STREQ("error", f.list.GetItem(0)->text); // a code, but no client record
    EXPECT_STREQ("Comercial Lima Ltda", f.list.GetItem(1)->text);
    EXPECT_STREQ("00000000000044", f.list.GetItem(3)->text); // no code: the document number
}

namespace {

// Lot 5 of the tender as a cluster head showing totals, with one item.
CLot* AddTotalsClusterHead(OneTender& model)
{
    LotSpec head;
    head.lot = 5;
    head.cluster = 1;
    head.totals = 1;
    LotSpec item = head;
    item.item = 1;
    model.AddLot(head);
    model.AddLot(item);
    model.Link();
    return model.Lot(5, 0);
}

} // namespace

TEST(BidsList, ClusterItemMarksTheBestBidOfItsHead)
{
    TenderSpec spec = BidsModel::Purchase();
    OneTender model(spec);
    CLot* headLot = AddTotalsClusterHead(model);
    CLot* itemLot = model.Lot(5, 1);
    ASSERT_NE(nullptr, headLot);
    ASSERT_NE(nullptr, itemLot);
    ASSERT_TRUE(itemLot->IsClusterItem());
    // On the item, participant 2 bids lower; on the head, participant 1 is best.
    itemLot->AddBid(1, 0, 50.0, 0, 0, 1, -1);
    itemLot->AddBid(2, 0, 40.0, 0, 0, 2, -1);
    headLot->AddBid(1, 0, 500.0, 0, 0, 1, -1);
    headLot->AddBid(2, 0, 600.0, 0, 0, 2, -1);
    headLot->RecalcBestBid();
    ASSERT_EQ(1, headLot->GetBestKeyLow());

    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    ListFixture f;
    f.list.Fill(itemLot);
    ASSERT_EQ(2, f.list.GetCount());
    EXPECT_EQ(1, f.list.GetItem(0)->idLow);
    EXPECT_TRUE(f.list.GetItem(0)->best);
    EXPECT_FALSE(f.list.GetItem(1)->best);
}

namespace {

// The list-box messages that reached a window through the thread's
// window-procedure hook.
HWND g_hookedList = nullptr;
std::vector<UINT> g_hookedMessages;

LRESULT CALLBACK RecordListMessages(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && cwp != nullptr && cwp->hwnd == g_hookedList && cwp->message >= LB_ADDSTRING &&
        cwp->message <= LB_MSGMAX)
        g_hookedMessages.push_back(cwp->message);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// A live event on the lot shown: the rows come up to date (new bids appended,
// the best-bid mark moved) as a new fill shows them, and the rows are added
// and read without the thread's window-procedure hooks (each hooked message
// costs the platform server round trips, and a burst adds one row per bid).
TEST(BidsList, UpdateShowsWhatAFillShowsWithoutRunningTheThreadsHooks)
{
    BidsModel m;
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    UserToken user(kBroker);
    ListFixture f;
    f.list.Fill(m.lot);
    ASSERT_EQ(4, f.list.GetCount());

    // Two new participants, the second one the new best bid.
    m.lot->AddBid(55, 0, 105.0, 0, 0, 5, -1);
    m.lot->AddBid(66, 0, 90.0, 0, 0, 6, -1);
    ASSERT_EQ(66, m.lot->GetBestKeyLow());
    g_hookedList = f.list.m_hWnd;
    g_hookedMessages.clear();
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordListMessages, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    f.list.Update(m.lot);
    f.list.UpdateWindow(); // the rows in view repaint, each reading its item
    ::UnhookWindowsHookEx(hook);
    g_hookedList = nullptr;
    EXPECT_TRUE(std::find(g_hookedMessages.begin(), g_hookedMessages.end(), UINT(LB_ADDSTRING)) ==
                g_hookedMessages.end());
    EXPECT_TRUE(std::find(g_hookedMessages.begin(), g_hookedMessages.end(), UINT(LB_GETITEMDATA)) ==
                g_hookedMessages.end());
    EXPECT_TRUE(std::find(g_hookedMessages.begin(), g_hookedMessages.end(), UINT(LB_GETCOUNT)) ==
                g_hookedMessages.end());

    ListFixture fresh;
    fresh.list.Fill(m.lot);
    ASSERT_EQ(6, f.list.GetCount());
    ASSERT_EQ(6, fresh.list.GetCount());
    for (int i = 0; i < 6; ++i)
    {
        const CBidItem* updated = f.list.GetItem(i);
        const CBidItem* filled = fresh.list.GetItem(i);
        ASSERT_NE(nullptr, updated);
        ASSERT_NE(nullptr, filled);
        EXPECT_STREQ(filled->text, updated->text) << i;
        EXPECT_EQ(filled->value, updated->value) << i;
        EXPECT_EQ(filled->best, updated->best) << i;
        EXPECT_EQ(filled->own, updated->own) << i;
        EXPECT_EQ(filled->disqualified, updated->disqualified) << i;
    }
    EXPECT_TRUE(f.list.GetItem(5)->best);
    EXPECT_FALSE(f.list.GetItem(0)->best);
    EXPECT_EQ(LB_ERR, f.list.GetCurSel());
    EXPECT_EQ(0, f.list.GetTopIndex());
}
namespace {

// A steady clock the test moves by hand.
struct HandClock : CClock
{
    int64_t now = 50000;
    int64_t SteadyMilliseconds() override { return now; }
};

} // namespace

// New rows below the rows in view change only the scroll bar: while bids keep
// coming the list box gets them at most once a period, and its timer gives it
// the rest once no bid has come for the quiet time or the period is over;
// rows in view or a period gone by get them at once. What the list then shows
// is what a fill shows.
TEST(BidsList, RowsBelowTheViewReachTheListBoxOnceAPeriodOrWhenTheStreamGoesQuiet)
{
    const int64_t quiet = CCtlBids::kRowCountQuietMs;
    const int64_t period = CCtlBids::kRowCountPeriodMs;
    // One step: the clock moves on, then two more bids reach the list
    // (Update) or its timer fires; then the rows are pending or not.
    struct Step
    {
        int64_t afterMs;
        bool bids; // false: the timer
        bool pending;
    };
    struct Case
    {
        const char* name;
        int extraBids; // beyond the model's four: 0 keeps every row in view
        std::vector<Step> steps;
    } const cases[] = {
        {"rows in view", 0, {{10, true, false}}},
        {"a period gone by", 40, {{period, true, false}}},
        {"the stream goes quiet",
         40,
         {{10, true, true},
          {quiet - 1, false, true},
          {0, true, true}, // a new bid: the quiet time starts again
          {quiet - 1, false, true},
          {1, false, false}}},
        {"the stream goes on to the end of the period",
         40,
         {{10, true, true}, {period - 20, true, true}, {5, false, true}, {5, false, false}}},
    };
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    UserToken user(kBroker);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HandClock clock;
        CClock::Scope useClock(&clock);
        BidsModel m;
        WORD order = 10;
        double value = 99.0;
        auto addBids = [&](int n) {
            for (int i = 0; i < n; ++i, ++order, value -= 0.5)
                m.lot->AddBid(1000 + order, 0, value, 0, 0, order, -1);
        };
        addBids(c.extraBids);
        m.lot->RecalcBestBid();
        ListFixture f;
        f.list.Fill(m.lot);
        addBids(2);
        f.list.Update(m.lot); // the first update after a fill gives its rows at once
        ASSERT_EQ(m.lot->GetBidCount(), f.list.GetCount());
        EXPECT_FALSE(f.list.HasPendingRows());

        int shown = f.list.GetCount();
        for (size_t s = 0; s < c.steps.size(); ++s)
        {
            const Step& step = c.steps[s];
            SCOPED_TRACE(s);
            clock.now += step.afterMs;
            if (step.bids)
            {
                addBids(2);
                f.list.Update(m.lot);
            }
            else
            {
                f.list.SendMessage(WM_TIMER, CCtlBids::kRowCountTimer);
            }
            const int rows = m.lot->GetBidCount();
            EXPECT_EQ(step.pending, f.list.HasPendingRows());
            if (!step.pending)
                shown = rows;
            EXPECT_EQ(shown, f.list.GetCount());
            // The kept rows are there to be read, the newest the best, and
            // the previous best has lost its mark.
            ASSERT_NE(nullptr, f.list.GetItem(rows - 1));
            EXPECT_TRUE(f.list.GetItem(rows - 1)->best);
            EXPECT_FALSE(f.list.GetItem(rows - 3)->best);
        }
        // Nothing is left pending, and no timer left running.
        ASSERT_FALSE(f.list.HasPendingRows());
        EXPECT_FALSE(::KillTimer(f.list.m_hWnd, CCtlBids::kRowCountTimer));
        const int rows = m.lot->GetBidCount();
        ListFixture fresh;
        fresh.list.Fill(m.lot);
        ASSERT_EQ(rows, f.list.GetCount());
        ASSERT_EQ(rows, fresh.list.GetCount());
        for (int i = 0; i < rows; ++i)
        {
            EXPECT_EQ(fresh.list.GetItem(i)->idLow, f.list.GetItem(i)->idLow) << i;
            EXPECT_EQ(fresh.list.GetItem(i)->best, f.list.GetItem(i)->best) << i;
        }
        // Another fill forgets what was pending, its timer with it.
        addBids(2);
        clock.now += 10;
        f.list.Update(m.lot);
        f.list.Fill(nullptr);
        EXPECT_FALSE(f.list.HasPendingRows());
        EXPECT_FALSE(::KillTimer(f.list.m_hWnd, CCtlBids::kRowCountTimer));
        EXPECT_EQ(0, f.list.GetCount());
    }
}

namespace {

// Every message the thread's windows were sent, through the thread's
// window-procedure hook.
std::vector<UINT> g_sentMessages;

LRESULT CALLBACK RecordSentMessages(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && cwp != nullptr)
        g_sentMessages.push_back(cwp->message);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// A busy lot is shown and left without a message per row: the list holds
// only a row count (no WM_DELETEITEM for each row that goes, no message for
// each row that comes), and shows the same rows as ever.
TEST(BidsList, ABusyLotIsFilledAndEmptiedWithoutAMessagePerRow)
{
    BidsModel m;
    const int kBids = 5000;
    for (int i = 0; i < kBids; ++i)
        m.lot->AddBid(1000 + i, 0, 99.0 - i * 0.001, 0, 0, WORD(10 + i), -1);
    m.lot->RecalcBestBid();
    const int rows = m.lot->GetBidCount();
    ASSERT_EQ(kBids + 4, rows);
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    UserToken user(kBroker);
    ListFixture f;
    EXPECT_NE(0u, f.list.GetStyle() & LBS_NODATA);
    g_sentMessages.clear();
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordSentMessages, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    f.list.Fill(m.lot);
    f.list.UpdateWindow();
    ASSERT_EQ(rows, f.list.GetCount());
    f.list.Fill(nullptr);
    EXPECT_EQ(0, f.list.GetCount());
    f.list.Fill(m.lot);
    f.list.UpdateWindow();
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(0, std::count(g_sentMessages.begin(), g_sentMessages.end(), UINT(WM_DELETEITEM)));
    EXPECT_LT(g_sentMessages.size(), 200u) << "a handful of messages, whatever the number of rows";

    // The rows are those of the lot, in order, the newest (lowest) the best,
    // and each is drawn from its own item.
    ASSERT_EQ(rows, f.list.GetCount());
    const CBidItem* last = f.list.GetItem(rows - 1);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(1000 + kBids - 1, last->idLow);
    EXPECT_TRUE(last->best);
    EXPECT_EQ(11, f.list.GetItem(0)->idLow);
    EXPECT_FALSE(f.list.GetItem(0)->best);
    EXPECT_EQ(nullptr, f.list.GetItem(rows));
    f.list.SetTopIndex(rows - 1);
    const std::vector<TextRun> runs = PaintRow(f.list, rows - 1, true);
    const TextRun* lastRun = FindRun(runs, last->text);
    ASSERT_NE(nullptr, lastRun) << last->text;
    EXPECT_EQ(CCtlBids::kBestColour, lastRun->colour);
    // Selecting a row and reading it back.
    f.list.SetCurSel(1);
    ASSERT_NE(nullptr, f.list.GetSelectedItem());
    EXPECT_EQ(22, f.list.GetSelectedItem()->idLow);
}

// A purchase lot whose one bid, 1.234.567,125, is its best.
CLot* AddLotWithAWideBestBid(OneTender& model, const char* code)
{
    LotSpec l;
    l.quantity = 1.0;
    l.opening = 2000000.0;
    CLot* lot = model.AddLot(l);
    BidSpec b;
    b.value = 1234567.125;
    b.low = 11;
    b.code = code;
    b.order = 1;
    model.Bid(b);
    lot->RecalcBestBid();
    return lot;
}

// A row narrower than its amount never shows a shorter number: the value is
// drawn whole, or with its fraction cut and an ellipsis (every whole digit
// kept), or as "#" marks, and always inside the row; the participant's code
// takes the room left of it, cut first (with an ellipsis, then not drawn),
// never under the amount (it read "ABC1999.999.999.999.999,875").
TEST(BidsList, ARowNarrowerThanItsAmountNeverShowsAShorterNumber)
{
    OneTender model(BidsModel::Purchase());
    CLot* lot = AddLotWithAWideBestBid(model, "ABC123");
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    UserToken user(kBroker);
    ListFixture f;
    f.list.Fill(lot);
    ASSERT_EQ(1, f.list.GetCount());
    const std::string whole = FormatValue(1234567.125, f.list.GetItem(0)->decimals).GetString();
    // The list's font, the system's when it has none (as the list box draws).
    HGDIOBJ font = f.list.GetFont() != nullptr ? f.list.GetFont()->GetSafeHandle() : nullptr;
    if (font == nullptr)
        font = ::GetStockObject(SYSTEM_FONT);
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ oldFont = ::SelectObject(screen, font);
    const auto width = [screen](const std::string& text) {
        SIZE size = {};
        ::GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
        return int(size.cx);
    };
    test_support::AmountFitTally tally(whole);
    int codesCut = 0, codesWhole = 0;
    for (int rowWidth = 200; rowWidth >= 40; rowWidth -= 5)
    {
        SCOPED_TRACE(rowWidth);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = f.list.m_hWnd;
        dis.rcItem = {0, 0, rowWidth, CCtlBids::kRowHeight};
        std::vector<TextRun> runs = CaptureRow(f.list.m_hWnd, dis, RGB(1, 2, 3), [&f, font](LPDRAWITEMSTRUCT d) {
            ::SelectObject(d->hDC, font);
            f.list.DrawItem(d);
        });
        // The amount is the last text drawn; a code before it, or none.
        ASSERT_FALSE(runs.empty());
        ASSERT_LE(runs.size(), 2u);
        const TextRun& amount = runs.back();
        EXPECT_LE(amount.x + width(amount.text), rowWidth - 3) << "inside the row: " << amount.text;
        tally.Add(amount.text);
        if (runs.size() == 2)
        {
            const TextRun& code = runs.front();
            EXPECT_LE(code.x + width(code.text) + CCtlBids::kAmountGap, amount.x)
                << "\"" << code.text << "\" beside \"" << amount.text << "\"";
            if (code.text == "ABC123")
            {
                ++codesWhole;
            }
            else
            {
                EXPECT_EQ("...", code.text.substr(code.text.size() - std::min<size_t>(3, code.text.size())));
            }
            codesCut += code.text != "ABC123";
        }
        // The code goes before the amount is cut.
        if (amount.text != whole)
        {
            EXPECT_EQ(1u, runs.size()) << "a code beside the cut amount";
        }
    }
    ::SelectObject(screen, oldFont);
    ::ReleaseDC(nullptr, screen);
    EXPECT_GT(codesWhole, 0);
    EXPECT_GT(codesCut, 0);
    EXPECT_GT(tally.Cut(), 0);
    EXPECT_GT(tally.Marks(), 0);
}

TEST(BidsListDialog, ShowsBestValueRowValueAndVariation)
{
    BidsModel m;
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    UserToken user(kBroker);
    ParentWnd parent(460, 420);
    CDlgBidsList dialog;
    ASSERT_TRUE(dialog.Create(&parent));
    dialog.MoveWindow(0, 0, 440, 380);
    dialog.ShowWindow(SW_SHOW);
    CCtlBids& list = dialog.GetList();
    ASSERT_NE(nullptr, list.m_hWnd);
    EXPECT_EQ(list.m_hWnd, ::GetDlgItem(dialog.m_hWnd, IDC_BIDS_LIST));

    // The lot's current best price is 100 and its quantity 10: unit values.
    dialog.ShowLot(m.lot);
    EXPECT_EQ(4, list.GetCount());
    EXPECT_EQ(m.lot, dialog.GetLot());
    char text[64] = {};
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_BEST, text, sizeof(text));
    EXPECT_STREQ("10,000", text);
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_GROUP, text, sizeof(text));
    EXPECT_STREQ(" Valores UNITÁRIOS ", text);
    EXPECT_TRUE(dialog.GetValueText().IsEmpty());
    EXPECT_TRUE(dialog.GetVariationText().IsEmpty());

    // Clicking participant B (110) shows its unit value and +10 %.
    CRect row;
    list.GetItemRect(1, &row);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.left + 5, row.top + 5));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.left + 5, row.top + 5));
    ASSERT_EQ(1, list.GetCurSel());
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_VALUE, text, sizeof(text));
    EXPECT_STREQ("11,000", text);
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_PARTICIPANT, text, sizeof(text));
    EXPECT_STREQ("BBB02", text);
    // A participant's text is the server's: an "&" in it is no mnemonic.
    EXPECT_NE(0, ::GetWindowLongA(::GetDlgItem(dialog.m_hWnd, IDC_BIDS_PARTICIPANT), GWL_STYLE) & SS_NOPREFIX);
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_VARIATION, text, sizeof(text));
    EXPECT_STREQ("10,00%", text);

    // Painted: the selected row grey, the others light blue, the best row's
    // text and mark red.
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PixelCapture shot;
    ASSERT_TRUE(shot.CaptureWindow(list.m_hWnd));
    CRect r0, r1, r3;
    list.GetItemRect(0, &r0);
    list.GetItemRect(1, &r1);
    list.GetItemRect(3, &r3);
    EXPECT_EQ(CCtlBids::kRowHeight, r0.Height());
    EXPECT_GT(shot.CountColor(CCtlBids::kSelectedBackColour, r1), r1.Width() * r1.Height() / 2);
    EXPECT_GT(shot.CountColor(CCtlBids::kBackColour, r0), r0.Width() * r0.Height() / 2);
    EXPECT_GT(shot.CountColor(CCtlBids::kBestColour, r0), 20);
    CRect mark(r0.left + 3 + CCtlBids::kMarkLeft, r0.top + 1, r0.left + 3 + CCtlBids::kMarkLeft + 16, r0.top + 17);
    EXPECT_GT(shot.CountColorNear(RGB(230, 0, 0), 30, mark), 10);
    EXPECT_EQ(0, shot.CountColor(CCtlBids::kBestColour, r1));
    EXPECT_GT(shot.CountColor(CCtlBids::kOwnColour, r1), 10);
    EXPECT_GT(shot.CountColor(CCtlBids::kNoBidColour, r3), 10);

    // A new opening price zeroes the bids: the bar shows no best price that
    // no bid holds.
    m.lot->SetOpeningPrice(120.0);
    dialog.ShowLot(m.lot);
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_BEST, text, sizeof(text));
    EXPECT_STREQ("0,000", text);

    // A cluster head shows totals; no lot empties the values and keeps the caption.
    dialog.ShowLot(nullptr);
    EXPECT_EQ(0, list.GetCount());
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_BEST, text, sizeof(text));
    EXPECT_STREQ("", text);
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_GROUP, text, sizeof(text));
    EXPECT_STREQ(" Valores UNITÁRIOS ", text);
    dialog.DestroyWindow();
}

// An amount wider than its field is never shown as a shorter number: as
// the bar narrows, the best value keeps every whole digit and says with an
// ellipsis that its fraction is cut, or shows "#" marks; the whole text
// comes back when the bar widens again.
TEST(BidsListDialog, AnAmountWiderThanItsFieldIsNeverAShorterNumber)
{
    OneTender model(BidsModel::Purchase());
    CLot* lot = AddLotWithAWideBestBid(model, "AAA01");
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    UserToken user(kBroker);
    ParentWnd parent(460, 420);
    CDlgBidsList dialog;
    ASSERT_TRUE(dialog.Create(&parent));
    dialog.MoveWindow(0, 0, 440, 380);
    dialog.ShowWindow(SW_SHOW);
    dialog.ShowLot(lot);
    const std::string whole = "1.234.567,125";
    ASSERT_EQ(whole, std::string(dialog.GetBestText()));
    const auto shown = [&] {
        char text[64] = {};
        ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_BEST, text, sizeof(text));
        return std::string(text);
    };
    EXPECT_EQ(whole, shown());
    test_support::AmountFitTally tally(whole);
    for (int width = 420; width >= 90; width -= 10)
    {
        SCOPED_TRACE(width);
        dialog.MoveWindow(0, 0, width, 380);
        tally.Add(shown());
    }
    EXPECT_GT(tally.Cut(), 0) << "the narrow bar cut the fraction";
    EXPECT_GT(tally.Marks(), 0) << "the narrowest shows marks";
    dialog.MoveWindow(0, 0, 440, 380);
    EXPECT_EQ(whole, shown()) << "the whole amount again";
    dialog.DestroyWindow();
}

TEST(BidsListDialog, ClusterHeadShowsTotals)
{
    OneTender model(BidsModel::Purchase());
    CLot* headLot = AddTotalsClusterHead(model);
    ASSERT_TRUE(headLot->IsClusterLot());
    ASSERT_GT(headLot->GetQuantity(), 1.0);
    headLot->AddBid(1, 0, 500.0, 0, 0, 1, -1);
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    ParentWnd parent(460, 420);
    CDlgBidsList dialog;
    ASSERT_TRUE(dialog.Create(&parent));
    dialog.ShowLot(headLot);
    char text[64] = {};
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_GROUP, text, sizeof(text));
    EXPECT_STREQ(" Valores TOTAIS ", text);
    // The row's value is the total, not divided by the head's quantity.
    dialog.GetList().SetCurSel(0);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BIDS_LIST, LBN_SELCHANGE), LPARAM(dialog.GetList().m_hWnd));
    ::GetDlgItemTextA(dialog.m_hWnd, IDC_BIDS_VALUE, text, sizeof(text));
    EXPECT_STREQ("500,000", text);
    dialog.DestroyWindow();
}

// A change of lot, from one showing unit values to a cluster head showing
// totals and back, repaints the values' group with its new caption: its
// labels ("Melhor lance", "Variação %") and its fields, borders included,
// stay on the screen.
TEST(BidsListDialog, ALotChangeKeepsTheValuesLabelsAndFieldsOnTheScreen)
{
    BidsModel m;
    OneTender cluster(BidsModel::Purchase());
    CLot* headLot = AddTotalsClusterHead(cluster);
    ASSERT_TRUE(headLot->IsClusterLot());
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    UserToken user(kBroker);
    ParentWnd parent(460, 420);
    CDlgBidsList dialog;
    ASSERT_TRUE(dialog.Create(&parent));
    dialog.MoveWindow(0, 0, 440, 380);
    dialog.ShowWindow(SW_SHOW);
    parent.SetForegroundWindow();
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (CLot* lot : {m.lot, headLot, m.lot})
    {
        dialog.ShowLot(lot);
        dialog.UpdateWindow();
        test_support::PumpPending();
        const std::vector<std::string> missing = child_pixels::ChildrenNotShown(dialog.m_hWnd);
        EXPECT_TRUE(missing.empty()) << (lot == headLot ? "totals" : "unit values") << ": "
                                     << ::testing::PrintToString(missing);
    }
    dialog.DestroyWindow();
}

namespace {

// The bids list with its menu and its sending answered by the test.
struct MenuBids : CCtlBids
{
    UINT choice = 0;
    int menus = 0;
    std::vector<std::string> itemTexts;
    std::vector<bool> itemEnabled;
    struct Sent
    {
        WORD code;
        int32_t low, high;
    };
    std::vector<Sent> sent;

    UINT TrackContextMenu(CExtPopupMenuWnd* menu, CPoint) override
    {
        ++menus;
        itemTexts.clear();
        itemEnabled.clear();
        for (int i = 0; i < menu->ItemGetCount(); ++i)
        {
            itemTexts.push_back(static_cast<LPCSTR>(menu->ItemGetText(i)));
            itemEnabled.push_back(menu->ItemIsEnabled(i));
        }
        delete menu; // tracking would have deleted it
        return choice;
    }
    bool SendCommand(WORD code, const CLot*, int32_t low, int32_t high) override
    {
        sent.push_back({code, low, high});
        return true;
    }
};

struct MenuFixture
{
    ParentWnd parent{420, 300};
    MenuBids list;
    CRecordingClientSeam seam;
    CClientSeamScope scope{&seam};
    std::vector<std::string> pages;

    MenuFixture()
    {
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_NOTIFY |
                                    LBS_NOINTEGRALHEIGHT,
                                CRect(0, 0, 400, 260), &parent, IDC_BIDS_LIST));
        SetShellOpener([this](LPCSTR address, int) {
            pages.push_back(address);
            return true;
        });
    }
    ~MenuFixture()
    {
        SetShellOpener(nullptr);
        theAuction.SetUserToken(0);
    }
    // A right click on a row, then the context menu the click brings.
    void RightClick(int row)
    {
        CRect r;
        list.GetItemRect(row, &r);
        list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.left + 4, r.top + 4));
        CPoint screen(r.left + 4, r.top + 4);
        list.ClientToScreen(&screen);
        list.SendMessage(WM_CONTEXTMENU, WPARAM(list.m_hWnd), MAKELPARAM(screen.x, screen.y));
    }
};

} // namespace

TEST(BidsListMenu, CommandsByStateRoleAndAnswer)
{
    struct Case
    {
        const char* name;
        WORD state;
        int32_t user;
        int row;
        UINT choice;
        int answer;
        int menus;        // menus shown
        WORD sent;        // 0: nothing sent
        const char* page; // null: no page opened
        const char* box;  // the question or message shown, null: none
    } const cases[] = {
        {"classify yes", kStateNotReleased, kAuctioneer, 1, ID_BIDS_CLASSIFY, IDYES, 1, 450, nullptr,
         "Tem certeza que deseja CLASSIFICAR este participante ?"},
        {"classify no", kStateNotReleased, kAuctioneer, 1, ID_BIDS_CLASSIFY, IDNO, 1, 0, nullptr,
         "Tem certeza que deseja CLASSIFICAR este participante ?"},
        {"disqualify yes", kStateNotReleased, kAuctioneer, 1, ID_BIDS_DISQUALIFY, IDYES, 1, 460,
         "/tramvo/pm_motivo.asp",
         "ATENÇÃO - OPERAÇÃO IRREVERSÍVEL\r\n\r\nTem certeza que deseja DESCLASSIFICAR este participante ?"},
        {"disqualify no", kStateNotReleased, kAuctioneer, 1, ID_BIDS_DISQUALIFY, IDNO, 1, 0, nullptr,
         "ATENÇÃO - OPERAÇÃO IRREVERSÍVEL\r\n\r\nTem certeza que deseja DESCLASSIFICAR este participante ?"},
        {"disqualify closed box", kStateNotReleased, kAuctioneer, 1, ID_BIDS_DISQUALIFY, IDCANCEL, 1, 0, nullptr,
         "ATENÇÃO - OPERAÇÃO IRREVERSÍVEL\r\n\r\nTem certeza que deseja DESCLASSIFICAR este participante ?"},
        {"proposal", kStateNotReleased, kAuctioneer, 1, ID_BIDS_PROPOSAL, IDYES, 1, 0, "/tramvo/pm_proposta.asp",
         nullptr},
        {"menu dismissed", kStateNotReleased, kAuctioneer, 1, 0, IDYES, 1, 0, nullptr, nullptr},
        {"open lot", kStateNegotiating, kAuctioneer, 1, ID_BIDS_CLASSIFY, IDYES, 0, 0, nullptr,
         "Lote não pode ser classificado!\r\nSituação deve ser \"Não Liberado\"\r\npara permitir classificação."},
        {"broker", kStateNotReleased, kBroker, 1, ID_BIDS_CLASSIFY, IDYES, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BidsModel m(BidsModel::Purchase(), c.state);
        MenuFixture f;
        theAuction.SetUserToken(c.user);
        f.seam.SetMessageBoxAnswer(c.answer);
        f.list.choice = c.choice;
        f.list.Fill(m.lot);
        f.RightClick(c.row);
        EXPECT_EQ(c.row, f.list.GetCurSel());
        EXPECT_EQ(c.menus, f.list.menus);
        if (c.sent != 0)
        {
            ASSERT_EQ(1u, f.list.sent.size());
            EXPECT_EQ(c.sent, f.list.sent[0].code);
            EXPECT_EQ(22, f.list.sent[0].low);
            EXPECT_EQ(0, f.list.sent[0].high);
        }
        else
        {
            EXPECT_TRUE(f.list.sent.empty());
        }
        if (c.page != nullptr)
        {
            ASSERT_EQ(1u, f.pages.size());
            const std::string key = "0126"
                                    "02"
                                    "00000150"
                                    "000007"
                                    "00001"
                                    "00000000000022"
                                    "BBB02";
            const CString base64 = Base64Encode(key.data(), key.size());
            EXPECT_EQ(std::string(kOperatorSite) + c.page + "?proguid=" + PercentEncoded(base64), f.pages[0]);
        }
        else
        {
            EXPECT_TRUE(f.pages.empty());
        }
        const auto boxes = f.seam.GetCalls(CRecordingClientSeam::kMessageBox);
        if (c.box != nullptr)
        {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(c.box, boxes[0].text);
            // The questions are Yes/No with the question icon, the refusal
            // an Ok with the warning icon.
            EXPECT_EQ(c.sent != 0 || c.answer != IDYES ? UINT(MB_YESNO | MB_ICONQUESTION)
                                                       : UINT(MB_OK | MB_ICONEXCLAMATION),
                      boxes[0].style);
        }
        else
        {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST(BidsListMenu, TheTitleShowsTheParticipantAsTheServerSentIt)
{
    for (const char* code : test_support::kAmpersandNames)
    {
        SCOPED_TRACE(code);
        BidsModel m;
        m.Bid(130.0, 55, 0, code, 5);
        m.lot->RecalcBestBid();
        MenuFixture f;
        theAuction.SetUserToken(kAuctioneer);
        f.list.Fill(m.lot);
        int row = -1;
        for (int i = 0; i < f.list.GetCount(); ++i)
            if (const CBidItem* item = f.list.GetItem(i); item != nullptr && item->idLow == 55)
                row = i;
        ASSERT_GE(row, 0);
        f.RightClick(row);
        ASSERT_EQ(1, f.list.menus);
        ASSERT_FALSE(f.list.itemTexts.empty());
        EXPECT_EQ(code, test_support::ShownWithPrefixes(f.list.itemTexts[0]));
    }
}

namespace {
// Answers Yes, but while the question is open the list is given no lot (a
// new login rebuilt the rooms).
struct EmptyingSeam : CRecordingClientSeam
{
    CCtlBids* list = nullptr;
    int MessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style) override
    {
        CRecordingClientSeam::MessageBox(owner, text, title, style);
        if (list != nullptr)
            list->Fill(nullptr);
        return IDYES;
    }
};
} // namespace

TEST(BidsListMenu, NothingIsSentForALotThatLeftTheListDuringTheQuestion)
{
    BidsModel m;
    MenuFixture f;
    EmptyingSeam seam;
    seam.list = &f.list;
    CClientSeamScope scope(&seam);
    theAuction.SetUserToken(kAuctioneer);
    for (UINT command : {UINT(ID_BIDS_CLASSIFY), UINT(ID_BIDS_DISQUALIFY)})
    {
        f.list.Fill(m.lot);
        f.list.choice = command;
        f.RightClick(1);
        EXPECT_TRUE(f.list.sent.empty()) << command;
        EXPECT_TRUE(f.pages.empty()) << command;
    }
    EXPECT_EQ(2u, seam.GetCalls(CRecordingClientSeam::kMessageBox).size());
}

TEST(BidsListMenu, MenuNamesTheParticipantAndDisablesWhatDoesNotApply)
{
    BidsModel m;
    MenuFixture f;
    theAuction.SetUserToken(kAuctioneer);
    f.list.Fill(m.lot);

    f.RightClick(1);
    ASSERT_EQ(1, f.list.menus);
    const std::vector<std::string> texts = {"BBB02", "&Ver Proposta", "&Desclassificar", "&Classificar"};
    std::vector<std::string> shown;
    for (const std::string& t : f.list.itemTexts)
        if (!t.empty())
            shown.push_back(t);
    EXPECT_EQ(texts, shown);
    EXPECT_FALSE(f.list.itemEnabled[0]);
    const int disqualify =
        int(std::find(f.list.itemTexts.begin(), f.list.itemTexts.end(), "&Desclassificar") - f.list.itemTexts.begin());
    EXPECT_TRUE(f.list.itemEnabled[size_t(disqualify)]);

    // A disqualified participant cannot be disqualified again.
    f.RightClick(2);
    ASSERT_EQ(2, f.list.menus);
    EXPECT_EQ("CCC03", f.list.itemTexts[0]);
    EXPECT_FALSE(f.list.itemEnabled[size_t(disqualify)]);

    // Without a selected row nothing opens.
    f.list.SetCurSel(-1);
    f.list.SendMessage(WM_CONTEXTMENU, WPARAM(f.list.m_hWnd), MAKELPARAM(10, 10));
    EXPECT_EQ(2, f.list.menus);
}

TEST(BidsListMenu, PageKeyIsTheRowsOperatorKeyAndTheQueryIsEncoded)
{
    TenderSpec spec = BidsModel::Purchase();
    spec.year = 200;
    spec.number = 40000;
    spec.offerer = 150;
    OneTender model(spec);
    LotSpec l;
    l.lot = 65000;
    CLot* lot = model.AddLot(l);
    ASSERT_NE(nullptr, lot);
    CBidItem item;
    std::strcpy(item.text, "Zé/+=?&");
    item.idLow = -1;
    item.idHigh = 0;
    // The row's two ids and its display text.
    EXPECT_STREQ(static_cast<LPCSTR>(BuildOperatorPageKey(*lot, -1, 0, "Zé/+=?&")),
                 static_cast<LPCSTR>(CCtlBids::BuildProposalKey(*lot, item)));

    // The address carries only URL-safe characters after "proguid=".
    const CString address =
        BuildOperatorPageAddress(kOperatorSite, "/tramvo/pm_proposta.asp", CCtlBids::BuildProposalKey(*lot, item));
    const std::string a = static_cast<LPCSTR>(address);
    const size_t query = a.find("?proguid=");
    ASSERT_NE(std::string::npos, query);
    EXPECT_EQ(std::string::npos, a.find_first_of("+/=?&", query + 9));

    // A browser that could not be opened is reported.
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    SetShellOpener([](LPCSTR, int) { return false; });
    theAuction.SetUserToken(kAuctioneer);
    {
        BidsModel m;
        ParentWnd parent(420, 300);
        MenuBids list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(0, 0, 400, 200), &parent,
                                IDC_BIDS_LIST));
        list.Fill(m.lot);
        list.SetCurSel(0);
        list.RunCommand(ID_BIDS_PROPOSAL);
        EXPECT_EQ(1u, seam.GetCalls(CRecordingClientSeam::kMessageBox).size());
    }
    SetShellOpener(nullptr);
    theAuction.SetUserToken(0);
}

// ---------------------------------------------------------------------------
// History

namespace {

struct HistoryFixture
{
    ParentWnd parent{420, 300};
    CCtlHistory history;
    HistoryFixture()
    {
        EXPECT_TRUE(history.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS |
                                       LBS_OWNERDRAWFIXED,
                                   CRect(0, 0, 400, 260), &parent, 200));
        history.SendMessage(WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    }
    std::string Line(int i)
    {
        CString text;
        history.GetText(i, text);
        return static_cast<LPCSTR>(text);
    }
};

CServerMessage Event(const CLot& lot, WORD code)
{
    CServerMessage m;
    m.SetCode(code);
    m.SetModality(lot.GetModality());
    m.SetOfferer(lot.GetOfferer());
    m.SetYear(lot.GetYear());
    m.SetTenderNumber(lot.GetTenderNumber());
    m.SetLot(lot.GetLotNumber());
    m.SetItem(lot.GetItemNumber());
    return m;
}

} // namespace

TEST(HistoryList, KeepsAtMostTheMaximumDroppingOneOldLinePerAddition)
{
    HistoryFixture f;
    EXPECT_EQ(CCtlHistory::kRowHeight, f.history.GetItemHeight(0));
    f.history.SetMaximum(30);
    for (int i = 1; i <= 31; ++i)
        f.history.AddLine(("linha " + std::to_string(i)).c_str());
    f.history.FlushPending();
    ASSERT_EQ(30, f.history.GetCount());
    EXPECT_EQ("linha 2", f.Line(0));
    EXPECT_EQ("linha 31", f.Line(29));
    EXPECT_EQ(29, f.history.GetCurSel());
    EXPECT_EQ('0', f.history.GetLineKind(0));

    // Lowering the maximum does not cut the list at once: each addition
    // removes one line.
    f.history.SetMaximum(5);
    f.history.AddLine("linha 32");
    f.history.FlushPending();
    EXPECT_EQ(30, f.history.GetCount());
    EXPECT_EQ("linha 3", f.Line(0));

    // A maximum of 0 (or a 16-bit value read as negative) keeps nothing.
    for (int maximum : {0, 0xFFFF})
    {
        HistoryFixture g;
        g.history.SetMaximum(maximum);
        g.history.AddLine("x");
        g.history.AddLine("y");
        g.history.FlushPending();
        EXPECT_EQ(0, g.history.GetCount()) << maximum;
    }

    // Long texts are cut to fit the line.
    HistoryFixture h;
    const std::string longText(700, 'a');
    h.history.AddLine(longText.c_str());
    h.history.FlushPending();
    EXPECT_EQ(size_t(CCtlHistory::kMaxLineLength), h.Line(0).size());
}

// Lines queue and reach the list together when the flush timer fires,
// exactly as they would have one by one: each addition deletes at most one
// old line, also after the maximum was lowered, and the last line is
// selected.
TEST(HistoryList, QueuedLinesReachTheListAsIfAddedOneByOne)
{
    struct Case
    {
        int initial, maximum, added;
    };
    const Case cases[] = {{0, 50, 3}, {45, 50, 10}, {0, 5, 40}, {30, 5, 10}, {30, 5, 60}, {10, 0, 4}, {3, 0, 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.initial << " lines, maximum " << c.maximum << ", " << c.added << " more");
        HistoryFixture queued, direct;
        for (HistoryFixture* f : {&queued, &direct})
        {
            f->history.SetMaximum(std::max(c.initial, 1));
            for (int i = 0; i < c.initial; ++i)
                f->history.AddKindLine('2', ("antiga " + std::to_string(i)).c_str());
            f->history.SetMaximum(c.maximum);
        }
        for (int i = 0; i < c.added; ++i)
        {
            const std::string line = "nova " + std::to_string(i);
            queued.history.AddLine(line.c_str());
            direct.history.AddKindLine('0', line.c_str());
        }
        direct.history.SetCurSel(direct.history.GetCount() - 1);
        EXPECT_EQ(c.initial, queued.history.GetCount()) << "nothing reaches the list before the timer";
        EXPECT_TRUE(queued.history.HasPending());
        queued.history.SendMessage(WM_TIMER, CCtlHistory::kFlushTimer);
        EXPECT_FALSE(queued.history.HasPending());
        ASSERT_EQ(direct.history.GetCount(), queued.history.GetCount());
        for (int i = 0; i < direct.history.GetCount(); ++i)
        {
            EXPECT_EQ(direct.Line(i), queued.Line(i)) << i;
            EXPECT_EQ(direct.history.GetLineKind(i), queued.history.GetLineKind(i)) << i;
        }
        EXPECT_EQ(direct.history.GetCurSel(), queued.history.GetCurSel());
    }
}

TEST(HistoryList, EventLinesByKindWithTheirBackgrounds)
{
    OneTender model;
    LotSpec l;
    CLot* lot = model.AddLot(l);
    HistoryFixture f;
    f.history.SetMaximum(50);
    f.history.AddLine("livre");
    const CServerMessage going = Event(*lot, 50), negotiated = Event(*lot, 90), cancelled = Event(*lot, 110),
                         bid = Event(*lot, 10);
    f.history.AddEvent(kViewEvent, lot, &going);
    f.history.AddEvent(kViewEvent, lot, &negotiated);
    f.history.AddEvent(kViewEvent, lot, &cancelled);
    f.history.FlushPending();
    ASSERT_EQ(4, f.history.GetCount());
    // A new bid has no line, but the last line is selected again.
    f.history.SetCurSel(0);
    f.history.AddEvent(kViewEvent, lot, &bid);
    f.history.FlushPending();
    EXPECT_EQ(4, f.history.GetCount());
    EXPECT_EQ(3, f.history.GetCurSel());
    // Kind 4 (after a reload) adds nothing either.
    f.history.AddEvent(4, nullptr, nullptr);
    f.history.FlushPending();
    EXPECT_EQ(4, f.history.GetCount());

    const char kinds[] = {'0', '2', '3', 'x'};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kinds[i], f.history.GetLineKind(i)) << i;
    EXPECT_NE(std::string::npos, f.Line(2).find("Negociado ")) << f.Line(2);
    EXPECT_EQ(0u, f.Line(2).find("PREF-SP:007 / Lote: 1")) << f.Line(2);

    // The text runs are painted on their kind's background, without the kind.
    f.history.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PixelCapture shot;
    ASSERT_TRUE(shot.CaptureWindow(f.history.m_hWnd));
    CRect rows[4];
    for (int i = 0; i < 4; ++i)
        f.history.GetItemRect(i, &rows[i]);
    EXPECT_GT(shot.CountColor(CCtlHistory::kCountingColour, rows[1]), 50);
    EXPECT_GT(shot.CountColor(CCtlHistory::kFinishedColour, rows[2]), 50);
    for (int i : {0, 3})
    {
        EXPECT_EQ(0, shot.CountColor(CCtlHistory::kCountingColour, rows[i])) << i;
        EXPECT_EQ(0, shot.CountColor(CCtlHistory::kFinishedColour, rows[i])) << i;
    }
    const std::vector<TextRun> runs = PaintRow(f.history, 2);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ('P', runs[0].text[0]);
}

TEST(HistoryList, PaintsOnlyItsTextAsDrawTextDoes)
{
    // Painted over a green row, a line must give exactly what the platform's
    // DrawText gives: no fill of the row, and an "&" shown as it is.
    HistoryFixture f;
    f.history.SetMaximum(50);
    const char text[] = "Preço & Cia: A&B";
    f.history.AddLine(text);
    f.history.FlushPending();
    const int width = 400, height = CCtlHistory::kRowHeight;
    const COLORREF green = RGB(0, 128, 0);
    auto paint = [&](bool platform) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = ::CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
        RECT row = {0, 0, width, height};
        HBRUSH brush = ::CreateSolidBrush(green);
        ::FillRect(dc, &row, brush);
        ::DeleteObject(brush);
        HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        if (platform)
        {
            ::SetBkColor(dc, CCtlHistory::kPlainColour);
            ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
            ::DrawTextA(dc, text, -1, &row, DT_LEFT | DT_TOP | DT_NOPREFIX);
        }
        else
        {
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_LISTBOX;
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hwndItem = f.history.m_hWnd;
            dis.hDC = dc;
            dis.rcItem = row;
            dis.itemData = f.history.GetItemData(0);
            f.history.DrawItem(&dis);
        }
        ::GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        std::vector<uint32_t> pixels(p, p + width * height);
        ::SelectObject(dc, oldFont);
        ::SelectObject(dc, oldBitmap);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return pixels;
    };
    const std::vector<uint32_t> drawn = paint(false);
    EXPECT_TRUE(drawn == paint(true));
    // The end of the row keeps what was there.
    EXPECT_EQ(0x008000u, drawn[size_t(height / 2) * width + width - 1] & 0xFFFFFFu);
}

// The lines carry the server's names: each is drawn as it came, and a line
// cut at the list's edge shows it so in its tip too (which takes an "&" for a
// mnemonic unless doubled).
TEST(HistoryList, NamesFromTheServerAreShownWithTheirAmpersands)
{
    HistoryFixture f;
    f.history.SetMaximum(50);
    for (const char* name : test_support::kAmpersandNames)
    {
        SCOPED_TRACE(name);
        const std::string line = std::string("PREGAO12:012 / Lote: 1 - ") + name;
        std::string longLine = line;
        while (longLine.size() < 300)
            longLine += " lance recebido";
        f.history.ResetContent();
        f.history.AddLine(line.c_str());
        f.history.AddLine(longLine.c_str());
        f.history.FlushPending();
        ASSERT_EQ(2, f.history.GetCount());
        std::string drawn;
        for (const TextRun& run : PaintRow(f.history, 0))
            drawn += run.text;
        EXPECT_EQ(line, drawn);

        CRect rcLong;
        f.history.GetItemRect(1, &rcLong);
        TOOLINFOA info = {};
        info.cbSize = sizeof(info);
        ASSERT_NE(-1, f.history.OnToolHitTest(rcLong.CenterPoint(), &info)) << "the long line is cut";
        ASSERT_NE(nullptr, info.lpszText);
        EXPECT_EQ(longLine, test_support::ShownWithPrefixes(info.lpszText));
        std::free(info.lpszText);
    }
}

namespace {
// The bids list with the real context menu; only the sending is answered.
struct TrackedMenuBids : CCtlBids
{
    std::vector<WORD> sent;
    bool SendCommand(WORD code, const CLot*, int32_t, int32_t) override
    {
        sent.push_back(code);
        return true;
    }
};

// What the keyboard does in the tracked context menu, and the flags it
// was tracked with.
WORD g_menuKey = 0;
UINT g_trackedFlags = 0;

void CALLBACK PressMenuKey(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    CExtPopupMenuWnd* menu = CExtPopupMenuWnd::GetTrackingMenu();
    if (menu == nullptr || !menu->IsAnimationFinished())
        return;
    ::KillTimer(nullptr, idEvent);
    g_trackedFlags = menu->TrackFlagsGet();
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = g_menuKey;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof in[0]);
}
} // namespace

// The context menu is the toolkit's own menu, tracked until it closes with
// the flags 0x8780; its mnemonics choose, Escape chooses nothing.
TEST(BidsListMenu, TheRealMenuTracksAndAnswersTheChoice)
{
    test_support::SteppingKeyClock keyClock;
    for (const WORD key : {WORD('C'), WORD(VK_ESCAPE)})
    {
        SCOPED_TRACE(key);
        BidsModel m(BidsModel::Purchase(), kStateNotReleased);
        ParentWnd parent{420, 300};
        TrackedMenuBids list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_NOTIFY |
                                    LBS_NOINTEGRALHEIGHT,
                                CRect(0, 0, 400, 260), &parent, IDC_BIDS_LIST));
        CRecordingClientSeam seam;
        CClientSeamScope scope(&seam);
        seam.SetMessageBoxAnswer(IDYES);
        theAuction.SetUserToken(kAuctioneer);
        list.Fill(m.lot);
        list.SetCurSel(1);
        g_menuKey = key;
        g_trackedFlags = 0;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, PressMenuKey);
        CPoint screen(20, 20);
        list.ClientToScreen(&screen);
        list.SendMessage(WM_CONTEXTMENU, WPARAM(list.m_hWnd), MAKELPARAM(screen.x, screen.y));
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(0x8780u, g_trackedFlags);
        EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
        EXPECT_FALSE(CExtPopupMenuWnd::GetMenuSite().AreHooksInstalled());
        EXPECT_EQ(key == 'C' ? std::vector<WORD>{450} : std::vector<WORD>{}, list.sent);
        MSG msg;
        EXPECT_FALSE(::PeekMessage(&msg, parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "no WM_COMMAND";
        theAuction.SetUserToken(0);
    }
}

} // namespace bids_test
