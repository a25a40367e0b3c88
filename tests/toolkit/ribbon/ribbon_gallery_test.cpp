// Ribbon galleries: the gallery window (style, margins, no activation,
// groups that never collapse, measuring), the in-place bar (parts, part
// states, held arrow and run-on to an aligned row), the gallery button on a
// ribbon page (inline size, key tip, no inline window for small sizes, the
// notifications reaching the page) and the popup opened over the inline
// gallery.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/menu/popup_test_support.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_button_gallery.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_gallery_popup.h"
#include "toolkit/ribbon/ribbon_gallery_wnd.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ribbon_gallery_test {

// Writes the window's picture under the build folder's screenshots.
void SaveScreenshot(HWND hWnd, const char* pszName)
{
#ifdef LEILAO_RIBBON_SCREENSHOT_DIR
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PixelCapture shot;
    // A fatal assertion leaves this function alone, so a failed capture marks the test as failed
    // but the calling test goes on.
    ASSERT_TRUE(shot.CaptureWindow(hWnd, false));
    // CreateDirectory makes one level at a time, so the path up to the last slash goes first:
    // "out/shots" creates "out" and then "out/shots". Both results are ignored, because the call
    // also fails when the directory is already there.
    const std::string sDir = LEILAO_RIBBON_SCREENSHOT_DIR;
    ::CreateDirectoryA(sDir.substr(0, sDir.rfind('/')).c_str(), nullptr);
    ::CreateDirectoryA(sDir.c_str(), nullptr);
    EXPECT_TRUE(shot.SavePng(sDir + "/" + pszName));
#else
    (void)hWnd;
    (void)pszName;
#endif
}

using GItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;
using Bar = CExtRibbonGalleryInplaceScrollBar;

// A gallery hosted in a shown top-level window; inline galleries get their
// in-place bar.
class GalleryFixture : public ::testing::Test
{
protected:
    // The flag goes in before Create, so the window is an inline gallery from its first message
    // on. Nothing here takes the flag out again: a test that needs both kinds in one fixture has
    // to make the plain gallery first.
    void CreateGallery(int cx, int cy, bool bInline)
    {
        // Gives the raw test window a CWnd, which Create needs as the parent. The CWnd must be
        // detached again before it is destroyed or attached a second time.
        ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd()));
        m_window.ShowAndPaint();
        if (bInline)
            m_gallery.m_nGalleryFlags |= CExtRibbonGalleryWnd::GALLERY_INPLACE;
        ASSERT_TRUE(m_gallery.Create(&m_parent, CRect(10, 10, 10 + cx, 10 + cy), 100,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CExtRibbonGalleryWnd::kGalleryStyle));
    }
    // The child goes before its parent is detached, and the last pump delivers what the
    // destruction left in the queue. IsWindow turns down a null handle, so a test that failed
    // before Create passes through here too.
    void TearDown() override
    {
        if (::IsWindow(m_gallery.GetSafeHwnd()))
            m_gallery.DestroyWindow();
        if (m_parent.GetSafeHwnd() != nullptr)
            m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    // Groups of list items; every item is one row.
    void Fill(int nGroups, int nItems)
    {
        // A null parent puts the group under the root, where the tests find it as the root's first
        // child, and an index of -1 appends. Fill(2, 3) gives two captions and six items, laid out
        // by the one update after the loops.
        for (int g = 0; g < nGroups; ++g)
        {
            GItem* pGroup = m_gallery.ItemInsert(nullptr, "Grupo", nullptr, -1, false);
            for (int i = 0; i < nItems; ++i)
                m_gallery.ItemInsert(pGroup, "Item", nullptr, -1, false);
        }
        m_gallery.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND, false);
        m_gallery.UpdateToolBoxWnd(true, false);
        test_support::PumpPending();
    }
    // Icon groups of coloured squares (a row of eight wraps at 200 pixels),
    // list groups and a hidden item among them.
    void FillMixed()
    {
        const COLORREF colours[3] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200)};
        for (int i = 0; i < 3; ++i)
        {
            CBitmap bitmap;
            CClientDC dcScreen(nullptr);
            // The bitmap is made compatible with the screen, not with the memory context: a fresh
            // memory context holds a monochrome bitmap, and one made from it would lose the
            // colours.
            bitmap.CreateCompatibleBitmap(&dcScreen, 16, 16);
            CDC dc;
            dc.CreateCompatibleDC(&dcScreen);
            CBitmap* pOld = dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, 16, 16, colours[i]);
            // The bitmap has to leave the context before its handle is passed on. Detach then
            // takes the handle from the CBitmap, whose destructor would otherwise delete it at the
            // end of this turn.
            dc.SelectObject(pOld);
            m_icons[i].AssignFromHBITMAP(static_cast<HBITMAP>(bitmap.Detach()));
        }
        for (int g = 0; g < 4; ++g)
        {
            GItem* pGroup = m_gallery.ItemInsert(nullptr, "Grupo", nullptr, -1, false);
            // ModifyState takes the bits to set first and the bits to clear second. Groups start
            // as lists, as in Fill; clearing the list state makes icon groups of 0, 1 and 3, and
            // group 2 stays a list.
            if (g != 2)
                pGroup->ModifyState(0, CExtToolBoxWnd::ITEM_LIST);
            // Neighbouring items differ in colour and each group starts one colour later than the
            // last: group 1 runs 1, 2, 0, 1. An item painted one place off therefore changes
            // pixels. Ten items overflow a row of eight, so an icon group has a second row.
            for (int i = 0; i < 10; ++i)
                m_gallery.ItemInsert(pGroup, "Lote", &m_icons[(g + i) % 3], -1, false);
            // Hides the second item of group 1, in the middle of a row, so the layout has to close
            // the gap.
            if (g == 1)
                pGroup->m_pFirstChild->m_pNext->ModifyState(0, CExtToolBoxWnd::ITEM_VISIBLE);
        }
        m_gallery.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND, false);
        m_gallery.UpdateToolBoxWnd(true, false);
        m_gallery.UpdateWindow();
        test_support::PumpPending();
    }
    // Some caption or item starts at the gallery's top.
    bool IsRowAtTop()
    {
        // Item rectangles follow the scroll position, so a top of exactly 0 means a row is
        // aligned; a row scrolled one pixel too far stands at -1 and does not count.
        for (GItem* pGroup = m_gallery.ItemGetRoot()->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
        {
            if (m_gallery.ItemGetRect(pGroup).top == 0)
                return true;
            for (GItem* pItem = pGroup->m_pFirstChild; pItem != nullptr; pItem = pItem->m_pNext)
                if (m_gallery.ItemGetRect(pItem).top == 0)
                    return true;
        }
        return false;
    }

    // Members are destroyed in reverse order, so the window declared first outlives the CWnd and
    // the gallery that were attached to it or placed in it.
    test_support::TestWindow m_window{400, 300};
    CWnd m_parent;
    CExtRibbonGalleryWnd m_gallery;
    CExtCmdIcon m_icons[3];
};

// ---- the gallery window -------------------------------------------------------------------

