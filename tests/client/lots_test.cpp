// The lots list: rows from the model, the cells each lot paints, the cells an
// event repaints, the selection reported to the frame, the header and the
// connection-status pane.
#include "client/ctl_lots.h"
#include "client/ctl_status.h"
#include "client/lots_header.h"
#include "client/lots_view.h"

#include "auction/auction.h"
#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/server_message.h"
#include "auction/tender.h"
#include "tests/auction/model_builders.h"
#include "tests/client/cell_capture.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lots_test {

using namespace cell_capture;
using namespace model_test;
using namespace test_support;

namespace {

struct RecordingSink : CLotSelectionSink
{
    std::vector<CLot*> calls;
    void SelectLot(CLot* lot) override { calls.push_back(lot); }
};

// Rooms with tenders built from bulk records, as the bulk load builds them.
struct Model
{
    CRoomTable rooms;

    CTender* AddTender(int room, const TenderSpec& spec)
    {
        if (rooms.GetAt(room) == nullptr)
            rooms.CreateFromMask(static_cast<WORD>(1u << room), nullptr);
        TenderSpec t = spec;
        t.roomMask = static_cast<WORD>(1u << room);
        BulkRecord rec = TenderRecord(t);
        return rooms.GetAt(room)->GetTenders().AddFromBulk(rec.data(), t.roomMask);
    }
    static CLot* AddLot(CTender* tender, const TenderSpec& t, const LotSpec& l)
    {
        BulkRecord rec = LotRecord(t, l);
        return tender->GetLots().AddBulkLot(tender, rec.data());
    }
};

CServerMessage EventFor(const CLot& lot, WORD code)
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

// A framework window as the list's parent: it reflects the list's owner
// draw and notifications back to it, as the lots child does.
struct ParentWnd : CWnd
{
    ParentWnd(int width, int height)
    {
        CreateEx(0,
                 AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                 "Lotes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
    }
    ~ParentWnd() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    operator HWND() const { return m_hWnd; }
};

// The list paces its flushes by how long they take: the tests' steady clock
// stands still, or moves by `step` at every reading (a flush then takes
// `step` milliseconds).
struct StepClock : CClock
{
    int64_t now = 1000;
    int64_t step = 0;
    int64_t SteadyMilliseconds() override
    {
        const int64_t t = now;
        now += step;
        return t;
    }
};

// A lots list in a parent window, as the lots child creates it.
struct ListFixture
{
    StepClock clock;
    CClock::Scope useClock{&clock};
    ParentWnd parent{780, 340};
    RecordingSink sink;
    CCtlLots list;

    explicit ListFixture(const CRoomTable& rooms) : list(rooms, &sink)
    {
        EXPECT_TRUE(list.Create(CCtlLots::kStyle, CRect(0, 0, 740, 280), &parent, 100));
        list.AttachHeader();
        list.InsertColumns();
    }
    ~ListFixture()
    {
        if (list.m_hWnd != nullptr)
            list.DestroyWindow();
    }
    CRect Cell(int row, int column)
    {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        int left = r.left;
        for (int c = 0; c < column; ++c)
            left += list.GetColumnWidth(c);
        return CRect(left, r.top, left + list.GetColumnWidth(column), r.bottom);
    }
    // The rows and columns whose cells lie in the list's pending update region.
    std::vector<std::pair<int, int>> PendingCells()
    {
        std::vector<std::pair<int, int>> cells;
        CRgn rgn;
        rgn.CreateRectRgn(0, 0, 0, 0);
        ::GetUpdateRgn(list.m_hWnd, static_cast<HRGN>(rgn.GetSafeHandle()), FALSE);
        for (int row = 0; row < list.GetItemCount(); ++row)
            for (int column = 0; column < CCtlLots::kColumnCount; ++column)
            {
                CRect c = Cell(row, column);
                c.DeflateRect(2, 2);
                if (::RectInRegion(static_cast<HRGN>(rgn.GetSafeHandle()), &c))
                    cells.emplace_back(row, column);
            }
        return cells;
    }
    void Validate()
    {
        list.UpdateWindow();
        list.ValidateRect(nullptr);
    }
    // The list's flush timer fires.
    void FireFlushTimer() { list.SendMessage(WM_TIMER, CCtlLots::kFlushTimer); }
};

// Paints one row into a metafile and reads back the texts and their colours.
std::vector<TextRun> PaintRow(ListFixture& f, int row, COLORREF listTextColour = RGB(0, 0, 0))
{
    CRect item;
    f.list.GetItemRect(row, &item, LVIR_BOUNDS);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTVIEW;
    dis.itemID = static_cast<UINT>(row);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = f.list.m_hWnd;
    dis.rcItem = item;
    return CaptureRow(f.list.m_hWnd, dis, listTextColour, [&f](LPDRAWITEMSTRUCT d) { f.list.DrawItem(d); });
}

// Two rooms: room 0 with two tenders, room 2 with one; a cluster in room 2.
struct TwoRooms
{
    Model model;
    TenderSpec t1, t2, t3;
    std::vector<CLot*> lots; // in the order the rows must follow

