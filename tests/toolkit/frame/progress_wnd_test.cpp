// CExtProgressWnd: where the bar or the endless block lies for ranges,
// positions and styles, what is painted there (smooth and blocks), the
// immediate repaint option, and the theme's turn to paint the whole bar.
#include <gtest/gtest.h>

#include "toolkit/frame/progress_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_progress_bar.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/progress_ranges.h"
#include "tests/support/test_window.h"

#include <memory>

namespace {

// Checks the progress bar in three ways: the rectangle from CalcBarRect, the pixels painted into
// an off-screen bitmap, and the values handed to the theme. Make builds a bar in flat colours and
// Print captures it, so a pixel can be matched exactly against these constants. The theme is
// global state: the suite installs a plain one once, and a test that swaps in
// CProgressPaintingTheme destroys its bar and puts the plain theme back at its end.
const COLORREF kBar = RGB(0, 0, 230);
const COLORREF kBack = RGB(255, 255, 255);
const COLORREF kBorder = RGB(0, 0, 0);

class ProgressTest : public ::testing::Test
{
protected:
    // A theme that leaves the bar's background to the bar.
    static void SetUpTestSuite() { ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager))); }

    // A bar with a 2-pixel border in plain colours, no lightness changes.
    CExtProgressWnd* Make(DWORD dwStyle, const CRect& rc)
    {
        // Replacing the pointer destroys the bar of the previous call, so a pointer from an
        // earlier Make is dead after the next one.
        m_pBar = std::make_unique<CExtProgressWnd>();
        EXPECT_TRUE(m_pBar->Create(WS_CHILD | WS_VISIBLE | dwStyle, rc, CWnd::FromHandle(m_parent.hwnd()), 100));
        m_pBar->SetBarColors(kBar);
        m_pBar->SetBackgroundColor(kBack);
        m_pBar->SetBorderColors(kBorder);
        m_pBar->SetColorFactors(0.0, 0.0);
        // The checks for kBack hold only while the bar paints its own background, so a theme that
        // takes this over is reported here.
        EXPECT_FALSE(g_PaintManager->IsDockerBackgroundInherited(m_pBar.get()));
        return m_pBar.get();
    }
    // Has the bar paint itself through WM_PRINTCLIENT into a memory bitmap of its client size, so
    // the result does not depend on what covers the window on the screen.
    test_support::PixelCapture Print()
    {
        CRect rc;
        m_pBar->GetClientRect(&rc);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        // The 32-bit depth is given outright: a new memory DC holds a monochrome bitmap, and a
        // bitmap made compatible with it would lose the colours.
        bmp.CreateBitmap(rc.Width(), rc.Height(), 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        m_pBar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
        test_support::PixelCapture cap;
        cap.CaptureDC(dc.GetSafeHdc(), rc);
        // The bitmap must be out of the DC before it is destroyed, and bmp, declared after dc, is
        // destroyed first.
        dc.SelectObject(pOld);
        return cap;
    }
    test_support::TestWindow m_parent{400, 200};
    // Declared after the parent, so it is destroyed first, while the parent window still exists.
    std::unique_ptr<CExtProgressWnd> m_pBar;
};

// rcBar is in client coordinates, so a horizontal bar starts at x = 2, just inside the border, and
// its right and bottom edges are exclusive.
struct BarCase
{
    const char* name;
    DWORD dwStyle;
    CSize size;
    int nLower, nUpper, nPos;
    bool bEndless;
    CRect rcBar; // empty: nothing filled
};

