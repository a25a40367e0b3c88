// Docking bars inside a real MDI frame, stacked at an edge with their hosted
// windows, sized by their inner edge and shown and hidden by their commands.
#include <gtest/gtest.h>

#include "toolkit/toolkit.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"

#include <string>

namespace {

// GetWindowRect answers in screen coordinates, so the rectangle is mapped from the screen (the
// null window) into the client area of hWndParent. The count of 2 treats the RECT as its two
// corner points. Results for different windows can be compared only when they were mapped to the
// same parent.
CRect RectIn(HWND hWnd, HWND hWndParent)
{
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

// Measures against the direct parent. For a dock bar or the status bar that is the frame's client
// area, but for a docked bar it is the dock bar, so the tests measure docked bars through RectIn
// with m_hFrame instead.
CRect ChildRect(HWND hWnd)
{
    return RectIn(hWnd, ::GetParent(hWnd));
}

// The bars and lists are members, so their C++ objects live exactly as long as the frame object.
// Their windows are created later by the fixture's helpers, and only in the tests that need them.
class CTestMDIFrame : public CExtNCW<CMDIFrameWnd>
{
public:
    CExtStatusControlBar m_wndStatus;
    CExtControlBar m_wndHistory, m_wndBids;
    CListBox m_wndHistoryList, m_wndBidsList;
    CExtTabMdiWnd m_wndTabs;
};

class BarsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Allocated with new and never deleted by the fixture, because an MFC frame window deletes
        // its own object once its window is destroyed.
        m_pFrame = new CTestMDIFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        // A copy of the handle lets TearDown ask whether the window still exists without touching
        // m_pFrame, whose object goes away with the window.
        m_hFrame = m_pFrame->m_hWnd;
        // A fixed size keeps the geometry repeatable and leaves room for two 200-pixel columns
        // beside the MDI client.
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
    CRect FrameClient() const
    {
        CRect r;
        m_pFrame->GetClientRect(&r);
        return r;
    }
    // The client's status bar: stretchy pane, one text pane, a 70-pixel pane
    // holding a control.
    HWND MakeStatusWithControl()
    {
        CExtStatusControlBar& bar = m_pFrame->m_wndStatus;
        // EXPECT is used here because the function returns a handle; the ASSERT macros compile
        // only in functions that return void.
        EXPECT_TRUE(bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
        const UINT ids[] = {ID_SEPARATOR, ID_TEST_PANE_OTHER, ID_TEST_PANE_CONN};
        EXPECT_TRUE(bar.SetIndicators(ids, 3));
        UINT nID, nStyle;
        int cx;
        // Reads the pane's id and style first so that SetPaneInfo can hand them back unchanged and
        // alter the width alone.
        bar.GetPaneInfo(2, nID, nStyle, cx);
        bar.SetPaneInfo(2, nID, nStyle, 70);
        // The control is a child of the status bar and carries the id of its pane. It is not yet
        // tied to the pane; the caller does that with AddPaneControl.
        HWND hPane = ::CreateWindowExA(0, "STATIC", "StatusConexao", WS_CHILD | WS_VISIBLE, 0, 0, 70, 20, bar.m_hWnd,
                                       reinterpret_cast<HMENU>(ID_TEST_PANE_CONN), ::GetModuleHandle(nullptr), nullptr);
        EXPECT_NE(nullptr, hPane);
        return hPane;
    }
    // Creates both bars with their lists and docks them at nSide. The steps build on each other:
    // bars before the lists they parent, docking enabled on bars and frame before any bar is
    // docked. History is docked before bids, and the index checks in the tests depend on that
    // order.
    void DockBothBars(UINT nSide = AFX_IDW_DOCKBAR_RIGHT)
    {
        CTestMDIFrame& f = *m_pFrame;
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY |
                              CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;
        for (CExtControlBar* pBar : {&f.m_wndHistory, &f.m_wndBids})
        {
            // The docked sizes are set before the bars are created and docked. At the left or
            // right edge the width of m_sizeDockedV counts, which is where the 200-pixel columns
            // in the tests come from.
            pBar->m_sizeDockedH = CSize(400, 200);
            pBar->m_sizeDockedV = CSize(200, 400);
        }
        ASSERT_TRUE(f.m_wndBids.Create("Lista de Lances", m_pFrame, 105, dwStyle));
        ASSERT_TRUE(f.m_wndHistory.Create("Histórico", m_pFrame, 32789, dwStyle));
        // The list starts with an empty rectangle, so any size it shows later was given by the
        // hosting bar. LBS_NOINTEGRALHEIGHT stops the list box from shrinking itself to a whole
        // number of items.
        ASSERT_TRUE(f.m_wndHistoryList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                                              CRect(0, 0, 0, 0), &f.m_wndHistory, 32789));
        ASSERT_TRUE(f.m_wndBidsList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 0, 0),
                                           &f.m_wndBids, 1013));
        f.m_wndHistory.EnableDocking(CBRS_ALIGN_ANY);
        f.m_wndBids.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
        ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
        ASSERT_TRUE(f.m_wndHistory.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
        ASSERT_TRUE(f.m_wndBids.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
    }

    CTestMDIFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    HMENU m_hChildMenu = nullptr;
};

TEST_F(BarsTest, TwoBarsDockSideBySideAtTheRightEdge)
{
    HWND hPane = MakeStatusWithControl();
    m_pFrame->m_wndStatus.AddPaneControl(hPane, ID_TEST_PANE_CONN, true);
    DockBothBars();
    CTestMDIFrame& f = *m_pFrame;
    // Forces the layout now, so the rectangles read below are settled ones.
    m_pFrame->RecalcLayout();

    const CRect client = FrameClient();
    const CRect status = ChildRect(f.m_wndStatus.m_hWnd);
    CDockBar* pRight = dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_RIGHT));
    ASSERT_NE(nullptr, pRight);
    EXPECT_EQ(pRight, f.m_wndHistory.m_pDockBar);
    EXPECT_EQ(pRight, f.m_wndBids.m_pDockBar);
    // Each docked at the leading end: a row of its own, the later one first.
    EXPECT_EQ(1, pRight->FindBar(&f.m_wndBids));
    // A dock bar's array marks row boundaries with null entries. Here it reads null, bids, null,
    // history, null, which gives the indexes 1 and 3 and the size 5.
    EXPECT_EQ(3, pRight->FindBar(&f.m_wndHistory));
    EXPECT_EQ(5, static_cast<int>(pRight->m_arrBars.GetSize()));
    // Docking again where it already is changes nothing.
    ASSERT_TRUE(f.m_wndBids.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, m_pFrame, true));
    EXPECT_EQ(5, static_cast<int>(pRight->m_arrBars.GetSize()));

    const CRect dock = ChildRect(pRight->m_hWnd);
    const CRect history = RectIn(f.m_wndHistory.m_hWnd, m_hFrame);
    const CRect bids = RectIn(f.m_wndBids.m_hWnd, m_hFrame);
    // The dock bar stands at the right edge above the status bar.
    EXPECT_EQ(client.right, dock.right);
    EXPECT_EQ(status.top, dock.bottom);
    // Two columns as wide as asked, each the whole height: the bids list
    // inner, the history at the edge.
    EXPECT_NEAR(200, history.Width(), 4);
    EXPECT_NEAR(200, bids.Width(), 4);
    EXPECT_LT(bids.left, history.left);
    // Together with the check before it, this puts bids to the left of history with a gap of at
    // most one pixel.
    EXPECT_GE(bids.right, history.left - 1);
    EXPECT_GE(history.right, dock.right - 2);
    for (const CRect& r : {history, bids})
    {
        EXPECT_LE(r.top, dock.top + 2);
        EXPECT_GE(r.bottom, dock.bottom - 2);
    }
    // The MDI client takes the rest.
    CRect mdi = RectIn(m_pFrame->m_hWndMDIClient, m_hFrame);
    // Exact equality also proves that nothing takes space at the top or left edge of the frame.
    EXPECT_EQ(CRect(0, 0, dock.left, status.top), mdi);

    // Each bar hosts its list below its caption.
    const CRect list = ChildRect(f.m_wndHistoryList.m_hWnd);
    CRect barClient;
    f.m_wndHistory.GetClientRect(&barClient);
    // Docked bars get every border; the caption strip lies under the top one.
    EXPECT_EQ(2 * ::GetSystemMetrics(SM_CYBORDER) + f.m_wndHistory.GetCaptionHeight(), list.top);
    EXPECT_GT(list.Height(), 200);
    EXPECT_GE(list.left, barClient.left);
    EXPECT_LE(list.right, barClient.right);
    EXPECT_GT(list.Width(), 150);
    // GW_CHILD yields the first child in z-order, so the list must be at the top among the
    // children of its bar.
    EXPECT_EQ(f.m_wndBidsList.m_hWnd, ::GetWindow(f.m_wndBids.m_hWnd, GW_CHILD));

    // Captions are the window texts.
    CString s;
    f.m_wndBids.GetWindowText(s);
    EXPECT_STREQ("Lista de Lances", s);

    // A wider bids bar; the history keeps its width.
    f.m_wndBids.SetDockedThickness(260, true);
    EXPECT_NEAR(260, RectIn(f.m_wndBids.m_hWnd, m_hFrame).Width(), 4);
    EXPECT_NEAR(200, RectIn(f.m_wndHistory.m_hWnd, m_hFrame).Width(), 4);
    // The dock bar keeps its right edge, so the extra 60 pixels were taken from the MDI client's
    // side.
    EXPECT_EQ(client.right, ChildRect(pRight->m_hWnd).right);

    // The frame grows: the columns stay at the edge and fill the new height.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pFrame->RecalcLayout();
    // Both rectangles are read again, since those taken before the resize no longer apply.
    const CRect client2 = FrameClient();
    const CRect dock2 = ChildRect(pRight->m_hWnd);
    EXPECT_EQ(client2.right, dock2.right);
    EXPECT_GE(RectIn(f.m_wndBids.m_hWnd, m_hFrame).bottom, dock2.bottom - 2);
}

