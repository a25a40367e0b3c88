// The spreadsheet window as a user drives it: formula texts of any length
// (typed, set, edited, moved and loaded from a stored cell), values typed in
// place read by formulas at once, fills and partial recalculations against a
// full recalculation of the same sheet, failed formulas and cleared cells as
// their readers read them, edits on a sheet of a million rows, and cycles
// whatever path recalculated them.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/formula/user_input.h"
#include "toolkit/grid/grid_ids.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/range_set.h"
#include "toolkit/frame/message_box_services.h"

#include <cstring>
#include <functional>
#include <random>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class SheetInUseTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        test_support::MouseMoveTo({0, 0});
        m_pParent = new test_support::TestWindow(700, 420);
        CreateGrid();
    }
    // A new window with a new sheet.
    void CreateGrid()
    {
        if (m_pGrid != nullptr)
        {
            m_pGrid->DestroyWindow();
            delete m_pGrid;
        }
        m_pGrid = new CExtFormulaGridWnd;
        ASSERT_TRUE(
            m_pGrid->Create(CWnd::FromHandle(*m_pParent), CRect(10, 10, 690, 410), 1, 0, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(m_pGrid->InitSpreadsheet(8, 10));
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
    CExtFormulaGridCell* MakeCell(int nColumn, int nRow)
    {
        return DYNAMIC_DOWNCAST(CExtFormulaGridCell,
                                m_pGrid->GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CExtFormulaGridCell)));
    }
    // A plain number set through the cell, as a program does: nothing is
    // recalculated.
    void SetNumber(int nColumn, int nRow, double dValue)
    {
        CExtFormulaGridCell* pCell = MakeCell(nColumn, nRow);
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
    // Every shown text of the first columns and rows, one line a row.
    std::string Sheet(int nColumns = 4, int nRows = 6)
    {
        std::string strSheet;
        for (int nRow = 0; nRow < nRows; ++nRow)
        {
            for (int nColumn = 0; nColumn < nColumns; ++nColumn)
                strSheet += (nColumn > 0 ? " | " : "") + Text(nColumn, nRow);
            strSheet += "\n";
        }
        return strSheet;
    }
    // Runs the steps one timer tick apart inside the grid's loops, then
    // cancels whatever editor is left.
    void RunSteps(const std::vector<std::function<void()>>& vecSteps)
    {
        test_support::StepScript script;
        for (const auto& fn : vecSteps)
            script.Add(fn);
        script.Run(
            [this] {
                if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
                    ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
            },
            30);
    }
    // Types the text into the cell as the keyboard does, then Enter.
    void TypeIntoCell(int nColumn, int nRow, const std::string& strText)
    {
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(nColumn, nRow));
        test_support::PumpPending();
        RunSteps({[this, strText] {
                      ::PostMessage(m_pGrid->m_hWnd, WM_KEYDOWN, VK_F13, 0x00640001);
                      for (const char ch : strText)
                          ::PostMessage(m_pGrid->m_hWnd, WM_CHAR, WPARAM(BYTE(ch)), 0x000D0001);
                  },
                  [] { test_support::KeyPress(VK_RETURN); }});
    }

    // Opens the cell's editor, puts the text into it whole (as a paste
    // does), then Enter.
    void PutIntoCellEditor(int nColumn, int nRow, const std::string& strText)
    {
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(nColumn, nRow));
        test_support::PumpPending();
        RunSteps(
            {[this] { m_pGrid->EditCell(m_pGrid->GetFocusCell().x, m_pGrid->GetFocusCell().y, 0, 0, true, nullptr); },
             [this, strText] { ::SendMessage(m_pGrid->GetActiveEditorHwnd(), WM_SETTEXT, 0, LPARAM(strText.c_str())); },
             [] { test_support::KeyPress(VK_RETURN); }});
    }

    // Real input to the cell, focused and selected alone in the focused
    // sheet, handled (an editor it opens runs its loop inside).
    void InputToCell(int nColumn, int nRow, const std::function<void()>& fnInput)
    {
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(nColumn, nRow));
        m_pGrid->SelectRange(CRect(nColumn, nRow, nColumn, nRow), true, false, false);
        test_support::PumpPending();
        fnInput();
        test_support::Settle();
    }

    test_support::TestWindow* m_pParent = nullptr;
    CExtFormulaGridWnd* m_pGrid = nullptr;
};

// ---- formula texts of any length --------------------------------------------------------

// A formula of the shape with nTerms terms.
std::string LongFormula(const std::string& strShape, int nTerms)
{
    std::string strFormula = "=";
    if (strShape == "chain")
    {
        strFormula += "B1";
        for (int i = 1; i < nTerms; ++i)
            strFormula += "+B1";
    }
    else if (strShape == "numbers")
    {
        strFormula += "1";
        for (int i = 1; i < nTerms; ++i)
            strFormula += "+1";
    }
    else if (strShape == "percent")
        strFormula += "1" + std::string(size_t(nTerms), '%');
    else if (strShape == "concatenation")
    {
        strFormula += "\"a\"";
        for (int i = 1; i < nTerms; ++i)
            strFormula += "&\"a\"";
    }
    else if (strShape == "parentheses")
    {
        // As deep as the parse stack allows around a chain.
        strFormula += std::string(490, '(') + "B1";
        for (int i = 1; i < nTerms; ++i)
            strFormula += "+B1";
        strFormula += std::string(490, ')');
    }
    return strFormula;
}

const char* const g_longShapes[] = {"chain", "numbers", "percent", "concatenation", "parentheses"};

std::string SyntaxErrorText()
{
    return "Error: 1 - " + std::string(LPCTSTR(FormulaErrorMessage(FORMULA_ERROR_SYNTAX)));
}

std::string TooDeepText()
{
    return "Error: 14 - " + std::string(LPCTSTR(FormulaErrorMessage(FORMULA_ERROR_TOO_DEEP)));
}

// Trees taller than the parser takes are refused like a stack too deep:
// set, moved, edited and loaded from a stored cell, each formula says it is
// too long or too deeply nested (it is well formed) and the process lives.
// The tallest accepted trees are computed, moved, printed, coloured and
// destroyed.
TEST_F(SheetInUseTest, FormulasOfAnyLengthNeverEndTheProcess)
{
    SetNumber(1, 0, 1.0);                                        // B1
    const int nTallest = CExtFormulaParser::MAX_TREE_HEIGHT + 1; // terms of a chain at the bound
    for (const char* pszShape : g_longShapes)
        for (int nTerms : {10000, 100000})
        {
            SCOPED_TRACE(testing::Message() << pszShape << " of " << nTerms);
            const std::string strFormula = LongFormula(pszShape, nTerms);
            EXPECT_FALSE(m_pGrid->SetCellFormulaText(0, 2, strFormula.c_str(), true, true, false));
            EXPECT_EQ(TooDeepText(), Text(0, 2));
            EXPECT_FALSE(m_pGrid->ShiftCellFormula(0, 2, 1, 1, nullptr, true, false));
            EXPECT_EQ(strFormula, std::string(LPCTSTR(Formula(0, 2)->GetFormulaText())));
            // Stored and loaded into another cell of the sheet, then the
            // whole sheet recalculated.
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                Formula(0, 2)->Serialize(ar);
                ar.Close();
            }
            file.SeekToBegin();
            {
                CArchive ar(&file, CArchive::load);
                MakeCell(0, 3)->Serialize(ar);
            }
            EXPECT_EQ(strFormula, std::string(LPCTSTR(Formula(0, 3)->GetFormulaText())));
            m_pGrid->RecalcRange(nullptr, false);
            EXPECT_EQ(TooDeepText(), Text(0, 3));
        }

    // The tallest trees accepted: every walk goes through them.
    const struct
    {
        const char* pszShape;
        int nTerms;
        const char* pszValue;
    } tallest[] = {
        {"chain", nTallest, "1001"},
        {"percent", CExtFormulaParser::MAX_TREE_HEIGHT, "0"},
        {"concatenation", nTallest, nullptr},
        {"parentheses", nTallest, "1001"},
    };
    for (const auto& c : tallest)
    {
        SCOPED_TRACE(c.pszShape);
        const std::string strFormula = LongFormula(c.pszShape, c.nTerms);
        EXPECT_TRUE(m_pGrid->SetCellFormulaText(0, 2, strFormula.c_str(), true, true, false));
        if (c.pszValue != nullptr)
            EXPECT_EQ(c.pszValue, Text(0, 2));
        else
            EXPECT_EQ(std::string(size_t(c.nTerms), 'a'), Text(0, 2));
        // One more level is refused.
        EXPECT_FALSE(
            m_pGrid->SetCellFormulaText(0, 3, LongFormula(c.pszShape, c.nTerms + 1).c_str(), true, true, false));
        EXPECT_EQ(TooDeepText(), Text(0, 3));
        // Printed back, its references moved and its readers found.
        const CExtFormulaItem* pTree = Formula(0, 2)->GetParsedFormula();
        ASSERT_NE(nullptr, pTree);
        EXPECT_FALSE(pTree->GetText().IsEmpty());
        EXPECT_TRUE(m_pGrid->ShiftCellFormula(0, 2, 0, 1, nullptr, true, false));
        if (strcmp(c.pszShape, "chain") == 0)
        {
            EXPECT_EQ(std::string(LPCTSTR(Formula(0, 2)->GetFormulaText())).substr(0, 6), "=B2+B2");
            SetNumber(1, 1, 2.0);
            EXPECT_TRUE(m_pGrid->RecalcDependents(1, 1, false));
            EXPECT_EQ("2002", Text(0, 2));
        }
        m_pGrid->RemoveCellFormula(0, 2, true, false);
    }

    // One formula at the bound reading another at the bound, not yet
    // computed: the second is computed inside the first's evaluation.
    const std::string strChainOfC1 = "=C1" + [] {
        std::string str;
        for (int i = 1; i < CExtFormulaParser::MAX_TREE_HEIGHT + 1; ++i)
            str += "+C1";
        return str;
    }();
    m_pGrid->SetCellFormulaText(2, 0, LongFormula("chain", nTallest).c_str(), true, false, false);
    EXPECT_TRUE(m_pGrid->SetCellFormulaText(0, 4, strChainOfC1.c_str(), true, true, false));
    EXPECT_EQ("1002001", Text(0, 4));
    EXPECT_EQ("1001", Text(2, 0));

    // The editor colours the tallest tree and repairs a refused one.
    m_pGrid->SetCellFormulaText(0, 5, LongFormula("numbers", nTallest).c_str(), true, true, false);
    m_pGrid->SetCellFormulaText(0, 6, LongFormula("numbers", 5000).c_str(), true, true, false);
    for (int nRow : {5, 6})
    {
        m_pGrid->SetFocusCell(CPoint(0, nRow));
        bool bEdited = false;
        RunSteps({[this, nRow] { m_pGrid->EditCell(0, nRow, 0, 0, true, nullptr); },
                  [this, &bEdited] {
                      bEdited = m_pGrid->GetActiveEditorHwnd() != nullptr;
                      if (bEdited)
                          ::PostMessage(m_pGrid->GetActiveEditorHwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
                  }});
        EXPECT_TRUE(bEdited) << nRow;
    }
    EXPECT_EQ("1001", Text(0, 5));

    // A real syntax error in a long formula still says so, as does a stack
    // of open parentheses deeper than the parser takes.
    EXPECT_FALSE(m_pGrid->SetCellFormulaText(0, 7, (LongFormula("numbers", 900) + "+").c_str(), true, true, false));
    EXPECT_EQ(SyntaxErrorText(), Text(0, 7));
    EXPECT_FALSE(m_pGrid->SetCellFormulaText(0, 7, ("=" + std::string(600, '(') + "1" + std::string(600, ')')).c_str(),
                                             true, true, false));
    EXPECT_EQ(TooDeepText(), Text(0, 7));
}

