// The grid window over its provider: addressing through the outer items,
// counts, insertion, removal and hiding (the focus staying on its item),
// outer counts changing the provider's items at their area's boundary, the
// provider made on first use, the style words, sorting at grid level with
// its marks and the focus and selection following the sort, joined cells
// and the un-joining walker.
#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/mapping_provider.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// A class that is no cell: counts its constructions.
class CGridWndNotACell : public CObject
{
    // The serial macros give the class a runtime class that MFC can find by name in an archive. A
    // load that got as far as creating the object would go through the default constructor below.
    DECLARE_SERIAL(CGridWndNotACell)
public:
    // Default construction is how a runtime class makes its object, so a rise of the count during
    // a load means the load built an object of this class.
    CGridWndNotACell() { ++s_nMade; }
    // Stores one LONG and reads one back, so both directions move the same number of bytes. The
    // value 7 is checked nowhere.
    void Serialize(CArchive& ar) override
    {
        LONG n = 7;
        if (ar.IsStoring())
            ar << n;
        else
            ar >> n;
    }
    // Static because the test has no object to ask after a refused load. The count is compared
    // with a value taken shortly before, since the object that is stored already adds one.
    static int s_nMade;
};
int CGridWndNotACell::s_nMade = 0;
IMPLEMENT_SERIAL(CGridWndNotACell, CObject, 1)

// A cell that paints its background in a colour of its own (or declines),
// answers a background colour, and counts its foreground calls.
class CGridWndPaintProbeCell : public CExtGridCell
{
    // Needed for RUNTIME_CLASS and creation by GetCell, which the tests hand a runtime class to
    // make a missing cell. The constructor below doubles as the default constructor through its
    // default argument.
    DECLARE_DYNCREATE(CGridWndPaintProbeCell)
public:
    explicit CGridWndPaintProbeCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCell(pDataProvider) {}
    // COLORREF(-1) in m_clrOwn means the cell has no colour of its own. The false answer then
    // leaves the background to the grid, which asks OnQueryBackColor. Otherwise only rcCell is
    // filled, and true tells the grid that the background is done.
    bool PaintBackground(CExtGridWnd*, CDC& dc, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT& rcCell,
                         const RECT&, DWORD, DWORD) const override
    {
        if (m_clrOwn == COLORREF(-1))
            return false;
        dc.FillSolidRect(&rcCell, m_clrOwn);
        return true;
    }
    bool PaintForeground(CExtGridWnd*, CDC&, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT&, const RECT&,
                         DWORD, DWORD) const override
    {
        // The method is const, so the count is static. It is shared by all probe cells, and a test
        // has to compare it with the value before its own paint.
        ++s_nForegrounds;
        return true;
    }
    // This answer shows on screen when PaintBackground declines: a cell with m_clrOwn at -1 and
    // m_clrAnswer at red comes out red at its centre.
    COLORREF OnQueryBackColor(CExtGridWnd*, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD, DWORD) const override
    {
        return m_clrAnswer;
    }
    // Passes *this with its static type, this class, to CloneAs. The other cell classes derived in
    // these tests carry the same override for their own type, so that a copy keeps its overrides
    // and its members.
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }

    COLORREF m_clrOwn = COLORREF(-1);
    COLORREF m_clrAnswer = COLORREF(-1);
    static int s_nForegrounds;
};
int CGridWndPaintProbeCell::s_nForegrounds = 0;
IMPLEMENT_DYNCREATE(CGridWndPaintProbeCell, CExtGridCell)

namespace {

using test_support::TestWindow;

// A grid window opened up for the tests: it hands out protected state, records certain virtual
// calls before passing them on, and can replace the paint manager or swallow a header drag. With
// the members at their starting values the overrides add only bookkeeping to the base behaviour.
class CTestDataGridWnd : public CExtGridWnd
{
public:
    bool CreateIn(HWND hParent, int cx = 400, int cy = 300)
    {
        // Set before Create so that the flag is already in force while the window is being made.
        // Tests that call Create themselves do not get it.
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, cx, cy), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                          GBS_MULTIPLE_RANGES,
                      WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    }
    // Hands out the live list, not a copy, so a test can add ranges directly, even ones with
    // exchanged edges such as (1, 9, 1, 8), and later read what the grid made of them.
    CArray<CRect, const CRect&>& SelectionList() { return m_arrSelection; }
    // The row permutation that a running sort collects. It is expected to be empty again once the
    // sort has ended.
    const std::vector<int>& SortPermutation() const { return m_vecSortItemAt; }
    // Every best fit of a column: (column, redraw).
    bool BestFitColumn(int nColumn, int nColumnType, bool bHeaders, bool bInner, bool bVisibleOnly,
                       bool bRedraw) override
    {
        // Recorded before the base is called, so a column that the base refuses to fit is listed
        // as well. This override declares no default arguments, which is why calls with the column
        // alone have to name CExtGridWnd::BestFitColumn, and those are not recorded.
        m_vecBestFits.push_back({nColumn, bRedraw});
        return CExtGridWnd::BestFitColumn(nColumn, nColumnType, bHeaders, bInner, bVisibleOnly, bRedraw);
    }
    // Adds a fixed number of pixels to what the base makes of a measured cell. A test can thus see
    // that the best fit goes through this hook: with an extra of 1, a text measured at 60 gives a
    // column of 61.
    int AdjustMeasuredExtent(const CExtGridCell& cell, int nExtent, bool bWidth, int nColumn, int nRow, int nColumnType,
                             int nRowType) override
    {
        return CExtGridWnd::AdjustMeasuredExtent(cell, nExtent, bWidth, nColumn, nRow, nColumnType, nRowType) +
               m_nMeasureExtra;
    }
    std::vector<std::pair<int, bool>> m_vecBestFits;
    int m_nMeasureExtra = 0;
    // With the flag, a header drag is only recorded (the column dragged).
    void DragHeaderItem(CExtGridCell* pCell, const CExtGridHitTestInfo& hit, int nButton, UINT nKeyFlags) override
    {
        // Returning without the base call keeps the drag's own message loop from starting. A test
        // of TrackHeaderClick can then check that the drag was handed over while the messages
        // posted behind it stay in the queue.
        if (m_bRecordDrags)
        {
            m_vecDrags.push_back(hit.m_nColNo);
            return;
        }
        CExtGridWnd::DragHeaderItem(pCell, hit, nButton, nKeyFlags);
    }
    bool m_bRecordDrags = false;
    std::vector<int> m_vecDrags;
    CExtPaintManager* GetPaintManager() override
    {
        return m_pThemeOverride != nullptr ? m_pThemeOverride : CExtGridWnd::GetPaintManager();
    }
    // Borrowed, not owned. A test that points it to a local theme has to set it back to null
    // before the theme goes out of scope, because the grid is a fixture member and lives longer.
    CExtPaintManager* m_pThemeOverride = nullptr;
    int GetColumnExtent(int nColumn, int& nSpaceBefore, int& nSpaceAfter) override
    {
        // Counts the questions and not the time taken, so a walk over far too many columns shows
        // up the same on any machine. The test resets the count right before the calls it watches.
        ++m_nColumnExtentCalls;
        return CExtGridWnd::GetColumnExtent(nColumn, nSpaceBefore, nSpaceAfter);
    }
    long long m_nColumnExtentCalls = 0;
};

// A theme with a colour for every grid cell, recording what it was asked.
class CGridWndCellColorTheme : public CExtPaintManager
{
public:
    COLORREF GetReservedColor(CDC&, LONG nValue1, LONG nValue2, LONG nValue3, LONG nValue4, int nValue5, int nValue6,
                              DWORD dwValue7, DWORD dwValue8, CObject* pHelperSrc) override
    {
        // Keeps the eight values in parameter order, the two DWORDs cast to LONG so that one
        // vector can hold and compare them all.
        m_vecAsked.push_back({nValue1, nValue2, nValue3, nValue4, nValue5, nValue6, LONG(dwValue7), LONG(dwValue8)});
        m_pAskedBy = pHelperSrc;
        // One fixed colour whatever is asked. When it comes back from the grid, it can only have
        // come through this theme unchanged.
        return RGB(1, 2, 3);
    }
    std::vector<std::vector<LONG>> m_vecAsked;
    CObject* m_pAskedBy = nullptr;
};

// A test cell whose measured width is ten pixels a character of its text.
class CGridWndMeasureCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CGridWndMeasureCell)
public:
    explicit CGridWndMeasureCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    // Ten pixels a character: "abcdef" measures 60 and an empty text 0. Heights measure 0, so the
    // widths asked for do not depend on any font.
    INT MeasureCellExtent(CExtGridWnd*, CDC&, LONG, LONG, LONG, LONG, INT, INT, bool bWidth) const override
    {
        CString str;
        GetText(str);
        return bWidth ? 10 * str.GetLength() : 0;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
};
IMPLEMENT_DYNCREATE(CGridWndMeasureCell, CTestGridCell)

// A header cell recording the grid's press-tracking and drag questions
// (name, then the column of the record asked about), answering as told.
class CGridWndHeaderHookCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CGridWndHeaderHookCell)
public:
    explicit CGridWndHeaderHookCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    // True takes the press over: the tracking stops right there, with no further hook called and
    // nothing sorted.
    bool OnPressTrackBegin(CExtGridWnd*, const CExtGridHitTestInfo& hit, INT nButton, UINT) override
    {
        Log("begin", hit, nButton);
        return m_bTakeBegin;
    }
    // The answer is false whether the pointer is inside or outside, so the hook records the
    // crossings without influencing the loop.
    bool OnPressTrackMove(CExtGridWnd*, const CExtGridHitTestInfo& hit, INT, UINT, bool bInside) override
    {
        Log(bInside ? "in" : "out", hit);
        return false;
    }
    // A release inside is tested first and logs "end click". Failing that, a started drag logs
    // "end drag", and a plain release outside logs "end". True keeps the grid from sorting on the
    // click.
    bool OnPressTrackEnd(CExtGridWnd*, const CExtGridHitTestInfo& hit, INT, UINT, bool bReleasedInside,
                         bool bDragStarted) override
    {
        Log(bReleasedInside ? "end click" : bDragStarted ? "end drag" : "end", hit);
        return m_bTakeEnd;
    }
    // True refuses the drag, and the columns stay as they are.
    bool OnBeforeOuterDrag(CExtGridWnd*, const CExtGridHitTestInfo& hit, INT, UINT) override
    {
        Log("drag", hit);
        return m_bRefuseDrag;
    }
    // Makes two entries per call, the source column and then the target column. The target's cell
    // is the one asked, for the move and again for the drop. An answer of 1 takes the drop over; 0
    // leaves the move of the column to the grid.
    INT OnOuterDndMove(CExtGridWnd*, const CExtGridHitTestInfo& htSource, const CExtGridHitTestInfo& htTarget) override
    {
        Log("move", htSource);
        Log("to", htTarget);
        return m_nMoveAnswer;
    }
    // True means that the cell has dealt with the removal itself, so the grid leaves the column in
    // place.
    bool OnOuterDndRemove(CExtGridWnd*, const CExtGridHitTestInfo& hit) override
    {
        Log("remove", hit);
        return m_bTakeRemove;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    // The cells stay in the grid from one case of the table to the next, so their answers have to
    // be put back before the next case configures them.
    void ResetAnswers()
    {
        m_bTakeBegin = m_bTakeEnd = m_bRefuseDrag = m_bTakeRemove = false;
        m_nMoveAnswer = 0;
    }
    // One log for all header cells, which keeps the order of calls across different cells visible.
    // It outlives a single case and must be cleared before the next.
    static std::vector<std::string> s_vecLog;
    bool m_bTakeBegin = false, m_bTakeEnd = false, m_bRefuseDrag = false, m_bTakeRemove = false;
    INT m_nMoveAnswer = 0;

private:
    // The button is named only when it is not 1. A press with button 1 on column 1 logs "begin 1",
    // one with button 2 logs "begin 1 button 2". The hooks that do not pass a button fall under
    // the default and never name one.
    void Log(const char* pszWhat, const CExtGridHitTestInfo& hit, INT nButton = 1) const
    {
        s_vecLog.push_back(std::string(pszWhat) + " " + std::to_string(hit.m_nColNo) +
                           (nButton != 1 ? " button " + std::to_string(nButton) : std::string()));
    }
};
IMPLEMENT_DYNCREATE(CGridWndHeaderHookCell, CTestGridCell)
std::vector<std::string> CGridWndHeaderHookCell::s_vecLog;

// A test cell painting a blue cell with a red bar 100 pixels from its left.
class CGridWndJoinProbeCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CGridWndJoinProbeCell)
public:
    explicit CGridWndJoinProbeCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    // The bar stands at a fixed distance from the left edge of rcCell. If a slice of a joined cell
    // were painted with the slice's own rectangle, the bar would appear at the wrong place or once
    // per slice, which the joined painting test would see.
    bool PaintBackground(CExtGridWnd*, CDC& dc, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT& rcCell,
                         const RECT&, DWORD, DWORD) const override
    {
        dc.FillSolidRect(&rcCell, RGB(0, 0, 255));
        dc.FillSolidRect(rcCell.left + 100, rcCell.top + 2, 3, rcCell.bottom - rcCell.top - 4, RGB(255, 0, 0));
        return true;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
};
IMPLEMENT_DYNCREATE(CGridWndJoinProbeCell, CTestGridCell)

// A test cell whose part layout numbers its parts: part i is the i-th pixel
// column of the cell, one pixel wide.
class CGridWndPartsCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CGridWndPartsCell)
public:
    explicit CGridWndPartsCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    void CalcPartRects(DWORD, DWORD, RECT& rcCellRest, RECT& rcContent, RECT& rcText, RECT& rcFocusArrow, RECT& rcIcon,
                       RECT& rcCheck, RECT& rcSortArrow, RECT& rcUp, RECT& rcDown, RECT& rcDropDown, RECT& rcEllipsis,
                       const SIZE&, const SIZE&, const SIZE&, const SIZE&, INT, INT, INT, INT&, CExtGridWnd*, CDC&,
                       LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT& rcCell, const RECT&, DWORD,
                       DWORD) const override
    {
        // The order of this array is the order the grid is expected to return its ten part
        // rectangles in. A change here has to go together with a change of the grid's part order.
        RECT* arrParts[10] = {&rcContent,   &rcText, &rcFocusArrow, &rcIcon,     &rcCheck,
                              &rcSortArrow, &rcUp,   &rcDown,       &rcDropDown, &rcEllipsis};
        for (int i = 0; i < 10; ++i)
            ::SetRect(arrParts[i], rcCell.left + i, rcCell.top, rcCell.left + i + 1, rcCell.bottom);
        // The rest of the cell is reported as the full cell, since the one-pixel parts are markers
        // and take no room away.
        rcCellRest = rcCell;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
};
IMPLEMENT_DYNCREATE(CGridWndPartsCell, CTestGridCell)