TEST_F(BarsTest, DraggingTheInnerEdgeSizesTheBar)
{
    DockBothBars();
    CTestMDIFrame& f = *m_pFrame;
    m_pFrame->RecalcLayout();
    CExtControlBar& bar = f.m_wndHistory;
    const CRect before = RectIn(bar.m_hWnd, m_hFrame);
    // The inner edge of a bar docked at the right is its left edge.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 100));
    // SendMessage returns only after the bar has handled the press, so the capture can be checked
    // at once.
    EXPECT_EQ(bar.m_hWnd, ::GetCapture());
    // MAKELPARAM keeps the low 16 bits of -39, so the bar has to read the coordinate back as
    // signed. The pointer goes from x = 1 to x = -39, a move of 40 pixels.
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-39, 100)); // 40 pixels to the left: wider
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-39, 100));
    EXPECT_EQ(nullptr, ::GetCapture());
    const CRect after = RectIn(bar.m_hWnd, m_hFrame);
    EXPECT_EQ(before.Width() + 40, after.Width());
    EXPECT_EQ(before.right, after.right) << "still at the frame's edge";
    // The drag is also stored in the docked size: 200 from DockBothBars plus 40 makes 240.
    EXPECT_EQ(240, bar.m_sizeDockedV.cx);

    // A press away from the edge does not size.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 100));
    // x = 60 lies well inside the bar, while the theme test expects a sizing edge of at most 4
    // pixels.
    EXPECT_NE(bar.m_hWnd, ::GetCapture());
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 100));
}

