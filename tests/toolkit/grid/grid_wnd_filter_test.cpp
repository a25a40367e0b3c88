// The grid's header filters with a stand-in filter cell: applying a filter
// row (twice: the same rows), missing data cells staying, the filter state
// through an archive (a mismatch changes nothing), clearing, finding the
// filter row, the value list, and refusal under virtual counts; the filter
// cells' own value lists refilled, and re-applying the column filtering.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/grid_header_filter.h"
#include "toolkit/grid/grid_wnd.h"

#include <string>
#include <vector>

// A header-filter cell that hides the data cells whose text it names
// (active while it names one); its state is that text.
class CFakeHeaderFilterCell : public CTestGridCell, public IExtGridHeaderFilter
{
    DECLARE_DYNCREATE(CFakeHeaderFilterCell)
public:
    explicit CFakeHeaderFilterCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    void Assign(const CExtGridCell& other) override
    {
        CTestGridCell::Assign(other);
        if (const auto* pOther = dynamic_cast<const CFakeHeaderFilterCell*>(&other))
            m_strHidden = pOther->m_strHidden;
    }
    bool IsHeaderFilterActive() const override { return !m_strHidden.IsEmpty(); }
    void ResetHeaderFilter() override { m_strHidden.Empty(); }
    bool HeaderFilterFails(const CExtGridCell& cellData) const override
    {
        CString strText;
        cellData.GetText(strText);
        return !m_strHidden.IsEmpty() && strText == m_strHidden;
    }
    void SerializeHeaderFilterState(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_strHidden;
        else
            ar >> m_strHidden;
    }
    IExtGridHeaderFilter* NewHeaderFilterScratch() const override
    {
        auto* pScratch = new CFakeHeaderFilterCell;
        pScratch->m_strHidden = m_strHidden;
        return pScratch;
    }
    void ApplyHeaderFilterScratch(const IExtGridHeaderFilter& scratch) override
    {
        m_strHidden = static_cast<const CFakeHeaderFilterCell&>(scratch).m_strHidden;
    }
    CStringArray* GetHeaderFilterValueList() override { return &m_arrValues; }
    CString m_strHidden;
    CStringArray m_arrValues;
};
IMPLEMENT_DYNCREATE(CFakeHeaderFilterCell, CTestGridCell)

// A filter popup as the grid sees it.
class CFakeHeaderFilterPopup : public IExtGridHeaderFilterPopup
{
public:
    DWORD GetHeaderFilterPopupFlags() const override { return m_dwFlags; }
    void ModifyHeaderFilterPopupFlags(DWORD dwAdd, DWORD dwRemove) override
    {
        m_dwFlags = dwAdd | (m_dwFlags & ~dwRemove);
    }
    CStringArray& GetHeaderFilterValues() override { return m_arrValues; }
    DWORD m_dwFlags = 0;
    CStringArray m_arrValues;
};

class CFilterTestGridWnd : public CExtGridWnd
{
public:
    bool CreateIn(HWND hParent)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 400, 300), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                          GBS_MULTIPLE_RANGES,
                      WS_CHILD | WS_VISIBLE);
    }
    CArray<CRect, const CRect&>& SelectionList() { return m_arrSelection; }
    // Once the editor's loop runs, Enter commits what the editor holds.
    bool HookEditLoopMessage(int, int, int, int, int, int, const RECT&, const RECT&, const RECT&, CExtGridCell*,
                             HWND hWndEditor, const MSG& msg, bool&) override
    {
        if (msg.message != kCommitEdit)
            return false;
        ::PostMessage(hWndEditor, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        return true;
    }
    static constexpr UINT kCommitEdit = WM_APP + 7;
};

