// The page container's metrics, measuring, layout, scroll bar, painting
// order, hit codes, expand rules and removal.
#include "tests/toolkit/pickers/page_container_test_support.h"

#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cmath>

namespace page_container_test {
namespace {

using Box = CExtPageContainerWnd;

// ---- style and metrics --------------------------------------------------------------------------

TEST_F(PageContainerFixture, CreationStyleLowWordBecomesTheContainerStyle)
{
    CExtPageContainerWnd box;
    // Creation goes through CWnd, so the container style arrives in the low word of the window
    // style, here 0x1235. The box moves it into its own style and clears those 16 bits of the
    // window style.
    ASSERT_TRUE(
        box.CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | 0x1235, CRect(0, 0, 100, 100), &m_parent, 7));
    EXPECT_EQ(0x1235u, box.GetPageContainerStyle());
    EXPECT_EQ(0u, box.GetStyle() & 0xFFFFu);
    char szClass[64] = {};
    ::GetClassNameA(box.GetSafeHwnd(), szClass, sizeof szClass);
    EXPECT_STREQ("Talvex-PageContainerWnd", szClass);
    box.DestroyWindow();

    CreateBox(100, 100, Box::PCS_DEFAULT);
    // 0xA250E holds the fill bits 0x2 and 0x4 and the keep-expanded bit 0x8, but not bit 18, so a
    // default box fills its room, keeps one page open and animates.
    EXPECT_EQ(0xA250Eu, m_box.GetPageContainerStyle());
    EXPECT_TRUE(m_box.GetToolTipCtrl().GetSafeHwnd() != nullptr);
}

TEST_F(PageContainerFixture, LayoutMetricsFollowTheStyleBits)
{
    struct Row
    {
        DWORD dwStyle;
        bool bHorz;
        CRect rcMargins;
        int nInset;
        int nThickness;
    };
    const int cxV = ::GetSystemMetrics(SM_CXVSCROLL), cyH = ::GetSystemMetrics(SM_CYHSCROLL);
    // The item margin of 1 lies on the side where the next item follows: bottom when vertical,
    // right when horizontal. Bit 0x20 makes it 6 all round with an inset of 4. The thin scroll
    // area (0x10) is 6 thick, a real scroll bar (0x200000) has the system's thickness, and with
    // both bits the bar wins.
    const Row rows[] = {
        {0x0, false, CRect(0, 0, 0, 1), 0, 0},
        {0x0, true, CRect(0, 0, 1, 0), 0, 0},
        {0x20, false, CRect(6, 6, 6, 6), 4, 0},
        {0x20, true, CRect(6, 6, 6, 6), 4, 0},
        {0x10, false, CRect(0, 0, 0, 1), 0, 6},
        {0x200000, false, CRect(0, 0, 0, 1), 0, cxV},
        {0x200000, true, CRect(0, 0, 1, 0), 0, cyH},
        {0x200010, false, CRect(0, 0, 0, 1), 0, cxV},
        // The fill style never scrolls.
        {0x200016, false, CRect(0, 0, 0, 1), 0, 0},
        {0x16, false, CRect(0, 0, 0, 1), 0, 0},
        // One of the two fill bits still scrolls.
        {0x14, false, CRect(0, 0, 0, 1), 0, 6},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "style " << std::hex << row.dwStyle << " horizontal " << row.bHorz);
        CSpyContainer box;
        ASSERT_TRUE(box.Create(&m_parent, CRect(0, 0, 100, 100), 5, WS_CHILD, row.dwStyle));
        CClientDC dc(&box);
        // Every output starts at -1, so a value that the call does not write shows up as a
        // failure.
        CRect rcMargins(-1, -1, -1, -1);
        int nStart = -1, nEnd = -1, nSpacing = -1, nThickness = -1;
        box.GetLayoutMetrics(dc, rcMargins, nStart, nEnd, nSpacing, nThickness, row.bHorz);
        EXPECT_EQ(row.rcMargins, rcMargins);
        EXPECT_EQ(row.nInset, nStart);
        EXPECT_EQ(row.nInset, nEnd);
        EXPECT_EQ(1, nSpacing);
        EXPECT_EQ(row.nThickness, nThickness);
        box.DestroyWindow();
    }
}

// ---- measuring ----------------------------------------------------------------------------------

