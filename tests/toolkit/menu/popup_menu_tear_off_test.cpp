// Tearing a menu off: the press on the tear-off caption asks the receiver for
// the bar (stage 0); the menu stays while the cursor is near, hides once it
// leaves, the bar floats under the cursor, and the release ends the drag
// and the tracking (stage 2), also when it comes while the loop is busy with
// a step. A receiver that offers nothing leaves the menu.
#include "popup_menu_input_support.h"

#include "tests/support/real_input.h"

#include "toolkit/menu/popup_menu_tear_off.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace menu_input;
using test_support::PumpUntil;
using test_support::Settle;

// Set by the receiver when the drag loop tells it the end (stage 2).
std::atomic<bool> g_bDragEnded{false};

// Polls fn from a helper thread until it answers true or dwLimitMs pass.
bool WaitFor(const std::function<bool()>& fn, DWORD dwLimitMs = 10000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!fn() && ::GetTickCount() - dwStart < dwLimitMs)
        ::Sleep(5);
    return fn();
}

void SendRelease()
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof in);
}

// Called on a helper thread once the release is in the queue: true when the
// drag loop on dwLoopThread ends within 10 s. Otherwise the loop sleeps with
// the release unread: it is woken by a posted message (and, should that not
// do, by further releases) until it ends, so that the test fails instead of
// hanging, and false is answered.
bool DragEndsOnItsOwn(DWORD dwLoopThread)
{
    if (WaitFor([] { return g_bDragEnded.load(); }, 10000))
        return true;
    for (int nWake = 0; nWake < 300 && !g_bDragEnded; ++nWake)
    {
        ::PostThreadMessageA(dwLoopThread, WM_NULL, 0, 0);
        if (nWake % 10 == 9)
            SendRelease();
        WaitFor([] { return g_bDragEnded.load(); }, 200);
    }
    return false;
}

// A tool bar that floats as a top-level window of its own.
class FakeBar : public CWnd, public CExtPopupMenuWnd::ITearOffBar
{
public:
    bool m_bReady = false;
    bool TearOffIsAttachedToFrame() override { return true; }
    bool TearOffIsVisible() override { return ::IsWindowVisible(m_hWnd) != FALSE; }
    bool TearOffIsDockedOrReady() override { return m_bReady; }
    void TearOffPrepareFloating() override { m_bReady = true; }
    HWND TearOffGetFloatingFrame() override { return m_bReady ? m_hWnd : nullptr; }
    void TearOffFloatAt(POINT pt) override
    {
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    void TearOffShow(bool bShow) override { ::ShowWindow(m_hWnd, bShow ? SW_SHOWNA : SW_HIDE); }
};

// The drag runs its own message loop inside the press, so the gesture comes
// from a helper thread. It never guesses how long the drag loop takes: each
// move waits until the loop has stepped with the cursor where the move put
// it (every step tells the receiver, on the loop's thread, right before it
// reads the cursor), and each state is waited for, with a limit far above
// any real delay (a fresh Wine prefix makes the first steps slow).
struct Gesture
{
    HWND hWndMenu = nullptr;
    HWND hWndBar = nullptr;
    POINT ptCaption = {0, 0};
    POINT ptAway = {0, 0};
    DWORD dwLoopThread = 0;
    std::atomic<bool> started{false};
    // Steps of the drag loop, and the cursor when the last one began.
    std::atomic<int> steps{0};
    std::atomic<long> stepX{0}, stepY{0};
    bool bMenuStaysNear = false, bMenuHidesAway = false, bMenuBack = false, bBarHidesNear = false;
    bool bReleaseEnds = false;
    CRect rcBarAway;