// A test cell with spin buttons that records the button loop's calls.
class CGridWndButtonCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CGridWndButtonCell)
public:
    explicit CGridWndButtonCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    // Keeps the button, the tick number and whether the pointer was over the button at that tick.
    // Ticks also arrive while the pointer is outside, and the flag tells them apart.
    void OnButtonPressed(CExtGridWnd*, INT nButtonType, bool bMouseInsideButton, ULONG nCounter, const RECT&,
                         const RECT&, const RECT&, LONG, LONG, INT, INT) override
    {
        m_vecRepeats.push_back({nButtonType, int(nCounter), bMouseInsideButton});
    }
    void OnButtonClicked(CExtGridWnd*, INT nButtonType, const RECT&, const RECT&, LONG, LONG, LONG, LONG, INT,
                         INT) override
    {
        // One entry per click, with the button type. An empty list therefore means that the
        // release did not count as a click.
        m_vecClicks.push_back(nButtonType);
    }
    // The value always steps (the spin buttons stay enabled).
    bool CanIncrementValue(CExtGridWnd*, LONG, LONG, INT, INT) const override { return true; }
    bool CanDecrementValue(CExtGridWnd*, LONG, LONG, INT, INT) const override { return true; }
    DWORD SetButtonPressed(INT nButtonType, bool bPressed = true) override
    {
        // Every request is noted, also one that repeats the present state, and then passed on so
        // that the style bits really change. The list shows the course of the press, which the
        // final style alone could not.
        m_vecPressed.push_back(bPressed);
        return CTestGridCell::SetButtonPressed(nButtonType, bPressed);
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }

    // One repeat tick as the cell saw it. The equality operator lets a test compare the recorded
    // vector with an expected one in a single step.
    struct Repeat
    {
        int nButton, nCounter;
        bool bInside;
        bool operator==(const Repeat& o) const
        {
            return nButton == o.nButton && nCounter == o.nCounter && bInside == o.bInside;
        }
    };
    std::vector<Repeat> m_vecRepeats;
    std::vector<int> m_vecClicks;
    std::vector<bool> m_vecPressed;
};
IMPLEMENT_DYNCREATE(CGridWndButtonCell, CTestGridCell)

std::string GridWndRangeText(const CRect& rc)
{
    // Prints the edges as they are stored, without putting them in order. A range with bottom
    // above top stays recognisable, so a test notices if the grid reorders it.
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

// Keeps the order of the list, so a comparison of the texts also checks the order of the ranges
// and not just their set.
std::vector<std::string> GridWndRangeTexts(const CArray<CRect, const CRect&>& arr)
{
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        v.push_back(GridWndRangeText(arr[i]));
    return v;
}

// A null cell gives the same empty text as a cell without text, so callers can read positions that
// never had a cell made for them.
CString GridWndCellText(CExtGridCell* pCell)
{
    CString str;
    if (pCell != nullptr)
        pCell->GetText(str);
    return str;
}

class GridWndTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a grid
    // without a window.
    void SetUp() override { ASSERT_TRUE(m_grid.CreateIn(m_parent)); }
    // Destroys the window while the parent is still there. The members then go in reverse order,
    // the grid object before its parent window.
    void TearDown() override { m_grid.DestroyWindow(); }

    // Texts the inner cells of a column, top down.
    void FillColumn(int nColumn, const std::vector<const char*>& vecTexts)
    {
        for (size_t i = 0; i < vecTexts.size(); ++i)
        {
            // Passing a runtime class makes GetCell create the cell where there is none. Without
            // one, as in ColumnTexts, the call only looks it up.
            CExtGridCell* pCell = m_grid.GetCell(nColumn, int(i), 0, 0, RUNTIME_CLASS(CTestGridCell));
            // A failure here leaves FillColumn but not the test that called it, which goes on with
            // the cells filled so far.
            ASSERT_NE(nullptr, pCell);
            pCell->SetText(CString(vecTexts[i]));
        }
    }
    // Joins the texts of the inner cells from top to bottom into one string. The tests use texts
    // of one character, so the position of a letter is its row. Positions without a cell add
    // nothing.
    std::string ColumnTexts(int nColumn)
    {
        std::string s;
        for (int r = 0; r < m_grid.GetInnerRowCount(); ++r)
            s += std::string(GridWndCellText(m_grid.GetCell(nColumn, r)).GetString());
        return s;
    }

    // Declared before the grid because the grid is created as its child: it is built first and
    // destroyed last.
    TestWindow m_parent{600, 500};
    CTestDataGridWnd m_grid;
};

// The provider keeps one flat table: the left outer columns first, then the right ones, then the
// inner ones, and the rows in the same way as top, bottom, inner. With one outer item on each
// side, inner column 2 and row 3 lie at provider column 4 and row 5.
TEST_F(GridWndTest, InnerItemsLieBehindBothOuterAreasOfTheProvider)
{
    ASSERT_EQ(0, m_grid.SetLeftOuterColumnCount(1, false));
    ASSERT_EQ(0, m_grid.SetRightOuterColumnCount(1, false));
    ASSERT_EQ(0, m_grid.SetTopOuterRowCount(1, false));
    ASSERT_EQ(0, m_grid.SetBottomOuterRowCount(1, false));
    ASSERT_TRUE(m_grid.InsertColumns(-1, 3, false));
    ASSERT_TRUE(m_grid.InsertRows(-1, 4, false));
    CExtGridDataProvider& provider = m_grid.GetDataProvider();
    EXPECT_EQ(&provider, &m_grid.OnGridQueryDataProvider());
    EXPECT_EQ(5u, provider.GetColumnCount());
    EXPECT_EQ(6u, provider.GetRowCount());
    struct Case
    {
        int nColumn, nRow, nColumnType, nRowType;
        ULONG nProviderColumn, nProviderRow;
    };
    // A type of -1 means the left or top area, 0 the inner one and 1 the right or bottom one. The
    // last two cases are corners, where both types name an outer area: left and top give provider
    // cell (0, 0), right and bottom give (1, 1).
    const Case arrCases[] = {
        {0, 0, 0, 0, 2, 2},  {2, 3, 0, 0, 4, 5}, {0, 0, -1, 0, 0, 2},  {0, 1, 1, 0, 1, 3},
        {1, 0, 0, -1, 3, 0}, {1, 0, 0, 1, 3, 1}, {0, 0, -1, -1, 0, 0}, {0, 0, 1, 1, 1, 1},
    };
    for (const Case& c : arrCases)
    {
        CExtGridCell* pCell =
            m_grid.GetCell(c.nColumn, c.nRow, c.nColumnType, c.nRowType, RUNTIME_CLASS(CTestGridCell));
        ASSERT_NE(nullptr, pCell) << c.nColumn << "," << c.nRow;
        // Compares pointers, not texts: the grid and its provider must hand out the very same cell
        // object for the two addresses.
        EXPECT_EQ(pCell, provider.GetCell(c.nProviderColumn, c.nProviderRow, nullptr, false))
            << c.nColumn << "," << c.nRow << " types " << c.nColumnType << "," << c.nRowType;
    }
    // Outside its area or negative: nothing.
    EXPECT_EQ(nullptr, m_grid.GetCell(3, 0, 0, 0, RUNTIME_CLASS(CTestGridCell)));
    // Each outer area is limited by its own count, not by the inner one. Index 1 exists among the
    // three inner columns but not in a left area of one column, and a class to create does not
    // change that.
    EXPECT_EQ(nullptr, m_grid.GetCell(1, 0, -1, 0, RUNTIME_CLASS(CTestGridCell)));
    EXPECT_EQ(nullptr, m_grid.GetCell(0, 1, 0, 1, RUNTIME_CLASS(CTestGridCell)));
    EXPECT_EQ(nullptr, m_grid.GetCell(-1, 0, 0, 0, RUNTIME_CLASS(CTestGridCell)));
    // The header shortcuts.
    EXPECT_EQ(m_grid.GetCell(1, 0, 0, -1), m_grid.GetTopHeaderCell(1, 0));
    EXPECT_EQ(m_grid.GetCell(0, 1, 1, 0), m_grid.GetRightHeaderCell(0, 1));
}

// With GBX_VIRTUAL_COUNTS the grid has no counts of its own and derives them from the provider
// less the outer items. Here seven rows go in behind the one top row, and the grid answers 7 inner
// rows.
TEST_F(GridWndTest, VirtualCountsComeFromTheProvider)
{
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.ModifyItemWndStyleEx(GBX_VIRTUAL_COUNTS, 0, false);
    CExtGridDataProvider& provider = m_grid.GetDataProvider();
    ASSERT_TRUE(provider.InsertColumns(0, 2));
    ASSERT_TRUE(provider.InsertRows(1, 7));
    EXPECT_EQ(2, m_grid.GetInnerColumnCount());
    EXPECT_EQ(7, m_grid.GetInnerRowCount());
    // The structure belongs to the provider then.
    EXPECT_FALSE(m_grid.InsertRows(-1, 1, false));
    // A refused removal answers 0, the number of rows removed, where the refused insertion and
    // hiding answer false.
    EXPECT_EQ(0, m_grid.RemoveRows(0, 1, false));
    EXPECT_FALSE(m_grid.HideRows(0, 1, false));
    // Row 6 is the last of the seven rows, so row 7 lies outside even though a class to create is
    // given.
    EXPECT_NE(nullptr, m_grid.GetCell(1, 6, 0, 0, RUNTIME_CLASS(CTestGridCell)));
    EXPECT_EQ(nullptr, m_grid.GetCell(1, 7, 0, 0, RUNTIME_CLASS(CTestGridCell)));
}

// Follows one column of letters through insertions and removals. The grid's count, the provider's
// count and the order of the texts must agree after the steps.
TEST_F(GridWndTest, InsertingAndRemovingGoThroughTheProvider)
{
    ASSERT_TRUE(m_grid.InsertColumns(0, 1, false));
    ASSERT_TRUE(m_grid.InsertRows(0, 6, false));
    FillColumn(0, {"a", "b", "c", "d", "e", "f"});
    // A negative first appends.
    ASSERT_TRUE(m_grid.InsertColumns(-1, 2, false));
    EXPECT_EQ(3, m_grid.GetInnerColumnCount());
    EXPECT_EQ(3u, m_grid.GetDataProvider().GetColumnCount());
    EXPECT_EQ("abcdef", ColumnTexts(0));
    // With three columns, 3 is the last position that can be inserted at, so 4 is refused. A
    // negative count is refused too, unlike a negative first position, which appends.
    EXPECT_FALSE(m_grid.InsertColumns(4, 1, false));
    EXPECT_FALSE(m_grid.InsertColumns(0, -1, false));
    ASSERT_TRUE(m_grid.InsertRows(2, 1, false));
    // The inserted row has no cell yet, so it is created here and marked "x" to show where the row
    // went in.
    m_grid.GetCell(0, 2, 0, 0, RUNTIME_CLASS(CTestGridCell))->SetText(_T("x"));
    EXPECT_EQ("abxcdef", ColumnTexts(0));
    // A negative count removes to the end.
    EXPECT_EQ(4, m_grid.RemoveRows(3, -1, false));
    EXPECT_EQ(3, m_grid.GetInnerRowCount());
    EXPECT_EQ(3u, m_grid.GetDataProvider().GetRowCount());
    EXPECT_EQ("abx", ColumnTexts(0));
    // Rows 2 and 3 of a grid with three rows: the run passes the end and is refused as a whole,
    // not shortened to the one row that exists.
    EXPECT_EQ(0, m_grid.RemoveRows(2, 2, false));
    EXPECT_EQ(0, m_grid.RemoveRows(-1, 1, false));
    EXPECT_EQ(1, m_grid.RemoveRows(0, 1, false));
    EXPECT_EQ("bx", ColumnTexts(0));
}

// Changing an outer count inserts or removes provider items at the end of that area, so the
// provider indexes behind it shift while the grid's own addresses stay. The three marked cells, L,
// R and I, are followed through the changes.
TEST_F(GridWndTest, OuterCountsChangeTheProviderAtTheirAreasBoundary)
{
    m_grid.SetLeftOuterColumnCount(1, false);
    m_grid.SetRightOuterColumnCount(1, false);
    m_grid.InsertColumns(-1, 2, false);
    m_grid.InsertRows(-1, 2, false);
    m_grid.GetCell(0, 0, -1, 0, RUNTIME_CLASS(CTestGridCell))->SetText(_T("L"));
    m_grid.GetCell(0, 0, 1, 0, RUNTIME_CLASS(CTestGridCell))->SetText(_T("R"));
    m_grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CTestGridCell))->SetText(_T("I"));
    CExtGridDataProvider& provider = m_grid.GetDataProvider();
    // A second left column goes in after the first; the right and inner
    // cells keep their places in the grid.
    EXPECT_EQ(1, m_grid.SetLeftOuterColumnCount(2, false));
    EXPECT_EQ(5u, provider.GetColumnCount());
    EXPECT_EQ(_T("L"), GridWndCellText(m_grid.GetCell(0, 0, -1, 0)));
    EXPECT_EQ(_T(""), GridWndCellText(m_grid.GetCell(1, 0, -1, 0)));
    EXPECT_EQ(_T("R"), GridWndCellText(m_grid.GetCell(0, 0, 1, 0)));
    EXPECT_EQ(_T("I"), GridWndCellText(m_grid.GetCell(0, 0, 0, 0)));
    EXPECT_EQ(_T("R"), GridWndCellText(provider.GetCell(2, 0, nullptr, false)));
    // The unchanged count answers 1; dropping the right column removes its
    // provider column only.
    EXPECT_EQ(1, m_grid.SetLeftOuterColumnCount(2, false));
    EXPECT_EQ(1, m_grid.SetRightOuterColumnCount(0, false));
    // Left are the two left columns and the two inner ones. Had the wrong column gone, either "L"
    // or "I" would be missing below.
    EXPECT_EQ(4u, provider.GetColumnCount());
    EXPECT_EQ(_T("I"), GridWndCellText(m_grid.GetCell(0, 0, 0, 0)));
    EXPECT_EQ(_T("L"), GridWndCellText(m_grid.GetCell(0, 0, -1, 0)));
    // Rows alike: a bottom row goes in behind the top rows.
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CTestGridCell))->SetText(_T("T"));
    // The provider's rows become top, bottom, inner 0, inner 1. With two left columns in front,
    // inner column 0 is provider column 2, so "T" is found at (2, 0) and "I" at (2, 2).
    EXPECT_EQ(0, m_grid.SetBottomOuterRowCount(1, false));
    EXPECT_EQ(4u, provider.GetRowCount());
    EXPECT_EQ(_T("T"), GridWndCellText(provider.GetCell(2, 0, nullptr, false)));
    EXPECT_EQ(_T("I"), GridWndCellText(provider.GetCell(2, 2, nullptr, false)));
}