TEST_F(PageContainerFixture, CaptionSizesFromTextGlyphAndIcon)
{
    // Kept as a pointer because the rows below switch its name id. The last line of the test takes
    // it out of g_PaintManager again, so that it does not stay in force for later tests.
    auto* pTheme = new CRecordingTheme;
    ASSERT_TRUE(g_PaintManager.SetPaintManager(pTheme));
    CreateBox(300, 300, 0);
    const HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    // Three items to measure: one with nothing, one with just an icon, one with just text. The
    // boxes made for the rows lend their style; the items and the device context stay those of
    // m_box.
    AddPage(50, 50, "", false);
    AddPage(50, 50, "", false, true, hIcon);
    AddPage(50, 50, "Caption text", false);
    Layout();
    CClientDC dc(&m_box);
    const HFONT hFont = static_cast<HFONT>(m_box.GetItemFont(m_box.GetItemAt(2), 0)->GetSafeHandle());
    CRect rcText, rcTurned;
    MeasureTextRectEx(rcText, 0, 0, &dc, hFont, "Caption text", DT_CALCRECT | DT_SINGLELINE);
    MeasureTextRectEx(rcTurned, 0, 270, &dc, hFont, "Caption text", DT_CALCRECT | DT_SINGLELINE);
    // Guards the premise that 270 degrees turns a wide, low text into a narrow, tall one;
    // otherwise the turned rows would prove nothing.
    ASSERT_GT(rcText.Width(), rcText.Height());
    ASSERT_GT(rcTurned.Height(), rcTurned.Width());
    const CSize sizeIcon = m_box.GetItemAt(1)->m_icon.GetSize();
    ASSERT_GT(sizeIcon.cx, 0);

    struct Row
    {
        DWORD dwStyle;
        UINT nThemeName;
        int nItem;
        CSize sizeCaption;
    };
    // Text counts as at least 15 high, and 4 is added: a 13 pixel text gives 19, an 18 pixel one
    // 22.
    const int nTextH = std::max<int>(rcText.Height(), 15) + 4;
    // Along the caption, padding is 4 at each end, so an empty one is 8 long. The glyph takes 9 +
    // 6 in place of the leading 4: 15 + 4 = 19. An icon adds its width and a gap of 2. Across, the
    // caption is 15 + 4 = 19 at least, or 24 with theme id 29769.
    const Row rows[] = {
        // Nothing to show: at least 15 + 4 thick.
        {0x0, 0, 0, CSize(8, 19)},
        {0x1, 0, 0, CSize(19, 8)},
        // The glyph: 9 x 9 plus 6.
        {0x1000, 0, 0, CSize(19, 19)},
        {0x0, 0, 1, CSize(4 + sizeIcon.cx + 2 + 4, std::max<int>(sizeIcon.cy, 15) + 4)},
        {0x0, 0, 2, CSize(rcText.Width() + 8, nTextH)},
        // Turned text: as wide as the turned text plus 4.
        {0x1, 0, 2, CSize(std::max<int>(rcTurned.Width(), 15) + 4, rcTurned.Height() + 8)},
        {0x1000, 0, 2, CSize(rcText.Width() + 9 + 6 + 4, nTextH)},
        // The skinned theme: at least 24 thick.
        {0x0, 29769, 0, CSize(8, 24)},
        {0x1, 29769, 2, CSize(std::max<int>(std::max<int>(rcTurned.Width(), 15) + 4, 24), rcTurned.Height() + 8)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "style " << std::hex << row.dwStyle << " item " << row.nItem
                                          << " theme name " << std::dec << row.nThemeName);
        pTheme->m_nNameId = row.nThemeName;
        CSpyContainer box;
        ASSERT_TRUE(box.Create(&m_parent, CRect(0, 0, 100, 100), 5, WS_CHILD, row.dwStyle));
        CSize sizeCaption(-1, -1), sizeText(-1, -1);
        box.MeasureItem(dc, (row.dwStyle & 1) != 0, m_box.GetItemAt(row.nItem), nullptr, sizeCaption, sizeText);
        EXPECT_EQ(row.sizeCaption, sizeCaption);
        box.DestroyWindow();
    }
    g_PaintManager.SetPaintManager(nullptr);
}

// ---- layout -------------------------------------------------------------------------------------

TEST_F(PageContainerFixture, FillStyleGivesTheExpandedPageTheFreeRoom)
{
    CreateBox(200, 300, Box::PCS_FILL | Box::PCS_KEEP_EXPANDED | Box::PCS_NO_ANIMATION);
    const HWND h0 = AddPage(100, 40, "One", false);
    const HWND h1 = AddPage(100, 40, "Two", true);
    const HWND h2 = AddPage(100, 40, "Three", false);
    Layout();
    // With T = 19 the captions lie at 0 to 19, 20 to 39 and 281 to 300, and the open page gets 40
    // to 279. Its preferred height of 40 plays no part in the fill style.
    const int T = Caption(0).Height();
    EXPECT_EQ(19, T);
    EXPECT_EQ(CRect(0, 0, 200, T), Caption(0));
    EXPECT_EQ(CRect(0, T + 1, 200, 2 * T + 1), Caption(1));
    // The third caption sits at the bottom edge; the second page fills the
    // room between the second and the third captions (less the margin below
    // it and the item's own bottom margin).
    EXPECT_EQ(CRect(0, 300 - T, 200, 300), Caption(2));
    EXPECT_EQ(CRect(0, 2 * T + 2, 200, 300 - T - 2), Page(1));
    EXPECT_EQ(0, m_box.GetScrollRangeValue());
    EXPECT_EQ(CRect(0, 2 * T + 2, 200, 300 - T - 2), CRect(test_support::WindowRectIn(h1, m_box.GetSafeHwnd())));
    EXPECT_TRUE(::IsWindowVisible(h1));
    EXPECT_FALSE(::IsWindowVisible(h0));
    EXPECT_FALSE(::IsWindowVisible(h2));
}