// At 50 % the bar takes 100 of the 200 inner pixels, x 2 to 102; position 15 in 10 to 20 gives the
// same. The endless block is about a third of the length, 67 of 200 or 33 of 100, and at the upper
// bound starts at 2 + 200 - 67 = 135. In the blocks case the inner 206 pixels count as 200, ten
// times the thickness of 20.
TEST_F(ProgressTest, BarAndEndlessBlockPlacement)
{
    // Client 204 x 24 (vertical: 24 x 104): inside the border 200 x 20.
    const BarCase cases[] = {
        {"0 %", PBS_SMOOTH, {204, 24}, 0, 100, 0, false, {0, 0, 0, 0}},
        {"1 %", PBS_SMOOTH, {204, 24}, 0, 100, 1, false, {2, 2, 4, 22}},
        {"50 %", PBS_SMOOTH, {204, 24}, 0, 100, 50, false, {2, 2, 102, 22}},
        {"100 %", PBS_SMOOTH, {204, 24}, 0, 100, 100, false, {2, 2, 202, 22}},
        {"from the lower bound", PBS_SMOOTH, {204, 24}, 10, 20, 15, false, {2, 2, 102, 22}},
        {"vertical fills from the bottom", PBS_SMOOTH | PBS_VERTICAL, {24, 104}, 0, 100, 50, false, {2, 52, 22, 102}},
        {"endless at the lower bound", PBS_SMOOTH, {204, 24}, 0, 100, 0, true, {2, 2, 69, 22}},
        {"endless at the upper bound touches the end", PBS_SMOOTH, {204, 24}, 0, 100, 100, true, {135, 2, 202, 22}},
        {"endless blocks: the length a multiple of the thickness", 0, {210, 24}, 0, 100, 100, true, {135, 2, 202, 22}},
        {"endless vertical", PBS_SMOOTH | PBS_VERTICAL, {24, 104}, 0, 100, 100, true, {2, 2, 22, 35}},
    };
    for (const BarCase& c : cases)
    {
        CExtProgressWnd* pBar = Make(c.dwStyle, CRect(CPoint(5, 5), c.size));
        pBar->SetRange32(c.nLower, c.nUpper);
        pBar->SetPos(c.nPos);
        pBar->SetEndless(c.bEndless);
        CRect rcClient;
        pBar->GetClientRect(&rcClient);
        const CRect rcBar = pBar->CalcBarRect(rcClient);
        // Empty rectangles can differ in their coordinates, so only the emptiness is compared.
        if (c.rcBar.IsRectEmpty())
        {
            EXPECT_TRUE(rcBar.IsRectEmpty()) << c.name;
        }
        else
        {
            EXPECT_EQ(c.rcBar, rcBar) << c.name;
        }

        test_support::PixelCapture cap = Print();
        EXPECT_EQ(kBorder, cap.GetPixel(0, 0)) << c.name;
        CRect rcInner(rcClient);
        rcInner.DeflateRect(2, 2);
        if (c.rcBar.IsRectEmpty())
        {
            EXPECT_TRUE(cap.IsUniform(rcInner, kBack)) << c.name << ": background and border only";
            continue;
        }
        // Without PBS_SMOOTH the fill has gaps and may pass the rectangle's end, so neither pixel
        // check would hold.
        if ((c.dwStyle & PBS_SMOOTH) != 0)
        {
            EXPECT_TRUE(cap.IsUniform(c.rcBar, kBar)) << c.name;
            // At 50 % this is 200 * 20 - 100 * 20 = 2000 pixels; with the uniform fill above, it
            // leaves no room for a third colour inside the border.
            EXPECT_EQ(rcInner.Width() * rcInner.Height() - c.rcBar.Width() * c.rcBar.Height(),
                      cap.CountColor(kBack, rcInner))
                << c.name << ": the rest is background";
        }
    }
}

TEST_F(ProgressTest, BlocksStartAtTheBarsStartAndMayPassItsEnd)
{
    CExtProgressWnd* pBar = Make(0, CRect(5, 5, 209, 29));
    pBar->SetRange32(0, 100);
    pBar->SetPos(50); // the bar: x 2 to 102
    test_support::PixelCapture cap = Print();
    // Blocks of 20 * 7 / 10 = 14 pixels with gaps of 2: 2-16, 18-32, ...,
    // the last starting at 98 and ending at 112.
    for (int x : {2, 15, 18, 31, 98, 111})
        EXPECT_EQ(kBar, cap.GetPixel(x, 12)) << x;
    // 16-17 and 32-33 are the first two gaps. 112 is the first pixel after the last block; another
    // block would start at 114, beyond the bar's end at 102.
    for (int x : {16, 17, 32, 33, 112, 150})
        EXPECT_EQ(kBack, cap.GetPixel(x, 12)) << x;
}

