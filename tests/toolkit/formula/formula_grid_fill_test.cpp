// The spreadsheet window's selection frame and fill handle on a real
// window: the handle dragged with real input (the drag's own loop driven by
// the queued input), the fills and clears it makes, the cursors over the
// frame, the frame and the fill feedback painted into a 32-bpp DIB, and the
// fill operations called directly.
#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/grid/grid_hit_test_info.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The window, counting the fill drag's messages it saw first.
class CFillTestGrid : public CExtFormulaGridWnd
{
public:
    bool OnFillTrackMessage(FILL_TRACK_STATE& state, const MSG& msg, bool& bRemove) override
    {
        ++m_nTrackMessages;
        m_rcLastTarget = state.m_rcTarget;
        return CExtFormulaGridWnd::OnFillTrackMessage(state, msg, bRemove);
    }
    // The grid's drag of cells: the drag word it starts with.
    void BeginDrag(const CExtGridHitTestInfo& hit) override
    {
        ++m_nDrags;
        m_dwDragStyleAtBegin = GetDragStyle();
        CExtFormulaGridWnd::BeginDrag(hit);
    }
    int m_nTrackMessages = 0;
    int m_nDrags = 0;
    DWORD m_dwDragStyleAtBegin = 0;
    CRect m_rcLastTarget{-1, -1, -1, -1};
};

class FormulaFillTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        test_support::MouseMoveTo({0, 0});
        m_pParent = new test_support::TestWindow(700, 420);
        m_pGrid = new CFillTestGrid;
        ASSERT_TRUE(
            m_pGrid->Create(CWnd::FromHandle(*m_pParent), CRect(10, 10, 690, 410), 1, 0, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(m_pGrid->InitSpreadsheet(8, 8));
        m_pParent->ShowAndPaint();
        m_pGrid->SetFocus();
        test_support::PumpPending();
        m_pGrid->GetFrameMetrics(E, T, t, Q, q, m_sizeLine, F);
    }
    void TearDown() override
    {
        test_support::MouseMoveTo({0, 0});
        if (m_pGrid != nullptr)
        {
            m_pGrid->DestroyWindow();
            delete m_pGrid;
        }
        delete m_pParent;
        test_support::PumpPending();
    }
    void SetNumber(int nColumn, int nRow, double dValue)
    {
        CExtFormulaGridCell* pCell = DYNAMIC_DOWNCAST(
            CExtFormulaGridCell, m_pGrid->GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CExtFormulaGridCell)));
        ASSERT_NE(nullptr, pCell);
        pCell->AssignDouble(dValue);
    }
    std::string Text(int nColumn, int nRow)
    {
        CExtGridCell* pCell = m_pGrid->GetCell(nColumn, nRow, 0, 0, nullptr, false, false);
        if (pCell == nullptr)
            return "(none)";
        CString strText;
        pCell->GetText(strText);
        return LPCTSTR(strText);
    }
    std::string FormulaText(int nColumn, int nRow)
    {
        CExtFormulaGridCell* pCell =
            DYNAMIC_DOWNCAST(CExtFormulaGridCell, m_pGrid->GetCell(nColumn, nRow, 0, 0, nullptr, false, false));
        return pCell != nullptr ? std::string(LPCTSTR(pCell->GetFormulaText())) : "(none)";
    }
    // Painting makes an erased data cell again, empty.
    bool IsBlank(int nColumn, int nRow)
    {
        const std::string str = Text(nColumn, nRow);
        return str == "(none)" || str.empty();
    }
    CRect CellRect(int nColumn, int nRow)
    {
        CRect rc;
        EXPECT_TRUE(m_pGrid->GetCellRect(nColumn, nRow, 0, 0, nullptr, &rc));
        return rc;
    }
    // The fill handle in the bottom-right cell of a range, and a point on it.
    CRect HandleRect(const CRect& rcRange)
    {
        const CRect C = CellRect(rcRange.right, rcRange.bottom);
        return CRect(C.right - F.cx - E.cx + 1, C.bottom - F.cy - E.cy + 1, C.right - E.cx + 1, C.bottom - E.cy + 1);
    }
    // Each press a pixel away from the last: the grid takes a second press
    // at the same point in the double-click time for a double click.
    CPoint HandlePoint(const CRect& rcRange)
    {
        const CRect rc = HandleRect(rcRange);
        const int nShift = int(m_nPresses++ % 2);
        return CPoint(rc.left + 1 + nShift, rc.top + 1 + nShift);
    }
    void Select(const CRect& rcRange)
    {
        m_pGrid->SelectRange(rcRange, true, false, false);
        m_pGrid->UpdateWindow();
        test_support::PumpPending();
    }
    // Presses a button on the handle of the selected range, moves through
    // the client points, presses the modifier keys (after the moves: a move
    // brings the display's modifier state along), runs fnDuring while the
    // drag still tracks, and releases the button, then the keys.
    void DragHandle(const CRect& rcRange, const std::vector<CPoint>& vecPath,
                    std::initializer_list<WORD> modifiers = {}, bool bRight = false,
                    std::function<void()> fnDuring = {})
    {
        // A middle click beside the grid first, so that the system never
        // makes this press a double click with the last one.
        test_support::MoveToClient(*m_pParent, CPoint(3, 3));
        test_support::MouseButton(MOUSEEVENTF_MIDDLEDOWN);
        test_support::MouseButton(MOUSEEVENTF_MIDDLEUP);
        test_support::MoveToClient(m_pGrid->m_hWnd, HandlePoint(rcRange));
        const std::vector<WORD> vecModifiers(modifiers);
        test_support::StepScript script;
        script.Add([bRight] { test_support::MouseButton(bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN); });
        for (const CPoint& pt : vecPath)
            script.Add([this, pt] {
                CPoint ptScreen(pt);
                m_pGrid->ClientToScreen(&ptScreen);
                test_support::MouseMoveTo(ptScreen);
            });
        if (!vecModifiers.empty())
            script.Add([vecModifiers] {
                for (WORD vk : vecModifiers)
                    test_support::KeyEvent(vk, false);
            });
        if (fnDuring)
            script.Add(fnDuring);
        script.Add([bRight] { test_support::MouseButton(bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP); });
        script.Run([this] { m_pGrid->SendMessage(WM_CANCELMODE); }, 25);
        for (WORD vk : vecModifiers)
            test_support::KeyEvent(vk, true);
        test_support::Settle();
    }
    CPoint Centre(int nColumn, int nRow) { return CellRect(nColumn, nRow).CenterPoint(); }
    // The client area painted through WM_PRINT into a 32-bpp DIB.
    void Print(test_support::PixelCapture& capture)
    {
        CRect rcClient;
        m_pGrid->GetClientRect(&rcClient);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = rcClient.Width();
        bmi.bmiHeader.biHeight = -rcClient.Height();
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HDC hMem = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        m_pGrid->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_ERASEBKGND);
        capture.CaptureDevice(hMem, rcClient);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMem);
    }

    test_support::TestWindow* m_pParent = nullptr;
    CFillTestGrid* m_pGrid = nullptr;
    CSize E, T, t, Q, q, m_sizeLine, F;
    unsigned m_nPresses = 0;
};

TEST_F(FormulaFillTest, FrameMetricsAreTheScaledSizes)
{
    CExtPaintManager* pPM = m_pGrid->GetPaintManager();
    ASSERT_NE(nullptr, pPM);
    const auto fnScaled = [pPM](int n) { return CSize(pPM->UiScale(n, 0), pPM->UiScale(n, 1)); };
    EXPECT_EQ(CSize(2, 2), E);
    EXPECT_EQ(fnScaled(2), T);
    EXPECT_EQ(fnScaled(1), t);
    EXPECT_EQ(fnScaled(5), Q);
    EXPECT_EQ(fnScaled(4), q);
    EXPECT_EQ(T, m_sizeLine);
    EXPECT_EQ(q, F);
}