// The grid makes its provider at the first query, hands out the same one later and destroys it
// with itself, cells included. No window is created here, so this has to work for the bare object
// as well.
TEST(GridWndProvider, OneProviderMadeOnFirstUseGoesWithTheGrid)
{
    const int nLiveBefore = CTestGridCell::s_nLive;
    {
        CTestDataGridWnd grid;
        EXPECT_FALSE(grid.HasOwnDataProvider());
        CExtGridDataProvider* pFirst = &grid.OnGridQueryDataProvider();
        EXPECT_TRUE(grid.HasOwnDataProvider());
        EXPECT_EQ(pFirst, &grid.OnGridQueryDataProvider());
        // Its mapping is not switched off when only outer items are left.
        CExtMDP* pMapping = dynamic_cast<CExtMDP*>(pFirst);
        ASSERT_NE(nullptr, pMapping);
        // The two flags would let the provider give up its mapping by itself. Both have to be
        // clear in the provider that the grid makes.
        EXPECT_EQ(0, pMapping->m_nMappingFlags & (CExtMDP::MAPPING_COLUMNS_AUTO_OFF | CExtMDP::MAPPING_ROWS_AUTO_OFF));
        grid.InsertColumns(0, 2, false);
        grid.InsertRows(0, 2, false);
        EXPECT_NE(nullptr, grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CTestGridCell)));
        // Inserting two columns and two rows creates no cells. Only the one asked for with a class
        // exists, so the live count rises by one.
        EXPECT_EQ(nLiveBefore + 1, CTestGridCell::s_nLive);
    }
    EXPECT_EQ(nLiveBefore, CTestGridCell::s_nLive);
}

// The modifying calls take the bits to add first and the bits to remove second, the reverse of
// CWnd::ModifyStyle, and answer the word as it was before. For example 0x30 with 0x400 added and
// 0x10 removed becomes 0x420, and the call answers 0x30.
TEST_F(GridWndTest, StyleWordsAndTheirDefaults)
{
    EXPECT_EQ(0x281E0090u, m_grid.GetBehaviourWord());
    EXPECT_EQ(0u, m_grid.GetSecondStyle());
    EXPECT_EQ(0u, m_grid.GetDragStyle());
    EXPECT_EQ(0x281E0090u, m_grid.ModifyBehaviourWord(0x1, 0x90));
    EXPECT_EQ(0x281E0001u, m_grid.GetBehaviourWord());
    EXPECT_EQ(0u, m_grid.ModifySecondStyle(0x30, 0));
    EXPECT_EQ(0x30u, m_grid.ModifySecondStyle(0x400, 0x10));
    EXPECT_EQ(0x420u, m_grid.GetSecondStyle());
    EXPECT_EQ(0u, m_grid.ModifyDragStyle(0x18, 0));
    // The hot-track areas are read from the drag style word, so the bits set there come back here.
    EXPECT_EQ(0x18u, m_grid.GetHotTrackAreas());
    EXPECT_EQ(CString(_T("Talvex-CExtGridWnd-clipboard-format")), m_grid.GetClipboardFormatName());
    const WORD nFormat = m_grid.GetClipboardFormat();
    EXPECT_NE(0, nFormat);
    // Asking twice must give the same format, otherwise data put on the clipboard under one number
    // would not be found under the other.
    EXPECT_EQ(nFormat, m_grid.GetClipboardFormat());
    EXPECT_EQ(CSize(4, 4), m_grid.GetHeaderDragThreshold());
}

// Hiding a run of rows has to move whatever names a row by index. The cases put the focus behind,
// inside and before the run, while four ranges cover the same situations for the selection.
TEST_F(GridWndTest, HidingKeepsSelectionAndFocusOnTheirItems)
{
    struct Case
    {
        int nFocusRow;
        int nExpectedFocusRow;
    };
    // Ten rows, rows 2..4 hidden: behind the run the focus moves back by
    // three; inside it, to the run's first row.
    const Case arrCases[] = {{7, 4}, {9, 6}, {3, 2}, {2, 2}, {1, 1}};
    // A fresh grid for each case, since hiding changes the row count and the stored selection. The
    // cell texts are the original row numbers, so the rows that remain can be read off at the end.
    for (const Case& c : arrCases)
    {
        CTestDataGridWnd grid;
        ASSERT_TRUE(grid.CreateIn(m_parent));
        grid.InsertColumns(0, 2, false);
        grid.InsertRows(0, 10, false);
        for (int r = 0; r < 10; ++r)
            grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CTestGridCell))->SetText(CString(TCHAR('0' + r)));
        grid.SelectionList().Add(CRect(0, 0, 1, 1));
        grid.SelectionList().Add(CRect(0, 3, 1, 3));
        grid.SelectionList().Add(CRect(0, 1, 0, 6));
        grid.SelectionList().Add(CRect(1, 9, 1, 8));
        grid.SetFocusCell(CPoint(1, c.nFocusRow), false, false, false, false);
        ASSERT_TRUE(grid.HideRows(2, 3, false));
        EXPECT_EQ(7, grid.GetInnerRowCount());
        EXPECT_EQ(CPoint(1, c.nExpectedFocusRow), grid.GetFocusCell()) << c.nFocusRow;
        // The range on rows 0 and 1 lies before the run and stays. The one on row 3 lay wholly
        // inside and is gone. Rows 1 to 6 lose three and become 1 to 3. The reversed range 9 to 8
        // becomes 6 to 5 and stays reversed.
        EXPECT_EQ(GridWndRangeTexts(grid.SelectionList()),
                  (std::vector<std::string>{"(0, 0, 1, 1)", "(0, 1, 0, 3)", "(1, 6, 1, 5)"}));
        std::string s;
        for (int r = 0; r < grid.GetInnerRowCount(); ++r)
            s += std::string(GridWndCellText(grid.GetCell(0, r)).GetString());
        EXPECT_EQ("0156789", s);
        grid.DestroyWindow();
    }
    // Nothing left behind the run: the focus row goes to -1, and without a
    // focused column the focus is cleared.
    ASSERT_TRUE(m_grid.InsertColumns(0, 1, false));
    ASSERT_TRUE(m_grid.InsertRows(0, 5, false));
    m_grid.SetFocusCell(CPoint(0, 4), false, false, false, false);
    ASSERT_TRUE(m_grid.HideRows(3, 2, false));
    EXPECT_EQ(CPoint(0, -1), m_grid.GetFocusCell());
    // Three rows are left, so a run of two from row 2 passes the end and is refused. An empty run,
    // in the next line, counts as done.
    EXPECT_FALSE(m_grid.HideRows(2, 2, false));
    EXPECT_TRUE(m_grid.HideRows(0, 0, false));
}

// Follows a sort by one key through toggling and a change of key. The texts, the focus, the
// header's style bits and the order stored in the grid are checked after the steps, because they
// all have to tell the same story.
TEST_F(GridWndTest, OneKeyToggleSortsDescendingAndMarksTheHeader)
{
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.InsertColumns(0, 2, false);
    m_grid.InsertRows(0, 5, false);
    FillColumn(0, {"c", "a", "e", "b", "d"});
    FillColumn(1, {"3", "1", "5", "2", "4"});
    CExtGridCell* pHeader = m_grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CTestGridCell));
    ASSERT_NE(nullptr, pHeader);
    m_grid.SetFocusCell(CPoint(1, 0), false, false, false, false); // the row of "c"
    CExtGridDataSortOrder order;
    order.Add(0, true);
    ASSERT_TRUE(m_grid.SortOrderSet(false, order, false, true));
    EXPECT_EQ("abcde", ColumnTexts(0));
    EXPECT_EQ("12345", ColumnTexts(1));
    // The focus was set on the row of "c" and goes with it. "c" is the middle one of five letters,
    // so it stands in row 2 in ascending and in descending order.
    EXPECT_EQ(CPoint(1, 2), m_grid.GetFocusCell());
    // The arrow bit says that the column is a sort key, and the second bit gives the direction.
    // Ascending is the arrow alone, descending is both.
    EXPECT_EQ(EGCS_SORT_ARROW, pHeader->GetStyle() & (EGCS_SORT_ARROW | EGCS_SORT_DESCENDING));
    // The same one-key order again with toggle: descending.
    ASSERT_TRUE(m_grid.SortOrderSet(false, order, false, true));
    EXPECT_EQ("edcba", ColumnTexts(0));
    EXPECT_EQ(CPoint(1, 2), m_grid.GetFocusCell());
    EXPECT_EQ(EGCS_SORT_ARROW | EGCS_SORT_DESCENDING, pHeader->GetStyle() & (EGCS_SORT_ARROW | EGCS_SORT_DESCENDING));
    // The toggled direction is read back from the grid: the order handed in was added as
    // ascending, while the stored one has to say descending.
    CExtGridDataSortOrder stored;
    ASSERT_TRUE(m_grid.SortOrderGet(false, stored));
    ASSERT_EQ(1, stored.GetCount());
    EXPECT_EQ(0, stored.GetItem(0).m_nRowColNo);
    EXPECT_FALSE(stored.GetItem(0).IsAscending());
    // Another key: the old column's marks go.
    CExtGridCell* pHeader1 = m_grid.GetCell(1, 0, 0, -1, RUNTIME_CLASS(CTestGridCell));
    CExtGridDataSortOrder order1;
    order1.Add(1, true);
    // Toggling reverses only a repeated key. Column 1 is a new key, so it is sorted ascending as
    // given, and its digits pair with the letters so that column 0 reads "abcde" again.
    ASSERT_TRUE(m_grid.SortOrderSet(false, order1, false, true));
    EXPECT_EQ("abcde", ColumnTexts(0));
    EXPECT_EQ(0u, pHeader->GetStyle() & (EGCS_SORT_ARROW | EGCS_SORT_DESCENDING));
    EXPECT_EQ(EGCS_SORT_ARROW, pHeader1->GetStyle() & (EGCS_SORT_ARROW | EGCS_SORT_DESCENDING));
    // Duplicates are refused.
    CExtGridDataSortOrder twice;
    // The same column twice would make the second key meaningless and its direction ambiguous, so
    // the whole order is turned down.
    twice.Add(1, true);
    twice.Add(1, true);
    EXPECT_FALSE(m_grid.SortOrderSet(false, twice));
}

// The selection belongs to the data, not to the row numbers. Rows scattered by the sort must stay
// selected wherever they end up, so a range over several rows has to be split.
TEST_F(GridWndTest, SelectedRowsKeepTheirDataThroughASort)
{
    m_grid.InsertColumns(0, 1, false);
    m_grid.InsertRows(0, 8, false);
    FillColumn(0, {"h", "c", "f", "a", "g", "b", "e", "d"});
    // Rows "c", "f", "a" and "e".
    m_grid.SelectionList().Add(CRect(0, 1, 0, 3));
    m_grid.SelectionList().Add(CRect(0, 6, 0, 6));
    CExtGridDataSortOrder order;
    order.Add(0, true);
    ASSERT_TRUE(m_grid.SortOrderSet(false, order, false, false));
    ASSERT_EQ("abcdefgh", ColumnTexts(0));
    std::string strSelected;
    for (int r = 0; r < 8; ++r)
        if (m_grid.IsCellSelectedAt(0, r))
            strSelected += std::string(GridWndCellText(m_grid.GetCell(0, r)).GetString());
    // Read from top to bottom after the sort, the four selected letters appear in alphabetical
    // order, whatever order they had before.
    EXPECT_EQ("acef", strSelected);
    // The selected rows no longer lie together in their old ranges, so each range left in the list
    // covers a single row.
    for (INT_PTR i = 0; i < m_grid.SelectionList().GetSize(); ++i)
        EXPECT_EQ(m_grid.SelectionList()[i].top, m_grid.SelectionList()[i].bottom);
    // The permutation is working data of one sort. Left behind, it would distort the rebuild after
    // the next one.
    EXPECT_TRUE(m_grid.SortPermutation().empty());
}

// The rule as first stated: the selection split into single rows at the
// first swap, then every swap exchanging the single-row ranges that name
// its two rows, range by range.
std::vector<std::string> SwapRuleModel(std::vector<CRect> vecRanges, const std::vector<std::pair<int, int>>& vecSwaps)
{
    for (size_t nSwap = 0; nSwap < vecSwaps.size(); ++nSwap)
    {
        // The split happens at the first swap and not before the loop. A sort that swaps nothing
        // therefore leaves the ranges whole, and the grid has to match that as well.
        if (nSwap == 0)
        {
            std::vector<CRect> vecSplit;
            for (const CRect& rc : vecRanges)
            {
                const int nTop = std::min(rc.top, rc.bottom), nBottom = std::max(rc.top, rc.bottom);
                const int nLeft = std::min(rc.left, rc.right), nRight = std::max(rc.left, rc.right);
                // A range of one row is kept exactly as given, even with left and right exchanged.
                // A longer one is split with its columns in order: (3, 6, 1, 5) becomes (1, 5, 3,
                // 5) and (1, 6, 3, 6).
                if (nBottom <= nTop)
                {
                    vecSplit.push_back(rc);
                    continue;
                }
                for (int r = nTop; r <= nBottom; ++r)
                    vecSplit.push_back(CRect(nLeft, r, nRight, r));
            }
            vecRanges = vecSplit;
        }
        const int a = vecSwaps[nSwap].first, b = vecSwaps[nSwap].second;
        for (CRect& rc : vecRanges)
        {
            if (rc.top != rc.bottom)
                continue;
            // The second test has to be an else branch. Otherwise a range just moved from the
            // first row to the second would be moved straight back.
            if (rc.top == a)
                rc.top = rc.bottom = b;
            else if (rc.top == b)
                rc.top = rc.bottom = a;
        }
    }
    std::vector<std::string> v;
    for (const CRect& rc : vecRanges)
        v.push_back(GridWndRangeText(rc));
    return v;
}

// The grid collects the swaps in a permutation and rebuilds the selection once at the end of the
// sort. This test compares that result with the slow model above over 200 random cases, including
// the order of the ranges.
TEST_F(GridWndTest, ThePermutationRebuildEqualsTheSwapRule)
{
    m_grid.SetTopOuterRowCount(2, false);
    m_grid.InsertColumns(0, 4, false);
    const int nRows = 12;
    m_grid.InsertRows(0, nRows, false);
    // The fixed seed makes the run repeatable, so a case number printed in a failure names the
    // same ranges and swaps the next time.
    std::mt19937 rng(116);
    for (int nCase = 0; nCase < 200; ++nCase)
    {
        std::vector<CRect> vecRanges;
        m_grid.SelectionList().RemoveAll();
        const int nRanges = int(rng() % 4) + 1;
        for (int i = 0; i < nRanges; ++i)
        {
            // The edges are drawn independently, so ranges upside down or with exchanged columns
            // occur as well and must be treated alike by grid and model.
            const CRect rc(int(rng() % 4), int(rng() % nRows), int(rng() % 4), int(rng() % nRows));
            vecRanges.push_back(rc);
            m_grid.SelectionList().Add(rc);
        }
        std::vector<std::pair<int, int>> vecSwaps;
        const int nSwaps = int(rng() % 20);
        // The two rows of a swap may be equal and one row may take part in several swaps. Both
        // have to leave grid and model in agreement.
        for (int i = 0; i < nSwaps; ++i)
            vecSwaps.push_back({int(rng() % nRows), int(rng() % nRows)});
        const CPoint ptFocus(int(rng() % 4), int(rng() % nRows));
        m_grid.SetFocusCell(ptFocus, false, false, false, false);
        int nFocusModel = ptFocus.y;
        // The provider's swaps carry provider rows, behind the two outer rows.
        m_grid.OnDataProviderSortEnter(false);
        for (size_t i = 0; i < vecSwaps.size(); ++i)
        {
            const int a = vecSwaps[i].first, b = vecSwaps[i].second;
            // Provider rows count the two outer rows in front, so inner row 0 is reported as row
            // 2.
            m_grid.OnDataProviderSwapSeries(false, ULONG(a + 2), ULONG(b + 2), LONG(i));
            // The model of the focus: if its row is one of the two swapped, it goes to the other
            // one, otherwise it stays.
            nFocusModel = nFocusModel == a ? b : nFocusModel == b ? a : nFocusModel;
        }
        m_grid.OnDataProviderSortLeave(false);
        EXPECT_EQ(SwapRuleModel(vecRanges, vecSwaps), GridWndRangeTexts(m_grid.SelectionList())) << "case " << nCase;
        EXPECT_EQ(CPoint(ptFocus.x, nFocusModel), m_grid.GetFocusCell()) << "case " << nCase;
    }
}

