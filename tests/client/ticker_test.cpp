// The ticker: strip geometry (gap, standstill, removal), the bar's layout,
// adds from the UI thread while the ticker thread scrolls, and stopping.
#include "client/ticker.h"
#include "toolkit/theme/paint_manager.h"

#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace test_support;

namespace {

// A stop on the system's clock waits this long at most: the program's bound
// of 2 s is for its closing, and a busy machine can take longer to end a
// thread that must end here (the bound is a watchdog).
constexpr DWORD kTickerTestStopBoundMs = 60000;

// A plain top-level window as the bar's parent; remembers the ticker's
// stop acknowledgement (WM_TICKER_STOPPED).
class ParentWnd : public CWnd
{
public:
    int stoppedAcks = 0;
    BOOL CreateParent()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "ticker test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 120,
                        nullptr, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TICKER_STOPPED)
        {
            ++stoppedAcks;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

int TextWidth(HWND hwnd, const char* text)
{
    HDC hdc = ::GetDC(hwnd);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hdc, text, lstrlenA(text), &size);
    ::ReleaseDC(hwnd, hdc);
    return size.cx;
}

// Leftmost column with a pixel other than the face colour below the bar's
// top border (rows 2..), or -1.
int LeftmostInk(const PixelCapture& shot, COLORREF face)
{
    for (int x = 0; x < shot.Width(); ++x)
        for (int y = 2; y < shot.Height(); ++y)
            if (shot.GetPixel(x, y) != face)
                return x;
    return -1;
}

} // namespace

// Geometry without a thread: a text enters at the strip end, widens the
// strip by its width + 51, stops once its gap has entered the bar, and is
// dropped only after it has fully left at the left border.
TEST(TickerStrip, TextWidensStripScrollsStopsAndLeaves)
{
    CMarqueeThread t;
    t.SetStripEnd(300);
    t.AddTextWidth("primeiro", 100);
    EXPECT_EQ(300 + 100 + 51, t.GetStripEnd());
    t.AddTextWidth("segundo", 40);
    EXPECT_EQ(451 + 40 + 51, t.GetStripEnd());
    auto items = t.GetItems();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(300, items[0].x);
    EXPECT_EQ(-101, items[0].limit);
    EXPECT_EQ(451, items[1].x);

    // Bar 400 wide: moves until the strip end reaches the right border.
    int steps = 0;
    while (t.Step(400))
        ++steps;
    EXPECT_EQ(542 - 400, steps);
    EXPECT_EQ(400, t.GetStripEnd());
    EXPECT_EQ(300 - steps, t.GetItems()[0].x);
    EXPECT_FALSE(t.Step(400));      // stands still
    t.AddTextWidth("terceiro", 10); // a new text resumes the scrolling
    EXPECT_EQ(400, t.GetItems()[2].x);
    EXPECT_TRUE(t.Step(400));

    // Narrow bar: the first text (100 wide) goes only after x passed -101.
    CMarqueeThread u;
    u.AddTextWidth("a", 100);
    u.AddTextWidth("b", 100);
    for (int i = 0; i < 101; ++i)
        ASSERT_TRUE(u.Step(0));
    EXPECT_EQ(2, u.GetItemCount());
    EXPECT_EQ(-101, u.GetItems()[0].x);
    ASSERT_TRUE(u.Step(0));
    ASSERT_EQ(1, u.GetItemCount());
    EXPECT_EQ(std::string("b"), std::string(u.GetItems()[0].text));

    EXPECT_TRUE(u.RemoveFirst());
    EXPECT_FALSE(u.RemoveFirst());
    EXPECT_FALSE(u.Step(0)); // no items
}