    TwoRooms()
    {
        t1.number = 12;
        t2.number = 13;
        t3.number = 30;
        t3.offerer = 99;
        // Room 2 is created first: rows still follow room order.
        CTender* c = model.AddTender(2, t3);
        CTender* a = model.AddTender(0, t1);
        CTender* b = model.AddTender(0, t2);
        LotSpec l;
        l.lot = 1;
        l.opening = 1234.5;
        l.state = 9;
        lots.push_back(Model::AddLot(a, t1, l));
        l.lot = 2;
        l.state = 10;
        lots.push_back(Model::AddLot(a, t1, l));
        l.lot = 1;
        l.state = 13;
        lots.push_back(Model::AddLot(b, t2, l));
        // A cluster: head lot 5 and its two items.
        LotSpec h;
        h.lot = 5;
        h.cluster = 1;
        h.totals = 1;
        h.item = 1;
        CLot* i1 = Model::AddLot(c, t3, h);
        h.item = 2;
        CLot* i2 = Model::AddLot(c, t3, h);
        c->GetLots().LinkClusters(c);
        // The head is made by linking; the tender's order is the row order.
        for (int i = 0; i < c->GetLots().GetCount(); ++i)
            lots.push_back(c->GetLots().GetAt(i));
        (void)i1;
        (void)i2;
    }
};

} // namespace

TEST(LotsList, RowsFollowRoomTenderAndLotOrderAndRowZeroIsSelected)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    f.list.Reload();
    ASSERT_EQ(f.list.GetItemCount(), static_cast<int>(m.lots.size()));
    ASSERT_EQ(f.list.GetLotCount(), f.list.GetItemCount());
    // A virtual list: its rows are the lot array, nothing is kept per row
    // in the platform list.
    EXPECT_NE(0u, f.list.GetStyle() & LVS_OWNERDATA);
    for (int row = 0; row < f.list.GetItemCount(); ++row)
        EXPECT_EQ(f.list.GetLot(row), m.lots[static_cast<size_t>(row)]) << row;
    EXPECT_EQ(f.list.GetSelectedRow(), 0);
    EXPECT_EQ(f.list.GetSelectedLot(), m.lots[0]);
    ASSERT_FALSE(f.sink.calls.empty());
    EXPECT_EQ(f.sink.calls.back(), m.lots[0]);
    EXPECT_EQ(f.list.GetLot(f.list.GetItemCount()), nullptr);
    EXPECT_EQ(f.list.GetLot(-1), nullptr);

    // Eight left-aligned columns with their Portuguese titles.
    const char* titles[] = {"Edital", "Lote", "Situação", "Qtd", "Vencedor", "Pço Abertura", "Melhor Pço", "Modo"};
    CHeaderCtrl* header = f.list.GetHeaderCtrl();
    ASSERT_EQ(header->GetItemCount(), 8);
    for (int i = 0; i < 8; ++i)
    {
        char text[64] = {};
        HDITEM hd = {};
        hd.mask = HDI_TEXT | HDI_FORMAT;
        hd.pszText = text;
        hd.cchTextMax = sizeof(text);
        header->GetItem(i, &hd);
        EXPECT_STREQ(text, titles[i]);
        EXPECT_EQ(hd.fmt & HDF_JUSTIFYMASK, HDF_LEFT);
        // Each column as wide as its title; "Situação" as its longest
        // state ("Em negociação"); the amount columns at least as wide
        // (AmountColumnsKeepAGapAndWidenWithTheWindow).
        int width = f.list.GetStringWidth(titles[i]) + 17;
        if (i == 2)
            for (unsigned state = kStateFirst; state <= kStateLast; ++state)
                width = std::max(width, f.list.GetStringWidth(GetLotStateText(state)) + 17);
        if (CCtlLots::IsAmountColumn(i))
        {
            EXPECT_GE(f.list.GetColumnWidth(i), width) << titles[i];
        }
        else
        {
            EXPECT_EQ(f.list.GetColumnWidth(i), width) << titles[i];
        }
    }
}

