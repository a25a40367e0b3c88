// The list view: taking over its header, sorting by header clicks (real
// input), the comparison of dates and texts, the final order of equal keys,
// an overriding comparison, the stored column state (archive and registry)
// with its rejections, column sizing, the keys for dialogs and read-only
// labels, and type-ahead in a virtual list.
#include "lists_test_support.h"

#include "tests/support/pixel_capture.h"
#include "toolkit/base/registry_archiver.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace lists_test;
using test_support::KeyPress;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::Settle;

// A framework window that records the list's notifications that reach it
// (those the list handles itself are reflected back to the list) and the
// context menus its children ask for.
class CListParent : public CRecordingParent
{
public:
    // Codes of the list view's notifications that the base class left unanswered. Nothing clears
    // this vector, so a count of zero at the end of a test covers everything since the fixture was
    // set up.
    std::vector<UINT> m_listCodes;
    // wParam and lParam of each WM_CONTEXTMENU: the window that asks and the screen position
    // packed into two 16-bit halves.
    std::vector<std::pair<WPARAM, LPARAM>> m_contextMenus;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The base class goes first, and a notification it answers returns here without entering
        // m_listCodes.
        if (CRecordingParent::OnNotify(wParam, lParam, pResult))
            return TRUE;
        const auto* pNM = reinterpret_cast<const NMHDR*>(lParam);
        // The class name tells a list view's notifications from those of other children such as
        // the header. The buffer holds "SysListView32" with room to spare; a longer name is cut
        // off and simply fails to match.
        char szClass[32] = {};
        ::GetClassNameA(pNM->hwndFrom, szClass, sizeof szClass);
        if (::lstrcmpiA(szClass, WC_LISTVIEWA) == 0)
            m_listCodes.push_back(pNM->code);
        // Recording does not count as handling: FALSE lets the framework go on with its default
        // processing, so the list behaves as if nobody had listened.
        return FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is noted and still passed to the base class, so recording does not swallow
        // it.
        if (message == WM_CONTEXTMENU)
            m_contextMenus.emplace_back(wParam, lParam);
        return CRecordingParent::WindowProc(message, wParam, lParam);
    }
};

// Gives each test its own top-level window with m_parent attached to it, brought to the foreground
// because the tests use real mouse and keyboard input. A test creates its list through CreateList,
// acts on it, and then compares compact texts made by Column, Rows and SortText. A fatal failure
// in SetUp makes gtest skip the test body but still run TearDown.
class ListTest : public ::testing::Test
{
protected:
    static constexpr int kColumnWidth = 100;

    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pWindow = new test_support::TestWindow(420, 260);
        // Attaching m_parent to the finished window routes that window's WM_NOTIFY and
        // WM_CONTEXTMENU through the recording overrides. This has to happen before the list is
        // created, since the list takes m_parent as its parent.
        ASSERT_TRUE(m_parent.SubclassWindow(m_pWindow->hwnd()));
        ::SetForegroundWindow(m_pWindow->hwnd());
        ::SetActiveWindow(m_pWindow->hwnd());
    }
    void TearDown() override
    {
        if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr)
            m_pList->DestroyWindow();
        // m_parent lets go of the handle before the TestWindow behind it is deleted; otherwise the
        // framework object would still be attached to a window that is going away.
        m_parent.UnsubclassWindow();
        delete m_pWindow;
        test_support::PumpPending();
    }
    // A report list with the columns and rows given (one text per column).
    void CreateList(CExtListCtrl& list, std::vector<const char*> columns, std::vector<std::vector<std::string>> rows,
                    DWORD dwStyle = 0)
    {
        m_pList = &list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | dwStyle,
                                CRect(0, 0, 400, 240), &m_parent, 11));
        // Columns go in before rows, so that the cells past the first have a column to stand in.
        // Each is 100 pixels wide, which the pixel offsets in the tests count on: column 1 spans
        // 100 to 200.
        for (size_t c = 0; c < columns.size(); ++c)
            list.InsertColumn(static_cast<int>(c), columns[c], LVCFMT_LEFT, kColumnWidth);
        AddRows(list, rows);
        test_support::PumpPending();
    }
    static void AddRows(CExtListCtrl& list, const std::vector<std::vector<std::string>>& rows)
    {
        for (const auto& row : rows)
        {
            // Inserting at the current count appends. The first text is the item's own label and
            // the rest become subitems 1, 2 and so on, so a row needs at least one text; an empty
            // vector would be read out of bounds at row[0].
            const int n = list.InsertItem(list.GetItemCount(), row[0].c_str());
            for (size_t c = 1; c < row.size(); ++c)
                list.SetItemText(n, static_cast<int>(c), row[c].c_str());
        }
    }
    // The texts of one column, top to bottom.
    static std::string Column(CExtListCtrl& list, int nColumn = 0)
    {
        std::string s;
        for (int i = 0; i < list.GetItemCount(); ++i)
            s += (i ? "," : "") + std::string(list.GetItemText(i, nColumn));
        return s;
    }
    // Joins the cells of a row without a separator and the rows with commas, so
    // {"x","1"},{"y","2"} gives "x1,y2". Cells are read by column index, not by visual position,
    // so a changed column order does not alter the text.
    static std::string Rows(CExtListCtrl& list)
    {
        std::string s;
        for (int i = 0; i < list.GetItemCount(); ++i)
        {
            s += i ? "," : "";
            for (int c = 0; c < list.GetHeaderCtrl().GetItemCount(); ++c)
                s += std::string(list.GetItemText(i, c));
        }
        return s;
    }
    // The centre of a header item in screen coordinates, shifted sideways by dx. The rectangle
    // comes back relative to the header's client area, hence the conversion. In a 100 pixel column
    // a dx of 45 lands 5 pixels from the right edge, well inside the far half.
    CPoint HeaderPoint(CExtListCtrl& list, int nColumn, int dx = 0)
    {
        CRect rc;
        list.GetHeaderCtrl().GetItemRect(nColumn, &rc);
        CPoint pt(rc.CenterPoint().x + dx, rc.CenterPoint().y);
        list.GetHeaderCtrl().ClientToScreen(&pt);
        return pt;
    }
    void ClickHeader(CExtListCtrl& list, int nColumn, DWORD dwDown = MOUSEEVENTF_LEFTDOWN,
                     DWORD dwUp = MOUSEEVENTF_LEFTUP, bool bShift = false)
    {
        // Alternate sides of the centre so that no two clicks make a double click.
        m_bJitter = !m_bJitter;
        // Two calls in a row on the same column land 16 pixels apart, which is outside the
        // platform's usual double-click rectangle of a few pixels.
        MouseMoveTo(HeaderPoint(list, nColumn, m_bJitter ? 8 : -8));
        Settle();
        // The modifier and both buttons go in at once: handling a press may
        // bring the display's modifier state along (no Shift there), and the
        // header acts on the release.
        if (bShift)
            test_support::KeyEvent(VK_SHIFT, false);
        MouseButton(dwDown);
        MouseButton(dwUp);
        Settle();
        if (bShift)
            test_support::KeyEvent(VK_SHIFT, true);
        // Waiting for half the double-click time is a second guard, besides the alternating spots,
        // against the next click being paired with this one.
        Settle(::GetDoubleClickTime() / 2);
    }
    // Writes the header's sort order as text, primary key first, each column index followed by +
    // for ascending or - for descending. Column 0 ascending and then column 1 descending reads
    // "0+,1-"; an empty order gives an empty text.
    static std::string SortText(CExtListCtrl& list)
    {
        CExtListCtrlDataSortOrder order;
        list.GetHeaderCtrl().GetSortOrder(order);
        std::string s;
        for (const auto& e : order.m_arrItems)
            s += (s.empty() ? "" : ",") + std::to_string(e.nColumn) + (e.bAscending ? "+" : "-");
        return s;
    }

    test_support::TestWindow* m_pWindow = nullptr;
    CListParent m_parent;
    CExtListCtrl* m_pList = nullptr;
    bool m_bJitter = false;
};

