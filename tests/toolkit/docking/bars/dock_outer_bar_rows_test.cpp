// The rows of fixed-size bars in the frame-edge dock bars: the geometry of a
// row laid out in the top dock bar (dropped places kept, gaps closed, bars
// shrunk, lengths handed back by priority, wrapping, equal thickness,
// recorded places, the clamp, the size answered), the row fitting alone,
// priorities, moving a bar into another row and sliding it along its own.
#include "tests/toolkit/docking/docking_test_support.h"

#include "toolkit/docking/bars/docked_position_record.h"
#include "toolkit/docking/drag/dragging_state.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace dock_outer_bar_rows_test {

using namespace docking_test;

// A fixed-size bar with a docked-position record, given desired and minimum
// lengths, and no non-client area.
class CRowBar : public CExtControlBar
{
public:
    CRowBar(CSize sizeDesired, int nMin) : m_size(sizeDesired), m_nMin(nMin) { m_bFixedSize = true; }
    CSize CalcDynamicLayout(int, DWORD nMode) override
    {
        return (nMode & LM_HORZ) != 0 ? m_size : CSize(m_size.cy, m_size.cx);
    }
    CSize GetMinSize(bool bHorz) const override { return bHorz ? CSize(m_nMin, 0) : CSize(0, m_nMin); }
    DockedPositionRecord* GetDockedPositionRecord() override { return m_bHasRecord ? &m_record : nullptr; }
    bool SharesRowThickness() const override { return m_bShares; }
    bool IsSingleOnRow() const override { return m_bSingle; }

    CSize m_size;
    int m_nMin;
    DockedPositionRecord m_record;
    bool m_bHasRecord = true;
    bool m_bShares = true;
    bool m_bSingle = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCALCSIZE)
            return 0;
        return CExtControlBar::WindowProc(message, wParam, lParam);
    }
};

// One bar of a case: its desired size, minimum length, current left edge
// (its window stands there before the layout), and its record.
struct BarSpec
{
    int nLength;
    int nThickness;
    int nMin;
    int nLeft;
    DWORD dwOrder = 0; // 0: an empty record
    int nRecordLeft = 0;
    int nRecordLength = 0;
    bool bShares = true;
    bool bSingle = false;
    bool bVisible = true;
};

class OuterRowsTest : public DockingFixture
{
protected:
    static constexpr int kLength = 300;

