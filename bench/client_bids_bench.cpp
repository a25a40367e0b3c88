// Benchmark of the bids list and the history: filling the bids list with a
// lot's participants (codes looked up, rows allocated), painting its rows,
// and adding history lines at the maximum (one line in, the oldest out).
// Prints the figures; not a test.
//   client_bids_bench.exe [participants]
#include "bench/bench_session.h"
#include "client/ctl_bids.h"
#include "client/ctl_history.h"

#include "auction/lot.h"
#include "auction/tender.h"
#include "tests/auction/model_builders.h"

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace model_test;

namespace {

// Returns fractional microseconds, so callers divide by 1000 for milliseconds. The steady clock
// does not jump when the system time is set, which keeps short differences usable.
double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The phases build on one another, so their order matters: the bulk phase gives the first lot its
// bids, the bids list is filled from that lot, and the painting walks the rows of that filled
// list. The live phase works on lot 2 and the history on fixed text, so neither adds rows to the
// list.
int main(int argc, char** argv)
{
    const int participants = argc > 1 ? std::atoi(argv[1]) : 500;
    OneTender model;
    LotSpec l;
    CLot* lot = model.AddLot(l);
    // Bids as live records bring them (each from a new participant, each a
    // little higher), on a lot of their own: their memory and time.
    {
        LotSpec other;
        other.lot = 2;
        CLot* live = model.AddLot(other);
        // Read after AddLot, so the lot object itself is not charged to its bids.
        const double before = bench_session::PrivateMegabytes();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < participants; ++i)
            live->AddBid(5000000 + i, 0, 1000.0 + i, 0.0, 0.0, static_cast<WORD>(i + 1), 77);
        // The time is taken before the second memory reading, which would otherwise count as part
        // of the bids.
        const double built = Since(start);
        const double after = bench_session::PrivateMegabytes();
        // The difference is in MB and is turned back into bytes before dividing: 0.5 MB over 500
        // bids prints as about 1049 bytes a bid.
        std::printf("live bids: %d participants on one lot, %.2f us a bid, %.1f MB (%.0f bytes a bid)\n",
                    live->GetBidCount(), built / participants, after - before,
                    (after - before) * 1024.0 * 1024.0 / participants);
    }
    const double beforeBulk = bench_session::PrivateMegabytes();
    for (int i = 0; i < participants; ++i)
    {
        BidSpec b;
        b.value = 1000.0 + i;
        b.low = 1000 + i;
        // A named string rather than a temporary, so the characters behind c_str() still exist
        // when model.Bid reads the specification.
        const std::string code = "P" + std::to_string(i);
        b.code = code.c_str();
        b.order = static_cast<WORD>(i + 1);
        model.Bid(b);
    }
    // Runs once for the whole load and before the second memory reading, so anything it allocates
    // counts in the bulk figure.
    lot->RecalcBestBid();
    const double afterBulk = bench_session::PrivateMegabytes();
    std::printf("bulk bids: %d participants on one lot with their codes, %.1f MB (%.0f bytes a bid)\n",
                lot->GetBidCount(), afterBulk - beforeBulk, (afterBulk - beforeBulk) * 1024.0 * 1024.0 / participants);

    HWND parent = ::CreateWindowExA(0, "STATIC", "bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    CCtlBids bids;
    bids.Create(WS_CHILD | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 400, 580),
                CWnd::FromHandle(parent), 1);

    // The first fill, with what the list keeps for its rows, then the best
    // of a few more.
    const double beforeList = bench_session::PrivateMegabytes();
    auto start = std::chrono::steady_clock::now();
    bids.Fill(lot);
    bids.UpdateWindow();
    const double first = Since(start);
    std::printf("bids list shown (first fill and paint): %.1f ms, the list's rows %.1f MB\n", first / 1000.0,
                bench_session::PrivateMegabytes() - beforeList);
    // 500 participants give 50 refills and 100,000 give 3, which keeps large runs short. The total
    // is divided by this count, so the figure is a mean either way.
    const int fills = participants >= 100000 ? 3 : 50;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < fills; ++i)
        bids.Fill(lot);
    const double fill = Since(start) / fills;

    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen's DC, not the memory DC: a new memory DC holds a monochrome bitmap, and
    // a bitmap compatible with it would be monochrome too. One row's height is enough because
    // every row is drawn over the last at the same place.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, CCtlBids::kRowHeight);
    // The old bitmap is kept so it can be selected back, since a bitmap should not be deleted
    // while a DC holds it.
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = bids.m_hWnd;
    dis.hDC = dc;
    dis.rcItem = CRect(0, 0, 400, CCtlBids::kRowHeight);
    const int rows = bids.GetCount();
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < rows; ++i)
    {
        dis.itemID = static_cast<UINT>(i);
        // The list is owner-drawn without LBS_HASSTRINGS, so this value is what it stores for the
        // row, and DrawItem receives it as it would from Windows. Fetching it falls within the
        // timed loop.
        dis.itemData = bids.GetItemData(i);
        bids.DrawItem(&dis);
    }
    const double paint = rows > 0 ? Since(start) / rows : 0.0;
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);

    CCtlHistory history;
    history.Create(WS_CHILD | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                   CRect(0, 0, 400, 580), CWnd::FromHandle(parent), 2);
    history.SetMaximum(500);
    // Ten times the maximum: the first 500 lines only fill the list, while the other 4,500 each
    // push one out, so the mean mostly shows the cost at the limit.
    const int lines = 5000;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < lines; ++i)
        history.AddLine("PREF-SP:007 / Lote: 1 - Dou-lhe uma");
    const double add = Since(start) / lines;

    std::printf("bids list: fill %d participants %.1f us (%.2f us per row), paint %.2f us per row\n", rows, fill,
                rows > 0 ? fill / rows : 0.0, paint);
    std::printf("history: %d lines at a maximum of %d, %.2f us per line\n", history.GetCount(), history.GetMaximum(),
                add);
    // Both controls are destroyed before their parent, while their C++ objects still exist.
    history.DestroyWindow();
    bids.DestroyWindow();
    ::DestroyWindow(parent);
    return 0;
}