TEST_F(ListTest, TakesOverItsNativeHeaderAfterCreation)
{
    CExtListCtrl list;
    CreateList(list, {"Name", "Qty"}, {{"a", "1"}});
    // The platform gives a list view's header child the control id 0, so the native window can be
    // looked up without asking the list for it.
    const HWND hNative = ::GetDlgItem(list.m_hWnd, 0);
    ASSERT_NE(nullptr, hNative);
    EXPECT_EQ(hNative, list.GetHeaderCtrl().m_hWnd);
    // FromHandlePermanent answers only with an object really attached to the handle and creates no
    // temporary wrapper, so equality shows that the list's own header object has subclassed the
    // native window.
    EXPECT_EQ(&list.GetHeaderCtrl(), CWnd::FromHandlePermanent(hNative));
    // The columns the list inserted have their records.
    EXPECT_EQ(2, list.GetHeaderCtrl().GetRecordCount());
    // A column inserted after the takeover must get its record as well, not only those present
    // when the header was attached.
    list.InsertColumn(2, "More", LVCFMT_LEFT, 50);
    EXPECT_EQ(3, list.GetHeaderCtrl().GetRecordCount());
    EXPECT_STREQ("CExtListCtrl", RUNTIME_CLASS(CExtListCtrl)->m_lpszClassName);
}