TEST_F(GalleryFixture, WindowTakesTheGalleryLookAndNeverActivatesOrCollapses)
{
    CreateGallery(200, 120, false);
    Fill(2, 3);
    // Both styles are pinned as numbers, so a change to any bit shows up here. The two differ in
    // the single bit 0x0002.
    EXPECT_EQ(0xC287u, m_gallery.GetToolBoxWndStyle());
    EXPECT_EQ(0xC285u, CExtRibbonGalleryWnd::kGalleryStyleNoItemTips);
    EXPECT_EQ(CSize(3, 3), m_gallery.GetIconItemMargins());
    // The message is sent straight to the gallery, with the top-level window in wParam and the hit
    // code and mouse message in lParam, as Windows does. MA_NOACTIVATE refuses the activation but
    // still lets the click through.
    EXPECT_EQ(MA_NOACTIVATE, m_gallery.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_window.hwnd()),
                                                   MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));

    GItem* pGroup = m_gallery.ItemGetRoot()->m_pFirstChild;
    // Both ways of collapsing are tried, on one group and on the whole gallery. Since the groups
    // start expanded, a toggle that worked would collapse them just as the plain collapse would.
    for (int nAction : {CExtToolBoxWnd::EXPAND_COLLAPSE, CExtToolBoxWnd::EXPAND_TOGGLE})
    {
        m_gallery.ItemExpand(pGroup, nAction);
        EXPECT_TRUE(m_gallery.ItemIsExpanded(pGroup)) << nAction;
        m_gallery.ItemExpandAll(nAction);
        for (GItem* p = m_gallery.ItemGetRoot()->m_pFirstChild; p != nullptr; p = p->m_pNext)
            EXPECT_TRUE(m_gallery.ItemIsExpanded(p)) << nAction;
    }
    // A click on an item of a gallery standing in a window of its own takes
    // the focus (one in a popup menu does not: GalleryNotificationsReachThePage).
    ::SetFocus(m_window.hwnd());
    ::SetForegroundWindow(m_window.hwnd());
    // The focus was put on the parent first, so finding it on the gallery afterwards shows that
    // the click moved it.
    CPoint pt = m_gallery.ItemGetRect(pGroup->m_pFirstChild).CenterPoint();
    m_gallery.ClientToScreen(&pt);
    test_support::MouseMoveTo(pt);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_EQ(m_gallery.m_hWnd, ::GetFocus());
    // A theme that declines leaves the tool box's measure, at least 22 high
    // (an empty list item of a tool box is 18 high).
    CClientDC dc(&m_gallery);
    GItem* pEmpty = m_gallery.ItemInsert(pGroup, "", nullptr, -1, false);
    const CSize size = m_gallery.ItemMeasure(pEmpty, dc);
    // The qualified call skips the gallery's override and gives the tool box's own measure. The
    // width must come through unchanged, while the height of the empty item is raised from the
    // tool box's 18 to the gallery's minimum.
    EXPECT_EQ(m_gallery.CExtToolBoxWnd::ItemMeasure(pEmpty, dc).cx, size.cx);
    EXPECT_EQ(CExtRibbonGalleryWnd::kMinItemHeight, size.cy);
}

// Twelve items of at least 22 pixels need 264 or more in a window 60 high, so the gallery must
// scroll. The test checks that the bar it scrolls with is the in-place one.
TEST_F(GalleryFixture, InlineGalleryScrollsWithItsInplaceBar)
{
    CreateGallery(200, 60, true);
    Fill(3, 4);
    Bar& bar = m_gallery.GetInplaceScrollBarWnd();
    ASSERT_NE(nullptr, bar.GetSafeHwnd());
    // MFC's scroll functions on a window ask GetScrollBarCtrl first and use the control it
    // returns. Returning the in-place bar is what sends position and range there instead of to a
    // standard window scroll bar.
    EXPECT_EQ(&bar, m_gallery.GetScrollBarCtrl(SB_VERT));
    EXPECT_EQ(&bar, m_gallery.GetInplaceScrollBar());
    CRect rcBar;
    bar.GetWindowRect(&rcBar);
    EXPECT_EQ(g_PaintManager->UiScale(Bar::BAR_WIDTH, 0), rcBar.Width());
}

// Scrolling moves the laid-out items instead of laying them out again: at
// every position the items' rectangles and the painted pixels are those of
// a full layout at the same position, whether the window scrolls by an
// offset (the popup's way) or its in-place bar moves it (the held arrow's
// way: the bar's position, then the end of the scroll).
TEST_F(GalleryFixture, ScrolledItemsStandWhereAFullLayoutPutsThem)
{
    // The plain gallery comes first because CreateGallery adds the inline flag and nothing removes
    // it.
    for (bool bInline : {false, true})
    {
        SCOPED_TRACE(bInline ? "in-place bar" : "offset");
        // On the second turn the first gallery is taken down by hand: m_parent can be attached
        // again only after it has let go of the window, which itself stays open for both turns.
        if (::IsWindow(m_gallery.GetSafeHwnd()))
        {
            m_gallery.DestroyWindow();
            m_parent.UnsubclassWindow();
        }
        CreateGallery(200, 90, bInline);
        FillMixed();
        Bar& bar = m_gallery.GetInplaceScrollBarWnd();

        // Painting is finished before anything is read, so rectangles and pixels belong to the
        // same position. The rectangles are collected in tree order, captions before their items
        // and the hidden item included, which lets two lists be compared entry by entry. The
        // assertion inside returns from the lambda alone.
        auto capture = [&](std::vector<CRect>& rects, test_support::PixelCapture& shot) {
            m_gallery.UpdateWindow();
            test_support::PumpPending();
            rects.clear();
            for (GItem* pGroup = m_gallery.ItemGetRoot()->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
            {
                rects.push_back(m_gallery.ItemGetRect(pGroup));
                for (GItem* p = pGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
                    rects.push_back(m_gallery.ItemGetRect(p));
            }
            ASSERT_TRUE(shot.CaptureWindow(m_gallery.GetSafeHwnd()));
        };
        const int nLimit = m_gallery.GetScrollBarLimit(SB_VERT);
        ASSERT_GT(nLimit, 100);
        int nChecked = 0;
        // Steps of 7 cut rows at changing heights, and the end is always reached. With a limit of
        // 150 the last values are 147 and 154, and 154 is clamped to 150; with a limit of 154 the
        // loop ends on 154 itself. The limit of more than 100 gives at least 15 positions.
        for (int nPos = 7; nPos < nLimit + 7; nPos += 7)
        {
            if (bInline)
            {
                bar.SetPositionAndRefresh(std::min(nPos, nLimit), true);
                // A scroll bar control puts its own handle in lParam; a null there would speak for
                // the window's standard bar.
                m_gallery.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar.m_hWnd));
                m_gallery.RecalcLayout(false, 0);
            }
            else
                ASSERT_TRUE(m_gallery.ScrollByOffset(0, 7, true));
            ASSERT_EQ(std::min(nPos, nLimit), m_gallery.GetScrollBarPos(SB_VERT, false));
            std::vector<CRect> moved, laidOut;
            test_support::PixelCapture shotMoved, shotLaidOut;
            capture(moved, shotMoved);
            // The scrolled state has been captured by now, so the full layout may replace it. It
            // runs at the same position, and a difference can only come from the way the items got
            // there.
            m_gallery.UpdateToolBoxWnd(true, false);
            capture(laidOut, shotLaidOut);
            ASSERT_EQ(laidOut, moved) << nPos;
            // Counting the differing pixels gives one failure with a number for each position,
            // instead of one for each pixel.
            int nDiffering = 0;
            for (int y = 0; y < shotMoved.Height(); ++y)
                for (int x = 0; x < shotMoved.Width(); ++x)
                    nDiffering += shotMoved.GetPixel(x, y) != shotLaidOut.GetPixel(x, y) ? 1 : 0;
            EXPECT_EQ(0, nDiffering) << nPos;
            ++nChecked;
        }
        EXPECT_GT(nChecked, 10);
        if (!bInline)
        {
            // The loop ended at the limit, so a further step has nowhere to go and must report
            // that it did not scroll.
            EXPECT_FALSE(m_gallery.ScrollByOffset(0, 7, true));
        }
    }
}

