// The status bar inside a real MDI frame: a pane control kept over its pane.
#include <gtest/gtest.h>

#include "toolkit/frame/ncw.h"
#include "tests/support/mdi_frame_fixture.h"

#include <string>

namespace {

using test_support::ChildRect;
using test_support::RectIn;

class CTestMDIFrame : public CExtNCW<CMDIFrameWnd>
{
public:
    CExtStatusControlBar m_wndStatus;
};

class BarsTest : public test_support::MdiFrameFixture<CTestMDIFrame>
{
protected:
    CRect PaneRect(int nIndex)
    {
        CRect r;
        m_pFrame->m_wndStatus.GetItemRect(nIndex, &r);
        return r;
    }
    // Where a pane control sits: inside the pane's edges (one pixel from
    // top and bottom in separator mode, which the skinned themes choose).
    CRect Inner(int nIndex)
    {
        CRect r = PaneRect(nIndex);
        const int cxEdge = ::GetSystemMetrics(SM_CXEDGE);
        r.DeflateRect(cxEdge, m_pFrame->m_wndStatus.IsSeparatorMode() ? 1 : cxEdge);
        return r;
    }
};

TEST_F(BarsTest, PaneControlStaysInItsPane)
{
    HWND hPane = MakeStatusWithControl();
    CExtStatusControlBar& bar = m_pFrame->m_wndStatus;
    EXPECT_FALSE(bar.AddPaneControl(hPane, 4242, true)) << "no such pane";
    // A control given to a pane replaces the one it had (destroyed with auto-destroy).
    HWND hOld = ::CreateWindowExA(0, "STATIC", "velho", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, bar.m_hWnd, nullptr,
                                  ::GetModuleHandle(nullptr), nullptr);
    ASSERT_TRUE(bar.AddPaneControl(hOld, ID_TEST_PANE_CONN, true));
    ASSERT_TRUE(bar.AddPaneControl(hPane, ID_TEST_PANE_CONN, true));
    EXPECT_FALSE(::IsWindow(hOld));
    EXPECT_EQ(hPane, bar.GetPaneControl(ID_TEST_PANE_CONN));
    m_pFrame->RecalcLayout();
    const CRect first = ChildRect(hPane);
    EXPECT_EQ(Inner(2), first);
    EXPECT_GE(PaneRect(2).Width(), 70);

    // The frame narrows: the pane moves left, the control with it.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pFrame->RecalcLayout();
    const CRect narrowed = ChildRect(hPane);
    EXPECT_EQ(Inner(2), narrowed);
    EXPECT_LT(narrowed.left, first.left);

    // A wider pane widens the control.
    ASSERT_TRUE(bar.SetPaneWidth(2, 120));
    EXPECT_EQ(120, bar.GetPaneWidth(2));
    EXPECT_EQ(Inner(2), ChildRect(hPane));
    EXPECT_GT(ChildRect(hPane).Width(), narrowed.Width());

    // A pane added before it moves it along.
    const CRect beforeAdd = ChildRect(hPane);
    ASSERT_TRUE(bar.AddPane(ID_TEST_CMD_A, 1));
    EXPECT_EQ(4, bar.GetCount());
    EXPECT_EQ(3, bar.CommandToIndex(ID_TEST_PANE_CONN));
    EXPECT_EQ(120, bar.GetPaneWidth(3)) << "the old panes keep their widths";
    EXPECT_EQ(Inner(3), ChildRect(hPane));
    EXPECT_NE(beforeAdd, ChildRect(hPane));

    // A pane without a string resource can be added too.
    ASSERT_TRUE(bar.AddPane(40555));
    EXPECT_EQ(5, bar.GetCount());
    EXPECT_EQ(4, bar.CommandToIndex(40555));
    EXPECT_EQ(3, bar.CommandToIndex(ID_TEST_PANE_CONN));
    EXPECT_EQ(static_cast<UINT>(ID_TEST_PANE_OTHER), bar.GetItemID(2));
    EXPECT_EQ(Inner(3), ChildRect(hPane));

    // Enabling goes to the control of the pane.
    EXPECT_TRUE(bar.EnablePaneControl(3, false));
    EXPECT_FALSE(::IsWindowEnabled(hPane));
    EXPECT_TRUE(bar.EnablePaneControl(3, true));
    EXPECT_TRUE(::IsWindowEnabled(hPane));
    EXPECT_FALSE(bar.EnablePaneControl(0, true)) << "the message pane has no control";

    // Text of a pane under a control is kept all the same.
    EXPECT_TRUE(bar.SetPaneText(3, "Status da Conexão"));
    EXPECT_STREQ("Status da Conexão", bar.GetPaneText(3));

    // The pane goes: its auto-destroy control goes with it.
    ASSERT_TRUE(bar.RemovePane(ID_TEST_PANE_CONN));
    EXPECT_FALSE(::IsWindow(hPane));
    EXPECT_EQ(nullptr, bar.GetPaneControl(ID_TEST_PANE_CONN));
    EXPECT_FALSE(bar.RemovePane(ID_TEST_PANE_CONN));
}

TEST_F(BarsTest, IndicatorWithoutStringStillGetsItsPane)
{
    CExtStatusControlBar& bar = m_pFrame->m_wndStatus;
    ASSERT_TRUE(bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    const UINT ids[] = {ID_SEPARATOR, 40555, ID_TEST_PANE_CONN};
    ASSERT_TRUE(bar.SetIndicators(ids, 3));
    ASSERT_EQ(3, bar.GetCount());
    EXPECT_EQ(40555u, bar.GetItemID(1));
    EXPECT_EQ(0, bar.GetPaneWidth(1));
    EXPECT_STREQ("", bar.GetPaneText(1));
    EXPECT_STREQ("Sem Conexão", bar.GetPaneText(2));
    EXPECT_GT(bar.GetPaneWidth(2), 20);
    UINT nID, nStyle;
    int cx;
    bar.GetPaneInfo(0, nID, nStyle, cx);
    EXPECT_EQ(static_cast<UINT>(SBPS_STRETCH), nStyle & SBPS_STRETCH);
    EXPECT_FALSE(bar.SetIndicators(ids, 0));
}

TEST_F(BarsTest, PaneControlWithoutAutoDestroySurvivesItsPane)
{
    HWND hPane = MakeStatusWithControl();
    CExtStatusControlBar& bar = m_pFrame->m_wndStatus;
    ASSERT_TRUE(bar.AddPaneControl(hPane, ID_TEST_PANE_CONN, false));
    const UINT ids[] = {ID_SEPARATOR};
    ASSERT_TRUE(bar.SetIndicators(ids, 1));
    EXPECT_TRUE(::IsWindow(hPane));
    EXPECT_FALSE(::IsWindowVisible(hPane));
    EXPECT_EQ(nullptr, bar.GetPaneControl(ID_TEST_PANE_CONN));
}

} // namespace
