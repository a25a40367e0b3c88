// The shared test helpers: pumps, pixel capture and the message recorder.
#include <gtest/gtest.h>

#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using test_support::ExpectedMessage;
using test_support::MessageRecorder;
using test_support::PixelCapture;
using test_support::TestWindow;

// Reads the whole file in pieces of up to 4096 bytes. A file that cannot be opened gives an empty
// vector, just like an empty file, so callers check the size before they index into the result.
std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::vector<unsigned char> data;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        unsigned char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            data.insert(data.end(), buf, buf + n);
        std::fclose(f);
    }
    return data;
}

// GetTempPathA ends the directory with a backslash, so the name is simply appended. An empty name
// therefore yields the directory itself.
std::string TempPath(const char* name)
{
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

TEST(TestSupport, PumpUntilSeesPostedMessagesAndTimesOut)
{
    TestWindow wnd(100, 100, false);
    MessageRecorder rec;
    ASSERT_TRUE(rec.Subclass(wnd));
    ::PostMessageA(wnd, WM_USER + 7, 1, 2);
    // The posted message waits in the thread's queue, so the recorder sees it only once the pump
    // dispatches it.
    EXPECT_TRUE(test_support::PumpUntil([&] { return rec.Contains(WM_USER + 7); }, 1000));
    // time is what is tested: the bound of a wait that never comes true.
    const DWORD start = ::GetTickCount();
    EXPECT_FALSE(test_support::PumpUntil([] { return false; }, 100));
    // The limit is 90 rather than 100 because GetTickCount advances in steps of several
    // milliseconds and can read short. The unsigned subtraction also holds when the counter wraps.
    EXPECT_GE(::GetTickCount() - start, 90u);
}

TEST(TestSupport, RecorderMatchesSentAndPostedSequences)
{
    TestWindow wnd(100, 100, false);
    MessageRecorder rec;
    ASSERT_TRUE(rec.HookThread());
    // The hook covers the whole thread, so without this filter messages to other windows could
    // enter the list that is matched exactly below.
    rec.SetFilter(MessageRecorder::OnlyWindow(wnd));
    ::SendMessageA(wnd, WM_USER + 1, 10, 20);
    ::PostMessageA(wnd, WM_USER + 2, 0, 0);
    // WM_USER + 2 has to be dispatched while the hook is still installed, otherwise it would be
    // missing from the recording.
    test_support::PumpPending();
    rec.Unhook();

    EXPECT_TRUE(rec.Matches({{WM_USER + 1, test_support::msgSent | test_support::msgWParam, 10},
                             {WM_APP, test_support::msgOptional},
                             {WM_USER + 2, test_support::msgPosted}}));
    // A wrong expectation fails with both lists in the message.
    const auto result = rec.Matches({{WM_USER + 1}, {WM_USER + 3}});
    EXPECT_FALSE(result);
    const std::string text = result.message();
    EXPECT_NE(std::string::npos, text.find("WM_USER+3")) << text;
    EXPECT_NE(std::string::npos, text.find("WM_USER+2")) << text;
    // Each of these three breaks one thing: the message was sent, not posted; its wParam was 10,
    // not 11; and the recorded WM_USER + 2 is left over, which counts as a mismatch.
    EXPECT_FALSE(rec.Matches({{WM_USER + 1, test_support::msgPosted}, {WM_USER + 2}}));
    EXPECT_FALSE(rec.Matches({{WM_USER + 1, test_support::msgWParam, 11}, {WM_USER + 2}}));
    EXPECT_FALSE(rec.Matches({{WM_USER + 1}}));
    // The fifth field names the target window and is compared even though the flags are 0, as the
    // desktop window in the next line shows.
    EXPECT_TRUE(rec.Matches({{WM_USER + 1, 0, 0, 0, wnd.hwnd()}, {WM_USER + 2}}));
    EXPECT_FALSE(rec.Matches({{WM_USER + 1, 0, 0, 0, ::GetDesktopWindow()}, {WM_USER + 2}}));
}

TEST(TestSupport, HookSeesWindowCreation)
{
    MessageRecorder rec;
    ASSERT_TRUE(rec.HookThread());
    // The creation messages arrive before this call returns a handle, so the thread is hooked
    // beforehand and no window filter is set.
    HWND hwnd = ::CreateWindowExA(0, TestWindow::ClassName(), "x", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hwnd);
    ::DestroyWindow(hwnd);
    rec.Unhook();
    const int nc = rec.Find(WM_NCCREATE);
    const int create = rec.Find(WM_CREATE);
    const int destroy = rec.Find(WM_DESTROY);
    // Only the first index needs a check against 0, because each later one must be greater than
    // the one before.
    ASSERT_GE(nc, 0) << rec.Dump();
    EXPECT_GT(create, nc);
    EXPECT_GT(destroy, create);
    EXPECT_GT(rec.Find(WM_NCDESTROY), destroy);
    EXPECT_EQ("WM_WINDOWPOSCHANGED", MessageRecorder::MessageName(WM_WINDOWPOSCHANGED));
    EXPECT_EQ("WM_SIZEPARENT", MessageRecorder::MessageName(0x0361));
}

TEST(TestSupport, CaptureWindowAndDumpImages)
{
    TestWindow wnd(160, 30);
    HDC hdc = ::GetDC(wnd);
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    // Right and bottom are exclusive: columns 10 to 19 and rows 5 to 14, which makes the 100
    // pixels counted below.
    RECT rc = {10, 5, 20, 15};
    ::FillRect(hdc, &rc, red);
    ::DeleteObject(red);
    ::ReleaseDC(wnd, hdc);

    PixelCapture cap;
    ASSERT_TRUE(cap.CaptureWindow(wnd));
    EXPECT_EQ(160, cap.Width());
    EXPECT_EQ(30, cap.Height());
    EXPECT_EQ(RGB(255, 0, 0), cap.GetPixel(10, 5));
    EXPECT_EQ(CLR_INVALID, cap.GetPixel(160, 0));
    EXPECT_EQ(100, cap.CountColor(RGB(255, 0, 0)));
    // The tolerance applies per channel and is inclusive: 255 against 250 and 0 against 5 both
    // differ by 5, so 5 accepts every red pixel and 4 accepts none.
    EXPECT_EQ(100, cap.CountColorNear(RGB(250, 5, 0), 5, RECT{0, 0, 160, 30}));
    EXPECT_EQ(0, cap.CountColorNear(RGB(250, 5, 0), 4, RECT{0, 0, 160, 30}));
    const RECT bounds = cap.BoundsNot(::GetSysColor(COLOR_WINDOW));
    EXPECT_TRUE(bounds.left == 10 && bounds.top == 5 && bounds.right == 20 && bounds.bottom == 15);

    const std::string png = TempPath("leilao_capture.png"), bmp = TempPath("leilao_capture.bmp");
    ASSERT_TRUE(cap.SavePng(png));
    ASSERT_TRUE(cap.SaveBmp(bmp));
    const auto pngData = ReadFile(png), bmpData = ReadFile(bmp);
    // Signature, then the header chunk with the size (big-endian); the
    // pixels are compressed (tools/png).
    ASSERT_GT(pngData.size(), 8u + 25 + 12);
    EXPECT_EQ(0x89, pngData[0]);
    EXPECT_EQ('P', pngData[1]);
    // Bytes 8 to 11 hold the chunk length, so the type starts at 12, the width at 16 and the
    // height at 20.
    EXPECT_EQ(std::string("IHDR"), std::string(pngData.begin() + 12, pngData.begin() + 16));
    EXPECT_EQ(160, (pngData[16] << 24) | (pngData[17] << 16) | (pngData[18] << 8) | pngData[19]);
    EXPECT_EQ(30, (pngData[20] << 24) | (pngData[21] << 16) | (pngData[22] << 8) | pngData[23]);
    // The closing chunk has no data: its last eight bytes are the type and a four-byte checksum.
    EXPECT_EQ(std::string("IEND"), std::string(pngData.end() - 8, pngData.end() - 4));
    // 54 is a 14-byte file header plus a 40-byte info header, followed by four bytes per pixel.
    ASSERT_EQ(54u + 160 * 30 * 4, bmpData.size());
    EXPECT_EQ('B', bmpData[0]);
    // First pixel of the fifth row, tenth column: blue, green, red order.
    const size_t at = 54 + (5 * 160 + 10) * 4;
    // Row and column count from 0, giving offset 54 + 810 * 4 = 3294. Finding red here also shows
    // that rows are stored top-down, since row 5 from the bottom lies outside the square.
    EXPECT_EQ(0, bmpData[at]);
    EXPECT_EQ(255, bmpData[at + 2]);
    ::SetEnvironmentVariableA("LEILAO_TEST_DUMP_DIR", TempPath("").c_str());
    EXPECT_TRUE(cap.SaveForDebug("leilao_debug"));
    EXPECT_EQ(pngData, ReadFile(TempPath("leilao_debug.png")));
    ::DeleteFileA(TempPath("leilao_debug.png").c_str());
    ::SetEnvironmentVariableA("LEILAO_TEST_DUMP_DIR", nullptr);
    // Without the variable there is no directory to dump to, and the call reports false.
    EXPECT_FALSE(cap.SaveForDebug("leilao_debug"));
    ::DeleteFileA(png.c_str());
    ::DeleteFileA(bmp.c_str());
}

} // namespace