// The window paints and hit-tests its items where ItemGetRect puts them: its
// picture is the background and every visible item painted into its own
// rectangle, and a point hits the first item whose rectangle holds it.
TEST_F(GalleryFixture, PaintingAndHitTestingFollowTheItemRectangles)
{
    CreateGallery(200, 90, false);
    FillMixed();
    CRect rcClient;
    m_gallery.GetClientRectNoBars(rcClient);
    // Visible items in tree order, each caption before its items. The same order serves for
    // painting the reference and for choosing the expected hit, where the earlier entry wins.
    // Hidden items are left out, as they must be neither painted nor hit.
    std::vector<GItem*> items;
    for (GItem* pGroup = m_gallery.ItemGetRoot()->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
    {
        items.push_back(pGroup);
        for (GItem* p = pGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
            if (p->IsVisible())
                items.push_back(p);
    }
    const int nLimit = m_gallery.GetScrollBarLimit(SB_VERT);
    ASSERT_GT(nLimit, 100);
    for (int nPos : {0, 37, 161, nLimit})
    {
        SCOPED_TRACE(nPos);
        // ScrollByOffset takes a distance, so the current position is subtracted: going from 37 to
        // 161 scrolls by 124. The first turn scrolls by 0, which is why the position is asserted
        // afterwards and not the return value.
        m_gallery.ScrollByOffset(0, nPos - m_gallery.GetScrollBarPos(SB_VERT, false), true);
        ASSERT_EQ(nPos, m_gallery.GetScrollBarPos(SB_VERT, false));
        m_gallery.UpdateWindow();
        test_support::PumpPending();
        test_support::PixelCapture shot;
        ASSERT_TRUE(shot.CaptureWindow(m_gallery.GetSafeHwnd()));

        CClientDC dcScreen(nullptr);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(&dcScreen));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dcScreen, rcClient.Width(), rcClient.Height()));
        CBitmap* pOld = dc.SelectObject(&bitmap);
        // The reference is built by hand: the background first, since it covers the whole bitmap,
        // then the items on top. Items scrolled out of view are painted as well, and whatever
        // falls outside the bitmap is cut off.
        m_gallery.PaintToolBoxBackground(dc, rcClient);
        for (GItem* p : items)
            m_gallery.ItemPaint(p, m_gallery.ItemGetRect(p), dc);
        test_support::PixelCapture reference;
        ASSERT_TRUE(reference.CaptureDevice(dc.GetSafeHdc(), rcClient));
        // The picture has been read, so the bitmap can leave the context. It must, because it was
        // declared after the context and is destroyed before it, and GDI does not delete a bitmap
        // that is still selected.
        dc.SelectObject(pOld);
        int nDiffering = 0;
        for (int y = 0; y < rcClient.Height(); ++y)
            for (int x = 0; x < rcClient.Width(); ++x)
                nDiffering += shot.GetPixel(x, y) != reference.GetPixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, nDiffering);

        std::vector<CRect> rects;
        for (GItem* p : items)
            rects.push_back(m_gallery.ItemGetRect(p));
        // A grid of every third row and seventh column keeps the number of hit tests low. Points
        // over no item count too: there the expected answer is null.
        for (int y = 0; y < rcClient.Height(); y += 3)
            for (int x = 0; x < rcClient.Width(); x += 7)
            {
                GItem* pExpected = nullptr;
                for (size_t i = 0; i < items.size() && pExpected == nullptr; ++i)
                    if (rects[i].PtInRect(CPoint(x, y)))
                        pExpected = items[i];
                // Fatal on purpose, so a wrong layout stops at the first bad point and does not
                // report hundreds.
                ASSERT_EQ(pExpected, m_gallery.ItemHitTest(x, y)) << x << "," << y;
            }
    }
}

// However the content came to be laid out, the bar's range is the content's
// height: scrolled as far as it goes, the last item ends at the bottom.
TEST_F(GalleryFixture, ContentScrollsToItsLastItemHoweverItWasLaidOut)
{
    const struct
    {
        const char* what;
        bool bHiddenWhileFilled; // filled while hidden, laid out by its first paint
        int nItemsAddedShown;    // items added one by one to a shown gallery
    } cases[] = {
        {"laid out by the first paint after a hidden fill", true, 0},
        {"items added to a shown gallery", false, 15},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (::IsWindow(m_gallery.GetSafeHwnd()))
        {
            // The tree is emptied before the refill, because the last group is looked up below as
            // the root's second child.
            m_gallery.ItemRemoveAll(false);
            m_gallery.DestroyWindow();
            m_parent.UnsubclassWindow();
        }
        CreateGallery(200, 120, false);
        // CreateGallery has already shown the window, so it is hidden here, before the fill. The
        // gallery then gets its items without being painted, and ShowAndPaint below brings the
        // first paint.
        if (c.bHiddenWhileFilled)
            ::ShowWindow(m_window.hwnd(), SW_HIDE);
        Fill(2, 20);
        GItem* pLastGroup = m_gallery.ItemGetRoot()->m_pFirstChild->m_pNext;
        GItem* pLast = pLastGroup->m_pFirstChild;
        while (pLast->m_pNext != nullptr)
            pLast = pLast->m_pNext;
        // Unlike in Fill, the last argument is true for these insertions. The new item goes to the
        // end of the last group, so it becomes the one that has to end at the bottom; after 15
        // turns the group holds 35 items.
        for (int i = 0; i < c.nItemsAddedShown; ++i)
            pLast = m_gallery.ItemInsert(pLastGroup, "Novo", nullptr, -1, true);
        if (c.bHiddenWhileFilled)
            m_window.ShowAndPaint();
        m_gallery.UpdateWindow();
        test_support::PumpPending();

        // Far more than the content's height, so the scroll must be clamped to the end of the
        // range.
        m_gallery.ScrollByOffset(0, 100000, true);
        m_gallery.UpdateWindow();
        CRect rcClient;
        m_gallery.GetClientRectNoBars(rcClient);
        // At the end, what is scrolled away is the content less what is visible: a content of 900
        // in a view of 120 stops at 780. A range left over from an earlier layout would give
        // another number.
        EXPECT_EQ(m_gallery.GetTotalSize().cy - rcClient.Height(), m_gallery.GetScrollBarPos(SB_VERT, false));
        const CRect rcLast = m_gallery.ItemGetRect(pLast);
        EXPECT_LE(rcLast.bottom, rcClient.bottom);
        // The last item may end up to two pixels above the bottom edge, but not below it.
        EXPECT_GE(rcLast.bottom, rcClient.bottom - 2);
    }
}

// ---- the in-place bar -------------------------------------------------------------------------

