// The Luna-Blue ribbon bar's tab row in pixels: the selected tab is drawn in
// its own look over its neighbour and reaches down over the group area's
// edge, and the look follows the selection.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_fixture.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <string>

namespace ribbon_tab_pixels_test {

using test_support::PixelCapture;

class RibbonTabPixelsTest : public ribbon_test::RibbonBarTest
{
protected:
    void SetUp() override
    {
        ribbon_test::RibbonBarTest::SetUp();
        m_pPrevious = g_PaintManager.GetPM()->GetRuntimeClass();
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    }
    void TearDown() override
    {
        ribbon_test::RibbonBarTest::TearDown();
        g_PaintManager.InstallTheme(m_pPrevious);
    }
    bool Capture(PixelCapture& capture)
    {
        // No tab under the mouse.
        ::SetCursorPos(2, 2);
        test_support::PumpPending();
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        test_support::PumpPending();
        return capture.CaptureWindow(m_bar.GetSafeHwnd());
    }

    CRuntimeClass* m_pPrevious = nullptr;
};

// Unselected tabs leave the tab row's background and the group area's top
// edge as they are. The selected tab draws its face over that edge and its
// outline in its first column; the tabs fit, so the separators between tabs
// are not drawn (intensity 0) and the left neighbour's last column keeps the
// row's background.
TEST_F(RibbonTabPixelsTest, SelectedTabIsDrawnInItsOwnLookOverItsNeighbours)
{
    Install(MakeTree(2, 3));
    ASSERT_EQ(3, m_bar.GetTabButtonCount());
    const int nOverlap = m_bar.GetTabOverlap();
    ASSERT_GT(nOverlap, 0);
    for (int nSelected : {1, 2})
    {
        ASSERT_TRUE(m_bar.SelectTab(nSelected, false));
        m_pFrame->RecalcLayout();
        PixelCapture capture;
        ASSERT_TRUE(Capture(capture));
        capture.SaveForDebug(("ribbon_tabs_luna_blue_" + std::to_string(nSelected)).c_str());
        const CRect rcFirst = m_bar.GetTabButton(0)->GetRect();
        // Left of the text of any tab, half-way down the row; and the group
        // area's top edge below the tab row.
        const int yMiddle = (rcFirst.top + rcFirst.bottom - nOverlap) / 2;
        const int yEdge = rcFirst.bottom - nOverlap;
        const COLORREF clrRow = capture.GetPixel(rcFirst.left + 4, yMiddle);
        const COLORREF clrEdge = capture.GetPixel(rcFirst.left + 4, yEdge);
        for (int i = 0; i < 3; ++i)
        {
            const CRect rc = m_bar.GetTabButton(i)->GetRect();
            const COLORREF clrFace = capture.GetPixel(rc.left + 4, yMiddle);
            const COLORREF clrBelow = capture.GetPixel(rc.left + 4, yEdge);
            if (i != nSelected)
            {
                EXPECT_EQ(clrRow, clrFace) << nSelected << " tab " << i;
                EXPECT_EQ(clrEdge, clrBelow) << nSelected << " tab " << i;
                continue;
            }
            EXPECT_NE(clrRow, clrFace) << nSelected;
            EXPECT_NE(clrEdge, clrBelow) << nSelected;
            const COLORREF clrOutline = capture.GetPixel(rc.left, yMiddle);
            EXPECT_NE(clrRow, clrOutline) << nSelected;
            EXPECT_NE(clrFace, clrOutline) << nSelected;
            EXPECT_EQ(clrRow, capture.GetPixel(rc.left - 1, yMiddle)) << nSelected;
        }
    }
}

} // namespace ribbon_tab_pixels_test