TEST_F(ProgressTest, GradientRunsBetweenTheTwoColours)
{
    CExtProgressWnd* pBar = Make(PBS_SMOOTH, CRect(5, 5, 209, 29));
    pBar->SetBarColors(RGB(0, 0, 200), RGB(200, 0, 0));
    pBar->ModifyOptions(CExtProgressWnd::OPT_GRADIENT_VERTICAL, 0); // left to right
    pBar->SetRange32(0, 100);
    pBar->SetPos(100);
    test_support::PixelCapture cap = Print();
    // The bar covers x 2 to 202 exclusive, so these are its first and last pixels. The limits
    // below are loose because the end pixels need not hold the exact end colours.
    const COLORREF left = cap.GetPixel(2, 12), right = cap.GetPixel(201, 12);
    EXPECT_GT(GetBValue(left), 150);
    EXPECT_LT(GetRValue(left), 50);
    EXPECT_GT(GetRValue(right), 150);
    EXPECT_LT(GetBValue(right), 50);
}

TEST_F(ProgressTest, PositionChangesRepaintAtOnce)
{
    CExtProgressWnd* pBar = Make(PBS_SMOOTH, CRect(5, 5, 209, 29));
    pBar->SetRange32(0, 100);
    // Clears what creation and the range left to paint, so an update region found later comes from
    // a position change.
    pBar->UpdateWindow();
    for (int nPos : {30, 31, 100})
    {
        pBar->SetPos(nPos);
        // No messages are pumped in between, so the region can be empty only if the painting was
        // done during SetPos.
        EXPECT_FALSE(pBar->GetUpdateRect(nullptr)) << "painted at once, position " << nPos;
    }
    pBar->SetStep(5);
    pBar->SetPos(60);
    pBar->StepIt();
    EXPECT_EQ(65, pBar->GetPos());
    EXPECT_FALSE(pBar->GetUpdateRect(nullptr));
}

// A theme that paints the whole bar in one colour and remembers what the bar
// told it.
class CProgressPaintingTheme : public CExtPaintManager
{
public:
    // Fills the rectangle even when it is to answer false, so a border pixel found afterwards
    // proves that the bar painted over the theme's work.
    bool PaintProgress(CDC& dc, ProgressPaintParams& params) override
    {
        ++m_nCalls;
        m_nPos = params.m_nPos;
        m_nRange = params.m_nRange;
        m_rc = params.m_rcProgress;
        m_bHorz = params.m_bHorzBar;
        m_bSmooth = params.m_bSmooth;
        m_bBorder = params.m_bBorder;
        m_bMarquee = params.m_bMarquee;
        m_pWnd = params.m_pWnd;
        dc.FillSolidRect(&params.m_rcProgress, kThemeColour);
        return m_bAnswer;
    }
    static constexpr COLORREF kThemeColour = RGB(0, 200, 0);
    bool m_bAnswer = true;
    int m_nCalls = 0;
    // Wider than int, because a range over all 32-bit values spans 4294967295.
    long long m_nPos = -1, m_nRange = -1;
    CRect m_rc;
    bool m_bHorz = false, m_bSmooth = false, m_bBorder = false, m_bMarquee = false;
    CWnd* m_pWnd = nullptr;
};

