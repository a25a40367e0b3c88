// The header-filter cell on a real grid, its menu opened by a click on its
// drop-down button: the sort commands offered by the behaviour bits and the
// cell's no-sort bit, sorting through SortByIndex or else SortOrderSet, a
// condition typed into the menu filtering the rows, the clear command, the
// caption of a header without text, the condition edits' width and the value
// list's checks.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_hook_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_ids.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Records the sorts the cell asks for; SortByIndex answers what the test
// sets.
class CFilterMenuGridWnd : public CTestHookGridWnd
{
public:
    // Both recorders share this shape, but the first and last fields are fed differently:
    // SortByIndex stores bRowHeader and bKeepOtherKeys there, SortOrderSet its own bColumns and
    // bMerge.
    struct SortCall
    {
        bool bColumns;
        LONG nIndex;
        bool bAscending;
        bool bMerge;
    };
    bool SortByIndex(int nIndex, bool bRowHeader, bool bAscending, bool bKeepOtherKeys) override
    {
        m_vecByIndex.push_back({bRowHeader, nIndex, bAscending, bKeepOtherKeys});
        // False, the default, makes the cell go on to SortOrderSet; true tells it the grid has
        // done the sort, although nothing was moved here.
        return m_bSortByIndexAnswers;
    }
    bool SortOrderSet(bool bColumns, const CExtGridDataSortOrder& order, bool bMerge, bool bToggle,
                      bool bRedraw) override
    {
        // Only a one-key order is recorded, since GetItem(0) needs a key and the tests expect a
        // single one. An order with another count still reaches the base class but leaves no
        // entry.
        if (order.GetCount() == 1)
            m_vecOrderSet.push_back({bColumns, order.GetItem(0).m_nRowColNo, order.GetItem(0).IsAscending(), bMerge});
        // The base class really sorts, so ColumnValues can check the resulting row order as well
        // as the call.
        return CTestHookGridWnd::SortOrderSet(bColumns, order, bMerge, bToggle, bRedraw);
    }
    bool m_bSortByIndexAnswers = false;
    std::vector<SortCall> m_vecByIndex, m_vecOrderSet;
};

// The menu's items by command id, read while it is open.
struct MenuSeen
{
    // Filled together with vecTexts, so one index names the same item in both.
    std::vector<UINT> vecIds;
    std::vector<std::string> vecTexts;
    // The menu's right edge (without its shadow) less the button's, its top
    // less the button's bottom.
    int nRightGap = 1000, nTopGap = 1000;
    bool Has(UINT nId) const
    {
        for (UINT n : vecIds)
            if (n == nId)
                return true;
        return false;
    }
};

// One step of a script inside the open menu: an action, or a wait until a
// condition holds.
struct MenuStep
{
    // Left implicit so that a bare lambda can stand in a braced list of steps. The ready member
    // stays empty, and that is how OpenMenu tells an action from a wait.
    template <class F>
    MenuStep(F fnAction) : fn(std::move(fnAction))
    {}
    static MenuStep Until(std::function<bool()> fnReady)
    {
        // Built around an empty action: OpenMenu looks at ready first and so does not hand this fn
        // to the script.
        MenuStep step{std::function<void()>()};
        step.ready = std::move(fnReady);
        return step;
    }
    std::function<void()> fn;
    std::function<bool()> ready;
};

// The top menu's sub-menu of an item, shown and done animating.
bool SubMenuShown(int nItem)
{
    // Polled from a wait step, so each stage that may not exist yet (no tracking menu, no
    // sub-menu, no window) answers false instead of being dereferenced.
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    CExtPopupMenuWnd* pSub = pMenu != nullptr ? pMenu->ItemGetSubMenu(nItem) : nullptr;
    return pSub != nullptr && pSub->GetSafeHwnd() != nullptr && pSub->IsWindowVisible() && pSub->IsAnimationFinished();
}

