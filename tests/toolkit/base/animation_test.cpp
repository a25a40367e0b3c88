// Cross-fading of painted elements on a real host window: timers shared by
// step time and freed with their last user, the opacity of each frame, the
// limit of repaints per tick, timer messages that are not the site's, the
// paint manager's "no animation" answer, a theme change, flushing, a
// non-client element, and sites and clients that go away mid-animation.
// Timer ticks are sent by the tests; nothing waits for the clock.
#include <gtest/gtest.h>

#include "toolkit/base/animation.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/base/bitmap_test_util.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// Kinds of animation the fake paint manager knows.
enum : int
{
    KIND_NONE = 0,   // (0, 0): no animation
    KIND_FAST = 1,   // (5, 40)
    KIND_SLOW = 2,   // (4, 80)
    KIND_MINUTE = 3, // (5, 60000): never ticks by itself during a test
    KIND_UNKNOWN = 4 // the paint manager gives no parameters
};

// The holder hands out its address, so it lives at namespace scope and stays valid for as long as
// a client may look at it.
CExtAnimationParameters g_parametersMinute(5, 60000);

// The process's paint-manager holder while it lives, answering the
// parameters of the kinds above.
class FakeAnimationHolder : public CExtPmHolder, public CExtPmAnimationServices
{
public:
    // Bridges need a non-null address that stays the same for the holder's life. A dereference
    // would read the int m_installed as a paint manager.
    CExtPaintManager* GetInstalled() override { return reinterpret_cast<CExtPaintManager*>(&m_installed); }
    bool IsNotificationSource(CWnd*) override { return true; }

    // A null answer differs from g_AnimationParametersNone. The (0, 0) parameters are an answer
    // and rule out an animation, while null leaves the choice to the defaults given to the
    // client's constructor.
    const CExtAnimationParameters* PmGetAnimationParameters(int nAnimationKind, CObject*, const CExtAnimationClient*,
                                                            LPARAM) override
    {
        switch (nAnimationKind)
        {
        case KIND_NONE:
            return &g_AnimationParametersNone;
        case KIND_FAST:
            return &g_AnimationParameters5x40;
        case KIND_SLOW:
            return &g_AnimationParameters4x80;
        case KIND_MINUTE:
            return &g_parametersMinute;
        default:
            return nullptr;
        }
    }
    bool PmIsCompositionEnabled() override { return m_bComposition; }

    // What the theme subsystem's holder does after installing a theme.
    void TellBridgesOfNewTheme()
    {
        // The address is the same as before the call, so bridges must react to the notification
        // itself and not to a changed pointer.
        CExtPaintManager* pPM = GetInstalled();
        ForEachBridge([pPM](CExtPmBridge* pBridge) { pBridge->OnPaintManagerChanged(pPM); });
    }

    bool m_bComposition = false;

private:
    int m_installed = 0; // stands for the installed theme; never looked into
};