// ---- values typed in place, fills and partial recalculation ---------------------------

// A value typed in place has its type before its readers read it.
TEST_F(SheetInUseTest, ReadersOfATypedValueReadItsType)
{
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=ISNUMBER(A1)"));
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, 0, "=A1=12"));
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(3, 0, "=A1>100"));
    TypeIntoCell(0, 0, "12");
    EXPECT_EQ("TRUE | TRUE | FALSE", Text(1, 0) + " | " + Text(2, 0) + " | " + Text(3, 0));
    // A later reader of B1 reads its stored value, which is right.
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(6, 0, "=B1"));
    EXPECT_EQ("TRUE", Text(6, 0));
    const std::string strShown = Sheet(7, 1);
    m_pGrid->RecalcRange(nullptr, false);
    EXPECT_EQ(strShown, Sheet(7, 1));

    // A formula typed in place keeps the type of its result: the text
    // "00123" stays a text, as a whole-sheet pass computes it.
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(4, 0, "=ISTEXT(A1)"));
    TypeIntoCell(0, 0, "=\"00123\"");
    EXPECT_EQ("00123 | FALSE | TRUE", Text(0, 0) + " | " + Text(1, 0) + " | " + Text(4, 0));
    const std::string strTyped = Sheet(7, 1);
    m_pGrid->RecalcRange(nullptr, false);
    EXPECT_EQ(strTyped, Sheet(7, 1));
}

// Text another program put on the clipboard goes into the cells as if typed
// into each: a number, a text, a formula parsed and computed, over a cell
// never used, one holding a number and one holding a formula, one field or
// several; nothing pasted is dropped, and a cell it went into takes a
// formula typed later.
TEST_F(SheetInUseTest, TextPastedFromAnotherProgramIsEnteredAsTyped)
{
    const struct
    {
        const char* pszWay;
        std::function<void(CExtFormulaGridWnd&)> fnPaste;
    } ways[] = {
        {"Ctrl+V",
         [](CExtFormulaGridWnd&) {
             test_support::KeyPress('V', {VK_CONTROL});
             test_support::Settle();
         }},
        {"Shift+Insert",
         [](CExtFormulaGridWnd&) {
             test_support::KeyPress(VK_INSERT, {VK_SHIFT});
             test_support::Settle();
         }},
        {"the Paste command", [](CExtFormulaGridWnd& w) { w.ExecuteAccelCommand(GBC_PASTE, nullptr, true); }},
    };
    // A7 holds what the case says first; B1 holds 5, B7 holds 9. Shown: A7,
    // B7, A8, B8, then whether A7 reads as a number and as a formula.
    const struct
    {
        const char* pszCase;
        const char* pszBefore;              // typed into A7 first, or null
        std::vector<std::string> vecPastes; // in turn
        const char* pszExpected;
    } cases[] = {
        {"text into a cell never used", nullptr, {"abc"}, "abc | 9 | (none) | (none) | FALSE | 0"},
        {"formula into a cell never used", nullptr, {"=B1*2"}, "10 | 9 | (none) | (none) | TRUE | 1"},
        {"number into a cell never used", nullptr, {"12"}, "12 | 9 | (none) | (none) | TRUE | 0"},
        {"text over a number", "7", {"hello"}, "hello | 9 | (none) | (none) | FALSE | 0"},
        {"number over a formula", "=B1+1", {"12"}, "12 | 9 | (none) | (none) | TRUE | 0"},
        {"formula over a formula", "=B1+1", {" =B1*3 "}, "15 | 9 | (none) | (none) | TRUE | 1"},
        {"formula left open", nullptr, {"=SUM(B1,2"}, "7 | 9 | (none) | (none) | TRUE | 1"},
        {"two fields", "7", {"x\ty"}, "x | y | (none) | (none) | FALSE | 0"},
        {"two rows of two", nullptr, {"=B1*2\tabc\r\n7\t=A7+A8\r\n"}, "10 | abc | 7 | 17 | TRUE | 1"},
        {"an empty field clears", "7", {"3\t\t"}, "3 | (none) | (none) | (none) | TRUE | 0"},
        {"a bad first copy, a good last one", nullptr, {"=1+", "=B1"}, "5 | 9 | (none) | (none) | TRUE | 1"},
    };
    int nWay = 0;
    for (const auto& c : cases)
    {
        const auto& way = ways[size_t(nWay++) % (sizeof(ways) / sizeof(ways[0]))];
        SCOPED_TRACE(testing::Message() << c.pszCase << ", by " << way.pszWay);
        CreateGrid();
        SetNumber(1, 0, 5);
        SetNumber(1, 6, 9);
        ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, 0, "=ISNUMBER(A7)"));
        if (c.pszBefore != nullptr)
            TypeIntoCell(0, 6, c.pszBefore);
        for (const std::string& strPaste : c.vecPastes)
        {
            formula_test::PutTextOnClipboard(strPaste);
            m_pGrid->SetFocus();
            m_pGrid->SetFocusCell(CPoint(0, 6));
            m_pGrid->SelectRange(CRect(0, 6, 0, 6), true, false, false);
            test_support::PumpPending();
            way.fnPaste(*m_pGrid);
        }
        const CExtFormulaGridCell* pA7 = Formula(0, 6);
        const std::string strShown = Text(0, 6) + " | " + Text(1, 6) + " | " + Text(0, 7) + " | " + Text(1, 7) + " | " +
                                     Text(2, 0) + " | " + (pA7 != nullptr && pA7->HasFormula() ? "1" : "0");
        EXPECT_EQ(c.pszExpected, strShown);
        m_pGrid->RecalcRange(nullptr, false);
        EXPECT_EQ(strShown, Text(0, 6) + " | " + Text(1, 6) + " | " + Text(0, 7) + " | " + Text(1, 7) + " | " +
                                Text(2, 0) + " | " + (pA7 != nullptr && pA7->HasFormula() ? "1" : "0"))
            << "then a whole-sheet pass";
        // A cell the paste went into takes a formula typed later.
        TypeIntoCell(1, 6, "=B1*3");
        ASSERT_TRUE(m_pGrid->SetCellFormulaText(3, 0, "=B7+1"));
        EXPECT_EQ("15 | 16", Text(1, 6) + " | " + Text(3, 0));
    }
}

// ---- typed over any old value, lone signs, pastes past the end, cancelled edits ---------

// What A1 holds, read back: its type and value as a formula reads them,
// and what it shows.
std::string Held(CExtFormulaGridWnd& wnd)
{
    CExtGridCellVariant* pCell = DYNAMIC_DOWNCAST(CExtGridCellVariant, wnd.GetCell(0, 0, 0, 0, nullptr, false, false));
    if (pCell == nullptr)
        return "(none)";
    VARIANT var;
    ::VariantInit(&var);
    pCell->GetVariant(var);
    std::string strHeld;
    switch (var.vt)
    {
    case VT_R8:
        strHeld = "number " + std::to_string(var.dblVal);
        break;
    case VT_BOOL:
        strHeld = var.boolVal != 0 ? "boolean TRUE" : "boolean FALSE";
        break;
    case VT_DATE:
        strHeld = "date " + std::to_string(var.date);
        break;
    case VT_BSTR:
        strHeld = "text";
        break;
    default:
        strHeld = "type " + std::to_string(var.vt);
        break;
    }
    ::VariantClear(&var);
    CString strShown;
    pCell->GetText(strShown);
    return strHeld + " \"" + LPCTSTR(strShown) + "\"";
}