// The amount columns never run into each other: each is as wide as its
// widest amount with a gap on either side ("1.300.000,0001.300.000,000" at
// the titles' widths), the price columns share the room the list has
// beyond its columns, widening with the window, and an event that brings a
// wider amount widens its column.
TEST(LotsList, AmountColumnsKeepAGapAndWidenWithTheWindow)
{
    Model model;
    TenderSpec t;
    CTender* tender = model.AddTender(0, t);
    LotSpec l;
    l.opening = 1300000.0; // the best price too, without bids
    Model::AddLot(tender, t, l);
    l.lot = 2;
    l.opening = 5.0;
    CLot* second = Model::AddLot(tender, t, l);
    ListFixture f(model.rooms);
    // The list's font as the lots child gives it, the one the rows are
    // measured in below.
    f.list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    f.list.InsertColumns();
    f.list.Reload();
    const auto textWidth = [&f](const std::string& text) { return f.list.GetStringWidth(text.c_str()); };
    const auto columnsFillTheList = [&f] {
        CRect client;
        f.list.GetClientRect(&client);
        int total = 0;
        for (int column = 0; column < CCtlLots::kColumnCount; ++column)
            total += f.list.GetColumnWidth(column);
        return total == client.Width();
    };
    for (const int width : {740, 1100})
    {
        SCOPED_TRACE(width);
        const int before = f.list.GetColumnWidth(5) + f.list.GetColumnWidth(6);
        const CRect oldCell = f.Cell(0, 5);
        f.list.ValidateRect(nullptr);
        f.list.MoveWindow(0, 0, width, 280, FALSE);
        if (width > 740)
        {
            EXPECT_EQ(before + width - 740, f.list.GetColumnWidth(5) + f.list.GetColumnWidth(6));
            // The amounts moved to their cells' new right ends: the rows the
            // resize did not uncover are repainted too (a floated bar left
            // the old amount beside the new one until the row was clicked).
            CRgn update;
            update.CreateRectRgn(0, 0, 0, 0);
            ::GetUpdateRgn(f.list.m_hWnd, static_cast<HRGN>(update.GetSafeHandle()), FALSE);
            EXPECT_TRUE(update.PtInRegion(oldCell.CenterPoint())) << "the old amount cell is repainted";
        }
        EXPECT_TRUE(columnsFillTheList());
        std::vector<TextRun> runs = PaintRow(f, 0);
        std::vector<const TextRun*> amounts;
        for (const TextRun& run : runs)
            if (run.text == "1.300.000,000")
                amounts.push_back(&run);
        ASSERT_EQ(2u, amounts.size()) << "the opening and the best price";
        for (size_t i = 0; i < 2; ++i)
        {
            const CRect cell = f.Cell(0, 5 + int(i));
            EXPECT_GE(amounts[i]->x, cell.left + CCtlLots::kCellGap);
            EXPECT_LE(amounts[i]->x + textWidth(amounts[i]->text), cell.right - CCtlLots::kCellGap);
        }
    }
    // A wider amount from the server widens its column, at the narrow width
    // too.
    f.list.MoveWindow(0, 0, 380, 280);
    const int needed = textWidth("987.654.321.987,500") + 2 * CCtlLots::kCellGap;
    ASSERT_LT(f.list.GetColumnWidth(5), needed);
    second->SetOpeningPrice(987654321987.5);
    CServerMessage e = EventFor(*second, kCodeNewOpeningPrice);
    f.list.OnLotChanged(kViewEvent, &e, 1);
    EXPECT_GE(f.list.GetColumnWidth(5), needed);
}

TEST(LotsList, ReloadShowsExactlyTheModelOfThatMoment)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    f.list.Reload();
    const int before = f.list.GetItemCount();
    // A new login empties the model: no row keeps a lot of the old fill.
    m.model.rooms.DestroyAll();
    f.sink.calls.clear();
    f.list.OnLotChanged(kViewModelRebuilt, nullptr, -1);
    EXPECT_GT(before, 0);
    EXPECT_EQ(f.list.GetItemCount(), 0);
    EXPECT_EQ(f.list.GetSelectedLot(), nullptr);
    ASSERT_EQ(f.sink.calls.size(), 1u);
    EXPECT_EQ(f.sink.calls[0], nullptr);

    Model fresh;
    TenderSpec t;
    CTender* tender = fresh.AddTender(1, t);
    LotSpec l;
    CLot* only = Model::AddLot(tender, t, l);
    CCtlLots other(fresh.rooms);
    ASSERT_TRUE(other.Create(CCtlLots::kStyle, CRect(0, 0, 300, 100), &f.parent, 101));
    other.InsertColumns();
    other.Reload();
    other.Reload();
    ASSERT_EQ(other.GetItemCount(), 1);
    EXPECT_EQ(other.GetLot(0), only);
    other.DestroyWindow();

    // Other calls without a lot index change nothing.
    f.list.OnLotChanged(kViewEvent, nullptr, -1);
    EXPECT_EQ(f.list.GetItemCount(), 0);
}

TEST(LotsList, RowsAndLotsStayInStepWhenTheArrayCannotGrow)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    f.list.SetCapacityLimit(2);
    f.list.Reload();
    ASSERT_EQ(f.list.GetItemCount(), 2);
    ASSERT_EQ(f.list.GetLotCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(m.lots[static_cast<size_t>(row)], f.list.GetLot(row));
    // An event for a lot without a row is ignored.
    CServerMessage e = EventFor(*m.lots[2], 10);
    f.sink.calls.clear();
    f.list.OnLotChanged(kViewEvent, &e, 0);
    EXPECT_TRUE(f.sink.calls.empty());
}