class GridWndFilterTest : public ::testing::Test
{
protected:
    // Two inner columns and a top outer row; column 0 holds the values
    // (row 3 has no cell), column 1 the row numbers.
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        m_grid.SetTopOuterRowCount(1, false);
        m_grid.InsertColumns(0, 2, false);
        m_grid.InsertRows(0, 6, false);
        const char* arrValues[] = {"a", "b", "a", nullptr, "b", "a"};
        for (int r = 0; r < 6; ++r)
        {
            if (arrValues[r] != nullptr)
                m_grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CTestGridCell))->SetText(CString(arrValues[r]));
            m_grid.GetCell(1, r, 0, 0, RUNTIME_CLASS(CTestGridCell))->SetText(CString(TCHAR('0' + r)));
        }
    }
    void TearDown() override { m_grid.DestroyWindow(); }

    CFakeHeaderFilterCell* Filter(int nColumn, int nOuterRow = 0, int nRowType = -1)
    {
        return dynamic_cast<CFakeHeaderFilterCell*>(
            m_grid.GetCell(nColumn, nOuterRow, 0, nRowType, RUNTIME_CLASS(CFakeHeaderFilterCell)));
    }
    // The row numbers of the visible rows.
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
    std::vector<BYTE> StoreState()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(m_grid.SerializeColumnHeaderFilters(ar, true, 0));
            ar.Close();
        }
        std::vector<BYTE> bytes(size_t(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), UINT(bytes.size()));
        return bytes;
    }
    bool LoadState(std::vector<BYTE> bytes, bool bThrow = false)
    {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        return m_grid.SerializeColumnHeaderFilters(ar, true, 0, true, bThrow);
    }

    test_support::TestWindow m_parent{600, 500};
    CFilterTestGridWnd m_grid;
};

TEST_F(GridWndFilterTest, AFilterRowHidesFailingRowsAndKeepsMissingCells)
{
    struct Case
    {
        const char* name;
        const char* pszHidden0; // column 0's filter
        const char* pszHidden1; // column 1's filter, or null for no filter cell
        const char* pszVisible;
    };
    const Case cases[] = {
        {"runs at both ends", "a", nullptr, "134"},
        {"two filters", "a", "4", "13"},
        {"inactive filters", "", "", "012345"},
        {"single rows", "b", "0", "235"},
    };
    for (const Case& c : cases)
    {
        Filter(0)->m_strHidden = c.pszHidden0;
        if (c.pszHidden1 != nullptr)
            Filter(1)->m_strHidden = c.pszHidden1;
        m_grid.SetFocusCell(CPoint(1, 1), false, false, false, false);
        // Applied twice: each application starts from every row.
        for (int nTimes = 0; nTimes < 2; ++nTimes)
        {
            ASSERT_TRUE(m_grid.FilterRows(0, true)) << c.name;
            EXPECT_EQ(c.pszVisible, VisibleRows()) << c.name;
        }
        EXPECT_EQ(CPoint(-1, -1), m_grid.GetFocusCell()) << c.name;
        ASSERT_TRUE(m_grid.UnfilterRows());
        EXPECT_EQ("012345", VisibleRows());
        if (c.pszHidden1 != nullptr)
            Filter(1)->m_strHidden.Empty();
    }
    // The active filters of the row, and the row found by its side.
    Filter(0)->m_strHidden = "a";
    Filter(1)->m_strHidden.Empty();
    CArray<LONG, LONG> arrColumns;
    m_grid.GetColumnsWithActiveFilters(0, true, arrColumns);
    ASSERT_EQ(1, arrColumns.GetSize());
    EXPECT_EQ(0, arrColumns[0]);
}