// A value typed or pasted over a cell is typed as into a cell never used,
// whatever the cell held: a boolean, a formula's boolean, a date, a time, a
// number, a text. A lone sign is the text it is. Its readers read what it
// holds.
TEST_F(SheetInUseTest, ATextEnteredOverAnyValueIsTypedAsIntoACellNeverUsed)
{
    const struct
    {
        const char* pszOld;
        std::function<void(SheetInUseTest&, CExtFormulaGridWnd&)> fnSet;
    } olds[] = {
        {"TRUE", [](SheetInUseTest& t, CExtFormulaGridWnd&) { t.MakeCell(0, 0)->AssignBool(true); }},
        {"=1=1", [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.SetCellFormulaText(0, 0, "=1=1"); }},
        {"1/2/2020", [](SheetInUseTest& t, CExtFormulaGridWnd&) { t.MakeCell(0, 0)->AssignDouble(43832.0, VT_DATE); }},
        {"12:30", [](SheetInUseTest& t, CExtFormulaGridWnd&) { t.MakeCell(0, 0)->AssignDouble(0.5, VT_DATE); }},
        {"7", [](SheetInUseTest& t, CExtFormulaGridWnd&) { t.SetNumber(0, 0, 7); }},
        {"a text", [](SheetInUseTest& t, CExtFormulaGridWnd&) { t.MakeCell(0, 0)->AssignString("abc"); }},
        {"never used", [](SheetInUseTest&, CExtFormulaGridWnd&) {}},
    };
    const struct
    {
        const char* pszText;
        const char* pszHeld;
        const char* pszReaders; // =ISNUMBER(A1), =ISTEXT(A1)
    } entered[] = {
        {"12", "number 12.000000 \"12\"", "TRUE | FALSE"},
        {"0.5", "number 0.500000 \"0.5\"", "TRUE | FALSE"},
        {"-2", "number -2.000000 \"-2\"", "TRUE | FALSE"},
        {"12:30", "date 0.520833 \"12:30:00 PM\"", "TRUE | FALSE"},
        {"-", "text \"-\"", "FALSE | TRUE"},
        {"+", "text \"+\"", "FALSE | TRUE"},
        {"false", "boolean FALSE \"FALSE\"", "FALSE | FALSE"},
        {"1,2", "text \"1,2\"", "FALSE | TRUE"},
    };
    const struct
    {
        const char* pszWay;
        std::function<void(SheetInUseTest&, const std::string&)> fnEnter;
    } ways[] = {
        {"typed",
         [](SheetInUseTest& t, const std::string& strText) {
             t.InputToCell(0, 0, [strText] {
                 formula_test::TypeCharacters(strText);
                 test_support::KeyPress(VK_RETURN);
             });
         }},
        {"pasted",
         [](SheetInUseTest& t, const std::string& strText) {
             formula_test::PutTextOnClipboard(strText);
             t.InputToCell(0, 0, [] { test_support::KeyPress('V', {VK_CONTROL}); });
         }},
    };
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, 0, "=ISNUMBER(A1)"));
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(3, 0, "=ISTEXT(A1)"));
    int nWay = 0;
    for (const auto& old : olds)
        for (const auto& c : entered)
        {
            const auto& way = ways[size_t(nWay++) % (sizeof(ways) / sizeof(ways[0]))];
            SCOPED_TRACE(testing::Message() << "\"" << c.pszText << "\" " << way.pszWay << " over " << old.pszOld);
            m_pGrid->SetCellFormulaText(0, 0, "");
            m_pGrid->AssignCells(0, 0, nullptr, 1, 1, 0, 0, false);
            old.fnSet(*this, *m_pGrid);
            way.fnEnter(*this, c.pszText);
            EXPECT_EQ(c.pszHeld, Held(*m_pGrid));
            EXPECT_EQ(c.pszReaders, Text(2, 0) + " | " + Text(3, 0));
        }
}

// A block of cells or of text that would reach past the sheet's last column
// or row is not pasted in part: the user is told, and nothing is pasted. A
// block that just fits is pasted whole.
TEST_F(SheetInUseTest, ABlockPastedPastTheLastColumnOrRowIsRefusedWithAMessage)
{
    class CRecordedMessages : public CExtMessageBoxServices
    {
    public:
        int ShowMessageBox(HWND, LPCTSTR sMessage, LPCTSTR, UINT) override
        {
            m_vecShown.push_back(sMessage != nullptr ? sMessage : "");
            return IDOK;
        }
        std::vector<std::string> m_vecShown;
    } messages;
    CExtServices::Scope<CExtMessageBoxServices> scope(&messages);
    // The sheet is 8 columns by 10 rows: H10 is its last cell.
    const struct
    {
        const char* pszCase;
        const char* pszText; // null: the block A1:B2 copied
        CPoint ptAnchor;
        bool bFits;
    } cases[] = {
        {"text past the last column", "1\t2\t3", CPoint(6, 3), false},
        {"text past the last row", "1\r\n2\r\n3\r\n", CPoint(2, 8), false},
        {"text reaching the last cell", "1\t2\r\n3\t4", CPoint(6, 8), true},
        {"cells past the last column", nullptr, CPoint(7, 3), false},
        {"cells past the last row", nullptr, CPoint(3, 9), false},
        {"cells reaching the last cell", nullptr, CPoint(6, 8), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        CreateGrid();
        SetNumber(0, 0, 1);
        SetNumber(1, 0, 2);
        ASSERT_TRUE(m_pGrid->SetCellFormulaText(0, 1, "=A1+B1"));
        SetNumber(1, 1, 4);
        if (c.pszText != nullptr)
            formula_test::PutTextOnClipboard(c.pszText);
        else
        {
            m_pGrid->SelectRange(CRect(0, 0, 1, 1), true, false, false);
            ASSERT_TRUE(m_pGrid->ExecuteAccelCommand(GBC_COPY, nullptr, true));
        }
        const std::string strBefore = Sheet(8, 10);
        messages.m_vecShown.clear();
        InputToCell(c.ptAnchor.x, c.ptAnchor.y, [] { test_support::KeyPress('V', {VK_CONTROL}); });
        if (c.bFits)
        {
            EXPECT_TRUE(messages.m_vecShown.empty());
            // The copied formula moved with its block: =G9+H9.
            EXPECT_EQ("1 | 2 | 3 | 4", Text(6, 8) + " | " + Text(7, 8) + " | " + Text(6, 9) + " | " + Text(7, 9));
            continue;
        }
        ASSERT_EQ(1u, messages.m_vecShown.size());
        EXPECT_NE(std::string::npos, messages.m_vecShown[0].find("Nothing was pasted")) << messages.m_vecShown[0];
        EXPECT_EQ(strBefore, Sheet(8, 10));
    }
}

// The data cells a provider stores, by their provider positions and kinds.
// (The header cells are left out: the provider makes one for a header the
// pointer passed over, whatever an edit did.)
class StoredCellsList : public CExtGridDataProvider::IDataProviderForEachCallBack
{
public:
    bool OnWalkCell(LPVOID, CExtGridCell* pCell, ULONG, ULONG nColumn, ULONG nRow, const CExtGridRangeSet&) override
    {
        m_strCells += "(" + std::to_string(nColumn) + "," + std::to_string(nRow) + " " +
                      (pCell != nullptr ? pCell->GetRuntimeClass()->m_lpszClassName : "none") + ") ";
        return true;
    }
    std::string m_strCells;
};

std::string StoredCells(CExtGridDataProviderSparse& provider)
{
    CExtGridRangeSet dataArea;
    dataArea.AddRect(CRect(1, 1, 200, 200));
    StoredCellsList list;
    provider.ForEachCellInRanges(dataArea, &list);
    return list.m_strCells;
}

// An edit opened and left without storing (double click, a key or F2, then
// Escape or Tab) leaves no cell where none was; Enter on an empty text
// neither.
TEST_F(SheetInUseTest, AnEditThatStoresNothingLeavesNoCell)
{
    CExtGridDataProviderSparse* pProvider = dynamic_cast<CExtGridDataProviderSparse*>(&m_pGrid->GetDataProvider());
    ASSERT_NE(nullptr, pProvider);
    SetNumber(0, 0, 1);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=ISBLANK(B3)"));
    CRect rcB3;
    ASSERT_TRUE(m_pGrid->GetCellRect(1, 2, 0, 0, nullptr, &rcB3));
    const CPoint ptB3 = rcB3.CenterPoint();
    auto editorOpen = [this] { return m_pGrid->GetActiveEditorHwnd() != nullptr; };
    const struct
    {
        const char* pszWay;
        std::function<void(test_support::StepScript&)> fnAddOpen;
        WORD vkEnd;
    } ways[] = {
        {"double click, Escape",
         [this, ptB3](test_support::StepScript& script) {
             script.AddMoveToClient(m_pGrid->m_hWnd, ptB3);
             script.Add([] { test_support::DoubleClick(); });
         },
         VK_ESCAPE},
        {"a key, Escape",
         [](test_support::StepScript& script) { script.Add([] { formula_test::TypeCharacter('x'); }); }, VK_ESCAPE},
        {"F2, Escape", [](test_support::StepScript& script) { script.Add([] { test_support::KeyPress(VK_F2); }); },
         VK_ESCAPE},
        {"F2, Tab", [](test_support::StepScript& script) { script.Add([] { test_support::KeyPress(VK_F2); }); },
         VK_TAB},
        {"F2, Enter", [](test_support::StepScript& script) { script.Add([] { test_support::KeyPress(VK_F2); }); },
         VK_RETURN},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.pszWay);
        const std::string strStoredBefore = StoredCells(*pProvider);
        test_support::StepScript script;
        way.fnAddOpen(script);
        script.AddUntil(editorOpen);
        const WORD vkEnd = way.vkEnd;
        script.Add([vkEnd] { test_support::KeyPress(vkEnd); });
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(1, 2));
        test_support::PumpPending();
        script.Run([this] {
            if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
                ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
        });
        EXPECT_EQ(nullptr, m_pGrid->GetActiveEditorHwnd());
        EXPECT_EQ("(none)", Text(1, 2));
        EXPECT_EQ(strStoredBefore, StoredCells(*pProvider)) << "the data cells stored";
        EXPECT_EQ("TRUE", Text(1, 0));
    }
}

// What a cell holds, bit for bit: the value's type and eight bytes (a text's
// characters), and the formula.
std::string HeldBitForBit(CExtFormulaGridCell* pCell)
{
    if (pCell == nullptr)
        return "(none)";
    VARIANT var;
    ::VariantInit(&var);
    pCell->GetVariant(var);
    char sz[96] = {};
    std::snprintf(sz, sizeof sz, "type %u bits %016llx", unsigned(var.vt), static_cast<unsigned long long>(var.llVal));
    std::string str = sz;
    if (var.vt == VT_BSTR)
    {
        CString strText;
        pCell->GetText(strText);
        str = "type 8 text \"" + std::string(LPCTSTR(strText)) + "\"";
    }
    ::VariantClear(&var);
    return str + " formula \"" + std::string(LPCTSTR(pCell->GetFormulaText())) + "\"";
}

