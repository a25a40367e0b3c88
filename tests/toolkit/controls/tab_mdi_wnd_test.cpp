// The MDI tab strip over the MDI client of a real MDI frame.
#include <gtest/gtest.h>

#include "toolkit/toolkit.h"
#include "tests/support/mdi_frame_fixture.h"

#include <string>

namespace {

using test_support::ChildRect;
using test_support::RectIn;

class CTestMDIFrame : public CExtNCW<CMDIFrameWnd>
{
public:
    CExtStatusControlBar m_wndStatus;
    CExtTabMdiWnd m_wndTabs;
};

class CTestChild : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CTestChild)
};
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)

// The way the client names its lots child: the frame title of the child.
void SetChildTitle(CMDIChildWnd* pChild, const char* sTitle)
{
    pChild->SetTitle(sTitle);
    pChild->OnUpdateFrameTitle(TRUE);
}

using BarsTest = test_support::MdiFrameFixture<CTestMDIFrame>;

TEST_F(BarsTest, MdiTabsFollowTheChildren)
{
    CTestMDIFrame& f = *m_pFrame;
    HWND hPane = MakeStatusWithControl();
    (void)hPane;
    ASSERT_TRUE(
        f.m_wndTabs.Create(m_pFrame, CRect(0, 0, 0, 0), 32766, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0x00605310));
    EXPECT_EQ(0, f.m_wndTabs.ItemGetCount());
    EXPECT_EQ(0x00605310u, f.m_wndTabs.GetTabWndStyle());

    CMDIChildWnd* pOne = m_pFrame->CreateNewChild(RUNTIME_CLASS(CTestChild), IDR_TEST_CHILD, m_hChildMenu, nullptr);
    ASSERT_NE(nullptr, pOne);
    SetChildTitle(pOne, "Sala 1");
    f.m_wndTabs.UpdateTabWnd(true);
    ASSERT_EQ(1, f.m_wndTabs.ItemGetCount());
    EXPECT_EQ(pOne->m_hWnd, f.m_wndTabs.GetChildOfTab(0));

    // The strip stands on top of the MDI client.
    m_pFrame->RecalcLayout();
    const CRect tabs = ChildRect(f.m_wndTabs.m_hWnd);
    const CRect mdi = RectIn(m_pFrame->m_hWndMDIClient, m_hFrame);
    EXPECT_EQ(0, tabs.top);
    EXPECT_GT(tabs.Height(), 10);
    EXPECT_EQ(tabs.bottom, mdi.top);
    EXPECT_EQ(tabs.left, mdi.left);
    EXPECT_EQ(tabs.right, mdi.right);

    // A renamed child renames its tab; a second child adds one.
    SetChildTitle(pOne, "Pregão 7");
    CMDIChildWnd* pTwo = m_pFrame->CreateNewChild(RUNTIME_CLASS(CTestChild), IDR_TEST_CHILD, m_hChildMenu, nullptr);
    ASSERT_NE(nullptr, pTwo);
    SetChildTitle(pTwo, "Sala 2");
    f.m_wndTabs.UpdateTabWnd(true);
    ASSERT_EQ(2, f.m_wndTabs.ItemGetCount());
    char sz[64] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = sz;
    item.cchTextMax = sizeof sz;
    bool bSeenRenamed = false;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(f.m_wndTabs.GetItem(i, &item));
        if (reinterpret_cast<HWND>(item.lParam) == pOne->m_hWnd)
        {
            EXPECT_STREQ("Pregão 7", sz);
            bSeenRenamed = true;
        }
    }
    EXPECT_TRUE(bSeenRenamed);

    // Choosing a tab activates its child.
    const int nTabOne = f.m_wndTabs.GetChildOfTab(0) == pOne->m_hWnd ? 0 : 1;
    f.m_wndTabs.SetCurSel(nTabOne);
    NMHDR nm = {f.m_wndTabs.m_hWnd, 32766, static_cast<UINT>(TCN_SELCHANGE)};
    m_pFrame->SendMessage(WM_NOTIFY, 32766, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(pOne, m_pFrame->MDIGetActive());

    // A child that goes takes its tab.
    pTwo->MDIDestroy();
    f.m_wndTabs.UpdateTabWnd(true);
    EXPECT_EQ(1, f.m_wndTabs.ItemGetCount());
}

} // namespace
