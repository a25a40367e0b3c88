// The frame utilities of the docking code: the layout pass with a
// calculation query (a child that takes no space in a query), the status
// prompt of a command and its fall-backs, drag detection with real mouse
// input, the window searches and the OLE-control flag scan.
#include "tests/toolkit/docking/docking_test_support.h"

#include "framework/framework_ids.h"
#include "tests/support/message_recorder.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/frame/nc_frame_watch_mdimf.h"

using namespace docking_test;

namespace {

// A child that takes nTake pixels of the layout's top (bTop) or bottom in
// WM_SIZEPARENT, and answers the query message with bNoSpace.
class CEdgeChild : public CWnd
{
public:
    int m_nTake = 0;
    bool m_bTop = true;
    bool m_bNoSpace = false;
    int m_nSizeParent = 0;
    std::vector<UINT> m_arrQueryKinds;
    CExtControlBar::BarQueryData* m_pLastQuery = nullptr;
    UINT m_nLastFirst = 0, m_nLastLast = 0, m_nLastRest = 0;

    bool Make(CWnd* pParent, UINT nID, int nTake, bool bTop, bool bNoSpace)
    {
        m_nTake = nTake;
        m_bTop = bTop;
        m_bNoSpace = bNoSpace;
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pParent, nID) !=
               FALSE;
    }

protected:
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        ++m_nSizeParent;
        auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        CRect rc = pLayout->rect;
        if (m_bTop)
        {
            rc.bottom = rc.top + m_nTake;
            pLayout->rect.top += m_nTake;
        }
        else
        {
            rc.top = rc.bottom - m_nTake;
            pLayout->rect.bottom -= m_nTake;
        }
        pLayout->sizeTotal.cy += m_nTake;
        AfxRepositionWindow(pLayout, m_hWnd, &rc);
        return 0;
    }
    LRESULT OnQuery(WPARAM wParam, LPARAM)
    {
        auto* pData = reinterpret_cast<CExtControlBar::BarQueryData*>(wParam);
        m_arrQueryKinds.push_back(pData->GetKind());
        m_nLastFirst = pData->m_nIDFirst;
        m_nLastLast = pData->m_nIDLast;
        m_nLastRest = pData->m_nIDLeftOver;
        if (pData->IsKindOne() && m_bNoSpace)
            pData->SetAnswer(true);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEdgeChild, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CEdgeChild::OnSizeParent)
    ON_REGISTERED_MESSAGE(CExtControlBar::g_nMsgQueryRepositionCalcEffect, &CEdgeChild::OnQuery)
END_MESSAGE_MAP()

// A frame that records the prompt ids it is sent.
class CPromptFrame : public CFrameWnd
{
public:
    std::vector<UINT> m_arrPrompts;

protected:
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM)
    {
        m_arrPrompts.push_back(static_cast<UINT>(wParam));
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPromptFrame, CFrameWnd)
    ON_MESSAGE(WM_SETMESSAGESTRING, &CPromptFrame::OnSetMessageString)
END_MESSAGE_MAP()

using FrameUtilitiesTest = DockingFixture;

