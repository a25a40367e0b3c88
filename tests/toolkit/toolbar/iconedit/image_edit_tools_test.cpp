// The tools of the image edit window: pixels they paint into the image for
// real mouse messages, the undo actions they record, the zoom tool, the
// airbrush ticks, cancelled strokes and the cursors.
#include "tests/toolkit/toolbar/iconedit/image_edit_test_support.h"

#include "tests/support/real_input.h"
#include "toolkit/base/resource_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace image_edit_test {
namespace {

TEST_F(ImageEditTest, PencilClickSetsOnePixelAndADragSetsTheWholeLine)
{
    CreateWithImage(16, 16, kWhite, 8);
    Edit().SetTool(CExtImageEditWnd::TOOL_PENCIL);
    Drag({{4, 5}});
    EXPECT_EQ(CountColor(kBlack), 1);
    EXPECT_EQ(Pixel(4, 5), kBlack);
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_PENCIL);

    Edit().EmptyImage(false);
    Edit().SetBitmap(MakeImage(16, 16, kWhite), true);
    Drag({{0, 0}, {5, 2}});
    // One pixel in each column 0..5, both ends included, rising by 2 rows.
    EXPECT_EQ(CountColor(kBlack), 6);
    EXPECT_EQ(Pixel(0, 0), kBlack);
    EXPECT_EQ(Pixel(5, 2), kBlack);
    for (int x = 0; x <= 5; ++x)
    {
        int n = 0;
        for (int y = 0; y < 3; ++y)
            n += Pixel(x, y) == kBlack ? 1 : 0;
        EXPECT_EQ(n, 1) << "column " << x;
    }
    // The right button paints with colour 2.
    Edit().SetRightColor(kRed);
    Drag({{10, 10}}, MK_RBUTTON);
    EXPECT_EQ(Pixel(10, 10), kRed);
}

TEST_F(ImageEditTest, BrushDabsHaveTheirShapes)
{
    CreateWithImage(32, 32, kWhite, 4);
    // The small square brush: a 2 x 2 square whose top-left is the pixel.
    Edit().SetTool(8);
    Drag({{6, 7}});
    EXPECT_EQ(CountColor(kBlack), 4);
    for (POINT pt : std::vector<POINT>{{6, 7}, {7, 7}, {6, 8}, {7, 8}})
        EXPECT_EQ(Pixel(pt.x, pt.y), kBlack);
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_BRUSH);
    // The large square: 6 x 6.
    Edit().SetTool(10);
    Drag({{20, 20}});
    EXPECT_EQ(CountColor(kBlack), 4 + 36);
}

TEST_F(ImageEditTest, LargeLeftDiagonalAlongADiagonalLeavesNoHoles)
{
    CreateWithImage(32, 32, kWhite, 4);
    Edit().SetTool(13);
    Drag({{8, 8}, {20, 20}});
    // Each dab covers x + y = 2k, three pixels either side of the walk; the
    // extra dabs cover the odd sums between them. Inside the band (|x - y|
    // up to 4) every pixel from the first dab's sum to the last is ink.
    std::string strHoles;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (x + y >= 16 && x + y <= 40 && std::abs(x - y) <= 4 && Pixel(x, y) != kBlack)
                strHoles += " " + std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(strHoles, "");
}

TEST_F(ImageEditTest, RectangleCornersAreInclusiveOutlinedAndFillOnly)
{
    const struct
    {
        int nTool;
        int nInk; // pixels of colour 1
        bool bFilled;
    } kCases[] = {{32, 28, false}, {62, 64, true}};
    for (const auto& c : kCases)
    {
        CreateWithImage(16, 16, kWhite, 8);
        Edit().SetTool(c.nTool);
        Drag({{10, 10}, {6, 6}, {3, 3}});
        EXPECT_EQ(CountColor(kBlack), c.nInk) << c.nTool;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const bool bInside = x >= 3 && x <= 10 && y >= 3 && y <= 10;
                const bool bBorder = bInside && (x == 3 || x == 10 || y == 3 || y == 10);
                EXPECT_EQ(Pixel(x, y) == kBlack, c.bFilled ? bInside : bBorder) << c.nTool << ": " << x << "," << y;
            }
        EXPECT_EQ(Edit().GetUndoAction(), c.nTool == 32 ? 9 : 11);
        // One entry for the whole drag.
        EXPECT_EQ(Edit().GetUndoCount(), 1);
        Edit().DestroyWindow();
    }
}