TEST_F(PageContainerFixture, HorizontalFillStyleFillsAlongX)
{
    CreateBox(300, 200, Box::PCS_FILL | Box::PCS_KEEP_EXPANDED | Box::PCS_NO_ANIMATION | Box::PCS_HORIZONTAL);
    AddPage(40, 100, "One", false);
    const HWND h1 = AddPage(40, 100, "Two", true);
    AddPage(40, 100, "Three", false);
    Layout();
    // The same sum as in the vertical case, along x: three caption widths, gaps of 1, 1 and 2, and
    // the page for the rest make up 300, while all parts span the full height of 200.
    const int T0 = Caption(0).Width(), T1 = Caption(1).Width(), T2 = Caption(2).Width();
    EXPECT_EQ(CRect(0, 0, T0, 200), Caption(0));
    EXPECT_EQ(CRect(T0 + 1, 0, T0 + 1 + T1, 200), Caption(1));
    EXPECT_EQ(CRect(300 - T2, 0, 300, 200), Caption(2));
    EXPECT_EQ(CRect(T0 + T1 + 2, 0, 300 - T2 - 2, 200), Page(1));
    EXPECT_EQ(Page(1), CRect(test_support::WindowRectIn(h1, m_box.GetSafeHwnd())));
}

TEST_F(PageContainerFixture, InsertItemTakesTheWindowSizeAndHooksTheWindow)
{
    CreateBox(200, 300, 0);
    const HWND hA = AddPage(70, 30, "A", false);
    Layout();
    const HWND hB = ::CreateWindowExA(0, PageClassName(), "", WS_CHILD, 0, 0, 90, 40, m_box.GetSafeHwnd(), nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(0, m_box.InsertItem(0, hB, "B", nullptr, true));
    // Insertion places nothing by itself; it marks the layout as pending until an update or an
    // idle message runs it.
    EXPECT_NE(0, m_box.GetPageContainerState() & Box::PCST_LAYOUT_PENDING);
    EXPECT_EQ(CSize(90, 40), m_box.GetItemAt(0)->m_rcPreferred.Size());
    EXPECT_EQ(1, m_box.FindItemByPageWindow(hA));
    EXPECT_TRUE(m_box.IsHookedTo(hB));
    // An index past the end appends: with two items present, 99 gives 2. The same window may be in
    // two items, and the second is taken out again without destroying hA, which item 1 still uses.
    EXPECT_EQ(2, m_box.InsertItem(99, hA, "A again", nullptr, false));
    m_box.RemoveItems(2, 1, false, false);
    EXPECT_EQ(-1, m_box.InsertItem(0, nullptr, "none"));
    const HWND hDead = ::CreateWindowExA(0, PageClassName(), "", WS_CHILD, 0, 0, 10, 10, m_box.GetSafeHwnd(), nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr);
    ::DestroyWindow(hDead);
    // A handle that is not null but whose window is gone is refused with -1 as well, and neither
    // failed call adds an item.
    EXPECT_EQ(-1, m_box.InsertItem(0, hDead, "dead"));
    EXPECT_EQ(2, m_box.GetItemCount());
    Layout();
    EXPECT_EQ(40, Page(0).Height());
    EXPECT_EQ(1, m_box.RemoveItems(0, 1, false, true));
    // Removal takes the hook off even when the window is left alive, and the caller then has to
    // destroy that window.
    EXPECT_FALSE(m_box.IsHookedTo(hB));
    ::DestroyWindow(hB);
}

TEST_F(PageContainerFixture, ScrollingRangeAndEnsureVisible)
{
    CreateBox(200, 300, 0);
    for (int i = 0; i < 3; ++i)
        AddPage(100, 150, "Page", true);
    Layout();
    const int T = Caption(0).Height();
    // Each item: caption, spacing 1, page, bottom margin 1.
    const int nTotal = 3 * (T + 1 + 150 + 1);
    // With T = 19 an item is 19 + 1 + 150 + 1 = 171 long, three make 513, and 513 - 300 leaves 213
    // to scroll.
    EXPECT_EQ(nTotal - 300, m_box.GetScrollRangeValue());
    EXPECT_EQ(0, m_box.GetScrollPosition());
    EXPECT_EQ(CRect(0, T + 1, 200, T + 151), Page(0));
    // The last item ends the content, so showing it means scrolling the whole range and putting
    // its bottom on the view's bottom at 300.
    ASSERT_TRUE(m_box.EnsureItemVisible(2, true));
    EXPECT_EQ(m_box.GetScrollRangeValue(), m_box.GetScrollPosition());
    EXPECT_EQ(300, ItemRect(2).bottom);
    // Bringing the first back scrolls to its top.
    ASSERT_TRUE(m_box.EnsureItemVisible(0, true));
    EXPECT_EQ(0, m_box.GetScrollPosition());
    EXPECT_EQ(0, ItemRect(0).top);
    EXPECT_FALSE(m_box.EnsureItemVisible(3, true));
}

TEST_F(PageContainerFixture, HorizontalCaptionsStandSideBySide)
{
    CreateBox(300, 200, Box::PCS_HORIZONTAL);
    AddPage(60, 100, "Alpha", false);
    const HWND h1 = AddPage(60, 100, "Beta gamma", true);
    AddPage(60, 100, "Delta", false);
    Layout();
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_box.GetItemAt(i)->m_sizeCaption.cx, Caption(i).Width());
        EXPECT_EQ(0, Caption(i).top);
        EXPECT_EQ(200, Caption(i).bottom);
    }
    EXPECT_EQ(0, Caption(0).left);
    // A collapsed item ends at its caption; the right margin of 1 follows.
    EXPECT_EQ(Caption(0).right + 1, Caption(1).left);
    EXPECT_EQ(CRect(Caption(1).right + 1, 0, Caption(1).right + 61, 200), Page(1));
    EXPECT_EQ(Page(1).right + 1, Caption(2).left);
    EXPECT_EQ(Page(1), CRect(test_support::WindowRectIn(h1, m_box.GetSafeHwnd())));
}