TEST_F(GalleryFixture, BarCutsItsHeightIntoThreeParts)
{
    CreateGallery(200, 60, true);
    Bar& bar = m_gallery.GetInplaceScrollBarWnd();
    struct Case
    {
        int nHeight;
        int arrTops[3];
        int nLastBottom;
    };
    // The part height is the bar's height divided by three and rounded down, and the last part
    // takes the remainder. A height of 61 gives 20, so the tops are 0, 20 and 40 and the last part
    // is 21 high. A height of 7 gives 2, with tops 0, 2 and 4 and a last part of 3.
    const Case cases[] = {{60, {0, 20, 40}, 60}, {61, {0, 20, 40}, 61}, {7, {0, 2, 4}, 7}};
    for (const Case& c : cases)
    {
        bar.SetWindowPos(nullptr, 0, 0, 15, c.nHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        for (int nPart = 0; nPart < 3; ++nPart)
            EXPECT_EQ(c.arrTops[nPart], bar.GetPartRect(nPart).top) << c.nHeight << " part " << nPart;
        EXPECT_EQ(c.nLastBottom, bar.GetPartRect(Bar::PART_OPEN_POPUP).bottom) << c.nHeight;
        // The last pixel row still belongs to the popup part, which shows that no strip is left
        // dead under the parts when the height does not divide by three.
        EXPECT_EQ(Bar::PART_OPEN_POPUP, bar.HitTestPart(5, c.nHeight - 1)) << c.nHeight;
        EXPECT_EQ(Bar::PART_NOWHERE, bar.HitTestPart(5, c.nHeight + 1)) << c.nHeight;
    }
    // The parts are numbered 0 to 2; the first index past them gets an empty rectangle.
    EXPECT_TRUE(bar.GetPartRect(3).IsRectEmpty());
}

// The part states follow from the scroll position, so the bar is given a range by hand and the
// gallery stays empty. The positions tried lie on both sides of each border.
TEST_F(GalleryFixture, ArrowPartsAreDisabledAtTheEnds)
{
    CreateGallery(200, 60, true);
    Bar& bar = m_gallery.GetInplaceScrollBarWnd();
    EXPECT_EQ(0x363u, static_cast<UINT>(Bar::MSG_REFRESH_PARTS));
    // A range of 0 to 99 with a page of 20, starting at 0. The down part's border is then 99 - 20
    // - 0 - 1 = 78, and the up part's is the minimum, 0.
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0};
    bar.SetScrollInfo(&si, FALSE);
    struct Case
    {
        int nPos;
        int nUp;
        int nDown;
    };
    // The down part is disabled from max - page - min - 1 = 78 on.
    const Case cases[] = {{0, Bar::STATE_DISABLED, Bar::STATE_NORMAL},
                          {1, Bar::STATE_NORMAL, Bar::STATE_NORMAL},
                          {77, Bar::STATE_NORMAL, Bar::STATE_NORMAL},
                          {78, Bar::STATE_NORMAL, Bar::STATE_DISABLED},
                          {79, Bar::STATE_NORMAL, Bar::STATE_DISABLED}};
    for (const Case& c : cases)
    {
        // The bar's own message recomputes the states.
        bar.SetScrollPos(c.nPos, FALSE);
        bar.SendMessage(Bar::MSG_REFRESH_PARTS);
        EXPECT_EQ(c.nUp, bar.GetPartState(Bar::PART_LINE_UP)) << c.nPos;
        EXPECT_EQ(c.nDown, bar.GetPartState(Bar::PART_LINE_DOWN)) << c.nPos;
        EXPECT_EQ(Bar::STATE_NORMAL, bar.GetPartState(Bar::PART_OPEN_POPUP)) << c.nPos;
    }
    // Position 10 lies between the borders, where an enabled bar has both arrows in the normal
    // state. Finding them disabled therefore comes from the window being disabled.
    bar.EnableWindow(FALSE);
    bar.SetScrollPos(10, FALSE);
    bar.UpdatePartStates(true, true);
    EXPECT_EQ(Bar::STATE_DISABLED, bar.GetPartState(Bar::PART_LINE_UP));
    EXPECT_EQ(Bar::STATE_DISABLED, bar.GetPartState(Bar::PART_LINE_DOWN));
}

// Drops the real ticks of the in-place bar's part timers: the tests give
// their own, so that each tick is counted.
class BarTickFilter
{
public:
    // A hook procedure receives no user data, so the bar's handle sits in a static, set before the
    // hook can run. That allows one filter at a time. The hook is limited to the current thread,
    // so it needs no module handle.
    explicit BarTickFilter(HWND hWndBar)
    {
        Bar() = hWndBar;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &Proc, nullptr, ::GetCurrentThreadId());
    }
    // The hook goes first, so the procedure no longer runs when the handle is cleared.
    ~BarTickFilter()
    {
        if (m_hHook != nullptr)
            ::UnhookWindowsHookEx(m_hHook);
        Bar() = nullptr;
    }
    // A copy would hold the same hook handle and remove the hook a second time.
    BarTickFilter(const BarTickFilter&) = delete;
    BarTickFilter& operator=(const BarTickFilter&) = delete;
    bool IsHooked() const { return m_hHook != nullptr; }

private:
    static HWND& Bar()
    {
        static HWND s_hWnd = nullptr;
        return s_hWnd;
    }
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        auto* pMsg = reinterpret_cast<MSG*>(lParam);
        // The hook sees messages taken from the queue and may change them: a timer message turned
        // into WM_NULL reaches the bar as nothing. Messages sent with SendMessage do not pass
        // through this hook, which is how the tests' own ticks still arrive. The three identifiers
        // from TIMER_FIRST on stand for the three parts; other timers are left alone.
        if (nCode == HC_ACTION && pMsg != nullptr && pMsg->hwnd == Bar() && pMsg->message == WM_TIMER &&
            pMsg->wParam >= CExtRibbonGalleryInplaceScrollBar::TIMER_FIRST &&
            pMsg->wParam < CExtRibbonGalleryInplaceScrollBar::TIMER_FIRST + 3)
            pMsg->message = WM_NULL;
        // The first argument is ignored by Windows, so null is enough here. The message has to go
        // on to the other hooks even when it was blanked.
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    HHOOK m_hHook = nullptr;
};

// Follows the down part through a whole press: hover, press, ticks, leaving and returning,
// release, run-on and cancel. With the real timer messages dropped, each scroll position is the
// result of a known number of ticks.
TEST_F(GalleryFixture, HeldDownPartScrollsFivePixelsATickAndRunsOnToARow)
{
    CreateGallery(200, 60, true);
    Fill(4, 5);
    Bar& bar = m_gallery.GetInplaceScrollBarWnd();
    ASSERT_TRUE(bar.IsWindowVisible());
    ASSERT_EQ(0, bar.GetScrollPos());
    BarTickFilter filter(bar.m_hWnd);
    ASSERT_TRUE(filter.IsHooked());
    // The part's number is added to TIMER_FIRST to name its timer, so this is what the bar would
    // get from the running timer of the down part.
    auto tick = [&bar] { bar.SendMessage(WM_TIMER, Bar::TIMER_FIRST + Bar::PART_LINE_DOWN, 0); };
    CPoint ptScreen = bar.GetPartRect(Bar::PART_LINE_DOWN).CenterPoint();
    bar.ClientToScreen(&ptScreen);
    // Over the part: hot, the mouse captured.
    test_support::MouseMoveTo(ptScreen);
    // Real mouse input reaches the bar through the message queue some time after it is made, so
    // the test waits for the state and does not read it at once.
    ASSERT_TRUE(test_support::PumpUntil([&] { return bar.GetPartState(Bar::PART_LINE_DOWN) == Bar::STATE_HOT; }, 5000));
    EXPECT_EQ(bar.m_hWnd, ::GetCapture());
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(
        test_support::PumpUntil([&] { return bar.GetPartState(Bar::PART_LINE_DOWN) == Bar::STATE_PRESSED; }, 5000));
    EXPECT_EQ(bar.m_hWnd, ::GetCapture());
    // The press itself scrolls nothing; the ticks do, 5 pixels each, giving 5, 10 and 15.
    EXPECT_EQ(0, bar.GetScrollPos());
    for (int nTick = 1; nTick <= 3; ++nTick)
    {
        tick();
        EXPECT_EQ(5 * nTick, bar.GetScrollPos()) << nTick;
    }
    // Off the part the held button scrolls nothing; back on it, it goes on.
    test_support::MouseMoveTo(ptScreen - CSize(200, 0));
    test_support::Settle();
    tick();
    EXPECT_EQ(15, bar.GetScrollPos());
    test_support::MouseMoveTo(ptScreen);
    test_support::Settle();
    tick();
    EXPECT_EQ(20, bar.GetScrollPos());
    // Makes sure that 20 is between two rows. If a row already stood at the top, the run-on
    // checked next would prove less.
    ASSERT_FALSE(IsRowAtTop());

    // Released, it runs on, at most 5 pixels a tick, to a row at the top.
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(
        test_support::PumpUntil([&] { return bar.GetPartState(Bar::PART_LINE_DOWN) != Bar::STATE_PRESSED; }, 5000));
    // A start of -1 lets the first turn run, as no position equals it. The loop ends when a tick
    // no longer moves the bar; twenty ticks bound it should the run-on not stop. The last step may
    // be shorter than 5: from 20 to a row at 28 it would be 5 and then 3.
    int nLast = -1;
    for (int nTick = 0; nTick < 20 && nLast != bar.GetScrollPos(); ++nTick)
    {
        nLast = bar.GetScrollPos();
        tick();
        EXPECT_LE(bar.GetScrollPos() - nLast, 5);
    }
    EXPECT_GT(bar.GetScrollPos(), 20);
    EXPECT_TRUE(IsRowAtTop()) << bar.GetScrollPos();

    // Hot again under the moving cursor; a cancel leaves no hot part and no
    // capture.
    test_support::MouseMoveTo(ptScreen + CSize(1, 1));
    ASSERT_TRUE(test_support::PumpUntil([&] { return bar.GetPartState(Bar::PART_LINE_DOWN) == Bar::STATE_HOT; }, 5000));
    bar.SendMessage(WM_CANCELMODE);
    EXPECT_NE(Bar::STATE_HOT, bar.GetPartState(Bar::PART_LINE_DOWN));
    EXPECT_NE(bar.m_hWnd, ::GetCapture());
}