// A1 = 1 and A2 = =A1 dragged down to row 6: the pair repeats, its
// formula moved with each copy; with Ctrl held copied as written.
TEST_F(FormulaFillTest, DraggingTheHandleDownRepeatsTheSourceShiftingOrCopyingItsReferences)
{
    const struct
    {
        bool bCtrl;
        const char* pszA4;
        const char* pszA6;
    } arrCases[] = {{false, "=A3", "=A5"}, {true, "=A1", "=A1"}};
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.bCtrl ? "Ctrl" : "plain");
        ASSERT_TRUE(m_pGrid->InitSpreadsheet(8, 8));
        SetNumber(0, 0, 1);
        ASSERT_TRUE(m_pGrid->SetCellFormulaText(0, 1, "=A1"));
        Select(CRect(0, 0, 0, 1));
        m_pGrid->m_nTrackMessages = 0;
        DragHandle(CRect(0, 0, 0, 1), {Centre(0, 3), Centre(0, 5)},
                   c.bCtrl ? std::initializer_list<WORD>{VK_CONTROL} : std::initializer_list<WORD>{});
        EXPECT_GT(m_pGrid->m_nTrackMessages, 0);
        EXPECT_EQ("1", Text(0, 2));
        EXPECT_EQ("1", Text(0, 4));
        EXPECT_EQ(c.pszA4, FormulaText(0, 3));
        EXPECT_EQ(c.pszA6, FormulaText(0, 5));
        EXPECT_EQ("1", Text(0, 3));
        EXPECT_EQ("1", Text(0, 5));
        EXPECT_TRUE(IsBlank(0, 6));
        // The target is selected, the focus on its last cell, the feedback
        // gone and the capture released.
        EXPECT_EQ(1, m_pGrid->GetSelectionRangeCount());
        EXPECT_EQ(CRect(0, 0, 0, 5), m_pGrid->GetSelectionRange(true, 0));
        EXPECT_EQ(CPoint(0, 5), m_pGrid->GetFocusCell());
        EXPECT_EQ(CRect(-1, -1, -1, -1), m_pGrid->m_rcFillSource);
    }
}

TEST_F(FormulaFillTest, DraggingUpCopiesTheLastRowsAndDraggingBackClearsAndRecalculates)
{
    for (int nRow = 1; nRow <= 4; ++nRow)
        SetNumber(1, nRow, nRow + 1);
    Select(CRect(1, 1, 1, 4));
    DragHandle(CRect(1, 1, 1, 4), {Centre(1, 0)});
    EXPECT_EQ("5", Text(1, 0));
    EXPECT_EQ(CRect(1, 0, 1, 4), m_pGrid->GetSelectionRange(true, 0));

    // A1:A6 back to A1:A3: A4:A6 cleared, their reader recalculated.
    for (int nRow = 0; nRow < 6; ++nRow)
        SetNumber(0, nRow, nRow + 1);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(3, 0, "=SUM(A1:A6)"));
    EXPECT_EQ("21", Text(3, 0));
    Select(CRect(0, 0, 0, 5));
    DragHandle(CRect(0, 0, 0, 5), {Centre(0, 4), Centre(0, 2)});
    EXPECT_EQ("3", Text(0, 2));
    for (int nRow = 3; nRow < 6; ++nRow)
        EXPECT_TRUE(IsBlank(0, nRow)) << nRow << ": " << Text(0, nRow);
    EXPECT_EQ("6", Text(3, 0));
    EXPECT_EQ(CRect(0, 0, 0, 2), m_pGrid->GetSelectionRange(true, 0));
}

// Shift only selects; a cell off the range's last column and row extends
// one axis, the one whose candidate cell's centre is nearer the pointer
// along that axis.
TEST_F(FormulaFillTest, ShiftOnlySelectsAndADiagonalDragExtendsOneAxis)
{
    SetNumber(0, 0, 1);
    SetNumber(0, 1, 2);
    const CRect R(0, 0, 0, 1);
    Select(R);
    DragHandle(R, {Centre(0, 5)}, {VK_SHIFT});
    EXPECT_EQ(CRect(0, 0, 0, 5), m_pGrid->GetSelectionRange(true, 0));
    EXPECT_TRUE(IsBlank(0, 2));
    EXPECT_TRUE(IsBlank(0, 5));

    const CRect rcDiagonal = CellRect(2, 4);
    const struct
    {
        CPoint pt;
        CRect rcTarget;
    } arrCases[] = {
        // At the column's centre, near the top: the rows (V) win.
        {CPoint(rcDiagonal.CenterPoint().x, rcDiagonal.top + 2), CRect(0, 0, 0, 4)},
        // At the row's centre, near the left: the columns (H) win.
        {CPoint(rcDiagonal.left + 2, rcDiagonal.CenterPoint().y), CRect(0, 0, 2, 1)},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(testing::Message() << c.pt.x << ", " << c.pt.y);
        Select(R);
        DragHandle(R, {c.pt}, {VK_SHIFT});
        EXPECT_EQ(c.rcTarget, m_pGrid->GetSelectionRange(true, 0));
        EXPECT_TRUE(IsBlank(0, 2));
        EXPECT_TRUE(IsBlank(1, 0));
    }
}