TEST_F(PageContainerFixture, HiddenItemsAndRemoval)
{
    CreateBox(200, 300, 0);
    const HWND h0 = AddPage(100, 50, "One", true);
    // The item is expanded but not shown, so the hidden state alone decides about its window and
    // its place.
    const HWND h1 = AddPage(100, 50, "Two", true, false);
    const HWND h2 = AddPage(100, 50, "Three", true);
    Layout();
    EXPECT_FALSE(::IsWindowVisible(h1));
    EXPECT_TRUE(::IsWindowVisible(h2));
    CRect rcItem, rcCaption, rcPage;
    m_box.GetItemRects(1, &rcItem, &rcCaption, &rcPage);
    EXPECT_TRUE(rcItem.IsRectEmpty() && rcCaption.IsRectEmpty() && rcPage.IsRectEmpty());
    // Item 2 follows item 0 directly: caption, gap 1, page 50, margin 1. A hidden item takes no
    // pixel, not even its margin.
    EXPECT_EQ(Caption(0).bottom + 1 + 50 + 1, Caption(2).top);
    // The first argument is where the search starts and the second its direction, true being
    // forward. The third makes it pass over hidden items: without it the item after 0 is 1, with
    // it 2.
    EXPECT_EQ(1, m_box.FindItem(0, true, false));
    EXPECT_EQ(2, m_box.FindItem(0, true, true));
    EXPECT_EQ(2, m_box.FindItem(99, true, true, false));
    // With the fourth argument false the search goes round the end, from 2 to 0. With it true, as
    // in the last call of the group, it stops and gives -1.
    EXPECT_EQ(0, m_box.FindItem(2, true, true, false));
    ::EnableWindow(h2, FALSE);
    // The fifth argument skips items whose window is disabled: going back from the end, 2 is
    // disabled and 1 hidden, which leaves 0.
    EXPECT_EQ(0, m_box.FindItem(-1, false, true, false, true));
    EXPECT_EQ(-1, m_box.FindItem(0, false, true, true, true));

    // Five are asked for at index 2 but one is there; the count is cut and the number removed is
    // returned. The third argument decides whether the page windows are destroyed.
    EXPECT_EQ(1, m_box.RemoveItems(2, 5, true, true));
    EXPECT_FALSE(::IsWindow(h2));
    EXPECT_EQ(1, m_box.RemoveItems(0, 1, false, true));
    EXPECT_TRUE(::IsWindow(h0));
    EXPECT_EQ(std::vector<int>({2, 0}), m_box.m_removed);
    EXPECT_EQ(1, m_box.GetItemCount());
    EXPECT_EQ(0, m_box.FindItemByPageWindow(h1));
    EXPECT_EQ(-1, m_box.FindItemByPageWindow(h0));
    ::DestroyWindow(h0);
}