// Each test gets a fresh grid from SetUp and works on it through OpenMenu, then compares the
// strings of VisibleRows and ColumnValues, which show filtering and sorting separately.
class CellHeaderFilterInputTest : public ::testing::Test
{
protected:
    // A top outer row over two inner columns of five rows: column 0 holds
    // "b a c a d", column 1 the row numbers; the filter cell heads column 0.
    void SetUp() override
    {
        // Parks the pointer away from the window, which is placed at 400, 60, so that the
        // pointer's earlier position plays no part in the test.
        test_support::MouseMoveTo({0, 0});
        // Room on the left for a menu whose right edge lines up with a
        // button of the first column.
        ::SetWindowPos(m_parent, nullptr, 400, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_parent.ShowAndPaint();
        // A failed ASSERT leaves SetUp and skips the test body, but TearDown still runs; that is
        // why it checks the grid's window handle.
        ASSERT_TRUE(m_grid.CreateIn(
            m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS, 400,
            260));
        m_grid.SetDefaultColumnWidth(150, false);
        m_grid.SetDefaultRowHeight(22, false);
        // This is the row that GetCell addresses with the trailing 0, -1, in SetUp for the filter
        // cell and again in OpenMenu for its rectangles.
        m_grid.SetTopOuterRowCount(1, false);
        m_grid.InsertColumns(0, 2, false);
        m_grid.InsertRows(0, 5, false);
        const char* arrValues[] = {"b", "a", "c", "a", "d"};
        for (int r = 0; r < 5; ++r)
        {
            m_grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->SetText(arrValues[r]);
            // One digit for each row, r = 3 giving "3", so the strings of VisibleRows stay
            // unambiguous only up to ten rows.
            m_grid.GetCell(1, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->SetText(CString(TCHAR('0' + r)));
        }
        // The runtime class asks for a cell of that type to be there; the cast gives null if
        // another type came back, and the ASSERT below then stops the test.
        m_pFilter = dynamic_cast<CExtGridCellHeaderFilter*>(
            m_grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeaderFilter)));
        ASSERT_NE(nullptr, m_pFilter);
        m_pFilter->SetText("Lote");
        // Gives the cell the button that OpenMenu clicks; OpenMenu expects its rectangle not to be
        // empty.
        m_pFilter->ModifyStyle(EGCS_BUTTON_DROPDOWN);
        m_grid.ModifyBehaviourWord(0x01000000, 0, false);
        // The calls above pass false for redrawing, so the layout is brought up to date once here,
        // before OpenMenu asks for the cell's part rectangles.
        m_grid.RecalcScrollLayout();
        m_grid.UpdateWindow();
        test_support::PumpPending();
    }
    void TearDown() override
    {
        // A test that failed half-way may leave the menu open, so tracking ends before the grid
        // under it is destroyed.
        CExtPopupMenuWnd::CancelMenuTracking();
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
        test_support::PumpPending();
    }
    // Clicks the drop-down button, reads the open menu, runs the steps.
    MenuSeen OpenMenu(const std::vector<MenuStep>& vecSteps)
    {
        RECT rcCell, rcItem, arrParts[10];
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void and this one returns what it saw.
        EXPECT_TRUE(m_grid.CalcCellPartRects(0, 0, 0, -1, rcCell, rcItem, arrParts));
        EXPECT_FALSE(::IsRectEmpty(&arrParts[8]));
        const CPoint ptButton = CRect(arrParts[8]).CenterPoint();
        MenuSeen seen;
        test_support::StepScript script;
        // The click is itself a step, so the wait and the reading below are already queued when
        // the menu opens.
        script.Add([&] { test_support::ClickClient(m_grid, ptButton); });
        // Waits for the end of the animation too, so that the window rectangle read next is the
        // final one.
        script.AddUntil([] {
            CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::GetTrackingMenu();
            return pPopup != nullptr && pPopup->IsWindowVisible() && pPopup->IsAnimationFinished();
        });
        // This step runs before the caller's steps, so even a script that only presses Escape gets
        // the items. It captures locals by reference, which holds because Run is called before the
        // function returns.
        script.Add([&] {
            if (CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu())
            {
                CRect rcMenu, rcButton(arrParts[8]);
                pMenu->GetWindowRect(&rcMenu);
                // GetWindowRect answers in screen coordinates and the part rectangle is in the
                // grid's client coordinates, so the button is converted before the two are
                // compared.
                m_grid.ClientToScreen(&rcButton);
                // A menu ending at 520 with a shadow of 4 over a button ending at 516 gives 520 -
                // 4 - 516 = 0. If no menu came up, both gaps keep their 1000 and the checks for 0
                // fail.
                seen.nRightGap = rcMenu.right - pMenu->GetShadowSize() - rcButton.right;
                seen.nTopGap = rcMenu.top - rcButton.bottom;
            }
            if (CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu())
                for (int i = 0; i < pMenu->ItemGetCount(); ++i)
                {
                    seen.vecIds.push_back(pMenu->ItemGetCmdId(i));
                    seen.vecTexts.push_back(std::string(pMenu->ItemGetText(i).GetString()));
                }
        });
        for (const MenuStep& step : vecSteps)
        {
            // A condition that never comes (a key the menu did not take)
            // fails the test at the script's bound and ends the menu.
            if (step.ready)
                script.AddUntil(step.ready);
            else
                script.Add(step.fn);
        }
        test_support::SteppingKeyClock keyClock;
        script.Run([] { CExtPopupMenuWnd::CancelMenuTracking(); });
        // The pointer is static, shared by all filter cells, so it has to be null again once the
        // menu has closed, whether by a command, Escape or a cancel.
        EXPECT_EQ(nullptr, CExtGridCellHeaderFilter::g_pFilterMenuCell);
        return seen;
    }
    // The key is captured by value because the step runs long after this function has returned.
    static MenuStep Key(WORD vk)
    {
        return MenuStep([vk] { test_support::KeyPress(vk); });
    }
    // Column 1 is written only in SetUp, so its digits name the original rows: "13" means that
    // rows 1 and 3 are left. A missing cell adds nothing.
    std::string VisibleRows()
    {
        std::string s;
        for (int r = 0; r < m_grid.GetInnerRowCount(); ++r)
        {
            CString str;
            if (CExtGridCell* pCell = m_grid.GetCell(1, r))
                pCell->GetText(str);
            s += std::string(str.GetString());
        }
        return s;
    }
    // Column 0 in its present row order: "bacad" after SetUp, "dcbaa" once sorted from Z to A.
    std::string ColumnValues()
    {
        std::string s;
        for (int r = 0; r < m_grid.GetInnerRowCount(); ++r)
        {
            CString str;
            if (CExtGridCell* pCell = m_grid.GetCell(0, r))
                pCell->GetText(str);
            s += std::string(str.GetString());
        }
        return s;
    }

