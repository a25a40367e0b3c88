// The spreadsheet window on a real window: setting the sheet up, formulas
// typed through the grid's editing loop (keys posted to the grid and its
// editor), the values typed in place, the formula operations, insertion and
// removal of columns and rows with the references moved, the clipboard
// commands and the range walkers, the header labels and the focused cell's
// look inside a selection.
#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_printer.h"
#include "tests/support/test_window.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_data_provider.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/grid_hit_test_info.h"
#include "toolkit/grid/join_manager.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolkit_services.h"

#include <string>
#include <vector>

namespace {

// The application object the windows ask for (profile
// HKCU\\Software\\LeilaoTests\\toolkit_formula_tests), and the toolkit's
// services installed before the first test as the client installs them.
class CFormulaTestApp : public CWinApp
{
public:
    CFormulaTestApp() : CWinApp("toolkit_formula_tests") { SetRegistryKey("LeilaoTests"); }
};

CFormulaTestApp theFormulaTestApp;

class CFormulaServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallToolkitServices(); }
};

const ::testing::Environment* const g_pFormulaEnvironment =
    ::testing::AddGlobalTestEnvironment(new CFormulaServicesEnvironment);

// The window, recording which cells RemoveCellIfEmpty removed (painting
// makes a removed data cell again at once).
class CFormulaTestGrid : public CExtFormulaGridWnd
{
public:
    bool RemoveCellIfEmpty(CExtGridCell* pCell, LONG nColumn, LONG nRow) override
    {
        const bool bRemoved = CExtFormulaGridWnd::RemoveCellIfEmpty(pCell, nColumn, nRow);
        if (bRemoved)
            m_vecRemoved.push_back(CPoint(nColumn, nRow));
        return bRemoved;
    }
    std::vector<CPoint> m_vecRemoved;
};

class FormulaGridTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        test_support::MouseMoveTo({0, 0});
        m_pParent = new test_support::TestWindow(700, 420);
        m_pGrid = new CFormulaTestGrid;
        ASSERT_TRUE(
            m_pGrid->Create(CWnd::FromHandle(*m_pParent), CRect(10, 10, 690, 410), 1, 0, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(m_pGrid->InitSpreadsheet(8, 8));
        m_pParent->ShowAndPaint();
        m_pGrid->SetFocus();
        test_support::PumpPending();
    }
    void TearDown() override
    {
        if (m_pGrid != nullptr)
        {
            m_pGrid->DestroyWindow();
            delete m_pGrid;
        }
        delete m_pParent;
        test_support::PumpPending();
    }
    CExtFormulaGridCell* Formula(int nColumn, int nRow)
    {
        return DYNAMIC_DOWNCAST(CExtFormulaGridCell, m_pGrid->GetCell(nColumn, nRow, 0, 0, nullptr, false, false));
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
        CExtFormulaGridCell* pCell = Formula(nColumn, nRow);
        return pCell != nullptr ? std::string(LPCTSTR(pCell->GetFormulaText())) : "(none)";
    }
    VARTYPE ValueType(int nColumn, int nRow)
    {
        VARIANT var;
        ::VariantInit(&var);
        Formula(nColumn, nRow)->GetVariant(var);
        const VARTYPE vt = var.vt;
        ::VariantClear(&var);
        return vt;
    }
    // Types the text into the cell as the keyboard does (a key and its
    // characters posted to the grid, which opens the editor with them), then
    // Enter; an empty text clears the editor opened on the cell instead.
    void TypeIntoCell(int nColumn, int nRow, const std::string& strText)
    {
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(nColumn, nRow));
        test_support::PumpPending();
        test_support::StepScript script;
        script.Add([this, strText] {
            if (strText.empty())
            {
                m_pGrid->EditCell(m_pGrid->GetFocusCell().x, m_pGrid->GetFocusCell().y, 0, 0, true, nullptr);
                return;
            }
            // A key without a character of its own: the characters follow.
            ::PostMessage(m_pGrid->m_hWnd, WM_KEYDOWN, VK_F13, 0x00640001);
            for (const char ch : strText)
                ::PostMessage(m_pGrid->m_hWnd, WM_CHAR, WPARAM(BYTE(ch)), 0x000D0001);
        });
        script.Add([this, strText] {
            if (!strText.empty())
                return;
            HWND hWndEditor = m_pGrid->GetActiveEditorHwnd();
            ::SendMessage(hWndEditor, EM_SETSEL, 0, -1);
            ::SendMessage(hWndEditor, WM_CLEAR, 0, 0);
        });
        script.Add([] { test_support::KeyPress(VK_RETURN); });
        script.Run(
            [this] {
                if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
                    ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
            },
            30);
    }

    test_support::TestWindow* m_pParent = nullptr;
    CFormulaTestGrid* m_pGrid = nullptr;
};