TEST_F(BarsTest, DockedBarsTakeTheirMetricsFromTheTheme)
{
    DockBothBars();
    CTestMDIFrame& f = *m_pFrame;
    CExtControlBar& bar = f.m_wndHistory;
    // The paint manager is global to the process, so the current theme's class is remembered and
    // installed again at the end for the tests that follow.
    CRuntimeClass* pSaved = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
    // One theme and the width in pixels of the frame it leaves around the client area on each
    // side.
    struct Row
    {
        CRuntimeClass* pClass;
        int nFrame;
    };
    const Row rows[] = {{RUNTIME_CLASS(CExtPaintManagerXP), 1},
                        {RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pClass->m_lpszClassName);
        ASSERT_TRUE(InstallTheme(row.pClass));
        // Nothing moves or resizes; SWP_FRAMECHANGED makes Windows recalculate the non-client
        // area. Without it the client rectangle could still be the one computed under the previous
        // theme.
        bar.SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        CRect rcWindow, rcClient;
        bar.GetWindowRect(&rcWindow);
        bar.GetClientRect(&rcClient);
        bar.ClientToScreen(&rcClient);
        // With a frame of 1 the client area starts one pixel inside the window; with 0 both edges
        // coincide.
        EXPECT_EQ(rcWindow.left + row.nFrame, rcClient.left);
        EXPECT_EQ(rcWindow.top + row.nFrame, rcClient.top);
        EXPECT_EQ(rcWindow.right - row.nFrame, rcClient.right);
        EXPECT_EQ(rcWindow.bottom - row.nFrame, rcClient.bottom);
        EXPECT_EQ(::GetSystemMetrics(SM_CYSMCAPTION) + 1, bar.GetCaptionHeight());
        EXPECT_EQ(AfxMin(::GetSystemMetrics(SM_CXFRAME), 4), bar.GetSizingEdge());
        // The bar answers the themes as a plain resizable bar docked at a side.
        const CExtControlBarThemeServices& services = bar;
        EXPECT_TRUE(services.IsDockedVertically());
        EXPECT_FALSE(services.IsDockedHorizontally());
        EXPECT_FALSE(services.IsFloating());
        EXPECT_FALSE(services.IsFixedSizeBar());
    }
    ASSERT_TRUE(InstallTheme(pSaved));
}