TEST(LotsList, CellsShowStateNamesInTheirColoursAndBrazilianPrices)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    f.list.Reload();
    // Columns only as wide as their titles cut the longer texts: widened
    // as a user would.
    for (int column = 0; column < CCtlLots::kColumnCount; ++column)
        f.list.SetColumnWidth(column, 110);

    // The selected row paints black on yellow whatever colour the list left
    // in the DC; the state in its own colour.
    std::vector<TextRun> row0 = PaintRow(f, 0, RGB(255, 255, 255));
    const TextRun* state = FindRun(row0, "Em negociação");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->colour, RGB(0, 128, 0));
    const TextRun* opening = FindRun(row0, "1.234,500");
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->colour, RGB(0, 0, 0));
    // Each text sits inside its own column.
    CRect stateCell = f.Cell(0, 2);
    EXPECT_GE(state->x, stateCell.left);
    EXPECT_LT(state->x, stateCell.right);
    CRect openingCell = f.Cell(0, 5);
    EXPECT_GE(opening->x, openingCell.left);
    EXPECT_LT(opening->x, openingCell.right);
    for (const char* text : {"012", "001", "10,0"})
    {
        const TextRun* run = FindRun(row0, text);
        ASSERT_NE(run, nullptr) << text;
        EXPECT_EQ(run->colour, RGB(0, 0, 0)) << text;
    }

    struct
    {
        int row;
        const char* text;
        COLORREF colour;
    } const states[] = {
        {1, "Dou-lhe 1", RGB(255, 0, 0)},
        {2, "Cancelado", RGB(192, 128, 0)},
    };
    for (const auto& s : states)
    {
        std::vector<TextRun> runs = PaintRow(f, s.row);
        const TextRun* run = FindRun(runs, s.text);
        ASSERT_NE(run, nullptr) << s.text;
        EXPECT_EQ(run->colour, s.colour) << s.text;
    }

    // The cluster's item rows show " > 01" in the lot column.
    const int itemRow = f.list.FindRow(m.lots[4]->GetModality(), m.lots[4]->GetOfferer(), m.lots[4]->GetYear(),
                                       m.lots[4]->GetTenderNumber(), 5, 1);
    ASSERT_GE(itemRow, 0);
    EXPECT_NE(FindRun(PaintRow(f, itemRow), " > 01"), nullptr);
}

TEST(LotsList, SelectedRowIsYellowWithOrWithoutFocus)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    f.list.Reload();
    ::SetFocus(f.parent);
    f.list.RedrawWindow();
    PixelCapture shot;
    ASSERT_TRUE(shot.CaptureWindow(f.list.m_hWnd));
    CRect r0 = f.Cell(0, 3), r1 = f.Cell(1, 3);
    EXPECT_GT(shot.CountColor(RGB(255, 255, 0), r0), r0.Width() * r0.Height() / 2);
    EXPECT_EQ(shot.CountColor(RGB(255, 255, 0), r1), 0);

    // A click on another row moves the selection and tells the frame.
    f.sink.calls.clear();
    f.list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(f.list.GetSelectedRow(), 1);
    ASSERT_EQ(f.sink.calls.size(), 1u);
    EXPECT_EQ(f.sink.calls[0], m.lots[1]);
    f.list.SetFocus();
    f.list.RedrawWindow();
    ASSERT_TRUE(shot.CaptureWindow(f.list.m_hWnd));
    EXPECT_EQ(shot.CountColor(RGB(255, 255, 0), r0), 0);
    EXPECT_GT(shot.CountColor(RGB(255, 255, 0), r1), r1.Width() * r1.Height() / 2);
}