// An editor opened on a cell and closed without a change (F2 then Enter or
// Escape, F2 Tab Enter, a double click then a click on another cell) leaves the cell's
// value and type bit for bit, whatever set it: texts the program set that
// typed would be other values ("007", "TRUE", "=1+1", a date, "1e5", " 12 "),
// a text of two lines (the one-line editor shows its first), dates with
// fractions of a second and before 1900, -0, and what the user typed. Its
// readers read the same.
TEST_F(SheetInUseTest, AnEditOpenedAndClosedKeepsWhatEverSetTheValue)
{
    const auto text = [](const char* psz) {
        return std::function<void(CExtFormulaGridCell&)>([psz](CExtFormulaGridCell& cell) { cell.AssignString(psz); });
    };
    const auto variant = [](VARTYPE vt, double d) {
        return std::function<void(CExtFormulaGridCell&)>([vt, d](CExtFormulaGridCell& cell) {
            VARIANT var;
            ::VariantInit(&var);
            var.vt = vt;
            if (vt == VT_BOOL)
                var.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            else
                var.dblVal = d;
            cell.AssignVariant(var);
        });
    };
    const struct
    {
        const char* pszWhat;
        std::function<void(CExtFormulaGridCell&)> fnSet;
    } values[] = {
        {"the text 007", text("007")},
        {"the text TRUE", text("TRUE")},
        {"the text =1+1", text("=1+1")},
        {"the text 12/16/2026", text("12/16/2026")},
        {"the text 1e5", text("1e5")},
        {"the text \" 12 \"", text(" 12 ")},
        {"a text of two lines", text("a\r\nb")},
        {"a date with fractions of a second", variant(VT_DATE, 46430.287202380983)},
        {"a date before 1900", variant(VT_DATE, -1.25)},
        {"a number", variant(VT_R8, 0.1 + 0.2)},
        {"-0", variant(VT_R8, -0.0)},
        {"a boolean", variant(VT_BOOL, 1)},
    };
    auto editorOpen = [this] { return m_pGrid->GetActiveEditorHwnd() != nullptr; };
    CRect rcA1, rcD4;
    ASSERT_TRUE(m_pGrid->GetCellRect(0, 0, 0, 0, nullptr, &rcA1));
    ASSERT_TRUE(m_pGrid->GetCellRect(3, 3, 0, 0, nullptr, &rcD4));
    const CPoint ptA1 = rcA1.CenterPoint(), ptD4 = rcD4.CenterPoint();
    using AddSteps = std::function<void(test_support::StepScript&)>;
    const auto keys = [](std::vector<WORD> vecKeys) {
        return AddSteps([vecKeys](test_support::StepScript& script) {
            for (const WORD vk : vecKeys)
                script.Add([vk] { test_support::KeyPress(vk); });
        });
    };
    const struct
    {
        const char* pszWay;
        AddSteps fnAddOpen, fnAddClose;
    } ways[] = {
        {"F2, Enter", keys({VK_F2}), keys({VK_RETURN})},
        {"F2, Escape", keys({VK_F2}), keys({VK_ESCAPE})},
        // A click on another cell while the text is a formula points at
        // that cell (it goes into the formula): such a text is left by
        // Enter instead.
        {"double click, a click elsewhere",
         [this, ptA1](test_support::StepScript& script) {
             script.AddMoveToClient(m_pGrid->m_hWnd, ptA1);
             script.Add([] { test_support::DoubleClick(); });
         },
         [this, ptD4](test_support::StepScript& script) {
             const HWND hWndGrid = m_pGrid->m_hWnd;
             CPoint ptScreenD4 = ptD4;
             ::ClientToScreen(hWndGrid, &ptScreenD4);
             script.Add([this, ptScreenD4] {
                 const HWND hWndEditor = m_pGrid->GetActiveEditorHwnd();
                 char sz[8] = {};
                 if (hWndEditor != nullptr)
                     ::GetWindowTextA(hWndEditor, sz, int(sizeof sz));
                 if (sz[0] == '=')
                     test_support::KeyPress(VK_RETURN);
                 else
                     test_support::MouseMoveTo(ptScreenD4);
             });
             script.AddUntil([this, hWndGrid, ptScreenD4] {
                 return m_pGrid->GetActiveEditorHwnd() == nullptr || test_support::PointerOver(hWndGrid, ptScreenD4);
             });
             script.Add([this] {
                 if (m_pGrid->GetActiveEditorHwnd() != nullptr)
                 {
                     test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
                     test_support::MouseButton(MOUSEEVENTF_LEFTUP);
                 }
             });
         }},
        {"F2, Tab (which the editor ignores), Enter", keys({VK_F2}), keys({VK_TAB, VK_RETURN})},
    };
    for (const auto& value : values)
    {
        for (const auto& way : ways)
        {
            SCOPED_TRACE(std::string(value.pszWhat) + ", " + way.pszWay);
            CreateGrid();
            CExtFormulaGridCell* pA1 = MakeCell(0, 0);
            ASSERT_NE(nullptr, pA1);
            value.fnSet(*pA1);
            ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1"));
            ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, 0, "=ISNUMBER(A1)"));
            const std::string strHeld = HeldBitForBit(Formula(0, 0));
            const std::string strB1 = HeldBitForBit(Formula(1, 0)), strC1 = Text(2, 0);
            test_support::StepScript script;
            way.fnAddOpen(script);
            script.AddUntil(editorOpen);
            way.fnAddClose(script);
            script.AddUntil([this] { return m_pGrid->GetActiveEditorHwnd() == nullptr; });
            m_pGrid->SetFocus();
            m_pGrid->SetFocusCell(CPoint(0, 0));
            test_support::PumpPending();
            script.Run([this] {
                if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
                    ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
            });
            EXPECT_FALSE(script.TimedOut());
            EXPECT_EQ(strHeld, HeldBitForBit(Formula(0, 0)));
            EXPECT_EQ(strB1, HeldBitForBit(Formula(1, 0))) << "B1 =A1";
            EXPECT_EQ(strC1, Text(2, 0)) << "C1 =ISNUMBER(A1)";
        }
    }
}

// The same over generated values the program sets (texts of digits,
// separators, signs, letters and line breaks; any finite number; dates with
// fractions of a second from year 100 on; booleans), each editor opened and
// closed by a way drawn too. The seed and case are printed.
TEST_F(SheetInUseTest, AnEditOpenedAndClosedKeepsGeneratedValues)
{
    constexpr unsigned kSeed = 225;
    std::mt19937_64 rng(kSeed);
    const std::string alphabet = "0123456789 .,-+/:eE=TRUEFALSEab\n";
    const WORD ways[][3] = {{VK_F2, VK_RETURN, 0}, {VK_F2, VK_ESCAPE, 0}, {VK_F2, VK_TAB, VK_RETURN}};
    for (int nCase = 0; nCase < 24; ++nCase)
    {
        VARIANT var;
        ::VariantInit(&var);
        std::string strText;
        switch (rng() % 4)
        {
        case 0:
            for (int i = 1 + int(rng() % 10); i > 0; --i)
                strText += alphabet[rng() % alphabet.size()];
            break;
        case 1:
        {
            const unsigned long long nBits = rng();
            var.vt = VT_R8;
            std::memcpy(&var.dblVal, &nBits, sizeof var.dblVal);
            if (!std::isfinite(var.dblVal))
                var.dblVal = -0.0;
            break;
        }
        case 2:
            var.vt = VT_DATE;
            var.date = -657434.0 + double(rng() % 3615900) + double(rng() % 1000000007) / 1000000007.0;
            break;
        default:
            var.vt = VT_BOOL;
            var.boolVal = rng() % 2 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        }
        const WORD* pWay = ways[rng() % 3];
        char szWhat[160] = {};
        std::snprintf(szWhat, sizeof szWhat, "seed %u, case %d: type %u, %.17g, text \"%s\", keys %u %u %u", kSeed,
                      nCase, unsigned(var.vt), var.dblVal, strText.c_str(), unsigned(pWay[0]), unsigned(pWay[1]),
                      unsigned(pWay[2]));
        SCOPED_TRACE(szWhat);
        CreateGrid();
        CExtFormulaGridCell* pA1 = MakeCell(0, 0);
        ASSERT_NE(nullptr, pA1);
        if (var.vt == VT_EMPTY)
            pA1->AssignString(strText.c_str());
        else
            pA1->AssignVariant(var);
        ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1"));
        const std::string strHeld = HeldBitForBit(Formula(0, 0)), strB1 = HeldBitForBit(Formula(1, 0));
        test_support::StepScript script;
        script.Add([pWay] { test_support::KeyPress(pWay[0]); });
        script.AddUntil([this] { return m_pGrid->GetActiveEditorHwnd() != nullptr; });
        for (int i = 1; i < 3 && pWay[i] != 0; ++i)
        {
            const WORD vk = pWay[i];
            script.Add([vk] { test_support::KeyPress(vk); });
        }
        script.AddUntil([this] { return m_pGrid->GetActiveEditorHwnd() == nullptr; });
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(0, 0));
        test_support::PumpPending();
        script.Run([this] {
            if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
                ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
        });
        EXPECT_FALSE(script.TimedOut());
        EXPECT_EQ(strHeld, HeldBitForBit(Formula(0, 0)));
        EXPECT_EQ(strB1, HeldBitForBit(Formula(1, 0))) << "B1 =A1";
    }
}

// ---- failed formulas and cleared cells, as their readers read them ---------------------

// The readers of A1 in row 1 and a chain from it in row 2.
void EnterReadersOfA1(CExtFormulaGridWnd& wnd)
{
    const char* const formulas[] = {
        "=ISERROR(A1)", "=A1&\"x\"", "=IFERROR(A1,9)", "=LEN(A1)", "=IF(ISERROR(A1),\"bad\",\"ok\")",
        "=ISTEXT(A1)",  "=A1+1"};
    for (int i = 0; i < int(sizeof(formulas) / sizeof(formulas[0])); ++i)
        wnd.SetCellFormulaText(1 + i, 0, formulas[i]);
    wnd.SetCellFormulaText(1, 1, "=A1+1");
    wnd.SetCellFormulaText(2, 1, "=B2+1");
    wnd.SetCellFormulaText(3, 1, "=C2+1");
}