// A moved row shifts the rows between its old and its new place by one. "b" leaves row 1 and lands
// in row 4, before "f", while "c", "d" and "e" move up. The focus and the selected rows have to
// follow.
TEST_F(GridWndTest, MovedSeriesTakeFocusAndSingleRowsAlong)
{
    m_grid.InsertColumns(0, 1, false);
    m_grid.InsertRows(0, 6, false);
    FillColumn(0, {"a", "b", "c", "d", "e", "f"});
    m_grid.SetFocusCell(CPoint(0, 1), false, false, false, false);
    m_grid.SelectionList().Add(CRect(0, 1, 0, 2));
    // "b" goes before "f".
    ASSERT_TRUE(m_grid.GetDataProvider().MoveSeries(false, 1, 5, &m_grid));
    EXPECT_EQ("acdebf", ColumnTexts(0));
    EXPECT_EQ(CPoint(0, 4), m_grid.GetFocusCell());
    // The range over "b" and "c" is split because the two rows part. The entries keep the order of
    // the rows they came from: "b", now in row 4, and then "c", now in row 1.
    EXPECT_EQ(GridWndRangeTexts(m_grid.SelectionList()), (std::vector<std::string>{"(0, 4, 0, 4)", "(0, 1, 0, 1)"}));
}

// A join lives in the cells themselves: the first cell holds the span in columns and rows, and a
// covered cell holds the negative distance back to it. The arguments of JoinCells are the column
// count, the row count, then the column and row of the first cell.
TEST_F(GridWndTest, JoinsKeptInTheCells)
{
    m_grid.InsertColumns(0, 5, false);
    m_grid.InsertRows(0, 5, false);
    // The spans are kept in cells, so the cells are created first.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            m_grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CTestGridCell));
    ASSERT_TRUE(m_grid.JoinCells(2, 2, 1, 1));
    EXPECT_EQ(CSize(2, 2), m_grid.GetCellJoinSpan(1, 1));
    // One column to the right of the first cell, in the same row: the way back is one column left
    // and no row up.
    EXPECT_EQ(CSize(-1, 0), m_grid.GetCellJoinSpan(2, 1));
    EXPECT_EQ(CSize(0, -1), m_grid.GetCellJoinSpan(1, 2));
    EXPECT_EQ(CSize(-1, -1), m_grid.GetCellJoinSpan(2, 2));
    EXPECT_EQ(CSize(1, 1), m_grid.GetCellJoinSpan(3, 3));
    // The base window's cell rectangle covers the join.
    CRect rcItem, rcCell, rcItem1;
    ASSERT_TRUE(m_grid.GetCellRect(2, 2, 0, 0, &rcItem, &rcCell));
    ASSERT_TRUE(m_grid.GetCellRect(1, 1, 0, 0, &rcItem1, nullptr));
    EXPECT_EQ(rcItem1, rcItem);
    int nBefore = 0, nAfter = 0;
    // The item rectangle asked for through a covered cell is as wide as the joined columns 1 and 2
    // together.
    EXPECT_EQ(m_grid.GetColumnExtent(1, nBefore, nAfter) + m_grid.GetColumnExtent(2, nBefore, nAfter), rcItem.Width());
    // A covered cell is no anchor; a 2 x 2 join holding the anchor of a
    // 3 x 1 join that sticks out of it is refused; one leaving the area too.
    EXPECT_FALSE(m_grid.CanJoinCells(1, 1, 2, 2));
    // Joining a cell as 1 by 1 dissolves the join that starts there, which frees the cells for the
    // checks that follow.
    ASSERT_TRUE(m_grid.JoinCells(1, 1, 1, 1));
    ASSERT_TRUE(m_grid.JoinCells(3, 1, 1, 3));
    // The block covers columns 0 and 1 of rows 2 and 3. It holds cell (1, 3), whose join runs on
    // to column 3. Widened to four columns in the next line, the block contains that join
    // completely and is allowed.
    EXPECT_FALSE(m_grid.CanJoinCells(2, 2, 0, 2));
    EXPECT_TRUE(m_grid.CanJoinCells(4, 2, 0, 2));
    EXPECT_FALSE(m_grid.CanJoinCells(2, 1, 4, 0));
    // Un-joined: every cell of the old rectangle is back to 1 x 1.
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(CSize(1, 1), m_grid.GetCellJoinSpan(c, r)) << c << "," << r;
    // The walker finds the join in its ranges, then un-joins it from any of
    // its cells.
    CExtGridRangeSet ranges(CRect(0, 3, 4, 4));
    // With CHECK_ONLY the walk reports a join through the FOUND flag and changes nothing, so the
    // join is still there for the walker below to dissolve.
    CExtGridWnd::for_each_unmerge_t check(m_grid, ranges, CExtGridWnd::for_each_unmerge_t::CHECK_ONLY);
    check.Walk();
    EXPECT_NE(0u, check.m_dwFlags & CExtGridWnd::for_each_unmerge_t::FOUND);
    // The range names just the last covered cell. The whole join must go all the same, since a
    // part of it left behind would point to a first cell that no longer spans anything.
    CExtGridWnd::for_each_unmerge_t unmerge(m_grid, CExtGridRangeSet(CRect(3, 3, 3, 3)));
    unmerge.Walk();
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(CSize(1, 1), m_grid.GetCellJoinSpan(c, 3)) << c;
}

// Stored join spans, as a cell record brings them: one reaching two
// billion columns past a six-column grid is painted and measured over the
// grid's columns only (each spanned column used to be measured, 31 s for
// one paint), and joined over them only (a pasted join used to walk every
// spanned position); an offset beyond any item position is refused when
// read.
TEST_F(GridWndTest, AStoredJoinIsClippedToTheGridAndOneBeyondThePositionsRefused)
{
    m_grid.InsertColumns(0, 6, false);
    m_grid.InsertRows(0, 4, false);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            m_grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString));
    // Builds the archive bytes of a cell that carries the given span. The span is set on a free
    // cell, outside any grid, so values that no grid could produce by joining can be stored too.
    const auto fnRecord = [](LONG nColumns, LONG nRows) {
        CExtGridCellString cell;
        cell.SetText("junta");
        cell.SetJoin(nColumns, nRows);
        return test_support::StoredBytes([&cell](CArchive& ar) { StoreGridCellToArchive(cell, ar, true); });
    };
    // Loads a record into the grid's cell; answers the archive exception's
    // cause, -1 for none.
    const auto fnLoad = [&](std::vector<BYTE> bytes, int nColumn, int nRow) {
        // The file works directly on the vector's memory. The vector is a parameter taken by
        // value, so it stays alive for the whole load.
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        int nCause = -1;
        try
        {
            CExtGridCell* pLoaded = LoadGridCellFromArchive(ar, nullptr, true);
            // Copies the loaded cell, its span included, into the cell of the grid. When the load
            // throws, this line is not reached and the grid's cell keeps its earlier span.
            m_grid.GetCell(nColumn, nRow)->Assign(*pLoaded);
            DestroyGridCell(pLoaded, nullptr, false);
        }
        catch (CArchiveException* pException)
        {
            nCause = pException->m_cause;
            // MFC exceptions caught by pointer have to be freed with Delete.
            pException->Delete();
        }
        // Abort closes the archive without throwing, also after a failed load. Detach then lets go
        // of the memory, which belongs to the vector.
        ar.Abort();
        file.Detach();
        return nCause;
    };
    ASSERT_EQ(-1, fnLoad(fnRecord(2000000000, 1), 1, 1));
    // The span is stored as read. The limit to the grid's columns is applied when the span is
    // used, not when it is loaded.
    ASSERT_EQ(CSize(2000000000, 1), m_grid.GetCellJoinSpan(1, 1));
    // A covered cell whose first cell would lie two billion columns to the left, far before column
    // 0.
    ASSERT_EQ(-1, fnLoad(fnRecord(-2000000000, 0), 4, 2));
    int nBefore = 0, nAfter = 0, nRight = 0;
    for (int c = 0; c < 6; ++c)
        nRight += m_grid.GetColumnExtent(c, nBefore, nAfter);
    // Reset after the sum above, so that the bound below covers the rectangles, the best fit and
    // the paint alone.
    m_grid.m_nColumnExtentCalls = 0;
    CRect rcJoin, rcCovered, rcFirst;
    ASSERT_TRUE(m_grid.GetCellRect(1, 1, 0, 0, &rcJoin, nullptr));
    ASSERT_TRUE(m_grid.GetCellRect(4, 2, 0, 0, &rcCovered, nullptr));
    ASSERT_TRUE(m_grid.GetCellRect(0, 2, 0, 0, &rcFirst, nullptr));
    // Up to the grid's last column; back to its first.
    EXPECT_EQ(nRight, rcJoin.right);
    EXPECT_EQ(rcFirst.left, rcCovered.left);
    m_grid.BestFitColumn(1, 0, false, true, false, false);
    m_grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // A generous ceiling for work on six columns. A walk over the stored span would ask about two
    // billion times.
    EXPECT_LT(m_grid.m_nColumnExtentCalls, 10000);
    // Joined without validation (as a paste re-creates a pasted join): the
    // covered cells the grid has get their offsets, and no more are walked.
    ASSERT_TRUE(m_grid.JoinCells(2000000000, 1, 3, 3, 0, 0, false));
    EXPECT_EQ(CSize(-1, 0), m_grid.GetCellJoinSpan(4, 3));
    EXPECT_EQ(CSize(-2, 0), m_grid.GetCellJoinSpan(5, 3));

    // The offsets a position can have, and one beyond them.
    EXPECT_EQ(-1, fnLoad(fnRecord(-0x7FFFFFFE, 0), 2, 3));
    EXPECT_EQ(-1, fnLoad(fnRecord(0x7FFFFFFF, 1), 2, 3));
    // The span left by the last accepted record. A refused one must not touch it, so it is
    // compared after every attempt.
    const CSize sizeKept = m_grid.GetCellJoinSpan(2, 3);
    for (const CSize size : {CSize(LONG_MIN, 0), CSize(0, LONG_MIN), CSize(-0x7FFFFFFF, -1)})
    {
        EXPECT_EQ(CArchiveException::badSchema, fnLoad(fnRecord(size.cx, size.cy), 2, 3)) << size.cx << "," << size.cy;
        EXPECT_EQ(sizeKept, m_grid.GetCellJoinSpan(2, 3));
    }
}

// An inner column is hidden by a style bit on its top header cell, an inner row by the same bit on
// its left header cell. The neighbours keep answering true. With a second argument of true,
// IsColumnVisible answers true in spite of the bit.
TEST_F(GridWndTest, HeaderCellsDecideVisibility)
{
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.SetLeftOuterColumnCount(1, false);
    m_grid.InsertColumns(0, 2, false);
    m_grid.InsertRows(0, 2, false);
    EXPECT_TRUE(m_grid.IsColumnVisible(1));
    m_grid.GetCell(1, 0, 0, -1, RUNTIME_CLASS(CTestGridCell))->ModifyStyleEx(EGCSEX_BIT12);
    EXPECT_FALSE(m_grid.IsColumnVisible(1));
    EXPECT_TRUE(m_grid.IsColumnVisible(1, true));
    EXPECT_TRUE(m_grid.IsColumnVisible(0));
    m_grid.GetCell(0, 1, -1, 0, RUNTIME_CLASS(CTestGridCell))->ModifyStyleEx(EGCSEX_BIT12);
    EXPECT_FALSE(m_grid.IsRowVisible(1));
    EXPECT_TRUE(m_grid.IsRowVisible(0));
}

// Takes a block of cells through the whole path of a copy and paste: collect clones, store them in
// the walker's archive, reopen that archive for loading and read the cells into a second walker.
// The live count shows who owns the cells.
TEST_F(GridWndTest, TheCommandWalkerStoresAndLoadsItsCells)
{
    m_grid.SetLeftOuterColumnCount(1, false);
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.InsertColumns(0, 3, false);
    m_grid.InsertRows(0, 3, false);
    FillColumn(0, {"a", "b", "c"});
    FillColumn(1, {"d", "e", "f"});
    const int nLiveBefore = CTestGridCell::s_nLive;
    {
        CExtGridWnd::for_each_accmd_range_t walker(
            CExtGridCell::GRID_COMMAND_COPY, m_grid, CExtGridRangeSet(CRect(0, 1, 2, 2)),
            CExtGridWnd::for_each_accmd_range_t::COLLECT_CELLS | CExtGridWnd::for_each_accmd_range_t::COLLECT_CLONES);
        ASSERT_TRUE(walker.OpenArchive(true));
        // An open archive is not replaced, so the second call is refused and the first archive
        // stays in use.
        EXPECT_FALSE(walker.OpenArchive(true));
        ASSERT_TRUE(walker.Walk());
        // Column 2 has no cells: four clones, under inner positions.
        EXPECT_EQ(4, walker.m_mapCells.GetCount());
        EXPECT_EQ(nLiveBefore + 4, CTestGridCell::s_nLive);
        walker.SerializeCells(*walker.m_pArchive);
        // Turns the archive from storing to loading, so that the second walker reads what the
        // first one has just written.
        ASSERT_TRUE(walker.ReopenForLoading());
        // The second walker gets no ranges. The positions of its cells come from the stored block
        // alone.
        CExtGridWnd::for_each_accmd_range_t loaded(CExtGridCell::GRID_COMMAND_PASTE, m_grid, CExtGridRangeSet());
        loaded.SerializeCells(*walker.m_pArchive);
        ASSERT_EQ(4, loaded.m_mapCells.GetCount());
        const struct
        {
            ULONG nColumn, nRow;
            LPCTSTR pszText;
        } arrExpected[] = {{0, 1, _T("b")}, {0, 2, _T("c")}, {1, 1, _T("e")}, {1, 2, _T("f")}};
        for (const auto& e : arrExpected)
        {
            CExtGridCell* pCell = nullptr;
            // The keys are the inner positions that the cells had in the grid, not positions
            // relative to the copied range, so the first cell is found at row 1.
            ASSERT_TRUE(loaded.m_mapCells.Lookup(CExtGridWnd::for_each_accmd_range_t::Key(e.nColumn, e.nRow), pCell));
            EXPECT_EQ(CString(e.pszText), GridWndCellText(pCell));
            EXPECT_TRUE(pCell->IsKindOf(RUNTIME_CLASS(CTestGridCell)));
        }
        EXPECT_EQ(nullptr, walker.CloseArchive(false));
    }
    // The clones and the loaded cells went with their walkers.
    EXPECT_EQ(nLiveBefore, CTestGridCell::s_nLive);
}

