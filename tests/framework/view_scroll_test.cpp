// The scroll view on windows of known sizes: the bars' ranges and steps,
// scrolling clamped at both ends, the centring offset, the wheel, the room a
// parent gives through WM_RECALCPARENT.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"

#include <memory>
#include <ostream>

void PrintTo(const CPoint& pt, std::ostream* os)
{
    *os << "(" << pt.x << "," << pt.y << ")";
}

namespace {

class CScrollTestView : public CScrollView
{
public:
    void OnDraw(CDC*) override {}
    // The object is the test's: no delete with the window.
    void PostNcDestroy() override {}
    using CScrollView::m_lineDev;
    using CScrollView::m_pageDev;
};

// A parent window; with a room set it answers WM_RECALCPARENT with it.
class CScrollTestParent : public CWnd
{
public:
    CRect m_rectRoom = CRect(0, 0, 0, 0);

protected:
    LRESULT OnRecalcParent(WPARAM, LPARAM lParam)
    {
        if (m_rectRoom.IsRectEmpty())
            return 0;
        *reinterpret_cast<LPRECT>(lParam) = m_rectRoom;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrollTestParent, CWnd)
    ON_MESSAGE(WM_RECALCPARENT, &CScrollTestParent::OnRecalcParent)
END_MESSAGE_MAP()

class ScrollViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "scroll", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      CRect(20, 20, 500, 400), nullptr, 0));
        ASSERT_TRUE(m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kCx, kCy), &m_parent,
                                  AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        m_view.DestroyWindow();
        m_parent.DestroyWindow();
        test_support::PumpPending();
    }
    SCROLLINFO Info(int nBar)
    {
        SCROLLINFO info = {};
        m_view.GetScrollInfo(nBar, &info, SIF_ALL);
        return info;
    }
    bool HasBar(DWORD dwStyle) const { return (m_view.GetStyle() & dwStyle) != 0; }

    static const int kCx = 200;
    static const int kCy = 150;
    CScrollTestParent m_parent;
    CScrollTestView m_view;
};

TEST_F(ScrollViewTest, BarsFollowTotalPageAndLine)
{
    const int cxV = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cyH = ::GetSystemMetrics(SM_CYHSCROLL);
    struct Case
    {
        CSize total, page, line;
        bool bHorz, bVert;
        CSize stepLine, stepPage; // what one line and one page down move
    };
    const Case cases[] = {
        // Defaults: a tenth of the total, a tenth of that.
        {CSize(1000, 800), CSize(0, 0), CSize(0, 0), true, true, CSize(10, 8), CSize(100, 80)},
        {CSize(1000, 800), CSize(50, 40), CSize(5, 4), true, true, CSize(5, 4), CSize(50, 40)},
        // Fits: no bars.
        {CSize(150, 100), CSize(0, 0), CSize(0, 0), false, false, CSize(0, 0), CSize(0, 0)},
        // Only too tall, but the vertical bar makes it too wide as well.
        {CSize(kCx - cxV / 2, 1000), CSize(4, 100), CSize(3, 10), true, true, CSize(3, 10), CSize(4, 100)},
        // Only too tall.
        {CSize(kCx / 2, 1000), CSize(0, 0), CSize(0, 0), false, true, CSize(0, 10), CSize(0, 100)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "total " << c.total.cx << "x" << c.total.cy);
        m_view.ScrollToPosition(CPoint(0, 0));
        m_view.SetScrollSizes(MM_TEXT, c.total, c.page, c.line);
        EXPECT_EQ(c.total, m_view.GetTotalSize());
        ASSERT_EQ(c.bHorz, HasBar(WS_HSCROLL));
        ASSERT_EQ(c.bVert, HasBar(WS_VSCROLL));
        const int cxView = kCx - (c.bVert ? cxV : 0);
        const int cyView = kCy - (c.bHorz ? cyH : 0);
        if (c.bHorz)
        {
            const SCROLLINFO h = Info(SB_HORZ);
            EXPECT_EQ(0, h.nMin);
            EXPECT_EQ(c.total.cx - 1, h.nMax);
            EXPECT_EQ(static_cast<UINT>(cxView), h.nPage);
        }
        if (c.bVert)
        {
            const SCROLLINFO v = Info(SB_VERT);
            EXPECT_EQ(0, v.nMin);
            EXPECT_EQ(c.total.cy - 1, v.nMax);
            EXPECT_EQ(static_cast<UINT>(cyView), v.nPage);
        }
        m_view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        m_view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        EXPECT_EQ(CPoint(c.stepLine), m_view.GetScrollPosition());
        m_view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        m_view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        EXPECT_EQ(CPoint(c.stepLine + c.stepPage), m_view.GetScrollPosition());
        m_view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 33), 0);
        if (c.bVert)
        {
            EXPECT_EQ(33, m_view.GetDeviceScrollPosition().y);
        }
    }
}