TEST_F(GridWndFilterTest, AnEditedValueItsFilterHidesIsHiddenAtOnce)
{
    Filter(0)->m_strHidden = "a";
    ASSERT_TRUE(m_grid.FilterRows(0, true));
    ASSERT_EQ("134", VisibleRows());
    // Row 1 (shown first) takes a value through the editor: one the filter
    // passes leaves the rows as they are, "a" hides the row. The value
    // column of rows 1 and 3 decides which row is shown first.
    const struct
    {
        LPCTSTR pszValue;
        const char* pszVisible;
    } cases[] = {{_T("c"), "134"}, {_T("a"), "34"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszVisible);
        ::PostMessage(m_grid.m_hWnd, CFilterTestGridWnd::kCommitEdit, 0, 0);
        ASSERT_TRUE(m_grid.EditCell(0, 0, 0, 0, false, c.pszValue));
        EXPECT_EQ(c.pszVisible, VisibleRows());
        if (CString(c.pszValue) == _T("c"))
        {
            CString strValue;
            m_grid.GetCell(0, 0)->GetText(strValue);
            EXPECT_EQ(CString(_T("c")), strValue);
        }
    }
}

TEST_F(GridWndFilterTest, TheValueListComesFromAllRowsAndTheFilterStaysApplied)
{
    Filter(0)->m_strHidden = "a";
    ASSERT_TRUE(m_grid.FilterRows(0, true));
    ASSERT_EQ("134", VisibleRows());
    CStringArray arrValues;
    EXPECT_TRUE(m_grid.FillFilterValuesFromColumn(arrValues, 0));
    ASSERT_EQ(2, arrValues.GetSize());
    EXPECT_EQ(CString("a"), arrValues[0]);
    EXPECT_EQ(CString("b"), arrValues[1]);
    EXPECT_EQ("134", VisibleRows());
}

TEST_F(GridWndFilterTest, AChangedFilterRefillsItsPopupOnlyWhenAskedAndAppliesItsRow)
{
    struct Case
    {
        DWORD dwFlags;
        DWORD dwFlagsAfter;
        int nValues;
    };
    const Case cases[] = {{0x3, 0x1, 2}, {0x2, 0x2, 0}};
    for (const Case& c : cases)
    {
        m_grid.UnfilterRows();
        Filter(0)->m_strHidden = "b";
        CFakeHeaderFilterPopup popup;
        popup.m_dwFlags = c.dwFlags;
        const CRect rcCell(0, 0, 40, 20);
        m_grid.OnHeaderFilterChanged(&popup, 0, 0, 0, -1, rcCell);
        EXPECT_EQ("0235", VisibleRows()) << c.dwFlags;
        EXPECT_EQ(c.dwFlagsAfter, popup.m_dwFlags);
        EXPECT_EQ(c.nValues, popup.m_arrValues.GetSize());
    }
}

TEST_F(GridWndFilterTest, TheStateLoadsOnlyIntoTheSameFilterCells)
{
    Filter(0)->m_strHidden = "a";
    const std::vector<BYTE> bytes = StoreState();
    // 0, one filter cell, its column, then its own state.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::vector<BYTE>({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}),
              std::vector<BYTE>(bytes.begin(), bytes.begin() + 12));

    // Loading applies the filters.
    Filter(0)->m_strHidden = "b";
    ASSERT_TRUE(LoadState(bytes));
    EXPECT_EQ(CString("a"), Filter(0)->m_strHidden);
    EXPECT_EQ("134", VisibleRows());

    // Mismatches fail before any filter loads: a filter cell added, a stored
    // column moved, the reserved word set.
    std::vector<BYTE> moved = bytes;
    moved[8] = 1;
    std::vector<BYTE> reserved = bytes;
    reserved[0] = 1;
    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
        bool bAddFilter;
    };
    const Case cases[] = {{"count", bytes, true}, {"column", moved, false}, {"reserved", reserved, false}};
    for (const Case& c : cases)
    {
        if (c.bAddFilter)
            Filter(1);
        Filter(0)->m_strHidden = "b";
        ASSERT_TRUE(m_grid.FilterRows(0, true));
        const std::string strBefore = VisibleRows();
        EXPECT_FALSE(LoadState(c.bytes)) << c.name;
        EXPECT_EQ(CString("b"), Filter(0)->m_strHidden) << c.name;
        EXPECT_EQ(strBefore, VisibleRows()) << c.name;
        bool bThrown = false;
        try
        {
            LoadState(c.bytes, true);
        }
        catch (CUserException* pException)
        {
            pException->Delete();
            bThrown = true;
        }
        EXPECT_TRUE(bThrown) << c.name;
        EXPECT_EQ(CString("b"), Filter(0)->m_strHidden) << c.name;
    }
}