TEST_F(PageContainerFixture, ScrollBarFollowsTheRange)
{
    CreateBox(200, 300, Box::PCS_SCROLL_BAR);
    for (int i = 0; i < 3; ++i)
        AddPage(100, 150, "Page", true);
    Layout();
    CScrollBar& bar = m_box.GetScrollBarCtrl();
    ASSERT_TRUE(bar.GetSafeHwnd() != nullptr);
    EXPECT_EQ(static_cast<int>(Box::ID_CHILD), bar.GetDlgCtrlID());
    EXPECT_NE(0u, bar.GetStyle() & SBS_VERT);
    EXPECT_EQ(m_box.GetScrollAreaRect(), CRect(test_support::WindowRectIn(bar.GetSafeHwnd(), m_box.GetSafeHwnd())));
    EXPECT_EQ(200 - ::GetSystemMetrics(SM_CXVSCROLL), m_box.GetScrollAreaRect().left);
    m_box.ScrollBy(40, true);
    SCROLLINFO si = {sizeof si, SIF_ALL};
    ASSERT_TRUE(bar.GetScrollInfo(&si));
    EXPECT_EQ(0, si.nMin);
    // Windows counts the page into the range: the largest position is nMax - nPage + 1, so nMax
    // has to be range + 300 - 1 for the thumb to reach the range value and no further.
    EXPECT_EQ(m_box.GetScrollRangeValue() + 300 - 1, si.nMax);
    EXPECT_EQ(300u, si.nPage);
    EXPECT_EQ(40, si.nPos);
    EXPECT_TRUE(bar.IsWindowEnabled());
    // The thumb moves the pages.
    m_box.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 70), reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
    // 70 travels in the high word of wParam; the content moves up by it, so the first item starts
    // at -70.
    EXPECT_EQ(70, m_box.GetScrollPosition());
    EXPECT_EQ(-70, ItemRect(0).top);
    const HWND hBar = bar.GetSafeHwnd();
    m_box.RemoveItems(1, 2, true, true);
    EXPECT_EQ(0, m_box.GetScrollRangeValue());
    // With nothing to scroll the bar is disabled and kept, not destroyed and made anew later.
    EXPECT_EQ(hBar, bar.GetSafeHwnd());
    EXPECT_FALSE(bar.IsWindowEnabled());
}

TEST_F(PageContainerFixture, HorizontalScrollBarIsKeptAcrossSyncs)
{
    CreateBox(300, 200, Box::PCS_HORIZONTAL | Box::PCS_SCROLL_BAR);
    for (int i = 0; i < 3; ++i)
        AddPage(150, 100, "Page", true);
    Layout();
    CScrollBar& bar = m_box.GetScrollBarCtrl();
    const HWND hBar = bar.GetSafeHwnd();
    ASSERT_TRUE(hBar != nullptr);
    EXPECT_EQ(0u, bar.GetStyle() & SBS_VERT);
    EXPECT_EQ(200 - ::GetSystemMetrics(SM_CYHSCROLL), m_box.GetScrollAreaRect().top);
    m_box.ScrollBy(30, true);
    // The second layout brings the bar in line again. It must reuse the window and keep position
    // 30; a bar made anew would start at 0.
    Layout();
    EXPECT_EQ(hBar, bar.GetSafeHwnd());
    SCROLLINFO si = {sizeof si, SIF_ALL};
    ASSERT_TRUE(bar.GetScrollInfo(&si));
    EXPECT_EQ(30, si.nPos);
    EXPECT_EQ(300u, si.nPage);
}

// ---- painting -----------------------------------------------------------------------------------

TEST_F(PageContainerFixture, PaintsTheSevenPartsInOrder)
{
    auto* pTheme = new CRecordingTheme;
    ASSERT_TRUE(g_PaintManager.SetPaintManager(pTheme));
    CreateBox(200, 100, Box::PCS_THIN_SCROLL_AREA);
    const HWND hPage = AddPage(100, 150, "Page", true);
    Layout();
    ASSERT_GT(m_box.GetScrollRangeValue(), 0);
    // Creation and layout may already have drawn something, so the list is emptied to hold just
    // the WM_PRINT that follows.
    pTheme->m_calls.clear();
    CClientDC dcScreen(&m_box);
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap bmp;
    // Made from the screen DC, because a new memory DC holds a monochrome 1 x 1 bitmap and one
    // compatible with it would be monochrome.
    bmp.CreateCompatibleBitmap(&dcScreen, 200, 100);
    CBitmap* pOld = dc.SelectObject(&bmp);
    EXPECT_EQ(1, m_box.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN));
    // A bitmap that is still selected into a device context cannot be deleted, so the old one goes
    // back in first.
    dc.SelectObject(pOld);
    // The order is that of overpainting: what comes later lies on top, so the background must be
    // first and the thumb must follow its track.
    const std::vector<std::string> expected = {"background", "frame", "decoration", "caption background",
                                               "caption",    "track", "thumb"};
    EXPECT_EQ(expected, pTheme->m_calls);
    ::DestroyWindow(hPage);
    m_box.DestroyWindow();
    g_PaintManager.SetPaintManager(nullptr);
}