TEST_F(FormulaFillTest, TheRightButtonStartsTheDragAndItsReleaseEndsItWithoutFilling)
{
    SetNumber(0, 0, 1);
    Select(CRect(0, 0, 0, 0));
    CRect rcSourceSeen(-1, -1, -1, -1), rcTargetSeen(-1, -1, -1, -1);
    DragHandle(CRect(0, 0, 0, 0), {Centre(0, 3)}, {}, true, [&] {
        rcSourceSeen = m_pGrid->m_rcFillSource;
        rcTargetSeen = m_pGrid->m_rcFillTarget;
    });
    EXPECT_EQ(CRect(0, 0, 0, 0), rcSourceSeen);
    EXPECT_EQ(CRect(0, 0, 0, 3), rcTargetSeen);
    EXPECT_TRUE(IsBlank(0, 1));
    EXPECT_TRUE(IsBlank(0, 3));
    EXPECT_EQ(CRect(-1, -1, -1, -1), m_pGrid->m_rcFillTarget);
    EXPECT_EQ(CRect(0, 0, 0, 0), m_pGrid->GetSelectionRange(true, 0));
}

TEST_F(FormulaFillTest, TwoSelectedRangesHaveNoFrameAndNoHandle)
{
    SetNumber(0, 0, 1);
    Select(CRect(0, 0, 0, 0));
    m_pGrid->SelectRange(CRect(2, 2, 2, 2), false, false, false);
    ASSERT_EQ(2, m_pGrid->GetSelectionRangeCount());
    test_support::PixelCapture pixels;
    Print(pixels);
    const CRect C = CellRect(0, 0);
    EXPECT_NE(m_pGrid->GetGridColor(COLOR_WINDOWTEXT), pixels.GetPixel(C.left, C.CenterPoint().y));
    EXPECT_NE(m_pGrid->GetGridColor(COLOR_WINDOWTEXT), pixels.GetPixel(C.right - E.cx - 1, C.bottom - E.cy - 1));
    // The pointer over where the handle would be gets no fill cursor, and
    // a press there starts no fill.
    test_support::MoveToClient(m_pGrid->m_hWnd, HandlePoint(CRect(0, 0, 0, 0)));
    EXPECT_NE(m_pGrid->m_hCursorFill, ::GetCursor());
    EXPECT_NE(m_pGrid->m_hCursorMove, ::GetCursor());
    m_pGrid->m_nTrackMessages = 0;
    DragHandle(CRect(0, 0, 0, 0), {Centre(0, 3)});
    EXPECT_EQ(0, m_pGrid->m_nTrackMessages);
    EXPECT_TRUE(IsBlank(0, 3));
}

// A press on the border runs the grid's drag of cells with both drag word
// bits set for its time; released in place, it moves nothing.
TEST_F(FormulaFillTest, TheBorderStartsTheGridsDragWithBothDragBitsForItsTime)
{
    m_pGrid->ModifyDragStyle(0, CExtGridWnd::GDS_DRAG_SOURCE | CExtGridWnd::GDS_DROP_TARGET, false);
    SetNumber(1, 1, 7);
    const CRect R(1, 1, 2, 2);
    Select(R);
    const CRect B2 = CellRect(1, 1);
    test_support::MoveToClient(*m_pParent, CPoint(3, 3));
    test_support::MoveToClient(m_pGrid->m_hWnd, CPoint(B2.left + q.cx - 1, B2.CenterPoint().y));
    test_support::StepScript script;
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_EQ(1, m_pGrid->m_nDrags);
    EXPECT_EQ(DWORD(CExtGridWnd::GDS_DRAG_SOURCE | CExtGridWnd::GDS_DROP_TARGET), m_pGrid->m_dwDragStyleAtBegin);
    EXPECT_EQ(0u, m_pGrid->GetDragStyle());
    EXPECT_EQ("7", Text(1, 1));
    EXPECT_EQ(R, m_pGrid->GetSelectionRange(true, 0));
}