TEST_F(FormulaGridTest, InitSpreadsheetChecksTheSizeAndSetsTheSheetUp)
{
    const struct
    {
        int nColumns, nRows;
        bool bResult;
        int nInnerRows;
    } arrCases[] = {{0, 3, false, 8}, {3, -1, false, 8}, {3, 0, true, 0}, {4, 5, true, 5}};
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(testing::Message() << c.nColumns << " x " << c.nRows);
        EXPECT_EQ(c.bResult, m_pGrid->InitSpreadsheet(c.nColumns, c.nRows));
        EXPECT_EQ(c.nInnerRows, m_pGrid->GetInnerRowCount());
        EXPECT_EQ(1, m_pGrid->GetTopOuterRowCount());
        EXPECT_EQ(1, m_pGrid->GetLeftOuterColumnCount());
        EXPECT_EQ(0, m_pGrid->GetBottomOuterRowCount());
        EXPECT_EQ(0, m_pGrid->GetRightOuterColumnCount());
    }
    EXPECT_EQ(0x1F17980Au, m_pGrid->GetItemWndStyle());
    EXPECT_EQ(0xAEF00A83u, m_pGrid->GetItemWndStyleEx());
    EXPECT_EQ(0x10000010u, m_pGrid->GetBehaviourWord() & 0x10100010u);
    EXPECT_EQ(0x00FD403Au, m_pGrid->GetSecondStyle());
    EXPECT_EQ(0x7FFF9FFFu, m_pGrid->GetEnabledCommands());
    EXPECT_EQ(g_PaintManager.GetPM()->UiScale(80, 0), m_pGrid->GetOuterColumnWidth(true, 0));
    CExtGridCell* pCorner = m_pGrid->GetCell(0, 0, -1, -1, nullptr, false, false);
    ASSERT_NE(nullptr, pCorner);
    EXPECT_TRUE(pCorner->IsKindOf(RUNTIME_CLASS(CExtGridCellHeader)));
    // A window without a handle refuses.
    CExtFormulaGridWnd wndNone;
    EXPECT_FALSE(wndNone.InitSpreadsheet(2, 2));
}

TEST_F(FormulaGridTest, TypedFormulasAreCompletedComputedAndShown)
{
    SetNumber(0, 0, 1);
    SetNumber(0, 1, 2);
    SetNumber(0, 2, 3);
    const struct
    {
        const char* pszTyped;
        const char* pszFormula;
        int nError;
        const char* pszShown;
    } arrCases[] = {
        {"=1/0", "=1/0", 3, "Error: 3 - Division by zero."},
        {"=SUM(A1:A3", "=SUM(A1:A3)", 0, "6"},
        {"=A1:B2", "=A1:B2", 12, nullptr},
        {"=1+", "=1+", 1, nullptr},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszTyped);
        TypeIntoCell(2, 3, c.pszTyped);
        ASSERT_NE(nullptr, Formula(2, 3));
        EXPECT_EQ(c.pszFormula, FormulaText(2, 3));
        EXPECT_EQ(c.nError, Formula(2, 3)->GetErrorCode());
        if (c.pszShown != nullptr)
        {
            EXPECT_EQ(c.pszShown, Text(2, 3));
        }
    }
    // A formula reading A1, then a plain text over it: A1's changes leave
    // the cell alone.
    TypeIntoCell(1, 0, "=A1*2");
    EXPECT_EQ("2", Text(1, 0));
    SetNumber(0, 0, 5);
    m_pGrid->RecalcDependents(0, 0, false);
    EXPECT_EQ("10", Text(1, 0));
    TypeIntoCell(1, 0, "abc");
    EXPECT_EQ("", FormulaText(1, 0));
    SetNumber(0, 0, 7);
    m_pGrid->RecalcDependents(0, 0, false);
    EXPECT_EQ("abc", Text(1, 0));
}