TEST_F(ListTest, LeftClicksSortAscendingDescendingAscendingAndOtherButtonsNever)
{
    CExtListCtrl list;
    CreateList(list, {"Name", "Qty"}, {{"b", "2"}, {"a", "3"}, {"c", "1"}});
    // The fourth step sorts by Qty, where c has 1, b has 2 and a has 3, so ascending gives c,b,a.
    // That is the same text as descending by Name in step two, which is why the sort order is
    // checked separately as "1+" afterwards.
    const std::pair<int, const char*> steps[] = {{0, "a,b,c"}, {0, "c,b,a"}, {0, "a,b,c"}, {1, "c,b,a"}};
    for (const auto& step : steps)
    {
        ClickHeader(list, step.first);
        EXPECT_EQ(step.second, Column(list)) << "after a click on column " << step.first;
    }
    EXPECT_EQ("1+", SortText(list));
    ClickHeader(list, 0, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    ClickHeader(list, 0, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    EXPECT_EQ("c,b,a", Column(list));
    EXPECT_EQ("1+", SortText(list));
    // The list handles header clicks itself, so the left, right and middle clicks above must leave
    // no LVN_COLUMNCLICK for the parent.
    EXPECT_EQ(0, std::count(m_parent.m_listCodes.begin(), m_parent.m_listCodes.end(), UINT(LVN_COLUMNCLICK)));
    list.sortOnHeaderClick = false;
    ClickHeader(list, 0);
    EXPECT_EQ("c,b,a", Column(list));
}

TEST_F(ListTest, ShiftClicksAddAColumnToTheOrderAndReverseOnlyIt)
{
    CExtListCtrl list;
    // Both columns hold duplicates, so neither key alone fixes the order. Sorting by Name leaves
    // x2 and x1 tied, and only the added second key decides between them.
    CreateList(list, {"Name", "Qty"}, {{"y", "2"}, {"x", "2"}, {"y", "1"}, {"x", "1"}});
    ClickHeader(list, 0);
    ClickHeader(list, 1, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, true);
    EXPECT_EQ("0+,1+", SortText(list));
    EXPECT_EQ("x1,x2,y1,y2", Rows(list));
    // A second Shift click on a column already in the order flips its direction and keeps its
    // place: "0+,1+" becomes "0+,1-", so x still comes before y while the numbers inside each
    // group turn round.
    ClickHeader(list, 1, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, true);
    EXPECT_EQ("0+,1-", SortText(list));
    EXPECT_EQ("x2,x1,y2,y1", Rows(list));
    // A plain click starts over with that column alone.
    ClickHeader(list, 1);
    EXPECT_EQ("1+", SortText(list));
}

// A date in the user's short format; under M/d/yyyy the arguments 2023, 3, 10 give 3/10/2023. The
// buffer starts zeroed, so a failed call yields an empty string.
std::string ShortDate(WORD wYear, WORD wMonth, WORD wDay)
{
    SYSTEMTIME st = {};
    st.wYear = wYear;
    st.wMonth = wMonth;
    st.wDay = wDay;
    char sz[64] = {};
    ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, sz, sizeof sz);
    return sz;
}

TEST_F(ListTest, DatesOfTheUserLocaleSortByDateAndOtherCellsByteWise)
{
    // The dates written as the user's locale writes them; in the usual short
    // formats their text order is not their date order.
    const std::string d1 = ShortDate(2023, 3, 10), d2 = ShortDate(2023, 7, 4), d3 = ShortDate(2023, 11, 5),
                      d4 = ShortDate(2024, 1, 20);
    std::vector<std::string> texts = {d3, d1, d4, d2};
    // Guards the test itself: if byte-wise order and date order agreed, a purely textual sort
    // would pass too. Under M/d/yyyy the texts sort as 1/20/2024, 11/5/2023, 3/10/2023, 7/4/2023,
    // which is not the date order. A locale that writes year first with padded fields fails here
    // instead of passing without proving anything.
    std::sort(texts.begin(), texts.end());
    const std::string byDate = d1 + "," + d2 + "," + d3 + "," + d4;
    EXPECT_NE(byDate, texts[0] + "," + texts[1] + "," + texts[2] + "," + texts[3]) << "the case shows nothing";
    CExtListCtrl list;
    CreateList(list, {"When"}, {{d3}, {d1}, {d4}, {d2}});
    CExtListCtrlDataSortOrder order;
    order.Add({0, true});
    ASSERT_TRUE(list.SortItems(order));
    EXPECT_EQ(byDate, Column(list));

    // A cell that is no date makes that comparison textual: byte-wise,
    // capitals first, "item10" before "item9".
    list.DeleteAllItems();
    AddRows(list, {{"item9"}, {"b"}, {d1}, {"item10"}, {"B"}});
    ASSERT_TRUE(list.SortItems(order));
    // Just one of the five cells is a date, so no comparison can pair two dates and plain string
    // order describes the whole result. Digits come before capitals and capitals before small
    // letters.
    std::vector<std::string> expected = {"item9", "b", d1, "item10", "B"};
    std::sort(expected.begin(), expected.end());
    std::string s;
    for (const auto& e : expected)
        s += (s.empty() ? "" : ",") + e;
    EXPECT_EQ(s, Column(list));
}

// The sort of rows as the rows are swapped in place, the pivot following its
// row: the final order the list must reach, ties included.
void LiteralQuickSort(std::vector<std::pair<std::string, int>>& rows, int lo, int hi)
{
    // Takes positions, not values, and reads what stands there now. After an exchange the same
    // position may hold another row, which is why the pivot's position has to be tracked below.
    auto cmp = [&](int a, int b) {
        return rows[a].first < rows[b].first ? -1 : (rows[b].first < rows[a].first ? 1 : 0);
    };
    int i = lo, j = hi, pivot = (lo + hi) / 2;
    while (i <= j)
    {
        // The bounds keep both scans inside lo..hi. Each scan stops at a row equal to the pivot
        // rather than passing it, and this affects where ties end up.
        while (i < hi && cmp(i, pivot) < 0)
            ++i;
        while (j > lo && cmp(j, pivot) > 0)
            --j;
        if (i > j)
            break;
        // Rows with equal keys are not exchanged. Swapping them would still give a sorted result,
        // but the tied rows would end in a different order from the one expected of the list.
        if (i != j && cmp(i, j) != 0)
        {
            // The pivot is a position, so it moves when its row moves. For rows c,a the pivot
            // starts at 0; the exchange puts c at 1 and the pivot becomes 1. Without this the
            // later comparisons would be made against whichever row was swapped into the old
            // place.
            std::swap(rows[i], rows[j]);
            if (pivot == i)
                pivot = j;
            else if (pivot == j)
                pivot = i;
        }
        // Both ends advance even when nothing was exchanged, so equal keys cannot stall the loop.
        ++i;
        --j;
    }
    if (lo < j)
        LiteralQuickSort(rows, lo, j);
    if (i < hi)
        LiteralQuickSort(rows, i, hi);
}

TEST_F(ListTest, EqualKeysEndWhereSwappingTheRowsInPlaceLeavesThem)
{
    // Twenty rows with three distinct keys, eight b, seven a and five c, so most of the final
    // order is decided by how ties are treated. Each row's second text is its starting index,
    // which identifies it after the sort.
    const char* keys = "bacbabcaabcbcacbbaab";
    std::vector<std::pair<std::string, int>> reference;
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; keys[i] != '\0'; ++i)
    {
        reference.emplace_back(std::string(1, keys[i]), i);
        rows.push_back({std::string(1, keys[i]), std::to_string(i)});
    }
    LiteralQuickSort(reference, 0, static_cast<int>(reference.size()) - 1);
    std::string expected;
    for (const auto& r : reference)
        expected += (expected.empty() ? "" : ",") + std::to_string(r.second);
    CExtListCtrl list;
    CreateList(list, {"Key", "Id"}, rows);
    // Item data and selection travel with their rows.
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemData(i, static_cast<DWORD_PTR>(1000 + i));
    // Row 3 carries the selection and the focus, so after sorting both must be found on the row
    // whose Id text is 3, wherever it landed.
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    CExtListCtrlDataSortOrder order;
    order.Add({0, true});
    ASSERT_TRUE(list.SortItems(order));
    EXPECT_EQ(expected, Column(list, 1));
    for (int i = 0; i < list.GetItemCount(); ++i)
    {
        // The Id cell gives the row's starting index, so its item data must be 1000 plus that
        // number; a row whose texts moved without its data shows up here.
        const int nId = std::atoi(list.GetItemText(i, 1));
        EXPECT_EQ(static_cast<DWORD_PTR>(1000 + nId), list.GetItemData(i)) << i;
        EXPECT_EQ(nId == 3, (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0) << i;
    }
    EXPECT_EQ(3, std::atoi(list.GetItemText(list.GetFocusedItem(), 1)));
}

// Compares the numbers the rows hold, read from the list itself.
class CNumericList : public CExtListCtrl
{
public:
    // Counts comparisons asked for positions outside the list. Zero at the end shows that the sort
    // passes positions of actual rows, which an override reading the list depends on.
    int m_nBadRows = 0;
    // Compares column 0 as numbers, whatever column the order names, and takes only the direction
    // from the first entry, so the order must not be empty. Text without a leading number counts
    // as 0.
    int CompareItems(const CExtListCtrlDataSortOrder& order, int nRow1, int nRow2) override
    {
        if (nRow1 < 0 || nRow2 < 0 || nRow1 >= GetItemCount() || nRow2 >= GetItemCount())
            ++m_nBadRows;
        const int a = std::atoi(GetItemText(nRow1, 0)), b = std::atoi(GetItemText(nRow2, 0));
        const int n = a < b ? -1 : (a > b ? 1 : 0);
        return order.GetAt(0).bAscending ? n : -n;
    }
};

TEST_F(ListTest, AnOverridingComparisonReadsTheRowsOfTheList)
{
    CNumericList list;
    CreateList(list, {"N"}, {{"10"}, {"9"}, {"100"}, {"1"}, {"55"}, {"9"}});
    CExtListCtrlDataSortOrder order;
    order.Add({0, true});
    ASSERT_TRUE(list.SortItems(order));
    // As plain text these rows would come out 1,10,100,55,9,9, so this order shows that the
    // override decides and not the built-in comparison.
    EXPECT_EQ("1,9,9,10,55,100", Column(list));
    order.m_arrItems[0].bAscending = false;
    ASSERT_TRUE(list.SortItems(order));
    EXPECT_EQ("100,55,10,9,9,1", Column(list));
    EXPECT_EQ(0, list.m_nBadRows);
}

// Keeps side data of its own in step with the rows: reads the two rows back
// from the list after each exchange.
class CSwapWatchingList : public CExtListCtrl
{
public:
    int m_nSwaps = 0;
    // Exchanges after which the texts of columns 0 and 1 and the item data of the two rows were
    // not exactly crossed over.
    int m_nUnexchanged = 0;
    void SwapItems(int nRow1, int nRow2) override
    {
        // The values are copied before the base class runs, because afterwards the list holds only
        // the exchanged state and there would be nothing to compare with.
        const CString a1 = GetItemText(nRow1, 0), a2 = GetItemText(nRow2, 0);
        const CString b1 = GetItemText(nRow1, 1), b2 = GetItemText(nRow2, 1);
        const DWORD_PTR d1 = GetItemData(nRow1), d2 = GetItemData(nRow2);
        CExtListCtrl::SwapItems(nRow1, nRow2);
        ++m_nSwaps;
        if (GetItemText(nRow1, 0) != a2 || GetItemText(nRow2, 0) != a1 || GetItemText(nRow1, 1) != b2 ||
            GetItemText(nRow2, 1) != b1 || GetItemData(nRow1) != d2 || GetItemData(nRow2) != d1)
            ++m_nUnexchanged;
    }
};

TEST_F(ListTest, AnOverridingSwapSeesTheTwoRowsExchangedInTheList)
{
    CSwapWatchingList list;
    CreateList(list, {"Key", "Id"},
               {{"d", "0"}, {"b", "1"}, {"f", "2"}, {"a", "3"}, {"e", "4"}, {"c", "5"}, {"g", "6"}, {"b", "7"}});
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
    CExtListCtrlDataSortOrder order;
    order.Add({0, true});
    ASSERT_TRUE(list.SortItems(order));
    EXPECT_EQ("a,b,b,c,d,e,f,g", Column(list));
    // Without at least one exchange the zero below would mean nothing: a sort that moved rows
    // without calling SwapItems would pass it too.
    EXPECT_GT(list.m_nSwaps, 0);
    EXPECT_EQ(0, list.m_nUnexchanged);
    for (int i = 0; i < list.GetItemCount(); ++i)
        EXPECT_EQ(static_cast<DWORD_PTR>(100 + std::atoi(list.GetItemText(i, 1))), list.GetItemData(i)) << i;
}

TEST_F(ListTest, SortItemsAnswers)
{
    CExtListCtrl list;
    CreateList(list, {"A", "B"}, {});
    CExtListCtrlDataSortOrder order, bad, empty;
    order.Add({1, false});
    bad.Add({2, true});
    EXPECT_TRUE(list.SortItems(order)) << "an empty list";
    AddRows(list, {{"x", "1"}});
    EXPECT_TRUE(list.SortItems(order)) << "one row is sorted already";
    EXPECT_TRUE(list.SortItems(empty));
    AddRows(list, {{"y", "2"}, {"z", "3"}});
    EXPECT_FALSE(list.SortItems(bad)) << "no column 2";
    // The two numbers are the first and last row, both included. 2 to 1 runs backwards, and 0 to 3
    // goes past the last of three rows, which is row 2; both are refused and the rows stay put.
    EXPECT_FALSE(list.SortItems(order, 2, 1));
    EXPECT_FALSE(list.SortItems(order, 0, 3));
    EXPECT_EQ("x,y,z", Column(list));
    // Rows 1 and 2 hold y with 2 and z with 3; descending by column 1 swaps them while x, outside
    // the range, keeps its place although it has the smallest number.
    EXPECT_TRUE(list.SortItems(order, 1, 2)) << "a part of the rows";
    EXPECT_EQ("x,z,y", Column(list));
    list.GetHeaderCtrl().SetSortOrder(order);
    // Takes the order from the header, here column 1 descending, and applies it to the whole list:
    // 3, 2, 1 gives z,y,x.
    EXPECT_TRUE(list.ResortItems());
    EXPECT_EQ("z,y,x", Column(list));
}

TEST_F(ListTest, ADraggedColumnTakesItsCellsAlong)
{
    CExtListCtrl list;
    CreateList(list, {"A", "B", "C"}, {{"a", "b", "c"}});
    list.ModifyExtendedStyle(0, LVS_EX_HEADERDRAGDROP);
    const CPoint ptA = HeaderPoint(list, 0);
    test_support::StepScript drag;
    drag.Add([&] { MouseMoveTo(ptA); });
    drag.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    drag.Add([&] { MouseMoveTo(ptA + CPoint(5, 0)); });
    // Column C spans 200 to 300, so its centre plus 45 is 295, nearer its right edge than its
    // left. The drop therefore goes behind C, to the end, and the visual order becomes B, C, A.
    drag.Add([&] { MouseMoveTo(HeaderPoint(list, 2, 45)); });
    drag.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    drag.Run([&] {
        if (list.GetHeaderCtrl().IsDragging())
            list.GetHeaderCtrl().PostMessage(WM_CANCELMODE);
    });
    int order[3] = {};
    list.GetHeaderCtrl().GetOrderArray(order, 3);
    EXPECT_EQ((std::vector<int>{1, 2, 0}), std::vector<int>(order, order + 3));
    // The list view's own idea of where the cells stand follows.
    for (int nColumn : {1, 2})
    {
        CRect rcHeader, rcCell;
        list.GetHeaderCtrl().GetItemRect(nColumn, &rcHeader);
        // Column 0 is left out of this check because the platform answers LVIR_BOUNDS for subitem
        // 0 with the rectangle of the whole row, not of its first cell.
        list.GetSubItemRect(0, nColumn, LVIR_BOUNDS, rcCell);
        EXPECT_EQ(rcHeader.left, rcCell.left) << nColumn;
    }
    EXPECT_EQ(0, std::count(m_parent.m_listCodes.begin(), m_parent.m_listCodes.end(), UINT(LVN_COLUMNCLICK)));
}

// ---- stored column state ------------------------------------------------------------------------

struct ListState
{
    // The first three are indexed by column; order instead lists column indexes from left to right
    // as they stand on screen.
    std::vector<int> widths, mins, maxs, order;
    DWORD dwViewMode = 0;
    std::string sortOrder;
    std::string rows;
    // The rows' texts take part in the comparison, so a refused load that had already re-sorted
    // the list would be noticed as well.
    bool operator==(const ListState& o) const
    {
        return widths == o.widths && mins == o.mins && maxs == o.maxs && order == o.order &&
               dwViewMode == o.dwViewMode && sortOrder == o.sortOrder && rows == o.rows;
    }
};

// Keeps one list of three columns and three rows and moves its state through memory: Change alters
// it, Store turns it into bytes, Load reads bytes back and names what was raised, and Snapshot
// captures the state for comparison. The tests edit or cut the bytes between Store and Load.
class ListStateTest : public ListTest
{
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        CreateList(m_list, {"A", "B", "C"}, {{"b", "2", "x"}, {"a", "3", "y"}, {"c", "1", "z"}});
    }
    ListState Snapshot()
    {
        ListState s;
        CExtHeaderCtrl& header = m_list.GetHeaderCtrl();
        const int n = header.GetItemCount();
        s.order.resize(static_cast<size_t>(n));
        header.GetOrderArray(s.order.data(), n);
        for (int i = 0; i < n; ++i)
        {
            s.widths.push_back(m_list.GetColumnExtent(i));
            s.mins.push_back(header.GetItemExtendedData(i).minWidth);
            s.maxs.push_back(header.GetItemExtendedData(i).maxWidth);
        }
        s.dwViewMode = m_list.GetStyle() & LVS_TYPEMASK;
        s.sortOrder = SortText(m_list);
        s.rows = Rows(m_list);
        return s;
    }
    // A state different in every part from the one the list starts with.
    void Change()
    {
        // Leaves widths 70, 100 and 33, limits 10 to 200 on column 1, the visual order C, A, B and
        // a sort by column 1 ascending. The sort order is given to the header alone; SortItems is
        // not called here.
        CExtHeaderCtrl& header = m_list.GetHeaderCtrl();
        m_list.SetColumnExtent(0, 70);
        m_list.SetColumnExtent(2, 33);
        header.GetItemExtendedData(1).minWidth = 10;
        header.GetItemExtendedData(1).maxWidth = 200;
        int order[3] = {2, 0, 1};
        header.SetOrderArray(3, order);
        CExtListCtrlDataSortOrder sortOrder;
        sortOrder.Add({1, true});
        header.SetSortOrder(sortOrder);
    }
    std::vector<BYTE> Store(bool e = true, bool o = true, bool s = true, bool v = true)
    {
        CMemFile file;
        {
            // The archive buffers what it writes, so it is closed before the file's length is
            // taken; otherwise the bytes read below could fall short.
            CArchive ar(&file, CArchive::store);
            m_list.StateSerialize(ar, e, o, s, v);
            ar.Close();
        }
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }
    // Loads; the name of the exception class raised, "" when none.
    std::string Load(std::vector<BYTE> bytes, bool e = true, bool o = true, bool s = true, bool v = true)
    {
        // The file reads straight from the vector's memory without copying it. The by-value
        // parameter outlives the file, so callers can pass temporaries and edited copies.
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        try
        {
            CArchive ar(&file, CArchive::load);
            m_list.StateSerialize(ar, e, o, s, v);
            return "";
        }
        catch (CException* ex)
        {
            // The name and the cause are taken before Delete, after which the exception object may
            // no longer be touched.
            std::string name = ex->GetRuntimeClass()->m_lpszClassName;
            if (auto* pArchive = dynamic_cast<CArchiveException*>(ex))
                name += " " + std::to_string(pArchive->m_cause);
            ex->Delete();
            return name;
        }
    }

    CExtListCtrl m_list;
};