// A query leaves out the space of a child that answers that it takes none;
// a layout pass gives every child its space and the rest window the rest.
TEST_F(FrameUtilitiesTest, LayoutPassWithQuery)
{
    CEdgeChild top, bottom, rest;
    ASSERT_TRUE(top.Make(m_pFrame, 0xE800, 30, true, false));
    ASSERT_TRUE(bottom.Make(m_pFrame, 0xE801, 40, false, true));
    ASSERT_TRUE(rest.Make(m_pFrame, AFX_IDW_PANE_FIRST, 0, true, false));
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);

    CRect rcQuery(0, 0, 0, 0);
    RepositionBarsWithQuery(m_pFrame, 0xE800, 0xE8FF, AFX_IDW_PANE_FIRST, 1, &rcQuery, nullptr, true);
    EXPECT_EQ(CRect(0, 30, rcClient.right, rcClient.bottom), rcQuery) << "the bottom child takes no space";
    EXPECT_EQ(1, top.m_nSizeParent);
    EXPECT_EQ(0, bottom.m_nSizeParent);
    EXPECT_EQ(0, rest.m_nSizeParent) << "the rest window is not asked";
    ASSERT_EQ(1u, bottom.m_arrQueryKinds.size());
    EXPECT_EQ(1u, bottom.m_arrQueryKinds[0]);
    EXPECT_EQ(0xE800u, bottom.m_nLastFirst);
    EXPECT_EQ(0xE8FFu, bottom.m_nLastLast);
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_PANE_FIRST), bottom.m_nLastRest);
    // Without stretching a query answers the size the bars took.
    RepositionBarsWithQuery(m_pFrame, 0xE800, 0xE8FF, AFX_IDW_PANE_FIRST, 1, &rcQuery, nullptr, false);
    EXPECT_EQ(CRect(0, 0, 0, 30), rcQuery);

    // A layout pass: both take their space, the rest window gets the rest.
    RepositionBarsWithQuery(m_pFrame, 0xE800, 0xE8FF, AFX_IDW_PANE_FIRST, 0, nullptr, nullptr, true);
    EXPECT_EQ(1, bottom.m_nSizeParent);
    EXPECT_EQ(0u, bottom.m_arrQueryKinds.back());
    EXPECT_EQ(CRect(0, 30, rcClient.right, rcClient.bottom - 40), RectIn(rest.m_hWnd, m_hFrame));
    EXPECT_EQ(CRect(0, rcClient.bottom - 40, rcClient.right, rcClient.bottom), RectIn(bottom.m_hWnd, m_hFrame));
    // Pass type 2: the rectangle's values are borders around the rest.
    CRect rcBorders(5, 6, 7, 8);
    RepositionBarsWithQuery(m_pFrame, 0xE800, 0xE8FF, AFX_IDW_PANE_FIRST, 2, &rcBorders, nullptr, true);
    EXPECT_EQ(CRect(5, 36, rcClient.right - 7, rcClient.bottom - 48), RectIn(rest.m_hWnd, m_hFrame));
    top.DestroyWindow();
    bottom.DestroyWindow();
    rest.DestroyWindow();
}

// The prompt goes straight into the status bar's pane 0 when the command
// manager knows the command; otherwise the frame is sent
// WM_SETMESSAGESTRING; a status bar without a pane of id 0 answers -1.
TEST_F(FrameUtilitiesTest, StatusPromptAndItsFallBacks)
{
    static constexpr char kProfile[] = "DockingPromptProfile";
    auto* pFrame = new CPromptFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "Prompt", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 500, 400)));
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, pFrame->m_hWnd));
    CExtCmdItem* pItem = g_CmdManager->AllocCommand(kProfile, 40001);
    ASSERT_NE(nullptr, pItem);
    pItem->m_sTipStatus = "Mostra a lista";
    CStatusBar status;
    ASSERT_TRUE(status.Create(pFrame));
    const UINT kPanes[] = {0, AFX_IDS_IDLEMESSAGE};
    ASSERT_TRUE(status.SetIndicators(kPanes, 2));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 5, 5), pFrame, 1234));

    struct PromptCase
    {
        const char* pszName;
        CWnd* pWnd;
        UINT nID;
        LRESULT lExpect;
        const char* pszPane; // nullptr: the frame is sent the id
    };
    const PromptCase kCases[] = {
        {"a known command fills pane 0", pFrame, 40001, TRUE, "Mostra a lista"},
        {"a child window prompts through its frame", &child, 40001, TRUE, "Mostra a lista"},
        {"an unknown command goes to the frame", pFrame, 40002, 7, nullptr},
        {"the idle prompt goes to the frame", pFrame, AFX_IDS_IDLEMESSAGE, 7, nullptr},
        {"no window: nothing", nullptr, 40001, 0, nullptr},
    };
    for (const PromptCase& c : kCases)
    {
        pFrame->m_arrPrompts.clear();
        status.SetPaneText(0, "");
        EXPECT_EQ(c.lExpect, SetStatusBarPromptForCommand(c.pWnd, c.nID)) << c.pszName;
        if (c.pszPane != nullptr)
        {
            EXPECT_STREQ(c.pszPane, status.GetPaneText(0)) << c.pszName;
            EXPECT_TRUE(pFrame->m_arrPrompts.empty()) << c.pszName;
        }
        else if (c.pWnd != nullptr)
        {
            ASSERT_EQ(1u, pFrame->m_arrPrompts.size()) << c.pszName;
            EXPECT_EQ(c.nID, pFrame->m_arrPrompts[0]) << c.pszName;
        }
    }
    // Without a pane of id 0: -1, and the frame is not sent anything.
    const UINT kNoZero[] = {AFX_IDS_IDLEMESSAGE};
    ASSERT_TRUE(status.SetIndicators(kNoZero, 1));
    pFrame->m_arrPrompts.clear();
    EXPECT_EQ(-1, SetStatusBarPromptForCommand(pFrame, 40001));
    EXPECT_TRUE(pFrame->m_arrPrompts.empty());
    g_CmdManager->RemoveProfile(kProfile, true);
    pFrame->DestroyWindow();
}