// A short click on an arrow part at a row still moves the gallery on, to the
// next row.
TEST_F(GalleryFixture, ShortClickOnAnArrowRunsOnToTheNextRow)
{
    // The start is already aligned, the case in which a run-on that first looked for a row at the
    // top would stop at once without moving.
    CreateGallery(200, 60, true);
    Fill(4, 5);
    Bar& bar = m_gallery.GetInplaceScrollBarWnd();
    ASSERT_EQ(0, bar.GetScrollPos());
    ASSERT_TRUE(IsRowAtTop());
    BarTickFilter filter(bar.m_hWnd);
    ASSERT_TRUE(filter.IsHooked());
    CPoint ptScreen = bar.GetPartRect(Bar::PART_LINE_DOWN).CenterPoint();
    bar.ClientToScreen(&ptScreen);
    test_support::MouseMoveTo(ptScreen);
    // No tick is given between press and release, and the filter drops the real ones, so the bar
    // is still at 0 when the ticks below begin.
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    ASSERT_NE(Bar::STATE_PRESSED, bar.GetPartState(Bar::PART_LINE_DOWN));
    std::vector<int> positions;
    // Each turn notes the position before its tick; the loop ends when the position stands where
    // the last turn noted it. The test for an empty list comes first, because back() needs an
    // element.
    for (int nTick = 0; nTick < 20 && (positions.empty() || positions.back() != bar.GetScrollPos()); ++nTick)
    {
        positions.push_back(bar.GetScrollPos());
        bar.SendMessage(WM_TIMER, Bar::TIMER_FIRST + Bar::PART_LINE_DOWN, 0);
    }
    EXPECT_GT(bar.GetScrollPos(), 0);
    EXPECT_TRUE(IsRowAtTop()) << bar.GetScrollPos();
    // The first row below the top: the caption's height and its gap.
    const CRect rcCaption = m_gallery.ItemGetRect(m_gallery.ItemGetRoot()->m_pFirstChild);
    // A caption 20 pixels high would put the stop at 21. Scrolling moves the caption's rectangle
    // without changing its height, so it can be read after the run-on.
    EXPECT_EQ(rcCaption.Height() + 1, bar.GetScrollPos());
}

// ---- the gallery button on a page ------------------------------------------------------------