TEST_F(ListStateTest, TheStreamIsWrittenAsLaidOutAndReadBackWhole)
{
    Change();
    const ListState changed = Snapshot();
    const std::vector<BYTE> bytes = Store();
    // reserved, flags, count, 3 x (width, min, max), order 2 0 1, view 3, sort {1 asc}
    ASSERT_EQ(size_t(4 + 4 + 4 + 36 + 12 + 4 + 4 + 5), bytes.size());
    auto dword = [&](size_t at) {
        return static_cast<DWORD>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(0u, dword(0));
    EXPECT_EQ(0xFu, dword(4));
    EXPECT_EQ(3u, dword(8));
    EXPECT_EQ(70u, dword(12));
    // The extents start at byte 12 and take 12 bytes per column, so column 1 starts at 24 with its
    // minimum at 28 and its maximum at 32. The order follows at 12 + 36 = 48, the view mode at 60,
    // the sort count at 64, the sorted column at 68 and its one-byte direction at 72.
    EXPECT_EQ(10u, dword(28));
    EXPECT_EQ(200u, dword(32));
    EXPECT_EQ(2u, dword(48));
    EXPECT_EQ(DWORD(LVS_REPORT), dword(60));
    EXPECT_EQ(1u, dword(64));
    EXPECT_EQ(1u, dword(68));
    EXPECT_EQ(1u, bytes[72]);

    m_list.SetColumnExtent(0, 150);
    int order[3] = {0, 1, 2};
    m_list.GetHeaderCtrl().SetOrderArray(3, order);
    // Loading starts from another view, so the test also shows that the stored view mode is
    // restored and that the widths hold in report view.
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_SMALLICON);
    ASSERT_EQ("", Load(bytes));
    ListState back = Snapshot();
    EXPECT_EQ(DWORD(LVS_REPORT), back.dwViewMode);
    EXPECT_EQ(changed.widths, back.widths) << "applied in the loaded view";
    EXPECT_EQ(changed.order, back.order);
    CRect rcHeader, rcCell;
    // With the order C, A, B and widths 33, 70 and 100, column 1 stands last and starts at 33 + 70
    // = 103. The cell below it must start at the same place.
    m_list.GetHeaderCtrl().GetItemRect(1, &rcHeader);
    m_list.GetSubItemRect(0, 1, LVIR_BOUNDS, rcCell);
    EXPECT_EQ(rcHeader.left, rcCell.left) << "the list view places the cells by the loaded order";
    EXPECT_EQ("1+", back.sortOrder);
    EXPECT_EQ("c1z,b2x,a3y", back.rows) << "sorted by the loaded order";
    EXPECT_TRUE(changed.mins == back.mins && changed.maxs == back.maxs);
}