// A stored block can name any serializable class. One that is not a cell must be turned down
// before an object of it exists, because the loader would go on to treat the object as a cell.
TEST_F(GridWndTest, ACellBlockNamingAnotherClassIsRefusedBeforeConstruction)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CGridWndNotACell notACell;
        ar << LONG(1) << LONG(0) << LONG(0);
        // Storing through a pointer writes the class along with the data, and the loader can
        // therefore judge the class before it creates anything.
        ar << &notACell;
        ar.Close();
    }
    // Taken after the stored object was built, so that a later rise can only come from the load.
    const int nMade = CGridWndNotACell::s_nMade;
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CExtGridWnd::for_each_accmd_range_t loaded(CExtGridCell::GRID_COMMAND_PASTE, m_grid, CExtGridRangeSet());
    int nCause = -1;
    try
    {
        loaded.SerializeCells(ar);
    }
    catch (CArchiveException* pException)
    {
        nCause = pException->m_cause;
        pException->Delete();
    }
    // The archive has thrown in the middle of a read, so it is aborted, which closes it without
    // throwing again.
    ar.Abort();
    // The refusal must be about the class. The unchanged construction count and the empty map then
    // show that nothing was made or kept.
    EXPECT_EQ(CArchiveException::badClass, nCause);
    EXPECT_EQ(nMade, CGridWndNotACell::s_nMade);
    EXPECT_EQ(0, loaded.m_mapCells.GetCount());
}

// Three columns show the three ways to a background: the first cell paints itself blue, the second
// declines and answers red, and the third position has no cell and is left to the base.
TEST_F(GridWndTest, CellsPaintThemselvesOrLeaveItToTheBase)
{
    m_grid.InsertColumns(0, 3, false);
    m_grid.InsertRows(0, 1, false);
    auto* pOwn =
        static_cast<CGridWndPaintProbeCell*>(m_grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CGridWndPaintProbeCell)));
    auto* pAnswer =
        static_cast<CGridWndPaintProbeCell*>(m_grid.GetCell(1, 0, 0, 0, RUNTIME_CLASS(CGridWndPaintProbeCell)));
    ASSERT_TRUE(pOwn != nullptr && pAnswer != nullptr);
    pOwn->m_clrOwn = RGB(0, 0, 255);
    pAnswer->m_clrAnswer = RGB(255, 0, 0);
    CRect rcClient;
    m_grid.GetClientRect(&rcClient);
    CBitmap bmp;
    CDC dcScreen;
    // The screen's device context comes from GetDC and must go back with ReleaseDC. The CDC would
    // delete it in its destructor, so it is detached first.
    dcScreen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    // Made compatible with the screen, not with the memory context. A new memory context holds a
    // monochrome bitmap, and the result would have no colours.
    bmp.CreateCompatibleBitmap(&dcScreen, rcClient.Width(), rcClient.Height());
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.FillSolidRect(&rcClient, RGB(1, 2, 3));
    const int nForegrounds = CGridWndPaintProbeCell::s_nForegrounds;
    m_grid.PaintGrid(dc, false);
    // Both cells get their foreground call, also the one that painted its own background:
    // finishing the background does not skip the foreground.
    EXPECT_EQ(nForegrounds + 2, CGridWndPaintProbeCell::s_nForegrounds);
    COLORREF arrCentres[3] = {};
    for (int c = 0; c < 3; ++c)
    {
        CRect rcItem, rcCell;
        ASSERT_TRUE(m_grid.GetCellRect(c, 0, 0, 0, &rcItem, &rcCell));
        // The centre is well away from grid lines and borders, so it shows the background colour
        // alone.
        arrCentres[c] = dc.GetPixel(rcCell.CenterPoint());
    }
    // A bitmap must not be deleted while it is selected, so the old one is put back before the
    // objects are destroyed.
    dc.SelectObject(pOld);
    ::ReleaseDC(nullptr, dcScreen.Detach());
    EXPECT_EQ(RGB(0, 0, 255), arrCentres[0]);
    EXPECT_EQ(RGB(255, 0, 0), arrCentres[1]);
    EXPECT_NE(RGB(0, 0, 255), arrCentres[2]);
    EXPECT_NE(RGB(255, 0, 0), arrCentres[2]);
    // The empty area's grid lines come from the second word.
    bool arrLines[6] = {};
    int cx = 0, cy = 0;
    // The two bits switch on the first and the last of the six answers. The four between them must
    // stay off. The line distances are the grid's default column width and row height.
    m_grid.ModifySecondStyle(0x01000000 | 0x20000000, 0, false);
    m_grid.QueryEmptyAreaGridLines(arrLines[0], arrLines[1], arrLines[2], arrLines[3], arrLines[4], arrLines[5], cx,
                                   cy);
    EXPECT_TRUE(arrLines[0] && !arrLines[1] && !arrLines[2] && !arrLines[3] && !arrLines[4] && arrLines[5]);
    EXPECT_EQ(m_grid.GetDefaultColumnWidth(), cx);
    EXPECT_EQ(m_grid.GetDefaultRowHeight(), cy);
}

// Gives the width alone and drops the space before and after the column, which these tests do not
// look at.
int GridWndColumnWidth(CExtGridWnd& grid, int nColumn)
{
    int nBefore = 0, nAfter = 0;
    return grid.GetColumnExtent(nColumn, nBefore, nAfter);
}

// Each column carries a share, and the difference between the wanted total and the present sum is
// spread by these shares. From 300 to 500 the gain of 200 splits into 50, 50 and 100. From 300 to
// 200 the loss of 100 takes 25, 25 and 50.
TEST_F(GridWndTest, ProportionalLayoutSharesTheDifference)
{
    m_grid.InsertColumns(0, 3, false);
    m_grid.InsertRows(0, 1, false);
    const double arrShares[3] = {0.25, 0.25, 0.5};
    // The layout writes new widths into the cells, so every case has to start again from 100
    // pixels each. The grid has no header row here, and the widths are kept in the cells of row 0.
    const auto fnReset = [&] {
        for (int c = 0; c < 3; ++c)
        {
            CExtGridCell* pCell = m_grid.GetCell(c, 0, 0, 0, RUNTIME_CLASS(CTestGridCell));
            pCell->SetExtent(100, 0);
            pCell->SetExtentPercent(arrShares[c]);
        }
    };
    struct Case
    {
        int nTotal, nFixed;
        int arrExpected[3];
    };
    const Case arrCases[] = {
        {500, -1, {150, 150, 200}},
        // Shrinking shares the loss alike.
        {200, -1, {75, 75, 50}},
        // The first keeps its width; 66 and 133 shared, the last pixel one by one.
        {500, 0, {100, 167, 233}},
        {300, -1, {100, 100, 100}},
    };
    for (const Case& c : arrCases)
    {
        fnReset();
        // With column 0 fixed, shares 0.25 and 0.5 divide the 200 pixels gained. Rounded down they
        // get 66 and 133, and the pixel left over goes to the first of the two: 167 and 233.
        m_grid.ProportionalLayout(c.nTotal, true, c.nFixed);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.arrExpected[i], GridWndColumnWidth(m_grid, i))
                << c.nTotal << " fixed " << c.nFixed << " column " << i;
    }
    // Limits hold: the first column stops at 120, what it could not take
    // comes to the others pixel by pixel.
    fnReset();
    // The second argument of SetExtent picks what is set: -1 the minimum, 0 the current width, 1
    // the maximum.
    m_grid.GetCell(0, 0)->SetExtent(120, 1);
    m_grid.ProportionalLayout(500, true);
    EXPECT_EQ(120, GridWndColumnWidth(m_grid, 0));
    // By shares the first column would get 150 but stops at 120. The 30 pixels it cannot take are
    // dealt out one at a time to the other two, 15 each, on top of 150 and 200.
    EXPECT_EQ(165, GridWndColumnWidth(m_grid, 1));
    EXPECT_EQ(215, GridWndColumnWidth(m_grid, 2));
    EXPECT_EQ(500, GridWndColumnWidth(m_grid, 0) + GridWndColumnWidth(m_grid, 1) + GridWndColumnWidth(m_grid, 2));
}

// A column's width and limits are kept in its header cell. Values outside the limits are pulled to
// the nearest one and still count as stored, whereas a column without a header cell has nowhere to
// store them.
TEST_F(GridWndTest, ExtentsLiveInTheHeaderCellsWithinTheirLimits)
{
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.InsertColumns(0, 2, false);
    m_grid.InsertRows(0, 2, false);
    // Without a header cell: the default width.
    EXPECT_EQ(m_grid.GetDefaultColumnWidth(), GridWndColumnWidth(m_grid, 0));
    CExtGridCell* pHeader = m_grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CTestGridCell));
    pHeader->SetExtent(30, -1);
    pHeader->SetExtent(200, 1);
    pHeader->SetExtent(80, 0);
    EXPECT_EQ(80, GridWndColumnWidth(m_grid, 0));
    int nMin = 0, nMax = 0;
    EXPECT_TRUE(m_grid.GetColumnExtentLimits(0, nMin, nMax));
    EXPECT_EQ(30, nMin);
    EXPECT_EQ(200, nMax);
    // 500 is above the maximum of 200 and is stored as 200. Likewise, 5 is stored as the minimum,
    // 30.
    EXPECT_TRUE(m_grid.SetItemExtent(true, 0, 500));
    EXPECT_EQ(200, GridWndColumnWidth(m_grid, 0));
    EXPECT_TRUE(m_grid.SetItemExtent(true, 0, 5));
    EXPECT_EQ(30, GridWndColumnWidth(m_grid, 0));
    // No header cell to keep it: nothing stored.
    EXPECT_FALSE(m_grid.SetItemExtent(true, 1, 90));
    // Uniform widths: the default, limits 2 and 32767.
    m_grid.ModifyItemWndStyle(GBS_UNIFORM_COLUMNS, 0, false);
    EXPECT_TRUE(m_grid.GetColumnExtentLimits(0, nMin, nMax));
    EXPECT_EQ(2, nMin);
    EXPECT_EQ(32767, nMax);
    EXPECT_EQ(m_grid.GetDefaultColumnWidth(), GridWndColumnWidth(m_grid, 0));
    EXPECT_TRUE(m_grid.SetItemExtent(true, 1, 90));
    EXPECT_EQ(90, m_grid.GetDefaultColumnWidth());
    // Fitting one column makes no sense when all share a width, so it is refused. The base is
    // named because the override in the test class has no default arguments.
    EXPECT_FALSE(m_grid.CExtGridWnd::BestFitColumn(0));
}

// The best fit takes the widest cell of a column. The texts are chosen so that the widest is in
// row 1 for the first column and in row 0 for the others.
TEST_F(GridWndTest, BestFitMeasuresTheCellsOfTheItem)
{
    m_grid.InsertColumns(0, 5, false);
    m_grid.InsertRows(0, 2, false);
    // An empty column: nothing stored, and nothing to fit to.
    EXPECT_FALSE(m_grid.CExtGridWnd::BestFitColumn(0));
    EXPECT_EQ(m_grid.GetDefaultColumnWidth(), GridWndColumnWidth(m_grid, 0));
    const char* arrTexts[2][5] = {{"a", "bb", "ccc", "dddd", "eeeee"}, {"abcdef", "", "x", "xy", "xyz"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            m_grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CGridWndMeasureCell))->SetText(arrTexts[r][c]);
    m_grid.m_nMeasureExtra = 1;
    m_grid.m_vecBestFits.clear();
    // A negative end means up to the last column, and the answer is the number of columns fitted.
    // Only the last call asks for a redraw, so the grid is painted once and not five times.
    EXPECT_EQ(5, m_grid.BestFitColumns(0, -1));
    EXPECT_EQ(m_grid.m_vecBestFits,
              (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, false}, {3, false}, {4, true}}));
    // Column 0 has texts of 1 and 6 characters: 60 pixels plus the extra one give 61. Column 1 has
    // 2 and 0 characters, which give 21.
    const int arrExpected[5] = {61, 21, 31, 41, 51};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(arrExpected[c], GridWndColumnWidth(m_grid, c)) << c;
}

// TrackCellButton runs its own message loop until the button is released or something ends it. The
// tests therefore post the whole input first and then call it. Without a message that ends the
// loop in the queue, the call would keep waiting.
class GridWndButtonLoopTest : public GridWndTest
{
protected:
    void SetUp() override
    {
        GridWndTest::SetUp();
        m_grid.InsertColumns(0, 2, false);
        m_grid.InsertRows(0, 2, false);
        m_pCell = static_cast<CGridWndButtonCell*>(m_grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CGridWndButtonCell)));
        ASSERT_NE(nullptr, m_pCell);
        m_pCell->ModifyStyle(EGCS_BUTTON_UPDOWN);
        m_hit.m_dwAreaFlags = CExtGridHitTestInfo::HT_INNER;
        m_hit.m_nColNo = 1;
        m_hit.m_nRowNo = 1;
        // The rectangles are set by hand, so the tests can use fixed points: (115, 25) lies on the
        // button, (90, 25) in the cell beside it and (20, 60) outside both.
        m_hit.m_rcCell.SetRect(64, 20, 128, 40);
        m_hit.m_rcItem = m_hit.m_rcCell;
        m_hit.m_rcPart.SetRect(110, 20, 128, 30);
        m_hit.m_nPartIndex = CExtGridCell::BUTTON_UP;
        // Nothing of the window's own start-up left in the queue.
        MSG msg;
        // Timer, mouse or key messages left over from the creation would be taken by the loop and
        // disturb the counts.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }
    void Post(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        ASSERT_TRUE(::PostMessage(m_grid.m_hWnd, nMessage, wParam, lParam));
    }
    // Looks at the bit of the upper spin button, the one that the prepared hit names.
    bool Pressed() const { return (m_pCell->GetStyle() & EGCS_PRESSED_UP) != 0; }

    CGridWndButtonCell* m_pCell = nullptr;
    CExtGridHitTestInfo m_hit;
};

// The timer messages stand for the button's repeat ticks. They are numbered from 0, and both find
// the pointer on the button. The wheel message is swallowed without effect, and the release inside
// gives one click.
TEST_F(GridWndButtonLoopTest, RepeatTicksThenAReleaseInsideClicks)
{
    Post(WM_TIMER, 651);
    Post(WM_TIMER, 651);
    Post(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(115, 25));
    Post(WM_LBUTTONUP, 0, MAKELPARAM(115, 25));
    ASSERT_TRUE(m_grid.TrackCellButton(m_pCell, m_hit));
    EXPECT_EQ(m_pCell->m_vecRepeats, (std::vector<CGridWndButtonCell::Repeat>{{2, 0, true}, {2, 1, true}}));
    EXPECT_EQ(m_pCell->m_vecClicks, (std::vector<int>{CExtGridCell::BUTTON_UP}));
    EXPECT_FALSE(Pressed());
    // Once the loop is over, the grid no longer names a tracked cell and has given up the mouse
    // capture.
    EXPECT_EQ(nullptr, CExtGridWnd::GetTrackedButtonCell());
    EXPECT_NE(m_grid.m_hWnd, ::GetCapture());
    // Nothing the loop took is left behind.
    MSG msg;
    EXPECT_FALSE(::PeekMessage(&msg, m_grid.m_hWnd, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_FALSE(::PeekMessage(&msg, m_grid.m_hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_NOREMOVE));
}

// The pointer leaves the button, comes back and leaves again. The tick posted while it is away is
// still reported, marked as outside, and the release outside gives no click.
TEST_F(GridWndButtonLoopTest, ThePressFollowsThePointerAndAReleaseOutsideDoesNotClick)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 25));
    Post(WM_TIMER, 651);
    Post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(112, 22));
    Post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 60));
    Post(WM_LBUTTONUP, 0, MAKELPARAM(20, 60));
    ASSERT_TRUE(m_grid.TrackCellButton(m_pCell, m_hit));
    EXPECT_EQ(m_pCell->m_vecRepeats, (std::vector<CGridWndButtonCell::Repeat>{{2, 0, false}}));
    EXPECT_TRUE(m_pCell->m_vecClicks.empty());
    // Pressed, out, in, out; released at the end.
    EXPECT_EQ(m_pCell->m_vecPressed, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_FALSE(Pressed());
}