    // Declared before the grid, so it is destroyed after it and the child never outlives its
    // parent object.
    test_support::TestWindow m_parent{460, 320};
    CFilterMenuGridWnd m_grid;
    // Points at the header cell got from the grid; the fixture does not free it.
    CExtGridCellHeaderFilter* m_pFilter = nullptr;
};

} // namespace

TEST_F(CellHeaderFilterInputTest, TheSortCommandsFollowTheBehaviourBitsAndTheCellsNoSortBit)
{
    struct Row
    {
        const char* pszName;
        DWORD dwBehaviourAdd, dwBehaviourRemove;
        DWORD dwStyleEx;
        BYTE nFlagsRemove;
        bool bSort;
    } rows[] = {
        {"column headers allowed", 0x01000000, 0, 0, 0, true},
        {"only row headers allowed", 0x06000000, 0x01000000, 0, 0, false},
        {"the cell's no-sort bit", 0x01000000, 0, EGCSEX_NO_SORT, 0, false},
        {"no sort commands flag", 0x01000000, 0, 0, CExtGridCellHeaderFilter::FILTER_SORT_COMMANDS, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        // The rows share one grid and build on each other: the second swaps 0x01000000 for
        // 0x06000000, and the third adds 0x01000000 back without removing the others, leaving
        // 0x07000000 of these bits.
        m_grid.ModifyBehaviourWord(row.dwBehaviourAdd, row.dwBehaviourRemove, false);
        // The third row names the no-sort bit both to add and to remove and relies on it ending up
        // set; the other rows clear it, so it does not leak into the fourth.
        m_pFilter->ModifyStyleEx(row.dwStyleEx, EGCSEX_NO_SORT);
        m_pFilter->ModifyFilterFlags(CExtGridCellHeaderFilter::FILTER_ALL & ~row.nFlagsRemove, row.nFlagsRemove);
        const MenuSeen seen = OpenMenu({Key(VK_ESCAPE)});
        // The menu below the button, its right edge on the button's.
        EXPECT_EQ(0, seen.nRightGap);
        EXPECT_EQ(0, seen.nTopGap);
        EXPECT_EQ(row.bSort, seen.Has(ID_EXT_GRID_FILTER_SORT_AZ));
        EXPECT_EQ(row.bSort, seen.Has(ID_EXT_GRID_FILTER_SORT_ZA));
        EXPECT_TRUE(seen.Has(ID_EXT_GRID_FILTER_CLEAR));
        ASSERT_FALSE(seen.vecTexts.empty());
        // Counted from the end, because the number of items before these two changes with the sort
        // commands.
        EXPECT_EQ("Text &Filters", seen.vecTexts[seen.vecTexts.size() - 2]);
        EXPECT_EQ("&Value Filters", seen.vecTexts.back());
    }
}

TEST_F(CellHeaderFilterInputTest, ASortAsksSortByIndexThenSortsByAOneKeyOrder)
{
    // Z to A: the second item.
    m_grid.ModifyBehaviourWord(0x00200000, 0, false);
    // The first Down lands on the first item, the second on Z to A, and Enter runs it. SortByIndex
    // answers false here, so both recorders get one entry.
    OpenMenu({Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)});
    ASSERT_EQ(1u, m_grid.m_vecByIndex.size());
    EXPECT_EQ(0, m_grid.m_vecByIndex[0].nIndex);
    EXPECT_FALSE(m_grid.m_vecByIndex[0].bColumns);
    EXPECT_FALSE(m_grid.m_vecByIndex[0].bAscending);
    EXPECT_TRUE(m_grid.m_vecByIndex[0].bMerge) << "several keys allowed for column headers";
    ASSERT_EQ(1u, m_grid.m_vecOrderSet.size());
    EXPECT_FALSE(m_grid.m_vecOrderSet[0].bColumns) << "the row order, keyed by a column";
    EXPECT_EQ(0, m_grid.m_vecOrderSet[0].nIndex);
    EXPECT_FALSE(m_grid.m_vecOrderSet[0].bAscending);
    EXPECT_TRUE(m_grid.m_vecOrderSet[0].bMerge);
    // The values b, a, c, a, d in descending order, with both rows holding "a" last.
    EXPECT_EQ("dcbaa", ColumnValues());

    // A grid that sorts by itself is not sorted again.
    m_grid.m_vecByIndex.clear();
    // Emptied so that the counts below cover the second menu alone.
    m_grid.m_vecOrderSet.clear();
    m_grid.m_bSortByIndexAnswers = true;
    // With the bit for several keys taken away again, the same command has to ask for a sort that
    // drops the other keys.
    m_grid.ModifyBehaviourWord(0, 0x00200000, false);
    OpenMenu({Key(VK_DOWN), Key(VK_RETURN)});
    ASSERT_EQ(1u, m_grid.m_vecByIndex.size());
    EXPECT_TRUE(m_grid.m_vecByIndex[0].bAscending);
    EXPECT_FALSE(m_grid.m_vecByIndex[0].bMerge);
    EXPECT_TRUE(m_grid.m_vecOrderSet.empty());
    // Still the first sort's order: SortByIndex claimed the work without doing it, and a second
    // sort by the cell would have given "aabcd".
    EXPECT_EQ("dcbaa", ColumnValues());
}

