// Benchmark of the lots list with a large session: filling the list from the
// model, painting rows, and handling a live event for the last row (the
// row lookup walks the rows). Prints the figures; not a test.
//   client_lots_bench.exe [lots]
#include "client/ctl_lots.h"

#include "auction/lot.h"
#include "auction/server_message.h"
#include "auction/tender.h"
#include "tests/auction/model_builders.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace model_test;

namespace {

// Receiver for the selection calls that the list's constructor takes a pointer to. It only counts
// them and never touches the lot.
struct Sink : CLotSelectionSink
{
    int calls = 0;
    void SelectLot(CLot*) override { ++calls; }
};

// Microseconds as a double, fractions kept. Callers divide by the number of repetitions, or by
// 1000 for milliseconds.
double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int total = argc > 1 ? std::atoi(argv[1]) : 5000;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    CRoomTable rooms;
    // Four mask bits, matching the four values 1, 2, 4 and 8 that the tenders below cycle through,
    // so each tender's mask names a bit given here.
    rooms.CreateFromMask(0x000F, nullptr);
    const int perTender = 250;
    int made = 0;
    CLot* last = nullptr;
    // Only the inner loop advances made. With 5000 lots this gives 20 tenders of 250, five for
    // each room mask; with 600 the third tender gets just 100.
    for (int t = 0; made < total; ++t)
    {
        TenderSpec spec;
        spec.number = static_cast<WORD>(t + 1);
        spec.roomMask = static_cast<WORD>(1u << (t % 4));
        BulkRecord rec = TenderRecord(spec);
        CTender* tender = rooms.GetByMask(spec.roomMask)->GetTenders().AddFromBulk(rec.data(), spec.roomMask);
        for (int l = 0; l < perTender && made < total; ++l, ++made)
        {
            LotSpec lot;
            lot.lot = static_cast<WORD>(l + 1);
            lot.opening = 1000.0 + l;
            BulkRecord lr = LotRecord(spec, lot);
            // After the loops this holds the lot made last, the one the event timing targets.
            last = tender->GetLots().AddBulkLot(tender, lr.data());
        }
    }

    // Created without WS_VISIBLE and never shown, so painting is timed by calling DrawItem
    // directly.
    HWND parent = ::CreateWindowExA(0, "STATIC", "bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    Sink sink;
    CCtlLots list(rooms, &sink);
    list.Create(CCtlLots::kStyle, CRect(0, 0, 780, 580), CWnd::FromHandle(parent), 1);
    list.InsertColumns();

    auto start = std::chrono::steady_clock::now();
    list.Reload();
    const double reload = Since(start);

    // Painting: DrawItem of the first 40 rows into a memory DC, repeated.
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a 1x1 monochrome bitmap, and a bitmap
    // compatible with that would be monochrome too.
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 800, 600);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::SelectObject(mem, ::GetStockObject(DEFAULT_GUI_FONT));
    const int rounds = 50, rows = 40;
    start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (int row = 0; row < rows; ++row)
        {
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_LISTVIEW;
            dis.itemID = static_cast<UINT>(row);
            dis.hDC = mem;
            // Rows are 14 pixels high, so 40 of them take 560 and fit in the 600-pixel bitmap.
            dis.rcItem = {0, row * 14, 780, row * 14 + 14};
            list.DrawItem(&dis);
        }
    // Mean over 50 * 40 = 2000 DrawItem calls.
    const double paint = Since(start) / (rounds * rows);

    // A live bid for the last row.
    CServerMessage e;
    e.SetCode(10);
    // These keys are copied from the lot itself so that the event names exactly that lot.
    e.SetModality(last->GetModality());
    e.SetOfferer(last->GetOfferer());
    e.SetYear(last->GetYear());
    e.SetTenderNumber(last->GetTenderNumber());
    e.SetLot(last->GetLotNumber());
    const int events = 2000;
    // The same message is sent every time, so each pass repeats the lookup for one lot.
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < events; ++i)
        list.OnLotChanged(0, &e, 0);
    const double event = Since(start) / events;

    std::printf("lots: %d rows: %d\n", made, list.GetItemCount());
    std::printf("reload: %.1f ms\n", reload / 1000.0);
    std::printf("paint one row (8 cells): %.1f us\n", paint);
    std::printf("event for the last row (find + invalidate 4 cells): %.1f us\n", event);

    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    list.DestroyWindow();
    ::DestroyWindow(parent);
    return 0;
}