// What reaches the host window's own procedure.
struct HostMessage
{
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by all tests of this file. HostWindow's constructor empties it, so a test counts from
// zero only after its host exists.
std::vector<HostMessage> g_hostMessages;

LRESULT CALLBACK HostWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // A hooked site sees a message before this procedure does, so an entry here proves that the
    // hook passed the message on. Messages of other kinds are not recorded, which keeps the counts
    // free of window housekeeping.
    if (nMessage == WM_TIMER || nMessage == WM_MOUSEMOVE || nMessage == WM_PAINT || nMessage == WM_NCPAINT)
        g_hostMessages.push_back({nMessage, wParam, lParam});
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

// The all-ones default of wParam matches every value. For WM_TIMER the wParam is the timer id, so
// a test can count one id or the ticks of all ids together.
int CountHostMessages(UINT nMessage, WPARAM wParam = ~static_cast<WPARAM>(0))
{
    int n = 0;
    for (const HostMessage& m : g_hostMessages)
        if (m.nMessage == nMessage && (wParam == ~static_cast<WPARAM>(0) || m.wParam == wParam))
            ++n;
    return n;
}

class HostWindow
{
public:
    // A hidden window gets no WM_PAINT, so tests that count paint messages must ask for a visible
    // host.
    explicit HostWindow(bool bVisible = false)
    {
        // A window class name can be registered only once per process, while each test creates a
        // host of its own.
        static bool registered = false;
        if (!registered)
        {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = HostWndProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = "AnimationTestHost";
            ::RegisterClassA(&wc);
            registered = true;
        }
        m_hWnd = ::CreateWindowExA(0, "AnimationTestHost", "host", WS_OVERLAPPEDWINDOW, 60, 60, 200, 150, nullptr,
                                   nullptr, ::GetModuleHandleA(nullptr), nullptr);
        if (bVisible)
        {
            ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
            ::UpdateWindow(m_hWnd);
        }
        // Creating and showing the window can leave messages in the queue. They are dispatched
        // first and then forgotten, so that they do not enter a test's counts.
        test_support::PumpPending();
        g_hostMessages.clear();
    }
    // Tests declare the holder, the host, the site and then the clients. Destruction runs the
    // other way round, so a site still alive at the end of a test leaves the window before the
    // window is destroyed.
    ~HostWindow() { ::DestroyWindow(m_hWnd); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    operator HWND() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

class TestSite : public CExtAnimationSite
{
public:
    // The hook is set in the body and not earlier, because by then m_hWnd is filled and a virtual
    // call to GetAnimationHostWindow reaches this class.
    explicit TestSite(HWND hWnd) : m_hWnd(hWnd) { HookHostWindow(true); }

    HWND GetAnimationHostWindow() override { return m_hWnd; }
    void OnAnimationTimerReleased(UINT_PTR nTimerId) override { m_released.push_back(nTimerId); }

    // The client's timer id, 0 when it has none.
    WORD TimerOf(CExtAnimationClient* pClient) const
    {
        // Zero can stand for "no timer" because the ids that the tests see start at 8700.
        WORD nTimerId = 0;
        return m_mapClientTimers.Lookup(pClient, nTimerId) ? nTimerId : 0;
    }
    // Counts distinct step times and not clients: two clients at 40 ms and one at 80 ms give 2.
    INT_PTR StepTimeCount() const { return m_mapStepTimeTimers.GetCount(); }

    std::vector<UINT_PTR> m_released;

private:
    HWND m_hWnd;
};

// An element painted in one solid colour.
class TestClient : public CExtAnimationClient
{
public:
    // With the default step count and time of 0, a client animates only if the paint manager
    // supplies parameters.
    TestClient(CExtAnimationSite* pSite, const RECT& rc, int nStepCount = 0, int nStepTime = 0)
        : CExtAnimationClient(pSite, true, false, 0, nStepCount, nStepTime, &rc)
    {}

    // ETO_OPAQUE with an empty text fills the rectangle with the background colour, so there is no
    // brush to create or free. The counter shows how often a capture really asked for the
    // element's look.
    void PaintAnimatedElement(CDC& dc, const RECT& rc, bool, int) override
    {
        ++m_nPaints;
        ::SetBkColor(dc.GetSafeHdc(), m_clr);
        ::ExtTextOutA(dc.GetSafeHdc(), 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    }
    void InvalidateElement() override
    {
        // The base call has to stay: it requests the repaint that the flush and non-client tests
        // look for in the host's messages.
        ++m_nInvalidations;
        CExtAnimationClient::InvalidateElement();
    }

    // Captures the look in clrBefore, then the look in clrAfter with the
    // animation started.
    bool Animate(int nAnimationKind, COLORREF clrBefore = RGB(0, 0, 0), COLORREF clrAfter = RGB(255, 255, 255))
    {
        // The colour must be set before each capture, because PaintAnimatedElement reads m_clr
        // while the capture runs. Setting both colours first would give two equal pictures and no
        // visible fade.
        m_clr = clrBefore;
        CaptureHostState(false, nAnimationKind);
        m_clr = clrAfter;
        return CaptureHostState(true, nAnimationKind);
    }

    COLORREF m_clr = RGB(0, 0, 0);
    int m_nPaints = 0;
    int m_nInvalidations = 0;
};

LRESULT SendTick(HWND hWnd, UINT_PTR nTimerId)
{
    // Sending skips the queue and returns after the hook and the window procedure are done, so a
    // test can check the new step on the next line.
    return ::SendMessageA(hWnd, WM_TIMER, nTimerId, 0);
}

// Whether the window still has that timer (the probe kills it).
bool KillTimerIfAlive(HWND hWnd, UINT_PTR nTimerId)
{
    // KillTimer fails for an id that the window does not have, and that failure is the answer.
    // Since a live timer is gone afterwards, use this only when the test no longer needs it.
    return ::KillTimer(hWnd, nTimerId) != FALSE;
}

// A 32-bit off-screen DC to paint frames into, blue at first.
class FrameSurface : public bitmap_test::Surface
{
public:
    // The fill value is a DIB pixel with blue in its low byte, while GetPixel returns a COLORREF
    // with red there. Untouched pixels therefore compare equal to RGB(0, 0, 255).
    FrameSurface(int cx, int cy) : Surface(cx, cy, 0x000000FF) { m_dc.Attach(m_hDC); }
    // m_dc is destroyed before the Surface base. Without the Detach, the CDC destructor would
    // delete the DC that the base still holds.
    ~FrameSurface() { m_dc.Detach(); }
    CDC& dc() { return m_dc; }
    COLORREF Pixel(int x, int y) { return ::GetPixel(m_hDC, x, y); }

private:
    CDC m_dc;
};

// Right and bottom are exclusive: the element is 20 x 20 pixels, (10, 10) and (29, 29) belong to
// it, and (9, 9) and (30, 30) do not.
const RECT kElement = {10, 10, 30, 30};

TEST(Animation, TimersAreSharedByStepTimeAndFreedWithTheirLastUser)
{
    FakeAnimationHolder holder;
    HostWindow host;
    TestSite site(host);
    // fastC stays idle until 8700 has been freed, so that it can show which id a later 40 ms
    // client gets while 8701 is still in use.
    TestClient fastA(&site, kElement), fastB(&site, kElement), slow(&site, kElement), fastC(&site, kElement);

    ASSERT_TRUE(fastA.Animate(KIND_FAST));
    ASSERT_TRUE(fastB.Animate(KIND_FAST));
    ASSERT_TRUE(slow.Animate(KIND_SLOW));
    EXPECT_EQ(8700, site.TimerOf(&fastA));
    EXPECT_EQ(8700, site.TimerOf(&fastB));
    EXPECT_EQ(8701, site.TimerOf(&slow));
    EXPECT_EQ(2, site.StepTimeCount());

    site.StopClientAnimation(&fastA);
    EXPECT_TRUE(site.m_released.empty()) << "8700 still serves the other 40 ms client";
    EXPECT_EQ(5, fastA.GetAnimationStep()) << "a stopped client shows its last step";
    site.StopClientAnimation(&fastB);
    EXPECT_EQ(std::vector<UINT_PTR>{8700}, site.m_released);
    EXPECT_FALSE(KillTimerIfAlive(host, 8700)) << "killed with its last user";
    EXPECT_EQ(1, site.StepTimeCount());

    ASSERT_TRUE(fastC.Animate(KIND_FAST));
    EXPECT_EQ(8700, site.TimerOf(&fastC)) << "the lowest free id is taken again";
    EXPECT_EQ(8701, site.TimerOf(&slow));
    EXPECT_TRUE(KillTimerIfAlive(host, 8700));
    EXPECT_TRUE(KillTimerIfAlive(host, 8701));
}

TEST(Animation, FramesBlendTheNewLookOverTheOldAtEachStep)
{
    FakeAnimationHolder holder;
    HostWindow host;
    TestSite site(host);
    TestClient client(&site, kElement);
    ASSERT_TRUE(client.Animate(KIND_FAST, RGB(0, 0, 0), RGB(255, 255, 255)));
    EXPECT_EQ(2, client.m_nPaints);
    EXPECT_EQ(CSize(20, 20), client.GetAnimationImage(false).GetSize());
    EXPECT_EQ(32, client.GetAnimationImage(true).GetBitsPerPixel());

    // The end look's opacity (step + 1) / 5 x 255 shows as the grey level of
    // white over black.
    const int expected[] = {51, 102, 153, 204, 255};
    // Each pass checks one step and then sends the tick that leads to the next. The fifth tick,
    // sent at step 4, moves the client to 5 and ends the animation.
    for (int nStep = 0; nStep < 5; ++nStep)
    {
        SCOPED_TRACE(nStep);
        EXPECT_EQ(nStep, client.GetAnimationStep());
        FrameSurface surface(40, 40);
        ASSERT_TRUE(client.PaintAnimationFrame(surface.dc()));
        const COLORREF clr = surface.Pixel(20, 20);
        EXPECT_NEAR(expected[nStep], GetRValue(clr), 1);
        // The surface is blue, so a start look that let it through would raise blue above red.
        // White at 51 straight over blue, for example, would give red 51 but blue 255.
        EXPECT_EQ(GetRValue(clr), GetBValue(clr)) << "the start look covers the background";
        EXPECT_EQ(RGB(0, 0, 255), surface.Pixel(9, 9)) << "only the element is drawn";
        EXPECT_EQ(RGB(0, 0, 255), surface.Pixel(30, 30));

        // The lock has to be released again within the pass, or the next step's
        // PaintAnimationFrame would fail.
        client.LockAnimation();
        EXPECT_FALSE(client.PaintAnimationFrame(surface.dc())) << "a locked client paints no frame";
        EXPECT_EQ(0, client.UnlockAnimation());

        // DefWindowProc also answers 0 to WM_TIMER, so it is the message count after the loop that
        // shows the tick was consumed.
        EXPECT_EQ(0, SendTick(host, 8700));
    }
    EXPECT_EQ(0, CountHostMessages(WM_TIMER)) << "the site's ticks stop at its hook";
    EXPECT_EQ(5, client.GetAnimationStep());
    EXPECT_EQ(0, site.TimerOf(&client)) << "the tick after the last step ends the animation";
    EXPECT_FALSE(client.IsAnimationRunning(KIND_FAST));
    FrameSurface surface(40, 40);
    EXPECT_FALSE(client.PaintAnimationFrame(surface.dc()));
    EXPECT_EQ(0, client.UnlockAnimation()) << "unlocking an unlocked client stays at 0";
}

// With desktop composition the pictures may use the platform's blending on a
// right-to-left DC for the frame; their flags are theirs again afterwards.
TEST(Animation, FramesOnRightToLeftDCsWithAndWithoutComposition)
{
    FakeAnimationHolder holder;
    holder.ApplyOsVersion(6, 1, VER_PLATFORM_WIN32_NT);
    HostWindow host;
    TestSite site(host);
    TestClient client(&site, kElement);
    // No tick is sent in this test, so both passes paint step 0 and expect the same grey level of
    // 51.
    ASSERT_TRUE(client.Animate(KIND_FAST, RGB(0, 0, 0), RGB(255, 255, 255)));
    for (bool bComposition : {false, true})
    {
        SCOPED_TRACE(bComposition);
        holder.m_bComposition = bComposition;
        FrameSurface surface(40, 40);
        ::SetLayout(surface.dc().GetSafeHdc(), LAYOUT_RTL);
        ASSERT_TRUE(client.PaintAnimationFrame(surface.dc()));
        // Painting and reading use the same mirrored DC, so the logical coordinates still agree:
        // on 40 pixels, logical x 20 is device x 19, inside the element.
        EXPECT_NEAR(51, GetRValue(surface.Pixel(20, 20)), 1);
        EXPECT_EQ(RGB(0, 0, 255), surface.Pixel(9, 9));
        EXPECT_EQ(0u, client.GetAnimationImage(false).GetImageFlags() & CExtBitmap::FLAG_PLATFORM_BLEND_ON_RTL);
        EXPECT_EQ(0u, client.GetAnimationImage(true).GetImageFlags() & CExtBitmap::FLAG_PLATFORM_BLEND_ON_RTL);
    }
}

TEST(Animation, AtMostElevenElementsRepaintPerTick)
{
    FakeAnimationHolder holder;
    HostWindow host;
    TestSite site(host);
    std::vector<std::unique_ptr<TestClient>> clients;
    // One client more than the limit, all with a step time of 40 ms, so that a single tick of 8700
    // reaches all twelve.
    for (int i = 0; i < 12; ++i)
    {
        clients.push_back(std::make_unique<TestClient>(&site, kElement));
        ASSERT_TRUE(clients.back()->Animate(KIND_FAST));
    }
    SendTick(host, 8700);
    EXPECT_EQ(0, clients[0]->m_nInvalidations);
    EXPECT_EQ(0, site.TimerOf(clients[0].get())) << "the first by index is stopped";
    EXPECT_EQ(5, clients[0]->GetAnimationStep()) << "it jumps to its last step";
    for (int i = 1; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(1, clients[i]->m_nInvalidations);
        EXPECT_EQ(1, clients[i]->GetAnimationStep());
        EXPECT_EQ(8700, site.TimerOf(clients[i].get()));
    }
}

TEST(Animation, TimerMessagesThatAreNotTheSitesPassToTheWindow)
{
    FakeAnimationHolder holder;
    HostWindow host;
    TestSite site(host);
    // The site is hooked already but has no timer, so the id alone must not be enough for it to
    // swallow the message.
    SendTick(host, 8700);
    EXPECT_EQ(1, CountHostMessages(WM_TIMER, 8700)) << "no step time uses 8700 yet";

    TestClient client(&site, kElement);
    ASSERT_TRUE(client.Animate(KIND_MINUTE));
    // The last id is 74236, whose low 16 bits are 8700. Timer ids are stored as WORD, so an id cut
    // to 16 bits before the comparison would be taken for the site's own.
    const UINT_PTR foreign[] = {1234, 8701, 9699, 8700 + 0x10000};
    for (UINT_PTR nTimerId : foreign)
    {
        SCOPED_TRACE(nTimerId);
        SendTick(host, nTimerId);
        EXPECT_EQ(1, CountHostMessages(WM_TIMER, nTimerId));
    }
    EXPECT_EQ(0, client.GetAnimationStep());
    SendTick(host, 8700);
    // The one message counted is the tick sent before the client existed. If this tick had passed
    // through as well, the count would be 2.
    EXPECT_EQ(1, CountHostMessages(WM_TIMER, 8700)) << "consumed while it runs an animation";
    EXPECT_EQ(1, client.GetAnimationStep());

    site.UnhookHostWindow();
    SendTick(host, 8700);
    EXPECT_EQ(2, CountHostMessages(WM_TIMER, 8700)) << "an unhooked site sees nothing";
    EXPECT_EQ(1, client.GetAnimationStep());
}

// The paint manager's parameters win over the client's defaults; without a
// holder the defaults apply.
TEST(Animation, NoStepsMeansNoCaptureAndNoTimer)
{
    struct Row
    {
        bool bHolder;
        int nKind;
        int nDefaultSteps;
        bool bAnimates;
    };
    const Row rows[] = {
        {true, KIND_NONE, 0, false},   {true, KIND_NONE, 5, false},  {true, KIND_UNKNOWN, 0, false},
        {true, KIND_UNKNOWN, 5, true}, {false, KIND_FAST, 0, false}, {false, KIND_FAST, 5, true},
    };
    // The rows with 5 default steps tell the two refusals apart: KIND_NONE stays still in spite of
    // them, while KIND_UNKNOWN falls back on them and animates.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.bHolder << " kind " << row.nKind << " defaults " << row.nDefaultSteps);
        // Declared first, so that the holder is in place before the site and the client are built
        // and goes away after them.
        std::unique_ptr<FakeAnimationHolder> holder(row.bHolder ? new FakeAnimationHolder : nullptr);
        HostWindow host;
        TestSite site(host);
        TestClient client(&site, kElement, row.nDefaultSteps, 40);
        EXPECT_EQ(row.bAnimates, client.Animate(row.nKind));
        // Zero paints means that even the first capture is skipped, so an element without
        // animation costs no extra drawing.
        EXPECT_EQ(row.bAnimates ? 2 : 0, client.m_nPaints);
        EXPECT_EQ(!row.bAnimates, client.IsAnimationStateEmpty());
        EXPECT_EQ(row.bAnimates ? 8700 : 0, site.TimerOf(&client));
        // The probe removes only the window's timer. The client keeps its pictures and its step,
        // so the frame below can still be painted.
        EXPECT_EQ(row.bAnimates, KillTimerIfAlive(host, 8700));
        FrameSurface surface(40, 40);
        EXPECT_EQ(row.bAnimates, client.PaintAnimationFrame(surface.dc()));
    }
}

TEST(Animation, ANewThemeStopsEveryAnimation)
{
    FakeAnimationHolder holder;
    HostWindow host;
    TestSite site(host);
    // Two kinds with different step times occupy two timers, so the test shows that the theme
    // change frees both and not only the first.
    TestClient a(&site, kElement), b(&site, kElement);
    ASSERT_TRUE(a.Animate(KIND_FAST));
    ASSERT_TRUE(b.Animate(KIND_SLOW));

    holder.TellBridgesOfNewTheme();
    EXPECT_EQ(0, site.TimerOf(&a));
    EXPECT_EQ(0, site.TimerOf(&b));
    EXPECT_TRUE(a.IsAnimationStateEmpty());
    EXPECT_TRUE(b.IsAnimationStateEmpty());
    EXPECT_FALSE(KillTimerIfAlive(host, 8700));
    EXPECT_FALSE(KillTimerIfAlive(host, 8701));

    // The next change of state starts from fresh pictures.
    ASSERT_TRUE(a.Animate(KIND_FAST, RGB(255, 0, 0), RGB(0, 255, 0)));
    FrameSurface surface(40, 40);
    ASSERT_TRUE(a.PaintAnimationFrame(surface.dc()));
    // At step 0 the new look has opacity 51, so red falls to 255 - 51 = 204 and green rises to 51.
    // A start picture left over from before the theme change would be black and give no red.
    EXPECT_NEAR(204, GetRValue(surface.Pixel(20, 20)), 1);
    EXPECT_NEAR(51, GetGValue(surface.Pixel(20, 20)), 1);
}

TEST(Animation, FlushDispatchesPendingTicksMouseAndPaint)
{
    FakeAnimationHolder holder;
    HostWindow host(true);
    TestSite site(host);
    TestClient client(&site, kElement);
    // The minute-long step matters here because pumping and flushing dispatch real timer messages.
    // At 40 ms, a tick of the system's own could add a step and upset the exact counts.
    ASSERT_TRUE(client.Animate(KIND_MINUTE));
    test_support::PumpPending();
    g_hostMessages.clear();

    site.EnableSiteAnimation(false);
    ::PostMessageA(host, WM_TIMER, 8700, 0);
    EXPECT_FALSE(site.FlushAnimationMessages()) << "a disabled site flushes nothing";
    // The posted tick was not dispatched. It stays in the queue, and the flush after the site is
    // enabled again picks it up, which is why no second tick is posted.
    EXPECT_EQ(0, client.GetAnimationStep());

    site.EnableSiteAnimation(true);
    // An unusual position marks the posted move, so that it can be told from moves that the system
    // generates.
    const LPARAM lPosted = MAKELPARAM(5, 5);
    ::PostMessageA(host, WM_MOUSEMOVE, 0, lPosted);
    EXPECT_TRUE(site.FlushAnimationMessages()) << "the tick's repaint was dispatched";
    EXPECT_EQ(1, client.GetAnimationStep());
    // The posted move, once (the system may add a move of its own where the
    // pointer really is).
    EXPECT_EQ(1, std::count_if(g_hostMessages.begin(), g_hostMessages.end(), [&](const HostMessage& m) {
                  return m.nMessage == WM_MOUSEMOVE && m.lParam == lPosted;
              }));
    EXPECT_EQ(1, CountHostMessages(WM_PAINT));
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, host, 0, 0, PM_NOREMOVE));

