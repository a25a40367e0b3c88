// The in-place slider cell pressed with the real mouse in a real grid: the
// page steps counted from posted ticks of its timer (the running timer
// stopped first, so nothing is waited for), a second slider refused while
// one is tracked, the loop's end on the button's release, and WM_QUIT
// ending the loop and staying queued for the program.
#include "tests/toolkit/grid/editors/editors_test_grid.h"

#include "tests/support/pixel_capture.h"
#include "toolkit/grid/cells/grid_cell_slider.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

namespace {

// A thread timer's procedure: once a slider is tracked, the quit.
void CALLBACK PostQuitWhileTracking(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (CExtGridCellInplaceSlider::GetTrackedSlider() == nullptr)
        return;
    ::KillTimer(nullptr, nId);
    ::PostQuitMessage(9);
}

class InplaceSliderCellTest : public EditorsTest
{
public:
    void SetUp() override
    {
        EditorsTest::SetUp();
        m_pGrid->InsertColumns(4, 1, false);
        m_pGrid->RecalcScrollLayout();
        for (int nRow : {1, 2})
        {
            auto* pSlider =
                static_cast<CExtGridCellInplaceSlider*>(Cell(4, nRow, RUNTIME_CLASS(CExtGridCellInplaceSlider)));
            pSlider->SetScrollTotalRange(100);
            pSlider->SetScrollPageSize(10);
        }
        m_pGrid->Invalidate();
        test_support::PumpPending();
    }
    CExtGridCellInplaceSlider* Slider(int nRow)
    {
        return DYNAMIC_DOWNCAST(CExtGridCellInplaceSlider, Cell(4, nRow, RUNTIME_CLASS(CExtGridCellInplaceSlider)));
    }
    // The screen point in the middle of the page area after the thumb.
    POINT PageAfterPoint(int nRow)
    {
        RECT rcCell, rcItem, parts[10];
        EXPECT_TRUE(m_pGrid->CalcCellPartRects(4, nRow, 0, 0, rcCell, rcItem, parts));
        RECT slider[CExtGridCellInplaceSlider::kPartCount];
        Slider(nRow)->CalcSliderLayout(parts[0], slider);
        const CRect rcPage(slider[CExtGridCellInplaceSlider::kPartPageAfter]);
        EXPECT_FALSE(rcPage.IsRectEmpty());
        POINT pt = rcPage.CenterPoint();
        ::ClientToScreen(m_pGrid->m_hWnd, &pt);
        return pt;
    }
};

TEST_F(InplaceSliderCellTest, PagePressStepsOnEachTickAndRefusesASecondSlider)
{
    CExtGridCellInplaceSlider* pSlider = Slider(1);
    const POINT pt = PageAfterPoint(1);
    test_support::MouseMoveTo(pt);
    test_support::Settle();
    bool bTracked = false, bSecondRefused = false;
    ULONG nBefore = 0, nAfter = 0, nSecond = 99;
    m_pGrid->m_vecCommits.clear();
    Run({[] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); },
         [&] {
             // Inside the loop: the press stepped once; the timer's own
             // ticks stop, three posted ones follow.
             bTracked = CExtGridCellInplaceSlider::GetTrackedSlider() == pSlider;
             ::KillTimer(m_pGrid->m_hWnd, CExtGridCellInplaceSlider::kTrackTimerId);
             nBefore = pSlider->GetScrollPos();
             for (int i = 0; i < 3; ++i)
                 ::PostMessage(m_pGrid->m_hWnd, WM_TIMER, CExtGridCellInplaceSlider::kTrackTimerId, 0);
         },
         [&] {
             nAfter = pSlider->GetScrollPos();
             CExtGridHitTestInfo hit;
             hit.m_nColNo = 4;
             hit.m_nRowNo = 2;
             hit.m_ptClient = CPoint(0, 0);
             bSecondRefused = Slider(2)->OnCellClick(m_pGrid, hit, 1, 1, 0);
             nSecond = Slider(2)->GetScrollPos();
         },
         [] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); }});
    EXPECT_TRUE(bTracked);
    // The press steps at once (a move of the pointer inside the part may
    // add a step); each posted tick one page.
    EXPECT_GE(nBefore, 10u);
    EXPECT_EQ(nBefore + 30u, nAfter);
    EXPECT_TRUE(bSecondRefused);
    EXPECT_EQ(0u, nSecond);
    EXPECT_EQ(nullptr, CExtGridCellInplaceSlider::GetTrackedSlider());
    // A pointer move before the release may step once more; every step
    // told the grid.
    EXPECT_GE(pSlider->GetScrollPos(), nAfter);
    EXPECT_EQ(pSlider->GetScrollPos() / 10u, m_pGrid->m_vecCommits.size());
    EXPECT_EQ(CPoint(4, 1), m_pGrid->GetFocusCell());
}