TEST_F(PageContainerFixture, PrintWithChildrenPrintsThePages)
{
    CreateBox(200, 100, 0);
    AddPage(100, 50, "Page", true);
    Layout();
    const CRect rcPage = Page(0);
    ASSERT_FALSE(rcPage.IsRectEmpty());
    CClientDC dcScreen(&m_box);
    for (const bool bChildren : {false, true})
    {
        SCOPED_TRACE(bChildren);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(&dcScreen, 200, 100);
        CBitmap* pOld = dc.SelectObject(&bmp);
        // Black first, so that the page colour at the test point can only come from the print.
        dc.FillSolidRect(0, 0, 200, 100, RGB(0, 0, 0));
        const LPARAM lFlags = PRF_CLIENT | PRF_ERASEBKGND | (bChildren ? PRF_CHILDREN : 0);
        EXPECT_EQ(1, m_box.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), lFlags));
        const CPoint mid = rcPage.CenterPoint();
        EXPECT_EQ(bChildren, dc.GetPixel(mid.x, mid.y) == PageColor());
        dc.SelectObject(pOld);
    }
}

TEST_F(PageContainerFixture, PendingLayoutRunsAtTheNextIdleMessage)
{
    CreateBox(200, 300, 0);
    Layout();
    const HWND hPage = AddPage(100, 50, "Page", true);
    ASSERT_NE(0, m_box.GetPageContainerState() & Box::PCST_LAYOUT_PENDING);
    // A message the thread counts as idle runs the layout first.
    m_box.SendMessage(WM_NULL);
    EXPECT_EQ(0, m_box.GetPageContainerState() & Box::PCST_LAYOUT_PENDING);
    EXPECT_EQ(Page(0), CRect(test_support::WindowRectIn(hPage, m_box.GetSafeHwnd())));
    EXPECT_EQ(Caption(0).bottom + 1, Page(0).top);
}

// ---- hit testing --------------------------------------------------------------------------------