TEST_F(BarsTest, BarsDockedAtTheLeftShareARow)
{
    DockBothBars(AFX_IDW_DOCKBAR_LEFT);
    CTestMDIFrame& f = *m_pFrame;
    m_pFrame->RecalcLayout();
    CDockBar* pLeft = dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    ASSERT_NE(nullptr, pLeft);
    // At the end of the last row: one column, history first, bids below.
    EXPECT_EQ(1, pLeft->FindBar(&f.m_wndHistory));
    // Indexes 1 and 2 with no null entry between them mean that both bars share one row. At the
    // right edge the same calls give each bar its own row.
    EXPECT_EQ(2, pLeft->FindBar(&f.m_wndBids));
    const CRect history = RectIn(f.m_wndHistory.m_hWnd, m_hFrame);
    const CRect bids = RectIn(f.m_wndBids.m_hWnd, m_hFrame);
    const CRect dock = ChildRect(pLeft->m_hWnd);
    EXPECT_EQ(0, dock.left);
    EXPECT_EQ(history.left, bids.left);
    EXPECT_LT(history.top, bids.top);
    EXPECT_GE(bids.top, history.bottom - 4);
    // Bars sharing a column split its height about evenly.
    EXPECT_NEAR(history.Height(), bids.Height(), 6);
    EXPECT_GE(bids.bottom, dock.bottom - 2);
}

TEST_F(BarsTest, BarCommandsShowAndHideTheBars)
{
    DockBothBars();
    CTestMDIFrame& f = *m_pFrame;
    m_pFrame->RecalcLayout();
    EXPECT_TRUE(f.m_wndBids.IsWindowVisible());
    // The command toggles: this call hides the visible bar, and the same call further down shows
    // it again. The result tells whether a bar with that id was found.
    EXPECT_TRUE(CExtControlBar::DoFrameBarCheckCmd(m_pFrame, 105));
    EXPECT_FALSE(f.m_wndBids.IsWindowVisible());
    // The history bar now fills the column alone.
    CDockBar* pRight = dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_RIGHT));
    const CRect dock = ChildRect(pRight->m_hWnd);
    EXPECT_GE(RectIn(f.m_wndHistory.m_hWnd, m_hFrame).bottom, RectIn(pRight->m_hWnd, m_hFrame).bottom - 2);
    EXPECT_FALSE(dock.IsRectEmpty());
    EXPECT_FALSE(CExtControlBar::DoFrameBarCheckCmd(m_pFrame, 137)) << "no bar with that id";

    // Records what the update handler sets. nCheck stays at -1 if SetCheck is never called, which
    // sets "not handled" apart from "unchecked". Enable is emptied because the CCmdUI version
    // works on a menu or control, and this object has neither.
    struct CCheckUI : CCmdUI
    {
        int nCheck = -1;
        void SetCheck(int n) override { nCheck = n; }
        void Enable(BOOL) override {}
    };
    CCheckUI ui;
    ui.m_nID = 105;
    CExtControlBar::DoFrameBarCheckUpdate(m_pFrame, &ui);
    EXPECT_EQ(0, ui.nCheck);
    EXPECT_TRUE(CExtControlBar::DoFrameBarCheckCmd(m_pFrame, 105));
    CExtControlBar::DoFrameBarCheckUpdate(m_pFrame, &ui);
    EXPECT_EQ(1, ui.nCheck);
    CCheckUI none;
    none.m_nID = 32801;
    CExtControlBar::DoFrameBarCheckUpdate(m_pFrame, &none);
    EXPECT_EQ(-1, none.nCheck);
    // CCmdUI starts with this flag cleared, so the update call itself must have set it, letting
    // other handlers see an id that belongs to no bar.
    EXPECT_TRUE(none.m_bContinueRouting);

    EXPECT_FALSE(CExtControlBar::SaveBarStateToRegistry(m_pFrame, "LeilaoTests", "toolkit_tests", "toolkit_tests"))
        << "the thin layer stores no docking state";
}

} // namespace