TEST_F(InplaceSliderCellTest, ReadOnlyOrFullPageSliderIsNotTracked)
{
    Slider(1)->ModifyStyle(EGCS_READ_ONLY);
    Slider(2)->SetScrollPageSize(100);
    CExtGridHitTestInfo hit;
    hit.m_nColNo = 4;
    hit.m_nRowNo = 1;
    EXPECT_FALSE(Slider(1)->OnCellClick(m_pGrid, hit, 1, 1, 0));
    hit.m_nRowNo = 2;
    EXPECT_TRUE(Slider(2)->OnCellClick(m_pGrid, hit, 1, 1, 0));
    EXPECT_EQ(0u, Slider(1)->GetScrollPos());
    EXPECT_EQ(0u, Slider(2)->GetScrollPos());
}

// A themed slider's push-button parts paint over the slider's own cell: the
// cells painted before it (the rows above, the row's left cells) stay as
// they are without the sliders' column.
TEST_F(InplaceSliderCellTest, ThemedButtonPartsLeaveTheOtherCellsPainted)
{
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    luna.RefreshFontsAndSysColors();
    luna.SetupThemeColors();
    m_pGrid->m_pPaintManager = &luna;
    m_pGrid->SetFocusCell(CPoint(0, 3));
    const auto capture = [this]() {
        m_pGrid->Invalidate();
        m_pGrid->UpdateWindow();
        test_support::PumpPending();
        test_support::PixelCapture pixels;
        EXPECT_TRUE(pixels.CaptureWindow(m_pGrid->m_hWnd));
        return pixels;
    };
    const test_support::PixelCapture withSliders = capture();
    m_pGrid->RemoveColumns(4, 1, false);
    m_pGrid->RecalcScrollLayout();
    const test_support::PixelCapture withoutSliders = capture();
    m_pGrid->m_pPaintManager = nullptr;
    // Columns 0-3 of rows 0-2 (80 pixels a column).
    int nDiffering = 0;
    for (int y = 0; y < 3 * m_pGrid->GetDefaultRowHeight(); ++y)
        for (int x = 0; x < 4 * 80; ++x)
            nDiffering += withSliders.GetPixel(x, y) != withoutSliders.GetPixel(x, y) ? 1 : 0;
    EXPECT_EQ(0, nDiffering);
}

TEST_F(InplaceSliderCellTest, WMQuitEndsTrackingAndStaysForTheProgram)
{
    const POINT pt = PageAfterPoint(1);
    test_support::MouseMoveTo(pt);
    test_support::Settle();
    // Once tracking runs, a thread timer posts the quit; the loop meets it,
    // ends and posts it again.
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 20, &PostQuitWhileTracking);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    MSG msg = {};
    bool bQuit = false;
    const DWORD dwStart = ::GetTickCount();
    while (!bQuit && ::GetTickCount() - dwStart < 3000)
    {
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::Sleep(5);
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            bQuit = true;
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    ::KillTimer(nullptr, nTimer);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_TRUE(bQuit);
    EXPECT_EQ(9u, msg.wParam);
    EXPECT_EQ(nullptr, CExtGridCellInplaceSlider::GetTrackedSlider());
    EXPECT_EQ(nullptr, ::GetCapture());
    // The press had started tracking: its first step was taken.
    EXPECT_GE(Slider(1)->GetScrollPos(), 10u);
}

} // namespace