TEST_F(PageContainerFixture, HitCodesPerOrientationGlyphAndIcon)
{
    const HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    for (const bool bHorz : {false, true})
    {
        SCOPED_TRACE(bHorz ? "horizontal" : "vertical");
        CSpyContainer box;
        // The wide margins leave strips around caption and page, and the glyph, the icon and the
        // thin scroll area add the rest, so one box can give all the codes in the table.
        ASSERT_TRUE(box.Create(&m_parent, CRect(10, 10, 310, 310), 5, WS_CHILD | WS_VISIBLE,
                               Box::PCS_EXPAND_GLYPH | Box::PCS_WIDE_MARGINS | Box::PCS_THIN_SCROLL_AREA |
                                   (bHorz ? DWORD(Box::PCS_HORIZONTAL) : 0u)));
        auto add = [&](bool bExpanded) {
            const HWND hWnd = ::CreateWindowExA(0, PageClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100,
                                                box.GetSafeHwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
            box.InsertItem(-1, hWnd, "Caption", hIcon, bExpanded);
        };
        add(true);
        add(false);
        box.UpdatePageContainerWnd(true);
        const PageItem* p0 = box.GetItemAt(0);
        const PageItem* p1 = box.GetItemAt(1);
        const CRect c = p0->m_rcCaption;
        const CRect item = p0->m_rcItem;
        const CSize icon = p0->m_icon.GetSize();
        auto code = [&](int x, int y) {
            CExtPageContainerWnd::HIT_TEST_INFO hti;
            hti.m_pt.SetPoint(x, y);
            box.HitTestPoint(hti);
            return hti.m_dwHitCode;
        };
        const CPoint mid = c.CenterPoint();
        struct Row
        {
            CPoint pt;
            DWORD dwCode;
        };
        std::vector<Row> rows;
        // Glyph pixels run from 4 to 12, a gap of 2 follows, and the icon starts at 4 + 9 + 2 =
        // 15, so the first points lie on the edges of both. Horizontally the same count runs up
        // from the caption's bottom, which is exclusive: -5 to -13 for the glyph, -16 for the
        // first icon row. The codes for the strips swap as well: beside a caption it is 64 when
        // vertical and 16 when horizontal, beside a page 16 and 64.
        if (!bHorz)
        {
            // The glyph 4 pixels in, the icon 2 pixels after it.
            rows = {{CPoint(c.left + 4, mid.y), 8},
                    {CPoint(c.left + 12, mid.y), 8},
                    {CPoint(c.left + 15, mid.y), 4},
                    {CPoint(c.left + 15 + icon.cx - 1, mid.y), 4},
                    {CPoint(c.left + 15 + icon.cx + 2, mid.y), 2},
                    {CPoint(c.left + 2, mid.y), 2},
                    {CPoint(item.left + 1, mid.y), 64},
                    {CPoint(item.left + 1, c.bottom + 20), 16},
                    {CPoint(item.right - 1, c.bottom + 20), 32},
                    {CPoint(mid.x, item.bottom - 1), 128},
                    {CPoint(mid.x, c.bottom + 20), 256},
                    {CPoint(p1->m_rcItem.left + 1, p1->m_rcCaption.CenterPoint().y), 64}};
        }
        else
        {
            // The glyph 4 pixels above the bottom, the icon 2 pixels above it.
            rows = {{CPoint(mid.x, c.bottom - 5), 8},
                    {CPoint(mid.x, c.bottom - 13), 8},
                    {CPoint(mid.x, c.bottom - 16), 4},
                    {CPoint(mid.x, c.bottom - 15 - icon.cy), 4},
                    {CPoint(mid.x, c.bottom - 15 - icon.cy - 3), 2},
                    {CPoint(mid.x, item.top + 1), 16},
                    {CPoint(c.right + 20, item.top + 1), 64},
                    {CPoint(item.right - 1, mid.y), 32},
                    {CPoint(c.right + 20, item.bottom - 1), 128},
                    {CPoint(c.right + 20, mid.y), 256},
                    {CPoint(p1->m_rcCaption.CenterPoint().x, p1->m_rcItem.top + 1), 16}};
        }
        const CRect rcArea = box.GetScrollAreaRect();
        ASSERT_FALSE(rcArea.IsRectEmpty());
        // Code 1 is the scroll area and 0 a point outside the box.
        rows.push_back({rcArea.CenterPoint(), 1});
        rows.push_back({CPoint(-1, 5), 0});
        for (const Row& row : rows)
        {
            SCOPED_TRACE(::testing::Message() << "point " << row.pt.x << "," << row.pt.y);
            EXPECT_EQ(row.dwCode, code(row.pt.x, row.pt.y));
        }
        box.DestroyWindow();
    }
}

// ---- expand rules -------------------------------------------------------------------------------

TEST_F(PageContainerFixture, ExpandRulesForSingleAndKeepBits)
{
    struct Step
    {
        int nIndex;
        bool bExpand;
        bool bResult;
        const char* pszAfter; // E expanded, - collapsed, per item
    };
    struct Row
    {
        DWORD dwStyle;
        std::vector<Step> steps;
    };
    // Each row starts with "E--", and its steps build on one another. With 0x2 expanding a page
    // collapses the rest; with 0x8 collapsing the last open page is refused and returns false. 0xA
    // joins both, so exactly one page stays open there.
    const Row rows[] = {
        {0x0, {{1, true, true, "EE-"}, {0, false, true, "-E-"}, {1, false, true, "---"}}},
        {0x2, {{1, true, true, "-E-"}, {2, true, true, "--E"}, {2, false, true, "---"}}},
        {0x8, {{1, true, true, "EE-"}, {0, false, true, "-E-"}, {1, false, false, "-E-"}}},
        {0xA, {{1, true, true, "-E-"}, {1, false, false, "-E-"}, {2, true, true, "--E"}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "style " << std::hex << row.dwStyle);
        CSpyContainer box;
        ASSERT_TRUE(box.Create(&m_parent, CRect(0, 0, 200, 300), 5, WS_CHILD | WS_VISIBLE,
                               row.dwStyle | Box::PCS_NO_ANIMATION));
        for (int i = 0; i < 3; ++i)
        {
            const HWND hWnd = ::CreateWindowExA(0, PageClassName(), "", WS_CHILD, 0, 0, 50, 50, box.GetSafeHwnd(),
                                                nullptr, ::GetModuleHandleA(nullptr), nullptr);
            box.InsertItem(-1, hWnd, "P", nullptr, i == 0);
        }
        for (const Step& step : row.steps)
        {
            EXPECT_EQ(step.bResult, box.ExpandItem(step.nIndex, step.bExpand, true, false));
            std::string after;
            for (int i = 0; i < 3; ++i)
                after += box.GetItemAt(i)->IsExpanded() ? 'E' : '-';
            EXPECT_EQ(step.pszAfter, after);
        }
        box.DestroyWindow();
    }
}

TEST_F(PageContainerFixture, NormalizingKeepsOneExpandedPage)
{
    const HWND hParent = m_parent.GetSafeHwnd();
    struct Row
    {
        DWORD dwStyle;
        const char* pszBefore;
        const char* pszAfter;
    };
    // 0x2 keeps the first expanded page of several, 0x8 opens the first item when none is open,
    // 0xA does both, and without these bits the state is left as it is.
    const Row rows[] = {{0x2, "-EE", "-E-"}, {0x8, "---", "E--"}, {0xA, "EEE", "E--"}, {0x0, "-EE", "-EE"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszAfter);
        CSpyContainer c;
        ASSERT_TRUE(c.Create(CWnd::FromHandle(hParent), CRect(0, 0, 100, 100), 5, WS_CHILD, row.dwStyle));
        for (int i = 0; i < 3; ++i)
        {
            const HWND hWnd = ::CreateWindowExA(0, PageClassName(), "", WS_CHILD, 0, 0, 50, 50, c.GetSafeHwnd(),
                                                nullptr, ::GetModuleHandleA(nullptr), nullptr);
            c.InsertItem(-1, hWnd, "P", nullptr, row.pszBefore[i] == 'E');
        }
        c.NormalizeExpandedItems();
        std::string after;
        for (int i = 0; i < 3; ++i)
            after += c.GetItemAt(i)->IsExpanded() ? 'E' : '-';
        EXPECT_EQ(row.pszAfter, after);
        c.DestroyWindow();
    }
}

// ---- the fill style's animation ----------------------------------------------------------------

TEST_F(PageContainerFixture, ExpandAnimationTakesFourEasedSteps)
{
    CStillClock clock;
    CClock::Scope useClock(&clock);
    CreateBox(200, 300, Box::PCS_FILL | Box::PCS_KEEP_EXPANDED);
    AddPage(100, 40, "One", true);
    AddPage(100, 40, "Two", false);
    AddPage(100, 40, "Three", false);
    Layout();
    const int D = Page(0).Height() + 1 - 1;
    ASSERT_GT(D, 100);
    // Tells the spy container which item opens and which closes, so that it can record the two
    // page lengths at each step.
    m_box.m_nAnimNew = 2;
    m_box.m_nAnimOld = 0;
    ASSERT_TRUE(m_box.ExpandItem(2, true, true, true));
    ASSERT_EQ(4u, m_box.m_animation.size());
    for (int s = 1; s <= 4; ++s)
    {
        SCOPED_TRACE(s);
        // Step s opens s * s / 25 of the way: with D = 250 that is 10, 40, 90 and 160. The closing
        // page gets the rest, so both together stay at D. The end state, 25 / 25, is not among the
        // recorded steps.
        const int t = static_cast<int>(std::lround(s * s * D / 25.0));
        EXPECT_EQ(t, m_box.m_animation[s - 1].nNewExtent);
        EXPECT_EQ(D - t, m_box.m_animation[s - 1].nOldExtent);
    }
    // A clock that stands still makes every step wait its whole 15 ms.
    EXPECT_EQ(std::vector<DWORD>({15, 15, 15, 15}), m_box.m_waits);
    EXPECT_FALSE(m_box.GetItemAt(0)->IsExpanded());
    EXPECT_TRUE(m_box.GetItemAt(2)->IsExpanded());
    EXPECT_EQ(300, ItemRect(2).bottom);
    // The stretched lengths of the steps must not end up as the preferred size, which is still
    // that of the window at insertion.
    EXPECT_EQ(CSize(100, 40), m_box.GetItemAt(2)->m_rcPreferred.Size());

    // Steps that took their time wait no more; no animation with bit 18.
    CSlowClock slow;
    CClock::Scope useSlow(&slow);
    m_box.m_waits.clear();
    m_box.m_animation.clear();
    m_box.m_nAnimNew = 0;
    m_box.m_nAnimOld = 2;
    ASSERT_TRUE(m_box.ExpandItem(0, true, true, true));
    EXPECT_EQ(4u, m_box.m_animation.size());
    EXPECT_TRUE(m_box.m_waits.empty());
    m_box.m_animation.clear();
}

TEST_F(PageContainerFixture, NoAnimationWithTheNoAnimationBit)
{
    // A still clock would make every animation step wait, so an empty wait list shows that no step
    // was taken.
    CStillClock clock;
    CClock::Scope useClock(&clock);
    CreateBox(200, 300, Box::PCS_FILL | Box::PCS_KEEP_EXPANDED | Box::PCS_NO_ANIMATION);
    AddPage(100, 40, "One", true);
    AddPage(100, 40, "Two", false);
    Layout();
    m_box.m_nAnimNew = 1;
    m_box.m_nAnimOld = 0;
    ASSERT_TRUE(m_box.ExpandItem(1, true, true, true));
    EXPECT_TRUE(m_box.m_waits.empty());
    EXPECT_FALSE(m_box.GetItemAt(0)->IsExpanded());
    EXPECT_TRUE(m_box.GetItemAt(1)->IsExpanded());
}

} // namespace
} // namespace page_container_test