TEST_F(ScrollViewTest, ScrollByIsClampedAtBothEnds)
{
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    const int cxLimit = m_view.GetScrollLimit(SB_HORZ);
    const int cyLimit = m_view.GetScrollLimit(SB_VERT);
    ASSERT_GT(cxLimit, 0);
    ASSERT_GT(cyLimit, 0);
    EXPECT_FALSE(m_view.OnScrollBy(CSize(-10, -10)));
    EXPECT_EQ(CPoint(0, 0), m_view.GetScrollPosition());
    // Asked but not done: the answer says it would move, nothing moves.
    EXPECT_TRUE(m_view.OnScrollBy(CSize(10, 10), FALSE));
    EXPECT_EQ(CPoint(0, 0), m_view.GetScrollPosition());
    EXPECT_TRUE(m_view.OnScrollBy(CSize(100000, 100000)));
    EXPECT_EQ(CPoint(cxLimit, cyLimit), m_view.GetScrollPosition());
    EXPECT_FALSE(m_view.OnScrollBy(CSize(1, 1)));
    EXPECT_TRUE(m_view.OnScroll(MAKEWORD(SB_TOP, 0xFF), 0));
    EXPECT_EQ(CPoint(0, cyLimit), m_view.GetScrollPosition());
    EXPECT_TRUE(m_view.OnScroll(MAKEWORD(0xFF, SB_TOP), 0));
    EXPECT_EQ(CPoint(0, 0), m_view.GetScrollPosition());
    EXPECT_TRUE(m_view.OnScroll(MAKEWORD(SB_BOTTOM, SB_BOTTOM), 0));
    EXPECT_EQ(CPoint(cxLimit, cyLimit), m_view.GetScrollPosition());
    // A position beyond the range goes to its end.
    m_view.ScrollToPosition(CPoint(50, 5000));
    EXPECT_EQ(CPoint(50, cyLimit), m_view.GetScrollPosition());
    // A direction without a bar does not scroll.
    m_view.SetScrollSizes(MM_TEXT, CSize(100, 800));
    EXPECT_FALSE(m_view.OnScrollBy(CSize(30, 0)));
}