// A failed formula is read as its failure whatever path computed the sheet:
// the guards take it, arithmetic and text on it fail, never its message.
TEST_F(SheetInUseTest, ReadersOfAFailedFormulaGetTheFailureOnEveryPath)
{
    const std::string strError10 = "Error: 10 - " + std::string(LPCTSTR(FormulaErrorMessage(FORMULA_ERROR_DEPENDENCY)));
    // The fresh read: A1 entered first, each reader computed as it is
    // entered.
    m_pGrid->SetCellFormulaText(0, 0, "=1/0");
    EnterReadersOfA1(*m_pGrid);
    const std::string strFresh = Sheet(8, 2);
    EXPECT_EQ("TRUE | " + strError10 + " | 9 | " + strError10 + " | bad | " + strError10 + " | " + strError10,
              Text(1, 0) + " | " + Text(2, 0) + " | " + Text(3, 0) + " | " + Text(4, 0) + " | " + Text(5, 0) + " | " +
                  Text(6, 0) + " | " + Text(7, 0));
    EXPECT_EQ(strError10, Text(3, 1));

    const struct
    {
        const char* pszPath;
        bool bReadersFirst;
        std::function<void(SheetInUseTest&, CExtFormulaGridWnd&)> fnPath;
    } paths[] = {
        {"entered after", false, [](SheetInUseTest&, CExtFormulaGridWnd&) {}},
        {"entered before, then A1 typed", true,
         [](SheetInUseTest& t, CExtFormulaGridWnd&) { t.TypeIntoCell(0, 0, "=1/0"); }},
        {"whole-sheet pass", false, [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.RecalcRange(nullptr, false); }},
        {"paste", false,
         [](SheetInUseTest& t, CExtFormulaGridWnd& w) {
             t.SetNumber(4, 6, 1);
             w.SetFocusCell(CPoint(4, 6));
             w.SelectRange(CRect(4, 6, 4, 6), true, false, false);
             w.ExecuteAccelCommand(GBC_COPY, nullptr, true);
             w.SetFocusCell(CPoint(4, 7));
             w.SelectRange(CRect(4, 7, 4, 7), true, false, false);
             w.ExecuteAccelCommand(GBC_PASTE, nullptr, true);
         }},
        {"row inserted", false, [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.InsertRows(4, 1, false); }},
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.pszPath);
        CreateGrid();
        if (!path.bReadersFirst)
            m_pGrid->SetCellFormulaText(0, 0, "=1/0");
        EnterReadersOfA1(*m_pGrid);
        path.fnPath(*this, *m_pGrid);
        EXPECT_EQ(strFresh, Sheet(8, 2));
        m_pGrid->RecalcRange(nullptr, false);
        EXPECT_EQ(strFresh, Sheet(8, 2)) << "then a whole-sheet pass";
    }
}

// A cleared cell shows nothing and reads as a blank, as a cell never used,
// whichever way it was cleared.
TEST_F(SheetInUseTest, ACellClearedReadsAsACellNeverUsed)
{
    auto enterReaders = [this] {
        for (int nRow = 0; nRow < 3; ++nRow)
            SetNumber(0, nRow, nRow + 1);
        const char* const formulas[] = {"=ISBLANK(A4)", "=A4&\"x\"", "=AVERAGE(A1:A4)", "=ISNUMBER(A4)", "=LEN(A4)"};
        for (int i = 0; i < 5; ++i)
            m_pGrid->SetCellFormulaText(1 + i, 0, formulas[i]);
    };
    auto readers = [this] {
        return Text(1, 0) + " | " + Text(2, 0) + " | " + Text(3, 0) + " | " + Text(4, 0) + " | " + Text(5, 0);
    };
    enterReaders(); // A4 never used
    EXPECT_EQ("TRUE | x | 2 | FALSE | 0", readers());

    const struct
    {
        const char* pszWay;
        std::function<void(CExtFormulaGridWnd&)> fnClear;
    } ways[] = {
        {"Delete key",
         [](CExtFormulaGridWnd& w) {
             w.SetFocus();
             w.SetFocusCell(CPoint(0, 3));
             w.SelectRange(CRect(0, 3, 0, 3), true, false, false);
             test_support::PumpPending();
             test_support::KeyPress(VK_DELETE);
             test_support::Settle();
         }},
        {"Clear command",
         [](CExtFormulaGridWnd& w) {
             w.SetFocusCell(CPoint(0, 3));
             w.SelectRange(CRect(0, 3, 0, 3), true, false, false);
             w.ExecuteAccelCommand(GBC_CLEAR, nullptr, true);
         }},
        {"fill handle back over it",
         [](CExtFormulaGridWnd& w) { w.ApplyFill(CRect(0, 0, 0, 3), CRect(0, 0, 0, 2), 0); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.pszWay);
        CreateGrid();
        SetNumber(0, 3, 4);
        enterReaders();
        EXPECT_EQ("FALSE | 4x | 2.5 | TRUE | 1", readers()) << "before";
        way.fnClear(*m_pGrid);
        EXPECT_TRUE(Text(0, 3) == "" || Text(0, 3) == "(none)") << Text(0, 3);
        EXPECT_EQ("TRUE | x | 2 | FALSE | 0", readers());
        m_pGrid->RecalcRange(nullptr, false);
        EXPECT_EQ("TRUE | x | 2 | FALSE | 0", readers()) << "then a whole-sheet pass";
    }
}

// The sheet every edit starts from: numbers in A1:A3, formulas reading them
// in chains, a range and another row.
void FillEditSheet(SheetInUseTest& test, CExtFormulaGridWnd& wnd)
{
    test.SetNumber(0, 0, 1);
    test.SetNumber(0, 1, 2);
    test.SetNumber(0, 2, 3);
    const char* const formulas[][2] = {{"B1", "=A1+1"},     {"C1", "=B1*2"},  {"D1", "=SUM(A1:A6)"},
                                       {"B2", "=A2*C1"},    {"C2", "=D1+B2"}, {"D3", "=MAX(A1:C2)"},
                                       {"B4", "=A4&\"x\""}, {"C4", "=B4"},    {"D5", "=AVERAGE(A1:A3)+D3"}};
    for (const auto& formula : formulas)
    {
        const int nColumn = formula[0][0] - 'A', nRow = formula[0][1] - '1';
        ASSERT_TRUE(wnd.SetCellFormulaText(nColumn, nRow, formula[1])) << formula[0];
    }
}

// Every edit a user or a program makes leaves the sheet as a full
// recalculation of it would.
TEST_F(SheetInUseTest, EveryEditAgreesWithAFullRecalculation)
{
    const struct
    {
        const char* pszEdit;
        std::function<void(SheetInUseTest&, CExtFormulaGridWnd&)> fnEdit;
    } edits[] = {
        {"value typed", [](SheetInUseTest& t, CExtFormulaGridWnd&) { t.TypeIntoCell(0, 0, "5"); }},
        {"formula of a text typed", [](SheetInUseTest& t, CExtFormulaGridWnd&) { t.TypeIntoCell(0, 0, "=\"00123\""); }},
        {"formula set", [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.SetCellFormulaText(0, 1, "=A1*3"); }},
        {"fill down",
         [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.ApplyFill(CRect(0, 0, 0, 0), CRect(0, 0, 0, 5), 0); }},
        {"fill a formula right",
         [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.ApplyFill(CRect(1, 0, 1, 0), CRect(1, 0, 2, 0), 0); }},
        {"paste",
         [](SheetInUseTest&, CExtFormulaGridWnd& w) {
             w.SetFocusCell(CPoint(0, 0));
             w.SelectRange(CRect(0, 0, 0, 0), true, false, false);
             w.ExecuteAccelCommand(GBC_COPY, nullptr, true);
             w.SetFocusCell(CPoint(0, 1));
             w.SelectRange(CRect(0, 1, 0, 1), true, false, false);
             w.ExecuteAccelCommand(GBC_PASTE, nullptr, true);
         }},
        {"clear",
         [](SheetInUseTest&, CExtFormulaGridWnd& w) {
             w.SetFocusCell(CPoint(0, 2));
             w.SelectRange(CRect(0, 2, 1, 2), true, false, false);
             w.ExecuteAccelCommand(GBC_CLEAR, nullptr, true);
         }},
        {"row inserted", [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.InsertRows(1, 1, false); }},
        {"row removed", [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.RemoveRows(1, 1, false); }},
        {"column inserted", [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.InsertColumns(1, 1, false); }},
        {"column removed", [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.RemoveColumns(0, 1, false); }},
        // A value set through the cell, then each recalculation a program
        // may call.
        {"RecalcDependents",
         [](SheetInUseTest& t, CExtFormulaGridWnd& w) {
             t.SetNumber(0, 0, 5);
             w.RecalcDependents(0, 0, false);
         }},
        {"RecalcDependentsInRange",
         [](SheetInUseTest& t, CExtFormulaGridWnd& w) {
             t.SetNumber(0, 0, 5);
             t.SetNumber(0, 1, 7);
             CExtGridRangeSet set;
             set.AddRange(CRect(0, 0, 0, 1));
             w.RecalcDependentsInRange(set, false);
         }},
        {"RecalcRange of the changed cells",
         [](SheetInUseTest& t, CExtFormulaGridWnd& w) {
             t.SetNumber(0, 0, 5);
             CExtGridRangeSet set;
             set.AddRange(CRect(0, 0, 0, 0));
             w.RecalcRange(&set, false);
         }},
        {"RecalcRange of the direct readers",
         [](SheetInUseTest& t, CExtFormulaGridWnd& w) {
             t.SetNumber(0, 0, 5);
             CExtGridRangeSet set;
             set.AddRange(CRect(1, 0, 3, 0));
             w.RecalcRange(&set, false);
         }},
    };
    for (const auto& edit : edits)
    {
        SCOPED_TRACE(edit.pszEdit);
        CreateGrid();
        FillEditSheet(*this, *m_pGrid);
        const std::string strBefore = Sheet(5, 6);
        edit.fnEdit(*this, *m_pGrid);
        const std::string strAfterEdit = Sheet(5, 6);
        m_pGrid->RecalcRange(nullptr, false);
        EXPECT_EQ(Sheet(5, 6), strAfterEdit) << "before the edit:\n" << strBefore;
    }
}

// A partial recalculation: a fill read by a formula outside it, and a
// recalculation asked of a cell whose precedent was changed behind the
// sheet's back.
TEST_F(SheetInUseTest, PartialRecalculationComputesWhatItIsAsked)
{
    SetNumber(0, 0, 1);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, 0, "=SUM(A1:A6)"));
    EXPECT_TRUE(m_pGrid->ApplyFill(CRect(0, 0, 0, 0), CRect(0, 0, 0, 5), 0));
    EXPECT_EQ("1", Text(0, 5));
    EXPECT_EQ("6", Text(2, 0));

    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 1, "=A1+1")); // B2
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, 1, "=B2*2")); // C2
    EXPECT_EQ("4", Text(2, 1));
    SetNumber(0, 0, 5);
    CExtGridRangeSet set;
    set.AddRange(CRect(1, 1, 1, 1));
    EXPECT_EQ(2, m_pGrid->RecalcRange(&set, false));
    EXPECT_EQ("6 | 12", Text(1, 1) + " | " + Text(2, 1));
    SetNumber(0, 0, 6);
    EXPECT_TRUE(m_pGrid->RecalcCell(2, 1, false));
    EXPECT_EQ("7 | 14", Text(1, 1) + " | " + Text(2, 1));
}