TEST_F(CellHeaderFilterInputTest, ATypedConditionFiltersTheRowsAndClearShowsThemAgain)
{
    // Text Filters (after the two sort commands, the separator and the clear
    // command), its first condition "is equal to" opened by Enter.
    const auto fnEditFocused = [] {
        // Zeroed, so that with no focused window the class name stays empty and the wait simply
        // goes on.
        char szClass[16] = {};
        ::GetClassNameA(::GetFocus(), szClass, 16);
        return ::lstrcmpiA(szClass, "Edit") == 0;
    };
    // Down skips the separator, so four presses reach index 4 (0 and 1 sort, 2 separator, 3
    // clear). The two waits hold back the next key until the sub-menu, then the edit, is there to
    // take it; the last Enter commits the text.
    OpenMenu({Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RIGHT),
              MenuStep::Until([] { return SubMenuShown(4); }), Key(VK_RETURN), MenuStep::Until(fnEditFocused), Key('A'),
              Key(VK_RETURN)});
    EXPECT_STREQ("a", m_pFilter->GetConditionText(CExtGridCellHeaderFilter::COND_EQUAL));
    EXPECT_TRUE(m_pFilter->IsFilterActive());
    EXPECT_EQ("13", VisibleRows());

    // The clear command: the third item.
    OpenMenu({Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)});
    EXPECT_FALSE(m_pFilter->IsFilterActive());
    EXPECT_EQ("01234", VisibleRows());
}