TEST(LotsList, EventsRepaintExactlyTheCellsTheyChange)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    f.list.Reload();
    using Cells = std::vector<std::pair<int, int>>;
    struct
    {
        WORD code;
        Cells cells;
    } const cases[] = {
        {10, {{1, 2}, {1, 4}, {1, 5}, {1, 6}}},
        {460, {{1, 2}, {1, 4}, {1, 5}, {1, 6}}},
        {110, {{1, 2}, {1, 4}, {1, 6}}},
        {140, {{1, 2}, {1, 4}, {1, 6}}},
        {50, {{1, 2}}},
        {100, {{1, 2}}},
        {999, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}}},
    };
    for (const auto& c : cases)
    {
        f.Validate();
        f.sink.calls.clear();
        CServerMessage e = EventFor(*m.lots[1], c.code);
        f.list.OnLotChanged(kViewEvent, &e, 3);
        // Marked only: the cells repaint when the flush timer fires.
        EXPECT_TRUE(f.PendingCells().empty()) << c.code;
        EXPECT_TRUE(f.list.HasPendingChanges()) << c.code;
        f.FireFlushTimer();
        EXPECT_FALSE(f.list.HasPendingChanges()) << c.code;
        EXPECT_EQ(f.PendingCells(), c.cells) << c.code;
        // Row 1 is not selected: the bids list is not refilled.
        EXPECT_TRUE(f.sink.calls.empty()) << c.code;
    }

    // On the selected row the frame is told as well, once for a burst, at
    // the flush.
    f.Validate();
    CServerMessage e = EventFor(*m.lots[0], 10);
    CServerMessage state = EventFor(*m.lots[0], 50);
    CServerMessage other = EventFor(*m.lots[1], 50);
    f.list.OnLotChanged(kViewEvent, &e, 0);
    f.list.OnLotChanged(kViewEvent, &other, 3);
    f.list.OnLotChanged(kViewEvent, &state, 0);
    EXPECT_TRUE(f.sink.calls.empty());
    f.FireFlushTimer();
    ASSERT_EQ(f.sink.calls.size(), 1u);
    EXPECT_EQ(f.sink.calls[0], m.lots[0]);
    EXPECT_EQ(f.PendingCells(), (Cells{{0, 2}, {0, 4}, {0, 5}, {0, 6}, {1, 2}}));

    // A reload in between forgets the marks (their rows are gone).
    f.list.OnLotChanged(kViewEvent, &e, 0);
    f.list.Reload();
    EXPECT_FALSE(f.list.HasPendingChanges());
    f.Validate();
    f.sink.calls.clear();
    f.FireFlushTimer();
    EXPECT_TRUE(f.PendingCells().empty());
    EXPECT_TRUE(f.sink.calls.empty());

    // An event for a lot without a row repaints nothing.
    f.Validate();
    CServerMessage stranger = EventFor(*m.lots[0], 10);
    stranger.SetLot(77);
    f.list.OnLotChanged(kViewEvent, &stranger, 0);
    f.FireFlushTimer();
    EXPECT_TRUE(f.PendingCells().empty());
}

// While events keep coming, a flush that took long is followed by a wait of
// nine times its length (at most 250 ms) before the next one; a timer tick
// without a new event flushes at once, so a burst's last changes never wait
// for the whole pause.
TEST(LotsList, WhileEventsKeepComingFlushesWaitNineTimesTheirLength)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    f.list.Reload();
    CServerMessage e = EventFor(*m.lots[1], 10);
    struct
    {
        int took;     // ms the flush before takes
        int64_t wait; // the pause after it while events come
        const char* name;
    } const cases[] = {{20, 180, "short"}, {100, 250, "long, at most 250 ms"}, {0, 0, "instant"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The flush reads the clock as it starts and as it ends.
        f.list.OnLotChanged(kViewEvent, &e, 3);
        f.clock.step = c.took;
        f.list.FlushChanges();
        f.clock.step = 0;
        ASSERT_FALSE(f.list.HasPendingChanges());
        const int64_t flushed = f.clock.now - c.took;

        // Events within the pause: each tick that saw one waits.
        f.clock.now = flushed + std::max<int64_t>(c.wait - 1, 0);
        f.Validate();
        f.list.OnLotChanged(kViewEvent, &e, 3);
        f.FireFlushTimer();
        EXPECT_EQ(c.wait > 0, f.list.HasPendingChanges());
        if (c.wait == 0)
            continue;
        EXPECT_TRUE(f.PendingCells().empty());
        f.list.OnLotChanged(kViewEvent, &e, 3);
        f.FireFlushTimer();
        EXPECT_TRUE(f.list.HasPendingChanges());
        // The pause over: the next tick flushes.
        f.clock.now = flushed + c.wait;
        f.list.OnLotChanged(kViewEvent, &e, 3);
        f.FireFlushTimer();
        EXPECT_FALSE(f.list.HasPendingChanges());
        EXPECT_EQ(f.PendingCells(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {1, 5}, {1, 6}}));
    }

    // A tick without a new event flushes within the pause.
    f.list.OnLotChanged(kViewEvent, &e, 3);
    f.clock.step = 20;
    f.list.FlushChanges();
    f.clock.step = 0;
    f.Validate();
    f.list.OnLotChanged(kViewEvent, &e, 3);
    f.FireFlushTimer();
    EXPECT_TRUE(f.list.HasPendingChanges());
    f.FireFlushTimer();
    EXPECT_FALSE(f.list.HasPendingChanges());
    EXPECT_EQ(f.PendingCells(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {1, 5}, {1, 6}}));
}