// A key stops the tracking but is only looked at, not taken, so that the grid can handle it
// normally afterwards. The release behind it is not reached either and is still in the queue.
TEST_F(GridWndButtonLoopTest, AKeyEndsTheLoopAndStaysQueued)
{
    Post(WM_TIMER, 651);
    Post(WM_KEYDOWN, 'A', 1);
    Post(WM_LBUTTONUP, 0, MAKELPARAM(115, 25));
    ASSERT_TRUE(m_grid.TrackCellButton(m_pCell, m_hit));
    EXPECT_EQ(1u, m_pCell->m_vecRepeats.size());
    EXPECT_TRUE(m_pCell->m_vecClicks.empty());
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, m_grid.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(WPARAM('A'), msg.wParam);
    EXPECT_TRUE(::PeekMessage(&msg, m_grid.m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    // Refusals: no part, a button the cell lacks, a disabled one.
    CExtGridHitTestInfo hitNoPart = m_hit;
    // An empty part rectangle means that the hit names no button. The loop must refuse before it
    // starts, since no input is posted for these calls and it would wait for some.
    hitNoPart.m_rcPart.SetRectEmpty();
    EXPECT_FALSE(m_grid.TrackCellButton(m_pCell, hitNoPart));
    CExtGridHitTestInfo hitEllipsis = m_hit;
    hitEllipsis.m_nPartIndex = CExtGridCell::BUTTON_ELLIPSIS;
    EXPECT_FALSE(m_grid.TrackCellButton(m_pCell, hitEllipsis));
    // The cell is read-only from here on, which disables its spin buttons, and the press is
    // refused.
    m_pCell->ModifyStyle(EGCS_READ_ONLY);
    EXPECT_FALSE(m_grid.TrackCellButton(m_pCell, m_hit));
}

// The fixture for header clicks and drags. Both run nested message loops like the cell button, so
// input is posted before the call. The first data row holds the letters a to d, one per column,
// and shows the column order after each step.
class GridWndHeaderLoopTest : public GridWndTest
{
protected:
    void SetUp() override
    {
        GridWndTest::SetUp();
        m_grid.SetTopOuterRowCount(1, false);
        m_grid.InsertColumns(0, 4, false);
        m_grid.InsertRows(0, 3, false);
        const char* arrTexts[4][3] = {{"a", "z", "m"}, {"b", "x", "n"}, {"c", "y", "o"}, {"d", "w", "p"}};
        for (int c = 0; c < 4; ++c)
        {
            FillColumn(c, {arrTexts[c][0], arrTexts[c][1], arrTexts[c][2]});
            m_grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CTestGridCell));
        }
        // Lays out and paints the grid before any rectangle is measured, then empties the queue so
        // that the loops see the posted input alone.
        m_grid.RecalcScrollLayout();
        m_grid.UpdateWindow();
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }
    // The header cell's rectangle of an inner column.
    CRect HeaderRect(int nColumn)
    {
        CRect rcItem, rcCell;
        EXPECT_TRUE(m_grid.GetCellRect(nColumn, 0, 0, -1, &rcItem, &rcCell));
        return rcCell;
    }
    // Makes the hit record from a point through the grid's own hit test, as a press at that point
    // would.
    CExtGridHitTestInfo HitAt(CPoint pt)
    {
        CExtGridHitTestInfo hit(pt);
        m_grid.HitTest(hit, false, false, true);
        return hit;
    }
    // Reads row 0 from left to right. "acdb" means that the second column has moved behind the
    // fourth.
    std::string FirstRow()
    {
        std::string s;
        for (int c = 0; c < m_grid.GetInnerColumnCount(); ++c)
            s += std::string(GridWndCellText(m_grid.GetCell(c, 0)).GetString());
        return s;
    }
    void Post(UINT nMessage, WPARAM wParam, CPoint pt)
    {
        ASSERT_TRUE(::PostMessage(m_grid.m_hWnd, nMessage, wParam, MAKELPARAM(pt.x, pt.y)));
    }
    // Enters the drag directly, as if a press had already turned into one. The moves and the
    // release have to be posted beforehand. The hit is checked first, because a wrong column would
    // make the result below meaningless.
    void Drag(int nColumn)
    {
        const CPoint pt = HeaderRect(nColumn).CenterPoint();
        const CExtGridHitTestInfo hit = HitAt(pt);
        ASSERT_TRUE(hit.IsOuterHeaderItem());
        ASSERT_EQ(nColumn, hit.m_nColNo);
        m_grid.DragHeaderItem(m_grid.GetCell(nColumn, 0, 0, -1), hit, 1, 0);
    }
};

// Three presses on the same header: released just outside, moved far enough for a drag, and
// released in place. The sort order is stored by the last one alone.
TEST_F(GridWndHeaderLoopTest, AClickSortsAndAShortMoveOutsideDoesNothing)
{
    m_grid.m_bRecordDrags = true;
    CExtGridDataSortOrder order;
    order.Add(1, true);
    const CRect rc = HeaderRect(1);
    // Pressed near the bottom edge, released just outside it, 3 pixels away.
    const CPoint ptPress(rc.CenterPoint().x, rc.bottom - 2);
    // One pixel across and three down from the press: outside the header, yet below the drag
    // threshold of four pixels. So it is neither a click nor a drag.
    const CPoint ptOut(ptPress.x + 1, rc.bottom + 1);
    Post(WM_MOUSEMOVE, MK_LBUTTON, ptOut);
    Post(WM_LBUTTONUP, 0, ptOut);
    m_grid.TrackHeaderClick(m_grid.GetCell(1, 0, 0, -1), HitAt(ptPress), 1, 0, true, &order, false, false);
    CExtGridDataSortOrder stored;
    ASSERT_TRUE(m_grid.SortOrderGet(false, stored));
    EXPECT_TRUE(stored.IsEmpty());
    EXPECT_TRUE(m_grid.m_vecDrags.empty());
    EXPECT_EQ("abcd", FirstRow());
    EXPECT_TRUE(m_grid.GetHeaderButtonRecord().HitsNoItem());
    MSG msg;
    // The release outside stays for the grid.
    EXPECT_TRUE(::PeekMessage(&msg, m_grid.m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    // Moved 4 pixels: the drag takes over, nothing is sorted.
    Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(ptPress.x + 4, ptPress.y));
    Post(WM_LBUTTONUP, 0, CPoint(ptPress.x + 4, ptPress.y));
    m_grid.TrackHeaderClick(m_grid.GetCell(1, 0, 0, -1), HitAt(ptPress), 1, 0, true, &order, false, false);
    EXPECT_EQ(m_grid.m_vecDrags, (std::vector<int>{1}));
    ASSERT_TRUE(m_grid.SortOrderGet(false, stored));
    EXPECT_TRUE(stored.IsEmpty());
    ::PeekMessage(&msg, m_grid.m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE);
    // A click sorts by the order (rows by column 1: x, y, z... "w x y z").
    Post(WM_LBUTTONUP, 0, rc.CenterPoint());
    m_grid.TrackHeaderClick(m_grid.GetCell(1, 0, 0, -1), HitAt(rc.CenterPoint()), 1, 0, true, &order, false, false);
    // Column 1 holds "b", "x" and "n" in its three rows, which sort to "bnx".
    EXPECT_EQ("bnx", ColumnTexts(1));
    EXPECT_NE(0u, m_grid.GetCell(1, 0, 0, -1)->GetStyle() & EGCS_SORT_ARROW);
    EXPECT_EQ(m_grid.m_vecDrags.size(), 1u);
    EXPECT_EQ(nullptr, CExtGridWnd::GetTrackedHeaderCell());
}

// The half of the target header under the pointer decides the side: the left half means before it,
// the right half behind it.
TEST_F(GridWndHeaderLoopTest, DroppedOnItsNextPositionAHeaderStays)
{
    const CRect rc2 = HeaderRect(2);
    Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(rc2.left + 3, rc2.CenterPoint().y));
    Post(WM_LBUTTONUP, 0, CPoint(rc2.left + 3, rc2.CenterPoint().y));
    // The left half of column 2 means the place before it, which is where column 1 already is, so
    // nothing moves.
    Drag(1);
    EXPECT_EQ("abcd", FirstRow());
    EXPECT_EQ(nullptr, CExtGridWnd::GetDraggedHeaderCell());
    // Dropped on the second half of column 3 it goes behind it.
    const CRect rc3 = HeaderRect(3);
    Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(rc3.right - 3, rc3.CenterPoint().y));
    Post(WM_LBUTTONUP, 0, CPoint(rc3.right - 3, rc3.CenterPoint().y));
    Drag(1);
    EXPECT_EQ("acdb", FirstRow());
    // Dropped on the first half of column 0 it goes before it.
    const CRect rc0 = HeaderRect(0);
    Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(rc0.left + 3, rc0.CenterPoint().y));
    Post(WM_LBUTTONUP, 0, CPoint(rc0.left + 3, rc0.CenterPoint().y));
    // After the previous move the order is "acdb", so index 2 is the column "d". Put before column
    // 0 it gives "dacb".
    Drag(2);
    EXPECT_EQ("dacb", FirstRow());
}

TEST_F(GridWndHeaderLoopTest, DraggedOutAColumnGoesOnlyWhenTheStyleSaysSo)
{
    const CRect rc2 = HeaderRect(2);
    // Thirty pixels below the header the pointer is over the data cells, where a header cannot be
    // dropped. By default the release there changes nothing. With the style bit it removes the
    // column, from the data as well as from the count.
    const CPoint ptInner(rc2.CenterPoint().x, rc2.bottom + 30);
    Post(WM_MOUSEMOVE, MK_LBUTTON, ptInner);
    Post(WM_LBUTTONUP, 0, ptInner);
    Drag(1);
    EXPECT_EQ("abcd", FirstRow());
    m_grid.ModifySecondStyle(CExtGridWnd::GSS_DRAG_OUT_REMOVES_COLUMN, 0, false);
    Post(WM_MOUSEMOVE, MK_LBUTTON, ptInner);
    Post(WM_LBUTTONUP, 0, ptInner);
    Drag(1);
    EXPECT_EQ("acd", FirstRow());
    EXPECT_EQ(3, m_grid.GetInnerColumnCount());
}

