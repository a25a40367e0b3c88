// The tool box window: its class and creation paths, measuring, the icon
// grid's rows, the walking relations (short rows, crossing groups, pages,
// hidden items), the group switch's steps and shares, hidden captions and
// painting.
#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/toolkit/ribbon/toolbox_test_support.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace toolbox_wnd_test {

using toolbox_test::TBItem;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::Settle;
using toolbox_test::ToolBoxFixture;

using ToolBoxWndTest = ToolBoxFixture;

// A tool box window comes about in two ways here: through the fixture's Create, and through a
// plain CreateWindowExA that a C++ object subclasses afterwards. Both must end with the scroll bar
// child in place. The tool-box style is an argument of Create on the first path and is taken from
// the window's own style word on the second.
TEST_F(ToolBoxWndTest, ClassBarAndBothCreationPaths)
{
    CreateToolBox(120, 120, CExtToolBoxWnd::TBWS_DEFAULT);
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), CExtToolBoxWnd::g_szClassName, &wc));
    // The style word is compared whole, so a bit added to the class registration fails here just
    // as a lost one does.
    EXPECT_EQ(0x400Bu, wc.style);
    EXPECT_STREQ("Talvex-ToolBoxWnd", CExtToolBoxWnd::g_szClassName);

    HWND hBar = ::GetDlgItem(m_box.m_hWnd, CExtToolBoxWnd::ID_SCROLL_BAR);
    ASSERT_NE(nullptr, hBar);
    // Shown at creation; the tool-box layout hides it.
    EXPECT_EQ(0x40000005u, static_cast<DWORD>(::GetWindowLongA(hBar, GWL_STYLE)) & 0x4000000Fu);
    EXPECT_NE(nullptr, m_box.GetToolTipCtrl().GetSafeHwnd());
    // The style argument of Create is kept apart from the window's WS_ styles and comes back
    // unchanged.
    EXPECT_EQ(static_cast<DWORD>(CExtToolBoxWnd::TBWS_DEFAULT), m_box.GetToolBoxWndStyle());
    // Empty: no group to go to, the keys and the wheel do nothing.
    EXPECT_EQ(nullptr, m_box.SelectNextGroup(false));
    // False means the key was not taken. A box without items has to reach this answer without
    // following an active group, since there is none.
    EXPECT_FALSE(m_box.OnNavigationKey(VK_DOWN));
    EXPECT_FALSE(m_box.OnMouseWheelScroll(0, -WHEEL_DELTA, true));

    // A window of the class made elsewhere and subclassed: its low style
    // word becomes the tool-box style.
    HWND hWnd = ::CreateWindowExA(0, CExtToolBoxWnd::g_szClassName, "", WS_CHILD | WS_VISIBLE | 0x0082, 200, 10, 100,
                                  100, m_window.hwnd(), nullptr, AfxGetInstanceHandle(), nullptr);
    // At this point the window exists and has had its creation messages, but no C++ object is
    // attached. The set-up that depends on the object therefore has to happen during
    // SubclassWindow.
    ASSERT_NE(nullptr, hWnd);
    toolbox_test::CRecordingToolBox boxSubclassed;
    ASSERT_TRUE(boxSubclassed.SubclassWindow(hWnd));
    // The low 16 bits move rather than being copied: 0x0082 turns up as the tool-box style, and
    // the window's own low style word reads 0 afterwards.
    EXPECT_EQ(0x0082u, boxSubclassed.GetToolBoxWndStyle());
    EXPECT_EQ(0u, static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)) & 0xFFFFu);
    EXPECT_NE(nullptr, ::GetDlgItem(hWnd, CExtToolBoxWnd::ID_SCROLL_BAR));
    // TearDown destroys m_box alone, so this second window is ended here, while the local object
    // that handles its messages still exists.
    boxSubclassed.DestroyWindow();
}

// Sizes are checked three ways: read back after a layout for the active group's icon item, asked
// straight from Measure for an item of the other group, and read again once the captions are
// hidden.
TEST_F(ToolBoxWndTest, MeasuresIconItemsListItemsAndHiddenCaptions)
{
    CreateToolBox(200, 200, CExtToolBoxWnd::TBWS_DEFAULT);
    // AddGroup names its items by prefix and number, so the group whose item has a text of its own
    // is built with ItemInsert directly.
    TBItem* pList = m_box.ItemInsert(nullptr, "Lista", nullptr, -1, false);
    TBItem* pEmpty = m_box.ItemInsert(pList, "", nullptr, -1, false);
    std::vector<TBItem*> icons;
    TBItem* pGrid = AddGroup("I", 1, true, &icons);
    m_box.ItemSelect(pGrid, false, false);
    Layout();
    // Later tests build on this size: columns of icon items are 34 pixels apart, and rows are 31
    // apart, the height of 30 plus one pixel between rows.
    EXPECT_EQ(CSize(34, 30), icons[0]->GetSize());
    CClientDC dc(&m_box);
    EXPECT_EQ(CSize(8, 18), pEmpty->Measure(dc));
    EXPECT_GT(pList->GetSize().cy, 0);

    // The last argument is true, so the style change brings its own update and no Layout call
    // follows. Pumping lets the messages it queued run before the sizes are read.
    m_box.ModifyToolBoxWndStyle(CExtToolBoxWnd::TBWS_HIDE_CAPTIONS, 0, true);
    test_support::PumpPending();
    EXPECT_EQ(CSize(0, 0), pList->GetSize());
    EXPECT_EQ(CSize(0, 0), pGrid->GetSize());
    EXPECT_TRUE(m_box.ItemGetRect(pGrid).IsRectEmpty());
    // The items stay, right under the hidden captions.
    const CRect rcIcon = m_box.ItemGetRect(icons[0]);
    // The size is still the measured one: 34 - 0 wide and 32 - 2 high. Hiding a caption takes away
    // the caption's room and leaves the item as it was.
    EXPECT_EQ(CRect(0, 2, 34, 32), rcIcon);
    // The centre of that rectangle is (17, 17). Hit testing must find the item there although its
    // group's caption now has an empty rectangle.
    EXPECT_EQ(icons[0], m_box.ItemHitTest(rcIcon.CenterPoint().x, rcIcon.CenterPoint().y));
}

