// MDI arrangement on a real MDI client: tiling tables in both directions,
// cascading, icons along the bottom, and the watcher that does the
// arranging behind its cover and restores a maximized child first.
#include <gtest/gtest.h>

#include "toolkit/frame/nc_frame_watch_mdimf.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tests/support/test_window.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

const char kChildClass[] = "FrameTestMdiChild";

// An MDI child needs DefMDIChildProcA as its default procedure; with DefWindowProc the activation
// and maximizing that these tests ask of the client would break.
LRESULT CALLBACK ChildProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcA(hWnd, nMsg, wParam, lParam);
}

// Gives the tiles a fixed order, since the tables do not say which child takes which tile. Top
// counts before left, so {300, 133, 600, 266} sorts ahead of {0, 200, 300, 400} although it lies
// further right; bottom and right only settle ties.
bool TopThenLeft(const CRect& a, const CRect& b)
{
    return std::make_tuple(a.top, a.left, a.bottom, a.right) < std::make_tuple(b.top, b.left, b.bottom, b.right);
}

// Builds a real MDI client of 600 by 400 for each test, so the expected rectangles are plain
// arithmetic on those two numbers. Members are destroyed in reverse order, the watcher before the
// frame window.
class MdiArrangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This runs before each test while the class stays registered, so later registrations
        // fail; the result is ignored because the existing class has the same procedure.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ChildProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kChildClass;
        ::RegisterClassA(&wc);
        CLIENTCREATESTRUCT ccs = {nullptr, 1000};
        m_hWndClient = ::CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600,
                                         400, m_frame.hwnd(), nullptr, ::GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(nullptr, m_hWndClient);
    }
    void TearDown() override
    {
        // The watcher lets go of the client while its window still exists; destroying the client
        // then takes the MDI children with it, and the pump drains what that left in the queue.
        m_watcher.UnhookAllWindows();
        ::DestroyWindow(m_hWndClient);
        test_support::PumpPending();
    }
    void AddChildren(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // The starting rectangle, 120 by 90 at (10, 10), matches no expected tile, so an
            // arrangement that did nothing cannot pass. Style 0 gives the client's usual child
            // styles.
            MDICREATESTRUCTA mcs = {kChildClass, "Filho", ::GetModuleHandleA(nullptr), 10, 10, 120, 90, 0, 0};
            HWND h =
                reinterpret_cast<HWND>(::SendMessage(m_hWndClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
            ASSERT_NE(nullptr, h);
            m_children.push_back(h);
        }
    }
    // Mapping both corners as two points turns screen coordinates into the client's. The result is
    // sorted, so an index into it means a place and not a particular child.
    std::vector<CRect> Rects(const std::vector<HWND>& windows) const
    {
        std::vector<CRect> v;
        for (HWND h : windows)
        {
            CRect r;
            ::GetWindowRect(h, &r);
            ::MapWindowPoints(nullptr, m_hWndClient, reinterpret_cast<LPPOINT>(&r), 2);
            v.push_back(r);
        }
        std::sort(v.begin(), v.end(), TopThenLeft);
        return v;
    }
    test_support::TestWindow m_frame{600, 400};
    HWND m_hWndClient = nullptr;
    std::vector<HWND> m_children;
    CExtNcFrameWatchMDIMF m_watcher;
};

struct TileCase
{
    const char* name;
    int n;
    UINT nFlags;
    std::vector<CRect> rects; // in the order of their top, then left
};