// ---- failures typed over readers, fills back over formulas, error codes ------------------

// A formula that does not parse, typed into a cell its readers read, is
// read as its failure at once, as when a program sets it.
TEST_F(SheetInUseTest, AParseFailureTypedOverReadersReachesThemAtOnce)
{
    const std::string strError10 = "Error: 10 - " + std::string(LPCTSTR(FormulaErrorMessage(FORMULA_ERROR_DEPENDENCY)));
    const std::string strExpected = "TRUE | " + strError10 + " | 5 | " + strError10 + " | " + strError10;
    auto readers = [this] {
        return Text(2, 0) + " | " + Text(3, 0) + " | " + Text(4, 0) + " | " + Text(5, 0) + " | " + Text(6, 0);
    };
    std::string strLongSum = "=1";
    for (int i = 1; i < 1002; ++i)
        strLongSum += "+1";
    const struct
    {
        const char* pszCase;
        std::string strFormula;
        bool bTyped; // key by key, else put into the editor whole
        const std::string& strShown;
    } cases[] = {
        {"operator without operand", "=1+*2", true, SyntaxErrorText()},
        {"empty arguments", "=SUM(1,,", true, SyntaxErrorText()},
        {"1,002 terms", strLongSum, false, TooDeepText()},
        {"1,002 percent signs", "=1" + std::string(1002, '%'), false, TooDeepText()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        CreateGrid();
        const char* const formulas[] = {"=ISERROR(A3)", "=A3", "=IFERROR(A3,5)", "=A3+1", "=LEN(A3)"};
        for (int i = 0; i < 5; ++i)
            m_pGrid->SetCellFormulaText(2 + i, 0, formulas[i]);
        if (c.bTyped)
            TypeIntoCell(0, 2, c.strFormula);
        else
            PutIntoCellEditor(0, 2, c.strFormula);
        ASSERT_NE(nullptr, Formula(0, 2));
        EXPECT_TRUE(Formula(0, 2)->HasFormula());
        EXPECT_EQ(c.strShown, Text(0, 2));
        EXPECT_EQ(strExpected, readers()) << "right after Enter";
        m_pGrid->RecalcRange(nullptr, false);
        EXPECT_EQ(strExpected, readers()) << "then a whole-sheet pass";
    }
}

// The fill handle dragged back over formula cells leaves them blank, as
// Delete and Clear do: their readers read blanks, never a last result or a
// message kept as a plain value.
TEST_F(SheetInUseTest, AFillDraggedBackLeavesFormulaCellsBlank)
{
    const struct
    {
        const char* pszWay;
        std::function<void(SheetInUseTest&, CExtFormulaGridWnd&)> fnShrink;
    } ways[] = {
        // What the handle's drag applies when it ends.
        {"ApplyFill",
         [](SheetInUseTest&, CExtFormulaGridWnd& w) { w.ApplyFill(CRect(0, 0, 0, 2), CRect(0, 0, 0, 0), 0); }},
        {"EraseRange keeping values",
         [](SheetInUseTest&, CExtFormulaGridWnd& w) {
             const CExtGridRangeSet set(CRect(0, 1, 0, 2));
             w.EraseRange(&set, false, true, false);
         }},
        {"RemoveCellFormula without recalculation",
         [](SheetInUseTest&, CExtFormulaGridWnd& w) {
             w.RemoveCellFormula(0, 1, false, false);
             w.RemoveCellFormula(0, 2, false, false);
             w.RecalcRange(nullptr, false);
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.pszWay);
        CreateGrid();
        SetNumber(0, 0, 5);
        m_pGrid->SetCellFormulaText(0, 1, "=A1*2");
        m_pGrid->SetCellFormulaText(0, 2, "=1/0");
        const char* const formulas[] = {"=A2+1", "=ISBLANK(A2)", "=ISERROR(A3)", "=A3&\"x\"", "=SUM(A1:A3)"};
        for (int i = 0; i < 5; ++i)
            m_pGrid->SetCellFormulaText(1 + i, 0, formulas[i]);
        way.fnShrink(*this, *m_pGrid);
        for (int nRow : {1, 2})
        {
            EXPECT_TRUE(Text(0, nRow) == "" || Text(0, nRow) == "(none)") << "A" << nRow + 1 << ": " << Text(0, nRow);
            EXPECT_TRUE(Formula(0, nRow) == nullptr || !Formula(0, nRow)->HasFormula());
        }
        EXPECT_EQ("1 | TRUE | FALSE | x | 5",
                  Text(1, 0) + " | " + Text(2, 0) + " | " + Text(3, 0) + " | " + Text(4, 0) + " | " + Text(5, 0));
        m_pGrid->RecalcRange(nullptr, false);
        EXPECT_EQ("1 | TRUE | FALSE | x | 5",
                  Text(1, 0) + " | " + Text(2, 0) + " | " + Text(3, 0) + " | " + Text(4, 0) + " | " + Text(5, 0))
            << "then a whole-sheet pass";
    }

    // Members of a cycle dragged over keep no cycle message.
    CreateGrid();
    SetNumber(0, 0, 5);
    m_pGrid->SetCellFormulaText(0, 1, "=A3");
    m_pGrid->SetCellFormulaText(0, 2, "=A2");
    m_pGrid->SetCellFormulaText(1, 1, "=A2&\"y\"");
    EXPECT_EQ("Error: cross reference between A2 and A3", Text(0, 1));
    m_pGrid->ApplyFill(CRect(0, 0, 0, 2), CRect(0, 0, 0, 0), 0);
    EXPECT_TRUE(Text(0, 1) == "" || Text(0, 1) == "(none)") << Text(0, 1);
    EXPECT_TRUE(Text(0, 2) == "" || Text(0, 2) == "(none)") << Text(0, 2);
    EXPECT_EQ("y", Text(1, 1));
}

// MIN, MAX and AVERAGE leave out a cell that reads as blank, whatever made
// it blank, in ranges and as a direct argument; over blanks only MIN and
// MAX give 0 and AVERAGE fails on its empty count.
TEST_F(SheetInUseTest, BlankCellsAreLeftOutOfMinMaxAndAverage)
{
    const std::string strError3 =
        "Error: 3 - " + std::string(LPCTSTR(FormulaErrorMessage(FORMULA_ERROR_DIVISION_BY_ZERO)));
    // The blank in A3 (and A4 never used below it).
    const struct
    {
        const char* pszKind;
        std::function<void(SheetInUseTest&, CExtFormulaGridWnd&)> fnMakeBlank;
    } kinds[] = {
        {"never used", [](SheetInUseTest&, CExtFormulaGridWnd&) {}},
        {"stored empty", [](SheetInUseTest& t, CExtFormulaGridWnd&) { ASSERT_NE(nullptr, t.MakeCell(0, 2)); }},
        {"cleared by Delete",
         [](SheetInUseTest& t, CExtFormulaGridWnd& w) {
             t.SetNumber(0, 2, 9);
             w.SetFocus();
             w.SetFocusCell(CPoint(0, 2));
             w.SelectRange(CRect(0, 2, 0, 2), true, false, false);
             test_support::PumpPending();
             test_support::KeyPress(VK_DELETE);
             test_support::Settle();
         }},
        {"cleared by the Clear command",
         [](SheetInUseTest& t, CExtFormulaGridWnd& w) {
             t.SetNumber(0, 2, 9);
             w.SetFocusCell(CPoint(0, 2));
             w.SelectRange(CRect(0, 2, 0, 2), true, false, false);
             w.ExecuteAccelCommand(GBC_CLEAR, nullptr, true);
         }},
        {"a formula removed",
         [](SheetInUseTest&, CExtFormulaGridWnd& w) {
             w.SetCellFormulaText(0, 2, "=9");
             w.RemoveCellFormula(0, 2);
         }},
        {"a fill dragged back over it",
         [](SheetInUseTest& t, CExtFormulaGridWnd& w) {
             t.SetNumber(0, 2, 9);
             t.SetNumber(0, 3, 9);
             w.ApplyFill(CRect(0, 0, 0, 3), CRect(0, 0, 0, 1), 0);
         }},
    };
    // The numbers in A1:A2, or none.
    const struct
    {
        const char* pszRange;
        bool bNumbers;
        double dFirst, dSecond;
        const char* pszExpected; // MIN range, MAX range, AVERAGE range, MIN direct, MAX direct, AVERAGE direct
    } ranges[] = {
        {"positives", true, 5, 6, "5 | 6 | 5.5 | 5 | 6 | 5.5"},
        {"negatives", true, -5, -6, "-6 | -5 | -5.5 | -6 | -5 | -5.5"},
        {"all blank", false, 0, 0, nullptr},
    };
    const char* const formulas[] = {"=MIN(A1:A4)",       "=MAX(A1:A4)",       "=AVERAGE(A1:A4)",
                                    "=MIN(A1,A3,A2,A4)", "=MAX(A3,A1,A2,A4)", "=AVERAGE(A1,A2,A3)"};
    for (const auto& kind : kinds)
        for (const auto& range : ranges)
        {
            SCOPED_TRACE(testing::Message() << kind.pszKind << ", " << range.pszRange);
            CreateGrid();
            for (int i = 0; i < 6; ++i)
                m_pGrid->SetCellFormulaText(2 + i, 0, formulas[i]);
            kind.fnMakeBlank(*this, *m_pGrid);
            if (range.bNumbers)
            {
                SetNumber(0, 0, range.dFirst);
                SetNumber(0, 1, range.dSecond);
            }
            m_pParent->ShowAndPaint();
            m_pGrid->RecalcRange(nullptr, false);
            const std::string strExpected = range.pszExpected != nullptr
                                                ? std::string(range.pszExpected)
                                                : "0 | 0 | " + strError3 + " | 0 | 0 | " + strError3;
            std::string strShown;
            for (int i = 0; i < 6; ++i)
                strShown += (i > 0 ? " | " : "") + Text(2 + i, 0);
            EXPECT_EQ(strExpected, strShown);
        }
}

// A formula that reads a blank gives 0, and its cell is no blank: it shows
// 0, ISBLANK of it is FALSE, and MIN, MAX and AVERAGE take it, directly and
// in ranges. Only a cell with no value and no formula is blank (never used,
// stored empty, cleared), read directly or in a range.
TEST_F(SheetInUseTest, AFormulaReadingABlankGivesZero)
{
    const struct
    {
        const char* pszFormula;
        const char* pszExpected;
    } cases[] = {
        {"=A1", "0"},
        {"=A4", "0"},
        {"=MIN(A1:A2)", "0"},
        {"=MAX(A1,A3)", "0"},
        {"=MIN(5,A1)", "0"},
        {"=AVERAGE(A1,A2)", "2"},
        {"=MIN(A4,5)", "0"},
        {"=MAX(A3,A4)", "0"},
        {"=AVERAGE(A1:A4)", "0"},
        {"=ISBLANK(A1)", "FALSE"},
        {"=ISBLANK(A4)", "FALSE"},
        {"=A1&\"x\"", "0x"},
        {"=ISBLANK(A20)", "TRUE"},
        {"=ISBLANK(A5)", "TRUE"},
        {"=ISBLANK(A6)", "TRUE"},
        {"=MIN(5,A20)", "5"},
        {"=MAX(A3,A20,A5,A6)", "-4"},
        {"=MIN(A2,A5:A6)", "4"},
        {"=AVERAGE(A2,A5:A6,A20)", "4"},
        {"=A20&\"x\"", "x"},
    };
    // A1 =A20 (never used), A2 4, A3 -4, A4 =IF(TRUE,A20), A5 stored empty,
    // A6 cleared; the cases in column C.
    ASSERT_TRUE(m_pGrid->InitSpreadsheet(4, 40));
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(0, 0, "=A20"));
    SetNumber(0, 1, 4);
    SetNumber(0, 2, -4);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(0, 3, "=IF(TRUE,A20)"));
    ASSERT_NE(nullptr, MakeCell(0, 4));
    SetNumber(0, 5, 9);
    m_pGrid->SetFocusCell(CPoint(0, 5));
    m_pGrid->SelectRange(CRect(0, 5, 0, 5), true, false, false);
    m_pGrid->ExecuteAccelCommand(GBC_CLEAR, nullptr, true);
    const int nCases = int(sizeof(cases) / sizeof(cases[0]));
    for (int i = 0; i < nCases; ++i)
        ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, i, cases[i].pszFormula)) << cases[i].pszFormula;
    for (const bool bPass : {false, true})
    {
        if (bPass)
            m_pGrid->RecalcRange(nullptr, false);
        for (int i = 0; i < nCases; ++i)
            EXPECT_EQ(cases[i].pszExpected, Text(2, i)) << cases[i].pszFormula << (bPass ? ", after a pass" : "");
        EXPECT_EQ("0 | 0", Text(0, 0) + " | " + Text(0, 3)) << "shown";
    }
}