// One set of five icon items is laid out again at three client widths. The positions and the
// row-end marks are both checked, because the row relations walk by the marks and painting goes by
// the positions.
TEST_F(ToolBoxWndTest, IconGridWrapsAtTheClientWidth)
{
    struct Case
    {
        int cx;
        std::vector<int> rowEnds; // indexes carrying the row-end mark
        std::vector<CPoint> positions;
    };
    // At 100 pixels two items take 68 and a third would reach 102, so the rows are [0 1][2 3][4].
    // At 200 all five need 170 and share one row. The last item carries no row-end mark in these
    // cases: the mark says that another row follows.
    const Case cases[] = {
        {100, {1, 3}, {{0, 0}, {34, 0}, {0, 31}, {34, 31}, {0, 62}}},
        {200, {}, {{0, 0}, {34, 0}, {68, 0}, {102, 0}, {136, 0}}},
        // Narrower than one item: each item gets a row of its own.
        {30, {0, 1, 2, 3}, {{0, 0}, {0, 31}, {0, 62}, {0, 93}, {0, 124}}},
    };
    CreateToolBox(100, 300, CExtToolBoxWnd::TBWS_DEFAULT | CExtToolBoxWnd::TBWS_HIDE_CAPTIONS);
    std::vector<TBItem*> items;
    TBItem* pGroup = AddGroup("I", 5, true, &items);
    m_box.ItemSelect(pGroup, false, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cx);
        // The items stay the same from case to case. Going from 100 to 200 pixels, the layout must
        // take away the marks it had set on items 1 and 3, or the second case fails.
        m_box.SetWindowPos(nullptr, 0, 0, c.cx, 300, SWP_NOMOVE | SWP_NOZORDER);
        Layout();
        for (size_t i = 0; i < items.size(); ++i)
        {
            const bool bRowEnd = std::find(c.rowEnds.begin(), c.rowEnds.end(), static_cast<int>(i)) != c.rowEnds.end();
            EXPECT_EQ(bRowEnd, (items[i]->GetState() & CExtToolBoxWnd::ITEM_ROW_END) != 0) << i;
            // Items start one pixel under the (hidden) caption.
            EXPECT_EQ(c.positions[i], CPoint(items[i]->GetLeft(), items[i]->GetTop() - 1)) << i;
        }
    }
}

// Moving by rows keeps the column where it can. The cases cover what happens when the target row
// is too short, when there is no further row, and when the next group has nothing to land on.
TEST_F(ToolBoxWndTest, RowRelationWithShortRowsAndAcrossGroups)
{
    // Tree mode, every group expanded, 100 pixels: A = [a0 a1][a2 a3][a4],
    // E without items, B = [b0 b1][b2].
    CreateToolBox(100, 300, CExtToolBoxWnd::TBWS_TREE_MODE);
    std::vector<TBItem*> a, b;
    AddGroup("A", 5, true, &a);
    AddGroup("E", 0, true);
    AddGroup("B", 3, true, &b);
    // Expansion comes before the cases because the relation is asked for visible items, and a
    // collapsed group shows none of its own.
    m_box.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND, true, false);
    test_support::PumpPending();
    // The cases assume that the icons wrap after two columns. If the layout had not run, or had
    // wrapped elsewhere, the expected items below would be meaningless, so the test stops here.
    ASSERT_NE(0u, a[3]->GetState() & CExtToolBoxWnd::ITEM_ROW_END);

    struct Case
    {
        TBItem* pFrom;
        int nCount;
        bool bCross;
        TBItem* pExpected;
    };
    // From a[3], column 1 of the second row, one row down is [a4]; it has no column 1, so its last
    // item a[4] is taken. From b[1] upwards with crossing, the walk passes E and meets the same
    // short row of A. Where no row is left, the starting item is returned rather than null.
    const Case cases[] = {
        {a[3], 1, false, a[4]},                           // the short row gives its last item
        {a[4], -1, false, a[2]}, {a[1], -1, false, a[1]}, // first row: the item itself
        {a[4], 1, false, a[4]},                           // last row without crossing
        {a[4], 1, true, b[0]},                            // over the group without items
        {b[1], -1, true, a[4]},                           // column 1 of a short last row
        {b[0], -1, true, a[4]},  {b[2], 1, true, b[2]},   // no later group with items
        {a[0], -1, true, a[0]},  {a[2], 0, true, a[2]},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pFrom->TextGet()) + " " + std::to_string(c.nCount) + (c.bCross ? " cross" : ""));
        const DWORD dwCross = CExtToolBoxWnd::TBWS_CROSS_GROUPS;
        // One call sets the crossing bit or clears it, so a case does not inherit the setting of
        // the case before it.
        m_box.ModifyToolBoxWndStyle(c.bCross ? dwCross : 0, c.bCross ? 0 : dwCross, false);
        EXPECT_EQ(c.pExpected, c.pFrom->ItemGetNext(CExtToolBoxWnd::REL_ROW, c.nCount, true));
    }
    // The column is counted within the row, not the group: b[1] is in column 1, while a[4], the
    // fifth item of its group, is in column 0.
    EXPECT_EQ(1, b[1]->GetColumnIndex(true));
    EXPECT_EQ(0, a[4]->GetColumnIndex(true));
}

// A page is worked out from the height of the items area, so each case resizes the window and lays
// it out before asking. The column is kept as in a move by rows.
TEST_F(ToolBoxWndTest, PageRelationsClimbWhatTheItemsAreaShows)
{
    // Hidden captions: the items area is the client height less 3. Rows of
    // icon items are 31 pixels apart: [i0 i1] ... [i8 i9][i10].
    struct Case
    {
        int cy;
        int nFrom;
        int nRelation;
        int nExpected;
    };
    // Item n stands in row n / 2, column n % 2. A client height of 112 leaves an area of 109,
    // which holds three whole rows (62 + 30 = 92, while a fourth would end at 123). Going down
    // from item 1 leads two rows on to 5; going up from item 10 leads three rows back to 4. A
    // height of 20 leaves 17, less than one item, and the move is still one row, so the key cannot
    // get stuck.
    const Case cases[] = {
        {112, 1, CExtToolBoxWnd::REL_PAGE_DOWN, 5},  // two rows fit below
        {112, 9, CExtToolBoxWnd::REL_PAGE_DOWN, 10}, // into the short row
        {112, 10, CExtToolBoxWnd::REL_PAGE_UP, 4},   // three rows above
        {20, 2, CExtToolBoxWnd::REL_PAGE_DOWN, 4},   // lower than an item: one row
        {20, 2, CExtToolBoxWnd::REL_PAGE_UP, 0},
    };
    CreateToolBox(100, 112, CExtToolBoxWnd::TBWS_DEFAULT | CExtToolBoxWnd::TBWS_HIDE_CAPTIONS);
    std::vector<TBItem*> items;
    TBItem* pGroup = AddGroup("I", 11, true, &items);
    m_box.ItemSelect(pGroup, false, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.cy) + " from " + std::to_string(c.nFrom));
        m_box.SetWindowPos(nullptr, 0, 0, 100, c.cy, SWP_NOMOVE | SWP_NOZORDER);
        Layout();
        // The expected items follow from this height, so a different area stops the test before
        // the relation is asked.
        ASSERT_EQ(c.cy - 3, m_box.GetItemsAreaRect().Height());
        EXPECT_EQ(items[c.nExpected], items[c.nFrom]->ItemGetNext(c.nRelation, 0, true));
    }
}