TEST_F(MdiArrangeTest, TilingTables)
{
    // Sizes come from integer division and the remainder stays uncovered: three rows in 400 pixels
    // are 133 high each, so the last ends at 399. With five children the last row or column takes
    // the extra one, so the horizontal widths are 300 above and 200 below.
    const TileCase cases[] = {
        {"5 horizontally: 2 rows, the second of 3",
         5,
         MDITILE_HORIZONTAL,
         {{0, 0, 300, 200}, {300, 0, 600, 200}, {0, 200, 200, 400}, {200, 200, 400, 400}, {400, 200, 600, 400}}},
        {"5 vertically: 2 columns, the second of 3",
         5,
         MDITILE_VERTICAL,
         {{0, 0, 300, 200}, {300, 0, 600, 133}, {300, 133, 600, 266}, {0, 200, 300, 400}, {300, 266, 600, 399}}},
        {"3 vertically: 3 columns of full height",
         3,
         MDITILE_VERTICAL,
         {{0, 0, 200, 400}, {200, 0, 400, 400}, {400, 0, 600, 400}}},
        {"3 horizontally: 3 rows of full width",
         3,
         MDITILE_HORIZONTAL,
         {{0, 0, 600, 133}, {0, 133, 600, 266}, {0, 266, 600, 399}}},
        {"4: 2 by 2",
         4,
         MDITILE_VERTICAL,
         {{0, 0, 300, 200}, {300, 0, 600, 200}, {0, 200, 300, 400}, {300, 200, 600, 400}}},
        {"9: 3 by 3",
         9,
         MDITILE_HORIZONTAL,
         {{0, 0, 200, 133},
          {200, 0, 400, 133},
          {400, 0, 600, 133},
          {0, 133, 200, 266},
          {200, 133, 400, 266},
          {400, 133, 600, 266},
          {0, 266, 200, 399},
          {200, 266, 400, 399},
          {400, 266, 600, 399}}},
    };
    for (const TileCase& c : cases)
    {
        // Children of the previous case must go first, or the next tiling would count them too.
        // WM_MDIDESTROY lets the client update its own records.
        for (HWND h : m_children)
            ::SendMessage(m_hWndClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
        m_children.clear();
        AddChildren(c.n);
        TileMdiChildren(m_hWndClient, {}, c.nFlags);
        EXPECT_EQ(c.rects, Rects(m_children)) << c.name;
    }
}

TEST_F(MdiArrangeTest, CascadeRepeatsEverySevenWithOneSize)
{
    // Nine children are two more than one run of seven, so the positions restart once: steps 0 to
    // 6, then 0 and 1 again.
    AddChildren(9);
    CascadeMdiChildren(m_hWndClient, {}, 0, 0);
    std::vector<CRect> rects;
    for (HWND h : m_children)
    {
        CRect r;
        ::GetWindowRect(h, &r);
        ::MapWindowPoints(nullptr, m_hWndClient, reinterpret_cast<LPPOINT>(&r), 2);
        rects.push_back(r);
    }
    // For example, a caption of 23 and a frame of 4 give steps of 19 across and 26 down, and a
    // common size of 600 - 133 = 467 by 400 - 182 = 218. The seventh child then ends at 6 * 19 +
    // 467 = 581, still inside the client.
    const int dx = ::GetSystemMetrics(SM_CYCAPTION) - ::GetSystemMetrics(SM_CYFRAME);
    const int dy = ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) - 1;
    int nAtOrigin = 0;
    for (const CRect& r : rects)
    {
        EXPECT_EQ(CSize(600 - 7 * dx, 400 - 7 * dy), r.Size());
        EXPECT_EQ(0, r.left % dx);
        EXPECT_EQ(r.left / dx * dy, r.top) << "on the diagonal";
        EXPECT_LT(r.left / dx, 7);
        nAtOrigin += r.TopLeft() == CPoint(0, 0) ? 1 : 0;
    }
    EXPECT_EQ(2, nAtOrigin) << "the first and the eighth";
    // The active child is cascaded last: on top, not at the origin.
    const HWND hWndActive = reinterpret_cast<HWND>(::SendMessage(m_hWndClient, WM_MDIGETACTIVE, 0, 0));
    EXPECT_EQ(hWndActive, ::GetWindow(m_hWndClient, GW_CHILD));
}