// A formula whose last computation failed reads as its value once a
// computation succeeded, whichever path computed it.
TEST_F(SheetInUseTest, ASuccessfulComputationEndsTheFailure)
{
    const struct
    {
        const char* pszPath;
        std::function<void(CExtFormulaGridWnd&)> fnPath;
    } paths[] = {
        {"RecalcCell", [](CExtFormulaGridWnd& w) { w.RecalcCell(1, 0, false); }},
        {"first read after the input changed", [](CExtFormulaGridWnd&) {}},
        {"the same text set again", [](CExtFormulaGridWnd& w) { w.SetCellFormulaText(1, 0, "=1/A1"); }},
        {"RecalcRange over it",
         [](CExtFormulaGridWnd& w) {
             const CExtGridRangeSet set(CRect(1, 0, 1, 0));
             w.RecalcRange(&set, false);
         }},
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.pszPath);
        CreateGrid();
        ASSERT_FALSE(m_pGrid->SetCellFormulaText(1, 0, "=1/A1")); // A1 blank: division by zero
        SetNumber(0, 0, 2);                                       // behind the sheet's back
        path.fnPath(*m_pGrid);
        ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, 0, "=B1+B1"));
        EXPECT_EQ("0.5 | 1", Text(1, 0) + " | " + Text(2, 0));
        ASSERT_TRUE(m_pGrid->SetCellFormulaText(3, 0, "=ISERROR(B1)"));
        EXPECT_EQ("FALSE", Text(3, 0));
        m_pGrid->RecalcRange(nullptr, false);
        EXPECT_EQ("0.5 | 1 | FALSE", Text(1, 0) + " | " + Text(2, 0) + " | " + Text(3, 0)) << "then a whole-sheet pass";
    }
}

// ---- a sheet of a million rows -----------------------------------------------------------

// Edits on a sheet of a million rows keep only the cells the sheet needs:
// nothing asks every row's header cell, which the provider would make and
// keep.
TEST_F(SheetInUseTest, EditsOnAMillionRowsStoreNoCellPerRow)
{
    ASSERT_TRUE(m_pGrid->InitSpreadsheet(200, 1000000));
    m_pParent->ShowAndPaint();
    const CExtGridDataProviderSparse* pProvider =
        dynamic_cast<CExtGridDataProviderSparse*>(&m_pGrid->GetDataProvider());
    ASSERT_NE(nullptr, pProvider);
    SetNumber(0, 0, 1);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1+1"));
    const INT_PTR nPainted = pProvider->GetStoredCellCount();
    TypeIntoCell(0, 0, "5");
    EXPECT_EQ("6", Text(1, 0));
    EXPECT_TRUE(m_pGrid->InsertRows(3, 1));
    EXPECT_TRUE(m_pGrid->ApplyFill(CRect(0, 0, 0, 0), CRect(0, 0, 0, 2), 0));
    m_pGrid->SetFocusCell(CPoint(0, 0));
    m_pGrid->SelectRange(CRect(0, 0, 0, 0), true, false, false);
    ASSERT_TRUE(m_pGrid->ExecuteAccelCommand(GBC_COPY, nullptr, true));
    m_pGrid->SetFocusCell(CPoint(4, 6));
    m_pGrid->SelectRange(CRect(4, 6, 4, 6), true, false, false);
    ASSERT_TRUE(m_pGrid->ExecuteAccelCommand(GBC_PASTE, nullptr, true));
    m_pParent->ShowAndPaint();
    EXPECT_EQ("5", Text(4, 6));
    // The cells edited, and what a paint of the same rows makes.
    EXPECT_LT(pProvider->GetStoredCellCount(), nPainted + 100);
}

// Looking at a sheet of a million rows stores no cell: painting, paging
// down by the keyboard and the scroll bar, the pointer's moves and look-ups
// that only ask for a cell. A cell typed into and a row resized afterwards
// are stored and keep what they were given.
TEST_F(SheetInUseTest, LookingAtAMillionRowsStoresNoCell)
{
    ASSERT_TRUE(m_pGrid->InitSpreadsheet(200, 1000000));
    const CExtGridDataProviderSparse* pProvider =
        dynamic_cast<CExtGridDataProviderSparse*>(&m_pGrid->GetDataProvider());
    ASSERT_NE(nullptr, pProvider);
    SetNumber(0, 0, 1);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1+1"));
    const INT_PTR nStored = pProvider->GetStoredCellCount();
    m_pParent->ShowAndPaint();
    EXPECT_EQ(nStored, pProvider->GetStoredCellCount()) << "painted";
    m_pGrid->SetFocus();
    m_pGrid->SetFocusCell(CPoint(0, 0));
    test_support::PumpPending();
    for (int i = 0; i < 20; ++i)
    {
        test_support::KeyPress(VK_NEXT);
        test_support::Settle();
        m_pGrid->UpdateWindow();
    }
    EXPECT_GT(m_pGrid->GetFocusCell().y, 100);
    EXPECT_EQ(nStored, pProvider->GetStoredCellCount()) << "20 Page Downs";
    for (int i = 0; i < 20; ++i)
    {
        m_pGrid->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        m_pGrid->UpdateWindow();
    }
    m_pGrid->SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
    m_pGrid->UpdateWindow();
    EXPECT_EQ(nStored, pProvider->GetStoredCellCount()) << "scrolled by the scroll bars";
    CRect rcClient;
    m_pGrid->GetClientRect(&rcClient);
    for (int i = 1; i < 8; ++i)
        test_support::MoveToClient(m_pGrid->m_hWnd, CPoint(rcClient.Width() * i / 8, rcClient.Height() * i / 8));
    EXPECT_EQ(nStored, pProvider->GetStoredCellCount()) << "the pointer moved over the cells";
    CExtFormulaDataManager* pManager = m_pGrid->GetDataManager();
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_EQ(nullptr, m_pGrid->GetCell(i % 200, 400000 + i, 0, 0, nullptr, false, false));
        CExtGridCell* pCell = nullptr;
        EXPECT_TRUE(pManager->GetCell(i % 200, 600000 + i, pCell));
        EXPECT_EQ(nullptr, pCell);
    }
    EXPECT_EQ(nStored, pProvider->GetStoredCellCount()) << "look-ups";
    EXPECT_EQ("(none)", Text(3, 300000));

    // What is changed is stored.
    const CPoint ptFocus = m_pGrid->GetFocusCell();
    TypeIntoCell(ptFocus.x, ptFocus.y, "=A1*7");
    EXPECT_EQ("7", Text(ptFocus.x, ptFocus.y));
    const int nRow = m_pGrid->GetFocusCell().y;
    ASSERT_TRUE(m_pGrid->SetItemExtent(false, nRow, 45));
    int nBefore = 0, nAfter = 0;
    EXPECT_EQ(45, m_pGrid->GetRowExtent(nRow, nBefore, nAfter) - nBefore - nAfter);
    m_pParent->ShowAndPaint();
    EXPECT_EQ(45, m_pGrid->GetRowExtent(nRow, nBefore, nAfter) - nBefore - nAfter);
    EXPECT_EQ("7", Text(ptFocus.x, ptFocus.y));
    EXPECT_LE(pProvider->GetStoredCellCount(), nStored + 3) << "the typed cell and the resized row's header";
}