// Drag detection with real input: a release inside the drag rectangle
// answers false and stays queued; the first move outside it answers true.
TEST_F(FrameUtilitiesTest, DetectDragStartWithRealInput)
{
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    m_pFrame->ClientToScreen(&rcClient);
    const CPoint ptStart = rcClient.CenterPoint();
    MouseMoveTo(ptStart);
    test_support::Settle();
    MouseButton(true);
    test_support::PumpPending();
    MouseMoveTo(ptStart + CPoint(1, 0));
    MouseButton(false);
    EXPECT_FALSE(DetectDragStart(m_hFrame, ptStart.x, ptStart.y, WM_LBUTTONUP));
    MSG msg;
    EXPECT_TRUE(::PeekMessage(&msg, m_hFrame, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) << "the release stays queued";
    EXPECT_NE(m_hFrame, ::GetCapture());
    test_support::PumpPending();

    MouseMoveTo(ptStart);
    test_support::Settle();
    MouseButton(true);
    test_support::PumpPending();
    MouseMoveTo(ptStart + CPoint(::GetSystemMetrics(SM_CXDRAG) + 10, 0));
    EXPECT_TRUE(DetectDragStart(m_hFrame, ptStart.x, ptStart.y, WM_LBUTTONUP));
    EXPECT_NE(m_hFrame, ::GetCapture());
    // From a client point: the cursor has moved from the start.
    MouseMoveTo(ptStart + CPoint(0, ::GetSystemMetrics(SM_CYDRAG) + 10));
    CPoint ptClient = ptStart;
    m_pFrame->ScreenToClient(&ptClient);
    EXPECT_TRUE(DragDetectFromPoint(m_hFrame, ptClient, WM_LBUTTONUP));
    MouseButton(false);
    test_support::Settle();
}

// Re-framing the frame's bars passes over a bar that asks to be left alone.
TEST_F(FrameUtilitiesTest, RefreshFrameBarsReframesTheDockedBars)
{
    DockBoth();
    m_bids.m_bNoFrameRefresh = true;
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_history.m_hWnd));
    ASSERT_TRUE(recorder.Subclass(m_bids.m_hWnd));
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_NCCALCSIZE}));
    CExtControlBar::RefreshFrameBars(m_pFrame);
    ASSERT_EQ(1, recorder.Count(WM_NCCALCSIZE)) << recorder.Dump();
    EXPECT_EQ(m_history.m_hWnd, recorder.Messages()[0].hwnd);
    recorder.Unsubclass(m_history.m_hWnd);
    recorder.Unsubclass(m_bids.m_hWnd);
}

// The MDI client by its class name, the first window that is not a child,
// and the OLE-control flag of a window whose children host no control.
TEST_F(FrameUtilitiesTest, WindowSearchesAndTheOleFlag)
{
    CLIENTCREATESTRUCT ccs = {};
    HWND hMdiClient = ::CreateWindowExA(0, "MDIClient", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, m_hFrame, nullptr,
                                        AfxGetInstanceHandle(), &ccs);
    ASSERT_NE(nullptr, hMdiClient);
    HWND hInner =
        ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, hMdiClient, nullptr, AfxGetInstanceHandle(), nullptr);
    EXPECT_EQ(hMdiClient, FindMdiClientWindow(m_hFrame));
    EXPECT_EQ(nullptr, FindMdiClientWindow(hMdiClient));
    EXPECT_EQ(m_hFrame, GetNonChildAncestor(hInner));
    EXPECT_EQ(m_hFrame, GetNonChildAncestor(m_hFrame));
    EXPECT_FALSE(ScanChildrenForFlag(nullptr));
    m_pFrame->m_nFlags |= WF_OLECTLCONTAINER;
    EXPECT_FALSE(ScanChildrenForFlag(m_pFrame));
    EXPECT_EQ(0u, m_pFrame->m_nFlags & WF_OLECTLCONTAINER);
    ::DestroyWindow(hMdiClient);
}

} // namespace