TEST_F(MdiArrangeTest, IconsAlongTheBottomAndTilesAboveThem)
{
    AddChildren(4);
    ::ShowWindow(m_children[0], SW_MINIMIZE);
    ::ShowWindow(m_children[1], SW_MINIMIZE);
    // Tiling runs before the icons are arranged, so it has to keep their row free by itself; the
    // tile checks below depend on that.
    TileMdiChildren(m_hWndClient, {}, MDITILE_HORIZONTAL);
    std::vector<HWND> icons;
    CollectMdiChildren(m_hWndClient, icons, {},
                       MDI_COLLECT_ENABLED | MDI_COLLECT_ICONIC | MDI_COLLECT_UNOWNED | MDI_COLLECT_VISIBLE);
    ASSERT_EQ(2u, icons.size());
    // (The platform keeps a minimized window's own size: only the places
    // are the arrangement's.)
    const int cyRow = ArrangeIconicMdiChildren(m_hWndClient, {});
    ASSERT_GT(cyRow, 0);
    const std::vector<CRect> iconRects = Rects(icons);
    // With 16-pixel small icons and 1-pixel borders a slot is 16 + 2 + 142 = 160 wide, which puts
    // the second icon at x = 160.
    const int cxIcon = ::GetSystemMetrics(SM_CXSMICON) + 2 * ::GetSystemMetrics(SM_CXBORDER) + 142;
    EXPECT_EQ(CPoint(0, 400 - cyRow), iconRects[0].TopLeft());
    EXPECT_EQ(CPoint(cxIcon, 400 - cyRow), iconRects[1].TopLeft()) << "side by side";
    const std::vector<CRect> tiles = Rects({m_children[2], m_children[3]});
    // The height left over is halved with truncation: an icon row of 25 leaves 375, so the tiles
    // run from 0 to 187 and from 187 to 374.
    EXPECT_EQ(CRect(0, 0, 600, (400 - cyRow) / 2), tiles[0]) << "tiled above the icon row";
    EXPECT_EQ(CRect(0, (400 - cyRow) / 2, 600, (400 - cyRow) / 2 * 2), tiles[1]);
    // The second argument lists windows to skip; with both icons in it no row is needed and the
    // height is 0.
    EXPECT_EQ(0, ArrangeIconicMdiChildren(m_hWndClient, icons)) << "nothing left to arrange";
}

TEST_F(MdiArrangeTest, WatcherArrangesBehindItsCoverAndRestoresFirst)
{
    AddChildren(4);
    ASSERT_TRUE(m_watcher.HookWindow(m_hWndClient));
    // The watcher acts for a frame skin only.
    ::SendMessage(m_hWndClient, CExtNcFrameWatchMDIMF::g_nMsgSurface, 1, 0);
    EXPECT_EQ(nullptr, m_watcher.GetCoverHwnd());

    // Only a non-null pointer is wanted: there is no frame object behind it, so nothing exercised
    // here may read through it.
    static char s_frameStandIn;
    m_watcher.SetFrame(reinterpret_cast<CExtNcFrameImpl*>(&s_frameStandIn), m_frame.hwnd());
    EXPECT_EQ(1, ::SendMessage(m_hWndClient, CExtNcFrameWatchMDIMF::g_nMsgSurface, 1, 0));
    const HWND hCover = m_watcher.GetCoverHwnd();
    ASSERT_NE(nullptr, hCover);
    char szClass[32] = "";
    ::GetClassNameA(hCover, szClass, sizeof szClass);
    EXPECT_STREQ("Static", szClass);
    EXPECT_EQ(m_hWndClient, ::GetParent(hCover));
    EXPECT_FALSE(::IsWindowEnabled(hCover));
    CRect rcCover;
    ::GetClientRect(hCover, &rcCover);
    EXPECT_EQ(CSize(600, 400), rcCover.Size());
    ::SendMessage(m_hWndClient, CExtNcFrameWatchMDIMF::g_nMsgSurface, 0, 0);
    EXPECT_FALSE(::IsWindow(hCover));

    const HWND hWndActive = reinterpret_cast<HWND>(::SendMessage(m_hWndClient, WM_MDIGETACTIVE, 0, 0));
    ::SendMessage(m_hWndClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hWndActive), 0);
    ASSERT_TRUE(::IsZoomed(hWndActive));
    // The hooked client gets its tiling from the watcher, which has to restore the maximized child
    // first; a child left zoomed would not take its place in the 2 by 2 grid.
    EXPECT_EQ(TRUE, ::SendMessage(m_hWndClient, WM_MDITILE, MDITILE_VERTICAL, 0));
    EXPECT_FALSE(::IsZoomed(hWndActive)) << "restored before tiling";
    EXPECT_EQ(nullptr, m_watcher.GetCoverHwnd());
    const std::vector<CRect> expected = {
        {0, 0, 300, 200}, {300, 0, 600, 200}, {0, 200, 300, 400}, {300, 200, 600, 400}};
    EXPECT_EQ(expected, Rects(m_children));
    // Activating another child goes on to the MDI client.
    ::SendMessage(m_hWndClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_children[0]), 0);
    EXPECT_EQ(m_children[0], reinterpret_cast<HWND>(::SendMessage(m_hWndClient, WM_MDIGETACTIVE, 0, 0)));
    EXPECT_EQ(nullptr, m_watcher.GetCoverHwnd());
}