TEST_F(ListStateTest, EveryRejectedStreamLeavesTheListAsItWas)
{
    Change();
    const std::vector<BYTE> good = Store();
    const std::vector<BYTE> extentsOnly = Store(true, false, false, false);
    // The list is moved away from the stored state in width, sort order and view. If a refused
    // stream had been applied in part, the snapshot would differ.
    m_list.SetColumnExtent(0, 150);
    CExtListCtrlDataSortOrder none;
    m_list.GetHeaderCtrl().SetSortOrder(none);
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_SMALLICON);
    const ListState before = Snapshot();

    // Works on a copy and writes the value low byte first, matching how the stream stores its
    // numbers, so each case damages one field and leaves the shared bytes intact.
    auto withDword = [&](std::vector<BYTE> bytes, size_t at, DWORD value) {
        for (int k = 0; k < 4; ++k)
            bytes[at + static_cast<size_t>(k)] = static_cast<BYTE>(value >> (8 * k));
        return bytes;
    };
    auto cut = [&](size_t n) { return std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(n)); };
    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
        std::string raised;
    };
    const std::string endOfFile = "CArchiveException " + std::to_string(CArchiveException::endOfFile);
    // Offsets 4, 8, 60 and 64 are the flags, the column count, the view mode and the sort count.
    // Cutting at 20 loses the first column's maximum; cutting at 52 leaves one of three order
    // entries; dropping the last byte loses the sort direction. A sort count of 9 would need 45
    // bytes where 5 remain.
    const Case cases[] = {
        {"other flags", extentsOnly, "CUserException"},
        {"flags 0", withDword(good, 4, 0), "CUserException"},
        {"another column count", withDword(good, 8, 4),
         "CArchiveException " + std::to_string(CArchiveException::badSchema)},
        {"view mode 4", withDword(good, 60, 4), "CUserException"},
        {"ends in the extents", cut(20), endOfFile},
        {"ends in the order", cut(52), endOfFile},
        {"ends in the sort order", cut(good.size() - 1), endOfFile},
        {"a sort count beyond the bytes", withDword(good, 64, 9), endOfFile},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.raised, Load(c.bytes)) << c.name;
        // The same list goes through all the cases, so each one must leave it untouched for the
        // next comparison to hold.
        EXPECT_TRUE(before == Snapshot()) << c.name;
    }
    EXPECT_EQ("CUserException", Load(good, false, false, false, false));
    EXPECT_TRUE(before == Snapshot());
    // Saving nothing is refused too.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    bool bRaised = false;
    try
    {
        m_list.StateSerialize(ar, false, false, false, false);
    }
    catch (CUserException* e)
    {
        e->Delete();
        bRaised = true;
    }
    EXPECT_TRUE(bRaised);
    // Abort closes the archive without raising, whatever state the refused save left it in.
    ar.Abort();
}

