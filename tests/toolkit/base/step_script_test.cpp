// The step script of the window tests (tests/support/real_input.h) inside
// modal loops that its steps start: a step that never gets ready fails the
// test by its index and the loop is ended, and a loop still running after
// the last step is ended, so that a test returns instead of hanging.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

#include <functional>
#include <string>
#include <vector>

namespace step_script_test {

namespace {

using test_support::StepScript;

// A drag's loop: runs while the window holds the capture.
void RunCaptureLoop(HWND hWnd)
{
    ::SetCapture(hWnd);
    MSG msg;
    while (::GetCapture() == hWnd && ::GetMessageA(&msg, nullptr, 0, 0))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The platform's own menu loop, which holds no capture of the window and
// ends at an Escape.
void RunPlatformMenu(HWND hWnd)
{
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 1, "Um");
    ::AppendMenuA(hMenu, MF_STRING, 2, "Dois");
    POINT pt = {20, 20};
    ::ClientToScreen(hWnd, &pt);
    ::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, pt.x, pt.y, 0, hWnd, nullptr);
    ::DestroyMenu(hMenu);
}

class StepScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SetForegroundWindow(m_window);
        ::SetFocus(m_window);
        test_support::Settle();
    }
    void TearDown() override
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
    }
    test_support::TestWindow m_window{200, 150};
};

struct LoopCase
{
    const char* name;
    void (*loop)(HWND hWnd);
    bool bRescue;
};

const LoopCase kLoopCases[] = {
    {"a capture loop, no rescue: cancelled", &RunCaptureLoop, false},
    {"a capture loop ended by the script's rescue", &RunCaptureLoop, true},
    {"the platform's menu loop, no rescue: an Escape", &RunPlatformMenu, false},
};

TEST_F(StepScriptTest, AStepNeverReadyInsideALoopFailsByItsIndexAndTheLoopIsEnded)
{
    for (const LoopCase& c : kLoopCases)
    {
        SCOPED_TRACE(c.name);
        const HWND hWnd = m_window;
        bool bLoopRunning = false;
        bool bAskedInsideTheLoop = false;
        bool bLoopEnded = false;
        bool bRescued = false;
        bool bLaterStepRan = false;
        StepScript script;
        script.SetReadyBound(500);
        script.Add([&] {
            bLoopRunning = true;
            c.loop(hWnd);
            bLoopRunning = false;
            bLoopEnded = true;
        });
        script.AddUntil([&] {
            bAskedInsideTheLoop = bLoopRunning;
            return false;
        });
        script.Add([&] { bLaterStepRan = true; });
        std::function<void()> fnRescue;
        if (c.bRescue)
            fnRescue = [&] {
                bRescued = true;
                ::ReleaseCapture();
            };
        EXPECT_NONFATAL_FAILURE(script.Run(fnRescue), "step 1 (counted from 0, of 3) was not ready within 500 ms");
        EXPECT_TRUE(script.TimedOut());
        EXPECT_TRUE(bAskedInsideTheLoop);
        EXPECT_TRUE(bLoopEnded);
        EXPECT_EQ(c.bRescue, bRescued);
        EXPECT_FALSE(bLaterStepRan) << "the script ends at the step that was never ready";
    }
}

// Outside any loop the script ends at the step that was never ready too.
TEST_F(StepScriptTest, AStepNeverReadyOutsideALoopEndsTheScript)
{
    bool bLaterStepRan = false;
    StepScript script;
    script.SetReadyBound(300);
    script.Add([] {});
    script.AddUntil([] { return false; });
    script.Add([&] { bLaterStepRan = true; });
    EXPECT_NONFATAL_FAILURE(script.Run(), "step 1 (counted from 0, of 3) was not ready within 300 ms");
    EXPECT_FALSE(bLaterStepRan);
}

// A loop the last step started and nothing ends: without a rescue it is
// cancelled (the script has given all its steps: no failure); a rescue that
// does not end it is a fault of the test, told, and the loop is cancelled.
TEST_F(StepScriptTest, ALoopStillRunningAfterTheLastStepIsEnded)
{
    const HWND hWnd = m_window;
    {
        SCOPED_TRACE("no rescue");
        bool bLoopEnded = false;
        StepScript script;
        script.Add([&] {
            RunCaptureLoop(hWnd);
            bLoopEnded = true;
        });
        script.Run();
        EXPECT_TRUE(bLoopEnded);
        EXPECT_FALSE(script.TimedOut());
    }
    {
        SCOPED_TRACE("a rescue that leaves the loop running");
        bool bLoopEnded = false;
        int nRescues = 0;
        StepScript script;
        script.Add([&] {
            RunCaptureLoop(hWnd);
            bLoopEnded = true;
        });
        EXPECT_NONFATAL_FAILURE(script.Run([&] { ++nRescues; }), "a loop still ran a second after the script's rescue");
        EXPECT_TRUE(bLoopEnded);
        EXPECT_EQ(1, nRescues);
    }
}

} // namespace

} // namespace step_script_test