// The header cells are asked along the loops: they may take the press, the
// end, the drag, the drop and the removal over.
TEST_F(GridWndHeaderLoopTest, HeaderCellsAreAskedAlongTheLoops)
{
    // Dragging out removes a column here, so the removal case can show that the cell's answer
    // prevents it.
    m_grid.ModifySecondStyle(CExtGridWnd::GSS_DRAG_OUT_REMOVES_COLUMN, 0, false);
    CGridWndHeaderHookCell cellTemplate;
    // Puts copies of the template into the four header positions. The check two lines below makes
    // sure the copies have the hook class, since the static cast in the helper relies on it.
    ASSERT_TRUE(m_grid.AssignCells(0, 0, &cellTemplate, 4, 1, 0, -1, false));
    const auto hook = [this](int c) { return static_cast<CGridWndHeaderHookCell*>(m_grid.GetCell(c, 0, 0, -1)); };
    ASSERT_NE(nullptr, dynamic_cast<CGridWndHeaderHookCell*>(m_grid.GetCell(1, 0, 0, -1)));
    CExtGridDataSortOrder order;
    order.Add(1, true);
    const CRect rc1 = HeaderRect(1), rc3 = HeaderRect(3);
    // One pixel below the header is outside it but too close for a drag, and the point 30 pixels
    // below is among the data cells.
    const CPoint ptIn = rc1.CenterPoint(), ptOut(rc1.CenterPoint().x, rc1.bottom + 1);
    const CPoint ptAfter3(rc3.right - 3, rc3.CenterPoint().y), ptInner(rc1.CenterPoint().x, rc1.bottom + 30);
    std::vector<std::string>& log = CGridWndHeaderHookCell::s_vecLog;
    MSG msg;
    struct Step
    {
        UINT nMessage;
        CPoint pt;
    };
    // One row of the table: how the two cells answer, what input is posted, which of the two loops
    // runs, and the log, column order and sort state expected afterwards. Column 1 is the one
    // pressed or dragged, column 3 the target.
    struct Case
    {
        const char* name;
        void (*configure)(CGridWndHeaderHookCell& dragged, CGridWndHeaderHookCell& target);
        std::vector<Step> steps;
        bool bDragLoop;  // DragHeaderItem instead of TrackHeaderClick
        bool bAllowDrag; // TrackHeaderClick's
        std::vector<std::string> expectedLog;
        const char* expectedRow;
        bool bSorted;
    };
    // Some logs show an order worth keeping. In the refused drag the press tracking ends with "end
    // drag" before the cell is asked about the drag. In the drops the target is asked twice, at
    // the move and at the release. In the out-and-in case the release inside logs a final "in"
    // before the click.
    const std::vector<Case> cases = {
        {"the cell takes the press",
         [](CGridWndHeaderHookCell& d, CGridWndHeaderHookCell&) { d.m_bTakeBegin = true; },
         {{WM_LBUTTONUP, ptIn}},
         false,
         false,
         {"begin 1"},
         "abcd",
         false},
        {"out and back in, then a click",
         [](CGridWndHeaderHookCell&, CGridWndHeaderHookCell&) {},
         {{WM_MOUSEMOVE, ptOut}, {WM_MOUSEMOVE, ptIn}, {WM_MOUSEMOVE, ptOut}, {WM_LBUTTONUP, ptIn}},
         false,
         false,
         {"begin 1", "out 1", "in 1", "out 1", "in 1", "end click 1"},
         "abcd",
         true},
        {"the cell takes the click",
         [](CGridWndHeaderHookCell& d, CGridWndHeaderHookCell&) { d.m_bTakeEnd = true; },
         {{WM_LBUTTONUP, ptIn}},
         false,
         false,
         {"begin 1", "end click 1"},
         "abcd",
         false},
        {"a drag the cell refuses",
         [](CGridWndHeaderHookCell& d, CGridWndHeaderHookCell&) { d.m_bRefuseDrag = true; },
         {{WM_MOUSEMOVE, ptAfter3}, {WM_LBUTTONUP, ptAfter3}},
         false,
         true,
         {"begin 1", "out 1", "end drag 1", "drag 1"},
         "abcd",
         false},
        {"a drop the target takes",
         [](CGridWndHeaderHookCell&, CGridWndHeaderHookCell& t) { t.m_nMoveAnswer = 1; },
         {{WM_MOUSEMOVE, ptAfter3}, {WM_LBUTTONUP, ptAfter3}},
         true,
         false,
         {"drag 1", "move 1", "to 3", "move 1", "to 3"},
         "abcd",
         false},
        {"a drop nobody takes",
         [](CGridWndHeaderHookCell&, CGridWndHeaderHookCell&) {},
         {{WM_MOUSEMOVE, ptAfter3}, {WM_LBUTTONUP, ptAfter3}},
         true,
         false,
         {"drag 1", "move 1", "to 3", "move 1", "to 3"},
         "acdb",
         false},
        {"a removal the cell takes",
         [](CGridWndHeaderHookCell& d, CGridWndHeaderHookCell&) { d.m_bTakeRemove = true; },
         {{WM_MOUSEMOVE, ptInner}, {WM_LBUTTONUP, ptInner}},
         true,
         false,
         {"drag 1", "remove 1"},
         "abcd",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Back to the starting columns, unsorted, default answers.
        CExtGridDataSortOrder none;
        ASSERT_TRUE(m_grid.SortOrderSet(false, none, false, false, false));
        // Puts the letters back one position at a time. The places before k are already right, so
        // a letter out of place is always further right and moves left: in "acdb" the "b" goes
        // from 3 to 1, which gives "abcd".
        for (int k = 0; k < 4 && FirstRow() != "abcd"; ++k)
        {
            const std::string row = FirstRow();
            const int nFrom = int(row.find(char('a' + k)));
            if (nFrom != k)
            {
                ASSERT_TRUE(m_grid.OnGridQueryDataProvider().MoveSeries(true, ULONG(nFrom), ULONG(k), &m_grid));
            }
        }
        ASSERT_EQ("abcd", FirstRow());
        for (int k = 0; k < 4; ++k)
            hook(k)->ResetAnswers();
        c.configure(*hook(1), *hook(3));
        // Cleared right before the input is posted, so the log covers this case alone.
        log.clear();
        for (const Step& step : c.steps)
            Post(step.nMessage, step.nMessage == WM_MOUSEMOVE ? MK_LBUTTON : 0, step.pt);
        if (c.bDragLoop)
            Drag(1);
        else
            m_grid.TrackHeaderClick(hook(1), HitAt(ptIn), 1, 0, c.bAllowDrag, &order, false, false);
        // The log, the column order and the sort state are checked together, since a cell that
        // takes over must also keep the grid from acting.
        EXPECT_EQ(c.expectedLog, log);
        EXPECT_EQ(c.expectedRow, FirstRow());
        CExtGridDataSortOrder stored;
        ASSERT_TRUE(m_grid.SortOrderGet(false, stored));
        EXPECT_EQ(c.bSorted, !stored.IsEmpty());
        EXPECT_EQ(nullptr, CExtGridWnd::GetTrackedHeaderCell());
        EXPECT_EQ(nullptr, CExtGridWnd::GetDraggedHeaderCell());
        // What the loop left of the posted input.
        while (::PeekMessage(&msg, m_grid.m_hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        {}
    }
}

// The pointer is already over a valid drop place when Escape comes, so a drop would have moved the
// column. Escape and the release behind it both stay queued for the grid.
TEST_F(GridWndHeaderLoopTest, EscapeCancelsTheDrag)
{
    m_grid.ModifySecondStyle(CExtGridWnd::GSS_DRAG_OUT_REMOVES_COLUMN, 0, false);
    const CRect rc3 = HeaderRect(3);
    Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(rc3.right - 3, rc3.CenterPoint().y));
    Post(WM_KEYDOWN, VK_ESCAPE, CPoint(1, 0));
    Post(WM_LBUTTONUP, 0, CPoint(rc3.right - 3, rc3.CenterPoint().y));
    Drag(1);
    EXPECT_EQ("abcd", FirstRow());
    MSG msg;
    EXPECT_TRUE(::PeekMessage(&msg, m_grid.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_TRUE(::PeekMessage(&msg, m_grid.m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
}

// The fixture for dragging a column's edge. The three columns are 80 pixels wide with limits of 30
// and 200, and the tracking is prepared for column 1. BeginResizeTracking names the column, and
// TrackResize then starts, follows and finishes the drag.
class GridWndResizeTest : public GridWndTest
{
protected:
    void SetUp() override
    {
        GridWndTest::SetUp();
        m_grid.SetTopOuterRowCount(1, false);
        m_grid.InsertColumns(0, 3, false);
        m_grid.InsertRows(0, 3, false);
        for (int c = 0; c < 3; ++c)
        {
            CExtGridCell* pHeader = m_grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CTestGridCell));
            pHeader->SetExtent(30, -1);
            pHeader->SetExtent(200, 1);
            pHeader->SetExtent(80, 0);
        }
        m_grid.RecalcScrollLayout();
        // The window is painted at once, because the tests compare pixels read from the window
        // itself.
        m_grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CRect rcItem;
        ASSERT_TRUE(m_grid.GetCellRect(1, 0, 0, -1, &rcItem, &m_rcHeader));
        CExtGridHitTestInfo hit(m_rcHeader.CenterPoint());
        m_grid.HitTest(hit);
        ASSERT_EQ(1, hit.m_nColNo);
        m_grid.BeginResizeTracking(true, hit);
    }
    // The window's pixels, column by column.
    std::vector<COLORREF> Pixels()
    {
        // Collects up to 120 pixels of each of the first 300 pixel columns, column after column,
        // so pixel (x, y) stands at x times the row count plus y. The width of 300 is repeated in
        // ColumnDiffers and has to be the same there.
        std::vector<COLORREF> v;
        CRect rcClient;
        m_grid.GetClientRect(&rcClient);
        HDC hdc = ::GetDC(m_grid.m_hWnd);
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < std::min(120, int(rcClient.bottom)); ++y)
                v.push_back(::GetPixel(hdc, x, y));
        ::ReleaseDC(m_grid.m_hWnd, hdc);
        return v;
    }
    // Whether any pixel of column x differs between two snapshots.
    static bool ColumnDiffers(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int x)
    {
        // The number of rows depends on the client height, so it is worked out from the size of
        // the snapshot.
        const size_t nRows = a.size() / 300;
        for (size_t y = 0; y < nRows; ++y)
            if (a[size_t(x) * nRows + y] != b[size_t(x) * nRows + y])
                return true;
        return false;
    }
    int Width(int nColumn)
    {
        int nBefore = 0, nAfter = 0;
        return m_grid.GetColumnExtent(nColumn, nBefore, nAfter);
    }

    CRect m_rcHeader;
};

// Without live resizing the drag shows two lines, at the column's left edge and at the edge it
// would get. The width itself changes at the finish. Snapshots taken before and during the drag
// show where the lines are and that they vanish again.
TEST_F(GridWndResizeTest, TrackingLinesStopAtTheMinimumAndAreErased)
{
    const std::vector<COLORREF> before = Pixels();
    const CPoint ptStart(m_rcHeader.right - 2, m_rcHeader.CenterPoint().y);
    ASSERT_TRUE(m_grid.TrackResize(true, false, &ptStart));
    EXPECT_EQ(80, m_grid.GetResizeExtent());
    std::vector<COLORREF> now = Pixels();
    EXPECT_TRUE(ColumnDiffers(before, now, m_rcHeader.left));
    EXPECT_TRUE(ColumnDiffers(before, now, m_rcHeader.left + 80));
    EXPECT_FALSE(ColumnDiffers(before, now, m_rcHeader.left + 30));
    // Far to the left: the line stops at the minimum, 30.
    const CPoint ptLeft(m_rcHeader.left + 5, ptStart.y);
    // The pointer is 73 pixels left of where it started, which would leave a width of 7. The
    // extent stops at the minimum of 30, and so does the line.
    ASSERT_TRUE(m_grid.TrackResize(false, false, &ptLeft));
    EXPECT_EQ(30, m_grid.GetResizeExtent());
    now = Pixels();
    EXPECT_TRUE(ColumnDiffers(before, now, m_rcHeader.left + 30));
    EXPECT_FALSE(ColumnDiffers(before, now, m_rcHeader.left + 80));
    // Back at the start width and released: the lines are gone, nothing
    // changed.
    ASSERT_TRUE(m_grid.TrackResize(false, false, &ptStart));
    ASSERT_TRUE(m_grid.TrackResize(false, true));
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(80, Width(1));
    // Released narrower: stored at the finish.
    ASSERT_TRUE(m_grid.TrackResize(true, false, &ptStart));
    // The change counts from the point where the drag started, not from the column's edge: 20
    // pixels to the left make 80 into 60.
    const CPoint ptNarrower(ptStart.x - 20, ptStart.y);
    ASSERT_TRUE(m_grid.TrackResize(false, false, &ptNarrower));
    EXPECT_EQ(80, Width(1));
    ASSERT_TRUE(m_grid.TrackResize(false, true));
    EXPECT_EQ(60, Width(1));
}

// In the live mode the column takes its new width with each move, and no lines are drawn. The
// limits hold during the drag: 400 pixels to the right would give 480 and stop at 200.
TEST_F(GridWndResizeTest, LiveResizingFollowsThePointerWithoutLines)
{
    m_grid.ModifyItemWndStyle(GBS_LIVE_RESIZE_COLUMNS, 0, false);
    // Painted again after the style change, so that the snapshot below already shows the window in
    // its new mode.
    m_grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::vector<COLORREF> before = Pixels();
    const CPoint ptStart(m_rcHeader.right - 2, m_rcHeader.CenterPoint().y);
    ASSERT_TRUE(m_grid.TrackResize(true, false, &ptStart));
    EXPECT_EQ(Pixels(), before);
    const CPoint ptWider(ptStart.x + 20, ptStart.y);
    ASSERT_TRUE(m_grid.TrackResize(false, false, &ptWider));
    EXPECT_EQ(100, Width(1));
    const CPoint ptFar(ptStart.x + 400, ptStart.y);
    ASSERT_TRUE(m_grid.TrackResize(false, false, &ptFar));
    EXPECT_EQ(200, Width(1));
    ASSERT_TRUE(m_grid.TrackResize(false, true));
    EXPECT_EQ(200, Width(1));
}

// With the proportional style the inner columns share the client width left over by the outer
// column: 460 less 60 is 400, against a present sum of 300.
TEST(GridWndProportional, ColumnsFillTheWidthBesideTheOuterColumn)
{
    TestWindow parent(600, 500);
    CTestDataGridWnd grid;
    ASSERT_TRUE(grid.Create(CWnd::FromHandle(parent), CRect(0, 0, 460, 300), 1,
                            CExtScrollItemWnd::SIWS_H_NONE | CExtScrollItemWnd::SIWS_V_ITEMS, WS_CHILD | WS_VISIBLE));
    grid.SetLeftOuterColumnCount(1, false);
    grid.SetOuterColumnWidth(true, 0, 60);
    grid.InsertColumns(0, 3, false);
    grid.InsertRows(0, 2, false);
    const double arrShares[3] = {0.25, 0.25, 0.5};
    for (int c = 0; c < 3; ++c)
    {
        CExtGridCell* pCell = grid.GetCell(c, 0, 0, 0, RUNTIME_CLASS(CTestGridCell));
        pCell->SetExtent(100, 0);
        pCell->SetExtentPercent(arrShares[c]);
    }
    // Set after the widths and shares, since the layout that it brings about starts from them.
    grid.ModifySecondStyle(CExtGridWnd::GSS_PROPORTIONAL_COLUMNS);
    CRect rcClient;
    grid.GetClientRect(&rcClient);
    const int nInner = rcClient.Width() - 60;
    int nSum = 0;
    for (int c = 0; c < 3; ++c)
        nSum += GridWndColumnWidth(grid, c);
    EXPECT_EQ(nInner, nSum);
    // The 100 pixels gained shared 1 : 1 : 2.
    EXPECT_EQ(125, GridWndColumnWidth(grid, 0));
    EXPECT_EQ(125, GridWndColumnWidth(grid, 1));
    EXPECT_EQ(150, GridWndColumnWidth(grid, 2));
    // The right edge of the last column's header resizes nothing; the
    // others' edges do.
    grid.SetTopOuterRowCount(1);
    for (int c = 1; c < 3; ++c)
    {
        CRect rcItem, rcCell;
        ASSERT_TRUE(grid.GetCellRect(c, 0, 0, -1, &rcItem, &rcCell));
        CExtGridHitTestInfo hit(CPoint(rcCell.right - 1, rcCell.CenterPoint().y));
        grid.HitTest(hit);
        ASSERT_EQ(c, hit.m_nColNo);
        // The last column has no near-right flag: its edge is fixed to the window's edge, and no
        // column behind it could give or take the difference. Column 1 has the flag.
        EXPECT_EQ(c == 2, (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_NEAR_RIGHT) == 0) << c;
    }
    grid.DestroyWindow();
}

// The grid painted into a bitmap of its client size; pixels by row.
std::vector<COLORREF> GridWndPaintedPixels(CExtGridWnd& grid, const CRect& rcArea)
{
    // Paints into memory, so the result does not depend on what covers the window. The answer
    // holds the area row by row: its pixel (x, y) stands at y times the area's width plus x.
    // Places the grid leaves unpainted show RGB(1, 2, 3).
    CRect rcClient;
    grid.GetClientRect(&rcClient);
    CDC dcScreen;
    dcScreen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dcScreen, rcClient.Width(), rcClient.Height());
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.FillSolidRect(&rcClient, RGB(1, 2, 3));
    grid.PaintGrid(dc, false);
    std::vector<COLORREF> v;
    for (int y = rcArea.top; y < rcArea.bottom; ++y)
        for (int x = rcArea.left; x < rcArea.right; ++x)
            v.push_back(dc.GetPixel(x, y));
    // The old bitmap goes back in before the destructors run, and the screen context is released
    // and not deleted.
    dc.SelectObject(pOld);
    ::ReleaseDC(nullptr, dcScreen.Detach());
    return v;
}

// A joined cell that is partly scrolled out must be painted as a piece of the whole cell, not as a
// smaller cell of its own. The picture before scrolling serves as the pattern for the one after
// it.
TEST(GridWndJoinedPainting, AScrolledJoinShowsItsSliceOfTheWholeCell)
{
    TestWindow parent(600, 500);
    CTestDataGridWnd grid;
    // Scrolls by pixels and uses uniform sizes, so that column and row positions are plain
    // multiples of the default width and height.
    ASSERT_TRUE(grid.Create(CWnd::FromHandle(parent), CRect(0, 0, 400, 300), 1,
                            CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS | GBS_UNIFORM_COLUMNS |
                                GBS_UNIFORM_ROWS,
                            WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL));
    grid.InsertColumns(0, 12, false);
    grid.InsertRows(0, 30, false);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CGridWndJoinProbeCell));
    ASSERT_TRUE(grid.JoinCells(3, 2, 1, 1));
    grid.RecalcScrollLayout();
    const int cx = grid.GetDefaultColumnWidth(), cy = grid.GetDefaultRowHeight();
    // The join's rows, from the left edge to past its end.
    const CRect rcBand(0, cy + 2, 6 * cx, 3 * cy - 2);
    const std::vector<COLORREF> whole = GridWndPaintedPixels(grid, rcBand);
    // The bar lies in the join's second column.
    int nBars = 0;
    // Counts red in the first pixel row of the band. Three means that the bar, three pixels wide,
    // was painted exactly once over all the columns.
    for (int x = 0; x < rcBand.Width(); ++x)
        nBars += whole[size_t(x)] == RGB(255, 0, 0);
    EXPECT_EQ(3, nBars);

    // Scrolled two columns: the join's first column is gone, the rest shows
    // what the unscrolled join showed there, the bar too.
    const int dx = 2 * cx;
    grid.ScrollByOffset(dx, 0, true);
    // The comparison below relies on the exact offset, so the scroll must not have been cut short.
    ASSERT_EQ(dx, grid.GetScrollPositions().x);
    const std::vector<COLORREF> scrolled = GridWndPaintedPixels(grid, rcBand);
    const int nWidth = rcBand.Width();
    int nScrolledBars = 0;
    for (int y = 0; y < rcBand.Height(); ++y)
        for (int x = 0; x + dx < 4 * cx; ++x)
        {
            if (x + dx < 2 * cx)
                continue;
            // A pixel at x now must equal the one at x plus the offset before. Both vectors have
            // the same width, so one row formula serves for the two.
            ASSERT_EQ(whole[size_t(y * nWidth + x + dx)], scrolled[size_t(y * nWidth + x)]) << x << "," << y;
            nScrolledBars += y == 0 && scrolled[size_t(x)] == RGB(255, 0, 0);
        }
    EXPECT_EQ(3, nScrolledBars);
    // A hit on the join's last column names its first cell.
    CExtGridHitTestInfo hit(CPoint(cx + 5, 2 * cy + 5));
    grid.HitTest(hit);
    EXPECT_EQ(1, hit.m_nColNo);
    EXPECT_EQ(1, hit.m_nRowNo);
    grid.DestroyWindow();
}

