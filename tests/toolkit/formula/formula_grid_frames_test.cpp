// Pointing at cells and the reference frames while a formula is edited, on
// a real formula grid: clicks and drags through SendInput reach the grid's
// editing loop, keys the editor; the edited text is read back, the frames
// painted into a 32-bpp DIB through WM_PRINT, the cursors over the frames'
// zones read back.
#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/formula/user_input.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/formula/formula_inplace_edit.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/grid/range_set.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Adds a visible popup window of the thread to the vector at lParam.
BOOL CALLBACK CollectVisiblePopup(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd) && (::GetWindowLong(hWnd, GWL_STYLE) & WS_POPUP) != 0)
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

class FormulaFramesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        test_support::MouseMoveTo({0, 0});
        m_pParent = new test_support::TestWindow(700, 420);
        m_pGrid = new CExtFormulaGridWnd;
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
    CExtFormulaInplaceEdit* Editor()
    {
        return DYNAMIC_DOWNCAST(CExtFormulaInplaceEdit, CWnd::FromHandlePermanent(m_pGrid->GetActiveEditorHwnd()));
    }
    HWND EditorHwnd() { return m_pGrid->GetActiveEditorHwnd(); }
    std::string EditorText()
    {
        char sz[256] = {};
        ::GetWindowTextA(EditorHwnd(), sz, int(sizeof(sz)));
        return sz;
    }
    CRect CellRect(int nColumn, int nRow, int nColumnType = 0, int nRowType = 0)
    {
        CRect rc;
        EXPECT_TRUE(m_pGrid->GetCellRect(nColumn, nRow, nColumnType, nRowType, nullptr, &rc));
        return rc;
    }
    void MoveTo(CPoint ptClient)
    {
        m_pGrid->ClientToScreen(&ptClient);
        test_support::MouseMoveTo(ptClient);
    }
    // The steps of one edit of E8 (away from the cells pointed at), one
    // timer tick apart inside the editing loop: the text typed, then the
    // steps; Escape at the end.
    void RunEditing(const std::string& strTyped, const std::vector<std::function<void()>>& vecSteps)
    {
        // A middle click beside the grid: no press of this edit makes a
        // double click with one of the last.
        test_support::MoveToClient(*m_pParent, CPoint(3, 3));
        test_support::MouseButton(MOUSEEVENTF_MIDDLEDOWN);
        test_support::MouseButton(MOUSEEVENTF_MIDDLEUP);
        test_support::Settle();
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(4, 7));
        test_support::PumpPending();
        test_support::StepScript script;
        script.Add([this] { m_pGrid->EditCell(4, 7, 0, 0, true, nullptr); });
        script.Add([this, strTyped] {
            for (const char ch : strTyped)
                ::PostMessage(EditorHwnd(), WM_CHAR, WPARAM(BYTE(ch)), 1);
        });
        for (const auto& fn : vecSteps)
            script.Add([this, fn] {
                if (EditorHwnd() != nullptr)
                    fn();
            });
        script.Add([this] {
            if (EditorHwnd() != nullptr)
                ::PostMessage(EditorHwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
        });
        script.Run(
            [this] {
                test_support::MouseButton(MOUSEEVENTF_LEFTUP);
                if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
                    ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
            },
            25);
    }
    // Steps: a press at a client point, optionally moves, the release.
    void AddDrag(std::vector<std::function<void()>>& vecSteps, CPoint ptFrom, std::vector<CPoint> vecTo = {})
    {
        vecSteps.push_back([this, ptFrom] { MoveTo(ptFrom); });
        vecSteps.push_back([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
        for (const CPoint& pt : vecTo)
            vecSteps.push_back([this, pt] { MoveTo(pt); });
        vecSteps.push_back([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    }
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
    CExtFormulaGridWnd* m_pGrid = nullptr;
    CSize E, T, t, Q, q, m_sizeLine, F;
};

// A click on a cell inserts its reference at the caret (a blank first after
// a character that is no delimiter); a column header the whole column.
TEST_F(FormulaFramesTest, PointingInsertsTheCellOrTheColumnAtTheCaret)
{
    CExtFormulaDataManager* pManager = m_pGrid->GetDataManager();
    const struct
    {
        const char* pszTyped;
        int nCaret; // -1: at the end
        bool bHeader;
        std::string strExpected;
    } arrCases[] = {
        {"=A1+", -1, false, "=A1+B2"},
        {"=A1,", -1, false, "=A1, B2"},
        {"=SUM(", -1, true,
         std::string("=SUM(") + LPCSTR(pManager->GetAlphabet()->FormatRange(CRect(2, 0, 2, 7), pManager))},
        // In front of a word: set off from it by a blank, whatever is on
        // its left.
        {"=A1+C1", 4, false, "=A1+B2 C1"},
        {"=A1,C1", 4, false, "=A1, B2 C1"},
        {"=A1+ C1", 4, false, "=A1+B2 C1"},
        {"=A1+(C1)", 5, false, "=A1+(B2 C1)"},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(testing::Message() << c.pszTyped << " at " << c.nCaret);
        const CPoint pt = c.bHeader ? CellRect(2, 0, 0, -1).CenterPoint() : CellRect(1, 1).CenterPoint();
        std::string strText;
        bool bLive = false;
        std::vector<std::function<void()>> vecSteps;
        if (c.nCaret >= 0)
            vecSteps.push_back([this, &c] { ::SendMessage(EditorHwnd(), EM_SETSEL, c.nCaret, c.nCaret); });
        AddDrag(vecSteps, pt);
        vecSteps.push_back([&] {
            strText = EditorText();
            bLive = (Editor()->GetFormulaEditState() & CExtFormulaInplaceEdit::FIE_LIVE_REFERENCE) != 0;
        });
        RunEditing(c.pszTyped, vecSteps);
        EXPECT_EQ(c.strExpected, strText);
        EXPECT_TRUE(bLive);
    }
}

// A press on a row header dragged down and to the right takes whole rows:
// the column the pointer moves to is held at the start's.
TEST_F(FormulaFramesTest, PointingAtARowHeaderDragsWholeRows)
{
    CExtFormulaDataManager* pManager = m_pGrid->GetDataManager();
    const std::string strExpected =
        std::string("=SUM(") + LPCSTR(pManager->GetAlphabet()->FormatRange(CRect(0, 2, 7, 4), pManager));
    std::string strText;
    std::vector<std::function<void()>> vecSteps;
    AddDrag(vecSteps, CellRect(0, 2, -1, 0).CenterPoint(),
            {CellRect(3, 3).CenterPoint(), CellRect(2, 4).CenterPoint()});
    vecSteps.push_back([&] { strText = EditorText(); });
    RunEditing("=SUM(", vecSteps);
    EXPECT_EQ(strExpected, strText);
}

// WM_QUIT met while the pointing drag runs ends it (the capture given
// back) and reaches the loops outside with its code.
TEST_F(FormulaFramesTest, QuitDuringPointingEndsTheDragAndReachesTheOuterLoop)
{
    test_support::MoveToClient(*m_pParent, CPoint(3, 3));
    m_pGrid->SetFocusCell(CPoint(4, 7));
    test_support::PumpPending();
    bool bCaptured = false;
    HWND hWndEditor = nullptr;
    test_support::StepScript script;
    script.Add([this] { m_pGrid->EditCell(4, 7, 0, 0, true, nullptr); });
    script.Add([this] { ::PostMessage(EditorHwnd(), WM_CHAR, WPARAM('='), 1); });
    script.Add([this] { MoveTo(CellRect(1, 1).CenterPoint()); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([this] { MoveTo(CellRect(2, 2).CenterPoint()); });
    script.Add([&] {
        hWndEditor = EditorHwnd();
        bCaptured = hWndEditor != nullptr && ::GetCapture() == hWndEditor;
        ::PostQuitMessage(31);
    });
    script.Run([this] {
        if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
            ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
    });
    EXPECT_TRUE(bCaptured);
    EXPECT_NE(hWndEditor, ::GetCapture());
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(WPARAM(31), msg.wParam);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
}

// After pointing at B2 the reference is live: Shift+Right extends it, Right
// steps it, Ctrl+Down moves it; Alt with a key ends the live reference.
TEST_F(FormulaFramesTest, TheLiveReferenceFollowsTheArrowKeys)
{
    const struct
    {
        WORD vkModifier;
        WORD vkKey;
        const char* pszExpected;
    } arrCases[] = {
        {VK_SHIFT, VK_RIGHT, "=A1+B2:C2"},
        {0, VK_RIGHT, "=A1+C2"},
        {VK_CONTROL, VK_DOWN, "=A1+B3"},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszExpected);
        std::string strText;
        std::vector<std::function<void()>> vecSteps;
        AddDrag(vecSteps, CellRect(1, 1).CenterPoint());
        vecSteps.push_back([&c] {
            if (c.vkModifier != 0)
                test_support::KeyPress(c.vkKey, {c.vkModifier});
            else
                test_support::KeyPress(c.vkKey);
        });
        vecSteps.push_back([&] { strText = EditorText(); });
        RunEditing("=A1+", vecSteps);
        EXPECT_EQ(c.pszExpected, strText);
    }

    // Alt with a key: a real Alt+Right (the emulation layer delivers the
    // arrow as WM_KEYDOWN with Alt down), and the system key the platform
    // sends for Alt+Right.
    for (const bool bSystemKey : {false, true})
    {
        SCOPED_TRACE(bSystemKey ? "WM_SYSKEYDOWN" : "real Alt+Right");
        bool bLiveBefore = false, bLiveAfter = true, bTimerGone = false;
        std::string strText;
        std::vector<std::function<void()>> vecSteps;
        AddDrag(vecSteps, CellRect(1, 1).CenterPoint());
        vecSteps.push_back([&] {
            bLiveBefore = (Editor()->GetFormulaEditState() & CExtFormulaInplaceEdit::FIE_LIVE_REFERENCE) != 0;
            if (bSystemKey)
                ::PostMessage(EditorHwnd(), WM_SYSKEYDOWN, VK_RIGHT, 0x20000001);
            else
                test_support::KeyPress(VK_RIGHT, {VK_MENU});
        });
        vecSteps.push_back([&] {
            strText = EditorText();
            bLiveAfter = (Editor()->GetFormulaEditState() & CExtFormulaInplaceEdit::FIE_LIVE_REFERENCE) != 0;
            bTimerGone = Editor()->KillTimer(Editor()->GetLiveTimerId()) == FALSE;
        });
        RunEditing("=A1+", vecSteps);
        EXPECT_TRUE(bLiveBefore);
        EXPECT_FALSE(bLiveAfter);
        EXPECT_TRUE(bTimerGone);
        EXPECT_EQ("=A1+B2", strText);
        EXPECT_EQ(-1, m_pGrid->GetDataManager()->m_nSelectionBegin);
    }
}

// The bottom-left corner of B2:C3's frame dragged to A5.
TEST_F(FormulaFramesTest, DraggingAFrameCornerRewritesTheReference)
{
    const CRect B3 = CellRect(1, 2);
    const CPoint ptCorner(B3.left + 1, B3.bottom - E.cy - 1);
    std::string strText;
    std::vector<std::function<void()>> vecSteps;
    vecSteps.push_back([this] { MoveTo(CellRect(3, 4).CenterPoint()); });
    AddDrag(vecSteps, ptCorner, {CellRect(0, 3).CenterPoint(), CellRect(0, 4).CenterPoint()});
    vecSteps.push_back([&] { strText = EditorText(); });
    RunEditing("=B2:C3", vecSteps);
    EXPECT_EQ("=A2:C5", strText);
}

// The cursor over each zone of B2:C3's frame while editing.
TEST_F(FormulaFramesTest, TheCursorFollowsTheHotEdges)
{
    const CRect B2 = CellRect(1, 1), C2 = CellRect(2, 1), C3 = CellRect(2, 2), B3 = CellRect(1, 2);
    const struct
    {
        const char* pszWhere;
        CPoint pt;
        BYTE nEdges;
        LPCTSTR pszCursor;
    } arrCases[] = {
        {"left edge", CPoint(B2.left + 1, B2.bottom - 8), 1, IDC_SIZEALL},
        {"bottom edge", CPoint(B3.right - 10, B3.bottom - E.cy - 1), 8, IDC_SIZEALL},
        {"top-left corner", CPoint(B2.left + 1, B2.top + 1), 3, IDC_SIZENWSE},
        {"top-right corner", CPoint(C2.right - E.cx - 1, C2.top + 1), 6, IDC_SIZENESW},
        {"bottom-right corner", CPoint(C3.right - E.cx - 1, C3.bottom - E.cy - 1), 12, IDC_SIZENWSE},
        {"inside", C3.CenterPoint(), 0, IDC_ARROW},
    };
    std::vector<BYTE> vecEdges;
    std::vector<HCURSOR> vecCursors;
    std::vector<std::function<void()>> vecSteps;
    for (const auto& c : arrCases)
    {
        vecSteps.push_back([this, c] { MoveTo(c.pt); });
        vecSteps.push_back([&] {
            vecEdges.push_back(m_pGrid->GetDataManager()->m_nHotEdges);
            vecCursors.push_back(::GetCursor());
        });
    }
    RunEditing("=B2:C3", vecSteps);
    ASSERT_EQ(std::size(arrCases), vecEdges.size());
    for (size_t i = 0; i < vecEdges.size(); ++i)
    {
        SCOPED_TRACE(arrCases[i].pszWhere);
        EXPECT_EQ(arrCases[i].nEdges, vecEdges[i]);
        EXPECT_EQ(::LoadCursor(nullptr, arrCases[i].pszCursor), vecCursors[i]);
    }
}

// The frame of B2:C3 in its colour with its tint; the two touching
// rectangles of a named set share one outline; the live reference's dashes
// move down its left side by one step per phase.
TEST_F(FormulaFramesTest, FramesTintsOutlinesAndDashesArePainted)
{
    CExtFormulaDataManager* pManager = m_pGrid->GetDataManager();
    pManager->m_arrReferenceColors.RemoveAll();
    pManager->m_arrReferenceColors.Add(RGB(0, 0, 255));
    const CRect B2 = CellRect(1, 1), C2 = CellRect(2, 1);
    {
        test_support::PixelCapture pixels;
        RunEditing("=B2:C3", {[&] { Print(pixels); }});
        EXPECT_EQ(RGB(0, 0, 255), pixels.GetPixel(B2.left, B2.CenterPoint().y));
        EXPECT_EQ(RGB(0, 0, 255), pixels.GetPixel(B2.CenterPoint().x, B2.top));
        const COLORREF clrTint = pixels.GetPixel(B2.right - E.cx - 4, B2.CenterPoint().y);
        EXPECT_NEAR(239, GetRValue(clrTint), 2);
        EXPECT_NEAR(239, GetGValue(clrTint), 2);
        EXPECT_EQ(255, GetBValue(clrTint));
        // The corner square of a frame that is not hot: q.
        EXPECT_EQ(RGB(0, 0, 255), pixels.GetPixel(B2.left + q.cx - 1, B2.top + q.cy - 1));
        EXPECT_NE(RGB(0, 0, 255), pixels.GetPixel(B2.left + q.cx + 1, B2.top + q.cy + 1));
    }
    {
        // B2 and C2 as two rectangles of one set: no outline between them.
        CExtGridRangeSet* pSet = new CExtGridRangeSet;
        pSet->AddRect(CRect(1, 1, 1, 1));
        pSet->AddRect(CRect(2, 1, 2, 1));
        ASSERT_TRUE(pManager->SetNamedRange("PAIR", pSet, false));
        test_support::PixelCapture pixels;
        RunEditing("=SUM(PAIR)", {[&] { Print(pixels); }});
        EXPECT_EQ(RGB(0, 0, 255), pixels.GetPixel(B2.left, B2.CenterPoint().y));
        EXPECT_EQ(RGB(0, 0, 255), pixels.GetPixel(C2.right - E.cx - t.cx + 1, C2.CenterPoint().y));
        EXPECT_NE(RGB(0, 0, 255), pixels.GetPixel(B2.right - E.cx - t.cx + 1, B2.CenterPoint().y));
        EXPECT_NE(RGB(0, 0, 255), pixels.GetPixel(C2.left, C2.CenterPoint().y));
        EXPECT_EQ(RGB(0, 0, 255), pixels.GetPixel(B2.CenterPoint().x, B2.top));
        EXPECT_EQ(RGB(0, 0, 255), pixels.GetPixel(C2.CenterPoint().x, C2.top));
    }
    {
        // Pointing at B2 makes it live: two prints one phase apart.
        test_support::PixelCapture before, after;
        int nPhaseBefore = -1, nPhaseAfter = -1;
        std::vector<std::function<void()>> vecSteps;
        AddDrag(vecSteps, B2.CenterPoint());
        vecSteps.push_back([&] {
            ::KillTimer(EditorHwnd(), Editor()->GetLiveTimerId());
            nPhaseBefore = Editor()->GetDashPhase();
            Print(before);
            Editor()->GetLiveReference(true);
            nPhaseAfter = Editor()->GetDashPhase();
            Print(after);
        });
        RunEditing("=1+", vecSteps);
        const int nPeriod = int(pManager->m_nDashGap + pManager->m_nDashLength);
        EXPECT_EQ((nPhaseBefore + 1) % nPeriod, nPhaseAfter);
        // The dash line inside B2's left strip, down the cell between its
        // corner squares.
        const int x = B2.left + t.cx;
        int nDashPixels = 0, nDiffering = 0;
        for (int y = B2.top + q.cy + 1; y < B2.bottom - E.cy - q.cy; ++y)
        {
            const bool bBefore = before.GetPixel(x, y - 1) == RGB(0, 0, 255);
            const bool bAfter = after.GetPixel(x, y) == RGB(0, 0, 255);
            EXPECT_EQ(bBefore, bAfter) << y;
            nDashPixels += bAfter ? 1 : 0;
            nDiffering += (before.GetPixel(x, y) != after.GetPixel(x, y)) ? 1 : 0;
        }
        EXPECT_GT(nDashPixels, 0);
        EXPECT_GT(nDiffering, 0);
    }
}

// The region the grid window was asked to paint, gathered from its
// WM_PAINT messages while the window is subclassed.
class PaintedRegionRecorder
{
public:
    explicit PaintedRegionRecorder(HWND hWnd) : m_hWnd(hWnd)
    {
        s_pActive = this;
        m_pfnOld = WNDPROC(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, LONG_PTR(&Proc)));
    }
    ~PaintedRegionRecorder()
    {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, LONG_PTR(m_pfnOld));
        ::DeleteObject(m_hPainted);
        s_pActive = nullptr;
    }
    // What was painted since the last call (the caller owns the region).
    HRGN Take()
    {
        const HRGN hTaken = m_hPainted;
        m_hPainted = ::CreateRectRgn(0, 0, 0, 0);
        return hTaken;
    }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        PaintedRegionRecorder* pThis = s_pActive;
        if (message == WM_PAINT)
        {
            const HRGN hUpdate = ::CreateRectRgn(0, 0, 0, 0);
            if (::GetUpdateRgn(hWnd, hUpdate, FALSE) != ERROR)
                ::CombineRgn(pThis->m_hPainted, pThis->m_hPainted, hUpdate, RGN_OR);
            ::DeleteObject(hUpdate);
        }
        return ::CallWindowProc(pThis->m_pfnOld, hWnd, message, wParam, lParam);
    }
    static PaintedRegionRecorder* s_pActive;
    HWND m_hWnd;
    WNDPROC m_pfnOld = nullptr;
    HRGN m_hPainted = ::CreateRectRgn(0, 0, 0, 0);
};
PaintedRegionRecorder* PaintedRegionRecorder::s_pActive = nullptr;

// The grid repaints after each key only what the key changed (the frames
// that came, went or moved, the editor's line), and all of it: what it
// shows then, read back from the window with the editor's caret hidden, is
// what a forced repaint of the grid and the editor shows, after every key
// of a formula whose references come and go and after the commit that
// removes them; and what it painted while the editor stayed open lies
// within the cells a forced repaint shows changed by the key (their lines
// included) and the places the editor and the thread's popups covered
// before it.
TEST_F(FormulaFramesTest, EachKeyRepaintsWhatItChangedInTheGrid)
{
    struct Key
    {
        WORD vk;     // a key pressed, or 0
        char ch;     // else a character typed
        bool bEnter; // the key ends the edit
    };
    std::vector<Key> vecKeys;
    for (const char ch : std::string("=SUM(A1,B2:C3,D4)+A1"))
        vecKeys.push_back({0, ch, false});
    for (int i = 0; i < 6; ++i)
        vecKeys.push_back({VK_BACK, 0, false});
    for (const char ch : std::string("C1)*B5"))
        vecKeys.push_back({0, ch, false});
    vecKeys.push_back({VK_HOME, 0, false});
    vecKeys.push_back({VK_DELETE, 0, false});
    vecKeys.push_back({0, '=', false});
    vecKeys.push_back({VK_RETURN, 0, true});
    // Pixels that differ between the grid as the keys left it and as a
    // full repaint shows it, per key, with the editor's text then; places
    // painted that the key did not change.
    std::vector<std::string> vecStale, vecOverpainted;
    int nCompared = 0;
    std::unique_ptr<PaintedRegionRecorder> pRecorder;
    test_support::PixelCapture before; // the grid fully repainted before the key
    HRGN hCoveredBefore = ::CreateRectRgn(0, 0, 0, 0);
    // The grid fully repainted, read back with the editor's caret hidden.
    const auto fnRepaintAndCapture = [this](test_support::PixelCapture& capture) {
        const HWND hWndEditor = EditorHwnd();
        if (hWndEditor != nullptr)
            ::HideCaret(hWndEditor);
        m_pGrid->RedrawWindow(nullptr, nullptr,
                              RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
        const bool bCaptured = capture.CaptureWindow(m_pGrid->GetSafeHwnd());
        if (hWndEditor != nullptr)
            ::ShowCaret(hWndEditor);
        return bCaptured;
    };
    // The editor and the thread's visible popups, in the grid's client
    // coordinates: what a key may uncover.
    const auto fnRememberCovered = [this, &hCoveredBefore] {
        ::SetRectRgn(hCoveredBefore, 0, 0, 0, 0);
        const auto fnAdd = [this, &hCoveredBefore](HWND hWnd) {
            CRect rc;
            ::GetWindowRect(hWnd, &rc);
            m_pGrid->ScreenToClient(&rc);
            const HRGN hRect = ::CreateRectRgnIndirect(&rc);
            ::CombineRgn(hCoveredBefore, hCoveredBefore, hRect, RGN_OR);
            ::DeleteObject(hRect);
        };
        std::vector<HWND> vecWindows;
        if (EditorHwnd() != nullptr)
            vecWindows.push_back(EditorHwnd());
        ::EnumThreadWindows(::GetCurrentThreadId(), CollectVisiblePopup, LPARAM(&vecWindows));
        for (const HWND hWnd : vecWindows)
            fnAdd(hWnd);
    };
    const auto fnCompare = [&](const std::string& strAfter) {
        const HRGN hPainted = pRecorder->Take();
        test_support::PixelCapture shown, repainted;
        const HWND hWndEditor = EditorHwnd();
        if (hWndEditor != nullptr)
            ::HideCaret(hWndEditor);
        const bool bShown = shown.CaptureWindow(m_pGrid->GetSafeHwnd());
        if (hWndEditor != nullptr)
            ::ShowCaret(hWndEditor);
        const bool bRepainted = fnRepaintAndCapture(repainted);
        ::DeleteObject(pRecorder->Take());
        ++nCompared;
        const bool bSameSize = bShown && bRepainted && !before.Empty() && shown.Width() == repainted.Width() &&
                               shown.Height() == repainted.Height() && before.Width() == repainted.Width() &&
                               before.Height() == repainted.Height();
        // (The commit stores the cell and repaints the grid whole: only the
        // keys typed into the open editor are held to what they changed.)
        if (bSameSize && hWndEditor != nullptr)
        {
            // The data cells the key changed, with their lines, and what was
            // covered before it: the grid has no reason to paint elsewhere.
            const HRGN hAllowed = ::CreateRectRgn(0, 0, 0, 0);
            ::CombineRgn(hAllowed, hCoveredBefore, nullptr, RGN_COPY);
            for (int nRow = 0; nRow < 8; ++nRow)
                for (int nColumn = 0; nColumn < 8; ++nColumn)
                {
                    CRect rcCell;
                    if (!m_pGrid->GetCellRect(nColumn, nRow, 0, 0, &rcCell, nullptr))
                        continue;
                    rcCell.InflateRect(1, 1);
                    bool bChanged = false;
                    for (int y = std::max(0L, rcCell.top);
                         !bChanged && y < std::min(LONG(repainted.Height()), rcCell.bottom); ++y)
                        for (int x = std::max(0L, rcCell.left);
                             !bChanged && x < std::min(LONG(repainted.Width()), rcCell.right); ++x)
                            bChanged = before.GetPixel(x, y) != repainted.GetPixel(x, y);
                    if (!bChanged)
                        continue;
                    const HRGN hCell = ::CreateRectRgnIndirect(&rcCell);
                    ::CombineRgn(hAllowed, hAllowed, hCell, RGN_OR);
                    ::DeleteObject(hCell);
                }
            if (::CombineRgn(hPainted, hPainted, hAllowed, RGN_DIFF) != NULLREGION)
            {
                CRect rcBox;
                ::GetRgnBox(hPainted, &rcBox);
                vecOverpainted.push_back(strAfter + ": (" + std::to_string(rcBox.left) + ", " +
                                         std::to_string(rcBox.top) + ", " + std::to_string(rcBox.right) + ", " +
                                         std::to_string(rcBox.bottom) + ")");
            }
            ::DeleteObject(hAllowed);
        }
        ::DeleteObject(hPainted);
        before = repainted;
        if (!bSameSize)
        {
            vecStale.push_back(strAfter + ": not read back");
            return;
        }
        int nDiffering = 0;
        CPoint ptFirst(-1, -1);
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                if (shown.GetPixel(x, y) != repainted.GetPixel(x, y))
                {
                    if (nDiffering++ == 0)
                        ptFirst = CPoint(x, y);
                }
        if (nDiffering > 0)
        {
            shown.SaveForDebug("stale_shown");
            repainted.SaveForDebug("stale_repainted");
            vecStale.push_back(strAfter + ": " + std::to_string(nDiffering) + " pixels, the first at (" +
                               std::to_string(ptFirst.x) + ", " + std::to_string(ptFirst.y) + ")");
        }
    };
    test_support::MoveToClient(*m_pParent, CPoint(3, 3));
    m_pGrid->SetFocus();
    m_pGrid->SetFocusCell(CPoint(4, 7));
    test_support::PumpPending();
    test_support::StepScript script;
    script.Add([this] { m_pGrid->EditCell(4, 7, 0, 0, true, nullptr); });
    script.AddUntil([this] { return EditorHwnd() != nullptr && ::GetFocus() == EditorHwnd(); });
    script.Add([&] {
        fnRepaintAndCapture(before);
        pRecorder = std::make_unique<PaintedRegionRecorder>(m_pGrid->GetSafeHwnd());
    });
    for (const Key& key : vecKeys)
    {
        script.Add([key, &fnRememberCovered] {
            fnRememberCovered();
            if (key.vk != 0)
                test_support::KeyPress(key.vk);
            else
                formula_test::TypeCharacter(key.ch);
        });
        // The key handled: the editor's text changed, the caret moved or
        // the edit ended (the next tick comes once the queue is empty).
        std::string strWhat = key.vk == VK_BACK     ? "Backspace"
                              : key.vk == VK_HOME   ? "Home"
                              : key.vk == VK_DELETE ? "Delete"
                              : key.vk == VK_RETURN ? "Enter"
                                                    : std::string(1, key.ch);
        if (key.bEnter)
            script.AddUntil([this] { return EditorHwnd() == nullptr; });
        else
            script.AddUntil([this] { return EditorHwnd() != nullptr; });
        script.Add([&fnCompare, this, strWhat] {
            fnCompare("after " + strWhat + (EditorHwnd() != nullptr ? " (\"" + EditorText() + "\")" : ""));
        });
    }
    script.Run([this] {
        if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
            ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
    });
    ASSERT_FALSE(script.TimedOut());
    test_support::PumpPending();
    EXPECT_EQ(int(vecKeys.size()), nCompared);
    // The commit stored the formula typed (the edits in it included).
    CString strFormula;
    if (CExtGridCell* pCell = m_pGrid->GetCell(4, 7))
        pCell->GetTextForEditing(strFormula);
    EXPECT_STREQ("=SUM(A1,B2:C3,C1)*B5", LPCTSTR(strFormula));
    pRecorder.reset();
    ::DeleteObject(hCoveredBefore);
    for (const std::string& str : vecStale)
        ADD_FAILURE() << "the grid shows what a full repaint does not " << str;
    for (const std::string& str : vecOverpainted)
        ADD_FAILURE() << "the grid painted what the key did not change " << str;
}

} // namespace