// A page that records its gallery hooks and fills every gallery with two
// groups of three items.
class CRecordingPage : public CExtRibbonBar
{
public:
    struct Call
    {
        char chHook;
        CExtRibbonGalleryWnd* pGallery;
        CExtRibbonGalleryPopupMenuWnd* pPopup;
        CExtRibbonButtonGallery* pButton;
    };
    std::vector<Call> m_calls;
    void OnRibbonGalleryInitContent(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                    CExtRibbonButtonGallery* pButton) override
    {
        // Recorded before the fill, so this entry stands ahead of anything the insertions might
        // add.
        m_calls.push_back({'C', &wnd, pPopup, pButton});
        for (int g = 0; g < 2; ++g)
        {
            GItem* pGroup = wnd.ItemInsert(nullptr, "Estilos", nullptr, -1, false);
            for (int i = 0; i < 3; ++i)
                wnd.ItemInsert(pGroup, "Estilo", nullptr, -1, false);
        }
        wnd.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND, false);
    }
    void OnRibbonGalleryItemClick(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                  CExtRibbonButtonGallery* pButton, GalleryItem* pItem) override
    {
        m_calls.push_back({'K', &wnd, pPopup, pButton});
        // The base class must still run after the recording, since the tests count on the page
        // closing the popup when an item is chosen.
        CExtRibbonBar::OnRibbonGalleryItemClick(wnd, pPopup, pButton, pItem);
    }
    void OnRibbonGallerySelectionChanged(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                         CExtRibbonButtonGallery* pButton, GalleryItem*, GalleryItem*) override
    {
        m_calls.push_back({'S', &wnd, pPopup, pButton});
    }
    void OnRibbonGalleryItemInserted(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                     CExtRibbonButtonGallery* pButton, GalleryItem*) override
    {
        m_calls.push_back({'I', &wnd, pPopup, pButton});
    }
    void OnRibbonGalleryItemRemoving(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                     CExtRibbonButtonGallery* pButton, GalleryItem*) override
    {
        m_calls.push_back({'R', &wnd, pPopup, pButton});
    }
    void OnRibbonGalleryActiveGroupChanged(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                           CExtRibbonButtonGallery* pButton, GalleryItem*, GalleryItem*) override
    {
        m_calls.push_back({'A', &wnd, pPopup, pButton});
    }
    void OnRibbonGalleryHoverChanged(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                     CExtRibbonButtonGallery* pButton, GalleryItem*, GalleryItem*) override
    {
        m_calls.push_back({'H', &wnd, pPopup, pButton});
    }
    // The button context menus asked for (none is tracked).
    std::vector<CExtBarButton*> m_contextMenuButtons;
    bool OnButtonContextMenu(CExtBarButton* pButton, CExtPopupMenuWnd*, UINT, CPoint) override
    {
        m_contextMenuButtons.push_back(pButton);
        return false;
    }
    // The gallery's menu command is enabled and handled here.
    static constexpr UINT kMenuCmd = 6003;
    // MFC asks here whether a command is available before it shows it, with a CCmdUI in pExtra,
    // and disables menu commands that nobody handles. Answering both questions keeps the gallery's
    // menu item enabled, so the keyboard can reach it. The casts are there because MFC defines the
    // update code as an unsigned -1 while nCode is signed.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == kMenuCmd && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
        {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        if (nID == kMenuCmd && nCode == static_cast<int>(CN_COMMAND))
            return TRUE;
        return CExtRibbonBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

// Builds a real ribbon page in a plain host window. Install makes the node tree and returns the
// gallery button, and OpenFromPopupPart goes on from there to the tracked popup.
class GalleryButtonTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonGalleryTest";
    static constexpr UINT kPageId = 0xE803;

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Galerias", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 840, 340), nullptr, 0));
        // The command profile is bound to the host's window handle, so the host must exist first;
        // the page is created after that.
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
        ASSERT_TRUE(m_page.CreateBar("Ribbon", &m_host, kPageId, WS_CHILD | CBRS_TOP | WS_VISIBLE));
    }
    void TearDown() override
    {
        // A popup left open by a failed test is closed first, while its button and page still
        // exist.
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        if (m_page.GetSafeHwnd() != nullptr)
            m_page.DestroyWindow();
        // The root node is a member declared after the page and is destroyed before it, so the
        // page has to let go of the tree here.
        m_page.InstallNodeTree(nullptr);
        // Needs the host's handle, which is gone once the window has been destroyed.
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
    }
    // A tab with one group holding a gallery of the size value at every
    // level.
    CExtRibbonButtonGallery* Install(int nSizeValue)
    {
        auto* pTabs = new CExtRibbonNodeTabPageCollection(&m_root);
        m_root.InsertNode(nullptr, pTabs);
        auto* pTab = new CExtRibbonNodeTabPage(6000, pTabs, "Início");
        pTabs->InsertNode(nullptr, pTab);
        pTabs->SetSelectedPage(0);
        auto* pGroup = new CExtRibbonNodeGroup(6001, pTab, 0, "Estilos");
        pGroup->SetCollapseLevel(26);
        pTab->InsertNode(nullptr, pGroup);
        m_pNode = new CExtRibbonNodeGallery(6002, pGroup, 0, "Estilos rápidos");
        // A size rule packs two values into one number: the size in the upper bits and the level
        // it applies to in the lower ones. With the one rule for the full level the gallery keeps
        // the requested size.
        const DWORD dwRule = static_cast<DWORD>(nSizeValue) << CExtRibbonNode::RULE_SIZE_SHIFT |
                             static_cast<DWORD>(CExtRibbonPage::kFullLevel);
        m_pNode->SetSizeRules({dwRule});
        m_pNode->SetSize(nSizeValue, 0);
        m_pNode->SetSize(nSizeValue, 1);
        // A child of the gallery node, which becomes the menu item under the popup's gallery. The
        // keyboard test steps onto it.
        m_pNode->InsertNode(nullptr, new CExtRibbonNode(CRecordingPage::kMenuCmd, CRecordingPage::kMenuCmd, m_pNode, 0,
                                                        "Limpar formatação"));
        pGroup->InsertNode(nullptr, m_pNode);
        if (!m_page.InstallNodeTree(&m_root))
            return nullptr;
        // The host is a plain window with no frame layout, so the bar is measured and sized by
        // hand and then laid out. The buttons get their rectangles from this, and the inline
        // gallery its place.
        const CSize size = m_page.CalcFixedLayout(TRUE, TRUE);
        m_page.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_page.RecalcLayout();
        test_support::PumpPending();
        // The tree holds a single gallery, so the first button of that type is the one. Null
        // stands for a failed installation or a missing button, and the callers assert on it.
        for (int i = 0; i < m_page.GetButtonsCount(); ++i)
            if (auto* p = dynamic_cast<CExtRibbonButtonGallery*>(m_page.GetButton(i)))
                return p;
        return nullptr;
    }

    // Opens the popup by a real click on the popup part of the in-place bar.
    CExtRibbonGalleryPopupMenuWnd* OpenFromPopupPart(CExtRibbonButtonGallery* pButton)
    {
        Bar& bar = pButton->GetInplaceGalleryWnd().GetInplaceScrollBarWnd();
        EXPECT_TRUE(bar.IsWindowVisible());
        CPoint pt = bar.GetPartRect(Bar::PART_OPEN_POPUP).CenterPoint();
        bar.ClientToScreen(&pt);
        test_support::StepScript script;
        script.Add([&] { test_support::MouseMoveTo(pt); });
        script.Add([&] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
        script.Add([&] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        script.Run([] { CExtPopupMenuWnd::CancelMenuTracking(); });
        CExtRibbonGalleryPopupMenuWnd* pPopup = nullptr;
        // The popup counts as open once its gallery window exists, as the callers go on to use
        // that window. After five seconds the function returns what the last look found, which is
        // null if no gallery popup is being tracked; the failure then shows in the caller's
        // assertion.
        test_support::PumpUntil(
            [&] {
                pPopup = dynamic_cast<CExtRibbonGalleryPopupMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
                return pPopup != nullptr && pPopup->GetGalleryWnd().GetSafeHwnd() != nullptr;
            },
            5000);
        return pPopup;
    }

    CWnd m_host;
    CRecordingPage m_page;
    CExtRibbonNode m_root;
    CExtRibbonNodeGallery* m_pNode = nullptr;
};

// An installed size of 180 is large enough for an inline gallery, so the button carries a window
// of its own that must match it in size and place.
TEST_F(GalleryButtonTest, InlineGalleryMeasuresItsScaledSizeAndSitsOnTheButton)
{
    CExtRibbonButtonGallery* pButton = Install(180);
    ASSERT_NE(nullptr, pButton);
    CExtRibbonGalleryWnd& wnd = pButton->GetInplaceGalleryWnd();
    ASSERT_NE(nullptr, wnd.GetSafeHwnd());
    EXPECT_TRUE(wnd.IsInplaceGallery());
    EXPECT_TRUE(pButton->IsInplaceGalleryShown());
    CClientDC dc(&m_page);
    // The 8 is added after the scaling and so does not grow with it. Where UiScale leaves 180 and
    // 52 as they are, the size is 180 by 60.
    EXPECT_EQ(CSize(g_PaintManager->UiScale(180, 0), g_PaintManager->UiScale(52, 1) + 8),
              pButton->QueryThemeSize(dc, -1));
    EXPECT_TRUE(wnd.IsWindowVisible());
    CRect rcWnd;
    wnd.GetWindowRect(&rcWnd);
    // The button's rectangle is in the page's client coordinates, so the window's screen rectangle
    // is converted before the two are compared.
    m_page.ScreenToClient(&rcWnd);
    EXPECT_EQ(pButton->GetRect(), rcWnd);
    // Filled once, by the page, with the button.
    ASSERT_FALSE(m_page.m_calls.empty());
    EXPECT_EQ('C', m_page.m_calls[0].chHook);
    EXPECT_EQ(&wnd, m_page.m_calls[0].pGallery);
    EXPECT_EQ(nullptr, m_page.m_calls[0].pPopup);
    EXPECT_EQ(pButton, m_page.m_calls[0].pButton);
    // Its key tip stands at the bottom-right corner of the in-place bar.
    Bar& bar = wnd.GetInplaceScrollBarWnd();
    CRect rcBar;
    bar.GetClientRect(&rcBar);
    CPoint ptCorner = rcBar.BottomRight();
    bar.ClientToScreen(&ptCorner);
    EXPECT_EQ(ptCorner, pButton->GetKeyTipPosition());
    SaveScreenshot(m_page.m_hWnd, "gallery_inline.png");
}

// The inline gallery shows only while its button and the buttons above it
// are visible and not hidden and its group is not collapsed.
TEST_F(GalleryButtonTest, InlineGalleryHidesWithItsButtonOrCollapsedGroup)
{
    CExtRibbonButtonGallery* pButton = Install(180);
    ASSERT_NE(nullptr, pButton);
    auto* pGroup = dynamic_cast<CExtRibbonButtonGroup*>(pButton->GetParentButton());
    ASSERT_NE(nullptr, pGroup);
    const DWORD kHidden = CExtBarButton::STYLE_HIDDEN;
    // Each entry hides with true and undoes the same change with false, so the next entry starts
    // from a shown gallery. ModifyStyle takes the bits to add first and the bits to remove second,
    // which is why the two arguments swap.
    const struct
    {
        const char* what;
        std::function<void(bool)> fnHide;
    } cases[] = {
        {"hidden style", [&](bool bHide) { pButton->ModifyStyle(bHide ? kHidden : 0, bHide ? 0 : kHidden); }},
        {"hidden group", [&](bool bHide) { pGroup->ModifyStyle(bHide ? kHidden : 0, bHide ? 0 : kHidden); }},
        {"collapsed group", [&](bool bHide) { pGroup->SetCollapsed(bHide); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.fnHide(true);
        EXPECT_FALSE(pButton->IsInplaceGalleryShown());
        c.fnHide(false);
        EXPECT_TRUE(pButton->IsInplaceGalleryShown());
    }
}

// A size of 2 gives a plain button. With no inline window there is nothing to fill, so the page's
// hooks stay silent until a popup is opened.
TEST_F(GalleryButtonTest, SmallSizesMakeNoInlineGallery)
{
    CExtRibbonButtonGallery* pButton = Install(2);
    ASSERT_NE(nullptr, pButton);
    EXPECT_EQ(nullptr, pButton->GetInplaceGalleryWnd().GetSafeHwnd());
    EXPECT_FALSE(pButton->IsInplaceGalleryShown());
    EXPECT_TRUE(m_page.m_calls.empty());
}

// Clicks the first item with real input and looks for the click record among whatever else the
// move and the press have caused, such as hover or selection changes.
TEST_F(GalleryButtonTest, ClickOnAnInlineItemReachesThePageWithTheButton)
{
    CExtRibbonButtonGallery* pButton = Install(180);
    ASSERT_NE(nullptr, pButton);
    CExtRibbonGalleryWnd& wnd = pButton->GetInplaceGalleryWnd();
    GItem* pItem = wnd.ItemGetRoot()->m_pFirstChild->m_pFirstChild;
    const CRect rcItem = wnd.ItemGetRect(pItem);
    ASSERT_FALSE(rcItem.IsRectEmpty());
    CPoint pt = rcItem.CenterPoint();
    wnd.ClientToScreen(&pt);
    // Clears the record of the fill, so what is found below comes from the mouse.
    m_page.m_calls.clear();
    test_support::MouseMoveTo(pt);
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    bool bClick = false;
    for (const auto& call : m_page.m_calls)
        if (call.chHook == 'K')
        {
            bClick = true;
            EXPECT_EQ(&wnd, call.pGallery);
            EXPECT_EQ(nullptr, call.pPopup);
            EXPECT_EQ(pButton, call.pButton);
        }
    EXPECT_TRUE(bClick);
    // The click did not take the activation from the host.
    EXPECT_EQ(m_host.m_hWnd, ::GetActiveWindow());
}

// Opens the popup from the inline gallery, checks its place, its width and its filling, and closes
// it again with the keyboard.
TEST_F(GalleryButtonTest, PopupPartOpensThePopupOverTheInlineGallery)
{
    CExtRibbonButtonGallery* pButton = Install(180);
    ASSERT_NE(nullptr, pButton);
    CExtRibbonGalleryWnd& wnd = pButton->GetInplaceGalleryWnd();
    CExtRibbonGalleryPopupMenuWnd* pPopup = OpenFromPopupPart(pButton);
    ASSERT_NE(nullptr, pPopup);
    EXPECT_TRUE(pButton->IsGalleryPopupOpen());
    EXPECT_TRUE(pButton->IsCheckedOrTracked());
    EXPECT_EQ(pButton, pPopup->GetOriginButton());

    CRect rcMargins(0, 0, 0, 0);
    g_PaintManager->GetPopupMenuBorderMetrics(rcMargins, pPopup);
    CRect rcInline;
    wnd.GetWindowRect(&rcInline);
    CRect rcPopup;
    pPopup->GetWindowRect(&rcPopup);
    // The popup is moved out by its border, so that its content lies exactly over the inline
    // gallery. With an inline left edge of 100 and a border of 3 the popup starts at 97, and an
    // inline width of 180 becomes 186.
    EXPECT_EQ(rcInline.left - rcMargins.left, rcPopup.left);
    EXPECT_EQ(rcInline.top - rcMargins.top, rcPopup.top);
    EXPECT_EQ(rcInline.Width() + rcMargins.left + rcMargins.right, pPopup->m_nControlWidth);
    // The popup's gallery is filled by the page with the popup and button.
    bool bFilled = false;
    for (const auto& call : m_page.m_calls)
        if (call.chHook == 'C' && call.pPopup == pPopup)
            bFilled = call.pButton == pButton && call.pGallery == &pPopup->GetGalleryWnd();
    EXPECT_TRUE(bFilled);
    SaveScreenshot(pPopup->m_hWnd, "gallery_popup.png");

    // Escape, while the gallery has the keyboard, closes the popup.
    ASSERT_NE(0, pPopup->m_nGalleryPopupFlags & CExtRibbonGalleryPopupMenuWnd::GPF_GALLERY_KEYBOARD);
    // The opening animation has to end before the key is pressed, so that the popup is ready to
    // take it.
    test_support::PumpUntil([&] { return pPopup->IsAnimationFinished(); }, 5000);
    test_support::KeyPress(VK_ESCAPE);
    EXPECT_TRUE(test_support::PumpUntil([&] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; }, 5000));
    test_support::PumpPending();
    EXPECT_FALSE(pButton->IsGalleryPopupOpen());
}

// With no inline gallery to lie over, the popup takes its size from the node's size pairs: pair 0
// is the starting size, pair 1 the smallest and pair 2 the largest.
TEST_F(GalleryButtonTest, DropDownPopupTakesTheNodeWidthAndTheBarWidth)
{
    CExtRibbonButtonGallery* pButton = Install(2);
    ASSERT_NE(nullptr, pButton);
    m_pNode->SetSizePair(1, CSize(120, 90));
    m_pNode->SetSizePair(2, CSize(500, 400));
    const CRect rcButton = pButton->GetRect();
    // A small button has no in-place bar to click, so the popup is opened by a direct call at the
    // button's lower left corner.
    pButton->OnTrackPopup(CPoint(rcButton.left, rcButton.bottom), false, false);
    CExtRibbonGalleryPopupMenuWnd* pPopup = nullptr;
    test_support::PumpUntil(
        [&] {
            pPopup = dynamic_cast<CExtRibbonGalleryPopupMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
            return pPopup != nullptr && pPopup->GetGalleryWnd().GetSafeHwnd() != nullptr;
        },
        5000);
    ASSERT_NE(nullptr, pPopup);
    CRect rcMargins(0, 0, 0, 0);
    g_PaintManager->GetPopupMenuBorderMetrics(rcMargins, pPopup);
    // The pair's width is for the items alone, so the vertical scroll bar and both borders are
    // added: 200 with a scroll bar of 17 and borders of 3 would give 223. The height is taken as
    // it is.
    EXPECT_EQ(m_pNode->GetSizePair(0).cx + ::GetSystemMetrics(SM_CXVSCROLL) + rcMargins.left + rcMargins.right,
              pPopup->m_nControlWidth);
    EXPECT_EQ(m_pNode->GetSizePair(0).cy, pPopup->m_nControlHeight);
    // The node's other pairs limit the resizing.
    EXPECT_EQ(CSize(120, 90), CSize(pPopup->m_nMinControlWidth, pPopup->m_nMinControlHeight));
    EXPECT_EQ(CSize(500, 400), CSize(pPopup->m_nMaxControlWidth, pPopup->m_nMaxControlHeight));
    // The gallery stands above the menu items, in the popup's top margin.
    CRect rcGallery;
    pPopup->GetGalleryWnd().GetWindowRect(&rcGallery);
    pPopup->ScreenToClient(&rcGallery);
    EXPECT_EQ(pPopup->m_nControlHeight, rcGallery.Height());
    CRect rcBase(0, 0, 0, 0);
    // The qualified call runs the base menu's version, not the popup's own. Started from an empty
    // rectangle, it leaves the menu's plain top margin in rcBase.top, and that is where the
    // gallery must begin.
    pPopup->CExtPopupMenuWnd::AdjustItemAreaRect(rcBase);
    EXPECT_EQ(rcBase.top, rcGallery.top);
    EXPECT_TRUE(pButton->IsCheckedOrTracked());
}

// Walks from the gallery to the menu item and back, then chooses with Enter. At each step the
// keyboard flag, the menu's current index and the item's selected state have to agree on who has
// the keyboard.
TEST_F(GalleryButtonTest, KeyboardPassesBetweenGalleryAndItemsAndEnterChooses)
{
    CExtRibbonButtonGallery* pButton = Install(180);
    ASSERT_NE(nullptr, pButton);
    CExtRibbonGalleryPopupMenuWnd* pPopup = OpenFromPopupPart(pButton);
    ASSERT_NE(nullptr, pPopup);
    CExtRibbonGalleryWnd& gallery = pPopup->GetGalleryWnd();
    // The page fills two groups of three, so the second group is the last one and its third item
    // is the last item. Starting there, Down has no row left to go to inside the gallery.
    GItem* pLastGroup = gallery.ItemGetRoot()->m_pFirstChild->m_pNext;
    ASSERT_NE(nullptr, pLastGroup);
    GItem* pLast = pLastGroup->m_pFirstChild->m_pNext->m_pNext;
    gallery.ItemSelect(pLast, false);
    ASSERT_NE(0, pPopup->m_nGalleryPopupFlags & CExtRibbonGalleryPopupMenuWnd::GPF_GALLERY_KEYBOARD);

    // Down from the last row: the first menu item. The menu eats a press
    // that comes within KEY_REPEAT_MIN_MS of the last: its clock steps past
    // that at every read, so each press counts as a fresh one.
    test_support::SteppingKeyClock keyClock;
    test_support::KeyPress(VK_DOWN);
    test_support::Settle();
    EXPECT_EQ(0, pPopup->m_nGalleryPopupFlags & CExtRibbonGalleryPopupMenuWnd::GPF_GALLERY_KEYBOARD);
    EXPECT_EQ(0, pPopup->GetCurrentIndex());
    EXPECT_EQ(0u, pLast->GetState() & CExtToolBoxWnd::ITEM_SELECTED);

    // Up from the first item: back to the gallery's last item.
    test_support::KeyPress(VK_UP);
    test_support::Settle();
    EXPECT_NE(0, pPopup->m_nGalleryPopupFlags & CExtRibbonGalleryPopupMenuWnd::GPF_GALLERY_KEYBOARD);
    EXPECT_NE(0u, pLast->GetState() & CExtToolBoxWnd::ITEM_SELECTED);
    EXPECT_EQ(-1, pPopup->GetCurrentIndex());

    // Enter chooses it: the page hears of the click with the popup and the
    // button, and closes the popup.
    m_page.m_calls.clear();
    test_support::KeyPress(VK_RETURN);
    test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; }, 5000);
    int nClicks = 0;
    for (const auto& call : m_page.m_calls)
        if (call.chHook == 'K')
        {
            ++nClicks;
            // The popup may be gone by now; its address is compared and not followed. Enter passes
            // the button along, whereas a mouse click on an item of the popup's gallery passes
            // none, as GalleryNotificationsReachThePage shows.
            EXPECT_EQ(pPopup, call.pPopup);
            EXPECT_EQ(pButton, call.pButton);
        }
    EXPECT_EQ(1, nClicks);
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
    EXPECT_FALSE(pButton->IsGalleryPopupOpen());
}