TEST(LotsList, ClusterEventsRepaintTheHeadAndItsItems)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    f.list.Reload();
    CLot* head = nullptr;
    for (CLot* lot : m.lots)
        if (lot->IsClusterLot())
            head = lot;
    ASSERT_NE(head, nullptr);
    const int headRow =
        f.list.FindRow(head->GetModality(), head->GetOfferer(), head->GetYear(), head->GetTenderNumber(), 5, 0);
    ASSERT_GE(headRow, 0);
    const int item1 =
        f.list.FindRow(head->GetModality(), head->GetOfferer(), head->GetYear(), head->GetTenderNumber(), 5, 1);
    const int item2 =
        f.list.FindRow(head->GetModality(), head->GetOfferer(), head->GetYear(), head->GetTenderNumber(), 5, 2);
    ASSERT_EQ(item1, headRow + 1);
    ASSERT_EQ(item2, headRow + 2);

    auto rowsOf = [](const std::vector<std::pair<int, int>>& cells) {
        std::vector<int> rows;
        for (const auto& c : cells)
            if (rows.empty() || rows.back() != c.first)
                rows.push_back(c.first);
        return rows;
    };

    // An event on an item repaints the head's row too.
    f.Validate();
    CServerMessage e = EventFor(*f.list.GetLot(item2), 50);
    f.list.OnLotChanged(kViewEvent, &e, 1);
    f.FireFlushTimer();
    EXPECT_EQ(rowsOf(f.PendingCells()), (std::vector<int>{headRow, item2}));

    // An event on the head repaints its items' rows whole.
    f.Validate();
    CServerMessage h = EventFor(*head, 50);
    f.list.OnLotChanged(kViewEvent, &h, 0);
    f.FireFlushTimer();
    EXPECT_EQ(rowsOf(f.PendingCells()), (std::vector<int>{headRow, item1, item2}));

    // With the head selected, an event on its item refreshes the head's bids.
    f.list.SetItemState(headRow, LVIS_SELECTED, LVIS_SELECTED);
    f.sink.calls.clear();
    f.list.OnLotChanged(kViewEvent, &e, 1);
    f.FireFlushTimer();
    ASSERT_EQ(f.sink.calls.size(), 1u);
    EXPECT_EQ(f.sink.calls[0], head);
}

// A new opening price zeroes the item's bids: its row shows the price and
// no best price that no bid holds, and the head's row its sums without the
// item's bids, at once.
TEST(LotsList, ANewOpeningPriceOnAnItemShowsNoBestPriceThatNoBidHolds)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    CLot* head = nullptr;
    for (CLot* lot : m.lots)
        if (lot->IsClusterLot())
            head = lot;
    ASSERT_NE(head, nullptr);
    CLot* item = head->GetItem(1);
    ASSERT_NE(item, nullptr);
    item->AddBid(7, 0, 100099.0, 0, 0, 1, -1);
    head->GetItem(2)->AddBid(8, 0, 30.0, 0, 0, 2, -1);
    f.list.Reload();
    for (int column = 0; column < CCtlLots::kColumnCount; ++column)
        f.list.SetColumnWidth(column, 110);
    const int headRow =
        f.list.FindRow(head->GetModality(), head->GetOfferer(), head->GetYear(), head->GetTenderNumber(), 5, 0);
    ASSERT_GE(headRow, 0);
    ASSERT_NE(FindRun(PaintRow(f, headRow + 1), "100.099,000"), nullptr);

    // As the session applies event 360.
    item->SetOpeningPrice(50.0);
    CServerMessage e = EventFor(*item, kCodeNewOpeningPrice);
    f.Validate();
    f.list.OnLotChanged(kViewEvent, &e, 1);
    f.FireFlushTimer();
    const std::vector<std::pair<int, int>> pending = f.PendingCells();
    for (const auto& cell :
         {std::make_pair(headRow, 6), std::make_pair(headRow + 1, 5), std::make_pair(headRow + 1, 6)})
        EXPECT_NE(std::find(pending.begin(), pending.end(), cell), pending.end()) << cell.first << ", " << cell.second;
    const std::vector<TextRun> itemRow = PaintRow(f, headRow + 1);
    EXPECT_NE(FindRun(itemRow, "50,000"), nullptr);
    EXPECT_NE(FindRun(itemRow, "0,000"), nullptr);
    EXPECT_EQ(FindRun(itemRow, "100.099,000"), nullptr);
    const std::vector<TextRun> headRowRuns = PaintRow(f, headRow);
    EXPECT_NE(FindRun(headRowRuns, "30,000"), nullptr);
    EXPECT_EQ(FindRun(headRowRuns, "100.099,000"), nullptr);
}

TEST(LotsList, ABidForEveryLotOfATenderRepaintsItsRowsAndKeepsTheSelection)
{
    // A live bid for lot 0 item 0 changes every lot of one tender: that
    // tender's rows repaint, the list is not built again (its selection
    // stays where the user put it), and the bids are shown again only when
    // the selected lot is one of the tender's.
    TwoRooms m;
    ListFixture f(m.model.rooms);
    f.list.Reload();
    f.list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_EQ(2, f.list.GetSelectedRow());
    const auto pendingRows = [&f] {
        std::vector<int> rows;
        for (const auto& c : f.PendingCells())
            if (rows.empty() || rows.back() != c.first)
                rows.push_back(c.first);
        return rows;
    };

    f.Validate();
    f.sink.calls.clear();
    CServerMessage cluster = EventFor(*m.lots[3], kCodeBid);
    cluster.SetLot(0);
    cluster.SetItem(0);
    f.list.OnLotChanged(kViewTenderLots, &cluster, -1);
    f.FireFlushTimer();
    EXPECT_EQ((std::vector<int>{3, 4, 5}), pendingRows());
    EXPECT_EQ(2, f.list.GetSelectedRow());
    EXPECT_TRUE(f.sink.calls.empty());

    f.Validate();
    CServerMessage selected = EventFor(*m.lots[2], kCodeBid);
    selected.SetLot(0);
    f.list.OnLotChanged(kViewTenderLots, &selected, -1);
    f.FireFlushTimer();
    EXPECT_EQ((std::vector<int>{2}), pendingRows());
    EXPECT_EQ((std::vector<CLot*>{m.lots[2]}), f.sink.calls);
}