// A state whose names match but whose filter states end early (cut after the
// first filter's, or inside the second's) is refused as a whole: the first
// filter used to take its stored state before the second failed.
TEST_F(GridWndFilterTest, AStateCutAfterItsFirstFilterChangesNoFilter)
{
    Filter(0)->m_strHidden = "a";
    Filter(1)->m_strHidden = "3";
    const std::vector<BYTE> bytes = StoreState();
    // The header (16 bytes), "a" (2 bytes), "3" (2 bytes).
    ASSERT_EQ(20u, bytes.size());
    for (const size_t nCut : {size_t(18), size_t(19)})
    {
        Filter(0)->m_strHidden = "b";
        Filter(1)->m_strHidden.Empty();
        ASSERT_TRUE(m_grid.FilterRows(0, true));
        const std::string strBefore = VisibleRows();
        EXPECT_FALSE(LoadState(std::vector<BYTE>(bytes.begin(), bytes.begin() + nCut))) << nCut;
        EXPECT_EQ(CString("b"), Filter(0)->m_strHidden) << nCut;
        EXPECT_EQ(CString(), Filter(1)->m_strHidden) << nCut;
        EXPECT_EQ(strBefore, VisibleRows()) << nCut;
    }
    ASSERT_TRUE(LoadState(bytes));
    EXPECT_EQ(CString("a"), Filter(0)->m_strHidden);
    EXPECT_EQ(CString("3"), Filter(1)->m_strHidden);
}

TEST_F(GridWndFilterTest, ClearingResetsOnlyWhenAFilterIsActive)
{
    Filter(0);
    m_grid.SelectionList().Add(CRect(0, 1, 1, 2));
    m_grid.SetFocusCell(CPoint(1, 2), false, false, false, false);
    EXPECT_FALSE(m_grid.ClearHeaderFilters());
    EXPECT_EQ(1, m_grid.SelectionList().GetSize());
    EXPECT_EQ(CPoint(1, 2), m_grid.GetFocusCell());

    Filter(0)->m_strHidden = "b";
    ASSERT_TRUE(m_grid.FilterRows(0, true));
    ASSERT_EQ("0235", VisibleRows());
    EXPECT_FALSE(m_grid.ClearHeaderFilters(false, true, true, true)); // not in the top area
    EXPECT_EQ("0235", VisibleRows());
    m_grid.SetFocusCell(CPoint(1, 2), false, false, false, false);
    EXPECT_TRUE(m_grid.ClearHeaderFilters());
    EXPECT_FALSE(Filter(0)->IsHeaderFilterActive());
    EXPECT_EQ("012345", VisibleRows());
    EXPECT_EQ(CPoint(-1, -1), m_grid.GetFocusCell());
}