// A flood of lines: what waits beyond the bar's right border stays within
// one bar width (the oldest lines not yet shown go), so the newest line is
// in view within one bar width of scrolling; lines in view are kept.
TEST(TickerStrip, FloodKeepsTheNewestLineWithinOneBarWidth)
{
    const int kBar = 400;
    CMarqueeThread t;
    t.SetStripEnd(kBar);
    t.Step(kBar); // the bar's width, as the thread's first tick sees it
    t.AddTextWidth("em vista", 100);
    for (int i = 0; i < 120; ++i) // the first line comes into view
        t.Step(kBar);
    for (int i = 0; i < 20000; ++i)
        t.AddTextWidth(("linha " + std::to_string(i)).c_str(), 90);
    t.AddTextWidth("a mais nova", 80);
    EXPECT_LE(t.GetStripEnd(), 2 * kBar + 90 + 51);
    EXPECT_LT(t.GetItemCount(), 20);
    auto items = t.GetItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(std::string("em vista"), std::string(items.front().text));
    EXPECT_EQ(std::string("a mais nova"), std::string(items.back().text));
    for (size_t k = 1; k < items.size(); ++k)
        EXPECT_EQ(items[k - 1].x + (k == 1 ? 100 : 90) + 51, items[k].x) << "at item " << k;
    // One bar width of scrolling brings it into view.
    for (int step = 0; step < kBar; ++step)
        t.Step(kBar);
    EXPECT_LT(t.GetItems().back().x, kBar);
}

// The bar: 20 high and as wide as the row; the first layout starts the strip
// at the parent's client width; AddText widens the strip by the text's width
// in the bar's DC plus 51.
TEST(TickerBar, LayoutAndMeasuredTextWidth)
{
    ParentWnd parent;
    ASSERT_TRUE(parent.CreateParent());
    CRollBar bar;
    ASSERT_TRUE(bar.Create(&parent));
    ASSERT_NE(nullptr, bar.GetThread());
    EXPECT_EQ(CSize(32767, 20), bar.CalcFixedLayout(TRUE, TRUE));
    CRect client;
    parent.GetClientRect(&client);
    EXPECT_EQ(client.Width(), bar.GetThread()->GetStripEnd());

    // Stopped first so that the strip holds still while it is measured.
    EXPECT_TRUE(bar.StopThread(kTickerTestStopBoundMs));
    const char* text = "Lote 12 - Lance de R$ 1.234,56";
    int before = bar.GetThread()->GetStripEnd();
    bar.AddText(text);
    EXPECT_EQ(before + TextWidth(bar.GetSafeHwnd(), text) + 51, bar.GetThread()->GetStripEnd());
    auto items = bar.GetThread()->GetItems();
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(before, items[0].x);
    bar.DestroyWindow();
    parent.DestroyWindow();
}

// Texts appended from the UI thread while the ticker thread scrolls and
// drops them: what remains is always an unbroken run of the latest texts in
// order, each exactly its width + 51 after the one before (no lost or doubled
// item, no lost change of the strip end), and the thread did scroll.
TEST(TickerThread, ConcurrentAddsKeepOrderAndSpacing)
{
    ParentWnd parent;
    ASSERT_TRUE(parent.CreateParent());
    CRollBar bar;
    ASSERT_TRUE(bar.Create(&parent));
    bar.MoveWindow(0, 0, 60, 20);
    CMarqueeThread* t = bar.GetThread();
    ASSERT_TRUE(PumpUntil([&] { return t->IsRunning(); }, 10000)) << "ticker thread did not start";

    const int kTexts = 400;
    std::vector<int> widths(kTexts);
    for (int i = 0; i < kTexts; ++i)
    {
        std::string s = "t" + std::to_string(i);
        widths[i] = TextWidth(bar.GetSafeHwnd(), s.c_str());
        bar.AddText(s.c_str());
        // time is what is tested: the adds are spread over the thread's
        // ticks, so that they meet its steps (and its painting gets through).
        if (i % 8 == 0)
            PumpFor(2);
    }
    // The thread drops its items when it ends: look at them while it runs,
    // once it has moved the newest text on. Lines not yet shown may have
    // been dropped for newer ones (the bar is 60 wide); those kept are in
    // order, each once, spaced by their own widths, and the newest is kept.
    std::vector<CMarqueeThread::ItemInfo> items = t->GetItems();
    ASSERT_FALSE(items.empty());
    const int newestAt = items.back().x;
    PumpUntil(
        [&] {
            items = t->GetItems();
            return !items.empty() && newestAt - items.back().x > 10;
        },
        10000);
    ASSERT_TRUE(bar.StopThread(kTickerTestStopBoundMs));

    ASSERT_FALSE(items.empty());
    EXPECT_EQ("t" + std::to_string(kTexts - 1), std::string(items.back().text));
    int previous = -1;
    for (size_t k = 0; k < items.size(); ++k)
    {
        const int number = std::stoi(std::string(items[k].text).substr(1));
        ASSERT_GT(number, previous) << "items out of order or doubled at " << k;
        if (k > 0)
        {
            ASSERT_EQ(widths[size_t(previous)] + 51, items[k].x - items[k - 1].x) << "at item " << k;
        }
        previous = number;
    }
    EXPECT_GT(newestAt - items.back().x, 10) << "the ticker thread did not scroll";
    bar.DestroyWindow();
    parent.DestroyWindow();
}