// Each notification of the inline gallery reaches the page with the gallery
// and its button. The popup's gallery has no owner button: a click on one of
// its items reaches the page with the popup and without a button, the page
// closes the popup, and the popup never took the activation from the host.
TEST_F(GalleryButtonTest, GalleryNotificationsReachThePage)
{
    CExtRibbonButtonGallery* pButton = Install(180);
    ASSERT_NE(nullptr, pButton);
    CExtRibbonGalleryWnd& wnd = pButton->GetInplaceGalleryWnd();
    GItem* pFirstGroup = wnd.ItemGetRoot()->m_pFirstChild;
    GItem* pSecondGroup = pFirstGroup->m_pNext;
    auto hover = [&wnd](GItem* pItem) {
        CPoint pt = wnd.ItemGetRect(pItem).CenterPoint();
        wnd.ClientToScreen(&pt);
        test_support::MouseMoveTo(pt);
    };
    // The order counts: the second group becomes active before one of its items is selected, and
    // the removal comes last because it takes that same item away. The items are looked up when an
    // entry runs, not when the table is built.
    const struct
    {
        const char* what;
        std::function<void()> fnDo;
        char chHook;
    } cases[] = {
        {"insertion", [&] { wnd.ItemInsert(pSecondGroup, "Novo", nullptr, -1, true); }, 'I'},
        {"active group", [&] { wnd.ItemSelect(pSecondGroup, false); }, 'A'},
        {"selection", [&] { wnd.ItemSelect(pSecondGroup->m_pFirstChild, false); }, 'S'},
        {"hover", [&] { hover(pFirstGroup->m_pFirstChild); }, 'H'},
        {"removal", [&] { wnd.ItemRemove(pSecondGroup->m_pFirstChild); }, 'R'},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_page.m_calls.clear();
        c.fnDo();
        test_support::Settle();
        bool bSeen = false;
        for (const auto& call : m_page.m_calls)
            if (call.chHook == c.chHook)
            {
                bSeen = true;
                EXPECT_EQ(&wnd, call.pGallery);
                EXPECT_EQ(nullptr, call.pPopup);
                EXPECT_EQ(pButton, call.pButton);
            }
        EXPECT_TRUE(bSeen);
    }

    CExtRibbonGalleryPopupMenuWnd* pPopup = OpenFromPopupPart(pButton);
    ASSERT_NE(nullptr, pPopup);
    test_support::PumpUntil([&] { return pPopup->IsAnimationFinished(); }, 5000);
    CExtRibbonGalleryWnd& popupGallery = pPopup->GetGalleryWnd();
    GItem* pItem = popupGallery.ItemGetRoot()->m_pFirstChild->m_pFirstChild;
    CPoint pt = popupGallery.ItemGetRect(pItem).CenterPoint();
    popupGallery.ClientToScreen(&pt);
    test_support::MessageRecorder recorder;
    // The recorder is attached after the popup has opened, so it covers the click and the closing.
    // An activation message to the host in that span would mean that the activation had moved away
    // and back, which the check of the active window at the end could not see.
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_ACTIVATE}, {m_host.m_hWnd}));
    ASSERT_TRUE(recorder.Subclass(m_host.m_hWnd));
    m_page.m_calls.clear();
    test_support::MouseMoveTo(pt);
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; }, 5000);
    test_support::Settle();
    recorder.Unsubclass(m_host.m_hWnd);
    int nClicks = 0;
    for (const auto& call : m_page.m_calls)
        if (call.chHook == 'K')
        {
            ++nClicks;
            EXPECT_EQ(pPopup, call.pPopup);
            EXPECT_EQ(nullptr, call.pButton);
        }
    EXPECT_EQ(1, nClicks);
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
    EXPECT_FALSE(pButton->IsGalleryPopupOpen());
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(m_host.m_hWnd, ::GetActiveWindow());
}

