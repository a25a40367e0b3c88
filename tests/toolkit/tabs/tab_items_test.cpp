// The strip's items: insertion and removal bookkeeping, selection and group
// current items, searches, moves, EnsureVisible's margin, creation from a
// dialog-template style. After every step only the selected item carries
// TIS_SELECTED.
#include "tabs_test_support.h"

namespace {

using namespace tabs_test;

// Each test starts on its own empty strip with tab style 0, so the indexes and style words
// expected below count from nothing.
class ItemsTest : public StripFixture
{
protected:
    void SetUp() override
    {
        // CreateStrip comes from the base fixture, so the base is set up before it is called.
        StripFixture::SetUp();
        CreateStrip(0);
    }
};

// The steps share one strip and run in order: each expected text and selection builds on the rows
// before it, so a row can't be moved or dropped without reworking those that follow.
TEST_F(ItemsTest, InsertionAndRemovalKeepTheSelectionOnItsItem)
{
    AddItems({"A", "B", "C"});
    m_strip.SetSelection(1);
    struct Step
    {
        const char* pszWhat;
        std::function<void(CTestTabWnd&)> fn;
        const char* pszTexts;
        int nSelection;
    };
    // The selection follows item B by index. Inserting F at 0 shifts it from 1 to 2, removing
    // index 0 brings it back to 1, and removing 0 and 1 takes B itself, which leaves -1 rather
    // than a neighbour. G asks for TIS_SELECTED on insertion but doesn't get the selection.
    const Step steps[] = {
        {"append at -1", [](CTestTabWnd& s) { s.InsertItem("D", nullptr, 0, -1); }, "A,B,C,D", 1},
        {"append past the count", [](CTestTabWnd& s) { s.InsertItem("E", nullptr, 0, 99); }, "A,B,C,D,E", 1},
        {"insert before the selection", [](CTestTabWnd& s) { s.InsertItem("F", nullptr, 0, 0); }, "F,A,B,C,D,E", 2},
        {"insert with TIS_SELECTED", [](CTestTabWnd& s) { s.InsertItem("G", nullptr, TIS_SELECTED, 6); },
         "F,A,B,C,D,E,G", 2},
        {"remove after the selection", [](CTestTabWnd& s) { EXPECT_EQ(2, s.RemoveItems(4, 2)); }, "F,A,B,C,G", 2},
        {"remove before the selection", [](CTestTabWnd& s) { EXPECT_EQ(1, s.RemoveItems(0, 1)); }, "A,B,C,G", 1},
        {"remove a run holding the selection", [](CTestTabWnd& s) { EXPECT_EQ(2, s.RemoveItems(0, 2)); }, "C,G", -1},
        {"remove outside the items", [](CTestTabWnd& s) { EXPECT_EQ(0, s.RemoveItems(5, 1)); }, "C,G", -1},
    };
    for (const Step& step : steps)
    {
        step.fn(m_strip);
        EXPECT_EQ(step.pszTexts, Texts(m_strip)) << step.pszWhat;
        EXPECT_EQ(step.nSelection, m_strip.GetSelection()) << step.pszWhat;
        EXPECT_TRUE(OnlySelectedHasBit(m_strip)) << step.pszWhat;
        // No step hides an item, so the two counts must agree after insertions and removals alike.
        EXPECT_EQ(m_strip.GetVisibleItemCount(), m_strip.GetItemCount()) << step.pszWhat;
    }
}

TEST_F(ItemsTest, RemovingPastTheEndRemovesWhatThereIsAndSaysSo)
{
    AddItems({"A", "B", "C", "D", "E"});
    m_strip.m_log.clear();
    // Only D and E lie at or after index 3, so 2 is answered for the 5 asked. The hook before the
    // removal hears the requested count, the one after it the real count.
    EXPECT_EQ(2, m_strip.RemoveItems(3, 5));
    EXPECT_EQ("A,B,C", Texts(m_strip));
    const std::vector<std::string> expected = {"removing 3 5", "removed 3 2"};
    EXPECT_EQ(expected, m_strip.m_log);
    // The list of neighbours is repaired.
    EXPECT_EQ(nullptr, m_strip.GetItemAt(2)->GetNext());
    EXPECT_EQ(m_strip.GetItemAt(1), m_strip.GetItemAt(2)->GetPrev());
}

TEST_F(ItemsTest, SelectionIsRefusedForDisabledItemsAndIndexesPastTheItems)
{
    AddItems({"A", "B", "C"});
    m_strip.GetItemAt(2)->ModifyStyle(0, TIS_DISABLED);
    // SetSelection answers the selection held before the call, here none. A refusal answers the
    // same kind of value, so the result alone doesn't tell success from refusal and GetSelection
    // is checked as well.
    EXPECT_EQ(-1, m_strip.SetSelection(1));
    m_strip.m_log.clear();
    EXPECT_EQ(1, m_strip.SetSelection(2)) << "refused: the unchanged selection";
    EXPECT_EQ(1, m_strip.GetSelection());
    // The hook is asked even for a disabled item; the missing "selected" entry shows that no
    // change followed.
    const std::vector<std::string> refused = {"select? 1 2"};
    EXPECT_EQ(refused, m_strip.m_log);
    EXPECT_EQ(1, m_strip.SetSelection(7));
    EXPECT_EQ(1, m_strip.GetSelection());
    EXPECT_TRUE(OnlySelectedHasBit(m_strip));
    m_strip.m_log.clear();
    EXPECT_EQ(1, m_strip.SetSelection(-5));
    EXPECT_EQ(-1, m_strip.GetSelection());
    // The hook hears the index as asked; the strip stores -1.
    const std::vector<std::string> cleared = {"select? 1 -5", "selected 1 -1"};
    EXPECT_EQ(cleared, m_strip.m_log);
    EXPECT_TRUE(OnlySelectedHasBit(m_strip));
    // The other index-taking queries refuse the same indexes.
    EXPECT_EQ(0, m_strip.GetItemDataAt(3));
    EXPECT_FALSE(m_strip.IsItemEnabled(-1));
    EXPECT_FALSE(m_strip.EnsureVisible(3));
    EXPECT_EQ(nullptr, m_strip.GetItemAt(3));
}

TEST_F(ItemsTest, EachGroupKeepsItsLastSelectedItemCurrent)
{
    // Groups 0..1, 2..5, 6..7.
    for (int i = 0; i < 8; ++i)
        m_strip.InsertItem(std::string(1, static_cast<char>('A' + i)).c_str(), nullptr,
                           i == 2 || i == 6 ? TIS_GROUP_START : 0);
    // Joins the indexes of the items flagged as current in their group, so "047" means items 0, 4
    // and 7.
    const auto currents = [&] {
        std::string s;
        for (int i = 0; i < 8; ++i)
            if (m_strip.GetItemAt(i)->IsGroupCurrent())
                s += std::to_string(i);
        return s;
    };
    // A group has no current item until one of its items is selected, hence a single index here.
    // Moving from 3 to 4 stays within group 2..5 and replaces the flag instead of adding one.
    m_strip.SetSelection(3);
    EXPECT_EQ("3", currents());
    m_strip.SetSelection(4);
    EXPECT_EQ("4", currents());
    m_strip.SetSelection(0);
    EXPECT_EQ("04", currents()) << "item 4 stays current in its group";
    m_strip.SetSelection(7);
    EXPECT_EQ("047", currents());
    m_strip.SetSelection(2);
    EXPECT_EQ("027", currents()) << "a group start takes the flag from the items after it";
    EXPECT_TRUE(OnlySelectedHasBit(m_strip));
    int nFirst = -1, nLast = -1;
    // An index inside the group is enough to get its range, and both ends are inclusive: item 4
    // gives 2 and 5.
    ASSERT_TRUE(m_strip.GetGroupRange(4, nFirst, nLast));
    EXPECT_EQ(2, nFirst);
    EXPECT_EQ(5, nLast);
    ASSERT_TRUE(m_strip.GetGroupRange(7, nFirst, nLast));
    EXPECT_EQ(6, nFirst);
    EXPECT_EQ(7, nLast);
}

TEST_F(ItemsTest, MnemonicsAreFoundAfterTheStartAndWrap)
{
    AddItems({"&Save", "Sa&ve", "&Send", "Tex&"});
    struct Case
    {
        char ch;
        int nStartAfter;
        int nExpected;
    };
    // The search begins behind nStartAfter and ignores case. 'S' after 2 passes item 3 and wraps
    // to 0. 'V' after 1 gives -1, since the start item isn't matched again after the wrap. The
    // trailing "&" of "Tex&" marks nothing, and its first letter doesn't stand in for a mnemonic.
    // A start past the items finds nothing.
    const Case cases[] = {
        {'S', 0, 2},   {'S', 2, 0},   {'s', -1, 0},  {'V', -1, 1}, {'V', 1, -1},
        {'&', -1, -1}, {'T', -1, -1}, {'0', -1, -1}, {'S', 9, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, m_strip.FindItemByMnemonic(c.ch, c.nStartAfter))
            << "'" << c.ch << "' after " << c.nStartAfter;
    // From 1 the search would stop at "&Send" in 2; with that disabled it goes on past 3 and wraps
    // to "&Save".
    m_strip.GetItemAt(2)->ModifyStyle(0, TIS_DISABLED);
    EXPECT_EQ(0, m_strip.FindItemByMnemonic('S', 1)) << "a disabled item is skipped";
}

TEST_F(ItemsTest, SearchesByDataAndStyle)
{
    m_strip.InsertItem("A", nullptr, 0, -1, 7);
    m_strip.InsertItem("B", nullptr, TIS_INVISIBLE, -1, 7);
    m_strip.InsertItem("C", nullptr, TIS_DISABLED, -1, 8);
    EXPECT_EQ(2, m_strip.GetVisibleItemCount());
    EXPECT_EQ(0, m_strip.FindItemByData(7));
    // Item 0 holds 7 too but is the start and so not considered; hidden item 1 is passed over
    // unless the last flag is true.
    EXPECT_EQ(-1, m_strip.FindItemByData(7, 0));
    EXPECT_EQ(1, m_strip.FindItemByData(7, 0, false, true));
    EXPECT_EQ(1, m_strip.FindItemByData(7, 0, true, true));
    // One matching bit is enough: item 1 is invisible but not disabled. In the next call the
    // second mask excludes, so after index 0 the hidden item 1 is skipped and 2 is found.
    EXPECT_EQ(1, m_strip.FindItemByStyle(TIS_INVISIBLE | TIS_DISABLED));
    EXPECT_EQ(2, m_strip.FindItemByStyle(0, TIS_INVISIBLE, 0));
    m_strip.GetItemAt(1)->SetVisible(true);
    EXPECT_EQ(3, m_strip.GetVisibleItemCount());
}

TEST_F(ItemsTest, MovedItemsTakeTheirStylesAndLinksAlong)
{
    struct Case
    {
        int nFrom;
        int nTo;
        const char* pszTexts;
        int nSelection;
    };
    const Case cases[] = {
        {0, 2, "B,C,A,D", 2},
        {3, 0, "D,A,B,C", 0},
    };
    for (const Case& c : cases)
    {
        m_strip.RemoveAllItems();
        AddItems({"A", "B", "C", "D"});
        // Item 1 is not the one moved in either case, so the final selection can come only from
        // the move.
        m_strip.SetSelection(1);
        CExtTabWnd::TAB_ITEM_INFO* pFrom = m_strip.GetItemAt(c.nFrom);
        pFrom->SetExtraData(&m_strip);
        pFrom->ModifyStyleEx(0, TISX_NO_CLOSE_BUTTON);
        // The text is copied and the item is looked up again by index after the move, so nothing
        // depends on pFrom staying valid.
        const std::string sText = pFrom->GetText();
        ASSERT_TRUE(m_strip.MoveItem(c.nFrom, c.nTo));
        EXPECT_EQ(c.pszTexts, Texts(m_strip));
        EXPECT_EQ(c.nSelection, m_strip.GetSelection()) << "the moved item becomes the selection";
        EXPECT_EQ(sText, m_strip.GetItemAt(c.nSelection)->GetText());
        EXPECT_EQ(&m_strip, m_strip.GetItemAt(c.nSelection)->GetExtraData());
        EXPECT_EQ(static_cast<DWORD>(TISX_NO_CLOSE_BUTTON), m_strip.GetItemAt(c.nSelection)->GetItemStyleEx());
        EXPECT_TRUE(OnlySelectedHasBit(m_strip));
    }
    // Four items are left from the last case. A move onto itself, a source at the count and a
    // target past the count are refused, while a target equal to the count is accepted.
    EXPECT_FALSE(m_strip.MoveItem(1, 1));
    EXPECT_FALSE(m_strip.MoveItem(4, 0));
    EXPECT_FALSE(m_strip.MoveItem(0, 5));
    EXPECT_TRUE(m_strip.MoveItem(0, 4)) << "to the end";
}

TEST_F(ItemsTest, EnsureVisibleLeavesAFarEdgeWithinSixPixels)
{
    AddItems({"1", "2", "3", "4", "5"});
    // Forced sizes keep the extent at 5 x 100 = 500 whatever the font measures.
    ForceSizes({{"1", {100, 20}}, {"2", {100, 20}}, {"3", {100, 20}}, {"4", {100, 20}}, {"5", {100, 20}}});
    Layout();
    const int nLength = m_strip.GetItemsArea().Width();
    ASSERT_EQ(500, m_strip.GetItemsExtent());
    ASSERT_EQ(500 - nLength, m_strip.GetScrollMaxPos());
    for (int nBeyond : {4, 7})
    {
        // ScrollItems takes a distance, not a position, so the large negative step first brings
        // the strip back to 0.
        m_strip.ScrollItems(-1000, false);
        m_strip.ScrollItems(500 - nLength - nBeyond, false);
        ASSERT_EQ(500 - nLength - nBeyond, m_strip.GetScrollPos());
        EXPECT_TRUE(m_strip.EnsureVisible(4));
        Layout();
        // With 4 pixels of the last item cut off the position stays; with 7 it moves to the end of
        // the range. EnsureVisible answers true in both cases.
        EXPECT_EQ(500 - nLength - (nBeyond > 6 ? 0 : nBeyond), m_strip.GetScrollPos()) << nBeyond << " beyond";
    }
    // A near edge before the area lands 6 pixels inside.
    m_strip.ScrollItems(-1000, false);
    m_strip.ScrollItems(150, false);
    // Item 1 starts at 100 and the strip is scrolled to 150, so it moves back to 100 - 6 = 94.
    EXPECT_TRUE(m_strip.EnsureVisible(1));
    EXPECT_EQ(94, m_strip.GetScrollPos());
    m_strip.GetItemAt(2)->SetVisible(false);
    EXPECT_FALSE(m_strip.EnsureVisible(2));
}

TEST_F(ItemsTest, ATemplateStyleLowWordBecomesTheTabStyle)
{
    // The window class must be registered before CreateWindowExA can name it.
    ASSERT_TRUE(CExtTabWnd::RegisterTabWndClass());
    HWND hWnd = ::CreateWindowExA(0, CExtTabWnd::g_szClassName, "", WS_CHILD | WS_VISIBLE | 0x0011, 0, 60, 200, 30,
                                  m_pWindow->hwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    CExtTabWnd strip;
    // Subclassing takes the low word 0x0011 over as the tab style and clears it from the window's
    // own style, while high-word bits such as WS_VISIBLE stay. The orientation is the lowest two
    // bits: 0x0011 & 3 = 1.
    ASSERT_TRUE(strip.SubclassWindow(hWnd));
    EXPECT_EQ(0x0011u, strip.GetTabStyle());
    EXPECT_EQ(1, strip.GetOrientation());
    EXPECT_EQ(0u, static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)) & 0xFFFF);
    EXPECT_NE(0u, static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)) & WS_VISIBLE);
    strip.DestroyWindow();
}

TEST_F(ItemsTest, StyleChangesAnswerTheOldStyle)
{
    // The orientation shares the style word with the flags. Adding 3 reads back as orientation 3,
    // and setting 2 replaces those bits while TWS_CLOSE_BUTTON survives.
    EXPECT_EQ(0u, m_strip.ModifyTabStyle(0, TWS_CLOSE_BUTTON | 3));
    EXPECT_EQ(3, m_strip.SetOrientation(2));
    EXPECT_EQ(static_cast<DWORD>(TWS_CLOSE_BUTTON | 2), m_strip.GetTabStyle());
    EXPECT_EQ(0u, m_strip.ModifyTabStyleEx(0, TWSX_NO_PREFIX));
    // The first argument removes bits and the second adds them; the answer still holds the bit
    // that this call takes away.
    EXPECT_EQ(static_cast<DWORD>(TWSX_NO_PREFIX), m_strip.ModifyTabStyleEx(TWSX_NO_PREFIX, 0));
}

} // namespace