TEST_F(CellHeaderFilterInputTest, AHeaderWithoutTextIsCalledCellValue)
{
    // SetUp gave the header the text "Lote"; with this bit the cell counts as empty and the menu
    // uses the substitute caption.
    m_pFilter->ModifyStyleEx(EGCSEX_EMPTY);
    const MenuSeen seen = OpenMenu({Key(VK_ESCAPE)});
    bool bFound = false;
    for (const std::string& s : seen.vecTexts)
        bFound = bFound || s == "&Clear Filter From Cell value";
    EXPECT_TRUE(bFound);
}

TEST_F(CellHeaderFilterInputTest, TheValueListChecksEveryValueAndShowAll)
{
    std::vector<std::string> vecItems;
    std::vector<std::string> vecSteps;
    // Looked up afresh in each step, as the list exists only while the menu is open. Items without
    // a sub-menu give null, which the cast passes on, so the search moves to the next item.
    const auto fnList = []() -> CExtPopupInplaceListBox* {
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        if (pMenu == nullptr)
            return nullptr;
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
            if (auto* pList = dynamic_cast<CExtPopupListBoxMenuWnd*>(pMenu->ItemGetSubMenu(i)))
                return pList->GetListBox();
        return nullptr;
    };
    // Clicks an item of the list the way the list reports a click.
    const auto fnToggle = [&](int nItem) {
        CExtPopupInplaceListBox* pList = fnList();
        // The event needs the action context that is current while the menu runs. Without it
        // nothing is toggled, and the step recorded next no longer matches.
        if (pList == nullptr || CExtGridCellActionContext::GetCurrent() == nullptr)
            return;
        pList->SetCurSel(nItem);
        m_pFilter->OnPopupListBoxItemEvent(*pList, *CExtGridCellActionContext::GetCurrent());
    };
    // Builds one line for each step: the check marks, the show-all flag, the number of shown
    // values and the visible rows. "b off:01011 some 3 1234" has Show All and b unchecked, three
    // values left and row 0 gone.
    const auto fnRecord = [&](const char* pszStep) {
        std::string s = pszStep;
        s += ":";
        if (CExtPopupInplaceListBox* pList = fnList())
            for (int i = 0; i < pList->GetCount(); ++i)
                s += pList->GetItemData(i) != 0 ? "1" : "0";
        s += (m_pFilter->GetFilterFlags() & CExtGridCellHeaderFilter::FILTER_SHOW_ALL) != 0 ? " all" : " some";
        s += " " + std::to_string(m_pFilter->GetShownValues().GetSize()) + " " + VisibleRows();
        vecSteps.push_back(s);
    };
    // Five presses of Down reach index 5, the value filters. The two Escapes at the end leave the
    // sub-menu and then the menu.
    OpenMenu({Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RIGHT),
              MenuStep::Until([] { return SubMenuShown(5); }),
              [&] {
                  if (CExtPopupInplaceListBox* pList = fnList())
                      for (int i = 0; i < pList->GetCount(); ++i)
                      {
                          CString str;
                          pList->GetText(i, str);
                          vecItems.push_back(std::string(str.GetString()));
                      }
                  fnRecord("open");
              },
              [&] {
                  // Index 2 is "b", as index 0 is Show All and 1 is "a". Unchecking one value also
                  // takes the check off Show All.
                  fnToggle(2);
                  fnRecord("b off");
              },
              [&] {
                  // With the last missing value checked again, Show All comes back by itself.
                  fnToggle(2);
                  fnRecord("b on");
              },
              [&] {
                  // Unchecking Show All empties the shown values, so no row is left, not even one
                  // the user unchecked nothing for.
                  fnToggle(0);
                  fnRecord("all off");
              },
              [&] {
                  fnToggle(3);
                  fnRecord("c on");
              },
              [&] {
                  fnToggle(0);
                  fnRecord("all on");
              },
              Key(VK_ESCAPE), Key(VK_ESCAPE)});
    // Sorted and without repeats: "a" stands in rows 1 and 3 but is listed once.
    EXPECT_EQ((std::vector<std::string>{"(Show All)", "a", "b", "c", "d"}), vecItems);
    EXPECT_EQ((std::vector<std::string>{"open:11111 all 4 01234", "b off:01011 some 3 1234", "b on:11111 all 4 01234",
                                        "all off:00000 some 0 ", "c on:00010 some 1 2", "all on:11111 all 4 01234"}),
              vecSteps);
}