TEST_F(FormulaGridTest, ValuesTypedInPlaceTakeTheirType)
{
    char szDate[80] = {};
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, szDate, sizeof(szDate));
    // 15 March 2021 in the short date's pattern.
    std::string strDate;
    for (const char* p = szDate; *p != '\0';)
    {
        const char ch = *p;
        size_t n = 0;
        while (p[n] == ch)
            ++n;
        if (ch == 'd' || ch == 'D')
            strDate += "15";
        else if (ch == 'M')
            strDate += "03";
        else if (ch == 'y')
            strDate += n <= 2 ? "21" : "2021";
        else
            strDate.append(n, ch);
        p += n;
    }
    const struct
    {
        std::string strTyped;
        VARTYPE vt;
    } arrCases[] = {{"12", VT_R8}, {"TRUE", VT_BOOL}, {strDate, VT_DATE}, {"abc", VT_BSTR}};
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.strTyped);
        TypeIntoCell(2, 2, c.strTyped);
        ASSERT_NE(nullptr, Formula(2, 2));
        EXPECT_EQ(c.vt, ValueType(2, 2));
    }
    // An edit that leaves a formula cell empty removes it.
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(3, 3, "=1+1"));
    m_pGrid->m_vecRemoved.clear();
    TypeIntoCell(3, 3, "");
    EXPECT_EQ(std::vector<CPoint>{CPoint(3, 3)}, m_pGrid->m_vecRemoved);
    EXPECT_EQ("(none)", FormulaText(3, 3)) << "no cell is stored there (a look-up makes none)";
}

TEST_F(FormulaGridTest, SetCellFormulaTextRegistersEvenTheSameText)
{
    SetNumber(0, 0, 1);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1+1"));
    EXPECT_EQ("2", Text(1, 0));
    // Unregistered behind the window's back, then the same text again:
    // computed and registered, so A1's changes reach it.
    m_pGrid->GetDataManager()->RemoveFormulaCell(1, 0);
    SetNumber(0, 0, 5);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1+1"));
    EXPECT_EQ("6", Text(1, 0));
    SetNumber(0, 0, 9);
    m_pGrid->RecalcDependents(0, 0, false);
    EXPECT_EQ("10", Text(1, 0));
    // An empty text unregisters.
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, ""));
    EXPECT_EQ("", Text(1, 0));
    SetNumber(0, 0, 3);
    m_pGrid->RecalcDependents(0, 0, false);
    EXPECT_EQ("", Text(1, 0));
    // A cell of another class is replaced only when asked.
    m_pGrid->AssignCells(2, 0, nullptr, 1, 1, 0, 0, false);
    m_pGrid->GetCell(2, 0, 0, 0, RUNTIME_CLASS(CExtGridCellString))->SetText("text");
    EXPECT_FALSE(m_pGrid->SetCellFormulaText(2, 0, "=1", false));
    EXPECT_EQ("text", Text(2, 0));
    EXPECT_TRUE(m_pGrid->SetCellFormulaText(2, 0, "=1", true));
    EXPECT_EQ("1", Text(2, 0));
}

TEST_F(FormulaGridTest, InsertingAndRemovingMovesEveryReference)
{
    // A3 reads B2 (7), left of and below the changes or across them.
    const struct
    {
        const char* pszName;
        bool bColumns, bInsert;
        int nFirst, nCount;
        CPoint ptReader;
        const char* pszFormula;
        const char* pszShown;
    } arrCases[] = {
        {"two columns inserted at 1", true, true, 1, 2, CPoint(0, 2), "=D2", "7"},
        {"two columns inserted at 2", true, true, 2, 2, CPoint(0, 2), "=B2", "7"},
        {"two rows inserted at 1", false, true, 1, 2, CPoint(0, 4), "=B4", "7"},
        {"column 0 removed", true, false, 0, 1, CPoint(-1, 0), nullptr, nullptr},
        {"column 1 removed", true, false, 1, 1, CPoint(0, 2), "=#REF!", nullptr},
        {"row 1 removed", false, false, 1, 1, CPoint(0, 1), "=#REF!", nullptr},
        {"row 0 removed", false, false, 0, 1, CPoint(0, 1), "=B1", "7"},
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(m_pGrid->InitSpreadsheet(8, 8));
        SetNumber(1, 1, 7);
        ASSERT_TRUE(m_pGrid->SetCellFormulaText(0, 2, "=B2"));
        if (c.bInsert)
            EXPECT_TRUE(c.bColumns ? m_pGrid->InsertColumns(c.nFirst, c.nCount)
                                   : m_pGrid->InsertRows(c.nFirst, c.nCount));
        else
            EXPECT_EQ(c.nCount, c.bColumns ? m_pGrid->RemoveColumns(c.nFirst, c.nCount)
                                           : m_pGrid->RemoveRows(c.nFirst, c.nCount));
        if (c.ptReader.x < 0)
            continue; // the reading cell went with its column
        EXPECT_EQ(c.pszFormula, FormulaText(c.ptReader.x, c.ptReader.y));
        if (c.pszShown != nullptr)
        {
            EXPECT_EQ(c.pszShown, Text(c.ptReader.x, c.ptReader.y));
        }
    }
    // An insertion next to no formula reports the grid's success.
    ASSERT_TRUE(m_pGrid->InitSpreadsheet(4, 4));
    EXPECT_TRUE(m_pGrid->InsertColumns(1, 1));
    EXPECT_TRUE(m_pGrid->InsertRows(3, 2));
}