TEST_F(ScrollViewTest, PrepareDCPutsTheOriginAtMinusThePositionOrCentres)
{
    struct Case
    {
        CSize total;
        BOOL bCenter;
        CPoint scrollTo;
        CPoint origin;
    };
    const Case cases[] = {
        {CSize(100, 50), TRUE, CPoint(0, 0), CPoint((kCx - 100) / 2, (kCy - 50) / 2)},
        {CSize(100, 50), FALSE, CPoint(0, 0), CPoint(0, 0)},
        {CSize(101, 51), TRUE, CPoint(0, 0), CPoint((kCx - 101) / 2, (kCy - 51) / 2)},
        // Wider than the client: scrolled, not centred, across; centred down.
        {CSize(1000, 50), TRUE, CPoint(30, 0), CPoint(-30, (kCy - ::GetSystemMetrics(SM_CYHSCROLL) - 50) / 2)},
        {CSize(1000, 800), FALSE, CPoint(30, 20), CPoint(-30, -20)},
        {CSize(1000, 800), TRUE, CPoint(30, 20), CPoint(-30, -20)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "total " << c.total.cx << "x" << c.total.cy << " centre " << c.bCenter);
        m_view.m_bCenter = c.bCenter;
        m_view.SetScrollSizes(MM_TEXT, c.total);
        m_view.ScrollToPosition(c.scrollTo);
        CClientDC dc(&m_view);
        m_view.OnPrepareDC(&dc);
        EXPECT_EQ(c.origin, dc.GetViewportOrg());
        EXPECT_EQ(MM_TEXT, dc.GetMapMode());
    }
}

TEST_F(ScrollViewTest, WheelScrollsTheSystemsLines)
{
    UINT nLines = 3;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    ASSERT_NE(static_cast<UINT>(WHEEL_PAGESCROLL), nLines);
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(50, 40), CSize(5, 4));
    CPoint pt(10, 10);
    m_view.ClientToScreen(&pt);
    m_view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(CPoint(0, static_cast<int>(nLines) * 4), m_view.GetScrollPosition());
    m_view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(CPoint(0, 0), m_view.GetScrollPosition());
    // Without a vertical bar the wheel scrolls across.
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 100), CSize(50, 40), CSize(5, 4));
    ASSERT_FALSE(HasBar(WS_VSCROLL));
    m_view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(CPoint(static_cast<int>(nLines) * 5, 0), m_view.GetScrollPosition());
}

// Sizing the view shows and hides the bars and keeps the position in range.
TEST_F(ScrollViewTest, SizingFollowsTheBars)
{
    m_view.SetScrollSizes(MM_TEXT, CSize(300, 300));
    ASSERT_TRUE(HasBar(WS_HSCROLL));
    ASSERT_TRUE(HasBar(WS_VSCROLL));
    m_view.OnScroll(MAKEWORD(SB_BOTTOM, SB_BOTTOM), 0);
    const CPoint ptEnd = m_view.GetScrollPosition();
    EXPECT_EQ(CPoint(300 - (kCx - ::GetSystemMetrics(SM_CXVSCROLL)), 300 - (kCy - ::GetSystemMetrics(SM_CYHSCROLL))),
              ptEnd);
    // Taller: the vertical range shrinks under the position.
    m_view.MoveWindow(0, 0, kCx, 250);
    ASSERT_TRUE(HasBar(WS_VSCROLL));
    EXPECT_EQ(300 - (250 - ::GetSystemMetrics(SM_CYHSCROLL)), m_view.GetScrollPosition().y);
    // Large enough: no bars, back at the origin.
    m_view.MoveWindow(0, 0, 320, 320);
    EXPECT_FALSE(HasBar(WS_HSCROLL));
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    EXPECT_EQ(CPoint(0, 0), m_view.GetScrollPosition());
    m_view.MoveWindow(0, 0, kCx, kCy);
    EXPECT_TRUE(HasBar(WS_HSCROLL));
    EXPECT_TRUE(HasBar(WS_VSCROLL));
}

// A parent that lays its panes out itself gives the room for the content.
TEST_F(ScrollViewTest, TheParentsRoomDecidesTheBars)
{
    m_parent.m_rectRoom = CRect(0, 0, 500, 500);
    m_view.SetScrollSizes(MM_TEXT, CSize(400, 400));
    EXPECT_FALSE(HasBar(WS_HSCROLL));
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    m_parent.m_rectRoom = CRect(0, 0, 100, 500);
    m_view.SetScrollSizes(MM_TEXT, CSize(400, 400));
    EXPECT_TRUE(HasBar(WS_HSCROLL));
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    EXPECT_EQ(100u, Info(SB_HORZ).nPage);
}

} // namespace