    void SetUp() override
    {
        DockingFixture::SetUp();
        ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
        CRect rcWindow, rcClient;
        m_pFrame->GetWindowRect(&rcWindow);
        m_pFrame->GetClientRect(&rcClient);
        m_pFrame->SetWindowPos(nullptr, 0, 0, kLength + rcWindow.Width() - rcClient.Width(), rcWindow.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFrame->GetClientRect(&rcClient);
        ASSERT_EQ(kLength, rcClient.Width());
    }
    void TearDown() override
    {
        ClearBars();
        DockingFixture::TearDown();
    }
    // The top dock bar lets go of the bars, which are destroyed.
    void ClearBars()
    {
        if (CExtDockOuterBar* pTop = Top())
        {
            pTop->m_arrBars.RemoveAll();
            pTop->m_arrBars.Add(nullptr);
        }
        for (auto& pBar : m_bars)
        {
            pBar->m_pDockBar = nullptr;
            if (pBar->GetSafeHwnd() != nullptr)
                pBar->DestroyWindow();
        }
        m_bars.clear();
    }

    CExtDockOuterBar* Top() const
    {
        return DYNAMIC_DOWNCAST(CExtDockOuterBar, m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    }

    // Docks the bars into the top dock bar, the rows given as bar counts
    // (one row of all bars by default), puts each window at its left edge
    // in its row (rows 24 pixels apart) and sets its record.
    void Dock(const std::vector<BarSpec>& specs, std::vector<int> rows = {})
    {
        if (rows.empty())
            rows.push_back(static_cast<int>(specs.size()));
        UINT nID = 3900;
        for (const BarSpec& spec : specs)
        {
            m_bars.push_back(std::make_unique<CRowBar>(CSize(spec.nLength, spec.nThickness), spec.nMin));
            CRowBar& bar = *m_bars.back();
            bar.m_bShares = spec.bShares;
            bar.m_bSingle = spec.bSingle;
            ASSERT_TRUE(bar.CreateBar("", m_pFrame, nID++, WS_CHILD | WS_VISIBLE | CBRS_TOP));
            bar.EnableDocking(CBRS_ALIGN_ANY);
            ASSERT_TRUE(bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 0, m_pFrame, false));
        }
        m_pFrame->RecalcLayout();
        CExtDockOuterBar* pTop = Top();
        pTop->m_arrBars.RemoveAll();
        pTop->m_arrBars.Add(nullptr);
        size_t nBar = 0;
        for (size_t r = 0; r < rows.size(); ++r)
        {
            for (int k = 0; k < rows[r]; ++k, ++nBar)
            {
                const BarSpec& spec = specs[nBar];
                CRowBar& bar = *m_bars[nBar];
                pTop->m_arrBars.Add(&bar);
                bar.SetWindowPos(nullptr, spec.nLeft, static_cast<int>(r) * 24, spec.nLength, spec.nThickness,
                                 SWP_NOZORDER | SWP_NOACTIVATE | (spec.bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
                bar.m_record.Reset();
                if (spec.dwOrder != 0)
                {
                    bar.m_record.m_dwOrder = spec.dwOrder;
                    if (spec.nRecordLength > 0)
                        bar.m_record.m_rc =
                            CRect(spec.nRecordLeft, 0, spec.nRecordLeft + spec.nRecordLength, spec.nThickness);
                    bar.m_record.m_pt.x = spec.nRecordLength;
                }
            }
            pTop->m_arrBars.Add(nullptr);
        }
    }
    // The top dock bar lays its rows out in the frame's client width.
    CSize LayOut(bool bMeasureOnly = false)
    {
        CExtDockOuterBar* pTop = Top();
        pTop->m_bLayoutQuery = bMeasureOnly ? TRUE : FALSE;
        pTop->m_rectLayout.SetRectEmpty();
        const CSize size = pTop->CalcFixedLayout(FALSE, TRUE);
        pTop->m_bLayoutQuery = FALSE;
        return size;
    }
    CRect Rect(size_t n) const { return RectIn(m_bars[n]->m_hWnd, Top()->m_hWnd); }
    CRowBar& Bar(size_t n) { return *m_bars[n]; }
    // The list as bar numbers (1-based), 0 for a row break.
    std::vector<int> Entries() const
    {
        std::vector<int> out;
        for (INT_PTR i = 0; i < Top()->m_arrBars.GetSize(); ++i)
        {
            int n = -1;
            for (size_t k = 0; k < m_bars.size(); ++k)
                if (Top()->m_arrBars[i] == m_bars[k].get())
                    n = static_cast<int>(k) + 1;
            out.push_back(Top()->m_arrBars[i] == nullptr ? 0 : n);
        }
        return out;
    }

    std::vector<std::unique_ptr<CRowBar>> m_bars;
};

// ---- one row laid out -----------------------------------------------------

struct GeometryCase
{
    const char* pszName;
    std::vector<BarSpec> bars;
    std::vector<CRect> expected; // of the visible bars, in order
    CSize size;                  // measured without stretch
};

const GeometryCase kGeometry[] = {
    {"bars stay where they were dropped",
     {{60, 24, 20, 0}, {60, 24, 20, 150}},
     {{0, 0, 60, 24}, {150, 0, 210, 24}},
     {211, 24}},
    {"hidden bars take no room",
     {{60, 24, 20, 0}, {100, 24, 20, 60, 0, 0, 0, true, false, false}, {60, 24, 20, 0}},
     {{0, 0, 60, 24}, {60, 0, 120, 24}},
     {121, 24}},
    {"an overflowing row first closes its gaps from the end",
     {{100, 24, 40, 0}, {100, 24, 40, 120}, {100, 24, 40, 200}},
     {{0, 0, 100, 24}, {100, 0, 200, 24}, {200, 0, 300, 24}},
     {301, 24}},
    {"then shrinks bars from the row's end towards their minimum lengths",
     {{120, 24, 60, 0}, {120, 24, 60, 120}, {120, 24, 60, 240}},
     {{0, 0, 120, 24}, {120, 0, 240, 24}, {240, 0, 300, 24}},
     {301, 24}},
    {"then the highest priority takes its recorded length back from the lowest",
     {{120, 24, 60, 0}, {120, 24, 60, 120}, {120, 24, 60, 240, 1, 0, 120}},
     {{0, 0, 120, 24}, {120, 0, 180, 24}, {180, 0, 300, 24}},
     {301, 24}},
    {"a row that cannot shrink enough wraps and the dock bar grows by a row",
     {{200, 24, 200, 0}, {150, 24, 150, 200}},
     {{0, 0, 200, 24}, {0, 24, 150, 48}},
     {201, 48}},
    {"a bar that takes a whole row gets the whole length",
     {{120, 24, 20, 0, 0, 0, 0, true, true}},
     {{0, 0, 300, 24}},
     {301, 24}},
    {"tool bars share the thickest one's thickness, other bars keep theirs",
     {{60, 24, 20, 0}, {60, 30, 20, 60}, {60, 20, 20, 120, 0, 0, 0, false}},
     {{0, 0, 60, 30}, {60, 0, 120, 30}, {120, 0, 180, 20}},
     {181, 30}},
    {"after a wrap the last row is not equalized when it was not compressed",
     {{200, 24, 200, 0}, {120, 30, 120, 200}, {100, 20, 100, 120}},
     {{0, 0, 200, 24}, {0, 24, 120, 54}, {120, 24, 220, 44}},
     {221, 54}},
    {"after a wrap the last row is equalized when it was compressed",
     {{200, 24, 200, 0}, {120, 30, 120, 200}, {200, 20, 100, 120}},
     {{0, 0, 200, 24}, {0, 24, 120, 54}, {120, 24, 300, 54}},
     {301, 54}},
    {"a recorded place comes back in a row that did not wrap",
     {{60, 24, 60, 0, 1, 100, 60}, {60, 24, 60, 200}},
     {{100, 0, 160, 24}, {200, 0, 260, 24}},
     {261, 24}},
    {"a recorded place does not come back in a row that wrapped",
     {{60, 24, 60, 0, 1, 100, 60}, {60, 24, 60, 200}, {250, 24, 250, 260}},
     {{0, 0, 60, 24}, {200, 0, 260, 24}, {0, 24, 250, 48}},
     {261, 48}},
    {"a bar longer than the row is cut at its end, never below its minimum",
     {{400, 24, 350, 0}},
     {{0, 0, 350, 24}},
     {401, 24}},
};

class OuterRowGeometryTest : public OuterRowsTest, public ::testing::WithParamInterface<GeometryCase>
{};

TEST_P(OuterRowGeometryTest, Case)
{
    const GeometryCase& c = GetParam();
    Dock(c.bars);
    const std::vector<int> entries = Entries();
    EXPECT_EQ(c.size, LayOut());
    std::vector<CRect> rects;
    for (size_t n = 0; n < c.bars.size(); ++n)
        if (c.bars[n].bVisible)
            rects.push_back(Rect(n));
    EXPECT_EQ(c.expected, rects);
    EXPECT_EQ(entries, Entries()) << "wrapping leaves the bar list alone";
}

INSTANTIATE_TEST_SUITE_P(Rows, OuterRowGeometryTest, ::testing::ValuesIn(kGeometry),
                         [](const ::testing::TestParamInfo<GeometryCase>& info) {
                             std::string s;
                             for (const char* p = info.param.pszName; *p != '\0'; ++p)
                                 s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return s;
                         });

// Measuring answers the same size and moves nothing; the laying out moves
// the windows and initialises the records (order values in row order, the
// place and the length).
TEST_F(OuterRowsTest, MeasuringMovesNothingAndLayingOutRecordsThePlaces)
{
    Dock({{100, 24, 40, 0}, {100, 24, 40, 120}, {100, 24, 40, 200}});
    EXPECT_EQ(CSize(301, 24), LayOut(true));
    EXPECT_EQ(CRect(200, 0, 300, 24), Rect(2)) << "not moved while measuring";
    EXPECT_EQ(CRect(120, 0, 220, 24), Rect(1));
    EXPECT_EQ(CSize(301, 24), LayOut());
    EXPECT_EQ(CRect(100, 0, 200, 24), Rect(1));
    ASSERT_NE(nullptr, Bar(1).m_pDockContext);
    EXPECT_EQ(CRect(100, 0, 200, 24), Bar(1).m_pDockContext->m_rectMRUDockPos) << "the dock context keeps the place";
    // Order values from the item count + 1 on, in row order.
    EXPECT_EQ(4u, Bar(0).m_record.m_dwOrder);
    EXPECT_EQ(5u, Bar(1).m_record.m_dwOrder);
    EXPECT_EQ(6u, Bar(2).m_record.m_dwOrder);
    EXPECT_EQ(100, Bar(1).m_record.m_pt.x);
}

// FitRow on items alone: the single-row flag and the items stay as they
// were when the minimum lengths do not fit.
TEST(OuterRowFitTest, RefusesWhenTheMinimumLengthsDoNotFit)
{
    CRowBar a(CSize(150, 24), 120), b(CSize(150, 24), 120);
    a.m_bHasRecord = b.m_bHasRecord = false;
    CExtDockOuterBar::OuterLayoutItems items(2);
    items[0].m_pBar = &a;
    items[0].m_rcNew = CRect(0, 0, 150, 24);
    items[0].m_sizeMin = CSize(120, 24);
    items[1].m_pBar = &b;
    items[1].m_rcNew = CRect(150, 0, 300, 24);
    items[1].m_sizeMin = CSize(120, 24);
    bool bSingleRow = true, bTight = false;
    EXPECT_FALSE(CExtDockOuterBar::FitRow(items, 0, 1, 200, true, bSingleRow, &bTight));
    EXPECT_FALSE(bSingleRow);
    EXPECT_FALSE(bTight);
    EXPECT_EQ(CRect(150, 0, 300, 24), items[1].m_rcNew);
    // Within 250 pixels they shrink from the end: the last one to its
    // minimum, then the first.
    bSingleRow = true;
    EXPECT_TRUE(CExtDockOuterBar::FitRow(items, 0, 1, 250, true, bSingleRow, &bTight));
    EXPECT_TRUE(bSingleRow);
    EXPECT_TRUE(bTight);
    EXPECT_EQ(CRect(0, 0, 130, 24), items[0].m_rcNew);
    EXPECT_EQ(CRect(130, 0, 250, 24), items[1].m_rcNew);
}

// Shifting pushes the neighbours and stops at the row's ends.
TEST(OuterRowShiftTest, PushesNeighboursWithinTheRow)
{
    CRowBar a(CSize(50, 24), 10), b(CSize(50, 24), 10), c(CSize(50, 24), 10);
    const auto Items = [&]() {
        CExtDockOuterBar::OuterLayoutItems items(3);
        CControlBar* bars[] = {&a, &b, &c};
        const int lefts[] = {0, 70, 120};
        for (int i = 0; i < 3; ++i)
        {
            items[static_cast<size_t>(i)].m_pBar = bars[i];
            items[static_cast<size_t>(i)].m_rcNew = CRect(lefts[i], 0, lefts[i] + 50, 24);
        }
        return items;
    };
    struct Case
    {
        int nFirst, nLast, nDelta, nApplied;
        std::vector<int> lefts;
    };
    const Case cases[] = {
        {0, 2, 15, 15, {15, 70, 120}},   // into the gap
        {0, 2, 40, 40, {40, 90, 140}},   // pushing the next two
        {0, 2, 200, 80, {80, 130, 180}}, // stopped at the row end (230)
        {2, 2, -200, -120, {0, 70, 0}},  // one item: never before 0
        {0, 1, -15, -15, {0, 55, 120}},  // the last one back into its gap
        {0, 2, -90, -20, {0, 50, 100}},  // pushing back until the first is at 0
    };
    for (const Case& c : cases)
    {
        auto items = Items();
        EXPECT_EQ(c.nApplied, CExtDockOuterBar::ShiftItems(true, items, c.nFirst, c.nLast, c.nDelta, 230)) << c.nDelta;
        std::vector<int> lefts;
        for (const auto& item : items)
            lefts.push_back(item.m_rcNew.left);
        EXPECT_EQ(c.lefts, lefts) << c.nDelta;
    }
}

// ---- priorities -------------------------------------------------------------

// The promoted bar gets 1; the others keep their relative order; bars never
// numbered come last in row order; bars without a record are left out.
TEST_F(OuterRowsTest, PromoteBarInRowNumbering)
{
    Dock({{40, 24, 20, 0}, {40, 24, 20, 40, 2}, {40, 24, 20, 80}, {40, 24, 20, 120}});
    Bar(2).m_bHasRecord = false;
    Top()->PromoteBarInRow(&Bar(3));
    EXPECT_EQ(1u, Bar(3).m_record.m_dwOrder);
    EXPECT_EQ(2u, Bar(1).m_record.m_dwOrder);
    EXPECT_EQ(3u, Bar(0).m_record.m_dwOrder) << "never numbered: last";
    Top()->PromoteBarInRow(&Bar(0));
    EXPECT_EQ(1u, Bar(0).m_record.m_dwOrder);
    EXPECT_EQ(2u, Bar(3).m_record.m_dwOrder);
    EXPECT_EQ(3u, Bar(1).m_record.m_dwOrder);
    // Storing the docked position promotes as well.
    Bar(1).StoreDockedPosition();
    EXPECT_EQ(1u, Bar(1).m_record.m_dwOrder);
    EXPECT_EQ(2u, Bar(0).m_record.m_dwOrder);
    EXPECT_EQ(3u, Bar(3).m_record.m_dwOrder);
}

// ---- moving into another row ------------------------------------------------

TEST_F(OuterRowsTest, MoveBarToRowRefusesWhenTheMinimumLengthsDoNotFit)
{
    Dock({{60, 24, 60, 0}, {60, 24, 60, 100}, {60, 24, 200, 0}}, {2, 1});
    const std::vector<int> entries = Entries();
    EXPECT_FALSE(Top()->MoveBarToRow(&Bar(2), {&Bar(0), &Bar(1)}, 65)) << "300 - 120 < 200";
    EXPECT_EQ(entries, Entries());
    EXPECT_EQ(CRect(0, 24, 60, 48), Rect(2));
    EXPECT_FALSE(Top()->MoveBarToRow(&Bar(2), {}, 65)) << "no bars";
}

TEST_F(OuterRowsTest, MoveBarToRowInsertsBeforeTheAnchorAndRemovesTheEmptiedRow)
{
    struct Case
    {
        int nDelta;
        std::vector<int> entries;
        CRect rc;
    };
    const Case cases[] = {
        {65, {0, 1, 3, 2, 0}, {65, 0, 125, 24}},   // overlaps B's first half
        {-50, {0, 3, 1, 2, 0}, {0, 0, 60, 24}},    // before the row start: at 0
        {200, {0, 1, 2, 3, 0}, {200, 0, 260, 24}}, // after every bar
    };
    for (const Case& c : cases)
    {
        Dock({{60, 24, 60, 0}, {60, 24, 60, 100}, {60, 24, 60, 0}}, {2, 1});
        EXPECT_TRUE(Top()->MoveBarToRow(&Bar(2), {&Bar(0), &Bar(1)}, c.nDelta)) << c.nDelta;
        EXPECT_EQ(c.entries, Entries()) << c.nDelta;
        EXPECT_EQ(c.rc, Rect(2)) << c.nDelta;
        ClearBars();
    }
}

// The row after the bar's, its bars given left to right: the bar lands
// before the nearest bar after its new place, not before the row's last.
TEST_F(OuterRowsTest, MoveBarToRowIntoTheNextRowLandsBeforeTheNearestBar)
{
    Dock({{6, 24, 6, 0}, {50, 24, 20, 0}, {50, 24, 20, 60}, {50, 24, 20, 120}}, {1, 3});
    ASSERT_TRUE(Top()->MoveBarToRow(&Bar(0), {&Bar(1), &Bar(2), &Bar(3)}, 52));
    EXPECT_EQ((std::vector<int>{0, 2, 1, 3, 4, 0}), Entries());
    EXPECT_EQ(CRect(52, 24, 58, 48), Rect(0));
}

// ---- sliding along the row ---------------------------------------------------

// A bar passes its neighbour when its edge comes within one pixel of the
// neighbour's far edge: forward into a full stretch of the row, back
// against a touching neighbour.
TEST_F(OuterRowsTest, SlideBarInRowSwapThresholds)
{
    struct Case
    {
        std::vector<BarSpec> bars;
        int nDelta;
        std::vector<int> entries;
    };
    const Case cases[] = {
        // A, a gap, B touching C at the row end: B forward.
        {{{50, 24, 20, 0, 3, 0, 50}, {100, 24, 20, 100, 2, 100, 100}, {100, 24, 20, 200, 1, 200, 100}},
         98,
         {0, 1, 2, 3, 0}},
        {{{50, 24, 20, 0, 3, 0, 50}, {100, 24, 20, 100, 2, 100, 100}, {100, 24, 20, 200, 1, 200, 100}},
         99,
         {0, 1, 3, 2, 0}},
        // A touching B, a gap, C at the row end: B back.
        {{{100, 24, 20, 0, 3, 0, 100}, {100, 24, 20, 100, 2, 100, 100}, {50, 24, 20, 250, 1, 250, 50}},
         -98,
         {0, 1, 2, 3, 0}},
        {{{100, 24, 20, 0, 3, 0, 100}, {100, 24, 20, 100, 2, 100, 100}, {50, 24, 20, 250, 1, 250, 50}},
         -99,
         {0, 2, 1, 3, 0}},
    };
    for (const Case& c : cases)
    {
        Dock(c.bars);
        bool bResized = true;
        Top()->SlideBarInRow(&Bar(1), c.nDelta, &bResized);
        EXPECT_FALSE(bResized) << c.nDelta;
        EXPECT_EQ(c.entries, Entries()) << c.nDelta;
        EXPECT_EQ(1u, Bar(1).m_record.m_dwOrder) << "promoted";
        ClearBars();
    }
}

// In a compressed row a bar dragged forward gives up length (recorded, by
// at most the drag distance) instead of moving; dragged back it takes
// length back up to its desired length; only then does it move on.
TEST_F(OuterRowsTest, SlideBarInRowResizesBeforeItPasses)
{
    Dock({{150, 24, 60, 0, 2, 0, 150}, {170, 24, 60, 150, 1, 150, 150}});
    LayOut();
    ASSERT_EQ(CRect(150, 0, 300, 24), Rect(1)) << "compressed";
    bool bResized = false;
    Top()->SlideBarInRow(&Bar(1), 10, &bResized);
    EXPECT_TRUE(bResized);
    EXPECT_EQ(140, Bar(1).m_record.m_pt.x);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), Entries());

    Bar(1).m_record.m_pt.x = 150;
    // Back: 150 -> 160 -> 170 (its desired length), taken from the other.
    const int nExpected[] = {160, 170};
    for (int nLength : nExpected)
    {
        Top()->SlideBarInRow(&Bar(1), -10, &bResized);
        EXPECT_TRUE(bResized);
        EXPECT_EQ(nLength, Bar(1).m_record.m_pt.x);
        EXPECT_EQ(CRect(300 - nLength, 0, 300, 24), Rect(1));
        EXPECT_EQ(CRect(0, 0, 300 - nLength, 24), Rect(0));
    }
    // At its desired length it moves instead (not yet past the other).
    Top()->SlideBarInRow(&Bar(1), -10, &bResized);
    EXPECT_FALSE(bResized);
    EXPECT_EQ(170, Bar(1).m_record.m_pt.x);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), Entries());
}