TEST_F(FormulaGridTest, ClipboardCommandsRecalculateAndPasteMovesReferences)
{
    SetNumber(0, 0, 1);
    SetNumber(0, 1, 4);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1"));
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, 0, "=B1+1"));
    // Copy B1, paste on B2: =A2.
    m_pGrid->SetFocusCell(CPoint(1, 0));
    m_pGrid->SelectRange(CRect(1, 0, 1, 0), true, false, false);
    ASSERT_TRUE(m_pGrid->ExecuteAccelCommand(GBC_COPY, nullptr, true));
    m_pGrid->SetFocusCell(CPoint(1, 1));
    m_pGrid->SelectRange(CRect(1, 1, 1, 1), true, false, false);
    ASSERT_TRUE(m_pGrid->ExecuteAccelCommand(GBC_PASTE, nullptr, true));
    EXPECT_EQ("=A2", FormulaText(1, 1));
    EXPECT_EQ("4", Text(1, 1));
    // Clearing B1 recalculates C1.
    m_pGrid->SetFocusCell(CPoint(1, 0));
    m_pGrid->SelectRange(CRect(1, 0, 1, 0), true, false, false);
    ASSERT_TRUE(m_pGrid->ExecuteAccelCommand(GBC_CLEAR, nullptr, true));
    EXPECT_EQ("1", Text(2, 0));
    // Cutting A2 recalculates B2, which then reads a blank, as a formula
    // reading a cell never used does: 0.
    m_pGrid->SetFocusCell(CPoint(0, 1));
    m_pGrid->SelectRange(CRect(0, 1, 0, 1), true, false, false);
    ASSERT_TRUE(m_pGrid->ExecuteAccelCommand(GBC_CUT, nullptr, true));
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(3, 3, "=A4"));
    EXPECT_EQ(Text(3, 3), Text(1, 1));
    EXPECT_EQ("0", Text(1, 1));
}

TEST_F(FormulaGridTest, EraseCountsAndTheDuplicateKeepsTheTargetJoin)
{
    SetNumber(0, 0, 1);
    SetNumber(0, 1, 2);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1"));
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 1, "=A2"));
    CExtGridRangeSet ranges;
    ranges.AddRange(CRect(0, 0, 1, 1));
    // The formulas only, then every cell: the four cells visited.
    EXPECT_EQ(2, m_pGrid->EraseRange(&ranges, false, true, false));
    EXPECT_EQ("", FormulaText(1, 0));
    EXPECT_EQ(4, m_pGrid->EraseRange(&ranges, true, true, false));
    EXPECT_TRUE(Text(0, 0).empty());
    // A set without cells walks nothing.
    // (The rows below the window were never painted: they hold no cells.)
    ASSERT_TRUE(m_pGrid->InitSpreadsheet(8, 200));
    CExtGridRangeSet rangesEmpty;
    rangesEmpty.AddRange(CRect(5, 150, 6, 160));
    EXPECT_EQ(0, m_pGrid->EraseRange(&rangesEmpty, true, true, false));
    // Duplicating onto a joined cell keeps its span.
    SetNumber(4, 0, 9);
    ASSERT_TRUE(m_pGrid->JoinCells(2, 1, 6, 0));
    // The sheet's joins are the provider's (one outer column, one outer row).
    auto joinAt = [this](int nColumn, int nRow) {
        CSize size(0, 0);
        m_pGrid->GetDataProvider().GetJoinManager()->GetJoin(size, ULONG(nColumn + 1), ULONG(nRow + 1));
        return size;
    };
    ASSERT_EQ(CSize(2, 1), joinAt(6, 0));
    CExtGridRangeSet rangesSource;
    rangesSource.AddRange(CRect(4, 0, 4, 0));
    CExtFormulaGridWnd::for_each_dup_rect_area_t walker(*m_pGrid, rangesSource, 2, 0, 0);
    ASSERT_TRUE(walker.Walk());
    EXPECT_EQ("9", Text(6, 0));
    EXPECT_EQ(CSize(2, 1), joinAt(6, 0));
}