TEST_F(ProgressTest, TheThemePaintsTheWholeBarFirstWhenAllowed)
{
    auto* pTheme = new CProgressPaintingTheme;
    ASSERT_TRUE(g_PaintManager.SetPaintManager(pTheme));
    CExtProgressWnd* pBar = Make(PBS_VERTICAL, CRect(5, 5, 29, 105));
    // The theme gets values counted from zero: 30 - (-50) = 80 for the position and 150 - (-50) =
    // 200 for the range.
    pBar->SetRange32(-50, 150);
    pBar->SetPos(30);
    pBar->SetEndless(true);
    // Pending painting would also call the theme, so it is finished before the call count is taken
    // as the base for Print.
    pBar->UpdateWindow();

    int nCalls = pTheme->m_nCalls;
    test_support::PixelCapture cap = Print();
    EXPECT_EQ(nCalls + 1, pTheme->m_nCalls);
    EXPECT_EQ(80, pTheme->m_nPos) << "position from the lower bound";
    EXPECT_EQ(200, pTheme->m_nRange) << "span of the range";
    EXPECT_EQ(CRect(0, 0, 24, 100), pTheme->m_rc);
    EXPECT_FALSE(pTheme->m_bHorz);
    EXPECT_FALSE(pTheme->m_bSmooth);
    EXPECT_TRUE(pTheme->m_bBorder);
    EXPECT_TRUE(pTheme->m_bMarquee);
    EXPECT_EQ(pBar, pTheme->m_pWnd);
    EXPECT_EQ(CProgressPaintingTheme::kThemeColour, cap.GetPixel(0, 0)) << "the bar draws no border over the theme's";

    // The theme declines: the bar draws its own after it.
    pTheme->m_bAnswer = false;
    nCalls = pTheme->m_nCalls;
    cap = Print();
    EXPECT_EQ(nCalls + 1, pTheme->m_nCalls);
    EXPECT_EQ(kBorder, cap.GetPixel(0, 0));

    // The option cleared: the theme is not asked at all.
    pTheme->m_bAnswer = true;
    pBar->ModifyOptions(CExtProgressWnd::OPT_THEME_FIRST, 0);
    pBar->UpdateWindow();
    nCalls = pTheme->m_nCalls;
    cap = Print();
    EXPECT_EQ(nCalls, pTheme->m_nCalls);
    EXPECT_EQ(kBorder, cap.GetPixel(0, 0));

    // The bar goes before the theme it was painted with is replaced. The plain theme must come
    // back here, since the suite installs it only once, before its first test.
    m_pBar->DestroyWindow();
    m_pBar.reset();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
}

// Every range of the table, the wide ones included: the bar the window draws
// (its fill's pixels), the endless block's place, and the record the theme
// is handed, each the share due.
TEST_F(ProgressTest, WideRangesFillTheirShare)
{
    for (const test_support::ProgressRangeCase& c : test_support::kProgressRanges)
    {
        SCOPED_TRACE(c.name);
        CExtProgressWnd* pBar = Make(PBS_SMOOTH, CRect(5, 5, 209, 29)); // inside the border 200 x 20
        pBar->SetRange32(c.nLower, c.nUpper);
        pBar->SetPos(c.nPos);
        ASSERT_EQ(c.nPos, pBar->GetPos());
        test_support::PixelCapture cap = Print();
        // The strip is one pixel high, so the count of bar pixels is the filled length itself.
        const int nFilled = cap.CountColor(kBar, CRect(2, 12, 202, 13));
        EXPECT_TRUE(test_support::FillIsDue(c, 200, nFilled)) << nFilled << " of 200 pixels";

        pBar->SetEndless(true);
        CRect rcClient;
        pBar->GetClientRect(&rcClient);
        const CRect rcBlock = pBar->CalcBarRect(rcClient);
        EXPECT_EQ(67, rcBlock.Width());
        // The block can travel only 200 - 67 = 133 pixels, so its offset from the border, not its
        // right edge, must be the due share of that distance.
        EXPECT_TRUE(test_support::FillIsDue(c, 200 - 67, rcBlock.left - 2)) << "block at " << rcBlock.left;
    }

    auto* pTheme = new CProgressPaintingTheme;
    ASSERT_TRUE(g_PaintManager.SetPaintManager(pTheme));
    for (const test_support::ProgressRangeCase& c : test_support::kProgressRanges)
    {
        SCOPED_TRACE(c.name);
        CExtProgressWnd* pBar = Make(PBS_SMOOTH, CRect(5, 5, 209, 29));
        pBar->SetRange32(c.nLower, c.nUpper);
        pBar->SetPos(c.nPos);
        // The capture is not needed: the call makes the theme record the position and range of
        // this case.
        Print();
        // Rebuilt from the recorded values, so that GetFillLength is tested with the same wide
        // numbers a theme would receive.
        const CExtPaintManager::ProgressPaintParams params(pTheme->m_nPos, pTheme->m_nRange, CRect(0, 0, 200, 20), true,
                                                           true, false);
        EXPECT_TRUE(test_support::FillIsDue(c, 200, params.GetFillLength(200)))
            << pTheme->m_nPos << " of " << pTheme->m_nRange;
    }
    m_pBar->DestroyWindow();
    m_pBar.reset();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
}

} // namespace