TEST_F(ListStateTest, TheRegistryKeepsTheStateUnderTheProfileKey)
{
    char szApp[64];
    // The process id in the application name keeps simultaneous runs apart and makes it likely
    // that no earlier state is found under the key.
    std::snprintf(szApp, sizeof szApp, "ListStateTest-%lu", ::GetCurrentProcessId());
    const CString strKey = BuildProfileRegistryKey("CExtListCtrl", "Default", "LeilaoTests", szApp);
    EXPECT_EQ(CString("Software\\LeilaoTests\\") + szApp + "\\Talvex\\Profiles\\Default\\CExtListCtrl", strKey);
    const ListState before = Snapshot();
    EXPECT_FALSE(m_list.StateLoad("LeilaoTests", szApp, "Default")) << "nothing stored yet";
    EXPECT_TRUE(before == Snapshot());

    Change();
    const ListState saved = Snapshot();
    ASSERT_TRUE(m_list.StateSave("LeilaoTests", szApp, "Default"));
    m_list.SetColumnExtent(0, 150);
    CExtListCtrlDataSortOrder none;
    m_list.GetHeaderCtrl().SetSortOrder(none);
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_SMALLICON);
    ASSERT_TRUE(m_list.StateLoad("LeilaoTests", szApp, "Default"));
    const ListState loaded = Snapshot();
    EXPECT_EQ(DWORD(LVS_REPORT), loaded.dwViewMode);
    EXPECT_EQ(saved.widths, loaded.widths);
    EXPECT_EQ(saved.order, loaded.order);
    EXPECT_EQ(saved.dwViewMode, loaded.dwViewMode);
    EXPECT_EQ(saved.sortOrder, loaded.sortOrder);
    // Asked for other parts than were saved: refused, nothing changed.
    m_list.SetColumnExtent(0, 150);
    const ListState changedAgain = Snapshot();
    // The state was saved with all four parts but only the first is asked for. As with mismatched
    // flags in a stream, the load is refused as a whole rather than picking out the part that is
    // there.
    EXPECT_FALSE(m_list.StateLoad("LeilaoTests", szApp, "Default", HKEY_CURRENT_USER, true, false, false, false));
    EXPECT_TRUE(changedAgain == Snapshot());

    const CString strAppKey = CString("Software\\LeilaoTests\\") + szApp;
    // Removes what the test stored. The single-key delete that follows may find the key gone
    // already, so its result is ignored; the open that has to fail is what proves the cleanup.
    EXPECT_EQ(ERROR_SUCCESS, ::RegDeleteTreeA(HKEY_CURRENT_USER, strAppKey));
    ::RegDeleteKeyA(HKEY_CURRENT_USER, strAppKey);
    HKEY hKey = nullptr;
    EXPECT_NE(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, strAppKey, 0, KEY_READ, &hKey));
}

// ---- columns and keys ---------------------------------------------------------------------------

TEST_F(ListTest, AutoSizingTakesTheHeaderContentOrTheCellsWhicheverIsWider)
{
    CExtListCtrl list;
    CreateList(list, {"Quantity", "N"}, {{"1", "a rather long text in this cell"}});
    CExtHeaderCtrl& header = list.GetHeaderCtrl();
    // The second argument takes the cells into account and the third the header. With both the
    // wider wins, and with neither the width stays as it is, which the 40 below checks.
    list.AutoSizeColumn(0, false, true);
    EXPECT_EQ(header.MeasureItemContent(0).cx, list.GetColumnWidth(0));
    list.AutoSizeColumn(1, false, true);
    const int nByHeader = list.GetColumnWidth(1);
    EXPECT_EQ(header.MeasureItemContent(1).cx, nByHeader);
    list.AutoSizeColumn(1, true, true);
    EXPECT_GT(list.GetColumnWidth(1), nByHeader);
    list.SetColumnWidth(1, 40);
    list.AutoSizeColumn(1, false, false);
    EXPECT_EQ(40, list.GetColumnWidth(1));

    // A double click on the divider sizes by the header (the default).
    list.SetColumnWidth(0, 150);
    CRect rc;
    header.GetItemRect(0, &rc);
    // One pixel inside the item's right edge is on its divider. The width was set to 150 just
    // before, so a double click that did nothing would be noticed.
    CPoint pt(rc.right - 1, rc.CenterPoint().y);
    header.ClientToScreen(&pt);
    MouseMoveTo(pt);
    Settle();
    // No settling between the two clicks: they have to fall within the double-click time at one
    // spot to count as a double click.
    for (int i = 0; i < 2; ++i)
    {
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
    }
    Settle();
    EXPECT_EQ(header.MeasureItemContent(0).cx, list.GetColumnWidth(0));
}

TEST_F(ListTest, PaintsItsRowsWithTheHeaderThroughTheTheme)
{
    CExtListCtrl list;
    CreateList(list, {"A", "B"}, {{"Lote 1", "x"}, {"Lote 2", "y"}});
    // The header is a child window, so RDW_ALLCHILDREN is needed to have it repainted before the
    // capture as well.
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PixelCapture shot;
    ASSERT_TRUE(shot.CaptureWindow(list.m_hWnd));
    CExtHeaderCtrl& header = list.GetHeaderCtrl();
    CRect rcHeader;
    header.GetWindowRect(&rcHeader);
    list.ScreenToClient(&rcHeader);
    // Right of the last column the header shows the theme's background.
    const COLORREF clrHeader = g_PaintManager->GetColor(1000, &header);
    // Two columns of 100 end at 200 while the header is as wide as the list, 400, so a point 5
    // pixels from its right edge lies beyond the last item.
    EXPECT_EQ(clrHeader, shot.GetPixel(rcHeader.right - 5, rcHeader.CenterPoint().y));
    // The rows' texts are drawn (the label of row 0 holds text pixels).
    CRect rcLabel;
    list.GetItemRect(0, &rcLabel, LVIR_LABEL);
    const COLORREF clrBack = shot.GetPixel(rcLabel.right - 2, rcLabel.CenterPoint().y);
    // The background colour is sampled at the label's right end, which these short texts do not
    // reach. More than ten pixels of another colour in the label then show that text was drawn.
    EXPECT_GT(rcLabel.Width() * rcLabel.Height() - shot.CountColor(clrBack, rcLabel), 10);
    EXPECT_EQ(0, list.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(::GetDC(nullptr)), 0));
}

TEST_F(ListTest, ItemButtonClicksReachTheParentAndDeletionsStayInTheList)
{
    CExtListCtrl list;
    CreateList(list, {"A", "B"}, {{"a", "1"}, {"b", "2"}});
    CExtHeaderCtrl& header = list.GetHeaderCtrl();
    SetIcon(header.GetItemExtendedData(1).buttonIcon, 16, 16);
    header.Invalidate();
    CRect rc;
    header.GetItemRect(1, &rc);
    // A 16 pixel icon with margins of 3 on both sides makes the button 22 pixels wide at the
    // item's right end, so a point 10 pixels from the edge hits the button and misses the divider.
    CPoint pt(rc.right - 10, rc.CenterPoint().y);
    header.ClientToScreen(&pt);
    MouseMoveTo(pt);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ("button 1", m_parent.Notes(false));
    EXPECT_EQ("a,b", Column(list)) << "a button click does not sort";
    list.DeleteItem(0);
    list.DeleteAllItems();
    EXPECT_EQ(0, std::count(m_parent.m_listCodes.begin(), m_parent.m_listCodes.end(), UINT(LVN_DELETEITEM)));
    EXPECT_EQ(0, std::count(m_parent.m_listCodes.begin(), m_parent.m_listCodes.end(), UINT(LVN_DELETEALLITEMS)));
}