    void OnStep()
    {
        POINT pt = {0, 0};
        ::GetCursorPos(&pt);
        stepX = pt.x;
        stepY = pt.y;
        ++steps;
    }
    // Moves the cursor and returns once a step that saw it there has
    // ended: the next step (woken by a message of its own) has begun.
    bool MoveAndStep(POINT pt)
    {
        MoveTo(pt);
        // Where the cursor went (the absolute move may round a pixel).
        POINT ptAt = pt;
        ::GetCursorPos(&ptAt);
        if (!WaitFor([&] { return stepX == ptAt.x && stepY == ptAt.y; }))
            return false;
        const int nSeen = steps;
        ::PostMessageA(hWndMenu, WM_NULL, 0, 0);
        return WaitFor([&] { return steps > nSeen; });
    }
    static bool Visible(HWND h) { return ::IsWindowVisible(h) != FALSE; }
    void Run()
    {
        // Longer than the test pumps for the drag to start, so that a drag
        // that starts at all always gets its release.
        if (!WaitFor([&] { return started.load(); }, 90000))
            return;
        bMenuStaysNear = MoveAndStep({ptCaption.x + 3, ptCaption.y + 2}) && Visible(hWndMenu) && !Visible(hWndBar);
        MoveTo(ptAway);
        bMenuHidesAway = WaitFor([&] { return Visible(hWndBar) && !Visible(hWndMenu); });
        ::GetWindowRect(hWndBar, &rcBarAway);
        MoveTo({ptCaption.x, ptCaption.y + 4});
        bMenuBack = WaitFor([&] { return Visible(hWndMenu); });
        bBarHidesNear = WaitFor([&] { return !Visible(hWndBar); });
        MoveTo(ptAway);
        WaitFor([&] { return Visible(hWndBar); });
        SendRelease();
        bReleaseEnds = DragEndsOnItsOwn(dwLoopThread);
    }
};

Gesture* g_pGesture = nullptr;
bool g_bTrackingAfterCancel = false;
// The receiver puts the release in the queue while it is told the first
// step of the drag (the loop then still has the step to end).
bool g_bReleaseInStep = false;
std::atomic<bool> g_bReleaseSent{false};

class MenuTearOff : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        ASSERT_TRUE(m_bar.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "barra", WS_POPUP | WS_BORDER, 0, 0, 90,
                                   40, nullptr, nullptr));
        m_recorder.SetFilter([](const test_support::RecordedMessage& m) {
            if (m.message != CExtPopupMenuWnd::g_nMsgTearOff)
                return false;
            g_stages.push_back(reinterpret_cast<CExtPopupMenuWnd::TEAROFFNOTIFICATON*>(m.wParam)->m_nStage);
            if (g_stages.back() == CExtPopupMenuWnd::TEAROFFNOTIFICATON::STAGE_QUERY)
                reinterpret_cast<CExtPopupMenuWnd::TEAROFFNOTIFICATON*>(m.wParam)->m_hWndTearOff = g_hWndOffered;
            if (g_stages.back() == CExtPopupMenuWnd::TEAROFFNOTIFICATON::STAGE_FINISHED)
                g_bDragEnded = true;
            if (g_stages.back() == CExtPopupMenuWnd::TEAROFFNOTIFICATON::STAGE_DRAGGING && g_bReleaseInStep)
            {
                g_bReleaseInStep = false;
                SendRelease();
                g_bReleaseSent = true;
            }
            if (g_stages.back() == CExtPopupMenuWnd::TEAROFFNOTIFICATON::STAGE_DRAGGING && g_pGesture != nullptr)
                g_pGesture->OnStep();
            if (g_stages.back() == CExtPopupMenuWnd::TEAROFFNOTIFICATON::STAGE_DRAGGING && g_pGesture != nullptr &&
                !g_pGesture->started)
            {
                CExtPopupMenuWnd::CancelMenuTracking();
                g_bTrackingAfterCancel = CExtPopupMenuWnd::IsAnyMenuTracking();
                g_pGesture->started = true;
            }
            return true;
        });
        ASSERT_TRUE(m_recorder.Subclass(m_receiver.m_hWnd));
        g_stages.clear();
        g_bDragEnded = false;
        g_bReleaseInStep = false;
        g_bReleaseSent = false;
    }
    void TearDown() override
    {
        SendRelease();
        Settle();
        MenuFixture::TearDown();
        m_bar.DestroyWindow();
        g_hWndOffered = nullptr;
    }
    static void Press(bool bDown)
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &in, sizeof in);
        Settle();
    }
    // A press that starts a drag: the drag's loop runs inside the handling
    // of the press, which is over when the loop has told its end.
    static bool PressAndDrag()
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        ::SendInput(1, &in, sizeof in);
        return PumpUntil([] { return g_bDragEnded.load(); }, 60000);
    }
    // Only the stages that change (stage 1 comes at every step).
    static std::vector<int> StageChanges()
    {
        std::vector<int> v;
        for (int n : g_stages)
            if (v.empty() || v.back() != n)
                v.push_back(n);
        return v;
    }

    FakeBar m_bar;
    static std::vector<int> g_stages;
    static HWND g_hWndOffered;
};
std::vector<int> MenuTearOff::g_stages;
HWND MenuTearOff::g_hWndOffered = nullptr;