    EXPECT_FALSE(site.FlushAnimationMessages()) << "nothing pending";
}

TEST(Animation, NonClientElementsRepaintTheFrame)
{
    FakeAnimationHolder holder;
    HostWindow host(true);
    TestSite site(host);
    const RECT rcCaption = {4, 4, 24, 12}; // window coordinates, inside the caption
    TestClient client(&site, rcCaption);
    client.SetNonClientElement(true);
    ASSERT_TRUE(client.Animate(KIND_MINUTE, RGB(0, 0, 0), RGB(255, 255, 255)));
    EXPECT_EQ(CSize(20, 8), client.GetAnimationImage(true).GetSize());
    ::UpdateWindow(host);
    // Paint messages from the start of the animation are dispatched before the list is emptied, so
    // the count below covers only the tick's repaint.
    g_hostMessages.clear();

    SendTick(host, 8700);
    // An empty update rectangle shows that the tick did not fall back on invalidating the client
    // area, where the caption's coordinates would hit the wrong pixels.
    RECT rcUpdate = {};
    ::GetUpdateRect(host, &rcUpdate, FALSE);
    EXPECT_TRUE(::IsRectEmpty(&rcUpdate)) << "the client area is not touched";
    ::UpdateWindow(host);
    EXPECT_EQ(1, CountHostMessages(WM_NCPAINT));
}

// One object is both the site and its only client here, so its destruction has to end the
// animation and remove the hook together.
class TestSingleton : public CExtAnimationSingleton
{
public:
    // The step count and time are 0, so the animation depends on the holder's answer for the kind.
    // The hook is set in the body, after m_hWnd is filled.
    explicit TestSingleton(HWND hWnd) : CExtAnimationSingleton(true, 0, 0, 0, &kElement), m_hWnd(hWnd)
    {
        HookHostWindow(true);
    }
    HWND GetAnimationHostWindow() override { return m_hWnd; }

private:
    HWND m_hWnd;
};

TEST(Animation, SitesAndClientsMayGoAwayMidAnimation)
{
    FakeAnimationHolder holder;
    HostWindow host;

    auto pSingleton = std::make_unique<TestSingleton>(host);
    // The singleton is registered with itself from construction, at index 0, before anything is
    // captured.
    EXPECT_EQ(0, pSingleton->FindClient(pSingleton.get()));
    ASSERT_TRUE(pSingleton->CaptureHostState(false, KIND_FAST));
    ASSERT_TRUE(pSingleton->CaptureHostState(true, KIND_FAST));
    EXPECT_TRUE(pSingleton->IsAnimationRunning(KIND_FAST));
    pSingleton.reset();
    SendTick(host, 8700);
    EXPECT_EQ(1, CountHostMessages(WM_TIMER, 8700)) << "the destroyed site left the host's chain";
    ::KillTimer(host, 8700);

    auto pSite = std::make_unique<TestSite>(host);
    TestClient client(pSite.get(), kElement);
    ASSERT_TRUE(client.Animate(KIND_FAST));
    // The client outlives its site, and its own destructor runs only at the end of the test. The
    // site must therefore clear the client's pointer while it goes, or the client would be left
    // with a dangling one.
    pSite.reset();
    EXPECT_EQ(nullptr, client.GetAnimationSite()) << "the client forgets a site that is gone";
    EXPECT_FALSE(client.IsAnimationRunning(KIND_FAST));
    ::KillTimer(host, 8700);
}

} // namespace