// The loop that meets the thread's WM_QUIT ends, releases its capture,
// clears the feedback and posts the quit again with its code.
TEST_F(FormulaFillTest, QuitDuringTheDragEndsItAndReachesTheOuterLoop)
{
    SetNumber(0, 0, 1);
    Select(CRect(0, 0, 0, 0));
    test_support::MoveToClient(m_pGrid->m_hWnd, HandlePoint(CRect(0, 0, 0, 0)));
    bool bTracking = false;
    test_support::StepScript script;
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([this] {
        CPoint pt = Centre(0, 3);
        m_pGrid->ClientToScreen(&pt);
        test_support::MouseMoveTo(pt);
    });
    script.Add([&] {
        bTracking = m_pGrid->m_rcFillSource.left >= 0;
        ::PostQuitMessage(23);
    });
    script.Run([this] { m_pGrid->SendMessage(WM_CANCELMODE); });
    EXPECT_TRUE(bTracking);
    EXPECT_NE(m_pGrid->m_hWnd, ::GetCapture());
    EXPECT_EQ(CRect(-1, -1, -1, -1), m_pGrid->m_rcFillSource);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(WPARAM(23), msg.wParam);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_TRUE(IsBlank(0, 3));
}

TEST_F(FormulaFillTest, TheCursorOverTheHandleAndTheBorderIsReadBack)
{
    const CRect R(1, 1, 2, 2);
    Select(R);
    const CRect rcTopLeft = CellRect(1, 1), rcInside = CellRect(2, 2);
    const struct
    {
        const char* pszWhere;
        CPoint pt;
        HCURSOR hCursor;
    } arrCases[] = {
        {"handle", HandlePoint(R), m_pGrid->m_hCursorFill},
        // Past the grid's resizing margin, which names the cell before.
        {"left border", CPoint(rcTopLeft.left + q.cx - 1, rcTopLeft.CenterPoint().y), m_pGrid->m_hCursorMove},
        {"top border", CPoint(rcTopLeft.CenterPoint().x, rcTopLeft.top + q.cy - 1), m_pGrid->m_hCursorMove},
        {"right border", CPoint(rcInside.right - E.cx - 2, rcInside.top + 3), m_pGrid->m_hCursorMove},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszWhere);
        test_support::MoveToClient(m_pGrid->m_hWnd, c.pt);
        EXPECT_EQ(c.hCursor, ::GetCursor());
    }
    // Inside the range, away from its border: not the frame's cursors.
    test_support::MoveToClient(m_pGrid->m_hWnd, rcTopLeft.CenterPoint());
    EXPECT_NE(m_pGrid->m_hCursorFill, ::GetCursor());
    EXPECT_NE(m_pGrid->m_hCursorMove, ::GetCursor());

    // The drag's cursors by mode: Shift's sizing cursor of the edge moved.
    const CRect S(0, 0, 0, 1);
    EXPECT_EQ(m_pGrid->m_hCursorFill, m_pGrid->OnQueryFillDragCursor(0, S, CRect(0, 0, 0, 4)));
    EXPECT_EQ(m_pGrid->m_hCursorFillCopy, m_pGrid->OnQueryFillDragCursor(1, S, CRect(0, 0, 0, 4)));
    EXPECT_EQ(m_pGrid->m_hCursorResizeRowZero, m_pGrid->OnQueryFillDragCursor(2, S, CRect(0, 0, 0, 4)));
    EXPECT_EQ(m_pGrid->m_hCursorResizeColumnZero, m_pGrid->OnQueryFillDragCursor(2, S, CRect(0, 0, 3, 1)));
    EXPECT_EQ(::LoadCursor(nullptr, IDC_SIZEALL), m_pGrid->OnQueryFillDragCursor(2, S, S));
    EXPECT_EQ(nullptr, m_pGrid->OnQueryFillDragCursor(3, S, S));
}