// A right press on the inline gallery or on its in-place bar asks the ribbon
// bar for the gallery button's context menu.
TEST_F(GalleryButtonTest, RightPressOnTheInlineGalleryGivesTheButtonMenu)
{
    CExtRibbonButtonGallery* pButton = Install(180);
    ASSERT_NE(nullptr, pButton);
    CExtRibbonGalleryWnd& gallery = pButton->GetInplaceGalleryWnd();
    ASSERT_TRUE(gallery.IsWindowVisible());
    Bar& bar = gallery.GetInplaceScrollBarWnd();
    CRect rcGallery;
    gallery.GetClientRect(&rcGallery);
    // Ten pixels from the left edge at half height lies over the items and well clear of the
    // in-place bar, which gets a point of its own.
    CPoint ptItems(rcGallery.left + 10, rcGallery.CenterPoint().y);
    gallery.ClientToScreen(&ptItems);
    CPoint ptBar = bar.GetPartRect(Bar::PART_LINE_DOWN).CenterPoint();
    bar.ClientToScreen(&ptBar);
    for (const CPoint& pt : {ptItems, ptBar})
    {
        m_page.m_contextMenuButtons.clear();
        test_support::MouseMoveTo(pt);
        test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
        test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
        test_support::PumpUntil([&] { return !m_page.m_contextMenuButtons.empty(); }, 5000);
        // Exactly one request for each right click: both windows hand the press on, and it must
        // not arrive twice. The assertion is fatal because the first entry is read next.
        ASSERT_EQ(1u, m_page.m_contextMenuButtons.size()) << pt.x << "," << pt.y;
        CExtBarButton* pTarget = m_page.m_contextMenuButtons[0];
        // The request may name the gallery button or the group button around it; the test accepts
        // both.
        EXPECT_TRUE(pTarget == pButton || pTarget == pButton->GetParentButton());
    }
}

} // namespace ribbon_gallery_test