TEST(LotsHeader, PaintsTheGradientLookAndTheFirstShownColumnEdge)
{
    TwoRooms m;
    ListFixture f(m.model.rooms);
    CHeader& header = f.list.GetHeader();
    ASSERT_NE(header.m_hWnd, nullptr);
    // Reversed order: column 7 is shown first.
    int order[8] = {7, 6, 5, 4, 3, 2, 1, 0};
    header.SetOrderArray(8, order);
    header.RedrawWindow();
    PixelCapture shot;
    ASSERT_TRUE(shot.CaptureWindow(header.m_hWnd));
    CRect first;
    header.GetItemRect(7, &first);
    CRect other;
    header.GetItemRect(0, &other);
    // The first shown column starts with the left-edge image (darker than
    // the separator line of the others), the others with the separator.
    const COLORREF edge = shot.GetPixel(first.left, 8);
    const COLORREF line = shot.GetPixel(other.left, 8);
    EXPECT_EQ(line, CHeader::kSeparatorColour);
    EXPECT_NE(edge, CHeader::kSeparatorColour);
    // Everything is light blue apart from the texts: no white background.
    EXPECT_EQ(shot.CountColor(RGB(255, 255, 255)), 0);
    EXPECT_GT(shot.CountColorNear(RGB(0, 0, 0), 60, CRect(other.left + 2, 2, other.right - 2, other.bottom - 2)), 0);
}

TEST(LotsList, ColumnsInsertedAtOnceLookAsInsertedOneByOne)
{
    // The list puts its columns in with its redraw off; the reference list
    // gets the same columns one by one the plain way. Both must end laid out
    // and painted alike, whether or not their window is on screen meanwhile
    // and whether or not the columns fit.
    struct Case
    {
        bool shownWhileInserting;
        int width;
    };
    const Case cases[] = {{true, 740}, {false, 740}, {true, 220}, {false, 220}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.shownWhileInserting ? "shown, " : "hidden, ") + std::to_string(test.width));
        TwoRooms m;
        ParentWnd parent{test.width + 60, 340};
        if (!test.shownWhileInserting)
            parent.ShowWindow(SW_HIDE);
        CCtlLots list(m.model.rooms);
        CCtlLots reference(m.model.rooms);
        ASSERT_TRUE(list.Create(CCtlLots::kStyle, CRect(0, 0, test.width, 120), &parent, 100));
        ASSERT_TRUE(reference.Create(CCtlLots::kStyle, CRect(0, 140, test.width, 260), &parent, 101));
        list.AttachHeader();
        reference.AttachHeader();
        list.InsertColumns();
        ASSERT_EQ(list.GetHeaderCtrl()->GetItemCount(), CCtlLots::kColumnCount);
        for (int column = 0; column < CCtlLots::kColumnCount; ++column)
        {
            char text[64] = {};
            LVCOLUMN lvc = {};
            lvc.mask = LVCF_TEXT | LVCF_WIDTH;
            lvc.pszText = text;
            lvc.cchTextMax = sizeof(text);
            ASSERT_TRUE(list.GetColumn(column, &lvc));
            reference.InsertColumn(column, text, LVCFMT_LEFT, lvc.cx);
        }
        list.Reload();
        reference.Reload();
        if (!test.shownWhileInserting)
            parent.ShowWindow(SW_SHOWNOACTIVATE);
        parent.UpdateWindow();

        EXPECT_TRUE(list.IsWindowVisible());
        CRect headerList, headerReference;
        list.GetHeaderCtrl()->GetWindowRect(&headerList);
        reference.GetHeaderCtrl()->GetWindowRect(&headerReference);
        EXPECT_EQ(headerList.Size(), headerReference.Size());
        for (int bar : {SB_HORZ, SB_VERT})
        {
            SCROLLINFO siList = {sizeof(SCROLLINFO), SIF_ALL}, siReference = {sizeof(SCROLLINFO), SIF_ALL};
            const BOOL bList = ::GetScrollInfo(list.m_hWnd, bar, &siList);
            EXPECT_EQ(bList, ::GetScrollInfo(reference.m_hWnd, bar, &siReference));
            if (bList)
            {
                EXPECT_EQ(siList.nMax, siReference.nMax);
                EXPECT_EQ(siList.nPage, siReference.nPage);
                EXPECT_EQ(siList.nPos, siReference.nPos);
            }
        }
        PixelCapture shotList, shotReference;
        ASSERT_TRUE(shotList.CaptureWindow(list.m_hWnd, false));
        ASSERT_TRUE(shotReference.CaptureWindow(reference.m_hWnd, false));
        ASSERT_EQ(shotList.Width(), shotReference.Width());
        ASSERT_EQ(shotList.Height(), shotReference.Height());
        int differing = 0;
        for (int y = 0; y < shotList.Height(); ++y)
            for (int x = 0; x < shotList.Width(); ++x)
                differing += shotList.GetPixel(x, y) != shotReference.GetPixel(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_GT(shotList.CountColor(RGB(255, 255, 0)), 0) << "the selected row is painted";
    }
}