TEST_F(CellHeaderFilterInputTest, TheConditionEditsTakeTheEditWidthANegativeOneCountingAs100)
{
    std::vector<int> vecWidths;
    // The order matters below: index 0 is the reference, 1 the negative width and 2 the wider one.
    for (const INT nWidth : {100, -5, 160})
    {
        m_pFilter->SetConditionEditWidth(nWidth);
        OpenMenu({MenuStep([&] {
                      CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
                      CExtPopupMenuWnd* pSub = pMenu != nullptr ? pMenu->ItemGetSubMenu(4) : nullptr;
                      // The sub-menu is read without being opened. It has one item for each of the
                      // eight conditions; any other count gives -1, which the checks below do not
                      // accept.
                      vecWidths.push_back(
                          pSub != nullptr && pSub->ItemGetCount() == 8 ? pSub->ItemGetAt(0).m_nInplaceEditWidth : -1);
                  }),
                  Key(VK_ESCAPE)});
    }
    // The indexes below need all three entries, and a menu that never opened would leave fewer.
    ASSERT_EQ(3u, vecWidths.size());
    // The item's widths are compared with each other and not with 100 or 160, so the test does not
    // depend on how the cell turns its setting into the width of the edit.
    EXPECT_GT(vecWidths[0], 0);
    EXPECT_EQ(vecWidths[0], vecWidths[1]);
    EXPECT_GT(vecWidths[2], vecWidths[0]);
}