// A top-level window with OK and Cancel buttons around the list, standing
// for a dialog.
class ListKeysTest : public ListTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it attaches m_parent to a window, and the two
        // buttons are created as children of that window.
        ListTest::SetUp();
        m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(300, 245, 350, 258), &m_parent, IDOK);
        m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(355, 245, 410, 258), &m_parent,
                        IDCANCEL);
        CreateList(m_list, {"A"}, {{"a"}, {"b"}, {"c"}}, LVS_EDITLABELS);
        m_list.SetFocus();
        // Row 0 gets the focus but not the selection, so the Ctrl+A test can start from a selected
        // count of zero.
        m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
        Settle();
        m_parent.m_commands.clear();
    }
    void TearDown() override
    {
        ::EnableMenuItem(::GetSystemMenu(m_parent.m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
        ListTest::TearDown();
    }
    // Answers the OK and Cancel commands since the last call, in order, and empties the record, so
    // each check sees only the keys pressed since the one before. Other commands are dropped
    // without a trace.
    std::string Commands()
    {
        std::string s;
        for (const auto& c : m_parent.m_commands)
            if (LOWORD(c.first) == IDOK || LOWORD(c.first) == IDCANCEL)
                s += (s.empty() ? "" : " ") + std::string(LOWORD(c.first) == IDOK ? "ok" : "cancel");
        m_parent.m_commands.clear();
        return s;
    }
    CExtListCtrl m_list;
    CButton m_ok, m_cancel;
};

TEST_F(ListKeysTest, EnterAndEscapeReachTheDialogUnlessItsButtonsOrCloseSayNo)
{
    struct Case
    {
        bool bOkEnabled, bCloseGrayed;
        const char* afterEnter;
        const char* afterEscape;
    };
    const Case cases[] = {
        {true, false, "ok", "cancel"},
        {false, false, "", "cancel"},
        {true, true, "ok", ""}, // a grayed Close blocks Escape only
    };
    for (const Case& c : cases)
    {
        m_ok.EnableWindow(c.bOkEnabled);
        ::EnableMenuItem(::GetSystemMenu(m_parent.m_hWnd, FALSE), SC_CLOSE,
                         MF_BYCOMMAND | (c.bCloseGrayed ? MF_GRAYED : MF_ENABLED));
        m_list.SetFocus();
        KeyPress(VK_RETURN);
        Settle();
        EXPECT_EQ(c.afterEnter, Commands()) << c.bOkEnabled << c.bCloseGrayed;
        KeyPress(VK_ESCAPE);
        Settle();
        EXPECT_EQ(c.afterEscape, Commands()) << c.bOkEnabled << c.bCloseGrayed;
    }
    // OK is enabled for this press, so the Ctrl key is the one thing that can keep the command
    // from being sent.
    m_ok.EnableWindow(TRUE);
    KeyPress(VK_RETURN, {VK_CONTROL});
    Settle();
    EXPECT_EQ("", Commands()) << "with a modifier";
}

TEST_F(ListKeysTest, CtrlASelectsAllOnlyWhenAskedAndF2EditsUnlessReadOnly)
{
    KeyPress('A', {VK_CONTROL});
    Settle();
    EXPECT_EQ(0u, m_list.GetSelectedCount());
    m_list.selectAllWithCtrlA = true;
    KeyPress('A', {VK_CONTROL});
    Settle();
    EXPECT_EQ(3u, m_list.GetSelectedCount());
    std::vector<int> rows;
    // With false as second argument the rows come from the bottom up, 2, 1, 0; the calls that
    // leave it out expect them from the top down.
    m_list.GetSelectedItems(rows, false);
    EXPECT_EQ((std::vector<int>{2, 1, 0}), rows);

    m_list.readOnly = true;
    KeyPress(VK_F2);
    Settle();
    EXPECT_EQ(nullptr, m_list.GetEditControl());
    m_list.readOnly = false;
    KeyPress(VK_F2);
    Settle();
    CEdit* pEdit = m_list.GetEditControl();
    ASSERT_NE(nullptr, pEdit);
    EXPECT_EQ(0u, pEdit->GetStyle() & ES_READONLY);
    // Escape closes the first label editor, so the editor checked next is the one that EditLabel
    // opens.
    KeyPress(VK_ESCAPE);
    Settle();
    // A label edited in a read-only list opens read-only.
    m_list.readOnly = true;
    m_list.SetFocus();
    pEdit = m_list.EditLabel(1);
    ASSERT_NE(nullptr, pEdit);
    EXPECT_NE(0u, pEdit->GetStyle() & ES_READONLY);
    pEdit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Settle();
}

TEST_F(ListKeysTest, TheContextKeyOpensTheMenuAtTheFocusedRow)
{
    m_parent.m_contextMenus.clear();
    m_list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    KeyPress(VK_APPS);
    Settle();
    ASSERT_FALSE(m_parent.m_contextMenus.empty());
    CRect rcIcon;
    m_list.GetItemRect(2, &rcIcon, LVIR_ICON);
    CPoint pt = rcIcon.CenterPoint();
    m_list.ClientToScreen(&pt);
    EXPECT_EQ(reinterpret_cast<WPARAM>(m_list.m_hWnd), m_parent.m_contextMenus.front().first);
    // The position is compared as 32 bits, because in a 64-bit build the stored value is wider and
    // its upper half carries no coordinate.
    EXPECT_EQ(MAKELPARAM(pt.x, pt.y), static_cast<DWORD>(m_parent.m_contextMenus.front().second));
}

TEST_F(ListKeysTest, TabMovesTheFocusAndTheSelectionOperationsAnswer)
{
    m_list.SetFocus();
    KeyPress(VK_TAB);
    KeyPress(VK_TAB, {VK_SHIFT});
    Settle();
    // These are the wParam values of WM_NEXTDLGCTL: 0 asks for the next control, for Tab, and 1
    // for the previous one, for Shift+Tab.
    EXPECT_EQ((std::vector<WPARAM>{0, 1}), m_parent.m_nextDlgCtl) << "the dialog moves the focus on or back";

    // The answer is the row that had the focus before the call: 0 from the set-up here, and 2
    // further down, where the row asked for does not exist.
    EXPECT_EQ(0, m_list.SetFocusedItem(2, true, true));
    EXPECT_EQ(2, m_list.GetFocusedItem());
    std::vector<int> rows;
    m_list.GetSelectedItems(rows);
    EXPECT_EQ(std::vector<int>{2}, rows);
    // Row 7 does not exist and is passed over without spoiling the rest. Row 2, selected before,
    // is dropped, so the call replaces the selection and does not add to it.
    m_list.SetSelectedItems({0, 1, 7});
    m_list.GetSelectedItems(rows);
    EXPECT_EQ((std::vector<int>{0, 1}), rows);
    m_list.SetItemSelected(0, false);
    m_list.GetSelectedItems(rows);
    EXPECT_EQ(std::vector<int>{1}, rows);
    EXPECT_EQ(2, m_list.SetFocusedItem(5));
    // The list has a single column, so index 3 is unknown; the answer is then 120 and not an
    // error.
    EXPECT_EQ(120, m_list.GetColumnExtent(3));
    m_list.ModifyExtendedStyle(0, LVS_EX_FULLROWSELECT);
    EXPECT_NE(0u, m_list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
}

// A letter typed into the list reaches the platform's type-ahead: the row
// whose first cell starts with it is focused and selected alone, as the
// arrows leave the same row, and the selection operations read it so.
TEST_F(ListTest, ALetterTypedSelectsItsRowAsTheArrowsWould)
{
    const std::vector<std::vector<std::string>> rows = {{"alpha"}, {"beta"}, {"bravo"}, {"gamma"}};
    std::vector<int> byArrows, byLetter;
    int nFocusByArrows = -1;
    {
        CExtListCtrl list;
        CreateList(list, {"A"}, rows);
        list.SetFocus();
        list.SetFocusedItem(0, true, true);
        // A second selected row at the start makes the check stricter: both the arrows and the
        // letter must collapse the selection to row 3 alone.
        list.SetItemSelected(1, true);
        for (int i = 0; i < 3; ++i)
            KeyPress(VK_DOWN);
        Settle();
        nFocusByArrows = list.GetFocusedItem();
        list.GetSelectedItems(byArrows);
        // The first list's window goes before the second is created, since both use the same
        // parent and the same control id.
        list.DestroyWindow();
    }
    CExtListCtrl list;
    CreateList(list, {"A"}, rows);
    list.SetFocus();
    list.SetFocusedItem(0, true, true);
    list.SetItemSelected(1, true);
    KeyPress('G');
    Settle();
    EXPECT_EQ(3, nFocusByArrows);
    EXPECT_EQ(nFocusByArrows, list.GetFocusedItem());
    list.GetSelectedItems(byLetter);
    EXPECT_EQ(std::vector<int>{3}, byArrows);
    EXPECT_EQ(byArrows, byLetter);
}

} // namespace

namespace {

// The parent of a virtual list: the rows' texts come from here, as the list
// draws them (LVN_GETDISPINFO).
class CVirtualListParent : public CListParent
{
public:
    // The texts behind the virtual rows. The list stores none of them, so the count given to
    // SetItemCountEx has to agree with this size; rows outside it read as empty.
    std::vector<std::string> m_rows;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* pNM = reinterpret_cast<const NMHDR*>(lParam);
        // The list may ask in either character set. Both request structures have the same layout
        // and differ only in the type of the text pointer, so one cast serves both and the copy
        // below picks the conversion.
        if (pNM->code == LVN_GETDISPINFOA || pNM->code == LVN_GETDISPINFOW)
        {
            auto* pInfo = reinterpret_cast<NMLVDISPINFOA*>(lParam);
            const int nRow = pInfo->item.iItem;
            const std::string text =
                nRow >= 0 && nRow < int(m_rows.size()) && pInfo->item.iSubItem == 0 ? m_rows[size_t(nRow)] : "";
            // The text is written only when it was asked for and a buffer with room was supplied.
            // cchTextMax counts characters including the terminator.
            if ((pInfo->item.mask & LVIF_TEXT) != 0 && pInfo->item.pszText != nullptr && pInfo->item.cchTextMax > 0)
            {
                if (pNM->code == LVN_GETDISPINFOA)
                    ::lstrcpynA(pInfo->item.pszText, text.c_str(), pInfo->item.cchTextMax);
                else
                    ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, reinterpret_cast<LPWSTR>(pInfo->item.pszText),
                                          pInfo->item.cchTextMax);
            }
            *pResult = 0;
            // An answered request stops here and does not reach the recording base class, so
            // drawing does not fill m_listCodes.
            return TRUE;
        }
        return CListParent::OnNotify(wParam, lParam, pResult);
    }
};

class VirtualListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pWindow = new test_support::TestWindow(420, 260);
        ASSERT_TRUE(m_parent.SubclassWindow(m_pWindow->hwnd()));
        ::SetForegroundWindow(m_pWindow->hwnd());
        ::SetActiveWindow(m_pWindow->hwnd());
    }
    void TearDown() override
    {
        // The list's window is destroyed while its parent is still attached, and only then is the
        // parent released and its window deleted.
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.DestroyWindow();
        m_parent.UnsubclassWindow();
        delete m_pWindow;
        test_support::PumpPending();
    }
    // Types a key into the list once the list's type-ahead of the last key
    // has ended (keys within half a second make one search): a wait on that
    // condition, not a time the verdict depends on.
    void Type(wchar_t key)
    {
        // The unsigned difference stays right when the tick counter wraps. m_dwLastKey starts at
        // 0, so the first key normally goes in at once. Without the wait, x followed by b could be
        // searched as "xb" and match no row.
        test_support::PumpUntil([&] { return ::GetTickCount() - m_dwLastKey > 1500; }, 5000);
        test_support::TypeUnicode(std::wstring(1, key));
        Settle();
        m_dwLastKey = ::GetTickCount();
    }

    test_support::TestWindow* m_pWindow = nullptr;
    CVirtualListParent m_parent;
    CExtListCtrl m_list;
    DWORD m_dwLastKey = 0;
};

} // namespace

// A virtual list (LVS_OWNERDATA) finds the row a typed key names itself, by
// the texts its owner gives for drawing: the next row that starts with the
// key (letters without regard to case, round past the end), and no row
// leaves the selection where it was (unanswered, the platform list took
// row 0 for any key).
TEST_F(VirtualListTest, ATypedKeySelectsTheNextRowStartingWithItOrNone)
{
    m_parent.m_rows = {"alfa", "beta", "Bravo", "gama", "delta"};
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL |
                                  LVS_OWNERDATA,
                              CRect(0, 0, 400, 240), &m_parent, 11));
    m_list.InsertColumn(0, "Nome", LVCFMT_LEFT, 200);
    // A virtual list is told how many rows it has instead of having them inserted.
    m_list.SetItemCountEx(int(m_parent.m_rows.size()), 0);
    m_list.SetFocus();
    m_list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    test_support::PumpPending();
    ASSERT_EQ(m_list.GetSafeHwnd(), ::GetFocus());
    // The search starts below the selected row and wraps. From row 3, x matches nothing and stays;
    // b passes delta and alfa and stops at beta, 1; B goes on to Bravo, 2; 7 stays; a wraps round
    // to alfa, 0; d finds delta, 4; z stays at 4. Each step starts from the row the one before
    // left selected, so their order matters.
    struct Step
    {
        wchar_t key;
        int row;
    } const steps[] = {{L'x', 3}, {L'b', 1}, {L'B', 2}, {L'7', 2}, {L'a', 0}, {L'd', 4}, {L'z', 4}};
    for (const Step& step : steps)
    {
        Type(step.key);
        EXPECT_EQ(step.row, m_list.GetNextItem(-1, LVNI_SELECTED)) << "after '" << char(step.key) << "'";
    }
}