// The clock a test installs for Stop: its steady reading moves on by step at
// every reading and counts the readings, so that a loaded machine cannot
// decide a test.
struct TestClock : CClock
{
    int64_t now = 0;
    int64_t step = 1;
    int readings = 0;
    int64_t SteadyMilliseconds() override
    {
        ++readings;
        return now += step;
    }
};

// Stopping: the thread ends on request and acknowledges to the parent with
// WM_TICKER_STOPPED; a second stop and the bar's destruction return at once;
// a thread object that never ran is never waited for.
TEST(TickerThread, StopIsPromptAndNeverWaitsForAThreadThatIsNotRunning)
{
    ParentWnd parent;
    ASSERT_TRUE(parent.CreateParent());
    auto* bar = new CRollBar;
    ASSERT_TRUE(bar->Create(&parent));
    CMarqueeThread* t = bar->GetThread();
    ASSERT_TRUE(PumpUntil([&] { return t->IsRunning(); }, 10000));
    {
        TestClock clock;
        CClock::Scope use(&clock);
        EXPECT_TRUE(bar->StopThread());
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(t->m_hThread, 0));
        EXPECT_TRUE(PumpUntil([&] { return parent.stoppedAcks == 1; }, 5000));
        // An ended thread: the start and one look at the clock, no waiting.
        clock.readings = 0;
        EXPECT_TRUE(bar->StopThread());
        EXPECT_EQ(2, clock.readings);
    }
    bar->DestroyWindow();
    delete bar;

    {
        CMarqueeThread never;
        TestClock unused;
        CClock::Scope use(&unused);
        EXPECT_TRUE(never.Stop());
        EXPECT_EQ(0, unused.readings);
    }

    // Destroying a running bar stops its thread too.
    CRollBar running;
    ASSERT_TRUE(running.Create(&parent));
    ASSERT_TRUE(PumpUntil([&] { return running.GetThread()->IsRunning(); }, 10000));
    running.AddText("em andamento");
    HANDLE thread = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), running.GetThread()->m_hThread, ::GetCurrentProcess(), &thread,
                                  SYNCHRONIZE, FALSE, 0));
    TestClock destroying;
    {
        CClock::Scope use(&destroying);
        running.DestroyWindow();
    }
    EXPECT_EQ(nullptr, running.GetThread());
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 0));
    ::CloseHandle(thread);
    parent.DestroyWindow();
}

namespace {
// A ticker thread whose set-up fails (no multimedia timer): it ends at once
// without acknowledging anything.
class FailingMarquee : public CMarqueeThread
{
public:
    BOOL InitInstance() override { return FALSE; }
};
} // namespace