TEST_F(MenuTearOff, DraggingTheCaptionFloatsTheBar)
{
    g_hWndOffered = m_bar.m_hWnd;
    CExtPopupMenuWnd* pMenu = Open(TPMX_TEAROFF);
    ASSERT_NE(nullptr, pMenu);
    Gesture gesture;
    g_pGesture = &gesture;
    gesture.hWndMenu = pMenu->GetSafeHwnd();
    gesture.dwLoopThread = ::GetCurrentThreadId();
    gesture.hWndBar = m_bar.m_hWnd;
    gesture.ptCaption = ItemCenter(pMenu, CExtPopupMenuWnd::IDX_TEAROFF);
    gesture.ptAway = {gesture.ptCaption.x + 250, gesture.ptCaption.y + 200};
    std::thread helper([&] { gesture.Run(); });
    MoveTo(gesture.ptCaption);
    EXPECT_TRUE(PressAndDrag());
    EXPECT_TRUE(PumpUntil([] { return Closed(); }, 10000));
    helper.join();
    g_pGesture = nullptr;

    EXPECT_TRUE(gesture.bReleaseEnds) << "the release lay unread until other messages came";
    EXPECT_TRUE(gesture.bMenuStaysNear) << "a few pixels keep the menu";
    EXPECT_TRUE(gesture.bMenuHidesAway);
    EXPECT_EQ(CPoint(gesture.ptAway.x - 30, gesture.ptAway.y - 10), gesture.rcBarAway.TopLeft());
    EXPECT_TRUE(gesture.bMenuBack) << "near the caption again";
    EXPECT_TRUE(gesture.bBarHidesNear);
    EXPECT_TRUE(g_bTrackingAfterCancel) << "cancelling the tracking during the drag does nothing";
    EXPECT_TRUE(m_bar.TearOffIsVisible()) << "the bar stays floating";
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetCurrentTearOff());
    EXPECT_EQ(std::vector<int>({0, 1, 2}), StageChanges());
    EXPECT_EQ(0u, m_nResult);
}

TEST_F(MenuTearOff, AReleaseDuringAStepEndsTheDrag)
{
    g_hWndOffered = m_bar.m_hWnd;
    CExtPopupMenuWnd* pMenu = Open(TPMX_TEAROFF);
    ASSERT_NE(nullptr, pMenu);
    g_bReleaseInStep = true;
    const DWORD dwLoopThread = ::GetCurrentThreadId();
    bool bEndsOnItsOwn = false;
    std::thread watch([&] {
        if (WaitFor([] { return g_bReleaseSent.load(); }))
            bEndsOnItsOwn = DragEndsOnItsOwn(dwLoopThread);
    });
    MoveTo(ItemCenter(pMenu, CExtPopupMenuWnd::IDX_TEAROFF));
    EXPECT_TRUE(PressAndDrag());
    watch.join();

    ASSERT_TRUE(g_bReleaseSent) << "no drag started";
    EXPECT_TRUE(bEndsOnItsOwn) << "the release lay unread until other messages came";
    EXPECT_EQ(std::vector<int>({0, 1, 2}), StageChanges());
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetCurrentTearOff());
}

TEST_F(MenuTearOff, NoWindowOfferedKeepsTheMenu)
{
    CExtPopupMenuWnd* pMenu = Open(TPMX_TEAROFF);
    ASSERT_NE(nullptr, pMenu);
    const POINT ptCaption = ItemCenter(pMenu, CExtPopupMenuWnd::IDX_TEAROFF);
    MoveTo(ptCaption);
    Press(true);
    EXPECT_EQ(std::vector<int>({0}), g_stages) << "only the query";
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetCurrentTearOff());
    EXPECT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking());
    EXPECT_TRUE(::IsWindowVisible(pMenu->GetSafeHwnd()));
    EXPECT_FALSE(m_bar.TearOffIsVisible());
    Press(false);
}

} // namespace