// A cell painting itself flat, without grid lines.
class CGridWndFlatCell : public CTestGridCell
{
    DECLARE_DYNCREATE(CGridWndFlatCell)
public:
    explicit CGridWndFlatCell(CExtGridDataProvider* pDataProvider = nullptr) : CTestGridCell(pDataProvider) {}
    bool PaintBackground(CExtGridWnd*, CDC& dc, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT& rcCell,
                         const RECT&, DWORD, DWORD) const override
    {
        // Fills the full cell and reports the background as done, so such a neighbour adds no grid
        // lines at the borders it shares with a join.
        dc.FillSolidRect(&rcCell, RGB(0, 0, 255));
        return true;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
};
IMPLEMENT_DYNCREATE(CGridWndFlatCell, CTestGridCell)

// The grid lines along a join's edges are those of the same cells unjoined,
// whichever slice shows them, also where the neighbours draw none; inside a
// join there are none.
TEST(GridWndJoinedPainting, JoinedSlicesKeepTheGridLinesAlongTheJoinsEdges)
{
    // Two grids with the same cells, one with joins and one without, are painted and compared. The
    // plain one shows which pixels the lines along the edges must have.
    TestWindow parent(600, 500);
    CTestDataGridWnd joined, plain;
    for (CTestDataGridWnd* pGrid : {&joined, &plain})
    {
        ASSERT_TRUE(pGrid->Create(CWnd::FromHandle(parent), CRect(0, 0, 400, 300), 1,
                                  CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS |
                                      GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS | GBS_GRID_LINES_H | GBS_GRID_LINES_V,
                                  WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL));
        pGrid->InsertColumns(0, 12, false);
        pGrid->InsertRows(0, 30, false);
        // Flat neighbours all around; the joined cells paint as the base does.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
            {
                // The cells that will be joined: columns 2 to 4 of row 1, and rows 3 to 5 of
                // column 1. They have to be of a class that leaves its lines to the base, in both
                // grids.
                const bool bJoined = (r == 1 && c >= 2 && c <= 4) || (c == 1 && r >= 3 && r <= 5);
                pGrid->GetCell(c, r, 0, 0, bJoined ? RUNTIME_CLASS(CTestGridCell) : RUNTIME_CLASS(CGridWndFlatCell));
            }
        pGrid->RecalcScrollLayout();
    }
    // A row join and a column join.
    ASSERT_TRUE(joined.JoinCells(3, 1, 2, 1));
    ASSERT_TRUE(joined.JoinCells(1, 3, 1, 3));
    const COLORREF clrLine = joined.GetGridLineColor();
    const int cx = joined.GetDefaultColumnWidth(), cy = joined.GetDefaultRowHeight();
    CRect rcClient;
    joined.GetClientRect(&rcClient);
    // Once unscrolled and once scrolled by two and a half columns. The second offset cuts through
    // the row join and moves the column join out of sight.
    for (const int dx : {0, 2 * cx + cx / 2})
    {
        SCOPED_TRACE(dx);
        for (CTestDataGridWnd* pGrid : {&joined, &plain})
        {
            // ScrollByOffset takes a difference, so the present position is subtracted to arrive
            // at the wanted one.
            pGrid->ScrollByOffset(dx - pGrid->GetScrollPositions().x, 0, true);
            ASSERT_EQ(dx, pGrid->GetScrollPositions().x);
        }
        const std::vector<COLORREF> vJoined = GridWndPaintedPixels(joined, rcClient);
        const std::vector<COLORREF> vPlain = GridWndPaintedPixels(plain, rcClient);
        const auto at = [&](const std::vector<COLORREF>& v, int x, int y) {
            return v[size_t(y * rcClient.Width() + x)];
        };
        // Every pixel of both joins' edge lines, where they are on screen.
        int nChecked = 0;
        struct Join
        {
            int nColumn, nRow, nColumns, nRows;
        };
        for (const Join& j : {Join{2, 1, 3, 1}, Join{1, 3, 1, 3}})
        {
            CRect rcItem, rcFirst, rcLast;
            // Asks for the join's last cell, because that one is still on screen when the first
            // has been scrolled out. A join without any visible part is skipped.
            if (!joined.GetCellRect(j.nColumn + j.nColumns - 1, j.nRow + j.nRows - 1, 0, 0, &rcItem, &rcLast))
                continue;
            // Worked back from the right edge, so it can be negative: scrolled by two and a half
            // columns, the row join starts half a column left of the window. The rectangle below
            // is cut at 1 so that the pixel before it stays on screen.
            const int nLeft = int(rcLast.right) - j.nColumns * cx;
            const CRect rcJoin(std::max(nLeft, 1), int(rcLast.bottom) - j.nRows * cy,
                               std::min(int(rcLast.right), int(rcClient.right)), int(rcLast.bottom));
            // A line belongs to the last pixel row of the cell above it. The line over the join is
            // therefore at top minus 1, and its own lower line at bottom minus 1. The plain grid
            // is checked first, to show that a line is there at all.
            for (int x = rcJoin.left - 1; x < rcJoin.right; ++x)
                for (int y : {int(rcJoin.top) - 1, int(rcJoin.bottom) - 1})
                {
                    ++nChecked;
                    ASSERT_EQ(clrLine, at(vPlain, x, y)) << x << "," << y;
                    ASSERT_EQ(at(vPlain, x, y), at(vJoined, x, y)) << x << "," << y;
                }
            for (int y = rcJoin.top; y < rcJoin.bottom; ++y)
                for (int x : {int(rcJoin.right) - 1, nLeft - 1})
                {
                    // The left edge has been scrolled out, so there is no line to compare.
                    if (x < 0)
                        continue;
                    ++nChecked;
                    ASSERT_EQ(at(vPlain, x, y), at(vJoined, x, y)) << x << "," << y;
                }
            // No lines inside.
            const CPoint ptInside(rcJoin.right - cx - 1, rcJoin.bottom - cy - 1);
            if (j.nColumns > 1 && ptInside.x >= rcJoin.left)
            {
                EXPECT_NE(clrLine, at(vJoined, ptInside.x, rcJoin.CenterPoint().y));
            }
            if (j.nRows > 1)
            {
                EXPECT_NE(clrLine, at(vJoined, rcJoin.CenterPoint().x, ptInside.y));
            }
        }
        // Guards against a pass that compared nothing because both joins were skipped as out of
        // sight.
        EXPECT_GT(nChecked, 0);
    }
    joined.DestroyWindow();
    plain.DestroyWindow();
}

// The cells' text colour from the grid: none, or with themed colours the
// paint manager's colour for the cell.
TEST_F(GridWndTest, CellTextColourComesFromTheThemeOnlyWithThemedColours)
{
    // The theme records the questions it gets, so the test can show that it is asked with themed
    // colours switched on and left alone otherwise.
    CGridWndCellColorTheme theme;
    m_grid.m_pThemeOverride = &theme;
    m_grid.InsertColumns(0, 3, false);
    m_grid.InsertRows(0, 3, false);
    CExtGridCell* pCell = m_grid.GetCell(2, 1, 0, 0, RUNTIME_CLASS(CTestGridCell));
    ASSERT_NE(nullptr, pCell);
    CClientDC dc(&m_grid);
    // Both outputs start with values that the first call should not leave or use: the flag must
    // become false for an editable cell, and the colour counts only when the call answers true.
    bool bReadOnly = true;
    COLORREF clr = RGB(9, 9, 9);
    EXPECT_EQ(COLORREF(-1), m_grid.OnQueryCellTextColor(*pCell, dc, 2, 1, CExtGridBaseWnd::AREA_INNER));
    EXPECT_FALSE(m_grid.QueryCellColors(*pCell, dc, 2, 1, CExtGridBaseWnd::AREA_INNER, bReadOnly, clr));
    EXPECT_FALSE(bReadOnly);
    EXPECT_TRUE(theme.m_vecAsked.empty());
    m_grid.ModifyItemWndStyleEx(GBX_THEMED_COLORS, 0, false);
    pCell->ModifyStyle(EGCS_READ_ONLY);
    EXPECT_EQ(RGB(1, 2, 3), m_grid.OnQueryCellTextColor(*pCell, dc, 2, 1, CExtGridBaseWnd::AREA_INNER));
    EXPECT_TRUE(m_grid.QueryCellColors(*pCell, dc, 2, 1, CExtGridBaseWnd::AREA_INNER, bReadOnly, clr));
    EXPECT_EQ(RGB(1, 2, 3), clr);
    EXPECT_TRUE(bReadOnly);
    ASSERT_EQ(2u, theme.m_vecAsked.size());
    // Column and row come twice, followed by the two area types, the area flags and a 0. The grid
    // also passes itself as the asking object.
    EXPECT_EQ((std::vector<LONG>{2, 1, 2, 1, 0, 0, LONG(CExtGridBaseWnd::AREA_INNER), 0}), theme.m_vecAsked[0]);
    EXPECT_EQ(static_cast<CObject*>(&m_grid), theme.m_pAskedBy);
    // The theme is a local variable and goes before the fixture destroys the window, which could
    // still ask for a paint manager.
    m_grid.m_pThemeOverride = nullptr;
}

// OnInplaceEditCommitted is called directly, as after an edit that has ended. It re-sorts when the
// grid holds a sort order, and it moves the focus when the edit was ended by Enter and the
// behaviour bit is set.
TEST_F(GridWndTest, ACommittedEditResortsAndEnterMovesDown)
{
    m_grid.InsertColumns(0, 1, false);
    m_grid.InsertRows(0, 4, false);
    FillColumn(0, {"b", "d", "a", "c"});
    CExtGridDataSortOrder order;
    order.Add(0, true);
    ASSERT_TRUE(m_grid.SortOrderSet(false, order, false, false, false));
    ASSERT_EQ("abcd", ColumnTexts(0));
    // "a" edited to "e": re-sorted at the commit.
    CExtGridCell* pCell = m_grid.GetCell(0, 0);
    pCell->SetText(_T("e"));
    m_grid.SetFocusCell(CPoint(0, 0), false, false, false, false);
    m_grid.OnInplaceEditCommitted(pCell, 0, 0, 0, 0, true);
    // "e" takes the place of "a" in the first row and has to go to the end, which gives "bcde".
    EXPECT_EQ("bcde", ColumnTexts(0));
    // Ended by Enter with the behaviour bit: the focus goes one row down.
    m_grid.ModifyBehaviourWord(0x10000000, 0, false);
    m_grid.SetFocusCell(CPoint(0, 1), false, false, false, false);
    // The key is set once and holds for the two later commits as well. What keeps the focus in
    // place there is the last row and the missing advance, not a different key.
    m_grid.SetLastEditKey(VK_RETURN);
    m_grid.OnInplaceEditCommitted(m_grid.GetCell(0, 1), 0, 1, 0, 0, true);
    EXPECT_EQ(CPoint(0, 2), m_grid.GetFocusCell());
    // Not on the last row, nor without advance.
    m_grid.SetFocusCell(CPoint(0, 3), false, false, false, false);
    m_grid.OnInplaceEditCommitted(m_grid.GetCell(0, 3), 0, 3, 0, 0, true);
    EXPECT_EQ(CPoint(0, 3), m_grid.GetFocusCell());
    m_grid.SetFocusCell(CPoint(0, 1), false, false, false, false);
    m_grid.OnInplaceEditCommitted(m_grid.GetCell(0, 1), 0, 1, 0, 0, false);
    EXPECT_EQ(CPoint(0, 1), m_grid.GetFocusCell());
}

// The grid returns ten part rectangles in a fixed order. The test cell gives part i the pixel
// column i, so a part at the wrong index shows by its position.
TEST_F(GridWndTest, PartRectanglesComeFromTheCellsLayoutInItsOrder)
{
    m_grid.InsertColumns(0, 2, false);
    m_grid.InsertRows(0, 2, false);
    m_grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CGridWndPartsCell));
    RECT rcCell, rcItem, arrParts[10];
    ASSERT_TRUE(m_grid.CalcCellPartRects(1, 1, 0, 0, rcCell, rcItem, arrParts));
    CRect rcExpectedItem, rcExpectedCell;
    ASSERT_TRUE(m_grid.GetCellRect(1, 1, 0, 0, &rcExpectedItem, &rcExpectedCell));
    EXPECT_EQ(rcExpectedCell, CRect(rcCell));
    EXPECT_EQ(rcExpectedItem, CRect(rcItem));
    // Left edges 0 to 9 pixels into the cell, in the order content, text, focus arrow, icon,
    // check, sort arrow, up, down, drop-down and ellipsis.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rcCell.left + i, arrParts[i].left) << i;
    // Without a cell every part is empty; outside the grid, false.
    ASSERT_TRUE(m_grid.CalcCellPartRects(0, 0, 0, 0, rcCell, rcItem, arrParts));
    for (const RECT& rc : arrParts)
        EXPECT_TRUE(::IsRectEmpty(&rc));
    EXPECT_FALSE(m_grid.CalcCellPartRects(5, 0, 0, 0, rcCell, rcItem, arrParts));
}

} // namespace