TEST_F(GridWndFilterTest, TheFilterRowIsFoundOnEitherSide)
{
    m_grid.SetBottomOuterRowCount(1, false);
    int nOuter = 5;
    bool bTop = true;
    EXPECT_FALSE(m_grid.FindHeaderFilterRow(true, -1, true, nOuter, bTop));
    EXPECT_EQ(-1, nOuter);

    // Filter cells only in the bottom outer row.
    Filter(1, 0, 1);
    EXPECT_FALSE(m_grid.FindHeaderFilterRow(true, -1, true, nOuter, bTop));
    EXPECT_EQ(0, nOuter);
    EXPECT_FALSE(bTop);
    Filter(1, 0, 1)->m_strHidden = "3";
    bTop = true;
    EXPECT_TRUE(m_grid.FindHeaderFilterRow(true, -1, true, nOuter, bTop));
    EXPECT_EQ(0, nOuter);
    EXPECT_FALSE(bTop);
    // One outer row tested: the out index stays -1.
    EXPECT_TRUE(m_grid.FindHeaderFilterRow(true, 0, false, nOuter, bTop));
    EXPECT_EQ(-1, nOuter);
    EXPECT_FALSE(m_grid.FindHeaderFilterRow(true, 0, true, nOuter, bTop));
    EXPECT_FALSE(m_grid.FindHeaderFilterRow(true, 1, false, nOuter, bTop));
    // No filter column.
    EXPECT_FALSE(m_grid.FindHeaderFilterRow(false, -1, true, nOuter, bTop));
    EXPECT_EQ(-1, nOuter);
    ASSERT_TRUE(m_grid.FilterRows(0, false));
    EXPECT_EQ("01245", VisibleRows());
}

TEST_F(GridWndFilterTest, VirtualCountsRefuseFiltering)
{
    Filter(0)->m_strHidden = "a";
    m_grid.ModifyItemWndStyleEx(GBX_VIRTUAL_COUNTS, 0, false);
    EXPECT_FALSE(m_grid.FilterRows(0, true));
    EXPECT_FALSE(m_grid.UnfilterRows());
    int nOuter = 0;
    bool bTop = false;
    EXPECT_FALSE(m_grid.FindHeaderFilterRow(true, -1, true, nOuter, bTop));
    EXPECT_EQ(-1, nOuter);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_FALSE(m_grid.SerializeColumnHeaderFilters(ar, true, 0));
    ar.Abort();
    m_grid.ModifyItemWndStyleEx(0, GBX_VIRTUAL_COUNTS, false);
}

TEST_F(GridWndFilterTest, AFilterCellsValueListIsRefilledForOneColumnOrAll)
{
    const auto fnValues = [](CFakeHeaderFilterCell* pFilter) {
        std::string s;
        for (INT_PTR i = 0; i < pFilter->m_arrValues.GetSize(); ++i)
            s += std::string(pFilter->m_arrValues[i].GetString()) + ";";
        return s;
    };
    Filter(0)->m_arrValues.Add("stale");
    Filter(1)->m_arrValues.Add("stale");
    m_grid.RefreshColumnFilterValues(0, true, 0);
    EXPECT_EQ("a;b;", fnValues(Filter(0)));
    EXPECT_EQ("stale;", fnValues(Filter(1)));
    // The bottom side holds no filter row: nothing there changes anything.
    m_grid.RefreshColumnFilterValues(1, false, 0);
    EXPECT_EQ("stale;", fnValues(Filter(1)));
    m_grid.RefreshColumnFilterValues(-1, true, 0);
    EXPECT_EQ("a;b;", fnValues(Filter(0)));
    EXPECT_EQ("0;1;2;3;4;5;", fnValues(Filter(1)));
}

TEST_F(GridWndFilterTest, ReapplyingColumnFiltersIsRefusedUnderVirtualCountsOrScrolling)
{
    // The memory provider filters no columns: nothing to do, done.
    EXPECT_TRUE(m_grid.ReapplyColumnFilters());
    EXPECT_EQ(2, m_grid.GetInnerColumnCount());
    m_grid.ModifyItemWndStyleEx(GBX_VIRTUAL_COUNTS, 0, false);
    EXPECT_FALSE(m_grid.ReapplyColumnFilters());
    m_grid.ModifyItemWndStyleEx(0, GBX_VIRTUAL_COUNTS, false);
    m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_H_VIRTUAL, CExtScrollItemWnd::SIWS_H_MODE_MASK, false);
    EXPECT_FALSE(m_grid.ReapplyColumnFilters());
    m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_H_ITEMS, CExtScrollItemWnd::SIWS_H_MODE_MASK, false);
    EXPECT_TRUE(m_grid.ReapplyColumnFilters());
}
