// The MDI tab strip over the MDI client of a real MDI frame.
#include <gtest/gtest.h>

#include "toolkit/toolkit.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"

#include <string>

namespace {

CRect RectIn(HWND hWnd, HWND hWndParent)
{
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

CRect ChildRect(HWND hWnd)
{
    return RectIn(hWnd, ::GetParent(hWnd));
}

class CTestMDIFrame : public CExtNCW<CMDIFrameWnd>
{
public:
    CExtStatusControlBar m_wndStatus;
    CExtControlBar m_wndHistory, m_wndBids;
    CListBox m_wndHistoryList, m_wndBidsList;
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

class BarsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CTestMDIFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        m_hChildMenu = ::LoadMenu(::GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_TEST_CHILD));
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        ::DestroyMenu(m_hChildMenu);
        test_support::PumpPending();
    }
    // The client's status bar: stretchy pane, one text pane, a 70-pixel pane
    // holding a control.
    HWND MakeStatusWithControl()
    {
        CExtStatusControlBar& bar = m_pFrame->m_wndStatus;
        EXPECT_TRUE(bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
        const UINT ids[] = {ID_SEPARATOR, ID_TEST_PANE_OTHER, ID_TEST_PANE_CONN};
        EXPECT_TRUE(bar.SetIndicators(ids, 3));
        UINT nID, nStyle;
        int cx;
        bar.GetPaneInfo(2, nID, nStyle, cx);
        bar.SetPaneInfo(2, nID, nStyle, 70);
        HWND hPane = ::CreateWindowExA(0, "STATIC", "StatusConexao", WS_CHILD | WS_VISIBLE, 0, 0, 70, 20, bar.m_hWnd,
                                       reinterpret_cast<HMENU>(ID_TEST_PANE_CONN), ::GetModuleHandle(nullptr), nullptr);
        EXPECT_NE(nullptr, hPane);
        return hPane;
    }

    CTestMDIFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    HMENU m_hChildMenu = nullptr;
};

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
