// CExtScrollContainerWnd: the bars a content needs and where the content,
// stretched to the visible area, is placed; the corner label; the content
// window among the children; the focus rule; and a wheel notch at the end of
// a nested container reaching the container around it.
#include <gtest/gtest.h>

#include "toolkit/controls/scroll_container_wnd.h"
#include "tests/support/test_window.h"

#include <memory>

namespace {

class ScrollContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd()));
        m_window.ShowAndPaint();
    }
    void TearDown() override
    {
        for (auto& p : m_containers)
            if (::IsWindow(p->GetSafeHwnd()))
                p->DestroyWindow();
        m_containers.clear();
        m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    CExtScrollContainerWnd& MakeContainer(CWnd* pParent, const CRect& rc)
    {
        m_containers.push_back(std::make_unique<CExtScrollContainerWnd>());
        EXPECT_TRUE(m_containers.back()->Create(pParent, rc, 10));
        return *m_containers.back();
    }
    // A plain child window of the container as its content.
    static HWND MakeContent(CWnd& container, int cx, int cy, const char* pszClass = "STATIC")
    {
        return ::CreateWindowExA(0, pszClass, "", WS_CHILD | WS_VISIBLE, 0, 0, cx, cy, container.m_hWnd, nullptr,
                                 nullptr, nullptr);
    }
    // Lays the container out as a size change does.
    static void Layout(CExtScrollContainerWnd& container)
    {
        CRect rc;
        container.GetClientRect(&rc);
        container.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    static CRect RectIn(HWND hWnd, CWnd& parent)
    {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        parent.ScreenToClient(&rc);
        return rc;
    }

    test_support::TestWindow m_window{420, 420};
    CWnd m_parent;
    std::vector<std::unique_ptr<CExtScrollContainerWnd>> m_containers;
};

TEST_F(ScrollContainerTest, BarsAndContentPlacementFollowTheContentSize)
{
    struct Case
    {
        const char* name;
        CSize sizeContent;
        bool bHorz, bVert;
    };
    const Case cases[] = {
        {"no content", CSize(0, 0), false, false},
        {"wider only", CSize(300, 200), true, false},
        {"larger both ways", CSize(400, 500), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtScrollContainerWnd& container = MakeContainer(&m_parent, CRect(10, 10, 210, 310));
        HWND hContent = nullptr;
        if (c.sizeContent != CSize(0, 0))
            hContent = MakeContent(container, c.sizeContent.cx, c.sizeContent.cy);
        Layout(container);
        EXPECT_EQ(hContent, container.GetContentWindow() != nullptr ? container.GetContentWindow()->m_hWnd : nullptr);
        EXPECT_EQ(c.sizeContent, container.m_sizeContent);
        EXPECT_EQ(c.bHorz, container.m_wndScrollBarH.IsWindowVisible() != FALSE);
        EXPECT_EQ(c.bVert, container.m_wndScrollBarV.IsWindowVisible() != FALSE);
        CRect rcH, rcV;
        container.m_wndScrollBarH.GetWindowRect(&rcH);
        container.m_wndScrollBarV.GetWindowRect(&rcV);
        const int hb = c.bHorz ? rcH.Height() : 0, vb = c.bVert ? rcV.Width() : 0;
        if (hContent == nullptr)
        {
            EXPECT_TRUE(RectIn(container.m_wndCornerLabel.m_hWnd, container).IsRectEmpty());
            continue;
        }
        // A content smaller than the visible area is stretched to it.
        const CRect rcContent = RectIn(hContent, container);
        EXPECT_EQ(CPoint(0, 0), rcContent.TopLeft());
        EXPECT_EQ(c.sizeContent.cx, rcContent.Width());
        EXPECT_EQ(std::max<int>(c.sizeContent.cy, 300 - hb), rcContent.Height());
        if (!c.bVert)
        {
            EXPECT_EQ(300 - hb, rcContent.Height()); // 300 x (300 - bar height)
            EXPECT_FALSE(container.m_wndCornerLabel.IsWindowVisible());
            continue;
        }
        // The corner label covers the box between the bars.
        CRect rcCorner(rcV.left, rcH.top, rcV.right, rcH.bottom);
        container.ScreenToClient(&rcCorner);
        EXPECT_TRUE(container.m_wndCornerLabel.IsWindowVisible());
        EXPECT_EQ(rcCorner, RectIn(container.m_wndCornerLabel.m_hWnd, container));
        // Scrolled to the end, the content's far corner meets the bars'
        // inner edges.
        container.ScrollByOffset(10000, 10000, true);
        const CRect rcEnd = RectIn(hContent, container);
        EXPECT_EQ(200 - vb, rcEnd.right);
        EXPECT_EQ(300 - hb, rcEnd.bottom);
        // Nothing left to scroll: the answer says so.
        EXPECT_FALSE(container.ScrollByOffset(0, 50, true));
        EXPECT_TRUE(container.ScrollByOffset(0, -50, true));
    }
}

TEST_F(ScrollContainerTest, ContentWindowIsTheFirstOtherChildAndBarsNeedTheirWindows)
{
    CExtScrollContainerWnd unborn;
    EXPECT_EQ(nullptr, unborn.GetScrollBarCtrl(0));
    EXPECT_EQ(nullptr, unborn.GetScrollBarCtrl(1));
    EXPECT_EQ(nullptr, unborn.GetContentWindow());

    CExtScrollContainerWnd& container = MakeContainer(&m_parent, CRect(10, 10, 210, 210));
    EXPECT_EQ(&container.m_wndScrollBarH, container.GetScrollBarCtrl(0));
    EXPECT_EQ(&container.m_wndScrollBarV, container.GetScrollBarCtrl(1));
    EXPECT_EQ(&container.m_wndScrollBarV, container.GetScrollBarCtrl(7));
    EXPECT_FALSE(container.Create(&m_parent, CRect(0, 0, 10, 10), 11));
    // Children made after the bars and the label: the first in z-order wins.
    const HWND hFirst = MakeContent(container, 50, 50);
    MakeContent(container, 60, 60);
    ASSERT_NE(nullptr, container.GetContentWindow());
    EXPECT_EQ(hFirst, container.GetContentWindow()->m_hWnd);
}

TEST_F(ScrollContainerTest, FocusGoesToTheContentOnlyWithContentFocus)
{
    for (bool bContentFocus : {true, false})
    {
        SCOPED_TRACE(bContentFocus ? "content focus" : "no content focus");
        CExtScrollContainerWnd& container = MakeContainer(&m_parent, CRect(10, 10, 210, 210));
        if (!bContentFocus)
            container.m_nContainerFlags &= static_cast<BYTE>(~CExtScrollContainerWnd::ContentFocus);
        const HWND hEdit = MakeContent(container, 300, 300, "EDIT");
        Layout(container);
        ::SetFocus(m_window.hwnd());
        container.SetFocus();
        EXPECT_EQ(bContentFocus ? hEdit : container.m_hWnd, ::GetFocus());
    }
}

TEST_F(ScrollContainerTest, WheelAtTheEndOfANestedContainerScrollsTheOuterOne)
{
    CExtScrollContainerWnd& outer = MakeContainer(&m_parent, CRect(10, 10, 210, 210));
    CExtScrollContainerWnd& inner = MakeContainer(&outer, CRect(0, 0, 200, 400));
    inner.m_nContainerFlags &= static_cast<BYTE>(~CExtScrollContainerWnd::ContentFocus);
    MakeContent(inner, 150, 800);
    Layout(inner);
    Layout(outer);
    ASSERT_TRUE(outer.m_wndScrollBarV.IsWindowVisible());
    ASSERT_TRUE(inner.m_wndScrollBarV.IsWindowVisible());
    CRect rcInner;
    inner.GetWindowRect(&rcInner);
    const CPoint pt = rcInner.CenterPoint();
    const auto notch = [&] { inner.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(pt.x, pt.y)); };
    // Inside its range the inner container takes the notch.
    notch();
    EXPECT_GT(inner.m_wndScrollBarV.GetScrollPos(), 0);
    EXPECT_EQ(0, outer.m_wndScrollBarV.GetScrollPos());
    // At its end the notch goes on to the outer one.
    inner.ScrollByOffset(0, 100000, true);
    const int nInnerEnd = inner.m_wndScrollBarV.GetScrollPos();
    notch();
    EXPECT_EQ(nInnerEnd, inner.m_wndScrollBarV.GetScrollPos());
    EXPECT_GT(outer.m_wndScrollBarV.GetScrollPos(), 0);
}

} // namespace
