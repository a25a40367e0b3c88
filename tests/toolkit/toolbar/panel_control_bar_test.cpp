// The panel bar: its size from the child and the margins, the child brought
// back to the margins after a size change only when it was displaced, the
// focus passed to the child, the background painted around the child, and
// the flags it is made with.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/panel_control_bar.h"

namespace panel_control_bar_test {

// A child that counts how often it was moved.
class CCountingChild : public CWnd
{
public:
    int m_nMoves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Windows sets SWP_NOMOVE when the position did not change, so a pure resize is not
        // counted; a move that also resizes counts once.
        if (message == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOMOVE) == 0)
            ++m_nMoves;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class PanelControlBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Painel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(70, 70, 570, 420)));
        // The handle is kept apart from the pointer because a CFrameWnd deletes itself once its
        // window is destroyed; TearDown can test the handle without touching a freed object.
        m_hFrame = m_pFrame->m_hWnd;
        m_bar.m_bFixedMode = true;
        ASSERT_TRUE(m_bar.CreateBar("Painel", m_pFrame, 4704, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        m_bar.MoveWindow(0, 0, 260, 140);
    }
    void TearDown() override
    {
        // Destroying the frame window also destroys the bar and child windows while their C++
        // objects, members of the fixture, still exist.
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        test_support::PumpPending();
    }
    CRect ChildRect()
    {
        CRect rc;
        m_child.GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates; the bar's client coordinates make the
        // result comparable with the rectangles the children are created with.
        m_bar.ScreenToClient(&rc);
        return rc;
    }

    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtPanelControlBar m_bar;
    CCountingChild m_child;
};

TEST_F(PanelControlBarTest, SizeFromTheChildAndTheMargins)
{
    EXPECT_EQ(CSize(10, 10), m_bar.CalcPanelSize(0)) << "no child: the margins";
    ASSERT_TRUE(
        m_child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 205, 105), &m_bar, 1));
    // The child is 200 x 100 and each side adds a margin of 5: 200 + 5 + 5 = 210 and 100 + 5 + 5 =
    // 110.
    EXPECT_EQ(CSize(210, 110), m_bar.CalcPanelSize(0));
    // The CRect holds four margin widths here, not a rectangle's corners.
    EXPECT_EQ(CRect(5, 5, 5, 5), m_bar.GetMargins());
    EXPECT_TRUE(m_bar.IsFixedHorizontal());
    EXPECT_FALSE(m_bar.m_bCustomizable);
    EXPECT_EQ(-1, m_bar.OnHelpHitTest(CPoint(1, 1)));
}

TEST_F(PanelControlBarTest, ChildMovedBackOnlyWhenDisplaced)
{
    ASSERT_TRUE(
        m_child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 205, 105), &m_bar, 1));
    // Creating the child may already have counted moves, so the count starts again here.
    m_child.m_nMoves = 0;
    m_bar.MoveWindow(0, 0, 300, 150);
    EXPECT_EQ(0, m_child.m_nMoves) << "already at the margins";
    m_child.MoveWindow(40, 30, 200, 100);
    // The displacement just made by the test counts as a move too; without this reset the single
    // move expected from the bar could not be told apart.
    m_child.m_nMoves = 0;
    m_bar.MoveWindow(0, 0, 280, 150);
    EXPECT_EQ(1, m_child.m_nMoves);
    EXPECT_EQ(CRect(5, 5, 205, 105), ChildRect()) << "the size is kept";
}

TEST_F(PanelControlBarTest, FocusGoesToTheChildAndTheBackgroundAroundIt)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(5, 5, 105, 35), &m_bar, 2));
    ::SetForegroundWindow(m_hFrame);
    m_bar.SetFocus();
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());

    // RDW_UPDATENOW paints before the call returns, so the capture below does not depend on a
    // later paint message.
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PumpPending();
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(m_bar.GetSafeHwnd()));
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    // The colour comparison below holds only when the bar paints its own background instead of
    // taking its parent's.
    ASSERT_FALSE(pPM->IsDockerBackgroundInherited(&m_bar));
    const COLORREF clrBack = pPM->GetColor(1000, &m_bar, 0);
    EXPECT_TRUE(capture.IsUniform(CRect(0, 0, capture.Width(), 5), clrBack));
    // The edit ends at x = 105, so this area starts 5 pixels to its right and spans the edit's
    // rows, 5 to 35.
    EXPECT_TRUE(capture.IsUniform(CRect(110, 5, capture.Width(), 35), clrBack));
    // The edit's own white is left alone.
    EXPECT_EQ(RGB(255, 255, 255), capture.GetPixel(50, 20));
}

} // namespace panel_control_bar_test