namespace {

class FakeStatus : public CCtlConnectionStatus
{
public:
    explicit FakeStatus(CAuction& auction) : CCtlConnectionStatus(auction) {}
    bool connected = true;
    unsigned ticks = 0;

protected:
    bool IsConnected() const override { return connected; }
    unsigned GetSilentTicks() const override { return ticks; }
};

} // namespace

TEST(ConnectionStatus, BarGrowsPerSilentSecondAndBlinksWithoutConnection)
{
    CAuction auction;
    TestWindow parent(200, 40);
    FakeStatus pane(auction);
    ASSERT_TRUE(pane.Create(CWnd::FromHandle(parent), CRect(0, 0, 70, 20), 59142));
    EXPECT_EQ(pane.GetExStyle() & WS_EX_CLIENTEDGE, 0u);

    struct
    {
        unsigned ticks;
        COLORREF bar;
        int width;
    } const cases[] = {
        {0, RGB(0, 255, 0), 0}, {7, RGB(0, 255, 0), 35}, {15, RGB(0, 255, 0), 70}, {20, RGB(240, 240, 0), 25}};
    for (const auto& c : cases)
    {
        pane.ticks = c.ticks;
        pane.RedrawWindow();
        PixelCapture shot;
        ASSERT_TRUE(shot.CaptureWindow(pane.m_hWnd));
        const CRect row(0, 5, 70, 6);
        EXPECT_EQ(shot.CountColor(c.bar, row), std::min(c.width, 70)) << c.ticks;
        EXPECT_EQ(shot.CountColor(RGB(255, 255, 255), row), 70 - std::min(c.width, 70)) << c.ticks;
    }

    // Without a connection "Sem Conexão" alternates white on red and black on white.
    pane.connected = false;
    bool onRed[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        pane.RedrawWindow();
        PixelCapture shot;
        ASSERT_TRUE(shot.CaptureWindow(pane.m_hWnd));
        const int red = shot.CountColor(RGB(255, 0, 0));
        onRed[i] = red > 500;
        if (onRed[i])
        {
            EXPECT_GT(shot.CountColor(RGB(255, 255, 255)), 0) << "white text on red";
        }
        else
        {
            EXPECT_EQ(red, 0);
            EXPECT_GT(shot.CountColor(RGB(0, 0, 0)), 0) << "black text on white";
        }
    }
    EXPECT_NE(onRed[0], onRed[1]);
    pane.DestroyWindow();
}

namespace {

// An MDI frame that takes the lots list's selection, as the main frame does.
class SelectingFrame : public CMDIFrameWnd, public CLotSelectionSink
{
public:
    std::vector<CLot*> calls;
    void SelectLot(CLot* lot) override { calls.push_back(lot); }
};

} // namespace

TEST(LotsChild, HoldsTheFilledListCannotBeClosedAndReportsToItsFrame)
{
    TwoRooms m;
    SelectingFrame* frame = new SelectingFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Leilão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
    CFrameLists* child = new CFrameLists;
    ASSERT_TRUE(child->Create(frame, m.model.rooms, "Sala"));
    CCtlLots* lots = child->GetLots();
    ASSERT_NE(lots, nullptr);
    EXPECT_EQ(lots->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(lots->GetItemCount(), static_cast<int>(m.lots.size()));
    EXPECT_EQ(child->GetSelectedLot(), m.lots[0]);
    ASSERT_FALSE(frame->calls.empty());
    EXPECT_EQ(frame->calls.back(), m.lots[0]);
    EXPECT_EQ(lots->GetHeader().m_hWnd, lots->GetHeaderCtrl()->m_hWnd);

    // No Close item: the lots child stays for the whole session.
    HMENU system = ::GetSystemMenu(child->m_hWnd, FALSE);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));

    // The list fills the child's client area and takes the focus.
    child->RecalcLayout();
    // (its border lies just outside the child's client area).
    CRect client, list;
    child->GetClientRect(&client);
    lots->GetClientRect(&list);
    lots->MapWindowPoints(child, &list);
    EXPECT_TRUE(list == client) << list.left << "," << list.top << "," << list.right << "," << list.bottom << " vs "
                                << client.right << "," << client.bottom;
    child->SetFocus();
    EXPECT_EQ(::GetFocus(), lots->m_hWnd);

    frame->DestroyWindow();
}

} // namespace lots_test