TEST_F(ImageEditTest, RightButtonEllipseSwapsTheColours)
{
    CreateWithImage(24, 24, kWhite, 8);
    Edit().SetLeftColor(kRed);
    Edit().SetRightColor(kBlue);
    Edit().SetTool(57); // outline 1, filled
    Drag({{2, 2}, {20, 20}}, MK_RBUTTON);
    EXPECT_EQ(Pixel(11, 11), kRed); // filled with colour 1
    EXPECT_EQ(Pixel(2, 11), kBlue); // outlined with colour 2
    EXPECT_EQ(Pixel(11, 2), kBlue);
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Edit().GetUndoAction(), 16);
}

// The fill region of ImageMagick ("color 10,5 floodfill") in a square with a
// diagonal and a second diagonal whose steps touch only at corners: 'r' is
// filled, '#' the drawing.
const char* const kFloodReference[16] = {
    "................", "................", "..############..", "..##rrrrrrrrr#..",
    "..#.#rrrrrrrr#..", "..#..#rrrrrrr#..", "..#...#rrrrrr#..", "..#....#rrrrr#..",
    "..#.....#rrrr#..", "..#......#rr##..", "..#.......##.#..", "..#.......##.#..",
    "..#......#..##..", "..############..", "................", "................",
};

TEST_F(ImageEditTest, FillMatchesTheReferenceRegionAndRecordsItsAction)
{
    CreateWithImage(16, 16, kWhite, 8);
    std::vector<POINT> ink;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (kFloodReference[y][x] == '#')
                ink.push_back({x, y});
    SetPixels(ink, kBlack);
    Edit().SetTool(CExtImageEditWnd::TOOL_FILL);
    Edit().SetLeftColor(kRed);
    Drag({{10, 5}});
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_FILL);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(Pixel(x, y) == kRed, kFloodReference[y][x] == 'r') << x << "," << y;
    // A fill that changes nothing still records its action.
    const int nUndo = Edit().GetUndoCount();
    Drag({{10, 5}});
    EXPECT_EQ(Edit().GetUndoCount(), nUndo + 1);
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_FILL);
    int nReference = 0;
    for (const char* pszRow : kFloodReference)
        nReference += static_cast<int>(std::count(pszRow, pszRow + 16, 'r'));
    EXPECT_EQ(CountColor(kRed), nReference);
}

TEST_F(ImageEditTest, PickColourTakesThePixelAndReturnsToTheTool)
{
    CreateWithImage(8, 8, kWhite, 8);
    SetPixels({{3, 3}}, kGreen);
    Edit().SetTool(CExtImageEditWnd::TOOL_PENCIL);
    Edit().SetTool(CExtImageEditWnd::TOOL_PICK_COLOR);
    Drag({{3, 3}}, MK_RBUTTON);
    EXPECT_EQ(Edit().GetRightColor(), kGreen);
    EXPECT_EQ(Edit().GetTool(), CExtImageEditWnd::TOOL_PENCIL);
    EXPECT_EQ(Edit().GetUndoCount(), 0);
}

TEST_F(ImageEditTest, SelectClickSelectsThePixelUnderTheMouse)
{
    CreateWithImage(8, 8, kWhite, 8);
    Drag({{5, 2}});
    bool bWhole = true, bHas = false;
    EXPECT_EQ(Edit().GetSelectionRect(&bWhole, &bHas), CRect(5, 2, 6, 3));
    EXPECT_TRUE(bHas);
    EXPECT_FALSE(bWhole);
    // A band dragged beyond the image is clamped to it.
    Press(1, 1);
    Edit().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(CPoint(190, 190)));
    Edit().SendMessage(WM_LBUTTONUP, 0, Point(CPoint(190, 190)));
    EXPECT_EQ(Edit().GetSelectionRect(), CRect(1, 1, 8, 8));
}