// The frame's strips and the handle with its gap, at the positions the
// metrics give, painted into a DIB.
TEST_F(FormulaFillTest, TheSelectionFrameAndTheHandleArePaintedAtTheirPlaces)
{
    const CRect R(1, 1, 2, 2);
    Select(R);
    test_support::PixelCapture pixels;
    Print(pixels);
    const COLORREF clrFrame = m_pGrid->GetGridColor(COLOR_WINDOWTEXT);
    const COLORREF clrGap = m_pGrid->GetGridColor(COLOR_WINDOW);
    const CRect B2 = CellRect(1, 1), C3 = CellRect(2, 2), C2 = CellRect(2, 1), B3 = CellRect(1, 2);
    const CRect arrFrame[] = {
        CRect(B2.left, B2.top, B2.left + T.cx, B2.bottom - E.cy),                           // B2 left
        CRect(B2.left, B2.top, B2.right - E.cx, B2.top + T.cy),                             // B2 top
        CRect(C2.right - T.cx - E.cx + 1, C2.top, C2.right - E.cx + 1, C2.bottom - E.cy),   // C2 right
        CRect(B3.left, B3.bottom - T.cy - E.cy + 1, B3.right - E.cx, B3.bottom - E.cy + 1), // B3 bottom
        // The handle.
        CRect(C3.right - F.cx - E.cx + 1, C3.bottom - F.cy - E.cy + 1, C3.right - E.cx + 1, C3.bottom - E.cy + 1),
    };
    for (const CRect& rc : arrFrame)
        EXPECT_TRUE(pixels.IsUniform(rc, clrFrame))
            << rc.left << "," << rc.top << " " << rc.Width() << "x" << rc.Height();
    // The gap above and left of the handle cuts the frame.
    EXPECT_TRUE(pixels.IsUniform(
        CRect(C3.right - T.cx - E.cx + 1, C3.bottom - F.cy - E.cy, C3.right - E.cx + 1, C3.bottom - F.cy - E.cy + 1),
        clrGap));
    EXPECT_TRUE(pixels.IsUniform(
        CRect(C3.right - F.cx - E.cx, C3.bottom - T.cy - E.cy + 1, C3.right - F.cx - E.cx + 1, C3.bottom - E.cy + 1),
        clrGap));
    EXPECT_EQ(clrFrame, pixels.GetPixel(C3.right - T.cx - E.cx + 1, C3.bottom - F.cy - E.cy - 1));
    // Inside the range and outside it: no frame.
    EXPECT_NE(clrFrame, pixels.GetPixel(B2.right - E.cx - 1, B2.CenterPoint().y));
    EXPECT_NE(clrFrame, pixels.GetPixel(CellRect(3, 1).left, CellRect(3, 1).CenterPoint().y));
    // The grid line area of the cells stays uncovered.
    EXPECT_NE(clrFrame, pixels.GetPixel(B2.right - 1, B2.top + 1));
}

