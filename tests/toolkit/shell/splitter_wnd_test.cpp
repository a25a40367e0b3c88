// The splitters' painting (the background, the forced colour, the
// client-edge borders), the themed scroll bars and the system size box, the
// tracker on the parent's DC and a nested splitter's place.
#include "tests/toolkit/shell/splitter_test_support.h"

#include "tests/support/mdi_frame_fixture.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/tabs/tab_mdi_wnd.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace splitter_test;
using test_support::PixelCapture;

namespace {

using CBaseTheme = CKnownColors<CExtPaintManager>;
using CFlatTheme = CKnownColors<CExtPaintManagerXP>;

// The client area of a splitter, painted, as on the screen.
PixelCapture Painted(CWnd& splitter)
{
    // RDW_UPDATENOW makes the splitter and its panes paint before the call returns, so the capture
    // below doesn't read an older picture.
    splitter.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test_support::PumpPending();
    PixelCapture capture;
    // Must be EXPECT: the ASSERT macros return without a value, which a function returning
    // PixelCapture can't do. After a failure the capture is still handed back.
    EXPECT_TRUE(capture.CaptureWindow(splitter.m_hWnd));
    return capture;
}

// Pixels of a colour outside the panes of a 1 x 2 splitter of 400 x 300
// with columns of 100 and 289 (panes at x 2..101 and 109..397, y 2..297).
int CountOutsidePanes(const PixelCapture& capture, COLORREF clr)
{
    // Subtracting both panes keeps pixels of this colour inside them out of the result. CRect
    // leaves out its right and bottom edges, so columns 2..101 are written as 2 to 102.
    return capture.CountColor(clr) - capture.CountColor(clr, CRect(2, 2, 102, 298)) -
           capture.CountColor(clr, CRect(109, 2, 398, 298));
}

// 120000 - 29600 - 85544 = 4856 pixels. Across, 2 + 100 + 7 + 289 + 2 = 400: an edge, a pane, the
// gap, a pane, an edge. A count equal to this means that no pixel outside the panes has another
// colour.
constexpr int kOutsidePanes = 400 * 300 - 100 * 296 - 289 * 296;

TEST_F(SplitterFixture, BaseBackgroundIsTheDockerBackgroundElseTheColour)
{
    struct Row
    {
        const char* what;
        bool bDocker;
        COLORREF clrField;
        COLORREF clrExpected;
    };
    // The first two rows expect the same colour by different routes; the third shows that the
    // splitter's own colour replaces 1000 once the docker background is off.
    const Row rows[] = {
        {"the theme's docker background (colour 1000)", true, COLORREF(-1), CBaseTheme::Background()},
        {"no docker background, no colour: colour 1000", false, COLORREF(-1), CBaseTheme::Background()},
        {"no docker background: the splitter's colour", false, RGB(1, 2, 3), RGB(1, 2, 3)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Each row gets a new theme, so no flag carries over from the row before.
        auto* pTheme = new CBaseTheme;
        pTheme->m_bDockerBackground = row.bDocker;
        ASSERT_TRUE(g_PaintManager.SetPaintManager(pTheme));
        CExtSplitterBaseWnd splitter;
        splitter.m_clrBackground = row.clrField;
        CreateStaticIn(splitter, 1, 2);
        const PixelCapture capture = Painted(splitter);
        EXPECT_EQ(kOutsidePanes, CountOutsidePanes(capture, row.clrExpected));
        // All 100 * 296 = 29600 pixels of the first pane must keep the pane colour, which shows
        // that the background didn't run over it.
        EXPECT_EQ(CRect(2, 2, 102, 298).Width() * 296, capture.CountColor(PaneColor(), CRect(2, 2, 102, 298)));
        // The window ends before its local object leaves scope and before the next row puts a
        // splitter on the same parent.
        splitter.DestroyWindow();
    }
}

TEST_F(SplitterFixture, ForcedColourFillsEverythingWithoutBorders)
{
    auto* pTheme = new CBaseTheme;
    ASSERT_TRUE(g_PaintManager.SetPaintManager(pTheme));
    // The theme is changed through the kept pointer after the handover; this works because the
    // value is set before the splitter is created and painted.
    pTheme->m_clrForceSplitterBk = RGB(128, 0, 128);
    CExtSplitterWnd splitter;
    CreateStaticIn(splitter, 1, 2);
    const PixelCapture capture = Painted(splitter);
    EXPECT_EQ(kOutsidePanes, CountOutsidePanes(capture, RGB(128, 0, 128)));
    // The count above already rules out edge colours outside the panes. These two cover the whole
    // capture, so they rule them out inside the panes as well.
    EXPECT_EQ(0, capture.CountColor(CBaseTheme::Edge1033()));
    EXPECT_EQ(0, capture.CountColor(CBaseTheme::Edge20()));
    splitter.DestroyWindow();
}

// Without a forced colour every pane border gets the theme's client-edge
// border 1 pixel inside the border rectangle: (1, 1, 103, 299) and
// (108, 1, 399, 299).
TEST_F(SplitterFixture, ClientEdgeBordersInsideThePaneBorders)
{
    struct Row
    {
        const char* what;
        // A function pointer, so that each theme is built only when its row runs. The lambdas name
        // CExtPaintManager* as their return type because the conversion to this pointer needs an
        // exact match.
        CExtPaintManager* (*make)();
        COLORREF clrBottomRight;
    };
    const Row rows[] = {
        {"3-D", []() -> CExtPaintManager* { return new CBaseTheme; }, CBaseTheme::Edge20()},
        {"flat", []() -> CExtPaintManager* { return new CFlatTheme; }, CBaseTheme::Edge1033()},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(g_PaintManager.SetPaintManager(row.make()));
        CExtSplitterWnd splitter;
        CreateStaticIn(splitter, 1, 2);
        const PixelCapture capture = Painted(splitter);
        // The colours are static functions of the CKnownColors template with the same values for
        // either base, so those of CBaseTheme also serve the flat row.
        const COLORREF bg = CBaseTheme::Background();
        const COLORREF top = CBaseTheme::Edge1033();
        const COLORREF bottom = row.clrBottomRight;
        struct Probe
        {
            int x, y;
            COLORREF clr;
        };
        // The right and bottom of a rectangle are exclusive, so the border (1, 1, 103, 299) has
        // its last pixels at x 102 and y 298. Points 0, 103, 107 and 399 lie just outside the two
        // borders and must stay background, as must (105, 1), which shows that the top edge
        // doesn't run across the gap.
        const Probe probes[] = {
            {0, 150, bg},   {1, 150, top},  {50, 1, top},    {102, 150, bottom},     {50, 298, bottom},
            {103, 150, bg}, {107, 150, bg}, {108, 150, top}, {398, 150, bottom},     {399, 150, bg},
            {50, 0, bg},    {50, 299, bg},  {105, 1, bg},    {50, 150, PaneColor()},
        };
        for (const Probe& probe : probes)
            EXPECT_EQ(probe.clr, capture.GetPixel(probe.x, probe.y)) << probe.x << "," << probe.y;
        splitter.DestroyWindow();
    }
}

// A theme whose docker background the splitter inherits: it is asked for
// the client rectangle, placed against the outer frame's window rectangle
// in the splitter's client coordinates.
class CInheritingTheme : public CBaseTheme
{
public:
    // One entry for each request: the rectangle to fill, then the outer frame's rectangle.
    std::vector<std::pair<CRect, CRect>> m_rects;
    bool IsDockerBackgroundInherited(CObject*, LPARAM = 0) override { return true; }
    bool PaintDockerBackgroundRect(bool bClientArea, CDC* pDC, const RECT& rc, const RECT& rcOuterFrame,
                                   LPARAM lParam = 0) override
    {
        EXPECT_TRUE(bClientArea);
        m_rects.emplace_back(rc, rcOuterFrame);
        // A colour used nowhere else in these tests, so finding it on the screen proves that this
        // override painted there.
        pDC->FillSolidRect(&rc, RGB(7, 77, 177));
        (void)lParam;
        return true;
    }
};

TEST_F(SplitterFixture, InheritedDockerBackgroundPlacedAgainstTheOuterFrame)
{
    auto* pTheme = new CInheritingTheme;
    ASSERT_TRUE(g_PaintManager.SetPaintManager(pTheme));
    CExtSplitterWnd splitter;
    CreateStaticIn(splitter, 1, 2);
    // Away from the parent's origin, the parent's and the splitter's coordinates differ by (30,
    // 20), so a rectangle given in the wrong system fails the comparison.
    splitter.MoveWindow(30, 20, 300, 200);
    // Drops the requests made during creation and moving, which may carry older sizes.
    pTheme->m_rects.clear();
    const PixelCapture capture = Painted(splitter);
    ASSERT_FALSE(pTheme->m_rects.empty());
    // The last request counts, since one repaint may ask more than once.
    EXPECT_EQ(CRect(0, 0, 300, 200), pTheme->m_rects.back().first);
    CRect rectOuter;
    m_parent.GetWindowRect(&rectOuter);
    // GetWindowRect answers in screen coordinates. After the conversion the parent's client origin
    // is at (-30, -20), and its window rectangle begins there or further out.
    splitter.ScreenToClient(&rectOuter);
    EXPECT_EQ(rectOuter, pTheme->m_rects.back().second);
    // x 105 lies in the gap between the panes, where only the background shows.
    EXPECT_EQ(RGB(7, 77, 177), capture.GetPixel(105, 100));
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, ThemedBarsAndASystemSizeBox)
{
    CExtSplitterWnd splitter;
    CreateStaticIn(splitter, 1, 2, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    // A 1 x 2 splitter with both scroll styles has a shared horizontal bar for each column and a
    // vertical one for its row, three in all.
    for (UINT nID : {0xEA00u, 0xEA01u, 0xEA10u})
    {
        SCOPED_TRACE(nID);
        // FromHandlePermanent finds only objects already attached to a window and makes no
        // temporary wrapper. The cast gives null for a missing object or another class, so one
        // assertion covers both.
        auto* pBar = DYNAMIC_DOWNCAST(CExtScrollBar, CWnd::FromHandlePermanent(::GetDlgItem(splitter.m_hWnd, nID)));
        ASSERT_NE(nullptr, pBar);
        EXPECT_TRUE(pBar->IsStyleA(CExtScrollBar::AutoDelete));
        EXPECT_FALSE(pBar->IsStyleA(CExtScrollBar::AnswerLayout));
        EXPECT_FALSE(pBar->IsStyleA(CExtScrollBar::SkinVariant));
    }
    const HWND hWndBox = ::GetDlgItem(splitter.m_hWnd, AFX_IDW_SIZE_BOX);
    ASSERT_NE(nullptr, hWndBox);
    // The same lookup as for the bars, here expected to fail: the box is no CExtScrollBar.
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CExtScrollBar, CWnd::FromHandlePermanent(hWndBox)));
    char szClass[32] = {};
    ::GetClassNameA(hWndBox, szClass, 32);
    // Window class names don't depend on case, so neither does the comparison.
    EXPECT_STRCASEEQ("ScrollBar", szClass);
    // The splitter fills the thick-framed window: the box is its size grip.
    EXPECT_EQ(&m_parent, splitter.GetSizingParent());
    EXPECT_NE(0, ::GetWindowLongA(hWndBox, GWL_STYLE) & SBS_SIZEGRIP);
    EXPECT_TRUE(::IsWindowEnabled(hWndBox));
    // Moved off the corner the box is a disabled size box.
    splitter.MoveWindow(0, 0, 300, 200);
    EXPECT_EQ(nullptr, splitter.GetSizingParent());
    EXPECT_EQ(0, ::GetWindowLongA(hWndBox, GWL_STYLE) & SBS_SIZEGRIP);
    EXPECT_FALSE(::IsWindowEnabled(hWndBox));
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, TrackerDrawnOnTheParentAtTheSameScreenPlace)
{
    CExtSplitterWnd splitter;
    CreateStaticIn(splitter, 1, 2);
    splitter.MoveWindow(100, 40, 250, 200);
    // Settles the parent's picture first, so that the tracker is the only difference between the
    // two captures.
    m_parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test_support::PumpPending();
    PixelCapture before;
    ASSERT_TRUE(before.CaptureWindow(m_parent.m_hWnd));
    // Left of the splitter: only the parent's DC reaches there.
    const CRect rectTracker(-60, 10, -40, 30);
    splitter.OnInvertTracker(rectTracker);
    PixelCapture after;
    ASSERT_TRUE(after.CaptureWindow(m_parent.m_hWnd));
    // Inverting the same pixels a second time restores them, so no tracker stays on the screen.
    splitter.OnInvertTracker(rectTracker);
    // The tracker rectangle moved by the splitter's place (100, 40): -60 + 100 = 40 and 10 + 40 =
    // 50, up to 60 and 70.
    const CRect rectInParent(40, 50, 60, 70);
    int nChanged = 0;
    int nChangedOutside = 0;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < 100; ++x)
            if (before.GetPixel(x, y) != after.GetPixel(x, y))
                ++(rectInParent.PtInRect(CPoint(x, y)) ? nChanged : nChangedOutside);
    EXPECT_EQ(0, nChangedOutside);
    // The half-tone brush inverts every other pixel.
    EXPECT_EQ(200, nChanged);
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, NestedSplitterSpreadsOverItsBorder)
{
    CExtSplitterBaseWnd outer;
    ASSERT_TRUE(outer.CreateStatic(&m_parent, 1, 2));
    ASSERT_TRUE(outer.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(100, 80), nullptr));
    CExtSplitterWnd inner;
    // The child ID is what makes the inner splitter a pane: the outer one finds the pane of row 0,
    // column 1 by it, so no CreateView is called for that place.
    ASSERT_TRUE(inner.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 1)));
    outer.MoveWindow(0, 0, 400, 300);
    outer.RecalcLayout();
    EXPECT_EQ(CRect(2, 2, 102, 298), PlaceIn(outer.GetPane(0, 0), outer));
    // A plain pane here would be (109, 2, 398, 298). The nested splitter takes 2 more pixels on
    // each side, which gives 107, 0, 400 and 300.
    EXPECT_EQ(CRect(107, 0, 400, 300), PlaceIn(&inner, outer));
    // Destroying the outer window also destroys the inner one, its child, so the inner splitter
    // needs no call of its own.
    outer.DestroyWindow();
}