// Moving the current cell stores no cell: arrow keys held down through the
// sheet, Enter, Tab, clicks and the pointer's moves over the cells.
TEST_F(SheetInUseTest, MovingAroundStoresNoCell)
{
    ASSERT_TRUE(m_pGrid->InitSpreadsheet(200, 1000));
    m_pParent->ShowAndPaint();
    const CExtGridDataProviderSparse* pProvider =
        dynamic_cast<CExtGridDataProviderSparse*>(&m_pGrid->GetDataProvider());
    ASSERT_NE(nullptr, pProvider);
    SetNumber(0, 0, 1);
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(1, 0, "=A1+1"));
    const INT_PTR nStored = pProvider->GetStoredCellCount();
    m_pGrid->SetFocus();
    m_pGrid->SetFocusCell(CPoint(0, 0));
    test_support::PumpPending();
    // Down held: the repeats come as presses without a release.
    for (int i = 0; i < 40; ++i)
        test_support::KeyEvent(VK_DOWN, false);
    test_support::KeyEvent(VK_DOWN, true);
    test_support::Settle();
    EXPECT_EQ(40, m_pGrid->GetFocusCell().y);
    EXPECT_EQ(nStored, pProvider->GetStoredCellCount()) << "Down held";
    for (const WORD vk : {VK_RIGHT, VK_RIGHT, VK_UP, VK_LEFT, VK_TAB, VK_RETURN, VK_HOME, VK_END})
    {
        test_support::KeyPress(vk);
        test_support::Settle();
    }
    EXPECT_EQ(nullptr, m_pGrid->GetActiveEditorHwnd());
    EXPECT_EQ(nStored, pProvider->GetStoredCellCount()) << "keys";
    m_pGrid->SetFocusCell(CPoint(0, 0));
    m_pGrid->UpdateWindow();
    CRect rcClient;
    m_pGrid->GetClientRect(&rcClient);
    for (int i = 2; i < 8; ++i)
    {
        const CPoint pt(rcClient.Width() * i / 9, rcClient.Height() * i / 9);
        test_support::MoveToClient(m_pGrid->m_hWnd, pt);
        test_support::Settle();
        test_support::ClickClient(m_pGrid->m_hWnd, pt);
        test_support::Settle();
        EXPECT_NE(CPoint(0, 0), m_pGrid->GetFocusCell());
        m_pGrid->UpdateWindow();
    }
    EXPECT_EQ(nullptr, m_pGrid->GetActiveEditorHwnd());
    EXPECT_EQ(nStored, pProvider->GetStoredCellCount()) << "clicks and pointer moves";
}

// The sheet finds the header filters a program puts into its headers as
// the grid does, without asking every header cell.
TEST_F(SheetInUseTest, HeaderFiltersAreFoundWithoutAskingEveryHeader)
{
    // (rows or columns, the filter's header cell, active) -> the answer,
    // beside the grid's own search over every header.
    auto compare = [this](const char* pszCase) {
        SCOPED_TRACE(pszCase);
        for (const bool bRows : {true, false})
            for (const int nIndex : {-1, 0})
            {
                int nOuter = 7, nBaseOuter = 7;
                bool bFirst = false, bBaseFirst = false;
                const bool bFound = m_pGrid->FindHeaderFilterRow(bRows, nIndex, true, nOuter, bFirst);
                const bool bBase =
                    m_pGrid->CExtGridWnd::FindHeaderFilterRow(bRows, nIndex, true, nBaseOuter, bBaseFirst);
                EXPECT_EQ(bBase, bFound) << bRows << " " << nIndex;
                EXPECT_EQ(nBaseOuter, nOuter) << bRows << " " << nIndex;
                if (nBaseOuter >= 0)
                {
                    EXPECT_EQ(bBaseFirst, bFirst) << bRows << " " << nIndex;
                }
            }
    };
    // A filter cell in place of the header cell there.
    auto putFilter = [this](int nColumn, int nRow, int nColumnType, int nRowType) {
        m_pGrid->AssignCells(nColumn, nRow, nullptr, 1, 1, nColumnType, nRowType, false);
        return DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, m_pGrid->GetCell(nColumn, nRow, nColumnType, nRowType,
                                                                           RUNTIME_CLASS(CExtGridCellHeaderFilter)));
    };
    compare("no filter");
    CExtGridCellHeaderFilter* pLeft = putFilter(0, 5, -1, 0);
    ASSERT_NE(nullptr, pLeft);
    compare("an idle filter in a row's header");
    pLeft->ModifyFilterFlags(CExtGridCellHeaderFilter::FILTER_TEXT, 0);
    pLeft->SetConditionTextAt(0, "1");
    ASSERT_TRUE(pLeft->IsHeaderFilterActive());
    compare("an active filter in a row's header");
    ASSERT_NE(nullptr, putFilter(2, 0, 0, -1));
    compare("and an idle one in a column's header");

    // Far down a million rows.
    ASSERT_TRUE(m_pGrid->InitSpreadsheet(8, 1000000));
    const CExtGridDataProviderSparse* pProvider =
        dynamic_cast<CExtGridDataProviderSparse*>(&m_pGrid->GetDataProvider());
    ASSERT_NE(nullptr, pProvider);
    ASSERT_NE(nullptr, putFilter(0, 900000, -1, 0));
    const INT_PTR nStored = pProvider->GetStoredCellCount();
    int nOuter = -1;
    bool bFirst = false;
    EXPECT_FALSE(m_pGrid->FindHeaderFilterRow(false, -1, true, nOuter, bFirst));
    EXPECT_EQ(0, nOuter);
    EXPECT_TRUE(bFirst);
    EXPECT_EQ(nStored, pProvider->GetStoredCellCount());
}

// ---- cycles, whatever path recalculated them -----------------------------------------

TEST_F(SheetInUseTest, CyclesShowAfterEveryKindOfRecalculation)
{
    const std::string strCycle =
        "Error: cross reference between A1 and B1 | Error: cross reference between B1 and A1 | "
        "Error: error in A1";
    auto shown = [this] { return Text(0, 0) + " | " + Text(1, 0) + " | " + Text(2, 0); };
    m_pGrid->SetCellFormulaText(0, 0, "=B1+1");
    m_pGrid->SetCellFormulaText(1, 0, "=A1+1");
    m_pGrid->SetCellFormulaText(2, 0, "=A1*2");
    EXPECT_EQ(strCycle, shown());
    m_pGrid->RecalcRange(nullptr, false);
    EXPECT_EQ(strCycle, shown()) << "a whole-sheet pass";
    // A paste elsewhere recalculates the whole sheet.
    SetNumber(4, 4, 1);
    m_pGrid->SetFocusCell(CPoint(4, 4));
    m_pGrid->SelectRange(CRect(4, 4, 4, 4), true, false, false);
    ASSERT_TRUE(m_pGrid->ExecuteAccelCommand(GBC_COPY, nullptr, true));
    m_pGrid->SetFocusCell(CPoint(4, 5));
    m_pGrid->SelectRange(CRect(4, 5, 4, 5), true, false, false);
    ASSERT_TRUE(m_pGrid->ExecuteAccelCommand(GBC_PASTE, nullptr, true));
    EXPECT_EQ(strCycle, shown()) << "a paste";
    m_pGrid->InsertRows(3, 1, false);
    EXPECT_EQ(strCycle, shown()) << "an inserted row";
    CExtGridRangeSet set;
    set.AddRange(CRect(2, 0, 2, 0));
    m_pGrid->RecalcRange(&set, false);
    EXPECT_EQ(strCycle, shown()) << "a reader recalculated";
    m_pGrid->RecalcCell(1, 0, false);
    EXPECT_EQ(strCycle, shown()) << "a member recalculated";

    // Entered without recalculation, as a program fills a sheet, then
    // recalculated as a whole, twice: the same messages, no climbing
    // numbers.
    CreateGrid();
    m_pGrid->SetCellFormulaText(0, 0, "=B1+1", true, false);
    m_pGrid->SetCellFormulaText(1, 0, "=A1+1", true, false);
    m_pGrid->SetCellFormulaText(2, 0, "=A1*2", true, false);
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        m_pGrid->RecalcRange(nullptr, false);
        EXPECT_EQ(strCycle, shown()) << "pass " << nPass;
    }
    // Broken, the cycle computes again.
    m_pGrid->SetCellFormulaText(1, 0, "=1");
    EXPECT_EQ("2 | 1 | 4", shown());
}

} // namespace