TEST_F(FormulaGridTest, HeaderLabelsAndTheFocusedCellInASelection)
{
    ASSERT_TRUE(m_pGrid->InitSpreadsheet(30, 4));
    CExtGridCell* pHeader = m_pGrid->GetCell(27, 0, 0, -1);
    ASSERT_NE(nullptr, pHeader);
    pHeader->SetText("x");
    m_pGrid->EnsureColumnVisible(27);
    m_pGrid->UpdateWindow();
    test_support::PumpPending();
    CString strText;
    pHeader->GetText(strText);
    EXPECT_STREQ("BB", strText);

    // The focused cell inside a selection: its own background while 0x004
    // is set, the selection's once cleared.
    ASSERT_TRUE(m_pGrid->InitSpreadsheet(4, 4));
    m_pGrid->SetFocusCell(CPoint(1, 1));
    m_pGrid->SelectRange(CRect(0, 0, 2, 2), true, false, false);
    RECT rcFocus = {}, rcOther = {};
    auto paintedAt = [&](int nColumn, int nRow) {
        RECT rcCell = {}, rcItem = {}, arrParts[10] = {};
        m_pGrid->CalcCellPartRects(nColumn, nRow, 0, 0, rcCell, rcItem, arrParts);
        return CRect(rcCell);
    };
    rcFocus = paintedAt(1, 1);
    rcOther = paintedAt(2, 2);
    auto capture = [&](const RECT& rc) {
        m_pGrid->Invalidate();
        m_pGrid->UpdateWindow();
        test_support::PumpPending();
        test_support::PixelCapture pixels;
        EXPECT_TRUE(pixels.CaptureWindow(m_pGrid->m_hWnd));
        // A point away from the text and the grid lines.
        return pixels.GetPixel(rc.right - 4, rc.top + 3);
    };
    const COLORREF clrSelected = capture(rcOther);
    EXPECT_NE(clrSelected, capture(rcFocus));
    m_pGrid->ModifyFormulaStyle(0, CExtFormulaGridWnd::FGS_HIDE_FOCUS_SELECTION);
    EXPECT_EQ(clrSelected, capture(rcFocus));
}

// An alphabet that puts the letters on the rows, and a window whose sheet
// uses it.
class CTransposedFormulaAlphabet : public CExtFormulaAlphabet
{
public:
    bool IsTransposed() const override { return true; }
};

class CTransposedFormulaProvider : public CExtFDP<CExtGDPJ<CExtGridDataProviderSparse>, CExtFormulaDataManager>
{
public:
    CTransposedFormulaProvider() : CExtFDP(RUNTIME_CLASS(CExtGridCellHeader), RUNTIME_CLASS(CExtFormulaGridCell))
    {
        m_pAlphabet = new CTransposedFormulaAlphabet;
    }
};

class CTransposedFormulaGrid : public CExtFormulaGridWnd
{
public:
    CExtFormulaDataManager* GetDataManager() override
    {
        if (m_pDataManager == nullptr)
            m_pDataManager = new CTransposedFormulaProvider;
        return m_pDataManager;
    }
};