TEST_F(ImageEditTest, ZoomToolDragZoomsTheRectangleIntoView)
{
    // Drags from pixel a to pixel b: the band covers a..b, one more pixel
    // is added, the margin of 7 surrounds it, and it must stay below the
    // client size of 200 x 200.
    const struct
    {
        int nImage;
        int nStartZoom;
        POINT a, b;
        int nZoom;
    } kCases[] = {
        {32, 1, {10, 10}, {10, 10}, 1},  // 1 x 1: nothing
        {32, 1, {10, 10}, {11, 10}, 1},  // 2 x 1: nothing
        {32, 1, {10, 10}, {13, 13}, 16}, // 4 x 4 grows to 16
        {32, 4, {0, 0}, {31, 31}, 5},    // 33 pixels: 179 at 5, 212 at 6
        {32, 8, {0, 0}, {31, 31}, 5},    // too big at 8: down to where it fits
        {12, 1, {0, 0}, {9, 9}, 15},     // 11 pixels: 179 at 15, 190 at 16 with the bars shown
    };
    for (const auto& c : kCases)
    {
        CreateWithImage(c.nImage, c.nImage, kWhite, c.nStartZoom);
        Edit().SetTool(CExtImageEditWnd::TOOL_ZOOM);
        Drag({c.a, c.b});
        EXPECT_EQ(Edit().GetZoom(), c.nZoom) << c.nStartZoom << ": " << c.a.x << " to " << c.b.x;
        Edit().DestroyWindow();
    }
    // The right button zooms out by one step.
    CreateWithImage(32, 32, kWhite, 3);
    Edit().SetTool(CExtImageEditWnd::TOOL_ZOOM);
    Drag({{2, 2}}, MK_RBUTTON);
    EXPECT_EQ(Edit().GetZoom(), 2);
}

TEST_F(ImageEditTest, AirbrushSpraysSeededDotsWhileTheButtonIsDown)
{
    CreateWithImage(32, 32, kWhite, 4);
    Edit().SetTool(17); // radius 4, 5 dots a tick
    UINT nTimer = 0, nInterval = 0;
    int nRadius = 0, nDots = 0;
    Edit().GetAirbrushParams(&nTimer, &nInterval, 18, &nRadius, &nDots);
    EXPECT_EQ(std::make_pair(nTimer, nInterval), std::make_pair(13u, 50u));
    EXPECT_EQ(std::make_pair(nRadius, nDots), std::make_pair(7, 10));
    Edit().GetAirbrushParams(nullptr, nullptr, 19, &nRadius, &nDots);
    EXPECT_EQ(std::make_pair(nRadius, nDots), std::make_pair(13, 20));
    Edit().GetAirbrushParams(nullptr, nullptr, 5, &nRadius, &nDots);
    EXPECT_EQ(std::make_pair(nRadius, nDots), std::make_pair(0, 0));

    // A real press, so that the button is down for the tick's check.
    CPoint ptScreen = ClientOf(16, 16);
    Edit().ClientToScreen(&ptScreen);
    test_support::MouseMoveTo(ptScreen);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    // The window's own ticks are held back while the press is handled (on a
    // busy machine one can come before this test looks): the test gives the
    // ticks itself, after seeding the dots.
    test_support::SettlePreTranslated([&](MSG& msg) {
        return msg.message == WM_TIMER && msg.hwnd == Edit().m_hWnd &&
               msg.wParam == CExtImageEditWnd::AIRBRUSH_TIMER_ID;
    });
    ASSERT_TRUE(Edit().IsStrokeActive());
    EXPECT_EQ(Edit().GetUndoAction(), CExtImageEditWnd::ACTION_AIRBRUSH);
    EXPECT_EQ(CountColor(kBlack), 0); // nothing before the first tick
    std::srand(1234);
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < 5; ++i)
    {
        const int d = std::rand() % 4;
        const double a = (std::rand() % 1024) * 2.0 * 3.14159265358979323846 / 1024.0;
        expected.insert({16 + static_cast<int>(std::cos(a) * d), 16 + static_cast<int>(std::sin(a) * d)});
    }
    std::srand(1234);
    Edit().SendMessage(WM_TIMER, CExtImageEditWnd::AIRBRUSH_TIMER_ID);
    std::set<std::pair<int, int>> sprayed;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (Pixel(x, y) == kBlack)
                sprayed.insert({x, y});
    EXPECT_EQ(sprayed, expected);
    // Released outside the window: the next tick ends the stroke.
    test_support::MouseMoveTo(CPoint(5, 5));
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    Edit().SendMessage(WM_TIMER, CExtImageEditWnd::AIRBRUSH_TIMER_ID);
    EXPECT_FALSE(Edit().IsStrokeActive());
    EXPECT_EQ(CountColor(kBlack), static_cast<int>(expected.size()));
}