// The drag loop's steps within the row slide the bar; a record still marked
// fresh starts over at the first step only, so what later steps record (the
// length here) stays.
TEST_F(OuterRowsTest, DragStepsWithinTheRowSlideTheBarAndKeepItsRecord)
{
    Dock({{60, 24, 20, 0}, {60, 24, 20, 150}});
    LayOut();
    CRowBar& bar = Bar(1);
    ASSERT_EQ(1u, bar.m_record.m_dwValue & 1) << "fresh";
    bar.m_ptDragOffsetDockedH = CPoint(10, 5);
    CPoint pt(150 + 10 + 20, 5);
    Top()->ClientToScreen(&pt);
    CExtControlBar::InternalDraggingState_t state(&bar);
    state.CalcTargetFixed(pt, false);
    EXPECT_EQ(CRect(170, 0, 230, 24), Rect(1));
    EXPECT_EQ(0u, bar.m_record.m_dwValue & 1);
    EXPECT_EQ(1u, bar.m_record.m_dwOrder);
    bar.m_record.m_pt.x = 45;
    pt.x += 10;
    state.CalcTargetFixed(pt, false);
    EXPECT_EQ(CRect(180, 0, 240, 24), Rect(1));
    EXPECT_EQ(45, bar.m_record.m_pt.x) << "not started over";
    EXPECT_EQ(CRect(0, 0, 60, 24), Rect(0));
}

} // namespace dock_outer_bar_rows_test
