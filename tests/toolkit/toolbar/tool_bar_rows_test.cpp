// Real tool bars in one row of the frame's top dock bar while the frame
// narrows step by step and widens again: the row is compressed (the last bar
// shortened, its buttons moved into the chevron), then wraps onto a second
// row (the dock bar grows), and the first arrangement comes back.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <memory>
#include <string>
#include <vector>

namespace tool_bar_rows_test {

// A button of a fixed size.
class CSizedButton : public CExtBarButton
{
public:
    CSizedButton(CExtToolControlBar* pBar, UINT nCmdID, CSize size) : CExtBarButton(pBar, nCmdID, 0), m_size(size) {}
    CSize MeasureButton(CDC& /*dc*/, int /*nMinCx*/, int /*nMinCy*/, bool /*bHorizontal*/) override
    {
        SetSize(m_size);
        return m_size;
    }

private:
    CSize m_size;
};

class CRowToolBar : public CExtToolControlBar
{
public:
    // nCount buttons 30 by 22, then the chevron.
    void Fill(int nCount, UINT nFirstCmd)
    {
        RemoveAllButtons();
        for (int i = 0; i < nCount; ++i)
            m_arrButtons.push_back(new CSizedButton(this, nFirstCmd + static_cast<UINT>(i), CSize(30, 22)));
        m_pChevron = CreateContentExpandButton();
        m_arrButtons.push_back(m_pChevron);
    }
    size_t HiddenCount() const { return m_pChevron != nullptr ? m_pChevron->m_arrHiddenButtons.size() : 0; }
};

class ToolBarRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pSaved = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
        ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Fileiras", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 700, 440)));
        m_hFrame = m_pFrame->m_hWnd;
        ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
        const int counts[] = {4, 3, 3};
        UINT nID = 4701;
        for (int nCount : counts)
        {
            m_bars.push_back(std::make_unique<CRowToolBar>());
            CRowToolBar& bar = *m_bars.back();
            ASSERT_TRUE(bar.CreateBar("", m_pFrame, nID, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
            bar.Fill(nCount, 300 + 10 * (nID - 4701));
            bar.EnableDocking(CBRS_ALIGN_ANY);
            ASSERT_TRUE(bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 0, m_pFrame, false));
            ++nID;
        }
        SetClientWidth(kWide);
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        m_bars.clear();
        InstallTheme(m_pSaved);
        test_support::PumpPending();
    }
    void SetClientWidth(int cx)
    {
        CRect rcWindow, rcClient;
        m_pFrame->GetWindowRect(&rcWindow);
        m_pFrame->GetClientRect(&rcClient);
        m_pFrame->SetWindowPos(nullptr, 0, 0, cx + rcWindow.Width() - rcClient.Width(), rcWindow.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFrame->RecalcLayout();
        test_support::PumpPending();
    }
    CDockBar* Top() const { return DYNAMIC_DOWNCAST(CDockBar, m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP)); }
    std::vector<CRect> Rects() const
    {
        std::vector<CRect> out;
        for (const auto& pBar : m_bars)
        {
            CRect rc;
            pBar->GetWindowRect(&rc);
            Top()->ScreenToClient(&rc);
            out.push_back(rc);
        }
        return out;
    }
    // Drags the bar by its gripper 160 pixels down, off the dock bar, the
    // first step of the drag being firstStep; false when the input was not
    // taken in time.
    static bool DragOutByGripper(CWnd& bar, CSize firstStep)
    {
        CRect rcBar;
        bar.GetWindowRect(&rcBar);
        const CPoint ptFrom(rcBar.left + 3, rcBar.CenterPoint().y);
        const CPoint ptTo(ptFrom.x + 30, ptFrom.y + 160);
        test_support::StepScript script;
        script.Add([&] { test_support::MouseMoveTo(ptFrom); });
        script.AddUntil([&] { return test_support::PointerOver(bar.m_hWnd, ptFrom); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
        script.Add([&] { test_support::MouseMoveTo(ptFrom + firstStep); });
        script.Add([&] { test_support::MouseMoveTo(ptTo); });
        script.Add([&] { test_support::MouseMoveTo(ptTo + CSize(1, 1)); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        script.Run();
        return !script.TimedOut();
    }
    static std::string RectsText(const std::vector<CRect>& rects)
    {
        std::string sText;
        for (const CRect& rc : rects)
            sText += testing::PrintToString(std::vector<LONG>{rc.left, rc.top, rc.right, rc.bottom});
        return sText;
    }
    int TopThickness() const
    {
        CRect rc;
        Top()->GetWindowRect(&rc);
        return rc.Height();
    }

    static constexpr int kWide = 600;
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CRuntimeClass* m_pSaved = nullptr;
    std::vector<std::unique_ptr<CRowToolBar>> m_bars;
};

TEST_F(ToolBarRowsTest, NarrowingCompressesThenWrapsAndWideningRestores)
{
    ASSERT_TRUE(DYNAMIC_DOWNCAST(CExtDockOuterBar, Top()) != nullptr);
    const std::vector<CRect> wide = Rects();
    const int nRow = wide[0].Height();
    ASSERT_GT(nRow, 0);
    int nDesired = 0;
    for (size_t i = 0; i < wide.size(); ++i)
    {
        EXPECT_EQ(0, wide[i].top) << "one row";
        EXPECT_EQ(nRow, wide[i].Height()) << "one thickness";
        if (i > 0)
        {
            EXPECT_EQ(wide[i - 1].right, wide[i].left) << "packed in row order";
        }
        EXPECT_EQ(0u, m_bars[i]->HiddenCount());
        nDesired += wide[i].Width();
    }
    EXPECT_EQ(nRow, TopThickness());

    bool bCompressed = false;
    bool bWrapped = false;
    for (int cx = kWide; cx >= 160; cx -= 20)
    {
        SetClientWidth(cx);
        const std::vector<CRect> rects = Rects();
        bool bOneRow = true;
        for (const CRect& rc : rects)
        {
            bOneRow = bOneRow && rc.top == 0;
            EXPECT_LE(rc.right, cx) << cx;
        }
        if (bOneRow && cx < nDesired)
        {
            // Compressed: the bars fill the row, the last one shortened
            // first; a button's width less moves a button into its chevron.
            bCompressed = true;
            EXPECT_EQ(cx, rects.back().right) << cx;
            EXPECT_LT(rects.back().Width(), wide.back().Width()) << cx;
            if (rects.front().Width() < wide.front().Width())
            {
                // The two later bars (alike) are at their minimum before the
                // first one gives up length.
                EXPECT_EQ(rects[1].Width(), rects[2].Width()) << cx;
            }
            if (wide.back().Width() - rects.back().Width() >= 30)
            {
                EXPECT_GT(m_bars.back()->HiddenCount(), 0u) << cx;
            }
            EXPECT_EQ(nRow, TopThickness()) << cx;
        }
        if (!bOneRow)
        {
            bWrapped = true;
            EXPECT_GE(TopThickness(), 2 * nRow) << cx;
            EXPECT_TRUE(bCompressed) << "compressed before it wraps";
        }
    }
    EXPECT_TRUE(bCompressed);
    EXPECT_TRUE(bWrapped);

    for (int cx = 180; cx <= kWide; cx += 20)
        SetClientWidth(cx);
    EXPECT_EQ(wide, Rects()) << "the recorded arrangement comes back";
    EXPECT_EQ(nRow, TopThickness());
    for (const auto& pBar : m_bars)
        EXPECT_EQ(0u, pBar->HiddenCount());
}

// A tool bar floated by a double click and docked back by a double click on
// its floating frame's caption returns to its place in its row, the others
// keeping theirs; so does one dragged out by its gripper, also when the
// drag's first step goes along its row (the row moves it live) before the
// pointer leaves the row.
TEST_F(ToolBarRowsTest, ADoubleClickDocksAFloatedToolBarBackToItsPlace)
{
    const std::vector<CRect> rcBefore = Rects();
    const CSize firstSteps[] = {CSize(0, 0), CSize(10, 20), CSize(46, 0)};
    for (size_t n = 0; n < 2 * m_bars.size(); ++n)
    {
        const size_t i = n % m_bars.size();
        const CSize firstStep = firstSteps[(n + n / m_bars.size()) % 3];
        SCOPED_TRACE(testing::Message() << "bar " << i << ", first step " << firstStep.cx << "," << firstStep.cy);
        CRowToolBar& bar = *m_bars[i];
        // The recorded place in the row, which the docking state stores
        // (a later start docks the bar back by it).
        const CRect rcRecordBefore(bar.GetDockedPositionRecord()->m_rc);
        if (firstStep == CSize(0, 0))
            bar.ToggleDocking();
        else
        {
            // Dragged out of its row by its gripper.
            ASSERT_TRUE(DragOutByGripper(bar, firstStep));
        }
        m_pFrame->RecalcLayout();
        test_support::PumpPending();
        ASSERT_TRUE(bar.IsFloating());
        EXPECT_EQ(rcRecordBefore, CRect(bar.GetDockedPositionRecord()->m_rc));
        CFrameWnd* pMini = bar.GetParentFrame();
        ASSERT_NE(m_pFrame, pMini);
        CRect rcMini;
        pMini->GetWindowRect(&rcMini);
        // The double click on the floating frame's caption.
        const CPoint ptCaption(rcMini.left + 8, rcMini.top + 6);
        ASSERT_EQ(HTCAPTION, pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
        pMini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y));
        m_pFrame->RecalcLayout();
        test_support::PumpPending();
        ASSERT_FALSE(bar.IsFloating());
        const std::vector<CRect> rcAfter = Rects();
        for (size_t j = 0; j < m_bars.size(); ++j)
            EXPECT_EQ(testing::PrintToString(
                          std::vector<LONG>{rcBefore[j].left, rcBefore[j].top, rcBefore[j].right, rcBefore[j].bottom}),
                      testing::PrintToString(
                          std::vector<LONG>{rcAfter[j].left, rcAfter[j].top, rcAfter[j].right, rcAfter[j].bottom}))
                << "bar " << j;
    }
}

// A tool bar alone in its row, dragged out by its gripper to float, and
// docked back by a double click on its floating frame's caption, gets its own
// row back: the next row moves up into its place while it floats, and it came
// back into that row. The drag's first step may carry it into the next row
// live before it leaves the dock bar.
TEST_F(ToolBarRowsTest, AToolBarDraggedOutOfItsOwnRowDocksBackIntoARowOfItsOwn)
{
    CExtDockBar* pTop = DYNAMIC_DOWNCAST(CExtDockBar, Top());
    ASSERT_NE(nullptr, pTop);
    CRowToolBar& bar = *m_bars[0];
    pTop->DockControlBarNextTo(m_bars[1].get(), &bar, true);
    m_pFrame->RecalcLayout();
    test_support::PumpPending();
    const std::vector<CRect> rcBefore = Rects();
    ASSERT_EQ(0, rcBefore[0].top);
    ASSERT_EQ(rcBefore[0].bottom, rcBefore[1].top) << "a row of its own above the others";
    for (const CSize firstStep : {CSize(10, 20), CSize(30, 160)})
    {
        SCOPED_TRACE(testing::Message() << "first step " << firstStep.cx << "," << firstStep.cy);
        ASSERT_TRUE(DragOutByGripper(bar, firstStep));
        m_pFrame->RecalcLayout();
        test_support::PumpPending();
        ASSERT_TRUE(bar.IsFloating());
        EXPECT_EQ(0, Rects()[1].top) << "the next row moved up";

        CFrameWnd* pMini = bar.GetParentFrame();
        ASSERT_NE(m_pFrame, pMini);
        CRect rcMini;
        pMini->GetWindowRect(&rcMini);
        const CPoint ptCaption(rcMini.left + 8, rcMini.top + 6);
        ASSERT_EQ(HTCAPTION, pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
        test_support::MoveOver(pMini->m_hWnd, ptCaption);
        for (int i = 0; i < 2; ++i)
        {
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        }
        test_support::Settle();
        ASSERT_TRUE(test_support::PumpUntil([&] { return !bar.IsFloating(); }, 5000)) << "docked back";
        m_pFrame->RecalcLayout();
        test_support::PumpPending();
        EXPECT_EQ(RectsText(rcBefore), RectsText(Rects()));
    }
}

} // namespace tool_bar_rows_test