TEST_F(ImageEditTest, CancelledLineDragLeavesTheImageAndNoRedoState)
{
    const struct
    {
        const char* pszHow;
        void (*cancel)(CExtImageEditWnd&);
    } kCases[] = {
        {"Escape", [](CExtImageEditWnd& e) { e.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"tool change", [](CExtImageEditWnd& e) { e.SetTool(CExtImageEditWnd::TOOL_PENCIL); }},
        {"cancel mode", [](CExtImageEditWnd& e) { e.SendMessage(WM_CANCELMODE); }},
    };
    for (const auto& c : kCases)
    {
        CreateWithImage(16, 16, kWhite, 8);
        Edit().SetTool(CExtImageEditWnd::TOOL_PENCIL);
        Drag({{0, 0}}); // one earlier edit to undo
        Edit().SetTool(20);
        Press(2, 2);
        Move(12, 9);
        ASSERT_GT(CountColor(kBlack), 5) << c.pszHow;
        c.cancel(Edit());
        EXPECT_FALSE(Edit().IsStrokeActive()) << c.pszHow;
        EXPECT_EQ(CountColor(kBlack), 1) << c.pszHow;
        EXPECT_EQ(Edit().GetRedoCount(), 0) << c.pszHow;
        EXPECT_EQ(Edit().UndoRedo(-1), 0) << c.pszHow;
        EXPECT_EQ(Edit().GetUndoCount(), 1) << c.pszHow;
        Edit().DestroyWindow();
    }
}

TEST_F(ImageEditTest, ToolCursorsComeFromTheResources)
{
    CreateWithImage(16, 16, kWhite, 8);
    const struct
    {
        int nTool;
        UINT nCursor;
    } kCases[] = {{0, 30186},  {1, 30181},  {2, 30178},  {3, 30182},  {4, 30180},  {9, 30185},
                  {18, 30183}, {25, 30179}, {33, 30176}, {48, 30184}, {64, 30177}, {62, 30176}};
    CPoint ptScreen = ClientOf(8, 8);
    Edit().ClientToScreen(&ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    test_support::Settle();
    for (const auto& c : kCases)
    {
        EXPECT_EQ(ImageEditToolCursorId(c.nTool), c.nCursor) << c.nTool;
        HINSTANCE hModule = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCE(c.nCursor));
        ASSERT_NE(hModule, nullptr) << c.nCursor;
        HCURSOR hCursor = ::LoadCursorA(hModule, MAKEINTRESOURCE(c.nCursor));
        ASSERT_NE(hCursor, nullptr) << c.nCursor;
        Edit().SetTool(c.nTool);
        EXPECT_TRUE(Edit().UpdateCursor());
        EXPECT_EQ(::GetCursor(), hCursor) << c.nTool;
    }
    // A read-only editor shows the arrow.
    Edit().ModifyEditStyle(0, CExtImageEditWnd::IEWS_READ_ONLY, false);
    EXPECT_TRUE(Edit().UpdateCursor());
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(ImageEditTest, RealMouseDrawsAPencilStroke)
{
    CreateWithImage(16, 16, kWhite, 8);
    Edit().SetTool(CExtImageEditWnd::TOOL_PENCIL);
    auto screen = [&](int x, int y) {
        CPoint pt = ClientOf(x, y);
        Edit().ClientToScreen(&pt);
        return pt;
    };
    test_support::StepScript script;
    script.Add([&] { test_support::MouseMoveTo(screen(2, 3)); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { test_support::MouseMoveTo(screen(6, 3)); });
    script.Add([&] { test_support::MouseMoveTo(screen(9, 3)); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run();
    EXPECT_FALSE(Edit().IsStrokeActive());
    EXPECT_EQ(::GetCapture(), nullptr);
    for (int x = 2; x <= 9; ++x)
        EXPECT_EQ(Pixel(x, 3), kBlack) << x;
    EXPECT_EQ(CountColor(kBlack), 8);
    EXPECT_EQ(Edit().GetUndoCount(), 1);
}

} // namespace
} // namespace image_edit_test