// The animated switch is observed through WaitGroupSwitchStep, which the recording box overrides
// to note the percentage and the area's height at each wait. The lists of steps and heights are
// then compared with values computed here.
TEST_F(ToolBoxWndTest, GroupSwitchStepsAndShares)
{
    CreateToolBox(150, 240, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> first;
    TBItem* pFirst = AddGroup("G", 3, false, &first);
    AddGroup("H", 3, false);
    TBItem* pLast = AddGroup("K", 3, false);
    m_box.ItemSelect(pFirst, false, false);
    Layout();
    // The set-up selection is made without redraw and must leave no steps behind, since the
    // recorded list is later compared as a whole.
    ASSERT_TRUE(m_box.m_steps.empty());
    // What remains for items is the client height less each caption and the pixel under it. The
    // captions are measured at run time because their height is not fixed by the test.
    int nItemsHeight = 240;
    for (TBItem* p = m_box.ItemGetRoot()->ItemGetNext(CExtToolBoxWnd::REL_FIRST_CHILD); p != nullptr;
         p = p->ItemGetNext(CExtToolBoxWnd::REL_SIBLING, 1))
        nItemsHeight -= p->GetSize().cy + 1;

    // This selects a caption with redraw. The steps run inside the call, so the list is complete
    // when it returns.
    ASSERT_TRUE(m_box.ItemSelect(pLast, true, true));
    std::vector<int> expected;
    // The percentages go 0, 4, 8 and so on up to 32, then 40, 48 and on to 96: nine steps of the
    // slow start and eight of the faster rest. The next value, 104, is past the end and gets no
    // step.
    for (int p = 0; p < 100; p += p < 32 ? 4 : 8)
        expected.push_back(p);
    std::vector<int> percents;
    for (const auto& step : m_box.m_steps)
    {
        percents.push_back(step.first);
        // The new group's share of the items height, less the 2-pixel gap;
        // an area under 4 pixels is empty.
        const int nShare = ::MulDiv(nItemsHeight, step.first, 100) - 2;
        // At 0 percent the share is 0 - 2 = -2, which counts as empty. With 180 pixels for items,
        // 4 percent would be 7 after rounding and leave 5, already enough to show.
        EXPECT_EQ(nShare < 4 ? 0 : nShare, step.second) << step.first;
    }
    EXPECT_EQ(expected, percents);
    // Minus one stands for no switch in progress. It cannot be confused with the first step, whose
    // percentage is 0.
    EXPECT_EQ(-1, m_box.GetGroupSwitchPercent());
    EXPECT_EQ(pLast, m_box.ItemGetActiveGroup());
    // The group being left carries a mark while the steps run. It must be gone from each group
    // afterwards, or a later layout could still give the old group a share.
    for (TBItem* p = m_box.ItemGetRoot()->ItemGetNext(CExtToolBoxWnd::REL_FIRST_CHILD); p != nullptr;
         p = p->ItemGetNext(CExtToolBoxWnd::REL_SIBLING, 1))
        EXPECT_EQ(0u, p->GetState() & CExtToolBoxWnd::ITEM_PREV_ACTIVE_GROUP);

    // Selecting an item of another group activates it without the steps.
    m_box.m_steps.clear();
    // This call has the same arguments as the animated one above. The difference is the target: an
    // item inside a group rather than a caption.
    ASSERT_TRUE(m_box.ItemSelect(first[1], true, true));
    EXPECT_TRUE(m_box.m_steps.empty());
    EXPECT_EQ(pFirst, m_box.ItemGetActiveGroup());
    EXPECT_NE(0u, first[1]->GetState() & CExtToolBoxWnd::ITEM_SELECTED);
    // The root is the parent of the groups and can itself be neither active nor selected, so the
    // call is refused.
    EXPECT_FALSE(m_box.ItemSelect(m_box.ItemGetRoot(), true, true));
}

// The recorded events show the order in which changes are announced, which callers may depend on.
// Three phases are compared, with the record cleared between them: insertion, changes of state,
// and removal.
TEST_F(ToolBoxWndTest, InsertRemoveAndStateInvariantsNotify)
{
    using Event = toolbox_test::CRecordingToolBox::Event;
    CreateToolBox(160, 200, CExtToolBoxWnd::TBWS_DEFAULT);
    TBItem* pG = m_box.ItemInsert(nullptr, "G", nullptr, -1, false);
    TBItem* pB = m_box.ItemInsert(pG, "b", nullptr, -1, false);
    TBItem* pA = m_box.ItemInsert(pG, "a", nullptr, 0, false);   // before the first child
    TBItem* pC = m_box.ItemInsert(pG, "c", nullptr, 9, false);   // past the end: appended
    TBItem* pAB = m_box.ItemInsert(pG, "ab", nullptr, 1, false); // between
    TBItem* pH = m_box.ItemInsert(nullptr, "H", nullptr, -1, false);
    EXPECT_EQ(CExtToolBoxWnd::ITEM_INITIAL_STATE, pB->GetState());
    std::vector<TBItem*> order;
    for (TBItem* p = pG->ItemGetNext(CExtToolBoxWnd::REL_FIRST_CHILD); p != nullptr;
         p = p->ItemGetNext(CExtToolBoxWnd::REL_SIBLING, 1))
        order.push_back(p);
    // The inserts built the list step by step: b, then a b, then a b c, then a ab b c. Index 0
    // puts an item in front, and index 1 puts it before the child that was second.
    EXPECT_EQ((std::vector<TBItem*>{pA, pAB, pB, pC}), order);
    EXPECT_EQ(pC, pA->ItemGetNext(CExtToolBoxWnd::REL_SIBLING, 3));
    // Walking past the last sibling gives null instead of stopping at the last one; three steps
    // from the first of four items is as far as it goes.
    EXPECT_EQ(nullptr, pA->ItemGetNext(CExtToolBoxWnd::REL_SIBLING, 4));
    EXPECT_EQ(pAB, pG->ItemGetNext(CExtToolBoxWnd::REL_CHILD, 1));
    // Events follow the order of the calls, not the order of the siblings, and creating the window
    // has announced nothing before them.
    EXPECT_EQ((std::vector<Event>{{'I', nullptr, pG},
                                  {'I', nullptr, pB},
                                  {'I', nullptr, pA},
                                  {'I', nullptr, pC},
                                  {'I', nullptr, pAB},
                                  {'I', nullptr, pH}}),
              m_box.m_events);

    // One selected item among siblings, one active group: the one that
    // loses the flag is named in the notification.
    m_box.m_events.clear();
    pA->ModifyState(CExtToolBoxWnd::ITEM_SELECTED);
    // Giving the flag to pB takes it from pA within the same call, and a single event names both.
    // The return value is the state before the change, so it lacks the flag just added.
    const DWORD dwOld = pB->ModifyState(CExtToolBoxWnd::ITEM_SELECTED);
    EXPECT_EQ(0u, dwOld & CExtToolBoxWnd::ITEM_SELECTED);
    EXPECT_EQ(0u, pA->GetState() & CExtToolBoxWnd::ITEM_SELECTED);
    pB->ModifyState(0, CExtToolBoxWnd::ITEM_SELECTED);
    pG->ModifyState(CExtToolBoxWnd::ITEM_ACTIVE_GROUP);
    pH->ModifyState(CExtToolBoxWnd::ITEM_ACTIVE_GROUP);
    EXPECT_EQ(
        (std::vector<Event>{{'S', nullptr, pA}, {'S', pA, pB}, {'S', pB, nullptr}, {'A', nullptr, pG}, {'A', pG, pH}}),
        m_box.m_events);
    // The active group is at 0, and pG, which stands directly before it, is at 1.
    EXPECT_EQ(0, pH->GetPositionToActive());
    EXPECT_EQ(1, pG->GetPositionToActive());

    // Removal: children first, then the item; references to it go.
    ASSERT_TRUE(m_box.ItemSelect(pG, false, false));
    // The selection just made pG active and announced that. Clearing afterwards leaves the
    // removal's events alone in the record.
    m_box.m_events.clear();
    m_box.ItemRemove(pG);
    EXPECT_EQ((std::vector<Event>{
                  {'R', pA, nullptr}, {'R', pAB, nullptr}, {'R', pB, nullptr}, {'R', pC, nullptr}, {'R', pG, nullptr}}),
              m_box.m_events);
    // Removing the active group does not pass the activity on to pH; the box is left without an
    // active group, and no 'A' event was recorded for it.
    EXPECT_EQ(nullptr, m_box.ItemGetActiveGroup());
    EXPECT_EQ(pH, m_box.ItemGetRoot()->ItemGetNext(CExtToolBoxWnd::REL_FIRST_CHILD));
    // pH was the second group. Its link to the removed neighbour must be cut, or walking backwards
    // would reach freed memory.
    EXPECT_EQ(nullptr, pH->ItemGetNext(CExtToolBoxWnd::REL_SIBLING, -1));
    EXPECT_EQ(1, m_box.ItemGetRoot()->ChildCount());
}

// The two modes scroll by different means: the tool box moves the items inside the active group's
// area, the tree scrolls the whole content with a scroll bar. The same selection, far down the
// list, has to end up in view in both.
TEST_F(ToolBoxWndTest, SelectionIsKeptVisibleInBothModes)
{
    struct Case
    {
        const char* pszName;
        DWORD dwStyle;
    };
    const Case cases[] = {
        {"tool box", CExtToolBoxWnd::TBWS_DEFAULT},
        {"tree", CExtToolBoxWnd::TBWS_DEFAULT | CExtToolBoxWnd::TBWS_TREE_MODE | CExtToolBoxWnd::TBWS_AUTO_VSCROLL},
    };
    CreateToolBox(140, 150, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> items;
    TBItem* pGroup = AddGroup("G", 20, false, &items);
    AddGroup("H", 2, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Adding the style and removing its complement replaces the whole style, so nothing of the
        // previous mode remains.
        m_box.ModifyToolBoxWndStyle(c.dwStyle, ~c.dwStyle, false);
        // The result is not checked because outside tree mode a group does not expand. In tree
        // mode the step is needed for the items to have a place at all.
        m_box.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND, false);
        // Starting from the first item puts the view at the top, so the scrolling found later
        // comes from selecting item 17.
        ASSERT_TRUE(m_box.ItemSelect(items[0], false, true));
        Layout();
        // With redraw: the layout runs now and scrolls the item in.
        ASSERT_TRUE(m_box.ItemSelect(items[17], true, true));
        EXPECT_EQ(pGroup, m_box.ItemGetActiveGroup());
        CRect rcVisible;
        if ((c.dwStyle & CExtToolBoxWnd::TBWS_TREE_MODE) != 0)
        {
            EXPECT_NE(nullptr, m_box.GetScrollBarCtrl(SB_VERT));
            EXPECT_TRUE(m_box.GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
            // The visible part is the client area without the scroll bar, since an item under the
            // bar would count as visible otherwise.
            m_box.GetClientRectNoBars(rcVisible);
            EXPECT_GT(m_box.GetScrollPositions().y, 0);
        }
        else
        {
            rcVisible = m_box.GetItemsAreaRect();
            EXPECT_GT(m_box.GetItemsScrollPos(), 0);
        }
        const CRect rcItem = m_box.ItemGetRect(items[17]);
        EXPECT_GE(rcItem.top, rcVisible.top);
        EXPECT_LE(rcItem.bottom, rcVisible.bottom);
        // The rectangle already includes the scroll offset. Hit testing has to apply the same
        // offset, or a click would reach a different item from the one drawn there.
        EXPECT_EQ(items[17], m_box.ItemHitTest(rcItem.CenterPoint().x, rcItem.CenterPoint().y));
    }
}

// Single pixels are compared with the paint manager's colours. The probes sit on the frame lines
// and just inside them, which tells raised from sunken and one mark from the other without a
// reference picture.
TEST_F(ToolBoxWndTest, PaintsFramesMarksAndBothModes)
{
    CreateToolBox(160, 200, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> items;
    TBItem* pGroup = AddGroup("Grupo", 4, false, &items);
    std::vector<TBItem*> icons;
    AddGroup("Icones", 6, true, &icons);
    items[1]->ModifyState(CExtToolBoxWnd::ITEM_STRONG_MARK);
    items[2]->ModifyState(CExtToolBoxWnd::ITEM_MARK);
    m_box.ItemSelect(items[0], false, false);
    Layout();
    // Painting is forced to finish here; otherwise the capture could hold the window as it was
    // before the states were set.
    m_box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CExtPaintManager* pPM = m_box.GetPaintManager();
    ASSERT_NE(nullptr, pPM);
    test_support::PixelCapture shot;
    ASSERT_TRUE(shot.CaptureWindow(m_box.m_hWnd));
    struct Probe
    {
        const char* pszName;
        CPoint pt;
        int nColor;
    };
    const CRect rcCaption = m_box.ItemGetRect(pGroup);
    const CRect rcSelected = m_box.ItemGetRect(items[0]);
    const CRect rcStrong = m_box.ItemGetRect(items[1]);
    const CRect rcMark = m_box.ItemGetRect(items[2]);
    // A raised frame is light at the top left and dark at the bottom right, and a sunken one is
    // the reverse. The right and bottom of a rectangle lie outside it, hence the 1 taken off for
    // the last pixel. The marks are probed inside the frame, where the fill shows.
    const Probe probes[] = {
        {"caption raised, top-left", rcCaption.TopLeft(), COLOR_3DHILIGHT},
        {"caption raised, bottom-right", CPoint(rcCaption.right - 1, rcCaption.bottom - 1), COLOR_3DSHADOW},
        {"caption face", CPoint(rcCaption.right - 3, rcCaption.top + 2), 1000},
        {"selected item sunken, top-left", rcSelected.TopLeft(), COLOR_3DSHADOW},
        {"selected item sunken, bottom-right", CPoint(rcSelected.right - 1, rcSelected.bottom - 1), COLOR_3DHILIGHT},
        {"strong mark", CPoint(rcStrong.right - 3, rcStrong.top + 2), COLOR_3DDKSHADOW},
        {"mark", CPoint(rcMark.right - 3, rcMark.top + 2), COLOR_3DSHADOW},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pPM->GetColor(p.nColor), shot.GetPixel(p.pt.x, p.pt.y)) << p.pszName;
    // The scroll buttons: the down one is disabled at the end of the range.
    EXPECT_FALSE(m_box.GetUpButtonRect().IsRectEmpty());
    EXPECT_FALSE(m_box.CanScrollItems(true));

#ifdef LEILAO_RIBBON_SCREENSHOT_DIR
    // This part runs in builds that name a folder for the pictures. CreateDirectoryA makes one
    // level at a time, so the parent comes first; a folder that already exists makes the call
    // fail, which does no harm. The pictures are written out and not compared.
    const std::string sDir = LEILAO_RIBBON_SCREENSHOT_DIR;
    ::CreateDirectoryA(sDir.substr(0, sDir.rfind('/')).c_str(), nullptr);
    ::CreateDirectoryA(sDir.c_str(), nullptr);
    shot.SavePng(sDir + "/toolbox_toolbox_mode.png");
    m_box.ModifyToolBoxWndStyle(CExtToolBoxWnd::TBWS_TREE_MODE | CExtToolBoxWnd::TBWS_AUTO_VSCROLL |
                                CExtToolBoxWnd::TBWS_CAPTION_GLYPH);
    m_box.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND);
    // The tree's scroll bar is a child window, so the children are redrawn as well before the
    // second picture.
    m_box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PixelCapture tree;
    ASSERT_TRUE(tree.CaptureWindow(m_box.m_hWnd));
    tree.SavePng(sDir + "/toolbox_tree_mode.png");
#endif
}

// One hidden item separates the two ways of counting: the same walk gives different results with
// and without it. The table runs through the relations, including their answers where there is
// nothing to find.
TEST_F(ToolBoxWndTest, WalkingRelationsSkipHiddenItemsWhenAsked)
{
    // Icons in 100 pixels with a2 hidden: the rows are [a0 a1][a2 a3 a4][a5]
    // (a1 and a4 end their rows); B lists b0, b1.
    CreateToolBox(100, 300, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> a, b;
    TBItem* pA = AddGroup("A", 6, true, &a);
    TBItem* pB = AddGroup("B", 2, false, &b);
    // The item is hidden before the layout, so it takes no width: a[3] and a[4] fill the second
    // row, and a[5] moves to the third.
    a[2]->ModifyState(0, CExtToolBoxWnd::ITEM_VISIBLE);
    m_box.ItemSelect(pA, false, false);
    Layout();
    ASSERT_NE(0u, a[1]->GetState() & CExtToolBoxWnd::ITEM_ROW_END);
    ASSERT_NE(0u, a[4]->GetState() & CExtToolBoxWnd::ITEM_ROW_END);
    TBItem* pRoot = m_box.ItemGetRoot();
    struct Case
    {
        const char* pszName;
        TBItem* pFrom;
        int nRelation;
        int nCount;
        bool bVisibleOnly;
        TBItem* pExpected;
    };
    // From a[1], two visible siblings on are a[3] and a[4], so the walk ends at a[4]; counting the
    // hidden a[2] it ends at a[3]. The start of a[4]'s row is the item after a[1]'s row-end mark:
    // a[2] when hidden items count, a[3] when they do not. Sibling and child relations give null
    // when they run out, while the row relations give the item itself.
    const Case cases[] = {
        {"sibling +2, visible", a[1], CExtToolBoxWnd::REL_SIBLING, 2, true, a[4]},
        {"sibling +2, all", a[1], CExtToolBoxWnd::REL_SIBLING, 2, false, a[3]},
        {"sibling -2, visible", a[4], CExtToolBoxWnd::REL_SIBLING, -2, true, a[1]},
        {"sibling past the end", a[4], CExtToolBoxWnd::REL_SIBLING, 2, true, nullptr},
        {"sibling 0", a[4], CExtToolBoxWnd::REL_SIBLING, 0, true, a[4]},
        {"child 2, visible", pA, CExtToolBoxWnd::REL_CHILD, 2, true, a[3]},
        {"child 2, all", pA, CExtToolBoxWnd::REL_CHILD, 2, false, a[2]},
        {"child of an item", a[0], CExtToolBoxWnd::REL_CHILD, 0, true, nullptr},
        {"parent", a[3], CExtToolBoxWnd::REL_PARENT, 0, true, pA},
        {"parent of a group", pB, CExtToolBoxWnd::REL_PARENT, 0, true, pRoot},
        {"first sibling", a[3], CExtToolBoxWnd::REL_FIRST_SIBLING, 0, true, a[0]},
        {"first sibling of the root", pRoot, CExtToolBoxWnd::REL_FIRST_SIBLING, 0, true, pRoot},
        {"last sibling", a[3], CExtToolBoxWnd::REL_LAST_SIBLING, 0, true, a[5]},
        {"first child", pA, CExtToolBoxWnd::REL_FIRST_CHILD, 0, true, a[0]},
        {"last child", pRoot, CExtToolBoxWnd::REL_LAST_CHILD, 0, true, pB},
        {"row start, visible", a[4], CExtToolBoxWnd::REL_ROW_FIRST, 0, true, a[3]},
        {"row start, all", a[4], CExtToolBoxWnd::REL_ROW_FIRST, 0, false, a[2]},
        {"row end", a[3], CExtToolBoxWnd::REL_ROW_LAST, 0, true, a[4]},
        {"row end of the last row", a[5], CExtToolBoxWnd::REL_ROW_LAST, 0, true, a[5]},
        {"row start of a list item", b[1], CExtToolBoxWnd::REL_ROW_FIRST, 0, true, b[1]},
        {"row end of a group", pA, CExtToolBoxWnd::REL_ROW_LAST, 0, true, pA},
        {"unknown relation", a[0], 13, 0, true, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pExpected, c.pFrom->ItemGetNext(c.nRelation, c.nCount, c.bVisibleOnly)) << c.pszName;
    // The column counts the earlier items of the row.
    EXPECT_EQ(1, a[4]->GetColumnIndex(true));
    // a[2] and a[3] stand before a[4] in its row, so the column is 2 with the hidden item and 1
    // without it.
    EXPECT_EQ(2, a[4]->GetColumnIndex(false));
    EXPECT_EQ(0, b[1]->GetColumnIndex(true));
    EXPECT_EQ(5, a[5]->IndexInParent(false));
    // Without the hidden a[2], the sixth item has four before it.
    EXPECT_EQ(4, a[5]->IndexInParent(true));
    EXPECT_EQ(5, pA->ChildCount(true));
    EXPECT_EQ(6, a[0]->SiblingCount(false));
}

// The scroll buttons (raised, sunken while held, an enabled or an embossed
// disabled arrow), items painted as push buttons, and the window's own
// background colours.
TEST_F(ToolBoxWndTest, PaintsScrollButtonsPushButtonItemsAndOwnBackground)
{
    // The height is too small for twelve items, so both scroll buttons appear; the assertion on
    // the scroll range confirms it.
    CreateToolBox(120, 120, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> items;
    AddGroup("G", 12, false, &items);
    // Selected before the first layout, so that no cross-fade runs; the
    // mouse stays off the items.
    m_box.ItemSelect(items[0], false, false);
    CRect rcBox;
    m_box.GetWindowRect(&rcBox);
    MouseMoveTo(CPoint(rcBox.right + 150, rcBox.top));
    Layout();
    ASSERT_GT(m_box.GetItemsScrollMax(), 0);
    CExtPaintManager* pPM = m_box.GetPaintManager();
    ASSERT_NE(nullptr, pPM);
    // An ASSERT inside the lambda leaves the lambda alone, so a failed capture is reported but
    // does not end the test at once.
    auto capture = [this](test_support::PixelCapture& shot) {
        m_box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(shot.CaptureWindow(m_box.m_hWnd));
    };
    auto count = [](const test_support::PixelCapture& shot, const CRect& rc, COLORREF clr) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += shot.GetPixel(x, y) == clr ? 1 : 0;
        return n;
    };
    const COLORREF clrHighlight = pPM->GetColor(COLOR_3DHILIGHT);
    const COLORREF clrShadow = pPM->GetColor(COLOR_3DSHADOW);
    const COLORREF clrArrow = pPM->GetColor(1015);
    const COLORREF clrGrey = pPM->GetColor(COLOR_GRAYTEXT);
    // The counts below tell an enabled arrow from a disabled one by these two colours. In a theme
    // where they are equal the counts would prove nothing.
    ASSERT_NE(clrArrow, clrGrey);

    // At the top of the range the up button is disabled, the down one is
    // not; held, the down button is sunken.
    const CRect rcUp = m_box.GetUpButtonRect();
    const CRect rcDown = m_box.GetDownButtonRect();
    ASSERT_FALSE(rcUp.IsRectEmpty());
    ASSERT_FALSE(rcDown.IsRectEmpty());
    test_support::PixelCapture shot;
    // The picture at rest is taken before the mouse goes to the button, so it holds neither a
    // hover look nor a pressed one.
    capture(shot);
    MouseMoveTo(ScreenPointOf(rcDown));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    // Sent input arrives through the message queue, so the test pumps until the flag says that the
    // button is held, for at most 5000 milliseconds.
    ASSERT_TRUE(
        test_support::PumpUntil([&] { return (m_box.GetInternalFlags() & CExtToolBoxWnd::TBF_DOWN_HELD) != 0; }, 5000));
    // With the repeat stopped, the items stay where they are while the held button is captured.
    m_box.KillTimer(CExtToolBoxWnd::TIMER_SCROLL_REPEAT);
    test_support::PixelCapture held;
    capture(held);
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    struct Probe
    {
        const char* pszName;
        const test_support::PixelCapture* pShot;
        CPoint pt;
        COLORREF clr;
    };
    const Probe probes[] = {
        {"up raised, top-left", &shot, rcUp.TopLeft(), clrHighlight},
        {"up raised, bottom-right", &shot, rcUp.BottomRight() - CSize(1, 1), clrShadow},
        {"up face", &shot, rcUp.TopLeft() + CSize(1, 1), pPM->GetColor(COLOR_3DFACE)},
        {"down raised, top-left", &shot, rcDown.TopLeft(), clrHighlight},
        {"down held, top-left", &held, rcDown.TopLeft(), clrShadow},
        {"down held, bottom-right", &held, rcDown.BottomRight() - CSize(1, 1), clrHighlight},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.clr, p.pShot->GetPixel(p.pt.x, p.pt.y)) << p.pszName;
    // The frames are left out of the counting. The raised frame contains highlight pixels itself,
    // and the check for the embossed arrow's highlight would pass on those alone.
    CRect rcUpInside = rcUp, rcDownInside = rcDown;
    rcUpInside.DeflateRect(1, 1);
    rcDownInside.DeflateRect(1, 1);
    EXPECT_GT(count(shot, rcDownInside, clrArrow), 0);
    EXPECT_EQ(0, count(shot, rcDownInside, clrGrey));
    EXPECT_EQ(0, count(shot, rcUpInside, clrArrow));
    EXPECT_GT(count(shot, rcUpInside, clrGrey), 0);
    EXPECT_GT(count(shot, rcUpInside, clrHighlight), 0);

    // Push-button items: the selected item is the paint manager's push
    // button, an item at rest keeps the background and has no frame.
    m_box.ModifyToolBoxWndStyle(CExtToolBoxWnd::TBWS_PUSH_BUTTON_ITEMS);
    // The press on the down button may already have scrolled. Item 0 has to be back at the top
    // before its rectangle is used.
    m_box.SetItemsScrollPos(0);
    Layout();
    test_support::PixelCapture buttons;
    capture(buttons);
    CRect rcButton = m_box.ItemGetRect(items[0]);
    // Push buttons are drawn two pixels in from the item's left and right, over its full height.
    // The reference button must have the same rectangle to match.
    rcButton.DeflateRect(2, 0);
    CClientDC dcScreen(nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&dcScreen));
    CBitmap bitmap;
    // The bitmap is made to match the screen DC. A new memory DC holds a monochrome bitmap, and
    // one made to match that would lose the colours.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dcScreen, 120, 120));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // The background goes in first because the button's edges may let it show through, and the
    // item at rest is later compared with this same background.
    m_box.PaintToolBoxBackground(dc, CRect(0, 0, 120, 120));
    CExtPaintManager::PushButtonPaintData data(&m_box, true, rcButton, "", nullptr, true, true, false, false, true,
                                               true, false, false, 0);
    pPM->PaintPushButtonPart(dc, data);
    test_support::PixelCapture reference;
    ASSERT_TRUE(reference.CaptureDevice(dc.GetSafeHdc(), CRect(0, 0, 120, 120)));
    // The picture has been read by now. The bitmap is taken out of the DC before both objects are
    // destroyed, since GDI does not delete a bitmap that is still selected.
    dc.SelectObject(pOld);
    // The button's edge band (the text lies inside it).
    int nDiffering = 0;
    for (int x = rcButton.left; x < rcButton.right; ++x)
        for (int y : {rcButton.top, rcButton.top + 1, rcButton.bottom - 2, rcButton.bottom - 1})
            nDiffering += buttons.GetPixel(x, y) != reference.GetPixel(x, y) ? 1 : 0;
    EXPECT_EQ(0, nDiffering);
    const CRect rcRest = m_box.ItemGetRect(items[1]);
    // The two points are opposite corners of the area a button would cover: left + 2 is its first
    // column and right - 3 its last. A frame drawn there would differ from the plain background.
    for (const CPoint& pt : {CPoint(rcRest.left + 2, rcRest.top), CPoint(rcRest.right - 3, rcRest.bottom - 1)})
        EXPECT_EQ(reference.GetPixel(pt.x, pt.y), buttons.GetPixel(pt.x, pt.y)) << pt.x << "," << pt.y;

    // Its own colours: one fills, two make a left-to-right gradient
    // (swapped by the direction flag).
    m_box.ItemRemoveAll();
    const COLORREF clrRed = RGB(200, 0, 0), clrBlue = RGB(0, 0, 200);
    const struct
    {
        COLORREF clr1, clr2;
        bool bSwapped;
        COLORREF clrLeft, clrRight;
    } fills[] = {
        {clrRed, clrRed, false, clrRed, clrRed},
        {clrRed, clrBlue, false, clrRed, clrBlue},
        {clrRed, clrBlue, true, clrBlue, clrRed},
    };
    for (const auto& f : fills)
    {
        // These are plain members, and setting them does not redraw anything. The capture that
        // follows invalidates the window and so makes the new colours show.
        m_box.m_clrBackground1 = f.clr1;
        m_box.m_clrBackground2 = f.clr2;
        m_box.m_bGradientSwapped = f.bSwapped;
        test_support::PixelCapture fill;
        capture(fill);
        // The gradient's ends are within a step of the colours.
        auto isClose = [](COLORREF a, COLORREF b) {
            // The channels are bytes but are subtracted as int, so a negative difference is
            // handled by abs. From 200 to 0 over 120 pixels a channel changes by about 1.7 per
            // pixel, so a tolerance of 4 covers some two pixels. Green is 0 in both colours and
            // must stay exactly that.
            return std::abs(GetRValue(a) - GetRValue(b)) <= 4 && std::abs(GetBValue(a) - GetBValue(b)) <= 4 &&
                   GetGValue(a) == GetGValue(b);
        };
        EXPECT_TRUE(isClose(f.clrLeft, fill.GetPixel(0, 60))) << f.bSwapped;
        EXPECT_TRUE(isClose(f.clrRight, fill.GetPixel(119, 60))) << f.bSwapped;
    }
    m_box.m_clrBackground1 = m_box.m_clrBackground2 = COLORREF(-1);
}

// A theme that cross-fades every kind of change (the toolkit's themes do
// not animate a tool box).
class CFadingTheme : public CExtPaintManager
{
    // The theme is installed by its runtime class, so it must be possible to create an object from
    // the class alone.
    DECLARE_DYNCREATE(CFadingTheme)
public:
    const CExtAnimationParameters* GetAnimationParameters(int, CObject*, const CExtAnimationClient*, LPARAM) override
    {
        // The caller receives a pointer, so the parameters are static and outlive the call. The
        // same 5 and 40 are expected back from the item as step count and step time.
        static const CExtAnimationParameters s_parameters(5, 40);
        return &s_parameters;
    }
};
IMPLEMENT_DYNCREATE(CFadingTheme, CExtPaintManager)

// Each item is an animation client of its window (5 steps of 40 ms). A
// change of hover, selection or pressing captures the look before and after
// and starts the cross-fade: kind 0 towards a hovered, selected or active
// look, kind 1 away from it. Other changes, and a locked item, capture
// nothing.
TEST_F(ToolBoxWndTest, StateChangesCrossFadeTheItem)
{
    // The class is remembered rather than the object, because installing another theme may replace
    // the object.
    CRuntimeClass* pPrevious = g_PaintManager.GetPM()->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CFadingTheme)));
    // A failing ASSERT returns from the test early. The destructor still runs then and puts the
    // previous theme back, so that later tests do not run with the fading one.
    struct Restore
    {
        CRuntimeClass* pClass;
        ~Restore() { g_PaintManager.InstallTheme(pClass); }
    } restore{pPrevious};
    CreateToolBox(160, 200, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> items;
    TBItem* pGroup = AddGroup("G", 3, false, &items);
    m_box.ItemSelect(pGroup, false, false);
    Layout();
    TBItem* pItem = items[1];
    EXPECT_EQ(static_cast<CExtAnimationSite*>(&m_box), pItem->GetAnimationSite());
    EXPECT_TRUE(pItem->IsAnimationEnabled());
    EXPECT_EQ(5, pItem->GetAnimationStepCount());
    EXPECT_EQ(40, pItem->GetAnimationStepTime());
    // The cases build on each other. The second removes the mark set by the first, the third adds
    // pressing to the selection that is still there, and the fourth removes both. Changing their
    // order changes what each one starts from.
    const struct
    {
        const char* pszName;
        DWORD dwAdd, dwRemove;
        bool bLocked;
        int nKind; // -1: no cross-fade
    } cases[] = {
        {"mark", CExtToolBoxWnd::ITEM_MARK, 0, false, -1},
        {"selected", CExtToolBoxWnd::ITEM_SELECTED, CExtToolBoxWnd::ITEM_MARK, false, 0},
        {"pressed too", CExtToolBoxWnd::ITEM_PRESSED, 0, false, 0},
        {"neither", 0, CExtToolBoxWnd::ITEM_SELECTED | CExtToolBoxWnd::ITEM_PRESSED, false, 1},
        {"selected while locked", CExtToolBoxWnd::ITEM_SELECTED, 0, true, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // A cross-fade or pictures left by the previous case would satisfy the checks below, so
        // both are cleared before the state changes.
        m_box.StopClientAnimation(pItem);
        pItem->EmptyAnimationState();
        if (c.bLocked)
            pItem->LockAnimation();
        pItem->ModifyState(c.dwAdd, c.dwRemove);
        if (c.bLocked)
            pItem->UnlockAnimation();
        if (c.nKind < 0)
        {
            // Both kinds of case without a cross-fade end here: a change that is not animated, and
            // a change made while the item is locked. Unlocking does not catch up on the capture.
            EXPECT_TRUE(pItem->IsAnimationStateEmpty());
            continue;
        }
        EXPECT_EQ(m_box.ItemGetRect(pItem), pItem->GetElementRect());
        EXPECT_EQ(c.nKind, pItem->GetAnimationKind());
        EXPECT_TRUE(pItem->IsAnimationRunning(c.nKind));
        // False asks for the look before the change and true for the look after it.
        const CExtBitmap& bmpStart = pItem->GetAnimationImage(false);
        const CExtBitmap& bmpEnd = pItem->GetAnimationImage(true);
        ASSERT_FALSE(bmpStart.IsEmpty());
        ASSERT_EQ(bmpStart.GetSize(), bmpEnd.GetSize());
        int nDiffering = 0;
        for (int y = 0; y < bmpStart.GetSize().cy; ++y)
            for (int x = 0; x < bmpStart.GetSize().cx; ++x)
                nDiffering += bmpStart.GetPixelColor(x, y) != bmpEnd.GetPixelColor(x, y) ? 1 : 0;
        // Two pictures of the same look would pass the size check as well. At least one differing
        // pixel shows that the state changed between the two captures.
        EXPECT_GT(nDiffering, 0);
    }
    m_box.StopClientAnimation(pItem);
}

// Tree mode: groups expand, collapse and toggle on their own, a click on a
// caption toggles it, Ctrl+Down opens the next group alone, and the caption
// glyph shows the state. Outside tree mode and for items nothing expands.
TEST_F(ToolBoxWndTest, TreeModeGroupsExpandAndCollapse)
{
    CreateToolBox(160, 200, CExtToolBoxWnd::TBWS_TREE_MODE);
    std::vector<TBItem*> items;
    TBItem* pG = AddGroup("G", 2, false, &items);
    TBItem* pH = AddGroup("H", 1, false);
    Layout();
    EXPECT_FALSE(m_box.ItemIsExpanded(pG));
    // Expanding an expanded group or collapsing a collapsed one changes nothing and still
    // succeeds. The sequence ends collapsed, which the clicks below take as their starting point.
    const struct
    {
        int nAction;
        bool bExpanded;
    } steps[] = {
        {CExtToolBoxWnd::EXPAND_EXPAND, true},  {CExtToolBoxWnd::EXPAND_EXPAND, true},
        {CExtToolBoxWnd::EXPAND_TOGGLE, false}, {CExtToolBoxWnd::EXPAND_COLLAPSE, false},
        {CExtToolBoxWnd::EXPAND_TOGGLE, true},  {CExtToolBoxWnd::EXPAND_COLLAPSE, false},
    };
    for (const auto& s : steps)
    {
        EXPECT_TRUE(m_box.ItemExpand(pG, s.nAction));
        EXPECT_EQ(s.bExpanded, m_box.ItemIsExpanded(pG)) << s.nAction;
        // The items of a collapsed group have an empty rectangle, so their layout is checked
        // together with the flag.
        EXPECT_EQ(s.bExpanded, !m_box.ItemGetRect(items[0]).IsRectEmpty()) << s.nAction;
    }
    // Items have nothing to expand, so the call is refused for them even in tree mode.
    EXPECT_FALSE(m_box.ItemExpand(items[0], CExtToolBoxWnd::EXPAND_EXPAND));

    // Two clicks on the caption, far enough apart to make no double click.
    const CRect rcCaption = m_box.ItemGetRect(pG);
    for (int nX : {10, 60})
    {
        CPoint pt(rcCaption.left + nX, rcCaption.CenterPoint().y);
        m_box.ClientToScreen(&pt);
        MouseMoveTo(pt);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        Settle();
        // The group was collapsed, so the first click, at 10, opens it, and the second, at 60,
        // closes it again.
        EXPECT_EQ(nX == 10, m_box.ItemIsExpanded(pG)) << nX;
    }

    // Both groups are open at the start, so each key press has to close the other group as well as
    // open its own.
    EXPECT_TRUE(m_box.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND));
    m_box.SetFocus();
    for (TBItem* pOpen : {pG, pH})
    {
        test_support::KeyPress(VK_DOWN, {VK_CONTROL});
        Settle();
        EXPECT_EQ(pOpen, m_box.ItemGetActiveGroup());
        EXPECT_TRUE(m_box.ItemIsExpanded(pOpen));
        EXPECT_FALSE(m_box.ItemIsExpanded(pOpen == pG ? pH : pG));
    }

    // With the caption glyph an expanded and a collapsed caption show
    // different glyphs: the theme's on the window colour, or the window's two
    // glyph icons, filled from the theme's tree glyphs.
    ASSERT_TRUE(m_box.ItemIsExpanded(pH));
    // The loop above ended on H and left G closed. The glyph comparison needs one caption in each
    // state.
    ASSERT_FALSE(m_box.ItemIsExpanded(pG));
    CExtPaintManager* pPM = m_box.GetPaintManager();
    ASSERT_NE(nullptr, pPM);
    for (DWORD dwGlyph : {0ul, static_cast<unsigned long>(CExtToolBoxWnd::TBWS_GLYPH_ICONS)})
    {
        SCOPED_TRACE(dwGlyph);
        // The icon flag is taken off first, so the pass with 0 really draws the theme's glyph and
        // the other pass turns the icons on.
        m_box.ModifyToolBoxWndStyle(0, CExtToolBoxWnd::TBWS_GLYPH_ICONS, false);
        m_box.ModifyToolBoxWndStyle(CExtToolBoxWnd::TBWS_CAPTION_GLYPH | dwGlyph);
        m_box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        test_support::PixelCapture shot;
        ASSERT_TRUE(shot.CaptureWindow(m_box.m_hWnd));
        const CRect rcG = m_box.ItemGetRect(pG);
        const CRect rcH = m_box.ItemGetRect(pH);
        const int nSide = std::max(16, static_cast<int>(rcG.Height()));
        int nDiffering = 0, nWindow = 0, nGlyph = 0;
        // The square at the left end of each caption is searched, without its outermost pixels,
        // where the caption's frame runs. The same offset is read in both captions, so what
        // differs comes from their looks and not from their places.
        for (int y = 1; y < nSide - 1; ++y)
            for (int x = 1; x < nSide - 1; ++x)
            {
                const COLORREF clrCollapsed = shot.GetPixel(rcG.left + x, rcG.top + y);
                nDiffering += clrCollapsed != shot.GetPixel(rcH.left + x, rcH.top + y) ? 1 : 0;
                nWindow += clrCollapsed == pPM->GetColor(COLOR_WINDOW) ? 1 : 0;
                nGlyph += clrCollapsed == pPM->GetColor(1015) ? 1 : 0;
            }
        EXPECT_GT(nDiffering, 0);
        if (dwGlyph == 0)
        {
            EXPECT_GT(nWindow, 0);
            EXPECT_GT(nGlyph, 0);
        }
        else
        {
            // The test does not set the two icons itself; finding them filled shows that the
            // window supplied them.
            EXPECT_FALSE(m_box.m_iconGlyphExpanded.IsEmpty());
            EXPECT_FALSE(m_box.m_iconGlyphCollapsed.IsEmpty());
        }
    }

    m_box.ModifyToolBoxWndStyle(0, CExtToolBoxWnd::TBWS_TREE_MODE);
    EXPECT_FALSE(m_box.ItemExpand(pH, CExtToolBoxWnd::EXPAND_TOGGLE));
    // pH was expanded until the mode changed. Outside tree mode it no longer counts as expanded,
    // whatever was set before.
    EXPECT_FALSE(m_box.ItemIsExpanded(pH));
}

} // namespace toolbox_wnd_test