// Closing never waits forever: a thread whose set-up failed is found ended at
// once, and one that never got to run is given up after the time-out.
TEST(TickerThread, StopDoesNotHangOnAThreadThatFailedOrNeverRan)
{
    FailingMarquee failed;
    failed.m_bAutoDelete = FALSE;
    ASSERT_TRUE(failed.CreateThread());
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(failed.m_hThread, 60000));
    {
        TestClock clock;
        CClock::Scope use(&clock);
        EXPECT_TRUE(failed.Stop());
        EXPECT_EQ(2, clock.readings); // found ended at the first look
    }

    // A thread that never runs: Stop gives up once its clock has passed the
    // time-out, and not before.
    CMarqueeThread suspended;
    suspended.m_bAutoDelete = FALSE;
    ASSERT_TRUE(suspended.CreateThread(CREATE_SUSPENDED));
    {
        TestClock slow;
        slow.step = 60;
        CClock::Scope use(&slow);
        EXPECT_FALSE(suspended.Stop(150));
        EXPECT_EQ(4, slow.readings); // the start, then 60 and 120 elapsed (waited), 180 (gave up)
    }
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(suspended.m_hThread, 0));
    // Once it runs it sees the stop request and ends without scrolling (on
    // the system's clock).
    suspended.ResumeThread();
    EXPECT_TRUE(suspended.Stop(kTickerTestStopBoundMs));
    EXPECT_FALSE(suspended.IsRunning());
}

// On screen: a text enters at the right edge and moves left while the
// thread paints; the bar's own painting draws it at the same place. The bar
// and the texts' background take the installed theme's face colour.
TEST(TickerBar, TextEntersFromTheRightAndMovesLeftOnScreen)
{
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    const COLORREF face = g_PaintManager->GetColor(COLOR_BTNFACE);
    if (!g_PaintManager->IsHighContrast())
    {
        EXPECT_EQ(RGB(191, 219, 255), face) << "the theme's face, not the system's";
    }
    ParentWnd parent;
    ASSERT_TRUE(parent.CreateParent());
    CRollBar bar;
    ASSERT_TRUE(bar.Create(&parent));
    bar.MoveWindow(0, 0, 300, 20);
    ASSERT_TRUE(PumpUntil([&] { return bar.GetThread()->IsRunning(); }, 10000));
    bar.GetThread()->SetStripEnd(300);
    bar.AddText("Lote 7 arrematado");

    PixelCapture first;
    ASSERT_TRUE(PumpUntil([&] { return bar.GetThread()->GetItems()[0].x < 290; }, 10000));
    ASSERT_TRUE(first.CaptureWindow(bar.GetSafeHwnd()));
    first.SaveForDebug("ticker_moving");
    const int a = LeftmostInk(first, face);
    ASSERT_GE(a, 0) << "nothing drawn";
    EXPECT_GE(a, 250);

    ASSERT_TRUE(PumpUntil([&] { return bar.GetThread()->GetItems()[0].x < 240; }, 10000));
    ASSERT_TRUE(bar.StopThread(kTickerTestStopBoundMs));
    // Stopping dropped the thread's items: the bar now paints nothing.
    bar.Invalidate();
    bar.UpdateWindow();
    PixelCapture after;
    ASSERT_TRUE(after.CaptureWindow(bar.GetSafeHwnd()));
    EXPECT_EQ(-1, LeftmostInk(after, face));
    EXPECT_EQ(face, bar.GetThread()->GetBackColor()) << "the texts' background";

    // The bar's own painting of a standing text.
    bar.GetThread()->SetStripEnd(100);
    bar.GetThread()->AddTextWidth("parado", 40);
    bar.Invalidate();
    bar.UpdateWindow();
    PixelCapture still;
    ASSERT_TRUE(still.CaptureWindow(bar.GetSafeHwnd()));
    still.SaveForDebug("ticker_standing");
    const int b = LeftmostInk(still, face);
    EXPECT_GE(b, 100);
    EXPECT_LT(b, 110);
    bar.DestroyWindow();
    parent.DestroyWindow();
}