// The cells to be cleared inverted whole through the halftone pattern, the
// target's edges in strips; the rest as painted.
TEST_F(FormulaFillTest, TheFillFeedbackInvertsTheClearedCellsAndTheTargetEdges)
{
    Select(CRect(5, 5, 5, 5));
    test_support::PixelCapture plain, feedback;
    Print(plain);
    m_pGrid->SetFillTrackingRects(CRect(0, 0, 0, 3), CRect(0, 0, 0, 1), true);
    Print(feedback);
    const auto fnInverse = [](COLORREF clr) {
        return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
    };
    // Counts of pixels unchanged, inverted and otherwise changed.
    const auto fnCount = [&](const CRect& rc, int& nSame, int& nInverted, int& nOther) {
        nSame = nInverted = nOther = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
            {
                const COLORREF a = plain.GetPixel(x, y), b = feedback.GetPixel(x, y);
                if (a == b)
                    ++nSame;
                else if (b == fnInverse(a))
                    ++nInverted;
                else
                    ++nOther;
            }
    };
    int nSame = 0, nInverted = 0, nOther = 0;
    // A3 and A4 whole: half the pattern's pixels inverted.
    for (int nRow : {2, 3})
    {
        const CRect rc = CellRect(0, nRow);
        fnCount(rc, nSame, nInverted, nOther);
        EXPECT_EQ(0, nOther);
        EXPECT_GE(nInverted, rc.Width() * rc.Height() / 2 - rc.Width());
        EXPECT_GE(nSame, rc.Width() * rc.Height() / 2 - rc.Width());
    }
    // A1's top and left strips inverted in the pattern, its inside not.
    const CRect A1 = CellRect(0, 0), A2 = CellRect(0, 1);
    fnCount(CRect(A1.left, A1.top, A1.right - E.cx, A1.top + T.cy), nSame, nInverted, nOther);
    EXPECT_EQ(0, nOther);
    EXPECT_GT(nInverted, 0);
    fnCount(CRect(A1.left + T.cx + 1, A1.top + T.cy + 1, A1.right - T.cx - E.cx - 1, A2.bottom - T.cy - E.cy - 1),
            nSame, nInverted, nOther);
    EXPECT_EQ(0, nInverted + nOther);
    // A2's bottom edge.
    fnCount(CRect(A2.left, A2.bottom - T.cy - E.cy + 1, A2.right - E.cx, A2.bottom - E.cy + 1), nSame, nInverted,
            nOther);
    EXPECT_GT(nInverted, 0);
    // Corners inverted once: where the left strip meets the top strip the
    // pattern is not inverted twice (each pixel is as painted or inverted).
    fnCount(CRect(A1.left, A1.top, A1.left + T.cx, A1.top + T.cy), nSame, nInverted, nOther);
    EXPECT_EQ(0, nOther);
    EXPECT_EQ(T.cx * T.cy, nSame + nInverted);
    EXPECT_GT(nInverted, 0);
    // B1: untouched.
    fnCount(CellRect(1, 0), nSame, nInverted, nOther);
    EXPECT_EQ(0, nInverted + nOther);

    // Setting the same pair again changes nothing; clearing empties it.
    m_pGrid->SetFillTrackingRects(CRect(0, 3, 0, 0), CRect(0, 1, 0, 0), true);
    EXPECT_EQ(CRect(0, 0, 0, 3), m_pGrid->m_rcFillSource);
    m_pGrid->SetFillTrackingRects(CRect(0, 0, 0, 3), CRect(0, 0, 0, 1), false);
    EXPECT_EQ(CRect(-1, -1, -1, -1), m_pGrid->m_rcFillSource);
    EXPECT_EQ(CRect(-1, -1, -1, -1), m_pGrid->m_rcFillTarget);
}

// The operations called directly: fills to the left and right, refusals,
// and tiles cut on the far side.
TEST_F(FormulaFillTest, ApplyFillAndFillRangeTileTheSourceAwayFromIt)
{
    // C1 = 1, D1 = 2: filled left over A1:B1 and right over E1:G1.
    SetNumber(2, 0, 1);
    SetNumber(3, 0, 2);
    EXPECT_TRUE(m_pGrid->ApplyFill(CRect(2, 0, 3, 0), CRect(0, 0, 3, 0), 1));
    EXPECT_EQ("1", Text(0, 0));
    EXPECT_EQ("2", Text(1, 0));
    EXPECT_EQ(CRect(0, 0, 3, 0), m_pGrid->GetSelectionRange(true, 0));
    EXPECT_EQ(CPoint(3, 0), m_pGrid->GetFocusCell());
    EXPECT_TRUE(m_pGrid->ApplyFill(CRect(2, 0, 3, 0), CRect(2, 0, 6, 0), 1));
    EXPECT_EQ("1", Text(4, 0));
    EXPECT_EQ("2", Text(5, 0));
    EXPECT_EQ("1", Text(6, 0)); // the last tile keeps the source's first column
    // Equal, or more than one edge different: nothing.
    EXPECT_FALSE(m_pGrid->ApplyFill(CRect(2, 0, 3, 0), CRect(2, 0, 3, 0), 0));
    EXPECT_FALSE(m_pGrid->ApplyFill(CRect(2, 0, 3, 0), CRect(2, 0, 4, 1), 0));

    // Leftward with a cut tile: the source's last columns.
    CExtFormulaGridWnd::FILL_RANGE_INFO info;
    info.m_rcSource = CRect(5, 2, 6, 2);
    info.m_rcTarget = CRect(2, 2, 4, 2);
    info.m_nDirection = CExtFormulaGridWnd::FILL_LEFT;
    SetNumber(5, 2, 5);
    SetNumber(6, 2, 6);
    EXPECT_TRUE(m_pGrid->FillRange(info));
    EXPECT_EQ("6", Text(2, 2));
    EXPECT_EQ("5", Text(3, 2));
    EXPECT_EQ("6", Text(4, 2));
    info.m_nDirection = 1;
    EXPECT_FALSE(m_pGrid->FillRange(info));
}

} // namespace