// ---- in an MDI frame with a notebook tab strip -----------------------------------------------

class CNotebookFrame : public CExtNCW<CMDIFrameWnd>
{
public:
    CExtStatusControlBar m_wndStatus;
    CExtTabMdiOneNoteWnd m_wndNotebook;
};

class CNotebookChild : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CNotebookChild)

public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base class runs, so a command counts as arrived whatever the base does
        // with it. The low word is the command ID.
        m_commands.push_back(LOWORD(wParam));
        return CMDIChildWnd::OnCommand(wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CNotebookChild, CMDIChildWnd)

class SplitterMdiTest : public test_support::MdiFrameFixture<CNotebookFrame>
{
protected:
    void SetUp() override
    {
        // Installed before the base fixture's SetUp, so that what it creates starts with the known
        // colours. TearDown goes the other way round.
        ASSERT_TRUE(g_PaintManager.SetPaintManager(new CBaseTheme));
        test_support::MdiFrameFixture<CNotebookFrame>::SetUp();
        ::SetForegroundWindow(m_hFrame);
    }
    void TearDown() override
    {
        test_support::MdiFrameFixture<CNotebookFrame>::TearDown();
        g_PaintManager.SetPaintManager(nullptr);
    }
};

// In an MDI child whose main frame holds a notebook strip the background is
// the dark colour of the child's tab; a splitter whose frame has no tab gets
// no fill of its own (the base's colour 1000 stays).
TEST_F(SplitterMdiTest, BackgroundOfTheFramesNotebookTab)
{
    CMDIChildWnd* pChild =
        m_pFrame->CreateNewChild(RUNTIME_CLASS(CNotebookChild), IDR_TEST_CHILD, m_hChildMenu, nullptr);
    ASSERT_NE(nullptr, pChild);
    pChild->MDIMaximize();
    CExtTabMdiOneNoteWnd& strip = m_pFrame->m_wndNotebook;
    ASSERT_TRUE(strip.Create(m_pFrame, CRect(0, 0, 0, 0), 32766, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0x00605310));
    // Sent rather than waited for: SendMessage returns once the strip has handled the timer
    // message, so the test depends on no real timer.
    for (int i = 0; i < 3; ++i)
        strip.SendMessage(WM_TIMER, 3, 0);
    test_support::PumpPending();
    m_pFrame->RecalcLayout();
    test_support::PumpPending();
    // The strip's items carry the child's window handle as their data, which is how the tab is
    // found. A negative index means no tab and must not reach GetItemAt.
    const int nTab = strip.FindItemByData(reinterpret_cast<LPARAM>(pChild->m_hWnd), -1, true, false);
    ASSERT_GE(nTab, 0);
    const COLORREF clrTab =
        static_cast<const CExtTabOneNoteWnd::TAB_ITEM_INFO_ONENOTE*>(strip.GetItemAt(nTab))->GetColorDark();
    // If the two colours were equal, both rows below would expect the same pixels and the test
    // couldn't tell a tab's fill from the base's.
    ASSERT_NE(CBaseTheme::Background(), clrTab);

    struct Row
    {
        const char* what;
        CWnd* pParent;
        COLORREF clrExpected;
    };
    const Row rows[] = {
        {"in the child with a tab", pChild, clrTab},
        {"in the main frame, which has no tab", m_pFrame, CBaseTheme::Background()},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CExtSplitterWnd splitter;
        ASSERT_TRUE(splitter.CreateStatic(row.pParent, 1, 2));
        for (int col = 0; col < 2; ++col)
            ASSERT_TRUE(splitter.CreateView(0, col, RUNTIME_CLASS(CPaneView), CSize(100, 80), nullptr));
        // Placed on top of its siblings, since the capture is taken as on the screen and a window
        // above would hide the splitter.
        splitter.SetWindowPos(&CWnd::wndTop, 0, 0, 400, 300, SWP_SHOWWINDOW);
        splitter.RecalcLayout();
        const PixelCapture capture = Painted(splitter);
        // A command the splitter does not handle goes on to its frame.
        if (row.pParent == pChild)
        {
            splitter.SendMessage(WM_COMMAND, MAKEWPARAM(41234, 0), 0);
            const auto& commands = static_cast<CNotebookChild*>(pChild)->m_commands;
            // Exactly one: the command must reach the child frame and must not be passed on twice.
            EXPECT_EQ(1, std::count(commands.begin(), commands.end(), 41234u));
        }
        // Between the bars, and the borders on either side of the gap (the
        // splitter's outermost pixels may lie under the MDI client's frame).
        EXPECT_EQ(row.clrExpected, capture.GetPixel(105, 150));
        EXPECT_EQ(row.clrExpected, capture.GetPixel(105, 10));
        // The facing edges of the two pane borders, in the 3-D theme's colours. They are expected
        // in both rows, so the tab's fill must leave the borders visible.
        EXPECT_EQ(CBaseTheme::Edge20(), capture.GetPixel(102, 150));
        EXPECT_EQ(CBaseTheme::Edge1033(), capture.GetPixel(108, 150));
        splitter.DestroyWindow();
    }
}

} // namespace