// A skinned MDI frame without a menu bar (the skin is active): its watcher
// sits on the MDI client from creation; the window-list command activates a
// child behind the cover.
TEST(SkinnedMdiFrameTest, WatcherOnTheMdiClientFromCreation)
{
    // The theme holder is global, so the class in force is noted here and installed again at the
    // end; otherwise later tests would run under this theme.
    CRuntimeClass* pPrevTheme = g_PaintManager->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ChildProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kChildClass;
    ::RegisterClassA(&wc);
    // CFrameWnd deletes itself when its window is destroyed, which is why the frame comes from
    // new, is not deleted here and must not be touched after DestroyWindow.
    auto* pFrame = new CExtNCW<CMDIFrameWnd>;
    ASSERT_TRUE(pFrame->Create(nullptr, "Leilão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 480)));
    ASSERT_TRUE(pFrame->IsSkinActive());
    const HWND hWndClient = FindMdiClientWindow(pFrame->m_hWnd);
    ASSERT_NE(nullptr, hWndClient);
    EXPECT_TRUE(pFrame->m_wndWatchMDIMF.IsHookedTo(hWndClient));
    std::vector<HWND> children;
    for (int i = 0; i < 4; ++i)
    {
        MDICREATESTRUCTA mcs = {kChildClass, "Filho", ::GetModuleHandleA(nullptr),      0, 0,
                                100,         80,      WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0};
        children.push_back(
            reinterpret_cast<HWND>(::SendMessage(hWndClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs))));
        ASSERT_NE(nullptr, children.back());
    }
    // No SetFrame call is needed here, unlike with the bare watcher above: creating the skinned
    // frame has already tied the two together.
    EXPECT_EQ(1, ::SendMessage(hWndClient, CExtNcFrameWatchMDIMF::g_nMsgSurface, 1, 0));
    EXPECT_NE(nullptr, pFrame->m_wndWatchMDIMF.GetCoverHwnd());
    ::SendMessage(hWndClient, CExtNcFrameWatchMDIMF::g_nMsgSurface, 0, 0);

    ::SendMessage(hWndClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    CRect rcClient, rc;
    ::GetClientRect(hWndClient, &rcClient);
    ::GetWindowRect(children[0], &rc);
    EXPECT_EQ(CSize(rcClient.Width() / 2, rcClient.Height() / 2), rc.Size()) << "2 by 2";

    // The window list's first entry: the first child.
    pFrame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD, 0);
    // Each new child is activated as it is created, so the fourth was active and the command has a
    // real change to make.
    EXPECT_EQ(children[0], reinterpret_cast<HWND>(::SendMessage(hWndClient, WM_MDIGETACTIVE, 0, 0)));
    EXPECT_EQ(nullptr, pFrame->m_wndWatchMDIMF.GetCoverHwnd());

    pFrame->DestroyWindow(); // deletes the frame
    test_support::PumpPending();
    g_PaintManager.InstallTheme(pPrevTheme);
}

} // namespace