TEST_F(FormulaGridTest, TransposedAlphabetLabelsTheRows)
{
    CTransposedFormulaGrid wndGrid;
    ASSERT_TRUE(wndGrid.Create(CWnd::FromHandle(*m_pParent), CRect(10, 10, 400, 300), 2, 0, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(wndGrid.InitSpreadsheet(4, 4));
    CExtGridCell* pRowLabel = wndGrid.GetCell(0, 2, -1, 0);
    CExtGridCell* pColumnLabel = wndGrid.GetCell(1, 0, 0, -1);
    ASSERT_NE(nullptr, pRowLabel);
    ASSERT_NE(nullptr, pColumnLabel);
    pRowLabel->SetText("x");
    pColumnLabel->SetText("kept");
    wndGrid.BringWindowToTop();
    wndGrid.Invalidate();
    wndGrid.UpdateWindow();
    CString strRow, strColumn;
    pRowLabel->GetText(strRow);
    pColumnLabel->GetText(strColumn);
    EXPECT_STREQ("C", strRow);
    EXPECT_STREQ("kept", strColumn);
    wndGrid.DestroyWindow();
}

TEST_F(FormulaGridTest, FormulaCellCursorAndThemedScrollBars)
{
    // Over a data cell the window's formula-cell cursor, elsewhere the
    // variant cell's choice.
    m_pGrid->m_hCursorFormulaCell = ::LoadCursor(nullptr, IDC_HAND);
    CExtFormulaGridCell* pCell =
        DYNAMIC_DOWNCAST(CExtFormulaGridCell, m_pGrid->GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtFormulaGridCell)));
    ASSERT_NE(nullptr, pCell);
    CExtGridHitTestInfo hit;
    hit.m_dwAreaFlags = CExtGridHitTestInfo::HT_INNER;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_TRUE(pCell->OnSetCursor(m_pGrid, hit));
    EXPECT_EQ(m_pGrid->m_hCursorFormulaCell, ::GetCursor());
    hit.m_dwAreaFlags = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_TOP;
    EXPECT_FALSE(pCell->OnSetCursor(m_pGrid, hit));
    m_pGrid->m_hCursorFormulaCell = nullptr;
    hit.m_dwAreaFlags = CExtGridHitTestInfo::HT_INNER;
    EXPECT_FALSE(pCell->OnSetCursor(m_pGrid, hit));

    // The themed bars: none until made, then the pair with their ids and
    // styles.
    EXPECT_EQ(nullptr, m_pGrid->GetScrollBarCtrl(SB_HORZ));
    ASSERT_TRUE(m_pGrid->CreateNsbScrollBars());
    EXPECT_TRUE(m_pGrid->CreateNsbScrollBars());
    const struct
    {
        int nBar;
        UINT nId;
        DWORD dwStyle;
        int nKind;
    } arrBars[] = {{SB_HORZ, 2, 0x56000004, 1}, {SB_VERT, 1, 0x56000005, 3}};
    for (const auto& b : arrBars)
    {
        SCOPED_TRACE(b.nBar);
        CExtScrollBar* pBar = DYNAMIC_DOWNCAST(CExtScrollBar, m_pGrid->GetScrollBarCtrl(b.nBar));
        ASSERT_NE(nullptr, pBar);
        EXPECT_EQ(b.nId, UINT(pBar->GetDlgCtrlID()));
        EXPECT_EQ(b.dwStyle, pBar->GetStyle() & 0xFFFF000Fu);
        EXPECT_EQ(b.nKind, pBar->m_nBarType);
        EXPECT_EQ(m_pGrid->m_hWnd, ::GetParent(pBar->m_hWnd));
    }
    EXPECT_EQ(nullptr, m_pGrid->GetScrollBarCtrl(SB_CTL));
}

// The end of a drag this grid started: every formula again, unless
// nothing was dropped.
TEST_F(FormulaGridTest, AFinishedDragRecalculatesUnlessNothingWasDropped)
{
    SetNumber(0, 0, 1);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1*3"));
    SetNumber(0, 0, 2);
    m_pGrid->OnDragDropFinished(true);
    EXPECT_EQ("3", Text(1, 0));
    m_pGrid->OnDragDropFinished(false);
    EXPECT_EQ("6", Text(1, 0));
}

// A command UI that keeps what the update set.
class CFormulaRecordingCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { m_nChecked = nCheck; }
    int m_nEnabled = -1;
    int m_nChecked = -1;
};

// The print commands of the printing layer, before any preview: enabled on
// a sheet with cells, disabled on one without rows.
TEST_F(FormulaGridTest, PrintCommandsFollowTheSheet)
{
    ASSERT_TRUE(test_support::InstallTestPrinter());
    for (const int nRows : {8, 0})
    {
        SCOPED_TRACE(nRows);
        ASSERT_TRUE(m_pGrid->InitSpreadsheet(4, nRows));
        for (const UINT nId : {UINT(ID_FILE_PRINT_SETUP), UINT(ID_FILE_PRINT), UINT(ID_FILE_PRINT_DIRECT)})
        {
            SCOPED_TRACE(nId);
            CFormulaRecordingCmdUI ui;
            ui.m_nID = nId;
            EXPECT_TRUE(m_pGrid->OnCmdMsg(nId, int(CN_UPDATE_COMMAND_UI), &ui, nullptr));
            EXPECT_EQ(nRows > 0 ? 1 : 0, ui.m_nEnabled);
        }
    }
}

} // namespace
